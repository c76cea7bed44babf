// Icons and cursors cut out of compiled-in XPM strips, one colour of a strip
// standing for transparency; each strip is converted once per cache. Also
// a scope that blocks widget signals and the number helpers of line edits.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>

class QLineEdit;
class QObject;

struct XJQIconMap
{
    const char* const* xpm;
    int iconWidth;
    int iconHeight;
    int spacing;
    int transparentRed;
    int transparentGreen;
    int transparentBlue;
};

struct XJQIconHandle
{
    const XJQIconMap* strip;
    int index;
};

struct XJQIconSetHandle
{
    const XJQIconMap* strip;
    int index;
    int disabledIndex; // -1: Qt derives the disabled look
};

struct XJQCursorHandle
{
    const XJQIconMap* strip;
    int index;
    int hotX;
    int hotY;
};

// maxHeight in 1 .. icon height - 1 keeps that many top rows; anything else
// gives the whole icon. An unreadable XPM gives an empty pixmap.
QPixmap XJQPixmapFromXPM(const XJQIconHandle& icon, int maxHeight = -1);
// The same tile as an image (ARGB32, the transparent colour with alpha 0),
// for callers that may run without a GUI application.
QImage XJQImageFromXPM(const XJQIconHandle& icon);
QIcon XJQMakeIconSet(const XJQIconSetHandle& icon, int maxHeight = -1);
QCursor XJQCursorFromXPM(const XJQCursorHandle& cursor);

// Blocks the signals of objects not blocked yet, and unblocks exactly those
// again when it goes.
class XJQSignalBlocker
{
  public:
    explicit XJQSignalBlocker(QObject* object);
    explicit XJQSignalBlocker(const QList<QObject*>* objects);
    ~XJQSignalBlocker();
    XJQSignalBlocker(const XJQSignalBlocker&) = delete;
    XJQSignalBlocker& operator=(const XJQSignalBlocker&) = delete;

    void Remove(QObject* object);

  private:
    void Block(QObject* object);
    QList<QObject*> m_blocked;
};

// The default when the text is empty or not a number.
int XJQEditGetInt(QLineEdit* edit, int defaultValue);
float XJQEditGetFloat(QLineEdit* edit, float defaultValue);
double XJQEditGetDouble(QLineEdit* edit, double defaultValue);
void XJQEditSetFloat(QLineEdit* edit, const char* format, float value);
void XJQEditSetText(QLineEdit* edit, const char* format, ...) __attribute__((format(printf, 2, 3)));
