/* vis_polyinv.cpp - polygon and polyhedron inversion over simplex fans. */
#include "vis_polyinv.h"

#include "vis_pointinv.h"
#include "vut_matrix.h"

namespace vis_polyinv
{
// The overloads of centroid, tri and tet let the templates below reach the double or single
// precision routine through the argument type alone.
inline void centroid(const double* p, int n, double out[3])
{
    vut_centroidPoints(p, n, out);
}
inline void centroid(const float* p, int n, float out[3])
{
    vut_centroidPointsf(p, n, out);
}
inline void tri(const double* t, const double* p, double* rs, double* rsc, double* pos, int* st)
{
    vis_ElemInvMap2D(2, 2, 0, 3, t, p, rs, rsc, pos, st);
}
inline void tri(const float* t, const float* p, float* rs, float* rsc, float* pos, int* st)
{
    vis_ElemInvMap2Df(2, 2, 0, 3, t, p, rs, rsc, pos, st);
}
inline void tet(const double* t, const double* p, double* rst, double* rstc, int* st)
{
    vis_ElemInvMap3D(4, 2, 0, 0, 4, t, p, rst, rstc, st);
}
inline void tet(const float* t, const float* p, float* rst, float* rstc, int* st)
{
    vis_ElemInvMap3Df(4, 2, 0, 0, 4, t, p, rst, rstc, st);
}

template <typename T> T max3(T a, T b, T c)
{
    T m = a > b ? a : b;
    return m > c ? m : c;
}

// r and s weigh list points k and k + 1, so x = r + s is 0 at the centre and 1 on the edge, and f
// = s / (r + s) is the share towards point k + 1. With r = s = 0.25 in triangle 2, f = 0.5, x =
// 0.5 and y = 20.5. At the centre f is undefined, so the pair becomes (0, 10k).
template <typename T> void encodePolygon(T r, T s, int k, T* xy)
{
    T x = 0, f = 0;
    if (r + s != 0)
    {
        f = s / (r + s);
        x = f != 0 ? s / f : r;
    }
    xy[0] = x;
    xy[1] = (T)(10 * k) + f;
}

// rst weighs the face centroid and the two ends of edge k, so their sum c is 0 at the body
// centroid and 1 on the face. The shares of the two ends are taken relative to c: rst = (0.2, 0.2,
// 0.1) on edge 3 gives c = 0.5 and the triple (0.5, 30.4, 0.2).
template <typename T> void encodePolyhedron(const T* rst, int k, T* xyz)
{
    const T c = rst[0] + rst[1] + rst[2];
    if (c != 0)
    {
        xyz[0] = c;
        xyz[1] = (T)(10 * k) + rst[1] / c;
        xyz[2] = rst[2] / c;
    }
    else
    {
        xyz[0] = 0;
        xyz[1] = (T)(10 * k);
        xyz[2] = 0;
    }
}

template <typename T>
void polygon(int n, const T* x, const T* p, T* xy, T* xyc, T* pos, int* status)
{
    *status = 1;
    // Without two points there is no edge to fan over: status stays 1 and the other outputs are
    // left unwritten.
    if (n < 2)
        return;
    T c[3];
    // The closing repeat is left out, since counting the first point twice would shift the centre.
    centroid(x, n - 1, c);
    T best[2] = {0, 0}, bestc[2] = {0, 0}, bestm = 0;
    int bestk = -1;
    for (int k = 0; k <= n - 2; k++)
    {
        T t[9], rs[2] = {0, 0}, rsc[2] = {0, 0}, posk[3] = {0, 0, 0};
        for (int d = 0; d < 3; d++)
        {
            t[d] = c[d];
            t[3 + d] = x[3 * k + d];
            t[6 + d] = x[3 * (k + 1) + d];
        }
        int st = 1;
        tri(t, p, rs, rsc, posk, &st);
        const T r = rs[0], s = rs[1], w = 1 - r - s;
        const bool inside = r >= 0 && r <= 1 && s >= 0 && s <= 1 && w >= 0 && w <= 1;
        const T m = max3(r, s, w);
        // Triangle 0 is taken unconditionally, so bestk is valid when it is encoded. A later
        // triangle replaces it if it contains the point or if its largest weight is smaller, which
        // serves as the measure of nearness.
        if (inside || k == 0 || m < bestm)
        {
            best[0] = r;
            best[1] = s;
            bestc[0] = rsc[0];
            bestc[1] = rsc[1];
            bestm = m;
            bestk = k;
            for (int d = 0; d < 3; d++)
                pos[d] = posk[d];
            *status = inside ? 0 : st;
        }
        // On an edge shared by two triangles the lower k wins.
        if (inside)
            break;
    }
    encodePolygon(best[0], best[1], bestk, xy);
    encodePolygon(bestc[0], bestc[1], bestk, xyc);
}

/* Index just past the face opened at o: its closing repeat, or the end. */
inline int faceEnd(const int* list, int count, int o)
{
    int j = o + 1;
    while (j < count && list[j] != list[o])
        j++;
    return j;
}

template <typename T>
void polyhedron(const int* list, int count, const T* x, const T* p, T* xyz, T* xyzc, int* status)
{
    *status = 1;
    if (count < 2)
        return;
    // body centroid: the mean of the face centroids
    double B[3] = {0, 0, 0};
    int faces = 0;
    for (int o = 0; o < count;)
    {
        const int e = faceEnd(list, count, o);
        T F[3];
        centroid(x + 3 * o, e - o, F);
        // The sum is kept in double for either T, and each face counts once whatever its number of
        // edges.
        for (int d = 0; d < 3; d++)
            B[d] += F[d];
        faces++;
        o = e + 1;
    }
    T b[3];
    for (int d = 0; d < 3; d++)
        b[d] = (T)(B[d] / faces);

    T best[3] = {0, 0, 0}, bestc[3] = {0, 0, 0}, bestm = 0;
    // k is not reset between faces, because the encoding numbers edges over the whole list: after
    // a first face of 4 edges the next one starts at k = 4, so y = 40.
    int bestk = -1, k = 0;
    for (int o = 0; o < count;)
    {
        const int e = faceEnd(list, count, o);
        T F[3];
        centroid(x + 3 * o, e - o, F);
        // A closed face ends its last edge on the repeat at e; otherwise j stops at the final
        // entry so that x is not read past its end.
        const int last = e < count ? e : count - 1;
        for (int j = o + 1; j <= last; j++, k++)
        {
            T t[12], rst[3] = {0, 0, 0}, rstc[3] = {0, 0, 0};
            for (int d = 0; d < 3; d++)
            {
                t[d] = b[d];
                t[3 + d] = F[d];
                t[6 + d] = x[3 * (j - 1) + d];
                t[9 + d] = x[3 * j + d];
            }
            int st = 1;
            tet(t, p, rst, rstc, &st);
            const T w = 1 - rst[0] - rst[1] - rst[2];
            // m is the largest of the four weights, w being that of the body centroid.
            const T m = max3(rst[0], rst[1], rst[2]) > w ? max3(rst[0], rst[1], rst[2]) : w;
            if (st == 0 || bestk < 0 || m < bestm)
            {
                for (int d = 0; d < 3; d++)
                {
                    best[d] = rst[d];
                    bestc[d] = rstc[d];
                }
                bestm = m;
                bestk = k;
                *status = st;
            }
            // The first tetrahedron reporting 0 ends the search; failing that, the whole list is
            // tried and the best candidate is encoded after the loop.
            if (st == 0)
            {
                encodePolyhedron(best, bestk, xyz);
                encodePolyhedron(bestc, bestk, xyzc);
                return;
            }
        }
        o = e + 1;
    }
    if (bestk >= 0)
    {
        encodePolyhedron(best, bestk, xyz);
        encodePolyhedron(bestc, bestk, xyzc);
    }
}
} // namespace vis_polyinv

void vis_PolygonInvMap(int n, const double x[], const double p[3], double xy[2], double xyc[2],
                       double pos[3], int* status)
{
    vis_polyinv::polygon(n, x, p, xy, xyc, pos, status);
}

void vis_PolygonInvMapf(int n, const float x[], const float p[3], float xy[2], float xyc[2], float pos[3],
                        int* status)
{
    vis_polyinv::polygon(n, x, p, xy, xyc, pos, status);
}

void vis_PolyhedronInvMap(const int list[], int count, const double x[], const double p[3], double xyz[3],
                          double xyzc[3], int* status)
{
    vis_polyinv::polyhedron(list, count, x, p, xyz, xyzc, status);
}

void vis_PolyhedronInvMapf(const int list[], int count, const float x[], const float p[3], float xyz[3],
                           float xyzc[3], int* status)
{
    vis_polyinv::polyhedron(list, count, x, p, xyz, xyzc, status);
}
