// Small services on the X connection that must not pull Xlib's macros into
// other sources.
//
// Counts the X errors of the requests made while it lives instead of
// letting Xlib's default handler end the program. X answers asynchronously,
// so Failed waits for the server. One trap at a time, on the main thread.
#ifndef XJOXERRORTRAP_H
#define XJOXERRORTRAP_H

struct _XDisplay;

class XJXErrorTrap
{
  public:
    explicit XJXErrorTrap(_XDisplay* display);
    ~XJXErrorTrap();
    XJXErrorTrap(const XJXErrorTrap&) = delete;
    XJXErrorTrap& operator=(const XJXErrorTrap&) = delete;

    // Whether any request sent since the trap was set has failed.
    bool Failed();
    // The error code of the first failure, 0 without one.
    int GetFirstErrorCode() const;

  private:
    _XDisplay* m_pDisplay;
    void* m_pPrevious; // the handler to put back
    int m_iPreviousCount;
    int m_iPreviousCode;
};

// Asks the window system to deliver an Expose for the window to whoever
// shows it (every field zero but display and window); false without a
// display or window.
bool XJSendExposeEvent(_XDisplay* display, unsigned long window);

#endif
