// Scratch directories for the files the results-file tests write.
#ifndef TEST_VDM_ANSSCRATCH_H
#define TEST_VDM_ANSSCRATCH_H

#include "vdm_anslibio.h"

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
// Read-ahead threads the record layer has started and not joined: a thread
// it ended is joined before the call that ends it returns. (Counting the
// process's tasks raced with the kernel, which may list a joined thread a
// little longer.)
inline int readAheadThreads()
{
    return vdm_ANSLibioAheadThreads();
}
} // namespace test_vdm_ansscratch

#endif
