// The engine image with Qt's image I/O: the format codes 901 .. 910 name Qt
// formats; every other code is the engine's own and goes to XJRGBImage.
// Engine images keep the bottom row first, Qt images the top row: the
// conversions mirror them.
#ifndef XJQRGBIMAGE_H
#define XJQRGBIMAGE_H

#include "XJORGBImage.h"

class QImage;
class QPixmap;

class XJQRGBImage : public XJRGBImage
{
  public:
    XJQRGBImage();
    XJQRGBImage(const XJRGBImage& other);
    ~XJQRGBImage() override;

    int DetectFormat(const XJString& fileName) override;
    bool Load(const XJString& fileName, int format = XJ_IMAGE_FORMAT_DETECT,
              int* status = nullptr) override;
    bool Save(int format, const XJString& fileName) override;
    virtual bool ToQImage(QImage& image);
    virtual bool ToQPixmap(QPixmap& pixmap);
    bool SetFromQImage(const QImage& image);

    // Exact upper-case names only; 0 for anything else.
    static int FormatFromName(const char* name);
    // Null outside 901 .. 910.
    static const char* GetFormatName(int code);
};

// Pixels of any engine image from a Qt image: 4 bytes per pixel when the Qt
// image has alpha, else 3.
bool XJQSetImageFromQImage(XJRGBImage& target, const QImage& image);
// A picture through Qt's writer of the format (blank: by the extension);
// quality -1 for Qt's default. The error text, when given, gets the reason.
bool XJQWriteImageFile(const QImage& picture, const XJString& fileName, const XJString& format,
                       int quality, XJString* errorText);

// Decodes an image file held in memory; errorText, when given, receives the
// message of a failure.
bool XJQLoadImageFromMemory(const void* data, unsigned size, XJRGBImage* image,
                            XJString* errorText);

#endif
