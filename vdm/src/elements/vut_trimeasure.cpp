/* vut_trimeasure.cpp - triangle and tetrahedron measures. */
#include "vut_trimeasure.h"

#include <math.h>

namespace vut_trimeasure
{
const double pi = 3.141592653589793;

inline double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline void cross3(const double* a, const double* b, double* c)
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

inline void sub3(const double* a, const double* b, double* c)
{
    for (int k = 0; k < 3; k++)
        c[k] = a[k] - b[k];
}

void squaredEdges(const double* p, double* L)
{
    for (int i = 0; i < 3; i++)
    {
        double e[3];
        sub3(p + 3 * ((i + 1) % 3), p + 3 * i, e);
        L[i] = dot3(e, e);
    }
}

/* The angle opposite edge i by the law of cosines, clamped; `none` when an
   adjacent edge has no length. */
double opposite(const double* L, int i, double none)
{
    const double a = L[(i + 1) % 3], b = L[(i + 2) % 3];
    const double P = sqrt(a) * sqrt(b);
    if (P == 0)
        return none;
    double c = (a + b - L[i]) / (2 * P);
    c = c < -1 ? -1 : c > 1 ? 1 : c;
    return acos(c);
}

void extremes(const double* L, int* lo, int* hi)
{
    *lo = *hi = 0;
    for (int i = 1; i < 3; i++)
    {
        if (L[i] < L[*lo])
            *lo = i;
        else if (L[i] > L[*hi])
            *hi = i;
    }
}
} // namespace vut_trimeasure

void vut_circumCircle2D(const double p[6], double centre[2], double* radius)
{
    const double ax = p[2] - p[0], ay = p[3] - p[1], bx = p[4] - p[0], by = p[5] - p[1];
    const double e = ax * by - bx * ay;
    if (e == 0)
    {
        *radius = 0;
        return;
    }
    const double h = 0.5 / e, a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
    const double dx = (by * a2 - ay * b2) * h, dy = (ax * b2 - bx * a2) * h;
    centre[0] = p[0] + dx;
    centre[1] = p[1] + dy;
    *radius = sqrt(dx * dx + dy * dy);
}

void vut_circumCircle3D(const double p[9], double centre[3], double* radius)
{
    using namespace vut_trimeasure;
    double a[3], b[3], ba[3], w[3], c[3];
    sub3(p + 3, p, a);
    sub3(p, p + 6, b);
    cross3(b, a, ba);
    cross3(ba, a, w);
    const double den = dot3(w, b);
    if (den == 0)
    {
        *radius = 0;
        return;
    }
    sub3(p + 6, p + 3, c);
    const double m = dot3(c, b) / den;
    double d[3];
    for (int k = 0; k < 3; k++)
    {
        d[k] = (a[k] + m * w[k]) / 2;
        centre[k] = p[k] + d[k];
    }
    *radius = sqrt(dot3(d, d));
}

void vut_circumSphere(const double p[12], double centre[3], double* radius)
{
    using namespace vut_trimeasure;
    double a[3], b[3], c[3], bc[3], ca[3], ab[3];
    sub3(p + 3, p, a);
    sub3(p + 6, p, b);
    sub3(p + 9, p, c);
    cross3(b, c, bc);
    cross3(c, a, ca);
    cross3(a, b, ab);
    const double v = dot3(a, bc);
    if (v == 0)
    {
        *radius = 0;
        return;
    }
    const double A = dot3(a, a), B = dot3(b, b), C = dot3(c, c);
    double d[3];
    for (int k = 0; k < 3; k++)
    {
        d[k] = (A * bc[k] + B * ca[k] + C * ab[k]) / (2 * v);
        centre[k] = p[k] + d[k];
    }
    *radius = sqrt(dot3(d, d));
}

void vut_inSphereTest(const double p[12], const double q[3], int* side)
{
    double c[3], R = 0;
    vut_circumSphere(p, c, &R);
    // a flat tetrahedron has no sphere to be inside of
    if (R == 0)
    {
        *side = 1;
        return;
    }
    double d[3];
    vut_trimeasure::sub3(q, c, d);
    const double dist = sqrt(vut_trimeasure::dot3(d, d));
    *side = dist > R ? 1 : dist < R ? -1 : 0;
}

void vut_triMinAngle(const double p[9], int* edge, double* angle)
{
    double L[3];
    vut_trimeasure::squaredEdges(p, L);
    int i = 0;
    for (int k = 1; k < 3; k++)
        if (L[k] < L[i])
            i = k;
    *angle = vut_trimeasure::opposite(L, i, 0.0);
    *edge = i;
}

void vut_triMaxAngle(const double p[9], int* edge, double* angle)
{
    double L[3];
    vut_trimeasure::squaredEdges(p, L);
    int i = 0;
    for (int k = 1; k < 3; k++)
        if (L[k] > L[i])
            i = k;
    *angle = vut_trimeasure::opposite(L, i, 0.0);
    *edge = i;
}

void vut_triAngles2D(const double p[6], int* minEdge, double* minAngle, int* maxEdge, double* maxAngle)
{
    double e[3][2], L[3];
    for (int i = 0; i < 3; i++)
    {
        const int j = (i + 1) % 3;
        e[i][0] = p[2 * j] - p[2 * i];
        e[i][1] = p[2 * j + 1] - p[2 * i + 1];
        L[i] = e[i][0] * e[i][0] + e[i][1] * e[i][1];
    }
    *minEdge = 0;
    *maxEdge = 0;
    for (int i = 1; i < 3; i++)
    {
        if (L[i] < L[*minEdge])
            *minEdge = i;
        if (L[i] > L[*maxEdge])
            *maxEdge = i;
    }
    if (e[0][0] * e[1][1] - e[1][0] * e[0][1] <= 0)
    {
        *minAngle = 0;
        *maxAngle = vut_trimeasure::pi;
        return;
    }
    const int m = *minEdge, a = (m + 1) % 3, b = (m + 2) % 3;
    const double la = sqrt(L[a]), lb = sqrt(L[b]);
    const double ux = e[a][0] / la, uy = e[a][1] / la, vx = e[b][0] / lb, vy = e[b][1] / lb;
    *minAngle = asin(ux * vy - uy * vx);
    *maxAngle = vut_trimeasure::opposite(L, *maxEdge, vut_trimeasure::pi);
}

void vut_triAngles3D(const double p[9], int* minEdge, int* maxEdge, double e[9], double L[3], double ang[3])
{
    for (int i = 0; i < 3; i++)
    {
        vut_trimeasure::sub3(p + 3 * ((i + 1) % 3), p + 3 * i, e + 3 * i);
        L[i] = vut_trimeasure::dot3(e + 3 * i, e + 3 * i);
    }
    vut_trimeasure::extremes(L, minEdge, maxEdge);
    ang[0] = vut_trimeasure::opposite(L, 0, 0.0);
    ang[1] = vut_trimeasure::opposite(L, 1, 0.0);
    ang[2] = vut_trimeasure::pi - ang[0] - ang[1];
}

void vut_triAltitudeFoot(const double p[9], int i, double* t, double foot[3])
{
    using namespace vut_trimeasure;
    const double* a = p + 3 * (i % 3);
    const double* b = p + 3 * ((i + 1) % 3);
    const double* c = p + 3 * ((i + 2) % 3);
    double u[3], w[3];
    sub3(b, a, u);
    sub3(c, a, w);
    const double l = sqrt(dot3(u, u));
    *t = (u[0] / l * w[0] + u[1] / l * w[1] + u[2] / l * w[2]) / l;
    for (int k = 0; k < 3; k++)
        foot[k] = a[k] * (1 - *t) + b[k] * *t;
}

void vut_scalePointsByAxes(const double A[9], int n, double pts[][3])
{
    double u[3][3], len[3];
    for (int k = 0; k < 3; k++)
    {
        len[k] = sqrt(vut_trimeasure::dot3(A + 3 * k, A + 3 * k));
        for (int c = 0; c < 3; c++)
            u[k][c] = A[3 * k + c] / len[k];
    }
    for (int i = 0; i < n; i++)
    {
        double q[3];
        for (int k = 0; k < 3; k++)
            q[k] = vut_trimeasure::dot3(u[k], pts[i]) / len[k];
        for (int k = 0; k < 3; k++)
            pts[i][k] = vut_trimeasure::dot3(u[k], q);
    }
}
