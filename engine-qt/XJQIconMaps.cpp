/*
 * Cuts single icons and cursors out of XPM strips whose cells lie side by side. A strip is
 * converted once, given its transparent colour and kept in a cache for the program's run; each
 * request then copies its cell from the cached image. The rest helps with widgets: a scoped signal
 * blocker, and readers and writers for line edits that accept a null field.
 */
#include "XJQIconMaps.h"

#include "XJOString.h"

#include <QImage>
#include <QLineEdit>

#include <cstdarg>
#include <map>

namespace xjq_icon_maps
{
// Keyed by the address of the XPM data: the transparent colour of the
// first strip converted with that data holds for all that share it.
using Cache = std::map<const char* const*, QImage>;

Cache& PixmapCache()
{
    static Cache cache;
    return cache;
}

// Apart from the pixmap cache because the conversions differ: the same XPM data is kept there as
// 32-bit pixels and here with its colour table.
Cache& CursorCache()
{
    static Cache cache;
    return cache;
}

// Looks the strip up, converting and storing it on first use.
QImage Cached(Cache& cache, const XJQIconMap& strip, void (*convert)(QImage&, const XJQIconMap&))
{
    auto found = cache.find(strip.xpm);
    if (found != cache.end())
        return found->second;
    QImage image = strip.xpm ? QImage(strip.xpm) : QImage();
    if (!image.isNull())
        convert(image, strip);
    // A failed load is stored too, as a null image, and is not tried again; strips without data
    // share the null key.
    cache[strip.xpm] = image;
    return image;
}

// The 32-bit format gives every pixel its own alpha. Only fully opaque pixels of the transparent
// colour are changed: with 255, 0, 255 the pixel 0xffff00ff becomes 0x00ff00ff.
void ClearPixels(QImage& image, const XJQIconMap& strip)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb clear = qRgb(strip.transparentRed, strip.transparentGreen, strip.transparentBlue);
    for (int y = 0; y < image.height(); ++y)
    {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) == 255 && (row[x] & 0xffffff) == (clear & 0xffffff))
                row[x] = clear & 0xffffff;
    }
}

// The colour table carries the transparency: every entry opaque, then the
// transparent colour clear.
void ClearTableEntries(QImage& image, const XJQIconMap& strip)
{
    if (image.colorCount() == 0)
        return;
    QVector<QRgb> table = image.colorTable();
    for (QRgb& entry : table)
    {
        entry |= 0xff000000u;
        if (qRed(entry) == strip.transparentRed && qGreen(entry) == strip.transparentGreen &&
            qBlue(entry) == strip.transparentBlue)
            entry &= 0x00ffffffu;
    }
    image.setColorTable(table);
}

QImage Cut(const QImage& strip, const XJQIconMap& layout, int index, int maxHeight)
{
    // A limit of 0 or less, or one not below the icon height, means the full height; a smaller one
    // cuts off the bottom.
    const int height =
        maxHeight >= 1 && maxHeight < layout.iconHeight ? maxHeight : layout.iconHeight;
    if (strip.isNull())
        return QImage();
    // With a width of 16 and a spacing of 2, index 3 starts at x = (16 + 2) * 3 = 54.
    return strip.copy((layout.iconWidth + layout.spacing) * index, 0, layout.iconWidth, height);
}
} // namespace xjq_icon_maps

QPixmap XJQPixmapFromXPM(const XJQIconHandle& icon, int maxHeight)
{
    if (!icon.strip)
        return QPixmap();
    const QImage strip = xjq_icon_maps::Cached(xjq_icon_maps::PixmapCache(), *icon.strip,
                                               xjq_icon_maps::ClearPixels);
    return QPixmap::fromImage(xjq_icon_maps::Cut(strip, *icon.strip, icon.index, maxHeight));
}

QImage XJQImageFromXPM(const XJQIconHandle& icon)
{
    if (!icon.strip)
        return QImage();
    const QImage strip = xjq_icon_maps::Cached(xjq_icon_maps::PixmapCache(), *icon.strip,
                                               xjq_icon_maps::ClearPixels);
    return xjq_icon_maps::Cut(strip, *icon.strip, icon.index, -1);
}

QIcon XJQMakeIconSet(const XJQIconSetHandle& icon, int maxHeight)
{
    QIcon set;
    const QPixmap normal = XJQPixmapFromXPM(XJQIconHandle{icon.strip, icon.index}, maxHeight);
    if (normal.isNull())
        return set;
    set.addPixmap(normal, QIcon::Normal, QIcon::Off);
    // Without a disabled picture QIcon derives one from the normal pixmap when it is drawn
    // disabled.
    if (icon.disabledIndex >= 0)
        set.addPixmap(XJQPixmapFromXPM(XJQIconHandle{icon.strip, icon.disabledIndex}, maxHeight),
                      QIcon::Disabled, QIcon::Off);
    return set;
}

QCursor XJQCursorFromXPM(const XJQCursorHandle& cursor)
{
    if (!cursor.strip)
        return QCursor();
    const QImage strip = xjq_icon_maps::Cached(xjq_icon_maps::CursorCache(), *cursor.strip,
                                               xjq_icon_maps::ClearTableEntries);
    const QImage cut = xjq_icon_maps::Cut(strip, *cursor.strip, cursor.index, -1);
    if (cut.isNull())
        return QCursor();
    return QCursor(QPixmap::fromImage(cut), cursor.hotX, cursor.hotY);
}

XJQSignalBlocker::XJQSignalBlocker(QObject* object)
{
    Block(object);
}

XJQSignalBlocker::XJQSignalBlocker(const QList<QObject*>* objects)
{
    if (objects)
        for (QObject* object : *objects)
            Block(object);
}

XJQSignalBlocker::~XJQSignalBlocker()
{
    // Each object still recorded must be alive here; Remove takes one out earlier.
    for (QObject* object : m_blocked)
        object->blockSignals(false);
    m_blocked.clear();
}

// Only objects whose signals were still on are recorded. One already blocked elsewhere, or listed
// twice, is skipped, so the destructor does not switch on what another holder switched off.
void XJQSignalBlocker::Block(QObject* object)
{
    if (!object || object->signalsBlocked())
        return;
    object->blockSignals(true);
    m_blocked.append(object);
}

void XJQSignalBlocker::Remove(QObject* object)
{
    if (m_blocked.removeOne(object))
        object->blockSignals(false);
}

// A null field leaves ok false and so gives the default, as does text that is no decimal int, such
// as 0x10 or 99999999999.
int XJQEditGetInt(QLineEdit* edit, int defaultValue)
{
    bool ok = false;
    const int value = edit ? edit->text().toInt(&ok, 10) : 0;
    return ok ? value : defaultValue;
}

float XJQEditGetFloat(QLineEdit* edit, float defaultValue)
{
    bool ok = false;
    const float value = edit ? edit->text().toFloat(&ok) : 0.0f;
    return ok ? value : defaultValue;
}

double XJQEditGetDouble(QLineEdit* edit, double defaultValue)
{
    bool ok = false;
    const double value = edit ? edit->text().toDouble(&ok) : 0.0;
    return ok ? value : defaultValue;
}

// The format has to consume exactly one double. setText emits textChanged unless the field's
// signals are blocked.
void XJQEditSetFloat(QLineEdit* edit, const char* format, float value)
{
    if (!edit || !format)
        return;
    XJString text;
    text.SetFormat(format, static_cast<double>(value));
    edit->setText(QString::fromLatin1(~text));
}

void XJQEditSetText(QLineEdit* edit, const char* format, ...)
{
    if (!edit || !format)
        return;
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    edit->setText(QString::fromLatin1(~text));
}
