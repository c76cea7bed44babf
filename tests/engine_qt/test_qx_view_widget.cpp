// The timer message, the GL view widget and its rubber bands on a real X
// server.
#include <QKeyEvent>
#include <QMouseEvent>

#include "XJQAPIViewWidget.h"
#include "XJQImageSave.h"
#include "XJQRGBImage.h"
#include "XJQRubberBand.h"

#include "qx_fixture.h"

#include "XJONavigation.h"
#include "XJORenderContextUnix.h"
#include "XJOTimerControl.h"

#include <xcb/xcb.h>

namespace test_qx_view_widget
{
using qt_test_app::App;

// Adds to the shared X fixture a widget that already shows a view, and two ways to feed it input:
// mouse events handed straight to Qt, and client messages sent through the X server.
class QxViewWidget : public qx_fixture::QxTest
{
  protected:
    // A widget of that size showing a new view with that id.
    XJQAPIViewWidget* ViewWidget(int width, int height, int id = 0)
    {
        auto* widget = Show(new XJQAPIViewWidget(true), width, height);
        // The context must exist before a view is created, since a widget without one refuses
        // views.
        EXPECT_NE(widget->GetRenderContext(), nullptr);
        EXPECT_TRUE(widget->CreateView(id));
        return widget;
    }

    // The button is the one that changed, the buttons are those still held after the event. A
    // release of the last button therefore passes Qt::NoButton as the held state.
    void SendMouse(QWidget* widget, QEvent::Type type, int x, int y, Qt::MouseButton button,
                   Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(x, y), widget->mapToGlobal(QPoint(x, y)), button, buttons,
                          modifiers);
        // The event is handled before this returns, so a test can check the result at once and the
        // event may live on the stack.
        QCoreApplication::sendEvent(widget, &event);
    }

    void SendClientMessage(unsigned long window, unsigned long atom)
    {
        // A second connection makes the message come in from outside, as from another client.
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom;
        event.xclient.format = 32;
        // With an empty event mask the X server delivers the event to the client that created the
        // window, which here is the application.
        ASSERT_NE(XSendEvent(display, window, False, 0, &event), 0);
        // Flushes the message and waits until the server has handled it, so that messages sent by
        // successive calls keep their order.
        XSync(display, False);
        XCloseDisplay(display);
    }
};

TEST_F(QxViewWidget, OneTimerMessageGivesOneTick)
{
    QWidget* main = Show(new QWidget, 50, 50);
    // The timer control must name the window of this main widget, as its messages are sent there.
    App()->setMainWidget(main);
    XJTimerControl* timer = Views()->GetTimerControl();
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(timer->GetMessageAtom(), 0u);
    EXPECT_EQ(timer->GetWindow(), main->winId());
    // Cleared after the setup, so that earlier ticks do not count.
    App()->timerCalls = 0;

    // Another atom is left to Qt.
    SendClientMessage(main->winId(), XInternAtom(QX11Info::display(), "XJ_OTHER_MESSAGE", False));
    // The foreign message was sent first, so it has been passed over by the time this one gives
    // its tick.
    SendClientMessage(main->winId(), timer->GetMessageAtom());
    ASSERT_TRUE(qt_test_app::WaitFor([] { return App()->timerCalls > 0; }));
    // The condition is never true, so this just keeps handling events for a while; a surplus
    // second tick would show up in this time.
    qt_test_app::WaitFor([] { return false; }, 200);
    EXPECT_EQ(App()->timerCalls, 1);
}

TEST_F(QxViewWidget, ClientMessagesWithoutEngineOrTimerAreLeftToQt)
{
    App()->timerCalls = 0;
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.type = XInternAtom(QX11Info::display(), "XJ_TIMER_MESSAGE", False);
    // Engine ready but no timer control yet.
    EXPECT_FALSE(App()->x11EventFilter(&message));
    // The filter stays installed after the engine is closed, so it must cope with having no engine
    // to ask.
    App()->CloseAPI();
    EXPECT_FALSE(App()->x11EventFilter(&message));
    EXPECT_EQ(App()->timerCalls, 0);
}

// A view widget that counts its paints.
class CountingWidget : public XJQAPIViewWidget
{
  public:
    // The widget is built with a render context, as the GL window used below needs it.
    CountingWidget() : XJQAPIViewWidget(true) {}
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Counts and then lets the widget paint as usual, so that counting does not change what is
        // shown.
        ++paints;
        XJQAPIViewWidget::paintEvent(event);
    }
};

// The X server's expose of a widget's GL window, passed through the
// application's event filter, repaints that widget and goes on to Qt; an
// expose of another window repaints nothing.
TEST_F(QxViewWidget, AnExposeOfTheGLWindowRepaintsItsWidget)
{
    auto* widget = Show(new CountingWidget, 40, 30);
    ASSERT_NE(widget->GetGLWindow(), 0u);
    ASSERT_TRUE(qt_test_app::WaitFor([&] { return widget->paints > 0; }));
    // Showing the widget may cause several paints. They have to settle first, or a late one would
    // be taken for the answer to an expose.
    qt_test_app::WaitFor([] { return false; }, 200);
    const int before = widget->paints;
    xcb_expose_event_t expose = {};
    expose.response_type = XCB_EXPOSE;
    // The next id is simply one that differs from the GL window's own; the filter compares ids,
    // and no such window has to exist.
    expose.window = static_cast<xcb_window_t>(widget->GetGLWindow() + 1);
    EXPECT_FALSE(App()->x11EventFilter(&expose));
    qt_test_app::WaitFor([] { return false; }, 200);
    EXPECT_EQ(widget->paints, before);
    expose.window = static_cast<xcb_window_t>(widget->GetGLWindow());
    EXPECT_FALSE(App()->x11EventFilter(&expose));
    // The repaint is not done inside the filter call but needs the event loop, hence the wait.
    EXPECT_TRUE(qt_test_app::WaitFor([&] { return widget->paints > before; }));
}

TEST_F(QxViewWidget, CreateViewTakesTheLowestFreeId)
{
    for (int id : {0, 1, 3})
        ASSERT_GE(Views()->AddView(new XJView(id)), 0);
    auto* widget = Show(new XJQAPIViewWidget(true), 40, 30);
    // -1 asks for a free id. With 0, 1 and 3 taken, the first gap is 2, not the next number after
    // the highest.
    ASSERT_TRUE(widget->CreateView(-1));
    ASSERT_NE(widget->GetView(), nullptr);
    EXPECT_EQ(widget->GetView()->GetID(), 2);
    // An id the manager holds already is refused and the new view dropped.
    auto* other = Show(new XJQAPIViewWidget(true), 40, 30);
    EXPECT_FALSE(other->CreateView(3));
    EXPECT_EQ(other->GetView(), nullptr);
    // The three views added by hand and the widget's view 2; the refused second view 3 must not
    // have been added.
    EXPECT_EQ(Views()->GetNumViews(), 4);

    // Deleting takes the view out of the widget and out of the manager, so its id is free again.
    widget->DeleteView();
    EXPECT_EQ(widget->GetView(), nullptr);
    EXPECT_EQ(Views()->FindViewByID(2), nullptr);
}

// One press: the buttons held, the keys held, whether walking is allowed, and the navigation mode
// expected from them.
struct ButtonCase
{
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    bool allowWalk;
    int mode;
};

TEST_F(QxViewWidget, ButtonsChooseTheNavigationMode)
{
    XJQAPIViewWidget* widget = ViewWidget(100, 50);
    XJNavigationHandler* navigation = widget->GetView()->GetNavigationHandler();
    // Left and right together act like the middle button: both give mode 3. The middle button
    // falls back to mode 2 with Shift held or with walking not allowed. Left and middle together
    // give mode 4.
    const ButtonCase cases[] = {
        {Qt::LeftButton, Qt::NoModifier, true, 0},
        {Qt::RightButton, Qt::NoModifier, true, 1},
        {Qt::LeftButton | Qt::RightButton, Qt::NoModifier, true, 3},
        {Qt::MiddleButton, Qt::NoModifier, true, 3},
        {Qt::MiddleButton, Qt::ShiftModifier, true, 2},
        {Qt::MiddleButton, Qt::NoModifier, false, 2},
        {Qt::LeftButton | Qt::MiddleButton, Qt::NoModifier, true, 4},
    };
    for (const ButtonCase& c : cases)
    {
        navigation->SetAllowWalk(c.allowWalk);
        // The pressed button is given as the left one in every case, so the mode has to come from
        // the set of held buttons.
        SendMouse(widget, QEvent::MouseButtonPress, 20, 20, Qt::LeftButton, c.buttons, c.modifiers);
        EXPECT_TRUE(navigation->IsNavigating());
        EXPECT_EQ(navigation->GetNavigationMode(), c.mode)
            << "buttons " << int(c.buttons) << " modifiers " << int(c.modifiers);
        // Ends the navigation, so that the next case starts from a fresh press.
        SendMouse(widget, QEvent::MouseButtonRelease, 20, 20, Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(navigation->IsNavigating());
    }

    // Mode 4: moves change nothing.
    const XJMatrix4 before = navigation->GetNavigationMatrix();
    SendMouse(widget, QEvent::MouseButtonPress, 20, 20, Qt::LeftButton,
              Qt::LeftButton | Qt::MiddleButton);
    // A move of 40 by 20 pixels is large enough to change the matrix in a mode that follows the
    // mouse.
    SendMouse(widget, QEvent::MouseMove, 60, 40, Qt::NoButton, Qt::LeftButton | Qt::MiddleButton);
    EXPECT_TRUE(navigation->GetNavigationMatrix() == before);
    SendMouse(widget, QEvent::MouseButtonRelease, 60, 40, Qt::LeftButton, Qt::NoButton);

    // With navigation off a press only activates.
    widget->SetMouseNavigationEnabled(false);
    SendMouse(widget, QEvent::MouseButtonPress, 20, 20, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(navigation->IsNavigating());
}

TEST_F(QxViewWidget, ClickMakesTheViewCurrentOnce)
{
    XJQAPIViewWidget* first = ViewWidget(60, 40, 0);
    XJQAPIViewWidget* second = ViewWidget(60, 40, 1);
    // The view created first stays current; creating the second does not take over.
    ASSERT_EQ(Views()->GetCurrentViewID(), 0);
    int emitted = 0;
    QObject::connect(second, &XJQAPIViewWidget::signalActiveViewChanged, [&] { ++emitted; });
    // The first click makes view 1 current and emits the signal. The second finds it current
    // already and must emit nothing, so the count ends at 1.
    for (int i = 0; i < 2; ++i)
    {
        SendMouse(second, QEvent::MouseButtonPress, 5, 5, Qt::LeftButton, Qt::LeftButton);
        SendMouse(second, QEvent::MouseButtonRelease, 5, 5, Qt::LeftButton, Qt::NoButton);
    }
    EXPECT_EQ(Views()->GetCurrentViewID(), 1);
    EXPECT_EQ(emitted, 1);
    (void)first;
}

TEST_F(QxViewWidget, RubberBandIsClampedAndEscapeCancels)
{
    XJQAPIViewWidget* widget = ViewWidget(100, 50);
    const QPoint far(150, -20);
    // The band blocks in its own loop until it ends, so the mouse events are queued beforehand.
    // Posted events are deleted by Qt and must therefore come from new.
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseMove, QPointF(far),
                                                        widget->mapToGlobal(far), Qt::NoButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(far),
                                                        widget->mapToGlobal(far), Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
    XJQAPIViewRubberBand band;
    // The point (150, -20) lies outside the 100 by 50 widget and is pulled to the nearest pixel
    // inside: x to 100 - 1 = 99 and y to 0.
    EXPECT_TRUE(band.RunRectangle(widget, 5, 5));
    int x = -1, y = -1;
    band.GetStartPoint(x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
    band.GetEndPoint(x, y);
    EXPECT_EQ(x, 99);
    EXPECT_EQ(y, 0);
    int x1, y1, x2, y2;
    // The corners come back in the order start, end and are not sorted: y1 = 5 is greater than y2
    // = 0, so callers have to order them.
    band.GetRect(x1, y1, x2, y2);
    EXPECT_EQ(x1, 5);
    EXPECT_EQ(y1, 5);
    EXPECT_EQ(x2, 99);
    EXPECT_EQ(y2, 0);
    EXPECT_FALSE(band.IsRunning());

    // Escape ends the band without a result. The same band object is used again for each run, so a
    // cancelled run must not spoil the next.
    QCoreApplication::postEvent(widget,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(band.RunLine(widget, 10, 10));
    EXPECT_TRUE(band.IsCancelled());

    const QPoint p(30, 20);
    // Releasing the right button does not complete a rectangle; the run ends as failed.
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(p),
                                                        widget->mapToGlobal(p), Qt::RightButton,
                                                        Qt::NoButton, Qt::NoModifier));
    EXPECT_FALSE(band.RunRectangle(widget, 10, 10));
}

TEST_F(QxViewWidget, PlainBandErasesWhatItDrew)
{
    auto* widget = Show(new QWidget, 100, 50);
    // A filled background gives known pixels that are not zero, which the wait below relies on.
    widget->setAutoFillBackground(true);
    widget->setPalette(QPalette(QColor(20, 90, 160)));
    widget->update();
    Display* display = QX11Info::display();
    // Reads the window's pixels back from the X server, after waiting until the drawing requests
    // sent so far are done. The list is empty if no picture could be taken.
    auto grab = [&]
    {
        XSync(display, False);
        XImage* image = XGetImage(display, widget->winId(), 0, 0, 100, 50, AllPlanes, ZPixmap);
        std::vector<unsigned long> pixels;
        for (int y = 0; image && y < 50; ++y)
            for (int x = 0; x < 100; ++x)
                pixels.push_back(XGetPixel(image, x, y));
        if (image)
            XDestroyImage(image);
        return pixels;
    };
    // A window that is not painted yet can read as zero, so the reference picture is taken only
    // after the first pixel has its colour.
    ASSERT_TRUE(qt_test_app::WaitFor(
        [&]
        {
            const std::vector<unsigned long> p = grab();
            return !p.empty() && p[0] != 0;
        }));
    const std::vector<unsigned long> before = grab();

    XJQRubberBand band;
    band.Start(widget, 10, 10);
    band.Move(60, 40);
    EXPECT_NE(grab(), before);
    // Drawing the same band a second time restores the pixels below it, so the picture must equal
    // the first one exactly.
    band.Stop(true);
    EXPECT_EQ(grab(), before);
    // The move draws over the start point (four times the same pixel, so
    // nothing shows) and then the band; the stop draws the band again.
    EXPECT_EQ(band.GetDrawCount(), 3);
}

TEST_F(QxViewWidget, WindowShowsWhatTheViewExports)
{
    const int w = 120;
    const int h = 90;
    XJQAPIViewWidget* widget = ViewWidget(w, h);
    XJView* view = widget->GetView();
    ASSERT_TRUE(OpenPlate(view));
    // Different colours at the top and the bottom make a picture that is upside down show up in
    // the comparison.
    view->GetBackground().SetType(XJBackground::kTopBottom, false);
    view->GetBackground().SetTopColor(XJColor(200, 40, 40));
    view->GetBackground().SetBottomColor(XJColor(40, 40, 200));

    // A picture drawn before the window is mapped is lost: wait for it.
    Display* display = QX11Info::display();
    XWindowAttributes attributes = {};
    ASSERT_TRUE(qt_test_app::WaitFor(
        [&]
        {
            return XGetWindowAttributes(display, widget->GetGLWindow(), &attributes) &&
                   attributes.map_state == IsViewable;
        }))
        << "child " << attributes.map_state << " " << attributes.width << "x" << attributes.height
        << " top " <<
        [&]
    {
        // This function runs only when the wait has failed, to add the state of the outer window
        // to the message.
        XWindowAttributes top = {};
        XGetWindowAttributes(display, widget->winId(), &top);
        return top.map_state;
    }() << " visible "
        << widget->isVisible();
    // The pixels are compared one by one later, so the window must have exactly the size that is
    // exported.
    ASSERT_EQ(attributes.width, w);
    ASSERT_EQ(attributes.height, h);
    // Taken before the update, so that the wait ends with a draw made after the window became
    // visible and not with an earlier one.
    const int draws = view->GetDrawCount();
    widget->update();
    ASSERT_TRUE(qt_test_app::WaitFor([&] { return view->GetDrawCount() > draws; }));
    // The swap reaches the window a little later than the draw returns.
    XImage* shot = nullptr;
    qt_test_app::WaitFor(
        [&]
        {
            // Each try replaces the picture of the one before, which has to be freed first; the
            // last one is kept for the comparison.
            if (shot)
                XDestroyImage(shot);
            shot = XGetImage(display, widget->GetGLWindow(), 0, 0, w, h, AllPlanes, ZPixmap);
            // The top row is set to a reddish colour, so a zero pixel means that the picture has
            // not arrived yet.
            return shot && XGetPixel(shot, 0, 0) != 0;
        });
    ASSERT_NE(shot, nullptr);

    XJQRGBImage exported;
    // The export uses the window's size; another size would sample the colour gradient at other
    // rows.
    const int size[2] = {w, h};
    XJString error;
    ASSERT_TRUE(XJQRenderViewImage(&exported, view, size, &error, true)) << ~error;
    ASSERT_EQ(exported.GetWidth(), w);
    ASSERT_EQ(exported.GetHeight(), h);
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // The pixel is split as red, green and blue from the high byte to the low one:
            // 0xc82828 gives 200, 40, 40. This needs a visual with eight bits for each colour in
            // that order.
            const unsigned long p = XGetPixel(shot, x, y);
            const XJColor c = exported.GetPixel(x, y); // top row first
            if (int((p >> 16) & 0xff) != c.r || int((p >> 8) & 0xff) != c.g || int(p & 0xff) != c.b)
            {
                // Only the first difference is printed with its place; the rest are counted, which
                // keeps a wholly wrong picture from flooding the output.
                if (differing++ == 0)
                    ADD_FAILURE() << "first at (" << x << ", " << y << "): window " << std::hex << p
                                  << std::dec << ", export " << int(c.r) << " " << int(c.g) << " "
                                  << int(c.b);
            }
        }
    XDestroyImage(shot);
    EXPECT_EQ(differing, 0);
    // The view has its window back after the export.
    EXPECT_EQ(view->GetViewportSize()[0], w);
}

TEST_F(QxViewWidget, NoViewPaintsTheGreyPlaceholder)
{
    // This widget has a context and merely lacks a view, and it still paints the placeholder.
    auto* widget = Show(new XJQAPIViewWidget(true), 120, 60);
    const QImage picture = widget->grab().toImage();
    ASSERT_EQ(picture.width(), 120);
    EXPECT_TRUE(qt_test_app::IsPlaceholder(picture));
    // A view is refused without a context.
    auto* bare = Show(new XJQAPIViewWidget(false), 20, 20);
    // The view lives on the stack, so the refusal must leave no pointer to it in the widget.
    XJView view(7);
    EXPECT_FALSE(bare->SetView(&view));
    EXPECT_EQ(bare->GetView(), nullptr);
}

} // namespace test_qx_view_widget
