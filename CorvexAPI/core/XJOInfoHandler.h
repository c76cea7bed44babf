// How the engine talks to whoever hosts it: the info handler takes messages
// meant for the user (information, debug information, warnings), the
// progress reporter takes percentages and status texts of long operations
// and answers whether the user wants to stop. The engine's own versions
// write to standard error or do nothing; the application installs
// subclasses. Callers reach both through static functions that accept a
// null pointer, so an operation without a reporter just runs silently.
#ifndef XJOINFOHANDLER_H
#define XJOINFOHANDLER_H

#include "XJOObject.h"
#include "XJOString.h"
#include "XJOValueTypes.h"

class XJInfoHandler : public XJObject
{
  public:
    enum MessageType
    {
        kInfo = 0,
        kDebugInfo = 1,
        kWarning = 10
    };

    XJInfoHandler();
    ~XJInfoHandler() override;

    // Writes "INFO: ", "INFO_D: " or "WARNING: " and the text to standard
    // error, only while enabled. Other types pass without a prefix: the
    // application's handler gives them their own meaning.
    virtual void ShowMessage(int type, const XJString& text);

    static void Info(XJInfoHandler* handler, const char* format, ...)
        __attribute__((format(printf, 2, 3)));
    // Formats nothing while debug output is off.
    static void DebugInfo(XJInfoHandler* handler, const char* format, ...)
        __attribute__((format(printf, 2, 3)));
    static void Warning(XJInfoHandler* handler, const char* format, ...)
        __attribute__((format(printf, 2, 3)));
    static void InfoText(XJInfoHandler* handler, const XJString& text);
    static void DebugInfoText(XJInfoHandler* handler, const XJString& text);
    static void WarningText(XJInfoHandler* handler, const XJString& text);
    static void Post(XJInfoHandler* handler, int type, const XJString& text);

    // The names other engine units know these entries by: a ready text, or
    // a format and its arguments.
    static void PostInfo(XJInfoHandler* handler, const XJString& text) { InfoText(handler, text); }
    static void PostDebugInfo(XJInfoHandler* handler, const XJString& text)
    {
        DebugInfoText(handler, text);
    }
    static void PostWarning(XJInfoHandler* handler, const XJString& text)
    {
        WarningText(handler, text);
    }
    static void PostInfo(XJInfoHandler* handler, const char* format, ...)
        __attribute__((format(printf, 2, 3)));
    static void PostDebugInfo(XJInfoHandler* handler, const char* format, ...)
        __attribute__((format(printf, 2, 3)));
    static void PostWarning(XJInfoHandler* handler, const char* format, ...)
        __attribute__((format(printf, 2, 3)));

    void SetEnabled(bool on) { m_bEnabled = on; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetDebugEnabled(bool on) { m_bDebugEnabled = on; }
    bool IsDebugEnabled() const { return m_bDebugEnabled; }

  private:
    bool m_bEnabled;
    bool m_bDebugEnabled;
};

// Percentages reported by a step land in the current range of the 0..100
// scale; pushing a range maps it through the current one, so sub-steps
// nest without knowing where they sit.
class XJProgress : public XJObject
{
  public:
    XJProgress();
    ~XJProgress() override;

    // Percent of the whole scale.
    virtual void SetPercentImpl(int percent);
    virtual bool IsCancelledImpl();
    virtual void SetMessageImpl(const XJString& text);

    static bool IsCancelled(XJProgress* progress);
    static void Message(XJProgress* progress, const char* format, ...)
        __attribute__((format(printf, 2, 3)));
    static void MessageText(XJProgress* progress, const XJString& text);
    // p unchanged while the range is the whole scale (and for null).
    static int MapPercent(const XJProgress* progress, int p);
    static void SetPercent(XJProgress* progress, int p);
    // True, showing nothing, when the user has asked to stop.
    static bool SetPercentCheckCancel(XJProgress* progress, int p);
    static void SetStep(XJProgress* progress, int done, int total);
    // The range that was current; (0, 100) for null.
    static XJIntRange PushRange(XJProgress* progress, int from, int to);
    static XJIntRange PushRange(XJProgress* progress, const XJIntRange& range);
    static void PopRange(XJProgress* progress, const XJIntRange& saved);
    static int GetLevel(const XJProgress* progress);

    const XJIntRange& GetRange() const { return m_range; }

  private:
    XJIntRange m_range;
    int m_iLevel;
};

#endif
