// The application's project slot.
#include "NGApplication.h"
#include "NGGlobals.h"
#include "NGProject.h"
#include "NGUILink.h"
#include "NGViewManager.h"

#include "XJOObject.h"

#include <memory>
#include <new>

void NGApplication::CloseProject()
{
    if (!m_pProject)
        return;
    // The panes, their rows and a pick under way point into the project's
    // classes and objects: they let go while all of it still stands. A
    // pick under way was for this project's objects, cases or views.
    if (NGViewManager* views = NGGetAppViewManager())
        views->EndPickAsGone();
    if (NGUILink* link = NGGetUILink())
        link->ProjectClosing();
    // Whatever the teardown announces finds no project to bind to again.
    std::unique_ptr<NGProject> closing(m_pProject);
    m_pProject = nullptr;
    closing.reset();
}

bool NGApplication::CreateNewProject(bool createDefaults)
{
    CloseProject();
    NGProject* project = new (std::nothrow) NGProject(this);
    if (!project)
        return XJAllocationError("NGApplication::CreateNewProject", __FILE__, __LINE__);
    if (!project->CreateNew(createDefaults))
    {
        delete project;
        return false;
    }
    m_pProject = project;
    return true;
}
