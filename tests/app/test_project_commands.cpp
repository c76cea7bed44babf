// Projects, databases and cases by command: "project new" and its default
// cases, "database add" and the names it gives, "case new" ids and names,
// "case database" with its name matching, and the refusals of each.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"

#include "NGCMDatabase.h"
#include "NGCommandHandler.h"
#include "NGDatabase.h"
#include "NGGlobalOCManager.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPlotManager.h"
#include "NGProject.h"
#include "NGUILink.h"
#include "NGPropertiesObject.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGViewCaseOCManager.h"
#include "NGViewManager.h"

#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJOPart.h"

#include "XJGImageExportDialog.h"

#include "corvex_test_env.h"

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_project_commands
{

// Joins the names with "|" so that one comparison checks count, order and spelling. A null class
// gives an empty text, the same as a class without objects.
std::string Names(const NGObjectClass* objectClass)
{
    std::string out;
    for (int i = 0; objectClass && i < objectClass->GetNumPropertiesObjects(); ++i)
        out += std::string(i ? "|" : "") + ~objectClass->GetPropertiesObject(i)->GetName();
    return out;
}

// The same form as Names, in the order of the data manager's array; index 0 here is index 0 in
// GetDatabases().
std::string DatabaseNames()
{
    std::string out;
    const XJDatabaseINPArray& databases = NGGetDataManager()->GetDatabases();
    for (int i = 0; i < databases.GetNumItems(); ++i)
        out += std::string(i ? "|" : "") + ~databases[i]->GetName();
    return out;
}

// The global function returns the base type. The cast gives null for any other kind of manager,
// and the tests use the result without a check.
NGViewCaseManager* Cases()
{
    return dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
}

// May return null, which Names() accepts; tests that call methods on the result need the class to
// exist.
NGObjectClass* CaseClass()
{
    return NGGetGlobalObjectClass(NGGlobalOCManager::kViewCaseClass);
}

class ProjectCommands : public app_test_env::CommandTest
{
  protected:
    // Opens the plate example as a new database under the name given.
    XJDatabase* AddPlateNamed(const char* name)
    {
        // 256 is the status of a command that worked throughout these tests. Without a project the
        // command is refused, so a caller must have run "project new" first.
        if (Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\"") != 256)
            return nullptr;
        XJDatabaseINPArray& databases = NGGetDataManager()->GetDatabases();
        // A new database is appended, so the last item is the one just added.
        XJDatabase* database = databases[databases.GetNumItems() - 1];
        // Sets the name directly, past the numbering that "database add" applies. That is what
        // lets tests choose close names such as "model" and "Model".
        database->SetName(XJString(name));
        return database;
    }
};

TEST_F(ProjectCommands, NewProjectHasFourDefaultCasesAndWithOffNone)
{
    // Class 512 goes with the project: absent before the first one, and absent again after
    // "project close" in the closing test.
    EXPECT_EQ(NGGetGlobalObjectClass(512), nullptr);
    ASSERT_EQ(Run("project new"), 256u);
    EXPECT_TRUE(Said("New project created"));
    NGProject* project = NGGetProject();
    ASSERT_NE(project, nullptr);
    ASSERT_NE(project->GetPlotManager(), nullptr);
    EXPECT_EQ(project->GetPlotManager()->GetNumPlots(), 0);
    // A plot manager without plots answers -1 for the active id and null for the active plot.
    EXPECT_EQ(project->GetPlotManager()->GetActivePlotID(), -1);
    EXPECT_EQ(project->GetPlotManager()->GetActivePlot(), nullptr);
    ASSERT_EQ(Cases()->GetNumViewCases(), 4);
    // The default cases take the ids 1 to 4 and leave 0 free, whereas the first "case new" in an
    // empty project takes 0.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Cases()->GetViewCase(i)->GetID(), i + 1);
    EXPECT_EQ(Names(CaseClass()), "Case 1|Case 2|Case 3|Case 4");
    EXPECT_NE(NGGetGlobalObjectClass(256), nullptr);
    EXPECT_NE(NGGetGlobalObjectClass(1024), nullptr);

    // Each "project new" replaces the project: no case survives it.
    for (const char* off : {"project new off", "project new 0", "project new false"})
    {
        // Three spellings of the same switch. The first round also has to remove the four default
        // cases from above.
        ASSERT_EQ(Run(off), 256u) << off;
        EXPECT_NE(NGGetProject(), nullptr) << off;
        EXPECT_EQ(Cases()->GetNumViewCases(), 0) << off;
        EXPECT_EQ(Names(CaseClass()), "") << off;
    }
}

// Every new or opened project offers its first image export under the
// program's name again, not under the name the last export used.
TEST_F(ProjectCommands, NewAndOpenedProjectsOfferTheImageExportUnderTheProgramsName)
{
    // Plants a name that differs from the expected one, so that "Corvex" below can only come from
    // the command.
    XJGImageExportDialog::SetLastFileName(XJString("/tmp/earlier_picture"));
    ASSERT_EQ(Run("project new off"), 256u);
    EXPECT_EQ(std::string(~XJGImageExportDialog::GetLastFileName()), "Corvex");

    corvex_test::TempFolder folder("export_name");
    const std::string path = folder.Path("named.pxp");
    ASSERT_EQ(Run("project saveas \"" + path + "\""), 256u) << Messages();
    // Planted again: without this the check after the opening would still find the "Corvex" that
    // "project new" set.
    XJGImageExportDialog::SetLastFileName(XJString("/tmp/earlier_picture"));
    ASSERT_EQ(Run("project open \"" + path + "\""), 256u) << Messages();
    EXPECT_EQ(std::string(~XJGImageExportDialog::GetLastFileName()), "Corvex");
}

TEST_F(ProjectCommands, ClosingDeletesTheProjectItsDatabasesAndCases)
{
    ASSERT_EQ(Run("project new"), 256u);
    // Gives the project a database, so that the count of 0 after closing says something.
    ASSERT_NE(AddPlateNamed("plate"), nullptr);
    ASSERT_EQ(Run("project close"), 256u);
    EXPECT_TRUE(Said("Project closed"));
    EXPECT_EQ(NGGetProject(), nullptr);
    EXPECT_EQ(NGGetGlobalObjectClass(512), nullptr);
    // The data manager and the case manager outlive the project; only what they hold is deleted.
    EXPECT_EQ(NGGetDataManager()->GetDatabases().GetNumItems(), 0);
    EXPECT_EQ(Cases()->GetNumViewCases(), 0);
    // Closing again is no error.
    EXPECT_EQ(Run("project close"), 256u);
}

TEST_F(ProjectCommands, CommandsWithoutAProjectAreRefused)
{
    // Pairs each command with its own refusal. The two save commands answer 16 with a text of
    // their own, the others share status 17 and one general text. The names in the lines need not
    // exist, because the missing project is reported before any lookup.
    struct Case
    {
        const char* line;
        unsigned int status;
        const char* message;
    };
    const Case cases[] = {
        {"project save", 16u, "No project loaded"},
        {"project saveas x.pxp", 16u, "No project loaded"},
        {"database add plate.xjf", 17u, "Cannot execute command, no project loaded"},
        {"database delete plate", 17u, "Cannot execute command, no project loaded"},
        {"case new", 17u, "Cannot execute command, no project loaded"},
        {"case database plate", 17u, "Cannot execute command, no project loaded"},
        {"case activeselect", 17u, "Cannot execute command, no project loaded"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Run(c.line), c.status) << c.line;
        EXPECT_TRUE(Said(c.message)) << c.line << "\n" << Messages();
    }
    // None of the refused commands may have made a project on its way.
    EXPECT_EQ(NGGetProject(), nullptr);
}

TEST_F(ProjectCommands, AddingOneFileTwiceNumbersTheSecondName)
{
    ASSERT_EQ(Run("project new"), 256u);
    const std::string plate = corvex_test::ExamplePath("plate.xjf");
    ASSERT_EQ(Run("database add \"" + plate + "\""), 256u);
    ASSERT_EQ(Run("database add \"" + plate + "\""), 256u);
    // The first name stays bare and the count starts at (2), so adding one file again never yields
    // two equal names here.
    EXPECT_EQ(DatabaseNames(), "plate.xjf|plate.xjf (2)");
    EXPECT_TRUE(Said("Database \"plate.xjf (2)\" added (" + plate + ")")) << Messages();

    // A relative name is found from the directory of the last file added.
    ASSERT_EQ(Run("database add plate.xjf"), 256u);
    EXPECT_EQ(DatabaseNames(), "plate.xjf|plate.xjf (2)|plate.xjf (3)");
}

TEST_F(ProjectCommands, AFileNoReaderTakesIsRefusedAndNothingAdded)
{
    ASSERT_EQ(Run("project new"), 256u);
    const std::string path = ::testing::TempDir() + "project_commands_unknown.zzq";
    // The unnamed stream closes the file at the end of the statement, so its text is on disk when
    // "database add" opens it.
    std::ofstream(path) << "no model here\n";
    ASSERT_EQ(Run("database add \"" + path + "\""), 16u);
    EXPECT_TRUE(Said("Unable to auto-detect interface type")) << Messages();
    // A refused file must not leave an empty database in the list.
    EXPECT_EQ(NGGetDataManager()->GetDatabases().GetNumItems(), 0);

    // The refusal is not left behind to spoil the next add.
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u);
    EXPECT_EQ(DatabaseNames(), "plate.xjf");
}

TEST_F(ProjectCommands, NewCaseTakesTheSmallestFreeIdAndAUniqueName)
{
    // With "off" no default case holds an id, so the numbering can be followed from 0.
    ASSERT_EQ(Run("project new off"), 256u);
    ASSERT_EQ(Run("case new"), 256u);
    ASSERT_EQ(Cases()->GetNumViewCases(), 1);
    EXPECT_EQ(Cases()->GetViewCase(0)->GetID(), 0);
    ASSERT_EQ(Run("case new"), 256u);
    EXPECT_EQ(Names(CaseClass()), "New Case|New Case (2)");
    EXPECT_TRUE(Said("Added new case New Case (2)"));
    // The new case is the selected one.
    XJIntArray selected;
    // The selection is given as object ids. The second case has id 1, so this also shows that the
    // first case is no longer selected.
    CaseClass()->GetSelectedObjectIDs(selected);
    ASSERT_EQ(selected.GetNumItems(), 1);
    EXPECT_EQ(selected[0], 1);

    // Ids 0, 1 and 3 held: the next is 2, then 4.
    NGCMViewcase module;
    // The command module is called directly because its New() takes a wanted id along with the
    // name.
    module.Init(app_test_env::App()->GetAPIInstance(), handler);
    ASSERT_EQ(module.New(XJString("third"), 3), 256u);
    // An id in use is refused and nothing is added: the next case made below stands at index 3,
    // right after "third".
    EXPECT_EQ(module.New(XJString("again"), 3), 16u);
    EXPECT_TRUE(Said("Case with ID: 3 already in existing."));
    ASSERT_EQ(Run("case new named"), 256u);
    // The index follows the order of creation and the id the first gap: with 0, 1 and 3 taken, the
    // case at index 3 gets id 2.
    EXPECT_EQ(Cases()->GetViewCase(3)->GetID(), 2);
    EXPECT_EQ(Cases()->GetViewCase(3)->GetName(), XJString("named"));
    ASSERT_EQ(Run("case new"), 256u);
    EXPECT_EQ(Cases()->GetViewCase(4)->GetID(), 4);
    // The number in a name is counted apart from the id: the case with id 4 is "New Case (3)",
    // because two cases already carry that base name.
    EXPECT_EQ(Names(CaseClass()), "New Case|New Case (2)|third|named|New Case (3)");
}

TEST_F(ProjectCommands, DatabaseNamesMatchAtTheirEarliestPosition)
{
    ASSERT_EQ(Run("project new off"), 256u);
    // The order of adding fixes the indices expected below: model 0, model_v2 1, old model 2,
    // Model 3.
    ASSERT_NE(AddPlateNamed("model"), nullptr);
    ASSERT_NE(AddPlateNamed("model_v2"), nullptr);
    ASSERT_NE(AddPlateNamed("old model"), nullptr);
    ASSERT_NE(AddPlateNamed("Model"), nullptr);
    XJDataManager* data = NGGetDataManager();
    struct Case
    {
        const char* text;
        bool partial;
        std::vector<int> expected;
    };
    // A partial match ignores case and keeps the names where the text stands earliest. "del" is at
    // position 2 in model, model_v2 and Model but at 6 in "old model", which drops out. A match
    // that is not partial needs the whole name in its exact case.
    const Case cases[] = {
        // The whole-name match at 0 keeps model_v2 out; "old model" has it later.
        {"model", true, {0, 3}}, {"MODEL", true, {0, 3}},  {"_v2", true, {1}},
        {"old", true, {2}},      {"del", true, {0, 1, 3}}, {"nothing", true, {}},
        {"model", false, {0}},   {"Model", false, {3}},    {"mod", false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NGMatchDatabaseNames(data, XJString(c.text), c.partial), c.expected) << c.text;

    // A longer name first: every name at position 0 stays.
    data->GetDatabases()[0]->SetName(XJString("model_v3"));
    // The list is now model_v3, model_v2, old model, model. The whole match at index 3 no longer
    // removes the longer names, because they come before it; in the first row above "model" came
    // before model_v2.
    data->GetDatabases()[3]->SetName(XJString("model"));
    EXPECT_EQ(NGMatchDatabaseNames(data, XJString("model"), true), (std::vector<int>{0, 1, 3}));
}

TEST_F(ProjectCommands, CaseDatabaseGivesTheSelectedCaseTheModel)
{
    ASSERT_EQ(Run("project new"), 256u);
    // A new project shows its cases in views; without them nothing is active.
    NGGetAppViewManager()->RemoveAllViews();
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u);
    // Without views there is no active case to select or to fall back on.
    EXPECT_EQ(Run("case activeselect"), 17u);
    EXPECT_TRUE(Said("No case is currently active"));
    // The name is found but there is no case to give it to, hence 16. The next command has no case
    // either, yet reports the unknown name with 17, so the database is looked up before the cases.
    EXPECT_EQ(Run("case database plate"), 16u);
    EXPECT_TRUE(Said("Unable to set database, no cases selected and no case active"));
    EXPECT_EQ(Run("case database nothing"), 17u);
    EXPECT_TRUE(Said("Couldn't find any databases matching \"nothing\""));

    NGObjectClass* cases = CaseClass();
    ASSERT_NE(cases, nullptr);
    const int index = cases->FindObjectIndexByName(XJString("Case 1"));
    // A negative index means the name was not found and must not be passed on to SetSelection.
    ASSERT_GE(index, 0);
    cases->SetSelection(index, true, false, false);
    ASSERT_EQ(Run("case database plate"), 256u);
    EXPECT_TRUE(Said("Database set to \"plate.xjf\" for selected case \"Case 1\"")) << Messages();

    NGViewCase* first = Cases()->GetViewCase(0);
    XJDatabase* database = NGGetDataManager()->GetDatabases()[0];
    EXPECT_EQ(first->GetDatabaseID(), database->GetID());
    // The command itself makes the frames; no further command is needed before they can be read.
    ASSERT_GT(first->GetNumFrames(), 0);
    XJFrame* frame = first->GetFrame(0);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetNumParts(), 1);
    const XJIdQuad& identity = frame->GetPart(0)->GetPartIdentity();
    // Looks the frame's part up in the database by geometry and part id, which proves that the
    // frame shows the part of this model and not merely some part.
    const XJDataFEMPartInfo* info =
        database->GetMetaData()->FindPartInfo(XJPartKey(identity.geometryID, identity.partID));
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(~info->GetName(), "Plate");
    // The three cases that were not selected must stay without frames.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(Cases()->GetViewCase(i)->GetNumFrames(), 0) << i;

    // The database now serves a case and stays.
    EXPECT_EQ(Run("database delete plate"), 17u);
    EXPECT_TRUE(Said("Cannot delete database, database is used by case(s):\n  Case 1"))
        << Messages();
    EXPECT_EQ(NGGetDataManager()->GetDatabases().GetNumItems(), 1);
}

TEST_F(ProjectCommands, CaseDatabaseBindsTheMatchedDatabase)
{
    ASSERT_EQ(Run("project new"), 256u);
    // Kept for the id comparisons and for the renaming below; both are checked for null before
    // they are used.
    XJDatabase* model = AddPlateNamed("model");
    XJDatabase* modelV2 = AddPlateNamed("model_v2");
    ASSERT_NE(AddPlateNamed("old model"), nullptr);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(modelV2, nullptr);
    NGObjectClass* cases = CaseClass();
    cases->SetSelection(cases->FindObjectIndexByName(XJString("Case 2")), true, false, false);
    // Without quotes case is ignored. "model" matches as a whole and shuts out model_v2, so one
    // database is left and no choice has to be made.
    ASSERT_EQ(Run("case database MODEL"), 256u);
    EXPECT_EQ(Cases()->GetViewCase(1)->GetDatabaseID(), model->GetID());

    // Quoted: only the very name, with case.
    EXPECT_EQ(Run("case database \"MODEL\""), 17u);
    ASSERT_EQ(Run("case database \"model_v2\""), 256u);
    EXPECT_EQ(Cases()->GetViewCase(1)->GetDatabaseID(), modelV2->GetID());

    // Two names at position 0, neither whole: the first is taken, with a warning.
    model->SetName(XJString("model_v1"));
    ASSERT_EQ(Run("case database model"), 256u);
    EXPECT_TRUE(Said("\"model\" has multiple (2) matches\nChoosing first match")) << Messages();
    // The case was bound to model_v2 just before, so this id also proves that the command changed
    // the binding.
    EXPECT_EQ(Cases()->GetViewCase(1)->GetDatabaseID(), model->GetID());
}

TEST_F(ProjectCommands, DeleteMatchesOneDatabaseOrRefuses)
{
    ASSERT_EQ(Run("project new off"), 256u);
    // An empty list has its own message, given instead of the one about a name that matches
    // nothing.
    EXPECT_EQ(Run("database delete plate"), 17u);
    EXPECT_TRUE(Said("Cannot delete database, no databases present"));
    ASSERT_NE(AddPlateNamed("beam_a"), nullptr);
    ASSERT_NE(AddPlateNamed("beam_b"), nullptr);
    // Deleting refuses two matches, whereas "case database" takes the first of them with a
    // warning.
    EXPECT_EQ(Run("database delete beam"), 17u);
    EXPECT_TRUE(Said("Database name ambiguous, \"beam\" has multiple (2) matches"));
    EXPECT_EQ(Run("database delete shell"), 17u);
    EXPECT_TRUE(Said("Couldn't find any databases matching \"shell\""));
    // Deleting ignores case as well: "_B" finds beam_b, and beam_a does not contain it.
    ASSERT_EQ(Run("database delete _B"), 256u);
    EXPECT_TRUE(Said("Database \"beam_b\" deleted"));
    EXPECT_EQ(DatabaseNames(), "beam_a");
}

TEST_F(ProjectCommands, RefusedSecondaryFilesAreAnError)
{
    ASSERT_EQ(Run("project new off"), 256u);
    ASSERT_NE(AddPlateNamed("plate"), nullptr);
    const std::string extra = ::testing::TempDir() + "project_commands_extra.txt";
    // This file exists but is no result file, so it gets past the check for existence and fails
    // later. Both failures answer 16 and differ in their message.
    std::ofstream(extra) << "not a secondary file\n";
    EXPECT_EQ(Run("database opensecondary plate, \"" + ::testing::TempDir() + "missing.res\""),
              16u);
    EXPECT_TRUE(Said("does not exist"));
    EXPECT_EQ(Run("database opensecondary plate, \"" + extra + "\""), 16u);
    EXPECT_TRUE(Said("Secondary file(s) not opened")) << Messages();
    // The list of secondary files belongs to NGDatabase, while the data manager hands out the base
    // type.
    auto* database = dynamic_cast<NGDatabase*>(NGGetDataManager()->GetDatabases()[0]);
    ASSERT_NE(database, nullptr);
    // A refused file must not remain in the list of the database.
    EXPECT_EQ(database->GetSecondaryFiles().GetNumItems(), 0);
}

// A plain TEST without the command fixture, since the splitting needs no project.
TEST(ProjectFileLists, BlanksSeparateAndQuotesJoin)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> expected;
    };
    // Quotes keep a blank inside a name, a run of blanks makes no empty entry, and an empty pair
    // of quotes is dropped without affecting the name after it.
    const Case cases[] = {
        {"a.res b.res", {"a.res", "b.res"}},
        {"  \"with blank.res\"   c.res ", {"with blank.res", "c.res"}},
        {"\"\" d.res", {"d.res"}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        const XJStringArray files = NGSplitFileList(XJString(c.text));
        std::vector<std::string> got;
        for (int i = 0; i < files.GetNumItems(); ++i)
            got.push_back(~files[i]);
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

} // namespace test_project_commands

namespace test_project_commands
{

TEST_F(ProjectCommands, ADatabaseWithoutStatesFailsForEveryCase)
{
    ASSERT_EQ(Run("project new"), 256u);
    XJDatabase* database = AddPlateNamed("nostates");
    ASSERT_NE(database, nullptr);
    // Only groups left: no state a case could show.
    XJDatabaseMetaData* meta = database->GetMetaData();
    // Changes the loaded data in place and leaves the file as it is; the command then finds only
    // groups and nothing to show.
    for (int i = 0; i < meta->m_apStateInfo.GetNumItems(); ++i)
        meta->m_apStateInfo[i]->m_bGroup = true;
    NGObjectClass* cases = CaseClass();
    cases->SetSelection(-1, true, false, false);
    EXPECT_EQ(Run("case database nostates"), 16u);
    EXPECT_TRUE(Said("Couldn't find any states/occurrences in the given database \"nostates\""));
    EXPECT_TRUE(Said("Setting database to \"nostates\" for selected cases failed")) << Messages();
    // A failed binding must leave all four default cases without frames.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Cases()->GetViewCase(i)->GetNumFrames(), 0) << i;
}

} // namespace test_project_commands

namespace test_project_commands
{

// Without views no case is active: the per-case commands say so.
TEST_F(ProjectCommands, ActiveCaseCommandsWithoutAnActiveCase)
{
    ASSERT_EQ(Run("project new"), 256u);
    NGGetAppViewManager()->RemoveAllViews();
    struct Case
    {
        const char* line;
        unsigned int status;
        const char* message;
    };
    // The arguments are checked before the active case is looked for, so a negative number gives
    // 16 even here. With usable arguments the missing case is only reported and the status is
    // still 256; "copyselections" words its report differently.
    const Case cases[] = {
        {"case freezenode bynodeindex Plate, -1", 16u,
         "Node index -1 must be greater or equal to zero"},
        {"case freezenode bynodeid Plate, -3", 16u, "Node ID -3 must be greater or equal to zero"},
        {"case freezenode bynodeid Plate, 4", 256u, "There is no active case."},
        {"case freezenode off", 256u, "There is no active case."},
        {"case showlabelresults on", 256u, "There is no active case."},
        {"case copyselections 2", 256u, "There is no active view case."},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Run(c.line), c.status) << c.line;
        EXPECT_TRUE(Said(c.message)) << c.line << "\n" << Messages();
    }
    // Two wordings are accepted, because the reason depends on whether some view without a case is
    // active or no view at all.
    EXPECT_TRUE(Said("No active case, active view has no case") ||
                Said("No active case, no view is active"))
        << Messages();
}

} // namespace test_project_commands

namespace test_project_commands
{

// Gives an empty text when the file cannot be opened, so a log that was never written fails the
// comparisons below.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The log replays what was done: "project new" without its argument, the
// file and the names in double quotes; the database by the whole name it was
// found under, since a quoted name is matched exactly when the log runs.
TEST_F(ProjectCommands, TheLogReplaysTheCommands)
{
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    const std::string log = ::testing::TempDir() + "project_commands.pxc";
    // Logging starts before "project new", so that command is the first line expected in the file.
    ASSERT_EQ(Run("log \"" + log + "\""), 256u);
    ASSERT_EQ(Run("project new off"), 256u);
    ASSERT_EQ(Run("case new"), 256u);
    const std::string plate = corvex_test::ExamplePath("plate.xjf");
    // The path is typed without quotes here and must still be logged with them.
    ASSERT_EQ(Run("database add " + plate), 256u);
    NGObjectClass* cases = CaseClass();
    // A case has to be selected for the next command. This selection is made on the object class
    // and not by a command, so the log has no line for it.
    cases->SetSelection(0, true, false, false);
    ASSERT_EQ(Run("case database pla"), 256u);
    // Ends the logging before the file is read.
    Run("nolog");
    // The part "pla" that was typed is logged as the full "plate.xjf", and "case new" without a
    // name gets an empty pair of quotes. "project new" keeps a trailing blank.
    EXPECT_EQ(ReadFile(log), "project new \ncase new \"\"\ndatabase add \"" + plate +
                                 "\"\ncase database \"plate.xjf\"\n");
    // The logged line finds its database again; the typed part would not.
    EXPECT_EQ(Run("case database \"plate.xjf\""), 256u);
    EXPECT_EQ(Run("case database \"pla\""), 17u);
}

// A refused open or save is not logged, so a replayed log does not stop
// where the session went on; the ones that worked are.
TEST_F(ProjectCommands, OnlyOpensAndSavesThatWorkedAreLogged)
{
    corvex_test::TempFolder folder("project_log");
    ASSERT_EQ(chdir(folder.Dir().c_str()), 0);
    const std::string log = folder.Path("project_log.pxc");
    const std::string saved = folder.Path("saved.cpw");
    // The folders in this path do not exist, so saving there fails whatever rights the user has.
    const std::string unwritable = folder.Path("no/such/folder/p.cpw");
    // A project with a model and a fringe result, whose opening sets the
    // parts' values again.
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    // The case needs its model before a result can be chosen, and the result must be applied
    // before saving so that the saved project carries it.
    ASSERT_EQ(Run("case database \"plate.xjf\""), 256u) << Messages();
    ASSERT_EQ(Run("result fringes Von Mises stress"), 256u) << Messages();
    ASSERT_EQ(Run("result apply"), 256u) << Messages();
    // Logging starts only now, so the steps that set up the project stay out of the text compared.
    ASSERT_EQ(Run("log \"" + log + "\""), 256u);
    EXPECT_EQ(Run("project saveas \"" + unwritable + "\""), 16u);
    // The project has no file yet, and the failed "saveas" before must not have given it one.
    // After the "saveas" that works, the same command succeeds.
    EXPECT_EQ(Run("project save"), 16u);
    EXPECT_EQ(Run("project saveas \"" + saved + "\""), 256u) << Messages();
    EXPECT_EQ(Run("project save"), 256u) << Messages();
    EXPECT_EQ(Run("project open \"" + saved + "\""), 256u) << Messages();
    // Opening replaces the project: the count stays 1 and does not grow to 2.
    EXPECT_EQ(NGGetDataManager()->GetDatabases().GetNumItems(), 1);
    EXPECT_EQ(Run("project open \"" + folder.Path("nosuch.cpw") + "\""), 16u);
    Run("nolog");
    // Three of the six commands worked, and only those are expected, in the order they ran.
    EXPECT_EQ(ReadFile(log), "project saveas \"" + saved + "\"\nproject save \n" +
                                 "project open \"" + saved + "\"\n");
}

} // namespace test_project_commands

// A database whose file can no longer be read is not left behind its cases
// after a failed "database reload": the cases let it go, keep no frames,
// and the database is deleted.
namespace test_database_reload
{

class DatabaseReload : public app_test_env::CommandTest
{
};

TEST_F(DatabaseReload, AFailedReloadLetsTheCasesGoAndDeletesTheDatabase)
{
    // A copy of the plate the test may spoil.
    const std::string path =
        ::testing::TempDir() + "reload_plate_" + std::to_string(getpid()) + ".xjf";
    {
        // The block closes both streams, so the copy is complete on disk before the database is
        // opened from it.
        std::ifstream in(corvex_test::ExamplePath("plate.xjf"), std::ios::binary);
        std::ofstream out(path, std::ios::binary);
        ASSERT_TRUE(in && out);
        out << in.rdbuf();
    }
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + path + "\""), 256u) << Messages();
    Run("case activeselect");
    // A database is named after its file without the folder, so the text after the last slash is
    // the name the commands need.
    const std::string name = path.substr(path.rfind('/') + 1);
    ASSERT_EQ(Run("case database " + name), 256u) << Messages();
    // This pointer is used again after the reload, so the failed reload may empty the case but
    // must not delete it.
    auto* viewCase = dynamic_cast<NGViewCase*>(NGGetActiveViewCase());
    ASSERT_NE(viewCase, nullptr);
    ASSERT_GT(viewCase->GetNumFrames(), 0);

    // The file is no result file any more.
    {
        // Truncating keeps the path valid but removes the model, so the reload finds a file and
        // then fails to read it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "not a result file\n";
    }
    // Leaves only the messages of the reload, so the checks for text that must be there and text
    // that must not are about that command alone.
    ClearMessages();
    EXPECT_EQ(Run("database reload " + name), 17u);
    EXPECT_TRUE(Said("Error reloading database")) << Messages();
    // The database may be deleted only after the cases have let it go. In the other order the
    // deletion would be refused with this text.
    EXPECT_FALSE(Said("database is used by case(s)")) << Messages();
    EXPECT_TRUE(Said("deleted")) << Messages();
    EXPECT_EQ(viewCase->GetNumFrames(), 0);
    // The case must give up its database as well as its frames, since the database no longer
    // exists.
    EXPECT_EQ(viewCase->GetDatabase(), nullptr);
    XJDataManager* manager = NGGetDataManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetDatabases().GetNumItems(), 0);
    unlink(path.c_str());
}

// A reload makes the case's frames anew from the states and results it
// shows, instead of starting it again from the first state.
TEST_F(DatabaseReload, TheCaseKeepsItsStatesAcrossAReload)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    // Picks a state other than the first; a case that merely started again would show the first,
    // and the difference would be visible.
    ASSERT_EQ(Run("result laststate"), 256u) << Messages();
    Run("result apply");
    // A copy, not a reference, so the comparison after the reload is with the ids as they were
    // before it.
    const XJIntArray before = viewCase->GetFrameGenerator()->GetStateIDs();
    ASSERT_EQ(before.GetNumItems(), 1);
    // Used only before the reload, to make sure the test can tell the two outcomes apart.
    const XJDatabaseMetaData* meta = viewCase->GetDatabase()->GetMetaData();
    // With a single state the last would also be the first, and a restart could not be told from a
    // kept state.
    ASSERT_GE(meta->m_apStateInfo.GetNumItems(), 2);
    ASSERT_NE(before[0], meta->m_apStateInfo[0]->m_iID);
    ClearMessages();
    ASSERT_EQ(Run("database reload plate"), 256u) << Messages();
    EXPECT_TRUE(Said("reloaded")) << Messages();
    // The generator is asked for again after the reload; a pointer kept from before might belong
    // to frames that were replaced.
    EXPECT_TRUE(viewCase->GetFrameGenerator()->GetStateIDs() == before);
    EXPECT_GT(viewCase->GetNumFrames(), 0);
}

} // namespace test_database_reload
