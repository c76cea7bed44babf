// Where the client-server layer (the report-builder client, the remote data
// interface) sends its texts for the user: information, errors and
// progress. The host derives and routes them; this base drops them, after
// echoing each to the engine trace when asked.
#ifndef XJQCSMESSAGEPROXY_H
#define XJQCSMESSAGEPROXY_H

#include "XJOString.h"

class XJQCSMessageProxy
{
  public:
    XJQCSMessageProxy();
    virtual ~XJQCSMessageProxy();

    void SetFirstFlag(bool on) { m_bFirst = on; }
    bool GetFirstFlag() const { return m_bFirst; }
    void SetEcho(bool on) { m_bEcho = on; }
    bool GetEcho() const { return m_bEcho; }

    virtual void InfoMessage(const XJString& text);
    virtual void ErrorMessage(const XJString& text);
    virtual void ProgressMessage(const XJString& text);
    // The text is formatted before it is passed on, never used as a format
    // afterwards.
    void ProgressMessageFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));

  protected:
    // The trace echo every operation does first.
    void Echo(const XJString& text) const;

  private:
    bool m_bFirst;
    bool m_bEcho;
};

#endif
