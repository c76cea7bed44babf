// Lines that the command files of the program tests start with: how the
// run meets an error, and a model shown in a new project.
#pragma once

#include <string>

namespace program_commands
{
enum class OnError
{
    Exit, // an error ends the run with a non-zero code
    GoOn, // the command file goes on after an error
};

// Error dialogs are never shown: a test has no one to close them.
inline std::string Start(OnError onError)
{
    return std::string("suppresserrordialog on\n") +
           (onError == OnError::Exit ? "exitonerror on\n" : "commandfilestoponerror off\n");
}

// A new project, the model added from its path (with its password when one
// is given) and the database of that name put in the active case.
inline std::string NewProjectShowing(const std::string& path, const std::string& database,
                                     const std::string& password = std::string())
{
    return "project new\n"
           "database add \"" +
           path + "\"" + (password.empty() ? "" : ", " + password) +
           "\n"
           "case activeselect\n"
           "case database \"" +
           database + "\"\n";
}
} // namespace program_commands
