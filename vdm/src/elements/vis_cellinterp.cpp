/* vis_cellinterp.cpp - sub-cell coordinate maps and cell interpolation. */
#include "vis_cellinterp.h"

#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vis_subcell.h"
#include "vut_matrix.h"

namespace vis_cellinterp
{
/* All maps work in double; the float routines round once at the end. */
void ci_lineNat(int flag, int n, int cell, double* local, double* natural)
{
    // Each cell covers 2/(n-1) of the natural range -1 to 1 and has its own local range -1 to 1,
    // so the two branches are inverses. With n = 3, cell 1 and natural 0.5, local is 1.5 * 2 - 2 -
    // 1 = 0, the middle of the cell. The way back divides by n - 1, so n must be at least 2.
    if (flag == 1)
        *local = (*natural + 1.0) * (double)(n - 1) - 2.0 * cell - 1.0;
    else
        *natural = (2.0 * cell + *local + 1.0) / (double)(n - 1) - 1.0;
}

void ci_triNat(int flag, int n, int i, int j, int orientation, double local[2], double natural[2])
{
    // Scaling by h gives the cells unit legs. Subtracting i and j then leaves the offsets within a
    // unit square, which an upright and an inverted triangle share along its diagonal.
    double h = (double)(n - 1);
    if (flag == 1)
    {
        double x = natural[0] * h - i;
        double y = natural[1] * h - j;
        if (orientation == 0)
        {
            local[0] = x;
            local[1] = y;
        }
        else
        {
            // An inverted cell has its local origin at lattice corner (i+1, j+1) with both axes
            // running backwards. For n = 3, i = j = 0 and natural (0.4, 0.3), the offsets are
            // (0.8, 0.6) and local becomes (0.2, 0.4).
            local[0] = 1.0 - x;
            local[1] = 1.0 - y;
        }
    }
    else if (orientation == 0)
    {
        natural[0] = (i + local[0]) / h;
        natural[1] = (j + local[1]) / h;
    }
    else
    {
        // Solves local = 1 - offset for the offset. It has to mirror the flag 1 branch, or a point
        // mapped there and back would move.
        natural[0] = (i + 1.0 - local[0]) / h;
        natural[1] = (j + 1.0 - local[1]) / h;
    }
}

void ci_tetNat(int flag, int n, int i, int j, int k, int type, double local[3], double natural[3])
{
    double h = (double)(n - 1);
    if (flag == 1)
    {
        double x = natural[0] * h - i, y = natural[1] * h - j, z = natural[2] * h - k;
        double* l = local;
        // The unit cube at (i, j, k) splits into six tetrahedra: type 0 where x+y+z <= 1, type 1
        // where x+y+z >= 2, and four filling the octahedron between them, all sharing the diagonal
        // from (1,0,0) to (0,1,1). Each row is the affine map that takes one cell's corners to the
        // local origin and the three unit points.
        switch (type)
        {
        case 0: l[0] = x; l[1] = y; l[2] = z; break;
        case 1: l[0] = 1 - y; l[1] = 1 - x; l[2] = 1 - z; break;
        // Offsets (0.5, 0.7, 0.2) give local (0.3, 0.3, 0.2). The origin corner keeps the
        // remaining weight, x + y - 1 = 0.2.
        case 2: l[0] = 1 - x - z; l[1] = 1 - y; l[2] = z; break;
        case 3: l[0] = 1 - x - y; l[1] = 1 - x - z; l[2] = x; break;
        case 4: l[0] = x + z - 1; l[1] = x + y - 1; l[2] = 1 - x; break;
        // The last type shares the default label, so a value outside 0 to 4 is read as this cell
        // and not reported.
        default: l[0] = x + z - 1; l[1] = 1 - z; l[2] = y; break;
        }
        return;
    }
    const double* L = local;
    double x, y, z;
    // Row by row the inverse of the table above, so a change to one needs the matching change in
    // the other. Type 4 takes offsets (0.8, 0.4, 0.5) to local (0.3, 0.2, 0.2), and this row
    // returns 1 - 0.2, 0.2 + 0.2 and 0.3 + 0.2.
    switch (type)
    {
    case 0: x = L[0]; y = L[1]; z = L[2]; break;
    case 1: x = 1 - L[1]; y = 1 - L[0]; z = 1 - L[2]; break;
    case 2: x = 1 - L[0] - L[2]; y = 1 - L[1]; z = L[2]; break;
    case 3: x = L[2]; y = 1 - L[0] - L[2]; z = 1 - L[1] - L[2]; break;
    case 4: x = 1 - L[2]; y = L[1] + L[2]; z = L[0] + L[2]; break;
    default: x = L[0] + L[1]; y = L[2]; z = 1 - L[1]; break;
    }
    natural[0] = (i + x) / h;
    natural[1] = (j + y) / h;
    natural[2] = (k + z) / h;
}

void ci_wedgeNat(int flag, int n, int m, int i, int j, int k, int orientation, double local[3],
              double natural[3])
{
    // A wedge cell is a triangle cell times a line cell. The first map touches entries 0 and 1,
    // the second entry 2, so local runs 0 to 1 in the triangle but -1 to 1 through the thickness.
    ci_triNat(flag, n, i, j, orientation, local, natural);
    ci_lineNat(flag, m, k, &local[2], &natural[2]);
}

void ci_hexNat(int flag, int a, int b, int c, int i, int j, int k, double local[3],
            double natural[3])
{
    ci_lineNat(flag, a, i, &local[0], &natural[0]);
    ci_lineNat(flag, b, j, &local[1], &natural[1]);
    ci_lineNat(flag, c, k, &local[2], &natural[2]);
}

/* Runs a double map on float arrays: widen both, map, narrow the output. */
template <class F> void ci_viaDouble(int flag, int dim, float* local, float* natural, F map)
{
    // The buffers hold three entries, so dim may be 1 to 3; entries beyond dim stay zero.
    double l[3] = {0, 0, 0}, x[3] = {0, 0, 0};
    for (int d = 0; d < dim; d++)
    {
        l[d] = local[d];
        x[d] = natural[d];
    }
    map(l, x);
    for (int d = 0; d < dim; d++)
    {
        // The side that flag names as output is the one written back. The input array keeps its
        // exact float values, which lets callers go on using the same natural point.
        if (flag == 1)
            local[d] = (float)l[d];
        else
            natural[d] = (float)x[d];
    }
}
} // namespace vis_cellinterp

void vis_LineCellNatf(int flag, int n, int cell, float* local, float* natural)
{
    using namespace vis_cellinterp;
    ci_viaDouble(flag, 1, local, natural,
              [&](double* l, double* x) { ci_lineNat(flag, n, cell, l, x); });
}

void vis_TriCellNatf(int flag, int n, int i, int j, int orientation, float local[2],
                     float natural[2])
{
    using namespace vis_cellinterp;
    ci_viaDouble(flag, 2, local, natural,
              [&](double* l, double* x) { ci_triNat(flag, n, i, j, orientation, l, x); });
}

void vis_QuadCellNatf(int flag, int a, int b, int i, int j, float local[2], float natural[2])
{
    using namespace vis_cellinterp;
    ci_viaDouble(flag, 2, local, natural, [&](double* l, double* x) {
        // Two line maps make the quadrilateral map. Running both inside one lambda keeps them
        // under the same widening and the same final rounding.
        ci_lineNat(flag, a, i, &l[0], &x[0]);
        ci_lineNat(flag, b, j, &l[1], &x[1]);
    });
}

void vis_TetCellNatf(int flag, int n, int i, int j, int k, int type, float local[3],
                     float natural[3])
{
    using namespace vis_cellinterp;
    ci_viaDouble(flag, 3, local, natural,
              [&](double* l, double* x) { ci_tetNat(flag, n, i, j, k, type, l, x); });
}

void vis_TetCellNat(int flag, int n, int i, int j, int k, int type, double local[3],
                    double natural[3])
{
    using namespace vis_cellinterp;
    ci_tetNat(flag, n, i, j, k, type, local, natural);
}

void vis_WedgeCellNatf(int flag, int n, int m, int i, int j, int k, int orientation,
                       float local[3], float natural[3])
{
    using namespace vis_cellinterp;
    ci_viaDouble(flag, 3, local, natural,
              [&](double* l, double* x) { ci_wedgeNat(flag, n, m, i, j, k, orientation, l, x); });
}

void vis_WedgeCellNat(int flag, int n, int m, int i, int j, int k, int orientation,
                      double local[3], double natural[3])
{
    using namespace vis_cellinterp;
    ci_wedgeNat(flag, n, m, i, j, k, orientation, local, natural);
}

void vis_HexCellNatf(int flag, int a, int b, int c, int i, int j, int k, float local[3],
                     float natural[3])
{
    using namespace vis_cellinterp;
    ci_viaDouble(flag, 3, local, natural,
              [&](double* l, double* x) { ci_hexNat(flag, a, b, c, i, j, k, l, x); });
}

void vis_HexCellNat(int flag, int a, int b, int c, int i, int j, int k, double local[3],
                    double natural[3])
{
    using namespace vis_cellinterp;
    ci_hexNat(flag, a, b, c, i, j, k, local, natural);
}

void vis_ElemCellNat2Df(int flag, int shape, int a, int b, int i, int j, int orientation,
                        float local[2], float natural[2])
{
    // Every shape but the triangle is handled as a quadrilateral. The triangle ignores b, and the
    // quadrilateral ignores orientation.
    if (shape == SYS_SHAPE_TRIANGLE)
        vis_TriCellNatf(flag, a, i, j, orientation, local, natural);
    else
        vis_QuadCellNatf(flag, a, b, i, j, local, natural);
}

void vis_ElemCellNat3Df(int flag, int shape, int a, int b, int c, int i, int j, int k, int type,
                        float local[3], float natural[3])
{
    // For the wedge, a counts nodes along the triangle edge and c through the thickness, b is
    // unused, and type carries the triangle orientation. An unknown shape leaves both arrays as
    // they were.
    if (shape == SYS_SHAPE_TETRAHEDRON)
        vis_TetCellNatf(flag, a, i, j, k, type, local, natural);
    else if (shape == SYS_SHAPE_PENTAHEDRON)
        vis_WedgeCellNatf(flag, a, c, i, j, k, type, local, natural);
    else if (shape == SYS_SHAPE_HEXAHEDRON)
        vis_HexCellNatf(flag, a, b, c, i, j, k, local, natural);
}

void vis_LineCellFuncf(int mode, int n, float* N, float* dN, int* count, int nodes[2], float r)
{
    int cell;
    float local;
    // The locator fills count and nodes as well as the cell, so it must run first: the map below
    // needs the cell index.
    vis_LineCellLocatef(n, &cell, &local, count, nodes, r);
    float nat = r;
    vis_LineCellNatf(1, n, cell, &local, &nat);
    // The slopes are per unit of local. A step in r is n - 1 times as large in local, so a caller
    // wanting derivatives in r multiplies dN by n - 1.
    vis_LineLinearShapeFuncf(mode, N, dN, local);
}

void vis_ElemCellFunc2Df(int mode, int shape, int a, int b, const float rs[2], float* N,
                         float* dN, int* count, int nodes[4])
{
    int i, j, o;
    vis_ElemCellLocate2Df(shape, a, b, rs, &i, &j, &o);
    // The map takes both arrays as writable, so the const input point is copied first.
    float local[2], nat[2] = {rs[0], rs[1]};
    vis_ElemCellNat2Df(1, shape, a, b, i, j, o, local, nat);
    if (shape == SYS_SHAPE_TRIANGLE)
        vis_TriLinearShapeFuncf(mode, local, N, dN);
    else
        vis_QuadLinearShapeFuncf(mode, local, N, dN);
    // Uses the same i, j and o as the map above; the weight N[p] belongs to nodes[p] only while
    // both describe one cell.
    vis_ElemCellNodes2D(shape, a, b, i, j, o, count, nodes);
}

void vis_ElemCellFunc3Df(int mode, int shape, int a, int b, int c, const float rst[3], float* N,
                         float* dN, int* count, int nodes[8])
{
    // Checked up front because the coordinate map writes nothing for other shapes, which would
    // leave local unset for the shape functions. N, dN, count and nodes stay untouched on this
    // return.
    if (shape != SYS_SHAPE_TETRAHEDRON && shape != SYS_SHAPE_PENTAHEDRON &&
        shape != SYS_SHAPE_HEXAHEDRON)
        return;
    int i, j, k, t;
    vis_ElemCellLocate3Df(shape, a, b, c, rst, &i, &j, &k, &t);
    float local[3], nat[3] = {rst[0], rst[1], rst[2]};
    vis_ElemCellNat3Df(1, shape, a, b, c, i, j, k, t, local, nat);
    if (shape == SYS_SHAPE_TETRAHEDRON)
        vis_TetLinearShapeFuncf(mode, local, N, dN);
    else if (shape == SYS_SHAPE_PENTAHEDRON)
        vis_WedgeLinearShapeFuncf(mode, local, N, dN);
    else
        vis_HexLinearShapeFuncf(mode, local, N, dN);
    vis_ElemCellNodes3D(shape, a, b, c, i, j, k, t, count, nodes);
}

void vis_ElemCellFunc3D(int mode, int shape, int a, int b, int c, const double rst[3],
                        double* N, double* dN, int* count, int nodes[8])
{
    int i, j, k, t;
    double local[3], nat[3] = {rst[0], rst[1], rst[2]};
    // Works in double throughout by calling the per-shape locators directly, so a point close to a
    // cell face is not first rounded to float.
    if (shape == SYS_SHAPE_TETRAHEDRON)
    {
        vis_TetCellLocate(a, rst, &i, &j, &k, &t);
        vis_TetCellNat(1, a, i, j, k, t, local, nat);
        vis_TetLinearShapeFunc(mode, local, N, dN);
    }
    else if (shape == SYS_SHAPE_PENTAHEDRON)
    {
        vis_WedgeCellLocate(a, c, rst, &i, &j, &k, &t);
        vis_WedgeCellNat(1, a, c, i, j, k, t, local, nat);
        vis_WedgeLinearShapeFunc(mode, local, N, dN);
    }
    else if (shape == SYS_SHAPE_HEXAHEDRON)
    {
        vis_HexCellLocate(a, b, c, rst, &i, &j, &k);
        // Hexahedron cells come in one kind and their locator returns no type, but the shared node
        // lookup below still takes one.
        t = 0;
        vis_HexCellNat(1, a, b, c, i, j, k, local, nat);
        vis_HexLinearShapeFunc(mode, local, N, dN);
    }
    else
        return;
    vis_ElemCellNodes3D(shape, a, b, c, i, j, k, t, count, nodes);
}

void vis_ElemCubicNodesf(int shape, int a, int b, int c, const float coords[][3],
                         float positions[][3])
{
    int dim;
    if (shape == SYS_SHAPE_LINE)
        dim = 1;
    else if (shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_QUADRILATERAL)
        dim = 2;
    else if (shape == SYS_SHAPE_TETRAHEDRON || shape == SYS_SHAPE_PENTAHEDRON ||
             shape == SYS_SHAPE_HEXAHEDRON)
        dim = 3;
    else
        return; /* no cells to interpolate on */
    int num = 0;
    vis_ElemNodeNum(shape, 4, 4, 4, &num);
    // Sized for the largest case, a hexahedron with 4 * 4 * 4 = 64 nodes; likewise N, xs and nodes
    // below hold the eight corners of a hexahedron cell.
    float nat[64][3];
    vis_ElemNatCoordsf(shape, 4, 4, 4, nat);
    for (int q = 0; q < num; q++)
    {
        float N[8], xs[8 * 3];
        int count = 0, nodes[8];
        if (dim == 1)
        {
            int cell;
            float local;
            vis_LineCellLocatef(a, &cell, &local, &count, nodes, nat[q][0]);
            // Mode 1 asks for values alone, so null can stand in for the derivative array.
            vis_LineLinearShapeFuncf(1, N, nullptr, local);
        }
        else if (dim == 2)
        {
            int i, j, o;
            float local[2];
            vis_ElemCellLocate2Df(shape, a, b, nat[q], &i, &j, &o);
            // The node list comes before the shape functions here because count is an argument to
            // them. The same order holds in the 3D branch.
            vis_ElemCellNodes2D(shape, a, b, i, j, o, &count, nodes);
            vis_ElemCellNat2Df(1, shape, a, b, i, j, o, local, nat[q]);
            vis_ElemShapeFuncLinear2Df(1, count, local, N, nullptr);
        }
        else
        {
            int i, j, k, t;
            float local[3];
            vis_ElemCellLocate3Df(shape, a, b, c, nat[q], &i, &j, &k, &t);
            vis_ElemCellNodes3D(shape, a, b, c, i, j, k, t, &count, nodes);
            vis_ElemCellNat3Df(1, shape, a, b, c, i, j, k, t, local, nat[q]);
            vis_ElemShapeFuncLinear3Df(1, count, local, N, nullptr);
        }
        // With no cell nodes there is nothing to weight, and positions[q] keeps whatever the
        // caller had in it.
        if (count == 0)
            continue;
        // Packs the cell's corners in list order, so that xs entry p lines up with weight N[p].
        vut_gatherPointsf(&coords[0][0], count, nodes, xs);
        vut_centroidWeightedf(count, xs, N, positions[q]);
    }
}
