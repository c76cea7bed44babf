#include "XJOConstants.h"

#include <gtest/gtest.h>

#include <cfloat>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_constants
{

namespace ConstTest
{
::testing::AssertionResult SameRGBA(const XJColorRGBA& c, float r, float g, float b, float a)
{
    if (c.r == r && c.g == g && c.b == b && c.a == a)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a
                                         << ") != (" << r << ", " << g << ", " << b << ", " << a
                                         << ")";
}

bool SameMaterial(const XJGLMaterial& a, const XJGLMaterial& b)
{
    return a.m_frontAmbient == b.m_frontAmbient && a.m_frontDiffuse == b.m_frontDiffuse &&
           a.m_frontSpecular == b.m_frontSpecular && a.m_frontEmission == b.m_frontEmission &&
           a.m_frontShininess == b.m_frontShininess && a.m_backAmbient == b.m_backAmbient &&
           a.m_backDiffuse == b.m_backDiffuse && a.m_backSpecular == b.m_backSpecular &&
           a.m_backEmission == b.m_backEmission && a.m_backShininess == b.m_backShininess &&
           a.m_bTwoSided == b.m_bTwoSided;
}
} // namespace ConstTest

using ConstTest::SameRGBA;

TEST(ConstHeader, AxesAndUndefinedValues)
{
    EXPECT_EQ(XJ_VECTOR_ZERO, XJVector(0, 0, 0));
    EXPECT_EQ(XJ_VECTOR_ONE, XJVector(1, 1, 1));
    EXPECT_EQ(XJ_VECTOR_X_AXIS.Cross(XJ_VECTOR_Y_AXIS), XJ_VECTOR_Z_AXIS);
    EXPECT_EQ(XJ_VECTOR_NEG_X_AXIS, -XJ_VECTOR_X_AXIS);
    EXPECT_EQ(XJ_VECTOR_NEG_Y_AXIS, -XJ_VECTOR_Y_AXIS);
    EXPECT_EQ(XJ_VECTOR_NEG_Z_AXIS, -XJ_VECTOR_Z_AXIS);
    EXPECT_EQ(XJ_VECTORD_X_AXIS.Cross(XJ_VECTORD_Y_AXIS), XJ_VECTORD_Z_AXIS);
    EXPECT_EQ(XJ_VECTORD_NEG_Z_AXIS, XJVectorD(0, 0, -1));
    EXPECT_EQ(XJ_VECTORD_ONE, XJVectorD(1, 1, 1));
    EXPECT_EQ(XJ_VECTOR_MINUS_ONE, -XJ_VECTOR_ONE);
    EXPECT_EQ(XJ_VECTORD_MINUS_ONE, XJVectorD(-1, -1, -1));
    // Directions, not points: w is 0 in every one.
    const XJVector4 axes[] = {XJ_VECTOR4_X_AXIS, XJ_VECTOR4_Y_AXIS, XJ_VECTOR4_Z_AXIS};
    for (int i = 0; i < 3; ++i)
    {
        const float c[] = {axes[i].x, axes[i].y, axes[i].z};
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(c[j], i == j ? 1.0f : 0.0f) << i << " " << j;
        EXPECT_EQ(axes[i].w, 0.0f);
    }

    EXPECT_GT(XJ_VECTOR_UNDEFINED.x, 2.99e38f);
    EXPECT_GT(XJ_VECTOR_UNDEFINED.y, 2.99e38f);
    EXPECT_GT(XJ_VECTOR_UNDEFINED.z, 2.99e38f);
    EXPECT_TRUE(XJ_VECTOR_UNDEFINED.IsUndefined());
    EXPECT_FALSE(XJ_VECTOR_ZERO.IsUndefined());
    EXPECT_EQ(XJ_VECTORD_UNDEFINED.z, DBL_MAX);
    EXPECT_TRUE(XJ_VECTORD_UNDEFINED.IsUndefined());

    EXPECT_TRUE(XJ_MATRIX4_UNDEFINED.IsUndefined());
    for (float e : XJ_MATRIX4_UNDEFINED.m)
        EXPECT_EQ(e, FLT_MAX);

    EXPECT_EQ(XJ_RESULT_ID_UNDEFINED, XJResultID(-1, -1));
}

TEST(ConstColors, NamedColourTable)
{
    struct Row
    {
        const XJColor* colour;
        int r, g, b;
    };
    const Row rows[] = {
        {&XJ_COLOR_RED, 255, 0, 0},           {&XJ_COLOR_GREEN, 0, 255, 0},
        {&XJ_COLOR_BLUE, 0, 0, 255},          {&XJ_COLOR_YELLOW, 255, 255, 0},
        {&XJ_COLOR_CYAN, 0, 255, 255},        {&XJ_COLOR_MAGENTA, 255, 0, 255},
        {&XJ_COLOR_WHITE, 255, 255, 255},     {&XJ_COLOR_BLACK, 0, 0, 0},
        {&XJ_COLOR_LIGHT_GREY, 192, 192, 192}, {&XJ_COLOR_GREY, 128, 128, 128},
        {&XJ_COLOR_DARK_GREY, 64, 64, 64},    {&XJ_COLOR_BROWN, 165, 42, 42},
        {&XJ_COLOR_CRIMSON, 220, 20, 60},     {&XJ_COLOR_DARK_BLUE, 0, 0, 139},
        {&XJ_COLOR_DARK_CYAN, 0, 139, 139},   {&XJ_COLOR_DARK_GREEN, 0, 100, 0},
        {&XJ_COLOR_DARK_MAGENTA, 139, 0, 139}, {&XJ_COLOR_DARK_ORANGE, 255, 140, 0},
        {&XJ_COLOR_DARK_RED, 139, 0, 0},      {&XJ_COLOR_DARK_VIOLET, 148, 0, 211},
        {&XJ_COLOR_DEEP_PINK, 255, 20, 147},  {&XJ_COLOR_FOREST_GREEN, 34, 139, 34},
        {&XJ_COLOR_GOLD, 255, 215, 0},        {&XJ_COLOR_GREEN_YELLOW, 173, 255, 47},
        {&XJ_COLOR_INDIGO, 75, 0, 130},       {&XJ_COLOR_OLIVE, 128, 128, 0},
        {&XJ_COLOR_ORANGE, 255, 165, 0},      {&XJ_COLOR_ORANGE_RED, 255, 69, 0},
        {&XJ_COLOR_ORCHID, 218, 112, 214},    {&XJ_COLOR_PINK, 255, 192, 203},
        {&XJ_COLOR_PURPLE, 128, 0, 128},      {&XJ_COLOR_SEA_GREEN, 46, 139, 87},
        {&XJ_COLOR_SKY_BLUE, 135, 206, 235},  {&XJ_COLOR_VIOLET, 238, 130, 238},
        {&XJ_COLOR_YELLOW_GREEN, 154, 205, 50}};
    for (const Row& row : rows)
    {
        EXPECT_EQ(*row.colour, XJColor(uint8_t(row.r), uint8_t(row.g), uint8_t(row.b)))
            << "row " << (&row - rows);
    }
}

TEST(ConstColors, DefaultPartPalette)
{
    const XJColor red(255, 0, 0);
    EXPECT_EQ(XJGetDefaultPartColor(0), red);
    EXPECT_EQ(XJGetDefaultPartColor(8), red);
    EXPECT_EQ(XJGetDefaultPartColor(16), red);
    EXPECT_EQ(XJGetDefaultPartColor(-5), red);
    EXPECT_EQ(XJGetDefaultPartColor(15), XJColor(64, 128, 255));
    EXPECT_EQ(XJGetDefaultPartColor(6), XJColor(255, 128, 0));
    EXPECT_EQ(XJGetDefaultPartColor(19), XJColor(0, 0, 255));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(XJ_DEFAULT_PART_COLORS[i], XJ_DEFAULT_PART_COLORS[i + 8]);
    EXPECT_EQ(XJ_DEFAULT_PART_SPECULAR, XJColorF(0.4f, 0.4f, 0.4f));
    EXPECT_EQ(XJ_DEFAULT_PART_EMISSION, XJColorF(0, 0, 0));
}

TEST(ConstMaterials, PearlAndOrder)
{
    EXPECT_TRUE(SameRGBA(XJ_MATERIAL_PEARL.m_frontDiffuse, 1.0f, 0.829f, 0.829f, 0.92f));
    EXPECT_EQ(XJ_MATERIAL_PEARL.m_frontAmbient.a, 0.92f);
    EXPECT_EQ(XJ_MATERIAL_PEARL.m_frontSpecular.a, 0.92f);
    EXPECT_EQ(XJ_MATERIAL_PEARL.m_frontShininess, 11);

    EXPECT_EQ(XJGetNamedMaterial(0), nullptr);
    EXPECT_EQ(XJGetNamedMaterial(30), nullptr);
    EXPECT_EQ(XJGetNamedMaterial(-1), nullptr);
    EXPECT_EQ(XJGetNamedMaterial(1), &XJ_MATERIAL_BRASS);
    EXPECT_EQ(XJGetNamedMaterial(15), &XJ_MATERIAL_PEARL);
    EXPECT_EQ(XJGetNamedMaterial(18), &XJ_MATERIAL_BLACK_PLASTIC);
    EXPECT_EQ(XJGetNamedMaterial(29), &XJ_MATERIAL_YELLOW_RUBBER);

    EXPECT_TRUE(SameRGBA(XJ_MATERIAL_BRASS.m_frontSpecular, 0.992157f, 0.941176f, 0.807843f, 1));
    EXPECT_EQ(XJ_MATERIAL_BRASS.m_frontShininess, 28);
    EXPECT_TRUE(SameRGBA(XJ_MATERIAL_EMERALD.m_frontAmbient, 0.0215f, 0.1745f, 0.0215f, 0.55f));
    EXPECT_EQ(XJ_MATERIAL_POLISHED_SILVER.m_frontShininess, 90);
    EXPECT_TRUE(SameRGBA(XJ_MATERIAL_CYAN_RUBBER.m_frontSpecular, 0.04f, 0.7f, 0.7f, 1));
}

TEST(ConstMaterials, AllNamedAreOneSidedWithBackEqualFront)
{
    for (int i = 1; i <= 29; ++i)
    {
        const XJGLMaterial* m = XJGetNamedMaterial(i);
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->m_bTwoSided) << i;
        EXPECT_TRUE(SameRGBA(m->m_frontEmission, 0, 0, 0, 1)) << i;
        EXPECT_EQ(m->m_backAmbient, m->m_frontAmbient) << i;
        EXPECT_EQ(m->m_backDiffuse, m->m_frontDiffuse) << i;
        EXPECT_EQ(m->m_backSpecular, m->m_frontSpecular) << i;
        EXPECT_EQ(m->m_backEmission, m->m_frontEmission) << i;
        EXPECT_EQ(m->m_backShininess, m->m_frontShininess) << i;
        EXPECT_EQ(m->m_frontAmbient.a, m->m_frontDiffuse.a) << i;
        EXPECT_EQ(m->m_frontAmbient.a, m->m_frontSpecular.a) << i;
        EXPECT_LE(m->m_frontShininess, 128) << i;
        for (int j = 1; j < i; ++j)
            EXPECT_FALSE(ConstTest::SameMaterial(*m, *XJGetNamedMaterial(j))) << i << " " << j;
    }
}

TEST(ConstMaterials, DefaultAndSingleColour)
{
    const XJGLMaterial& d = XJ_MATERIAL_DEFAULT;
    EXPECT_TRUE(SameRGBA(d.m_frontAmbient, 0.2f, 0.2f, 0.2f, 1));
    EXPECT_TRUE(SameRGBA(d.m_frontDiffuse, 0.8f, 0.8f, 0.8f, 1));
    EXPECT_TRUE(SameRGBA(d.m_frontSpecular, 0, 0, 0, 1));
    EXPECT_TRUE(SameRGBA(d.m_backEmission, 0, 0, 0, 1));
    EXPECT_EQ(d.m_frontShininess, 0);
    EXPECT_FALSE(d.m_bTwoSided);
    EXPECT_TRUE(ConstTest::SameMaterial(d, XJGLMaterial()));

    struct Row
    {
        const XJGLMaterial* m;
        float r, g, b;
    };
    const Row rows[] = {{&XJ_MATERIAL_RED, 1, 0, 0},    {&XJ_MATERIAL_GREEN, 0, 1, 0},
                        {&XJ_MATERIAL_BLUE, 0, 0, 1},   {&XJ_MATERIAL_YELLOW, 1, 1, 0},
                        {&XJ_MATERIAL_MAGENTA, 1, 0, 1}, {&XJ_MATERIAL_CYAN, 0, 1, 1},
                        {&XJ_MATERIAL_WHITE, 1, 1, 1}};
    for (const Row& row : rows)
    {
        EXPECT_TRUE(SameRGBA(row.m->m_frontAmbient, row.r, row.g, row.b, 1));
        EXPECT_TRUE(SameRGBA(row.m->m_backDiffuse, row.r, row.g, row.b, 1));
        EXPECT_TRUE(SameRGBA(row.m->m_frontSpecular, 0, 0, 0, 1));
        EXPECT_TRUE(SameRGBA(row.m->m_frontEmission, 0, 0, 0, 1));
        EXPECT_EQ(row.m->m_frontShininess, 0);
        EXPECT_FALSE(row.m->m_bTwoSided);
    }
}

TEST(ConstMaterialRecord, SettersKeepOrChangeAlphas)
{
    XJGLMaterial m;
    m.SetAlpha(0.5f);
    m.SetAmbientColor(XJColor(255, 0, 51));
    EXPECT_TRUE(SameRGBA(m.m_frontAmbient, 1.0f, 0.0f, 0.2f, 0.5f));
    EXPECT_TRUE(SameRGBA(m.m_backAmbient, 1.0f, 0.0f, 0.2f, 0.5f));
    EXPECT_TRUE(SameRGBA(m.m_frontDiffuse, 0.8f, 0.8f, 0.8f, 0.5f)); // untouched

    m.SetAmbientAndDiffuseColor(XJColor(0, 255, 0));
    EXPECT_TRUE(SameRGBA(m.m_frontDiffuse, 0, 1, 0, 0.5f));
    EXPECT_TRUE(SameRGBA(m.m_backAmbient, 0, 1, 0, 0.5f));
    m.SetSpecularColor(XJColor(255, 255, 255));
    m.SetEmissionColor(XJColor(0, 0, 255));
    EXPECT_TRUE(SameRGBA(m.m_backSpecular, 1, 1, 1, 0.5f));
    EXPECT_TRUE(SameRGBA(m.m_frontEmission, 0, 0, 1, 0.5f));

    m.SetAlpha(0.25f);
    for (const XJColorRGBA* c : {&m.m_frontAmbient, &m.m_frontDiffuse, &m.m_frontSpecular,
                                 &m.m_frontEmission, &m.m_backAmbient, &m.m_backDiffuse,
                                 &m.m_backSpecular, &m.m_backEmission})
        EXPECT_EQ(c->a, 0.25f);

    m.m_bTwoSided = true;
    m.SetColors(XJColorRGBA(0.1f, 0.2f, 0.3f, 1), XJColorRGBA(0.4f, 0.5f, 0.6f, 1),
                XJColorRGBA(0.7f, 0.8f, 0.9f, 1), 64);
    EXPECT_FALSE(m.m_bTwoSided);
    EXPECT_TRUE(SameRGBA(m.m_backDiffuse, 0.4f, 0.5f, 0.6f, 1));
    EXPECT_TRUE(SameRGBA(m.m_frontEmission, 0, 0, 0, 1));
    EXPECT_EQ(m.m_backShininess, 64);

    m.SetFromColor(XJColorRGBA(0.3f, 0.6f, 0.9f, 0.7f));
    EXPECT_TRUE(SameRGBA(m.m_frontAmbient, 0.3f, 0.6f, 0.9f, 0.7f));
    EXPECT_TRUE(SameRGBA(m.m_backDiffuse, 0.3f, 0.6f, 0.9f, 0.7f));
    EXPECT_TRUE(SameRGBA(m.m_frontSpecular, 0, 0, 0, 1));
    EXPECT_EQ(m.m_frontShininess, 0);
}

TEST(ConstMaterialRecord, BackInverse)
{
    XJGLMaterial m;
    m.SetColors(XJColorRGBA(1, 1, 1, 1), XJColorRGBA(1, 1, 1, 1), XJColorRGBA(0.5f, 0.5f, 0.5f, 1),
                40);
    m.m_frontEmission = XJColorRGBA(0.1f, 0.2f, 0.3f, 1);
    m.SetBackInverse();
    EXPECT_TRUE(SameRGBA(m.m_backAmbient, 0, 0, 0, 0));
    EXPECT_TRUE(SameRGBA(m.m_backDiffuse, 0, 0, 0, 0));
    EXPECT_TRUE(SameRGBA(m.m_backSpecular, 0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(SameRGBA(m.m_backEmission, 0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(m.m_backShininess, 40);
    EXPECT_TRUE(SameRGBA(m.m_frontAmbient, 1, 1, 1, 1)); // the front stays

    const XJGLMaterial copy = m;
    EXPECT_TRUE(ConstTest::SameMaterial(copy, m));
}

TEST(ConstMisc, ContextKindsAndLabelColours)
{
    EXPECT_EQ(XJ_CONTEXT_OBJECT_VECTOR_DRAWER, 101);
    EXPECT_EQ(XJ_CONTEXT_OBJECT_PARTICLE_TRACE_TEXTURE, 102);
    EXPECT_EQ(XJ_CONTEXT_OBJECT_DROP_SHADOW, 103);
    EXPECT_EQ(XJ_CONTEXT_OBJECT_ANAGLYPH_STEREO, 199);
    EXPECT_TRUE(SameRGBA(XJ_LABEL_DEFAULT_COLORS[0], 0, 0, 0, 1));
    EXPECT_TRUE(SameRGBA(XJ_LABEL_DEFAULT_COLORS[1], 1, 1, 0.8f, 1));
    EXPECT_TRUE(SameRGBA(XJ_LABEL_DEFAULT_COLORS[2], 0, 0, 0, 1));
    EXPECT_TRUE(SameRGBA(XJ_LABEL_DEFAULT_COLORS[3], 1, 0, 1, 1));
}

} // namespace test_constants
