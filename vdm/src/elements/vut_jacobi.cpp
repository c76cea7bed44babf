/*
 * Reduces two symmetric matrices to diagonal form together by repeated sweeps over their
 * off-diagonal pairs. Each pair yields a 2 x 2 transformation G that clears its entry in both
 * matrices, and rotatePair and vut_applyPlaneRot carry G through A, B and the columns of Z. During
 * a sweep eig and work only collect the changes to the two diagonals, which are added at its end.
 * The eigenvalues are written last, as ratios of the diagonals once the scaling is undone.
 */
#include "vut_jacobi.h"

#include <math.h>

namespace vut_jacobi_detail
{
// Magnitudes up to 1e-37 count as exact zero, so the tests on d and G in the solver see a true
// zero.
inline double snapTiny(double v)
{
    return (v >= -1e-37 && v <= 1e-37) ? 0.0 : v;
}

/* G applied to the upper-triangle entries that couple rows and columns i
   and j (1-based), and to columns i and j of Z. */
inline void rotatePair(int n, int i, int j, const double* G, double* M)
{
    // Only the upper triangle is kept up to date, so the partners lie in three runs: columns i and
    // j above row i, row i against column j between the two, and rows i and j right of column j.
    // The diagonals and entry (i, j) are left to the caller.
    if (i > 1)
        vut_applyPlaneRot(i - 1, G, M + (long)(i - 1) * n, 1, M + (long)(j - 1) * n, 1);
    if (j - i > 1)
        vut_applyPlaneRot(j - i - 1, G, M + (i - 1) + (long)i * n, n, M + i + (long)(j - 1) * n, 1);
    if (n > j)
        vut_applyPlaneRot(n - j, G, M + (i - 1) + (long)j * n, n, M + (j - 1) + (long)j * n, n);
}
} // namespace vut_jacobi_detail

void vut_applyPlaneRot(int count, const double G[4], double* x, int incx, double* y, int incy)
{
    if (count <= 0)
        return;
    // With count 3 and incx -2 the walk starts at offset (1 - 3) * -2 = 4 and visits 4, 2, 0.
    long ix = incx < 0 ? (long)(1 - count) * incx : 0;
    long iy = incy < 0 ? (long)(1 - count) * incy : 0;
    for (int k = 0; k < count; k++)
    {
        const double xv = x[ix], yv = y[iy];
        x[ix] = G[0] * xv + G[1] * yv;
        y[iy] = G[2] * xv + G[3] * yv;
        ix += incx;
        iy += incy;
    }
}

void vut_eigenSymGenJacobi(int n, double* A, double* B, double* eig, double* Z, double* work,
                           int* nfinite, int* idx, int* err)
{
    using vut_jacobi_detail::snapTiny;
    *err = 0;
    if (n < 1)
        return;
#define VJ_AT(M, i, j) M[((i)-1) + (long)((j)-1) * n]
    double scaleA = 1.0, scaleB = 1.0;
    if (n == 1)
        Z[0] = 1.0;
    else
    {
        for (int j = 1; j <= n; j++)
            for (int i = 1; i <= n; i++)
            {
                if (i < j)
                {
                    VJ_AT(A, i, j) = VJ_AT(A, j, i);
                    VJ_AT(B, i, j) = VJ_AT(B, j, i);
                }
                VJ_AT(Z, i, j) = i == j ? 1.0 : 0.0;
            }
        double sA = 0.0, sB = 0.0;
        for (int i = 1; i <= n; i++)
        {
            sA += fabs(VJ_AT(A, i, i));
            sB += fabs(VJ_AT(B, i, i));
        }
        // A zero diagonal sum would divide by zero below; n in its place gives factor 1 and leaves
        // the matrix unscaled.
        if (sA == 0.0)
            sA = n;
        if (sB == 0.0)
            sB = n;
        /* Scaled to unit mean diagonals so the absolute tolerances below
           mean the same for every model's units. */
        const double fA = n / sA, fB = n / sB;
        for (long k = 0; k < (long)n * n; k++)
        {
            A[k] *= fA;
            B[k] *= fB;
        }
        scaleA = sA / n;
        scaleB = sB / n;

        for (int counter = 5;; counter--)
        {
            for (int i = 0; i < n; i++)
                eig[i] = work[i] = 0.0;
            double off = 0.0;
            for (int j = 2; j <= n; j++)
                for (int i = 1; i < j; i++)
                {
                    double v = fabs(VJ_AT(A, i, j)) + fabs(VJ_AT(B, i, j));
                    if (v > off)
                        off = v;
                }
            if (off <= 1e-15)
                break;
            // Sweeps with counter 5 down to 1 pass over entries that are small beside the largest;
            // from 0 on each pair is treated.
            const double threshold = off * 0.01 / ((double)n * n);
            for (int j = 2; j <= n; j++)
                for (int i = 1; i < j; i++)
                {
                    const double a = VJ_AT(A, i, j), b = VJ_AT(B, i, j);
                    if (counter >= 1 && !(fabs(a) + fabs(b) > threshold))
                        continue;
                    // The stored diagonals date from the start of the sweep, so the pending change
                    // has to be added to get the current value.
                    const double aii = VJ_AT(A, i, i) + eig[i - 1],
                                 ajj = VJ_AT(A, j, j) + eig[j - 1];
                    const double bii = VJ_AT(B, i, i) + work[i - 1],
                                 bjj = VJ_AT(B, j, j) + work[j - 1];
                    // When the two blocks are proportional, r, p and q vanish and the first
                    // attempt decides nothing; a plain rotation that diagonalises A's block then
                    // does the same for B's. The third attempt serves a block of A that is a
                    // multiple of the identity.
                    for (int attempt = 1; attempt <= 3; attempt++)
                    {
                        double r, p, q;
                        if (attempt == 1)
                        {
                            r = aii * bjj - ajj * bii;
                            p = 2.0 * (aii * b - bii * a);
                            q = 2.0 * (bjj * a - ajj * b);
                        }
                        else if (attempt == 2)
                        {
                            r = aii - ajj;
                            p = -2.0 * a;
                            q = 2.0 * a;
                        }
                        else
                        {
                            r = bii - bjj;
                            p = -2.0 * b;
                            q = 2.0 * b;
                        }
                        r = snapTiny(r);
                        p = snapTiny(p);
                        q = snapTiny(q);
                        VJ_AT(A, i, j) = 0.0;
                        VJ_AT(B, i, j) = 0.0;
                        const double d = r * r - p * q;
                        if (d <= -1e-15)
                        {
                            *err = 1;
                            return;
                        }
                        if (d <= 0.0)
                            continue;
                        const double t = sqrt(d);
                        // Giving the root the sign of r avoids cancellation and keeps w off zero.
                        // For aii = ajj = 2, a = 1, bii = bjj = 1, b = 0: r = 0, p = -2, q = 2, d
                        // = 4, w = 2, and A's diagonals become 3 and 1.
                        const double w = r >= 0.0 ? r + t : r - t;
                        const double pw = p * p + w * w, qw = q * q + w * w;
                        const double c1 = 1.0 / sqrt(pw), c2 = 1.0 / sqrt(qw);
                        double G[4] = {c1 * w, -c1 * p, -c2 * q, c2 * w};
                        eig[i - 1] += -p * (p * (aii - ajj) + 2.0 * w * a) / pw;
                        eig[j - 1] += -q * (2.0 * w * a - q * (aii - ajj)) / qw;
                        work[i - 1] += -p * (p * (bii - bjj) + 2.0 * w * b) / pw;
                        work[j - 1] += -q * (2.0 * w * b - q * (bii - bjj)) / qw;
                        G[1] = snapTiny(G[1]);
                        G[2] = snapTiny(G[2]);
                        // With both terms zero G is at most a change of sign, which alters neither
                        // diagonal nor the eigenvalues.
                        if (G[1] != 0.0 || G[2] != 0.0)
                        {
                            vut_jacobi_detail::rotatePair(n, i, j, G, A);
                            vut_jacobi_detail::rotatePair(n, i, j, G, B);
                            vut_applyPlaneRot(n, G, Z + (long)(i - 1) * n, 1, Z + (long)(j - 1) * n,
                                              1);
                        }
                        break;
                    }
                }
            for (int i = 1; i <= n; i++)
            {
                VJ_AT(A, i, i) += eig[i - 1];
                VJ_AT(B, i, i) += work[i - 1];
            }
            if (counter == -44)
            {
                *err = 1;
                return;
            }
        }
    }
    *nfinite = 0;
    for (int i = 1; i <= n; i++)
    {
        const double aii = VJ_AT(A, i, i) * scaleA;
        const double bii = VJ_AT(B, i, i) * scaleB;
        VJ_AT(A, i, i) = aii;
        VJ_AT(B, i, i) = bii;
        // An infinite eigenvalue leaves its column of Z unnormalised, and the loop goes on so the
        // finite ones are still delivered.
        if (bii == 0.0)
        {
            idx[i - 1] = 0;
            eig[i - 1] = 1e15;
            *err = 2;
            continue;
        }
        eig[i - 1] = aii / bii;
        // bii may be negative, hence the magnitude: bii = -4 gives f = 0.5 and zT.B.z = -1.
        const double f = 1.0 / sqrt(fabs(bii));
        for (int k = 1; k <= n; k++)
            VJ_AT(Z, k, i) *= f;
        *nfinite += 1;
        idx[i - 1] = i;
    }
#undef VJ_AT
}
