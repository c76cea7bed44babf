// An animation over a case whose model is made again (its file reloaded
// after it was written anew, another result shown) is still the animation
// the user set up: a sweep whose cut plane or iso-surface is still there is
// made again over the new model, frame for frame as a workspace open makes
// it; a state animation runs over the states left, with one warning naming
// those that went; a mode shape keeps its frames. A sweep used to turn into
// an animation of whichever of the new model's frames its frames still
// pointed at.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_process.h"
#include "program_window_fixture.h"
#include "program_workspace_support.h"
#include "program_workspace_views.h"

#include "NGGlobals.h"

#include "XJOView.h"

#include "corvex_test_env.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace test_program_reload_animations
{
using program_exports_support::ReadFile;
using program_exports_support::WriteText;

enum class File
{
    kAsItWas,
    kTwoStates,
    kStressesRaised,
    kWithoutStress
};

std::string Written(const std::string& plate, File file, const std::string& path)
{
    switch (file)
    {
    case File::kAsItWas:
        return plate;
    case File::kTwoStates:
        return program_workspace_views::PlateWithStates(plate, 2);
    case File::kStressesRaised:
    {
        // The last value of each line of the stress blocks (101 to 104).
        std::string out;
        bool stress = false;
        size_t from = 0;
        while (from < plate.size())
        {
            const size_t end = plate.find('\n', from);
            std::string line = plate.substr(from, end - from);
            from = end == std::string::npos ? plate.size() : end + 1;
            if (line.empty() || line[0] == '*')
                stress = line.rfind("*RESULTS 1", 0) == 0;
            const size_t blank = line.rfind(' ');
            if (stress && line[0] != '%' && line[0] != '*' && blank != std::string::npos)
                line = line.substr(0, blank) + " " +
                       std::to_string(std::stod(line.substr(blank + 1)) + 1000.0);
            out += line + "\n";
        }
        return out;
    }
    case File::kWithoutStress:
        program_workspace_support::WritePlate(path, {}, true);
        return ReadFile(path);
    }
    return plate;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size())
    {
        const size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end - from));
        from = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

struct Remade
{
    const char* what;
    const char* setup;  // the animation, over the plate shown with its stresses
    File file;          // the plate as it is written before the change
    const char* change; // what makes the model again
    // What the change leaves shows as the view after this does (run over
    // the plate as it is written then, in a new project), or as the
    // workspace saved before the file was written when "open".
    const char* expected;
    size_t frames;           // of the exported animation; 0: none is left
    const char* warning;     // said once by the change, or empty
    const char* before = ""; // run before each export
};

// The plate at the path shown in the active case with its stresses.
std::string ShowPlate(const std::string& path)
{
    return "database add \"" + path +
           "\"\ncase activeselect\ncase database \"plate.xjf\"\n"
           "result fringes \"Von Mises stress\"\n";
}
const char* const kOpen = "open";

const Remade kRemade[] = {
    {"cut-plane sweep after a state animation, file reloaded with two states",
     "animation setup 1, 4, 1, off\ncutplane new CP2\nanimation cutplane \"CP2\", 4, 5\n",
     File::kTwoStates, "database reload \"plate.xjf\"\n", kOpen, 4, ""},
    {"iso-surface sweep after a state animation, file reloaded with two states",
     "animation setup 1, 4, 1, off\nisosurface new\n"
     "animation isosurface \"Iso-Surface\", 3, 100, 400\n",
     File::kTwoStates, "database reload \"plate.xjf\"\n", kOpen, 3, ""},
    {"cut-plane sweep, file reloaded with other stresses",
     "cutplane new CP2\nanimation cutplane \"CP2\", 5, 4\n", File::kStressesRaised,
     "database reload \"plate.xjf\"\n", kOpen, 5, ""},
    {"cut-plane sweep, fringes switched off",
     "cutplane new CP2\nanimation cutplane \"CP2\", 5, 4\n", File::kAsItWas,
     "result fringes none\n",
     "result fringes none\ncutplane new CP2\nanimation cutplane \"CP2\", 5, 4\n", 5, ""},
    {"iso-surface sweep, displacements taken away",
     "isosurface new\nanimation isosurface \"Iso-Surface\", 3, 100, 400\n", File::kAsItWas,
     "result displacement none\n",
     "result displacement none\nisosurface new\n"
     "animation isosurface \"Iso-Surface\", 3, 100, 400\n",
     3, ""},
    {"state animation, file reloaded with two states", "animation setup 1, 4, 1, off\n",
     File::kTwoStates, "database reload \"plate.xjf\"\n", "animation setup 1, 2, 1, off\n", 2,
     "WARNING: States \"Time 0.75\", \"Time 1\" of the animation in \"View 1\" are not in "
     "\"plate.xjf\"; it runs over the 2 states left\n"},
    {"mode shape, file reloaded with other stresses",
     "result displacement \"Displacement\"\nanimation modeshape 6, off, on, on\n",
     File::kStressesRaised, "database reload \"plate.xjf\"\n", kOpen, 6, ""},
    {"iso-surface sweep, file reloaded without its result",
     "isosurface new\nanimation isosurface \"Iso-Surface\", 3, 100, 400\n", File::kWithoutStress,
     "database reload \"plate.xjf\"\n", kOpen, 3,
     "WARNING: IsoSurface \"Iso-Surface\" of case \"Case 1\": result \"Von Mises stress\" is not "
     "in \"plate.xjf\"; it is shown without it\n"},
    {"sweep two views share, file reloaded with other stresses",
     "cutplane new K1\ncutplane normal 0 1 0\ncutplane new K2\ncutplane normal 1 0 0\n"
     "view viewportcfg 2h\nview activate \"View 2\"\nview case \"Case 1\"\n"
     "animation cutplane \"K2\", 5, 8\nview activate \"View 1\"\n"
     "animation cutplane \"K1\", 5, 8\n",
     File::kStressesRaised, "database reload \"plate.xjf\"\n", kOpen, 5, "",
     "view activate \"View 2\"\n"},
    {"state animation set up beside another view's sweep of the case",
     "cutplane new K2\ncutplane normal 1 0 0\nview viewportcfg 2h\nview activate \"View 2\"\n"
     "view case \"Case 1\"\nanimation cutplane \"K2\", 5, 8\n",
     File::kAsItWas, "view activate \"View 1\"\nanimation setup 1, 4, 1, off\n",
     "cutplane new K2\ncutplane normal 1 0 0\nview viewportcfg 2h\nview activate \"View 2\"\n"
     "view case \"Case 1\"\nview activate \"View 1\"\nanimation setup 1, 4, 1, off\n",
     4, ""},
    {"cut-plane sweep, case given another database",
     "cutplane new CP2\nanimation cutplane \"CP2\", 5, 4\n", File::kAsItWas,
     "database add \"{folder}/other.xjf\"\ncase database \"other.xjf\"\n", nullptr, 0,
     "WARNING: Animation in \"View 1\" ended: its case shows another database\n"},
};

class ProgramReloadAnimations : public program_window_fixture::MainWindowTest,
                                public ::testing::WithParamInterface<Remade>
{
  protected:
    void SetUp() override
    {
        program_window_fixture::MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        m_window->resize(800, 600);
        m_window->show();
    }
    // The view's animation exported, after the row's commands before it;
    // false when the export failed.
    bool Export(const std::string& path)
    {
        for (const std::string& line : Lines(GetParam().before))
            Run(line);
        return (Run("export anim gif \"" + path + "\", 64, 64, 1, 0, off, 10") & 16u) == 0;
    }
};

TEST_P(ProgramReloadAnimations, TheAnimationIsMadeAgainOverTheNewModel)
{
    const Remade& row = GetParam();
    corvex_test::TempFolder folder("reload-animations");
    const std::string file = folder.Path("plate.xjf");
    const std::string plate = ReadFile(corvex_test::ExamplePath("plate.xjf"));
    ASSERT_FALSE(plate.empty());
    ASSERT_TRUE(WriteText(file, plate));
    ASSERT_EQ(Run("project new") & 16u, 0u);
    for (const std::string& line : Lines(ShowPlate(file) + row.setup))
        ASSERT_EQ(Run(line) & 16u, 0u) << line;
    const std::string saved = folder.Path("saved.pxp");
    ASSERT_EQ(Run("project saveas \"" + saved + "\"") & 16u, 0u);

    ASSERT_TRUE(WriteText(file, Written(plate, row.file, folder.Path("written.xjf"))));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(WriteText(folder.Path("other.xjf"), plate));
    for (std::string line : Lines(row.change))
    {
        const size_t at = line.find("{folder}");
        if (at != std::string::npos)
            line.replace(at, 8, folder.Dir());
        Run(line);
    }
    const bool exported = Export(folder.Path("changed.gif"));
    const std::string out = testing::internal::GetCapturedStderr();
    if (*row.warning)
    {
        EXPECT_EQ(program_process::CountIn(out, row.warning), 1u) << out;
    }
    if (!std::strstr(row.warning, "ended"))
    {
        EXPECT_EQ(out.find("ended"), std::string::npos) << out;
    }
    // An animation that ended is told by its warning.
    if (row.frames == 0)
        return;
    ASSERT_TRUE(exported) << out;
    EXPECT_EQ(program_pictures::Frames(folder.Path("changed.gif")).size(), row.frames);

    if (row.expected == kOpen)
        ASSERT_EQ(Run("project open \"" + saved + "\"") & 16u, 0u);
    else
    {
        ASSERT_EQ(Run("project new") & 16u, 0u);
        for (const std::string& line : Lines(ShowPlate(file) + row.expected))
            ASSERT_EQ(Run(line) & 16u, 0u) << line;
    }
    ASSERT_TRUE(Export(folder.Path("expected.gif")));
    EXPECT_EQ(program_pictures::Frames(folder.Path("expected.gif")).size(), row.frames);
    const std::string expected = ReadFile(folder.Path("expected.gif"));
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_TRUE(ReadFile(folder.Path("changed.gif")) == expected) << out;
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramReloadAnimations, ::testing::ValuesIn(kRemade),
                         [](const ::testing::TestParamInfo<Remade>& info)
                         {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });
} // namespace test_program_reload_animations
