// What the export tests of the program share: a run of the program on a
// command file that opens a model into the active case, the bytes of a file
// it wrote, the entries of its folder, and the refusal to run without a
// display under CI.
#pragma once

#include "program_commands.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace program_exports_support
{
inline std::string ReadFile(const std::string& path)
{
    const std::vector<uint8_t> bytes = corvex_test::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The lines of the block of an exported XJF text that starts with the line
// `head` (up to its empty line); none when there is no such block.
inline std::vector<std::string> Block(const std::string& xjf, const std::string& head)
{
    std::vector<std::string> lines;
    const size_t at = xjf.find(head + "\n");
    if (at == std::string::npos)
        return lines;
    std::istringstream in(xjf.substr(at + head.size() + 1));
    std::string line;
    while (std::getline(in, line) && !line.empty())
        lines.push_back(line);
    return lines;
}

// The names in the folder, dot files too (a working copy left behind).
inline std::vector<std::string> FolderEntries(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str()))
    {
        while (dirent* e = readdir(d))
        {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(d);
    }
    return names;
}

// The (x, y) rows of one curve's plot data exported as text ("plot
// exportdata ..., txt, {tab}").
inline std::vector<std::pair<double, double>> ReadPlotRows(const std::string& path)
{
    std::vector<std::pair<double, double>> rows;
    std::ifstream in(path);
    double x = 0.0, y = 0.0;
    while (in >> x >> y)
        rows.emplace_back(x, y);
    return rows;
}

// The text written whole into a new file; false when any of it was not.
inline bool WriteText(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

inline bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && display[0];
}

// A run of the program on a command file in the folder: errors end the run
// without a box, the file (with its password when one is given) is opened
// into the active case, then the commands, then the program ends.
inline program_process::Outcome RunOpened(corvex_test::TempFolder& folder, const std::string& file,
                                          const std::string& password, const std::string& commands)
{
    std::ofstream(folder.Path("batch.pxc"))
        << program_commands::Start(program_commands::OnError::Exit)
        << program_commands::NewProjectShowing(file, file, password) << commands << "exit\n";
    return program_process::RunCommandFile(folder.Dir(), folder.Path("batch.pxc"));
}

// The plate example copied into the folder, opened, and the commands run.
inline program_process::Outcome RunOnPlate(corvex_test::TempFolder& folder,
                                           const std::string& commands)
{
    std::ofstream(folder.Path("plate.xjf"), std::ios::binary)
        << ReadFile(corvex_test::ExamplePath("plate.xjf"));
    return RunOpened(folder, "plate.xjf", "", commands);
}
} // namespace program_exports_support

// The test ends here without a display: a failure under CI, else a skip.
#define EXPORTS_REQUIRE_DISPLAY()                                                                  \
    do                                                                                             \
    {                                                                                              \
        if (!program_exports_support::HaveDisplay())                                               \
        {                                                                                          \
            if (std::getenv("CI"))                                                                 \
                FAIL() << "no X display under CI";                                                 \
            GTEST_SKIP() << "no X display";                                                        \
        }                                                                                          \
    } while (0)

// A tool the test needs (ffprobe, Pillow): missing, a failure under CI
// (the install script brings it), else a skip.
#define EXPORTS_REQUIRE(check, what)                                                               \
    do                                                                                             \
    {                                                                                              \
        if (!(check))                                                                              \
        {                                                                                          \
            if (std::getenv("CI"))                                                                 \
                FAIL() << what << " is missing (scripts/install-deps.sh installs it)";             \
            GTEST_SKIP() << what << " is missing";                                                 \
        }                                                                                          \
    } while (0)
