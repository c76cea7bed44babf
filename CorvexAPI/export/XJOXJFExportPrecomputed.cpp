// The polygon-model export of a view and the derived objects in it: every
// cut plane, cut surface, iso-surface and particle trace of the view's
// current frame set, as computed in each export frame. Geometry goes to
// node and face-set blocks, values to result blocks, and one text block
// per object names them frame by frame so that a reader shows them
// without recomputing.
#include "XJOXJFExport.h"

#include "XJODataPartResults.h"
#include "XJODataState.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameDerivedSurface.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGeometryMath.h"
#include "XJOInfoHandler.h"
#include "XJOParticleTrace.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJOView.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFStateInfoBlock.h"
#include "XJOXJFTextureBlock.h"
#include "XJOXJFNodeBlock.h"

#include <memory>
#include <new>
#include <vector>

namespace XJOXJFExportPrecomputedImpl
{
// A mode-shape frame set animates one state: its first frame stands for all.
int ExportFramesOf(const XJFrameSet* frameSet)
{
    if (!frameSet)
        return 0;
    const XJFrameGenerator* generator = frameSet->GetFrameGenerator();
    if (generator && generator->GetNumModeShapeFrames() > 0)
        return frameSet->GetNumFrames() > 0 ? 1 : 0;
    return frameSet->GetNumFrames();
}

// Finds the frame set of export frame k and the frame's index in it.
XJFrameSet* LocateExportFrame(const XJView* view, int k, int* frameIndex)
{
    if (!view || k < 0)
        return nullptr;
    for (int s = 0; s < view->GetNumFrameSets(); ++s)
    {
        XJFrameSet* frameSet = view->GetFrameSet(s);
        const int n = ExportFramesOf(frameSet);
        if (k < n)
        {
            *frameIndex = k;
            return frameSet;
        }
        k -= n;
    }
    return nullptr;
}

// Cut planes, cut surfaces and iso-surfaces differ only in these.
using SurfaceKind = XJDerivedSurfaceKind;
} // namespace XJOXJFExportPrecomputedImpl

XJFrameSet* XJFExport::GetCurrentFrameSet(const XJView* view)
{
    return view && view->GetNumFrameSets() > 0 ? view->GetFrameSet(0) : nullptr;
}

int XJFExport::GetNumExportFrames(const XJView* view)
{
    int n = 0;
    if (view)
        for (int s = 0; s < view->GetNumFrameSets(); ++s)
            n += XJOXJFExportPrecomputedImpl::ExportFramesOf(view->GetFrameSet(s));
    return n;
}

XJFrame* XJFExport::GetExportFrame(const XJView* view, int k)
{
    int index = 0;
    XJFrameSet* frameSet = XJOXJFExportPrecomputedImpl::LocateExportFrame(view, k, &index);
    return frameSet ? frameSet->GetFrame(index) : nullptr;
}

int XJFExport::GetExportFrameStateID(int k) const
{
    // By the record's step, not its position: frames of no database make
    // no record, and the records after them would otherwise name the
    // wrong frames.
    const XJFStateInfoItem* item = stateInfoBlock ? stateInfoBlock->FindStateByStep(k + 1) : nullptr;
    return item ? item->m_iStateID : -1;
}

XJFCorvexStateInfoBlock* XJFExport::GetStateInfoBlock()
{
    if (!stateInfoBlock)
        stateInfoBlock.reset(new (std::nothrow) XJFCorvexStateInfoBlock(&parser, 1));
    return stateInfoBlock.get();
}

bool XJFExport::WriteItemText(const XJString& text, const char* location)
{
    XJFInternalStringBlock block(&parser, nextInternalStringID);
    block.SetText(text);
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(location), block, kErrFileWrite);
    ++nextInternalStringID;
    return true;
}

bool XJFExport::WritePrecomputedPart(const XJPart& part, bool transformed, int itemID,
                                     int& resultID, XJString& text, int* mapping)
{
    const char* const kLoc = "XJFExport::WritePrecomputedPart";
    XJMatrix4 matrix;
    const float* transformation =
        transformed && part.GetEffectiveTransformationMatrix(matrix) ? matrix.m : nullptr;
    if (!WriteNodes(XJDisplayNodes::GetNodes(part.GetDisplayNodes()), itemID, nullptr,
                    transformation) ||
        !WriteIndexedFaceSet(part.GetPartIFS(), -1, itemID))
        return false;
    text += XJString::Format("%d", itemID);
    // A writer that fails without a word of its own still fails the item:
    // the text must never name a block that is not in the file.
    auto failed = [&]() { return PushError(XJ_ERROR_LOCATION(kLoc), kErrFileWrite); };

    const XJPartScalarResult* scalar = part.GetScalarResult();
    const XJDataPartScalarResult* scalarData = scalar ? scalar->GetDataPartResult() : nullptr;
    if (mapping)
        *mapping = 1;
    if (scalarData)
    {
        if (!Write1DResults(*scalarData, resultID, itemID, nullptr, XJ_RM_UNSET, false))
            return failed();
        text += XJString::Format(",%d", resultID++);
        if (mapping)
            *mapping = scalarData->GetMapping();
    }
    else
        text += ",-1";

    const XJPartContourLines* contours = part.GetContourLines();
    const XJDataPartScalarResult* contourData = contours ? contours->GetDataPartResult() : nullptr;
    if (contourData)
    {
        if (!Write1DResults(*contourData, resultID, itemID, nullptr, XJ_RM_UNSET, false))
            return failed();
        text += XJString::Format(",%d", resultID++);
    }
    else
        text += ",-1";

    const XJPartVectorResult* vector =
        part.GetNumVectorResults() > 0 ? part.GetVectorResult(0) : nullptr;
    const XJDataPartVectorResult* vectorData = vector ? vector->GetDataPartResult() : nullptr;
    if (vectorData)
    {
        if (!Write3DResults(*vectorData, resultID, itemID, nullptr, false))
            return failed();
        text += XJString::Format(",%d", resultID++);
    }
    else
        text += ",-1";
    return true;
}

bool XJFExport::WriteGridResult(int dimension, const float* values, const XJVector* vectors,
                                int count, int blockID, int mapToID, int mapping)
{
    const char* const kLoc = "XJFExport::WriteGridResult";
    XJFResultBlock block(&parser, blockID);
    block.SetDimension(dimension);
    block.SetMapping(mapping);
    block.SetMapToBlockID(mapToID);
    if (!block.Allocate(count, false, true))
        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
    for (int i = 0; i < count; ++i)
    {
        if (dimension == 1)
            block.SetResult(i, -1, values[i]);
        else
            block.SetResult(i, vectors[i], -1);
    }
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), block, kErrFileWrite);
    return true;
}

namespace XJOXJFExportPrecomputedImpl
{
struct SurfaceItems
{
    const char* message;
    const char* keyword;
    XJDerivedObjectList* list;
    SurfaceKind kind;
};

int StateIDOf(const XJFExport& exporter, const XJFrame& frame, int k)
{
    const int id = exporter.GetExportFrameStateID(k);
    return id >= 0 ? id : frame.GetFrameID();
}
} // namespace XJOXJFExportPrecomputedImpl

bool XJFExport::ExportPrecomputedItems(XJView* view, XJProgress* progress)
{
    return ExportCutplanes(view, progress) && ExportCutSurfaces(view, progress) &&
           ExportIsoSurfaces(view, progress) && ExportParticleTraces(view, progress);
}

namespace XJOXJFExportPrecomputedImpl
{
// A value set an item may lack: written under the next ID and named in
// the text as ",ID" when present, ",-1" (no ID used) when not.
bool WriteOptionalResult(XJFExport& exporter, bool present, int dimension, const float* values,
                         const XJVector* vectors, int count, int mapToID, int& nextID,
                         XJString& text)
{
    if (!present)
    {
        text += ",-1";
        return true;
    }
    if (!exporter.WriteGridResult(dimension, values, vectors, count, nextID, mapToID, 0))
        return false;
    text += XJString::Format(",%d", nextID++);
    return true;
}

// The grid entry of a cut plane in one frame: its points, their flags and
// the sampled values, all mapped per node onto the grid's node block.
bool WriteGrid(XJFExport& exporter, const XJCutPlaneGrid& grid, int itemID, int& resultID,
               XJString& text)
{
    const int count = grid.m_iNumI * grid.m_iNumJ;
    XJFNodeBlock nodes(exporter.GetParser(), itemID);
    if (count > 0 &&
        !nodes.SetNodes(reinterpret_cast<const float*>(grid.m_pPoints), count, nullptr))
        return exporter.SetAllocError(XJ_ERROR_LOCATION("XJFExport::ExportCutplanes"));
    if (!nodes.WriteBlock())
        return exporter.SetErrorWithCause(XJ_ERROR_LOCATION("XJFExport::ExportCutplanes"), nodes,
                                          kErrFileWrite);
    text += XJString::Format(" GRID: %d,%d,%d", itemID, grid.m_iNumI, grid.m_iNumJ);

    std::vector<float> flags;
    try
    {
        flags.resize(size_t(count));
    }
    catch (const std::bad_alloc&)
    {
        return exporter.SetAllocError(XJ_ERROR_LOCATION("XJFExport::ExportCutplanes"));
    }
    for (int i = 0; i < count; ++i)
        flags[size_t(i)] = grid.m_pValid && grid.m_pValid[i] ? 1.0f : 0.0f;
    if (!exporter.WriteGridResult(1, flags.data(), nullptr, count, resultID, itemID, 0))
        return false;
    text += XJString::Format(",%d", resultID++);
    return WriteOptionalResult(exporter, grid.m_pScalars != nullptr, 1, grid.m_pScalars, nullptr,
                               count, itemID, resultID, text) &&
           WriteOptionalResult(exporter, grid.m_pVectors != nullptr, 3, nullptr, grid.m_pVectors,
                               count, itemID, resultID, text);
}
} // namespace XJOXJFExportPrecomputedImpl

namespace XJOXJFExportPrecomputedImpl
{
// Cut planes, cut surfaces and iso-surfaces: per object one text, per
// frame one line of its parts (and a cut plane's grid).
bool ExportSurfaces(XJFExport& exporter, XJView* view, XJProgress* progress, SurfaceKind kind)
{
    XJFrameSet* frameSet = XJFExport::GetCurrentFrameSet(view);
    if (!frameSet)
        return true;
    const char* message = "Exporting cutting planes...";
    const char* keyword = "%CUTPLANE";
    XJDerivedObjectList* list = &frameSet->GetCutPlaneManager()->GetList();
    if (kind == SurfaceKind::CutSurface)
    {
        message = "Exporting cut surfaces...";
        keyword = "%CUTSURFACE";
        list = &frameSet->GetCutSurfaceManager()->GetList();
    }
    else if (kind == SurfaceKind::IsoSurface)
    {
        message = "Exporting iso surfaces...";
        keyword = "%ISOSURFACE";
        list = &frameSet->GetIsoSurfaceManager()->GetList();
    }
    int itemID = exporter.nextItemID;
    int resultID = exporter.nextResultBlockID;
    XJProgress::Message(progress, "%s", message);
    const int numFrames = XJFExport::GetNumExportFrames(view);
    for (int i = 0; i < list->GetCount(); ++i)
    {
        XJString text = XJString::Format("%s %d %d\n", keyword, list->GetID(i), numFrames);
        const XJFrameSetPartAttributes* attributes = list->GetPartAttributes(i);
        const bool partsShown =
            kind != SurfaceKind::CutPlane ||
            (attributes && attributes->m_draw.m_bVisible && attributes->m_draw.m_iDrawStyle != 7);
        for (int k = 0; k < numFrames; ++k)
        {
            XJFrame* frame = XJFExport::GetExportFrame(view, k);
            XJDisplayDerivedObject* object =
                frame ? XJUpdatedDerivedSurface(*frame, frame->GetFrameSet(), kind, i, nullptr)
                      : nullptr;
            XJString partText;
            int count = 0;
            if (object && partsShown)
                for (int p = 0; p < object->GetNumParts(); ++p)
                {
                    // The count says how many entries follow: an empty
                    // slot writes none, so it is not counted either.
                    const XJPart* part = object->GetPart(p);
                    if (!part)
                        continue;
                    ++count;
                    int mapping = 1;
                    if (!exporter.WritePrecomputedPart(*part, kind != SurfaceKind::CutSurface,
                                                       itemID, resultID, partText, &mapping))
                        return false;
                    if (kind == SurfaceKind::CutPlane)
                        partText += XJString::Format(",%d", mapping);
                    partText += " ";
                    ++itemID;
                }
            text += XJString::Format("%d %d ", frame ? StateIDOf(exporter, *frame, k) : -1, count);
            text += partText;
            const XJCutPlaneGrid* grid = object && kind == SurfaceKind::CutPlane
                                             ? static_cast<XJDisplayCutPlane*>(object)->GetGrid()
                                             : nullptr;
            if (grid)
            {
                if (!WriteGrid(exporter, *grid, itemID, resultID, text))
                    return false;
                ++itemID;
            }
            text += "\n";
        }
        if (!exporter.WriteItemText(text, "XJFExport::ExportSurfaces"))
            return false;
    }
    exporter.nextItemID = itemID;
    exporter.nextResultBlockID = resultID;
    return true;
}
} // namespace XJOXJFExportPrecomputedImpl

bool XJFExport::ExportCutplanes(XJView* view, XJProgress* progress)
{
    return XJOXJFExportPrecomputedImpl::ExportSurfaces(
        *this, view, progress, XJOXJFExportPrecomputedImpl::SurfaceKind::CutPlane);
}

bool XJFExport::ExportCutSurfaces(XJView* view, XJProgress* progress)
{
    return XJOXJFExportPrecomputedImpl::ExportSurfaces(
        *this, view, progress, XJOXJFExportPrecomputedImpl::SurfaceKind::CutSurface);
}

bool XJFExport::ExportIsoSurfaces(XJView* view, XJProgress* progress)
{
    return XJOXJFExportPrecomputedImpl::ExportSurfaces(
        *this, view, progress, XJOXJFExportPrecomputedImpl::SurfaceKind::IsoSurface);
}

bool XJFExport::ExportParticleTraces(XJView* view, XJProgress* progress)
{
    using namespace XJOXJFExportPrecomputedImpl;
    const char* const kLoc = "XJFExport::ExportParticleTraces";
    XJFrameSet* frameSet = GetCurrentFrameSet(view);
    if (!frameSet)
        return true;
    XJParticleTraceManager* manager = frameSet->GetParticleTraceManager();
    int resultID = nextResultBlockID;
    XJProgress::Message(progress, "Exporting particle traces...");
    for (int s = 0; s < view->GetNumFrameSets(); ++s)
        if (view->GetFrameSet(s))
            view->GetFrameSet(s)->ComputeParticleTraces(nullptr, false, progress);
    const int numFrames = GetNumExportFrames(view);
    const int n = manager ? manager->GetNumParticleTraces() : 0;
    for (int t = 0; t < n; ++t)
    {
        XJString text =
            XJString::Format("%%PARTICLETRACE %d %d\n", manager->GetParticleTraceID(t), numFrames);
        for (int k = 0; k < numFrames; ++k)
        {
            XJFrame* frame = GetExportFrame(view, k);
            const XJDisplayParticleTrace* trace = frame && t < frame->GetNumDisplayParticleTraces()
                                                      ? frame->GetDisplayParticleTrace(t)
                                                      : nullptr;
            const int count = trace ? trace->GetNumPoints() : 0;
            // Every value array of the trace, laid out as its result block
            // wants it; traces carry no block of their own, so block 1 is
            // named as the owner.
            std::vector<float> scalars;
            std::vector<XJVector> vectors;
            try
            {
                scalars.resize(size_t(count));
                vectors.resize(size_t(count));
            }
            catch (const std::bad_alloc&)
            {
                return SetAllocError(XJ_ERROR_LOCATION(kLoc));
            }
            if (!WriteGridResult(3, nullptr, trace ? trace->GetPoints() : nullptr, count, resultID,
                                 1, 0))
                return false;
            text += XJString::Format("%d %d", frame ? StateIDOf(*this, *frame, k) : -1, resultID);
            int next = resultID + 1;
            if (trace && trace->HasTimes())
                for (int i = 0; i < count; ++i)
                    scalars[size_t(i)] = trace->GetPointTime(i);
            if (!WriteOptionalResult(*this, trace && trace->HasTimes(), 1, scalars.data(), nullptr,
                                     count, 1, next, text))
                return false;
            if (trace && trace->HasScalars())
                for (int i = 0; i < count; ++i)
                    scalars[size_t(i)] = trace->GetPointScalar(i);
            if (!WriteOptionalResult(*this, trace && trace->HasScalars(), 1, scalars.data(),
                                     nullptr, count, 1, next, text))
                return false;
            if (trace && trace->HasVectors())
                for (int i = 0; i < count; ++i)
                    vectors[size_t(i)] = trace->GetPointVector(i);
            if (!WriteOptionalResult(*this, trace && trace->HasVectors(), 3, nullptr,
                                     vectors.data(), count, 1, next, text))
                return false;
            text += ",-1\n";
            resultID = next;
        }
        if (!WriteItemText(text, kLoc))
            return false;
    }
    nextResultBlockID = resultID;
    return true;
}

bool XJFExport::ApplyFrameGeneratorSettings(const XJFrameGenerator* generator)
{
    if (!generator)
        return true;
    XJFExportSettings& s = settings;
    s.displacementResultIDs.Remove(0, s.displacementResultIDs.GetNumItems());
    s.visibilityResultIDs.Remove(0, s.visibilityResultIDs.GetNumItems());
    bool ok = generator->GetStateIDs(s.stateIDs) && generator->GetFEMModelIDs(s.femModelIDs) &&
              generator->GetVectorResultIDs(s.vectorResultIDs) &&
              generator->GetElementResultIDs(s.elementResultIDs) &&
              generator->GetTransformationResultIDs(s.transformationResultIDs);
    generator->GetAllScalarResultIDs(s.scalarResultIDs, true, true, true);
    if (generator->GetDisplacementResultID() != -1)
        ok = s.displacementResultIDs.Add(generator->GetDisplacementResultID()) && ok;
    if (generator->GetVisibilityResultID() != -1)
        ok = s.visibilityResultIDs.Add(generator->GetVisibilityResultID()) && ok;
    return ok || SetAllocError(XJ_ERROR_LOCATION("XJFExport::ApplyFrameGeneratorSettings"));
}

bool XJFExExporter::ExportPolygonModel(XJView* view, XJProgress* progress, bool applyViewSettings)
{
    return ExportView(view, progress, applyViewSettings, true, "XJFExExporter::ExportPolygonModel");
}

bool XJFExExporter::Export(XJView* view, XJProgress* progress, bool applyViewSettings)
{
    return ExportView(view, progress, applyViewSettings, false, "XJFExExporter::Export");
}

bool XJFExExporter::ExportView(XJView* view, XJProgress* progress, bool applyViewSettings,
                               bool polygonModel, const char* kLoc)
{
    XJFrameSet* frameSet = GetCurrentFrameSet(view);
    if (!frameSet)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIllegalParameters,
                        "No Current FrameSet in View");
    // A view that shows no database yet still writes its settings: the
    // program exports such views, so there is no refusal here.
    XJDatabase* database = frameSet->GetDatabase();
    return RunExport(
        kLoc,
        [&]
        {
            // Inside the guard: copying the lists may meet
            // refused memory as well.
            if (applyViewSettings && !ApplyFrameGeneratorSettings(frameSet->GetFrameGenerator()))
                return false;
            XJProgress::SetPercent(progress, 5);
            bool ok = false;
            // The preview picture exists in binary files only.
            if (writePreviewImage && settings.binary && !ExportSnapshot(view, progress))
                return PushError(XJ_ERROR_LOCATION(kLoc), kErrXJFExport,
                                 "Error exporting snapshot to Express XJF file");
            {
                XJOXJFExportImpl::ProgressRange range(progress, 5, 30);
                ok = ExportViewGeometry(view, polygonModel, progress);
            }
            if (!ok)
                return PushError(XJ_ERROR_LOCATION(kLoc), kErrXJFExport, "%s",
                                 polygonModel ? "Error exporting polygon model geometry"
                                              : "Error exporting geometry to Express XJF file");
            XJProgress::SetPercent(progress, 30);
            // The polygon model always carries the values it is coloured by.
            if (polygonModel || settings.exportResults)
            {
                XJOXJFExportImpl::ProgressRange range(progress, 30, 60);
                ok = ExportPolygonModelResults(view, polygonModel, progress);
            }
            if (!ok)
                return PushError(XJ_ERROR_LOCATION(kLoc), kErrXJFExport, "%s",
                                 polygonModel ? "Error exporting polygon model results"
                                              : "Error exporting results to Express XJF file");
            // Only the sets the view shows; a polygon model has no sets.
            if (!polygonModel && settings.exportSets && !WriteSets(database, progress, frameSet))
                return PushError(XJ_ERROR_LOCATION(kLoc), kErrXJFExport,
                                 "Error exporting sets to Express XJF file");
            XJProgress::SetPercent(progress, 60);
            // Only a polygon model freezes the derived objects: the data
            // model keeps what they are cut from, so the reader computes
            // them again from their settings and they still follow them. A
            // text file has no settings blocks to do that from, so it keeps
            // them as they look rather than lose them.
            if (polygonModel || !settings.binary)
            {
                {
                    XJOXJFExportImpl::ProgressRange range(progress, 60, 85);
                    ok = ExportPrecomputedItems(view, progress);
                }
                if (!ok)
                    return PushError(XJ_ERROR_LOCATION(kLoc), kErrXJFExport,
                                     "Error exporting cutplanes, iso surfaces and particle traces");
            }
            XJProgress::SetPercent(progress, 85);
            // Settings blocks exist in binary files only.
            if (settings.binary && !ExportSettings(view, progress, polygonModel))
                return PushError(XJ_ERROR_LOCATION(kLoc), kErrXJFExport,
                                 "Error exporting settings to Express XJF file");
            return WriteMetaBlocks();
        });
}
