/*
 * Holds the records that a pick fills in and compares, gathers the hits of a ray and turns an item
 * into display text. A hit is an XJPickItem, an XJSelectItem plus a distance; XJPickResult stores
 * its own copies and, through AddNearest and KeepNearest, drops the farther hits. Its setters then
 * stamp part, frame and model data on the hits gathered so far. Unset values are -1 for indices
 * and IDs and 255 for the byte-sized sub-indices, and HasItem, Matches and the getters all rest on
 * these marks.
 */
#include "XJOPick.h"

#include "XJOTrace.h"

#include <cmath>
#include <new>

namespace XJPickImpl
{
// Start value of the three coordinates of a new item, standing for a position that has not been
// set.
const float kUndefined = FLT_MAX;

bool Same(const XJIntPair& a, const XJIntPair& b)
{
    return a.first == b.first && a.second == b.second;
}

// The order of the arguments matters: only the query's -1 is a wildcard. A query of -1 matches a
// stored 5, but a query of 5 does not match a stored -1.
bool Wild(int query, int stored)
{
    return query == -1 || query == stored;
}

// The same rule for the byte-sized sub-indices, where 255 takes the place of -1 because the type
// is unsigned.
bool WildByte(uint8_t query, uint8_t stored)
{
    return query == 255 || query == stored;
}

// Yields 255 both for a sub-index that is not set and for a kind that has none, so a caller that
// must tell the two apart has to check the kind first, as GetSubIndex does.
uint8_t SubIndexOf(const XJSelectItem& item, int type)
{
    switch (type)
    {
    case XJ_PICK_ELEMENT_NODE:
        return item.m_nElementNode;
    case XJ_PICK_ELEMENT_FACE:
        return item.m_nElementFace;
    case XJ_PICK_ELEMENT_FACE_NODE:
        return item.m_nElementFaceNode;
    default:
        return 255;
    }
}
} // namespace XJPickImpl

// ---------------------------------------------------------------------------
XJRaySpecification::XJRaySpecification()
    : rayPoint(0.0f, 0.0f, 0.0f), rayVect(0.0f, 0.0f, 0.0f), fRayRadius(0.005f), pView(nullptr),
      windowPoint{INT_MAX, INT_MAX}, iRayMode(2), polygonStateMask(0), fPointRadius(0.0f),
      fLineRadius(0.0f), fMinDistance(FLT_MAX), fMaxDistance(FLT_MAX)
{
}

void XJRaySpecification::Dump() const
{
    XJTracePrint(">>>>XJRaySpecification");
    XJTracePrint("  rayPoint:\t\t\t%f %f %f", double(rayPoint.x), double(rayPoint.y),
                 double(rayPoint.z));
    XJTracePrint("  rayVect:\t\t\t%f %f %f", double(rayVect.x), double(rayVect.y),
                 double(rayVect.z));
    XJTracePrint("  fRayRadius:\t\t%f", double(fRayRadius));
}

// ---------------------------------------------------------------------------
XJSelectItem::XJSelectItem()
    : XJObject("XJSelectItem"), m_nPartType(0), m_iPartItemVersion(-1), m_iGeometryID(-1),
      m_iFEMModelID(-1), m_iPolygonIndex(-1), m_iEdgeIndex(-1), m_nElementNode(255),
      m_nElementFace(255), m_nElementFaceNode(255),
      m_coordinate(XJPickImpl::kUndefined, XJPickImpl::kUndefined, XJPickImpl::kUndefined)
{
}

// Delegating to the default constructor names the object and gives each field a start value before
// CopyFrom overwrites them.
XJSelectItem::XJSelectItem(const XJSelectItem& other) : XJSelectItem()
{
    CopyFrom(other);
}

XJSelectItem::~XJSelectItem() {}

// Copies the fields of this class only. For an XJPickItem the distance and the selectable flag
// stay as they were, which is why its own assignment sets them separately. A field added to the
// class must be added here and in IsEqual.
void XJSelectItem::CopyFrom(const XJSelectItem& o)
{
    m_nPartType = o.m_nPartType;
    m_partTypeItem = o.m_partTypeItem;
    m_iPartItemVersion = o.m_iPartItemVersion;
    m_iGeometryID = o.m_iGeometryID;
    m_iFEMModelID = o.m_iFEMModelID;
    m_part = o.m_part;
    m_frame = o.m_frame;
    m_element = o.m_element;
    m_node = o.m_node;
    m_iPolygonIndex = o.m_iPolygonIndex;
    m_iEdgeIndex = o.m_iEdgeIndex;
    m_nElementNode = o.m_nElementNode;
    m_nElementFace = o.m_nElementFace;
    m_nElementFaceNode = o.m_nElementFaceNode;
    m_coordinate = o.m_coordinate;
}

// Compares the same fields that CopyFrom copies, the frame included, so an item equals its copy as
// long as its coordinate compares equal to itself.
bool XJSelectItem::IsEqual(const XJSelectItem& o) const
{
    using XJPickImpl::Same;
    return m_nPartType == o.m_nPartType && Same(m_partTypeItem, o.m_partTypeItem) &&
           m_iPartItemVersion == o.m_iPartItemVersion && m_iGeometryID == o.m_iGeometryID &&
           m_iFEMModelID == o.m_iFEMModelID && Same(m_part, o.m_part) && Same(m_frame, o.m_frame) &&
           Same(m_element, o.m_element) && Same(m_node, o.m_node) && m_iPolygonIndex == o.m_iPolygonIndex &&
           m_iEdgeIndex == o.m_iEdgeIndex && m_nElementNode == o.m_nElementNode &&
           m_nElementFace == o.m_nElementFace && m_nElementFaceNode == o.m_nElementFaceNode &&
           m_coordinate.IsEqual(o.m_coordinate);
}

bool XJSelectItem::IsCoordinateDefined() const
{
    return !m_coordinate.IsUndefined();
}

// An item can carry several kinds at once, for example an element and one of its nodes, so the
// question is asked per kind. It is the index, not the ID, that decides: a node pair of (-1, 1042)
// counts as no node. Kinds without a case here, such as XJ_PICK_ELEMENT_EDGE, give false.
bool XJSelectItem::HasItem(int type) const
{
    switch (type)
    {
    case XJ_PICK_NODE:
        return m_node.first != -1;
    case XJ_PICK_POLYGON:
        return m_iPolygonIndex != -1;
    case XJ_PICK_POLYGON_EDGE:
        return m_iEdgeIndex != -1;
    case XJ_PICK_ELEMENT:
        return m_element.first != -1;
    case XJ_PICK_ELEMENT_NODE:
    case XJ_PICK_ELEMENT_FACE:
    case XJ_PICK_ELEMENT_FACE_NODE:
        // A sub-index means nothing without its element, so both must be set.
        return m_element.first != -1 && XJPickImpl::SubIndexOf(*this, type) != 255;
    case XJ_PICK_PART:
        return m_part.first != -1;
    case XJ_PICK_3D_COORDINATE:
        return IsCoordinateDefined();
    default:
        return false;
    }
}

// Runs in stages: both items must carry the kind, then the part data must agree, and last the
// fields of the kind itself. With strict, unset values must be unset on both sides; otherwise they
// are wildcards in the query.
bool XJSelectItem::Matches(const XJSelectItem& q, int type, bool strict) const
{
    using namespace XJPickImpl;
    // Without a kind the whole items are compared, and here the frame counts too, unlike in the
    // branches below.
    if (type == XJ_PICK_NONE)
        return IsEqual(q);
    if (!HasItem(type))
        return false;
    // A wildcard query may leave the sub-index of an element item unset
    // (255 matches any); it still has to name an element.
    const bool subKind = type >= XJ_PICK_ELEMENT_NODE && type <= XJ_PICK_ELEMENT_FACE_NODE;
    // With strict off, a query for XJ_PICK_ELEMENT_NODE with element index 12 and node 255 passes
    // as a query for the element and later matches each stored node of element 12. With strict on
    // it is refused here, since HasItem needs the sub-index as well.
    if (!q.HasItem(strict || !subKind ? type : int(XJ_PICK_ELEMENT)))
        return false;
    if (strict)
    {
        // Plain equality: a -1 in the query matches only a -1 in the stored item. The model ID is
        // compared in this branch but not in the loose one.
        if (m_nPartType != q.m_nPartType || m_iPartItemVersion != q.m_iPartItemVersion ||
            !Same(m_partTypeItem, q.m_partTypeItem) || m_iGeometryID != q.m_iGeometryID ||
            m_iFEMModelID != q.m_iFEMModelID || !Same(m_part, q.m_part))
            return false;
        switch (type)
        {
        case XJ_PICK_NODE:
            return Same(m_node, q.m_node);
        case XJ_PICK_POLYGON:
            return m_iPolygonIndex == q.m_iPolygonIndex;
        case XJ_PICK_POLYGON_EDGE:
            return m_iEdgeIndex == q.m_iEdgeIndex;
        case XJ_PICK_ELEMENT:
            return Same(m_element, q.m_element);
        case XJ_PICK_ELEMENT_NODE:
        case XJ_PICK_ELEMENT_FACE:
        case XJ_PICK_ELEMENT_FACE_NODE:
            return Same(m_element, q.m_element) && SubIndexOf(*this, type) == SubIndexOf(q, type);
        case XJ_PICK_PART:
            // The part pair has been compared above, so nothing is left to check for this kind.
            return true;
        case XJ_PICK_3D_COORDINATE:
            return m_coordinate.IsEqual(q.m_coordinate);
        default:
            return false;
        }
    }
    // The part type has no unset value, its default 0 being XJ_PICK_PART_MODEL, so it must be
    // equal even in a loose match.
    if (m_nPartType != q.m_nPartType || !Wild(q.m_partTypeItem.first, m_partTypeItem.first) ||
        !Wild(q.m_partTypeItem.second, m_partTypeItem.second) ||
        !Wild(q.m_iPartItemVersion, m_iPartItemVersion) ||
        !Wild(q.m_iGeometryID, m_iGeometryID) || !Wild(q.m_part.second, m_part.second) ||
        !Wild(q.m_part.first, m_part.first))
        return false;
    switch (type)
    {
    case XJ_PICK_NODE:
        // HasItem has made sure that the query's index is set, so in practice the ID is the
        // wildcard here: a query of (7, -1) matches a stored (7, 1042), which a strict match would
        // refuse.
        return Wild(q.m_node.first, m_node.first) && Wild(q.m_node.second, m_node.second);
    case XJ_PICK_POLYGON:
        return Wild(q.m_iPolygonIndex, m_iPolygonIndex);
    case XJ_PICK_POLYGON_EDGE:
        return Wild(q.m_iEdgeIndex, m_iEdgeIndex);
    case XJ_PICK_ELEMENT:
        return Wild(q.m_element.first, m_element.first) &&
               Wild(q.m_element.second, m_element.second);
    case XJ_PICK_ELEMENT_NODE:
    case XJ_PICK_ELEMENT_FACE:
    case XJ_PICK_ELEMENT_FACE_NODE:
        return Wild(q.m_element.first, m_element.first) &&
               Wild(q.m_element.second, m_element.second) &&
               WildByte(SubIndexOf(q, type), SubIndexOf(*this, type));
    case XJ_PICK_PART:
        return true;
    case XJ_PICK_3D_COORDINATE:
        return m_coordinate.IsEqual(q.m_coordinate);
    default:
        return false;
    }
}

// The field that holds the item's index (ids: its ID) for a kind; null
// for kinds without one.
int* XJSelectItem::ItemField(int type, bool id)
{
    // The three element sub-kinds share the element's own pair, so setting the index of an
    // XJ_PICK_ELEMENT_FACE changes the element and leaves the face sub-index alone. Polygons and
    // edges have an index but no ID. The pointer leads into this item and is valid only as long as
    // the item is.
    switch (type)
    {
    case XJ_PICK_NODE:
        return id ? &m_node.second : &m_node.first;
    case XJ_PICK_POLYGON:
        return id ? nullptr : &m_iPolygonIndex;
    case XJ_PICK_POLYGON_EDGE:
        return id ? nullptr : &m_iEdgeIndex;
    case XJ_PICK_ELEMENT:
    case XJ_PICK_ELEMENT_NODE:
    case XJ_PICK_ELEMENT_FACE:
    case XJ_PICK_ELEMENT_FACE_NODE:
        return id ? &m_element.second : &m_element.first;
    case XJ_PICK_PART:
        return id ? &m_part.second : &m_part.first;
    default:
        return nullptr;
    }
}

int XJSelectItem::GetItemIndex(int type) const
{
    // ItemField is not const because the setters write through its result; here the field is only
    // read, so the cast changes nothing.
    const int* field = const_cast<XJSelectItem*>(this)->ItemField(type, false);
    // A result of -1 can mean either that the kind has no index field or that the field is not
    // set.
    return field ? *field : -1;
}

// Returns false, with the item unchanged, for a kind without an index field, such as a 3D
// coordinate. The value itself is not checked, and -1 unsets the index.
bool XJSelectItem::SetItemIndex(int value, int type)
{
    int* field = ItemField(type, false);
    if (field)
        *field = value;
    return field != nullptr;
}

int XJSelectItem::GetItemID(int type) const
{
    const int* field = const_cast<XJSelectItem*>(this)->ItemField(type, true);
    return field ? *field : -1;
}

// Works as SetItemIndex does, but also returns false for polygons and polygon edges, which have no
// ID.
bool XJSelectItem::SetItemID(int value, int type)
{
    int* field = ItemField(type, true);
    if (field)
        *field = value;
    return field != nullptr;
}

int XJSelectItem::GetSubIndex(int type) const
{
    // The range test relies on the three sub-kinds having consecutive enum values, 5 to 7. It
    // separates -1, a kind without a sub-index, from 255, a sub-index that is not set.
    if (type < XJ_PICK_ELEMENT_NODE || type > XJ_PICK_ELEMENT_FACE_NODE)
        return -1;
    return XJPickImpl::SubIndexOf(*this, type);
}

// Fills geometry, part and item index only. The sub-index and model ID of out keep what the caller
// had in them; GetItemIDByType sets those as well.
void XJSelectItem::GetPartItem(XJPartItem& out, int type) const
{
    const XJPartKey key = GetPartKey();
    out.geometryID = key.geometryID;
    out.partID = key.partID;
    out.itemIndex = GetItemIndex(type);
}

bool XJSelectItem::GetItemIDByType(XJPartItem& out, int type) const
{
    // Reset first, so that a reused out does not carry an index or sub-index over from an earlier
    // call when the kind has none.
    out.itemIndex = -1;
    out.itemSubIndex = XJPartItem::kNoSubIndex;
    switch (type)
    {
    case XJ_PICK_NODE:
        out.itemIndex = m_node.first;
        break;
    case XJ_PICK_POLYGON:
        out.itemIndex = m_iPolygonIndex;
        break;
    case XJ_PICK_POLYGON_EDGE:
    // Element edges share the polygon edge index here, although ItemField has no field for them.
    case XJ_PICK_ELEMENT_EDGE:
        out.itemIndex = m_iEdgeIndex;
        break;
    case XJ_PICK_ELEMENT:
        out.itemIndex = m_element.first;
        break;
    case XJ_PICK_ELEMENT_NODE:
    case XJ_PICK_ELEMENT_FACE:
    case XJ_PICK_ELEMENT_FACE_NODE:
        out.itemIndex = m_element.first;
        out.itemSubIndex = XJPickImpl::SubIndexOf(*this, type);
        break;
    default:
        break;
    }
    // A part needs no item index, so it succeeds with itemIndex at -1. In all other cases a
    // negative index means failure, and the geometry, part and model IDs of out are then left
    // untouched.
    if (type != XJ_PICK_PART && out.itemIndex < 0)
        return false;
    out.geometryID = m_iGeometryID;
    out.partID = m_part.second;
    out.modelID = m_iFEMModelID;
    return true;
}

void XJSelectItem::Dump()
{
    XJTracePrint(">>>>XJSelectItem");
    XJTracePrint("  Part type:\t\t\t%d", int(m_nPartType));
    XJTracePrint("  partTypeItem:      %d,%d", m_partTypeItem.first, m_partTypeItem.second);
    XJTracePrint("  part item version: %d", m_iPartItemVersion);
    XJTracePrint("  frame (idx,ID):    %d,%d", m_frame.first, m_frame.second);
    XJTracePrint("  part (idx,ID):     %d,%d", m_part.first, m_part.second);
    XJTracePrint("  geometry ID:       %d", m_iGeometryID);
    XJTracePrint("  FEMModel ID:       %d", m_iFEMModelID);
    XJTracePrint("  element (idx,ID):  %d,%d", m_element.first, m_element.second);
    XJTracePrint("  element node:\t    %d", int(m_nElementNode));
    XJTracePrint("  element face:\t    %d", int(m_nElementFace));
    XJTracePrint("  element face node:\t%d", int(m_nElementFaceNode));
}

// ---------------------------------------------------------------------------
XJPickItem::XJPickItem() : m_fDistance(1e30f), m_bSelectable(true)
{
    // The base constructor has already named the object XJSelectItem, so the name is replaced once
    // the base is built.
    SetClassName("PickItem");
}

// The base copy constructor takes the selection fields, and the two members of this class are
// copied beside it. The class name has to be set again, as the base constructor gives its own.
XJPickItem::XJPickItem(const XJPickItem& other)
    : XJSelectItem(other), m_fDistance(other.m_fDistance), m_bSelectable(other.m_bSelectable)
{
    SetClassName("PickItem");
}

XJPickItem& XJPickItem::operator=(const XJPickItem& other)
{
    CopyFrom(other);
    m_fDistance = other.m_fDistance;
    m_bSelectable = other.m_bSelectable;
    return *this;
}

XJPickItem::~XJPickItem() {}

// ---------------------------------------------------------------------------
XJPickResult::XJPickResult() : XJObject("XJPickResult") {}

XJPickResult::~XJPickResult()
{
    // The array holds plain pointers, so the items have to be deleted explicitly.
    Clear();
}

XJPickItem* XJPickResult::GetItem(int i)
{
    return i >= 0 && i < m_items.GetNumItems() ? m_items[i] : nullptr;
}

const XJPickItem* XJPickResult::GetItem(int i) const
{
    return i >= 0 && i < m_items.GetNumItems() ? m_items[i] : nullptr;
}

// Stores a copy, so the caller keeps its item and may reuse it for the next hit. No distance is
// compared: adding items of different distances this way breaks the rule that AddNearest and
// KeepNearest build on, that the first item's distance stands for all.
bool XJPickResult::Add(const XJPickItem& item)
{
    XJPickItem* copy = new (std::nothrow) XJPickItem(item);
    if (!copy)
        return XJAllocationError("XJPickResult::Add()", "XJOSelection", __LINE__);
    // The copy is made before the array grows, so a failed allocation leaves no empty slot behind,
    // and a failed resize only has the copy to delete.
    const int n = m_items.GetNumItems();
    if (!m_items.SetSize(n + 1))
    {
        delete copy;
        return false;
    }
    m_items[n] = copy;
    return true;
}

// Stops at the first failure, and the items added up to then stay. The other result must be a
// different object: its count is read again on each pass, and Add raises the count of this one.
bool XJPickResult::AddAll(const XJPickResult& other)
{
    for (int i = 0; i < other.GetNumItems(); ++i)
    {
        const XJPickItem* item = other.GetItem(i);
        if (item && !Add(*item))
            return false;
    }
    return true;
}

// With hits at distance 5 in the list, a hit at 7 is dropped, another at 5 is appended, and one at
// 3 clears the list and stays alone. A true result means that nothing failed, not that the item
// was stored.
bool XJPickResult::AddNearest(const XJPickItem& item)
{
    const XJPickItem* first = GetFirstItem();
    if (!first)
        return Add(item);
    const float d0 = first->m_fDistance;
    const float d = item.m_fDistance;
    // A NaN distance cannot be ordered, so the list is left as it is.
    if (std::isnan(d0) || std::isnan(d) || d0 < d)
        return true;
    if (d0 > d)
        Clear();
    return Add(item);
}

// Merges the result of another search by the rule of AddNearest. Only the two first items are
// compared, so each side must already hold hits of a single distance; on a tie the hits of both
// are kept.
bool XJPickResult::KeepNearest(const XJPickResult& other)
{
    const XJPickItem* theirs = other.GetFirstItem();
    if (!theirs)
        return true;
    const XJPickItem* mine = GetFirstItem();
    if (!mine)
        return AddAll(other);
    const float d0 = mine->m_fDistance;
    const float d = theirs->m_fDistance;
    if (std::isnan(d0) || std::isnan(d) || d0 < d)
        return true;
    if (d0 > d)
        Clear();
    return AddAll(other);
}

// Pointers obtained from GetItem are invalid after this, including when AddNearest or KeepNearest
// calls it for a nearer hit.
void XJPickResult::Clear()
{
    for (int i = 0; i < m_items.GetNumItems(); ++i)
        delete m_items[i];
    m_items.SetSize(0);
}

// Like the setters below, this overwrites the value in the items present at the time of the call.
// Items added later keep what they came with, so it has to run after the hits are gathered.
void XJPickResult::SetPart(const XJIntPair& part)
{
    for (int i = 0; i < m_items.GetNumItems(); ++i)
        m_items[i]->m_part = part;
}

// Changes only the index half of the frame pair; SetFrameID sets the other half.
void XJPickResult::SetFrameIndex(int index)
{
    for (int i = 0; i < m_items.GetNumItems(); ++i)
        m_items[i]->m_frame.first = index;
}

void XJPickResult::SetFrameID(int id)
{
    for (int i = 0; i < m_items.GetNumItems(); ++i)
        m_items[i]->m_frame.second = id;
}

void XJPickResult::SetGeometryID(int id)
{
    for (int i = 0; i < m_items.GetNumItems(); ++i)
        m_items[i]->m_iGeometryID = id;
}

void XJPickResult::SetFEMModelID(int id)
{
    for (int i = 0; i < m_items.GetNumItems(); ++i)
        m_items[i]->m_iFEMModelID = id;
}

void XJPickResult::SetPartTypeItem(const XJIntPair& item)
{
    for (int i = 0; i < m_items.GetNumItems(); ++i)
        m_items[i]->m_partTypeItem = item;
}

void XJPickResult::SetPartItemVersion(int version)
{
    for (int i = 0; i < m_items.GetNumItems(); ++i)
        m_items[i]->m_iPartItemVersion = version;
}

// ---------------------------------------------------------------------------
XJString XJPickItemTypeName(int type)
{
    // Indexed directly by the enum value, so the order must follow XJPickItemType, and a new kind
    // needs its name at the matching position.
    static const char* const names[] = {"None",
                                        "Node",
                                        "Polygon",
                                        "Polygon Edge",
                                        "Element",
                                        "Element Node",
                                        "Element Face",
                                        "Element Face Node",
                                        "Element Edge",
                                        "Part",
                                        "Intersection",
                                        "3D coordinate",
                                        "A 2D coordinate"};
    // The upper limit is the last enum value, 12, which is also the last index of the table.
    if (type < 0 || type > XJ_PICK_2D_COORDINATE)
        return XJString("Unknown");
    return XJString(names[type]);
}

// A real ID is shown alone. Without one the position is shown, counted from 1: id -1, index 7 and
// partIndex 2 give "3:#8".
XJString XJSelectItemIDText(int id, int index, int partIndex)
{
    if (id >= 0)
        return XJString::Format("%d", id);
    return XJString::Format("%d:#%d", partIndex + 1, index + 1);
}

XJString XJSelectNodeIDText(int id, int index, int partIndex)
{
    return XJSelectItemIDText(id, index, partIndex);
}

XJString XJSelectItemText(const XJSelectItem& item, int type)
{
    const int partIndex = item.m_part.first;
    const XJString partText = XJString::Format("%d", partIndex + 1);
    // Polygons and edges have no ID, so they are named by part and position: part index 2 and
    // polygon index 4 give "#3:5".
    const XJString polygonPrefix = XJString::Format("#%s:", ~partText);
    const XJString elementText =
        XJSelectItemIDText(item.m_element.second, item.m_element.first, partIndex);
    switch (type)
    {
    case XJ_PICK_NODE:
        return XJSelectItemIDText(item.m_node.second, item.m_node.first, partIndex);
    case XJ_PICK_POLYGON:
        return XJString::Format("%s%d", ~polygonPrefix, item.m_iPolygonIndex + 1);
    case XJ_PICK_POLYGON_EDGE:
        return XJString::Format("%s%d", ~polygonPrefix, item.m_iEdgeIndex + 1);
    case XJ_PICK_ELEMENT:
        return elementText;
    case XJ_PICK_ELEMENT_NODE:
    case XJ_PICK_ELEMENT_FACE:
    case XJ_PICK_ELEMENT_FACE_NODE:
        // The sub-index is stored from 0 and shown from 1, so sub-index 2 of the element with ID
        // 1042 becomes "1042.3".
        return XJString::Format("%s.%d", ~elementText,
                                int(XJPickImpl::SubIndexOf(item, type)) + 1);
    case XJ_PICK_PART:
        if (item.m_part.second >= 0)
            return XJString::Format("%d", partIndex + 1);
        return XJString::Format("%d", item.m_part.second);
    default:
        return XJString("");
    }
}

// Gives, for example, "Node 1042". For a kind without item text, such as an intersection, the name
// is followed by just the space.
XJString XJSelectItemDescription(const XJSelectItem& item, int type)
{
    XJString text = XJPickItemTypeName(type);
    text += " ";
    text += XJSelectItemText(item, type);
    return text;
}
