/* vis_subcell.cpp - sub-cell location, node lists, splits and neighbours. */
#include "vis_subcell.h"

#include "vis_shape.h"

#include <climits>

namespace vis_subcell
{
/* Truncation toward zero as the hardware gives it: NaN and values past the
   int range come out as the most negative int, which then clamps to cell 0. */
int sc_truncInt(double x)
{
    // The test is written as a negation so that NaN, which fails both comparisons, takes the
    // INT_MIN path. Converting such values directly would be undefined behaviour.
    if (!(x > -2147483649.0 && x < 2147483648.0))
        return INT_MIN;
    return (int)x;
}

int sc_clampCell(int cell, int hi)
{
    // The upper limit comes first, so a negative hi still ends at 0.
    if (cell > hi)
        cell = hi;
    if (cell < 0)
        cell = 0;
    return cell;
}

/* Cell along one direction of n nodes, natural coordinate in [-1, 1]. */
template <class T> int sc_dirCell(int n, T r, T* xout)
{
    // Maps [-1, 1] onto 0 to n - 1. For n = 3, r = 0.5 gives x = 1.5 and cell 1; r = 1 gives x =
    // 2, which the clamp brings back to the last cell, 1. xout receives the unclamped position.
    T x = (T)((double)(n - 1) * 0.5 * ((double)r + 1.0));
    if (xout)
        *xout = x;
    return sc_clampCell(sc_truncInt((double)x), n - 2);
}

template <class T> void sc_triCell(int n, T r, T s, int* i, int* j, int* orientation)
{
    T x = r * (T)(n - 1);
    T y = s * (T)(n - 1);
    // i is clamped first and then limits j, because the cells of a triangular grid satisfy i + j
    // <= n - 2. The orientation is 1 for the inverted triangle beyond the cell's diagonal, which
    // cells on the slanted side don't have. With n = 4 and r = s = 0.3, x and y are 0.9, so the
    // cell is (0, 0) and the sum 1.8 selects orientation 1.
    int ii = sc_clampCell(sc_truncInt((double)x), n - 2);
    int jj = sc_truncInt((double)y);
    if (jj > n - 2 - ii)
        jj = n - 2 - ii;
    if (jj < 0)
        jj = 0;
    *i = ii;
    *j = jj;
    *orientation = (ii + jj < n - 2 && (x - (T)ii) + (y - (T)jj) > (T)1) ? 1 : 0;
}

/* Local coordinates of cell offsets (x, y, z) in a sub-tetrahedron type. */
void sc_tetLocal(int type, double x, double y, double z, double l[3])
{
    // l[d] is the weight of node d + 1 in the type's row of sc_tetTypeCorners, and node 0 has the
    // remainder 1 - l[0] - l[1] - l[2]. The two tables must therefore stay in step: in type 1 node
    // 0 is corner 7, where x = y = z = 1 makes all three weights 0.
    switch (type)
    {
    case 0: l[0] = x; l[1] = y; l[2] = z; break;
    case 1: l[0] = 1 - y; l[1] = 1 - x; l[2] = 1 - z; break;
    case 2: l[0] = 1 - x - z; l[1] = 1 - y; l[2] = z; break;
    case 3: l[0] = 1 - x - y; l[1] = 1 - x - z; l[2] = x; break;
    case 4: l[0] = x + z - 1; l[1] = x + y - 1; l[2] = 1 - x; break;
    default: l[0] = x + z - 1; l[1] = 1 - z; l[2] = y; break;
    }
}

template <class T> void sc_tetCell(int n, const T rst[3], int* i, int* j, int* k, int* type)
{
    T x = rst[0] * (T)(n - 1);
    T y = rst[1] * (T)(n - 1);
    T z = rst[2] * (T)(n - 1);
    int ii = sc_clampCell(sc_truncInt((double)x), n - 2);
    int jj = sc_truncInt((double)y);
    if (jj > n - 2 - ii)
        jj = n - 2 - ii;
    if (jj < 0)
        jj = 0;
    int kk = sc_truncInt((double)z);
    if (kk > n - 2 - ii - jj)
        kk = n - 2 - ii - jj;
    if (kk < 0)
        kk = 0;
    double u = (double)(x - (T)ii), v = (double)(y - (T)jj), w = (double)(z - (T)kk);
    /* The sub-tetrahedron is the one whose own coordinates hold the point;
       for a point outside the element, the one it is least outside of. The
       cells on the grid's slanted face have only the corner tetrahedron, and
       those one layer in lack the far corner one. */
    int sum = ii + jj + kk;
    int best = 0;
    double bestOut = 0.0;
    for (int t = 0; t < 6; t++)
    {
        if (sum >= n - 2 && t != 0)
            break;
        if (sum == n - 3 && t == 1)
            continue;
        double l[3];
        sc_tetLocal(t, u, v, w, l);
        // out is the largest amount by which any of the four weights is negative, so 0 means the
        // point is inside. On a shared face the first type in loop order wins. In a cell with all
        // six types, offsets of 0.5 each miss types 0 and 1 by 0.5 and stop at type 2 with weights
        // 0, 0.5 and 0.5.
        double out = 0.0;
        for (int d = 0; d < 3; d++)
            if (-l[d] > out)
                out = -l[d];
        if (l[0] + l[1] + l[2] - 1.0 > out)
            out = l[0] + l[1] + l[2] - 1.0;
        if (t == 0 || out < bestOut)
        {
            best = t;
            bestOut = out;
        }
        if (out == 0.0)
            break;
    }
    *i = ii;
    *j = jj;
    *k = kk;
    *type = best;
}

template <class T>
void sc_wedgeCell(int n, int m, const T rst[3], int* i, int* j, int* k, int* orientation)
{
    sc_triCell<T>(n, rst[0], rst[1], i, j, orientation);
    *k = sc_dirCell<T>(m, rst[2], nullptr);
}

template <class T> void sc_hexCell(int a, int b, int c, const T rst[3], int* i, int* j, int* k)
{
    *i = sc_dirCell<T>(a, rst[0], nullptr);
    *j = sc_dirCell<T>(b, rst[1], nullptr);
    *k = sc_dirCell<T>(c, rst[2], nullptr);
}

int sc_triPos(int n, int i, int j)
{
    // Rows have n, n - 1, ... nodes. For n = 4, (1, 2) gives 1 + 2 * 7 / 2 = 8. One of the two
    // factors is always even, so the halving is exact.
    return i + j * (2 * n - j + 1) / 2;
}

/* The eight corners c000 .. c111 of a tetrahedron-grid cell, indexed XYZ
   as 4X + 2Y + Z. */
void sc_tetCorners(int n, int j, int k, int p, int c[8])
{
    // q is the length of the current row, and the rows one layer up are one node shorter; that is
    // why c[1] takes off j and c[3] adds q - 1. Corners beyond the slanted face still get a
    // number, but of an unrelated node: for n = 3 and cell (0, 0, 0), c[7] is 9, the grid's last
    // node. Callers must leave out the types that use them.
    int q = n - k - j;
    c[0] = p;
    c[4] = p + 1;
    c[2] = p + q;
    c[6] = c[2] + 1;
    c[1] = p + (n - k) * (n - k + 1) / 2 - j;
    c[5] = c[1] + 1;
    c[3] = c[1] + q - 1;
    c[7] = c[3] + 1;
}

/* Node lists of the six types as corner indices (4X + 2Y + Z). */
const int sc_tetTypeCorners[6][4] = {
    {0, 4, 2, 1}, {7, 5, 3, 6}, {6, 2, 4, 3}, {3, 1, 2, 4}, {4, 5, 6, 3}, {1, 5, 4, 3},
};

struct sc_TetNeighbor
{
    int di, dj, dk, type;
};

// Indexed by type and face: the cell offset and type on the other side. The entries are
// reciprocal: type 0 leads through face 0 to type 5 in the cell below, and type 5 leads back with
// dk = 1. A changed entry needs its counterpart changed too.
const sc_TetNeighbor sc_tetNeighbors[6][4] = {
    {{0, 0, -1, 5}, {0, -1, 0, 2}, {-1, 0, 0, 4}, {0, 0, 0, 3}},
    {{0, 0, 1, 2}, {1, 0, 0, 3}, {0, 1, 0, 5}, {0, 0, 0, 4}},
    {{0, 0, -1, 1}, {0, 1, 0, 0}, {0, 0, 0, 4}, {0, 0, 0, 3}},
    {{-1, 0, 0, 1}, {0, 0, 0, 5}, {0, 0, 0, 2}, {0, 0, 0, 0}},
    {{1, 0, 0, 0}, {0, 0, 0, 5}, {0, 0, 0, 2}, {0, 0, 0, 1}},
    {{0, 0, 1, 0}, {0, 0, 0, 3}, {0, -1, 0, 1}, {0, 0, 0, 4}},
};
} // namespace vis_subcell

void vis_LineCellLocatef(int n, int* cell, float* local, int* count, int nodes[2], float r)
{
    float x;
    // local is the position within the cell, again in [-1, 1]. For n = 3 and r = 0.5 it is 2 *
    // (1.5 - 1) - 1 = 0. Since only the cell is clamped, r outside the range gives a local value
    // outside it too.
    int c = vis_subcell::sc_dirCell<float>(n, r, &x);
    *cell = c;
    *local = (float)(2.0 * (double)(x - (float)c) - 1.0);
    *count = 2;
    nodes[0] = c;
    nodes[1] = c + 1;
}

void vis_TriCellLocatef(int n, const float rs[2], int* i, int* j, int* orientation)
{
    vis_subcell::sc_triCell<float>(n, rs[0], rs[1], i, j, orientation);
}

void vis_QuadCellLocatef(int a, int b, const float rs[2], int* i, int* j)
{
    *i = vis_subcell::sc_dirCell<float>(a, rs[0], nullptr);
    *j = vis_subcell::sc_dirCell<float>(b, rs[1], nullptr);
}

void vis_TetCellLocatef(int n, const float rst[3], int* i, int* j, int* k, int* type)
{
    vis_subcell::sc_tetCell<float>(n, rst, i, j, k, type);
}

void vis_TetCellLocate(int n, const double rst[3], int* i, int* j, int* k, int* type)
{
    vis_subcell::sc_tetCell<double>(n, rst, i, j, k, type);
}

void vis_WedgeCellLocatef(int n, int m, const float rst[3], int* i, int* j, int* k,
                          int* orientation)
{
    vis_subcell::sc_wedgeCell<float>(n, m, rst, i, j, k, orientation);
}

void vis_WedgeCellLocate(int n, int m, const double rst[3], int* i, int* j, int* k,
                         int* orientation)
{
    vis_subcell::sc_wedgeCell<double>(n, m, rst, i, j, k, orientation);
}

void vis_HexCellLocatef(int a, int b, int c, const float rst[3], int* i, int* j, int* k)
{
    vis_subcell::sc_hexCell<float>(a, b, c, rst, i, j, k);
}

void vis_HexCellLocate(int a, int b, int c, const double rst[3], int* i, int* j, int* k)
{
    vis_subcell::sc_hexCell<double>(a, b, c, rst, i, j, k);
}

int vis_ElemCellGridFits(int shape, int maxi, int maxj, int maxk)
{
    /* sizes are checked one at a time so no product overflows; any grid
       past INT_MAX nodes is no element */
    auto times = [](long long x, long long y)
    { return x > INT_MAX || y > INT_MAX ? (long long)INT_MAX + 1 : x * y; };
    // The grid counts are closed sums over layers: a tetrahedron with 4 nodes per edge has 4 * 5 *
    // 6 / 6 = 20 nodes, a pyramid with 3 has 3 * 4 * 7 / 6 = 9 + 4 + 1 = 14.
    const long long a = maxi, b = maxj, c = maxk;
    long long grid = 0;
    switch (shape)
    {
    case SYS_SHAPE_TRIANGLE:
        grid = a >= 2 ? times(a, a + 1) / 2 : 0;
        break;
    case SYS_SHAPE_QUADRILATERAL:
        grid = a >= 2 && b >= 2 ? times(a, b) : 0;
        break;
    case SYS_SHAPE_TETRAHEDRON:
        grid = a >= 2 ? times(times(a, a + 1), a + 2) / 6 : 0;
        break;
    case SYS_SHAPE_PYRAMID:
        grid = a >= 2 ? times(times(a, a + 1), 2 * a + 1) / 6 : 0;
        break;
    case SYS_SHAPE_PENTAHEDRON:
        grid = a >= 2 && c >= 2 ? times(times(a, a + 1) / 2, c) : 0;
        break;
    case SYS_SHAPE_HEXAHEDRON:
        /* a flagged maxj reads as a huge size and so never fits */
        grid = a >= 2 && b >= 2 && c >= 2 ? times(times(a, b), c) : 0;
        break;
    default:
        return 0;
    }
    if (grid <= 0 || grid > INT_MAX)
        return 0;
    // Only an element whose node count equals the full grid can be cut into cells; a quadrilateral
    // with 8 nodes doesn't match its 3 x 3 grid of 9. n starts at 0, which never equals grid here.
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &n);
    return n == grid;
}

void vis_ElemCellLocate2Df(int shape, int a, int b, const float rs[2], int* i, int* j,
                           int* orientation)
{
    if (shape == SYS_SHAPE_TRIANGLE)
    {
        vis_TriCellLocatef(a, rs, i, j, orientation);
        return;
    }
    vis_QuadCellLocatef(a, b, rs, i, j);
    *orientation = 0;
}

// type carries the sub-tetrahedron number, 0 to 5, for tetrahedra, the triangle orientation for
// pentahedra and 0 for hexahedra. Other shapes leave the outputs unwritten.
void vis_ElemCellLocate3Df(int shape, int a, int b, int c, const float rst[3], int* i, int* j,
                           int* k, int* type)
{
    if (shape == SYS_SHAPE_TETRAHEDRON)
        vis_TetCellLocatef(a, rst, i, j, k, type);
    else if (shape == SYS_SHAPE_PENTAHEDRON)
        vis_WedgeCellLocatef(a, c, rst, i, j, k, type);
    else if (shape == SYS_SHAPE_HEXAHEDRON)
    {
        vis_HexCellLocatef(a, b, c, rst, i, j, k);
        *type = 0;
    }
}

void vis_TriCellNodes(int n, int i, int j, int orientation, int* count, int nodes[3])
{
    // An upright triangle needs i + j <= n - 2, an inverted one a cell further in. A count of 0
    // lets callers pass the indices of a neighbour step that left the grid.
    if (i < 0 || j < 0 || i + j >= n - 1 || (orientation != 0 && i + j >= n - 2))
    {
        *count = 0;
        return;
    }
    int p = vis_subcell::sc_triPos(n, i, j);
    if (orientation == 0)
    {
        nodes[0] = p;
        nodes[1] = p + 1;
        nodes[2] = p + n - j;
    }
    else
    {
        // The inverted triangle is the upright one turned by half a turn, so both run the same way
        // round and edge e joins nodes e and e + 1. For n = 3, cell (0, 0) gives 0, 1, 3 and 4, 3,
        // 1.
        nodes[0] = p + n - j + 1;
        nodes[1] = p + n - j;
        nodes[2] = p + 1;
    }
    *count = 3;
}

void vis_QuadCellNodes(int a, int b, int i, int j, int* count, int nodes[4])
{
    if (i < 0 || i >= a - 1 || j < 0 || j >= b - 1)
    {
        *count = 0;
        return;
    }
    vis_QuadCellCorners(a, i, j, nodes);
    *count = 4;
}

void vis_TetCellNodes(int n, int i, int j, int k, int type, int* count, int nodes[4])
{
    int sum = i + j + k;
    // The type limits match those in sc_tetCell: type 1 needs a sum of at most n - 4, types 2 to 5
    // at most n - 3. They must hold before sc_tetCorners, which numbers corners without checking
    // them.
    if (i < 0 || j < 0 || k < 0 || sum >= n - 1 || type < 0 || type > 5 ||
        (type == 1 && sum == n - 3) || (type != 0 && sum == n - 2))
    {
        *count = 0;
        return;
    }
    // The base node is the sum of the layers below, then the full rows before j, then i. For n = 3
    // and cell (0, 0, 1) it is 6, and type 0 gives 6, 7, 8, 9.
    int p = 0;
    for (int m = 0; m < k; m++)
        p += (n - m) * (n - m + 1) / 2;
    p += j * (n - k) - j * (j - 1) / 2 + i;
    int c[8];
    vis_subcell::sc_tetCorners(n, j, k, p, c);
    for (int q = 0; q < 4; q++)
        nodes[q] = c[vis_subcell::sc_tetTypeCorners[type][q]];
    *count = 4;
}

void vis_WedgeCellNodes(int n, int m, int i, int j, int k, int orientation, int* count,
                        int nodes[6])
{
    int tc = 0;
    if (k < 0 || k >= m - 1)
    {
        *count = 0;
        return;
    }
    vis_TriCellNodes(n, i, j, orientation, &tc, nodes);
    if (tc == 0)
    {
        *count = 0;
        return;
    }
    int layer = n * (n + 1) / 2;
    for (int q = 0; q < 3; q++)
    {
        // The lower node has to be moved to layer k first, since the upper one is derived from it.
        // For n = 3 a layer has 6 nodes, so the upright cell (0, 0, 1) gives 6, 7, 9 and 12, 13,
        // 15.
        nodes[q] += k * layer;
        nodes[q + 3] = nodes[q] + layer;
    }
    *count = 6;
}

void vis_HexCellNodes(int a, int b, int c, int i, int j, int k, int* count, int nodes[8])
{
    if (i < 0 || i >= a - 1 || j < 0 || j >= b - 1 || k < 0 || k >= c - 1)
    {
        *count = 0;
        return;
    }
    vis_HexCellCorners(a, b, i, j, k, nodes);
    *count = 8;
}

void vis_ElemCellNodes2D(int shape, int a, int b, int i, int j, int orientation, int* count,
                         int nodes[])
{
    if (shape == SYS_SHAPE_TRIANGLE)
        vis_TriCellNodes(a, i, j, orientation, count, nodes);
    else
        vis_QuadCellNodes(a, b, i, j, count, nodes);
}

void vis_ElemCellNodes3D(int shape, int a, int b, int c, int i, int j, int k, int type,
                         int* count, int nodes[])
{
    if (shape == SYS_SHAPE_TETRAHEDRON)
        vis_TetCellNodes(a, i, j, k, type, count, nodes);
    else if (shape == SYS_SHAPE_PENTAHEDRON)
        vis_WedgeCellNodes(a, c, i, j, k, type, count, nodes);
    else if (shape == SYS_SHAPE_HEXAHEDRON)
        vis_HexCellNodes(a, b, c, i, j, k, count, nodes);
}

void vis_TriCellTriangles(int n, int i, int j, int* count, int nodes[6])
{
    // Unlike vis_TriCellNodes this doesn't check i and j, so the caller must pass a cell of the
    // grid. The second triangle starts at p + 1, while vis_TriCellSplit starts at the far corner
    // as vis_TriCellNodes does; the sense of rotation is the same.
    int p = vis_subcell::sc_triPos(n, i, j);
    nodes[0] = p;
    nodes[1] = p + 1;
    nodes[2] = p + n - j;
    *count = 1;
    if (i < n - j - 2)
    {
        nodes[3] = p + 1;
        nodes[4] = p + n - j + 1;
        nodes[5] = p + n - j;
        *count = 2;
    }
}

void vis_TriCellSplit(int n, int i, int j, int* count, int* per, int nodes[6])
{
    int p = vis_subcell::sc_triPos(n, i, j);
    *per = 3;
    nodes[0] = p;
    nodes[1] = p + 1;
    nodes[2] = p + n - j;
    *count = 1;
    if (i < n - j - 2)
    {
        nodes[3] = p + n - j + 1;
        nodes[4] = p + n - j;
        nodes[5] = p + 1;
        *count = 2;
    }
}

void vis_TriCellQuad(int n, int i, int j, int* count, int nodes[4])
{
    int p = vis_subcell::sc_triPos(n, i, j);
    // An inner cell is returned whole as a quadrilateral, a cell on the slanted side as its single
    // triangle, and one beyond it as a count of 0.
    if (i < n - j - 2)
    {
        nodes[0] = p;
        nodes[1] = p + 1;
        nodes[2] = p + n - j + 1;
        nodes[3] = p + n - j;
        *count = 4;
    }
    else if (i == n - j - 2)
    {
        nodes[0] = p;
        nodes[1] = p + 1;
        nodes[2] = p + n - j;
        *count = 3;
    }
    else
        *count = 0;
}

void vis_QuadCellCorners(int n, int i, int j, int nodes[4])
{
    int p = i + n * j;
    nodes[0] = p;
    nodes[1] = p + 1;
    nodes[2] = p + n + 1;
    nodes[3] = p + n;
}

void vis_HexCellCorners(int a, int b, int i, int j, int k, int nodes[8])
{
    nodes[0] = i + a * j + a * b * k;
    vis_HexCellFromBase(a, b, nodes);
}

void vis_HexCellFromBase(int a, int b, int nodes[8])
{
    // nodes[0] is input as well as output: it must hold the base node on entry. With a = b = 3 and
    // base 0 the result is 0, 1, 4, 3, 9, 10, 13, 12.
    int p = nodes[0];
    int ab = a * b;
    nodes[1] = p + 1;
    nodes[2] = p + a + 1;
    nodes[3] = p + a;
    nodes[4] = p + ab;
    nodes[5] = p + ab + 1;
    nodes[6] = p + ab + a + 1;
    nodes[7] = p + ab + a;
}

void vis_WedgeCellSplit(int n, int i, int j, int* count, int nodes[12])
{
    int L = n * (n + 1) / 2;
    // Only nodes[0] is read, and it already includes the layer, so no k is needed. nodes needs
    // room for 12 entries when the cell has an inverted half.
    int p = nodes[0];
    int up[3] = {p, p + 1, p + n - j};
    for (int q = 0; q < 3; q++)
    {
        nodes[q] = up[q];
        nodes[q + 3] = up[q] + L;
    }
    *count = 1;
    if (i < n - j - 2)
    {
        int dn[3] = {p + 1, p + n - j + 1, p + n - j};
        for (int q = 0; q < 3; q++)
        {
            nodes[6 + q] = dn[q];
            nodes[9 + q] = dn[q] + L;
        }
        *count = 2;
    }
}

void vis_PyrCellSplit(int n, int i, int j, int k, int* count, int per[4], int nodes[4][5])
{
    // Layer k is a square of q x q nodes, and the next one has q - 1 per side. A, the node above
    // the cell, is therefore p + q * q - j, the j making up for the shorter rows.
    int q = n - k;
    int p = nodes[0][0];
    int A = p + q * q - j;
    int base[5] = {p, p + 1, p + q + 1, p + q, A};
    for (int m = 0; m < 5; m++)
        nodes[0][m] = base[m];
    per[0] = 5;
    int c = 1;
    // The gaps between neighbouring upright pyramids are filled by one tetrahedron toward j, one
    // toward i and an inverted pyramid whose tip is p + q + 1. For n = 3 and base 0, A is 9 and
    // the pieces are 0 1 4 3 9, 3 4 11 9, 1 10 4 9 and 9 11 12 10 4. Slots are filled without
    // gaps, so per tells the kind of piece.
    if (j < q - 2)
    {
        int t[4] = {p + q, p + q + 1, A + q - 1, A};
        for (int m = 0; m < 4; m++)
            nodes[c][m] = t[m];
        per[c++] = 4;
    }
    if (i < q - 2)
    {
        int t[4] = {p + 1, A + 1, p + q + 1, A};
        for (int m = 0; m < 4; m++)
            nodes[c][m] = t[m];
        per[c++] = 4;
    }
    if (j < q - 2 && i < q - 2)
    {
        int t[5] = {A, A + q - 1, A + q, A + 1, p + q + 1};
        for (int m = 0; m < 5; m++)
            nodes[c][m] = t[m];
        per[c++] = 5;
    }
    *count = c;
}

void vis_TetCellSplit(int n, int i, int j, int k, int* count, int nodes[6][4])
{
    int c[8];
    vis_subcell::sc_tetCorners(n, j, k, nodes[0][0], c);
    /* corner index 4X + 2Y + Z */
    static const int cells[6][4] = {
        {0, 4, 2, 1}, {4, 1, 3, 2}, {3, 6, 4, 2}, {4, 6, 3, 5}, {3, 1, 4, 5}, {7, 6, 5, 3},
    };
    // The table is ordered so that the count alone cuts off absent pieces: the corner tetrahedron
    // is first, and the one using corner 7 last. Its rows are therefore not the type numbers of
    // vis_TetCellNodes. For n = 3 the cell (0, 0, 0) gives 5 and the three outer cells 1 each, 8
    // in all.
    int num = 1;
    if (i < n - j - k - 2)
        num = 5;
    if (i < n - j - k - 3)
        num = 6;
    for (int t = 0; t < num; t++)
        for (int q = 0; q < 4; q++)
            nodes[t][q] = c[cells[t][q]];
    *count = num;
}

void vis_TriCellNeighbor(int i, int j, int orientation, int e, int* ni, int* nj,
                         int* norientation)
{
    // Crossing any edge changes the orientation; the middle entry is the diagonal, which stays in
    // the same cell. The result isn't checked against the grid, so it may be -1 or past the
    // slanted side, where vis_TriCellNodes answers with a count of 0.
    static const int off[2][3][2] = {{{0, -1}, {0, 0}, {-1, 0}}, {{0, 1}, {0, 0}, {1, 0}}};
    int o = orientation != 0 ? 1 : 0;
    *ni = i + off[o][e][0];
    *nj = j + off[o][e][1];
    *norientation = 1 - o;
}

void vis_QuadCellNeighbor(int i, int j, int e, int* ni, int* nj)
{
    static const int off[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    *ni = i + off[e][0];
    *nj = j + off[e][1];
}

void vis_TetCellNeighbor(int i, int j, int k, int type, int e, int* ni, int* nj, int* nk,
                         int* ntype)
{
    // type must be 0 to 5 and e 0 to 3, as both index the table unchecked. From type 0 in cell (1,
    // 1, 1), e = 2 leads to type 4 in cell (0, 1, 1).
    const vis_subcell::sc_TetNeighbor& t = vis_subcell::sc_tetNeighbors[type][e];
    *ni = i + t.di;
    *nj = j + t.dj;
    *nk = k + t.dk;
    *ntype = t.type;
}

void vis_WedgeCellNeighbor(int i, int j, int k, int orientation, int e, int* ni, int* nj,
                           int* nk, int* norientation)
{
    // Faces 0 and 1 are the ends toward the lower and upper layer, 2 to 4 the sides. Only a side
    // step swaps the orientation, and only then is norientation written.
    static const int off[2][5][3] = {
        {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 0}},
        {{0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}},
    };
    int o = orientation != 0 ? 1 : 0;
    *ni = i + off[o][e][0];
    *nj = j + off[o][e][1];
    *nk = k + off[o][e][2];
    if (e >= 2)
        *norientation = 1 - o;
}

void vis_HexCellNeighbor(int i, int j, int k, int e, int* ni, int* nj, int* nk)
{
    static const int off[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0},
                                  {0, 1, 0},  {-1, 0, 0}, {1, 0, 0}};
    *ni = i + off[e][0];
    *nj = j + off[e][1];
    *nk = k + off[e][2];
}

void vis_ElemCellNeighbor2D(int shape, int i, int j, int orientation, int e, int* ni, int* nj,
                            int* norientation)
{
    if (shape == SYS_SHAPE_TRIANGLE)
        vis_TriCellNeighbor(i, j, orientation, e, ni, nj, norientation);
    else
        vis_QuadCellNeighbor(i, j, e, ni, nj);
}

void vis_ElemCellNeighbor3D(int shape, int i, int j, int k, int type, int e, int* ni, int* nj,
                            int* nk, int* ntype)
{
    if (shape == SYS_SHAPE_TETRAHEDRON)
        vis_TetCellNeighbor(i, j, k, type, e, ni, nj, nk, ntype);
    else if (shape == SYS_SHAPE_PENTAHEDRON)
        vis_WedgeCellNeighbor(i, j, k, type, e, ni, nj, nk, ntype);
    else if (shape == SYS_SHAPE_HEXAHEDRON)
        vis_HexCellNeighbor(i, j, k, e, ni, nj, nk);
}
