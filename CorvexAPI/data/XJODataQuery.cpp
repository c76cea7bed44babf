/*
 * Stores what callers ask of a data interface and settles who owns each piece of it. Id lists and
 * reader data are separate copies that a specification deletes itself, while geometries are shared
 * through references. The geometry and query specifications copy themselves through their own
 * setters and getters, so a copy follows the same ownership rules as a fresh request. Several of
 * the copying functions can be handed the specification's own data and need their guards for that
 * case.
 */
#include "XJODataQuery.h"

// The explicit instantiation below looks into the geometry, its parts,
// nodes and elements.
#include "XJODataFEMElements.h"
#include "XJODisplayGeometry.h"

#include <new>

// ---------------------------------------------------------------------------
// XJFEMGeometrySpec

XJFEMGeometrySpec::XJFEMGeometrySpec()
    : m_iGeometryID(-1), m_iStateID(-1), m_iFEMModelID(-1), m_pPartIDs(nullptr), m_pSetIDs(nullptr),
      m_pReaderData(nullptr), m_iOption(0)
{
}

XJFEMGeometrySpec::XJFEMGeometrySpec(const XJFEMGeometrySpec& other)
    : m_iGeometryID(other.m_iGeometryID), m_iStateID(other.m_iStateID),
      m_iFEMModelID(other.m_iFEMModelID), m_pPartIDs(nullptr), m_pSetIDs(nullptr),
      m_pReaderData(nullptr), m_iOption(other.m_iOption)
{
    // The pointers start as null so that these calls create separate objects; copying the
    // addresses instead would leave two destructors deleting the same list.
    SetPartIDs(other.m_pPartIDs);
    SetSetIDs(other.m_pSetIDs);
    SetReaderData(other.m_pReaderData);
}

XJFEMGeometrySpec::~XJFEMGeometrySpec()
{
    delete m_pPartIDs;
    delete m_pSetIDs;
    delete m_pReaderData;
}

// Brings target in line with ids and keeps null apart from empty: null removes the list, while an
// empty list leaves an allocated one with zero ids. An existing array is reused, so a pointer from
// GetPartIDs() survives a change from one list to another, but not a change to null.
bool XJFEMGeometrySpec::CopyIDs(XJIntArray*& target, const XJIntArray* ids, const char* location)
{
    if (!ids)
    {
        delete target;
        target = nullptr;
        return true;
    }
    // A caller that hands back the pointer it got from GetPartIDs() or GetSetIDs() ends up here,
    // and nothing changes.
    if (target == ids)
        return true;
    if (!target)
    {
        target = new (std::nothrow) XJIntArray;
        if (!target)
            return XJAllocationError(location, "XJODataQuery", __LINE__);
    }
    *target = *ids;
    return true;
}

void XJFEMGeometrySpec::SetPartIDs(const XJIntArray* ids)
{
    CopyIDs(m_pPartIDs, ids, "XJFEMGeometrySpec::SetPartIDs()");
}

void XJFEMGeometrySpec::SetSetIDs(const XJIntArray* ids)
{
    CopyIDs(m_pSetIDs, ids, "XJFEMGeometrySpec::SetSetIDs()");
}

// CreateCopy() is virtual, so the reader's derived class decides what gets copied. The copy
// belongs to this specification; the caller keeps the object it passed in.
void XJFEMGeometrySpec::SetReaderData(const XJFEMReaderData* data)
{
    // Copy first: the object given may be the one held.
    XJFEMReaderData* copy = data ? data->CreateCopy() : nullptr;
    delete m_pReaderData;
    m_pReaderData = copy;
}

// ---------------------------------------------------------------------------
// XJFEMResultSpec

XJFEMResultSpec::XJFEMResultSpec()
    : m_iStateID(-1), m_iFEMModelID(-1), m_iResultID(-1), m_iResultSectionID(-1),
      m_iRemoteArgument(1), m_pGeometry(nullptr)
{
}

XJFEMResultSpec::XJFEMResultSpec(const XJFEMResultSpec& other)
    : m_iStateID(other.m_iStateID), m_iFEMModelID(other.m_iFEMModelID),
      m_iResultID(other.m_iResultID), m_iResultSectionID(other.m_iResultSectionID),
      m_iRemoteArgument(other.m_iRemoteArgument), m_pGeometry(other.m_pGeometry)
{
}

XJFEMResultSpec::~XJFEMResultSpec() = default;

void XJFEMResultSpec::SetGeometry(XJRefCountClass* geometry)
{
    m_pGeometry.Reset(geometry);
}

// ---------------------------------------------------------------------------
// XJFEMSetSpec

XJFEMSetSpec::XJFEMSetSpec() : m_iSetID(-1) {}

XJFEMSetSpec::XJFEMSetSpec(const XJFEMSetSpec& other) : m_iSetID(other.m_iSetID)
{
    CopyFrom(other);
}

XJFEMSetSpec& XJFEMSetSpec::operator=(const XJFEMSetSpec& other)
{
    // CopyFrom() empties this list before it counts the other one, so without the test a
    // self-assignment would count 0 geometries and lose them all.
    if (this != &other)
    {
        m_iSetID = other.m_iSetID;
        CopyFrom(other);
    }
    return *this;
}

XJFEMSetSpec::~XJFEMSetSpec()
{
    ReleaseGeometries();
}

void XJFEMSetSpec::ReleaseGeometries()
{
    m_apGeometries.RemoveFrom(0);
}

bool XJFEMSetSpec::AddGeometry(XJRefCountClass* geometry)
{
    // Add() gives the position of the new entry, so 0 already means success and only a negative
    // value is a failure.
    return m_apGeometries.Add(geometry) >= 0;
}

// Releasing first makes this a replacement instead of an append. The order is kept because
// FindGeometry() returns the first match.
void XJFEMSetSpec::CopyFrom(const XJFEMSetSpec& other)
{
    ReleaseGeometries();
    const int n = other.m_apGeometries.GetNumItems();
    for (int i = 0; i < n; ++i)
        AddGeometry(other.m_apGeometries[i]);
}

// ---------------------------------------------------------------------------
// XJFEMQuerySpec

XJFEMQuerySpec::XJFEMQuerySpec()
    : m_iResultSectionID(-1), m_iDimension(1), m_iMapping(99), m_iFEMModelID(-1),
      m_pGeometry(nullptr)
{
}

XJFEMQuerySpec::XJFEMQuerySpec(const XJFEMQuerySpec& other)
    : m_aiResultIDs(other.m_aiResultIDs), m_iResultSectionID(other.m_iResultSectionID),
      m_aiStateIDs(other.m_aiStateIDs), m_iDimension(other.m_iDimension),
      m_iMapping(other.m_iMapping), m_iFEMModelID(other.m_iFEMModelID), m_pGeometry(nullptr)
{
    // The copy gets its own items, so ResolveItemIndices() on it leaves the indices in the
    // original as they were.
    other.GetItems(m_aItems);
    SetGeometry(other.m_pGeometry.Get());
}

XJFEMQuerySpec::~XJFEMQuerySpec() = default;

void XJFEMQuerySpec::SetGeometry(XJRefCountClass* geometry)
{
    m_pGeometry.Reset(geometry);
}

void XJFEMQuerySpec::SetItems(const XJFEMQueryItemArray& items)
{
    if (&items == &m_aItems)
        return;
    const int n = items.GetNumItems();
    if (!m_aItems.SetSize(n))
        return;
    for (int i = 0; i < n; ++i)
        m_aItems[i] = items[i];
}

// Replaces the caller's list instead of appending to it; if that list cannot be resized, no item
// is copied.
void XJFEMQuerySpec::GetItems(XJFEMQueryItemArray& items) const
{
    if (&items == &m_aItems)
        return;
    const int n = m_aItems.GetNumItems();
    if (!items.SetSize(n))
        return;
    for (int i = 0; i < n; ++i)
        items[i] = m_aItems[i];
}

void XJFEMQuerySpec::SetItem(const XJFEMQueryItem& item)
{
    // The item may live in the list being replaced.
    const XJFEMQueryItem copy = item;
    if (m_aItems.SetSize(1))
        m_aItems[0] = copy;
}

#include "XJODataFEMGeometry.h"

// Compiled here once against the real geometry, so a member the resolver
// relies on cannot go missing unnoticed.
template bool XJFEMQuerySpec::ResolveItemIndices<XJDataFEMGeometry>();
