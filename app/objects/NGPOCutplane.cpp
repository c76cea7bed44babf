/*
 * Carries property values between a view case's property pane and the engine cut plane with this
 * object's id. CreateCutPlane must have made that plane first, because ApplyValue and nearly every
 * branch of ReadValue begin by finding it through FindEngine. Point, normal, slider, axis and
 * angle are different views of one position and normal, so applying one refreshes the others
 * derived from it. Changes that move the plane, or its clip offset, then pass through
 * UpdateClipPlane and RefreshDisplayModel. The coordinate mode, axis, angle, clip plane id and
 * followed view live in this object instead and are read back from its members.
 */
#include "NGPOCutplane.h"

#include "NGGlobals.h"
#include "NGOCCutplane.h"
#include "NGPODerived.h"
#include "NGPropInfo.h"
#include "NGPropertiesCase.h"
#include "NGPropertiesView.h"

#include "XJOBoundingBox.h"
#include "XJOClipPlanes.h"
#include "XJOCutPlanePartAttributes.h"
#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJONavigation.h"
#include "XJOPart.h"
#include "XJOTolerance.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <cmath>

namespace ng_po_cutplane
{
using ng_po_derived::Appearance;

// Property ids, matched against GetPropertyID in ApplyValue, ReadValue and ApplyDependencies. The
// kColor here is a property id, while ng_po_derived::kColor is a role that also sizes the
// appearance table, so the qualifier matters wherever both are in reach.
enum
{
    kCoordType = 231,
    kPoint = 200,
    kNormal = 201,
    kSlider = 202,
    kAxis = 232,
    kAngle = 233,
    kFringe = 214,
    kContourLines = 229,
    kVectors = 216,
    kShowResultant = 238,
    kClip = 225,
    kClipOffset = 226,
    kClipViewID = 236,
    kClipViewDistance = 237,
    kGridVectors = 205,
    kGridLabels = 204,
    kGridLines = 203,
    kSpacingMode = 208,
    kSpacing = 209,
    kOffsetI = 210,
    kOffsetJ = 211,
    kRotation = 212,
    kVisibleOnly = 206,
    kVisible = 217,
    kShading = 222,
    kMesh = 219,
    kShowVectors = 207,
    kArrowHeads = 220,
    kDrawStyle = 218,
    kColor = 224,
    kDisplaceNodes = 234,
    kInfo = 230
};

// Update flags: regenerate and announce a changed result; the workspace
// tree and the property pane.
const int kResultFlags = 0x05;
const int kNameFlags = 0x60;
const float kPi = 3.1415927f;
// What a clip plane keeps behind its cut plane when nothing was applied.
const float kDefaultClipOffset = 0.0001f;

// By role: visible, smooth, mesh, vectors, arrow heads, shading, draw
// style, colour.
const int kAppearanceIDs[ng_po_derived::kColor + 1] = {
    kVisible, -1, kMesh, kShowVectors, kArrowHeads, kShading, kDrawStyle, kColor};

// True when the property is one of the shared appearance settings, with its role in the output.
// The table is indexed by role, so its order has to follow the roles in ng_po_derived; the -1
// marks the role for which a cut plane has no property.
bool AppearanceOf(int propertyID, ng_po_derived::Appearance* role)
{
    return ng_po_derived::FindAppearance(kAppearanceIDs, propertyID, role);
}

// The largest extent of the case's box, used to turn the clip offset from a share into a length.
// Without a valid box it is 0, which puts the clip plane exactly on the cut plane.
float ModelExtent(const XJFrameSet* frameSet)
{
    XJBoundingBox box;
    if (!frameSet || !frameSet->GetBoundingBox(box, 0, false, true, false) || !box.IsValid())
        return 0.0f;
    return box.GetMaxExtent();
}

// Where the line from c along d leaves the box.
XJVector ExitPoint(const XJBoundingBox& box, const XJVector& c, const XJVector& d)
{
    // Starts at the largest finite float so that the first real crossing replaces it. The smallest
    // crossing wins because the line leaves the box at the first face it meets.
    float t = 3.4028235e38f;
    const float lo[3] = {box.min.x, box.min.y, box.min.z};
    const float hi[3] = {box.max.x, box.max.y, box.max.z};
    const float cc[3] = {c.x, c.y, c.z};
    const float dd[3] = {d.x, d.y, d.z};
    for (int k = 0; k < 3; ++k)
    {
        // Only the face ahead in the direction of travel counts, and a zero component is skipped,
        // which also avoids dividing by it. For a box from (0,0,0) to (2,4,6), c = (1,2,3) and d =
        // (0,0,1), only z counts: t = (6 - 3) / 1 = 3 and the exit is (1,2,6).
        if (dd[k] > 0.0f)
            t = std::min(t, (hi[k] - cc[k]) / dd[k]);
        else if (dd[k] < 0.0f)
            t = std::min(t, (lo[k] - cc[k]) / dd[k]);
    }
    // No component moved, so d was zero; the result is then c itself.
    if (t > 3.0e38f)
        t = 0.0f;
    return c + d * t;
}

// Right-handed turn of v about the unit axis k by the angle in radians.
XJVector Rotate(const XJVector& v, const XJVector& k, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Rodrigues' formula, which holds only for a k of length 1. Turning (1,0,0) by 90 degrees
    // about (0,0,1) gives c = 0 and s = 1, leaving k x v = (0,1,0).
    return v * c + k.Cross(v) * s + k * (k.Dot(v) * (1.0f - c));
}
} // namespace ng_po_cutplane

// Starts in normal mode with the z axis, angle 0, no clip plane and no followed view. No engine
// plane is made here; CreateCutPlane does that under m_iID. The 32 is also the type number given
// to the sweep calls below.
NGPOCutplane::NGPOCutplane()
    : NGPropertiesObject(32), m_iClipPlaneID(-1), m_bNormalMode(true), m_axis(0.0f, 0.0f, 1.0f),
      m_fAngle(0.0f), m_iClipViewID(kNoClipView)
{
    SetClassName("NGPOCutplane");
}

NGPOCutplane::~NGPOCutplane() = default;

// Turns the reference direction about the axis; the plane spanned by axis and turned direction
// then has their cross product as normal. With axis (0,0,1) and angle 0 the normal is (0,1,0); at
// 90 degrees the reference becomes (0,1,0) and the normal (-1,0,0). The output is written only on
// success.
bool NGPOCutplane::CylindricalNormal(const XJVector& axis, float angle, XJVector* normal)
{
    XJVector a = axis;
    if (!a.Normalize())
        return false;
    // A reference parallel to the axis spans no plane with it: x itself
    // and -x take y instead.
    const XJVector x(1.0f, 0.0f, 0.0f);
    // The axis has unit length here, so the cross product's length is the sine of its angle to x,
    // and the limit works for an axis typed at any length. The reference need not be perpendicular
    // to the axis, as its part along the axis drops out of the later cross product.
    const XJVector r = a.Cross(x).GetLength() < 1e-6f ? XJVector(0.0f, 1.0f, 0.0f) : x;
    const XJVector turned = ng_po_cutplane::Rotate(r, a, angle * ng_po_cutplane::kPi / 180.0f);
    XJVector n = a.Cross(turned);
    if (!n.Normalize())
        return false;
    *normal = n;
    return true;
}

// Looks the plane up by m_iID on each call, so no engine pointer is kept between calls. The
// outputs are set together at the end; on false the caller's variables are untouched.
bool NGPOCutplane::FindEngine(XJCutPlaneManager** manager, int* index, XJCutPlane** cutPlane,
                              XJCutPlanePartAttributes** attributes) const
{
    XJFrameSet* frameSet = GetFrameSet();
    XJCutPlaneManager* cutPlanes = frameSet ? frameSet->GetCutPlaneManager() : nullptr;
    if (!cutPlanes || !ng_po_derived::HasMetaData(frameSet))
        return false;
    const int i = cutPlanes->GetCutPlaneIndex(m_iID);
    if (i < 0)
        return false;
    XJCutPlane* record = cutPlanes->GetCutPlane(i);
    XJCutPlanePartAttributes* attrs = cutPlanes->GetCutPlanePartAttributes(i);
    if (!record || !attrs)
        return false;
    *manager = cutPlanes;
    *index = i;
    *cutPlane = record;
    *attributes = attrs;
    return true;
}

// Needs the object's id to be set, as the engine plane is added under it. When the manager, the
// plane or its attributes cannot be had, it returns without a report, and later ApplyValue calls
// refuse for want of the plane.
void NGPOCutplane::CreateCutPlane(const XJResultID& result, bool perNodeResult)
{
    XJFrameSet* frameSet = GetFrameSet();
    XJCutPlaneManager* manager = frameSet ? frameSet->GetCutPlaneManager() : nullptr;
    if (!manager)
        return;
    const int index = manager->Add(m_iID, false);
    XJCutPlane* cutPlane = index >= 0 ? manager->GetCutPlane(index) : nullptr;
    XJCutPlanePartAttributes* attributes =
        index >= 0 ? manager->GetCutPlanePartAttributes(index) : nullptr;
    if (!cutPlane || !attributes)
        return;
    // Without a valid box the plane keeps the position it got when it was added.
    XJBoundingBox box;
    if (frameSet->GetBoundingBox(box, 0, false, true, false) && box.IsValid())
        manager->SetPosition(index, box.GetCenter());
    // The true makes the spacing relative to the model's largest extent: 0.025 in a model 200 long
    // is a grid step of 5.
    cutPlane->SetGridSpacing(0.025f, true);
    attributes->m_vectors.SetDrawVectors(false);
    // A negative result id stands for no result, so fringe colours are drawn only from 0 upwards.
    attributes->m_fringes.SetDrawFringeColors(result.resultID >= 0);
    manager->SetMapScalarResultID(index, result);
    cutPlane->SetUsePerNodeScalarResult(perNodeResult);
    // Hands the frame generator's set mode on as the element filter. Without a generator the
    // filter is left alone.
    if (const XJFrameGenerator* generator = frameSet->GetFrameGenerator())
        manager->SetElementFilter(generator->GetSetModeMask(), generator->GetSetModeValue());
}

void NGPOCutplane::DeleteCutPlane()
{
    XJFrameSet* frameSet = GetFrameSet();
    XJCutPlaneManager* manager = frameSet ? frameSet->GetCutPlaneManager() : nullptr;
    if (!manager)
        return;
    manager->Remove(m_iID);
    if (m_iClipPlaneID != -1)
        if (XJClipPlaneManager* clipPlanes = frameSet->GetClipPlaneManager())
            clipPlanes->RemoveClipPlaneByID(m_iClipPlaneID);
    // Reset even where there was no clip plane manager, so that UpdateClipPlane returns at once
    // instead of searching for an id that is gone.
    m_iClipPlaneID = -1;
    // A sweep of this plane ends; a sweep of another plane goes on, its
    // frames dropping this one as they are drawn.
    NGPropertiesView::ObjectDeletedInSweeps(frameSet, 32, m_iID, ~GetName());
}

// The member and the property are changed together, because ReadValue takes the member and
// ApplyDependencies takes the property. With -1 in the property, the dependency step disables the
// clip view distance.
void NGPOCutplane::ReleaseClipView()
{
    m_iClipViewID = kNoClipView;
    if (NGPropVal* value = FindValue(ng_po_cutplane::kClipViewID))
        value->SetInt(kNoClipView, nullptr);
    ApplyDependencies(FindValue(ng_po_cutplane::kClipViewID));
}

void NGPOCutplane::LoadExtra(const TiXmlElement*)
{
    NGPropVal* value = FindValue(ng_po_cutplane::kClipViewID);
    const int stated = value ? value->GetInt() : 0;
    // A stated 0 becomes -1 while a stated 3 stays 3. The converted number is written back to the
    // property, since ApplyValue would take a 0 left there for the view with id 0.
    m_iClipViewID = stated > 0 ? stated : int(kNoClipView);
    if (value)
        value->SetInt(m_iClipViewID, nullptr);
}

// The plane is stored as n.x + d = 0, hence d = -n.p. With normal (0,0,1), position (0,0,5),
// extent 100 and offset 0.0001 the shift is 0.01, giving (0,0,1,-4.99).
void NGPOCutplane::PlaceClipPlane(XJClipPlane& clip, const XJCutPlane& cutPlane, float extent,
                                  float offset)
{
    XJVector n = cutPlane.GetNormal();
    XJVector p = cutPlane.GetPosition();
    // The sign of the offset is dropped, so the clip plane lies behind the cut plane for a
    // negative offset too. A zero normal has no direction to shift along and the position is used
    // as it is.
    if (n.Normalize())
        p = p - n * (extent * std::fabs(offset));
    clip.SetPlane(n.x, n.y, n.z, -n.Dot(p));
}

// Does nothing unless the object owns a clip plane and both planes can be found by id. It can
// therefore be called after any move without checking first.
void NGPOCutplane::UpdateClipPlane()
{
    XJFrameSet* frameSet = GetFrameSet();
    XJClipPlaneManager* clipPlanes = frameSet ? frameSet->GetClipPlaneManager() : nullptr;
    XJCutPlaneManager* cutPlanes = frameSet ? frameSet->GetCutPlaneManager() : nullptr;
    if (m_iClipPlaneID < 0 || !clipPlanes || !cutPlanes)
        return;
    XJClipPlane* clip = clipPlanes->FindClipPlane(m_iClipPlaneID);
    const int index = cutPlanes->GetCutPlaneIndex(m_iID);
    const XJCutPlane* cutPlane = index >= 0 ? cutPlanes->GetCutPlane(index) : nullptr;
    if (!clip || !cutPlane)
        return;
    // The offset is taken from the property because the engine does not keep it. That is why
    // applying kClipOffset only has to mark the plane as moved.
    const NGPropVal* offset = FindValue(ng_po_cutplane::kClipOffset);
    PlaceClipPlane(*clip, *cutPlane, ng_po_cutplane::ModelExtent(frameSet),
                   offset ? offset->GetFloat() : 0.0f);
}

// The sweep is told only after the refresh succeeded; on false a running sweep of this plane is
// left as it was.
bool NGPOCutplane::RefreshDisplayModel()
{
    XJFrameSet* frameSet = GetFrameSet();
    if (!ng_po_derived::RefreshDisplayModel(frameSet))
        return false;
    // A sweep of this plane was made for the old plane: it stops and its
    // frames go. A sweep of another plane (a clip-view plane follows the
    // camera at every draw) goes on.
    NGPropertiesView::ObjectChangedInSweeps(frameSet, 32, m_iID);
    return true;
}

// Applies the inverse of the part's transformation, so a typed model position becomes one in the
// part's own coordinates. For a part shifted by (10,0,0), the point (12,0,0) becomes (2,0,0),
// while a direction is not shifted. Without an active view, an attached part or an invertible
// matrix the vector comes back unchanged.
XJVector NGPOCutplane::ToAttachedPart(const XJCutPlane& cutPlane, const XJVector& v,
                                      bool point) const
{
    const XJView* view = NGGetActiveView();
    const XJFrame* frame = view ? view->GetCurrentFrame() : nullptr;
    const int partIndex = frame ? cutPlane.FindAttachedPart(*frame) : -1;
    if (partIndex < 0)
        return v;
    XJMatrix4 matrix;
    if (!frame->GetPart(partIndex)->GetEffectiveTransformationMatrix(matrix) || !matrix.Invert())
        return v;
    XJVector out = v;
    if (point)
        out.TransformPoint(matrix);
    else
        out.TransformVector(matrix);
    return out;
}

// Sets the engine normal from the axis and angle properties. In normal mode it has nothing to do
// and reports success; false means a property is missing or the axis is zero, and then the engine
// and the stored axis and angle keep their old values.
bool NGPOCutplane::ApplyCylindrical(XJCutPlaneManager& manager, int index)
{
    using namespace ng_po_cutplane;
    if (m_bNormalMode)
        return true;
    const NGPropVal* axisValue = FindValue(kAxis);
    const NGPropVal* angleValue = FindValue(kAngle);
    if (!axisValue || !angleValue)
        return false;
    const XJVector axis = axisValue->GetVector();
    const float angle = angleValue->GetFloat();
    XJVector normal;
    if (!CylindricalNormal(axis, angle, &normal))
        return false;
    manager.SetNormal(index, normal);
    // The engine holds only the resulting normal, so axis and angle are remembered here. They must
    // be stored before the refreshes, because ReadValue returns these members.
    m_axis = axis;
    m_fAngle = angle;
    RefreshValue(kSlider);
    RefreshValue(kAngle);
    RefreshValue(kAxis);
    RefreshValue(kNormal);
    return true;
}

// The slider is the plane's signed distance from the origin along its unit normal, n.p. Its range
// comes from the box corners nearest to where the normal through the centre leaves the box,
// forwards and backwards. For a box from (0,0,0) to (2,4,6) and normal (0,0,1) the range is 0 to
// 6. A zero normal leaves value and range unchanged.
void NGPOCutplane::ReadSlider(NGPropVal& value, const XJCutPlane& cutPlane, int* set) const
{
    *set = NGPropVal::kUnchanged;
    XJVector n = cutPlane.GetNormal();
    if (!n.Normalize())
        return;
    XJBoundingBox box;
    auto* slider = dynamic_cast<NGPropValFloat*>(&value);
    bool rangeMoved = false;
    if (slider && GetFrameSet() && GetFrameSet()->GetBoundingBox(box, 0, false, true, false) &&
        box.IsValid())
    {
        const XJVector c = box.GetCenter();
        XJVector ends[2];
        box.GetNearestCorner(ng_po_cutplane::ExitPoint(box, c, n), &ends[0]);
        box.GetNearestCorner(ng_po_cutplane::ExitPoint(box, c, -n), &ends[1]);
        const float a = n.Dot(ends[0]);
        const float b = n.Dot(ends[1]);
        // Compared before the new limits are stored, otherwise the change could no longer be seen.
        rangeMoved =
            slider->m_fSliderLow != std::min(a, b) || slider->m_fSliderHigh != std::max(a, b);
        slider->m_fSliderLow = std::min(a, b);
        slider->m_fSliderHigh = std::max(a, b);
    }
    value.SetFloat(n.Dot(cutPlane.GetPosition()), set);
    // The widget needs a new range even where the offset stayed.
    if (rangeMoved)
        *set = 0;
}

// The distance from the followed view's eye to the plane's position: eye (0,0,10) and position
// (0,0,4) give 6. Where no view is followed, or its camera cannot be read, the value passed in is
// returned so that the shown number stays.
float NGPOCutplane::ReadClipViewDistance(const XJCutPlane& cutPlane, float current) const
{
    XJViewManager* views = NGGetViewManager();
    const XJView* view = views && m_iClipViewID >= 0 ? views->FindViewByID(m_iClipViewID) : nullptr;
    XJVector eye;
    if (!view || !view->GetNavigationHandler() ||
        !view->GetNavigationHandler()->GetEyeVrpUp(&eye, nullptr, nullptr))
        return current;
    return (cutPlane.GetPosition() - eye).GetLength();
}

// Switches the spacing between a length and a share of the model. With extent 200, an absolute
// spacing of 5 becomes 0.025 relative, and 0.025 becomes 5 on the way back. False leaves both
// spacing and mode as they were.
bool NGPOCutplane::ApplyGridMode(XJCutPlane& cutPlane, bool relative)
{
    if (relative == cutPlane.GetGridSpacingIsRelative())
    {
        cutPlane.SetGridSpacing(cutPlane.GetGridSpacing(), relative);
        return true;
    }
    // The grid stays as it is: the spacing is turned into the other mode
    // by the largest extent of the first frame.
    XJFrameSet* frameSet = GetFrameSet();
    const XJFrame* frame =
        frameSet && frameSet->GetNumFrames() > 0 ? frameSet->GetFrame(0) : nullptr;
    XJBoundingBox box;
    const float spacing = cutPlane.GetGridSpacing();
    // A zero extent would be divided by, and a zero spacing carries no grid step to convert.
    if (!frame || !frame->GetBoundingBox(box, 0, false, true, false) || !box.IsValid() ||
        XJIsZero(spacing) || XJIsZero(box.GetMaxExtent()))
        return false;
    const float extent = box.GetMaxExtent();
    cutPlane.SetGridSpacing(relative ? spacing / extent : spacing * extent, relative);
    return true;
}

// Sends one property to the engine. Appearance roles are handled first and return early; the
// others go through the switch, which sets "moved" for changes of place and "flags" for changed
// results. Refused values return false before FinishApply, with a status word where the value
// itself is at fault.
bool NGPOCutplane::ApplyValue(int index, int* status, int* updateFlags)
{
    using namespace ng_po_cutplane;
    SetStatusWord(status, 0);
    if (updateFlags)
        *updateFlags = 0;
    XJCutPlaneManager* manager = nullptr;
    int cp = -1;
    XJCutPlane* cutPlane = nullptr;
    XJCutPlanePartAttributes* attributes = nullptr;
    NGPropVal* value = GetValue(index);
    if (!value)
        return false;
    if (!FindEngine(&manager, &cp, &cutPlane, &attributes))
        return Refuse("The cut plane was not found in the view case");
    XJFrameSet* frameSet = GetFrameSet();
    XJClipPlaneManager* clipPlanes = frameSet->GetClipPlaneManager();
    // The clip plane is remembered by id and its index is looked up anew on every call; -1 means
    // that none was found.
    int clipIndex = -1;
    if (m_iClipPlaneID != -1 && clipPlanes)
        clipIndex = clipPlanes->FindIndex(m_iClipPlaneID);

    const int id = value->GetPropertyID();
    int flags = 0;
    bool moved = false;
    Appearance role;
    if (AppearanceOf(id, &role))
    {
        bool changed = false;
        ng_po_derived::ApplyAppearance(*attributes, role, *value, &changed);
        // An appearance value equal to the engine's ends here as a success, without going through
        // FinishApply.
        if (!changed)
        {
            SetStatusWord(status, NGPropVal::kUnchanged);
            return true;
        }
        return FinishApply(value, true, 0, status, updateFlags);
    }
    switch (id)
    {
    case kCoordType:
        m_bNormalMode = value->GetInt() != 0;
        RefreshValue(kNormal);
        RefreshValue(kSlider);
        // Going to axis mode sets the normal from the axis and angle already in the properties. In
        // normal mode the same call leaves the plane alone, because the kAxis case acts only in
        // axis mode.
        ApplyValue(FindValueIndex(kAxis), nullptr, nullptr);
        break;
    case kPoint:
        // The slider and the clip view distance are computed from the position, so both are read
        // again.
        manager->SetPosition(cp, ToAttachedPart(*cutPlane, value->GetVector(), true));
        RefreshValue(kSlider);
        RefreshValue(kPoint);
        RefreshValue(kClipViewDistance);
        moved = true;
        break;
    case kNormal:
    {
        const XJVector normal = ToAttachedPart(*cutPlane, value->GetVector(), false);
        // A zero normal makes no plane: every point of the model would be on
        // it and its unit form is not a number.
        if (normal.GetLengthSquared() == 0.0f)
        {
            SetStatusWord(status, NGPropVal::kIllegal);
            return false;
        }
        manager->SetNormal(cp, normal);
        RefreshValue(kSlider);
        RefreshValue(kNormal);
        moved = true;
        break;
    }
    case kSlider:
    {
        XJVector n = cutPlane->GetNormal();
        if (!n.Normalize())
        {
            SetStatusWord(status, NGPropVal::kIllegal);
            return false;
        }
        const XJVector p = cutPlane->GetPosition();
        // Moves the plane along its normal only, by the difference between wanted and present
        // offset. With n = (0,0,1), p = (1,2,3) and a slider at 5, the step is 5 - 3 = 2 and the
        // new position is (1,2,5).
        manager->SetPosition(cp, p + n * (value->GetFloat() - n.Dot(p)));
        RefreshValue(kPoint);
        RefreshValue(kClipViewDistance);
        moved = true;
        break;
    }
    case kAxis:
    case kAngle:
        // In normal mode a new axis or angle stays in the property only; it takes effect when the
        // coordinate type is switched.
        if (!m_bNormalMode)
        {
            if (!ApplyCylindrical(*manager, cp))
            {
                SetStatusWord(status, NGPropVal::kIllegal);
                return false;
            }
            moved = true;
        }
        break;
    case kFringe:
    case kContourLines:
    case kVectors:
    {
        XJResultID result;
        // A result that cannot be resolved is turned away before anything is written, so the plane
        // goes on showing the former one.
        if (!ng_po_derived::ResolveResult(*this, value, id == kVectors ? 1 : 0, &result))
        {
            SetStatusWord(status, NGPropVal::kNotInSection);
            return false;
        }
        if (id == kFringe)
        {
            manager->SetMapScalarResultID(cp, result);
            attributes->m_fringes.SetDrawFringeColors(result.resultID >= 0);
        }
        else if (id == kContourLines)
        {
            manager->SetContourLinesResultID(cp, result);
            attributes->m_fringes.SetContourLines(result.resultID >= 0);
        }
        else
        {
            manager->SetMapVectorResultID(cp, result);
            cutPlane->SetComputeGrid(result.resultID >= 0 && attributes->m_bShowGridVectors);
        }
        flags = kResultFlags;
        break;
    }
    case kShowResultant:
        cutPlane->SetShowResultantVector(value->GetBool());
        break;
    case kClip:
        if (!value->GetBool())
        {
            // Uses the index found at the top of this call, so nothing may add or remove clip
            // planes in between.
            if (clipIndex >= 0)
                clipPlanes->RemoveClipPlane(clipIndex);
            m_iClipPlaneID = -1;
        }
        else
        {
            // An existing clip plane is reused, so switching clipping on twice does not make a
            // second one.
            if (clipIndex < 0 && clipPlanes)
            {
                const int made = clipPlanes->CreateClipPlane(-1);
                if (XJClipPlane* clip = made >= 0 ? clipPlanes->GetClipPlane(made) : nullptr)
                {
                    // Placed on the cut plane first; the id has to be stored before
                    // UpdateClipPlane below, which finds the clip plane by it and adds the offset.
                    PlaceClipPlane(*clip, *cutPlane, 0.0f, 0.0f);
                    m_iClipPlaneID = clip->GetID();
                }
            }
            UpdateClipPlane();
        }
        // Told in both branches, so that after switching off the cut plane holds -1 and not the id
        // of a removed clip plane.
        cutPlane->SetAssociatedClipPlaneID(m_iClipPlaneID);
        break;
    case kClipOffset:
        moved = true;
        break;
    case kClipViewID:
        // Any negative id is stored as kNoClipView; 0 is kept as a real view.
        m_iClipViewID = value->GetInt() >= 0 ? value->GetInt() : int(kNoClipView);
        break;
    case kClipViewDistance:
    {
        XJViewManager* views = NGGetViewManager();
        NGPropertiesView* view = NGPropertiesView::Of(
            views && m_iClipViewID >= 0 ? views->FindViewByID(m_iClipViewID) : nullptr);
        // The cut plane is not moved here: the followed view is asked to update it, and without
        // such a view only the property changes.
        if (view)
            view->UpdateClipViewCutplane();
        break;
    }
    case kGridVectors:
    case kGridLabels:
    case kGridLines:
        (id == kGridVectors  ? attributes->m_bShowGridVectors
         : id == kGridLabels ? attributes->m_bShowGridLabels
                             : attributes->m_bShowGridLines) = value->GetBool();
        // The grid is computed while at least one of its three displays is on. With only labels
        // shown, switching them off stops it.
        cutPlane->SetComputeGrid(attributes->m_bShowGridVectors || attributes->m_bShowGridLabels ||
                                 attributes->m_bShowGridLines);
        break;
    case kSpacingMode:
        // A spacing that cannot be converted leaves the mode as it was.
        ApplyGridMode(*cutPlane, value->GetInt() != 0);
        // Both are read back because the number changes with the mode, and because a failed
        // conversion must show the old mode again.
        RefreshValue(kSpacing);
        RefreshValue(kSpacingMode);
        break;
    case kSpacing:
        // The number is taken in the current mode: 0.05 is a twentieth of the model when relative,
        // a plain length otherwise.
        cutPlane->SetGridSpacing(value->GetFloat(), cutPlane->GetGridSpacingIsRelative());
        break;
    case kOffsetI:
        cutPlane->SetGridOffsetI(value->GetFloat());
        break;
    case kOffsetJ:
        cutPlane->SetGridOffsetJ(value->GetFloat());
        break;
    case kRotation:
        // The property is in degrees and the engine in radians, so 90 becomes about 1.5708.
        // ReadValue converts back.
        cutPlane->SetGridRotation(value->GetFloat() / 180.0f * kPi);
        break;
    case kVisibleOnly:
        cutPlane->SetVisiblePartsOnly(value->GetBool());
        break;
    case kDisplaceNodes:
        cutPlane->SetVectorResultAsDisplacement(value->GetBool());
        break;
    default:
        ReportError("Internal error applying properties.");
        return false;
    }
    // A new clip offset counts as a move although the cut plane stays put, so it also refreshes
    // the display and ends a sweep of this plane. The clip plane is placed before the refresh.
    if (moved)
    {
        if (clipIndex >= 0 || m_iClipPlaneID >= 0)
            UpdateClipPlane();
        RefreshDisplayModel();
    }
    return FinishApply(value, true, flags, status, updateFlags);
}

// Fills one property from the engine or from this object's members. A missing value counts as
// success with nothing changed, while a missing engine plane gives false, also with the status
// kUnchanged set at the start.
bool NGPOCutplane::ReadValue(int index, int* status)
{
    using namespace ng_po_cutplane;
    SetStatusWord(status, NGPropVal::kUnchanged);
    NGPropVal* value = GetValue(index);
    if (!value)
        return true;
    // The view the plane follows is the plane's own, not the engine's: the
    // value is made with 0, which is also a view's id, and is read from the
    // plane's record at once, engine or not.
    if (value->GetPropertyID() == kClipViewID)
    {
        SetStatusWord(status, 0);
        value->SetInt(m_iClipViewID, nullptr);
        return FinishRead(value, 0, status);
    }
    XJCutPlaneManager* manager = nullptr;
    int cp = -1;
    XJCutPlane* cutPlane = nullptr;
    XJCutPlanePartAttributes* attributes = nullptr;
    if (!FindEngine(&manager, &cp, &cutPlane, &attributes))
        return false;
    SetStatusWord(status, 0);
    XJClipPlaneManager* clipPlanes = GetFrameSet()->GetClipPlaneManager();
    const XJClipPlane* clip =
        clipPlanes && m_iClipPlaneID != -1 ? clipPlanes->FindClipPlane(m_iClipPlaneID) : nullptr;

    // Only these report whether they changed; every other read counts as a
    // change.
    int set = 0;
    const int id = value->GetPropertyID();
    Appearance role;
    if (AppearanceOf(id, &role))
        ng_po_derived::ReadAppearance(*attributes, role, *value, &set);
    else
        switch (id)
        {
        case kCoordType:
            value->SetInt(m_bNormalMode ? 1 : 0, nullptr);
            break;
        case kPoint:
            value->SetVector(cutPlane->GetPosition(), nullptr);
            break;
        case kNormal:
            value->SetVector(cutPlane->GetNormal(), nullptr);
            break;
        case kSlider:
            ReadSlider(*value, *cutPlane, &set);
            break;
        case kAxis:
            value->SetVector(m_axis, nullptr);
            break;
        case kAngle:
            value->SetFloat(m_fAngle, nullptr);
            break;
        case kFringe:
            ng_po_derived::ReadResult(*this, value, cutPlane->GetMappedScalarResultID());
            break;
        case kContourLines:
            ng_po_derived::ReadResult(*this, value, cutPlane->GetContourLinesResultID());
            break;
        case kVectors:
            ng_po_derived::ReadResult(*this, value, cutPlane->GetMappedVectorResultID());
            break;
        case kShowResultant:
            value->SetBool(cutPlane->GetShowResultantVector(), nullptr);
            break;
        case kClip:
            // Shown as on only if the owned clip plane still exists and is enabled, not merely
            // because an id is stored.
            value->SetBool(clip && clip->IsEnabled(), nullptr);
            break;
        case kClipOffset:
            // The engine keeps no offset: every read starts from the default.
            value->SetFloat(kDefaultClipOffset, nullptr);
            break;
        case kClipViewDistance:
            value->SetFloat(ReadClipViewDistance(*cutPlane, value->GetFloat()), nullptr);
            break;
        case kGridVectors:
            value->SetBool(attributes->m_bShowGridVectors, nullptr);
            break;
        case kGridLabels:
            value->SetBool(attributes->m_bShowGridLabels, nullptr);
            break;
        case kGridLines:
            value->SetBool(attributes->m_bShowGridLines, nullptr);
            break;
        case kSpacingMode:
            value->SetInt(cutPlane->GetGridSpacingIsRelative() ? 1 : 0, &set);
            break;
        case kSpacing:
            value->SetFloat(cutPlane->GetGridSpacing(), nullptr);
            break;
        case kOffsetI:
        case kOffsetJ:
        case kRotation:
        {
            if (auto* slider = dynamic_cast<NGPropValFloat*>(value))
                if (slider->m_fSliderLow == slider->m_fSliderHigh)
                {
                    slider->m_fSliderLow = id == kRotation ? 0.0f : -1.0f;
                    slider->m_fSliderHigh = id == kRotation ? 360.0f : 1.0f;
                }
            const float v = id == kOffsetI   ? cutPlane->GetGridOffsetI()
                            : id == kOffsetJ ? cutPlane->GetGridOffsetJ()
                                             : cutPlane->GetGridRotation() / kPi * 180.0f;
            value->SetFloat(v, nullptr);
            break;
        }
        case kVisibleOnly:
            value->SetBool(cutPlane->GetVisiblePartsOnly(), &set);
            break;
        case kDisplaceNodes:
            value->SetBool(cutPlane->GetVectorResultAsDisplacement(), &set);
            break;
        case kInfo:
        {
            // The tab shows the case's page of the cut plane as the active
            // view draws it; the command's text stays the object's own.
            const NGPropertiesCase* viewCase = NGPropertiesCase::Of(GetFrameSet());
            value->SetString(viewCase ? viewCase->GetCutPlaneInfo(m_iID) : XJString());
            break;
        }
        default:
            break;
        }
    return FinishRead(value, set, status);
}

// Enables or disables the properties that have a meaning only under another one's value. It does
// not touch the engine and accepts null, which ReleaseClipView relies on when the property is
// absent.
void NGPOCutplane::ApplyDependencies(NGPropVal* value)
{
    using namespace ng_po_cutplane;
    if (!value)
        return;
    switch (value->GetPropertyID())
    {
    case kVectors:
    {
        // Grid vectors, vectors and arrow heads need a vector result, and a negative id means
        // there is none.
        const bool on = value->GetResultID().resultID >= 0;
        SetValueEnabled(kGridVectors, on, true);
        SetValueEnabled(kShowVectors, on, true);
        SetValueEnabled(kArrowHeads, on, true);
        break;
    }
    case kClip:
        SetValueEnabled(kClipOffset, value->GetBool(), true);
        break;
    case kCoordType:
    {
        const bool normal = value->GetInt() == 1;
        SetValueEnabled(kNormal, normal, true);
        SetValueEnabled(kAxis, !normal, true);
        SetValueEnabled(kAngle, !normal, true);
        break;
    }
    case kClipViewID:
        // View 0 is a view like any other.
        SetValueEnabled(kClipViewDistance, value->GetInt() >= 0, true);
        break;
    default:
        break;
    }
}

void NGPOCutplane::ApplyName(int* updateFlags)
{
    // Adds to the flags the caller already has, unlike ApplyValue, which starts them from 0.
    if (updateFlags)
        *updateFlags |= ng_po_cutplane::kNameFlags;
    // The cut-plane area curves list the planes by name.
    NGOCCutplane::RefreshCurveLists();
}

// Builds the page from the frame being shown. If this plane is not drawn in that frame, area and
// resultant stay 0 and the page is still made; without a properties case the text is empty.
XJString NGPOCutplane::GetInfoText() const
{
    const NGPropertiesCase* viewCase = NGPropertiesCase::Of(GetFrameSet());
    if (!viewCase)
        return XJString();
    const XJFrame* frame = ng_po_derived::ShownFrame(GetFrameSet());
    const int slot = frame ? frame->FindDisplayCutPlane(m_iID) : -1;
    const XJDisplayCutPlane* shown = slot >= 0 ? frame->GetDisplayCutPlane(slot) : nullptr;
    float resultant = 0.0f, area = 0.0f;
    if (shown)
        viewCase->ComputeCutPlaneStatistics(*shown, &resultant, &area, nullptr, nullptr, nullptr);
    XJString rows = "<tr>";
    rows += viewCase->MakeLabelNumberCells(viewCase->Translate("Area:"), area);
    rows += "</tr>\n<tr>";
    rows += viewCase->MakeLabelNumberCells(viewCase->Translate("Resultant:"), resultant);
    rows += "</tr>\n";
    return ng_po_derived::InfoPage(*viewCase, "Cutting plane information", m_name, m_iID, rows,
                                   ng_po_derived::CollectStatistics(shown));
}
