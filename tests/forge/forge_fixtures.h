// The block files of tests/forge/forge_writer.py, written once per test
// process into a temporary folder: fixtures/le and fixtures/be hold the same
// files in little- and big-endian order.
#pragma once

#include "NGForgeReader.h"

#include "corvex_test_env.h"

#include "XJOError.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace forge_fixtures
{
inline const std::string& Dir()
{
    static corvex_test::TempFolder folder{"forge_"};
    static const std::string dir = []
    {
        const std::string writer = corvex_test::DataPath("../forge/forge_writer.py");
        const std::string command = "python3 '" + writer + "' '" + folder.Dir() + "/fixtures' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return folder.Dir() + "/fixtures";
    }();
    return dir;
}

inline std::string Path(const std::string& order, const std::string& name)
{
    return Dir() + "/" + order + "/" + name;
}

inline std::string ErrorText(XJErrorBase& object)
{
    XJError error;
    if (!object.GetError(error, true))
        return "";
    return ~error.GetText();
}

inline int ErrorCode(XJErrorBase& object)
{
    XJError error;
    if (!object.GetError(error, false))
        return 0;
    return error.GetCode();
}

inline bool WriteText(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}
} // namespace forge_fixtures
