/* Tetrahedron, pyramid, wedge and hexahedron families: serendipity, full
 * grid and layered forms of 2 to 4 nodes per edge. */
#include "vis_shapefunc.h"
#include "vis_shapefunc_impl.h"

namespace vis_shapefunc_solid_detail
{
// End nodes of the tetrahedron's edges, in the order the edge nodes are numbered. The quadratic
// form gives edge e node 4 + e, the cubic form nodes 4 + 2e and 5 + 2e, so reordering rows or
// swapping a pair renumbers nodes.
const int tetEdge[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};

/* Cubic serendipity simplex: two nodes per edge, each one third from its
   near corner; a corner is its linear function less 2/3 of its near and
   1/3 of its far edge functions. */
template <typename T> struct TetSer
{
    // Nodes per edge. The call operator tests for 2 and 3 and takes anything else as cubic, so
    // tetSerendip filters the range to 2..4 before building this.
    int maxi;
    // N is plain T for selector 1 and a dual number otherwise, so one formula yields both value
    // and gradient. Constants are wrapped in T: with float, a bare double literal would turn a
    // plain product into double, which no longer matches put's Out<T> argument.
    template <typename N> void operator()(const vis_shapefunc_impl::Out<T>& o, N x, N y, N z) const
    {
        // Barycentric coordinates: L[0] is what x, y and z leave over, so the four sum to one and
        // corner 0 sits at the origin.
        N L[4] = {T(1) - x - y - z, x, y, z};
        if (maxi == 2)
        {
            for (int i = 0; i < 4; i++)
                put(o, i, L[i]);
            return;
        }
        if (maxi == 3)
        {
            // L(2L - 1) is 1 at the corner (L = 1) and 0 at the middle of an adjoining edge (L =
            // 1/2) and on the opposite face (L = 0).
            for (int i = 0; i < 4; i++)
                put(o, i, L[i] * (T(2) * L[i] - T(1)));
            // At the middle of the edge both coordinates are 1/2, so 4 * 1/2 * 1/2 = 1; on either
            // end one factor is 0.
            for (int e = 0; e < 6; e++)
                put(o, 4 + e, T(4) * L[tetEdge[e][0]] * L[tetEdge[e][1]]);
            return;
        }
        // Corners start from their linear functions and are corrected edge by edge, so they can be
        // stored only after the edge loop has finished.
        N c[4] = {L[0], L[1], L[2], L[3]};
        const T near = T(2.0 / 3.0), far = T(1.0 / 3.0);
        for (int e = 0; e < 6; e++)
            for (int s = 0; s < 2; s++)
            {
                // s picks which end is the near one: s = 0 gives the node next to the edge's first
                // corner, s = 1 the node next to the second.
                int a = tetEdge[e][s], b = tetEdge[e][1 - s];
                // At its own node La = 2/3 and Lb = 1/3, giving 4.5 * 2/9 * (2 - 1) = 1. At the
                // other node of the edge Lb = 2/3 and the last factor is 0.
                N f = T(4.5) * L[a] * L[b] * (T(2) - T(3) * L[b]);
                put(o, 4 + 2 * e + s, f);
                // The two shares add up to f, so what the edge node gains the corners lose and the
                // sum of all functions stays one. At the near node the corner's linear value 2/3
                // is cancelled exactly by 2/3 * 1.
                c[a] = c[a] - near * f;
                c[b] = c[b] - far * f;
            }
        for (int i = 0; i < 4; i++)
            put(o, i, c[i]);
    }
};

// Signs of x and y at the base corners, counter-clockwise. The linear hexahedron uses the same
// table for its bottom and top faces.
const int pyrBase[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

/* Quadratic serendipity pyramid in s = (1 - z)/2. */
template <typename T> struct PyrSer3
{
    template <typename N> void operator()(const vis_shapefunc_impl::Out<T>& o, N x, N y, N z) const
    {
        const T one = T(1);
        // s falls from 1 on the base (z = -1) through 1/2 at mid-height to 0 at the apex. Every
        // function but the apex one has a factor s, so x and y have no effect on the values at the
        // apex.
        N s = T(0.5) * (one - z);
        for (int i = 0; i < 4; i++)
        {
            T sx = T(pyrBase[i][0]), sy = T(pyrBase[i][1]);
            N a = one + x * sx, b = one + y * sy;
            // At its own corner s = 1 and a = b = 2, so 0.25 * 4 * (2 - 1) = 1. The last factor is
            // 0 at the adjoining base edge middles (1 - 1) and at the middle of the rising edge
            // (1/2 * 2 - 1).
            put(o, i, T(0.25) * s * a * b * (s * (x * sx + y * sy) - one));
            // Middle of the rising edge above corner i: s(1 - s) is 1/4 at s = 1/2 and a * b is 4
            // there; it vanishes on the base and at the apex.
            put(o, 9 + i, s * (one - s) * a * b);
        }
        // Quadratic in s alone: 1 at s = 0 and 0 at s = 1/2 and s = 1, the two levels that hold
        // the other nodes.
        put(o, 4, (one - T(2) * s) * (one - s));
        N s2 = T(0.5) * s * s;
        // Base edge middles, going round from y = -1. At x = 0, y = -1, s = 1 the first gives 1/2
        // * 1 * 2 = 1.
        put(o, 5, s2 * (one - x * x) * (one - y));
        put(o, 6, s2 * (one + x) * (one - y * y));
        put(o, 7, s2 * (one - x * x) * (one + y));
        put(o, 8, s2 * (one - x) * (one - y * y));
    }
};

/* 14-node full pyramid, grid order. */
template <typename T> struct PyrFull3
{
    template <typename N> void operator()(const vis_shapefunc_impl::Out<T>& o, N x, N y, N z) const
    {
        const T one = T(1), s16 = T(1.0 / 16.0), e = T(0.125), q = T(0.25);
        N mx = one - x, px = one + x, my = one - y, py = one + y, mz = one - z;
        N x2 = one - x * x, y2 = one - y * y, xy = x * y, xz = x * z, yz = y * z;
        N xyz = xy * z;
        // Bubble of the base centre. It is 1/4 at x = y = 0, z = -1, so node 4 takes 4B, and the
        // other base functions add or subtract multiples of it to become zero at that centre.
        N B = e * x2 * y2 * mz;
        // Corner function. At (-1, -1, -1) the bracket is -2 and the product mx * my * mz is 8, so
        // -1/16 * 8 * -2 = 1. The other three corners are the same formula with the signs of x, y
        // or both reversed; a change to one has to be mirrored in all four.
        put(o, 0,
            B - s16 * mx * my * mz *
                    (T(4) + T(3) * x + T(3) * y + T(2) * xy + T(2) * z + xz + yz + T(2) * xyz));
        put(o, 2,
            B - s16 * px * my * mz *
                    (T(4) - T(3) * x + T(3) * y - T(2) * xy + T(2) * z - xz + yz - T(2) * xyz));
        put(o, 6,
            B - s16 * mx * py * mz *
                    (T(4) + T(3) * x - T(3) * y - T(2) * xy + T(2) * z + xz - yz - T(2) * xyz));
        put(o, 8,
            B - s16 * px * py * mz *
                    (T(4) - T(3) * x - T(3) * y + T(2) * xy + T(2) * z - xz - yz + T(2) * xyz));
        // Base edge middles. For node 1 at (0, -1, -1) the first term is 1/8 * 2 * 2 * 2 = 1 and B
        // is 0; at the base centre the first term is 1/2 and 2B takes it away.
        put(o, 1, e * x2 * my * mz * (T(2) + y + yz) - T(2) * B);
        put(o, 3, e * mx * y2 * mz * (T(2) + x + xz) - T(2) * B);
        put(o, 5, e * px * y2 * mz * (T(2) - x - xz) - T(2) * B);
        put(o, 7, e * x2 * py * mz * (T(2) - y - yz) - T(2) * B);
        put(o, 4, T(4) * B);
        N z2 = one - z * z;
        // Mid-height nodes: at (-1, -1, 0) this is 1/4 * 2 * 2 * 1 = 1, and the factor 1 - z * z
        // removes it from the base and the apex.
        put(o, 9, q * mx * my * z2);
        put(o, 10, q * px * my * z2);
        put(o, 11, q * mx * py * z2);
        put(o, 12, q * px * py * z2);
        put(o, 13, T(0.5) * z * (one + z));
    }
};

/* Serendipity wedge. Triangle edges (0-1, 1-2, 2-0); a corner c < 3 lies
   at z = -1, c + 3 above it. */
const int triEdge[3][2] = {{0, 1}, {1, 2}, {2, 0}};

// Products of triangle functions in x, y and line functions in z, with corrections that keep each
// corner zero at the edge nodes. Corners come first, then bottom edges, top edges and vertical
// edges.
template <typename T> struct WedgeSer
{
    // As in the tetrahedron, a value other than 2 or 3 runs the cubic branch; wedgeSerendip admits
    // only 2 to 4.
    int maxi;
    template <typename N> void operator()(const vis_shapefunc_impl::Out<T>& o, N x, N y, N z) const
    {
        const T one = T(1), h = T(0.5);
        N L[3] = {one - x - y, x, y};
        N zl[2] = {h * (one - z), h * (one + z)}; /* bottom, top */
        if (maxi == 2)
        {
            for (int c = 0; c < 3; c++)
            {
                put(o, c, L[c] * zl[0]);
                put(o, c + 3, L[c] * zl[1]);
            }
            return;
        }
        N z2 = one - z * z;
        if (maxi == 3)
        {
            for (int c = 0; c < 3; c++)
            {
                N q = L[c] * (T(2) * L[c] - one);
                // Half of the vertical middle node's function. At mid-height above the corner q *
                // zl is 1 * 1/2, and subtracting this 1/2 makes the corner function zero there.
                N side = h * L[c] * z2;
                put(o, c, q * zl[0] - side);
                put(o, c + 3, q * zl[1] - side);
                put(o, 12 + c, L[c] * z2);
            }
            for (int e = 0; e < 3; e++)
            {
                // Quadratic edge function of the triangle, scaled linearly in z: nodes 6 to 8 lie
                // at the bottom and 9 to 11 at the top.
                N m = T(4) * L[triEdge[e][0]] * L[triEdge[e][1]];
                put(o, 6 + e, m * zl[0]);
                put(o, 9 + e, m * zl[1]);
            }
            return;
        }
        /* cubic: vertical nodes use the four-node line functions l1, l2 */
        const T t = T(1.0 / 3.0), a9 = T(27.0 / 16.0);
        // Cubic through zero at -1, 1/3 and 1. At z = -1/3 it is 27/16 * (2/3) * (-2/3) * (-4/3) =
        // 1; l2 is its mirror image, with value 1 at z = 1/3.
        N l1 = a9 * (z + one) * (z - t) * (z - one);
        N l2 = -a9 * (z + one) * (z + t) * (z - one);
        // Corner functions begin as the linear wedge and are written last, once the edges of both
        // layers and the vertical edges have taken their shares.
        N c[6];
        for (int k = 0; k < 3; k++)
        {
            c[k] = L[k] * zl[0];
            c[k + 3] = L[k] * zl[1];
        }
        const T near = T(2.0 / 3.0), far = T(1.0 / 3.0);
        for (int layer = 0; layer < 2; layer++)
            for (int e = 0; e < 3; e++)
                for (int s = 0; s < 2; s++)
                {
                    int a = triEdge[e][s], b = triEdge[e][1 - s];
                    N f = T(4.5) * L[a] * L[b] * (T(2) - T(3) * L[b]) * zl[layer];
                    // Each layer holds six edge nodes: 6 to 11 at the bottom, 12 to 17 at the top.
                    // Layer 1, edge 2, s 1 gives 6 + 6 + 4 + 1 = 17.
                    put(o, 6 + 6 * layer + 2 * e + s, f);
                    c[a + 3 * layer] = c[a + 3 * layer] - near * f;
                    c[b + 3 * layer] = c[b + 3 * layer] - far * f;
                }
        for (int k = 0; k < 3; k++)
        {
            N lo = L[k] * l1, hi = L[k] * l2;
            put(o, 18 + 2 * k, lo);
            put(o, 19 + 2 * k, hi);
            // The lower node is one third up, so it is near the bottom corner and far from the top
            // one; the upper node is the reverse. At the lower node the bottom corner's linear
            // value 2/3 less 2/3 * 1 gives 0.
            c[k] = c[k] - near * lo - far * hi;
            c[k + 3] = c[k + 3] - near * hi - far * lo;
        }
        for (int k = 0; k < 6; k++)
            put(o, k, c[k]);
    }
};

/* Cubic serendipity hexahedron node positions, and the direction each edge
   node runs along (0 x, 1 y, 2 z); corners come first. */
/* The float form keeps its cubic edge positions at the stored 0.333333. */
#define VIS_HEX32_TABLE(t)                                                                         \
    {                                                                                              \
        {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1},    \
            {-1, 1, 1}, {-t, -1, -1}, {t, -1, -1}, {1, -t, -1}, {1, t, -1}, {t, 1, -1},            \
            {-t, 1, -1}, {-1, t, -1}, {-1, -t, -1}, {-t, -1, 1}, {t, -1, 1}, {1, -t, 1},           \
            {1, t, 1}, {t, 1, 1}, {-t, 1, 1}, {-1, t, 1}, {-1, -t, 1}, {-1, -1, -t}, {-1, -1, t},  \
            {1, -1, -t}, {1, -1, t}, {1, 1, -t}, {1, 1, t}, {-1, 1, -t},                           \
        {                                                                                          \
            -1, 1, t                                                                               \
        }                                                                                          \
    }
// The macro argument is pasted without brackets. -1.0 / 3.0 still reads as minus one third, but an
// argument that is a sum would have only its first term negated.
const double hex32d[32][3] = VIS_HEX32_TABLE(1.0 / 3.0);
const float hex32f[32][3] = VIS_HEX32_TABLE(0.333333f);
#undef VIS_HEX32_TABLE
// Has to agree with the position table: hex32 takes the coordinate in this direction as the one
// third position and the other two as signs. The entries for the eight corners are not read.
const signed char hex32dir[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1,
                                  0, 0, 1, 1, 0, 0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2};

// The argument serves only to select the overload by type, so that templated code can fetch the
// table of its own precision with hex32pos(T(0)).
inline const double (*hex32pos(double))[3]
{
    return hex32d;
}
inline const float (*hex32pos(float))[3]
{
    return hex32f;
}

// Written with explicit derivatives instead of dual numbers. Corners and edge nodes need separate
// loops because only the edge nodes have a direction they run along.
template <typename T, typename P> void hex32(int sel, const T xi[3], const P (*pos)[3], T* v, T* d)
{
    const T one = T(1), e = T(1.0 / 64.0), k = T(9.0 / 64.0);
    T x[3] = {xi[0], xi[1], xi[2]};
    // Common factor of the corner functions: 27 - 19 = 8 at a corner, so 1/64 * 2 * 2 * 2 * 8 = 1,
    // and 9 * (1/9 + 2) - 19 = 0 at an edge point one third from the middle.
    T r = T(9) * (x[0] * x[0] + x[1] * x[1] + x[2] * x[2]) - T(19);
    for (int i = 0; i < 8; i++)
    {
        T s0 = T(pos[i][0]), s1 = T(pos[i][1]), s2 = T(pos[i][2]);
        T f0 = one + x[0] * s0, f1 = one + x[1] * s1, f2 = one + x[2] * s2;
        if (sel != 2)
            v[i] = e * f0 * f1 * f2 * r;
        if (sel != 1)
        {
            // Product rule: the derivative of r along a direction is 18 times that coordinate, and
            // this holds the 18 and the three linear factors used by all three components.
            T fff = T(18) * f0 * f1 * f2;
            d[3 * i] = e * (s0 * f1 * f2 * r + fff * x[0]);
            d[3 * i + 1] = e * (s1 * f0 * f2 * r + fff * x[1]);
            d[3 * i + 2] = e * (s2 * f0 * f1 * r + fff * x[2]);
        }
    }
    // The two directions across each edge direction; their order does not matter, since both are
    // treated alike.
    static const int other[3][2] = {{1, 2}, {2, 0}, {0, 1}};
    for (int i = 8; i < 32; i++)
    {
        int a = hex32dir[i], b = other[a][0], c = other[a][1];
        T sa = T(pos[i][a]), sb = T(pos[i][b]), sc = T(pos[i][c]);
        T u = x[a], fb = one + x[b] * sb, fc = one + x[c] * sc;
        // Tells the two nodes of an edge apart: at u = 1/3 the node with sa = 1/3 has w = 2 and
        // the one with sa = -1/3 has w = 0.
        T w = one + T(9) * u * sa;
        // At the node's own position 9/64 * 8/9 * 2 = 1/4, which the two cross factors of 2 each
        // bring to 1.
        T along = k * (one - u * u) * w;
        T dalong = k * (T(-2) * u * w + (one - u * u) * T(9) * sa);
        if (sel != 2)
            v[i] = along * fb * fc;
        if (sel != 1)
        {
            d[3 * i + a] = dalong * fb * fc;
            d[3 * i + b] = along * sb * fc;
            d[3 * i + c] = along * fb * sc;
        }
    }
}

/* The 20-node hexahedron written out over shared one-variable factors: it
   is the most used solid, evaluated per node and point in tight loops. */
template <typename T> struct Hex20Out
{
    int sel;
    T* v;
    T* d;
    // Stores a product of three one-variable factors. Each d is the derivative of the f before it,
    // so each gradient component swaps just one factor.
    void prod(int i, T f0, T d0, T f1, T d1, T f2, T d2) const
    {
        if (sel != 2)
            v[i] = f0 * f1 * f2;
        if (sel != 1)
        {
            d[3 * i] = d0 * f1 * f2;
            d[3 * i + 1] = f0 * d1 * f2;
            d[3 * i + 2] = f0 * f1 * d2;
        }
    }
    void corner(int i, T f0, T s0, T f1, T s1, T f2, T s2) const
    {
        /* x.s + y.t + z.u - 2 is f0 + f1 + f2 - 5 */
        const T e = T(0.125);
        T q = f0 + f1 + f2 - T(5);
        if (sel != 2)
            v[i] = e * f0 * f1 * f2 * q;
        if (sel != 1)
        {
            // Both f0 and q change with x at the rate s0, so the derivative of f0 * q is s0 * (q +
            // f0). The sign factors s are also the slopes of the linear factors.
            d[3 * i] = e * s0 * f1 * f2 * (q + f0);
            d[3 * i + 1] = e * s1 * f0 * f2 * (q + f1);
            d[3 * i + 2] = e * s2 * f0 * f1 * (q + f2);
        }
    }
};

template <typename T> void hex20(int sel, const T xi[3], T* v, T* d)
{
    const T one = T(1), q = T(0.25), h = T(-0.5);
    T x = xi[0], y = xi[1], z = xi[2];
    T mx = one - x, px = one + x, my = one - y, py = one + y, mz = one - z, pz = one + z;
    // Edge bubbles carry the 1/4 already, so prod needs no scale: at the middle of an edge 1/4 * 2
    // * 2 = 1. Their derivatives below are -x/2, -y/2 and -z/2.
    T bx = q * mx * px, by = q * my * py, bz = q * mz * pz;
    T dbx = h * x, dby = h * y, dbz = h * z;
    const T n1 = T(-1), p1 = T(1);
    Hex20Out<T> o = {sel, v, d};
    o.corner(0, mx, n1, my, n1, mz, n1);
    o.corner(1, px, p1, my, n1, mz, n1);
    o.corner(2, px, p1, py, p1, mz, n1);
    o.corner(3, mx, n1, py, p1, mz, n1);
    o.corner(4, mx, n1, my, n1, pz, p1);
    o.corner(5, px, p1, my, n1, pz, p1);
    o.corner(6, px, p1, py, p1, pz, p1);
    o.corner(7, mx, n1, py, p1, pz, p1);
    // Bottom edges 8 to 11, top edges 12 to 15, then vertical edges 16 to 19. An edge node passes
    // a bubble in the direction it runs along and linear factors in the other two.
    o.prod(8, bx, dbx, my, n1, mz, n1);
    o.prod(9, px, p1, by, dby, mz, n1);
    o.prod(10, bx, dbx, py, p1, mz, n1);
    o.prod(11, mx, n1, by, dby, mz, n1);
    o.prod(12, bx, dbx, my, n1, pz, p1);
    o.prod(13, px, p1, by, dby, pz, p1);
    o.prod(14, bx, dbx, py, p1, pz, p1);
    o.prod(15, mx, n1, by, dby, pz, p1);
    o.prod(16, mx, n1, my, n1, bz, dbz);
    o.prod(17, px, p1, my, n1, bz, dbz);
    o.prod(18, px, p1, py, p1, bz, dbz);
    o.prod(19, mx, n1, py, p1, bz, dbz);
}

/* face(x, y) times line(z): fn face functions with derivatives fd, nl line
   functions. */
template <typename T>
void faceTimesLine(int sel, int fn, const T* fv, const T* fd, int nl, const T* lv, const T* ld,
                   T* values, T* derivs)
{
    for (int k = 0; k < nl; k++)
        for (int i = 0; i < fn; i++)
        {
            int n = k * fn + i;
            if (sel != 2)
                values[n] = fv[i] * lv[k];
            if (sel != 1)
            {
                derivs[3 * n] = fd[2 * i] * lv[k];
                derivs[3 * n + 1] = fd[2 * i + 1] * lv[k];
                // The z derivative uses the face values, which is why the face has to be evaluated
                // with selector 0 even when only derivatives are wanted.
                derivs[3 * n + 2] = fv[i] * ld[k];
            }
        }
}
} // namespace vis_shapefunc_solid_detail

namespace vis_shapefunc_impl
{
namespace sdet = vis_shapefunc_solid_detail;

template <typename T> void tetSerendip(int sel, int maxi, const T xi[3], T* values, T* derivs)
{
    if (maxi >= 2 && maxi <= 4)
        eval3(sel, xi, values, derivs, sdet::TetSer<T>{maxi});
}

// Each node is a product of four simplex factors whose indices i, j, k, l add up to p. For p = 2
// the node i = 1, l = 1 gives 2x * 2L = 4xL, which is 1 at x = 1/2.
template <typename T> void tetFull(int sel, int maxi, const T xi[3], T* values, T* derivs)
{
    if (maxi < 2 || maxi > 4)
        return;
    int p = maxi - 1;
    T Rx[4], dRx[4], Ry[4], dRy[4], Rz[4], dRz[4], Rl[4], dRl[4];
    simplexFactors(p, xi[0], Rx, dRx);
    simplexFactors(p, xi[1], Ry, dRy);
    simplexFactors(p, xi[2], Rz, dRz);
    // The fourth coordinate is 1 - x - y - z, so its factor has slope -1 in every direction.
    simplexFactors(p, T(1) - xi[0] - xi[1] - xi[2], Rl, dRl);
    int n = 0;
    for (int k = 0; k <= p; k++)
        for (int j = 0; j <= p - k; j++)
            for (int i = 0; i <= p - k - j; i++, n++)
            {
                int l = p - i - j - k;
                T xyz = Rx[i] * Ry[j] * Rz[k];
                if (sel != 2)
                    values[n] = xyz * Rl[l];
                if (sel != 1)
                {
                    // Contribution of the fourth coordinate, equal for all three directions and
                    // subtracted because of its slope of -1.
                    T c = xyz * dRl[l];
                    derivs[3 * n] = dRx[i] * Ry[j] * Rz[k] * Rl[l] - c;
                    derivs[3 * n + 1] = Rx[i] * dRy[j] * Rz[k] * Rl[l] - c;
                    derivs[3 * n + 2] = Rx[i] * Ry[j] * dRz[k] * Rl[l] - c;
                }
            }
}

template <typename T> void pyrLinearIn(int sel, const T xi[3], T* values, T* derivs, bool grid)
{
    /* the grid order swaps base nodes 2 and 3 */
    eval3(sel, xi, values, derivs,
          [grid](const Out<T>& o, auto x, auto y, auto z)
          {
              const T one = T(1);
              for (int i = 0; i < 4; i++)
              {
                  // 5 - i turns 2 into 3 and 3 into 2: the table goes round the base, while the
                  // grid goes row by row.
                  int c = grid && i >= 2 ? 5 - i : i;
                  T sx = T(sdet::pyrBase[c][0]), sy = T(sdet::pyrBase[c][1]);
                  put(o, i, T(0.125) * (one + x * sx) * (one + y * sy) * (one - z));
              }
              put(o, 4, T(0.5) * (one + z));
          });
}

template <typename T> void pyrSerendip(int sel, int maxi, const T xi[3], T* values, T* derivs)
{
    if (maxi == 2)
        pyrLinearIn(sel, xi, values, derivs, false);
    else if (maxi == 3)
        eval3(sel, xi, values, derivs, sdet::PyrSer3<T>());
    else if (maxi == 4)
    {
        /* cubic face functions times the four-node line functions in z */
        static const int node[21] = {0,  1,  2,  3,  5,  6,  7,  8,  9,  10, 11,
                                     12, 13, 15, 17, 19, 14, 16, 18, 20, 4};
        T q[12], dq[24], b[4], db[8], l[4], dl[4];
        // Both faces are evaluated in full for any selector, since z derivatives need face values.
        // The face routines take a two-coordinate point, so z enters through the line functions
        // alone.
        quadSerendip(0, 4, xi, q, dq);
        quadSerendip(0, 2, xi, b, db);
        line(4, xi[2], l, dl);
        for (int t = 0; t < 21; t++)
        {
            T fv, fx, fy;
            int k;
            if (t < 12)
                fv = q[t], fx = dq[2 * t], fy = dq[2 * t + 1], k = 0;
            else if (t < 20)
            {
                // t 12 to 15 are the corners at level 1 and 16 to 19 the same corners at level 2,
                // with bilinear weights from b.
                int c = (t - 12) % 4;
                fv = b[c], fx = db[2 * c], fy = db[2 * c + 1], k = t < 16 ? 1 : 2;
            }
            else
                fv = T(1), fx = fy = T(0), k = 3;
            int n = node[t];
            if (sel != 2)
                values[n] = fv * l[k];
            if (sel != 1)
            {
                derivs[3 * n] = fx * l[k];
                derivs[3 * n + 1] = fy * l[k];
                derivs[3 * n + 2] = fv * dl[k];
            }
        }
    }
}

template <typename T> void pyrFull(int sel, int maxi, const T xi[3], T* values, T* derivs)
{
    if (maxi == 2)
        pyrLinearIn(sel, xi, values, derivs, true);
    else if (maxi == 3)
        eval3(sel, xi, values, derivs, sdet::PyrFull3<T>());
    else if (maxi == 4)
    {
        T l[4], dl[4], f[16], df[32];
        line(4, xi[2], l, dl);
        int n = 0;
        for (int k = 0; k < 3; k++)
        {
            // Layers shrink towards the apex, with 4 x 4, 3 x 3 and 2 x 2 nodes; with the apex
            // that makes 16 + 9 + 4 + 1 = 30.
            int m = 4 - k;
            quadFull(0, m, m, xi, f, df);
            // One layer at a time, with a single line function per call. The offset is applied
            // only to an array that is present, so a null one stays null.
            sdet::faceTimesLine(sel, m * m, f, df, 1, l + k, dl + k, values ? values + n : values,
                                derivs ? derivs + 3 * n : derivs);
            n += m * m;
        }
        if (sel != 2)
            values[n] = l[3];
        if (sel != 1)
        {
            derivs[3 * n] = derivs[3 * n + 1] = T(0);
            derivs[3 * n + 2] = dl[3];
        }
    }
}

template <typename T> void wedgeSerendip(int sel, int maxi, const T xi[3], T* values, T* derivs)
{
    if (maxi >= 2 && maxi <= 4)
        eval3(sel, xi, values, derivs, sdet::WedgeSer<T>{maxi});
}

template <typename T>
void wedgeFull(int sel, int maxi, int maxk, const T xi[3], T* values, T* derivs)
{
    // Sized for the largest case: maxi 4 has 10 triangle nodes with two derivatives each.
    T f[10], df[20], l[4], dl[4];
    // line accepts a single node, so maxk 1 has to be turned away here; a maxk above 4 is caught
    // by line returning false. Nothing has been written at that point.
    if (maxi < 2 || maxi > 4 || maxk < 2 || !line(maxk, xi[2], l, dl))
        return;
    triFull(0, maxi, xi, f, df);
    sdet::faceTimesLine(sel, maxi * (maxi + 1) / 2, f, df, maxk, l, dl, values, derivs);
}

/* maxk 1 gives the face alone in both precisions. */
template <typename T>
void wedgeLayer(int sel, int maxi, int maxk, const T xi[3], T* values, T* derivs)
{
    T f[9], df[18], l[4], dl[4];
    // The count is 0 for an unsupported order, which doubles as the range check before the fixed
    // buffers are filled.
    int fn = triSerCount(maxi);
    if (!fn || maxk < 1 || !line(maxk, xi[2], l, dl))
        return;
    triSerendip(0, maxi, xi, f, df);
    sdet::faceTimesLine(sel, fn, f, df, maxk, l, dl, values, derivs);
}

template <typename T> void hexSerendip(int sel, int maxi, const T xi[3], T* values, T* derivs)
{
    if (maxi == 2)
        eval3(sel, xi, values, derivs,
              [](const Out<T>& o, auto x, auto y, auto z)
              {
                  const T one = T(1);
                  for (int i = 0; i < 8; i++)
                  {
                      // i & 3 picks the corner within a face and i < 4 the bottom face, so nodes 4
                      // to 7 lie directly above 0 to 3.
                      T sx = T(sdet::pyrBase[i & 3][0]), sy = T(sdet::pyrBase[i & 3][1]);
                      T sz = i < 4 ? -one : one;
                      put(o, i, T(0.125) * (one + x * sx) * (one + y * sy) * (one + z * sz));
                  }
              });
    else if (maxi == 3)
        sdet::hex20(sel, xi, values, derivs);
    else if (maxi == 4)
        sdet::hex32(sel, xi, sdet::hex32pos(T(0)), values, derivs);
}

template <typename T>
void hexFull(int sel, int maxi, int maxj, int maxk, const T xi[3], T* values, T* derivs)
{
    T lx[4], dx[4], ly[4], dy[4], lz[4], dz[4];
    // Each direction has its own order and all three are checked before the first write, so a bad
    // order in one leaves the output untouched.
    if (maxi < 2 || maxj < 2 || maxk < 2 || !line(maxi, xi[0], lx, dx) ||
        !line(maxj, xi[1], ly, dy) || !line(maxk, xi[2], lz, dz))
        return;
    int n = 0;
    for (int k = 0; k < maxk; k++)
        for (int j = 0; j < maxj; j++)
        {
            // The y and z parts are shared by a whole row in x and are formed once per row. Node
            // i, j, k lands at i + maxi * (j + maxj * k), so the centre of a 3 x 3 x 3 grid is
            // node 13.
            T yz = ly[j] * lz[k], dyz = dy[j] * lz[k], ydz = ly[j] * dz[k];
            for (int i = 0; i < maxi; i++, n++)
            {
                if (sel != 2)
                    values[n] = lx[i] * yz;
                if (sel != 1)
                {
                    derivs[3 * n] = dx[i] * yz;
                    derivs[3 * n + 1] = lx[i] * dyz;
                    derivs[3 * n + 2] = lx[i] * ydz;
                }
            }
        }
}

template <typename T>
void hexLayer(int sel, int maxi, int maxk, const T xi[3], T* values, T* derivs)
{
    // Room for the 12 nodes of the cubic serendipity face and its two derivatives per node.
    T f[12], df[24], l[4], dl[4];
    int fn = quadSerCount(maxi);
    if (!fn || maxk < 1 || !line(maxk, xi[2], l, dl))
        return;
    quadSerendip(0, maxi, xi, f, df);
    sdet::faceTimesLine(sel, fn, f, df, maxk, l, dl, values, derivs);
}

// The template bodies are in this source file and the shared header only declares them, so other
// units can link only to the types instantiated here. A new family needs a line in this list,
// after its definition.
#define VIS_SHAPEFUNC_SOLID_INST(T)                                                                \
    template void tetSerendip<T>(int, int, const T[3], T*, T*);                                    \
    template void tetFull<T>(int, int, const T[3], T*, T*);                                        \
    template void pyrSerendip<T>(int, int, const T[3], T*, T*);                                    \
    template void pyrFull<T>(int, int, const T[3], T*, T*);                                        \
    template void wedgeSerendip<T>(int, int, const T[3], T*, T*);                                  \
    template void wedgeFull<T>(int, int, int, const T[3], T*, T*);                                 \
    template void wedgeLayer<T>(int, int, int, const T[3], T*, T*);                                \
    template void hexSerendip<T>(int, int, const T[3], T*, T*);                                    \
    template void hexFull<T>(int, int, int, int, const T[3], T*, T*);                              \
    template void hexLayer<T>(int, int, int, const T[3], T*, T*);
VIS_SHAPEFUNC_SOLID_INST(float)
VIS_SHAPEFUNC_SOLID_INST(double)
#undef VIS_SHAPEFUNC_SOLID_INST
} // namespace vis_shapefunc_impl

// The public routines only forward; float or double is deduced from the pointer types. Selector
// handling, order checks and null arrays are left to the templates.
void vis_TetSerendipShapeFunc(int sel, int maxi, const double xi[3], double* values, double* derivs)
{
    vis_shapefunc_impl::tetSerendip(sel, maxi, xi, values, derivs);
}
void vis_TetSerendipShapeFuncf(int sel, int maxi, const float xi[3], float* values, float* derivs)
{
    vis_shapefunc_impl::tetSerendip(sel, maxi, xi, values, derivs);
}
void vis_TetFullShapeFunc(int sel, int maxi, const double xi[3], double* values, double* derivs)
{
    vis_shapefunc_impl::tetFull(sel, maxi, xi, values, derivs);
}
void vis_TetFullShapeFuncf(int sel, int maxi, const float xi[3], float* values, float* derivs)
{
    vis_shapefunc_impl::tetFull(sel, maxi, xi, values, derivs);
}
void vis_PyrSerendipShapeFunc(int sel, int maxi, const double xi[3], double* values, double* derivs)
{
    vis_shapefunc_impl::pyrSerendip(sel, maxi, xi, values, derivs);
}
void vis_PyrSerendipShapeFuncf(int sel, int maxi, const float xi[3], float* values, float* derivs)
{
    vis_shapefunc_impl::pyrSerendip(sel, maxi, xi, values, derivs);
}
// Same node count as the serendipity form only for maxi 2 (5 nodes), and even there nodes 2 and 3
// change places.
void vis_PyrFullShapeFunc(int sel, int maxi, const double xi[3], double* values, double* derivs)
{
    vis_shapefunc_impl::pyrFull(sel, maxi, xi, values, derivs);
}
void vis_PyrFullShapeFuncf(int sel, int maxi, const float xi[3], float* values, float* derivs)
{
    vis_shapefunc_impl::pyrFull(sel, maxi, xi, values, derivs);
}
void vis_WedgeSerendipShapeFunc(int sel, int maxi, const double xi[3], double* values,
                                double* derivs)
{
    vis_shapefunc_impl::wedgeSerendip(sel, maxi, xi, values, derivs);
}
void vis_WedgeSerendipShapeFuncf(int sel, int maxi, const float xi[3], float* values, float* derivs)
{
    vis_shapefunc_impl::wedgeSerendip(sel, maxi, xi, values, derivs);
}
// One order serves both triangle directions and maxk the height; the arrays need maxi * (maxi + 1)
// / 2 * maxk nodes.
void vis_WedgeFullShapeFunc(int sel, int maxi, int maxk, const double xi[3], double* values,
                            double* derivs)
{
    vis_shapefunc_impl::wedgeFull(sel, maxi, maxk, xi, values, derivs);
}
void vis_WedgeFullShapeFuncf(int sel, int maxi, int maxk, const float xi[3], float* values,
                             float* derivs)
{
    vis_shapefunc_impl::wedgeFull(sel, maxi, maxk, xi, values, derivs);
}
// Needs 3, 6 or 9 nodes per layer times maxk. With maxk 1 there are still three derivatives per
// node.
void vis_WedgeLayerShapeFunc(int sel, int maxi, int maxk, const double xi[3], double* values,
                             double* derivs)
{
    vis_shapefunc_impl::wedgeLayer(sel, maxi, maxk, xi, values, derivs);
}
void vis_WedgeLayerShapeFuncf(int sel, int maxi, int maxk, const float xi[3], float* values,
                              float* derivs)
{
    vis_shapefunc_impl::wedgeLayer(sel, maxi, maxk, xi, values, derivs);
}
void vis_HexSerendipShapeFunc(int sel, int maxi, const double xi[3], double* values, double* derivs)
{
    vis_shapefunc_impl::hexSerendip(sel, maxi, xi, values, derivs);
}
void vis_HexSerendipShapeFuncf(int sel, int maxi, const float xi[3], float* values, float* derivs)
{
    vis_shapefunc_impl::hexSerendip(sel, maxi, xi, values, derivs);
}
// Orders go with x, y and z in that sequence and may differ; the output holds maxi * maxj * maxk
// nodes.
void vis_HexFullShapeFunc(int sel, int maxi, int maxj, int maxk, const double xi[3], double* values,
                          double* derivs)
{
    vis_shapefunc_impl::hexFull(sel, maxi, maxj, maxk, xi, values, derivs);
}
void vis_HexFullShapeFuncf(int sel, int maxi, int maxj, int maxk, const float xi[3], float* values,
                           float* derivs)
{
    vis_shapefunc_impl::hexFull(sel, maxi, maxj, maxk, xi, values, derivs);
}
// Output holds 4, 8 or 12 nodes per layer times maxk, numbered layer by layer; this differs from
// the serendipity hexahedron, which lists all corners first.
void vis_HexLayerShapeFunc(int sel, int maxi, int maxk, const double xi[3], double* values,
                           double* derivs)
{
    vis_shapefunc_impl::hexLayer(sel, maxi, maxk, xi, values, derivs);
}
void vis_HexLayerShapeFuncf(int sel, int maxi, int maxk, const float xi[3], float* values,
                            float* derivs)
{
    vis_shapefunc_impl::hexLayer(sel, maxi, maxk, xi, values, derivs);
}
