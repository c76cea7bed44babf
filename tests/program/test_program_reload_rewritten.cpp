// A file written anew on disk and reloaded: what the database had loaded
// no longer matches the file, so it is read again, and the reloaded view
// draws what a fresh open of the file draws, the file's sets coloured on
// the elements they name now. A file that only grew keeps what was loaded.
#include <gtest/gtest.h>

#include "program_pictures.h"
#include "program_window_fixture.h"

#include "NGGlobals.h"
#include "NGViewCase.h"

#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOView.h"

#include "corvex_test_env.h"

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

namespace test_program_reload_rewritten
{
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The text without the lines listed, compared whole.
std::string WithoutLines(const std::string& text, const std::set<std::string>& gone)
{
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (!gone.count(line))
            out += line + "\n";
    return out;
}

// The lines from the one after `from` up to the one before `to` in reverse
// order.
std::string Reversed(const std::string& text, const std::string& from, const std::string& to)
{
    const size_t begin = text.find(from + "\n");
    const size_t end = text.find(to + "\n", begin);
    if (begin == std::string::npos || end == std::string::npos)
        return text;
    const size_t first = begin + from.size() + 1;
    std::istringstream in(text.substr(first, end - first));
    std::string reversed;
    for (std::string line; std::getline(in, line);)
        reversed = line + "\n" + reversed;
    return text.substr(0, first) + reversed + text.substr(end);
}

// The lines from `from` up to the one before `to` moved to just before
// the line `before`, which comes after them.
std::string Moved(const std::string& text, const std::string& from, const std::string& to,
                  const std::string& before)
{
    const size_t begin = text.find(from + "\n");
    const size_t end = text.find(to + "\n", begin);
    const size_t at = text.find(before + "\n", end);
    if (begin == std::string::npos || end == std::string::npos || at == std::string::npos)
        return text;
    return text.substr(0, begin) + text.substr(end, at - end) + text.substr(begin, end - begin) +
           text.substr(at);
}

struct Rewritten
{
    const char* what;
    std::string source;
    const char* name;
    std::function<std::string(const std::string&)> rewrite;
};

std::vector<Rewritten> RewrittenFiles()
{
    return {
        {"plate without elements 2 and 4", corvex_test::ExamplePath("plate.xjf"), "plate.xjf",
         [](const std::string& text) {
             return WithoutLines(text, {"2 2 3 9 8 ", "4 4 5 11 10 "});
         }},
        {"ABAQUS deck with its elements reordered",
         corvex_test::DataPath("abaqus/gmsh-lbracket.inp"), "lbracket.inp",
         [](const std::string& text)
         {
             // The first block of elements goes last, and the lines of
             // another one are listed backwards.
             return Reversed(Moved(text, "*ELEMENT, type=CPS4, ELSET=Surface1",
                                   "*ELEMENT, type=CPS4, ELSET=Surface2", "*ELSET,ELSET=fixed"),
                             "*ELEMENT, type=C3D8, ELSET=Volume1",
                             "*ELEMENT, type=C3D8, ELSET=Volume2");
         }},
    };
}

// What the program writes to the error stream while it lives: its
// messages and warnings go there too.
class Messages
{
  public:
    Messages() { testing::internal::CaptureStderr(); }
    ~Messages()
    {
        if (!m_bTaken)
            testing::internal::GetCapturedStderr();
    }
    std::string Take()
    {
        m_bTaken = true;
        return testing::internal::GetCapturedStderr();
    }

  private:
    bool m_bTaken = false;
};

class ProgramReloadRewritten : public program_window_fixture::MainWindowTest
{
  protected:
    // A new project whose active case shows the folder's file in the
    // window; false when it did not show.
    bool OpenCase(const std::string& path, const char* name)
    {
        if (Run("project new") & 16u)
            return false;
        if (Run("database add \"" + path + "\"") & 16u)
            return false;
        Run("case activeselect");
        Run(std::string("case database \"") + name + "\"");
        m_window->resize(800, 600);
        m_window->show();
        XJView* view = NGGetActiveView();
        return view && program_window_fixture::WaitUntil(
                           [&] { return view->GetCurrentFrame() != nullptr; });
    }

    // The view framed first: a second project's view does not start
    // with the camera of the first one.
    void Picture(const std::string& path)
    {
        Run("view frame");
        Run("export image save \"" + path + "\", png, 400, 300");
    }
};
} // namespace test_program_reload_rewritten

using namespace test_program_reload_rewritten;
using program_pictures::Load;
using program_pictures::PixelsApart;

TEST_F(ProgramReloadRewritten, AReloadedFileIsDrawnAsAFreshOpenOfItDrawsIt)
{
    for (const Rewritten& file : RewrittenFiles())
    {
        SCOPED_TRACE(file.what);
        corvex_test::TempFolder folder("reload_rewritten");
        const std::string path = folder.Path(file.name);
        const std::string original = ReadText(file.source);
        ASSERT_FALSE(original.empty()) << file.source;
        const std::string rewritten = file.rewrite(original);
        ASSERT_NE(rewritten, original);
        Write(path, original);
        // Both projects are opened into the window as it is then shown.
        m_window->resize(800, 600);
        m_window->show();
        ASSERT_TRUE(OpenCase(path, file.name));
        ASSERT_EQ(Run("set showsetcolors on") & 16u, 0u);
        Picture(folder.Path("before.png"));

        Write(path, rewritten);
        Messages messages;
        const unsigned reloaded = Run(std::string("database reload \"") + file.name + "\"");
        Picture(folder.Path("reloaded.png"));
        const std::string out = messages.Take();
        ASSERT_EQ(reloaded & 16u, 0u) << out;

        ASSERT_TRUE(OpenCase(path, file.name));
        ASSERT_EQ(Run("set showsetcolors on") & 16u, 0u);
        Picture(folder.Path("fresh.png"));

        const QImage fresh = Load(folder.Path("fresh.png"));
        ASSERT_FALSE(fresh.isNull());
        // The new file draws otherwise than the old one did ...
        EXPECT_GT(PixelsApart(Load(folder.Path("before.png")), fresh), 0);
        // ... and the reload draws it as the fresh open does.
        EXPECT_EQ(PixelsApart(Load(folder.Path("reloaded.png")), fresh), 0) << out;
        Run("project close");
    }
}
