// The view's plane and box locators as the application shows them: the
// plane over the whole model, the particle-trace box with its handles only
// while it can be dragged.
#include "NGView.h"

#include "NGGlobals.h"
#include "NGSettings.h"

#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"
#include "XJOLocator.h"

// Both kinds of handle change together, and if both already match nothing is redrawn. A hidden box
// still takes the new state, which shows the next time it is drawn.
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

// A box with just one kind of handle shown counts as not draggable.
bool NGView::IsBoxLocatorDraggable()
{
    XJBoxLocator* box = GetBoxLocator();
    return box && box->GetShowCenterHandle() && box->GetShowCornerHandles();
}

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
    int percent = 100;
    if (NGSettings* settings = NGGetSettings())
        settings->ReadInt(XJString("Preferences/BoxLocatorPickRadius"), percent);
    // A negative percentage falls back to 100: cast directly to unsigned, -1 would become a pick
    // radius of 4294967295.
    box->SetPickRadius(percent < 0 ? 100u : static_cast<uint32_t>(percent));
}

void NGView::DrawLocators(XJDrawContext* context)
{
    if (m_bShowPlaneLocator)
        if (XJPlaneLocator* plane = GetPlaneLocator())
            plane->DrawPlane(context, this, 3.4028235e38f);
    XJBoxLocator* box = m_bShowBoxLocator ? GetBoxLocator() : nullptr;
    if (!box || !context)
        return;
    // Seed points are computed again only when marked dirty. If that fails the spheres are
    // skipped, but the box is still drawn below.
    if (!m_bSeedPointsDirty || ComputeSeedPoints())
    {
        context->SetLighting(true);
        context->SetColorMaterial(true);
        const unsigned char red[3] = {255, 0, 0};
        context->SetColor3ub(red);
        // Lifted toward the eye so the box's faces do not hide them.
        XJVector toEye;
        context->GetViewDirection(toEye);
        toEye.Normalize();
        // The shift is 0.2 percent of the scene size, so it suits small and large models alike:
        // 0.2 units in a scene of size 100.
        const XJVector lift = toEye * (-0.002f * context->GetSceneSize());
        for (int i = 0; i < m_seedPoints.GetNumItems(); ++i)
        {
            const XJVector p = m_seedPoints[i] + lift;
            // The radius is scaled by the size of a pixel at that point, which keeps the spheres
            // about five pixels in radius at any zoom.
            XJDrawSphereAt(p, 8, 8, true, 5.0f * context->GetPixelSizeAt(p));
        }
    }
    box->Draw(context, this);
}
