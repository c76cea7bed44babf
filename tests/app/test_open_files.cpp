// The application's ways of opening files: an encrypted XJFx archive asks
// for its password once and opens every case in a view of its own, a wrong
// password says so and keeps the open project, a file added to the project
// goes into the first case without a database, and secondary files go into
// a database after its main file.
#include "app_command_test.h"
#include "xjfx_test_archive.h"

#include "NGApplication.h"
#include "NGDatabase.h"
#include "NGGlobalOCManager.h"
#include "NGObjectClass.h"
#include "NGProject.h"
#include "NGViewCaseManager.h"

#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOViewManager.h"

#include <string>
#include <vector>

namespace test_open_files
{
// The prompt's stand-in: the answer given (or a cancel), and what it was
// asked.
struct Prompt
{
    // Picks the branch in Ask: true hands back the password, false plays a cancel. The members are
    // static because the prompt is installed as a plain function address, with no object to carry
    // them.
    static bool answer;
    static std::string password;
    static std::vector<std::string> asked;
    // The path is recorded before the answer is looked at, so a cancel counts as a question too.
    // On a cancel the typed string is left untouched.
    static bool Ask(const XJString& path, XJString* typed)
    {
        asked.push_back(~path);
        if (answer)
            *typed = XJString(password.c_str());
        return answer;
    }
};
// These values outlive a single test; the fixture's SetUp puts them back to this state.
bool Prompt::answer = true;
std::string Prompt::password;
std::vector<std::string> Prompt::asked;

class OpenFiles : public app_test_env::CommandTest
{
  protected:
    // The prompt's state is reset before each test, so a count such as asked.size() == 1 covers
    // the questions of that test alone. The base class is set up first.
    void SetUp() override
    {
        CommandTest::SetUp();
        Prompt::answer = true;
        Prompt::password.clear();
        Prompt::asked.clear();
        NGApplication::SetPasswordPrompt(&Prompt::Ask);
    }
    void TearDown() override
    {
        // The prompt is set through a static function and would outlast the fixture, so it is
        // taken out here, before the base class tears down.
        NGApplication::SetPasswordPrompt(nullptr);
        CommandTest::TearDown();
    }
    NGApplication* App() const { return NGGetApplication(); }
    int NumDatabases() const { return NGGetDataManager()->GetDatabases().GetNumItems(); }
    // Compares titles exactly and returns the first match in the manager's order, or nullptr when
    // no view has the title, so callers must check the result.
    XJView* ViewNamed(const std::string& title) const
    {
        XJViewManager* views = NGGetViewManager();
        for (int i = 0; i < views->GetNumViews(); ++i)
            if (~views->GetView(i)->GetTitle() == title)
                return views->GetView(i);
        return nullptr;
    }
    // Built anew with each test's fixture and destroyed after TearDown, so the files written into
    // it stay available for the whole test.
    corvex_test::TempFolder folder{"open_files"};
};

TEST_F(OpenFiles, AnEncryptedArchiveWithCasesAsksOnceAndOpensEveryCase)
{
    const std::string path = folder.Path("locked.xjfx");
    // The last argument is the number of cases: 2 here leads to the titles View 1 and View 2 and
    // the names Case 1 and Case 2 checked below. The password must equal the one the prompt hands
    // back.
    test_xjfx_database_add::WriteLockedModel(path, "Sesame-4711", 2);
    Prompt::password = "Sesame-4711";
    ASSERT_TRUE(App()->OpenFile(XJString(path.c_str()), 0)) << Messages();
    // One question although two cases are opened. It is an assertion because the next line reads
    // the first entry.
    ASSERT_EQ(Prompt::asked.size(), 1u);
    EXPECT_EQ(Prompt::asked[0], path);
    ASSERT_EQ(NumDatabases(), 1);
    XJDatabase* database = NGGetDataManager()->GetDatabases()[0];
    EXPECT_EQ(database->GetInterface()->GetKindID(), 2);
    // Each case in its own view, both showing the archive's database.
    for (int i = 1; i <= 2; ++i)
    {
        // Adds the case number to any failure message from the loop body.
        SCOPED_TRACE(i);
        // A cast of nullptr gives nullptr, so the one check below catches both a missing view and
        // a view of another type.
        auto* view = dynamic_cast<NGView*>(ViewNamed("View " + std::to_string(i)));
        ASSERT_NE(view, nullptr);
        auto* viewCase = dynamic_cast<NGViewCase*>(view->GetViewCase());
        ASSERT_NE(viewCase, nullptr);
        EXPECT_EQ(~viewCase->GetName(), "Case " + std::to_string(i));
        EXPECT_EQ(viewCase->GetDatabase(), database);
    }
    // The loop would not notice an additional view, so the total is checked as well.
    EXPECT_EQ(NGGetViewManager()->GetNumViews(), 2);
    ASSERT_NE(NGGetActiveView(), nullptr);
    EXPECT_EQ(~NGGetActiveView()->GetTitle(), std::string("View 1"));
}

TEST_F(OpenFiles, AnArchiveWithCasesReplacesTheOpenProject)
{
    const std::string path = folder.Path("cases.xjfx");
    test_xjfx_database_add::WriteLockedModel(path, "", 2);
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    ASSERT_TRUE(App()->OpenFile(XJString(path.c_str()), 0)) << Messages();
    EXPECT_TRUE(Prompt::asked.empty());
    // Only the archive's database, read beside the plate's project first.
    ASSERT_EQ(NumDatabases(), 1);
    // A count of one would also hold if the plate had stayed, so the kind is compared with the one
    // expected of the locked archive above.
    XJDatabase* database = NGGetDataManager()->GetDatabases()[0];
    EXPECT_EQ(database->GetInterface()->GetKindID(), 2);
    EXPECT_EQ(NGGetViewManager()->GetNumViews(), 2);
    for (const char* title : {"View 1", "View 2"})
    {
        auto* view = dynamic_cast<NGView*>(ViewNamed(title));
        ASSERT_NE(view, nullptr) << title;
        ASSERT_NE(view->GetViewCase(), nullptr) << title;
        // The plate's project has a view titled View 1 too, so the title alone proves little; the
        // database shows that the view belongs to the archive.
        EXPECT_EQ(view->GetViewCase()->GetDatabase(), database) << title;
    }
}

TEST_F(OpenFiles, AnArchiveWithOneCaseOpensAsAnyFile)
{
    const std::string path = folder.Path("one.xjfx");
    test_xjfx_database_add::WriteLockedModel(path, "", 1);
    ASSERT_TRUE(App()->OpenFile(XJString(path.c_str()), 0)) << Messages();
    // Not encrypted: nobody is asked.
    EXPECT_TRUE(Prompt::asked.empty());
    ASSERT_EQ(NumDatabases(), 1);
    ASSERT_NE(NGGetActiveViewCase(), nullptr);
    EXPECT_EQ(NGGetActiveViewCase()->GetDatabase(), NGGetDataManager()->GetDatabases()[0]);
    EXPECT_EQ(~NGGetActiveViewCase()->GetName(), std::string("Case 1")) << Messages();
}

TEST_F(OpenFiles, AWrongPasswordOrACancelKeepsTheOpenProject)
{
    const std::string path = folder.Path("locked.xjfx");
    test_xjfx_database_add::WriteLockedModel(path, "Sesame-4711", 2);
    NGViewCase* plate = OpenPlate();
    ASSERT_NE(plate, nullptr) << Messages();
    // Project, database and case are remembered as pointers, so finding a plate of the same name
    // afterwards is not enough to pass.
    NGProject* project = NGGetProject();
    XJDatabase* database = NGGetDataManager()->GetDatabases()[0];
    const int views = NGGetViewManager()->GetNumViews();

    ClearMessages();
    Prompt::password = "Wrong-Guess";
    EXPECT_FALSE(App()->OpenFile(XJString(path.c_str()), 0));
    // A wrong password is not followed by a second question.
    EXPECT_EQ(Prompt::asked.size(), 1u);
    EXPECT_TRUE(Said("The password set for the password protected file is incorrect"))
        << Messages();
    // The typed password must not show up in the messages.
    EXPECT_FALSE(Said("Wrong-Guess")) << Messages();

    ClearMessages();
    // The text right after clearing is the baseline for the silent cancel, so the check does not
    // depend on what a cleared log looks like.
    const std::string quiet = Messages();
    Prompt::answer = false;
    EXPECT_FALSE(App()->OpenFile(XJString(path.c_str()), 0));
    // The list was not cleared after the wrong password, so 1 + 1 = 2 shows that the cancel really
    // went through the prompt.
    EXPECT_EQ(Prompt::asked.size(), 2u);
    // A cancel ends the opening without a word.
    EXPECT_EQ(Messages(), quiet);

    EXPECT_EQ(NGGetProject(), project);
    ASSERT_EQ(NumDatabases(), 1);
    EXPECT_EQ(NGGetDataManager()->GetDatabases()[0], database);
    EXPECT_EQ(NGGetActiveViewCase(), plate);
    EXPECT_EQ(plate->GetDatabase(), database);
    EXPECT_EQ(NGGetViewManager()->GetNumViews(), views);
}

TEST_F(OpenFiles, AnAddedFileGoesIntoTheFirstCaseWithoutADatabase)
{
    const std::string plate = corvex_test::ExamplePath("plate.xjf");
    // Nothing has been opened in this test yet, so there is no project to add to. The next line
    // opens the same file, which rules out the file as the cause.
    EXPECT_FALSE(App()->OpenAnalysisFile(XJString(plate.c_str()), XJString(""), 0));
    ASSERT_TRUE(App()->OpenFile(XJString(plate.c_str()), 0)) << Messages();
    ASSERT_EQ(Run("case new \"Second\""), 256u) << Messages();
    ASSERT_EQ(Run("view new \"Other\""), 256u) << Messages();
    ASSERT_EQ(Run("view case \"Second\""), 256u) << Messages();
    // Makes a view active that does not show the new case. Otherwise the later check on the active
    // view would pass without any switch.
    ASSERT_EQ(Run("view activate \"View 1\""), 256u) << Messages();
    auto* cases = dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
    ASSERT_NE(cases, nullptr);
    // Every case of the project but the first is still without a database.
    NGViewCase* first = nullptr;
    // Stops at the first match in the manager's order, which is the case the added file is
    // expected to fill.
    for (int i = 0; i < cases->GetNumViewCases() && !first; ++i)
        if (!cases->GetViewCase(i)->GetDatabase())
            first = cases->GetViewCase(i);
    ASSERT_NE(first, nullptr);
    std::string shownIn;
    for (int i = 0; i < NGGetViewManager()->GetNumViews() && shownIn.empty(); ++i)
        if (auto* view = dynamic_cast<NGView*>(NGGetViewManager()->GetView(i)))
            if (view->GetViewCase() == first)
                shownIn = ~view->GetTitle();
    ASSERT_FALSE(shownIn.empty());
    ASSERT_NE(shownIn, "View 1");

    const std::string solids = corvex_test::ExamplePath("two_solids.stl");
    ASSERT_TRUE(App()->OpenAnalysisFile(XJString(solids.c_str()), XJString(""), 0)) << Messages();
    ASSERT_EQ(NumDatabases(), 2);
    // The new database comes after the plate's: index 0 stays the plate, index 1 is the added
    // file.
    XJDatabase* added = NGGetDataManager()->GetDatabases()[1];
    EXPECT_EQ(~added->GetName(), std::string("two_solids.stl"));
    EXPECT_EQ(first->GetDatabase(), added);
    // The first case keeps the plate.
    EXPECT_EQ(cases->GetViewCase(0)->GetDatabase(), NGGetDataManager()->GetDatabases()[0]);
    // The view that shows that case became the active one.
    ASSERT_NE(NGGetActiveView(), nullptr);
    EXPECT_EQ(~NGGetActiveView()->GetTitle(), shownIn);

    // A file that fails adds nothing and changes no case.
    ClearMessages();
    EXPECT_FALSE(
        App()->OpenAnalysisFile(XJString(folder.Path("missing.stl").c_str()), XJString(""), 0));
    EXPECT_TRUE(Said("missing.stl")) << Messages();
    EXPECT_EQ(NumDatabases(), 2);
    EXPECT_EQ(first->GetDatabase(), added);
}

TEST_F(OpenFiles, SecondaryFilesOpenIntoTheDatabaseAfterItsMainFile)
{
    const std::string op2 = corvex_test::DataPath("nastran/unit_pload4_chexa/chexa.op2");
    ASSERT_TRUE(App()->OpenFile(XJString(op2.c_str()), 0)) << Messages();
    auto* database = dynamic_cast<NGDatabase*>(NGGetDataManager()->GetDatabases()[0]);
    ASSERT_NE(database, nullptr);
    ASSERT_EQ(database->GetSecondaryFiles().GetNumItems(), 0);
    // The same path as the main file, so the secondary list, not the database's main file, has to
    // show that it was taken.
    const std::string secondary = corvex_test::DataPath("nastran/unit_pload4_chexa/chexa.op2");
    XJStringArray files;
    files.Add(XJString(secondary.c_str()));
    ClearMessages();
    ASSERT_TRUE(App()->OpenSecondaryFiles(files, XJString(""))) << Messages();
    ASSERT_EQ(database->GetSecondaryFiles().GetNumItems(), 1);
    EXPECT_EQ(~database->GetSecondaryFiles()[0], secondary);
    // No result stays shown from before the new files.
    EXPECT_EQ(NGGetActiveViewCase()->GetFringeResultID(), -1);

    // A file that is not there: refused, the list as it was.
    files.Add(XJString(folder.Path("missing.op2").c_str()));
    // The array now holds one good path and one missing path. The missing one refuses the whole
    // call, so the count stays at 1 and the good path is not added a second time.
    EXPECT_FALSE(App()->OpenSecondaryFiles(files, XJString("")));
    EXPECT_EQ(database->GetSecondaryFiles().GetNumItems(), 1);
}
} // namespace test_open_files
