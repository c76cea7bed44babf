// The macros of report texts for the active view: their order, the ones
// left out when their source is missing, and the database path.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"

#include "NGGlobals.h"
#include "NGInfoBoxMacros.h"
#include "NGView.h"

#include "XJOStringArray.h"
#include "XJOView.h"
#include "XJReporterTables.h"

#include "corvex_test_env.h"

#include <string>
#include <vector>

namespace test_info_box_macros
{

class InfoBoxMacros : public app_test_env::CommandTest
{
  protected:
    // Copies the names out in table order, so a position in the vector is a position in the table
    // and the tests can check order by index.
    static std::vector<std::string> Names(const XJReporterMacroTable& table)
    {
        std::vector<std::string> names;
        for (int i = 0; i < table.GetCount(); ++i)
            names.emplace_back(~table.GetNames()[i]);
        return names;
    }
    // Matches at the start of a name only: "FRAME_" finds "FRAME_NUM_ELEMENTS" but not a name with
    // "FRAME_" further in. A name shorter than the prefix compares unequal, and an empty list
    // gives false.
    static bool HasPrefix(const std::vector<std::string>& names, const std::string& prefix)
    {
        for (const std::string& name : names)
            if (name.compare(0, prefix.size(), prefix) == 0)
                return true;
        return false;
    }
};

TEST_F(InfoBoxMacros, NoActiveCaseLeavesTheTableEmpty)
{
    XJReporterMacroTable table;
    EXPECT_FALSE(NGFillInfoBoxMacros(table));
    EXPECT_EQ(table.GetCount(), 0);
    // The second half repeats the check with a project present but no database added, so a project
    // alone must not yield macros either.
    ASSERT_EQ(Run("project new"), 256u);
    EXPECT_FALSE(NGFillInfoBoxMacros(table));
    EXPECT_EQ(table.GetCount(), 0);
}

TEST_F(InfoBoxMacros, OrderAndValuesForThePlate)
{
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    // The plane has to exist before the table is filled, as the CUTPLANE1_ names checked below
    // come from it.
    ASSERT_EQ(Run("cutplane new"), 256u) << Messages();
    XJReporterMacroTable table;
    ASSERT_TRUE(NGFillInfoBoxMacros(table));
    const std::vector<std::string> names = Names(table);
    const std::vector<std::string> head = {"DATABASE_NAME",         "DATABASE_PATH",
                                           "DATABASE_FILENAME",     "DATABASE_TITLE",
                                           "DATABASE_DESCRIPTION",  "DATABASE_NUM_STATES",
                                           "DATABASE_NUM_SCALARS",  "DATABASE_NUM_VECTORS",
                                           "DATABASE_NUM_DISPLACEMENTS"};
    // Has to stop the test on failure: the next check forms begin() + 9, which is past the end of
    // a shorter list.
    ASSERT_GE(names.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + head.size()), head);
    EXPECT_EQ(names.back(), "INFO_BOX_CONTENT");
    const std::string path = corvex_test::ExamplePath("plate.xjf");
    // The expected folder keeps its trailing slash: for "/a/b/plate.xjf" the last slash is at 4,
    // so substr(0, 5) gives "/a/b/".
    EXPECT_EQ(std::string(~table.GetValue("DATABASE_PATH")),
              path.substr(0, path.rfind('/') + 1));
    EXPECT_EQ(std::string(~table.GetValue("DATABASE_NUM_STATES")), "4");
    EXPECT_EQ(std::string(~table.GetValue("DATABASE_NUM_SCALARS")), "1");
    EXPECT_EQ(std::string(~table.GetValue("FRAME_NUM_ELEMENTS")), "25");
    EXPECT_EQ(std::string(~table.GetValue("CUTPLANE1_NORMAL")).empty(), false);
    // Case macros come before frame macros, those before the cut plane's.
    auto at = [&names](const char* name)
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return int(i);
        // An absent name gives -1, which no real position can equal; the mapping check below
        // relies on that.
        return -1;
    };
    EXPECT_LT(at("CASE_NUM_PARTS"), at("FRAME_BOUNDING_BOX_MIN"));
    EXPECT_LT(at("FRAME_NUM_CONNECTS"), at("CUTPLANE1_POSITION"));
    EXPECT_LT(at("CUTPLANE1_POSITION"), at("CUTPLANE1_NORMAL"));
    // The displacement has no mapping macro.
    EXPECT_EQ(at("DISPLACEMENT_RESULT_MAPPING"), -1);

    // Without a current frame: no frame macros and no cut-plane figures,
    // but the plane's position is there.
    XJFrameRef* shown = NGGetActiveView()->GetCurrentFrameRef();
    // A copy by value, since shown points at the view's own reference and the two writes below
    // change what the view reports as current.
    const XJFrameRef kept = *shown;
    shown->frameIndex = -1;
    shown->frameSetIndex = -1;
    // A fresh table, so names from the first fill cannot be mistaken for results of this one.
    XJReporterMacroTable bare;
    ASSERT_TRUE(NGFillInfoBoxMacros(bare));
    *shown = kept;
    const std::vector<std::string> without = Names(bare);
    EXPECT_FALSE(HasPrefix(without, "FRAME_"));
    EXPECT_FALSE(HasPrefix(without, "CUTPLANE1_AREA"));
    EXPECT_TRUE(HasPrefix(without, "CUTPLANE1_POSITION"));
    EXPECT_EQ(without.back(), "INFO_BOX_CONTENT");
}

TEST(InfoBoxMacroPath, QuotedAndBarePaths)
{
    // The quoted row must lose its quotes but keep the space inside the path; a bare file name has
    // no folder part and gives an empty text.
    const struct
    {
        const char* file;
        const char* path;
    } rows[] = {{"/data/run/model.xjf", "/data/run/"},
                {"\"/data/my run/model.xjf\"", "/data/my run/"},
                {"model.xjf", ""}};
    for (const auto& row : rows)
    {
        XJStringArray files;
        files.Add(row.file);
        EXPECT_EQ(std::string(~NGDatabasePathMacro(files)), row.path) << row.file;
    }
    // A list with no files gives an empty text as well.
    EXPECT_EQ(std::string(~NGDatabasePathMacro(XJStringArray())), "");
}

} // namespace test_info_box_macros
