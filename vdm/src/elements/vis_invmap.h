/* vis_invmap.h - inverse maps and projections on linear and quadratic
 * elements, and the nearest of a set of points within a radius.
 *
 * The linear solid and plane maps start and clamp with the table of
 * vis_invmaptab.h. status: 0 inside, -1 clamped, 1 no convergence, 2 a
 * singular Jacobian with three (dependent) directions, 3 a singular one with
 * ndir directions left in dirs. flag: 0 success, 1 failure. Projections
 * never clamp.
 */
#ifndef VIS_INVMAP_H
#define VIS_INVMAP_H

void vis_SolidLinearInvMapf(int n, const float x[][3], const float p[3], float rst[3], float rstc[3],
                            int* ndir, float dirs[2][3], int* status);
void vis_PlaneLinearInvMapf(int n, const float x[][2], const float p[2], float rs[2], float rsc[2],
                            int* ndir, float dirs[1][2], int* status);
void vis_LineLinearProject(const double x[2][3], const double p[3], double* r, double foot[3], int* flag);
void vis_LineQuadProject(const double x[3][3], const double p[3], double* r, double foot[3], int* flag);
void vis_TriLinearInvMapPlane(const double x[3][2], const double p[2], double rs[2], int* flag);
void vis_TriLinearProject(const double x[3][3], const double p[3], double rs[2], double foot[3], int* flag);
void vis_TriQuadProject(const double x[6][3], const double p[3], double rs[2], double foot[3], int* flag);
void vis_QuadBilinearProject(const double x[4][3], const double p[3], double rs[2], double foot[3],
                             int* flag);
void vis_TetLinearInvMap(const double x[4][3], const double p[3], double rst[3], int* flag);

/* index is 1-based; nothing but found is written when no point lies within
   the radius. */
void vut_nearestPointf(int n, const float pts[][3], const float p[3], int* index, float nearest[3],
                       float offset[3], float radius, int* found);

#endif
