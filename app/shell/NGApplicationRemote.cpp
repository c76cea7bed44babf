// Opening an analysis that stays on a remote data server: a remote data
// interface connected to the server, wrapped in a plain database of its own
// and shown in the active case of a new project.
#include "NGApplication.h"

#include "NGCMDatabase.h"
#include "NGCMProject.h"
#include "NGCMViewcase.h"
#include "NGCommandHandler.h"
#include "NGMessageProxy.h"
#include "NGUILink.h"

#include "XJQStatusBar.h"
#include "XJRMXInterface.h"

#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOError.h"

#include <cstring>
#include <memory>
#include <new>

namespace ng_open_remote
{
// The held error as the user reads it, with its causes, then cleared. The
// socket's codes have no text in the engine's table: for them the records'
// own texts say what happened, without the table's "Unknown error" above.
void ReportHeldError(NGUILink* link, XJErrorBase& holder)
{
    const XJError* error = holder.GetErrorRecord();
    XJString text = NGErrorRecordText(error);
    const char* const unknown = "Unknown error";
    const XJString heading = XJString(unknown) + "\n";
    if (error && std::strcmp(XJGetErrorText(error->GetCode()), unknown) == 0 &&
        text.StartsWith(heading))
        text = text.Mid(heading.GetLength());
    holder.ClearError();
    if (link)
        link->ReportErrorText(text);
}

XJString UniqueDatabaseName(const XJDataManager& data, const XJString& name)
{
    XJString candidate = name;
    for (int n = 2; data.GetDatabases().FindIndexByName(candidate) >= 0; ++n)
        candidate.SetFormat("%s (%d)", ~name, n);
    return candidate;
}
} // namespace ng_open_remote

bool NGApplication::OpenRemoteAnalysis(const XJString& host, unsigned short port)
{
    using namespace ng_open_remote;
    XJDataManager* data = GetDataManager();
    if (!m_pCommandHandler || !data)
        return false;
    NGRMXMessageProxy* proxy = NGGetRMXMessageProxy();
    proxy->SetEcho(false);
    proxy->SetFirstFlag(true);
    std::unique_ptr<XJRMXInterface> remote(new (std::nothrow)
                                               XJRMXInterface(GetAPIInstance(), proxy));
    if (!remote)
        return false;
    {
        XJQBusyOperation busy(true, true, true, true);
        if (!remote->Connect(host, port, busy.GetProgress()))
        {
            ReportHeldError(m_pUILink, *remote);
            return false;
        }
    }
    if (m_pCommandHandler->GetProjectModule().New(true) != 256)
        return false;

    std::unique_ptr<XJDatabase> database(new (std::nothrow) XJDatabase);
    if (!database || !database->GetMetaData())
        return false;
    const XJString name = UniqueDatabaseName(*data, XJString("Remote Analysis"));
    XJRMXInterface* reader = remote.release();
    database->SetInterface(reader);
    {
        XJQBusyOperation busy;
        // Read as any database reads its metadata, with the default
        // displacement scales applied.
        if (!database->UpdateMetaData(0))
        {
            // The interface's error is the database's cause now. The
            // database takes its interface with it; the new project stays.
            ReportHeldError(m_pUILink, *database);
            return false;
        }
    }
    if (!data->AdoptDatabase(database.get()))
    {
        if (m_pUILink)
            m_pUILink->ReportErrorText(XJString::Format("Error adding database %s", ~name));
        return false;
    }
    XJDatabase* listed = database.release();
    listed->SetName(name);
    NGCMViewcase& cases = m_pCommandHandler->GetViewcaseModule();
    cases.Activeselect();
    return cases.Database(name, false, 0) == 256;
}
