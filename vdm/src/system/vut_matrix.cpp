/*
 * Provides small matrix products, weighted sums, column statistics, indexed gather and scatter,
 * polar conversion, a tridiagonal solver, a rotation builder and a step-size controller. Most
 * public functions forward to templates in vut_matrix_detail that serve both float and double.
 * Points and tables are flat arrays, one point or row after another. Argument order differs
 * between neighbouring functions, so the forwarding calls deserve care. Nothing is allocated and
 * indices are not range-checked; output areas must be large enough and, for the products, separate
 * from the inputs.
 */
#include "vut_matrix.h"

#include "vut_array.h"

#include <math.h>

namespace vut_matrix_detail
{
const double pi = 3.141592653589793;

/* The small products add their three (two) terms left to right, the large
   ones accumulate from zero; both orders are kept so results stay bitwise
   stable for callers that compare them. */
template <typename T> inline void mul3(const T* a, const T* b, T* c)
{
    // Entries of c are stored while a and b are still being read, so c must not overlap either of
    // them. The same holds for the other products.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            c[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
}

// Multiplies by the transpose of b without forming it: entry (i, j) is row i of a dotted with row
// j of b.
template <typename T> inline void mul3BT(const T* a, const T* b, T* c)
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            c[3 * i + j] =
                a[3 * i] * b[3 * j] + a[3 * i + 1] * b[3 * j + 1] + a[3 * i + 2] * b[3 * j + 2];
}

// Multiplies the transpose of a by b: entry (i, j) is column i of a dotted with column j of b.
template <typename T> inline void mul3AT(const T* a, const T* b, T* c)
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            c[3 * i + j] = a[i] * b[j] + a[3 + i] * b[3 + j] + a[6 + i] * b[6 + j];
}

// Sums weight times point and does not divide by the total weight, so the result is a centroid
// only when the weights add up to 1. Points (0, 0, 0) and (2, 4, 6) with weights 0.5 and 0.5 give
// (1, 2, 3). Both factors are converted to R before multiplying, which sets the precision of the
// sum. With n of 0 or less the output is zero.
template <typename T, typename W, typename R>
inline void weighted(int n, int dim, const T* p, const W* w, R* out)
{
    for (int j = 0; j < dim; j++)
        out[j] = 0;
    for (int k = 0; k < n; k++)
        for (int j = 0; j < dim; j++)
            out[j] += (R)w[k] * (R)p[dim * k + j];
}

// Entry (i, j) sums, over n nodes, component i of d times component j of x. With shape function
// derivatives in d and node coordinates in x, row i holds the derivatives of the position along
// parameter direction i.
template <typename T> inline void jacobian(int n, int dim, const T* x, const T* d, T* out)
{
    for (int i = 0; i < dim; i++)
        for (int j = 0; j < dim; j++)
        {
            T s = 0;
            for (int k = 0; k < n; k++)
                s += d[dim * k + i] * x[dim * k + j];
            out[dim * i + j] = s;
        }
}

// The unweighted mean of n points. It collects in a local array, so out is written only after all
// points are read. A count of 0 divides zero by zero and gives NaN.
template <typename T> inline void centroid(const T* p, int n, T* out)
{
    T s[3] = {0, 0, 0};
    for (int k = 0; k < n; k++)
        for (int j = 0; j < 3; j++)
            s[j] += p[3 * k + j];
    for (int j = 0; j < 3; j++)
        out[j] = s[j] / (T)n;
}

// Averages each of the m columns over n rows; entry (j, i) of the table is at j * m + i.
template <typename T> inline void columnMeans(int n, int m, const T* t, T* out)
{
    for (int i = 0; i < m; i++)
    {
        T s = 0;
        for (int j = 0; j < n; j++)
            s += t[j * m + i];
        out[i] = s / (T)n;
    }
}

/* wantMax selects the greatest; byMagnitude compares |values| strictly so
   the earliest row keeps a tie. In mode 0 an unordered comparison (NaN)
   lets the later entry in. */
template <typename T>
inline void columnExtremes(bool wantMax, int mode, int n, int m, const T* t, T* out)
{
    if (n < 1)
        return;
    for (int i = 0; i < m; i++)
    {
        // Each column starts from its own first row, so no artificial start value is needed. In
        // magnitude mode the signed value is returned: the greatest of -3, 2, 3 is -3, as the
        // later 3 only ties. In mode 0, the greatest of 5, NaN, 2 comes out as 2, because a NaN is
        // replaced by whatever follows it.
        T r = t[i];
        for (int j = 1; j < n; j++)
        {
            T v = t[j * m + i];
            bool take;
            if (mode == 0)
                take = wantMax ? !(v <= r) : !(v >= r);
            else
                take =
                    wantMax ? fabs((double)v) > fabs((double)r) : fabs((double)v) < fabs((double)r);
            if (take)
                r = v;
        }
        out[i] = r;
    }
}

// Copies blocks of nc values picked by zero-based index: with nc = 2 and idx 2, 0, the source
// entries 4, 5, 0, 1 land in dst in that order. Indices may repeat. dst is filled while src is
// still read, so the two must not overlap.
template <typename T> inline void gather(int nc, const T* src, int n, const int* idx, T* dst)
{
    if (nc <= 0)
        return;
    if (nc == 1)
    {
        for (int i = 0; i < n; i++)
            dst[i] = src[idx[i]];
        return;
    }
    for (int i = 0; i < n; i++)
        for (int j = 0; j < nc; j++)
            dst[i * nc + j] = src[nc * idx[i] + j];
}

template <typename S, typename D>
inline void gatherPoints(const S* p, int n, const int* idx, D* out)
{
    for (int i = 0; i < n; i++)
        for (int j = 0; j < 3; j++)
            out[3 * i + j] = (D)p[3 * idx[i] + j];
}

// The reverse of gather, but adding: values with the same index accumulate, so idx 1, 1 with v 2,
// 3 raises dst[1] by 5. Since dst is never cleared here, the caller must set its starting values.
template <typename T> inline void scatterAdd(int nc, const T* v, int n, const int* idx, T* dst)
{
    if (nc <= 0)
        return;
    if (nc == 1)
    {
        for (int i = 0; i < n; i++)
            dst[idx[i]] += v[i];
        return;
    }
    for (int i = 0; i < n; i++)
        for (int j = 0; j < nc; j++)
            dst[nc * idx[i] + j] += v[i * nc + j];
}
} // namespace vut_matrix_detail

namespace vmx = vut_matrix_detail;

void vut_mulMat3d(const double a[9], const double b[9], double c[9])
{
    vmx::mul3(a, b, c);
}

void vut_mulMat3dBT(const double a[9], const double b[9], double c[9])
{
    vmx::mul3BT(a, b, c);
}

void vut_mulMat3dAT(const double a[9], const double b[9], double c[9])
{
    vmx::mul3AT(a, b, c);
}

// Entry (i, j) is column i of a dotted with row j of b, which makes c the transpose of b times a.
void vut_mulMat3dATBT(const double a[9], const double b[9], double c[9])
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            c[3 * i + j] = a[i] * b[3 * j] + a[3 + i] * b[3 * j + 1] + a[6 + i] * b[3 * j + 2];
}

// The operands are passed in swapped order. Read row by row, c is b times a; for matrices stored
// column by column, that is a times b. vut_mulMat3d does not swap, so the two give different
// results for the same numbers.
void vut_mulMat3f(const float a[9], const float b[9], float c[9])
{
    vmx::mul3(b, a, c);
}

// Because of the swap, the transposed operand is a: c[3 * i + j] is row i of b dotted with row j
// of a.
void vut_mulMat3fBT(const float a[9], const float b[9], float c[9])
{
    vmx::mul3BT(b, a, c);
}

// Here the swap makes b the transposed operand: c[3 * i + j] is column i of b dotted with column j
// of a.
void vut_mulMat3fAT(const float a[9], const float b[9], float c[9])
{
    vmx::mul3AT(b, a, c);
}

void vut_mulMat2d(const double a[4], const double b[4], double c[4])
{
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++)
            c[2 * i + j] = a[2 * i] * b[j] + a[2 * i + 1] * b[2 + j];
}

void vut_mulMat2dBT(const double a[4], const double b[4], double c[4])
{
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++)
            c[2 * i + j] = a[2 * i] * b[2 * j] + a[2 * i + 1] * b[2 * j + 1];
}

void vut_mulMat2dAT(const double a[4], const double b[4], double c[4])
{
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++)
            c[2 * i + j] = a[i] * b[j] + a[2 + i] * b[2 + j];
}

void vut_mulMat2dATBT(const double a[4], const double b[4], double c[4])
{
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++)
            c[2 * i + j] = a[i] * b[2 * j] + a[2 + i] * b[2 * j + 1];
}

// Row-by-row product a times b, without the operand swap of vut_mulMat3f.
void vut_mulMat4f(const float a[16], const float b[16], float c[16])
{
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
        {
            c[4 * i + j] = 0;
            for (int k = 0; k < 4; k++)
                c[4 * i + j] += a[4 * i + k] * b[4 * k + j];
        }
}

void vut_mulMat4fBT(const float a[16], const float b[16], float c[16])
{
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
        {
            c[4 * i + j] = 0;
            for (int k = 0; k < 4; k++)
                c[4 * i + j] += a[4 * i + k] * b[4 * j + k];
        }
}

void vut_mulMatVec4f(const float m[16], const float x[4], float y[4])
{
    for (int i = 0; i < 4; i++)
    {
        // The sum builds up in y itself, so y must not be the same array as x.
        y[i] = 0;
        for (int k = 0; k < 4; k++)
            y[i] += m[4 * i + k] * x[k];
    }
}

void vut_mulMatVec6d(const double m[36], const double x[6], double y[6])
{
    for (int i = 0; i < 6; i++)
    {
        y[i] = 0;
        for (int k = 0; k < 6; k++)
            y[i] += m[6 * i + k] * x[k];
    }
}

// Uses the transpose of m by walking down column i.
void vut_mulMatTVec6d(const double m[36], const double x[6], double y[6])
{
    for (int i = 0; i < 6; i++)
    {
        y[i] = 0;
        for (int k = 0; k < 6; k++)
            y[i] += m[6 * k + i] * x[k];
    }
}

// The matrix is symmetric and stored as its lower triangle, row after row, in n * (n + 1) / 2
// values. Each off-diagonal value is used twice, once for its own row and once for the mirrored
// one. With a = 1, 2, 3 and x = 1, 1, y becomes 3, 5. y is cleared first, so it must not overlap
// x.
void vut_mulSymPackedVec(const double* a, const double* x, int n, double* y)
{
    vut_zeroDouble(y, n);
    for (int i = 0; i < n; i++)
    {
        // Row i starts after the 1 + 2 + ... + i values of the rows above it: row 2 starts at 3.
        // Widening i to long comes before the multiplication.
        const double* row = a + (long)i * (i + 1) / 2;
        for (int j = 0; j <= i; j++)
        {
            double v = row[j];
            y[i] += v * x[j];
            // The diagonal has no mirror image and must be counted once.
            if (j != i)
                y[j] += v * x[i];
        }
    }
}

void vut_dotf(int n, const float* a, const float* b, float* out)
{
    float s = 0;
    for (int i = 0; i < n; i++)
        s += a[i] * b[i];
    *out = s;
}

void vut_dot(int n, const double* a, const double* b, double* out)
{
    double s = 0;
    for (int i = 0; i < n; i++)
        s += a[i] * b[i];
    *out = s;
}

void vut_centroidWeighted(int n, const double* p, const double* w, double out[3])
{
    vmx::weighted(n, 3, p, w, out);
}

void vut_centroidWeightedf(int n, const float* p, const float* w, float out[3])
{
    vmx::weighted(n, 3, p, w, out);
}

// Float points with double weights: products and sums are formed in double.
void vut_centroidWeightedfd(int n, const float* p, const double* w, double out[3])
{
    vmx::weighted(n, 3, p, w, out);
}

void vut_centroidWeighted2(int n, const double* p, const double* w, double out[2])
{
    vmx::weighted(n, 2, p, w, out);
}

void vut_centroidWeighted2f(int n, const float* p, const float* w, float out[2])
{
    vmx::weighted(n, 2, p, w, out);
}

void vut_centroidWeighted9f(int n, const float* m, const float* w, float out[9])
{
    vmx::weighted(n, 9, m, w, out);
}

void vut_jacobian3f(int n, const float* x, const float* d, float out[9])
{
    vmx::jacobian(n, 3, x, d, out);
}

void vut_jacobian2f(int n, const float* x, const float* d, float out[4])
{
    vmx::jacobian(n, 2, x, d, out);
}

void vut_centroidPoints(const double* p, int n, double out[3])
{
    vmx::centroid(p, n, out);
}

void vut_centroidPointsf(const float* p, int n, float out[3])
{
    vmx::centroid(p, n, out);
}

void vut_averagePointsf(int n, const float* p, float out[3])
{
    vmx::centroid(p, n, out);
}

// The public order is column count, table, row count; columnMeans takes the row count first.
void vut_meanColumns(int m, const double* t, int n, double* out)
{
    vmx::columnMeans(n, m, t, out);
}

void vut_meanColumnsf(int m, const float* t, int n, float* out)
{
    vmx::columnMeans(n, m, t, out);
}

// Goes through columnMeans, so the totals are divided by n: rows 1, 2 and 3, 4 give 2, 3. Unlike
// vut_meanColumns, the row count comes first.
void vut_sumColumns(int n, int m, const double* t, double* out)
{
    vmx::columnMeans(n, m, t, out);
}

void vut_sumColumnsf(int n, int m, const float* t, float* out)
{
    vmx::columnMeans(n, m, t, out);
}

void vut_minColumns(int mode, int n, int m, const double* t, double* out)
{
    vmx::columnExtremes(false, mode, n, m, t, out);
}

void vut_minColumnsf(int mode, int n, int m, const float* t, float* out)
{
    vmx::columnExtremes(false, mode, n, m, t, out);
}

void vut_maxColumns(int mode, int n, int m, const double* t, double* out)
{
    vmx::columnExtremes(true, mode, n, m, t, out);
}

void vut_maxColumnsf(int mode, int n, int m, const float* t, float* out)
{
    vmx::columnExtremes(true, mode, n, m, t, out);
}

void vut_rowsEqual(int n, int m, const double* t, int* out)
{
    *out = 1;
    // Every row is compared with row 0, column by column, stopping at the first difference. The
    // negated equality makes a NaN count as different. With a single row or none, the result stays
    // 1.
    for (int i = 0; i < m; i++)
        for (int j = 1; j < n; j++)
            if (!(t[j * m + i] == t[i]))
            {
                *out = 0;
                return;
            }
}

void vut_gatherCompf(int nc, const float* src, int n, const int* idx, float* dst)
{
    vmx::gather(nc, src, n, idx, dst);
}

void vut_gatherComp(int nc, const double* src, int n, const int* idx, double* dst)
{
    vmx::gather(nc, src, n, idx, dst);
}

void vut_gatherPointsf(const float* p, int n, const int* idx, float* out)
{
    vmx::gatherPoints(p, n, idx, out);
}

void vut_gatherPointsfToD(const float* p, int n, const int* idx, double* out)
{
    vmx::gatherPoints(p, n, idx, out);
}

void vut_gatherPoints(const double* p, int n, const int* idx, double* out)
{
    vmx::gatherPoints(p, n, idx, out);
}

void vut_gatherInt(const int* src, int n, const int* idx, int* dst)
{
    for (int i = 0; i < n; i++)
        dst[i] = src[idx[i]];
}

void vut_scatterAddCompf(int nc, const float* v, int n, const int* idx, float* dst)
{
    vmx::scatterAdd(nc, v, n, idx, dst);
}

void vut_scatterAddComp(int nc, const double* v, int n, const int* idx, double* dst)
{
    vmx::scatterAdd(nc, v, n, idx, dst);
}

// Adds the same nc values to every indexed block, while vut_scatterAddCompf reads a separate block
// for each index.
void vut_scatterAddConstf(int nc, const float* v, int n, const int* idx, float* dst)
{
    if (nc <= 0)
        return;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < nc; j++)
            dst[nc * idx[i] + j] += v[j];
}

void vut_maxVec3f(const float v[3], float* out)
{
    float r = v[0] > v[1] ? v[0] : v[1];
    *out = r > v[2] ? r : v[2];
}

void vut_minVec3f(const float v[3], float* out)
{
    float r = v[0] < v[1] ? v[0] : v[1];
    *out = r < v[2] ? r : v[2];
}

void vut_minMaxf(const float* v, int n, float* min, float* max)
{
    /* an empty list has no first value to start from */
    if (n < 1)
        return;
    *min = v[0];
    *max = v[0];
    for (int i = 1; i < n; i++)
    {
        // The else is valid because *min never exceeds *max, so a new minimum cannot also be a new
        // maximum. A NaN after the first entry fails both tests and is skipped; one in v[0] stays
        // in both results.
        if (v[i] < *min)
            *min = v[i];
        else if (v[i] > *max)
            *max = v[i];
    }
}

// NaN passes both tests and is left unchanged.
void vut_clampf(float* v, int n, float lo, float hi)
{
    for (int i = 0; i < n; i++)
    {
        if (v[i] < lo)
            v[i] = lo;
        else if (v[i] > hi)
            v[i] = hi;
    }
}

// Returns the length before scaling: (3, 0, 4) returns 5 and becomes (0.6, 0, 0.8). Squaring in
// double keeps large float components from overflowing. A zero vector is left alone and returns 0,
// which the caller can test.
double vut_normalizeVec3f(float v[3])
{
    double x = v[0], y = v[1], z = v[2];
    double len = sqrt(x * x + y * y + z * z);
    if (len != 0.0)
    {
        double r = 1.0 / len;
        v[0] = (float)(x * r);
        v[1] = (float)(y * r);
        v[2] = (float)(z * r);
    }
    return len;
}

// Moves points toward c by the fraction s: 0 leaves them in place and 1 puts them all on c. With c
// = 4, p = 10 and s = 0.5 the result is 7.
void vut_shrinkPointsf(int n, float* p, const float c[3], float s)
{
    double f = 1.0 - (double)s;
    for (int k = 0; k < n; k++)
        for (int j = 0; j < 3; j++)
        {
            float d = p[3 * k + j] - c[j];
            p[3 * k + j] = (float)((double)c[j] + (double)d * f);
        }
}

void vut_polarToRectf(float* x, float* y, float r, float deg)
{
    double a = (double)deg * vmx::pi / 180.0;
    *x = (float)(cos(a) * (double)r);
    *y = (float)(sin(a) * (double)r);
}

void vut_polarToRect(double* x, double* y, double r, double deg)
{
    double a = deg * vmx::pi / 180.0;
    *x = cos(a) * r;
    *y = sin(a) * r;
}

void vut_rectToPolarf(float* r, float* deg, float x, float y)
{
    *r = sqrtf(x * x + y * y);
    // The second test is true only for NaN and sends it through atanf, so the angle becomes NaN
    // instead of one of the fixed axis angles.
    if (x != 0.0f || x != x)
    {
        float d = (float)((double)atanf(y / x) * 180.0 / vmx::pi);
        // atanf covers only -90 to 90 degrees, so the left half plane is shifted by 180: (-1, -1)
        // gives 45 and then 225. The right half plane keeps negative angles, so (1, -1) gives -45,
        // while the negative y axis is reported as 270.
        if (x < 0.0f)
            d = d + 180.0f;
        *deg = d;
    }
    else if (y == 0.0f)
        *deg = 0.0f;
    else if (y > 0.0f)
        *deg = 90.0f;
    else
        *deg = 270.0f;
}

void vut_rectToPolar(double* r, double* deg, double x, double y)
{
    *r = sqrt(x * x + y * y);
    if (x != 0.0 || x != x)
    {
        double d = atan(y / x) * 180.0 / vmx::pi;
        if (x < 0.0)
            d = 180.0 + d;
        *deg = d;
    }
    else if (y == 0.0)
        *deg = 0.0;
    else if (y > 0.0)
        *deg = 90.0;
    else
        *deg = 270.0;
}

// Each row holds four floats: lower, diagonal and upper coefficient, then the right-hand side.
// Elimination runs down the rows and substitution back up, overwriting rows on the way. There is
// no pivoting, so each diagonal must still be nonzero when it is divided by. The lower value of
// row 0 and the upper value of the last row are not read.
void vut_solveTridiagf(float* rows, int n, float* x)
{
    /* the back substitution starts at row n - 1: nothing to do for none */
    if (n < 1)
        return;
    for (int r = 1; r < n; r++)
    {
        float* cur = rows + 4 * r;
        const float* prev = cur - 4;
        // For rows (-, 2, 1, 3) and (1, 2, -, 3), m is 0.5 and the second row's diagonal and right
        // side both become 1.5. Then x[1] = 1 and x[0] = (3 - 1) / 2 = 1.
        float m = cur[0] / prev[1];
        cur[0] = m;
        cur[1] -= m * prev[2];
        cur[3] -= m * prev[3];
    }
    float* last = rows + 4 * (n - 1);
    last[3] = last[3] / last[1];
    x[n - 1] = last[3];
    for (int r = n - 2; r >= 0; r--)
    {
        float* cur = rows + 4 * r;
        cur[3] = (cur[3] - cur[2] * x[r + 1]) / cur[1];
        x[r] = cur[3];
    }
}

// Builds the row-by-row matrix that turns unit vector a onto unit vector b, using Rodrigues'
// formula. Both inputs must have length 1, since s and the dot product serve directly as sine and
// cosine of the angle. axis is written while a and b are still needed, so it must be separate
// storage.
void vut_rotMatFromVectors(const double a[3], const double b[3], double axis[3], double r[9])
{
    axis[0] = a[1] * b[2] - a[2] * b[1];
    axis[1] = a[2] * b[0] - a[0] * b[2];
    axis[2] = a[0] * b[1] - a[1] * b[0];
    double s = sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    // Parallel and opposite vectors define no unique axis. The axis is returned as zero and r is
    // not written, so callers must check the axis before using r.
    if (s == 0.0)
    {
        axis[0] = axis[1] = axis[2] = 0.0;
        return;
    }
    for (int i = 0; i < 3; i++)
        axis[i] /= s;
    const double kx = axis[0], ky = axis[1], kz = axis[2];
    // Multiplying by k is the cross product with the axis. The matrix is then identity + s * k +
    // (1 - cosine) * k * k.
    const double k[9] = {0, -kz, ky, kz, 0, -kx, -ky, kx, 0};
    double k2[9];
    vut_mulMat3d(k, k, k2);
    double c = 1.0 - (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
    for (int i = 0; i < 9; i++)
        r[i] = (i % 4 == 0 ? 1.0 : 0.0) + s * k[i] + c * k2[i];
}

// Tunes a step per component from the last three iterates. Call 0 only stores xnew, call 1 shifts
// the history, and from the third call on there are two successive changes to compare. xcur and
// xprev must be kept between calls.
void vut_adaptSteps(int iter, int n, const float* xnew, float* xcur, float* xprev, float* step)
{
    if (iter == 0)
    {
        for (int i = 0; i < n; i++)
            xcur[i] = xnew[i];
        return;
    }
    if (iter != 1)
    {
        for (int i = 0; i < n; i++)
        {
            float f = 1.0f;
            // Steps with magnitude up to 1 keep their size; the two comparisons avoid calling an
            // absolute value function.
            if (step[i] > 1.0f || -step[i] > 1.0f)
            {
                float d1 = xcur[i] - xprev[i];
                // The previous change minus the new one. Changes of 4 and then 2 give den = 2 and
                // a factor of 2; changes of 2 and then -2 give den = 4 and a factor of 0.5. Equal
                // changes make den 0 and take the upper limit directly.
                float den = d1 - (xnew[i] - xcur[i]);
                if (den == 0.0f)
                    f = 2.0f;
                else
                {
                    float q = d1 / den;
                    // Written as a negation so that NaN also falls to 0.5. Growing changes, such
                    // as 2 and then 3, give q = -2 and halve the step too.
                    if (!(q >= 0.5f))
                        f = 0.5f;
                    else if (q > 2.0f)
                        f = 2.0f;
                    else
                        f = q;
                }
            }
            step[i] *= f;
        }
    }
    for (int i = 0; i < n; i++)
    {
        // xprev must take the old xcur before xnew overwrites it.
        xprev[i] = xcur[i];
        xcur[i] = xnew[i];
    }
}
