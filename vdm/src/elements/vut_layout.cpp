/*
 * Computes, in integers only, the corners of a frame with its two side bars and the shift that
 * places a text about an anchor. The rectangles share one corner writer, and the text shift is
 * chosen through a table of code pairs.
 */
#include "vut_layout.h"

#include <cstring>

namespace vut_layout
{
void rect(int out[12], int x0, int y0, int x1, int y1, bool flipX)
{
    /* the left bar lists its right edge first */
    int xa = flipX ? x1 : x0, xb = flipX ? x0 : x1;
    const int c[12] = {xa, y0, 0, xb, y0, 0, xb, y1, 0, xa, y1, 0};
    for (int i = 0; i < 12; i++)
        out[i] = c[i];
}

/* (horizontal, vertical) codes of anchors 0 to 8 */
const int anchors[9][2] = {{0, 4}, {1, 4}, {4, 2}, {4, 3}, {4, 4}, {0, 2}, {0, 3}, {1, 2}, {1, 3}};
} // namespace vut_layout

void vut_frameRects(int a, int b, int c, int d, int left[12], int right[12], int frame[12])
{
    int H = a * d, W = b * c;
    vut_layout::rect(left, 0, -4, 4, H, true);
    vut_layout::rect(right, W, -4, W + 4, H, false);
    vut_layout::rect(frame, 0, -4, W + 4, H, false);
}

void vut_textAnchorOffset(const char* text, int cell[2], int anchor, int off[3])
{
    int L = (int)std::strlen(text);
    int w = cell[0], h = cell[1];
    off[0] = off[1] = off[2] = 0;
    // Four characters in an 8 by 12 cell at anchor 4 have codes (4, 4) and shift by -16 and -6,
    // half of each extent.
    int hc = vut_layout::anchors[anchor][0], vc = vut_layout::anchors[anchor][1];
    if (hc == 0)
        off[0] = -L * w;
    else if (hc != 1)
        off[0] = -((L * w) / 2);
    if (vc == 3)
        off[1] = -h;
    else if (vc != 2)
        off[1] = -(h / 2);
}
