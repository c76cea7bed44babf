// X core fonts as the bitmap font sees them: loaded by pattern, measured
// and rasterised glyph by glyph, without Xlib's headers (its macros would
// reach every file batched after an includer).
#ifndef XJOXFONT_H
#define XJOXFONT_H

struct _XDisplay;

// An XFontStruct, opaque here.
typedef void* XJXFontHandle;

// Null when no font matches.
XJXFontHandle XJXFontLoad(_XDisplay* display, const char* pattern);
void XJXFontFree(_XDisplay* display, XJXFontHandle font);
// The font's maximum ascent, descent and character width.
void XJXFontGetBounds(XJXFontHandle font, int* ascent, int* descent, int* maxWidth);
// The cell width of a code (an unsigned byte); false when the font has no
// glyph for it. drawnCode (may be null) receives the code to rasterise.
bool XJXFontGetCharWidth(XJXFontHandle font, int code, int* width, int* drawnCode);
bool XJXFontRasterize(_XDisplay* display, XJXFontHandle font, int code, unsigned char* buffer,
                      int width, int height, bool rotate);

#endif
