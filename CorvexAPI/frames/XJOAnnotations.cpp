/*
 * Places annotations in the scene, draws them and tests them against pick rays. Each annotation
 * keeps one or more anchors, and both drawing and picking ask those anchors for positions in the
 * frame and for the eye they are given, so no position is cached between calls. An anchor that
 * cannot be placed answers with the undefined vector. Setters store their value and then touch the
 * manager, if there is one, so that the scene is drawn again. Number text goes through one checked
 * printf format, and most pick methods share the same ray-to-segment test.
 */
#include "XJOAnnotations.h"

#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetViewer.h"
#include "XJOInfoHandler.h"
#include "XJOBoundingBox.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJOPrimitives.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace XJAnnotationsImpl
{
// The common answer for "cannot be placed". It is set explicitly so that nothing depends on what a
// default vector holds; callers test for it with IsUndefined.
XJVector Undefined()
{
    XJVector v;
    v.SetUndefined();
    return v;
}

void CopyRGB(unsigned char* out, const unsigned char* in)
{
    // A null colour leaves the three stored bytes as they were; otherwise the caller must supply
    // at least three bytes.
    if (!in)
        return;
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
}

// A node of a part at true displacement scale, through its matrix; false
// when the frame does not hold the part or the node.
bool TrueScaleNode(const XJFrame* frame, const XJAnnotationAnchor& anchor, XJVector& out)
{
    XJPartItem item;
    if (!anchor.ResolveItem(frame, item))
        return false;
    // ResolveItem also answers true when there is no frame or no such part, so both are checked
    // again here before the node is read.
    const XJPart* part = frame ? frame->FindPart(item) : nullptr;
    if (!part || !part->GetNodePosition(out, item.itemIndex, false))
        return false;
    // A part without a matrix is not an error: its node position is used as it is.
    if (const XJMatrix4* m = part->GetTransformationMatrix())
        out.TransformPoint(*m);
    return true;
}

// The transformed item position of an anchor, when the frame gives one.
// Element and element-node anchors already stand where the eye sees them:
// the frame's position would put them back at the centroid or the node.
void Transformed(const XJFrame* frame, const XJAnnotationAnchor& anchor, XJVector& point)
{
    // The point is only written on success, so a caller fills it from GetPosition first and keeps
    // that value when the frame has nothing better.
    if (!frame || anchor.GetType() == 4 || anchor.GetType() == 5)
        return;
    XJVector offset = anchor.GetCoordinate();
    if (offset.IsUndefined())
        offset.SetUndefined();
    XJVector p;
    XJPartItem item;
    if (anchor.ResolveItem(frame, item) &&
        frame->GetItemPositionTransformed(anchor.GetType(), item, offset, p))
        point = p;
}
} // namespace XJAnnotationsImpl

// ---------------------------------------------------------------------------
// Anchor

namespace XJAnnotationsImpl
{
// Which kind of user id an anchor type's item index stands for: 1 a node,
// 4 an element, 0 none (polygons, parts and points have no user id).
int IdKind(int type)
{
    // BindItemID and ResolveItem use this to choose between node and element lookups; 0 turns the
    // id handling off and leaves the index alone in charge.
    return type == 1 ? 1 : type == 4 || type == 5 ? 4 : 0;
}
} // namespace XJAnnotationsImpl

// Records the user id behind the present index, so that ResolveItem can find the same item after
// the model has been renumbered. The index must still be right for this frame when this is called.
// With no frame, no part, an invalid item or a type without ids, the id already held is kept.
void XJAnnotationAnchor::BindItemID(const XJFrame* frame)
{
    const int kind = XJAnnotationsImpl::IdKind(m_iType);
    const XJPart* part =
        frame && kind && m_item.IsValid(m_iType) ? frame->FindPart(m_item) : nullptr;
    if (!part)
        return;
    SetItemID(kind == 1 ? part->GetNodeID(m_item.itemIndex, false)
                        : part->GetElementID(m_item.itemIndex, false));
}

// Treats the stored index as a hint and the id as the truth. Example: an anchor holds index 7 and
// id 500; if index 7 now carries id 498, the part is searched for 500 and out gets the index
// found, say 9. The stored item is not updated, so the search is repeated on each call while the
// index is stale. A true result does not prove that the part exists; callers look it up
// themselves.
bool XJAnnotationAnchor::ResolveItem(const XJFrame* frame, XJPartItem& out) const
{
    out = m_item;
    const int kind = XJAnnotationsImpl::IdKind(m_iType);
    const XJPart* part = frame && kind && m_iItemID >= 0 && m_item.IsValid(m_iType)
                             ? frame->FindPart(m_item)
                             : nullptr;
    // Without an id, or without the part, the index stands (or fails) as it is.
    if (!part)
        return true;
    // The usual case is an unchanged model, where this one comparison spares the search by id.
    const int at = kind == 1 ? part->GetNodeID(m_item.itemIndex, false)
                             : part->GetElementID(m_item.itemIndex, false);
    if (at == m_iItemID)
        return true;
    out.itemIndex = kind == 1 ? part->FindNodeIndex(m_iItemID) : part->FindElementIndex(m_iItemID);
    if (out.itemIndex >= 0)
        return true;
    // The method runs for every draw and pick, so without this flag the warning would repeat
    // endlessly. Giving the anchor a new item or id clears the flag again. The frame cannot be
    // null here, because a part was found through it.
    if (!m_bReportedGone)
    {
        m_bReportedGone = true;
        const XJFrameSet* frameSet = frame->GetFrameSet();
        XJInfoHandler::Warning(frameSet ? frameSet->GetInfoHandler() : nullptr,
                               "Annotation point: %s %d is no longer in part %d; it is not drawn",
                               kind == 1 ? "node" : "element", m_iItemID, int(m_item.partID));
    }
    return false;
}

// The eye matters only for types 4 and 5, whose position moves as the view turns. Other types take
// the plain position, which does not depend on the eye.
XJVector XJAnnotationAnchor::GetPosition(const XJFrame* frame, const XJVector& eye) const
{
    if (m_iType != 4 && m_iType != 5)
        return GetPlainPosition(frame);
    // An element is marked on the face the eye sees, not inside at its
    // centroid; an element node just in from its corner on that face.
    XJVector position = XJAnnotationsImpl::Undefined();
    XJPartItem item;
    // Validity is tested before ResolveItem because that method answers true for an invalid item
    // as well.
    const XJPart* part = frame && m_item.IsValid(m_iType) && ResolveItem(frame, item)
                             ? frame->FindPart(item)
                             : nullptr;
    if (!part)
        return position;
    // The result goes through a separate vector so that a failed lookup still returns the
    // undefined position, whatever was written to p.
    XJVector p;
    const bool placed =
        m_iType == 4 ? part->GetElementPositionToEye(item.itemIndex, eye, p, true)
                     : part->GetElementNodePositionToEye(item.itemIndex, item.itemSubIndex, eye, p);
    if (placed)
        position = p;
    return position;
}

// The position without regard to the eye. Types 11 and 12 need no frame at all, type 13 needs the
// frame with the matching ID, and the rest are looked up through the frame. The coordinate is
// handed along with the item, so for those types it is an input to the lookup and not the answer
// itself.
XJVector XJAnnotationAnchor::GetPlainPosition(const XJFrame* frame) const
{
    XJVector position = XJAnnotationsImpl::Undefined();
    switch (m_iType)
    {
    case 11:
    case 12:
        return m_coordinate;
    case 13:
        if (frame && frame->GetFrameID() == m_item.stateID)
            return m_coordinate;
        return position;
    default:
        break;
    }
    XJPartItem item;
    if (!m_item.IsValid(m_iType) || !frame || !ResolveItem(frame, item))
        return position;
    XJVector p;
    if (frame->GetItemPosition(m_iType, item, m_coordinate, p))
        position = p;
    return position;
}

// ---------------------------------------------------------------------------
// Base

XJAnnotation::XJAnnotation()
    : XJObject("XJAnnotation"), m_iID(-1), m_iCategoryID(0), m_bVisible(true), m_pManager(nullptr)
{
}

XJAnnotation::~XJAnnotation() = default;

// By default an annotation is never left out of the view; a derived class may override this with a
// real test.
bool XJAnnotation::IsInView(const XJVector&, const XJVector&, const XJPartitionerPlanes&, XJView*)
{
    return true;
}

void XJAnnotation::SetID(int id)
{
    m_iID = id;
    Touch();
}

void XJAnnotation::SetName(const XJString& name)
{
    m_name = name;
    Touch();
}

void XJAnnotation::SetCategoryID(int id)
{
    m_iCategoryID = id;
    Touch();
}

void XJAnnotation::SetVisible(bool visible)
{
    m_bVisible = visible;
    Touch();
}

void XJAnnotation::SetComment(const XJString& comment)
{
    m_comment = comment;
    Touch();
}

void XJAnnotation::SetHyperlinks(const XJStringArray& links)
{
    m_hyperlinks = links;
    Touch();
}

bool XJAnnotation::AddHyperlink(const XJString& link)
{
    return m_hyperlinks.Add(link);
}

void XJAnnotation::SetCreationTime(const XJString& time)
{
    m_creationTime = time;
    Touch();
}

void XJAnnotation::SetLabelStyle(const XJLabelStyle& style)
{
    m_labelStyle = style;
    Touch();
}

// Does nothing until a manager is set, so an annotation can be filled in freely before it is
// added. The setters call this even when the new value equals the old one.
void XJAnnotation::Touch()
{
    if (m_pManager)
        m_pManager->Touch();
}

XJString XJAnnotation::GetNumberFormat(const XJFrame* frame)
{
    // Each link from the frame to its view manager may be missing; the viewer is then asked with a
    // null manager, and the check below still guards whatever comes back.
    const XJFrameSet* frameSet = frame ? frame->GetFrameSet() : nullptr;
    const XJViewManager* views = frameSet ? frameSet->GetViewManager() : nullptr;
    XJString format = XJFrameSetViewer::Get().GetNumberFormat(views);
    // The format goes to printf with one double: anything else is refused.
    if (format.IsEmpty() || !XJDrawContext::IsSafeNumberFormat(~format))
        format = "%g";
    return format;
}

XJString XJAnnotation::FormatNumber(const XJFrame* frame, float value)
{
    return XJString::Format(~GetNumberFormat(frame), double(value));
}

// Turns a fraction of the view into a length at the given point, so that the pick margin follows
// the zoom. Without a draw context it is 0, and then only a ray passing exactly through the target
// hits.
float XJAnnotation::GetPickTolerance(XJView* view, const XJVector& point, float fraction)
{
    XJDrawContext* dc = XJFrameSetViewer::Get().GetDrawContext(view);
    return dc ? dc->GetViewFractionSize(point, fraction) : 0.0f;
}

// Must run before any early return in a pick method, so that a miss leaves the preset values and
// not leftovers from an earlier pick. Each out pointer may be null.
bool XJAnnotation::BeginPick(const XJRaySpecification& ray, int* item, XJVector* point,
                             float* distance)
{
    if (item)
        *item = -1;
    if (point)
        point->SetUndefined();
    if (distance)
        *distance = 1e30f;
    return ray.pView != nullptr;
}

// Finds the point of the segment nearest to the ray's line and accepts it when the gap is within
// the tolerance. Example: a (0,0,0), b (10,0,0), ray from (4,3,5) along (0,0,-1). Then bb = 0, d =
// -40, denom = 100 and s = 0.4, so closest is (4,0,0), t is 5 and the gap is 3: a hit only with a
// tolerance of 3 or more. The out values are written on a hit only.
bool XJAnnotation::PickSegment(const XJRaySpecification& ray, const XJVector& a, const XJVector& b,
                               float tolerance, XJVector* point, float* distance)
{
    if (a.IsUndefined() || b.IsUndefined())
        return false;
    XJVector dir = ray.rayVect;
    if (dir.GetLengthSquared() <= 0.0f)
        return false;
    // The formulas below assume a unit direction, and it also makes t a true length along the ray
    // whatever length the caller's vector had. A zero vector was refused above because it has no
    // direction.
    dir.Normalize();
    const XJVector& o = ray.rayPoint;
    const XJVector ab = b - a;
    const float len2 = ab.GetLengthSquared();
    XJVector closest;
    float t = 0.0f;
    // A segment of no length, as a note passes it, becomes a plain point-to-ray test.
    if (len2 <= 0.0f)
    {
        t = (a - o).Dot(dir);
        closest = a;
    }
    else
    {
        // Closest points of the segment and the ray's line.
        const XJVector w = a - o;
        const float bb = ab.Dot(dir);
        const float d = ab.Dot(w);
        const float e = dir.Dot(w);
        const float denom = len2 - bb * bb;
        // The denominator shrinks to zero as the segment turns parallel to the ray. It is compared
        // relative to len2, so the test does not depend on the size of the model; in the parallel
        // case the start point a stands for the whole segment.
        float s = denom > 1e-12f * len2 ? (bb * e - d) / denom : 0.0f;
        // The nearest point of the infinite line may lie beyond an end, so s is held to the
        // segment. Only then is t worked out, so it belongs to the point that is really reported.
        s = std::min(1.0f, std::max(0.0f, s));
        closest = a + ab * s;
        t = (closest - o).Dot(dir);
    }
    const XJVector onRay = o + dir * t;
    // A negative t means the point lies behind the ray's origin and cannot be picked, however
    // close it is to the line.
    if (t < 0.0f || (closest - onRay).GetLength() > tolerance)
        return false;
    if (point)
        *point = closest;
    if (distance)
        *distance = t;
    return true;
}

// The draw context is not checked here; the Draw methods return on a null one before calling this.
void XJAnnotation::AddLabelAt(XJDrawContext* dc, const XJString& text,
                              const XJVector& position) const
{
    XJLabel label(text);
    label.SetPosition(position);
    label.SetFromRecord(m_labelStyle);
    dc->AddLabel(label);
}

// ---------------------------------------------------------------------------
// Note

XJAnnotationNote::XJAnnotationNote() : m_iNoteType(0)
{
    SetClassName("XJAnnotationNote");
}

XJAnnotationNote::~XJAnnotationNote() = default;

void XJAnnotationNote::SetAnchor(const XJAnnotationAnchor& anchor)
{
    m_anchor = anchor;
    Touch();
}

void XJAnnotationNote::SetNoteType(int type)
{
    m_iNoteType = type;
    Touch();
}

void XJAnnotationNote::SetText(const XJString& text)
{
    m_text = text;
    Touch();
}

XJString XJAnnotationNote::GetLabelText(const XJFrame* frame) const
{
    switch (m_iNoteType)
    {
    case 0:
        return m_text;
    case 1:
    {
        // The text uses the plain position even though Draw puts the label at the eye-dependent
        // one. For element types the printed numbers therefore stay the same while the view is
        // turned.
        const XJVector p = m_anchor.GetPlainPosition(frame);
        const XJString f = GetNumberFormat(frame);
        // Formatting takes two passes: the first repeats the number format three times, the second
        // fills in the values. With "%.2f" the first gives "%.2f %.2f %.2f", and the point (1, 2,
        // 3) then reads "1.00 2.00 3.00". This relies on GetNumberFormat returning a format that
        // takes exactly one double.
        const XJString format = XJString::Format("%s %s %s", ~f, ~f, ~f);
        const XJString coords = XJString::Format(~format, double(p.x), double(p.y), double(p.z));
        if (m_anchor.GetType() == 4)
            return XJString("Elt. centroid: ") + coords;
        if (m_anchor.GetType() == 5)
            return XJString("Node coord: ") + coords;
        return coords;
    }
    case 3:
    {
        // A type 11 anchor, a missing frame, an item that is gone or an item without a value all
        // end at "N/A" below.
        float value = 0.0f;
        bool interpolated = true;
        XJPartItem item;
        if (m_anchor.GetType() != 11 && frame && m_anchor.ResolveItem(frame, item) &&
            frame->GetItemValue(m_anchor.GetType(), item, value, interpolated))
        {
            XJString text = FormatNumber(frame, value);
            if (interpolated)
                text += " (interpolated)";
            return text;
        }
        return XJString("N/A");
    }
    default:
        return XJString("N/A");
    }
}

void XJAnnotationNote::Draw(XJDrawContext* dc, XJView*, const XJFrame* frame)
{
    if (!dc)
        return;
    // The eye comes from the draw context here and from the caller in Pick; both must describe the
    // same view for the label and its pick spot to agree.
    const XJVector position = m_anchor.GetPosition(frame, dc->GetEyePosition());
    AddLabelAt(dc, GetLabelText(frame), position);
}

bool XJAnnotationNote::Pick(const XJVector& eye, const XJFrame* frame,
                            const XJRaySpecification& ray, int* item, XJVector* point,
                            float* distance)
{
    if (!BeginPick(ray, item, point, distance))
        return false;
    const XJVector p = m_anchor.GetPosition(frame, eye);
    if (p.IsUndefined())
        return false;
    // Passing the point as both ends makes the target a small ball around the anchor; the size of
    // the label text plays no part.
    return PickSegment(ray, p, p, GetPickTolerance(ray.pView, p, 0.009f), point, distance);
}

// ---------------------------------------------------------------------------
// Line

XJAnnotationLine::XJAnnotationLine() : m_iLineWidth(2) {}

XJAnnotationLine::~XJAnnotationLine() = default;

void XJAnnotationLine::SetStartAnchor(const XJAnnotationAnchor& anchor)
{
    m_start = anchor;
    Touch();
}

void XJAnnotationLine::SetEndAnchor(const XJAnnotationAnchor& anchor)
{
    m_end = anchor;
    Touch();
}

void XJAnnotationLine::SetText(const XJString& text)
{
    m_text = text;
    Touch();
}

void XJAnnotationLine::Draw(XJDrawContext* dc, XJView*, const XJFrame* frame)
{
    if (!dc)
        return;
    const XJVector eye = dc->GetEyePosition();
    const XJVector a = m_start.GetPosition(frame, eye);
    const XJVector b = m_end.GetPosition(frame, eye);
    // Lighting goes off first because OpenGL would otherwise compute the colour from the material
    // and light instead of taking the glColor3f value directly.
    dc->SetLighting(false);
    dc->SetLineWidth(m_iLineWidth);
    // The line has no colour of its own.
    glColor3f(1.0f, 0.0f, 1.0f);
    dc->DrawLine(a, b);
    AddLabelAt(dc, m_text, (a + b) * 0.5f);
}

bool XJAnnotationLine::Pick(const XJVector& eye, const XJFrame* frame,
                            const XJRaySpecification& ray, int* item, XJVector* point,
                            float* distance)
{
    if (!BeginPick(ray, item, point, distance))
        return false;
    const XJVector a = m_start.GetPosition(frame, eye);
    const XJVector b = m_end.GetPosition(frame, eye);
    if (a.IsUndefined() || b.IsUndefined())
        return false;
    // One tolerance, measured at the middle, serves the whole length of the line.
    return PickSegment(ray, a, b, GetPickTolerance(ray.pView, (a + b) * 0.5f, 0.01f), point,
                       distance);
}

// ---------------------------------------------------------------------------
// Primitive symbol

XJAnnotationPrim::XJAnnotationPrim()
    : m_pPrimitive(nullptr), m_fMaxDistance(-1.0f), m_bDistanceCulling(true), m_bShowLabel(true)
{
    m_color[0] = m_color[1] = m_color[2] = 128.0f;
}

XJAnnotationPrim::~XJAnnotationPrim()
{
    // The primitive is owned from the moment SetPrimitive stores it, so the caller must not delete
    // it while it is set here. Deleting a null pointer is harmless.
    delete m_pPrimitive;
}

void XJAnnotationPrim::SetAnchor(const XJAnnotationAnchor& anchor)
{
    m_anchor = anchor;
    Touch();
}

void XJAnnotationPrim::SetPrimitive(XJPrimitive* primitive)
{
    m_pPrimitive = primitive;
    Touch();
}

void XJAnnotationPrim::GetColor(float* r, float* g, float* b) const
{
    if (r)
        *r = m_color[0];
    if (g)
        *g = m_color[1];
    if (b)
        *b = m_color[2];
}

void XJAnnotationPrim::SetColor(float r, float g, float b)
{
    m_color[0] = r;
    m_color[1] = g;
    m_color[2] = b;
    Touch();
}

void XJAnnotationPrim::SetMaxDistance(float d)
{
    m_fMaxDistance = d;
    Touch();
}

void XJAnnotationPrim::SetDistanceCulling(bool on)
{
    m_bDistanceCulling = on;
    Touch();
}

void XJAnnotationPrim::SetShowLabel(bool on)
{
    m_bShowLabel = on;
    Touch();
}

// Answers FLT_MAX when the view gives no eye point or the anchor cannot be placed. Draw then sees
// a distance beyond any ordinary limit and leaves the symbol out, provided that culling is on and
// a limit applies.
float XJAnnotationPrim::GetEyeDistance(XJView* view, const XJFrame* frame) const
{
    XJVector eye;
    if (!XJFrameSetViewer::Get().GetEyePoint(view, eye))
        return FLT_MAX;
    const XJVector p = m_anchor.GetPosition(frame, eye);
    if (p.IsUndefined())
        return FLT_MAX;
    return (p - eye).GetLength();
}

// Culls by distance first, then draws the primitive moved to the anchor, then adds the name as a
// label. Nothing is drawn, not even the label, without a primitive.
void XJAnnotationPrim::Draw(XJDrawContext* dc, XJView* view, const XJFrame* frame)
{
    if (!dc || !m_pPrimitive)
        return;
    XJBoundingBox box;
    const bool hasBox = m_pPrimitive->GetBoundingBox(&box);
    const float extent = hasBox ? box.GetMaxExtent() : 0.0f;
    if (m_bDistanceCulling)
    {
        // Without a limit of its own the symbol goes once it is smaller
        // than a pixel.
        const float limit = m_fMaxDistance >= 0.0f ? m_fMaxDistance
                            : hasBox               ? dc->GetDistanceForPixelSize(extent, 1.0f)
                                                   : -1.0f;
        // A limit below 0 means none could be found, and the symbol stays. With a limit of 50 a
        // symbol at distance 50 is drawn and one at 60 is not.
        if (limit >= 0.0f && GetEyeDistance(view, frame) > limit)
            return;
    }
    const XJVector position = m_anchor.GetPosition(frame, dc->GetEyePosition());
    // The matrix only translates, so the primitive keeps its own size and orientation. Pick undoes
    // exactly this shift; a rotation or scale added here would have to be undone there too.
    XJMatrix4 matrix;
    matrix.SetIdentity();
    matrix.Translate(position.x, position.y, position.z);
    dc->SetLighting(true);
    // With lighting on, the glColor3f colour reaches the surface only through colour material.
    dc->SetColorMaterial(true);
    glColor3f(m_color[0], m_color[1], m_color[2]);
    m_pPrimitive->Draw(dc, view, frame ? frame->GetFrameSet() : nullptr, &matrix);
    if (m_bShowLabel)
    {
        XJVector at = position;
        if (hasBox)
        {
            XJVector lift;
            dc->GetLiftVector(lift, 1.0f);
            // The lift is made unit length so that the box extent alone sets how far the label is
            // raised: with an extent of 2 it stands 2 units from the anchor, clear of the symbol.
            // Without a box the label stays at the anchor.
            lift.Normalize();
            at += lift * extent;
        }
        XJLabel label(GetName());
        label.SetPosition(at);
        dc->AddLabel(label);
    }
}

bool XJAnnotationPrim::Pick(const XJVector& eye, const XJFrame* frame,
                            const XJRaySpecification& ray, int* item, XJVector* point,
                            float* distance)
{
    if (item)
        *item = -1;
    // The hit is shifted back through the point, so unlike in the other pick methods a null point
    // is refused.
    if (!ray.pView || !m_pPrimitive || !point)
        return false;
    // The primitive stands at the origin of its own frame: the ray is
    // taken there and the hit brought back.
    const XJVector position = m_anchor.GetPosition(frame, eye);
    XJRaySpecification moved = ray;
    // Only the origin moves: a translation changes neither the direction nor the distance along
    // the ray, so the distance needs no correction. With the anchor at (10,0,0), a ray from
    // (10,0,5) starts at (0,0,5), and a hit at (0,0,1) is returned as (10,0,1).
    moved.rayPoint = ray.rayPoint - position;
    if (!m_pPrimitive->Pick(moved, nullptr, point, distance))
        return false;
    *point += position;
    return true;
}

// ---------------------------------------------------------------------------
// Distance

XJAnnotationDistance::XJAnnotationDistance() : m_bShowDistance(true), m_bShowComponents(true)
{
    SetClassName("XJAnnotationDistance");
    m_settings.showLabel = true;
}

XJAnnotationDistance::~XJAnnotationDistance() = default;

void XJAnnotationDistance::SetStartAnchor(const XJAnnotationAnchor& anchor)
{
    m_start = anchor;
    Touch();
}

void XJAnnotationDistance::SetEndAnchor(const XJAnnotationAnchor& anchor)
{
    m_end = anchor;
    Touch();
}

void XJAnnotationDistance::SetShowDistance(bool on)
{
    m_bShowDistance = on;
    Touch();
}

void XJAnnotationDistance::SetShowComponents(bool on)
{
    m_bShowComponents = on;
    Touch();
}

void XJAnnotationDistance::SetDrawLine(bool on)
{
    m_settings.showLine = on;
    Touch();
}

void XJAnnotationDistance::SetDrawStartAndEnd(bool on)
{
    m_settings.showPoints = on;
    Touch();
}

void XJAnnotationDistance::SetForceDisplay(bool on)
{
    m_settings.onTop = on;
    // The label flag goes into the annotation's own label style, because Draw copies that style
    // over the one in the settings. SetLabelStyle also does the touch, so none is needed here.
    XJLabelStyle style = GetLabelStyle();
    style.alwaysVisible = on;
    SetLabelStyle(style);
}

void XJAnnotationDistance::SetLineColor(const unsigned char* rgb)
{
    XJAnnotationsImpl::CopyRGB(m_settings.lineColor, rgb);
    Touch();
}

void XJAnnotationDistance::SetStartPointColor(const unsigned char* rgb)
{
    XJAnnotationsImpl::CopyRGB(m_settings.firstPointColor, rgb);
    Touch();
}

void XJAnnotationDistance::SetEndPointColor(const unsigned char* rgb)
{
    XJAnnotationsImpl::CopyRGB(m_settings.secondPointColor, rgb);
    Touch();
}

void XJAnnotationDistance::SetPrefix(const XJString& text)
{
    m_settings.prefix = text;
    Touch();
}

void XJAnnotationDistance::SetPostfix(const XJString& text)
{
    m_settings.suffix = text;
    Touch();
}

void XJAnnotationDistance::GetPoints(const XJVector& eye, const XJFrame* frame, XJVector& start,
                                     XJVector& end, XJVector* middle) const
{
    start = m_start.GetPosition(frame, eye);
    end = m_end.GetPosition(frame, eye);
    if (middle)
        *middle = (start + end) * 0.5f;
}

// Gives the length, the components or both, and an empty text when an end is undefined or both
// parts are switched off. Example with "%g": from (0,0,0) to (3,-4,0) it reads "5 <x: 3, y: 4, z:
// 0>". Prefix and suffix are not added here; they travel in the draw settings.
XJString XJAnnotationDistance::GetDistanceText(const XJFrame* frame, XJVector start,
                                               XJVector end) const
{
    if (start.IsUndefined() || end.IsUndefined())
        return XJString();
    // Two nodes measure the deformed shape at true scale, whatever scale
    // the displacement is drawn with.
    XJVector p;
    // The ends are passed by value, so replacing them changes the measured text but not the line
    // the caller draws. Each end is decided by itself: one that is not a node, or whose node is
    // not found, keeps the point it came with.
    if (m_start.GetType() == 1 && XJAnnotationsImpl::TrueScaleNode(frame, m_start, p))
        start = p;
    if (m_end.GetType() == 1 && XJAnnotationsImpl::TrueScaleNode(frame, m_end, p))
        end = p;
    const XJVector d = end - start;
    XJString text;
    if (m_bShowDistance)
    {
        text = FormatNumber(frame, d.GetLength());
        if (m_bShowComponents)
            text += " ";
    }
    if (m_bShowComponents)
    {
        const XJString f = GetNumberFormat(frame);
        const XJString format = XJString::Format("<x: %s, y: %s, z: %s>", ~f, ~f, ~f);
        // Components are shown without sign, so swapping start and end leaves the text unchanged.
        text += XJString::Format(~format, double(std::fabs(d.x)), double(std::fabs(d.y)),
                                 double(std::fabs(d.z)));
    }
    return text;
}

void XJAnnotationDistance::Draw(XJDrawContext* dc, XJView*, const XJFrame* frame)
{
    if (!dc)
        return;
    XJVector start, end;
    // The order matters: GetPoints supplies a position for each end, Transformed then replaces it
    // where the frame has a transformed one, and the text is built last from the points that are
    // drawn.
    GetPoints(dc->GetEyePosition(), frame, start, end, nullptr);
    XJAnnotationsImpl::Transformed(frame, m_start, start);
    XJAnnotationsImpl::Transformed(frame, m_end, end);
    // Works on a copy, since the text and label style belong to this one drawing and must not end
    // up in the stored settings.
    XJDistanceMeasureStyle settings = m_settings;
    settings.text = GetDistanceText(frame, start, end);
    settings.labelStyle = GetLabelStyle();
    dc->DrawDistanceMeasure(start, end, settings);
}

bool XJAnnotationDistance::Pick(const XJVector& eye, const XJFrame* frame,
                                const XJRaySpecification& ray, int* item, XJVector* point,
                                float* distance)
{
    if (!BeginPick(ray, item, point, distance))
        return false;
    XJVector a, b, middle;
    GetPoints(eye, frame, a, b, &middle);
    if (a.IsUndefined() || b.IsUndefined())
        return false;
    return PickSegment(ray, a, b, GetPickTolerance(ray.pView, middle, 0.01f), point, distance);
}

// ---------------------------------------------------------------------------
// Angle

XJAnnotationAngle::XJAnnotationAngle()
{
    SetClassName("XJAnnotationAngle");
    // A new angle shows radians until it is set otherwise.
    m_settings.degrees = false;
}

XJAnnotationAngle::~XJAnnotationAngle() = default;

void XJAnnotationAngle::SetStartAnchor(const XJAnnotationAnchor& anchor)
{
    m_start = anchor;
    Touch();
}

void XJAnnotationAngle::SetCenterAnchor(const XJAnnotationAnchor& anchor)
{
    m_center = anchor;
    Touch();
}

void XJAnnotationAngle::SetEndAnchor(const XJAnnotationAnchor& anchor)
{
    m_end = anchor;
    Touch();
}

void XJAnnotationAngle::SetShowInDegrees(bool on)
{
    m_settings.degrees = on;
    Touch();
}

void XJAnnotationAngle::SetDrawLine(bool on)
{
    m_settings.showLines = on;
    Touch();
}

void XJAnnotationAngle::SetDrawArc(bool on)
{
    m_settings.showArc = on;
    Touch();
}

void XJAnnotationAngle::SetDrawMarkers(bool on)
{
    m_settings.showPoints = on;
    Touch();
}

void XJAnnotationAngle::SetForceDisplay(bool on)
{
    m_settings.onTop = on;
    Touch();
}

// Example: 150 becomes 100 and -5 becomes 0. A NaN fails both comparisons and so takes the last
// branch; std::min and std::max would not promise that.
void XJAnnotationAngle::SetArcPosition(float percent)
{
    // NaN ends up at 0 as well.
    m_settings.arcRadius = percent > 100.0f ? 100.0f : (percent >= 0.0f ? percent : 0.0f);
    Touch();
}

void XJAnnotationAngle::SetLineWidth(int width)
{
    const int w = std::min(5, std::max(1, width));
    m_settings.lineWidth = w;
    m_settings.arcLineWidth = w;
    Touch();
}

void XJAnnotationAngle::SetLineColor(const unsigned char* rgb)
{
    XJAnnotationsImpl::CopyRGB(m_settings.lineColor, rgb);
    Touch();
}

void XJAnnotationAngle::SetArcColor(const unsigned char* rgb)
{
    XJAnnotationsImpl::CopyRGB(m_settings.arcColor, rgb);
    Touch();
}

void XJAnnotationAngle::SetStartPointColor(const unsigned char* rgb)
{
    XJAnnotationsImpl::CopyRGB(m_settings.firstPointColor, rgb);
    Touch();
}

void XJAnnotationAngle::SetCenterPointColor(const unsigned char* rgb)
{
    XJAnnotationsImpl::CopyRGB(m_settings.vertexColor, rgb);
    Touch();
}

void XJAnnotationAngle::SetEndPointColor(const unsigned char* rgb)
{
    XJAnnotationsImpl::CopyRGB(m_settings.thirdPointColor, rgb);
    Touch();
}

void XJAnnotationAngle::SetPrefix(const XJString& text)
{
    m_settings.prefix = text;
    Touch();
}

void XJAnnotationAngle::SetPostfix(const XJString& text)
{
    m_settings.suffix = text;
    Touch();
}

// Resolves the three points in the same two steps as the distance measure. The angle itself is not
// worked out here: the draw context receives the points and the settings, including whether to
// show degrees.
void XJAnnotationAngle::Draw(XJDrawContext* dc, XJView*, const XJFrame* frame)
{
    if (!dc)
        return;
    const XJVector eye = dc->GetEyePosition();
    XJVector start = m_start.GetPosition(frame, eye);
    XJVector center = m_center.GetPosition(frame, eye);
    XJVector end = m_end.GetPosition(frame, eye);
    XJAnnotationsImpl::Transformed(frame, m_start, start);
    XJAnnotationsImpl::Transformed(frame, m_center, center);
    XJAnnotationsImpl::Transformed(frame, m_end, end);
    XJAngleMeasureStyle settings = m_settings;
    settings.labelStyle = GetLabelStyle();
    dc->DrawAngleMeasure(start, center, end, settings);
}

bool XJAnnotationAngle::Pick(const XJVector& eye, const XJFrame* frame,
                             const XJRaySpecification& ray, int* item, XJVector* point,
                             float* distance)
{
    if (!BeginPick(ray, item, point, distance))
        return false;
    const XJVector a = m_start.GetPosition(frame, eye);
    const XJVector b = m_end.GetPosition(frame, eye);
    if (a.IsUndefined() || b.IsUndefined())
        return false;
    return PickSegment(ray, a, b, GetPickTolerance(ray.pView, (a + b) * 0.5f, 0.01f), point,
                       distance);
}
