/* Triangle and quadrilateral families of 2 to 4 nodes per edge. */
#include "vis_shapefunc.h"
#include "vis_shapefunc_impl.h"

namespace vis_shapefunc_surf_detail
{
/* Edge nodes of the cubic serendipity triangle: the corner the node lies
   one third from, then the far corner. */
const int triCubicEdge[6][2] = {{0, 1}, {1, 0}, {1, 2}, {2, 1}, {2, 0}, {0, 2}};

// maxi 3 selects the quadratic functions and any other value the cubic ones, so triSerendip lets
// only 3 and 4 through. Corners take slots 0 to 2; the edge nodes follow from slot 3, edge by
// edge: 0-1, 1-2, 2-0.
template <typename T> struct TriSer
{
    int maxi;
    template <typename N> void operator()(const vis_shapefunc_impl::Out<T>& o, N x, N y) const
    {
        N L[3] = {T(1) - x - y, x, y};
        if (maxi == 3)
        {
            for (int i = 0; i < 3; i++)
                put(o, i, L[i] * (T(2) * L[i] - T(1)));
            put(o, 3, T(4) * L[0] * L[1]);
            put(o, 4, T(4) * L[1] * L[2]);
            put(o, 5, T(4) * L[2] * L[0]);
            return;
        }
        // At its own node La is 2/3 and Lb 1/3, so e[k] is 4.5 * 2/9 * (2 - 1) = 1; at the other
        // node of that edge Lb is 2/3 and the last factor is 0. The six results are kept because
        // the corner functions below are built from them.
        N e[6];
        for (int k = 0; k < 6; k++)
        {
            const N& La = L[triCubicEdge[k][0]];
            const N& Lb = L[triCubicEdge[k][1]];
            e[k] = T(4.5) * La * Lb * (T(2) - T(3) * Lb);
            put(o, 3 + k, e[k]);
        }
        // A corner starts as its linear coordinate, which is 2/3 at the nearer and 1/3 at the
        // farther edge nodes of its two sides. Taking off those shares makes it vanish at the edge
        // nodes. Each e[k] is removed once with 2/3 and once with 1/3, so the nine functions still
        // sum to 1 up to rounding. The indices rely on the row order of triCubicEdge.
        const T near = T(2.0 / 3.0), far = T(1.0 / 3.0);
        put(o, 0, L[0] - near * (e[0] + e[5]) - far * (e[1] + e[4]));
        put(o, 1, L[1] - near * (e[1] + e[2]) - far * (e[0] + e[3]));
        put(o, 2, L[2] - near * (e[3] + e[4]) - far * (e[2] + e[5]));
    }
};

/* Node positions of the serendipity quadrilaterals in thirds. */
const int quad8[8][2] = {{-3, -3}, {3, -3}, {3, 3}, {-3, 3}, {0, -3}, {3, 0}, {0, 3}, {-3, 0}};
const int quad12[12][2] = {{-3, -3}, {3, -3}, {3, 3}, {-3, 3}, {-1, -3}, {1, -3},
                           {3, -1},  {3, 1},  {1, 3}, {-1, 3}, {-3, 1},  {-3, -1}};

template <typename T> struct QuadSer
{
    int maxi;
    template <typename N> void operator()(const vis_shapefunc_impl::Out<T>& o, N x, N y) const
    {
        const T one = T(1);
        if (maxi == 3)
        {
            for (int i = 0; i < 8; i++)
            {
                // The integer division is exact because quad8 holds only -3, 0 and 3. quad12 also
                // holds 1 and -1, which would become 0, so the cubic branch divides in T instead.
                T sx = T(quad8[i][0] / 3), sy = T(quad8[i][1] / 3);
                if (i < 4)
                    put(o, i, T(0.25) * (one + x * sx) * (one + y * sy) * (x * sx + y * sy - one));
                else if (sx == T(0))
                    put(o, i, T(0.5) * (one - x * x) * (one + y * sy));
                else
                    put(o, i, T(0.5) * (one + x * sx) * (one - y * y));
            }
            return;
        }
        // Shared corner factor: 9 * 2 - 10 = 8 at a corner, which gives 2 * 2 * 8 / 32 = 1, and 9
        // * (1 + 1/9) - 10 = 0 at an edge node.
        N r = T(9) * (x * x + y * y) - T(10);
        for (int i = 0; i < 12; i++)
        {
            // Past the corners, cx of 1 or -1 marks a node on an edge that runs along x; the
            // others run along y. For the node at x = 1/3 the function is 9/32 * 8/9 * 2 * 2 = 1,
            // while at x = -1/3 the factor 1 + 9 * sx * x is 0.
            int cx = quad12[i][0], cy = quad12[i][1];
            T sx = T(cx) / T(3), sy = T(cy) / T(3);
            if (i < 4)
                put(o, i, T(1.0 / 32.0) * (one + x * sx) * (one + y * sy) * r);
            else if (cx == 1 || cx == -1)
                put(o, i, T(9.0 / 32.0) * (one - x * x) * (one + T(9) * sx * x) * (one + y * sy));
            else
                put(o, i, T(9.0 / 32.0) * (one - y * y) * (one + T(9) * sy * y) * (one + x * sx));
        }
    }
};

} // namespace vis_shapefunc_surf_detail

namespace vis_shapefunc_impl
{
using vis_shapefunc_surf_detail::quad8;
using vis_shapefunc_surf_detail::QuadSer;
using vis_shapefunc_surf_detail::TriSer;

// Handles 2 to 4 nodes per edge; with any other count both outputs stay as they were.
template <typename T> void triSerendip(int sel, int maxi, const T xi[2], T* values, T* derivs)
{
    if (maxi == 2)
        vis_shapefunc_impl::eval2(sel, xi, values, derivs,
                                  [](const Out<T>& o, auto x, auto y)
                                  {
                                      put(o, 0, T(1) - x - y);
                                      put(o, 1, x);
                                      put(o, 2, y);
                                  });
    else if (maxi == 3 || maxi == 4)
        eval2(sel, xi, values, derivs, TriSer<T>{maxi});
}

template <typename T> void triFull(int sel, int maxi, const T xi[2], T* values, T* derivs)
{
    if (maxi < 2 || maxi > 4)
        return;
    // Each function is a product of three one-dimensional factors, one per barycentric coordinate,
    // whose indices i, j and k add up to p. The arrays hold the indices 0 to p, so p may not
    // exceed 3.
    int p = maxi - 1;
    T Rx[4], dRx[4], Ry[4], dRy[4], Rl[4], dRl[4];
    simplexFactors(p, xi[0], Rx, dRx);
    simplexFactors(p, xi[1], Ry, dRy);
    simplexFactors(p, T(1) - xi[0] - xi[1], Rl, dRl);
    int n = 0;
    // Nodes run along r first, then row by row in s, each row one shorter. For p = 2 the (i, j)
    // order is (0,0), (1,0), (2,0), (0,1), (1,1), (0,2).
    for (int j = 0; j <= p; j++)
        for (int i = 0; i <= p - j; i++, n++)
        {
            int k = p - i - j;
            if (sel != 2)
                values[n] = Rx[i] * Ry[j] * Rl[k];
            if (sel != 1)
            {
                // The third coordinate 1 - r - s falls at the same rate in r and in s, so the
                // chain rule subtracts the same term from both derivatives.
                T c = Rx[i] * Ry[j] * dRl[k];
                derivs[2 * n] = dRx[i] * Ry[j] * Rl[k] - c;
                derivs[2 * n + 1] = Rx[i] * dRy[j] * Rl[k] - c;
            }
        }
}

template <typename T> void quadSerendip(int sel, int maxi, const T xi[2], T* values, T* derivs)
{
    if (maxi == 2)
    {
        const T q = T(0.25);
        // The first four rows of quad8 are the corners, so sx and sy are 1 or -1 here. sel 1 skips
        // the derivatives and sel 2 the values; any other sel writes both.
        for (int i = 0; i < 4; i++)
        {
            T sx = T(quad8[i][0] / 3), sy = T(quad8[i][1] / 3);
            T a = T(1) + xi[0] * sx, b = T(1) + xi[1] * sy;
            if (sel != 2)
                values[i] = q * a * b;
            if (sel != 1)
            {
                derivs[2 * i] = q * sx * b;
                derivs[2 * i + 1] = q * a * sy;
            }
        }
    }
    else if (maxi == 3 || maxi == 4)
        eval2(sel, xi, values, derivs, QuadSer<T>{maxi});
}

template <typename T>
void quadFull(int sel, int maxi, int maxj, const T xi[2], T* values, T* derivs)
{
    T lx[4], dlx[4], ly[4], dly[4];
    // The counts are tested before line runs, and a false result from either call leaves values
    // and derivs untouched.
    if (maxi < 2 || maxj < 2 || !line(maxi, xi[0], lx, dlx) || !line(maxj, xi[1], ly, dly))
        return;
    for (int j = 0; j < maxj; j++)
        for (int i = 0; i < maxi; i++)
        {
            // The row stride is maxi even when maxj differs: with maxi 3 and maxj 2, i = 1 and j =
            // 1 give node 4.
            int n = i + maxi * j;
            if (sel != 2)
                values[n] = lx[i] * ly[j];
            if (sel != 1)
            {
                derivs[2 * n] = dlx[i] * ly[j];
                derivs[2 * n + 1] = lx[i] * dly[j];
            }
        }
}

// The template bodies are in a source file, so other units can link only against the float and
// double versions instantiated here.
template void triSerendip<float>(int, int, const float[2], float*, float*);
template void triSerendip<double>(int, int, const double[2], double*, double*);
template void triFull<float>(int, int, const float[2], float*, float*);
template void triFull<double>(int, int, const double[2], double*, double*);
template void quadSerendip<float>(int, int, const float[2], float*, float*);
template void quadSerendip<double>(int, int, const double[2], double*, double*);
template void quadFull<float>(int, int, int, const float[2], float*, float*);
template void quadFull<double>(int, int, int, const double[2], double*, double*);
} // namespace vis_shapefunc_impl

// The public entry points come in pairs, double without and float with the suffix f. T is deduced
// from the pointers, so all three must have the same element type.
void vis_TriSerendipShapeFunc(int sel, int maxi, const double xi[2], double* values, double* derivs)
{
    vis_shapefunc_impl::triSerendip(sel, maxi, xi, values, derivs);
}
void vis_TriSerendipShapeFuncf(int sel, int maxi, const float xi[2], float* values, float* derivs)
{
    vis_shapefunc_impl::triSerendip(sel, maxi, xi, values, derivs);
}
void vis_TriFullShapeFunc(int sel, int maxi, const double xi[2], double* values, double* derivs)
{
    vis_shapefunc_impl::triFull(sel, maxi, xi, values, derivs);
}
void vis_TriFullShapeFuncf(int sel, int maxi, const float xi[2], float* values, float* derivs)
{
    vis_shapefunc_impl::triFull(sel, maxi, xi, values, derivs);
}
void vis_QuadSerendipShapeFunc(int sel, int maxi, const double xi[2], double* values,
                               double* derivs)
{
    vis_shapefunc_impl::quadSerendip(sel, maxi, xi, values, derivs);
}
void vis_QuadSerendipShapeFuncf(int sel, int maxi, const float xi[2], float* values, float* derivs)
{
    vis_shapefunc_impl::quadSerendip(sel, maxi, xi, values, derivs);
}
void vis_QuadFullShapeFunc(int sel, int maxi, int maxj, const double xi[2], double* values,
                           double* derivs)
{
    vis_shapefunc_impl::quadFull(sel, maxi, maxj, xi, values, derivs);
}
void vis_QuadFullShapeFuncf(int sel, int maxi, int maxj, const float xi[2], float* values,
                            float* derivs)
{
    vis_shapefunc_impl::quadFull(sel, maxi, maxj, xi, values, derivs);
}
