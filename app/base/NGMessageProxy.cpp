#include "NGMessageProxy.h"

#include "NGGlobals.h"
#include "NGUILink.h"

void NGMessageProxy::InfoMessage(const XJString& text)
{
    Echo(text);
    if (NGUILink* link = NGGetUILink())
        link->ShowInfo(text);
}

void NGMessageProxy::ErrorMessage(const XJString& text)
{
    Echo(text);
    NGUILink* link = NGGetUILink();
    if (!link)
        return;
    const XJString message = XJString("Error: ") + text;
    if (text.Contains(XJString("Connection Refused")))
        link->ShowWarning(message, false);
    else if (NGGetSuppressErrorDialog())
        // A command file that asked for no error boxes must not stop at
        // one because the builder could not be reached.
        link->WriteToMessageWindow(message, XJString(""), nullptr, nullptr);
    else
        link->ReportErrorText(message);
}

void NGMessageProxy::ProgressMessage(const XJString& text)
{
    Echo(text);
    if (NGUILink* link = NGGetUILink())
        link->ShowInfo(text);
}

void NGRMXMessageProxy::InfoMessage(const XJString& text)
{
    Echo(text);
    if (NGUILink* link = NGGetUILink())
        link->ShowInfo(text);
}

void NGRMXMessageProxy::ErrorMessage(const XJString& text)
{
    Echo(text);
    if (NGUILink* link = NGGetUILink())
        link->ReportErrorText(text);
}

void NGRMXMessageProxy::ProgressMessage(const XJString& text)
{
    Echo(text);
    if (NGUILink* link = NGGetUILink())
        link->ShowInfo(text);
}

NGRMXMessageProxy* NGGetRMXMessageProxy()
{
    static NGRMXMessageProxy proxy;
    return &proxy;
}
