// Image file writers of the engine (SGI RGB, PPM, TIFF, BMP, EPS; GIF in
// XJOGIFWriter.h) and the SGI RGB reader. The writers take pixel rows
// bottom-up as XJRGBImage keeps them, 3 bytes per pixel unless told.
#ifndef XJOIMAGEFILES_H
#define XJOIMAGEFILES_H

#include "XJOString.h"
#include "XJOValueTypes.h"

#include <cstdint>

class XJRGBImage;

// Each writes the whole file through XJOutputFile (XJOOutputFile.h): a
// refused name or a failed write leaves what stood there, with the reason
// in the optional error text.
bool XJImageSaveRGBDataToPPM(const uint8_t* data, const XJIntPair& size, const XJString& fileName,
                             XJString* error = nullptr);
bool XJImageSaveRGBDataToSGIRGB(const uint8_t* data, const XJIntPair& size,
                                const XJString& fileName, XJString* error = nullptr);
bool XJImageSaveRGBDataToTIFF(const uint8_t* data, const XJIntPair& size, const XJString& fileName,
                              XJString* error = nullptr);
// 24-bit uncompressed BMP of 3 or 4 bytes per pixel (alpha is dropped).
bool XJImageSaveRGBDataToBMP(const uint8_t* data, const XJIntPair& size, const XJString& fileName,
                             int bytesPerPixel = 3, XJString* error = nullptr);
bool XJImageSaveRGBDataToEPS(const uint8_t* data, const XJIntPair& size, const XJString& fileName,
                             int bytesPerPixel, XJString* error = nullptr);

// SGI RGB reading. A probing open only answers whether the file starts with
// the magic number; the record it gives holds the header and nothing open.
struct XJRawSGIImage;
XJRawSGIImage* XJRawSGIImageOpen(const XJString& fileName, bool probe);
void XJRawSGIImageClose(XJRawSGIImage* image);
bool XJRawSGIImageGetData(const XJString& fileName, XJRGBImage& image);

#endif
