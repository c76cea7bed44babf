#include "NGInfoHandler.h"

#include "NGUILink.h"

NGInfoHandler::NGInfoHandler(NGUILink* link) : m_pUILink(link)
{
    SetClassName("NGInfoHandler");
}

NGInfoHandler::~NGInfoHandler() = default;

void NGInfoHandler::ShowMessage(int type, const XJString& text)
{
    if (m_pUILink)
        m_pUILink->ShowMessage(type, text, false);
}
