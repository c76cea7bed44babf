/* vis_extrap.h - matrices that carry values at integration points to the
 * nodes of an element, and their application.
 *
 * E holds one row per node in node order, each of a fixed length: 3 for
 * lines, 16 for surfaces, 64 for solids. Corner rows are the least-squares
 * fit of the linear element to the point values; the other nodes are
 * interpolated from the corners. *err is 0 on success, 1 when the fit
 * cannot be factorised, the rule has more points than a row holds, or the
 * rule routines do not know the point count; E is untouched then.
 */
#ifndef VIS_EXTRAP_H
#define VIS_EXTRAP_H

void vis_LineGaussExtrap(int kind, int npts, int maxi, double* E, int* err);
void vis_SurfGaussExtrap(int kind, int npts, int shape, int maxi, int maxj, double* E, int* err);
void vis_SolidGaussExtrap(int npts, int shape, int maxi, int maxj, int maxk, double* E, int* err);

/* nd[i][j] = sum over k < |m| of E[i][k] pt[k][j]; pt holds |m| rows of nv
   values, nd nodes rows of nv. |m| above the row length writes nothing. */
void vis_LineGaussExtrapApply(int m, int nodes, int nv, const double (*E)[3], const double* pt,
                              double* nd);
void vis_SurfGaussExtrapApply(int m, int nodes, int nv, const double (*E)[16], const double* pt,
                              double* nd);
void vis_SolidGaussExtrapApply(int m, int nodes, int nv, const double (*E)[64], const double* pt,
                               double* nd);

#endif
