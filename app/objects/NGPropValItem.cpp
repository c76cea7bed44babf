/*
 * Describes one node, element, element node or free coordinate, and finds the item it means in a
 * model. Text such as "node 2:#15" is parsed into a type, a part index and a number that is either
 * an id or a place; ResolvePartItem turns these into a part item for a given frame and stores it.
 * Later calls start from that stored item and look it up again in the model at hand. Alongside it,
 * KeepFound records the item's id and the part's file name, which GetSaveText writes out so that
 * the item can be found again after loading.
 */
#include "NGGlobals.h"
#include "NGPropInfo.h"
#include "NGPropVal.h"
#include "NGPropValText.h"
#include "NGStoredItems.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOPart.h"
#include "XJOView.h"

#include <cfloat>
#include <cmath>

using namespace NGPropValText;

NGPropValItemSpec::NGPropValItemSpec(NGPropInfo* info, bool temporary)
    : NGPropVal(NGPropInfo::kItemSpec, info, temporary)
{
    Reset();
}

void NGPropValItemSpec::Reset()
{
    m_iItemType = kNone;
    m_iPartIndex = -1;
    m_iItem = -1;
    m_bByID = false;
    m_partItem.SetUndefined();
    // FLT_MAX marks a coordinate that has not been set; GetSaveText recognises it by its size and
    // leaves it out.
    m_coordinate = XJVector(FLT_MAX, FLT_MAX, FLT_MAX);
    m_iKeptID = -1;
    m_sKeptPartName = XJString("");
}

bool NGPropValItemSpec::IsEqual(const NGPropVal* other) const
{
    if (!other || other->GetKind() != NGPropInfo::kItemSpec)
        return false;
    const NGPropValItemSpec* o = static_cast<const NGPropValItemSpec*>(other);
    if (o->m_iItemType != m_iItemType)
        return false;
    // Coordinates are compared exactly, without a tolerance. For the other types the coordinate is
    // ignored, and so are the kept id and part name.
    if (m_iItemType == kCoordinate)
        return o->m_coordinate.x == m_coordinate.x && o->m_coordinate.y == m_coordinate.y &&
               o->m_coordinate.z == m_coordinate.z;
    return o->m_iPartIndex == m_iPartIndex && o->m_iItem == m_iItem && o->m_bByID == m_bByID &&
           o->m_partItem == m_partItem;
}

XJString NGPropValItemSpec::GetItemText() const
{
    if (m_iItemType == kCoordinate)
        return XJString::Format("%g %g %g", static_cast<double>(m_coordinate.x),
                                static_cast<double>(m_coordinate.y),
                                static_cast<double>(m_coordinate.z));
    // An item of -1 means that none is set.
    if (m_iItem == -1)
        return XJString("");
    XJString text("");
    // Parts and places are stored from 0 and shown from 1, while ids are shown as they are. Part
    // index 2, item 11 by place and sub index 3 give "3:#12.3". The sum is done in 64 bits so that
    // the largest int cannot overflow.
    if (m_iPartIndex != -1)
        text += XJString::Format("%lld:", static_cast<long long>(m_iPartIndex) + 1);
    if (m_bByID)
        text += XJString::Format("%d", m_iItem);
    else
        text += XJString::Format("#%lld", static_cast<long long>(m_iItem) + 1);
    if (m_partItem.itemSubIndex != XJPartItem::kNoSubIndex)
        text += XJString::Format(".%d", m_partItem.itemSubIndex);
    return text;
}

XJString NGPropValItemSpec::GetText() const
{
    const char* word = "";
    switch (m_iItemType)
    {
    case kNode:
        word = "node";
        break;
    case kElement:
        word = "element";
        break;
    case kElementNode:
        word = "elementnode";
        break;
    case kCoordinate:
        word = "coordinate";
        break;
    default:
        break;
    }
    return XJString(word) + " " + GetItemText();
}

bool NGPropValItemSpec::SetFromText(const XJString& text, int* status)
{
    if (IsBlank(text))
    {
        SetStatus(status, kMissing);
        return false;
    }
    // The type word is the first word (words end at white space or a
    // comma, "node,5" as "node 5"); the rest is the item.
    const char* p = ~text;
    while (IsSpace(*p) || *p == ',')
        ++p;
    const char* start = p;
    while (*p && !IsSpace(*p) && *p != ',')
        ++p;
    XJString word;
    word.Set(start, static_cast<int>(p - start));
    while (IsSpace(*p) || *p == ',')
        ++p;
    const XJString item(p);
    // A type word without an item, or the reverse, is incomplete rather than illegal.
    if (IsBlank(word) || IsBlank(item))
    {
        SetStatus(status, kIncomplete);
        return false;
    }
    word.MakeLower();
    // Without an info object the element, element node and coordinate types are all allowed;
    // "node" is not tied to a flag in either case.
    const NGPropInfoItemSpec* info = static_cast<const NGPropInfoItemSpec*>(m_pInfo);
    int type = kNone;
    bool allowed = true;
    if (word == "node")
        type = kNode;
    else if (word == "element")
    {
        type = kElement;
        allowed = !info || info->m_bElementAllowed;
    }
    else if (word == "elementnode")
    {
        type = kElementNode;
        allowed = !info || info->m_bElementNodeAllowed;
    }
    else if (word == "coordinate")
    {
        type = kCoordinate;
        allowed = !info || info->m_bCoordinateAllowed;
    }
    if (type == kNone || !allowed)
    {
        SetStatus(status, kIllegal);
        return false;
    }
    // The type has to be stored first, because SetItemFromText chooses between a coordinate and an
    // item by it.
    m_iItemType = type;
    if (!SetItemFromText(item))
    {
        SetStatus(status, kIllegal);
        return false;
    }
    SetStatus(status, 0);
    return true;
}

namespace NGPropValItemSpecImpl
{
// A number word of a coordinate: digits, signs, points, commas and an
// exponent letter, white space only around it.
bool IsNumberWord(const XJString& word)
{
    const char* p = ~word;
    while (IsSpace(*p))
        ++p;
    // At least one digit is required, so "+-" or "e" fails, and letters other than the exponent
    // rule out words such as "nan" or "inf". The order of the characters is left to ReadFloatWord.
    bool digit = false;
    for (; *p && !IsSpace(*p); ++p)
    {
        if (*p >= '0' && *p <= '9')
            digit = true;
        else if (!(*p == '+' || *p == '-' || *p == '.' || *p == ',' || *p == 'e' || *p == 'E'))
            return false;
    }
    while (IsSpace(*p))
        ++p;
    return digit && !*p;
}

// An integer that is the whole text, white space around it allowed.
bool ReadWholeInt(const XJString& text, int* value)
{
    const char* end = nullptr;
    if (!ReadInt(~text, value, &end))
        return false;
    // Whatever follows the number must be white space, so "12a" is refused instead of being read
    // as 12.
    while (IsSpace(*end))
        ++end;
    return !*end;
}
} // namespace NGPropValItemSpecImpl

// Reads a coordinate, or an item written as [part:][#]number[.sub]. "2:#15.3" gives part index 1,
// item 14 by place and sub index 3; "0:55" gives id 55 with the part left open. The item fields
// are assigned together at the end, so malformed text leaves them as they were.
bool NGPropValItemSpec::SetItemFromText(const XJString& text)
{
    using namespace NGPropValItemSpecImpl;
    if (m_iItemType == kCoordinate)
    {
        // Words as every value reads them: commas separate, so "1,2,3" is
        // a point and a comma is never a decimal mark.
        const std::vector<XJString> words = SplitWords(text);
        if (words.size() < 3)
            return false;
        // The three numbers are collected first, so a bad one does not leave a half-changed
        // coordinate. Words after the third are ignored.
        float v[3];
        for (int i = 0; i < 3; ++i)
        {
            const XJString& w = words[static_cast<size_t>(i)];
            if (!IsNumberWord(w) || ReadFloatWord(~w, &v[i]) != kNumber)
                return false;
        }
        m_coordinate = XJVector(v[0], v[1], v[2]);
        return true;
    }
    XJString rest(~text);
    rest.Trim(true);
    // Blank text clears the whole value, the type included, and counts as success. SetFromText
    // refuses a blank item before it gets here.
    if (rest.IsEmpty())
    {
        Reset();
        return true;
    }
    // Without a "part:" prefix the part index already held stays in force.
    int partIndex = m_iPartIndex;
    const int colon = rest.Find(':');
    if (colon >= 0)
    {
        int part = 0;
        if (!ReadWholeInt(rest.Left(colon), &part))
            return false;
        // Parts count from 1; 0 leaves the part open, to be found by the
        // item's id. Anything below that names no part.
        if (part < 0)
            return false;
        partIndex = part - 1;
        rest = rest.Mid(colon + 1);
        rest.Trim(true);
    }
    bool byID = true;
    if ((~rest)[0] == '#')
    {
        byID = false;
        rest = rest.Mid(1);
    }
    const int dot = rest.Find('.');
    const XJString number = dot >= 0 ? rest.Left(dot) : rest;
    int item = 0;
    if (!ReadWholeInt(number, &item))
        return false;
    if (!byID)
    {
        // Places count from 1 in the text and from 0 in m_iItem, so "#0" names nothing.
        if (item < 1)
            return false;
        item -= 1;
    }
    // A place has a meaning only within a known part, whereas an id can be searched for in all of
    // them.
    if (partIndex == -1 && !byID)
        return false;
    int subIndex = XJPartItem::kNoSubIndex;
    if (dot >= 0)
    {
        const XJString sub = rest.Mid(dot + 1);
        // A point with nothing after it, as in "12.", is taken as no sub index.
        if (!IsBlank(sub))
        {
            // Values from kNoSubIndex up are refused, since that number itself means "none" and
            // the field is a single byte.
            if (!ReadWholeInt(sub, &subIndex) || subIndex < 0 ||
                subIndex >= XJPartItem::kNoSubIndex)
                return false;
        }
    }
    m_iPartIndex = partIndex;
    m_iItem = item;
    m_bByID = byID;
    // The resolved item, kept id and part name described the earlier text, so they are dropped
    // together. The sub index is written after SetUndefined so that it is not lost.
    m_partItem.SetUndefined();
    m_partItem.itemSubIndex = static_cast<uint8_t>(subIndex);
    m_iKeptID = -1;
    m_sKeptPartName = XJString("");
    return true;
}

XJString NGPropValItemSpec::GetSaveText() const
{
    // These are the raw stored values, with indexes from 0, in the order SetFromSaveText reads
    // them: words 0 to 3 here, the part item in words 4 to 9, and a coordinate, if set, in 10 to
    // 12.
    XJString text =
        XJString::Format("%d %d %d %d", m_iItemType, m_iPartIndex, m_iItem, m_bByID ? 1 : 0);
    text += XJString::Format(" %d %d %d %d %d %d", m_partItem.geometryID, m_partItem.partID,
                             m_partItem.stateID, m_partItem.modelID, m_partItem.itemIndex,
                             m_partItem.itemSubIndex);
    // An unset coordinate holds FLT_MAX, about 3.4e38, and is left out by this limit.
    if (!(m_coordinate.x > 2.99e38f) && !(m_coordinate.y > 2.99e38f) &&
        !(m_coordinate.z > 2.99e38f))
        text += XJString::Format(" %f %f %f", static_cast<double>(m_coordinate.x),
                                 static_cast<double>(m_coordinate.y),
                                 static_cast<double>(m_coordinate.z));
    // The model's id and the part's file name follow an "@" (a reader that
    // knows only the words before it stops at it), the name to the end: an
    // item given by its place is found again by its id, and its part by id
    // and name.
    if (m_iKeptID >= 0 || !m_sKeptPartName.IsEmpty())
        text += XJString::Format(" @%d %s", m_iKeptID, ~m_sKeptPartName);
    return text;
}

// Accepts any text and returns true: a word that is missing or unreadable takes its default, so
// shorter texts still load.
bool NGPropValItemSpec::SetFromSaveText(const XJString& text)
{
    m_iKeptID = -1;
    m_sKeptPartName = XJString("");
    XJString head(~text);
    const int at = text.Find(" @");
    if (at >= 0)
    {
        head = text.Left(at);
        const XJString tail = text.Mid(at + 2);
        int id = -1;
        const char* end = nullptr;
        // A name can be saved without an id, as in "@-1 left door". The kept id then stays -1, and
        // the name is still read from where the number ended.
        if (ReadInt(~tail, &id, &end) && id >= 0)
            m_iKeptID = id;
        // The name is the rest after one blank: a file's part name may hold
        // blanks and commas.
        if (end && *end == ' ')
            m_sKeptPartName = XJString(end + 1);
    }
    const std::vector<XJString> words = SplitWords(head);
    auto intAt = [&](size_t i, int fallback)
    {
        int v = fallback;
        if (i < words.size() && !ReadInt(~words[i], &v))
            v = fallback;
        return v;
    };
    m_iItemType = intAt(0, 0);
    m_iPartIndex = intAt(1, 0);
    m_iItem = intAt(2, 0);
    // The item counts as an id unless the fourth word is a readable flag that says otherwise.
    m_bByID = true;
    if (words.size() > 3)
    {
        const int flag = ReadFlag(words[3]);
        if (flag >= 0)
            m_bByID = flag == 1;
    }
    // The default of -1 makes HoldsStoredItem report that nothing is stored, so an item without
    // these words is resolved from its number.
    m_partItem.geometryID = intAt(4, -1);
    m_partItem.partID = intAt(5, -1);
    m_partItem.stateID = intAt(6, -1);
    m_partItem.modelID = intAt(7, -1);
    m_partItem.itemIndex = intAt(8, -1);
    // The mask brings any saved integer into the range of the one-byte field; 255 stays 255, and
    // 256 becomes 0.
    m_partItem.itemSubIndex = static_cast<uint8_t>(static_cast<unsigned int>(intAt(9, 0)) & 0xffu);
    m_coordinate = XJVector(FLT_MAX, FLT_MAX, FLT_MAX);
    // The coordinate is words 10 to 12, so at least 13 words are needed. If one of the three is
    // not a number, the coordinate stays unset as a whole.
    if (words.size() > 12)
    {
        float v[3];
        bool ok = true;
        for (int i = 0; i < 3; ++i)
            ok = ok && ReadFloatWord(~words[10 + static_cast<size_t>(i)], &v[i]) == kNumber;
        if (ok)
            m_coordinate = XJVector(v[0], v[1], v[2]);
    }
    return true;
}

// Copies the stored item and the kept id and name too, without resolving anything. A value of
// another kind is refused with the status left untouched.
bool NGPropValItemSpec::CopyFrom(const NGPropVal* other, int* status)
{
    if (!other || other->GetKind() != NGPropInfo::kItemSpec)
        return false;
    const NGPropValItemSpec* o = static_cast<const NGPropValItemSpec*>(other);
    m_iItemType = o->m_iItemType;
    m_iPartIndex = o->m_iPartIndex;
    m_iItem = o->m_iItem;
    m_bByID = o->m_bByID;
    m_partItem = o->m_partItem;
    m_coordinate = o->m_coordinate;
    m_iKeptID = o->m_iKeptID;
    m_sKeptPartName = o->m_sKeptPartName;
    SetStatus(status, 0);
    return true;
}

// Sets the item but not its type, which stays as it was.
void NGPropValItemSpec::SetItem(int partIndex, int item, bool byID, const XJPartItem& partItem)
{
    m_iPartIndex = partIndex;
    m_iItem = item;
    m_bByID = byID;
    m_partItem = partItem;
    m_coordinate = XJVector(0.0f, 0.0f, 0.0f);
    // A place says nothing about the id, so the kept id remains open until KeepFound fills it in.
    m_iKeptID = byID ? item : -1;
    m_sKeptPartName = XJString("");
}

// Takes over an item that is already identified, for instance by index in a loaded part, and
// derives the number and part index that GetItemText shows. The geometry must be loaded in the
// frame set's database, or the result is false.
bool NGPropValItemSpec::SetFromPartItem(XJFrameSet* frameSet, int type, const XJPartItem& partItem)
{
    if (type == kCoordinate || !frameSet)
        return false;
    m_partItem = partItem;
    m_iItemType = type;
    XJDatabase* database = frameSet->GetDatabase();
    XJDataFEMGeometry* geometry =
        database ? database->FindLoadedGeometry(partItem.geometryID) : nullptr;
    XJDataFEMPart* part = geometry ? geometry->FindPart(partItem.partID) : nullptr;
    if (!part)
        return false;
    m_sKeptPartName = NGPartFileName(database, XJPartKey(partItem.geometryID, partItem.partID));
    const XJIntArray* ids = nullptr;
    int count = 0;
    if (type == kNode)
    {
        const XJNodes* nodes = part->GetNodes();
        if (!nodes)
            return false;
        ids = nodes->GetIDArray();
        count = nodes->GetNumNodes();
    }
    else
    {
        // Elements and element nodes share this branch, as an element node is an element plus a
        // sub index.
        const XJDataFEMElements* elements = part->GetElements();
        if (!elements)
            return false;
        ids = elements->GetElementIDArray();
        count = elements->GetNumElements();
    }
    const int index = partItem.itemIndex;
    // The id is preferred if the part has one for this index. With ids 10, 20, 30 and index 1 the
    // item becomes id 20; without an id array it becomes place 1, shown as "#2". A negative id
    // also falls back to the place.
    if (ids && index >= 0 && index < ids->GetNumItems() && index < count && (*ids)[index] >= 0)
    {
        m_iItem = (*ids)[index];
        m_bByID = true;
    }
    else
    {
        m_iItem = index;
        m_bByID = false;
    }
    m_iKeptID = m_bByID ? m_iItem : -1;
    // The part index refers to the first frame and stays -1 if the part does not occur there.
    m_iPartIndex = -1;
    const XJFrame* frame = frameSet->GetNumFrames() > 0 ? frameSet->GetFrame(0) : nullptr;
    for (int i = 0; frame && i < frame->GetNumParts(); ++i)
    {
        const XJPart* p = frame->GetPart(i);
        // The cast compares the part's identity alone, leaving out which item in the part is
        // meant.
        if (p && p->GetPartIdentity() == static_cast<const XJIdQuad&>(partItem))
        {
            m_iPartIndex = i;
            break;
        }
    }
    return true;
}

namespace NGPropValItemSpecImpl
{
int ItemCount(const XJPart* part, int type)
{
    // Types other than kNode count elements, so an element node is checked against the number of
    // elements; FindByUserID divides them the same way.
    return type == NGPropValItemSpec::kNode ? part->GetNumNodes() : part->GetNumElements();
}

int FindByUserID(const XJPart* part, int type, int id)
{
    return type == NGPropValItemSpec::kNode ? part->FindNodeIndex(id) : part->FindElementIndex(id);
}
} // namespace NGPropValItemSpecImpl

bool NGPropValItemSpec::HoldsStoredItem() const
{
    // An element node is complete only with its sub index; without one it is resolved from its
    // number again.
    return m_partItem.geometryID >= 0 && m_partItem.partID >= 0 && m_partItem.itemIndex >= 0 &&
           (m_iItemType != kElementNode || m_partItem.itemSubIndex != XJPartItem::kNoSubIndex);
}

bool NGPropValItemSpec::ResolveInCase(XJFrameSet* frameSet, XJPartItem* partItem)
{
    XJView* view = NGGetActiveView();
    const XJFrame* frame = view ? view->GetCurrentFrame() : nullptr;
    // The active view's frame is used only if it belongs to the given frame set; otherwise the
    // set's first frame is taken, if it has one.
    if (!frame || frame->GetFrameSet() != frameSet)
        frame = frameSet && frameSet->GetNumFrames() > 0 ? frameSet->GetFrame(0) : nullptr;
    // With no frame to search, a stored item is handed back as it is, unchecked. Otherwise a
    // missing frame makes ResolvePartItem return false.
    if (!frame && m_iItemType != kCoordinate && HoldsStoredItem())
    {
        if (partItem)
            *partItem = m_partItem;
        return true;
    }
    return ResolvePartItem(frame, partItem);
}

NGFound NGPropValItemSpec::FindStoredItem(const XJFrame* frame, XJPartItem* found) const
{
    // A stored item is found by its id in the model as it is now (a project
    // opened over a file written anew may list it elsewhere, or not at
    // all); its index stands only when it was set by index.
    if (!frame || !HoldsStoredItem())
        return NGFound::kNoModel;
    const NGStoredItem stored = GetStoredItem();
    const XJFrameSet* frameSet = frame->GetFrameSet();
    const XJDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    NGStoredItemFinder finder(frame, database ? database->GetMetaData() : nullptr);
    return finder.FindItem(stored, found);
}

NGStoredItem NGPropValItemSpec::GetStoredItem() const
{
    NGStoredItem stored;
    stored.type = m_iItemType;
    stored.part = m_partItem;
    stored.partName = m_sKeptPartName;
    // An item given by place uses the id kept when it was last found, or -1 if there is none.
    stored.id = m_bByID ? m_iItem : m_iKeptID;
    stored.index = m_partItem.itemIndex;
    stored.subIndex = m_partItem.itemSubIndex;
    return stored;
}

void NGPropValItemSpec::KeepFound(const XJFrame* frame)
{
    // Kept from the model the item was found in, so that a workspace finds
    // an item given by its place by its id, in the part of that file name.
    const XJFrameSet* frameSet = frame ? frame->GetFrameSet() : nullptr;
    const XJDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    NGStoredItemFinder finder(frame, database ? database->GetMetaData() : nullptr);
    NGStoredItem kept;
    // If the finder has nothing to keep, the earlier id and name remain.
    if (!finder.Keep(m_partItem, m_iItemType, &kept))
        return;
    // An id given directly is kept as it stands; the finder's id is used for an item given by
    // place. m_partItem must already be the item found, since the finder is asked about it.
    m_iKeptID = m_bByID ? m_iItem : kept.id;
    m_sKeptPartName = kept.partName;
}

// Takes one of two routes. A stored item is looked up again through FindStoredItem, and otherwise
// the part index and number are searched for in the frame. Success on either route updates
// m_partItem and the kept id and name, so this changes the value as well as answering.
bool NGPropValItemSpec::ResolvePartItem(const XJFrame* frame, XJPartItem* partItem)
{
    using namespace NGPropValItemSpecImpl;
    if (m_iItemType == kCoordinate || !frame)
        return false;
    if (HoldsStoredItem())
    {
        XJPartItem found;
        // A stored item that is no longer found ends the search; its number is not tried instead.
        if (!NGIsFound(FindStoredItem(frame, &found)))
            return false;
        m_partItem = found;
        // A part given by its place follows the part.
        for (int i = 0; m_iPartIndex >= 0 && i < frame->GetNumParts(); ++i)
        {
            // Only geometry and part id are compared, so a different state or model id does not
            // matter here. An open part index of -1 skips the loop and stays open.
            const XJPart* p = frame->GetPart(i);
            if (p && p->GetPartIdentity().geometryID == found.geometryID &&
                p->GetPartIdentity().partID == found.partID)
                m_iPartIndex = i;
        }
        KeepFound(frame);
        if (partItem)
            *partItem = found;
        return true;
    }
    const XJPart* part = nullptr;
    int index = -1;
    if (m_iPartIndex == -1)
    {
        if (!m_bByID)
            return false;
        // With the part open, the parts are searched in frame order and the first one that has the
        // id wins.
        for (int i = 0; i < frame->GetNumParts() && !part; ++i)
        {
            const XJPart* p = frame->GetPart(i);
            const int found = p ? FindByUserID(p, m_iItemType, m_iItem) : -1;
            if (found >= 0)
            {
                part = p;
                index = found;
            }
        }
        if (!part)
            return false;
    }
    else
    {
        if (m_iPartIndex < 0 || m_iPartIndex >= frame->GetNumParts())
            return false;
        part = frame->GetPart(m_iPartIndex);
        if (!part)
            return false;
        index = m_bByID ? FindByUserID(part, m_iItemType, m_iItem) : m_iItem;
    }
    // A place from the text has had no upper limit so far: "1:#50" in a part of 40 nodes gives
    // index 49 and is refused here.
    if (index < 0 || index >= ItemCount(part, m_iItemType))
        return false;
    XJPartItem resolved;
    // The sub index from the text is carried over before m_partItem is replaced.
    resolved.Set(part->GetPartIdentity(), index, m_partItem.itemSubIndex);
    m_partItem = resolved;
    KeepFound(frame);
    if (partItem)
        *partItem = resolved;
    return true;
}
