/*
 * Tests whether a natural point lies inside a shape's domain, moves it back when it does not, and
 * evaluates linear functions that are zero on each face. The double and float entry points share
 * one template, which applies a rule per shape: separate limits for box-like directions, a pull
 * onto the slanted face for simplex ones. The face functions are independent of the clamping and
 * write in a fixed order per shape.
 */
#include "vis_natclamp.h"

#include "vis_shape.h"

namespace vis_natclamp_detail
{
template <typename T> inline void clampInto(T& x, T lo, T hi)
{
    if (x < lo)
        x = lo;
    else if (x > hi)
        x = hi;
}

/* Raises the first m simplex coordinates to their lower bounds and scales
   them back onto the slanted face when their sum exceeds 1. */
template <typename T> void simplexPull(T* xi, const T* lo, int m)
{
    // The sum is taken after the raising, so (1.5, -0.2) with bounds of 0 becomes (1.5, 0), sums
    // to 1.5 and ends at (1, 0). With bounds of 0 or less the division cannot push a coordinate
    // below its bound again.
    T sum = 0;
    for (int d = 0; d < m; d++)
    {
        if (xi[d] < lo[d])
            xi[d] = lo[d];
        sum += xi[d];
    }
    if (sum > 1)
        for (int d = 0; d < m; d++)
            xi[d] /= sum;
}

template <typename T> void clamp(int shape, T xi[3], const T lo[3], const T hi[3], int* flag)
{
    *flag = 0;
    T x = xi[0], y = xi[1], z = xi[2];
    bool outside = false;
    switch (shape)
    {
    case SYS_SHAPE_LINE:
    case SYS_SHAPE_POLYGON:
        outside = x < lo[0] || x > hi[0];
        clampInto(xi[0], lo[0], hi[0]);
        break;
    case SYS_SHAPE_QUADRILATERAL:
        outside = x < lo[0] || x > hi[0] || y < lo[1] || y > hi[1];
        clampInto(xi[0], lo[0], hi[0]);
        clampInto(xi[1], lo[1], hi[1]);
        break;
    case SYS_SHAPE_PYRAMID:
    case SYS_SHAPE_HEXAHEDRON:
        // The pyramid is clamped as a full box: the limits on x and y do not narrow towards the
        // apex.
        outside = x < lo[0] || x > hi[0] || y < lo[1] || y > hi[1] || z < lo[2] || z > hi[2];
        for (int d = 0; d < 3; d++)
            clampInto(xi[d], lo[d], hi[d]);
        break;
    case SYS_SHAPE_POLYHEDRON:
        // For a polyhedron y is neither tested nor moved.
        outside = x < lo[0] || x > hi[0] || z < lo[2] || z > hi[2];
        clampInto(xi[0], lo[0], hi[0]);
        clampInto(xi[2], lo[2], hi[2]);
        break;
    case SYS_SHAPE_TRIANGLE:
        outside = x < lo[0] || y < lo[1] || x + y > hi[0];
        if (outside)
            simplexPull(xi, lo, 2);
        break;
    case SYS_SHAPE_TETRAHEDRON:
        outside = x < lo[0] || y < lo[1] || z < lo[2] || x + y + z > hi[0];
        if (outside)
            simplexPull(xi, lo, 3);
        break;
    case SYS_SHAPE_PENTAHEDRON:
        outside = x < lo[0] || y < lo[1] || x + y > hi[0] || z < lo[2] || z > hi[2];
        if (outside)
        {
            // A point outside only in z keeps its x and y, because the pull leaves in-range values
            // whose sum is at most 1 unchanged.
            simplexPull(xi, lo, 2);
            clampInto(xi[2], lo[2], hi[2]);
        }
        break;
    }
    if (outside)
        *flag = -1;
}
} // namespace vis_natclamp_detail

void vis_ShapeNatClamp(int shape, double xi[3], const double lo[3], const double hi[3], int* flag)
{
    vis_natclamp_detail::clamp(shape, xi, lo, hi, flag);
}

void vis_ShapeNatClampf(int shape, float xi[3], const float lo[3], const float hi[3], int* flag)
{
    vis_natclamp_detail::clamp(shape, xi, lo, hi, flag);
}

void vis_ShapeFaceDistf(int shape, const float xi[3], float* out)
{
    float x = xi[0], y = xi[1], z = xi[2];
    switch (shape)
    {
    case SYS_SHAPE_LINE:
        out[0] = x + 1, out[1] = 1 - x;
        break;
    case SYS_SHAPE_TRIANGLE:
        out[0] = y, out[1] = 1 - x - y, out[2] = x;
        break;
    case SYS_SHAPE_QUADRILATERAL:
        out[0] = y + 1, out[1] = 1 - x, out[2] = 1 - y, out[3] = 1 + x;
        break;
    case SYS_SHAPE_TETRAHEDRON:
        out[0] = z, out[1] = y, out[2] = x, out[3] = 1 - x - y - z;
        break;
    case SYS_SHAPE_PYRAMID:
        out[0] = z + 1, out[1] = y + 1, out[2] = 1 - x, out[3] = 1 - y, out[4] = 1 + x;
        break;
    case SYS_SHAPE_PENTAHEDRON:
        // The side faces run y, x, slanted here, whereas the triangle's edges run y, slanted, x.
        out[0] = z + 1, out[1] = 1 - z, out[2] = y, out[3] = x, out[4] = 1 - x - y;
        break;
    case SYS_SHAPE_HEXAHEDRON:
        out[0] = z + 1, out[1] = 1 - z, out[2] = y + 1, out[3] = 1 - y, out[4] = x + 1;
        out[5] = 1 - x;
        break;
    }
}
