/*
 * Keeps the settings of cut planes, cut surfaces, isosurfaces, isovolumes and particle traces, and
 * the parts displayed for derived objects. A list owns two parallel arrays, records and part
 * attributes, and index i means the same object in both. Indices shift when an object is removed,
 * so the current object is remembered by ID. AddRecord picks or checks an ID and hands the record
 * to the list, and the managers later cast records back to the type they added. Particle traces
 * have arrays of their own that follow the same pairing. The setters here raise a record's
 * modification count when a value really changes.
 */
#include "XJODerivedObjects.h"

#include "XJOFrameSetPartAttributes.h"
#include "XJOIdArrays.h"
#include "XJOPart.h"
#include "XJOProperties.h"
#include "XJOPropertyGroupAPI.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace XJDerivedObjectsImpl
{
// Makes room for one more pointer and is false when the array cannot grow. Callers take the old
// count first: it is both the index of the new slot and the size to go back to after a failure.
template <class T> bool GrowBy1(XJOArray<T*>& array)
{
    return array.SetSize(array.GetNumItems() + 1);
}

// A negative resultID counts as not set and is left out. AddUnique keeps a result shared by
// several records from being listed twice.
void AddDefined(XJResultIDArray& ids, const XJResultID& id)
{
    if (id.resultID >= 0)
        ids.AddUnique(id);
}
} // namespace XJDerivedObjectsImpl

// The ID stays -1 until the code that adds the record sets it, and lookups by ID depend on that
// step.
XJDerivedObjectSettings::XJDerivedObjectSettings(const char* className)
    : XJObject(className), m_iID(-1), m_iModificationCount(0), m_bVisiblePartsOnly(false)
{
}

XJDerivedObjectSettings::~XJDerivedObjectSettings() {}

// Assigns the fields directly instead of calling the setters, so the modification count stays the
// one the base class copied from the other plane. A new field has to be added here too, or copies
// keep their old value for it.
void XJCutPlane::CopyFrom(const XJCutPlane& other)
{
    XJDerivedObjectSettings::CopyFrom(other);
    m_name = other.m_name;
    m_position = other.m_position;
    m_normal = other.m_normal;
    m_bUsePerNodeScalar = other.m_bUsePerNodeScalar;
    m_contourLinesResultID = other.m_contourLinesResultID;
    m_bShowResultantVector = other.m_bShowResultantVector;
    m_iAssociatedClipPlaneID = other.m_iAssociatedClipPlaneID;
    m_bComputeGrid = other.m_bComputeGrid;
    m_fGridSpacing = other.m_fGridSpacing;
    m_bGridSpacingRelative = other.m_bGridSpacingRelative;
    m_fGridOffsetI = other.m_fGridOffsetI;
    m_fGridOffsetJ = other.m_fGridOffsetJ;
    m_fGridRotation = other.m_fGridRotation;
    m_bVectorAsDisplacement = other.m_bVectorAsDisplacement;
    m_iAttachToPartIndex = other.m_iAttachToPartIndex;
}

// Null is allowed and leaves the plane with a string without storage. The IsNull test comes before
// the comparison, so a null string is never compared with text.
void XJCutPlane::SetName(const char* name)
{
    // A name without storage differs from every name with storage.
    const bool same = name ? (!m_name.IsNull() && m_name == name) : m_name.IsNull();
    if (same)
        return;
    m_name = name ? XJString(name) : XJString();
    IncrementModificationCount();
}

// Spacing and its relative flag count as one setting: changing both in one call raises the
// modification count by one, changing neither leaves it alone.
void XJCutPlane::SetGridSpacing(float spacing, bool relative)
{
    if (m_fGridSpacing == spacing && m_bGridSpacingRelative == relative)
        return;
    m_fGridSpacing = spacing;
    m_bGridSpacingRelative = relative;
    IncrementModificationCount();
}

// The count moves only on a real change, so setting the same value again does not make the record
// look modified.
void XJDerivedObjectSettings::SetVisiblePartsOnly(bool on)
{
    if (on != m_bVisiblePartsOnly)
    {
        m_bVisiblePartsOnly = on;
        ++m_iModificationCount;
    }
}

void XJDerivedObjectSettings::SetMappedScalarResultID(const XJResultID& id)
{
    if (id != m_mappedScalarResultID)
    {
        m_mappedScalarResultID = id;
        ++m_iModificationCount;
    }
}

void XJDerivedObjectSettings::SetMappedVectorResultID(const XJResultID& id)
{
    if (id != m_mappedVectorResultID)
    {
        m_mappedVectorResultID = id;
        ++m_iModificationCount;
    }
}

// Mask and value belong together as one filter, so a call that changes both adds one to the count,
// not two.
void XJDerivedObjectSettings::SetElementFilter(unsigned char mask, unsigned char value)
{
    if (mask != m_elementFlagMask || value != m_elementFlagValue)
    {
        m_elementFlagMask = mask;
        m_elementFlagValue = value;
        ++m_iModificationCount;
    }
}

// Takes over identity as well as settings: the ID and the modification count become those of the
// other record, and no increment follows. A copy put in a list beside its source would share its
// ID, and GetIndex would find just the first of the two.
void XJDerivedObjectSettings::CopyFrom(const XJDerivedObjectSettings& other)
{
    m_elementFlagMask = other.m_elementFlagMask;
    m_elementFlagValue = other.m_elementFlagValue;
    m_iID = other.m_iID;
    m_iModificationCount = other.m_iModificationCount;
    m_bVisiblePartsOnly = other.m_bVisiblePartsOnly;
    m_mappedScalarResultID = other.m_mappedScalarResultID;
    m_mappedVectorResultID = other.m_mappedVectorResultID;
}

// Fills in the address of the group and no values. The trace ID comes from the caller here, while
// XJParticleTrace uses its own. Method, trace and attributes of one trace share the same two
// target IDs and are told apart by group type: 124, 117 and 118.
bool XJParticleTraceMethod::GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID,
                                             int traceID) const
{
    group.SetGroupType(124);
    group.SetTargetID(0, frameSetID);
    group.SetTargetID(1, traceID);
    return true;
}

bool XJParticleTrace::ApplyPropertyGroup(const XJPropertyGroup&)
{
    return true;
}

bool XJParticleTrace::GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID) const
{
    group.SetGroupType(117);
    group.SetTargetID(0, frameSetID);
    group.SetTargetID(1, GetID());
    return true;
}

bool XJParticleTraceAttributes::GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID,
                                                 int traceID) const
{
    group.SetGroupType(118);
    group.SetTargetID(0, frameSetID);
    group.SetTargetID(1, traceID);
    return true;
}

// ------------------------------------------------------------------- list

XJDerivedObjectList::XJDerivedObjectList(int groupType, int ownerKind)
    : m_iGroupType(groupType), m_iOwnerKind(ownerKind)
{
}

XJDerivedObjectList::~XJDerivedObjectList()
{
    RemoveAll();
}

// Null for an index out of range, so callers may pass the -1 that GetIndex returns without testing
// it first.
XJDerivedObjectSettings* XJDerivedObjectList::GetRecord(int i) const
{
    return i >= 0 && i < m_records.GetNumItems() ? m_records[i] : nullptr;
}

XJFrameSetPartAttributes* XJDerivedObjectList::GetPartAttributes(int i) const
{
    return i >= 0 && i < m_attributes.GetNumItems() ? m_attributes[i] : nullptr;
}

// Gives -1 for a bad index or an empty slot, the same number that means no current object.
int XJDerivedObjectList::GetID(int i) const
{
    const XJDerivedObjectSettings* record = GetRecord(i);
    return record ? record->GetID() : -1;
}

// A linear search that returns the first match. The index holds only until the next removal, which
// moves later objects down.
int XJDerivedObjectList::GetIndex(int id) const
{
    for (int i = 0; i < m_records.GetNumItems(); ++i)
        if (m_records[i] && m_records[i]->GetID() == id)
            return i;
    return -1;
}

// Takes ownership of the record in every case: on failure it is deleted here, so the caller must
// not touch it after a -1. The return value is the index, not the ID, and the record should carry
// its ID already.
int XJDerivedObjectList::Add(XJDerivedObjectSettings* record)
{
    using namespace XJDerivedObjectsImpl;
    XJFrameSetPartAttributes* attributes = new (std::nothrow) XJFrameSetPartAttributes;
    const int n = m_records.GetNumItems();
    if (!record || !attributes || !GrowBy1(m_records) || !GrowBy1(m_attributes))
    {
        // Either array may have grown before the other failed. Setting both back to n keeps them
        // the same length, which the shared index relies on, and deleting a null pointer does
        // nothing.
        m_records.SetSize(n);
        m_attributes.SetSize(n);
        delete record;
        delete attributes;
        return -1;
    }
    // Each new object starts shown, lit, with fringes and vectors, in the
    // palette colour of its index.
    attributes->SetDefaults(n % 16);
    // These two come after SetDefaults so that they hold whatever defaults it chose. The colour
    // index wraps at 16, so the object at index 17 gets number 1.
    attributes->m_fringes.SetDrawFringeColors(true);
    attributes->m_vectors.SetDrawVectors(true);
    m_records[n] = record;
    m_attributes[n] = attributes;
    return n;
}

bool XJDerivedObjectList::Apply(int i, const XJPropertyGroup&)
{
    // The record's own values come with the derived objects; the object
    // itself exists now, which is what restoring a case needs of it.
    return GetRecord(i) != nullptr;
}

// Writes just the type and the two target IDs; values are added by the manager. The second target
// is the record's ID and not its index, so the group still names the right object after others are
// removed.
bool XJDerivedObjectList::GetGroup(int i, XJPropertyGroupAPI& group, int frameSetID) const
{
    const XJDerivedObjectSettings* record = GetRecord(i);
    if (!record)
        return false;
    group.SetGroupType(m_iGroupType);
    group.SetTargetID(0, frameSetID);
    group.SetTargetID(1, record->GetID());
    return true;
}

// Replaces what ids held with the mapped scalar of each record. Managers whose records use further
// scalars, such as contour lines or the iso result, collect them through AddScalarIDs instead.
void XJDerivedObjectList::GetScalarResultIDs(XJResultIDArray& ids) const
{
    ids.Free();
    for (int i = 0; i < m_records.GetNumItems(); ++i)
        if (m_records[i])
            XJDerivedObjectsImpl::AddDefined(ids, m_records[i]->GetMappedScalarResultID());
}

void XJDerivedObjectList::GetVectorResultIDs(XJResultIDArray& ids) const
{
    ids.Free();
    for (int i = 0; i < m_records.GetNumItems(); ++i)
        if (m_records[i])
            XJDerivedObjectsImpl::AddDefined(ids, m_records[i]->GetMappedVectorResultID());
}

// Deletes the objects before the arrays shrink, as the arrays hold plain pointers. The current ID
// is reset too, since no record is left for it to name.
void XJDerivedObjectList::RemoveAll()
{
    for (int i = 0; i < m_records.GetNumItems(); ++i)
        delete m_records[i];
    for (int i = 0; i < m_attributes.GetNumItems(); ++i)
        delete m_attributes[i];
    m_records.SetSize(0);
    m_attributes.SetSize(0);
    m_iCurrentID = -1;
}

// Finds the smallest ID from start upwards that no record has. With IDs 3, 0, 1 and start 0, the
// sorted run 0, 1 moves free to 2, then 3 is larger and ends the search with 2. IDs below free,
// including duplicates, are passed over.
int XJDerivedObjectList::GetFreeID(int start) const
{
    std::vector<int> ids;
    ids.reserve(size_t(m_records.GetNumItems()));
    for (int i = 0; i < m_records.GetNumItems(); ++i)
        if (m_records[i])
            ids.push_back(m_records[i]->GetID());
    // The single pass below needs ascending order; unsorted, the break could come before a smaller
    // ID that is still in use.
    std::sort(ids.begin(), ids.end());
    int free = start;
    for (int id : ids)
    {
        if (id == free)
            ++free;
        else if (id > free)
            break;
    }
    return free;
}

// Turns an index argument into a loop range, where -1 stands for the whole list. On an empty list
// -1 still succeeds and gives first 0 and last -1, so a loop from first to last runs zero times.
// On false the outputs are untouched.
bool XJDerivedObjectList::GetIndexRange(int index, int& first, int& last) const
{
    const int n = m_records.GetNumItems();
    if (index < -1 || index >= n)
        return false;
    first = index == -1 ? 0 : index;
    last = index == -1 ? n - 1 : index;
    return true;
}

// An index of -1 removes everything, so a failed GetIndex must not be passed on unchecked; Remove
// tests for that. Other indices out of range do nothing.
void XJDerivedObjectList::RemoveIndex(int index)
{
    const int n = m_records.GetNumItems();
    if (index == -1)
    {
        RemoveAll();
        return;
    }
    if (index < 0 || index >= n)
        return;
    // Has to be read before the delete, because it needs the ID of the record that is going away.
    const bool wasCurrent = m_records[index] && m_records[index]->GetID() == m_iCurrentID;
    delete m_records[index];
    delete m_attributes[index];
    // Both arrays move down together, which keeps each record beside its own attributes and
    // preserves the order.
    for (int k = index; k + 1 < n; ++k)
    {
        m_records[k] = m_records[k + 1];
        m_attributes[k] = m_attributes[k + 1];
    }
    m_records.SetSize(n - 1);
    m_attributes.SetSize(n - 1);
    // The current role passes to the object now at the same index, or to the new last one. Of
    // three objects, removing index 0 selects the former index 1, removing index 2 selects index
    // 1, and removing the only object of a list gives -1.
    if (wasCurrent)
        m_iCurrentID = n - 1 == 0 ? -1 : GetID(index < n - 1 ? index : n - 2);
}

// The test matters: a -1 from GetIndex handed to RemoveIndex would empty the whole list.
bool XJDerivedObjectList::Remove(int id)
{
    const int index = GetIndex(id);
    if (index < 0)
        return false;
    RemoveIndex(index);
    return true;
}

// An ID of -1 clears the selection. An unknown ID is refused and the current one stays.
bool XJDerivedObjectList::SetCurrent(int id)
{
    if (id != -1 && GetIndex(id) < 0)
        return false;
    m_iCurrentID = id;
    return true;
}

// An index out of range is ignored and leaves the current object as it was, while -1 does not
// clear the selection as it does in SetCurrent.
void XJDerivedObjectList::SetCurrentByIndex(int index)
{
    if (index >= 0 && index < m_records.GetNumItems())
        m_iCurrentID = GetID(index);
}

// The current object is stored by ID, so its index is searched for at each call and stays right
// after removals.
int XJDerivedObjectList::GetCurrentIndex() const
{
    return m_iCurrentID < 0 ? -1 : GetIndex(m_iCurrentID);
}

// Marks records as modified without changing any setting. With visibleOnly set, just the records
// limited to visible parts are marked.
void XJDerivedObjectList::Bump(bool visibleOnly)
{
    for (int i = 0; i < m_records.GetNumItems(); ++i)
        if (m_records[i] && (!visibleOnly || m_records[i]->GetVisiblePartsOnly()))
            m_records[i]->IncrementModificationCount();
}

// --------------------------------------------------------------- managers

namespace XJDerivedObjectsImpl
{
// id -1 takes the smallest free ID; a taken one gives -1 and changes
// nothing. The new object becomes the current one.
template <class Record> int AddRecord(XJDerivedObjectList& list, int id)
{
    // Asking for -1 with IDs 0 and 2 in use gives 1, while asking for 2 returns -1 before anything
    // is allocated.
    if (id == -1)
        id = list.GetFreeID(0);
    else if (list.GetIndex(id) >= 0)
        return -1;
    Record* record = new (std::nothrow) Record;
    if (!record)
        return -1;
    record->SetID(id);
    // No cleanup is needed when this fails, since the list has then already deleted the record.
    // The current object changes only after success.
    const int index = list.Add(record);
    if (index >= 0)
        list.SetCurrent(id);
    return index;
}
} // namespace XJDerivedObjectsImpl

namespace XJDerivedObjectsImpl
{
// The scalar results every record of the list uses, in record order.
template <class Record, class IdsOf>
void AddScalarIDs(const XJDerivedObjectList& list, XJResultIDArray& ids, IdsOf idsOf)
{
    // The cast is unchecked and holds because each manager adds a single record type to its list.
    // The callback returns pointers to IDs inside the record, so the getters it uses must return
    // references and not temporaries.
    ids.Free();
    for (int i = 0; i < list.GetCount(); ++i)
        if (const Record* r = static_cast<const Record*>(list.GetRecord(i)))
            for (const XJResultID* id : idsOf(*r))
                AddDefined(ids, *id);
}

// Returns the first record whose chosen result equals id, or -1. Later records with the same
// result are not reported.
template <class Record, class Role>
int FindByRole(const XJDerivedObjectList& list, const XJResultID& id, Role role)
{
    for (int i = 0; i < list.GetCount(); ++i)
        if (const Record* r = static_cast<const Record*>(list.GetRecord(i)))
            if (role(*r) == id)
                return i;
    return -1;
}
} // namespace XJDerivedObjectsImpl

// For each plane the mapped scalar comes before the contour lines. The list's own method would
// miss the contour result.
void XJCutPlaneManager::GetScalarResultIDs(XJResultIDArray& ids) const
{
    XJDerivedObjectsImpl::AddScalarIDs<XJCutPlane>(m_list, ids, [](const XJCutPlane& r) {
        return std::array<const XJResultID*, 2>{&r.GetMappedScalarResultID(),
                                                &r.GetContourLinesResultID()};
    });
}

int XJCutPlaneManager::FindByMapScalarResultID(const XJResultID& id) const
{
    return XJDerivedObjectsImpl::FindByRole<XJCutPlane>(
        m_list, id, [](const XJCutPlane& r) { return r.GetMappedScalarResultID(); });
}

int XJCutPlaneManager::FindByContourLinesResultID(const XJResultID& id) const
{
    return XJDerivedObjectsImpl::FindByRole<XJCutPlane>(
        m_list, id, [](const XJCutPlane& r) { return r.GetContourLinesResultID(); });
}

int XJCutPlaneManager::FindByMapVectorResultID(const XJResultID& id) const
{
    return XJDerivedObjectsImpl::FindByRole<XJCutPlane>(
        m_list, id, [](const XJCutPlane& r) { return r.GetMappedVectorResultID(); });
}

// The result that defines the surface comes first, then the mapped scalar and the contour lines. A
// result in two of these roles is listed once.
void XJIsoSurfaceManager::GetScalarResultIDs(XJResultIDArray& ids) const
{
    XJDerivedObjectsImpl::AddScalarIDs<XJIsoSurface>(m_list, ids, [](const XJIsoSurface& r) {
        return std::array<const XJResultID*, 3>{&r.GetIsoResultID(), &r.GetMappedScalarResultID(),
                                                &r.GetContourLinesResultID()};
    });
}

void XJIsoVolumeManager::GetScalarResultIDs(XJResultIDArray& ids) const
{
    XJDerivedObjectsImpl::AddScalarIDs<XJIsoVolume>(m_list, ids, [](const XJIsoVolume& r) {
        return std::array<const XJResultID*, 2>{&r.GetIsoResultID(), &r.GetMappedScalarResultID()};
    });
}

// Applies the values in the order the group holds them. Unknown numbers are skipped, and settings
// the group does not mention keep their value, except the name. The ID is not among the values, so
// the plane at index i must already have the right one.
bool XJCutPlaneManager::ApplyPropertyGroup(int i, const XJPropertyGroup& group)
{
    XJCutPlane* plane = GetCutPlane(i);
    if (!plane)
        return false;
    // Cleared first so that a group without a name ends in the default below instead of keeping
    // the old one. Restoring an unchanged name \"A\" therefore still raises the modification count
    // twice.
    plane->SetName("");
    for (int k = 0; k < group.GetNumValues(); ++k)
    {
        const XJPropertyValue* v = group.GetValue(k);
        if (!v)
            continue;
        switch (v->GetId())
        {
        case 13001:
            plane->SetName(~v->GetString());
            break;
        case 13002:
            plane->SetPosition(v->GetVector());
            break;
        case 13003:
            plane->SetNormal(v->GetVector());
            break;
        case 13004:
            plane->SetMappedScalarResultID(v->GetResultID());
            break;
        case 13033:
            plane->SetContourLinesResultID(v->GetResultID());
            break;
        case 13005:
            plane->SetMappedVectorResultID(v->GetResultID());
            break;
        case 13006:
            plane->SetComputeGrid(v->GetBool() != 0);
            break;
        case 13012:
            plane->SetVisiblePartsOnly(v->GetBool() != 0);
            break;
        case 13035:
            plane->SetUsePerNodeScalarResult(v->GetBool() != 0);
            break;
        case 13036:
            plane->SetVectorResultAsDisplacement(v->GetBool() != 0);
            break;
        case 13007:
            // Spacing and its flag arrive as separate values, and each case passes on the present
            // state of the other half. Flag true followed by 0.5, or the reverse, both end as 0.5
            // relative.
            plane->SetGridSpacing(v->GetFloat(), plane->GetGridSpacingIsRelative());
            break;
        case 13008:
            plane->SetGridSpacing(plane->GetGridSpacing(), v->GetBool() != 0);
            break;
        case 13009:
            plane->SetGridOffsetI(v->GetFloat());
            break;
        case 13010:
            plane->SetGridOffsetJ(v->GetFloat());
            break;
        case 13011:
            plane->SetGridRotation(v->GetFloat());
            break;
        case 13034:
            plane->SetAssociatedClipPlaneID(v->GetInt());
            break;
        case 13037:
            plane->SetAttachToPartIndex(v->GetInt());
            break;
        default:
            break;
        }
    }
    // Runs after all values, when a blank name can only mean that none was given or that the given
    // one was blank. The plane with ID 3 becomes \"Cutplane 3\".
    if (plane->GetName().IsBlank())
        plane->SetName(~XJString::Format("Cutplane %d", plane->GetID()));
    return true;
}

// The value numbers mirror those in ApplyPropertyGroup, so a new setting needs an entry in both.
// The chain stops at the first value that cannot be stored, and the group may then be partly
// filled.
bool XJCutPlaneManager::GetPropertyGroup(int i, XJPropertyGroupAPI& group, int frameSetID) const
{
    const XJCutPlane* plane = GetCutPlane(i);
    if (!plane || !m_list.GetGroup(i, group, frameSetID))
        return false;
    return group.SetString(13001, plane->GetName(), true) &&
           group.SetVector(13002, plane->GetPosition(), true) &&
           group.SetVector(13003, plane->GetNormal(), true) &&
           group.SetResultID(13004, plane->GetMappedScalarResultID(), true) &&
           group.SetBool(13035, plane->GetUsePerNodeScalarResult(), true) &&
           group.SetResultID(13033, plane->GetContourLinesResultID(), true) &&
           group.SetResultID(13005, plane->GetMappedVectorResultID(), true) &&
           group.SetInt(13034, plane->GetAssociatedClipPlaneID(), true) &&
           group.SetBool(13006, plane->GetComputeGrid(), true) &&
           group.SetFloat(13007, plane->GetGridSpacing(), true) &&
           group.SetBool(13008, plane->GetGridSpacingIsRelative(), true) &&
           group.SetFloat(13009, plane->GetGridOffsetI(), true) &&
           group.SetFloat(13010, plane->GetGridOffsetJ(), true) &&
           group.SetFloat(13011, plane->GetGridRotation(), true) &&
           group.SetBool(13012, plane->GetVisiblePartsOnly(), true) &&
           group.SetBool(13036, plane->GetVectorResultAsDisplacement(), true) &&
           group.SetInt(13037, plane->GetAttachToPartIndex(), true);
}

// Returns the index of the new plane, not its ID; with -1 passed in, the ID chosen has to be read
// from the record. The second argument has no effect.
int XJCutPlaneManager::Add(int id, bool)
{
    return XJDerivedObjectsImpl::AddRecord<XJCutPlane>(m_list, id);
}

int XJCutSurfaceManager::Add(int id)
{
    return XJDerivedObjectsImpl::AddRecord<XJCutSurface>(m_list, id);
}

int XJIsoSurfaceManager::Add(int id)
{
    return XJDerivedObjectsImpl::AddRecord<XJIsoSurface>(m_list, id);
}

int XJIsoVolumeManager::Add(int id)
{
    return XJDerivedObjectsImpl::AddRecord<XJIsoVolume>(m_list, id);
}

XJParticleTraceManager::XJParticleTraceManager() : XJObject("XJParticleTraceManager") {}

XJParticleTraceManager::~XJParticleTraceManager()
{
    RemoveAll();
}

XJParticleTrace* XJParticleTraceManager::GetParticleTrace(int i) const
{
    return i >= 0 && i < m_traces.GetNumItems() ? m_traces[i] : nullptr;
}

XJParticleTraceAttributes* XJParticleTraceManager::GetAttributes(int i) const
{
    return i >= 0 && i < m_attributes.GetNumItems() ? m_attributes[i] : nullptr;
}

// Returns the first trace with this ID, or -1 when there is none.
int XJParticleTraceManager::GetParticleTraceIndex(int id) const
{
    for (int i = 0; i < m_traces.GetNumItems(); ++i)
        if (m_traces[i] && m_traces[i]->GetID() == id)
            return i;
    return -1;
}

// Stores the ID exactly as given and returns the index. Choosing the number is up to the caller,
// unlike AddRecord, which looks for a free one.
int XJParticleTraceManager::Add(int id)
{
    using namespace XJDerivedObjectsImpl;
    XJParticleTrace* trace = new (std::nothrow) XJParticleTrace;
    XJParticleTraceAttributes* attributes = new (std::nothrow) XJParticleTraceAttributes;
    const int n = m_traces.GetNumItems();
    if (!trace || !attributes || !GrowBy1(m_traces) || !GrowBy1(m_attributes))
    {
        // Undoes a half-finished growth so that traces and attributes keep equal lengths and stay
        // paired by index.
        m_traces.SetSize(n);
        m_attributes.SetSize(n);
        delete trace;
        delete attributes;
        return -1;
    }
    trace->SetID(id);
    m_traces[n] = trace;
    m_attributes[n] = attributes;
    return n;
}

// Replaces the contents of ids with the mapped scalar of each trace, leaving out unset and
// repeated results. The flag has no effect.
void XJParticleTraceManager::GetScalarResultIDs(XJResultIDArray& ids, bool) const
{
    ids.Free();
    for (int i = 0; i < m_traces.GetNumItems(); ++i)
        if (m_traces[i])
            XJDerivedObjectsImpl::AddDefined(ids, m_traces[i]->GetMappedScalarResultID());
}

void XJParticleTraceManager::GetVectorResultIDs(XJResultIDArray& ids) const
{
    ids.Free();
    for (int i = 0; i < m_traces.GetNumItems(); ++i)
        if (m_traces[i])
            XJDerivedObjectsImpl::AddDefined(ids, m_traces[i]->GetMappedVectorResultID());
}

void XJParticleTraceManager::RemoveAll()
{
    for (int i = 0; i < m_traces.GetNumItems(); ++i)
        delete m_traces[i];
    for (int i = 0; i < m_attributes.GetNumItems(); ++i)
        delete m_attributes[i];
    m_traces.SetSize(0);
    m_attributes.SetSize(0);
}

void XJParticleTraceManager::Bump()
{
    for (int i = 0; i < m_traces.GetNumItems(); ++i)
        if (m_traces[i])
            m_traces[i]->IncrementModificationCount();
}

XJDisplayDerivedObject::XJDisplayDerivedObject(const char* className) : XJObject(className) {}

XJDisplayDerivedObject::~XJDisplayDerivedObject()
{
    // Named with its class because a destructor runs this class's version anyway; anything a
    // derived class adds is already destroyed here.
    XJDisplayDerivedObject::Clear();
}

void XJDisplayDerivedObject::Clear()
{
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
        delete m_parts[i];
    m_parts.SetSize(0);
}

// The object owns the part from this call on. When the array cannot grow the part is deleted, so
// after -1 the caller's pointer is dead. A null part still takes a slot, which is why the loops
// below test for null.
int XJDisplayDerivedObject::AddPart(XJPart* part)
{
    const int n = m_parts.GetNumItems();
    if (!XJDerivedObjectsImpl::GrowBy1(m_parts))
    {
        delete part;
        return -1;
    }
    m_parts[n] = part;
    return n;
}

// All parts of one derived object get the same ID, so that ID alone does not tell them apart.
void XJDisplayDerivedObject::SetPartIDs(int id)
{
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
        if (m_parts[i])
            m_parts[i]->SetID(id);
}

void XJDisplayDerivedObject::UpdateScalarResults()
{
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
        if (m_parts[i])
            m_parts[i]->UpdateScalarResult(true);
}

// Leaves the surface with at most one part; null just empties it. The part passed in must not be
// one already held, as Clear deletes those first.
void XJDisplayCutSurface::SetPart(XJPart* part)
{
    Clear();
    if (part)
        AddPart(part);
}
