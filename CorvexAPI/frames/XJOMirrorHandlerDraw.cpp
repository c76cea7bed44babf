/*
 * Draws the two mirror planes and the master plane, each only if its flag is set, as half
 * transparent squares. The frame's bounding box gives them their size and place, so nothing is
 * drawn while the frame has no valid box.
 */
#include "XJOBoundingBox.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOMirrorHandler.h"

// Without the frame there is no size to draw the planes at.
void XJMirrorHandler::DrawPlanes(XJDrawContext*) const {}

void XJMirrorHandler::DrawPlanes(XJDrawContext* dc, const XJFrame* frame) const
{
    if (!dc || !frame || !(m_abShowPlane[0] || m_abShowPlane[1] || m_bShowMaster))
        return;
    XJBoundingBox box;
    if (!frame->GetBoundingBox(box, 0, false, true, false) || !box.IsValid())
        return;
    const XJVector centre = box.GetCenter();
    const float size = box.GetMaxExtent();
    const auto draw = [&](const XJPlane& plane, const XJVector& orientation, const float rgba[4]) {
        XJVector normal(plane.a, plane.b, plane.c);
        // A plane whose coefficients give no direction is left out.
        if (!normal.Normalize())
            return;
        XJVector onPlane;
        // The box centre dropped onto the plane becomes the middle of the square, which keeps it
        // beside the model however far the plane reaches.
        plane.ProjectPoint(centre, onPlane);
        dc->DrawPlane(onPlane, normal, &orientation, true, rgba, size, size, m_fArrowSize, true,
                      nullptr, true);
    };
    static const float red[4] = {1.0f, 0.0f, 0.0f, 0.5f};
    static const float blue[4] = {0.0f, 0.0f, 1.0f, 0.5f};
    static const float green[4] = {0.0f, 1.0f, 0.0f, 0.5f};
    if (m_abShowPlane[0])
        draw(m_aPlanes[0], m_aOrientation[0], red);
    if (m_abShowPlane[1])
        draw(m_aPlanes[1], m_aOrientation[1], blue);
    if (m_bShowMaster)
        draw(m_master, m_masterOrientation, green);
}
