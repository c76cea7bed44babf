// Result ranges of a frame set (legend ranges follow what the frames
// show), its contour-line refresh and its part legend.
#include "XJOFrameSet.h"

#include "XJOClock.h"
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOPart.h"

namespace XJFrameSetResultsImpl
{
// With both ids at -1, SetResultRange and ResultRangeChanged apply to every result that has scalar
// settings.
bool IsUndefinedID(const XJResultID& id)
{
    return id.resultID == -1 && id.secondID == -1;
}
} // namespace XJFrameSetResultsImpl

void XJFrameSet::UpdateContourLines()
{
    for (int i = 0; i < m_frames.GetNumItems(); ++i)
    {
        XJFrame* frame = m_frames[i];
        for (int k = 0; frame && k < frame->GetNumParts(); ++k)
            if (XJPart* part = frame->GetPart(k))
                part->UpdateContourLines();
    }
}

// Joins the ranges of all frames, so one legend fits the whole animation: frames showing 2 to 5
// and 4 to 9 give 2 to 9. The range is reset first and stays invalid, with false returned, when no
// frame has values.
bool XJFrameSet::GetDisplayedScalarRange(const XJResultID& id, XJFloatRange& range) const
{
    range = XJFloatRange();
    for (int i = 0; i < m_frames.GetNumItems(); ++i)
    {
        XJFloatRange frameRange;
        if (m_frames[i] && m_frames[i]->GetDisplayedScalarRange(id, frameRange))
            range.Extend(frameRange);
    }
    return range.IsValid();
}

// When nothing is displayed for the result, the legend keeps the range it has.
bool XJFrameSet::SetFullResultRange(const XJResultID& id)
{
    XJFloatRange range;
    if (!GetDisplayedScalarRange(id, range))
        return false;
    return SetResultRange(id, range.min, range.max);
}

// Gives the legends of the matching results a new range and refreshes the frames. Passing min
// greater than max, such as 1 and 0, asks for the displayed range of each result instead. The
// answer is true even when no settings match the id, provided there are settings at all.
bool XJFrameSet::SetResultRange(const XJResultID& id, float min, float max)
{
    if (m_scalarSettings.GetNumItems() == 0)
        return false;
    const bool all = XJFrameSetResultsImpl::IsUndefinedID(id);
    for (int i = 0; i < m_scalarSettings.GetNumItems(); ++i)
    {
        const XJScalarSettings* settings = m_scalarSettings[i];
        if (!settings || (!all && !(settings->GetResultID() == id)))
            continue;
        XJResultID key = settings->GetResultID();
        XJColorLegend* legend = GetColorLegend(XJColorLegend::kResultLegend, key);
        XJFloatRange range(min, max);
        // A return here ends the loop, so results earlier in the list keep the range they have
        // just been given.
        if (min > max && !GetDisplayedScalarRange(settings->GetResultID(), range))
            return false;
        // The legend must have its range before ResultRangeChanged runs: that call passes false
        // for force and relies on the legend's changed flag to force the refresh.
        if (legend)
            legend->SetRange(range, true);
        ResultRangeChanged(settings->GetResultID(), false);
    }
    return true;
}

// Brings fringes, contour lines and trace legends of every frame in line with the legends of the
// matching results. Results without scalar settings are passed over, even when their id is given.
void XJFrameSet::ResultRangeChanged(const XJResultID& id, bool force)
{
    // Switched off for the length of the update and on again after the loop; an early return added
    // between the two would leave the flags off.
    SetPartDataFlags(false);
    XJClockTimer stopwatch;
    const bool all = XJFrameSetResultsImpl::IsUndefinedID(id);
    for (int i = 0; i < m_scalarSettings.GetNumItems(); ++i)
    {
        const XJScalarSettings* settings = m_scalarSettings[i];
        if (!settings || (!all && !(settings->GetResultID() == id)))
            continue;
        XJResultID key = settings->GetResultID();
        XJColorLegend* legend = GetColorLegend(XJColorLegend::kResultLegend, key);
        // Held per result, so a changed legend forces only its own result and not those after it
        // in the list.
        bool forced = force;
        if (legend && legend->GetChanged())
            forced = true;
        for (int f = 0; f < m_frames.GetNumItems(); ++f)
            if (m_frames[f])
                m_frames[f]->UpdateFringesAndContours(settings->GetResultID(), forced);
        // Cleared only after all frames are done; from then on the legend no longer forces a
        // refresh until it changes again.
        if (legend)
            legend->SetChanged(false);
    }
    PostDebugInfo("Fringes and contour lines updated, time used: %s",
                  ~stopwatch.FormatElapsedSeconds());
    SetPartDataFlags(true);
    IncrementDrawRevision();
}

// Finds or creates the single part legend and rewrites its levels from the part attributes, level
// i standing for part i. Needs a database.
bool XJFrameSet::UpdatePartLegend()
{
    if (!GetDatabase())
        return false;
    const XJResultID undefined;
    XJColorLegend* legend = m_pColorLegendHandler->FindLegend(XJColorLegend::kPartLegend, undefined);
    if (!legend)
    {
        legend = CreateColorLegend();
        if (!legend)
            return SetAllocError(
                XJMakeErrorLocation("XJOFrameSet", "XJFrameSet::UpdatePartLegend()", 4462));
        legend->SetLegendType(XJColorLegend::kPartLegend);
        if (m_pColorLegendHandler->AddLegend(legend) < 0)
        {
            // The handler refused it: it is still ours.
            delete legend;
            return SetAllocError(
                XJMakeErrorLocation("XJOFrameSet", "XJFrameSet::UpdatePartLegend()", __LINE__));
        }
        legend->SetDescription("Parts");
        OnLegendCreated(legend);
    }
    legend->SetLegendMode(0);
    const int n = m_partAttributes.GetNumItems();
    // The levels must exist before GetLevel is called below. A missing attribute record leaves its
    // level without an id, name or colour from here.
    if (!legend->SetNumLevels(n, true))
        return false;
    for (int i = 0; i < n; ++i)
    {
        const XJFrameSetPartAttributes* record = m_partAttributes[i];
        if (!record)
            continue;
        int partID = -1;
        int modelID = -1;
        record->GetPartIDs(&partID, &modelID);
        XJColorLegendLevel& level = legend->GetLevel(i);
        level.levelID = partID;
        level.name = GetPartName(i);
        // The cast cuts off the fraction: a component of 0.5 gives 127.5 and is stored as 127.
        const XJColorF& diffuse = record->m_material.m_aDiffuse[0];
        const XJColor color(static_cast<uint8_t>(diffuse.r * 255.0f),
                            static_cast<uint8_t>(diffuse.g * 255.0f),
                            static_cast<uint8_t>(diffuse.b * 255.0f));
        level.SetColor(color, 255);
        // Parts without a name show model before part: part 7 of model 2 becomes "Part 2,7".
        if (level.name.IsBlank())
            level.name = XJString::Format("Part %d,%d", modelID, partID);
    }
    return true;
}
