/*
 * Carries 3D mouse motion from the driver's X client messages to the navigation of a view, in two
 * steps. HandleX11Event has the driver link decode a message and sends the result as a Qt event to
 * the handler's parent; ApplyToView, given such an event, computes a new navigation matrix and
 * zoom factor. Registration is tried in the handler's constructor, and both steps do nothing
 * unless it succeeded and SetEnabled(true) followed. The sensitivities enter in ApplyToView, so a
 * changed one acts on the next event applied.
 */
#include "XJQ3DMouse.h"

#include <QApplication>
#include <QTimer>
#include <QX11Info>

#include "XJOBoundingBox.h"
#include "XJOGeometryMath.h"
#include "XJONavigation.h"
#include "XJOQuaternion.h"
#include "XJOView.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace xjq_3d_mouse_impl
{
const char* const kDriverWindowName = "Magellan Window";

// Registration's X errors: a vanished window is expected, anything else is
// reported and the program goes on.
int RegisterErrorHandler(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        return 0;
    char text[128] = {0};
    XGetErrorText(display, error->error_code, text, sizeof text - 1);
    std::fprintf(stderr, "Magellan: Error = %s. Exit ... \n", text);
    return 0;
}

double Length(const double v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}
} // namespace xjq_3d_mouse_impl

XJQ3DMouseDriverLink::~XJQ3DMouseDriverLink() = default;

// -- the driver's X11 protocol ------------------------------------------------

XJQ3DMouseX11DriverLink::XJQ3DMouseX11DriverLink()
    : m_motionAtom(0), m_pressAtom(0), m_releaseAtom(0), m_commandAtom(0)
{
}

bool XJQ3DMouseX11DriverLink::LookUpAtoms()
{
    Display* display = QX11Info::isPlatformX11() ? QX11Info::display() : nullptr;
    if (!display)
        return false;
    // The driver makes them: missing atoms mean no driver.
    m_motionAtom = XInternAtom(display, "MotionEvent", True);
    m_pressAtom = XInternAtom(display, "ButtonPressEvent", True);
    m_releaseAtom = XInternAtom(display, "ButtonReleaseEvent", True);
    m_commandAtom = XInternAtom(display, "CommandEvent", True);
    return m_motionAtom && m_pressAtom && m_releaseAtom && m_commandAtom;
}

// Finds the driver's window through a property on the root window, checks its name, and sends it
// the window that is to receive the motion. The property can outlive the driver, so the id in it
// may be stale; hence the name check and the error handler around the calls.
bool XJQ3DMouseX11DriverLink::Register(unsigned long window)
{
    if (!LookUpAtoms())
        return false;
    Display* display = QX11Info::display();
    XErrorHandler previous = XSetErrorHandler(xjq_3d_mouse_impl::RegisterErrorHandler);
    bool ok = false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* property = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), m_commandAtom, 0, 1, False,
                           AnyPropertyType, &type, &format, &count, &after, &property) == Success &&
        property && count >= 1 && format == 32)
    {
        // Xlib returns format-32 data as an array of longs, 8 bytes each on 64-bit Linux, so the
        // item is read as unsigned long.
        const Window driver = Window(*reinterpret_cast<unsigned long*>(property));
        char* name = nullptr;
        if (XFetchName(display, driver, &name) && name)
        {
            if (std::strcmp(name, xjq_3d_mouse_impl::kDriverWindowName) == 0)
            {
                XEvent event = {};
                event.xclient.type = ClientMessage;
                event.xclient.window = driver;
                event.xclient.message_type = m_commandAtom;
                event.xclient.format = 16;
                // The words hold 16 bits, so the window id goes as its high half, then its low
                // half: 0x04a00007 becomes 0x04a0 and 0x0007.
                event.xclient.data.s[0] = short((window >> 16) & 0xffff);
                event.xclient.data.s[1] = short(window & 0xffff);
                event.xclient.data.s[2] = 27695;
                ok = XSendEvent(display, driver, False, 0, &event) != 0;
                XFlush(display);
            }
            XFree(name);
        }
    }
    if (property)
        XFree(property);
    // X errors arrive asynchronously. This round trip brings in those of the requests above while
    // RegisterErrorHandler is still installed.
    XSync(display, False);
    XSetErrorHandler(previous);
    return ok;
}

// Words 2 to 4 are the translation, 5 to 7 the rotation and 8 the period; a button message has its
// number in word 2. Button messages leave translation and rotation untouched, so the caller must
// initialise them. A null value is allowed.
int XJQ3DMouseX11DriverLink::Decode(int kind, const short words[10], double translationScale,
                                    double rotationScale, double translation[3], double rotation[3],
                                    int* value)
{
    if (kind == kMotion)
    {
        for (int i = 0; i < 3; ++i)
        {
            translation[i] = double(words[2 + i]) * translationScale;
            rotation[i] = double(words[5 + i]) * rotationScale;
        }
        if (value)
            *value = words[8];
    }
    else if ((kind == kButtonPress || kind == kButtonRelease) && value)
        *value = words[2];
    return kind;
}

int XJQ3DMouseX11DriverLink::Translate(const void* xcbEvent, double translationScale,
                                       double rotationScale, double translation[3],
                                       double rotation[3], int* value)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    // The top bit of response_type marks events made by SendEvent, as client messages are; without
    // the mask they would not compare equal. A zero m_motionAtom means that no driver atoms were
    // found.
    if (!m_motionAtom || !event || (event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return kNone;
    const auto* message = static_cast<const xcb_client_message_event_t*>(xcbEvent);
    int kind = kNone;
    if (message->type == m_motionAtom)
        kind = kMotion;
    else if (message->type == m_pressAtom)
        kind = kButtonPress;
    else if (message->type == m_releaseAtom)
        kind = kButtonRelease;
    if (kind == kNone || message->format != 16)
        return kNone;
    short words[10];
    // The ten words fill the 20 bytes of message data. xcb declares them unsigned; as shorts they
    // regain their sign, so 0xffff reads as -1.
    std::memcpy(words, message->data.data16, sizeof words);
    return Decode(kind, words, translationScale, rotationScale, translation, rotation, value);
}

// -- events ----------------------------------------------------------------------

XJQ3DConnexion3DMouseMotionEvent::XJQ3DConnexion3DMouseMotionEvent()
    : QEvent(QEvent::Type(kType)),
      m_rotationAngle(DBL_MAX), m_rotationAxis{DBL_MAX, DBL_MAX, DBL_MAX},
      m_translationLength(DBL_MAX), m_translationDirection{DBL_MAX, DBL_MAX, DBL_MAX},
      m_scale(DBL_MAX)
{
}

XJQ3DConnexion3DMouseButtonEvent::XJQ3DConnexion3DMouseButtonEvent(int button)
    : QEvent(QEvent::Type(kType)), m_button(button)
{
}

// -- handler ---------------------------------------------------------------------

XJQ3DConnexion3DMouseHandler::XJQ3DConnexion3DMouseHandler(QObject* parent, const XJString& name,
                                                           XJQ3DMouseDriverLink* link)
    : QObject(parent), m_pLink(link), m_rotationSensitivity(1.0f), m_translationSensitivity(1.0f),
      m_name(name), m_bAvailable(false), m_bEnabled(false), m_bDropping(false)
{
    if (!m_pLink)
    {
        if (QX11Info::isPlatformX11())
            m_pLink = new XJQ3DMouseX11DriverLink;
        else
            m_pLink = new XJQ3DMouseNoDriverLink;
    }
    const unsigned long root = QX11Info::isPlatformX11() ? QX11Info::appRootWindow() : 0;
    m_bAvailable = m_pLink->Register(root);
}

XJQ3DConnexion3DMouseHandler::~XJQ3DConnexion3DMouseHandler()
{
    delete m_pLink;
}

// Availability is settled in the constructor, so without a driver the request is dropped and
// IsEnabled stays false.
void XJQ3DConnexion3DMouseHandler::SetEnabled(bool on)
{
    if (m_bAvailable)
        m_bEnabled = on;
}

void XJQ3DConnexion3DMouseHandler::slotQueueDrained()
{
    m_bDropping = false;
}

bool XJQ3DConnexion3DMouseHandler::HandleX11Event(const void* xcbEvent)
{
    if (!IsEnabled() || !xcbEvent || !QApplication::focusWidget())
        return false;
    double translation[3] = {0, 0, 0};
    double rotation[3] = {0, 0, 0};
    int period = 0;
    if (m_pLink->Translate(xcbEvent, 1.0, 1.0, translation, rotation, &period) !=
        XJQ3DMouseDriverLink::kMotion)
        return false;
    // Qt reads the X queue on its own, so motion already queued behind
    // this one arrives while the event loop works through the batch: it is
    // dropped until the loop comes back to its timers.
    if (m_bDropping)
        return false;
    m_pLink->DropQueuedMotion();
    m_bDropping = true;
    QTimer::singleShot(0, this, SLOT(slotQueueDrained()));

    XJQ3DConnexion3DMouseMotionEvent event;
    for (int i = 0; i < 3; ++i)
    {
        event.m_rotationAxis[i] = rotation[i];
        event.m_translationDirection[i] = translation[i];
    }
    // A rotation of (45, 0, 60) has length 75 and gives the angle 1.0; a translation of (30, 0,
    // 40) has length 50 and gives 1.0 too. The axis and direction stay unnormalised.
    event.m_rotationAngle = xjq_3d_mouse_impl::Length(rotation) / 75.0;
    event.m_translationLength = xjq_3d_mouse_impl::Length(translation) / 50.0;
    event.m_scale = 1.0;
    event.setAccepted(true);
    // sendEvent delivers before it returns, so the event can live on the stack.
    if (parent())
        QCoreApplication::sendEvent(parent(), &event);
    return false;
}

bool XJQ3DConnexion3DMouseHandler::ApplyToView(QEvent* event, XJView* view)
{
    if (!IsEnabled() || !event || !view)
        return false;
    if (int(event->type()) == XJQ3DConnexion3DMouseButtonEvent::kType)
    {
        if (static_cast<XJQ3DConnexion3DMouseButtonEvent*>(event)->m_button != 31)
            return false;
        view->ResetNavigation(false);
        return true;
    }
    if (int(event->type()) != XJQ3DConnexion3DMouseMotionEvent::kType)
        return false;
    const auto* motion = static_cast<const XJQ3DConnexion3DMouseMotionEvent*>(event);
    XJNavigationHandler* navigation = view->GetNavigationHandler();
    if (!navigation)
        return false;
    const XJMatrix4 N = navigation->GetNavigationMatrix();
    const XJVector P = navigation->GetRotationPoint();

    // At sensitivity 1, an event angle of 1.0 turns by 0.0012, and a translation length of 1.0
    // moves by 0.0006 of the view's extent.
    const double r = double(m_rotationSensitivity) * 0.0012;
    const double t = double(m_translationSensitivity) * 0.0006;

    XJMatrix4 R;
    R.SetIdentity();
    XJVector axis(float(motion->m_rotationAxis[0]), float(motion->m_rotationAxis[1]),
                  float(motion->m_rotationAxis[2]));
    XJQuaternion q;
    if (q.SetFromAxisAngle(axis, float(motion->m_rotationAngle * r)))
        R.SetRotation(q);

    XJVector T(0.0f, 0.0f, 0.0f);
    const double* dir = motion->m_translationDirection;
    const double dirLength = xjq_3d_mouse_impl::Length(dir);
    const double length = motion->m_translationLength * t;
    // A pure rotation has no direction to divide by. For direction (30, 0, 40) and length 0.0006,
    // T becomes (0.00036, 0, 0.00048).
    if (dirLength > 0.0 && length != 0.0)
        T.Set(float(dir[0] / dirLength * length), float(dir[1] / dirLength * length),
              float(dir[2] / dirLength * length));

    // M is applied after N, so the rotation point is first carried through N. Shifting it to the
    // origin, rotating and shifting back turns the view about that point instead of about the
    // origin.
    XJVector pivot = P;
    pivot.TransformPoint(N);
    XJMatrix4 M = R;
    M.PostTranslate(-pivot.x, -pivot.y, -pivot.z);
    M.Translate(pivot.x, pivot.y, pivot.z);
    XJMatrix4 next = M * N;

    XJBoundingBox box;
    // An empty view has no box: nothing to scale the deflection by.
    const float extent = view->GetBoundingBox(&box, true, true, false) ? box.GetMaxExtent() : 0.0f;
    // Kept before the scaling, because the zoom needs the depth part as a plain ratio, whatever
    // the model's size. With an extent of 200, a T.x of 0.00036 becomes a shift of 0.072.
    const float z = T.z;
    T.Set(T.x * extent, T.y * extent, T.z * extent);
    // Where zoom is allowed, the depth part goes into the zoom factor below and must stay out of
    // the matrix, or it would count twice.
    if (navigation->GetAllowZoom())
        next.Translate(T.x, T.y, 0.0f);
    else
        next.Translate(T.x, T.y, T.z);
    navigation->SetNavigationMatrix(next);

    if (navigation->GetAllowZoom())
    {
        const float zoom = navigation->GetZoomFactor();
        // The two directions are reciprocal: z = 0.25 takes a zoom of 1 to 1.25, and z = -0.25
        // takes it back to 1. Neither can bring a positive zoom to zero or below.
        navigation->SetZoomFactor(z >= 0.0f ? zoom * (1.0f + z) : zoom / (1.0f - z));
    }
    else
        navigation->SetZoomFactor(1.0f);
    return true;
}
