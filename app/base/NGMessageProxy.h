// The texts of the client-server layer reach the user through the
// notification hub. The report-builder client's proxy shows a refused
// connection as a warning line only (the builder may simply not run yet);
// the remote data interface's proxy reports every error.
#ifndef NGMESSAGEPROXY_H
#define NGMESSAGEPROXY_H

#include "XJQCSMessageProxy.h"

class NGMessageProxy : public XJQCSMessageProxy
{
  public:
    void InfoMessage(const XJString& text) override;
    void ErrorMessage(const XJString& text) override;
    void ProgressMessage(const XJString& text) override;
};

class NGRMXMessageProxy : public XJQCSMessageProxy
{
  public:
    void InfoMessage(const XJString& text) override;
    void ErrorMessage(const XJString& text) override;
    void ProgressMessage(const XJString& text) override;
};

// The one proxy of the remote data interface, made on first use.
NGRMXMessageProxy* NGGetRMXMessageProxy();

#endif
