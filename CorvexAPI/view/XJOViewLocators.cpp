// The two locators every view owns: a plane and a box the user drags with
// Ctrl and Shift held.
#include "XJOView.h"

#include "XJOLocator.h"

#include <new>

XJPlaneLocator* XJView::GetPlaneLocator()
{
    if (!m_planeLocator)
        m_planeLocator.Reset(new (std::nothrow) XJPlaneLocator);
    return m_planeLocator.Get();
}

XJBoxLocator* XJView::GetBoxLocator()
{
    if (!m_boxLocator)
        m_boxLocator.Reset(new (std::nothrow) XJBoxLocator);
    return m_boxLocator.Get();
}

void XJView::DrawLocators(XJDrawContext*) {}
