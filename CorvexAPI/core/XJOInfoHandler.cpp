#include "XJOInfoHandler.h"

#include "XJOTrace.h"

#include <cstdarg>

XJInfoHandler::XJInfoHandler()
    : XJObject("XJInfoHandler"), m_bEnabled(false), m_bDebugEnabled(false)
{
}

XJInfoHandler::~XJInfoHandler() {}

void XJInfoHandler::ShowMessage(int type, const XJString& text)
{
    if (!m_bEnabled)
        return;
    const char* prefix = "";
    if (type == kInfo)
        prefix = "INFO: ";
    else if (type == kDebugInfo)
        prefix = "INFO_D: ";
    else if (type == kWarning)
        prefix = "WARNING: ";
    // The text goes out as it is: it may hold '%' from file names.
    XJTraceStderrf("%s%s", prefix, ~text);
}

void XJInfoHandler::Info(XJInfoHandler* handler, const char* format, ...)
{
    if (!handler)
        return;
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    handler->ShowMessage(kInfo, text);
}

void XJInfoHandler::DebugInfo(XJInfoHandler* handler, const char* format, ...)
{
    if (!handler || !handler->m_bDebugEnabled)
        return;
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    handler->ShowMessage(kDebugInfo, text);
}

void XJInfoHandler::Warning(XJInfoHandler* handler, const char* format, ...)
{
    if (!handler)
        return;
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    handler->ShowMessage(kWarning, text);
}

void XJInfoHandler::PostInfo(XJInfoHandler* handler, const char* format, ...)
{
    if (!handler)
        return;
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    handler->ShowMessage(kInfo, text);
}

void XJInfoHandler::PostDebugInfo(XJInfoHandler* handler, const char* format, ...)
{
    if (!handler || !handler->m_bDebugEnabled)
        return;
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    handler->ShowMessage(kDebugInfo, text);
}

void XJInfoHandler::PostWarning(XJInfoHandler* handler, const char* format, ...)
{
    if (!handler)
        return;
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    handler->ShowMessage(kWarning, text);
}

void XJInfoHandler::InfoText(XJInfoHandler* handler, const XJString& text)
{
    if (handler)
        handler->ShowMessage(kInfo, text);
}

void XJInfoHandler::DebugInfoText(XJInfoHandler* handler, const XJString& text)
{
    if (handler && handler->m_bDebugEnabled)
        handler->ShowMessage(kDebugInfo, text);
}

void XJInfoHandler::WarningText(XJInfoHandler* handler, const XJString& text)
{
    if (handler)
        handler->ShowMessage(kWarning, text);
}

void XJInfoHandler::Post(XJInfoHandler* handler, int type, const XJString& text)
{
    if (!handler || (type == kDebugInfo && !handler->m_bDebugEnabled))
        return;
    handler->ShowMessage(type, text);
}

// ---------------------------------------------------------------------------

XJProgress::XJProgress() : XJObject("XJProgress"), m_range(0, 100), m_iLevel(0) {}

XJProgress::~XJProgress() {}

void XJProgress::SetPercentImpl(int) {}

bool XJProgress::IsCancelledImpl()
{
    return false;
}

void XJProgress::SetMessageImpl(const XJString&) {}

bool XJProgress::IsCancelled(XJProgress* progress)
{
    return progress && progress->IsCancelledImpl();
}

void XJProgress::Message(XJProgress* progress, const char* format, ...)
{
    if (!progress)
        return;
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    progress->SetMessageImpl(text);
}

void XJProgress::MessageText(XJProgress* progress, const XJString& text)
{
    if (progress)
        progress->SetMessageImpl(text);
}

int XJProgress::MapPercent(const XJProgress* progress, int p)
{
    if (!progress)
        return p;
    const XJIntRange& range = progress->m_range;
    if (range.min == 0 && range.max == 100)
        return p;
    const float span = static_cast<float>(range.max) - static_cast<float>(range.min);
    return range.min + static_cast<int>(static_cast<float>(p) / 100.0f * span + 0.5f);
}

void XJProgress::SetPercent(XJProgress* progress, int p)
{
    if (progress)
        progress->SetPercentImpl(MapPercent(progress, p));
}

bool XJProgress::SetPercentCheckCancel(XJProgress* progress, int p)
{
    if (!progress)
        return false;
    if (progress->IsCancelledImpl())
        return true;
    progress->SetPercentImpl(MapPercent(progress, p));
    return false;
}

void XJProgress::SetStep(XJProgress* progress, int done, int total)
{
    if (!progress)
        return;
    // 64 bits: counts of millions of items times 100 overflow an int.
    const int percent =
        (total == 0 || done < 0)
            ? 100
            : static_cast<int>(static_cast<long long>(done) * 100 / static_cast<long long>(total));
    SetPercent(progress, percent);
}

XJIntRange XJProgress::PushRange(XJProgress* progress, int from, int to)
{
    if (!progress)
        return XJIntRange(0, 100);
    const XJIntRange saved = progress->m_range;
    const int mappedFrom = MapPercent(progress, from);
    const int mappedTo = MapPercent(progress, to);
    progress->m_range.Set(mappedFrom, mappedTo);
    ++progress->m_iLevel;
    return saved;
}

XJIntRange XJProgress::PushRange(XJProgress* progress, const XJIntRange& range)
{
    return PushRange(progress, range.min, range.max);
}

void XJProgress::PopRange(XJProgress* progress, const XJIntRange& saved)
{
    if (!progress)
        return;
    progress->m_range = saved;
    --progress->m_iLevel;
}

int XJProgress::GetLevel(const XJProgress* progress)
{
    return progress ? progress->m_iLevel : 0;
}
