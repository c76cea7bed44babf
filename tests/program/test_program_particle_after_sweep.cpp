// A particle-trace animation set up in a view that sweeps a cut plane runs
// over the case's states, as one set up without the sweep does, and comes
// back from the workspace as it was: it used to run over the sweep's
// copies of one state (the plane moving, the particles not), and the open,
// which does not store those copies, dropped it without a word.
#include <gtest/gtest.h>

#include "particle_block.h"
#include "program_exports_support.h"

#include "corvex_test_env.h"

#include <QImageReader>
#include <QString>

#include <string>

namespace test_program_particle_after_sweep
{
using program_exports_support::ReadFile;
using program_exports_support::WriteText;

const char* const kShow = "suppresserrordialog on\nexitonerror on\nproject new\n"
                          "database add \"block.xjf\"\ncase activeselect\n"
                          "case database \"block.xjf\"\nresult fringes \"Pressure\"\n"
                          "particletrace new T, basic\nparticletrace singlepos 1 5 5\n"
                          "particletrace vector \"Velocity\"\n"
                          "cutplane new\ncutplane normal 1 0 0\n";

int Images(const std::string& path)
{
    QImageReader reader(QString::fromStdString(path));
    return reader.imageCount();
}

TEST(ProgramParticleAfterSweep, TheParticlesRunOverTheStatesAndComeBackFromTheWorkspace)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-particle-after-sweep");
    ASSERT_TRUE(WriteText(folder.Path("block.xjf"), particle_block::BlockText(true)));
    const std::string particles = "animation particletrace 4\nanimation stop\n"
                                  "export anim gif \"%s.gif\", 64, 64, 1, 0, off, 10\n";
    auto exported = [&](const char* name)
    {
        std::string text = particles;
        text.replace(text.find("%s"), 2, name);
        return text;
    };
    ASSERT_TRUE(WriteText(folder.Path("swept.pxc"),
                          std::string(kShow) + "animation cutplane \"Cutting Plane\", 4, 1.5\n" +
                              exported("swept") + "project saveas \"swept.pxp\"\nexit\n"));
    ASSERT_TRUE(WriteText(folder.Path("plain.pxc"), std::string(kShow) + exported("plain") +
                                                        "project saveas \"plain.pxp\"\nexit\n"));
    ASSERT_TRUE(
        WriteText(folder.Path("open.pxc"),
                  "suppresserrordialog on\ncommandfilestoponerror off\nproject open \"swept.pxp\"\n"
                  "export anim gif \"opened.gif\", 64, 64, 1, 0, off, 10\nexit\n"));
    ASSERT_TRUE(WriteText(folder.Path("open-plain.pxc"),
                          "suppresserrordialog on\nexitonerror on\nproject open \"plain.pxp\"\n"
                          "export anim gif \"plain-opened.gif\", 64, 64, 1, 0, off, 10\nexit\n"));
    for (const char* run : {"swept.pxc", "plain.pxc", "open.pxc", "open-plain.pxc"})
    {
        const program_process::Outcome outcome =
            program_process::RunCommandFile(folder.Dir(), folder.Path(run));
        ASSERT_EQ(outcome.exitCode, 0) << run << "\n" << outcome.output;
        EXPECT_EQ(outcome.output.find("WARNING"), std::string::npos) << run << "\n"
                                                                     << outcome.output;
    }
    const std::string plain = ReadFile(folder.Path("plain.gif"));
    ASSERT_GT(plain.size(), 1000u);
    // The block's one state, in four particle steps.
    EXPECT_EQ(Images(folder.Path("plain.gif")), 4);
    EXPECT_EQ(Images(folder.Path("swept.gif")), 4);
    EXPECT_TRUE(ReadFile(folder.Path("swept.gif")) == plain);
    // The open gives the animation back as it gives back the one set up
    // without the sweep (whose particles it draws from the start).
    EXPECT_EQ(Images(folder.Path("opened.gif")), 4);
    const std::string plainOpened = ReadFile(folder.Path("plain-opened.gif"));
    ASSERT_GT(plainOpened.size(), 1000u);
    EXPECT_TRUE(ReadFile(folder.Path("opened.gif")) == plainOpened);
}
} // namespace test_program_particle_after_sweep
