/*
 * Holds the material record's setters and the shared constants built on them: named colours, the
 * default part and label colours, and a set of named materials. Every bulk setter ends in
 * SetColors, which fills front and back alike; the single-colour setters then change one component
 * on both sides, and SetBackInverse makes the sides differ. XJColor counts channels from 0 to 255
 * and the float colours from 0 to 1, with SetRGB converting between them. The part palette holds
 * eight colours twice over, so entries i and i + 8 are equal. XJGetNamedMaterial maps numbers from
 * 1 upwards to the metals, stones, plastics and rubbers.
 */
#include "XJOConstants.h"

// ---------------------------------------------------------------------------
// Material record.

void XJGLMaterial::SetDefaults()
{
    // These are the values OpenGL itself starts with: ambient 0.2, diffuse 0.8, black specular and
    // emission, shininess 0.
    SetColors(XJColorRGBA(0.2f, 0.2f, 0.2f, 1.0f), XJColorRGBA(0.8f, 0.8f, 0.8f, 1.0f),
              XJColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), 0);
}

void XJGLMaterial::SetFromColor(const XJColorRGBA& color)
{
    // Ambient and diffuse share the colour, so the hue holds in shadow as well as in light, and
    // black specular leaves no highlight. The alpha of the argument reaches those two only;
    // specular and emission keep 1.
    SetColors(color, color, XJColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), 0);
}

// Rewrites the whole record, including emission and the two-sided flag. Call it first: emission, a
// separate alpha or an inverted back side set earlier is lost.
void XJGLMaterial::SetColors(const XJColorRGBA& ambient, const XJColorRGBA& diffuse,
                             const XJColorRGBA& specular, uint8_t shininess)
{
    const XJColorRGBA noEmission(0.0f, 0.0f, 0.0f, 1.0f);
    m_frontAmbient = m_backAmbient = ambient;
    m_frontDiffuse = m_backDiffuse = diffuse;
    m_frontSpecular = m_backSpecular = specular;
    m_frontEmission = m_backEmission = noEmission;
    m_frontShininess = m_backShininess = shininess;
    m_bTwoSided = false;
}

namespace XJConstantsImpl
{
// Writes red, green and blue to both sides and leaves alpha as it was, so SetAlpha may come before
// or after the colour setters. The float divisor keeps the fraction: 255 gives 1.0 and 128 about
// 0.502, where an integer division would give 1 and 0.
void SetRGB(XJColorRGBA& front, XJColorRGBA& back, const XJColor& c)
{
    front.r = back.r = c.r / 255.0f;
    front.g = back.g = c.g / 255.0f;
    front.b = back.b = c.b / 255.0f;
}

// Takes the complement of all four channels, alpha included: (0.2, 0.2, 0.2, 1) becomes (0.8, 0.8,
// 0.8, 0).
void InvertAll(XJColorRGBA& c)
{
    c.r = 1.0f - c.r;
    c.g = 1.0f - c.g;
    c.b = 1.0f - c.b;
    c.a = 1.0f - c.a;
}
} // namespace XJConstantsImpl

void XJGLMaterial::SetAmbientColor(const XJColor& c)
{
    // Both sides receive the same colour, here and in the three setters below, so an inverted back
    // colour is overwritten. To keep the inverse, call SetBackInverse last.
    XJConstantsImpl::SetRGB(m_frontAmbient, m_backAmbient, c);
}

void XJGLMaterial::SetDiffuseColor(const XJColor& c)
{
    XJConstantsImpl::SetRGB(m_frontDiffuse, m_backDiffuse, c);
}

void XJGLMaterial::SetSpecularColor(const XJColor& c)
{
    XJConstantsImpl::SetRGB(m_frontSpecular, m_backSpecular, c);
}

void XJGLMaterial::SetEmissionColor(const XJColor& c)
{
    XJConstantsImpl::SetRGB(m_frontEmission, m_backEmission, c);
}

// Sets all eight alphas to one value without clamping. After SetBackInverse this also replaces the
// complemented alphas of the back ambient and diffuse.
void XJGLMaterial::SetAlpha(float alpha)
{
    m_frontAmbient.a = m_frontDiffuse.a = m_frontSpecular.a = m_frontEmission.a = alpha;
    m_backAmbient.a = m_backDiffuse.a = m_backSpecular.a = m_backEmission.a = alpha;
}

void XJGLMaterial::SetBackInverse()
{
    // The back is copied afresh from the front before anything is inverted, so a second call gives
    // the same result instead of undoing the first. Only ambient and diffuse are complemented;
    // specular, emission and shininess stay equal to the front, and m_bTwoSided is not touched.
    m_backAmbient = m_frontAmbient;
    m_backDiffuse = m_frontDiffuse;
    m_backSpecular = m_frontSpecular;
    m_backEmission = m_frontEmission;
    m_backShininess = m_frontShininess;
    XJConstantsImpl::InvertAll(m_backAmbient);
    XJConstantsImpl::InvertAll(m_backDiffuse);
}

// ---------------------------------------------------------------------------
// Named colours.

const XJColor XJ_COLOR_RED(255, 0, 0);
// Full green. The CSS colour called green is the darker (0, 128, 0), so the two are not
// interchangeable.
const XJColor XJ_COLOR_GREEN(0, 255, 0);
const XJColor XJ_COLOR_BLUE(0, 0, 255);
const XJColor XJ_COLOR_YELLOW(255, 255, 0);
const XJColor XJ_COLOR_CYAN(0, 255, 255);
const XJColor XJ_COLOR_MAGENTA(255, 0, 255);
const XJColor XJ_COLOR_WHITE(255, 255, 255);
const XJColor XJ_COLOR_BLACK(0, 0, 0);
// The three greys are spaced evenly by 64, at 192, 128 and 64. The light and dark ones differ from
// CSS, whose dark grey of 169 is lighter than its grey.
const XJColor XJ_COLOR_LIGHT_GREY(192, 192, 192);
const XJColor XJ_COLOR_GREY(128, 128, 128);
const XJColor XJ_COLOR_DARK_GREY(64, 64, 64);
// From here down to yellow-green the triples equal the CSS colours of the same names.
const XJColor XJ_COLOR_BROWN(165, 42, 42);
const XJColor XJ_COLOR_CRIMSON(220, 20, 60);
const XJColor XJ_COLOR_DARK_BLUE(0, 0, 139);
const XJColor XJ_COLOR_DARK_CYAN(0, 139, 139);
const XJColor XJ_COLOR_DARK_GREEN(0, 100, 0);
const XJColor XJ_COLOR_DARK_MAGENTA(139, 0, 139);
const XJColor XJ_COLOR_DARK_ORANGE(255, 140, 0);
const XJColor XJ_COLOR_DARK_RED(139, 0, 0);
const XJColor XJ_COLOR_DARK_VIOLET(148, 0, 211);
const XJColor XJ_COLOR_DEEP_PINK(255, 20, 147);
const XJColor XJ_COLOR_FOREST_GREEN(34, 139, 34);
const XJColor XJ_COLOR_GOLD(255, 215, 0);
const XJColor XJ_COLOR_GREEN_YELLOW(173, 255, 47);
const XJColor XJ_COLOR_INDIGO(75, 0, 130);
const XJColor XJ_COLOR_OLIVE(128, 128, 0);
// Orange, dark orange and orange red differ in the green channel alone: 165, 140 and 69.
const XJColor XJ_COLOR_ORANGE(255, 165, 0);
const XJColor XJ_COLOR_ORANGE_RED(255, 69, 0);
const XJColor XJ_COLOR_ORCHID(218, 112, 214);
const XJColor XJ_COLOR_PINK(255, 192, 203);
// Close to dark magenta, which has 139 where this has 128; the two are hard to tell apart on
// neighbouring parts.
const XJColor XJ_COLOR_PURPLE(128, 0, 128);
const XJColor XJ_COLOR_SEA_GREEN(46, 139, 87);
const XJColor XJ_COLOR_SKY_BLUE(135, 206, 235);
const XJColor XJ_COLOR_VIOLET(238, 130, 238);
const XJColor XJ_COLOR_YELLOW_GREEN(154, 205, 50);

// ---------------------------------------------------------------------------
// Default part colours. Literal values rather than the named colours, so the
// palette does not depend on the order of initialisation.

const XJColor XJ_DEFAULT_PART_COLORS[16] = {
    XJColor(255, 0, 0),   XJColor(0, 255, 0),   XJColor(255, 255, 0), XJColor(0, 0, 255),
    XJColor(255, 0, 255), XJColor(0, 255, 255), XJColor(255, 128, 0), XJColor(64, 128, 255),
    XJColor(255, 0, 0),   XJColor(0, 255, 0),   XJColor(255, 255, 0), XJColor(0, 0, 255),
    XJColor(255, 0, 255), XJColor(0, 255, 255), XJColor(255, 128, 0), XJColor(64, 128, 255)};

// Float channels without alpha, unlike the byte palette above: a moderate grey highlight and no
// glow.
const XJColorF XJ_DEFAULT_PART_SPECULAR(0.4f, 0.4f, 0.4f);
const XJColorF XJ_DEFAULT_PART_EMISSION(0.0f, 0.0f, 0.0f);

// ---------------------------------------------------------------------------
// Named materials.

namespace XJConstantsImpl
{
// Takes three triples in the order ambient, diffuse, specular. The nine floats look alike to the
// compiler, so a swapped triple goes unnoticed. One alpha serves all three colours, and shininess
// is a whole number.
XJGLMaterial MakeMaterial(float ar, float ag, float ab, float dr, float dg, float db, float sr,
                          float sg, float sb, float alpha, uint8_t shininess)
{
    return XJGLMaterial(XJColorRGBA(ar, ag, ab, alpha), XJColorRGBA(dr, dg, db, alpha),
                        XJColorRGBA(sr, sg, sb, alpha), shininess);
}

// Goes through SetFromColor, so these materials are opaque and matt: ambient equals diffuse,
// specular is black and shininess is 0.
XJGLMaterial MakeSingleColour(float r, float g, float b)
{
    XJGLMaterial m;
    m.SetFromColor(XJColorRGBA(r, g, b, 1.0f));
    return m;
}
} // namespace XJConstantsImpl

// Has no initialiser, which a const object allows only while its class sets itself up by default.
const XJGLMaterial XJ_MATERIAL_DEFAULT;

// The seven plain colours, red to white, are reached by name only; XJGetNamedMaterial does not
// list them.
const XJGLMaterial XJ_MATERIAL_RED = XJConstantsImpl::MakeSingleColour(1.0f, 0.0f, 0.0f);
const XJGLMaterial XJ_MATERIAL_GREEN = XJConstantsImpl::MakeSingleColour(0.0f, 1.0f, 0.0f);
const XJGLMaterial XJ_MATERIAL_BLUE = XJConstantsImpl::MakeSingleColour(0.0f, 0.0f, 1.0f);
const XJGLMaterial XJ_MATERIAL_YELLOW = XJConstantsImpl::MakeSingleColour(1.0f, 1.0f, 0.0f);
const XJGLMaterial XJ_MATERIAL_MAGENTA = XJConstantsImpl::MakeSingleColour(1.0f, 0.0f, 1.0f);
const XJGLMaterial XJ_MATERIAL_CYAN = XJConstantsImpl::MakeSingleColour(0.0f, 1.0f, 1.0f);
const XJGLMaterial XJ_MATERIAL_WHITE = XJConstantsImpl::MakeSingleColour(1.0f, 1.0f, 1.0f);

// Shininess throughout these materials lies between 10 and 90, inside the 0 to 128 that OpenGL
// accepts. As the exponent of the highlight, a larger value makes the spot smaller and sharper.
const XJGLMaterial XJ_MATERIAL_BRASS = XJConstantsImpl::MakeMaterial(
    0.329412f, 0.223529f, 0.027451f, 0.780392f, 0.568627f, 0.113725f, 0.992157f, 0.941176f,
    0.807843f, 1.0f, 28);
const XJGLMaterial XJ_MATERIAL_BRONZE =
    XJConstantsImpl::MakeMaterial(0.2125f, 0.1275f, 0.054f, 0.714f, 0.4284f, 0.18144f, 0.393548f,
                                  0.271906f, 0.166721f, 1.0f, 26);
// Each polished metal differs from its plain one in the same way: less diffuse, more specular and
// a higher shininess. For bronze, red diffuse falls from 0.714 to 0.4, red specular rises from
// 0.393548 to 0.774597, and shininess goes from 26 to 77.
const XJGLMaterial XJ_MATERIAL_POLISHED_BRONZE =
    XJConstantsImpl::MakeMaterial(0.25f, 0.148f, 0.06475f, 0.4f, 0.2368f, 0.1036f, 0.774597f,
                                  0.458561f, 0.200621f, 1.0f, 77);
// Uses the red values of polished bronze for all three channels, so it is the same surface in
// neutral grey.
const XJGLMaterial XJ_MATERIAL_CHROME =
    XJConstantsImpl::MakeMaterial(0.25f, 0.25f, 0.25f, 0.4f, 0.4f, 0.4f, 0.774597f, 0.774597f,
                                  0.774597f, 1.0f, 77);
const XJGLMaterial XJ_MATERIAL_COPPER =
    XJConstantsImpl::MakeMaterial(0.19125f, 0.0735f, 0.0225f, 0.7038f, 0.27048f, 0.0828f,
                                  0.256777f, 0.137622f, 0.086014f, 1.0f, 13);
const XJGLMaterial XJ_MATERIAL_POLISHED_COPPER =
    XJConstantsImpl::MakeMaterial(0.2295f, 0.08825f, 0.0275f, 0.5508f, 0.2118f, 0.066f, 0.580594f,
                                  0.223257f, 0.06957f, 1.0f, 51);
const XJGLMaterial XJ_MATERIAL_GOLD =
    XJConstantsImpl::MakeMaterial(0.24725f, 0.1995f, 0.0745f, 0.75164f, 0.60648f, 0.22648f,
                                  0.628281f, 0.555802f, 0.366065f, 1.0f, 51);
const XJGLMaterial XJ_MATERIAL_POLISHED_GOLD =
    XJConstantsImpl::MakeMaterial(0.24725f, 0.2245f, 0.0645f, 0.34615f, 0.3143f, 0.0903f,
                                  0.797357f, 0.723991f, 0.208006f, 1.0f, 83);
const XJGLMaterial XJ_MATERIAL_PEWTER =
    XJConstantsImpl::MakeMaterial(0.105882f, 0.058824f, 0.113725f, 0.427451f, 0.470588f,
                                  0.541176f, 0.333333f, 0.333333f, 0.521569f, 1.0f, 10);
const XJGLMaterial XJ_MATERIAL_SILVER =
    XJConstantsImpl::MakeMaterial(0.19225f, 0.19225f, 0.19225f, 0.50754f, 0.50754f, 0.50754f,
                                  0.508273f, 0.508273f, 0.508273f, 1.0f, 51);
const XJGLMaterial XJ_MATERIAL_POLISHED_SILVER =
    XJConstantsImpl::MakeMaterial(0.23125f, 0.23125f, 0.23125f, 0.2775f, 0.2775f, 0.2775f,
                                  0.773911f, 0.773911f, 0.773911f, 1.0f, 90);
// The first of six materials with alpha below 1: emerald and ruby 0.55, turquoise 0.8, obsidian
// 0.82, pearl 0.92 and jade 0.95. In OpenGL such an alpha shows only with blending enabled.
const XJGLMaterial XJ_MATERIAL_EMERALD =
    XJConstantsImpl::MakeMaterial(0.0215f, 0.1745f, 0.0215f, 0.07568f, 0.61424f, 0.07568f, 0.633f,
                                  0.727811f, 0.633f, 0.55f, 77);
const XJGLMaterial XJ_MATERIAL_JADE =
    XJConstantsImpl::MakeMaterial(0.135f, 0.2225f, 0.1575f, 0.54f, 0.89f, 0.63f, 0.316228f,
                                  0.316228f, 0.316228f, 0.95f, 13);
const XJGLMaterial XJ_MATERIAL_OBSIDIAN =
    XJConstantsImpl::MakeMaterial(0.05375f, 0.05f, 0.06625f, 0.18275f, 0.17f, 0.22525f, 0.332741f,
                                  0.328634f, 0.346435f, 0.82f, 38);
const XJGLMaterial XJ_MATERIAL_PEARL =
    XJConstantsImpl::MakeMaterial(0.25f, 0.20725f, 0.20725f, 1.0f, 0.829f, 0.829f, 0.296648f,
                                  0.296648f, 0.296648f, 0.92f, 11);
const XJGLMaterial XJ_MATERIAL_RUBY =
    XJConstantsImpl::MakeMaterial(0.1745f, 0.01175f, 0.01175f, 0.61424f, 0.04136f, 0.04136f,
                                  0.727811f, 0.626959f, 0.626959f, 0.55f, 77);
const XJGLMaterial XJ_MATERIAL_TURQUOISE =
    XJConstantsImpl::MakeMaterial(0.1f, 0.18725f, 0.1745f, 0.396f, 0.74151f, 0.69102f, 0.297254f,
                                  0.30829f, 0.306678f, 0.8f, 13);
// The plastics share shininess 32 and a highlight near neutral grey, so the colour comes from
// diffuse.
const XJGLMaterial XJ_MATERIAL_BLACK_PLASTIC = XJConstantsImpl::MakeMaterial(
    0.0f, 0.0f, 0.0f, 0.01f, 0.01f, 0.01f, 0.5f, 0.5f, 0.5f, 1.0f, 32);
// The only plastic with an ambient part; the other five go black where no direct light falls.
const XJGLMaterial XJ_MATERIAL_CYAN_PLASTIC =
    XJConstantsImpl::MakeMaterial(0.0f, 0.1f, 0.06f, 0.0f, 0.509804f, 0.509804f, 0.501961f,
                                  0.501961f, 0.501961f, 1.0f, 32);
const XJGLMaterial XJ_MATERIAL_GREEN_PLASTIC = XJConstantsImpl::MakeMaterial(
    0.0f, 0.0f, 0.0f, 0.1f, 0.35f, 0.1f, 0.45f, 0.55f, 0.45f, 1.0f, 32);
const XJGLMaterial XJ_MATERIAL_RED_PLASTIC =
    XJConstantsImpl::MakeMaterial(0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.7f, 0.6f, 0.6f, 1.0f, 32);
const XJGLMaterial XJ_MATERIAL_WHITE_PLASTIC = XJConstantsImpl::MakeMaterial(
    0.0f, 0.0f, 0.0f, 0.55f, 0.55f, 0.55f, 0.7f, 0.7f, 0.7f, 1.0f, 32);
const XJGLMaterial XJ_MATERIAL_YELLOW_PLASTIC =
    XJConstantsImpl::MakeMaterial(0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0.6f, 0.6f, 0.5f, 1.0f, 32);
// The rubbers share shininess 10, which spreads the highlight widely. This one has more ambient
// than diffuse, 0.02 against 0.01, so direct light adds little beyond the highlight.
const XJGLMaterial XJ_MATERIAL_BLACK_RUBBER = XJConstantsImpl::MakeMaterial(
    0.02f, 0.02f, 0.02f, 0.01f, 0.01f, 0.01f, 0.4f, 0.4f, 0.4f, 1.0f, 10);
// In the coloured rubbers the diffuse channels lie close together, 0.4 against 0.5, so the hue
// comes mostly from the specular colour, 0.04 against 0.7.
const XJGLMaterial XJ_MATERIAL_CYAN_RUBBER = XJConstantsImpl::MakeMaterial(
    0.0f, 0.05f, 0.05f, 0.4f, 0.5f, 0.5f, 0.04f, 0.7f, 0.7f, 1.0f, 10);
const XJGLMaterial XJ_MATERIAL_GREEN_RUBBER = XJConstantsImpl::MakeMaterial(
    0.0f, 0.05f, 0.0f, 0.4f, 0.5f, 0.4f, 0.04f, 0.7f, 0.04f, 1.0f, 10);
const XJGLMaterial XJ_MATERIAL_RED_RUBBER = XJConstantsImpl::MakeMaterial(
    0.05f, 0.0f, 0.0f, 0.5f, 0.4f, 0.4f, 0.7f, 0.04f, 0.04f, 1.0f, 10);
const XJGLMaterial XJ_MATERIAL_WHITE_RUBBER = XJConstantsImpl::MakeMaterial(
    0.05f, 0.05f, 0.05f, 0.5f, 0.5f, 0.5f, 0.7f, 0.7f, 0.7f, 1.0f, 10);
const XJGLMaterial XJ_MATERIAL_YELLOW_RUBBER = XJConstantsImpl::MakeMaterial(
    0.05f, 0.05f, 0.0f, 0.5f, 0.5f, 0.4f, 0.7f, 0.7f, 0.04f, 1.0f, 10);

// Numbers start at 1 for brass and end at 29 for yellow rubber. The position in the table is the
// number, so a new material belongs at the end; inserting one earlier would shift the meaning of
// numbers already in use. The result points at a shared constant, which the caller must not free.
const XJGLMaterial* XJGetNamedMaterial(int number)
{
    // Addresses only, so the table is safe whatever the initialisation order.
    static const XJGLMaterial* const table[29] = {
        &XJ_MATERIAL_BRASS,          &XJ_MATERIAL_BRONZE,          &XJ_MATERIAL_POLISHED_BRONZE,
        &XJ_MATERIAL_CHROME,         &XJ_MATERIAL_COPPER,          &XJ_MATERIAL_POLISHED_COPPER,
        &XJ_MATERIAL_GOLD,           &XJ_MATERIAL_POLISHED_GOLD,   &XJ_MATERIAL_PEWTER,
        &XJ_MATERIAL_SILVER,         &XJ_MATERIAL_POLISHED_SILVER, &XJ_MATERIAL_EMERALD,
        &XJ_MATERIAL_JADE,           &XJ_MATERIAL_OBSIDIAN,        &XJ_MATERIAL_PEARL,
        &XJ_MATERIAL_RUBY,           &XJ_MATERIAL_TURQUOISE,       &XJ_MATERIAL_BLACK_PLASTIC,
        &XJ_MATERIAL_CYAN_PLASTIC,   &XJ_MATERIAL_GREEN_PLASTIC,   &XJ_MATERIAL_RED_PLASTIC,
        &XJ_MATERIAL_WHITE_PLASTIC,  &XJ_MATERIAL_YELLOW_PLASTIC,  &XJ_MATERIAL_BLACK_RUBBER,
        &XJ_MATERIAL_CYAN_RUBBER,    &XJ_MATERIAL_GREEN_RUBBER,    &XJ_MATERIAL_RED_RUBBER,
        &XJ_MATERIAL_WHITE_RUBBER,   &XJ_MATERIAL_YELLOW_RUBBER};
    // The limit repeats the table size, so both must change together. 0, negative numbers and 30
    // upwards give null, which callers have to expect.
    if (number < 1 || number > 29)
        return nullptr;
    return table[number - 1];
}

// ---------------------------------------------------------------------------

const XJColorRGBA XJ_LABEL_DEFAULT_COLORS[4] = {
    XJColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), XJColorRGBA(1.0f, 1.0f, 0.8f, 1.0f),
    XJColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), XJColorRGBA(1.0f, 0.0f, 1.0f, 1.0f)};
