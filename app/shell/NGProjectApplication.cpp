// The application's project slot.
#include "NGApplication.h"
#include "NGProject.h"

#include "XJOObject.h"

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
        return XJAllocationError("NGApplication::CreateNewProject", __FILE__, __LINE__);
    if (!project->CreateNew(createDefaults))
    {
        delete project;
        return false;
    }
    m_pProject = project;
    return true;
}
