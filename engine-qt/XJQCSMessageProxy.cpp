/*
 * Echoes each text to the engine trace when echo is on. Formatted progress becomes finished text
 * first and then goes through the virtual ProgressMessage, so a host that overrides that method
 * receives it too.
 */
#include "XJQCSMessageProxy.h"

#include "XJOTrace.h"

#include <cstdarg>

XJQCSMessageProxy::XJQCSMessageProxy() : m_bFirst(false), m_bEcho(false) {}

XJQCSMessageProxy::~XJQCSMessageProxy() = default;

void XJQCSMessageProxy::Echo(const XJString& text) const
{
    if (m_bEcho)
        XJTracePrintString(text);
}

void XJQCSMessageProxy::InfoMessage(const XJString& text)
{
    Echo(text);
}

void XJQCSMessageProxy::ErrorMessage(const XJString& text)
{
    Echo(text);
}

void XJQCSMessageProxy::ProgressMessage(const XJString& text)
{
    Echo(text);
}

void XJQCSMessageProxy::ProgressMessageFormatted(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    ProgressMessage(text);
}
