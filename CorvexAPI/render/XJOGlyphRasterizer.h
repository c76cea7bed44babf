// One character of an X server font as a one-bit bitmap in glBitmap's
// layout: rows bottom-up, eight pixels to a byte, most significant first.
// Includes Xlib: only the rasteriser itself and tests include it.
#ifndef XJOGLYPHRASTERIZER_H
#define XJOGLYPHRASTERIZER_H

#include <X11/Xlib.h>

// Pixels are ORed into the caller's zeroed buffer: upright ((width + 7) / 8
// bytes per row, height rows), or rotated a quarter turn anticlockwise
// ((height + 7) / 8 bytes per row, width rows). With bottomUp false rows
// run top-down; mirror flips each row left to right.
bool XJRasterizeXFontGlyph(Display* display, XFontStruct* font, int character,
                           unsigned char* buffer, int width, int height, bool rotate,
                           bool bottomUp, bool mirror);

// The width of a code in the font's per-character metrics; false when the
// code lies outside the metrics (in any row layout) or the cell is empty.
// The code to draw (codes from 128 up become 0 in a font of one row) goes
// to drawnCode when it is not null.
bool XJXFontCharWidth(const XFontStruct* font, int code, int* width, int* drawnCode = nullptr);

#endif
