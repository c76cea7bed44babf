// What a click or a pointer position means in the model: item and object
// picks, the rotation point (picked, or the mean of five picks around the
// centre), the hit shown while the pointer moves, and the view's plane and
// box locators dragged with Ctrl and Shift, written back into the selected
// cut plane and particle trace.
#include "NGAPIViewWidget.h"

#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPropInfo.h"
#include "NGPropVal.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewManager.h"

#include "XJOCommandHandlerBase.h"
#include "XJODerivedObjects.h"
#include "XJOFrameSet.h"
#include "XJOLocator.h"
#include "XJONavigation.h"
#include "XJOPick.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <memory>

// Turns window positions into picks and the picks into command lines, selections, status text or
// property values. Every pick except PickItemAt's goes through PickAt, whose callers take a return
// above 0 as a hit. A locator drag runs through BeginLocatorDrag, DragLocators and EndLocatorDrags
// in that order, while a wheel step does the whole sequence at once. Values are written back to
// the selected objects of the active case, which need not be the case this view shows. The flag
// below carries the state of continuous picking from one pointer move to the next.
bool g_bContinuousPickActive = false;

namespace ng_api_view_widget_pick
{
enum
{
    kPartClass = 8,
    kCutplaneClass = 32,
    kIsosurfaceClass = 64,
    kParticleTraceClass = 4096,
    kIsovolumeClass = 8192
};

// The first two ids are written to cut planes, the others to particle traces. An id the class does
// not know makes the setters below do nothing.
enum
{
    kPropPoint = 200,
    kPropNormal = 201,
    kPropBoxCenter = 1706,
    kPropBoxAxisX = 1707,
    kPropBoxAxisY = 1708,
    kPropBoxAxisZ = 1709,
    kPropBoxSizeX = 1713,
    kPropBoxSizeY = 1714,
    kPropBoxSizeZ = 1715
};

// A null case gives a null class, so callers can pass a case untested and check the class alone.
NGObjectClass* CaseClass(XJFrameSet* viewCase, int kind)
{
    return viewCase ? NGGetViewCaseHooks().caseObjectClass(viewCase, kind) : nullptr;
}

// Sets one property of the class's selected objects; nothing without a
// class, the property or selected objects.
void SetVectorProperty(NGObjectClass* objectClass, int propertyID, const XJVector& v)
{
    NGPropInfo* info = objectClass ? objectClass->FindPropInfo(propertyID) : nullptr;
    if (!info || !objectClass->HasSelectedObjects())
        return;
    // The unique_ptr owns the new value until the function returns; SetPropertyValue is lent a raw
    // pointer to it.
    std::unique_ptr<NGPropVal> value(info->CreateValue(true));
    int status = 0;
    // A property whose value refuses a vector leaves the objects as they were.
    if (value && value->SetVector(v, &status))
        objectClass->SetPropertyValue(propertyID, value.get(), 0);
}

// Works under the same conditions as SetVectorProperty: a missing class, property or selection
// makes it a silent no-op.
void SetFloatProperty(NGObjectClass* objectClass, int propertyID, float f)
{
    NGPropInfo* info = objectClass ? objectClass->FindPropInfo(propertyID) : nullptr;
    if (!info || !objectClass->HasSelectedObjects())
        return;
    std::unique_ptr<NGPropVal> value(info->CreateValue(true));
    int status = 0;
    if (value && value->SetFloat(f, &status))
        objectClass->SetPropertyValue(propertyID, value.get(), 0);
}

// Runs a command line as typed, so that it is logged like one.
unsigned int RunCommand(const XJString& line)
{
    XJCommandHandlerBase* handler = NGGetCommandHandlerBase();
    // PickItemAt counts 256 alone as success, so this value reads as a failed pick there.
    if (!handler)
        return 17;
    XJString text(line);
    return handler->ExecuteCommandLine(text);
}
} // namespace ng_api_view_widget_pick

// Returns the view's own pick count. The result is worth reading just when that is above 0.
int NGAPIViewWidget::PickAt(int x, int y, XJPickResult* result, int rayMode)
{
    NGView* view = GetNGView();
    if (!view)
        return 0;
    const int point[2] = {x, y};
    XJRaySpecification ray;
    if (!view->ComputePickRay(point, ray, true))
    {
        // A result used before would otherwise still hold the hit of the earlier pick.
        if (result)
            result->Clear();
        return 0;
    }
    return view->PickWithRay(ray, result, false, false, rayMode);
}

// The selecting is done by the command, so this method builds the ray and passes it on as text.
// The modifiers have no influence, and a redraw is requested whether or not something was picked.
bool NGAPIViewWidget::PickItemAt(int x, int y, Qt::KeyboardModifiers)
{
    NGView* view = GetNGView();
    if (!view)
        return false;
    const int point[2] = {x, y};
    XJRaySpecification ray;
    bool picked = false;
    // A view that shows nothing has nothing to select: no command then.
    if (view->GetCurrentFrameSet() && view->ComputePickRay(point, ray, true))
    {
        // Nine significant digits bring a 32-bit float back unchanged from text: 0.1f is written
        // as 0.100000001 and read as the same float. The point stands before the comma, the
        // direction after it.
        const XJVector& p = ray.rayPoint;
        const XJVector& d = ray.rayVect;
        picked = ng_api_view_widget_pick::RunCommand(
                     XJString::Format("selection pick %.9g %.9g %.9g, %.9g %.9g %.9g", p.x, p.y,
                                      p.z, d.x, d.y, d.z)) == 256;
    }
    view->RequestRedraw(false);
    return picked;
}

// Toggles one object: a click on a selected object unselects it, a click on another selects it.
// True means that a selectable object was hit, so a background click that clears the part
// selection still returns false.
bool NGAPIViewWidget::PickObjectAt(int x, int y, Qt::KeyboardModifiers modifiers)
{
    using namespace ng_api_view_widget_pick;
    XJFrameSet* viewCase = GetViewCase();
    if (!viewCase || !viewCase->GetDatabase())
        return false;
    XJPickResult result;
    const XJPickItem* item = PickAt(x, y, &result) > 0 ? result.GetFirstItem() : nullptr;
    NGObjectClass* objectClass = nullptr;
    int id = -1;
    if (!item)
    {
        // Only parts lose their selection on the background; the other
        // classes keep theirs.
        NGObjectClass* parts = CaseClass(viewCase, kPartClass);
        if (parts && parts->GetNumSelectedObjects() > 0)
        {
            // The null list stands for all parts here; the toggle further down passes a list of
            // one id instead.
            parts->UnselectObjectsByID(nullptr);
            if (NGUILink* link = NGGetUILink())
                link->ObjectSelectionChanged(kPartClass);
        }
        return false;
    }
    // The part type decides both the class and where the id is found. A hit of type 2 with
    // m_partTypeItem.second 5 means the cut plane object with id 5, while a part's id is in
    // m_part.second.
    switch (item->m_nPartType)
    {
    case 0:
        objectClass = CaseClass(viewCase, kPartClass);
        id = item->m_part.second;
        break;
    case 1:
        objectClass = CaseClass(viewCase, kIsosurfaceClass);
        id = item->m_partTypeItem.second;
        break;
    case 2:
        objectClass = CaseClass(viewCase, kCutplaneClass);
        id = item->m_partTypeItem.second;
        break;
    case 4:
        objectClass = CaseClass(viewCase, kIsovolumeClass);
        id = item->m_partTypeItem.second;
        break;
    default:
        return false; // cut surfaces and anything else: nothing to select
    }
    // IsObjectSelected wants an index, but the select and unselect calls want the id, so both are
    // kept. An id the class does not hold ends the click here.
    const int index = objectClass ? objectClass->FindPropertiesObjectIndex(id) : -1;
    if (index < 0)
        return false;
    if (objectClass->IsObjectSelected(index))
    {
        XJIntArray ids;
        ids.Add(id);
        objectClass->UnselectObjectsByID(&ids);
    }
    else
        objectClass->SelectObjectByID(id, (modifiers & Qt::ShiftModifier) != 0);
    if (NGUILink* link = NGGetUILink())
        link->ObjectSelectionChanged(objectClass->GetTypeID());
    if (NGView* view = GetNGView())
        view->RequestRedraw(false);
    return true;
}

// Both outcomes go through command lines, so the change is made by the command handler and not in
// this widget.
void NGAPIViewWidget::HidePartAt(int x, int y)
{
    using namespace ng_api_view_widget_pick;
    XJFrameSet* viewCase = GetViewCase();
    XJPickResult result;
    const XJPickItem* item =
        viewCase && PickAt(x, y, &result, 1) > 0 ? result.GetFirstItem() : nullptr;
    // A missing case also leaves the item null and ends up here, which is why the branch below can
    // use viewCase without testing it.
    if (!item)
        RunCommand(XJString("part showall"));
    // A hit on a cut plane or another derived object names no part.
    else if (item->m_nPartType == 0 && item->m_part.first >= 0 &&
             item->m_part.first < viewCase->GetNumPartAttributes())
        RunCommand(XJString::Format("part setpartvisible \"%s\", off",
                                    ~viewCase->GetPartName(item->m_part.first)));
}

// A hit without a coordinate counts as a miss and leaves the rotation point alone.
bool NGAPIViewWidget::PickRotationPoint(int x, int y)
{
    XJPickResult result;
    const XJPickItem* item = PickAt(x, y, &result) > 0 ? result.GetFirstItem() : nullptr;
    if (!item || !item->IsCoordinateDefined())
        return false;
    const XJVector& p = item->m_coordinate;
    ng_api_view_widget_pick::RunCommand(
        XJString::Format("view setrotpoint %.9g %.9g %.9g", p.x, p.y, p.z));
    return true;
}

bool NGAPIViewWidget::PickForProperty(int x, int y, XJPickResult* result)
{
    return PickAt(x, y, result) > 0;
}

// The pointer position is ignored; the samples depend on the viewport alone. In a view of 800 by
// 600 they are (400, 300) and the four corners made of x 320 or 480 and y 250 or 350. The offsets
// are fixed pixels, so in a view narrower than 160 the outer samples lie outside it and simply add
// no hit.
void NGAPIViewWidget::ComputeAutomaticRotationPoint(int, int)
{
    NGView* view = GetNGView();
    if (!view)
        return;
    const int cx = view->GetViewportSize()[0] / 2, cy = view->GetViewportSize()[1] / 2;
    const int samples[5][2] = {
        {cx, cy}, {cx - 80, cy - 50}, {cx + 80, cy - 50}, {cx + 80, cy + 50}, {cx - 80, cy + 50}};
    XJVector sum(0.0f, 0.0f, 0.0f);
    int hits = 0;
    for (const auto& s : samples)
    {
        XJPickResult result;
        const XJPickItem* item = PickAt(s[0], s[1], &result) > 0 ? result.GetFirstItem() : nullptr;
        // Misses count neither in the sum nor in the divisor: three hits at x 1, 2 and 6 give 3,
        // not 9 / 5.
        if (!item || !item->IsCoordinateDefined())
            continue;
        sum += item->m_coordinate;
        ++hits;
    }
    // Keeps the present rotation point when nothing was hit, and keeps the division below from
    // dividing by zero.
    if (hits == 0)
        return;
    // The picks are model positions; the view places them on the scaled model.
    view->SetRotationPoint(sum * (1.0f / float(hits)));
}

void NGAPIViewWidget::ShowStatusText(const QString& text)
{
    // Stored before the link is asked for, so GetHitText answers even when there is no status bar
    // to write to.
    m_hitText = text;
    if (NGUILink* link = NGGetUILink())
        link->ShowStatusText(XJString(text.toLocal8Bit().constData()));
}

// Switches on the shared flag and on whether picking is wanted now. Going from off to on sets the
// flag and shows a hit, staying on refreshes it, and going from on to off clears the text.
void NGAPIViewWidget::ContinuousPick(int x, int y)
{
    NGView* view = GetNGView();
    NGViewManager* manager = AppViewManager();
    if (!view || !manager)
        return;
    const bool wanted = view->IsContinousPicking() && !manager->IsObjectSelection();
    if (!g_bContinuousPickActive)
    {
        if (!wanted)
            return;
        g_bContinuousPickActive = true;
        ShowHitInfo(x, y);
        return;
    }
    if (wanted)
        ShowHitInfo(x, y);
    else
    {
        // The text is cleared at this change alone. Later moves return early above, so they do not
        // wipe what others have written to the status bar since.
        g_bContinuousPickActive = false;
        ShowStatusText(QString());
    }
}

void NGAPIViewWidget::ShowHitInfo(int x, int y)
{
    QString text = QStringLiteral("No hit!");
    XJPickResult result;
    const XJPickItem* item = PickAt(x, y, &result) > 0 ? result.GetFirstItem() : nullptr;
    if (item && item->IsCoordinateDefined())
    {
        text.clear();
        // The cast gives null for a case of another type; the text then holds the coordinates
        // alone.
        const NGViewCase* viewCase = dynamic_cast<const NGViewCase*>(GetViewCase());
        XJString hit;
        if (item->m_part.second >= 0 && viewCase && viewCase->GetHitText(*item, &hit))
            text = QString::fromLocal8Bit(~hit);
        // The separator is added just when there is something before it: "Plate" becomes "Plate -
        // Intersection point (1.000000, 2.000000, 3.000000)".
        if (!text.isEmpty())
            text += QStringLiteral(" - ");
        const XJVector& p = item->m_coordinate;
        text += QString::asprintf("Intersection point (%f, %f, %f)", p.x, p.y, p.z);
    }
    ShowStatusText(text);
}

// -- locators ------------------------------------------------------------------------

const XJCutPlane* NGAPIViewWidget::SelectedCutPlane() const
{
    // The selection comes from the active case, but the plane returned is looked up by its id in
    // the case of this view. The two cases can differ, and the id is what links them.
    NGViewCase* active = NGGetActiveViewCase();
    NGObjectClass* cutplanes =
        active ? ng_api_view_widget_pick::CaseClass(active, ng_api_view_widget_pick::kCutplaneClass)
               : nullptr;
    XJFrameSet* viewCase = GetViewCase();
    if (!cutplanes || !viewCase)
        return nullptr;
    XJIntArray ids;
    if (cutplanes->GetSelectedObjectIDs(ids) != 1)
        return nullptr;
    const XJCutPlaneManager* manager = viewCase->GetCutPlaneManager();
    const int index = manager ? manager->GetCutPlaneIndex(ids[0]) : -1;
    return index >= 0 ? manager->GetCutPlane(index) : nullptr;
}

// The setters write to every selected object of the class. SelectedCutPlane is asked first because
// it demands exactly one selection, so a drag cannot move several cut planes onto one place.
void NGAPIViewWidget::WritePlaneToCutPlane()
{
    NGView* view = GetNGView();
    NGViewCase* active = NGGetActiveViewCase();
    if (!view || !active || !SelectedCutPlane())
        return;
    using namespace ng_api_view_widget_pick;
    NGObjectClass* cutplanes = CaseClass(active, kCutplaneClass);
    const XJPlaneLocator* plane = view->GetPlaneLocator();
    if (!plane)
        return;
    SetVectorProperty(cutplanes, kPropPoint, plane->m_position);
    SetVectorProperty(cutplanes, kPropNormal, plane->m_zAxis);
}

void NGAPIViewWidget::WriteBoxToParticleTrace()
{
    using namespace ng_api_view_widget_pick;
    NGView* view = GetNGView();
    // Unlike for cut planes, several selected traces are allowed, and each then receives the same
    // box. With none selected the setters do nothing.
    NGObjectClass* traces = CaseClass(NGGetActiveViewCase(), kParticleTraceClass);
    XJBoxLocator* box = view ? view->GetBoxLocator() : nullptr;
    if (!traces || !box)
        return;
    // Every value the trace takes hands its box back to the view, which
    // then shows that box: the locator's box is read whole before the first
    // value is written, or the later values would be the trace's old ones.
    const XJVector center = box->GetCenter();
    const XJVector axes[3] = {box->GetXAxis(), box->GetYAxis(), box->GetZAxis()};
    const float sizes[3] = {box->GetSizeX(), box->GetSizeY(), box->GetSizeZ()};
    SetVectorProperty(traces, kPropBoxCenter, center);
    SetVectorProperty(traces, kPropBoxAxisX, axes[0]);
    SetVectorProperty(traces, kPropBoxAxisY, axes[1]);
    SetVectorProperty(traces, kPropBoxAxisZ, axes[2]);
    SetFloatProperty(traces, kPropBoxSizeX, sizes[0]);
    SetFloatProperty(traces, kPropBoxSizeY, sizes[1]);
    SetFloatProperty(traces, kPropBoxSizeZ, sizes[2]);
}

void NGAPIViewWidget::BeginLocatorDrag(QMouseEvent* event)
{
    NGView* view = GetNGView();
    if (!view)
        return;
    if (const XJCutPlane* cut = SelectedCutPlane())
        if (XJPlaneLocator* plane = view->GetPlaneLocator())
        {
            // Puts the locator on the cut plane as it is now, so that the drag starts there and
            // not where the locator was last left.
            plane->SetPointAndNormal(cut->GetPosition(), cut->GetNormal());
            plane->BeginDrag(view, event->x(), event->y(), nullptr);
        }
    if (view->IsBoxLocatorShown())
        if (XJBoxLocator* box = view->GetBoxLocator())
            box->BeginDrag(view, event->x(), event->y(), nullptr);
    view->RequestRedraw(false);
}

void NGAPIViewWidget::DragLocators(QMouseEvent* event)
{
    NGView* view = GetNGView();
    if (!view)
        return;
    // The mode is read anew at each move, so pressing or releasing a button during the drag
    // changes what the next move does.
    const int mode = NavigationModeForButtons(event->buttons());
    const int x = event->x(), y = event->y();
    auto drag = [view, mode, x, y](XJOrientedPointLocator* locator)
    {
        if (mode == XJNavigationHandler::kPan)
            locator->MoveInScreenPlane(view, x, y);
        else
            locator->Drag(view, mode, x, y);
    };
    if (XJPlaneLocator* plane = view->GetPlaneLocator())
        drag(plane);
    XJBoxLocator* box = view->IsBoxLocatorShown() ? view->GetBoxLocator() : nullptr;
    if (box)
        drag(box);
    // The cut plane follows each move, but the trace does so just when the view asks for real
    // time. EndLocatorDrags writes nothing back by itself.
    WritePlaneToCutPlane();
    if (box && view->IsSeedBoxRealTime())
        WriteBoxToParticleTrace();
    view->RequestRedraw(true);
}

void NGAPIViewWidget::MoveLocatorsByWheel(QWheelEvent* event)
{
    NGView* view = GetNGView();
    if (!view)
        return;
    // A fiftieth of the view's height: 600 pixels give a step of 12, or -12 when the wheel turns
    // the other way. The integer division gives 0 for a view lower than 50 pixels.
    int step = view->GetViewportSize()[1] / 50;
    if (event->angleDelta().y() < 0)
        step = -step;
    const QPoint pos = event->position().toPoint();
    auto slide = [view, step, pos](XJOrientedPointLocator* locator)
    {
        // One wheel step is a complete zoom drag of that many pixels, begun and ended here, so no
        // drag stays open between wheel events.
        locator->BeginDrag(view, pos.x(), pos.y(), nullptr);
        locator->Drag(view, XJNavigationHandler::kZoom, pos.x(), pos.y() + step);
        locator->EndDrag();
    };
    if (const XJCutPlane* cut = SelectedCutPlane())
        if (XJPlaneLocator* plane = view->GetPlaneLocator())
        {
            plane->SetPointAndNormal(cut->GetPosition(), cut->GetNormal());
            slide(plane);
            WritePlaneToCutPlane();
        }
    if (view->IsBoxLocatorShown())
        if (XJBoxLocator* box = view->GetBoxLocator())
        {
            slide(box);
            if (view->IsSeedBoxRealTime())
                WriteBoxToParticleTrace();
        }
    view->RequestRedraw(true);
}

// The box is ended without asking whether it is shown, so one hidden in the middle of a drag does
// not stay in dragging state.
void NGAPIViewWidget::EndLocatorDrags()
{
    NGView* view = GetNGView();
    if (!view)
        return;
    if (XJPlaneLocator* plane = view->GetPlaneLocator())
        plane->EndDrag();
    if (XJBoxLocator* box = view->GetBoxLocator())
        box->EndDrag();
}
