// The reader's command services: numbered file bases, marking grids added
// and deleted with the command echo in the command log, the result
// directory with its part plot and fold files, and report macros from the
// analysis directory's XML files (a file that does not parse stops them).
#include "forge_fixtures.h"

#include "app/app_test_env.h"

#include "NGCommandHandler.h"
#include "NGFEMReader.h"

#include "XJReporterTables.h"
#include "qt_file_dialog_answer.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QTimer>

#include <functional>
#include <memory>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace test_forge_commands
{
using forge_fixtures::WriteText;

// A file that cannot be opened gives an empty string, so a missing log shows up as a text mismatch
// in the caller.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the macros as name=value; in table order, so one comparison checks names, values, order
// and duplicates.
std::string Pairs(const XJReporterMacroTable& table)
{
    std::string out;
    for (int i = 0; i < table.GetCount(); ++i)
        out += std::string(~table.GetNames()[i]) + "=" + ~table.GetValues()[i] + ";";
    return out;
}

// Joins the grids with commas in list order. A blank entry kept by mistake would show as two
// commas in a row.
std::string Grids(NGForgeReader& reader)
{
    std::string out;
    for (int i = 0; i < reader.GetMarkingGrids().GetNumItems(); ++i)
        out += std::string(i ? "," : "") + ~reader.GetMarkingGrids()[i];
    return out;
}

TEST(ForgeCommands, NumberedFileBase)
{
    // The path is cut at its last dot, then digits at the end are dropped: /a/grid00040.mrk
    // becomes /a/grid00040 and then /a/grid. Where the stem is too short or has only digits after
    // its first character, the path comes back whole, with its extension.
    const struct
    {
        const char* path;
        const char* base;
    } cases[] = {
        {"/a/plate_FOLDS_0012.mrk", "/a/plate_FOLDS_"},
        {"/a/grid.mrk", "/a/grid"},
        {"/a/grid00040.mrk", "/a/grid"},
        {"x12.mrk", "x12.mrk"},  // every character after the first a digit
        {"x.mrk", "x.mrk"},      // a stem of one character
        {"/a/b.c/grid7", "/a/b"},  // the last dot of the whole path decides
        {"grid", "grid"},
        {"", ""},
    };
    for (const auto& row : cases)
        EXPECT_STREQ(~NGForgeReader::GetNumberedFileBase(row.path), row.base) << row.path;
}

TEST(ForgeCommands, MarkingGridsAddedSkipBlanksAndDeleteTheFirstMatch)
{
    NGForgeReader reader;
    NGFEMReaderContext context;
    NGFEMReaderActionResult result;
    // The argument is split at each | and blank parts are dropped, so three parts give two grids.
    // The reload flag tells the caller that the list has changed.
    EXPECT_TRUE(reader.CmdAddMarkingGrid("a| |b", context, result));
    EXPECT_TRUE(result.m_bReloadDatabase);
    EXPECT_EQ(Grids(reader), "a,b");

    // Nothing to add still succeeds, and asks for no reload.
    NGFEMReaderActionResult nothing;
    EXPECT_TRUE(reader.CmdAddMarkingGrid("", context, nothing));
    EXPECT_TRUE(reader.CmdAddMarkingGrid(" | ", context, nothing));
    EXPECT_FALSE(nothing.m_bReloadDatabase);
    EXPECT_EQ(Grids(reader), "a,b");

    // The same grid twice is kept twice; one delete takes the first.
    EXPECT_TRUE(reader.CmdAddMarkingGrid(" a ", context, result));
    EXPECT_EQ(Grids(reader), "a,b,a");
    NGFEMReaderActionResult deleted;
    EXPECT_TRUE(reader.CmdDeleteMarkingGrid("a", context, deleted));
    EXPECT_TRUE(deleted.m_bReloadDatabase);
    EXPECT_EQ(Grids(reader), "b,a");

    // Names match exactly, with case.
    NGFEMReaderActionResult missing;
    EXPECT_FALSE(reader.CmdDeleteMarkingGrid("B", context, missing));
    // An empty name is a failure when deleting, while adding an empty list succeeds.
    EXPECT_FALSE(reader.CmdDeleteMarkingGrid("", context, missing));
    EXPECT_FALSE(missing.m_bReloadDatabase);
    EXPECT_EQ(Grids(reader), "b,a");
}

TEST(ForgeCommands, SuccessfulCommandsAreEchoedToTheCommandLog)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    NGCommandHandler* handler = app_test_env::App()->GetCommandHandler();
    ASSERT_NE(handler, nullptr);
    corvex_test::TempFolder folder{"forge_echo_"};
    const std::string log = folder.Path("run.pxc");
    XJString open(("log \"" + log + "\"").c_str());
    ASSERT_EQ(handler->ExecuteCommandLine(open), 256u);

    NGForgeReader reader;
    NGFEMReaderContext context;
    // The echo goes to the log of this application's command handler, the one on which the log was
    // opened above.
    context.m_pApplication = app_test_env::App();
    NGFEMReaderActionResult result;
    // The echo holds the argument as it was given, with its blank part, and not the two names that
    // were stored.
    EXPECT_TRUE(reader.CmdAddMarkingGrid("a| |b", context, result));
    // Adding nothing, and deleting what is not there, are not logged.
    EXPECT_TRUE(reader.CmdAddMarkingGrid("", context, result));
    EXPECT_FALSE(reader.CmdDeleteMarkingGrid("c", context, result));
    EXPECT_TRUE(reader.CmdDeleteMarkingGrid("b", context, result));
    XJString close("nolog");
    // The log is closed before it is read, so that its text is complete. Neither the log command
    // nor nolog appears in the expected text.
    ASSERT_EQ(handler->ExecuteCommandLine(close), 256u);
    EXPECT_EQ(ReadAll(log),
              "transvalor addmarkinggrid a| |b\ntransvalor deletemarkinggrid b\n");
}

// Answers the next modal dialog that opens while it lives (a timer polls
// for it, as the dialog's own event loop runs).
class DialogAnswer
{
  public:
    // Create the object before the call that opens the dialog. That call does not return until the
    // dialog is closed, and the timer is what gets the answer in meanwhile.
    explicit DialogAnswer(std::function<void(QWidget*)> answer) : m_answer(std::move(answer))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this]
                         {
                             QWidget* dialog = QApplication::activeModalWidget();
                             // Without a modal dialog the timer simply tries again at its next
                             // tick. Once an answer has been given, later dialogs are left alone.
                             if (!dialog || answered)
                                 return;
                             // Set before the answer runs: the answer may process events, and a
                             // timer tick arriving then would answer the same dialog a second
                             // time.
                             answered = true;
                             m_answer(dialog);
                         });
        m_timer.start();
    }
    // Tests also read this after the call, to prove that a dialog really opened.
    bool answered = false;

  private:
    std::function<void(QWidget*)> m_answer;
    // Declared last and so destroyed first, which stops the polling before the stored answer goes
    // away.
    QTimer m_timer;
};

TEST(ForgeCommands, MenuDialogsAddNumberedBasesAndDeleteTheChosenGrid)
{
    APP_TEST_REQUIRE_APP();
    corvex_test::TempFolder folder{"forge_menu_grids_"};
    ASSERT_TRUE(WriteText(folder.Path("plate_FOLDS_0012.mrk"), "x"));
    ASSERT_TRUE(WriteText(folder.Path("grid00040.mrk"), "x"));
    NGForgeReader reader;
    reader.SetDirectory((folder.Dir() + "/").c_str());
    NGFEMReaderContext context;

    // Cancel adds nothing and is no failure.
    {
        QString caption;
        DialogAnswer cancel(
            [&caption](QWidget* w)
            {
                caption = w->windowTitle();
                // Rejecting is the same as pressing Cancel. The menu call then returns true, with
                // no reload and an unchanged list.
                static_cast<QDialog*>(w)->reject();
            });
        NGFEMReaderActionResult result;
        EXPECT_TRUE(reader.MenuAddMarkingGrid(context, result));
        EXPECT_TRUE(cancel.answered);
        EXPECT_EQ(caption, QStringLiteral("Open Marking Grid File..."));
        EXPECT_FALSE(result.m_bReloadDatabase);
        EXPECT_EQ(reader.GetMarkingGrids().GetNumItems(), 0);
    }
    for (const char* name : {"plate_FOLDS_0012.mrk", "grid00040.mrk"})
    {
        const std::string file = name;
        DialogAnswer choose(
            [&file](QWidget* w)
            {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                // A dialog of another kind is closed, so that the menu call returns and the checks
                // fail instead of the test hanging. The comma with void() drops the result of
                // close(), as the lambda returns nothing.
                if (!dialog)
                    return w->close(), void();
                corvex_test::SelectFileInDialog(dialog, QString::fromStdString(file));
                // accept() is protected in QFileDialog but public in QDialog. The cast makes the
                // call possible, and being virtual it still runs the file dialog's own version.
                static_cast<QDialog*>(dialog)->accept();
            });
        NGFEMReaderActionResult result;
        EXPECT_TRUE(reader.MenuAddMarkingGrid(context, result));
        EXPECT_TRUE(choose.answered);
        EXPECT_TRUE(result.m_bReloadDatabase) << name;
    }
    // The menu stores the numbered base of the chosen file, with its directory:
    // plate_FOLDS_0012.mrk becomes plate_FOLDS_ and grid00040.mrk becomes grid.
    EXPECT_EQ(Grids(reader), folder.Dir() + "/plate_FOLDS_," + folder.Dir() + "/grid");

    // The chooser offers the list; the chosen item goes.
    QString label, title;
    int offered = 0;
    const std::string second = folder.Dir() + "/grid";
    DialogAnswer choose(
        [&](QWidget* w)
        {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            if (!dialog)
                return w->close(), void();
            // The texts are copied out while the dialog is open and compared after the call, when
            // it may no longer exist.
            label = dialog->labelText();
            title = dialog->windowTitle();
            offered = dialog->comboBoxItems().size();
            // The second of the two entries is chosen, so deleting the first one regardless of the
            // choice would fail the test.
            dialog->setTextValue(QString::fromStdString(second));
            dialog->accept();
        });
    NGFEMReaderActionResult result;
    EXPECT_TRUE(reader.MenuDeleteMarkingGrid(context, result));
    EXPECT_TRUE(choose.answered);
    EXPECT_EQ(title, QStringLiteral("Delete Marking Grid"));
    EXPECT_EQ(label, QStringLiteral("Select a grid to delete:"));
    EXPECT_EQ(offered, 2);
    EXPECT_TRUE(result.m_bReloadDatabase);
    EXPECT_EQ(Grids(reader), folder.Dir() + "/plate_FOLDS_");

    // Cancelling the deletion also counts as success; the remaining grid stays and no reload is
    // asked for.
    DialogAnswer cancel([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    NGFEMReaderActionResult none;
    EXPECT_TRUE(reader.MenuDeleteMarkingGrid(context, none));
    EXPECT_FALSE(none.m_bReloadDatabase);
    EXPECT_EQ(reader.GetMarkingGrids().GetNumItems(), 1);
}

TEST(ForgeCommands, ResultDirectoryPartPlotsAndFoldFiles)
{
    corvex_test::TempFolder folder{"forge_resdir_"};
    const std::string results = folder.Path("res");
    ASSERT_EQ(mkdir(results.c_str(), 0700), 0);
    ASSERT_TRUE(WriteText(results + "/Billet.xjf", "x"));

    NGForgeReader reader;
    // With no geometry the directory is empty, and the queries that build on it give an empty name
    // and false.
    EXPECT_TRUE(reader.GetResultDirectory().IsEmpty());
    EXPECT_TRUE(reader.GetPartPlotFileName("Billet").IsEmpty());
    EXPECT_FALSE(reader.HasFoldFiles());

    // Dies and initial meshes are not result files: the first result-kind
    // geometry names the directory.
    ASSERT_TRUE(reader.AddGeometry(NGForgeDIE, (folder.Dir() + "/tools/upper.die").c_str(), ""));
    ASSERT_TRUE(reader.AddGeometry(NGForgeMAY, (folder.Dir() + "/mesh.may").c_str(), ""));
    EXPECT_TRUE(reader.GetResultDirectory().IsEmpty());
    // The geometry name is a path without extension. Its part up to the last slash becomes the
    // result directory, slash included, and the later FR3 geometry in another folder does not
    // replace it.
    ASSERT_TRUE(reader.AddGeometry(NGForgeFG3, (results + "/job").c_str(), ""));
    ASSERT_TRUE(reader.AddGeometry(NGForgeFR3, (folder.Dir() + "/other/job").c_str(), ""));
    EXPECT_EQ(std::string(~reader.GetResultDirectory()), results + "/");

    EXPECT_EQ(std::string(~reader.GetPartPlotFileName("Billet")), results + "/Billet.xjf");
    // A name is returned only for a file that exists: Billet.xjf was written above, Punch.xjf was
    // not.
    EXPECT_TRUE(reader.GetPartPlotFileName("Punch").IsEmpty());

    EXPECT_FALSE(reader.HasFoldFiles());
    ASSERT_TRUE(WriteText(results + "/plate_FOLDS.mrk", "x"));
    // A fold file needs a number after FOLDS_, so plate_FOLDS.mrk does not count. The folder is
    // looked at again on each call: the answer turns true as soon as the numbered file is there.
    EXPECT_FALSE(reader.HasFoldFiles());
    ASSERT_TRUE(WriteText(results + "/plate_FOLDS_0012.mrk", "x"));
    EXPECT_TRUE(reader.HasFoldFiles());
}

TEST(ForgeCommands, ReportBuilderMacrosNameElementsAfterTheirParents)
{
    corvex_test::TempFolder folder{"forge_macros_"};
    NGForgeReader reader;
    reader.SetDirectory((folder.Dir() + "/").c_str());
    XJReporterMacroTable table;
    // No file: nothing to add, and no failure.
    EXPECT_TRUE(reader.AddReportBuilderMacros(table));
    EXPECT_EQ(table.GetCount(), 0);

    // The root and its direct children give no macros, so the attribute of Job is left out and
    // names start at Press. An element gives its attributes first, then its text, then its
    // children, each with the parent's name in front: Press.Die.shape=flat comes before
    // Press.Die=D. Empty has neither attributes nor text and adds nothing.
    ASSERT_TRUE(WriteText(folder.Path("ReportBuilderA.xml"),
                          "<?xml version=\"1.0\"?>\n"
                          "<Report version=\"2\">\n"
                          "  <Job name=\"ignored\">\n"
                          "    <Press force=\"12\" unit=\"kN\">P1<Die shape=\"flat\">D</Die></Press>\n"
                          "    <Empty/>\n"
                          "  </Job>\n"
                          "  <Run><Time>4.5</Time></Run>\n"
                          "</Report>\n"));
    ASSERT_TRUE(WriteText(folder.Path("ReportBuilderB.xml"), "<R><S><Step>7</Step></S></R>\n"));
    // The name does not start with ReportBuilder, so this file must not add a macro although its
    // content has the right form.
    ASSERT_TRUE(WriteText(folder.Path("Other.xml"), "<R><S><Not>1</Not></S></R>\n"));
    EXPECT_TRUE(reader.AddReportBuilderMacros(table));
    EXPECT_EQ(Pairs(table), "Press.force=12;Press.unit=kN;Press=P1;Press.Die.shape=flat;"
                            "Press.Die=D;Time=4.5;Step=7;");

    // The reader's macros reach the report through the reader hook.
    XJReporterMacroTable hooked;
    // The base class reference checks that a caller knowing just NGFEMReader gets the same macros
    // in the same order.
    NGFEMReader& base = reader;
    base.AddReportMacros(hooked);
    EXPECT_EQ(Pairs(hooked), Pairs(table));
}

TEST(ForgeCommands, ABadMacroFileStopsTheMacros)
{
    const struct
    {
        // Three ways to fail: a root element that is not closed, an empty file, and a file with a
        // declaration and a comment but no root element.
        const char* text;
    } bad[] = {{"<R><S><Step>7</Step></S>\n"}, {""}, {"<?xml version=\"1.0\"?>\n<!-- -->\n"}};
    for (const auto& row : bad)
    {
        corvex_test::TempFolder folder{"forge_badxml_"};
        NGForgeReader reader;
        reader.SetDirectory((folder.Dir() + "/").c_str());
        // The bad file lies between two good ones. A=1 in the table shows that the first was read,
        // and the absence of C that the third was not.
        ASSERT_TRUE(WriteText(folder.Path("ReportBuilder1.xml"), "<R><S><A>1</A></S></R>"));
        ASSERT_TRUE(WriteText(folder.Path("ReportBuilder2.xml"), row.text));
        ASSERT_TRUE(WriteText(folder.Path("ReportBuilder3.xml"), "<R><S><C>3</C></S></R>"));
        XJReporterMacroTable table;
        EXPECT_FALSE(reader.AddReportBuilderMacros(table)) << row.text;
        // What came before stays; nothing after the bad file is read.
        EXPECT_EQ(Pairs(table), "A=1;") << row.text;
    }
}

TEST(ForgeCommands, DeeplyNestedElementsStopAtSixtyFourLevels)
{
    // Each level's name holds all above it: without a limit a file of a
    // few kilobytes would ask for memory by the square of its depth.
    corvex_test::TempFolder folder{"forge_deep_"};
    NGForgeReader reader;
    reader.SetDirectory((folder.Dir() + "/").c_str());
    std::string xml = "<R><S>";
    // Each level carries its depth as an attribute, so each level read adds one macro whose value
    // tells how deep it was.
    for (int i = 0; i < 100; ++i)
        xml += "<a k=\"" + std::to_string(i) + "\">";
    for (int i = 0; i < 100; ++i)
        xml += "</a>";
    xml += "</S></R>";
    ASSERT_TRUE(WriteText(folder.Path("ReportBuilder1.xml"), xml));
    XJReporterMacroTable table;
    // Levels past the limit are left out without making the call fail, unlike a file that does not
    // parse.
    EXPECT_TRUE(reader.AddReportBuilderMacros(table));
    ASSERT_EQ(table.GetCount(), 64);
    EXPECT_STREQ(~table.GetValues()[63], "63");
    // The last name kept has 64 times "a" with a point after each, and then the "k": 64 * 2 + 1 =
    // 129 characters.
    EXPECT_EQ(std::string(~table.GetNames()[63]).size(), 64u * 2u + 1u); // "a.a. ... a.k"
}

TEST(ForgeCommands, NoAnalysisDirectoryReadsNoMacros)
{
    // Without an analysis the working directory must not be searched.
    corvex_test::TempFolder folder{"forge_cwd_"};
    app_test_env::EnvScope cwd("CORVEX_UNUSED");
    // The macro file is written by its relative name into this new working directory. If an empty
    // analysis directory were taken as the current one, the file would be found and A would be in
    // the table.
    ASSERT_EQ(chdir(folder.Dir().c_str()), 0);
    ASSERT_TRUE(WriteText("ReportBuilderX.xml", "<R><S><A>1</A></S></R>"));
    NGForgeReader reader;
    XJReporterMacroTable table;
    // SetDirectory was not called. That counts as success with nothing added, the same as a
    // directory that holds no macro file.
    EXPECT_TRUE(reader.AddReportBuilderMacros(table));
    EXPECT_EQ(table.GetCount(), 0);
}
} // namespace test_forge_commands
