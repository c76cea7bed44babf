/*
 * Keeps the selection from which display frames are made: states, FEM models, sets, results and
 * mode shape settings, nearly all of it as plain IDs. SetDatabaseID ties the object to one
 * database and wipes the selection; the setters then fill it, ValidateIDs prunes it against the
 * database's metadata, and the property group methods write it out and read it back. The database
 * itself is not stored but looked up by ID through the frame set's data manager at each call.
 * Without a frame set the lookup gives null, and the methods that need a database take their
 * fallback path. The public list methods are thin wrappers around a few shared helpers, which turn
 * a failed allocation into an error.
 */
#include "XJOFrameGenerator.h"

#include "XJODataFEMGeometry.h"
#include "XJODataManager.h"
#include "XJODataSets.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetSettings.h"
#include "XJOPropertyGroupAPI.h"

namespace XJFrameGeneratorImpl
{
// Goes into each error location together with the name of the public method that was called.
const char* const kSource = "XJOFrameGenerator";

// Keeps, in order, the items found in keep; an empty keep empties the list.
void KeepOnly(XJIntArray& list, const XJIntArray& keep)
{
    // Compacts in place: kept never runs ahead of i, so no item is overwritten before it has been
    // read. With list 5, 7, 9 and keep 9, 5, the 5 stays in slot 0, 7 is passed over, 9 moves to
    // slot 1 and kept ends at 2. Repeated items in list survive if keep holds them.
    int kept = 0;
    for (int i = 0; i < list.GetNumItems(); ++i)
        if (keep.Find(list[i]) >= 0)
            list[kept++] = list[i];
    // Cuts off the leftover tail, which still holds old values after the compaction.
    list.Remove(kept, -1);
}

// Filters duplicates only. Undefined pairs pass through as well, so the two collectors that use
// this call RemoveInvalid as their last step.
void MergeDefined(XJResultIDArray& into, const XJResultIDArray& from)
{
    for (int i = 0; i < from.GetNumItems(); ++i)
        into.AddUnique(from.Get(i));
}

// Inverse of SetSetMode: mask 0 gives 0, mask 4 with value 4 gives 1, mask 4 with value 0 gives 2.
// The value counts only when the mask has bit 4, and other bits are ignored.
int SetModeOf(uint8_t mask, uint8_t value)
{
    if (!(mask & 4))
        return 0;
    return (value & 4) ? 1 : 2;
}
} // namespace XJFrameGeneratorImpl

// The frame set and part error members have to be initialized here, because Reset does not touch
// them.
XJFrameGenerator::XJFrameGenerator()
    : XJObject("XJFrameGenerator"), XJErrorBase(false), m_pFrameSet(nullptr),
      m_pPartErrors(nullptr), m_iNumPartErrors(0)
{
    Reset();
}

XJFrameGenerator::~XJFrameGenerator() {}

// Puts back the defaults for the selection and the record of the last run. The frame set pointer
// stays, so the object remains attached and can be given a new database at once. For single IDs,
// -1 means none.
void XJFrameGenerator::Reset()
{
    m_iDatabaseID = -1;
    m_stateIDs.Free();
    m_femModelIDs.Free();
    m_visibleSetIDs.Free();
    m_iItemColorSource = 2;
    m_iItemColorSourceID = -1;
    m_fringeResultID.SetUndefined();
    m_contourResultID.SetUndefined();
    m_iDisplacementResultID = -1;
    m_vectorResultIDs.Free();
    m_elementResultIDs.Free();
    m_iVisibilityResultID = -1;
    m_transformationResultIDs.Free();
    m_iNumModeShapeFrames = 0;
    m_bModeShapeBounce = true;
    m_bModeShapeOnlyPositive = false;
    m_iNumInterstateFrames = 0;
    m_iModeShapeScalarInterpolation = 0;
    m_nSetModeMask = 0;
    m_nSetModeValue = 0;
    m_bRemoveInnerSurfaces = true;
    m_bSameNormalPerFace = false;
    // The record of the last run is cleared too, so nothing from the previous database is left to
    // compare against.
    m_lastRun.setModeMask = 0;
    m_lastRun.setModeValue = 0;
    m_lastRun.visibilityResultID = -1;
    m_lastRun.stateIDs.Free();
    m_lastRun.visibleSetIDs.Free();
    m_lastRun.numSets = -1;
    m_lastRun.removeInnerSurfaces = true;
    m_bQuiet = false;
}

// Returns true only if the database changed. Setting the same ID again keeps the whole selection
// and the frames.
bool XJFrameGenerator::SetDatabaseID(int id)
{
    if (id == m_iDatabaseID)
        return false;
    // Must come before the assignment below, since Reset sets the database ID back to -1. The old
    // selection has to go because its IDs belong to the previous database.
    Reset();
    m_iDatabaseID = id;
    if (m_pFrameSet)
        m_pFrameSet->Clear();
    return true;
}

// Searches the manager's list anew on each call, so a database added or removed there is noticed
// without any update here. Null means no frame set, no manager or no entry with this ID; callers
// have to check for it.
const XJDatabase* XJFrameGenerator::GetDatabase() const
{
    const XJDataManager* manager = m_pFrameSet ? m_pFrameSet->GetDataManager() : nullptr;
    if (!manager)
        return nullptr;
    const XJDatabaseINPArray& databases = manager->GetDatabases();
    for (int i = 0; i < databases.GetNumItems(); ++i)
        if (databases[i] && databases[i]->GetID() == m_iDatabaseID)
            return databases[i];
    return nullptr;
}

XJDatabase* XJFrameGenerator::GetDatabase()
{
    // The cast to const selects the const overload. Without it this method would call itself
    // without end.
    return const_cast<XJDatabase*>(static_cast<const XJFrameGenerator*>(this)->GetDatabase());
}

// ------------------------------------------------------------ list helpers

bool XJFrameGenerator::CopyIntList(XJIntArray& list, const XJIntArray& ids, const char* operation)
{
    // Copying a list onto itself is a successful no-op.
    if (&list == &ids)
        return true;
    list = ids;
    // The assignment reports no failure of its own, so a differing count afterwards is taken as
    // failed memory. The error carries the public method's name from operation, while __LINE__ is
    // the line in this helper.
    if (list.GetNumItems() != ids.GetNumItems())
        return SetAllocError(XJMakeErrorLocation(XJFrameGeneratorImpl::kSource, operation, __LINE__));
    return true;
}

// Replaces the whole list by one ID. A negative ID means no selection: the list ends up empty and
// the call still succeeds. Zero is an ordinary ID.
bool XJFrameGenerator::SetSingleInt(XJIntArray& list, int id, const char* operation)
{
    list.Remove(0, -1);
    if (id < 0)
        return true;
    if (!list.Add(id))
        return SetAllocError(XJMakeErrorLocation(XJFrameGeneratorImpl::kSource, operation, __LINE__));
    return true;
}

// A false from AddUnique is treated as failed memory, not as a duplicate; added is the channel for
// telling whether the ID was new.
bool XJFrameGenerator::AddInt(XJIntArray& list, int id, bool* added, const char* operation)
{
    if (!list.AddUnique(id, added))
        return SetAllocError(XJMakeErrorLocation(XJFrameGeneratorImpl::kSource, operation, __LINE__));
    return true;
}

bool XJFrameGenerator::CopyPairList(XJResultIDArray& list, const XJResultIDArray& ids,
                                    const char* operation)
{
    if (&list == &ids)
        return true;
    list = ids;
    if (list.GetNumItems() != ids.GetNumItems())
        return SetAllocError(XJMakeErrorLocation(XJFrameGeneratorImpl::kSource, operation, __LINE__));
    return true;
}

// Pair version of SetSingleInt. Only resultID decides whether the pair counts as none; the rest of
// the pair is not looked at.
bool XJFrameGenerator::SetSinglePair(XJResultIDArray& list, const XJResultID& id,
                                     const char* operation)
{
    list.Remove(0, list.GetNumItems());
    if (id.resultID < 0)
        return true;
    // The slot has to exist before Set can write to index 0, as the list was emptied above.
    if (!list.SetSize(1, -1, true))
        return SetAllocError(XJMakeErrorLocation(XJFrameGeneratorImpl::kSource, operation, __LINE__));
    list.Set(0, id);
    return true;
}

bool XJFrameGenerator::AddPair(XJResultIDArray& list, const XJResultID& id, bool* added,
                               const char* operation)
{
    if (!list.AddUnique(id, added))
        return SetAllocError(XJMakeErrorLocation(XJFrameGeneratorImpl::kSource, operation, __LINE__));
    return true;
}

// ---------------------------------------------------------------- lists

bool XJFrameGenerator::SetStateIDs(const XJIntArray& ids)
{
    return CopyIntList(m_stateIDs, ids, "XJFrameGenerator::SetStateIDs()");
}
// Passing a negative ID is the way to clear the state selection through this method.
bool XJFrameGenerator::SetStateID(int id)
{
    return SetSingleInt(m_stateIDs, id, "XJFrameGenerator::SetStateID()");
}
bool XJFrameGenerator::AddStateID(int id, bool* added)
{
    return AddInt(m_stateIDs, id, added, "XJFrameGenerator::AddStateID()");
}
bool XJFrameGenerator::RemoveStateID(int id)
{
    return m_stateIDs.RemoveValue(id);
}
// A short copy is reported through the return value alone; no error is recorded. The other list
// getters work the same way.
bool XJFrameGenerator::GetStateIDs(XJIntArray& out) const
{
    out = m_stateIDs;
    return out.GetNumItems() == m_stateIDs.GetNumItems();
}

// Takes the list as given, duplicates included. ApplyPropertyGroup therefore filters repeated
// models before calling this, whereas AddFEMModelID filters them itself.
bool XJFrameGenerator::SetFEMModelIDs(const XJIntArray& ids)
{
    return CopyIntList(m_femModelIDs, ids, "XJFrameGenerator::SetFEMModelIDs()");
}
bool XJFrameGenerator::SetFEMModelID(int id)
{
    return SetSingleInt(m_femModelIDs, id, "XJFrameGenerator::SetFEMModelID()");
}
bool XJFrameGenerator::AddFEMModelID(int id, bool* added)
{
    return AddInt(m_femModelIDs, id, added, "XJFrameGenerator::AddFEMModelID()");
}
bool XJFrameGenerator::RemoveFEMModelID(int id)
{
    return m_femModelIDs.RemoveValue(id);
}
bool XJFrameGenerator::GetFEMModelIDs(XJIntArray& out) const
{
    out = m_femModelIDs;
    return out.GetNumItems() == m_femModelIDs.GetNumItems();
}

bool XJFrameGenerator::SetVisibleSetIDs(const XJIntArray& ids)
{
    return CopyIntList(m_visibleSetIDs, ids, "XJFrameGenerator::SetVisibleSetIDs()");
}
bool XJFrameGenerator::SetVisibleSetID(int id)
{
    return SetSingleInt(m_visibleSetIDs, id, "XJFrameGenerator::SetVisibleSetID()");
}
bool XJFrameGenerator::AddVisibleSetID(int id, bool* added)
{
    return AddInt(m_visibleSetIDs, id, added, "XJFrameGenerator::AddVisibleSetID()");
}
bool XJFrameGenerator::RemoveVisibleSetID(int id)
{
    return m_visibleSetIDs.RemoveValue(id);
}
bool XJFrameGenerator::GetVisibleSetIDs(XJIntArray& out) const
{
    out = m_visibleSetIDs;
    return out.GetNumItems() == m_visibleSetIDs.GetNumItems();
}

bool XJFrameGenerator::SetTransformationResultIDs(const XJIntArray& ids)
{
    return CopyIntList(m_transformationResultIDs, ids,
                       "XJFrameGenerator::SetTransformationResultIDs()");
}
bool XJFrameGenerator::SetTransformationResultID(int id)
{
    return SetSingleInt(m_transformationResultIDs, id,
                        "XJFrameGenerator::SetTransformationResultID()");
}
bool XJFrameGenerator::AddTransformationResultID(int id, bool* added)
{
    return AddInt(m_transformationResultIDs, id, added,
                  "XJFrameGenerator::AddTransformationResultID()");
}
bool XJFrameGenerator::RemoveTransformationResultID(int id)
{
    return m_transformationResultIDs.RemoveValue(id);
}
bool XJFrameGenerator::GetTransformationResultIDs(XJIntArray& out) const
{
    out = m_transformationResultIDs;
    return out.GetNumItems() == m_transformationResultIDs.GetNumItems();
}

namespace XJFrameGeneratorImpl
{
// Removes each match and returns true if there was at least one.
bool RemovePairs(XJResultIDArray& list, const XJResultID& id)
{
    bool removed = false;
    // Runs backwards because Remove shifts the later items down. Going upwards, the item that
    // slides into the freed slot would be skipped, so of two equal neighbours one would remain.
    for (int i = list.GetNumItems() - 1; i >= 0; --i)
    {
        if (list.Get(i) == id)
        {
            list.Remove(i, 1);
            removed = true;
        }
    }
    return removed;
}
} // namespace XJFrameGeneratorImpl

bool XJFrameGenerator::SetVectorResultIDs(const XJResultIDArray& ids)
{
    return CopyPairList(m_vectorResultIDs, ids, "XJFrameGenerator::SetVectorResultIDs()");
}
bool XJFrameGenerator::SetVectorResultID(const XJResultID& id)
{
    return SetSinglePair(m_vectorResultIDs, id, "XJFrameGenerator::SetVectorResultID()");
}
bool XJFrameGenerator::AddVectorResultID(const XJResultID& id, bool* added)
{
    return AddPair(m_vectorResultIDs, id, added, "XJFrameGenerator::AddVectorResultID()");
}
bool XJFrameGenerator::RemoveVectorResultID(const XJResultID& id)
{
    return XJFrameGeneratorImpl::RemovePairs(m_vectorResultIDs, id);
}
bool XJFrameGenerator::GetVectorResultIDs(XJResultIDArray& out) const
{
    out = m_vectorResultIDs;
    return out.GetNumItems() == m_vectorResultIDs.GetNumItems();
}

bool XJFrameGenerator::SetElementResultIDs(const XJResultIDArray& ids)
{
    return CopyPairList(m_elementResultIDs, ids, "XJFrameGenerator::SetElementResultIDs()");
}
bool XJFrameGenerator::SetElementResultID(const XJResultID& id)
{
    return SetSinglePair(m_elementResultIDs, id, "XJFrameGenerator::SetElementResultID()");
}
bool XJFrameGenerator::AddElementResultID(const XJResultID& id, bool* added)
{
    return AddPair(m_elementResultIDs, id, added, "XJFrameGenerator::AddElementResultID()");
}
bool XJFrameGenerator::RemoveElementResultID(const XJResultID& id)
{
    return XJFrameGeneratorImpl::RemovePairs(m_elementResultIDs, id);
}
bool XJFrameGenerator::GetElementResultIDs(XJResultIDArray& out) const
{
    out = m_elementResultIDs;
    return out.GetNumItems() == m_elementResultIDs.GetNumItems();
}

// -------------------------------------------------------------- settings

void XJFrameGenerator::SetSetMode(int mode)
{
    // Mask and value must change together, since GetSetMode works the mode out from both.
    switch (mode)
    {
    case 0:
        m_nSetModeMask = 0;
        m_nSetModeValue = 0;
        break;
    case 1:
        m_nSetModeMask = 4;
        m_nSetModeValue = 4;
        break;
    case 2:
        m_nSetModeMask = 4;
        m_nSetModeValue = 0;
        break;
    default:
        break;
    }
}

int XJFrameGenerator::GetSetMode() const
{
    return XJFrameGeneratorImpl::SetModeOf(m_nSetModeMask, m_nSetModeValue);
}

// A mode shape count overrides everything else, even the number of states. Otherwise the
// interstate frames go between neighbouring states: 3 states with 4 interstate frames give 3 + 4 *
// 2 = 11, and a single state has no gap and gives 1.
int XJFrameGenerator::GetNumFrames() const
{
    if (m_iNumModeShapeFrames > 0)
        return m_iNumModeShapeFrames;
    const int k = m_stateIDs.GetNumItems();
    // The test on k matters for an empty selection: with k = 0 the formula would give a negative
    // count.
    if (k > 0 && m_iNumInterstateFrames > 0)
        return k + m_iNumInterstateFrames * (k - 1);
    return k;
}

bool XJFrameGenerator::IsFEMModelIDsEqual(const XJFrameGenerator& other) const
{
    return m_femModelIDs == other.m_femModelIDs;
}

// Copies what is shown and how it is coloured. The database ID, the frame set, the record of the
// last run, and the mode shape and interstate settings stay as they are in this object. IDs are
// taken over without a check against this object's database.
void XJFrameGenerator::CopySettings(const XJFrameGenerator& other)
{
    if (&other == this)
        return;
    m_stateIDs = other.m_stateIDs;
    m_femModelIDs = other.m_femModelIDs;
    m_visibleSetIDs = other.m_visibleSetIDs;
    m_vectorResultIDs = other.m_vectorResultIDs;
    m_elementResultIDs = other.m_elementResultIDs;
    m_transformationResultIDs = other.m_transformationResultIDs;
    m_fringeResultID = other.m_fringeResultID;
    m_contourResultID = other.m_contourResultID;
    m_iDisplacementResultID = other.m_iDisplacementResultID;
    m_iVisibilityResultID = other.m_iVisibilityResultID;
    m_iItemColorSource = other.m_iItemColorSource;
    m_iItemColorSourceID = other.m_iItemColorSourceID;
    m_nSetModeMask = other.m_nSetModeMask;
    m_nSetModeValue = other.m_nSetModeValue;
    m_bRemoveInnerSurfaces = other.m_bRemoveInnerSurfaces;
    m_bSameNormalPerFace = other.m_bSameNormalPerFace;
}

// Gives a list with one entry or none, so callers can treat the single displacement result like
// the result types that allow several. Whatever the array held before is dropped.
void XJFrameGenerator::GetDisplacementResultIDs(XJIntArray& ids) const
{
    ids.Remove(0, -1);
    if (m_iDisplacementResultID != -1)
        ids.Add(m_iDisplacementResultID);
}

void XJFrameGenerator::GetVisibilityResultIDs(XJIntArray& ids) const
{
    ids.Remove(0, -1);
    if (m_iVisibilityResultID != -1)
        ids.Add(m_iVisibilityResultID);
}

// A missing database or missing metadata counts as not precomputed, which makes the two collectors
// below include the results used by derived objects.
bool XJFrameGenerator::DerivedFeaturesPrecomputed() const
{
    const XJDatabase* database = GetDatabase();
    const XJDatabaseMetaData* metaData = database ? database->GetMetaData() : nullptr;
    return metaData && metaData->m_bPreComputedFeatures != 0;
}

// Gathers, without duplicates, the scalar results in use. Passing false for derived leaves out the
// results of iso surfaces, cut planes and the like only if the database has its features
// precomputed; otherwise they are included anyway.
void XJFrameGenerator::GetAllScalarResultIDs(XJResultIDArray& ids, bool fringe, bool contour,
                                             bool derived) const
{
    ids.Remove(0, ids.GetNumItems());
    // May add an undefined ID when no fringe result is chosen; RemoveInvalid at the end takes it
    // out again.
    if (fringe)
        ids.AddUnique(m_fringeResultID);
    if (contour)
        ids.AddUnique(m_contourResultID);
    if (m_pFrameSet && (derived || !DerivedFeaturesPrecomputed()))
    {
        // One scratch list serves all managers in turn, so each result has to be merged before the
        // next call reuses it.
        XJResultIDArray found;
        m_pFrameSet->GetIsoSurfaceManager()->GetUsedScalarResultIDs(found);
        XJFrameGeneratorImpl::MergeDefined(ids, found);
        m_pFrameSet->GetIsoVolumeManager()->GetUsedScalarResultIDs(found);
        XJFrameGeneratorImpl::MergeDefined(ids, found);
        m_pFrameSet->GetCutPlaneManager()->GetUsedScalarResultIDs(found);
        XJFrameGeneratorImpl::MergeDefined(ids, found);
        m_pFrameSet->GetCutSurfaceManager()->GetUsedScalarResultIDs(found);
        XJFrameGeneratorImpl::MergeDefined(ids, found);
        m_pFrameSet->GetParticleTraceManager()->GetScalarResultIDs(found, true);
        XJFrameGeneratorImpl::MergeDefined(ids, found);
    }
    ids.RemoveInvalid();
}

// Follows the same rule for derived objects as GetAllScalarResultIDs; generator decides whether
// this object's own vector results are included.
void XJFrameGenerator::GetAllVectorResultIDs(XJResultIDArray& ids, bool generator,
                                             bool derived) const
{
    ids.Remove(0, ids.GetNumItems());
    if (generator)
        XJFrameGeneratorImpl::MergeDefined(ids, m_vectorResultIDs);
    if (m_pFrameSet && (derived || !DerivedFeaturesPrecomputed()))
    {
        XJResultIDArray found;
        m_pFrameSet->GetIsoSurfaceManager()->GetUsedVectorResultIDs(found);
        XJFrameGeneratorImpl::MergeDefined(ids, found);
        m_pFrameSet->GetIsoVolumeManager()->GetUsedVectorResultIDs(found);
        XJFrameGeneratorImpl::MergeDefined(ids, found);
        m_pFrameSet->GetCutPlaneManager()->GetUsedVectorResultIDs(found);
        XJFrameGeneratorImpl::MergeDefined(ids, found);
        m_pFrameSet->GetCutSurfaceManager()->GetUsedVectorResultIDs(found);
        XJFrameGeneratorImpl::MergeDefined(ids, found);
        m_pFrameSet->GetParticleTraceManager()->GetVectorResultIDs(found);
        XJFrameGeneratorImpl::MergeDefined(ids, found);
    }
    ids.RemoveInvalid();
}

// A missing frame set or missing settings for the fringe result count as no filter.
bool XJFrameGenerator::IsFringeFilterEnabled() const
{
    if (!m_pFrameSet)
        return false;
    XJResultID id = m_fringeResultID;
    const XJScalarSettings* settings = m_pFrameSet->GetScalarSettings(id);
    return settings && settings->GetFilter();
}

// Brings the selection in line with the metadata of the current database. Without metadata it
// returns false and changes nothing. States and models have a fallback so that something remains
// to be shown, while results that are not known are simply dropped.
bool XJFrameGenerator::ValidateIDs()
{
    using XJFrameGeneratorImpl::KeepOnly;
    const XJDatabase* database = GetDatabase();
    const XJDatabaseMetaData* metaData = database ? database->GetMetaData() : nullptr;
    if (!metaData)
        return false;

    XJIntArray known;
    metaData->GetStateIDs(&known);
    // With states 3 and 8 selected and 1, 2, 3 known, only 3 stays. With just 8 selected the list
    // becomes empty and the step below picks state 1.
    KeepOnly(m_stateIDs, known);
    // The second test guards known[0]; a database without states leaves the selection empty.
    if (m_stateIDs.GetNumItems() == 0 && known.GetNumItems() > 0)
        SetStateID(known[0]);

    metaData->GetFEMModelIDs(&known);
    KeepOnly(m_femModelIDs, known);
    // Unlike states, where one is enough, an empty model selection falls back to all known models.
    if (m_femModelIDs.GetNumItems() == 0)
        SetFEMModelIDs(known);

    metaData->GetScalarResultIDs(&known);
    // Only the resultID part of the pair is checked against the metadata. An undefined result is
    // not found either and just stays undefined.
    if (known.Find(m_fringeResultID.resultID) < 0)
        m_fringeResultID.SetUndefined();
    if (known.Find(m_contourResultID.resultID) < 0)
        m_contourResultID.SetUndefined();

    metaData->GetDisplacementResultIDs(&known);
    if (known.Find(m_iDisplacementResultID) < 0)
        m_iDisplacementResultID = -1;

    // This list is filled by hand from the info objects, so the displacement IDs from the step
    // above have to go first. Otherwise one of them could pass as a known visibility result.
    known.Remove(0, -1);
    const XJDataResultInfoINPArray& visibility = metaData->m_apVisibilityResultInfo;
    for (int i = 0; i < visibility.GetNumItems(); ++i)
        if (visibility[i])
            known.Add(visibility[i]->GetID());
    if (known.Find(m_iVisibilityResultID) < 0)
        m_iVisibilityResultID = -1;

    metaData->GetTransformationIDs(&known);
    // No fallback here: an empty list is a valid choice and means no transformation.
    KeepOnly(m_transformationResultIDs, known);

    metaData->GetVectorResultIDs(&known);
    // Backwards for the same reason as in RemovePairs: removing an item shifts those after it.
    for (int i = m_vectorResultIDs.GetNumItems() - 1; i >= 0; --i)
        if (known.Find(m_vectorResultIDs.Get(i).resultID) < 0)
            m_vectorResultIDs.Remove(i, 1);
    return true;
}

// Fills one byte per element of the part, with bit 4 set for elements that belong to a visible
// set. False means there is nothing to use: no part or no elements, no database or set manager, no
// answer from the set lookup, or no memory. The part is looked up by the geometry and part ID of
// identity.
bool XJFrameGenerator::ComputeSetVisibility(XJUbyteArray& bytes, const XJIdQuad& identity,
                                            const XJDataFEMPart* part) const
{
    const int n = part ? part->GetNumElements() : 0;
    const XJDatabase* database = GetDatabase();
    if (n <= 0 || !database || !database->GetSetManager())
        return false;
    XJIntArray elements;
    if (!database->GetSetManager()->GetPartElementsInSets(
            XJPartKey(identity.geometryID, identity.partID), m_visibleSetIDs, elements))
        return false;
    if (!bytes.SetSize(n, -1, true))
        return false;
    // Only listed elements are written below, so the others need their zero from here. For 4
    // elements and the list 1, 3, 7 the bytes become 0, 4, 0, 4, and 7 is ignored.
    bytes.Fill(0);
    // Sets come from files: an index outside the part marks nothing.
    for (int i = 0; i < elements.GetNumItems(); ++i)
        if (elements[i] >= 0 && elements[i] < n)
            bytes[elements[i]] |= 4;
    return true;
}

// Has the database load the visible sets, provided that the state is one it knows. Missing
// metadata or an unknown state counts as success with nothing to do, so false can only come from
// AddSets. The state merely gates the call: the full set list is passed whichever state it is.
bool XJFrameGenerator::LoadVisibleSets(XJDatabase* database, int stateID) const
{
    const XJDatabaseMetaData* metaData = database ? database->GetMetaData() : nullptr;
    if (!metaData)
        return true;
    const XJDataStateInfoINPArray& states = metaData->m_apStateInfo;
    for (int i = 0; i < states.GetNumItems(); ++i)
        if (states[i] && states[i]->GetID() == stateID)
            return database->AddSets(m_visibleSetIDs);
    return true;
}

// ------------------------------------------------------------ property group

bool XJFrameGenerator::GetPropertyGroup(XJPropertyGroupAPI& group) const
{
    group.SetGroupType(114);
    // The target is the owning frame set, or -1 when there is none.
    group.SetTargetID(0, m_pFrameSet ? m_pFrameSet->GetID() : -1);
    group.SetIntArray(XJ_PI_FG_STATE_IDS, &m_stateIDs);
    group.SetIntArray(XJ_PI_FG_FEM_MODEL_IDS, &m_femModelIDs);
    group.SetIntArray(XJ_PI_FG_VISIBLE_SET_IDS, &m_visibleSetIDs);
    group.SetInt(XJ_PI_FG_ITEM_COLOR_SOURCE, m_iItemColorSource, false);
    group.SetInt(XJ_PI_FG_ITEM_COLOR_SOURCE_ID, m_iItemColorSourceID, false);
    group.SetResultID(XJ_PR_FG_FRINGE_RESULT_ID, m_fringeResultID, false);
    group.SetResultID(XJ_PR_FG_CONTOUR_RESULT_ID, m_contourResultID, false);
    group.SetInt(XJ_PI_FG_DISPLACEMENT_RESULT_ID, m_iDisplacementResultID, false);
    group.SetResultIDArray(XJ_PR_FG_VECTOR_RESULT_IDS, &m_vectorResultIDs);
    group.SetResultIDArray(XJ_PR_FG_ELEMENT_RESULT_IDS, &m_elementResultIDs);
    group.SetInt(XJ_PI_FG_VISIBILITY_RESULT_ID, m_iVisibilityResultID, false);
    group.SetIntArray(XJ_PI_FG_TRANSFORMATION_RESULT_IDS, &m_transformationResultIDs);
    group.SetInt(XJ_PI_FG_NUM_MODE_SHAPE_FRAMES, m_iNumModeShapeFrames, false);
    group.SetInt(XJ_PI_FG_NUM_INTERSTATE_FRAMES, m_iNumInterstateFrames, false);
    // The mode goes out as 0, 1 or 2 rather than as mask and value, which is the form SetSetMode
    // takes when the group is read back.
    group.SetInt(XJ_PI_FG_SET_MODE, GetSetMode(), false);
    group.SetBool(XJ_PB_FG_REMOVE_INNER_SURFACES, m_bRemoveInnerSurfaces, false);
    group.SetBool(XJ_PB_FG_SAME_NORMAL_PER_FACE, m_bSameNormalPerFace, false);
    group.SetBool(XJ_PB_FG_MODE_SHAPE_BOUNCE, m_bModeShapeBounce, false);
    group.SetBool(XJ_PB_FG_MODE_SHAPE_ONLY_POSITIVE, m_bModeShapeOnlyPositive, false);
    group.SetInt(XJ_PI_FG_MODE_SHAPE_INTERPOLATE_SCL, m_iModeShapeScalarInterpolation, false);
    return true;
}

// Applies the values present in the group on top of the current settings; what the group does not
// mention keeps its value. IDs are not checked against the database here, which is the job of
// ValidateIDs.
bool XJFrameGenerator::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    // A list arrives as several values with the same property ID, one per entry. They are
    // collected first and set as a whole after the loop, so the group's entries replace the old
    // list instead of being appended to it.
    XJIntArray states, models, sets, transformations;
    XJResultIDArray vectors, elements;
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        if (!value)
            continue;
        switch (value->GetId())
        {
        case XJ_PI_FG_STATE_IDS:
            states.Add(value->GetInt());
            break;
        case XJ_PI_FG_FEM_MODEL_IDS:
            // A model named twice (files of older exports) is still one
            // model: shown twice, its parts would overlap.
            if (models.Find(value->GetInt()) < 0)
                models.Add(value->GetInt());
            break;
        case XJ_PI_FG_VISIBLE_SET_IDS:
            sets.Add(value->GetInt());
            break;
        case XJ_PR_FG_VECTOR_RESULT_IDS:
            vectors.Add(value->GetResultID());
            break;
        case XJ_PR_FG_ELEMENT_RESULT_IDS:
            elements.Add(value->GetResultID());
            break;
        case XJ_PI_FG_TRANSFORMATION_RESULT_IDS:
            transformations.Add(value->GetInt());
            break;
        case XJ_PI_FG_ITEM_COLOR_SOURCE:
            // Single settings take effect at once, so if an ID occurs twice the later value wins.
            m_iItemColorSource = value->GetInt();
            break;
        case XJ_PI_FG_ITEM_COLOR_SOURCE_ID:
            m_iItemColorSourceID = value->GetInt();
            break;
        case XJ_PR_FG_FRINGE_RESULT_ID:
            m_fringeResultID = value->GetResultID();
            break;
        case XJ_PR_FG_CONTOUR_RESULT_ID:
            m_contourResultID = value->GetResultID();
            break;
        case XJ_PI_FG_DISPLACEMENT_RESULT_ID:
            m_iDisplacementResultID = value->GetInt();
            break;
        case XJ_PI_FG_VISIBILITY_RESULT_ID:
            m_iVisibilityResultID = value->GetInt();
            break;
        case XJ_PI_FG_NUM_MODE_SHAPE_FRAMES:
            m_iNumModeShapeFrames = value->GetInt();
            break;
        case XJ_PI_FG_NUM_INTERSTATE_FRAMES:
            m_iNumInterstateFrames = value->GetInt();
            break;
        case XJ_PI_FG_SET_MODE:
            // Going through SetSetMode keeps mask and value consistent and ignores a mode number
            // it does not know.
            SetSetMode(value->GetInt());
            break;
        case XJ_PB_FG_REMOVE_INNER_SURFACES:
            m_bRemoveInnerSurfaces = value->GetBool() != 0;
            break;
        case XJ_PB_FG_SAME_NORMAL_PER_FACE:
            m_bSameNormalPerFace = value->GetBool() != 0;
            break;
        case XJ_PB_FG_MODE_SHAPE_BOUNCE:
            m_bModeShapeBounce = value->GetBool() != 0;
            break;
        case XJ_PB_FG_MODE_SHAPE_ONLY_POSITIVE:
            m_bModeShapeOnlyPositive = value->GetBool() != 0;
            break;
        case XJ_PI_FG_MODE_SHAPE_INTERPOLATE_SCL:
            m_iModeShapeScalarInterpolation = value->GetInt();
            break;
        default:
            // Values with other property IDs are skipped and do not make the call fail.
            break;
        }
    }
    // An empty list here means that the group had no entries of this kind, so the current
    // selection stays. With state 1 selected, a group holding states 4 and 6 gives 4, 6, while a
    // group without states leaves 1. The same rule applies to the lists below.
    if (states.GetNumItems() > 0)
        SetStateIDs(states);
    if (models.GetNumItems() > 0)
        SetFEMModelIDs(models);
    if (sets.GetNumItems() > 0)
        SetVisibleSetIDs(sets);
    if (vectors.GetNumItems() > 0)
        SetVectorResultIDs(vectors);
    if (elements.GetNumItems() > 0)
        SetElementResultIDs(elements);
    if (transformations.GetNumItems() > 0)
        SetTransformationResultIDs(transformations);
    return true;
}
