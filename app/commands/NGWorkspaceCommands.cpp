/*
 * Turns a command name, an optional item name and a flag into either a direct call on the view,
 * viewcase or result module or a text line for a command handler. One shared pointer decides the
 * route: while it is set, Run and RunSwitch pass the line to that handler's Execute. While it is
 * null they try the modules first and fall back to ExecuteCommandLine on the application's
 * handler. With no handler at all both return 0 before a module is touched.
 */
#include "NGWorkspaceCommands.h"

#include "NGCMResult.h"
#include "NGCMView.h"
#include "NGCMViewcase.h"
#include "NGGlobals.h"

#include "XJOCommandHandlerBase.h"

#include <cstring>

namespace ng_workspace_commands
{
// Held but not owned: nothing here deletes it, so a handler must outlive its registration, and
// SetHandler(nullptr) brings back the direct module route.
XJCommandHandlerBase* g_pHandler = nullptr;

bool Is(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

// The module operation behind the command; 0 when it has none here and
// the command line has to be run instead.
unsigned int RunModule(const char* c, const XJString& n, bool all, bool* done)
{
    *done = false;
    // All three modules must exist, even for a command that needs one, because the references
    // below are bound before the command is looked at.
    if (!NGGetViewModule() || !NGGetViewcaseModule() || !NGGetResultModule())
        return 0;
    *done = true;
    NGCMView& view = *NGGetViewModule();
    NGCMViewcase& vc = *NGGetViewcaseModule();
    NGCMResult& result = *NGGetResultModule();
    if (Is(c, "view new"))
        return view.New(n);
    if (Is(c, "view activate"))
        return view.Activate(n, false);
    if (Is(c, "view delete"))
        return view.Delete(n, false);
    if (Is(c, "view activeselect"))
        return view.Activeselect();
    if (Is(c, "view case"))
        return view.Case(n, false, all ? 1 : 0);
    if (Is(c, "view addadditionalcase"))
        return view.Addadditionalcase(n, false);
    if (Is(c, "view removeadditionalcase"))
        return view.Removeadditionalcase(n, false);
    if (Is(c, "case new"))
        return vc.New(n, -1);
    if (Is(c, "case activate"))
        return vc.Activate(n, false);
    if (Is(c, "case delete"))
        return vc.Delete(n, false);
    if (Is(c, "case database"))
        return vc.Database(n, false, all ? 1 : 0);
    if (Is(c, "case activeselect"))
        return vc.Activeselect();
    if (Is(c, "result fringes"))
        return result.Fringes(n, false);
    if (Is(c, "result contourlines"))
        return result.Contourlines(n, false);
    if (Is(c, "result vector"))
        return result.Vector(n, false);
    if (Is(c, "result addvector"))
        return result.Addvector(n, false);
    if (Is(c, "result deletevector"))
        return result.Deletevector(n, false);
    if (Is(c, "result displacement"))
        return result.Displacement(n, false);
    if (Is(c, "result state"))
        return result.State(n, false);
    if (Is(c, "result section"))
        return result.Section(n, false);
    if (Is(c, "result apply"))
        return result.Apply();
    *done = false;
    // Reached when no name matched; done is false again, which tells this 0 from a 0 that a module
    // returned.
    return 0;
}
} // namespace ng_workspace_commands

void NGWorkspaceCommands::SetHandler(XJCommandHandlerBase* handler)
{
    ng_workspace_commands::g_pHandler = handler;
}

XJCommandHandlerBase* NGWorkspaceCommands::GetHandler()
{
    if (ng_workspace_commands::g_pHandler)
        return ng_workspace_commands::g_pHandler;
    return NGGetCommandHandlerBase();
}

XJString NGWorkspaceCommands::Line(const char* command, const XJString* name, bool all)
{
    XJString line(command);
    if (name)
    {
        // Quotes keep a name with blanks or commas in one parameter.
        line += " \"";
        line += *name;
        line += "\"";
    }
    if (all)
        line += " all";
    return line;
}

unsigned int NGWorkspaceCommands::Run(const char* command, const XJString* name, bool all)
{
    using namespace ng_workspace_commands;
    XJCommandHandlerBase* handler = GetHandler();
    if (!handler)
        return 0;
    const XJString empty("");
    // Without a handler set, the handler is the application's: its modules
    // run the operation directly.
    if (!g_pHandler)
    {
        bool done = false;
        const unsigned int code = RunModule(command, name ? *name : empty, all, &done);
        // A module's code is final, 0 included; running the line as well would carry out the
        // command twice.
        if (done)
            return code;
    }
    XJString line = Line(command, name, all);
    // The name travels twice, quoted in the line and bare beside it: "view activate" with My View
    // gives the line view activate "My View" and the name My View.
    if (g_pHandler)
        return handler->Execute(line, nullptr, name ? *name : empty);
    return handler->ExecuteCommandLine(line);
}

unsigned int NGWorkspaceCommands::RunSwitch(const char* command, bool on)
{
    using namespace ng_workspace_commands;
    XJCommandHandlerBase* handler = GetHandler();
    if (!handler)
        return 0;
    // Other switches, or a missing result module, go on as a line such as "result autoapply on".
    if (!g_pHandler && NGGetResultModule() && Is(command, "result autoapply"))
        return NGGetResultModule()->Autoapply(on ? 1 : 0);
    XJString line(command);
    line += on ? " on" : " off";
    if (g_pHandler)
        return handler->Execute(line, nullptr, XJString(on ? "on" : "off"));
    return handler->ExecuteCommandLine(line);
}
