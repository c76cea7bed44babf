/*
 * Hands each requested tick to Qt's event loop, which calls the application's slot by name; the
 * interval is read when SetTimer runs, so it must be set before.
 */
#include "NGUpdateAnimationTimerControl.h"

#include <QObject>
#include <QTimer>

#include <climits>

NGUpdateAnimationTimerControl::NGUpdateAnimationTimerControl(XJCorvexAPIInstance* instance)
    : XJTimerControl(instance), m_iInterval(0), m_pApplication(nullptr)
{
    SetClassName("NGUpdateAnimationTimerControl");
}

NGUpdateAnimationTimerControl::~NGUpdateAnimationTimerControl() = default;

bool NGUpdateAnimationTimerControl::SetInterval(unsigned int milliseconds)
{
    // The timer takes an int, so 3000000000 is held at INT_MAX rather than turning negative.
    m_iInterval = milliseconds > unsigned(INT_MAX) ? INT_MAX : int(milliseconds);
    return true;
}

bool NGUpdateAnimationTimerControl::SetTimer(bool)
{
    if (m_pApplication)
        QTimer::singleShot(m_iInterval, m_pApplication, SLOT(slotUpdateAnimation()));
    return true;
}

bool NGUpdateAnimationTimerControl::StopTimer(bool)
{
    return true;
}
