// Opening an analysis file: a new project, its database and the active
// case bound to it, each step run by the command that does it.
#include "NGApplication.h"

#include "NGCMDatabase.h"
#include "NGCMProject.h"
#include "NGCMViewcase.h"
#include "NGCommandHandler.h"
#include "NGUILink.h"

#include "XJQRecentFiles.h"

#include "XJODataManager.h"
#include "XJODatabase.h"

#include <QElapsedTimer>

#include <memory>

bool NGApplication::OpenFile(const XJString& path, int mode)
{
    // No archive format that could hold several cases or a password is
    // read yet: every file opens the one way.
    return OpenAnalysisInNewProject(path, XJString(""), mode);
}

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
    const XJString name = data->GetDatabases()[0]->GetName();
    cases.Activeselect();
    if (cases.Database(name, false, 0) != 256)
    {
        project.Close();
        return false;
    }
    if (m_pUILink)
        m_pUILink->ShowInfo(
            XJString::Format("Time used loading model: %f sec", double(timer.elapsed()) / 1000.0));
    return true;
}
