// The engine's messages (information, debug information, warnings) go to
// the message window through the notification hub instead of standard
// error.
#ifndef NGINFOHANDLER_H
#define NGINFOHANDLER_H

#include "XJOInfoHandler.h"

class NGUILink;

class NGInfoHandler : public XJInfoHandler
{
  public:
    // The hub is not owned.
    explicit NGInfoHandler(NGUILink* link);
    ~NGInfoHandler() override;

    void ShowMessage(int type, const XJString& text) override;
    void HandleMessage(int type, const XJString& text) { ShowMessage(type, text); }

  private:
    NGUILink* m_pUILink;
};

#endif
