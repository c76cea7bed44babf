/* vis_shapefunc_impl.h - what the shape-function units share. Internal to
 * the element library.
 *
 * Closed-form families are written once over a number type that is either
 * the plain float or double (values only) or a forward-mode dual number
 * carrying the natural gradient, so that every derivative is the exact
 * derivative of the formula that gives the value.
 */
#ifndef VIS_SHAPEFUNC_IMPL_H
#define VIS_SHAPEFUNC_IMPL_H

namespace vis_shapefunc_impl
{
template <typename T, int D> struct Dual
{
    typedef T scalar;
    T v;
    T g[D];
};

template <typename T, int D> inline Dual<T, D> var(T x, int dir)
{
    Dual<T, D> r;
    r.v = x;
    for (int d = 0; d < D; d++)
        r.g[d] = d == dir ? T(1) : T(0);
    return r;
}

template <typename T, int D> inline Dual<T, D> operator+(const Dual<T, D>& a, const Dual<T, D>& b)
{
    Dual<T, D> r;
    r.v = a.v + b.v;
    for (int d = 0; d < D; d++)
        r.g[d] = a.g[d] + b.g[d];
    return r;
}
template <typename T, int D> inline Dual<T, D> operator-(const Dual<T, D>& a, const Dual<T, D>& b)
{
    Dual<T, D> r;
    r.v = a.v - b.v;
    for (int d = 0; d < D; d++)
        r.g[d] = a.g[d] - b.g[d];
    return r;
}
template <typename T, int D> inline Dual<T, D> operator*(const Dual<T, D>& a, const Dual<T, D>& b)
{
    Dual<T, D> r;
    r.v = a.v * b.v;
    for (int d = 0; d < D; d++)
        r.g[d] = a.g[d] * b.v + a.v * b.g[d];
    return r;
}
template <typename T, int D> inline Dual<T, D> operator-(const Dual<T, D>& a)
{
    Dual<T, D> r;
    r.v = -a.v;
    for (int d = 0; d < D; d++)
        r.g[d] = -a.g[d];
    return r;
}
template <typename T, int D>
inline Dual<T, D> operator+(const Dual<T, D>& a, typename Dual<T, D>::scalar b)
{
    Dual<T, D> r = a;
    r.v += b;
    return r;
}
template <typename T, int D>
inline Dual<T, D> operator+(typename Dual<T, D>::scalar b, const Dual<T, D>& a)
{
    return a + b;
}
template <typename T, int D>
inline Dual<T, D> operator-(const Dual<T, D>& a, typename Dual<T, D>::scalar b)
{
    Dual<T, D> r = a;
    r.v -= b;
    return r;
}
template <typename T, int D>
inline Dual<T, D> operator-(typename Dual<T, D>::scalar b, const Dual<T, D>& a)
{
    Dual<T, D> r = -a;
    r.v += b;
    return r;
}
template <typename T, int D>
inline Dual<T, D> operator*(const Dual<T, D>& a, typename Dual<T, D>::scalar b)
{
    Dual<T, D> r;
    r.v = a.v * b;
    for (int d = 0; d < D; d++)
        r.g[d] = a.g[d] * b;
    return r;
}
template <typename T, int D>
inline Dual<T, D> operator*(typename Dual<T, D>::scalar b, const Dual<T, D>& a)
{
    return a * b;
}

/* Where the results go, by selector. */
template <typename T> struct Out
{
    int sel;
    T* values;
    T* derivs;
};

/* Plain numbers are only evaluated for selector 1. */
template <typename T> inline void put(const Out<T>& o, int i, T v)
{
    o.values[i] = v;
}
template <typename T, int D> inline void put(const Out<T>& o, int i, const Dual<T, D>& n)
{
    if (o.sel != 2)
        o.values[i] = n.v;
    if (o.sel != 1)
        for (int d = 0; d < D; d++)
            o.derivs[D * i + d] = n.g[d];
}

/* Calls f(o, x, y) or f(o, x, y, z) with plain numbers for selector 1 and
   dual numbers otherwise. */
template <typename T, typename F>
inline void eval2(int sel, const T xi[2], T* values, T* derivs, F f)
{
    Out<T> o = {sel, values, derivs};
    if (sel == 1)
        f(o, xi[0], xi[1]);
    else
        f(o, var<T, 2>(xi[0], 0), var<T, 2>(xi[1], 1));
}
template <typename T, typename F>
inline void eval3(int sel, const T xi[3], T* values, T* derivs, F f)
{
    Out<T> o = {sel, values, derivs};
    if (sel == 1)
        f(o, xi[0], xi[1], xi[2]);
    else
        f(o, var<T, 3>(xi[0], 0), var<T, 3>(xi[1], 1), var<T, 3>(xi[2], 2));
}

/* Line functions of n = 1..4 nodes: values v[0..n-1], derivatives d[]; both
   always filled. False for other n. */
template <typename T> bool line(int n, T x, T* v, T* d);

/* Factors R_k(L) = prod_{l<k} (pL - l)/(l + 1), k = 0..p, and dR_k/dL. */
template <typename T> inline void simplexFactors(int p, T L, T* R, T* dR)
{
    R[0] = T(1);
    dR[0] = T(0);
    for (int k = 1; k <= p; k++)
    {
        T f = (T(p) * L - T(k - 1)) / T(k);
        R[k] = R[k - 1] * f;
        dR[k] = dR[k - 1] * f + R[k - 1] * T(p) / T(k);
    }
}
/* Families shared between the surface and solid units (same arguments as
   the public routines). */
template <typename T> void triSerendip(int sel, int maxi, const T xi[2], T* values, T* derivs);
template <typename T> void triFull(int sel, int maxi, const T xi[2], T* values, T* derivs);
template <typename T> void quadSerendip(int sel, int maxi, const T xi[2], T* values, T* derivs);
template <typename T>
void quadFull(int sel, int maxi, int maxj, const T xi[2], T* values, T* derivs);

template <typename T> void tetSerendip(int sel, int maxi, const T xi[3], T* values, T* derivs);
template <typename T> void tetFull(int sel, int maxi, const T xi[3], T* values, T* derivs);
template <typename T> void pyrSerendip(int sel, int maxi, const T xi[3], T* values, T* derivs);
template <typename T> void pyrFull(int sel, int maxi, const T xi[3], T* values, T* derivs);
template <typename T> void wedgeSerendip(int sel, int maxi, const T xi[3], T* values, T* derivs);
template <typename T>
void wedgeFull(int sel, int maxi, int maxk, const T xi[3], T* values, T* derivs);
template <typename T>
void wedgeLayer(int sel, int maxi, int maxk, const T xi[3], T* values, T* derivs);
template <typename T> void hexSerendip(int sel, int maxi, const T xi[3], T* values, T* derivs);
template <typename T>
void hexFull(int sel, int maxi, int maxj, int maxk, const T xi[3], T* values, T* derivs);
template <typename T>
void hexLayer(int sel, int maxi, int maxk, const T xi[3], T* values, T* derivs);

/* Polygon of maxi entries (a closed loop), as the 2-D entry gives it. */
template <typename T> void polygonFunc(int sel, int maxi, const T xi[2], T* values, T* derivs);

/* Node count of the serendipity triangle (3, 6, 9) or quadrilateral (4, 8,
   12) of maxi; 0 for other orders. */
inline int triSerCount(int maxi)
{
    return maxi == 2 ? 3 : maxi == 3 ? 6 : maxi == 4 ? 9 : 0;
}
inline int quadSerCount(int maxi)
{
    return maxi == 2 ? 4 : maxi == 3 ? 8 : maxi == 4 ? 12 : 0;
}
} // namespace vis_shapefunc_impl

#endif
