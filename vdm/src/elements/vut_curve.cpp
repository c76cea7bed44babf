/*
 * Evaluates Bernstein, Lagrange and B-spline basis functions with their first and second
 * derivatives, and the curves, surfaces and triangles built on them. Bezier and Lagrange shapes
 * share the curve and surface drivers, which take the basis as a function pointer with its size
 * limit; the rational forms combine B-spline sums through the quotient rule. In routines with sel,
 * 1 asks for values only, 2 for derivatives only, and other values for both. Sizes above the
 * limits return with the outputs untouched.
 */
#include "vut_curve.h"

#include "vut_matrix.h"

namespace vut_curve
{
const int maxBernstein = 10;
// Also sizes the scratch arrays in curve and surface, so it must not fall below maxBernstein.
const int maxLagrange = 12;
const int maxOrder = 12;

// An exponent of 0 gives 1 even for x = 0, which makes the Bernstein end values come out right.
double ipow(double x, int e)
{
    double r = 1.0;
    for (int i = 0; i < e; i++)
        r *= x;
    return r;
}

double binom(int d, int i)
{
    double r = 1.0;
    // Multiplying before dividing keeps each partial result a whole number: for d = 4, i = 2 it
    // runs 1, 3, 6.
    for (int j = 1; j <= i; j++)
        r = r * (d - i + j) / j;
    return r;
}

/* Bernstein value of degree d; indices outside 0..d are zero so that the
   derivative differences need no negative powers */
double bern(int d, int i, double x)
{
    if (i < 0 || i > d)
        return 0.0;
    return binom(d, i) * ipow(x, i) * ipow(1.0 - x, d - i);
}

/* One order of differencing: out[j] pairs with basis index s - j and lower[j]
   holds the order k - 1 entries (lower[k - 1] taken as zero). */
void diffStep(int k, const float t[], int s, const float* lower, float* out)
{
    // The factor h makes the result a derivative per knot span, not per unit of x. With k = 2, a
    // span of length 0.5 and lower[0] = 1, out[0] is 1 * 0.5 / 0.5 = 1, where the slope in x is 2.
    float h = t[s + 1] - t[s];
    for (int j = 0; j < k; j++)
    {
        float r = 0.0f;
        int i = s - j;
        // A zero entry contributes nothing, so its knot difference is not used as a divisor; the
        // test on i keeps the index from running below the knot array.
        if (j < k - 1 && lower[j] != 0.0f && i >= 0)
            r += (k - 1) * h / (t[i + k - 1] - t[i]) * lower[j];
        if (j > 0 && lower[j - 1] != 0.0f && i + 1 >= 0)
            r -= (k - 1) * h / (t[i + k] - t[i + 1]) * lower[j - 1];
        out[j] = r;
    }
}

// Nodes are n equally spaced points on 0 to 1. With n = 1 the products are empty, so the value is
// 1 and both derivatives are 0.
void lagrange(int sel, int n, float* L, float* dL, float* d2L, double x)
{
    float xs[maxLagrange];
    double h = n > 1 ? 1.0 / (n - 1) : 0.0;
    for (int i = 0; i < n; i++)
        xs[i] = (float)(i * h);
    for (int i = 0; i < n; i++)
    {
        // D uses the same rounded nodes as the numerators, so at x = xs[i] the two products match
        // and L[i] is 1 while the other values are 0.
        double D = 1.0;
        for (int k = 0; k < n; k++)
            if (k != i)
                D *= (double)xs[i] - xs[k];
        if (sel != 2)
        {
            double p = 1.0;
            for (int k = 0; k < n; k++)
                if (k != i)
                    p *= x - xs[k];
            L[i] = (float)(p / D);
        }
        if (sel != 1)
        {
            // The product rule drops one factor for s1 and two for s2. Each pair j, k is met in
            // both orders, which supplies the factor 2 of the second derivative: for n = 3, i = 0,
            // s2 = 2 and D = 0.5 give 4.
            double s1 = 0.0, s2 = 0.0;
            for (int j = 0; j < n; j++)
            {
                if (j == i)
                    continue;
                double p = 1.0;
                for (int k = 0; k < n; k++)
                    if (k != i && k != j)
                        p *= x - xs[k];
                s1 += p;
                for (int k = 0; k < n; k++)
                {
                    if (k == i || k == j)
                        continue;
                    double q = 1.0;
                    for (int l = 0; l < n; l++)
                        if (l != i && l != j && l != k)
                            q *= x - xs[l];
                    s2 += q;
                }
            }
            dL[i] = (float)(s1 / D);
            d2L[i] = (float)(s2 / D);
        }
    }
}

typedef void (*BasisFn)(int, int, float*, float*, float*, float);

void curve(BasisFn fn, int limit, int sel, int n, const float P[][3], float Q[3], float Q1[3], float Q2[3],
           float x)
{
    // The basis routine would return without filling the scratch arrays for a larger n, so nothing
    // may be summed.
    if (n > limit)
        return;
    float B[maxLagrange], dB[maxLagrange], d2B[maxLagrange];
    fn(sel, n, B, dB, d2B, x);
    if (sel != 2)
        vut_centroidWeightedf(n, &P[0][0], B, Q);
    if (sel != 1)
    {
        vut_centroidWeightedf(n, &P[0][0], dB, Q1);
        vut_centroidWeightedf(n, &P[0][0], d2B, Q2);
    }
}

void surface(BasisFn fn, int limit, int sel, int nu, int nv, const float uv[2], const float P[][3], float S[3],
             float Sd[6], float Sdd[9])
{
    if (nu > limit || nv > limit)
        return;
    float Bu[maxLagrange], dBu[maxLagrange], d2Bu[maxLagrange];
    float Bv[maxLagrange], dBv[maxLagrange], d2Bv[maxLagrange];
    int bsel = sel == 1 ? 1 : 0; // values are needed for the mixed products
    fn(bsel, nu, Bu, dBu, d2Bu, uv[0]);
    fn(bsel, nv, Bv, dBv, d2Bv, uv[1]);
    if (sel != 2)
    {
        float s[3] = {0.0f, 0.0f, 0.0f};
        // Control points run fastest along u: with nu = 3, the point i = 2, j = 1 is P[5].
        for (int j = 0; j < nv; j++)
            for (int i = 0; i < nu; i++)
                for (int c = 0; c < 3; c++)
                    s[c] += Bu[i] * Bv[j] * P[j * nu + i][c];
        for (int c = 0; c < 3; c++)
            S[c] = s[c];
        if (sel == 1)
            return;
    }
    // d holds the u derivative, then v; dd holds uu, vv and then the mixed uv, three components
    // each.
    float d[6] = {0, 0, 0, 0, 0, 0}, dd[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int j = 0; j < nv; j++)
        for (int i = 0; i < nu; i++)
            for (int c = 0; c < 3; c++)
            {
                float p = P[j * nu + i][c];
                d[c] += dBu[i] * Bv[j] * p;
                d[3 + c] += Bu[i] * dBv[j] * p;
                dd[c] += d2Bu[i] * Bv[j] * p;
                dd[3 + c] += Bu[i] * d2Bv[j] * p;
                dd[6 + c] += dBu[i] * dBv[j] * p;
            }
    for (int c = 0; c < 6; c++)
        Sd[c] = d[c];
    for (int c = 0; c < 9; c++)
        Sdd[c] = dd[c];
}
} // namespace vut_curve

void vut_bernsteinBasisf(int sel, int n, float* B, float* dB, float* d2B, float x)
{
    if (n < 1 || n > vut_curve::maxBernstein)
        return;
    // n counts control points, so the degree is one less.
    int d = n - 1;
    double xd = x;
    if (sel != 2)
        for (int i = 0; i <= d; i++)
            B[i] = (float)vut_curve::bern(d, i, xd);
    if (sel == 1)
        return;
    for (int i = 0; i <= d; i++)
    {
        /* exact derivatives through the lower-degree functions */
        double b1 = d >= 1 ? d * (vut_curve::bern(d - 1, i - 1, xd) - vut_curve::bern(d - 1, i, xd)) : 0.0;
        // For d = 2, i = 1 only the middle term is inside the index range, giving 2 * 1 * (-2) =
        // -4, the second derivative of 2x(1 - x).
        double b2 = d >= 2 ? d * (d - 1) *
                                 (vut_curve::bern(d - 2, i - 2, xd) - 2.0 * vut_curve::bern(d - 2, i - 1, xd) +
                                  vut_curve::bern(d - 2, i, xd))
                           : 0.0;
        dB[i] = (float)b1;
        d2B[i] = (float)b2;
    }
}

void vut_lagrangeBasisf(int sel, int n, float* L, float* dL, float* d2L, float x)
{
    if (n < 1 || n > vut_curve::maxLagrange)
        return;
    vut_curve::lagrange(sel, n, L, dL, d2L, x);
}

// Fills N in descending basis order: N[j] belongs to basis function s - j, where s is the span
// holding x. With k = 2, t[s] = 2, t[s + 1] = 4 and x = 2.5, N is 0.25, 0.75.
void vut_bsplineBasisf(int k, const float t[], int s, float* N, float x)
{
    if (k < 1 || k > vut_curve::maxOrder)
        return;
    float a[vut_curve::maxOrder];
    a[0] = 1.0f;
    for (int u = 2; u <= k; u++)
    {
        // Raises the order from u - 1 to u in place. Entry j needs the old entries j and j - 1, so
        // j must run downward.
        for (int j = u - 1; j >= 0; j--)
        {
            int i = s - j;
            float r = 0.0f;
            if (j < u - 1)
            {
                // Basis functions that would start before the first knot get weight 0, so no
                // negative knot index is read.
                float w = i < 0 ? 0.0f : (x - t[i]) / (t[i + u - 1] - t[i]);
                r += w * a[j];
            }
            if (j > 0)
            {
                int i1 = i + 1;
                float w1 = i1 < 0 ? 0.0f : (x - t[i1]) / (t[i1 + u - 1] - t[i1]);
                r += (1.0f - w1) * a[j - 1];
            }
            a[j] = r;
        }
    }
    for (int j = 0; j < k; j++)
        N[j] = a[j];
}

void vut_bsplineDerivf(int k, const float t[], int s, float* dN, float x)
{
    if (k < 1 || k > vut_curve::maxOrder)
        return;
    float low[vut_curve::maxOrder];
    // The lower-order call fills only k - 1 entries; the last one stays 0.
    for (int j = 0; j < k; j++)
        low[j] = 0.0f;
    if (k == 1)
    {
        dN[0] = 0.0f;
        return;
    }
    vut_bsplineBasisf(k - 1, t, s, low, x);
    vut_curve::diffStep(k, t, s, low, dN);
}

void vut_bsplineEvalBasisf(int sel, int n, int k, const float t[], int* s, float* N, float x, float* dN,
                           float* d2N)
{
    if (k < 1 || k > vut_curve::maxOrder)
        return;
    int sp;
    // At x = t[n] the downward search would stop on a later repeated end knot with no span after
    // it, so the last span is taken directly. For knots 0, 0, 1, 2, 2 with n = 3, k = 2, x = 2
    // gives span 2.
    if (x == t[n])
        sp = n - 1;
    else
    {
        // Searching from the top lands on the last of several equal knots: in the same knots, x =
        // 0 gives span 1, not 0.
        sp = n + k - 1;
        while (x < t[sp] && sp > 0)
            sp--;
    }
    *s = sp;
    vut_bsplineBasisf(k, t, sp, N, x);
    if (sel == 1)
        return;
    vut_bsplineDerivf(k, t, sp, dN, x);
    // Second derivatives difference the first derivatives of order k - 1. Both steps carry the
    // span length, so d2N is scaled by its square. For k = 1, low stays zero and so does d2N.
    float low[vut_curve::maxOrder];
    for (int j = 0; j < k; j++)
        low[j] = 0.0f;
    if (k >= 2)
        vut_bsplineDerivf(k - 1, t, sp, low, x);
    vut_curve::diffStep(k, t, sp, low, d2N);
}

void vut_bezierCurvef(int sel, int n, const float P[][3], float Q[3], float Q1[3], float Q2[3], float x)
{
    vut_curve::curve(vut_bernsteinBasisf, vut_curve::maxBernstein, sel, n, P, Q, Q1, Q2, x);
}

void vut_lagrangeCurvef(int sel, int n, const float P[][3], float Q[3], float Q1[3], float Q2[3], float x)
{
    vut_curve::curve(vut_lagrangeBasisf, vut_curve::maxLagrange, sel, n, P, Q, Q1, Q2, x);
}

void vut_bezierSurfacef(int sel, int nu, int nv, const float uv[2], const float P[][3], float S[3], float Sd[6],
                        float Sdd[9])
{
    vut_curve::surface(vut_bernsteinBasisf, vut_curve::maxBernstein, sel, nu, nv, uv, P, S, Sd, Sdd);
}

void vut_lagrangeSurfacef(int sel, int nu, int nv, const float uv[2], const float P[][3], float S[3], float Sd[6],
                          float Sdd[9])
{
    vut_curve::surface(vut_lagrangeBasisf, vut_curve::maxLagrange, sel, nu, nv, uv, P, S, Sd, Sdd);
}

void vut_bezierTrianglef(int sel, int n, const float uv[2], const float P[][3], float S[3], float Sd[6],
                         float Sdd[6])
{
    if (n == 1 || n > 9)
        return;
    using vut_curve::ipow;
    const int d = n - 1;
    double fact[10];
    fact[0] = 1.0;
    for (int i = 1; i < 10; i++)
        fact[i] = fact[i - 1] * i;
    double u = uv[0], v = uv[1], w = 1.0 - u - v;
    double s[3] = {0, 0, 0}, du[3] = {0, 0, 0}, dv[3] = {0, 0, 0}, duu[3] = {0, 0, 0}, dvv[3] = {0, 0, 0};
    // Points run with the u power q fastest inside rows of the v power p. For n = 3 the (p, q)
    // order is (0,0), (0,1), (0,2), (1,0), (1,1), (2,0), so the first point is the corner u = v =
    // 0.
    int idx = 0;
    for (int p = 0; p <= d; p++)
        for (int q = 0; q <= d - p; q++, idx++)
        {
            int m = d - p - q;
            // The multinomial coefficient d! / (q! p! m!), for example 2 for d = 2, p = q = 1, m =
            // 0.
            double T = fact[d] / (fact[q] * fact[p] * fact[m]);
            double b = T * ipow(u, q) * ipow(v, p) * ipow(w, m);
            /* d/du and d/dv with w eliminated; zero-factor terms skipped */
            double a1 = 0.0, a2 = 0.0, c1 = 0.0, c2 = 0.0;
            // a1 and a2 differentiate u^q w^m, with the constant part T v^p applied later as tv.
            // Since w falls as u grows, each derivative of w brings a minus sign: q = m = 1 gives
            // a1 = w - u. c1 and c2 do the same for v.
            if (q > 0)
                a1 += q * ipow(u, q - 1) * ipow(w, m);
            if (m > 0)
                a1 -= m * ipow(u, q) * ipow(w, m - 1);
            if (q > 1)
                a2 += q * (q - 1) * ipow(u, q - 2) * ipow(w, m);
            if (q > 0 && m > 0)
                a2 -= 2.0 * q * m * ipow(u, q - 1) * ipow(w, m - 1);
            if (m > 1)
                a2 += m * (m - 1) * ipow(u, q) * ipow(w, m - 2);
            if (p > 0)
                c1 += p * ipow(v, p - 1) * ipow(w, m);
            if (m > 0)
                c1 -= m * ipow(v, p) * ipow(w, m - 1);
            if (p > 1)
                c2 += p * (p - 1) * ipow(v, p - 2) * ipow(w, m);
            if (p > 0 && m > 0)
                c2 -= 2.0 * p * m * ipow(v, p - 1) * ipow(w, m - 1);
            if (m > 1)
                c2 += m * (m - 1) * ipow(v, p) * ipow(w, m - 2);
            double tv = T * ipow(v, p), tu = T * ipow(u, q);
            for (int c = 0; c < 3; c++)
            {
                double x = P[idx][c];
                s[c] += b * x;
                du[c] += tv * a1 * x;
                duu[c] += tv * a2 * x;
                dv[c] += tu * c1 * x;
                dvv[c] += tu * c2 * x;
            }
        }
    if (sel != 2)
    {
        for (int c = 0; c < 3; c++)
            S[c] = (float)s[c];
        if (sel == 1)
            return;
    }
    // Only uu and vv are returned here; Sdd has no mixed part.
    for (int c = 0; c < 3; c++)
    {
        Sd[c] = (float)du[c];
        Sd[3 + c] = (float)dv[c];
        Sdd[c] = (float)duu[c];
        Sdd[3 + c] = (float)dvv[c];
    }
}

void vut_nurbsCurvef(int sel, int n, int k, const float t[], const float P[][3], const float w[], float x,
                     float Q[3], float Q1[3], float Q2[3])
{
    if (k < 1 || k > vut_curve::maxOrder)
        return;
    float N[vut_curve::maxOrder], dN[vut_curve::maxOrder], d2N[vut_curve::maxOrder];
    int s = 0;
    // Derivatives are computed whatever sel is; for sel = 1 they are simply not written out.
    vut_bsplineEvalBasisf(0, n, k, t, &s, N, x, dN, d2N);
    // Only k control points act on a span, beginning at f. Because N is in descending order it is
    // read backwards: for k = 3, s = 4, point 2 pairs with N[2] and point 4 with N[0].
    int f = s - k + 1;
    float A[3] = {0, 0, 0}, A1[3] = {0, 0, 0}, A2[3] = {0, 0, 0};
    float W = 0.0f, W1 = 0.0f, W2 = 0.0f;
    for (int m = 0; m < k; m++)
    {
        int b = k - 1 - m;
        for (int c = 0; c < 3; c++)
        {
            // P enters without w, so its points must already be multiplied by their weights: (2,
            // 0, 0) with weight 0.5 is passed as (1, 0, 0).
            A[c] += N[b] * P[f + m][c];
            A1[c] += dN[b] * P[f + m][c];
            A2[c] += d2N[b] * P[f + m][c];
        }
        W += N[b] * w[f + m];
        W1 += dN[b] * w[f + m];
        W2 += d2N[b] * w[f + m];
    }
    // The point itself is needed by the derivative formulas, so it is formed even for sel = 2.
    float q[3], q1[3];
    for (int c = 0; c < 3; c++)
        q[c] = A[c] / W;
    if (sel != 2)
    {
        for (int c = 0; c < 3; c++)
            Q[c] = q[c];
        if (sel == 1)
            return;
    }
    for (int c = 0; c < 3; c++)
        q1[c] = (A1[c] - W1 * q[c]) / W;
    for (int c = 0; c < 3; c++)
    {
        Q1[c] = q1[c];
        // Differentiating Q W = A twice gives Q2 W = A2 - 2 W1 Q1 - W2 Q, so q1 must be ready
        // first. The results keep the per-span scaling of dN and d2N.
        Q2[c] = (A2[c] - 2.0f * W1 * q1[c] - W2 * q[c]) / W;
    }
}

void vut_nurbsSurfacef(int sel, int nu, int nv, int ku, int kv, const float uv[2], const float tu[],
                       const float tv[], const float P[][3], const float w[], float S[3], float Sd[6],
                       float Sdd[9])
{
    const int K = vut_curve::maxOrder;
    if (ku < 1 || ku > K || kv < 1 || kv > K)
        return;
    float Nu[K], dNu[K], d2Nu[K], Nv[K], dNv[K], d2Nv[K];
    int su = 0, sv = 0;
    vut_bsplineEvalBasisf(0, nu, ku, tu, &su, Nu, uv[0], dNu, d2Nu);
    vut_bsplineEvalBasisf(0, nv, kv, tv, &sv, Nv, uv[1], dNv, d2Nv);
    int fu = su - ku + 1, fv = sv - kv + 1;
    /* sums: 0 value, 1 u, 2 v, 3 uu, 4 vv, 5 uv */
    float A[6][3] = {}, W[6] = {};
    for (int b = 0; b < kv; b++)
        for (int a = 0; a < ku; a++)
        {
            int iu = ku - 1 - a, iv = kv - 1 - b;
            // The control net is stored in rows of nu points; as in the curve, P holds weighted
            // coordinates.
            int idx = (fv + b) * nu + fu + a;
            float f[6] = {Nu[iu] * Nv[iv],   dNu[iu] * Nv[iv], Nu[iu] * dNv[iv],
                          d2Nu[iu] * Nv[iv], Nu[iu] * d2Nv[iv], dNu[iu] * dNv[iv]};
            for (int r = 0; r < 6; r++)
            {
                for (int c = 0; c < 3; c++)
                    A[r][c] += f[r] * P[idx][c];
                W[r] += f[r] * w[idx];
            }
        }
    float s[3], su3[3], sv3[3];
    for (int c = 0; c < 3; c++)
        s[c] = A[0][c] / W[0];
    if (sel != 2)
    {
        for (int c = 0; c < 3; c++)
            S[c] = s[c];
        if (sel == 1)
            return;
    }
    for (int c = 0; c < 3; c++)
    {
        su3[c] = (A[1][c] - W[1] * s[c]) / W[0];
        sv3[c] = (A[2][c] - W[2] * s[c]) / W[0];
    }
    for (int c = 0; c < 3; c++)
    {
        Sd[c] = su3[c];
        Sd[3 + c] = sv3[c];
        Sdd[c] = (A[3][c] - 2.0f * W[1] * su3[c] - W[3] * s[c]) / W[0];
        Sdd[3 + c] = (A[4][c] - 2.0f * W[2] * sv3[c] - W[4] * s[c]) / W[0];
        // The mixed derivative removes both cross terms, pairing the u derivative of the weight
        // sum with the v tangent and the reverse.
        Sdd[6 + c] = (A[5][c] - W[1] * sv3[c] - W[2] * su3[c] - W[5] * s[c]) / W[0];
    }
}
