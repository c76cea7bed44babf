/*
 * Moves pictures between the engine's RGB image and Qt's image classes, and adds file formats that
 * Qt reads and writes. Load and Save look at the format code: codes from 900 to 999 go through Qt,
 * others to the base class. Both pixel conversions flip the rows, because storage starts at the
 * bottom row and QImage at the top. Saving through Qt ends in XJQWriteImageFile, which encodes in
 * memory before it touches the file.
 */
#include "XJQRGBImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPixmap>

#include "XJOOutputFile.h"
#include "XJOPath.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace xjq_rgb_image_impl
{
// The position in the table is the code less 901: 906 gives names[5], "PNG". The order is
// therefore fixed, and a new entry needs the array size and both range limits changed, here and in
// FormatFromName().
const char* NameOf(int code)
{
    static const char* const names[10] = {"BMP", "JPEG", "MNG", "PBM", "PGM",
                                          "PNG", "PPM",  "XBM", "XPM", "GIF"};
    return (code >= 901 && code <= 910) ? names[code - 901] : nullptr;
}

// The range is wider than the name table: 900 and 911 to 999 are not engine codes but have no name
// either, so Save() rejects them as unsupported.
bool IsEngineCode(int code)
{
    return code < 900 || code > 999;
}
} // namespace xjq_rgb_image_impl

XJQRGBImage::XJQRGBImage() : XJRGBImage(3, "XJQRGBImage") {}

XJQRGBImage::XJQRGBImage(const XJRGBImage& other) : XJRGBImage(other) {}

XJQRGBImage::~XJQRGBImage() = default;

// The comparison is case-sensitive, so callers pass upper case; null and unknown names give 0.
int XJQRGBImage::FormatFromName(const char* name)
{
    if (!name)
        return 0;
    for (int code = 901; code <= 910; ++code)
        if (std::strcmp(name, xjq_rgb_image_impl::NameOf(code)) == 0)
            return code;
    return 0;
}

const char* XJQRGBImage::GetFormatName(int code)
{
    return xjq_rgb_image_impl::NameOf(code);
}

// Works on a local image and assigns it last, so on failure the caller's image keeps its content.
bool XJQRGBImage::ToQImage(QImage& image)
{
    const int w = GetWidth();
    const int h = GetHeight();
    const uint8_t* data = GetDataConst();
    if (w <= 0 || h <= 0 || !data)
        return false;
    QImage result(w, h, QImage::Format_RGB32);
    if (result.isNull())
        return false;
    const int bpp = GetBytesPerPixel();
    for (int row = 0; row < h; ++row)
    {
        // Storage row 0 is the bottom of the picture.
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(h - 1 - row));
        const uint8_t* src = data + size_t(row) * size_t(w) * size_t(bpp);
        for (int x = 0; x < w; ++x, src += bpp)
            line[x] = qRgb(src[0], src[1], src[2]);
    }
    image = result;
    return true;
}

bool XJQRGBImage::ToQPixmap(QPixmap& pixmap)
{
    QImage image;
    if (!ToQImage(image))
        return false;
    pixmap = QPixmap::fromImage(image);
    return !pixmap.isNull();
}

// Converts to a 32-bit format first, so that palette, grey and other layouts can all be read as
// QRgb. The alpha channel decides between 4 and 3 bytes per pixel and, to match, which setter of
// the target is called.
bool XJQSetImageFromQImage(XJRGBImage& target, const QImage& image)
{
    if (image.isNull())
        return false;
    const bool alpha = image.hasAlphaChannel();
    const QImage source =
        image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int w = source.width();
    const int h = source.height();
    const int bpp = alpha ? 4 : 3;
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * size_t(bpp));
    uint8_t* dst = pixels.data();
    for (int row = 0; row < h; ++row)
    {
        // Reads the bottom scan line first, the reverse of the flip in ToQImage().
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(h - 1 - row));
        for (int x = 0; x < w; ++x)
        {
            *dst++ = uint8_t(qRed(line[x]));
            *dst++ = uint8_t(qGreen(line[x]));
            *dst++ = uint8_t(qBlue(line[x]));
            if (alpha)
                *dst++ = uint8_t(qAlpha(line[x]));
        }
    }
    return alpha ? target.SetFromRGBAData(pixels.data(), w, h)
                 : target.SetFromRGBData(pixels.data(), w, h);
}

bool XJQRGBImage::SetFromQImage(const QImage& image)
{
    return XJQSetImageFromQImage(*this, image);
}

int XJQRGBImage::DetectFormat(const XJString& fileName)
{
    // The base class is asked first, so Qt's probe matters only for files it does not recognise.
    const int engine = XJRGBImage::DetectFormat(fileName);
    if (engine != 0)
        return engine;
    // Qt reports names in lower case, such as "jpeg", hence toUpper() before the lookup. A format
    // Qt can read but the table lacks still gives 0.
    const QByteArray format =
        QImageReader::imageFormat(QString::fromLocal8Bit(~fileName)).toUpper();
    return format.isEmpty() ? 0 : FormatFromName(format.constData());
}

// status is handed to the base class only; on the Qt path it is left as it was, and the return
// value tells the outcome.
bool XJQRGBImage::Load(const XJString& fileName, int format, int* status)
{
    if (format == XJ_IMAGE_FORMAT_DETECT)
    {
        format = DetectFormat(fileName);
        if (format == XJ_IMAGE_FORMAT_DETECT)
            return SetError(XJ_ERROR_LOCATION("XJQRGBImage::Load"), kErrImageFormatDetect);
    }
    if (xjq_rgb_image_impl::IsEngineCode(format))
        return XJRGBImage::Load(fileName, format, status);
    QImage image;
    const char* name = GetFormatName(format);
    if (!image.load(QString::fromLocal8Bit(~fileName), name))
        return SetError(XJ_ERROR_LOCATION("XJQRGBImage::Load"), kErrFileRead);
    return SetFromQImage(image);
}

bool XJQRGBImage::Save(int format, const XJString& fileName)
{
    if (xjq_rgb_image_impl::IsEngineCode(format))
        return XJRGBImage::Save(format, fileName);
    const char* name = GetFormatName(format);
    if (!name)
        return SetError(XJ_ERROR_LOCATION("XJQRGBImage::Save"), kErrUnsupportedImageFormat);
    QImage image;
    if (!ToQImage(image))
        return SetError(XJ_ERROR_LOCATION("XJQRGBImage::Save"), kErrImageModule);
    // Code 906 is PNG, where quality governs compression, not loss: 100 would mean the largest
    // file, and -1 picks Qt's default. The other formats ask for the best quality.
    const int quality = format == 906 ? -1 : 100;
    XJString error;
    if (!XJQWriteImageFile(image, fileName, XJString(name), quality, &error))
        return SetErrorText(XJ_ERROR_LOCATION("XJQRGBImage::Save"), kErrFileWrite, error);
    return true;
}

bool XJQLoadImageFromMemory(const void* data, unsigned size, XJRGBImage* image, XJString* errorText)
{
    // Null data with a size would be read from address zero: refused with
    // the same message as a missing image.
    if (!image || size == 0 || !data)
    {
        if (errorText)
            *errorText = "Destination image data pointer is NULL.";
        return false;
    }
    // QByteArray takes an int length, so a larger size would turn negative in the cast below.
    if (size > 0x7fffffffu)
    {
        if (errorText)
            *errorText = "Could not create QImage from memory buffer.";
        return false;
    }
    QByteArray bytes(static_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // No format is given, so the reader works it out from the data itself.
    QImageReader reader(&buffer);
    QImage decoded;
    if (!reader.read(&decoded))
    {
        if (errorText)
            *errorText = "Could not create QImage from memory buffer.";
        return false;
    }
    return XJQSetImageFromQImage(*image, decoded);
}

// A false result always leaves a reason in errorText if encoding failed; a failure while writing
// is left to XJWriteOutputStream(), which gets the same pointer.
bool XJQWriteImageFile(const QImage& picture, const XJString& fileName, const XJString& format,
                       int quality, XJString* errorText)
{
    // The picture is encoded in memory first: Qt opens a file before it
    // knows it can encode into it (an unknown format emptied the file), and
    // its writers report success on a short write to a full disk. The bytes
    // then go out through a checked stream; a blank format is the name's.
    XJString name = format;
    if (name.IsBlank())
        name = XJFileGetExtension(fileName).Mid(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArray(~name).toLower());
    writer.setQuality(quality);
    if (!writer.write(picture))
    {
        // Nothing was written: the name is still asked, so that a refusal
        // is what the user hears about a file an open database reads.
        const XJString refusal = XJOutputRefusal(fileName);
        if (errorText)
            *errorText =
                !refusal.IsBlank()
                    ? refusal
                    : XJString::Format("Cannot write \"%s\" as %s: %s", ~fileName, ~name.ToUpper(),
                                       writer.errorString().toLocal8Bit().constData());
        return false;
    }
    buffer.close();
    return XJWriteOutputStream(
        fileName,
        [&](FILE* stream)
        {
            // Comparing with the full size turns a short write into a failure.
            return std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream) ==
                   static_cast<size_t>(bytes.size());
        },
        errorText);
}
