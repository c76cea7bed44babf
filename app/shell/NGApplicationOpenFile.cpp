// Opening an analysis file: a new project, its database and the active
// case bound to it, each step run by the command that does it.
#include "NGApplication.h"

#include "NGCMDatabase.h"
#include "NGCMView.h"
#include "NGCMProject.h"
#include "NGCMViewcase.h"
#include "NGCommandHandler.h"
#include "NGDatabase.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGObjectClass.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGUILink.h"

#include "XJQRecentFiles.h"

#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJOStringArray.h"
#include "XJOViewManager.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxInterface.h"
#include "XJOXJFxXmlDocument.h"

#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>

#include <memory>
#include <utility>
#include <vector>

namespace ng_open_file
{
// Null means the dialog is used. Only OpenFile reads this; the other open functions take the
// password as a parameter and never ask.
NGApplication::PasswordPrompt g_passwordPrompt = nullptr;

// Returns false on cancel and leaves *password untouched. Confirming an empty field still counts
// as an answer and returns true with empty text. Path and password are converted through the local
// 8-bit encoding, in opposite directions.
bool AskPasswordInDialog(const XJString& path, XJString* password)
{
    bool ok = false;
    const QString text = QInputDialog::getText(
        NGGetMainWindow(), QStringLiteral("XJFx password"),
        QString::fromLocal8Bit(~XJString::Format(
            "The file '%s' is encrypted. \nPlease enter password to open file.", ~path)),
        QLineEdit::Password, QString(), &ok);
    if (ok)
        *password = XJString(text.toLocal8Bit().constData());
    return ok;
}

// What is kept of one archive case once the archive is closed. databaseID is the archive's own id,
// not a position in the data manager's list, so it has to be looked up among the databases added.
struct ArchiveCase
{
    XJString name;
    int id;
    int databaseID;
};
} // namespace ng_open_file

void NGApplication::SetPasswordPrompt(PasswordPrompt prompt)
{
    ng_open_file::g_passwordPrompt = prompt;
}

bool NGApplication::OpenFile(const XJString& path, int mode)
{
    // These modes are passed on as the reader's interface ID, with an empty password and without
    // the encryption and multiple-case checks below.
    if (mode != 0 && mode != 2)
        return OpenAnalysisInNewProject(path, XJString(""), mode);
    XJString password("");
    if (XJDataXJFxInterface::IsEncrypted(path))
    {
        const PasswordPrompt ask = ng_open_file::g_passwordPrompt
                                       ? ng_open_file::g_passwordPrompt
                                       : &ng_open_file::AskPasswordInDialog;
        // Cancelled: nothing opens and nothing is said.
        if (!ask(path, &password))
            return false;
    }
    // Comes after the password step because the archive's cases are looked up with that password;
    // for an unencrypted file it is still empty.
    if (XJDataXJFxInterface::HasMultipleCases(path, password))
        return OpenXJFxWithCases(path, password);
    return OpenAnalysisInNewProject(path, password, 0);
}

// Works in two ways. With a project open, the file is read detached first and handed over once the
// new project exists; with none open, there is nothing to protect and Add reads it straight into
// the new project. After New succeeds, each failure closes the new project before returning false.
bool NGApplication::OpenAnalysisInNewProject(const XJString& path, const XJString& password,
                                             int mode)
{
    // The same commands a user would type, so an opened file ends in the
    // project, cases and views the command lines make.
    QElapsedTimer timer;
    timer.start();
    if (!m_pCommandHandler)
        return false;
    NGCMProject& project = m_pCommandHandler->GetProjectModule();
    NGCMViewcase& cases = m_pCommandHandler->GetViewcaseModule();
    NGCMDatabase& databases = m_pCommandHandler->GetDatabaseModule();
    // Mode 2 only picks the archive path; the reader is chosen by the file.
    const int interfaceID = mode == 2 ? 0 : mode;
    // The file is read before the open project goes, so a file that fails
    // leaves that project, its views and cases as they were.
    std::unique_ptr<XJDatabase> opened;
    if (m_pProject)
    {
        opened.reset(databases.OpenDetached(path, password, interfaceID));
        if (!opened)
            return false;
    }
    if (project.New(true) != 256)
        return false;
    // release() gives up the pointer, so the unique_ptr no longer deletes the database from here
    // on. opened is null here only when no project was open at the start.
    const unsigned int added = opened ? databases.AddOpened(opened.release(), path)
                                      : databases.Add(path, password, interfaceID, -1);
    if (added != 256)
    {
        project.Close();
        return false;
    }
    if (m_pRecentFiles)
        m_pRecentFiles->AddFile(path);
    XJDataManager* data = GetDataManager();
    if (!data || data->GetDatabases().GetNumItems() < 1 || !data->GetDatabases()[0])
    {
        project.Close();
        return false;
    }
    // The project is new, so item 0 is taken as the database just added.
    const XJString name = data->GetDatabases()[0]->GetName();
    // Database() below is told which database to show but not which case, so the active case has
    // to be selected first.
    cases.Activeselect();
    if (cases.Database(name, false, 0) != 256)
    {
        project.Close();
        return false;
    }
    // elapsed() is in milliseconds: 2500 shows as 2.500000 sec. The timer started in this
    // function, so time spent typing a password is not counted.
    if (m_pUILink)
        m_pUILink->ShowInfo(
            XJString::Format("Time used loading model: %f sec", double(timer.elapsed()) / 1000.0));
    return true;
}

// Runs in stages: list the archive's contents, read the databases detached if a project is open,
// make an empty project, add the databases, then build one case and one view per archive case. Up
// to New a failure just returns; after it, failures go through fail(), which closes the new
// project.
bool NGApplication::OpenXJFxWithCases(const XJString& path, const XJString& password)
{
    if (!m_pCommandHandler)
        return false;
    NGCMProject& project = m_pCommandHandler->GetProjectModule();
    NGCMDatabase& databases = m_pCommandHandler->GetDatabaseModule();
    NGCMViewcase& cases = m_pCommandHandler->GetViewcaseModule();
    NGCMView& views = m_pCommandHandler->GetViewModule();

    // What the archive lists, read before anything changes.
    std::vector<int> databaseIDs;
    std::vector<ng_open_file::ArchiveCase> archiveCases;
    {
        XJFxAccess access;
        if (!access.Open(path, 1) || !access.SetPassword(password))
        {
            if (m_pUILink)
                m_pUILink->ReportErrorText(NGErrorText(access));
            return false;
        }
        for (int i = 0; i < access.GetNumDatabases(); ++i)
        {
            XJFxDatabaseInfo info;
            // An entry that cannot be read is skipped, so the lists may be shorter than the
            // archive's counts.
            if (access.GetDatabase(i, &info))
                databaseIDs.push_back(info.ID);
        }
        for (int i = 0; i < access.GetNumCases(); ++i)
        {
            XJFxCaseInfo info;
            if (access.GetCase(i, &info))
                archiveCases.push_back({info.Name, info.ID, info.DatabaseID});
        }
        access.Close();
    }

    // Every database is read before the open project goes, so an archive
    // that fails leaves that project as it was.
    std::vector<std::pair<int, std::unique_ptr<XJDatabase>>> opened;
    if (m_pProject)
        for (int id : databaseIDs)
        {
            // The database id is appended to the path: id 3 of /tmp/a.x gives "/tmp/a.x | 3". The
            // add loop below builds the same name, so both must keep the same form.
            const XJString name = path + XJString::Format(" | %d", id);
            std::unique_ptr<XJDatabase> database(databases.OpenDetached(name, password, 2));
            if (!database)
                return false;
            // Any failed read returns, so after this loop opened is either empty or matches
            // databaseIDs index by index. The add loop relies on that for opened[i]. An early
            // return frees the databases already read.
            opened.emplace_back(id, std::move(database));
        }
    // False, unlike in OpenAnalysisInNewProject: the cases and views come from the archive, not
    // from defaults.
    if (project.New(false) != 256)
        return false;
    // The archive's database ids and the databases made of them.
    std::vector<std::pair<int, XJDatabase*>> added;
    XJDataManager* data = GetDataManager();
    const auto fail = [&project]()
    {
        project.Close();
        return false;
    };
    for (size_t i = 0; i < databaseIDs.size(); ++i)
    {
        const int id = databaseIDs[i];
        const XJString name = path + XJString::Format(" | %d", id);
        const unsigned int status = opened.empty()
                                        ? databases.Add(name, password, 2, id)
                                        : databases.AddOpened(opened[i].second.release(), name);
        if (status != 256 || !data || data->GetDatabases().GetNumItems() < 1)
            return fail();
        // The newest database is the last in the list. The pointer stored here is only for lookup
        // and does not own it.
        added.emplace_back(id, data->GetDatabases()[data->GetDatabases().GetNumItems() - 1]);
    }
    NGObjectClass* caseClass = NGGetGlobalObjectClass(512);
    for (size_t i = 0; i < archiveCases.size(); ++i)
    {
        const ng_open_file::ArchiveCase& c = archiveCases[i];
        const XJString viewName = XJString::Format("View %d", int(i) + 1);
        if (cases.New(c.name, c.id) != 256 || views.New(viewName) != 256 ||
            views.Case(c.name, false) != 256)
            return fail();
        XJDatabase* database = nullptr;
        // With added holding ids 1 and 4, a case with databaseID 4 gets the second entry. An id
        // not found leaves null, and that case keeps its view but shows no database.
        for (const auto& entry : added)
            if (entry.first == c.databaseID)
                database = entry.second;
        if (!database)
            continue;
        if (caseClass)
        {
            XJStringArray names;
            names.Add(c.name);
            // Selects this case alone by name, since cases.Database() below names no case.
            caseClass->SelectObjectsByNames(names, false, false);
        }
        if (views.Activate(viewName, false) != 256 ||
            cases.Database(database->GetName(), false, 0) != 256)
            return fail();
    }
    // The view made for the first archive case, where i was 0.
    if (views.Activate(XJString("View 1"), false) != 256)
        return fail();
    views.Activeselect();
    if (m_pRecentFiles)
        m_pRecentFiles->AddFile(path);
    return true;
}

bool NGApplication::OpenAnalysisFile(const XJString& path, const XJString& password, int mode)
{
    if (!m_pProject || !m_pCommandHandler)
        return false;
    XJDataManager* data = GetDataManager();
    if (!data)
        return false;
    const int interfaceID = mode == 2 ? 0 : mode;
    // Compared with the count after Add to find the new database: 2 before and 3 after means item
    // 2. If the count did not grow, no case is changed and the result is still true.
    const int before = data->GetDatabases().GetNumItems();
    if (m_pCommandHandler->GetDatabaseModule().Add(path, password, interfaceID, -1) != 256)
        return false;
    if (m_pRecentFiles)
        m_pRecentFiles->AddFile(path);
    const int count = data->GetDatabases().GetNumItems();
    XJDatabase* database = count > before ? data->GetDatabases()[count - 1] : nullptr;
    // Without states there is nothing for a case to show, so loading the file is already success.
    if (!database || !database->GetMetaData() ||
        database->GetMetaData()->m_apStateInfo.GetNumItems() == 0)
        return true;
    // The first case still without a database shows the new one.
    auto* viewCases = dynamic_cast<NGViewCaseManager*>(GetFrameSetManager());
    NGViewCase* target = nullptr;
    for (int i = 0; viewCases && !target && i < viewCases->GetNumViewCases(); ++i)
        if (NGViewCase* viewCase = viewCases->GetViewCase(i))
            if (!viewCase->GetDatabase())
                target = viewCase;
    if (!target)
        return true;
    if (NGObjectClass* caseClass = NGGetGlobalObjectClass(512))
        caseClass->SelectObjectByID(target->GetID(), false);
    if (m_pCommandHandler->GetViewcaseModule().Database(database->GetName(), false, 0) != 256)
        return false;
    XJViewManager* viewManager = GetViewManager();
    // Brings forward the first view that shows the target case; its activation decides the result.
    // If no view shows it, the result is true.
    for (int i = 0; viewManager && i < viewManager->GetNumViews(); ++i)
        if (auto* view = dynamic_cast<NGView*>(viewManager->GetView(i)))
            if (view->GetViewCase() == target)
                return m_pCommandHandler->GetViewModule().Activate(view->GetTitle(), false) == 256;
    return true;
}

bool NGApplication::OpenSecondaryFiles(const XJStringArray& paths, const XJString& databaseName)
{
    if (!m_pCommandHandler)
        return false;
    // Stays blank when there is no active case or it has no database; the command then receives
    // the blank name.
    XJString name = databaseName;
    if (name.IsBlank())
        if (NGViewCase* viewCase = GetActiveViewCase())
            if (XJDatabase* database = viewCase->GetDatabase())
                name = database->GetName();
    if (m_pCommandHandler->GetDatabaseModule().Opensecondary(name, paths) < 256)
        return false;
    XJString fringes("result fringes none");
    XJString vectors("result vector none");
    // Kept in a variable so that the vector command runs even when this one fails; both must
    // succeed for a true result.
    const bool fringesOk = m_pCommandHandler->ExecuteCommandLine(fringes) >= 256;
    return m_pCommandHandler->ExecuteCommandLine(vectors) >= 256 && fringesOk;
}
