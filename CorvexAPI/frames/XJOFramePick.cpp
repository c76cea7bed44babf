// Picking in a frame: the ray is taken into every mirror copy of the model,
// the parts (by draw style, as the ray mode asks) and the derived objects
// are tried, and the nearest hits come back in displayed positions.
#include "XJOFrame.h"

#include "XJODerivedObjects.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOMirrorHandler.h"
#include "XJOPart.h"
#include "XJOPick.h"

namespace XJFramePickImpl
{
enum
{
    kSurface = 0,
    kOutline = 3,
    kNotOutline = 7
};
} // namespace XJFramePickImpl

bool XJFrame::Pick(const XJRaySpecification& ray, XJPickResult& result)
{
    using namespace XJFramePickImpl;
    result.Clear();
    XJMirrorHandler* mirror = m_pFrameSet ? m_pFrameSet->GetMirrorHandler() : nullptr;
    const bool mirroring = mirror && mirror->IsEnabled();
    const int copies = mirroring ? mirror->GetNumPasses() + 1 : 1;
    XJMatrix4 master;
    const int reflections = mirroring && mirror->GetMasterPlaneMatrix(master) ? 2 : 1;
    bool any = false;
    for (int r = 0; r < reflections; ++r)
    {
        for (int c = 0; c < copies; ++c)
        {
            XJRaySpecification copy = ray;
            XJMatrix4 toWorld;
            toWorld.SetIdentity();
            if (r == 1)
                toWorld = master;
            if (c > 0)
            {
                XJMatrix4 pass;
                if (!mirror->GetPassMatrix(c - 1, pass))
                    continue;
                toWorld = toWorld * pass;
            }
            const bool moved = r == 1 || c > 0;
            if (moved)
            {
                XJMatrix4 inverse;
                if (!toWorld.GetInverse(inverse))
                    continue;
                copy.rayPoint.TransformPoint(inverse);
                copy.rayVect.TransformVector(inverse);
            }
            // This copy's hits are gathered apart, so that only they are
            // taken back into displayed positions.
            XJPickResult fresh;
            bool hit = false;
            switch (ray.iRayMode)
            {
            case 0:
                hit = PickParts(copy, fresh, kNotOutline);
                hit = PickParts(copy, fresh, kOutline) || hit;
                hit = PickDerivedObjects(copy, fresh) || hit;
                break;
            case 1:
            case 2:
                hit = PickParts(copy, fresh, kSurface);
                hit = PickDerivedObjects(copy, fresh) || hit;
                if (!hit)
                {
                    hit = PickParts(copy, fresh, kNotOutline);
                    if (ray.iRayMode == 2)
                        hit = PickParts(copy, fresh, kOutline) || hit;
                }
                break;
            case 3:
                hit = PickParts(copy, fresh, kSurface);
                hit = PickDerivedObjects(copy, fresh) || hit;
                break;
            case 4:
                hit = PickParts(copy, fresh, kNotOutline);
                hit = PickDerivedObjects(copy, fresh) || hit;
                break;
            case 5:
                hit = PickParts(copy, fresh, kNotOutline);
                if (!hit)
                    hit = PickParts(copy, fresh, kOutline);
                break;
            case 6:
                hit = PickDerivedObjects(copy, fresh);
                break;
            default:
                break;
            }
            if (!hit)
                continue;
            any = true;
            if (moved)
                for (int i = 0; i < fresh.GetNumItems(); ++i)
                    fresh.GetItem(i)->m_coordinate.TransformPoint(toWorld);
            result.KeepNearest(fresh);
        }
    }
    result.SetFrameID(GetFrameID());
    return any;
}

bool XJFrame::PickParts(const XJRaySpecification& ray, XJPickResult& result, int styleSelector)
{
    const XJViewSettings* noView = nullptr;
    bool any = false;
    for (int i = 0; i < GetNumParts(); ++i)
    {
        const XJPart* part = GetPart(i);
        if (!part)
            continue;
        const int style = part->GetDrawStyle(noView);
        const bool qualifies = styleSelector == XJFramePickImpl::kNotOutline
                                   ? style != XJFramePickImpl::kOutline
                                   : style == styleSelector;
        if (!qualifies)
            continue;
        XJPickResult fresh;
        if (part->Pick(ray, fresh))
        {
            any = true;
            result.KeepNearest(fresh);
        }
    }
    return any;
}

namespace XJFramePickDerivedImpl
{
// One list of display objects: each object's hits carry its key (its index
// in the list and its ID) and the modification count of the settings it was
// computed from, so that a selection can tell when the object changed.
template <class Object>
bool PickDisplayObjects(const XJOArray<Object*>& objects, const XJRaySpecification& ray,
                        XJPickResult& result)
{
    bool any = false;
    for (int i = 0; i < objects.GetNumItems(); ++i)
    {
        const Object* object = objects[i];
        if (!object)
            continue;
        XJPickResult fresh;
        if (!object->Pick(ray, fresh))
            continue;
        fresh.SetPartTypeItem(XJIntPair(i, object->GetID()));
        fresh.SetPartItemVersion(object->GetSettings().GetModificationCount());
        any = true;
        result.KeepNearest(fresh);
    }
    return any;
}

// The frame's display object of the part type at the index; null when
// there is none, as for an item that outlived its object.
const XJDisplayDerivedObject* DisplayObject(const XJFrame& frame, int partType, int index)
{
    if (index < 0)
        return nullptr;
    switch (partType)
    {
    case XJ_PICK_PART_ISO_SURFACE:
        return index < frame.GetNumDisplayIsoSurfaces() ? frame.GetDisplayIsoSurface(index)
                                                         : nullptr;
    case XJ_PICK_PART_CUT_PLANE:
        return index < frame.GetNumDisplayCutPlanes() ? frame.GetDisplayCutPlane(index) : nullptr;
    case XJ_PICK_PART_CUT_SURFACE:
        return index < frame.GetNumDisplayCutSurfaces() ? frame.GetDisplayCutSurface(index)
                                                         : nullptr;
    case XJ_PICK_PART_ISO_VOLUME:
        return index < frame.GetNumDisplayIsoVolumes() ? frame.GetDisplayIsoVolume(index)
                                                        : nullptr;
    default:
        return nullptr;
    }
}
} // namespace XJFramePickDerivedImpl

bool XJFrame::PickDerivedObjects(const XJRaySpecification& ray, XJPickResult& result)
{
    using XJFramePickDerivedImpl::PickDisplayObjects;
    bool any = PickDisplayObjects(m_displayCutPlanes, ray, result);
    any = PickDisplayObjects(m_displayCutSurfaces, ray, result) || any;
    any = PickDisplayObjects(m_displayIsoSurfaces, ray, result) || any;
    any = PickDisplayObjects(m_displayIsoVolumes, ray, result) || any;
    return any;
}

// A pick item names its frame and part by index; only the frame set can
// take those indices back to the part.
bool XJSelectItem::GetItemDirection(const XJFrameSet* frameSet, XJPartItem& out, int type,
                                    XJVector& direction) const
{
    if (!GetItemIDByType(out, type) || !frameSet)
        return false;
    const int f = m_frame.first;
    const XJFrame* frame = f >= 0 && f < frameSet->GetNumFrames() ? frameSet->GetFrame(f) : nullptr;
    const int p = m_part.first;
    const XJPart* part = frame && p >= 0 && p < frame->GetNumParts() ? frame->GetPart(p) : nullptr;
    return part && part->GetItemDirection(type, out, m_coordinate, direction);
}

int XJSelectItem::GetModelPartID(XJFrameSet* frameSet) const
{
    if (m_nPartType == XJ_PICK_PART_MODEL)
        return m_part.first;
    if (!frameSet || m_frame.first < 0 || m_frame.first >= frameSet->GetNumFrames())
        return -1;
    const XJFrame* frame = frameSet->GetFrame(m_frame.first);
    if (!frame)
        return -1;
    // A derived part carries the identity of the model part it was made
    // from; a trace has no such part, and its undefined identity stands for
    // any part of the frame.
    XJIdQuad identity;
    if (m_nPartType >= XJ_PICK_PART_ISO_SURFACE && m_nPartType <= XJ_PICK_PART_ISO_VOLUME)
    {
        const XJDisplayDerivedObject* object =
            XJFramePickDerivedImpl::DisplayObject(*frame, m_nPartType, m_partTypeItem.first);
        const int p = m_part.first;
        const XJPart* part =
            object && p >= 0 && p < object->GetNumParts() ? object->GetPart(p) : nullptr;
        if (!part)
            return -1;
        identity = part->GetPartIdentity();
    }
    const XJPart* model = frame->FindPart(identity);
    return model ? model->GetID() : -1;
}
