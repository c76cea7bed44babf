// Getting pictures out: the lists of image formats, file-dialog filters,
// saving an image under a format named by text, and drawing a view off
// screen into a file, an image or a block of memory. Failures come back as
// false (or null) with the message in the optional error text.
// Every file is written whole through XJOutputFile (XJOOutputFile.h): the
// name asked of the output guard is the one written, its extension
// completed; a refused name answers with the guard's text, and a refused or
// failed write leaves what stood at the name.
#ifndef XJQIMAGESAVE_H
#define XJQIMAGESAVE_H

#include "XJOString.h"
#include "XJOStringArray.h"

class QImage;
class XJQRGBImage;
class XJRGBImage;
class XJView;

XJStringArray XJQImageFormatList();
XJStringArray XJQImageReadFormatList();
XJString XJQImageSaveFilter(const XJString& preferredFormat);
XJString XJQImageFileFilter();
// The image is expected top row first, as XJQRenderViewImage gives it; it
// is left as it was.
bool XJQSaveImage(XJQRGBImage* image, const XJString& fileName, const XJString& format,
                  XJString* errorText);
bool XJQSaveImageByType(XJQRGBImage* image, const XJString& fileName, int engineCode,
                        XJString* errorText);
// size: width and height, or null for the view's own size.
bool XJQSaveViewImage(const XJString& fileName, const XJString& format, XJView* view,
                      const int* size, XJString* errorText);
// The picture comes back top row first.
bool XJQRenderViewImage(XJRGBImage* image, XJView* view, const int* size, XJString* errorText,
                        bool offscreenFlag);
// A new block (delete[] by the caller) holding the encoded picture, or null.
char* XJQSaveViewImageToMemory(const XJString& format, XJView* view, int* byteCount,
                               const int* size, XJString* errorText);

#endif
