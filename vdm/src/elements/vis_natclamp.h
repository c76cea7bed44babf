/* vis_natclamp.h - moving natural points back into an element's domain, and
 * the linear functions that vanish on each face.
 */
#ifndef VIS_NATCLAMP_H
#define VIS_NATCLAMP_H

/* Moves xi into [lo, hi] as the shape's domain allows; *flag is 0, or -1
   when the point lay outside. Only the coordinates the shape uses are read
   or written; other codes leave the point alone. */
void vis_ShapeNatClamp(int shape, double xi[3], const double lo[3], const double hi[3], int* flag);
void vis_ShapeNatClampf(int shape, float xi[3], const float lo[3], const float hi[3], int* flag);

/* One value per face of a solid, per edge of a triangle or quadrilateral,
   per end of a line, each 0 on its own face; nothing for other shapes. */
void vis_ShapeFaceDistf(int shape, const float xi[3], float* out);

#endif
