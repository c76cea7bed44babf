// A sweep moves one cut plane or one iso-surface of its case, in the program
// run on command files over a generated block. Deleting another plane or
// iso-surface of the case (by its delete command, or the view's clip plane
// by "cutplane clipview off") deletes that one and nothing else: the swept
// object is still found by name, the sweep goes on, and its frames are those
// of a sweep made without the deleted object. The workspace saved then
// brings the sweep back over the frames that the workspace of the sweep
// alone brings back.
#include <gtest/gtest.h>

#include "particle_block.h"
#include "program_exports_support.h"
#include "program_pictures.h"

#include "corvex_test_env.h"

#include <QImage>

#include <string>
#include <vector>

namespace test_program_sweep_neighbours
{
using program_exports_support::WriteText;
using program_pictures::Frames;

struct Row
{
    const char* name;
    const char* neighbour; // made before the swept object, deleted later
    const char* swept;     // the swept object, made and selected
    const char* setup;
    const char* remove; // deletes the neighbour
    const char* find;   // selects the swept object by its name
};

const Row kRows[] = {
    {"cut", "cutplane new K1\ncutplane normal 0 0 1\n", "cutplane new K2\ncutplane normal 1 0 0\n",
     "animation cutplane K2, 4, 1.5\n", "cutplane delete \"K1\"\n", "cutplane select K2\n"},
    {"iso", "isosurface new I1\nisosurface value 2\n", "isosurface new I2\nisosurface value 8\n",
     "animation isosurface I2, 3, 1, 9\n", "isosurface delete \"I1\"\n", "isosurface select I2\n"},
    {"clipview", "cutplane clipview on\n", "cutplane new K2\ncutplane normal 1 0 0\n",
     "animation cutplane K2, 4, 1.5\n", "cutplane clipview off\n", "cutplane select K2\n"},
};

class ProgramSweepNeighbours : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        EXPORTS_REQUIRE_DISPLAY();
        ASSERT_TRUE(WriteText(m_folder.Path("block.xjf"), particle_block::BlockText(true)));
    }

    static std::string Opening()
    {
        return program_commands::NewProjectShowing("block.xjf", "block.xjf") +
               "result fringes Pressure\nview viewfrom 1 1 1\n";
    }
    static std::string Gif(const std::string& name)
    {
        return "export anim gif \"" + name + "\", 160, 120, 1, 0, off, 10\n";
    }

    program_process::Outcome
    Run(const std::string& file, const std::string& commands,
        program_commands::OnError onError = program_commands::OnError::Exit)
    {
        if (!WriteText(m_folder.Path(file), program_commands::Start(onError) + commands + "exit\n"))
            return {};
        return program_process::RunCommandFile(m_folder.Dir(), m_folder.Path(file));
    }

    std::string Path(const Row& row, const std::string& what)
    {
        return m_folder.Path(std::string(row.name) + "-" + what);
    }

    corvex_test::TempFolder m_folder{"program-sweep-neighbours"};
};

TEST_F(ProgramSweepNeighbours, DeletingAnotherObjectLeavesTheSweepAndItsObject)
{
    // Each row twice in one run: with the neighbour deleted under the sweep,
    // and the sweep made without the neighbour; then its workspace opened.
    std::string made;
    std::string opened;
    for (const Row& row : kRows)
    {
        const std::string name = row.name;
        made += Opening() + row.neighbour + row.swept + row.setup + row.remove + row.find +
                Gif(name + "-with.gif") + "project saveas \"" + name + "-with.cpw\"\n" + Opening() +
                row.swept + row.setup + Gif(name + "-alone.gif") + "project saveas \"" + name +
                "-alone.cpw\"\n";
        // The selection is not stored: the two workspaces are compared.
        for (const char* kind : {"with", "alone"})
            opened += "project open \"" + name + "-" + kind + ".cpw\"\n" +
                      Gif(name + "-" + kind + "-opened.gif");
    }
    const program_process::Outcome run = Run("made.pxc", made);
    // An error (the swept object not found by name) ends the run.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("animation in \"View 1\" ended"), std::string::npos) << run.output;
    const program_process::Outcome open = Run("opened.pxc", opened);
    ASSERT_EQ(open.exitCode, 0) << open.output;
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.name);
        // The deleted object shows in no frame, the swept one in each.
        for (const char* opening : {"", "-opened"})
        {
            SCOPED_TRACE(opening);
            const std::vector<QImage> alone =
                Frames(Path(row, std::string("alone") + opening + ".gif"));
            ASSERT_GE(alone.size(), 3u) << run.output << open.output;
            const std::vector<QImage> frames =
                Frames(Path(row, std::string("with") + opening + ".gif"));
            ASSERT_EQ(frames.size(), alone.size());
            for (size_t i = 0; i < frames.size(); ++i)
                EXPECT_TRUE(frames[i] == alone[i]) << "frame " << i + 1;
        }
    }
}

// Moving another plane or iso-surface (the view's clip plane follows the
// camera, a value set by command) leaves the sweep, whose frames then match
// those of a sweep made after the move; moving the swept one ends its sweep,
// as its frames were made for it where it was.
TEST_F(ProgramSweepNeighbours, OnlyMovingTheSweptObjectEndsTheSweep)
{
    const std::string clip = "cutplane clipview on\ncutplane new K2\ncutplane normal 1 0 0\n";
    const std::string cutSweep = "animation cutplane K2, 4, 1.5\n";
    const std::string isos = "isosurface new I1\nisosurface value 2\nisosurface new I2\n"
                             "isosurface value 8\n";
    const std::string isoSweep = "animation isosurface I2, 3, 1, 9\n";
    const std::string other = "isosurface select I1\nisosurface value 3\n";
    // An export of no animation fails: the run goes on after it.
    const program_process::Outcome run =
        Run("moved.pxc",
            Opening() + clip + cutSweep + "view viewfrom 1 0 1\n" + Gif("camera-with.gif") +
                Opening() + clip + "view viewfrom 1 0 1\n" + cutSweep + Gif("camera-alone.gif") +
                Opening() + isos + isoSweep + other + Gif("value-with.gif") + Opening() + isos +
                other + isoSweep + Gif("value-alone.gif") + Opening() + isos + isoSweep +
                "isosurface value 4\n" + Gif("own-iso.gif") + Opening() + clip + cutSweep +
                "cutplane point 4 5 5\n" + Gif("own-cut.gif"),
            program_commands::OnError::GoOn);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* moved : {"camera", "value"})
    {
        SCOPED_TRACE(moved);
        const std::vector<QImage> alone = Frames(m_folder.Path(std::string(moved) + "-alone.gif"));
        ASSERT_GE(alone.size(), 3u) << run.output;
        const std::vector<QImage> frames = Frames(m_folder.Path(std::string(moved) + "-with.gif"));
        ASSERT_EQ(frames.size(), alone.size()) << run.output;
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_TRUE(frames[i] == alone[i]) << "frame " << i + 1;
    }
    // The swept object moved: nothing is left to export as an animation.
    EXPECT_TRUE(Frames(m_folder.Path("own-iso.gif")).empty()) << run.output;
    EXPECT_TRUE(Frames(m_folder.Path("own-cut.gif")).empty()) << run.output;
}

} // namespace test_program_sweep_neighbours
