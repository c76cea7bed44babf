/*
 * Fits surfaces in a fixed order, plane, sphere, cylinder, cone, torus, and returns at the first
 * that fits. Candidates up to the cone are built from the first three points and normals; the
 * torus uses the first five. Plane and sphere are decided on those three points, whereas cylinder,
 * cone and torus are then checked against all count points. The attempts share the output
 * arguments as working storage, so kind has to be read before the rest. Normals must have unit
 * length, since their dot products are used as cosines.
 */
#include "vut_recognize.h"

#include "vis_jacobian.h"
#include "vut_eigen.h"
#include "vut_matrix.h"
#include "vut_solve.h"

#include <cmath>

namespace vut_recognize
{
// Bound for cosines and dot products of unit vectors. It has no length in it and is kept apart
// from the tolerance scaled by the model size.
const double kDirTol = 5e-5;

double dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double norm(const double a[3])
{
    return std::sqrt(dot(a, a));
}

void cross(const double a[3], const double b[3], double c[3])
{
    // Built in a temporary so that c may be the same array as a or b.
    double r[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                   a[0] * b[1] - a[1] * b[0]};
    c[0] = r[0];
    c[1] = r[1];
    c[2] = r[2];
}

void sub(const double a[3], const double b[3], double c[3])
{
    for (int k = 0; k < 3; k++)
        c[k] = a[k] - b[k];
}

// A zero vector is left as it is, which avoids a division by zero; callers then see zero dot
// products.
void normalize(double a[3])
{
    double l = norm(a);
    if (l != 0.0)
        for (int k = 0; k < 3; k++)
            a[k] /= l;
}

double dist(const double a[3], const double b[3])
{
    double d[3];
    sub(a, b, d);
    return norm(d);
}

// Cone test shared by the two cone constructions; axis may be reversed.
bool coneTest(int count, const double* p, const double apex[3], double axis[3], double tol,
              double* cs)
{
    double v[3][3];
    for (int i = 0; i < 3; i++)
        sub(p + 3 * i, apex, v[i]);
    // Turns the axis towards the side of the first point, so the cosines are measured from the
    // apex into the cone.
    if (dot(axis, v[0]) < 0.0)
        for (int k = 0; k < 3; k++)
            axis[k] = -axis[k];
    bool have = false;
    for (int i = 0; i < 3; i++) {
        double l = norm(v[i]);
        // A point at the apex has no direction and so no angle, and is passed over. The negated
        // test skips a not-a-number length as well.
        if (!(l > tol))
            continue;
        double c = dot(v[i], axis) / l;
        if (!have) {
            *cs = c;
            have = true;
        } else if (std::fabs(c - *cs) > kDirTol) {
            // Cosines compare with the direction tolerance, whatever the model size.
            return false;
        }
    }
    // All three points sat at the apex, so there is no angle to test the others with.
    if (!have)
        return false;
    for (int i = 3; i < count; i++) {
        double w[3];
        sub(p + 3 * i, apex, w);
        // Here the difference is a length, the axial part against the one the angle predicts, so
        // tol applies. With *cs 0.5, a point 2 from the apex must lie 1 along the axis.
        if (std::fabs(dot(w, axis) - norm(w) * *cs) > tol)
            return false;
    }
    return true;
}

// On a torus the tube centres p - r n lie in a plane across the axis e, so position and normal
// differences satisfy dp.e = r dn.e. The matrix S that takes position differences to normal
// differences therefore has e as an eigenvector with eigenvalue 1/r. Each usable eigenvalue is
// tried as a candidate and checked against all points. At least five points are needed.
bool torus(int count, const double* p, const double* n, double tol, double origin[3],
           double axis[3], double* radius, double* radius2)
{
    // The five ways to choose four of the first five points. The last index in a row is the
    // reference the other three are subtracted from.
    static const int rows[5][4] = {
        {0, 1, 2, 3}, {0, 1, 2, 4}, {0, 1, 3, 4}, {0, 2, 3, 4}, {1, 2, 3, 4}};
    int best = -1;
    double bestD = 0.0;
    for (int r = 0; r < 5; r++) {
        double P[9], Pinv[9], D = 0.0;
        for (int a = 0; a < 3; a++)
            sub(p + 3 * rows[r][a], p + 3 * rows[r][3], P + 3 * a);
        vut_invMat3d(1, P, Pinv, &D);
        // The determinant is a volume, so its cube root is a length that can be compared with tol.
        // Four nearly coplanar points are dropped, as their difference matrix cannot be inverted
        // reliably.
        if (std::cbrt(std::fabs(D)) < tol)
            continue;
        if (best < 0 || std::fabs(D) > bestD) {
            best = r;
            bestD = std::fabs(D);
        }
    }
    if (best < 0)
        return false;
    double P[9], Pinv[9], Q[9], S[9], D = 0.0;
    for (int a = 0; a < 3; a++) {
        sub(p + 3 * rows[best][a], p + 3 * rows[best][3], P + 3 * a);
        sub(n + 3 * rows[best][a], n + 3 * rows[best][3], Q + 3 * a);
    }
    // P and Q hold one difference per row, so P S = Q and S is the inverse of P times Q.
    vut_invMat3d(0, P, Pinv, &D);
    vut_mulMat3d(Pinv, Q, S);
    double ev[3];
    int res = vut_eigenValues3d(0, S, ev);
    // Turns the solver's result code into the number of entries of ev to try; other codes end the
    // attempt.
    int nev = res == 3 ? 3 : res == 2 ? 2 : (res == 1 || res == -3) ? 1 : 0;
    if (nev == 0)
        return false;
    double lmax = 0.0;
    for (int i = 0; i < nev; i++)
        lmax = std::fmax(lmax, std::fabs(ev[i]));
    for (int q = 0; q < nev; q++) {
        double lam = ev[q];
        // Skips eigenvalues that are zero next to the largest, since their inverse would be an
        // enormous radius. With lmax 2, anything below 0.0002 is passed over.
        if (lam == 0.0 || std::fabs(lam) < 1e-4 * lmax)
            continue;
        double e[3];
        vut_eigenVector3d(S, e, lam);
        double r = 1.0 / lam;
        *radius = r;
        double c[5][3], u[5][3];
        for (int i = 0; i < 5; i++) {
            const double* pi = p + 3 * i;
            const double* ni = n + 3 * i;
            double ne = dot(ni, e);
            for (int k = 0; k < 3; k++) {
                // c is the tube centre belonging to the point, and u the normal without its axial
                // part. On a torus u points along the line from the axis through c.
                c[i][k] = pi[k] - r * ni[k];
                u[i][k] = ni[k] - ne * e[k];
            }
        }
        // Picks the two radial directions with the largest cross product, because nearly parallel
        // lines would place their intersection badly.
        int al = 0, be = 1;
        double big = 0.0;
        for (int a = 0; a < 5; a++)
            for (int b = a + 1; b < 5; b++) {
                double x[3];
                cross(u[a], u[b], x);
                double l = norm(x);
                if (l > big) {
                    big = l;
                    al = a;
                    be = b;
                }
            }
        if (big == 0.0)
            continue;
        normalize(u[al]);
        normalize(u[be]);
        // w lies across the line through c[al], so requiring w.(c[be] + sigma u[be] - c[al]) = 0
        // gives the point where both radial lines meet. That point is the torus centre.
        double w[3];
        cross(u[al], e, w);
        double wu = dot(w, u[be]);
        if (wu == 0.0)
            continue;
        double dc[3];
        sub(c[al], c[be], dc);
        double sigma = dot(w, dc) / wu;
        for (int k = 0; k < 3; k++)
            origin[k] = c[be][k] + sigma * u[be][k];
        *radius2 = dist(origin, c[be]);
        bool ok = true;
        for (int i = 0; i < count && ok; i++) {
            const double* pi = p + 3 * i;
            const double* ni = n + 3 * i;
            double ci[3], v[3], rho[3], core[3];
            for (int k = 0; k < 3; k++)
                ci[k] = pi[k] - r * ni[k];
            // The tube centre of each point must lie at the main radius from the origin.
            if (std::fabs(dist(ci, origin) - *radius2) > tol) {
                ok = false;
                break;
            }
            sub(pi, origin, v);
            double ve = dot(v, e);
            for (int k = 0; k < 3; k++)
                rho[k] = v[k] - ve * e[k];
            normalize(rho);
            double co[3];
            sub(ci, origin, co);
            // The point can lie across the axis from its tube centre when the tube reaches past
            // the axis; the sign puts core on the centre's side.
            double sgn = dot(rho, co) > 0.0 ? 1.0 : -1.0;
            for (int k = 0; k < 3; k++)
                core[k] = origin[k] + sgn * *radius2 * rho[k];
            // r is negative when the normals point into the tube, so its magnitude is compared.
            // *radius keeps the sign.
            if (std::fabs(std::fabs(r) - dist(pi, core)) > tol)
                ok = false;
        }
        if (!ok)
            continue;
        // The axis is copied out on success alone, while origin and both radii may still hold a
        // rejected candidate.
        for (int k = 0; k < 3; k++)
            axis[k] = e[k];
        return true;
    }
    return false;
}
} // namespace vut_recognize

void vut_recognizeSurface(int count, const double p[], const double n[], int* kind,
                          double origin[3], double axis[3], double size, double* radius2,
                          int* code, double* radius)
{
    using namespace vut_recognize;
    *kind = 0;
    *code = 0;
    *radius = 0.0;
    *radius2 = 0.0;
    if (count < 3)
        return;
    const double tol = size * 1e-5;
    const double* n0 = n;
    const double* n1 = n + 3;
    const double* n2 = n + 6;
    double d01 = dot(n0, n1), d12 = dot(n1, n2), d20 = dot(n2, n0);

    // A cosine above 0.99999 means less than about 0.26 degrees between normals. Opposite normals
    // do not pass.
    if (d01 > 0.99999 && d12 > 0.99999 && d20 > 0.99999) {
        for (int k = 0; k < 3; k++) {
            origin[k] = p[k];
            axis[k] = n0[k];
        }
        *code = 3;
        *kind = 1;
        return;
    }

    // a and b become the pair with the widest angle between normals, which conditions the
    // divisions below best, and c the remaining point. Dots 0.9, 0.5 and 0.7 give a 1, b 2, c 0.
    int a = 0, b = 1, c = 2;
    double dab = d01;
    if (d12 < dab) {
        a = 1, b = 2, c = 0;
        dab = d12;
    }
    if (d20 < dab) {
        a = 2, b = 0, c = 1;
        dab = d20;
    }
    if (dab == 1.0)
        return;
    const double* pa = p + 3 * a;
    const double* pb = p + 3 * b;
    const double* pc = p + 3 * c;
    const double* na = n + 3 * a;
    const double* nb = n + 3 * b;
    const double* nc = n + 3 * c;

    // Sphere
    double h[3] = {na[0] + nb[0], na[1] + nb[1], na[2] + nb[2]};
    normalize(h);
    cross(na, nb, axis);
    double ch[3], chu[3];
    sub(pb, pa, ch);
    for (int k = 0; k < 3; k++)
        chu[k] = ch[k];
    normalize(chu);
    // On a sphere the chord is R (nb - na), which is perpendicular to the bisector na + nb.
    if (std::fabs(dot(h, chu)) <= kDirTol) {
        // Follows from dotting the chord with na. For pa (2,0,0), pb (0,2,0) and normals along x
        // and y, this is -2 / -1 = 2. Normals pointing inwards give a negative R.
        double R = dot(ch, na) / (dab - 1.0);
        *radius = R;
        double eb[3], ec[3];
        for (int k = 0; k < 3; k++) {
            origin[k] = pa[k] - R * na[k];
            eb[k] = origin[k] + R * nb[k];
            ec[k] = origin[k] + R * nc[k];
        }
        // The centre comes from pa, so the other two points have to be reproduced from it and
        // their normals.
        if (dist(pb, eb) < tol && dist(pc, ec) < tol) {
            *code = 1;
            *kind = 3;
            return;
        }
    }

    // Cylinder
    normalize(axis);
    double ab[3];
    sub(pa, pb, ab);
    // Slides pb along the axis to the level of pa. What remains in e is the chord within one
    // circular section, which gets the same bisector test as the sphere.
    double along = dot(axis, ab);
    double e[3], eu[3];
    for (int k = 0; k < 3; k++) {
        double q = pb[k] + along * axis[k];
        e[k] = pa[k] - q;
        eu[k] = e[k];
    }
    normalize(eu);
    if (std::fabs(dot(eu, h)) <= kDirTol) {
        // e is K (na - nb), so its dot product with na is K (1 - dab). The sign again follows the
        // direction of the normals.
        double K = dot(e, na) / (1.0 - dab);
        *radius = K;
        for (int k = 0; k < 3; k++)
            origin[k] = pa[k] - K * na[k];
        bool ok = true;
        for (int i = 0; i < count && ok; i++) {
            double v[3], w[3];
            sub(p + 3 * i, origin, v);
            double va = dot(axis, v);
            for (int k = 0; k < 3; k++)
                w[k] = v[k] - va * axis[k];
            // Compares the distance from the axis with the radius, using a tolerance relative to
            // the radius and not to the model size.
            if (std::fabs(norm(w) - std::fabs(K)) > std::fabs(K) * 1e-5)
                ok = false;
        }
        if (ok) {
            *code = 1;
            *kind = 2;
            return;
        }
    }

    // Cone
    double n12[3];
    cross(n1, n2, n12);
    double triple = dot(n0, n12);
    double apex[3];
    bool cone = false;
    // With independent normals the three tangent planes meet in one point, and all tangent planes
    // of a cone pass through its apex.
    if (std::fabs(triple) > kDirTol) {
        double A[9];
        for (int i = 0; i < 9; i++)
            A[i] = n[i];
        int flag = 0;
        vut_invMatN(A, 3, &flag);
        // Right-hand sides of n.x = n.p, one per tangent plane. The inverse in A then gives the
        // apex.
        double rhs[3] = {dot(n0, p), dot(n1, p + 3), dot(n2, p + 6)};
        for (int i = 0; i < 3; i++)
            apex[i] = A[3 * i] * rhs[0] + A[3 * i + 1] * rhs[1] + A[3 * i + 2] * rhs[2];
        for (int k = 0; k < 3; k++)
            origin[k] = apex[k];
        double m[3][3];
        for (int i = 0; i < 3; i++) {
            double v[3];
            sub(p + 3 * i, apex, v);
            // The line from the apex and the normal span a plane containing the axis, so each m is
            // perpendicular to the axis and the cross product of two of them runs along it.
            cross(v, n + 3 * i, m[i]);
        }
        double g1[3];
        cross(m[0], m[1], g1);
        double l1 = norm(g1);
        if (l1 >= kDirTol) {
            cross(m[1], m[2], axis);
            double l2 = norm(axis);
            if (l2 >= kDirTol) {
                for (int k = 0; k < 3; k++) {
                    axis[k] /= l2;
                    g1[k] /= l1;
                }
                // Two pairs of points give two axes, which must agree up to sign.
                cone = std::fabs(std::fabs(dot(g1, axis)) - 1.0) <= kDirTol;
            }
        }
    } else {
        // Dependent normals are handled as two points, s and t, on one straight line of the cone
        // and a third, u, elsewhere. Points 2 and 0 are the pair unless 0 and 1 or 1 and 2 have
        // matching normals.
        int s = 2, t = 0, u = 1;
        if (std::fabs(d01 - 1.0) < kDirTol) {
            s = 0, t = 1, u = 2;
        } else if (std::fabs(d12 - 1.0) < kDirTol) {
            s = 1, t = 2, u = 0;
        }
        const double* ps = p + 3 * s;
        const double* pu = p + 3 * u;
        const double* ns = n + 3 * s;
        const double* nu = n + 3 * u;
        double W[3];
        sub(p + 3 * t, ps, W);
        double lw = norm(W), wn = dot(W, nu);
        // The line has to cut the tangent plane at u, so it must have some length and must not run
        // parallel to that plane.
        if (lw != 0.0 && std::fabs(wn) / lw >= kDirTol && wn != 0.0) {
            double us[3];
            sub(pu, ps, us);
            // Where the line from s through t meets the tangent plane at u. If W.nu is 2 and nu.us
            // is 6, the apex is ps + 3 W.
            double mu = dot(nu, us) / wn;
            for (int k = 0; k < 3; k++)
                apex[k] = origin[k] = ps[k] + mu * W[k];
            double vs[3], vu[3], ms[3], mu3[3];
            sub(ps, apex, vs);
            sub(pu, apex, vu);
            cross(vs, ns, ms);
            cross(vu, nu, mu3);
            cross(ms, mu3, axis);
            double la = norm(axis);
            if (!(la < tol)) {
                for (int k = 0; k < 3; k++)
                    axis[k] /= la;
                cone = true;
            }
        }
    }
    double cs = 0.0;
    // Both constructions yield a mere candidate, which this test confirms. The angle between axis
    // and surface is returned in *radius in degrees, so a cosine of 0.5 gives 60.
    if (cone && coneTest(count, p, apex, axis, tol, &cs)) {
        *code = 2;
        *radius = std::acos(cs) * 180.0 / 3.141592653589793;
        *kind = 4;
        return;
    }

    if (count >= 5 && torus(count, p, n, tol, origin, axis, radius, radius2)) {
        *code = 1;
        *kind = 5;
    }
}
