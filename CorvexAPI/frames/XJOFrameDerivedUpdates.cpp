// A frame's derived display objects kept in line with the frame set's
// managers, its fringe visibility, and area selection over its parts.
#include "XJOFrame.h"
#include "XJOFrameDerivedSurface.h"

#include "XJOClock.h"
#include "XJOFrameSet.h"
#include "XJOInfoHandler.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJOVectorArrays.h"
#include "XJODataInterface.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSyncByID.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOTrace.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_group.h>

#include <cmath>
#include <memory>
#include <new>
#include <utility>

// Parallel body of the fringe-visibility update: one part per index, each
// touching only its own part.
class XJTBBUpdateFringeVisPart
{
  public:
    explicit XJTBBUpdateFringeVisPart(const XJOArray<XJPart*>& parts) : m_parts(parts) {}
    void operator()(const tbb::blocked_range<int>& range) const
    {
        for (int j = range.begin(); j != range.end(); ++j)
            if (m_parts[j])
                m_parts[j]->UpdateFringeVisibility();
    }

  private:
    const XJOArray<XJPart*>& m_parts;
};

namespace XJFrameDerivedImpl
{
template <class Display, class Record, class Compute>
bool UpdateKind(XJDisplayDerivedArray<Display>& list, const XJDerivedObjectList& records,
                bool force, Compute compute)
{
    if (!list.Synchronize(records))
        return false;
    bool recomputed = false;
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        Display* display = list[i];
        Record* record = static_cast<Record*>(records.GetRecord(i));
        if (!display || !record)
            continue;
        if (force ||
            record->GetModificationCount() != display->GetSettings().GetModificationCount())
        {
            compute(*record, i, display);
            recomputed = true;
        }
        else
        {
            // The object may have moved in the manager's list.
            display->SetPartIDs(i);
        }
    }
    return recomputed;
}

// The interface of a database that stores derived objects computed already.
XJDataInterface* PreComputedInterface(const XJFrameSet* frameSet)
{
    XJDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    XJDataInterface* source = database ? database->GetInterface() : nullptr;
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!source || !meta)
        return nullptr;
    return meta->m_bPreComputedFeatures == 1 || meta->m_bPreComputedFeatures == 2 ? source
                                                                                  : nullptr;
}

// In a mode-shape frame the model's fringes follow the phase of the frame
// (the generator scales their values); a derived part cut from the state's
// results must follow it too, or its fringe stays at full amplitude.
void ScaleForModeShape(const XJFrame& frame, XJPart& part)
{
    if (frame.GetFrameType() != XJFrame::kModeShapeFrame)
        return;
    const XJFrameSet* frameSet = frame.GetFrameSet();
    const XJFrameGenerator* generator = frameSet ? frameSet->GetFrameGenerator() : nullptr;
    const int interpolation = generator ? generator->GetModeShapeScalarInterpolation() : 0;
    if (interpolation == 0)
        return;
    int k = -1;
    for (int i = 0; i < frameSet->GetNumFrames() && k < 0; ++i)
        if (frameSet->GetFrame(i) == &frame)
            k = i;
    XJPartScalarResult* result = part.GetScalarResult();
    XJDataPartScalarResult* data = result ? result->GetDataPartResult() : nullptr;
    XJFloatArray* values = data ? data->GetValues() : nullptr;
    if (k < 0 || !values)
        return;
    const float f = generator->GetModeShapeFactor(k);
    values->Scale(interpolation == 1 ? f : std::fabs(f));
}

// What a derived part needs before it is drawn: its fringe colours, its
// mesh and outline lines, its boxes and (where asked) its contour lines.
void FinishDerivedPart(XJPart& part, bool contours)
{
    // Its fringe colours need the frame set's legend, reached only now;
    // a legend that stays as it is would never colour it later.
    part.UpdateScalarResult(true);
    if (XJPartIFS* faces = part.GetPartIFS())
        faces->SetFlag(false);
    part.UpdateEdgeTypes();
    part.UpdateBoundingBoxes(true, true, true);
    if (contours)
        part.UpdateContourLines();
}

// The derived parts of every part of the frame, made in parallel (each
// part only reads its own data) and handed to the display object in part
// order; they carry the object's index as their ID. False when the slots
// for them cannot be had.
template <class Make>
bool MakeDerivedParts(XJFrame& frame, XJDisplayDerivedObject& display, int index, bool contours,
                      Make make)
{
    const int n = frame.GetNumParts();
    // One slot per part, written only by the task of that part.
    XJOArray<XJPart*> made;
    if (n > 0 && !made.SetSize(n))
        return false;
    const bool visibleOnly = display.GetSettings().GetVisiblePartsOnly();
    auto body = [&](const tbb::blocked_range<int>& range)
    {
        for (int j = range.begin(); j != range.end(); ++j)
        {
            XJPart* part = frame.GetPart(j);
            const XJFrameSetPartAttributes* attributes =
                part && visibleOnly ? part->GetPartAttributes() : nullptr;
            // Derived parts of derived parts are not asked for.
            if (part && part->GetPartKind() == 0 &&
                (!attributes || attributes->m_draw.m_bVisible))
            {
                made[j] = make(*part);
                // The derived part answers for the part it was cut from:
                // picks name that part, and a path over it finds its source.
                if (made[j])
                    made[j]->SetPartIdentity(part->GetPartIdentity());
            }
        }
    };
    if (XJAPIGetMultiThreading() && n > 1)
        tbb::parallel_for(tbb::blocked_range<int>(0, n, 1), body, tbb::auto_partitioner());
    else
        body(tbb::blocked_range<int>(0, n > 0 ? n : 0, 1));
    for (int j = 0; j < made.GetNumItems(); ++j)
    {
        XJPart* part = made[j];
        if (!part)
            continue;
        part->SetFrame(&frame);
        part->SetID(index);
        ScaleForModeShape(frame, *part);
        FinishDerivedPart(*part, contours);
        display.AddPart(part);
    }
    return true;
}

// What every kind's computation shares: the object starts empty with its
// new settings copy (the caller gives it), a database that stores the
// objects fills it, otherwise the parts are cut here, and the frame reports
// which of the two happened.
template <class ReadStored, class Make, class Finish>
bool Compute(XJFrame& frame, XJDisplayDerivedObject& display, int index, const char* storedMessage,
             const char* computedFormat, bool contours, ReadStored readStored, Make make,
             Finish finish)
{
    XJClockTimer timer;
    // The settings copy stays: clearing drops only what was computed.
    display.Clear();
    XJDataInterface* source = PreComputedInterface(frame.GetFrameSet());
    if (source && readStored(*source))
    {
        frame.PostInfo("%s", storedMessage);
        return true;
    }
    if (!MakeDerivedParts(frame, display, index, contours, make) || !finish())
        return false;
    frame.PostInfo(computedFormat, index + 1, ~timer.FormatElapsedSeconds());
    return true;
}
} // namespace XJFrameDerivedImpl

bool XJMakeCutSurfacePart(XJFrame& frame, const XJCutSurface& record, int index,
                          std::unique_ptr<XJPart>& made)
{
    using namespace XJFrameDerivedImpl;
    made.reset();
    XJNodes* nodes = record.GetNodes();
    if (!record.GetPartIFS() || !nodes || nodes->GetNumNodes() <= 0)
        return true;
    XJRef<XJDisplayNodes> displayNodes(new (std::nothrow) XJDisplayNodes);
    // Held here until it is handed over, so that nothing that throws on
    // the way leaves it behind.
    std::unique_ptr<XJPart> part(new (std::nothrow) XJPart(XJPart::kCutSurface));
    if (!displayNodes || !part)
        return XJAllocationError("XJFrame::ComputeCutSurface()", "XJOFrame", __LINE__);
    displayNodes->SetNodes(nodes);
    part->SetPartIFS(record.GetPartIFS());
    part->SetDisplayNodes(displayNodes.Get());
    // Lit like any surface: normals with no crease, so every node is smooth.
    record.GetPartIFS()->ComputeNormals(displayNodes.Get(), false, nullptr, 3.4028235e38f);
    part->SetFrame(&frame);
    part->SetID(index);

    const XJResultID& scalarID = record.GetMappedScalarResultID();
    const XJResultID& contourID = record.GetContourLinesResultID();
    const XJResultID& vectorID = record.GetMappedVectorResultID();
    XJRef<XJDataPartScalarResult> scalar;
    XJRef<XJDataPartScalarResult> contour;
    XJRef<XJDataPartVectorResult> vectors;
    if (scalarID.resultID >= 0)
    {
        scalar.Reset(new (std::nothrow) XJDataPartScalarResult);
        XJRef<XJPartScalarResult> result(new (std::nothrow) XJPartScalarResult);
        if (scalar && result)
        {
            scalar->SetMapping(XJ_RM_PER_NODE);
            result->SetResultID(scalarID);
            result->SetDataPartResult(scalar.Get());
            part->SetScalarResult(result.Get());
        }
        else
            scalar.Reset(nullptr);
    }
    // The contour lines' own values; the fringe's when both name one result.
    if (contourID.resultID >= 0)
    {
        XJRef<XJPartContourLines> lines(new (std::nothrow) XJPartContourLines);
        if (lines && scalar && contourID == scalarID)
            contour = scalar;
        else if (lines)
        {
            contour.Reset(new (std::nothrow) XJDataPartScalarResult);
            if (contour)
                contour->SetMapping(XJ_RM_PER_NODE);
        }
        if (lines && contour)
        {
            lines->SetResultID(contourID);
            lines->SetDataPartResult(contour.Get());
            part->SetContourLines(lines.Get());
        }
        else
            contour.Reset(nullptr);
    }
    const bool ownContour = contour && contour.Get() != scalar.Get();
    if (vectorID.resultID >= 0)
    {
        vectors.Reset(new (std::nothrow) XJDataPartVectorResult);
        XJRef<XJPartVectorResult> result(new (std::nothrow) XJPartVectorResult);
        if (vectors && result && part->AddVectorResult(result.Get()) >= 0)
        {
            vectors->SetMapping(XJ_RM_PER_NODE);
            result->SetResultID(vectorID);
            result->SetDataPartResult(vectors.Get());
        }
        else
            vectors.Reset(nullptr);
    }

    const XJMatrix4& placement = record.GetTransformationMatrix();
    const bool placed = !placement.IsIdentity();
    const bool visibleOnly = record.GetVisiblePartsOnly();
    for (int j = 0; j < frame.GetNumParts(); ++j)
    {
        const XJPart* source = frame.GetPart(j);
        const XJDataFEMPart* data = source ? source->GetDataFEMPart() : nullptr;
        if (!data || source->GetPartKind() != XJPart::kFEMPart)
            continue;
        const XJFrameSetPartAttributes* attributes =
            visibleOnly ? source->GetPartAttributes() : nullptr;
        if (attributes && !attributes->m_draw.m_bVisible)
            continue;
        const XJIdQuad& identity = source->GetPartIdentity();
        const XJDataPartScalarResult* values =
            scalar ? frame.GetDataPartScalarResult(identity, scalarID) : nullptr;
        const XJDataPartScalarResult* contourValues =
            ownContour ? frame.GetDataPartScalarResult(identity, contourID) : nullptr;
        const XJDataPartVectorResult* field =
            vectors ? frame.GetDataPartVectorResult(identity, vectorID) : nullptr;
        const XJVectorArray* nodeVectors =
            field ? field->GetVectorsForMapping(XJ_RM_PER_NODE) : nullptr;
        if (!values && !contourValues && !nodeVectors)
            continue;
        // The surface's nodes, placed by its matrix, into the source part's
        // own coordinates.
        XJMatrix4 toLocal, own, inverse;
        toLocal.SetIdentity();
        bool transformed = placed;
        if (placed)
            toLocal = placement;
        if (source->GetEffectiveTransformationMatrix(own) && own.GetInverse(inverse))
        {
            inverse.Multiply(toLocal, toLocal);
            transformed = true;
        }
        XJDisplayNodes* sourceNodes = source->GetDisplayNodes();
        // The set mode's filter: elements it leaves out give no values.
        const XJPartIFS* sourceIFS = source->GetPartIFS();
        const int numFlags = sourceIFS && sourceIFS->GetIFS() ? sourceIFS->GetNumItemFlags() : 0;
        const unsigned char* flags = numFlags > 0 ? sourceIFS->GetItemFlags() : nullptr;
        data->ResampleResults(*nodes, transformed ? &toLocal : nullptr, values, scalar.Get(),
                              contourValues, ownContour ? contour.Get() : nullptr, nodeVectors,
                              vectors.Get(), XJDisplayNodes::GetNodes(sourceNodes), flags, numFlags,
                              record.GetElementFlagMask(), record.GetElementFlagValue());
    }
    if (scalar)
        scalar->ComputeRanges();
    if (ownContour)
        contour->ComputeRanges();
    if (placed)
        part->SetTransformationMatrix(&placement);
    FinishDerivedPart(*part, contour.Get() != nullptr);
    made = std::move(part);
    return true;
}

namespace XJFrameDerivedImpl
{
// A cut surface's one part, handed to its display object. False only when
// the part could not be made.
bool ResampleCutSurface(XJFrame& frame, XJDisplayCutSurface& display, int index)
{
    std::unique_ptr<XJPart> part;
    if (!XJMakeCutSurfacePart(frame, display.GetCutSurface(), index, part))
        return false;
    // A list that cannot grow deletes the part: the surface was not made.
    return !part || display.AddPart(part.release()) >= 0;
}
} // namespace XJFrameDerivedImpl

namespace XJFrameDerivedImpl
{
template <class Display, class Record, class Compute>
bool ComputeOwn(XJDisplayDerivedArray<Display>& list, const XJDerivedObjectList& records,
                int index, const Record& own, Compute compute)
{
    if (index < 0 || index >= records.GetCount() || !list.Synchronize(records))
        return false;
    const XJDerivedObjectSettings* record = records.GetRecord(index);
    Display* display = index < list.GetNumItems() ? list[index] : nullptr;
    if (!record || !display)
        return false;
    Record copy;
    copy.CopyFrom(own);
    copy.SetModificationCount(record->GetModificationCount());
    return compute(copy, display);
}
} // namespace XJFrameDerivedImpl

bool XJFrame::ComputeOwnCutPlane(const XJDerivedObjectList& records, int index,
                                 const XJCutPlane& own, XJProgress* progress)
{
    return XJFrameDerivedImpl::ComputeOwn<XJDisplayCutPlane>(
        m_displayCutPlanes, records, index, own,
        [&](XJCutPlane& r, XJDisplayCutPlane* d) { return ComputeCutPlane(r, index, d, progress); });
}

bool XJFrame::ComputeOwnIsoSurface(const XJDerivedObjectList& records, int index,
                                   const XJIsoSurface& own, XJProgress* progress)
{
    return XJFrameDerivedImpl::ComputeOwn<XJDisplayIsoSurface>(
        m_displayIsoSurfaces, records, index, own, [&](XJIsoSurface& r, XJDisplayIsoSurface* d)
        { return ComputeIsoSurface(r, index, d, progress); });
}

bool XJFrame::UpdateCutPlanes(const XJDerivedObjectList& records, bool force, XJProgress* progress)
{
    return XJFrameDerivedImpl::UpdateKind<XJDisplayCutPlane, XJCutPlane>(
        m_displayCutPlanes, records, force,
        [&](XJCutPlane& r, int i, XJDisplayCutPlane* d) { ComputeCutPlane(r, i, d, progress); });
}

bool XJFrame::UpdateCutSurfaces(const XJDerivedObjectList& records, bool force,
                                XJProgress* progress)
{
    return XJFrameDerivedImpl::UpdateKind<XJDisplayCutSurface, XJCutSurface>(
        m_displayCutSurfaces, records, force,
        [&](XJCutSurface& r, int i, XJDisplayCutSurface* d)
        { ComputeCutSurface(r, i, d, progress); });
}

bool XJFrame::UpdateIsoSurfaces(const XJDerivedObjectList& records, bool force,
                                XJProgress* progress)
{
    return XJFrameDerivedImpl::UpdateKind<XJDisplayIsoSurface, XJIsoSurface>(
        m_displayIsoSurfaces, records, force,
        [&](XJIsoSurface& r, int i, XJDisplayIsoSurface* d)
        { ComputeIsoSurface(r, i, d, progress); });
}

bool XJFrame::UpdateIsoVolumes(const XJDerivedObjectList& records, bool force, XJProgress* progress)
{
    return XJFrameDerivedImpl::UpdateKind<XJDisplayIsoVolume, XJIsoVolume>(
        m_displayIsoVolumes, records, force,
        [&](XJIsoVolume& r, int i, XJDisplayIsoVolume* d) { ComputeIsoVolume(r, i, d, progress); });
}

bool XJFrame::ComputeCutPlane(XJCutPlane& record, int index, XJDisplayCutPlane* display,
                              XJProgress*)
{
    if (!display)
        return false;
    // A plane attached to a part moves with that part, found by its id: in
    // a model made again the part may sit in another slot, or be gone.
    const int attachedID = record.GetAttachedPartID();
    if (record.ResolveAttachedPart(*this))
        XJInfoHandler::Warning(m_pFrameSet ? m_pFrameSet->GetInfoHandler() : nullptr,
                               "A cut plane is no longer attached: part %d is gone", attachedID);
    display->SetCutPlane(record);
    XJCutPlane cut;
    cut.CopyFrom(record);
    const int attach = record.FindAttachedPart(*this);
    XJMatrix4 matrix;
    if (attach >= 0 && GetPart(attach)->GetEffectiveTransformationMatrix(matrix))
    {
        XJVector position = cut.GetPosition(), normal = cut.GetNormal();
        position.TransformPoint(matrix);
        normal.TransformVector(matrix);
        cut.SetPosition(position);
        cut.SetNormal(normal);
    }
    return XJFrameDerivedImpl::Compute(
        *this, *display, index, "Pre-computed cutplane read from interface.",
        "Cut plane (%d) computed. Time: %s", record.GetContourLinesResultID().resultID >= 0,
        [&](XJDataInterface& source)
        { return source.GetCutPlane(this, &record, GetFrameID(), index, display); },
        [&](XJPart& part) { return part.CreateCutPlanePart(cut); },
        [&]
        {
            const XJCutPlane& settings = display->GetCutPlane();
            XJBoundingBox box;
            // From the parts' nodes: a cached box may not have been made yet.
            if (settings.GetComputeGrid() && GetBoundingBox(box, 0, false, false, false) &&
                box.IsValid())
                display->ComputeGrid(settings.GetGridSpacingIsRelative(), box,
                                     settings.GetGridSpacing(), settings.GetGridOffsetI(),
                                     settings.GetGridOffsetJ(), settings.GetGridRotation());
            if (settings.GetShowResultantVector() &&
                settings.GetMappedVectorResultID().resultID >= 0)
            {
                display->ComputeCenter();
                display->ComputeResultantVector(settings.GetMappedVectorResultID());
            }
            return true;
        });
}

bool XJFrame::ComputeCutSurface(XJCutSurface& record, int index, XJDisplayCutSurface* display,
                                XJProgress*)
{
    if (!display)
        return false;
    display->SetCutSurface(record);
    return XJFrameDerivedImpl::Compute(
        *this, *display, index, "Pre-computed cut surface read from interface.",
        "cut surface (%d) computed. Time: %s", false,
        [&](XJDataInterface& source)
        { return source.GetCutSurface(this, &record, GetFrameID(), index, display); },
        // Cut surfaces are resampled, not cut: one part is made below.
        [](XJPart&) -> XJPart* { return nullptr; },
        [&] { return XJFrameDerivedImpl::ResampleCutSurface(*this, *display, index); });
}

bool XJFrame::ComputeIsoSurface(XJIsoSurface& record, int index, XJDisplayIsoSurface* display,
                                XJProgress*)
{
    if (!display)
        return false;
    display->SetIsoSurface(record);
    return XJFrameDerivedImpl::Compute(
        *this, *display, index, "Pre-computed iso surface read from interface.",
        "Iso surface (%d) computed. Time: %s", record.GetContourLinesResultID().resultID >= 0,
        [&](XJDataInterface& source)
        { return source.GetIsoSurface(this, &record, GetFrameID(), index, display); },
        [&](XJPart& part) { return part.CreateIsoSurfacePart(display->GetIsoSurface()); },
        [] { return true; });
}

bool XJFrame::ComputeIsoVolume(XJIsoVolume& record, int index, XJDisplayIsoVolume* display,
                               XJProgress*)
{
    if (!display)
        return false;
    display->SetIsoVolume(record);
    return XJFrameDerivedImpl::Compute(
        *this, *display, index, "Pre-computed iso volume read from interface.",
        "Iso Volume (%d) computed. Time: %s", false,
        [&](XJDataInterface& source)
        { return source.GetIsoVolume(this, &record, GetFrameID(), index, display); },
        [&](XJPart& part) { return part.CreateIsoVolumePart(display->GetIsoVolume()); },
        [] { return true; });
}

void XJFrame::UpdateFringeVisibility(bool force)
{
    XJStepTimer timer("XJFrame::UpdateFringeVisibility()");
    if (!force && !m_bFringeVisibilityDirty)
        return;
    const int n = m_parts.GetNumItems();
    if (XJAPIGetMultiThreading() && n > 0)
    {
        tbb::task_group_context context;
        tbb::parallel_for(tbb::blocked_range<int>(0, n, 1), XJTBBUpdateFringeVisPart(m_parts),
                          tbb::auto_partitioner(), context);
    }
    else
    {
        for (int j = 0; j < n; ++j)
            if (m_parts[j])
                m_parts[j]->UpdateFringeVisibility();
    }
    m_bFringeVisibilityDirty = false;
    timer.PrintSeconds(nullptr);
}

bool XJFrame::SelectItems(const XJPartitioner& partitioner, XJDataSet* set)
{
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
        if (m_parts[i] && !m_parts[i]->SelectItems(partitioner, set, true))
            return false;
    return true;
}

XJDisplayDerivedObject* XJUpdatedDerivedSurface(XJFrame& frame, XJFrameSet* records,
                                                XJDerivedSurfaceKind kind, int i,
                                                XJProgress* progress)
{
    switch (kind)
    {
    case XJDerivedSurfaceKind::CutPlane:
        if (records)
            frame.UpdateCutPlanes(records->GetCutPlaneManager()->GetList(), false, progress);
        return i < frame.GetNumDisplayCutPlanes() ? frame.GetDisplayCutPlane(i) : nullptr;
    case XJDerivedSurfaceKind::CutSurface:
        if (records)
            frame.UpdateCutSurfaces(records->GetCutSurfaceManager()->GetList(), false, progress);
        return i < frame.GetNumDisplayCutSurfaces() ? frame.GetDisplayCutSurface(i) : nullptr;
    case XJDerivedSurfaceKind::IsoSurface:
        if (records)
            frame.UpdateIsoSurfaces(records->GetIsoSurfaceManager()->GetList(), false, progress);
        return i < frame.GetNumDisplayIsoSurfaces() ? frame.GetDisplayIsoSurface(i) : nullptr;
    case XJDerivedSurfaceKind::IsoVolume:
        if (records)
            frame.UpdateIsoVolumes(records->GetIsoVolumeManager()->GetList(), false, progress);
        return i < frame.GetNumDisplayIsoVolumes() ? frame.GetDisplayIsoVolume(i) : nullptr;
    }
    return nullptr;
}
