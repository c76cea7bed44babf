#include "NGPOAnnotation.h"

#include "NGGlobals.h"
#include "NGPropInfo.h"
#include "NGPropVal.h"
#include "NGPropertiesCase.h"
#include "NGStoredItems.h"
#include "NGUILink.h"

#include "XJOAnnotations.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <memory>
#include <new>

namespace ng_po_annotation
{
enum
{
    kVisible = 302,
    kNoteType = 303,
    kText = 304,
    kNoteAnchor = 305,
    kDistLine = 306,
    kDistStart = 307,
    kDistEnd = 308,
    kAngleUnit = 309,
    kAngleLineWidth = 310,
    kAngleLine = 311,
    kAngleArc = 312,
    kAngleMarkers = 313,
    kAngleArcPosition = 314,
    kAngleLineColor = 315,
    kAngleArcColor = 316,
    kAngleMarkersColor = 317,
    kAngleStart = 318,
    kAngleCenter = 319,
    kAngleEnd = 320,
    kLabelBackground = 322,
    kLabelTextColor = 323,
    kLabelBackgroundColor = 324,
    kLabelBorderColor = 325,
    kLabelMarkerColor = 326,
    kForceDisplay = 327
};

// The update flags a rename asks for: the workspace tree and the pane.
constexpr int kTreeAndPane = 0x60;

float* LabelColor(XJLabelStyle& style, int id)
{
    switch (id)
    {
    case kLabelTextColor:
        return style.textColor;
    case kLabelBackgroundColor:
        return style.boxColor;
    case kLabelBorderColor:
        return style.borderColor;
    default:
        return style.pointColor;
    }
}

XJColor ColorBytes(const float* rgba)
{
    XJColor c;
    c.Set(rgba[0], rgba[1], rgba[2]);
    return c;
}

// A position as it stands before anything was picked or typed: no part, no
// item by index or id, no stored part item.
bool NamesNoItem(const NGPropValItemSpec& spec)
{
    return spec.m_iItem == -1 && !spec.m_bByID && spec.m_iPartIndex == -1 &&
           spec.m_partItem.itemIndex < 0;
}

// The frame an item of the case is looked up in: the active view's when it
// shows the case, else the case's first; null before the case has frames.
const XJFrame* CaseFrame(XJFrameSet* frameSet)
{
    XJView* view = NGGetActiveView();
    const XJFrame* frame = view ? view->GetCurrentFrame() : nullptr;
    if (!frame || frame->GetFrameSet() != frameSet)
        frame = frameSet && frameSet->GetNumFrames() > 0 ? frameSet->GetFrame(0) : nullptr;
    return frame;
}

// Anchors of a new annotation start as node anchors, as the pickers fill
// them.
XJAnnotationAnchor NodeAnchor(const XJAnnotationAnchor& anchor)
{
    XJAnnotationAnchor a = anchor;
    a.SetType(1);
    return a;
}
} // namespace ng_po_annotation

NGPOAnnotation::NGPOAnnotation() : NGPropertiesObject(128)
{
    SetClassName("NGPOAnnotation");
}

NGPOAnnotation::~NGPOAnnotation() = default;

XJAnnotationManager* NGPOAnnotation::GetAnnotationManager() const
{
    XJFrameSet* frameSet = GetFrameSet();
    return frameSet ? frameSet->GetAnnotationManager() : nullptr;
}

XJAnnotation* NGPOAnnotation::GetAnnotation() const
{
    XJAnnotationManager* manager = GetAnnotationManager();
    return manager ? manager->FindAnnotationByID(m_iID) : nullptr;
}

int NGPOAnnotation::GetAnnotationType() const
{
    switch (m_iClassSubType)
    {
    case kNote:
        return XJAnnotation::kNote;
    case kDistance:
        return XJAnnotation::kDistance;
    case kAngle:
        return XJAnnotation::kAngle;
    default:
        return 0;
    }
}

void NGPOAnnotation::UpdateSubtype()
{
    const XJAnnotation* annotation = GetAnnotation();
    const int type = annotation ? annotation->GetType() : 0;
    m_iClassSubType = type == XJAnnotation::kNote       ? kNote
                      : type == XJAnnotation::kDistance ? kDistance
                      : type == XJAnnotation::kAngle    ? kAngle
                                                        : 0;
}

bool NGPOAnnotation::CreateAnnotation(int type)
{
    using namespace ng_po_annotation;
    XJAnnotationManager* manager = GetAnnotationManager();
    if (!manager)
        return false;
    std::unique_ptr<XJAnnotation> made;
    switch (type)
    {
    case XJAnnotation::kNote:
    {
        auto* note = new (std::nothrow) XJAnnotationNote;
        made.reset(note);
        if (note)
        {
            note->SetNoteType(3);
            note->SetAnchor(NodeAnchor(note->GetAnchor()));
        }
        break;
    }
    case XJAnnotation::kDistance:
    {
        auto* d = new (std::nothrow) XJAnnotationDistance;
        made.reset(d);
        if (d)
        {
            d->SetStartAnchor(NodeAnchor(d->GetStartAnchor()));
            d->SetEndAnchor(NodeAnchor(d->GetEndAnchor()));
            d->SetPrefix("Dist: ");
            d->SetForceDisplay(true);
        }
        break;
    }
    case XJAnnotation::kAngle:
    {
        auto* a = new (std::nothrow) XJAnnotationAngle;
        made.reset(a);
        if (a)
        {
            a->SetStartAnchor(NodeAnchor(a->GetStartAnchor()));
            a->SetCenterAnchor(NodeAnchor(a->GetCenterAnchor()));
            a->SetEndAnchor(NodeAnchor(a->GetEndAnchor()));
            a->SetPrefix("Angle: ");
            a->SetShowInDegrees(true);
            a->SetForceDisplay(true);
        }
        break;
    }
    case XJAnnotation::kLine:
        made.reset(new (std::nothrow) XJAnnotationLine);
        break;
    default:
        return false;
    }
    if (!made)
        return false;
    made->SetName(m_name);
    made->SetID(m_iID);
    if (manager->Add(made.get()) < 0)
        return false;
    XJAnnotation* added = made.release();
    m_iID = added->GetID();
    UpdateSubtype();
    return true;
}

void NGPOAnnotation::DeleteAnnotation()
{
    XJAnnotationManager* manager = GetAnnotationManager();
    if (!manager)
        return;
    manager->Remove(m_iID);
    if (XJViewManager* views = NGGetViewManager())
        views->RedrawAllViews(false);
}

const XJAnnotationAnchor* NGPOAnnotation::GetAnchor(XJAnnotation* annotation, int propertyID) const
{
    using namespace ng_po_annotation;
    if (auto* note = dynamic_cast<XJAnnotationNote*>(annotation))
        return propertyID == kNoteAnchor ? &note->GetAnchor() : nullptr;
    if (auto* d = dynamic_cast<XJAnnotationDistance*>(annotation))
        return propertyID == kDistStart ? &d->GetStartAnchor()
               : propertyID == kDistEnd ? &d->GetEndAnchor()
                                        : nullptr;
    if (auto* a = dynamic_cast<XJAnnotationAngle*>(annotation))
        return propertyID == kAngleStart    ? &a->GetStartAnchor()
               : propertyID == kAngleCenter ? &a->GetCenterAnchor()
               : propertyID == kAngleEnd    ? &a->GetEndAnchor()
                                            : nullptr;
    return nullptr;
}

bool NGPOAnnotation::SetAnchor(XJAnnotation* annotation, int propertyID,
                               const XJAnnotationAnchor& anchor)
{
    using namespace ng_po_annotation;
    if (auto* note = dynamic_cast<XJAnnotationNote*>(annotation))
        note->SetAnchor(anchor);
    else if (auto* d = dynamic_cast<XJAnnotationDistance*>(annotation))
        propertyID == kDistStart ? d->SetStartAnchor(anchor) : d->SetEndAnchor(anchor);
    else if (auto* a = dynamic_cast<XJAnnotationAngle*>(annotation))
        propertyID == kAngleStart    ? a->SetStartAnchor(anchor)
        : propertyID == kAngleCenter ? a->SetCenterAnchor(anchor)
                                     : a->SetEndAnchor(anchor);
    else
        return false;
    return true;
}

bool NGPOAnnotation::ApplyPosition(XJAnnotation* annotation, NGPropVal* value, int* status)
{
    auto* spec = dynamic_cast<NGPropValItemSpec*>(value);
    const XJAnnotationAnchor* current = GetAnchor(annotation, value->GetPropertyID());
    if (!spec || !current)
        return true; // a position of another kind
    XJAnnotationAnchor anchor = *current;
    anchor.SetType(spec->GetItemType());
    if (spec->GetItemType() == NGPropValItemSpec::kCoordinate)
        anchor.SetCoordinate(spec->GetCoordinate());
    else if (ng_po_annotation::NamesNoItem(*spec))
    {
        // A position never picked (as a new annotation has it) is saved and
        // restored as it is: there is nothing to find.
        XJPartItem none;
        none.SetUndefined();
        anchor.SetItem(none);
    }
    else
    {
        // A project being opened restores its annotations before the case
        // has frames: the item was found when it was set and stands.
        XJPartItem item;
        XJFrameSet* frameSet = GetFrameSet();
        const bool resolved = spec->ResolveInCase(frameSet, &item);
        if (!resolved && spec->HoldsStoredItem() && m_pApplyWent)
        {
            // All values applied again (a project opened over a file
            // written since, a model made anew) without the item that was
            // set: the position stays as it was, not drawn, and one warning
            // names what went of the annotation.
            const NGStoredItem stored = spec->GetStoredItem();
            m_pApplyWent->Add(spec->FindStoredItem(ng_po_annotation::CaseFrame(frameSet), nullptr),
                              stored);
            anchor.SetItem(spec->m_partItem);
            anchor.SetCoordinate(XJVector(0.0f, 0.0f, 0.0f));
            if (stored.id >= 0)
                anchor.SetItemID(stored.id);
            anchor.MarkGoneNamed();
            return SetAnchor(annotation, value->GetPropertyID(), anchor);
        }
        if (!resolved)
        {
            ReportError("Item not found.");
            RefreshValue(value->GetPropertyID());
            SetStatusWord(status, NGPropVal::kUnchanged);
            return false;
        }
        anchor.SetItem(item);
        anchor.SetCoordinate(XJVector(0.0f, 0.0f, 0.0f));
        // The node or element is kept by its id: the index only says where
        // the model listed it when it was set, and a model read again (a
        // project opened over a changed file) may list it elsewhere. One
        // given by its place has the id the model gave it kept.
        if (spec->GetStoredItem().id >= 0)
            anchor.SetItemID(spec->GetStoredItem().id);
        else
            anchor.BindItemID(ng_po_annotation::CaseFrame(GetFrameSet()));
    }
    return SetAnchor(annotation, value->GetPropertyID(), anchor);
}

std::vector<int> NGPOAnnotation::PositionIDs() const
{
    using namespace ng_po_annotation;
    switch (m_iClassSubType)
    {
    case kNote:
        return {kNoteAnchor};
    case kDistance:
        return {kDistStart, kDistEnd};
    case kAngle:
        return {kAngleStart, kAngleCenter, kAngleEnd};
    default:
        return {};
    }
}

void NGPOAnnotation::ApplyValues()
{
    NGWhatWent went;
    m_pApplyWent = &went;
    NGPropertiesObject::ApplyValues();
    m_pApplyWent = nullptr;
    WarnOfWhatWent(went);
}

void NGPOAnnotation::WarnOfWhatWent(const NGWhatWent& went)
{
    XJFrameSet* frameSet = GetFrameSet();
    const XJDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    const NGPropertiesCase* viewCase = NGPropertiesCase::Of(frameSet);
    const XJString text =
        NGWhatWentWarning("Annotation", m_name, viewCase ? viewCase->GetName() : XJString(),
                          database ? database->GetName() : XJString(), went, "it is not drawn");
    if (!text.IsEmpty() && text != m_sWarnedGone)
        if (NGUILink* link = NGGetUILink())
            link->ShowWarning(text, false);
    m_sWarnedGone = text;
}

bool NGPOAnnotation::FindPositionsAgain(const NGStoredItemFinder& finder)
{
    XJAnnotation* annotation = GetAnnotation();
    if (!annotation)
        return true;
    NGWhatWent went;
    bool whole = true;
    for (int id : PositionIDs())
    {
        auto* spec = dynamic_cast<NGPropValItemSpec*>(FindValue(id));
        const XJAnnotationAnchor* current = GetAnchor(annotation, id);
        if (!spec || !current || spec->GetItemType() == NGPropValItemSpec::kCoordinate ||
            !spec->HoldsStoredItem())
            continue;
        NGStoredItem stored = spec->GetStoredItem();
        if (stored.id < 0)
            stored.id = current->GetItemID();
        XJAnnotationAnchor anchor = *current;
        XJPartItem found;
        if (finder.FindItem(stored, &found, went))
        {
            spec->m_partItem = found;
            anchor.SetItem(found);
            anchor.SetItemID(stored.id);
        }
        else
        {
            anchor.SetItem(spec->m_partItem);
            anchor.SetItemID(stored.id);
            anchor.MarkGoneNamed();
            whole = false;
        }
        SetAnchor(annotation, id, anchor);
    }
    WarnOfWhatWent(went);
    return whole;
}

bool NGPOAnnotation::ApplyValue(int index, int* status, int* updateFlags)
{
    using namespace ng_po_annotation;
    SetStatusWord(status, 0);
    if (updateFlags)
        *updateFlags = 0;
    NGPropVal* value = GetValue(index);
    if (!value)
        return true;
    XJAnnotation* annotation = GetAnnotation();
    // A case being restored makes its annotations as it applies them.
    if (!annotation && GetAnnotationType() && CreateAnnotation(GetAnnotationType()))
        annotation = GetAnnotation();
    if (!annotation)
        return Refuse("The annotation was not found in the view case");
    auto* note = dynamic_cast<XJAnnotationNote*>(annotation);
    auto* distance = dynamic_cast<XJAnnotationDistance*>(annotation);
    auto* angle = dynamic_cast<XJAnnotationAngle*>(annotation);
    const XJColor c = value->GetColor();
    const unsigned char rgb[3] = {c.r, c.g, c.b};
    const int id = value->GetPropertyID();
    switch (id)
    {
    case kVisible:
        annotation->SetVisible(value->GetBool());
        break;
    case kNoteType:
        if (note)
            note->SetNoteType(value->GetInt());
        break;
    case kText:
        if (note)
            note->SetText(value->GetString());
        break;
    case kNoteAnchor:
    case kDistStart:
    case kDistEnd:
    case kAngleStart:
    case kAngleCenter:
    case kAngleEnd:
        if (!ApplyPosition(annotation, value, status))
            return GetRefusal().IsBlank() ? Refuse("The annotation has no such position") : false;
        break;
    case kDistLine:
        if (distance)
            distance->SetDrawLine(value->GetBool());
        break;
    case kAngleUnit:
        if (angle)
            angle->SetShowInDegrees(value->GetInt() == 1);
        break;
    case kAngleLineWidth:
        if (angle)
            angle->SetLineWidth(value->GetInt());
        break;
    case kAngleLine:
        if (angle)
            angle->SetDrawLine(value->GetBool());
        break;
    case kAngleArc:
        if (angle)
            angle->SetDrawArc(value->GetBool());
        break;
    case kAngleMarkers:
        if (angle)
            angle->SetDrawMarkers(value->GetBool());
        break;
    case kForceDisplay:
        if (distance)
            distance->SetForceDisplay(value->GetBool());
        else if (angle)
            angle->SetForceDisplay(value->GetBool());
        break;
    case kAngleArcPosition:
        if (angle)
            angle->SetArcPosition(value->GetFloat());
        break;
    case kLabelBackground:
    case kLabelTextColor:
    case kLabelBackgroundColor:
    case kLabelBorderColor:
    case kLabelMarkerColor:
    {
        XJLabelStyle style = annotation->GetLabelStyle();
        if (id == kLabelBackground)
            style.showBox = value->GetBool();
        else
        {
            XJColorRGBA f;
            f.SetFromBytes(c);
            float* target = LabelColor(style, id);
            target[0] = f.r;
            target[1] = f.g;
            target[2] = f.b;
            target[3] = f.a;
        }
        annotation->SetLabelStyle(style);
        break;
    }
    case kAngleLineColor:
        if (angle)
            angle->SetLineColor(rgb);
        break;
    case kAngleArcColor:
        if (angle)
            angle->SetArcColor(rgb);
        break;
    case kAngleMarkersColor:
        if (angle)
        {
            angle->SetStartPointColor(rgb);
            angle->SetCenterPointColor(rgb);
            angle->SetEndPointColor(rgb);
        }
        break;
    default:
        ReportError("Internal error applying properties.");
        return false;
    }
    if (value->GetInfo() && value->GetInfo()->m_bDrives)
        ApplyDependencies(value);
    RedrawCase();
    return true;
}

bool NGPOAnnotation::ReadValue(int index, int* status)
{
    using namespace ng_po_annotation;
    NGPropVal* value = GetValue(index);
    if (!value)
    {
        SetStatusWord(status, NGPropVal::kUnchanged);
        return true;
    }
    XJAnnotation* annotation = GetAnnotation();
    if (!annotation)
    {
        SetStatusWord(status, NGPropVal::kUnchanged);
        return false;
    }
    SetStatusWord(status, 0);
    auto* note = dynamic_cast<XJAnnotationNote*>(annotation);
    auto* distance = dynamic_cast<XJAnnotationDistance*>(annotation);
    auto* angle = dynamic_cast<XJAnnotationAngle*>(annotation);
    const int id = value->GetPropertyID();
    auto setColor = [value](const unsigned char* rgb) { value->SetColor(rgb[0], rgb[1], rgb[2]); };
    switch (id)
    {
    case kVisible:
        value->SetBool(annotation->IsVisible(), nullptr);
        break;
    case kNoteType:
        if (note)
            value->SetInt(note->GetNoteType(), nullptr);
        break;
    case kText:
        if (note)
            value->SetString(note->GetText());
        break;
    case kNoteAnchor:
    case kDistStart:
    case kDistEnd:
    case kAngleStart:
    case kAngleCenter:
    case kAngleEnd:
    {
        auto* spec = dynamic_cast<NGPropValItemSpec*>(value);
        const XJAnnotationAnchor* anchor = GetAnchor(annotation, id);
        if (!spec || !anchor)
            break;
        if (anchor->GetType() == NGPropValItemSpec::kCoordinate)
        {
            spec->SetItemType(NGPropValItemSpec::kCoordinate);
            spec->SetCoordinate(anchor->GetCoordinate());
        }
        else
        {
            // The item where the model lists it now; one that went leaves
            // the value as it was set.
            XJPartItem item;
            if (anchor->ResolveItem(ng_po_annotation::CaseFrame(GetFrameSet()), item))
                spec->SetFromPartItem(GetFrameSet(), anchor->GetType(), item);
            else
                SetStatusWord(status, NGPropVal::kUnchanged);
        }
        break;
    }
    case kDistLine:
        if (distance)
            value->SetBool(distance->GetDrawLine(), nullptr);
        break;
    case kAngleUnit:
        if (angle)
            value->SetInt(angle->GetShowInDegrees() ? 1 : 0, nullptr);
        break;
    case kAngleLineWidth:
        if (angle)
            value->SetInt(angle->GetLineWidth(), nullptr);
        break;
    case kAngleLine:
        if (angle)
            value->SetBool(angle->GetDrawLine(), nullptr);
        break;
    case kAngleArc:
        if (angle)
            value->SetBool(angle->GetDrawArc(), nullptr);
        break;
    case kAngleMarkers:
        if (angle)
            value->SetBool(angle->GetDrawMarkers(), nullptr);
        break;
    case kForceDisplay:
        if (distance)
            value->SetBool(distance->GetForceDisplay(), nullptr);
        else if (angle)
            value->SetBool(angle->GetForceDisplay(), nullptr);
        break;
    case kAngleArcPosition:
        if (angle)
            value->SetFloat(angle->GetArcPosition(), nullptr);
        break;
    case kLabelBackground:
        value->SetBool(annotation->GetLabelStyle().showBox, nullptr);
        break;
    case kLabelTextColor:
    case kLabelBackgroundColor:
    case kLabelBorderColor:
    case kLabelMarkerColor:
    {
        XJLabelStyle style = annotation->GetLabelStyle();
        const XJColor c = ColorBytes(LabelColor(style, id));
        value->SetColor(c.r, c.g, c.b);
        break;
    }
    case kAngleLineColor:
        if (angle)
            setColor(angle->GetLineColor());
        break;
    case kAngleArcColor:
        if (angle)
            setColor(angle->GetArcColor());
        break;
    case kAngleMarkersColor:
        if (angle)
            setColor(angle->GetStartPointColor());
        break;
    default:
        break;
    }
    if (value->GetInfo() && value->GetInfo()->m_bDrives)
        ApplyDependencies(value);
    return true;
}

void NGPOAnnotation::ApplyDependencies(NGPropVal* value)
{
    using namespace ng_po_annotation;
    if (value && value->GetPropertyID() == kNoteType)
        SetValueEnabled(kText, value->GetInt() == 0, true);
}

void NGPOAnnotation::ApplyName(int* updateFlags)
{
    XJAnnotation* annotation = GetAnnotation();
    if (!annotation)
        return;
    annotation->SetName(m_name);
    if (updateFlags)
        *updateFlags |= ng_po_annotation::kTreeAndPane;
    RedrawCase();
}
