// A frame's refreshes after generation and after changes of legends,
// result selections or displacement settings.
#include "XJOFrame.h"

#include "XJOColorLegend.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPartScalarResult.h"

namespace XJOFrameUpdatesImpl
{
// Each derived object carries its own mapped result id, so only those showing this result are
// recomputed.
template <class Display>
void RefreshMappedScalars(const XJOArray<Display*>& list, const XJResultID& id)
{
    for (int i = 0; i < list.GetNumItems(); ++i)
        if (list[i] && list[i]->GetSettings().GetMappedScalarResultID() == id)
            list[i]->UpdateScalarResults();
}

// Contour lines of the derived objects that draw them for the result.
template <class Display, class Record>
void RefreshContours(const XJOArray<Display*>& list, const XJResultID& id,
                     const Record& (Display::*record)() const)
{
    // The record getter comes in as a member pointer because each display type names it
    // differently, GetCutPlane or GetIsoSurface for instance.
    for (int i = 0; i < list.GetNumItems(); ++i)
        if (list[i] && ((*list[i]).*record)().GetContourLinesResultID() == id)
            list[i]->UpdateContourLines();
}

// The ranges of a result over the parts of derived objects: what the
// frame shows of it when neither the model's parts nor the state hold it
// (objects read already computed from the file).
template <class Display>
void ExtendByDerivedParts(const XJOArray<Display*>& list, const XJResultID& id, bool vectors,
                          XJFloatRange& range)
{
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        // Made anew for each object, so nothing of the previous object's range is counted again.
        XJFloatRangeIds objectRange;
        if (list[i] && (vectors ? list[i]->GetVectorRange(id, objectRange)
                                : list[i]->GetScalarRange(id, objectRange)))
            range.Extend(objectRange);
    }
}

// A trace's mapped values (or the lengths of its mapped vectors) at its
// points, for the result it maps.
void ExtendByTraces(const XJOArray<XJDisplayParticleTrace*>& traces, const XJResultID& id,
                    bool vectors, XJFloatRange& range)
{
    // A trace counts only if it has values of the wanted kind and maps exactly this result.
    for (int i = 0; i < traces.GetNumItems(); ++i)
    {
        const XJDisplayParticleTrace* trace = traces[i];
        if (!trace || (vectors ? !trace->HasVectors() : !trace->HasScalars()))
            continue;
        const XJParticleTrace& record = trace->GetParticleTrace();
        if (!((vectors ? record.GetMappedVectorResultID() : record.GetMappedScalarResultID()) ==
              id))
            continue;
        XJFloatRangeIds values;
        // Vectors count by their length: (3, 4, 0) adds 5.
        for (int p = 0; p < trace->GetNumPoints(); ++p)
            values.Add(vectors ? trace->GetPointVector(p).GetLength() : trace->GetPointScalar(p),
                       -1);
        range.Extend(values);
    }
}
} // namespace XJOFrameUpdatesImpl

// Refreshes what this frame shows of one result: fringes and contour lines of the model's parts if
// the generator has the result selected, then the derived objects and traces that map it. Without
// force, model parts that are up to date are left alone.
void XJFrame::UpdateFringesAndContours(const XJResultID& id, bool force)
{
    const XJFrameGenerator* generator = m_pFrameSet ? m_pFrameSet->GetFrameGenerator() : nullptr;
    // Leaving here also guarantees a frame set for the legend lookup at the end.
    if (!generator)
        return;
    if (id == generator->GetFringeResultID())
    {
        for (int i = 0; i < m_parts.GetNumItems(); ++i)
        {
            XJPart* part = m_parts[i];
            XJPartScalarResult* result = part ? part->GetScalarResult() : nullptr;
            const XJPartIFS* ifs = part ? part->GetPartIFS() : nullptr;
            if (!result || !ifs)
                continue;
            // Scalar values fit one face set only. A serial number that differs from the stored
            // one means that the faces were replaced since the values were made.
            const bool sameFaces = result->GetFaceSetSerial() == ifs->GetSerialNumber();
            // New faces always need a full update. With the same faces, work is done only when
            // forced or when the part still holds another result; otherwise its values stand.
            if (!sameFaces)
                part->UpdateScalarResult(true);
            else if (force || !(result->GetResultID() == id))
                part->UpdateScalarResult(force);
            result->SetFaceSetSerial(ifs->GetSerialNumber());
        }
    }
    // Tested on its own and not as an alternative to the fringes, since one result may be selected
    // for both.
    if (id == generator->GetContourResultID())
    {
        for (int i = 0; i < m_parts.GetNumItems(); ++i)
        {
            XJPart* part = m_parts[i];
            XJPartContourLines* lines = part ? part->GetContourLines() : nullptr;
            const XJPartIFS* ifs = part ? part->GetPartIFS() : nullptr;
            if (!lines || !ifs)
                continue;
            const int serial = ifs->GetSerialNumber();
            // Lines stored for face set 4 are rebuilt when the part now has face set 5, even
            // without force.
            if (force || lines->GetFaceSetSerial() != serial)
                part->UpdateContourLines();
            // The part may have dropped its lines (no polygons left).
            if (part->GetContourLines())
                part->GetContourLines()->SetFaceSetSerial(serial);
        }
    }
    // Derived objects showing the result as their fringes or contour lines.
    using namespace XJOFrameUpdatesImpl;
    // Not tied to the generator's selection: a cut plane may map a result that the model's parts
    // do not show. These objects have no serial check, so a match is always recomputed.
    // Iso-volumes take part with their mapped scalars only.
    RefreshMappedScalars(m_displayCutPlanes, id);
    RefreshContours(m_displayCutPlanes, id, &XJDisplayCutPlane::GetCutPlane);
    RefreshMappedScalars(m_displayCutSurfaces, id);
    RefreshContours(m_displayCutSurfaces, id, &XJDisplayCutSurface::GetCutSurface);
    RefreshMappedScalars(m_displayIsoSurfaces, id);
    RefreshContours(m_displayIsoSurfaces, id, &XJDisplayIsoSurface::GetIsoSurface);
    RefreshMappedScalars(m_displayIsoVolumes, id);
    // Traces mapping the result take its legend as it now is.
    for (int i = 0; i < m_displayParticleTraces.GetNumItems(); ++i)
    {
        XJDisplayParticleTrace* trace = m_displayParticleTraces[i];
        if (!trace || !(trace->GetParticleTrace().GetMappedScalarResultID() == id))
            continue;
        XJResultID key = id;
        trace->SetColorLegend(m_pFrameSet->GetColorLegend(XJColorLegend::kResultLegend, key));
    }
}

// The bounding box is brought up to date at once, whereas UpdateDisplacements only marks it dirty.
// The answer is always true.
bool XJFrame::UpdateEdgeTypes()
{
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
        if (m_parts[i])
            m_parts[i]->UpdateEdgeTypes();
    UpdateBoundingBox(true);
    return true;
}

// Displaced nodes change both the surface normals and the extent of the frame, so the box must not
// be used as it was.
void XJFrame::UpdateDisplacements(bool rescale)
{
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
        if (m_parts[i])
            m_parts[i]->UpdateNormals(rescale);
    SetBoundingBoxDirty();
}

// Stops at the first part that cannot detach its results; the parts before it have already let go
// of theirs.
bool XJFrame::ReleasePartData()
{
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
        if (m_parts[i] && !m_parts[i]->DetachDataResults())
            return false;
    return true;
}

// Looks for the range in three places, each asked only if those before it gave nothing: the
// frame's parts, the data state, then derived objects and traces. The setting for visible items
// limits only the first, so with every part hidden the range of the whole state is returned.
bool XJFrame::GetDisplayedScalarRange(const XJResultID& id, XJFloatRange& range) const
{
    range = XJFloatRange();
    XJResultID key = id;
    const XJScalarSettings* settings = m_pFrameSet ? m_pFrameSet->GetScalarSettings(key) : nullptr;
    // Without scalar settings, hidden parts count too and no node averaging is asked for.
    const bool visibleOnly = settings && settings->GetComputeMinMaxVisItems();
    const bool nodeAverage = settings && settings->GetExtraFilter();
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
    {
        const XJPart* part = m_parts[i];
        if (!part || !part->GetScalarResult())
            continue;
        if (visibleOnly)
        {
            const XJFrameSetPartAttributes* attributes = part->GetPartAttributes();
            // A part without attributes counts as visible.
            if (attributes && !attributes->m_draw.m_bVisible)
                continue;
        }
        XJFloatRangeIds partRange;
        if (part->GetScalarRange(key, partRange, visibleOnly, nodeAverage))
            range.Extend(partRange);
    }
    // Parts hold scalars only for the result they display, so another result is answered from the
    // data state. Its mapping type comes from the database's metadata, or is 1 where the result is
    // not listed there.
    if (!range.IsValid() && m_pDataState)
    {
        const XJDatabase* database = m_pDataState->GetDatabase();
        const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
        const XJDataResultInfo* info = meta ? meta->m_apScalarInfo.FindByID(key.resultID) : nullptr;
        const int mapping = info ? info->m_mappingType : 1;
        XJFloatRangeIds stateRange;
        if (m_pDataState->GetScalarRange(-1, key, stateRange, mapping))
            range.Extend(stateRange);
    }
    // Last resort for results that exist only on derived objects. Cut planes, iso-surfaces and
    // traces are asked, and their ranges are joined.
    if (!range.IsValid())
    {
        using namespace XJOFrameUpdatesImpl;
        ExtendByDerivedParts(m_displayCutPlanes, key, false, range);
        ExtendByDerivedParts(m_displayIsoSurfaces, key, false, range);
        ExtendByTraces(m_displayParticleTraces, key, false, range);
    }
    return range.IsValid();
}

// Follows the same three steps as the scalar range, but without settings: hidden parts always
// count.
bool XJFrame::GetVectorRange(const XJResultID& id, XJFloatRange& range) const
{
    range = XJFloatRange();
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
    {
        XJFloatRangeIds partRange;
        if (m_parts[i] && m_parts[i]->GetVectorRange(partRange, id))
            range.Extend(partRange);
    }
    // A valid range from the parts ends the search, so the state cannot widen it with values that
    // are not displayed.
    if (range.IsValid())
        return true;
    XJFloatRangeIds stateRange;
    if (m_pDataState && m_pDataState->GetVectorRange(-1, id, stateRange))
        range.Extend(stateRange);
    if (range.IsValid())
        return true;
    using namespace XJOFrameUpdatesImpl;
    ExtendByDerivedParts(m_displayCutPlanes, id, true, range);
    ExtendByDerivedParts(m_displayIsoSurfaces, id, true, range);
    ExtendByTraces(m_displayParticleTraces, id, true, range);
    return range.IsValid();
}

// Only the parts are asked. With no displacements the range stays invalid and the answer is false.
bool XJFrame::GetDisplacementRange(XJFloatRange& range) const
{
    range = XJFloatRange();
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
    {
        XJFloatRangeIds partRange;
        if (m_parts[i] && m_parts[i]->GetDisplacementRange(partRange))
            range.Extend(partRange);
    }
    return range.IsValid();
}
