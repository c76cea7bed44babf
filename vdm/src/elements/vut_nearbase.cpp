/* vut_nearbase.cpp - names of the closest-point family's building blocks. */
#include "vut_nearbase.h"

#include "vis_cellinterp.h"
#include "vis_facegeom.h"
#include "vis_invmap.h"
#include "vis_jacobian.h"
#include "vis_pointinv.h"
#include "vis_shape.h"
#include "vis_subcell.h"

void vut_projectLineNat(const double x[6], const double p[3], double* r, double foot[3], int* flag)
{
    // The flat array is viewed as rows of three, node after node. The result r may lie beyond the
    // ends, so callers compare it with -1 and 1 themselves.
    vis_LineLinearProject(reinterpret_cast<const double(*)[3]>(x), p, r, foot, flag);
}

void vut_projectCurveNat(const double x[9], const double p[3], double* r, double foot[3], int* flag)
{
    // vut_pointCurveDistd relies on r going past -1 or 1 to tell which end of the curve to take.
    vis_LineQuadProject(reinterpret_cast<const double(*)[3]>(x), p, r, foot, flag);
}

void vut_triNatCoordsd(const double v[9], const double p[3], double rs[2], double foot[3], int* flag)
{
    vis_TriLinearProject(reinterpret_cast<const double(*)[3]>(v), p, rs, foot, flag);
}

void vut_tri6NatCoordsd(const double x[18], const double p[3], double rs[2], double foot[3], int* flag)
{
    vis_TriQuadProject(reinterpret_cast<const double(*)[3]>(x), p, rs, foot, flag);
}

void vut_pointInFacef(int n, const float p[], const float normal[3], const float q[3], int* inside)
{
    vis_FaceContainsPointf(n, p, normal, q, inside);
}

void vut_polylineNatCoord(int flag, int n, int i, float* r, float* c)
{
    // Neither r nor c is const because flag decides which of them is read and which is written.
    vis_LineCellNatf(flag, n, i, r, c);
}

void vis_ElemFaceNatCoordsf(int shape, int maxi, int maxj, int n, const float x[], const float p[3],
                            float* work, float nat[2], float pos[3], int* flag)
{
    (void)work;
    float rs[2];
    // The preset 1 makes the call count as failed unless the inversion sets the status to 0; other
    // nonzero codes are folded into flag 1. The second coordinate set rs is dropped.
    int status = 1;
    vis_ElemInvMap2Df(shape, maxi, maxj, n, x, p, rs, nat, pos, &status);
    *flag = status != 0;
}

void vis_ElemSolidNatCoords(int shape, int maxi, int maxj, int maxk, int n, const double x[],
                            const double p[3], double nat[3], double pos[3], int* flag)
{
    double rst[3];
    int status = 1;
    vis_ElemInvMap3D(shape, maxi, maxj, maxk, n, x, p, rst, nat, &status);
    *flag = status != 0;
    // This inversion returns no position, so the point is evaluated from nat afterwards, also when
    // flag is 1.
    vis_ElemPoint3D(shape, maxi, maxj, maxk, reinterpret_cast<const double(*)[3]>(x), nat, pos);
}

void vut_triGridFacet(int m, int j, int i, int k, int* num, int ix[3])
{
    vis_TriCellNodes(m, j, i, k, num, ix);
}

void vut_quadGridFacet(int numi, int numj, int i, int j, int* num, int ix[4])
{
    // Here i is the column and j the row, while vut_quadGridNat calls them j and i. Match the
    // arguments by position, not by name.
    vis_QuadCellNodes(numi, numj, i, j, num, ix);
}

void vut_tetGridCell(int m, int j, int i, int l, int k, int* num, int ix[4])
{
    vis_TetCellNodes(m, j, i, l, k, num, ix);
}

void vut_wedGridCell(int mi, int mk, int j, int i, int l, int k, int* num, int ix[6])
{
    vis_WedgeCellNodes(mi, mk, j, i, l, k, num, ix);
}

void vut_hexGridCell(int numi, int numj, int numk, int i, int j, int k, int* num, int ix[8])
{
    // Here k is the layer; in the tetrahedral and wedge walkers l is the layer and k picks the
    // sub-cell.
    vis_HexCellNodes(numi, numj, numk, i, j, k, num, ix);
}

/* The cell maps take flag 1 as element to cell, as the converters do. */
void vut_triGridNat(int flag, int m, int j, int i, int k, float sub[2], float nat[2])
{
    // sub and nat swap roles with flag, so the caller's input array must be writable too.
    vis_TriCellNatf(flag, m, j, i, k, sub, nat);
}

void vut_quadGridNat(int flag, int mi, int mj, int j, int i, float sub[2], float nat[2])
{
    vis_QuadCellNatf(flag, mi, mj, j, i, sub, nat);
}

void vut_tetGridNat(int flag, int m, int j, int i, int l, int k, float sub[3], float nat[3])
{
    vis_TetCellNatf(flag, m, j, i, l, k, sub, nat);
}

void vut_wedGridNat(int flag, int mi, int mk, int j, int i, int l, int k, float sub[3], float nat[3])
{
    vis_WedgeCellNatf(flag, mi, mk, j, i, l, k, sub, nat);
}

void vut_hexGridNat(int flag, int mi, int mj, int mk, int j, int i, int l, float sub[3], float nat[3])
{
    vis_HexCellNatf(flag, mi, mj, mk, j, i, l, sub, nat);
}
