#include "vsy_pred.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <math.h>
#include <string.h>

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#define VSY_PRED_HAVE_X87 1
#endif

namespace vsy_predimpl
{
/* ---- error-free transformations ---- */

inline void fastTwoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    double bvirt = x - a;
    y = b - bvirt;
}

inline void twoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    double bvirt = x - a;
    double avirt = x - bvirt;
    double bround = b - bvirt;
    double around = a - avirt;
    y = around + bround;
}

inline double twoDiffTail(double a, double b, double x)
{
    double bvirt = a - x;
    double avirt = x + bvirt;
    double bround = bvirt - b;
    double around = a - avirt;
    return around + bround;
}

inline void twoDiff(double a, double b, double& x, double& y)
{
    x = a - b;
    y = twoDiffTail(a, b, x);
}

inline void split(double a, double splitter, double& hi, double& lo)
{
    double c = splitter * a;
    double abig = c - a;
    hi = c - abig;
    lo = a - hi;
}

inline void twoProductPresplit(double a, double b, double bhi, double blo, double splitter,
                               double& x, double& y)
{
    x = a * b;
    double ahi, alo;
    split(a, splitter, ahi, alo);
    double err1 = x - ahi * bhi;
    double err2 = err1 - alo * bhi;
    double err3 = err2 - ahi * blo;
    y = alo * blo - err3;
}

inline void twoProduct(double a, double b, double splitter, double& x, double& y)
{
    double bhi, blo;
    split(b, splitter, bhi, blo);
    twoProductPresplit(a, b, bhi, blo, splitter, x, y);
}

inline void twoOneDiff(double a1, double a0, double b, double& x2, double& x1, double& x0)
{
    double i;
    twoDiff(a0, b, i, x0);
    twoSum(a1, i, x2, x1);
}

inline void twoTwoDiff(double a1, double a0, double b1, double b0, double x[4])
{
    double j, z;
    twoOneDiff(a1, a0, b0, j, z, x[0]);
    twoOneDiff(j, z, b1, x[3], x[2], x[1]);
}

/* a*b - c*d as a four-component expansion. */
inline void crossDiff(double a, double b, double c, double d, double splitter, double x[4])
{
    double p1, p0, q1, q0;
    twoProduct(a, b, splitter, p1, p0);
    twoProduct(c, d, splitter, q1, q0);
    twoTwoDiff(p1, p0, q1, q0, x);
}

/* ---- expansion arithmetic, zero components eliminated ---- */

int sum(int elen, const double* e, int flen, const double* f, double* h)
{
    if (elen == 0)
    {
        memcpy(h, f, (size_t)flen * sizeof(double));
        return flen;
    }
    if (flen == 0)
    {
        memcpy(h, e, (size_t)elen * sizeof(double));
        return elen;
    }
    int ei = 0, fi = 0, hi = 0;
    double enow = e[0], fnow = f[0];
    double q, qnew, hh;
    if ((fnow > enow) == (fnow > -enow))
    {
        q = enow;
        enow = (++ei < elen) ? e[ei] : 0.0;
    }
    else
    {
        q = fnow;
        fnow = (++fi < flen) ? f[fi] : 0.0;
    }
    if (ei < elen && fi < flen)
    {
        if ((fnow > enow) == (fnow > -enow))
        {
            fastTwoSum(enow, q, qnew, hh);
            enow = (++ei < elen) ? e[ei] : 0.0;
        }
        else
        {
            fastTwoSum(fnow, q, qnew, hh);
            fnow = (++fi < flen) ? f[fi] : 0.0;
        }
        q = qnew;
        if (hh != 0.0)
            h[hi++] = hh;
        while (ei < elen && fi < flen)
        {
            if ((fnow > enow) == (fnow > -enow))
            {
                twoSum(q, enow, qnew, hh);
                enow = (++ei < elen) ? e[ei] : 0.0;
            }
            else
            {
                twoSum(q, fnow, qnew, hh);
                fnow = (++fi < flen) ? f[fi] : 0.0;
            }
            q = qnew;
            if (hh != 0.0)
                h[hi++] = hh;
        }
    }
    while (ei < elen)
    {
        twoSum(q, enow, qnew, hh);
        enow = (++ei < elen) ? e[ei] : 0.0;
        q = qnew;
        if (hh != 0.0)
            h[hi++] = hh;
    }
    while (fi < flen)
    {
        twoSum(q, fnow, qnew, hh);
        fnow = (++fi < flen) ? f[fi] : 0.0;
        q = qnew;
        if (hh != 0.0)
            h[hi++] = hh;
    }
    if (q != 0.0 || hi == 0)
        h[hi++] = q;
    return hi;
}

int scale(int elen, const double* e, double b, double splitter, double* h)
{
    if (elen == 0)
    {
        h[0] = 0.0;
        return 1;
    }
    double bhi, blo;
    split(b, splitter, bhi, blo);
    double q, hh;
    twoProductPresplit(e[0], b, bhi, blo, splitter, q, hh);
    int hi = 0;
    if (hh != 0.0)
        h[hi++] = hh;
    for (int k = 1; k < elen; k++)
    {
        double p1, p0, s;
        twoProductPresplit(e[k], b, bhi, blo, splitter, p1, p0);
        twoSum(q, p0, s, hh);
        if (hh != 0.0)
            h[hi++] = hh;
        fastTwoSum(p1, s, q, hh);
        if (hh != 0.0)
            h[hi++] = hh;
    }
    if (q != 0.0 || hi == 0)
        h[hi++] = q;
    return hi;
}

inline int negate(int n, const double* e, double* h)
{
    for (int k = 0; k < n; k++)
        h[k] = -e[k];
    return n;
}

inline double estimate(int n, const double* e)
{
    double q = e[0];
    for (int k = 1; k < n; k++)
        q += e[k];
    return q;
}

/* ---- exact evaluation from the input coordinates ----
 * Each determinant is expanded along its column of ones into minors of the
 * original coordinates, so no rounded difference enters. */

/* px*qy - qx*py */
inline void minor2(const double* p, const double* q, double splitter, double m[4])
{
    crossDiff(p[0], q[1], q[0], p[1], splitter, m);
}

/* det of rows p, q, r (x, y, z), 24 components at most */
int minor3(const double* p, const double* q, const double* r, double splitter, double* out)
{
    double qr[4], pr[4], pq[4];
    minor2(q, r, splitter, qr);
    minor2(p, r, splitter, pr);
    minor2(p, q, splitter, pq);
    double t1[8], t2[8], t3[8], t12[16];
    int n1 = scale(4, qr, p[2], splitter, t1);
    int n2 = scale(4, pr, -q[2], splitter, t2);
    int n3 = scale(4, pq, r[2], splitter, t3);
    int n12 = sum(n1, t1, n2, t2, t12);
    return sum(n12, t12, n3, t3, out);
}

/* Scales e by x twice, y twice and (3D) z twice: e * |p|^2. */
int liftScale(int n, const double* e, const double* p, int dim, double splitter, double* out,
              double* work)
{
    /* work holds 18n doubles: 2n, 4n and the 6n per axis of the sum */
    double* a = work;
    double* b = work + 2 * n;
    double* acc = work + 6 * n;
    int len = 0;
    for (int k = 0; k < dim; k++)
    {
        int na = scale(n, e, p[k], splitter, a);
        int nb = scale(na, a, p[k], splitter, b);
        if (len == 0)
        {
            memcpy(out, b, (size_t)nb * sizeof(double));
            len = nb;
        }
        else
        {
            memcpy(acc, out, (size_t)len * sizeof(double));
            len = sum(len, acc, nb, b, out);
        }
    }
    return len;
}

/* orient2d (counterclockwise positive): m(a,b) + m(b,c) + m(c,a) */
double exact2(double splitter, const double* a, const double* b, const double* c)
{
    double ab[4], bc[4], ca[4], t8[8], t12[12];
    minor2(a, b, splitter, ab);
    minor2(b, c, splitter, bc);
    minor2(c, a, splitter, ca);
    int n = sum(4, ab, 4, bc, t8);
    n = sum(n, t8, 4, ca, t12);
    return t12[n - 1];
}

/* det of rows (a-d, b-d, c-d) = det(abc) - det(abd) + det(acd) - det(bcd) */
double exact3(double splitter, const double* a, const double* b, const double* c, const double* d)
{
    double m1[24], m2[24], m3[24], m4[24], s1[48], s2[48], all[96];
    int n1 = minor3(a, b, c, splitter, m1);
    double neg[24];
    int n2 = minor3(a, b, d, splitter, neg);
    negate(n2, neg, m2);
    int n3 = minor3(a, c, d, splitter, m3);
    int n4 = minor3(b, c, d, splitter, neg);
    negate(n4, neg, m4);
    int s1n = sum(n1, m1, n2, m2, s1);
    int s2n = sum(n3, m3, n4, m4, s2);
    int n = sum(s1n, s1, s2n, s2, all);
    return all[n - 1];
}

/* incircle: det of rows (x, y, x^2+y^2, 1). The lifted coordinate of each
   point multiplies a signed sum of 2x2 minors of the other points. */
double exactCircle(double splitter, const double* const pts[4])
{
    double coef[4][12];
    int clen[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; i++)
    {
        int si = (i % 2 == 0) ? -1 : 1; /* (-1)^(i+1+4) */
        int rows[3], nr = 0;
        for (int k = 0; k < 4; k++)
            if (k != i)
                rows[nr++] = k;
        for (int j = 0; j < 3; j++)
        {
            int tj = (j % 2 == 0) ? 1 : -1;
            int u = rows[j == 0 ? 1 : 0], v = rows[j == 2 ? 1 : 2];
            double m[4], mneg[4];
            minor2(pts[u], pts[v], splitter, m);
            const double* add = m;
            if (si * tj < 0)
            {
                negate(4, m, mneg);
                add = mneg;
            }
            double tmp[12];
            memcpy(tmp, coef[rows[j]], (size_t)clen[rows[j]] * sizeof(double));
            clen[rows[j]] = sum(clen[rows[j]], tmp, 4, add, coef[rows[j]]);
        }
    }
    double total[384], tmp[384], term[96], work[18 * 12];
    int tlen = 0;
    for (int m = 0; m < 4; m++)
    {
        int n = liftScale(clen[m], coef[m], pts[m], 2, splitter, term, work);
        memcpy(tmp, total, (size_t)tlen * sizeof(double));
        tlen = sum(tlen, tmp, n, term, total);
    }
    return total[tlen - 1];
}

/* insphere (heights == NULL) or orient4d: det of rows (x, y, z, w, 1) with
   w the lifted coordinate or the height. */
double exactSphere(double splitter, const double* const pts[5], const double* heights)
{
    double coef[5][96];
    int clen[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 5; i++)
    {
        int si = (i % 2 == 0) ? 1 : -1; /* (-1)^(i+1+5) */
        int rows[4], nr = 0;
        for (int k = 0; k < 5; k++)
            if (k != i)
                rows[nr++] = k;
        for (int j = 0; j < 4; j++)
        {
            int tj = (j % 2 == 0) ? -1 : 1; /* (-1)^(j+1+4) */
            int tri[3], nt = 0;
            for (int k = 0; k < 4; k++)
                if (k != j)
                    tri[nt++] = rows[k];
            double m[24], mneg[24];
            int n = minor3(pts[tri[0]], pts[tri[1]], pts[tri[2]], splitter, m);
            const double* add = m;
            if (si * tj < 0)
            {
                negate(n, m, mneg);
                add = mneg;
            }
            double tmp[96];
            int r = rows[j];
            memcpy(tmp, coef[r], (size_t)clen[r] * sizeof(double));
            clen[r] = sum(clen[r], tmp, n, add, coef[r]);
        }
    }
    static const int maxTotal = 5760;
    double total[maxTotal], tmp[maxTotal], term[1152], work[18 * 96];
    int tlen = 0;
    for (int m = 0; m < 5; m++)
    {
        int n;
        if (heights)
            n = scale(clen[m], coef[m], heights[m], splitter, term);
        else
            n = liftScale(clen[m], coef[m], pts[m], 3, splitter, term, work);
        memcpy(tmp, total, (size_t)tlen * sizeof(double));
        tlen = sum(tlen, tmp, n, term, total);
    }
    return total[tlen - 1];
}

/* ---- adaptive stages ----
 * Kept out of line: their large expansion buffers would otherwise give
 * every fast-path call a big stack frame to set up. */
#if defined(__GNUC__)
#define VSY_PRED_NOINLINE __attribute__((noinline))
#else
#define VSY_PRED_NOINLINE
#endif

VSY_PRED_NOINLINE double orient2dAdapt(const vsy_Pred* p, const double* pa, const double* pb, const double* pc,
                     double detsum)
{
    const double s = p->splitter;
    double acx = pa[0] - pc[0], bcx = pb[0] - pc[0];
    double acy = pa[1] - pc[1], bcy = pb[1] - pc[1];
    double b[4];
    crossDiff(acx, bcy, acy, bcx, s, b);
    double det = estimate(4, b);
    double errbound = p->ccwerrboundB * detsum;
    if (det >= errbound || -det >= errbound)
        return det;
    double acxtail = twoDiffTail(pa[0], pc[0], acx);
    double bcxtail = twoDiffTail(pb[0], pc[0], bcx);
    double acytail = twoDiffTail(pa[1], pc[1], acy);
    double bcytail = twoDiffTail(pb[1], pc[1], bcy);
    if (acxtail == 0.0 && acytail == 0.0 && bcxtail == 0.0 && bcytail == 0.0)
        return det;
    errbound = p->ccwerrboundC * detsum + p->resulterrbound * fabs(det);
    det += (acx * bcytail + bcy * acxtail) - (acy * bcxtail + bcx * acytail);
    if (det >= errbound || -det >= errbound)
        return det;
    return exact2(s, pa, pb, pc);
}

/* Determinant of rows (a-d, b-d, c-d): positive when d lies below the plane
   of counterclockwise a, b, c. */
VSY_PRED_NOINLINE double orient3dAdapt(const vsy_Pred* p, const double* pa, const double* pb, const double* pc,
                     const double* pd, double permanent)
{
    const double s = p->splitter;
    double adx = pa[0] - pd[0], bdx = pb[0] - pd[0], cdx = pc[0] - pd[0];
    double ady = pa[1] - pd[1], bdy = pb[1] - pd[1], cdy = pc[1] - pd[1];
    double adz = pa[2] - pd[2], bdz = pb[2] - pd[2], cdz = pc[2] - pd[2];

    double bc[4], ca[4], ab[4];
    crossDiff(bdx, cdy, cdx, bdy, s, bc);
    crossDiff(cdx, ady, adx, cdy, s, ca);
    crossDiff(adx, bdy, bdx, ady, s, ab);
    double adet[8], bdet[8], cdet[8], abdet[16], fin[24];
    int alen = scale(4, bc, adz, s, adet);
    int blen = scale(4, ca, bdz, s, bdet);
    int clen = scale(4, ab, cdz, s, cdet);
    int ablen = sum(alen, adet, blen, bdet, abdet);
    int finlen = sum(ablen, abdet, clen, cdet, fin);
    double det = estimate(finlen, fin);
    double errbound = p->o3derrboundB * permanent;
    if (det >= errbound || -det >= errbound)
        return det;

    double adxt = twoDiffTail(pa[0], pd[0], adx), bdxt = twoDiffTail(pb[0], pd[0], bdx),
           cdxt = twoDiffTail(pc[0], pd[0], cdx);
    double adyt = twoDiffTail(pa[1], pd[1], ady), bdyt = twoDiffTail(pb[1], pd[1], bdy),
           cdyt = twoDiffTail(pc[1], pd[1], cdy);
    double adzt = twoDiffTail(pa[2], pd[2], adz), bdzt = twoDiffTail(pb[2], pd[2], bdz),
           cdzt = twoDiffTail(pc[2], pd[2], cdz);
    if (adxt == 0.0 && bdxt == 0.0 && cdxt == 0.0 && adyt == 0.0 && bdyt == 0.0 && cdyt == 0.0 &&
        adzt == 0.0 && bdzt == 0.0 && cdzt == 0.0)
        return det;

    errbound = p->o3derrboundC * permanent + p->resulterrbound * fabs(det);
    det += (adz * ((bdx * cdyt + cdy * bdxt) - (bdy * cdxt + cdx * bdyt)) +
            adzt * (bdx * cdy - bdy * cdx)) +
           (bdz * ((cdx * adyt + ady * cdxt) - (cdy * adxt + adx * cdyt)) +
            bdzt * (cdx * ady - cdy * adx)) +
           (cdz * ((adx * bdyt + bdy * adxt) - (ady * bdxt + bdx * adyt)) +
            cdzt * (adx * bdy - ady * bdx));
    if (det >= errbound || -det >= errbound)
        return det;
    return exact3(s, pa, pb, pc, pd);
}

VSY_PRED_NOINLINE double incircleAdapt(const vsy_Pred* p, const double* pa, const double* pb, const double* pc,
                     const double* pd, double permanent)
{
    const double s = p->splitter;
    double adx = pa[0] - pd[0], bdx = pb[0] - pd[0], cdx = pc[0] - pd[0];
    double ady = pa[1] - pd[1], bdy = pb[1] - pd[1], cdy = pc[1] - pd[1];

    double bc[4], ca[4], ab[4];
    crossDiff(bdx, cdy, cdx, bdy, s, bc);
    crossDiff(cdx, ady, adx, cdy, s, ca);
    crossDiff(adx, bdy, bdx, ady, s, ab);

    double t8[8], tx[16], ty[16], det32[3][32];
    int dl[3];
    const double* minors[3] = {bc, ca, ab};
    const double xs[3] = {adx, bdx, cdx};
    const double ys[3] = {ady, bdy, cdy};
    for (int k = 0; k < 3; k++)
    {
        int n8 = scale(4, minors[k], xs[k], s, t8);
        int nx = scale(n8, t8, xs[k], s, tx);
        n8 = scale(4, minors[k], ys[k], s, t8);
        int ny = scale(n8, t8, ys[k], s, ty);
        dl[k] = sum(nx, tx, ny, ty, det32[k]);
    }
    double abdet[64], fin[96];
    int ablen = sum(dl[0], det32[0], dl[1], det32[1], abdet);
    int finlen = sum(ablen, abdet, dl[2], det32[2], fin);
    double det = estimate(finlen, fin);
    double errbound = p->iccerrboundB * permanent;
    if (det >= errbound || -det >= errbound)
        return det;

    double adxt = twoDiffTail(pa[0], pd[0], adx), bdxt = twoDiffTail(pb[0], pd[0], bdx),
           cdxt = twoDiffTail(pc[0], pd[0], cdx);
    double adyt = twoDiffTail(pa[1], pd[1], ady), bdyt = twoDiffTail(pb[1], pd[1], bdy),
           cdyt = twoDiffTail(pc[1], pd[1], cdy);
    if (adxt == 0.0 && bdxt == 0.0 && cdxt == 0.0 && adyt == 0.0 && bdyt == 0.0 && cdyt == 0.0)
        return det;

    errbound = p->iccerrboundC * permanent + p->resulterrbound * fabs(det);
    det += ((adx * adx + ady * ady) * ((bdx * cdyt + cdy * bdxt) - (bdy * cdxt + cdx * bdyt)) +
            2.0 * (adx * adxt + ady * adyt) * (bdx * cdy - bdy * cdx)) +
           ((bdx * bdx + bdy * bdy) * ((cdx * adyt + ady * cdxt) - (cdy * adxt + adx * cdyt)) +
            2.0 * (bdx * bdxt + bdy * bdyt) * (cdx * ady - cdy * adx)) +
           ((cdx * cdx + cdy * cdy) * ((adx * bdyt + bdy * adxt) - (ady * bdxt + bdx * adyt)) +
            2.0 * (cdx * cdxt + cdy * cdyt) * (adx * bdy - ady * bdx));
    if (det >= errbound || -det >= errbound)
        return det;
    const double* pts[4] = {pa, pb, pc, pd};
    return exactCircle(s, pts);
}

/* Shared by insphere (heights NULL, lifted coordinates) and orient4d. */
VSY_PRED_NOINLINE double sphereAdapt(const vsy_Pred* p, const double* const pts[5], const double* h,
                   double permanent)
{
    const double s = p->splitter;
    const double *pa = pts[0], *pb = pts[1], *pc = pts[2], *pd = pts[3], *pe = pts[4];
    double aex = pa[0] - pe[0], bex = pb[0] - pe[0], cex = pc[0] - pe[0], dex = pd[0] - pe[0];
    double aey = pa[1] - pe[1], bey = pb[1] - pe[1], cey = pc[1] - pe[1], dey = pd[1] - pe[1];
    double aez = pa[2] - pe[2], bez = pb[2] - pe[2], cez = pc[2] - pe[2], dez = pd[2] - pe[2];

    double ab[4], bc[4], cd[4], da[4], ac[4], bd[4];
    crossDiff(aex, bey, bex, aey, s, ab);
    crossDiff(bex, cey, cex, bey, s, bc);
    crossDiff(cex, dey, dex, cey, s, cd);
    crossDiff(dex, aey, aex, dey, s, da);
    crossDiff(aex, cey, cex, aey, s, ac);
    crossDiff(bex, dey, dex, bey, s, bd);

    /* 3x3 minors: bcd, cda, dab, abc */
    double t8a[8], t8b[8], t8c[8], t16[16], m24[4][24];
    int ml[4];
    {
        int na = scale(4, cd, bez, s, t8a), nb = scale(4, bd, -cez, s, t8b),
            nc = scale(4, bc, dez, s, t8c);
        int n16 = sum(na, t8a, nb, t8b, t16);
        ml[0] = sum(n16, t16, nc, t8c, m24[0]);
    }
    {
        int na = scale(4, da, cez, s, t8a), nb = scale(4, ac, dez, s, t8b),
            nc = scale(4, cd, aez, s, t8c);
        int n16 = sum(na, t8a, nb, t8b, t16);
        ml[1] = sum(n16, t16, nc, t8c, m24[1]);
    }
    {
        int na = scale(4, ab, dez, s, t8a), nb = scale(4, bd, aez, s, t8b),
            nc = scale(4, da, bez, s, t8c);
        int n16 = sum(na, t8a, nb, t8b, t16);
        ml[2] = sum(n16, t16, nc, t8c, m24[2]);
    }
    {
        int na = scale(4, bc, aez, s, t8a), nb = scale(4, ac, -bez, s, t8b),
            nc = scale(4, ab, cez, s, t8c);
        int n16 = sum(na, t8a, nb, t8b, t16);
        ml[3] = sum(n16, t16, nc, t8c, m24[3]);
    }

    /* det = -alift*bcd + blift*cda - clift*dab + dlift*abc */
    const double ex[4] = {aex, bex, cex, dex};
    const double ey[4] = {aey, bey, cey, dey};
    const double ez[4] = {aez, bez, cez, dez};
    const double sign[4] = {-1.0, 1.0, -1.0, 1.0};
    double part[4][288];
    int pl[4];
    for (int k = 0; k < 4; k++)
    {
        if (h)
        {
            pl[k] = scale(ml[k], m24[k], sign[k] * (h[k] - h[4]), s, part[k]);
            continue;
        }
        double t48[48], x96[96], y96[96], z96[96], xy[192];
        int n = scale(ml[k], m24[k], ex[k], s, t48);
        int nx = scale(n, t48, sign[k] * ex[k], s, x96);
        n = scale(ml[k], m24[k], ey[k], s, t48);
        int ny = scale(n, t48, sign[k] * ey[k], s, y96);
        n = scale(ml[k], m24[k], ez[k], s, t48);
        int nz = scale(n, t48, sign[k] * ez[k], s, z96);
        int nxy = sum(nx, x96, ny, y96, xy);
        pl[k] = sum(nxy, xy, nz, z96, part[k]);
    }
    double abdet[576], cddet[576], fin[1152];
    int ablen = sum(pl[0], part[0], pl[1], part[1], abdet);
    int cdlen = sum(pl[2], part[2], pl[3], part[3], cddet);
    int finlen = sum(ablen, abdet, cdlen, cddet, fin);
    double det = estimate(finlen, fin);
    double errbound = p->isperrboundB * permanent;
    if (det >= errbound || -det >= errbound)
        return det;

    double aext = twoDiffTail(pa[0], pe[0], aex), aeyt = twoDiffTail(pa[1], pe[1], aey),
           aezt = twoDiffTail(pa[2], pe[2], aez);
    double bext = twoDiffTail(pb[0], pe[0], bex), beyt = twoDiffTail(pb[1], pe[1], bey),
           bezt = twoDiffTail(pb[2], pe[2], bez);
    double cext = twoDiffTail(pc[0], pe[0], cex), ceyt = twoDiffTail(pc[1], pe[1], cey),
           cezt = twoDiffTail(pc[2], pe[2], cez);
    double dext = twoDiffTail(pd[0], pe[0], dex), deyt = twoDiffTail(pd[1], pe[1], dey),
           dezt = twoDiffTail(pd[2], pe[2], dez);
    double aht = 0.0, bht = 0.0, cht = 0.0, dht = 0.0;
    double ah = 0.0, bh = 0.0, ch = 0.0, dh = 0.0;
    if (h)
    {
        ah = h[0] - h[4];
        bh = h[1] - h[4];
        ch = h[2] - h[4];
        dh = h[3] - h[4];
        aht = twoDiffTail(h[0], h[4], ah);
        bht = twoDiffTail(h[1], h[4], bh);
        cht = twoDiffTail(h[2], h[4], ch);
        dht = twoDiffTail(h[3], h[4], dh);
    }
    if (aext == 0.0 && aeyt == 0.0 && aezt == 0.0 && bext == 0.0 && beyt == 0.0 &&
        bezt == 0.0 && cext == 0.0 && ceyt == 0.0 && cezt == 0.0 && dext == 0.0 &&
        deyt == 0.0 && dezt == 0.0 && aht == 0.0 && bht == 0.0 && cht == 0.0 && dht == 0.0)
        return det;

    errbound = p->isperrboundC * permanent + p->resulterrbound * fabs(det);
    double ab3 = ab[3], bc3 = bc[3], cd3 = cd[3], da3 = da[3], ac3 = ac[3], bd3 = bd[3];
    double abeps = (aex * beyt + bey * aext) - (aey * bext + bex * aeyt);
    double bceps = (bex * ceyt + cey * bext) - (bey * cext + cex * beyt);
    double cdeps = (cex * deyt + dey * cext) - (cey * dext + dex * ceyt);
    double daeps = (dex * aeyt + aey * dext) - (dey * aext + aex * deyt);
    double aceps = (aex * ceyt + cey * aext) - (aey * cext + cex * aeyt);
    double bdeps = (bex * deyt + dey * bext) - (bey * dext + dex * beyt);
    /* first-order terms of the 3x3 minors and their approximations */
    double bcdT = (bez * cdeps - cez * bdeps + dez * bceps) + (bezt * cd3 - cezt * bd3 + dezt * bc3);
    double cdaT = (cez * daeps + dez * aceps + aez * cdeps) + (cezt * da3 + dezt * ac3 + aezt * cd3);
    double dabT = (dez * abeps + aez * bdeps + bez * daeps) + (dezt * ab3 + aezt * bd3 + bezt * da3);
    double abcT = (aez * bceps - bez * aceps + cez * abeps) + (aezt * bc3 - bezt * ac3 + cezt * ab3);
    double bcd3 = bez * cd3 - cez * bd3 + dez * bc3;
    double cda3 = cez * da3 + dez * ac3 + aez * cd3;
    double dab3 = dez * ab3 + aez * bd3 + bez * da3;
    double abc3 = aez * bc3 - bez * ac3 + cez * ab3;
    if (h)
    {
        det += ((bh * cdaT + dh * abcT) - (ah * bcdT + ch * dabT)) +
               ((bht * cda3 + dht * abc3) - (aht * bcd3 + cht * dab3));
    }
    else
    {
        det += (((bex * bex + bey * bey + bez * bez) * cdaT +
                 (dex * dex + dey * dey + dez * dez) * abcT) -
                ((aex * aex + aey * aey + aez * aez) * bcdT +
                 (cex * cex + cey * cey + cez * cez) * dabT)) +
               2.0 * (((bex * bext + bey * beyt + bez * bezt) * cda3 +
                       (dex * dext + dey * deyt + dez * dezt) * abc3) -
                      ((aex * aext + aey * aeyt + aez * aezt) * bcd3 +
                       (cex * cext + cey * ceyt + cez * cezt) * dab3));
    }
    if (det >= errbound || -det >= errbound)
        return det;
    return exactSphere(s, pts, h);
}

/* Plain evaluation shared by insphere and orient4d: w[k] is the lifted
   coordinate (or height difference) of point k, wabs its magnitude. */
double sphereFast(const double* const pts[5], const double w[4], double* permanent)
{
    const double *pa = pts[0], *pb = pts[1], *pc = pts[2], *pd = pts[3], *pe = pts[4];
    double aex = pa[0] - pe[0], bex = pb[0] - pe[0], cex = pc[0] - pe[0], dex = pd[0] - pe[0];
    double aey = pa[1] - pe[1], bey = pb[1] - pe[1], cey = pc[1] - pe[1], dey = pd[1] - pe[1];
    double aez = pa[2] - pe[2], bez = pb[2] - pe[2], cez = pc[2] - pe[2], dez = pd[2] - pe[2];

    double aexbey = aex * bey, bexaey = bex * aey;
    double bexcey = bex * cey, cexbey = cex * bey;
    double cexdey = cex * dey, dexcey = dex * cey;
    double dexaey = dex * aey, aexdey = aex * dey;
    double aexcey = aex * cey, cexaey = cex * aey;
    double bexdey = bex * dey, dexbey = dex * bey;
    double ab = aexbey - bexaey, bc = bexcey - cexbey, cd = cexdey - dexcey;
    double da = dexaey - aexdey, ac = aexcey - cexaey, bd = bexdey - dexbey;

    double abc = aez * bc - bez * ac + cez * ab;
    double bcd = bez * cd - cez * bd + dez * bc;
    double cda = cez * da + dez * ac + aez * cd;
    double dab = dez * ab + aez * bd + bez * da;

    double det = (w[3] * abc - w[2] * dab) + (w[1] * cda - w[0] * bcd);

    double az = fabs(aez), bz = fabs(bez), cz = fabs(cez), dz = fabs(dez);
    double aexbeyp = fabs(aexbey), bexaeyp = fabs(bexaey);
    double bexceyp = fabs(bexcey), cexbeyp = fabs(cexbey);
    double cexdeyp = fabs(cexdey), dexceyp = fabs(dexcey);
    double dexaeyp = fabs(dexaey), aexdeyp = fabs(aexdey);
    double aexceyp = fabs(aexcey), cexaeyp = fabs(cexaey);
    double bexdeyp = fabs(bexdey), dexbeyp = fabs(dexbey);
    *permanent = ((cexdeyp + dexceyp) * bz + (dexbeyp + bexdeyp) * cz +
                  (bexceyp + cexbeyp) * dz) * fabs(w[0]) +
                 ((dexaeyp + aexdeyp) * cz + (aexceyp + cexaeyp) * dz +
                  (cexdeyp + dexceyp) * az) * fabs(w[1]) +
                 ((aexbeyp + bexaeyp) * dz + (bexdeyp + dexbeyp) * az +
                  (dexaeyp + aexdeyp) * bz) * fabs(w[2]) +
                 ((bexceyp + cexbeyp) * az + (cexaeyp + aexceyp) * bz +
                  (aexbeyp + bexaeyp) * cz) * fabs(w[3]);
    return det;
}

inline double lift(const double* p, const double* e)
{
    double x = p[0] - e[0], y = p[1] - e[1], z = p[2] - e[2];
    return x * x + y * y + z * z;
}

/* ---- intersection tests ---- */

inline double o3d(const vsy_Pred* p, const double* a, const double* b, const double* c,
                  const double* d)
{
    return vsy_PredOrient3d(p, a, b, c, d);
}

void classify(const vsy_Pred* p, const double* t1, const double* t2, const double* t3,
              const double* a, const double* b, int* kind, int* index)
{
    double s1 = o3d(p, t1, t2, a, b), s2 = o3d(p, t2, t3, a, b), s3 = o3d(p, t3, t1, a, b);
    int pos = (s1 > 0) + (s2 > 0) + (s3 > 0);
    int zero = (s1 == 0) + (s2 == 0) + (s3 == 0);
    *kind = 0;
    *index = 0;
    if (pos == 3)
    {
        *kind = 1;
        *index = 1;
    }
    else if (zero == 1 && pos == 2)
    {
        *kind = 2;
        *index = (s1 == 0) ? 1 : (s2 == 0) ? 2 : 3;
    }
    else if (zero == 2)
    {
        *kind = 3;
        *index = (s1 == 0 && s2 == 0) ? 2 : (s2 == 0 && s3 == 0) ? 3 : 1;
    }
}

void triSegment(const vsy_Pred* p, const double* t1, const double* t2, const double* t3,
                const double* sp, const double* sq, int perturbed, int* kind, int* index,
                int* degenerate)
{
    *kind = 0;
    *index = 0;
    *degenerate = 0;
    double s1 = o3d(p, t1, t2, t3, sp), s2 = o3d(p, t1, t2, t3, sq);
    if ((s1 > 0 && s2 > 0) || (s1 < 0 && s2 < 0))
        return;
    if ((s1 < 0 && s2 >= 0) || (s1 == 0 && s2 > 0))
    {
        classify(p, t1, t2, t3, sp, sq, kind, index);
        return;
    }
    if ((s1 > 0 && s2 <= 0) || (s1 == 0 && s2 < 0))
    {
        classify(p, t1, t2, t3, sq, sp, kind, index);
        return;
    }
    if (perturbed)
        return;

    double u[3], v[3], w[3], n[3];
    for (int k = 0; k < 3; k++)
    {
        u[k] = t2[k] - t1[k];
        v[k] = t3[k] - t1[k];
        w[k] = t3[k] - t2[k];
    }
    n[0] = u[1] * v[2] - u[2] * v[1];
    n[1] = u[2] * v[0] - u[0] * v[2];
    n[2] = u[0] * v[1] - u[1] * v[0];
    if (n[0] == 0.0 && n[1] == 0.0 && n[2] == 0.0)
    {
        *degenerate = 1;
        return;
    }
    double m = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
    double mv = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    double mw = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
    if (mv < m)
        m = mv;
    if (mw < m)
        m = mw;
    double f = m / sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    double d[3] = {n[0] * f, n[1] * f, n[2] * f};
    double t1d[3] = {t1[0] + d[0], t1[1] + d[1], t1[2] + d[2]};
    if (o3d(p, t1, t2, t3, t1d) < 0)
        for (int k = 0; k < 3; k++)
            d[k] = -d[k];

    int k2, i2;
    double moved[3];
    for (int k = 0; k < 3; k++)
        moved[k] = sq[k] + d[k];
    classify(p, t1, t2, t3, sp, moved, &k2, &i2);
    if (k2 > 0)
    {
        *kind = -1;
        return;
    }
    for (int k = 0; k < 3; k++)
        moved[k] = sp[k] + d[k];
    classify(p, t1, t2, t3, sq, moved, &k2, &i2);
    if (k2 > 0)
    {
        *kind = -1;
        return;
    }
    const double* tv[3] = {t1, t2, t3};
    for (int i = 0; i < 3; i++)
    {
        double tm[3] = {tv[i][0] + d[0], tv[i][1] + d[1], tv[i][2] + d[2]};
        const double* tt[3] = {t1, t2, t3};
        tt[i] = tm;
        int dg;
        triSegment(p, tt[0], tt[1], tt[2], sp, sq, 1, &k2, &i2, &dg);
        if (i2 > 0)
        {
            *kind = -1;
            return;
        }
    }
}

void segSegment(const vsy_Pred* p, const double* a1, const double* a2, const double* b1,
                const double* b2, int perturbed, int* kind, int* index)
{
    *kind = 0;
    *index = 0;
    double o1 = vsy_PredOrient2d(p, b1, b2, a1), o2 = vsy_PredOrient2d(p, b1, b2, a2);
    if ((o1 > 0 && o2 > 0) || (o1 < 0 && o2 < 0))
        return;
    if (o1 == 0 && o2 == 0)
    {
        if (perturbed)
            return;
        double e[2] = {-(b2[1] - b1[1]), b2[0] - b1[0]};
        int k2, i2;
        double moved[2] = {a2[0] + e[0], a2[1] + e[1]};
        segSegment(p, a1, moved, b1, b2, 1, &k2, &i2);
        if (k2 > 0)
        {
            *kind = -1;
            return;
        }
        moved[0] = a1[0] + e[0];
        moved[1] = a1[1] + e[1];
        segSegment(p, a2, moved, b1, b2, 1, &k2, &i2);
        if (k2 > 0)
        {
            *kind = -1;
            return;
        }
        /* Moving A's ends cannot see B lying strictly inside A: tilt B
           about each of its ends as well. */
        moved[0] = b2[0] + e[0];
        moved[1] = b2[1] + e[1];
        segSegment(p, a1, a2, b1, moved, 1, &k2, &i2);
        if (k2 > 0)
        {
            *kind = -1;
            return;
        }
        moved[0] = b1[0] + e[0];
        moved[1] = b1[1] + e[1];
        segSegment(p, a1, a2, b2, moved, 1, &k2, &i2);
        if (k2 > 0)
            *kind = -1;
        return;
    }
    double r1 = vsy_PredOrient2d(p, a1, a2, b1), r2 = vsy_PredOrient2d(p, a1, a2, b2);
    if ((r1 > 0 && r2 > 0) || (r1 < 0 && r2 < 0))
        return;
    if (o1 == 0)
    {
        *kind = 2;
        *index = 1;
    }
    else if (o2 == 0)
    {
        *kind = 2;
        *index = 2;
    }
    else
        *kind = 1;
}
} // namespace vsy_predimpl

void vsy_PredInit(vsy_Pred* p)
{
    if (!p)
    {
        vut_reportError("Pred", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof(*p));
    p->epsilon = 1.0;
    p->splitter = 1.0;
    vsy_PredPushFPU(p);
    vsy_PredDef(p, 0, 1, 0.0, 0.0, 0.0);
    vsy_PredPopFPU(p);
}

vsy_Pred* vsy_PredBegin(void)
{
    vsy_Pred* p = (vsy_Pred*)vut_mallocMem(sizeof(vsy_Pred));
    vsy_PredInit(p);
    return p;
}

void vsy_PredTerm(vsy_Pred* p)
{
    p->ierr = SYS_ERROR_NONE;
}

void vsy_PredEnd(vsy_Pred* p)
{
    if (!p)
        return;
    vsy_PredTerm(p);
    vut_freeMem(p);
}

int vsy_PredError(vsy_Pred* p)
{
    int e = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return e;
}

void vsy_PredDef(vsy_Pred* p, int inexact, int nofilter, double X, double Y, double Z)
{
    /* volatile: the loop must see each sum rounded to double, not kept in a
       wider register */
    volatile double check = 1.0, lastcheck;
    double eps = 1.0, splitter = 1.0;
    int every_other = 1;
    do
    {
        lastcheck = check;
        eps *= 0.5;
        if (every_other)
            splitter *= 2.0;
        every_other = !every_other;
        check = 1.0 + eps;
    } while (check != 1.0 && check != lastcheck);
    splitter += 1.0;
    p->epsilon = eps;
    p->splitter = splitter;
    p->resulterrbound = (3.0 + 8.0 * eps) * eps;
    p->ccwerrboundA = (3.0 + 16.0 * eps) * eps;
    p->ccwerrboundB = (2.0 + 12.0 * eps) * eps;
    p->ccwerrboundC = (9.0 + 64.0 * eps) * eps * eps;
    p->o3derrboundA = (7.0 + 56.0 * eps) * eps;
    p->o3derrboundB = (3.0 + 28.0 * eps) * eps;
    p->o3derrboundC = (26.0 + 288.0 * eps) * eps * eps;
    p->iccerrboundA = (10.0 + 96.0 * eps) * eps;
    p->iccerrboundB = (4.0 + 48.0 * eps) * eps;
    p->iccerrboundC = (44.0 + 576.0 * eps) * eps * eps;
    p->isperrboundA = (16.0 + 224.0 * eps) * eps;
    p->isperrboundB = (5.0 + 72.0 * eps) * eps;
    p->isperrboundC = (71.0 + 1408.0 * eps) * eps * eps;
    double M = X;
    if (Y > M)
        M = Y;
    if (Z > M)
        M = Z;
    p->o3dstaticfilter = 5.11071278299733e-15 * X * Y * Z;
    p->ispstaticfilter = 1.2466136531027298e-13 * X * Y * Z * M * M;
    p->inexact = inexact;
    p->staticfilter = (nofilter == 0);
}

void vsy_PredSetAxisCheck(vsy_Pred* p, int flag)
{
    p->axischeck = flag;
}

void vsy_PredPushFPU(vsy_Pred* p)
{
    p->depth++;
    if (p->depth != 1)
        return;
#ifdef VSY_PRED_HAVE_X87
    fpu_control_t cw;
    _FPU_GETCW(cw);
    p->savedcw = (unsigned short)cw;
    fpu_control_t dbl = 0x1272;
    _FPU_SETCW(dbl);
#endif
}

void vsy_PredPopFPU(vsy_Pred* p)
{
    if (p->depth <= 0)
    {
        p->ierr = SYS_ERROR_OPERATION;
        vut_reportError("vsy_PredPopFPU", SYS_ERROR_OPERATION, "FPU not pushed");
        return;
    }
    p->depth--;
    if (p->depth != 0)
        return;
#ifdef VSY_PRED_HAVE_X87
    fpu_control_t cw = p->savedcw;
    _FPU_SETCW(cw);
#endif
}

double vsy_PredOrient2d(const vsy_Pred* p, const double* pa, const double* pb, const double* pc)
{
    double detleft = (pa[0] - pc[0]) * (pb[1] - pc[1]);
    double detright = (pa[1] - pc[1]) * (pb[0] - pc[0]);
    double det = detleft - detright;
    double detsum;
    if (detleft > 0.0)
    {
        if (detright <= 0.0)
            return det;
        detsum = detleft + detright;
    }
    else if (detleft < 0.0)
    {
        if (detright >= 0.0)
            return det;
        detsum = -detleft - detright;
    }
    else
        return det;
    double errbound = p->ccwerrboundA * detsum;
    if (det >= errbound || -det >= errbound)
        return det;
    return vsy_predimpl::orient2dAdapt(p, pa, pb, pc, detsum);
}

double vsy_PredOrient3d(const vsy_Pred* p, const double* pa, const double* pb, const double* pc,
                        const double* pd)
{
    /* evaluated as the determinant of rows (b-d, a-d, c-d) */
    const double* qa = pb;
    const double* qb = pa;
    double adx = qa[0] - pd[0], bdx = qb[0] - pd[0], cdx = pc[0] - pd[0];
    double ady = qa[1] - pd[1], bdy = qb[1] - pd[1], cdy = pc[1] - pd[1];
    double adz = qa[2] - pd[2], bdz = qb[2] - pd[2], cdz = pc[2] - pd[2];
    double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    double cdxady = cdx * ady, adxcdy = adx * cdy;
    double adxbdy = adx * bdy, bdxady = bdx * ady;
    double det = adz * (bdxcdy - cdxbdy) + bdz * (cdxady - adxcdy) + cdz * (adxbdy - bdxady);
    /* formed before the switches are read so that it overlaps with det */
    double permanent = (fabs(bdxcdy) + fabs(cdxbdy)) * fabs(adz) +
                       (fabs(cdxady) + fabs(adxcdy)) * fabs(bdz) +
                       (fabs(adxbdy) + fabs(bdxady)) * fabs(cdz);
    if (p->inexact)
        return det;
    if (p->staticfilter && (det > p->o3dstaticfilter || det < -p->o3dstaticfilter))
        return det;
    if (p->axischeck && det == 0.0)
    {
        if ((adx == 0.0 && bdx == 0.0 && cdx == 0.0) || (ady == 0.0 && bdy == 0.0 && cdy == 0.0) ||
            (adz == 0.0 && bdz == 0.0 && cdz == 0.0))
            return 0.0;
    }
    double errbound = p->o3derrboundA * permanent;
    if (det > errbound || -det > errbound)
        return det;
    return vsy_predimpl::orient3dAdapt(p, qa, qb, pc, pd, permanent);
}

double vsy_PredInCircle(const vsy_Pred* p, const double* pa, const double* pb, const double* pc,
                        const double* pd)
{
    double adx = pa[0] - pd[0], bdx = pb[0] - pd[0], cdx = pc[0] - pd[0];
    double ady = pa[1] - pd[1], bdy = pb[1] - pd[1], cdy = pc[1] - pd[1];
    double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    double alift = adx * adx + ady * ady;
    double cdxady = cdx * ady, adxcdy = adx * cdy;
    double blift = bdx * bdx + bdy * bdy;
    double adxbdy = adx * bdy, bdxady = bdx * ady;
    double clift = cdx * cdx + cdy * cdy;
    double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
    double permanent = (fabs(bdxcdy) + fabs(cdxbdy)) * alift +
                       (fabs(cdxady) + fabs(adxcdy)) * blift +
                       (fabs(adxbdy) + fabs(bdxady)) * clift;
    double errbound = p->iccerrboundA * permanent;
    if (det > errbound || -det > errbound)
        return det;
    return vsy_predimpl::incircleAdapt(p, pa, pb, pc, pd, permanent);
}

double vsy_PredInSphere(const vsy_Pred* p, const double* pa, const double* pb, const double* pc,
                        const double* pd, const double* pe)
{
    const double* pts[5] = {pa, pb, pc, pd, pe};
    double w[4] = {vsy_predimpl::lift(pa, pe), vsy_predimpl::lift(pb, pe),
                   vsy_predimpl::lift(pc, pe), vsy_predimpl::lift(pd, pe)};
    double permanent;
    double det = vsy_predimpl::sphereFast(pts, w, &permanent);
    if (p->inexact)
        return det;
    if (p->staticfilter && fabs(det) > p->ispstaticfilter)
        return det;
    double errbound = p->isperrboundA * permanent;
    if (det > errbound || -det > errbound)
        return det;
    return vsy_predimpl::sphereAdapt(p, pts, NULL, permanent);
}

double vsy_PredOrient4d(const vsy_Pred* p, const double* pa, const double* pb, const double* pc,
                        const double* pd, const double* pe, double ha, double hb, double hc,
                        double hd, double he)
{
    const double* pts[5] = {pa, pb, pc, pd, pe};
    double h[5] = {ha, hb, hc, hd, he};
    double w[4] = {ha - he, hb - he, hc - he, hd - he};
    double permanent;
    double det = vsy_predimpl::sphereFast(pts, w, &permanent);
    double errbound = p->isperrboundA * permanent;
    if (det > errbound || -det > errbound)
        return det;
    return vsy_predimpl::sphereAdapt(p, pts, h, permanent);
}

void vsy_PredTest(const vsy_Pred* p, int* ok)
{
    static const double pa[3] = {10.947052015272465, -9.7613225419816, 0.9133413545142655};
    static const double pb[3] = {10.6188717909301, -8.52085042299649, 0.9219350561294528};
    static const double pc[3] = {9.621947686113245, -9.498798156989324, 0.9480404325486188};
    static const double pd[3] = {9.621947686113245, -8.582749204789621, 0.9480404325486188};
    *ok = 0;
    if (vsy_PredOrient3d(p, pa, pb, pc, pd) == -3.9532839949467535e-17)
        *ok = 1;
}

void vsy_PredTriSegment(const vsy_Pred* p, const double* tri, const double* seg, int* kind,
                        int* index, int* degenerate)
{
    vsy_predimpl::triSegment(p, tri, tri + 3, tri + 6, seg, seg + 3, 0, kind, index, degenerate);
}

void vsy_PredSegSegment(const vsy_Pred* p, const double* a, const double* b, int* kind,
                        int* index, int* degenerate)
{
    *degenerate = 0;
    vsy_predimpl::segSegment(p, a, a + 2, b, b + 2, 0, kind, index);
}
