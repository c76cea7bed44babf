// What the tests of a case over a file written anew share: a project whose
// active case shows the file in the main window, its view's picture framed
// as a fresh project's is, commands run line by line, and how far apart
// two pictures of the folder are.
#pragma once

#include "program_pictures.h"
#include "program_window_fixture.h"

#include "NGGlobals.h"

#include "XJOView.h"

#include "corvex_test_env.h"

#include <string>

namespace program_reload_case
{
class CaseTest : public program_window_fixture::MainWindowTest
{
  protected:
    // A new project whose active case shows the file (named plate.xjf);
    // false when the window showed no frame of it.
    bool OpenCase(const std::string& path)
    {
        if (Run("project new") & 16u)
            return false;
        if (Run("database add \"" + path + "\"") & 16u)
            return false;
        Run("case activeselect");
        Run("case database \"plate.xjf\"");
        XJView* view = NGGetActiveView();
        return view && program_window_fixture::WaitUntil(
                           [&] { return view->GetCurrentFrame() != nullptr; });
    }
    // The view framed first: a second project's view does not start with
    // the camera of the first.
    void Picture(const std::string& path)
    {
        Run("view frame");
        Run("export image save \"" + path + "\", png, 400, 300");
    }
    // Each line of the text as a command.
    void RunAll(const std::string& commands)
    {
        size_t from = 0;
        for (size_t end; (end = commands.find('\n', from)) != std::string::npos; from = end + 1)
            Run(commands.substr(from, end - from));
    }
};

// The pixels two pictures of the folder differ in; -1 when one is missing.
inline int Apart(corvex_test::TempFolder& folder, const char* a, const char* b)
{
    const QImage one = program_pictures::Load(folder.Path(a));
    const QImage two = program_pictures::Load(folder.Path(b));
    if (one.isNull() || two.isNull())
        return -1;
    return program_pictures::PixelsApart(one, two);
}
} // namespace program_reload_case
