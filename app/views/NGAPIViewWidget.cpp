/*
 * Connects a 3D view to its Qt widget: it turns mouse, wheel and key events into navigation,
 * picking and locator drags, and paints either the GL scene or a text hint. The event handlers
 * fetch the NGView and the NGViewManager first and do nothing without them, apart from a context
 * menu for a widget with no view. The manager's pick mode decides what a left press or click
 * means, and UpdateCursor() derives the cursor from the same state. A press only records its
 * position and starts navigating; the release decides between click and drag. SetView() keeps view
 * and widget pointing at each other, so a view that dies must be reported through ViewDeleted().
 */
#include "NGAPIViewWidget.h"

#include "NGCustomEvents.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGSettings.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGDialogHooks.h"
#include "NGViewManager.h"

#include "XJQApplication.h"
#include "XJQRubberBand.h"

#include "XJODerivedObjects.h"
#include "XJOCommandHandlerBase.h"
#include "XJOPlane.h"
#include "XJOPartitionerPlanes.h"
#include "XJOPart.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrame.h"
#include "XJOBoundingBox.h"
#include "XJOFrameSet.h"
#include "XJOLocator.h"
#include "XJONavigation.h"
#include "XJONavigationCube.h"
#include "XJOPick.h"
#include "XJOValueTypes.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWheelEvent>
#include <QX11Info>

// Only these three are needed; Xlib's header would bring macros that clash
// with Qt's names into the batch.
extern "C"
{
    // Xlib defines Display as struct _XDisplay and a window ID as unsigned long, so these
    // declarations match the library's C functions without its header.
    int XMapWindow(struct _XDisplay*, unsigned long);
    int XUnmapWindow(struct _XDisplay*, unsigned long);
    int XFlush(struct _XDisplay*);
}

namespace ng_api_view_widget
{
// The image of the strip each cursor uses and its hot spot (-1: centre).
struct CursorSpec
{
    int image;
    int hotX, hotY;
};
// The cursor kind is the index here, so the order must follow the kCursor constants. The arrow
// images 0 to 2 have their tip at (9, 9), and the cross hairs that name a hot spot have their
// lines meeting at (10, 10). A centred one gets (16, 16) of the 32 by 32 image.
const CursorSpec kCursorSpecs[NGAPIViewWidget::kNumCursors] = {
    {6, -1, -1}, {3, -1, -1}, {5, -1, -1}, {4, -1, -1}, {0, 9, 9},   {2, 9, 9},
    {7, 10, 10}, {8, 10, 10}, {1, 9, 9},   {9, 10, 10}, {10, 10, 10}, {7, 10, 10},
    {9, 10, 10}, {10, 10, 10}};

// One 32 by 32 image of the cursor strip: an arrow or a cross hair with a
// mark that tells the images apart; grey (192, 192, 192) is transparent.
QPixmap CursorImage(int image)
{
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(QColor(192, 192, 192));
    QPainter p(&picture);
    p.setPen(Qt::black);
    // Images 0 to 2 are arrows, with no mark, a box or a plus sign; the higher ones are cross
    // hairs.
    if (image <= 2)
    {
        const QPoint arrow[] = {QPoint(9, 9), QPoint(9, 25), QPoint(13, 21), QPoint(18, 28),
                                QPoint(20, 27), QPoint(16, 20), QPoint(22, 20)};
        p.setBrush(Qt::white);
        p.drawPolygon(arrow, 7);
        if (image == 1)
            p.drawRect(20, 2, 10, 8);
        if (image == 2)
        {
            p.drawLine(22, 6, 30, 6);
            p.drawLine(26, 2, 26, 10);
        }
    }
    else
    {
        p.drawLine(10, 2, 10, 18);
        p.drawLine(2, 10, 18, 10);
        // The radius repeats every four images, so the dots below tell those apart: images 3 and 7
        // both get radius 5, but 3 has one dot and 7 has five. Dots run five to a row, so image 10
        // with its eight has five above three.
        p.drawEllipse(QPoint(22, 22), 2 + image % 4, 2 + image % 4);
        for (int i = 0; i < image - 2; ++i)
            p.drawPoint(20 + 2 * (i % 5), 4 + 2 * (i / 5));
    }
    // The painter has to finish before the image it draws on is converted.
    p.end();
    QPixmap pixmap = QPixmap::fromImage(picture);
    // The mask matches the exact background colour, so whatever is drawn must not use that grey or
    // it would turn transparent.
    pixmap.setMask(pixmap.createMaskFromColor(QColor(192, 192, 192)));
    return pixmap;
}

// Other modifiers may be held as well: Ctrl+Shift+Alt passes too. Callers that need exactly these
// two compare the flags themselves.
bool HoldsCtrlAndShift(Qt::KeyboardModifiers m)
{
    return (m & Qt::ControlModifier) && (m & Qt::ShiftModifier);
}

// The application's modifiers as Qt flags.
Qt::KeyboardModifiers AppModifiers()
{
    const int bits = XJQApplication::GetKeyboardModifiers();
    Qt::KeyboardModifiers m;
    if (bits & XJQApplication::ShiftButton)
        m |= Qt::ShiftModifier;
    if (bits & XJQApplication::ControlButton)
        m |= Qt::ControlModifier;
    if (bits & XJQApplication::AltButton)
        m |= Qt::AltModifier;
    if (bits & XJQApplication::MetaButton)
        m |= Qt::MetaModifier;
    return m;
}

} // namespace ng_api_view_widget

// The nesting count of running busy operations, kept by the status bar.
namespace xjq_status_bar
{
extern int g_nesting;
}

// The wheel preference starts as true and keeps that value when there are no settings. A cursor
// kind of -1 means that none has been set yet.
NGAPIViewWidget::NGAPIViewWidget(QWidget* parent, const char* name)
    : XJQAPIViewWidget(false, parent, name), m_bPressRecorded(false), m_pressPos{0, 0},
      m_bInvalidatePending(false), m_bTemporaryPickMode(false), m_pMenuLegend(nullptr),
      m_bMouseWheelZoomToCursor(true), m_iCursorKind(-1), m_bGLShown(true), m_iClicks(0)
{
    if (NGSettings* settings = NGGetSettings())
        settings->ReadBool(XJString("Preferences/MouseWheelZoomToCursor"),
                           m_bMouseWheelZoomToCursor);
    for (int i = 0; i < kNumCursors; ++i)
    {
        const ng_api_view_widget::CursorSpec& spec = ng_api_view_widget::kCursorSpecs[i];
        m_cursors[i] = QCursor(ng_api_view_widget::CursorImage(spec.image), spec.hotX, spec.hotY);
    }
    if (XJQApplication* app = XJQApplication::Instance())
        connect(app, SIGNAL(signalKeyboardModifiersChanged()), this,
                SLOT(slotKeyboardModifiersChanged()));
    setAcceptDrops(false);
    // Without click focus the widget would get no key events, and Escape and the arrow keys would
    // not reach keyPressEvent().
    setFocusPolicy(Qt::ClickFocus);
    // Moves must arrive with no button held too, since the cube's hover and the continuous pick
    // depend on them.
    setMouseTracking(true);
}

NGAPIViewWidget::~NGAPIViewWidget()
{
    // Detaches the view, so that it does not keep a pointer to a destroyed widget. Within a
    // destructor the call resolves to this class's own SetView().
    SetView(nullptr);
}

NGView* NGAPIViewWidget::GetNGView() const
{
    // Gives null both when there is no view and when the view is of another class, so callers need
    // just one test.
    return dynamic_cast<NGView*>(GetView());
}

XJFrameSet* NGAPIViewWidget::GetViewCase() const
{
    NGView* view = GetNGView();
    return view ? view->GetViewCase() : nullptr;
}

NGViewManager* NGAPIViewWidget::AppViewManager()
{
    return dynamic_cast<NGViewManager*>(GetViewManager());
}

// Replaces the view and keeps the back pointers in step. The old view is released first, because
// GetNGView() would no longer find it after the base class has switched. The new one learns of the
// widget only if the base class accepted it.
bool NGAPIViewWidget::SetView(XJView* view)
{
    if (NGView* old = GetNGView())
        old->SetWidget(nullptr);
    // A new view starts as if its GL window were mapped; paintEvent() hides the window again if
    // there is no content.
    m_bGLShown = true;
    const bool ok = XJQAPIViewWidget::SetView(view);
    NGView* ngView = dynamic_cast<NGView*>(view);
    if (ok && ngView)
    {
        ngView->SetWidget(this);
        if (NGViewManager* manager = AppViewManager())
        {
            // The choice is made once for the manager, from the draw context of the first view
            // that gets here, and later views reuse it. A view that has its own setting keeps it.
            if (!manager->IsFastSingleFrameDecided())
                manager->DecideFastSingleFrame(ngView->GetDrawContext());
            if (!ngView->IsRenderFastSingleFrameSet())
                ngView->SetRenderFastSingleFrame(false, manager->GetFastSingleFrame());
            manager->ApplyFastSingleFrame();
        }
    }
    return ok;
}

void NGAPIViewWidget::ViewDeleted(NGView* view)
{
    // Goes straight to the base class: this class's SetView() would call SetWidget() on the view
    // that is being deleted. A report about a view shown elsewhere is ignored.
    if (GetView() == view)
        XJQAPIViewWidget::SetView(nullptr);
}

// Maps or unmaps the GL window, so that either GL or Qt owns the widget's area. When the state
// already fits, there is no GL window or the platform is not X11, nothing changes, the flag
// included.
void NGAPIViewWidget::ShowGL(bool show)
{
    if (show == m_bGLShown || !GetGLWindow() || !QX11Info::isPlatformX11())
        return;
    m_bGLShown = show;
    // This attribute and paintEngine() have to agree: on-screen painting goes with a null engine,
    // and Qt's own painting needs the ordinary one. Both follow m_bGLShown.
    setAttribute(Qt::WA_PaintOnScreen, show);
    if (show)
        XMapWindow(QX11Info::display(), GetGLWindow());
    else
        XUnmapWindow(QX11Info::display(), GetGLWindow());
    // Xlib buffers requests; flushing sends the change now instead of at some later call.
    XFlush(QX11Info::display());
}

QPaintEngine* NGAPIViewWidget::paintEngine() const
{
    // Qt paints only while the GL window is hidden.
    return GetView() && m_bGLShown ? nullptr : QWidget::paintEngine();
}

void NGAPIViewWidget::StartSpinTimer()
{
    // A zero timeout runs the slot when control is back in the event loop, so input is still
    // handled between two spin steps.
    QTimer::singleShot(0, this, SLOT(slotSpinTimer()));
}

// Maps the buttons held, not the one that changed. The combination is tested before the single
// buttons, otherwise left with right would count as a rotation. On a release the remaining buttons
// decide: letting go of right while left is held turns a zoom or walk into a pan.
int NGAPIViewWidget::NavigationModeForButtons(Qt::MouseButtons buttons) const
{
    const NGView* view = GetNGView();
    if (!view)
        return XJNavigationHandler::kNone;
    const bool left = buttons & Qt::LeftButton;
    const bool right = buttons & Qt::RightButton;
    if ((buttons & Qt::MiddleButton) || (left && right))
        return view->IsZoomNavigate() ? XJNavigationHandler::kZoom : XJNavigationHandler::kWalk;
    if (right)
        return XJNavigationHandler::kRotate;
    if (left)
        return XJNavigationHandler::kPan;
    return XJNavigationHandler::kNone;
}

void NGAPIViewWidget::SetCursorKind(int kind)
{
    // An unknown kind leaves the current cursor alone and keeps the array access in range.
    if (kind < 0 || kind >= kNumCursors)
        return;
    m_iCursorKind = kind;
    setCursor(m_cursors[kind]);
}

// Chooses the cursor by priority: a running navigation first, then a pending pick, then the
// selection mode. A caller without modifiers passes null and gets the plain selection cursor.
void NGAPIViewWidget::UpdateCursor(const Qt::KeyboardModifiers* modifiers)
{
    NGView* view = GetNGView();
    NGViewManager* manager = AppViewManager();
    if (!view || !manager)
        return;
    XJNavigationHandler* navigation = view->GetNavigationHandler();
    if (navigation->IsNavigating())
    {
        switch (navigation->GetNavigationMode())
        {
        case XJNavigationHandler::kPan: SetCursorKind(kCursorPan); break;
        case XJNavigationHandler::kRotate: SetCursorKind(kCursorRotate); break;
        case XJNavigationHandler::kZoom: SetCursorKind(kCursorZoom); break;
        case XJNavigationHandler::kWalk: SetCursorKind(kCursorWalk); break;
        default: break;
        }
        // While navigating nothing below applies, even for a mode with no cursor of its own, which
        // keeps the one that is set.
        return;
    }
    switch (manager->GetPickMode())
    {
    case NGViewManager::kPickRotationPoint: SetCursorKind(kCursorRotationPoint); return;
    case NGViewManager::kPickZoomBand:
    case NGViewManager::kPickAddBand:
    case NGViewManager::kPickRemoveBand:
    case NGViewManager::kPickPartBand: SetCursorKind(kCursorRubberBand); return;
    case NGViewManager::kPickProperty: SetCursorKind(kCursorPick); return;
    case NGViewManager::kPickDistanceStart: SetCursorKind(kCursorDistanceStart); return;
    case NGViewManager::kPickDistanceEnd: SetCursorKind(kCursorDistanceEnd); return;
    case NGViewManager::kPickAngle1: SetCursorKind(kCursorAngle1); return;
    case NGViewManager::kPickAngle2: SetCursorKind(kCursorAngle2); return;
    case NGViewManager::kPickAngle3: SetCursorKind(kCursorAngle3); return;
    default: break;
    }
    if (!manager->IsObjectSelection())
        SetCursorKind(kCursorPick);
    else if (modifiers && *modifiers == Qt::ShiftModifier)
        SetCursorKind(kCursorObjectSelectAdd);
    else
        SetCursorKind(kCursorObjectSelect);
}

// -- mouse ---------------------------------------------------------------------------

void NGAPIViewWidget::mousePressEvent(QMouseEvent* event)
{
    NGView* view = GetNGView();
    NGViewManager* manager = AppViewManager();
    if (!view || !manager)
        return;
    // The view becomes current before anything else, so that the pick and the navigation below act
    // on the active view.
    if (manager->GetCurrentView() != view)
        ActivateViewByCommand(view);
    ContinuousPick(event->x(), event->y());
    // Cleared on each press and set again only for a left or right press that gets past the band
    // and locator branches. The release after a band or a locator drag is therefore not taken for
    // a click.
    m_bPressRecorded = false;
    const Qt::MouseButton button = event->button();
    const int mode = manager->GetPickMode();
    // The range test relies on the band modes being contiguous in the enum, from kPickZoomBand to
    // kPickPartBand.
    if (button == Qt::LeftButton && mode >= NGViewManager::kPickZoomBand &&
        mode <= NGViewManager::kPickPartBand)
    {
        // A band for sets that went meanwhile ends instead.
        if (manager->ResolvePick())
            RunRubberBand(mode, event->x(), event->y());
        UpdateCursor(nullptr);
        return;
    }
    if (ng_api_view_widget::HoldsCtrlAndShift(event->modifiers()))
    {
        BeginLocatorDrag(event);
        UpdateCursor(nullptr);
        return;
    }
    if (button == Qt::LeftButton || button == Qt::RightButton)
    {
        m_bPressRecorded = true;
        m_pressPos[0] = event->x();
        m_pressPos[1] = event->y();
    }
    // Navigation starts even if this turns out to be a click; the release ends it and then judges
    // by the distance moved.
    const int navMode = NavigationModeForButtons(event->buttons());
    if (navMode != XJNavigationHandler::kNone)
    {
        XJNavigationHandler* navigation = view->GetNavigationHandler();
        // A rotation right after a rotation keeps the point it had.
        if (view->IsAutomaticRotPoint() &&
            !(navMode == XJNavigationHandler::kRotate &&
              navigation->GetLastNavigationMode() == XJNavigationHandler::kRotate))
            ComputeAutomaticRotationPoint(event->x(), event->y());
        navigation->StartNavigation(navMode, event->x(), event->y());
    }
    UpdateCursor(nullptr);
}

void NGAPIViewWidget::ActivateViewByCommand(NGView* view)
{
    // Through the command, so that the click is logged and the panes and
    // the active case follow; without a project only the view changes.
    XJCommandHandlerBase* handler = NGGetProject() ? NGGetCommandHandlerBase() : nullptr;
    if (handler)
    {
        XJString line = XJString::Format("view activate \"%s\"", ~view->GetTitle());
        // The result code alone is not enough: the command names the view by title, so the current
        // view is checked too. If either test fails, the view is activated directly below.
        if (handler->ExecuteCommandLine(line) >= 256 && AppViewManager()->GetCurrentView() == view)
            return;
    }
    ActivateView();
}

// Lets the user draw the rectangle and applies it according to the mode. The pick mode ends
// afterwards in every case, so a cancelled band has to be started anew. Only a zoom changes the
// camera, hence only it syncs the linked views.
void NGAPIViewWidget::RunRubberBand(int mode, int x, int y)
{
    NGView* view = GetNGView();
    NGViewManager* manager = AppViewManager();
    SetCursorKind(kCursorRubberBand);
    XJQAPIViewRubberBand band;
    const bool done = band.RunRectangle(this, x, y) && !band.IsCancelled();
    if (done && view)
    {
        int x1, y1, x2, y2;
        band.GetRect(x1, y1, x2, y2);
        if (mode == NGViewManager::kPickZoomBand)
        {
            XJRectF rect;
            rect.x1 = float(x1);
            rect.y1 = float(y1);
            rect.x2 = float(x2);
            rect.y2 = float(y2);
            view->ZoomToRectangle(rect);
            update();
        }
        else
            UseBandRegion(mode, x1, y1, x2, y2);
    }
    manager->ClearPickMode();
    if (mode == NGViewManager::kPickZoomBand && view)
        manager->SyncLinkedViews(view);
    UpdateCursor(nullptr);
}

// Turns two opposite corners in pixels into bounding planes and uses them either for a set command
// or to select parts. If no planes can be made, nothing happens.
void NGAPIViewWidget::UseBandRegion(int mode, int x1, int y1, int x2, int y2)
{
    NGView* view = GetNGView();
    const int a[2] = {x1, y1};
    const int b[2] = {x2, y2};
    XJPartitionerPlanes planes;
    if (!view || !view->GetAreaPlanes(a, b, 4, planes, false))
        return;
    if (mode == NGViewManager::kPickAddBand || mode == NGViewManager::kPickRemoveBand)
    {
        // The set commands take the region as its four planes.
        XJString line(mode == NGViewManager::kPickAddBand ? "set addregion" : "set removeregion");
        for (int i = 0; i < planes.GetNumPlanes(); ++i)
        {
            const XJPlane& p = planes.GetPlane(i).GetPlane();
            // Planes are separated by commas and their numbers by spaces, for example "set
            // addregion 1 0 0 -5, 0 1 0 2". Nine significant digits are enough to restore a single
            // precision value exactly.
            line += XJString::Format("%s %.9g %.9g %.9g %.9g", i ? "," : "", p.a, p.b, p.c, p.d);
        }
        if (XJCommandHandlerBase* handler = NGGetCommandHandlerBase())
            handler->ExecuteCommandLine(line);
        return;
    }
    // The visible parts of the frame whose box lies in the region.
    XJFrameSet* viewCase = GetViewCase();
    const XJFrame* frame = view->GetCurrentFrame();
    if (!viewCase || !frame)
        return;
    XJIntArray ids;
    for (int i = 0; i < frame->GetNumParts(); ++i)
    {
        const XJPart* part = frame->GetPart(i);
        // Two different numbers are in play: GetID() finds the part's attributes, while the
        // selection below takes the partID of its identity. They must not be swapped.
        const XJFrameSetPartAttributes* attributes =
            part ? viewCase->GetPartAttributes(part->GetID()) : nullptr;
        XJBoundingBox box;
        if (attributes && attributes->m_draw.m_bVisible &&
            part->GetTransformedBoundingBox(box, 0, false, false) && box.IsValid() &&
            planes.AcceptsBox(box))
            ids.Add(part->GetPartIdentity().partID);
    }
    NGObjectClass* parts = NGGetViewCaseHooks().caseObjectClass(viewCase, 8);
    // A band that catches no part leaves the existing selection as it is instead of emptying it.
    if (!parts || ids.GetNumItems() == 0)
        return;
    parts->SelectObjectsByID(&ids, true);
    if (NGUILink* link = NGGetUILink())
        link->ObjectSelectionChanged(parts->GetTypeID());
    view->RequestRedraw(false);
}

void NGAPIViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    NGView* view = GetNGView();
    NGViewManager* manager = AppViewManager();
    if (!view || !manager)
        return;
    XJNavigationCube& cube = view->GetNavigationCube();
    // No hover while navigating, so pieces of the cube do not light up as a drag passes over them.
    if (cube.IsEnabled() && !view->GetNavigationHandler()->IsNavigating())
    {
        const int pixel[2] = {event->x(), event->y()};
        cube.UpdateHover(pixel);
    }
    // Locator drags come before navigation: with Ctrl and Shift held the move never reaches the
    // navigation handler.
    if (ng_api_view_widget::HoldsCtrlAndShift(event->modifiers()))
    {
        DragLocators(event);
        return;
    }
    view->GetNavigationHandler()->OnMouseMove(event->x(), event->y(), true);
    manager->SyncLinkedViews(view);
    ContinuousPick(event->x(), event->y());
}

void NGAPIViewWidget::OrdinaryClick(int x, int y, Qt::KeyboardModifiers modifiers)
{
    NGViewManager* manager = AppViewManager();
    // An ordinary click also ends a pending pick, which is how a property, distance or angle pick
    // that missed is given up.
    manager->ClearPickMode();
    ++m_iClicks;
    if (manager->IsObjectSelection())
        PickObjectAt(x, y, modifiers);
    else
        PickItemAt(x, y, modifiers);
    UpdateCursor(nullptr);
}

// Handles a left click according to the pick mode. A missed rotation point beeps and keeps the
// mode for another try, whereas a missed property or annotation point falls through to
// OrdinaryClick(), which clears it.
void NGAPIViewWidget::HandleLeftClick(int x, int y, Qt::KeyboardModifiers modifiers)
{
    NGViewManager* manager = AppViewManager();
    const int mode = manager->GetPickMode();
    if (mode == NGViewManager::kPickRotationPoint)
    {
        SetCursorKind(kCursorRotationPoint);
        if (PickRotationPoint(x, y))
        {
            manager->ClearPickMode();
            UpdateCursor(nullptr);
            update();
        }
        else
            QApplication::beep();
        return;
    }
    // A pick whose object, case, database or view went ends here, and the
    // click does nothing else.
    if (mode >= NGViewManager::kPickProperty && mode <= NGViewManager::kPickAngle3 &&
        !manager->ResolvePick())
    {
        UpdateCursor(nullptr);
        return;
    }
    if (mode == NGViewManager::kPickProperty)
    {
        SetCursorKind(kCursorPick);
        XJPickResult result;
        NGObjectClass* target = manager->GetPickTarget();
        if (PickForProperty(x, y, &result))
        {
            // If the target refuses the pick, the mode stays on so the user can try again, and the
            // click is still used up: it selects nothing.
            if (target && target->OnPick(manager->GetPickPropertyID(), manager->GetPickItemType(),
                                         &result, GetViewCase()))
            {
                manager->ClearPickMode();
                UpdateCursor(nullptr);
                update();
            }
            return;
        }
    }
    if (mode >= NGViewManager::kPickDistanceStart && mode <= NGViewManager::kPickAngle3)
        if (auto* viewCase = dynamic_cast<NGViewCase*>(GetViewCase()))
        {
            SetCursorKind(kCursorPick);
            XJPickResult result;
            if (PickAt(x, y, &result) > 0)
            {
                PlaceAnnotationPoint(*viewCase, mode, result);
                return;
            }
        }
    // A miss, or a point without a case to take it: an ordinary click.
    OrdinaryClick(x, y, modifiers);
}

// Stores one picked point and moves the pick on to the next. A distance goes from start to end, an
// angle through its three points; the last point of either clears the mode.
void NGAPIViewWidget::PlaceAnnotationPoint(NGViewCase& viewCase, int mode,
                                           const XJPickResult& result)
{
    NGViewManager* manager = AppViewManager();
    NGUILink* link = NGGetUILink();
    // Relies on the enum placing the distance modes before the angle modes, and on the caller
    // passing none but these.
    const bool distance = mode <= NGViewManager::kPickDistanceEnd;
    if (distance)
        viewCase.SetDistancePointFromPick(result, mode);
    else
        viewCase.SetAnglePointFromPick(result, mode);
    // The property of the point picked next waits for its pick in the
    // property editor; the last point ends the picking. The pick goes on
    // for the same annotation, so it still ends when that annotation or its
    // case goes.
    switch (mode)
    {
    case NGViewManager::kPickDistanceStart:
        manager->ContinuePick(NGViewManager::kPickDistanceEnd, 308);
        SetCursorKind(kCursorDistanceEnd);
        break;
    case NGViewManager::kPickAngle1:
        manager->ContinuePick(NGViewManager::kPickAngle2, 319);
        SetCursorKind(kCursorAngle2);
        break;
    case NGViewManager::kPickAngle2:
        manager->ContinuePick(NGViewManager::kPickAngle3, 320);
        SetCursorKind(kCursorAngle3);
        break;
    default:
        // Switches off the toggle of the property whose pick has just finished: 308 was handed to
        // ContinuePick() after the distance start, 320 after the second angle point.
        if (link)
            link->SetPropertyWidgetToggle(mode == NGViewManager::kPickDistanceEnd ? 308 : 320,
                                          false);
        manager->ClearPickMode();
        UpdateCursor(nullptr);
        break;
    }
    if (NGView* view = GetNGView())
        view->RequestRedraw(false);
}

void NGAPIViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    NGView* view = GetNGView();
    NGViewManager* manager = AppViewManager();
    // A widget without a view still offers its context menu, so this has to come before the early
    // return.
    if (!view && event->button() == Qt::RightButton && NGGetDialogHooks().viewContextMenu)
        NGGetDialogHooks().viewContextMenu(this, nullptr, 0, nullptr, event->globalPos());
    if (!view || !manager)
        return;
    // A locator drag ends with its button, so the picked corner does not
    // stay highlighted.
    if (event->buttons() == Qt::NoButton)
        EndLocatorDrags();
    XJNavigationHandler* navigation = view->GetNavigationHandler();
    const int navMode = NavigationModeForButtons(event->buttons());
    // Buttons that are still held restart navigation from this position in the mode they stand
    // for; only when none is left does it end. This runs before the click handling, so
    // UpdateCursor() there no longer sees the finished navigation.
    if (navMode == XJNavigationHandler::kNone)
    {
        navigation->EndNavigation(true);
        manager->SyncLinkedViews(view);
    }
    else
        navigation->StartNavigation(navMode, event->x(), event->y());

    const Qt::MouseButton button = event->button();
    // Each axis is judged separately: a move of (2, 2) pixels is still a click, one of (3, 0) is a
    // drag.
    const bool far = std::abs(event->x() - m_pressPos[0]) >= 3 ||
                     std::abs(event->y() - m_pressPos[1]) >= 3;
    if (m_bPressRecorded && button == Qt::LeftButton)
    {
        if (!far)
        {
            // The navigation cube takes the clicks on it first.
            XJNavigationCube& cube = view->GetNavigationCube();
            const int pixel[2] = {event->x(), event->y()};
            if (cube.IsEnabled() && cube.HandleClick(pixel))
            {
                UpdateCursor(nullptr);
                return;
            }
            HandleLeftClick(event->x(), event->y(), event->modifiers());
            return;
        }
    }
    // A Ctrl right release, click or drag, hides the part under it; on the
    // background it shows every part again.
    if (m_bPressRecorded && button == Qt::RightButton &&
        (event->modifiers() & Qt::ControlModifier) && GetViewCase())
        HidePartAt(event->x(), event->y());
    // A right click that did not drag opens the menu of what lies under it.
    if (m_bPressRecorded && button == Qt::RightButton &&
        !(event->modifiers() & Qt::ControlModifier) && !far)
    {
        // The hit test reports the kind of overlay and its object, and both are handed to the menu
        // hook so that it can offer matching entries.
        void* item = nullptr;
        const int kind = view->HitTestOverlay(event->x(), event->y(), &item);
        if (NGGetDialogHooks().viewContextMenu)
            NGGetDialogHooks().viewContextMenu(this, view, kind, item, event->globalPos());
    }
    ContinuousPick(event->x(), event->y());
    UpdateCursor(nullptr);
    m_bPressRecorded = false;
    m_pMenuLegend = nullptr;
}

// Zooms by imitating a drag: a navigation is started, moved once and ended within the one event.
// With the preference on, the view is then turned toward the point under the cursor.
void NGAPIViewWidget::wheelEvent(QWheelEvent* event)
{
    NGView* view = GetNGView();
    NGViewManager* manager = AppViewManager();
    if (!view || !manager)
        return;
    const QPoint pos = event->position().toPoint();
    const int point[2] = {pos.x(), pos.y()};
    // Read only with hasTarget; zeroed so the compiler can see that.
    XJVector target(0.0f, 0.0f, 0.0f);
    bool hasTarget = false;
    if (m_bMouseWheelZoomToCursor)
    {
        // Only the point to zoom toward: a notch never changes the selection.
        XJPickResult result;
        // The pick must come before the navigation, while the view still matches what the user
        // sees under the cursor.
        if (PickAt(pos.x(), pos.y(), &result, 2) > 0 && result.GetFirstItem() &&
            result.GetFirstItem()->IsCoordinateDefined())
        {
            target = result.GetFirstItem()->m_coordinate;
            hasTarget = true;
        }
    }
    // One event equals a drag over a fifth of the viewport height: 1000 pixels give a step of 200,
    // taken upward for a positive wheel delta and downward for a negative one.
    int step = view->GetViewportSize()[1] / 5;
    if (event->angleDelta().y() < 0)
        step = -step;
    if (ng_api_view_widget::HoldsCtrlAndShift(event->modifiers()))
    {
        MoveLocatorsByWheel(event);
        ContinuousPick(pos.x(), pos.y());
        event->accept();
        return;
    }
    XJNavigationHandler* navigation = view->GetNavigationHandler();
    navigation->StartNavigation(view->IsZoomNavigate() ? XJNavigationHandler::kZoom
                                                       : XJNavigationHandler::kWalk,
                                pos.x(), pos.y());
    navigation->OnMouseMove(pos.x(), pos.y() - step, !m_bMouseWheelZoomToCursor);
    navigation->EndNavigation(true);
    if (m_bMouseWheelZoomToCursor)
    {
        XJRaySpecification ray;
        XJNavigationState state;
        // Only closing in is corrected, and only with a picked point. The ray is computed after
        // the move, so it shows where the cursor points in the new view.
        if (hasTarget && step > 0 && view->ComputePickRay(point, ray, true) &&
            navigation->QueryNavigationState(state))
        {
            // Move the reference point sideways so the picked point stays
            // under the cursor as the view closes in.
            const XJVector O = ray.rayPoint;
            XJVector D = ray.rayVect;
            D.Normalize();
            const XJVector rel = target - O;
            // This is the distance of the picked point from the cursor's ray, in other words how
            // far the zoom has let it drift.
            const float d = (rel - D * rel.Dot(D)).GetLength();
            const XJVector E = state.GetEyePoint();
            XJVector n = state.GetReferencePoint() - E;
            n.Normalize();
            XJVector t = rel - n * rel.Dot(n);
            t.Normalize();
            t = t * d;
            // The eye stays and only the reference point moves. With eye and ray origin at (0, 0,
            // 0), ray and view direction (0, 0, -1) and a target at (3, 0, -4), d is 3, the target
            // is 5 away, and the reference point becomes (3, 0, -5).
            const XJVector vrp = E + n * (target - E).GetLength() + t;
            navigation->SetNavigationState(XJNavigationState(E, vrp, state.GetUpVector()));
        }
        // Requested after the correction, so the redraw shows the corrected view.
        view->RequestRedraw(true);
    }
    manager->SyncLinkedViews(view);
    ContinuousPick(pos.x(), pos.y());
    event->accept();
}

void NGAPIViewWidget::hideEvent(QHideEvent* event)
{
    XJQAPIViewWidget::hideEvent(event);
    // Not the window system's hiding (a minimised window), and asked once
    // the layout is done: a view that only changes widgets stays shown.
    if (event->spontaneous())
        return;
    // The application is the context, not this widget, and the lambda captures nothing, so the
    // check still runs if the widget is destroyed before the event loop gets to it. The manager is
    // looked up only then.
    QTimer::singleShot(0, qApp,
                       []
                       {
                           if (NGViewManager* manager = NGGetAppViewManager())
                               manager->ResolvePick();
                       });
}

// -- keys ----------------------------------------------------------------------------

void NGAPIViewWidget::keyPressEvent(QKeyEvent* event)
{
    NGViewManager* manager = AppViewManager();
    if (!manager)
        return;
    switch (event->key())
    {
    case Qt::Key_Escape:
        manager->ClearPickMode();
        UpdateCursor(nullptr);
        if (QWidget* top = window())
            if (top->isFullScreen())
                QCoreApplication::postEvent(qApp, new QEvent(QEvent::Type(kNGEventLeaveFullScreen)));
        break;
    case Qt::Key_Left: StepAnimationAsMenu(false); break;
    case Qt::Key_Right: StepAnimationAsMenu(true); break;
    default: break;
    }
}

void NGAPIViewWidget::StepAnimationAsMenu(bool forward)
{
    // The keys are the Animation menu's step entries: a first press sets
    // up an animation of the case's states as those do. Without the main
    // window's entries the animation there is stepped.
    const QLatin1String name(forward ? "m_pActionAnimStepFwd" : "m_pActionAnimStepBwd");
    if (QWidget* top = window())
        if (auto* entry = top->findChild<QAction*>(name))
        {
            entry->trigger();
            return;
        }
    if (NGViewManager* manager = AppViewManager())
        manager->StepAnimation(forward);
}

void NGAPIViewWidget::slotKeyboardModifiersChanged()
{
    // Modifier changes are reported for the whole application; only the widget under the mouse
    // reacts, and not while a dialog or a popup has the input.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        QApplication::widgetAt(QCursor::pos()) != this)
        return;
    NGViewManager* manager = AppViewManager();
    if (!manager)
        return;
    const Qt::KeyboardModifiers m = ng_api_view_widget::AppModifiers();
    // Ctrl alone switches from object to item picking for as long as it is held. The flag records
    // that the switch was made here, so an item mode the user chose is not undone. Adding Shift to
    // Ctrl already restores object selection, since the modifiers are then no longer exactly Ctrl.
    if (m == Qt::ControlModifier && manager->IsObjectSelection())
    {
        manager->SetObjectSelection(false);
        m_bTemporaryPickMode = true;
    }
    else if (m != Qt::ControlModifier && m_bTemporaryPickMode)
    {
        manager->SetObjectSelection(true);
        m_bTemporaryPickMode = false;
    }
    const QPoint local = mapFromGlobal(QCursor::pos());
    // Pick and cursor are refreshed after the mode switch because both depend on the mouse
    // position or selection mode that now applies.
    ContinuousPick(local.x(), local.y());
    UpdateCursor(&m);
    ApplyLocatorModifiers(m);
}

void NGAPIViewWidget::ApplyLocatorModifiers(Qt::KeyboardModifiers m)
{
    NGView* view = GetNGView();
    if (!view)
        return;
    // The plane locator shows the selected cut plane only while exactly
    // Ctrl and Shift are held.
    const XJCutPlane* cut = SelectedCutPlane();
    XJPlaneLocator* plane = view->GetPlaneLocator();
    if (cut && plane)
    {
        plane->SetPointAndNormal(cut->GetPosition(), cut->GetNormal());
        view->SetPlaneLocatorShown(m == (Qt::ControlModifier | Qt::ShiftModifier));
    }
    else
        view->SetPlaneLocatorShown(false);
    if (view->IsBoxLocatorShown())
    {
        const bool drag = ng_api_view_widget::HoldsCtrlAndShift(m);
        // The box is written once, as dragging ends, so the flag must be read before it is
        // updated. Unlike the plane locator, the box tolerates further modifiers: with Alt added
        // it stays draggable while the plane is hidden.
        if (!drag && view->IsBoxLocatorDraggable())
            WriteBoxToParticleTrace();
        view->SetBoxLocatorDraggable(drag);
    }
}

void NGAPIViewWidget::enterEvent(QEvent*)
{
    // Changes made while the mouse was elsewhere were ignored by the slot, so the modifiers are
    // read afresh on entry.
    const Qt::KeyboardModifiers m = ng_api_view_widget::AppModifiers();
    UpdateCursor(&m);
}

// The cube piece highlighted under the mouse gets its face colour back once
// the mouse is out of the view: no move inside the view would clear it then.
void NGAPIViewWidget::leaveEvent(QEvent*)
{
    if (NGView* view = GetNGView())
        view->GetNavigationCube().ClearHover();
}

void NGAPIViewWidget::slotSpinTimer()
{
    NGView* view = GetNGView();
    if (!view)
        return;
    view->GetNavigationHandler()->RepeatLastRotation(true);
    // Each step arms the next one, so the spin stops by itself when the view stops spinning or is
    // gone.
    if (view->IsSpinning())
        StartSpinTimer();
}

// -- painting ------------------------------------------------------------------------

QString NGAPIViewWidget::HintText(const NGView* view, const XJString& caseName)
{
    if (!view || view->HasContent())
        return QString();
    if (!view->GetViewCase())
        return QStringLiteral(
            "No case selected. Select \"Assign Case->\" to show a case in this view.");
    const QString name = QString::fromLocal8Bit(~caseName);
    return QStringLiteral("No database in %1.\nRight click and select \"Assign Analysis "
                          "File->\" to assign a database to %2,\nor select \"Assign Case->\" "
                          "to show another case in this view.")
        .arg(name, name);
}

// Paints GL content or the hint, never both in one pass. m_paintedHint is emptied first on each of
// these paths, so it holds text only when the hint was really drawn.
void NGAPIViewWidget::paintEvent(QPaintEvent* event)
{
    if (!IsPaintingEnabled())
        return;
    NGView* view = GetNGView();
    if (!view)
    {
        m_paintedHint.clear();
        XJQAPIViewWidget::paintEvent(event);
        return;
    }
    if (!view->HasContent() && m_bGLShown)
    {
        // This paint was set up to draw on screen; the next one paints the
        // hint through Qt once the GL window is out of the way.
        ShowGL(false);
        update();
        return;
    }
    if (view->HasContent())
    {
        ShowGL(true);
        m_paintedHint.clear();
        // A failed draw is tried again from the event loop. The pending flag allows one timer at a
        // time, however many paints fail meanwhile.
        if (!view->Draw(false, false) && !m_bInvalidatePending)
        {
            m_bInvalidatePending = true;
            QTimer::singleShot(0, this, SLOT(slotInvalidateTimerReceived()));
        }
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    m_paintedHint.clear();
    // While a busy operation runs only the grey background is painted, as the state of the case
    // may be about to change.
    if (xjq_status_bar::g_nesting > 0)
        return;
    const XJFrameSet* viewCase = view->GetViewCase();
    m_paintedHint =
        HintText(view, viewCase ? NGGetViewCaseHooks().caseName(viewCase) : XJString(""));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignVCenter, m_paintedHint);
}

void NGAPIViewWidget::slotInvalidateTimerReceived()
{
    // update() merely schedules the paint, so the flag is already cleared when that paint runs,
    // and another failure can arm the timer again.
    update();
    m_bInvalidatePending = false;
}

void NGAPIViewWidget::setGeometry(int x, int y, int w, int h)
{
    // Paint events that arrive during the resize find painting disabled and return at once. The
    // update() queued before resuming is delivered later and paints the final size.
    SuspendPainting();
    XJQAPIViewWidget::setGeometry(x, y, w, h);
    update();
    ResumePainting();
}
