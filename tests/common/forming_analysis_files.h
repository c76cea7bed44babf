// The forming analysis that the reader tests' block-file writer
// (tests/forge/forge_writer.py) makes, written into a folder of a test's
// own for the tests that open it in the program or its window.
#pragma once

#include "corvex_test_env.h"

#include <cstdlib>
#include <string>

namespace corvex_test
{
// The path of the analysis's run file in the folder, empty when the writer
// did not run.
inline std::string WriteFormingAnalysis(const std::string& folder)
{
    const std::string writer = DataPath("../forge/forge_writer.py");
    const std::string command =
        "python3 '" + writer + "' '" + folder + "/fixtures' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return std::string();
    return folder + "/fixtures/le/analysis/run.don";
}
} // namespace corvex_test
