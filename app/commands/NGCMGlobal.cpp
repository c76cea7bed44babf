/*
 * Carries out commands that change state outside the module: the command handler's log file and
 * error flags, the working directory, the MARC switches, the stored settings and the exit code of
 * the event loop. A command method opens an NGCommandScope with its id, checks what it needs,
 * makes the change and reports the outcome through PrintInfo or ReportError. Switches that can be
 * turned over are logged with their resulting value, so a replayed log reaches the same state.
 * Exit depends on its order: it logs itself, closes the log and then hands its code to
 * RequestEventLoopExit, which keeps the first code in file-level statics.
 */
#include "NGCMGlobal.h"

#include "NGCommandIds.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGSettings.h"

#include "XJQ3DMouse.h"

#include "XJOOutputFile.h"
#include "XJOPath.h"
#include "XJOStringArray.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QThread>

namespace ng_cm_global
{
const char* const kDefaultLogName = "crxpelta.pxc";

// The code of the first request to end the running loop, kept until the
// loop has returned.
bool s_bExitRequested = false;
// Holds a valid code only while s_bExitRequested is true. s_exitReset is the connection that
// clears that flag when the application is about to quit.
int s_iRequestedExitCode = 0;
QMetaObject::Connection s_exitReset;

const char* EnabledWord(bool on)
{
    return on ? "enabled" : "disabled";
}

// "*" turns the switch over; on and off set it.
bool Toggled(XJTristate value, bool current)
{
    // 255 is the value that stands for "*"; any other non-zero value means on. With current true,
    // 255 gives false, 1 gives true and 0 gives false.
    return value == 255 ? !current : value != 0;
}

XJString AbsolutePath(const XJString& path)
{
    // Source compares two file names in this form, so different spellings of one file match:
    // relative names become absolute and logs\a.txt becomes logs/a.txt. A path that cannot be made
    // absolute is still trimmed and has its slashes turned.
    XJString absolute;
    if (!XJFileMakeAbsolute(path, absolute))
        absolute = path;
    absolute.Trim();
    absolute.ReplaceChar('\\', '/');
    return absolute;
}
} // namespace ng_cm_global

NGCMGlobal::NGCMGlobal()
{
    SetClassName("NGCMGlobal");
}

NGCMGlobal::~NGCMGlobal() = default;

unsigned int NGCMGlobal::Log(const XJString& fileName)
{
    NGCommandScope scope(this, kNGCmdLog);
    const XJString name = fileName.IsBlank() ? XJString(ng_cm_global::kDefaultLogName) : fileName;
    // The log grows as commands run, so it is written in place; a file an
    // open database reads is never opened for it.
    const XJString refusal = XJOutputRefusal(name);
    // Tested before OpenLogFile, so a refused name returns without touching the log the handler
    // may have open.
    if (!refusal.IsBlank())
        return ReportError("%s", ~refusal);
    if (!m_pCommandHandler->OpenLogFile(name))
    {
        // A log that cannot be written is no log: nothing is kept open, and
        // logging did not start.
        m_pCommandHandler->CloseLogFile();
        return ReportError("Unable to create the command log file %s", ~name);
    }
    return PrintInfo("Started logging of commands to file: %s", ~name);
}

unsigned int NGCMGlobal::Nolog()
{
    NGCommandScope scope(this, kNGCmdNolog);
    m_pCommandHandler->CloseLogFile();
    return PrintInfo("Command file logging stopped.");
}

unsigned int NGCMGlobal::Source(const XJString& fileName)
{
    NGCommandScope scope(this, kNGCmdSource);
    // The same default as in Log, so log, nolog and source, all without a name, replay what was
    // just recorded.
    const XJString name = fileName.IsBlank() ? XJString(ng_cm_global::kDefaultLogName) : fileName;
    // Running the file that is being logged to would mean reading a file that grows with the
    // commands it runs. Both names go through AbsolutePath because one may be relative and the
    // other absolute.
    if (m_pCommandHandler->IsLogging() &&
        ng_cm_global::AbsolutePath(name) ==
            ng_cm_global::AbsolutePath(m_pCommandHandler->GetLogFileName()))
        return ReportError("Cannot load the current log file.");
    // Logged before the file runs, so this entry stands ahead of anything its commands add to the
    // log.
    LogCommandQuoted(name);
    PrintInfo("Executing command file %s...", ~name);
    m_pCommandHandler->ExecuteCommandFile(name, 1);
    return kStatusSuccess;
}

unsigned int NGCMGlobal::Commandfilestoponerror(XJTristate on)
{
    NGCommandScope scope(this, kNGCmdCommandfilestoponerror);
    // Any non-zero value is on, 255 included; unlike the switches that go through Toggled, the
    // current state plays no part.
    const bool value = on != 0;
    m_pCommandHandler->SetStopOnError(value);
    LogCommandOnOff(value);
    return PrintInfo("Stopping command file execution on an error is %s...",
                     ng_cm_global::EnabledWord(value));
}

unsigned int NGCMGlobal::Suppresserrordialog(XJTristate on)
{
    NGCommandScope scope(this, kNGCmdSuppresserrordialog);
    const bool value = on != 0;
    m_pCommandHandler->SetSuppressErrorDialog(value);
    LogCommandOnOff(value);
    return PrintInfo("Suppression error dialog on command failure is %s...",
                     ng_cm_global::EnabledWord(value));
}

unsigned int NGCMGlobal::Exitonerror(XJTristate on)
{
    NGCommandScope scope(this, kNGCmdExitonerror);
    const bool value = on != 0;
    m_pCommandHandler->SetExitOnError(value);
    LogCommand();
    return PrintInfo("Exit application on command failure is %s...",
                     ng_cm_global::EnabledWord(value));
}

unsigned int NGCMGlobal::Cd(const XJString& directory)
{
    NGCommandScope scope(this, kNGCmdCd);
    // The directory is logged only after the change has worked, so a failed cd leaves no entry to
    // replay.
    if (!XJFileChangeDirectory(directory))
        return ReportError("Error setting working directory to: %s", ~directory);
    PrintInfo("Working directory set to: %s", ~directory);
    LogCommandQuoted(directory);
    return kStatusSuccess;
}

unsigned int NGCMGlobal::Pwd()
{
    NGCommandScope scope(this, kNGCmdPwd);
    XJString directory;
    if (!XJFileGetCurrentDirectory(directory))
    {
        ReportError("Unable to obtain current working directory");
        return kStatusNotStarted;
    }
    PrintInfo("Current directory: %s", ~directory);
    LogCommand();
    return kStatusUnchanged;
}

unsigned int NGCMGlobal::Run(const XJString& program, const XJStringArray& arguments)
{
    NGCommandScope scope(this, kNGCmdRun);
    QStringList list;
    // Only for the message. Program conv with the arguments "a b" and "c" is shown as conv a b c,
    // while the process still receives two arguments from the list.
    XJString shown(program);
    for (int i = 0; i < arguments.GetNumItems(); ++i)
    {
        list.append(QString::fromLocal8Bit(~arguments[i]));
        shown += " ";
        shown += arguments[i];
    }
    // No shell: the program and each argument reach the process as they are.
    QProcess process;
    process.setProgram(QString::fromLocal8Bit(~program));
    process.setArguments(list);
    // The tool gets an empty standard input, so one that reads from it meets end of file instead
    // of waiting on this program's input.
    process.setStandardInputFile(QProcess::nullDevice());
    // Detached, so the command does not wait for the tool, and the tool lives on when the local
    // QProcess object is destroyed.
    process.startDetached();
    PrintInfo("Executing external tool: %s", ~shown);
    LogCommand();
    return kStatusUnchanged;
}

unsigned int NGCMGlobal::Exit(int exitCode)
{
    NGCommandScope scope(this, kNGCmdExit);
    // Must come before Nolog: once the log file is closed, the exit command could no longer be
    // written to it.
    LogCommand();
    if (m_pCommandHandler->IsLogging())
        Nolog();
    RequestEventLoopExit(exitCode);
    return kStatusUnchanged;
}

void NGCMGlobal::RequestEventLoopExit(int exitCode)
{
    using namespace ng_cm_global;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // The loop takes the code of the last request it was given; without a
    // loop running there is nothing to end and nothing to keep.
    if (QThread::currentThread()->loopLevel() == 0)
    {
        // Without a loop no aboutToQuit will follow to clear the flag, so it is cleared here;
        // otherwise the next loop's first request would pass for a repeat and get an old code.
        s_bExitRequested = false;
        QCoreApplication::exit(exitCode);
        return;
    }
    if (!s_bExitRequested)
    {
        s_bExitRequested = true;
        s_iRequestedExitCode = exitCode;
        // Drops the connection of an earlier request first, so that at most one reset is
        // connected. On a connection that was never made this does nothing.
        QObject::disconnect(s_exitReset);
        s_exitReset = QObject::connect(app, &QCoreApplication::aboutToQuit, app, []()
                                       {
                                           s_bExitRequested = false;
                                           QObject::disconnect(s_exitReset);
                                       });
    }
    // Passes the stored code, not the parameter: after a request with 1, a following exit with 0
    // still calls exit(1).
    QCoreApplication::exit(s_iRequestedExitCode);
}

unsigned int NGCMGlobal::MouseSettings(float rotation, float translation)
{
    NGCommandScope scope(this, kNGCmd3DConnexion3DMouseSettings);
    XJQ3DConnexion3DMouseHandler* mouse = NGGet3DMouseHandler();
    if (!mouse)
        return kStatusError;
    // A NaN fails this comparison as well, so it also leaves the sensitivity as it is.
    if (rotation <= 2.99e38f)
        mouse->SetRotationSensitivity(rotation);
    if (translation <= 2.99e38f)
        mouse->SetTranslationSensitivity(translation);
    // Read back so that the settings, the message and the log hold both values now in force. With
    // rotation 3e38 and translation 0.5, the log gets the current rotation in place of 3e38.
    const float r = mouse->GetRotationSensitivity();
    const float t = mouse->GetTranslationSensitivity();
    if (NGSettings* settings = NGGetSettings())
    {
        settings->WriteFloat(XJString("Preferences/3DConnexion3DMouseRotationSensitivity"), r);
        settings->WriteFloat(XJString("Preferences/3DConnexion3DMouseTranslationSensitivity"), t);
    }
    PrintInfo("3DConnexion 3D Mouse settings: Rot.Sens: %f, Transl. sens: %f", r, t);
    LogCommandFloat2(r, t);
    return kStatusSuccess;
}

unsigned int NGCMGlobal::MarcElementsetparts(XJTristate on)
{
    NGCommandScope scope(this, kNGCmdMarcElementsetparts);
    NGMARCSwitches& marc = NGGetMARCSwitches();
    if (!marc.useLegacyReader)
        return ReportError("This command is available for the legacy MARC reader only.");
    // A turned-over switch is logged as the on or off it ended in. Logging the request itself
    // would make a replay depend on the state it starts from.
    marc.elementSetParts = ng_cm_global::Toggled(on, marc.elementSetParts);
    LogCommandOnOff(marc.elementSetParts);
    return PrintInfo("MARC: Grouping of elements as parts based on element sets %s.",
                     ng_cm_global::EnabledWord(marc.elementSetParts));
}

unsigned int NGCMGlobal::MarcPrioritizefirstelementset(XJTristate on)
{
    NGCommandScope scope(this, kNGCmdMarcPrioritizefirstelementset);
    NGMARCSwitches& marc = NGGetMARCSwitches();
    if (!marc.useLegacyReader)
        return ReportError("This command is available for the legacy MARC reader only.");
    marc.firstElementSetPriority = ng_cm_global::Toggled(on, marc.firstElementSetPriority);
    LogCommandOnOff(marc.firstElementSetPriority);
    return PrintInfo("MARC: %s element set referring to an element has priority.",
                     marc.firstElementSetPriority ? "First" : "Last");
}

unsigned int NGCMGlobal::MarcUselegacyreader(XJTristate on)
{
    NGCommandScope scope(this, kNGCmdMarcUselegacyreader);
    NGMARCSwitches& marc = NGGetMARCSwitches();
    // Gates the two commands above: while this is off they report an error and change nothing, and
    // the values they set earlier stay stored.
    marc.useLegacyReader = ng_cm_global::Toggled(on, marc.useLegacyReader);
    LogCommandOnOff(marc.useLegacyReader);
    return PrintInfo("MARC: Usage of legacy reader %s.",
                     ng_cm_global::EnabledWord(marc.useLegacyReader));
}

unsigned int NGCMGlobal::MarcMentatlinearextrapolation(XJTristate on)
{
    NGCommandScope scope(this, kNGCmdMarcMentatlinearextrapolation);
    const bool value = on != 0;
    if (NGSettings* settings = NGGetSettings())
        settings->WriteBool(XJString("Marc/MentatLinearExpansion"), value);
    LogCommandOnOff(value);
    return PrintInfo("MARC: setting preference of Mentat linear extrapolation.");
}

unsigned int NGCMGlobal::OdbAutoconvert(XJTristate on)
{
    NGCommandScope scope(this, kNGCmdOdbAutoconvert);
    // Folds the input to three states: 0 and 1 are kept, and everything else becomes 255, which is
    // reported as user controlled.
    const XJTristate value = on == 0 || on == 1 ? on : 255;
    if (NGSettings* settings = NGGetSettings())
        settings->WriteTriState(XJString("AbaqusODB/AutoConvert"), value);
    return PrintInfo("ODB: Setting preference of ODB automatic conversion to %s.",
                     value == 1   ? "enabled"
                     : value == 0 ? "disabled"
                                  : "user controlled");
}
