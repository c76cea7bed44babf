/*
 * Keeps an ordered list of annotations that it owns, and draws, picks, stores and restores them. A
 * successful add, replacement or removal ends in Touch, which passes the change on to the frame
 * set if there is one. GetAllPropertyGroups turns annotations into property groups, and
 * ApplyPropertyGroup goes the other way: it finds or creates the annotation by id and then applies
 * the group's values one at a time. The Write and Apply helpers are pairs, so a property id added
 * on one side needs its counterpart on the other. Slots in the list can be null, which is why the
 * loops test for it.
 */
#include "XJOAnnotations.h"

#include "XJODrawContext.h"
#include "XJOFrameSet.h"
#include "XJOPartitionerPlanes.h"
#include "XJOPick.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"

#include <algorithm>
#include <memory>
#include <new>

namespace XJAnnotationManagerImpl
{
// A type of 0 or less accepts any kind and a negative category accepts any category, while
// category 0 is a real filter. So (0, -1) matches everything and (0, 0) only annotations of
// category 0. The pointer must not be null.
bool Matches(const XJAnnotation* a, int type, int category)
{
    if (type > 0 && a->GetClassTypeID() != type)
        return false;
    return category < 0 || a->GetCategoryID() == category;
}

// Reads three floats only, so alpha is not carried into the group.
XJColor ToBytes(const float* rgba)
{
    // Truncated, as the reader of the group expects.
    auto byte = [](float f)
    {
        const float v = f * 255.0f;
        // The clamp comes before the cast: 1.2 gives about 306 and is stored as 255 instead of
        // wrapping to 50. Inside the range the fraction is dropped, so 0.5 gives 127.5 and is
        // stored as 127.
        return static_cast<uint8_t>(v <= 0.0f ? 0 : v >= 255.0f ? 255 : static_cast<int>(v));
    };
    return XJColor(byte(rgba[0]), byte(rgba[1]), byte(rgba[2]));
}

// Writes four floats, one more than ToBytes reads, so the target needs room for four. Alpha
// becomes whatever SetFromBytes makes of the colour.
void FromBytes(float* rgba, const XJColor& c)
{
    XJColorRGBA f;
    f.SetFromBytes(c);
    rgba[0] = f.r;
    rgba[1] = f.g;
    rgba[2] = f.b;
    rgba[3] = f.a;
}

// Distance and angle colours are held as bytes already, so unlike the label colours they need no
// scaling or clamping.
XJColor Color3(const unsigned char* rgb)
{
    return XJColor(rgb[0], rgb[1], rgb[2]);
}

// The three values of one anchor: type, item, coordinate.
void WriteAnchor(XJPropertyGroup& g, int firstID, const XJAnnotationAnchor& anchor)
{
    // The ids follow on from firstID, so an anchor needs three consecutive ids, and ReadAnchor
    // depends on the same offsets. All three values are written whatever the anchor type is.
    g.SetInt(firstID, anchor.GetType(), false);
    g.SetPartItem(firstID + 1, anchor.GetItem(), false);
    g.SetVector(firstID + 2, anchor.GetCoordinate(), false);
}

// Changes one field of the anchor when the id is one of its three.
bool ReadAnchor(const XJPropertyValue& v, int firstID, XJAnnotationAnchor& anchor)
{
    // Values arrive one at a time, so a call changes one field and leaves the other two. Callers
    // therefore pass in a copy of the current anchor and store it back only on true.
    const int id = v.GetId();
    if (id == firstID)
        anchor.SetType(v.GetInt());
    else if (id == firstID + 1)
        anchor.SetItem(v.GetPartItem());
    else if (id == firstID + 2)
        anchor.SetCoordinate(v.GetVector());
    else
        return false;
    return true;
}

// The annotation's own id is not among these values; it travels as a target id of the group.
void WriteCommon(XJPropertyGroup& g, const XJAnnotation& a)
{
    g.SetString(XJ_PS_AN_NAME, a.GetName(), false);
    g.SetInt(XJ_PI_AN_CATEGORY_ID, a.GetCategoryID(), false);
    g.SetBool(XJ_PB_AN_VISIBLE, a.IsVisible(), false);
    g.SetString(XJ_PS_AN_COMMENT, a.GetComment(), false);
    // Each link becomes a value of its own under the same id, in list order, and ApplyCommon adds
    // one link per value. An empty list writes nothing.
    const XJStringArray& links = a.GetHyperlinks();
    for (int i = 0; i < links.GetNumItems(); ++i)
        g.SetString(XJ_PS_AN_HYPERLINK, links[i], false);
    g.SetString(XJ_PS_AN_TIMESTR_CREATE, a.GetCreationTime(), false);
    const XJLabelStyle& s = a.GetLabelStyle();
    g.SetInt(XJ_PI_AN_LABEL_FONT, s.font, false);
    g.SetBool(XJ_PB_AN_LABEL_DRAW_BACKGROUND, s.showBox, false);
    g.SetColor(XJ_PC_AN_LABEL_TEXT_COLOR, ToBytes(s.textColor), false);
    g.SetColor(XJ_PC_AN_LABEL_BACKGROUND_COLOR, ToBytes(s.boxColor), false);
    g.SetColor(XJ_PC_AN_LABEL_BORDER_COLOR, ToBytes(s.borderColor), false);
    g.SetColor(XJ_PC_AN_LABEL_MARKER_COLOR, ToBytes(s.pointColor), false);
    g.SetBool(XJ_PB_AN_LABEL_ALWAYS_SHOW, s.alwaysVisible, false);
}

// False for a kind without a group form; lines are written by the
// manager, which reaches their width.
bool WriteKind(XJPropertyGroup& g, const XJAnnotation& a)
{
    // The class id is what makes the casts below valid. A new kind needs a case here and also in
    // both switches of ApplyPropertyGroup, the one that creates and the one that applies.
    switch (a.GetClassTypeID())
    {
    case XJAnnotation::kNote:
    {
        const auto& n = static_cast<const XJAnnotationNote&>(a);
        WriteAnchor(g, XJ_PI_AN_NOTE_ANC_TYPE, n.GetAnchor());
        g.SetInt(XJ_PI_AN_NOTE_NOTE_TYPE, n.GetNoteType(), false);
        g.SetString(XJ_PS_AN_NOTE_TEXT, n.GetText(), false);
        return true;
    }
    case XJAnnotation::kDistance:
    {
        const auto& d = static_cast<const XJAnnotationDistance&>(a);
        // Both ends take three ids from their own first id. The two ranges must not overlap, or
        // ReadAnchor would put a value on the wrong end.
        WriteAnchor(g, XJ_PI_AN_DIST_ANCSTART_TYPE, d.GetStartAnchor());
        WriteAnchor(g, XJ_PI_AN_DIST_ANCEND_TYPE, d.GetEndAnchor());
        g.SetBool(XJ_PB_AN_DIST_SHOW_DISTANCE, d.GetShowDistance(), false);
        g.SetBool(XJ_PB_AN_DIST_SHOW_DISTANCE_COMP, d.GetShowComponents(), false);
        g.SetBool(XJ_PB_AN_DIST_DRAW_LINE, d.GetDrawLine(), false);
        g.SetBool(XJ_PB_AN_DIST_DRAW_START_AND_END, d.GetDrawStartAndEnd(), false);
        g.SetBool(XJ_PB_AN_DIST_FORCE_DISPLAY, d.GetForceDisplay(), false);
        g.SetColor(XJ_PC_AN_DIST_LINE_COLOR, Color3(d.GetLineColor()), false);
        g.SetColor(XJ_PC_AN_DIST_START_POINT_COLOR, Color3(d.GetStartPointColor()), false);
        g.SetColor(XJ_PC_AN_DIST_END_POINT_COLOR, Color3(d.GetEndPointColor()), false);
        g.SetString(XJ_PS_AN_DIST_PREFIX_STRING, d.GetPrefix(), false);
        g.SetString(XJ_PS_AN_DIST_POSTFIX_STRING, d.GetPostfix(), false);
        return true;
    }
    case XJAnnotation::kAngle:
    {
        const auto& n = static_cast<const XJAnnotationAngle&>(a);
        WriteAnchor(g, XJ_PI_AN_ANGLE_ANCSTART_TYPE, n.GetStartAnchor());
        WriteAnchor(g, XJ_PI_AN_ANGLE_ANCCENTER_TYPE, n.GetCenterAnchor());
        WriteAnchor(g, XJ_PI_AN_ANGLE_ANCEND_TYPE, n.GetEndAnchor());
        g.SetBool(XJ_PB_AN_ANGLE_SHOW_IN_DEGREES, n.GetShowInDegrees(), false);
        g.SetBool(XJ_PB_AN_ANGLE_DRAW_LINE, n.GetDrawLine(), false);
        g.SetBool(XJ_PB_AN_ANGLE_DRAW_ARC, n.GetDrawArc(), false);
        g.SetBool(XJ_PB_AN_ANGLE_DRAW_MARKERS, n.GetDrawMarkers(), false);
        g.SetBool(XJ_PB_AN_ANGLE_FORCE_DISPLAY, n.GetForceDisplay(), false);
        g.SetInt(XJ_PI_AN_ANGLE_LINE_WIDTH, n.GetLineWidth(), false);
        g.SetFloat(XJ_PF_AN_ANGLE_ARC_POS, n.GetArcPosition(), false);
        g.SetColor(XJ_PC_AN_ANGLE_LINE_COLOR, Color3(n.GetLineColor()), false);
        g.SetColor(XJ_PC_AN_ANGLE_ARC_COLOR, Color3(n.GetArcColor()), false);
        g.SetColor(XJ_PC_AN_ANGLE_START_POINT_COLOR, Color3(n.GetStartPointColor()), false);
        g.SetColor(XJ_PC_AN_ANGLE_CENTER_POINT_COLOR, Color3(n.GetCenterPointColor()), false);
        g.SetColor(XJ_PC_AN_ANGLE_END_POINT_COLOR, Color3(n.GetEndPointColor()), false);
        g.SetString(XJ_PS_AN_ANGLE_PREFIX_STRING, n.GetPrefix(), false);
        g.SetString(XJ_PS_AN_ANGLE_POSTFIX_STRING, n.GetPostfix(), false);
        return true;
    }
    default:
        return false;
    }
}

// True when the id is a common one (applied, or a label-style field).
bool ApplyCommon(XJAnnotation& a, const XJPropertyValue& v)
{
    // A working copy: the label cases change one field and break to the SetLabelStyle call at the
    // end, while the other cases return early and leave the style alone.
    XJLabelStyle style = a.GetLabelStyle();
    switch (v.GetId())
    {
    case XJ_PS_AN_NAME:
        a.SetName(v.GetString());
        return true;
    case XJ_PI_AN_CATEGORY_ID:
        a.SetCategoryID(v.GetInt());
        return true;
    case XJ_PB_AN_VISIBLE:
        a.SetVisible(v.GetBool() != 0);
        return true;
    case XJ_PS_AN_COMMENT:
        a.SetComment(v.GetString());
        return true;
    case XJ_PS_AN_HYPERLINK:
        a.AddHyperlink(v.GetString());
        return true;
    case XJ_PS_AN_TIMESTR_CREATE:
        a.SetCreationTime(v.GetString());
        return true;
    case XJ_PI_AN_LABEL_FONT:
        style.font = v.GetInt();
        break;
    case XJ_PB_AN_LABEL_DRAW_BACKGROUND:
        style.showBox = v.GetBool() != 0;
        break;
    case XJ_PC_AN_LABEL_TEXT_COLOR:
        // All four components are overwritten, so the previous alpha of the label colour is
        // replaced as well.
        FromBytes(style.textColor, v.GetColor());
        break;
    case XJ_PC_AN_LABEL_BACKGROUND_COLOR:
        FromBytes(style.boxColor, v.GetColor());
        break;
    case XJ_PC_AN_LABEL_BORDER_COLOR:
        FromBytes(style.borderColor, v.GetColor());
        break;
    case XJ_PC_AN_LABEL_MARKER_COLOR:
        FromBytes(style.pointColor, v.GetColor());
        break;
    case XJ_PB_AN_LABEL_ALWAYS_SHOW:
        style.alwaysVisible = v.GetBool() != 0;
        break;
    // False tells ApplyPropertyGroup to offer the value to the code for the annotation's kind.
    default:
        return false;
    }
    a.SetLabelStyle(style);
    return true;
}

void ApplyNote(XJAnnotationNote& n, const XJPropertyValue& v)
{
    // Edited as a copy and set back whole, since ReadAnchor changes a single field. An id that
    // fits none of the branches is ignored.
    XJAnnotationAnchor anchor = n.GetAnchor();
    if (ReadAnchor(v, XJ_PI_AN_NOTE_ANC_TYPE, anchor))
        n.SetAnchor(anchor);
    else if (v.GetId() == XJ_PI_AN_NOTE_NOTE_TYPE)
        n.SetNoteType(v.GetInt());
    else if (v.GetId() == XJ_PS_AN_NOTE_TEXT)
        n.SetText(v.GetString());
}

void ApplyDistance(XJAnnotationDistance& d, const XJPropertyValue& v)
{
    XJAnnotationAnchor anchor = d.GetStartAnchor();
    if (ReadAnchor(v, XJ_PI_AN_DIST_ANCSTART_TYPE, anchor))
        return d.SetStartAnchor(anchor);
    // Reloaded before the second try, so that a changed field is combined with the end anchor's
    // own other two fields and not with those of the start anchor.
    anchor = d.GetEndAnchor();
    if (ReadAnchor(v, XJ_PI_AN_DIST_ANCEND_TYPE, anchor))
        return d.SetEndAnchor(anchor);
    // Prepared ahead of the switch so that the colour cases can share it; for other ids the bytes
    // are not used.
    const XJColor c = v.GetColor();
    const unsigned char rgb[3] = {c.r, c.g, c.b};
    switch (v.GetId())
    {
    case XJ_PB_AN_DIST_SHOW_DISTANCE:
        return d.SetShowDistance(v.GetBool() != 0);
    case XJ_PB_AN_DIST_SHOW_DISTANCE_COMP:
        return d.SetShowComponents(v.GetBool() != 0);
    case XJ_PB_AN_DIST_DRAW_LINE:
        return d.SetDrawLine(v.GetBool() != 0);
    case XJ_PB_AN_DIST_DRAW_START_AND_END:
        return d.SetDrawStartAndEnd(v.GetBool() != 0);
    case XJ_PB_AN_DIST_FORCE_DISPLAY:
        return d.SetForceDisplay(v.GetBool() != 0);
    case XJ_PC_AN_DIST_LINE_COLOR:
        return d.SetLineColor(rgb);
    case XJ_PC_AN_DIST_START_POINT_COLOR:
        return d.SetStartPointColor(rgb);
    case XJ_PC_AN_DIST_END_POINT_COLOR:
        return d.SetEndPointColor(rgb);
    case XJ_PS_AN_DIST_PREFIX_STRING:
        return d.SetPrefix(v.GetString());
    case XJ_PS_AN_DIST_POSTFIX_STRING:
        return d.SetPostfix(v.GetString());
    default:
        return;
    }
}

void ApplyAngle(XJAnnotationAngle& n, const XJPropertyValue& v)
{
    XJAnnotationAnchor anchor = n.GetStartAnchor();
    if (ReadAnchor(v, XJ_PI_AN_ANGLE_ANCSTART_TYPE, anchor))
        return n.SetStartAnchor(anchor);
    // Same scheme as in ApplyDistance, with three id ranges tried in turn. The anchor is reloaded
    // before each try so that fields of different anchors do not mix.
    anchor = n.GetCenterAnchor();
    if (ReadAnchor(v, XJ_PI_AN_ANGLE_ANCCENTER_TYPE, anchor))
        return n.SetCenterAnchor(anchor);
    anchor = n.GetEndAnchor();
    if (ReadAnchor(v, XJ_PI_AN_ANGLE_ANCEND_TYPE, anchor))
        return n.SetEndAnchor(anchor);
    const XJColor c = v.GetColor();
    const unsigned char rgb[3] = {c.r, c.g, c.b};
    switch (v.GetId())
    {
    case XJ_PB_AN_ANGLE_SHOW_IN_DEGREES:
        return n.SetShowInDegrees(v.GetBool() != 0);
    case XJ_PB_AN_ANGLE_DRAW_LINE:
        return n.SetDrawLine(v.GetBool() != 0);
    case XJ_PB_AN_ANGLE_DRAW_ARC:
        return n.SetDrawArc(v.GetBool() != 0);
    case XJ_PB_AN_ANGLE_DRAW_MARKERS:
        return n.SetDrawMarkers(v.GetBool() != 0);
    case XJ_PB_AN_ANGLE_FORCE_DISPLAY:
        return n.SetForceDisplay(v.GetBool() != 0);
    case XJ_PI_AN_ANGLE_LINE_WIDTH:
        return n.SetLineWidth(v.GetInt());
    case XJ_PF_AN_ANGLE_ARC_POS:
        return n.SetArcPosition(v.GetFloat());
    case XJ_PC_AN_ANGLE_LINE_COLOR:
        return n.SetLineColor(rgb);
    case XJ_PC_AN_ANGLE_ARC_COLOR:
        return n.SetArcColor(rgb);
    case XJ_PC_AN_ANGLE_START_POINT_COLOR:
        return n.SetStartPointColor(rgb);
    case XJ_PC_AN_ANGLE_CENTER_POINT_COLOR:
        return n.SetCenterPointColor(rgb);
    case XJ_PC_AN_ANGLE_END_POINT_COLOR:
        return n.SetEndPointColor(rgb);
    case XJ_PS_AN_ANGLE_PREFIX_STRING:
        return n.SetPrefix(v.GetString());
    case XJ_PS_AN_ANGLE_POSTFIX_STRING:
        return n.SetPostfix(v.GetString());
    default:
        return;
    }
}

// Sets type and coordinate only; the item stays as the anchor's constructor leaves it.
XJAnnotationAnchor FixedAnchor(float x, float y, float z)
{
    XJAnnotationAnchor anchor;
    anchor.SetType(11);
    anchor.SetCoordinate(XJVector(x, y, z));
    return anchor;
}
} // namespace XJAnnotationManagerImpl

XJAnnotationManager::XJAnnotationManager() : XJObject("XJAnnotationManager"), m_pFrameSet(nullptr)
{
}

XJAnnotationManager::~XJAnnotationManager()
{
    // The manager owns what is still in the list, so pointers obtained from FindAnnotationByID
    // must not outlive it. Deleting a null slot does nothing.
    for (int i = 0; i < m_annotations.GetNumItems(); ++i)
        delete m_annotations[i];
}

int XJAnnotationManager::GetNumAnnotations(int type, int category) const
{
    const int n = m_annotations.GetNumItems();
    // Without a filter the result is the size of the list, null slots included, and can serve as
    // an upper bound for indices. A filtered count leaves null slots out.
    if (type <= 0 && category < 0)
        return n;
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (m_annotations[i] && XJAnnotationManagerImpl::Matches(m_annotations[i], type, category))
            ++count;
    return count;
}

int XJAnnotationManager::FindAnnotation(int id) const
{
    // Linear search that returns the first match. The index holds only until the next removal,
    // because Erase moves later annotations down.
    for (int i = 0; i < m_annotations.GetNumItems(); ++i)
        if (m_annotations[i] && m_annotations[i]->GetID() == id)
            return i;
    return -1;
}

XJAnnotation* XJAnnotationManager::FindAnnotationByID(int id) const
{
    const int i = FindAnnotation(id);
    return i < 0 ? nullptr : m_annotations[i];
}

// Ownership passes to the manager only when an index is returned. On -1 the caller still owns the
// annotation and has to delete it.
int XJAnnotationManager::AddAnnotation(XJAnnotation* annotation)
{
    if (!annotation)
        return -1;
    // A negative id means that none has been given, and the smallest unused one is chosen: with 0,
    // 1 and 3 present the new id is 2. Ids of removed annotations can thus come back. An id of 0
    // or more is kept as it is, without a check for duplicates.
    if (annotation->GetID() < 0)
    {
        int k = 0;
        while (FindAnnotation(k) >= 0)
            ++k;
        annotation->SetID(k);
    }
    const int n = m_annotations.GetNumItems();
    // The list grows before the annotation is tied to this manager, so a failure leaves it without
    // a slot or a manager here. An id assigned above stays with it.
    if (!m_annotations.SetSize(n + 1))
        return -1;
    m_annotations[n] = annotation;
    annotation->SetManager(this);
    Touch();
    return n;
}

void XJAnnotationManager::SetAnnotation(int index, XJAnnotation* annotation)
{
    if (index < 0 || index >= m_annotations.GetNumItems())
        return;
    // Storing the pointer that is already in the slot must not delete it first. Null is accepted
    // and leaves an empty slot; unlike AddAnnotation, no id is assigned here.
    if (m_annotations[index] != annotation)
        delete m_annotations[index];
    m_annotations[index] = annotation;
    if (annotation)
        annotation->SetManager(this);
    Touch();
}

// The index must be valid, as it is not checked here. There is no Touch either, so that a caller
// can erase several and report the change once. The order of the rest is kept: erasing 1 of 0 to 3
// moves 2 to 1 and 3 to 2.
void XJAnnotationManager::Erase(int index)
{
    const int n = m_annotations.GetNumItems();
    delete m_annotations[index];
    for (int i = index + 1; i < n; ++i)
        m_annotations[i - 1] = m_annotations[i];
    m_annotations.SetSize(n - 1);
}

void XJAnnotationManager::RemoveAnnotation(int index)
{
    if (index < 0 || index >= m_annotations.GetNumItems())
        return;
    Erase(index);
    Touch();
}

bool XJAnnotationManager::RemoveAnnotationByID(int id)
{
    const int index = FindAnnotation(id);
    if (index < 0)
        return false;
    RemoveAnnotation(index);
    return true;
}

void XJAnnotationManager::RemoveAnnotationsByIDs(const XJIntArray& ids)
{
    for (int i = 0; i < ids.GetNumItems(); ++i)
    {
        // Looked up afresh for each id, since an earlier Erase may have shifted the indices. Ids
        // that are not found are skipped.
        const int index = FindAnnotation(ids[i]);
        if (index >= 0)
            Erase(index);
    }
    Touch();
}

bool XJAnnotationManager::RemoveAnnotationsFrom(int index)
{
    const int n = m_annotations.GetNumItems();
    // An index equal to the size is valid and removes nothing, while 0 empties the list. With five
    // annotations, index 3 deletes those at 3 and 4.
    if (index < 0 || index > n)
        return false;
    for (int i = index; i < n; ++i)
        delete m_annotations[i];
    if (!m_annotations.SetSize(index))
        return false;
    Touch();
    return true;
}

void XJAnnotationManager::RemoveAnnotations(int type, int category)
{
    // Compacts in place: kept never passes i, so no unread slot is overwritten and the order is
    // preserved. Removing notes from note, distance, note moves the distance to slot 0 and leaves
    // a size of 1. A filtered removal keeps null slots; removing everything drops them too.
    int kept = 0;
    const int n = m_annotations.GetNumItems();
    const bool all = type <= 0 && category < 0;
    for (int i = 0; i < n; ++i)
    {
        XJAnnotation* a = m_annotations[i];
        if (all || (a && XJAnnotationManagerImpl::Matches(a, type, category)))
            delete a;
        else
            m_annotations[kept++] = a;
    }
    m_annotations.SetSize(kept);
    Touch();
}

XJString XJAnnotationManager::GetUniqueName(const XJString& base, bool alwaysNumber,
                                            bool parentheses) const
{
    const char* pattern = parentheses ? "%s (%d)" : "%s %d";
    XJString candidate = alwaysNumber ? XJString::Format(pattern, ~base, 1) : base;
    // The first candidate counts as number 1 with or without a visible number, so the first retry
    // uses 2. If "Note" is taken the next tries are "Note 2" and "Note 3", or "Note (2)" with
    // parentheses; with alwaysNumber the first try is "Note 1". The name is not reserved, so a
    // second call before it is used returns the same one.
    int counter = 1;
    for (;;)
    {
        bool taken = false;
        for (int i = 0; i < m_annotations.GetNumItems() && !taken; ++i)
            taken = m_annotations[i] && m_annotations[i]->GetName() == candidate;
        if (!taken)
            return candidate;
        ++counter;
        candidate = XJString::Format(pattern, ~base, counter);
    }
}

// Without a frame set, as after construction, a change is not reported anywhere.
void XJAnnotationManager::Touch()
{
    if (m_pFrameSet)
        m_pFrameSet->Touch();
}

void XJAnnotationManager::Draw(XJDrawContext* dc, XJView* view, const XJFrame* frame)
{
    if (m_annotations.GetNumItems() == 0 || !dc)
        return;
    const XJVector eye = dc->GetEyePosition();
    XJVector direction(0.0f, 0.0f, -1.0f);
    dc->GetViewDirection(direction);
    // Owned by the scope, so it goes also when a draw throws.
    std::unique_ptr<XJPartitionerPlanes> frustum(new (std::nothrow) XJPartitionerPlanes);
    // Either a failed allocation or missing planes turns culling off. Visible annotations are then
    // all drawn, so a failure costs time but hides nothing. The flag also guards the dereference
    // of the frustum in the loop.
    const bool haveFrustum = frustum && dc->GetFrustumPlanes(frustum.get(), false);
    for (int i = 0; i < m_annotations.GetNumItems(); ++i)
    {
        XJAnnotation* a = m_annotations[i];
        if (!a || !a->IsVisible())
            continue;
        if (haveFrustum && !a->IsInView(eye, direction, *frustum, view))
            continue;
        a->Draw(dc, view, frame);
    }
}

int XJAnnotationManager::Pick(const XJVector& eye, const XJFrame* frame,
                              const XJRaySpecification& ray, int type, int category,
                              float maxDistance, int* item, XJVector* point, float* distance) const
{
    // The outputs are reset first, so a miss leaves -1, an undefined point and 1e30. Each of the
    // three pointers may be null.
    if (item)
        *item = -1;
    if (point)
        point->SetUndefined();
    if (distance)
        *distance = 1e30f;
    // Shrinks to the distance of each accepted hit, which leaves the nearest at the end. With a
    // maximum of 100 and hits at 40, 60 and 25, the first is accepted, the second rejected and the
    // third wins.
    float limit = maxDistance;
    int best = -1;
    for (int i = 0; i < m_annotations.GetNumItems(); ++i)
    {
        XJAnnotation* a = m_annotations[i];
        if (!a || !a->IsVisible())
            continue;
        if (type > 0 && a->GetClassTypeID() != type)
            continue;
        if (category != -1 && a->GetCategoryID() != category)
            continue;
        // Locals take the result, so a hit that is rejected cannot overwrite the outputs of the
        // best one so far.
        int localItem = -1;
        XJVector localPoint;
        localPoint.SetUndefined();
        float localDistance = 1e30f;
        // The comparison is strict: of two equal distances the lower index wins, and a hit exactly
        // at maxDistance does not count. Written as a negation, it also rejects a distance that is
        // not a number.
        if (!a->Pick(eye, frame, ray, &localItem, &localPoint, &localDistance) ||
            !(localDistance < limit))
            continue;
        best = i;
        limit = localDistance;
        if (item)
            *item = localItem;
        if (point)
            *point = localPoint;
        if (distance)
            *distance = localDistance;
    }
    return best;
}

// A false return can leave the groups of earlier annotations in the parent, so the caller must
// treat its contents as incomplete.
bool XJAnnotationManager::GetAllPropertyGroups(XJPropertyGroupAPI& parent, int frameSetID) const
{
    using namespace XJAnnotationManagerImpl;
    for (int i = 0; i < m_annotations.GetNumItems(); ++i)
    {
        const XJAnnotation* a = m_annotations[i];
        if (!a)
            continue;
        const XJRef<XJPropertyGroupAPI> group(new (std::nothrow) XJPropertyGroupAPI);
        if (!group)
            return false;
        group->SetGroupType(123);
        // The slot order is a contract with ApplyPropertyGroup, which takes the annotation id from
        // slot 1 and the kind from slot 2. It does not read slot 0.
        group->SetTargetID(0, frameSetID);
        group->SetTargetID(1, a->GetID());
        group->SetTargetID(2, a->GetClassTypeID());
        WriteCommon(*group, *a);
        if (a->GetClassTypeID() == XJAnnotation::kLine)
        {
            const auto* l = static_cast<const XJAnnotationLine*>(a);
            group->SetString(XJ_PS_AN_LINE_TEXT, l->GetText(), false);
            group->SetInt(XJ_PI_AN_LINE_LINE_WIDTH, l->m_iLineWidth, false);
            WriteAnchor(*group, XJ_PI_AN_LINE_ANCSTART_TYPE, l->GetStartAnchor());
            WriteAnchor(*group, XJ_PI_AN_LINE_ANCEND_TYPE, l->GetEndAnchor());
        }
        else if (!WriteKind(*group, *a))
            return false; // a symbol has no group form
        if (!parent.AddGroup(group.Get()))
            return false;
    }
    return true;
}

bool XJAnnotationManager::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    using namespace XJAnnotationManagerImpl;
    // Only the API form of a group is accepted here, and it must have at least three target ids
    // because slots 1 and 2 are read next.
    const XJPropertyGroupAPI* api = dynamic_cast<const XJPropertyGroupAPI*>(&group);
    if (!api || api->GetNumTargetIDs() < 3)
        return false;
    const int id = api->GetTargetID(1);
    const int type = api->GetTargetID(2);
    // An annotation that already has this id is updated in place and keeps its kind, even if the
    // group names another. The kind from the group matters only when a new one is made.
    XJAnnotation* annotation = FindAnnotationByID(id);
    // Stays null when an existing annotation was found, which the code below uses to tell the two
    // cases apart.
    std::unique_ptr<XJAnnotation> made;
    if (!annotation)
    {
        switch (type)
        {
        case XJAnnotation::kNote:
            made.reset(new (std::nothrow) XJAnnotationNote);
            break;
        case XJAnnotation::kDistance:
            made.reset(new (std::nothrow) XJAnnotationDistance);
            break;
        case XJAnnotation::kLine:
            made.reset(new (std::nothrow) XJAnnotationLine);
            break;
        case XJAnnotation::kAngle:
            made.reset(new (std::nothrow) XJAnnotationAngle);
            break;
        default:
            return false;
        }
        if (!made)
            return false;
        annotation = made.get();
    }
    // Must come before AddAnnotation, which would otherwise give a new annotation with a negative
    // id a number of its own instead of the one from the group.
    annotation->SetID(id);
    if (made)
    {
        // Until the add succeeds the new object belongs to made, which deletes it on the early
        // return. After release the manager owns it and the annotation pointer remains valid.
        if (AddAnnotation(made.get()) < 0)
            return false;
        made.release();
    }
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* v = group.GetValue(i);
        if (!v || ApplyCommon(*annotation, *v))
            continue;
        // Goes by the annotation's own class id and not by the type in the group, since the two
        // can differ for an existing annotation and the casts depend on the real kind.
        switch (annotation->GetClassTypeID())
        {
        case XJAnnotation::kNote:
            ApplyNote(*static_cast<XJAnnotationNote*>(annotation), *v);
            break;
        case XJAnnotation::kDistance:
            ApplyDistance(*static_cast<XJAnnotationDistance*>(annotation), *v);
            break;
        case XJAnnotation::kAngle:
            ApplyAngle(*static_cast<XJAnnotationAngle*>(annotation), *v);
            break;
        case XJAnnotation::kLine:
        {
            auto* l = static_cast<XJAnnotationLine*>(annotation);
            // The start anchor is tried first. The comma expression in the next condition then
            // loads the end anchor before its own try, for the same reason as in ApplyDistance.
            XJAnnotationAnchor anchor = l->GetStartAnchor();
            if (ReadAnchor(*v, XJ_PI_AN_LINE_ANCSTART_TYPE, anchor))
                l->SetStartAnchor(anchor);
            else if ((anchor = l->GetEndAnchor()),
                     ReadAnchor(*v, XJ_PI_AN_LINE_ANCEND_TYPE, anchor))
                l->SetEndAnchor(anchor);
            else if (v->GetId() == XJ_PS_AN_LINE_TEXT)
                l->SetText(v->GetString());
            else if (v->GetId() == XJ_PI_AN_LINE_LINE_WIDTH)
                l->m_iLineWidth = v->GetInt();
            break;
        }
        default:
            break;
        }
    }
    // Needed even after AddAnnotation has reported the new annotation: the values were applied
    // later, and an existing annotation did not pass through AddAnnotation at all.
    Touch();
    return true;
}

// Does not look for samples from an earlier call, so calling it again adds another set under the
// same names.
int XJAnnotationManager::CreateTestAnnotations()
{
    using namespace XJAnnotationManagerImpl;
    auto note = [this](const char* name, const XJVector& at, const char* text)
    {
        auto* n = new (std::nothrow) XJAnnotationNote;
        // A failed allocation drops just this sample, and the remaining ones are still tried.
        if (!n)
            return;
        n->SetName(name);
        XJAnnotationAnchor anchor = FixedAnchor(at.x, at.y, at.z);
        n->SetAnchor(anchor);
        n->SetText(text);
        // AddAnnotation takes ownership only on success, so a refused annotation is deleted here;
        // the distance and line samples do the same.
        if (AddAnnotation(n) < 0)
            delete n;
    };
    auto distance =
        [this](const char* name, const XJAnnotationAnchor& a, const XJAnnotationAnchor& b)
    {
        auto* d = new (std::nothrow) XJAnnotationDistance;
        if (!d)
            return;
        d->SetName(name);
        d->SetStartAnchor(a);
        d->SetEndAnchor(b);
        d->SetPrefix("Avstand: ");
        if (AddAnnotation(d) < 0)
            delete d;
    };
    note("TestNode1", XJVector(0, 0, 0),
         "Dette er en test av annotationer\n\nLinje 3: Testing\n\t test av tab");
    note("TestNote2", XJVector(45, -22, 17.5f), "Test annotasjon\nnummer 2");
    distance("TestDist", FixedAnchor(10, 10, 0), FixedAnchor(50, 40, 30));
    distance("TestDist2", FixedAnchor(30, 30, 30), FixedAnchor(20, 10, 5));
    XJAnnotationAnchor a, b;
    // These two ends refer to part items instead of fixed coordinates, and the items differ only
    // in their fourth number, 0 against 1.
    a.SetType(1);
    a.SetItem(XJPartItem(0, 0, 0, 0, 0));
    b.SetType(1);
    b.SetItem(XJPartItem(0, 0, 0, 1, 0));
    distance("TestDist3", a, b);
    if (auto* l = new (std::nothrow) XJAnnotationLine)
    {
        l->SetName("TestLine1");
        l->SetText("LineText");
        l->SetStartAnchor(FixedAnchor(-35, 0, 30));
        l->SetEndAnchor(FixedAnchor(0, 0, 30));
        if (AddAnnotation(l) < 0)
            delete l;
    }
    return GetNumAnnotations();
}
