/*
 * Moves values between a scalar result's property page and the two engine objects behind it, the
 * colour legend and the scalar settings. ReadValue and ApplyValue both start from Lookup, which
 * finds that pair for the case's current section. The legend mode, the datum and the two in-use
 * flags are kept in this object and decide how a later range, step or level edit lays out the
 * levels. An edit that is not refused ends in UpdateFringes, which recolours the frames if the
 * legend asks for it. SaveExtra and LoadExtra carry custom levels through the project; loaded ones
 * wait here until kCustomLegend is applied on.
 */
#include "NGPOScalar.h"

#include "NGCustomLegend.h"
#include "NGDialogHooks.h"
#include "NGGlobals.h"
#include "NGPODerived.h"
#include "NGPropInfo.h"
#include "NGPropertiesCase.h"
#include "NGUILink.h"

#include "XJOColorLegend.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetSettings.h"
#include "XJOXmlDocument.h"

#include <cmath>

namespace ng_po_scalar
{
// Marks a datum that was never set. It is assigned and compared as the same constant, so the exact
// comparison in ReadValue is reliable.
constexpr float kNoDatum = 1.0e30f;

// Compares exactly: ranges that differ in the last bit of one end count as different.
bool SameRange(const XJFloatRange& a, const XJFloatRange& b)
{
    return a.min == b.min && a.max == b.max;
}
} // namespace ng_po_scalar

// Starts in levels mode with no datum in use, so the levels follow the range alone until a datum
// is applied.
NGPOScalar::NGPOScalar()
    : NGPropertiesObject(1), m_iLegendMode(kLevelsMode), m_fDatum(ng_po_scalar::kNoDatum),
      m_bDatumInUse(false), m_bCustomLegendInUse(false)
{
    SetClassName("NGPOScalar");
}

NGPOScalar::~NGPOScalar() = default;

XJResultID NGPOScalar::ResultID() const
{
    // The case's current section, as far as the result has it; an
    // undefined id stands for the case's fringe result.
    return ng_po_derived::CaseResultID(*this, 0);
}

// Relies on a frame set being there: ApplyValue gets here only after Lookup has succeeded, which
// needs one.
void NGPOScalar::UpdateFringes(XJColorLegend* legend) const
{
    // Edits that touch only the settings leave here without walking the frames, so those cases
    // must update visibility or contour lines themselves.
    if (!legend->GetNeedsUpdate())
        return;
    legend->UpdateColorTables();
    XJFrameSet* frameSet = GetFrameSet();
    XJResultID id = ResultID();
    if (id.resultID < 0)
        id = frameSet->GetFrameGenerator()->GetFringeResultID();
    // Parts keep colours made from the old tables: make them again.
    for (int i = 0; i < frameSet->GetNumFrames(); ++i)
        if (XJFrame* frame = frameSet->GetFrame(i))
            frame->UpdateFringesAndContours(id, true);
}

// The outputs count only when the result is true: a legend may already be written when the
// settings turn out to be missing.
bool NGPOScalar::Lookup(XJColorLegend** legend, XJScalarSettings** settings) const
{
    XJFrameSet* frameSet = GetFrameSet();
    if (!frameSet)
        return false;
    const XJResultID resolved = ResultID();
    // Each call gets its own copy of the resolved id, so a call that alters its argument cannot
    // mislead the next one.
    XJResultID id = resolved;
    *legend = frameSet->GetColorLegend(XJColorLegend::kResultLegend, id);
    if (!*legend || frameSet->GetNumScalarSettings() < 1)
        return false;
    id = resolved;
    *settings = frameSet->GetScalarSettings(id);
    return *settings != nullptr;
}

// Levels mode keeps the number of levels and steps mode keeps the step size: with 10 levels the
// count stays 10, with steps of 5 the size stays 5. Callers check m_bDatumInUse first, as the
// marker for an unset datum would otherwise become the anchor.
void NGPOScalar::LayOutAroundDatum(XJColorLegend* legend) const
{
    if (m_iLegendMode == kLevelsMode)
        legend->SetNumLevelsAround(legend->GetNumLevels(), m_fDatum);
    else
        legend->SetLevelsFromAnchor(m_fDatum, legend->GetUniformLevelSize());
}

// An index without a value is no error and reads as unchanged. A case without legend or settings
// returns false and leaves the value as it was.
bool NGPOScalar::ReadValue(int index, int* status)
{
    SetStatusWord(status, NGPropVal::kUnchanged);
    NGPropVal* value = GetValue(index);
    if (!value)
        return true;
    XJColorLegend* legend = nullptr;
    XJScalarSettings* settings = nullptr;
    if (!Lookup(&legend, &settings))
        return false;
    SetStatusWord(status, 0);
    // Reading can alter the legend here: one without levels is given a single level before
    // anything is taken from it.
    if (legend->GetNumLevels() < 1)
        legend->SetNumLevels(1, true);
    int set = 0;
    switch (value->GetPropertyID())
    {
    case kAutoRange:
        value->SetBool(settings->GetAutoFullRange(), &set);
        break;
    case kRange:
        // The comparison has to come before SetRange, which overwrites the old value it needs.
        if (ng_po_scalar::SameRange(value->GetRange(), legend->GetRange()))
            set = NGPropVal::kUnchanged;
        value->SetRange(legend->GetRange());
        break;
    case kDatum:
        // The first read fills in the legend's minimum. The number then stays when the range
        // changes, but while the datum is automatic the layouts start from the range's current
        // minimum and not from it.
        if (m_fDatum == ng_po_scalar::kNoDatum)
            m_fDatum = legend->GetRange().min;
        value->SetFloat(m_fDatum, &set);
        if (auto* datum = dynamic_cast<NGPropValFloat*>(value))
            datum->SetAuto(!m_bDatumInUse);
        break;
    case kMode:
        value->SetInt(m_iLegendMode, &set);
        break;
    case kStepSize:
        value->SetFloat(legend->GetUniformLevelSize(), &set);
        break;
    case kLevels:
        value->SetInt(legend->GetNumLevels(), &set);
        break;
    case kFiltering:
        value->SetBool(settings->GetFilter(), &set);
        break;
    case kFilterRange:
    {
        XJFloatRange range = settings->GetVisibleRange();
        // A visible range of 0 to 0 stands for one never set. With a legend from 2 to 8 the page
        // then shows 2 to 8, while the settings keep their zeros until filtering is switched on.
        if (range.min == 0.0f && range.max == 0.0f)
            range = legend->GetRange();
        if (ng_po_scalar::SameRange(value->GetRange(), range))
            set = NGPropVal::kUnchanged;
        value->SetRange(range);
        break;
    }
    case kFilterPartNoResult:
        value->SetBool(settings->GetFilterPartsNoResult(), &set);
        break;
    case kLogScaling:
        value->SetBool(legend->IsLogarithmic(), &set);
        break;
    // These always count as changed.
    case kLegendColoring:
        value->SetInt(legend->GetColorScheme(), nullptr);
        break;
    case kContinuous:
        value->SetBool(legend->GetLegendMode() == 1, nullptr);
        break;
    case kVisibleItemsRange:
        value->SetBool(settings->GetComputeMinMaxVisItems(), nullptr);
        break;
    case kUserScaling:
        value->SetFloat(settings->GetUserScaling(), nullptr);
        break;
    case kInformation:
    {
        // As for the legend, an id the section does not fit stands for the
        // fringe result.
        XJResultID id = ResultID();
        if (id.resultID < 0)
            id = GetFrameSet()->GetFrameGenerator()->GetFringeResultID();
        value->SetString(InfoPage(id));
        break;
    }
    default:
        // The custom-legend entries hold no engine value.
        break;
    }
    return FinishRead(value, set, status);
}

// A refused value returns from its case at once, so neither the recolouring nor FinishApply at the
// end runs for it.
bool NGPOScalar::ApplyValue(int index, int* status, int* updateFlags)
{
    SetStatusWord(status, 0);
    if (updateFlags)
        *updateFlags = 0;
    NGPropVal* value = GetValue(index);
    XJColorLegend* legend = nullptr;
    XJScalarSettings* settings = nullptr;
    if (!value)
        return false;
    // The first message is for an object with an id whose result the current section lacks;
    // otherwise the case itself lacks the legend or the settings.
    if (!Lookup(&legend, &settings))
        return Refuse(ResultID().resultID < 0 && GetID() >= 0
                          ? "The scalar result is not defined for the current result section"
                          : "The view case holds no legend or scalar settings for the result");
    XJFrameSet* frameSet = GetFrameSet();
    int flags = 0;
    // Cases that cannot tell whether anything changed leave this true and so count as a change.
    bool changed = true;
    switch (value->GetPropertyID())
    {
    case kAutoRange:
        settings->SetAutoFullRange(value->GetBool());
        if (value->GetBool())
        {
            // The ranges are computed first, then the levels are laid out around the datum, and
            // the page's range is read back last so that it shows the outcome. Switching off
            // leaves the legend's range as it stands.
            frameSet->UpdateLegendRanges(nullptr);
            if (m_bDatumInUse)
                LayOutAroundDatum(legend);
            RefreshValue(kRange);
        }
        break;
    case kRange:
    {
        const XJFloatRange range = value->GetRange();
        // Equal ends are accepted here, unlike in the filter range: 5 to 5 passes, 6 to 5 is
        // illegal.
        if (range.min > 2.99e38f || range.max > 2.99e38f || range.min > range.max)
        {
            SetStatusWord(status, NGPropVal::kIllegal);
            return false;
        }
        // The range is set before the datum layout, so that the datum has the last word on where
        // the levels lie.
        changed = legend->SetRange(range, true);
        if (m_bDatumInUse)
            LayOutAroundDatum(legend);
        RefreshValue(kRange);
        break;
    }
    case kDatum:
    {
        const auto* datum = dynamic_cast<const NGPropValFloat*>(value);
        m_fDatum = value->GetFloat();
        // Only a float value that is not marked automatic puts the datum in use. Going back to
        // automatic lays the levels out from the range again, by count in levels mode or by step
        // from the minimum in steps mode.
        m_bDatumInUse = datum && !datum->IsAuto();
        if (m_bDatumInUse)
            LayOutAroundDatum(legend);
        else if (m_iLegendMode == kLevelsMode)
            legend->SetNumLevels(legend->GetNumLevels(), true);
        else
            legend->SetLevelsFromAnchor(legend->GetRange().min, legend->GetUniformLevelSize());
        break;
    }
    case kMode:
        if (value->GetInt() == m_iLegendMode)
        {
            changed = false;
            break;
        }
        // The new mode sets no step or count of its own. The value that now governs the layout is
        // read back from the legend, so the page shows what the legend really holds.
        m_iLegendMode = value->GetInt();
        if (m_iLegendMode == kStepsMode)
        {
            // Steps are even in the values; a logarithmic scale has none.
            legend->SetLogarithmicMode(false, true);
            RefreshValue(kStepSize);
            RefreshValue(kLogScaling);
        }
        else
            RefreshValue(kLevels);
        break;
    case kStepSize:
    {
        const float step = value->GetFloat();
        const float length = legend->GetRange().GetLength();
        // The tests run in this order so that a zero, negative or NaN step is refused before the
        // division. Over a range of 0 to 10, a step of 2 gives 5 steps and passes, 0.05 gives
        // about 200 and is refused, and 10 is refused because it is not below the length.
        if (!(step > 0.0f) || static_cast<int>(length / step) > kMaxSteps || !(step < length))
        {
            SetStatusWord(status, NGPropVal::kIllegal);
            return false;
        }
        legend->SetLevelsFromAnchor(m_bDatumInUse ? m_fDatum : legend->GetRange().min, step);
        break;
    }
    case kLevels:
    {
        const int levels = value->GetInt();
        // The two limits answer differently: 0 is refused with a message, 101 only gets the
        // illegal status, and 100 passes.
        if (levels < 1)
            return Refuse("A legend needs at least one level");
        if (levels > kMaxSteps)
        {
            SetStatusWord(status, NGPropVal::kIllegal);
            return false;
        }
        const int before = legend->GetNumLevels();
        if (m_bDatumInUse)
            legend->SetNumLevelsAround(levels, m_fDatum);
        else
            legend->SetNumLevels(levels, true);
        // The legend's own count decides and not the requested one, so applying the present count
        // again is no change although the levels were laid out anew.
        changed = legend->GetNumLevels() != before;
        settings->SetNumContourLevels(-1);
        break;
    }
    case kFiltering:
        changed = settings->SetFilter(value->GetBool());
        flags |= 1;
        // Filtering switched on with the range still unset starts from the legend's full range; a
        // filter of 0 to 0 would otherwise be in force. A range chosen earlier is kept.
        if (value->GetBool() && settings->GetVisibleRange().min == 0.0f &&
            settings->GetVisibleRange().max == 0.0f)
        {
            settings->SetVisibleRange(legend->GetRange().min, legend->GetRange().max);
            RefreshValue(kFilterRange);
        }
        break;
    case kFilterRange:
    {
        const XJFloatRange range = value->GetRange();
        // Written as a negated comparison so that NaN ends are refused along with empty and
        // reversed ranges.
        if (!(range.max > range.min))
        {
            ReportError("Illegal range. Min must be less than max.");
            SetStatusWord(status, NGPropVal::kIllegal);
            return false;
        }
        changed = settings->SetVisibleRange(range.min, range.max);
        // The visible range belongs to the settings and not to the legend, so the final
        // UpdateFringes may do nothing for it. Fringes and contour lines are therefore updated
        // here, and only on a real change.
        if (changed)
        {
            frameSet->UpdateFringeVisibility(true);
            frameSet->UpdateContourLines();
        }
        break;
    }
    case kFilterPartNoResult:
        changed = settings->SetFilterPartsNoResult(value->GetBool());
        if (changed)
            frameSet->UpdateFringeVisibility(true);
        break;
    case kLogScaling:
        // The levels are laid out again over the same range, at once.
        changed = legend->SetLogarithmicMode(value->GetBool(), true);
        if (changed && settings->GetAutoFullRange())
            frameSet->UpdateLegendRanges(nullptr);
        RefreshValue(kRange);
        break;
    case kLegendColoring:
    {
        // Out-of-range results shown as undefined keep their own colours.
        const NGPropertiesCase* viewCase = NGPropertiesCase::Of(frameSet);
        legend->SetColorScheme(value->GetInt(),
                               !(viewCase && viewCase->GetShowOutOfRangeResultsAsGray()));
        flags |= 1;
        break;
    }
    case kContinuous:
        legend->SetTexturedFringes(true);
        if (value->GetBool())
        {
            legend->SetLegendMode(1);
            legend->SetNumInterpContourLevels(512);
        }
        else
        {
            legend->SetLegendMode(0);
            // Leaving the continuous legend goes back to the count held by the page's levels
            // value; the legend's own count serves only when the object has no such value.
            const NGPropVal* levels = FindValue(kLevels);
            legend->SetNumLevels(levels ? levels->GetInt() : legend->GetNumLevels(), true);
        }
        break;
    case kVisibleItemsRange:
        settings->SetComputeMinMaxVisItems(value->GetBool());
        flags |= 17;
        break;
    case kCustomLegend:
        if (value->GetBool())
        {
            m_bCustomLegendInUse = true;
            if (m_pLoadedLegend)
            {
                // The levels the project was saved with.
                m_pLoadedLegend->ApplyTo(legend);
                // The saved levels are given once. Applying on again later finds none and leaves
                // the levels edited since then alone. LoadExtra must therefore have run before
                // this value is applied.
                m_pLoadedLegend.reset();
                if (frameSet)
                    frameSet->Touch();
                flags |= 1;
            }
        }
        else if (m_bCustomLegendInUse)
        {
            // A custom legend given up: back to the case's default legend.
            // Off that was off already (every project opened applies it,
            // after the levels and the continuous legend) keeps the legend
            // as those values made it.
            m_bCustomLegendInUse = false;
            legend->SetNumLevels(0, true);
            if (frameSet)
                frameSet->OnLegendCreated(legend);
            flags |= 1;
        }
        else
            changed = false;
        break;
    // Without a dialog hook nothing opens, and the apply still succeeds.
    case kCustomLegendDialog:
        // Modal from the page and from a command file alike: the command
        // waits until the user closes the dialog.
        if (auto open = NGGetDialogHooks().customLegends)
            open(legend, frameSet);
        break;
    case kUserScaling:
        settings->SetUserScaling(value->GetFloat());
        // Legend texts show the values times the scaling.
        legend->SetScaling(0.0f, value->GetFloat());
        break;
    default:
        ReportError("Internal error applying properties.");
        return false;
    }
    UpdateFringes(legend);
    return FinishApply(value, changed, flags, status, updateFlags);
}

// Only enables and disables values; neither the legend nor the settings are touched.
void NGPOScalar::ApplyDependencies(NGPropVal* value)
{
    if (!value)
        return;
    const bool on = value->GetInt() != 0;
    switch (value->GetPropertyID())
    {
    case kAutoRange:
        SetValueEnabled(kRange, !on, true);
        SetValueEnabled(kVisibleItemsRange, on, true);
        break;
    case kMode:
    {
        const int mode = value->GetInt();
        SetValueEnabled(kStepSize, mode == kStepsMode, true);
        SetValueEnabled(kLevels, mode == kLevelsMode, true);
        SetValueEnabled(kLogScaling, mode == kLevelsMode, true);
        break;
    }
    case kFiltering:
        SetValueEnabled(kFilterRange, on, true);
        SetValueEnabled(kFilterPartNoResult, on, true);
        break;
    // Switching off runs the mode's rule instead of enabling all three values, because the mode
    // decides which are open: the step size in steps mode, the level count and logarithmic scaling
    // in levels mode.
    case kContinuous:
        SetValueEnabled(kMode, !on, true);
        SetValueEnabled(kDatum, !on, true);
        if (on)
            for (int id : {kStepSize, kLevels, kLogScaling})
                SetValueEnabled(id, false, true);
        else
            RunRule(kMode);
        break;
    // Values that hang on another value are left out of the first loop. Switching on disables them
    // outright, while switching off lets the rules of the mode and the automatic range decide.
    case kCustomLegend:
        for (int id : {kAutoRange, kDatum, kMode, kFiltering, kFilterRange, kFilterPartNoResult,
                       kLegendColoring, kInformation, kContinuous})
            SetValueEnabled(id, !on, true);
        SetValueEnabled(kCustomLegendDialog, on, true);
        if (on)
            for (int id : {kRange, kVisibleItemsRange, kStepSize, kLevels, kLogScaling})
                SetValueEnabled(id, false, true);
        else
        {
            RunRule(kMode);
            RunRule(kAutoRange);
        }
        break;
    default:
        break;
    }
}

// Having nothing to save counts as success; false means an element could not be added. The levels
// come from the legend in use, so edits made since loading are saved too.
bool NGPOScalar::SaveExtra(TiXmlElement* element) const
{
    const NGPropVal* use = FindValue(kCustomLegend);
    XJColorLegend* legend = nullptr;
    XJScalarSettings* settings = nullptr;
    if (!element || !use || !use->GetBool() || !Lookup(&legend, &settings))
        return true;
    TiXmlElement* own = XJXmlElement::AddTextElement(element, "CustomLegend", "");
    if (!own)
        return false;
    for (int i = 0; i < legend->GetNumLevels(); ++i)
    {
        // Only the level's top colour is written, so a loaded level has a single colour.
        const XJColorLegendLevel& level = legend->GetLevel(i);
        TiXmlElement* e = XJXmlElement::AddTextElement(own, "Level", "");
        if (!e)
            return false;
        XJXmlElement::SetAttributeFloat(e, "Min", level.range.min);
        XJXmlElement::SetAttributeFloat(e, "Max", level.range.max);
        XJXmlElement::SetAttributeInt(e, "R", level.topColor.r);
        XJXmlElement::SetAttributeInt(e, "G", level.topColor.g);
        XJXmlElement::SetAttributeInt(e, "B", level.topColor.b);
    }
    return true;
}

void NGPOScalar::LoadExtra(const TiXmlElement* element)
{
    // Dropped first, so that a project without custom levels does not inherit those of an earlier
    // load.
    m_pLoadedLegend.reset();
    const TiXmlElement* own = element ? element->FirstChildElement("CustomLegend") : nullptr;
    if (!own)
        return;
    // Built apart and handed over only when every level was accepted; until then the member stays
    // empty.
    auto loaded = std::make_unique<NGCustomLegend>();
    for (const TiXmlElement* e = own->FirstChildElement("Level"); e;
         e = e->NextSiblingElement("Level"))
    {
        const XJFloatRange range(XJXmlElement::GetAttributeFloat(e, "Min", 0.0f),
                                 XJXmlElement::GetAttributeFloat(e, "Max", 0.0f));
        // A missing channel becomes 128, and only the low byte is kept: 300 becomes 44.
        const auto byte = [e](const char* name)
        { return static_cast<unsigned char>(XJXmlElement::GetAttributeInt(e, name, 128) & 0xff); };
        // A level the legend refuses (From above To) leaves the saved
        // legend out rather than half of it.
        if (!loaded->AddLevel(range, byte("R"), byte("G"), byte("B")))
            return;
    }
    // An element without levels leaves nothing waiting, so applying the custom legend on keeps the
    // legend's present levels.
    if (loaded->GetNumLevels() > 0)
        m_pLoadedLegend = std::move(loaded);
}
