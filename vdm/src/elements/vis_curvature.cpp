/*
 * Computes curvature of line and surface elements from nodal positions together with nodal
 * direction or normal vectors, and radius and binormal of a curve from its derivatives. Surface
 * curvature is found in two ways: from the two fundamental forms of a triangle, or by
 * differentiating the interpolated normal in space and solving a 2x2 eigenproblem in the tangent
 * plane. The second way depends on its order: shape functions, Jacobian, pseudo-inverse, normal
 * gradient, tangent frame, eigenvectors. The routines share no state, and degenerate geometry
 * gives zero curvature.
 */
#include "vis_curvature.h"

#include "vis_jacinv.h"
#include "vis_jacobian.h"
#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vut_eigen.h"
#include "vut_matrix.h"
#include "vut_rotate.h"

#include <cmath>

namespace vis_curvature
{
// Bounds of the stack arrays for shape functions; larger elements are turned away by the callers'
// range tests.
const int kMaxLineNodes = 4;
const int kMaxSurfNodes = 16;

double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

template <class T>
double len3(const T a[3])
{
    return std::sqrt((double)a[0] * a[0] + (double)a[1] * a[1] + (double)a[2] * a[2]);
}

void cross3(const double a[3], const double b[3], double c[3])
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

template <class T>
void zero3(T v[3])
{
    v[0] = v[1] = v[2] = T(0);
}
} // namespace vis_curvature

void vis_LineCurvature(int n, const double xyz[][3], const double dirs[][3], double dir[3],
                       double* rate, double ddir[3], double x)
{
    using namespace vis_curvature;
    // Cleared before the range test, so an unsupported n returns zeros; the loops below also add
    // into these arrays.
    zero3(dir);
    zero3(ddir);
    *rate = 0.0;
    int nn = n == 0 ? 2 : n;
    if (n < 0 || nn > kMaxLineNodes)
        return;
    double N[kMaxLineNodes], dN[kMaxLineNodes];
    // Receives the original n, where 0 means two nodes, while the loops run over nn.
    vis_LineShapeFunc(0, n, N, dN, x);
    double g[3] = {0.0, 0.0, 0.0};
    for (int j = 0; j < nn; j++)
        for (int k = 0; k < 3; k++) {
            dir[k] += N[j] * dirs[j][k];
            ddir[k] += dN[j] * dirs[j][k];
            g[k] += dN[j] * xyz[j][k];
        }
    double l = len3(dir);
    if (l != 0.0)
        for (int k = 0; k < 3; k++)
            dir[k] /= l;
    double lg = len3(g);
    // Change of the interpolated direction per unit of length rather than per unit of x. ddir is
    // taken before dir is scaled to unit length. Nodes at (0,0,0) and (2,0,0) with directions
    // (0,1,0) and (1,0,0) give ddir = (0.5, -0.5, 0), g = (1, 0, 0) and a rate of about 0.707.
    if (lg != 0.0)
        *rate = len3(ddir) / lg;
}

void vis_LineCurvaturef(int n, const float xyz[][3], const float dirs[][3], float dir[3],
                        float* rate, float ddir[3], float x)
{
    using namespace vis_curvature;
    zero3(dir);
    zero3(ddir);
    *rate = 0.0f;
    int nn = n == 0 ? 2 : n;
    if (n < 0 || nn > kMaxLineNodes)
        return;
    float N[kMaxLineNodes], dN[kMaxLineNodes];
    vis_LineShapeFuncf(0, n, N, dN, x);
    float g[3] = {0.0f, 0.0f, 0.0f};
    for (int j = 0; j < nn; j++)
        for (int k = 0; k < 3; k++) {
            dir[k] += N[j] * dirs[j][k];
            ddir[k] += dN[j] * dirs[j][k];
            g[k] += dN[j] * xyz[j][k];
        }
    // The sums are kept in float, but lengths are taken in double, so squaring small or large
    // components does not underflow or overflow.
    double l = len3(dir);
    if (l != 0.0)
        for (int k = 0; k < 3; k++)
            dir[k] = (float)(dir[k] / l);
    double lg = len3(g);
    if (lg != 0.0)
        *rate = (float)(len3(ddir) / lg);
}

void vis_LineNodeNormalsf(int n, const float xyz[][3], float nrm[][3])
{
    using namespace vis_curvature;
    if (n <= 0 || n > kMaxLineNodes)
        return;
    float nat[kMaxLineNodes][3];
    vis_ElemNatCoordsf(1, n, 0, 0, nat);
    for (int i = 0; i < n; i++) {
        float t0[3], t1[3], d[3];
        // The normal comes from a forward difference of tangents over this small step. At the last
        // node the second sample therefore lies slightly past the end of the element.
        float x1 = nat[i][0] + 1e-4f;
        vis_LineTangentf(n, xyz, t0, nat[i][0]);
        vis_LineTangentf(n, xyz, t1, x1);
        for (int k = 0; k < 3; k++)
            d[k] = t1[k] - t0[k];
        double l = len3(d);
        // On a straight stretch the tangents agree and the node's normal stays zero.
        if (l != 0.0) {
            double sc = 1.0 / l;
            for (int k = 0; k < 3; k++)
                d[k] = (float)(d[k] * sc);
        }
        // The difference changes side where the curve bends the other way, so it is flipped to
        // agree with the previous node. After a zero normal the product is 0 and nothing is
        // flipped, so the sign starts afresh there.
        if (i > 0) {
            double p = (double)d[0] * nrm[i - 1][0] + (double)d[1] * nrm[i - 1][1] +
                       (double)d[2] * nrm[i - 1][2];
            if ((float)p < 0.0f)
                for (int k = 0; k < 3; k++)
                    d[k] = -d[k];
        }
        for (int k = 0; k < 3; k++)
            nrm[i][k] = d[k];
    }
}

void vut_curveRadiusf(const float d1[3], const float d2[3], float nrm[3], float* radius,
                      int* status)
{
    using namespace vis_curvature;
    *status = 0;
    float v = (float)len3(d1);
    if (v == 0.0f) {
        zero3(nrm);
        *radius = 0.0f;
        *status = 1;
        return;
    }
    // The share of d2 along d1. Removing it leaves the part of the second derivative perpendicular
    // to the curve, which points toward the centre of curvature.
    float q = (d1[0] * d2[0] + d1[1] * d2[1] + d1[2] * d2[2]) / (v * v);
    for (int k = 0; k < 3; k++)
        nrm[k] = d2[k] - q * d1[k];
    double l = len3(nrm);
    if (l != 0.0)
        for (int k = 0; k < 3; k++)
            nrm[k] = (float)(nrm[k] / l);
    double a[3] = {d1[0], d1[1], d1[2]}, b[3] = {d2[0], d2[1], d2[2]}, c[3];
    cross3(a, b, c);
    double w = len3(c);
    // Radius is |d1| cubed over |d1 x d2|. With d1 = (0, 2, 0) and d2 = (-2, 0, 0) that is 8 / 4 =
    // 2, and the normal is (-1, 0, 0).
    if (w != 0.0) {
        *radius = (float)((double)v * v * v / w);
    } else {
        // The derivatives are parallel, so the curve has no bend here. Any rounding residue in the
        // normal is cleared, and radius 0 with status 2 means no finite radius.
        zero3(nrm);
        *radius = 0.0f;
        *status = 2;
    }
}

void vut_curveBinormalf(const float ab[6], const float M[9], float b[3], float bm[3], int* status)
{
    using namespace vis_curvature;
    *status = 0;
    // Cross product of the two vectors stored one after the other in ab. Parallel or zero vectors
    // leave no direction, and both outputs are then cleared with status 2.
    b[0] = ab[1] * ab[5] - ab[2] * ab[4];
    b[1] = ab[2] * ab[3] - ab[0] * ab[5];
    b[2] = ab[0] * ab[4] - ab[1] * ab[3];
    float l = (float)len3(b);
    if (l == 0.0f) {
        zero3(b);
        zero3(bm);
        *status = 2;
        return;
    }
    for (int k = 0; k < 3; k++)
        b[k] = (float)(b[k] / (double)l);
    // M is applied row by row to the unit vector, and the result is not normalised again, so any
    // scaling in M shows up in bm.
    for (int i = 0; i < 3; i++)
        bm[i] = (float)((double)M[3 * i] * b[0] + (double)M[3 * i + 1] * b[1] +
                        (double)M[3 * i + 2] * b[2]);
}

void vis_TriCurvatureForms(const double xyz[3][3], const double nrm[3][3], const double nat[2],
                           double normal[3], double k[2], double dirs[6])
{
    using namespace vis_curvature;
    double N[3], dN[3][2];
    vis_TriLinearShapeFunc(0, nat, N, &dN[0][0]);
    double Tx[6], Tn[6];
    vis_ElemJacobianSurf(3, dN, xyz, Tx);
    vis_ElemJacobianSurf(3, dN, nrm, Tn);
    const double* Xr = Tx;
    const double* Xs = Tx + 3;
    const double* Nr = Tn;
    const double* Ns = Tn + 3;
    zero3(normal);
    // A plain weighted sum, not scaled to unit length. It is formed before the degenerate test and
    // so is returned there too.
    for (int i = 0; i < 3; i++)
        for (int c = 0; c < 3; c++)
            normal[c] += N[i] * nrm[i][c];
    double E = dot3(Xr, Xr), F = dot3(Xr, Xs), G = dot3(Xs, Xs);
    // Squared area of the parallelogram spanned by Xr and Xs; zero means a collapsed triangle, for
    // which curvatures and directions stay zero.
    double A = E * G - F * F;
    k[0] = k[1] = 0.0;
    for (int i = 0; i < 6; i++)
        dirs[i] = 0.0;
    if (A == 0.0)
        return;
    // Second form from the normal's derivatives. The two mixed products need not agree when
    // normals are merely interpolated, so M takes their mean.
    double L = -dot3(Xr, Nr), Nn = -dot3(Xs, Ns), M = -0.5 * (dot3(Xr, Ns) + dot3(Xs, Nr));
    double H2 = E * Nn + G * L - 2.0 * F * M;
    double K4 = 4.0 * A * (L * Nn - M * M);
    // Rounding can push the discriminant below 0 at umbilic points.
    double disc = H2 * H2 - K4;
    double root = disc > 0.0 ? std::sqrt(disc) : 0.0;
    // Ordered so that k[0] <= k[1], and positive where the normals spread apart. On a sphere of
    // radius 2 with outward unit normals L = -E/2, F and G scale alike, H2 = -A, the discriminant
    // is 0 and both values are 0.5.
    k[0] = (-H2 - root) / (2.0 * A);
    k[1] = (-H2 + root) / (2.0 * A);
    // Coefficients of a*t*t + b*t + c = 0, whose roots give the principal directions as Xr + t*Xs.
    double a = F * Nn - G * M, b = E * Nn - G * L, c = E * M - F * L;
    double d0[3], d1[3];
    if (a == 0.0 && b == 0.0) {
        // Umbilic point: every direction is principal, so X_r and its
        // perpendicular within the tangent plane serve.
        for (int i = 0; i < 3; i++) {
            d0[i] = Xr[i];
            // Removes the part of Xs along Xr. E cannot be zero here, since A would then have been
            // zero.
            d1[i] = Xs[i] - (F / E) * Xr[i];
        }
    } else if (a == 0.0) {
        // X_s is principal (the root gone to infinity) and the other root is
        // -c/b; the order is the one the two roots take as a goes to 0.
        double fin[3];
        for (int i = 0; i < 3; i++)
            fin[i] = Xr[i] - (c / b) * Xs[i];
        for (int i = 0; i < 3; i++) {
            // Keeps each direction paired with its curvature. With E = G = 1, F = M = 0, L = -1
            // and Nn = 0, b is 1 and k is (0, 1); Xs comes first because the normal does not
            // change along it.
            d0[i] = b > 0.0 ? Xs[i] : fin[i];
            d1[i] = b > 0.0 ? fin[i] : Xs[i];
        }
    } else {
        double dq = b * b - 4.0 * a * c;
        double rq = dq > 0.0 ? std::sqrt(dq) : 0.0;
        double t1 = (-b - rq) / (2.0 * a), t2 = (-b + rq) / (2.0 * a);
        for (int i = 0; i < 3; i++) {
            d0[i] = Xr[i] + t1 * Xs[i];
            d1[i] = Xr[i] + t2 * Xs[i];
        }
    }
    double l0 = len3(d0), l1 = len3(d1);
    for (int i = 0; i < 3; i++) {
        dirs[i] = l0 != 0.0 ? d0[i] / l0 : d0[i];
        dirs[3 + i] = l1 != 0.0 ? d1[i] / l1 : d1[i];
    }
}

void vis_ElemCurvaturef(int shape, int maxi, int maxj, const float x[], const float m[],
                        const float rs[2], float normal[3], float curv[2], float dir[6])
{
    using namespace vis_curvature;
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, 0, &n);
    float N[kMaxSurfNodes], dN[kMaxSurfNodes][2];
    float M[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    zero3(normal);
    curv[0] = curv[1] = 0.0f;
    for (int i = 0; i < 6; i++)
        dir[i] = 0.0f;
    // Tested after the outputs are cleared, so an element with more than 16 nodes returns zeros.
    if (n <= 0 || n > kMaxSurfNodes)
        return;
    vis_ElemShapeFunc2Df(0, shape, maxi, maxj, rs, N, &dN[0][0]);
    float J[6], G[6];
    float area = 0.0f;
    vis_ElemJacobianSurff(n, dN, reinterpret_cast<const float(*)[3]>(x), J);
    // G turns derivatives in r and s into derivatives in space: row k holds the rates of r and s
    // along axis k. area shows whether that inverse exists.
    vut_invMat23f(0, J, G, &area);
    for (int i = 0; i < n; i++)
        for (int c = 0; c < 3; c++)
            normal[c] += N[i] * m[3 * i + c];
    double l = len3(normal);
    if (l != 0.0)
        for (int c = 0; c < 3; c++)
            normal[c] = (float)(normal[c] / l);
    // The pseudo-inverse is not formed on a degenerate point: no curvature.
    if (area == 0.0f)
        return;
    for (int i = 0; i < n; i++)
        for (int k = 0; k < 3; k++) {
            // Gradient of shape function i along axis k. Summed with the nodal normals, it makes
            // M[3*k + c] the change of normal component c along axis k.
            float gk = dN[i][0] * G[2 * k] + dN[i][1] * G[2 * k + 1];
            for (int c = 0; c < 3; c++)
                M[3 * k + c] += gk * m[3 * i + c];
        }
    const int pairs[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    for (const auto& p : pairs) {
        // Averages each pair of mirrored entries, since interpolated normals do not give an
        // exactly symmetric gradient and the eigen solver takes a single off-diagonal value.
        float s = (M[3 * p[0] + p[1]] + M[3 * p[1] + p[0]]) * 0.5f;
        M[3 * p[0] + p[1]] = M[3 * p[1] + p[0]] = s;
    }
    float Fr[9], H[9], T[9];
    vut_frameFromNormalf(Fr, normal);
    vut_mulMat3fBT(Fr, M, H);
    vut_mulMat3f(H, Fr, T);
    // Keeps the block of the two tangent axes, passed as the two diagonal entries and then the
    // mixed one; the part along the normal plays no role in surface curvature.
    float s2[3] = {T[0], T[4], T[1]}, lam[2], V[4];
    vut_eigenSym2f(s2, 0, lam, 1, V);
    // The sign flip makes curvature negative where the normals spread apart, such as -0.5 on a
    // sphere of radius 2 with outward normals.
    curv[0] = -lam[0];
    curv[1] = -lam[1];
    // The second direction is the first turned by 90 degrees in the tangent plane, so the pair
    // stays perpendicular even when both eigenvalues are equal. Both are then carried back to
    // space by the first two rows of the frame.
    float u[2] = {V[0], V[1]}, w[2] = {-V[1], V[0]};
    for (int c = 0; c < 3; c++) {
        dir[c] = u[0] * Fr[c] + u[1] * Fr[3 + c];
        dir[3 + c] = w[0] * Fr[c] + w[1] * Fr[3 + c];
    }
}

void vis_TriCurvature(const double x[9], const double m[9], const double rs[2], double normal[3],
                      double curv[2], double dir[6])
{
    using namespace vis_curvature;
    double N[3], dN[3][2];
    vis_TriLinearShapeFunc(0, rs, N, &dN[0][0]);
    double J[6], G[6], area = 0.0;
    vis_ElemJacobianSurf(3, dN, reinterpret_cast<const double(*)[3]>(x), J);
    vut_invMat23d(0, J, G, &area);
    // Returns before the normal is formed, so on a collapsed triangle the caller's normal array is
    // not written.
    if (area == 0.0) {
        curv[0] = curv[1] = 0.0;
        for (int i = 0; i < 6; i++)
            dir[i] = 0.0;
        return;
    }
    double M[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    zero3(normal);
    for (int i = 0; i < 3; i++)
        for (int k = 0; k < 3; k++) {
            normal[k] += N[i] * m[3 * i + k];
            double gk = dN[i][0] * G[2 * k] + dN[i][1] * G[2 * k + 1];
            for (int c = 0; c < 3; c++)
                M[3 * k + c] += gk * m[3 * i + c];
        }
    double l = len3(normal);
    if (l != 0.0)
        for (int c = 0; c < 3; c++)
            normal[c] /= l;
    const int pairs[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    for (const auto& p : pairs) {
        double s = (M[3 * p[0] + p[1]] + M[3 * p[1] + p[0]]) * 0.5;
        M[3 * p[0] + p[1]] = M[3 * p[1] + p[0]] = s;
    }
    double Fr[9], T[9];
    // Needs the unit normal from above, because the first two rows of the frame must span the
    // tangent plane for the 2x2 block below to hold the surface's own bending.
    vut_frameFromNormal(Fr, normal);
    // T = F.M.F^T
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            double v = 0.0;
            for (int a = 0; a < 3; a++)
                for (int b = 0; b < 3; b++)
                    v += Fr[3 * i + a] * M[3 * a + b] * Fr[3 * j + b];
            T[3 * i + j] = v;
        }
    double s2[3] = {T[0], T[4], T[1]}, lam[2], V[4];
    vut_eigenSym2d(s2, 0, lam, 1, V);
    curv[0] = -lam[0];
    curv[1] = -lam[1];
    double u[2] = {V[0], V[1]}, w[2] = {-V[1], V[0]};
    for (int c = 0; c < 3; c++) {
        dir[c] = u[0] * Fr[c] + u[1] * Fr[3 + c];
        dir[3 + c] = w[0] * Fr[c] + w[1] * Fr[3 + c];
    }
}
