/*
 * Runs command text: ExecuteCommandLine looks a line up in the command table, checks that the
 * command is available and passes it to Execute, while ExecuteCommandFile feeds it the lines of a
 * file. A nesting counter, raised and lowered by XJCommandHandlerCount, marks the outermost
 * command, whose ID supplies the word shown in errors and in the log. Messages go to the
 * instance's info handler. The Print methods return kStatusSuccess and the Report methods with a
 * status return kStatusError, so a command can return their result directly.
 */
#include "XJOCommandHandlerBase.h"

#include "XJOCommandTableBase.h"
#include "XJOCorvexAPIInstance.h"
#include "XJOError.h"
#include "XJOFile.h"
#include "XJOIdArrays.h"
#include "XJOInfoHandler.h"
#include "XJOOutputFile.h"

#include <cstdarg>
#include <new>

namespace XJCommandHandlerImpl
{
const char* const kIllegalToken = "!ILLEGAL_TOKEN";

XJInfoHandler* InfoHandlerOf(XJCorvexAPIInstance* instance)
{
    return instance ? instance->GetInfoHandler() : nullptr;
}
} // namespace XJCommandHandlerImpl

XJCommandHandlerBase::XJCommandHandlerBase(XJCorvexAPIInstance* instance)
    : XJObject("XJCommandHandlerBase"), m_pAPIInstance(instance), m_iCurrentCommandID(-1),
      m_iNestingLevel(0), m_bStopOnError(true), m_cArgumentSeparator(' '), m_pCommandTable(nullptr),
      m_pLogFile(nullptr)
{
}

// The handler owns its table and its log file; the instance is only pointed to.
XJCommandHandlerBase::~XJCommandHandlerBase()
{
    delete m_pCommandTable;
    m_pCommandTable = nullptr;
    delete m_pLogFile;
    m_pLogFile = nullptr;
}

// ---------------------------------------------------------------------------
// Execution

unsigned int XJCommandHandlerBase::ExecuteCommandLine(XJString& line)
{
    line.Trim(false);
    // Blank lines and lines starting with ! or # count as success, so they do not stop a command
    // file.
    if (line.IsEmpty() || (~line)[0] == '!' || (~line)[0] == '#')
        return kStatusSuccess;

    XJString argumentText;
    // A result of -2 means that several commands fit, any other negative value that none does.
    // Without a table the line counts as unrecognised.
    const int index = m_pCommandTable ? m_pCommandTable->FindCommand(line, &argumentText) : -1;
    if (index == -2)
    {
        ReportErrorFormatted("Ambiguous command: %s", ~line);
        return kStatusUnknownCommand;
    }
    // GetMatchedItem takes no argument and refers to the match FindCommand has just made, so it
    // must follow that call directly.
    XJCommandItem* item = index >= 0 ? m_pCommandTable->GetMatchedItem() : nullptr;
    if (!item)
    {
        ReportErrorFormatted("Unrecognized command: %s", ~line);
        return kStatusUnknownCommand;
    }

    int reason = 0;
    if (item->IsAvailable(&reason, true))
        return Execute(line, item, argumentText);
    // Reasons 2, 4 and 32 only warn and return kStatusSuccess, so a command file goes on past
    // them; 16 and the rest report an error.
    switch (reason)
    {
    case 16:
        ReportErrorFormatted("Disabled command: %s", ~line);
        return kStatusUnknownCommand;
    case 4:
        PrintWarningFormatted("Command not available in WINDOWS version!");
        return kStatusSuccess;
    case 32:
        PrintWarningFormatted("Command is obsolete and not longer in use!");
        return kStatusSuccess;
    case 2:
        PrintWarningFormatted("Command not available in UNIX version!");
        return kStatusSuccess;
    default:
        ReportErrorFormatted("Command not available: %s", ~line);
        return kStatusUnknownCommand;
    }
}

// passCount is how often the whole file runs. With 2, the first end of file makes passes 1, the
// file is rewound and lines count from 1 again; the second makes it 2 and the loop ends. With 0 or
// less the file is opened but no line runs.
unsigned int XJCommandHandlerBase::ExecuteCommandFile(const XJString& fileName, int passCount)
{
    XJASCIIFile file(fileName, XJ_FILE_READ);
    if (!file.Open())
        return ReportErrorFormattedObject(&file, "Could not find file %s", ~fileName);

    int passes = 0;
    int lineNumber = 0;
    XJString line;
    while (passCount > 0)
    {
        if (file.GetEof() || !file.ReadLine(line, -1))
        {
            // A stream that opens but cannot be read (a directory, an I/O
            // error) must not pass for a file that ran.
            if (file.HasError())
                return ReportErrorFormattedObject(&file, "Could not find file %s", ~fileName);
            if (++passes >= passCount || !file.SeekToStart())
                break;
            lineNumber = 0;
            continue;
        }
        ++lineNumber;
        line.Trim(false);
        // ExecuteCommandLine takes its argument by reference and trims it, so it gets a copy and
        // line keeps the text for the messages below.
        XJString copy(line);
        const unsigned int status = ExecuteCommandLine(copy);
        if (status < kStatusSuccess)
        {
            // Both messages below show the masked text, since a command line may carry secrets.
            const XJString shown = MaskSecrets(line);
            ReportErrorFormatted("Error executing command file: %s\nCommand: >%s", ~fileName,
                                 ~shown);
            // With the flag off, the failure is reported, the next line runs and the file still
            // ends with kStatusSuccess.
            if (m_bStopOnError)
            {
                file.Close();
                // A batch run is read from its error stream: say where the
                // file ended, so nobody waits for lines that never run.
                PrintWarningFormatted(
                    "Command file %s stopped at line %d because the command failed: %s\n"
                    "The lines after it were not run (\"commandfilestoponerror off\" runs on "
                    "past failing lines).",
                    ~fileName, lineNumber, ~shown);
                // Called last, once the file is closed and the warning is out.
                CommandFileStopped(fileName, lineNumber, status);
                return status;
            }
        }
    }
    file.Close();
    return kStatusSuccess;
}

// ---------------------------------------------------------------------------
// Lookups

int XJCommandHandlerBase::ParseCommand(const XJString& text, XJString& commandWord,
                                       XJString* argumentText)
{
    if (m_pCommandTable)
        return m_pCommandTable->ParseCommand(text, commandWord, argumentText, true);
    // Without a table no command word can be split off, so the whole text comes back as argument.
    commandWord = "";
    if (argumentText)
        *argumentText = text;
    return -1;
}

int XJCommandHandlerBase::GetMatchingCommandIDs(const XJString& text, XJIdNameArray& list)
{
    // Emptied first, so that -1 for a missing table also leaves an empty list.
    list.Free();
    return m_pCommandTable ? m_pCommandTable->GetMatchingCommandIDs(text, list, true) : -1;
}

int XJCommandHandlerBase::FindCommandsByWord(const XJString& word, XJIdNameArray& list)
{
    list.Free();
    return m_pCommandTable ? m_pCommandTable->FindCommandsByWord(word, list, true) : -1;
}

int XJCommandHandlerBase::GetNumCommands() const
{
    return m_pCommandTable ? m_pCommandTable->GetNumItems() : 0;
}

XJCommandItem* XJCommandHandlerBase::GetCommandItem(int index) const
{
    return m_pCommandTable ? m_pCommandTable->GetItem(index) : nullptr;
}

XJCommandItem* XJCommandHandlerBase::FindCommandItemByID(int id) const
{
    return m_pCommandTable ? m_pCommandTable->FindItemByID(id) : nullptr;
}

// ---------------------------------------------------------------------------
// Nesting

void XJCommandHandlerBase::BeginCommand()
{
    ++m_iNestingLevel;
}

// Leaving the outermost command clears its ID. Say command 5 runs command 9: at level 2 setting 9
// is ignored, leaving 9 goes back to level 1 with 5 kept, and leaving 5 resets the ID to -1 and
// the level to 0.
void XJCommandHandlerBase::EndCommand()
{
    if (m_iNestingLevel == 1)
        m_iCurrentCommandID = -1;
    --m_iNestingLevel;
}

// Takes effect only at level 1, so BeginCommand must come first; at level 0 the ID is ignored.
void XJCommandHandlerBase::SetCurrentCommandID(int id)
{
    if (m_iNestingLevel == 1)
        m_iCurrentCommandID = id;
}

XJString XJCommandHandlerBase::GetCurrentCommandWord() const
{
    const XJString illegal(XJCommandHandlerImpl::kIllegalToken);
    if (m_iCurrentCommandID < 0 || !m_pCommandTable)
        return illegal;
    return m_pCommandTable->GetTokenByID(m_iCurrentCommandID, illegal);
}

// ---------------------------------------------------------------------------
// Command log

bool XJCommandHandlerBase::OpenLogFile(const XJString& fileName, XJString* error)
{
    // The log grows while commands run, so it is written in place; only the
    // output guard's question comes first. A refused name leaves the log
    // that runs, and the file at the name, as they were.
    const XJString refusal = XJOutputRefusal(fileName);
    if (!refusal.IsBlank())
    {
        if (error)
            *error = refusal;
        return false;
    }
    delete m_pLogFile;
    m_pLogFile = new (std::nothrow) XJASCIIFile(fileName, XJ_FILE_WRITE);
    if (!m_pLogFile)
        return XJAllocationError("XJCommandHandlerBase::OpenLogFile()", "XJOCommandHandlerBase",
                                 __LINE__);
    m_pLogFile->Open();
    return !m_pLogFile->HasError();
}

// Succeeds without an open log as well. The pointer is cleared so that LogCommand and the
// destructor find no log.
bool XJCommandHandlerBase::CloseLogFile()
{
    if (m_pLogFile)
    {
        m_pLogFile->Close();
        delete m_pLogFile;
        m_pLogFile = nullptr;
    }
    return true;
}

// Writes one line per outermost command; commands run from within it are at level 2 or deeper and
// are skipped. The word comes from the current ID, so the call belongs after SetCurrentCommandID
// and before EndCommand.
void XJCommandHandlerBase::LogCommand(const XJString& argumentText)
{
    if (!m_pLogFile || m_iNestingLevel != 1)
        return;
    const XJString word = GetCurrentCommandWord();
    m_pLogFile->WriteString(XJString::Format("%s %s\n", ~word, ~argumentText));
    // Flushed at once so the log survives a crash of a later command.
    m_pLogFile->Flush();
}

XJString XJCommandHandlerBase::GetLogFileName() const
{
    return m_pLogFile ? m_pLogFile->GetFullPath() : XJString("");
}

// ---------------------------------------------------------------------------
// Messages and errors

void XJCommandHandlerBase::PostMessage(int type, const XJString& text)
{
    XJInfoHandler::Post(XJCommandHandlerImpl::InfoHandlerOf(m_pAPIInstance), type, text);
}

// With current word LOAD and text "No file", the message is an empty line, then ERROR in command:
// "LOAD", then LOAD: No file. Without a current command it is the bare text. Details and the
// error's description follow on new lines if present.
void XJCommandHandlerBase::ReportCommandError(const XJString& text, const XJString& details,
                                              const XJError* error)
{
    XJString message;
    if (m_iCurrentCommandID >= 0)
    {
        const XJString word = GetCurrentCommandWord();
        message = XJString("\nERROR in command: \"") + word + "\"";
        // The text goes in as an argument and not as the format, so a percent sign in it is
        // printed as it stands.
        message += XJString::Format("\n%s: %s", ~word, ~text);
    }
    else
    {
        message = text;
    }
    if (!details.IsBlank())
        message += XJString("\n") + details;
    // Code 0 stands for no error, so nothing is added for it.
    if (error && error->GetCode() != 0)
        message += XJString("\n") + error->GetDescription(true, -1);
    XJInfoHandler::Post(XJCommandHandlerImpl::InfoHandlerOf(m_pAPIInstance), kMessageInfo, message);
}

unsigned int XJCommandHandlerBase::PrintInfo(const XJString& text)
{
    PostMessage(kMessageInfo, text);
    return kStatusSuccess;
}

unsigned int XJCommandHandlerBase::PrintWarning(const XJString& text)
{
    PostMessage(kMessageWarning, text);
    return kStatusSuccess;
}

unsigned int XJCommandHandlerBase::PrintInfoFormatted(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    return PrintInfo(text);
}

unsigned int XJCommandHandlerBase::PrintWarningFormatted(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    return PrintWarning(text);
}

unsigned int XJCommandHandlerBase::ReportError(const XJString& text)
{
    ReportCommandError(text, XJString(""), nullptr);
    return kStatusError;
}

unsigned int XJCommandHandlerBase::ReportErrorArgs(const XJString& text, const XJString& details)
{
    ReportCommandError(text, details, nullptr);
    return kStatusError;
}

unsigned int XJCommandHandlerBase::ReportErrorFormatted(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    return ReportError(text);
}

unsigned int XJCommandHandlerBase::ReportErrorObject(XJErrorBase* holder, const XJString& text)
{
    XJError error;
    // A null holder is accepted; the message is then built from the text and the freshly
    // constructed error.
    if (holder)
        holder->GetError(error, true);
    ReportCommandError(text, XJString(""), &error);
    return kStatusError;
}

unsigned int XJCommandHandlerBase::ReportErrorFormattedObject(XJErrorBase* holder,
                                                              const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    return ReportErrorObject(holder, text);
}

// ---------------------------------------------------------------------------
// XJCommandHandlerCount

XJCommandHandlerCount::XJCommandHandlerCount(XJCommandHandlerBase* handler)
    : XJObject("XJCommandHandlerCount"), m_pHandler(handler)
{
    // Construction enters a command and destruction leaves it, so the level comes down again on
    // early returns and exceptions too. A null handler is accepted and nothing is counted.
    if (m_pHandler)
        m_pHandler->BeginCommand();
}

XJCommandHandlerCount::~XJCommandHandlerCount()
{
    // The handler is not owned and must outlive this object.
    if (m_pHandler)
        m_pHandler->EndCommand();
}
