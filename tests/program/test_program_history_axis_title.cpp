// The x title of a history curve names the reference of the database's
// states, also where the state list begins with a load-case group entry (the
// OUTPUT2 files): the plot saved with its automatic title is the very picture
// of the plot with that title typed in, and not that of the other reference.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <QImage>
#include <QString>

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_history_axis_title
{
using program_exports_support::ReadFile;

QImage Picture(const corvex_test::TempFolder& folder, const char* name)
{
    return QImage(QString::fromStdString(folder.Path(name))).convertToFormat(QImage::Format_RGB32);
}

TEST(ProgramHistoryAxisTitle, TheAutomaticXTitleNamesTheStatesReference)
{
    EXPORTS_REQUIRE_DISPLAY();
    const struct
    {
        const char* folder;
        const char* file;
        const char* title; // what the states are at
        const char* other; // the title it must not read
    } rows[] = {
        {"sol_101_elements_transient_solid_shell_bar", "transient_solid_shell_bar.op2", "Time",
         "Frequency"},
        {"sol_101_elements_mode_solid_shell_bar", "mode_solid_shell_bar.op2", "Frequency",
         "Time"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.file);
        corvex_test::TempFolder folder("history-axis-title");
        const std::string source = std::string("nastran/") + row.folder + "/" + row.file;
        std::ofstream(folder.Path(row.file), std::ios::binary)
            << ReadFile(corvex_test::DataPath(source.c_str()));
        const std::string commands = std::string("plot new\n"
                                                 "curve new A, history\n"
                                                 "curve itemspec node 1\n"
                                                 "curve yvalues \"Displacement\"\n"
                                                 "plot select Plot\n"
                                                 "plot saveimage \"") +
                                     folder.Path("automatic.png") +
                                     "\"\n"
                                     "plot xtitle " +
                                     row.title + "\nplot saveimage \"" + folder.Path("typed.png") +
                                     "\"\nplot xtitle " + row.other + "\nplot saveimage \"" +
                                     folder.Path("other.png") + "\"\n";
        const program_process::Outcome run =
            program_exports_support::RunOpened(folder, row.file, "", commands);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const QImage automatic = Picture(folder, "automatic.png");
        const QImage typed = Picture(folder, "typed.png");
        const QImage other = Picture(folder, "other.png");
        ASSERT_FALSE(automatic.isNull()) << run.output;
        ASSERT_FALSE(typed.isNull()) << run.output;
        ASSERT_FALSE(other.isNull()) << run.output;
        EXPECT_TRUE(automatic == typed) << "the automatic x title does not read " << row.title;
        // The title is drawn: another one gives another picture.
        EXPECT_FALSE(other == typed);
    }
}
} // namespace test_program_history_axis_title
