// History curves read from an XJFx archive answer as the XJF file it was
// written from does: node and element blocks are numbered alike, so an
// element's history of a per-node result must stay empty instead of
// showing the node at the element's position.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <string>

namespace test_program_xjfx_histories
{
using program_exports_support::ReadFile;

TEST(ProgramXjfxHistories, AnElementOfAPerNodeResultHasNoHistoryInEitherFile)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("xjfx-histories");
    const program_process::Outcome written = program_exports_support::RunOnPlate(
        folder, "result fringes \"Von Mises stress\"\n"
                "animation setup 1, 4, 1, off\n"
                "export xjfx \"plate.xjfx\", One, off, , off, , 6, bin, off\n");
    ASSERT_EQ(written.exitCode, 0) << written.output;
    // Node 8 in column A; element 7 in column B, which holds no value.
    const std::string expected = "t;A;B\n"
                                 "        0.25;        27.2;            \n"
                                 "         0.5;        54.4;            \n"
                                 "        0.75;        81.6;            \n"
                                 "           1;       108.8;            \n";
    for (const char* file : {"plate.xjf", "plate.xjfx"})
    {
        SCOPED_TRACE(file);
        const std::string curve = folder.Path(std::string(file) + ".txt");
        const program_process::Outcome run = program_exports_support::RunOpened(
            folder, file, "",
            "plot new\n"
            "curve new A, history\ncurve itemspec node 8\ncurve yvalues \"Von Mises stress\"\n"
            "curve new B, history\ncurve itemspec element 7\n"
            "curve yvalues \"Von Mises stress\"\n"
            "plot select Plot\nplot exportdata \"" +
                curve + "\", , txt, ;, t;A;B\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(ReadFile(curve), expected);
    }
}
} // namespace test_program_xjfx_histories
