/*
 * Holds the records through which a FEM reader and its caller exchange data, together with a
 * reader base class whose requests fail until a derived class answers them. Request records say
 * what is wanted, while info, node, element, set and block records carry the data back. Records
 * own their arrays through raw pointers: id lists are deep copied on the way in, while plain
 * buffers are taken over from the caller. Assignment first drops pointers that both records hold,
 * then allocates, then copies, and that order must stay. Query values are gathered in a collection
 * that can be filtered and sorted by one key. Where memory runs out, the allocating methods return
 * false and leave the record empty.
 */
#include "XJOFEMReader.h"

#include "XJOAllocation.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataQuery.h"
#include "XJOFEMInterface.h"
#include "XJOInfoHandler.h"
#include "XJOTrace.h"

#include <algorithm>
#include <cfloat>
#include <new>

namespace XJFEMReaderImpl
{
// A copy of the list, or null for none (also when memory runs out: the
// reader then sees the list as not given).
XJIntArray* CopyList(const XJIntArray* ids)
{
    if (!ids)
        return nullptr;
    // The nothrow form returns null when memory runs out, so a failed copy ends as a missing list
    // and no exception reaches the setters.
    XJIntArray* copy = new (std::nothrow) XJIntArray();
    if (!copy)
        return nullptr;
    *copy = *ids;
    // The list assignment gives no result to test, so a copy that could not grow shows only in its
    // count. A shortened list would silently narrow a request or an info record, so it is thrown
    // away.
    if (copy->GetNumItems() != ids->GetNumItems())
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Gives a record its own copy of a caller's list, so the caller keeps ownership of ids and may
// change or free it afterwards. A null ids clears the held list, and so does a copy that fails.
void ReplaceList(XJIntArray*& held, const XJIntArray* ids)
{
    // Setting a list to itself has to stop here, because the next step deletes the held list and
    // the copy would then read freed memory.
    if (held == ids)
        return;
    delete held;
    held = CopyList(ids);
}

// Takes ownership of a buffer that must come from new[], since it is later released with delete[].
// No length is passed, so the count in the owning record has to match the new buffer by other
// means.
template <class T> void TakeBuffer(T*& held, T* buffer)
{
    // Handing back the buffer that is already held must not free it. A null buffer simply releases
    // the old one.
    if (held != buffer)
        delete[] held;
    held = buffer;
}

// Drops this record's claim on a buffer the other record holds too, so that
// an assignment never frees what the other still uses.
template <class T> void Unshare(T*& mine, const T* theirs)
{
    if (mine && mine == theirs)
        mine = nullptr;
}

// Reads one of the four IDs of a query value by key kind, so that sorting and matching share the
// same mapping. A kind without a case of its own gives the result ID.
int KeyOf(const XJFRDataValue& value, int keyKind)
{
    switch (keyKind)
    {
    case XJFRDataValueCollection::kKeyStateID:
        return value.m_iStateID;
    case XJFRDataValueCollection::kKeyBlock:
        return value.m_iBlock;
    case XJFRDataValueCollection::kKeyItem:
        return value.m_iItem;
    default:
        return value.m_iResultID;
    }
}

} // namespace XJFEMReaderImpl

// ---------------------------------------------------------------------------
// XJFRStateInfo

XJFRStateInfo::XJFRStateInfo()
    : m_iID(-1), m_iParentID(-1), m_bGroup(false), m_fReferenceValue(FLT_MAX),
      m_iReferenceType(-99), m_paiResultIDs(nullptr), m_paiGeometryIDs(nullptr),
      m_paiGeometryKeys(nullptr)
{
}

XJFRStateInfo::~XJFRStateInfo()
{
    delete m_paiResultIDs;
    delete m_paiGeometryIDs;
    delete m_paiGeometryKeys;
}

void XJFRStateInfo::SetResultIDs(const XJIntArray* ids)
{
    XJFEMReaderImpl::ReplaceList(m_paiResultIDs, ids);
}

// Entry i of one list belongs with entry i of the other, so both are replaced in one call. If
// either is null or cannot be copied, the state counts as having no geometry lists.
void XJFRStateInfo::SetGeometries(const XJIntArray* geometryIDs, const XJIntArray* geometryKeys)
{
    XJFEMReaderImpl::ReplaceList(m_paiGeometryKeys, geometryKeys);
    XJFEMReaderImpl::ReplaceList(m_paiGeometryIDs, geometryIDs);
}

// Copies out the pair of lists, or returns false and leaves the outputs untouched when either is
// absent. A null output is skipped, so a caller can ask for one list alone.
bool XJFRStateInfo::GetGeometries(XJIntArray* geometryIDs, XJIntArray* geometryKeys) const
{
    if (!m_paiGeometryIDs || !m_paiGeometryKeys)
        return false;
    if (geometryIDs)
        *geometryIDs = *m_paiGeometryIDs;
    if (geometryKeys)
        *geometryKeys = *m_paiGeometryKeys;
    return true;
}

// A state without geometry lists places no limit, so every geometry matches. With lists, ID and
// key must match at the same position: IDs 1, 2 with keys 10, 20 contain (2, 20) but not (1, 20).
bool XJFRStateInfo::HasGeometry(int geometryID, int geometryKey) const
{
    if (!m_paiGeometryIDs || !m_paiGeometryKeys)
        return true;
    // The lists are the reader's: read only as far as both reach.
    const int n = std::min(m_paiGeometryIDs->GetNumItems(), m_paiGeometryKeys->GetNumItems());
    for (int i = 0; i < n; ++i)
    {
        if ((*m_paiGeometryIDs)[i] == geometryID && (*m_paiGeometryKeys)[i] == geometryKey)
            return true;
    }
    // Lists that are present but empty end here, so the state then has no geometry at all, unlike
    // a state whose lists are missing.
    return false;
}

// ---------------------------------------------------------------------------
// XJFRResultInfo

XJFRResultInfo::XJFRResultInfo()
    : m_iID(-1), m_iParentID(-1), m_bGroup(false), m_iNumComponents(0), m_iKind(-99),
      m_iMapping(-99), m_uLoadDefault(255), m_bNoComponents(false), m_paiSectionIDs(nullptr),
      m_paiModelIDs(nullptr)
{
}

XJFRResultInfo::~XJFRResultInfo()
{
    delete m_paiSectionIDs;
    delete m_paiModelIDs;
}

// Both lists go through the setters, which make fresh copies. A plain pointer copy would let two
// destructors delete the same list.
XJFRResultInfo& XJFRResultInfo::operator=(const XJFRResultInfo& other)
{
    if (this == &other)
        return *this;
    m_iID = other.m_iID;
    m_sName = other.m_sName;
    m_sUnit = other.m_sUnit;
    m_iParentID = other.m_iParentID;
    m_bGroup = other.m_bGroup;
    m_iNumComponents = other.m_iNumComponents;
    m_iKind = other.m_iKind;
    m_iMapping = other.m_iMapping;
    SetSectionIDs(other.m_paiSectionIDs);
    SetModelIDs(other.m_paiModelIDs);
    return *this;
}

void XJFRResultInfo::SetSectionIDs(const XJIntArray* ids)
{
    XJFEMReaderImpl::ReplaceList(m_paiSectionIDs, ids);
}

void XJFRResultInfo::SetModelIDs(const XJIntArray* ids)
{
    XJFEMReaderImpl::ReplaceList(m_paiModelIDs, ids);
}

void XJFRResultInfo::SetAttribute(const XJString& name, const XJString& value)
{
    m_attributes.emplace(name, value);
}

XJString XJFRResultInfo::GetAttribute(const XJString& name) const
{
    // A lookup with find adds no entry for an unknown name, which the const method could not do
    // anyway.
    auto it = m_attributes.find(name);
    return it == m_attributes.end() ? XJString("") : it->second;
}

XJStringArray XJFRResultInfo::GetAttributeNames() const
{
    XJStringArray names;
    for (const auto& entry : m_attributes)
        names.Add(entry.first);
    return names;
}

// ---------------------------------------------------------------------------
// Requests

XJFRGeometryRequest::XJFRGeometryRequest()
    : m_iStateID(-1), m_iGeometryID(-1), m_iGeometryKey(-1), m_paiGroupIndices(nullptr),
      m_pReaderData(nullptr)
{
}

// Runs the default constructor first so that the pointers are null. The assignment deletes what
// the members hold and would otherwise free garbage.
XJFRGeometryRequest::XJFRGeometryRequest(const XJFRGeometryRequest& other) : XJFRGeometryRequest()
{
    *this = other;
}

XJFRGeometryRequest& XJFRGeometryRequest::operator=(const XJFRGeometryRequest& other)
{
    if (this == &other)
        return *this;
    m_iStateID = other.m_iStateID;
    m_iGeometryID = other.m_iGeometryID;
    m_iGeometryKey = other.m_iGeometryKey;
    // The setters deep copy, so the two requests share neither the list nor the reader data and
    // can be destroyed in any order.
    SetGroupIndices(other.m_paiGroupIndices);
    SetReaderData(other.m_pReaderData);
    return *this;
}

XJFRGeometryRequest::~XJFRGeometryRequest()
{
    delete m_paiGroupIndices;
    delete m_pReaderData;
}

void XJFRGeometryRequest::SetGroupIndices(const XJIntArray* indices)
{
    XJFEMReaderImpl::ReplaceList(m_paiGroupIndices, indices);
}

// Keeps a private clone made by the data object itself, since only the derived type knows its full
// content. The caller keeps the object passed in, and null clears the held one.
void XJFRGeometryRequest::SetReaderData(const XJFEMReaderData* data)
{
    if (data == m_pReaderData)
        return;
    delete m_pReaderData;
    m_pReaderData = data ? data->CreateCopy() : nullptr;
}

XJFRResultRequest::XJFRResultRequest()
    : m_iStateID(-1), m_iGeometryID(-1), m_iResultID(-1), m_iSectionID(-1), m_paiSelection(nullptr)
{
}

// As with the geometry request, the default constructor has to null the list pointer before the
// assignment replaces it.
XJFRResultRequest::XJFRResultRequest(const XJFRResultRequest& other) : XJFRResultRequest()
{
    *this = other;
}

XJFRResultRequest& XJFRResultRequest::operator=(const XJFRResultRequest& other)
{
    if (this == &other)
        return *this;
    m_iStateID = other.m_iStateID;
    m_iGeometryID = other.m_iGeometryID;
    m_iResultID = other.m_iResultID;
    m_iSectionID = other.m_iSectionID;
    SetSelection(other.m_paiSelection);
    return *this;
}

XJFRResultRequest::~XJFRResultRequest()
{
    delete m_paiSelection;
}

void XJFRResultRequest::SetSelection(const XJIntArray* selection)
{
    XJFEMReaderImpl::ReplaceList(m_paiSelection, selection);
}

// ---------------------------------------------------------------------------
// XJFRSet

XJFRSet::XJFRSet() : m_bIDs(true), m_pItems(nullptr), m_iNumItems(0) {}

XJFRSet::XJFRSet(const XJFRSet& other) : XJFRSet()
{
    *this = other;
}

// Copies flag and items into a buffer of its own. When the other set is empty or memory runs out,
// the result is an empty set that still takes over the other's ID or index flag.
XJFRSet& XJFRSet::operator=(const XJFRSet& other)
{
    if (this == &other)
        return *this;
    m_bIDs = other.m_bIDs;
    if (m_pItems == other.m_pItems)
        m_pItems = nullptr;
    // Allocate also sets m_iNumItems, so the copy below runs over the new count. It returns false
    // for a count of zero, which ends the assignment with an empty set.
    if (!Allocate(other.m_iNumItems) || !other.m_pItems)
        return *this;
    std::copy(other.m_pItems, other.m_pItems + m_iNumItems, m_pItems);
    return *this;
}

XJFRSet::~XJFRSet()
{
    delete[] m_pItems;
}

// Discards the old items first, so false means an empty set and not the earlier content. A count
// of zero or less also returns false, so callers cannot read false as a memory failure alone.
bool XJFRSet::Allocate(int count)
{
    delete[] m_pItems;
    m_pItems = nullptr;
    m_iNumItems = 0;
    if (count <= 0)
        return false;
    m_pItems = new (std::nothrow) XJFRSetItem[count];
    if (!m_pItems)
        return false;
    m_iNumItems = count;
    return true;
}

// Replaces the buffer but leaves m_iNumItems as it is. GetItems and Dump read up to that count, so
// it must not exceed the length of the new buffer.
void XJFRSet::SetItemBuffer(XJFRSetItem* items)
{
    XJFEMReaderImpl::TakeBuffer(m_pItems, items);
}

// Filters by geometry ID, geometry key and group together, and fills both outputs in step, so that
// values[i] goes with subIndices[i]. An empty set or no match is not an error: the lists come back
// empty with true.
bool XJFRSet::GetItems(int geometryID, int geometryKey, int groupIndex, XJIntArray* values,
                       XJUbyteArray* subIndices) const
{
    // Clears results of an earlier call before any return, so the caller never sees stale entries.
    if (values)
        values->SetSize(0);
    if (subIndices)
        subIndices->SetSize(0);
    if (!m_pItems)
        return true;
    for (int i = 0; i < m_iNumItems; ++i)
    {
        const XJFRSetItem& item = m_pItems[i];
        if (item.m_iGeometryID != geometryID || item.m_iGeometryKey != geometryKey ||
            item.m_iGroupIndex != groupIndex)
            continue;
        if (values)
            values->Add(item.m_iValue);
        if (subIndices)
            subIndices->Add(item.m_uSubIndex);
    }
    return true;
}

void XJFRSet::Dump() const
{
    XJTracePrint(">>>>XJFRSet");
    XJTracePrint(">>>>------------------------------------");
    XJTracePrint("Number of items: %d", m_iNumItems);
    XJTracePrint("Items referenced by: %s", m_bIDs ? "IDs" : "Indices");
    XJTracePrint("Dumping m_pSetItems");
    // The pointer is tested along with the count, so a count without a buffer prints no items.
    for (int i = 0; m_pItems && i < m_iNumItems; ++i)
        XJTracePrint("GeoID: %d  GrpIdx: %d  ItemValue: %d  SubIdx:%d", m_pItems[i].m_iGeometryID,
                     m_pItems[i].m_iGroupIndex, m_pItems[i].m_iValue, m_pItems[i].m_uSubIndex);
}

// ---------------------------------------------------------------------------
// XJFRNodes

XJFRNodes::XJFRNodes() : m_piIDs(nullptr), m_pfCoordinates(nullptr), m_iNumNodes(0) {}

XJFRNodes::~XJFRNodes()
{
    FreeAll();
}

void XJFRNodes::FreeAll()
{
    delete[] m_piIDs;
    delete[] m_pfCoordinates;
    m_piIDs = nullptr;
    m_pfCoordinates = nullptr;
    m_iNumNodes = 0;
}

// Makes room for three floats per node and, on request, one ID. The contents are not initialised,
// so the caller has to write every coordinate and ID. It is all or nothing: if one array fails,
// the other is freed as well.
bool XJFRNodes::Allocate(int count, bool withIDs)
{
    FreeAll();
    if (count <= 0)
        return false;
    // The cast makes the product size_t. In int, 715827883 nodes times 3 would pass the limit of
    // 2147483647.
    m_pfCoordinates = new (std::nothrow) float[static_cast<size_t>(count) * 3];
    if (withIDs)
        m_piIDs = new (std::nothrow) int[count];
    if (!m_pfCoordinates || (withIDs && !m_piIDs))
    {
        FreeAll();
        return false;
    }
    m_iNumNodes = count;
    return true;
}

XJFRNodes& XJFRNodes::operator=(const XJFRNodes& other)
{
    if (this == &other)
        return *this;
    XJFEMReaderImpl::Unshare(m_piIDs, other.m_piIDs);
    XJFEMReaderImpl::Unshare(m_pfCoordinates, other.m_pfCoordinates);
    // Whether IDs are allocated follows the other record, so nodes without IDs stay without them.
    // A failure leaves this record empty.
    if (!Allocate(other.m_iNumNodes, other.m_piIDs != nullptr) || !other.m_pfCoordinates)
        return *this;
    std::copy(other.m_pfCoordinates, other.m_pfCoordinates + 3 * static_cast<size_t>(m_iNumNodes),
              m_pfCoordinates);
    if (other.m_piIDs)
        std::copy(other.m_piIDs, other.m_piIDs + m_iNumNodes, m_piIDs);
    return *this;
}

void XJFRNodes::SetIDs(int* ids)
{
    XJFEMReaderImpl::TakeBuffer(m_piIDs, ids);
}

void XJFRNodes::SetCoordinates(float* coordinates)
{
    XJFEMReaderImpl::TakeBuffer(m_pfCoordinates, coordinates);
}

// Hands the coordinate array to the caller, who then has to release it with delete[]. The record
// is empty afterwards: IDs are freed and the count is zero.
float* XJFRNodes::DetachCoordinates()
{
    float* coordinates = m_pfCoordinates;
    // Must be cleared before FreeAll, which would otherwise delete the array being returned.
    m_pfCoordinates = nullptr;
    FreeAll();
    return coordinates;
}

void XJFRNodes::SetNode(int i, const float* xyz)
{
    if (i < 0 || i >= m_iNumNodes || !m_pfCoordinates)
        return;
    // Coordinates lie interleaved as x, y, z, so node 5 occupies floats 15 to 17.
    std::copy(xyz, xyz + 3, m_pfCoordinates + 3 * static_cast<size_t>(i));
}

void XJFRNodes::GetNode(int i, float* xyz) const
{
    if (i < 0 || i >= m_iNumNodes || !m_pfCoordinates)
        return;
    std::copy(m_pfCoordinates + 3 * static_cast<size_t>(i),
              m_pfCoordinates + 3 * static_cast<size_t>(i) + 3, xyz);
}

// Numbers the nodes from first upwards, so three nodes with first 10 get 10, 11 and 12. The new
// array is complete before it replaces the old one, so a failed allocation leaves the earlier IDs
// in place.
bool XJFRNodes::SetConsecutiveIDs(int first)
{
    if (m_iNumNodes <= 0)
        return false;
    int* ids = new (std::nothrow) int[m_iNumNodes];
    if (!ids)
        return false;
    for (int i = 0; i < m_iNumNodes; ++i)
        ids[i] = first + i;
    SetIDs(ids);
    return true;
}

// ---------------------------------------------------------------------------
// XJFRElements

XJFRElements::XJFRElements()
    : m_iNodeRecordIndex(-1), m_bMergeNodes(false), m_bConnectivityIDs(false), m_piIDs(nullptr),
      m_piTypes(nullptr), m_iCommonType(21), m_apUserProperties{nullptr, nullptr, nullptr},
      m_iNumUserProperties(0), m_piConnectivity(nullptr), m_piElementStarts(nullptr),
      m_iNumElements(0), m_iConnectivityLength(0), m_piFaceCounts(nullptr), m_iNumFaceCounts(0),
      m_piFaceNodeCounts(nullptr), m_iNumFaceNodeCounts(0)
{
}

XJFRElements::~XJFRElements()
{
    FreeAll();
}

// Frees the arrays and nulls the pointers, so it can be called again or followed by the
// destructor. The element, connectivity and user property counts are left alone, and callers that
// keep the record have to reset them.
void XJFRElements::FreeAll()
{
    delete[] m_piIDs;
    delete[] m_piTypes;
    delete[] m_piConnectivity;
    delete[] m_piElementStarts;
    delete[] m_piFaceCounts;
    delete[] m_piFaceNodeCounts;
    m_piIDs = m_piTypes = m_piConnectivity = m_piElementStarts = nullptr;
    m_piFaceCounts = m_piFaceNodeCounts = nullptr;
    m_iNumFaceCounts = m_iNumFaceNodeCounts = 0;
    for (XJIntArray*& array : m_apUserProperties)
    {
        delete array;
        array = nullptr;
    }
}

// Builds the arrays step by step, with ok stopping the later steps once one fails. Connectivity
// and starts are always made, IDs and types only on request. Their contents are not initialised.
bool XJFRElements::Allocate(int numElements, int connectivityLength, int numUserProperties,
                            bool withIDs, bool withTypes)
{
    FreeAll();
    m_iNumElements = numElements;
    m_iNumUserProperties = numUserProperties;
    m_iConnectivityLength = 0;
    bool ok = numElements > 0 && connectivityLength >= 1 && numUserProperties >= 0 &&
              numUserProperties <= kMaxUserProperties;
    if (ok)
    {
        m_piElementStarts = new (std::nothrow) int[numElements];
        ok = m_piElementStarts != nullptr;
    }
    if (ok && withIDs)
        ok = (m_piIDs = new (std::nothrow) int[numElements]) != nullptr;
    if (ok && withTypes)
        ok = (m_piTypes = new (std::nothrow) int[numElements]) != nullptr;
    // Each user property array has to reach the full element count. The size is checked as well as
    // the result, because element i is later written straight into slot i.
    for (int k = 0; ok && k < numUserProperties; ++k)
    {
        m_apUserProperties[k] = new (std::nothrow) XJIntArray();
        ok = m_apUserProperties[k] && m_apUserProperties[k]->SetSize(numElements, -1, true) &&
             m_apUserProperties[k]->GetNumItems() == numElements;
    }
    if (ok)
    {
        m_iConnectivityLength = connectivityLength;
        ok = (m_piConnectivity = new (std::nothrow) int[connectivityLength]) != nullptr;
    }
    if (ok)
        return true;
    // Undoes a partial build and zeroes the counts set at the top, so that no count refers to a
    // missing array.
    FreeAll();
    m_iNumElements = 0;
    m_iConnectivityLength = 0;
    m_iNumUserProperties = 0;
    return false;
}

// Has to run before FreeAll or Allocate in an assignment, since both delete what this record still
// points to.
void XJFRElements::ReleaseShared(const XJFRElements& other)
{
    XJFEMReaderImpl::Unshare(m_piIDs, other.m_piIDs);
    XJFEMReaderImpl::Unshare(m_piTypes, other.m_piTypes);
    XJFEMReaderImpl::Unshare(m_piConnectivity, other.m_piConnectivity);
    XJFEMReaderImpl::Unshare(m_piElementStarts, other.m_piElementStarts);
    XJFEMReaderImpl::Unshare(m_piFaceCounts, other.m_piFaceCounts);
    XJFEMReaderImpl::Unshare(m_piFaceNodeCounts, other.m_piFaceNodeCounts);
    for (int k = 0; k < kMaxUserProperties; ++k)
    {
        // Slots are compared crosswise, because the same array could sit in slot 0 of one record
        // and slot 2 of the other.
        for (int j = 0; j < kMaxUserProperties; ++j)
        {
            if (m_apUserProperties[k] && m_apUserProperties[k] == other.m_apUserProperties[j])
                m_apUserProperties[k] = nullptr;
        }
    }
}

XJFRElements& XJFRElements::operator=(const XJFRElements& other)
{
    if (this == &other)
        return *this;
    ReleaseShared(other);
    // Allocate treats zero elements as a failure, so an empty source is handled here, with the
    // scalar members set back to their constructor values.
    if (other.m_iNumElements <= 0)
    {
        FreeAll();
        m_iNodeRecordIndex = -1;
        m_bMergeNodes = false;
        m_bConnectivityIDs = false;
        m_iCommonType = 21;
        m_iNumUserProperties = 0;
        m_iNumElements = 0;
        m_iConnectivityLength = 0;
        return *this;
    }
    // The source count is brought into 0 to kMaxUserProperties first, as Allocate refuses a count
    // outside that range and the whole copy would be lost.
    const int numUser =
        std::min(std::max(other.m_iNumUserProperties, 0), static_cast<int>(kMaxUserProperties));
    if (!Allocate(other.m_iNumElements, other.m_iConnectivityLength, numUser,
                  other.m_piIDs != nullptr, other.m_piTypes != nullptr))
        return *this;
    for (int i = 0; i < m_iNumElements; ++i)
    {
        if (m_piIDs)
            m_piIDs[i] = other.m_piIDs[i];
        if (m_piTypes)
            m_piTypes[i] = other.m_piTypes[i];
        m_piElementStarts[i] = other.m_piElementStarts ? other.m_piElementStarts[i] : 0;
        // Reading through the getter gives -1 where the source has no array in the slot or one
        // that is too short.
        for (int k = 0; k < numUser; ++k)
            (*m_apUserProperties[k])[i] = other.GetUserPropertyValue(k, i);
    }
    if (other.m_piConnectivity)
        std::copy(other.m_piConnectivity, other.m_piConnectivity + m_iConnectivityLength,
                  m_piConnectivity);
    m_iNodeRecordIndex = other.m_iNodeRecordIndex;
    m_bMergeNodes = other.m_bMergeNodes;
    m_bConnectivityIDs = other.m_bConnectivityIDs;
    m_iCommonType = other.m_iCommonType;
    return *this;
}

void XJFRElements::SetIDs(int* ids)
{
    XJFEMReaderImpl::TakeBuffer(m_piIDs, ids);
}

void XJFRElements::SetTypes(int* types)
{
    XJFEMReaderImpl::TakeBuffer(m_piTypes, types);
}

void XJFRElements::SetConnectivity(int* connectivity)
{
    XJFEMReaderImpl::TakeBuffer(m_piConnectivity, connectivity);
}

void XJFRElements::SetElementStarts(int* starts)
{
    XJFEMReaderImpl::TakeBuffer(m_piElementStarts, starts);
}

// Takes the buffer together with its length. Without a buffer the count becomes 0 whatever was
// passed, and a negative count is also stored as 0.
void XJFRElements::SetFaceCounts(int* counts, int numCounts)
{
    XJFEMReaderImpl::TakeBuffer(m_piFaceCounts, counts);
    m_iNumFaceCounts = counts ? std::max(numCounts, 0) : 0;
}

void XJFRElements::SetFaceNodeCounts(int* counts, int numCounts)
{
    XJFEMReaderImpl::TakeBuffer(m_piFaceNodeCounts, counts);
    m_iNumFaceNodeCounts = counts ? std::max(numCounts, 0) : 0;
}

// Takes ownership of values in every case. For a slot outside the range the array is deleted at
// once, since nobody else would free it. The number of user properties in use is not changed.
void XJFRElements::SetUserPropertyArray(int k, XJIntArray* values)
{
    if (k < 0 || k >= kMaxUserProperties)
    {
        delete values;
        return;
    }
    if (m_apUserProperties[k] != values)
        delete m_apUserProperties[k];
    m_apUserProperties[k] = values;
}

XJIntArray* XJFRElements::GetUserPropertyArray(int k) const
{
    return k >= 0 && k < kMaxUserProperties ? m_apUserProperties[k] : nullptr;
}

// Gives -1 for a bad slot, a missing array or an element outside the array, so callers need no
// checks, but a stored -1 looks the same.
int XJFRElements::GetUserPropertyValue(int k, int i) const
{
    const XJIntArray* values = GetUserPropertyArray(k);
    return values && i >= 0 && i < values->GetNumItems() ? (*values)[i] : -1;
}

void XJFRElements::SetUserPropertyValue(int k, int i, int value)
{
    XJIntArray* values = GetUserPropertyArray(k);
    if (values && i >= 0 && i < values->GetNumItems())
        (*values)[i] = value;
}

bool XJFRElements::SetConsecutiveIDs(int first)
{
    if (m_iNumElements <= 0)
        return false;
    int* ids = new (std::nothrow) int[m_iNumElements];
    if (!ids)
        return false;
    for (int i = 0; i < m_iNumElements; ++i)
        ids[i] = first + i;
    SetIDs(ids);
    return true;
}

// Checks that the required arrays exist and that counts and node record index are in range. It
// does not look into the arrays, so starts and connectivity entries are not verified.
bool XJFRElements::IsValid() const
{
    if (m_iNumElements <= 0 || m_iConnectivityLength <= 0 || m_iNodeRecordIndex < 0 ||
        !m_piConnectivity || !m_piElementStarts)
        return false;
    if (m_iNumUserProperties < 0 || m_iNumUserProperties > kMaxUserProperties)
        return false;
    for (int k = 0; k < m_iNumUserProperties; ++k)
    {
        if (!m_apUserProperties[k])
            return false;
    }
    // 21 is the common type the constructor sets. Without a types array, a record passes only once
    // another common type has been given.
    return m_piTypes || m_iCommonType != 21;
}

// ---------------------------------------------------------------------------
// Result blocks

bool XJFRResultBlock::Allocate(int numItems, int numComponents, bool fillUndefined)
{
    delete[] m_pfValues;
    m_pfValues = nullptr;
    m_iNumItems = m_iNumComponents = 0;
    // The product is formed in long long before the test, as it could overflow int. 1000000000
    // items with 3 components give 3000000000, above INT_MAX, and are refused.
    if (numItems <= 0 || numComponents <= 0 ||
        static_cast<long long>(numItems) * numComponents > INT_MAX)
        return false;
    const int n = numItems * numComponents;
    m_pfValues = new (std::nothrow) float[n];
    if (!m_pfValues)
        return false;
    // FLT_MAX marks a value as undefined. Without this fill the floats hold no defined content
    // until the caller writes them.
    if (fillUndefined)
        std::fill(m_pfValues, m_pfValues + n, FLT_MAX);
    m_iNumItems = numItems;
    m_iNumComponents = numComponents;
    return true;
}

void XJFRResultBlock::SetValues(float* values)
{
    XJFEMReaderImpl::TakeBuffer(m_pfValues, values);
}

// Reserves three floats per item, left uninitialised. The old vectors are gone even when this
// returns false.
bool XJFRDisplacementBlock::Allocate(int numItems)
{
    delete[] m_pfVectors;
    m_pfVectors = nullptr;
    m_iNumItems = 0;
    if (numItems <= 0)
        return false;
    m_pfVectors = new (std::nothrow) float[static_cast<size_t>(numItems) * 3];
    if (!m_pfVectors)
        return false;
    m_iNumItems = numItems;
    return true;
}

void XJFRDisplacementBlock::SetVectors(float* vectors)
{
    XJFEMReaderImpl::TakeBuffer(m_pfVectors, vectors);
}

// Reserves one byte per item, not set to any visibility, so the caller has to write each flag.
bool XJFRVisibilityBlock::Allocate(int numItems)
{
    delete[] m_puFlags;
    m_puFlags = nullptr;
    m_iNumItems = 0;
    if (numItems <= 0)
        return false;
    m_puFlags = new (std::nothrow) uint8_t[numItems];
    if (!m_puFlags)
        return false;
    m_iNumItems = numItems;
    return true;
}

void XJFRVisibilityBlock::SetFlags(uint8_t* flags)
{
    XJFEMReaderImpl::TakeBuffer(m_puFlags, flags);
}

// ---------------------------------------------------------------------------
// Query values

XJFRDataValue::XJFRDataValue()
    : m_iStateID(-1), m_iResultID(-1), m_iUnused1(-1), m_iUnused2(-1), m_iBlock(-1), m_iItem(-1),
      m_uSubIndex(255)
{
}

void XJFRDataValue::SetVector(float x, float y, float z)
{
    m_afValues.SetSize(3, -1, true);
    // If the array could not grow to three entries, the components are not written, which avoids
    // storing past its end.
    if (m_afValues.GetNumItems() < 3)
        return;
    m_afValues[0] = x;
    m_afValues[1] = y;
    m_afValues[2] = z;
}

// For a vector this is the first component. A value without entries gives FLT_MAX, the same mark
// that result blocks use for undefined.
float XJFRDataValue::GetScalar() const
{
    return m_afValues.GetNumItems() > 0 ? m_afValues[0] : FLT_MAX;
}

// Needs at least three entries and ignores further ones. On false, xyz is left untouched.
bool XJFRDataValue::GetVector(float* xyz) const
{
    if (m_afValues.GetNumItems() < 3)
        return false;
    for (int k = 0; k < 3; ++k)
        xyz[k] = m_afValues[k];
    return true;
}

// Stores a heap copy, so the caller's value can go out of scope. Returns its index, or -1 when the
// copy or the array slot cannot be had.
int XJFRDataValueCollection::AddValue(const XJFRDataValue& value)
{
    // Callers that cannot stop for one value still learn, through the
    // count of refusals, that their task ran short.
    XJFRDataValue* copy = new (std::nothrow) XJFRDataValue(value);
    if (!copy)
    {
        XJNoteAllocationFailure();
        return -1;
    }
    const int index = m_apValues.Add(copy);
    // The array did not take the pointer, so the copy still belongs to this method and would leak.
    if (index < 0)
        delete copy;
    return index;
}

// Sorts the stored pointers in place by one key, ascending. Indices that AddValue returned earlier
// may refer to other values afterwards. The sort is stable, so values with equal keys keep their
// order.
bool XJFRDataValueCollection::SortValues(int keyKind)
{
    const int count = m_apValues.GetNumItems();
    if (count < 2)
        return true;
    XJFRDataValue** values = m_apValues.GetData();
    try
    {
        std::stable_sort(
            values, values + count,
            [keyKind](const XJFRDataValue* a, const XJFRDataValue* b)
            { return XJFEMReaderImpl::KeyOf(*a, keyKind) < XJFEMReaderImpl::KeyOf(*b, keyKind); });
    }
    catch (const std::bad_alloc&)
    {
        return SetError(XJ_ERROR_LOCATION("XJFRDataValueCollection::SortValues"),
                        kErrAllocationFailed);
    }
    return true;
}

// Appends the values that match the given IDs, where -1 in one ID means any. With result 7, state
// -1, block 0 and item 12, values stored for states 3, 1, 2 come out in the order 1, 2, 3, with
// those states in keys. The outputs are not cleared first.
bool XJFRDataValueCollection::GetValues(int resultID, int stateID, int block, int item,
                                        uint8_t subIndex, XJFloatArray* values, XJIntArray* keys)
{
    // The order has to follow the key kinds, because the position k is handed to KeyOf as the
    // kind.
    const int ids[4] = {resultID, stateID, block, item};
    int wildcards = 0;
    // Without a wildcard nothing varies, and keys then receives the result ID for each match.
    int varying = kKeyResultID;
    for (int k = 0; k < 4; ++k)
    {
        if (ids[k] == -1)
        {
            ++wildcards;
            varying = k;
        }
    }
    // With two open IDs a single key per match could not tell the values apart, so the request is
    // refused before anything is sorted or appended.
    if (wildcards > 1)
        return SetError(XJ_ERROR_LOCATION("XJFRDataValueCollection::GetValues"),
                        kErrInconsistentData, "More than one wildcard specified");
    if (wildcards == 1 && !SortValues(varying))
        return false;
    const int count = m_apValues.GetNumItems();
    for (int i = 0; i < count; ++i)
    {
        const XJFRDataValue* value = m_apValues[i];
        if (!value)
            continue;
        // A sub-index of 255 in the request accepts any sub-index. It is also the value a new
        // XJFRDataValue starts with.
        bool match = subIndex == 255 || subIndex == value->m_uSubIndex;
        for (int k = 0; k < 4 && match; ++k)
        {
            if (ids[k] != -1 && ids[k] != XJFEMReaderImpl::KeyOf(*value, k))
                match = false;
        }
        if (!match)
            continue;
        // Adds all entries of the value, so a vector puts three floats into values against one
        // entry in keys. Callers have to step through the two lists accordingly.
        if (values)
            values->AddGrow(value->m_afValues);
        if (keys)
            keys->Add(XJFEMReaderImpl::KeyOf(*value, varying));
    }
    return true;
}

// ---------------------------------------------------------------------------
// XJFEMReader: every request a reader does not answer fails loudly.

XJFEMReader::XJFEMReader() : XJErrorBase(false), m_pInterface(nullptr), m_bDebug(false) {}

XJFEMReader::~XJFEMReader() {}

bool XJFEMReader::IsKnownDatabaseType(const XJStringArray&)
{
    return SetError(XJ_ERROR_LOCATION("XJFEMReader::IsKnownDatabaseType()"), kErrNotImplemented);
}

bool XJFEMReader::GetReaderInfo(XJFEMReaderInfo*)
{
    return SetError(XJ_ERROR_LOCATION("XJFEMReader::GetReaderInfo()"), kErrNotImplemented);
}

bool XJFEMReader::Init(const XJStringArray&, XJProgress*)
{
    return SetError(XJ_ERROR_LOCATION("XJFEMReader::Init()"), kErrNotImplemented);
}

// Returns false without setting an error, unlike Init, so a caller finds no message for a reader
// that does not override it.
bool XJFEMReader::InitWithFileType(const XJStringArray&, int, XJProgress*)
{
    return false;
}

bool XJFEMReader::GetReadFileNames(XJStringArray*) const
{
    return false;
}

bool XJFEMReader::IsFamilyMemberName(const XJString&) const
{
    return false;
}

bool XJFEMReader::Close()
{
    return SetError(XJ_ERROR_LOCATION("XJFEMReader::Close()"), kErrNotImplemented);
}

bool XJFEMReader::GetMetaData(XJFRMetaData*, XJProgress*)
{
    return SetError(XJ_ERROR_LOCATION("XJFEMReader::GetMetaData()"), kErrNotImplemented);
}

bool XJFEMReader::GetGeometry(const XJFRGeometryRequest&, XJFRGeometry*, XJProgress*)
{
    return SetError(XJ_ERROR_LOCATION("XJFEMReader::GetGeometry()"), kErrNotImplemented);
}

bool XJFEMReader::GetResults(const XJFRResultRequest&, XJFRResults*, XJProgress*)
{
    return SetError(XJ_ERROR_LOCATION("XJFEMReader::GetResults()"), kErrNotImplemented);
}

bool XJFEMReader::GetDisplacements(const XJFRResultRequest&, XJFRDisplacements*, XJProgress*)
{
    return SetError(XJ_ERROR_LOCATION("XJFEMReader::GetDisplacements()"), kErrNotImplemented);
}

bool XJFEMReader::GetVisibility(const XJFRResultRequest&, XJFRVisibility*, XJProgress*)
{
    return SetError(XJ_ERROR_LOCATION("XJFEMReader::GetVisibility()"), kErrNotImplemented);
}

bool XJFEMReader::GetTransformations(const XJFRResultRequest&, XJMatrix4Array*, XJProgress*)
{
    return SetError(XJ_ERROR_LOCATION("XJFEMReader::GetTransformations()"), kErrNotImplemented);
}

bool XJFEMReader::GetSet(int, XJFRSet*, XJProgress*)
{
    return SetError(XJ_ERROR_LOCATION("XJFEMReader::GetSet()"), kErrNotImplemented);
}

bool XJFEMReader::QueryResult(const XJFRQueryRequest&, XJFRDataValueCollection*, XJProgress*)
{
    return SetError(XJ_ERROR_LOCATION("XJFEMReader::QueryResult()"), kErrNotImplemented);
}

bool XJFEMReader::GetProperties(XJPropertyGroupAPI*)
{
    return false;
}

// Passes the text to the API instance's info handler. The message is dropped when the reader has
// no interface, the interface has no instance or the instance has no handler.
void XJFEMReader::PostInfoMessage(const XJString& text)
{
    if (!m_pInterface || !m_pInterface->GetAPIInstance())
        return;
    XJInfoHandler* handler = m_pInterface->GetAPIInstance()->GetInfoHandler();
    if (handler)
        handler->ShowMessage(XJInfoHandler::kInfo, text);
}

// Unlike the info message, a warning is handed on even when no handler can be reached. WarningText
// then gets a null handler along with the text.
void XJFEMReader::PostWarningMessage(const XJString& text)
{
    XJInfoHandler::WarningText(m_pInterface && m_pInterface->GetAPIInstance()
                                   ? m_pInterface->GetAPIInstance()->GetInfoHandler()
                                   : nullptr,
                               text);
}

// Debug text goes out as an ordinary info message, and only while m_bDebug is set, which the
// constructor leaves off.
void XJFEMReader::PostDebugMessage(const XJString& text)
{
    if (m_bDebug)
        PostInfoMessage(text);
}
