/*
 * Holds records as parallel lists, so that one index reaches an ID with its name, a pair of IDs or
 * a four-part key. Changes are applied to the lists in the same order and at the same index, and
 * the single-record Add methods undo a half-finished append to keep the lists level. Searches run
 * only to the end of the shortest list, so they never read an index that one list lacks. Sorting
 * computes an index order from one list and applies it to its partner as well.
 */
#include "XJOIdArrays.h"

#include "XJOValueTypes.h"

#include <new>

namespace XJIdArraysImpl
{
// The typed arrays keep their item count to themselves; the paired arrays
// set it directly after filling the buffers through SetSize and GetData.
struct CountAccess : XJArray
{
    // Naming the member through the derived struct satisfies the access check for a protected
    // member. The result still has type int XJArray::*, so it can be applied to any XJArray, not
    // just to a CountAccess.
    static int XJArray::*Member() { return &CountAccess::m_iNumItems; }
};

// Changes the count only; nothing is allocated or filled. The count is held within 0 and the
// allocated size: 12 on a list with room for 10 gives 10, and -1 gives 0.
inline void SetItemCount(XJArray& array, int n)
{
    if (n < 0)
        n = 0;
    if (n > array.GetNumAllocated())
        n = array.GetNumAllocated();
    array.*CountAccess::Member() = n;
}

inline int Smaller(int a, int b)
{
    return a < b ? a : b;
}
} // namespace XJIdArraysImpl

// ---------------------------------------------------------------------------
// XJIdNameArray

XJIdNameArray& XJIdNameArray::operator=(const XJIdNameArray& other)
{
    m_ids = other.m_ids;
    m_names = other.m_names;
    return *this;
}

// Each list is limited by its own allocation, so both need room for n before this call.
void XJIdNameArray::SetCount(int n)
{
    XJIdArraysImpl::SetItemCount(m_ids, n);
    XJIdArraysImpl::SetItemCount(m_names, n);
}

bool XJIdNameArray::SetSize(int n, int growStep, bool setCount)
{
    // The && makes the order matter: the names are resized only after the IDs succeeded.
    return m_ids.SetSize(n, growStep, setCount) && m_names.SetSize(n, growStep, setCount);
}

bool XJIdNameArray::Resize(int n, int growStep, bool setCount)
{
    return m_ids.Resize(n, growStep, setCount) && m_names.Resize(n, growStep, setCount);
}

void XJIdNameArray::Free()
{
    m_ids.Free();
    m_names.Free();
}

// Either output may be null when the caller wants only the other half. The index is passed
// straight to both lists, so it must be valid in each.
void XJIdNameArray::Get(int i, int* id, XJString* name) const
{
    if (id)
        *id = m_ids[i];
    if (name)
        *name = m_names[i];
}

// The returned reference is the live list and follows later changes to this object; pass copy to
// get values that stay put. For an empty list the copy is freed instead of assigned.
const XJIntArray& XJIdNameArray::GetIds(XJIntArray* copy) const
{
    if (copy)
    {
        if (m_ids.GetNumItems() < 1)
            copy->Free();
        else
            *copy = m_ids;
    }
    return m_ids;
}

const XJStringArray& XJIdNameArray::GetNames(XJStringArray* copy) const
{
    if (copy)
    {
        if (m_names.GetNumItems() < 1)
            copy->Free();
        else
            *copy = m_names;
    }
    return m_names;
}

bool XJIdNameArray::Add(int id, const XJString& name)
{
    if (!m_ids.Add(id))
        return false;
    // Setting the item at index GetNumItems appends it.
    if (m_names.SetGrow(m_names.GetNumItems(), name))
        return true;
    // The lists are read side by side: a refused name takes its ID back.
    m_ids.Remove(m_ids.GetNumItems() - 1, 1);
    return false;
}

void XJIdNameArray::AddNoGrow(int id, const XJString& name)
{
    m_ids.AppendNoGrow(&id, 1);
    m_names.AppendNoGrow(&name, 1);
}

bool XJIdNameArray::Insert(int i, int id, const XJString& name)
{
    if (!m_ids.Insert(i, id))
        return false;
    return m_names.Insert(i, name);
}

bool XJIdNameArray::AddGrow(const XJIntArray& ids, const XJStringArray& names)
{
    // Lists of unequal length are refused before anything is touched, since appending them would
    // pair later IDs with the wrong names.
    if (ids.GetNumItems() != names.GetNumItems())
        return false;
    if (ids.GetNumItems() == 0)
        return true;
    if (!m_ids.AddGrow(ids))
        return false;
    return m_names.AddGrow(names);
}

bool XJIdNameArray::AddGrow(const XJIdNameArray& other)
{
    return AddGrow(other.m_ids, other.m_names);
}

// Meant for IDs already in ascending order. The ID list picks the position and the name follows it
// there: if 7 goes into {2, 5, 9} at index 2, its name is inserted at index 2 too. False covers
// both a failure and an ID that was not added; in both cases the names stay as they are.
bool XJIdNameArray::AddSorted(int id, const XJString& name)
{
    bool added = false;
    int pos = -1;
    if (!m_ids.AddSorted(id, &added, &pos))
        return false;
    if (!added)
        return false;
    return m_names.Insert(pos, name);
}

void XJIdNameArray::ShiftAppend(int id, const XJString& name)
{
    m_ids.ShiftAppend(id);
    m_names.ShiftAppend(name);
}

void XJIdNameArray::Remove(int start, int n)
{
    m_ids.Remove(start, n);
    m_names.Remove(start, n);
}

// Removes every entry with this ID in one pass by moving the kept ones forward, which preserves
// their order. Removing 4 from {4, 7, 4, 9} moves 7 to index 0 and 9 to index 1, then sets the
// count to 2.
bool XJIdNameArray::RemoveId(int id)
{
    const int n = XJIdArraysImpl::Smaller(m_ids.GetNumItems(), m_names.GetNumItems());
    int kept = 0;
    for (int k = 0; k < n; ++k)
    {
        if (m_ids[k] == id)
            continue;
        if (kept != k)
        {
            m_ids[kept] = m_ids[k];
            m_names[kept] = m_names[k];
        }
        ++kept;
    }
    const bool removed = kept < n;
    // Runs even when nothing matched, which also brings both lists to the length of the shorter
    // one.
    SetCount(kept);
    return removed;
}

bool XJIdNameArray::RemoveIds(const XJIntArray& ids)
{
    bool removed = false;
    // RemoveId stands left of the || so that it runs for each ID; the other way round, the first
    // hit would skip the rest.
    for (int k = 0; k < ids.GetNumItems(); ++k)
        removed = RemoveId(ids[k]) || removed;
    return removed;
}

// order[i] is the old index of the entry that moves to place i: IDs {30, 10, 20} with order {1, 2,
// 0} become {10, 20, 30}. It must hold one index per ID. The result is built in new buffers, so a
// false return leaves both lists unchanged.
bool XJIdNameArray::Reorder(const int* order)
{
    const int allocated = m_ids.GetNumAllocated();
    if (allocated < 1 || !order)
        return false;
    const int count = m_ids.GetNumItems();
    const int names = m_names.GetNumItems();
    // Sized by the allocation, not the count, so the lists keep their spare room after Attach.
    int* ids = new (std::nothrow) int[allocated];
    XJString* texts = new (std::nothrow) XJString[allocated];
    if (!ids || !texts)
    {
        // One of the two may have been allocated; delete[] on the null one does nothing.
        delete[] ids;
        delete[] texts;
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        const int from = order[i];
        // An order that points outside the entries would read past them.
        if (from < 0 || from >= count || from >= names)
        {
            delete[] ids;
            delete[] texts;
            return false;
        }
        ids[i] = m_ids[from];
        texts[i] = m_names[from];
    }
    // Attach hands the buffers to the lists, so they are not deleted here. The count is then set
    // explicitly.
    m_ids.Attach(ids, allocated);
    m_names.Attach(texts, allocated);
    SetCount(count);
    return true;
}

bool XJIdNameArray::SortById(bool checkFirst)
{
    if (m_ids.GetNumItems() < 1 || (checkFirst && m_ids.IsSorted()))
        return true;
    // The index array belongs to this method, which frees it whether or not Reorder succeeds.
    int* order = m_ids.GetSortedIndices(true);
    if (!order)
        return false;
    const bool ok = Reorder(order);
    delete[] order;
    return ok;
}

bool XJIdNameArray::SortByName(bool checkFirst)
{
    if (m_ids.GetNumItems() < 1 || (checkFirst && m_names.IsSorted()))
        return true;
    // Here the names determine the order and the IDs follow them.
    int* order = m_names.GetSortedIndices(true);
    if (!order)
        return false;
    const bool ok = Reorder(order);
    delete[] order;
    return ok;
}

// ---------------------------------------------------------------------------
// XJResultIDArray

XJResultIDArray& XJResultIDArray::operator=(const XJResultIDArray& other)
{
    m_ids = other.m_ids;
    m_secondIds = other.m_secondIds;
    return *this;
}

void XJResultIDArray::SetCount(int n)
{
    XJIdArraysImpl::SetItemCount(m_ids, n);
    XJIdArraysImpl::SetItemCount(m_secondIds, n);
}

bool XJResultIDArray::SetSize(int n, int growStep, bool setCount)
{
    return m_ids.SetSize(n, growStep, setCount) && m_secondIds.SetSize(n, growStep, setCount);
}

bool XJResultIDArray::Resize(int n, int growStep, bool setCount)
{
    return m_ids.Resize(n, growStep, setCount) && m_secondIds.Resize(n, growStep, setCount);
}

void XJResultIDArray::Free()
{
    m_ids.Free();
    m_secondIds.Free();
}

XJResultID XJResultIDArray::Get(int i) const
{
    return XJResultID(m_ids[i], m_secondIds[i]);
}

void XJResultIDArray::Set(int i, const XJResultID& id)
{
    m_ids[i] = id.resultID;
    m_secondIds[i] = id.secondID;
}

bool XJResultIDArray::Add(const XJResultID& id)
{
    // Taken once before either write, so both halves land at the same index.
    const int n = m_ids.GetNumItems();
    if (!m_ids.SetGrow(n, id.resultID))
        return false;
    if (m_secondIds.SetGrow(n, id.secondID))
        return true;
    // The two lists keep one length: a pair half added is no pair.
    m_ids.Remove(n, 1);
    return false;
}

void XJResultIDArray::AddNoGrow(const XJResultID& id)
{
    m_ids.AppendNoGrow(&id.resultID, 1);
    m_secondIds.AppendNoGrow(&id.secondID, 1);
}

// Linear search in which both IDs must match: among (5, 1), (5, 2) the pair (5, 2) is found at 1.
// A negative start counts as 0, and one past the end gives -1.
int XJResultIDArray::Find(const XJResultID& id, int start) const
{
    const int n = XJIdArraysImpl::Smaller(m_ids.GetNumItems(), m_secondIds.GetNumItems());
    for (int k = start < 0 ? 0 : start; k < n; ++k)
    {
        if (m_ids[k] == id.resultID && m_secondIds[k] == id.secondID)
            return k;
    }
    return -1;
}

// True means the pair is in the array afterwards, whether it was new or already there; added tells
// the two apart. False is left for a failed Add.
bool XJResultIDArray::AddUnique(const XJResultID& id, bool* added)
{
    if (added)
        *added = false;
    if (Find(id, 0) >= 0)
        return true;
    if (!Add(id))
        return false;
    if (added)
        *added = true;
    return true;
}

bool XJResultIDArray::AddUnique(const XJResultIDArray& other, bool* added)
{
    if (added)
        *added = false;
    // A copy, should other be this array: adding would move its items.
    const XJResultIDArray source(other);
    for (int k = 0; k < source.GetNumItems(); ++k)
    {
        // The single-pair call resets its flag each time, so passing added directly would lose an
        // earlier true.
        bool one = false;
        // Pairs added before the failure stay, and added still reports them.
        if (!AddUnique(source.Get(k), &one))
            return false;
        if (added && one)
            *added = true;
    }
    return true;
}

// Returns the index of the pair, either where it was found or at the end where it was appended.
// The caller reserves the room beforehand.
int XJResultIDArray::AddUniqueNoGrow(const XJResultID& id, bool* added)
{
    if (added)
        *added = false;
    const int found = Find(id, 0);
    if (found >= 0)
        return found;
    AddNoGrow(id);
    if (added)
        *added = true;
    return m_ids.GetNumItems() - 1;
}

bool XJResultIDArray::AddUniqueNoGrow(const XJResultIDArray& other, bool* added)
{
    if (added)
        *added = false;
    // Copied for the same reason as in AddUnique: other may be this array.
    const XJResultIDArray source(other);
    for (int k = 0; k < source.GetNumItems(); ++k)
    {
        bool one = false;
        AddUniqueNoGrow(source.Get(k), &one);
        if (added && one)
            *added = true;
    }
    return true;
}

void XJResultIDArray::Remove(int start, int n)
{
    m_ids.Remove(start, n);
    m_secondIds.Remove(start, n);
}

void XJResultIDArray::RemoveInvalid()
{
    // Runs backwards because a removal shifts only the entries behind k, which have already been
    // checked. Only the result ID decides; a negative second ID is kept.
    for (int k = m_ids.GetNumItems() - 1; k >= 0; --k)
    {
        if (m_ids[k] < 0)
            Remove(k, 1);
    }
}

// Ordered by result ID, then by second ID: (1, 5), (2, 0), (2, 3) is sorted. Equal pairs are
// allowed.
bool XJResultIDArray::IsSorted() const
{
    const int n = XJIdArraysImpl::Smaller(m_ids.GetNumItems(), m_secondIds.GetNumItems());
    for (int k = 1; k < n; ++k)
    {
        if (m_ids[k] < m_ids[k - 1])
            return false;
        if (m_ids[k] == m_ids[k - 1] && m_secondIds[k] < m_secondIds[k - 1])
            return false;
    }
    return true;
}

// Works in two stages: an index sort on the result IDs carries the second IDs along, then
// exchanges order the second IDs within equal result IDs. If memory runs out before that, the
// pairs stay as they were and nothing is reported.
void XJResultIDArray::Sort(bool checkFirst)
{
    const int n = m_ids.GetNumItems();
    // Arrays of different lengths (after a failed add) are left as they are.
    if (n < 2 || n != m_secondIds.GetNumItems() || (checkFirst && IsSorted()))
        return;
    int* order = m_ids.GetSortedIndices(true);
    int* scratch = new (std::nothrow) int[n];
    if (!order || !scratch)
    {
        delete[] order;
        delete[] scratch;
        return;
    }
    // Goes through scratch because order refers to old positions, which writing in place would
    // overwrite.
    for (int k = 0; k < n; ++k)
        scratch[k] = m_ids[order[k]];
    for (int k = 0; k < n; ++k)
        m_ids[k] = scratch[k];
    for (int k = 0; k < n; ++k)
        scratch[k] = m_secondIds[order[k]];
    for (int k = 0; k < n; ++k)
        m_secondIds[k] = scratch[k];
    delete[] scratch;
    delete[] order;

    // Second ids in order among equal result ids; the runs are short.
    bool exchanged = true;
    // Only second IDs are swapped, as the result IDs beside them are equal. Second IDs {9, 4, 1}
    // under one result ID become {4, 1, 9}, then {1, 4, 9}, and a third pass without exchanges
    // ends the loop. The strict < leaves equal pairs alone, so the loop terminates.
    while (exchanged)
    {
        exchanged = false;
        for (int k = 1; k < n; ++k)
        {
            if (m_ids[k] == m_ids[k - 1] && m_secondIds[k] < m_secondIds[k - 1])
            {
                m_secondIds.Swap(k, k - 1);
                exchanged = true;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// XJIdQuadArray

XJIdQuadArray& XJIdQuadArray::operator=(const XJIdQuadArray& other)
{
    m_modelIds = other.m_modelIds;
    m_stateIds = other.m_stateIds;
    m_geometryIds = other.m_geometryIds;
    m_partIds = other.m_partIds;
    return *this;
}

void XJIdQuadArray::SetCount(int n)
{
    XJIdArraysImpl::SetItemCount(m_modelIds, n);
    XJIdArraysImpl::SetItemCount(m_stateIds, n);
    XJIdArraysImpl::SetItemCount(m_geometryIds, n);
    XJIdArraysImpl::SetItemCount(m_partIds, n);
}

bool XJIdQuadArray::SetSize(int n, int growStep, bool setCount)
{
    // Evaluated left to right; the first list that fails stops the rest.
    return m_modelIds.SetSize(n, growStep, setCount) && m_stateIds.SetSize(n, growStep, setCount) &&
           m_geometryIds.SetSize(n, growStep, setCount) && m_partIds.SetSize(n, growStep, setCount);
}

bool XJIdQuadArray::Resize(int n, int growStep, bool setCount)
{
    return m_modelIds.Resize(n, growStep, setCount) && m_stateIds.Resize(n, growStep, setCount) &&
           m_geometryIds.Resize(n, growStep, setCount) && m_partIds.Resize(n, growStep, setCount);
}

void XJIdQuadArray::Free()
{
    m_modelIds.Free();
    m_stateIds.Free();
    m_geometryIds.Free();
    m_partIds.Free();
}

bool XJIdQuadArray::Add(const XJIdQuad& key)
{
    XJIntArray* const lists[4] = {&m_modelIds, &m_stateIds, &m_geometryIds, &m_partIds};
    // Must follow the same order as lists above, since index k ties each value to its list.
    const int values[4] = {key.modelID, key.stateID, key.geometryID, key.partID};
    for (int k = 0; k < 4; ++k)
    {
        if (lists[k]->Add(values[k]))
            continue;
        // The lists are read side by side: a refused quarter takes the
        // others back.
        for (int j = 0; j < k; ++j)
            lists[j]->Remove(lists[j]->GetNumItems() - 1, 1);
        return false;
    }
    return true;
}

// Returns the lowest matching index, or -1. The three flags go unchanged to MatchesAll, which
// decides what counts as a match, so several entries may fit one key and the earliest wins.
int XJIdQuadArray::Find(const XJIdQuad& key, bool withModel, bool withState, bool wildcard) const
{
    int n = XJIdArraysImpl::Smaller(m_modelIds.GetNumItems(), m_stateIds.GetNumItems());
    n = XJIdArraysImpl::Smaller(n, m_geometryIds.GetNumItems());
    n = XJIdArraysImpl::Smaller(n, m_partIds.GetNumItems());
    for (int k = 0; k < n; ++k)
    {
        const XJIdQuad entry(m_modelIds[k], m_stateIds[k], m_geometryIds[k], m_partIds[k]);
        if (entry.MatchesAll(key, withModel, withState, wildcard))
            return k;
    }
    return -1;
}
