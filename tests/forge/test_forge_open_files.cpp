// The files of an analysis are not held open once its model is drawn: the
// reader keeps finished files in a short list and closes them in batches,
// and the display model's generation closes what is left, both for the
// reader on its own and for an analysis opened by the command language.
#include "forge_fixtures.h"

#include "app/app_command_test.h"

#include "XJOFEMReader.h"

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace test_forge_open_files
{
// Descriptors of this process open on files below the folder.
std::vector<std::string> OpenBelow(const std::string& folder)
{
    std::vector<std::string> open;
    DIR* fds = opendir("/proc/self/fd");
    if (!fds)
        return {"no /proc/self/fd"};
    while (const dirent* entry = readdir(fds))
    {
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        char target[PATH_MAX];
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0)
            continue;
        target[n] = '\0';
        if (std::string(target).rfind(folder + "/", 0) == 0)
            open.push_back(target);
    }
    closedir(fds);
    return open;
}

std::string Join(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + "\n";
    return text;
}

TEST(ForgeOpenFiles, TheGeneratedDisplayModelClosesTheFilesTheReaderFinishedWith)
{
    const std::string don = forge_fixtures::Path("le", "analysis/run.don");
    const std::string folder = forge_fixtures::Path("le", "analysis");
    NGForgeReader reader;
    XJStringArray names;
    names.Add(don.c_str());
    ASSERT_TRUE(reader.Init(names, nullptr)) << forge_fixtures::ErrorText(reader);
    XJFRMetaData meta;
    ASSERT_TRUE(reader.GetMetaData(&meta, nullptr)) << forge_fixtures::ErrorText(reader);
    XJFRGeometryRequest request;
    request.m_iStateID = 0;
    request.m_iGeometryID = 0;
    XJFRGeometry geometry;
    ASSERT_TRUE(reader.GetGeometry(request, &geometry, nullptr))
        << forge_fixtures::ErrorText(reader);
    // Fewer than a batch: they wait for the next release.
    ASSERT_GT(reader.GetNumReleasedFiles(), 0);
    ASSERT_FALSE(OpenBelow(folder).empty());

    EXPECT_TRUE(reader.DisplayModelGenerated(nullptr));
    EXPECT_EQ(reader.GetNumReleasedFiles(), 0);
    EXPECT_EQ(Join(OpenBelow(folder)), "");
}

// The reader that recognises files opens no model afterwards: whatever it
// tested, recognised or not, is closed when the answer comes.
TEST(ForgeOpenFiles, RecognitionKeepsNoFileOpen)
{
    const std::string folder = forge_fixtures::Dir() + "/le";
    NGForgeReader reader;
    for (const char* name : {"analysis/run.don", "analysis/job00000.fg3", "frame_bad.fg3",
                             "frame_long.fg3", "cut511.fg3"})
    {
        XJStringArray names;
        names.Add(forge_fixtures::Path("le", name).c_str());
        reader.IsKnownDatabaseType(names);
        EXPECT_EQ(Join(OpenBelow(folder)), "") << name;
        EXPECT_EQ(reader.GetNumReleasedFiles(), 0) << name;
    }
}

class ForgeOpenFilesInCase : public app_test_env::CommandTest
{
};

TEST_F(ForgeOpenFilesInCase, AnAnalysisShownInACaseKeepsNoneOfItsFilesOpen)
{
    const std::string don = forge_fixtures::Path("be", "analysis/run.don");
    const std::string folder = forge_fixtures::Path("be", "analysis");
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + don + "\""), 256u) << Messages();
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database run.don"), 256u) << Messages();
    NGViewCase* viewCase = NGGetActiveViewCase();
    ASSERT_NE(viewCase, nullptr);
    ASSERT_GT(viewCase->GetNumFrames(), 0);
    EXPECT_EQ(Join(OpenBelow(folder)), "");
}
} // namespace test_forge_open_files
