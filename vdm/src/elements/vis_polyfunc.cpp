/*
 * Evaluates shape functions and centre averages for polygons and polyhedra given as node lists, in
 * which each loop closes by repeating its first entry. The second natural coordinate carries a
 * sub-cell index in tens plus a position within that cell, so a point selects one fan triangle of
 * a polygon or one edge tetrahedron of a polyhedron. The rule functions count those edges and
 * produce points in the same encoding, which the polyhedron evaluation decodes. Results are per
 * list entry, so a node that appears in several loops has several weights.
 */
#include "vis_polyfunc.h"

#include "vis_shapefunc_impl.h"

namespace vis_polyfunc_detail
{
const int polyhedronCap = 4096;

/* Closing entry of the loop opened at s, or -1 when it never closes. */
inline int loopEnd(const int* list, int n, int s)
{
    // A closing index is at least s + 1, which is why callers may test for j > 0. For {4, 7, 9, 4}
    // and s = 0 it is 3.
    for (int j = s + 1; j < n; j++)
        if (list[j] == list[s])
            return j;
    return -1;
}

template <typename T>
void polyhedron(int sel, const int* list, int n, const T xi[3], T* values, T* derivs)
{
    if (n <= 0 || n > polyhedronCap)
        return;
    /* evaluated in double whatever the output precision */
    double x = xi[0], y = xi[1], z = xi[2];
    // Splits the edge index from the position: y = 20.25 gives d = 2 and f = 0.25.
    int d = (int)(y / 10.0);
    double f = y - 10.0 * d;
    // X weighs the face centre, Y and Z the two ends of the edge, and T0 the body centre. They use
    // x as a scale, so x = 0 is the body centre and x = 1 lies on the face. The derivatives below
    // are with respect to X, Y and Z.
    double X = (1.0 - f - z) * x, Y = f * x, Z = z * x;
    double T0 = 1.0 - X - Y - Z;
    static const double dT[4][3] = {{-1, -1, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    /* first pass: faces, and the face and entries of edge d */
    int faces = 0, edges = 0, gs = -1, ge = -1, gc = 1, e0 = -1;
    for (int s = 0; s < n;)
    {
        int j = loopEnd(list, n, s);
        if (j < 0)
            break;
        int c = j - s;
        // edges counts the edges of earlier loops, without closing entries. In {0,1,2,0, 0,2,3,0}
        // edge 4 is in the loop at s = 4 with edges = 3, so e0 = 4 + 1 = 5.
        if (d >= edges && d < edges + c)
        {
            gs = s;
            ge = j;
            gc = c;
            e0 = s + (d - edges);
        }
        edges += c;
        faces++;
        s = j + 1;
    }
    if (faces == 0)
        return;

    int s = 0, j = loopEnd(list, n, 0);
    // Makes the body centre the mean of the face means: with four triangular faces each entry gets
    // 1/12.
    double share = j > 0 ? 1.0 / ((double)(j - s) * faces) : 0.0;
    for (int e = 0; e < n; e++)
    {
        if (j >= 0 && e > j)
        {
            s = e;
            j = loopEnd(list, n, s);
            share = j > 0 ? 1.0 / ((double)(j - s) * faces) : 0.0;
        }
        /* the closing repeat carries no share of the body centre */
        double w = j < 0 || e == j ? 0.0 : share;
        double c[4] = {w, 0, 0, 0};
        // Takes the closing repeat in place of the loop's first entry; both name the same node, so
        // the face mean is unaffected.
        if (gs >= 0 && e > gs && e <= ge)
            c[1] = 1.0 / gc;
        if (e == e0)
            c[2] = 1.0;
        // The closing repeat ensures that this next entry exists, without wrapping round.
        if (e == e0 + 1 && e0 >= 0)
            c[3] = 1.0;
        if (sel != 2)
            values[e] = (T)(c[0] * T0 + c[1] * X + c[2] * Y + c[3] * Z);
        if (sel != 1)
            for (int k = 0; k < 3; k++)
                derivs[3 * e + k] =
                    (T)(c[0] * dT[0][k] + c[1] * dT[1][k] + c[2] * dT[2][k] + c[3] * dT[3][k]);
    }
}
} // namespace vis_polyfunc_detail

namespace vis_shapefunc_impl
{
template <typename T> void polygonFunc(int sel, int maxi, const T xi[2], T* values, T* derivs)
{
    int k = (int)(xi[1] / T(10));
    /* a point outside the loop's sub-triangles has nowhere to go */
    if (maxi < 2 || k < 0 || k > maxi - 2)
        return;
    T f = xi[1] - T(10) * T(k);
    T u = (T(1) - f) * xi[0], v = f * xi[0];
    int m = maxi - 1;
    T inv = T(1) / T(m);
    if (sel != 2)
    {
        T c = (T(1) - u - v) * inv;
        // The centre's weight is spread evenly first, then the two corners are added. For maxi = 5
        // and xi = (0.5, 10.5), c is 0.125 and the values are 0.125, 0.375, 0.375, 0.125, 0, which
        // sum to 1.
        for (int i = 0; i < m; i++)
            values[i] = c;
        values[m] = T(0);
        values[k] += u;
        values[k + 1] += v;
    }
    if (sel != 1)
    {
        for (int i = 0; i < m; i++)
            derivs[2 * i] = derivs[2 * i + 1] = -inv;
        derivs[2 * m] = derivs[2 * m + 1] = T(0);
        // Derivatives are with respect to u and v, not xi. In the last triangle k + 1 is the
        // closing entry.
        derivs[2 * k] += T(1);
        derivs[2 * k + 3] += T(1);
    }
}
template void polygonFunc<float>(int, int, const float[2], float*, float*);
template void polygonFunc<double>(int, int, const double[2], double*, double*);
} // namespace vis_shapefunc_impl

void vis_PolygonShapeFuncf(int sel, int maxi, const float xi[2], float* values, float* derivs)
{
    vis_shapefunc_impl::polygonFunc(sel, maxi, xi, values, derivs);
}

void vis_PolyhedronShapeFunc(int sel, const int* list, int n, const double xi[3], double* values,
                             double* derivs)
{
    vis_polyfunc_detail::polyhedron(sel, list, n, xi, values, derivs);
}

void vis_PolyhedronShapeFuncf(int sel, const int* list, int n, const float xi[3], float* values,
                              float* derivs)
{
    vis_polyfunc_detail::polyhedron(sel, list, n, xi, values, derivs);
}

void vis_PolyhedronRuleNum(const int list[], int n, int* num)
{
    *num = 0;
    int start = 0;
    for (int i = 1; i < n;)
    {
        if (list[i] == list[start])
        {
            *num += i - start;
            start = i + 1;
            // Skips the first entry of the next loop, which is its start and must not be compared
            // with itself.
            i += 2;
        }
        else
            i++;
    }
}

void vis_PolyhedronGaussPoint(const int /*list*/[], int /*n*/, int d, double xi[3], double w[3])
{
    // Decodes to weights of 1/4 for all four corners, the centroid of the sub-tetrahedron; 1/6 is
    // the volume of the unit tetrahedron.
    xi[0] = 0.75;
    xi[1] = 10.0 * d + 1.0 / 3.0;
    xi[2] = 1.0 / 3.0;
    w[0] = 1.0 / 6.0;
    w[1] = 1.0;
    w[2] = 1.0;
}

void vis_PolygonCenterValuesf(int n, int nv, const float* in, float* out)
{
    if (n <= 0)
        return;
    for (int i = 0; i < n * nv; i++)
        out[i] = in[i];
    float* centre = out + n * nv;
    /* a one-entry loop has only its own row to offer */
    if (n == 1)
    {
        for (int c = 0; c < nv; c++)
            centre[c] = in[c];
        return;
    }
    float inv = 1.0f / (float)(n - 1);
    for (int c = 0; c < nv; c++)
    {
        float sum = 0.0f;
        // Row 0 is left out because the closing row repeats it.
        for (int r = 1; r < n; r++)
            sum += in[r * nv + c];
        centre[c] = sum * inv;
    }
}

void vis_PolyhedronCenterValuesf(int n, int faces, const int list[], int nv, const float* in,
                                 float* out)
{
    if (n <= 0 || faces < 0)
        return;
    for (int i = 0; i < n * nv; i++)
        out[i] = in[i];
    // out holds n entry rows, then one row per face, then this total, so it needs (n + faces + 1)
    // * nv values.
    float* total = out + (n + faces) * nv;
    for (int i = 0; i < (faces + 1) * nv; i++)
        out[n * nv + i] = 0.0f;
    /* a loop is summed once it closes: an unclosed one counts nothing, and
       loops beyond the given face count stay out of the rows */
    int k = 0, counted = 0;
    for (int s = 0; s < n && k < faces;)
    {
        int j = vis_polyfunc_detail::loopEnd(list, n, s);
        if (j < 0)
            break;
        float* row = out + (n + k) * nv;
        for (int e = s; e < j; e++)
            for (int c = 0; c < nv; c++)
            {
                row[c] += in[e * nv + c];
                total[c] += in[e * nv + c];
            }
        float inv = 1.0f / (float)(j - s);
        for (int c = 0; c < nv; c++)
            row[c] *= inv;
        counted += j - s;
        k++;
        s = j + 1;
    }
    if (counted > 0)
    {
        // The mean runs over loop entries: loops of 3 and 4 corners are divided by 7, so the
        // larger face weighs more.
        float inv = 1.0f / (float)counted;
        for (int c = 0; c < nv; c++)
            total[c] *= inv;
    }
}
