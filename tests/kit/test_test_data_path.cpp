// The fixtures' folder as every test finds it: from CORVEX_TEST_DATA when
// CTest sets it, otherwise the source tree's own folder, which a program
// started by hand from any folder still finds.
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>


namespace test_test_data_path
{
// Puts the variable and the working folder back however the test ends.
struct EnvAndFolder
{
    EnvAndFolder() : cwd(std::filesystem::current_path())
    {
        if (const char* value = std::getenv("CORVEX_TEST_DATA"))
            saved = value, had = true;
    }
    ~EnvAndFolder()
    {
        if (had)
            setenv("CORVEX_TEST_DATA", saved.c_str(), 1);
        else
            unsetenv("CORVEX_TEST_DATA");
        std::filesystem::current_path(cwd);
    }
    std::filesystem::path cwd;
    std::string saved;
    bool had = false;
};

TEST(TestDataPath, WithoutTheVariableTheTreesFolderIsFoundFromAnyFolder)
{
    EnvAndFolder restore;
    unsetenv("CORVEX_TEST_DATA");
    std::filesystem::current_path("/");
    const std::string dir = corvex_test::DataDir();
    EXPECT_TRUE(std::filesystem::path(dir).is_absolute()) << dir;
    EXPECT_TRUE(std::filesystem::is_directory(corvex_test::DataPath("nastran/"))) << dir;
    EXPECT_TRUE(std::filesystem::is_directory(corvex_test::DataPath("abaqus"))) << dir;
}

TEST(TestDataPath, TheVariableWinsAndAnEmptyOneCountsAsUnset)
{
    EnvAndFolder restore;
    setenv("CORVEX_TEST_DATA", "/elsewhere/data", 1);
    EXPECT_EQ(corvex_test::DataPath("ansys/") + "a.rst", "/elsewhere/data/ansys/a.rst");
    setenv("CORVEX_TEST_DATA", "", 1);
    EXPECT_TRUE(std::filesystem::path(corvex_test::DataDir()).is_absolute());
}
} // namespace test_test_data_path
