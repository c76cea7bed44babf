#include "vut_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_vut_matrix
{

namespace
{
const double nan_ = std::numeric_limits<double>::quiet_NaN();

// Dense reference product of order-m matrices by rows, with optional
// transposes of either operand.
std::vector<double> refMul(int m, const double* a, const double* b, bool ta, bool tb)
{
    std::vector<double> c(m * m, 0.0);
    for (int i = 0; i < m; i++)
        for (int j = 0; j < m; j++)
            for (int k = 0; k < m; k++)
                c[i * m + j] +=
                    (ta ? a[k * m + i] : a[i * m + k]) * (tb ? b[j * m + k] : b[k * m + j]);
    return c;
}

TEST(KitMathMatrix, FloatAndDoubleProductsTakeOperandsInOppositeOrder)
{
    const double ad[9] = {1, 0, 0, 0, 2, 0, 0, 0, 3};
    const double bd[9] = {1, 1, 1, 0, 1, 0, 0, 0, 1};
    const float af[9] = {1, 0, 0, 0, 2, 0, 0, 0, 3};
    const float bf[9] = {1, 1, 1, 0, 1, 0, 0, 0, 1};
    float cf[9];
    double cd[9];
    vut_mulMat3f(af, bf, cf);
    EXPECT_EQ(std::vector<float>(cf, cf + 9), (std::vector<float>{1, 2, 3, 0, 2, 0, 0, 0, 3}));
    vut_mulMat3d(ad, bd, cd);
    EXPECT_EQ(std::vector<double>(cd, cd + 9), (std::vector<double>{1, 1, 1, 0, 2, 0, 0, 0, 3}));

    // BT and AT: b.aT and bT.a for float, a.bT and aT.b for double.
    vut_mulMat3fBT(af, bf, cf);
    EXPECT_EQ(std::vector<float>(cf, cf + 9), (std::vector<float>{1, 2, 3, 0, 2, 0, 0, 0, 3}));
    vut_mulMat3dBT(ad, bd, cd);
    EXPECT_EQ(std::vector<double>(cd, cd + 9), (std::vector<double>{1, 0, 0, 2, 2, 0, 3, 0, 3}));
    vut_mulMat3fAT(af, bf, cf);
    EXPECT_EQ(std::vector<float>(cf, cf + 9), (std::vector<float>{1, 0, 0, 1, 2, 0, 1, 0, 3}));
    vut_mulMat3dAT(ad, bd, cd);
    EXPECT_EQ(std::vector<double>(cd, cd + 9), (std::vector<double>{1, 1, 1, 0, 2, 0, 0, 0, 3}));

    // a.aT is symmetric, aT.a is the Gram matrix.
    const double g[9] = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    vut_mulMat3dBT(g, g, cd);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(cd[3 * i + j], cd[3 * j + i]);
    vut_mulMat3dAT(g, g, cd);
    EXPECT_EQ(std::vector<double>(cd, cd + 9), refMul(3, g, g, true, false));
}

TEST(KitMathMatrix, ProductsMatchDenseReference)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-2, 2);
    for (int trial = 0; trial < 20; trial++)
    {
        double a[36], b[36], c[36], x[6], y[6];
        for (int i = 0; i < 36; i++)
            a[i] = u(rng), b[i] = u(rng);
        for (int i = 0; i < 6; i++)
            x[i] = u(rng);

        auto expectNear = [](const double* got, const std::vector<double>& want, double tol)
        {
            for (size_t i = 0; i < want.size(); i++)
                EXPECT_NEAR(got[i], want[i], tol) << i;
        };
        vut_mulMat3d(a, b, c);
        expectNear(c, refMul(3, a, b, false, false), 1e-14);
        vut_mulMat3dBT(a, b, c);
        expectNear(c, refMul(3, a, b, false, true), 1e-14);
        vut_mulMat3dAT(a, b, c);
        expectNear(c, refMul(3, a, b, true, false), 1e-14);
        vut_mulMat3dATBT(a, b, c);
        expectNear(c, refMul(3, a, b, true, true), 1e-14);
        vut_mulMat2d(a, b, c);
        expectNear(c, refMul(2, a, b, false, false), 1e-14);
        vut_mulMat2dBT(a, b, c);
        expectNear(c, refMul(2, a, b, false, true), 1e-14);
        vut_mulMat2dAT(a, b, c);
        expectNear(c, refMul(2, a, b, true, false), 1e-14);
        vut_mulMat2dATBT(a, b, c);
        expectNear(c, refMul(2, a, b, true, true), 1e-14);

        float af[16], bf[16], cf[16], xf[4], yf[4];
        for (int i = 0; i < 16; i++)
            af[i] = (float)a[i], bf[i] = (float)b[i];
        for (int i = 0; i < 4; i++)
            xf[i] = (float)x[i];
        std::vector<double> ad(af, af + 16), bd(bf, bf + 16);
        vut_mulMat4f(af, bf, cf);
        std::vector<double> want = refMul(4, ad.data(), bd.data(), false, false);
        for (int i = 0; i < 16; i++)
            EXPECT_NEAR(cf[i], want[i], 1e-5);
        vut_mulMat4fBT(af, bf, cf);
        want = refMul(4, ad.data(), bd.data(), false, true);
        for (int i = 0; i < 16; i++)
            EXPECT_NEAR(cf[i], want[i], 1e-5);
        vut_mulMatVec4f(af, xf, yf);
        for (int i = 0; i < 4; i++)
        {
            double s = 0;
            for (int k = 0; k < 4; k++)
                s += ad[4 * i + k] * xf[k];
            EXPECT_NEAR(yf[i], s, 1e-5);
        }

        vut_mulMatVec6d(a, x, y);
        for (int i = 0; i < 6; i++)
        {
            double s = 0;
            for (int k = 0; k < 6; k++)
                s += a[6 * i + k] * x[k];
            EXPECT_NEAR(y[i], s, 1e-13);
        }
        vut_mulMatTVec6d(a, x, y);
        for (int i = 0; i < 6; i++)
        {
            double s = 0;
            for (int k = 0; k < 6; k++)
                s += a[6 * k + i] * x[k];
            EXPECT_NEAR(y[i], s, 1e-13);
        }
    }
}

TEST(KitMathMatrix, PackedSymmetricProductMatchesDense)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n = 1; n <= 7; n++)
    {
        std::vector<double> dense(n * n), packed, x(n), y(n, 99.0);
        for (int i = 0; i < n; i++)
            for (int j = 0; j <= i; j++)
                dense[i * n + j] = dense[j * n + i] = u(rng);
        for (int i = 0; i < n; i++)
            for (int j = 0; j <= i; j++)
                packed.push_back(dense[i * n + j]);
        for (auto& v : x)
            v = u(rng);
        vut_mulSymPackedVec(packed.data(), x.data(), n, y.data());
        for (int i = 0; i < n; i++)
        {
            double s = 0;
            for (int j = 0; j < n; j++)
                s += dense[i * n + j] * x[j];
            EXPECT_NEAR(y[i], s, 1e-14);
        }
    }
}

TEST(KitMathMatrix, WeightedSumsAndJacobians)
{
    const double p[6] = {1, 2, 3, 5, 6, 7};
    const double w[2] = {1.5, 0.5}; // sums to 2: no normalisation
    double out[3];
    vut_centroidWeighted(2, p, w, out);
    EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{4, 6, 8}));
    vut_centroidWeighted(0, p, w, out);
    EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{0, 0, 0}));

    const float pf[6] = {1, 2, 3, 5, 6, 7};
    const float wf[2] = {1.5f, 0.5f};
    float outf[3];
    vut_centroidWeightedf(2, pf, wf, outf);
    EXPECT_EQ(std::vector<float>(outf, outf + 3), (std::vector<float>{4, 6, 8}));
    vut_centroidWeightedfd(2, pf, w, out);
    EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{4, 6, 8}));
    vut_centroidWeighted2(2, p, w, out); // points (1,2), (3,5)
    EXPECT_EQ(out[0], 3.0);
    EXPECT_EQ(out[1], 5.5);
    vut_centroidWeighted2f(2, pf, wf, outf);
    EXPECT_EQ(outf[0], 3.0f);
    EXPECT_EQ(outf[1], 5.5f);

    float mats[18], m9[9];
    for (int i = 0; i < 18; i++)
        mats[i] = (float)i;
    vut_centroidWeighted9f(2, mats, wf, m9);
    for (int j = 0; j < 9; j++)
        EXPECT_EQ(m9[j], 1.5f * j + 0.5f * (9 + j));

    // Linear tetrahedron: the Jacobian rows are the edge vectors from node 0.
    const float x[12] = {1, 1, 1, 3, 1, 1, 1, 4, 1, 1, 1, 6};
    const float d[12] = {-1, -1, -1, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    float jac[9];
    vut_jacobian3f(4, x, d, jac);
    EXPECT_EQ(std::vector<float>(jac, jac + 9), (std::vector<float>{2, 0, 0, 0, 3, 0, 0, 0, 5}));
    const float x2[6] = {0, 0, 2, 1, 0, 3};
    const float d2[6] = {-1, -1, 1, 0, 0, 1};
    float j2[4];
    vut_jacobian2f(3, x2, d2, j2);
    EXPECT_EQ(std::vector<float>(j2, j2 + 4), (std::vector<float>{2, 1, 0, 3}));

    float df;
    double dd;
    vut_dotf(3, pf, pf + 3, &df);
    EXPECT_EQ(df, 5 + 12 + 21);
    vut_dot(3, p, p + 3, &dd);
    EXPECT_EQ(dd, 38.0);
    vut_dot(0, p, p, &dd);
    EXPECT_EQ(dd, 0.0);
}

TEST(KitMathMatrix, AveragesAndColumnStatistics)
{
    const double one[3] = {1.5, -2, 7};
    double out[3];
    vut_centroidPoints(one, 1, out);
    EXPECT_EQ(std::vector<double>(out, out + 3), std::vector<double>(one, one + 3));
    vut_centroidPoints(one, 0, out);
    EXPECT_TRUE(std::isnan(out[0]) && std::isnan(out[1]) && std::isnan(out[2]));
    const float pf[6] = {0, 0, 0, 2, 4, 6};
    float of[3];
    vut_centroidPointsf(pf, 2, of);
    EXPECT_EQ(std::vector<float>(of, of + 3), (std::vector<float>{1, 2, 3}));
    vut_averagePointsf(2, pf, of);
    EXPECT_EQ(std::vector<float>(of, of + 3), (std::vector<float>{1, 2, 3}));

    const double t[4] = {1, 2, 3, 4};
    double cols[2] = {-1, -1};
    vut_sumColumns(2, 2, t, cols);
    EXPECT_EQ(cols[0], 2.0);
    EXPECT_EQ(cols[1], 3.0);
    vut_meanColumns(2, t, 2, cols);
    EXPECT_EQ(cols[0], 2.0);
    EXPECT_EQ(cols[1], 3.0);
    cols[0] = cols[1] = -1;
    vut_meanColumns(0, t, 2, cols); // no columns: nothing written
    EXPECT_EQ(cols[0], -1.0);
    const float tf[4] = {1, 2, 3, 4};
    float colsf[2];
    vut_sumColumnsf(2, 2, tf, colsf);
    EXPECT_EQ(colsf[1], 3.0f);
    vut_meanColumnsf(2, tf, 2, colsf);
    EXPECT_EQ(colsf[0], 2.0f);
}

TEST(KitMathMatrix, ColumnExtremes)
{
    struct Case
    {
        bool max;
        int mode;
        std::vector<double> column;
        double want;
    };
    const Case cases[] = {
        {false, 0, {-3, 2, -2}, -3},
        {false, 1, {-3, 2, -2}, 2}, // equal magnitudes: the earlier row
        {false, 1, {-3, -2, 2}, -2},
        {true, 0, {-3, 2, -2}, 2},
        {true, 1, {-3, 2, 3}, -3},
        {true, 1, {1, -4, 2}, -4},
        {false, 0, {5}, 5},
        {false, 0, {1, nan_, 0.5}, 0.5}, // NaN gets in and is replaced
        {true, 0, {1, 3, nan_}, nan_},   // an unordered comparison takes the later entry
        {false, 2, {1, nan_}, 1},        // magnitude modes never take a NaN
    };
    for (const Case& c : cases)
    {
        double out = -99;
        int n = (int)c.column.size();
        if (c.max)
            vut_maxColumns(c.mode, n, 1, c.column.data(), &out);
        else
            vut_minColumns(c.mode, n, 1, c.column.data(), &out);
        if (std::isnan(c.want))
            EXPECT_TRUE(std::isnan(out));
        else
            EXPECT_EQ(out, c.want) << c.max << " mode " << c.mode << " first " << c.column[0];

        std::vector<float> cf(c.column.begin(), c.column.end());
        float outf = -99;
        if (c.max)
            vut_maxColumnsf(c.mode, n, 1, cf.data(), &outf);
        else
            vut_minColumnsf(c.mode, n, 1, cf.data(), &outf);
        if (std::isnan(c.want))
            EXPECT_TRUE(std::isnan(outf));
        else
            EXPECT_EQ(outf, (float)c.want);
    }

    // Several columns at once, and no rows: nothing is read or written.
    const double t[6] = {1, -5, 2, 3, 0, -4};
    double out[3];
    vut_maxColumns(1, 2, 3, t, out);
    EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{3, -5, -4}));
    out[0] = out[1] = 7;
    vut_minColumns(0, 0, 2, nullptr, out);
    vut_maxColumns(1, -1, 2, nullptr, out);
    float outf[2] = {7, 7};
    vut_minColumnsf(1, 0, 2, nullptr, outf);
    vut_maxColumnsf(0, 0, 2, nullptr, outf);
    EXPECT_EQ(out[0], 7.0);
    EXPECT_EQ(out[1], 7.0);
    EXPECT_EQ(outf[0], 7.0f);
}

TEST(KitMathMatrix, RowsEqual)
{
    int eq = -1;
    const double one[3] = {nan_, 1, 2};
    vut_rowsEqual(1, 3, one, &eq);
    EXPECT_EQ(eq, 1);
    const double same[6] = {1, 2, 3, 1, 2, 3};
    vut_rowsEqual(2, 3, same, &eq);
    EXPECT_EQ(eq, 1);
    const double diff[6] = {1, 2, 3, 1, 2, 3.5};
    vut_rowsEqual(2, 3, diff, &eq);
    EXPECT_EQ(eq, 0);
    const double withNan[6] = {1, 2, 3, 1, nan_, 3};
    vut_rowsEqual(2, 3, withNan, &eq);
    EXPECT_EQ(eq, 0);
}

TEST(KitMathMatrix, GathersAndScatterAdds)
{
    const int idx[3] = {2, 0, 2};
    const double src[6] = {1, 2, 3, 4, 5, 6};
    double dst[6];
    vut_gatherComp(2, src, 3, idx, dst);
    EXPECT_EQ(std::vector<double>(dst, dst + 6), (std::vector<double>{5, 6, 1, 2, 5, 6}));
    vut_gatherComp(1, src, 3, idx, dst);
    EXPECT_EQ(std::vector<double>(dst, dst + 3), (std::vector<double>{3, 1, 3}));
    const float srcf[6] = {1, 2, 3, 4, 5, 6};
    float dstf[6] = {9, 9, 9, 9, 9, 9};
    vut_gatherCompf(0, srcf, 3, idx, dstf);
    EXPECT_EQ(dstf[0], 9.0f);
    vut_gatherCompf(2, srcf, 3, idx, dstf);
    EXPECT_EQ(std::vector<float>(dstf, dstf + 6), (std::vector<float>{5, 6, 1, 2, 5, 6}));

    const double pts[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    const float ptsf[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    const int pidx[2] = {2, 1};
    double pd[6];
    float pf[6];
    vut_gatherPoints(pts, 2, pidx, pd);
    EXPECT_EQ(std::vector<double>(pd, pd + 6), (std::vector<double>{6, 7, 8, 3, 4, 5}));
    vut_gatherPointsf(ptsf, 2, pidx, pf);
    EXPECT_EQ(std::vector<float>(pf, pf + 6), (std::vector<float>{6, 7, 8, 3, 4, 5}));
    vut_gatherPointsfToD(ptsf, 2, pidx, pd);
    EXPECT_EQ(std::vector<double>(pd, pd + 6), (std::vector<double>{6, 7, 8, 3, 4, 5}));
    const int isrc[3] = {-7, 8, 9};
    int idst[3];
    vut_gatherInt(isrc, 3, idx, idst);
    EXPECT_EQ(std::vector<int>(idst, idst + 3), (std::vector<int>{9, -7, 9}));

    // A repeated index adds twice.
    double acc[6] = {0, 0, 0, 0, 0, 0};
    const double v[6] = {1, 2, 10, 20, 100, 200};
    vut_scatterAddComp(2, v, 3, idx, acc);
    EXPECT_EQ(std::vector<double>(acc, acc + 6), (std::vector<double>{10, 20, 0, 0, 101, 202}));
    float accf[3] = {0, 0, 0};
    const float vf[3] = {1, 2, 3};
    vut_scatterAddCompf(1, vf, 3, idx, accf);
    EXPECT_EQ(std::vector<float>(accf, accf + 3), (std::vector<float>{2, 0, 4}));
    float accc[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    vut_scatterAddConstf(3, vf, 3, idx, accc);
    EXPECT_EQ(std::vector<float>(accc, accc + 9), (std::vector<float>{1, 2, 3, 0, 0, 0, 2, 4, 6}));
    vut_scatterAddConstf(0, vf, 3, idx, accc);
    EXPECT_EQ(accc[0], 1.0f);
}

TEST(KitMathMatrix, SmallVectorsAndScalars)
{
    float r;
    const float tie[3] = {2, 2, 1};
    vut_maxVec3f(tie, &r);
    EXPECT_EQ(r, 2.0f);
    const float v1[3] = {1, 5, 3};
    vut_maxVec3f(v1, &r);
    EXPECT_EQ(r, 5.0f);
    vut_minVec3f(v1, &r);
    EXPECT_EQ(r, 1.0f);
    const float withNan[3] = {1, 2, std::nanf("")};
    vut_maxVec3f(withNan, &r); // unordered: the later component
    EXPECT_TRUE(std::isnan(r));

    float lo, hi;
    const float single[1] = {4};
    vut_minMaxf(single, 1, &lo, &hi);
    EXPECT_EQ(lo, 4.0f);
    EXPECT_EQ(hi, 4.0f);
    lo = hi = 42;
    vut_minMaxf(nullptr, 0, &lo, &hi); // empty: nothing read or written
    EXPECT_EQ(lo, 42.0f);
    EXPECT_EQ(hi, 42.0f);
    const float vals[5] = {3, std::nanf(""), -1, 8, 2};
    vut_minMaxf(vals, 5, &lo, &hi);
    EXPECT_EQ(lo, -1.0f);
    EXPECT_EQ(hi, 8.0f);

    float c[4] = {-5, 0.5f, 9, std::nanf("")};
    vut_clampf(c, 4, 0, 1);
    EXPECT_EQ(c[0], 0.0f);
    EXPECT_EQ(c[1], 0.5f);
    EXPECT_EQ(c[2], 1.0f);
    EXPECT_TRUE(std::isnan(c[3]));

    float nv[3] = {3, 0, 4};
    EXPECT_EQ(vut_normalizeVec3f(nv), 5.0);
    EXPECT_FLOAT_EQ(nv[0], 0.6f);
    EXPECT_FLOAT_EQ(nv[2], 0.8f);
    float zero[3] = {0, 0, 0};
    EXPECT_EQ(vut_normalizeVec3f(zero), 0.0);
    EXPECT_EQ(zero[0], 0.0f);
    float tiny[3] = {1e-30f, 0, 0}; // squares underflow in float, not in double
    EXPECT_NEAR(vut_normalizeVec3f(tiny), 1e-30, 1e-36);
    EXPECT_EQ(tiny[0], 1.0f);

    float pts[6] = {2, 2, 2, 0, 4, 0};
    const float ctr[3] = {1, 1, 1};
    vut_shrinkPointsf(2, pts, ctr, 0.25f);
    EXPECT_EQ(std::vector<float>(pts, pts + 6),
              (std::vector<float>{1.75f, 1.75f, 1.75f, 0.25f, 3.25f, 0.25f}));
}

TEST(KitMathMatrix, PolarConversions)
{
    struct Case
    {
        float x, y, r, deg;
    };
    const Case cases[] = {
        {-1, -1, std::sqrt(2.0f), 225},
        {1, -1, std::sqrt(2.0f), -45},
        {0, -2, 2, 270},
        {0, 0, 0, 0},
        {0, 3, 3, 90},
        {-2, 0, 2, 180},
    };
    for (const Case& c : cases)
    {
        float r, deg;
        vut_rectToPolarf(&r, &deg, c.x, c.y);
        EXPECT_FLOAT_EQ(r, c.r) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(deg, c.deg) << c.x << "," << c.y;
        double rd, degd;
        vut_rectToPolar(&rd, &degd, c.x, c.y);
        EXPECT_NEAR(rd, c.r, 1e-6);
        EXPECT_NEAR(degd, c.deg, 1e-12);
    }
    double x, y;
    vut_polarToRect(&x, &y, 2, 90);
    EXPECT_NEAR(x, 0.0, 1e-15);
    EXPECT_EQ(y, 2.0);
    float xf, yf;
    vut_polarToRectf(&xf, &yf, 2, 225);
    EXPECT_FLOAT_EQ(xf, -std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(yf, -std::sqrt(2.0f));
}

TEST(KitMathMatrix, TridiagonalSolve)
{
    float one[4] = {7, 4, 7, 2};
    float x1;
    vut_solveTridiagf(one, 1, &x1);
    EXPECT_EQ(x1, 0.5f);
    EXPECT_EQ(one[3], 0.5f);

    // No rows: nothing before the arrays is touched.
    float guarded[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    float xg[2] = {9, 9};
    vut_solveTridiagf(guarded + 4, 0, xg + 1);
    EXPECT_EQ(std::vector<float>(guarded, guarded + 8),
              (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(xg[0], 9.0f);

    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1, 1);
    const int n = 9;
    std::vector<float> rows(4 * n), x(n);
    std::vector<double> sol(n);
    for (int r = 0; r < n; r++)
    {
        rows[4 * r] = u(rng);
        rows[4 * r + 1] = 4 + u(rng);
        rows[4 * r + 2] = u(rng);
        sol[r] = u(rng);
    }
    for (int r = 0; r < n; r++)
    {
        double d = rows[4 * r + 1] * sol[r];
        if (r > 0)
            d += rows[4 * r] * sol[r - 1];
        if (r < n - 1)
            d += rows[4 * r + 2] * sol[r + 1];
        rows[4 * r + 3] = (float)d;
    }
    vut_solveTridiagf(rows.data(), n, x.data());
    for (int r = 0; r < n; r++)
    {
        EXPECT_NEAR(x[r], sol[r], 1e-5);
        EXPECT_EQ(rows[4 * r + 3], x[r]);
    }
}

TEST(KitMathMatrix, RotationBetweenDirections)
{
    const double a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
    double axis[3], r[9];
    vut_rotMatFromVectors(a, b, axis, r);
    EXPECT_EQ(std::vector<double>(axis, axis + 3), (std::vector<double>{0, 0, 1}));
    const double want[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(r[i], want[i], 1e-15);

    for (int sign : {1, -1})
    {
        const double b2[3] = {sign * 1.0, 0, 0};
        double r2[9] = {5, 5, 5, 5, 5, 5, 5, 5, 5};
        double ax2[3] = {9, 9, 9};
        vut_rotMatFromVectors(a, b2, ax2, r2);
        EXPECT_EQ(std::vector<double>(ax2, ax2 + 3), (std::vector<double>{0, 0, 0}));
        EXPECT_EQ(r2[0], 5.0);
        EXPECT_EQ(r2[8], 5.0);
    }

    // Random unit pairs: r turns a into b, is orthonormal and fixes the axis.
    std::mt19937 rng(17);
    std::normal_distribution<double> g;
    for (int trial = 0; trial < 50; trial++)
    {
        double p[3], q[3];
        for (int i = 0; i < 3; i++)
            p[i] = g(rng), q[i] = g(rng);
        double lp = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        double lq = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
        for (int i = 0; i < 3; i++)
            p[i] /= lp, q[i] /= lq;
        vut_rotMatFromVectors(p, q, axis, r);
        for (int i = 0; i < 3; i++)
        {
            EXPECT_NEAR(r[3 * i] * p[0] + r[3 * i + 1] * p[1] + r[3 * i + 2] * p[2], q[i], 1e-12);
            EXPECT_NEAR(r[3 * i] * axis[0] + r[3 * i + 1] * axis[1] + r[3 * i + 2] * axis[2],
                        axis[i], 1e-12);
        }
        double rtr[9];
        vut_mulMat3dAT(r, r, rtr);
        for (int i = 0; i < 9; i++)
            EXPECT_NEAR(rtr[i], i % 4 == 0 ? 1.0 : 0.0, 1e-12);
    }
}

TEST(KitMathMatrix, StepAdaptation)
{
    float xprev[2] = {0, 0}, xcur[2] = {1, 1};
    const float xnew[2] = {1.5f, 1.5f};
    float step[2] = {4, 0.5f};
    vut_adaptSteps(2, 2, xnew, xcur, xprev, step);
    EXPECT_EQ(step[0], 8.0f);
    EXPECT_EQ(step[1], 0.5f);
    EXPECT_EQ(xprev[0], 1.0f);
    EXPECT_EQ(xcur[0], 1.5f);

    struct Case
    {
        float prev, cur, next, step, want;
    };
    const Case cases[] = {
        {0, 1, 2, -3, -6},         // den 0: doubled
        {0, 1, 0.5f, 2, 4.0f / 3}, // q = 2/3 inside the clamp range
        {0, 1, -5, 2, 1.0f},       // q = 1/7: clamped to 0.5
        {0, 1, 1.9f, 2, 4.0f},     // q = 10: clamped to 2
    };
    for (const Case& c : cases)
    {
        float p = c.prev, cu = c.cur, s = c.step;
        vut_adaptSteps(3, 1, &c.next, &cu, &p, &s);
        EXPECT_FLOAT_EQ(s, c.want) << c.next;
    }

    float a[1] = {5}, b[1] = {7}, s[1] = {9};
    const float nx[1] = {1};
    vut_adaptSteps(0, 1, nx, a, b, s);
    EXPECT_EQ(a[0], 1.0f);
    EXPECT_EQ(b[0], 7.0f);
    EXPECT_EQ(s[0], 9.0f);
    const float nx2[1] = {2};
    vut_adaptSteps(1, 1, nx2, a, b, s);
    EXPECT_EQ(b[0], 1.0f);
    EXPECT_EQ(a[0], 2.0f);
    EXPECT_EQ(s[0], 9.0f);
}
} // namespace

} // namespace test_vut_matrix
