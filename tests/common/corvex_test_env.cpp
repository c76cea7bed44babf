/*
 * Finds the fixture folders and wraps the file, folder and shell work the tests share. Each folder
 * lookup reads the environment anew, so a changed variable takes effect at the next path built.
 * The reading helpers give an empty result when their source cannot be opened, which a caller
 * cannot tell from a source that is truly empty.
 */
#include "corvex_test_env.h"

#include <dirent.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

namespace corvex_test
{
namespace
{
const char* FromEnv(const char* name, const char* fallback)
{
    // A variable set to the empty string counts as unset; otherwise DataPath("a") would become
    // "/a".
    const char* value = std::getenv(name);
    return (value && *value) ? value : fallback;
}
} // namespace

const char* DataDir() { return FromEnv("CORVEX_TEST_DATA", CORVEX_TEST_DATA_DEFAULT); }
const char* ExamplesDir() { return FromEnv("CORVEX_EXAMPLES", CORVEX_EXAMPLES_DEFAULT); }

std::string DataPath(const char* name) { return std::string(DataDir()) + "/" + name; }

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

std::set<std::string> FolderEntries(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (const dirent* entry = readdir(dir))
        {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        closedir(dir);
    }
    return names;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool Exists(const std::string& path)
{
    // stat follows symbolic links, so a link whose target is gone counts as absent.
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string Capture(const std::string& command, bool trimLineEnds)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    // Takes off the whole run of line ends: "a\r\n\n" becomes "a", while line ends inside the text
    // stay.
    while (trimLineEnds && !out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}
std::string ExamplePath(const char* name) { return std::string(ExamplesDir()) + "/" + name; }

TempFolder::TempFolder(const char* prefix)
{
    // Null outside a running test, as in a suite's set-up.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised names carry '/', which would make nested folders.
    std::string test =
        info ? std::string(info->test_suite_name()) + "_" + info->name() : std::string("global");
    for (char& c : test)
        if (c == '/')
            c = '_';
    // Two folders with one prefix in one test share this path, so making the second empties the
    // first.
    m_path = ::testing::TempDir() + prefix + std::to_string(getpid()) + "_" + test;
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder()
{
    // Given an error code, the removal reports failure there instead of throwing out of a
    // destructor, which would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}
} // namespace corvex_test
