/*
 * Measures elements by summing small pieces: rule points along a line or over a surface, and
 * triangles for polygons and polyhedra. The rule-based routines evaluate only shape-function
 * derivatives, turn them into a length or area scale at each point and add that scale times the
 * weight. The polyhedron routine fans each face about its centre, gets the triangle areas from
 * vis_SurfArea and adds signed tetrahedra reaching to the origin.
 */
#include "vis_measure.h"

#include "vis_intrule.h"
#include "vis_jacinv.h"
#include "vis_jacobian.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"

#include <math.h>

#include <vector>

namespace vis_measure
{
const int lineCap = 4, surfCap = 16;

inline void cross(const double a[3], const double b[3], double c[3])
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

inline double norm(const double v[3])
{
    return sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

double polygonArea(int n, const double* p)
{
    /* A fan triangle that turns against the polygon as a whole lies outside
       it (a concave polygon seen from its first corner) and is taken off
       rather than added; the polygon's sense is the sum of the fan normals. */
    const int nt = n - 3;
    // n counts the repeated closing corner, so there are n - 1 distinct corners and n - 3 fan
    // triangles: a square has n = 5 and two of them.
    std::vector<double> c((size_t)(nt > 0 ? nt : 0) * 3);
    double sum[3] = {0.0, 0.0, 0.0};
    for (int k = 1; k + 1 <= n - 2; k++)
    {
        double e1[3], e2[3];
        for (int m = 0; m < 3; m++)
        {
            e1[m] = p[3 * k + m] - p[m];
            e2[m] = p[3 * (k + 1) + m] - p[m];
        }
        double* ck = &c[(size_t)(k - 1) * 3];
        cross(e1, e2, ck);
        for (int m = 0; m < 3; m++)
            sum[m] += ck[m];
    }
    double a = 0.0;
    for (int k = 0; k < nt; k++)
    {
        const double* ck = &c[(size_t)k * 3];
        double half = 0.5 * norm(ck);
        // The signs can only be settled once sum is complete, hence the stored normals and second
        // loop. For corners (4,0), (1,1), (0,4), (0,0) the cross products are -8 and 16 and their
        // sum is 8, so the area is 8 - 4 = 4.
        a += ck[0] * sum[0] + ck[1] * sum[1] + ck[2] * sum[2] < 0.0 ? -half : half;
    }
    return a;
}
} // namespace vis_measure

void vis_LineLength(int n, const double* coords, double* length)
{
    *length = 0.0;
    const int nodes = n == 0 ? 2 : n;
    if (nodes < 1 || nodes > vis_measure::lineCap)
        return;
    // A single node gives no points, so the length stays 0.
    const int npts = n == 0 ? 1 : n - 1;
    for (int i = 0; i < npts; i++)
    {
        double x = 0.0, w = 0.0, d[vis_measure::lineCap] = {}, t[3];
        vis_GaussPoint(1, i, npts, &x, &w);
        // Mode 2 asks for derivatives alone, which is why no array for the values is passed.
        vis_LineShapeFunc(2, n, nullptr, d, x);
        vut_interpPoint(nodes, d, (const double(*)[3])coords, t);
        *length += vis_measure::norm(t) * w;
    }
}

void vis_SurfArea(int shape, int maxi, int maxj, const double* coords, double* area)
{
    *area = 0.0;
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, 0, &n);
    if (shape == SYS_SHAPE_POLYGON)
    {
        // Three entries are two corners and the closing one, which enclose nothing.
        if (n > 3)
            *area = vis_measure::polygonArea(n, coords);
        return;
    }
    if (n < 1 || n > vis_measure::surfCap)
        return;
    int npts = 0;
    vis_SurfRuleNum(1, maxi <= 2 ? 2 : 3, shape, &npts);
    for (int i = 0; i < npts; i++)
    {
        double xy[2] = {0, 0}, w[2] = {0, 0}, d[2 * vis_measure::surfCap] = {}, T[6], G[6], m;
        vis_SurfGaussPoint(1, shape, i, npts, xy, w);
        vis_ElemShapeFunc2D(2, shape, maxi, maxj, xy, nullptr, d);
        vis_ElemJacobianSurf(n, (const double(*)[2])d, (const double(*)[3])coords, T);
        vut_invMat23d(1, T, G, &m);
        *area += w[0] * m * w[1];
    }
}

void vis_PolyhedronVolume(int n, const int* ids, const double* coords, double* volume)
{
    *volume = 0.0;
    int start = 0;
    while (start < n)
    {
        const int first = ids[start];
        double c[3] = {coords[3 * start], coords[3 * start + 1], coords[3 * start + 2]};
        int end = start + 1;
        // ids serve only to find where a face closes. coords runs parallel to the list, entry by
        // entry, and is not indexed by id.
        while (end < n && ids[end] != first)
        {
            for (int m = 0; m < 3; m++)
                c[m] += coords[3 * end + m];
            end++;
        }
        if (end >= n)
            return; // an unclosed face ends the list
        // The closing entry is not counted, so the first corner does not weigh twice in the
        // centre.
        const int count = end - start;
        for (int m = 0; m < 3; m++)
            c[m] /= count;
        for (int j = start; j < end; j++)
        {
            double tri[9], e1[3], e2[3], u[3], A;
            for (int m = 0; m < 3; m++)
            {
                tri[m] = c[m];
                tri[3 + m] = coords[3 * j + m];
                // For the last j this reads the closing entry, so its coordinates must be filled
                // in as well.
                tri[6 + m] = coords[3 * (j + 1) + m];
                e1[m] = tri[3 + m] - c[m];
                e2[m] = tri[6 + m] - c[m];
            }
            vis_measure::cross(e1, e2, u);
            const double len = vis_measure::norm(u);
            // A triangle without area has no normal; u then stays zero and adds nothing.
            if (len != 0.0)
                for (int m = 0; m < 3; m++)
                    u[m] /= len;
            // One third of area times the plane's distance from the origin is a signed
            // tetrahedron. On the unit cube the face z = 1 has four triangles of area 0.25 at
            // distance 1, which add 1/3; the three faces through the origin add 0, so the total is
            // 1.
            vis_SurfArea(SYS_SHAPE_TRIANGLE, 2, 0, tri, &A);
            *volume += (u[0] * c[0] + u[1] * c[1] + u[2] * c[2]) * A / 3.0;
        }
        start = end + 1;
    }
}
