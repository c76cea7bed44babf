// What the tests of a workspace opened over a file written anew share: a
// run of a command file that goes on after an error, the plate example
// written without some of its lines, and the names and ids of a kind of
// object a saved workspace holds.
#pragma once

#include "program_exports_support.h"
#include "program_project_values.h"

#include "corvex_test_env.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace program_workspace_support
{
// The commands run from a command file of that name in the folder; an
// error is printed and the run goes on.
inline program_process::Outcome RunCommands(corvex_test::TempFolder& folder,
                                            const std::string& name, const std::string& commands)
{
    std::ofstream(folder.Path(name))
        << program_commands::Start(program_commands::OnError::GoOn) << commands << "exit\n";
    return program_process::RunCommandFile(folder.Dir(), folder.Path(name));
}

// The plate example without the lines that start with any of the texts,
// and, with withoutStress, without its von Mises block (the results that
// block names stay, the result goes).
inline void WritePlate(const std::string& path, const std::vector<std::string>& without,
                       bool withoutStress = false)
{
    std::istringstream in(program_exports_support::ReadFile(corvex_test::ExamplePath("plate.xjf")));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string line;
    bool skipping = false;
    while (std::getline(in, line))
    {
        if (withoutStress && line == "*CORVEXSCALAR 1")
            skipping = true;
        bool left = skipping;
        for (const std::string& text : without)
            left = left || line.rfind(text, 0) == 0;
        if (!left)
            out << line << "\n";
        if (skipping && line.empty())
            skipping = false;
    }
}

// "name=id" of each element of the kind (the tag's end) in the first case
// of the workspace, in order, space-separated and ended by a line break.
inline std::string NamesAndIDs(const std::string& path, const char* tag)
{
    const char* const script =
        "import sys, zipfile, xml.etree.ElementTree as ET\n"
        "root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('Project.xml'))\n"
        "case = root.find('{*}Case')\n"
        "print(' '.join(e.get('Name') + '=' + e.get('ID') for e in case "
        "if e.tag.endswith(sys.argv[2])))\n";
    const program_project_values::PythonRun run = program_project_values::RunPython(
        script, {QString::fromStdString(path), QString::fromLatin1(tag)});
    return run.ok ? run.output : "python failed";
}
} // namespace program_workspace_support
