// The 3D mouse driver's X11 protocol against a stand-in driver made on the
// X server by the test: its atoms, its window named on the root window.
#include <QCoreApplication>

#include "XJQ3DMouse.h"

#include "qx_fixture.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

#include <cstring>

namespace test_qx_3d_mouse_driver
{

// The test plays the driver over its own connection to the X server, so whatever the link sends
// has to pass through the server as it would with a separate program.
class QxMouseDriver : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QT_TEST_REQUIRE_APP();
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs after a SetUp that failed, when there may be no connection to close.
        if (!m_display)
            return;
        if (m_window)
        {
            // The property belongs to the root window and would outlive the driver's window,
            // leaving later tests a window id that no longer exists.
            XDeleteProperty(m_display, DefaultRootWindow(m_display), m_command);
            XDestroyWindow(m_display, m_window);
        }
        XCloseDisplay(m_display);
    }
    // The driver's atoms, and its window named on the root window.
    void StartDriver(const char* name)
    {
        // False creates an atom that does not exist yet, so that lookups of the names can succeed
        // afterwards.
        for (const char* atom : {"MotionEvent", "ButtonPressEvent", "ButtonReleaseEvent"})
            XInternAtom(m_display, atom, False);
        m_command = XInternAtom(m_display, "CommandEvent", False);
        m_window =
            XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        XStoreName(m_display, m_window, name);
        // Xlib expects data of format 32 as an array of long, even where long has 64 bits; a 32
        // bit variable would be read past its end.
        const long id = long(m_window);
        XChangeProperty(m_display, DefaultRootWindow(m_display), m_command, XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&id), 1);
        // The link reads over another connection, so the server must have handled these requests
        // before it looks.
        XSync(m_display, False);
    }

    Display* m_display = nullptr;
    Window m_window = 0;
    Atom m_command = 0;
};

TEST_F(QxMouseDriver, RegistersWithTheDriverWindow)
{
    StartDriver("Magellan Window");
    XJQ3DMouseX11DriverLink link;
    // The two halves differ, so a swap would show: the message carries 0x1234 first and 0x5678
    // second.
    const unsigned long window = 0x12345678;
    ASSERT_TRUE(link.Register(window));
    // The set-window command reached the driver's window.
    XEvent event = {};
    bool found = false;
    // The message may arrive late, so the queue is polled a limited number of times. Other events
    // are discarded, and the loop stops with the matching one still in the variable.
    for (int i = 0; i < 200 && !found; ++i)
    {
        XSync(m_display, False);
        while (XPending(m_display) && !found)
        {
            XNextEvent(m_display, &event);
            found = event.type == ClientMessage && event.xclient.message_type == m_command;
        }
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(event.xclient.format, 16);
    // The words are signed shorts in Xlib; the cast makes the comparison hold for values with the
    // top bit set as well.
    EXPECT_EQ(static_cast<unsigned short>(event.xclient.data.s[0]), 0x1234);
    EXPECT_EQ(static_cast<unsigned short>(event.xclient.data.s[1]), 0x5678);
    EXPECT_EQ(event.xclient.data.s[2], 27695);

    // A motion message of the driver's atom is read; others are not.
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 16;
    // True looks up an existing atom without making one; it was created when the driver was
    // started.
    message.type = XInternAtom(m_display, "MotionEvent", True);
    // Words 2 to 4 are the translation and the next three the rotation. At scale 1.0, word 4
    // arrives as t[2] = 3 and word 5 as r[0] = 4.
    const short words[10] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 0};
    std::memcpy(message.data.data16, words, sizeof words);
    double t[3], r[3];
    int period = 0;
    EXPECT_EQ(link.Translate(&message, 1.0, 1.0, t, r, &period), 1);
    EXPECT_EQ(t[2], 3.0);
    EXPECT_EQ(r[0], 4.0);
    // The same content under the command atom must give 0: the atom decides, not the data.
    message.type = m_command;
    EXPECT_EQ(link.Translate(&message, 1.0, 1.0, t, r, &period), 0);
}

TEST_F(QxMouseDriver, WrongWindowNameMeansNoDriver)
{
    StartDriver("Another Window");
    XJQ3DMouseX11DriverLink link;
    // The atoms and the root property are all present here; the window's name alone makes the
    // registration fail.
    EXPECT_FALSE(link.Register(1));
    XJQ3DConnexion3DMouseHandler handler(nullptr, XJString("Corvex Pelta"),
                                         new XJQ3DMouseX11DriverLink);
    // Asking for the mouse does not switch it on without a driver, so both queries stay false.
    handler.SetEnabled(true);
    EXPECT_FALSE(handler.IsAvailable());
    EXPECT_FALSE(handler.IsEnabled());
}

} // namespace test_qx_3d_mouse_driver
