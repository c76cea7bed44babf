// The selection manager's modes and the highlight items it records in the
// parts of its frame set.
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataSets.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOElementTypes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJORef.h"
#include "XJOSelection.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_selection
{

// Two quads (polygons 0 and 1 on elements 0 and 1, IDs 100 and 200) over
// six nodes, and a triangle polygon 2 also on element 1.
struct Scene
{
    // Only the frame set and the data part are held through XJRef. The frame, the part and the
    // selection manager are plain pointers that Scene does not delete, so use them only while fs
    // lives.
    XJRef<XJFrameSet> fs{new XJFrameSet};
    XJFrame* frame = new XJFrame;
    XJPart* part = new XJPart(XJPart::kFEMPart);
    XJRef<XJDataFEMPart> dataPart{new XJDataFEMPart};
    XJSelectionManager* sel;

    Scene()
    {
        fs->SetNumFrames(1);
        fs->SetFrame(0, frame);
        XJPartIFS* ifs = new XJPartIFS;
        // Room for 3 polygons and 4 + 4 + 3 = 11 node indices. The last argument of each
        // AddPolygon below is the element index, which is how element 1 comes to own polygons 1
        // and 2.
        ifs->Allocate(3, 11, true, 0, true, false, false);
        const int a[4] = {0, 1, 4, 3};
        const int b[4] = {1, 2, 5, 4};
        const int c[3] = {1, 2, 5};
        ifs->AddPolygon(a, 4, 0);
        ifs->AddPolygon(b, 4, 1);
        ifs->AddPolygon(c, 3, 1);
        ifs->ComputeNumNodesPerPolygon();
        XJNodes* n = new XJNodes;
        // Lays the nodes out as a grid of 3 columns and 2 rows: node 4 gets x = 4 % 3 = 1 and y =
        // 4 / 3 = 1.
        for (int i = 0; i < 6; ++i)
            n->AddNode(XJVector(float(i % 3), float(i / 3), 0.0f));
        XJDisplayNodes* nodes = new XJDisplayNodes;
        nodes->SetNodes(n);
        part->SetPartIFS(ifs);
        part->SetDisplayNodes(nodes);
        XJDataFEMElements* elements = new XJDataFEMElements;
        const int q0[4] = {0, 1, 4, 3};
        const int q1[4] = {1, 2, 5, 4};
        XJElement e0, e1;
        e0.Set(XJET_Quad, q0, 4, 100, -1);
        e1.Set(XJET_Quad, q1, 4, 200, -1);
        elements->AddElement(e0);
        elements->AddElement(e1);
        dataPart->SetElements(elements);
        part->SetDataFEMPart(dataPart.Get());
        frame->SetNumParts(1);
        frame->SetPart(0, part);
        fs->AddPartAttributes(new XJFrameSetPartAttributes);
        sel = fs->GetSelectionManager();
    }

    static XJSelectItem Element(int index, int id)
    {
        XJSelectItem item;
        // The pairs hold an index first and an ID second, with -1 for a value that is not given.
        // Part 0 is the only part in the scene.
        item.m_part = XJIntPair(0, -1);
        item.m_element = XJIntPair(index, id);
        return item;
    }
    static XJSelectItem Node(int index)
    {
        XJSelectItem item;
        item.m_part = XJIntPair(0, -1);
        item.m_node = XJIntPair(index, -1);
        return item;
    }
    // Lists the element indices in the order the manager holds the items, so tests can check order
    // and duplicates as well as content.
    std::vector<int> Elements() const
    {
        std::vector<int> out;
        for (int i = 0; i < sel->GetNumItems(); ++i)
            out.push_back(sel->GetItem(i)->m_element.first);
        return out;
    }
    // One value per polygon, in polygon order; a highlighted polygon shows 4. The list is copied,
    // so a result taken earlier does not follow later changes.
    std::vector<int> Flags() const
    {
        std::vector<int> out;
        for (int i = 0; i < part->GetPolygonFlags().GetNumItems(); ++i)
            out.push_back(part->GetPolygonFlags()[i]);
        return out;
    }
};

TEST(Selection, SingleSelectionReplacesAndReAddingUpdatesValues)
{
    Scene s;
    const int stamp = s.fs->GetModificationStamp();
    EXPECT_TRUE(s.sel->Add(Scene::Element(0, 100)));
    EXPECT_NE(stamp, s.fs->GetModificationStamp());
    EXPECT_TRUE(s.sel->Add(Scene::Element(1, 200)));
    EXPECT_EQ(std::vector<int>{1}, s.Elements());
    // Element 1 marks its two polygons; element 0's mark went with it.
    EXPECT_EQ((std::vector<int>{0, 4, 4}), s.Flags());
    XJSelectItem again = Scene::Element(1, 200);
    // The frame is not part of what makes two items the same. Adding the element again therefore
    // keeps one item and takes over the new frame value 99 instead of adding a second.
    again.m_frame = XJIntPair(0, 99);
    EXPECT_TRUE(s.sel->Add(again));
    ASSERT_EQ(1, s.sel->GetNumItems());
    EXPECT_EQ(99, s.sel->GetItem(0)->m_frame.second);
    // An item without the manager's kind is refused.
    EXPECT_FALSE(s.sel->Add(Scene::Node(2)));
    EXPECT_EQ(1, s.sel->GetNumItems());
}

TEST(Selection, ToggleRemovesMultiOffKeepsTheLast)
{
    Scene s;
    s.sel->SetMultiSelect(true);
    for (int e : {0, 1})
        EXPECT_TRUE(s.sel->Add(Scene::Element(e, -1)));
    XJSelectItem third = Scene::Element(0, -1);
    // Same element as the first item but with part ID 5, which is enough to make it a different
    // item.
    third.m_part = XJIntPair(0, 5);
    s.sel->SetToggleSelect(true);
    // With toggling on, adding an item that is already selected removes it and still returns true,
    // so {0, 1} becomes {1}.
    EXPECT_TRUE(s.sel->Add(Scene::Element(0, -1)));
    EXPECT_EQ(std::vector<int>{1}, s.Elements());
    s.sel->SetToggleSelect(false);
    EXPECT_TRUE(s.sel->Add(Scene::Element(0, -1)));
    EXPECT_TRUE(s.sel->Add(third)); // another part ID: a new item
    EXPECT_EQ((std::vector<int>{1, 0, 0}), s.Elements());
    // Leaving multiple selection keeps only the item added last; part ID 5 proves it is third and
    // not the other item on element 0.
    s.sel->SetMultiSelect(false);
    ASSERT_EQ(1, s.sel->GetNumItems());
    EXPECT_EQ(5, s.sel->GetItem(0)->m_part.second);
}

TEST(Selection, ItemTypeChangeEmptiesSameTypeKeeps)
{
    Scene s;
    s.sel->Add(Scene::Element(0, 100));
    // Setting the type already in force must change nothing. A real change has to empty the list,
    // because the items describe another kind, and must also take their marks off the polygons.
    EXPECT_TRUE(s.sel->SetItemType(XJ_PICK_ELEMENT));
    EXPECT_EQ(1, s.sel->GetNumItems());
    EXPECT_TRUE(s.sel->SetItemType(XJ_PICK_NODE));
    EXPECT_EQ(0, s.sel->GetNumItems());
    EXPECT_EQ((std::vector<int>{0, 0, 0}), s.Flags());
}

TEST(Selection, EmptyPickClearsSingleKeepsMultiple)
{
    Scene s;
    XJPickResult empty;
    s.sel->Add(Scene::Element(0, 100));
    // In single mode a pick that hit nothing acts as a deselect; with multiple selection on, the
    // same pick leaves the list as it is.
    s.sel->AddPickResult(empty);
    EXPECT_EQ(0, s.sel->GetNumItems());
    s.sel->SetMultiSelect(true);
    s.sel->Add(Scene::Element(0, 100));
    s.sel->Add(Scene::Element(1, 200));
    s.sel->AddPickResult(empty);
    EXPECT_EQ(2, s.sel->GetNumItems());
    // Unselectable hits are passed over.
    XJPickResult picked;
    XJPickItem hit;
    // Assigning through the base reference fills just the XJSelectItem part of the hit; what
    // XJPickItem adds keeps its initial values.
    static_cast<XJSelectItem&>(hit) = Scene::Element(1, 300);
    hit.m_bSelectable = false;
    picked.Add(hit);
    s.sel->AddPickResult(picked);
    EXPECT_EQ(2, s.sel->GetNumItems());
}

TEST(Selection, DerivedObjectItemsAreSelectedButNotMarked)
{
    Scene s;
    XJSelectItem item = Scene::Element(0, 100);
    // The item counts as selected, but its part type names a cut plane, so element 0 of the part
    // itself must not be marked.
    item.m_nPartType = XJ_PICK_PART_CUT_PLANE;
    EXPECT_TRUE(s.sel->Add(item));
    EXPECT_EQ(1, s.sel->GetNumItems());
    EXPECT_FALSE(s.part->HasHighlightItems());
}

TEST(Selection, HighlightOffRemovesMarksOnRestoresThem)
{
    Scene s;
    s.sel->Add(Scene::Element(0, 100));
    EXPECT_EQ((std::vector<int>{4, 0, 0}), s.Flags());
    // Switching highlighting off clears the recorded items and the polygon flags, but not the
    // selection, from which switching it on again rebuilds both.
    s.sel->SetHighlight(false);
    EXPECT_FALSE(s.part->HasHighlightItems());
    EXPECT_EQ((std::vector<int>{0, 0, 0}), s.Flags());
    s.sel->SetHighlight(true);
    EXPECT_TRUE(s.part->HasHighlightItems());
    EXPECT_EQ((std::vector<int>{4, 0, 0}), s.Flags());
}

TEST(Selection, SelectInFrameWritesBackIndexAndID)
{
    Scene s;
    // The pair is passed as a named variable because the call fills in its missing half. ID 200 is
    // looked up and found at index 1; further down, index 0 yields ID 100.
    XJIntPair byID(-1, 200);
    EXPECT_TRUE(s.sel->SelectElementInFrame(s.frame, byID, XJIntPair(-1, -1), -1));
    ASSERT_EQ(1, s.sel->GetNumItems());
    EXPECT_EQ(1, s.sel->GetItem(0)->m_element.first);
    EXPECT_EQ(200, byID.second);
    XJIntPair byIndex(0, -1);
    EXPECT_TRUE(s.sel->SelectElementInFrame(s.frame, byIndex, XJIntPair(-1, -1), -1));
    EXPECT_EQ(100, byIndex.second);
    // The scene has elements 0 and 1, so index 5 is refused.
    XJIntPair outside(5, -1);
    EXPECT_FALSE(s.sel->SelectElementInFrame(s.frame, outside, XJIntPair(-1, -1), -1));
    // The node form wants the node kind.
    XJIntPair node(1, -1);
    EXPECT_FALSE(s.sel->SelectNodeInFrame(s.frame, node, XJIntPair(-1, -1), -1));
    EXPECT_TRUE(s.sel->SelectElementByID(100, 0, -1, -1, false));
    EXPECT_EQ(0, s.sel->GetItem(0)->m_element.first);
    EXPECT_FALSE(s.sel->SelectElementByID(-3, 0, -1, -1, false));
    // FindElement answers with a position, where 0 is a hit and -1 means not found. A pair with
    // neither index nor ID matches nothing.
    EXPECT_EQ(0, s.sel->FindElement(XJIntPair(-1, 100), 0, -1, -1, 0));
    EXPECT_EQ(-1, s.sel->FindElement(XJIntPair(-1, -1), 0, -1, -1, 0));
}

TEST(Selection, DataSetOfTheWrongKindIsLeftAlone)
{
    Scene s;
    s.sel->Add(Scene::Element(1, 200));
    XJDataSet nodes;
    nodes.SetType(XJ_PICK_NODE);
    // The return value is the number of items transferred. The manager holds an element while this
    // set takes nodes, so the result is 0 and the set stays empty.
    EXPECT_EQ(0, s.sel->AddToDataSet(nodes));
    EXPECT_EQ(0, nodes.GetNumItems());
    XJDataSet elements;
    elements.SetType(XJ_PICK_ELEMENT);
    EXPECT_EQ(1, s.sel->AddToDataSet(elements));
    ASSERT_EQ(1, elements.GetNumItems());
    EXPECT_EQ(1, elements.GetItem(0)->itemIndex);
    EXPECT_EQ(1, s.sel->RemoveFromDataSet(elements));
    EXPECT_EQ(0, elements.GetNumItems());
}

// ---------------------------------------------------------------------------
XJIntArray Ints(std::vector<int> v)
{
    XJIntArray out;
    for (int x : v)
        out.Add(x);
    return out;
}

TEST(HighlightItems, AddingTwiceRecordsOnceAndOutOfRangeIsSkipped)
{
    Scene s;
    // The result counts newly recorded entries, not entries passed in, so repeating the same node
    // gives 0.
    EXPECT_EQ(1, s.part->AddHighlightItems(XJ_PICK_NODE, Ints({2}), nullptr));
    EXPECT_EQ(0, s.part->AddHighlightItems(XJ_PICK_NODE, Ints({2}), nullptr));
    // Each list uses the first index past the end: 6 nodes, 3 polygons and 2 elements. Such
    // entries are skipped without disturbing what is already recorded, and a part is not a kind
    // that can be recorded here.
    EXPECT_EQ(0, s.part->AddHighlightItems(XJ_PICK_NODE, Ints({6, -1}), nullptr));
    EXPECT_EQ(0, s.part->AddHighlightItems(XJ_PICK_POLYGON, Ints({3}), nullptr));
    EXPECT_EQ(0, s.part->AddHighlightItems(XJ_PICK_ELEMENT, Ints({2}), nullptr));
    EXPECT_EQ(0, s.part->AddHighlightItems(XJ_PICK_PART, Ints({0}), nullptr));
    // Edge positions run up to the node-index list's length (11).
    EXPECT_EQ(0, s.part->AddHighlightItems(XJ_PICK_POLYGON_EDGE, Ints({11}), nullptr));
    EXPECT_EQ(1, s.part->GetHighlightItems()->nodes.GetNumItems());
}

TEST(HighlightItems, ElementNodePairsAreRecordedPairwise)
{
    Scene s;
    const XJIntArray element = Ints({1});
    const XJIntArray first = Ints({0});
    const XJIntArray second = Ints({1});
    // Both calls name element 1, with numbers 0 and 1. The pair is the key, so the second is new
    // although its element is already listed, and only the third call is a duplicate.
    EXPECT_EQ(1, s.part->AddHighlightItems(XJ_PICK_ELEMENT_NODE, element, &first));
    EXPECT_EQ(1, s.part->AddHighlightItems(XJ_PICK_ELEMENT_NODE, element, &second));
    EXPECT_EQ(0, s.part->AddHighlightItems(XJ_PICK_ELEMENT_NODE, element, &first));
    const XJPartHighlightItems* h = s.part->GetHighlightItems();
    ASSERT_EQ(2, h->elementNodeElements.GetNumItems());
    ASSERT_EQ(2, h->elementNodeNumbers.GetNumItems());
    EXPECT_EQ(1, h->elementNodeNumbers[1]);
    // Two parallel lists hold the pairs, so a removal must take the same position out of both.
    // Taking out (1, 0) leaves (1, 1), now at position 0.
    EXPECT_TRUE(s.part->RemoveHighlightItems(XJ_PICK_ELEMENT_NODE, element, &first));
    ASSERT_EQ(1, h->elementNodeNumbers.GetNumItems());
    EXPECT_EQ(1, h->elementNodeNumbers[0]);
}

TEST(HighlightItems, EdgesKeepTheirPolygonsEntryForEntry)
{
    Scene s;
    // Positions index the joined node list: 0 to 3 belong to polygon 0, 4 to 7 to polygon 1. The
    // owning polygon is derived from the position and stored beside it, so after position 0 is
    // removed both lists must still line up.
    EXPECT_EQ(3, s.part->AddHighlightItems(XJ_PICK_POLYGON_EDGE, Ints({0, 1, 9}), nullptr));
    const XJPartHighlightItems* h = s.part->GetHighlightItems();
    ASSERT_EQ(3, h->edgePolygons.GetNumItems());
    EXPECT_EQ(0, h->edgePolygons[0]);
    EXPECT_EQ(0, h->edgePolygons[1]);
    EXPECT_EQ(2, h->edgePolygons[2]); // positions 8..10 are the triangle's
    EXPECT_TRUE(s.part->RemoveHighlightItems(XJ_PICK_POLYGON_EDGE, Ints({0}), nullptr));
    ASSERT_EQ(2, h->edgePositions.GetNumItems());
    EXPECT_EQ(1, h->edgePositions[0]);
    EXPECT_EQ(0, h->edgePolygons[0]);
}

TEST(HighlightItems, FlagsFollowHighlightDrawingOnAddAndAlwaysClearOnRemove)
{
    Scene s;
    s.sel->SetDrawHighlights(false);
    // With drawing off the item is recorded all the same; only the polygon flag is held back.
    EXPECT_EQ(1, s.part->AddHighlightItems(XJ_PICK_POLYGON, Ints({1}), nullptr));
    EXPECT_EQ((std::vector<int>{0, 0, 0}), s.Flags());
    EXPECT_TRUE(s.part->HasHighlightItems());
    s.sel->SetDrawHighlights(true);
    EXPECT_EQ(1, s.part->AddHighlightItems(XJ_PICK_ELEMENT, Ints({1}), nullptr));
    EXPECT_EQ((std::vector<int>{0, 4, 4}), s.Flags());
    EXPECT_EQ(XJPart::kFlagHighlighted, s.part->GetPolygonFlagsInUse());
    // Polygon 1 is marked twice here, by itself and through element 1. Removing the polygon item
    // clears its flag even though the element item remains, so {0, 4, 4} becomes {0, 0, 4}.
    EXPECT_TRUE(s.part->RemoveHighlightItems(XJ_PICK_POLYGON, Ints({1}), nullptr));
    EXPECT_EQ((std::vector<int>{0, 0, 4}), s.Flags());
    EXPECT_TRUE(s.part->RemoveHighlightItems(XJ_PICK_ELEMENT, Ints({1}), nullptr));
    EXPECT_EQ((std::vector<int>{0, 0, 0}), s.Flags());
    EXPECT_EQ(0, s.part->GetPolygonFlagsInUse());
    EXPECT_FALSE(s.part->RemoveHighlightItems(XJ_PICK_PART, Ints({0}), nullptr));
}

TEST(HighlightItems, PointsWithinToleranceAreOne)
{
    Scene s;
    XJVectorArray points;
    const XJVector p(1.0f, 2.0f, 3.0f);
    points.AddGrow(&p, 1);
    EXPECT_EQ(1, s.part->AddHighlight3DCoordinates(points));
    EXPECT_EQ(0, s.part->AddHighlight3DCoordinates(points));
    // Removal finds points by their coordinates as adding does, and once the last one is gone the
    // part reports no highlight items at all.
    EXPECT_TRUE(s.part->RemoveHighlight3DCoordinates(points));
    EXPECT_FALSE(s.part->HasHighlightItems());
}

TEST(HighlightItems, SelectItemTextsByKind)
{
    Scene s;
    XJString text;
    // One item is reused for every kind below: the manager's item type, not the item, decides
    // which of its fields is turned into text.
    XJSelectItem item = Scene::Element(1, 200);
    EXPECT_TRUE(s.part->GetSelectItemText(item, nullptr, text));
    EXPECT_STREQ("200", ~text);
    s.sel->SetItemType(XJ_PICK_POLYGON);
    item.m_iPolygonIndex = 2;
    EXPECT_TRUE(s.part->GetSelectItemText(item, nullptr, text));
    // Without an ID the text falls back to the index counted from one after a #, so polygon index
    // 2 reads #3 and node index 4 reads #5.
    EXPECT_STREQ("1:#3", ~text);
    s.sel->SetItemType(XJ_PICK_NODE);
    item.m_node = XJIntPair(4, -1);
    // Label mode 4 adds a second line for the scalar. The scene has no scalar values, so it reads
    // N/A, yet the call still succeeds.
    s.sel->SetLabelMode(4);
    EXPECT_TRUE(s.part->GetSelectItemText(item, nullptr, text));
    EXPECT_STREQ("1:#5\nScl: N/A", ~text);
    s.sel->SetItemType(XJ_PICK_PART);
    // For a kind without a text the call returns false but still writes N/A, replacing the text
    // left from the call before.
    EXPECT_FALSE(s.part->GetSelectItemText(item, nullptr, text));
    EXPECT_STREQ("N/A", ~text);
}

} // namespace test_selection
