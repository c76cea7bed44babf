// The overlays tell the view settings that own them about a change; kept
// apart so the overlays themselves do not depend on the settings.
#include "XJOAxisCross.h"
#include "XJOInfoBox.h"
#include "XJOViewLogo.h"
#include "XJOViewSettings.h"

void XJAxisCross::Notify()
{
    if (m_pOwner)
        m_pOwner->NotifyChanged();
}

void XJViewLogo::Notify()
{
    if (m_pOwner)
        m_pOwner->NotifyChanged();
}

void XJInfoBox::Notify()
{
    if (m_pOwner)
        m_pOwner->NotifyChanged();
}
