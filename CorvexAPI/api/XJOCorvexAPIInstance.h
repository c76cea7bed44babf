// The one engine instance of the process. It owns the data manager, the
// display manager and the info handler, and keeps the X connection and the
// window that receive the animation timer's messages. Engine classes reach
// it through the accessors of XJOGlobals.h, not through stored pointers.
#ifndef XJOCORVEXAPIINSTANCE_H
#define XJOCORVEXAPIINSTANCE_H

#include "XJOObject.h"
#include "XJOString.h"

// Xlib's own names for the display connection and window id; the engine
// only passes them on, so Xlib's header stays out of the engine's.
struct _XDisplay;
typedef unsigned long XJXWindow;

class XJCorvexAPIInstance;
class XJDataClient;
class XJDataManager;
class XJDisplayManager;
class XJInfoHandler;

// Each manager is made and deleted by its own file, so that the instance
// ties neither the data model nor the display to the other.
XJDataManager* XJNewDataManager(XJCorvexAPIInstance* instance);
void XJDeleteDataManager(XJDataManager* manager);

// The display side, which the instance makes and tells about its timer
// window without linking it: the display modules fill these as the engine
// loads. Where they are empty (a program built on the data side alone) an
// instance has no display manager and its timer window drives nothing.
struct XJDisplayHooks
{
    XJDisplayManager* (*newDisplayManager)(XJCorvexAPIInstance* instance);
    void (*deleteDisplayManager)(XJDisplayManager* manager);
    void (*timerWindowChanged)(XJCorvexAPIInstance* instance, XJXWindow window);
};
void XJAPISetDisplayHooks(const XJDisplayHooks& hooks);
const XJDisplayHooks& XJAPIGetDisplayHooks();

class XJCorvexAPIInstance : public XJObject
{
  public:
    explicit XJCorvexAPIInstance(int instanceID);
    ~XJCorvexAPIInstance() override;

    XJCorvexAPIInstance(const XJCorvexAPIInstance&) = delete;
    XJCorvexAPIInstance& operator=(const XJCorvexAPIInstance&) = delete;

    // Creates the data manager, the display manager (where the display side
    // is linked) and a plain info handler; false, with none of them left,
    // when a step fails.
    bool Init(_XDisplay* xConnection);
    bool IsInitialised() const { return m_bInitialised; }

    XJDataManager* GetDataManager() { return m_pDataManager; }
    const XJDataManager* GetDataManager() const { return m_pDataManager; }
    XJDisplayManager* GetDisplayManager() { return m_pDisplayManager; }
    const XJDisplayManager* GetDisplayManager() const { return m_pDisplayManager; }
    XJInfoHandler* GetInfoHandler() { return m_pInfoHandler; }
    const XJInfoHandler* GetInfoHandler() const { return m_pInfoHandler; }

    // Each deletes the one held (unless it is the new one) and takes over
    // the new one; the application installs its subclasses this way.
    void SetDataManager(XJDataManager* dataManager);
    void SetDisplayManager(XJDisplayManager* displayManager);
    // Null installs a new plain handler.
    void SetInfoHandler(XJInfoHandler* infoHandler);

    // The display side's answer to what the data model may not free; the
    // display manager registers itself and withdraws when it goes. Not owned.
    void SetDataClient(XJDataClient* client) { m_pDataClient = client; }
    XJDataClient* GetDataClient() const { return m_pDataClient; }

    int GetInstanceID() const { return m_iInstanceID; }
    void SetAppName(const XJString& name) { m_sAppName = name; }
    XJString GetAppName() const { return m_sAppName; }
    _XDisplay* GetXConnection() const { return m_pXConnection; }

    // The window to which the animation timer posts its messages.
    void SetTimerWindow(XJXWindow window);
    XJXWindow GetTimerWindow() const { return m_timerWindow; }

  private:
    bool m_bInitialised;
    int m_iInstanceID;
    XJDataManager* m_pDataManager;
    XJDisplayManager* m_pDisplayManager;
    XJInfoHandler* m_pInfoHandler;
    XJDataClient* m_pDataClient;
    XJString m_sAppName;
    _XDisplay* m_pXConnection; // not owned
    XJXWindow m_timerWindow;
};

#endif
