// Sorting and searching of plain arrays: in place, or through an index array
// that receives the permutation ordering untouched keys. One quicksort serves
// every element type through a sorter object; the index sort by float keys
// runs on the TBB scheduler for large inputs while multi-threading is on.
//
// Floating-point keys: NaN orders after every number (and equal to another
// NaN), so keys with NaNs still sort into one defined order.
#ifndef XJOSORT_H
#define XJOSORT_H

#include <cstdint>

class XJString;
class XJVector;

struct XJIntCoord2D
{
    int32_t x, y;
};

// One stretch of equal adjacent values found by XJFindRuns.
struct XJValueRun
{
    int32_t value;
    int32_t first; // inclusive positions
    int32_t last;
};

// Comparator that also carries the array it sorts. Direct mode sorts
// m_pValues in place; index mode (m_pIndex set) permutes m_pIndex so that
// m_pKeys[m_pIndex[k]] ascends and leaves the keys alone. All bounds are
// inclusive.
template <class T> class XJSorterTemplate
{
public:
    virtual bool IsGreater(const T& a, const T& b) const = 0;
    virtual bool IsLess(const T& a, const T& b) const = 0;

    void QuickSort(int lo, int hi);
    int Partition(int lo, int hi);
    void InsertionSort(int lo, int hi);
    // Bisection over a sorted values[lo..hi] (used for float and double).
    int Find(const T* values, const T& value, int lo, int hi, int* position) const;

    void SetComponentOrder(const int* order)
    {
        for (int i = 0; i < 3; ++i)
            m_componentOrder[i] = order ? order[i] : i;
    }

    T* m_pValues;
    const T* m_pKeys;
    int* m_pIndex;
    int m_componentOrder[3];

protected:
    explicit XJSorterTemplate(T* values)
        : m_pValues(values), m_pKeys(nullptr), m_pIndex(nullptr), m_componentOrder{0, 1, 2}
    {
    }
    XJSorterTemplate(const T* keys, int* index)
        : m_pValues(nullptr), m_pKeys(keys), m_pIndex(index), m_componentOrder{0, 1, 2}
    {
    }
    XJSorterTemplate(const XJSorterTemplate&) = default;
    XJSorterTemplate& operator=(const XJSorterTemplate&) = default;
    // Not virtual: sorters live on the caller's stack and are never deleted
    // through the base.
    ~XJSorterTemplate() = default;
};

class XJSorterInt final : public XJSorterTemplate<int32_t>
{
public:
    explicit XJSorterInt(int32_t* values) : XJSorterTemplate(values) {}
    XJSorterInt(const int32_t* keys, int* index) : XJSorterTemplate(keys, index) {}
    bool IsGreater(const int32_t& a, const int32_t& b) const override { return a > b; }
    bool IsLess(const int32_t& a, const int32_t& b) const override { return a < b; }
};

class XJSorterInt64 final : public XJSorterTemplate<int64_t>
{
public:
    explicit XJSorterInt64(int64_t* values) : XJSorterTemplate(values) {}
    XJSorterInt64(const int64_t* keys, int* index) : XJSorterTemplate(keys, index) {}
    bool IsGreater(const int64_t& a, const int64_t& b) const override { return a > b; }
    bool IsLess(const int64_t& a, const int64_t& b) const override { return a < b; }
};

class XJSorterFloat final : public XJSorterTemplate<float>
{
public:
    explicit XJSorterFloat(float* values) : XJSorterTemplate(values) {}
    XJSorterFloat(const float* keys, int* index) : XJSorterTemplate(keys, index) {}
    bool IsGreater(const float& a, const float& b) const override
    {
        return a > b || (a != a && b == b);
    }
    bool IsLess(const float& a, const float& b) const override
    {
        return a < b || (a == a && b != b);
    }
};

class XJSorterDouble final : public XJSorterTemplate<double>
{
public:
    explicit XJSorterDouble(double* values) : XJSorterTemplate(values) {}
    XJSorterDouble(const double* keys, int* index) : XJSorterTemplate(keys, index) {}
    bool IsGreater(const double& a, const double& b) const override
    {
        return a > b || (a != a && b == b);
    }
    bool IsLess(const double& a, const double& b) const override
    {
        return a < b || (a == a && b != b);
    }
};

// Empty (and null) strings first, then byte order.
class XJSorterString final : public XJSorterTemplate<XJString>
{
public:
    explicit XJSorterString(XJString* values) : XJSorterTemplate(values) {}
    XJSorterString(const XJString* keys, int* index) : XJSorterTemplate(keys, index) {}
    bool IsGreater(const XJString& a, const XJString& b) const override;
    bool IsLess(const XJString& a, const XJString& b) const override;
};

// Components compared in the component order; the first that differs decides.
class XJSorterVector final : public XJSorterTemplate<XJVector>
{
public:
    explicit XJSorterVector(XJVector* values) : XJSorterTemplate(values) {}
    XJSorterVector(const XJVector* keys, int* index) : XJSorterTemplate(keys, index) {}
    bool IsGreater(const XJVector& a, const XJVector& b) const override;
    bool IsLess(const XJVector& a, const XJVector& b) const override;
};

// x decides when the first component-order entry is 0, else y; the other
// breaks ties.
class XJSorterIntCoord2D final : public XJSorterTemplate<XJIntCoord2D>
{
public:
    explicit XJSorterIntCoord2D(XJIntCoord2D* values) : XJSorterTemplate(values) {}
    XJSorterIntCoord2D(const XJIntCoord2D* keys, int* index) : XJSorterTemplate(keys, index) {}
    bool IsGreater(const XJIntCoord2D& a, const XJIntCoord2D& b) const override
    {
        return IsLess(b, a);
    }
    bool IsLess(const XJIntCoord2D& a, const XJIntCoord2D& b) const override
    {
        if (m_componentOrder[0] == 0)
            return a.x < b.x || (a.x == b.x && a.y < b.y);
        return a.y < b.y || (a.y == b.y && a.x < b.x);
    }
};

// In-place sorts; nothing happens for count <= 0.
void XJSortInt(int* values, int count);
void XJQuickSortIntRange(int* values, int start, int end);
void XJSortFloat(float* values, int count);
void XJSortDouble(double* values, int count);
void XJSortInt64(int64_t* values, int count);
void XJSortStrings(XJString* values, int count);
void XJInsertionSortInt(int* values, int count);
void XJInsertionSortFloat(float* values, int count);
void XJBubbleSortInt(int* values, int count);
void XJBubbleSortFloat(float* values, int count);

// Index sorts: index[0..count-1] becomes the permutation that orders keys.
void XJSortIndexByInt(const int* keys, int* index, int count);
void XJSortIndexByFloat(const float* keys, int* index, int count);
void XJSortIndexByDouble(const double* keys, int* index, int count);
void XJSortIndexByIntCoord2D(const XJIntCoord2D* keys, int* index, int count, bool xFirst);
// componentOrder: three component numbers (0 x, 1 y, 2 z); null for x, y, z.
void XJSortIndexByVector(const XJVector* keys, int* index, int count, const int* componentOrder);
// The same order handed back as the vectors themselves, each beside its
// index among the keys: a caller that walks the sorted vectors reads them in
// order instead of at random through an index.
struct XJSortedVector
{
    float x, y, z;
    int32_t index;
};
void XJSortVectors(const XJVector* keys, int count, const int* componentOrder,
                   XJSortedVector* sorted);
void XJSortIndexByString(const XJString* keys, int* index, int count);
// Sorts an index array the caller has filled; parallel from 500 entries.
void XJParallelSortIndexByFloat(const float* keys, int count, int* index);

// Searches of sorted arrays over lo..hi (inclusive): the index of an equal
// element or -1; position receives that index or the insertion position.
int XJFindSortedInt(const int* values, int value, int lo, int hi, int* position);
int XJFindSortedIntIndexed(const int* values, const int* index, int value, int lo, int hi,
                           int* position);
int XJFindSortedFloat(const float* values, int lo, int hi, int* position, float value);
int XJFindSortedDouble(const double* values, int lo, int hi, int* position, double value);

// Sorted int arrays.
int XJCopyUniqueSorted(const int* source, int count, int* target);
int XJUniqueSortedInts(const int* source, int count, int* target);
int XJUniqueSortedIntsIndexed(const int* values, const int* index, int count, int* target);
int XJSortedUniqueInts(const int* values, int count, int* target);
bool XJInsertSortedInt(int* array, int value, int count, int capacity, bool unique);
bool XJIsSortedInt(const int* values, int count, int* unsortedCount);
bool XJIsSortedIntIndexed(const int* values, const int* index, int count, int* unsortedCount);
int XJFindRuns(const int* values, int count, XJValueRun* runs);
int XJFindRunsIndexed(const int* values, const int* index, int count, XJValueRun* runs);
int XJFindNthInt(const int* values, int count, int value, int n);
int XJFindNthChar(const char* text, int length, char character, int n);
int XJFindEdgeInLoop(int a, int b, const int* loop, int count);

#endif
