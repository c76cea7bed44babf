/*
 * Holds, parses, prints, compares and copies property values of the plain kinds, from integers to
 * planes. Typed text enters through SetFromText, which reads it into locals with the NGPropValText
 * helpers; numbers, vectors and booleans then pass to the typed setter, so text and engine input
 * meet the same checks there. Values share their property info by reference count, and several
 * methods cast it to the info class of their own kind, so a constructor must be given an info of
 * the matching class or null. Outcomes go to an optional status word, where kUnchanged marks an
 * accepted input that equals the held one.
 */
#include "NGPropVal.h"

#include "NGPropInfo.h"
#include "NGPropValText.h"

#include "XJOTolerance.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

using namespace NGPropValText;

// The kind comes from the concrete class, not from the info. A null info is allowed: the property
// id is then -1 and there are no limits or items to check against. The reference retained here
// keeps the info alive even if its table goes first.
NGPropVal::NGPropVal(int kind, NGPropInfo* info, bool temporary)
    : m_iKind(kind), m_iPropertyID(info ? info->m_iPropertyID : -1), m_pInfo(info),
      m_bEnabled(true), m_bTemporary(temporary)
{
    if (m_pInfo)
        XJRefCountClass::Retain(m_pInfo);
}

// Gives back the one reference taken by the constructor. Copying is deleted in the class, which
// keeps the two calls paired.
NGPropVal::~NGPropVal()
{
    if (m_pInfo)
        XJRefCountClass::Release(m_pInfo);
}

// Turns a status word into one message. A word without any flag from the table, such as 0 or
// kUnchanged alone, gives false, so callers should ask only after a refusal. The text pointer may
// be null when just the answer is wanted.
bool NGPropVal::GetStatusText(int status, XJString* text)
{
    // The order of the entries is the priority, because the loop stops at the first hit: 12
    // (kIllegal and kOutOfRange together) reads "Illegal parameter value". A new flag needs an
    // entry here to get its own message.
    static const struct
    {
        int flag;
        const char* text;
    } kTexts[] = {{kMissing, "Missing parameter value"},
                  {kIncomplete, "Incomplete parameter value"},
                  {kIllegal, "Illegal parameter value"},
                  {kOutOfRange, "Parameter value is out of range"},
                  {kAmbiguous, "Ambiguous parameter value"},
                  {kGeneralError, "General error"},
                  {kNotInSection, "The result cannot be selected as it is not defined for the "
                                  "current result section"}};
    for (const auto& entry : kTexts)
        if (status & entry.flag)
        {
            if (text)
                *text = entry.text;
            return true;
        }
    if (text)
        *text = "Unknown error";
    return false;
}

// ---------------------------------------------------------------------------
// Int

NGPropValInt::NGPropValInt(NGPropInfo* info, bool temporary)
    : NGPropVal(NGPropInfo::kInt, info, temporary), m_iValue(0), m_iSpinMinimum(0),
      m_iSpinMaximum(100), m_iSpinStep(5)
{
}

// Compares through the virtual getter without a kind check, so the other value is expected to be
// of the same property; a boolean that is on would equal the integer 1.
bool NGPropValInt::IsEqual(const NGPropVal* other) const
{
    return other && other->GetInt() == m_iValue;
}

XJString NGPropValInt::GetText() const
{
    return XJString::Format("%d", m_iValue);
}

// Only separates blank, unreadable and readable text; the limits are left to SetInt, which also
// writes the final status.
bool NGPropValInt::SetFromText(const XJString& text, int* status)
{
    if (IsBlank(text))
    {
        SetStatus(status, kMissing);
        return false;
    }
    int v = 0;
    // The largest int means "no value" to the infos, so it is not a value.
    if (!ReadInt(~text, &v) || v == NGPropInfoInt::kNoLimit)
    {
        SetStatus(status, kIllegal);
        return false;
    }
    return SetInt(v, status);
}

// Both limits are inclusive: with a minimum of 1 and a maximum of 10, 10 is taken and 0 is
// refused. The positive-only flag refuses 0 as well, whatever the minimum. On refusal the old
// value stays.
bool NGPropValInt::SetInt(int value, int* status)
{
    const NGPropInfoInt* info = static_cast<const NGPropInfoInt*>(m_pInfo);
    if (info && ((info->m_bPositiveOnly && value <= 0) ||
                 (info->HasMinimum() && value < info->m_iMinimum) ||
                 (info->HasMaximum() && value > info->m_iMaximum)))
    {
        SetStatus(status, kOutOfRange);
        return false;
    }
    // The comparison has to come before the assignment, or each accepted value would be reported
    // as unchanged.
    SetStatus(status, value == m_iValue ? kUnchanged : 0);
    m_iValue = value;
    return true;
}

// The copied number is checked against this value's own info, so a copy can be refused. A null
// source returns false without writing the status.
bool NGPropValInt::CopyFrom(const NGPropVal* other, int* status)
{
    return other && SetInt(other->GetInt(), status);
}

// ---------------------------------------------------------------------------
// Float

NGPropValFloat::NGPropValFloat(NGPropInfo* info, bool temporary)
    : NGPropVal(NGPropInfo::kFloat, info, temporary), m_fValue(0.0f), m_fSliderLow(0.0f),
      m_fSliderHigh(0.0f), m_bAuto(false)
{
}

// The auto flag is part of the value: two equal numbers differ when only one of them is automatic.
// The slider bounds are display state and are not compared. The kind check is needed before the
// cast.
bool NGPropValFloat::IsEqual(const NGPropVal* other) const
{
    if (!other || other->GetKind() != NGPropInfo::kFloat)
        return false;
    const NGPropValFloat* f = static_cast<const NGPropValFloat*>(other);
    return f->m_fValue == m_fValue && f->m_bAuto == m_bAuto;
}

// While auto is on the number is hidden here, although it is still held and GetFloat still returns
// it. The short %g form is for display and may lose digits, which is why saving has its own text.
XJString NGPropValFloat::GetText() const
{
    if (m_bAuto)
        return XJString("auto");
    return XJString::Format("%g", static_cast<double>(m_fValue));
}

namespace NGPropValFloatImpl
{
// Six decimals where they read back as the same float; a number they do
// not hold (a scale of 1e-8 would be saved as 0) gets the digits it needs.
XJString SaveNumber(float value)
{
    // For example 0.5 gives "0.500000", which reads back equal and is used. 1e-8 gives "0.000000",
    // which does not, so it is written as "9.99999994e-09"; nine significant digits are enough to
    // restore any finite float exactly.
    const XJString fixed = XJString::Format("%f", static_cast<double>(value));
    if (static_cast<float>(std::strtod(~fixed, nullptr)) == value)
        return fixed;
    return XJString::Format("%.9g", static_cast<double>(value));
}
} // namespace NGPropValFloatImpl

XJString NGPropValFloat::GetSaveText() const
{
    using NGPropValFloatImpl::SaveNumber;
    return SaveNumber(m_fValue) + " " + SaveNumber(m_fSliderLow) + " " + SaveNumber(m_fSliderHigh) +
           (m_bAuto ? " 1" : " 0");
}

// Converting a float outside the int range is undefined in C++, so both ends are cut off first.
// The tests are negated so that NaN enters the first branch, where it is not below zero and gives
// 0. The upper bound is 2147483648 because a float cannot hold 2147483647. Otherwise 2.9 gives 2
// and -2.9 gives -2.
int NGPropValFloat::GetInt() const
{
    // Cut toward zero, within the int range.
    if (!(m_fValue > -2147483648.0f))
        return m_fValue < 0.0f ? INT32_MIN : 0;
    if (!(m_fValue < 2147483648.0f))
        return INT32_MAX;
    return static_cast<int>(m_fValue);
}

bool NGPropValFloat::SetFromText(const XJString& text, int* status)
{
    if (IsBlank(text))
    {
        SetStatus(status, kMissing);
        return false;
    }
    float v = 0.0f;
    const int kind = ReadFloatWord(~text, &v);
    // Numbers above 2.99e38 are refused because the infos use that region for a field that is not
    // set.
    if (kind != kNumber || v > 2.99e38f)
    {
        const NGPropInfoFloat* info = static_cast<const NGPropInfoFloat*>(m_pInfo);
        // The word is accepted in any case, but only where the info allows it. The held number is
        // left alone, so turning auto off later brings it back.
        if (kind != kNotFinite && info && info->m_bAutoAllowed && text.CompareNoCase("auto") == 0)
        {
            SetStatus(status, m_bAuto ? kUnchanged : 0);
            m_bAuto = true;
            return true;
        }
        SetStatus(status, kIllegal);
        return false;
    }
    m_bAuto = false;
    return SetFloat(v, status);
}

// Stores a finite number within the info's limits and leaves the auto flag alone. Limits are
// inclusive, and a limit that is not set is skipped through IsSet.
bool NGPropValFloat::SetFloat(float value, int* status)
{
    if (!std::isfinite(value))
    {
        SetStatus(status, kIllegal);
        return false;
    }
    const NGPropInfoFloat* info = static_cast<const NGPropInfoFloat*>(m_pInfo);
    if (info && ((info->m_bPositiveOnly && !(value > 0.0f)) ||
                 (NGPropInfoFloat::IsSet(info->m_fMinimum) && value < info->m_fMinimum) ||
                 (NGPropInfoFloat::IsSet(info->m_fMaximum) && value > info->m_fMaximum)))
    {
        SetStatus(status, kOutOfRange);
        return false;
    }
    SetStatus(status, value == m_fValue ? kUnchanged : 0);
    m_fValue = value;
    return true;
}

bool NGPropValFloat::CopyFrom(const NGPropVal* other, int* status)
{
    if (!other || other->GetKind() != NGPropInfo::kFloat)
        return false;
    const NGPropValFloat* f = static_cast<const NGPropValFloat*>(other);
    // A local status stands in for a null one, because the result of SetFloat is corrected below
    // when the auto flag differs.
    int local = 0;
    int* st = status ? status : &local;
    if (!SetFloat(f->m_fValue, st))
        return false;
    // SetFloat compares numbers only. If both hold 2.0 but only one is automatic, it reports
    // kUnchanged, and this clears it.
    if (f->m_bAuto != m_bAuto)
        *st &= ~kUnchanged;
    m_bAuto = f->m_bAuto;
    return true;
}

// Accepts shorter texts: each missing word leaves its field as it was, except that a missing or
// unreadable number counts as 0. That 0 still has to pass the limits. A word that is read as not
// finite makes the call return false and keeps the held number.
bool NGPropValFloat::SetFromSaveText(const XJString& text)
{
    const std::vector<XJString> words = SplitWords(text);
    float value = 0.0f;
    const int kind = words.empty() ? kNumber : ReadFloatWord(~words[0], &value);
    if (kind == kNotNumber)
        value = 0.0f;
    float bound = 0.0f;
    // Going through a local keeps the old bound when the word is not a number.
    if (words.size() > 1 && ReadFloatWord(~words[1], &bound) == kNumber)
        m_fSliderLow = bound;
    if (words.size() > 2 && ReadFloatWord(~words[2], &bound) == kNumber)
        m_fSliderHigh = bound;
    if (words.size() > 3)
    {
        const int flag = ReadFlag(words[3]);
        // A negative result means the word is not a flag, and the current auto state stays.
        if (flag >= 0)
            m_bAuto = flag == 1;
    }
    // A file is outside input like a typed command: a value the limits
    // refuse (a model scale of 0) is not taken from it either.
    return kind != kNotFinite && SetFloat(value, nullptr);
}

// ---------------------------------------------------------------------------
// String and Html

NGPropValString::NGPropValString(NGPropInfo* info, bool temporary)
    : NGPropVal(NGPropInfo::kString, info, temporary), m_text("")
{
}

// Lets a derived class carry its own kind code while it uses the text handling of this one.
NGPropValString::NGPropValString(int kind, NGPropInfo* info, bool temporary)
    : NGPropVal(kind, info, temporary), m_text("")
{
}

// Kinds without a string of their own return an empty one from the base getter, so an empty text
// equals them; the other value should be of the same property.
bool NGPropValString::IsEqual(const NGPropVal* other) const
{
    return other && other->GetString() == XJString(~m_text);
}

// Any text is a valid string, blank included, so nothing is refused. The status is not written,
// and a caller that reads it must set it beforehand.
bool NGPropValString::SetFromText(const XJString& text, int*)
{
    m_text = ~text;
    return true;
}

bool NGPropValString::SetString(const XJString& text)
{
    m_text = ~text;
    return true;
}

bool NGPropValString::CopyFrom(const NGPropVal* other, int*)
{
    return other && SetString(other->GetString());
}

NGPropValHtml::NGPropValHtml(NGPropInfo* info, bool temporary)
    : NGPropValString(NGPropInfo::kHtml, info, temporary)
{
}

// ---------------------------------------------------------------------------
// Vector

NGPropValVector::NGPropValVector(NGPropInfo* info, bool temporary)
    : NGPropVal(NGPropInfo::kVector, info, temporary), m_vector(0.0f, 0.0f, 0.0f)
{
}

// Compares the components exactly, without a tolerance.
bool NGPropValVector::IsEqual(const NGPropVal* other) const
{
    if (!other)
        return false;
    const XJVector v = other->GetVector();
    return v.x == m_vector.x && v.y == m_vector.y && v.z == m_vector.z;
}

XJString NGPropValVector::GetText() const
{
    return XJString::Format("%g %g %g", static_cast<double>(m_vector.x),
                            static_cast<double>(m_vector.y), static_cast<double>(m_vector.z));
}

bool NGPropValVector::SetFromText(const XJString& text, int* status)
{
    if (IsBlank(text))
    {
        SetStatus(status, kMissing);
        return false;
    }
    float v[3];
    bool notFinite = false;
    // The array is filled only as far as numbers were read, so it must not be used until the count
    // is checked: "1 2" gives 2 and is refused as incomplete. The not-finite case is tested first
    // so that it is reported as illegal rather than as too few numbers.
    const int n = ReadFloats(~text, v, 3, &notFinite);
    if (notFinite)
    {
        SetStatus(status, kIllegal);
        return false;
    }
    if (n < 3)
    {
        SetStatus(status, kIncomplete);
        return false;
    }
    return SetVector(XJVector(v[0], v[1], v[2]), status);
}

// Repeats the finite check for vectors that do not come from text. All three components must pass
// before any is stored.
bool NGPropValVector::SetVector(const XJVector& v, int* status)
{
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
    {
        SetStatus(status, kIllegal);
        return false;
    }
    const bool same = v.x == m_vector.x && v.y == m_vector.y && v.z == m_vector.z;
    SetStatus(status, same ? kUnchanged : 0);
    m_vector = v;
    return true;
}

bool NGPropValVector::CopyFrom(const NGPropVal* other, int* status)
{
    return other && SetVector(other->GetVector(), status);
}

// ---------------------------------------------------------------------------
// Bool

NGPropValBool::NGPropValBool(NGPropInfo* info, bool temporary)
    : NGPropVal(NGPropInfo::kBool, info, temporary), m_bValue(false)
{
}

bool NGPropValBool::IsEqual(const NGPropVal* other) const
{
    return other && other->GetBool() == m_bValue;
}

XJString NGPropValBool::GetText() const
{
    return XJString(m_bValue ? "on" : "off");
}

// Works on a trimmed, lower-case copy, so "ON" and "Yes" are accepted. Blank text matches no word
// and is reported as illegal, not as missing.
bool NGPropValBool::SetFromText(const XJString& text, int* status)
{
    XJString word(~text);
    word.Trim(true);
    word.MakeLower();
    if (word == "on" || word == "true" || word == "yes" || word == "1")
        return SetBool(true, status);
    if (word == "off" || word == "false" || word == "no" || word == "0")
        return SetBool(false, status);
    SetStatus(status, kIllegal);
    return false;
}

bool NGPropValBool::SetBool(bool value, int* status)
{
    SetStatus(status, value == m_bValue ? kUnchanged : 0);
    m_bValue = value;
    return true;
}

// Any non-zero number counts as on, so 2 and -1 both set true and GetInt then returns 1.
bool NGPropValBool::SetInt(int value, int* status)
{
    return SetBool(value != 0, status);
}

bool NGPropValBool::CopyFrom(const NGPropVal* other, int* status)
{
    return other && SetBool(other->GetBool(), status);
}

// ---------------------------------------------------------------------------
// Enum

NGPropValEnum::NGPropValEnum(NGPropInfo* info, bool temporary)
    : NGPropVal(NGPropInfo::kEnum, info, temporary), m_iIndex(0)
{
}

// The value is a position in the info's item lists. Without infos on both sides, the values are
// equal only if neither has one and the indices match. With them, the lists must have equal
// lengths; their contents are not compared.
bool NGPropValEnum::IsEqual(const NGPropVal* other) const
{
    if (!other || other->GetKind() != NGPropInfo::kEnum)
        return false;
    const NGPropValEnum* e = static_cast<const NGPropValEnum*>(other);
    const NGPropInfoEnum* a = static_cast<const NGPropInfoEnum*>(m_pInfo);
    const NGPropInfoEnum* b = static_cast<const NGPropInfoEnum*>(e->m_pInfo);
    if (!a || !b)
        return a == b && e->m_iIndex == m_iIndex;
    return a->m_itemValues.GetNumItems() == b->m_itemValues.GetNumItems() &&
           a->m_itemKeywords.GetNumItems() == b->m_itemKeywords.GetNumItems() &&
           a->m_itemLabels.GetNumItems() == b->m_itemLabels.GetNumItems() &&
           e->m_iIndex == m_iIndex;
}

// The index is checked on each read because CopyFrom takes one over without looking at the item
// lists. Out of range gives an empty text here and -1 in GetInt.
XJString NGPropValEnum::GetText() const
{
    const NGPropInfoEnum* info = static_cast<const NGPropInfoEnum*>(m_pInfo);
    if (!info || m_iIndex < 0 || m_iIndex >= info->m_itemKeywords.GetNumItems())
        return XJString("");
    return info->m_itemKeywords[m_iIndex];
}

int NGPropValEnum::GetInt() const
{
    const NGPropInfoEnum* info = static_cast<const NGPropInfoEnum*>(m_pInfo);
    if (!info || m_iIndex < 0 || m_iIndex >= info->m_itemValues.GetNumItems())
        return -1;
    return info->m_itemValues[m_iIndex];
}

bool NGPropValEnum::SetFromText(const XJString& text, int* status)
{
    if (IsBlank(text))
    {
        SetStatus(status, kMissing);
        return false;
    }
    const NGPropInfoEnum* info = static_cast<const NGPropInfoEnum*>(m_pInfo);
    int index = -1;
    if (info)
    {
        // A full match is tried before prefixes, so a keyword that begins another one can still be
        // chosen: with "line" and "lines", typing "line" selects the first, while the prefix
        // search alone would find two.
        for (int i = 0; i < info->m_itemKeywords.GetNumItems() && index < 0; ++i)
            if (info->m_itemKeywords[i].CompareNoCase(text) == 0)
                index = i;
    }
    if (index < 0)
    {
        int count = 0;
        if (info)
            index = info->FindKeywordByPrefix(text, &count);
        if (index < 0)
        {
            // The count tells the two failures apart: several keywords begin with the text, or
            // none does. Without an info it stays 0 and the text is illegal.
            SetStatus(status, count > 1 ? kAmbiguous : kIllegal);
            return false;
        }
    }
    SetStatus(status, index == m_iIndex ? kUnchanged : 0);
    m_iIndex = index;
    return true;
}

// Takes an item value, not an index. With item values 0, 5 and 10, setting 5 stores index 1, and
// GetInt gives 5 back; setting 1 is refused.
bool NGPropValEnum::SetInt(int value, int* status)
{
    const NGPropInfoEnum* info = static_cast<const NGPropInfoEnum*>(m_pInfo);
    const int index = info ? info->m_itemValues.Find(value) : -1;
    if (index < 0)
    {
        SetStatus(status, kIllegal);
        return false;
    }
    SetStatus(status, index == m_iIndex ? kUnchanged : 0);
    m_iIndex = index;
    return true;
}

// Copies the position, not the item value, so both values must use the same item lists for the
// copy to mean the same item.
bool NGPropValEnum::CopyFrom(const NGPropVal* other, int* status)
{
    if (!other || other->GetKind() != NGPropInfo::kEnum)
        return false;
    const int index = static_cast<const NGPropValEnum*>(other)->m_iIndex;
    SetStatus(status, index == m_iIndex ? kUnchanged : 0);
    m_iIndex = index;
    return true;
}

// ---------------------------------------------------------------------------
// Color

NGPropValColor::NGPropValColor(NGPropInfo* info, bool temporary)
    : NGPropVal(NGPropInfo::kColor, info, temporary), m_red(0), m_green(0), m_blue(0)
{
}

bool NGPropValColor::IsEqual(const NGPropVal* other) const
{
    if (!other)
        return false;
    const XJColor c = other->GetColor();
    return c.r == m_red && c.g == m_green && c.b == m_blue;
}

XJString NGPropValColor::GetText() const
{
    return XJString::Format("%d %d %d", m_red, m_green, m_blue);
}

// Expects three whole numbers from 0 to 255, as in "255 128 0". Fewer are incomplete, and one
// outside the range refuses the whole colour.
bool NGPropValColor::SetFromText(const XJString& text, int* status)
{
    if (IsBlank(text))
    {
        SetStatus(status, kMissing);
        return false;
    }
    int c[3];
    if (ReadInts(~text, c, 3) < 3)
    {
        SetStatus(status, kIncomplete);
        return false;
    }
    // Has to run before the casts below: as an unsigned char, 256 would become 0 and -1 would
    // become 255.
    for (int v : c)
        if (v < 0 || v > 255)
        {
            SetStatus(status, kIllegal);
            return false;
        }
    // SetColor has no status parameter, so the comparison with the old colour is made here, before
    // it is overwritten.
    const bool same = c[0] == m_red && c[1] == m_green && c[2] == m_blue;
    SetStatus(status, same ? kUnchanged : 0);
    SetColor(static_cast<unsigned char>(c[0]), static_cast<unsigned char>(c[1]),
             static_cast<unsigned char>(c[2]));
    return true;
}

bool NGPropValColor::SetColor(unsigned char red, unsigned char green, unsigned char blue)
{
    m_red = red;
    m_green = green;
    m_blue = blue;
    return true;
}

// The status is not written. The colour is read through the virtual getter, which gives black for
// kinds that have none.
bool NGPropValColor::CopyFrom(const NGPropVal* other, int*)
{
    if (!other)
        return false;
    const XJColor c = other->GetColor();
    return SetColor(c.r, c.g, c.b);
}

// ---------------------------------------------------------------------------
// FloatRange

NGPropValFloatRange::NGPropValFloatRange(NGPropInfo* info, bool temporary)
    : NGPropVal(NGPropInfo::kFloatRange, info, temporary), m_range(0.0f, 0.0f)
{
}

bool NGPropValFloatRange::IsEqual(const NGPropVal* other) const
{
    return other && other->GetRange() == m_range;
}

XJString NGPropValFloatRange::GetText() const
{
    return XJString::Format("%g %g", static_cast<double>(m_range.min),
                            static_cast<double>(m_range.max));
}

bool NGPropValFloatRange::SetFromText(const XJString& text, int* status)
{
    if (IsBlank(text))
    {
        SetStatus(status, kMissing);
        return false;
    }
    float v[2];
    bool notFinite = false;
    const int n = ReadFloats(~text, v, 2, &notFinite);
    if (notFinite)
    {
        SetStatus(status, kIllegal);
        return false;
    }
    if (n < 2)
    {
        SetStatus(status, kIncomplete);
        return false;
    }
    // The lower end may equal the upper one but not exceed it: "2 2" is accepted and "3 2" is
    // illegal, not swapped. Ends above 2.99e38 are refused like single floats.
    if (v[0] > 2.99e38f || v[1] > 2.99e38f || v[0] > v[1])
    {
        SetStatus(status, kIllegal);
        return false;
    }
    const XJFloatRange range(v[0], v[1]);
    SetStatus(status, range == m_range ? kUnchanged : 0);
    m_range = range;
    return true;
}

// Stores the range as given; the order and size checks are made in SetFromText. CopyFrom uses this
// path too and writes no status.
bool NGPropValFloatRange::SetRange(const XJFloatRange& range)
{
    m_range = range;
    return true;
}

bool NGPropValFloatRange::CopyFrom(const NGPropVal* other, int*)
{
    return other && SetRange(other->GetRange());
}

// ---------------------------------------------------------------------------
// Plane

NGPropValPlane::NGPropValPlane(NGPropInfo* info, bool temporary)
    : NGPropVal(NGPropInfo::kPlane, info, temporary), m_plane{0.0f, 0.0f, 0.0f, 0.0f}
{
}

namespace NGPropValPlaneImpl
{
// Divides all four numbers by the length of the normal, the first three, so that multiples of one
// equation become the same. A zero normal has no direction and is passed through unchanged, which
// avoids a division by zero.
void Normalised(const float in[4], float out[4])
{
    const float length = std::sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
    for (int i = 0; i < 4; ++i)
        out[i] = length > 0.0f ? in[i] / length : in[i];
}
} // namespace NGPropValPlaneImpl

// Compares the planes rather than their numbers: 0 0 2 4 and 0 0 1 2 both become 0 0 1 2 and are
// equal within the tolerance. The opposite normal, 0 0 -1 -2, is a different value because signs
// are kept.
bool NGPropValPlane::IsEqual(const NGPropVal* other) const
{
    if (!other || other->GetKind() != NGPropInfo::kPlane)
        return false;
    float a[4];
    float b[4];
    NGPropValPlaneImpl::Normalised(m_plane, a);
    NGPropValPlaneImpl::Normalised(static_cast<const NGPropValPlane*>(other)->m_plane, b);
    for (int i = 0; i < 4; ++i)
        if (!XJFloatEqual(a[i], b[i]))
            return false;
    return true;
}

XJString NGPropValPlane::GetText() const
{
    return XJString::Format("%g %g %g %g", static_cast<double>(m_plane[0]),
                            static_cast<double>(m_plane[1]), static_cast<double>(m_plane[2]),
                            static_cast<double>(m_plane[3]));
}

// Keeps the four numbers as typed, without scaling them, so GetText shows the user's own equation.
// The status of accepted text is 0 even when the plane is the same as before.
bool NGPropValPlane::SetFromText(const XJString& text, int* status)
{
    if (IsBlank(text))
    {
        SetStatus(status, kMissing);
        return false;
    }
    float v[4];
    bool notFinite = false;
    const int n = ReadFloats(~text, v, 4, &notFinite);
    if (notFinite)
    {
        SetStatus(status, kIllegal);
        return false;
    }
    if (n < 4)
    {
        SetStatus(status, kIncomplete);
        return false;
    }
    SetStatus(status, 0);
    for (int i = 0; i < 4; ++i)
        m_plane[i] = v[i];
    return true;
}

void NGPropValPlane::GetPlane(float plane[4]) const
{
    for (int i = 0; i < 4; ++i)
        plane[i] = m_plane[i];
}

// Unlike IsEqual, this compares number by number: setting 0 0 2 4 over 0 0 1 2 counts as a change.
// The comparison must finish before the copy starts.
bool NGPropValPlane::SetPlane(const float plane[4], int* status)
{
    bool same = true;
    for (int i = 0; i < 4; ++i)
        same = same && plane[i] == m_plane[i];
    SetStatus(status, same ? kUnchanged : 0);
    for (int i = 0; i < 4; ++i)
        m_plane[i] = plane[i];
    return true;
}

// The kind is checked first because the four numbers are read directly from the other object after
// the cast. Null or another kind returns false and leaves the status as it was.
bool NGPropValPlane::CopyFrom(const NGPropVal* other, int* status)
{
    if (!other || other->GetKind() != NGPropInfo::kPlane)
        return false;
    return SetPlane(static_cast<const NGPropValPlane*>(other)->m_plane, status);
}

// ---------------------------------------------------------------------------
// Void

NGPropValVoid::NGPropValVoid(NGPropInfo* info, bool temporary)
    : NGPropVal(NGPropInfo::kVoid, info, temporary)
{
}
