// A set made by hand, over a file that is read again after it changed: its
// elements are found again by their ids wherever the new file lists them;
// those the file no longer has are let go, and said so; a set left with
// none is dropped, and said so; and a set whose id the file now gives one
// of its own sets keeps its name, items, colour and visibility under
// another id.
#include <gtest/gtest.h>

#include "program_window_fixture.h"

#include "NGGlobals.h"
#include "NGViewCase.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataSets.h"
#include "XJODatabase.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetSettings.h"
#include "XJOView.h"

#include "corvex_test_env.h"

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace test_program_reload_set_items
{
// A strip of four quads in part 7 over two rows of five nodes, the
// elements with the ids given, listed in that order, in one state of the
// name given; with a set of the file's own under id 0 when asked.
std::string Strip(const std::vector<int>& elements, const char* state, bool ownSetZero)
{
    std::string text = "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n";
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5; ++i)
            text += std::to_string(row * 5 + i + 1) + " " + std::to_string(10 * i) + " " +
                    std::to_string(10 * row) + " 0\n";
    text += "\n*ELEMENTS 1\n%NODES #1\n%NAME \"Strip\"\n%WITH_ID\n%MAP_NODE_IDS\n%PART_ID 7\n"
            "%QUADS\n";
    for (int id : elements)
    {
        // Element 11 + k (or one renumbered from it, 41 + k) covers column k.
        const int k = (id % 10) - 1;
        text += std::to_string(id) + " " + std::to_string(k + 1) + " " + std::to_string(k + 2) +
                " " + std::to_string(k + 7) + " " + std::to_string(k + 6) + "\n";
    }
    text += std::string("\n*CORVEXGEOMETRY 1\n%NAME \"Strip\"\n%STEP 1\n%STEPNAME \"") + state +
            "\"\n%ELEMENTS\n1\n\n";
    if (ownSetZero)
        text += "*SET 1\n%NAME \"Left\"\n%SET_ID 0\n%TOTAL_NUM_ITEMS 1\n%ELEMENT_SET\n"
                "%MAP_ITEM_IDS\n%BLOCK #1\n" +
                std::to_string(elements[0]) + "\n\n";
    return text;
}

void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The set of that name in the database's list, -1 when none.
int SetID(const XJDatabase& database, const char* name)
{
    const XJDatabaseMetaData* meta = database.GetMetaData();
    for (int i = 0; meta && i < meta->m_apSetInfo.GetNumItems(); ++i)
        if (meta->m_apSetInfo[i] && meta->m_apSetInfo[i]->m_sName == XJString(name))
            return meta->m_apSetInfo[i]->m_iID;
    return -1;
}

// The element ids the set's items name in the model as loaded.
std::set<int> ElementIDs(const XJDatabase& database, int setID)
{
    std::set<int> ids;
    const XJDataSet* set = database.GetSetManager()->GetSetByID(setID);
    for (int i = 0; set && i < set->GetNumItems(); ++i)
    {
        const XJPartItem* item = set->GetItem(i);
        const XJDataFEMGeometry* geometry = database.FindLoadedGeometry(item->geometryID);
        const XJDataFEMPart* part = geometry ? geometry->FindPart(item->partID) : nullptr;
        const XJDataFEMElements* elements = part ? part->GetElements() : nullptr;
        ids.insert(elements && item->itemIndex < elements->GetNumElements()
                       ? elements->GetElementID(item->itemIndex)
                       : -1);
    }
    return ids;
}

struct Row
{
    const char* what;
    std::vector<int> elements;
    bool ownSetZero;
    std::set<int> kept; // empty: the set stays, empty
    const char* said;   // the warning, none when null
};

class ProgramReloadSetItems : public program_window_fixture::MainWindowTest
{
};
} // namespace test_program_reload_set_items

using namespace test_program_reload_set_items;

TEST_F(ProgramReloadSetItems, ASetMadeByHandFindsItsElementsAgainByTheirIds)
{
    using program_window_fixture::WaitUntil;
    const Row rows[] = {
        {"listed in another order", {14, 13, 12, 11}, false, {12, 14}, nullptr},
        {"one gone",
         {11, 12, 13, 44},
         false,
         {12},
         "WARNING: Set \"Hand1\": element 14 is not in \"strip.xjf\"; the set holds the rest\n"},
        {"all gone",
         {11, 42, 13, 44},
         false,
         {},
         "WARNING: Set \"Hand1\": elements 12, 14 are not in \"strip.xjf\"; the set is "
         "empty\n"},
        {"its id taken by a set of the file", {14, 13, 12, 11}, true, {12, 14}, nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        corvex_test::TempFolder folder("reload_set_items");
        Write(folder.Path("strip.xjf"), Strip({11, 12, 13, 14}, "First", false));
        ASSERT_EQ(Run("project new") & 16u, 0u);
        ASSERT_EQ(Run("database add \"" + folder.Path("strip.xjf") + "\"") & 16u, 0u);
        Run("case activeselect");
        Run("case database \"strip.xjf\"");
        m_window->resize(800, 600);
        m_window->show();
        XJView* view = NGGetActiveView();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return view->GetCurrentFrame() != nullptr; }));
        NGViewCase* viewCase = NGGetActiveViewCase();
        ASSERT_NE(viewCase, nullptr);
        Run("selection multiselect on");
        ASSERT_EQ(Run("selection element 12") & 16u, 0u);
        ASSERT_EQ(Run("selection element 14") & 16u, 0u);
        ASSERT_EQ(Run("set new \"Hand1\"") & 16u, 0u);
        ASSERT_EQ(Run("set addelements") & 16u, 0u);
        ASSERT_EQ(Run("set color 0 0 255") & 16u, 0u);
        const XJDatabase* database = viewCase->GetDatabase();
        ASSERT_NE(database, nullptr);
        const int made = SetID(*database, "Hand1");
        ASSERT_EQ(ElementIDs(*database, made), (std::set<int>{12, 14}));

        // The state has another name: the model is read anew from the file.
        Write(folder.Path("strip.xjf"), Strip(row.elements, "Again", row.ownSetZero));
        // The program's messages and warnings go to the error stream too.
        testing::internal::CaptureStderr();
        const unsigned reloaded = Run("database reload \"strip.xjf\"");
        Run("set list");
        const std::string out = testing::internal::GetCapturedStderr();
        ASSERT_EQ(reloaded & 16u, 0u) << out;
        ASSERT_NE(out.find("Database \"strip.xjf\" reloaded"), std::string::npos) << out;
        if (row.said)
            EXPECT_NE(out.find(row.said), std::string::npos) << out;
        else
            EXPECT_EQ(out.find("WARNING: Set"), std::string::npos) << out;
        const int id = SetID(*database, "Hand1");
        ASSERT_GE(id, 0) << out;
        EXPECT_EQ(ElementIDs(*database, id), row.kept) << out;
        EXPECT_NE(
            out.find("\"Hand1\", item type element, #items " + std::to_string(row.kept.size())),
            std::string::npos)
            << out;
        // Shown and blue as before, under whatever id it has now.
        EXPECT_GE(viewCase->GetFrameGenerator()->GetVisibleSetIDs().Find(id), 0);
        const XJFrameSetSetAttributes* attributes = viewCase->FindSetAttributes(id);
        ASSERT_NE(attributes, nullptr);
        EXPECT_EQ(attributes->GetColor().b, 255);
        EXPECT_EQ(attributes->GetColor().r, 0);
        if (row.ownSetZero)
        {
            EXPECT_NE(id, 0);
            EXPECT_NE(out.find("ID 0, \"Left\", item type element"), std::string::npos) << out;
        }
    }
}
