/*
 * Binds the object tree to one view case, known only by its id: each Refresh finds the case again
 * and gives its object-class manager to the base class.
 */
#include "NGListViewViewcaseObjects.h"

#include "NGGlobals.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJOFrameSetManager.h"

NGListViewViewcaseObjects::NGListViewViewcaseObjects(int viewCaseID, QWidget* parent,
                                                     const char* name)
    : NGListViewObjectsBase(parent, name), m_iViewCaseID(viewCaseID)
{
}

NGListViewViewcaseObjects::~NGListViewViewcaseObjects() = default;

void NGListViewViewcaseObjects::Refresh()
{
    XJFrameSetManager* manager = NGGetFrameSetManager();
    NGViewCase* viewCase =
        manager ? dynamic_cast<NGViewCase*>(manager->FindFrameSet(m_iViewCaseID)) : nullptr;
    // Set before the base refresh; a case that is gone passes null.
    SetObjectClassManager(viewCase ? viewCase->GetOCManager() : nullptr);
    NGListViewObjectsBase::Refresh();
}

void NGListViewViewcaseObjects::ResetDatabase()
{
    clear();
    RequestRefresh();
}
