/*
 * Evaluates element shape functions and their derivatives with respect to the natural coordinates,
 * in float and double. The public entries forward to templates, which pick a linear, serendipity,
 * full-grid or layered routine from the shape code and orders. If maxj carries midside flags, the
 * element instead goes through transition, which needs scratch space and the node counts of
 * vis_ElemNodeNum. In the routines defined here sel 1 writes values only, sel 2 derivatives only,
 * and other codes both. Nothing is kept between calls, and an unsupported order leaves the output
 * untouched without a report, so callers should size buffers with vis_ElemShapeFuncNum and check
 * orders themselves.
 */
#include "vis_shapefunc.h"

#include "vis_midside.h"
#include "vis_shape.h"
#include "vis_shapefunc_impl.h"

namespace vis_shapefunc_impl
{
// Lagrange polynomials on n equally spaced nodes from -1 to 1, in ascending order. It always fills
// both v and d, so each needs room for n entries. It returns false, with nothing written, unless n
// is 1 to 4.
template <typename T> bool line(int n, T x, T* v, T* d)
{
    const T h = T(0.5);
    switch (n)
    {
    case 1:
        v[0] = T(1);
        d[0] = T(0);
        return true;
    case 2:
        v[0] = h * (T(1) - x);
        v[1] = h * (T(1) + x);
        d[0] = -h;
        d[1] = h;
        return true;
    // Nodes at -1, 0 and 1. At x = 0.5 the values are -0.125, 0.75 and 0.375, which sum to 1, and
    // the derivatives 0, -1 and 1 sum to 0.
    case 3:
        v[0] = h * x * (x - T(1));
        v[1] = T(1) - x * x;
        v[2] = h * x * (x + T(1));
        d[0] = x - h;
        d[1] = T(-2) * x;
        d[2] = x + h;
        return true;
    case 4:
    {
        // Nodes at -1, -1/3, 1/3 and 1. Each value is the product of the distances to the other
        // three nodes, and a and b scale it to 1 at its own node: v[1] at x = -1/3 is 27/16 *
        // (2/3) * (-2/3) * (-4/3) = 1.
        const T t = T(1.0 / 3.0), a = T(9.0 / 16.0), b = T(27.0 / 16.0);
        T xp1 = x + T(1), xm1 = x - T(1), xpt = x + t, xmt = x - t;
        v[0] = -a * xpt * xmt * xm1;
        v[1] = b * xp1 * xmt * xm1;
        v[2] = -b * xp1 * xpt * xm1;
        v[3] = a * xp1 * xpt * xmt;
        T x2 = x * x;
        // These are the expanded products above, differentiated term by term, so a change to a
        // value formula needs the matching change here.
        d[0] = -a * (T(3) * x2 - T(2) * x - T(1.0 / 9.0));
        d[1] = b * (T(3) * x2 - T(2.0 / 3.0) * x - T(1));
        d[2] = -b * (T(3) * x2 + T(2.0 / 3.0) * x - T(1));
        d[3] = a * (T(3) * x2 + T(2) * x - T(1.0 / 9.0));
        return true;
    }
    }
    return false;
}
// The template body is in this source file, so code elsewhere can link only to the types
// instantiated here.
template bool line<float>(int, float, float*, float*);
template bool line<double>(int, double, double*, double*);
} // namespace vis_shapefunc_impl

namespace vis_shapefunc_detail
{
// Evaluates through local arrays because line writes both results, whereas the caller may supply
// only the array that sel asks for.
template <typename T> void lineOrder(int sel, int n, T* values, T* derivs, T x)
{
    T v[4], d[4];
    if (!vis_shapefunc_impl::line(n, x, v, d))
        return;
    // n is within 1 to 4 here, since line has refused the rest.
    for (int i = 0; i < n; i++)
    {
        if (sel != 2)
            values[i] = v[i];
        if (sel != 1)
            derivs[i] = d[i];
    }
}

// Values are 1 - r - s, r and s. Derivatives are stored node by node, two per node, and are
// constant over the triangle.
template <typename T> void triLinear(int sel, const T xi[2], T* v, T* d)
{
    if (sel != 2)
    {
        v[0] = T(1) - xi[0] - xi[1];
        v[1] = xi[0];
        v[2] = xi[1];
    }
    if (sel != 1)
    {
        static const T g[6] = {-1, -1, 1, 0, 0, 1};
        for (int i = 0; i < 6; i++)
            d[i] = g[i];
    }
}

// Corner signs counterclockwise from (-1, -1). The quadrilateral, pyramid and hexahedron all index
// this table, so its order fixes their node order.
const int quadCorner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

// Bilinear products, each 1 at its own corner and 0 at the others. At (0.5, 0) node 0 gets 0.25 *
// 0.5 * 1 = 0.125 and node 1 gets 0.25 * 1.5 * 1 = 0.375.
template <typename T> void quadLinear(int sel, const T xi[2], T* v, T* d)
{
    const T q = T(0.25);
    for (int i = 0; i < 4; i++)
    {
        T sx = T(quadCorner[i][0]), sy = T(quadCorner[i][1]);
        T a = T(1) + xi[0] * sx, b = T(1) + xi[1] * sy;
        if (sel != 2)
            v[i] = q * a * b;
        if (sel != 1)
        {
            d[2 * i] = q * sx * b;
            d[2 * i + 1] = q * a * sy;
        }
    }
}

// The same scheme as triLinear with a third coordinate: node 0 takes what the other three leave of
// 1, and each node has three constant derivatives.
template <typename T> void tetLinear(int sel, const T xi[3], T* v, T* d)
{
    if (sel != 2)
    {
        v[0] = T(1) - xi[0] - xi[1] - xi[2];
        v[1] = xi[0];
        v[2] = xi[1];
        v[3] = xi[2];
    }
    if (sel != 1)
    {
        static const T g[12] = {-1, -1, -1, 1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (int i = 0; i < 12; i++)
            d[i] = g[i];
    }
}

/* Base corners in corner order (grid = false) or grid order (true). */
template <typename T> void pyrLinear(int sel, const T xi[3], T* v, T* d, bool grid)
{
    const T e = T(0.125);
    // Falls from 2 at the base (xi[2] = -1) to 0 at the apex (xi[2] = 1), so the base nodes fade
    // out whatever xi[0] and xi[1] are.
    T s = T(1) - xi[2];
    for (int i = 0; i < 4; i++)
    {
        // Grid order runs row by row, so its last two corners are swapped against the
        // counterclockwise table: i = 2 reads corner 3 and i = 3 reads corner 2.
        int c = grid && i >= 2 ? 5 - i : i;
        T sx = T(quadCorner[c][0]), sy = T(quadCorner[c][1]);
        T a = T(1) + xi[0] * sx, b = T(1) + xi[1] * sy;
        if (sel != 2)
            v[i] = e * a * b * s;
        if (sel != 1)
        {
            d[3 * i] = e * sx * b * s;
            d[3 * i + 1] = e * a * sy * s;
            d[3 * i + 2] = -e * a * b;
        }
    }
    // The four base values sum to 0.5 * (1 - xi[2]), so this apex value brings the total to 1.
    if (sel != 2)
        v[4] = T(0.5) * (T(1) + xi[2]);
    if (sel != 1)
    {
        d[12] = d[13] = T(0);
        d[14] = T(0.5);
    }
}

// Product of the linear triangle in xi[0], xi[1] and the linear line in xi[2]. Nodes 0 to 2 lie on
// the layer xi[2] = -1 and nodes 3 to 5 above them.
template <typename T> void wedgeLinear(int sel, const T xi[3], T* v, T* d)
{
    const T h = T(0.5);
    T L[3] = {T(1) - xi[0] - xi[1], xi[0], xi[1]};
    static const T dL[3][2] = {{-1, -1}, {1, 0}, {0, 1}};
    T lo = h * (T(1) - xi[2]), hi = h * (T(1) + xi[2]);
    for (int i = 0; i < 3; i++)
    {
        if (sel != 2)
        {
            v[i] = L[i] * lo;
            v[i + 3] = L[i] * hi;
        }
        if (sel != 1)
        {
            d[3 * i] = dL[i][0] * lo;
            d[3 * i + 1] = dL[i][1] * lo;
            d[3 * i + 2] = -h * L[i];
            // Offset 9 is three nodes of three derivatives, which leads to the node above node i.
            d[3 * i + 9] = dL[i][0] * hi;
            d[3 * i + 10] = dL[i][1] * hi;
            d[3 * i + 11] = h * L[i];
        }
    }
}

template <typename T> void hexLinear(int sel, const T xi[3], T* v, T* d)
{
    const T e = T(0.125);
    for (int i = 0; i < 8; i++)
    {
        // The low two bits of i pick the corner within a layer and i < 4 picks the lower layer, so
        // node 6 is corner 2 of the upper one, at (1, 1, 1).
        T sx = T(quadCorner[i & 3][0]), sy = T(quadCorner[i & 3][1]), sz = i < 4 ? T(-1) : T(1);
        T a = T(1) + xi[0] * sx, b = T(1) + xi[1] * sy, c = T(1) + xi[2] * sz;
        if (sel != 2)
            v[i] = e * a * b * c;
        if (sel != 1)
        {
            d[3 * i] = e * sx * b * c;
            d[3 * i + 1] = e * a * sy * c;
            d[3 * i + 2] = e * a * b * sz;
        }
    }
}

/* Family routines write nothing for orders they do not support; these
   report whether they wrote, so that a transition element is only folded
   and copied when its scratch holds real values. */
bool serOrder(int maxi)
{
    return maxi >= 2 && maxi <= 4;
}
// Node count along one direction of a full grid. A direction with a single node is refused too.
bool gridCount(int m)
{
    return m >= 2 && m <= 4;
}

// Expects shape to be a triangle or quadrilateral already; any code but the triangle is handled as
// a quadrilateral. Any change to which orders are accepted must be repeated in family2DCount.
template <typename T>
bool family2D(int sel, int shape, int maxi, int b, const T xi[2], T* values, T* derivs)
{
    // maxi 0 is tested first and gives the linear element even when b is set.
    if (shape == SYS_SHAPE_TRIANGLE)
    {
        if (maxi == 0)
            triLinear(sel, xi, values, derivs);
        else if (b)
        {
            // For a triangle b only selects the full form. Its value is not checked, as maxi alone
            // sets the size.
            if (!gridCount(maxi))
                return false;
            vis_shapefunc_impl::triFull(sel, maxi, xi, values, derivs);
        }
        else
        {
            if (!serOrder(maxi))
                return false;
            vis_shapefunc_impl::triSerendip(sel, maxi, xi, values, derivs);
        }
        return true;
    }
    if (maxi == 0)
        quadLinear(sel, xi, values, derivs);
    else if (b)
    {
        // A full quadrilateral may have different counts in its two directions, so both are
        // checked.
        if (!gridCount(maxi) || !gridCount(b))
            return false;
        vis_shapefunc_impl::quadFull(sel, maxi, b, xi, values, derivs);
    }
    else
    {
        if (!serOrder(maxi))
            return false;
        vis_shapefunc_impl::quadSerendip(sel, maxi, xi, values, derivs);
    }
    return true;
}

// The solid counterpart of family2D, mirrored by family3DCount. True means that the routine for
// the chosen form was called, false that the output is untouched.
template <typename T>
bool family3D(int sel, int shape, int maxi, int b, int maxk, const T xi[3], T* values, T* derivs)
{
    // Linear elements ignore both b and maxk.
    if (maxi == 0)
    {
        switch (shape)
        {
        case SYS_SHAPE_HEXAHEDRON:
            hexLinear(sel, xi, values, derivs);
            break;
        case SYS_SHAPE_PENTAHEDRON:
            wedgeLinear(sel, xi, values, derivs);
            break;
        case SYS_SHAPE_PYRAMID:
            pyrLinear(sel, xi, values, derivs, false);
            break;
        default:
            tetLinear(sel, xi, values, derivs);
            break;
        }
        return true;
    }
    // Only these two shapes can be stacked in layers, so maxk has no effect on a serendipity
    // tetrahedron or pyramid.
    bool solid = shape == SYS_SHAPE_PENTAHEDRON || shape == SYS_SHAPE_HEXAHEDRON;
    if (b)
    {
        if (!gridCount(maxi))
            return false;
        switch (shape)
        {
        case SYS_SHAPE_HEXAHEDRON:
            if (!gridCount(b) || !gridCount(maxk))
                return false;
            vis_shapefunc_impl::hexFull(sel, maxi, b, maxk, xi, values, derivs);
            break;
        // b is not passed on for the wedge: maxi sizes the triangle and maxk the layers.
        case SYS_SHAPE_PENTAHEDRON:
            if (!gridCount(maxk))
                return false;
            vis_shapefunc_impl::wedgeFull(sel, maxi, maxk, xi, values, derivs);
            break;
        case SYS_SHAPE_PYRAMID:
            vis_shapefunc_impl::pyrFull(sel, maxi, xi, values, derivs);
            break;
        default:
            vis_shapefunc_impl::tetFull(sel, maxi, xi, values, derivs);
            break;
        }
        return true;
    }
    if (!serOrder(maxi))
        return false;
    // A nonzero maxk selects stacked layers, and one layer is allowed. With maxk 0 the element
    // falls through to the plain serendipity forms, which also have nodes on the vertical edges.
    if (solid && maxk)
    {
        if (maxk < 1 || maxk > 4)
            return false;
        if (shape == SYS_SHAPE_HEXAHEDRON)
            vis_shapefunc_impl::hexLayer(sel, maxi, maxk, xi, values, derivs);
        else
            vis_shapefunc_impl::wedgeLayer(sel, maxi, maxk, xi, values, derivs);
        return true;
    }
    switch (shape)
    {
    case SYS_SHAPE_HEXAHEDRON:
        vis_shapefunc_impl::hexSerendip(sel, maxi, xi, values, derivs);
        break;
    case SYS_SHAPE_PENTAHEDRON:
        vis_shapefunc_impl::wedgeSerendip(sel, maxi, xi, values, derivs);
        break;
    case SYS_SHAPE_PYRAMID:
        vis_shapefunc_impl::pyrSerendip(sel, maxi, xi, values, derivs);
        break;
    default:
        vis_shapefunc_impl::tetSerendip(sel, maxi, xi, values, derivs);
        break;
    }
    return true;
}

/* What family2D and family3D write for these orders, without writing. */
int family2DCount(int shape, int maxi, int b)
{
    // The branches follow family2D in the same order, and 0 stands for its false return.
    bool tri = shape == SYS_SHAPE_TRIANGLE;
    if (maxi == 0)
        return tri ? 3 : 4;
    if (b)
    {
        if (tri)
            return gridCount(maxi) ? maxi * (maxi + 1) / 2 : 0;
        return gridCount(maxi) && gridCount(b) ? maxi * b : 0;
    }
    // Each side contributes one corner and maxi - 2 interior nodes. With maxi 3 that is 6 for the
    // triangle and 8 for the quadrilateral.
    return serOrder(maxi) ? (tri ? 3 : 4) * (maxi - 1) : 0;
}

int family3DCount(int shape, int maxi, int b, int maxk)
{
    static const int linear[4] = {4, 5, 6, 8}; /* tetrahedron .. hexahedron */
    // Indexes both tables below, so shape must lie between the tetrahedron and hexahedron codes;
    // nothing checks it here.
    const int s = shape - SYS_SHAPE_TETRAHEDRON;
    if (maxi == 0)
        return linear[s];
    if (b)
    {
        if (!gridCount(maxi))
            return 0;
        switch (shape)
        {
        case SYS_SHAPE_HEXAHEDRON:
            return gridCount(b) && gridCount(maxk) ? maxi * b * maxk : 0;
        case SYS_SHAPE_PENTAHEDRON:
            return gridCount(maxk) ? maxi * (maxi + 1) / 2 * maxk : 0;
        case SYS_SHAPE_PYRAMID:
            // Square layers shrinking to the apex, a sum of squares: maxi 3 gives 9 + 4 + 1 = 14.
            return maxi * (maxi + 1) * (2 * maxi + 1) / 6;
        default:
            // Triangular layers shrinking to the apex: maxi 3 gives 6 + 3 + 1 = 10.
            return maxi * (maxi + 1) * (maxi + 2) / 6;
        }
    }
    if (!serOrder(maxi))
        return 0;
    if ((shape == SYS_SHAPE_PENTAHEDRON || shape == SYS_SHAPE_HEXAHEDRON) && maxk)
    {
        if (maxk < 1 || maxk > 4)
            return 0;
        // A layer has only the perimeter nodes of its polygon, so a hexahedron with maxi 3 and
        // maxk 2 has 4 * 2 * 2 = 16.
        return (shape == SYS_SHAPE_HEXAHEDRON ? 4 : 3) * (maxi - 1) * maxk;
    }
    // Rows are shapes, columns maxi 2 to 4. An entry is corners plus edges times maxi - 2, for
    // instance 8 + 12 * 2 = 32 for the cubic hexahedron.
    static const int serendip[4][3] = {{4, 10, 16}, {5, 13, 21}, {6, 15, 24}, {8, 20, 32}};
    return serendip[s][maxi - 2];
}

// The two overloads let transition use one name, with the type of its scratch arrays choosing the
// precision.
void missingFunc(int sel, int shape, int maxi, int maxj, int maxk, double* v, int nder, double* d)
{
    vis_ElemMissingMidsideFunc(sel, shape, maxi, maxj, maxk, v, nder, d);
}
void missingFunc(int sel, int shape, int maxi, int maxj, int maxk, float* v, int nder, float* d)
{
    vis_ElemMissingMidsideFuncf(sel, shape, maxi, maxj, maxk, v, nder, d);
}

/* A transition element is evaluated complete into scratch, folded, and the
   surviving nodes copied out. Scratch holds the largest supported grid. */
template <typename T, int DIM, int CAP, typename F>
void transition(int sel, int shape, int maxi, int maxj, int maxk, T* values, T* derivs, F family)
{
    int complete = 0;
    // Masking off the flags gives the node count before any midside node is removed.
    vis_ElemNodeNum(shape, maxi, maxj & 0xFFFF, maxk, &complete);
    // Must come before the evaluation, which writes into the fixed arrays. A full 5 by 5
    // quadrilateral has 25 nodes against a CAP of 16 and is left unwritten.
    if (complete > CAP)
        return;
    T sv[CAP], sd[CAP * DIM];
    // The scratch is uninitialised, so a refused order has to stop here rather than be folded and
    // copied.
    if (!family(sv, sd))
        return;
    missingFunc(sel, shape, maxi, maxj, maxk, sv, DIM, sd);
    // Counted again with the flags in place. The copy takes the first n scratch entries, so it
    // relies on the fold having packed the surviving nodes to the front in their new numbering.
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &n);
    for (int i = 0; i < n; i++)
    {
        if (sel != 2)
            values[i] = sv[i];
        if (sel != 1)
            for (int j = 0; j < DIM; j++)
                derivs[DIM * i + j] = sd[DIM * i + j];
    }
}

template <typename T>
void shape2D(int sel, int shape, int maxi, int maxj, const T xi[2], T* values, T* derivs)
{
    // Polygons leave before maxj is looked at, so neither the family nor the flags apply; maxi is
    // passed on as given.
    if (shape == SYS_SHAPE_POLYGON)
    {
        vis_shapefunc_impl::polygonFunc(sel, maxi, xi, values, derivs);
        return;
    }
    // Codes other than triangle and polygon are evaluated as a quadrilateral.
    int s = shape == SYS_SHAPE_TRIANGLE ? SYS_SHAPE_TRIANGLE : SYS_SHAPE_QUADRILATERAL;
    int b = maxj & 0xFFFF;
    if (((unsigned)maxj >> 16) == 0)
    {
        family2D(sel, s, maxi, b, xi, values, derivs);
        return;
    }
    // CAP 16 is the 4 by 4 grid. For example, a quadrilateral with maxi 3 and maxj 0x20000 has b 0
    // and edge 1 flagged: 8 nodes are evaluated and 7 copied out.
    transition<T, 2, 16>(sel, s, maxi, maxj, 0, values, derivs,
                         [&](T* sv, T* sd) { return family2D(sel, s, maxi, b, xi, sv, sd); });
}

template <typename T>
void shape3D(int sel, int shape, int maxi, int maxj, int maxk, const T xi[3], T* values, T* derivs)
{
    int s = shape;
    // Unlisted codes, the polyhedron among them, become a tetrahedron. vis_ElemShapeFuncNum has to
    // count the polyhedron the same way.
    if (s != SYS_SHAPE_HEXAHEDRON && s != SYS_SHAPE_PENTAHEDRON && s != SYS_SHAPE_PYRAMID)
        s = SYS_SHAPE_TETRAHEDRON;
    int b = maxj & 0xFFFF;
    if (((unsigned)maxj >> 16) == 0)
    {
        family3D(sel, s, maxi, b, maxk, xi, values, derivs);
        return;
    }
    // CAP 64 is the 4 by 4 by 4 grid. The lambda captures by reference, which holds because
    // transition calls it before returning.
    transition<T, 3, 64>(sel, s, maxi, maxj, maxk, values, derivs,
                         [&](T* sv, T* sd) { return family3D(sel, s, maxi, b, maxk, xi, sv, sd); });
}
} // namespace vis_shapefunc_detail

// n is taken literally, so 0 writes nothing; vis_LineShapeFunc is the entry that reads 0 as
// linear.
void vis_LineShapeFuncOrder(int sel, int n, double* values, double* derivs, double x)
{
    vis_shapefunc_detail::lineOrder(sel, n, values, derivs, x);
}

void vis_LineShapeFuncOrderf(int sel, int n, float* values, float* derivs, float x)
{
    // A one-node line leaves both float arrays untouched, whereas the double entry writes value 1
    // and derivative 0.
    if (n == 1)
        return;
    vis_shapefunc_detail::lineOrder(sel, n, values, derivs, x);
}

void vis_LineLinearShapeFunc(int sel, double* values, double* derivs, double x)
{
    vis_shapefunc_detail::lineOrder(sel, 2, values, derivs, x);
}

void vis_LineLinearShapeFuncf(int sel, float* values, float* derivs, float x)
{
    vis_shapefunc_detail::lineOrder(sel, 2, values, derivs, x);
}

void vis_LineShapeFunc(int sel, int n, double* values, double* derivs, double x)
{
    if (n == 0)
        vis_LineLinearShapeFunc(sel, values, derivs, x);
    else
        vis_LineShapeFuncOrder(sel, n, values, derivs, x);
}

void vis_LineShapeFuncf(int sel, int n, float* values, float* derivs, float x)
{
    if (n == 0)
        vis_LineLinearShapeFuncf(sel, values, derivs, x);
    else
        vis_LineShapeFuncOrderf(sel, n, values, derivs, x);
}

void vis_TriLinearShapeFunc(int sel, const double xi[2], double* values, double* derivs)
{
    vis_shapefunc_detail::triLinear(sel, xi, values, derivs);
}
void vis_TriLinearShapeFuncf(int sel, const float xi[2], float* values, float* derivs)
{
    vis_shapefunc_detail::triLinear(sel, xi, values, derivs);
}
void vis_QuadLinearShapeFunc(int sel, const double xi[2], double* values, double* derivs)
{
    vis_shapefunc_detail::quadLinear(sel, xi, values, derivs);
}
void vis_QuadLinearShapeFuncf(int sel, const float xi[2], float* values, float* derivs)
{
    vis_shapefunc_detail::quadLinear(sel, xi, values, derivs);
}
void vis_TetLinearShapeFunc(int sel, const double xi[3], double* values, double* derivs)
{
    vis_shapefunc_detail::tetLinear(sel, xi, values, derivs);
}
void vis_TetLinearShapeFuncf(int sel, const float xi[3], float* values, float* derivs)
{
    vis_shapefunc_detail::tetLinear(sel, xi, values, derivs);
}
// Passing false numbers the base counterclockwise, in corner order.
void vis_PyrLinearShapeFunc(int sel, const double xi[3], double* values, double* derivs)
{
    vis_shapefunc_detail::pyrLinear(sel, xi, values, derivs, false);
}
void vis_PyrLinearShapeFuncf(int sel, const float xi[3], float* values, float* derivs)
{
    vis_shapefunc_detail::pyrLinear(sel, xi, values, derivs, false);
}
void vis_WedgeLinearShapeFunc(int sel, const double xi[3], double* values, double* derivs)
{
    vis_shapefunc_detail::wedgeLinear(sel, xi, values, derivs);
}
void vis_WedgeLinearShapeFuncf(int sel, const float xi[3], float* values, float* derivs)
{
    vis_shapefunc_detail::wedgeLinear(sel, xi, values, derivs);
}
void vis_HexLinearShapeFunc(int sel, const double xi[3], double* values, double* derivs)
{
    vis_shapefunc_detail::hexLinear(sel, xi, values, derivs);
}
void vis_HexLinearShapeFuncf(int sel, const float xi[3], float* values, float* derivs)
{
    vis_shapefunc_detail::hexLinear(sel, xi, values, derivs);
}

void vis_ElemShapeFunc2D(int sel, int shape, int maxi, int maxj, const double xi[2], double* values,
                         double* derivs)
{
    vis_shapefunc_detail::shape2D(sel, shape, maxi, maxj, xi, values, derivs);
}

void vis_ElemShapeFunc2Df(int sel, int shape, int maxi, int maxj, const float xi[2], float* values,
                          float* derivs)
{
    vis_shapefunc_detail::shape2D(sel, shape, maxi, maxj, xi, values, derivs);
}

void vis_ElemShapeFunc3D(int sel, int shape, int maxi, int maxj, int maxk, const double xi[3],
                         double* values, double* derivs)
{
    vis_shapefunc_detail::shape3D(sel, shape, maxi, maxj, maxk, xi, values, derivs);
}

void vis_ElemShapeFunc3Df(int sel, int shape, int maxi, int maxj, int maxk, const float xi[3],
                          float* values, float* derivs)
{
    vis_shapefunc_detail::shape3D(sel, shape, maxi, maxj, maxk, xi, values, derivs);
}

// Gives the number of nodes to allow for in values; derivs needs two or three times that, by
// dimension. It takes the larger of the element's node count and what the evaluation writes, since
// the two can differ.
void vis_ElemShapeFuncNum(int shape, int maxi, int maxj, int maxk, int* num)
{
    using namespace vis_shapefunc_detail;
    int nodes = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &nodes);
    // Stays the answer for shapes no branch below handles, such as the polygon.
    int written = nodes;
    const int b = maxj & 0xFFFF;
    const bool flags = ((unsigned)maxj >> 16) != 0;
    /* the 3-D entry takes the polyhedron code as a tetrahedron; an element
       with flags is copied out of scratch by its own node count */
    const int s = shape == SYS_SHAPE_POLYHEDRON ? SYS_SHAPE_TETRAHEDRON : shape;
    // A flagged polyhedron is copied out by the tetrahedron's node count, so it is asked for with
    // the substituted code.
    if (flags && s != shape)
        vis_ElemNodeNum(s, maxi, maxj, maxk, &written);
    else if (flags)
        written = nodes;
    else if (s == SYS_SHAPE_TRIANGLE || s == SYS_SHAPE_QUADRILATERAL)
        written = family2DCount(s, maxi, b);
    else if (s >= SYS_SHAPE_TETRAHEDRON && s <= SYS_SHAPE_HEXAHEDRON)
        written = family3DCount(s, maxi, b, maxk);
    *num = written > nodes ? written : nodes;
}

// Chooses by node count instead of shape code. Any n but 4 is taken as a triangle and writes three
// nodes.
void vis_ElemShapeFuncLinear2Df(int sel, int n, const float xi[2], float* values, float* derivs)
{
    if (n == 4)
        vis_shapefunc_detail::quadLinear(sel, xi, values, derivs);
    else
        vis_shapefunc_detail::triLinear(sel, xi, values, derivs);
}

void vis_ElemShapeFuncLinear3Df(int sel, int n, const float xi[3], float* values, float* derivs)
{
    switch (n)
    {
    case 5:
        vis_shapefunc_detail::pyrLinear(sel, xi, values, derivs, false);
        break;
    case 6:
        vis_shapefunc_detail::wedgeLinear(sel, xi, values, derivs);
        break;
    case 8:
        vis_shapefunc_detail::hexLinear(sel, xi, values, derivs);
        break;
    // Any count other than 5, 6 or 8 is evaluated as a tetrahedron and writes four nodes, even if
    // n is smaller.
    default:
        vis_shapefunc_detail::tetLinear(sel, xi, values, derivs);
        break;
    }
}
