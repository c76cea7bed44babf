/*
 * Solves eigenproblems of 2x2 and 3x3 matrices in closed form, without iteration, and builds a
 * polar decomposition on top. Symmetric input goes through a trigonometric solution, a sort and
 * then a vector per value, with repair of the triad when values coincide; the float versions wrap
 * the double ones. General 3x3 input goes through its characteristic cubic, whose return code
 * tells the later steps which kind of roots they hold. Nothing is kept between calls, and the 3x3
 * symmetric vectors are stored as rows in the order of the sorted values.
 */
#include "vut_eigen.h"

#include "vut_array.h"

#include <math.h>
#include <stdio.h>

namespace vut_eigen_detail
{
const double sqrt3 = 1.7320508075688772;
// Relative threshold behind snap and the tests on the cubic's coefficients and discriminant. It is
// far coarser than double rounding, so values this close count as equal.
const double relTol = 1e-7;

/* A sum whose magnitude is lost in the rounding of its terms is zero. */
inline double snap(double v, double terms)
{
    // terms is the sum of the magnitudes that were added: snap(1e-9, 1.0) gives 0 while snap(1e-3,
    // 1.0) is kept. A NaN fails the comparison and is passed on.
    return fabs(v) <= relTol * terms ? 0.0 : v;
}

// Scales v to unit length in place and returns the length it had. A zero vector is left as it is,
// which avoids a division by zero.
inline double unitVec(double* v)
{
    double len = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len != 0.0)
        for (int i = 0; i < 3; i++)
            v[i] /= len;
    return len;
}

inline void crossVec(const double* a, const double* b, double* c)
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

inline double det3(const double* m)
{
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

inline double sortKey(double v, int byMagnitude)
{
    return byMagnitude ? fabs(v) : v;
}

inline void swapVals(double& a, double& b)
{
    double t = a;
    a = b;
    b = t;
}

/* Three-element sort that keeps the order of ties. */
inline void sort3(double* l, int byMagnitude)
{
    if (sortKey(l[1], byMagnitude) < sortKey(l[0], byMagnitude))
        swapVals(l[0], l[1]);
    if (sortKey(l[2], byMagnitude) < sortKey(l[1], byMagnitude))
        swapVals(l[1], l[2]);
    // The second exchange may have brought the smallest value to the middle, so the first pair is
    // compared again: (3, 2, 1) goes to (2, 3, 1), (2, 1, 3) and (1, 2, 3).
    if (sortKey(l[1], byMagnitude) < sortKey(l[0], byMagnitude))
        swapVals(l[0], l[1]);
}

/* Eigenvector of a symmetric tensor for eigenvalue l from the principal
   minor of largest magnitude; false when that minor is too small to tell a
   direction. */
inline bool symVector(const double* s, double l, double tau, double* v)
{
    const double xx = s[0], yy = s[1], zz = s[2], xy = s[3], yz = s[4], zx = s[5];
    // Diagonal cofactors of s - l*I. For a simple eigenvalue each is proportional to the square of
    // the matching component of the eigenvector, so choosing the largest also divides by the
    // largest component. For a repeated eigenvalue all three vanish.
    double g[3] = {(yy - l) * (zz - l) - yz * yz, (zz - l) * (xx - l) - zx * zx,
                   (yy - l) * (xx - l) - xy * xy};
    int k = 0;
    if (fabs(g[1]) > fabs(g[k]))
        k = 1;
    if (fabs(g[2]) > fabs(g[k]))
        k = 2;
    // A minor is a product of two entries; the root brings it back to the scale of tau. v is still
    // unwritten on this exit.
    if (sqrt(fabs(g[k])) < tau)
        return false;
    v[0] = v[1] = v[2] = 0.0;
    v[k] = 1.0;
    // Component k is fixed at 1 and the other two are off-diagonal cofactors over g[k]. A zero
    // minor that got past the test leaves the plain axis k.
    if (g[k] != 0.0)
    {
        if (k == 0)
        {
            v[1] = (yz * zx - (zz - l) * xy) / g[0];
            v[2] = (yz * xy - (yy - l) * zx) / g[0];
        }
        else if (k == 1)
        {
            v[0] = (yz * zx - (zz - l) * xy) / g[1];
            v[2] = (zx * xy - (xx - l) * yz) / g[1];
        }
        else
        {
            v[0] = (yz * xy - (yy - l) * zx) / g[2];
            v[1] = (zx * xy - (xx - l) * yz) / g[2];
        }
    }
    unitVec(v);
    return true;
}

/* Eigenvalues closer than the cubic's own accuracy can pass the tau test
   yet give the same direction twice; the closer pair is then treated as
   repeated and rebuilt around the third vector. */
inline bool orthogonal(const double* a, const double* b)
{
    return fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) <= 1e-6;
}

/* Keeps row b and rebuilds the other two around it from the coordinate axis
   farthest from it. */
inline void completeTriad(double* V, int b)
{
    double* row[3] = {V, V + 3, V + 6};
    const double* base = row[b];
    // e ends as the axis on which the unit vector base has its smallest component, at most 0.577
    // in size, so the cross product below cannot vanish.
    int e = 0;
    if (fabs(base[1]) < fabs(base[e]))
        e = 1;
    if (fabs(base[2]) < fabs(base[e]))
        e = 2;
    double* next = row[(b + 1) % 3];
    double* last = row[(b + 2) % 3];
    next[0] = next[1] = next[2] = 0.0;
    next[e] = 1.0;
    // next serves first as the helper axis and is then overwritten. The final cross product is of
    // two perpendicular unit vectors and needs no scaling. Rows b, b + 1 and b + 2, taken
    // cyclically, come out right-handed.
    crossVec(base, next, last);
    unitVec(last);
    crossVec(last, base, next);
}
} // namespace vut_eigen_detail

namespace veig = vut_eigen_detail;

// pow gives NaN for a negative base with a fractional exponent, so the sign is taken out first: -8
// gives -2.
double vut_cubeRoot(double x)
{
    if (x > 0.0)
        return pow(x, 0.3333333333333333);
    if (x < 0.0)
        return -pow(-x, 0.3333333333333333);
    return 0.0;
}

// Roots of the characteristic cubic; the return value says how to read r. 3: three distinct real
// roots, not sorted. -3: real root r[0] and the pair r[1] +- i*r[2]. 2: simple root r[0] and
// double root r[1]. 1: triple root r[0]. 0: complexOnly was set and there is no complex pair; r
// then stays zero.
int vut_eigenValues3d(int complexOnly, const double A[9], double r[3])
{
    using veig::snap;
    r[0] = r[1] = r[2] = 0.0;
    const double a00 = A[0], a01 = A[1], a02 = A[2];
    const double a10 = A[3], a11 = A[4], a12 = A[5];
    const double a20 = A[6], a21 = A[7], a22 = A[8];
    // Coefficients of x^3 + a*x^2 + b*x + c: minus the trace, the sum of the principal 2x2 minors
    // and minus the determinant.
    const double a = -(a00 + a11 + a22);
    const double b = (a00 * a11 - a01 * a10) + (a00 * a22 - a02 * a20) + (a11 * a22 - a12 * a21);
    const double det = a00 * a11 * a22 + a01 * a12 * a20 + a02 * a10 * a21 - a02 * a11 * a20 -
                       a00 * a12 * a21 - a01 * a10 * a22;
    const double c = -det;

    // The shift x = t - a/3 removes the square term and leaves t^3 + p*t + q. For diag(1, 2, 3), a
    // = -6, b = 11 and c = -6 give p = -1 and q = 0. p and q are set to zero when they are only
    // the rounding left over from larger terms.
    double p = (3.0 * b - a * a) / 3.0;
    bool pZero = fabs(p) <= veig::relTol * (fabs(3.0 * b) + a * a);
    if (pZero)
        p = 0.0;
    const double t1 = 2.0 * a * a * a, t2 = 9.0 * a * b, t3 = 27.0 * c;
    double q = (t1 - t2 + t3) / 27.0;
    bool qZero = fabs(q) <= veig::relTol * (fabs(t1) + fabs(t2) + fabs(t3));
    if (qZero)
        q = 0.0;
    const double P = pZero ? 0.0 : p * p * p / 27.0;
    const double Q = qZero ? 0.0 : q * q / 4.0;
    // The sign of D separates the cases: positive for one real root and a complex pair, negative
    // for three distinct real roots, zero for a repeated root. The test below is relative to P and
    // Q, so a D lost in their cancellation counts as zero.
    const double D = P + Q;
    const double a3 = a / 3.0;

    if (fabs(D) > veig::relTol * (fabs(P) + Q))
    {
        if (complexOnly && D <= 0.0)
            return 0;
        if (D > 0.0)
        {
            const double s = sqrt(D);
            const double hq = -q / 2.0;
            /* The smaller of hq +- s comes from the product r1.r2 = -P, not
               from the difference: the cube root below would turn its
               cancellation error (or a snap to zero) into a visibly wrong
               eigenvalue. P = 0 still gives an exact zero. */
            const double big = hq >= 0.0 ? hq + s : hq - s;
            const double small = big != 0.0 ? -P / big : 0.0;
            const double r1 = hq >= 0.0 ? big : small;
            const double r2 = hq >= 0.0 ? small : big;
            const double u = vut_cubeRoot(r1), v = vut_cubeRoot(r2);
            const double S = snap(u + v, fabs(u) + fabs(v));
            // r1 exceeds r2, so u is not below v and the imaginary part is not negative. A quarter
            // turn about z has a = -1, b = 1 and c = -1; then u = 0.911 and v = -0.244, and the
            // result is r = (1, 0, 1), that is 1 and +-i.
            const double im = fabs(u - v) > veig::relTol * (fabs(u) + fabs(v))
                                  ? (u - v) * veig::sqrt3 / 2.0
                                  : 0.0;
            r[0] = snap(S - a3, fabs(S) + fabs(a3));
            r[1] = snap(-S / 2.0 - a3, fabs(S / 2.0) + fabs(a3));
            r[2] = im;
            return -3;
        }
        // Q - D is -P, which is positive here, so rho and phi are the polar form of a complex cube
        // root and the three real roots follow without complex arithmetic. For diag(1, 2, 3), phi
        // is 90 degrees and rc = rs = 0.5, so t = (1, -1, 0) and r = (3, 1, 2).
        const double rho = vut_cubeRoot(sqrt(Q - D));
        const double phi = atan2(sqrt(-D), -q / 2.0);
        const double rc = rho * cos(phi / 3.0);
        const double rs = veig::sqrt3 * rho * sin(phi / 3.0);
        const double terms = fabs(rc) + fabs(rs);
        const double t[3] = {2.0 * rc, snap(-rc - rs, terms), snap(rs - rc, terms)};
        for (int i = 0; i < 3; i++)
            r[i] = snap(t[i] - a3, fabs(t[i]) + fabs(a3));
        return 3;
    }
    if (complexOnly)
        return 0;
    // D counts as zero, so the two cube roots coincide: 2u is the simple root and -u the double
    // one. diag(1, 1, 4) has p = -3 and q = -2, hence u = 1 and the roots 4 and 1. With u = 0 all
    // three roots are -a/3.
    const double u = vut_cubeRoot(-q / 2.0);
    if (u == 0.0)
    {
        r[0] = -a3;
        return 1;
    }
    r[0] = snap(2.0 * u - a3, fabs(2.0 * u) + fabs(a3));
    r[1] = snap(-u - a3, fabs(u) + fabs(a3));
    r[2] = 0.0;
    return 2;
}

// Unit eigenvector of a general matrix for a real eigenvalue that the caller already knows. The
// return is 1 when a direction was found, and 0 with the x axis in v when all principal minors
// vanish.
int vut_eigenVector3d(const double A[9], double v[3], double lambda)
{
    double B[9];
    for (int i = 0; i < 9; i++)
        B[i] = A[i];
    for (int i = 0; i < 3; i++)
    {
        double d = A[4 * i] - lambda;
        // A diagonal difference that is small against lambda is cancellation noise and is cleared:
        // with lambda = 1000, a difference of 5e-5 becomes 0.
        B[4 * i] = fabs(d) <= veig::relTol * (fabs(d) + fabs(lambda)) ? 0.0 : d;
    }
    const double b00 = B[0], b01 = B[1], b02 = B[2];
    const double b10 = B[3], b11 = B[4], b12 = B[5];
    const double b20 = B[6], b21 = B[7], b22 = B[8];
    double m0 = veig::snap(b11 * b22 - b12 * b21, fabs(b11) + fabs(b22) + fabs(b12) + fabs(b21));
    double m1 = veig::snap(b22 * b00 - b20 * b02, fabs(b22) + fabs(b00) + fabs(b20) + fabs(b02));
    double m2 = veig::snap(b11 * b00 - b10 * b01, fabs(b11) + fabs(b00) + fabs(b10) + fabs(b01));
    if (m0 == 0.0 && m1 == 0.0 && m2 == 0.0)
    {
        v[0] = 1.0;
        v[1] = v[2] = 0.0;
        return 0;
    }
    // Ties fail the strict tests and fall to a later branch, which still divides by a minor of the
    // largest magnitude. That minor is non-zero because the all-zero case has already returned.
    if (fabs(m0) > fabs(m1) && fabs(m0) > fabs(m2))
    {
        v[0] = 1.0;
        v[1] = (b12 * b20 - b22 * b10) / m0;
        v[2] = (b10 * b21 - b11 * b20) / m0;
    }
    else if (fabs(m1) > fabs(m2))
    {
        v[0] = (b02 * b21 - b22 * b01) / m1;
        v[1] = 1.0;
        v[2] = (b20 * b01 - b00 * b21) / m1;
    }
    else
    {
        v[0] = (b01 * b12 - b11 * b02) / m2;
        v[1] = (b10 * b02 - b00 * b12) / m2;
        v[2] = 1.0;
    }
    veig::unitVec(v);
    return 1;
}

// V receives three rows: the vector of the real root r[0], then the real and the imaginary parts
// for the root r[1] + i*r[2]. r must come from a call of vut_eigenValues3d that returned -3.
void compute_complex_eigenvectors(const double A[9], const double r[3], double V[9])
{
    vut_eigenVector3d(A, V, r[0]);
    const double al = r[1], be = r[2];
    bool solved = false;
    /* Fix component f of the complex vector to 1 and solve rows j, k. */
    const int tries[3][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}};
    for (int t = 0; t < 3 && !solved; t++)
    {
        const int f = tries[t][0], j = tries[t][1], k = tries[t][2];
        const double ajj = A[4 * j], akk = A[4 * k], ajk = A[3 * j + k], akj = A[3 * k + j];
        const double ajf = A[3 * j + f], akf = A[3 * k + f];
        // dre and dim are the two parts of (ajj - mu)(akk - mu) - ajk*akj with mu = al + i*be, the
        // determinant of the two rows being solved. If it vanishes, the next component is fixed
        // instead.
        double dre = al * al - be * be - al * ajj - al * akk + ajj * akk - ajk * akj;
        dre = veig::snap(dre, al * al + be * be + fabs(al * ajj) + fabs(al * akk) +
                                  fabs(ajj * akk) + fabs(ajk * akj));
        double dim = 2.0 * al * be - be * ajj - be * akk;
        dim = veig::snap(dim, fabs(2.0 * al * be) + fabs(be * ajj) + fabs(be * akk));
        const double dd = dre * dre + dim * dim;
        if (dd == 0.0)
            continue;
        /* numerators: wj = ajk.akf - ajf.(akk - mu), wk = ajf.akj - akf.(ajj - mu) */
        const double njre = ajk * akf - ajf * (akk - al), njim = ajf * be;
        const double nkre = ajf * akj - akf * (ajj - al), nkim = akf * be;
        double w[3][2];
        w[f][0] = 1.0;
        w[f][1] = 0.0;
        // Cramer's rule, with the complex division done by multiplying with the conjugate of the
        // determinant. For a quarter turn about z and mu = i, the determinant is -1 - i and w
        // becomes (1, -i, 0).
        w[j][0] = (njre * dre + njim * dim) / dd;
        w[j][1] = (njim * dre - njre * dim) / dd;
        w[k][0] = (nkre * dre + nkim * dim) / dd;
        w[k][1] = (nkim * dre - nkre * dim) / dd;
        for (int i = 0; i < 3; i++)
        {
            V[3 + i] = w[i][0];
            V[6 + i] = w[i][1];
        }
        solved = true;
    }
    if (!solved)
    {
        // Fallback when no choice of fixed component works: the y and z axes stand in, and the
        // caller learns of it only through the printed text.
        printf("Warning: no nonzero determinant in compute_complex_eigenvectors\n");
        V[3] = 0.0, V[4] = 1.0, V[5] = 0.0;
        V[6] = 0.0, V[7] = 0.0, V[8] = 1.0;
    }
    for (int i = 0; i < 3; i++)
        veig::unitVec(V + 3 * i);
    // Near dependence of the three rows is only reported; V is handed back as it stands.
    double d = veig::det3(V);
    double big = fabs(V[0]);
    if (fabs(V[1]) > big)
        big = fabs(V[1]);
    if (fabs(V[3]) > big)
        big = fabs(V[3]);
    if (fabs(V[4]) > big)
        big = fabs(V[4]);
    if (d == 0.0 || fabs(d) <= veig::relTol * big)
        printf("Warning: complex eigenvectors are not linearly independent!\n");
}

// s holds xx, yy, xy. The root d is not negative, so l1 <= l2 before the exchange by magnitude,
// which turns (-5, 2) into (2, -5).
void vut_eigenSym2d(const double s[3], int byMagnitude, double l[2], int wantVectors, double V[4])
{
    const double a = s[0], b = s[1], c = s[2];
    const double d = sqrt((a - b) * (a - b) + 4.0 * c * c);
    const double l1 = (a + b - d) / 2.0, l2 = (a + b + d) / 2.0;
    if (byMagnitude && fabs(l1) > fabs(l2))
    {
        l[0] = l2;
        l[1] = l1;
    }
    else
    {
        l[0] = l1;
        l[1] = l2;
    }
    if (!wantVectors)
        return;
    const double e = l[0];
    double u[2];
    // The direction of l[0] comes from one row of s - e*I. With c = 0 the tensor is diagonal and
    // the matching axis is taken, x when both entries are equal. s = (2, 2, 1) has e = 1 and u =
    // (1, -1) before scaling.
    if (a - e != 0.0)
    {
        if (c != 0.0)
            u[0] = 1.0, u[1] = -(a - e) / c;
        else
            u[0] = 0.0, u[1] = 1.0;
    }
    else if (b - e != 0.0 && c != 0.0)
        u[0] = -(b - e) / c, u[1] = 1.0;
    else
        u[0] = 1.0, u[1] = 0.0;
    double len = sqrt(u[0] * u[0] + u[1] * u[1]);
    u[0] /= len;
    u[1] /= len;
    V[0] = u[0];
    V[1] = u[1];
    // The second vector is the first turned by 90 degrees, so it needs no solution of its own and
    // the pair is right-handed.
    V[2] = -u[1];
    V[3] = u[0];
}

// Computes in double and narrows only the results. V is not touched unless vectors are wanted, so
// it may then be null.
void vut_eigenSym2f(const float s[3], int byMagnitude, float l[2], int wantVectors, float V[4])
{
    const double sd[3] = {s[0], s[1], s[2]};
    double ld[2], Vd[4];
    vut_eigenSym2d(sd, byMagnitude, ld, wantVectors, Vd);
    vut_copyDoubleFloat(ld, l, 2);
    if (wantVectors)
        vut_copyDoubleFloat(Vd, V, 4);
}

void vut_eigenSym3d(const double s[6], int byMagnitude, double l[3], int wantVectors, double V[9])
{
    const double xx = s[0], yy = s[1], zz = s[2], xy = s[3], yz = s[4], zx = s[5];
    // Sum of the squared shears. When it is zero or negligible the diagonal already holds the
    // eigenvalues, and the trigonometric path, which divides by J2, is avoided.
    const double o = xy * xy + yz * yz + zx * zx;
    const double m = (xx + yy + zz) / 3.0;
    double ev[3];
    if (o == 0.0 || o < fabs(m) * 1e-18)
    {
        ev[0] = xx, ev[1] = yy, ev[2] = zz;
    }
    else if (zz == 0.0 && yz == 0.0 && zx == 0.0)
    {
        // Nothing couples z to the plane, so this is a 2x2 problem with an exact third value of 0.
        // No vectors are asked for, which is why the null pointer is allowed.
        const double plane[3] = {xx, yy, xy};
        vut_eigenSym2d(plane, 0, ev, 0, nullptr);
        ev[2] = 0.0;
    }
    else
    {
        // Splits off the mean. J2 and J3 are the invariants of the remaining deviator; its
        // diagonal sums to zero, so J2 is at least o and therefore positive.
        const double dx = xx - m, dy = yy - m, dz = zz - m;
        const double J2 = o - dx * dy - dy * dz - dx * dz;
        const double J3 =
            dx * dy * dz + 2.0 * xy * yz * zx - dx * yz * yz - dy * zx * zx - dz * xy * xy;
        const double k = 3.0 / J2;
        // rho is the cosine of three times the angle sought. Zero diagonal and unit shears give J2
        // = 3, J3 = 2 and rho = 1, so the angle is 0, f = 2 and the values are 2, -1 and -1.
        const double rho = J3 / 2.0 * sqrt(k * k * k);
        double cs[3];
        // Rounding can push rho just past +-1, where acos gives NaN; the cosines of the limiting
        // angle are used instead.
        if (rho > 1.0)
            cs[0] = 1.0, cs[1] = -0.4999999999999998, cs[2] = -0.4999999999999998;
        else if (rho < -1.0)
            cs[0] = 0.5000000000000001, cs[1] = -1.0, cs[2] = 0.5000000000000001;
        else
        {
            const double th = acos(rho) / 3.0;
            cs[0] = cos(th);
            cs[1] = cos(th + 2.0943951023931953);
            cs[2] = cos(th - 2.0943951023931953);
        }
        const double f = 2.0 * sqrt(J2 / 3.0);
        for (int i = 0; i < 3; i++)
            ev[i] = f * cs[i] + m;
    }
    // Sorting has to come before the vectors, since row i of V is solved for ev[i].
    veig::sort3(ev, byMagnitude);
    l[0] = ev[0], l[1] = ev[1], l[2] = ev[2];
    if (!wantVectors)
        return;

    double M = fabs(ev[0]);
    if (fabs(ev[1]) > M)
        M = fabs(ev[1]);
    if (fabs(ev[2]) > M)
        M = fabs(ev[2]);
    // The tolerance scales with the largest eigenvalue, so the test for repeated values does not
    // depend on the units of the tensor.
    const double tau = 1e-8 * M;
    const bool allZero = ev[0] == 0.0 && ev[1] == 0.0 && ev[2] == 0.0;
    bool degenerate = false;
    int lastWritten = -1;
    for (int i = 0; i < 3; i++)
    {
        // A repeated value fails in symVector and leaves its row unset, while a simple one
        // succeeds. For diag(1, 1, 4), rows 0 and 1 fail and row 2 becomes the z axis. Three zero
        // eigenvalues skip the call, and V becomes the identity below.
        if (!allZero && veig::symVector(s, ev[i], tau, V + 3 * i))
            lastWritten = i;
        else
            degenerate = true;
    }
    // base is the row to trust when the triad must be rebuilt, or -1 when all three rows stand.
    // With sorted values it is the row outside the closer pair: row 2 when ev[0] and ev[1] nearly
    // meet, otherwise row 0.
    int base = -1;
    if (degenerate)
    {
        if (lastWritten < 0)
        {
            for (int i = 0; i < 9; i++)
                V[i] = (i % 4 == 0) ? 1.0 : 0.0;
            return;
        }
        base = lastWritten;
    }
    else if (fabs(ev[0] - ev[1]) < tau)
        base = 2;
    else if (!(fabs(ev[1] - ev[2]) >= tau))
        base = 0;
    else if (!veig::orthogonal(V, V + 3) || !veig::orthogonal(V + 3, V + 6) ||
             !veig::orthogonal(V, V + 6))
        base = fabs(ev[0] - ev[1]) <= fabs(ev[1] - ev[2]) ? 2 : 0;
    if (base >= 0)
        veig::completeTriad(V, base);
    // The sign of an eigenvector is free, so flipping the third row makes the triad a proper
    // rotation without changing what it describes.
    if (veig::det3(V) < 0.0)
        for (int i = 6; i < 9; i++)
            V[i] = -V[i];
}

void vut_eigenSym3f(const float s[6], int byMagnitude, float l[3], int wantVectors, float V[9])
{
    double sd[6], ld[3], Vd[9];
    for (int i = 0; i < 6; i++)
        sd[i] = s[i];
    vut_eigenSym3d(sd, byMagnitude, ld, wantVectors, Vd);
    vut_copyDoubleFloat(ld, l, 3);
    if (wantVectors)
        vut_copyDoubleFloat(Vd, V, 9);
}

// Splits F into R*U, with R orthogonal and U symmetric, packed as xx yy zz xy yz zx. F must be
// invertible; otherwise err is 1 and R and U are not written. A negative determinant is accepted,
// and R then contains a reflection.
void vut_polarDecomp3d(const double F[9], double R[9], double U[6], int* err)
{
    *err = 0;
    /* F^T.F squares the stretches, so one below about 1e-8 of the largest is
       lost in its rounding and the eigenvalue found for it is noise, never
       exactly 0. The determinant keeps it (s1 s2 s3, exactly 0 for a zero row
       or column); with |F| ~ s1 and |cof F| ~ s1 s2 their ratio is the
       smallest stretch over the largest, within a factor of 3. When s2 is
       nearly 0 as well the cofactors are only rounding and so is that ratio:
       a cofactor below 1e-6 of |F|^2 already makes F singular. */
    double cof[9], ff = 0.0, cc = 0.0;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
        {
            // The cyclic indices build the cofactor signs in, so no alternating factor is needed.
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            cof[3 * i + j] = F[3 * i1 + j1] * F[3 * i2 + j2] - F[3 * i1 + j2] * F[3 * i2 + j1];
        }
    for (int i = 0; i < 9; i++)
    {
        ff += F[i] * F[i];
        cc += cof[i] * cof[i];
    }
    const double det = F[0] * cof[0] + F[1] * cof[1] + F[2] * cof[2];
    // Written as negated comparisons so that NaN also ends here. F = diag(1, 1, 1e-9) has a
    // determinant of 1e-9 against a limit of about 1.4e-8 and is singular.
    if (!(sqrt(cc) > 1e-6 * ff) || !(fabs(det) > 1e-8 * sqrt(ff) * sqrt(cc)))
    {
        *err = 1;
        return;
    }
    double G[6] = {0, 0, 0, 0, 0, 0};
    /* G = FT.F as (xx, yy, zz, xy, yz, zx) */
    const int pr[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {1, 2}, {2, 0}};
    for (int e = 0; e < 6; e++)
        for (int k = 0; k < 3; k++)
            G[e] += F[3 * k + pr[e][0]] * F[3 * k + pr[e][1]];
    double l[3], V[9];
    vut_eigenSym3d(G, 0, l, 1, V);
    double inv[3];
    for (int i = 0; i < 3; i++)
    {
        // fabs covers an eigenvalue that rounding has made slightly negative; the zero test
        // protects the division below.
        double sigma = sqrt(fabs(l[i]));
        if (sigma == 0.0)
        {
            *err = 1;
            return;
        }
        inv[i] = 1.0 / sigma;
    }
    /* inverse stretch VT.diag(1/sigma).V, then R = F.Uinv, U = RT.F */
    double Uinv[9];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
        {
            double sum = 0.0;
            for (int k = 0; k < 3; k++)
                sum += V[3 * k + i] * inv[k] * V[3 * k + j];
            Uinv[3 * i + j] = sum;
        }
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
        {
            double sum = 0.0;
            for (int k = 0; k < 3; k++)
                sum += F[3 * i + k] * Uinv[3 * k + j];
            R[3 * i + j] = sum;
        }
    // U comes from RT.F and only its upper entries are stored. F with rows (0, -3, 0), (2, 0, 0),
    // (0, 0, 1) has stretches 2, 3 and 1, so U is diag(2, 3, 1) and R a quarter turn about z.
    double full[9];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
        {
            double sum = 0.0;
            for (int k = 0; k < 3; k++)
                sum += R[3 * k + i] * F[3 * k + j];
            full[3 * i + j] = sum;
        }
    U[0] = full[0];
    U[1] = full[4];
    U[2] = full[8];
    U[3] = full[1];
    U[4] = full[5];
    U[5] = full[2];
}

// m is stored column by column. eig and vec hold (real, imaginary) pairs, so vector i has its x
// part at vec[4 * i] and its y part at vec[4 * i + 2].
void vut_eigenGeneral2f(const float m[4], int* count, float eig[4], float vec[8])
{
    const float a11 = m[0], a21 = m[1], a12 = m[2], a22 = m[3];
    const float t = a11 + a22;
    const float det = a11 * a22 - a12 * a21;
    const float disc = (float)((double)(t * t) - 4.0 * (double)det);
    // A negative discriminant means a complex pair: count is 0, eig still receives both values and
    // vec is left alone. The negated test sends NaN here too.
    if (!(disc >= 0.0f))
    {
        *count = 0;
        const float h = (float)(sqrt(-(double)disc) * 0.5);
        eig[0] = t * 0.5f;
        eig[1] = -h;
        eig[2] = t * 0.5f;
        eig[3] = h;
        return;
    }
    *count = 2;
    const float s = sqrtf(disc);
    eig[0] = (t - s) * 0.5f;
    eig[1] = 0.0f;
    eig[2] = (t + s) * 0.5f;
    eig[3] = 0.0f;
    for (int i = 0; i < 2; i++)
    {
        const float lam = eig[2 * i];
        float x, y;
        if (a12 != 0.0f || a12 != a12)
        {
            x = 1.0f;
            y = -(a11 - lam) / a12;
        }
        else if (a21 != 0.0f || a21 != a21)
        {
            x = -(a22 - lam) / a21;
            y = 1.0f;
        }
        else
        {
            /* Diagonal: the smaller eigenvalue comes first, so its axis is
               x when a11 is the smaller entry and y otherwise. */
            const bool xFirst = a11 < a22;
            x = (i == 0) == xFirst ? 1.0f : 0.0f;
            y = 1.0f - x;
        }
        const float f = (float)(1.0 / sqrt((double)(x * x + y * y)));
        vec[4 * i] = x * f;
        vec[4 * i + 1] = 0.0f;
        vec[4 * i + 2] = y * f;
        vec[4 * i + 3] = 0.0f;
    }
    // Turns the second vector round when the pair is left-handed.
    if (vec[0] * vec[6] - vec[2] * vec[4] < 0.0f)
    {
        vec[4] = -vec[4];
        vec[6] = -vec[6];
    }
}

// mode goes to vut_eigenValues3d as complexOnly: 0 accepts real and complex spectra, while any
// other value accepts only a complex pair. Vectors are written for modes 0 and 1. Repeated roots
// and a refused real spectrum end with err 1, and nreal, eig and vec are then not written.
void vut_eigenGeneral3(const double a[9], int mode, int* nreal, double eig[6], double vec[18],
                       int* err)
{
    *err = 0;
    double r[3];
    const int code = vut_eigenValues3d(mode, a, r);
    if (code == 3)
    {
        for (int i = 0; i < 3; i++)
        {
            eig[2 * i] = r[i];
            eig[2 * i + 1] = 0.0;
        }
        *nreal = 3;
        if (mode == 0)
            for (int i = 0; i < 3; i++)
            {
                double e[3];
                vut_eigenVector3d(a, e, r[i]);
                for (int c = 0; c < 3; c++)
                {
                    vec[6 * i + 2 * c] = e[c];
                    vec[6 * i + 2 * c + 1] = 0.0;
                }
            }
        return;
    }
    if (code == -3)
    {
        // The order is the real root, then the pair with the positive imaginary part first. A
        // quarter turn about z gives (1, 0), (0, 1), (0, -1).
        eig[0] = r[0], eig[1] = 0.0;
        eig[2] = r[1], eig[3] = r[2];
        eig[4] = r[1], eig[5] = -r[2];
        *nreal = 1;
        if (mode == 0 || mode == 1)
        {
            double w[9];
            compute_complex_eigenvectors(a, r, w);
            for (int c = 0; c < 3; c++)
            {
                // vec interleaves real and imaginary parts, six numbers per vector. The third
                // vector repeats the second with its imaginary parts negated, matching the
                // conjugate eigenvalue.
                vec[2 * c] = w[c];
                vec[2 * c + 1] = 0.0;
                vec[6 + 2 * c] = w[3 + c];
                vec[6 + 2 * c + 1] = w[6 + c];
                vec[12 + 2 * c] = w[3 + c];
                vec[12 + 2 * c + 1] = -w[6 + c];
            }
        }
        return;
    }
    *err = 1;
}
