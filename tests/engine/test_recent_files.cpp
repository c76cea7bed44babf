/*
 * Exercises the recent-file list and the shortening of paths for display. Added names go to the
 * front and push older ones off the end, so index 0 is the newest entry, and the removal,
 * directory and disk checks rely on that order. Full names are stored, and shortening happens when
 * a display name is asked for. The disk checks work in a temporary directory that the test creates
 * and clears itself.
 */
#include "XJORecentFiles.h"
#include "XJOStringArray.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_recent_files
{

namespace RecentTest
{
// Reads the ids the menu layer keeps in the entries.
class MenuList : public XJRecentFileList
{
  public:
    MenuList(int maxCount, int maxDisplayLength) : XJRecentFileList(maxCount, maxDisplayLength) {}
    // INT_MAX is what an entry reports while no id has been set for it.
    int GetId(int i) const { return m_files.GetId(i); }
    void SetId(int i, int id) { m_files.SetId(i, id); }
};

std::vector<std::string> Files(const XJRecentFileList& list)
{
    std::vector<std::string> names;
    // std::string takes its own copy of the characters, so the result stays valid when the list
    // changes later.
    for (int i = 0; i < list.GetNumFiles(); ++i)
        names.push_back(~list.GetFile(i));
    return names;
}

TEST(RecentList, AddMovesToFrontAndCuts)
{
    MenuList list(4, 40);
    for (const char* name : {"a", "b", "c", "d"})
        list.AddFile(XJString(name));
    // The id belongs to the entry, not the position: "d" carries 17 from index 0 to index 1 when
    // "e" is added.
    list.SetId(0, 17);
    EXPECT_EQ(list.AddFile(XJString("e")), 4);
    EXPECT_EQ(Files(list), (std::vector<std::string>{"e", "d", "c", "b"}));
    EXPECT_EQ(list.GetId(0), INT_MAX);
    EXPECT_EQ(list.GetId(1), 17);

    // A name already present moves to the front instead of being added twice, so the count stays 4
    // and "b" is not pushed off.
    EXPECT_EQ(list.AddFile(XJString("c")), 4);
    EXPECT_EQ(Files(list), (std::vector<std::string>{"c", "e", "d", "b"}));
    EXPECT_EQ(list.GetId(0), INT_MAX);

    EXPECT_EQ(list.SetMaxCount(2), 2);
    EXPECT_EQ(Files(list), (std::vector<std::string>{"c", "e"}));
    // Raising the limit does not bring back entries cut earlier; it only makes room, so the next
    // add gives 3.
    EXPECT_EQ(list.SetMaxCount(10), 2);
    EXPECT_EQ(list.AddFile(XJString("f")), 3);
}

TEST(RecentList, RemoveIsCaseSensitive)
{
    XJRecentFileList list(4, 40);
    list.AddFile(XJString("/d/Model.xjf"));
    list.AddFile(XJString("/d/model.xjf"));
    // Had adding ignored case, the second name would have replaced the first and this removal
    // would leave the list empty.
    list.RemoveFile(XJString("/d/model.xjf"));
    EXPECT_EQ(Files(list), (std::vector<std::string>{"/d/Model.xjf"}));
    // An unknown name and indices outside the list are ignored.
    list.RemoveFile(XJString("/d/none"));
    list.RemoveAt(5);
    list.RemoveAt(-1);
    EXPECT_EQ(list.GetNumFiles(), 1);
    list.RemoveAt(0);
    EXPECT_EQ(list.GetNumFiles(), 0);
}

TEST(RecentList, FirstFileAndLastDirectory)
{
    XJRecentFileList list(4, 40);
    EXPECT_STREQ(~list.GetFirstFile(), "");
    EXPECT_STREQ(~list.GetLastDirectory(true), "");
    list.AddFile(XJString("/old/a.xjf"));
    list.AddFile(XJString("/data/run/m.xjf"));
    EXPECT_STREQ(~list.GetFirstFile(), "/data/run/m.xjf");
    EXPECT_STREQ(~list.GetLastDirectory(true), "/data/run/");
    EXPECT_STREQ(~list.GetLastDirectory(false), "/data/run");
    // The blank name becomes the front entry and yields an empty directory; the search does not
    // fall back to the older "/data/run/m.xjf".
    list.AddFile(XJString("   "));
    EXPECT_STREQ(~list.GetLastDirectory(true), "");
}

TEST(RecentList, CheckFile)
{
    std::string pattern = ::testing::TempDir() + "corvex_recent_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp rewrites the trailing X characters in place, so it needs a writable, null-terminated
    // buffer.
    buffer.push_back('\0');
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    const std::string dir = buffer.data();
    const std::string present = dir + "/present.xjf";
    const std::string gone = dir + "/gone.xjf";
    // The temporary streams close at the end of their statements, so both files are on disk before
    // the list is checked.
    std::ofstream(present) << "x";
    std::ofstream(gone) << "x";

    XJRecentFileList list(4, 40);
    list.AddFile(XJString(present.c_str()));
    list.AddFile(XJString(gone.c_str()));
    std::remove(gone.c_str());

    EXPECT_FALSE(list.CheckFile(-1, true));
    EXPECT_FALSE(list.CheckFile(2, true));
    EXPECT_EQ(list.GetNumFiles(), 2);
    // Index 0 is the missing file, as it was added last. With false it stays listed, with true it
    // is dropped, and the other file then moves up to index 0.
    EXPECT_FALSE(list.CheckFile(0, false));
    EXPECT_EQ(list.GetNumFiles(), 2);
    EXPECT_FALSE(list.CheckFile(0, true));
    EXPECT_EQ(Files(list), (std::vector<std::string>{present}));
    EXPECT_TRUE(list.CheckFile(0, true));

    // rmdir removes only an empty directory, so the remaining file goes first.
    std::remove(present.c_str());
    rmdir(dir.c_str());
}

TEST(RecentAbbreviate, Table)
{
    struct Case
    {
        const char* path;
        // A file directly in this directory is shown by name alone, even when the limit of 200
        // would hold its 50-character path.
        const char* base;
        // A target length, not a hard cut. At 30, the shortened drive path takes 28 characters and
        // keeps "Bridge"; at 20 it still takes 21, because the drive, first folder and file name
        // remain.
        int limit;
        const char* shown;
    } cases[] = {
        {"/home/u/m.xjf", "", 40, "/home/u/m.xjf"},
        {"/home/user/projects/bridge/results/model_final.xjf", "", 40, "model_final.xjf"},
        {"/home/user/projects/bridge/results/model_final.xjf",
         "/home/user/projects/bridge/results", 200, "model_final.xjf"},
        {"/home/user/projects/bridge/results/model_final.xjf",
         "/home/user/projects/bridge/results", 5, "model_final.xjf"},
        {"D:\\Data\\Projects\\Bridge\\Results/model.xjf", "", 30,
         "D:\\Data\\...\\Bridge\\model.xjf"},
        {"D:\\Data\\Projects\\Bridge\\Results/model.xjf", "", 20, "D:\\Data\\...\\model.xjf"},
        {"D:\\Data\\Projects\\Bridge\\Results/model.xjf", "", 60,
         "D:\\Data\\Projects\\Bridge\\Results/model.xjf"},
        {"\\\\server\\share\\a\\b\\c/file.xjf", "", 29, "\\\\server\\share\\...\\b\\file.xjf"},
        {"\\\\server\\share\\a\\b\\c/file.xjf", "", 28, "\\\\server\\share\\...\\file.xjf"},
        {"D:\\Data\\Projects\\Bridge\\model.xjf", "", 20, "D:\\Data\\Projects\\Bridge\\model.xjf"},
        {"/a/very_long_file_name_of_a_model.xjf", "", 10, "very_long_file_name_of_a_model.xjf"},
        {"", "", 40, ""},
        {"  ", "", 40, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(~XJAbbreviatePath(XJString(c.path), XJString(c.base), c.limit), c.shown)
            << c.path << " / " << c.base << " / " << c.limit;
}

TEST(RecentAbbreviate, DisplayNames)
{
    XJRecentFileList list(4, 40);
    list.AddFile(XJString("/home/user/projects/bridge/results/model_final.xjf"));
    list.AddFile(XJString("/home/u/m.xjf"));
    XJStringArray names;
    // An entry left from before must be gone afterwards, as the output array is refilled rather
    // than appended to.
    names.Add(XJString("stale"));
    EXPECT_EQ(list.GetDisplayNames(names, XJString("")), 2);
    ASSERT_EQ(names.GetNumItems(), 2);
    EXPECT_STREQ(~names[0], "/home/u/m.xjf");
    EXPECT_STREQ(~names[1], "model_final.xjf");
    EXPECT_STREQ(~list.GetDisplayName(0, XJString("/home/u")), "m.xjf");

    // The new limit applies to names already in the list, since the full path was kept: its 50
    // characters now fit.
    list.SetMaxDisplayLength(100);
    EXPECT_STREQ(~list.GetDisplayName(1, XJString("")),
                 "/home/user/projects/bridge/results/model_final.xjf");
}
} // namespace RecentTest

} // namespace test_recent_files
