// The application's project slot.
#include "NGApplication.h"
#include "NGProject.h"

#include <new>

void NGApplication::CloseProject()
{
    delete m_pProject;
    m_pProject = nullptr;
}

bool NGApplication::CreateNewProject(bool createDefaults)
{
    CloseProject();
    NGProject* project = new (std::nothrow) NGProject(this);
    if (!project)
        return false;
    if (!project->CreateNew(createDefaults))
    {
        delete project;
        return false;
    }
    m_pProject = project;
    return true;
}
