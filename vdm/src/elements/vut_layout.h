/* vut_layout.h - integer layout of a framed block and of text about its
 * anchor point, in screen-like units.
 *
 * A rectangle is four corners of (x, y, z), z 0. Anchors 0 to 8 pick
 * (horizontal, vertical) placement codes; others are the caller's fault.
 */
#ifndef VUT_LAYOUT_H
#define VUT_LAYOUT_H

/* height a*d, width b*c; bars 4 units wide reaching 4 below the base line */
void vut_frameRects(int a, int b, int c, int d, int left[12], int right[12], int frame[12]);
/* offset (dx, dy, 0) from the anchor to the text's base-line start */
void vut_textAnchorOffset(const char* text, int cell[2], int anchor, int off[3]);

#endif
