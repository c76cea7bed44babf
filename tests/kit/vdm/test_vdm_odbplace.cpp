// Database result values put into kit buffers: component order, resultant
// layouts, complex interleaving, tiny values and the combine modes.
#include "vdm_odb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace test_vdm_odbplace
{
std::vector<float> unsetFloats(size_t n)
{
    std::vector<float> v(n);
    std::memset(v.data(), 0xFF, n * sizeof(float));
    return v;
}

bool isUnset(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u == 0xFFFFFFFFu;
}

TEST(VdmOdbPlace, FullTensorComesInKitOrderForBothPrecisions)
{
    const float in[6] = {1, 2, 3, 4, 5, 6};
    const double ind[6] = {1, 2, 3, 4, 5, 6};
    std::vector<float> out(6, 0);
    vdm_odb_PlaceValues(in, nullptr, 0, 0, 0, out.data(), nullptr, 0, 1, 0, 1, 6, 6, 0, 0);
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 4, 6, 5}));
    std::vector<double> outd(6, 0);
    vdm_odb_PlaceValuesd(ind, nullptr, 0, 0, 0, nullptr, outd.data(), 0, 1, 0, 1, 6, 6, 0, 0);
    EXPECT_EQ(outd, (std::vector<double>{1, 2, 3, 4, 6, 5}));
}

TEST(VdmOdbPlace, RowsEntitiesAndFirstComponent)
{
    struct Case
    {
        int row, firstComp, perEntity, available, entity;
        std::vector<float> want; // 12 slots
    };
    const float in[6] = {1, 2, 3, 4, 5, 6};
    const Case cases[] = {
        // plane tensor 11, 22, 12 into xx, yy, xy of a six-component entity
        {1, 1, 6, 3, 1, {1, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0}},
        {2, 1, 6, 4, 2, {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 0, 0}},
        // a scalar at the third component of a three-component entity 2
        {3, 3, 3, 1, 2, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        // more components available than the entity holds: no spill
        {3, 1, 2, 6, 1, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // four-component tensor into a three-component entity drops xy
        {1, 1, 3, 3, 1, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        std::vector<float> out(12, 0);
        vdm_odb_PlaceValues(in, nullptr, 0, 0, 0, out.data(), nullptr, 0, c.entity, c.row,
                            c.firstComp, c.perEntity, c.available, 0, 0);
        EXPECT_EQ(out, c.want) << "row " << c.row << " first " << c.firstComp;
    }
}

TEST(VdmOdbPlace, TinyValuesBecomeZeroAndNegatedOnesMinusZero)
{
    const float in[3] = {1e-21f, -1e-30f, 2e-20f};
    std::vector<float> out(3, 7);
    vdm_odb_PlaceValues(in, nullptr, 0, 0, 0, out.data(), nullptr, 0, 1, 3, 1, 3, 3, 0, 0);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_FALSE(std::signbit(out[0]));
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 2e-20f);
    // a double into a float buffer is flushed by its own magnitude
    const double ind[1] = {1e-25};
    float f = 5;
    vdm_odb_CombineValuesd(ind, nullptr, 0, 1, 1, 1, &f, nullptr, 0, 0, 0);
    EXPECT_EQ(f, 0.0f);
    // "minus" entry of layout -2: -1e-30 stored as minus zero
    const float res[3] = {0, -1e-30f, 0};
    std::vector<float> r(8, 9);
    vdm_odb_PlaceResultantf(r.data(), res, nullptr, 0, 3, -2, 0);
    EXPECT_EQ(r[2], 0.0f);
    EXPECT_TRUE(std::signbit(r[2]));
}

TEST(VdmOdbPlace, ComplexValuesInterleaveRealFirst)
{
    const float re[3] = {1, 2, 3};
    const float im[3] = {-1, -2, -3};
    std::vector<float> out(16, 0);
    vdm_odb_PlaceValues(re, im, 0, 0, 0, out.data(), nullptr, 2, 2, 3, 1, 3, 3, 0, 5);
    // entity 2 of three complex components from base 2: slots 8..13
    const std::vector<float> want{0, 0, 0, 0, 0, 0, 0, 0, 1, -1, 2, -2, 3, -3, 0, 0};
    EXPECT_EQ(out, want);
    // without base the same value lands on slots 6..11
    std::vector<double> outd(12, 0);
    const double red[3] = {1, 2, 3}, imd[3] = {-1, -2, -3};
    vdm_odb_PlaceValuesd(red, imd, 0, 0, 0, nullptr, outd.data(), 0, 2, 3, 1, 3, 3, 0, 5);
    EXPECT_EQ(outd, (std::vector<double>{0, 0, 0, 0, 0, 0, 1, -1, 2, -2, 3, -3}));
}

TEST(VdmOdbPlace, SelectorPicksSectionValues)
{
    struct Case
    {
        int selector, number;
        bool placed;
    };
    const Case cases[] = {{2, 2, true},  {2, -1, true},  {2, 3, false},
                          {-4, 9, true}, {-3, 1, false}, {0, 7, true}};
    const float in[2] = {5, 6};
    for (const Case& c : cases)
    {
        std::vector<float> out(2, 0);
        vdm_odb_PlaceValues(in, nullptr, 0, c.selector, c.number, out.data(), nullptr, 0, 1, 3, 1,
                            2, 2, 0, 0);
        EXPECT_EQ(out, c.placed ? (std::vector<float>{5, 6}) : (std::vector<float>{0, 0}))
            << c.selector << " " << c.number;
    }
    // with a selector the first kit component is not applied
    std::vector<float> out(2, 0);
    vdm_odb_PlaceValues(in, nullptr, 0, -4, 1, out.data(), nullptr, 0, 1, 3, 2, 2, 1, 0, 0);
    EXPECT_EQ(out, (std::vector<float>{5, 0}));
}

TEST(VdmOdbPlace, ResultantLayoutsForBothPrecisions)
{
    struct Case
    {
        int layout;
        bool doubleInput;
        std::vector<float> want;
    };
    const float unset = -1; // components a layout does not name stay as they were
    const Case cases[] = {
        {1, false, {1, 2, 4, unset, unset, unset, 5, 6}},
        {1, true, {1, 2, 3, unset, unset, unset, 4, 5}},
        {2, false, {unset, unset, unset, 1, 2, 3, unset, unset}},
        {-1, true, {1, unset, unset, unset, 3, 2, unset, unset}},
        {-2, false, {unset, 1, -2, 3, unset, unset, unset, unset}},
    };
    const float in[6] = {1, 2, 3, 4, 5, 6};
    const double ind[6] = {1, 2, 3, 4, 5, 6};
    for (const Case& c : cases)
    {
        std::vector<float> f(8, unset);
        std::vector<double> d(8, unset);
        if (c.doubleInput)
        {
            vdm_odb_PlaceResultantdf(f.data(), ind, nullptr, 0, 6, c.layout, 0);
            vdm_odb_PlaceResultantd(d.data(), ind, nullptr, 0, 6, c.layout, 0);
        }
        else
        {
            vdm_odb_PlaceResultantf(f.data(), in, nullptr, 0, 6, c.layout, 0);
            vdm_odb_PlaceResultantfd(d.data(), in, nullptr, 0, 6, c.layout, 0);
        }
        EXPECT_EQ(f, c.want) << "layout " << c.layout;
        EXPECT_EQ(std::vector<float>(d.begin(), d.end()), c.want) << "layout " << c.layout;
    }
    // through PlaceValues, an SM of a shell (layout 2) at entity 2 of 8
    std::vector<float> out(16, 0);
    vdm_odb_PlaceValues(in, nullptr, 0, 0, 0, out.data(), nullptr, 0, 2, 3, 1, 8, 3, 2, 0);
    EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0}));
    // an input shorter than the layout: only what it holds is read
    std::vector<float> shortOut(8, 0);
    vdm_odb_PlaceResultantf(shortOut.data(), in, nullptr, 0, 2, 1, 0);
    EXPECT_EQ(shortOut, (std::vector<float>{1, 2, 0, 0, 0, 0, 0, 0}));
    // complex resultants use sixteen slots
    std::vector<double> cd(16, 0);
    const double im[3] = {-1, -2, -3};
    vdm_odb_PlaceResultantd(cd.data(), ind, im, 0, 3, 2, 5);
    EXPECT_EQ(cd[6], 1);
    EXPECT_EQ(cd[7], -1);
    EXPECT_EQ(cd[10], 3);
    EXPECT_EQ(cd[11], -3);
}

TEST(VdmOdbPlace, CombineModesOverAnUnsetSlot)
{
    struct Case
    {
        int mode;
        std::vector<float> values;
        float want;
    };
    const Case cases[] = {
        {0, {4, -9, 2}, 2}, {1, {-5, 3}, -5},   {2, {5, -7}, -7}, {2, {5, -7, 3}, 3},
        {3, {1, 2, 3}, 6},  {4, {-1, 8, 2}, 8}, {9, {4, 7}, 4},   {-1, {4, 7}, 7},
    };
    for (const Case& c : cases)
    {
        std::vector<float> slot = unsetFloats(1);
        std::vector<double> slotd(1);
        std::memset(slotd.data(), 0xFF, sizeof(double));
        for (float v : c.values)
        {
            const double vd = v;
            vdm_odb_CombineValues(&v, nullptr, 0, 1, 1, 1, slot.data(), nullptr, 0, c.mode, 0);
            vdm_odb_CombineValuesd(&vd, nullptr, 0, 1, 1, 1, nullptr, slotd.data(), 0, c.mode, 0);
        }
        EXPECT_EQ(slot[0], c.want) << "mode " << c.mode;
        EXPECT_EQ(slotd[0], c.want) << "mode " << c.mode;
    }
}

TEST(VdmOdbPlace, CombineSlotsLimitAndComplex)
{
    // components 2 and 3 of a three-slot entity; the fourth input is beyond
    // the limit and the slot before the first stays unset
    const float in[4] = {7, 8, 9, 10};
    std::vector<float> out = unsetFloats(4);
    vdm_odb_CombineValues(in, nullptr, 0, 2, 3, 4, out.data(), nullptr, 0, 0, 0);
    EXPECT_TRUE(isUnset(out[0]));
    EXPECT_EQ(out[1], 7);
    EXPECT_EQ(out[2], 8);
    EXPECT_TRUE(isUnset(out[3]));
    // complex: slot 2 of a two-slot entity at 2..3, summed twice
    const float re[1] = {1.5f}, im[1] = {-2};
    std::vector<float> c = unsetFloats(4);
    for (int i = 0; i < 2; ++i)
        vdm_odb_CombineValues(re, im, 0, 2, 2, 1, c.data(), nullptr, 0, 3, 5);
    EXPECT_TRUE(isUnset(c[0]));
    EXPECT_TRUE(isUnset(c[1]));
    EXPECT_EQ(c[2], 3);
    EXPECT_EQ(c[3], -4);
    // a resultant layout ignores the mode: the second value overwrites
    const float a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
    std::vector<float> r(8, 0);
    vdm_odb_CombineValues(a, nullptr, 0, 1, 8, 3, r.data(), nullptr, 2, 3, 0);
    vdm_odb_CombineValues(b, nullptr, 0, 1, 8, 3, r.data(), nullptr, 2, 3, 0);
    EXPECT_EQ(r, (std::vector<float>{0, 0, 0, 4, 5, 6, 0, 0}));
}
} // namespace test_vdm_odbplace
