#include "XJONavigation.h"

XJNavigationHandler::XJNavigationHandler(XJView* view)
    : XJObject("XJNavigationHandler"), m_pView(view), m_rotationPoint(0.0f, 0.0f, 0.0f),
      m_bReset(false)
{
}

XJNavigationHandler::~XJNavigationHandler() {}

bool XJNavigationHandler::SetRotationPoint(const XJVector& point, int mode)
{
    if (mode != 0)
        return false;
    m_rotationPoint = point;
    return true;
}
