// Scratch directories for the files the results-file tests write.
#ifndef TEST_VDM_ANSSCRATCH_H
#define TEST_VDM_ANSSCRATCH_H

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace test_vdm_ansscratch
{
// a directory of its own for each file a test writes; all of them go, with
// what they hold, when the test program ends
inline std::string scratchDir(const char* prefix)
{
    static struct Made
    {
        std::vector<std::string> dirs;
        ~Made()
        {
            for (const std::string& d : dirs)
            {
                std::error_code ec;
                std::filesystem::remove_all(d, ec);
            }
        }
    } made;
    std::string tmpl = std::string("/tmp/") + prefix + "XXXXXX";
    if (mkdtemp(&tmpl[0]) == NULL)
        return "/tmp";
    made.dirs.push_back(tmpl);
    return tmpl;
}

// the threads this process runs now
inline int threadCount()
{
    int n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        n++;
    return n;
}
} // namespace test_vdm_ansscratch

#endif
