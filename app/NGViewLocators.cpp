// The view's plane and box locators as the application shows them: the
// plane over the whole model, the particle-trace box with its handles only
// while it can be dragged.
#include "NGView.h"

#include "NGGlobals.h"
#include "NGSettings.h"

#include "XJOLocator.h"

// Sets both kinds of handle together. It returns early only if both already match; with just one
// of them on, both are set again. A hidden box takes the new state without a redraw.
void NGView::SetBoxLocatorDraggable(bool on)
{
    XJBoxLocator* box = GetBoxLocator();
    if (!box || (box->GetShowCenterHandle() == on && box->GetShowCornerHandles() == on))
        return;
    box->SetShowCenterHandle(on);
    box->SetShowCornerHandles(on);
    if (m_bShowBoxLocator)
        RequestRedraw(false);
}

// Both handle kinds must be shown; a missing locator counts as not draggable.
bool NGView::IsBoxLocatorDraggable()
{
    XJBoxLocator* box = GetBoxLocator();
    return box && box->GetShowCenterHandle() && box->GetShowCornerHandles();
}

// Starts the box without handles, so it cannot be dragged until SetBoxLocatorDraggable(true).
void NGView::SetupBoxLocator()
{
    XJBoxLocator* box = GetBoxLocator();
    if (!box)
        return;
    box->SetFillColor(XJColorRGBA(0.0f, 0.0f, 1.0f, 0.125f));
    box->SetOutlineColor(XJColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
    box->SetHandleColor(XJColorF(0.75f, 0.75f, 0.75f));
    box->SetHighlightColor(XJColorF(1.0f, 1.0f, 0.0f));
    box->SetShowPoint(false);
    box->SetShowNormal(false, false);
    box->SetDrawOutline(true);
    box->SetDrawFilled(true);
    box->SetAxisLocks(false, false, false);
    box->SetShowCenterHandle(false);
    box->SetShowCornerHandles(false);
    // Stands as the radius when there is no settings object.
    int percent = 100;
    if (NGSettings* settings = NGGetSettings())
        settings->ReadInt(XJString("Preferences/BoxLocatorPickRadius"), percent);
    // A negative entry falls back to 100, since the cast would turn -1 into 4294967295. Zero is
    // kept.
    box->SetPickRadius(percent < 0 ? 100u : static_cast<uint32_t>(percent));
}

void NGView::DrawLocators(XJDrawContext* context)
{
    if (m_bShowPlaneLocator)
        if (XJPlaneLocator* plane = GetPlaneLocator())
            plane->DrawPlane(context, this, 3.4028235e38f);
    if (m_bShowBoxLocator)
        if (XJBoxLocator* box = GetBoxLocator())
            box->Draw(context, this);
}
