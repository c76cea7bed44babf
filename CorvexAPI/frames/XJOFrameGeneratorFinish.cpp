// What a generation completes after its state loop: colour legends and
// scalar and vector settings for every result in use, per-part item
// colours, and the synthesised interstate and mode-shape frames.
#include "XJOFrameGenerator.h"

#include "XJOClock.h"
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODataElementResults.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOInfoHandler.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPartDisplacements.h"
#include "XJOPartItemColors.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJORef.h"

#include <climits>
#include <cmath>
#include <memory>
#include <new>
#include <set>

namespace XJFrameGeneratorFinishImpl
{
// Goes into the error locations built below, so these errors carry the generator's name and not
// that of this file.
const char* const kSource = "XJOFrameGenerator";

// Whether some record of the list has the result as its mapped scalar. Null records are passed
// over, so an empty list or one of nulls gives false.
bool Maps(const XJDerivedObjectList& list, const XJResultID& id)
{
    for (int i = 0; i < list.GetCount(); ++i)
    {
        const XJDerivedObjectSettings* record = list.GetRecord(i);
        if (record && record->GetMappedScalarResultID() == id)
            return true;
    }
    return false;
}

// Whether some record of a list of one kind names the result in the field
// the getter reads (its contour result, its iso result).
template <class Record, class Get>
bool Uses(const XJDerivedObjectList& list, const XJResultID& id, Get get)
{
    for (int i = 0; i < list.GetCount(); ++i)
    {
        const XJDerivedObjectSettings* record = list.GetRecord(i);
        // The cast is unchecked, so the caller must name the record type the list really holds:
        // XJCutPlane for the cut plane manager's list, XJIsoVolume for the iso volume manager's. A
        // mismatch is undefined behaviour, not a false result.
        if (record && get(*static_cast<const Record*>(record)) == id)
            return true;
    }
    return false;
}

// Holds one reference to an object while a part may still refuse it.
template <class T> using Holding = XJRef<T>;

// A new object, held until a part takes it; null when it cannot be had.
template <class T> class Made : public Holding<T>
{
  public:
    // The nothrow form turns running out of memory into a null reference, so users test Get()
    // before the first call on the object.
    Made() : Holding<T>(new (std::nothrow) T) {}
};

// -1 stands for no values at all, as distinct from an existing but empty array, which gives 0. Two
// results without data would compare equal at -1, hence the extra test for >= 0 where counts are
// compared.
int NumValues(const XJPartScalarResult* r)
{
    const XJDataPartScalarResult* d = r ? r->GetDataPartResult() : nullptr;
    return d && d->GetValues() ? d->GetValues()->GetNumItems() : -1;
}

int NumVectors(const XJPartVectorResult* r)
{
    const XJDataPartVectorResult* d = r ? r->GetDataPartResult() : nullptr;
    return d ? d->GetNumVectors() : -1;
}

// Follows the same convention: -1 if the displacements or their display nodes are missing.
int NumDisplacedNodes(const XJPartDisplacements* d)
{
    const XJDisplayNodes* nodes = d ? d->GetDisplayNodes() : nullptr;
    return nodes ? nodes->GetNumNodes() : -1;
}
} // namespace XJFrameGeneratorFinishImpl

// ------------------------------------------------------------------- legends

bool XJFrameGenerator::UpdateScalarAndItemColorLegends()
{
    using XJFrameGeneratorFinishImpl::Maps;
    using XJFrameGeneratorFinishImpl::Uses;
    const XJDatabase* database = GetDatabase();
    if (!database || !m_pFrameSet)
        return false;
    XJColorLegendHandler* handler = m_pFrameSet->GetColorLegendHandler();
    const XJDatabaseMetaData* meta = database->GetMetaData();
    XJResultIDArray ids;
    // This list drives both halves of the result part: legends are found or created for its
    // entries, and further down a legend whose result is not in it counts as unused.
    GetAllScalarResultIDs(ids, true, true, true);
    for (int i = 0; i < ids.GetNumItems(); ++i)
    {
        const XJResultID r = ids.Get(i);
        XJColorLegend* legend = handler->FindLegend(XJColorLegend::kResultLegend, r);
        if (!legend)
        {
            legend = AddNewLegend(XJColorLegend::kResultLegend, r, nullptr);
            if (!legend)
                return false;
            // The frame set is told once, at creation. An existing legend takes the other branch
            // and only has its colour tables rebuilt if it asks for that.
            m_pFrameSet->OnLegendCreated(legend);
        }
        else if (legend->GetNeedsUpdate())
        {
            legend->UpdateColorTables();
        }
        // With automatic description off, the text already on the legend is kept.
        if (!legend->GetAutoDescription())
            continue;
        const XJDerivedObjectList& cuts = m_pFrameSet->GetCutPlaneManager()->GetList();
        const XJDerivedObjectList& surfaces = m_pFrameSet->GetCutSurfaceManager()->GetList();
        const XJDerivedObjectList& isos = m_pFrameSet->GetIsoSurfaceManager()->GetList();
        const XJDerivedObjectList& volumes = m_pFrameSet->GetIsoVolumeManager()->GetList();
        auto contours = [](const auto& record) -> const XJResultID&
        { return record.GetContourLinesResultID(); };
        auto isoResult = [](const auto& record) -> const XJResultID&
        { return record.GetIsoResultID(); };
        const char* use = "";
        // The order of the tests is the order of precedence, and the first use wins. A result that
        // is both fringe and contour is labelled "Frin", and one that is both mapped on a cut
        // plane and drawn as its contour lines is labelled "Cut".
        if (r == m_fringeResultID)
            use = "Frin";
        else if (r == m_contourResultID)
            use = "Cont";
        else if (Maps(cuts, r))
            use = "Cut";
        else if (Uses<XJCutPlane>(cuts, r, contours))
            use = "Cut Cont";
        else if (Maps(surfaces, r))
            use = "CSu";
        else if (Uses<XJCutSurface>(surfaces, r, contours))
            use = "CSu Cont";
        else if (Uses<XJIsoSurface>(isos, r, isoResult))
            use = "Iso";
        else if (Maps(isos, r))
            use = "Iso Map";
        else if (Uses<XJIsoSurface>(isos, r, contours))
            use = "Iso Cont";
        else if (Uses<XJIsoVolume>(volumes, r, isoResult))
            use = "IsoVol";
        else if (Maps(volumes, r))
            use = "IsoVol Map";
        else
        {
            // Particle traces are asked last, so their ID list is built only for a result that
            // none of the uses above claims.
            XJResultIDArray traced;
            m_pFrameSet->GetParticleTraceManager()->GetScalarResultIDs(traced, true);
            if (traced.Find(r) >= 0)
                use = "Particle";
        }
        XJString text = XJString::Format("%s [%i]", use, r.resultID);
        // The name is optional. Result 3 shown as fringe and named Stress becomes "Frin [3]" with
        // "Stress" on a second line; without metadata or a name the first line stands alone.
        const XJDataResultInfo* info = meta ? meta->m_apScalarInfo.FindByID(r.resultID) : nullptr;
        if (info && info->m_sName.GetLength() > 0)
            text += XJString::Format("\n%s", ~info->m_sName);
        legend->SetDescription(text);
    }

    for (int i = 0; i < handler->GetNumLegends(); ++i)
    {
        XJColorLegend* legend = handler->GetLegend(i);
        // Only the tables are given up, the legend stays in the handler. The type test keeps the
        // item legend out of this, since it belongs to no result and would look unused.
        if (legend && legend->GetLegendType() == XJColorLegend::kResultLegend &&
            legend->GetReleaseWhenUnused() && ids.Find(legend->GetResultID()) < 0)
            legend->ReleaseColorTables();
    }

    if (m_iItemColorSource == XJPartItemColors::kSourceNone)
        return true;
    // A default-constructed result ID is the key of the item legend, here and in
    // UpdateItemColors(). Both must use the same key, or the lookup there would miss the legend
    // made here.
    const XJResultID undefined;
    XJColorLegend* legend = handler->FindLegend(XJColorLegend::kItemLegend, undefined);
    bool created = false;
    if (!legend)
    {
        legend = AddNewLegend(XJColorLegend::kItemLegend, undefined,
                              m_iItemColorSource == XJPartItemColors::kSourceSets ? "Sets"
                                                                                   : "User");
        if (!legend)
            return false;
        // Remembered instead of notifying at once, so that the frame set hears of a new item
        // legend only when its levels have been filled in.
        created = true;
    }
    if (m_iItemColorSource == XJPartItemColors::kSourceSets)
        return FillSetColorLegend(legend, created);

    // User property values of the selected models' elements, ascending and
    // each once; the largest int counts as no value.
    std::set<int> values;
    XJDataFEMModelPArray models;
    database->GetLoadedModels(-1, models, &m_stateIDs,
                              m_femModelIDs.GetNumItems() > 0 ? &m_femModelIDs : nullptr);
    for (int m = 0; m < models.GetNumItems(); ++m)
    {
        const XJDataFEMGeometry* geometry = models[m] ? models[m]->GetGeometry() : nullptr;
        for (int p = 0; geometry && p < geometry->GetNumParts(); ++p)
        {
            const XJDataFEMPart* part = geometry->GetPart(p);
            const XJDataFEMElements* elements = part ? part->GetElements() : nullptr;
            // The source ID is checked against each part's own number of properties, as parts can
            // differ. A part without that property yields null and the loop below does not run for
            // it.
            const XJIntArray* property =
                elements && m_iItemColorSourceID >= 0 &&
                        m_iItemColorSourceID < elements->GetNumUserProperties()
                    ? elements->GetUserPropertyArray(m_iItemColorSourceID)
                    : nullptr;
            for (int e = 0; property && e < property->GetNumItems(); ++e)
                if ((*property)[e] != INT_MAX)
                    values.insert((*property)[e]);
        }
    }
    legend->SetLegendMode(0);
    // One level per distinct value: elements with 7, 3, 7 and INT_MAX leave the set {3, 7} and so
    // two levels, level 0 for 3 and level 1 for 7.
    if (!legend->SetNumLevels(int(values.size()), true))
        return SetAllocError(XJMakeErrorLocation(
            XJFrameGeneratorFinishImpl::kSource,
            "XJFrameGenerator::UpdateScalarAndItemColorLegends()", __LINE__));
    int level = 0;
    for (int v : values)
        legend->GetLevel(level++).levelID = v;
    // At this point the level IDs are set but the colours are not yet assigned. Colours follow,
    // and the tables are rebuilt last so that they reflect both.
    if (created)
        m_pFrameSet->OnLegendCreated(legend);
    legend->AssignLevelColors(false, false);
    legend->UpdateColorTables();
    return true;
}

XJColorLegend* XJFrameGenerator::AddNewLegend(int type, const XJResultID& id,
                                              const char* description)
{
    // The location names the calling method, from which both kinds of legend are requested.
    const XJString where = XJMakeErrorLocation(
        XJFrameGeneratorFinishImpl::kSource, "XJFrameGenerator::UpdateScalarAndItemColorLegends()",
        __LINE__);
    std::unique_ptr<XJColorLegend> legend(m_pFrameSet->CreateColorLegend());
    // The comma raises the error first and then yields null, so the failure and its report fit in
    // one return.
    if (!legend)
        return SetAllocError(where), nullptr;
    legend->SetLegendType(type);
    legend->SetResultID(id);
    if (description)
        legend->SetDescription(description);
    // The handler owns the legend once it holds it; a refused one is ours.
    if (m_pFrameSet->GetColorLegendHandler()->AddLegend(legend.get()) < 0)
        return SetAllocError(where), nullptr;
    return legend.release();
}

// Makes one level per set attribute entry of the frame set, in the same order, so level i
// describes entry i. With no entries the legend ends up with no levels, and UpdatePartItemColors()
// then removes the item colours from the parts.
bool XJFrameGenerator::FillSetColorLegend(XJColorLegend* legend, bool newlyCreated)
{
    if (!legend || !m_pFrameSet)
        return false;
    const XJDatabase* database = GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    const int n = m_pFrameSet->GetNumSetAttributes();
    legend->SetLegendMode(0);
    if (!legend->SetNumLevels(n, true))
        return SetAllocError(XJMakeErrorLocation(XJFrameGeneratorFinishImpl::kSource,
                                                 "XJFrameGenerator::FillSetColorLegend()",
                                                 __LINE__));
    for (int i = 0; i < n; ++i)
    {
        XJColorLegendLevel& level = legend->GetLevel(i);
        const XJFrameSetSetAttributes* attributes = m_pFrameSet->GetSetAttributes(i);
        // A missing entry still fills its level. Skipping it would shift the entries after it and
        // break the match between level and attribute index.
        if (!attributes)
        {
            level.SetColor(legend->GetUndefinedColor(), 255);
            level.levelID = -1;
            level.name = "NULL set";
            continue;
        }
        level.SetColor(attributes->GetColor(), 255);
        level.levelID = attributes->GetSetID();
        // Cleared first so that a set without metadata, or with an empty name, falls through to
        // the generated text: set 12 becomes "Set 12". The level ID has to be assigned before
        // this, because the metadata lookup uses it.
        level.name = "";
        const XJDataSetInfo* info = meta ? meta->m_apSetInfo.FindByID(level.levelID) : nullptr;
        if (info)
            level.name = info->GetName();
        if (level.name.GetLength() == 0)
            level.name = XJString::Format("Set %d", level.levelID);
    }
    if (newlyCreated)
        m_pFrameSet->OnLegendCreated(legend);
    legend->UpdateColorTables();
    return true;
}

// ------------------------------------------------------------------ settings

bool XJFrameGenerator::UpdateScalarAndVectorSettings()
{
    if (!m_pFrameSet)
        return false;
    const XJString where = XJMakeErrorLocation(XJFrameGeneratorFinishImpl::kSource,
                                               "XJFrameGenerator::UpdateScalarAndVectorSettings()",
                                               __LINE__);
    // New settings for a result, held by the frame set; null (1002 raised)
    // when they cannot be had.
    auto addScalarSettings = [this, &where](const XJResultID& r) -> XJScalarSettings* {
        std::unique_ptr<XJScalarSettings> settings(new (std::nothrow) XJScalarSettings);
        if (!settings)
            return SetAllocError(where), nullptr;
        settings->SetResultID(r);
        // The pointer is released only after the frame set has accepted the settings. Releasing
        // earlier would leak a refused object, and not releasing after acceptance would delete one
        // the frame set still holds.
        if (!m_pFrameSet->AddScalarSettings(settings.get()))
            return SetAllocError(where), nullptr;
        return settings.release();
    };
    auto addVectorSettings = [this, &where](const XJResultID& r) {
        // Existing settings count as success, so both callers can ask for a result without
        // checking first.
        if (m_pFrameSet->GetVectorSettings(r))
            return true;
        std::unique_ptr<XJVectorSettings> settings(new (std::nothrow) XJVectorSettings);
        if (!settings)
            return SetAllocError(where);
        settings->SetResultID(r);
        if (!m_pFrameSet->AddVectorSettings(settings.get()))
            return SetAllocError(where);
        m_pFrameSet->OnVectorSettingsCreated(settings.release());
        return true;
    };

    XJResultIDArray ids;
    GetAllScalarResultIDs(ids, true, true, true);
    for (int i = 0; i < ids.GetNumItems(); ++i)
    {
        XJResultID r = ids.Get(i);
        // The lookups work on a copy that is set again from r before the second one. Whatever a
        // lookup does to its argument, the range calls below still get the original ID.
        XJResultID key = r;
        XJColorLegend* legend = m_pFrameSet->GetColorLegend(XJColorLegend::kResultLegend, key);
        key = r;
        if (XJScalarSettings* settings = m_pFrameSet->GetScalarSettings(key))
        {
            if (legend && legend->GetNeedsUpdate())
                legend->UpdateColorTables();
            // A range that is not automatic is left as it stands and only announced. With the
            // automatic range on, the full range is set anew in each pass.
            if (!settings->GetAutoFullRange())
            {
                m_pFrameSet->ResultRangeChanged(r, false);
                continue;
            }
            m_pFrameSet->SetFullResultRange(r);
            continue;
        }
        XJScalarSettings* settings = addScalarSettings(r);
        if (!settings)
            return false;
        if (legend && legend->GetNeedsUpdate())
            legend->UpdateColorTables();
        // The callback's answer decides about new settings: on false the range they now have is
        // kept and announced, on true the full range is set.
        if (!m_pFrameSet->OnScalarSettingsCreated(settings))
        {
            m_pFrameSet->ResultRangeChanged(r, true);
            continue;
        }
        TraceMessage("Creating scalar settings and setting full range");
        m_pFrameSet->SetFullResultRange(r);
    }

    GetAllVectorResultIDs(ids, true, true);
    for (int i = 0; i < ids.GetNumItems(); ++i)
        if (!addVectorSettings(ids.Get(i)))
            return false;

    // Element results need both kinds of settings, and either may already exist because the result
    // is also in use as a plain scalar or vector. The two are therefore looked up separately.
    for (int i = 0; i < m_elementResultIDs.GetNumItems(); ++i)
    {
        const XJResultID r = m_elementResultIDs.Get(i);
        if (r.resultID == -1)
            continue;
        XJResultID key = r;
        if (!m_pFrameSet->GetScalarSettings(key))
        {
            XJScalarSettings* settings = addScalarSettings(r);
            if (!settings)
                return false;
            m_pFrameSet->OnScalarSettingsCreated(settings);
        }
        if (!addVectorSettings(r))
            return false;
    }
    return true;
}

// -------------------------------------------------------------- item colours

bool XJFrameGenerator::UpdateItemColors(XJDatabase* database, XJProgress* progress)
{
    if (!m_pFrameSet || !database)
        return false;
    XJClockTimer stopwatch;
    if (m_iItemColorSource == XJPartItemColors::kSourceSets)
    {
        // Set colours need the sets themselves. Those listed in the metadata are requested before
        // the first part is coloured, and a read failure stops the method with the database's
        // error as cause. The other sources skip this.
        XJProgress::Message(progress, "Loading Sets...");
        XJIntArray setIDs;
        if (const XJDatabaseMetaData* meta = database->GetMetaData())
            meta->GetSetIDs(&setIDs);
        if (!database->AddSets(setIDs))
            return SetErrorWithCause(XJMakeErrorLocation(XJFrameGeneratorFinishImpl::kSource,
                                                         "XJFrameGenerator::UpdateItemColors()",
                                                         __LINE__),
                                     *database, kErrFile, "Error reading sets.");
    }
    TraceMessage("UpdateItemColors(): Sets loaded. Time: %s", ~stopwatch.FormatElapsedSeconds());
    const XJResultID undefined;
    XJColorLegend* legend =
        m_pFrameSet->GetColorLegendHandler()->FindLegend(XJColorLegend::kItemLegend, undefined);
    // The smaller count is used because the settings may ask for more frames than the frame set
    // holds, or it may hold frames beyond those the settings describe.
    const int n = GetNumFrames() < m_pFrameSet->GetNumFrames() ? GetNumFrames()
                                                               : m_pFrameSet->GetNumFrames();
    for (int f = 0; f < n; ++f)
    {
        XJFrame* frame = m_pFrameSet->GetFrame(f);
        for (int j = 0; frame && j < frame->GetNumParts(); ++j)
            if (XJPart* part = frame->GetPart(j))
                if (!UpdatePartItemColors(part, legend, database))
                    return false;
    }
    TraceMessage("UpdateItemColors() (set colors) finished. Time: %s",
                 ~stopwatch.FormatElapsedSeconds());
    return true;
}

bool XJFrameGenerator::UpdatePartItemColors(XJPart* part, XJColorLegend* legend,
                                            XJDatabase* database)
{
    if (!part)
        return false;
    // No source, no legend or a legend without levels all mean that there is nothing to index
    // into. The old colours are then removed rather than left showing an earlier selection, and
    // this counts as success.
    if (m_iItemColorSource == XJPartItemColors::kSourceNone || !legend ||
        legend->GetNumLevels() < 1)
    {
        part->SetItemColors(nullptr);
        return true;
    }
    XJFrameGeneratorFinishImpl::Made<XJPartItemColors> colors;
    if (!colors.Get())
        return SetAllocError(XJMakeErrorLocation(XJFrameGeneratorFinishImpl::kSource,
                                                 "XJFrameGenerator::UpdatePartItemColors()",
                                                 __LINE__));
    colors.Get()->SetSource(m_iItemColorSource);
    colors.Get()->SetSourceID(m_iItemColorSourceID);
    // The part is not touched until the indices are computed, so a failure here leaves its
    // previous item colours in place.
    if (!colors.Get()->ComputeItemColorIndices(part, legend, database))
        return SetError(XJMakeErrorLocation(XJFrameGeneratorFinishImpl::kSource,
                                            "XJFrameGenerator::UpdatePartItemColors()", __LINE__),
                        kErrGeneral, "Error computing indices for item colors");
    // The local holder drops its reference on return, so from here on the colours live through the
    // reference the part takes.
    part->SetItemColors(colors.Get());
    return true;
}

// Loads the data that the settings refer to, then adjusts scalar and vector settings. It stops at
// the first state that cannot be read, is not held afterwards, or has none of the listed FEM
// models; states loaded before that stay loaded.
bool XJFrameGenerator::VerifyLoadReferencedData()
{
    XJDatabase* database = GetDatabase();
    if (!database)
        return false;
    XJResultIDArray scalarIDs, vectorIDs;
    XJIntArray displacementIDs, visibilityIDs;
    GetAllScalarResultIDs(scalarIDs, true, true, true);
    GetAllVectorResultIDs(vectorIDs, true, true);
    GetDisplacementResultIDs(displacementIDs);
    GetVisibilityResultIDs(visibilityIDs);
    UpdateScalarAndItemColorLegends();
    XJDataStateLoadSpec spec;
    // The spec holds pointers to members and to the local arrays above, not copies. It must not be
    // used after this method returns, and the lists must not change during the loop.
    spec.m_pModelIDs = &m_femModelIDs;
    spec.m_pScalarResultIDs = &scalarIDs;
    spec.m_pVectorResultIDs = &vectorIDs;
    spec.m_pElementResultIDs = &m_elementResultIDs;
    spec.m_pDisplacementIDs = &displacementIDs;
    spec.m_pTransformationIDs = &m_transformationResultIDs;
    spec.m_pVisibilityIDs = &visibilityIDs;
    const XJString where = XJMakeErrorLocation(XJFrameGeneratorFinishImpl::kSource,
                                               "XJFrameGenerator::VerifyLoadReferencedData()",
                                               __LINE__);
    for (int i = 0; i < m_stateIDs.GetNumItems(); ++i)
    {
        const int id = m_stateIDs[i];
        if (!database->AddState(id, spec, false, nullptr))
            return SetErrorFromObject(where, *database, "Error reading state ID=%d from DataModel",
                                      id);
        // Loaded yet not held is no data: the load itself left no error
        // to take the code from.
        const XJDataState* state = database->GetStateByID(id);
        if (!state)
            return SetErrorWithCause(where, *database, kErrNoData,
                                     "Couldn't find state ID=%d in DataModel.", id);
        // One matching model is enough: with models 1 and 2 listed, a state that has only model 2
        // passes. An empty model list matches nothing and so fails.
        bool found = false;
        for (int m = 0; m < m_femModelIDs.GetNumItems() && !found; ++m)
            found = state->FindFEMModel(m_femModelIDs[m]) >= 0;
        if (!found)
            return SetError(where, kErrNoData,
                            "Couldn't find any of the referenced FEM models in state ID=%d in "
                            "DataModel.",
                            id);
    }
    // Comes after the loop so that the listed states are loaded before ranges are set or
    // announced.
    if (!UpdateScalarAndVectorSettings())
        return false;
    // The frame set needs no test of its own here, because UpdateScalarAndVectorSettings() returns
    // false if there is none. The default result ID names no particular result.
    m_pFrameSet->ResultRangeChanged(XJResultID(), false);
    return true;
}

bool XJFrameGenerator::ForwardUpdatePartLegend()
{
    return m_pFrameSet && m_pFrameSet->UpdatePartLegend();
}

// ------------------------------------------------------- synthesised frames

float XJFrameGenerator::GetModeShapeFactor(int frameIndex) const
{
    // Frame 0 is the unscaled source. The second test also keeps the division below from meeting a
    // zero frame count.
    if (frameIndex < 1 || m_iNumModeShapeFrames < 1)
        return 1.0f;
    const float pi = 3.1415927f;
    const float halfPi = 1.5707964f;
    const float m = float(m_iNumModeShapeFrames);
    // With 4 frames the step is 45 degrees, giving factors 1, 0.71, 0 and -0.71. For positive only
    // it is 22.5 degrees, giving 1, 0.92, 0.71 and 0.38. The end of the range is approached but
    // not reached, since the index stops at 3.
    float angle = (m_bModeShapeOnlyPositive ? halfPi / m : pi / m) * float(frameIndex);
    if (m_bModeShapeBounce)
    {
        // Doubling makes 4 frames run 1, 0, -1, 0, a full cycle that leads back to frame 0. For
        // positive only, angles past 90 degrees are mirrored: frame 3 has 135 degrees, becomes 45,
        // and the run is 1, 0.71, 0, 0.71 with no negative factor.
        angle = 2.0f * angle;
        if (m_bModeShapeOnlyPositive && angle > halfPi)
            angle = pi - angle;
    }
    return std::cos(angle);
}

// Fills the gaps between neighbouring state frames with blended clones. The state frames must
// already stand n + 1 places apart, with the slots between them available for filling. Nothing to
// do, such as a single state or no interstate frames, counts as success.
bool XJFrameGenerator::CreateInterpolatedFrames(XJProgress* progress)
{
    using namespace XJFrameGeneratorFinishImpl;
    const int k = m_stateIDs.GetNumItems();
    if (k <= 0 || !m_pFrameSet)
        return true;
    const int n = m_iNumInterstateFrames;
    const int total = n * (k - 1);
    if (n <= 0 || total <= 0)
        return true;
    XJProgress::Message(progress, "Generating interstate frames...");
    const XJString where = XJMakeErrorLocation(kSource,
                                               "XJFrameGenerator::CreateInterpolatedFrames()",
                                               __LINE__);
    const float crease = m_pFrameSet->GetAttributes().GetNormalEdgeThreshold();
    int made = 0;
    for (int c = 0; c + 1 < k; ++c)
    {
        // With 3 states and n = 4 the state frames are 0, 5 and 10, and the gaps are 1 to 4 and 6
        // to 9.
        const int ia = c * (n + 1);
        const int ib = (c + 1) * (n + 1);
        // Stops at the first state whose frame lies beyond the frame set. With only 6 frames in
        // the example above, the first gap is filled and the second is left alone.
        if (ib >= m_pFrameSet->GetNumFrames())
            break;
        XJFrame* a = m_pFrameSet->GetFrame(ia);
        XJFrame* b = m_pFrameSet->GetFrame(ib);
        for (int i = 0; i < n; ++i)
        {
            const int g = ia + 1 + i;
            // The slot is emptied first, so if cloning or blending fails it holds null and not a
            // frame from an earlier run.
            m_pFrameSet->SetFrame(g, nullptr);
            std::unique_ptr<XJFrame> clone(a ? a->Clone() : nullptr);
            if (!clone)
            {
                XJProgress::SetPercent(progress, 100);
                return SetAllocError(where);
            }
            clone->SetFrameType(XJFrame::kInterstateFrame);
            // The weight of the later state, strictly between 0 and 1: for n = 4 it takes 0.2,
            // 0.4, 0.6 and 0.8, so neither state is repeated.
            const float t = float(i + 1) * (1.0f / float(n + 1));
            const int numParts = clone->GetNumParts();
            for (int j = 0; j < numParts; ++j)
            {
                XJPart* p = clone->GetPart(j);
                const XJPart* pa = j < a->GetNumParts() ? a->GetPart(j) : nullptr;
                const XJPart* pb = b && j < b->GetNumParts() ? b->GetPart(j) : nullptr;
                // Without the same part in the next state there is nothing
                // to blend towards: the clone keeps the earlier state's data.
                if (!p || !pa || !pb)
                    continue;
                // Carries the first failure through the remaining steps of this part, which are
                // then skipped. The test at the end of the part turns it into an error, the
                // unfinished clone is destroyed, and frames finished earlier stay in the frame
                // set.
                bool ok = true;
                // Parts remeshed between the two states have different
                // counts; blending them would mix unrelated items, so the
                // clone keeps what it shares with the earlier state there.
                if (pa->GetDisplacements() && pb->GetDisplacements() &&
                    NumDisplacedNodes(pa->GetDisplacements()) >= 0 &&
                    NumDisplacedNodes(pa->GetDisplacements()) ==
                        NumDisplacedNodes(pb->GetDisplacements()))
                {
                    Made<XJPartDisplacements> d;
                    ok = d.Get() && d.Get()->CreateInterpolatedFromPair(pa->GetDisplacements(),
                                                                        pb->GetDisplacements(), t);
                    if (ok)
                    {
                        p->SetDisplacements(d.Get());
                        // The blended nodes change the shape, so normals taken from the clone's
                        // former shape no longer fit and are computed again from the new
                        // positions.
                        if (d.Get()->GetDisplayNodes() && p->GetPartIFS() &&
                            p->GetPartIFS()->GetIFS())
                        {
                            const XJDataFEMPart* fem = p->GetDataFEMPart();
                            p->GetPartIFS()->ComputeNormals(d.Get()->GetDisplayNodes(),
                                                            m_bSameNormalPerFace,
                                                            fem ? fem->GetElements() : nullptr,
                                                            crease);
                        }
                    }
                }
                if (ok && pa->GetScalarResult() && pb->GetScalarResult() &&
                    NumValues(pa->GetScalarResult()) >= 0 &&
                    NumValues(pa->GetScalarResult()) == NumValues(pb->GetScalarResult()))
                {
                    Made<XJPartScalarResult> r;
                    ok = r.Get() && r.Get()->CreateInterpolatedResult(pa->GetScalarResult(),
                                                                      pb->GetScalarResult(), t);
                    if (ok)
                        p->SetScalarResult(r.Get());
                }
                for (int v = 0; ok && v < p->GetNumVectorResults(); ++v)
                {
                    const XJPartVectorResult* va =
                        v < pa->GetNumVectorResults() ? pa->GetVectorResult(v) : nullptr;
                    const XJPartVectorResult* vb =
                        v < pb->GetNumVectorResults() ? pb->GetVectorResult(v) : nullptr;
                    // A vector result that is missing in one state or differs in count is passed
                    // over on its own; the remaining ones are still blended.
                    if (!va || !vb || NumVectors(va) < 0 || NumVectors(va) != NumVectors(vb))
                        continue;
                    Made<XJPartVectorResult> r;
                    ok = r.Get() && r.Get()->CreateInterpolatedResult(va, vb, t);
                    if (ok)
                        p->SetVectorResult(v, r.Get());
                }
                const XJPartContourLines* ca = pa->GetContourLines();
                const XJPartContourLines* cb = pb->GetContourLines();
                if (ok && ca && cb)
                {
                    const Holding<XJPartContourLines> held(ca->Clone());
                    XJPartContourLines* copy = held.Get();
                    ok = copy != nullptr;
                    if (ok)
                    {
                        // If fringe and contour show the same result, the contour lines take the
                        // data of the clone's scalar result. The scalar step must therefore come
                        // before this one. It also saves a second blend and keeps lines and fringe
                        // on the same values.
                        if (m_fringeResultID == m_contourResultID && p->GetScalarResult())
                        {
                            copy->SetDataPartResult(p->GetScalarResult()->GetDataPartResult());
                        }
                        else if (ca->GetDataPartResult() && cb->GetDataPartResult() &&
                                 ca->GetDataPartResult()->GetNumResults() ==
                                     cb->GetDataPartResult()->GetNumResults())
                        {
                            // Separate contour data is blended into a new object, so the data of
                            // the two state frames stays as it is. If the result counts differ,
                            // this is skipped and the contour copy goes to the part with the data
                            // it was cloned with.
                            Made<XJDataPartScalarResult> data;
                            ok = data.Get() && data.Get()->CreateInterpolatedResult(
                                                   *ca->GetDataPartResult(),
                                                   *cb->GetDataPartResult(), t);
                            if (ok)
                                copy->SetDataPartResult(data.Get());
                            else if (!data.Get())
                                SetAllocError(where);
                        }
                        if (ok)
                            p->SetContourLines(copy);
                    }
                }
                if (!ok)
                {
                    XJProgress::SetPercent(progress, 100);
                    return SetAllocError(where);
                }
            }
            // Ownership passes to the frame set only when all parts are done, so a half-blended
            // frame does not get into it.
            m_pFrameSet->SetFrame(g, clone.release());
            XJProgress::SetStep(progress, ++made, total);
        }
    }
    XJProgress::SetPercent(progress, 100);
    return true;
}

// Turns frame 0 into an animation by replacing the frames after it with scaled clones. Frame 0
// must exist and is itself neither replaced nor scaled. A failure ends the loop with the clones
// made so far left in place.
bool XJFrameGenerator::CreateModeShapeFrames(XJProgress* progress)
{
    using namespace XJFrameGeneratorFinishImpl;
    if (!m_pFrameSet || m_pFrameSet->GetNumFrames() < 1)
        return false;
    XJFrame* source = m_pFrameSet->GetFrame(0);
    if (!source)
        return false;
    XJProgress::Message(progress, "Setting up mode shape animation...");
    const XJString where = XJMakeErrorLocation(kSource, "XJFrameGenerator::CreateModeShapeFrames()",
                                               __LINE__);
    const float crease = m_pFrameSet->GetAttributes().GetNormalEdgeThreshold();
    const int m = m_iNumModeShapeFrames < m_pFrameSet->GetNumFrames() ? m_iNumModeShapeFrames
                                                                      : m_pFrameSet->GetNumFrames();
    for (int i = 1; i < m; ++i)
    {
        m_pFrameSet->SetFrame(i, nullptr);
        // Cloned from frame 0 and not from the previous clone, so the factors do not multiply up:
        // frame 2 has its own factor, not that of frame 1 times its own.
        std::unique_ptr<XJFrame> clone(source->Clone());
        if (!clone)
            return SetAllocError(where);
        clone->SetFrameType(XJFrame::kModeShapeFrame);
        const float f = GetModeShapeFactor(i);
        for (int j = 0; j < clone->GetNumParts() && j < source->GetNumParts(); ++j)
        {
            XJPart* p = clone->GetPart(j);
            const XJPart* q = source->GetPart(j);
            // A part without displacements has no shape to scale and stays as cloned. Its contour
            // lines and scalars are not touched either, since the rest of the loop body is
            // skipped.
            const XJPartDisplacements* d = q ? q->GetDisplacements() : nullptr;
            if (!p || !d)
                continue;
            const XJDataPartDisplacements* data = d->GetDataResult();
            // Displaced nodes that do not match the part's own cannot be
            // scaled between them: the clone keeps what it shares.
            if (!q->GetDisplayNodes() || !d->GetDisplayNodes() ||
                q->GetDisplayNodes()->GetNumNodes() != d->GetDisplayNodes()->GetNumNodes())
                continue;
            Made<XJPartDisplacements> scaled;
            // Works between the part's undisplaced nodes and its displaced ones, so both sets are
            // needed with equal counts. The scale factor stored with the displacement data is
            // passed along, or 1 if there is no such data.
            if (!scaled.Get() ||
                !scaled.Get()->CreateInterpolatedDisplacements(
                    q->GetDisplayNodes(), d->GetDisplayNodes(), f,
                    data ? data->GetScaleFactor() : 1.0f))
                return SetAllocError(where);
            // The new object was built from nodes alone, so the result ID is copied over to keep
            // it tied to the displacement result it came from.
            scaled.Get()->SetResultID(d->GetResultID());
            if (scaled.Get()->GetDisplayNodes() && p->GetPartIFS() && p->GetPartIFS()->GetIFS())
            {
                const XJDataFEMPart* fem = p->GetDataFEMPart();
                if (!p->GetPartIFS()->ComputeNormals(scaled.Get()->GetDisplayNodes(),
                                                     m_bSameNormalPerFace,
                                                     fem ? fem->GetElements() : nullptr, crease))
                    return SetAllocError(where);
            }
            p->SetDisplacements(scaled.Get());
            // The contour lines are cloned with the source's data; the shape factor is not applied
            // to them.
            if (q->GetContourLines())
            {
                const Holding<XJPartContourLines> copy(q->GetContourLines()->Clone());
                if (!copy.Get())
                    return SetAllocError(where);
                p->SetContourLines(copy.Get());
            }
            if (q->GetScalarResult() && m_iModeShapeScalarInterpolation != 0)
            {
                Made<XJPartScalarResult> r;
                // At a shape factor of -0.71, mode 1 passes -0.71, so the scalars change sign with
                // the deflection. The other non-zero modes pass 0.71, so values of opposite
                // deflections look the same.
                const float factor = m_iModeShapeScalarInterpolation == 1 ? f : std::fabs(f);
                if (!r.Get() || !r.Get()->CreateScaledResult(q->GetScalarResult(), factor))
                    return SetAllocError(where);
                p->SetScalarResult(r.Get());
            }
        }
        m_pFrameSet->SetFrame(i, clone.release());
        XJProgress::SetStep(progress, i, m);
    }
    XJProgress::SetPercent(progress, 100);
    return true;
}
