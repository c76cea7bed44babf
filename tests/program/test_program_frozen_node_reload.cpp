// A frozen node stays frozen when the case's model is made again by a
// reload: of the file unchanged, or written anew with its nodes listed in
// another order (the node is found again by its id, not its old place); a
// file without the node ends the freeze with one warning naming it.
#include <gtest/gtest.h>

#include "gtest_stderr_capture.h"
#include "program_pictures.h"
#include "program_window_fixture.h"
#include "program_workspace_support.h"

#include "NGGlobals.h"
#include "NGViewCase.h"

#include "XJOView.h"

#include "corvex_test_env.h"

#include <fstream>
#include <sstream>
#include <string>

namespace test_program_frozen_node_reload
{
enum class Rewrite
{
    kNone,
    kNodesBackwards,
    kNodeGone
};

struct Row
{
    const char* what;
    Rewrite rewrite;
};

// The plate as the row has it: the same, its node lines listed last first,
// or without node 36 (and element 25 on it).
void WritePlate(const std::string& path, Rewrite rewrite)
{
    if (rewrite == Rewrite::kNodeGone)
    {
        program_workspace_support::WritePlate(path, {"36 100 100 0", "25 29 30 36 35"});
        return;
    }
    program_workspace_support::WritePlate(path, {});
    if (rewrite == Rewrite::kNone)
        return;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    in.close();
    std::istringstream lines(all.str());
    std::string line, out, nodes;
    bool inNodes = false, seenHead = false;
    while (std::getline(lines, line))
    {
        if (line == "*NODES 1")
        {
            inNodes = true;
            out += line + "\n";
            continue;
        }
        if (inNodes && !seenHead)
        {
            seenHead = true; // %WITH_ID
            out += line + "\n";
            continue;
        }
        if (inNodes && !line.empty())
        {
            nodes = line + "\n" + nodes;
            continue;
        }
        if (inNodes)
        {
            out += nodes;
            inNodes = false;
        }
        out += line + "\n";
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << out;
}

class ProgramFrozenNodeReload : public program_window_fixture::MainWindowTest
{
  protected:
    bool OpenCase(const std::string& path)
    {
        if (Run("project new") & 16u)
            return false;
        if (Run("database add \"" + path + "\"") & 16u)
            return false;
        Run("case activeselect");
        Run("case database \"plate.xjf\"");
        m_window->resize(800, 600);
        m_window->show();
        XJView* view = NGGetActiveView();
        return view && program_window_fixture::WaitUntil(
                           [&] { return view->GetCurrentFrame() != nullptr; });
    }

    void Picture(const std::string& path)
    {
        Run("export image save \"" + path + "\", png, 320, 240");
    }
};
} // namespace test_program_frozen_node_reload

using namespace test_program_frozen_node_reload;
using program_pictures::Load;
using program_pictures::PixelsApart;

TEST_F(ProgramFrozenNodeReload, AReloadKeepsTheNodeFrozenOrSaysTheFreezeEnded)
{
    for (const Row& row :
         {Row{"unchanged", Rewrite::kNone}, Row{"nodes listed backwards", Rewrite::kNodesBackwards},
          Row{"node 36 gone", Rewrite::kNodeGone}})
    {
        SCOPED_TRACE(row.what);
        corvex_test::TempFolder folder("frozen_node_reload");
        const std::string path = folder.Path("plate.xjf");
        WritePlate(path, Rewrite::kNone);
        ASSERT_TRUE(OpenCase(path));
        Run("result laststate");
        Run("view viewfrom 0 -1 0");
        Picture(folder.Path("free.png"));
        ASSERT_EQ(Run("case freezenode bynodeid \"Plate\", 36") & 16u, 0u);
        Picture(folder.Path("frozen.png"));
        // The freeze moves the picture: the test can tell it.
        ASSERT_GT(PixelsApart(Load(folder.Path("free.png")), Load(folder.Path("frozen.png"))), 100);

        WritePlate(path, row.rewrite);
        corvex_test::StderrCapture messages;
        ASSERT_EQ(Run("database reload \"plate.xjf\"") & 16u, 0u);
        Picture(folder.Path("reloaded.png"));
        Run("case freezenode off");
        const std::string out = messages.Take();
        const std::string gone = "Frozen node \"36\" of case \"Case 1\": node 36 is not in "
                                 "\"plate.xjf\"; the model is no longer held at it";
        const QImage reloaded = Load(folder.Path("reloaded.png"));
        ASSERT_FALSE(reloaded.isNull());
        if (row.rewrite == Rewrite::kNodeGone)
        {
            EXPECT_EQ(program_process::CountIn(out, gone), 1u) << out;
            EXPECT_NE(out.find("No node currently being freezed"), std::string::npos) << out;
            // Drawn as the new file is without a freeze.
            ASSERT_TRUE(OpenCase(path));
            Run("result laststate");
            Run("view viewfrom 0 -1 0");
            Picture(folder.Path("fresh.png"));
            EXPECT_EQ(PixelsApart(reloaded, Load(folder.Path("fresh.png"))), 0);
        }
        else
        {
            EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
            EXPECT_NE(out.find("Node unfreezed"), std::string::npos) << out;
            EXPECT_EQ(PixelsApart(reloaded, Load(folder.Path("frozen.png"))), 0);
        }
        Run("project close");
    }
}
