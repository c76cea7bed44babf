#include "vut_derive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace test_vut_derive
{
const double sentinel = -12345.0;

struct Row
{
    int code;
    std::vector<double> want;
};

/* Runs every row against item 1 of a two-item store (item 0 is noise), in
   both precisions, so the item offset is exercised too. */
void checkTensor(const double t[6], int engShear, const std::vector<Row>& rows, double tol)
{
    double d[12];
    float f[12];
    for (int i = 0; i < 6; i++)
    {
        d[i] = 7.0 + i;
        d[6 + i] = t[i];
        f[i] = (float)d[i];
        f[6 + i] = (float)t[i];
    }
    for (const Row& r : rows)
    {
        for (int pre : {2, 4})
        {
            double out[10];
            for (double& o : out)
                o = sentinel;
            vut_deriveTensor(pre, pre == 2 ? (const void*)f : (const void*)d, r.code, engShear, 1, out);
            for (size_t k = 0; k < r.want.size(); k++)
                EXPECT_NEAR(out[k], r.want[k], pre == 2 ? 1e-5 * (1 + std::fabs(r.want[k])) : tol)
                    << "code " << r.code << " pre " << pre << " k " << k;
            EXPECT_EQ(out[r.want.size()], sentinel) << "code " << r.code << " wrote too much";
        }
    }
}

TEST(KitDerive, UniaxialTensor)
{
    const double t[6] = {100, 0, 0, 0, 0, 0};
    const double third = 100.0 / 3.0;
    checkTensor(t, 0,
                {{331, {100}},
                 {332, {0}},
                 {337, {third}},
                 {338, {100}},
                 {339, {std::sqrt(2.0) * 100 / 3}},
                 {340, {0}},
                 {341, {50}},
                 {343, {0}},
                 {345, {100}},
                 // deviatoric principal values: p_i minus the mean of the three
                 {346, {-third}},
                 {347, {-third}},
                 {348, {100 - third}},
                 {349, {100}},
                 {350, {50}},
                 {351, {141.42135623730951 * 0.47140452}},
                 {352, {0, 0, 100}}},
                1e-10);
}

TEST(KitDerive, EngineeringShear)
{
    const double t[6] = {0, 0, 0, 0.02, 0, 0};
    // stored as engineering shear: components as stored, everything else on half
    checkTensor(t, 1,
                {{334, {0.02}},
                 {338, {0.01 * std::sqrt(3.0)}},
                 {341, {0.02}},
                 {352, {-0.01, 0, 0.01}},
                 {340, {0}}},
                1e-14);
    // as a tensor shear
    checkTensor(t, 0, {{334, {0.02}}, {338, {0.02 * std::sqrt(3.0)}}, {341, {0.02}}, {352, {-0.02, 0, 0.02}}},
                1e-14);
}

TEST(KitDerive, DeterminantAndDirections)
{
    const double t[6] = {2, 3, 4, 0.5, 0.25, -0.75};
    const double det = 2 * (3 * 4 - 0.0625) - 0.5 * (0.5 * 4 - 0.25 * -0.75) + -0.75 * (0.5 * 0.25 - 3 * -0.75);
    double p[3], e[9];
    vut_principalTensor(t, 0, p, 1, e);
    checkTensor(t, 0, {{340, {det}}, {352, {p[0], p[1], p[2]}}, {353, {e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8]}}},
                1e-12);
    EXPECT_NEAR(p[0] * p[1] * p[2], det, 1e-10);
}

TEST(KitDerive, SecondDirectionAngle)
{
    const double alongX[6] = {2, 1, 3, 0, 0, 0}; // middle value on x
    const double alongY[6] = {1, 2, 3, 0, 0, 0}; // middle value on y
    checkTensor(alongX, 0, {{342, {0}}}, 1e-12);
    checkTensor(alongY, 0, {{342, {90}}}, 1e-12);
}

TEST(KitDerive, GeneralTensor)
{
    const double g[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    double out[7];
    for (int c = 361; c <= 369; c++)
    {
        vut_deriveGeneralTensor(4, g, c, 0, out);
        EXPECT_EQ(out[0], g[c - 361]);
    }
    for (double& o : out)
        o = sentinel;
    vut_deriveGenTensor(4, g, 370, 0, out);
    const double sym[6] = {1, 5, 9, 3, 7, 5};
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(out[k], sym[k]);
    EXPECT_EQ(out[6], sentinel);
    vut_deriveGeneralTensor(4, g, 372, 0, out);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[2], 6);

    // single precision: the off-diagonal pair is summed before widening
    const float big = 16777216.0f; // 2^24: adding 1 in single is lost
    float f[9] = {0, big, 0, 1.0f, 0, 0, 0, 0, 0};
    vut_deriveGeneralTensor(2, f, 370, 0, out);
    EXPECT_EQ(out[3], (double)(big + 1.0f) * 0.5);
    EXPECT_NE(out[3], ((double)big + 1.0) * 0.5);
}

TEST(KitDerive, SixDofElemResScalars)
{
    const double s[12] = {0, 0, 0, 0, 0, 0, 3, 4, 0, 0, 6, 8};
    double out[4] = {sentinel, sentinel, sentinel, sentinel};
    vut_deriveSixDof(4, s, 417, 1, out);
    EXPECT_EQ(out[0], 5);
    vut_deriveSixDof(4, s, 418, 1, out);
    EXPECT_EQ(out[0], 10);
    vut_deriveSixDof(4, s, 420, 1, out);
    EXPECT_EQ(out[1], 6);
    EXPECT_EQ(out[2], 8);
    EXPECT_EQ(out[3], sentinel);
    vut_deriveSixDof(4, s, 412, 1, out);
    EXPECT_EQ(out[0], 4);
    vut_deriveSixDof(4, s, 419, 1, out);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 4);

    float e[16];
    for (int i = 0; i < 16; i++)
        e[i] = (float)i;
    const int codes[][2] = {{381, 8}, {388, 15}, {391, 8}, {397, 14}, {400, 8}, {405, 13}};
    for (const auto& c : codes)
    {
        vut_deriveElemRes(2, e, c[0], 1, out);
        EXPECT_EQ(out[0], c[1]) << c[0];
    }
    vut_deriveElemResult(2, e, 383, 0, out);
    EXPECT_EQ(out[0], 2);

    const double v[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int k = 0; k < 5; k++)
    {
        vut_deriveScalars(4, 5, v, 421 + k, 1, out);
        EXPECT_EQ(out[0], 6 + k);
    }
    vut_deriveVector(4, v, 329, 1, out);
    EXPECT_NEAR(out[0], std::sqrt(16.0 + 25 + 36), 1e-14);
    vut_deriveVector(4, v, 327, 0, out);
    EXPECT_EQ(out[0], 2);
}

TEST(KitDerive, CodesOutsideTheListWriteNothing)
{
    const double v[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    struct Case
    {
        int fn, code;
    };
    const Case cases[] = {{0, 331}, {0, 330}, {1, 329}, {1, 354}, {1, 330}, {2, 374}, {2, 360},
                          {3, 410}, {3, 421}, {4, 389}, {4, 398}, {4, 406}, {5, 420}, {5, 426}};
    for (const Case& c : cases)
    {
        double out[9];
        for (double& o : out)
            o = sentinel;
        switch (c.fn)
        {
        case 0: vut_deriveVector(4, v, c.code, 0, out); break;
        case 1: vut_deriveTensor(4, v, c.code, 1, 0, out); break;
        case 2: vut_deriveGeneralTensor(4, v, c.code, 0, out); break;
        case 3: vut_deriveSixDof(4, v, c.code, 0, out); break;
        case 4: vut_deriveElemRes(4, v, c.code, 0, out); break;
        default: vut_deriveScalars(4, 5, v, c.code, 0, out); break;
        }
        for (double o : out)
            EXPECT_EQ(o, sentinel) << "function " << c.fn << " code " << c.code;
    }
}
} // namespace test_vut_derive
