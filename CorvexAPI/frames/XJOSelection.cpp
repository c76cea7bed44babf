/*
 * Keeps a list of selected items, all of one kind, and mirrors it as highlight marks in the parts
 * of a frame set. Pick results and lookups by index or ID are turned into items that go through
 * one Add(), which toggles, refreshes or appends. Marks are worked out from the stored item, so
 * they have to come off before an item is changed or deleted. When the parts are made anew, the
 * list is either emptied or matched to the new parts by ID. The manager owns its items but only
 * points to the frame set, which may be null.
 */
#include "XJOSelection.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataSets.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOInfoHandler.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJOTrace.h"

#include <new>

XJSelectionManager::XJSelectionManager()
    : XJObject("XJSelectionManager"), m_iItemType(XJ_PICK_ELEMENT), m_pFrameSet(nullptr),
      m_bMultiSelect(false), m_bToggleSelect(false), m_bHighlight(true),
      m_bDrawHighlights(true), m_aHighlightColor{255, 255, 255}, m_iHighlightLineWidth(2),
      m_iLabelMode(0), m_iLabelVariant(0), m_bReResolve(false)
{
}

// Clear() will not do here, as it reaches the frame set through ClearHighlights() and Touch().
XJSelectionManager::~XJSelectionManager()
{
    // The frame set is on its way out: drop the items without touching it.
    for (int i = 0; i < m_items.GetNumItems(); ++i)
        delete m_items[i];
    m_items.SetSize(0);
}

void XJSelectionManager::Touch()
{
    if (m_pFrameSet)
        m_pFrameSet->Touch();
}

// The items stay as they are, and Touch() reaches the new frame set only.
void XJSelectionManager::SetFrameSet(XJFrameSet* frameSet)
{
    m_pFrameSet = frameSet;
    Touch();
}

// Setting the kind it already has keeps the selection.
bool XJSelectionManager::SetItemType(int type)
{
    if (type != m_iItemType)
    {
        // The stored items carry the data of the old kind only.
        Clear();
        m_iItemType = type;
    }
    return true;
}

// Returns the first match at or after start, or -1; a negative start means 0. Calling again with
// the last hit plus one finds the next match.
int XJSelectionManager::Find(const XJSelectItem& query, int type, int start) const
{
    if (!query.HasItem(type))
        return -1;
    for (int i = start < 0 ? 0 : start; i < m_items.GetNumItems(); ++i)
        if (m_items[i] && m_items[i]->Matches(query, type, false))
            return i;
    return -1;
}

// Takes an index, an ID or both. In a search by ID alone, a negative part or geometry value
// matches any: element (-1, 57) with partID 3 finds the item with element ID 57 in part 3,
// whatever its index.
int XJSelectionManager::FindElement(const XJIntPair& element, int partIndex, int partID,
                                    int geometryID, int start) const
{
    if (element.first < 0 && element.second < 0)
        return -1;
    XJSelectItem query;
    query.m_element = element;
    query.m_part = XJIntPair(partIndex, partID);
    query.m_iGeometryID = geometryID;
    // An element given by ID alone still has to pass the item test.
    if (query.m_element.first < 0)
    {
        query.m_element.first = -1;
        for (int i = start < 0 ? 0 : start; i < m_items.GetNumItems(); ++i)
        {
            const XJSelectItem* s = m_items[i];
            if (s && s->m_element.second == element.second &&
                (partIndex < 0 || s->m_part.first == partIndex) &&
                (partID < 0 || s->m_part.second == partID) &&
                (geometryID < 0 || s->m_iGeometryID == geometryID))
                return i;
        }
        return -1;
    }
    return Find(query, XJ_PICK_ELEMENT, start);
}

// An item already in the list is taken out in toggle mode and refreshed otherwise; a new one is
// appended, after emptying the list in single-select mode. Taking an item out also returns true;
// false means that the item lacks the current kind or that memory ran out.
bool XJSelectionManager::Add(const XJSelectItem& item)
{
    if (!item.HasItem(m_iItemType))
        return false;
    int index = Find(item, m_iItemType, 0);
    if (index >= 0 && m_bToggleSelect)
    {
        // Remove() takes the marks off and touches the frame set itself, so nothing is left to do
        // here.
        Remove(index);
        return true;
    }
    if (index >= 0)
    {
        // Marks follow the stored values: take the old ones out first.
        if (m_bHighlight)
            HighlightItem(index, false);
        m_items[index]->CopyFrom(item);
    }
    else
    {
        // The copy is made before Clear(), so a failed allocation keeps the old selection, and
        // item may even refer to an entry that Clear() deletes.
        XJSelectItem* copy = new (std::nothrow) XJSelectItem(item);
        if (!copy)
            return XJAllocationError("XJSelectionManager::Add()", "XJOSelection", __LINE__);
        if (!m_bMultiSelect)
            Clear();
        // Read after Clear(), so in single-select mode the new item lands at 0.
        index = m_items.GetNumItems();
        if (!m_items.SetSize(index + 1))
        {
            // The list does not hold the copy yet, so it has to be freed here.
            delete copy;
            return false;
        }
        m_items[index] = copy;
    }
    if (m_bHighlight)
        HighlightItem(index, true);
    Touch();
    return true;
}

void XJSelectionManager::Remove(int i)
{
    if (i < 0 || i >= m_items.GetNumItems())
        return;
    // Must come before the delete, because HighlightItem() reads the stored item to find its
    // marks.
    if (m_bHighlight)
        HighlightItem(i, false);
    delete m_items[i];
    const int n = m_items.GetNumItems();
    // Closing the gap keeps the order of selection, but later items move down by one: removing 1
    // of four puts 2 and 3 at 1 and 2. Indexes held by a caller are stale afterwards.
    for (int k = i; k + 1 < n; ++k)
        m_items[k] = m_items[k + 1];
    m_items.SetSize(n - 1);
    Touch();
}

void XJSelectionManager::Clear()
{
    // Wipes the marks of all parts at once instead of item by item. With highlighting off there
    // are none to wipe, as SetHighlight() removed them.
    if (m_bHighlight)
        ClearHighlights();
    for (int i = 0; i < m_items.GetNumItems(); ++i)
        delete m_items[i];
    m_items.SetSize(0);
    Touch();
}

// Finds the item's part and element or node again by their IDs and renews the indexes that go with
// them. Needs a frame set, which both callers check. The item is written only once a match is
// certain, so on false it is unchanged, and AdoptItem() relies on that.
bool XJSelectionManager::ResolveItem(XJSelectItem& item) const
{
    // Items on cut planes and other derived parts, polygons and edges of the
    // display faces, and items known only by an index have nothing that
    // names them in a new generation.
    if (item.m_nPartType != XJ_PICK_PART_MODEL || item.m_part.second < 0)
        return false;
    const bool nodes = m_iItemType == XJ_PICK_NODE;
    // Relies on the element kinds forming one unbroken run of values from XJ_PICK_ELEMENT to
    // XJ_PICK_ELEMENT_FACE_NODE.
    const bool elements =
        m_iItemType >= XJ_PICK_ELEMENT && m_iItemType <= XJ_PICK_ELEMENT_FACE_NODE;
    if (!nodes && !elements && m_iItemType != XJ_PICK_PART && m_iItemType != XJ_PICK_3D_COORDINATE)
        return false;
    // Parts and coordinates have no ID of their own to look up; the 0 merely lets them pass the
    // test below.
    const int id = nodes ? item.m_node.second : elements ? item.m_element.second : 0;
    if (id < 0)
        return false;
    // The item stays in its frame: by the frame's id while that frame is
    // there, else at its place in the list, since a new state makes the
    // frames anew under new ids; else in the first frame that has its part.
    const int numFrames = m_pFrameSet->GetNumFrames();
    int preferred =
        item.m_frame.second >= 0 ? m_pFrameSet->FindFrameIndex(item.m_frame.second) : -1;
    if (preferred < 0 && item.m_frame.first >= 0 && item.m_frame.first < numFrames)
        preferred = item.m_frame.first;
    const XJIdQuad identity(-1, -1, item.m_iGeometryID, item.m_part.second);
    // The round at -1 tries the preferred frame, the others go through the list and skip it: with
    // frame 2 preferred out of four, the order is 2, 0, 1, 3.
    for (int k = -1; k < numFrames; ++k)
    {
        const int f = k < 0 ? preferred : k;
        if (f < 0 || (k >= 0 && f == preferred))
            continue;
        XJFrame* frame = m_pFrameSet->GetFrame(f);
        XJPart* part = frame ? frame->FindPart(identity) : nullptr;
        // The part found is checked against the item's own IDs again, so one that agrees only in
        // part is passed over.
        if (!part || part->GetPartIdentity().partID != item.m_part.second ||
            (item.m_iGeometryID != -1 && part->GetDataPartGeometryID() != item.m_iGeometryID))
            continue;
        if (nodes || elements)
        {
            const int index = nodes ? part->FindNodeIndex(id) : part->FindElementIndex(id);
            // A part that lacks this node or element does not end the search; a later frame may
            // still have it.
            if (index < 0 || index >= (nodes ? part->GetNumNodes() : part->GetNumElements()))
                continue;
            (nodes ? item.m_node : item.m_element).first = index;
        }
        // The IDs are what the match was made on and stay; only the places and the frame and model
        // IDs are brought up to date.
        item.m_part.first = part->GetID();
        item.m_frame = XJIntPair(f, frame->GetFrameID());
        if (const XJDataFEMModel* model = part->GetDataFEMModel())
            item.m_iFEMModelID = model->GetID();
        return true;
    }
    return false;
}

// Returns how many items were dropped. Without a frame set nothing can be matched, so all of them
// go.
int XJSelectionManager::ReResolve()
{
    if (!m_pFrameSet)
    {
        const int n = m_items.GetNumItems();
        Clear();
        return n;
    }
    int dropped = 0;
    // Runs from the end, so that closing a gap moves only items already dealt with.
    for (int i = m_items.GetNumItems() - 1; i >= 0; --i)
    {
        if (m_items[i] && ResolveItem(*m_items[i]))
            continue;
        // Remove() is not used here: it would look for marks in the new parts under the item's old
        // index.
        delete m_items[i];
        const int n = m_items.GetNumItems();
        for (int k = i; k + 1 < n; ++k)
            m_items[k] = m_items[k + 1];
        m_items.SetSize(n - 1);
        ++dropped;
    }
    // The marks live in the parts, which are new: they are put again.
    if (m_bHighlight)
    {
        // Wiping first leaves exactly the marks of the items that were kept.
        ClearHighlights();
        HighlightAll();
    }
    if (dropped > 0)
        XJInfoHandler::PostInfo(
            m_pFrameSet->GetInfoHandler(),
            "The selection lost %d item(s) that the model made anew does not have", dropped);
    Touch();
    return dropped;
}

void XJSelectionManager::OnPartsRebuilt()
{
    if (m_bReResolve)
        ReResolve();
    else
        Clear();
}

// Returns how many items were let go. An empty selection is left alone and does not touch the
// frame set.
int XJSelectionManager::LetGo()
{
    const int n = m_items.GetNumItems();
    if (n > 0)
        Clear();
    return n;
}

namespace XJSelectionImpl
{
// Elements must agree in type, ID and connectivity at the same index; the same elements in another
// order do not count as equal. A null table counts as empty, and two empty ones are equal without
// either being read.
bool SameElements(const XJDataFEMElements* a, const XJDataFEMElements* b)
{
    const int n = a ? a->GetNumElements() : 0;
    if (n != (b ? b->GetNumElements() : 0))
        return false;
    for (int i = 0; i < n; ++i)
    {
        const int count = a->GetNumElementNodes(i);
        if (a->GetElementType(i) != b->GetElementType(i) ||
            a->GetElementID(i) != b->GetElementID(i) || count != b->GetNumElementNodes(i))
            return false;
        const int* na = a->GetElementNodes(i);
        const int* nb = b->GetElementNodes(i);
        for (int k = 0; k < count; ++k)
            if (na[k] != nb[k])
                return false;
    }
    return true;
}

bool SamePart(const XJPart& a, const XJPart& b)
{
    const XJIdQuad& ia = a.GetPartIdentity();
    const XJIdQuad& ib = b.GetPartIdentity();
    if (a.GetPartKind() != b.GetPartKind() || ia.geometryID != ib.geometryID ||
        ia.partID != ib.partID)
        return false;
    const XJDataFEMPart* da = a.GetDataFEMPart();
    const XJDataFEMPart* db = b.GetDataFEMPart();
    // Two cases of one database share their parts' data.
    if (da == db)
        return true;
    const int nodes = a.GetNumNodes();
    if (!da || !db || nodes != b.GetNumNodes())
        return false;
    // Node IDs are compared in order but coordinates are not, so a part that has only changed its
    // shape still matches.
    for (int i = 0; i < nodes; ++i)
        if (a.GetNodeID(i, true) != b.GetNodeID(i, true))
            return false;
    return SameElements(da->GetElements(), db->GetElements());
}
} // namespace XJSelectionImpl

// Tells whether indexes into this frame set mean the same in the other one. Only the first frame
// of each is compared, part by part at the same place in the list.
bool XJSelectionManager::IsTopologicallyCompatible(const XJFrameSet& other) const
{
    using namespace XJSelectionImpl;
    if (!m_pFrameSet)
        return false;
    if (&other == m_pFrameSet)
        return true;
    const XJFrame* own = m_pFrameSet->GetNumFrames() > 0 ? m_pFrameSet->GetFrame(0) : nullptr;
    const XJFrame* theirs = other.GetNumFrames() > 0 ? other.GetFrame(0) : nullptr;
    // Two frame sets without a first frame are compatible; one with and one without are not.
    if (!own || !theirs)
        return !own && !theirs;
    if (own->GetNumParts() != theirs->GetNumParts())
        return false;
    for (int i = 0; i < own->GetNumParts(); ++i)
    {
        const XJPart* a = own->GetPart(i);
        const XJPart* b = theirs->GetPart(i);
        if (!a || !b)
        {
            // A place left empty on both sides agrees; on one side only it does not.
            if (a != b)
                return false;
            continue;
        }
        if (!SamePart(*a, *b))
            return false;
    }
    return true;
}

// Fits an item that comes from another frame set to this one. Matching by ID is tried first, and
// the item's frame place is the fallback.
void XJSelectionManager::AdoptItem(XJSelectItem& item) const
{
    // The frame's id is the other frame set's own.
    item.m_frame.second = -1;
    if (m_pFrameSet && ResolveItem(item))
        return;
    // An item on a derived part or a face of the drawn surface keeps its
    // places, which the same topology gives the same meaning.
    const int frames = m_pFrameSet ? m_pFrameSet->GetNumFrames() : 0;
    if (frames == 0)
    {
        item.m_frame = XJIntPair(-1, -1);
        return;
    }
    // A place beyond the list falls back to the first frame: 5 out of three frames becomes 0.
    const int f = item.m_frame.first >= 0 && item.m_frame.first < frames ? item.m_frame.first : 0;
    const XJFrame* frame = m_pFrameSet->GetFrame(f);
    item.m_frame = XJIntPair(f, frame ? frame->GetFrameID() : -1);
}

// An empty pick clears a single selection but leaves a multiple one as it is. Otherwise the
// selectable items are added in turn, and in single-select mode a new item replaces the one before
// it.
void XJSelectionManager::AddPickResult(const XJPickResult& result)
{
    if (result.GetNumItems() == 0)
    {
        if (!m_bMultiSelect)
            Clear();
        return;
    }
    for (int i = 0; i < result.GetNumItems(); ++i)
    {
        const XJPickItem* item = result.GetItem(i);
        if (!item || !item->m_bSelectable)
            continue;
        // A refusal ends the whole pick. An item toggled off counts as success and does not.
        if (!Add(*item))
            return;
    }
    Touch();
}

bool XJSelectionManager::SelectFromPickResult(const XJPickResult& result)
{
    AddPickResult(result);
    return true;
}

// part.first is a place in the frame's part list, and negative part or geometry values match any.
// The first part that holds the item decides the result, which is false if Add() refuses it.
bool XJSelectionManager::SelectInFrame(XJFrame* frame, XJIntPair& item, const XJIntPair& part,
                                       int geometryID, int type)
{
    if (m_iItemType != type || !frame)
        return false;
    const bool nodes = type == XJ_PICK_NODE;
    for (int i = 0; i < frame->GetNumParts(); ++i)
    {
        XJPart* p = frame->GetPart(i);
        if (!p)
            continue;
        const XJIdQuad& identity = p->GetPartIdentity();
        if ((part.first >= 0 && part.first != i) ||
            (part.second >= 0 && part.second != identity.partID) ||
            (geometryID >= 0 && geometryID != identity.geometryID))
            continue;
        // A given index wins over a given ID, and the ID is searched for only when the index is
        // negative.
        int index = item.first;
        if (index < 0)
            index = nodes ? p->FindNodeIndex(item.second) : p->FindElementIndex(item.second);
        // The index is tested against this part, so one that is too large here leads on to the
        // next fitting part.
        if (index < 0 || index >= (nodes ? p->GetNumNodes() : p->GetNumElements()))
            continue;
        // item also serves as output: a caller that gave only an index reads the ID from it
        // afterwards.
        if (item.second < 0)
            item.second = nodes ? p->GetNodeID(index, false) : p->GetElementID(index, false);
        XJSelectItem selected;
        XJFrameSet* frameSet = frame->GetFrameSet();
        selected.m_frame = XJIntPair(frameSet ? frameSet->FindFrameIndex(frame->GetFrameID()) : -1,
                                     frame->GetFrameID());
        const XJDataFEMModel* model = p->GetDataFEMModel();
        selected.m_iFEMModelID = model ? model->GetID() : -1;
        selected.m_iGeometryID = identity.geometryID;
        selected.m_part = XJIntPair(p->GetID(), identity.partID);
        if (nodes)
            selected.m_node = XJIntPair(index, item.second);
        else
            selected.m_element = XJIntPair(index, item.second);
        return Add(selected);
    }
    Touch();
    return false;
}

bool XJSelectionManager::SelectElementInFrame(XJFrame* frame, XJIntPair& element,
                                              const XJIntPair& part, int geometryID)
{
    return SelectInFrame(frame, element, part, geometryID, XJ_PICK_ELEMENT);
}

bool XJSelectionManager::SelectNodeInFrame(XJFrame* frame, XJIntPair& node, const XJIntPair& part,
                                           int geometryID)
{
    return SelectInFrame(frame, node, part, geometryID, XJ_PICK_NODE);
}

// Works on all fitting parts of the frame set. Exactly one of index and id is meant to be set; the
// four methods below pass -1 for the other.
bool XJSelectionManager::SelectByIndexOrID(int index, int id, int partIndex, int partID,
                                           int geometryID, bool allFrames, int type)
{
    if (m_iItemType != type || !m_pFrameSet)
        return false;
    const bool nodes = type == XJ_PICK_NODE;
    XJOArray<XJPart*> parts;
    XJIdQuad identity;
    identity.geometryID = geometryID;
    identity.partID = partID;
    m_pFrameSet->CollectParts(partIndex, identity, parts);
    bool added = false;
    for (int i = 0; i < parts.GetNumItems(); ++i)
    {
        XJPart* p = parts[i];
        const int k = index >= 0 ? index : (nodes ? p->FindNodeIndex(id) : p->FindElementIndex(id));
        if (k < 0 || k >= (nodes ? p->GetNumNodes() : p->GetNumElements()))
            continue;
        XJSelectItem selected;
        const XJDataFEMModel* model = p->GetDataFEMModel();
        selected.m_iFEMModelID = model ? model->GetID() : -1;
        selected.m_iGeometryID = p->GetPartIdentity().geometryID;
        selected.m_part = XJIntPair(p->GetID(), p->GetPartIdentity().partID);
        // When chosen by index, the ID is stored as -1. ResolveItem() turns such an item down, so
        // it does not survive a rebuild of the parts.
        if (nodes)
            selected.m_node = XJIntPair(k, id);
        else
            selected.m_element = XJIntPair(k, id);
        if (Add(selected))
        {
            added = true;
            // Only an accepted item ends the search; a part that lacks it or is refused by Add()
            // leads on to the next.
            if (!allFrames)
                break;
        }
    }
    if (added)
        Touch();
    return added;
}

bool XJSelectionManager::SelectElementByIndex(int index, int partIndex, int partID, int geometryID,
                                              bool allFrames)
{
    // A negative index would make SelectByIndexOrID() search for an ID instead.
    if (index < 0)
        return false;
    return SelectByIndexOrID(index, -1, partIndex, partID, geometryID, allFrames, XJ_PICK_ELEMENT);
}

bool XJSelectionManager::SelectElementByID(int id, int partIndex, int partID, int geometryID,
                                           bool allFrames)
{
    // Needed because -1 means no ID there, which must not be searched for.
    if (id < 0)
        return false;
    return SelectByIndexOrID(-1, id, partIndex, partID, geometryID, allFrames, XJ_PICK_ELEMENT);
}

bool XJSelectionManager::SelectNodeByIndex(int index, int partIndex, int partID, int geometryID,
                                           bool allFrames)
{
    if (index < 0)
        return false;
    return SelectByIndexOrID(index, -1, partIndex, partID, geometryID, allFrames, XJ_PICK_NODE);
}

bool XJSelectionManager::SelectNodeByID(int id, int partIndex, int partID, int geometryID,
                                        bool allFrames)
{
    if (id < 0)
        return false;
    return SelectByIndexOrID(-1, id, partIndex, partID, geometryID, allFrames, XJ_PICK_NODE);
}

// Adds or removes the selected items as part items and returns the sum of what the set reports for
// them. A set of another kind gives 0 and is left alone. The selection itself does not change.
int XJSelectionManager::ApplyToDataSet(XJDataSet& set, bool add)
{
    if (set.GetType() != m_iItemType)
        return 0;
    int accepted = 0;
    for (int i = 0; i < m_items.GetNumItems(); ++i)
    {
        const XJSelectItem* item = m_items[i];
        if (!item)
            continue;
        XJPartItem partItem;
        item->GetPartItem(partItem, m_iItemType);
        accepted += add ? set.Add(partItem) : set.Remove(partItem);
    }
    Touch();
    return accepted;
}

int XJSelectionManager::AddToDataSet(XJDataSet& set)
{
    return ApplyToDataSet(set, true);
}

int XJSelectionManager::RemoveFromDataSet(XJDataSet& set)
{
    return ApplyToDataSet(set, false);
}

// Turning multiple selection off keeps only the item at the end of the list.
void XJSelectionManager::SetMultiSelect(bool on)
{
    if (on == m_bMultiSelect)
        return;
    m_bMultiSelect = on;
    if (on || m_items.GetNumItems() == 0)
        return;
    // A copy by value, since Clear() deletes the stored item. Add() then meets an empty list, so
    // toggle mode cannot take the item out again.
    const XJSelectItem last(*m_items[m_items.GetNumItems() - 1]);
    Clear();
    Add(last);
}

// Only the marks come and go with the flag. The items stay, so turning it on again can restore the
// marks from them.
void XJSelectionManager::SetHighlight(bool on)
{
    if (on == m_bHighlight)
        return;
    m_bHighlight = on;
    if (on)
        HighlightAll();
    else
        ClearHighlights();
}

// Puts one item's marks into the parts or takes them out. It does not look at m_bHighlight, which
// is for the callers to check.
bool XJSelectionManager::HighlightItem(int i, bool on)
{
    if (!m_pFrameSet || i < 0 || i >= m_items.GetNumItems() || !m_items[i])
        return false;
    const XJSelectItem& item = *m_items[i];
    // Items on other kinds of parts can be selected but get no marks, and that counts as success.
    if (item.m_nPartType != XJ_PICK_PART_MODEL)
        return true;
    const int index = item.GetItemIndex(m_iItemType);
    const int sub = item.GetSubIndex(m_iItemType);
    // A coordinate is marked by its position and needs no index; all other kinds do.
    if (m_iItemType != XJ_PICK_3D_COORDINATE && index == -1)
        return false;
    XJOArray<XJPart*> parts;
    const XJIdQuad identity(-1, -1, item.m_iGeometryID, item.m_part.second);
    // More than one part may fit the item, and each of them gets or loses the mark.
    m_pFrameSet->CollectParts(item.m_part.first, identity, parts);
    XJIntArray items;
    XJIntArray subItems;
    items.Add(index);
    subItems.Add(sub);
    XJVectorArray points;
    // Filled for any kind, but used only for coordinates.
    points.AddGrow(&item.m_coordinate, 1);
    for (int k = 0; k < parts.GetNumItems(); ++k)
    {
        XJPart* part = parts[k];
        if (m_iItemType == XJ_PICK_PART)
            part->SetHighlighted(on);
        else if (m_iItemType == XJ_PICK_3D_COORDINATE)
        {
            if (on)
                part->AddHighlight3DCoordinates(points);
            else
                part->RemoveHighlight3DCoordinates(points);
        }
        else if (on)
            part->AddHighlightItems(m_iItemType, items, &subItems);
        else
            part->RemoveHighlightItems(m_iItemType, items, &subItems);
    }
    Touch();
    return true;
}

bool XJSelectionManager::HighlightAll()
{
    if (!m_pFrameSet)
        return false;
    for (int i = 0; i < m_items.GetNumItems(); ++i)
        HighlightItem(i, true);
    return true;
}

bool XJSelectionManager::ClearHighlights()
{
    if (!m_pFrameSet)
        return false;
    XJOArray<XJPart*> parts;
    // A default identity and a part index of -1 set no condition, so the marks of all parts are
    // wiped, not just those of the listed items.
    const XJIdQuad any;
    m_pFrameSet->CollectParts(-1, any, parts);
    for (int i = 0; i < parts.GetNumItems(); ++i)
    {
        // Item marks and the flag for a whole part are kept separately in the part; clearing both
        // makes this work for any kind of item.
        parts[i]->ClearHighlightItems();
        parts[i]->SetHighlighted(false);
    }
    Touch();
    return true;
}

// Unlike SetHighlight(), this leaves the marks in the parts and only changes the drawing flag.
void XJSelectionManager::SetDrawHighlights(bool on)
{
    m_bDrawHighlights = on;
    Touch();
}

// Like the width and label setters below, this changes neither items nor marks; it stores the
// value and touches the frame set.
void XJSelectionManager::SetHighlightColor(uint8_t r, uint8_t g, uint8_t b)
{
    m_aHighlightColor[0] = r;
    m_aHighlightColor[1] = g;
    m_aHighlightColor[2] = b;
    Touch();
}

void XJSelectionManager::SetHighlightLineWidth(int width)
{
    m_iHighlightLineWidth = width;
    Touch();
}

void XJSelectionManager::SetLabelMode(int mode)
{
    m_iLabelMode = mode;
    Touch();
}

void XJSelectionManager::SetLabelVariant(int variant)
{
    m_iLabelVariant = variant;
    Touch();
}

void XJSelectionManager::SetLabelPrefix(const XJString& prefix)
{
    m_labelPrefix = prefix;
    Touch();
}

void XJSelectionManager::Dump()
{
    XJTracePrint(">>>>XJSelectionManager-------------------------------------------");
    XJTracePrint("item type: %d", m_iItemType);
    XJTracePrint("#items:    %d", m_items.GetNumItems());
    // Empty places are passed over, so fewer items may be printed than the count above says.
    for (int i = 0; i < m_items.GetNumItems(); ++i)
        if (m_items[i])
            m_items[i]->Dump();
}
