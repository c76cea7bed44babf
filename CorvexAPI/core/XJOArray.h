// The engine's typed, growable arrays. Bulk data (ids, connectivity, result
// values, coordinates, byte blobs) crosses every engine interface in them.
//
// XJArray keeps the bookkeeping every member shares; XJTypedArray<T> holds
// the contiguous buffer of one element type and the storage rules (growth,
// lent buffers, block copies). Each member class then publishes the
// operations its element type has. The float, double, unsigned short and
// unsigned int members are in XJONumericArrays.h, the vector and matrix
// members in XJOVectorArrays.h.
//
// Growth: a full array grows by its grow step, or when that is automatic (-1)
// by an eighth of its allocation clamped to 4..1024 items; SetSize, SetData
// and the conversions allocate exactly what they need. A lent buffer
// (AttachShared) is never freed by the array; whatever replaces it is the
// array's own.
//
// Indices are 0-based; arrays are not synchronised.
#ifndef XJOARRAY_H
#define XJOARRAY_H

#include <climits>
#include <cstdint>

class XJString;
class XJFloatArray;

class XJArray
{
public:
    XJArray() : m_iNumItems(0), m_iNumAllocated(0), m_iGrowStep(-1), m_bBorrowed(false) {}
    virtual ~XJArray() {}

    XJArray(const XJArray&) = delete;
    XJArray& operator=(const XJArray&) = delete;

    // Reallocates without keeping the contents.
    virtual bool SetSize(int n, int growStep = -1, bool setCount = false) = 0;
    // Reallocates keeping the leading contents; n < 0 means the item count.
    virtual bool Resize(int n, int growStep = -1, bool setCount = false) = 0;
    virtual void Free() = 0;

    int GetNumItems() const { return m_iNumItems; }
    int GetNumAllocated() const { return m_iNumAllocated; }
    bool IsBorrowed() const { return m_bBorrowed; }

    // The step of the next growth: the explicit step, or an eighth of the
    // allocation clamped to 4..1024.
    int GetGrowStep() const
    {
        if (m_iGrowStep >= 0)
            return m_iGrowStep;
        const int step = m_iNumAllocated / 8;
        return step < 4 ? 4 : (step > 1024 ? 1024 : step);
    }

protected:
    int m_iNumItems;
    int m_iNumAllocated;
    int m_iGrowStep; // -1 automatic
    bool m_bBorrowed;
};

template <class T> class XJTypedArray : public XJArray
{
public:
    typedef T ItemType;

    ~XJTypedArray() override;

    bool SetSize(int n, int growStep = -1, bool setCount = false) override;
    bool Resize(int n, int growStep = -1, bool setCount = false) override;
    void Free() override;

    T& operator[](int i) { return m_pData[i]; }
    const T& operator[](int i) const { return m_pData[i]; }
    T* GetData() { return m_pData; }
    const T* GetData() const { return m_pData; }

    // Stores v at i, growing by the grow step when i is beyond the
    // allocation; the item count becomes at least i + 1.
    bool SetGrow(int i, const T& v)
    {
        if (i < 0 || i >= m_iNumAllocated)
            return SetGrowSlow(i, v);
        m_pData[i] = v;
        if (i >= m_iNumItems)
            m_iNumItems = i + 1;
        return true;
    }

    // Drops the first item and stores v in the last place.
    void ShiftAppend(const T& v);

    // Takes the buffer (made with new[]) as the array's own.
    void Attach(T* buffer, int n);
    // Borrows the buffer: the owner keeps it alive and frees it itself.
    void AttachShared(T* buffer, int n);
    // Hands the buffer to the caller and leaves the array empty.
    T* Detach();

protected:
    XJTypedArray() : m_pData(nullptr) {}

    bool SetGrowSlow(int i, const T& v);
    // Grows so that at least needed items fit, by needed + the grow step.
    bool GrowFor(int needed, const char* function);
    bool AddGrowItems(const T* src, int n, const char* function);
    bool InsertItems(int i, const T* src, int n, const char* function);
    bool InsertItem(int i, const T& v, const char* function);
    void RemoveItems(int start, int n);
    void AppendNoGrowItems(const T* src, int n, const char* function);
    void FillItems(const T& v);
    void SetZeroItems();
    void FillRangeItems(int start, int n, const T& v);
    bool SetDataItems(const T* src, int n, int start);
    // Room for items start..start+n-1, growing to exactly start + n.
    bool ReserveExact(int start, int n);
    void RaiseCount(int n)
    {
        if (n > m_iNumItems)
            m_iNumItems = n;
    }
    void ReverseItems(int first, int last);
    void SwapItems(int i, int j);
    void AssignFrom(const XJTypedArray& src, bool takeGrowStep);
    bool EqualItems(const XJTypedArray& other) const;
    // n < 0 or past the end: to the end. False for an empty range.
    bool ClampRange(int& start, int& n) const;
    void ReleaseBuffer();

    T* m_pData;
};

// The storage code is compiled once, in the array source file.
extern template class XJTypedArray<int>;
extern template class XJTypedArray<uint8_t>;

// ---------------------------------------------------------------------------

class XJIntArray : public XJTypedArray<int>
{
public:
    XJIntArray() {}
    XJIntArray(const XJIntArray& other) : XJTypedArray<int>() { *this = other; }
    // Holds v1 and then every further value that is not INT_MAX; the grow
    // step is 9.
    explicit XJIntArray(int v1, int v2 = INT_MAX, int v3 = INT_MAX, int v4 = INT_MAX,
                        int v5 = INT_MAX, int v6 = INT_MAX, int v7 = INT_MAX, int v8 = INT_MAX);
    ~XJIntArray() override {}

    XJIntArray& operator=(const XJIntArray& src);
    bool operator==(const XJIntArray& other) const { return EqualItems(other); }

    bool Add(int v) { return SetGrow(m_iNumItems, v); }
    bool AddGrow(const XJIntArray& other);
    bool Insert(int i, const XJIntArray& other);
    bool Insert(int i, int v);
    void Remove(int start, int n);
    void AppendNoGrow(const XJIntArray& other);
    void AppendNoGrow(const int* values, int n);

    void Fill(int v) { FillItems(v); }
    void SetZero() { SetZeroItems(); }
    void FillRange(int start, int n, int v) { FillRangeItems(start, n, v); }
    bool SetData(const int* src, int n, int start = 0) { return SetDataItems(src, n, start); }
    bool SetData(const XJIntArray& src, int n = -1, int destStart = 0, int srcStart = 0);
    bool SetConsecutive(int n, int first = 0);
    void CopyRangeTo(XJIntArray& dst, int start, int n) const;
    void Reverse() { ReverseItems(0, m_iNumItems - 1); }
    void ReverseRange(int first, int last) { ReverseItems(first, last < 0 ? m_iNumItems - 1 : last); }
    void Swap(int i, int j) { SwapItems(i, j); }
    void AddToAll(int d);

    bool IsSorted() const;
    void Sort(bool checkFirst);
    // New buffer (delete[] by the caller) with the ascending permutation;
    // null for an empty array.
    int* GetSortedIndices(bool checkFirst) const;
    void Dump(const XJString& separator) const;

    // start -1 is the last item.
    int Find(int v, int start = 0, bool forward = true) const;
    // Bisection of a sorted array over lo..hi (hi -1 the last item).
    int FindSorted(int v, int lo = 0, int hi = -1, int* insertPos = nullptr) const;
    bool AddUnique(int v, bool* added = nullptr);
    bool AddUnique(const XJIntArray& other, bool* added = nullptr);
    // Returns the index where v was found or placed (-1 when it could not be
    // placed).
    int AddUniqueNoGrow(int v, bool* added = nullptr);
    bool AddUniqueNoGrow(const XJIntArray& other, bool* added = nullptr);
    bool RemoveValue(int v);
    bool RemoveValues(const XJIntArray& values);
    bool RemoveValuesNotIn(const XJIntArray& other);
    bool RemoveDuplicates(bool alreadySorted);
    bool InsertSorted(int v);
    bool InsertSorted(const XJIntArray& values);
    // Smallest value not below start that the array lacks; an unsorted
    // array is searched through a sorted copy. INT_MAX when every value
    // from start on is taken.
    int GetFirstFreeValue(int start, bool sorted = true) const;
    bool AddSorted(int v, bool* added = nullptr, int* pos = nullptr);
    bool AddSorted(const XJIntArray& values, bool* added = nullptr);
    void GetSortedUnique(XJIntArray& dst) const;
    bool GetMinMax(int* min, int* max, int start = 0, int n = -1) const;
    int Sum(int start = 0, int n = -1) const;
    float Average(int start = 0, int n = -1) const;
    // Renumbers the items in 0..maxValue (-1: the largest item) to 0, 1, 2,
    // ... in ascending order of value; map[old] = new or -1.
    bool CompactIndices(int maxValue, XJIntArray& map, int* highest);
    // The map CompactIndices renumbers by, the items left as they are.
    bool GetCompactMap(int maxValue, XJIntArray& map, int* highest) const;
    // The smallest value from v upwards that does not occur in the array.
    int GetNextFreeValue(int v, bool sorted) const;

private:
    // Sets the item count of an output array directly.
    friend class XJFloatArray;
};

// An int array with an owned sorted index for finding values. Changing
// items does not update the index; SetSize, Resize and Free drop it.
class XJIntIndexArray : public XJIntArray
{
public:
    XJIntIndexArray() : m_pIndex(nullptr), m_iNumIndexed(0) {}
    XJIntIndexArray(const XJIntIndexArray& other);
    ~XJIntIndexArray() override;

    XJIntIndexArray& operator=(const XJIntIndexArray& src);

    bool SetSize(int n, int growStep = -1, bool setCount = false) override;
    bool Resize(int n, int growStep = -1, bool setCount = false) override;
    void Free() override;
    int* Detach();

    bool BuildIndex();
    bool HasIndex() const { return m_pIndex != nullptr; }
    // Position of v in the items or -1; builds the index when needed.
    int FindIndex(int v);
    // Without building: -1 when there is no index.
    int FindIndex(int v) const;

private:
    void DeleteIndex();

    int* m_pIndex;
    int m_iNumIndexed;
};

// Finds the positions of values in an int array through a sorted index.
// Made over a raw buffer, it never frees that buffer.
class XJIntArrayLookup
{
public:
    explicit XJIntArrayLookup(const XJIntArray& array);
    XJIntArrayLookup(const int* buffer, int n);
    ~XJIntArrayLookup();

    XJIntArrayLookup(const XJIntArrayLookup&) = delete;
    XJIntArrayLookup& operator=(const XJIntArrayLookup&) = delete;

    bool Build();
    int FindIndex(int v);

private:
    const XJIntArray* m_pArray;
    int* m_pIndex;
    XJIntArray* m_pWrapper;
    int m_iNumIndexed;
};

// ---------------------------------------------------------------------------

class XJUbyteArray : public XJTypedArray<uint8_t>
{
public:
    XJUbyteArray() {}
    XJUbyteArray(const XJUbyteArray& other) : XJTypedArray<uint8_t>() { *this = other; }
    ~XJUbyteArray() override {}

    XJUbyteArray& operator=(const XJUbyteArray& src);
    bool operator==(const XJUbyteArray& other) const { return EqualItems(other); }

    bool Add(uint8_t v) { return SetGrow(m_iNumItems, v); }
    bool AddGrow(const XJUbyteArray& other);
    bool Insert(int i, const XJUbyteArray& other);
    bool Insert(int i, uint8_t v);
    void Remove(int start, int n);
    void AppendNoGrow(const XJUbyteArray& other);
    void AppendNoGrow(const uint8_t* values, int n);

    void Fill(uint8_t v) { FillItems(v); }
    // Copies n bytes to start.., growing to exactly start + n when needed.
    bool SetData(const void* bytes, int n, int start = 0);

    // Bit masks over start..start+n-1 (n < 0: to the end).
    void OrRange(uint8_t mask, int start, int n);
    void AndNotRange(uint8_t mask, int start, int n);
    uint8_t GetOrOfRange(int start, int n) const;
};

#endif
