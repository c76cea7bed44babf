/*
 * Implements the bodies of the vector and matrix arrays on top of the base template, which
 * supplies the shared buffer m_pData, its item count and its allocated count. Whole-array edits
 * pass straight to base helpers, while loads from other number types reserve room, write the
 * converted items and then raise the count. Two small range helpers settle start and count before
 * a pointer is offset: one refuses a bad source range, the other trims a transform range.
 * Resampling and interpolation rebuild the whole array from other arrays, and their result tells
 * whether that succeeded.
 */
#include "XJOVectorArrays.h"

#include "XJOCurves.h"
#include "XJONumericArrays.h"
#include "XJOSort.h"

#include <cmath>
#include <new>

namespace XJVectorArraysImpl
{
// Doubles beyond the float range (the undefined marker among them) become
// the float extremes instead of an undefined conversion.
inline float ToFloat(double v)
{
    if (v > FLT_MAX)
        return FLT_MAX;
    if (v < -FLT_MAX)
        return -FLT_MAX;
    // NaN fails both comparisons above and comes through the cast as NaN.
    return static_cast<float>(v);
}

// Settles n in place: -1 becomes everything from srcStart on, and any other negative count is
// refused. With 10 source items and srcStart 4, n = -1 becomes 6 and n = 7 is refused, not
// trimmed. srcStart may equal srcCount, which leaves a valid empty range.
inline bool SourceRange(int srcCount, int srcStart, int& n)
{
    if (srcStart < 0 || srcStart > srcCount)
        return false;
    if (n == -1)
        n = srcCount - srcStart;
    return n >= 0 && n <= srcCount - srcStart;
}

// start..start+n-1 within count items, n < 1 meaning to the last item.
inline bool TransformRange(int count, int& start, int& n)
{
    // start equal to count is refused, so an empty array stops here. A caller that appended
    // nothing and passes its old count as start therefore transforms nothing.
    if (start < 0 || start >= count)
        return false;
    // Comparing n with count - start avoids the overflow that start + n could give. With 8 items
    // and start 5, both n = 0 and n = 20 become 3.
    if (n < 1 || n > count - start)
        n = count - start;
    return true;
}

// More points than this from one resampling is a spacing error, not a curve.
const double kMaxResamplePoints = 1e9;
} // namespace XJVectorArraysImpl

// ---------------------------------------------------------------------------
// XJVectorArray

XJVectorArray& XJVectorArray::operator=(const XJVectorArray& src)
{
    AssignFrom(src, false);
    return *this;
}

bool XJVectorArray::AddGrow(const XJVectorArray& other)
{
    return AddGrowItems(other.m_pData, other.m_iNumItems, "XJVectorArray::AddGrow()");
}

bool XJVectorArray::AddGrow(const XJVector* src, int n)
{
    return AddGrowItems(src, n, "XJVectorArray::AddGrow()");
}

bool XJVectorArray::Insert(int i, const XJVectorArray& other)
{
    return InsertItems(i, other.m_pData, other.m_iNumItems, "XJVectorArray::Insert()");
}

bool XJVectorArray::Insert(int i, const XJVector& v)
{
    return InsertItem(i, v, "XJVectorArray::Insert()");
}

void XJVectorArray::Remove(int start, int n) { RemoveItems(start, n); }

void XJVectorArray::AppendNoGrow(const XJVectorArray& other)
{
    AppendNoGrowItems(other.m_pData, other.m_iNumItems, "XJVectorArray::AppendNoGrow()");
}

void XJVectorArray::AppendNoGrow(const XJVector* src, int n)
{
    AppendNoGrowItems(src, n, "XJVectorArray::AppendNoGrow()");
}

bool XJVectorArray::SetData(const XJVectorArray& src, int n, int destStart, int srcStart)
{
    // The default n of -1 is replaced by a real count here, so SetDataItems gets the settled
    // number.
    if (!XJVectorArraysImpl::SourceRange(src.m_iNumItems, srcStart, n))
        return false;
    // An empty source may have no buffer, so the offset is added only to a non-null pointer.
    return SetDataItems(src.m_pData ? src.m_pData + srcStart : nullptr, n, destStart);
}

bool XJVectorArray::SetData(const XJVectorDArray& src, int n, int destStart, int srcStart)
{
    if (!XJVectorArraysImpl::SourceRange(src.GetNumItems(), srcStart, n))
        return false;
    // An empty copy succeeds without touching the buffer, but a negative destStart still fails.
    if (n == 0)
        return destStart >= 0;
    if (!ReserveExact(destStart, n))
        return false;
    // n is above zero here, so the source has items and its buffer can be offset.
    const XJVectorD* from = src.GetData() + srcStart;
    for (int k = 0; k < n; ++k)
    {
        m_pData[destStart + k].Set(XJVectorArraysImpl::ToFloat(from[k].x),
                                   XJVectorArraysImpl::ToFloat(from[k].y),
                                   XJVectorArraysImpl::ToFloat(from[k].z));
    }
    RaiseCount(destStart + n);
    return true;
}

bool XJVectorArray::SetData(const float* xyz, int n, int start)
{
    // Tested before the pointer, so null xyz with n = 0 succeeds. A bare pointer carries no
    // length, so -1 does not mean "all" here and is refused below.
    if (n == 0)
        return start >= 0;
    if (!xyz || n < 0 || !ReserveExact(start, n))
        return false;
    // Vector k takes the floats at 3k, 3k + 1 and 3k + 2, so xyz must hold 3 * n values.
    for (int k = 0; k < n; ++k)
        m_pData[start + k].Set(xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]);
    RaiseCount(start + n);
    return true;
}

bool XJVectorArray::SetData(const double* xyz, int n, int start)
{
    if (n == 0)
        return start >= 0;
    if (!xyz || n < 0 || !ReserveExact(start, n))
        return false;
    for (int k = 0; k < n; ++k)
    {
        // Each component is narrowed on its own: 1e300 is stored as FLT_MAX, which makes the item
        // count as undefined.
        m_pData[start + k].Set(XJVectorArraysImpl::ToFloat(xyz[3 * k]),
                               XJVectorArraysImpl::ToFloat(xyz[3 * k + 1]),
                               XJVectorArraysImpl::ToFloat(xyz[3 * k + 2]));
    }
    RaiseCount(start + n);
    return true;
}

void XJVectorArray::SetComponent(int component, const XJFloatArray& values, int n, int destStart,
                                 int srcStart)
{
    // Bad arguments return silently, since the method has no result to report them with.
    if (component < 0 || component > 2)
        return;
    const int available = values.GetNumItems();
    if (srcStart < 0 || srcStart > available || destStart < 0 || destStart >= m_iNumItems)
        return;
    // Counts are trimmed, not refused. With 10 values, 5 items here and destStart 3, n = -1
    // becomes 10 and then 2.
    if (n < 0 || n > available - srcStart)
        n = available - srcStart;
    if (n > m_iNumItems - destStart)
        n = m_iNumItems - destStart;
    const float* from = values.GetData() + srcStart;
    for (int k = 0; k < n; ++k)
    {
        XJVector& v = m_pData[destStart + k];
        (component == 0 ? v.x : (component == 1 ? v.y : v.z)) = from[k];
    }
}

int XJVectorArray::Find(const XJVector& v, bool exact, int start) const
{
    if (!m_pData || start < 0 || start >= m_iNumItems)
        return -1;
    for (int k = start; k < m_iNumItems; ++k)
    {
        // exact compares with operator==, otherwise IsEqual decides. The first match from start
        // wins.
        if (exact ? m_pData[k] == v : m_pData[k].IsEqual(v))
            return k;
    }
    return -1;
}

int XJVectorArray::FindUndefined(int start) const
{
    if (!m_pData || start < 0)
        return -1;
    for (int k = start; k < m_iNumItems; ++k)
    {
        if (m_pData[k].IsUndefined())
            return k;
    }
    return -1;
}

int* XJVectorArray::GetSortedIndices(const int* order) const
{
    if (m_iNumAllocated < 1)
        return nullptr;
    // The buffer has the allocated length, but only the item count goes to the sort, and new
    // leaves the ints uninitialised, so read only the first m_iNumItems entries. Null means either
    // nothing allocated or no memory.
    int* index = new (std::nothrow) int[m_iNumAllocated];
    if (index)
        XJSortIndexByVector(m_pData, index, m_iNumItems, order);
    return index;
}

void XJVectorArray::AddToAll(float dx, float dy, float dz)
{
    const XJVector d(dx, dy, dz);
    for (int k = 0; k < m_iNumItems; ++k)
    {
        // Shifting an undefined item could make it look defined: FLT_MAX plus -1e38 is about
        // 2.4e38, below the 2.99e38 limit.
        if (!m_pData[k].IsUndefined())
            m_pData[k] += d;
    }
}

void XJVectorArray::ScaleComponents(float sx, float sy, float sz)
{
    for (int k = 0; k < m_iNumItems; ++k)
    {
        XJVector& v = m_pData[k];
        // Scaling would hide the marker too: half of FLT_MAX is about 1.7e38, an ordinary value.
        if (!v.IsUndefined())
            v.Set(v.x * sx, v.y * sy, v.z * sz);
    }
}

void XJVectorArray::Scale(float s)
{
    for (int k = 0; k < m_iNumItems; ++k)
    {
        if (!m_pData[k].IsUndefined())
            m_pData[k] *= s;
    }
}

XJVector XJVectorArray::Sum(int start, int n) const
{
    XJVector sum(0.0f, 0.0f, 0.0f);
    // A refused range gives the zero vector, the same result as a range holding only undefined
    // items.
    if (!ClampRange(start, n))
        return sum;
    for (int k = start; k < start + n; ++k)
    {
        if (!m_pData[k].IsUndefined())
            sum += m_pData[k];
    }
    return sum;
}

XJVector XJVectorArray::Average(int start, int n) const
{
    // n = 0 is turned away here because n is the divisor below.
    if (m_iNumItems < 1 || n == 0 || !ClampRange(start, n))
        return XJVector(0.0f, 0.0f, 0.0f);
    return Sum(start, n) / static_cast<float>(n);
}

void XJVectorArray::TransformPoints(const XJMatrix4& m, int start, int n)
{
    if (!XJVectorArraysImpl::TransformRange(m_iNumItems, start, n))
        return;
    for (int k = start; k < start + n; ++k)
        m_pData[k].TransformPoint(m);
}

void XJVectorArray::TransformVectors(const XJMatrix4& m, int start, int n)
{
    if (!XJVectorArraysImpl::TransformRange(m_iNumItems, start, n))
        return;
    for (int k = start; k < start + n; ++k)
        m_pData[k].TransformVector(m);
}

bool XJVectorArray::Resample(const XJVectorArray& polyline, bool keepVertices, float spacing)
{
    // The points are written into this array while the polyline is read, so resampling onto itself
    // works from a copy. The inner call sees two different objects and does not copy again.
    if (&polyline == this)
    {
        const XJVectorArray copy(polyline);
        return Resample(copy, keepVertices, spacing);
    }
    const int c = polyline.m_iNumItems;
    if (c < 1)
    {
        Free();
        return true;
    }
    const XJVector* P = polyline.m_pData;
    if (c > 1)
    {
        // A spacing of zero (or one far too fine for the curve) would never
        // finish.
        if (!(spacing > 0.0f) || !std::isfinite(spacing))
            return false;
        // Summed in double so that many short segments are not lost to rounding. A length of 10 at
        // spacing 1e-9 would need 1e10 points and is refused; the negated test also refuses a NaN
        // length.
        double length = 0.0;
        for (int k = 1; k < c; ++k)
            length += XJVector::Distance(P[k - 1], P[k]);
        if (!(length / spacing < XJVectorArraysImpl::kMaxResamplePoints))
            return false;
    }
    // The checks above leave the array as it was. From here the old items are gone, so a failed
    // growth returns false without them.
    m_iNumItems = 0;
    if (keepVertices && !SetSize(c, -1, false))
        return false;
    if (!SetGrow(m_iNumItems, P[0]))
        return false;
    if (!keepVertices)
    {
        // Each new point is where the path leaves a sphere of radius spacing around q, so the
        // distance is straight across corners. For (0,0), (1.5,0), (1.5,3) at spacing 1, the
        // second point is (1,0) and the third about (1.5,0.87), although the path between them is
        // about 1.37 long.
        XJVector q = P[0]; // the last point placed
        XJVector s = P[0]; // start of the part of the segment still to walk
        for (int k = 1; k < c; ++k)
        {
            const XJVector r = P[k];
            XJVector hit;
            // hit != q ends the loop when no progress is made, which would otherwise repeat the
            // same point forever.
            while (XJIntersectSegmentSphere(s, r, q, spacing, hit) && hit != q)
            {
                if (!SetGrow(m_iNumItems, hit))
                    return false;
                q = hit;
                s = hit;
            }
            // Only s moves on to the vertex; q stays, so the distance carries over into the next
            // segment. A remainder shorter than spacing at the end gets no point, so the last
            // vertex may be missing.
            s = r;
        }
        return true;
    }
    XJVector s = P[0];
    for (int k = 1; k < c; ++k)
    {
        const XJVector r = P[k];
        XJVector d = r - s;
        const float L = d.GetLength();
        // As spacing is above zero, this also keeps a zero-length segment away from Normalize.
        if (L >= spacing)
        {
            // The leftover length is split between both ends. For L = 10 and spacing 3, n is 3 and
            // a is 0.5, so points fall at 3.5 and 6.5, with gaps of 3.5, 3 and 3.5. The earlier
            // length check keeps n within int range.
            const int n = static_cast<int>(L / spacing);
            const float a = (L - static_cast<float>(n) * spacing) / 2.0f;
            d.Normalize();
            for (int j = 1; j < n; ++j)
            {
                if (!SetGrow(m_iNumItems, s + d * (a + static_cast<float>(j) * spacing)))
                    return false;
            }
        }
        // The vertex itself is stored, not a computed point, so it is kept exactly.
        if (!SetGrow(m_iNumItems, r))
            return false;
        s = r;
    }
    return true;
}

bool XJVectorArray::Interpolate(const XJVectorArray& a, const XJVectorArray& b, float t)
{
    if (a.m_iNumItems < 1)
    {
        Free();
        return true;
    }
    // b must cover a: refuse rather than read past its end.
    if (b.m_iNumItems < a.m_iNumItems)
        return false;
    const int n = a.m_iNumItems;
    if (!Resize(n, -1, true))
        return false;
    for (int i = 0; i < n; ++i)
    {
        // Both items are copied out before item i is written, which matters when this array is
        // also a or b.
        const XJVector av = a.m_pData[i], bv = b.m_pData[i];
        if (av.IsUndefined() || bv.IsUndefined())
            m_pData[i].SetUndefined();
        else
            m_pData[i] = (bv - av) * t + av;
    }
    return true;
}

// ---------------------------------------------------------------------------
// XJVectorDArray

XJVectorDArray& XJVectorDArray::operator=(const XJVectorDArray& src)
{
    AssignFrom(src, false);
    return *this;
}

bool XJVectorDArray::AddGrow(const XJVectorDArray& other)
{
    return AddGrowItems(other.m_pData, other.m_iNumItems, "XJVectorDArray::AddGrow()");
}

bool XJVectorDArray::Insert(int i, const XJVectorDArray& other)
{
    return InsertItems(i, other.m_pData, other.m_iNumItems, "XJVectorDArray::Insert()");
}

bool XJVectorDArray::Insert(int i, const XJVectorD& v)
{
    return InsertItem(i, v, "XJVectorDArray::Insert()");
}

void XJVectorDArray::Remove(int start, int n) { RemoveItems(start, n); }

void XJVectorDArray::AppendNoGrow(const XJVectorDArray& other)
{
    AppendNoGrowItems(other.m_pData, other.m_iNumItems, "XJVectorDArray::AppendNoGrow()");
}

void XJVectorDArray::AppendNoGrow(const XJVectorD* src, int n)
{
    AppendNoGrowItems(src, n, "XJVectorDArray::AppendNoGrow()");
}

bool XJVectorDArray::SetData(const XJVectorDArray& src, int n, int destStart, int srcStart)
{
    if (!XJVectorArraysImpl::SourceRange(src.m_iNumItems, srcStart, n))
        return false;
    return SetDataItems(src.m_pData ? src.m_pData + srcStart : nullptr, n, destStart);
}

bool XJVectorDArray::SetData(const double* xyz, int n, int start)
{
    if (n == 0)
        return start >= 0;
    if (!xyz || n < 0 || !ReserveExact(start, n))
        return false;
    // Source and items are both double, so nothing is clamped, unlike in XJVectorArray.
    for (int k = 0; k < n; ++k)
        m_pData[start + k].Set(xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]);
    RaiseCount(start + n);
    return true;
}

bool XJVectorDArray::SetData(const XJVectorArray& src, int n, int destStart, int srcStart)
{
    if (!XJVectorArraysImpl::SourceRange(src.GetNumItems(), srcStart, n))
        return false;
    if (n == 0)
        return destStart >= 0;
    if (!ReserveExact(destStart, n))
        return false;
    const XJVector* from = src.GetData() + srcStart;
    for (int k = 0; k < n; ++k)
        m_pData[destStart + k].Set(from[k].x, from[k].y, from[k].z);
    RaiseCount(destStart + n);
    return true;
}

void XJVectorDArray::AddToAll(double dx, double dy, double dz)
{
    const XJVectorD d(dx, dy, dz);
    for (int k = 0; k < m_iNumItems; ++k)
    {
        // Undefined items are skipped for the same reason as in XJVectorArray: 1.2e308 shifted by
        // -5e307 would fall below the 1e308 limit.
        if (!m_pData[k].IsUndefined())
            m_pData[k] += d;
    }
}

void XJVectorDArray::TransformPoints(const XJMatrix4& m, int start, int n)
{
    if (!XJVectorArraysImpl::TransformRange(m_iNumItems, start, n))
        return;
    for (int k = start; k < start + n; ++k)
        m_pData[k].TransformPoint(m);
}

void XJVectorDArray::TransformPoints(const XJMatrix4D& m, int start, int n)
{
    // A start outside the items leaves the array untouched, and the caller gets no sign of it.
    if (!XJVectorArraysImpl::TransformRange(m_iNumItems, start, n))
        return;
    for (int k = start; k < start + n; ++k)
        m_pData[k].TransformPoint(m);
}

void XJVectorDArray::TransformVectors(const XJMatrix4& m, int start, int n)
{
    if (!XJVectorArraysImpl::TransformRange(m_iNumItems, start, n))
        return;
    for (int k = start; k < start + n; ++k)
        m_pData[k].TransformVector(m);
}

void XJVectorDArray::TransformVectors(const XJMatrix4D& m, int start, int n)
{
    if (!XJVectorArraysImpl::TransformRange(m_iNumItems, start, n))
        return;
    // The type of m selects the TransformVector overload; the range rules are the same for both
    // matrix types.
    for (int k = start; k < start + n; ++k)
        m_pData[k].TransformVector(m);
}

// ---------------------------------------------------------------------------
// XJMatrix4Array

XJMatrix4Array& XJMatrix4Array::operator=(const XJMatrix4Array& src)
{
    AssignFrom(src, false);
    return *this;
}

void XJMatrix4Array::SetIdentity()
{
    // The item count does not change: with 3 items and room for 8, eight matrices are set and the
    // array still holds 3.
    for (int k = 0; k < m_iNumAllocated; ++k)
        m_pData[k].SetIdentity();
}

int XJMatrix4Array::Find(const XJMatrix4& m) const
{
    if (!m_pData)
        return -1;
    // Stops at the item count, so an identity in the spare room is not found. Unlike the vector
    // search, there is no tolerant mode.
    for (int k = 0; k < m_iNumItems; ++k)
    {
        if (m_pData[k] == m)
            return k;
    }
    return -1;
}
