// Element and node sets of a database, and the manager that owns them.
//
// A set holds items of a model, each named by its part (geometry ID, part
// ID) and its index in that part, kept in ascending item order without two
// equal items. Order: geometry ID, part ID, item index (signed), then
// sub-index (unsigned byte); model and state IDs take no part in it.
// Equality compares all six fields, so items that differ only in model or
// state are neither less nor greater than each other, and yet not equal.
// Find, remove, intersect, subtract and the manager's part query rely on
// the order; whoever fills a set slot by slot sorts it afterwards.
//
// Items are stored by value in one contiguous array. Heap items handed to
// SetItem and AddItems are taken over: their values are stored and the
// objects deleted.
//
// Every change of a set that belongs to a manager advances the manager's
// change counter, which the frame generator watches to know when its frames
// are stale.
#ifndef XJODATASETS_H
#define XJODATASETS_H

#include "XJOArray.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"

class XJDatabase;
class XJDataSetManager;

typedef XJOArray<XJPartItem*> XJPartItemPtrArray;

class XJDataSet : public XJObject
{
  public:
    enum
    {
        kNodeSet = 1,
        kElementSet = 4
    };

    XJDataSet();
    // A new empty set that then takes the source's ID and items.
    XJDataSet(const XJDataSet& other);
    // Takes the source's ID and a copy of its items; type, tag and manager
    // stay; the counter does not move.
    XJDataSet& operator=(const XJDataSet& other);
    ~XJDataSet() override;

    void Dump() override;

    // -- item order ------------------------------------------------------------------
    static bool IsLess(const XJPartItem& a, const XJPartItem& b)
    {
        if (a.geometryID != b.geometryID)
            return a.geometryID < b.geometryID;
        if (a.partID != b.partID)
            return a.partID < b.partID;
        if (a.itemIndex != b.itemIndex)
            return a.itemIndex < b.itemIndex;
        return a.itemSubIndex < b.itemSubIndex;
    }

    // -- slots -----------------------------------------------------------------------
    int GetNumItems() const { return m_aItems.GetNumItems(); }
    // No range check.
    XJPartItem* GetItem(int i) { return &m_aItems[i]; }
    const XJPartItem* GetItem(int i) const { return &m_aItems[i]; }
    XJPartItem GetItemCopy(int i) const { return m_aItems[i]; }
    // First step of a bulk fill; new slots hold undefined items.
    bool SetNumItems(int count);
    // Takes over the heap item: its value is stored and the object deleted
    // (also when the index lies outside the slots, which stores nothing).
    void SetItem(int i, XJPartItem* item);
    void Sort();

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    int GetType() const { return m_iType; }
    // A new type empties the set first.
    void SetType(int type);
    int GetTag() const { return m_iTag; }
    void SetTag(int tag) { m_iTag = tag; }
    XJDataSetManager* GetSetManager() const { return m_pSetManager; }
    // The manager's list records itself here.
    void SetParent(XJDataSetManager* manager) { m_pSetManager = manager; }

    // -- changes ---------------------------------------------------------------------
    void Clear();
    // 1 when inserted; 0 when an equal item is present.
    int Add(const XJPartItem& item);
    void Add(const XJDataSet& other);
    // Inserts each item in order. The set takes over the ones it inserts and
    // nulls their entries; entries left non-null (items already present) are
    // still the caller's.
    void AddItems(XJPartItemPtrArray& items);
    // Index of the equal item, -1 when none.
    int Find(const XJPartItem& item) const;
    // No range check.
    void RemoveAt(int i);
    int Remove(const XJPartItem& item);
    void Remove(const XJDataSet& other);
    void Intersect(const XJDataSet& other);
    void Subtract(const XJDataSet& other);

    // Criteria fills over the loaded states and models of the manager's
    // database; 0 when the set has no manager.
    int AddItemsInScalarRange(const XJResultID& resultID, const XJIntArray& stateIDs,
                              const XJIntArray& modelIDs, int partID, const XJFloatRange& range);
    // Element sets only.
    int AddElementsWithPropertyValues(int propertyIndex, const XJIntArray& stateIDs,
                                      const XJIntArray& modelIDs, int partID,
                                      const XJIntArray& values);

    // From the database's set info with the set's ID; empty without one.
    XJString GetName() const;
    XJString GetDescription() const;

    void SetModified();

    bool operator==(const XJDataSet& other) const;
    bool operator!=(const XJDataSet& other) const { return !(*this == other); }

  private:
    // Where the item goes; -1 when an equal item is present.
    int FindInsertPosition(const XJPartItem& item) const;
    void SortRange(int lo, int hi);
    int Partition(int lo, int hi);
    const XJDatabase* GetDatabase() const;

    XJDataSetManager* m_pSetManager; // not owned
    XJOArray<XJPartItem> m_aItems;
    int32_t m_iID;
    int32_t m_iType;
    int32_t m_iTag;
};

// The manager's sets: owned, found by ID, each told its manager.
class XJDataSetIPArray : public XJAIP<XJDataSet*, XJANRC<XJDataSet*>, XJDataSetManager,
                                      XJAP<XJDataSet*, XJDataSetManager>>
{
};

class XJDataSetManager : public XJObject
{
  public:
    explicit XJDataSetManager(XJDatabase* database);
    ~XJDataSetManager() override;

    void Dump() override;

    XJDataSetManager(const XJDataSetManager&) = delete;
    XJDataSetManager& operator=(const XJDataSetManager&) = delete;

    XJDatabase* GetDatabase() const { return m_pDatabase; }

    int GetNumSets() const { return m_apSets.GetNumItems(); }
    // No range check.
    XJDataSet* GetSet(int i) const { return m_apSets[i]; }
    int GetSetIndex(int id) const { return m_apSets.FindIndexByID(id); }
    XJDataSet* GetSetByID(int id) const { return m_apSets.FindByID(id); }
    void GetSetIDs(XJIntArray& ids) const;
    int GetFreeSetID() const;

    // Takes ownership and appends; the slot, or -1 when the ID is taken or
    // the list cannot grow (then the caller still owns the set).
    int AddSet(XJDataSet* set);
    // Replaces the set in a slot; false, and the caller still owns the set,
    // when the index is outside the slots, the set is null or its ID is
    // taken.
    bool SetSetAt(int index, XJDataSet* set);
    int RemoveSetAt(int index);
    int RemoveSet(int id);
    int RemoveSets(const XJIntArray* ids);
    void RemoveSetsFrom(int first);

    int GetTotalNumItems() const;
    // ID of the first set holding the item, in list order or in the order of
    // the slot indices; -1 when none.
    int FindSetWithItem(const XJPartItem& item, const XJIntArray* slots) const;
    // Element indices of one part in the listed element sets, set by set; 0
    // (output untouched) when the part is not loaded.
    int GetPartElementsInSets(const XJPartKey& key, const XJIntArray& setIDs,
                              XJIntArray& output) const;
    // The same for a part known to be loaded: 1, or 0 when the output
    // cannot be sized.
    int CollectPartElementsInSets(const XJPartKey& key, const XJIntArray& setIDs,
                                  XJIntArray& output) const;

    int GetChangeCount() const { return m_iChangeCount; }
    void SetChangeCount(int count) { m_iChangeCount = count; }
    void IncrementChangeCount() { ++m_iChangeCount; }

  private:
    XJDataSetIPArray m_apSets;
    int32_t m_iChangeCount;
    XJDatabase* m_pDatabase; // not owned
};

#endif
