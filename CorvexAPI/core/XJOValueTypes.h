// Small plain values that cross the engine's interfaces: colours, 2D points,
// sizes and rectangles, value ranges, and the ids of parts, part items and
// results. No virtual functions, copied by value. What matters is their
// undefined states and their exact comparison rules: property values, file
// formats and pick results depend on them.
#ifndef XJOVALUETYPES_H
#define XJOVALUETYPES_H

#include <cfloat>
#include <climits>
#include <cstdint>

// Float bounds above this read as undefined (FLT_MAX is the marker itself).
const float XJ_FLOAT_UNDEFINED_LIMIT = 2.99e38f;
// The empty float range; min > max so that the first Add sets both bounds.
const float XJ_FLOAT_RANGE_EMPTY_MIN = 1e30f;
const float XJ_FLOAT_RANGE_EMPTY_MAX = -1e30f;

// ---------------------------------------------------------------------------
// Free helpers.

inline bool XJIsInRange(int v, int min, int max) { return min <= v && v <= max; }
inline bool XJIsInRange(uint32_t v, uint32_t min, uint32_t max) { return min <= v && v <= max; }
// The float and double forms are the NaN-aware ones of XJOTolerance.h.

inline bool XJClampInt(int& v, int min, int max)
{
    if (v < min)
    {
        v = min;
        return true;
    }
    if (v > max)
    {
        v = max;
        return true;
    }
    return false;
}

inline bool XJClampUint(uint32_t& v, uint32_t min, uint32_t max)
{
    if (v < min)
    {
        v = min;
        return true;
    }
    if (v > max)
    {
        v = max;
        return true;
    }
    return false;
}

inline bool XJClampFloat(float& v, float min, float max)
{
    if (v < min)
    {
        v = min;
        return true;
    }
    if (v > max)
    {
        v = max;
        return true;
    }
    return false;
}

inline void XJSwap(int& a, int& b)
{
    const int t = a;
    a = b;
    b = t;
}
inline void XJSwap(uint32_t& a, uint32_t& b)
{
    const uint32_t t = a;
    a = b;
    b = t;
}
inline void XJSwap(float& a, float& b)
{
    const float t = a;
    a = b;
    b = t;
}
template <class T> inline void XJSwap(T*& a, T*& b)
{
    T* t = a;
    a = b;
    b = t;
}

// ---------------------------------------------------------------------------
// 2D float vector and point.

class XJVector2F
{
public:
    float x, y;

    XJVector2F() : x(FLT_MAX), y(FLT_MAX) {}
    XJVector2F(float ax, float ay) : x(ax), y(ay) {}

    bool operator==(const XJVector2F& o) const { return x == o.x && y == o.y; }
    bool operator!=(const XJVector2F& o) const { return !(*this == o); }
    void SetUndefined() { x = y = FLT_MAX; }
    bool IsUndefined() const { return x == FLT_MAX || y == FLT_MAX; }
};

class XJPoint2F
{
public:
    float x, y;

    XJPoint2F() : x(FLT_MAX), y(FLT_MAX) {}
    XJPoint2F(float ax, float ay) : x(ax), y(ay) {}

    bool operator==(const XJPoint2F& o) const { return x == o.x && y == o.y; }
    bool operator!=(const XJPoint2F& o) const { return !(*this == o); }
    void SetUndefined() { x = y = FLT_MAX; }
    bool IsUndefined() const { return x == FLT_MAX || y == FLT_MAX; }
};

// ---------------------------------------------------------------------------
// Float rectangle; x1, x2 horizontal, y1, y2 vertical. The right and upper
// edges are outside.

class XJRectF
{
public:
    float x1, y1, x2, y2;

    XJRectF() : x1(0.0f), y1(0.0f), x2(0.0f), y2(0.0f) {}
    XJRectF(float ax1, float ay1, float ax2, float ay2) : x1(ax1), y1(ay1), x2(ax2), y2(ay2) {}

    void Set(float ax1, float ay1, float ax2, float ay2)
    {
        x1 = ax1;
        y1 = ay1;
        x2 = ax2;
        y2 = ay2;
    }
    void Clear() { x1 = y1 = x2 = y2 = 0.0f; }

    bool operator==(const XJRectF& o) const
    {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
    }
    bool operator!=(const XJRectF& o) const { return !(*this == o); }

    void Translate(float dx, float dy)
    {
        x1 += dx;
        x2 += dx;
        y1 += dy;
        y2 += dy;
    }
    void Inflate(float dx, float dy)
    {
        x1 -= dx;
        x2 += dx;
        y1 -= dy;
        y2 += dy;
    }
    bool Intersect(const XJRectF& other);
    void Normalize();

    float GetWidth() const { return x2 - x1; }
    float GetHeight() const { return y2 - y1; }
    XJVector2F GetSize() const { return XJVector2F(GetWidth(), GetHeight()); }
    bool Contains(float x, float y) const { return x1 <= x && x < x2 && y1 <= y && y < y2; }

    void SetUndefined() { x1 = y1 = x2 = y2 = FLT_MAX; }
    bool IsUndefined() const
    {
        return x1 > XJ_FLOAT_UNDEFINED_LIMIT || y1 > XJ_FLOAT_UNDEFINED_LIMIT ||
               x2 > XJ_FLOAT_UNDEFINED_LIMIT || y2 > XJ_FLOAT_UNDEFINED_LIMIT;
    }
};

// ---------------------------------------------------------------------------
// Float value range. Starts empty (1e30, -1e30); a bound above 2.99e38 is
// undefined.

class XJFloatRange
{
public:
    float min, max;

    XJFloatRange() : min(XJ_FLOAT_RANGE_EMPTY_MIN), max(XJ_FLOAT_RANGE_EMPTY_MAX) {}
    XJFloatRange(float amin, float amax) : min(amin), max(amax) {}

    void Set(float amin, float amax)
    {
        min = amin;
        max = amax;
    }
    void Zero() { min = max = 0.0f; }

    bool operator==(const XJFloatRange& o) const { return min == o.min && max == o.max; }
    bool operator!=(const XJFloatRange& o) const { return !(*this == o); }

    bool GetRange(float* pMin, float* pMax) const
    {
        if (pMin)
            *pMin = min;
        if (pMax)
            *pMax = max;
        return IsValid();
    }
    float GetLength() const { return max - min; }
    bool Contains(float v) const;
    bool Clamp(float& v) const
    {
        if (v < min)
        {
            v = min;
            return true;
        }
        if (v > max)
        {
            v = max;
            return true;
        }
        return false;
    }
    float GetRelativePosition(float v) const;

    void SetUndefined()
    {
        min = XJ_FLOAT_RANGE_EMPTY_MIN;
        max = XJ_FLOAT_RANGE_EMPTY_MAX;
    }
    bool IsValid() const
    {
        return !(min > XJ_FLOAT_UNDEFINED_LIMIT) && !(max > XJ_FLOAT_UNDEFINED_LIMIT) &&
               min <= max;
    }
    bool IsUndefined() const
    {
        return min > XJ_FLOAT_UNDEFINED_LIMIT || max > XJ_FLOAT_UNDEFINED_LIMIT || min > max;
    }
    bool IsUnset() const
    {
        return min > XJ_FLOAT_UNDEFINED_LIMIT || max > XJ_FLOAT_UNDEFINED_LIMIT ||
               (min == XJ_FLOAT_RANGE_EMPTY_MIN && max == XJ_FLOAT_RANGE_EMPTY_MAX);
    }

    bool Add(float v)
    {
        if (v > XJ_FLOAT_UNDEFINED_LIMIT)
            return false;
        bool changed = false;
        if (v < min)
        {
            min = v;
            changed = true;
        }
        if (v > max)
        {
            max = v;
            changed = true;
        }
        return changed;
    }
    bool Extend(const XJFloatRange& other);
};

// A float range that also remembers the ids of the items where the extremes
// were found. Only strictly smaller or greater values replace a bound, so the
// first item that reached an extreme keeps its id.
class XJFloatRangeIds : public XJFloatRange
{
public:
    int32_t minID, maxID;

    XJFloatRangeIds() : minID(-1), maxID(-1) {}

    void SetUndefined()
    {
        XJFloatRange::SetUndefined();
        minID = maxID = -1;
    }
    bool Add(float v, int32_t id)
    {
        if (v > XJ_FLOAT_UNDEFINED_LIMIT)
            return false;
        bool changed = false;
        if (v < min)
        {
            min = v;
            minID = id;
            changed = true;
        }
        if (v > max)
        {
            max = v;
            maxID = id;
            changed = true;
        }
        return changed;
    }
    bool Extend(const XJFloatRangeIds& other);
};

// ---------------------------------------------------------------------------
// Int points, sizes and rectangles. INT_MAX marks an undefined coordinate.

class XJPoint2I
{
public:
    int32_t x, y;

    XJPoint2I() : x(INT_MAX), y(INT_MAX) {}
    XJPoint2I(int32_t ax, int32_t ay) : x(ax), y(ay) {}

    bool operator==(const XJPoint2I& o) const { return x == o.x && y == o.y; }
    bool operator!=(const XJPoint2I& o) const { return !(*this == o); }
    void SetUndefined() { x = y = INT_MAX; }
    bool IsZero() const { return x == 0 && y == 0; }
    bool IsUndefined() const { return x == INT_MAX || y == INT_MAX; }
};

class XJSize2I
{
public:
    int32_t width, height;

    XJSize2I() : width(INT_MAX), height(INT_MAX) {}
    XJSize2I(int32_t w, int32_t h) : width(w), height(h) {}

    bool operator==(const XJSize2I& o) const { return width == o.width && height == o.height; }
    bool operator!=(const XJSize2I& o) const { return !(*this == o); }
    void SetUndefined() { width = height = INT_MAX; }
    bool IsZero() const { return width == 0 && height == 0; }
    bool IsUndefined() const { return width == INT_MAX || height == INT_MAX; }
    void FitInto(const XJSize2I& other);
};

class XJRectI
{
public:
    int32_t x1, y1, x2, y2;

    XJRectI() : x1(0), y1(0), x2(0), y2(0) {}
    XJRectI(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2) : x1(ax1), y1(ay1), x2(ax2), y2(ay2)
    {
    }

    void Set(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2)
    {
        x1 = ax1;
        y1 = ay1;
        x2 = ax2;
        y2 = ay2;
    }
    void Clear() { x1 = y1 = x2 = y2 = 0; }
    bool operator==(const XJRectI& o) const
    {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
    }
    bool operator!=(const XJRectI& o) const { return !(*this == o); }
    void Normalize()
    {
        if (y1 > y2)
            XJSwap(y1, y2);
        if (x1 > x2)
            XJSwap(x1, x2);
    }
    int32_t GetWidth() const { return x2 - x1; }
    int32_t GetHeight() const { return y2 - y1; }
    XJSize2I GetSize() const { return XJSize2I(GetWidth(), GetHeight()); }
    bool IsZero() const { return x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0; }
    bool IsEmpty() const { return x1 == x2 || y1 == y2; }
};

// ---------------------------------------------------------------------------
// Int and unsigned ranges. Unlike the float range they take every value.

class XJIntRange
{
public:
    enum
    {
        kUndefinedMin = INT_MAX,
        kUndefinedMax = -2147483647
    };

    int32_t min, max;

    XJIntRange() : min(kUndefinedMin), max(kUndefinedMax) {}
    XJIntRange(int32_t amin, int32_t amax) : min(amin), max(amax) {}

    void Set(int32_t amin, int32_t amax)
    {
        min = amin;
        max = amax;
    }
    void Zero() { min = max = 0; }
    bool operator==(const XJIntRange& o) const { return min == o.min && max == o.max; }
    bool operator!=(const XJIntRange& o) const { return !(*this == o); }
    bool GetRange(int32_t* pMin, int32_t* pMax) const
    {
        if (pMin)
            *pMin = min;
        if (pMax)
            *pMax = max;
        return IsValid();
    }
    // Wraps like the hardware for the undefined range instead of overflowing.
    int32_t GetLength() const
    {
        return static_cast<int32_t>(static_cast<uint32_t>(max) - static_cast<uint32_t>(min));
    }
    bool Contains(int32_t v) const { return min <= v && v <= max; }
    bool Clamp(int32_t& v) const
    {
        if (v < min)
        {
            v = min;
            return true;
        }
        if (v > max)
        {
            v = max;
            return true;
        }
        return false;
    }
    void SetUndefined()
    {
        min = kUndefinedMin;
        max = kUndefinedMax;
    }
    bool IsValid() const { return min != kUndefinedMin && max != kUndefinedMax && min <= max; }
    bool IsUndefined() const { return !IsValid(); }
    bool Add(int32_t v)
    {
        bool changed = false;
        if (v < min)
        {
            min = v;
            changed = true;
        }
        if (v > max)
        {
            max = v;
            changed = true;
        }
        return changed;
    }
    bool Extend(const XJIntRange& other)
    {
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
};

class XJUintRange
{
public:
    static const uint32_t kUndefinedMin = 4294967295u;
    static const uint32_t kUndefinedMax = 0u;

    uint32_t min, max;

    XJUintRange() : min(kUndefinedMin), max(kUndefinedMax) {}
    XJUintRange(uint32_t amin, uint32_t amax) : min(amin), max(amax) {}

    void Set(uint32_t amin, uint32_t amax)
    {
        min = amin;
        max = amax;
    }
    void Zero() { min = max = 0u; }
    bool operator==(const XJUintRange& o) const { return min == o.min && max == o.max; }
    bool operator!=(const XJUintRange& o) const { return !(*this == o); }
    bool GetRange(uint32_t* pMin, uint32_t* pMax) const
    {
        if (pMin)
            *pMin = min;
        if (pMax)
            *pMax = max;
        return IsValid();
    }
    uint32_t GetLength() const { return max - min; }
    bool Contains(uint32_t v) const { return min <= v && v <= max; }
    bool Clamp(uint32_t& v) const
    {
        if (v < min)
        {
            v = min;
            return true;
        }
        if (v > max)
        {
            v = max;
            return true;
        }
        return false;
    }
    void SetUndefined()
    {
        min = kUndefinedMin;
        max = kUndefinedMax;
    }
    // A maximum of 0 is the undefined marker, so (0, 0) is not valid either.
    bool IsValid() const { return min != kUndefinedMin && max != kUndefinedMax && min <= max; }
    bool IsUndefined() const { return !IsValid(); }
    bool Add(uint32_t v)
    {
        bool changed = false;
        if (v < min)
        {
            min = v;
            changed = true;
        }
        if (v > max)
        {
            max = v;
            changed = true;
        }
        return changed;
    }
    bool Extend(const XJUintRange& other)
    {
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
};

// ---------------------------------------------------------------------------
// Colours: bytes, floats 0..1, and floats with alpha.

class XJColorF;
class XJColorRGBA;

class XJColor
{
public:
    uint8_t r, g, b;

    XJColor() : r(0), g(0), b(0) {}
    XJColor(uint8_t ar, uint8_t ag, uint8_t ab) : r(ar), g(ag), b(ab) {}

    void SetFromFloat(const XJColorF& c);
    void SetFromFloat(const XJColorRGBA& c);
    void Set(float fr, float fg, float fb)
    {
        r = FloatToByte(fr);
        g = FloatToByte(fg);
        b = FloatToByte(fb);
    }

    bool operator==(const XJColor& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const XJColor& o) const { return !(*this == o); }
    bool IsEqual(const XJColor& other, int tolerance) const;
    void Invert()
    {
        r = static_cast<uint8_t>(255 - r);
        g = static_cast<uint8_t>(255 - g);
        b = static_cast<uint8_t>(255 - b);
    }
    void Scale(float factor)
    {
        r = ClampToByte(r * factor);
        g = ClampToByte(g * factor);
        b = ClampToByte(b * factor);
    }

    // Truncated toward zero; values outside 0..255 (and NaN) are clamped
    // first, since converting them to a byte is undefined.
    static uint8_t ClampToByte(float v)
    {
        if (!(v > 0.0f))
            return 0;
        if (v >= 255.0f)
            return 255;
        return static_cast<uint8_t>(v);
    }
    static uint8_t FloatToByte(float v) { return ClampToByte(v * 255.0f); }
};

class XJColorF
{
public:
    float r, g, b;

    XJColorF() : r(0.0f), g(0.0f), b(0.0f) {}
    XJColorF(float ar, float ag, float ab) : r(ar), g(ag), b(ab) {}

    void Set(float ar, float ag, float ab)
    {
        r = ar;
        g = ag;
        b = ab;
    }
    void SetFromBytes(const XJColor& c)
    {
        r = c.r / 255.0f;
        g = c.g / 255.0f;
        b = c.b / 255.0f;
    }
    bool operator==(const XJColorF& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const XJColorF& o) const { return !(*this == o); }
    bool IsValid() const
    {
        return r >= 0.0f && r <= 1.0f && g >= 0.0f && g <= 1.0f && b >= 0.0f && b <= 1.0f;
    }
    void Invert()
    {
        r = 1.0f - r;
        g = 1.0f - g;
        b = 1.0f - b;
    }
    float GetLuminance() const { return 0.2125f * r + 0.7154f * g + 0.0721f * b; }
    void SetContrastColor(const XJColorF& other)
    {
        const float v = other.GetLuminance() > 0.5f ? 0.0f : 1.0f;
        r = g = b = v;
    }

    // Hue in degrees.
    bool SetFromHSV(float h, float s, float v);
    void GetHSV(float* h, float* s, float* v) const;
    bool SetFromHSL(float h, float s, float l);
    void GetHSL(float* h, float* s, float* l) const;
};

class XJColorRGBA
{
public:
    float r, g, b, a;

    XJColorRGBA() : r(0.0f), g(0.0f), b(0.0f), a(1.0f) {}
    XJColorRGBA(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}

    bool operator==(const XJColorRGBA& o) const
    {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    bool operator!=(const XJColorRGBA& o) const { return !(*this == o); }
    void SetFromBytes(const XJColor& c)
    {
        r = c.r / 255.0f;
        g = c.g / 255.0f;
        b = c.b / 255.0f;
        a = 1.0f;
    }
    bool IsValid() const
    {
        return r >= 0.0f && r <= 1.0f && g >= 0.0f && g <= 1.0f && b >= 0.0f && b <= 1.0f &&
               a >= 0.0f && a <= 1.0f;
    }
    void Invert()
    {
        r = 1.0f - r;
        g = 1.0f - g;
        b = 1.0f - b;
        a = 1.0f - a;
    }
};

inline void XJColor::SetFromFloat(const XJColorF& c) { Set(c.r, c.g, c.b); }
inline void XJColor::SetFromFloat(const XJColorRGBA& c) { Set(c.r, c.g, c.b); }

// ---------------------------------------------------------------------------
// Id pairs and quads. -1 marks an unset id.

class XJIntPair
{
public:
    int32_t first, second;

    XJIntPair() : first(-1), second(-1) {}
    XJIntPair(int32_t a, int32_t b) : first(a), second(b) {}

    void SetUndefined() { first = second = -1; }
    void Set(int32_t a, int32_t b)
    {
        first = a;
        second = b;
    }
    void Copy(const XJIntPair& o) { *this = o; }
};

class XJIdPair
{
public:
    int32_t first, second;

    XJIdPair() : first(-1), second(-1) {}
    XJIdPair(int32_t a, int32_t b) : first(a), second(b) {}

    void Set(int32_t a, int32_t b)
    {
        first = a;
        second = b;
    }
    void Copy(const XJIdPair& o) { *this = o; }
    bool operator==(const XJIdPair& o) const { return first == o.first && second == o.second; }
    bool operator!=(const XJIdPair& o) const { return !(*this == o); }
};

class XJPartKey
{
public:
    int32_t geometryID, partID;

    XJPartKey() : geometryID(-1), partID(-1) {}
    XJPartKey(int32_t geoID, int32_t pID) : geometryID(geoID), partID(pID) {}

    bool operator==(const XJPartKey& o) const
    {
        return geometryID == o.geometryID && partID == o.partID;
    }
    bool operator!=(const XJPartKey& o) const { return !(*this == o); }
    void Set(int32_t geoID, int32_t pID)
    {
        geometryID = geoID;
        partID = pID;
    }
    void SetUndefined() { geometryID = partID = -1; }
    // both: both ids must be set; otherwise one of them suffices.
    bool IsValid(bool both) const
    {
        if (both)
            return geometryID >= 0 && partID >= 0;
        return geometryID >= 0 || partID >= 0;
    }
};

// Ids compare equal when both are set and equal; an unset id matches
// anything with the wildcard, and only an identical id without it.
inline bool XJMatchId(int32_t a, int32_t b, bool wildcard)
{
    if (a >= 0 && b >= 0)
        return a == b;
    return wildcard || a == b;
}

// Memory holds geometry id and part id first; the full constructors and Set
// take model id and state id first.
class XJIdQuad
{
public:
    int32_t geometryID, partID, modelID, stateID;

    XJIdQuad() : geometryID(-1), partID(-1), modelID(-1), stateID(-1) {}
    XJIdQuad(int32_t mID, int32_t sID, int32_t geoID, int32_t pID)
        : geometryID(geoID), partID(pID), modelID(mID), stateID(sID)
    {
    }

    void SetUndefined() { geometryID = partID = modelID = stateID = -1; }
    void Set(int32_t mID, int32_t sID, int32_t geoID, int32_t pID)
    {
        geometryID = geoID;
        partID = pID;
        modelID = mID;
        stateID = sID;
    }
    void Set(const XJPartKey& key, int32_t mID, int32_t sID)
    {
        Set(mID, sID, key.geometryID, key.partID);
    }
    void SetPartKey(const XJPartKey& key)
    {
        geometryID = key.geometryID;
        partID = key.partID;
    }
    void SetPart(int32_t geoID, int32_t pID)
    {
        geometryID = geoID;
        partID = pID;
    }
    void ClearPart() { geometryID = partID = -1; }
    bool HasPart() const { return geometryID >= 0 && partID >= 0; }

    bool operator==(const XJIdQuad& o) const
    {
        return geometryID == o.geometryID && partID == o.partID && modelID == o.modelID &&
               stateID == o.stateID;
    }
    bool operator!=(const XJIdQuad& o) const { return !(*this == o); }

    bool Matches(const XJIdQuad& other, bool wildcard) const
    {
        return XJMatchId(geometryID, other.geometryID, wildcard) &&
               XJMatchId(partID, other.partID, wildcard);
    }
    bool MatchesAll(const XJIdQuad& other, bool withModel, bool withState, bool wildcard) const
    {
        if (!Matches(other, wildcard))
            return false;
        if (withModel && !XJMatchId(modelID, other.modelID, wildcard))
            return false;
        if (withState && !XJMatchId(stateID, other.stateID, wildcard))
            return false;
        return true;
    }
    bool IsValid(bool withModel, bool withState) const
    {
        if (geometryID < 0 || partID < 0)
            return false;
        if (withModel && modelID < 0)
            return false;
        if (withState && stateID < 0)
            return false;
        return true;
    }
};

// One item of a part (node, element, face, ...) as picking, selection, sets
// and property values name it.
class XJPartItem : public XJIdQuad
{
public:
    enum
    {
        kNoSubIndex = 255
    };

    int32_t itemIndex;
    uint8_t itemSubIndex;

    XJPartItem() : itemIndex(-1), itemSubIndex(kNoSubIndex) {}
    XJPartItem(int32_t mID, int32_t sID, int32_t geoID, int32_t pID, int32_t index,
               uint8_t subIndex = kNoSubIndex)
        : XJIdQuad(mID, sID, geoID, pID), itemIndex(index), itemSubIndex(subIndex)
    {
    }

    void SetUndefined()
    {
        XJIdQuad::SetUndefined();
        itemIndex = -1;
        itemSubIndex = kNoSubIndex;
    }
    void Set(int32_t mID, int32_t sID, int32_t geoID, int32_t pID, int32_t index,
             uint8_t subIndex)
    {
        XJIdQuad::Set(mID, sID, geoID, pID);
        itemIndex = index;
        itemSubIndex = subIndex;
    }
    void Set(const XJIdQuad& quad, int32_t index, uint8_t subIndex)
    {
        static_cast<XJIdQuad&>(*this) = quad;
        itemIndex = index;
        itemSubIndex = subIndex;
    }

    bool operator==(const XJPartItem& o) const
    {
        return XJIdQuad::operator==(o) && itemIndex == o.itemIndex &&
               itemSubIndex == o.itemSubIndex;
    }
    bool operator!=(const XJPartItem& o) const { return !(*this == o); }

    bool Matches(const XJPartItem& other, bool withModel, bool withState, bool wildcard) const;
    // pickItemType: the codes of XJPickItemType.
    bool IsValid(int pickItemType) const;
};

// ---------------------------------------------------------------------------
// A result and its section or component.

class XJResultID
{
public:
    int32_t resultID, secondID;

    XJResultID() : resultID(-1), secondID(-1) {}
    XJResultID(int32_t id, int32_t second) : resultID(id), secondID(second) {}

    void Set(int32_t id, int32_t second)
    {
        resultID = id;
        secondID = second;
    }
    void SetUndefined() { resultID = secondID = -1; }
    bool operator==(const XJResultID& o) const
    {
        return resultID == o.resultID && secondID == o.secondID;
    }
    bool operator!=(const XJResultID& o) const { return !(*this == o); }
};

#endif
