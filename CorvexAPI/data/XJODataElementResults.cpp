// Element results: 1D and 3D items per element, their per-part holders and
// the model-level result.
#include "XJODataElementResults.h"

#include <cstring>
#include <new>

#include "XJOTolerance.h"

namespace XJDataElementResultsImpl
{
const char* const kSourceFile = "XJODataElementResults";

// Values above XJ_FLOAT_UNDEFINED_LIMIT mark entries without a result. A NaN fails the comparison
// and so counts as defined.
inline bool IsDefined(float v)
{
    return !(v > XJ_FLOAT_UNDEFINED_LIMIT);
}

// Grows a slot array to count with empty slots; never shrinks.
template <class A> bool GrowSlots(A& slots, int count)
{
    if (count <= slots.GetNumItems())
        return true;
    return slots.SetSize(count);
}

// Puts item into slot i and takes ownership of it. The array grows as needed: slot 5 of a two-slot
// array gives six slots, with 2 to 4 empty. On false nothing was stored, and the item still
// belongs to the caller.
template <class A, class T> bool SetSlot(A& slots, int i, T item)
{
    if (i < 0 || !GrowSlots(slots, i + 1))
        return false;
    T old = slots[i];
    // Storing the pointer a slot already holds must not delete it, or the slot would be left
    // pointing at a dead object.
    if (old != item)
        delete old;
    slots[i] = item;
    return true;
}

template <class A> bool ResizeSlots(A& slots, int count)
{
    if (count < 0)
        count = 0;
    if (count < slots.GetNumItems())
        return slots.RemoveFrom(count);
    return GrowSlots(slots, count);
}

template <class A> bool InsertSlots(A& slots, int index, int count)
{
    const int old = slots.GetNumItems();
    // An array without slots holds no results of this kind, so there is nothing to shift and it
    // stays empty.
    if (old == 0)
        return true;
    if (index >= old)
        return GrowSlots(slots, index + count);
    if (!slots.SetSize(old + count))
        return false;
    auto* data = slots.GetData();
    // Source and target overlap whenever more slots move than are inserted, hence memmove. It
    // moves the bare pointers, so no item is copied or deleted.
    std::memmove(static_cast<void*>(data + index + count), static_cast<const void*>(data + index),
                 static_cast<size_t>(old - index) * sizeof(*data));
    // The gap can still hold the old copies of pointers that have moved up. They are overwritten
    // without a delete, because the moved slots now own those items.
    for (int k = index; k < index + count; ++k)
        data[k] = nullptr;
    return true;
}

// The indices must be ascending and distinct. Working from the back keeps the smaller ones valid:
// for {1, 3}, slot 3 goes first and slot 1 is still where it was.
template <class A> void RemoveSlots(A& slots, const XJIntArray& indices)
{
    if (slots.GetNumItems() == 0)
        return;
    for (int k = indices.GetNumItems() - 1; k >= 0; --k)
    {
        const int i = indices[k];
        // The 1D and 3D arrays can differ in length, so an index valid for one may lie past the
        // end of the other and is skipped there.
        if (i >= 0 && i < slots.GetNumItems())
            slots.RemoveAt(i, 1, true);
    }
}
} // namespace XJDataElementResultsImpl

namespace XJER = XJDataElementResultsImpl;

// ---------------------------------------------------------------------------
// XJDataElementResult1D

XJDataElementResult1D::XJDataElementResult1D()
    : XJObject("XJDataElementResult1D"), m_bLocalPositions(true), m_bUseFilter(false)
{
}

XJDataElementResult1D::~XJDataElementResult1D() {}

// Appends to both arrays, so that value k belongs to position k.
bool XJDataElementResult1D::Add(const XJVector& position, float value)
{
    const bool positionStored = m_positions.SetGrow(m_positions.GetNumItems(), position);
    const bool valueStored = m_values.SetGrow(m_values.GetNumItems(), value);
    return positionStored && valueStored;
}

bool XJDataElementResult1D::SetNumEntries(int n)
{
    if (n < 1)
    {
        m_positions.Free();
        m_values.Free();
        return true;
    }
    return m_positions.Resize(n, -1, true) && m_values.Resize(n, -1, true);
}

void XJDataElementResult1D::Scale(float factor)
{
    if (XJFloatEqual(factor, 1.0f))
        return;
    float* v = m_values.GetData();
    const int n = m_values.GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        // Scaling an undefined marker by a small factor could bring it under the limit and turn it
        // into a seemingly real result.
        if (XJER::IsDefined(v[i]))
            v[i] *= factor;
    }
}

bool XJDataElementResult1D::Copy(const XJDataElementResult1D& other)
{
    if (&other == this)
        return true;
    m_positions = other.m_positions;
    m_values = other.m_values;
    m_bLocalPositions = other.m_bLocalPositions;
    // The array assignments give no status here, so a differing count is how a failed copy is
    // noticed.
    return m_positions.GetNumItems() == other.m_positions.GetNumItems() &&
           m_values.GetNumItems() == other.m_values.GetNumItems();
}

// ---------------------------------------------------------------------------
// XJDataElementResult3D

XJDataElementResult3D::XJDataElementResult3D()
    : XJObject("XJDataElementResult3D"), m_bLocalPositions(true), m_bLocalVectors(false),
      m_bUseFilter(false)
{
}

XJDataElementResult3D::~XJDataElementResult3D() {}

bool XJDataElementResult3D::Add(const XJVector& position, const XJVector& vector, int kind)
{
    const bool a = m_positions.SetGrow(m_positions.GetNumItems(), position);
    const bool b = m_vectors.SetGrow(m_vectors.GetNumItems(), vector);
    const bool c = m_kinds.Add(kind);
    return a && b && c;
}

// Colours are appended to their own array, which Add leaves alone. Colour k therefore matches
// entry k only if each earlier entry also got a colour, through this method or SetNumEntries.
bool XJDataElementResult3D::AddWithColor(const XJVector& position, const XJVector& vector, int kind,
                                         const XJColor& color)
{
    if (!Add(position, vector, kind))
        return false;
    return m_colors.SetAt(m_colors.GetNumItems(), color);
}

bool XJDataElementResult3D::SetNumEntries(int n)
{
    if (n < 1)
    {
        m_positions.Free();
        m_vectors.Free();
        m_kinds.Free();
        m_colors.SetSize(0);
        return true;
    }
    if (!m_positions.Resize(n, -1, true) || !m_vectors.Resize(n, -1, true) ||
        !m_kinds.Resize(n, -1, true) || !m_colors.SetSize(n))
        return false;
    // Kinds and colours are reset for all n entries, including those that were there before, so
    // set the size first and fill in afterwards.
    m_kinds.Fill(1);
    const XJColor white(255, 255, 255);
    for (int i = 0; i < n; ++i)
        m_colors[i] = white;
    return true;
}

void XJDataElementResult3D::Scale(float factor)
{
    XJVector* v = m_vectors.GetData();
    const int n = m_vectors.GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        if (!v[i].IsUndefined())
            v[i] *= factor;
    }
}

bool XJDataElementResult3D::Copy(const XJDataElementResult3D& other)
{
    if (&other == this)
        return true;
    m_positions = other.m_positions;
    m_vectors = other.m_vectors;
    m_bLocalPositions = other.m_bLocalPositions;
    m_bLocalVectors = other.m_bLocalVectors;
    m_bUseFilter = other.m_bUseFilter;
    m_kinds = other.m_kinds;
    // The colour count is taken from the source's colours and not from its vectors, since entries
    // made with Add have none.
    const int n = other.m_colors.GetNumItems();
    if (!m_colors.SetSize(n))
        return false;
    for (int i = 0; i < n; ++i)
        m_colors[i] = other.m_colors[i];
    return m_positions.GetNumItems() == other.m_positions.GetNumItems() &&
           m_vectors.GetNumItems() == other.m_vectors.GetNumItems() &&
           m_kinds.GetNumItems() == other.m_kinds.GetNumItems();
}

// ---------------------------------------------------------------------------
// XJDataPartElementResult

XJDataPartElementResult::XJDataPartElementResult()
    : XJRefCountClass("XJDataPartElementResult"), m_bMappedToElements(true),
      m_xRange(-1e30f, 1e30f), m_yRange(-1e30f, 1e30f), m_zRange(-1e30f, 1e30f),
      m_vectorColor(255, 255, 255), m_bUseVectorColor(false), m_fScaleFactor(1.0f)
{
}

XJDataPartElementResult::~XJDataPartElementResult()
{
    m_ap1DItems.RemoveFrom(0);
    m_ap3DItems.RemoveFrom(0);
}

// Counts entries, not items: slots holding 3 entries, nothing and 2 entries give 5.
int XJDataPartElementResult::GetNum1DEntries() const
{
    int sum = 0;
    for (int i = 0; i < m_ap1DItems.GetNumItems(); ++i)
        sum += m_ap1DItems[i] ? m_ap1DItems[i]->GetNumEntries() : 0;
    return sum;
}

int XJDataPartElementResult::GetNum3DEntries() const
{
    int sum = 0;
    for (int i = 0; i < m_ap3DItems.GetNumItems(); ++i)
        sum += m_ap3DItems[i] ? m_ap3DItems[i]->GetNumEntries() : 0;
    return sum;
}

// The holder takes over the item and deletes the one it replaces; null empties the slot.
bool XJDataPartElementResult::Set1DItem(int i, XJDataElementResult1D* item)
{
    return XJER::SetSlot(m_ap1DItems, i, item);
}

bool XJDataPartElementResult::Set3DItem(int i, XJDataElementResult3D* item)
{
    return XJER::SetSlot(m_ap3DItems, i, item);
}

bool XJDataPartElementResult::Add1DItem(XJDataElementResult1D* item)
{
    return m_ap1DItems.Add(item) >= 0;
}

bool XJDataPartElementResult::Add3DItem(XJDataElementResult3D* item)
{
    return m_ap3DItems.Add(item) >= 0;
}

bool XJDataPartElementResult::Resize1DItems(int count)
{
    return XJER::ResizeSlots(m_ap1DItems, count);
}

bool XJDataPartElementResult::Resize3DItems(int count)
{
    return XJER::ResizeSlots(m_ap3DItems, count);
}

// Shifts both arrays alike, so that a slot number keeps meaning the same in each. An array with no
// slots is left as it is.
bool XJDataPartElementResult::InsertItemSlots(int index, int count)
{
    if (index < 0 || count < 0)
        return false;
    if (count == 0)
        return true;
    return XJER::InsertSlots(m_ap1DItems, index, count) &&
           XJER::InsertSlots(m_ap3DItems, index, count);
}

bool XJDataPartElementResult::RemoveItems(const XJIntArray& indices)
{
    XJER::RemoveSlots(m_ap1DItems, indices);
    XJER::RemoveSlots(m_ap3DItems, indices);
    return true;
}

// Widens the range passed in without resetting it, so one range can be gathered over several
// holders. The result tells whether the range is valid afterwards, including what it held before
// the call.
bool XJDataPartElementResult::GetValueRange(XJFloatRange& range) const
{
    for (int i = 0; i < m_ap1DItems.GetNumItems(); ++i)
    {
        const XJDataElementResult1D* item = m_ap1DItems[i];
        if (!item)
            continue;
        const float* v = item->GetValues().GetData();
        const int n = item->GetNumEntries();
        for (int k = 0; k < n; ++k)
            range.Add(v[k]);
    }
    return range.IsValid();
}

bool XJDataPartElementResult::GetVectorLengthRange(XJFloatRange& range) const
{
    for (int i = 0; i < m_ap3DItems.GetNumItems(); ++i)
    {
        const XJDataElementResult3D* item = m_ap3DItems[i];
        if (!item)
            continue;
        const int n = item->GetNumEntries();
        for (int k = 0; k < n; ++k)
        {
            const XJVector& v = item->GetVector(k);
            // The length of an undefined vector would swamp the real maximum. A defined vector (3,
            // 4, 0) adds 5.
            if (!v.IsUndefined())
                range.Add(v.GetLength());
        }
    }
    return range.IsValid();
}

// Makes deep copies of the items, slot by slot; this holder's ranges, vector colour and scale
// factor stay as they are. After a failure it keeps the items copied so far and the remaining
// slots are empty.
bool XJDataPartElementResult::Copy(const XJDataPartElementResult& other)
{
    // Without this test, copying a holder onto itself would empty the source before it is read.
    if (&other == this)
        return true;
    m_ap1DItems.RemoveFrom(0);
    m_ap3DItems.RemoveFrom(0);
    const int n1 = other.m_ap1DItems.GetNumItems();
    const int n3 = other.m_ap3DItems.GetNumItems();
    if (!XJER::GrowSlots(m_ap1DItems, n1) || !XJER::GrowSlots(m_ap3DItems, n3))
        return XJAllocationError("XJDataPartElementResult::Copy", XJER::kSourceFile, __LINE__);
    for (int i = 0; i < n1; ++i)
    {
        const XJDataElementResult1D* from = other.m_ap1DItems[i];
        // The slots were just created empty, so an empty source slot needs no write and positions
        // still correspond.
        if (!from)
            continue;
        XJDataElementResult1D* item = new (std::nothrow) XJDataElementResult1D();
        if (!item || !item->Copy(*from))
        {
            // The item is not in a slot yet, so nothing else would free it. Deleting null is
            // harmless when the allocation itself failed.
            delete item;
            return XJAllocationError("XJDataPartElementResult::Copy", XJER::kSourceFile, __LINE__);
        }
        m_ap1DItems[i] = item;
    }
    for (int i = 0; i < n3; ++i)
    {
        const XJDataElementResult3D* from = other.m_ap3DItems[i];
        if (!from)
            continue;
        XJDataElementResult3D* item = new (std::nothrow) XJDataElementResult3D();
        if (!item || !item->Copy(*from))
        {
            delete item;
            return XJAllocationError("XJDataPartElementResult::Copy", XJER::kSourceFile, __LINE__);
        }
        m_ap3DItems[i] = item;
    }
    return true;
}

// ---------------------------------------------------------------------------
// XJDataElementResult

XJDataElementResult::XJDataElementResult() : XJRefCountClass("XJDataElementResult") {}

XJDataElementResult::~XJDataElementResult()
{
    m_apPartResults.RemoveFrom(0);
}

bool XJDataElementResult::SetPartResult(int i, XJDataPartElementResult* result)
{
    if (i < 0 || !XJER::GrowSlots(m_apPartResults, i + 1))
        return false;
    // Part results are reference counted and may have other holders, so the exchange is left to
    // the array's Replace and does not use the plain delete of SetSlot.
    m_apPartResults.Replace(i, result);
    return true;
}

bool XJDataElementResult::AddPartResult(XJDataPartElementResult* result)
{
    return m_apPartResults.Add(result) >= 0;
}

// Drops the part results from start to the end: with five parts, start 2 keeps parts 0 and 1, and
// start 0 empties the result.
void XJDataElementResult::RemovePartResults(int start)
{
    m_apPartResults.RemoveFrom(start);
}
