// Base of the text-command interpreter: runs command lines and command files
// against a command table, keeps the nesting of commands that run other
// commands, writes the outermost commands to a command log and reports
// through the engine's info handler. The application derives its handler,
// fills the table and runs the matched commands in Execute.
//
// Statuses: 256 and above is success; 16 an error was reported, 32 an
// unrecognised, ambiguous or disabled command, 64 not available.
#ifndef XJOCOMMANDHANDLERBASE_H
#define XJOCOMMANDHANDLERBASE_H

#include "XJOObject.h"
#include "XJOString.h"

class XJASCIIFile;
class XJCommandItem;
class XJCommandTableBase;
class XJCorvexAPIInstance;
class XJError;
class XJErrorBase;
class XJIdNameArray;

class XJCommandHandlerBase : public XJObject
{
  public:
    enum Status
    {
        kStatusSuccess = 256,
        // Done, with nothing changed (a query, a switch already so).
        kStatusUnchanged = 257,
        kStatusError = 16,
        // Not started, after the reason was reported (no project, no active
        // view, case or plot, no match).
        kStatusNotStarted = 17,
        kStatusUnknownCommand = 32,
        kStatusNotAvailable = 64
    };
    enum MessageType
    {
        kMessageInfo = 0,
        kMessageWarning = 10
    };

    explicit XJCommandHandlerBase(XJCorvexAPIInstance* instance);
    ~XJCommandHandlerBase() override;

    XJCommandHandlerBase(const XJCommandHandlerBase&) = delete;
    XJCommandHandlerBase& operator=(const XJCommandHandlerBase&) = delete;

    // Trims the line in place before matching it.
    virtual unsigned int ExecuteCommandLine(XJString& line);
    virtual unsigned int ExecuteCommandFile(const XJString& fileName, int passCount);
    virtual int ParseCommand(const XJString& text, XJString& commandWord, XJString* argumentText);
    virtual int GetMatchingCommandIDs(const XJString& text, XJIdNameArray& list);
    virtual int FindCommandsByWord(const XJString& word, XJIdNameArray& list);
    virtual void BeginCommand();
    virtual void EndCommand();
    virtual int GetNestingLevel() const { return m_iNestingLevel; }
    // Only the outermost command becomes the current one.
    virtual void SetCurrentCommandID(int id);
    virtual int GetCurrentCommandID() const { return m_iCurrentCommandID; }
    virtual XJString GetCurrentCommandWord() const;
    // False with the output guard's refusal (XJOOutputFile.h) in error, the
    // current log left running, when the name is refused.
    virtual bool OpenLogFile(const XJString& fileName, XJString* error = nullptr);
    virtual bool CloseLogFile();
    virtual bool IsLogging() const { return m_pLogFile != nullptr; }
    virtual void LogCommand(const XJString& argumentText);
    virtual XJString GetLogFileName() const;
    // The line as it may be shown or echoed: secrets typed with a command
    // (a password) replaced by a placeholder. The base knows none.
    virtual XJString MaskSecrets(const XJString& line) { return line; }
    // A command file stopped at a failing line (one-based) with its status.
    virtual void CommandFileStopped(const XJString& fileName, int lineNumber, unsigned int status)
    {
        (void)fileName;
        (void)lineNumber;
        (void)status;
    }
    // Runs one matched command: the whole trimmed line, its item and the
    // text after the command's words.
    virtual unsigned int Execute(const XJString& line, XJCommandItem* item,
                                 const XJString& argumentText) = 0;
    virtual void PostMessage(int type, const XJString& text);
    virtual void ReportCommandError(const XJString& text, const XJString& details,
                                    const XJError* error);

    int GetNumCommands() const;
    XJCommandItem* GetCommandItem(int index) const;
    XJCommandItem* FindCommandItemByID(int id) const;
    XJCommandTableBase* GetCommandTable() const { return m_pCommandTable; }
    XJCorvexAPIInstance* GetAPIInstance() const { return m_pAPIInstance; }

    void SetStopOnError(bool stop) { m_bStopOnError = stop; }
    bool GetStopOnError() const { return m_bStopOnError; }
    void SetArgumentSeparator(char separator) { m_cArgumentSeparator = separator; }
    char GetArgumentSeparator() const { return m_cArgumentSeparator; }

    unsigned int CommandNotAvailable() { return kStatusNotAvailable; }

    // Texts are shown as they are; only the formats of the Formatted forms
    // are read as formats.
    unsigned int PrintInfo(const XJString& text);
    unsigned int PrintWarning(const XJString& text);
    unsigned int PrintInfoFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));
    unsigned int PrintWarningFormatted(const char* format, ...)
        __attribute__((format(printf, 2, 3)));
    unsigned int ReportError(const XJString& text);
    unsigned int ReportErrorArgs(const XJString& text, const XJString& details);
    unsigned int ReportErrorFormatted(const char* format, ...)
        __attribute__((format(printf, 2, 3)));
    // Takes the holder's error out and reports it after the text.
    unsigned int ReportErrorObject(XJErrorBase* holder, const XJString& text);
    unsigned int ReportErrorFormattedObject(XJErrorBase* holder, const char* format, ...)
        __attribute__((format(printf, 3, 4)));

  protected:
    XJCorvexAPIInstance* m_pAPIInstance; // not owned
    int m_iCurrentCommandID;
    int m_iNestingLevel;
    bool m_bStopOnError;
    char m_cArgumentSeparator;
    // Created and filled by the subclass; deleted here.
    XJCommandTableBase* m_pCommandTable;
    XJASCIIFile* m_pLogFile;
};

// Scope of one command: every command opens one of these first.
class XJCommandHandlerCount : public XJObject
{
  public:
    explicit XJCommandHandlerCount(XJCommandHandlerBase* handler);
    ~XJCommandHandlerCount() override;

    XJCommandHandlerCount(const XJCommandHandlerCount&) = delete;
    XJCommandHandlerCount& operator=(const XJCommandHandlerCount&) = delete;

  private:
    XJCommandHandlerBase* m_pHandler; // not owned
};

#endif
