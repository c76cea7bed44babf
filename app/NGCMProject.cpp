/*
 * Creates and closes projects through the application object, and answers for saving without
 * writing a file. New and Close change the project first, then log, print and notify the user
 * interface. The save commands look for a project before they answer that they are not available.
 */
#include "NGCMProject.h"

#include "NGApplication.h"
#include "NGGlobals.h"
#include "NGProject.h"
#include "NGUILink.h"

#include "XJOCommandHandlerBase.h"
#include "XJOViewManager.h"

NGCMProject::NGCMProject()
{
    SetClassName("NGCMProject");
}

NGCMProject::~NGCMProject() = default;

unsigned int NGCMProject::New(bool createDefaults)
{
    NGCommandScope scope(this, 100001);
    NGApplication* application = GetApplication();
    if (!application)
        return ReportError("Error creating new project");
    // The old project is closed before the new one is tried, so a failed creation leaves the user
    // without the earlier project.
    application->CloseProject();
    if (!application->CreateNewProject(createDefaults))
        return ReportError("Error creating new project");
    // The log carries no argument, so a replay makes the default cases.
    LogCommand();
    PrintInfo("New project created");
    if (NGUILink* link = GetUILink())
    {
        link->ShowProjectWorkspacePage(3);
        if (XJViewManager* views = GetViewManager())
            views->RedrawAllViews(false);
        link->ProjectCreatedOpened();
    }
    return 256;
}

unsigned int NGCMProject::Close()
{
    NGCommandScope scope(this, 100002);
    if (NGApplication* application = GetApplication())
        application->CloseProject();
    LogCommand();
    PrintInfo("Project closed");
    if (NGUILink* link = GetUILink())
        link->ProjectClosed();
    return 256;
}

unsigned int NGCMProject::Save()
{
    NGCommandScope scope(this, 100004);
    if (!NGGetProject())
        return ReportError("No project loaded");
    // Returned without a message: NGCommandHandler::Execute words the answer for this status.
    return XJCommandHandlerBase::kStatusNotAvailable;
}

unsigned int NGCMProject::Saveas(const XJString& fileName)
{
    NGCommandScope scope(this, 100005);
    NGProject* project = NGGetProject();
    if (!project)
        return ReportError("No project loaded");
    // The name is kept even when the save fails, so "project save" uses it.
    project->SetFileName(fileName);
    return XJCommandHandlerBase::kStatusNotAvailable;
}
