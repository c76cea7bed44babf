// File > Open of a file that fails: the project that was open stays as it
// was (its database, its cases, the case's model, its views), whether the
// file is missing, of no known kind, or recognised and then unreadable.
#include "app_command_test.h"

#include "NGApplication.h"
#include "NGGlobalOCManager.h"
#include "NGObjectClass.h"
#include "NGProject.h"
#include "NGViewCaseManager.h"

#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOViewManager.h"

#include <QFile>

#include <fstream>
#include <string>
#include <vector>

namespace test_open_file_keeps_project
{

int CaseCount()
{
    const NGObjectClass* cases = NGGetGlobalObjectClass(NGGlobalOCManager::kViewCaseClass);
    return cases ? cases->GetNumPropertiesObjects() : -1;
}

class OpenFileKeepsProject : public app_test_env::CommandTest
{
  protected:
    bool Open(const std::string& path)
    {
        return NGGetApplication()->OpenFile(XJString(path.c_str()), 0);
    }
};

TEST_F(OpenFileKeepsProject, AFailedOpenLeavesTheOpenProjectAsItWas)
{
    corvex_test::TempFolder folder("open_keeps");
    const std::string unknown = folder.Path("notes.zzq");
    std::ofstream(unknown) << "no model here\n";
    // A deck the bulk-data reader takes, whose geometry file is not there.
    const std::string deck = folder.Path("deck.bdf");
    ASSERT_TRUE(QFile::copy(
        QString::fromStdString(corvex_test::DataPath(
            "nastran/sol_101_elements_transient_solid_shell_bar/transient_solid_shell_bar.bdf")),
        QString::fromStdString(deck)));
    const std::vector<std::string> failing = {folder.Path("missing.xjf"), unknown, deck};

    const std::string plate = corvex_test::ExamplePath("plate.xjf");
    ASSERT_TRUE(Open(plate)) << Messages();
    NGProject* project = NGGetProject();
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(Run("case new \"Kept\""), 256u) << Messages();
    XJDataManager* data = NGGetDataManager();
    ASSERT_EQ(data->GetDatabases().GetNumItems(), 1);
    XJDatabase* database = data->GetDatabases()[0];
    NGViewCase* active = NGGetActiveViewCase();
    ASSERT_NE(active, nullptr);
    ASSERT_EQ(active->GetDatabase(), database);
    const int cases = CaseCount();
    const int views = NGGetViewManager()->GetNumViews();

    for (const std::string& path : failing)
    {
        ClearMessages();
        EXPECT_FALSE(Open(path)) << path;
        EXPECT_TRUE(Said(path)) << Messages();
        EXPECT_EQ(NGGetProject(), project) << path;
        ASSERT_EQ(data->GetDatabases().GetNumItems(), 1) << path;
        EXPECT_EQ(data->GetDatabases()[0], database) << path;
        EXPECT_EQ(~database->GetName(), std::string("plate.xjf"));
        EXPECT_EQ(NGGetActiveViewCase(), active) << path;
        EXPECT_EQ(active->GetDatabase(), database) << path;
        EXPECT_EQ(CaseCount(), cases) << path;
        EXPECT_EQ(NGGetViewManager()->GetNumViews(), views) << path;
    }
    // The project still answers commands on its model.
    EXPECT_EQ(Run("result fringes \"Von Mises stress\""), 256u) << Messages();

    // A file that opens replaces the project: one database, the new one,
    // and no trace of the case made by hand.
    ASSERT_TRUE(Open(plate)) << Messages();
    ASSERT_EQ(data->GetDatabases().GetNumItems(), 1);
    EXPECT_EQ(~data->GetDatabases()[0]->GetName(), std::string("plate.xjf"));
    ASSERT_NE(NGGetActiveViewCase(), nullptr);
    EXPECT_EQ(NGGetActiveViewCase()->GetDatabase(), data->GetDatabases()[0]);
    EXPECT_NE(Run("case activate \"Kept\""), 256u);
}

} // namespace test_open_file_keeps_project
