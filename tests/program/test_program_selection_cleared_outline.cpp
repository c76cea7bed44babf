// A selection that is cleared leaves the model drawn as it was before the
// selection: the selected element or polygon is back in the part's outline,
// in the frame shown while it was selected and in the frames of a cut plane
// sweep made while it was selected. With a cut plane the plate is drawn as
// its outline; element 16 lies on its left edge, one row below the top, so
// a selection that stayed in the drawing shows as a notch there.
// GoogleTest before anything that may bring Xlib in.
#include <gtest/gtest.h>

#include "corvex_test_env.h"
#include "program_commands.h"
#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_process.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <fstream>
#include <string>
#include <vector>

namespace test_program_selection_cleared_outline
{

using program_pictures::Frames;
using program_pictures::Load;
using program_pictures::PixelsApart;

// The plate in a new project with its stress as fringes.
std::string Plate(const std::string& path)
{
    return program_commands::NewProjectShowing(path, "plate.xjf") +
           "result fringes \"Von Mises stress\"\n";
}

struct Selecting
{
    const char* kind;
    // Selects element 16, or its polygon by a ray through its middle.
    const char* lines;
    // What the program says when it has selected it.
    const char* said;
};

TEST(ProgramSelectionClearedOutline, TheClearedItemIsDrawnAgainInTheFrameAndTheSweep)
{
    EXPORTS_REQUIRE_DISPLAY();
    const Selecting cases[] = {
        {"element", "selection element 16\n", "Element ID: 16 selected"},
        {"polygon", "selection mode polygon\nselection pick 10 70 100, 0 0 -1\n", "<0 0 -1>: Hit"},
    };
    for (const Selecting& selecting : cases)
    {
        SCOPED_TRACE(selecting.kind);
        corvex_test::TempFolder folder("selection-cleared-outline");
        const std::string plate = folder.Path("plate.xjf");
        {
            std::ifstream in(corvex_test::ExamplePath("plate.xjf"), std::ios::binary);
            std::ofstream(plate, std::ios::binary) << in.rdbuf();
        }
        // Every path absolute: adding the plate moves the working folder.
        auto image = [&](const char* name)
        { return "export image save \"" + folder.Path(name) + "\", png, 320, 240\n"; };
        auto sweep = [&](const char* name)
        { return "export anim gif \"" + folder.Path(name) + "\", 320, 240, 1, 0, off, 10\n"; };
        {
            std::ofstream batch(folder.Path("batch.pxc"));
            // The plate as it is drawn without a selection, then again with
            // the item selected before the first drawing (so that the frame
            // is first prepared with it) and cleared, and selected once more
            // while a sweep makes its frames from the shown one.
            batch << program_commands::Start(program_commands::OnError::Exit) << Plate(plate)
                  << "cutplane new CP1\n"
                  << image("plain.png") << "animation cutplane \"CP1\", 4, 5\n"
                  << sweep("plain.gif") << "animation stop\n"
                  << Plate(plate) << selecting.lines << "cutplane new CP1\n"
                  << image("selected.png") << "selection clear\n"
                  << image("cleared.png") << selecting.lines
                  << "animation cutplane \"CP1\", 4, 5\n"
                     "selection clear\n"
                  << sweep("cleared.gif") << "exit\n";
        }
        const program_process::Outcome run =
            program_process::RunCommandFile(folder.Dir(), folder.Path("batch.pxc"));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(program_process::CountIn(run.output, selecting.said), 2u) << run.output;

        const QImage plain = Load(folder.Path("plain.png"));
        ASSERT_FALSE(plain.isNull()) << run.output;
        // The selection was drawn, so the frame was prepared with it.
        EXPECT_GT(PixelsApart(plain, Load(folder.Path("selected.png"))), 100);
        EXPECT_EQ(PixelsApart(plain, Load(folder.Path("cleared.png"))), 0);

        const std::vector<QImage> before = Frames(folder.Path("plain.gif"));
        const std::vector<QImage> after = Frames(folder.Path("cleared.gif"));
        ASSERT_EQ(before.size(), 4u) << run.output;
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(PixelsApart(before[i], after[i]), 0) << "frame " << i + 1;
    }
}

} // namespace test_program_selection_cleared_outline
