// What the navigation cube reads from the view it sits in; kept apart so the
// cube itself does not depend on the view.
#include "XJONavigationCube.h"

#include "XJOBackground.h"
#include "XJOView.h"

const int* XJNavigationCube::GetViewViewportSize() const
{
    return m_pView->GetViewportSize();
}

XJColor XJNavigationCube::GetBackgroundBehind() const
{
    const XJBackground& background = m_pView->GetBackground();
    return m_iAnchor == 0 || m_iAnchor == 1 ? background.GetTopLeftColor()
                                            : background.GetBottomLeftColor();
}
