// Select items, pick items and pick results: item tests, wildcard and
// strict matching, nearest-hit merging and the item texts.
#include "XJOPick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace test_pick_items
{

// Sets just the distance and the polygon index and leaves the other fields at their defaults, so
// the merging tests below see items that differ in distance alone.
XJPickItem At(float distance, int polygon = 0)
{
    XJPickItem item;
    item.m_fDistance = distance;
    item.m_iPolygonIndex = polygon;
    return item;
}

// Keeps the stored order, so comparing the returned vector checks the number of items and their
// order together.
std::vector<float> Distances(const XJPickResult& r)
{
    std::vector<float> out;
    for (int i = 0; i < r.GetNumItems(); ++i)
        out.push_back(r.GetItem(i)->m_fDistance);
    return out;
}

TEST(PickItems, DefaultItemHasNoItemOfAnyKindAndACoordinateOnlyForKind11)
{
    XJSelectItem item;
    // The range ends at 13, a type that has no name in XJPickItemTypeName, so a kind outside the
    // named ones must also answer false here.
    for (int type = 0; type <= 13; ++type)
        EXPECT_FALSE(item.HasItem(type)) << type;
    item.m_coordinate.Set(1.0f, 2.0f, 3.0f);
    for (int type = 0; type <= 13; ++type)
        EXPECT_EQ(type == XJ_PICK_3D_COORDINATE, item.HasItem(type)) << type;
    // One component above 2.99e38 keeps the coordinate undefined.
    item.m_coordinate.z = 3.0e38f;
    // x and y still hold 1 and 2 at this point; a single component over the limit is enough to
    // make the answer false.
    EXPECT_FALSE(item.HasItem(XJ_PICK_3D_COORDINATE));
}

TEST(PickItems, SubItemKindsNeedTheirSubIndex)
{
    XJSelectItem item;
    // In these pairs first is the index and second the ID: index 7, ID 200. The face and node
    // numbers stay unset, so the element counts as present while its sub-items do not.
    item.m_element = XJIntPair(7, 200);
    EXPECT_TRUE(item.HasItem(XJ_PICK_ELEMENT));
    EXPECT_FALSE(item.HasItem(XJ_PICK_ELEMENT_FACE));
    item.m_nElementFace = 3;
    EXPECT_TRUE(item.HasItem(XJ_PICK_ELEMENT_FACE));
    EXPECT_FALSE(item.HasItem(XJ_PICK_ELEMENT_NODE));
    // The sub-index is returned as stored, counted from 0. A kind that has no sub-item, such as
    // the plain element, answers -1.
    EXPECT_EQ(3, item.GetSubIndex(XJ_PICK_ELEMENT_FACE));
    EXPECT_EQ(-1, item.GetSubIndex(XJ_PICK_ELEMENT));
}

TEST(PickItems, WildcardMatchesByIndexAloneAnyFaceAndAnyFrame)
{
    // Part, geometry, model and frame are filled in here and left at their defaults in the query,
    // so a wildcard match has to succeed in spite of all of them.
    XJSelectItem stored;
    stored.m_part = XJIntPair(1, 5);
    stored.m_iGeometryID = 2;
    stored.m_iFEMModelID = 9;
    stored.m_element = XJIntPair(7, 200);
    stored.m_nElementFace = 2;
    stored.m_frame = XJIntPair(0, 100);

    XJSelectItem query;
    // The query's ID is -1 while the stored one is 200; index 7 on both sides decides the match.
    query.m_element = XJIntPair(7, -1);
    EXPECT_TRUE(stored.Matches(query, XJ_PICK_ELEMENT, false));
    query.m_nElementFace = 255; // any face of the element
    EXPECT_TRUE(stored.Matches(query, XJ_PICK_ELEMENT_FACE, false));
    // The same query fails when strict, because it differs from the stored item in the element ID,
    // the part and the face, among others.
    EXPECT_FALSE(stored.Matches(query, XJ_PICK_ELEMENT_FACE, true));
    query.m_nElementFace = 1;
    EXPECT_FALSE(stored.Matches(query, XJ_PICK_ELEMENT_FACE, false));
    query.m_nElementFace = 2;
    // Frame 3/400 differs from the stored 0/100, yet the match holds: a frame set in the query is
    // ignored as well, not just an unset one.
    query.m_frame = XJIntPair(3, 400);
    EXPECT_TRUE(stored.Matches(query, XJ_PICK_ELEMENT_FACE, false));
    query.m_element = XJIntPair(8, -1);
    EXPECT_FALSE(stored.Matches(query, XJ_PICK_ELEMENT, false));
    // The part type is never a wildcard.
    query.m_element = XJIntPair(7, -1);
    query.m_nPartType = XJ_PICK_PART_CUT_PLANE;
    EXPECT_FALSE(stored.Matches(query, XJ_PICK_ELEMENT, false));
}

TEST(PickItems, StrictMatchComparesTheModelIDTheWildcardOneDoesNot)
{
    XJSelectItem a;
    a.m_element = XJIntPair(1, 10);
    a.m_part = XJIntPair(0, 3);
    a.m_iFEMModelID = 1;
    // Copying a first leaves the model ID as the only difference, so the two results below can
    // come from nothing else.
    XJSelectItem b(a);
    b.m_iFEMModelID = 2;
    EXPECT_FALSE(a.Matches(b, XJ_PICK_ELEMENT, true));
    EXPECT_TRUE(a.Matches(b, XJ_PICK_ELEMENT, false));
    // Type 0 is plain equality of every field.
    EXPECT_FALSE(a.Matches(b, XJ_PICK_NONE, false));
    // With the model IDs equal again the items agree in every field. Type 0 compares all of them
    // although the strict flag is false.
    b.m_iFEMModelID = 1;
    EXPECT_TRUE(a.Matches(b, XJ_PICK_NONE, false));
}

TEST(PickItems, AddNearestKeepsOnlyTheNearestTies)
{
    XJPickResult r;
    // 5 is stored, the first 3 replaces it, the second 3 ties and is appended, and 4 is farther
    // and dropped. The call returns true for the dropped item too, so the result does not tell
    // whether an item was kept.
    for (float d : {5.0f, 3.0f, 3.0f, 4.0f})
        EXPECT_TRUE(r.AddNearest(At(d)));
    EXPECT_EQ((std::vector<float>{3.0f, 3.0f}), Distances(r));
    // A distance that is not a number adds nothing.
    EXPECT_TRUE(r.AddNearest(At(std::nanf(""))));
    EXPECT_EQ(2, r.GetNumItems());
}

TEST(PickItems, KeepNearestTable)
{
    struct Case
    {
        std::vector<float> mine, theirs, expected;
    };
    const Case cases[] = {
        {{2.0f}, {2.0f}, {2.0f, 2.0f}}, // equal: appended
        {{1.0f}, {2.0f}, {1.0f}},       // this one nearer: unchanged
        {{3.0f}, {2.0f, 2.0f}, {2.0f, 2.0f}},
        {{}, {4.0f}, {4.0f}},
        {{4.0f}, {}, {4.0f}},
    };
    for (const Case& c : cases)
    {
        XJPickResult mine, theirs;
        for (float d : c.mine)
            mine.Add(At(d));
        for (float d : c.theirs)
            theirs.Add(At(d));
        // The lists are compared by distance as wholes: with 3 against {2, 2} both of the other's
        // items replace the one here. An empty list loses to a filled one, whichever side it is
        // on. The call returns true even when nothing changes.
        EXPECT_TRUE(mine.KeepNearest(theirs));
        EXPECT_EQ(c.expected, Distances(mine));
    }
}

TEST(PickItems, StampsReachEveryItemAndCopiesAreIndependent)
{
    XJPickResult r;
    r.Add(At(1.0f, 4));
    r.Add(At(1.0f, 5));
    // The setters write into the items already in the result, so they follow the two Add calls.
    // Frame index and frame ID are set separately but end up in the two halves of one pair.
    r.SetFrameIndex(2);
    r.SetFrameID(17);
    r.SetPart(XJIntPair(3, 30));
    r.SetGeometryID(6);
    for (int i = 0; i < 2; ++i)
    {
        const XJPickItem* item = r.GetItem(i);
        EXPECT_EQ(2, item->m_frame.first);
        EXPECT_EQ(17, item->m_frame.second);
        EXPECT_EQ(30, item->m_part.second);
        EXPECT_EQ(6, item->m_iGeometryID);
    }
    // Index 2 equals the count and is already out of range. Such an index gives a null pointer, so
    // callers have to check before they dereference.
    EXPECT_EQ(nullptr, r.GetItem(2));
    EXPECT_EQ(nullptr, r.GetItem(-1));
    XJPickItem source = At(1.0f, 9);
    XJPickResult copy;
    copy.Add(source);
    // Changed after Add on purpose: the result holds its own copy, which still says 9.
    source.m_iPolygonIndex = 1;
    EXPECT_EQ(9, copy.GetFirstItem()->m_iPolygonIndex);
    EXPECT_STREQ("PickItem", source.GetClassName());
}

TEST(PickItems, ItemTextsTable)
{
    struct Case
    {
        int type;
        XJIntPair part, element, node;
        int polygon;
        unsigned char face;
        const char* text;
    };
    const XJIntPair none;
    // Texts count from 1 where they show an index. The element without an ID gives "3:#8" from
    // part index 2 and element index 7, the polygon "#1:5" from part 0 and polygon 4. An ID is
    // shown as it is: face 3 of element 200 gives "200.4". A part shows its index plus one, so (4,
    // 17) gives "5" and not 17.
    const Case cases[] = {
        {XJ_PICK_NODE, XJIntPair(0, 1), none, XJIntPair(3, 1045), -1, 255, "1045"},
        {XJ_PICK_ELEMENT, XJIntPair(2, 1), XJIntPair(7, -1), none, -1, 255, "3:#8"},
        {XJ_PICK_POLYGON, XJIntPair(0, 1), none, none, 4, 255, "#1:5"},
        {XJ_PICK_ELEMENT_FACE, XJIntPair(0, 1), XJIntPair(1, 200), none, -1, 3, "200.4"},
        {XJ_PICK_PART, XJIntPair(4, 17), none, none, -1, 255, "5"},
        {XJ_PICK_PART, XJIntPair(4, -1), none, none, -1, 255, "-1"},
        {XJ_PICK_INTERSECTION, XJIntPair(4, 17), none, none, -1, 255, ""},
    };
    for (const Case& c : cases)
    {
        XJSelectItem item;
        item.m_part = c.part;
        item.m_element = c.element;
        item.m_node = c.node;
        item.m_iPolygonIndex = c.polygon;
        item.m_nElementFace = c.face;
        EXPECT_STREQ(c.text, ~XJSelectItemText(item, c.type)) << c.type;
    }
    XJSelectItem element;
    element.m_element = XJIntPair(0, 200);
    EXPECT_STREQ("Element 200", ~XJSelectItemDescription(element, XJ_PICK_ELEMENT));
    EXPECT_STREQ("Element Face Node", ~XJPickItemTypeName(7));
    EXPECT_STREQ("Unknown", ~XJPickItemTypeName(13));
    EXPECT_STREQ("Unknown", ~XJPickItemTypeName(-1));
}

TEST(PickItems, ItemIDByTypeAcceptsAPartWithoutIndex)
{
    XJSelectItem item;
    // The part has an ID but no index. The record is still filled, and the missing index is passed
    // on as -1.
    item.m_part = XJIntPair(-1, 12);
    item.m_iGeometryID = 4;
    XJPartItem record;
    EXPECT_TRUE(item.GetItemIDByType(record, XJ_PICK_PART));
    EXPECT_EQ(-1, record.itemIndex);
    EXPECT_EQ(12, record.partID);
    EXPECT_EQ(4, record.geometryID);
    XJPartItem untouched;
    // The item has no node, so the call fails and must not write to the record; the part ID 12
    // held by the item would show up there otherwise.
    EXPECT_FALSE(item.GetItemIDByType(untouched, XJ_PICK_NODE));
    EXPECT_EQ(-1, untouched.partID);
}

TEST(PickItems, IndexAndIDLandInTheFieldsOfTheirKind)
{
    // 42 is no pick type and must be refused like the kinds that have no index or ID.
    const int kinds[] = {XJ_PICK_NONE,
                         XJ_PICK_NODE,
                         XJ_PICK_POLYGON,
                         XJ_PICK_POLYGON_EDGE,
                         XJ_PICK_ELEMENT,
                         XJ_PICK_ELEMENT_NODE,
                         XJ_PICK_ELEMENT_FACE,
                         XJ_PICK_ELEMENT_FACE_NODE,
                         XJ_PICK_ELEMENT_EDGE,
                         XJ_PICK_PART,
                         XJ_PICK_3D_COORDINATE,
                         42};
    for (int type : kinds)
    {
        SCOPED_TRACE(type);
        XJSelectItem item;
        // The range test relies on the values from node to element face node being consecutive.
        // Polygons and polygon edges lie inside it but have an index only, hence their exclusion
        // from hasID.
        const bool hasIndex = (type >= XJ_PICK_NODE && type <= XJ_PICK_ELEMENT_FACE_NODE) ||
                              type == XJ_PICK_PART;
        const bool hasID = hasIndex && type != XJ_PICK_POLYGON && type != XJ_PICK_POLYGON_EDGE;
        // 7 and 70 differ so that a swapped pair would show. For a kind without the field the
        // setter returns false and the getter then answers -1.
        EXPECT_EQ(hasIndex, item.SetItemIndex(7, type));
        EXPECT_EQ(hasID, item.SetItemID(70, type));
        EXPECT_EQ(hasIndex ? 7 : -1, item.GetItemIndex(type));
        EXPECT_EQ(hasID ? 70 : -1, item.GetItemID(type));
    }
    // The element kinds share the element's own pair; index and ID stay apart.
    XJSelectItem item;
    item.SetItemIndex(3, XJ_PICK_ELEMENT_FACE);
    item.SetItemID(30, XJ_PICK_ELEMENT_NODE);
    EXPECT_EQ(3, item.m_element.first);
    EXPECT_EQ(30, item.m_element.second);
    item.SetItemIndex(5, XJ_PICK_NODE);
    item.SetItemID(9, XJ_PICK_PART);
    EXPECT_EQ(5, item.m_node.first);
    EXPECT_EQ(9, item.m_part.second);
    // Setting the node index to 5 has not disturbed the element's index, as the two kinds use
    // separate pairs.
    EXPECT_EQ(3, item.GetItemIndex(XJ_PICK_ELEMENT));
}

TEST(PickItems, RayDefaults)
{
    const XJRaySpecification ray;
    EXPECT_FLOAT_EQ(0.005f, ray.fRayRadius);
    EXPECT_EQ(2, ray.iRayMode);
    EXPECT_EQ(2147483647, ray.windowPoint[0]);
    // Checked against the limit above which a coordinate component counts as undefined, so the
    // default maximum distance is beyond any defined coordinate.
    EXPECT_GT(ray.fMaxDistance, 2.99e38f);
}

} // namespace test_pick_items
