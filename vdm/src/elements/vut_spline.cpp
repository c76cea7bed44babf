#include "vut_spline.h"

#include "vut_matrix.h"

#include <cmath>

namespace vut_spline
{
const int maxPoints = 9;
}

void vut_cubicSplineSolvef(const float t[], const float y[], int n, float M[], float s0, float s1)
{
    if (n < 2 || n > vut_spline::maxPoints)
        return;
    float rows[4 * vut_spline::maxPoints];
    float h0 = t[1] - t[0];
    rows[0] = 0.0f;
    rows[1] = 2.0f * h0;
    rows[2] = h0;
    rows[3] = 6.0f * ((y[1] - y[0]) / h0 - s0);
    for (int i = 1; i <= n - 2; i++)
    {
        float hp = t[i] - t[i - 1], hi = t[i + 1] - t[i];
        float* r = rows + 4 * i;
        r[0] = hp;
        r[1] = 2.0f * (hp + hi);
        r[2] = hi;
        r[3] = 6.0f * ((y[i + 1] - y[i]) / hi - (y[i] - y[i - 1]) / hp);
    }
    float hl = t[n - 1] - t[n - 2];
    float* r = rows + 4 * (n - 1);
    r[0] = hl;
    r[1] = 2.0f * hl;
    r[2] = 0.0f;
    r[3] = 6.0f * (s1 - (y[n - 1] - y[n - 2]) / hl);
    vut_solveTridiagf(rows, n, M);
}

void vut_cubicSplineFitf(int n, const float P[][3], int useSlopes, const float slopes[6], float Mx[], float My[],
                         float Mz[], float t[])
{
    if (n < 2 || n > vut_spline::maxPoints)
        return;
    float tt[vut_spline::maxPoints];
    tt[0] = 0.0f;
    for (int i = 1; i < n; i++)
    {
        float dx = P[i][0] - P[i - 1][0], dy = P[i][1] - P[i - 1][1], dz = P[i][2] - P[i - 1][2];
        tt[i] = tt[i - 1] + std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    float total = tt[n - 1];
    if (total == 0.0f) // all points coincide: no parameter to fit against
        return;
    for (int i = 1; i < n; i++)
        tt[i] /= total;
    for (int i = 0; i < n; i++)
        t[i] = tt[i];
    float sl[6] = {0, 0, 0, 0, 0, 0};
    if (useSlopes)
        for (int c = 0; c < 6; c++)
            sl[c] = slopes[c];
    float* M[3] = {Mx, My, Mz};
    float y[vut_spline::maxPoints];
    for (int c = 0; c < 3; c++)
    {
        for (int i = 0; i < n; i++)
            y[i] = P[i][c];
        vut_cubicSplineSolvef(t, y, n, M[c], sl[2 * c], sl[2 * c + 1]);
    }
}

void vut_cubicSplineEvalf(int sel, int n, const float Mx[], const float My[], const float Mz[], const float t[],
                          float x, const float P[][3], float S[3], float S1[3], float S2[3])
{
    /* one point has no interval to evaluate on */
    if (n < 2)
        return;
    int k = n - 2;
    if (x <= t[1])
        k = 0;
    else
        for (int i = 2; i < n; i++)
            if (x <= t[i])
            {
                k = i - 1;
                break;
            }
    const float* M[3] = {Mx, My, Mz};
    float h = t[k + 1] - t[k], A = t[k + 1] - x, B = x - t[k];
    for (int c = 0; c < 3; c++)
    {
        float m0 = M[c][k], m1 = M[c][k + 1];
        float c0 = P[k][c] / h - m0 * h / 6.0f, c1 = P[k + 1][c] / h - m1 * h / 6.0f;
        if (sel != 2)
            S[c] = m0 * A * A * A / (6.0f * h) + m1 * B * B * B / (6.0f * h) + c0 * A + c1 * B;
        if (sel != 1)
        {
            S1[c] = -m0 * A * A / (2.0f * h) + m1 * B * B / (2.0f * h) - c0 + c1;
            S2[c] = (m0 * A + m1 * B) / h;
        }
    }
}

void vut_hermitePoint(int sel, const double p[6], const double T[6], double H[3], double H1[3], double H2[3],
                      double a)
{
    if (sel < 0 || sel > 2)
        return;
    double d[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]};
    double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    double m[6];
    for (int e = 0; e < 2; e++)
    {
        const double* v = T + 3 * e;
        double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        double f = len != 0.0 ? L / len : 0.0;
        for (int c = 0; c < 3; c++)
            m[3 * e + c] = v[c] * f;
    }
    for (int c = 0; c < 3; c++)
    {
        double p0 = p[c], p1 = p[3 + c], t0 = m[c], t1 = m[3 + c];
        if (sel != 2)
            H[c] = (1 - a) * (1 - a) * (1 + 2 * a) * p0 + a * (1 - a) * (1 - a) * t0 + (3 - 2 * a) * a * a * p1 -
                   (1 - a) * a * a * t1;
        if (sel != 1)
        {
            H1[c] = (6 * a * a - 6 * a) * p0 + (3 * a * a - 4 * a + 1) * t0 + (6 * a - 6 * a * a) * p1 +
                    (3 * a * a - 2 * a) * t1;
            H2[c] = (12 * a - 6) * p0 + (6 * a - 4) * t0 + (6 - 12 * a) * p1 + (6 * a - 2) * t1;
        }
    }
}
