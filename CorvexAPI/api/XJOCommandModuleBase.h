// Base of a command module: a group of related commands that the command
// handler owns. Gives every command the same messages and statuses, the
// command-log forms of its arguments and the argument checks with their
// standard texts. An int argument that was not given holds 2147483647, a
// float one a value above 2.99e38; as range bounds these mean no bound.
#ifndef XJOCOMMANDMODULEBASE_H
#define XJOCOMMANDMODULEBASE_H

#include "XJOObject.h"
#include "XJOString.h"

class XJCommandHandlerBase;
class XJCorvexAPIInstance;
class XJErrorBase;

class XJCommandModuleBase : public XJObject
{
  public:
    XJCommandModuleBase();
    ~XJCommandModuleBase() override;

    XJCommandModuleBase(const XJCommandModuleBase&) = delete;
    XJCommandModuleBase& operator=(const XJCommandModuleBase&) = delete;

    void Init(XJCorvexAPIInstance* instance, XJCommandHandlerBase* handler);
    XJCorvexAPIInstance* GetAPIInstance() const { return m_pAPIInstance; }
    XJCommandHandlerBase* GetHandler() const { return m_pHandler; }

    // Messages: 256 for information and warnings, 16 for errors.
    unsigned int PrintInfo(const char* format, ...) __attribute__((format(printf, 2, 3)));
    unsigned int PrintWarning(const char* format, ...) __attribute__((format(printf, 2, 3)));
    unsigned int ReportError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    unsigned int ReportErrorObject(XJErrorBase* holder, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    unsigned int ReportErrorArgs(const XJString& text, const XJString& details);

    // The command back into the log; numbers are joined by the handler's
    // argument separator.
    void LogCommand();
    void LogCommandInt(int a);
    void LogCommandFloat(float a);
    void LogCommandInt2(int a, int b);
    void LogCommandInt3(int a, int b, int c);
    void LogCommandInt4(int a, int b, int c, int d);
    void LogCommandIntIntFloat(int a, int b, float c);
    void LogCommandIntFloatFloat(int a, float b, float c);
    void LogCommandFloat2(float a, float b);
    void LogCommandFloatFloatInt(float a, float b, int c);
    void LogCommandFloat3(float a, float b, float c);
    void LogCommandIntFloatInt3(int a, float b, int c, int d, int e);
    void LogCommandFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void LogCommandQuoted(const XJString& text);
    void LogCommandOnOff(bool on);

    // Argument checks: true when acceptable, else the standard text is
    // reported and false returned. argumentIndex > 0 names the parameter.
    bool CheckIntRange(int argumentIndex, int value, int minimum, int maximum);
    bool GetIntArgument(int argumentIndex, int& value, int minimum, int maximum, int defaultValue);
    bool CheckFloatRange(int argumentIndex, bool lowerInclusive, bool upperInclusive, float value,
                         float minimum, float maximum);
    bool GetFloatArgument(int argumentIndex, float& value, bool lowerInclusive, bool upperInclusive,
                          float minimum, float maximum, float defaultValue);
    bool CheckFileArgument(int argumentIndex, const XJString& fileName, bool forReading);
    bool CheckFileArgumentDefault(int argumentIndex, XJString& fileName, bool forReading,
                                  const XJString& defaultName);

  protected:
    XJCorvexAPIInstance* m_pAPIInstance; // not owned
    XJCommandHandlerBase* m_pHandler;    // not owned

  private:
    void LogArguments(const XJString& argumentText);
    // Reports the text as it is, with the parameter number when given.
    bool RefuseArgument(int argumentIndex, XJString text);
    char Separator() const;
};

#endif
