#include "XJOValueTypes.h"

#include "XJOTolerance.h"

#include <cmath>
#include <cstdlib>

bool XJRectF::Intersect(const XJRectF& other)
{
    x1 = x1 > other.x1 ? x1 : other.x1;
    x2 = x2 < other.x2 ? x2 : other.x2;
    y1 = y1 > other.y1 ? y1 : other.y1;
    y2 = y2 < other.y2 ? y2 : other.y2;
    bool nonEmpty = true;
    if (!(x2 - x1 > 0.0f))
    {
        x1 = x2 = 0.0f;
        nonEmpty = false;
    }
    if (!(y2 - y1 > 0.0f))
    {
        y1 = y2 = 0.0f;
        nonEmpty = false;
    }
    return nonEmpty;
}

void XJRectF::Normalize()
{
    if (y1 > y2)
        XJSwap(y1, y2);
    if (x1 > x2)
        XJSwap(x1, x2);
}

bool XJFloatRange::Contains(float v) const
{
    if (min <= v && v <= max)
        return true;
    if (v < min)
        return XJFloatEqual(v, min);
    if (v > max)
        return XJFloatEqual(v, max);
    return false;
}

float XJFloatRange::GetRelativePosition(float v) const
{
    const float length = max - min;
    if (XJIsZero(length))
        return FLT_MAX;
    return (v - min) / length;
}

bool XJFloatRange::Extend(const XJFloatRange& other)
{
    if (other.min > XJ_FLOAT_UNDEFINED_LIMIT || other.max > XJ_FLOAT_UNDEFINED_LIMIT)
        return false;
    bool changed = false;
    if (other.min < min)
    {
        min = other.min;
        changed = true;
    }
    if (other.max > max)
    {
        max = other.max;
        changed = true;
    }
    return changed;
}

bool XJFloatRangeIds::Extend(const XJFloatRangeIds& other)
{
    if (other.min > XJ_FLOAT_UNDEFINED_LIMIT || other.max > XJ_FLOAT_UNDEFINED_LIMIT)
        return false;
    bool changed = false;
    if (other.min < min)
    {
        min = other.min;
        minID = other.minID;
        changed = true;
    }
    if (other.max > max)
    {
        max = other.max;
        maxID = other.maxID;
        changed = true;
    }
    return changed;
}

void XJSize2I::FitInto(const XJSize2I& other)
{
    if (IsZero() || other.IsZero() || height == 0)
        return;
    // 64-bit products: screen sizes times each other overflow 32 bits.
    const int64_t w = width, h = height, W = other.width, H = other.height;
    const int64_t t = w * H / h;
    if (t <= W)
    {
        width = static_cast<int32_t>(t);
        height = other.height;
    }
    else if (w != 0)
    {
        width = other.width;
        height = static_cast<int32_t>(W * h / w);
    }
}

bool XJColor::IsEqual(const XJColor& other, int tolerance) const
{
    if (tolerance == 0)
        return *this == other;
    return std::abs(r - other.r) <= tolerance && std::abs(g - other.g) <= tolerance &&
           std::abs(b - other.b) <= tolerance;
}

namespace XJValueTypesImpl
{
float Clamp01(float v)
{
    if (v < 0.0f)
        return 0.0f;
    if (v > 1.0f)
        return 1.0f;
    return v;
}

float HlsValue(float m1, float m2, float x)
{
    if (x > 360.0f)
        x -= 360.0f;
    else if (x < 0.0f)
        x += 360.0f;
    if (x < 60.0f)
        return m1 + (m2 - m1) * x / 60.0f;
    if (x < 180.0f)
        return m2;
    if (x < 240.0f)
        return m1 + (m2 - m1) * (240.0f - x) / 60.0f;
    return m1;
}

float Max3(float a, float b, float c)
{
    const float m = a > b ? a : b;
    return m > c ? m : c;
}

float Min3(float a, float b, float c)
{
    const float m = a < b ? a : b;
    return m < c ? m : c;
}
} // namespace XJValueTypesImpl

bool XJColorF::SetFromHSV(float h, float s, float v)
{
    s = XJValueTypesImpl::Clamp01(s);
    v = XJValueTypesImpl::Clamp01(v);
    if (s == 0.0f)
    {
        r = g = b = v;
        return true;
    }
    // A NaN or infinite hue has no sector; refuse it like a negative one.
    if (!(h >= 0.0f) || !std::isfinite(h))
        return false;
    const float hh = std::fmod(h, 360.0f) / 60.0f;
    int i = static_cast<int>(hh);
    const float f = hh - static_cast<float>(i);
    if (i > 5)
        i = 5;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i)
    {
    case 0:
        Set(v, t, p);
        break;
    case 1:
        Set(q, v, p);
        break;
    case 2:
        Set(p, v, t);
        break;
    case 3:
        Set(p, q, v);
        break;
    case 4:
        Set(t, p, v);
        break;
    default:
        Set(v, p, q);
        break;
    }
    return true;
}

void XJColorF::GetHSV(float* h, float* s, float* v) const
{
    const float mx = XJValueTypesImpl::Max3(r, g, b);
    const float mn = XJValueTypesImpl::Min3(r, g, b);
    const float sat = mx != 0.0f ? (mx - mn) / mx : 0.0f;
    float hue = -1.0f;
    if (sat != 0.0f)
    {
        const float d = mx - mn;
        if (r == mx)
            hue = (g - b) / d;
        else if (g == mx)
            hue = 2.0f + (b - r) / d;
        else
            hue = 4.0f + (r - g) / d;
        hue *= 60.0f;
        if (hue < 0.0f)
            hue += 360.0f;
    }
    if (h)
        *h = hue;
    if (s)
        *s = sat;
    if (v)
        *v = mx;
}

bool XJColorF::SetFromHSL(float h, float s, float l)
{
    s = XJValueTypesImpl::Clamp01(s);
    l = XJValueTypesImpl::Clamp01(l);
    if (s == 0.0f)
    {
        r = g = b = l;
        return true;
    }
    if (h < -360.0f || h > 360.0f)
        return false;
    const float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float m1 = 2.0f * l - m2;
    Set(XJValueTypesImpl::HlsValue(m1, m2, h + 120.0f), XJValueTypesImpl::HlsValue(m1, m2, h),
        XJValueTypesImpl::HlsValue(m1, m2, h - 120.0f));
    return true;
}

void XJColorF::GetHSL(float* h, float* s, float* l) const
{
    const float mx = XJValueTypesImpl::Max3(r, g, b);
    const float mn = XJValueTypesImpl::Min3(r, g, b);
    const float light = (mx + mn) / 2.0f;
    float hue = 0.0f, sat = 0.0f;
    if (mx != mn)
    {
        const float d = mx - mn;
        sat = light <= 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
        const float rc = (mx - r) / d;
        const float gc = (mx - g) / d;
        const float bc = (mx - b) / d;
        // Later channels win ties.
        if (r == mx)
            hue = 60.0f * (6.0f + bc - gc);
        if (g == mx)
            hue = 60.0f * (2.0f + rc - bc);
        if (b == mx)
            hue = 60.0f * (4.0f + gc - rc);
        if (hue > 360.0f)
            hue -= 360.0f;
        if (hue < 0.0f)
            hue += 360.0f;
    }
    if (h)
        *h = hue;
    if (s)
        *s = sat;
    if (l)
        *l = light;
}

bool XJPartItem::Matches(const XJPartItem& other, bool withModel, bool withState,
                         bool wildcard) const
{
    if (!MatchesAll(other, withModel, withState, wildcard))
        return false;
    if (itemIndex >= 0 && other.itemIndex >= 0)
    {
        if (itemIndex != other.itemIndex)
            return false;
        return wildcard || itemSubIndex == other.itemSubIndex;
    }
    if (wildcard)
        return true;
    return itemIndex == other.itemIndex && itemSubIndex == other.itemSubIndex;
}

bool XJPartItem::IsValid(int pickItemType) const
{
    switch (pickItemType)
    {
    case 0:
        return false;
    case 1:
    case 2:
    case 3:
    case 4:
        return geometryID >= 0 && partID >= 0 && itemIndex >= 0;
    case 5:
    case 6:
    case 7:
    case 8:
        return geometryID >= 0 && partID >= 0 && itemIndex >= 0 && itemSubIndex != kNoSubIndex;
    case 9:
        return geometryID >= 0 && partID >= 0;
    default:
        return true;
    }
}
