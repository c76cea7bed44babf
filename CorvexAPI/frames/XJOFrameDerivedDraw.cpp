// The frame's derived display objects on screen, before its parts and
// inside the frame set's clip planes.
#include "XJOFrame.h"

#include "XJOClipPlanes.h"
#include "XJOCutPlanePartAttributes.h"
#include "XJODerivedObjects.h"
#include "XJOFrameSet.h"

bool XJFrame::DrawDisplayCutPlanes(XJDrawContext* dc, const XJViewSettings* viewSettings,
                                   bool moving, bool interruptible)
{
    const int n = GetNumDisplayCutPlanes();
    if (!dc || n == 0)
        return true;
    XJCutPlaneManager* manager = m_pFrameSet ? m_pFrameSet->GetCutPlaneManager() : nullptr;
    // The frame switched the clip planes on; a plane's own clip plane
    // stays off while it is drawn.
    XJClipPlaneManager* clipPlanes = m_pFrameSet ? m_pFrameSet->GetClipPlaneManager() : nullptr;
    bool finished = true;
    for (int i = 0; i < n && finished; ++i)
    {
        if (CheckAbort(viewSettings, interruptible))
        {
            finished = false;
            break;
        }
        XJDisplayCutPlane* display = GetDisplayCutPlane(i);
        if (!display)
            continue;
        // The display array runs parallel to the manager's; the ID decides
        // should the two ever be out of step.
        int index = -1;
        if (manager)
        {
            index = i < manager->GetNumCutPlanes() && manager->GetCutPlane(i) &&
                            manager->GetCutPlane(i)->GetID() == display->GetID()
                        ? i
                        : manager->GetCutPlaneIndex(display->GetID());
        }
        const XJCutPlanePartAttributes* attributes =
            index >= 0 ? manager->GetCutPlanePartAttributes(index) : nullptr;
        if (attributes && !attributes->m_draw.m_bVisible)
            continue;
        const int clipID = display->GetCutPlane().GetAssociatedClipPlaneID();
        if (clipPlanes && clipID >= 0)
            clipPlanes->SetupClipPlane(dc, clipID, false);
        display->Draw(dc, viewSettings, moving, attributes);
        if (clipPlanes && clipID >= 0)
            clipPlanes->SetupClipPlane(dc, clipID, true);
    }
    return finished;
}

bool XJFrame::DrawDisplaySurfacesAndVolumes(XJDrawContext* dc, const XJViewSettings* viewSettings,
                                            bool moving, bool interruptible)
{
    if (!dc ||
        GetNumDisplayCutSurfaces() + GetNumDisplayIsoSurfaces() + GetNumDisplayIsoVolumes() == 0)
        return true;
    // Each part finds its attributes in the object's manager; an object the
    // user hid draws nothing there.
    bool finished = true;
    for (int i = 0; finished && i < GetNumDisplayCutSurfaces(); ++i)
    {
        finished = !CheckAbort(viewSettings, interruptible);
        XJDisplayCutSurface* display = finished ? GetDisplayCutSurface(i) : nullptr;
        if (display)
            display->Draw(dc, viewSettings, moving);
    }
    for (int i = 0; finished && i < GetNumDisplayIsoSurfaces(); ++i)
    {
        finished = !CheckAbort(viewSettings, interruptible);
        XJDisplayIsoSurface* display = finished ? GetDisplayIsoSurface(i) : nullptr;
        if (display)
            display->Draw(dc, viewSettings, moving);
    }
    for (int i = 0; finished && i < GetNumDisplayIsoVolumes(); ++i)
    {
        finished = !CheckAbort(viewSettings, interruptible);
        XJDisplayIsoVolume* display = finished ? GetDisplayIsoVolume(i) : nullptr;
        if (display)
            display->Draw(dc, viewSettings, moving);
    }
    return finished;
}
