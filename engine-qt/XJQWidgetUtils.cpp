/*
 * Turns engine vectors and colours into edit text and back, and does the arithmetic for window
 * placement, splitter shares and linked size boxes. The functions share no state: what must last
 * between calls, such as heightPerWidth, is held by the caller. Vector text is written through
 * Join3 and read through ReadThree, so both sides need the same commas choice. The readers parse
 * into local values first and give the whole fallback when a part is missing or is no number, so a
 * half-read value never reaches the result.
 */
#include "XJQWidgetUtils.h"

#include "XJQApplication.h"

#include <QAbstractButton>
#include <QDesktopWidget>
#include <QInputDialog>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStringList>
#include <QTreeWidget>

#include "XJOArray.h"
#include "XJOGeometryMath.h"
#include "XJOString.h"

namespace xjq_widget_utils_impl
{
QString Join3(const QString& a, const QString& b, const QString& c, bool commas)
{
    const QString sep = commas ? QStringLiteral(",  ") : QStringLiteral("  ");
    return a + sep + b + sep + c;
}

// The format must consume exactly one double, as v is its only argument; a null format means "%g".
QString FormatComponent(const char* format, double v)
{
    XJString text;
    text.SetFormat(format ? format : "%g", v);
    return QString::fromLatin1(~text);
}

// The first three parts of the edit's text as doubles; false when the text
// has fewer parts or one of them is no number.
bool ReadThree(QLineEdit* edit, const QString& separator, double out[3])
{
    const QString text = edit ? edit->text() : QString();
    if (text.isEmpty())
        return false;
    // Skipping empty parts lets the two spaces Join3 puts between numbers count as one separator.
    // With commas, "1,  2,  3" leaves blanks on the parts, which the trimming below removes. Parts
    // after the third are ignored.
    const QStringList parts = text.split(separator, Qt::SkipEmptyParts);
    if (parts.size() < 3)
        return false;
    for (int i = 0; i < 3; ++i)
    {
        bool ok = false;
        // A failure at a later part leaves the earlier entries of out already written, so callers
        // must not use out after false.
        out[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok)
            return false;
    }
    return true;
}

// One axis of XJQPlaceWidget: the new near coordinate, or 0.
int PlaceAxis(int refNear, int refFar, int extent, int refAnchor, int widgetAnchor, int nearBit,
              int farBit)
{
    // First the point on the reference, then which part of the widget lies on it. With refNear
    // 100, refFar 500, extent 200 and both anchors 0x1, line is 300 and the result 200. The near
    // bit wins over the far bit and both over 0x1, so 0x10 | 0x1 means left on the x axis and
    // centred on the y axis.
    int line = 0;
    if (refAnchor & nearBit)
        line = refNear;
    else if (refAnchor & farBit)
        line = refFar;
    else if (refAnchor & 0x1)
        line = refNear + (refFar - refNear) / 2;
    else
        return 0;
    if (widgetAnchor & nearBit)
        return line;
    if (widgetAnchor & farBit)
        return line - extent;
    if (widgetAnchor & 0x1)
        return line - extent / 2;
    return 0;
}
} // namespace xjq_widget_utils_impl

void XJQEditSetInt(QLineEdit* edit, int value)
{
    edit->setText(QString::number(value));
}

// Writes decimal numbers with single spaces, the form XJQEditGetColor reads. Like the other
// setters it needs a non-null edit, while the getters answer null with the fallback.
void XJQEditSetColor(QLineEdit* edit, const unsigned char colour[3])
{
    edit->setText(QString::asprintf("%d %d %d", colour[0], colour[1], colour[2]));
}

void XJQEditSetVector(QLineEdit* edit, const XJVector& v, const char* format, bool commas)
{
    using namespace xjq_widget_utils_impl;
    edit->setText(Join3(FormatComponent(format, double(v.x)), FormatComponent(format, double(v.y)),
                        FormatComponent(format, double(v.z)), commas));
}

void XJQEditSetVectorD(QLineEdit* edit, const XJVectorD& v, const char* format, bool commas)
{
    using namespace xjq_widget_utils_impl;
    edit->setText(Join3(FormatComponent(format, v.x), FormatComponent(format, v.y),
                        FormatComponent(format, v.z), commas));
}

XJVector& XJQEditGetVector(XJVector& result, QLineEdit* edit, const XJVector& fallback, bool commas)
{
    double v[3];
    if (xjq_widget_utils_impl::ReadThree(edit, commas ? QStringLiteral(",") : QStringLiteral(" "),
                                         v))
        result.Set(float(v[0]), float(v[1]), float(v[2]));
    else
        result = fallback;
    return result;
}

XJVectorD& XJQEditGetVectorD(XJVectorD& result, QLineEdit* edit, const XJVectorD& fallback,
                             bool commas)
{
    double v[3];
    if (xjq_widget_utils_impl::ReadThree(edit, commas ? QStringLiteral(",") : QStringLiteral(" "),
                                         v))
        result.Set(v[0], v[1], v[2]);
    else
        result = fallback;
    return result;
}

unsigned char* XJQEditGetColor(unsigned char result[3], QLineEdit* edit,
                               const unsigned char fallback[3])
{
    const QString text = edit ? edit->text() : QString();
    const QStringList parts = text.split(QStringLiteral(" "), Qt::SkipEmptyParts);
    int values[3] = {0, 0, 0};
    bool ok = !text.isEmpty() && parts.size() >= 3;
    // The first part that is no decimal integer ends the loop with ok false. Nothing is written to
    // result until the three are parsed, so a colour is taken whole or not at all.
    for (int i = 0; ok && i < 3; ++i)
        values[i] = parts[i].toInt(&ok, 10);
    for (int i = 0; i < 3; ++i)
        result[i] = ok ? static_cast<unsigned char>(values[i] & 0xff) : fallback[i];
    return result;
}

bool XJQListViewGetSelected(XJIntArray& result, QTreeWidget* list)
{
    // Emptied before the list is checked, so a null list gives an empty result, still with true.
    // Only top-level rows are looked at, and their numbers come out in ascending order.
    result.Free();
    if (!list)
        return true;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            result.Add(i);
    return true;
}

// The alpha of the colour is dropped; XJQRGBToColor gives an opaque colour back.
unsigned char* XJQColorToRGB(unsigned char result[3], const QColor& colour)
{
    result[0] = static_cast<unsigned char>(colour.red());
    result[1] = static_cast<unsigned char>(colour.green());
    result[2] = static_cast<unsigned char>(colour.blue());
    return result;
}

QColor XJQRGBToColor(const unsigned char colour[3])
{
    return QColor(colour[0], colour[1], colour[2]);
}

void XJQPlaceWidget(QWidget* widget, int referenceAnchor, QWidget* reference, int widgetAnchor)
{
    if (!widget)
        return;
    QWidget* desktop = QApplication::desktop();
    // Without a reference the main widget stands in, then the desktop, but never the widget
    // itself.
    if (!reference)
    {
        XJQApplication* app = XJQApplication::Instance();
        QWidget* main = app ? app->mainWidget() : nullptr;
        if (main && main != widget)
            reference = main;
        else if (desktop && desktop != widget)
            reference = desktop;
    }
    // Frame positions compare only between windows, which share screen coordinates; a child widget
    // on either side means no move.
    if (!reference || !widget->isWindow() || !reference->isWindow())
        return;
    const QRect ref = reference->frameGeometry();
    const QRect own = widget->frameGeometry();
    // One less than the frame's width, because QRect::right() is left + width - 1. That makes line
    // - w put the widget's right edge exactly on the line.
    const int w = own.right() - own.left();
    const int h = own.bottom() - own.top();
    using xjq_widget_utils_impl::PlaceAxis;
    int x = PlaceAxis(ref.left(), ref.right(), w, referenceAnchor, widgetAnchor, 0x10, 0x20);
    int y = PlaceAxis(ref.top(), ref.bottom(), h, referenceAnchor, widgetAnchor, 0x40, 0x80);
    const QRect screen = desktop ? desktop->geometry() : QRect();
    if (desktop)
    {
        if (x + w > screen.right())
            x = screen.right() - w;
        if (y + h > screen.bottom())
            y = screen.bottom() - h;
    }
    // The limit at 0 comes after those at the right and bottom, so a window larger than the screen
    // keeps its top left corner in view.
    widget->move(x < 0 ? 0 : x, y < 0 ? 0 : y);
}

bool XJQGetPassword(const XJString& caption, const XJString& label, XJString* password,
                    QWidget* parent)
{
    if (!password)
        return false;
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, QString::fromLocal8Bit(~caption),
                              QString::fromLocal8Bit(~label), QLineEdit::Password, QString(), &ok);
    // Cancelling leaves *password as it was; accepting an empty text stores an empty string and
    // returns true.
    if (!ok)
        return false;
    *password = XJString(text.toLocal8Bit().constData());
    return true;
}

void XJQSetSplitterRatio(QSplitter* splitter, float first, float second)
{
    if (!splitter)
        return;
    const float sum = first + second;
    // Equal parts, or a sum not above 0, split in halves, which also avoids dividing by zero.
    const float share = (first != second && sum > 0.0f) ? first / sum : 0.5f;
    QList<int> sizes = splitter->sizes();
    if (sizes.size() < 2)
        return;
    // A splitter not laid out yet has no sizes: zeros would collapse both
    // panes, while sizes in proportion are scaled to the space it gets.
    int total = sizes[0] + sizes[1];
    if (total <= 0)
        total = 1000;
    sizes[0] = int(float(total) * share);
    // The second pane takes the remainder, so rounding loses no pixel: 1 to 3 over 101 gives 25
    // and 76. Further panes keep their sizes.
    sizes[1] = total - sizes[0];
    splitter->setSizes(sizes);
}

void XJQFollowImageSize(bool widthChanged, int value, const QAbstractButton* keepRatio,
                        QSpinBox* width, QSpinBox* height, double& heightPerWidth)
{
    if (keepRatio->isChecked())
    {
        QSpinBox* other = widthChanged ? height : width;
        // A signal from the other box could lead back here and change the box just edited by
        // rounding: at 0.5, width 801 gives height 401, which would give width 802.
        const QSignalBlocker blocker(other);
        // Adding 0.5 rounds to the nearest pixel: at 0.75 a width of 800 gives 600. A height
        // change divides by heightPerWidth, which must not be 0 then.
        other->setValue(int(widthChanged ? value * heightPerWidth + 0.5
                                         : value / heightPerWidth + 0.5));
    }
    else
    {
        heightPerWidth = double(height->value()) / double(width->value());
    }
}
