// Single-image GIF87a writer: a fixed 256-colour palette reached by a gamma
// step and 4 x 4 ordered dithering, LZW-compressed. Rows bottom-up in, the
// top row first in the file.
#ifndef XJOGIFWRITER_H
#define XJOGIFWRITER_H

#include "XJOString.h"
#include "XJOValueTypes.h"

#include <cstdint>

// Written whole through XJOutputFile: a refused name or a failed write
// leaves what stood there, with the reason in the optional error text.
bool XJImageSaveRGBDataToGIF(const uint8_t* data, const XJIntPair& size, const XJString& fileName,
                             XJString* error = nullptr);

#endif
