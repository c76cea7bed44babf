/*
 * Keeps sets of part items as sorted arrays, which Add() holds free of duplicates, and lets a
 * manager own these sets and give them unique ids on entry. Adding, finding and removing use
 * binary search, so the order of IsLess() must hold before they are called; filling a set through
 * SetNumItems() and SetItem() bypasses that order and needs Sort() afterwards. Item changes pass
 * through SetModified() to the manager's change counter. Collecting the elements of a part uses
 * the same order to jump to that part's run of items.
 */
#include "XJODataSets.h"

#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJOTrace.h"

#include <utility>

namespace XJDataSetsImpl
{
// The first item at or after the (geometry, part) key in item order.
int LowerBoundOfPart(const XJDataSet& set, const XJPartKey& key)
{
    // The range searched is [lo, hi), with hi one past the last candidate. For (geometry, part)
    // keys (1,2) (1,5) (1,5) (2,1) and key (1,5), mid is 2, then 1, then 0, and the result is 1,
    // the first of the two equal entries.
    int lo = 0;
    int hi = set.GetNumItems();
    while (lo < hi)
    {
        const int mid = lo + (hi - lo) / 2;
        const XJPartItem* item = set.GetItem(mid);
        // The part id counts only when the geometry ids are equal, so (1,9) still comes before
        // (2,1).
        const bool before = item->geometryID != key.geometryID ? item->geometryID < key.geometryID
                                                               : item->partID < key.partID;
        if (before)
            lo = mid + 1;
        else
            hi = mid;
    }
    // This equals the number of items when all of them come before the key, so the caller must
    // check the bound before reading.
    return lo;
}

// Null covers three cases alike: no database, no metadata, and no entry with that id. GetName()
// and GetDescription() turn it into an empty string.
const XJDataSetInfo* FindSetInfo(const XJDatabase* database, int id)
{
    const XJDatabaseMetaData* metaData = database ? database->GetMetaData() : nullptr;
    if (!metaData)
        return nullptr;
    const XJDataSetInfoINPArray& infos = metaData->m_apSetInfo;
    for (int i = 0; i < infos.GetNumItems(); ++i)
    {
        if (infos[i] && infos[i]->m_iID == id)
            return infos[i];
    }
    return nullptr;
}
} // namespace XJDataSetsImpl

// ---------------------------------------------------------------------------
// XJDataSet

XJDataSet::XJDataSet()
    : XJObject("XJDataSet"), m_pSetManager(nullptr), m_iID(-1), m_iType(0), m_iTag(0)
{
}

XJDataSet::XJDataSet(const XJDataSet& other)
    : XJObject("XJDataSet"), m_pSetManager(nullptr), m_iID(-1), m_iType(0), m_iTag(0)
{
    *this = other;
}

XJDataSet& XJDataSet::operator=(const XJDataSet& other)
{
    if (this == &other)
        return *this;
    // The id is copied as well, so AddSet() refuses the copy in a manager that still holds the
    // source under that id, unless the copy gets another one first.
    m_iID = other.m_iID;
    const int n = other.GetNumItems();
    if (!m_aItems.SetSize(n))
    {
        // Better an empty set than one with undefined slots.
        m_aItems.SetSize(0);
        XJAllocationError("XJDataSet::operator=()", "XJODataSets", __LINE__);
        return *this;
    }
    for (int i = 0; i < n; ++i)
        m_aItems[i] = other.m_aItems[i];
    return *this;
}

XJDataSet::~XJDataSet() {}

void XJDataSet::Dump()
{
    XJTracePrint(">>XJDataSet");
    XJTracePrint("  m_iID:      %d", m_iID);
    XJTracePrint("  m_iType:    %d", m_iType);
    XJTracePrint("  m_iTag:     %d", m_iTag);
    XJTracePrint("  m_apItems:  %d", m_aItems.GetNumItems());
}

bool XJDataSet::SetNumItems(int count)
{
    return m_aItems.SetSize(count);
}

// Takes ownership of item and deletes it even when the index is out of range, so the caller must
// not use the pointer afterwards. Neither the sort order nor the change counter is looked after
// here.
void XJDataSet::SetItem(int i, XJPartItem* item)
{
    if (item && i >= 0 && i < m_aItems.GetNumItems())
        m_aItems[i] = *item;
    delete item;
}

// Items chosen under one type have no meaning under another, so a change of type empties the set.
// Setting the same type again keeps the items and leaves the counter alone.
void XJDataSet::SetType(int type)
{
    if (type != m_iType)
        Clear();
    m_iType = type;
}

void XJDataSet::Clear()
{
    m_aItems.SetSize(0);
    SetModified();
}

// A set outside a manager has nobody to notify, so its changes go uncounted.
void XJDataSet::SetModified()
{
    if (m_pSetManager)
        m_pSetManager->IncrementChangeCount();
}

// Returns the position that keeps the array sorted, or -1 if the item is already there. With items
// 2 4 6 8, looking for 5 tests 4 at mid 1, moves lo to 2, sees 5 < 6 and returns 2; looking for 9
// ends at lo 3 and returns 4, one past the end.
int XJDataSet::FindInsertPosition(const XJPartItem& item) const
{
    const int count = m_aItems.GetNumItems();
    int lo = 0;
    int hi = count - 1;
    if (hi < lo)
        return lo;
    while (lo != hi)
    {
        const int mid = (lo + hi) / 2;
        if (m_aItems[mid] == item)
            return -1;
        if (IsLess(item, m_aItems[mid]))
        {
            hi = mid - 1;
            if (hi < lo)
                return lo;
        }
        else
        {
            lo = mid + 1;
            // The item is greater than the one at mid, so being less than its neighbour settles
            // the position at once. Reading index lo is within bounds because mid is below hi
            // while the two differ.
            if (IsLess(item, m_aItems[lo]))
                return lo;
            if (hi < lo)
                return lo;
        }
    }
    if (m_aItems[lo] == item)
        return -1;
    return IsLess(m_aItems[lo], item) ? lo + 1 : lo;
}

// Gives 1 for an inserted item and 0 for a duplicate; the counter moves only after an actual
// insertion.
int XJDataSet::Add(const XJPartItem& item)
{
    const int position = FindInsertPosition(item);
    if (position < 0)
        return 0;
    if (!m_aItems.InsertAt(position, item))
        return XJAllocationError("XJDataSet::Add()", "XJODataSets", __LINE__);
    SetModified();
    return 1;
}

void XJDataSet::Add(const XJDataSet& other)
{
    if (&other == this)
        return;
    for (int i = 0; i < other.GetNumItems(); ++i)
        Add(other.m_aItems[i]);
}

// The set stores copies. An item that was inserted is deleted and its slot set to null, while a
// slot that is still filled afterwards holds a duplicate or an item that could not be inserted,
// and remains the caller's to delete.
void XJDataSet::AddItems(XJPartItemPtrArray& items)
{
    for (int i = 0; i < items.GetNumItems(); ++i)
    {
        XJPartItem* item = items[i];
        if (!item)
            continue;
        const int position = FindInsertPosition(*item);
        if (position < 0 || !m_aItems.InsertAt(position, *item))
            continue;
        delete item;
        items[i] = nullptr;
        SetModified();
    }
}

int XJDataSet::Find(const XJPartItem& item) const
{
    int lo = 0;
    int hi = m_aItems.GetNumItems() - 1;
    if (hi < lo)
        return -1;
    while (lo != hi)
    {
        const int mid = (lo + hi) / 2;
        if (m_aItems[mid] == item)
            return mid;
        if (IsLess(item, m_aItems[mid]))
            hi = mid - 1;
        else
            lo = mid + 1;
        // The loop tests only lo != hi, so crossed bounds would not end it: with lo 0 and hi -1,
        // mid would be 0 again on every pass.
        if (hi < lo)
            return -1;
    }
    return m_aItems[lo] == item ? lo : -1;
}

// Closes the gap by moving later items down one place, which keeps them sorted. The index must be
// valid, since it is not checked here; Remove() passes one that Find() returned.
void XJDataSet::RemoveAt(int i)
{
    const int count = m_aItems.GetNumItems();
    for (int k = i; k < count - 1; ++k)
        m_aItems[k] = m_aItems[k + 1];
    m_aItems.SetSize(count - 1);
    SetModified();
}

int XJDataSet::Remove(const XJPartItem& item)
{
    const int i = Find(item);
    if (i < 0)
        return 0;
    RemoveAt(i);
    return 1;
}

void XJDataSet::Remove(const XJDataSet& other)
{
    // Removing while walking the same array would skip items: from A B C, A goes first, index 1 is
    // then C, and B would stay. The copy gives the loop a list that does not shrink.
    if (&other == this)
    {
        const XJDataSet copy(other);
        Remove(copy);
        return;
    }
    for (int i = 0; i < other.GetNumItems(); ++i)
        Remove(other.m_aItems[i]);
}

namespace XJDataSetsImpl
{
// Drops the items whose presence in the other set equals dropWhenPresent,
// in one pass; the counter moves once per dropped item, as removing them
// one by one would move it.
int CompactAgainst(XJOArray<XJPartItem>& items, const XJDataSet& other, bool dropWhenPresent)
{
    const int count = items.GetNumItems();
    int kept = 0;
    // Since kept never exceeds i, no item is overwritten before it has been read, and the
    // survivors stay in order. With items 1 3 5 7, another set of 3 7 and dropWhenPresent false, 3
    // and 7 move to slots 0 and 1 and the result is 2.
    for (int i = 0; i < count; ++i)
    {
        const bool present = other.Find(items[i]) >= 0;
        if (present == dropWhenPresent)
            continue;
        if (kept != i)
            items[kept] = items[i];
        ++kept;
    }
    if (kept != count)
        items.SetSize(kept);
    return count - kept;
}
} // namespace XJDataSetsImpl

void XJDataSet::Intersect(const XJDataSet& other)
{
    if (&other == this)
        return;
    const int removed = XJDataSetsImpl::CompactAgainst(m_aItems, other, false);
    for (int i = 0; i < removed; ++i)
        SetModified();
}

void XJDataSet::Subtract(const XJDataSet& other)
{
    // The other set must not change while items are compacted against it, so subtracting a set
    // from itself is handled apart: it empties the set and counts every item as removed.
    if (&other == this)
    {
        const int removed = GetNumItems();
        m_aItems.SetSize(0);
        for (int i = 0; i < removed; ++i)
            SetModified();
        return;
    }
    const int removed = XJDataSetsImpl::CompactAgainst(m_aItems, other, true);
    for (int i = 0; i < removed; ++i)
        SetModified();
}

// Splits the range so that nothing in lo..j is greater than the pivot and nothing in j+1..hi is
// less. For 5 2 9 1 the pivot is 2; 5 and 1 swap, both scans then meet at index 1, and the parts
// are 1 2 and 9 5.
int XJDataSet::Partition(int lo, int hi)
{
    // The pivot is a copy because swaps may move the original. Rounding down keeps the result
    // below hi; a pivot at hi could return hi itself, and SortRange() would repeat the same range
    // forever.
    const XJPartItem pivot = m_aItems[(lo + hi) / 2];
    int i = lo - 1;
    int j = hi + 1;
    for (;;)
    {
        do
            --j;
        while (IsLess(pivot, m_aItems[j]));
        do
            ++i;
        while (IsLess(m_aItems[i], pivot));
        if (i >= j)
            return j;
        std::swap(m_aItems[i], m_aItems[j]);
    }
}

void XJDataSet::SortRange(int lo, int hi)
{
    // Recursing into the smaller side keeps the stack shallow on large sets.
    while (lo < hi)
    {
        // Each recursive call gets at most half of the range, so a million items need a depth of
        // only about 20.
        const int p = Partition(lo, hi);
        if (p - lo < hi - p)
        {
            SortRange(lo, p);
            lo = p + 1;
        }
        else
        {
            SortRange(p + 1, hi);
            hi = p;
        }
    }
}

// An empty set gives the range 0 to -1, which SortRange() ignores. Duplicates are left in place.
void XJDataSet::Sort()
{
    SortRange(0, m_aItems.GetNumItems() - 1);
}

const XJDatabase* XJDataSet::GetDatabase() const
{
    return m_pSetManager ? m_pSetManager->GetDatabase() : nullptr;
}

XJString XJDataSet::GetName() const
{
    const XJDataSetInfo* info = XJDataSetsImpl::FindSetInfo(GetDatabase(), m_iID);
    return info ? info->m_sName : XJString();
}

XJString XJDataSet::GetDescription() const
{
    const XJDataSetInfo* info = XJDataSetsImpl::FindSetInfo(GetDatabase(), m_iID);
    return info ? info->m_sDescription : XJString();
}

// The models add the items to this set themselves. The result is 0 only without a database; 1 does
// not mean that anything was found.
int XJDataSet::AddItemsInScalarRange(const XJResultID& resultID, const XJIntArray& stateIDs,
                                     const XJIntArray& modelIDs, int partID,
                                     const XJFloatRange& range)
{
    const XJDatabase* database = GetDatabase();
    if (!database)
        return 0;
    for (int s = 0; s < database->GetNumStates(); ++s)
    {
        const XJDataState* state = database->GetState(s);
        if (!state || stateIDs.Find(state->GetID()) < 0)
            continue;
        for (int m = 0; m < state->GetNumFEMModels(); ++m)
        {
            const XJDataFEMModel* model = state->GetFEMModel(m);
            if (!model || modelIDs.Find(model->GetID()) < 0)
                continue;
            model->AddSetItemsInScalarRange(this, resultID, partID, range);
            // Counted once for each matching model, whether or not it added an item.
            SetModified();
        }
    }
    return 1;
}

int XJDataSet::AddElementsWithPropertyValues(int propertyIndex, const XJIntArray& stateIDs,
                                             const XJIntArray& modelIDs, int partID,
                                             const XJIntArray& values)
{
    // Property values select elements, so a set of another type is refused before anything is
    // looked up.
    if (m_iType != kElementSet)
        return 0;
    const XJDatabase* database = GetDatabase();
    if (!database)
        return 0;
    for (int s = 0; s < database->GetNumStates(); ++s)
    {
        const XJDataState* state = database->GetState(s);
        if (!state || stateIDs.Find(state->GetID()) < 0)
            continue;
        for (int m = 0; m < state->GetNumFEMModels(); ++m)
        {
            const XJDataFEMModel* model = state->GetFEMModel(m);
            if (!model || modelIDs.Find(model->GetID()) < 0)
                continue;
            model->AddSetElementsWithPropertyValues(this, propertyIndex, partID, values);
            SetModified();
        }
    }
    return 1;
}

// Compares items position by position, so both sets must be sorted for equal contents to compare
// equal. Ids, types and tags play no part.
bool XJDataSet::operator==(const XJDataSet& other) const
{
    const int count = GetNumItems();
    if (count != other.GetNumItems())
        return false;
    for (int i = 0; i < count; ++i)
    {
        if (m_aItems[i] != other.m_aItems[i])
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// XJDataSetManager

XJDataSetManager::XJDataSetManager(XJDatabase* database)
    : XJObject("XJDataSetManager"), m_iChangeCount(0), m_pDatabase(database)
{
    m_apSets.SetParent(this);
}

XJDataSetManager::~XJDataSetManager()
{
    m_apSets.RemoveFrom(0);
}

void XJDataSetManager::Dump()
{
    XJTracePrint(">>XJDataSetManager");
    XJTracePrint("  m_apSets:       %d", m_apSets.GetNumItems());
    XJTracePrint("  m_iChangeCount: %d", m_iChangeCount);
}

// Appends to ids without clearing it first, so a caller that wants only these ids must pass an
// empty list.
void XJDataSetManager::GetSetIDs(XJIntArray& ids) const
{
    for (int i = 0; i < m_apSets.GetNumItems(); ++i)
    {
        if (m_apSets[i])
            ids.Add(m_apSets[i]->GetID());
    }
}

// Finds the smallest unused id from 0 up. Ids 0 1 3 give 2, while 0 1 2 give 3: if all ids below
// the count are taken, no set is left to hold the count itself.
int XJDataSetManager::GetFreeSetID() const
{
    const int count = m_apSets.GetNumItems();
    for (int k = 0; k < count; ++k)
    {
        if (m_apSets.FindIndexByID(k) < 0)
            return k;
    }
    return count;
}

// A set refused with -1 is neither stored nor deleted and stays with the caller. A negative id
// asks for a free one, which has to be assigned before the duplicate test.
int XJDataSetManager::AddSet(XJDataSet* set)
{
    if (!set)
        return -1;
    if (set->GetID() < 0)
        set->SetID(GetFreeSetID());
    if (m_apSets.FindIndexByID(set->GetID()) >= 0)
        return -1;
    const int index = m_apSets.Add(set);
    ++m_iChangeCount;
    return index;
}

bool XJDataSetManager::SetSetAt(int index, XJDataSet* set)
{
    if (!set || index < 0 || index >= m_apSets.GetNumItems())
        return false;
    if (m_apSets[index] == set)
        return true;
    if (set->GetID() < 0)
        set->SetID(GetFreeSetID());
    // The old set is still in its slot at this point, so a replacement that carries the same id is
    // refused as well.
    if (m_apSets.FindIndexByID(set->GetID()) >= 0)
        return false;
    delete m_apSets[index];
    m_apSets[index] = set;
    // A set kept here reports its changes here, like one added.
    set->SetParent(this);
    ++m_iChangeCount;
    return true;
}

int XJDataSetManager::RemoveSetAt(int index)
{
    if (index < 0 || index >= m_apSets.GetNumItems())
        return 0;
    m_apSets.RemoveAt(index, 1, true);
    ++m_iChangeCount;
    return 1;
}

int XJDataSetManager::RemoveSet(int id)
{
    const int index = GetSetIndex(id);
    return index < 0 ? 0 : RemoveSetAt(index);
}

// Null removes all sets, whereas an empty list removes none. Ids that match no set are passed
// over, and the result is 1 in either case.
int XJDataSetManager::RemoveSets(const XJIntArray* ids)
{
    if (!ids)
    {
        RemoveSetsFrom(0);
        return 1;
    }
    for (int i = 0; i < ids->GetNumItems(); ++i)
        RemoveSet((*ids)[i]);
    return 1;
}

void XJDataSetManager::RemoveSetsFrom(int first)
{
    ++m_iChangeCount;
    m_apSets.RemoveFrom(first);
}

int XJDataSetManager::GetTotalNumItems() const
{
    int total = 0;
    for (int i = 0; i < m_apSets.GetNumItems(); ++i)
    {
        if (m_apSets[i])
            total += m_apSets[i]->GetNumItems();
    }
    return total;
}

// Slots are positions in the manager's array, but the result is a set id. They are tried in the
// given order, so slots 2 0 favour the set at position 2 when both hold the item; null slots
// search all sets, and positions out of range are skipped.
int XJDataSetManager::FindSetWithItem(const XJPartItem& item, const XJIntArray* slots) const
{
    const int count = m_apSets.GetNumItems();
    const int n = slots ? slots->GetNumItems() : count;
    for (int k = 0; k < n; ++k)
    {
        const int i = slots ? (*slots)[k] : k;
        if (i < 0 || i >= count || !m_apSets[i])
            continue;
        if (m_apSets[i]->Find(item) >= 0)
            return m_apSets[i]->GetID();
    }
    return -1;
}

int XJDataSetManager::GetPartElementsInSets(const XJPartKey& key, const XJIntArray& setIDs,
                                            XJIntArray& output) const
{
    const XJDataFEMGeometry* geometry =
        m_pDatabase ? m_pDatabase->FindLoadedGeometry(key.geometryID) : nullptr;
    // Without a loaded geometry that has the part, the result is 0 and output keeps its former
    // contents.
    if (!geometry || !geometry->FindPart(key.partID))
        return 0;
    return CollectPartElementsInSets(key, setIDs, output);
}

int XJDataSetManager::CollectPartElementsInSets(const XJPartKey& key, const XJIntArray& setIDs,
                                                XJIntArray& output) const
{
    output.Free();
    const int total = GetTotalNumItems();
    if (m_apSets.GetNumItems() == 0 || total == 0)
        return 1;
    if (!output.SetSize(total, -1, false))
        return 0;

    // FindSorted() needs ascending ids, but the caller's list may come in any order and is const,
    // so a copy is sorted.
    XJIntArray sortedIDs(setIDs);
    sortedIDs.Sort(true);
    for (int s = 0; s < m_apSets.GetNumItems(); ++s)
    {
        const XJDataSet* set = m_apSets[s];
        if (!set || set->GetType() != XJDataSet::kElementSet || set->GetNumItems() == 0 ||
            sortedIDs.FindSorted(set->GetID()) < 0)
            continue;
        const int count = set->GetNumItems();
        // Items of one part lie next to each other, so the walk starts at the first and stops at
        // the first item with another key. If the part is absent, the loop ends at once. An
        // element held by two chosen sets is added once for each.
        for (int i = XJDataSetsImpl::LowerBoundOfPart(*set, key); i < count; ++i)
        {
            const XJPartItem* item = set->GetItem(i);
            if (item->geometryID != key.geometryID || item->partID != key.partID)
                break;
            if (item->itemIndex >= 0)
                output.Add(item->itemIndex);
        }
    }
    return 1;
}
