// The readers open files by name: each fuzz target writes its input to one
// scratch file of its own per process (under TMPDIR, else /tmp), and removes
// it after each input, since a run may end after any input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace corvex_fuzz
{
// name_<pid><extension>; the extension matters to readers that detect by it.
// The process id is padded to a fixed width: a name whose length changed
// with it would take readers down other paths, and the same seed would not
// reach the same inputs in every run.
inline std::string MakeScratchPath(const char* name, const char* extension)
{
    const char* dir = std::getenv("TMPDIR");
    char pid[16];
    std::snprintf(pid, sizeof pid, "%010ld", static_cast<long>(getpid()));
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name + "_" + pid + extension;
}

inline bool WriteScratch(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}
} // namespace corvex_fuzz
