// Opens one input as a project file (*.pxp) into a fresh project of the
// application: any bytes are a file that is no archive, an archive without
// "Project.xml", or a document that is damaged, foreign or names views,
// cases, animation frames and databases that do not fit together. The open
// may fail, but only with an error code and a text, never a crash.
//
// The application needs an X display for its engine instance. Without one
// the run fails under CI; elsewhere only the archive and document layers
// are fuzzed, on a project without application.
#include "NGApplication.h"
#include "NGGlobals.h"
#include "NGProject.h"
#include "NGUILink.h"

#include "XJOError.h"

#include "fuzz_scratch.h"

#include <QSettings>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fuzz_project_open
{
int g_argc = 1;
char g_name[] = "fuzz_project_open";
char* g_argv[] = {g_name, nullptr};

NGApplication* App()
{
    static NGApplication* app = nullptr;
    static bool tried = false;
    if (tried)
        return app;
    tried = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Settings and legends go to a folder of this run, never the user's.
    const std::string settings = corvex_fuzz::MakeScratchPath("project_open_settings", "");
    mkdir(settings.c_str(), 0700);
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromLocal8Bit(settings.c_str()));
    app = new NGApplication(g_argc, g_argv);
    if (NGUILink* link = app->GetUILink())
        link->SetInteractive(false);
    if (!app->CreateManagers())
    {
        if (std::getenv("CI"))
        {
            std::fprintf(stderr, "fuzz_project_open: no engine instance (no X display) under CI\n");
            std::abort();
        }
        app = nullptr;
    }
    return app;
}

void CheckFailure(const NGProject& project)
{
    const XJError* error = project.GetErrorRecord();
    if (!error || error->GetCode() == 0 || error->GetText().IsEmpty())
        std::abort();
    if (!project.GetFileName().IsEmpty())
        std::abort();
}
} // namespace fuzz_project_open

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fuzz_project_open;
    if (size > (1u << 16))
        return 0;
    static const std::string path = corvex_fuzz::MakeScratchPath("project_open", ".pxp");
    static char home[4096];
    if (!home[0] && !getcwd(home, sizeof home))
        return 0;
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    NGApplication* app = App();
    if (app)
    {
        if (app->CreateNewProject(false))
        {
            NGProject* project = NGGetProject();
            if (!project->Open(XJString(path.c_str())))
                CheckFailure(*project);
        }
        app->CloseProject();
    }
    else
    {
        NGProject project(nullptr);
        if (project.Create() && !project.Open(XJString(path.c_str())))
            CheckFailure(project);
    }
    // Opening moves into the file's folder.
    if (chdir(home) != 0)
        std::abort();
    std::remove(path.c_str());
    return 0;
}
