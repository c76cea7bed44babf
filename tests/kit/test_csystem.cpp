#include "kit_test_util.h"
#include "vsy_csystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace kitcsystem_test
{
const double PI = 3.141592653589793;

struct Sys
{
    vsy_CSystem* p;
    Sys() : p(vsy_CSystemBegin()) {}
    ~Sys() { vsy_CSystemEnd(p); }
};

void expectNear3(const double* got, const double* want, double tol, const std::string& what)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(got[i], want[i], tol) << what << " component " << i;
}

TEST(KitCSystem, BeginGivesRectangularAtOriginAndPrintShowsIt)
{
    Sys s;
    int type = 0;
    double o[3] = {9, 9, 9}, t[9];
    vsy_CSystemGetOriginTriad(s.p, &type, o, t);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(s.p->radius, 1.0);
    EXPECT_EQ(vsy_CSystemError(s.p), 0);
    for (int k = 0; k < 9; k++)
        EXPECT_EQ(t[k], k % 4 == 0 ? 1.0 : 0.0);
    EXPECT_EQ(o[0] * o[0] + o[1] * o[1] + o[2] * o[2], 0.0);

    // printed by columns: the first line holds the first element of each axis
    double tri[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, org[3] = {1, 2, 3};
    vsy_CSystemSetOriginTriad(s.p, 2, org, tri);
    testing::internal::CaptureStdout();
    vsy_CSystemPrint(s.p);
    std::fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    char line[64];
    std::string want = "\n CSystem Object:\n\n type = 2\n\nOrigin\n";
    std::snprintf(line, sizeof(line), " %16f %16f %16f\n", 1.0, 2.0, 3.0);
    want += line;
    want += "\nTriad\n";
    std::snprintf(line, sizeof(line), " %16f %16f %16f\n", 0.0, -1.0, 0.0);
    want += line;
    std::snprintf(line, sizeof(line), " %16f %16f %16f\n", 1.0, 0.0, 0.0);
    want += line;
    std::snprintf(line, sizeof(line), " %16f %16f %16f\n", 0.0, 0.0, 1.0);
    want += line;
    EXPECT_EQ(out, want);
}

struct ConvCase
{
    int type;
    double radius;
    int deg;
    double local[3]; // local rectangular = global with the fresh frame
    double own[3];
};

// GlobalToLocal of each local point, and LocalToRect back.
TEST(KitCSystem, ConversionTable)
{
    const double r2 = std::sqrt(2.0);
    const ConvCase cases[] = {
        {1, 1, 0, {1, -2, 3}, {1, -2, 3}},
        {2, 1, 1, {0, -1, 5}, {1, 270, 5}},
        {2, 1, 1, {0, 0, 3}, {0, 0, 3}},
        {2, 1, 0, {-1, 0, 0}, {1, PI, 0}},
        {3, 1, 1, {1, 0, 1}, {r2, 0, 45}},
        {3, 1, 1, {0, 0, -2}, {2, 0, -90}},
        {3, 1, 1, {0, 0, 0}, {0, 0, 0}},
        {4, 1, 1, {1, 0, 1}, {r2, 45, 0}},
        {4, 1, 1, {0, -1, 0}, {1, 90, -90}},
        {4, 1, 0, {0, 0, 0}, {0, 0, 0}},
        {4, 1, 1, {0, 0, -3}, {3, 180, 0}},
        {5, 2, 0, {3, 0, 0}, {1, 0, 0}},
        {5, 2, 0, {2, 0, 1}, {1, 0, PI / 2}},
        {5, 2, 0, {0, 2, 0}, {0, PI / 2, 0}},
        {5, 2, 1, {0, -3, 0}, {1, -90, 0}},
        {6, 1, 0, {2, 0, 5}, {5, PI / 2, 2}},
        {6, 1, 1, {0, -2, 1}, {1, 180, 2}},
        {6, 1, 1, {0, 0, 4}, {4, 0, 0}},
    };
    for (const ConvCase& c : cases)
    {
        std::string what = "type " + std::to_string(c.type) + (c.deg ? " deg" : " rad") +
                           " at (" + std::to_string(c.local[0]) + "," +
                           std::to_string(c.local[1]) + "," + std::to_string(c.local[2]) + ")";
        Sys s;
        vsy_CSystemDef(s.p, c.type);
        vsy_CSystemSetRadius(s.p, c.radius);
        double own[3], back[3];
        vsy_CSystemGlobalToLocal(s.p, c.deg, c.local, own);
        expectNear3(own, c.own, 1e-12, what);
        vsy_CSystemLocalToRect(s.p, c.deg, c.own, back);
        expectNear3(back, c.local, 1e-12, what + " back");
    }
}

// A placed frame (shifted, turned) with each type, both angle units: own
// coordinates survive LocalToRect and GlobalToLocal.
TEST(KitCSystem, RoundTripOfRandomOwnCoordinatesEveryType)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int type = 1; type <= 6; type++)
        for (int deg = 0; deg < 2; deg++)
        {
            Sys s;
            double o[3] = {1.5, -2.0, 0.25}, a[3] = {3.0, 1.0, -1.0}, b[3] = {0.0, 4.0, 2.0};
            vsy_CSystemDefPoints(s.p, 0, type, o, a, b);
            vsy_CSystemSetRadius(s.p, 3.0);
            for (int n = 0; n < 200; n++)
            {
                double c[3];
                double r = 0.1 + 2.0 * u(rng), w = -5.0 + 10.0 * u(rng);
                switch (type)
                {
                case 1: c[0] = w; c[1] = -w * u(rng); c[2] = r; break;
                case 2: c[0] = r; c[1] = 2 * PI * u(rng); c[2] = w; break;
                case 3: c[0] = r; c[1] = 2 * PI * u(rng); c[2] = PI * (u(rng) - 0.5) * 0.99; break;
                case 4: c[0] = r; c[1] = PI * (0.005 + 0.99 * u(rng)); c[2] = PI * (2 * u(rng) - 1) * 0.99; break;
                case 5: c[0] = 2.9 * u(rng) + 0.05; c[1] = PI * (2 * u(rng) - 1) * 0.99; c[2] = PI * (2 * u(rng) - 1) * 0.99; break;
                default: c[0] = w; c[1] = 2 * PI * u(rng); c[2] = r; break;
                }
                if (deg && type != 1)
                    for (int k = 1; k < 3; k++)
                        c[k] *= 180.0 / PI;
                double x[3], back[3];
                vsy_CSystemLocalToRect(s.p, deg, c, x);
                vsy_CSystemGlobalToLocal(s.p, deg, x, back);
                expectNear3(back, c, 1e-9 * (deg ? 180.0 : 1.0),
                            "type " + std::to_string(type) + " deg " + std::to_string(deg));
            }
        }
}

// The rows of Triad are the unit tangents of the own coordinate lines:
// compared with finite differences of LocalToRect, and orthonormal.
TEST(KitCSystem, TriadRowsFollowTheCoordinateLines)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    for (int type = 1; type <= 6; type++)
    {
        Sys s;
        double o[3] = {0.5, 1.0, -1.0}, a[3] = {2.0, 3.0, 0.0}, b[3] = {-1.0, 0.0, 4.0};
        vsy_CSystemDefPoints(s.p, 0, type, o, a, b);
        vsy_CSystemSetRadius(s.p, 1.25);
        for (int n = 0; n < 50; n++)
        {
            double x[3] = {u(rng), u(rng), u(rng)}, c[3], d[9];
            vsy_CSystemGlobalToLocal(s.p, 0, x, c);
            vsy_CSystemTriad(s.p, x, d);
            for (int i = 0; i < 3; i++)
            {
                double cp[3] = {c[0], c[1], c[2]}, cm[3] = {c[0], c[1], c[2]};
                const double h = 1e-6;
                cp[i] += h;
                cm[i] -= h;
                double xp[3], xm[3], t[3];
                vsy_CSystemLocalToRect(s.p, 0, cp, xp);
                vsy_CSystemLocalToRect(s.p, 0, cm, xm);
                double len = 0;
                for (int k = 0; k < 3; k++)
                {
                    t[k] = xp[k] - xm[k];
                    len += t[k] * t[k];
                }
                len = std::sqrt(len);
                for (int k = 0; k < 3; k++)
                    EXPECT_NEAR(d[3 * i + k], t[k] / len, 1e-6)
                        << "type " << type << " row " << i << " point " << n;
            }
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++)
                {
                    double dot = d[3 * i] * d[3 * j] + d[3 * i + 1] * d[3 * j + 1] +
                                 d[3 * i + 2] * d[3 * j + 2];
                    EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-12);
                }
            // right-handed: row0 x row1 = row2
            EXPECT_NEAR(d[1] * d[5] - d[2] * d[4], d[6], 1e-12);
            EXPECT_NEAR(d[2] * d[3] - d[0] * d[5], d[7], 1e-12);
            EXPECT_NEAR(d[0] * d[4] - d[1] * d[3], d[8], 1e-12);
        }
    }
}

TEST(KitCSystem, TriadAtNamedAndSingularPoints)
{
    struct Case
    {
        int type;
        double x[3];
        double rows[9];
    };
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const Case cases[] = {
        {2, {0, 2, 0}, {0, 1, 0, -1, 0, 0, 0, 0, 1}},
        {6, {0, 2, -3}, {0, 0, 1, 1, 0, 0, 0, 1, 0}},
        {6, {0, 2, 3}, {0, 0, 1, 1, 0, 0, 0, 1, 0}},
        {2, {0, 0, 5}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {6, {0, 0, -1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {3, {0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {4, {0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {5, {0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {5, {0, 2, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}}, // on the ring (R = 2)
        // on the z axis the azimuthal direction vanishes
        {3, {0, 0, 2}, {0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {4, {0, 0, -2}, {0, 0, -1, 0, 0, 0, 0, 0, 0}},
        {5, {0, 0, 3}, {0, 0, 1, 0, 0, 0, 0, 0, 0}},
    };
    // a turned frame: the expected rows are expressed through its axes
    double tri[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0}, org[3] = {4, 5, 6};
    for (const Case& c : cases)
    {
        for (int placed = 0; placed < 2; placed++)
        {
            Sys s;
            const double* t = placed ? tri : I;
            double o[3] = {0, 0, 0};
            if (placed)
                for (int k = 0; k < 3; k++)
                    o[k] = org[k];
            vsy_CSystemSetOriginTriad(s.p, c.type, o, t);
            vsy_CSystemSetRadius(s.p, 2.0);
            double g[3], d[9];
            for (int k = 0; k < 3; k++)
                g[k] = o[k] + c.x[0] * t[k] + c.x[1] * t[3 + k] + c.x[2] * t[6 + k];
            vsy_CSystemTriad(s.p, g, d);
            for (int i = 0; i < 3; i++)
                for (int k = 0; k < 3; k++)
                {
                    double want = c.rows[3 * i] * t[k] + c.rows[3 * i + 1] * t[3 + k] +
                                  c.rows[3 * i + 2] * t[6 + k];
                    EXPECT_NEAR(d[3 * i + k], want, 1e-14)
                        << "type " << c.type << " placed " << placed << " row " << i;
                }
        }
    }
}

TEST(KitCSystem, RotateTurnsAboutOwnAxes)
{
    Sys s;
    vsy_CSystemRotate(s.p, 3, PI / 2);
    const double want[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    for (int k = 0; k < 9; k++)
        EXPECT_NEAR(s.p->triad[k], want[k], 1e-15) << k;

    // about the system's own axis: the axis row stays, the others turn in its plane
    for (int axis = 1; axis <= 3; axis++)
    {
        double o[3] = {0, 0, 0}, a[3] = {1, 2, 3}, b[3] = {-2, 1, 0.5};
        vsy_CSystemDefPoints(s.p, 0, 1, o, a, b);
        double before[9];
        std::copy(s.p->triad, s.p->triad + 9, before);
        vsy_CSystemRotate(s.p, axis, 0.3);
        int k = axis - 1, i = axis % 3, j = (axis + 1) % 3;
        for (int m = 0; m < 3; m++)
        {
            EXPECT_NEAR(s.p->triad[3 * k + m], before[3 * k + m], 1e-15);
            EXPECT_NEAR(s.p->triad[3 * i + m],
                        std::cos(0.3) * before[3 * i + m] - std::sin(0.3) * before[3 * j + m], 1e-14);
            EXPECT_NEAR(s.p->triad[3 * j + m],
                        std::sin(0.3) * before[3 * i + m] + std::cos(0.3) * before[3 * j + m], 1e-14);
        }
        std::copy(s.p->triad, s.p->triad + 9, before);
        vsy_CSystemRotate(s.p, 4, 0.3);
        for (int m = 0; m < 9; m++)
            EXPECT_EQ(s.p->triad[m], before[m]);
    }
}

TEST(KitCSystem, DefinitionsFromPointsAndAxis)
{
    Sys s;
    double o[3] = {1, 1, 1}, a[3] = {3, 1, 1}, b[3] = {1, 5, 1};
    vsy_CSystemDefPoints(s.p, 0, 2, o, a, b);
    const double want[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int k = 0; k < 9; k++)
        EXPECT_NEAR(s.p->triad[k], want[k], 1e-15);
    EXPECT_EQ(s.p->type, 2);
    EXPECT_EQ(s.p->origin[0], 1.0);

    // type 1 from an axis: origin at 0, x toward the first point
    double p1[3] = {0, 3, 0}, p2[3] = {0, 0, 7};
    vsy_CSystemDefAxis(s.p, 1, p1, p2);
    EXPECT_EQ(s.p->origin[1], 0.0);
    const double want1[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    for (int k = 0; k < 9; k++)
        EXPECT_NEAR(s.p->triad[k], want1[k], 1e-15) << k;

    // other types: origin at the first point, z along the second minus the first
    double q1[3] = {1, 2, 3}, q2[3] = {1, 2 + 3, 3 + 4};
    vsy_CSystemDefAxis(s.p, 2, q1, q2);
    EXPECT_EQ(s.p->origin[2], 3.0);
    EXPECT_NEAR(s.p->triad[6], 0.0, 1e-15);
    EXPECT_NEAR(s.p->triad[7], 0.6, 1e-15);
    EXPECT_NEAR(s.p->triad[8], 0.8, 1e-15);
    // a point up the axis is at r = 0, z = 10
    double x[3] = {1, 2 + 6, 3 + 8}, c[3];
    vsy_CSystemGlobalToLocal(s.p, 0, x, c);
    EXPECT_NEAR(c[0], 0.0, 1e-14);
    EXPECT_NEAR(c[2], 10.0, 1e-14);

    vsy_CSystemTranslate(s.p, 1, -1, 0.5);
    EXPECT_EQ(s.p->origin[0], 2.0);
    EXPECT_EQ(s.p->origin[1], 1.0);
    EXPECT_EQ(s.p->origin[2], 3.5);
}

TEST(KitCSystem, FloatTwinsFlushTinyValuesToZero)
{
    Sys s;
    float org[3] = {1e-38f, 2e-37f, 0.0f};
    float tri[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    vsy_CSystemSetOriginTriadf(s.p, 1, org, tri);
    int type;
    float o[3], t[9];
    vsy_CSystemGetOriginTriadf(s.p, &type, o, t);
    EXPECT_EQ(o[0], 0.0f);
    EXPECT_EQ(o[1], 2e-37f);

    vsy_CSystemDef(s.p, 1);
    float c[3] = {1e-38f, -1e-38f, 5.0f}, x[3];
    vsy_CSystemLocalToRectf(s.p, 0, c, x);
    EXPECT_EQ(x[0], 0.0f);
    EXPECT_EQ(x[1], 0.0f);
    EXPECT_EQ(x[2], 5.0f);
    float back[3];
    vsy_CSystemGlobalToLocalf(s.p, 0, c, back);
    EXPECT_EQ(back[0], 0.0f);

    // float points reach the double builder
    float fo[3] = {0, 0, 0}, fa[3] = {0, 2, 0}, fb[3] = {-1, 0, 0};
    vsy_CSystemDefPointsf(s.p, 0, 2, fo, fa, fb);
    float p[3] = {0, 3, 0}, own[3], d[9];
    vsy_CSystemGlobalToLocalf(s.p, 1, p, own);
    EXPECT_FLOAT_EQ(own[0], 3.0f);
    EXPECT_EQ(own[1], 0.0f);
    vsy_CSystemTriadf(s.p, p, d);
    EXPECT_FLOAT_EQ(d[1], 1.0f);
    EXPECT_EQ(d[0], 0.0f);
}

TEST(KitCSystem, ScaleFactors)
{
    struct Case
    {
        int type;
        float own[3];
        float want[3];
    };
    const Case cases[] = {
        {1, {2, 3, 4}, {1, 1, 1}},       {2, {2, 3, 4}, {1, 0.5f, 1}},
        {2, {0, 3, 4}, {1, 1, 1}},       {3, {4, 3, 4}, {1, 0.25f, 0.25f}},
        {4, {4, 3, 4}, {1, 0.25f, 0.25f}}, {5, {2, 1, 1}, {1, 0.2f, 0.5f}},
        {6, {2, 3, 4}, {1, 0.25f, 1}},   {6, {2, 3, 0}, {1, 1, 1}},
        {9, {2, 3, 4}, {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        Sys s;
        vsy_CSystemDef(s.p, c.type);
        vsy_CSystemSetRadius(s.p, 3.0);
        float f[3];
        vsy_CSystemScalef(s.p, c.own, f);
        for (int k = 0; k < 3; k++)
            EXPECT_FLOAT_EQ(f[k], c.want[k]) << "type " << c.type << " factor " << k;
    }
}

// Types outside 1..6 are not refused: they convert as rectangular.
TEST(KitCSystem, TypesOutsideTheTableActRectangular)
{
    for (int type : {0, 7, -3})
    {
        Sys s;
        double o[3] = {1, 2, 3}, a[3] = {1, 5, 3}, b[3] = {0, 2, 3};
        vsy_CSystemDefPoints(s.p, 0, type, o, a, b);
        Sys r;
        vsy_CSystemDefPoints(r.p, 0, 1, o, a, b);
        double x[3] = {0.5, -7, 2}, c[3], cr[3], d[9], dr[9], y[3], yr[3];
        vsy_CSystemGlobalToLocal(s.p, 1, x, c);
        vsy_CSystemGlobalToLocal(r.p, 1, x, cr);
        vsy_CSystemLocalToRect(s.p, 1, x, y);
        vsy_CSystemLocalToRect(r.p, 1, x, yr);
        vsy_CSystemTriad(s.p, x, d);
        vsy_CSystemTriad(r.p, x, dr);
        for (int k = 0; k < 3; k++)
        {
            EXPECT_EQ(c[k], cr[k]);
            EXPECT_EQ(y[k], yr[k]);
        }
        for (int k = 0; k < 9; k++)
            EXPECT_EQ(d[k], dr[k]);
        EXPECT_EQ(s.p->type, type);
    }
}
} // namespace kitcsystem_test
