/*
 * Evaluates points, tangents, normals and Jacobians of elements from shape functions and node
 * coordinates, in float and double through shared templates. Public functions are thin wrappers
 * that choose the types. A normal starts from two tangent sums and their cross product; where the
 * tangents are parallel it is retried just inside a quadrilateral's edge, then replaced by some
 * perpendicular direction. Normals at all nodes of a face take one of three paths: a flat corner
 * normal, derivatives kept per thread for the last element form, or summed cell normals for large
 * grids. The 3x3 inverses at the end serve the inverse maps.
 */
#include "vis_jacobian.h"

#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vut_matrix.h"

#include <math.h>
#include <stddef.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vis_jacobian
{
// Largest node counts of a line and of a surface element that the local arrays here can hold.
// Larger elements are turned away before any array is filled, so these limits and the checks
// against them belong together.
const int lineCap = 4, surfCap = 16;

/* Overloads so one template serves both precisions. */
inline void lineFunc(int sel, int n, double* v, double* d, double x)
{
    vis_LineShapeFunc(sel, n, v, d, x);
}
inline void lineFunc(int sel, int n, float* v, float* d, float x)
{
    vis_LineShapeFuncf(sel, n, v, d, x);
}
inline void func2D(int sel, int shape, int maxi, int maxj, const double xi[2], double* v, double* d)
{
    vis_ElemShapeFunc2D(sel, shape, maxi, maxj, xi, v, d);
}
inline void func2D(int sel, int shape, int maxi, int maxj, const float xi[2], float* v, float* d)
{
    vis_ElemShapeFunc2Df(sel, shape, maxi, maxj, xi, v, d);
}

// Sets components within 1e-12 of zero to a plain 0, which also turns -0.0 into 0.0. NaN fails
// both comparisons and passes through.
inline void clean(double v[3])
{
    for (int c = 0; c < 3; c++)
        if (v[c] >= -1e-12 && v[c] <= 1e-12)
            v[c] = 0.0;
}

// A zero vector stays zero instead of being divided. The tiny components go after the division, so
// the 1e-12 limit is relative to unit length.
inline void unitClean(double v[3])
{
    double len = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len != 0.0)
        for (int c = 0; c < 3; c++)
            v[c] /= len;
    clean(v);
}

template <typename T> inline void cross(const T a[3], const T b[3], T c[3])
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

template <typename T> inline void sub(const T a[3], const T b[3], T c[3])
{
    for (int k = 0; k < 3; k++)
        c[k] = a[k] - b[k];
}

inline bool isZero(const double v[3])
{
    return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0;
}

/* The perpendicular fallback reads either precision and works in double. */
template <typename T> void perp(const T a[3], const T b[3], double out[3])
{
    // Uses a, or b if a is exactly zero. With both zero there is no direction to be perpendicular
    // to, and the x axis is returned.
    double v[3] = {(double)a[0], (double)a[1], (double)a[2]};
    if (isZero(v))
    {
        v[0] = b[0];
        v[1] = b[1];
        v[2] = b[2];
        if (isZero(v))
        {
            out[0] = 1.0;
            out[1] = out[2] = 0.0;
            return;
        }
    }
    unitClean(v);
    // Crosses v with the x axis unless v nearly lies along it, where that product would vanish;
    // then the y axis is used. For v = (1,0,0) the result is (0,0,-1). The first branch gives a
    // length above 0.43, the second at least 0.9, so out is never zero but is not unit length
    // either; callers in need of a unit vector normalise it.
    if (fabs(v[0]) < 0.9)
    {
        out[0] = 0.0;
        out[1] = -v[2];
        out[2] = v[1];
    }
    else
    {
        out[0] = v[2];
        out[1] = 0.0;
        out[2] = -v[0];
    }
}

/* Weighted sums and Jacobians share one loop: M[a][b] = sum A_j[a] B_j[b]
   with the accumulator type R. */
template <int RA, int RB, typename TA, typename TB, typename R>
inline void outer(int n, const TA (*A)[RA], const TB (*B)[RB], R* M)
{
    /* sums in locals: M may alias the inputs as far as the compiler
       knows, which would keep every partial sum in memory */
    R m[RA * RB];
    for (int i = 0; i < RA * RB; i++)
        m[i] = 0;
    // Row a of the result is the derivative of position along natural direction a, which is the
    // layout the inverse maps count on. Both factors are converted to R before the multiplication,
    // so float coordinates with a double result lose nothing in the products.
    for (int j = 0; j < n; j++)
        for (int a = 0; a < RA; a++)
            for (int b = 0; b < RB; b++)
                m[a * RB + b] += (R)A[j][a] * (R)B[j][b];
    for (int i = 0; i < RA * RB; i++)
        M[i] = m[i];
}

// Sums straight into p after clearing it, so p must not be one of the points or weights. R sets
// the precision of products and sums.
template <typename TW, typename TP, typename R>
inline void weighted(int n, const TW* w, const TP (*pts)[3], R* p)
{
    p[0] = p[1] = p[2] = 0;
    for (int j = 0; j < n; j++)
        for (int c = 0; c < 3; c++)
            p[c] += (R)w[j] * (R)pts[j][c];
}

/* The normal from the shape-function derivatives d at a point; false,
   with the tangents ar and as, when they are parallel there. */
template <int N, typename T>
bool normalFromN(int n, const T* d, const T (*xyz)[3], double out[3], T ar[3], T as[3])
{
    /* N > 0: the node count known when compiled (the four-node face of a
       solid's skin, a million times over), the same sums in the same order */
    if (N > 0)
        n = N;
    /* sums in locals, which the inputs cannot alias */
    T r[3] = {0, 0, 0}, s[3] = {0, 0, 0};
    // d holds the derivative pairs node by node: d[2j] along the first natural direction, d[2j +
    // 1] along the second.
    for (int j = 0; j < n; j++)
        for (int c = 0; c < 3; c++)
        {
            r[c] += d[2 * j] * xyz[j][c];
            s[c] += d[2 * j + 1] * xyz[j][c];
        }
    // Handed out before the test below, because the caller builds its fallback direction from them
    // when the result is false.
    for (int c = 0; c < 3; c++)
    {
        ar[c] = r[c];
        as[c] = s[c];
    }
    T cr[3];
    // The cross product itself is formed in T; only its components are widened for the
    // normalisation.
    cross(r, s, cr);
    double c[3] = {(double)cr[0], (double)cr[1], (double)cr[2]};
    // Exact test: nearly parallel tangents still yield a normal.
    if (isZero(c))
        return false;
    unitClean(c);
    for (int k = 0; k < 3; k++)
        out[k] = c[k];
    return true;
}

template <typename T>
bool normalFrom(int n, const T* d, const T (*xyz)[3], double out[3], T ar[3], T as[3])
{
    // Sends four-node faces to the instantiation with a fixed loop count; all others pass 0 and
    // use n at run time.
    if (n == 4)
        return normalFromN<4>(n, d, xyz, out, ar, as);
    return normalFromN<0>(n, d, xyz, out, ar, as);
}

/* Normal at a natural point. The float form sums the tangents in float and
   carries the cross product on in double. */
template <typename T>
void elemNormal(int shape, int maxi, int maxj, const T (*xyz)[3], const T nat[2], double out[3])
{
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, 0, &n);
    // More nodes than d can hold: the answer is a zero vector, not the perpendicular fallback.
    if (n > surfCap)
    {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    T d[2 * surfCap] = {};
    // If n is 0, d stays zero, both tangents vanish and the fallback ends at the x axis.
    if (n > 0)
        func2D(2, shape, maxi, maxj, nat, (T*)nullptr, d);
    T ar[3], as[3];
    if (normalFrom(n, d, xyz, out, ar, as))
        return;
    // A collapsed edge of a quadrilateral kills the tangent only on the
    // edge itself: look just inside it.
    if (shape == SYS_SHAPE_QUADRILATERAL &&
        (nat[0] == 1 || nat[0] == -1 || nat[1] == 1 || nat[1] == -1))
    {
        // Both coordinates shrink, so (1, -0.5) becomes (0.999, -0.4995). Neither is then 1 or -1
        // for a point of the element, so the recursion goes one level deep and a second failure
        // falls through to the perpendicular.
        const T in[2] = {(T)(nat[0] * 0.999), (T)(nat[1] * 0.999)};
        elemNormal(shape, maxi, maxj, xyz, in, out);
        return;
    }
    double c[3];
    perp(ar, as, c);
    unitClean(c);
    for (int k = 0; k < 3; k++)
        out[k] = c[k];
}

/* Flat corner-based normal written to count nodes. */
template <typename T>
void flatNormal(const T a0[3], const T a1[3], const T b0[3], const T b1[3], int count, T (*nrm)[3])
{
    // The normal is the cross product of a1 - a0 and b1 - b0. Triangles and polygons pass two
    // edges from node 0; the quadrilateral passes its two diagonals, which also gives a normal
    // when its four corners are not in one plane.
    T e1[3], e2[3], cr[3];
    sub(a1, a0, e1);
    sub(b1, b0, e2);
    cross(e1, e2, cr);
    double c[3] = {(double)cr[0], (double)cr[1], (double)cr[2]};
    if (isZero(c))
        perp(e1, e2, c);
    unitClean(c);
    for (int k = 0; k < count; k++)
        for (int m = 0; m < 3; m++)
            nrm[k][m] = (T)c[m];
}

template <typename T> inline void addTo(T v[3], const T w[3])
{
    // Sums run in double whatever the storage; float storage rounds each one.
    for (int m = 0; m < 3; m++)
        v[m] = (T)((double)v[m] + (double)w[m]);
}

template <typename T> void gridNormals(int shape, int maxi, int rows, const T (*x)[3], T (*nrm)[3])
{
    // A triangle's rows shrink by one node each: with maxi = 5 they hold 5, 4, 3, 2 and 1 nodes,
    // 15 in all, and start at 0, 5, 9, 12 and 14. A quadrilateral has maxi nodes in each row.
    int total = shape == SYS_SHAPE_TRIANGLE ? maxi * (maxi + 1) / 2 : maxi * rows;
    for (int k = 0; k < total; k++)
        nrm[k][0] = nrm[k][1] = nrm[k][2] = 0;
    T d1[3], d2[3], w[3];
    if (shape == SYS_SHAPE_TRIANGLE)
    {
        int start = 0;
        for (int len = maxi; len >= 2; start += len, len--)
            for (int i = 0; i + 1 < len; i++)
            {
                // Node a, its right neighbour and the node above a in the next row. With maxi = 5
                // and the row starting at 5, i = 1 gives nodes 6, 7 and 10. These upright cells
                // together touch every node of the grid.
                int a = start + i, c = a + len;
                sub(x[a + 1], x[a], d1);
                sub(x[c], x[a + 1], d2);
                // Not normalised, so each cell counts in proportion to its area.
                cross(d1, d2, w);
                addTo(nrm[a], w);
                addTo(nrm[a + 1], w);
                addTo(nrm[c], w);
            }
    }
    else
    {
        for (int r = 0; r + 1 < rows; r++)
            for (int i = 0; i + 1 < maxi; i++)
            {
                int a = r * maxi + i;
                // The cross product of the diagonals has twice the cell's area as its length. For
                // maxi = 5, r = 1 and i = 2, a is 7 and the corners are 7, 8, 13 and 12.
                sub(x[a + maxi + 1], x[a], d1);
                sub(x[a + maxi], x[a + 1], d2);
                cross(d1, d2, w);
                addTo(nrm[a], w);
                addTo(nrm[a + 1], w);
                addTo(nrm[a + maxi], w);
                addTo(nrm[a + maxi + 1], w);
            }
    }
    for (int k = 0; k < total; k++)
    {
        double len = sqrt((double)nrm[k][0] * nrm[k][0] + (double)nrm[k][1] * nrm[k][1] +
                          (double)nrm[k][2] * nrm[k][2]);
        // A node whose cell normals cancel or are all zero keeps a zero normal; there is no
        // perpendicular fallback on this path.
        if (len != 0.0)
            for (int m = 0; m < 3; m++)
                nrm[k][m] = (T)(nrm[k][m] / len);
    }
}

/* The normals at the four nodes of a four-node face from the derivatives
   there, written to nrm; a bit per node whose tangents are parallel (left
   for the caller). Scalar: the nodes one after another as normalFrom
   takes them. */
template <typename T, size_t W> int fourNormals(const T (*d)[W], const T (*xyz)[3], T (*nrm)[3])
{
    int done = 0;
    for (int k = 0; k < 4; k++)
    {
        double c[3];
        T ar[3], as[3];
        if (normalFromN<4>(4, d[k], xyz, c, ar, as))
        {
            for (int m = 0; m < 3; m++)
                nrm[k][m] = (T)c[m];
            // Bit k reports that nrm[k] was written. A node without its bit is left untouched.
            done |= 1 << k;
        }
    }
    return done;
}

#if defined(__SSE2__)
/* The four nodes side by side, a lane each: the skin of a solid mesh is
   almost all four-node faces. Every lane does what normalFrom does, in its
   order (no fused multiply-add), so the normals are the same bits: float
   tangent sums and cross product, then the length, the division and the
   clean-up of tiny components in double. */
template <size_t W> int fourNormals(const float (*d)[W], const float (*xyz)[3], float (*nrm)[3])
{
    // Float calls take this overload because it is the more specialised one; double calls keep the
    // scalar template. Changes to the arithmetic in either must be matched in the other to keep
    // their results equal.
    __m128 r[3], s[3];
    for (int c = 0; c < 3; c++)
        r[c] = s[c] = _mm_setzero_ps();
    for (int j = 0; j < 4; j++)
    {
        // Lane k carries the derivative at node k with respect to which node j is weighted, while
        // the coordinate of node j is the same in all lanes.
        const __m128 dr = _mm_setr_ps(d[0][2 * j], d[1][2 * j], d[2][2 * j], d[3][2 * j]);
        const __m128 ds =
            _mm_setr_ps(d[0][2 * j + 1], d[1][2 * j + 1], d[2][2 * j + 1], d[3][2 * j + 1]);
        for (int c = 0; c < 3; c++)
        {
            const __m128 x = _mm_set1_ps(xyz[j][c]);
            r[c] = _mm_add_ps(r[c], _mm_mul_ps(dr, x));
            s[c] = _mm_add_ps(s[c], _mm_mul_ps(ds, x));
        }
    }
    __m128 cr[3];
    cr[0] = _mm_sub_ps(_mm_mul_ps(r[1], s[2]), _mm_mul_ps(r[2], s[1]));
    cr[1] = _mm_sub_ps(_mm_mul_ps(r[2], s[0]), _mm_mul_ps(r[0], s[2]));
    cr[2] = _mm_sub_ps(_mm_mul_ps(r[0], s[1]), _mm_mul_ps(r[1], s[0]));
    const __m128 zero = _mm_setzero_ps();
    // One bit per lane whose cross product is exactly zero in all three components, the vector
    // form of the isZero test.
    const int flat =
        _mm_movemask_ps(_mm_and_ps(_mm_and_ps(_mm_cmpeq_ps(cr[0], zero), _mm_cmpeq_ps(cr[1], zero)),
                                   _mm_cmpeq_ps(cr[2], zero)));
    const __m128d lo = _mm_set1_pd(-1e-12), hi = _mm_set1_pd(1e-12), zd = _mm_setzero_pd();
    float out[3][4];
    for (int half = 0; half < 2; half++)
    {
        __m128d v[3];
        // Only two doubles fit a register, so the lanes go in two halves: 0 and 1 first, then 2
        // and 3 moved down from the upper half.
        for (int c = 0; c < 3; c++)
            v[c] = _mm_cvtps_pd(half ? _mm_movehl_ps(cr[c], cr[c]) : cr[c]);
        const __m128d len = _mm_sqrt_pd(_mm_add_pd(
            _mm_add_pd(_mm_mul_pd(v[0], v[0]), _mm_mul_pd(v[1], v[1])), _mm_mul_pd(v[2], v[2])));
        const __m128d some = _mm_cmpneq_pd(len, zd);
        for (int c = 0; c < 3; c++)
        {
            // Selects the quotient where the length is non-zero and the unchanged component
            // elsewhere, so the result of dividing by zero in a flat lane is masked out.
            __m128d u =
                _mm_or_pd(_mm_and_pd(some, _mm_div_pd(v[c], len)), _mm_andnot_pd(some, v[c]));
            const __m128d tiny = _mm_and_pd(_mm_cmpge_pd(u, lo), _mm_cmple_pd(u, hi));
            // Clears the lanes within the 1e-12 limit to 0, as clean does.
            u = _mm_andnot_pd(tiny, u);
            const __m128 f = _mm_cvtpd_ps(u);
            out[c][2 * half] = _mm_cvtss_f32(f);
            out[c][2 * half + 1] = _mm_cvtss_f32(_mm_shuffle_ps(f, f, 1));
        }
    }
    // Flat lanes are not stored, which leaves those nodes to the caller.
    for (int k = 0; k < 4; k++)
        if (!((flat >> k) & 1))
            for (int c = 0; c < 3; c++)
                nrm[k][c] = out[c][k];
    // With only node 2 flat, flat is 4 and the result is 11, the bits of nodes 0, 1 and 3.
    return ~flat & 15;
}
#endif

template <typename T>
void nodeNormals(int shape, int maxi, int maxj, const T (*xyz)[3], T (*nrm)[3])
{
    // Straight-sided triangles have one normal, shared by their three nodes.
    if (shape == SYS_SHAPE_TRIANGLE && maxi <= 2)
    {
        flatNormal(xyz[0], xyz[1], xyz[0], xyz[2], 3, nrm);
        return;
    }
    if (shape == SYS_SHAPE_QUADRILATERAL && maxi == 0)
    {
        flatNormal(xyz[0], xyz[2], xyz[1], xyz[3], 4, nrm);
        return;
    }
    if (shape == SYS_SHAPE_POLYGON)
    {
        // The first three nodes decide the normal for the whole polygon, whose node count is maxi.
        flatNormal(xyz[0], xyz[1], xyz[0], xyz[2], maxi, nrm);
        return;
    }
    // Only the low 16 bits of maxj serve as the row count here; the calls below still receive the
    // full value, and the cache compares it in full.
    const int b = maxj & 0xffff;
    // Below five nodes per side the shape-function derivatives give the normals. Anything larger
    // goes to the grid sums at the end.
    if (b < 5 && maxi < 5)
    {
        int n = 0;
        vis_ElemNodeNum(shape, maxi, maxj, 0, &n);
        if (n > surfCap)
        {
            for (int k = 0; k < n; k++)
                nrm[k][0] = nrm[k][1] = nrm[k][2] = 0;
            return;
        }
        /* Faces come one after another, mostly of one form: the natural
           nodes and the derivatives there are kept for the form last
           asked, which leaves the sums as elemNormal makes them. */
        static thread_local struct
        {
            // The starting shape of -1 makes the first real request fill the cache. Each thread
            // has its own copy, and each precision its own type, so no locking is needed.
            int shape = -1, maxi = 0, maxj = 0, n = 0;
            T rs[surfCap][2];
            T d[surfCap][2 * surfCap];
        } form;
        if (form.shape != shape || form.maxi != maxi || form.maxj != maxj)
        {
            double nat[surfCap][3] = {};
            vis_ElemNatCoords(shape, maxi, maxj, 0, nat);
            for (int k = 0; k < n; k++)
            {
                form.rs[k][0] = (T)nat[k][0];
                form.rs[k][1] = (T)nat[k][1];
                for (int j = 0; j < 2 * surfCap; j++)
                    form.d[k][j] = 0;
                // Row k holds the derivatives of all nodes' functions taken at node k. Entries
                // beyond the n nodes stay zero.
                if (n > 0)
                    func2D(2, shape, maxi, maxj, form.rs[k], (T*)nullptr, form.d[k]);
            }
            // The key is stored after the tables are filled, so it describes values already in
            // place. Any new input that changes the derivatives must join both the key and the
            // comparison above.
            form.shape = shape;
            form.maxi = maxi;
            form.maxj = maxj;
            form.n = n;
        }
        int k = 0;
        if (n == 4)
        {
            const int done = fourNormals(form.d, xyz, nrm);
            for (; k < 4; k++)
                if (!((done >> k) & 1))
                {
                    double c[3];
                    // Tangents are parallel at this node. elemNormal repeats the sums there and
                    // goes on to its edge and perpendicular fallbacks.
                    elemNormal(shape, maxi, maxj, xyz, form.rs[k], c);
                    for (int m = 0; m < 3; m++)
                        nrm[k][m] = (T)c[m];
                }
        }
        // After the four-node branch k is already 4 and this loop does nothing; for other counts
        // it starts at 0.
        for (; k < n; k++)
        {
            double c[3];
            T ar[3], as[3];
            if (!normalFrom(n, form.d[k], xyz, c, ar, as))
                elemNormal(shape, maxi, maxj, xyz, form.rs[k], c);
            for (int m = 0; m < 3; m++)
                nrm[k][m] = (T)c[m];
        }
        return;
    }
    gridNormals(shape, maxi, b, xyz, nrm);
}

template <typename T> void lineTangent(int n, int count, const T (*xyz)[3], T t[3], T x)
{
    t[0] = t[1] = t[2] = 0;
    // A count of 0 means a plain two-node line. The result is cleared before the range check, so
    // an unsupported count returns a zero tangent.
    const int m = n == 0 ? 2 : n;
    if (n < 0 || m > lineCap)
        return;
    T d[lineCap] = {};
    lineFunc(2, count, (T*)nullptr, d, x);
    for (int j = 0; j < m; j++)
        for (int c = 0; c < 3; c++)
            t[c] += d[j] * xyz[j][c];
    double len = sqrt((double)t[0] * t[0] + (double)t[1] * t[1] + (double)t[2] * t[2]);
    // Coinciding nodes, or a point where the derivative vanishes, leave the tangent at zero
    // instead of dividing by zero.
    if (len != 0.0)
    {
        double s = 1.0 / len;
        for (int c = 0; c < 3; c++)
            t[c] = (T)(t[c] * s);
    }
}
} // namespace vis_jacobian

// Takes 0 as a two-node line, while the shape function still receives the n given. A negative
// count or one above four yields the coordinate origin.
void vis_LinePoint(int n, const double xyz[][3], double p[3], double x)
{
    const int m = n == 0 ? 2 : n;
    double v[vis_jacobian::lineCap] = {};
    if (m < 0 || m > vis_jacobian::lineCap)
    {
        p[0] = p[1] = p[2] = 0.0;
        return;
    }
    vis_LineShapeFunc(1, n, v, nullptr, x);
    vut_centroidWeighted(m, &xyz[0][0], v, p);
}

void vis_ElemPoint2D(int shape, int maxi, int maxj, const double xyz[][3], const double nat[2],
                     double p[3])
{
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, 0, &n);
    double v[vis_jacobian::surfCap] = {};
    // An oversized element is treated as having no nodes, so neither the shape functions nor the
    // sum run past the end of v.
    if (n > vis_jacobian::surfCap)
        n = 0;
    if (n > 0)
        vis_ElemShapeFunc2D(1, shape, maxi, maxj, nat, v, nullptr);
    vut_centroidWeighted(n, &xyz[0][0], v, p);
}

void vis_ElemPoint3D(int shape, int maxi, int maxj, int maxk, const double xyz[][3],
                     const double nat[3], double p[3])
{
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &n);
    double v[64] = {};
    // Same guard as for surfaces, with room for 64 nodes.
    if (n > 64)
        n = 0;
    if (n > 0)
        vis_ElemShapeFunc3D(1, shape, maxi, maxj, maxk, nat, v, nullptr);
    vut_centroidWeighted(n, &xyz[0][0], v, p);
}

void vis_LineTangent(int n, const double xyz[][3], double t[3], double x)
{
    vis_jacobian::lineTangent(n, n, xyz, t, x);
}

void vis_LineTangentf(int n, const float xyz[][3], float t[3], float x)
{
    // Here a count of 0 reaches the shape function as 2, whereas the double form passes the 0 on.
    vis_jacobian::lineTangent(n, n == 0 ? 2 : n, xyz, t, x);
}

// The result is perpendicular to a, or to b when a is zero, and is not normalised: a = (0.6,0.8,0)
// gives a vector of length 0.8.
void vut_perpVector(const double a[3], const double b[3], double out[3])
{
    vis_jacobian::perp(a, b, out);
}

void vut_perpVectorf(const float a[3], const float b[3], double out[3])
{
    vis_jacobian::perp(a, b, out);
}

void vis_ElemNormal(int shape, int maxi, int maxj, const double xyz[][3], const double nat[2],
                    double nrm[3])
{
    vis_jacobian::elemNormal(shape, maxi, maxj, xyz, nat, nrm);
}

void vis_ElemNormalf(int shape, int maxi, int maxj, const float xyz[][3], const float nat[2],
                     float nrm[3])
{
    double c[3];
    vis_jacobian::elemNormal(shape, maxi, maxj, xyz, nat, c);
    for (int m = 0; m < 3; m++)
        nrm[m] = (float)c[m];
}

void vis_ElemNodeNormals(int shape, int maxi, int maxj, const double xyz[][3], double nrm[][3])
{
    vis_jacobian::nodeNormals(shape, maxi, maxj, xyz, nrm);
}

void vis_ElemNodeNormalsf(int shape, int maxi, int maxj, const float xyz[][3], float nrm[][3])
{
    vis_jacobian::nodeNormals(shape, maxi, maxj, xyz, nrm);
}

void vis_ElemJacobian(int n, const double dN[][3], const double xyz[][3], double J[9])
{
    vis_jacobian::outer(n, dN, xyz, J);
}

void vis_ElemJacobianf(int n, const float dN[][3], const float xyz[][3], float J[9])
{
    vis_jacobian::outer(n, dN, xyz, J);
}

// Float coordinates with double derivatives: each coordinate is widened before its product, so the
// sums run wholly in double.
void vis_ElemJacobianfd(int n, const double dN[][3], const float xyz[][3], double J[9])
{
    vis_jacobian::outer(n, dN, xyz, J);
}

void vis_ElemJacobianSurf(int n, const double dN[][2], const double xyz[][3], double T[6])
{
    vis_jacobian::outer(n, dN, xyz, T);
}

void vis_ElemJacobianSurff(int n, const float dN[][2], const float xyz[][3], float T[6])
{
    vis_jacobian::outer(n, dN, xyz, T);
}

void vis_ElemJacobianSurffd(int n, const double dN[][2], const float xyz[][3], double T[6])
{
    vis_jacobian::outer(n, dN, xyz, T);
}

void vis_ElemJacobian2D(int n, const double dN[][2], const double xy[][2], double J[4])
{
    vis_jacobian::outer(n, dN, xy, J);
}

void vis_ElemJacobian2Df(int n, const float dN[][2], const float xy[][2], float J[4])
{
    vis_jacobian::outer(n, dN, xy, J);
}

void vut_interpPoint(int n, const double w[], const double pts[][3], double p[3])
{
    vis_jacobian::weighted(n, w, pts, p);
}

// Products and sums all stay in float here; the form that follows takes double weights and sums
// the same float points in double.
void vut_sumPointsf(int n, const float w[], const float pts[][3], float p[3])
{
    vis_jacobian::weighted(n, w, pts, p);
}

void vut_interpPointfd(int n, const double w[], const float pts[][3], double p[3])
{
    vis_jacobian::weighted(n, w, pts, p);
}

void vut_invMat3d(int flag, const double A[9], double Ainv[9], double* det)
{
    // The three cofactors for expansion down the first column are also the first row of the
    // inverse, so the determinant needs no extra products. For diag(2,4,5), c00 is 20, d is 40 and
    // Ainv[0] is 20/40 = 0.5.
    const double c00 = A[4] * A[8] - A[5] * A[7];
    const double c10 = A[2] * A[7] - A[1] * A[8];
    const double c20 = A[1] * A[5] - A[2] * A[4];
    const double d = A[0] * c00 + A[3] * c10 + A[6] * c20;
    *det = d;
    // A zero determinant or a non-zero flag leaves Ainv untouched, so callers must check det
    // first.
    if (d == 0.0 || flag)
        return;
    const double q = 1.0 / d;
    // Ainv must not overlap A, whose entries are still read for the rows below.
    Ainv[0] = c00 * q;
    Ainv[1] = c10 * q;
    Ainv[2] = c20 * q;
    Ainv[3] = (A[5] * A[6] - A[3] * A[8]) * q;
    Ainv[4] = (A[0] * A[8] - A[2] * A[6]) * q;
    Ainv[5] = (A[2] * A[3] - A[0] * A[5]) * q;
    Ainv[6] = (A[3] * A[7] - A[4] * A[6]) * q;
    Ainv[7] = (A[1] * A[6] - A[0] * A[7]) * q;
    Ainv[8] = (A[0] * A[4] - A[1] * A[3]) * q;
}

void vut_invMat3f(int flag, const float A[9], float Ainv[9], float* det)
{
    // All cofactors are collected here before anything is stored, so unlike the double form this
    // one can write its result over A.
    float c[9];
    c[0] = A[4] * A[8] - A[5] * A[7];
    c[1] = A[2] * A[7] - A[1] * A[8];
    c[2] = A[1] * A[5] - A[2] * A[4];
    // The determinant sums in double to keep cancellation out of the test.
    const float d = (float)((double)A[0] * c[0] + (double)A[3] * c[1] + (double)A[6] * c[2]);
    *det = d;
    if (d == 0.0f || flag)
        return;
    const float q = 1.0f / d;
    c[3] = A[5] * A[6] - A[3] * A[8];
    c[4] = A[0] * A[8] - A[2] * A[6];
    c[5] = A[2] * A[3] - A[0] * A[5];
    c[6] = A[3] * A[7] - A[4] * A[6];
    c[7] = A[1] * A[6] - A[0] * A[7];
    c[8] = A[0] * A[4] - A[1] * A[3];
    for (int i = 0; i < 9; i++)
        Ainv[i] = (float)((double)c[i] * (double)q);
}
