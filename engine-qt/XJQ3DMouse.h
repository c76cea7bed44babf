// The six-axis 3D mouse: its driver reaches the program through X client
// messages; the handler turns a motion message into a Qt event for the
// application and applies such events to the navigation of a view. The
// driver sits behind a link of our own, so that a program without the
// driver (or a test) can put another one in its place.
#ifndef XJQ3DMOUSE_H
#define XJQ3DMOUSE_H

#include "XJOString.h"

#include <QEvent>
#include <QObject>

class XJView;

// What the handler needs of the driver.
class XJQ3DMouseDriverLink
{
  public:
    enum Kind
    {
        kNone = 0,
        kMotion = 1,
        kButtonPress = 2,
        kButtonRelease = 3
    };

    virtual ~XJQ3DMouseDriverLink();
    // True when the driver was found and took the window.
    virtual bool Register(unsigned long window) = 0;
    // An X event (an xcb event under Qt 5): its kind, and for a motion the
    // scaled translation and rotation and the period, for a button its
    // number in *value.
    virtual int Translate(const void* xcbEvent, double translationScale, double rotationScale,
                          double translation[3], double rotation[3], int* value) = 0;
    // Drops the motion messages still queued.
    virtual void DropQueuedMotion() = 0;
};

// No driver: never registered, nothing recognised.
class XJQ3DMouseNoDriverLink : public XJQ3DMouseDriverLink
{
  public:
    bool Register(unsigned long) override { return false; }
    int Translate(const void*, double, double, double*, double*, int*) override { return kNone; }
    void DropQueuedMotion() override {}
};

// The driver's X11 protocol: format-16 client messages on atoms the driver
// creates, registration through its window named on the root window.
class XJQ3DMouseX11DriverLink : public XJQ3DMouseDriverLink
{
  public:
    XJQ3DMouseX11DriverLink();
    bool Register(unsigned long window) override;
    int Translate(const void* xcbEvent, double translationScale, double rotationScale,
                  double translation[3], double rotation[3], int* value) override;
    void DropQueuedMotion() override {}

    // The words of a message of one of the three types, decoded.
    static int Decode(int kind, const short words[10], double translationScale,
                      double rotationScale, double translation[3], double rotation[3], int* value);

  private:
    bool LookUpAtoms();

    unsigned long m_motionAtom;
    unsigned long m_pressAtom;
    unsigned long m_releaseAtom;
    unsigned long m_commandAtom;
};

class XJQ3DConnexion3DMouseMotionEvent : public QEvent
{
  public:
    enum
    {
        kType = 2000
    };
    XJQ3DConnexion3DMouseMotionEvent();

    double m_rotationAngle;
    double m_rotationAxis[3];
    double m_translationLength;
    double m_translationDirection[3];
    double m_scale;
};

class XJQ3DConnexion3DMouseButtonEvent : public QEvent
{
  public:
    enum
    {
        kType = 2001
    };
    explicit XJQ3DConnexion3DMouseButtonEvent(int button = 2147483647);

    int m_button;
};

class XJQ3DConnexion3DMouseHandler : public QObject
{
    Q_OBJECT

  public:
    // The link is owned; null: the X11 driver protocol on Qt's display, or
    // no driver where Qt does not run on X11.
    XJQ3DConnexion3DMouseHandler(QObject* parent, const XJString& name,
                                 XJQ3DMouseDriverLink* link = nullptr);
    ~XJQ3DConnexion3DMouseHandler() override;

    float GetRotationSensitivity() const { return m_rotationSensitivity; }
    void SetRotationSensitivity(float s) { m_rotationSensitivity = s; }
    float GetTranslationSensitivity() const { return m_translationSensitivity; }
    void SetTranslationSensitivity(float s) { m_translationSensitivity = s; }
    XJString GetName() const { return m_name; }
    bool IsAvailable() const { return m_bAvailable; }
    bool IsEnabled() const { return m_bAvailable && m_bEnabled; }
    void SetEnabled(bool on);

    // Always false: the event goes on to Qt.
    bool HandleX11Event(const void* xcbEvent);
    // True when the view's navigation changed.
    bool ApplyToView(QEvent* event, XJView* view);

  protected slots:
    void slotDeviceChanged(int) {}
    void slotSensorInput() {}
    void slotKeyDown(int) {}
    void slotKeyUp(int) {}
    void slotQueueDrained();

  private:
    XJQ3DMouseDriverLink* m_pLink;
    float m_rotationSensitivity;
    float m_translationSensitivity;
    XJString m_name;
    bool m_bAvailable;
    bool m_bEnabled;
    bool m_bDropping;
};

#endif
