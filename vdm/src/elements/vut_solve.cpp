#include "vut_solve.h"

#include <math.h>

namespace vut_solve_detail
{
const int maxCongruence = 18;
const int maxInverse = 256;

/* 0-based index of packed entry (i, j), 1 <= i <= j. */
inline long packed(int i, int j)
{
    return (long)j * (j - 1) / 2 + i - 1;
}

template <typename T> inline void transposeSquare(T* m, int n)
{
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++)
        {
            T t = m[i * n + j];
            m[i * n + j] = m[j * n + i];
            m[j * n + i] = t;
        }
}

/* Inverse of a row-ordered n x n matrix in w by Crout factorisation with
 * column interchanges: w.Pc = L.U with the pivots on L's diagonal and U
 * unit upper, inverted as U^-1.L^-1 and unpermuted by rows.
 * Returns 0, 1 for a zero pivot (w partly transformed), or 2 when a
 * negative pivot was met and negativeFlag is set. */
inline int invertCrout(double* w, int n, bool negativeFlag)
{
    int perm[maxInverse];
    double row[maxInverse];
    int flag = 0;
#define VSOL_W(i, j) w[(long)(i)*n + (j)]
    for (int k = 0; k < n; k++)
    {
        perm[k] = 0;
        if (k < n - 1)
        {
            /* row k is fully reduced here: pick its largest entry */
            int c = k;
            double big = fabs(VSOL_W(k, k));
            for (int j = k + 1; j < n; j++)
                if (fabs(VSOL_W(k, j)) > big)
                {
                    big = fabs(VSOL_W(k, j));
                    c = j;
                }
            if (c != k)
            {
                for (int i = 0; i < n; i++)
                {
                    double t = VSOL_W(i, k);
                    VSOL_W(i, k) = VSOL_W(i, c);
                    VSOL_W(i, c) = t;
                }
                perm[k] = c;
            }
        }
        const double p = VSOL_W(k, k);
        if (p == 0.0)
            return 1;
        if (negativeFlag && p < 0.0)
            flag = 2;
        if (k == n - 1)
            break;
        for (int j = k + 1; j < n; j++)
            VSOL_W(k, j) /= p;
        for (int i = k + 1; i < n; i++)
        {
            double s = VSOL_W(i, k);
            for (int m = 0; m < k; m++)
                s -= VSOL_W(i, m) * VSOL_W(m, k);
            VSOL_W(i, k) = s;
        }
        for (int j = k + 1; j < n; j++)
        {
            double s = VSOL_W(k + 1, j);
            for (int m = 0; m <= k; m++)
                s -= VSOL_W(k + 1, m) * VSOL_W(m, j);
            VSOL_W(k + 1, j) = s;
        }
    }
    /* L^-1 in place, column by column */
    for (int j = 0; j < n; j++)
    {
        VSOL_W(j, j) = 1.0 / VSOL_W(j, j);
        for (int i = j + 1; i < n; i++)
        {
            double s = 0.0;
            for (int k = j; k < i; k++)
                s += VSOL_W(i, k) * VSOL_W(k, j);
            VSOL_W(i, j) = -s / VSOL_W(i, i);
        }
    }
    /* U^-1 in place (unit diagonal implied), bottom row up, right to left */
    for (int i = n - 2; i >= 0; i--)
        for (int j = n - 1; j > i; j--)
        {
            double s = VSOL_W(i, j);
            for (int k = i + 1; k < j; k++)
                s += VSOL_W(i, k) * VSOL_W(k, j);
            VSOL_W(i, j) = -s;
        }
    /* U^-1.L^-1 row by row; row i needs only itself and the rows below */
    for (int i = 0; i < n; i++)
    {
        for (int j = 0; j < n; j++)
        {
            int k0 = i > j ? i : j;
            double s = (k0 == i) ? VSOL_W(i, j) : 0.0; /* U(i,i) = 1 */
            for (int k = (k0 == i ? i + 1 : k0); k < n; k++)
                s += VSOL_W(i, k) * VSOL_W(k, j);
            row[j] = s;
        }
        for (int j = 0; j < n; j++)
            VSOL_W(i, j) = row[j];
    }
    for (int k = n - 2; k >= 0; k--)
        if (perm[k] != 0)
            for (int j = 0; j < n; j++)
            {
                double t = VSOL_W(k, j);
                VSOL_W(k, j) = VSOL_W(perm[k], j);
                VSOL_W(perm[k], j) = t;
            }
#undef VSOL_W
    return flag;
}
} // namespace vut_solve_detail

namespace vsol = vut_solve_detail;

double vut_dotN(const double* x, const double* y, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; i++)
        s += x[i] * y[i];
    return s;
}

void vut_factorSymPacked(double* a, int n, int* singular)
{
    *singular = 0;
    for (int j = 1; j <= n; j++)
    {
        double* col = a + vsol::packed(1, j);
        const double diag0 = col[j - 1];
        for (int i = 2; i <= j - 1; i++)
            col[i - 1] -= vut_dotN(a + vsol::packed(1, i), col, i - 1);
        for (int i = 1; i <= j - 1; i++)
        {
            const double piv = a[vsol::packed(i, i)];
            if (fabs(piv) <= 1e-37)
            {
                *singular = 1;
                return;
            }
            const double g = col[i - 1];
            col[i - 1] = g / piv;
            col[j - 1] -= g * col[i - 1];
        }
        if (fabs(col[j - 1]) < 1e-12 * fabs(diag0))
        {
            *singular = 1;
            return;
        }
    }
}

void vut_solveSymPacked(const double* a, double* b, int n)
{
    for (int j = 2; j <= n; j++)
        b[j - 1] -= vut_dotN(a + vsol::packed(1, j), b, j - 1);
    for (int j = 1; j <= n; j++)
    {
        const double d = a[vsol::packed(j, j)];
        if (fabs(d) > 1e-37)
            b[j - 1] /= d;
    }
    for (int j = n; j >= 2; j--)
    {
        const double* col = a + vsol::packed(1, j);
        for (int k = 1; k <= j - 1; k++)
            b[k - 1] -= col[k - 1] * b[j - 1];
    }
}

void vut_addCongruencePacked(double* p, const double* q, const double* w, int n, int m, double s)
{
    /* The scratch is fixed: larger element matrices are not ours to take. */
    if (n > vsol::maxCongruence)
        return;
    double S[vsol::maxCongruence * vsol::maxCongruence];
    double t[vsol::maxCongruence];
    for (int r = 0; r < n; r++)
        for (int c = 0; c < n; c++)
            S[r * n + c] = s * w[r * n + c];
    for (int i = 1; i <= m; i++)
    {
        const double* qi = q + (long)(i - 1) * n;
        for (int r = 0; r < n; r++)
            t[r] = vut_dotN(S + r * n, qi, n);
        for (int r = 1; r <= i; r++)
            p[vsol::packed(r, i)] += vut_dotN(q + (long)(r - 1) * n, t, n);
    }
}

void vut_luDecomp(double* a, int n, int* indx, double* parity, double* vv, int* err)
{
    *parity = 1.0;
    *err = 0;
    if (n < 1)
        return;
#define VSOL_A(i, j) a[((i)-1) + (long)((j)-1) * n]
    for (int i = 1; i <= n; i++)
    {
        double big = 0.0;
        for (int j = 1; j <= n; j++)
            if (fabs(VSOL_A(i, j)) > big)
                big = fabs(VSOL_A(i, j));
        if (big == 0.0)
        {
            *err = 1;
            return;
        }
        vv[i - 1] = 1.0 / big;
    }
    for (int j = 1; j <= n; j++)
    {
        for (int i = 1; i < j; i++)
        {
            double sum = VSOL_A(i, j);
            for (int k = 1; k < i; k++)
                sum -= VSOL_A(i, k) * VSOL_A(k, j);
            VSOL_A(i, j) = sum;
        }
        double big = 0.0;
        int imax = j;
        for (int i = j; i <= n; i++)
        {
            double sum = VSOL_A(i, j);
            for (int k = 1; k < j; k++)
                sum -= VSOL_A(i, k) * VSOL_A(k, j);
            VSOL_A(i, j) = sum;
            const double dum = vv[i - 1] * fabs(sum);
            if (dum >= big)
            {
                big = dum;
                imax = i;
            }
        }
        if (imax != j)
        {
            for (int k = 1; k <= n; k++)
            {
                double t = VSOL_A(imax, k);
                VSOL_A(imax, k) = VSOL_A(j, k);
                VSOL_A(j, k) = t;
            }
            *parity = -*parity;
            vv[imax - 1] = vv[j - 1];
        }
        indx[j - 1] = imax;
        if (fabs(VSOL_A(j, j)) <= 1e-12)
        {
            *err = 1;
            return;
        }
        if (j < n)
        {
            const double piv = VSOL_A(j, j);
            for (int i = j + 1; i <= n; i++)
                VSOL_A(i, j) /= piv;
        }
    }
}

void vut_luSolve(const double* a, int n, const int* indx, double* b)
{
    int ii = 0;
    for (int i = 1; i <= n; i++)
    {
        const int ip = indx[i - 1];
        double sum = b[ip - 1];
        b[ip - 1] = b[i - 1];
        if (ii)
        {
            for (int j = ii; j <= i - 1; j++)
                sum -= VSOL_A(i, j) * b[j - 1];
        }
        else if (sum != 0.0)
            ii = i;
        b[i - 1] = sum;
    }
    for (int i = n; i >= 1; i--)
    {
        double sum = b[i - 1];
        for (int j = i + 1; j <= n; j++)
            sum -= VSOL_A(i, j) * b[j - 1];
        b[i - 1] = sum / VSOL_A(i, i);
    }
#undef VSOL_A
}

void vut_invMatGaussJordan(double* a, int n, int* flag)
{
    *flag = 0;
#define VSOL_G(i, j) a[(i) + (long)(j)*n]
    double amax = 0.0;
    for (int i = 0; i < n; i++)
        if (fabs(VSOL_G(i, i)) > amax)
            amax = fabs(VSOL_G(i, i));
    for (int k = 0; k < n; k++)
    {
        const double p = VSOL_G(k, k);
        if (fabs(p) <= 1e-10 * amax)
        {
            *flag = 1;
            if (p == 0.0)
            {
                *flag = 2;
                return;
            }
        }
        if (p < 0.0)
            *flag = -1;
        for (int j = 0; j < n; j++)
            VSOL_G(k, j) = -VSOL_G(k, j) / p;
        for (int i = 0; i < n; i++)
        {
            if (i == k)
                continue;
            const double aik = VSOL_G(i, k);
            for (int j = 0; j < n; j++)
                if (j != k)
                    VSOL_G(i, j) += aik * VSOL_G(k, j);
        }
        for (int i = 0; i < n; i++)
            VSOL_G(i, k) /= p;
        VSOL_G(k, k) = 1.0 / p;
    }
#undef VSOL_G
}

void vut_eliminateRowCol(double* a, int k, int n)
{
#define VSOL_E(i, j) a[(i) + (long)(j)*n]
    const double p = VSOL_E(k, k);
    const double r = p == 0.0 ? 0.0 : 1.0 / p;
    for (int j = 0; j < n; j++)
    {
        if (j == k)
            continue;
        const double akj = VSOL_E(k, j);
        for (int i = 0; i < n; i++)
            if (i != k)
                VSOL_E(i, j) -= VSOL_E(i, k) * r * akj;
    }
    for (int i = 0; i < n; i++)
    {
        VSOL_E(i, k) = 0.0;
        VSOL_E(k, i) = 0.0;
    }
    VSOL_E(k, k) = 1.0;
#undef VSOL_E
}

void vut_invMatN(double* a, int n, int* flag)
{
    if (n > vsol::maxInverse)
    {
        *flag = 3;
        return;
    }
    *flag = 0;
    if (n < 1)
        return;
    *flag = vsol::invertCrout(a, n, false);
}

void vut_invMat4f(const float in[16], float out[16], int* flag)
{
    double w[16];
    for (int i = 0; i < 16; i++)
        w[i] = in[i];
    *flag = vsol::invertCrout(w, 4, true);
    if (*flag == 1)
        return;
    for (int i = 0; i < 16; i++)
        out[i] = (float)w[i];
}

void vut_transposeMat3f(float m[9])
{
    vsol::transposeSquare(m, 3);
}

void vut_transposeMat3d(double m[9])
{
    vsol::transposeSquare(m, 3);
}

void vut_transposeMat6d(double m[36])
{
    vsol::transposeSquare(m, 6);
}

void vut_copyMat4f(const float src[16], float dst[16])
{
    for (int i = 0; i < 16; i++)
        dst[i] = src[i];
}
