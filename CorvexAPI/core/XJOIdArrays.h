// Records kept as parallel typed arrays: an id with a name, a result id with
// its second id, and the four ids of a part key. Every operation works on
// all member arrays together so that they keep the same length.
#ifndef XJOIDARRAYS_H
#define XJOIDARRAYS_H

#include "XJOArray.h"
#include "XJOStringArray.h"

class XJResultID;
class XJIdQuad;

class XJIdNameArray
{
  public:
    XJIdNameArray() {}
    XJIdNameArray(const XJIdNameArray& other) : m_ids(other.m_ids), m_names(other.m_names) {}
    XJIdNameArray& operator=(const XJIdNameArray& other);
    ~XJIdNameArray() { Free(); }

    int GetNumItems() const { return m_ids.GetNumItems(); }
    int GetNumAllocated() const { return m_ids.GetNumAllocated(); }
    // Sets the count of both arrays without growth (at most the allocation).
    void SetCount(int n);
    bool SetSize(int n, int growStep = -1, bool setCount = false);
    bool Resize(int n, int growStep = -1, bool setCount = false);
    void Free();

    void Get(int i, int* id, XJString* name) const;
    int GetId(int i) const { return m_ids[i]; }
    const XJString* GetName(int i) const { return &m_names[i]; }
    void Set(int i, int id, const XJString& name)
    {
        m_ids[i] = id;
        m_names[i] = name;
    }
    void SetId(int i, int id) { m_ids[i] = id; }
    void SetName(int i, const XJString& name) { m_names[i] = name; }

    const XJIntArray& GetIds(XJIntArray* copy = nullptr) const;
    const XJStringArray& GetNames(XJStringArray* copy = nullptr) const;
    void FillIds(int id) { m_ids.Fill(id); }
    void FillNames(const XJString& name) { m_names.Fill(name); }

    bool Add(int id, const XJString& name);
    void AddNoGrow(int id, const XJString& name);
    bool Insert(int i, int id, const XJString& name);
    bool AddGrow(const XJIntArray& ids, const XJStringArray& names);
    bool AddGrow(const XJIdNameArray& other);
    // Inserts at the place of id among the ascending ids; false when the id
    // is there already.
    bool AddSorted(int id, const XJString& name);
    void ShiftAppend(int id, const XJString& name);
    void Remove(int start, int n);
    bool RemoveId(int id);
    bool RemoveIds(const XJIntArray& ids);

    bool IsSortedById() const { return m_ids.IsSorted(); }
    bool IsSortedByName() const { return m_names.IsSorted(); }
    int FindId(int id, int start = 0) const { return m_ids.Find(id, start, true); }
    int FindSortedId(int id, int lo = 0, int hi = -1) const
    {
        return m_ids.FindSorted(id, lo, hi, nullptr);
    }
    int GetNextFreeId(int id, bool sorted) const { return m_ids.GetNextFreeValue(id, sorted); }
    int FindName(const XJString& name, int start = 0, bool caseSensitive = true) const
    {
        return m_names.Find(name, start, caseSensitive);
    }
    int FindNameContaining(const XJString& text, int start = 0, bool caseSensitive = true,
                           int* pos = nullptr) const
    {
        return m_names.FindContaining(text, start, caseSensitive, pos);
    }
    int FindSortedName(const XJString& key, int n = -1, int lo = 0, int hi = -1) const
    {
        return m_names.FindSorted(key, n, lo, hi);
    }
    int FindSortedNameRange(const XJString& key, int n, int lo, int hi, int* numFound) const
    {
        return m_names.FindSortedRange(key, n, lo, hi, numFound);
    }

    // Entry i becomes entry order[i]; order lists entries of this array.
    bool Reorder(const int* order);
    bool SortById(bool checkFirst);
    bool SortByName(bool checkFirst);

  private:
    XJIntArray m_ids;
    XJStringArray m_names;
};

class XJResultIDArray
{
  public:
    XJResultIDArray() {}
    XJResultIDArray(const XJResultIDArray& other)
        : m_ids(other.m_ids), m_secondIds(other.m_secondIds)
    {
    }
    XJResultIDArray& operator=(const XJResultIDArray& other);
    ~XJResultIDArray() { Free(); }

    int GetNumItems() const { return m_ids.GetNumItems(); }
    int GetNumAllocated() const { return m_ids.GetNumAllocated(); }
    void SetCount(int n);
    bool SetSize(int n, int growStep = -1, bool setCount = false);
    bool Resize(int n, int growStep = -1, bool setCount = false);
    void Free();

    XJResultID Get(int i) const;
    void Set(int i, const XJResultID& id);
    bool Add(const XJResultID& id);
    void AddNoGrow(const XJResultID& id);
    int Find(const XJResultID& id, int start = 0) const;
    bool AddUnique(const XJResultID& id, bool* added = nullptr);
    bool AddUnique(const XJResultIDArray& other, bool* added = nullptr);
    // The index where the id was found or placed.
    int AddUniqueNoGrow(const XJResultID& id, bool* added = nullptr);
    bool AddUniqueNoGrow(const XJResultIDArray& other, bool* added = nullptr);
    void Remove(int start, int n);
    // Drops every entry whose result id is negative.
    void RemoveInvalid();

    // Ascending by result id, then by second id.
    bool IsSorted() const;
    void Sort(bool checkFirst);

    const XJIntArray& GetIds() const { return m_ids; }
    const XJIntArray& GetSecondIds() const { return m_secondIds; }
    bool operator==(const XJResultIDArray& other) const
    {
        return m_ids == other.m_ids && m_secondIds == other.m_secondIds;
    }
    bool operator!=(const XJResultIDArray& other) const { return !(*this == other); }

  private:
    XJIntArray m_ids;
    XJIntArray m_secondIds;
};

class XJIdQuadArray
{
  public:
    XJIdQuadArray() {}
    XJIdQuadArray(const XJIdQuadArray& other)
        : m_modelIds(other.m_modelIds), m_stateIds(other.m_stateIds),
          m_geometryIds(other.m_geometryIds), m_partIds(other.m_partIds)
    {
    }
    XJIdQuadArray& operator=(const XJIdQuadArray& other);
    ~XJIdQuadArray() { Free(); }

    int GetNumItems() const { return m_modelIds.GetNumItems(); }
    int GetNumAllocated() const { return m_geometryIds.GetNumAllocated(); }
    void SetCount(int n);
    bool SetSize(int n, int growStep = -1, bool setCount = false);
    bool Resize(int n, int growStep = -1, bool setCount = false);
    void Free();

    bool Add(const XJIdQuad& key);
    // Geometry and part id always compare, the model and state id when
    // asked; with wildcard a negative id on either side matches any.
    int Find(const XJIdQuad& key, bool withModel, bool withState, bool wildcard) const;

  private:
    XJIntArray m_modelIds;
    XJIntArray m_stateIds;
    XJIntArray m_geometryIds;
    XJIntArray m_partIds;
};

#endif
