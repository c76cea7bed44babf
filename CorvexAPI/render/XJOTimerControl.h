// Animation ticks without threads: a forked child waits on a semaphore,
// sleeps for the interval and posts one "XJ_TIMER_MESSAGE" client message to
// a window, whose owner's event loop hands it to the view manager. At most
// one message is on its way at a time (SetTimer arms, TickArrived disarms),
// so ticks never pile up while the program is busy drawing.
#ifndef XJOTIMERCONTROL_H
#define XJOTIMERCONTROL_H

#include "XJOCorvexAPIInstance.h"
#include "XJOObject.h"

#include <sys/types.h>

// An interval in milliseconds as the interval timer takes it: one second or
// more does not fit its microsecond field alone.
void XJTimerSplitInterval(unsigned int milliseconds, long* seconds, long* microseconds);

class XJTimerControl : public XJObject
{
  public:
    // Takes the instance's X connection (none without an instance).
    explicit XJTimerControl(XJCorvexAPIInstance* instance);
    // Kills the child and removes the semaphore.
    ~XJTimerControl() override;

    XJTimerControl(const XJTimerControl&) = delete;
    XJTimerControl& operator=(const XJTimerControl&) = delete;

    virtual void SetWindow(XJXWindow window) { m_window = window; }
    // Milliseconds; the child takes it when it is started.
    virtual bool SetInterval(unsigned int milliseconds);
    // Starts the child on first use, then lets it send one message after the
    // interval; does nothing while a message is still on its way. False
    // when the child cannot be told.
    virtual bool SetTimer(bool on);
    // The armed message has been received: the next SetTimer posts again.
    void TickArrived() { m_bArmed = false; }
    bool IsArmed() const { return m_bArmed; }
    // A tick already armed still arrives; the caller simply does not re-arm.
    virtual bool StopTimer(bool) { return true; }
    virtual XJXWindow GetWindow() const { return m_window; }
    virtual unsigned long GetMessageAtom() const { return m_atom; }
    virtual pid_t GetChildPid() const { return m_childPid; }

    unsigned int GetInterval() const { return m_interval; }
    bool IsStarted() const { return m_bStarted; }
    // -1 before the child is started.
    int GetSemaphoreID() const { return m_bStarted ? m_semaphoreID : -1; }

  private:
    bool StartChild();

    XJXWindow m_window;
    unsigned long m_atom;
    bool m_bStarted;
    bool m_bArmed = false;
    int m_semaphoreID;
    pid_t m_childPid;
    const char* m_displayName; // not owned
    unsigned int m_interval;
};

#endif
