// Grid elements for the sub-cell tests: the natural coordinates of every
// grid node, listed in the element's own grid order by plain loops, so the
// position formulas under test are checked against an independent count.
#ifndef TEST_ELEM_SUBCELL_UTIL_H
#define TEST_ELEM_SUBCELL_UTIL_H

#include "vis_shape.h"

#include <array>
#include <vector>

namespace subcelltest
{
using P3 = std::array<double, 3>;

// Node counts per direction. gridNat reads a alone for lines, triangles, tetrahedra and pyramids,
// a and b for quadrilaterals, a and c for pentahedra, and all three for hexahedra. A count it
// reads must be at least 2, because the spacing divides by the count minus one.
struct Grid
{
    int shape, a, b, c;
};

// The first coordinate runs fastest, then the second, then the third. A shape without a case gives
// an empty list.
inline std::vector<P3> gridNat(const Grid& g)
{
    std::vector<P3> v;
    auto sym = [](int i, int n) { return -1.0 + 2.0 * i / (n - 1); };
    switch (g.shape)
    {
    case SYS_SHAPE_LINE:
        for (int i = 0; i < g.a; i++)
            v.push_back({sym(i, g.a), 0, 0});
        break;
    case SYS_SHAPE_TRIANGLE:
        // Rows shorten by one node as j grows: a = 3 gives rows of 3, 2 and 1, six nodes in all.
        for (int j = 0; j < g.a; j++)
            for (int i = 0; i < g.a - j; i++)
                v.push_back({i / (g.a - 1.0), j / (g.a - 1.0), 0});
        break;
    case SYS_SHAPE_QUADRILATERAL:
        for (int j = 0; j < g.b; j++)
            for (int i = 0; i < g.a; i++)
                v.push_back({sym(i, g.a), sym(j, g.b), 0});
        break;
    case SYS_SHAPE_TETRAHEDRON:
        for (int k = 0; k < g.a; k++)
            for (int j = 0; j < g.a - k; j++)
                for (int i = 0; i < g.a - k - j; i++)
                    v.push_back({i / (g.a - 1.0), j / (g.a - 1.0), k / (g.a - 1.0)});
        break;
    case SYS_SHAPE_PYRAMID:
    {
        // Layer k is a square with a - k nodes a side and half-width 1 - k / h, so the spacing
        // stays 2 / h. With a = 3 the layers hold 9, 4 and 1 nodes, the last being the apex (0, 0,
        // 1).
        double h = g.a - 1.0;
        for (int k = 0; k < g.a; k++)
            for (int j = 0; j < g.a - k; j++)
                for (int i = 0; i < g.a - k; i++)
                    v.push_back({-(1 - k / h) + 2 * i / h, -(1 - k / h) + 2 * j / h, k / h});
        break;
    }
    case SYS_SHAPE_PENTAHEDRON:
        for (int k = 0; k < g.c; k++)
            for (int j = 0; j < g.a; j++)
                for (int i = 0; i < g.a - j; i++)
                    v.push_back({i / (g.a - 1.0), j / (g.a - 1.0), sym(k, g.c)});
        break;
    case SYS_SHAPE_HEXAHEDRON:
        for (int k = 0; k < g.c; k++)
            for (int j = 0; j < g.b; j++)
                for (int i = 0; i < g.a; i++)
                    v.push_back({sym(i, g.a), sym(j, g.b), sym(k, g.c)});
        break;
    default:
        break;
    }
    return v;
}

inline P3 sub(const P3& a, const P3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// Signed area from x and y alone, positive when a, b, c run counterclockwise: (0,0), (1,0), (0,1)
// gives 0.5.
inline double triArea(const P3& a, const P3& b, const P3& c)
{
    P3 u = sub(b, a), w = sub(c, a);
    return 0.5 * (u[0] * w[1] - u[1] * w[0]);
}

// Signed volume: the unit corner tetrahedron in axis order gives 1/6, and swapping two points
// flips the sign.
inline double tetVol(const P3& a, const P3& b, const P3& c, const P3& d)
{
    P3 u = sub(b, a), v = sub(c, a), w = sub(d, a);
    return (u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
            u[2] * (v[0] * w[1] - v[1] * w[0])) /
           6.0;
}

/* Deterministic uniform numbers, the same on every run. */
struct Lcg
{
    unsigned long long s = 88172645463325252ULL;
    double next()
    {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift leaves 53 bits, which a double holds exactly, so the quotient lies in [0, 1)
        // and never reaches 1.
        return (double)(s >> 11) / 9007199254740992.0;
    }
};
} // namespace subcelltest

#endif
