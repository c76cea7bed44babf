/* vis_invmaptab.h - start points and bounds of the Newton inverse maps.
 *
 * One row per shape code 0 to 7: where the iteration starts, and the box
 * its converged result is clamped into, widened by 1e-5 on every side (in
 * double, stored as float). The pyramid's row differs from its natural
 * centre on purpose. Other codes give the point shape's row (all zero).
 */
#ifndef VIS_INVMAPTAB_H
#define VIS_INVMAPTAB_H

void vis_ShapeInvMapStartf(int shape, float start[3], float lo[3], float hi[3]);

#endif
