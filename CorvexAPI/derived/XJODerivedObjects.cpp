/*
 * Keeps the settings of objects derived from a model, such as cut planes, iso surfaces and
 * particle traces, and the lists that own them with their display attributes. A list holds records
 * and attributes in two parallel arrays and tracks the current object by ID, not by index.
 * Property groups carry settings in and out as numbered values, which the managers pass to the
 * records' setters. Setters raise a modification count when a value changes, which shows that a
 * computed result may be out of date. Display objects own the computed parts, and the particle
 * trace display keeps its value lists in step with its points.
 */
#include "XJODerivedObjects.h"
#include "XJOParticleTrace.h"

#include "XJOFrameSetPartAttributes.h"
#include "XJOCutPlanePartAttributes.h"
#include "XJODisplayGeometry.h"
#include "XJOIFS.h"
#include "XJOColorLegend.h"
#include "XJOIdArrays.h"
#include "XJONumericArrays.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJOProperties.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOTolerance.h"
#include "XJOVectorArrays.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace XJDerivedObjectsImpl
{
// The smallest ID not below start that none of the n objects holds. n IDs
// leave one of start..start+n free, so a mark per place of that window finds
// it in one pass (sorting every ID on each call made adding many objects
// quadratic). Without room for the marks the objects are searched for each
// candidate, so a shortage of memory never hands out a taken ID. INT_MAX
// when every ID from start on is taken.
template <class Has, class IDOf>
int FirstFreeID(int n, int start, Has has, IDOf idOf)
{
    // With objects holding the IDs 0, 1 and 5 and start 0, the window has four places, 0 to 3: 0
    // and 1 are marked, 5 falls outside, and 2 is returned. The window is cut off so that start +
    // at stays within INT_MAX, and long long keeps INT_MAX - start from overflowing when start is
    // negative.
    const long long window = std::min<long long>(n, (long long)INT_MAX - start) + 1;
    // The trailing parentheses clear the marks; without them the scan below would read
    // uninitialised bytes.
    std::unique_ptr<unsigned char[]> taken(new (std::nothrow) unsigned char[size_t(window)]());
    if (taken)
    {
        for (int i = 0; i < n; ++i)
        {
            if (!has(i))
                continue;
            // An ID below start gives a negative place and one far above falls past the window;
            // neither can be the answer, so both are skipped.
            const long long at = (long long)idOf(i) - start;
            if (at >= 0 && at < window)
                taken[size_t(at)] = 1;
        }
        for (long long at = 0; at < window; ++at)
            if (!taken[size_t(at)])
                return int(start + at);
        // Reached just when the window was cut off at INT_MAX and is full. An uncut window has one
        // place more than there are objects and so cannot fill up.
        return INT_MAX;
    }
    // The slow path needs no memory but goes through the objects again for each candidate. The
    // test against INT_MAX ends the loop before the increment could overflow.
    for (int candidate = start;; ++candidate)
    {
        bool used = false;
        for (int i = 0; !used && i < n; ++i)
            used = has(i) && idOf(i) == candidate;
        if (!used || candidate == INT_MAX)
            return candidate;
    }
}
} // namespace XJDerivedObjectsImpl

namespace XJDerivedObjectsImpl
{
// Adds one slot at the end, which the caller must fill. Where two arrays grow together and the
// second fails, the caller sets both back to the old size so that their indices keep matching.
template <class T> bool GrowBy1(XJOArray<T*>& array)
{
    return array.SetSize(array.GetNumItems() + 1);
}

// Element by element, exactly: a NaN differs from everything.
bool SameElements(const XJMatrix4& a, const XJMatrix4& b)
{
    for (int k = 0; k < 16; ++k)
        if (!(a.m[k] == b.m[k]))
            return false;
    return true;
}

// A negative result ID means that no result is assigned. Leaving those out here lets the callers
// pass IDs on without testing them, and a result used by several records is listed once.
void AddDefined(XJResultIDArray& ids, const XJResultID& id)
{
    if (id.resultID >= 0)
        ids.AddUnique(id);
}
} // namespace XJDerivedObjectsImpl

// A new record has the ID -1, the same value the list gives for a missing record, until it is
// given a real one.
XJDerivedObjectSettings::XJDerivedObjectSettings(const char* className)
    : XJObject(className), m_iID(-1), m_iModificationCount(0), m_bVisiblePartsOnly(false)
{
}

XJDerivedObjectSettings::~XJDerivedObjectSettings() {}

// Fields are assigned directly and not through the setters, which would raise the modification
// count past the one just taken from the source. A new setting needs a line here and, if it makes
// planes differ, one in operator==.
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
    m_iAttachedPartID = other.m_iAttachedPartID;
}

// The modification count takes part, so two records with the same values but a different history
// are unequal: renaming one to another name and back adds 2 to its count.
bool XJDerivedObjectSettings::SameSettings(const XJDerivedObjectSettings& o) const
{
    return m_iID == o.m_iID && m_iModificationCount == o.m_iModificationCount &&
           m_bVisiblePartsOnly == o.m_bVisiblePartsOnly &&
           m_mappedScalarResultID == o.m_mappedScalarResultID &&
           m_mappedVectorResultID == o.m_mappedVectorResultID &&
           m_elementFlagMask == o.m_elementFlagMask && m_elementFlagValue == o.m_elementFlagValue;
}

// A null name matches just another null name. The null case is settled first, so == is applied
// only to strings that are set.
bool XJDerivedObjectSettings::SameName(const XJString& a, const XJString& b)
{
    if (a.IsNull() || b.IsNull())
        return a.IsNull() && b.IsNull();
    return a == b;
}

// Planes are compared as geometry, so the stored positions may differ. With normals (0,0,1) and
// (0,0,2), the positions (0,0,1) and (5,3,1) give the same product 2 with the second normal, and
// the planes match. The other settings, the ID and the modification count must still agree.
bool XJCutPlane::operator==(const XJCutPlane& o) const
{
    // The first position on the second plane, and one factor between the
    // normals.
    const bool samePlane =
        std::fabs(o.m_normal.Dot(m_position) - o.m_normal.Dot(o.m_position)) < 1e-30f &&
        m_normal.IsParallel(o.m_normal);
    return SameSettings(o) && SameName(m_name, o.m_name) && samePlane &&
           m_contourLinesResultID == o.m_contourLinesResultID &&
           m_bUsePerNodeScalar == o.m_bUsePerNodeScalar &&
           m_bShowResultantVector == o.m_bShowResultantVector &&
           m_iAssociatedClipPlaneID == o.m_iAssociatedClipPlaneID &&
           m_bComputeGrid == o.m_bComputeGrid && m_bGridSpacingRelative == o.m_bGridSpacingRelative &&
           m_bVectorAsDisplacement == o.m_bVectorAsDisplacement &&
           m_iAttachToPartIndex == o.m_iAttachToPartIndex &&
           XJFloatEqual(m_fGridSpacing, o.m_fGridSpacing) &&
           XJFloatEqual(m_fGridOffsetI, o.m_fGridOffsetI) &&
           XJFloatEqual(m_fGridOffsetJ, o.m_fGridOffsetJ) &&
           XJFloatEqual(m_fGridRotation, o.m_fGridRotation);
}

// The iso value is compared with a tolerance, the result IDs and the shared settings with ==.
bool XJIsoSurface::operator==(const XJIsoSurface& o) const
{
    return SameSettings(o) && SameName(m_name, o.m_name) && XJFloatEqual(m_isoValue, o.m_isoValue) &&
           m_isoResultID == o.m_isoResultID && m_contourResultID == o.m_contourResultID;
}

bool XJIsoVolume::operator==(const XJIsoVolume& o) const
{
    return SameSettings(o) && SameName(m_name, o.m_name) && XJFloatEqual(m_lower, o.m_lower) &&
           XJFloatEqual(m_upper, o.m_upper) && m_mode == o.m_mode && m_isoResultID == o.m_isoResultID;
}

void XJCutPlane::SetName(const char* name)
{
    ChangeName(m_name, name);
}

// Shared by the name setters. Tells whether the name changed and raises the modification count
// just in that case; a null name clears the field.
bool XJDerivedObjectSettings::ChangeName(XJString& field, const char* name)
{
    // The field is tested for null before its text is compared, and a null name counts as the same
    // only when the field is null as well.
    const bool same = name ? (!field.IsNull() && field == name) : field.IsNull();
    if (same)
        return false;
    field = name ? XJString(name) : XJString();
    IncrementModificationCount();
    return true;
}

// The spacing and its meaning, relative or absolute, change together and count as one
// modification. A caller that wants to change one of them passes the current value of the other.
void XJCutPlane::SetGridSpacing(float spacing, bool relative)
{
    if (m_fGridSpacing == spacing && m_bGridSpacingRelative == relative)
        return;
    m_fGridSpacing = spacing;
    m_bGridSpacingRelative = relative;
    IncrementModificationCount();
}

// Like the setters that follow, it leaves the modification count alone when the value stays the
// same, so setting a value again does not make a computed result look out of date.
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

// Mask and value form one filter, so a change of either or both counts once.
void XJDerivedObjectSettings::SetElementFilter(unsigned char mask, unsigned char value)
{
    if (mask != m_elementFlagMask || value != m_elementFlagValue)
    {
        m_elementFlagMask = mask;
        m_elementFlagValue = value;
        ++m_iModificationCount;
    }
}

// Takes over the ID and the modification count too, which makes the copy equal to its source under
// SameSettings. Code that needs a new object with its own ID must set that ID after copying, as
// XJParticleTraceManager::Add does.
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

// ------------------------------------------------------------------- list

XJDerivedObjectList::XJDerivedObjectList(int groupType, int ownerKind)
    : m_iGroupType(groupType), m_iOwnerKind(ownerKind)
{
}

// RemoveAll frees the records and attributes but leaves the templates in place, so they are
// dropped separately.
XJDerivedObjectList::~XJDerivedObjectList()
{
    RemoveAll();
    SetTemplates(nullptr, nullptr);
}

// An index out of range gives null, so callers can pass an index straight through and test the
// pointer alone. GetPartAttributes follows the same rule.
XJDerivedObjectSettings* XJDerivedObjectList::GetRecord(int i) const
{
    return i >= 0 && i < m_records.GetNumItems() ? m_records[i] : nullptr;
}

XJFrameSetPartAttributes* XJDerivedObjectList::GetPartAttributes(int i) const
{
    return i >= 0 && i < m_attributes.GetNumItems() ? m_attributes[i] : nullptr;
}

int XJDerivedObjectList::GetID(int i) const
{
    const XJDerivedObjectSettings* record = GetRecord(i);
    return record ? record->GetID() : -1;
}

// A negative answer means that no record has the ID; Remove and SetCurrent rely on that.
int XJDerivedObjectList::GetIndex(int id) const
{
    return m_records.FindByID(id);
}

// Takes ownership of the record and the attributes whatever happens: on failure both are deleted
// and -1 is returned, so the caller must not use or delete them afterwards. It does not choose an
// ID or change the current object; the return value is the index of the new record.
int XJDerivedObjectList::Add(XJDerivedObjectSettings* record, XJFrameSetPartAttributes* attributes)
{
    using namespace XJDerivedObjectsImpl;
    const int n = m_records.GetNumItems();
    if (!attributes && record)
    {
        // Plain attributes start shown, lit, with fringes and vectors, in
        // the palette colour of their index.
        attributes = new (std::nothrow) XJFrameSetPartAttributes;
        if (attributes)
        {
            // The colour index wraps after 16 objects, so the seventeenth, with n = 16, gets index
            // 0 again.
            attributes->SetDefaults(n % 16);
            attributes->m_fringes.SetDrawFringeColors(true);
            attributes->m_vectors.SetDrawVectors(true);
        }
    }
    // The tests run from left to right, so the arrays grow only when both objects exist. If just
    // the records array has grown, setting both back to n restores the matching lengths.
    if (!record || !attributes || !GrowBy1(m_records) || !GrowBy1(m_attributes))
    {
        m_records.SetSize(n);
        m_attributes.SetSize(n);
        delete record;
        delete attributes;
        return -1;
    }
    m_records[n] = record;
    m_attributes[n] = attributes;
    return n;
}

// Without a hook there is nothing to apply, and an existing index still counts as success. An
// index without a record fails before the hook is called.
bool XJDerivedObjectList::Apply(int i, const XJPropertyGroup& group)
{
    if (!GetRecord(i))
        return false;
    return !m_apply || m_apply(i, group);
}

// Without a fill hook the group receives just its header, which names the object but carries no
// settings.
bool XJDerivedObjectList::GetGroup(int i, XJPropertyGroupAPI& group, int frameSetID) const
{
    return m_fill ? m_fill(i, group, frameSetID) : GetGroupHeader(i, group, frameSetID);
}

// Writes what tells the reader of a group which object it belongs to: the type of the list, then
// the frame set as target 0 and the object's ID as target 1. The managers call this before they
// add their values.
bool XJDerivedObjectList::GetGroupHeader(int i, XJPropertyGroupAPI& group, int frameSetID) const
{
    const XJDerivedObjectSettings* record = GetRecord(i);
    if (!record)
        return false;
    group.SetGroupType(m_iGroupType);
    group.SetTargetID(0, frameSetID);
    group.SetTargetID(1, record->GetID());
    return true;
}

// Both hooks are replaced together. An empty one brings back the plain behaviour of Apply or
// GetGroup.
void XJDerivedObjectList::SetGroupHooks(ApplyHook apply, FillHook fill)
{
    m_apply = std::move(apply);
    m_fill = std::move(fill);
}

// The array is emptied first, so the caller gets the results of this list alone. Records without a
// mapped scalar add nothing.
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

// Clears the current ID as well, since it would otherwise name an object that is gone.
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

// Empty slots are passed over by the first lambda, so the second never reads the ID of a null
// record.
int XJDerivedObjectList::GetFreeID(int start) const
{
    const int n = m_records.GetNumItems();
    return XJDerivedObjectsImpl::FirstFreeID(
        n, start, [&](int i) { return m_records[i] != nullptr; },
        [&](int i) { return m_records[i]->GetID(); });
}

// The index -1 stands for the whole list. For an empty list that gives first 0 and last -1 and
// still returns true, so a loop from first to last simply does not run.
bool XJDerivedObjectList::GetIndexRange(int index, int& first, int& last) const
{
    const int n = m_records.GetNumItems();
    if (index < -1 || index >= n)
        return false;
    first = index == -1 ? 0 : index;
    last = index == -1 ? n - 1 : index;
    return true;
}

// Frees one object, or all of them for -1, and closes the gap in both arrays. Indices above the
// removed one drop by one, while IDs stay as they are, so code that keeps hold of an object should
// keep its ID.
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
    // Has to be found out before the delete, since it reads the record's ID.
    const bool wasCurrent = m_records[index] && m_records[index]->GetID() == m_iCurrentID;
    delete m_records[index];
    delete m_attributes[index];
    // Both arrays shift by the same steps; otherwise the objects behind the gap would take on
    // their neighbours' attributes.
    for (int k = index; k + 1 < n; ++k)
    {
        m_records[k] = m_records[k + 1];
        m_attributes[k] = m_attributes[k + 1];
    }
    m_records.SetSize(n - 1);
    m_attributes.SetSize(n - 1);
    // The object that moved into the gap becomes current, or the new last one if the end was
    // removed. With four objects, removing index 1 makes the former index 2 current, now at 1;
    // removing index 3 makes index 2 current. It runs after the shift because GetID reads the
    // closed-up array.
    if (wasCurrent)
        m_iCurrentID = n - 1 == 0 ? -1 : GetID(index < n - 1 ? index : n - 2);
}

bool XJDerivedObjectList::Remove(int id)
{
    const int index = GetIndex(id);
    if (index < 0)
        return false;
    RemoveIndex(index);
    return true;
}

// Accepts -1 to have no current object. An ID that no record has is refused, and the old choice
// stays.
bool XJDerivedObjectList::SetCurrent(int id)
{
    if (id != -1 && GetIndex(id) < 0)
        return false;
    m_iCurrentID = id;
    return true;
}

void XJDerivedObjectList::SetCurrentByIndex(int index)
{
    if (index >= 0 && index < m_records.GetNumItems())
        m_iCurrentID = GetID(index);
}

// The current object is stored by ID and looked up on each call, so the index stays right after
// other objects have been removed.
int XJDerivedObjectList::GetCurrentIndex() const
{
    return m_iCurrentID < 0 ? -1 : GetIndex(m_iCurrentID);
}

// Marks records as changed without changing a setting, for when something they depend on has
// changed. With visibleOnly, just the records limited to visible parts are marked, since the
// others do not depend on visibility.
void XJDerivedObjectList::Bump(bool visibleOnly)
{
    for (int i = 0; i < m_records.GetNumItems(); ++i)
        if (m_records[i] && (!visibleOnly || m_records[i]->GetVisiblePartsOnly()))
            m_records[i]->IncrementModificationCount();
}

// --------------------------------------------------------------- managers


namespace XJDerivedObjectsImpl
{
// The scalar results every record of the list uses, in record order.
template <class Record, class IdsOf>
void AddScalarIDs(const XJDerivedObjectList& list, XJResultIDArray& ids, IdsOf idsOf)
{
    ids.Free();
    // The cast is unchecked, so Record must be the type this list really holds. The lambda returns
    // addresses of the record's own fields, which are read at once; their order sets the order of
    // the IDs in the result.
    for (int i = 0; i < list.GetCount(); ++i)
        if (const Record* r = static_cast<const Record*>(list.GetRecord(i)))
            for (const XJResultID* id : idsOf(*r))
                AddDefined(ids, *id);
}

// Returns the first record whose ID in the given role equals the one asked for, or -1. Undefined
// IDs are not screened out, so asking for one can find a record that has no result in that role.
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

// Collects the results that colour the planes and those that give their contour lines. The getters
// must go on returning references, because the lambda takes their addresses.
int XJCutPlaneManager::GetUsedScalarResultIDs(XJResultIDArray& ids) const
{
    XJDerivedObjectsImpl::AddScalarIDs<XJCutPlane>(m_list, ids, [](const XJCutPlane& r) {
        return std::array<const XJResultID*, 2>{&r.GetMappedScalarResultID(),
                                                &r.GetContourLinesResultID()};
    });
    return ids.GetNumItems();
}

int XJCutPlaneManager::GetUsedVectorResultIDs(XJResultIDArray& ids) const
{
    m_list.GetVectorResultIDs(ids);
    return ids.GetNumItems();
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

// The result that shapes a surface comes before those that colour it or give its lines; a result
// serving more than one of these purposes appears once.
int XJIsoSurfaceManager::GetUsedScalarResultIDs(XJResultIDArray& ids) const
{
    XJDerivedObjectsImpl::AddScalarIDs<XJIsoSurface>(m_list, ids, [](const XJIsoSurface& r) {
        return std::array<const XJResultID*, 3>{&r.GetIsoResultID(), &r.GetMappedScalarResultID(),
                                                &r.GetContourLinesResultID()};
    });
    return ids.GetNumItems();
}

int XJIsoSurfaceManager::GetUsedVectorResultIDs(XJResultIDArray& ids) const
{
    m_list.GetVectorResultIDs(ids);
    return ids.GetNumItems();
}

// An index without a record is ignored.
void XJIsoVolumeManager::SetMinValue(int i, float value)
{
    if (XJIsoVolume* record = GetIsoVolume(i))
        record->SetMinValue(value);
}

// The answer 0 for an index without a record looks the same as a real limit of 0, so a caller that
// must tell them apart has to look up the record itself.
float XJIsoVolumeManager::GetMinValue(int i) const
{
    const XJIsoVolume* record = GetIsoVolume(i);
    return record ? record->GetLowerLimit() : 0.0f;
}

void XJIsoVolumeManager::SetMaxValue(int i, float value)
{
    if (XJIsoVolume* record = GetIsoVolume(i))
        record->SetMaxValue(value);
}

float XJIsoVolumeManager::GetMaxValue(int i) const
{
    const XJIsoVolume* record = GetIsoVolume(i);
    return record ? record->GetUpperLimit() : 0.0f;
}

int XJIsoVolumeManager::GetUsedScalarResultIDs(XJResultIDArray& ids) const
{
    XJDerivedObjectsImpl::AddScalarIDs<XJIsoVolume>(m_list, ids, [](const XJIsoVolume& r) {
        return std::array<const XJResultID*, 2>{&r.GetIsoResultID(), &r.GetMappedScalarResultID()};
    });
    return ids.GetNumItems();
}

int XJIsoVolumeManager::GetUsedVectorResultIDs(XJResultIDArray& ids) const
{
    m_list.GetVectorResultIDs(ids);
    return ids.GetNumItems();
}

namespace XJDerivedObjectsImpl
{
// The name is cleared first so that a group without one names the object
// afresh; each value then goes to its field, and a blank name becomes the
// kind's default with the ID.
template <class Record, class ApplyOne>
bool ApplyGroup(Record* record, const XJPropertyGroup& group, const char* blankFormat,
                ApplyOne applyOne)
{
    if (!record)
        return false;
    // For a cut plane that has a name, ChangeName counts this clearing as a modification, and
    // setting the name again as another. Applying a group therefore raises its count even if the
    // name ends up as it was.
    record->SetName("");
    // Values are applied in the order the group holds them, so the last one wins if an ID appears
    // twice.
    for (int k = 0; k < group.GetNumValues(); ++k)
        if (const XJPropertyValue* v = group.GetValue(k))
            applyOne(*record, *v);
    // The record needs its ID before a group is applied: with ID 3 a blank cut plane name becomes
    // "Cutplane 3".
    if (record->GetName().IsBlank())
        record->SetName(~XJString::Format(blankFormat, record->GetID()));
    return true;
}
} // namespace XJDerivedObjectsImpl

bool XJCutPlaneManager::ApplyPropertyGroup(int i, const XJPropertyGroup& group)
{
    // The grid display flags live with the attributes and are plain fields.
    XJCutPlanePartAttributes* grid = GetCutPlanePartAttributes(i);
    return XJDerivedObjectsImpl::ApplyGroup(
        GetCutPlane(i), group, "Cutplane %d", [grid](XJCutPlane& r, const XJPropertyValue& value)
        {
        XJCutPlane* plane = &r;
        const XJPropertyValue* v = &value;
        // The numbers here and in GetPropertyGroup must stay in step, since a group filled there
        // is meant to be read here. An unknown number is skipped and does not make the call fail.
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
        // The spacing and its relative flag arrive as separate values but share one setter, so
        // each case reads the other half back from the plane. If 13007 brings 0.5 and 13008 then
        // brings true, the calls set 0.5 with the old flag and then 0.5 with true.
        case 13007:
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
        // These three go to the attributes and not to the plane, so they leave its modification
        // count alone: showing or hiding lines, vectors or labels needs no new cut. They are
        // skipped when the object has no cut plane attributes.
        case 13030:
            if (grid)
                grid->m_bShowGridLines = v->GetBool() != 0;
            break;
        case 13031:
            if (grid)
                grid->m_bShowGridVectors = v->GetBool() != 0;
            break;
        case 13032:
            if (grid)
                grid->m_bShowGridLabels = v->GetBool() != 0;
            break;
        default:
            break;
        }
        });
}

// Fills the header first and then the values. The chain of && stops at the first value that cannot
// be stored, so on false the group may be partly filled and should not be used.
bool XJCutPlaneManager::GetPropertyGroup(int i, XJPropertyGroupAPI& group, int frameSetID) const
{
    const XJCutPlane* plane = GetCutPlane(i);
    if (!plane || !m_list.GetGroupHeader(i, group, frameSetID))
        return false;
    const XJCutPlanePartAttributes* grid = GetCutPlanePartAttributes(i);
    // Gives the three display flags a value when the object has no cut plane attributes, so the
    // group still carries the full set of numbers.
    const XJCutPlanePartAttributes gridDefaults;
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
           group.SetBool(13030, (grid ? grid : &gridDefaults)->m_bShowGridLines, true) &&
           group.SetBool(13031, (grid ? grid : &gridDefaults)->m_bShowGridVectors, true) &&
           group.SetBool(13032, (grid ? grid : &gridDefaults)->m_bShowGridLabels, true) &&
           group.SetBool(13036, plane->GetVectorResultAsDisplacement(), true) &&
           group.SetInt(13037, plane->GetAttachToPartIndex(), true);
}

// ------------------------------------------- cut surfaces, iso objects

XJCutSurface::XJCutSurface() : XJDerivedObjectSettings("XJCutSurface")
{
    // Until a matrix is given, the surface stays where its nodes are.
    m_matrix.SetIdentity();
}

XJCutSurface::~XJCutSurface() = default;

void XJCutSurface::CopyFrom(const XJCutSurface& other)
{
    // Copying a surface onto itself changes nothing, so it stops before touching the references.
    if (&other == this)
        return;
    XJDerivedObjectSettings::CopyFrom(other);
    m_name = other.m_name;
    // The owned references take the new objects before letting the old go.
    m_pPartIFS = other.m_pPartIFS;
    m_pNodes = other.m_pNodes;
    m_matrix = other.m_matrix;
    m_contourLinesResultID = other.m_contourLinesResultID;
}

// The face set and the nodes are compared by address, so two objects with the same contents still
// count as different. The matrix must match exactly, and one with a NaN in it makes the surface
// unequal even to itself.
bool XJCutSurface::operator==(const XJCutSurface& o) const
{
    return SameSettings(o) && SameName(m_name, o.m_name) && m_pPartIFS.Get() == o.m_pPartIFS.Get() &&
           m_pNodes.Get() == o.m_pNodes.Get() && XJDerivedObjectsImpl::SameElements(m_matrix, o.m_matrix) &&
           m_contourLinesResultID == o.m_contourLinesResultID;
}

// Compares addresses alone. Editing the face set that is already held does not raise the
// modification count, so code that does this has to raise it itself. SetNodes works the same way.
void XJCutSurface::SetPartIFS(XJPartIFS* faceSet)
{
    if (faceSet == m_pPartIFS.Get())
        return;
    m_pPartIFS.Reset(faceSet);
    IncrementModificationCount();
}

void XJCutSurface::SetNodes(XJNodes* nodes)
{
    if (nodes == m_pNodes.Get())
        return;
    m_pNodes.Reset(nodes);
    IncrementModificationCount();
}

// The exact comparison treats a NaN as different, so setting a matrix that holds one counts as a
// change each time.
void XJCutSurface::SetTransformationMatrix(const XJMatrix4& matrix)
{
    if (XJDerivedObjectsImpl::SameElements(m_matrix, matrix))
        return;
    m_matrix = matrix;
    IncrementModificationCount();
}

bool XJCutSurfaceManager::ApplyPropertyGroup(int i, const XJPropertyGroup& group)
{
    return XJDerivedObjectsImpl::ApplyGroup(
        GetCutSurface(i), group, "Cut Surface %d",
        [](XJCutSurface& r, const XJPropertyValue& v)
        {
            switch (v.GetId())
            {
            case 18001:
                r.SetName(~v.GetString());
                break;
            case 18002:
                r.SetMappedScalarResultID(v.GetResultID());
                break;
            case 18003:
                r.SetMappedVectorResultID(v.GetResultID());
                break;
            case 18004:
                r.SetContourLinesResultID(v.GetResultID());
                break;
            case 18005:
                r.SetTransformationMatrix(v.GetMatrix());
                break;
            case 18006:
                r.SetVisiblePartsOnly(v.GetBool() != 0);
                break;
            // Only a value that holds an object of the right kind; any other
            // kind or object is ignored.
            case 18007:
                // A null pointer fails the cast too, so a group can replace the face set but
                // cannot clear it; the nodes below follow the same rule.
                if (XJPartIFS* faceSet = dynamic_cast<XJPartIFS*>(v.GetPointer()))
                    r.SetPartIFS(faceSet);
                break;
            case 18008:
                if (XJNodes* nodes = dynamic_cast<XJNodes*>(v.GetPointer()))
                    r.SetNodes(nodes);
                break;
            default:
                break;
            }
        });
}

// The numbers match those read in ApplyPropertyGroup. The face set and nodes go in as pointers to
// the surface's own objects and not as their contents.
bool XJCutSurfaceManager::GetPropertyGroup(int i, XJPropertyGroupAPI& group, int frameSetID) const
{
    const XJCutSurface* r = GetCutSurface(i);
    if (!r || !m_list.GetGroupHeader(i, group, frameSetID))
        return false;
    return group.SetString(18001, r->GetName(), true) &&
           group.SetResultID(18002, r->GetMappedScalarResultID(), true) &&
           group.SetResultID(18003, r->GetMappedVectorResultID(), true) &&
           group.SetResultID(18004, r->GetContourLinesResultID(), true) &&
           group.SetMatrix(18005, r->GetTransformationMatrix(), true) &&
           group.SetBool(18006, r->GetVisiblePartsOnly(), true) &&
           group.SetPointer(18007, r->GetPartIFS(), true) &&
           group.SetPointer(18008, r->GetNodes(), true);
}

// The same two roles as for a cut plane: the colours on the surface and its contour lines.
int XJCutSurfaceManager::GetUsedScalarResultIDs(XJResultIDArray& ids) const
{
    XJDerivedObjectsImpl::AddScalarIDs<XJCutSurface>(m_list, ids, [](const XJCutSurface& r) {
        return std::array<const XJResultID*, 2>{&r.GetMappedScalarResultID(),
                                                &r.GetContourLinesResultID()};
    });
    return ids.GetNumItems();
}

int XJCutSurfaceManager::GetUsedVectorResultIDs(XJResultIDArray& ids) const
{
    m_list.GetVectorResultIDs(ids);
    return ids.GetNumItems();
}

// Looks at the colouring role alone. A result used just for contour lines is not found here but by
// FindByContourLinesResultID.
int XJCutSurfaceManager::FindByMapScalarResultID(const XJResultID& id) const
{
    return XJDerivedObjectsImpl::FindByRole<XJCutSurface>(
        m_list, id, [](const XJCutSurface& r) { return r.GetMappedScalarResultID(); });
}

int XJCutSurfaceManager::FindByContourLinesResultID(const XJResultID& id) const
{
    return XJDerivedObjectsImpl::FindByRole<XJCutSurface>(
        m_list, id, [](const XJCutSurface& r) { return r.GetContourLinesResultID(); });
}

int XJCutSurfaceManager::FindByMapVectorResultID(const XJResultID& id) const
{
    return XJDerivedObjectsImpl::FindByRole<XJCutSurface>(
        m_list, id, [](const XJCutSurface& r) { return r.GetMappedVectorResultID(); });
}

// Goes through the same steps as the other kinds: clear the name, apply the values, then name a
// blank one after its ID, as in "Iso Surface 7". It returns false just when the index has no
// surface.
bool XJIsoSurfaceManager::ApplyPropertyGroup(int i, const XJPropertyGroup& group)
{
    return XJDerivedObjectsImpl::ApplyGroup(
        GetIsoSurface(i), group, "Iso Surface %d",
        [](XJIsoSurface& r, const XJPropertyValue& v)
        {
            switch (v.GetId())
            {
            case 14001:
                r.SetName(~v.GetString());
                break;
            case 14002:
                r.SetIsoValue(v.GetFloat());
                break;
            case 14003:
                r.SetIsoResultID(v.GetResultID());
                break;
            case 14004:
                r.SetMappedScalarResultID(v.GetResultID());
                break;
            case 14005:
                r.SetMappedVectorResultID(v.GetResultID());
                break;
            case 14006:
                r.SetVisiblePartsOnly(v.GetBool() != 0);
                break;
            default:
                break;
            }
        });
}

// An index without a surface fails before the header is written, so the group is left untouched in
// that case.
bool XJIsoSurfaceManager::GetPropertyGroup(int i, XJPropertyGroupAPI& group, int frameSetID) const
{
    const XJIsoSurface* r = GetIsoSurface(i);
    if (!r || !m_list.GetGroupHeader(i, group, frameSetID))
        return false;
    return group.SetString(14001, r->GetName(), true) &&
           group.SetFloat(14002, r->GetIsoValue(), true) &&
           group.SetResultID(14003, r->GetIsoResultID(), true) &&
           group.SetResultID(14004, r->GetMappedScalarResultID(), true) &&
           group.SetResultID(14005, r->GetMappedVectorResultID(), true) &&
           group.SetBool(14006, r->GetVisiblePartsOnly(), true);
}

// One result may shape a surface, colour it or give its contour lines. This search looks at the
// shaping role; the ones below take the other roles one at a time.
int XJIsoSurfaceManager::FindByIsoScalarResultID(const XJResultID& id) const
{
    return XJDerivedObjectsImpl::FindByRole<XJIsoSurface>(
        m_list, id, [](const XJIsoSurface& r) { return r.GetIsoResultID(); });
}

int XJIsoSurfaceManager::FindByMapScalarResultID(const XJResultID& id) const
{
    return XJDerivedObjectsImpl::FindByRole<XJIsoSurface>(
        m_list, id, [](const XJIsoSurface& r) { return r.GetMappedScalarResultID(); });
}

int XJIsoSurfaceManager::FindByContourLinesResultID(const XJResultID& id) const
{
    return XJDerivedObjectsImpl::FindByRole<XJIsoSurface>(
        m_list, id, [](const XJIsoSurface& r) { return r.GetContourLinesResultID(); });
}

int XJIsoSurfaceManager::FindByMapVectorResultID(const XJResultID& id) const
{
    return XJDerivedObjectsImpl::FindByRole<XJIsoSurface>(
        m_list, id, [](const XJIsoSurface& r) { return r.GetMappedVectorResultID(); });
}

bool XJIsoVolumeManager::ApplyPropertyGroup(int i, const XJPropertyGroup& group)
{
    return XJDerivedObjectsImpl::ApplyGroup(
        GetIsoVolume(i), group, "Iso Volume %d",
        [](XJIsoVolume& r, const XJPropertyValue& v)
        {
            switch (v.GetId())
            {
            case 24001:
                r.SetName(~v.GetString());
                break;
            case 24002:
                // The setter takes both limits, so the one this value does not carry is read back
                // from the volume. A group may thus bring just one of them.
                r.SetLimits(v.GetFloat(), r.GetUpperLimit());
                break;
            case 24003:
                r.SetLimits(r.GetLowerLimit(), v.GetFloat());
                break;
            case 24004:
                r.SetIsoResultID(v.GetResultID());
                break;
            case 24005:
                r.SetMappedScalarResultID(v.GetResultID());
                break;
            case 24006:
                r.SetMappedVectorResultID(v.GetResultID());
                break;
            case 24007:
                r.SetVisiblePartsOnly(v.GetBool() != 0);
                break;
            default:
                break;
            }
        });
}

// The two limits are stored as separate values, matching the two cases that read them.
bool XJIsoVolumeManager::GetPropertyGroup(int i, XJPropertyGroupAPI& group, int frameSetID) const
{
    const XJIsoVolume* r = GetIsoVolume(i);
    if (!r || !m_list.GetGroupHeader(i, group, frameSetID))
        return false;
    return group.SetString(24001, r->GetName(), true) &&
           group.SetFloat(24002, r->GetLowerLimit(), true) &&
           group.SetFloat(24003, r->GetUpperLimit(), true) &&
           group.SetResultID(24004, r->GetIsoResultID(), true) &&
           group.SetResultID(24005, r->GetMappedScalarResultID(), true) &&
           group.SetResultID(24006, r->GetMappedVectorResultID(), true) &&
           group.SetBool(24007, r->GetVisiblePartsOnly(), true);
}

// Returns the first volume bounded by this result, or -1. A volume that merely shows the result as
// colours is found by FindByMapScalarResultID.
int XJIsoVolumeManager::FindByIsoScalarResultID(const XJResultID& id) const
{
    return XJDerivedObjectsImpl::FindByRole<XJIsoVolume>(
        m_list, id, [](const XJIsoVolume& r) { return r.GetIsoResultID(); });
}

int XJIsoVolumeManager::FindByMapScalarResultID(const XJResultID& id) const
{
    return XJDerivedObjectsImpl::FindByRole<XJIsoVolume>(
        m_list, id, [](const XJIsoVolume& r) { return r.GetMappedScalarResultID(); });
}

int XJIsoVolumeManager::FindByMapVectorResultID(const XJResultID& id) const
{
    return XJDerivedObjectsImpl::FindByRole<XJIsoVolume>(
        m_list, id, [](const XJIsoVolume& r) { return r.GetMappedVectorResultID(); });
}

// -------------------------------------------------------- particle traces

namespace XJParticleTraceImpl
{
// The largest finite float. It serves as a time limit that no finite time exceeds, and as the time
// or scalar of a point that has not been given one.
const float kLargest = 3.4028235e38f;

// Stores the value just when it differs and tells the setter so, which then raises the
// modification count. This keeps the comparison and the assignment in one place.
template <class T> bool Changed(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// A value within the tolerance is treated as unchanged and is not stored, so the field keeps its
// old number.
bool ChangedFloat(float& field, float value)
{
    if (XJFloatEqual(field, value))
        return false;
    field = value;
    return true;
}
} // namespace XJParticleTraceImpl

// Sets a neutral state, not a usable one: the point limit is 0 and there is no method. Init
// supplies working defaults, and traces made by the manager get them by copying m_defaultTrace.
XJParticleTrace::XJParticleTrace()
    : XJDerivedObjectSettings("XJParticleTrace"), m_iSpareIndex(-1), m_pMethod(),
      m_startPosition(0.0f, 0.0f, 0.0f), m_startVelocity(0.0f, 0.0f, 0.0f), m_bForward(true),
      m_bBackward(true), m_iMaxNumPoints(0), m_fMaxTime(XJParticleTraceImpl::kLargest),
      m_fPointOnSurfaceThreshold(0.0f), m_bExtrapolate(true), m_iExtrapolateNumIterations(0),
      m_fExtrapolateRatio(0.0f), m_bTransient(false)
{
}

XJParticleTrace::~XJParticleTrace() = default;

// Resets the trace to its working defaults, among them 5000 points and both directions. Without a
// manager, or if the method cannot be made, it returns false: the values are reset by then, but
// the method is still the earlier one, if there was one.
bool XJParticleTrace::Init(XJParticleTraceManager* manager)
{
    XJDerivedObjectSettings::SetID(-1);
    m_sDescription = XJString();
    m_iSpareIndex = -1;
    m_startPosition.Set(0.0f, 0.0f, 0.0f);
    m_startVelocity.Set(0.0f, 0.0f, 0.0f);
    m_bForward = m_bBackward = true;
    m_iMaxNumPoints = 5000;
    m_fMaxTime = XJParticleTraceImpl::kLargest;
    m_fPointOnSurfaceThreshold = 1e-6f;
    m_bExtrapolate = true;
    m_iExtrapolateNumIterations = 20;
    m_fExtrapolateRatio = 0.2f;
    m_bTransient = false;
    XJParticleTraceMethod* method = manager ? manager->CreateMethod(0) : nullptr;
    if (!method)
        return false;
    SetMethod(method);
    return true;
}

// Takes over the settings of the other trace, including its ID and modification count, but keeps
// this trace's own maximum time. The deepMethod flag decides whether the method is cloned or
// shared.
void XJParticleTrace::Copy(const XJParticleTrace& other, bool deepMethod)
{
    if (&other == this)
        return;
    const float maxTime = m_fMaxTime;
    CopyFrom(other);
    m_fMaxTime = maxTime;
    m_sDescription = other.m_sDescription;
    m_iSpareIndex = other.m_iSpareIndex;
    m_startPosition = other.m_startPosition;
    m_startVelocity = other.m_startVelocity;
    m_bForward = other.m_bForward;
    m_bBackward = other.m_bBackward;
    m_iMaxNumPoints = other.m_iMaxNumPoints;
    m_fPointOnSurfaceThreshold = other.m_fPointOnSurfaceThreshold;
    m_bExtrapolate = other.m_bExtrapolate;
    m_iExtrapolateNumIterations = other.m_iExtrapolateNumIterations;
    m_fExtrapolateRatio = other.m_fExtrapolateRatio;
    m_traceVectorID = other.m_traceVectorID;
    m_bTransient = other.m_bTransient;
    // A cloned method can be changed later without affecting the source. Otherwise both traces
    // hold the same method object, and a change to it shows in both.
    if (deepMethod && other.m_pMethod)
        SetMethod(other.m_pMethod->Clone());
    else
        SetMethod(other.m_pMethod.Get());
}

XJParticleTrace* XJParticleTrace::Clone(bool deepMethod) const
{
    XJParticleTrace* copy = new (std::nothrow) XJParticleTrace;
    if (copy)
    {
        copy->Copy(*this, deepMethod);
        // The source has a method but the copy has none, so cloning the method failed. The
        // incomplete copy is deleted and the caller gets null, as when the trace itself cannot be
        // allocated.
        if (deepMethod && m_pMethod && !copy->m_pMethod)
        {
            delete copy;
            return nullptr;
        }
    }
    return copy;
}

// Covers the ID and the modification count as well as the values. The maximum time is left out, in
// line with Copy, which does not carry it over.
bool XJParticleTrace::operator==(const XJParticleTrace& o) const
{
    // Two methods are compared by their contents. If either is missing, the pointers are compared,
    // which match just when both are null.
    const bool methodsEqual = m_pMethod && o.m_pMethod ? m_pMethod->IsEqual(*o.m_pMethod)
                                                        : m_pMethod.Get() == o.m_pMethod.Get();
    return GetModificationCount() == o.GetModificationCount() && m_iSpareIndex == o.m_iSpareIndex &&
           GetID() == o.GetID() && m_sDescription == o.m_sDescription && methodsEqual &&
           m_startPosition == o.m_startPosition && m_startVelocity == o.m_startVelocity &&
           m_bForward == o.m_bForward && m_bBackward == o.m_bBackward &&
           m_iMaxNumPoints == o.m_iMaxNumPoints &&
           XJFloatEqual(m_fPointOnSurfaceThreshold, o.m_fPointOnSurfaceThreshold) &&
           m_bExtrapolate == o.m_bExtrapolate &&
           m_iExtrapolateNumIterations == o.m_iExtrapolateNumIterations &&
           XJFloatEqual(m_fExtrapolateRatio, o.m_fExtrapolateRatio) &&
           m_traceVectorID == o.m_traceVectorID && GetMapScalarID() == o.GetMapScalarID() &&
           GetMapVectorID() == o.GetMapVectorID() && m_bTransient == o.m_bTransient;
}

void XJParticleTrace::SetID(int id)
{
    // The shared setter already counts the change.
    XJDerivedObjectSettings::SetID(id);
}

void XJParticleTrace::SetDescription(const XJString& text)
{
    if (!(m_sDescription == text))
    {
        m_sDescription = text;
        IncrementModificationCount();
    }
}

// The setters here compare before they store and raise the modification count just on a real
// change. The surface threshold and the extrapolation ratio are compared with a tolerance, the
// other values with ==.
void XJParticleTrace::SetStartPosition(const XJVector& p)
{
    if (XJParticleTraceImpl::Changed(m_startPosition, p))
        IncrementModificationCount();
}

void XJParticleTrace::SetStartVelocity(const XJVector& v)
{
    if (XJParticleTraceImpl::Changed(m_startVelocity, v))
        IncrementModificationCount();
}

void XJParticleTrace::SetForward(bool on)
{
    if (XJParticleTraceImpl::Changed(m_bForward, on))
        IncrementModificationCount();
}

void XJParticleTrace::SetBackward(bool on)
{
    if (XJParticleTraceImpl::Changed(m_bBackward, on))
        IncrementModificationCount();
}

void XJParticleTrace::SetMaxNumPoints(int n)
{
    if (XJParticleTraceImpl::Changed(m_iMaxNumPoints, n))
        IncrementModificationCount();
}

void XJParticleTrace::SetMaxTime(float t)
{
    // Any difference counts, a NaN always.
    if (!(t == m_fMaxTime))
    {
        m_fMaxTime = t;
        IncrementModificationCount();
    }
}

void XJParticleTrace::SetPointOnSurfaceThreshold(float t)
{
    if (XJParticleTraceImpl::ChangedFloat(m_fPointOnSurfaceThreshold, t))
        IncrementModificationCount();
}

void XJParticleTrace::SetExtrapolate(bool on)
{
    if (XJParticleTraceImpl::Changed(m_bExtrapolate, on))
        IncrementModificationCount();
}

void XJParticleTrace::SetExtrapolateNumIterations(int n)
{
    if (XJParticleTraceImpl::Changed(m_iExtrapolateNumIterations, n))
        IncrementModificationCount();
}

void XJParticleTrace::SetExtrapolateRatio(float r)
{
    if (XJParticleTraceImpl::ChangedFloat(m_fExtrapolateRatio, r))
        IncrementModificationCount();
}

void XJParticleTrace::SetTraceVectorID(const XJResultID& id)
{
    if (XJParticleTraceImpl::Changed(m_traceVectorID, id))
        IncrementModificationCount();
}

void XJParticleTrace::SetTransient(bool on)
{
    if (XJParticleTraceImpl::Changed(m_bTransient, on))
        IncrementModificationCount();
}

// Takes the object itself and makes no clone, which is how Copy lets two traces share a method.
// Passing null leaves the trace without one.
void XJParticleTrace::SetMethod(XJParticleTraceMethod* method)
{
    if (method != m_pMethod.Get())
        m_pMethod.Reset(method);
}

int XJParticleTrace::GetMethodType() const
{
    return m_pMethod ? m_pMethod->GetType() : -1;
}

// A method of the right type is kept together with its own parameters. Otherwise a new one
// replaces it, but only once it has been made: an unknown type, a missing manager or a shortage of
// memory returns false and leaves the old method in place.
bool XJParticleTrace::SetMethodType(int type, XJParticleTraceManager* manager)
{
    if (m_pMethod && m_pMethod->GetType() == type)
        return true;
    XJParticleTraceMethod* method = manager ? manager->CreateMethod(type) : nullptr;
    if (!method)
        return false;
    SetMethod(method);
    return true;
}

bool XJParticleTrace::ApplyPropertyGroup(const XJPropertyGroup& group,
                                         XJParticleTraceManager* manager)
{
    // Unlike the shared ApplyGroup, this does not clear the description first, so a group without
    // one leaves it as it is.
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* v = group.GetValue(i);
        if (!v)
            continue;
        switch (v->GetId())
        {
        case 15001: SetDescription(v->GetString()); break;
        // The manager is needed just here, to make a method of another type. If that fails, the
        // old method stays and the remaining values are still applied.
        case 15002: SetMethodType(v->GetInt(), manager); break;
        case 15003: SetStartPosition(v->GetVector()); break;
        case 15015: SetStartVelocity(v->GetVector()); break;
        case 15004: SetForward(v->GetBool() != 0); break;
        case 15005: SetBackward(v->GetBool() != 0); break;
        case 15006: SetMaxNumPoints(v->GetInt()); break;
        case 15007: SetTraceVectorID(v->GetResultID()); break;
        case 15008: SetMapScalarID(v->GetResultID()); break;
        case 15009: SetMapVectorID(v->GetResultID()); break;
        case 15010: SetTransient(v->GetBool() != 0); break;
        case 15011: SetPointOnSurfaceThreshold(v->GetFloat()); break;
        case 15012: SetExtrapolate(v->GetBool() != 0); break;
        case 15013: SetExtrapolateNumIterations(v->GetInt()); break;
        case 15014: SetExtrapolateRatio(v->GetFloat()); break;
        default: break;
        }
    }
    // A blank description is replaced by one with the ID, such as "Particle Trace 4" for ID 4, so
    // the ID has to be set before the group is applied.
    if (m_sDescription.IsBlank())
        SetDescription(XJString::Format("Particle Trace %d", GetID()));
    return true;
}

// Writes its own header, since traces are kept by their own manager and not in an
// XJDerivedObjectList. The chain stops at the first value that cannot be stored and then returns
// false.
bool XJParticleTrace::GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID) const
{
    group.SetGroupType(117);
    group.SetTargetID(0, frameSetID);
    group.SetTargetID(1, GetID());
    return group.SetString(15001, m_sDescription, false) &&
           group.SetInt(15002, GetMethodType(), false) &&
           group.SetVector(15003, m_startPosition, false) &&
           group.SetVector(15015, m_startVelocity, false) &&
           group.SetBool(15004, m_bForward, false) && group.SetBool(15005, m_bBackward, false) &&
           group.SetInt(15006, m_iMaxNumPoints, false) &&
           group.SetResultID(15007, m_traceVectorID, false) &&
           group.SetResultID(15008, GetMapScalarID(), false) &&
           group.SetResultID(15009, GetMapVectorID(), false) &&
           group.SetBool(15010, m_bTransient, false) &&
           group.SetFloat(15011, m_fPointOnSurfaceThreshold, false) &&
           group.SetBool(15012, m_bExtrapolate, false) &&
           group.SetInt(15013, m_iExtrapolateNumIterations, false) &&
           group.SetFloat(15014, m_fExtrapolateRatio, false);
}

// These values reach new traces through the manager's m_defaultAttributes, which Add assigns to
// them unless it copies the current trace.
XJParticleTraceAttributes::XJParticleTraceAttributes()
    : XJObject("XJParticleTraceAt"), m_bShowTrace(true), m_iDrawStyle(1), m_bIncremental(true),
      m_color(255, 255, 255), m_iLineWidth(1), m_iPointSize(1), m_bFringes(true),
      m_bVectors(true), m_bShowTail(false), m_iTailDrawStyle(1), m_fTailTimeSpan(1.0f),
      m_tailColor(255, 255, 255), m_iTailLineWidth(3), m_iTailPointSize(3),
      m_bTailFringes(false), m_bTailVectors(false), m_bVectorArrowHeads(true),
      m_bColorVectorsByScalar(false), m_fVectorScaleFactor(1.0f), m_bShowStartPosition(true),
      m_bSmoothLines(false), m_fFeatureSize(1.0f), m_bRelativeFeatureSize(true),
      m_fRibbonRelativeWidth(2.0f), m_fRibbonRelativeThickness(0.1667f), m_iNumTubeSides(12),
      m_bDraw3DPrimitives(false), m_bRadiusMapping(false), m_bShowDirectionTexture(false),
      m_iArrowRepeatFactor(1), m_iEmitFactor(0), m_bShowHalo(false), m_fHaloSize(0.2f),
      m_fSmoothFactor(0.2f), m_fCometLength(0.1f), m_fCometMinWidth(1.0f),
      m_fCometMaxWidth(1.5f), m_bCometTailWithoutFringes(false), m_bCometTailBeforeTimeZero(true),
      m_bTransparentCometHeads(true)
{
}

// Builds a complete default object first, with an object header of its own, and then copies the
// fields over it.
XJParticleTraceAttributes::XJParticleTraceAttributes(const XJParticleTraceAttributes& other)
    : XJParticleTraceAttributes()
{
    *this = other;
}

// A new field has to be added to the constructor and here. If it should also travel in property
// groups, it needs a row in kAttributeFields; m_iNumTubeSides, for one, is copied here but has no
// row.
XJParticleTraceAttributes&
XJParticleTraceAttributes::operator=(const XJParticleTraceAttributes& o)
{
    if (&o == this)
        return *this;
    // Every field but the object header.
    m_bShowTrace = o.m_bShowTrace;
    m_iDrawStyle = o.m_iDrawStyle;
    m_bIncremental = o.m_bIncremental;
    m_color = o.m_color;
    m_iLineWidth = o.m_iLineWidth;
    m_iPointSize = o.m_iPointSize;
    m_bFringes = o.m_bFringes;
    m_bVectors = o.m_bVectors;
    m_bShowTail = o.m_bShowTail;
    m_iTailDrawStyle = o.m_iTailDrawStyle;
    m_fTailTimeSpan = o.m_fTailTimeSpan;
    m_tailColor = o.m_tailColor;
    m_iTailLineWidth = o.m_iTailLineWidth;
    m_iTailPointSize = o.m_iTailPointSize;
    m_bTailFringes = o.m_bTailFringes;
    m_bTailVectors = o.m_bTailVectors;
    m_bVectorArrowHeads = o.m_bVectorArrowHeads;
    m_bColorVectorsByScalar = o.m_bColorVectorsByScalar;
    m_fVectorScaleFactor = o.m_fVectorScaleFactor;
    m_bShowStartPosition = o.m_bShowStartPosition;
    m_bSmoothLines = o.m_bSmoothLines;
    m_fFeatureSize = o.m_fFeatureSize;
    m_bRelativeFeatureSize = o.m_bRelativeFeatureSize;
    m_fRibbonRelativeWidth = o.m_fRibbonRelativeWidth;
    m_fRibbonRelativeThickness = o.m_fRibbonRelativeThickness;
    m_iNumTubeSides = o.m_iNumTubeSides;
    m_bDraw3DPrimitives = o.m_bDraw3DPrimitives;
    m_bRadiusMapping = o.m_bRadiusMapping;
    m_bShowDirectionTexture = o.m_bShowDirectionTexture;
    m_iArrowRepeatFactor = o.m_iArrowRepeatFactor;
    m_iEmitFactor = o.m_iEmitFactor;
    m_bShowHalo = o.m_bShowHalo;
    m_fHaloSize = o.m_fHaloSize;
    m_fSmoothFactor = o.m_fSmoothFactor;
    m_fCometLength = o.m_fCometLength;
    m_fCometMinWidth = o.m_fCometMinWidth;
    m_fCometMaxWidth = o.m_fCometMaxWidth;
    m_bCometTailWithoutFringes = o.m_bCometTailWithoutFringes;
    m_bCometTailBeforeTimeZero = o.m_bCometTailBeforeTimeZero;
    m_bTransparentCometHeads = o.m_bTransparentCometHeads;
    return *this;
}

namespace XJParticleTraceImpl
{
// One row per attribute property: its id and where it lives.
struct AttributeField
{
    // The number the value has in a property group. It must be unique in the table, because the
    // search takes the first row that matches.
    int id;
    char kind; // 'b' bool, 'i' int, 'f' float, 'c' colour
    // Of the four member pointers just the one that kind names is set; the others are null and
    // must not be followed.
    bool XJParticleTraceAttributes::*b;
    int XJParticleTraceAttributes::*i;
    float XJParticleTraceAttributes::*f;
    XJColor XJParticleTraceAttributes::*c;
};

using A = XJParticleTraceAttributes;
// Each macro fills in the kind and the matching pointer together. Choosing the wrong one for a
// field does not compile, because a pointer to a bool member does not convert to a pointer to an
// int member.
#define XJPT_B(id, m) {id, 'b', &A::m, nullptr, nullptr, nullptr}
#define XJPT_I(id, m) {id, 'i', nullptr, &A::m, nullptr, nullptr}
#define XJPT_F(id, m) {id, 'f', nullptr, nullptr, &A::m, nullptr}
#define XJPT_C(id, m) {id, 'c', nullptr, nullptr, nullptr, &A::m}
// In the order the group carries them.
const AttributeField kAttributeFields[] = {
    XJPT_B(15501, m_bShowTrace),          XJPT_I(15502, m_iDrawStyle),
    XJPT_B(15503, m_bIncremental),        XJPT_C(15504, m_color),
    XJPT_I(15505, m_iLineWidth),          XJPT_I(15506, m_iPointSize),
    XJPT_B(15507, m_bFringes),            XJPT_B(15508, m_bVectors),
    XJPT_B(15509, m_bShowTail),           XJPT_I(15510, m_iTailDrawStyle),
    XJPT_F(15511, m_fTailTimeSpan),       XJPT_C(15512, m_tailColor),
    XJPT_I(15513, m_iTailLineWidth),      XJPT_I(15514, m_iTailPointSize),
    XJPT_B(15515, m_bTailFringes),        XJPT_B(15516, m_bTailVectors),
    XJPT_B(15517, m_bVectorArrowHeads),   XJPT_B(15518, m_bColorVectorsByScalar),
    XJPT_F(15519, m_fVectorScaleFactor),  XJPT_B(15520, m_bShowStartPosition),
    XJPT_B(15521, m_bSmoothLines),        XJPT_B(15522, m_bDraw3DPrimitives),
    XJPT_I(15523, m_iEmitFactor),         XJPT_F(15524, m_fFeatureSize),
    XJPT_B(15525, m_bShowHalo),           XJPT_F(15526, m_fHaloSize),
    XJPT_F(15527, m_fSmoothFactor),       XJPT_B(15528, m_bRadiusMapping),
    XJPT_B(15529, m_bShowDirectionTexture), XJPT_I(15530, m_iArrowRepeatFactor),
    XJPT_B(15531, m_bRelativeFeatureSize), XJPT_F(15541, m_fCometLength),
    XJPT_F(15542, m_fCometMinWidth),      XJPT_F(15543, m_fCometMaxWidth),
    XJPT_F(15544, m_fRibbonRelativeWidth), XJPT_F(15545, m_fRibbonRelativeThickness),
};
#undef XJPT_B
#undef XJPT_I
#undef XJPT_F
#undef XJPT_C
} // namespace XJParticleTraceImpl

bool XJParticleTraceAttributes::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    using namespace XJParticleTraceImpl;
    // For each value the table is searched for its number. A number without a row is ignored, and
    // the method returns true in any case.
    for (int k = 0; k < group.GetNumValues(); ++k)
    {
        const XJPropertyValue* v = group.GetValue(k);
        if (!v)
            continue;
        for (const AttributeField& field : kAttributeFields)
        {
            if (field.id != v->GetId())
                continue;
            switch (field.kind)
            {
            case 'b': this->*field.b = v->GetBool() != 0; break;
            case 'i': this->*field.i = v->GetInt(); break;
            case 'f': this->*field.f = v->GetFloat(); break;
            default: this->*field.c = v->GetColor(); break;
            }
            // The breaks above leave just the switch; this one ends the search through the table
            // once the row has been found.
            break;
        }
    }
    return true;
}

// Writes the fields in table order, with the trace's ID as the second target, since the attributes
// have no ID of their own.
bool XJParticleTraceAttributes::GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID,
                                                 int traceID) const
{
    using namespace XJParticleTraceImpl;
    group.SetGroupType(118);
    group.SetTargetID(0, frameSetID);
    group.SetTargetID(1, traceID);
    bool ok = true;
    for (const AttributeField& field : kAttributeFields)
    {
        switch (field.kind)
        {
        // The call stands before && ok, so the remaining fields are still written after one has
        // failed. The result is true only if they were all stored.
        case 'b': ok = group.SetBool(field.id, this->*field.b, false) && ok; break;
        case 'i': ok = group.SetInt(field.id, this->*field.i, false) && ok; break;
        case 'f': ok = group.SetFloat(field.id, this->*field.f, false) && ok; break;
        default: ok = group.SetColor(field.id, this->*field.c, false) && ok; break;
        }
    }
    return ok;
}

XJParticleTraceManager::XJParticleTraceManager()
    : XJObject("XJParticleTraceManager"), m_iCurrentID(-1), m_bUseElementSearchTree(false),
      m_bUseShaderCylinders(false)
{
    // A subclass is not made yet, so this is always the basic method.
    m_defaultTrace.Init(this);
    // Add copies this text to new traces. As it is not blank, a new trace keeps it until a group
    // or a caller sets another.
    m_defaultTrace.SetDescription("Particle trace");
}

// The index -1 removes the traces and their attributes together, since the manager owns both.
XJParticleTraceManager::~XJParticleTraceManager()
{
    Remove(-1);
}

// Gives null both for an unknown type and when memory runs out, so callers have to test the result
// before they hand it to a trace.
XJParticleTraceMethod* XJParticleTraceManager::CreateMethod(int type)
{
    switch (type)
    {
    case 0: return new (std::nothrow) XJBasicParticle;
    case 1: return new (std::nothrow) XJElementStepParticle;
    case 2: return new (std::nothrow) XJMassParticle;
    default: return nullptr;
    }
}

XJParticleTrace* XJParticleTraceManager::GetParticleTrace(int i) const
{
    return i >= 0 && i < m_traces.GetNumItems() ? m_traces[i] : nullptr;
}

XJParticleTraceAttributes* XJParticleTraceManager::GetAttributes(int i) const
{
    return i >= 0 && i < m_attributes.GetNumItems() ? m_attributes[i] : nullptr;
}

// Makes a trace with attributes, puts it at the end and makes it current. The ID -1 asks for the
// smallest free one from 0 up. A given ID that is taken is refused unless allowExistingID is set;
// with duplicates, a search by ID finds the first. Returns the new index, or -1 on failure, which
// leaves the existing traces and the current ID as they were.
int XJParticleTraceManager::Add(int id, bool copyCurrent, bool allowExistingID)
{
    using namespace XJDerivedObjectsImpl;
    if (id == -1)
    {
        id = GetFreeID(0);
        // FirstFreeID answers INT_MAX when it finds nothing below it, so that value is taken to
        // mean that there is no free ID.
        if (id == INT_MAX)
            return -1;
    }
    else if (!allowExistingID && GetIndexOfID(id) >= 0)
        return -1;
    XJParticleTrace* trace = new (std::nothrow) XJParticleTrace;
    XJParticleTraceAttributes* attributes = new (std::nothrow) XJParticleTraceAttributes;
    // Either allocation may have failed alone, so both are deleted; deleting null does nothing.
    if (!trace || !attributes)
    {
        delete trace;
        delete attributes;
        XJAllocationError("XJParticleTraceManager::Add()", "XJOParticleTrace", __LINE__);
        return -1;
    }
    // The defaults go in first, so the trace is complete even when there is no current one to
    // copy. The copies are deep, so the new trace never shares its method with the default or the
    // current trace.
    trace->Copy(m_defaultTrace, true);
    *attributes = m_defaultAttributes;
    const int current = copyCurrent && m_iCurrentID >= 0 ? GetIndexOfID(m_iCurrentID) : -1;
    if (current >= 0)
    {
        trace->Copy(*m_traces[current], true);
        *attributes = *m_attributes[current];
    }
    // Must come after the copies, because Copy brings the ID of its source along.
    trace->SetID(id);
    const int n = m_traces.GetNumItems();
    // If either array cannot grow, both go back to n entries, so a trace and its attributes keep
    // the same index.
    if (!GrowBy1(m_traces) || !GrowBy1(m_attributes))
    {
        m_traces.SetSize(n);
        m_attributes.SetSize(n);
        delete trace;
        delete attributes;
        return -1;
    }
    m_traces[n] = trace;
    m_attributes[n] = attributes;
    m_iCurrentID = id;
    return n;
}

// Returns the first match, which matters when IDs were allowed to repeat.
int XJParticleTraceManager::GetIndexOfID(int id) const
{
    for (int i = 0; i < m_traces.GetNumItems(); ++i)
        if (m_traces[i] && m_traces[i]->GetID() == id)
            return i;
    return -1;
}

template <class Get>
int XJParticleTraceManager::FindBy(Get get, const XJResultID& id) const
{
    // Works through the given getter, so one search serves the trace vector and the mapped scalar
    // and vector. It returns the first match, or -1.
    for (int i = 0; i < m_traces.GetNumItems(); ++i)
        if (m_traces[i] && get(*m_traces[i]) == id)
            return i;
    return -1;
}

int XJParticleTraceManager::FindByTraceVectorID(const XJResultID& id) const
{
    return FindBy([](const XJParticleTrace& t) { return t.GetTraceVectorID(); }, id);
}

int XJParticleTraceManager::FindByMapScalarID(const XJResultID& id) const
{
    return FindBy([](const XJParticleTrace& t) { return t.GetMapScalarID(); }, id);
}

int XJParticleTraceManager::FindByMapVectorID(const XJResultID& id) const
{
    return FindBy([](const XJParticleTrace& t) { return t.GetMapVectorID(); }, id);
}

// An unknown ID is refused and the current trace stays; -1 means that there is none.
bool XJParticleTraceManager::SetCurrentParticleTraceID(int id)
{
    if (id != -1 && GetIndexOfID(id) < 0)
        return false;
    m_iCurrentID = id;
    return true;
}

// The index must name an existing trace, since it is used as it stands.
void XJParticleTraceManager::SetCurrentIndex(int i)
{
    m_iCurrentID = m_traces[i]->GetID();
}

int XJParticleTraceManager::GetCurrentIndex() const
{
    return m_iCurrentID < 0 ? -1 : GetIndexOfID(m_iCurrentID);
}

// Writes the two bounds only on success. The index -1 covers all traces, and with none present it
// gives 0 and -1, so the callers' loops do not run.
bool XJParticleTraceManager::GetIndexRange(int index, int* first, int* last) const
{
    const int n = m_traces.GetNumItems();
    if (index < -1 || index >= n)
        return false;
    *first = index == -1 ? 0 : index;
    *last = index == -1 ? n - 1 : index;
    return true;
}

// The deep copy gives each trace its own clone of the method. If they shared one, changing it
// through one trace would change the others.
void XJParticleTraceManager::ApplySettings(int index, const XJParticleTrace& record)
{
    int first = 0, last = -1;
    if (GetIndexRange(index, &first, &last))
        for (int i = first; i <= last; ++i)
            m_traces[i]->Copy(record, true);
}

// Goes through the trace's own setter, so just the traces whose ID really changes have their
// modification count raised. The two setters for mapped results have the same form.
void XJParticleTraceManager::SetTraceVectorID(int index, const XJResultID& id)
{
    int first = 0, last = -1;
    if (GetIndexRange(index, &first, &last))
        for (int i = first; i <= last; ++i)
            m_traces[i]->SetTraceVectorID(id);
}

void XJParticleTraceManager::SetMapScalarID(int index, const XJResultID& id)
{
    int first = 0, last = -1;
    if (GetIndexRange(index, &first, &last))
        for (int i = first; i <= last; ++i)
            m_traces[i]->SetMapScalarID(id);
}

void XJParticleTraceManager::SetMapVectorID(int index, const XJResultID& id)
{
    int first = 0, last = -1;
    if (GetIndexRange(index, &first, &last))
        for (int i = first; i <= last; ++i)
            m_traces[i]->SetMapVectorID(id);
}

// Marks the traces as changed although no setting has changed.
void XJParticleTraceManager::Touch(int index)
{
    int first = 0, last = -1;
    if (GetIndexRange(index, &first, &last))
        for (int i = first; i <= last; ++i)
            m_traces[i]->IncrementModificationCount();
}

// Attributes affect the display alone, so the modification counts of the traces are not touched.
void XJParticleTraceManager::SetAttributes(int index, const XJParticleTraceAttributes& attributes)
{
    int first = 0, last = -1;
    if (GetIndexRange(index, &first, &last))
        for (int i = first; i <= last; ++i)
            *m_attributes[i] = attributes;
}

// Removes one trace, or all for -1, and closes the gap in both arrays so that traces and
// attributes stay paired. Any other index out of range is ignored.
void XJParticleTraceManager::Remove(int index)
{
    const int n = m_traces.GetNumItems();
    if (index == -1)
    {
        for (int i = 0; i < n; ++i)
        {
            delete m_traces[i];
            delete m_attributes[i];
        }
        m_traces.SetSize(0);
        m_attributes.SetSize(0);
        m_iCurrentID = -1;
        return;
    }
    if (index < 0 || index >= n)
        return;
    // Reads the ID, so it has to come before the trace is deleted.
    const bool wasCurrent = m_traces[index] && m_traces[index]->GetID() == m_iCurrentID;
    delete m_traces[index];
    delete m_attributes[index];
    for (int i = index; i + 1 < n; ++i)
    {
        m_traces[i] = m_traces[i + 1];
        m_attributes[i] = m_attributes[i + 1];
    }
    m_traces.SetSize(n - 1);
    m_attributes.SetSize(n - 1);
    // If another trace was current, its ID is still valid and nothing more is needed. Otherwise
    // the trace that moved into the gap becomes current, or the new last one: with three traces,
    // removing index 2 makes index 1 current.
    if (!wasCurrent)
        return;
    if (n - 1 == 0)
        m_iCurrentID = -1;
    else
        m_iCurrentID = m_traces[index < n - 1 ? index : n - 2]->GetID();
}

bool XJParticleTraceManager::Delete(int id)
{
    const int index = GetIndexOfID(id);
    if (index < 0)
        return false;
    Remove(index);
    return true;
}

int XJParticleTraceManager::GetFreeID(int start) const
{
    const int n = m_traces.GetNumItems();
    return XJDerivedObjectsImpl::FirstFreeID(
        n, start, [&](int i) { return m_traces[i] != nullptr; },
        [&](int i) { return m_traces[i]->GetID(); });
}

// Lists the vector results the traces need: the one they follow, the one they show, and those
// their method asks for. Leaving out the last group would let a caller compute a trace without
// data its method requires.
int XJParticleTraceManager::GetVectorResultIDs(XJResultIDArray& ids) const
{
    ids.Free();
    XJResultIDArray method;
    for (int i = 0; i < m_traces.GetNumItems(); ++i)
    {
        const XJParticleTrace* t = m_traces[i];
        XJDerivedObjectsImpl::AddDefined(ids, t->GetTraceVectorID());
        XJDerivedObjectsImpl::AddDefined(ids, t->GetMapVectorID());
        if (t->GetMethod())
        {
            t->GetMethod()->GetRequiredVectorResultIDs(method);
            for (int k = 0; k < method.GetNumItems(); ++k)
                ids.AddUnique(method.Get(k));
        }
    }
    return ids.GetNumItems();
}

// Without withMethod the list has just the scalars mapped for display; with it, those the methods
// need for the computation are added too.
int XJParticleTraceManager::GetScalarResultIDs(XJResultIDArray& ids, bool withMethod) const
{
    ids.Free();
    XJResultIDArray method;
    for (int i = 0; i < m_traces.GetNumItems(); ++i)
    {
        const XJParticleTrace* t = m_traces[i];
        XJDerivedObjectsImpl::AddDefined(ids, t->GetMapScalarID());
        if (withMethod && t->GetMethod())
        {
            t->GetMethod()->GetRequiredScalarResultIDs(method);
            for (int k = 0; k < method.GetNumItems(); ++k)
                ids.AddUnique(method.Get(k));
        }
    }
    return ids.GetNumItems();
}

XJDisplayParticleTrace::XJDisplayParticleTrace()
    : XJDisplayDerivedObject("XJDisplayParticl"), m_pGeometry(nullptr), m_bOrientations(false),
      m_bTimes(false), m_bScalars(false), m_bVectors(false), m_bVelocities(false),
      m_fVectorScale(1.0f), m_pColorLegend(nullptr)
{
    // Stays undefined until a time has been stored.
    m_timeRange.SetUndefined();
}

XJDisplayParticleTrace::~XJDisplayParticleTrace()
{
    // The parts are freed by the base class destructor, so just the geometry is left to delete
    // here.
    delete m_pGeometry;
}

// Copies the settings but shares the method. If the display has not been computed from them, the
// count is set to -1, a value a record does not reach by counting up from 0, so a comparison of
// counts shows that the computation is still to be done.
void XJDisplayParticleTrace::SetParticleTrace(const XJParticleTrace& record, bool computed)
{
    m_record.Copy(record, false);
    if (!computed)
        m_record.SetModificationCount(-1);
}

// Chooses which values are kept per point and has to be called before points are added, because it
// clears the trace. The capacity merely reserves memory; the lists stay empty until AddPoint fills
// them, and 0 or less skips the reservation.
bool XJDisplayParticleTrace::Configure(bool withTimes, bool withScalars, bool withVectors,
                                       bool withVelocities, int capacity, bool withOrientations)
{
    Clear();
    m_bTimes = withTimes;
    m_bScalars = withScalars;
    m_bVectors = withVectors;
    m_bVelocities = withVelocities;
    m_bOrientations = withOrientations;
    if (capacity <= 0)
        return true;
    try
    {
        m_points.reserve(size_t(capacity));
        if (withTimes)
            m_times.reserve(size_t(capacity));
        if (withScalars)
            m_scalars.reserve(size_t(capacity));
        if (withVectors)
            m_vectors.reserve(size_t(capacity));
        if (withVelocities)
            m_velocities.reserve(size_t(capacity));
        if (withOrientations)
            m_orientations.reserve(size_t(capacity));
    }
    catch (const std::bad_alloc&)
    {
        Clear();
        return XJAllocationError("XJDisplayParticleTrace::Configure()", "XJOParticleTrace",
                                 __LINE__);
    }
    return true;
}

// Empties the trace but keeps the choice of value lists, so points can be added again without
// another call of Configure.
void XJDisplayParticleTrace::Clear()
{
    XJDisplayDerivedObject::Clear();
    m_points.clear();
    m_times.clear();
    m_scalars.clear();
    m_vectors.clear();
    m_velocities.clear();
    m_orientations.clear();
    m_colorIndices.clear();
    // The legend belongs to the frame set, which may free it before the
    // next compute; a recompute takes the legend of its own time again.
    m_pColorLegend = nullptr;
    m_timeRange.SetUndefined();
    delete m_pGeometry;
    m_pGeometry = nullptr;
    m_fVectorScale = 1.0f;
}

// Gives an undefined vector for a trace without points.
XJVector XJDisplayParticleTrace::GetLastPoint() const
{
    XJVector p;
    p.SetUndefined();
    return m_points.empty() ? p : m_points.back();
}

// Adds the point together with an undefined entry in each list in use, so one index fits them all.
// The setters below replace those entries. Returns the index of the point, or -1 if memory ran
// out.
int XJDisplayParticleTrace::AddPoint(const XJVector& p)
{
    XJVector undefined;
    undefined.SetUndefined();
    const size_t n = m_points.size();
    try
    {
        m_points.push_back(p);
        // Every value list keeps one entry per point.
        if (m_bTimes)
            m_times.push_back(XJParticleTraceImpl::kLargest);
        if (m_bScalars)
            m_scalars.push_back(XJParticleTraceImpl::kLargest);
        if (m_bVectors)
            m_vectors.push_back(undefined);
        if (m_bVelocities)
            m_velocities.push_back(undefined);
        if (m_bOrientations)
            m_orientations.push_back(undefined);
    }
    catch (const std::bad_alloc&)
    {
        // Some lists may already have grown when another one failed. With n = 10 the points may
        // have 11 entries and the times 10; cutting to the smaller of size and n brings both to
        // 10, and a list that is not in use stays at 0. Shrinking needs no memory, so this cannot
        // fail in turn.
        m_points.resize(std::min(m_points.size(), n));
        m_times.resize(std::min(m_times.size(), n));
        m_scalars.resize(std::min(m_scalars.size(), n));
        m_vectors.resize(std::min(m_vectors.size(), n));
        m_velocities.resize(std::min(m_velocities.size(), n));
        m_orientations.resize(std::min(m_orientations.size(), n));
        XJAllocationError("XJDisplayParticleTrace::AddPoint()", "XJOParticleTrace", __LINE__);
        return -1;
    }
    return int(n);
}

void XJDisplayParticleTrace::SetPointTime(int i, float t)
{
    if (!m_bTimes || i < 0 || size_t(i) >= m_times.size())
        return;
    m_times[size_t(i)] = t;
    // Adding to a range can widen it but not narrow it, so replacing the value that holds a bound
    // needs a rebuild. With times 1, 2 and 3, changing the last to 2.5 must lower the maximum,
    // while changing the middle one to 5 just raises it.
    const bool holdsBound = !m_timeRange.IsUndefined() &&
                            (i == m_timeRange.minID || i == m_timeRange.maxID);
    if (!holdsBound)
    {
        m_timeRange.Add(t, i);
        return;
    }
    // Goes through all points, but just when a bound is replaced. Filling in increasing times
    // point by point takes the short way above.
    m_timeRange.SetUndefined();
    for (size_t k = 0; k < m_times.size(); ++k)
        m_timeRange.Add(m_times[k], int(k));
}

// Does nothing if this list is not in use or the index is out of range, so a caller can set values
// without asking what was configured. The setters for scalars, vectors and orientations do the
// same.
void XJDisplayParticleTrace::SetPointVelocity(int i, const XJVector& v)
{
    if (m_bVelocities && i >= 0 && size_t(i) < m_velocities.size())
        m_velocities[size_t(i)] = v;
}

void XJDisplayParticleTrace::SetPointScalar(int i, float s)
{
    if (m_bScalars && i >= 0 && size_t(i) < m_scalars.size())
        m_scalars[size_t(i)] = s;
}

void XJDisplayParticleTrace::SetPointVector(int i, const XJVector& v)
{
    if (m_bVectors && i >= 0 && size_t(i) < m_vectors.size())
        m_vectors[size_t(i)] = v;
}

void XJDisplayParticleTrace::SetOrientationVector(int i, const XJVector& v)
{
    if (m_bOrientations && i >= 0 && size_t(i) < m_orientations.size())
        m_orientations[size_t(i)] = v;
}

// Replaces the points and their values in one call. Which arrays are passed decides which lists
// are in use from now on; null switches the list off.
bool XJDisplayParticleTrace::Set(const XJVectorArray& points, const XJFloatArray* times,
                                 const XJFloatArray* scalars, const XJVectorArray* vectors)
{
    const int n = points.GetNumItems();
    // The lengths are tested before anything is changed, so a mismatch leaves the old trace
    // intact.
    if ((scalars && scalars->GetNumItems() != n) || (vectors && vectors->GetNumItems() != n) ||
        (times && times->GetNumItems() != n))
        return false;
    try
    {
        m_points.assign(points.GetData(), points.GetData() + n);
        m_bTimes = times != nullptr;
        m_times.clear();
        if (times)
            m_times.assign(times->GetData(), times->GetData() + n);
        m_bScalars = scalars != nullptr;
        m_scalars.clear();
        // The colour indices belonged to the old scalars; UpdateColorIndices has to make new ones.
        m_colorIndices.clear();
        if (scalars)
            m_scalars.assign(scalars->GetData(), scalars->GetData() + n);
        m_bVectors = vectors != nullptr;
        m_vectors.clear();
        if (vectors)
            m_vectors.assign(vectors->GetData(), vectors->GetData() + n);
        // The other per-point lists follow the new point count.
        XJVector undefined;
        undefined.SetUndefined();
        // Velocities and orientations are not passed in, so their old entries would belong to
        // other points. They start again as undefined, one per new point.
        if (m_bVelocities)
            m_velocities.assign(size_t(n), undefined);
        if (m_bOrientations)
            m_orientations.assign(size_t(n), undefined);
    }
    catch (const std::bad_alloc&)
    {
        return XJAllocationError("XJDisplayParticleTrace::Set()", "XJOParticleTrace", __LINE__);
    }
    // Rebuilt from the new times; without any it stays undefined.
    m_timeRange.SetUndefined();
    for (size_t k = 0; k < m_times.size(); ++k)
        m_timeRange.Add(m_times[k], int(k));
    return true;
}

// If times are kept, the index must be that of an existing point, since it is not tested. If they
// are not kept, the largest float is returned. The getters below work alike, with an undefined
// vector where a vector is asked for.
float XJDisplayParticleTrace::GetPointTime(int i) const
{
    return m_bTimes ? m_times[size_t(i)] : XJParticleTraceImpl::kLargest;
}

float XJDisplayParticleTrace::GetPointScalar(int i) const
{
    return m_bScalars ? m_scalars[size_t(i)] : XJParticleTraceImpl::kLargest;
}

XJVector XJDisplayParticleTrace::GetPointVelocity(int i) const
{
    XJVector v;
    v.SetUndefined();
    return m_bVelocities ? m_velocities[size_t(i)] : v;
}

XJVector XJDisplayParticleTrace::GetPointVector(int i) const
{
    XJVector v;
    v.SetUndefined();
    return m_bVectors ? m_vectors[size_t(i)] : v;
}

XJVector XJDisplayParticleTrace::GetOrientationVector(int i) const
{
    XJVector v;
    v.SetUndefined();
    return m_bOrientations ? m_orientations[size_t(i)] : v;
}

// The time of the last point added, which is not looked for as a maximum. Without times or points
// it is 0.
float XJDisplayParticleTrace::GetEndTime() const
{
    return m_bTimes && !m_times.empty() ? m_times.back() : 0.0f;
}

bool XJDisplayParticleTrace::GetMapScalarRange(const XJResultID& resultID,
                                               XJFloatRangeIds& range) const
{
    range.SetUndefined();
    // The trace knows the values of its own mapped result alone; asking for another gives false
    // and an undefined range.
    if (!m_bScalars || !(resultID == m_record.GetMappedScalarResultID()))
        return false;
    // The range also records the index of the point where each bound was found.
    for (size_t i = 0; i < m_scalars.size(); ++i)
        range.Add(m_scalars[i], int32_t(i));
    return range.IsValid();
}

// Gives the range of the vector lengths, not of their components, under the same condition on the
// result as for scalars.
bool XJDisplayParticleTrace::GetMapVectorLengthRange(const XJResultID& resultID,
                                                     XJFloatRangeIds& range) const
{
    range.SetUndefined();
    if (!m_bVectors || !(resultID == m_record.GetMappedVectorResultID()))
        return false;
    for (size_t i = 0; i < m_vectors.size(); ++i)
    {
        // An undefined vector has no length to count.
        const XJVector& v = m_vectors[i];
        if (v.x > XJ_FLOAT_UNDEFINED_LIMIT || v.y > XJ_FLOAT_UNDEFINED_LIMIT ||
            v.z > XJ_FLOAT_UNDEFINED_LIMIT)
            continue;
        range.Add(v.GetLength(), int32_t(i));
    }
    return range.IsValid();
}

void XJDisplayParticleTrace::GetGeometryStatistics(int& quads, int& bytes) const
{
    quads = bytes = 0;
    if (!m_pGeometry)
        return;
    const XJDisplayParticleTraceGeometry& g = *m_pGeometry;
    quads = g.GetNumQuads();
    // Vertices and normals count as three words of 4 bytes each, the entries of the other lists as
    // one. With 100 vertices, 100 normals and nothing else that makes 600 words or 2400 bytes.
    const size_t words = 3 * (g.m_vertices.size() + g.m_normals.size()) + g.m_lastIndex.size() +
                         g.m_firstVertex.size() + g.m_texCoords.size() + g.m_indices.size();
    bytes = int(4 * words);
}

// Finds the last point reached at time t, or -1 if t lies before the first or after the last. The
// times must increase, because the search relies on it. With times 0, 1, 2 and 3, t = 1.5 gives 1,
// t = 3 gives 3 and t = 5 gives -1.
int XJDisplayParticleTrace::GetTimeIndex(float t) const
{
    if (!m_bTimes || m_times.empty())
        return -1;
    const std::vector<float>& times = m_times;
    const int n = int(times.size());
    // Bisection over the increasing times for the first time above t.
    int lo = 0, hi = n;
    // At each step the times below lo are at most t and those from hi on are above it. For 1.5
    // among 0, 1, 2, 3 the middle 2 moves hi to 2, then the middle 1 moves lo to 2, where the
    // search ends.
    while (lo < hi)
    {
        const int mid = (lo + hi) / 2;
        if (times[size_t(mid)] <= t)
            lo = mid + 1;
        else
            hi = mid;
    }
    // A time equal within the tolerance counts as reached.
    if (lo < n && XJFloatEqual(times[size_t(lo)], t))
        return lo;
    // The bisection has already passed a time equal to t, so the place before lo is tested too.
    // This is also what lets t at the very last time be found.
    if (lo > 0 && XJFloatEqual(times[size_t(lo - 1)], t))
        return lo - 1;
    // No time is at most t, or none is above it, so t lies outside the trace.
    if (lo == 0 || lo == n)
        return -1;
    return lo - 1;
}

// Gives back reserved memory that is not used and is best called after the last point; points
// added later make the lists grow again.
void XJDisplayParticleTrace::Compact()
{
    m_points.shrink_to_fit();
    m_times.shrink_to_fit();
    m_scalars.shrink_to_fit();
    m_vectors.shrink_to_fit();
    m_velocities.shrink_to_fit();
    m_orientations.shrink_to_fit();
}

// Looks up the colour index of each scalar in advance. It has to be called again when the scalars
// or the legend change.
bool XJDisplayParticleTrace::UpdateColorIndices(const XJColorLegend* legend)
{
    if (!m_bScalars || !legend)
    {
        // Without scalars or a legend there is nothing to look up. The empty list later tells
        // ComputeTessellatedGeometry not to colour by value, so this is a success.
        m_colorIndices.clear();
        return true;
    }
    try
    {
        m_colorIndices.resize(m_scalars.size());
    }
    catch (const std::bad_alloc&)
    {
        m_colorIndices.clear();
        return false;
    }
    for (size_t i = 0; i < m_scalars.size(); ++i)
        m_colorIndices[i] = legend->GetColorIndex(m_scalars[i]);
    return true;
}

// A relative size is a multiple of 0.6 percent of the scene size: size 1 in a scene of size 100
// gives a radius of 0.6. An absolute size is taken as the radius itself.
float XJDisplayParticleTrace::GetFeatureRadius(const XJParticleTraceAttributes& attributes,
                                               float sceneSize)
{
    return attributes.m_bRelativeFeatureSize ? attributes.m_fFeatureSize * sceneSize * 0.006f
                                             : attributes.m_fFeatureSize;
}

// Existing geometry is out of date when it is no longer wanted, or when the draw style or the
// radius differs from the one it was made with. Without geometry, an update is due just if 3D
// drawing is on and the style is neither 2 nor 4.
bool XJDisplayParticleTrace::NeedsGeometryUpdate(const XJParticleTraceAttributes& attributes,
                                                 float sceneSize) const
{
    if (m_pGeometry)
        return attributes.m_iDrawStyle == 2 || !attributes.m_bDraw3DPrimitives ||
               attributes.m_iDrawStyle != m_pGeometry->m_iDrawStyle ||
               !XJFloatEqual(GetFeatureRadius(attributes, sceneSize), m_pGeometry->m_fRadius);
    return attributes.m_bDraw3DPrimitives && attributes.m_iDrawStyle != 2 &&
           attributes.m_iDrawStyle != 4;
}

bool XJDisplayParticleTrace::ComputeTessellatedGeometry(const XJParticleTraceAttributes& attributes,
                                                        const XJColorLegend* legend,
                                                        const XJVector* referenceUp,
                                                        float sceneSize)
{
    // In these cases no tessellated geometry is used, so any left from an earlier call is freed.
    if (attributes.m_iDrawStyle == 2 || !attributes.m_bDraw3DPrimitives)
    {
        delete m_pGeometry;
        m_pGeometry = nullptr;
        return true;
    }
    if (!m_pGeometry)
    {
        m_pGeometry = new (std::nothrow) XJDisplayParticleTraceGeometry;
        if (!m_pGeometry)
            return XJAllocationError("XJDisplayParticleTrace::ComputeTessellatedGeometry()",
                                     "XJOParticleTrace", __LINE__);
    }
    // The indices are used just when there is one for each point; a list of another length would
    // be read past its end or match the wrong points.
    const bool colored = legend && m_colorIndices.size() == m_points.size();
    if (!m_pGeometry->Create(attributes, m_points.data(), int(m_points.size()),
                             m_bOrientations ? m_orientations.data() : nullptr, legend,
                             colored ? m_colorIndices.data() : nullptr,
                             GetFeatureRadius(attributes, sceneSize), referenceUp))
    {
        // If no geometry could be created, none is kept. The method still returns true; false is
        // for failing to allocate the geometry object here.
        delete m_pGeometry;
        m_pGeometry = nullptr;
    }
    return true;
}

// Tests the ray against the points of the trace, not against the lines between them, and offers
// the points it meets to the result, which keeps the nearest.
bool XJDisplayParticleTrace::Pick(const XJParticleTraceAttributes& attributes,
                                  const XJRaySpecification& ray, XJPickResult& result,
                                  float tolerance, float) const
{
    if (!attributes.m_bShowTrace && !attributes.m_bShowStartPosition)
        return false;
    XJVector direction = ray.rayVect;
    // Unit length makes the product below a distance along the ray. A ray without a direction hits
    // nothing.
    if (!direction.Normalize())
        return false;
    bool hit = false;
    for (size_t i = 0; i < m_points.size(); ++i)
    {
        // With the trace hidden just its start, point 0, can be picked.
        if (!attributes.m_bShowTrace && i > 0)
            break;
        const XJVector toPoint = m_points[i] - ray.rayPoint;
        const float along = toPoint.Dot(direction);
        // Points behind the start of the ray are not picked.
        if (along < 0.0f)
            continue;
        // The ray widens with the distance as the pick cone does.
        const float allowed = tolerance + ray.fRayRadius * along;
        // Compares squares of the distance from the ray and so needs no root. With a tolerance of
        // 0.1, a ray radius of 0.01 and a point 50 along the ray, up to 0.6 is allowed.
        if ((toPoint - direction * along).GetLengthSquared() > allowed * allowed)
            continue;
        XJPickItem item;
        item.m_node = XJIntPair(int(i), -1);
        item.m_coordinate = m_points[i];
        item.m_fDistance = along;
        // AddNearest stands first so that it is called for each point that qualifies; the other
        // way round, the calls would stop after the first hit.
        hit = result.AddNearest(item) || hit;
    }
    return hit;
}

XJDisplayDerivedObject::XJDisplayDerivedObject(const char* className) : XJObject(className) {}

XJDisplayDerivedObject::~XJDisplayDerivedObject()
{
    // The name is spelled out because a destructor runs this class's own version in any case. What
    // a derived class owns has to be freed in its own destructor.
    XJDisplayDerivedObject::Clear();
}

// The parts belong to this object, so pointers to them that were obtained earlier are no longer
// valid after this call.
void XJDisplayDerivedObject::Clear()
{
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
        delete m_parts[i];
    m_parts.SetSize(0);
}

// Takes ownership of the part even on failure, where it is deleted and -1 is returned.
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

// Gives all parts the same ID, so a part within this object is told apart by its place in the
// array, as PickParts does.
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

void XJDisplayDerivedObject::UpdateContourLines()
{
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
        if (m_parts[i])
            m_parts[i]->UpdateContourLines();
}

// Answers just for the result that colours the object or gives its contour lines, and joins the
// ranges of the parts. Kinds without contour lines return null for that ID, so it is tested before
// use.
bool XJDisplayDerivedObject::GetScalarRange(const XJResultID& id, XJFloatRangeIds& range) const
{
    range.SetUndefined();
    const XJResultID* contour = GetContourLinesID();
    if (!(id == GetSettings().GetMappedScalarResultID()) && !(contour && id == *contour))
        return false;
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
    {
        XJFloatRangeIds local;
        // A part without values for this result reports false and leaves the total as it is.
        if (m_parts[i] && m_parts[i]->GetScalarRange(id, local, false, false))
            range.Extend(local);
    }
    return range.IsValid();
}

bool XJDisplayDerivedObject::GetVectorRange(const XJResultID& id, XJFloatRangeIds& range) const
{
    range.SetUndefined();
    if (!(id == GetSettings().GetMappedVectorResultID()))
        return false;
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
    {
        XJFloatRangeIds local;
        if (m_parts[i] && m_parts[i]->GetVectorRange(local, id))
            range.Extend(local);
    }
    return range.IsValid();
}

// A result this object does not show needs no scale, which counts as success. False therefore
// means that the result is the object's own but no part took the factor.
bool XJDisplayDerivedObject::SetVectorScaleFactor(const XJResultID& id, float scale)
{
    if (!(id == GetSettings().GetMappedVectorResultID()))
        return true;
    bool any = false;
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
        if (m_parts[i] && m_parts[i]->SetVectorScaleFactor(id, scale))
            any = true;
    return any;
}

// To find further matches, the caller passes the last index found plus one. A negative start
// begins at the first part.
int XJDisplayDerivedObject::FindPart(const XJIdQuad& identity, int start) const
{
    for (int i = start < 0 ? 0 : start; i < m_parts.GetNumItems(); ++i)
        if (m_parts[i] && m_parts[i]->GetPartIdentity().MatchesAll(identity, true, true, true))
            return i;
    return -1;
}

bool XJDisplayDerivedObject::DrawParts(XJDrawContext* dc, const XJViewSettings* viewSettings,
                                       bool moving)
{
    bool drawn = false;
    // Draw stands before || drawn so that the remaining parts are still drawn after the first one
    // has reported success.
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
        if (m_parts[i])
            drawn = m_parts[i]->Draw(dc, viewSettings, moving, true, 0) || drawn;
    return drawn;
}

bool XJDisplayDerivedObject::PickParts(const XJRaySpecification& ray, XJPickResult& result) const
{
    bool any = false;
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
    {
        const XJPart* part = m_parts[i];
        if (!part)
            continue;
        // Each part picks into a result of its own, so that the IDs set below go to its hits
        // alone. Picking straight into the shared result would relabel hits from earlier parts.
        XJPickResult fresh;
        if (!part->Pick(ray, fresh))
            continue;
        // A derived part's own ID is its object's index in the manager,
        // which the item keeps apart; what the item needs is the part's
        // place in this object and the model part it was cut from.
        const XJIdQuad& identity = part->GetPartIdentity();
        fresh.SetPart(XJIntPair(i, identity.partID));
        fresh.SetGeometryID(identity.geometryID);
        fresh.SetFEMModelID(identity.modelID);
        any = true;
        // The nearest hit over all parts survives here. The return value says that some part was
        // hit, even if the result already held something nearer.
        result.KeepNearest(fresh);
    }
    return any;
}

// Replaces the part. The old one is deleted first, so the new part must be a different object;
// null simply leaves the surface without one.
void XJDisplayCutSurface::SetPart(XJPart* part)
{
    Clear();
    if (part)
        AddPart(part);
}

// Gives null for an index out of range too, because the cast of a null pointer is null. Callers
// have to test for it.
XJCutPlanePartAttributes* XJCutPlaneManager::GetCutPlanePartAttributes(int i) const
{
    // Add makes these; a list filled by other code may hold plain ones.
    return dynamic_cast<XJCutPlanePartAttributes*>(m_list.GetPartAttributes(i));
}
