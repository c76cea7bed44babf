// Server-side rasterising of X core font glyphs and the little of Xlib's
// font handling the bitmap font needs. Compiled on its own: Xlib's macros
// must not reach other sources.
#include "XJOGlyphRasterizer.h"
#include "XJOXFont.h"

#include <X11/Xutil.h>

#include <cstdlib>

bool XJXFontCharWidth(const XFontStruct* font, int code, int* width, int* drawnCode)
{
    if (!font)
        return false;
    code &= 0xFF;
    const bool singleRow = font->min_byte1 == 0 && font->max_byte1 == 0;
    if (singleRow && code >= 128)
        code = 0;
    // An 8-bit string reaches a font of several rows as row 0; the metrics
    // hold that row only when the font's rows start at 0.
    if (!singleRow && font->min_byte1 != 0)
        return false;
    const int first = static_cast<int>(font->min_char_or_byte2);
    const int last = static_cast<int>(font->max_char_or_byte2);
    if (code < first || code > last)
        return false;
    int w = font->max_bounds.width;
    if (font->per_char)
        w = font->per_char[code - first].width;
    // An empty cell has nothing to draw, and a zero-sized pixmap is a
    // protocol error that ends the program.
    if (w <= 0)
        return false;
    *width = w;
    if (drawnCode)
        *drawnCode = code;
    return true;
}

bool XJRasterizeXFontGlyph(Display* display, XFontStruct* font, int character,
                           unsigned char* buffer, int width, int height, bool rotate,
                           bool bottomUp, bool mirror)
{
    if (!display || !font || !buffer || width <= 0 || height <= 0)
        return false;
    const int screen = DefaultScreen(display);
    Pixmap pixmap = XCreatePixmap(display, RootWindow(display, screen),
                                  static_cast<unsigned int>(width),
                                  static_cast<unsigned int>(height), 1);
    XGCValues values;
    values.background = 0;
    values.font = font->fid;
    GC gc = XCreateGC(display, pixmap, GCBackground | GCFont, &values);
    XSetForeground(display, gc, 0);
    XFillRectangle(display, pixmap, gc, 0, 0, static_cast<unsigned int>(width) + 1,
                   static_cast<unsigned int>(height) + 1);
    XSetForeground(display, gc, 1);
    char text = static_cast<char>(character);
    XDrawString(display, pixmap, gc, 0, font->ascent, &text, 1);

    const int rowBytes = (width - 1) / 8 + 1;
    char* data = static_cast<char*>(std::calloc(static_cast<size_t>(rowBytes) * height, 1));
    XImage* image = nullptr;
    if (data)
        image = XCreateImage(display, DefaultVisual(display, screen), 1, XYBitmap, 0, data,
                             static_cast<unsigned int>(width), static_cast<unsigned int>(height),
                             8, 0);
    if (!image)
    {
        std::free(data);
        XFreeGC(display, gc);
        XFreePixmap(display, pixmap);
        return false;
    }
    image->byte_order = MSBFirst;
    image->bitmap_bit_order = MSBFirst;
    XGetSubImage(display, pixmap, 0, 0, static_cast<unsigned int>(width),
                 static_cast<unsigned int>(height), 1, XYPixmap, image, 0, 0);

    const int outRowBytes = rotate ? (height - 1) / 8 + 1 : rowBytes;
    for (int r = 0; r < height; ++r)
    {
        for (int c = 0; c < width; ++c)
        {
            if (!XGetPixel(image, c, r))
                continue;
            int row, bit;
            if (!rotate)
            {
                row = bottomUp ? height - 1 - r : r;
                bit = mirror ? width - 1 - c : c;
            }
            else
            {
                // A quarter turn anticlockwise: the left edge becomes the
                // bottom row.
                row = bottomUp ? c : width - 1 - c;
                bit = mirror ? height - 1 - r : r;
            }
            buffer[row * outRowBytes + bit / 8] |= static_cast<unsigned char>(0x80 >> (bit % 8));
        }
    }
    XDestroyImage(image);
    XFreeGC(display, gc);
    XFreePixmap(display, pixmap);
    return true;
}

// ---------------------------------------------------------------------------

XJXFontHandle XJXFontLoad(_XDisplay* display, const char* pattern)
{
    if (!display || !pattern)
        return nullptr;
    return XLoadQueryFont(display, pattern);
}

void XJXFontFree(_XDisplay* display, XJXFontHandle font)
{
    if (!font)
        return;
    if (display)
        XFreeFont(display, static_cast<XFontStruct*>(font));
    else
        // The connection is gone and the server font with it; only the
        // client's record is left to free.
        XFreeFontInfo(nullptr, static_cast<XFontStruct*>(font), 1);
}

void XJXFontGetBounds(XJXFontHandle font, int* ascent, int* descent, int* maxWidth)
{
    const XFontStruct* f = static_cast<const XFontStruct*>(font);
    *ascent = f ? f->max_bounds.ascent : 0;
    *descent = f ? f->max_bounds.descent : 0;
    *maxWidth = f ? f->max_bounds.width : 0;
}

bool XJXFontGetCharWidth(XJXFontHandle font, int code, int* width, int* drawnCode)
{
    return XJXFontCharWidth(static_cast<const XFontStruct*>(font), code, width, drawnCode);
}

bool XJXFontRasterize(_XDisplay* display, XJXFontHandle font, int code, unsigned char* buffer,
                      int width, int height, bool rotate)
{
    return XJRasterizeXFontGlyph(display, static_cast<XFontStruct*>(font), code, buffer, width,
                                 height, rotate, true, false);
}
