// The pages of picked and selected items: the tables of several items,
// the node, element and element-node pages, the case and selection pages,
// and items that no longer resolve after a regeneration.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGGlobals.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOElementTypes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJOSelection.h"
#include "XJOStringArray.h"

#include "corvex_test_env.h"

#include <fstream>
#include <sstream>
#include <string>

namespace test_pick_info
{

// Two strips of quads over one row of 21 by 2 nodes: "Left" with 10
// elements numbered 1..10, "Right" with 20 elements without ids. Two nodal
// scalars on five steps; node 3 has no value of the first.
std::string StripsFile()
{
    std::ostringstream out;
    out << "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n";
    for (int i = 1; i <= 42; ++i)
        out << i << " " << (i <= 21 ? i - 1 : i - 22) << " " << (i <= 21 ? 0 : 1) << " 0\n";
    out << "\n*ELEMENTS 1\n%NODES #1\n%NAME \"Left\"\n%WITH_ID\n%MAP_NODE_IDS\n%PART_ID 1\n"
           "%QUADS\n";
    for (int e = 1; e <= 10; ++e)
        out << e << " " << e << " " << e + 1 << " " << e + 22 << " " << e + 21 << "\n";
    out << "\n*ELEMENTS 2\n%NODES #1\n%NAME \"Right\"\n%NO_ID\n%MAP_NODE_IDS\n%PART_ID 2\n"
           "%QUADS\n";
    for (int e = 1; e <= 20; ++e)
        out << e << " " << e + 1 << " " << e + 22 << " " << e + 21 << "\n";
    out << "\n*CORVEXGEOMETRY 1\n%NAME \"Strips\"\n%STEP 1\n%ELEMENTS\n1 2\n";
    const char* names[2] = {"Temperature", "Pressure"};
    for (int r = 1; r <= 2; ++r)
    {
        out << "\n*CORVEXSCALAR " << r << "\n%NAME \"" << names[r - 1] << "\"\n%RESULT_ID #" << r
            << "\n";
        for (int s = 1; s <= 5; ++s)
            out << "%STEP " << s << "\n%STEPNAME \"Step " << s << "\"\n%STEPTIME " << s << "\n"
                << 100 * r + s << "\n";
    }
    for (int r = 1; r <= 2; ++r)
        for (int s = 1; s <= 5; ++s)
        {
            out << "\n*RESULTS " << 100 * r + s << "\n%WITH_ID\n%DIMENSION 1\n%PER_NODE #1\n";
            for (int i = 1; i <= 42; ++i)
            {
                if (r == 1 && i == 3)
                    out << i << " 3.4028235e38\n";
                else
                    out << i << " " << (r == 1 ? i : 1000 + i) << "\n";
            }
        }
    return out.str();
}

class PickInfo : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        m_cases = dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
        ASSERT_NE(m_cases, nullptr);
        const std::string path = m_folder.Path("strips.xjf");
        {
            std::ofstream out(path);
            out << StripsFile();
        }
        XJStringArray names;
        names.Add(path.c_str());
        m_database = NGGetDataManager()->OpenDatabase(0, names, nullptr);
        ASSERT_NE(m_database, nullptr);
        c = new NGViewCase;
        c->SetID(1);
        ASSERT_GE(m_cases->AddViewCase(c), 0);
        c->SetDatabase(m_database->GetID());
        ASSERT_TRUE(GenerateStates(1));
        ASSERT_EQ(c->GetNumFrames(), 1);
        left = PartIndex(10);
        right = PartIndex(20);
        ASSERT_GE(left, 0);
        ASSERT_GE(right, 0);
    }
    void TearDown() override { m_managers.reset(); }

    // A frame per state for the first n states.
    bool GenerateStates(int n)
    {
        const XJDatabaseMetaData* meta = m_database->GetMetaData();
        XJIntArray states;
        for (int i = 0; i < n && i < meta->m_apStateInfo.GetNumItems(); ++i)
            states.Add(meta->m_apStateInfo[i]->m_iID);
        if (states.GetNumItems() != n || !c->GetFrameGenerator()->SetStateIDs(states))
            return false;
        XJIntArray ids;
        ids.Add(c->GetID());
        return m_cases->GenerateDisplayModels(ids);
    }
    // The fringe result, loaded by a generation; -1 only unsets it.
    bool SetFringe(int id)
    {
        c->GetFrameGenerator()->SetFringeResultID(XJResultID(id, -1));
        return id < 0 || GenerateStates(c->GetNumFrames());
    }
    // A third scalar, "Strain" (id 3), per element on the left strip only,
    // added to the model after Pressure; element index 2 has no value.
    void AddStrain()
    {
        XJDataFEMModel* model = Part(left)->GetDataFEMModel();
        ASSERT_NE(model, nullptr);
        XJDataPartScalarResult* values = new XJDataPartScalarResult;
        values->SetMapping(XJ_RM_PER_ELEMENT);
        ASSERT_TRUE(values->SetNumResults(10, false));
        for (int e = 0; e < 10; ++e)
            values->SetValue(e, e == 2 ? 3.4028235e38f : float(e) + 0.5f);
        XJDataScalarResult* strain = new XJDataScalarResult;
        strain->SetResultID(XJResultID(3, -1));
        ASSERT_TRUE(
            strain->SetPartResult(Part(left)->GetDataFEMPart()->GetIndexInGeometry(), values));
        ASSERT_GE(model->AddScalarResult(strain), 0);
        XJDataResultInfo* info = new XJDataResultInfo;
        info->m_iID = 3;
        info->m_sName = "Strain";
        info->m_mappingType = XJ_RM_PER_ELEMENT;
        m_database->GetMetaData()->m_apScalarInfo.Add(info);
    }

    int PartIndex(int numElements) const
    {
        const XJFrame* frame = c->GetFrame(0);
        for (int i = 0; frame && i < frame->GetNumParts(); ++i)
            if (frame->GetPart(i)->GetNumElements() == numElements)
                return i;
        return -1;
    }
    const XJPart* Part(int index, int frame = 0) const
    {
        return c->GetFrame(frame)->GetPart(index);
    }

    // An item of the model part at the index; element and node by index,
    // ids taken from the part.
    XJSelectItem Item(int partIndex, int element, int node, int frame = 0) const
    {
        const XJPart* part = Part(partIndex, frame);
        XJSelectItem item;
        item.m_nPartType = XJ_PICK_PART_MODEL;
        item.m_frame.first = frame;
        item.m_part.first = partIndex;
        item.m_part.second = part->GetDataPartID();
        item.m_iGeometryID = part->GetDataPartGeometryID();
        item.m_element.first = element;
        item.m_element.second = element >= 0 ? part->GetElementID(element, false) : -1;
        item.m_node.first = node;
        item.m_node.second = node >= 0 ? part->GetNodeID(node, false) : -1;
        item.m_coordinate = XJVector(0.5f, 0.25f, 0.0f);
        return item;
    }
    // The local node of the element that is the part's node.
    int NodeOf(int partIndex, int element, int local) const
    {
        return Part(partIndex)->GetDataFEMPart()->GetElements()->GetElementNodes(element)[local];
    }
    void Select(int type, std::initializer_list<XJSelectItem> items)
    {
        XJSelectionManager* selection = c->GetSelectionManager();
        selection->SetItemType(type);
        selection->SetMultiSelect(true);
        selection->Clear();
        for (const XJSelectItem& item : items)
            ASSERT_TRUE(selection->Add(item));
    }
    static std::string S(const XJString& s) { return ~s; }
    static bool Has(const std::string& text, const std::string& part)
    {
        return text.find(part) != std::string::npos;
    }
    static std::string Quad() { return ~XJElementTypeName(XJET_Quad); }

    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    NGViewCaseManager* m_cases = nullptr;
    XJDatabase* m_database = nullptr;
    NGViewCase* c = nullptr;
    int left = -1;
    int right = -1;
    corvex_test::TempFolder m_folder{"pick_info"};
};

// -- tables --------------------------------------------------------------------------

TEST_F(PickInfo, ElementsTableCountsTheWholeFrame)
{
    Select(XJ_PICK_ELEMENT, {Item(left, 4, -1), Item(right, 2, -1)});
    const std::string details = S(c->GetSelectedElementsInfo(nullptr, true));
    EXPECT_EQ(details,
              "<table border=0 cellpadding=0 cellspacing=0><tr> <td><b>ID</b></td> "
              "<td><b>Index</b></td> <td><b>Element type</b></td> <td><b>Part</b></td></tr>"
              "<tr> <td>5</td> <td>5 of 30</td> <td>" +
                  Quad() + " (4 nodes)</td> <td>Left</td>" + "<tr> <td>" +
                  std::to_string(right + 1) + ":#3</td> <td>3 of 30</td> <td>" + Quad() +
                  " (4 nodes)</td> <td>Right</td></table>");
    const std::string plain = S(c->GetSelectedElementsInfo(nullptr, false));
    EXPECT_FALSE(Has(plain, "Index"));
    EXPECT_TRUE(Has(plain, "<tr> <td>5</td> <td>" + Quad() + " (4 nodes)</td> <td>Left</td><tr>"));
}

TEST_F(PickInfo, FringeColumnClosesRowsAndShowsUndefined)
{
    ASSERT_TRUE(SetFringe(1));
    Select(XJ_PICK_ELEMENT, {Item(left, 0, -1), Item(left, 2, -1)});
    const std::string html = S(c->GetSelectedElementsInfo(nullptr, false));
    EXPECT_TRUE(Has(html, "<td><b>Part</b></td><td><b>Temperature</b></td></tr>")) << html;
    // Element 1 over nodes 1, 2, 23, 22: the mean of its nodes, interpolated.
    EXPECT_TRUE(Has(html, "<td>Left</td><td>12 (interpolated)</td></tr>")) << html;
    // Node 3 has no value; node 2 has its own, not interpolated.
    Select(XJ_PICK_NODE, {Item(left, -1, NodeOf(left, 2, 0)), Item(left, -1, NodeOf(left, 1, 0))});
    const std::string nodes = S(c->GetSelectedNodesInfo(nullptr, false));
    EXPECT_TRUE(Has(nodes, "<td>Undefined</td></tr>")) << nodes;
    EXPECT_TRUE(Has(nodes, "<td>2</td></tr>")) << nodes;
    EXPECT_FALSE(Has(nodes, "3.40282e+38")) << nodes;
}

TEST_F(PickInfo, OnlyGivenIndicesThatNameItemsAreListed)
{
    Select(XJ_PICK_ELEMENT, {Item(left, 0, -1), Item(left, 1, -1), Item(left, 2, -1)});
    XJIntArray indices;
    for (int i : {2, 7, -1, 0})
        indices.Add(i);
    const std::string html = S(c->GetSelectedElementsInfo(&indices, false));
    const size_t third = html.find("<td>3</td>");
    const size_t first = html.find("<td>1</td>");
    ASSERT_NE(third, std::string::npos) << html;
    ASSERT_NE(first, std::string::npos) << html;
    EXPECT_LT(third, first);
    EXPECT_FALSE(Has(html, "<td>2</td>"));
}

TEST_F(PickInfo, ElementNodesTableCountsTheItemsPart)
{
    XJSelectItem item = Item(right, 2, NodeOf(right, 2, 1));
    item.m_nElementNode = 1;
    Select(XJ_PICK_ELEMENT_NODE, {item, item});
    const std::string html = S(c->GetSelectedElementNodesInfo(nullptr, true));
    EXPECT_TRUE(Has(html, "<tr> <td><b>Elt ID</b></td> <td><b>Elt index</b></td> <td><b>Local "
                          "idx</b></td> <td><b>Elt type</b></td> <td><b>Node ID</b></td> "
                          "<td><b>X</b></td> <td><b>Y</b></td> <td><b>Z</b></td> "
                          "<td><b>Part</b></td></tr>"))
        << html;
    // Node 2 of element 3 of the right strip is the node with id 4 at x 3.
    EXPECT_TRUE(
        Has(html, "<td>3 of 20</td> <td>2 of 4</td> <td>" + Quad() +
                      "</td> <td>4</td> <td>3</td> <td>0</td> <td>0</td> <td>Right</td></table>"))
        << html;
}

TEST_F(PickInfo, NoDatabaseGivesEmptyTables)
{
    NGViewCase* bare = new NGViewCase;
    bare->SetID(2);
    ASSERT_GE(m_cases->AddViewCase(bare), 0);
    EXPECT_EQ(S(bare->GetSelectedElementsInfo(nullptr, true)), "");
    EXPECT_EQ(S(bare->GetSelectedNodesInfo(nullptr, true)), "");
    EXPECT_EQ(S(bare->GetSelectedElementNodesInfo(nullptr, true)), "");
    EXPECT_EQ(S(bare->GetCaseInfo()), "<p>No data base assigned to this case</p>");
}

// -- pages -----------------------------------------------------------------------------

TEST_F(PickInfo, ResultOrderPutsTheFringeFirstOnce)
{
    ASSERT_TRUE(SetFringe(2));
    AddStrain();
    const XJSelectItem item = Item(left, 4, NodeOf(left, 0, 1));
    struct
    {
        int fringe;
        const char* first;
        const char* second;
    } cases[] = {{-1, "Scl: Pressure", "Scl: Strain"}, {3, "Scl: Strain", "Scl: Pressure"}};
    for (const auto& row : cases)
    {
        c->GetFrameGenerator()->SetFringeResultID(XJResultID(row.fringe, -1));
        for (const std::string& page :
             {S(c->GetNodeInfo(item, false, false)), S(c->GetElementInfo(item, false, false))})
        {
            const size_t a = page.find(row.first);
            const size_t b = page.find(row.second);
            ASSERT_NE(a, std::string::npos) << page;
            ASSERT_NE(b, std::string::npos) << page;
            EXPECT_LT(a, b) << row.fringe;
            EXPECT_EQ(page.find(row.first, a + 1), std::string::npos) << page;
        }
    }
    EXPECT_TRUE(Has(S(c->GetNodeInfo(item, false, false)),
                    "<tr><td>Scl: Pressure</td> <td>1002</td></tr>"));
    EXPECT_TRUE(Has(S(c->GetElementInfo(item, false, false)),
                    "<tr><td>Scl: Strain</td> <td>4.5</td></tr>"));
}

TEST_F(PickInfo, UndefinedElementValuesShowUndefined)
{
    ASSERT_TRUE(SetFringe(2));
    AddStrain();
    c->GetFrameGenerator()->SetFringeResultID(XJResultID(3, -1));
    const XJSelectItem item = Item(left, 2, -1);
    const std::string page = S(c->GetElementInfo(item, true, true));
    EXPECT_TRUE(Has(page, "<tr><td>Scl: Strain</td> <td>Undefined</td></tr>")) << page;
    EXPECT_FALSE(Has(page, "e+38")) << page;
    Select(XJ_PICK_ELEMENT, {item, Item(left, 3, -1)});
    const std::string table = S(c->GetSelectedElementsInfo(nullptr, false));
    EXPECT_TRUE(Has(table, "<td>Left</td><td>Undefined</td></tr>")) << table;
    EXPECT_TRUE(Has(table, "<td>Left</td><td>3.5</td></tr>")) << table;
    // The elements using a node carry the element values: Undefined too.
    const std::string node = S(c->GetNodeInfo(Item(left, -1, NodeOf(left, 2, 1)), true, true));
    EXPECT_TRUE(Has(node, "<a href=\"#ELEMENT,3$1\">3</a> (local index: 2 of 4)</td> "
                          "<td>Undefined</td></tr>"))
        << node;
}

TEST_F(PickInfo, UndefinedValuesShowUndefinedInEveryCell)
{
    ASSERT_TRUE(SetFringe(1));
    const int node3 = NodeOf(left, 2, 0);
    const XJSelectItem item = Item(left, -1, node3);
    const std::string page = S(c->GetNodeInfo(item, true, true));
    EXPECT_TRUE(Has(page, "<tr><td>Scl: Temperature</td> <td>Undefined</td></tr>")) << page;
    EXPECT_FALSE(Has(page, "e+38")) << page;
    // The elements using node 3 carry their means; none is a raw float max.
    EXPECT_TRUE(Has(page, "Elements using node 3")) << page;
    EXPECT_TRUE(Has(page, "<a href=\"#ELEMENT,2$1\">2</a>")) << page;
    EXPECT_TRUE(Has(page, "<a href=\"#ELEMENT,3$1\">3</a>")) << page;

    XJSelectItem elementNode = Item(left, 2, node3);
    elementNode.m_nElementNode = 0;
    const std::string en = S(c->GetElementNodeInfo(elementNode, true, false));
    EXPECT_TRUE(Has(en, "<tr><td>Temperature</td> <td>Undefined</td></tr>")) << en;
    EXPECT_FALSE(Has(en, "e+38")) << en;
}

TEST_F(PickInfo, NodePageDetailsAndTitle)
{
    const XJSelectItem item = Item(left, -1, NodeOf(left, 0, 1));
    const std::string plain = S(c->GetNodeInfo(item, false, false));
    EXPECT_FALSE(Has(plain, "Intersection Point:"));
    EXPECT_FALSE(Has(plain, "Elements using node"));
    EXPECT_FALSE(Has(plain, "Displaced coord:"));
    EXPECT_FALSE(Has(plain, "<a name=\"NODE\">"));
    EXPECT_TRUE(Has(plain, "<td><font color=#888888>Part:</font></td><td><a "
                           "href=\"#PART,Left\">Left</a></td>"))
        << plain;
    const std::string full = S(c->GetNodeInfo(item, true, true));
    EXPECT_TRUE(Has(full, "<a name=\"NODE\">Node 2</b>")) << full;
    EXPECT_TRUE(Has(full, "<td><font color=#888888>Intersection Point:</font></td><td>0.5, 0.25, "
                          "0</td>"))
        << full;
}

TEST_F(PickInfo, ElementPageLayoutAndSurfaces)
{
    const XJSelectItem item = Item(left, 4, -1);
    const std::string plain = S(c->GetElementInfo(item, false, false));
    EXPECT_EQ(plain.find("<table border=0 cellpadding=0 cellspacing=0>\n   <tr>\n      <td>\n"
                         "         <table border=0 cellpadding=0 cellspacing=0>\n"
                         "            <tr>\n               <td><font color=#888888>ID:</font>"
                         "</td><td>5</td>\n"),
              0u)
        << plain;
    EXPECT_TRUE(Has(plain, "<td><font color=#888888>Index:</font></td><td>5 of 10</td>")) << plain;
    EXPECT_FALSE(Has(plain, "Num nodes:"));
    const std::string full = S(c->GetElementInfo(item, true, true));
    EXPECT_TRUE(Has(full, "<a name=\"ELEMENT\">Element 5</b>")) << full;
    EXPECT_TRUE(Has(full, "Num surfaces:")) << full;
    EXPECT_TRUE(Has(full, "Element nodes")) << full;
    EXPECT_TRUE(Has(full, "<tr><td><b>Surface</b></td> <td><b>Neighbour Elt</b></td></tr>"))
        << full;
}

TEST_F(PickInfo, UnresolvedItemsGiveTheirMessage)
{
    XJSelectItem item = Item(left, 0, 0);
    struct
    {
        int frame;
        int part;
        const char* message;
    } cases[] = {{5, 0, "<p>No Frame</p>"},
                 {-1, 0, "<p>No Frame</p>"},
                 {0, 7, "<p>No Part</p>"},
                 {0, -1, "<p>No Part</p>"}};
    for (const auto& row : cases)
    {
        item.m_frame.first = row.frame;
        item.m_part.first = row.part;
        EXPECT_EQ(S(c->GetNodeInfo(item, true, true)), row.message) << row.frame << row.part;
        EXPECT_EQ(S(c->GetElementInfo(item, true, true)), row.message);
        EXPECT_EQ(S(c->GetElementNodeInfo(item, true, true)), row.message);
    }
    // An element index past the part is not read.
    XJSelectItem past = Item(left, 0, 0);
    past.m_element.first = 10;
    EXPECT_EQ(S(c->GetElementInfo(past, true, true)), "<p>No FEM Elements</p>");
}

// -- case and selection pages -------------------------------------------------------------

TEST_F(PickInfo, SelectionPageTitlesAndItemTexts)
{
    XJIntArray none;
    EXPECT_EQ(S(c->GetSelectionInfo(&none, false)), "<p>No items selected</p>");

    Select(XJ_PICK_NODE, {Item(left, -1, 0), Item(left, -1, 1), Item(left, -1, 2)});
    XJIntArray three;
    for (int i : {0, 1, 2})
        three.Add(i);
    const std::string nodes = S(c->GetSelectionInfo(&three, false));
    EXPECT_TRUE(Has(nodes, "<b>3 Nodes</b>")) << nodes;
    EXPECT_TRUE(Has(nodes, "<a href=\"#details\">Show details</a>")) << nodes;
    EXPECT_TRUE(Has(nodes, "<table border=0 cellpadding=0 cellspacing=0><tr> <td><b>ID")) << nodes;

    XJSelectItem face = Item(left, 4, -1);
    face.m_nElementFace = 2;
    face.m_nElementFaceNode = 3;
    EXPECT_TRUE(Has(S(c->GetSelectItemInfo(XJ_PICK_ELEMENT_FACE, face, false)),
                    "Element Face: 5, 3 (Part 1)"));
    EXPECT_TRUE(Has(S(c->GetSelectItemInfo(XJ_PICK_ELEMENT_FACE_NODE, face, false)),
                    "Element Face Node: 5, 3 (Part 1)"));
    XJSelectItem edge = Item(left, -1, -1);
    edge.m_iEdgeIndex = 4;
    EXPECT_TRUE(Has(S(c->GetSelectItemInfo(XJ_PICK_POLYGON_EDGE, edge, false)),
                    "Polygon edge: 4 (Part 1)"));

    Select(XJ_PICK_ELEMENT, {Item(left, 4, -1)});
    XJIntArray one;
    one.Add(0);
    const std::string element = S(c->GetSelectionInfo(&one, true));
    EXPECT_TRUE(Has(element, "<b>Element: 5</b>")) << element;
    EXPECT_TRUE(Has(element, "<a href=\"#nodetails\">Hide details</a>")) << element;
}

TEST_F(PickInfo, CasePageDescribesTheDatabase)
{
    const std::string html = S(c->GetCaseInfo());
    EXPECT_TRUE(Has(html, "<td><font color=#888888>Num. frames:</font></td><td>1</td>")) << html;
    EXPECT_TRUE(Has(html, "<td><font color=#888888>Bounding box Max:</font></td><td>20, 1, 0</td>"))
        << html;
    EXPECT_TRUE(Has(html, "<td><font color=#888888>Num. states:</font></td><td>5 (")) << html;
    EXPECT_TRUE(Has(html, "<td><font color=#888888>Num. scalars:</font></td><td>2</td>")) << html;
    EXPECT_TRUE(Has(html, "<td><font color=#888888>Filename:</font></td><td colspan=2>")) << html;

    // The description row only for a description that is not blank.
    XJDatabaseMetaData* meta = m_database->GetMetaData();
    for (const char* description : {"", "   ", "Bent strip"})
    {
        meta->m_sAnalysisDescription = description;
        const std::string page = S(c->GetCaseInfo());
        EXPECT_EQ(Has(page, "<td><font color=#888888>Analysis descr.:</font></td><td "
                            "colspan=2>Bent strip</td>"),
                  std::string(description) == "Bent strip")
            << description;
        EXPECT_EQ(Has(page, "Analysis descr.:"), std::string(description) == "Bent strip");
    }
}

// -- items after a regeneration --------------------------------------------------------------

TEST_F(PickInfo, ItemsOfFramesThatWentDoNotResolve)
{
    ASSERT_TRUE(GenerateStates(5));
    ASSERT_EQ(c->GetNumFrames(), 5);
    // The last item names a part past the frame's parts, as one picked
    // before a regeneration that dropped parts would.
    XJSelectItem gonePart = Item(left, 4, 0, 0);
    gonePart.m_part.first = 5;
    gonePart.m_nElementNode = 0;
    Select(XJ_PICK_ELEMENT,
           {Item(left, 0, -1, 0), Item(left, 1, -1, 4), Item(right, 19, -1, 3), gonePart});
    ASSERT_TRUE(GenerateStates(1));
    ASSERT_EQ(c->GetNumFrames(), 1);
    ASSERT_EQ(c->GetSelectionManager()->GetNumItems(), 4);

    XJIntArray all;
    for (int i : {0, 1, 2, 3})
        all.Add(i);
    const std::string table = S(c->GetSelectionInfo(&all, true));
    EXPECT_TRUE(Has(table, "<tr> <td>1</td>")) << table;
    EXPECT_FALSE(Has(table, "<td>2</td>")) << table;
    EXPECT_FALSE(Has(table, ":#20")) << table;
    EXPECT_FALSE(Has(table, "<td>5</td>")) << table;
    XJIntArray second;
    second.Add(1);
    EXPECT_TRUE(Has(S(c->GetSelectionInfo(&second, true)), "<p>No Frame</p>"));
    Select(XJ_PICK_ELEMENT_NODE, {gonePart});
    EXPECT_FALSE(Has(S(c->GetSelectedElementNodesInfo(nullptr, true)), "<td>5</td>"));
    Select(XJ_PICK_NODE, {gonePart});
    EXPECT_FALSE(Has(S(c->GetSelectedNodesInfo(nullptr, true)), "Left"));
    XJIntArray only;
    only.Add(0);
    EXPECT_TRUE(Has(S(c->GetSelectionInfo(&only, true)), "<p>No Part</p>"));
}

} // namespace test_pick_info
