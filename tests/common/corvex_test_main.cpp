// Test main shared by every test program: a temporary folder of the
// process's own, a home inside it, and a library hook that silences output
// meant for users.
#include "corvex_test_main.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define CORVEX_TEST_MAIN_LSAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define CORVEX_TEST_MAIN_LSAN 1
#endif
#ifdef CORVEX_TEST_MAIN_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace corvex_test_main_impl
{
// Set in the environment so that a death-test child, which gtest starts
// afresh, writes into its parent's folder instead of making its own.
const char* const kTempEnv = "CORVEX_TEST_TMPDIR";

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    std::remove(path);
    return 0;
}

// Returns true when this process made the folder and must remove it.
bool MakeProcessTempDir()
{
    const char* inherited = std::getenv(kTempEnv);
    if (inherited && *inherited)
    {
        setenv("TEST_TMPDIR", inherited, 1);
        return false;
    }
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/corvex-test-" +
                          std::to_string(getpid()) + "-XXXXXX";
    if (!mkdtemp(&pattern[0]))
    {
        std::fprintf(stderr, "corvex test main: cannot make %s\n", pattern.c_str());
        std::exit(2);
    }
    setenv(kTempEnv, pattern.c_str(), 1);
    // ::testing::TempDir() answers from here, so every test that builds its
    // paths on it writes inside this folder.
    setenv("TEST_TMPDIR", pattern.c_str(), 1);
    return true;
}
// The program reads and writes files of the user's home (custom legends,
// settings, tools): what the real home holds must not change a test, nor a
// test the real home. Programs the tests start inherit this home.
void UseOwnHome(const std::string& dir)
{
    const std::string home = dir + "home";
    const std::string config = home + "/.config";
    const std::string data = home + "/.local";
    mkdir(home.c_str(), 0700);
    mkdir(config.c_str(), 0700);
    mkdir(data.c_str(), 0700);
    mkdir((data + "/share").c_str(), 0700);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_DATA_HOME", (data + "/share").c_str(), 1);
}

// A test that ends in a folder it removed leaves the process nowhere, and
// every later getcwd() fails: such a process goes back where it started.
class LostFolderGuard : public ::testing::EmptyTestEventListener
{
  public:
    LostFolderGuard()
    {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer))
            m_start = buffer;
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        char buffer[4096];
        if (!getcwd(buffer, sizeof buffer) && !m_start.empty() && chdir(m_start.c_str()) != 0)
            std::fprintf(stderr, "corvex test main: cannot return to %s\n", m_start.c_str());
    }

  private:
    std::string m_start;
};
} // namespace corvex_test_main_impl

int main(int argc, char** argv)
{
    const bool owner = corvex_test_main_impl::MakeProcessTempDir();
    const std::string dir = ::testing::TempDir();
    corvex_test_main_impl::UseOwnHome(dir);
    ::testing::InitGoogleMock(&argc, argv);
    corvex_test::QuietLibrary();
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new corvex_test_main_impl::LostFolderGuard);
    const int rc = RUN_ALL_TESTS();
    if (owner)
        nftw(dir.c_str(), corvex_test_main_impl::RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
#ifdef CORVEX_TEST_MAIN_LSAN
    // Leaks are looked for here, while the worker threads of the parallel
    // loops and the GL driver sleep: at exit they are torn down as the check
    // stops every thread, and its tracer crashed now and then ("Tracer caught
    // signal 11") after a program whose tests had all passed. The exit-time
    // check does not run a second time.
    __lsan_do_leak_check();
#endif
    return rc;
}
