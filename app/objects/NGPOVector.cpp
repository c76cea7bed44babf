#include "NGPOVector.h"

#include "NGPODerived.h"
#include "NGPropInfo.h"

#include "XJOFrameSet.h"
#include "XJOFrameSetSettings.h"

#include <cmath>

namespace ng_po_vector
{
// Fills a range of zeros with the result's own range over the frames.
void FillEmptyRange(XJFrameSet* frameSet, const XJResultID& id, XJFloatRange* range)
{
    if (std::fabs(range->min) >= 1.0e-30f || std::fabs(range->max) >= 1.0e-30f)
        return;
    XJFloatRange values;
    if (frameSet->GetVectorRange(values, id))
        *range = values;
}
} // namespace ng_po_vector

NGPOVector::NGPOVector() : NGPropertiesObject(2)
{
    SetClassName("NGPOVector");
}

NGPOVector::~NGPOVector() = default;

XJResultID NGPOVector::ResultID() const
{
    return ng_po_derived::CaseResultID(*this, 1);
}

XJVectorSettings* NGPOVector::FindSettings()
{
    XJFrameSet* frameSet = GetFrameSet();
    if (!frameSet)
    {
        Refuse("The view case of the vector result was not found");
        return nullptr;
    }
    // A sectioned result's settings are kept under its section: the one
    // shown is the case's current section.
    const XJResultID id = ResultID();
    if (id.resultID < 0)
    {
        Refuse("The vector result is not defined for the current result section");
        return nullptr;
    }
    XJVectorSettings* settings =
        frameSet->GetNumVectorSettings() > 0 ? frameSet->GetVectorSettings(id) : nullptr;
    if (!settings)
        Refuse("The view case holds no vector settings for the result (it is not shown as "
               "vectors)");
    return settings;
}

bool NGPOVector::ReadValue(int index, int* status)
{
    SetStatusWord(status, NGPropVal::kUnchanged);
    NGPropVal* value = GetValue(index);
    if (!value)
        return true;
    const XJVectorSettings* settings = FindSettings();
    if (!settings)
        return false;
    SetStatusWord(status, 0);
    int set = 0;
    switch (value->GetPropertyID())
    {
    case kMode:
        value->SetInt(settings->GetAutoScale() ? 1 : 0, &set);
        break;
    case kScaleRelative:
        value->SetFloat(settings->GetMaxVectorModelExtentRatio(), &set);
        break;
    case kScaleAbsolute:
        value->SetFloat(settings->GetScaleFactor(), &set);
        break;
    case kColoring:
        value->SetInt(settings->GetColorMode(), &set);
        break;
    case kColor:
    {
        const XJColor& c = settings->GetColor();
        if (value->GetColor() == c)
            set = NGPropVal::kUnchanged;
        value->SetColor(c.r, c.g, c.b);
        break;
    }
    case kLineWidth:
        value->SetInt(settings->GetLineWidth(), &set);
        break;
    case kArrowType:
        value->SetInt(settings->GetVectorType(), &set);
        break;
    case kArrowSize:
        value->SetFloat(settings->GetArrowSize(), &set);
        break;
    case kFiltering:
        value->SetBool(settings->GetFilter(), &set);
        break;
    case kFilterRange:
    case kClampRange:
    {
        const XJFloatRange& range = value->GetPropertyID() == kFilterRange
                                        ? settings->GetVisibleRange()
                                        : settings->GetClampRange();
        const XJFloatRange before = value->GetRange();
        if (before.min == range.min && before.max == range.max)
            set = NGPropVal::kUnchanged;
        value->SetRange(range);
        break;
    }
    case kClamping:
        value->SetBool(settings->GetClamp(), &set);
        break;
    case kNullPoints:
        value->SetBool(settings->GetNullVectorPoints(), &set);
        break;
    case kNullThreshold:
        value->SetFloat(settings->GetNullVectorThreshold(), &set);
        break;
    case kDrawSkipBy:
        value->SetInt(settings->GetDrawSkipBy(), &set);
        break;
    case kInteriorVectors:
        value->SetBool(!settings->GetShowOnlyRefNodes(), &set);
        break;
    case kDrawMode:
        value->SetInt(settings->GetDrawMode(), &set);
        break;
    case kDisplayOffset:
        value->SetVector(settings->GetDisplayOffset(), &set);
        break;
    case kInformation:
        value->SetString(InfoPage(ResultID()));
        break;
    default:
        break;
    }
    return FinishRead(value, set, status);
}

bool NGPOVector::ApplyValue(int index, int* status, int* updateFlags)
{
    SetStatusWord(status, 0);
    if (updateFlags)
        *updateFlags = 0;
    NGPropVal* value = GetValue(index);
    XJVectorSettings* settings = value ? FindSettings() : nullptr;
    if (!settings)
        return false;
    XJFrameSet* frameSet = GetFrameSet();
    const XJResultID id = ResultID();
    bool changed = true;
    switch (value->GetPropertyID())
    {
    case kMode:
    {
        const bool relative = value->GetInt() != 0;
        changed = settings->SetAutoScale(relative);
        if (relative)
            frameSet->UpdateVectorAutoScale(XJResultID());
        else
            // The arrows keep their length: the factor becomes the
            // automatic one.
            frameSet->SetVectorScaleFactor(id, settings->GetAutoScaleFactor());
        RefreshValue(kScaleAbsolute);
        RefreshValue(kScaleRelative);
        break;
    }
    case kScaleRelative:
        // A negative ratio is refused, not passed over as if it were set.
        if (value->GetFloat() < 0.0f)
        {
            SetStatusWord(status, NGPropVal::kIllegal);
            return false;
        }
        changed = settings->SetMaxVectorModelExtentRatio(value->GetFloat());
        frameSet->UpdateVectorAutoScale(id);
        break;
    case kScaleAbsolute:
        changed = frameSet->SetVectorScaleFactor(id, value->GetFloat());
        break;
    case kColoring:
        settings->SetColorMode(value->GetInt());
        break;
    case kColor:
        settings->SetColor(value->GetColor());
        break;
    case kLineWidth:
        settings->SetLineWidth(value->GetInt());
        break;
    case kArrowType:
        settings->SetVectorType(value->GetInt());
        break;
    case kArrowSize:
        settings->SetArrowSize(value->GetFloat());
        break;
    case kNullPoints:
        settings->SetNullVectorPoints(value->GetBool());
        break;
    case kNullThreshold:
        settings->SetNullVectorThreshold(value->GetFloat());
        break;
    case kDrawSkipBy:
        settings->SetDrawSkipBy(value->GetInt());
        break;
    case kInteriorVectors:
        settings->SetShowOnlyRefNodes(!value->GetBool());
        break;
    case kFiltering:
    case kClamping:
    {
        const bool filter = value->GetPropertyID() == kFiltering;
        const bool on = value->GetBool();
        if (filter)
            settings->SetFilter(on);
        else
            settings->SetClamp(on);
        if (on)
        {
            XJFloatRange range = filter ? settings->GetVisibleRange() : settings->GetClampRange();
            ng_po_vector::FillEmptyRange(frameSet, id, &range);
            if (filter)
                settings->SetVisibleRange(range.min, range.max);
            else
                settings->SetClampRange(range.min, range.max);
            RefreshValue(filter ? kFilterRange : kClampRange);
        }
        break;
    }
    case kFilterRange:
    case kClampRange:
    {
        const bool filter = value->GetPropertyID() == kFilterRange;
        const XJFloatRange range = value->GetRange();
        // The range the settings hold already is no change, whatever it is:
        // a project saves the unset range (0 0) and applies it on opening.
        const XJFloatRange& held = filter ? settings->GetVisibleRange() : settings->GetClampRange();
        if (range.min == held.min && range.max == held.max)
        {
            changed = false;
            break;
        }
        // A filter needs max above min; a clamp may hold one length. A
        // reversed range is refused, not reported as set.
        if (filter ? !(range.max > range.min) : range.max < range.min)
        {
            ReportError("Illegal range. Min must be less than max.");
            SetStatusWord(status, NGPropVal::kIllegal);
            return false;
        }
        changed = filter ? settings->SetVisibleRange(range.min, range.max)
                         : settings->SetClampRange(range.min, range.max);
        break;
    }
    case kDrawMode:
        changed = settings->SetDrawMode(value->GetInt());
        break;
    case kDisplayOffset:
        changed = settings->SetDisplayOffset(value->GetVector());
        break;
    default:
        ReportError("Internal error applying properties.");
        return false;
    }
    return FinishApply(value, changed, 0, status, updateFlags);
}

void NGPOVector::ApplyDependencies(NGPropVal* value)
{
    if (!value)
        return;
    const int on = value->GetInt();
    switch (value->GetPropertyID())
    {
    case kMode:
        SetValueEnabled(kScaleRelative, on != 0, true);
        SetValueEnabled(kScaleAbsolute, on == 0, true);
        break;
    case kFiltering:
        SetValueEnabled(kFilterRange, on != 0, true);
        break;
    case kClamping:
        SetValueEnabled(kClampRange, on != 0, true);
        break;
    default:
        break;
    }
}
