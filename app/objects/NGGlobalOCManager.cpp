/*
 * Keeps the view and view-case classes in step with the engine's views and frame sets, gathers the
 * commands of the classes and writes the info pages. SetManagers supplies the two engine managers
 * and CreateObjectClasses adds the classes; both must come before SyncViewsAndViewCases can
 * succeed with update set. Each sync first matches the objects to the current ids and then copies
 * over titles and case names, since commands find objects by name.
 */
#include "NGGlobalOCManager.h"

#include "NGObjectClass.h"
#include "NGObjectKinds.h"
#include "NGPropertiesCase.h"
#include "NGPropertiesObject.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <memory>
#include <set>

NGGlobalOCManager::NGGlobalOCManager()
    : NGObjectClassManager("NGGlobalOCManager", true), m_pViewManager(nullptr),
      m_pFrameSetManager(nullptr)
{
}

NGGlobalOCManager::~NGGlobalOCManager() = default;

void NGGlobalOCManager::SetManagers(XJViewManager* views, XJFrameSetManager* frameSets)
{
    // Only the pointers are kept, so the managers must stay alive while this object uses them.
    m_pViewManager = views;
    m_pFrameSetManager = frameSets;
}

bool NGGlobalOCManager::CreateObjectClasses()
{
    bool ok = true;
    // A kind that is already there is skipped, so a second call adds nothing twice. AddObjectClass
    // stands before ok in the expression, so one failure does not keep the remaining kinds from
    // being tried.
    for (int kind : {kViewClass, kViewCaseClass, kPlotClass})
        if (!FindByType(kind))
            ok = AddObjectClass(kind) && ok;
    return ok;
}

bool NGGlobalOCManager::SyncViewsAndViewCases(bool update)
{
    if (!update)
        return true;
    NGObjectClass* views = FindByType(kViewClass);
    if (!m_pViewManager || !m_pFrameSetManager || !views)
        return false;
    XJIntArray ids;
    for (int i = 0; i < m_pViewManager->GetNumViews(); ++i)
        if (const XJView* view = m_pViewManager->GetView(i))
            ids.Add(view->GetID());
    // Must come before the naming loop, which looks for the objects by view id.
    bool ok = views->SyncWithObjectIDArray(ids);
    // View objects carry their view's title, which the view commands match.
    for (int i = 0; i < m_pViewManager->GetNumViews(); ++i)
        if (const XJView* view = m_pViewManager->GetView(i))
            if (NGPropertiesObject* object = views->FindPropertiesObject(view->GetID()))
                object->SetName(view->GetTitle());

    // The case class follows the frame sets; each object carries its
    // case's name, which the commands match.
    if (NGObjectClass* cases = FindByType(kViewCaseClass))
    {
        XJIntArray caseIDs;
        for (int i = 0; i < m_pFrameSetManager->m_apFrameSets.GetNumItems(); ++i)
            if (const XJFrameSet* frameSet = m_pFrameSetManager->m_apFrameSets[i])
                caseIDs.Add(frameSet->GetID());
        // The sync stands first in the expression, so the cases are matched even when the views
        // failed.
        ok = cases->SyncWithObjectIDArray(caseIDs) && ok;
        for (int i = 0; i < cases->GetNumPropertiesObjects(); ++i)
        {
            NGPropertiesObject* object = cases->GetPropertiesObject(i);
            const NGPropertiesCase* viewCase =
                NGPropertiesCase::Of(m_pFrameSetManager->FindFrameSet(object->GetID()));
            if (viewCase)
                object->SetName(viewCase->GetName());
        }
    }
    return ok;
}

int NGGlobalOCManager::GetCommandItems(XJCommandItemArray& items, bool append)
{
    int added = NGObjectClassManager::GetCommandItems(items, append);
    // A curve class made only for this call, because the real ones live in the plots and there may
    // be no plot yet.
    std::unique_ptr<NGObjectClass> curves(NGCreateObjectClass(kCurveClass, nullptr, nullptr));
    if (!curves)
        return added;
    std::set<int> ids;
    // Built from the whole array, so with append the items that were there before the call count
    // as taken too.
    for (int i = 0; i < items.GetNumItems(); ++i)
        ids.insert(items[i]->GetID());
    XJCommandItemArray curveItems;
    curves->CreateCommandItems(curveItems, false);
    for (int i = 0; i < curveItems.GetNumItems(); ++i)
    {
        XJCommandItem* item = curveItems[i];
        // The insert fails for an id already seen, and that item is freed here. With ids 1 and 2
        // present and the curve class offering 2 and 3, item 2 is deleted and 3 is appended.
        if (!ids.insert(item->GetID()).second)
            delete item;
        else if (NGAppendCommandItem(items, item))
            ++added;
    }
    return added;
}

XJString NGGlobalOCManager::GetInfoPage(int kind, const XJResultID& id) const
{
    if (kind == kViewCaseClass)
    {
        const NGPropertiesCase* viewCase =
            m_pFrameSetManager ? NGPropertiesCase::Of(m_pFrameSetManager->FindFrameSet(id.resultID))
                               : nullptr;
        return viewCase ? viewCase->GetCaseInfo() : XJString();
    }
    if (kind == kViewClass)
    {
        const XJView* view = m_pViewManager ? m_pViewManager->FindViewByID(id.resultID) : nullptr;
        // An unknown view gives an empty page, while a view without a frame set gets the text
        // below.
        if (!view)
            return XJString();
        // A view shows its case as its first frame set.
        const NGPropertiesCase* viewCase =
            view->GetNumFrameSets() > 0 ? NGPropertiesCase::Of(view->GetFrameSet(0)) : nullptr;
        return viewCase ? viewCase->GetFrameStatistics(view)
                        : XJString("<p>No case in the view</p>");
    }
    return XJString();
}
