// Sending a legend colour with a vertex, shared by the drawing loops that
// run once per vertex and want it inlined. Include after the GL headers.
#ifndef XJOLEGENDCOLORGL_H
#define XJOLEGENDCOLORGL_H

#include "XJOColorLegend.h"

#include <GL/gl.h>

// A textured legend sends the colour's texture coordinate, any other its
// colour with the given alpha.
inline void XJSendLegendColor(const XJColorLegend* legend, int index, bool textured,
                              unsigned char alpha)
{
    if (textured)
    {
        float s = 0.0f;
        float t = 0.0f;
        legend->GetTexCoordOfIndex(index, &s, &t);
        glTexCoord2f(s, t);
        return;
    }
    XJColor c;
    legend->GetColorOfIndex(index, &c);
    glColor4ub(c.r, c.g, c.b, alpha);
}

#endif
