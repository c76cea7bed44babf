// The application object's custom events on the X display: Escape in a view
// of the full-screen main window brings the window back, and the 3D mouse's
// events move the active view and, with linking on, the views linked to it.
// The 3D mouse is a handler over a driver link of this test's.
#include <gtest/gtest.h>

#include "main_window_test.h"

#include "NGAPIViewWidget.h"
#include "NGCustomEvents.h"
#include "NGView.h"
#include "NGViewports.h"

#include "XJQ3DMouse.h"

#include "XJONavigation.h"
#include "XJOAPIHelpers.h"
#include "corvex_test_env.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QStatusBar>

#include <cmath>
#include <memory>
#include <string>

namespace test_app_custom_events_window
{

// A driver that is always there and sends nothing itself.
class PresentDriver : public XJQ3DMouseDriverLink
{
  public:
    bool Register(unsigned long) override { return true; }
    int Translate(const void*, double, double, double*, double*, int*) override { return kNone; }
    void DropQueuedMotion() override {}
};

class FullScreenEscape : public main_window_test::MainWindowTest
{
};

TEST_F(FullScreenEscape, EscapeInAViewLeavesFullScreenAndOnlyThen)
{
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_TRUE(ShowWindow());
    auto* view = dynamic_cast<NGView*>(NGGetActiveView());
    ASSERT_NE(view, nullptr);
    NGAPIViewWidget* widget = view->GetWidget();
    ASSERT_NE(widget, nullptr);
    auto escape = [widget] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &key);
        QCoreApplication::processEvents();
    };

    m_window->SetFullScreen(true, false);
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_window->IsFullScreen());
    ASSERT_FALSE(m_window->menuBar()->isVisible());
    escape();
    EXPECT_FALSE(m_window->IsFullScreen());
    EXPECT_FALSE(m_window->isFullScreen());
    EXPECT_TRUE(m_window->menuBar()->isVisible());
    EXPECT_TRUE(m_window->statusBar()->isVisible());

    // Outside full screen Escape leaves the window as it is, and so does
    // the event itself.
    escape();
    QEvent leave{QEvent::Type(kNGEventLeaveFullScreen)};
    QCoreApplication::sendEvent(qApp, &leave);
    EXPECT_FALSE(m_window->IsFullScreen());
    EXPECT_TRUE(m_window->menuBar()->isVisible());
}

class MouseEvents : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "these tests need QT_QPA_PLATFORM=xcb";
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        m_views = NGGetAppViewManager();
        ASSERT_NE(m_views, nullptr);
        app_test_env::TestApp* app = app_test_env::App();
        auto* handler =
            new XJQ3DConnexion3DMouseHandler(app, XJString("Corvex Pelta"), new PresentDriver);
        handler->SetEnabled(true);
        app->Set3DMouseHandler(handler);
        ASSERT_TRUE(app->Get3DMouseHandler()->IsEnabled());
    }
    void TearDown() override
    {
        if (m_views)
            m_views->SetViewLinking(false);
        // The program's own handler again, over the X11 driver's protocol.
        if (app_test_env::TestApp* app = app_test_env::App())
            app->Set3DMouseHandler(
                new XJQ3DConnexion3DMouseHandler(app, XJString("Corvex Pelta")));
        m_viewports.reset();
        m_managers.reset();
    }

    NGView* AddView(int id)
    {
        auto* view = new NGView;
        view->SetID(id);
        view->SetTitle(XJString::Format("View %d", id));
        EXPECT_GE(m_views->AddView(view), 0);
        return view;
    }

    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    std::unique_ptr<NGViewports> m_viewports;
    NGViewManager* m_views = nullptr;
};

// A turn about the screen's normal, a push toward the model.
XJQ3DConnexion3DMouseMotionEvent Motion()
{
    XJQ3DConnexion3DMouseMotionEvent event;
    const double t[3] = {0, 0, 500};
    const double r[3] = {0, 0, 300};
    for (int i = 0; i < 3; ++i)
    {
        event.m_translationDirection[i] = t[i];
        event.m_rotationAxis[i] = r[i];
    }
    event.m_translationLength = 500.0 / 50.0;
    event.m_rotationAngle = 300.0 / 75.0;
    event.m_scale = 1.0;
    return event;
}

TEST_F(MouseEvents, TheActiveViewMovesAndTheLinkedViewsFollow)
{
    NGView* a = AddView(0);
    NGView* b = AddView(1);
    m_viewports.reset(new NGViewports(nullptr, "viewports"));
    m_viewports->SetLayoutByID(2, m_views, false);
    m_viewports->resize(400, 300);
    m_viewports->show();
    m_views->SetCurrentViewByID(0, false);
    ASSERT_TRUE(XJAPIOpenFile(XJString(corvex_test::ExamplePath("plate.xjf").c_str())));
    ASSERT_TRUE(b->SetViewCase(a->GetViewCase()));
    ASSERT_TRUE(app_test_env::WaitUntil(
        [&] { return a->IsWidgetVisible() && b->IsWidgetVisible(); }, 5000));
    ASSERT_EQ(NGGetActiveView(), a);
    XJNavigationHandler* moved = a->GetNavigationHandler();
    XJNavigationHandler* other = b->GetNavigationHandler();

    struct Case
    {
        const char* name;
        bool linking;
        bool follows;
    } cases[] = {{"linking off", false, false}, {"linking on", true, true}};
    for (const Case& c : cases)
    {
        a->ResetNavigation(false);
        b->ResetNavigation(false);
        // The other view starts elsewhere, so that following shows.
        other->SetZoomFactor(other->GetZoomFactor() * 3.0f);
        const XJMatrix4 start = moved->GetNavigationMatrixConst();
        const XJMatrix4 otherStart = other->GetNavigationMatrixConst();
        const float otherZoom = other->GetZoomFactor();
        m_views->SetViewLinking(c.linking);
        XJQ3DConnexion3DMouseMotionEvent event = Motion();
        QCoreApplication::sendEvent(qApp, &event);
        EXPECT_FALSE(moved->GetNavigationMatrixConst() == start) << c.name;
        if (c.follows)
        {
            EXPECT_TRUE(other->GetNavigationMatrixConst() == moved->GetNavigationMatrixConst())
                << c.name;
            EXPECT_EQ(other->GetZoomFactor(), moved->GetZoomFactor()) << c.name;
        }
        else
        {
            EXPECT_TRUE(other->GetNavigationMatrixConst() == otherStart) << c.name;
            EXPECT_EQ(other->GetZoomFactor(), otherZoom) << c.name;
        }
    }

    // The reset button puts the linked view back with the active one.
    m_views->SetViewLinking(true);
    other->SetZoomFactor(other->GetZoomFactor() * 3.0f);
    XJQ3DConnexion3DMouseButtonEvent reset(31);
    QCoreApplication::sendEvent(qApp, &reset);
    EXPECT_EQ(other->GetZoomFactor(), moved->GetZoomFactor());

    // An event that only carries the button event's number is none: it
    // moves nothing (and its missing button is never read).
    const float zoom = moved->GetZoomFactor();
    other->SetZoomFactor(zoom * 3.0f);
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::Type(XJQ3DConnexion3DMouseButtonEvent::kType)));
    QCoreApplication::processEvents();
    EXPECT_EQ(moved->GetZoomFactor(), zoom);
    EXPECT_EQ(other->GetZoomFactor(), zoom * 3.0f);
}

} // namespace test_app_custom_events_window
