#include "vis_projpoint.h"

#include "vis_pointinv.h"

/* The inverse maps already project along the element's normal and clamp
   on convergence; these give them the names contact searches use. */
void vis_SurfProjPoint(int shape, int maxi, int maxj, int n, const double x[][3], const double p[3],
                       double rs[2], double rsc[2], double proj[3], int* status)
{
    vis_ElemInvMap2D(shape, maxi, maxj, n, &x[0][0], p, rs, rsc, proj, status);
}

void vis_LineProjPoint(int n, const double x[][3], const double p[3], double* r, double* rc,
                       double proj[3], int* status)
{
    vis_LineProject(n < 2 ? 2 : n, &x[0][0], p, r, rc, proj, status);
}
