// Two cases of one database: the parts and sets are the database's, so
// what one case makes, deletes, renames or fills of them the other case
// shows at once, by the same name, as if it had been done there.
// GoogleTest before anything that may bring Xlib in.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include "program_commands.h"
#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_process.h"

#include <QImage>

#include <fstream>
#include <string>

namespace test_program_cases_share_objects
{
using program_exports_support::ReadFile;
using program_exports_support::WriteText;
using program_pictures::Load;
using program_pictures::PixelsApart;

// Below the view's title lines, which name the view and the case.
const int kBelowTitle = 45;

std::string Picture(const std::string& path)
{
    return "export image save \"" + path + "\", png, 400, 300\n";
}

// The plate in Case 1 of View 1 and in "Case B" of the view W2, both with
// set colours on, and a set S1 of element 13 made in Case 1; View 1 active.
// The set is made before Case B is, or made after it (the other case then
// learns of it as it is made).
std::string TwoCases(bool setFirst)
{
    const std::string set = "selection element 13\n"
                            "set new \"S1\"\n"
                            "set addelements\n"
                            "set color 0 0 255\n"
                            "selection clear\n";
    return program_commands::NewProjectShowing("plate.xjf", "plate.xjf") +
           "set showsetcolors on\n" + (setFirst ? set : "") +
           "view new W2\n"
           "case new \"Case B\"\n"
           "case database \"plate.xjf\"\n"
           "view activate W2\n"
           "view case \"Case B\"\n"
           "set showsetcolors on\n"
           "view activate \"View 1\"\n" +
           (setFirst ? "" : set);
}

program_process::Outcome RunLines(corvex_test::TempFolder& folder, const std::string& name,
                                  const std::string& lines)
{
    std::ofstream(folder.Path(name))
        << program_commands::Start(program_commands::OnError::Exit) << lines << "exit\n";
    return program_process::RunCommandFile(folder.Dir(), folder.Path(name));
}

struct Change
{
    const char* what;
    // Done in the view given ("View 1" or W2).
    std::string (*lines)(const std::string& view);
    // Asked in View 1 after its picture is taken.
    const char* asked;
    // Whether that is refused (an error ends the run), as it is for a set
    // deleted.
    bool refused;
};

std::string Activate(const std::string& view)
{
    return "view activate \"" + view + "\"\n";
}

const Change kChanges[] = {
    {"a part renamed",
     [](const std::string& view)
     {
         // View 1 draws its part legend, which set colours hide.
         return Activate("View 1") + "set showsetcolors off\n" + Activate(view) +
                "part select \"Plate\"\npart rename \"Base\"\npart unselect all\n";
     },
     "part select \"Base\"\npart info\n", false},
    {"a set renamed",
     [](const std::string& view)
     { return Activate(view) + "set select \"S1\"\nset rename \"Centre\"\n"; },
     "set select \"Centre\"\nset list\n", false},
    {"a set given items",
     [](const std::string& view)
     {
         return Activate(view) +
                "selection element 7\nset select \"S1\"\nset addelements\nselection clear\n";
     },
     "set list\n", false},
    {"a set emptied",
     [](const std::string& view) { return Activate(view) + "set select \"S1\"\nset clear\n"; },
     "set list\n", false},
    {"a set deleted",
     [](const std::string& view) { return Activate(view) + "set delete \"S1\"\n"; },
     "set list\nset select \"S1\"\n", true},
};
} // namespace test_program_cases_share_objects

using namespace test_program_cases_share_objects;

// A change made in the other case leaves View 1 as the same change made in
// View 1 itself: the same picture (legends included), drawn as soon as View
// 1 is active again, and the same answers.
TEST(ProgramCasesShareObjects, AChangeInOneCaseShowsInTheOtherAsIfMadeThere)
{
    EXPORTS_REQUIRE_DISPLAY();
    for (const Change& change : kChanges)
    {
        SCOPED_TRACE(change.what);
        corvex_test::TempFolder folder("cases-share");
        ASSERT_TRUE(
            WriteText(folder.Path("plate.xjf"), ReadFile(corvex_test::ExamplePath("plate.xjf"))));
        // What View 1 says after its picture.
        std::string asked[2];
        for (int run = 0; run < 2; ++run)
        {
            const std::string where = run == 0 ? "View 1" : "W2";
            const std::string picture = folder.Path("view1-" + std::to_string(run) + ".png");
            const program_process::Outcome done =
                RunLines(folder, "run.pxc",
                         TwoCases(true) + change.lines(where) + Activate("View 1") +
                             Picture(picture) + change.asked);
            EXPECT_EQ(done.exitCode != 0, change.refused) << where << "\n" << done.output;
            const size_t from = done.output.find("Active view rendered");
            asked[run] = from == std::string::npos
                             ? done.output
                             : done.output.substr(done.output.find('\n', from));
        }
        const QImage here = Load(folder.Path("view1-0.png"));
        ASSERT_FALSE(here.isNull());
        EXPECT_EQ(PixelsApart(here, Load(folder.Path("view1-1.png")), 0, kBelowTitle), 0)
            << asked[1];
        EXPECT_EQ(asked[0], asked[1]);
    }
}

// The set made in Case 1 is Case B's too: selected there by its name, its
// colour set there applies to it alone.
TEST(ProgramCasesShareObjects, ASetMadeInOneCaseIsSelectedAndColouredByNameInTheOther)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("cases-share-made");
    ASSERT_TRUE(
        WriteText(folder.Path("plate.xjf"), ReadFile(corvex_test::ExamplePath("plate.xjf"))));
    const program_process::Outcome done =
        RunLines(folder, "made.pxc",
                 TwoCases(false) + Activate("W2") + Picture(folder.Path("before.png")) +
                     "set list\n"
                     "set select \"S1\"\n"
                     "set color 200 100 50\n" +
                     Picture(folder.Path("after.png")));
    ASSERT_EQ(done.exitCode, 0) << done.output;
    const std::string inB = done.output.substr(done.output.rfind("View \"W2\" set active"));
    EXPECT_NE(inB.find("ID 0, \"S1\", item type element, #items 1"), std::string::npos) << inB;
    EXPECT_EQ(inB.find("Nothing selected"), std::string::npos) << inB;

    // Element 13 takes the colour, and only it: the plate's own set keeps
    // its red.
    const QImage before = Load(folder.Path("before.png"));
    const QImage after = Load(folder.Path("after.png"));
    ASSERT_FALSE(before.isNull());
    ASSERT_FALSE(after.isNull());
    const auto count = [](const QImage& image, QRgb colour)
    { return program_pictures::BoxOf(image, [colour](QRgb c) { return c == colour; }).count; };
    const int taken = count(after, qRgb(200, 100, 50));
    EXPECT_GT(taken, 100);
    EXPECT_EQ(count(before, qRgb(200, 100, 50)), 0);
    EXPECT_EQ(PixelsApart(before, after, 0, kBelowTitle), static_cast<long>(taken));
    EXPECT_GT(count(after, qRgb(255, 0, 0)), 100);
}
