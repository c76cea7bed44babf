// Named constants of the engine: unit axes, undefined values, named colours,
// the default part palette and the named OpenGL materials, plus the plain
// material record they are built from.
//
// The vector, matrix and result-id constants have internal linkage, so each
// source unit holds its own copy, ready as soon as the unit's own static
// initialisation reaches them. The colours and materials are defined once
// in XJOConstants.cpp; code that runs during the static initialisation of
// another unit must not read them.
#ifndef XJOCONSTANTS_H
#define XJOCONSTANTS_H

#include "XJOGeometryMath.h"
#include "XJOValueTypes.h"

#include <cfloat>
#include <cstdint>

// ---------------------------------------------------------------------------
// Per-unit constants.

const XJResultID XJ_RESULT_ID_UNDEFINED(-1, -1);

constexpr XJVector XJ_VECTOR_ZERO(0.0f, 0.0f, 0.0f);
constexpr XJVector XJ_VECTOR_ONE(1.0f, 1.0f, 1.0f);
constexpr XJVector XJ_VECTOR_MINUS_ONE(-1.0f, -1.0f, -1.0f);
constexpr XJVector XJ_VECTOR_X_AXIS(1.0f, 0.0f, 0.0f);
constexpr XJVector XJ_VECTOR_Y_AXIS(0.0f, 1.0f, 0.0f);
constexpr XJVector XJ_VECTOR_Z_AXIS(0.0f, 0.0f, 1.0f);
constexpr XJVector XJ_VECTOR_NEG_X_AXIS(-1.0f, 0.0f, 0.0f);
constexpr XJVector XJ_VECTOR_NEG_Y_AXIS(0.0f, -1.0f, 0.0f);
constexpr XJVector XJ_VECTOR_NEG_Z_AXIS(0.0f, 0.0f, -1.0f);
constexpr XJVector XJ_VECTOR_UNDEFINED(FLT_MAX, FLT_MAX, FLT_MAX);

constexpr XJVectorD XJ_VECTORD_ZERO(0.0, 0.0, 0.0);
constexpr XJVectorD XJ_VECTORD_ONE(1.0, 1.0, 1.0);
constexpr XJVectorD XJ_VECTORD_MINUS_ONE(-1.0, -1.0, -1.0);
constexpr XJVectorD XJ_VECTORD_X_AXIS(1.0, 0.0, 0.0);
constexpr XJVectorD XJ_VECTORD_Y_AXIS(0.0, 1.0, 0.0);
constexpr XJVectorD XJ_VECTORD_Z_AXIS(0.0, 0.0, 1.0);
constexpr XJVectorD XJ_VECTORD_NEG_X_AXIS(-1.0, 0.0, 0.0);
constexpr XJVectorD XJ_VECTORD_NEG_Y_AXIS(0.0, -1.0, 0.0);
constexpr XJVectorD XJ_VECTORD_NEG_Z_AXIS(0.0, 0.0, -1.0);
constexpr XJVectorD XJ_VECTORD_UNDEFINED(DBL_MAX, DBL_MAX, DBL_MAX);

const XJMatrix4 XJ_MATRIX4_UNDEFINED(FLT_MAX);

// Homogeneous directions (w = 0): the axes as a matrix multiplies them.
constexpr XJVector4 XJ_VECTOR4_Z_AXIS{0.0f, 0.0f, 1.0f, 0.0f};
constexpr XJVector4 XJ_VECTOR4_X_AXIS{1.0f, 0.0f, 0.0f, 0.0f};
constexpr XJVector4 XJ_VECTOR4_Y_AXIS{0.0f, 1.0f, 0.0f, 0.0f};

// ---------------------------------------------------------------------------
// Fixed-function material with a front and a back side. When two-sided is
// off the front values serve both sides. Shininess is kept as a byte; GL
// accepts 0..128, which the callers keep to.

class XJGLMaterial
{
public:
    XJColorRGBA m_frontAmbient;
    XJColorRGBA m_frontDiffuse;
    XJColorRGBA m_frontSpecular;
    XJColorRGBA m_frontEmission;
    uint8_t m_frontShininess;
    XJColorRGBA m_backAmbient;
    XJColorRGBA m_backDiffuse;
    XJColorRGBA m_backSpecular;
    XJColorRGBA m_backEmission;
    uint8_t m_backShininess;
    bool m_bTwoSided;

    // The OpenGL default material.
    XJGLMaterial() { SetDefaults(); }
    XJGLMaterial(const XJColorRGBA& ambient, const XJColorRGBA& diffuse,
                 const XJColorRGBA& specular, uint8_t shininess)
    {
        SetColors(ambient, diffuse, specular, shininess);
    }

    void SetDefaults();
    void SetFromColor(const XJColorRGBA& color);
    void SetColors(const XJColorRGBA& ambient, const XJColorRGBA& diffuse,
                   const XJColorRGBA& specular, uint8_t shininess);

    // Red, green and blue of both sides from bytes; the alphas stay.
    void SetAmbientColor(const XJColor& c);
    void SetDiffuseColor(const XJColor& c);
    void SetSpecularColor(const XJColor& c);
    void SetEmissionColor(const XJColor& c);
    void SetAmbientAndDiffuseColor(const XJColor& c)
    {
        SetAmbientColor(c);
        SetDiffuseColor(c);
    }
    // Alpha of all eight colours.
    void SetAlpha(float alpha);
    // Back = front, then back ambient and diffuse inverted (alpha included).
    void SetBackInverse();
    // Sends the material to the current GL context.
    void Apply() const;
};

void XJGLMaterialApply(const XJGLMaterial& material);

// ---------------------------------------------------------------------------
// Named colours.

extern const XJColor XJ_COLOR_RED;
extern const XJColor XJ_COLOR_GREEN;
extern const XJColor XJ_COLOR_BLUE;
extern const XJColor XJ_COLOR_YELLOW;
extern const XJColor XJ_COLOR_CYAN;
extern const XJColor XJ_COLOR_MAGENTA;
extern const XJColor XJ_COLOR_WHITE;
extern const XJColor XJ_COLOR_BLACK;
extern const XJColor XJ_COLOR_LIGHT_GREY;
extern const XJColor XJ_COLOR_GREY;
extern const XJColor XJ_COLOR_DARK_GREY;
extern const XJColor XJ_COLOR_BROWN;
extern const XJColor XJ_COLOR_CRIMSON;
extern const XJColor XJ_COLOR_DARK_BLUE;
extern const XJColor XJ_COLOR_DARK_CYAN;
extern const XJColor XJ_COLOR_DARK_GREEN;
extern const XJColor XJ_COLOR_DARK_MAGENTA;
extern const XJColor XJ_COLOR_DARK_ORANGE;
extern const XJColor XJ_COLOR_DARK_RED;
extern const XJColor XJ_COLOR_DARK_VIOLET;
extern const XJColor XJ_COLOR_DEEP_PINK;
extern const XJColor XJ_COLOR_FOREST_GREEN;
extern const XJColor XJ_COLOR_GOLD;
extern const XJColor XJ_COLOR_GREEN_YELLOW;
extern const XJColor XJ_COLOR_INDIGO;
extern const XJColor XJ_COLOR_OLIVE;
extern const XJColor XJ_COLOR_ORANGE;
extern const XJColor XJ_COLOR_ORANGE_RED;
extern const XJColor XJ_COLOR_ORCHID;
extern const XJColor XJ_COLOR_PINK;
extern const XJColor XJ_COLOR_PURPLE;
extern const XJColor XJ_COLOR_SEA_GREEN;
extern const XJColor XJ_COLOR_SKY_BLUE;
extern const XJColor XJ_COLOR_VIOLET;
extern const XJColor XJ_COLOR_YELLOW_GREEN;

// ---------------------------------------------------------------------------
// Default part colours: eight colours, twice.

extern const XJColor XJ_DEFAULT_PART_COLORS[16];
extern const XJColorF XJ_DEFAULT_PART_SPECULAR;
extern const XJColorF XJ_DEFAULT_PART_EMISSION;

// Entry (index AND 15); a negative index takes entry 0.
inline const XJColor& XJGetDefaultPartColor(int partIndex)
{
    return XJ_DEFAULT_PART_COLORS[partIndex < 0 ? 0 : (partIndex & 15)];
}

// ---------------------------------------------------------------------------
// Named materials, one-sided, back equal to front, emission (0, 0, 0, 1).

extern const XJGLMaterial XJ_MATERIAL_DEFAULT;

extern const XJGLMaterial XJ_MATERIAL_RED;
extern const XJGLMaterial XJ_MATERIAL_GREEN;
extern const XJGLMaterial XJ_MATERIAL_BLUE;
extern const XJGLMaterial XJ_MATERIAL_YELLOW;
extern const XJGLMaterial XJ_MATERIAL_MAGENTA;
extern const XJGLMaterial XJ_MATERIAL_CYAN;
extern const XJGLMaterial XJ_MATERIAL_WHITE;

// The part material setting numbers these 1 to 29 in this order.
extern const XJGLMaterial XJ_MATERIAL_BRASS;
extern const XJGLMaterial XJ_MATERIAL_BRONZE;
extern const XJGLMaterial XJ_MATERIAL_POLISHED_BRONZE;
extern const XJGLMaterial XJ_MATERIAL_CHROME;
extern const XJGLMaterial XJ_MATERIAL_COPPER;
extern const XJGLMaterial XJ_MATERIAL_POLISHED_COPPER;
extern const XJGLMaterial XJ_MATERIAL_GOLD;
extern const XJGLMaterial XJ_MATERIAL_POLISHED_GOLD;
extern const XJGLMaterial XJ_MATERIAL_PEWTER;
extern const XJGLMaterial XJ_MATERIAL_SILVER;
extern const XJGLMaterial XJ_MATERIAL_POLISHED_SILVER;
extern const XJGLMaterial XJ_MATERIAL_EMERALD;
extern const XJGLMaterial XJ_MATERIAL_JADE;
extern const XJGLMaterial XJ_MATERIAL_OBSIDIAN;
extern const XJGLMaterial XJ_MATERIAL_PEARL;
extern const XJGLMaterial XJ_MATERIAL_RUBY;
extern const XJGLMaterial XJ_MATERIAL_TURQUOISE;
extern const XJGLMaterial XJ_MATERIAL_BLACK_PLASTIC;
extern const XJGLMaterial XJ_MATERIAL_CYAN_PLASTIC;
extern const XJGLMaterial XJ_MATERIAL_GREEN_PLASTIC;
extern const XJGLMaterial XJ_MATERIAL_RED_PLASTIC;
extern const XJGLMaterial XJ_MATERIAL_WHITE_PLASTIC;
extern const XJGLMaterial XJ_MATERIAL_YELLOW_PLASTIC;
extern const XJGLMaterial XJ_MATERIAL_BLACK_RUBBER;
extern const XJGLMaterial XJ_MATERIAL_CYAN_RUBBER;
extern const XJGLMaterial XJ_MATERIAL_GREEN_RUBBER;
extern const XJGLMaterial XJ_MATERIAL_RED_RUBBER;
extern const XJGLMaterial XJ_MATERIAL_WHITE_RUBBER;
extern const XJGLMaterial XJ_MATERIAL_YELLOW_RUBBER;

// The named material with the setting's number 1..29; null for any other.
const XJGLMaterial* XJGetNamedMaterial(int number);

// ---------------------------------------------------------------------------
// Kind numbers of the objects the draw context caches per GL context.

enum XJContextObjectKind
{
    XJ_CONTEXT_OBJECT_BASE = 0,
    XJ_CONTEXT_OBJECT_VECTOR_DRAWER = XJ_CONTEXT_OBJECT_BASE + 101,
    XJ_CONTEXT_OBJECT_PARTICLE_TRACE_TEXTURE = XJ_CONTEXT_OBJECT_BASE + 102,
    XJ_CONTEXT_OBJECT_DROP_SHADOW = XJ_CONTEXT_OBJECT_BASE + 103,
    XJ_CONTEXT_OBJECT_ANAGLYPH_STEREO = XJ_CONTEXT_OBJECT_BASE + 199
};

// Start colours of a view's text label, slots 0 to 3.
extern const XJColorRGBA XJ_LABEL_DEFAULT_COLORS[4];

#endif
