// The application's view widgets on a real X server: viewports placing and
// swapping views, two views of the plate example driven by mouse and wheel,
// a rotation begun on the navigation cube, clicks against drags, keys, the
// temporary item picking under Ctrl, and the hint a view without a case
// paints.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGAPIViewWidget.h"
#include "NGGlobals.h"
#include "NGView.h"
#include "NGViewManager.h"
#include "NGViewports.h"

#include "XJQApplication.h"

#include "XJOBitmapFont.h"
#include "XJODrawContext.h"
#include "XJORenderContext.h"
#include "XJOSideBySideStereo.h"
#include "XJOInfoBox.h"
#include "XJOColorLegend.h"
#include "XJOAxisCross.h"
#include "XJOAPIHelpers.h"
#include "XJOBoundingBox.h"
#include "XJOFrameSet.h"
#include "XJONavigation.h"
#include "XJONavigationCube.h"
#include "XJOPick.h"
#include "corvex_test_env.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace test_view_widget
{

// Sends Qt mouse, wheel and key events straight to the view widgets and reads back what the views,
// the navigation and the view manager made of them. The base fixture sets up the managers; a test
// then adds its views, lays out viewports that take those views up, and reaches a widget by its
// index. A sent event is handled before the call returns, so checks may follow at once, while
// whatever depends on the X server or the event loop is polled through WaitFor. A derived fixture
// adds a plate that has been drawn, for the tests of picking, camera and overlays.
bool WaitFor(const std::function<bool()>& done, int ms = 3000)
{
    return app_test_env::WaitUntil(done, ms);
}

// Holds the managers and the viewports for one test and offers the helpers that add views, lay
// them out and send input.
class ViewWidgetTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        // Checked before anything is built: window exposure and the pointer position used below
        // are those of an X server.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "these tests need QT_QPA_PLATFORM=xcb";
        m_managers.reset(new app_test_env::ManagersScope);
        ASSERT_TRUE(m_managers->Ok()) << "no engine instance";
        m_views = NGGetAppViewManager();
        ASSERT_NE(m_views, nullptr);
    }
    // Runs even when SetUp stopped at a failed assertion, so either pointer may still be null,
    // which reset accepts. The viewports go first because their widgets refer to views made while
    // the managers existed.
    void TearDown() override
    {
        m_viewports.reset();
        m_managers.reset();
    }

    // The caller picks the ID, and the title follows from it: ID 3 gives "View 3". A negative
    // result from the manager marks the test as failed, but the view is returned all the same.
    NGView* AddView(int id)
    {
        auto* view = new NGView;
        view->SetID(id);
        view->SetTitle(XJString::Format("View %d", id));
        EXPECT_GE(m_views->AddView(view), 0);
        return view;
    }

    // Views must be added before this call to be placed by the layout: with one view and layout 2,
    // widget 0 gets the view and widget 1 stays empty. A second call replaces the earlier
    // viewports.
    NGViewports* Viewports(int layout)
    {
        m_viewports.reset(new NGViewports(nullptr, "viewports"));
        m_viewports->SetLayoutByID(layout, m_views, false);
        m_viewports->resize(400, 300);
        m_viewports->show();
        EXPECT_TRUE(WaitFor([this] { return m_viewports->isVisible(); }));
        EXPECT_TRUE(HoldSize());
        return m_viewports.get();
    }

    // With no window manager the X server may answer, after the size asked
    // for, with a smaller one the window had on the way (the GL widget makes
    // it anew) while the first pictures are drawn: ask again until it holds.
    bool HoldSize()
    {
        // Must equal the size that Viewports asks for, or the two would pull the window to
        // different sizes.
        const QSize size(400, 300);
        return WaitFor(
            [&]
            {
                // The handle is null until the native window exists, and a size read before the
                // window is exposed may still change.
                QWindow* window = m_viewports->windowHandle();
                if (!window || !window->isExposed())
                    return false;
                // Lets a size answer that is already waiting arrive before the comparison, so an
                // outdated size is not accepted.
                QCoreApplication::processEvents();
                if (m_viewports->size() == size)
                    return true;
                // Asks again and reports failure, so that the next poll judges the result.
                m_viewports->resize(size);
                return false;
            });
    }

    // Gives null if the widget at the index is of another type, which the tests assert on where it
    // matters.
    NGAPIViewWidget* Widget(int index)
    {
        return dynamic_cast<NGAPIViewWidget*>(m_viewports->GetViewWidget(index));
    }

    // The file call takes no view, so the wanted view is made the current one first. Success also
    // requires that this view ended up with a case.
    bool OpenPlate(NGView* view)
    {
        const std::string path = corvex_test::ExamplePath("plate.xjf");
        m_views->SetCurrentViewByID(view->GetID(), false);
        return XJAPIOpenFile(XJString(path.c_str())) && view->GetViewCase() != nullptr;
    }

    // Coordinates are widget pixels with y down. The button is the one that changed, NoButton for
    // a move, and buttons holds those still down after the event.
    static void Mouse(QWidget* widget, QEvent::Type type, int x, int y, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(x, y), widget->mapToGlobal(QPoint(x, y)), button, buttons,
                          modifiers);
        // The handlers have finished when this returns, so the event can live on the stack.
        QCoreApplication::sendEvent(widget, &event);
    }

    // The modifiers are the state the event reports: the tests pass Ctrl when pressing Ctrl and
    // none when releasing it.
    static void Key(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent event(type, key, modifiers);
        QCoreApplication::sendEvent(widget, &event);
    }

    // Members are destroyed in reverse order, so the viewports would go before the managers even
    // without TearDown.
    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    std::unique_ptr<NGViewports> m_viewports;
    // Fetched once the managers exist and not owned here.
    NGViewManager* m_views = nullptr;
};

// Layout 2 puts the views into its two widgets in the order they were added. From there three
// cases follow: a view already shown, a view shown in the other widget, and a view shown nowhere.
TEST_F(ViewWidgetTest, WidgetsAreNamedAndShowingAViewElsewhereSwapsThem)
{
    NGView* a = AddView(0);
    NGView* b = AddView(1);
    NGViewports* viewports = Viewports(2);
    ASSERT_EQ(viewports->GetNumViewWidgets(), 2);
    NGAPIViewWidget* first = Widget(0);
    NGAPIViewWidget* second = Widget(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->objectName(), QStringLiteral("pNGAPIViewWidget0"));
    EXPECT_EQ(second->objectName(), QStringLiteral("pNGAPIViewWidget1"));
    ASSERT_EQ(first->GetView(), a);
    ASSERT_EQ(second->GetView(), b);
    EXPECT_EQ(a->GetWidget(), first);

    // Shown already: nothing moves.
    EXPECT_TRUE(viewports->ShowView(b, m_views));
    EXPECT_EQ(second->GetView(), b);

    // At this point a is in the first widget and b in the second, so asking for b in the first
    // exchanges them. The link is checked from both ends, widget to view and view to widget.
    EXPECT_TRUE(viewports->ShowViewInWidget(b, first));
    EXPECT_EQ(first->GetView(), b);
    EXPECT_EQ(second->GetView(), a);
    EXPECT_EQ(b->GetWidget(), first);
    EXPECT_EQ(a->GetWidget(), second);

    // A view no widget shows goes into the target widget alone.
    NGView* c = AddView(2);
    EXPECT_TRUE(viewports->ShowViewInWidget(c, second));
    EXPECT_EQ(second->GetView(), c);
    EXPECT_EQ(first->GetView(), b);
    // The view that c displaced is left without a widget instead of moving to another one.
    EXPECT_EQ(a->GetWidget(), nullptr);
    EXPECT_FALSE(a->IsWidgetVisible());
}

// The IDs 3, 5 and 7 differ from the positions 0, 1 and 2, so an ID used as an index would show up
// here.
TEST_F(ViewWidgetTest, ShowViewTakesAFreeWidgetElseTheChosenTarget)
{
    NGView* a = AddView(3);
    NGViewports* viewports = Viewports(2);
    ASSERT_EQ(Widget(0)->GetView(), a);
    ASSERT_EQ(Widget(1)->GetView(), nullptr);
    NGView* b = AddView(5);
    // Widget 1 is still free, so b goes there and displaces nothing.
    EXPECT_TRUE(viewports->ShowView(b, m_views));
    EXPECT_EQ(Widget(1)->GetView(), b);

    // View 3 shows the plate with frames, view 5 nothing: 5 is the target.
    ASSERT_TRUE(OpenPlate(a));
    ASSERT_TRUE(a->ViewCaseHasFrames());
    ASSERT_TRUE(WaitFor([&] { return a->IsWidgetVisible() && b->IsWidgetVisible(); }));
    // The target is given as an index, not as an ID, hence the lookup.
    EXPECT_EQ(m_views->ChooseTargetView(), m_views->FindViewIndexByID(5));
    NGView* c = AddView(7);
    // No widget is free now, so c takes the place of view 5 in widget 1 and the view with the
    // plate stays.
    EXPECT_TRUE(viewports->ShowView(c, m_views));
    EXPECT_EQ(Widget(1)->GetView(), c);
    EXPECT_EQ(Widget(0)->GetView(), a);
}

// One sequence on a single widget, in which each step leaves no button pressed and no popup open,
// because the next one would otherwise start in the wrong mode or lose its events.
TEST_F(ViewWidgetTest, TwoViewsOfThePlateFollowDragsAndTheWheelAcrossALayoutChange)
{
    NGView* a = AddView(0);
    NGView* b = AddView(1);
    NGViewports* viewports = Viewports(2);
    ASSERT_TRUE(OpenPlate(a));
    ASSERT_TRUE(b->SetViewCase(a->GetViewCase()));
    b->ResetNavigation(false);
    NGAPIViewWidget* widget = Widget(0);
    ASSERT_EQ(widget->GetView(), a);
    ASSERT_TRUE(WaitFor([&] { return widget->isVisible() && widget->width() > 50; }));
    a->SetViewport(0, 0, widget->width(), widget->height());
    a->ResetNavigation(false);
    // Navigation steps scale with the eye of the last drawing.
    widget->repaint();
    ASSERT_TRUE(WaitFor([&] { return a->IsDrawn(); }));
    // An empty hint means that the view painted its scene and not the message for a view without
    // content.
    EXPECT_EQ(widget->GetPaintedHint(), QString());
    XJNavigationHandler* navigation = a->GetNavigationHandler();

    // Left pans and right rotates, while the middle button depends on the zoom setting: the last
    // two rows press the same button and expect zoom with it on and walk with it off.
    struct Drag
    {
        Qt::MouseButton button;
        bool zoomNavigate;
        int mode;
    } drags[] = {{Qt::LeftButton, true, XJNavigationHandler::kPan},
                 {Qt::RightButton, true, XJNavigationHandler::kRotate},
                 {Qt::MiddleButton, true, XJNavigationHandler::kZoom},
                 {Qt::MiddleButton, false, XJNavigationHandler::kWalk}};
    for (const Drag& d : drags)
    {
        a->SetZoomNavigate(d.zoomNavigate);
        // Both the state and the zoom factor are kept, since a change in either one counts as
        // movement.
        const XJNavigationState before = navigation->GetNavigationState();
        const float zoom = navigation->GetZoomFactor();
        // The drag covers 30 by 20 pixels, far more than a click allows, so the right button's row
        // opens no menu.
        Mouse(widget, QEvent::MouseButtonPress, 60, 60, d.button, d.button);
        EXPECT_TRUE(navigation->IsNavigating());
        EXPECT_EQ(navigation->GetNavigationMode(), d.mode) << int(d.button);
        // The cursor kind is compared with the mode number itself, so these cursor kinds must keep
        // the values of the handler's modes.
        EXPECT_EQ(widget->GetCursorKind(), d.mode) << "navigation cursors follow the mode";
        Mouse(widget, QEvent::MouseMove, 90, 80, Qt::NoButton, d.button);
        Mouse(widget, QEvent::MouseButtonRelease, 90, 80, d.button, Qt::NoButton);
        EXPECT_FALSE(navigation->IsNavigating());
        EXPECT_TRUE(navigation->GetNavigationState() != before ||
                    navigation->GetZoomFactor() != zoom)
            << "drag with mode " << d.mode << " moved nothing";
        EXPECT_FALSE(widget->IsPressRecorded());
    }
    // The last row left this off, and the two-button check below expects zoom.
    a->SetZoomNavigate(true);

    // Releasing one of two buttons continues with the other one's mode.
    Mouse(widget, QEvent::MouseButtonPress, 50, 50, Qt::LeftButton, Qt::LeftButton);
    // With both buttons held the mode is zoom. Once the left one is released only the right one
    // remains, so the mode becomes rotate.
    Mouse(widget, QEvent::MouseButtonPress, 50, 50, Qt::RightButton,
          Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(navigation->GetNavigationMode(), XJNavigationHandler::kZoom);
    Mouse(widget, QEvent::MouseButtonRelease, 50, 50, Qt::LeftButton, Qt::RightButton);
    EXPECT_EQ(navigation->GetNavigationMode(), XJNavigationHandler::kRotate);
    Mouse(widget, QEvent::MouseButtonRelease, 50, 50, Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(navigation->IsNavigating());
    // The right release did not move: it opened the context menu, which
    // would take the wheel below.
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << "a right click opens the context menu";
    // Closed here so that the wheel events reach the view.
    popup->close();

    // The wheel forward closes in, backward moves away.
    widget->SetMouseWheelZoomToCursor(false);
    const float zoom = navigation->GetZoomFactor();
    // An angle delta of 120 is one notch of a common wheel, positive when turned forward.
    QWheelEvent forward(QPointF(60, 60), widget->mapToGlobal(QPoint(60, 60)), QPoint(0, 0),
                        QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &forward);
    EXPECT_GT(navigation->GetZoomFactor(), zoom);
    // The backward step is measured from the factor after the forward one, not from the starting
    // value.
    const float closer = navigation->GetZoomFactor();
    QWheelEvent back(QPointF(60, 60), widget->mapToGlobal(QPoint(60, 60)), QPoint(0, 0),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &back);
    EXPECT_LT(navigation->GetZoomFactor(), closer);

    // Linked navigation hands the camera to the other visible view.
    m_views->SetViewLinking(true);
    Mouse(widget, QEvent::MouseButtonPress, 60, 60, Qt::RightButton, Qt::RightButton);
    Mouse(widget, QEvent::MouseMove, 100, 70, Qt::NoButton, Qt::RightButton);
    Mouse(widget, QEvent::MouseButtonRelease, 100, 70, Qt::RightButton, Qt::NoButton);
    // All the events went to the first widget, so b can have this matrix only through the link.
    EXPECT_TRUE(b->GetNavigationHandler()->GetNavigationMatrixConst() ==
                navigation->GetNavigationMatrixConst());
    m_views->SetViewLinking(false);

    // Layout 8 has four widgets, and the two views must keep the positions 0 and 1.
    viewports->SetLayoutByID(8, m_views, true);
    QCoreApplication::processEvents();
    ASSERT_EQ(viewports->GetNumViewWidgets(), 4);
    EXPECT_EQ(viewports->GetView(0), a);
    EXPECT_EQ(viewports->GetView(1), b);
    // The widgets are fetched anew from the viewports here; the pointer taken before the layout
    // change is not used again.
    EXPECT_EQ(a->GetWidget(), viewports->GetViewWidget(0));
    EXPECT_EQ(b->GetWidget(), viewports->GetViewWidget(1));
}

// A widget that counts the automatic rotation points it is asked for.
class RotationPointWidget : public NGAPIViewWidget
{
  public:
    RotationPointWidget() : NGAPIViewWidget(nullptr, "rotation") {}
    int asked = 0;

  protected:
    // Counts without computing a point, so the test needs no model to pick on.
    void ComputeAutomaticRotationPoint(int, int) override { ++asked; }
};

// Follows the counter through a series of drags: the first rotation asks for a point, a rotation
// right after it does not, a pan asks, and so does a rotation after a pan.
TEST_F(ViewWidgetTest, AutomaticRotationPointExceptForARotationAfterARotation)
{
    NGView* view = AddView(0);
    RotationPointWidget widget;
    // No viewports object looks after this widget, so the test creates its render context itself
    // before showing it.
    ASSERT_TRUE(widget.CreateRenderContext(true, 0, false));
    widget.resize(120, 90);
    widget.show();
    ASSERT_TRUE(WaitFor([&] { return widget.isVisible(); }));
    ASSERT_TRUE(widget.SetView(view));
    ASSERT_TRUE(view->IsAutomaticRotPoint());
    // The pointer moves by 10 and 5 pixels, which is too far for a click, so a right drag opens no
    // menu that would take the next one.
    auto drag = [&](Qt::MouseButton button)
    {
        Mouse(&widget, QEvent::MouseButtonPress, 30, 30, button, button);
        Mouse(&widget, QEvent::MouseMove, 40, 35, Qt::NoButton, button);
        Mouse(&widget, QEvent::MouseButtonRelease, 40, 35, button, Qt::NoButton);
    };
    drag(Qt::RightButton);
    EXPECT_EQ(widget.asked, 1);
    drag(Qt::RightButton);
    EXPECT_EQ(widget.asked, 1) << "a second rotation keeps the point";
    drag(Qt::LeftButton);
    EXPECT_EQ(widget.asked, 2);
    drag(Qt::RightButton);
    EXPECT_EQ(widget.asked, 3);
    // The setter tells whether the value changed, so a second call with the same value returns
    // false.
    EXPECT_TRUE(view->SetAutomaticRotPoint(false));
    EXPECT_FALSE(view->SetAutomaticRotPoint(false));
    // A pan asked for a point before; with the automatic point off the count stays at 3.
    drag(Qt::LeftButton);
    EXPECT_EQ(widget.asked, 3);
    // The widget lives on the stack while the view belongs to the fixture, so the link is cut
    // before the widget goes out of scope.
    widget.SetView(nullptr);
    EXPECT_EQ(view->GetWidget(), nullptr);
}

// Each row gives the offset between press and release. An offset of (2, 2) still clicks although
// it is about 2.8 pixels long, while 3 pixels along one axis do not.
TEST_F(ViewWidgetTest, AReleaseTwoPixelsAwayClicksThreeDoesNot)
{
    AddView(0);
    Viewports(1);
    NGAPIViewWidget* widget = Widget(0);
    struct Case
    {
        int dx, dy;
        bool click;
    } cases[] = {{0, 0, true}, {2, 2, true}, {-2, 2, true}, {3, 0, false}, {0, -3, false}};
    for (const Case& c : cases)
    {
        // The counter runs on over the rows, so each row compares with the value just before its
        // press.
        const int clicks = widget->GetClickCount();
        Mouse(widget, QEvent::MouseButtonPress, 40, 40, Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(widget->IsPressRecorded());
        Mouse(widget, QEvent::MouseButtonRelease, 40 + c.dx, 40 + c.dy, Qt::LeftButton,
              Qt::NoButton);
        EXPECT_EQ(widget->GetClickCount(), clicks + (c.click ? 1 : 0)) << c.dx << " " << c.dy;
    }
}

// Goes through the pick modes 1 to 11, then checks how Shift and object selection change the
// cursor in mode 0.
TEST_F(ViewWidgetTest, EscapeLeavesEveryPickModeAndCursorsFollowTheMode)
{
    AddView(0);
    Viewports(1);
    NGAPIViewWidget* widget = Widget(0);
    // Indexed by pick mode. Entry 0 is the cursor that must return after Escape, and the modes 2
    // to 5 share the rubber band.
    const int expected[12] = {
        NGAPIViewWidget::kCursorObjectSelect, NGAPIViewWidget::kCursorRotationPoint,
        NGAPIViewWidget::kCursorRubberBand,   NGAPIViewWidget::kCursorRubberBand,
        NGAPIViewWidget::kCursorRubberBand,   NGAPIViewWidget::kCursorRubberBand,
        NGAPIViewWidget::kCursorPick,         NGAPIViewWidget::kCursorDistanceStart,
        NGAPIViewWidget::kCursorDistanceEnd,  NGAPIViewWidget::kCursorAngle1,
        NGAPIViewWidget::kCursorAngle2,       NGAPIViewWidget::kCursorAngle3};
    for (int mode = 1; mode <= 11; ++mode)
    {
        m_views->SetPickMode(mode);
        // The mode was set on the view manager, so the widget is told to choose its cursor again.
        // After Escape no such call is made: the key handling must do it.
        widget->UpdateCursor(nullptr);
        EXPECT_EQ(widget->GetCursorKind(), expected[mode]) << mode;
        Key(widget, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        EXPECT_EQ(m_views->GetPickMode(), 0) << mode;
        EXPECT_EQ(widget->GetCursorKind(), expected[0]) << mode;
    }
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    widget->UpdateCursor(&shift);
    EXPECT_EQ(widget->GetCursorKind(), NGAPIViewWidget::kCursorObjectSelectAdd);
    // With object selection off, Shift no longer matters and the plain pick cursor appears.
    m_views->SetObjectSelection(false);
    widget->UpdateCursor(&shift);
    EXPECT_EQ(widget->GetCursorKind(), NGAPIViewWidget::kCursorPick);
    m_views->SetObjectSelection(true);
}

// Pressing Ctrl turns object picking off for as long as it is held alone; releasing it, or adding
// Shift, turns it on again.
TEST_F(ViewWidgetTest, CtrlAloneSwitchesObjectPickingToItemPickingAndBack)
{
    AddView(0);
    Viewports(1);
    NGAPIViewWidget* widget = Widget(0);
    // The mask is static and would carry over into later tests, so it is kept here and put back at
    // the end.
    const int mask = XJQApplication::GetKeyboardModifierMask();
    XJQApplication::SetKeyboardModifierMask(XJQApplication::ShiftButton |
                                            XJQApplication::ControlButton);
    // Moves the real pointer, and the wait holds until Qt finds this widget under it.
    QCursor::setPos(widget->mapToGlobal(QPoint(30, 30)));
    ASSERT_TRUE(WaitFor([&] { return QApplication::widgetAt(QCursor::pos()) == widget; }));
    ASSERT_TRUE(m_views->IsObjectSelection());

    Key(widget, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_FALSE(m_views->IsObjectSelection());
    EXPECT_TRUE(widget->IsTemporaryPickMode());
    EXPECT_EQ(widget->GetCursorKind(), NGAPIViewWidget::kCursorPick);
    Key(widget, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_TRUE(m_views->IsObjectSelection());
    EXPECT_FALSE(widget->IsTemporaryPickMode());

    // Ctrl, then Shift as well: back to object picking.
    Key(widget, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_FALSE(m_views->IsObjectSelection());
    // The event carries both modifiers, as Ctrl is still down when Shift is pressed.
    Key(widget, QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(m_views->IsObjectSelection());
    Key(widget, QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier);
    Key(widget, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    XJQApplication::SetKeyboardModifierMask(mask);
    m_views->SetObjectSelection(true);
}

TEST_F(ViewWidgetTest, AViewWithoutACasePaintsTheHintOnGrey)
{
    NGView* view = AddView(0);
    Viewports(1);
    NGAPIViewWidget* widget = Widget(0);
    ASSERT_EQ(widget->GetView(), view);
    // Grabbing makes the widget paint, which must happen before the painted hint is read below.
    const QImage image = widget->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // A pixel near the corner, away from the text in the middle, shows the background alone.
    EXPECT_EQ(QColor(image.pixel(2, 2)), QColor(128, 128, 128));
    EXPECT_EQ(
        widget->GetPaintedHint(),
        QStringLiteral("No case selected. Select \"Assign Case->\" to show a case in this view."));
    // White text lies somewhere in the middle row band.
    bool white = false;
    // Looks through 16 rows around the middle and stops at the first pure white pixel, so neither
    // the font nor the exact place of the text matters.
    for (int y = image.height() / 2 - 8; y < image.height() / 2 + 8 && !white; ++y)
        for (int x = 0; x < image.width() && !white; ++x)
            white = QColor(image.pixel(x, y)) == QColor(Qt::white);
    EXPECT_TRUE(white);

    // A case without a database names itself in the second hint.
    XJRef<XJFrameSet> viewCase(new XJFrameSet);
    ASSERT_TRUE(view->SetViewCase(viewCase.Get()));
    // The text comes from a static function, so no painting is needed to check it.
    EXPECT_EQ(NGAPIViewWidget::HintText(view, XJString("Case 1")),
              QStringLiteral("No database in Case 1.\nRight click and select \"Assign Analysis "
                             "File->\" to assign a database to Case 1,\nor select \"Assign "
                             "Case->\" to show another case in this view."));
    // Takes the case out of the view before the local reference to it ends.
    view->SetViewCase(nullptr);
}

// A view of the plate drawn once in the first widget of a single viewport.
class PlateWidgetTest : public ViewWidgetTest
{
  protected:
    // Stricter than the base: the view must have a case, a drawing and a settled size before a
    // test body starts.
    void SetUp() override
    {
        ViewWidgetTest::SetUp();
        // A failed assertion in the base leaves only the base function, so it has to be looked for
        // here before the managers are used.
        if (HasFatalFailure())
            return;
        m_view = AddView(0);
        Viewports(1);
        m_widget = Widget(0);
        ASSERT_NE(m_widget, nullptr);
        ASSERT_TRUE(OpenPlate(m_view));
        ASSERT_TRUE(WaitFor([&] { return m_widget->isVisible() && m_widget->width() > 100; }));
        m_view->SetViewport(0, 0, m_widget->width(), m_widget->height());
        m_view->ResetNavigation(false);
        m_widget->repaint();
        ASSERT_TRUE(WaitFor([&] { return m_view->IsDrawn(); }));
        // The tests measure the view at its full size.
        ASSERT_TRUE(HoldSize());
        // The window may have changed size after the first drawing. The view then still holds the
        // old viewport, so it is set, the camera fitted and the picture drawn once more.
        if (m_view->GetViewportSize()[0] != m_widget->width() ||
            m_view->GetViewportSize()[1] != m_widget->height())
        {
            m_view->SetViewport(0, 0, m_widget->width(), m_widget->height());
            m_view->ResetNavigation(false);
            m_widget->repaint();
        }
    }

    // The delta is Qt's angle delta: 120 is one notch forward, -120 one notch backward.
    void Wheel(int x, int y, int delta)
    {
        QWheelEvent event(QPointF(x, y), m_widget->mapToGlobal(QPoint(x, y)), QPoint(0, 0),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_widget, &event);
    }

    // Queues the event instead of delivering it, for input that must be waiting when a press is
    // handled. Qt deletes a posted event itself, so it has to come from the heap.
    void PostMouse(QEvent::Type type, int x, int y, Qt::MouseButton button,
                   Qt::MouseButtons buttons)
    {
        QCoreApplication::postEvent(m_widget, new QMouseEvent(type, QPointF(x, y),
                                                              m_widget->mapToGlobal(QPoint(x, y)),
                                                              button, buttons, Qt::NoModifier));
    }

    NGView* m_view = nullptr;
    NGAPIViewWidget* m_widget = nullptr;
};

TEST_F(PlateWidgetTest, SideBySideStereoIsOnOnlyOnceItsPairIsSwitchedOn)
{
    XJDrawContext* context = m_view->GetDrawContext();
    ASSERT_NE(context, nullptr);
    XJRenderContext* render = context->GetRenderContext();
    ASSERT_NE(render, nullptr);
    // The draw context offers side-by-side stereo on this display's GL.
    ASSERT_TRUE(XJSideBySideStereo::IsSupported(render));
    XJSideBySideStereo* pair = context->GetSideBySideStereo();
    ASSERT_NE(pair, nullptr);
    // Being supported is not enough: the view reports stereo only while the pair is switched on.
    // Nothing is set on the view in between, so its answer has to follow the pair.
    EXPECT_FALSE(m_view->IsSideBySideStereoEnabled());
    ASSERT_TRUE(pair->SetEnabled(render, true));
    EXPECT_TRUE(m_view->IsSideBySideStereoEnabled());
    ASSERT_TRUE(pair->SetEnabled(render, false));
    EXPECT_FALSE(m_view->IsSideBySideStereoEnabled());
}

TEST_F(PlateWidgetTest, TakingAViewSettlesFastSingleFrameDrawing)
{
    // The context offers vertex buffers and OpenGL 2.0.
    EXPECT_TRUE(m_views->IsFastSingleFrameDecided());
    // The test has made no decision itself; it was taken while the fixture gave the view to its
    // widget.
    EXPECT_TRUE(m_views->GetFastSingleFrame());
    EXPECT_TRUE(m_view->IsRenderFastSingleFrame());
    // The value is on, yet not marked as the view's own choice, which is what lets the manager
    // decide for it.
    EXPECT_FALSE(m_view->IsRenderFastSingleFrameSet());

    // A view with a choice of its own keeps it when the decision spreads.
    NGView* own = AddView(1);
    // Gives this view a choice of its own, off, which must survive the manager turning the option
    // on and applying it.
    own->SetRenderFastSingleFrame(true, false);
    m_views->SetFastSingleFrame(true);
    m_views->ApplyFastSingleFrame();
    EXPECT_FALSE(own->IsRenderFastSingleFrame());
    // The rule is checked directly on three sets of arguments, of which only the first gives true.
    EXPECT_TRUE(NGViewManager::FastSingleFrameFor(true, false, true));
    EXPECT_FALSE(NGViewManager::FastSingleFrameFor(true, false, false));
    EXPECT_FALSE(NGViewManager::FastSingleFrameFor(false, true, true));
}

// Three wheel steps, each compared with the camera left by the one before: backward, forward over
// the plate, and forward over the background.
TEST_F(PlateWidgetTest, WheelTowardTheCursorKeepsThePointUnderItBackwardOnlyZooms)
{
    m_widget->SetMouseWheelZoomToCursor(true);
    XJNavigationHandler* navigation = m_view->GetNavigationHandler();
    XJVector eye, vrp, up;
    ASSERT_TRUE(navigation->GetEyeVrpUp(&eye, &vrp, &up));
    const float zoom = navigation->GetZoomFactor();
    Wheel(60, 60, -120);
    XJVector eye2, vrp2, up2;
    ASSERT_TRUE(navigation->GetEyeVrpUp(&eye2, &vrp2, &up2));
    EXPECT_LT(navigation->GetZoomFactor(), zoom);
    // The tolerance grows with the vector but keeps a floor for a point at the origin: a length of
    // 9 allows 0.01.
    EXPECT_NEAR((vrp2 - vrp).GetLength(), 0.0f, 1e-3f * (1.0f + vrp.GetLength()));

    // Forward over the plate: the view reference point moves toward the
    // picked point, off the line it was on.
    const int centre[2] = {m_widget->width() / 2, m_widget->height() / 2};
    XJPickResult hit;
    XJRaySpecification ray;
    // Off the centre on purpose. A point at the centre stays under the cursor in a plain zoom, so
    // it could not show that the camera moved toward it.
    const int at[2] = {centre[0] + 12, centre[1] + 9};
    ASSERT_TRUE(m_view->ComputePickRay(at, ray, true));
    ASSERT_GT(m_view->PickWithRay(ray, &hit, true, false, 2), 0) << "the plate lies there";
    ASSERT_NE(hit.GetFirstItem(), nullptr);
    const XJVector target = hit.GetFirstItem()->m_coordinate;
    // How far the picked point lies from the ray through the cursor.
    auto offRay = [&]
    {
        XJRaySpecification r;
        // The ray is computed anew on each call, so it always belongs to the current camera.
        EXPECT_TRUE(m_view->ComputePickRay(at, r, true));
        XJVector d = r.rayVect;
        d.Normalize();
        const XJVector rel = target - r.rayPoint;
        // Takes away the part of the offset that runs along the ray and measures the rest. With
        // the ray along z and an offset of (3, 4, 10), (3, 4, 0) remains and the distance is 5.
        return (rel - d * rel.Dot(d)).GetLength();
    };
    XJBoundingBox box;
    ASSERT_TRUE(m_view->GetBoundingBox(box));
    // Scales the tolerance with the model: an extent of 200 allows a drift of 0.2.
    const float size = box.GetMaxExtent();
    // The picked point must lie on the ray before the wheel turns, or the same check afterwards
    // would prove nothing.
    EXPECT_LT(offRay(), 1e-3f * size);
    Wheel(at[0], at[1], 120);
    XJVector eye3, vrp3, up3;
    ASSERT_TRUE(navigation->GetEyeVrpUp(&eye3, &vrp3, &up3));
    // A plain zoom leaves the view reference point alone, so its movement shows that the step went
    // toward the cursor.
    EXPECT_GT((vrp3 - vrp2).GetLength(), 1e-4f);
    EXPECT_LT(offRay(), 1e-3f * size) << "the point under the cursor drifted";

    // Forward over empty background: zoom only.
    const float before = navigation->GetZoomFactor();
    Wheel(2, 2, 120);
    XJVector eye4, vrp4, up4;
    ASSERT_TRUE(navigation->GetEyeVrpUp(&eye4, &vrp4, &up4));
    EXPECT_GT(navigation->GetZoomFactor(), before);
    EXPECT_NEAR((vrp4 - vrp3).GetLength(), 0.0f, 1e-3f * (1.0f + vrp3.GetLength()));
}

// Draws the band once to its end and once with Escape. The pick mode returns to 0 both times, but
// only the finished band changes the zoom.
TEST_F(PlateWidgetTest, ARubberBandZoomsAndEndsThePickModeCancelledOrNot)
{
    XJNavigationHandler* navigation = m_view->GetNavigationHandler();
    m_views->SetPickMode(NGViewManager::kPickZoomBand);
    const float zoom = navigation->GetZoomFactor();
    // Move and release are queued before the press is sent. The press must consume them before it
    // returns, because the results are checked right after it. The band runs from (40, 30) to (90,
    // 70).
    PostMouse(QEvent::MouseMove, 90, 70, Qt::NoButton, Qt::LeftButton);
    PostMouse(QEvent::MouseButtonRelease, 90, 70, Qt::LeftButton, Qt::NoButton);
    Mouse(m_widget, QEvent::MouseButtonPress, 40, 30, Qt::LeftButton, Qt::LeftButton);
    EXPECT_GT(navigation->GetZoomFactor(), zoom);
    EXPECT_EQ(m_views->GetPickMode(), 0);
    EXPECT_FALSE(m_widget->IsPressRecorded());

    m_views->SetPickMode(NGViewManager::kPickZoomBand);
    const float zoomed = navigation->GetZoomFactor();
    // Escape takes the place of the move and release, and the zoom factor must stay exactly as it
    // was.
    QCoreApplication::postEvent(m_widget,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    Mouse(m_widget, QEvent::MouseButtonPress, 40, 30, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(navigation->GetZoomFactor(), zoomed);
    EXPECT_EQ(m_views->GetPickMode(), 0);
}

TEST_F(PlateWidgetTest, ArrowKeysStepTheAnimationAndSpinKeepsTurning)
{
    ASSERT_TRUE(m_views->StartStateAnimation(XJIntArray(1, 2, 3), false, XJIntArray(0)));
    // Stopped so that only the keys change the image; the three images remain.
    m_views->StopAnimation(true);
    XJAnimationControl* control = m_view->GetAnimationControl();
    ASSERT_EQ(control->GetNumImages(), 3);
    Key(m_widget, QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(control->GetCurrentImage(), 1);
    // The first step goes from image 1 to 0, the second wraps round to the last of the three,
    // image 2.
    Key(m_widget, QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    Key(m_widget, QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(control->GetCurrentImage(), 2);

    // A rotation, then spin: the rotation repeats until spin is off.
    Mouse(m_widget, QEvent::MouseButtonPress, 60, 60, Qt::RightButton, Qt::RightButton);
    Mouse(m_widget, QEvent::MouseMove, 70, 60, Qt::NoButton, Qt::RightButton);
    Mouse(m_widget, QEvent::MouseButtonRelease, 70, 60, Qt::RightButton, Qt::NoButton);
    XJNavigationHandler* navigation = m_view->GetNavigationHandler();
    const XJNavigationState before = navigation->GetNavigationState();
    m_view->SetSpin(true);
    EXPECT_TRUE(WaitFor([&] { return navigation->GetNavigationState() != before; }));
    m_view->SetSpin(false);
    // Work still pending when spin goes off may run now. The state is taken after it, and a
    // further round of events must not change it.
    QCoreApplication::processEvents();
    const XJNavigationState stopped = navigation->GetNavigationState();
    QCoreApplication::processEvents();
    EXPECT_TRUE(navigation->GetNavigationState() == stopped);
}

// A right-button drag that starts on the navigation cube turns the model as
// the cube, a trackball of the cube's size: much further than the same drag
// elsewhere in the view.
TEST_F(PlateWidgetTest, ARightDragOnTheNavigationCubeTurnsAsTheCube)
{
    const XJNavigationCube& cube = m_view->GetNavigationCube();
    ASSERT_TRUE(cube.IsEnabled());
    int origin[2], size[2];
    ASSERT_TRUE(cube.GetViewport(origin, size));
    // The cube's centre in widget pixels (y down).
    const int cubeX = origin[0] + size[0] / 2;
    // The cube's viewport counts y from the bottom, the widget from the top. With a height of 300,
    // an origin of 10 and a size of 80 the centre is 300 - (10 + 40) = 250.
    const int cubeY = m_view->GetViewportSize()[1] - (origin[1] + size[1] / 2);
    XJNavigationHandler* navigation = m_view->GetNavigationHandler();
    const auto turn = [&](int x, int y)
    {
        // Both drags start from the same camera and a fresh drawing, so only the place of the
        // press differs between them.
        m_view->ResetNavigation(false);
        m_widget->repaint();
        Mouse(m_widget, QEvent::MouseButtonPress, x, y, Qt::RightButton, Qt::RightButton);
        EXPECT_EQ(navigation->GetNavigationMode(), XJNavigationHandler::kRotate);
        Mouse(m_widget, QEvent::MouseMove, x + 10, y, Qt::NoButton, Qt::RightButton);
        Mouse(m_widget, QEvent::MouseButtonRelease, x + 10, y, Qt::RightButton, Qt::NoButton);
        XJVector axis;
        float angle = 0.0f;
        navigation->GetLastRotation().GetAxisAngle(axis, angle);
        // The sign depends on the direction of the axis, so only the size of the turn is compared.
        return std::fabs(angle);
    };
    const float onCube = turn(cubeX, cubeY);
    const float elsewhere = turn(60, 60);
    // If this were zero, the comparison below would accept almost any turn on the cube.
    EXPECT_GT(elsewhere, 0.0f);
    EXPECT_GT(onCube, 2.5f * elsewhere) << onCube << " on the cube, " << elsewhere << " elsewhere";
}

TEST_F(PlateWidgetTest, HitTestsFindTheTextsTheViewDraws)
{
    // Starts out pointing at itself and so is not null; the null found after the first hit was
    // therefore written by the hit test.
    void* item = &item;
    const int H = m_view->GetViewportSize()[1];
    const int W = m_view->GetViewportSize()[0];
    m_view->GetViewSettings().SetShowStateInfo(true);
    m_view->GetViewSettings().SetShowFrameNumber(true);
    // The title hangs from the top left.
    EXPECT_EQ(m_view->HitTestOverlay(18, 14, &item), NGView::kOverlayDescription);
    EXPECT_EQ(item, nullptr);
    // At the same height x 18 hits and x 10 misses, so the title's left edge lies between them.
    EXPECT_EQ(m_view->HitTestOverlay(10, 14, &item), NGView::kOverlayNone);
    EXPECT_EQ(m_view->HitTestOverlay(W / 2, H / 2, &item), NGView::kOverlayNone);
    // The state's name sits at the bottom left.
    EXPECT_EQ(m_view->HitTestOverlay(18, H - 1 - 12, &item), NGView::kOverlayStateInfo);
    // One frame: no frame number.
    for (int y = H - 1; y > H - 80; --y)
        EXPECT_NE(m_view->HitTestOverlay(18, y, &item), NGView::kOverlayFrameNumber) << y;

    // Three images give the view a frame number to show. The animation is stopped at once so that
    // the overlay stays put.
    ASSERT_TRUE(m_views->StartStateAnimation(XJIntArray(1, 2, 3), false, XJIntArray(0)));
    m_views->StopAnimation(true);
    int frameRow = -1;
    // Searches upward from the bottom edge, because the row depends on the height of the texts
    // below it. The first hit ends the loop.
    for (int y = H - 1; y > H - 80 && frameRow < 0; --y)
        if (m_view->HitTestOverlay(18, y, &item) == NGView::kOverlayFrameNumber)
            frameRow = y;
    ASSERT_GT(frameRow, 0) << "no frame number found";
    // Above the state info, and the state info still below it.
    EXPECT_LT(frameRow, H - 1 - 12);
    EXPECT_EQ(m_view->HitTestOverlay(18, H - 1 - 12, &item), NGView::kOverlayStateInfo);

    // Hidden texts are not found.
    m_view->GetViewSettings().SetShowTitle(false);
    m_view->GetViewSettings().SetShowStateInfo(false);
    EXPECT_EQ(m_view->HitTestOverlay(18, 14, &item), NGView::kOverlayNone);
    // With the state info hidden, the frame number moves down into its place.
    EXPECT_EQ(m_view->HitTestOverlay(18, H - 1 - 12, &item), NGView::kOverlayFrameNumber);
}

TEST_F(PlateWidgetTest, HitTestsFindTheInfoBoxTheFixedAxisCrossAndTheLegends)
{
    void* item = nullptr;
    const int H = m_view->GetViewportSize()[1];
    const int W = m_view->GetViewportSize()[0];
    m_view->GetViewSettings().SetShowStateInfo(true);

    // A fixed axis cross at the bottom left (anchor 2): 60 x 60 around
    // (40, 40) from the bottom left corner.
    XJAxisCross& cross = m_view->GetAxisCross();
    cross.SetShowFixed(true);
    cross.SetFixedAnchor(2);
    const int offset[2] = {40, 40};
    const int size[2] = {60, 60};
    cross.SetFixedAnchorOffset(offset);
    cross.SetFixedAnchorSize(size);
    // Window y counts from the top: bottom row is H - 1.
    EXPECT_EQ(m_view->HitTestOverlay(40, H - 1 - 40, &item), NGView::kOverlayAxisCross);
    // The hit test hands out the address of the XJObject part. It may differ from the address of
    // the whole object, so the expected pointer takes the same cast.
    EXPECT_EQ(item, static_cast<void*>(static_cast<XJObject*>(&cross)));
    // The cross covers 10 to 70 on both axes, so 69 is still inside and 71 is outside.
    EXPECT_EQ(m_view->HitTestOverlay(69, H - 1 - 69, &item), NGView::kOverlayAxisCross);
    EXPECT_NE(m_view->HitTestOverlay(71, H - 1 - 40, &item), NGView::kOverlayAxisCross);
    // The state's name moves right of the cross: no longer at x 18.
    int stateAt70 = 0, stateAt18 = 0;
    for (int y = H - 1; y > H - 40; --y)
    {
        // Each comparison adds 0 or 1, which counts the rows with a hit. The sample at x 75 lies
        // just right of the cross, whose edge is at 70.
        stateAt70 += m_view->HitTestOverlay(75, y, &item) == NGView::kOverlayStateInfo;
        stateAt18 += m_view->HitTestOverlay(18, y, &item) == NGView::kOverlayStateInfo;
    }
    EXPECT_GT(stateAt70, 0);
    EXPECT_EQ(stateAt18, 0);
    cross.SetShowFixed(false);
    // Another overlay may take this place once the cross is gone, so only the cross itself is
    // ruled out.
    EXPECT_NE(m_view->HitTestOverlay(40, H - 1 - 40, &item), NGView::kOverlayAxisCross);

    // The info box, found where it reports its box; hidden, not found.
    XJInfoBox& infoBox = m_view->GetInfoBox();
    infoBox.SetShow(true);
    XJDrawContext* context = m_view->GetDrawContext();
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->GetFont(0), nullptr);
    XJRectF box, text;
    const int line = context->GetFont(0)->GetTextHeight(XJString("A")) + 1;
    ASSERT_TRUE(infoBox.GetBoxRect(W, H, line, box, text, *context));
    // The centre of the box is used, well away from its edges. Its y counts from the bottom and is
    // turned round for the hit test.
    const int cx = int((box.x1 + box.x2) / 2), cy = int((box.y1 + box.y2) / 2);
    EXPECT_EQ(m_view->HitTestOverlay(cx, H - 1 - cy, &item), NGView::kOverlayInfoBox);
    EXPECT_EQ(item, static_cast<void*>(static_cast<XJObject*>(&infoBox)));
    infoBox.SetShow(false);
    EXPECT_NE(m_view->HitTestOverlay(cx, H - 1 - cy, &item), NGView::kOverlayInfoBox);

    // The legends the case draws: a click on a bar finds that legend.
    XJFrameSet* viewCase = m_view->GetViewCase();
    ASSERT_NE(viewCase, nullptr);
    XJOArray<XJColorLegend*> legends;
    viewCase->GetLegendsToDraw(legends);
    ASSERT_GT(legends.GetNumItems(), 0);
    int found = 0;
    // Goes through the columns from the left, on every fourth row. The break leaves the column and
    // the outer condition then ends the search, so the count cannot pass 1.
    for (int x = 0; x < W && !found; ++x)
        for (int y = 0; y < H; y += 4)
            if (m_view->HitTestOverlay(x, y, &item) == NGView::kOverlayLegend)
            {
                EXPECT_EQ(item, static_cast<void*>(static_cast<XJObject*>(legends[0])));
                ++found;
                break;
            }
    EXPECT_EQ(found, 1);
    // A description whose lines would leave the bar no room gives up its
    // last lines: the view draws the legend under what is left of it, and
    // a click there finds it, as drawing and the hit test agree.
    const XJString title = legends[0]->GetDescription();
    // 200 words of five characters each make 1000 characters, far more than the lines beside a bar
    // can hold.
    XJString crowded;
    for (int k = 0; k < 200; ++k)
        crowded += XJString("word ");
    legends[0]->SetDescription(crowded);
    int crowdedHits = 0;
    // A coarse grid will do, since only some hit is needed, wherever the shortened description
    // leaves the bar.
    for (int x = 0; x < W; x += 2)
        for (int y = 0; y < H; y += 4)
            crowdedHits += m_view->HitTestOverlay(x, y, &item) == NGView::kOverlayLegend;
    EXPECT_GT(crowdedHits, 0);
    // The saved description goes back before the legend is hidden, so the last check differs from
    // the first search only in that setting.
    legends[0]->SetDescription(title);
    m_view->GetViewSettings().SetShowLegend(false);
    for (int x = 0; x < 40; ++x)
        EXPECT_NE(m_view->HitTestOverlay(x, H / 2, &item), NGView::kOverlayLegend) << x;
}

} // namespace test_view_widget
