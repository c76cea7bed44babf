/* vis_natcoords.h - natural coordinates of element nodes, shape centres and
 * the extents of the natural domains.
 *
 * Points always have three components; those beyond the shape's dimension
 * are 0. Node lists follow the numbering of vis_shape.h, flagged midside
 * nodes left out. The float forms compute the same values rounded to single
 * precision.
 */
#ifndef VIS_NATCOORDS_H
#define VIS_NATCOORDS_H

/* xyz holds the node count of vis_ElemNodeNum. */
void vis_ElemNatCoords(int shape, int maxi, int maxj, int maxk, double xyz[][3]);
void vis_ElemNatCoordsf(int shape, int maxi, int maxj, int maxk, float xyz[][3]);

/* As many values as the shape has natural coordinates. */
void vis_ShapeCenterNat(int shape, double c[]);
void vis_ShapeCenterNatf(int shape, float c[]);

void vis_ShapeNatExtent(int shape, int* num, double ext[]);
void vis_ShapeNatExtentf(int shape, int* num, float ext[]);

/* Corners of shapes 0..7; nothing for other codes. */
void vis_ShapeCornerNatf(int shape, float xyz[][3]);

/* Placeholder points. A closed polygon list of n entries: entry i at
   (1, 10 i, 0), the closing entry a copy of the first. A run of closed loops
   of node ids: each entry that does not close its loop gets (1, 10 d + 1, 0),
   d counting such entries from 0; an entry repeating its loop's first id
   copies that point and ends the loop. */
void vis_PolygonNodeCoords(int n, double xyz[][3]);
void vis_PolygonNodeCoordsf(int n, float xyz[][3]);
void vis_PolyLoopNodeCoords(int n, int ids[], double xyz[][3]);
void vis_PolyLoopNodeCoordsf(int n, int ids[], float xyz[][3]);

#endif
