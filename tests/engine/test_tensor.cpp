/*
 * Checks the principal values, principal directions and von Mises value of symmetric tensors,
 * along with small matrix and quadratic solvers. Tensors are float arrays of 6 components (xx, yy,
 * zz, xy, yz, zx) or 3 (xx, yy, xy). Several tests walk a table of inputs with known results;
 * DirectionsBelongToValues() then multiplies the tensor with each direction found and compares
 * that with value times direction, which needs no table. FLT_MAX stands for an undefined result,
 * and input that is too short gives zeros.
 */
#include "XJOTensor.h"

#include "XJOGeometryMath.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_tensor
{

namespace
{
// T d for the symmetric tensor of count components.
XJVectorD Apply(const std::vector<float>& c, const XJVector& d)
{
    // The 3-component form has its shear at index 2, where the 6-component form has zz. Double
    // precision keeps rounding here well below the tolerance for the float results.
    double sxx = c[0], syy = c[1], szz = 0, sxy, syz = 0, szx = 0;
    if (c.size() == 3)
        sxy = c[2];
    else
        szz = c[2], sxy = c[3], syz = c[4], szx = c[5];
    return XJVectorD(sxx * d.x + sxy * d.y + szx * d.z, sxy * d.x + syy * d.y + syz * d.z,
                     szx * d.x + syz * d.y + szz * d.z);
}

// Every direction that was found is a unit eigenvector of its own value.
::testing::AssertionResult DirectionsBelongToValues(const std::vector<float>& c,
                                                    const float* values, const XJVector* dirs,
                                                    int n)
{
    // The allowed error grows with the largest component but is never based on less than 1, so
    // tensors of small numbers don't fail on rounding.
    double scale = 1;
    for (float v : c)
        scale = std::max(scale, double(std::fabs(v)));
    for (int i = 0; i < n; ++i)
    {
        // A zero direction means none was given, as for repeated values. Since it is skipped, a
        // test that requires a direction has to check that itself.
        if (dirs[i].IsZero(true))
            continue;
        if (std::fabs(dirs[i].GetLength() - 1.0f) > 1e-5f)
            return ::testing::AssertionFailure() << "direction " << i << " not unit";
        const XJVectorD Td = Apply(c, dirs[i]);
        const XJVectorD ld(values[i] * dirs[i].x, values[i] * dirs[i].y, values[i] * dirs[i].z);
        if (XJVectorD::Distance(Td, ld) > 1e-5 * scale)
            return ::testing::AssertionFailure()
                   << "T d != lambda d for value " << i << " = " << values[i] << ", d = ("
                   << dirs[i].x << ", " << dirs[i].y << ", " << dirs[i].z << ")";
    }
    return ::testing::AssertionSuccess();
}

// Compares lines, not arrows: d and -d are equally good eigenvectors, so a dot product of -1
// passes as well as 1. Only the axis is normalized here; d has to be of unit length already.
bool Along(const XJVector& d, const XJVector& axis)
{
    XJVector a = axis;
    a.Normalize();
    return std::fabs(std::fabs(d.Dot(a)) - 1.0f) < 1e-5f;
}

TEST(GeoTensor, VonMisesTable)
{
    // Pure shear of 10 gives 10 * sqrt(3) = 17.32, and equal stress on all three axes gives 0. One
    // FLT_MAX component makes the result FLT_MAX, and so does 3e38, which is finite but whose
    // square no float can hold.
    struct
    {
        std::vector<float> c;
        float expected;
    } cases[] = {
        {{100, 0, 0, 0, 0, 0}, 100.0f},
        {{0, 0, 0, 10, 0, 0}, 17.320508f},
        {{0, 0, 0, 0, 10, 0}, 17.320508f},
        {{100, 100, 0}, 100.0f},
        {{0, 0, 10}, 17.320508f},
        {{7, 7, 7, 0, 0, 0}, 0.0f},
        {{1, FLT_MAX, 0, 0, 0, 0}, FLT_MAX},
        {{0, 0, FLT_MAX}, FLT_MAX},
        {{3e38f, 0, 0, 0, 0, 0}, FLT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(XJVonMises(c.c.data(), int(c.c.size())), c.expected,
                    1e-4f * std::max(1.0f, c.expected))
            << c.c[0] << " " << c.c[1] << " " << c.c[2];

    // Same as from the principal values.
    const float general[6] = {10, -4, 3, 2, -1, 5};
    float v[3];
    XJPrincipalValues(general, 6, 0, v, nullptr);
    // Root of half the sum of the squared differences. It uses the principal values alone, so it
    // checks the result from the components by a second route.
    const double fromPrincipal =
        std::sqrt(((v[0] - v[1]) * (v[0] - v[1]) + (v[1] - v[2]) * (v[1] - v[2]) +
                   (v[2] - v[0]) * (v[2] - v[0])) /
                  2.0);
    EXPECT_NEAR(XJVonMises(general, 6), fromPrincipal, 1e-4);
}

TEST(GeoTensor, PrincipalValuesTable3D)
{
    // Values come in falling order, except that a state with zz, yz and zx all 0 is treated as
    // plane: the two in-plane values come first and the out-of-plane 0 last, along z. So {-7, -2,
    // 0, 0, 0, 0} gives -2, -7, 0 and not 0, -2, -7.
    struct
    {
        const char* name;
        std::vector<float> c;
        float values[3];
        // Expected axes of the directions; (0,0,0) where any direction or
        // none fits (repeated values).
        XJVector axes[3];
    } cases[] = {
        {"uniaxial", {100, 0, 0, 0, 0, 0}, {100, 0, 0}, {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"pure shear", {0, 0, 0, 10, 0, 0}, {10, -10, 0}, {{1, 1, 0}, {-1, 1, 0}, {0, 0, 1}}},
        {"diagonal", {3, 1, 2, 0, 0, 0}, {3, 2, 1}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
        {"plane state", {5, -3, 0, 0, 0, 0}, {5, -3, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"plane, compressive",
         {-7, -2, 0, 0, 0, 0},
         {-2, -7, 0},
         {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}},
        {"plane, mixed", {-7, 2, 0, 0, 0, 0}, {2, -7, 0}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}},
        {"hydrostatic", {7, 7, 7, 0, 0, 0}, {7, 7, 7}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"two equal", {5, 5, 1, 0, 0, 0}, {5, 5, 1}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}},
        {"two equal, rotated", {3, 3, 3, 1, 1, 1}, {5, 2, 2}, {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Filled with 9 so that an output left unwritten shows up.
        float values[3] = {9, 9, 9};
        XJVector dirs[3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
        const float largest = XJPrincipalValues(c.c.data(), 6, 0, values, dirs);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(values[i], c.values[i], 1e-5f * std::max(1.0f, std::fabs(c.values[i])))
                << i;
            if (!c.axes[i].IsZero(true))
            {
                EXPECT_TRUE(Along(dirs[i], c.axes[i]))
                    << i << ": (" << dirs[i].x << ", " << dirs[i].y << ", " << dirs[i].z << ")";
            }
        }
        // In a plane state this is the larger in-plane value: -2 in the compressive case, although
        // the third value is 0.
        EXPECT_EQ(largest, values[0]);
        EXPECT_TRUE(DirectionsBelongToValues(c.c, values, dirs, 3));
    }
}

TEST(GeoTensor, RepeatedRootsGiveNoDirectionOrAnEigenvector)
{
    // The eigenspace of a double root is a plane: whatever is returned for
    // it must lie in that plane; the single root keeps its own axis.
    const std::vector<float> c = {3, 3, 3, 1, 1, 1}; // 2 I + (1,1,1)(1,1,1): 5, 2, 2
    float values[3];
    XJVector dirs[3];
    XJPrincipalValues(c.data(), 6, 0, values, dirs);
    EXPECT_NEAR(values[0], 5.0f, 1e-5f);
    EXPECT_NEAR(values[2], 2.0f, 1e-5f);
    EXPECT_TRUE(Along(dirs[0], XJVector(1, 1, 1)));
    EXPECT_TRUE(DirectionsBelongToValues(c, values, dirs, 3));

    const std::vector<float> h = {7, 7, 7, 0, 0, 0};
    XJPrincipalValues(h.data(), 6, 0, values, dirs);
    // With all three values equal, every direction is an eigenvector and none is given. dirs still
    // holds the directions of the call before, so zeros must really be written.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(dirs[i].IsZero(true)) << i;
}

TEST(GeoTensor, GeneralTensorIsFullyDecomposed)
{
    const std::vector<float> c = {10, -4, 3, 2, -1, 5};
    float values[3];
    XJVector dirs[3];
    XJPrincipalValues(c.data(), 6, 0, values, dirs);
    EXPECT_GE(values[0], values[1]);
    EXPECT_GE(values[1], values[2]);
    // The sum of the principal values equals the trace of the tensor, here 9.
    EXPECT_NEAR(values[0] + values[1] + values[2], 10 - 4 + 3, 1e-4f);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(dirs[i].IsZero(true)) << i;
    EXPECT_TRUE(DirectionsBelongToValues(c, values, dirs, 3));
    EXPECT_NEAR(dirs[0].Dot(dirs[1]), 0.0f, 1e-5f);
    EXPECT_NEAR(dirs[1].Dot(dirs[2]), 0.0f, 1e-5f);

    EXPECT_EQ(XJPrincipalValue(c.data(), 6, 1), values[1]);
    EXPECT_EQ(XJPrincipalValue(c.data(), 6, 2), values[2]);
    EXPECT_EQ(XJPrincipalValue(c.data(), 6, 3), FLT_MAX);
    EXPECT_EQ(XJPrincipalValue(c.data(), 6, -1), FLT_MAX);
    EXPECT_EQ(XJPrincipalValues3D(c.data(), nullptr, nullptr), values[0]);
}

TEST(GeoTensor, PrincipalValuesTable2D)
{
    // The values are (xx + yy) / 2 plus and minus sqrt(((xx - yy) / 2)^2 + xy^2): {1, -1, 3} gives
    // 0 plus and minus sqrt(1 + 9). Zero axes in the table skip the axis check, but
    // DirectionsBelongToValues() still tests any direction found. The 1e-12 shear must not disturb
    // the axes.
    struct
    {
        std::vector<float> c;
        float values[2];
        XJVector axes[2];
    } cases[] = {
        {{5, -3, 0}, {5, -3}, {{1, 0, 0}, {0, 1, 0}}},
        {{0, 0, 4}, {4, -4}, {{1, 1, 0}, {-1, 1, 0}}},
        {{3, 7, 0}, {7, 3}, {{0, 1, 0}, {1, 0, 0}}}, // no shear, larger value along y
        {{7, 3, 0}, {7, 3}, {{1, 0, 0}, {0, 1, 0}}},
        {{7, 3, 1e-12f}, {7, 3}, {{1, 0, 0}, {0, 1, 0}}},
        {{-2, -6, 0}, {-2, -6}, {{1, 0, 0}, {0, 1, 0}}},
        {{2, 2, 0}, {2, 2}, {{0, 0, 0}, {0, 0, 0}}},
        {{1, -1, 3}, {std::sqrt(10.0f), -std::sqrt(10.0f)}, {{0, 0, 0}, {0, 0, 0}}},
    };
    for (const auto& c : cases)
    {
        float values[3] = {9, 9, 9};
        XJVector dirs[3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
        const float larger = XJPrincipalValues2D(c.c.data(), values, dirs);
        EXPECT_EQ(larger, values[0]);
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_NEAR(values[i], c.values[i], 1e-5f * std::max(1.0f, std::fabs(c.values[i])))
                << c.c[0] << " " << c.c[1] << " " << c.c[2];
            EXPECT_EQ(dirs[i].z, 0.0f);
            if (!c.axes[i].IsZero(true))
            {
                EXPECT_TRUE(Along(dirs[i], c.axes[i])) << c.c[0] << " " << c.c[1] << " " << c.c[2];
            }
        }
        EXPECT_TRUE(DirectionsBelongToValues(c.c, values, dirs, 2));
        EXPECT_EQ(values[2], 9.0f); // only two values in 2D
        EXPECT_EQ(XJPrincipalValue(c.c.data(), 3, 1), values[1]);
        EXPECT_EQ(XJPrincipalValue(c.c.data(), 3, 2), FLT_MAX);
    }
}

TEST(GeoTensor, TwoDimensionalDirectionsAgreeWithEigen2x2)
{
    const float c[3] = {4, 1, 2};
    float values[3];
    XJVector dirs[3];
    XJPrincipalValues(c, 3, 0, values, dirs);
    double l1, l2;
    XJVector e1, e2;
    XJEigen2x2(&l1, &l2, &e1, &e2, 4, 2, 2, 1);
    EXPECT_NEAR(values[0], l1, 1e-5);
    EXPECT_NEAR(values[1], l2, 1e-5);
    // No absolute value is taken: the two routines must agree in the sign of the directions too.
    // The matrix 4 2 / 2 1 has the values 5 and 0.
    EXPECT_NEAR(dirs[0].Dot(e1), 1.0f, 1e-5f);
    EXPECT_NEAR(dirs[1].Dot(e2), 1.0f, 1e-5f);
}

TEST(GeoTensor, UndefinedZeroAndShortInput)
{
    // One FLT_MAX component, first or last, makes the whole tensor undefined. Values and
    // directions are all set to match, even the third value of the 2D form.
    const float undefined3D[6] = {1, 2, 3, 4, 5, FLT_MAX};
    const float undefined2D[3] = {FLT_MAX, 0, 0};
    for (int count : {6, 3})
    {
        const float* c = count == 6 ? undefined3D : undefined2D;
        float values[3] = {0, 0, 0};
        XJVector dirs[3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        EXPECT_EQ(XJPrincipalValues(c, count, 0, values, dirs), FLT_MAX);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(values[i], FLT_MAX);
            EXPECT_TRUE(dirs[i].IsUndefined());
        }
        EXPECT_EQ(XJPrincipalValue(c, count, 1), FLT_MAX);
    }

    const float zero[6] = {0, 0, 0, 0, 0, 0};
    // Components this small count as zero, and the results must be exactly 0 rather than a
    // decomposition of rounding noise.
    const float tiny[6] = {1e-31f, -1e-31f, 0, 5e-31f, 0, 0};
    for (const float* c : {zero, tiny})
    {
        float values[3] = {9, 9, 9};
        XJVector dirs[3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
        EXPECT_EQ(XJPrincipalValues(c, 6, 0, values, dirs), 0.0f);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(values[i], 0.0f);
            EXPECT_EQ(dirs[i], XJVector(0, 0, 0));
        }
    }
    float values[3] = {9, 9, 9};
    EXPECT_EQ(XJPrincipalValues(zero, 0, 0, values, nullptr), 0.0f);
    EXPECT_EQ(values[0], 0.0f);

    // A record shorter than any tensor is never read past its end.
    for (int count : {1, 2, 4, 5})
    {
        // Allocated to the exact length, so a memory checker would catch a read beyond it. A
        // record of 4 or 5 isn't cut down to a 3-component tensor either; it gives 0.
        std::unique_ptr<float[]> c(new float[count]);
        for (int i = 0; i < count; ++i)
            c[i] = 3.0f + float(i);
        float v[3] = {9, 9, 9};
        EXPECT_EQ(XJPrincipalValues(c.get(), count, 0, v, nullptr), 0.0f) << count;
        EXPECT_EQ(v[0], 0.0f);
        EXPECT_EQ(XJVonMises(c.get(), count), 0.0f) << count;
    }
    EXPECT_EQ(XJVonMises(nullptr, 6), 0.0f);
    EXPECT_EQ(XJPrincipalValues(nullptr, 6, 0, values, nullptr), 0.0f);
}

TEST(GeoTensor, SolveQuadraticTable)
{
    struct
    {
        // The roots are sorted by value, not by the sign before the square root: {-1, 0, 4} has a
        // negative a, yet 2 still comes first. x^2 + 1 has no real roots and gives 0, 0.
        double a, b, c, larger, smaller;
    } cases[] = {
        {1, -3, 2, 2, 1},  {1, 0, 1, 0, 0},   {1, 2, 1, -1, -1},
        {2, 0, -8, 2, -2}, {-1, 0, 4, 2, -2}, {1, 1, -6, 2, -3},
    };
    for (const auto& c : cases)
    {
        double l = 99, s = 99;
        XJSolveQuadratic(&l, &s, c.a, c.b, c.c);
        EXPECT_NEAR(l, c.larger, 1e-9 * std::max(1.0, std::fabs(c.larger)));
        EXPECT_NEAR(s, c.smaller, 1e-12);
    }
    double l = 99;
    XJSolveQuadratic(&l, nullptr, 1, -3, 2);
    EXPECT_EQ(l, 99);
}

TEST(GeoTensor, Eigen2x2)
{
    double l1 = 0, l2 = 0;
    XJVector e1(9, 9, 9), e2(9, 9, 9);
    XJEigen2x2(&l1, &l2, &e1, &e2, 2, 1, 1, 2);
    EXPECT_NEAR(l1, 3.0, 1e-12);
    EXPECT_NEAR(l2, 1.0, 1e-12);
    // The signs are fixed here: e1 is (1, 1) scaled to unit length, and e2 is e1 turned by +90
    // degrees, along (-1, 1).
    EXPECT_NEAR(e1.x, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(e1.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(e2.x, -std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(e2.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(e1.z, 0.0f);

    XJEigen2x2(&l1, &l2, &e1, &e2, 3, 0, 0, 5);
    EXPECT_EQ(l1, 5.0);
    EXPECT_EQ(l2, 3.0);
    // The larger value 5 belongs to y, so the axes swap places. Both vectors point along the
    // positive axes, unlike the quarter turn above, which would give (-1, 0, 0) for e2.
    EXPECT_EQ(e1, XJVector(0, 1, 0));
    EXPECT_EQ(e2, XJVector(1, 0, 0));

    // Without both vectors only the values are written.
    e1.Set(9, 9, 9);
    XJEigen2x2(&l1, &l2, &e1, nullptr, 1, 0, 0, 2);
    EXPECT_EQ(l1, 2.0);
    EXPECT_EQ(e1, XJVector(9, 9, 9));
}

TEST(GeoTensor, Eigenvector3x3AndCofactors)
{
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double v[3] = {7, 7, 7};
    // The identity minus 1 times the identity is all zeros, so no single direction stands out. The
    // call returns false and leaves v alone.
    EXPECT_FALSE(XJEigenvector3x3(I, v, 1.0));
    EXPECT_EQ(v[0], 7.0);

    const double D[9] = {1, 0, 0, 0, 2, 0, 0, 0, 3};
    ASSERT_TRUE(XJEigenvector3x3(D, v, 2.0));
    EXPECT_EQ(v[1], 1.0);
    EXPECT_EQ(v[0], 0.0);
    EXPECT_EQ(v[2], 0.0);

    // Symmetric with eigenvalue 6 along (1, 1, 1).
    const double S[9] = {3, 1, 2, 1, 4, 1, 2, 1, 3};
    ASSERT_TRUE(XJEigenvector3x3(S, v, 6.0));
    // Ratios are compared, so the test doesn't depend on the sign or length of v. Each row of S
    // adds up to 6, which is why (1, 1, 1) belongs to 6.
    EXPECT_NEAR(v[0] / v[1], 1.0, 1e-12);
    EXPECT_NEAR(v[2] / v[1], 1.0, 1e-12);

    const double A[9] = {1, 2, 3, 0, 4, 5, 1, 0, 6};
    double K[9];
    XJCofactor3x3(A, K);
    // Signed cofactors in their own places, not transposed: K[1] = -(0 * 6 - 5 * 1) = 5. The
    // transposed form would have -12 there.
    const double expected[9] = {24, 5, -4, -12, 3, 2, -2, -5, 4};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(K[i], expected[i]) << i;
    double inPlace[9];
    XJCopy3x3(A, inPlace);
    // Input and output are the same array, so no entry may be overwritten while another cofactor
    // still needs it.
    XJCofactor3x3(inPlace, inPlace);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(inPlace[i], expected[i]) << i;
}
} // namespace

} // namespace test_tensor
