// Opening an analysis file: its database, a case bound to it and the view
// that shows the case. Each step stands alone so the project commands can
// run the same code.
#include "NGApplication.h"

#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGViewManager.h"

#include "XJQRecentFiles.h"

#include "XJOArray.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOError.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetManager.h"
#include "XJONavigation.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <QElapsedTimer>

#include <new>

namespace ng_application_open_file
{
int FreeCaseID(const XJFrameSetManager& manager)
{
    int id = 0;
    while (manager.FindFrameSet(id))
        ++id;
    return id;
}

void ReportFailure(const XJString& text, const XJErrorBase* source)
{
    if (NGUILink* link = NGGetUILink())
        link->ReportError(text, XJString(""), source ? source->GetErrorRecord() : nullptr,
                          nullptr);
}
} // namespace ng_application_open_file

bool NGApplication::OpenFile(const XJString& path, int mode)
{
    // No archive format that could hold several cases or a password is
    // read yet: every file opens the one way.
    return OpenAnalysisInNewProject(path, XJString(""), mode);
}

bool NGApplication::OpenAnalysisInNewProject(const XJString& path, const XJString& password,
                                             int mode)
{
    QElapsedTimer timer;
    timer.start();
    XJDatabase* database = OpenDatabaseOfFile(path, password, mode);
    if (!database)
        return false;
    if (m_pRecentFiles)
        m_pRecentFiles->AddFile(path);
    if (!ShowDatabaseInActiveCase(database))
        return false;
    if (m_pUILink)
        m_pUILink->ShowInfo(
            XJString::Format("Time used loading model: %f sec", double(timer.elapsed()) / 1000.0));
    return true;
}

XJDatabase* NGApplication::OpenDatabaseOfFile(const XJString& path, const XJString&, int)
{
    using namespace ng_application_open_file;
    XJDataManager* data = GetDataManager();
    if (!data)
        return nullptr;
    const int kind = data->FindInterfaceKindForFile(path);
    if (kind == 0)
    {
        ReportFailure(XJString::Format("Unable to find a reader for the file: %s", ~path),
                      nullptr);
        return nullptr;
    }
    XJDatabase* database = data->OpenFile(kind, path, nullptr);
    if (!database)
    {
        ReportFailure(XJString::Format("Error opening file: %s", ~path), data);
        data->ClearError();
        return nullptr;
    }
    return database;
}

XJView* NGApplication::EnsureActiveView()
{
    NGViewManager* views = dynamic_cast<NGViewManager*>(GetViewManager());
    if (!views)
        return nullptr;
    if (views->GetNumViews() == 0)
    {
        NGView* view = new (std::nothrow) NGView;
        if (!view)
            return nullptr;
        view->SetID(0);
        view->SetTitle(XJString("View 1"));
        if (views->AddView(view) < 0)
        {
            delete view;
            return nullptr;
        }
        views->SetCurrentViewByID(0, false);
        if (NGMainWindow* window = NGGetMainWindow())
            window->SetViewportLayout(1);
    }
    if (!views->GetCurrentView())
        views->SetCurrentViewByID(views->GetView(0)->GetID(), false);
    return views->GetCurrentView();
}

bool NGApplication::ShowDatabaseInActiveCase(XJDatabase* database)
{
    using namespace ng_application_open_file;
    NGViewCaseManager* cases = dynamic_cast<NGViewCaseManager*>(GetFrameSetManager());
    NGView* view = dynamic_cast<NGView*>(EnsureActiveView());
    if (!database || !cases || !view)
        return false;
    const XJDatabaseMetaData* meta = database->GetMetaData();
    if (!meta || meta->m_apStateInfo.GetNumItems() < 1 || !meta->m_apStateInfo[0])
    {
        ReportFailure(XJString::Format("The database %s holds no states", ~database->GetName()),
                      nullptr);
        return false;
    }

    // The view's case takes the database; a view without one gets a new case.
    NGViewCase* viewCase = dynamic_cast<NGViewCase*>(view->GetViewCase());
    if (!viewCase)
    {
        viewCase = new (std::nothrow) NGViewCase;
        if (!viewCase)
            return XJAllocationError("NGApplication::ShowDatabaseInActiveCase", __FILE__,
                                     __LINE__);
        const int id = FreeCaseID(*cases);
        viewCase->SetID(id);
        viewCase->SetName(XJString::Format("Case %d", id + 1));
        if (cases->AddViewCase(viewCase) < 0)
        {
            delete viewCase;
            return false;
        }
        if (!view->SetViewCase(viewCase))
            return false;
    }
    viewCase->SetDatabase(database->GetID());
    XJFrameGenerator* generator = viewCase->GetFrameGenerator();
    XJIntArray models;
    meta->GetFEMModelIDs(&models);
    generator->SetFEMModelIDs(models);
    generator->SetStateID(meta->m_apStateInfo[0]->GetID());
    generator->ClearError();
    XJIntArray ids;
    ids.Add(viewCase->GetID());
    if (!cases->GenerateDisplayModels(ids) || generator->HasError())
    {
        ReportFailure(XJString::Format("Error generating the model of %s", ~database->GetName()),
                      generator);
        return false;
    }
    GetViewManager()->ValidateCurrentFrames();
    view->ResetNavigation(false);
    view->RequestRedraw(false);
    return true;
}
