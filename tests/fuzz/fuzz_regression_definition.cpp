// Reads one input as a regression-run definition file, writes what was read
// and reads that again: the second writing must give the same bytes as the
// first, so nothing a definition holds is lost or changed on its way
// through the runner.
#include "NGRegression.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace FuzzRegressionDefinition
{
std::string Scratch(const char* name)
{
    static const std::string dir = []
    {
        char pattern[] = "/tmp/fuzz_regression_XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return dir + "/" + name;
}

std::string Slurp(const std::string& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb"))
    {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}
} // namespace FuzzRegressionDefinition

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzRegressionDefinition;
    const std::string input = Scratch("input.def");
    const std::string first = Scratch("first.def");
    const std::string second = Scratch("second.def");
    FILE* f = std::fopen(input.c_str(), "wb");
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);

    NGTestDir definition;
    XJString error;
    if (!definition.Load(XJString(input.c_str()), &error))
        return 0;
    if (!definition.Save(XJString(first.c_str())))
        std::abort();
    NGTestDir again;
    if (!again.Load(XJString(first.c_str()), &error) || !again.Save(XJString(second.c_str())))
        std::abort();
    if (again.GetNumRuns() != definition.GetNumRuns() ||
        again.GetNumFolders() != definition.GetNumFolders() ||
        again.GetReferenceRunId() != definition.GetReferenceRunId() ||
        Slurp(first) != Slurp(second))
        std::abort();
    return 0;
}
