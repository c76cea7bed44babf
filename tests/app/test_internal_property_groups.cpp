// The developer commands around property groups and the report tables: the
// active view's and frame set's groups dumped to a file and read back onto
// them, and the self-checks of the report builder's tables.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"

#include "NGGlobals.h"
#include "NGViewCase.h"

#include "XJOFrameSet.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOProperties.h"
#include "XJOView.h"
#include "XJPropertyGroupFile.h"

#include "corvex_test_env.h"

#include <fstream>
#include <iterator>
#include <string>

namespace test_internal_property_groups
{
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The view's groups and those of its frame set, as the dump collects them,
// written to a file by the writer itself.
std::string Snapshot(XJView* view, const std::string& path)
{
    XJPropertyGroupAPI groups;
    groups.SetGroupType(100);
    view->GetAllPropertyGroups(groups);
    if (XJFrameSet* frameSet = view->GetCurrentFrameSet())
        frameSet->GetAllPropertyGroups(groups);
    XJPropertyGroupRemoveSubGroups(groups);
    return XJWritePropertyGroupFile(XJString(path.c_str()), groups) ? Bytes(path) : std::string();
}

class InternalPropertyGroups : public app_test_env::CommandTest
{
  protected:
    corvex_test::TempFolder m_folder{"internalpg"};
};

TEST_F(InternalPropertyGroups, ADumpReadBackGivesTheSameGroups)
{
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    XJView* view = NGGetActiveView();
    ASSERT_NE(view, nullptr);
    const std::string dump = m_folder.Path("view.pgf");
    ClearMessages();
    ASSERT_EQ(Run("internal pchtest dumppropertygroups \"" + dump + "\""), 256u) << Messages();
    EXPECT_TRUE(Said("property groups written to " + dump)) << Messages();
    const std::string written = Bytes(dump);
    ASSERT_GT(written.size(), 8u);
    EXPECT_EQ(written, Snapshot(view, m_folder.Path("direct.pgf")));

    // The file holds what the view and its frame set had: read back into a
    // group it gives the same groups again.
    XJPropertyGroupAPI read;
    ASSERT_TRUE(XJReadPropertyGroupFile(XJString(dump.c_str()), read));
    EXPECT_GT(read.GetNumSubGroups(), 0);
    ASSERT_TRUE(XJWritePropertyGroupFile(XJString(m_folder.Path("again.pgf").c_str()), read));
    EXPECT_EQ(Bytes(m_folder.Path("again.pgf")), written);

    // Changed views come back to the dumped state when it is read.
    ASSERT_EQ(Run("view viewfrom 0 1 0"), 256u) << Messages();
    ASSERT_NE(Snapshot(view, m_folder.Path("changed.pgf")), written)
        << "the change must show in the groups";
    ClearMessages();
    ASSERT_EQ(Run("internal pchtest readpropertygroups \"" + dump + "\""), 256u) << Messages();
    EXPECT_TRUE(Said("property groups read from " + dump)) << Messages();
    EXPECT_EQ(Snapshot(view, m_folder.Path("restored.pgf")), written);
}

TEST_F(InternalPropertyGroups, MissingOrForeignFilesAreReportedAsErrors)
{
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    const std::string missing = m_folder.Path("no-such.pgf");
    ClearMessages();
    EXPECT_EQ(Run("internal pchtest readpropertygroups \"" + missing + "\""), 16u);
    EXPECT_TRUE(Said("Error reading property groups from " + missing)) << Messages();
    const std::string foreign = m_folder.Path("foreign.pgf");
    std::ofstream(foreign, std::ios::binary) << "not a property group file";
    ClearMessages();
    EXPECT_EQ(Run("internal pchtest readpropertygroups \"" + foreign + "\""), 16u);
    EXPECT_TRUE(Said("Error reading property groups from " + foreign)) << Messages();
    const std::string unwritable = m_folder.Path("no-such-folder/view.pgf");
    ClearMessages();
    EXPECT_EQ(Run("internal pchtest dumppropertygroups \"" + unwritable + "\""), 16u);
    EXPECT_TRUE(Said("Error writing property groups to " + unwritable)) << Messages();
}

TEST_F(InternalPropertyGroups, TableSelfChecksPass)
{
    for (const char* key : {"macrotable", "tabledata", "MacroTable"})
    {
        SCOPED_TRACE(key);
        ClearMessages();
        EXPECT_EQ(Run(std::string("internal pchtest ") + key), 256u);
        EXPECT_TRUE(Said("Test passed!")) << Messages();
        EXPECT_FALSE(Said("Test failed")) << Messages();
    }
}
} // namespace test_internal_property_groups
