// An animation whose cut plane, iso-surface, particle traces, case or
// database goes, in the program run on command files: each kind of
// animation (a cut-plane or iso-surface sweep, a particle-trace animation, a
// state animation, a mode shape) times
// each way its source goes. Every way is run twice, once after the animation
// was set up and once without it; where the animation's source went, the
// two runs must end alike: the same picture (no frame text, the model on the
// frame a plain view shows), Play starting nothing the plain run does not
// start, and the animation export refusing or writing what the plain run
// writes. A case given another database keeps no frames of the old one: Play
// animates the new database's states. A reload keeps an animation whose
// states and traces it read again, and a sweep is made again over the model
// it read.
#include <gtest/gtest.h>

#include "particle_block.h"
#include "program_exports_support.h"

#include "corvex_test_env.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <fstream>
#include <string>
#include <vector>

namespace test_program_animation_sources
{
using program_exports_support::WriteText;

struct Kind
{
    const char* name;
    const char* model;   // the case's database
    const char* other;   // a second database, a copy of the first
    const char* fringe;  // the fringe scalar shown
    const char* made;    // what the animation is made of
    const char* setup;   // the set-up itself
    const char* deleted; // its own object deleted, or null
    const char* said;    // the message that says the deletion ended it
};

const Kind kKinds[] = {
    {"cut", "block.xjf", "blockb.xjf", "Pressure", "cutplane new\ncutplane normal 1 0 0\n",
     "animation cutplane \"Cutting Plane\", 4, 1.5\n", "cutplane delete \"Cutting Plane\"\n",
     "Cutplane animation in \"View 1\" ended: cut plane \"Cutting Plane\" was deleted"},
    {"trace", "block.xjf", "blockb.xjf", "Pressure",
     "particletrace new T, basic\nparticletrace singlepos 1 5 5\n"
     "particletrace vector \"Velocity\"\n",
     "animation particletrace 4\n", "particletrace delete T\n",
     "Particle trace animation in \"View 1\" ended: its particle traces are gone"},
    {"iso", "block.xjf", "blockb.xjf", "Pressure", "isosurface new\n",
     "animation isosurface \"Iso-Surface\", 3, 1, 9\n", "isosurface delete \"Iso-Surface\"\n",
     "Isosurface animation in \"View 1\" ended: iso-surface \"Iso-Surface\" was deleted"},
    {"state", "plate.xjf", "plateb.xjf", "\"Von Mises stress\"", "",
     "animation setup 1, 3, 1, off\n", nullptr, nullptr},
    {"mode", "plate.xjf", "plateb.xjf", "\"Von Mises stress\"",
     "result displacement \"Displacement\"\n", "animation modeshape 6, off, on, on\n", nullptr,
     nullptr},
};

// How the source goes, and what is left of the animation afterwards.
enum Left
{
    kNothing,    // ended: the run ends as the plain one does
    kNewStates,  // the case animates the other database's states on Play
    kKept,       // the reloaded animation goes on with the frames it had
};

struct Way
{
    const char* name;
    std::string (*commands)(const Kind& kind);
};

const Way kWays[] = {
    {"own", [](const Kind& k) { return std::string(k.deleted ? k.deleted : ""); }},
    {"casedel", [](const Kind&) { return std::string("case new\ncase delete \"Case 1\"\n"); }},
    {"dbset", [](const Kind& k) { return "case database \"" + std::string(k.other) + "\"\n"; }},
    {"dbdel",
     [](const Kind& k)
     {
         return "case database \"" + std::string(k.other) + "\"\ndatabase delete \"" + k.model +
                "\"\n";
     }},
    {"reload", [](const Kind& k) { return "database reload \"" + std::string(k.model) + "\"\n"; }},
    {"new", [](const Kind&) { return std::string("project new\n"); }},
};

Left Expected(const Kind& kind, const Way& way)
{
    const std::string k = kind.name, w = way.name;
    if (w == "reload")
        return kKept;
    if ((w == "dbset" || w == "dbdel") && (k == "state" || k == "mode"))
        return kNewStates;
    return kNothing;
}

// Images of the GIF; -1 when there is none.
int GifImages(const std::string& path)
{
    if (!std::ifstream(path).good())
        return -1;
    QImageReader reader(QString::fromStdString(path));
    return reader.imageCount();
}

bool SamePicture(const std::string& a, const std::string& b)
{
    const QImage x(QString::fromStdString(a)), y(QString::fromStdString(b));
    return !x.isNull() && x.convertToFormat(QImage::Format_RGB32) ==
                              y.convertToFormat(QImage::Format_RGB32);
}

class ProgramAnimationSources : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        EXPORTS_REQUIRE_DISPLAY();
        const std::string block = particle_block::BlockText(true);
        ASSERT_TRUE(WriteText(m_folder.Path("block.xjf"), block));
        ASSERT_TRUE(WriteText(m_folder.Path("blockb.xjf"), block));
        const std::string plate = program_exports_support::ReadFile(
            corvex_test::ExamplePath("plate.xjf"));
        ASSERT_FALSE(plate.empty());
        ASSERT_TRUE(WriteText(m_folder.Path("plate.xjf"), plate));
        ASSERT_TRUE(WriteText(m_folder.Path("plateb.xjf"), plate));
    }

    // One command file over every way for the kind, each from a new
    // project, with or without the animation; the outputs named
    // <kind>-<way>-<variant>-*.
    program_process::Outcome RunKind(const Kind& kind, bool animated)
    {
        const std::string variant = animated ? "anim" : "plain";
        std::string text = "suppresserrordialog on\ncommandfilestoponerror off\n";
        for (const Way& way : kWays)
        {
            const std::string name = std::string(kind.name) + "-" + way.name + "-" + variant;
            text += std::string("project new\n") + "database add \"" + kind.model + "\"\n" +
                    "database add \"" + kind.other + "\"\n" + "case activeselect\n" +
                    "case database \"" + kind.model + "\"\n" + "result fringes " + kind.fringe +
                    "\n" + kind.made;
            if (animated)
                text += std::string(kind.setup) + "export anim gif \"" + name +
                        "-before.gif\", 160, 120, 1, 0, off, 10\n";
            text += way.commands(kind) + "export image save \"" + name +
                    "-after.png\", png, 160, 120\n" + "animation start\n" +
                    "export image save \"" + name + "-played.png\", png, 160, 120\n" +
                    "export anim gif \"" + name + "-after.gif\", 160, 120, 1, 0, off, 10\n";
        }
        text += "exit\n";
        const std::string file = m_folder.Path(std::string(kind.name) + "-" + variant + ".pxc");
        if (!WriteText(file, text))
            return {};
        return program_process::RunCommandFile(m_folder.Dir(), file);
    }

    std::string Out(const Kind& kind, const Way& way, const char* variant, const char* what)
    {
        return m_folder.Path(std::string(kind.name) + "-" + way.name + "-" + variant + "-" + what);
    }

    corvex_test::TempFolder m_folder{"program-anim-sources"};
};

TEST_F(ProgramAnimationSources, AnAnimationEndsWithWhatItIsMadeOf)
{
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        const program_process::Outcome animated = RunKind(kind, true);
        const program_process::Outcome plain = RunKind(kind, false);
        // A memory error would end the process before its exit.
        ASSERT_EQ(animated.exitCode, 0) << animated.output;
        ASSERT_EQ(plain.exitCode, 0) << plain.output;
        // The user is told when an animation ends because what it moved went.
        if (kind.said)
        {
            EXPECT_NE(animated.output.find(kind.said), std::string::npos) << animated.output;
        }
        for (const Way& way : kWays)
        {
            if (std::string(way.name) == "own" && !kind.deleted)
                continue;
            SCOPED_TRACE(way.name);
            const int before = GifImages(Out(kind, way, "anim", "before.gif"));
            ASSERT_GE(before, 2) << animated.output;
            const int after = GifImages(Out(kind, way, "anim", "after.gif"));
            const int plainAfter = GifImages(Out(kind, way, "plain", "after.gif"));
            switch (Expected(kind, way))
            {
            case kNothing:
                EXPECT_TRUE(SamePicture(Out(kind, way, "anim", "after.png"),
                                        Out(kind, way, "plain", "after.png")));
                EXPECT_TRUE(SamePicture(Out(kind, way, "anim", "played.png"),
                                        Out(kind, way, "plain", "played.png")));
                EXPECT_EQ(after, plainAfter);
                break;
            case kNewStates:
                // Play sets the new database's states up, as it does for a
                // case that never animated.
                EXPECT_EQ(after, plainAfter);
                EXPECT_GE(after, 2);
                EXPECT_NE(after, before);
                break;
            case kKept:
                EXPECT_EQ(after, before);
                break;
            }
        }
    }
}

} // namespace test_program_animation_sources
