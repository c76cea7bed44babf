/*
 * Free functions that lead from Qt's application instance to the application's managers, views,
 * project and windows. Each lookup starts afresh at NGGetApplication and caches nothing, and a
 * null at any step is passed on as null, so callers have to test the result.
 */
#include "NGGlobals.h"

#include "NGApplication.h"
#include "NGGlobalOCManager.h"
#include "NGProject.h"
#include "NGMainWindow.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include <QCoreApplication>

NGApplication* NGGetApplication()
{
    // qobject_cast gives null both when no application object exists and when the instance is of
    // another class, such as a plain QCoreApplication.
    return qobject_cast<NGApplication*>(QCoreApplication::instance());
}

NGProject* NGGetProject()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetProject() : nullptr;
}

NGSettings* NGGetSettings()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetSettings() : nullptr;
}

XJDataManager* NGGetDataManager()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetDataManager() : nullptr;
}

XJDisplayManager* NGGetDisplayManager()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetDisplayManager() : nullptr;
}

XJViewManager* NGGetViewManager()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetViewManager() : nullptr;
}

XJFrameSetManager* NGGetFrameSetManager()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetFrameSetManager() : nullptr;
}

NGCommandHandler* NGGetCommandHandler()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetCommandHandler() : nullptr;
}

XJView* NGGetActiveView()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetActiveView() : nullptr;
}

NGViewCase* NGGetActiveViewCase()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetActiveViewCase() : nullptr;
}

// The project holds the global object-class manager.
NGObjectClass* NGGetGlobalObjectClass(int type)
{
    NGProject* project = NGGetProject();
    // A missing application, project or manager gives null; otherwise the answer is whatever
    // FindByType finds.
    NGGlobalOCManager* manager = project ? project->GetGlobalOCManager() : nullptr;
    return manager ? manager->FindByType(type) : nullptr;
}

// The class of the kind in the active case's own manager.
NGObjectClass* NGGetViewCaseObjectClass(int type)
{
    // The result follows the active case, so the same type can give another object after a switch
    // of case.
    NGViewCase* viewCase = NGGetActiveViewCase();
    NGViewCaseOCManager* manager = viewCase ? viewCase->GetOCManager() : nullptr;
    return manager ? manager->FindByType(type) : nullptr;
}

NGUILink* NGGetUILink()
{
    NGApplication* app = NGGetApplication();
    return app ? app->GetUILink() : nullptr;
}

NGMainWindow* NGGetMainWindow()
{
    NGApplication* app = NGGetApplication();
    // The main widget is held under a more general type; a widget of another class gives null, as
    // does none at all.
    return app ? dynamic_cast<NGMainWindow*>(app->mainWidget()) : nullptr;
}

NGProjectWorkspace* NGGetProjectWorkspace()
{
    NGMainWindow* window = NGGetMainWindow();
    return window ? window->GetProjectWorkspace() : nullptr;
}
