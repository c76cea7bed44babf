#include "XJOCommandModuleBase.h"

#include "XJOCommandHandlerBase.h"
#include "XJOError.h"
#include "XJOPath.h"

#include <climits>
#include <cstdarg>

namespace XJCommandModuleImpl
{
const int kUnsetInt = INT_MAX;
const float kUnsetFloatAbove = 2.99e38f;

bool IsUnsetFloat(float value)
{
    return value > kUnsetFloatAbove;
}
} // namespace XJCommandModuleImpl

XJCommandModuleBase::XJCommandModuleBase()
    : XJObject("XJCommandModuleBase"), m_pAPIInstance(nullptr), m_pHandler(nullptr)
{
}

XJCommandModuleBase::~XJCommandModuleBase() {}

void XJCommandModuleBase::Init(XJCorvexAPIInstance* instance, XJCommandHandlerBase* handler)
{
    m_pAPIInstance = instance;
    m_pHandler = handler;
}

// ---------------------------------------------------------------------------
// Messages

unsigned int XJCommandModuleBase::PrintInfo(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    return m_pHandler ? m_pHandler->PrintInfo(text) : 256;
}

unsigned int XJCommandModuleBase::PrintWarning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    return m_pHandler ? m_pHandler->PrintWarning(text) : 256;
}

unsigned int XJCommandModuleBase::ReportError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    return m_pHandler ? m_pHandler->ReportError(text) : 16;
}

unsigned int XJCommandModuleBase::ReportErrorObject(XJErrorBase* holder, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    return m_pHandler ? m_pHandler->ReportErrorObject(holder, text) : 16;
}

unsigned int XJCommandModuleBase::ReportErrorArgs(const XJString& text, const XJString& details)
{
    return m_pHandler ? m_pHandler->ReportErrorArgs(text, details) : 16;
}

// ---------------------------------------------------------------------------
// Command log

char XJCommandModuleBase::Separator() const
{
    return m_pHandler ? m_pHandler->GetArgumentSeparator() : ' ';
}

void XJCommandModuleBase::LogArguments(const XJString& argumentText)
{
    if (m_pHandler)
        m_pHandler->LogCommand(argumentText);
}

void XJCommandModuleBase::LogCommand()
{
    LogArguments(XJString(""));
}

void XJCommandModuleBase::LogCommandInt(int a)
{
    LogArguments(XJString::Format("%d", a));
}

void XJCommandModuleBase::LogCommandFloat(float a)
{
    LogArguments(XJString::Format("%g", static_cast<double>(a)));
}

void XJCommandModuleBase::LogCommandInt2(int a, int b)
{
    LogArguments(XJString::Format("%d%c%d", a, Separator(), b));
}

void XJCommandModuleBase::LogCommandInt3(int a, int b, int c)
{
    const char s = Separator();
    LogArguments(XJString::Format("%d%c%d%c%d", a, s, b, s, c));
}

void XJCommandModuleBase::LogCommandInt4(int a, int b, int c, int d)
{
    const char s = Separator();
    LogArguments(XJString::Format("%d%c%d%c%d%c%d", a, s, b, s, c, s, d));
}

void XJCommandModuleBase::LogCommandIntIntFloat(int a, int b, float c)
{
    const char s = Separator();
    LogArguments(XJString::Format("%d%c%d%c%g", a, s, b, s, static_cast<double>(c)));
}

void XJCommandModuleBase::LogCommandIntFloatFloat(int a, float b, float c)
{
    const char s = Separator();
    LogArguments(
        XJString::Format("%d%c%g%c%g", a, s, static_cast<double>(b), s, static_cast<double>(c)));
}

void XJCommandModuleBase::LogCommandFloat2(float a, float b)
{
    LogArguments(
        XJString::Format("%g%c%g", static_cast<double>(a), Separator(), static_cast<double>(b)));
}

void XJCommandModuleBase::LogCommandFloatFloatInt(float a, float b, int c)
{
    const char s = Separator();
    LogArguments(
        XJString::Format("%g%c%g%c%d", static_cast<double>(a), s, static_cast<double>(b), s, c));
}

void XJCommandModuleBase::LogCommandFloat3(float a, float b, float c)
{
    const char s = Separator();
    LogArguments(XJString::Format("%g%c%g%c%g", static_cast<double>(a), s, static_cast<double>(b),
                                  s, static_cast<double>(c)));
}

void XJCommandModuleBase::LogCommandIntFloatInt3(int a, float b, int c, int d, int e)
{
    const char s = Separator();
    LogArguments(
        XJString::Format("%d%c%g%c%d%c%d%c%d", a, s, static_cast<double>(b), s, c, s, d, s, e));
}

void XJCommandModuleBase::LogCommandFormatted(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    LogArguments(text);
}

void XJCommandModuleBase::LogCommandQuoted(const XJString& text)
{
    XJString quoted(text);
    quoted.EncloseIn('"');
    LogArguments(quoted);
}

void XJCommandModuleBase::LogCommandOnOff(bool on)
{
    LogArguments(XJString(on ? "on" : "off"));
}

// ---------------------------------------------------------------------------
// Argument checks

bool XJCommandModuleBase::RefuseArgument(int argumentIndex, XJString text)
{
    if (argumentIndex > 0)
        text += XJString::Format(". Parameter: %d", argumentIndex);
    if (m_pHandler)
        m_pHandler->ReportError(text);
    return false;
}

bool XJCommandModuleBase::CheckIntRange(int argumentIndex, int value, int minimum, int maximum)
{
    using XJCommandModuleImpl::kUnsetInt;
    const bool hasMinimum = minimum != kUnsetInt;
    const bool hasMaximum = maximum != kUnsetInt;
    if ((!hasMinimum || value >= minimum) && (!hasMaximum || value <= maximum))
        return true;
    XJString text;
    if (!hasMinimum)
        text.SetFormat("Invalid integer specified : %d   Valid range <-inf, %d]", value, maximum);
    else if (!hasMaximum)
        text.SetFormat("Invalid integer specified : %d   Valid range [%d, inf>", value, minimum);
    else
        text.SetFormat("Invalid integer specified : %d   Valid range [%d, %d]", value, minimum,
                       maximum);
    return RefuseArgument(argumentIndex, text);
}

bool XJCommandModuleBase::GetIntArgument(int argumentIndex, int& value, int minimum, int maximum,
                                         int defaultValue)
{
    if (value == XJCommandModuleImpl::kUnsetInt)
        value = defaultValue;
    return CheckIntRange(argumentIndex, value, minimum, maximum);
}

bool XJCommandModuleBase::CheckFloatRange(int argumentIndex, bool lowerInclusive,
                                          bool upperInclusive, float value, float minimum,
                                          float maximum)
{
    const bool hasMinimum = !XJCommandModuleImpl::IsUnsetFloat(minimum);
    const bool hasMaximum = !XJCommandModuleImpl::IsUnsetFloat(maximum);
    const bool belowMinimum =
        hasMinimum && (value < minimum || (value == minimum && !lowerInclusive));
    const bool aboveMaximum =
        hasMaximum && (value > maximum || (value == maximum && !upperInclusive));
    if (!belowMinimum && !aboveMaximum)
        return true;
    const char* lower = lowerInclusive ? "[" : "<";
    const char* upper = upperInclusive ? "]" : ">";
    const double v = value;
    XJString text;
    if (!hasMinimum)
        text.SetFormat("Invalid float specified : %g   Valid range <-inf, %g%s", v,
                       static_cast<double>(maximum), upper);
    else if (!hasMaximum)
        text.SetFormat("Invalid float specified : %g   Valid range %s%g, inf>", v, lower,
                       static_cast<double>(minimum));
    else
        text.SetFormat("Invalid float specified : %g   Valid range %s%g, %g%s", v, lower,
                       static_cast<double>(minimum), static_cast<double>(maximum), upper);
    return RefuseArgument(argumentIndex, text);
}

bool XJCommandModuleBase::GetFloatArgument(int argumentIndex, float& value, bool lowerInclusive,
                                           bool upperInclusive, float minimum, float maximum,
                                           float defaultValue)
{
    if (XJCommandModuleImpl::IsUnsetFloat(value))
        value = defaultValue;
    return CheckFloatRange(argumentIndex, lowerInclusive, upperInclusive, value, minimum, maximum);
}

bool XJCommandModuleBase::CheckFileArgument(int argumentIndex, const XJString& fileName,
                                            bool forReading)
{
    if (fileName.IsBlank())
        return RefuseArgument(argumentIndex, XJString("No file name specified"));
    if (XJFileCheckAccess(fileName, forReading ? 0 : 1))
        return true;
    // The name goes in as an argument: a '%' in it is shown as it is.
    return RefuseArgument(argumentIndex,
                          XJString::Format(forReading ? "File not found or not accessible: %s"
                                                      : "Cannot write to file: %s",
                                           ~fileName));
}

bool XJCommandModuleBase::CheckFileArgumentDefault(int argumentIndex, XJString& fileName,
                                                   bool forReading, const XJString& defaultName)
{
    if (fileName.IsBlank())
        fileName = defaultName;
    return CheckFileArgument(argumentIndex, fileName, forReading);
}
