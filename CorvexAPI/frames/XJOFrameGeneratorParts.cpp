// Building one part of a frame: keep what is unchanged, share nodes and
// face sets with the same part of an earlier frame, or build the face set
// from the elements; then attach the per-part results the generator asks
// for. Runs concurrently for the part indices of one frame: a task touches
// only its own slot and the objects of its own part.
#include "XJOFrameGenerator.h"

#include "XJODataElementResults.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOGeometryMath.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPartDisplacements.h"
#include "XJOPartElementResult.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJORef.h"

#include <memory>
#include <new>

namespace XJFrameGeneratorPartsImpl
{
const char* const kSource = "XJOFrameGenerator";

// The nothrow form gives null when memory runs out instead of throwing out of a concurrently
// running task, so each user has to test the pointer before its first use.
template <class T> T* NewObject() { return new (std::nothrow) T; }
// A face set is only whole with its inner set, which its constructor
// cannot promise.
template <> XJPartIFS* NewObject<XJPartIFS>() { return XJPartIFS::Create(); }

// Holds a new reference-counted object until a part takes it.
template <class T> class Fresh : public XJRef<T>
{
  public:
    // May end up holding null. Each Fresh in this code is tested through Get() right after it is
    // declared, and a null becomes an allocation error.
    Fresh() : XJRef<T>(NewObject<T>()) {}
};
} // namespace XJFrameGeneratorPartsImpl

// Searches the first numFrames frames of the set in order and returns the first part with a
// matching identity, or null. UpdatePart passes the frame's own position, so position 3 searches
// frames 0, 1 and 2, and position 0 searches nothing and has to build its geometry itself.
XJPart* XJFrameGenerator::FindReusablePart(const XJIdQuad& identity, int numFrames) const
{
    if (!m_pFrameSet)
        return nullptr;
    // Clamped to the frames that exist: asking for 5 of 3 frames searches 3. A zero or negative
    // count skips the loop.
    const int n = numFrames < m_pFrameSet->GetNumFrames() ? numFrames : m_pFrameSet->GetNumFrames();
    for (int f = 0; f < n; ++f)
    {
        const XJFrame* frame = m_pFrameSet->GetFrame(f);
        // The null test sits in the loop condition, so an empty frame slot is passed over and the
        // search goes on with the next frame.
        for (int j = 0; frame && j < frame->GetNumParts(); ++j)
        {
            XJPart* part = frame->GetPart(j);
            // Added parts are kept out of sharing, just as UpdatePart leaves them alone when it
            // meets one in a slot.
            if (part && part->GetPartKind() != XJPart::kAddedPart &&
                part->GetPartIdentity().MatchesAll(identity, false, false, true))
                return part;
        }
    }
    return nullptr;
}

// Brings the part's levels of detail in line with those of its data part. The levels are first
// compared with what is attached; one difference replaces them all, so no mixture of old and new
// levels survives a successful call. The data part is read through the part, which is why
// UpdatePart attaches it before calling this.
bool XJFrameGenerator::UpdateLODParts(XJPart* part, float creaseAngle)
{
    XJDataFEMPart* fem = part ? part->GetDataFEMPart() : nullptr;
    if (!fem)
        return true;
    const int n = fem->GetNumLODs();
    if (n == 0)
    {
        part->RemoveLODs();
        return true;
    }
    bool same = part->GetNumLODs() == n;
    // Stops at the first difference, since same is part of the loop condition.
    for (int i = 0; same && i < n; ++i)
    {
        const XJPartLOD* mine = part->GetLOD(i);
        const XJDataFEMPartLOD* data = fem->GetLOD(i);
        if (!mine || !data)
        {
            // Two missing levels count as equal; one missing on one side only forces the rebuild.
            same = !mine && !data;
            continue;
        }
        // Compares object pointers, not contents: the same nodes object and the same face set
        // object mean the level is current.
        same = mine->GetDisplayNodes() && mine->GetDisplayNodes()->GetNodes() == data->GetNodes() &&
               mine->GetPartIFS() == data->GetIFS();
    }
    if (same)
        return true;

    part->RemoveLODs();
    // Taken once, so all allocation failures below report this one location, unlike UpdatePart,
    // which passes the line of each failure.
    const XJString where = XJMakeErrorLocation(XJFrameGeneratorPartsImpl::kSource,
                                               "XJFrameGenerator::UpdateLODParts()", __LINE__);
    for (int i = 0; i < n; ++i)
    {
        XJDataFEMPartLOD* data = fem->GetLOD(i);
        if (!data)
            continue;
        // The unique_ptr frees a half-made level on an early return; ownership leaves it only at
        // the release() in the AddLOD call.
        std::unique_ptr<XJPartLOD> lod(new (std::nothrow) XJPartLOD);
        XJFrameGeneratorPartsImpl::Fresh<XJDisplayNodes> nodes;
        if (!lod || !nodes.Get())
            return PartErrorTarget(part->GetID()).SetAllocError(where);
        lod->SetDisplayNodes(nodes.Get());
        nodes.Get()->SetNodes(data->GetNodes());
        // The nodes have to be in the display nodes by now, as the normals are computed from them.
        // The face set belongs to the data level and is attached as it is, not copied.
        if (data->GetIFS())
            data->GetIFS()->ComputeNormals(nodes.Get(), m_bSameNormalPerFace, nullptr,
                                           creaseAngle);
        lod->SetPartIFS(data->GetIFS());
        lod->SetSwitchDistance(data->GetDistance());
        // A refused level is deleted by the part.
        if (part->AddLOD(lod.release()) < 0)
            return PartErrorTarget(part->GetID()).SetAllocError(where);
    }
    TraceMessage("Part %4d: %d LOD Parts updated.", part->GetPartIdentity().partID, n);
    return true;
}

// Brings one part slot up to date in a fixed order: find or create the part, attach nodes and face
// set, attach the data part, then the levels of detail, the results, the bounding boxes and the
// change counts. The three reference flags are only ever raised here, never cleared, so the caller
// has to initialise them. False means the part failed.
bool XJFrameGenerator::UpdatePart(XJFrame* frame, XJDataState* state, int statePosition,
                                  int partIndex, bool displayChanged, float creaseAngle,
                                  bool removeInnerSurfaces, bool stateChanged,
                                  bool& geometryChanged, bool& partsRebuilt, bool& resultsChanged)
{
    using XJFrameGeneratorPartsImpl::Fresh;
    if (!frame || !state || partIndex < 0 || partIndex >= frame->GetNumParts())
        return false;
    // Every object this part cannot have is an allocation failure.
    auto refused = [this, partIndex](int line) {
        // Takes the line as an argument because __LINE__ written inside the lambda would name the
        // lambda for every failure.
        return PartErrorTarget(partIndex).SetAllocError(XJMakeErrorLocation(
            XJFrameGeneratorPartsImpl::kSource, "XJFrameGenerator::UpdatePart()", line));
    };
    // May be null when the state has no data for this index. The code below then clears nodes and
    // face set instead of failing.
    XJDataFEMPart* fem = state->GetPartByIndex(partIndex, &m_femModelIDs);
    const XJIdQuad identity = state->GetPartIdentity(partIndex, &m_femModelIDs);
    XJPart* part = frame->GetPart(partIndex);

    // Changed is the starting assumption; only matching counts of the very same data part can take
    // it back.
    bool elementsChanged = true;
    bool nodesChanged = true;
    bool keep = false;
    if (part)
    {
        // An added part is left entirely as it is and counts as success, with none of the flags
        // raised.
        if (part->GetPartKind() == XJPart::kAddedPart)
            return true;
        // Counts can be compared only within one data part object. If the slot now refers to
        // another object, or to none, both flags stay true and the geometry is made anew.
        if (part->GetDataFEMPart() == fem && fem)
        {
            int saved[3];
            part->GetDataPartChangeCounts(saved);
            // Slot 0 holds the node count, slot 1 the element count and slot 2 the face set count,
            // the same order in which they are stored at the end of this method.
            elementsChanged = fem->GetElementChangeCount() != saved[1];
            nodesChanged = fem->GetNodeChangeCount() != saved[0];
        }
        const XJIdQuad& old = part->GetPartIdentity();
        // Only part and model decide whether the object is kept. A difference elsewhere in the
        // identity keeps the part, and the new identity is written to it further down.
        keep = old.partID == identity.partID && old.modelID == identity.modelID;
    }
    if (!keep)
    {
        part = m_pFrameSet->CreatePart();
        if (!part)
            return refused(__LINE__);
        frame->SetPart(partIndex, part);
        part->SetPartIdentity(identity);
        TraceMessage("Part %4d: Created", fem ? fem->GetID() : -1);
        // A new part has nothing attached yet, so counts that matched on the replaced part must
        // not let it skip the build.
        elementsChanged = true;
        nodesChanged = true;
    }

    // Set for now from the data part; UpdatePartResults sets the matrix again, with any
    // transformation results multiplied in.
    part->SetTransformationMatrix(fem ? fem->GetTransformation() : nullptr);
    // Kept only to be compared with the final pointer near the end; it is not dereferenced, since
    // the old face set may be gone by then.
    const XJPartIFS* faceSetBefore = part->GetPartIFS();

    // Passing the position as the frame count limits sharing to earlier frames, so a part cannot
    // find itself or depend on a later frame.
    XJPart* reusable = FindReusablePart(identity, statePosition);
    if (reusable)
    {
        // The display nodes object itself is shared, so both parts refer to the same nodes from
        // here on.
        part->SetDisplayNodes(reusable->GetDisplayNodes());
        TraceMessage("Copying nodes from part ID: %d", reusable->GetPartIdentity().partID);
        XJPartIFS* shared = reusable->GetPartIFS();
        if (IsFringeFilterEnabled() && shared)
        {
            // Filtering writes per-part polygon flags into the face set's
            // edge types: each part needs its own handle on the shared set.
            if (part->GetPartIFS() == shared || !part->GetPartIFS() ||
                part->GetPartIFS()->GetIFS() != shared->GetIFS())
            {
                // Reached when the part has no face set, holds the other part's handle itself, or
                // has a handle on a different inner set. A handle of its own that already refers
                // to the right inner set is kept, so the pointer comparison at the end sees no
                // change.
                Fresh<XJPartIFS> own;
                if (!own.Get() || !own.Get()->Copy(*shared, true))
                    return refused(__LINE__);
                part->SetPartIFS(own.Get());
            }
            TraceMessage("New PartIFS, reuse IFS from part ID: %d",
                         reusable->GetPartIdentity().partID);
        }
        else
        {
            // Without fringe filtering nothing is written per part, so both parts can hold the
            // same handle. A null face set is passed on too.
            part->SetPartIFS(shared);
            TraceMessage("Reusing PartIFS from part ID: %d", reusable->GetPartIdentity().partID);
        }
    }
    else
    {
        XJNodes* femNodes = fem ? fem->GetNodes() : nullptr;
        if (femNodes)
        {
            if (!part->GetDisplayNodes())
            {
                // Made only when the part has none; otherwise the existing object is pointed at
                // the current nodes below.
                Fresh<XJDisplayNodes> nodes;
                if (!nodes.Get())
                    return refused(__LINE__);
                TraceMessage("Creating new nodes.");
                part->SetDisplayNodes(nodes.Get());
            }
            // Refreshed here, before the part's own boxes are updated at the end of UpdatePart.
            if (femNodes->IsBoundingBoxOutOfDate())
                femNodes->ComputeBoundingBox();
            if (part->GetDisplayNodes()->GetNodes() != femNodes)
                part->GetDisplayNodes()->SetNodes(femNodes);
        }
        else
        {
            part->SetDisplayNodes(nullptr);
        }

        XJDataFEMElements* elements = fem ? fem->GetElements() : nullptr;
        // A face set supplied by the data part takes precedence over building one, and visibility
        // and set flags are then not applied to it here. The elements are still handed to the
        // normal computation.
        if (fem && fem->GetIFS())
        {
            part->SetPartIFS(fem->GetIFS());
            TraceMessage("Using Data-model IFS");
            if (elementsChanged || displayChanged)
            {
                part->ClearHighlightItems();
                partsRebuilt = true;
            }
        }
        else if (!elementsChanged && !displayChanged)
        {
            // The face set stays.
        }
        else if (!elements || elements->GetNumElements() == 0)
        {
            // Also the path for a missing data part: its change flags are always true, so it
            // cannot stop at the branch above that keeps the face set.
            part->SetPartIFS(nullptr);
            TraceMessage("Data part had no elements.");
            // Highlight items are dropped whenever the face set is built anew or removed, as they
            // would refer to polygons of the old one.
            part->ClearHighlightItems();
            partsRebuilt = true;
        }
        else
        {
            // From here on fem is not null, because the elements were obtained from it.
            Fresh<XJPartIFS> ifs;
            if (!ifs.Get())
                return refused(__LINE__);
            XJUbyteArray visibility;
            // Null means no visibility filter. It points into the local array above, so it is good
            // only for the CreateIFS call and the error text in this block.
            const XJUbyteArray* shown = nullptr;
            if (m_iVisibilityResultID >= 0)
            {
                // Asks for flags common to all of m_stateIDs rather than to this state, which
                // suits a face set that later frames may share. The visibility of the single state
                // is applied afterwards as polygon flags in UpdatePartResults.
                const XJDatabase* database = GetDatabase();
                if (!database ||
                    !database->GetCommonElementVisibility(m_iVisibilityResultID, &m_stateIDs,
                                                          identity.geometryID,
                                                          fem->GetIndexInGeometry(), visibility))
                    return PartErrorTarget(partIndex).SetError(
                        XJMakeErrorLocation(XJFrameGeneratorPartsImpl::kSource,
                                            "XJFrameGenerator::UpdatePart()", __LINE__),
                        kErrInconsistentData, "Error getting element visibility information.");
                TraceMessage("Getting element visibility from database.");
                // A part the visibility result gives no flags for (a file's
                // visibility step may list blocks of some parts only) is
                // drawn whole.
                if (visibility.GetNumItems() > 0)
                    shown = &visibility;
            }
            XJUbyteArray setBytes;
            // Set flags are used only if visible sets are listed and ComputeSetVisibility reports
            // success; otherwise CreateIFS gets null for them.
            const bool haveSetBytes = m_visibleSetIDs.GetNumItems() > 0 &&
                                      ComputeSetVisibility(setBytes, identity, fem);
            bool built = true;
            // With no set flags and set mode 1 nothing is built: built stays true and the part
            // gets the face set as Create() left it. The trace below therefore checks the inner
            // set before it asks for the polygon count.
            if (haveSetBytes || GetSetMode() != 1)
                built = elements->CreateIFS(ifs.Get(), haveSetBytes ? &setBytes : nullptr,
                                            m_nSetModeMask, m_nSetModeValue, shown,
                                            removeInnerSurfaces, false);
            if (!built)
            {
                // The display model's error names the part and the reason.
                const int numElements = elements->GetNumElements();
                // Narrows the failure down by comparing lengths: 80 visibility flags for 100
                // elements give the first specific reason. Visibility is tested before the sets,
                // so it is the one named if both are short.
                const char* reason = "its face set could not be made";
                if (shown && shown->GetNumItems() < numElements)
                    reason = "the visibility result has fewer flags than the part has elements";
                else if (haveSetBytes && setBytes.GetNumItems() < numElements)
                    reason = "the visible sets have fewer flags than the part has elements";
                return PartErrorTarget(partIndex).SetError(
                    XJMakeErrorLocation(XJFrameGeneratorPartsImpl::kSource,
                                        "XJFrameGenerator::UpdatePart()", __LINE__),
                    kErrInconsistentData, "Error creating part %d (%d elements): %s.", fem->GetID(),
                    numElements, reason);
            }
            // Attached only after a successful build; a failure above returns with the previous
            // face set still on the part.
            part->SetPartIFS(ifs.Get());
            TraceMessage("Part %4d: New IFS generated. #elt: %6d, #polys: %6d", fem->GetID(),
                         elements->GetNumElements(),
                         ifs.Get()->GetIFS() ? ifs.Get()->GetNumPolygons() : 0);
            part->ClearHighlightItems();
            partsRebuilt = true;
        }

        // Node changes alone are enough. If the node count goes from 4 to 5 and the elements are
        // unchanged, the face set stays but its normals are computed again for the moved nodes.
        // Shared parts do not come here.
        if (part->GetDisplayNodes() && part->GetPartIFS() && part->GetPartIFS()->GetIFS() &&
            (displayChanged || elementsChanged || nodesChanged))
            part->GetPartIFS()->ComputeNormals(part->GetDisplayNodes(), m_bSameNormalPerFace,
                                               elements, creaseAngle);
    }

    // Has to follow the comparison with the old data part at the top and precede the next two
    // calls, which both reach the data part through the part.
    part->SetDataFEMPart(fem);
    part->SetPartIdentity(identity);
    if (!UpdateLODParts(part, creaseAngle))
        return false;
    bool results = false;
    // Results already attached refer to the earlier state or geometry, so any of these changes
    // asks for them to be replaced even if their IDs still match.
    const bool force = stateChanged || displayChanged || elementsChanged || nodesChanged;
    // Held back rather than returned at once, so that bounding boxes and change counts are still
    // brought up to date when a result could not be attached.
    const bool resultsOk = UpdatePartResults(part, state, force, results);
    if (results)
        resultsChanged = true;
    part->UpdateBoundingBoxes(false, true, true);

    int saved[3];
    part->GetDataPartChangeCounts(saved);
    if (fem)
    {
        const int now[3] = {fem->GetNodeChangeCount(), fem->GetElementChangeCount(),
                            fem->GetIFSChangeCount()};
        // The face set count is looked at only here. If it goes from 2 to 3 while the others stand
        // still, geometryChanged is raised but nothing was rebuilt above.
        if (now[0] != saved[0] || now[1] != saved[1] || now[2] != saved[2])
            geometryChanged = true;
        part->SetDataPartChangeCounts(now);
    }
    // Derived objects were computed on the old face set: a new one (a
    // display change, or sharing another frame's) makes them stale too.
    if (elementsChanged || nodesChanged || part->GetPartIFS() != faceSetBefore)
        geometryChanged = true;
    // A part whose results could not be attached is not what the settings
    // ask for: the frame fails as it does for any other part failure.
    return resultsOk;
}

// Attaches, replaces or removes each kind of result so that the part matches the generator's
// current settings. The kinds are handled one after another and the first allocation failure
// returns, leaving the later ones as they were. Identity, data part and face set have to be on the
// part already. Here resultsChanged is raised by the displacement step only.
bool XJFrameGenerator::UpdatePartResults(XJPart* part, XJDataState* state, bool force,
                                         bool& resultsChanged)
{
    using XJFrameGeneratorPartsImpl::Fresh;
    if (!GetDatabase() || !part || !state)
        return false;
    const XJIdQuad& identity = part->GetPartIdentity();
    const int partID = identity.partID;
    XJErrorBase& errors = PartErrorTarget(part->GetID());
    const XJString where = XJMakeErrorLocation(XJFrameGeneratorPartsImpl::kSource,
                                               "XJFrameGenerator::UpdatePartResults()", __LINE__);

    // Fringes.
    XJDataPartScalarResult* fringe =
        m_fringeResultID.resultID >= 0 ? state->GetPartScalarResult(identity, m_fringeResultID)
                                       : nullptr;
    // Null either because no fringe is chosen (negative ID) or because this state has none for the
    // part; in both cases an old one is removed.
    if (!fringe)
    {
        part->SetScalarResult(nullptr);
    }
    else if (force || !part->GetScalarResult() ||
             !(part->GetScalarResult()->GetResultID() == m_fringeResultID))
    {
        // A new object is made if forced, if none is attached or if the ID differs: going from
        // result 3 to 5 replaces it, while staying on 5 unforced keeps it.
        Fresh<XJPartScalarResult> result;
        if (!result.Get())
            return errors.SetAllocError(where);
        result.Get()->SetResultID(m_fringeResultID);
        result.Get()->SetDataPartResult(fringe);
        part->SetScalarResult(result.Get());
        TraceMessage("Part %4d: XJPartScalarResult created.", partID);
    }

    // Contour lines.
    XJDataPartScalarResult* contour =
        m_contourResultID.resultID >= 0 ? state->GetPartScalarResult(identity, m_contourResultID)
                                        : nullptr;
    if (!contour)
    {
        // Same rules as for fringes, but with an ID of its own, so contour lines can show a
        // different result from the fringe.
        part->SetContourLines(nullptr);
    }
    else if (force || !part->GetContourLines() ||
             !(part->GetContourLines()->GetResultID() == m_contourResultID))
    {
        Fresh<XJPartContourLines> lines;
        if (!lines.Get())
            return errors.SetAllocError(where);
        lines.Get()->SetResultID(m_contourResultID);
        lines.Get()->SetDataPartResult(contour);
        part->SetContourLines(lines.Get());
        TraceMessage("Part %4d: XJPartContourLines created.", partID);
    }

    // Vectors.
    for (int v = 0; v < m_vectorResultIDs.GetNumItems(); ++v)
    {
        const XJResultID id = m_vectorResultIDs.Get(v);
        XJDataPartVectorResult* data = state->GetPartVectorResult(identity, id);
        if (!data)
            continue;
        const int held = part->FindVectorResultIndex(id);
        if (held >= 0 && !force)
            continue;
        // The old object goes first, so the part never holds two for one ID. An ID listed twice
        // also ends up with a single object.
        if (held >= 0)
            part->RemoveVectorResult(held);
        Fresh<XJPartVectorResult> result;
        if (!result.Get())
            return errors.SetAllocError(where);
        result.Get()->SetResultID(id);
        result.Get()->SetDataPartResult(data);
        if (part->AddVectorResult(result.Get()) < 0)
            return errors.SetAllocError(where);
        TraceMessage("Part %4d: XJPartVectorResult created. ID: %d", partID, id.resultID);
    }
    // Removes results that are no longer asked for. Counting down keeps the remaining indices
    // valid: removing index 2 does not move 1 or 0.
    for (int v = part->GetNumVectorResults() - 1; v >= 0; --v)
    {
        const XJPartVectorResult* result = part->GetVectorResult(v);
        if (result && m_vectorResultIDs.Find(result->GetResultID()) < 0)
        {
            // Traced before the removal because the message still reads the result.
            TraceMessage("Part %4d: XJPartVectorResult deleted. ID: %d", partID,
                         result->GetResultID().resultID);
            part->RemoveVectorResult(v);
        }
    }

    // Displacements.
    XJDataPartDisplacements* displacements =
        m_iDisplacementResultID >= 0 ? state->GetPartDisplacements(identity, m_iDisplacementResultID)
                                     : nullptr;
    if (displacements && displacements->GetNodes())
    {
        // Unlike fringes, the displacement object is kept across updates and only its contents are
        // exchanged.
        XJPartDisplacements* own = part->GetDisplacements();
        if (!own)
        {
            Fresh<XJPartDisplacements> made;
            if (!made.Get())
                return errors.SetAllocError(where);
            part->SetDisplacements(made.Get());
            // The pointer outlives the local reference because the part has taken the object by
            // then.
            own = made.Get();
        }
        own->SetDataResult(displacements);
        own->SetResultID(m_iDisplacementResultID);
        if (!own->GetDisplayNodes())
        {
            Fresh<XJDisplayNodes> nodes;
            if (!nodes.Get())
                return errors.SetAllocError(where);
            own->SetDisplayNodes(nodes.Get());
        }
        XJDisplayNodes* displaced = own->GetDisplayNodes();
        // Another nodes object means new positions. The force flag covers the case where the
        // object is the same but what depends on it has changed.
        if (displaced->GetNodes() != displacements->GetNodes() || force)
        {
            displaced->SetNodes(displacements->GetNodes());
            if (part->GetPartIFS() && part->GetPartIFS()->GetIFS())
            {
                const XJDataFEMPart* fem = part->GetDataFEMPart();
                // Normals follow the positions, so they are computed from the displaced nodes. The
                // threshold comes from the frame set's attributes because this method is not given
                // the crease angle.
                part->GetPartIFS()->ComputeNormals(
                    displaced, m_bSameNormalPerFace, fem ? fem->GetElements() : nullptr,
                    m_pFrameSet->GetAttributes().GetNormalEdgeThreshold());
            }
            // The range is measured against the part's own display nodes, which hold the
            // undisplaced positions.
            displacements->ComputeRange(XJDisplayNodes::GetNodes(part->GetDisplayNodes()));
            resultsChanged = true;
            TraceMessage("Part %4d: Displacements updated.", partID);
        }
        part->UpdateBoundingBoxes(true, false, true);
    }
    else
    {
        // Tested before the clearing below, so the flag is raised only if there was something to
        // remove.
        if (part->GetDisplacements())
            resultsChanged = true;
        part->SetDisplacements(nullptr);
    }

    // Element results.
    for (int e = 0; e < m_elementResultIDs.GetNumItems(); ++e)
    {
        const XJResultID id = m_elementResultIDs.Get(e);
        XJDataPartElementResult* data = state->GetPartElementResult(identity, id);
        if (!data || part->FindElementResultIndex(id) >= 0)
            continue;
        Fresh<XJPartElementResult> result;
        if (!result.Get())
            return errors.SetAllocError(where);
        result.Get()->SetResultID(id);
        result.Get()->SetScaleFactor(data->GetScaleFactor());
        result.Get()->SetDataPartResult(data);
        if (part->AddElementResult(result.Get()) < 0)
            return errors.SetAllocError(where);
        TraceMessage("Part %4d: XJPartElementResult created. ID: %d", partID, id.resultID);
    }
    // Counts down for the same reason as the vector loop: a removal must not shift indices still
    // to be visited.
    for (int e = part->GetNumElementResults() - 1; e >= 0; --e)
    {
        const XJPartElementResult* result = part->GetElementResult(e);
        if (result && m_elementResultIDs.Find(result->GetResultID()) < 0)
        {
            TraceMessage("Part %4d: XJPartElementResult deleted. ID: %d", partID,
                         result->GetResultID().resultID);
            part->RemoveElementResult(e);
        }
    }

    // Transformation.
    const XJDataFEMPart* fem = part->GetDataFEMPart();
    const XJMatrix4* own = fem ? fem->GetTransformation() : nullptr;
    if (m_transformationResultIDs.GetNumItems() == 0)
    {
        // With no transformation results the part's own matrix is used directly, and null is
        // passed on if there is none.
        part->SetTransformationMatrix(own);
    }
    else
    {
        XJMatrix4 matrix;
        matrix.SetIdentity();
        if (own)
            matrix = *own;
        // Results are multiplied from the right in list order, giving own * first * second. Matrix
        // products depend on order, so the list must not be reordered. A result this state lacks
        // for the part is skipped.
        for (int t = 0; t < m_transformationResultIDs.GetNumItems(); ++t)
            if (const XJMatrix4* m = state->GetPartTransformation(identity,
                                                                  m_transformationResultIDs[t]))
                matrix = matrix * *m;
        part->SetTransformationMatrix(&matrix);
    }

    // Visibility: polygons of hidden elements, and faces between two shown
    // elements, are flagged hidden.
    XJPartIFS* ifs = part->GetPartIFS();
    const XJDataPartVisibilityResult* visibility =
        m_iVisibilityResultID >= 0 ? state->GetPartVisibilityResult(identity, m_iVisibilityResultID)
                                   : nullptr;
    const XJUbyteArray* bytes = XJDataPartVisibilityResult::GetVisibility(visibility);
    if (ifs && ifs->GetIFS() && ifs->GetPolygonIDArray() && bytes)
    {
        const int n = bytes->GetNumItems();
        const int numPolygons = ifs->GetNumPolygons();
        XJUbyteArray& flags = part->GetPolygonFlags();
        // A different polygon count makes the old flags meaningless, so they are all zeroed. With
        // an equal count they stay, and the loop below touches only the invisibility bit.
        if (flags.GetNumItems() != numPolygons)
        {
            if (!flags.SetSize(numPolygons, -1, true))
                return errors.SetAllocError(where);
            flags.Fill(0);
        }
        const unsigned char* setFlags = ifs->GetItemFlags();
        const int numSetFlags = ifs->GetIFS()->GetNumItemFlags();
        const XJDataFEMElements* elements = fem ? fem->GetElements() : nullptr;
        bool anyHidden = false;
        for (int p = 0; p < numPolygons; ++p)
        {
            // The polygon ID serves as the element index into the visibility bytes and, for the
            // neighbour lookup, into the elements.
            const int e = ifs->GetPolygonID(p);
            const int face = ifs->GetFaceNumber(p);
            // A polygon without an element (e < 0) has no visibility of its
            // own, just as one past the array's end.
            if (e >= 0 && e < n)
            {
                // Only the lowest bit counts: a byte of 3 is shown, 2 is hidden. Clearing the bit
                // here also removes what an earlier state left, before the neighbour test may set
                // it again.
                if ((*bytes)[e] & 1)
                    flags[p] &= static_cast<unsigned char>(~XJPart::kFlagElementInvisible);
                else
                    flags[p] |= XJPart::kFlagElementInvisible;
                int neighbour = -1;
                int neighbourFace = -1;
                // Hides a face shared with a neighbour that is drawn too. If elements 4 and 5
                // share a face and both bytes are 1, the face is hidden on both sides; if 5 is
                // hidden, the face of 4 stays and closes the surface. A neighbour outside the
                // visible set does not count as drawn: with mask 3 and value 1, flags of 5 pass
                // and flags of 2 do not.
                if (face >= 0 && face != 255 && elements &&
                    elements->GetFaceNeighbour(e, face, &neighbour, &neighbourFace) &&
                    neighbour >= 0 && neighbour < n &&
                    (!setFlags || (neighbour < numSetFlags &&
                                   (setFlags[neighbour] & m_nSetModeMask) == m_nSetModeValue)) &&
                    ((*bytes)[neighbour] & 1))
                    flags[p] |= XJPart::kFlagElementInvisible;
            }
            // Polygons without a usable element index are counted as well, with whatever bit they
            // already carry.
            if (flags[p] & XJPart::kFlagElementInvisible)
                anyHidden = true;
        }
        // Also switches the flag off when nothing is hidden any more, so an earlier state's
        // setting does not linger.
        part->SetPolygonFlagsInUse(XJPart::kFlagElementInvisible, anyHidden);
        TraceMessage("Part %4d: Visibility result updated.", partID);
    }
    return true;
}
