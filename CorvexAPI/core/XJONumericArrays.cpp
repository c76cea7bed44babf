/*
 * Supplies the numeric behaviour of four growable arrays (float, double, 16-bit and 32-bit
 * unsigned) on top of a shared typed-array base that holds the buffer and the item count. Storage
 * edits pass straight to the base helpers, while searching, statistics, scaling and interpolation
 * work on m_pData here. Copies between arrays check the source range before they touch the target,
 * and statistics over part of an array pass their start and count through ClampRange first. Sorted
 * lookup and interpolation positions rely on ascending items, which the caller must ensure, for
 * instance with Sort.
 */
#include "XJONumericArrays.h"

#include "XJOSort.h"
#include "XJOString.h"
#include "XJOTolerance.h"
#include "XJOTrace.h"

#include <cmath>
#include <new>

namespace XJNumericArraysImpl
{
// FLT_MAX is about 3.40e38, so it lies above this limit and tests as undefined. A NaN compares
// false against either limit and therefore passes as defined.
const float kFloatUndefinedLimit = 2.99e38f;
const double kDoubleUndefinedLimit = 1e308;
// 1e30 as a float, widened: the start of the double min/max search.
const double kDoubleSearchStart = static_cast<double>(1e30f);

// Converting a double beyond the float range is undefined; such values
// (the undefined marker among them) become the float extremes.
inline float ToFloat(double v)
{
    // A NaN fails both comparisons and reaches the cast, which keeps it a NaN. A double marker
    // such as 1.7e308 comes out as FLT_MAX, which the float code again treats as undefined.
    if (v > FLT_MAX)
        return FLT_MAX;
    if (v < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(v);
}

// Checks a source range: n -1 means the rest of the source.
inline bool SourceRange(int srcCount, int srcStart, int& n)
{
    // A start equal to the source count is accepted and leaves a range of zero items.
    if (srcStart < 0 || srcStart > srcCount)
        return false;
    // n is a reference, so the caller goes on with the resolved count. With 10 items and start 4,
    // n -1 becomes 6, while n 7 is refused. Comparing n with the items left avoids the overflow
    // that srcStart + n could cause.
    if (n == -1)
        n = srcCount - srcStart;
    return n >= 0 && n <= srcCount - srcStart;
}

// a + trunc((b - a) t + 0.5) with the difference signed and the arithmetic in
// float; the result is held within the element's range.
template <class T> void InterpolateUnsigned(T* out, const T* a, const T* b, int n, float t,
                                            int64_t maxValue)
{
    // Converting a float outside the int64_t range is undefined, so steps are cut at 1e18, which
    // lies well inside that range.
    const float limit = 1e18f;
    for (int i = 0; i < n; ++i)
    {
        // Widening to int64_t first keeps a falling pair negative: 10 to 4 gives -6, where
        // uint32_t subtraction would wrap to 4294967290. Differences above 16777216 may be rounded
        // by the conversion to float.
        const float d = static_cast<float>(static_cast<int64_t>(b[i]) - static_cast<int64_t>(a[i]));
        const float s = d * t + 0.5f;
        int64_t step = 0;
        if (s > limit)
            step = static_cast<int64_t>(limit);
        else if (s < -limit)
            step = -static_cast<int64_t>(limit);
        else if (s == s)
            step = static_cast<int64_t>(s);
        // With a 10, b 20 and t 0.25, s is 3.0 and v is 13. A NaN s fails the s == s test and
        // leaves step 0, so the item keeps its value from a.
        int64_t v = static_cast<int64_t>(a[i]) + step;
        if (v < 0)
            v = 0;
        // t is not limited to 0..1, so v can leave the element's range: 40000 to 60000 at t 2
        // gives 80000, held at 65535 for 16-bit items.
        if (v > maxValue)
            v = maxValue;
        out[i] = static_cast<T>(v);
    }
}

// The search comes in as a callable so that float and double arrays share this logic while each
// uses its own FindSorted. Items must ascend, because only the first and last are tested to decide
// whether x lies on the array.
template <class T, class F>
bool InterpolationPosition(const T* a, int count, T x, int* lower, int* upper, T* t, F findSorted)
{
    // The outputs get their failure values before any test, so a false return leaves -1, -1 and 0.
    // Each of the three pointers may be null.
    if (lower)
        *lower = -1;
    if (upper)
        *upper = -1;
    if (t)
        *t = T(0);
    // x != x holds only for a NaN, which the range test below would let through.
    if (count < 1 || !a || x != x)
        return false;
    if (x < a[0] || x > a[count - 1])
        return false;
    int lo, hi;
    T f = T(0);
    // A hit on either end is settled without a search. As with an exact hit inside, lower and
    // upper are then the same item and the fraction is 0.
    if (x == a[0])
    {
        lo = hi = 0;
    }
    else if (x == a[count - 1])
    {
        lo = hi = count - 1;
    }
    else
    {
        int p = 0;
        const int i = findSorted(&p);
        if (i >= 0)
            lo = hi = i;
        else if (p >= count)
            lo = hi = count - 1;
        else if (p <= 0)
            lo = hi = 0;
        else
        {
            // p is taken as the item just above x. With items 0, 10, 20 and x 15, p is 2, so lo is
            // 1, hi is 2 and f is 5 / 10 = 0.5.
            lo = p - 1;
            hi = p;
            const T d = a[hi] - a[lo];
            // Without a positive gap there is nothing to divide by, and f stays 0.
            if (d > T(0))
                f = (x - a[lo]) / d;
        }
    }
    if (lower)
        *lower = lo;
    if (upper)
        *upper = hi;
    if (t)
        *t = f;
    return true;
}
} // namespace XJNumericArraysImpl

// ---------------------------------------------------------------------------
// XJFloatArray

XJFloatArray& XJFloatArray::operator=(const XJFloatArray& src)
{
    AssignFrom(src, true);
    return *this;
}

bool XJFloatArray::operator==(const XJFloatArray& other) const
{
    // The counts must match before the loop runs, or it could read past the end of the shorter
    // array.
    if (m_iNumItems != other.m_iNumItems)
        return false;
    for (int k = 0; k < m_iNumItems; ++k)
    {
        if (!XJFloatEqual(m_pData[k], other.m_pData[k]))
            return false;
    }
    return true;
}

bool XJFloatArray::AddGrow(const XJFloatArray& other)
{
    return AddGrowItems(other.m_pData, other.m_iNumItems, "XJFloatArray::AddGrow()");
}

bool XJFloatArray::Insert(int i, const XJFloatArray& other)
{
    return InsertItems(i, other.m_pData, other.m_iNumItems, "XJFloatArray::Insert()");
}

bool XJFloatArray::Insert(int i, float v) { return InsertItem(i, v, "XJFloatArray::Insert()"); }

void XJFloatArray::Remove(int start, int n) { RemoveItems(start, n); }

void XJFloatArray::AppendNoGrow(const XJFloatArray& other)
{
    AppendNoGrowItems(other.m_pData, other.m_iNumItems, "XJFloatArray::AppendNoGrow()");
}

void XJFloatArray::AppendNoGrow(const float* values, int n)
{
    AppendNoGrowItems(values, n, "XJFloatArray::AppendNoGrow()");
}

bool XJFloatArray::SetData(const XJFloatArray& src, int n, int destStart, int srcStart)
{
    if (!XJNumericArraysImpl::SourceRange(src.m_iNumItems, srcStart, n))
        return false;
    // An unallocated source passes a plain null, since adding an offset to a null pointer is not
    // defined.
    return SetDataItems(src.m_pData ? src.m_pData + srcStart : nullptr, n, destStart);
}

bool XJFloatArray::SetData(const XJDoubleArray& src, int n, int destStart, int srcStart)
{
    if (!XJNumericArraysImpl::SourceRange(src.GetNumItems(), srcStart, n))
        return false;
    // An empty copy reserves nothing and succeeds for any destStart that is not negative.
    if (n == 0)
        return destStart >= 0;
    if (!ReserveExact(destStart, n))
        return false;
    const double* from = src.GetData() + srcStart;
    for (int k = 0; k < n; ++k)
        m_pData[destStart + k] = XJNumericArraysImpl::ToFloat(from[k]);
    // The count follows the values, so new items are counted only once they hold data.
    RaiseCount(destStart + n);
    return true;
}

bool XJFloatArray::IsSorted() const
{
    // The sorter only lends its comparison here: IsGreater receives both values as arguments, so a
    // null array pointer is enough.
    const XJSorterFloat order(static_cast<float*>(nullptr));
    for (int k = 1; k < m_iNumItems; ++k)
    {
        if (order.IsGreater(m_pData[k - 1], m_pData[k]))
            return false;
    }
    return true;
}

void XJFloatArray::Sort(bool checkFirst)
{
    // checkFirst spends one linear pass to avoid sorting items that are already in order.
    if (m_iNumItems < 1 || (checkFirst && IsSorted()))
        return;
    XJSortFloat(m_pData, m_iNumItems);
}

int* XJFloatArray::GetSortedIndices(bool checkFirst) const
{
    if (m_iNumItems < 1)
        return nullptr;
    // Null also reports a failed allocation, so a caller that must tell this from an empty array
    // has to look at the item count.
    int* index = new (std::nothrow) int[m_iNumAllocated];
    if (!index)
        return nullptr;
    // Items already in order need no index sort: entry k is simply k.
    if (checkFirst && IsSorted())
    {
        for (int k = 0; k < m_iNumItems; ++k)
            index[k] = k;
    }
    else
    {
        XJSortIndexByFloat(m_pData, index, m_iNumItems);
    }
    return index;
}

bool XJFloatArray::GetSortedIndices(XJIntArray& out, bool checkFirst) const
{
    // An empty array is a success here, with out emptied, unlike the pointer version, which
    // returns null.
    if (m_iNumItems < 1)
    {
        out.Free();
        return true;
    }
    // Room already allocated in out is reused by setting only its count. Its old entries do not
    // matter, because one of the two branches below fills the indices.
    if (out.m_iNumAllocated >= m_iNumItems)
        out.m_iNumItems = m_iNumItems;
    else if (!out.SetSize(m_iNumItems, -1, true))
        return false;
    if (checkFirst && IsSorted())
        out.SetConsecutive(m_iNumItems, 0);
    else
        XJSortIndexByFloat(m_pData, out.m_pData, m_iNumItems);
    return true;
}

int XJFloatArray::Find(float x) const
{
    // A linear scan that needs no ordering and returns the first item within the tolerance.
    for (int k = 0; k < m_iNumItems; ++k)
    {
        if (XJFloatEqual(m_pData[k], x))
            return k;
    }
    return -1;
}

int XJFloatArray::FindSorted(bool exact, int lo, int hi, int* pos, float x) const
{
    if (!m_pData || m_iNumItems < 1)
    {
        if (pos)
            *pos = 0;
        return -1;
    }
    // Any hi outside the array, -1 included, selects the last item, and a negative lo selects the
    // first.
    if (hi < 0 || hi >= m_iNumItems)
        hi = m_iNumItems - 1;
    if (lo < 0)
        lo = 0;
    int p = 0;
    int found = XJFindSortedFloat(m_pData, lo, hi, &p, x);
    if (found < 0 && !exact)
    {
        // The window is one item either side of p, held within the array. Of 10 items, p 3 tries 2
        // to 4, p 0 tries 0 and 1, and p 10 tries only 9.
        const int from = p - 1 > 0 ? p - 1 : 0;
        const int to = p + 1 < m_iNumItems - 1 ? p + 1 : m_iNumItems - 1;
        for (int k = from; k <= to; ++k)
        {
            if (XJFloatEqual(m_pData[k], x))
            {
                // The lowest matching index wins, and the reported position moves onto it.
                found = k;
                p = k;
                break;
            }
        }
    }
    if (pos)
        *pos = p;
    return found;
}

bool XJFloatArray::GetInterpolationPosition(float x, int* lower, int* upper, float* t) const
{
    // The search is exact on purpose: a tolerant match would snap x onto a neighbouring item and
    // lose the small fraction between the two.
    return XJNumericArraysImpl::InterpolationPosition(
        m_pData, m_iNumItems, x, lower, upper, t,
        [&](int* p) { return FindSorted(true, 0, -1, p, x); });
}

bool XJFloatArray::GetMinMax(float* min, float* max, int start, int n) const
{
    if (!ClampRange(start, n))
        return false;
    // The limits start crossed, so if no item is defined hi stays below lo and the result is
    // false. The outputs are still written then, as 1e30 and -1e30. A NaN fails both comparisons
    // below and changes neither limit.
    float lo = 1e30f, hi = -1e30f;
    for (int k = start; k < start + n; ++k)
    {
        const float v = m_pData[k];
        if (v > XJNumericArraysImpl::kFloatUndefinedLimit)
            continue;
        if (v < lo)
            lo = v;
        if (v > hi)
            hi = v;
    }
    if (min)
        *min = lo;
    if (max)
        *max = hi;
    return !(hi < lo);
}

XJFloatRangeIds XJFloatArray::GetRange() const
{
    XJFloatRangeIds range;
    // An empty array returns the range just as SetUndefined leaves it.
    range.SetUndefined();
    for (int k = 0; k < m_iNumItems; ++k)
        range.Add(m_pData[k], k);
    return range;
}

float XJFloatArray::Sum(int start, int n) const
{
    if (!ClampRange(start, n))
        return 0.0f;
    float sum = 0.0f;
    for (int k = start; k < start + n; ++k)
    {
        // A NaN is not above the limit, so it is added and makes the whole sum NaN.
        if (!(m_pData[k] > XJNumericArraysImpl::kFloatUndefinedLimit))
            sum += m_pData[k];
    }
    return sum;
}

float XJFloatArray::Average(int start, int n) const
{
    // A request for zero items is answered here, before n becomes a divisor.
    if (m_iNumItems < 1 || n == 0 || !ClampRange(start, n))
        return 0.0f;
    return Sum(start, n) / static_cast<float>(n);
}

void XJFloatArray::AddToAll(float d)
{
    if (d == 0.0f)
        return;
    for (int k = 0; k < m_iNumItems; ++k)
    {
        // Undefined items keep their marker value, whatever d is.
        if (!(m_pData[k] > XJNumericArraysImpl::kFloatUndefinedLimit))
            m_pData[k] += d;
    }
}

void XJFloatArray::Scale(float f)
{
    if (f == 1.0f)
        return;
    for (int k = 0; k < m_iNumItems; ++k)
    {
        // Scaling the marker would turn it into an ordinary number: FLT_MAX times 0.5 is about
        // 1.7e38, below the limit, and later statistics would count it.
        if (!(m_pData[k] > XJNumericArraysImpl::kFloatUndefinedLimit))
            m_pData[k] *= f;
    }
}

void XJFloatArray::ScaleOffset(float f, float o)
{
    if (f == 1.0f && o == 0.0f)
        return;
    for (int k = 0; k < m_iNumItems; ++k)
    {
        // The factor applies before the offset: 3 with f 2 and o 1 becomes 7.
        if (!(m_pData[k] > XJNumericArraysImpl::kFloatUndefinedLimit))
            m_pData[k] = m_pData[k] * f + o;
    }
}

bool XJFloatArray::Interpolate(const XJFloatArray& a, const XJFloatArray& b, float t)
{
    // An empty a empties this array and counts as success, whatever b holds.
    if (a.m_iNumItems < 1)
    {
        Free();
        return true;
    }
    // b must cover a: refuse rather than read past its end.
    if (b.m_iNumItems < a.m_iNumItems)
        return false;
    const int n = a.m_iNumItems;
    // The size check comes before this call, so a refused pair leaves the target as it was. Extra
    // items in b are ignored.
    if (!Resize(n, -1, true))
        return false;
    const float limit = XJNumericArraysImpl::kFloatUndefinedLimit;
    for (int i = 0; i < n; ++i)
    {
        const float av = a.m_pData[i], bv = b.m_pData[i];
        // One undefined input makes the result undefined, so the marker is never blended into a
        // number. Otherwise a 2, b 6 and t 0.25 give 3, and a t outside 0..1 extrapolates.
        m_pData[i] = (av > limit || bv > limit) ? FLT_MAX : (bv - av) * t + av;
    }
    return true;
}

void XJFloatArray::Dump(const XJString& separator, const XJString& format) const
{
    if (m_iNumItems < 1)
    {
        XJTracePrintf("<empty>");
        return;
    }
    // The whole line is built first and traced in one call. Separators go only between items, so
    // two items give value, separator, value, newline.
    XJString text;
    for (int k = 0; k < m_iNumItems; ++k)
    {
        if (k > 0)
            text += separator;
        text += XJString::Format(~format, static_cast<double>(m_pData[k]));
    }
    text += "\n";
    XJTracePrintStringNoBreak(text);
}

// ---------------------------------------------------------------------------
// XJDoubleArray

XJDoubleArray& XJDoubleArray::operator=(const XJDoubleArray& src)
{
    AssignFrom(src, true);
    return *this;
}

bool XJDoubleArray::operator==(const XJDoubleArray& other) const
{
    if (m_iNumItems != other.m_iNumItems)
        return false;
    for (int k = 0; k < m_iNumItems; ++k)
    {
        if (!XJDoubleEqual(m_pData[k], other.m_pData[k]))
            return false;
    }
    return true;
}

bool XJDoubleArray::AddGrow(const XJDoubleArray& other)
{
    return AddGrowItems(other.m_pData, other.m_iNumItems, "XJDoubleArray::AddGrow()");
}

bool XJDoubleArray::Insert(int i, const XJDoubleArray& other)
{
    return InsertItems(i, other.m_pData, other.m_iNumItems, "XJDoubleArray::Insert()");
}

bool XJDoubleArray::Insert(int i, double v) { return InsertItem(i, v, "XJDoubleArray::Insert()"); }

void XJDoubleArray::Remove(int start, int n) { RemoveItems(start, n); }

void XJDoubleArray::AppendNoGrow(const XJDoubleArray& other)
{
    AppendNoGrowItems(other.m_pData, other.m_iNumItems, "XJDoubleArray::AppendNoGrow()");
}

void XJDoubleArray::AppendNoGrow(const double* values, int n)
{
    AppendNoGrowItems(values, n, "XJDoubleArray::AppendNoGrow()");
}

bool XJDoubleArray::SetData(const XJDoubleArray& src, int n, int destStart, int srcStart)
{
    if (!XJNumericArraysImpl::SourceRange(src.m_iNumItems, srcStart, n))
        return false;
    return SetDataItems(src.m_pData ? src.m_pData + srcStart : nullptr, n, destStart);
}

bool XJDoubleArray::SetData(const XJFloatArray& src, int n, int destStart, int srcStart)
{
    if (!XJNumericArraysImpl::SourceRange(src.GetNumItems(), srcStart, n))
        return false;
    if (n == 0)
        return destStart >= 0;
    if (!ReserveExact(destStart, n))
        return false;
    const float* from = src.GetData() + srcStart;
    for (int k = 0; k < n; ++k)
        m_pData[destStart + k] = from[k];
    RaiseCount(destStart + n);
    return true;
}

int XJDoubleArray::Find(double x) const
{
    for (int k = 0; k < m_iNumItems; ++k)
    {
        // The tolerance is absolute. From 8192 upwards neighbouring doubles lie further apart than
        // 1e-12, so there only an equal value matches.
        if (std::fabs(m_pData[k] - x) < 1e-12)
            return k;
    }
    return -1;
}

int XJDoubleArray::FindSorted(bool exact, int lo, int hi, int* pos, double x) const
{
    if (!m_pData || m_iNumItems < 1)
    {
        if (pos)
            *pos = 0;
        return -1;
    }
    if (hi < 0 || hi >= m_iNumItems)
        hi = m_iNumItems - 1;
    if (lo < 0)
        lo = 0;
    int p = 0;
    int found = XJFindSortedDouble(m_pData, lo, hi, &p, x);
    if (found < 0 && !exact)
    {
        const int from = p - 1 > 0 ? p - 1 : 0;
        const int to = p + 1 < m_iNumItems - 1 ? p + 1 : m_iNumItems - 1;
        for (int k = from; k <= to; ++k)
        {
            // This tolerance is tighter than the one in Find: an item 5e-13 away from x is found
            // there but not here.
            if (std::fabs(x - m_pData[k]) <= 1e-14)
            {
                found = k;
                p = k;
                break;
            }
        }
    }
    if (pos)
        *pos = p;
    return found;
}

bool XJDoubleArray::GetInterpolationPosition(double x, int* lower, int* upper, double* t) const
{
    return XJNumericArraysImpl::InterpolationPosition(
        m_pData, m_iNumItems, x, lower, upper, t,
        [&](int* p) { return FindSorted(true, 0, -1, p, x); });
}

bool XJDoubleArray::GetMinMax(double* min, double* max, int start, int n) const
{
    if (!ClampRange(start, n))
        return false;
    // As in the float version, crossed start values make the result false when the range holds no
    // defined item.
    double lo = XJNumericArraysImpl::kDoubleSearchStart;
    double hi = -XJNumericArraysImpl::kDoubleSearchStart;
    for (int k = start; k < start + n; ++k)
    {
        const double v = m_pData[k];
        if (v > XJNumericArraysImpl::kDoubleUndefinedLimit)
            continue;
        if (v < lo)
            lo = v;
        if (v > hi)
            hi = v;
    }
    if (min)
        *min = lo;
    if (max)
        *max = hi;
    return !(hi < lo);
}

double XJDoubleArray::GetMin(int* index) const
{
    if (index)
        *index = -1;
    if (m_iNumItems < 1)
        return static_cast<double>(FLT_MAX);
    int best = 0;
    for (int k = 1; k < m_iNumItems; ++k)
    {
        // The strict comparison keeps the earlier item on a tie, so 4, 1, 1 gives index 1.
        if (m_pData[k] < m_pData[best])
            best = k;
    }
    if (index)
        *index = best;
    return m_pData[best];
}

double XJDoubleArray::GetMax(int* index) const
{
    if (index)
        *index = -1;
    if (m_iNumItems < 1)
        return static_cast<double>(FLT_MAX);
    int best = 0;
    for (int k = 1; k < m_iNumItems; ++k)
    {
        if (m_pData[k] > m_pData[best])
            best = k;
    }
    if (index)
        *index = best;
    return m_pData[best];
}

double XJDoubleArray::Sum(int start, int n) const
{
    if (!ClampRange(start, n))
        return 0.0;
    double sum = 0.0;
    for (int k = start; k < start + n; ++k)
    {
        if (!(m_pData[k] > XJNumericArraysImpl::kDoubleUndefinedLimit))
            sum += m_pData[k];
    }
    return sum;
}

void XJDoubleArray::Scale(double f)
{
    if (f == 1.0)
        return;
    for (int k = 0; k < m_iNumItems; ++k)
    {
        if (!(m_pData[k] > XJNumericArraysImpl::kDoubleUndefinedLimit))
            m_pData[k] *= f;
    }
}

bool XJDoubleArray::IsSorted() const
{
    const XJSorterDouble order(static_cast<double*>(nullptr));
    for (int k = 1; k < m_iNumItems; ++k)
    {
        if (order.IsGreater(m_pData[k - 1], m_pData[k]))
            return false;
    }
    return true;
}

void XJDoubleArray::Sort(bool checkFirst)
{
    if (m_iNumItems < 1 || (checkFirst && IsSorted()))
        return;
    XJSortDouble(m_pData, m_iNumItems);
}

int* XJDoubleArray::GetSortedIndices() const
{
    if (m_iNumItems < 1)
        return nullptr;
    // The buffer has room for the allocated count, but only the first item-count entries are
    // filled. The caller frees it with delete[], and null means either no items or no memory.
    int* index = new (std::nothrow) int[m_iNumAllocated];
    if (index)
        XJSortIndexByDouble(m_pData, index, m_iNumItems);
    return index;
}

// ---------------------------------------------------------------------------
// XJUshortArray

XJUshortArray& XJUshortArray::operator=(const XJUshortArray& src)
{
    AssignFrom(src, true);
    return *this;
}

bool XJUshortArray::AddGrow(const XJUshortArray& other)
{
    return AddGrowItems(other.m_pData, other.m_iNumItems, "XJUshortArray::AddGrow()");
}

bool XJUshortArray::Insert(int i, const XJUshortArray& other)
{
    return InsertItems(i, other.m_pData, other.m_iNumItems, "XJUshortArray::Insert()");
}

bool XJUshortArray::Insert(int i, uint16_t v)
{
    return InsertItem(i, v, "XJUshortArray::Insert()");
}

void XJUshortArray::Remove(int start, int n) { RemoveItems(start, n); }

void XJUshortArray::AppendNoGrow(const XJUshortArray& other)
{
    AppendNoGrowItems(other.m_pData, other.m_iNumItems, "XJUshortArray::AppendNoGrow()");
}

void XJUshortArray::AppendNoGrow(const uint16_t* values, int n)
{
    AppendNoGrowItems(values, n, "XJUshortArray::AppendNoGrow()");
}

bool XJUshortArray::Interpolate(const XJUshortArray& a, const XJUshortArray& b, float t)
{
    if (a.m_iNumItems < 1)
    {
        Free();
        return true;
    }
    // b may be longer than a, but not shorter, because the loop reads b at every index of a.
    if (b.m_iNumItems < a.m_iNumItems)
        return false;
    const int n = a.m_iNumItems;
    if (!Resize(n, -1, true))
        return false;
    XJNumericArraysImpl::InterpolateUnsigned(m_pData, a.m_pData, b.m_pData, n, t, 65535);
    return true;
}

// ---------------------------------------------------------------------------
// XJUintArray

XJUintArray& XJUintArray::operator=(const XJUintArray& src)
{
    AssignFrom(src, true);
    return *this;
}

bool XJUintArray::AddGrow(const XJUintArray& other)
{
    return AddGrowItems(other.m_pData, other.m_iNumItems, "XJUintArray::AddGrow()");
}

bool XJUintArray::Insert(int i, const XJUintArray& other)
{
    return InsertItems(i, other.m_pData, other.m_iNumItems, "XJUintArray::Insert()");
}

bool XJUintArray::Insert(int i, uint32_t v) { return InsertItem(i, v, "XJUintArray::Insert()"); }

void XJUintArray::Remove(int start, int n) { RemoveItems(start, n); }

void XJUintArray::AppendNoGrow(const XJUintArray& other)
{
    AppendNoGrowItems(other.m_pData, other.m_iNumItems, "XJUintArray::AppendNoGrow()");
}

void XJUintArray::AppendNoGrow(const uint32_t* values, int n)
{
    AppendNoGrowItems(values, n, "XJUintArray::AppendNoGrow()");
}

bool XJUintArray::Interpolate(const XJUintArray& a, const XJUintArray& b, float t)
{
    if (a.m_iNumItems < 1)
    {
        Free();
        return true;
    }
    if (b.m_iNumItems < a.m_iNumItems)
        return false;
    const int n = a.m_iNumItems;
    if (!Resize(n, -1, true))
        return false;
    // The upper bound is a 64-bit constant because 4294967295 does not fit in an int, and the
    // helper clamps in int64_t before narrowing back to the item type.
    XJNumericArraysImpl::InterpolateUnsigned(m_pData, a.m_pData, b.m_pData, n, t, 4294967295LL);
    return true;
}
