/*
 * Supplies the points and weights of numerical integration rules for lines, faces and solids. A
 * caller can turn an order into a point count n with the rule-number functions, then ask for each
 * point by its index i from 0 to n - 1. The surface and solid entry points choose by shape between
 * fixed tables and products of one-dimensional Gauss points. A weight is returned in factors, and
 * the product of the w entries is the weight to use. Unknown counts and indices out of range
 * report no error: the coordinates stay as the caller left them.
 */
#include "vis_intrule.h"

#include "vis_intruletab.h"
#include "vis_shape.h"

namespace vis_intrule_detail
{
const double third = 1.0 / 3.0, sixth = 1.0 / 6.0;

struct TriPoint
{
    double x, y, w;
};

// The weights of each Gauss triangle table add up to 1, since the area 0.5 is supplied separately
// as w[1]. In tri4 this is -0.5625 + 3 * 0.5208333 = 1, so a weight may be negative.
const TriPoint tri1[1] = {{third, third, 1.0}};
const TriPoint tri3[3] = {
    {2.0 / 3.0, sixth, third}, {sixth, 2.0 / 3.0, third}, {sixth, sixth, third}};
const TriPoint triMid3[3] = {{0.5, 0.5, third}, {0.0, 0.5, third}, {0.5, 0.0, third}};
const TriPoint tri4[4] = {{third, third, -0.5625},
                          {0.6, 0.2, 0.5208333333333334},
                          {0.2, 0.6, 0.5208333333333334},
                          {0.2, 0.2, 0.5208333333333334}};
const double t6a = 0.816847572980459, t6b = 0.091576213509771, t6w1 = 0.109951743655322;
const double t6c = 0.10810301816807, t6d = 0.445948490915965, t6w2 = 0.223381589678011;
const TriPoint tri6[6] = {{t6a, t6b, t6w1}, {t6b, t6a, t6w1}, {t6b, t6b, t6w1},
                          {t6c, t6d, t6w2}, {t6d, t6c, t6w2}, {t6d, t6d, t6w2}};
const double t7e = 0.05971587178977, t7f = 0.470142064105115, t7w1 = 0.132394152788506;
const double t7g = 0.797426985353087, t7h = 0.101286507323456, t7w2 = 0.125939180544827;
const TriPoint tri7[7] = {{third, third, 0.225}, {t7e, t7f, t7w1}, {t7f, t7e, t7w1},
                          {t7f, t7f, t7w1},      {t7g, t7h, t7w2}, {t7h, t7g, t7w2},
                          {t7h, t7h, t7w2}};

struct SolidPoint
{
    double x, y, z, w;
};

const SolidPoint tet1[1] = {{0.25, 0.25, 0.25, 1.0}};
const double t4a = 0.5854101966249685, t4b = 0.1381966011250105;
const SolidPoint tet4[4] = {
    {t4a, t4b, t4b, 0.25}, {t4b, t4a, t4b, 0.25}, {t4b, t4b, t4a, 0.25}, {t4b, t4b, t4b, 0.25}};
const SolidPoint tet5[5] = {{0.25, 0.25, 0.25, -0.8},
                            {0.5, sixth, sixth, 0.45},
                            {sixth, 0.5, sixth, 0.45},
                            {sixth, sixth, 0.5, 0.45},
                            {sixth, sixth, sixth, 0.45}};
const double w60 = 1.0 / 60.0, w15 = 1.0 / 15.0;
const SolidPoint tet11[11] = {{1, 0, 0, w60},
                              {0, 1, 0, w60},
                              {0, 0, 1, w60},
                              {0, 0, 0, w60},
                              {0.5, 0.5, 0, w15},
                              {0, 0.5, 0.5, w15},
                              {0, 0, 0.5, w15},
                              {0.5, 0, 0, w15},
                              {0, 0.5, 0, w15},
                              {0.5, 0, 0.5, w15},
                              {0.25, 0.25, 0.25, 8.0 / 15.0}};

// Pyramid weights leave out the narrowing of the cross-section towards z = 1, which has to come in
// with the Jacobian. For pyr1, 128/27 times (0.75 * 0.75) at z = -0.5 is 8/3, the volume over a 2
// by 2 base with height 2.
const double p5a = 0.5842373946721772;
const SolidPoint pyr1[1] = {{0, 0, -0.5, 128.0 / 27.0}};
const SolidPoint pyr5[5] = {{-p5a, -p5a, -2.0 / 3.0, 0.81},
                            {p5a, -p5a, -2.0 / 3.0, 0.81},
                            {p5a, p5a, -2.0 / 3.0, 0.81},
                            {-p5a, p5a, -2.0 / 3.0, 0.81},
                            {0, 0, 0.4, 125.0 / 27.0}};
const double p13p = 0.6739319862077318, p13q = 0.6106396188650756, p13r = 0.5809396605610844;
const double p13z1 = -0.14285714285714285, p13z2 = -0.32142857142857145,
             p13z3 = -0.8300653594771242;
const double p13w1 = 0.5150030193236715, p13w2 = 0.2571837452406466, p13w3 = 2.474004977113406,
             p13w4 = 0.41951573719152596;
const SolidPoint pyr13[13] = {
    {-p13p, -p13p, p13z1, p13w1}, {p13p, -p13p, p13z1, p13w1}, {p13p, p13p, p13z1, p13w1},
    {-p13p, p13p, p13z1, p13w1},  {-p13q, 0, p13z2, p13w2},    {p13q, 0, p13z2, p13w2},
    {0, -p13q, p13z2, p13w2},     {0, p13q, p13z2, p13w2},     {0, 0, 0.52439403607537, p13w3},
    {-p13r, -p13r, p13z3, p13w4}, {p13r, -p13r, p13z3, p13w4}, {p13r, p13r, p13z3, p13w4},
    {-p13r, p13r, p13z3, p13w4}};

/* Nodal surface rules: second factor 1. */
const TriPoint nodalTri3[3] = {{0, 0, sixth}, {1, 0, sixth}, {0, 1, sixth}};
// Unlike the Gauss triangles, the nodal tables already contain the area: the three mid-side
// weights add up to 0.5 and the corners carry none. Points run row by row, not corners first.
const TriPoint nodalTri6[6] = {{0, 0, 0},       {0.5, 0, sixth},   {1, 0, 0},
                               {0, 0.5, sixth}, {0.5, 0.5, sixth}, {0, 1, 0}};
const TriPoint nodalQuad4[4] = {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
const double w9 = 1.0 / 9.0, w49 = 4.0 / 9.0;
// The centre comes last, after the eight boundary points. The weights add up to 4/9 + 16/9 + 16/9
// = 4, the area of the square from -1 to 1.
const TriPoint nodalQuad9[9] = {{-1, -1, w9}, {0, -1, w49}, {1, -1, w9},
                                {-1, 0, w49}, {1, 0, w49},  {-1, 1, w9},
                                {0, 1, w49},  {1, 1, w9},   {0, 0, 16.0 / 9.0}};

/* Side m of a product rule for m^dim points, 0 when n is no such count. */
int productSide(int n, int dim)
{
    // For example 16 points in 2D give side 4 and 27 points in 3D give side 3, while 5 gives 0.
    for (int m = 1; m <= 4; m++)
    {
        int c = dim == 2 ? m * m : m * m * m;
        if (c == n)
            return m;
    }
    return 0;
}

bool triPoint(int i, int n, double xy[2], double* w)
{
    const TriPoint* tab;
    // The sign of n only selects a table: 3 is the interior rule and -3 the one with its points on
    // the edge midpoints, both with three points.
    int count = n < 0 ? -n : n;
    switch (n)
    {
    case 1:
        tab = tri1;
        break;
    case 3:
        tab = tri3;
        break;
    case -3:
        tab = triMid3;
        break;
    case 4:
        tab = tri4;
        break;
    case 6:
        tab = tri6;
        break;
    case 7:
        tab = tri7;
        break;
    default:
        return false;
    }
    if (i < 0 || i >= count)
        return false;
    xy[0] = tab[i].x;
    xy[1] = tab[i].y;
    *w = tab[i].w;
    return true;
}

void putSolid(const SolidPoint* tab, int count, int i, double xyz[3], double* w)
{
    if (i < 0 || i >= count)
        return;
    xyz[0] = tab[i].x;
    xyz[1] = tab[i].y;
    xyz[2] = tab[i].z;
    *w = tab[i].w;
}

void gaussProduct(int m, int i, double xyz[3], double w[3])
{
    if (i < 0 || i >= m * m * m)
        return;
    // The first direction runs fastest. For m = 3, i = 17 splits into 2, 2 and 1, since 17 = 2 + 2
    // * 3 + 1 * 9.
    int idx[3] = {i % m, (i % (m * m)) / m, i / (m * m)};
    for (int d = 0; d < 3; d++)
        vis_GaussPoint(1, idx[d], m, &xyz[d], &w[d]);
}

void nodal(int shape, int i, int n, double xy[2], double w[2])
{
    const TriPoint* tab = nullptr;
    if (shape == SYS_SHAPE_TRIANGLE)
        tab = n == 3 ? nodalTri3 : n == 6 ? nodalTri6 : nullptr;
    else if (shape == SYS_SHAPE_QUADRILATERAL)
        tab = n == 4 ? nodalQuad4 : n == 9 ? nodalQuad9 : nullptr;
    if (!tab || i < 0 || i >= n)
        return;
    xy[0] = tab[i].x;
    xy[1] = tab[i].y;
    w[0] = tab[i].w;
    w[1] = 1.0;
}
} // namespace vis_intrule_detail

void vis_GaussPoint(int kind, int i, int n, double* x, double* w)
{
    if (i < 0 || i >= n)
        return;
    if (kind == 1 || kind == 2)
    {
        const double(*row)[10];
        // The tables are indexed by the point count itself; row[0] holds the positions and row[1]
        // the weights. The limits keep n within the rules allowed for each kind.
        if (kind == 1 && n >= 1 && n <= 8)
            row = vis_intruletab::gauss[n];
        else if (kind == 2 && n >= 2 && n <= 10)
            row = vis_intruletab::lobatto[n];
        else
            return;
        *x = row[0][i];
        *w = row[1][i];
        return;
    }
    // Other kinds use equally spaced points with Simpson's weights; a single point has no spacing
    // and would divide by zero. For n = 5, h is 1/12 and the weights are 1/6, 2/3, 1/3, 2/3, 1/6,
    // adding up to 2, the length of the interval.
    if (n < 2)
        return;
    double h = 1.0 / (3.0 * (n - 1));
    *x = 2.0 * i / (n - 1) - 1.0;
    *w = (i == 0 || i == n - 1) ? 2.0 * h : (i % 2) ? 8.0 * h : 4.0 * h;
}

void vis_TriGaussPoint(int i, int n, double xy[2], double w[2])
{
    vis_intrule_detail::triPoint(i, n, xy, &w[0]);
    w[1] = 0.5;
}

void vis_TetGaussPoint(int i, int n, double xyz[3], double w[3])
{
    using namespace vis_intrule_detail;
    switch (n)
    {
    case 1:
        putSolid(tet1, 1, i, xyz, &w[0]);
        break;
    case 4:
        putSolid(tet4, 4, i, xyz, &w[0]);
        break;
    case 5:
        putSolid(tet5, 5, i, xyz, &w[0]);
        break;
    case 11:
        putSolid(tet11, 11, i, xyz, &w[0]);
        break;
    }
    w[1] = 1.0;
    w[2] = 1.0 / 6.0;
}

void vis_PyrGaussPoint(int i, int n, double xyz[3], double w[3])
{
    using namespace vis_intrule_detail;
    const SolidPoint* tab;
    switch (n)
    {
    case 8:
        // The product rules fill all three weight factors themselves, one per direction, so they
        // return before the table code sets the last two to 1.
        gaussProduct(2, i, xyz, w);
        return;
    case 27:
        gaussProduct(3, i, xyz, w);
        return;
    case 1:
        tab = pyr1;
        break;
    case 5:
        tab = pyr5;
        break;
    case 13:
        tab = pyr13;
        break;
    default:
        return;
    }
    if (i < 0 || i >= n)
        return;
    putSolid(tab, n, i, xyz, &w[0]);
    w[1] = w[2] = 1.0;
}

void vis_SurfGaussPoint(int kind, int shape, int i, int n, double xy[2], double w[2])
{
    if (shape == SYS_SHAPE_POLYGON)
    {
        /* centroid of sub-triangle i */
        if (i < 0 || i >= n)
            return;
        // The second coordinate carries the sub-triangle number in steps of 10, with 0.5 as the
        // position inside it: i = 3 gives 30.5. This applies to every kind, as kind is tested only
        // afterwards.
        xy[0] = 2.0 / 3.0;
        xy[1] = 10.0 * i + 0.5;
        w[0] = 0.5;
        w[1] = 1.0;
        return;
    }
    if (kind != 1)
    {
        vis_intrule_detail::nodal(shape, i, n, xy, w);
        return;
    }
    if (shape == SYS_SHAPE_TRIANGLE)
        vis_TriGaussPoint(i, n, xy, w);
    else if (shape == SYS_SHAPE_QUADRILATERAL)
    {
        int m = vis_intrule_detail::productSide(n, 2);
        if (!m || i < 0 || i >= n)
            return;
        // Points run along the first direction first: with n = 9, i = 5 is column 2 of row 1.
        vis_GaussPoint(1, i % m, m, &xy[0], &w[0]);
        vis_GaussPoint(1, i / m, m, &xy[1], &w[1]);
    }
}

void vis_SolidGaussPoint(int shape, int i, int n, double xyz[3], double w[3])
{
    switch (shape)
    {
    case SYS_SHAPE_TETRAHEDRON:
        vis_TetGaussPoint(i, n, xyz, w);
        return;
    case SYS_SHAPE_PYRAMID:
        vis_PyrGaussPoint(i, n, xyz, w);
        return;
    case SYS_SHAPE_HEXAHEDRON:
    {
        int m = vis_intrule_detail::productSide(n, 3);
        if (m)
            vis_intrule_detail::gaussProduct(m, i, xyz, w);
        return;
    }
    case SYS_SHAPE_PENTAHEDRON:
    {
        // Each row is the point count, the triangle rule and the number of points along the axis.
        // Negative counts select the edge-midpoint triangle: -6 is 3 midpoints on 2 levels, where
        // i = 4 is midpoint 1 on level 1.
        static const int rule[8][3] = {{1, 1, 1}, {2, 1, 2},   {6, 3, 2},  {-6, -3, 2},
                                       {9, 3, 3}, {-9, -3, 3}, {18, 6, 3}, {21, 7, 3}};
        for (const int* r : rule)
        {
            if (r[0] != n)
                continue;
            int t = r[1] < 0 ? -r[1] : r[1];
            if (i < 0 || i >= t * r[2])
                return;
            double tw[2];
            vis_TriGaussPoint(i % t, r[1], xyz, tw);
            vis_GaussPoint(1, i / t, r[2], &xyz[2], &w[2]);
            w[0] = tw[0];
            w[1] = tw[1];
            return;
        }
        return;
    }
    }
}

void vis_SurfRuleNum(int kind, int i, int shape, int* n)
{
    // For a polygon i is no order: the rule has one point per sub-triangle, i - 1 in all, so i = 7
    // gives 6.
    if (shape == SYS_SHAPE_POLYGON)
    {
        *n = i - 1;
        return;
    }
    static const int gaussTri[4] = {1, 3, 6, 7}, gaussQuad[4] = {1, 4, 9, 16};
    static const int nodalTri[2] = {3, 6}, nodalQuad[2] = {4, 9};
    if (kind == 1 && i >= 1 && i <= 4)
        *n = shape == SYS_SHAPE_TRIANGLE ? gaussTri[i - 1] : gaussQuad[i - 1];
    else if (kind == 2 && i >= 1 && i <= 2)
        *n = shape == SYS_SHAPE_TRIANGLE ? nodalTri[i - 1] : nodalQuad[i - 1];
}

void vis_SolidRuleNum(int i, int shape, int* n)
{
    // Rows follow the shape codes from tetrahedron to hexahedron, so those codes must stay
    // consecutive and in this order. Each count has to be one that vis_SolidGaussPoint knows for
    // the shape; the tetrahedron repeats 11 for order 4.
    static const int counts[4][4] = {{1, 4, 11, 11}, {1, 5, 13, 27}, {1, 6, 9, 18}, {1, 8, 27, 64}};
    if (shape < SYS_SHAPE_TETRAHEDRON || shape > SYS_SHAPE_HEXAHEDRON || i < 1 || i > 4)
        return;
    *n = counts[shape - SYS_SHAPE_TETRAHEDRON][i - 1];
}
