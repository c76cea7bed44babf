#include "NGCommandHandler.h"

#include "NGCommandIds.h"
#include "NGCommandItem.h"
#include "NGCommandTable.h"
#include "NGCommandVariables.h"
#include "NGGlobalOCManager.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGObjectClassManager.h"
#include "NGObjectKinds.h"
#include "NGPlotManager.h"
#include "NGUILink.h"
#include "NGViewCaseOCManager.h"

#include "XJOFile.h"
#include "XJOParamParser.h"

#include <QCoreApplication>
#include <QEvent>

#include <new>
#include <string>

namespace ng_command_handler
{
// The exit code of a program that a failed command ends.
const int kFailureExitCode = 1;

// Which argument field of a command holds a password, -1 for none.
int SecretFieldOf(int commandID)
{
    switch (commandID)
    {
    case kNGCmdDatabaseAdd:
        return 1;
    case kNGCmdExportXjfx:
        return 5;
    default:
        return -1;
    }
}
} // namespace ng_command_handler

NGCommandHandler::NGCommandHandler(XJCorvexAPIInstance* instance)
    : XJCommandHandlerBase(instance), m_bInitialised(false),
      m_bParseWithoutAvailabilityFilter(true), m_fPendingZoom(-1.0f), m_bNavigationPending(false),
      m_bSuppressErrorDialog(false), m_bExitOnError(false), m_bEndingOnError(false),
      m_iCommandFileDepth(0)
{
    SetClassName("NGCommandHandler");
    for (float& value : m_navigation)
        value = 0.0f;
    m_bStopOnError = true;
    m_cArgumentSeparator = ',';
}

NGCommandHandler::~NGCommandHandler() = default;

bool NGCommandHandler::Init()
{
    NGCommandModule* modules[] = {
        &m_project,    &m_database,  &m_plot,          &m_curve,        &m_view,       &m_viewcase,
        &m_result,     &m_scalar,    &m_vector,        &m_displacement, &m_part,       &m_cutplane,
        &m_isosurface, &m_isovolume, &m_particleTrace, &m_set,          &m_annotation, &m_export,
        &m_import,     &m_global,    &m_selection,     &m_animation,    &m_internal};
    for (NGCommandModule* module : modules)
        module->Init(m_pAPIInstance, this);

    delete m_pCommandTable;
    NGCommandTable* table = new (std::nothrow) NGCommandTable(0);
    m_pCommandTable = table;
    if (!table)
        return XJAllocationError("NGCommandHandler::Init", __FILE__, __LINE__);
    if (!table->Build())
        return false;

    // The object classes' own commands (select, rename, properties).
    XJCommandItemArray items;
    NGGlobalOCManager global;
    global.CreateObjectClasses();
    global.GetCommandItems(items, true);
    // Then the classes every view case holds, in the order a case makes them.
    NGViewCaseOCManager inCase;
    inCase.CreateObjectClasses();
    inCase.GetCommandItems(items, true);
    if (items.GetNumItems() > 0 && !table->AddCommandItems(items))
        return false;
    if (!table->Finalize())
        return false;
    m_bInitialised = true;
    return true;
}

NGCommandTable* NGCommandHandler::GetCommandTable() const
{
    return static_cast<NGCommandTable*>(m_pCommandTable);
}

unsigned int NGCommandHandler::Execute(const XJString& line, XJCommandItem* baseItem,
                                       const XJString& argumentText)
{
    (void)line;
    auto* item = static_cast<NGCommandItem*>(baseItem);
    XJParamParser parser(argumentText);
    parser.SetSeparator(m_cArgumentSeparator);
    parser.SetAllowQuotes(true);
    parser.SetRemoveQuotes(true);
    parser.SetCommand(item);

    // "| all" at the end applies an object-class command to every object.
    // The last bar counts, found from the end of the text.
    bool all = false;
    const int bar = parser.Find('|', -1, false);
    if (bar >= 1)
    {
        XJString tail = parser.Mid(bar + 1);
        tail.Trim();
        if (tail.ToLower() == "all")
        {
            XJString head = parser.Left(bar);
            head.Trim();
            parser.SetParams(head);
            all = true;
        }
    }

    const XJString expanded = NGExpandCommandVariables(parser, m_cArgumentSeparator);
    if (!expanded.IsEmpty())
        parser.SetParams(expanded);

    if (item->GetMinParams() > 0)
    {
        XJString first;
        if (!parser.GetFirstParam(first, false) || first.IsBlank())
        {
            ReportErrorFormatted("%s - Not enough parameters: %s", ~item->GetToken(),
                                 ~argumentText);
            return kStatusError;
        }
    }

    const unsigned reportedBefore = m_uErrorsReported;
    const unsigned int status = item->IsObjectClassCommand()
                                    ? ExecuteObjectClassCommand(item, parser, all)
                                    : ExecuteCommand(item, parser);
    if (status & kStatusNotAvailable)
    {
        ReportErrorFormatted("%s - Command is not available.", ~item->GetToken());
        return kStatusNotAvailable;
    }
    // Most operations give up on a parameter they cannot read and leave its
    // error in the parser; without this the user saw a failure and no reason.
    if (status < kStatusSuccess && m_uErrorsReported == reportedBefore && parser.HasError())
        ReportErrorObject(&parser, item->GetToken());
    if (status < kStatusSuccess && m_bExitOnError)
    {
        // The rest of a command file must not run on after the program was
        // told to end.
        m_bEndingOnError = true;
        m_global.Exit(ng_command_handler::kFailureExitCode);
    }
    return status;
}

unsigned int NGCommandHandler::ExecuteCommand(NGCommandItem* item, XJParamParser& parser)
{
    // The record's operation reads the parameters and runs the module.
    const NGCommandRun run = item->GetRun();
    return run ? run(*this, *item, parser) : static_cast<unsigned int>(kStatusNotAvailable);
}

unsigned int NGCommandHandler::ExecuteObjectClassCommand(NGCommandItem* item, XJParamParser& parser,
                                                         bool all)
{
    if (!RequireProject())
        return kStatusNotStarted;
    // Project-wide kinds live in the global manager, the others in the
    // active view case's.
    const int kind = item->GetObjectClassType();
    // Curve classes belong to the plots: the active plot's takes them.
    NGObjectClass* objectClass = kind == 2048                      ? NGGetActiveCurveClass()
                                 : (kind & kNGProjectObjectKinds) ? NGGetGlobalObjectClass(kind)
                                                                  : NGGetViewCaseObjectClass(kind);
    if (!objectClass)
        return kStatusNotStarted;
    return static_cast<unsigned int>(
        objectClass->ExecuteClassCommand(item->GetID(), XJString(parser), all));
}

unsigned int NGCommandHandler::ExecuteCommandFile(const XJString& fileName, int passCount)
{
    // A file that starts itself, directly or through others, stops here
    // instead of running out of stack.
    if (m_iCommandFileDepth >= kMaxCommandFileDepth)
    {
        ReportErrorFormatted("Command files nested more than %d deep: %s",
                             int(kMaxCommandFileDepth), ~fileName);
        return kStatusError;
    }
    ++m_iCommandFileDepth;
    const unsigned int status = XJCommandHandlerBase::ExecuteCommandFile(fileName, passCount);
    if (--m_iCommandFileDepth == 0)
        m_bEndingOnError = false;
    return status;
}

unsigned int NGCommandHandler::ExecuteCommandLine(XJString& line)
{
    if (m_bEndingOnError && m_iCommandFileDepth > 0)
        return kStatusSuccess;
    const unsigned int status = XJCommandHandlerBase::ExecuteCommandLine(line);
    // A command file runs without returning to the event loop: the events
    // its commands posted (queued calls, layout and update requests) and
    // what they handed to the loop to delete (panes, pages, finished
    // animations) are dealt with after each line, or a long run keeps every
    // one of them and each line walks a longer queue. Input, timers and
    // sockets still wait for the loop.
    if (m_iCommandFileDepth > 0 && QCoreApplication::instance())
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return status;
}

int NGCommandHandler::ParseCommand(const XJString& text, XJString& commandWord,
                                   XJString* argumentText)
{
    if (!m_pCommandTable)
        return XJCommandHandlerBase::ParseCommand(text, commandWord, argumentText);
    return m_pCommandTable->ParseCommand(text, commandWord, argumentText,
                                         !m_bParseWithoutAvailabilityFilter);
}

void NGCommandHandler::CommandFileStopped(const XJString& fileName, int lineNumber,
                                          unsigned int status)
{
    (void)fileName;
    (void)lineNumber;
    (void)status;
    // An unknown or incomplete command does not end the program when typed,
    // but a command file that it stopped under "exitonerror on" would leave
    // a batch run waiting for ever.
    if (m_bExitOnError && !m_bEndingOnError)
    {
        m_bEndingOnError = true;
        m_global.Exit(ng_command_handler::kFailureExitCode);
    }
}

XJString NGCommandHandler::MaskArgumentField(const XJString& arguments, int field)
{
    const std::string text(~arguments);
    size_t start = 0;
    int index = 0;
    bool quoted = false;
    for (size_t i = 0; i <= text.size(); ++i)
    {
        if (i < text.size() && text[i] == '"')
            quoted = !quoted;
        if (i < text.size() && (quoted || text[i] != ','))
            continue;
        if (index == field)
        {
            const std::string value = text.substr(start, i - start);
            if (value.find_first_not_of(" \t") == std::string::npos)
                return arguments;
            return XJString((text.substr(0, start) + " ********" + text.substr(i)).c_str());
        }
        ++index;
        start = i + 1;
    }
    return arguments;
}

XJString NGCommandHandler::MaskSecrets(const XJString& line)
{
    if (!m_pCommandTable)
        return line;
    XJString trimmed(line);
    trimmed.Trim(false);
    XJString arguments;
    if (m_pCommandTable->FindCommand(trimmed, &arguments) < 0)
        return line;
    const XJCommandItem* item = m_pCommandTable->GetMatchedItem();
    const int field = item ? ng_command_handler::SecretFieldOf(item->GetID()) : -1;
    if (field < 0)
        return line;
    const XJString masked = MaskArgumentField(arguments, field);
    if (masked == arguments)
        return line;
    // The command as typed up to its parameters, then the masked ones.
    const int keep = trimmed.GetLength() - arguments.GetLength();
    return keep > 0 ? trimmed.Left(keep) + masked : item->GetToken() + " " + masked;
}

bool NGCommandHandler::CloseLogFile()
{
    FlushPendingNavigationLog();
    return XJCommandHandlerBase::CloseLogFile();
}

void NGCommandHandler::LogCommand(const XJString& argumentText)
{
    FlushPendingNavigationLog();
    XJCommandHandlerBase::LogCommand(argumentText);
}

void NGCommandHandler::PostMessage(int type, const XJString& text)
{
    if (NGUILink* link = NGGetUILink())
        link->ShowMessage(type, text, false);
    else
        XJCommandHandlerBase::PostMessage(type, text);
}

void NGCommandHandler::ReportCommandError(const XJString& text, const XJString& details,
                                          const XJError* error)
{
    ++m_uErrorsReported;
    NGUILink* link = NGGetUILink();
    if (!link)
    {
        XJCommandHandlerBase::ReportCommandError(text, details, error);
        return;
    }
    const bool interactive = link->IsInteractive();
    // A box would hold a program that exit-on-error is about to end until
    // someone clicks it, which nobody does in a batch run.
    if (m_bSuppressErrorDialog || m_bExitOnError)
        link->SetInteractive(false);
    link->ReportError(text, details, error, m_iCurrentCommandID >= 0 ? this : nullptr);
    link->SetInteractive(interactive);
}

bool NGCommandHandler::RequireProject()
{
    if (NGGetProject())
        return true;
    ReportErrorFormatted("Cannot execute command, no project loaded");
    return false;
}

void NGCommandHandler::SetPendingNavigationLog(const float navigation[9], float zoom)
{
    for (int i = 0; i < 9; ++i)
        m_navigation[i] = navigation[i];
    m_fPendingZoom = zoom;
    m_bNavigationPending = true;
}

void NGCommandHandler::FlushPendingNavigationLog()
{
    if (!m_pLogFile || !m_bNavigationPending || m_iNestingLevel != 1 || !NGGetActiveView())
        return;
    const float* n = m_navigation;
    const XJString token =
        m_pCommandTable ? m_pCommandTable->GetTokenByID(kNGCmdViewLookat, XJString("view lookat"))
                        : XJString("view lookat");
    WriteLogText(token + " " +
                 XJString::Format("%f %f %f, %f %f %f, %f %f %f, %f\n", n[0], n[1], n[2], n[3],
                                  n[4], n[5], n[6], n[7], n[8], m_fPendingZoom));
    m_bNavigationPending = false;
}

void NGCommandHandler::LogReporterCommand(const XJString& text)
{
    // Ended with a line feed (unless the text brings one), so that the
    // next logged command starts a line of its own.
    XJString line = XJString("reporter ") + text;
    if (!line.Right(1).StartsWith(XJString("\n")))
        line += "\n";
    WriteLogText(line);
}

void NGCommandHandler::LogTransvalorCommand(const XJString& text)
{
    WriteLogText(XJString("transvalor ") + text + "\n");
}

void NGCommandHandler::WriteLogText(const XJString& text)
{
    if (!m_pLogFile)
        return;
    m_pLogFile->WriteString(text);
    m_pLogFile->Flush();
}
