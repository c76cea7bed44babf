#include "NGCMProject.h"

#include "NGCommandIds.h"
#include "NGGlobals.h"
#include "NGUILink.h"

#include "XJQRecentFiles.h"

#include "XJOCommandHandlerBase.h"
#include "XJOOutputFile.h"
#include "XJOViewManager.h"

NGCMProject::NGCMProject()
{
    SetClassName("NGCMProject");
}

NGCMProject::~NGCMProject() = default;

unsigned int NGCMProject::New(bool createDefaults)
{
    NGCommandScope scope(this, kNGCmdProjectNew);
    if (!GetApplication())
        return ReportError("Error creating new project");
    NGCloseProject();
    if (!NGCreateNewProject(createDefaults))
        return ReportError("Error creating new project");
    // The log carries no argument, so a replay makes the default cases.
    LogCommand();
    PrintInfo("New project created");
    if (NGUILink* link = GetUILink())
    {
        link->UpdateCaption();
        link->ShowProjectWorkspacePage(3);
        if (XJViewManager* views = GetViewManager())
            views->RedrawAllViews(false);
        link->ProjectCreatedOpened();
    }
    return kStatusSuccess;
}

unsigned int NGCMProject::Close()
{
    NGCommandScope scope(this, kNGCmdProjectClose);
    NGCloseProject();
    LogCommand();
    PrintInfo("Project closed");
    if (NGUILink* link = GetUILink())
    {
        link->UpdateCaption();
        link->ProjectClosed();
    }
    return kStatusSuccess;
}

unsigned int NGCMProject::Open(const XJString& fileName)
{
    NGCommandScope scope(this, kNGCmdProjectOpen);
    if (!GetApplication())
        return ReportError("Error opening project file");
    NGWaitCursorScope cursor(GetUILink());
    NGCloseProject();
    if (NGUILink* link = GetUILink())
        link->ProjectClosed();
    if (!NGCreateNewProject(false))
        return ReportError("Error creating project object");
    const bool opened = NGOpenProjectFile(fileName);
    // The views the file restored are noted as navigated; the logged open
    // restores them itself, and a failed one is not logged.
    NGDropPendingNavigationLog();
    if (NGUILink* link = GetUILink())
    {
        link->ShowProjectWorkspacePage(3);
        link->ProjectCreatedOpened();
    }
    if (!opened)
        return ReportErrorObject(NGGetProjectErrorHolder(), "Error opening project file");
    if (XJQRecentFileList* recent = NGGetRecentProjectFiles())
        recent->AddFile(NGGetProjectFileName());
    if (NGUILink* link = GetUILink())
        link->UpdateCaption();
    // Only what worked is logged: a replayed log would stop at a failure.
    LogCommandQuoted(fileName);
    PrintInfo("Project opened successfully from file: %s", ~fileName);
    if (XJViewManager* views = GetViewManager())
        views->RedrawAllViews(false);
    return kStatusSuccess;
}

unsigned int NGCMProject::Save()
{
    NGCommandScope scope(this, kNGCmdProjectSave);
    if (!NGGetProject())
        return ReportError("No project loaded");
    // The file the project was saved to may since be one a database reads.
    const XJString refusal = XJOutputRefusal(NGGetProjectFileName());
    if (!refusal.IsBlank())
        return ReportError("%s", ~refusal);
    NGWaitCursorScope cursor(GetUILink());
    if (!NGSaveProject())
        return ReportErrorObject(NGGetProjectErrorHolder(), "Error saving project");
    LogCommand();
    PrintInfo("Project saved");
    return kStatusSuccess;
}

unsigned int NGCMProject::Saveas(const XJString& fileName)
{
    NGCommandScope scope(this, kNGCmdProjectSaveas);
    if (!NGGetProject())
        return ReportError("No project loaded");
    // A workspace in place of a file an open database reads (also through a
    // link to it) would take that analysis away: refused before the project
    // takes the name.
    const XJString refusal = XJOutputRefusal(fileName);
    if (!refusal.IsBlank())
        return ReportError("%s", ~refusal);
    NGWaitCursorScope cursor(GetUILink());
    // The name is kept even when the save fails, so "project save" uses it.
    NGSetProjectFileName(fileName);
    if (!NGSaveProject())
        return ReportErrorObject(NGGetProjectErrorHolder(), "Error saving project to file: %s",
                                 ~fileName);
    // The saved-as file is offered again in the File menu, under its name.
    if (XJQRecentFileList* recent = NGGetRecentProjectFiles())
        recent->AddFile(NGGetProjectFileName());
    if (NGUILink* link = GetUILink())
        link->UpdateCaption();
    LogCommandQuoted(fileName);
    PrintInfo("Project saved to file: %s", ~fileName);
    return kStatusSuccess;
}
