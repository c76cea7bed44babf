/*
 * Turns derivatives of shape functions along the natural directions into derivatives in space, and
 * finds Jacobian determinants at element nodes. The gradient functions share one path: count the
 * nodes, refuse more than the scratch arrays hold, evaluate natural derivatives, sum them with the
 * coordinates into a Jacobian, invert it and multiply back row by row. Solids and surfaces do this
 * in two templates serving float and double; the plane, line and gradient matrix versions repeat
 * it in place. The determinant check needs no inverse and takes a shortcut for 8-node hexahedra,
 * using corner tables kept per thread between calls.
 */
#include "vis_deriv.h"

#include "vis_jacinv.h"
#include "vis_jacobian.h"
#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vut_array.h"

#include <math.h>
#include <string.h>

namespace vis_deriv
{
/* The linear hexahedron's natural corners, its corner nodes and, for each
   corner, its neighbour along each natural direction, for one form. */
struct Trilinear
{
    // Counts of -1 match no real form, so the first lookup fills the tables.
    int maxi = -1, maxj = -1, maxk = -1;
    double nat[8][3];
    int corner[8];
    int along[8][3];
    void make(int mi, int mj, int mk)
    {
        maxi = mi;
        maxj = mj;
        maxk = mk;
        vis_ElemNatCoords(SYS_SHAPE_HEXAHEDRON, mi, mj, mk, nat);
        vis_ElemCornerNodes(SYS_SHAPE_HEXAHEDRON, mi, mj, mk, corner);
        usable = true;
        for (int a = 0; a < 8; a++)
            for (int d = 0; d < 3; d++)
            {
                // A corner starts as its own neighbour, so an entry still equal to a after the
                // search means none was found, and the form is not usable. For the corner (-1, -1,
                // -1) and d = 0 the match is (1, -1, -1).
                along[a][d] = a;
                for (int b = 0; b < 8; b++)
                    if (nat[b][d] == -nat[a][d] && nat[b][(d + 1) % 3] == nat[a][(d + 1) % 3] &&
                        nat[b][(d + 2) % 3] == nat[a][(d + 2) % 3])
                        along[a][d] = b;
                usable = usable && fabs(nat[a][d]) == 1.0 && along[a][d] != a;
            }
    }
    bool usable = false;
};

/* Jacobian determinants of a trilinear hexahedron at its corners. At a
   corner only the corner itself and its neighbour along each natural
   direction have a non-zero derivative, so each row of the Jacobian is
   half the edge to that neighbour: what the general sum over the eight
   nodes gives, without the zero terms. */
bool trilinearCornerDets(bool cornersOnly, int maxi, int maxj, int maxk, const double x[][3],
                         double det[], int* bad)
{
    /* kept for the form last asked: meshes come mostly in one form */
    static thread_local Trilinear t;
    // The tables depend on the three counts alone, not on x, so they stay valid until a count
    // changes.
    if (t.maxi != maxi || t.maxj != maxj || t.maxk != maxk)
        t.make(maxi, maxj, maxk);
    if (!t.usable)
        return false;
    for (int i = 0; i < 8; i++)
    {
        const int a = cornersOnly ? t.corner[i] : i;
        double J[3][3];
        for (int d = 0; d < 3; d++)
        {
            const int b = t.along[a][d];
            // Half the corner's sign is its own derivative, and the neighbour's is the opposite,
            // hence the difference below. A corner at -1 with x = 0 and its neighbour at +1 with x
            // = 4 give -0.5 * (0 - 4) = 2.
            const double h = 0.5 * t.nat[a][d];
            for (int k = 0; k < 3; k++)
                J[d][k] = h * (x[a][k] - x[b][k]);
        }
        // Expansion along the first column. An axis-aligned box with edges 2, 4 and 6 has 1, 2 and
        // 3 on the diagonal, so the determinant is 6, an eighth of the volume 48.
        det[i] = J[0][0] * (J[1][1] * J[2][2] - J[1][2] * J[2][1]) +
                 J[1][0] * (J[0][2] * J[2][1] - J[0][1] * J[2][2]) +
                 J[2][0] * (J[0][1] * J[1][2] - J[0][2] * J[1][1]);
        // The negated test also catches NaN, which det <= 0.0 would let through.
        if (!(det[i] > 0.0))
            *bad = 1;
    }
    return true;
}

// Sizes of the stack arrays below. A node count must be tested against them before any shape
// function writes its rows.
const int surfCap = 16, solidCap = 64;

// These overloads let the templates pick the float or double routine from the argument types. The
// null array stands where the shape function values would go, as only derivatives are needed.
inline void func3D(int shape, int maxi, int maxj, int maxk, const double* xi, double* d)
{
    vis_ElemShapeFunc3D(2, shape, maxi, maxj, maxk, xi, nullptr, d);
}
inline void func3D(int shape, int maxi, int maxj, int maxk, const float* xi, float* d)
{
    vis_ElemShapeFunc3Df(2, shape, maxi, maxj, maxk, xi, nullptr, d);
}
inline void func2D(int shape, int maxi, int maxj, const double* xi, double* d)
{
    vis_ElemShapeFunc2D(2, shape, maxi, maxj, xi, nullptr, d);
}
inline void func2D(int shape, int maxi, int maxj, const float* xi, float* d)
{
    vis_ElemShapeFunc2Df(2, shape, maxi, maxj, xi, nullptr, d);
}
inline void jac3(int n, const double (*d)[3], const double (*x)[3], double* J)
{
    vis_ElemJacobian(n, d, x, J);
}
inline void jac3(int n, const float (*d)[3], const float (*x)[3], float* J)
{
    vis_ElemJacobianf(n, d, x, J);
}
inline void jacSurf(int n, const double (*d)[2], const double (*x)[3], double* T)
{
    vis_ElemJacobianSurf(n, d, x, T);
}
inline void jacSurf(int n, const float (*d)[2], const float (*x)[3], float* T)
{
    vis_ElemJacobianSurff(n, d, x, T);
}
inline void inv3(const double* J, double* Ji, double* det)
{
    vut_invMat3d(0, J, Ji, det);
}
inline void inv3(const float* J, float* Ji, float* det)
{
    vut_invMat3f(0, J, Ji, det);
}
inline void inv23(const double* T, double* G, double* a)
{
    vut_invMat23d(0, T, G, a);
}
inline void inv23(const float* T, float* G, float* a)
{
    vut_invMat23f(0, T, G, a);
}

template <typename T, int W> void zeroRows(int n, T (*d)[W])
{
    for (int k = 0; k < n; k++)
        for (int c = 0; c < W; c++)
            d[k][c] = 0;
}

// The node count comes from the shape and its counts, not from the caller, so d must have room for
// that many rows even when the result is all zeros.
template <typename T>
void solid(int shape, int maxi, int maxj, int maxk, const T (*x)[3], const T* rst, T (*d)[3])
{
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &n);
    if (n > solidCap)
    {
        zeroRows(n, d);
        return;
    }
    T dn[solidCap][3] = {}, J[9], Ji[9], det;
    if (n > 0)
        func3D(shape, maxi, maxj, maxk, rst, &dn[0][0]);
    jac3(n, dn, x, J);
    inv3(J, Ji, &det);
    if (det == 0)
    {
        // No inverse was formed; zeros rather than whatever Ji held.
        zeroRows(n, d);
        return;
    }
    // The chain rule: row c of Ji holds the derivatives of the three natural coordinates along x,
    // y or z. An axis-aligned box 4 long in x has dx/dr = 2, so Ji[0] = 0.5 halves dN/dr.
    for (int k = 0; k < n; k++)
        for (int c = 0; c < 3; c++)
            d[k][c] = Ji[3 * c] * dn[k][0] + Ji[3 * c + 1] * dn[k][1] + Ji[3 * c + 2] * dn[k][2];
}

// A surface in space has a 2 x 3 Jacobian, which has no ordinary inverse. A 3 x 2 matrix G takes
// its place, and the area plays the part of the determinant in the test for a singular point.
template <typename T>
void surf(int shape, int maxi, int maxj, const T (*x)[3], const T* rs, T (*d)[3])
{
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, 0, &n);
    if (n > surfCap)
    {
        zeroRows(n, d);
        return;
    }
    T dn[surfCap][2] = {}, J[6], G[6], area;
    if (n > 0)
        func2D(shape, maxi, maxj, rs, &dn[0][0]);
    jacSurf(n, dn, x, J);
    inv23(J, G, &area);
    if (area == 0)
    {
        zeroRows(n, d);
        return;
    }
    for (int k = 0; k < n; k++)
        for (int c = 0; c < 3; c++)
            d[k][c] = G[2 * c] * dn[k][0] + G[2 * c + 1] * dn[k][1];
}
} // namespace vis_deriv

void vis_ElemGlobalDerivs3Df(int shape, int maxi, int maxj, int maxk, const float x[][3],
                             const float rst[3], float d[][3])
{
    vis_deriv::solid(shape, maxi, maxj, maxk, x, rst, d);
}

void vis_ElemGlobalDerivs3D(int shape, int maxi, int maxj, int maxk, const double x[][3],
                            const double rst[3], double d[][3])
{
    vis_deriv::solid(shape, maxi, maxj, maxk, x, rst, d);
}

void vis_ElemGlobalDerivsSurff(int shape, int maxi, int maxj, const float x[][3], const float rs[2],
                               float d[][3])
{
    vis_deriv::surf(shape, maxi, maxj, x, rs, d);
}

void vis_ElemGlobalDerivsSurf(int shape, int maxi, int maxj, const double x[][3],
                              const double rs[2], double d[][3])
{
    vis_deriv::surf(shape, maxi, maxj, x, rs, d);
}

void vis_ElemGlobalDerivs2Df(int shape, int maxi, int maxj, const float x[][2], const float rs[2],
                             float d[][2])
{
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, 0, &n);
    if (n > vis_deriv::surfCap)
    {
        vis_deriv::zeroRows(n, d);
        return;
    }
    float dn[vis_deriv::surfCap][2] = {}, J[4], Ji[4], det;
    if (n > 0)
        vis_ElemShapeFunc2Df(2, shape, maxi, maxj, rs, nullptr, &dn[0][0]);
    vis_ElemJacobian2Df(n, dn, x, J);
    vut_invMat2f(0, J, Ji, &det);
    if (det == 0.0f)
    {
        vis_deriv::zeroRows(n, d);
        return;
    }
    for (int k = 0; k < n; k++)
        for (int c = 0; c < 2; c++)
            d[k][c] = Ji[2 * c] * dn[k][0] + Ji[2 * c + 1] * dn[k][1];
}

void vis_LineGlobalDerivsf(int n, const float x[][3], float d[][3], float r)
{
    // From here on m is the count, so n of 0 needs two rows in d. A negative n returns with d
    // untouched.
    const int m = n == 0 ? 2 : n;
    if (m < 0)
        return;
    if (m > 4)
    {
        vis_deriv::zeroRows(m, d);
        return;
    }
    float dn[4] = {}, t[3], tinv[3], len;
    vis_LineShapeFuncOrderf(2, m, nullptr, dn, r);
    vut_sumPointsf(m, dn, x, t);
    // The tangent t is dx/dr, a 1 x 3 Jacobian. For a 2-node line of length 4 along x it is (2, 0,
    // 0) with inverse (0.5, 0, 0), so dN/dr of -0.5 and 0.5 become -0.25 and 0.25.
    vut_invMat13f(0, t, tinv, &len);
    if (len == 0.0f)
    {
        vis_deriv::zeroRows(m, d);
        return;
    }
    for (int k = 0; k < m; k++)
        for (int c = 0; c < 3; c++)
            d[k][c] = dn[k] * tinv[c];
}

void vis_ElemGradMatrixf(int shape, int maxi, int maxj, int maxk, int n, const float x[][3],
                         const float rst[3], float b[][27])
{
    // Cleared before any return, so an oversized or singular element leaves n blocks of zeros, and
    // the loop below writes only the entries that carry a derivative.
    vut_zeroFloat(b, n * 27);
    int nodes = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &nodes);
    // Both counts matter: the shape functions fill rows for the element's own nodes, while the
    // Jacobian and the loop read the caller's n.
    if (n > vis_deriv::solidCap || nodes > vis_deriv::solidCap)
        return;
    float dn[vis_deriv::solidCap][3] = {}, J[9], Ji[9], det;
    if (nodes > 0)
        vis_ElemShapeFunc3Df(2, shape, maxi, maxj, maxk, rst, nullptr, &dn[0][0]);
    vis_ElemJacobianf(n, dn, x, J);
    vut_invMat3f(0, J, Ji, &det);
    if (det == 0.0f)
        return;
    for (int k = 0; k < n; k++)
        for (int c = 0; c < 3; c++)
        {
            const float g =
                Ji[3 * c] * dn[k][0] + Ji[3 * c + 1] * dn[k][1] + Ji[3 * c + 2] * dn[k][2];
            // Each derivative is stored three times, once per vector component r. For c = 1 and r
            // = 2 the index is 18 + 3 + 2 = 23, which is row 2, column 5, the place of du_z/dy.
            for (int r = 0; r < 3; r++)
                b[k][9 * r + 3 * c + r] = g;
        }
}

void vis_ElemNodeJacobianDets(int cornersOnly, int shape, int maxi, int maxj, int maxk,
                              const double x[][3], double det[], int* bad)
{
    *bad = 0;
    int n = 0, nc = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &n);
    // When the shortcut returns false it has written nothing to det or bad, so the general loop
    // can take over from a clean start.
    if (shape == SYS_SHAPE_HEXAHEDRON && n == 8 &&
        vis_deriv::trilinearCornerDets(cornersOnly != 0, maxi, maxj, maxk, x, det, bad))
        return;
    vis_ShapeCornerNum(shape, maxi, &nc);
    const int count = cornersOnly ? nc : n;
    if (n > vis_deriv::solidCap || count > vis_deriv::solidCap)
    {
        // An element too large to evaluate is reported as bad with zero determinants, so it cannot
        // pass as good. With nothing to evaluate, bad stays 0.
        for (int i = 0; i < count; i++)
            det[i] = 0.0;
        *bad = count > 0;
        return;
    }
    /* only the rows of this element are cleared: the tables are sized
       for the largest element and this runs for every element checked */
    double nat[vis_deriv::solidCap][3];
    int corner[vis_deriv::solidCap];
    memset(nat, 0, sizeof(double) * 3 * (size_t)n);
    memset(corner, 0, sizeof(int) * (size_t)(nc > 0 ? nc : 0));
    vis_ElemNatCoords(shape, maxi, maxj, maxk, nat);
    // The element's own maxk: full-grid and layered solids place their top
    // corners by it.
    if (cornersOnly && nc <= vis_deriv::solidCap)
        vis_ElemCornerNodes(shape, maxi, maxj, maxk, corner);
    for (int i = 0; i < count; i++)
    {
        // The natural coordinates are indexed by node, so a corner's place in the list is first
        // turned into its node number, while det keeps the list order.
        const int node = cornersOnly ? corner[i] : i;
        double dn[vis_deriv::solidCap][3], J[9], Ji[9];
        // The array is new in each pass and undefined until cleared. Clearing n rows is enough,
        // because the Jacobian sums just those.
        memset(dn, 0, sizeof(double) * 3 * (size_t)n);
        vis_ElemShapeFunc3D(2, shape, maxi, maxj, maxk, nat[node], nullptr, &dn[0][0]);
        vis_ElemJacobian(n, dn, x, J);
        vut_invMat3d(1, J, Ji, &det[i]);
        if (!(det[i] > 0.0))
            *bad = 1;
    }
}
