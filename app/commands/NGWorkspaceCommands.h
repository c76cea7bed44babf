// How the workspace trees and pages run commands: straight into the
// command modules with names matched exactly, so that each action is
// logged and announced like the typed command. A handler set here (a
// recorder, say) gets the command lines instead.
#ifndef NGWORKSPACECOMMANDS_H
#define NGWORKSPACECOMMANDS_H

#include "XJOString.h"

class XJCommandHandlerBase;

namespace NGWorkspaceCommands
{
// Null: the application's own handler.
void SetHandler(XJCommandHandlerBase* handler);
XJCommandHandlerBase* GetHandler();

// "<command>" with the name (omitted when null); all: the command's "all"
// flag. 256 or 257 on success.
unsigned int Run(const char* command, const XJString* name, bool all = false);
inline unsigned int Run(const char* command, const XJString& name, bool all = false)
{
    return Run(command, &name, all);
}
inline unsigned int Run(const char* command)
{
    return Run(command, nullptr, false);
}
// "result autoapply" with on or off.
unsigned int RunSwitch(const char* command, bool on);
// The line a command gives in the log and to a recorder.
XJString Line(const char* command, const XJString* name, bool all);
} // namespace NGWorkspaceCommands

#endif
