/*
 * Turns values into colours: levels over a value range are edited, then baked into a colour table,
 * a texture and texture coordinates that share one index space, with 0 undefined, 1 below, 2 above
 * and the range or levels from 3 up. Editing comes first and depends on the current range.
 * UpdateColorTables then bakes the table before the texture, because the table step allocates the
 * coordinates that the texture step fills. Values are mapped to indices with the baked table's
 * size, and indices are read back as colours or coordinates. Property groups carry the settings in
 * and out.
 */
#include "XJOColorLegend.h"

#include "XJOAllocation.h"
#include "XJOArray.h"
#include "XJODataImageManager.h"
#include "XJONumericArrays.h"
#include "XJOProperties.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"
#include "XJOTolerance.h"

#include <cmath>
#include <cstring>
#include <new>

namespace XJColorLegendImpl
{
// Values above this count as undefined and get index 0 when mapped. The marker below, the largest
// float, lies above the limit, so a value set to it reads as undefined.
const float kUndefinedLimit = 2.99e38f;
const float kUndefinedValue = 3.4028235e38f;

struct Rgb
{
    uint8_t r, g, b;
};

// Preset colours of scheme 0 for 1 to 13 levels, lowest first.
const Rgb kPreset1[] = {{0, 0, 255}};
const Rgb kPreset2[] = {{0, 0, 255}, {255, 0, 0}};
const Rgb kPreset3[] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}};
const Rgb kPreset4[] = {{0, 0, 255}, {0, 255, 255}, {255, 255, 0}, {255, 0, 0}};
const Rgb kPreset5[] = {{0, 0, 255}, {0, 255, 255}, {0, 255, 0}, {255, 255, 0}, {255, 0, 0}};
const Rgb kPreset6[] = {{0, 0, 255}, {0, 185, 255}, {0, 255, 255},
                        {0, 255, 0}, {255, 186, 0}, {255, 0, 0}};
const Rgb kPreset7[] = {{0, 0, 255},   {0, 185, 255}, {0, 255, 255}, {0, 255, 0},
                        {255, 255, 0}, {255, 186, 0}, {255, 0, 0}};
const Rgb kPreset8[] = {{0, 0, 255}, {0, 120, 255}, {0, 200, 255}, {0, 255, 255},
                        {0, 255, 0}, {255, 255, 0}, {255, 185, 0}, {255, 0, 0}};
const Rgb kPreset9[] = {{0, 0, 255},   {0, 120, 255}, {0, 200, 255}, {0, 255, 255}, {0, 255, 0},
                        {255, 255, 0}, {255, 200, 0}, {255, 120, 0}, {255, 0, 0}};
const Rgb kPreset10[] = {{0, 0, 255}, {0, 100, 255}, {0, 160, 255}, {0, 210, 255}, {0, 255, 255},
                         {0, 255, 0}, {255, 255, 0}, {255, 200, 0}, {255, 120, 0}, {255, 0, 0}};
const Rgb kPreset11[] = {{0, 0, 255},   {0, 100, 255}, {0, 160, 255}, {0, 210, 255},
                         {0, 255, 255}, {0, 255, 0},   {255, 255, 0}, {255, 210, 0},
                         {255, 160, 0}, {255, 100, 0}, {255, 0, 0}};
const Rgb kPreset12[] = {{0, 0, 255},   {0, 90, 255},  {0, 140, 255}, {0, 180, 255},
                         {0, 220, 255}, {0, 255, 255}, {0, 255, 0},   {255, 255, 0},
                         {255, 210, 0}, {255, 160, 0}, {255, 100, 0}, {255, 0, 0}};
const Rgb kPreset13[] = {{0, 0, 255},   {0, 90, 255}, {0, 140, 255}, {0, 180, 255}, {0, 220, 255},
                         {0, 255, 255}, {0, 255, 0},  {255, 255, 0}, {255, 220, 0}, {255, 180, 0},
                         {255, 140, 0}, {255, 90, 0}, {255, 0, 0}};
const Rgb* const kPresets[14] = {nullptr,   kPreset1,  kPreset2,  kPreset3, kPreset4,
                                 kPreset5,  kPreset6,  kPreset7,  kPreset8, kPreset9,
                                 kPreset10, kPreset11, kPreset12, kPreset13};

const Rgb kStops11[] = {{0, 0, 0},       {16, 80, 79},    {27, 159, 155}, {96, 213, 87},
                        {170, 234, 37},  {240, 215, 16},  {255, 167, 0},  {255, 64, 17},
                        {252, 137, 125}, {255, 200, 200}, {255, 255, 255}};
const Rgb kStops12[] = {{0, 0, 0},     {18, 0, 130},  {95, 0, 142},   {159, 0, 146},
                        {193, 6, 135}, {225, 48, 65}, {240, 86, 0},   {240, 126, 0},
                        {255, 166, 0}, {255, 205, 0}, {255, 237, 94}, {255, 255, 255}};
const Rgb kStops13[] = {{0, 0, 0}, {218, 20, 5}, {210, 210, 30}, {218, 218, 218}};

// The stops of schemes 11 to 13; null and 0 for the others.
const Rgb* GetStopTable(int scheme, int* count)
{
    switch (scheme)
    {
    // The counts must match the arrays above: GetValueColor interpolates up to stop count - 1, and
    // CreateSchemeColorStops has room for 12 stops, just what scheme 12 needs.
    case 11:
        *count = 11;
        return kStops11;
    case 12:
        *count = 12;
        return kStops12;
    case 13:
        *count = 4;
        return kStops13;
    default:
        *count = 0;
        return nullptr;
    }
}

inline uint8_t ToByte(float v)
{
    return XJColor::ClampToByte(v);
}

// Eases from 0 at a to 255 at b along 2s - s*s with s = (f - a) / d, steep at first and flat at
// the end. For a = 0, b = 0.35 and f = 0.175, s is 0.5 and the result 0.75 * 255 = 191.25.
inline float RampUp(float a, float b, float f)
{
    const float d = b - a;
    const float u = f - a;
    return (2.0f * u / d - (u * u) / (d * d)) * 255.0f;
}

// The falling partner: 1 - s*s, flat at first and steep at the end, 255 at a and 0 at b. Halfway
// it gives 191.25 as well.
inline float RampDown(float a, float b, float f)
{
    const float d = b - a;
    const float u = f - a;
    return (1.0f - (u * u) / (d * d)) * 255.0f;
}

// A difference of up to 3 in a channel still counts as the same colour; one channel off by 4 is
// enough to differ. b points at three table bytes in r, g, b order.
inline bool ColorsDiffer(const XJColor& a, const uint8_t* b)
{
    return std::abs(int(a.r) - int(b[0])) > 3 || std::abs(int(a.g) - int(b[1])) > 3 ||
           std::abs(int(a.b) - int(b[2])) > 3;
}

// One value on a linear axis, written as selects rather than branches so
// that the loop over millions of values vectorises. NaN fails every
// comparison: "not above the limit" spelled as "<=" sends it to undefined,
// and the clamps turn a NaN position into a defined conversion.
inline uint16_t MapLinearValue(float v, float min, float factor, float nf, float maxX)
{
    // The 0.5 rounds to the nearest table step. With range 0 to 1 and n = 11, factor is 10, and
    // 0.52 gives x = 5.7 and index 3 + 5 = 8. Values up to half a step outside the range still get
    // the end colours: -0.04 gives x = 0.1 and index 3.
    const float x = (v - min) * factor + 0.5f;
    float xc = x > 0.0f ? x : 0.0f;
    // At the maximum x is n - 0.5, so limiting it to n - 1 does not change the integer; the clamp
    // matters for values above the range, whose conversion to int could otherwise overflow.
    xc = xc < maxX ? xc : maxX;
    int k = 3 + int(xc);
    // The later selects override the earlier ones, so the undefined test must stay last:
    // 3.4028235e38 is also above the range and would otherwise get index 2.
    k = x >= 0.0f ? k : 1;
    k = x >= nf ? 2 : k;
    k = v <= kUndefinedLimit ? k : 0;
    return uint16_t(k);
}

// The loop over all values, built for AVX2 as well where the processor has
// it: the conversion and packing to 16 bits take far fewer instructions
// there than in the baseline instruction set.
__attribute__((target("avx2"))) void MapLinearValuesAvx2(const float* values, int count, float min,
                                                        float factor, float nf, float maxX,
                                                        uint16_t* indicesOut)
{
    for (int i = 0; i < count; ++i)
        indicesOut[i] = MapLinearValue(values[i], min, factor, nf, maxX);
}

// Both loops go through MapLinearValue, so either build gives the same indices; a change to the
// mapping belongs there.
void MapLinearValuesBaseline(const float* values, int count, float min, float factor, float nf,
                             float maxX, uint16_t* indicesOut)
{
    for (int i = 0; i < count; ++i)
        indicesOut[i] = MapLinearValue(values[i], min, factor, nf, maxX);
}

// The build is chosen at the first call, not by the loader: a loader-time
// resolver (what target_clones makes) runs before the library's calls are
// bound, and in the fuzz build with comparison hooks its first comparison
// called a hook there and killed every program before main.
void MapLinearValues(const float* values, int count, float min, float factor, float nf,
                     float maxX, uint16_t* indicesOut)
{
    using Map = void (*)(const float*, int, float, float, float, float, uint16_t*);
    static const Map map =
        __builtin_cpu_supports("avx2") ? MapLinearValuesAvx2 : MapLinearValuesBaseline;
    map(values, count, min, factor, nf, maxX, indicesOut);
}

// Rounds up to a power of two: 28 gives 32, 32 stays 32, and 0 or less gives 1. The bound of 1 <<
// 30 keeps the shift from running past int.
int SmallestPowerOfTwoAtLeast(int w)
{
    int p = 1;
    while (p < w && p < (1 << 30))
        p <<= 1;
    return p;
}
} // namespace XJColorLegendImpl

// ---------------------------------------------------------------------------
// XJColorLegendLevel

XJColorLegendLevel::XJColorLegendLevel()
    : topColor(255, 255, 255), topAlpha(255), bottomColor(255, 255, 255), bottomAlpha(255),
      range(0.0f, 1.0f), size(-1.0f), colorSpecified(false), levelID(-1)
{
}

// Marking the colour as specified is what lets AssignLevelColors skip the level when it is asked
// to keep specified colours.
void XJColorLegendLevel::SetColor(const XJColor& color, uint8_t alpha)
{
    topColor = bottomColor = color;
    topAlpha = bottomAlpha = alpha;
    colorSpecified = true;
}

void XJColorLegendLevel::SetTopColor(const XJColor& color, uint8_t alpha)
{
    topColor = color;
    topAlpha = alpha;
    colorSpecified = true;
}

void XJColorLegendLevel::SetBottomColor(const XJColor& color, uint8_t alpha)
{
    bottomColor = color;
    bottomAlpha = alpha;
    colorSpecified = true;
}

void XJColorLegendLevel::GetBlendedColor(float value, XJColor* rgbOut, uint8_t* alphaOut) const
{
    // A range without length offers no position to interpolate, so t stays 0 and the bottom colour
    // results.
    const float length = range.max - range.min;
    float t = length > 0.0f ? (value - range.min) / length : 0.0f;
    // NaN takes the bottom colour like any value below the level.
    if (!(t > 0.0f))
        t = 0.0f;
    else if (t > 1.0f)
        t = 1.0f;
    if (rgbOut)
    {
        // Truncates rather than rounds: from 0 to 255 at t = 0.5 gives 127. At t = 1 the channel
        // equals the top colour exactly.
        rgbOut->r = uint8_t(bottomColor.r + (float(topColor.r) - bottomColor.r) * t);
        rgbOut->g = uint8_t(bottomColor.g + (float(topColor.g) - bottomColor.g) * t);
        rgbOut->b = uint8_t(bottomColor.b + (float(topColor.b) - bottomColor.b) * t);
    }
    if (alphaOut)
        *alphaOut = uint8_t(bottomAlpha + (float(topAlpha) - bottomAlpha) * t);
}

bool XJColorLegendLevel::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        switch (value->GetId())
        {
        case XJ_PC_LL_TOP_COLOR:
            topColor = value->GetColor();
            break;
        case XJ_PC_LL_BOTTOM_COLOR:
            bottomColor = value->GetColor();
            break;
        case XJ_PF_LL_RANGE_MIN:
            range.min = value->GetFloat();
            break;
        case XJ_PF_LL_RANGE_MAX:
            range.max = value->GetFloat();
            break;
        case XJ_PF_LL_SIZE:
            size = value->GetFloat();
            break;
        case XJ_PB_LL_COLOR_SPECIFIED:
            colorSpecified = value->GetBool() != 0;
            break;
        case XJ_PI_LL_LEVEL_ID:
            levelID = value->GetInt();
            break;
        case XJ_PS_LL_LEVEL_NAME:
            name = value->GetString();
            break;
        case XJ_PI_LL_TOP_ALPHA:
            topAlpha = uint8_t(value->GetInt());
            break;
        case XJ_PI_LL_BOTTOM_ALPHA:
            bottomAlpha = uint8_t(value->GetInt());
            break;
        default:
            break;
        }
    }
    // A level that came through a group keeps its colours on recolouring.
    colorSpecified = true;
    return true;
}

bool XJColorLegendLevel::GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID, int legendType,
                                          const XJResultID& resultID, int levelIndex) const
{
    group.SetGroupType(111);
    group.SetTargetID(0, frameSetID);
    group.SetTargetID(1, legendType);
    group.SetTargetID(2, resultID.resultID);
    group.SetTargetID(3, resultID.secondID);
    group.SetTargetID(4, levelIndex);
    group.SetColor(XJ_PC_LL_TOP_COLOR, topColor, true);
    group.SetColor(XJ_PC_LL_BOTTOM_COLOR, bottomColor, true);
    group.SetFloat(XJ_PF_LL_RANGE_MIN, range.min, true);
    group.SetFloat(XJ_PF_LL_RANGE_MAX, range.max, true);
    group.SetFloat(XJ_PF_LL_SIZE, size, true);
    group.SetBool(XJ_PB_LL_COLOR_SPECIFIED, colorSpecified, true);
    group.SetInt(XJ_PI_LL_LEVEL_ID, levelID, true);
    group.SetString(XJ_PS_LL_LEVEL_NAME, name, true);
    group.SetInt(XJ_PI_LL_TOP_ALPHA, topAlpha, true);
    group.SetInt(XJ_PI_LL_BOTTOM_ALPHA, bottomAlpha, true);
    return true;
}

// ---------------------------------------------------------------------------
// XJColorLegend: construction and defaults

XJColorLegend::XJColorLegend()
    : XJObject("XJColorLegend"), m_iNumInterpContourLevels(24), m_iNumTableColors(0),
      m_iNumTextureColors(0), m_iResultTableSize(20000), m_iMaxTextureSize(1024),
      m_pColorTable(nullptr), m_pTexCoords(nullptr), m_pTexture(new (std::nothrow) XJRGBImage)
{
    // A legend without its texture cannot colour fringes: the task that
    // made it ran short.
    if (!m_pTexture)
        XJNoteAllocationFailure();
    m_bShow = true;
    SetDefaults();
}

XJColorLegend::~XJColorLegend()
{
    delete m_pTexture;
    delete[] m_pColorTable;
    delete[] m_pTexCoords;
}

// Restores the default look in place. The pointer members must already be null or valid, since the
// tables are rebuilt at the end with the old arrays reused or freed.
void XJColorLegend::SetDefaults()
{
    m_levels.SetSize(0);
    m_undefinedColor = XJColor(150, 150, 150);
    m_belowColor = XJColor(0, 0, 255);
    m_aboveColor = XJColor(255, 0, 0);
    m_aboveAlpha = 255;
    m_belowAlpha = 255;
    m_iDrawAboveBelowMode = 2;
    m_bDrawUndefinedColor = false;
    m_aboveText = "Above";
    m_belowText = "Below";
    m_undefinedText = "Undefined";
    m_bTextContrastColor = false;
    m_iLegendMode = 1;
    m_range.Set(0.0f, 1.0f);
    m_bTexturedFringes = true;
    m_iLegendType = kResultLegend;
    m_resultID.SetUndefined();
    m_description = "";
    m_bAutoDescription = true;
    m_iMaxNumDrawLevels = 25;
    m_iMaxNumTickMarks = 10;
    m_iDisplayMode = 0;
    m_iHandlerIndex = -1;
    m_fMinTickMarkTextDistance = 15.0f;
    m_position[0] = m_position[1] = 100.0f;
    m_size[0] = 100.0f;
    m_size[1] = 300.0f;
    m_bLabelsOnRight = true;
    m_bAutoPlacement = true;
    m_fScaleFactor = 1.0f;
    m_fScaleConstant = 0.0f;
    m_bLetteredLabels = false;
    m_bDrawTickMarks = true;
    m_bDrawEndLabels = true;
    m_bNeedsUpdate = true;
    m_bChanged = true;
    m_bReleaseWhenUnused = true;
    m_bLogarithmic = false;
    m_iColorScheme = 0;
    // These two close the reset: the stops depend on the range, scheme and end colours set above,
    // and the tables on the stops. The table result is not checked here; after a failure
    // m_bNeedsUpdate is still true, because UpdateColorTables clears it only at its successful
    // end.
    CreateSchemeColorStops();
    UpdateColorTables();
}

// ---------------------------------------------------------------------------
// Scheme colours

void XJColorLegend::GetSchemeEndColors(int scheme, XJColor* highOut, XJColor* lowOut) const
{
    XJColor high;
    XJColor low;
    switch (scheme)
    {
    case 0:
    case 4:
        high = XJColor(255, 0, 0);
        low = XJColor(0, 0, 255);
        break;
    case 1:
    case 5:
        high = XJColor(0, 0, 255);
        low = XJColor(255, 0, 0);
        break;
    case 2:
    case 11:
    case 12:
        high = XJColor(255, 255, 255);
        low = XJColor(0, 0, 0);
        break;
    case 3:
        high = XJColor(0, 0, 0);
        low = XJColor(255, 255, 255);
        break;
    case 6:
        high = XJColor(0, 255, 0);
        low = XJColor(0, 0, 255);
        break;
    case 7:
        high = XJColor(255, 0, 0);
        low = XJColor(255, 255, 0);
        break;
    case 8:
        high = XJColor(255, 255, 255);
        low = XJColor(0, 255, 255);
        break;
    case 9:
        high = XJColor(255, 0, 0);
        low = XJColor(0, 255, 0);
        break;
    case 10:
        high = XJColor(255, 255, 0);
        low = XJColor(255, 0, 0);
        break;
    case 13:
        high = XJColor(218, 218, 218);
        low = XJColor(0, 0, 0);
        break;
    case 14:
        high = low = XJColor(255, 255, 255);
        break;
    default:
        return;
    }
    if (highOut)
        *highOut = high;
    if (lowOut)
        *lowOut = low;
}

void XJColorLegend::GetSchemeEndAlphas(int scheme, uint8_t* highAlphaOut,
                                       uint8_t* lowAlphaOut) const
{
    if (highAlphaOut)
        *highAlphaOut = 255;
    // Scheme 14 runs from transparent to opaque white, so its low end has alpha 0.
    if (lowAlphaOut)
        *lowAlphaOut = scheme == 14 ? 0 : 255;
}

// Evaluates the scheme as a continuous curve over f, clamped to 0..1, with NaN taken as 0. Alpha
// is preset to 255 and differs only for scheme 14. An unknown scheme returns without touching the
// colour, though alpha has been set by then.
void XJColorLegend::GetValueColor(float f, XJColor* rgbOut, uint8_t* alphaOut) const
{
    using namespace XJColorLegendImpl;
    if (alphaOut)
        *alphaOut = 255;
    if (!(f > 0.0f))
        f = 0.0f;
    else if (f > 1.0f)
        f = 1.0f;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    switch (m_iColorScheme)
    {
    case 0:
        if (f < 0.35f)
        {
            // Scheme 0 runs blue, cyan, green, yellow, red. Green eases in up to 0.35, blue fades
            // out until 0.5, red comes in until 0.65, then green eases out; at f = 0.425 blue is
            // half gone, 127.5.
            g = RampUp(0.0f, 0.35f, f);
            b = 255.0f;
        }
        else if (f < 0.5f)
        {
            g = 255.0f;
            b = (1.0f - (f - 0.35f) / 0.15f) * 255.0f;
        }
        else if (f < 0.65f)
        {
            r = (f - 0.5f) / 0.14999998f * 255.0f;
            g = 255.0f;
        }
        else
        {
            r = 255.0f;
            g = RampDown(0.65f, 1.0f, f);
        }
        break;
    case 1:
        // Scheme 1 is the curve of scheme 0 with red and blue exchanged, so it runs from red to
        // blue.
        if (f < 0.35f)
        {
            r = 255.0f;
            g = RampUp(0.0f, 0.35f, f);
        }
        else if (f < 0.5f)
        {
            r = (1.0f - (f - 0.35f) / 0.15f) * 255.0f;
            g = 255.0f;
        }
        else if (f < 0.65f)
        {
            g = 255.0f;
            b = (f - 0.5f) / 0.14999998f * 255.0f;
        }
        else
        {
            g = RampDown(0.65f, 1.0f, f);
            b = 255.0f;
        }
        break;
    case 2:
        r = g = b = f * 255.0f;
        break;
    case 3:
        r = g = b = (1.0f - f) * 255.0f;
        break;
    case 4:
        r = f * 255.0f;
        b = (1.0f - f) * 255.0f;
        break;
    case 5:
        r = (1.0f - f) * 255.0f;
        b = f * 255.0f;
        break;
    case 6:
        g = f * 255.0f;
        b = (1.0f - f) * 255.0f;
        break;
    case 7:
        r = 255.0f;
        g = (1.0f - f) * 255.0f;
        break;
    case 8:
        // Four equal quarters between five colours: cyan, blue, red, yellow, white. The factor 4
        // stretches a quarter to 0..1; f = 0.375 lies halfway from blue to red, with both at
        // 127.5.
        if (f < 0.25f)
        {
            g = (1.0f - 4.0f * f) * 255.0f;
            b = 255.0f;
        }
        else if (f < 0.5f)
        {
            const float u = (f - 0.25f) * 4.0f;
            r = u * 255.0f;
            b = (1.0f - u) * 255.0f;
        }
        else if (f < 0.75f)
        {
            r = 255.0f;
            g = (f - 0.5f) * 4.0f * 255.0f;
        }
        else
        {
            r = g = 255.0f;
            b = (f - 0.75f) * 4.0f * 255.0f;
        }
        break;
    case 9:
        if (f < 0.5f)
        {
            r = 2.0f * f * 255.0f;
            g = 255.0f;
        }
        else
        {
            r = 255.0f;
            g = (1.0f - 2.0f * (f - 0.5f)) * 255.0f;
        }
        break;
    case 10:
        r = 255.0f;
        g = f * 255.0f;
        break;
    case 11:
    case 12:
    case 13:
    {
        int s = 0;
        const Rgb* stops = GetStopTable(m_iColorScheme, &s);
        // With s stops there are s - 1 intervals. Scheme 13 has 4 stops, so f = 0.5 gives x = 1.5:
        // interval 1, blended half and half between stops 1 and 2.
        const float x = f * float(s - 1);
        int k = int(std::floor(x));
        if (k > s - 1)
            k = s - 1;
        // At f = 1, k is the last stop and has no successor; next then equals k, which keeps the
        // read inside the table and blends the stop with itself.
        const int next = k <= s - 2 ? k + 1 : k;
        const float u = x - float(k);
        r = stops[k].r + (float(stops[next].r) - stops[k].r) * u;
        g = stops[k].g + (float(stops[next].g) - stops[k].g) * u;
        b = stops[k].b + (float(stops[next].b) - stops[k].b) * u;
        break;
    }
    case 14:
        r = g = b = 255.0f;
        if (alphaOut)
            *alphaOut = ToByte(f * 255.0f);
        break;
    default:
        return;
    }
    if (rgbOut)
    {
        rgbOut->r = ToByte(r);
        rgbOut->g = ToByte(g);
        rgbOut->b = ToByte(b);
    }
}

// Rebuilds the levels from the scheme's control colours, dropping the present ones. n stops give n
// - 1 levels, since the first stop opens a level over the whole range, inner ones cut it and the
// last colours its top: the 7 stops of scheme 0 leave 6 levels.
void XJColorLegend::CreateSchemeColorStops()
{
    using namespace XJColorLegendImpl;
    m_levels.SetSize(0);
    const float min = m_range.min;
    const float max = m_range.max;
    const float len = max - min;
    struct Stop
    {
        float p;
        XJColor c;
        uint8_t a;
    };
    Stop stops[12];
    int n = 0;
    auto add = [&](float p, const XJColor& c, uint8_t a = 255)
    {
        if (n < 12)
            stops[n++] = {p, c, a};
    };
    switch (m_iColorScheme)
    {
    case 1:
        add(0.0f, XJColor(255, 0, 0));
        add(12.5f, XJColor(255, 128, 0));
        add(35.0f, XJColor(255, 255, 0));
        add(50.0f, XJColor(0, 255, 0));
        add(65.0f, XJColor(0, 255, 255));
        add(87.5f, XJColor(0, 128, 255));
        add(100.0f, XJColor(0, 0, 255));
        break;
    case 2:
        add(0.0f, XJColor(0, 0, 0));
        add(1.0f, XJColor(255, 255, 255));
        break;
    case 3:
        add(0.0f, XJColor(255, 255, 255));
        add(1.0f, XJColor(0, 0, 0));
        break;
    case 4:
        add(0.0f, XJColor(0, 0, 255));
        add(1.0f, XJColor(255, 0, 0));
        break;
    case 5:
        add(0.0f, XJColor(255, 0, 0));
        add(1.0f, XJColor(0, 0, 255));
        break;
    case 6:
        add(0.0f, XJColor(0, 0, 255));
        add(1.0f, XJColor(0, 255, 0));
        break;
    case 7:
        add(0.0f, XJColor(255, 255, 0));
        add(1.0f, XJColor(255, 0, 0));
        break;
    case 8:
        add(0.0f, XJColor(0, 255, 255));
        add(1.0f, XJColor(0, 0, 255));
        add(2.0f, XJColor(255, 0, 0));
        add(3.0f, XJColor(255, 255, 0));
        add(4.0f, XJColor(255, 255, 255));
        break;
    case 9:
        add(0.0f, XJColor(0, 255, 0));
        add(1.0f, XJColor(255, 255, 0));
        add(2.0f, XJColor(255, 0, 0));
        break;
    case 10:
        add(0.0f, XJColor(255, 0, 0));
        add(1.0f, XJColor(255, 255, 0));
        break;
    case 11:
    case 12:
    case 13:
    {
        int s = 0;
        const Rgb* table = GetStopTable(m_iColorScheme, &s);
        for (int i = 0; i < s; ++i)
            add(float(i), XJColor(table[i].r, table[i].g, table[i].b));
        break;
    }
    case 14:
        add(0.0f, XJColor(255, 255, 255), 0);
        add(1.0f, XJColor(255, 255, 255), 255);
        break;
    default:
        add(0.0f, XJColor(0, 0, 255));
        add(12.5f, XJColor(0, 128, 255));
        add(35.0f, XJColor(0, 255, 255));
        add(50.0f, XJColor(0, 255, 0));
        add(65.0f, XJColor(255, 255, 0));
        add(87.5f, XJColor(255, 128, 0));
        add(100.0f, XJColor(255, 0, 0));
        break;
    }
    for (int i = 0; i < n; ++i)
    {
        // The positions p are percent for schemes 0, 1 and those above 14, quarters for 8, halves
        // for 9, stop numbers for 11 to 13 and fractions otherwise. With range 0 to 200, 12.5 in
        // scheme 0 lands at 25, and stop 1 of scheme 8 at 50.
        float value;
        // The last stop takes max itself rather than a computed value, as rounding could put it
        // just outside the range, where AddControlColor refuses it.
        if (i == n - 1)
            value = max;
        else if (m_iColorScheme == 0 || m_iColorScheme == 1 || m_iColorScheme > 14)
            value = min + len / 100.0f * stops[i].p;
        else if (m_iColorScheme == 8)
            value = min + len * 0.25f * stops[i].p;
        else if (m_iColorScheme == 9)
            value = min + len * 0.5f * stops[i].p;
        else if (m_iColorScheme >= 11 && m_iColorScheme <= 13)
            value = min + stops[i].p * (len / float(n - 1));
        else
            value = min + len * stops[i].p;
        AddControlColor(value, stops[i].c, stops[i].a);
    }
    SetDirty();
}

// ---------------------------------------------------------------------------
// Levels

bool XJColorLegend::ResizeLevels(int n)
{
    return m_levels.SetSize(n);
}

bool XJColorLegend::InsertLevel(int i, const XJColorLegendLevel& level)
{
    return m_levels.InsertAt(i, level);
}

void XJColorLegend::SetLevel(int i, const XJColorLegendLevel& level)
{
    m_levels[i] = level;
    SetDirty();
}

void XJColorLegend::RemoveLevel(int i)
{
    // The index must be valid. The neighbours keep their bounds, so the stretch of the removed
    // level is left open unless the caller closes it.
    const int n = m_levels.GetNumItems();
    for (int k = i; k < n - 1; ++k)
        m_levels[k] = m_levels[k + 1];
    m_levels.SetSize(n - 1);
    SetDirty();
}

bool XJColorLegend::AppendLevel(const XJColorLegendLevel& level)
{
    if (!m_levels.InsertAt(m_levels.GetNumItems(), level))
        return false;
    SetDirty();
    return true;
}

bool XJColorLegend::AppendItemLevel(int levelID, const XJString& name, const XJColor& color)
{
    return InsertItemLevel(m_levels.GetNumItems(), levelID, name, color);
}

bool XJColorLegend::InsertItemLevel(int i, int levelID, const XJString& name, const XJColor& color)
{
    XJColorLegendLevel level;
    level.levelID = levelID;
    level.name = name;
    level.SetColor(color, 255);
    // An index outside the list is pulled to its nearer end, so the level is added there instead
    // of being refused.
    if (i < 0)
        i = 0;
    if (i > m_levels.GetNumItems())
        i = m_levels.GetNumItems();
    if (!m_levels.InsertAt(i, level))
        return false;
    SetDirty();
    return true;
}

void XJColorLegend::SetItemLevel(int i, int levelID, const XJString& name, const XJColor& color)
{
    XJColorLegendLevel& level = m_levels[i];
    level.levelID = levelID;
    level.name = name;
    level.SetColor(color, 255);
    SetDirty();
}

bool XJColorLegend::AppendRangeLevel(const XJColor& topColor, const XJColor& bottomColor, float max,
                                     float min)
{
    XJColorLegendLevel level;
    level.SetTopColor(topColor, 255);
    level.SetBottomColor(bottomColor, 255);
    level.range.Set(min, max);
    return AppendLevel(level);
}

void XJColorLegend::SetUniformLevelSizes()
{
    for (int i = 0; i < m_levels.GetNumItems(); ++i)
        m_levels[i].size = 1.0f;
}

bool XJColorLegend::FindLevel(float value, XJColorLegendLevel* levelOut, int* indexOut) const
{
    // Levels that meet share a bound; the first in list order that contains the value wins. Either
    // output may be null.
    for (int i = 0; i < m_levels.GetNumItems(); ++i)
    {
        if (m_levels[i].range.Contains(value))
        {
            if (levelOut)
                *levelOut = m_levels[i];
            if (indexOut)
                *indexOut = i;
            return true;
        }
    }
    return false;
}

// A positive size set on the level comes first, then the length of its range; a level with neither
// counts as 1, so it still takes up room in the layout.
float XJColorLegend::GetLevelSize(int i) const
{
    const XJColorLegendLevel& level = m_levels[i];
    if (level.size > 0.0f)
        return level.size;
    const float length = level.range.GetLength();
    return length > 0.0f ? length : 1.0f;
}

// Gives the common size of the levels, or 3.4028235e38 if there is none. From three levels up the
// first and last are left out of the comparison, as the range may cut them short: 0-1, 1-4, 4-7,
// 7-10 gives 3.
float XJColorLegend::GetUniformLevelSize() const
{
    const int n = m_levels.GetNumItems();
    if (n < 2)
        return m_range.GetLength();
    if (n == 2)
        return GetLevelSize(0);
    const float size = GetLevelSize(1);
    for (int i = 2; i <= n - 2; ++i)
    {
        if (!XJFloatEqual(GetLevelSize(i), size))
            return XJColorLegendImpl::kUndefinedValue;
    }
    return size;
}

// This is the sum behind the layout, where a level of size s takes the share s / total of the
// height. With limitToDrawn only the first m_iMaxNumDrawLevels are added.
float XJColorLegend::GetTotalLevelSize(bool limitToDrawn) const
{
    int n = m_levels.GetNumItems();
    if (limitToDrawn && m_iMaxNumDrawLevels < n)
        n = m_iMaxNumDrawLevels;
    float total = 0.0f;
    for (int i = 0; i < n; ++i)
        total += GetLevelSize(i);
    return total;
}

// Spreads the levels over the range in equal steps, of the exponent in logarithmic mode, else of
// the value: 1 to 1000 in three levels gives 1-10, 10-100, 100-1000 in the first case and steps of
// 333 in the second. Logarithmic mode needs a range above 0, which SetRange enforces while the
// mode is on.
void XJColorLegend::MakeLevelsEquidistant()
{
    const int n = m_levels.GetNumItems();
    if (n <= 0)
        return;
    if (m_bLogarithmic)
    {
        const double lmin = std::log10(double(m_range.min));
        const double d = (std::log10(double(m_range.max)) - lmin) / n;
        for (int i = 0; i < n; ++i)
            m_levels[i].range.Set(float(std::pow(10.0, lmin + i * d)),
                                  float(std::pow(10.0, lmin + (i + 1) * d)));
        return;
    }
    // The running bound is the top of one level and the bottom of the next, so neighbours share
    // exactly the same number and no gap opens between them.
    const float step = (m_range.max - m_range.min) / float(n);
    float bound = m_range.min;
    for (int i = 0; i < n; ++i)
    {
        m_levels[i].range.min = bound;
        bound += step;
        m_levels[i].range.max = bound;
    }
}

// Resizes the list and recolours it. Without equalize the remaining levels keep their ranges, and
// an unchanged count returns at once; with it the work is done even then.
bool XJColorLegend::SetNumLevels(int n, bool equalize)
{
    if (n < 0)
        return false;
    if (n == m_levels.GetNumItems() && !equalize)
        return true;
    // Item and part legends have one table entry per level, so the storage is sized along with the
    // list. The results are not checked here; a later UpdateColorTables sizes the table again and
    // reports a failure.
    if (m_iLegendType == kItemLegend || m_iLegendType == kPartLegend)
    {
        SizeTexture(n);
        SetNumLevelColors(n);
    }
    SetDirty();
    if (!ResizeLevels(n))
        return false;
    if (equalize)
        MakeLevelsEquidistant();
    AssignLevelColors(false, true);
    return true;
}

void XJColorLegend::SetLegendMode(int mode)
{
    if (mode == m_iLegendMode)
        return;
    m_iLegendMode = mode;
    if (mode != 0)
    {
        CreateSchemeColorStops();
        return;
    }
    // Mode 0 starts over with ten equal levels. Going down to zero first drops the control-colour
    // levels, whose colours are marked as specified and would otherwise survive the recolouring.
    SetNumLevels(0, true);
    SetNumLevels(10, true);
}

void XJColorLegend::SetColorScheme(int scheme, bool setEndColors)
{
    m_iColorScheme = scheme;
    if (setEndColors)
    {
        GetSchemeEndColors(scheme, &m_aboveColor, &m_belowColor);
        GetSchemeEndAlphas(scheme, &m_aboveAlpha, &m_belowAlpha);
        m_bNeedsUpdate = true;
    }
    // With control colours the levels themselves come from the scheme and are rebuilt; in mode 0
    // the bounds stay and levels with a specified colour keep it, a lone level excepted.
    if (m_iLegendMode != 0)
        CreateSchemeColorStops();
    else
        AssignLevelColors(false, true);
}

// Looks up the fixed colours for up to 13 levels. Scheme 1 reads the same tables from the other
// end: level 0 of 3 takes entry 2, red. Outside schemes 0 and 1, or with a bad index or count, the
// output is left alone.
void XJColorLegend::GetPresetLevelColor(int i, int n, XJColor* rgbOut) const
{
    using namespace XJColorLegendImpl;
    if (n < 1 || n > 13 || i < 0 || i >= n || !rgbOut)
        return;
    if (m_iColorScheme == 0)
    {
        const Rgb& c = kPresets[n][i];
        *rgbOut = XJColor(c.r, c.g, c.b);
    }
    else if (m_iColorScheme == 1)
    {
        // Reversing a one-entry table would still give blue, but scheme 1 starts with red.
        if (n == 1)
        {
            *rgbOut = XJColor(255, 0, 0);
            return;
        }
        const Rgb& c = kPresets[n][n - 1 - i];
        *rgbOut = XJColor(c.r, c.g, c.b);
    }
}

void XJColorLegend::GetLevelColor(float t, int index, int n, XJColor* rgbOut, bool normalize,
                                  uint8_t* alphaOut) const
{
    // Up to 13 levels in schemes 0 and 1 use the preset tables, which ignore t and leave alpha
    // alone; callers therefore start alpha at 255. From 14 levels on the continuous curve takes
    // over.
    if (n <= 13 && (m_iColorScheme == 0 || m_iColorScheme == 1))
    {
        GetPresetLevelColor(index, n, rgbOut);
        return;
    }
    if (normalize)
    {
        // With normalize, t is a value of the legend's range and is turned into a fraction first;
        // a range of zero length leaves the outputs as they were.
        const float length = m_range.GetLength();
        if (length == 0.0f)
            return;
        t = (t - m_range.min) / length;
    }
    GetValueColor(t, rgbOut, alphaOut);
}

bool XJColorLegend::AssignLevelColors(bool reverse, bool keepSpecified)
{
    const int n = m_levels.GetNumItems();
    if (n == 0)
        return false;
    // A scheme the legend does not know has no colours to give.
    const bool knownScheme = m_iColorScheme >= 0 && m_iColorScheme <= 14;
    // One level is handled apart, as n - 1 divides below. It gets alpha 255 even in scheme 14,
    // whose alpha at position 0 would make it invisible, and it is recoloured whether or not its
    // colour was specified.
    if (n == 1)
    {
        XJColorLegendLevel& level = m_levels[0];
        XJColor color = level.bottomColor;
        uint8_t alpha = 255;
        GetLevelColor(0.0f, 0, 1, &color, false, &alpha);
        if (knownScheme)
        {
            level.topColor = level.bottomColor = color;
            level.topAlpha = level.bottomAlpha = 255;
        }
        level.colorSpecified = false;
        m_bNeedsUpdate = true;
        return true;
    }
    // Reversing also swaps the colours above and below the range so that they still match the
    // ends. The swap works on the stored colours, so a second reversed call swaps them back.
    if (reverse)
    {
        const XJColor above = m_aboveColor;
        m_aboveColor = m_belowColor;
        m_belowColor = above;
    }
    for (int i = 0; i < n; ++i)
    {
        XJColorLegendLevel& level = m_levels[i];
        if (keepSpecified && level.colorSpecified)
            continue;
        const int index = reverse ? n - 1 - i : i;
        // Spreads the colours evenly over the levels whatever their ranges: with n = 5 the second
        // level gets t = 0.25, or 0.75 with reverse.
        const float t = float(index) / float(n - 1);
        XJColor color = level.bottomColor;
        uint8_t alpha = 255;
        GetLevelColor(t, index, n, &color, false, &alpha);
        if (knownScheme)
        {
            // Both ends of the level get the same colour, so it shows as one flat band;
            // control-colour levels, by contrast, blend from bottom to top.
            level.topColor = level.bottomColor = color;
            level.topAlpha = level.bottomAlpha = alpha;
        }
        level.colorSpecified = false;
    }
    m_bNeedsUpdate = true;
    return true;
}

// Puts a colour at one value: an inner value cuts its level in two, a value on a bound recolours
// the levels meeting there. A value outside the range, or a list that cannot grow, gives false.
bool XJColorLegend::AddControlColor(float value, const XJColor& color, uint8_t alpha)
{
    if (!m_range.Contains(value))
        return false;
    const int n = m_levels.GetNumItems();
    if (n == 0)
    {
        XJColorLegendLevel level;
        level.range = m_range;
        // The first control colour creates the levels. A colour at either end of the range makes
        // one level with the above or below colour at the opposite end; one in between makes two.
        // Those outer colours fill in until further control colours replace them.
        if (XJFloatEqual(value, m_range.min))
        {
            level.SetBottomColor(color, alpha);
            level.SetTopColor(m_aboveColor, m_aboveAlpha);
            if (!m_levels.InsertAt(0, level))
                return false;
        }
        else if (XJFloatEqual(value, m_range.max))
        {
            level.SetTopColor(color, alpha);
            level.SetBottomColor(m_belowColor, m_belowAlpha);
            if (!m_levels.InsertAt(0, level))
                return false;
        }
        else
        {
            XJColorLegendLevel upper = level;
            level.range.max = value;
            level.SetBottomColor(m_belowColor, m_belowAlpha);
            level.SetTopColor(color, alpha);
            upper.range.min = value;
            upper.SetBottomColor(color, alpha);
            upper.SetTopColor(m_aboveColor, m_aboveAlpha);
            if (!m_levels.InsertAt(0, level) || !m_levels.InsertAt(1, upper))
                return false;
        }
        SetDirty();
        return true;
    }
    for (int i = 0; i < n; ++i)
    {
        XJColorLegendLevel& level = m_levels[i];
        // There is no return here, because a bound belongs to two levels: the lower one must get
        // the colour on top and the upper one at the bottom, or the blend would jump at the value.
        if (XJFloatEqual(level.range.min, value))
        {
            level.SetBottomColor(color, alpha);
        }
        else if (XJFloatEqual(level.range.max, value))
        {
            level.SetTopColor(color, alpha);
        }
        else if (level.range.Contains(value))
        {
            // The upper part is filled before the old level is shortened and recoloured, since it
            // needs the old maximum and top colour. The reference into the list is not used after
            // InsertAt, which may move the levels.
            XJColorLegendLevel upper;
            upper.range.Set(value, level.range.max);
            upper.SetBottomColor(color, alpha);
            upper.SetTopColor(level.topColor, level.topAlpha);
            level.range.max = value;
            level.SetTopColor(color, alpha);
            if (!m_levels.InsertAt(i + 1, upper))
                return false;
            m_bNeedsUpdate = true;
            return true;
        }
    }
    SetDirty();
    return true;
}

bool XJColorLegend::SetRange(const XJFloatRange& input, bool scaleLevels)
{
    XJFloatRange range = input;
    // A range without length leaves nothing to spread the levels over, so it is widened: 5 to 5
    // becomes 5 to 10, -4 to -4 becomes -4 to -2, and 0 to 0 becomes 0 to 1.
    if (XJFloatEqual(range.min, range.max))
    {
        if (std::fabs(range.min) < 1e-30f)
            range.Set(0.0f, 1.0f);
        else if (range.min > 0.0f)
            range.max = 2.0f * range.min;
        else
            range.max = 0.5f * range.min;
    }
    // Logarithms need positive bounds: -5 to 100 becomes 1e-30 to 100, and a range lying wholly
    // below 1e-30 becomes 1e-10 to 1.
    if (m_bLogarithmic && range.min < 1e-30f)
    {
        if (range.max < 1e-30f)
            range.Set(1e-10f, 1.0f);
        else
            range.min = 1e-30f;
    }
    // False here means that nothing changed, not that the range was refused.
    if (range == m_range)
        return false;
    const double oldLength = double(m_range.max) - double(m_range.min);
    // Moves the level bounds in proportion: when 0 to 1 becomes 10 to 20, a level from 0.5 to 1
    // becomes 15 to 20. m_range must still hold the old range here, so it is assigned after the
    // loop.
    if (scaleLevels && oldLength != 0.0)
    {
        const double newLength = double(range.max) - double(range.min);
        for (int i = 0; i < m_levels.GetNumItems(); ++i)
        {
            XJFloatRange& r = m_levels[i].range;
            r.min = float(range.min + (double(r.min) - m_range.min) / oldLength * newLength);
            r.max = float(range.min + (double(r.max) - m_range.min) / oldLength * newLength);
        }
    }
    m_range = range;
    // In logarithmic mode the scaled bounds are replaced by equal steps of the exponent.
    if (m_bLogarithmic)
        MakeLevelsEquidistant();
    SetDirty();
    return true;
}

bool XJColorLegend::SetLogarithmicMode(bool on, bool adjust)
{
    if (on == m_bLogarithmic)
        return false;
    m_bLogarithmic = on;
    if (adjust)
    {
        // The flag is already set, so passing the present range again makes SetRange apply the
        // limits of the new mode. It returns early when the range needs no change, hence the
        // separate call to space the levels.
        const XJFloatRange range = m_range;
        SetRange(range, true);
        MakeLevelsEquidistant();
    }
    SetDirty();
    return true;
}

bool XJColorLegend::SplitLevelAt(float value)
{
    if (!m_range.Contains(value))
        return false;
    if (XJFloatEqual(value, m_range.min) || XJFloatEqual(value, m_range.max))
        return true;
    const int n = m_levels.GetNumItems();
    if (n == 0)
    {
        XJColorLegendLevel lower;
        lower.range.Set(m_range.min, value);
        XJColorLegendLevel upper;
        upper.range.Set(value, m_range.max);
        if (!m_levels.InsertAt(0, lower) || !m_levels.InsertAt(1, upper))
            return false;
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            XJFloatRange& r = m_levels[i].range;
            if (!r.Contains(value))
                continue;
            // Cutting at a bound the level already has would leave an empty
            // level behind.
            if (XJFloatEqual(value, r.min) || XJFloatEqual(value, r.max))
                break;
            // The upper part is a fresh level without a specified colour, so the recolouring below
            // gives it a scheme colour, while the lower part keeps its name, id and size. The old
            // maximum is read before r.max is cut.
            XJColorLegendLevel upper;
            upper.range.Set(value, r.max);
            r.max = value;
            if (!m_levels.InsertAt(i + 1, upper))
                return false;
            break;
        }
    }
    AssignLevelColors(false, true);
    SetDirty();
    return true;
}

bool XJColorLegend::SplitLevelsAt(const float* values, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (!SplitLevelAt(values[i]))
            return false;
    }
    return true;
}

bool XJColorLegend::SetLevelSize(float size)
{
    if (!(size > 0.0f))
        return false;
    // Each loop stops at a split that fails: only a level list that cannot
    // grow makes one fail here.
    const float min = m_range.min;
    const float max = m_range.max;
    // Without an inner bound to build on, the cuts are counted from min: 0 to 10 with size 3 is
    // cut at 3, 6 and 9. The margin of a hundredth of the size prevents a sliver at the top when
    // rounding puts the last cut just below max.
    if (m_levels.GetNumItems() < 2)
    {
        for (int k = 1;; ++k)
        {
            const float v = min + float(k) * size;
            if (!(v < max - 0.01f * size))
                break;
            if (!SplitLevelAt(v))
                return false;
        }
        return true;
    }
    // The bound between the first two levels is the anchor, and cuts go out from it both ways.
    // Range 0 to 10, anchor 4 and size 3 give further cuts at 7 and 1, so an end level can come
    // out shorter.
    SetNumLevels(2, false);
    const float anchor = m_levels[1].range.min;
    for (int k = 1;; ++k)
    {
        // Multiplying k by the size instead of adding it up keeps rounding errors from piling up
        // over many levels.
        const float v = anchor + float(k) * size;
        if (!(v < max))
            break;
        if (!SplitLevelAt(v))
            return false;
    }
    for (int k = 1;; ++k)
    {
        const float v = anchor - float(k) * size;
        if (!(v > min))
            break;
        if (!SplitLevelAt(v))
            return false;
    }
    return true;
}

bool XJColorLegend::SetLevelsFromAnchor(float anchor, float size)
{
    // Refused before the levels are cleared: the size divides below.
    if (!(size > 0.0f))
        return false;
    SetNumLevels(0, true);
    const float min = m_range.min;
    const float max = m_range.max;
    // An anchor outside is moved by whole sizes, so the cuts stay on the same grid: with range 0
    // to 10 and size 3, 15 becomes 9 and -4 becomes 2. If the size exceeds the range the move can
    // jump across it, and the check below then gives false.
    if (anchor > max)
        anchor -= float(int((anchor - max) / size) + 1) * size;
    else if (anchor < min)
        anchor += float(int((min - anchor) / size) + 1) * size;
    if (!m_range.Contains(anchor) || !SplitLevelAt(anchor) || !SetLevelSize(size))
        return false;
    SetDirty();
    return true;
}

bool XJColorLegend::SetNumLevelsAround(int n, float anchor)
{
    m_range.Clamp(anchor);
    const float length = m_range.GetLength();
    SetNumLevels(0, true);
    // An anchor inside the range can cut short the levels at both ends, so n - 1 full sizes then
    // fill the range with n levels: range 0 to 10, n = 5 and anchor 3 give cuts at 0.5, 3, 5.5 and
    // 8.
    if (!SplitLevelAt(anchor) || !SetLevelSize(length / float(n - 1)))
        return false;
    // An anchor on an end of the range behaves differently: anchor 0 with size 2.5 gives only 4
    // levels, so the cutting is repeated with size 2 and gives 5. The second result is not
    // compared with n.
    if (m_levels.GetNumItems() != n)
    {
        SetNumLevels(0, true);
        if (!SplitLevelAt(anchor) || !SetLevelSize(length / float(n)))
            return false;
    }
    SetDirty();
    return true;
}

// ---------------------------------------------------------------------------
// Colours and accessors

void XJColorLegend::SetAboveColor(const XJColor& color, uint8_t alpha)
{
    m_aboveColor = color;
    m_aboveAlpha = alpha;
    m_bNeedsUpdate = true;
}

void XJColorLegend::SetBelowColor(const XJColor& color, uint8_t alpha)
{
    m_belowColor = color;
    m_belowAlpha = alpha;
    m_bNeedsUpdate = true;
}

void XJColorLegend::SetUndefinedColor(const XJColor& color)
{
    m_undefinedColor = color;
    m_bNeedsUpdate = true;
}

void XJColorLegend::SetAboveBelowFromLevels()
{
    const int n = m_levels.GetNumItems();
    if (n == 0)
        return;
    // Takes the bottom of the first level and the top of the last, which assumes that the list
    // runs from low to high. Both alphas become opaque whatever the levels have.
    m_belowColor = m_levels[0].bottomColor;
    m_aboveColor = m_levels[n - 1].topColor;
    m_belowAlpha = m_aboveAlpha = 255;
    m_bNeedsUpdate = true;
}

bool XJColorLegend::ShouldDrawAboveBelow() const
{
    if (m_iLegendType == kItemLegend || m_iLegendType == kPartLegend)
        return false;
    if (m_iDrawAboveBelowMode == 1)
        return true;
    if (m_iDrawAboveBelowMode == 0)
        return false;
    if (!m_pColorTable || m_iNumTableColors < 1)
        return true;
    // In the remaining modes the outer colours are drawn when they differ visibly from the ends of
    // the range. Those ends are table entry 3, at byte 9, and entry n + 2, after the three special
    // entries.
    return XJColorLegendImpl::ColorsDiffer(m_belowColor, m_pColorTable + 3 * 3) ||
           XJColorLegendImpl::ColorsDiffer(m_aboveColor,
                                           m_pColorTable + 3 * (m_iNumTableColors + 2));
}

bool XJColorLegend::HasTransparentLevels() const
{
    for (int i = 0; i < m_levels.GetNumItems(); ++i)
    {
        if (m_levels[i].topAlpha != 255 || m_levels[i].bottomAlpha != 255)
            return true;
    }
    return false;
}

bool XJColorLegend::HasTransparency() const
{
    return m_aboveAlpha != 255 || m_belowAlpha != 255 || HasTransparentLevels();
}

void XJColorLegend::GetLevelColorOfValue(XJColor* rgbOut, float value) const
{
    // A value found in no level gets the above colour only if it exceeds the range; one below the
    // range or in a gap between levels ends with the below colour. rgbOut must not be null.
    XJColorLegendLevel level;
    if (FindLevel(value, &level, nullptr))
        level.GetBlendedColor(value, rgbOut, nullptr);
    else if (value > m_range.max)
        *rgbOut = m_aboveColor;
    else
        *rgbOut = m_belowColor;
}

bool XJColorLegend::GetLevelIDs(XJIntArray& ids) const
{
    const int n = m_levels.GetNumItems();
    if (n == 0)
    {
        // No stale ids from an earlier call stay behind.
        ids.Free();
        return true;
    }
    if (!ids.SetSize(n, -1, true))
        return false;
    for (int i = 0; i < n; ++i)
        ids[i] = m_levels[i].levelID;
    return true;
}

void XJColorLegend::SetLegendType(int type)
{
    if (type != m_iLegendType)
        SetDirty();
    m_iLegendType = type;
}

void XJColorLegend::SetNumInterpContourLevels(int n)
{
    m_iNumInterpContourLevels = n;
    SetDirty();
}

void XJColorLegend::GetPosition(float* x, float* y) const
{
    if (x)
        *x = m_position[0];
    if (y)
        *y = m_position[1];
}

void XJColorLegend::SetPosition(float x, float y)
{
    m_position[0] = x;
    m_position[1] = y;
}

void XJColorLegend::GetSize(float* x, float* y) const
{
    if (x)
        *x = m_size[0];
    if (y)
        *y = m_size[1];
}

void XJColorLegend::SetSize(float x, float y)
{
    m_size[0] = x;
    m_size[1] = y;
}

void XJColorLegend::SetScaling(float constant, float factor)
{
    m_fScaleConstant = constant;
    m_fScaleFactor = factor;
}

void XJColorLegend::GetScaling(float* constant, float* factor) const
{
    if (constant)
        *constant = m_fScaleConstant;
    if (factor)
        *factor = m_fScaleFactor;
}

// ---------------------------------------------------------------------------
// Property groups

bool XJColorLegend::GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID) const
{
    group.SetGroupType(110);
    group.SetTargetID(0, frameSetID);
    group.SetTargetID(1, m_iLegendType);
    group.SetTargetID(2, m_resultID.resultID);
    group.SetTargetID(3, m_resultID.secondID);
    group.SetInt(XJ_PI_CL_NUM_LEVELS, m_levels.GetNumItems(), true);
    group.SetColor(XJ_PC_CL_UNDEFINED_COLOR, m_undefinedColor, true);
    group.SetColor(XJ_PC_CL_BELOW_COLOR, m_belowColor, true);
    group.SetColor(XJ_PC_CL_ABOVE_COLOR, m_aboveColor, true);
    group.SetInt(XJ_PI_CL_DRAW_ABOVE_BELOW_COLORS, m_iDrawAboveBelowMode, true);
    group.SetBool(XJ_PB_CL_DRAW_UNDEFINED_COLOR, m_bDrawUndefinedColor, true);
    group.SetString(XJ_PS_CL_ABOVE_COLOR_TEXT, m_aboveText, true);
    group.SetString(XJ_PS_CL_BELOW_COLOR_TEXT, m_belowText, true);
    group.SetString(XJ_PS_CL_UNDEFINED_COLOR_TEXT, m_undefinedText, true);
    group.SetInt(XJ_PI_CL_LEGEND_MODE, m_iLegendMode, true);
    group.SetFloat(XJ_PF_CL_RANGE_MIN, m_range.min, true);
    group.SetFloat(XJ_PF_CL_RANGE_MAX, m_range.max, true);
    group.SetBool(XJ_PB_CL_TEXTURED_FRINGES, m_bTexturedFringes, true);
    group.SetString(XJ_PS_CL_DESCRIPTION, m_description, true);
    group.SetBool(XJ_PB_CL_AUTO_DESCRIPTION, m_bAutoDescription, true);
    group.SetInt(XJ_PI_CL_MAX_NUM_DRAW_LEVELS, m_iMaxNumDrawLevels, true);
    group.SetInt(XJ_PI_CL_MAX_NUM_TICKMARKS, m_iMaxNumTickMarks, true);
    group.SetFloat(XJ_PF_CL_MIN_TICK_MARK_TEXT_DIST, m_fMinTickMarkTextDistance, true);
    group.SetInt(XJ_PI_CL_DISPLAY_MODE, m_iDisplayMode, true);
    group.SetFloat(XJ_PF_CL_DRAW_POSITION_X, m_position[0], true);
    group.SetFloat(XJ_PF_CL_DRAW_POSITION_Y, m_position[1], true);
    group.SetFloat(XJ_PF_CL_DRAW_SIZE_X, m_size[0], true);
    group.SetFloat(XJ_PF_CL_DRAW_SIZE_Y, m_size[1], true);
    group.SetBool(XJ_PB_CL_AUTO_PLACEMENT, m_bAutoPlacement, true);
    group.SetFloat(XJ_PF_CL_SCALE_FIRST_DEGREE_TERM, m_fScaleFactor, true);
    group.SetFloat(XJ_PF_CL_SCALE_CONSTANT_TERM, m_fScaleConstant, true);
    group.SetBool(XJ_PB_CL_DRAW_TICKMARKS, m_bDrawTickMarks, true);
    group.SetBool(XJ_PB_CL_LOGARITHMIC_MODE, m_bLogarithmic, true);
    group.SetInt(XJ_PI_CL_NUM_INTERP_CONT_LEVELS, m_iNumInterpContourLevels, true);
    group.SetInt(XJ_PI_CL_LEGEND_COLORING, m_iColorScheme, true);
    group.SetInt(XJ_PI_CL_ABOVE_ALPHA, m_aboveAlpha, true);
    group.SetInt(XJ_PI_CL_BELOW_ALPHA, m_belowAlpha, true);
    group.SetBool(XJ_PB_CL_DRAW_TEXT_CONTRAST_COLOR, m_bTextContrastColor, true);
    return true;
}

bool XJColorLegend::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    // The mode goes first because it rebuilds the levels and because the level count below acts in
    // mode 0 alone. A group without a mode value switches the legend to mode 0.
    SetLegendMode(group.GetInt(XJ_PI_CL_LEGEND_MODE, 0));
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        switch (value->GetId())
        {
        case XJ_PI_CL_NUM_LEVELS:
            if (m_iLegendMode == 0)
                SetNumLevels(value->GetInt(), true);
            break;
        case XJ_PC_CL_UNDEFINED_COLOR:
            m_undefinedColor = value->GetColor();
            m_bNeedsUpdate = true;
            break;
        case XJ_PI_CL_DRAW_ABOVE_BELOW_COLORS:
            m_iDrawAboveBelowMode = value->GetInt();
            break;
        case XJ_PB_CL_DRAW_UNDEFINED_COLOR:
            m_bDrawUndefinedColor = value->GetBool() != 0;
            break;
        case XJ_PS_CL_ABOVE_COLOR_TEXT:
            m_aboveText = value->GetString();
            break;
        case XJ_PS_CL_BELOW_COLOR_TEXT:
            m_belowText = value->GetString();
            break;
        case XJ_PS_CL_UNDEFINED_COLOR_TEXT:
            m_undefinedText = value->GetString();
            break;
        case XJ_PB_CL_TEXTURED_FRINGES:
            m_bTexturedFringes = value->GetBool() != 0;
            break;
        case XJ_PS_CL_DESCRIPTION:
            m_description = value->GetString();
            break;
        case XJ_PB_CL_AUTO_DESCRIPTION:
            m_bAutoDescription = value->GetBool() != 0;
            break;
        case XJ_PI_CL_MAX_NUM_DRAW_LEVELS:
            m_iMaxNumDrawLevels = value->GetInt();
            break;
        case XJ_PI_CL_MAX_NUM_TICKMARKS:
            SetMaxNumTickMarks(value->GetInt());
            break;
        case XJ_PI_CL_DISPLAY_MODE:
            m_iDisplayMode = value->GetInt();
            break;
        case XJ_PB_CL_AUTO_PLACEMENT:
            m_bAutoPlacement = value->GetBool() != 0;
            break;
        case XJ_PB_CL_DRAW_TICKMARKS:
            m_bDrawTickMarks = value->GetBool() != 0;
            break;
        case XJ_PF_CL_MIN_TICK_MARK_TEXT_DIST:
            m_fMinTickMarkTextDistance = value->GetFloat();
            break;
        case XJ_PB_CL_DRAW_TEXT_CONTRAST_COLOR:
            m_bTextContrastColor = value->GetBool() != 0;
            break;
        case XJ_PB_CL_LOGARITHMIC_MODE:
            SetLogarithmicMode(value->GetBool() != 0, true);
            break;
        case XJ_PI_CL_NUM_INTERP_CONT_LEVELS:
            SetNumInterpContourLevels(value->GetInt());
            break;
        case XJ_PI_CL_LEGEND_COLORING:
            SetColorScheme(value->GetInt(), false);
            break;
        default:
            break;
        }
    }
    m_aboveColor = group.GetColor(XJ_PC_CL_ABOVE_COLOR, m_aboveColor);
    m_belowColor = group.GetColor(XJ_PC_CL_BELOW_COLOR, m_belowColor);
    m_aboveAlpha = uint8_t(group.GetInt(XJ_PI_CL_ABOVE_ALPHA, m_aboveAlpha));
    m_belowAlpha = uint8_t(group.GetInt(XJ_PI_CL_BELOW_ALPHA, m_belowAlpha));
    m_bNeedsUpdate = true;
    m_position[0] = group.GetFloat(XJ_PF_CL_DRAW_POSITION_X, m_position[0]);
    m_position[1] = group.GetFloat(XJ_PF_CL_DRAW_POSITION_Y, m_position[1]);
    m_size[0] = group.GetFloat(XJ_PF_CL_DRAW_SIZE_X, m_size[0]);
    m_size[1] = group.GetFloat(XJ_PF_CL_DRAW_SIZE_Y, m_size[1]);
    m_fScaleConstant = group.GetFloat(XJ_PF_CL_SCALE_CONSTANT_TERM, m_fScaleConstant);
    m_fScaleFactor = group.GetFloat(XJ_PF_CL_SCALE_FIRST_DEGREE_TERM, m_fScaleFactor);
    // Both bounds go in through one call, since setting them singly could pass through an empty
    // range that SetRange would widen. It comes last so that a logarithmic mode from the group
    // already limits the bounds, and so that the levels made above are scaled to the new range.
    SetRange(XJFloatRange(group.GetFloat(XJ_PF_CL_RANGE_MIN, m_range.min),
                          group.GetFloat(XJ_PF_CL_RANGE_MAX, m_range.max)),
             true);
    return true;
}

// Adds the legend's own group first and then one per level, in list order. On a false return,
// groups already added stay in the parent.
bool XJColorLegend::GetAllPropertyGroups(XJPropertyGroupAPI& parent, int frameSetID) const
{
    const XJRef<XJPropertyGroupAPI> group(new (std::nothrow) XJPropertyGroupAPI);
    if (!group)
        return false;
    GetPropertyGroup(*group, frameSetID);
    if (!parent.AddGroup(group.Get()))
        return false;
    for (int i = 0; i < m_levels.GetNumItems(); ++i)
    {
        const XJRef<XJPropertyGroupAPI> levelGroup(new (std::nothrow) XJPropertyGroupAPI);
        if (!levelGroup)
            return false;
        m_levels[i].GetPropertyGroup(*levelGroup, frameSetID, m_iLegendType, m_resultID, i);
        if (!parent.AddGroup(levelGroup.Get()))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Colour indices

void XJColorLegend::MapValuesToColorIndices(const float* values, int numValues,
                                            const int* itemIndices, int numItems,
                                            uint16_t* indicesOut) const
{
    using XJColorLegendImpl::kUndefinedLimit;
    if (numItems <= 0 || numValues < 0 || !indicesOut)
        return;
    if (numValues == 0 || !values)
    {
        std::memset(indicesOut, 0, size_t(numItems) * sizeof(uint16_t));
        return;
    }
    // The indices refer to the table size at this moment; once the table is built with another
    // size the values must be mapped again. The largest index is n + 2 and must fit 16 bits, which
    // the default of 20000 steps does.
    const int n = m_iNumTableColors;
    const float nf = float(n);
    const float min = m_range.min;
    const float length = m_range.max - m_range.min;

    if (!m_bLogarithmic)
    {
        // n steps span n - 1 intervals, so min lands on the first step and max on the last. A
        // range without length gives factor 0, which puts a defined value on the first step.
        const float factor = length > 0.0f ? float(n - 1) / length : 0.0f;
        const float maxX = nf - 1.0f;
        if (!itemIndices)
        {
            const int count = numItems < numValues ? numItems : numValues;
            XJColorLegendImpl::MapLinearValues(values, count, min, factor, nf, maxX, indicesOut);
            for (int i = count; i < numItems; ++i)
                indicesOut[i] = 0;
            return;
        }
        for (int i = 0; i < numItems; ++i)
        {
            // A negative index turns into a huge unsigned number, so one comparison rejects both
            // ends.
            const unsigned k = unsigned(itemIndices[i]);
            indicesOut[i] =
                k < unsigned(numValues)
                    ? XJColorLegendImpl::MapLinearValue(values[k], min, factor, nf, maxX)
                    : 0;
        }
        return;
    }

    // The same mapping on the exponent: range 1 to 1000 with n = 4 has span 3 and scale 1, and the
    // value 10 gives x = 1.5 and index 4.
    const float logMin = float(std::log10(double(min)));
    const float logSpan = float(std::log10(double(m_range.max))) - logMin;
    const double scale = logSpan > 0.0f ? double(n - 1) / double(logSpan) : 0.0;
    for (int i = 0; i < numItems; ++i)
    {
        const int k = itemIndices ? itemIndices[i] : i;
        if (k < 0 || k >= numValues)
        {
            indicesOut[i] = 0;
            continue;
        }
        const float v = values[k];
        if (!(v <= kUndefinedLimit))
        {
            indicesOut[i] = 0;
            continue;
        }
        // Zero and negative values have no logarithm; they lie under a positive minimum and so
        // count as below.
        if (v <= 0.0f)
        {
            indicesOut[i] = 1;
            continue;
        }
        const double x = (std::log10(double(v)) - logMin) * scale + 0.5;
        if (x >= double(n))
            indicesOut[i] = 2;
        else if (x >= 0.0)
            indicesOut[i] = uint16_t(3 + int(x));
        else
            indicesOut[i] = 1;
    }
}

uint16_t XJColorLegend::GetColorIndex(float value) const
{
    uint16_t index = 0;
    MapValuesToColorIndices(&value, 1, nullptr, 1, &index);
    return index;
}

uint16_t XJColorLegend::GetColorIndexOfLevelID(int levelID) const
{
    for (int i = 0; i < m_levels.GetNumItems(); ++i)
    {
        // Level i has the index i + 3, which holds for tables with one entry per level, as item
        // and part legends build them. An id not found reads as undefined, and of equal ids the
        // first wins.
        if (m_levels[i].levelID == levelID)
            return uint16_t(i + 3);
    }
    return 0;
}

void XJColorLegend::GetColorOfIndex(int index, XJColor* rgbOut) const
{
    if (!rgbOut)
        return;
    // An index past the table reads as undefined rather than past the arrays.
    if (index < 0 || index >= m_iNumTableColors + 3)
        index = 0;
    // With textured fringes the answer comes from the texture, so that it agrees with what the
    // texture coordinates select; otherwise the colour table answers.
    if (m_bTexturedFringes && HasColorTexture())
    {
        if (index == 0)
        {
            *rgbOut = m_undefinedColor;
            return;
        }
        // With four item levels in a texture 4 texels wide, coordinate 1/3 gives 1.33 and texel 1,
        // and coordinate 2/3 gives 2.67 and texel 2.
        const int width = m_pTexture->GetSize().first;
        // The texel that nearest filtering samples at this coordinate;
        // rounding instead would read the neighbour of an item level and,
        // for the above colour at 0.99, one texel past a narrow texture.
        int x = int(float(width) * m_pTexCoords[index]);
        if (x >= width)
            x = width - 1;
        if (x < 0)
            x = 0;
        *rgbOut = m_pTexture->GetPixel(x, 0);
        return;
    }
    if (!m_pColorTable)
    {
        *rgbOut = m_undefinedColor;
        return;
    }
    const uint8_t* c = m_pColorTable + 3 * index;
    *rgbOut = XJColor(c[0], c[1], c[2]);
}

void XJColorLegend::GetTexCoordOfIndex(int index, float* sOut, float* tOut) const
{
    if (index < 0 || index >= m_iNumTableColors + 3)
        index = 0;
    if (sOut)
        *sOut = m_pTexCoords ? m_pTexCoords[index] : 0.5f;
    // The undefined colour is found near the far edge in t, where the rows still hold the fill
    // colour of BuildTexture. The coloured texels are in row 0: 0.0125 * 8 rows = 0.1.
    if (tOut)
        *tOut = index == 0 ? 0.9875f : 0.0125f;
}

void XJColorLegend::GetTexCoordOfValue(float value, float* sOut, float* tOut) const
{
    GetTexCoordOfIndex(GetColorIndex(value), sOut, tOut);
}

// ---------------------------------------------------------------------------
// Colour table and texture

bool XJColorLegend::SetNumLevelColors(int n)
{
    if (n <= 0)
    {
        delete[] m_pColorTable;
        delete[] m_pTexCoords;
        m_pColorTable = nullptr;
        m_pTexCoords = nullptr;
        m_iNumTableColors = 0;
        return true;
    }
    if (n == m_iNumTableColors && m_pColorTable && m_pTexCoords)
        return true;
    delete[] m_pColorTable;
    delete[] m_pTexCoords;
    // Three extra entries hold undefined, below and above. The two arrays exist together or not at
    // all: if one allocation fails the other is given back, and the count goes to 0 to match.
    m_pColorTable = new (std::nothrow) uint8_t[3 * size_t(n + 3)];
    m_pTexCoords = new (std::nothrow) float[size_t(n + 3)];
    if (!m_pColorTable || !m_pTexCoords)
    {
        delete[] m_pColorTable;
        delete[] m_pTexCoords;
        m_pColorTable = nullptr;
        m_pTexCoords = nullptr;
        m_iNumTableColors = 0;
        return XJAllocationError("XJColorLegend::SetNumLevelColors()", "XJOColorLegend", 3508);
    }
    std::memset(m_pColorTable, 0, 3 * size_t(n + 3));
    // Points at the middle of the texture until BuildTexture computes the real coordinates; part
    // legends get no texture and keep it.
    for (int i = 0; i < n + 3; ++i)
        m_pTexCoords[i] = 0.5f;
    m_iNumTableColors = n;
    return true;
}

bool XJColorLegend::BuildColorTable()
{
    // Other legend types sample the range in m_iResultTableSize even steps instead of one entry
    // per level, so that the blend within a level comes out.
    const int n = (m_iLegendType == kItemLegend || m_iLegendType == kPartLegend)
                      ? m_levels.GetNumItems()
                      : m_iResultTableSize;
    if (!SetNumLevelColors(n) || !m_pColorTable)
        return false;
    uint8_t* t = m_pColorTable;
    // The order undefined, below, above, then range matches the indices 0, 1, 2 and 3 upwards that
    // MapLinearValue gives out.
    t[0] = m_undefinedColor.r;
    t[1] = m_undefinedColor.g;
    t[2] = m_undefinedColor.b;
    t[3] = m_belowColor.r;
    t[4] = m_belowColor.g;
    t[5] = m_belowColor.b;
    t[6] = m_aboveColor.r;
    t[7] = m_aboveColor.g;
    t[8] = m_aboveColor.b;
    const int numLevels = m_levels.GetNumItems();
    if (numLevels == 0)
        return true;
    const double min = m_range.min;
    const double step = n > 1 ? (double(m_range.max) - min) / double(n - 1) : 1.0;
    int level = 0;
    for (int k = 0; k < n; ++k)
    {
        const float v = float(min + k * step);
        // The levels are walked along with the values, which relies on their being sorted upwards.
        // At most one level is passed per step, and a value on a shared bound stays with the lower
        // level.
        if (level + 1 < numLevels && m_levels[level].range.max < v)
            ++level;
        XJColor c;
        m_levels[level].GetBlendedColor(v, &c, nullptr);
        uint8_t* e = t + 3 * (3 + k);
        e[0] = c.r;
        e[1] = c.g;
        e[2] = c.b;
    }
    return true;
}

bool XJColorLegend::SizeTexture(int g)
{
    if (!m_pTexture)
    {
        m_iNumTextureColors = 0;
        return false;
    }
    if (g <= 0)
    {
        // When no colours are wanted the pixels are freed and the call still succeeds, which is
        // why BuildTexture checks for data afterwards.
        m_pTexture->FreeData();
        m_iNumTextureColors = 0;
        return true;
    }
    if (g == m_iNumTextureColors && m_pTexture->GetDataConst())
        return true;
    // A fifth more texels leave room at the sides for the colours above and below: 24 colours ask
    // for 28 texels, and the width becomes 32.
    int w = g + int(0.2f * float(g));
    if (w > m_iMaxTextureSize)
    {
        // Past the size limit the colours are reduced instead, so callers must read
        // m_iNumTextureColors for the count actually used.
        g = GetMaxTextureColors();
        w = m_iMaxTextureSize;
    }
    const int width = XJColorLegendImpl::SmallestPowerOfTwoAtLeast(w);
    if (!m_pTexture->Alloc(width, 8, true))
    {
        m_iNumTextureColors = 0;
        return false;
    }
    m_iNumTextureColors = g;
    return true;
}

bool XJColorLegend::BuildTexture()
{
    // Control colours use the contour level count, item and part legends a texel per level, and
    // range levels the largest count the texture takes, which places their bounds more finely.
    int g;
    if (m_iLegendMode != 0)
        g = m_iNumInterpContourLevels;
    else if (m_iLegendType == kItemLegend || m_iLegendType == kPartLegend)
        g = m_levels.GetNumItems();
    else
        g = GetMaxTextureColors();
    if (!SizeTexture(g))
        return false;
    if (!m_pTexture->GetDataConst())
        return true;
    g = m_iNumTextureColors;

    const bool transparent = HasTransparency();
    const int bpp = m_pTexture->GetBytesPerPixel();
    // Alpha needs four bytes per pixel, so the image is exchanged when the need for transparency
    // and the present format differ. The new one is ready before the old is deleted.
    if ((transparent && bpp == 3) || (!transparent && bpp == 4))
    {
        XJRGBImage* image =
            transparent ? new (std::nothrow) XJRGBAImage : new (std::nothrow) XJRGBImage;
        const XJIntPair size = m_pTexture->GetSize();
        if (!image || !image->Alloc(size.first, size.second, true))
        {
            delete image;
            m_iNumTextureColors = 0;
            m_pTexture->FreeData();
            return false;
        }
        // The new image carries on the old change count, so the stamp from GetTextureStamp keeps
        // counting up and a user comparing stamps notices the new pixels.
        image->SetChangeCount(m_pTexture->GetChangeCount());
        delete m_pTexture;
        m_pTexture = image;
    }

    XJRGBImage& tex = *m_pTexture;
    const int W = tex.GetSize().first;
    // Fills the whole image; what follows changes row 0 alone, and the other rows keep the
    // undefined colour that index 0 points at.
    tex.Fill(m_undefinedColor);
    // With g = 24 and W = 32 the margin is 4: texels 4 to 27 hold colours, 3 and 28 copies of
    // their neighbours, 0 to 2 the below colour and 29 to 31 the above colour.
    const int margin = (W - g) / 2;
    const int numLevels = m_levels.GetNumItems();
    if (numLevels > 0)
    {
        int level = 0;
        const bool log = m_bLogarithmic && m_range.min > 0.0f && m_range.max > 0.0f;
        const double lmin = log ? std::log10(double(m_range.min)) : 0.0;
        const double lstep = log ? (std::log10(double(m_range.max)) - lmin) / g : 0.0;
        const double step = g >= 2 ? (double(m_range.max) - m_range.min) / double(g - 1) : 1.0;
        for (int k = 0; k < g; ++k)
        {
            XJColor c;
            uint8_t alpha = 255;
            if (m_iLegendType == kItemLegend)
            {
                // Item levels are taken by place, not by value: texel k shows level k in one flat
                // colour.
                const int i = k < numLevels ? k : numLevels - 1;
                c = m_levels[i].topColor;
                alpha = m_levels[i].topAlpha;
            }
            else
            {
                const float v =
                    log ? float(std::pow(10.0, lmin + k * lstep)) : float(m_range.min + k * step);
                // Moves up at most one level per texel, so the levels must be sorted by value.
                if (level + 1 < numLevels && !m_levels[level].range.Contains(v))
                    ++level;
                m_levels[level].GetBlendedColor(v, &c, &alpha);
            }
            tex.SetPixel(margin + k, 0, c);
            tex.SetAlpha(margin + k, 0, alpha);
        }
    }
    // Repeats the end colours by one texel. The coordinate of the first range step lies right on
    // the edge between margin and coloured part, 4 / 32 for g = 24, and linear filtering there
    // would otherwise mix in the below colour.
    if (margin > 0)
    {
        tex.SetPixel(margin - 1, 0, tex.GetPixel(margin, 0));
        const int a = tex.GetAlpha(margin, 0);
        if (a >= 0)
            tex.SetAlpha(margin - 1, 0, uint8_t(a));
    }
    if (margin + g - 1 < W - 1)
    {
        tex.SetPixel(margin + g, 0, tex.GetPixel(margin + g - 1, 0));
        const int a = tex.GetAlpha(margin + g - 1, 0);
        if (a >= 0)
            tex.SetAlpha(margin + g, 0, uint8_t(a));
    }
    for (int x = 0; x <= margin - 2; ++x)
    {
        tex.SetPixel(x, 0, m_belowColor);
        tex.SetAlpha(x, 0, m_belowAlpha);
    }
    for (int x = margin + g + 1; x < W; ++x)
    {
        tex.SetPixel(x, 0, m_aboveColor);
        tex.SetAlpha(x, 0, m_aboveAlpha);
    }
    if (m_pTexCoords)
    {
        const int n = m_iNumTableColors;
        // Stretches the n table steps over the coloured part: step 0 gets margin / W and the last
        // one (margin + g) / W, which is 0.125 and 0.875 for g = 24 and W = 32.
        const float gw = float(g) / float(W);
        const float mw = float(margin) / float(W);
        for (int k = 0; k < n; ++k)
        {
            const float frac = n > 1 ? float(k) / float(n - 1) : 0.5f;
            float s = frac * gw + mw;
            if (s < 0.01f)
                s = 0.01f;
            else if (s > 0.99f)
                s = 0.99f;
            m_pTexCoords[3 + k] = s;
        }
        m_pTexCoords[0] = 0.5f;
        // At a width of 32, 0.01 and 0.99 hit the outermost texels, 0 and 31, where the below and
        // above colours are.
        m_pTexCoords[1] = 0.01f;
        m_pTexCoords[2] = 0.99f;
    }
    tex.IncrementChangeCount();
    return true;
}

bool XJColorLegend::UpdateColorTables()
{
    // Mode 0 without levels has nothing to bake; the call succeeds but leaves m_bNeedsUpdate as it
    // is.
    if (m_iLegendMode == 0 && m_levels.GetNumItems() == 0)
        return true;
    // The table comes first: it allocates m_pTexCoords for its own number of entries, and
    // BuildTexture fills them. After a failure m_bNeedsUpdate stays as it was.
    if (!BuildColorTable())
        return false;
    if (m_iLegendType != kPartLegend && !BuildTexture())
        return false;
    m_bNeedsUpdate = false;
    return true;
}

void XJColorLegend::ReleaseColorTables()
{
    delete[] m_pColorTable;
    delete[] m_pTexCoords;
    m_pColorTable = nullptr;
    m_pTexCoords = nullptr;
    m_iNumTableColors = 0;
    // Frees the pixels but keeps the image object for the next build. Until the tables are built
    // again GetColorOfIndex answers with the undefined colour.
    if (m_pTexture)
        m_pTexture->FreeData();
    m_iNumTextureColors = 0;
    SetDirty();
}

bool XJColorLegend::HasColorTexture() const
{
    return m_pColorTable && m_pTexCoords && m_pTexture && m_pTexture->GetDataConst();
}

bool XJColorLegend::SetupTexture(int glMaxTextureSize)
{
    // False means either that no rebuild took place or that it failed; a limit not below the
    // present colour count changes nothing.
    if (glMaxTextureSize <= 0 || glMaxTextureSize >= m_iNumTextureColors)
        return false;
    m_iMaxTextureSize = glMaxTextureSize;
    // BuildTexture asks for the contour count outside mode 0, and it is lowered for good here: a
    // larger limit later does not bring it back.
    if (m_iLegendMode != 0)
        m_iNumInterpContourLevels = glMaxTextureSize;
    return BuildTexture();
}

int XJColorLegend::GetTextureStamp() const
{
    return m_pTexture ? m_pTexture->GetChangeCount() : 0;
}

// ---------------------------------------------------------------------------
// The layout the drawing follows: tick mark values and the levels' edges
// and labels, in the legend's own units.

float XJColorLegend::NiceStep(float x)
{
    // Rounds up to 1, 2, 5 or 10 times a power of ten: 3.8 gives 5, 0.037 gives 0.05 and 7 gives
    // 10. Zero, negative and NaN input gives 0, which ComputeTickMarkValues takes as a failure.
    if (!(x > 0.0f))
        return 0.0f;
    const double v = x;
    const double scale = std::pow(10.0, std::floor(std::log10(v)));
    const double r = v / scale;
    double m = 10.0;
    if (r <= 1.0)
        m = 1.0;
    else if (r <= 2.0)
        m = 2.0;
    else if (r <= 5.0)
        m = 5.0;
    return float(m * scale);
}

bool XJColorLegend::ComputeTickMarkValues(XJFloatArray& values, float* stepOut) const
{
    values.SetSize(0);
    const float min = m_range.min;
    const float max = m_range.max;
    const float len = max - min;
    if (!(len > 0.0f) || m_iMaxNumTickMarks <= 0)
        return false;
    const float step = NiceStep(len / float(m_iMaxNumTickMarks));
    if (step == 0.0f)
        return false;
    if (stepOut)
        *stepOut = step;
    const int count = int(len / step);
    // A range on one side of zero starts at the first multiple of the step inside it and stays 0.3
    // steps away from both ends. 12 to 50 with at most 10 marks has step 5 and gives 15, 20 and so
    // on up to 45.
    if (min > 0.0f || max < 0.0f)
    {
        float t = float(int(min / step)) * step;
        if (t < min)
            t += step;
        if (t < min + 0.3f * step)
            t += step;
        for (int i = 0; i < count && t < max - 0.3f * step; ++i, t += step)
            values.SetGrow(values.GetNumItems(), t);
        return true;
    }
    // A range touching or crossing zero counts from zero, so 0 is hit exactly. -20 to 30 with step
    // 5 yields 0 to 25 here and -15, -10, -5 below; the list is therefore not sorted.
    for (int i = 0; i < count; ++i)
    {
        const float t = float(i) * step;
        if (!(std::fabs(t) < max - 0.2f * step))
            break;
        values.SetGrow(values.GetNumItems(), t);
    }
    const int k = int(std::fabs(min) / step);
    float t = -float(k) * step;
    if (t < min)
        t += step;
    if (t < min + 0.2f * step)
        t += step;
    // Stops short of zero so that the 0 of the first loop is not given twice.
    for (int i = 0; i < k && t < -0.2f * step; ++i, t += step)
        values.SetGrow(values.GetNumItems(), t);
    return true;
}

void XJColorLegend::GetLevelEdges(int i, int m, float acc, float size, float total, float y0,
                                  float H, float* bottom, float* top) const
{
    // Logarithmic legends make their levels equally high; others give a level its share of the
    // total size, with acc the sum of the sizes below it. With y0 = 0, H = 100 and sizes 1, 3 and
    // 6, the second level runs from 10 to 40.
    if (m_bLogarithmic)
    {
        *bottom = y0 + H * float(i) / float(m);
        *top = y0 + H * float(i + 1) / float(m);
    }
    else
    {
        *bottom = total > 0.0f ? y0 + H * acc / total : y0;
        *top = total > 0.0f ? y0 + H * (acc + size) / total : y0;
    }
}

int XJColorLegend::CountLevelLabels(float y0, float y1, float distance, int* wanted) const
{
    // The same walk as the drawing's, for result legends only: item and
    // part legends name every level without a spacing test.
    const int m = GetNumLevels();
    // A label sits at the top edge of its level, so the label of the top level is the one at the
    // end of the legend; without end labels it is left out.
    const int labelled = m_bDrawEndLabels ? m : m - 1;
    const float total = GetTotalLevelSize(false);
    const float H = y1 - y0;
    int count = 0;
    int all = 0;
    float lastY = y0;
    float acc = 0.0f;
    for (int i = 0; i < labelled; ++i)
    {
        const float size = GetLevelSize(i);
        float yb, yt;
        GetLevelEdges(i, m, acc, size, total, y0, H, &yb, &yt);
        // Added before the name test, because a named level takes up height too although it is not
        // counted here.
        acc += size;
        if (!m_levels[i].name.IsBlank())
            continue;
        ++all;
        // The last label is counted whatever its distance; others need room to the label before
        // and to the top. Ten equal levels on 0 to 100 with distance 15 and end labels keep 20,
        // 40, 60, 80 and 100: 5 counted, 10 wanted.
        if (i == labelled - 1 || (yt - lastY > distance && y1 - yt > distance))
        {
            ++count;
            lastY = yt;
        }
    }
    if (wanted)
        *wanted = all;
    return count;
}
