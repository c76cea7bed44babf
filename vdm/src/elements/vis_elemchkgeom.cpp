#include "vis_elemchkgeom.h"

#include "vis_deriv.h"
#include "vis_facegeom.h"
#include "vis_quality.h"
#include "vis_shape.h"

#include <math.h>

void vut_sizeFromMeasure(int shape, double* size, double measure)
{
    switch (shape)
    {
    case SYS_SHAPE_LINE:
        *size = measure;
        break;
    case SYS_SHAPE_TRIANGLE:
        *size = sqrt(4.0 * measure / sqrt(3.0));
        break;
    case SYS_SHAPE_QUADRILATERAL:
        *size = sqrt(measure);
        break;
    case SYS_SHAPE_TETRAHEDRON:
        *size = cbrt(12.0 * measure / sqrt(2.0));
        break;
    case SYS_SHAPE_PYRAMID:
        *size = cbrt(6.0 * measure / sqrt(2.0));
        break;
    case SYS_SHAPE_PENTAHEDRON:
        *size = cbrt(4.0 * measure / sqrt(3.0));
        break;
    case SYS_SHAPE_HEXAHEDRON:
        *size = cbrt(measure);
        break;
    default:
        *size = 0.0;
    }
}

void vis_ElemCornerJacSolid(int cornersOnly, int shape, int maxi, int maxj, int maxk,
                            const double x[][3], double vals[], int* bad)
{
    vis_ElemNodeJacobianDets(cornersOnly, shape, maxi, maxj, maxk, x, vals, bad);
}

void vut_solidVolume(int ncorner, const double p[], double* volume)
{
    *volume = 0.0;
    if (ncorner == 4 || ncorner == 5 || ncorner == 6 || ncorner == 8)
        vis_SolidVolume(ncorner, p, volume);
}

void vut_faceAngles(int shape, const double n[3], const double p[], double len[], double ang[],
                    int* imax, double* max)
{
    vis_FaceCornerAngles(shape, n, p, len, ang, imax, max);
}
