// "export image saveall" when no viewport holds a view (every view deleted,
// in a layout of one or of four): an error that says so and no file, rather
// than a message that views were rendered; a view made again is drawn.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include <fstream>
#include <string>

namespace test_program_saveall_no_view
{
using namespace program_exports_support;

TEST(ProgramSaveallNoView, WithNoViewShownNothingIsWrittenAndTheRunSaysSo)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("saveall-no-view");
    std::ofstream(folder.Path("plate.xjf"), std::ios::binary)
        << ReadFile(corvex_test::ExamplePath("plate.xjf"));
    std::ofstream(folder.Path("batch.pxc"))
        << program_commands::Start(program_commands::OnError::GoOn)
        << program_commands::NewProjectShowing("plate.xjf", "plate.xjf")
        << "view delete \"View 1\"\nview delete \"View 2\"\nview delete \"View 3\"\n"
           "view delete \"View 4\"\n"
           "export image saveall \"one.png\", png, 100, 80\n"
           "view viewportcfg 4\n"
           "export image saveall \"four.png\", png, 100, 80\n"
           // A view made again is drawn.
           "view new\n"
           "export image saveall \"shown.png\", png, 100, 80, 1 2 3\n"
           "exit\n";
    const program_process::Outcome run =
        program_process::RunCommandFile(folder.Dir(), folder.Path("batch.pxc"));
    for (const char* file : {"one.png", "four.png"})
    {
        SCOPED_TRACE(file);
        const std::string said = std::string("Couldn't render the image: no viewport shows a "
                                             "view; nothing was written to \"") +
                                 file + "\".";
        const size_t at = run.output.find(said);
        ASSERT_NE(at, std::string::npos) << run.output;
        const size_t line = run.output.rfind('\n', at);
        const size_t start = line == std::string::npos ? 0 : line + 1;
        EXPECT_EQ(run.output.substr(start, 6), "ERROR:") << run.output.substr(start, at - start);
        EXPECT_FALSE(std::ifstream(folder.Path(file)).good());
    }
    const size_t shown = run.output.find("1 view rendered to a png file: \"shown.png\" (");
    EXPECT_NE(shown, std::string::npos) << run.output;
    // The only views rendered are the one shown at the end.
    EXPECT_EQ(run.output.find("view rendered"), shown + 2) << run.output;
    EXPECT_EQ(ReadFile(folder.Path("shown.png")).substr(1, 3), "PNG");
}

} // namespace test_program_saveall_no_view
