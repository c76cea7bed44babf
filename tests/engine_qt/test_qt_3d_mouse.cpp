// The 3D mouse: driver messages to motion events, motion events to the
// navigation of a view.
#include "qt_test_app.h"

#include "XJQ3DMouse.h"

#include <QCoreApplication>
#include <QLineEdit>

#include "XJOGeometryMath.h"
#include "XJONavigation.h"
#include "XJOView.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace test_qt_3d_mouse
{
// Motion() stamps this atom into its messages and FakeLink::Translate compares against it. The
// number itself has no meaning here; the two only have to agree, and kMotionAtom + 1 serves as a
// message of another kind.
const uint32_t kMotionAtom = 4711;

// Stands for the driver: registers always, reads motion messages of one
// atom with the driver's word layout.
class FakeLink : public XJQ3DMouseDriverLink
{
  public:
    // Register() returns this flag, so FakeLink(false) plays a machine without a driver.
    explicit FakeLink(bool present) : m_present(present) {}
    bool Register(unsigned long) override { return m_present; }
    int Translate(const void* xcbEvent, double ts, double rs, double translation[3],
                  double rotation[3], int* value) override
    {
        const auto* message = static_cast<const xcb_client_message_event_t*>(xcbEvent);
        // XCB sets the top bit of response_type on events that another client sent, so it is
        // masked off before the comparison.
        if ((message->response_type & 0x7f) != XCB_CLIENT_MESSAGE || message->type != kMotionAtom)
            return kNone;
        short words[10];
        // The ten 16-bit words fill the 20 data bytes of a client message. Copying them into
        // shorts brings back the sign of negative axis values.
        std::memcpy(words, message->data.data16, sizeof words);
        return XJQ3DMouseX11DriverLink::Decode(kMotion, words, ts, rs, translation, rotation,
                                               value);
    }
    // Only counts. QueuedMotionAppliesOnce reads it to see that a burst was dropped once and not
    // per message.
    void DropQueuedMotion() override { ++drops; }
    int drops = 0;

  private:
    bool m_present;
};

// The application's part: applies what arrives to the view.
class Receiver : public QObject
{
  public:
    void customEvent(QEvent* event) override
    {
        // Counted before the check for a view, so deliveries show up even in a test that applies
        // nothing.
        ++received;
        if (handler && view)
            handler->ApplyToView(event, view);
    }
    int received = 0;
    XJQ3DConnexion3DMouseHandler* handler = nullptr;
    XJView* view = nullptr;
};

xcb_client_message_event_t Motion(short tx, short ty, short tz, short rx, short ry, short rz)
{
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 16;
    message.type = kMotionAtom;
    // Translation sits in words 2 to 4, rotation in 5 to 7 and the extra value in word 8, the
    // layout that WordsDecodeWithTheirScales checks.
    const short words[10] = {0, 0, tx, ty, tz, rx, ry, rz, 8, 0};
    std::memcpy(message.data.data16, words, sizeof words);
    return message;
}

// Builds the event directly, without driver or queue. The directions stay unnormalised, and their
// size goes into length and angle: tz 500 gives length 500 / 50 = 10, rz 300 gives angle 300 / 75
// = 4.
XJQ3DConnexion3DMouseMotionEvent MotionEvent(double tx, double ty, double tz, double rx, double ry,
                                             double rz)
{
    XJQ3DConnexion3DMouseMotionEvent event;
    const double t[3] = {tx, ty, tz};
    const double r[3] = {rx, ry, rz};
    for (int i = 0; i < 3; ++i)
    {
        event.m_translationDirection[i] = t[i];
        event.m_rotationAxis[i] = r[i];
    }
    event.m_translationLength = std::sqrt(tx * tx + ty * ty + tz * tz) / 50.0;
    event.m_rotationAngle = std::sqrt(rx * rx + ry * ry + rz * rz) / 75.0;
    event.m_scale = 1.0;
    return event;
}

class Qt3DMouse : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QT_TEST_REQUIRE_APP();
        // The handler owns the link. The raw pointer is kept only to read the drop count and is
        // valid as long as the handler lives.
        m_link = new FakeLink(true);
        m_handler.reset(
            new XJQ3DConnexion3DMouseHandler(&m_receiver, XJString("Corvex Pelta"), m_link));
        // Leaves the unique_ptr as sole owner. QueuedMotionAppliesOnce makes the receiver the
        // parent again before it expects deliveries.
        m_handler->setParent(nullptr);
        m_receiver.handler = m_handler.get();
        m_handler->SetEnabled(true);
        Navigation()->GetNavigationMatrix().SetIdentity();
        // Starting from 2 tells an untouched zoom (2) from one that was put back to 1.
        Navigation()->SetZoomFactor(2.0f);
        Navigation()->SetAllowZoom(true);
    }
    XJNavigationHandler* Navigation() { return m_view.GetNavigationHandler(); }

    // Members are destroyed in reverse order, so the handler goes first, while the receiver and
    // the view still exist.
    XJView m_view{0};
    Receiver m_receiver;
    FakeLink* m_link = nullptr; // the handler's
    std::unique_ptr<XJQ3DConnexion3DMouseHandler> m_handler;
};

struct MotionCase
{
    double t[3];
    double r[3];
    bool allowZoom;
    float zoom;     // expected, from 2
    // The expected cosine in m[0] is derived from this as sqrt(1 - s * s).
    float sinAngle; // expected m[1] of the matrix
};

TEST_F(Qt3DMouse, MotionMovesZoomsAndRotates)
{
    // Equal pushes in and out must cancel, so zooming out divides: 2 / 1.006 is 1.98807, while 2 *
    // 0.994 would be 1.98800 and fail the tolerance of 1e-5. With zoom not allowed the factor
    // becomes 1 instead of staying at 2. In the last case angle 4 turns the matrix by 0.0048.
    const MotionCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}, true, 2.0f, 0.0f},
        {{0, 0, 500}, {0, 0, 0}, true, 2.0f * 1.006f, 0.0f},
        {{0, 0, -500}, {0, 0, 0}, true, 2.0f / 1.006f, 0.0f},
        {{0, 0, 500}, {0, 0, 0}, false, 1.0f, 0.0f},
        {{0, 0, 0}, {0, 0, 300}, true, 2.0f, std::sin(0.0048f)},
    };
    for (const MotionCase& c : cases)
    {
        // ApplyToView builds on the current navigation, so each case needs a fresh start.
        // Otherwise the third case would begin at 2.012 and end at 2.
        Navigation()->GetNavigationMatrix().SetIdentity();
        Navigation()->SetZoomFactor(2.0f);
        Navigation()->SetAllowZoom(c.allowZoom);
        auto event = MotionEvent(c.t[0], c.t[1], c.t[2], c.r[0], c.r[1], c.r[2]);
        // True even for the first case, whose motion is all zero: the result says that the event
        // was taken, not that the view changed.
        EXPECT_TRUE(m_handler->ApplyToView(&event, &m_view));
        EXPECT_NEAR(Navigation()->GetZoomFactor(), c.zoom, 1e-5) << "tz " << c.t[2];
        const XJMatrix4& m = Navigation()->GetNavigationMatrix();
        EXPECT_NEAR(m.m[1], c.sinAngle, 1e-6);
        EXPECT_NEAR(m.m[0], std::sqrt(1.0f - c.sinAngle * c.sinAngle), 1e-6);
        // An empty view has no extent: no translation.
        EXPECT_EQ(m.m[12], 0.0f);
        EXPECT_EQ(m.m[14], 0.0f);
    }
}

TEST_F(Qt3DMouse, DisabledOrMissingDriverAppliesNothing)
{
    // The same push zooms to 2.012 when the handler is enabled, so a factor of exactly 2 shows
    // that nothing was applied.
    auto event = MotionEvent(0, 0, 500, 0, 0, 0);
    m_handler->SetEnabled(false);
    EXPECT_FALSE(m_handler->ApplyToView(&event, &m_view));
    EXPECT_EQ(Navigation()->GetZoomFactor(), 2.0f);

    XJQ3DConnexion3DMouseHandler absent(nullptr, XJString("Corvex Pelta"), new FakeLink(false));
    // Asking is not enough: registration failed, so IsEnabled() stays false.
    absent.SetEnabled(true);
    EXPECT_FALSE(absent.IsAvailable());
    EXPECT_FALSE(absent.IsEnabled());
    EXPECT_FALSE(absent.ApplyToView(&event, &m_view));
    // Without a link of its own, off X11, there is no driver either.
    XJQ3DConnexion3DMouseHandler plain(nullptr, XJString("Corvex Pelta"));
    EXPECT_EQ(plain.IsAvailable(), false);
}

TEST_F(Qt3DMouse, OnlyButtonThirtyOneFits)
{
    XJQ3DConnexion3DMouseButtonEvent fit(31);
    XJQ3DConnexion3DMouseButtonEvent other(1);
    // The result tells whether the event was used: true for button 31, false for another button
    // and for an event of a foreign type.
    EXPECT_TRUE(m_handler->ApplyToView(&fit, &m_view));
    EXPECT_FALSE(m_handler->ApplyToView(&other, &m_view));
    QEvent unrelated(QEvent::User);
    EXPECT_FALSE(m_handler->ApplyToView(&unrelated, &m_view));
}

TEST_F(Qt3DMouse, QueuedMotionAppliesOnce)
{
    m_handler->setParent(&m_receiver);
    m_receiver.view = &m_view;
    QLineEdit focus;
    focus.show();
    focus.activateWindow();
    focus.setFocus();
    ASSERT_TRUE(qt_test_app::WaitFor([] { return QApplication::focusWidget() != nullptr; }));

    const xcb_client_message_event_t zoomIn = Motion(0, 0, 500, 0, 0, 0);
    // The first message is delivered and the queued ones are dropped. The next two arrive before
    // the event loop has run and are ignored, so the zoom is 2.012 and not 2 * 1.006^3 = 2.036.
    // The result is false even for the motion that was delivered.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(m_handler->HandleX11Event(&zoomIn));
    EXPECT_EQ(m_receiver.received, 1);
    EXPECT_EQ(m_link->drops, 1);
    EXPECT_NEAR(Navigation()->GetZoomFactor(), 2.0f * 1.006f, 1e-5);

    // Once the loop has come round, the next motion applies again.
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_handler->HandleX11Event(&zoomIn));
    EXPECT_EQ(m_receiver.received, 2);
    m_handler->setParent(nullptr);

    // Other messages are not motion.
    xcb_client_message_event_t other = zoomIn;
    other.type = kMotionAtom + 1;
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_handler->HandleX11Event(&other));
    EXPECT_EQ(m_receiver.received, 2);
}

// Decode is static, so this test needs neither the fixture nor an application.
TEST(Qt3DMouseProtocol, WordsDecodeWithTheirScales)
{
    const short words[10] = {0, 0, 10, -20, 30, -40, 50, -60, 7, 0};
    double t[3], r[3];
    int value = 0;
    EXPECT_EQ(XJQ3DMouseX11DriverLink::Decode(XJQ3DMouseDriverLink::kMotion, words, 2.0, 0.5, t, r,
                                              &value),
              1);
    // Each word is multiplied by its scale: 10 * 2.0 = 20 for translation, -40 * 0.5 = -20 for
    // rotation.
    EXPECT_EQ(t[0], 20.0);
    EXPECT_EQ(t[1], -40.0);
    EXPECT_EQ(t[2], 60.0);
    EXPECT_EQ(r[0], -20.0);
    EXPECT_EQ(r[1], 25.0);
    EXPECT_EQ(r[2], -30.0);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(XJQ3DMouseX11DriverLink::Decode(XJQ3DMouseDriverLink::kButtonRelease, words, 1, 1, t,
                                              r, &value),
              3);
    // For a button release the value comes from word 2, here 10, and not from word 8 as for
    // motion.
    EXPECT_EQ(value, 10);
}

} // namespace test_qt_3d_mouse
