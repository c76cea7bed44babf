/*
 * Implements a growable typed array and, on top of it, the integer, indexed and byte arrays of the
 * engine. State is a buffer, its allocated length, the item count, a grow step and a flag for
 * borrowed memory. Growth runs through Resize, which moves the items to a new buffer, so pointers
 * into an array go stale when it grows. The sorted operations of the integer array binary-search
 * the values and need them in ascending order. The index and lookup classes leave the values where
 * they are and search a sorted permutation of their positions.
 */
#include "XJOArray.h"

// The members' headers first: their extern template declarations must come
// before the instantiations below when files are compiled together.
#include "XJONumericArrays.h"
#include "XJOVectorArrays.h"

#include "XJOGeometryMath.h"
#include "XJOObject.h"
#include "XJOSort.h"
#include "XJOString.h"
#include "XJOTrace.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>

#include "XJOAllocation.h"
#include <type_traits>

namespace XJArrayImpl
{
const char* const kSourceFile = "XJOArray";

// Arrays of millions of items (nodes, connectivity) are touched once when
// a model is read; on small pages that first touch costs a fault every
// 4 KB, which took longer than the reading itself.
void AdviseHugePages(void* p, size_t bytes)
{
    if (bytes >= (size_t(8) << 20))
        XJAdviseHugePages(p, bytes);
}

// Null stands both for a refused allocation and for n below 1, but only the refusal is noted.
// Plain numbers come back uninitialised, so a caller has to write them before reading.
template <class T> T* Allocate(int n)
{
    if (n <= 0)
        return nullptr;
    T* items = new (std::nothrow) T[n];
    if (!items)
        XJNoteAllocationFailure();
    else
        AdviseHugePages(items, sizeof(T) * static_cast<size_t>(n));
    return items;
}

// Block copy of n items; the ranges may overlap. Plain values move as bytes,
// anything else (strings) by assignment in a safe direction.
template <class T> void CopyItems(T* dst, const T* src, int n)
{
    if (n <= 0 || dst == src)
        return;
    if constexpr (std::is_trivially_copyable<T>::value)
    {
        std::memmove(static_cast<void*>(dst), static_cast<const void*>(src),
                     sizeof(T) * static_cast<size_t>(n));
    }
    else if (std::less<const T*>()(dst, src))
    {
        // Moving down, the lowest item goes first, so each source is read before the copy
        // overwrites it; moving up runs from the top for the same reason.
        for (int k = 0; k < n; ++k)
            dst[k] = src[k];
    }
    else
    {
        for (int k = n - 1; k >= 0; --k)
            dst[k] = src[k];
    }
}

// Whether p points into buffer[0..n): a source inside the array itself must
// be found again after the array reallocates.
template <class T> bool PointsInto(const T* p, const T* buffer, int n)
{
    // std::less orders pointers into unrelated buffers too, where a plain comparison would give an
    // unspecified result.
    const std::less<const T*> lt;
    return buffer && p && !lt(p, buffer) && lt(p, buffer + n);
}

// a + b, or -1 when that would not fit an int.
inline int SafeAdd(int a, int b)
{
    // Tested before adding, since signed overflow is undefined. A negative operand gives -1 as
    // well, so callers have a single value to check.
    if (a < 0 || b < 0 || a > INT_MAX - b)
        return -1;
    return a + b;
}
} // namespace XJArrayImpl

// ---------------------------------------------------------------------------
// Storage of every member.

template <class T> XJTypedArray<T>::~XJTypedArray() { ReleaseBuffer(); }

// Frees an own buffer and merely forgets a borrowed one. The count and allocated length keep their
// old values, so a caller that goes on using the array must set them itself.
template <class T> void XJTypedArray<T>::ReleaseBuffer()
{
    if (!m_bBorrowed)
        delete[] m_pData;
    m_bBorrowed = false;
    m_pData = nullptr;
}

// Gives the array exactly n places without keeping the items. A different length drops the old
// buffer before the new one is requested, so a refusal leaves the array empty. The same length
// reuses the buffer with its old values in it. With n = 0 the result is false if a buffer had to
// be dropped and true if there was none.
template <class T> bool XJTypedArray<T>::SetSize(int n, int growStep, bool setCount)
{
    if (n != m_iNumAllocated)
    {
        ReleaseBuffer();
        m_iNumAllocated = 0;
        m_iNumItems = 0;
        if (n < 1)
            return false;
        T* p = XJArrayImpl::Allocate<T>(n);
        if (!p)
            return false;
        m_pData = p;
    }
    m_iGrowStep = growStep;
    m_iNumAllocated = n;
    m_iNumItems = setCount ? n : 0;
    return true;
}

// Changes the allocated length and keeps what fits. The new buffer is filled before the old one
// goes, so a refused allocation leaves the items intact. A negative n trims the buffer to the item
// count. Resizing a borrowed buffer to another length turns it into an own copy, and the lender's
// memory is left alone.
template <class T> bool XJTypedArray<T>::Resize(int n, int growStep, bool setCount)
{
    m_iGrowStep = growStep;
    if (n < 0)
        n = m_iNumItems;
    if (n == m_iNumAllocated)
    {
        if (setCount)
            m_iNumItems = n;
        return true;
    }
    if (n == 0)
    {
        Free();
        return true;
    }
    T* p = XJArrayImpl::Allocate<T>(n);
    if (!p)
        return false;
    // Copies the allocated range rather than the counted items, so values stored beyond the count
    // survive as well.
    XJArrayImpl::CopyItems(p, m_pData, m_iNumAllocated < n ? m_iNumAllocated : n);
    ReleaseBuffer();
    m_pData = p;
    m_iNumAllocated = n;
    if (m_iNumItems > n)
        m_iNumItems = n;
    if (m_iNumItems < 0)
        m_iNumItems = 0;
    if (setCount)
        m_iNumItems = n;
    return true;
}

template <class T> void XJTypedArray<T>::Free()
{
    ReleaseBuffer();
    m_iNumItems = 0;
    m_iNumAllocated = 0;
}

// Stores v at an index the buffer does not reach yet. It expects i at or past the allocated
// length, because Resize to i + step would cut a longer buffer. With i = 10 and a step of 4 the
// buffer becomes 14 long.
template <class T> bool XJTypedArray<T>::SetGrowSlow(int i, const T& v)
{
    if (i < 0)
        return false;
    // v may be an item of this array; keep it across the reallocation.
    const T value(v);
    // A step of 0 would leave no room for i.
    const int step = GetGrowStep() > 0 ? GetGrowStep() : 1;
    const int n = XJArrayImpl::SafeAdd(i, step);
    if (n < 0 || !Resize(n, m_iGrowStep, false))
        return false;
    m_pData[i] = value;
    // Setting item 5 of an array of 2 makes the count 6; items 2 to 4 are not written here.
    if (i >= m_iNumItems)
        m_iNumItems = i + 1;
    return true;
}

// Keeps the count and slides the window: appending 4 to [1, 2, 3] gives [2, 3, 4]. The value is
// copied first because v may be one of the items that move.
template <class T> void XJTypedArray<T>::ShiftAppend(const T& v)
{
    if (m_iNumItems < 1)
        return;
    const T value(v);
    XJArrayImpl::CopyItems(m_pData, m_pData + 1, m_iNumItems - 1);
    m_pData[m_iNumItems - 1] = value;
}

// Takes ownership, so the buffer must come from new[], to match the delete[] in ReleaseBuffer.
template <class T> void XJTypedArray<T>::Attach(T* buffer, int n)
{
    Free();
    if (!buffer)
        return;
    if (n < 1)
    {
        // Ours now, but an array cannot hold an allocation of no items.
        delete[] buffer;
        return;
    }
    m_pData = buffer;
    m_iNumAllocated = n;
    m_iNumItems = n;
}

// Borrows the buffer: the lender must keep it alive while the array uses it, and frees it
// afterwards.
template <class T> void XJTypedArray<T>::AttachShared(T* buffer, int n)
{
    Free();
    if (!buffer || n < 1)
        return;
    m_pData = buffer;
    m_iNumAllocated = n;
    m_iNumItems = n;
    m_bBorrowed = true;
}

// Hands the buffer out and leaves the array empty. The caller frees it with delete[] if it was the
// array's own; a borrowed one still belongs to its lender. The borrowed flag may stay set here,
// because ReleaseBuffer resets it before another buffer is stored.
template <class T> T* XJTypedArray<T>::Detach()
{
    T* p = m_pData;
    m_pData = nullptr;
    m_iNumItems = 0;
    m_iNumAllocated = 0;
    return p;
}

template <class T> bool XJTypedArray<T>::GrowFor(int needed, const char* function)
{
    const int n = XJArrayImpl::SafeAdd(needed, GetGrowStep());
    if (n < 0 || !Resize(n, m_iGrowStep, false))
        return XJAllocationError(function, XJArrayImpl::kSourceFile, __LINE__);
    return true;
}

template <class T> bool XJTypedArray<T>::AddGrowItems(const T* src, int n, const char* function)
{
    if (n == 0)
        return true;
    if (n < 0 || !src)
        return false;
    const int needed = XJArrayImpl::SafeAdd(m_iNumItems, n);
    if (needed < 0)
        return XJAllocationError(function, XJArrayImpl::kSourceFile, __LINE__);
    if (m_iNumAllocated < needed)
    {
        // When an array is appended to itself, growing deletes the buffer src points into. The
        // offset is taken while both pointers are still valid and turned back into a pointer
        // afterwards.
        const bool inside = XJArrayImpl::PointsInto(src, m_pData, m_iNumAllocated);
        const ptrdiff_t offset = inside ? src - m_pData : 0;
        if (!GrowFor(needed, function))
            return false;
        if (inside)
            src = m_pData + offset;
    }
    XJArrayImpl::CopyItems(m_pData + m_iNumItems, src, n);
    m_iNumItems += n;
    return true;
}

// Opens a gap of n items at i and fills it from src. Inserting at the count is a plain append, and
// an index beyond the count is refused.
template <class T>
bool XJTypedArray<T>::InsertItems(int i, const T* src, int n, const char* function)
{
    if (i == m_iNumItems)
        return AddGrowItems(src, n, function);
    if (i < 0 || i > m_iNumItems || n < 0)
        return false;
    if (n == 0)
        return true;
    if (!src)
        return false;
    if (XJArrayImpl::PointsInto(src, m_pData, m_iNumAllocated))
    {
        // The shift below would move the source under our feet.
        T* copy = XJArrayImpl::Allocate<T>(n);
        if (!copy)
            return XJAllocationError(function, XJArrayImpl::kSourceFile, __LINE__);
        XJArrayImpl::CopyItems(copy, src, n);
        // The copy lies outside this array's buffer, so the inner call takes the direct path and
        // does not recurse again.
        const bool ok = InsertItems(i, copy, n, function);
        delete[] copy;
        return ok;
    }
    const int needed = XJArrayImpl::SafeAdd(m_iNumItems, n);
    if (needed < 0)
        return XJAllocationError(function, XJArrayImpl::kSourceFile, __LINE__);
    if (needed >= m_iNumAllocated && !GrowFor(needed, function))
        return false;
    // The tail has to move before the gap is filled. Inserting two items at 1 into [1, 2, 3, 4]
    // first moves 2, 3, 4 to places 3 to 5, then writes places 1 and 2.
    XJArrayImpl::CopyItems(m_pData + i + n, m_pData + i, m_iNumItems - i);
    XJArrayImpl::CopyItems(m_pData + i, src, n);
    m_iNumItems += n;
    return true;
}

template <class T> bool XJTypedArray<T>::InsertItem(int i, const T& v, const char* function)
{
    if (i == m_iNumItems)
        return SetGrow(i, v);
    if (i < 0 || i > m_iNumItems)
        return false;
    // Taken before the resize and the shift, since both can invalidate a reference to an item of
    // this array.
    const T value(v);
    if (m_iNumItems == m_iNumAllocated)
    {
        const int step = GetGrowStep() > 0 ? GetGrowStep() : 1;
        const int n = XJArrayImpl::SafeAdd(m_iNumItems, step);
        if (n < 0 || !Resize(n, m_iGrowStep, false))
            return XJAllocationError(function, XJArrayImpl::kSourceFile, __LINE__);
    }
    XJArrayImpl::CopyItems(m_pData + i + 1, m_pData + i, m_iNumItems - i);
    m_pData[i] = value;
    ++m_iNumItems;
    return true;
}

// Closes the gap by moving the tail down; the buffer keeps its length. An n of -1, or one past the
// end, removes everything from start on. Removing 2 items at 1 from [1, 2, 3, 4, 5] moves the last
// two down and leaves [1, 4, 5].
template <class T> void XJTypedArray<T>::RemoveItems(int start, int n)
{
    if (start < 0 || start >= m_iNumItems)
        return;
    const int rest = m_iNumItems - start;
    if (n == -1 || n > rest)
        n = rest;
    if (n <= 0)
        return;
    XJArrayImpl::CopyItems(m_pData + start, m_pData + start + n, rest - n);
    m_iNumItems -= n;
}

// Appends into room reserved beforehand. There is no return value, so a caller that must know
// whether the items went in has to compare the count.
template <class T>
void XJTypedArray<T>::AppendNoGrowItems(const T* src, int n, const char* function)
{
    if (n <= 0 || !src)
        return;
    const int needed = XJArrayImpl::SafeAdd(m_iNumItems, n);
    if (needed < 0 || needed > m_iNumAllocated)
    {
        // The reservation fell short: grow rather than write past the end.
        AddGrowItems(src, n, function);
        return;
    }
    XJArrayImpl::CopyItems(m_pData + m_iNumItems, src, n);
    m_iNumItems = needed;
}

// Covers the whole allocated length, not just the counted items, and leaves the count alone. The
// value is copied first because v may lie in this array.
template <class T> void XJTypedArray<T>::FillItems(const T& v)
{
    const T value(v);
    for (int k = 0; k < m_iNumAllocated; ++k)
        m_pData[k] = value;
}

template <class T> void XJTypedArray<T>::SetZeroItems()
{
    if (!m_pData)
        return;
    if constexpr (std::is_trivially_copyable<T>::value)
        std::memset(static_cast<void*>(m_pData), 0, sizeof(T) * static_cast<size_t>(m_iNumAllocated));
    else
        FillItems(T());
}

template <class T> void XJTypedArray<T>::FillRangeItems(int start, int n, const T& v)
{
    if (!ClampRange(start, n))
        return;
    const T value(v);
    for (int k = start; k < start + n; ++k)
        m_pData[k] = value;
}

// Overwrites from start and extends the count where the data runs past it; it does not shorten the
// array. Unlike the append path it grows to exactly start + n, without spare room: 4 items at 3
// need a length of 7.
template <class T> bool XJTypedArray<T>::SetDataItems(const T* src, int n, int start)
{
    if (n == 0)
        return true;
    if (n < 0 || start < 0 || !src)
        return false;
    if (start == 0 && n == m_iNumItems)
    {
        XJArrayImpl::CopyItems(m_pData, src, n);
        return true;
    }
    const int need = XJArrayImpl::SafeAdd(start, n);
    if (need < 0)
        return false;
    if (m_iNumAllocated < need)
    {
        const bool inside = XJArrayImpl::PointsInto(src, m_pData, m_iNumAllocated);
        const ptrdiff_t offset = inside ? src - m_pData : 0;
        if (!Resize(need, m_iGrowStep, false))
            return false;
        if (inside)
            src = m_pData + offset;
    }
    XJArrayImpl::CopyItems(m_pData + start, src, n);
    if (need > m_iNumItems)
        m_iNumItems = need;
    return true;
}

// Guarantees room for start + n items; a longer buffer is not cut and the count stays as it is.
template <class T> bool XJTypedArray<T>::ReserveExact(int start, int n)
{
    const int need = XJArrayImpl::SafeAdd(start, n);
    if (need < 0)
        return false;
    return m_iNumAllocated >= need || Resize(need, m_iGrowStep, false);
}

// Reverses first to last, both included, after clamping them to the items. An empty or inverted
// range does nothing.
template <class T> void XJTypedArray<T>::ReverseItems(int first, int last)
{
    if (first < 0)
        first = 0;
    if (last >= m_iNumItems)
        last = m_iNumItems - 1;
    while (first < last)
    {
        const T t(m_pData[first]);
        m_pData[first] = m_pData[last];
        m_pData[last] = t;
        ++first;
        --last;
    }
}

template <class T> void XJTypedArray<T>::SwapItems(int i, int j)
{
    if (i == j || i < 0 || j < 0 || i >= m_iNumItems || j >= m_iNumItems)
        return;
    const T t(m_pData[i]);
    m_pData[i] = m_pData[j];
    m_pData[j] = t;
}

// Copies the items together with the allocated length, so spare room carries over. A source
// without a buffer empties this array and leaves its grow step alone.
template <class T> void XJTypedArray<T>::AssignFrom(const XJTypedArray& src, bool takeGrowStep)
{
    if (this == &src)
        return;
    if (src.m_iNumAllocated < 1)
    {
        Free();
        return;
    }
    const int growStep = takeGrowStep ? src.m_iGrowStep : m_iGrowStep;
    // A refusal leaves this array empty and is not reported to the caller; GetFirstFreeValue
    // detects it by comparing the counts.
    if (!SetSize(src.m_iNumAllocated, growStep, true))
        return;
    XJArrayImpl::CopyItems(m_pData, src.m_pData, src.m_iNumAllocated);
    m_iNumItems = src.m_iNumItems;
    m_iGrowStep = growStep;
}

// Compares the counted items only, not the spare room. For float and double a NaN differs even
// from itself, while 0 and -0 are equal.
template <class T> bool XJTypedArray<T>::EqualItems(const XJTypedArray& other) const
{
    if (m_iNumItems != other.m_iNumItems)
        return false;
    for (int k = 0; k < m_iNumItems; ++k)
    {
        if (!(m_pData[k] == other.m_pData[k]))
            return false;
    }
    return true;
}

// Cuts a range to the counted items, a negative n meaning up to the end. With 10 items, start 7
// and n -1 or 5 both give n = 3. True promises at least one item, so callers may read
// m_pData[start] straight away.
template <class T> bool XJTypedArray<T>::ClampRange(int& start, int& n) const
{
    if (start < 0 || start >= m_iNumItems)
        return false;
    if (n < 0 || n > m_iNumItems - start)
        n = m_iNumItems - start;
    return n > 0;
}

// The member templates are defined in this source file, so another item type needs its own line
// here or its users will not link.
template class XJTypedArray<int>;
template class XJTypedArray<uint8_t>;
template class XJTypedArray<uint16_t>;
template class XJTypedArray<uint32_t>;
template class XJTypedArray<float>;
template class XJTypedArray<double>;
template class XJTypedArray<XJVector>;
template class XJTypedArray<XJVectorD>;
template class XJTypedArray<XJMatrix4>;
// For the string array: elements constructed empty, copied by assignment.
template class XJTypedArray<XJString>;

// ---------------------------------------------------------------------------
// XJIntArray

XJIntArray::XJIntArray(int v1, int v2, int v3, int v4, int v5, int v6, int v7, int v8)
{
    if (!SetSize(1, 9, true))
        return;
    m_pData[0] = v1;
    // INT_MAX marks an argument to leave out, so it cannot be stored through v2 to v8; v1 is
    // stored whatever it is.
    const int more[7] = {v2, v3, v4, v5, v6, v7, v8};
    for (int v : more)
    {
        if (v != INT_MAX)
            Add(v);
    }
}

XJIntArray& XJIntArray::operator=(const XJIntArray& src)
{
    AssignFrom(src, true);
    return *this;
}

bool XJIntArray::AddGrow(const XJIntArray& other)
{
    return AddGrowItems(other.m_pData, other.m_iNumItems, "XJIntArray::AddGrow()");
}

bool XJIntArray::Insert(int i, const XJIntArray& other)
{
    return InsertItems(i, other.m_pData, other.m_iNumItems, "XJIntArray::Insert()");
}

bool XJIntArray::Insert(int i, int v) { return InsertItem(i, v, "XJIntArray::Insert()"); }

void XJIntArray::Remove(int start, int n) { RemoveItems(start, n); }

void XJIntArray::AppendNoGrow(const XJIntArray& other)
{
    AppendNoGrowItems(other.m_pData, other.m_iNumItems, "XJIntArray::AppendNoGrow()");
}

void XJIntArray::AppendNoGrow(const int* values, int n)
{
    AppendNoGrowItems(values, n, "XJIntArray::AppendNoGrow()");
}

// Copies n items from srcStart on, where -1 takes the rest: 10 items with srcStart 4 give 6.
// Asking for more than the source counts is refused rather than cut short.
bool XJIntArray::SetData(const XJIntArray& src, int n, int destStart, int srcStart)
{
    if (srcStart < 0 || srcStart > src.m_iNumItems)
        return false;
    if (n == -1)
        n = src.m_iNumItems - srcStart;
    if (n > src.m_iNumItems - srcStart)
        return false;
    return SetDataItems(src.m_pData ? src.m_pData + srcStart : nullptr, n, destStart);
}

bool XJIntArray::SetConsecutive(int n, int first)
{
    if (n < 0)
        return false;
    if (m_iNumAllocated < n && !Resize(n, m_iGrowStep, false))
        return false;
    // Unsigned so that a run past INT_MAX wraps instead of overflowing.
    uint32_t v = static_cast<uint32_t>(first);
    for (int k = 0; k < n; ++k, ++v)
        m_pData[k] = static_cast<int>(v);
    // Existing items past n stay, so the run replaces only the front of a longer array.
    if (n > m_iNumItems)
        m_iNumItems = n;
    return true;
}

void XJIntArray::CopyRangeTo(XJIntArray& dst, int start, int n) const
{
    // Sizing dst would discard the very items to be copied, so a range of the array itself goes
    // through a temporary.
    if (&dst == this)
    {
        XJIntArray part;
        CopyRangeTo(part, start, n);
        dst = part;
        return;
    }
    // A start outside the array selects nothing, and dst then ends up empty.
    if (start < 0 || start > m_iNumItems)
        start = m_iNumItems;
    if (n < 0 || n > m_iNumItems - start)
        n = m_iNumItems - start;
    if (dst.SetSize(n, -1, true))
        XJArrayImpl::CopyItems(dst.m_pData, m_pData + start, n);
}

void XJIntArray::AddToAll(int d)
{
    if (d == 0)
        return;
    // Added as unsigned so that a sum outside the int range wraps instead of being undefined.
    for (int k = 0; k < m_iNumItems; ++k)
        m_pData[k] = static_cast<int>(static_cast<uint32_t>(m_pData[k]) + static_cast<uint32_t>(d));
}

bool XJIntArray::IsSorted() const
{
    for (int k = 1; k < m_iNumItems; ++k)
    {
        if (m_pData[k] < m_pData[k - 1])
            return false;
    }
    return true;
}

void XJIntArray::Sort(bool checkFirst)
{
    if (m_iNumItems < 1 || (checkFirst && IsSorted()))
        return;
    XJSortInt(m_pData, m_iNumItems);
}

// Returns the item positions in ascending order of their values: [30, 10, 20] gives [1, 2, 0]. The
// caller frees the result with delete[]. Null means an empty array as well as a refused
// allocation.
int* XJIntArray::GetSortedIndices(bool checkFirst) const
{
    if (m_iNumItems < 1)
        return nullptr;
    int* index = new (std::nothrow) int[m_iNumItems];
    if (!index)
        return nullptr;
    if (checkFirst && IsSorted())
    {
        for (int k = 0; k < m_iNumItems; ++k)
            index[k] = k;
    }
    else
    {
        XJSortIndexByInt(m_pData, index, m_iNumItems);
    }
    return index;
}

void XJIntArray::Dump(const XJString& separator) const
{
    if (m_iNumItems < 1)
    {
        XJTracePrintf("<empty>");
        return;
    }
    XJString text;
    for (int k = 0; k < m_iNumItems; ++k)
    {
        if (k > 0)
            text += separator;
        text += XJString::Format("%d", m_pData[k]);
    }
    text += "\n";
    XJTracePrintStringNoBreak(text);
}

// Returns the first match in the search direction, or -1. A start of -1 means the last item in
// both directions. A start past the end finds nothing going forward but is pulled back to the last
// item going backward.
int XJIntArray::Find(int v, int start, bool forward) const
{
    if (!m_pData || m_iNumItems < 1)
        return -1;
    if (start == -1)
        start = m_iNumItems - 1;
    if (start < 0)
        return -1;
    if (forward)
    {
        for (int k = start; k < m_iNumItems; ++k)
        {
            if (m_pData[k] == v)
                return k;
        }
        return -1;
    }
    if (start >= m_iNumItems)
        start = m_iNumItems - 1;
    for (int k = start; k >= 0; --k)
    {
        if (m_pData[k] == v)
            return k;
    }
    return -1;
}

// Requires ascending values between lo and hi; a hi that is negative or past the end means the
// last item. An empty array reports insert position 0, which lets InsertSorted and AddSorted begin
// with one.
int XJIntArray::FindSorted(int v, int lo, int hi, int* insertPos) const
{
    if (!m_pData || m_iNumItems < 1)
    {
        if (insertPos)
            *insertPos = 0;
        return -1;
    }
    if (hi < 0 || hi >= m_iNumItems)
        hi = m_iNumItems - 1;
    if (lo < 0)
        lo = 0;
    return XJFindSortedInt(m_pData, v, lo, hi, insertPos);
}

// True means that v is in the array afterwards, whether it was there or not; added tells the two
// apart. Each call scans linearly.
bool XJIntArray::AddUnique(int v, bool* added)
{
    if (added)
        *added = false;
    if (Find(v, 0, true) >= 0)
        return true;
    if (!Add(v))
        return false;
    if (added)
        *added = true;
    return true;
}

// Stops at the first value that cannot be added. The values added before it stay, and added
// reports them.
bool XJIntArray::AddUnique(const XJIntArray& other, bool* added)
{
    bool any = false;
    bool ok = true;
    const int n = other.m_iNumItems;
    for (int k = 0; k < n; ++k)
    {
        bool one = false;
        if (!AddUnique(other.m_pData[k], &one))
        {
            ok = false;
            break;
        }
        any = any || one;
    }
    if (added)
        *added = any;
    return ok;
}

// Returns the position of v, found or new, so -1 can only mean that growing failed.
int XJIntArray::AddUniqueNoGrow(int v, bool* added)
{
    if (added)
        *added = false;
    const int found = Find(v, 0, true);
    if (found >= 0)
        return found;
    if (m_iNumItems < m_iNumAllocated)
        m_pData[m_iNumItems++] = v;
    else if (!Add(v)) // no room reserved: grow instead of writing past the end
        return -1;
    if (added)
        *added = true;
    return m_iNumItems - 1;
}

bool XJIntArray::AddUniqueNoGrow(const XJIntArray& other, bool* added)
{
    bool any = false;
    bool ok = true;
    const int n = other.m_iNumItems;
    for (int k = 0; k < n; ++k)
    {
        bool one = false;
        if (AddUniqueNoGrow(other.m_pData[k], &one) < 0)
        {
            ok = false;
            break;
        }
        any = any || one;
    }
    if (added)
        *added = any;
    return ok;
}

// Compacts in place: w trails r, so nothing unread is overwritten. Removing 5 from [5, 7, 5, 9]
// writes 7 and 9 to the front and cuts the count to 2.
bool XJIntArray::RemoveValue(int v)
{
    int w = 0;
    for (int r = 0; r < m_iNumItems; ++r)
    {
        if (m_pData[r] != v)
            m_pData[w++] = m_pData[r];
    }
    const bool removed = w != m_iNumItems;
    m_iNumItems = w;
    return removed;
}

bool XJIntArray::RemoveValues(const XJIntArray& values)
{
    // Each removal would shift the list being walked, so an array removed from itself is simply
    // emptied.
    if (&values == this)
    {
        const bool any = m_iNumItems > 0;
        m_iNumItems = 0;
        return any;
    }
    bool any = false;
    for (int k = 0; k < values.m_iNumItems; ++k)
    {
        if (RemoveValue(values.m_pData[k]))
            any = true;
    }
    return any;
}

bool XJIntArray::RemoveValuesNotIn(const XJIntArray& other)
{
    if (other.m_iNumItems < 1)
    {
        Free();
        return true;
    }
    if (&other == this)
        return true;
    // The index is built over the other array, so compacting this one cannot disturb it. If it
    // cannot be built, this array is left unchanged.
    XJIntArrayLookup lookup(other);
    if (!lookup.Build())
        return false;
    int w = 0;
    for (int r = 0; r < m_iNumItems; ++r)
    {
        if (lookup.FindIndex(m_pData[r]) >= 0)
            m_pData[w++] = m_pData[r];
    }
    m_iNumItems = w;
    return true;
}

// Leaves the values ascending and single; their original order is lost. The comparison looks only
// at neighbours, so alreadySorted must be true to the data or separated repeats remain. False is
// also the answer for an empty array, and true does not say that anything was removed.
bool XJIntArray::RemoveDuplicates(bool alreadySorted)
{
    if (m_iNumItems < 1)
        return false;
    if (!alreadySorted)
        Sort(true);
    XJIntArray unique;
    if (!unique.SetSize(m_iNumItems, -1, false))
        return XJAllocationError("XJIntArray::RemoveDuplicates()", XJArrayImpl::kSourceFile,
                                 __LINE__);
    for (int k = 0; k < m_iNumItems; ++k)
    {
        if (k == 0 || m_pData[k] != m_pData[k - 1])
            unique.m_pData[unique.m_iNumItems++] = m_pData[k];
    }
    // Assigned only when something was dropped, because the assignment also takes over the grow
    // step of -1.
    if (unique.m_iNumItems < m_iNumItems)
        *this = unique;
    return true;
}

// Keeps duplicates, unlike AddSorted, which skips a value already present.
bool XJIntArray::InsertSorted(int v)
{
    int pos = 0;
    FindSorted(v, 0, -1, &pos);
    return Insert(pos, v);
}

bool XJIntArray::InsertSorted(const XJIntArray& values)
{
    // The loop below rereads the count of values, which would rise with each insertion and never
    // be reached if it walked this same array.
    if (&values == this)
    {
        const XJIntArray copy(values);
        return InsertSorted(copy);
    }
    for (int k = 0; k < values.m_iNumItems; ++k)
    {
        if (!InsertSorted(values.m_pData[k]))
            return false;
    }
    return true;
}

// Finds the smallest value from start upwards that is not in the array. For [1, 3, 4, 4, 7] and
// start 3 the candidate goes to 4, then 5, skips the second 4 and stops at 7, so 5 is returned.
// INT_MAX also comes back when everything from start up to it is taken.
int XJIntArray::GetFirstFreeValue(int start, bool sorted) const
{
    if (!sorted)
    {
        XJIntArray copy(*this);
        // Assignment does not report a refusal, so a differing count is the sign that the copy
        // failed.
        if (copy.m_iNumItems == m_iNumItems)
        {
            copy.Sort(false);
            return copy.GetFirstFreeValue(start, true);
        }
        // No room for a sorted copy: step through the values instead.
        int candidate = start;
        for (bool taken = true; taken;)
        {
            taken = Find(candidate) >= 0;
            if (taken && candidate == INT_MAX)
                return INT_MAX;
            if (taken)
                ++candidate;
        }
        return candidate;
    }
    int candidate = start;
    int pos = 0;
    const int found = FindSorted(candidate, 0, -1, &pos);
    if (found >= 0)
        pos = found;
    // From the first value not below start, each equal value moves it on.
    for (int k = pos; k < m_iNumItems; ++k)
    {
        const int v = m_pData[k];
        if (v < candidate)
            continue;
        if (v > candidate)
            break;
        if (candidate == INT_MAX)
            return INT_MAX;
        ++candidate;
    }
    return candidate;
}

// True also when v is already there, in which case nothing is inserted and pos is not written.
bool XJIntArray::AddSorted(int v, bool* added, int* pos)
{
    if (added)
        *added = false;
    int p = 0;
    if (FindSorted(v, 0, -1, &p) >= 0)
        return true;
    if (!Insert(p, v))
        return false;
    if (added)
        *added = true;
    if (pos)
        *pos = p;
    return true;
}

bool XJIntArray::AddSorted(const XJIntArray& values, bool* added)
{
    bool any = false;
    bool ok = true;
    const int n = values.m_iNumItems;
    for (int k = 0; k < n; ++k)
    {
        bool one = false;
        if (!AddSorted(values.m_pData[k], &one, nullptr))
        {
            ok = false;
            break;
        }
        any = any || one;
    }
    if (added)
        *added = any;
    return ok;
}

// Sorting a copy and dropping repeats gives the same array as adding every
// item in sorted order, in n log n instead of n squared.
void XJIntArray::GetSortedUnique(XJIntArray& dst) const
{
    // Sizing dst first would destroy the source when both are the same array.
    if (&dst == this)
    {
        XJIntArray unique;
        GetSortedUnique(unique);
        dst = unique;
        return;
    }
    // SetSize can also return false for an empty source; dst ends up empty either way.
    if (!dst.SetSize(m_iNumItems, -1, false))
    {
        dst.Free();
        dst.m_iGrowStep = -1;
        return;
    }
    XJArrayImpl::CopyItems(dst.m_pData, m_pData, m_iNumItems);
    XJSortInt(dst.m_pData, m_iNumItems);
    int n = 0;
    for (int k = 0; k < m_iNumItems; ++k)
    {
        if (n == 0 || dst.m_pData[k] != dst.m_pData[n - 1])
            dst.m_pData[n++] = dst.m_pData[k];
    }
    dst.m_iNumItems = n;
    // Gives back the room of the dropped repeats. If this allocation is refused, dst still holds
    // the right items in the longer buffer.
    dst.Resize(n, -1, false);
}

// False means that the range holds no items, and then min and max are not written.
bool XJIntArray::GetMinMax(int* min, int* max, int start, int n) const
{
    if (!ClampRange(start, n))
        return false;
    int lo = m_pData[start], hi = m_pData[start];
    for (int k = start + 1; k < start + n; ++k)
    {
        const int v = m_pData[k];
        if (v < lo)
            lo = v;
        if (v > hi)
            hi = v;
    }
    if (min)
        *min = lo;
    if (max)
        *max = hi;
    return true;
}

int XJIntArray::Sum(int start, int n) const
{
    if (!ClampRange(start, n))
        return 0;
    // Summed in 64 bits, then cut to the low 32, so a total outside the int range wraps: INT_MAX
    // and 1 give INT_MIN.
    int64_t sum = 0;
    for (int k = start; k < start + n; ++k)
        sum += m_pData[k];
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(sum)));
}

float XJIntArray::Average(int start, int n) const
{
    // Clamped here too, because the division needs the real number of items and n may have come in
    // as -1.
    if (m_iNumItems < 1 || n == 0 || !ClampRange(start, n))
        return 0.0f;
    return static_cast<float>(Sum(start, n)) / static_cast<float>(n);
}

// Builds a table from each value in use to a dense number from 0, in ascending order of the
// values. For [7, 2, 7, 5] and maxValue -1 the map has 8 entries: 2 maps to 0, 5 to 1, 7 to 2, the
// rest are -1, and highest is 2. Its size follows the largest value, not the number of items.
bool XJIntArray::GetCompactMap(int maxValue, XJIntArray& map, int* highest) const
{
    if (highest)
        *highest = -1;
    if (m_iNumItems < 1 || &map == this)
        return false;
    if (maxValue == -1)
        GetMinMax(nullptr, &maxValue, 0, -1);
    // INT_MAX is refused because maxValue + 1 would overflow. A negative maximum, as when all
    // items are negative, leaves nothing to map.
    if (maxValue < 0 || maxValue == INT_MAX || !map.SetSize(maxValue + 1, -1, true))
        return XJAllocationError("XJIntArray::CompactIndices()", XJArrayImpl::kSourceFile,
                                 __LINE__);
    map.Fill(-1);
    // Items outside 0..maxValue have no map entry.
    for (int k = 0; k < m_iNumItems; ++k)
    {
        const int v = m_pData[k];
        if (v >= 0 && v <= maxValue)
            map.m_pData[v] = 0;
    }
    int next = 0;
    // The first pass marked used values with 0; this one numbers them. Entries still at -1 were
    // not marked and are passed over.
    for (int v = 0; v <= maxValue; ++v)
    {
        if (map.m_pData[v] >= 0)
            map.m_pData[v] = next++;
    }
    if (highest)
        *highest = next - 1;
    return true;
}

// Replaces each value by its dense number: [7, 2, 7, 5] becomes [2, 0, 2, 1]. The upper bound is
// read back from the map, since a maxValue of -1 is resolved only inside GetCompactMap.
bool XJIntArray::CompactIndices(int maxValue, XJIntArray& map, int* highest)
{
    if (!GetCompactMap(maxValue, map, highest))
        return false;
    // Items outside the map stay as they are.
    const int last = map.GetNumItems() - 1;
    for (int k = 0; k < m_iNumItems; ++k)
    {
        const int v = m_pData[k];
        if (v >= 0 && v <= last)
            m_pData[k] = map.m_pData[v];
    }
    return true;
}

// Returns v itself when it is not in the array, else the next value above it that is free. For
// sorted [2, 3, 3, 4, 8] and v = 3, r starts at 4, stays there on a repeated 3, goes to 5 on the 4
// and stops at 8. The array is not reordered: unsorted values are read through a temporary index.
int XJIntArray::GetNextFreeValue(int v, bool sorted) const
{
    if (!m_pData || m_iNumItems < 1)
        return v;
    const int* index = nullptr;
    int* ownIndex = nullptr;
    int found;
    if (sorted)
    {
        found = XJFindSortedInt(m_pData, v, 0, m_iNumItems - 1, nullptr);
    }
    else
    {
        ownIndex = GetSortedIndices(true);
        if (!ownIndex)
        {
            // No memory for the index: probe value by value.
            int r = v;
            while (r < INT_MAX && Find(r, 0, true) >= 0)
                ++r;
            return r;
        }
        index = ownIndex;
        found = XJFindSortedIntIndexed(m_pData, index, v, 0, m_iNumItems - 1, nullptr);
    }
    int r = v;
    if (found >= 0 && v != INT_MAX)
    {
        r = v + 1;
        for (int k = found + 1; k < m_iNumItems; ++k)
        {
            const int item = index ? m_pData[index[k]] : m_pData[k];
            // A larger item leaves a gap at r. INT_MAX ends the walk as well, because item + 1
            // would overflow.
            if (item > r || item == INT_MAX)
                break;
            r = item + 1;
        }
    }
    delete[] ownIndex;
    return r;
}

// ---------------------------------------------------------------------------
// XJIntIndexArray

XJIntIndexArray::XJIntIndexArray(const XJIntIndexArray& other)
    : XJIntArray(), m_pIndex(nullptr), m_iNumIndexed(0)
{
    *this = other;
}

XJIntIndexArray::~XJIntIndexArray() { DeleteIndex(); }

void XJIntIndexArray::DeleteIndex()
{
    delete[] m_pIndex;
    m_pIndex = nullptr;
    m_iNumIndexed = 0;
}

// Copies the index along with the items. If there is no memory for it, the copy simply has none,
// and the non-const FindIndex builds it on demand.
XJIntIndexArray& XJIntIndexArray::operator=(const XJIntIndexArray& src)
{
    if (this == &src)
        return *this;
    DeleteIndex();
    if (src.m_iNumAllocated < 1)
    {
        Free();
        return *this;
    }
    if (!SetSize(src.m_iNumAllocated, -1, true))
        return *this;
    XJArrayImpl::CopyItems(m_pData, src.m_pData, src.m_iNumAllocated);
    m_iNumItems = src.m_iNumItems;
    m_iGrowStep = -1;
    if (src.m_pIndex && src.m_iNumIndexed > 0)
    {
        m_pIndex = new (std::nothrow) int[src.m_iNumIndexed];
        if (m_pIndex)
        {
            XJArrayImpl::CopyItems(m_pIndex, src.m_pIndex, src.m_iNumIndexed);
            m_iNumIndexed = src.m_iNumIndexed;
        }
    }
    return *this;
}

// An index holds positions in the present buffer, so this method, Resize, Free and Detach each
// drop it before the base class changes anything.
bool XJIntIndexArray::SetSize(int n, int growStep, bool setCount)
{
    DeleteIndex();
    return XJIntArray::SetSize(n, growStep, setCount);
}

bool XJIntIndexArray::Resize(int n, int growStep, bool setCount)
{
    DeleteIndex();
    return XJIntArray::Resize(n, growStep, setCount);
}

void XJIntIndexArray::Free()
{
    DeleteIndex();
    XJIntArray::Free();
}

int* XJIntIndexArray::Detach()
{
    DeleteIndex();
    return XJIntArray::Detach();
}

// An empty array has no index, so this returns false for it as well as when memory runs out.
bool XJIntIndexArray::BuildIndex()
{
    DeleteIndex();
    m_pIndex = GetSortedIndices(true);
    if (!m_pIndex)
        return false;
    m_iNumIndexed = m_iNumItems;
    return true;
}

// Builds the index on first use and again when the item count has changed. A value overwritten in
// place does not change the count, so this check does not notice it; BuildIndex has to be called
// then.
int XJIntIndexArray::FindIndex(int v)
{
    // An index over a different number of items cannot be right.
    if ((!m_pIndex || m_iNumIndexed != m_iNumItems) && !BuildIndex())
        return -1;
    // The cast selects the const overload, which does the search; without it this method would
    // call itself without end.
    return static_cast<const XJIntIndexArray&>(*this).FindIndex(v);
}

// Searches the index as it stands and never builds one, so -1 can also mean that there is no
// index.
int XJIntIndexArray::FindIndex(int v) const
{
    if (!m_pIndex || !m_pData || m_iNumIndexed < 1)
        return -1;
    const int k = XJFindSortedIntIndexed(m_pData, m_pIndex, v, 0, m_iNumIndexed - 1, nullptr);
    // The index may be older than the count, so a position that is no longer an item is rejected.
    if (k < 0 || m_pIndex[k] >= m_iNumItems)
        return -1;
    return m_pIndex[k];
}

// ---------------------------------------------------------------------------
// XJIntArrayLookup

XJIntArrayLookup::XJIntArrayLookup(const XJIntArray& array)
    : m_pArray(&array), m_pIndex(nullptr), m_pWrapper(nullptr), m_iNumIndexed(0)
{
}

XJIntArrayLookup::XJIntArrayLookup(const int* buffer, int n)
    : m_pArray(nullptr), m_pIndex(nullptr), m_pWrapper(nullptr), m_iNumIndexed(0)
{
    // If the wrapper cannot be allocated, m_pArray stays null, Build returns false and each search
    // answers -1.
    m_pWrapper = new (std::nothrow) XJIntArray;
    if (m_pWrapper)
    {
        // Borrowed: the caller's buffer must survive the wrapper.
        m_pWrapper->AttachShared(const_cast<int*>(buffer), n);
        m_pArray = m_pWrapper;
    }
}

XJIntArrayLookup::~XJIntArrayLookup()
{
    delete[] m_pIndex;
    if (m_pWrapper)
    {
        // Lets go of the caller's buffer, so that deleting the wrapper frees only the wrapper.
        m_pWrapper->Detach();
        delete m_pWrapper;
    }
}

bool XJIntArrayLookup::Build()
{
    delete[] m_pIndex;
    m_pIndex = nullptr;
    m_iNumIndexed = 0;
    if (!m_pArray || m_pArray->GetNumAllocated() < 1)
        return false;
    const int n = m_pArray->GetNumItems();
    // An array with room but no items still gets an index of one place: a non-null pointer marks
    // the index as built, and FindIndex then does not rebuild it on each call.
    m_pIndex = new (std::nothrow) int[n > 0 ? n : 1];
    // Noted: a lookup that cannot index finds nothing, which would else
    // read as a value that is not there.
    if (!m_pIndex)
    {
        XJNoteAllocationFailure();
        return false;
    }
    if (m_pArray->IsSorted())
    {
        for (int k = 0; k < n; ++k)
            m_pIndex[k] = k;
    }
    else
    {
        XJSortIndexByInt(m_pArray->GetData(), m_pIndex, n);
    }
    m_iNumIndexed = n;
    return true;
}

// Returns the position of v in the array, or -1. The index is built once, on the first search, so
// after the array has changed Build must be called again. Build also fails for a null m_pArray,
// which keeps the access below from being reached.
int XJIntArrayLookup::FindIndex(int v)
{
    if (!m_pIndex && !Build())
        return -1;
    const int* data = m_pArray->GetData();
    if (!data || m_iNumIndexed < 1)
        return -1;
    // k is a place in the sorted order; m_pIndex[k] turns it into the position in the array.
    const int k = XJFindSortedIntIndexed(data, m_pIndex, v, 0, m_iNumIndexed - 1, nullptr);
    return k >= 0 ? m_pIndex[k] : -1;
}

// ---------------------------------------------------------------------------
// XJUbyteArray

XJUbyteArray& XJUbyteArray::operator=(const XJUbyteArray& src)
{
    AssignFrom(src, true);
    return *this;
}

bool XJUbyteArray::AddGrow(const XJUbyteArray& other)
{
    return AddGrowItems(other.m_pData, other.m_iNumItems, "XJUbyteArray::AddGrow()");
}

bool XJUbyteArray::Insert(int i, const XJUbyteArray& other)
{
    return InsertItems(i, other.m_pData, other.m_iNumItems, "XJUbyteArray::Insert()");
}

bool XJUbyteArray::Insert(int i, uint8_t v) { return InsertItem(i, v, "XJUbyteArray::Insert()"); }

void XJUbyteArray::Remove(int start, int n) { RemoveItems(start, n); }

void XJUbyteArray::AppendNoGrow(const XJUbyteArray& other)
{
    AppendNoGrowItems(other.m_pData, other.m_iNumItems, "XJUbyteArray::AppendNoGrow()");
}

void XJUbyteArray::AppendNoGrow(const uint8_t* values, int n)
{
    AppendNoGrowItems(values, n, "XJUbyteArray::AppendNoGrow()");
}

bool XJUbyteArray::SetData(const void* bytes, int n, int start)
{
    return SetDataItems(static_cast<const uint8_t*>(bytes), n, start);
}

// Sets the bits of mask in each byte of the range and leaves the others: mask 0x04 turns 0x01 into
// 0x05. A negative n runs to the last item.
void XJUbyteArray::OrRange(uint8_t mask, int start, int n)
{
    if (!ClampRange(start, n))
        return;
    for (int k = start; k < start + n; ++k)
        m_pData[k] = static_cast<uint8_t>(m_pData[k] | mask);
}

void XJUbyteArray::AndNotRange(uint8_t mask, int start, int n)
{
    if (!ClampRange(start, n))
        return;
    // The complement is computed as an int, so the cast brings it back to 8 bits. Mask 0x06 gives
    // 0xF9, which turns 0x07 into 0x01.
    const uint8_t keep = static_cast<uint8_t>(~mask);
    for (int k = start; k < start + n; ++k)
        m_pData[k] = static_cast<uint8_t>(m_pData[k] & keep);
}

// Tells which bits occur anywhere in the range: 0x01 and 0x04 give 0x05. An empty or invalid range
// gives 0, the same as a range of zero bytes.
uint8_t XJUbyteArray::GetOrOfRange(int start, int n) const
{
    if (!ClampRange(start, n))
        return 0;
    uint8_t bits = 0;
    for (int k = start; k < start + n; ++k)
        bits = static_cast<uint8_t>(bits | m_pData[k]);
    return bits;
}
