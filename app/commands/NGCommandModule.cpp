/*
 * Supplies the steps that command operations share, from the checks before the work to the message
 * after it. The handler hands itself to each module through InitWith, and the project, view and
 * case lookups then read the application's globals on every call, so no active object is cached
 * here. A command over several objects gathers ids with CollectTargetIDs, phrases them with
 * TargetsText and closes with ReportTargets. NGCommandScope brackets an operation on the handler
 * for as long as the scope object lives.
 */
#include "NGCommandModule.h"

#include "NGGlobals.h"
#include "NGUILink.h"

#include "NGObjectClass.h"
#include "NGPropertiesObject.h"
#include "NGViewCase.h"

#include "XJOCorvexAPIInstance.h"
#include "XJONumericArrays.h"
#include "XJOString.h"
#include "XJOStringArray.h"
#include "XJOFrameSetManager.h"
#include "XJOView.h"
#include "XJOViewManager.h"

NGCommandModule::NGCommandModule() : m_pCommandHandler(nullptr), m_iObjectClassType(0)
{
    SetClassName("NGCommandModule");
}

NGCommandModule::~NGCommandModule() = default;

void NGCommandModule::InitWith(XJCorvexAPIInstance* instance, XJCommandHandlerBase* base,
                               NGCommandHandler* handler)
{
    XJCommandModuleBase::Init(instance, base);
    m_pCommandHandler = handler;
}

bool NGCommandModule::RequireProject()
{
    // Before InitWith the result is false with no message, since there is no handler to report
    // through.
    if (!m_pCommandHandler || !m_pHandler)
        return false;
    if (NGGetProject())
        return true;
    m_pHandler->ReportErrorFormatted("Cannot execute command, no project loaded");
    return false;
}

NGApplication* NGCommandModule::GetApplication() const
{
    return NGGetApplication();
}

NGUILink* NGCommandModule::GetUILink() const
{
    return NGGetUILink();
}

XJDataManager* NGCommandModule::GetDataManager() const
{
    return m_pAPIInstance ? m_pAPIInstance->GetDataManager() : nullptr;
}

XJViewManager* NGCommandModule::GetViewManager() const
{
    return NGGetViewManager();
}

XJFrameSetManager* NGCommandModule::GetFrameSetManager() const
{
    return NGGetFrameSetManager();
}

XJView* NGCommandModule::GetActiveView(bool report)
{
    XJView* view = NGGetActiveView();
    if (!view && report)
        ReportError("No view is currently active");
    return view;
}

NGViewCase* NGCommandModule::GetActiveCase(bool report)
{
    NGViewCase* viewCase = NGGetActiveViewCase();
    if (viewCase || !report)
        return viewCase;
    // The order picks the most basic cause: no cases at all, then an active view without one, and
    // last no active view.
    XJFrameSetManager* frameSets = NGGetFrameSetManager();
    if (!frameSets || frameSets->m_apFrameSets.GetNumItems() == 0)
        ReportError("No active case, no cases exist");
    else if (NGGetActiveView())
        ReportError("No active case, active view has no case");
    else
        ReportError("No active case, no view is active");
    return nullptr;
}

NGObjectClass* NGCommandModule::GetObjectClass() const
{
    return NGGetGlobalObjectClass(m_iObjectClassType);
}

NGObjectClass* NGCommandModule::GetCaseObjectClass(bool report)
{
    // Called for its check and message only. A null class from the lookup below is passed on
    // without a message from here.
    if (!GetActiveCase(report))
        return nullptr;
    return NGGetViewCaseObjectClass(m_iObjectClassType);
}

void NGCommandModule::RedrawActiveView(bool immediate)
{
    if (XJView* view = NGGetActiveView())
        view->RequestRedraw(immediate);
}

void NGCommandModule::RedrawViewsOfActiveCase(bool immediate)
{
    // Every view showing the case, not only the active one: a second
    // viewport on the same case would keep the old picture.
    NGViewCase* viewCase = GetActiveCase(true);
    XJViewManager* views = GetViewManager();
    if (viewCase && views)
        views->RedrawViewsShowingFrameSet(viewCase->GetID(), immediate);
}

NGCommandScope::NGCommandScope(NGCommandModule* module, int commandID)
    : m_pHandler(module ? module->GetHandler() : nullptr)
{
    if (!m_pHandler)
        return;
    m_pHandler->BeginCommand();
    m_pHandler->SetCurrentCommandID(commandID);
}

NGCommandScope::~NGCommandScope()
{
    // Tests the same pointer as the constructor, so EndCommand runs exactly when BeginCommand did,
    // on every return path of the operation.
    if (m_pHandler)
        m_pHandler->EndCommand();
}

void NGCommandModule::CollectTargetIDs(NGObjectClass* objects, bool all, XJIntArray& ids)
{
    if (!objects)
        return;
    if (!all)
    {
        objects->GetSelectedObjectIDs(ids);
        return;
    }
    // Ids are appended in index order and the array is not cleared first, so the caller passes an
    // empty one.
    for (int i = 0; i < objects->GetNumPropertiesObjects(); ++i)
        ids.Add(objects->GetPropertiesObject(i)->GetID());
}

XJString NGCommandModule::TargetsText(const char* kind, bool all, int count, bool active,
                                      const XJString& name)
{
    // A count of 1 takes precedence over all: one target named Wing of kind "case" reads selected
    // case "Wing", or active case "Wing". With 3 targets and all set it is "all cases".
    if (count == 1)
        return XJString::Format("%s %s \"%s\"", active ? "active" : "selected", kind, ~name);
    return XJString::Format("%s %ss", all ? "all" : "selected", kind);
}

unsigned int NGCommandModule::ReportTargets(const XJStringArray& failed, int count,
                                            const char* failedFormat, const char* doneFormat,
                                            const char* partlyFormat, const XJString& what,
                                            const XJString& targets)
{
    // Tested before the success branch, so a count of 0 with no failures ends as the error. With 3
    // targets, 3 failures give the error, 1 or 2 the warning and 0 the information.
    if (failed.GetNumItems() == count)
        return ReportError(failedFormat, ~what, ~targets);
    if (failed.GetNumItems() == 0)
    {
        PrintInfo(doneFormat, ~what, ~targets);
        return 0;
    }
    XJString list;
    for (int i = 0; i < failed.GetNumItems(); ++i)
        list += XJString(i ? ", " : "") + failed[i];
    PrintWarning(partlyFormat, ~what, ~list);
    return 0;
}
