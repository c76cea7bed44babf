/*
 * Holds a sequence of frames and what they share: a record per part and per set, settings per
 * scalar and vector result, and the managers of derived objects, legends, clip planes and
 * primitives. Changes mostly just mark boxes and objects out of date and move the draw revision
 * and change stamp; PrepareFrame then brings what is due up to date before a frame is drawn. The
 * part and set records are rebuilt from the first frame and the database, carrying over those
 * whose identity is still present. Except for the data manager it points to, the frame set deletes
 * what it holds.
 */
#include "XJOFrameSet.h"

#include "XJOAnnotations.h"
#include "XJOClipPlanes.h"
#include "XJOClock.h"
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataSets.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODisplayManager.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetManager.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOIdArrays.h"
#include "XJOInfoHandler.h"
#include "XJOMirrorHandler.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPrimitives.h"
#include "XJOProperties.h"
#include "XJORenderTexture.h"
#include "XJOSelection.h"
#include "XJOTrace.h"

#include <cstdarg>
#include <new>

namespace XJFrameSetImpl
{
// Deletes the objects from the given index to the end and nulls their slots, leaving the size to
// the caller. An index at or past the end does nothing, so it can be called when a list grows:
// with 5 items, n = 8 deletes none and n = 2 deletes slots 2, 3 and 4.
template <class T> void DeleteFrom(XJOArray<T*>& list, int from)
{
    for (int i = from; i < list.GetNumItems(); ++i)
    {
        delete list[i];
        list[i] = nullptr;
    }
}

// One owned object of the frame set, made without throwing; `made` turns
// false for good once one cannot be made.
template <class T> T* MakeOwned(bool& made)
{
    T* object = made ? new (std::nothrow) T : nullptr;
    made = made && object;
    return object;
}

// Nulling the pointer lets this run twice. That happens when the constructor fails: it deletes the
// owned objects, and the destructor later comes by the same way.
template <class T> void DeleteOwned(T*& object)
{
    delete object;
    object = nullptr;
}

// Both numbers must be -1. An id with resultID -1 but another secondID is not replaced by the
// fringe result; it is looked up as it stands.
bool IsUndefined(const XJResultID& id)
{
    return id.resultID == -1 && id.secondID == -1;
}

// Whether any face set of the frame's parts waits for its edge types.
bool EdgeTypesWanted(const XJFrame& frame)
{
    for (int i = 0; i < frame.GetNumParts(); ++i)
    {
        const XJPart* part = frame.GetPart(i);
        if (!part)
            continue;
        const XJPartIFS* ifs = part->GetPartIFS();
        // The mark counts only where there is a face set to classify; a part without one would
        // otherwise ask for an update on every frame drawn.
        if (ifs && ifs->GetIFS() && ifs->AreEdgeTypesOutOfDate())
            return true;
        for (int j = 0; j < part->GetNumLODs(); ++j)
        {
            const XJPartLOD* lod = part->GetLOD(j);
            const XJPartIFS* lodIFS = lod ? lod->GetPartIFS() : nullptr;
            if (lodIFS && lodIFS->GetIFS() && lodIFS->AreEdgeTypesOutOfDate())
                return true;
        }
    }
    return false;
}
} // namespace XJFrameSetImpl

// All pointers start null, so DeleteOwnedObjects can run after any failed step. The managers are
// linked back to the frame set only when every one of them exists.
XJFrameSet::XJFrameSet()
    : XJRefCountClass("XJFrameSet"), XJErrorBase(false), m_pOwner(nullptr), m_iID(-1),
      m_bSynchronisationMark(false), m_pFrameGenerator(nullptr), m_pSelectionManager(nullptr),
      m_pMirrorHandler(nullptr), m_pCutPlaneManager(nullptr), m_pCutSurfaceManager(nullptr),
      m_pIsoSurfaceManager(nullptr), m_pIsoVolumeManager(nullptr), m_pParticleTraceManager(nullptr),
      m_pColorLegendHandler(nullptr), m_pClipPlaneManager(nullptr), m_pAnnotationManager(nullptr),
      m_pPrimitiveManager(nullptr), m_iDrawRevision(0), m_iModificationStamp(0), m_bRestoring(false),
      m_bVisibilityChanged(false), m_fLegendTopMargin(35.0f), m_fLegendBottomMargin(80.0f),
      m_bRecordChangedIDs(false), m_pDataManager(nullptr)
{
    // The owned objects are part of the frame set's shape, which every
    // caller relies on: a frame set that cannot have them all has none and
    // holds the allocation error (IsComplete), for its maker to give up.
    using XJFrameSetImpl::MakeOwned;
    bool made = true;
    m_pCutPlaneManager = MakeOwned<XJCutPlaneManager>(made);
    m_pCutSurfaceManager = MakeOwned<XJCutSurfaceManager>(made);
    m_pIsoSurfaceManager = MakeOwned<XJIsoSurfaceManager>(made);
    m_pIsoVolumeManager = MakeOwned<XJIsoVolumeManager>(made);
    m_pParticleTraceManager = MakeOwned<XJParticleTraceManager>(made);
    m_pFrameGenerator = MakeOwned<XJFrameGenerator>(made);
    m_pSelectionManager = MakeOwned<XJSelectionManager>(made);
    m_pMirrorHandler = MakeOwned<XJMirrorHandler>(made);
    m_pColorLegendHandler = MakeOwned<XJColorLegendHandler>(made);
    m_pClipPlaneManager = MakeOwned<XJClipPlaneManager>(made);
    m_pAnnotationManager = MakeOwned<XJAnnotationManager>(made);
    m_pPrimitiveManager = MakeOwned<XJPrimitiveManager>(made);
    // The link points back at this frame set. The destructor clears that pointer, so whoever still
    // holds the link finds null and not a deleted object.
    m_self.Reset(new (std::nothrow) XJFrameSetLink(this));
    made = made && m_self;
    if (!made)
    {
        DeleteOwnedObjects();
        SetAllocError(XJ_ERROR_LOCATION("XJFrameSet::XJFrameSet"));
        return;
    }
    m_pFrameGenerator->SetFrameSet(this);
    m_pSelectionManager->SetFrameSet(this);
    m_pAnnotationManager->SetFrameSet(this);
    SetPreDrawCallback(nullptr, 0, 0);
    SetPostDrawCallback(nullptr, 0, 0);
    m_iModificationStamp = XJNextChangeStamp();
    m_bRestoring = false;
    m_userBoundingBox.Reset();
    m_bVisibilityChanged = false;
}

// The link is cleared first, so no one reaches the frame set through it during the teardown.
// Frames and records go before the managers, which therefore still exist while those are
// destroyed. After a failed constructor there may be no link, hence the test.
XJFrameSet::~XJFrameSet()
{
    if (m_self)
        m_self->m_pFrameSet = nullptr;
    using XJFrameSetImpl::DeleteFrom;
    DeleteFrom(m_frames, 0);
    DeleteFrom(m_partAttributes, 0);
    DeleteFrom(m_setAttributes, 0);
    DeleteFrom(m_scalarSettings, 0);
    DeleteFrom(m_vectorSettings, 0);
    DeleteOwnedObjects();
}

void XJFrameSet::DeleteOwnedObjects()
{
    XJFrameSetImpl::DeleteOwned(m_pCutPlaneManager);
    XJFrameSetImpl::DeleteOwned(m_pCutSurfaceManager);
    XJFrameSetImpl::DeleteOwned(m_pIsoSurfaceManager);
    XJFrameSetImpl::DeleteOwned(m_pIsoVolumeManager);
    XJFrameSetImpl::DeleteOwned(m_pParticleTraceManager);
    XJFrameSetImpl::DeleteOwned(m_pFrameGenerator);
    XJFrameSetImpl::DeleteOwned(m_pSelectionManager);
    XJFrameSetImpl::DeleteOwned(m_pMirrorHandler);
    XJFrameSetImpl::DeleteOwned(m_pColorLegendHandler);
    XJFrameSetImpl::DeleteOwned(m_pClipPlaneManager);
    XJFrameSetImpl::DeleteOwned(m_pAnnotationManager);
    XJFrameSetImpl::DeleteOwned(m_pPrimitiveManager);
}

// ------------------------------------------------------------ virtual hooks

void XJFrameSet::Dump()
{
    XJTracePrint(">>>>XJFrameSet");
    XJTracePrint("  m_iID: %d", m_iID);
}

// The Create methods return null when memory runs out, as they allocate without throwing; their
// results must be checked.
XJFrame* XJFrameSet::CreateFrame()
{
    return new (std::nothrow) XJFrame;
}

XJPart* XJFrameSet::CreatePart()
{
    return new (std::nothrow) XJPart(XJPart::kFEMPart);
}

XJColorLegend* XJFrameSet::CreateColorLegend()
{
    return new (std::nothrow) XJColorLegend;
}

void XJFrameSet::OnLegendCreated(XJColorLegend*) {}

bool XJFrameSet::OnScalarSettingsCreated(XJScalarSettings*)
{
    return true;
}

void XJFrameSet::OnVectorSettingsCreated(XJVectorSettings*) {}

// Called by UpdatePartAttributes for a record built afresh, not for one copied from an earlier
// record: changes made in an override are then carried over, not made again.
void XJFrameSet::OnPartAttributesCreated(XJFrameSetPartAttributes*) {}

bool XJFrameSet::OnDisplayModelGenerated()
{
    return true;
}

bool XJFrameSet::OnFrameGenerated(int, XJFrame*)
{
    return true;
}

// ------------------------------------------------------- identity and owner

XJDataManager* XJFrameSet::GetDataManager() const
{
    XJDisplayManager* display = m_pOwner ? m_pOwner->GetDisplayManager() : nullptr;
    XJCorvexAPIInstance* instance = display ? display->GetAPIInstance() : nullptr;
    // The instance reached through the owner has priority, and its answer counts even when it is
    // null. The frame set's own pointer serves when that chain is broken at some link.
    return instance ? instance->GetDataManager() : m_pDataManager;
}

XJDataImageManager* XJFrameSet::GetImageManager() const
{
    XJDataManager* manager = GetDataManager();
    return manager ? manager->GetImageManager() : nullptr;
}

XJViewManager* XJFrameSet::GetViewManager() const
{
    XJDisplayManager* display = m_pOwner ? m_pOwner->GetDisplayManager() : nullptr;
    return display ? display->GetViewManager() : nullptr;
}

// Has no fallback of its own: a frame set without an owner has no handler, and its messages are
// dropped.
XJInfoHandler* XJFrameSet::GetInfoHandler() const
{
    XJDisplayManager* display = m_pOwner ? m_pOwner->GetDisplayManager() : nullptr;
    XJCorvexAPIInstance* instance = display ? display->GetAPIInstance() : nullptr;
    return instance ? instance->GetInfoHandler() : nullptr;
}

// Uses the frame generator unchecked, so it needs a frame set whose constructor succeeded. The
// database itself may be null, which the callers here test for.
XJDatabase* XJFrameSet::GetDatabase() const
{
    return m_pFrameGenerator->GetDatabase();
}

// Takes over the manager and deletes the former one. The same pointer is left alone, since
// deleting it would leave the frame set holding a dead object. Other methods use the manager
// without a null test, so it has to be a real one.
void XJFrameSet::SetParticleTraceManager(XJParticleTraceManager* manager)
{
    if (manager == m_pParticleTraceManager)
        return;
    delete m_pParticleTraceManager;
    m_pParticleTraceManager = manager;
}

// GetBoundingBox adds the user's box to whatever the frames give, so both cached boxes are out of
// date once it changes.
void XJFrameSet::SetUserBoundingBox(const XJBoundingBox& box)
{
    m_userBoundingBox = box;
    m_cachedBoxA.SetDirty(1);
    m_cachedBoxB.SetDirty(1);
}

void XJFrameSet::SetPreDrawCallback(XJFrameSetDrawCallback f, int argument, intptr_t userWord)
{
    m_pfPreDraw = f;
    m_iPreDrawArgument = argument;
    m_preDrawUserWord = userWord;
}

void XJFrameSet::SetPostDrawCallback(XJFrameSetDrawCallback f, int argument, intptr_t userWord)
{
    m_pfPostDraw = f;
    m_iPostDrawArgument = argument;
    m_postDrawUserWord = userWord;
}

// -------------------------------------------------------- modification state

int XJFrameSet::Touch()
{
    // A reader that kept the former stamp sees by comparing that something changed, without
    // knowing what.
    m_iModificationStamp = XJNextChangeStamp();
    return m_iModificationStamp;
}

// Marks the derived objects as changed so that the next update computes them again. The choice of
// visible objects applies to the four lists; traces are either all bumped or left alone.
void XJFrameSet::BumpDerivedObjects(bool visibleOnly, bool withTraces)
{
    m_pCutPlaneManager->GetList().Bump(visibleOnly);
    m_pCutSurfaceManager->GetList().Bump(visibleOnly);
    m_pIsoSurfaceManager->GetList().Bump(visibleOnly);
    m_pIsoVolumeManager->GetList().Bump(visibleOnly);
    if (withTraces)
        m_pParticleTraceManager->Bump();
}

// Every change of a part property ends here. Each case marks what depends on that property, and
// the stamp moves for properties without a case as well. A new property that affects boxes,
// derived objects or the picture needs its own case.
void XJFrameSet::PartAttributesChanged(int propertyID)
{
    if (m_bRecordChangedIDs)
        m_changedIDs.Add(propertyID);
    switch (propertyID)
    {
    case XJ_PB_PA_VISIBLE:
        // Only noted here: PrepareFrame reads the flag before the next picture and clears it, so
        // many parts switched at once cost one new range.
        m_bVisibilityChanged = true;
        BumpDerivedObjects(true, false);
        IncrementDrawRevision();
        break;
    case XJ_PB_PA_DISPLACEMENTS:
    case XJ_PB_PA_TRANSFORMATIONS:
    {
        // Box B holds displayed positions and moves with displacements and transformations. Box A
        // is computed untransformed and stays as it is.
        m_cachedBoxB.SetDirty(1);
        for (int i = 0; i < m_frames.GetNumItems(); ++i)
            if (m_frames[i])
                m_frames[i]->SetBoundingBoxDirty();
        BumpDerivedObjects(false, true);
        if (propertyID == XJ_PB_PA_DISPLACEMENTS)
        {
            // Contour lines are computed on the displayed nodes, so they are
            // recomputed here: nothing later would move them onto the new shape.
            if (m_pFrameGenerator->GetContourResultID().resultID >= 0)
                UpdateContourLines();
            IncrementDrawRevision();
        }
        break;
    }
    case XJ_PB_PA_DRAW_FRINGE_COLORS:
    {
        XJResultID fringe = m_pFrameGenerator->GetFringeResultID();
        const XJScalarSettings* settings = GetScalarSettings(fringe);
        // With a filter on the fringe result, what is visible hangs on the fringe values, so each
        // frame has to decide it again. Without one a redraw is enough.
        if (settings && settings->GetFilter())
            for (int i = 0; i < m_frames.GetNumItems(); ++i)
                if (m_frames[i])
                    m_frames[i]->SetFringeVisibilityDirty();
        IncrementDrawRevision();
        break;
    }
    case XJ_PB_PA_SMOOTH:
    case XJ_PI_PA_FRINGES_TYPE:
    case XJ_PB_PA_TX_ENABLE_TM:
    case XJ_PB_PA_TX_ENVIRONMENTMAPPING:
    case XJ_PS_PA_TX_TEXTURE_IMAGE_NAME:
        IncrementDrawRevision();
        break;
    default:
        break;
    }
    Touch();
}

// --------------------------------------------------------------------- frames

bool XJFrameSet::SetNumFrames(int n)
{
    if (n < 0)
        return false;
    // Frames beyond the new count are deleted while their slots still exist; SetSize alone would
    // lose the pointers.
    XJFrameSetImpl::DeleteFrom(m_frames, n);
    return m_frames.SetSize(n);
}

// Takes over the frame and deletes the one it replaces, unless both are the same. Null empties the
// slot. The index is not checked and must lie below GetNumFrames.
void XJFrameSet::SetFrame(int i, XJFrame* frame)
{
    if (m_frames[i] != frame)
        delete m_frames[i];
    m_frames[i] = frame;
    if (frame)
        frame->SetFrameSet(this);
}

int XJFrameSet::FindFrameIndex(int frameID) const
{
    // Goes by the frame's ID, not its position, and skips empty slots; should two frames share an
    // ID, the first is found.
    for (int i = 0; i < m_frames.GetNumItems(); ++i)
        if (m_frames[i] && m_frames[i]->GetFrameID() == frameID)
            return i;
    return -1;
}

// ------------------------------------------------------------ part attributes

XJFrameSetPartAttributes* XJFrameSet::GetPartAttributes(int i) const
{
    return i >= 0 && i < m_partAttributes.GetNumItems() ? m_partAttributes[i] : nullptr;
}

// Copies into the existing record, so pointers to it stay good. The slot must exist and be filled.
void XJFrameSet::SetPartAttributes(int i, const XJFrameSetPartAttributes& record)
{
    m_partAttributes[i]->CopyFrom(record);
}

// Records up to the smaller of the old and new count keep their contents; the rest are deleted or
// made new.
bool XJFrameSet::SetNumPartAttributes(int n)
{
    if (n < 0)
        return false;
    const int old = m_partAttributes.GetNumItems();
    XJFrameSetImpl::DeleteFrom(m_partAttributes, n);
    if (!m_partAttributes.SetSize(n))
        return false;
    for (int i = old; i < n; ++i)
    {
        XJFrameSetPartAttributes* record = new (std::nothrow) XJFrameSetPartAttributes;
        if (!record)
        {
            // Cut back to the slots that were filled: growing from 3 to 6 with a failure at index
            // 5 leaves five whole records and no empty slot.
            m_partAttributes.SetSize(i);
            return XJAllocationError("XJFrameSet::SetNumPartAttributes()", "XJOFrameSet",
                                     __LINE__);
        }
        record->SetFrameSet(this);
        m_partAttributes[i] = record;
    }
    return true;
}

// Takes the record over in every case: when it cannot be added it is deleted here, so the caller
// must not use it after a result of -1.
int XJFrameSet::AddPartAttributes(XJFrameSetPartAttributes* attributes)
{
    const int n = m_partAttributes.GetNumItems();
    if (!attributes || !m_partAttributes.SetSize(n + 1))
    {
        delete attributes;
        return -1;
    }
    attributes->SetFrameSet(this);
    m_partAttributes[n] = attributes;
    return n;
}

// An ID of -1 in the identity matches anything: part 4 with model -1 finds the first record of
// part 4, and a wholly undefined identity finds the first record that names a part. Geometry and
// state IDs play no role. Records without a part ID are passed over.
int XJFrameSet::FindPartAttributesIndex(const XJIdQuad& identity) const
{
    for (int i = 0; i < m_partAttributes.GetNumItems(); ++i)
    {
        const XJFrameSetPartAttributes* record = m_partAttributes[i];
        if (!record)
            continue;
        int partID = -1;
        int modelID = -1;
        record->GetPartIDs(&partID, &modelID);
        if (partID < 0)
            continue;
        if ((identity.partID == -1 || partID == identity.partID) &&
            (identity.modelID == -1 || modelID == identity.modelID))
            return i;
    }
    return -1;
}

XJFrameSetPartAttributes* XJFrameSet::FindPartAttributes(const XJIdQuad& identity) const
{
    const int i = FindPartAttributesIndex(identity);
    return i >= 0 ? m_partAttributes[i] : nullptr;
}

// Settings stored with the part in the database win over the defaults; the index, the part's place
// in the first frame, matters for the defaults alone. The part is looked up by geometry and part
// ID, but the record is filed under part and model ID, by which FindPartAttributes searches.
void XJFrameSet::InitPartAttributes(const XJIdQuad& identity, int index,
                                    XJFrameSetPartAttributes& record)
{
    const XJDatabase* database = GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    const XJDataFEMPartInfo* info =
        meta ? meta->FindPartInfo(XJPartKey(identity.geometryID, identity.partID)) : nullptr;
    if (info && info->GetPartAttributes())
    {
        record.CopyFrom(*info->GetPartAttributes());
        // The file's record may name the part its own way; the frame set
        // finds it again by this part's identity.
        record.SetPartIDs(identity.partID, identity.modelID);
        return;
    }
    XJFrameSetPartAttributes defaults;
    defaults.SetDefaults(index);
    defaults.SetPartIDs(identity.partID, identity.modelID);
    record.CopyFrom(defaults);
}

// Keeps record i in step with part i of the first frame, which stands for all frames. If count,
// IDs and order still agree, nothing is touched and pointers to the records stay good; otherwise
// every record is replaced and such pointers are dead.
bool XJFrameSet::UpdatePartAttributes()
{
    if (m_frames.GetNumItems() == 0)
        return SetNumPartAttributes(0);
    const XJFrame* first = m_frames[0];
    if (!first)
        return false;
    const int n = first->GetNumParts();

    bool unchanged = m_partAttributes.GetNumItems() == n;
    for (int i = 0; unchanged && i < n; ++i)
    {
        const XJPart* part = first->GetPart(i);
        if (!part)
            continue;
        int partID = -1;
        int modelID = -1;
        m_partAttributes[i]->GetPartIDs(&partID, &modelID);
        const XJIdQuad& identity = part->GetPartIdentity();
        unchanged = partID >= 0 && partID == identity.partID && modelID == identity.modelID;
    }
    if (unchanged)
        return true;

    // The new list is finished before the old one is deleted, because FindPartAttributes still
    // searches the old one for settings to keep. If parts 1, 2, 3 become 1, 3, the settings of
    // part 3 move from slot 2 to slot 1 and those of part 2 are lost.
    XJOArray<XJFrameSetPartAttributes*> fresh;
    bool ok = fresh.SetSize(n);
    for (int i = 0; ok && i < n; ++i)
    {
        XJFrameSetPartAttributes* record = new (std::nothrow) XJFrameSetPartAttributes;
        if (!record)
        {
            ok = false;
            break;
        }
        record->SetFrameSet(this);
        fresh[i] = record;
        const XJPart* part = first->GetPart(i);
        if (!part)
        {
            // A missing part still gets a record, so that the later indices keep matching the
            // parts.
            OnPartAttributesCreated(record);
            continue;
        }
        const XJIdQuad& identity = part->GetPartIdentity();
        if (const XJFrameSetPartAttributes* old = FindPartAttributes(identity))
        {
            record->CopyFrom(*old);
            continue;
        }
        // Put together in a temporary record, which the hook may still change before the result is
        // copied.
        XJFrameSetPartAttributes made;
        made.SetFrameSet(this);
        InitPartAttributes(identity, i, made);
        OnPartAttributesCreated(&made);
        record->CopyFrom(made);
        made.SetFrameSet(nullptr);
    }
    if (ok)
    {
        XJFrameSetImpl::DeleteFrom(m_partAttributes, 0);
        ok = m_partAttributes.SetSize(n);
    }
    if (!ok)
    {
        // Slots not yet reached must be null here, as DeleteFrom deletes whatever they hold.
        XJFrameSetImpl::DeleteFrom(fresh, 0);
        return SetAllocError(
            XJMakeErrorLocation("XJOFrameSet", "XJFrameSet::UpdatePartAttributes()", 1294));
    }
    for (int i = 0; i < n; ++i)
        m_partAttributes[i] = fresh[i];
    // The records belong to m_partAttributes now, so the temporary list lets go of its pointers.
    fresh.SetSize(0);
    return true;
}

// The range includes both ends; a negative first means the start and a negative last the end. With
// 5 records, -1 to -1 gives 0 to 4, but 2 to 9 fails, for last is not cut down here as it is in
// SetPartAttributesProperty. The IDs are added to what the arrays already hold.
bool XJFrameSet::GetPartIDs(int first, int last, XJIntArray& partIDs, XJIntArray* modelIDs) const
{
    const int n = m_partAttributes.GetNumItems();
    if (first < 0)
        first = 0;
    if (last < 0)
        last = n - 1;
    if (first >= n || last >= n || first > last)
        return false;
    for (int i = first; i <= last; ++i)
    {
        int partID = -1;
        int modelID = -1;
        // An empty slot adds -1 for both IDs, which keeps the positions in the output in step with
        // the record indices.
        if (m_partAttributes[i])
            m_partAttributes[i]->GetPartIDs(&partID, &modelID);
        if (!partIDs.Add(partID) || (modelIDs && !modelIDs->Add(modelID)))
            return false;
    }
    return true;
}

// The part is taken from the first frame and its name from the database's part information. If any
// link is missing the answer is an empty string, so an unnamed part and an unknown one look alike.
XJString XJFrameSet::GetPartName(int i) const
{
    const XJFrame* first = m_frames.GetNumItems() > 0 ? m_frames[0] : nullptr;
    const XJPart* part = first && i >= 0 && i < first->GetNumParts() ? first->GetPart(i) : nullptr;
    const XJDatabase* database = part ? GetDatabase() : nullptr;
    const XJDatabaseMetaData* metaData = database ? database->GetMetaData() : nullptr;
    if (!metaData)
        return XJString("");
    const XJIdQuad& identity = part->GetPartIdentity();
    const XJDataFEMPartInfo* info =
        metaData->FindPartInfo(XJPartKey(identity.geometryID, identity.partID));
    return info ? info->GetName() : XJString("");
}

// Without identities the list takes every slot, empty ones included. With them, the four ID arrays
// must be equally long; an identity without a record is left out, so the list may be shorter than
// the input, and two identities that match one record enter it twice. The records still belong to
// the frame set.
void XJFrameSet::GetPartAttributesList(const XJFramePartIdentities* identities,
                                       XJOArray<XJFrameSetPartAttributes*>& list) const
{
    list.SetSize(0);
    if (!identities)
    {
        for (int i = 0; i < m_partAttributes.GetNumItems(); ++i)
            if (list.SetSize(list.GetNumItems() + 1))
                list[list.GetNumItems() - 1] = m_partAttributes[i];
        return;
    }
    const int n = identities->partIDs->GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        XJIdQuad identity;
        identity.geometryID = (*identities->geometryIDs)[i];
        identity.partID = (*identities->partIDs)[i];
        identity.stateID = (*identities->stateIDs)[i];
        identity.modelID = (*identities->modelIDs)[i];
        XJFrameSetPartAttributes* record = FindPartAttributes(identity);
        if (record && list.SetSize(list.GetNumItems() + 1))
            list[list.GetNumItems() - 1] = record;
    }
}

// A negative last means the end and a last beyond the end is cut down, but first must be a real
// index. With 5 records, 2 to 9 sets 2 to 4, and -1 to 3 is refused. True means that at least one
// record took the value, not that all did.
bool XJFrameSet::SetPartAttributesProperty(const XJPropertyValue& value, int first, int last)
{
    const int n = m_partAttributes.GetNumItems();
    if (n == 0)
        return false;
    if (last < 0)
        last = n - 1;
    if (last < first || first < 0 || first >= n)
        return false;
    if (last >= n)
        last = n - 1;
    bool any = false;
    for (int i = first; i <= last; ++i)
        if (m_partAttributes[i] && m_partAttributes[i]->ApplyProperty(value, nullptr))
            any = true;
    return any;
}

// Gives the value shared by the whole range, with the same range rules as the setter. Records that
// lack the property are passed over.
bool XJFrameSet::GetPartAttributesProperty(XJPropertyValue& value, int first, int last) const
{
    const int n = m_partAttributes.GetNumItems();
    if (n == 0)
        return false;
    if (last < 0)
        last = n - 1;
    if (last < first || first < 0 || first >= n)
        return false;
    if (last >= n)
        last = n - 1;
    XJPropertyValue common(value.GetId());
    bool found = false;
    for (int i = first; i <= last; ++i)
    {
        XJPropertyValue v(value.GetId());
        if (!m_partAttributes[i] || !m_partAttributes[i]->GetProperty(value.GetId(), v))
            continue;
        // Mixed values have no common answer: 3, 3, 5 gives false, and the caller's value is left
        // unchanged.
        if (found && v != common)
            return false;
        common = v;
        found = true;
    }
    if (found)
        value = common;
    return found;
}

// The typed setters wrap the value under its property id and go through SetPartAttributesProperty,
// so its range rules and its meaning of true hold for all of them.
bool XJFrameSet::SetPartAttributeBool(int id, bool value, int first, int last)
{
    XJPropertyValue v(id);
    v.SetBool(value ? 1 : 0);
    return SetPartAttributesProperty(v, first, last);
}

// False may mean a bad range, no such property or differing values; the output then keeps what the
// caller had in it.
bool XJFrameSet::GetPartAttributeBool(int id, bool& out, int first, int last) const
{
    XJPropertyValue v(id);
    if (!GetPartAttributesProperty(v, first, last))
        return false;
    out = v.GetBool() != 0;
    return true;
}

bool XJFrameSet::SetPartAttributeInt(int id, int value, int first, int last)
{
    XJPropertyValue v(id);
    v.SetInt(value);
    return SetPartAttributesProperty(v, first, last);
}

bool XJFrameSet::GetPartAttributeInt(int id, int& out, int first, int last) const
{
    XJPropertyValue v(id);
    if (!GetPartAttributesProperty(v, first, last))
        return false;
    out = v.GetInt();
    return true;
}

bool XJFrameSet::SetPartAttributeFloat(int id, float value, int first, int last)
{
    XJPropertyValue v(id);
    v.SetFloat(value);
    return SetPartAttributesProperty(v, first, last);
}

bool XJFrameSet::GetPartAttributeFloat(int id, float& out, int first, int last) const
{
    XJPropertyValue v(id);
    if (!GetPartAttributesProperty(v, first, last))
        return false;
    out = v.GetFloat();
    return true;
}

// Enum properties are carried as integers, so both accessors hand over to the integer ones.
bool XJFrameSet::SetPartAttributeEnum(int id, int value, int first, int last)
{
    return SetPartAttributeInt(id, value, first, last);
}

bool XJFrameSet::GetPartAttributeEnum(int id, int& out, int first, int last) const
{
    return GetPartAttributeInt(id, out, first, last);
}

bool XJFrameSet::SetPartAttributeColor(int id, const XJColor& value, int first, int last)
{
    XJPropertyValue v(id);
    v.SetColor(value);
    return SetPartAttributesProperty(v, first, last);
}

bool XJFrameSet::GetPartAttributeColor(int id, XJColor& out, int first, int last) const
{
    XJPropertyValue v(id);
    if (!GetPartAttributesProperty(v, first, last))
        return false;
    out = v.GetColor();
    return true;
}

// ------------------------------------------------------------- set attributes

void XJFrameSet::SetSetAttributes(int i, const XJFrameSetSetAttributes& record)
{
    m_setAttributes[i]->CopyFrom(record);
}

XJFrameSetSetAttributes* XJFrameSet::FindSetAttributes(int setID) const
{
    for (int i = 0; i < m_setAttributes.GetNumItems(); ++i)
        if (m_setAttributes[i] && m_setAttributes[i]->GetSetID() == setID)
            return m_setAttributes[i];
    return nullptr;
}

// New records come without a set ID from here. If one cannot be made, the list ends at the last
// whole record and the frame set holds the allocation error.
bool XJFrameSet::SetNumSetAttributes(int n)
{
    if (n < 0)
        return false;
    const int old = m_setAttributes.GetNumItems();
    XJFrameSetImpl::DeleteFrom(m_setAttributes, n);
    bool ok = m_setAttributes.SetSize(n);
    for (int i = old; ok && i < n; ++i)
    {
        m_setAttributes[i] = new (std::nothrow) XJFrameSetSetAttributes;
        if (!m_setAttributes[i])
        {
            m_setAttributes.SetSize(i);
            ok = false;
        }
    }
    if (!ok)
        return SetAllocError(
            XJMakeErrorLocation("XJOFrameSet", "XJFrameSet::SetNumSetAttributes()", 2054));
    return true;
}

bool XJFrameSet::UpdateSetAttributes()
{
    const XJDatabase* database = GetDatabase();
    const XJDatabaseMetaData* metaData = database ? database->GetMetaData() : nullptr;
    XJIntArray setIDs;
    if (metaData)
        metaData->GetSetIDs(&setIDs);
    // A database whose file lists no sets may still hold sets of its own
    // (made by the user or a reader): they are coloured just the same.
    const XJDataSetManager* sets = database ? database->GetSetManager() : nullptr;
    if (setIDs.GetNumItems() == 0 && sets)
        for (int j = 0; j < sets->GetNumSets(); ++j)
            setIDs.Add(sets->GetSet(j) ? sets->GetSet(j)->GetID() : -1);
    const int n = setIDs.GetNumItems();

    // The order counts as well as the IDs, since record j belongs to set j: 4, 7 turned into 7, 4
    // rebuilds the list, though both records keep their contents.
    bool unchanged = m_setAttributes.GetNumItems() == n;
    for (int j = 0; unchanged && j < n; ++j)
        unchanged = m_setAttributes[j] && m_setAttributes[j]->GetSetID() == setIDs[j];
    if (unchanged)
        return true;

    XJOArray<XJFrameSetSetAttributes*> fresh;
    bool ok = fresh.SetSize(n);
    for (int j = 0; ok && j < n; ++j)
    {
        XJFrameSetSetAttributes* record = new (std::nothrow) XJFrameSetSetAttributes;
        if (!record)
        {
            ok = false;
            break;
        }
        fresh[j] = record;
        const int id = setIDs[j];
        if (id < 0)
            continue;
        // A known set keeps its settings wherever it now stands in the list; only a new one gets a
        // colour from its position.
        if (const XJFrameSetSetAttributes* old = FindSetAttributes(id))
        {
            record->CopyFrom(*old);
            continue;
        }
        XJFrameSetSetAttributes made;
        made.SetColorByIndex(j);
        made.SetSetID(id);
        record->CopyFrom(made);
    }
    if (ok)
    {
        XJFrameSetImpl::DeleteFrom(m_setAttributes, 0);
        // By now the old records are gone; the new ones hold copies, so nothing refers back to
        // them.
        ok = m_setAttributes.SetSize(n);
    }
    if (!ok)
    {
        XJFrameSetImpl::DeleteFrom(fresh, 0);
        return SetAllocError(
            XJMakeErrorLocation("XJOFrameSet", "XJFrameSet::UpdateSetAttributes()", 2180));
    }
    for (int j = 0; j < n; ++j)
        m_setAttributes[j] = fresh[j];
    fresh.SetSize(0);
    return true;
}

// ------------------------------------------------- scalar and vector settings

int XJFrameSet::FindScalarSettingsIndex(const XJResultID& id) const
{
    for (int i = 0; i < m_scalarSettings.GetNumItems(); ++i)
        if (m_scalarSettings[i] && m_scalarSettings[i]->GetResultID() == id)
            return i;
    return -1;
}

// An undefined id stands for the fringe result and is overwritten with it, so the caller learns
// which result was meant. Callers pass a copy if they need the original. Null means that the
// result has no settings yet.
XJScalarSettings* XJFrameSet::GetScalarSettings(XJResultID& id) const
{
    if (XJFrameSetImpl::IsUndefined(id))
        id = m_pFrameGenerator->GetFringeResultID();
    const int i = FindScalarSettingsIndex(id);
    return i >= 0 ? m_scalarSettings[i] : nullptr;
}

// There is one record per result, so a second one for the same id is refused. On success the frame
// set owns the record and deletes it in its destructor; after false it is still the caller's,
// unlike in AddPartAttributes.
bool XJFrameSet::AddScalarSettings(XJScalarSettings* settings)
{
    if (!settings || FindScalarSettingsIndex(settings->GetResultID()) >= 0)
        return false;
    const int n = m_scalarSettings.GetNumItems();
    if (!m_scalarSettings.SetSize(n + 1))
        return false;
    m_scalarSettings[n] = settings;
    return true;
}

// Closes the gap and keeps the order: taking b out of a, b, c, d leaves a, c, d. The record is not
// deleted; it merely leaves the list, and the frame set no longer owns it.
bool XJFrameSet::RemoveScalarSettings(const XJResultID& id)
{
    const int i = FindScalarSettingsIndex(id);
    if (i < 0)
        return false;
    const int n = m_scalarSettings.GetNumItems();
    for (int k = i + 1; k < n; ++k)
        m_scalarSettings[k - 1] = m_scalarSettings[k];
    m_scalarSettings.SetSize(n - 1);
    return true;
}

int XJFrameSet::FindVectorSettingsIndex(const XJResultID& id) const
{
    for (int i = 0; i < m_vectorSettings.GetNumItems(); ++i)
        if (m_vectorSettings[i] && m_vectorSettings[i]->GetResultID() == id)
            return i;
    return -1;
}

// No result stands in for an undefined id here, so the id is constant and is looked up as given.
XJVectorSettings* XJFrameSet::GetVectorSettings(const XJResultID& id) const
{
    const int i = FindVectorSettingsIndex(id);
    return i >= 0 ? m_vectorSettings[i] : nullptr;
}

// Ownership passes as in AddScalarSettings: to the frame set on success, otherwise it stays with
// the caller.
bool XJFrameSet::AddVectorSettings(XJVectorSettings* settings)
{
    if (!settings || FindVectorSettingsIndex(settings->GetResultID()) >= 0)
        return false;
    const int n = m_vectorSettings.GetNumItems();
    if (!m_vectorSettings.SetSize(n + 1))
        return false;
    m_vectorSettings[n] = settings;
    return true;
}

bool XJFrameSet::RemoveVectorSettings(const XJResultID& id)
{
    const int i = FindVectorSettingsIndex(id);
    if (i < 0)
        return false;
    const int n = m_vectorSettings.GetNumItems();
    for (int k = i + 1; k < n; ++k)
        m_vectorSettings[k - 1] = m_vectorSettings[k];
    m_vectorSettings.SetSize(n - 1);
    return true;
}

// A result without settings is refused; none are made for it here.
bool XJFrameSet::SetVectorScaleFactor(const XJResultID& id, float factor)
{
    XJVectorSettings* settings = GetVectorSettings(id);
    if (!settings)
        return false;
    settings->SetScaleFactor(factor);
    return true;
}

// -------------------------------------------------------------- colour legends

XJColorLegend* XJFrameSet::GetColorLegend(int legendType, XJResultID& id) const
{
    // Only the result legend falls back on the fringe result. For other legend types the id goes
    // to the handler unchanged.
    if (legendType == XJColorLegend::kResultLegend && XJFrameSetImpl::IsUndefined(id))
        id = m_pFrameGenerator->GetFringeResultID();
    return m_pColorLegendHandler->FindLegend(legendType, id);
}

// Collects each result that some legend may be needed for, starting from an emptied list. The
// fringe and contour results of the generator are added on request, the derived objects' results
// in any case.
void XJFrameSet::GetLegendResultIDs(XJResultIDArray& ids, bool withGeneratorResults) const
{
    ids.Remove(0, ids.GetNumItems());
    if (withGeneratorResults)
    {
        ids.AddUnique(m_pFrameGenerator->GetFringeResultID());
        ids.AddUnique(m_pFrameGenerator->GetContourResultID());
    }
    // Used again for each manager. AddUnique drops ids already taken, so it would do no harm if
    // some were left from the manager before.
    XJResultIDArray found;
    m_pIsoSurfaceManager->GetUsedScalarResultIDs(found);
    ids.AddUnique(found);
    m_pIsoVolumeManager->GetUsedScalarResultIDs(found);
    ids.AddUnique(found);
    m_pCutPlaneManager->GetUsedScalarResultIDs(found);
    ids.AddUnique(found);
    m_pCutSurfaceManager->GetUsedScalarResultIDs(found);
    ids.AddUnique(found);
    m_pParticleTraceManager->GetScalarResultIDs(found, false);
    ids.AddUnique(found);
    // Comes last because the fringe or contour result may be undefined and would otherwise stay in
    // the list.
    ids.RemoveInvalid();
}

int XJFrameSet::GetAllScalarResultIDs(XJResultIDArray& ids) const
{
    // The generator fills the list first, then the managers add results that only their objects
    // use. The count returned is therefore one of distinct additions, not a sum over the managers.
    m_pFrameGenerator->GetAllScalarResultIDs(ids, true, true, true);
    XJResultIDArray found;
    m_pCutPlaneManager->GetUsedScalarResultIDs(found);
    ids.AddUnique(found);
    m_pIsoSurfaceManager->GetUsedScalarResultIDs(found);
    ids.AddUnique(found);
    m_pIsoVolumeManager->GetUsedScalarResultIDs(found);
    ids.AddUnique(found);
    m_pParticleTraceManager->GetScalarResultIDs(found, true);
    ids.AddUnique(found);
    return ids.GetNumItems();
}

int XJFrameSet::GetAllVectorResultIDs(XJResultIDArray& ids) const
{
    m_pFrameGenerator->GetAllVectorResultIDs(ids, true, true);
    XJResultIDArray found;
    m_pCutPlaneManager->GetUsedVectorResultIDs(found);
    ids.AddUnique(found);
    m_pIsoSurfaceManager->GetUsedVectorResultIDs(found);
    ids.AddUnique(found);
    m_pParticleTraceManager->GetVectorResultIDs(found);
    ids.AddUnique(found);
    return ids.GetNumItems();
}

// ---------------------------------------------------------------------- boxes

bool XJFrameSet::GetBoundingBox(XJBoundingBox& box, int nodeSelection, bool untransformed,
                                bool cachedPartBoxes, bool mirror) const
{
    // Two combinations of flags have a cached box; every other one, and anything mirrored, is
    // computed from the frames each time.
    if (!mirror)
    {
        if (nodeSelection == 1 && untransformed && !cachedPartBoxes && !m_cachedBoxA.IsDirty())
        {
            box = m_cachedBoxA;
            return true;
        }
        if (nodeSelection == 0 && !untransformed && cachedPartBoxes && !m_cachedBoxB.IsDirty())
        {
            box = m_cachedBoxB;
            return true;
        }
    }
    bool any = false;
    for (int i = 0; i < m_frames.GetNumItems(); ++i)
    {
        const XJFrame* frame = m_frames[i];
        XJBoundingBox frameBox;
        if (!frame ||
            !frame->GetBoundingBox(frameBox, nodeSelection, untransformed, cachedPartBoxes, mirror))
            continue;
        // The box is reset at the first contribution and not before, so it keeps the caller's
        // contents when the result is false.
        if (!any)
            box.Reset();
        box.Include(frameBox);
        any = true;
    }
    // The user's box counts even when no frame has one, so an empty frame set can still have an
    // extent.
    if (m_userBoundingBox.IsValid())
    {
        if (!any)
            box.Reset();
        box.Include(m_userBoundingBox);
        any = true;
    }
    return any;
}

void XJFrameSet::RefreshCachedBoundingBoxes(bool force)
{
    // Pairs a cached box with the flags it is computed for. They must agree with the flags tested
    // at the top of GetBoundingBox, or a caller would be given a box made for another question.
    struct Cache
    {
        XJBoundingBox* box;
        int nodeSelection;
        bool untransformed;
        bool cachedPartBoxes;
    };
    const Cache caches[2] = {{&m_cachedBoxB, 0, false, true}, {&m_cachedBoxA, 1, true, false}};
    for (const Cache& cache : caches)
    {
        if (!force && !cache.box->IsDirty())
            continue;
        // Marked out of date before computing: with force set the cache may still be current, and
        // GetBoundingBox would then just hand back the old box.
        cache.box->SetDirty(1);
        XJBoundingBox computed;
        if (GetBoundingBox(computed, cache.nodeSelection, cache.untransformed,
                           cache.cachedPartBoxes, false))
        {
            *cache.box = computed;
            // Marked current only when there was a box. On failure it stays out of date, and the
            // next refresh tries again.
            cache.box->SetDirty(0);
        }
    }
}

// ------------------------------------------------------------------ refreshes

void XJFrameSet::SetPartDataFlags(bool flag)
{
    for (int i = 0; i < m_frames.GetNumItems(); ++i)
        if (m_frames[i])
            m_frames[i]->SetPartDataFlags(flag);
}

// Sets the mark and classifies nothing. PrepareFrame does that work for the frame about to be
// drawn, so frames that are not shown cost nothing.
void XJFrameSet::SetEdgeTypesOutOfDate(bool value)
{
    for (int i = 0; i < m_frames.GetNumItems(); ++i)
    {
        XJFrame* frame = m_frames[i];
        for (int k = 0; frame && k < frame->GetNumParts(); ++k)
        {
            XJPart* part = frame->GetPart(k);
            if (part && part->GetPartIFS())
                part->GetPartIFS()->SetEdgeTypesOutOfDate(value);
        }
    }
}

// The frames move their nodes first; everything derived from them is marked after that, and the
// boxes are computed last from the new positions.
void XJFrameSet::UpdateDisplacements(bool rescale)
{
    for (int i = 0; i < m_frames.GetNumItems(); ++i)
        if (m_frames[i])
            m_frames[i]->UpdateDisplacements(rescale);
    BumpDerivedObjects(false, true);
    m_cachedBoxB.SetDirty(1);
    // With rescale set, box A is kept, as it is computed from untransformed positions; otherwise
    // it is computed again too.
    if (!rescale)
        m_cachedBoxA.SetDirty(1);
    RefreshCachedBoundingBoxes(false);
    IncrementDrawRevision();
    Touch();
}

// Brings the whole set up to date after its frames have changed. With reprepareFrames set, the
// part data flags, edge types and frame boxes are renewed as well.
bool XJFrameSet::PrepareFrameSet(bool reprepareFrames)
{
    XJClockTimer timer;
    // Interstate and mode-shape frames were made afresh from other frames'
    // parts and carry their flags; their own values decide again.
    for (int i = 0; i < m_frames.GetNumItems(); ++i)
        if (m_frames[i] && m_frames[i]->GetFrameType() != XJFrame::kStateFrame)
            m_frames[i]->SetFringeVisibilityDirty();
    UpdateFringeVisibility(false);
    PostDebugInfo("PrepareFrameSet -> UpdateFringeVisibility(): Time used: %s",
                  ~timer.FormatElapsedSeconds());
    if (reprepareFrames)
    {
        SetPartDataFlags(false);
        SetEdgeTypesOutOfDate(true);
        for (int i = 0; i < m_frames.GetNumItems(); ++i)
            if (m_frames[i])
                m_frames[i]->UpdateBoundingBox(true);
    }
    // Follows the frames' own boxes because it is put together from them. It is forced, since new
    // frames do not mark these caches by themselves here.
    RefreshCachedBoundingBoxes(true);
    UpdateVectorAutoScale(XJResultID());
    PostDebugInfo("PrepareFrameSet: Time used: %s", ~timer.FormatElapsedSeconds());
    return true;
}

// Works through what became due since the last picture. Without a position, or with an index that
// has no frame, the edge types and box of a frame are skipped, but all shared steps still run.
bool XJFrameSet::PrepareFrame(const XJFramePosition* position)
{
    if (m_pColorLegendHandler->UpdateLegends())
        Touch();
    UpdateLegendRanges(position);
    UpdateFringeFilter(position);
    m_pPrimitiveManager->Update(this);
    if (position && position->frameIndex >= 0 && position->frameIndex < m_frames.GetNumItems() &&
        m_frames[position->frameIndex])
    {
        // Generation and edits only mark edge types out of date; the frame
        // about to be drawn classifies its edges now, whichever way it was
        // made, so mesh and outline lines are there from the first picture.
        XJFrame* frame = m_frames[position->frameIndex];
        // Asked first, so that the draw revision moves only when edges were in fact classified and
        // not for each picture.
        if (XJFrameSetImpl::EdgeTypesWanted(*frame))
        {
            frame->UpdateEdgeTypes();
            IncrementDrawRevision();
        }
        frame->UpdateBoundingBox(false);
    }
    RefreshCachedBoundingBoxes(false);
    if (m_bVisibilityChanged)
    {
        // Parts shown or hidden: a range taken from the visible items is
        // taken again.
        XJResultID fringe = m_pFrameGenerator->GetFringeResultID();
        XJColorLegend* legend = GetColorLegend(XJColorLegend::kResultLegend, fringe);
        const XJScalarSettings* settings = GetScalarSettings(fringe);
        XJFloatRange range;
        // A new range is taken only if the settings ask for visible items and an automatic range;
        // one fixed by the user is left alone.
        if (legend && settings && settings->GetComputeMinMaxVisItems() &&
            settings->GetAutoFullRange() && GetDisplayedScalarRange(fringe, range))
        {
            legend->SetRange(range, true);
            ResultRangeChanged(fringe, false);
        }
    }
    // Cleared whether or not a range was taken, so one change of visibility is handled once.
    m_bVisibilityChanged = false;
    return true;
}

bool XJFrameSet::UpdateLegendRanges(const XJFramePosition* position)
{
    bool recomputed = UpdateCutPlanes(position, false, nullptr);
    // The call stands before the ||. The other way round, one recomputed kind would make the
    // expression true early and the remaining kinds would not be updated.
    recomputed = UpdateCutSurfaces(position, false, nullptr) || recomputed;
    recomputed = UpdateIsoSurfaces(position, false, nullptr) || recomputed;
    recomputed = UpdateIsoVolumes(position, false, nullptr) || recomputed;
    recomputed = ComputeParticleTraces(position, false, nullptr) || recomputed;
    // With nothing recomputed the stamp must not move, or every picture would look like a change.
    if (!recomputed)
        return false;
    Touch();
    const XJDatabase* database = GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!database || !database->GetInterface() || !meta || meta->m_bPreComputedFeatures != 1)
        return true;
    // Objects read from the file bring values the frames' parts never had.
    XJResultIDArray ids;
    m_pFrameGenerator->GetAllScalarResultIDs(ids, false, false, true);
    for (int i = 0; i < ids.GetNumItems(); ++i)
    {
        // A copy, since GetScalarSettings takes its id by changeable reference.
        XJResultID id = ids.Get(i);
        const XJScalarSettings* settings = GetScalarSettings(id);
        if (!settings || !settings->GetAutoFullRange())
            continue;
        PostDebugInfo("Full range set for scalar result due to precomputed items");
        SetFullResultRange(id);
    }
    return true;
}

// ------------------------------------------------------------------- messages

void XJFrameSet::PostInfo(const char* format, ...) const
{
    // Tested before the text is formatted, so a frame set without a handler pays nothing for its
    // messages. The arguments have to match the format as in printf.
    XJInfoHandler* handler = GetInfoHandler();
    if (!handler)
        return;
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    XJInfoHandler::PostInfo(handler, text);
}

void XJFrameSet::PostDebugInfo(const char* format, ...) const
{
    XJInfoHandler* handler = GetInfoHandler();
    // Debug texts are also dropped, before formatting, when the handler is not enabled, which
    // keeps the timing messages cheap in normal use.
    if (!handler || !handler->IsEnabled())
        return;
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    XJInfoHandler::PostDebugInfo(handler, text);
}
