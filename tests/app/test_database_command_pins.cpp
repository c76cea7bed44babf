// The database commands where a user's text finds a database: what they log
// and whom they delete is the database by its whole name, and a refused
// secondary file is an error that says why.
#include <gtest/gtest.h>
#include "app_command_test.h"
#include "app_test_env.h"
#include "NGDatabase.h"
#include "NGGlobals.h"
#include "XJODataManager.h"
#include "XJODatabase.h"
#include "corvex_test_env.h"

#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace test_database_command_pins
{

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CopyFile(const std::string& from, const std::string& to)
{
    std::ofstream(to, std::ios::binary) << ReadFile(from);
}

std::string DatabaseNames()
{
    std::string names;
    XJDataManager* manager = NGGetDataManager();
    if (!manager)
        return names;
    for (int i = 0; i < manager->GetDatabases().GetNumItems(); ++i)
        names += (i ? "|" : "") + std::string(~manager->GetDatabases()[i]->GetName());
    return names;
}

class DatabaseCommandPins : public app_test_env::CommandTest
{
  protected:
    corvex_test::TempFolder folder{"database_pins"};
};

// A reload and a delete found by part of the name are logged with the whole
// name in quotes, the form that finds the same database when the log runs.
TEST_F(DatabaseCommandPins, ReloadAndDeleteLogTheWholeName)
{
    ASSERT_EQ(chdir(folder.Dir().c_str()), 0);
    ASSERT_EQ(Run("project new off"), 256u);
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u)
        << Messages();
    const std::string log = folder.Path("pins.pxc");
    ASSERT_EQ(Run("log \"" + log + "\""), 256u);
    ASSERT_EQ(Run("database reload PLA"), 256u) << Messages();
    ASSERT_EQ(Run("database delete lat"), 256u) << Messages();
    Run("nolog");
    EXPECT_EQ(ReadFile(log), "database reload \"plate.xjf\"\ndatabase delete \"plate.xjf\"\n");
}

// A reload that fails deletes the database it found, by that database's own
// name: the text typed, which matched only part of it, would match nothing
// exactly. The other database stays.
TEST_F(DatabaseCommandPins, AFailedReloadDeletesTheDatabaseByItsOwnName)
{
    const std::string spoilt = folder.Path("spoilt_plate.xjf");
    CopyFile(corvex_test::ExamplePath("plate.xjf"), spoilt);
    ASSERT_EQ(Run("project new off"), 256u);
    ASSERT_EQ(Run("database add \"" + spoilt + "\""), 256u) << Messages();
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u)
        << Messages();
    ASSERT_EQ(DatabaseNames(), "spoilt_plate.xjf|plate.xjf");
    std::ofstream(spoilt, std::ios::binary | std::ios::trunc) << "not a result file\n";
    ClearMessages();
    EXPECT_EQ(Run("database reload SPOILT"), 17u);
    EXPECT_TRUE(Said("Error reloading database \"SPOILT\"")) << Messages();
    EXPECT_TRUE(Said("Database \"spoilt_plate.xjf\" deleted")) << Messages();
    EXPECT_FALSE(Said("Couldn't find any databases")) << Messages();
    EXPECT_EQ(DatabaseNames(), "plate.xjf");
}

// Secondary files the database's reader refuses: an error (16), not a
// success that reads "not opened", and the database keeps no list.
TEST_F(DatabaseCommandPins, ASecondaryFileTheReaderRefusesIsAnError)
{
    const std::string model = folder.Path("modes.op2");
    CopyFile(corvex_test::DataPath(
                 "nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2"),
             model);
    const std::string junk = folder.Path("junk.op2");
    std::ofstream(junk, std::ios::binary) << "not an output file\n";
    ASSERT_EQ(chdir(folder.Dir().c_str()), 0);
    ASSERT_EQ(Run("project new off"), 256u);
    ASSERT_EQ(Run("database add \"" + model + "\""), 256u) << Messages();
    ClearMessages();
    EXPECT_EQ(Run("database opensecondary modes, \"" + junk + "\""), 16u);
    EXPECT_TRUE(Said("database opensecondary: Secondary file(s) not opened")) << Messages();
    EXPECT_FALSE(Said("Secondary file(s) opened")) << Messages();
    auto* database = dynamic_cast<NGDatabase*>(NGGetDataManager()->GetDatabases()[0]);
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->GetSecondaryFiles().GetNumItems(), 0);
}

} // namespace test_database_command_pins
