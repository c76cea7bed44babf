/*
 * Inverts 2x2 Jacobians by the closed formula and builds pseudo-inverses of surface and line
 * Jacobians from the tangents themselves. Each function computes and stores its scalar first, then
 * stops if it is zero or only the scalar was asked for. The surface forms share two templates, one
 * for the normal of the tangent rows and one that turns rows, normal and area into the result.
 * Callers must look at the scalar before using the inverse.
 */
#include "vis_jacinv.h"

#include <math.h>

namespace vis_jacinv
{
/* Columns S x n and n x R over area squared, in double whatever T the rows
   and their normal n arrive in. */
template <typename T> void pseudo(const T* R, const T* S, const T n[3], double area, double G[6])
{
    // The normal has length area, so dividing by its square makes dot(R, S x n) equal to 1. For R
    // = (2,0,0) and S = (0,4,0), n is (0,0,8), S x n is (32,0,0) and G[0] is 32/64 = 0.5.
    const double f = (1.0 / area) * (1.0 / area);
    G[0] = ((double)S[1] * n[2] - (double)S[2] * n[1]) * f;
    G[2] = ((double)S[2] * n[0] - (double)S[0] * n[2]) * f;
    G[4] = ((double)S[0] * n[1] - (double)S[1] * n[0]) * f;
    G[1] = ((double)R[2] * n[1] - (double)R[1] * n[2]) * f;
    G[3] = ((double)R[0] * n[2] - (double)R[2] * n[0]) * f;
    G[5] = ((double)R[1] * n[0] - (double)R[0] * n[1]) * f;
}

template <typename T> inline void rowCross(const T* J, T n[3])
{
    const T* R = J;
    const T* S = J + 3;
    n[0] = R[1] * S[2] - R[2] * S[1];
    n[1] = R[2] * S[0] - R[0] * S[2];
    n[2] = R[0] * S[1] - R[1] * S[0];
}
} // namespace vis_jacinv

void vut_invMat2f(int flag, const float a[4], float inv[4], float* det)
{
    // Rounded to float before the test, so a determinant too small for float counts as singular.
    const float d = (float)((double)a[0] * a[3] - (double)a[1] * a[2]);
    *det = d;
    if (d == 0.0f || flag)
        return;
    const float q = 1.0f / d;
    // inv must not be a itself: a[0] is still needed for the last entry.
    inv[0] = a[3] * q;
    inv[1] = -a[1] * q;
    inv[2] = -a[2] * q;
    inv[3] = a[0] * q;
}

void vut_invMat2d(int flag, const double a[4], double inv[4], double* det)
{
    const double d = a[0] * a[3] - a[1] * a[2];
    *det = d;
    if (d == 0.0 || flag)
        return;
    const double q = 1.0 / d;
    inv[0] = a[3] * q;
    inv[1] = -a[1] * q;
    inv[2] = -a[2] * q;
    inv[3] = a[0] * q;
}

void vut_invMat23f(int flag, const float J[6], float G[6], float* area)
{
    float n[3];
    vis_jacinv::rowCross(J, n);
    const double a = sqrt((double)n[0] * n[0] + (double)n[1] * n[1] + (double)n[2] * n[2]);
    *area = (float)a;
    // The test uses the rounded area that the caller sees, the division the double one.
    if (*area == 0.0f || flag)
        return;
    double g[6];
    vis_jacinv::pseudo(J, J + 3, n, a, g);
    for (int i = 0; i < 6; i++)
        G[i] = (float)g[i];
}

void vut_invMat23d(int flag, const double J[6], double G[6], double* area)
{
    double n[3];
    vis_jacinv::rowCross(J, n);
    const double a = sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    *area = a;
    if (a == 0.0 || flag)
        return;
    vis_jacinv::pseudo(J, J + 3, n, a, G);
}

void vut_invMat13f(int flag, const float t[3], float tinv[3], float* len)
{
    const double l = sqrt((double)t[0] * t[0] + (double)t[1] * t[1] + (double)t[2] * t[2]);
    *len = (float)l;
    if (*len == 0.0f || flag)
        return;
    // The result is t over its squared length, so its dot product with t is 1: t = (0,2,0) gives
    // (0,0.5,0).
    const double f = (1.0 / l) * (1.0 / l);
    for (int c = 0; c < 3; c++)
        tinv[c] = (float)(t[c] * f);
}

void vut_invMat13d(int flag, const double t[3], double tinv[3], double* len)
{
    const double l = sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    *len = l;
    if (l == 0.0 || flag)
        return;
    const double f = (1.0 / l) * (1.0 / l);
    for (int c = 0; c < 3; c++)
        tinv[c] = t[c] * f;
}
