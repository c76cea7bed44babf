/*
 * Creates, replaces and destroys what the engine instance owns. The constructor may publish the
 * instance through the global pointer, Init then makes the data manager, the display manager and
 * the info handler in that order, and the destructor takes them down again. The display side is
 * reached through a table of function pointers, which has to be filled before Init runs for a
 * display manager to be made. The setters swap a single owned object and delete the one it
 * replaces.
 */
#include "XJOCorvexAPIInstance.h"

#include "XJOInfoHandler.h"
#include "XJOTrace.h"

#include <new>

// The process-wide instance pointer lives with the accessors.
namespace XJGlobalsImpl
{
extern XJCorvexAPIInstance* g_pInstance;
}

namespace XJCorvexAPIInstanceImpl
{
// Constant-initialised, so a hook filled by another file's start-up code is
// never overwritten by this one's.
XJDisplayHooks g_displayHooks = {nullptr, nullptr, nullptr};

XJDisplayManager* NewDisplayManager(XJCorvexAPIInstance* instance)
{
    return g_displayHooks.newDisplayManager ? g_displayHooks.newDisplayManager(instance) : nullptr;
}

void DeleteDisplayManager(XJDisplayManager* manager)
{
    if (manager && g_displayHooks.deleteDisplayManager)
        g_displayHooks.deleteDisplayManager(manager);
}
} // namespace XJCorvexAPIInstanceImpl

void XJAPISetDisplayHooks(const XJDisplayHooks& hooks)
{
    // Replaces all three pointers at once; a caller that wants to change one must start from a
    // copy of the current table.
    XJCorvexAPIInstanceImpl::g_displayHooks = hooks;
}

const XJDisplayHooks& XJAPIGetDisplayHooks()
{
    return XJCorvexAPIInstanceImpl::g_displayHooks;
}

XJCorvexAPIInstance::XJCorvexAPIInstance(int instanceID)
    : XJObject("XJCorvexAPIInstance"), m_bInitialised(false), m_iInstanceID(instanceID),
      m_pDataManager(nullptr), m_pDisplayManager(nullptr), m_pInfoHandler(nullptr),
      m_pDataClient(nullptr), m_sAppName("CorvexAPI"), m_pXConnection(nullptr), m_timerWindow(0)
{
    // Published before Init, so code that runs while the managers are being made can already reach
    // this instance through the accessors.
    if (XJAPIGetGlobalMode())
        XJGlobalsImpl::g_pInstance = this;
}

XJCorvexAPIInstance::~XJCorvexAPIInstance()
{
    // Cleared first: while the managers are being destroyed, the global accessors answer null
    // instead of handing out a half-destroyed instance.
    XJGlobalsImpl::g_pInstance = nullptr;
    m_bInitialised = false;
    XJDeleteDataManager(m_pDataManager);
    m_pDataManager = nullptr;
    XJCorvexAPIInstanceImpl::DeleteDisplayManager(m_pDisplayManager);
    m_pDisplayManager = nullptr;
    delete m_pInfoHandler;
    m_pInfoHandler = nullptr;
    m_pXConnection = nullptr;
    m_timerWindow = 0;
}

bool XJCorvexAPIInstance::Init(_XDisplay* xConnection)
{
    // Tested before anything is deleted, so a null connection leaves the managers of an earlier
    // Init in place.
    if (!xConnection)
        return XJDebugError("XJCorvexAPIInstance::Init()", "XJOCorvexAPIInstance", 218,
                            "Invalid (NULL) default X connection in API init.");

    // A second Init must not leak the managers of the first.
    XJDeleteDataManager(m_pDataManager);
    XJCorvexAPIInstanceImpl::DeleteDisplayManager(m_pDisplayManager);
    delete m_pInfoHandler;

    // Connection and flag are set before the managers are made, so that their creation already
    // sees them.
    m_pXConnection = xConnection;
    m_bInitialised = true;
    m_pDataManager = XJNewDataManager(this);
    // Without the display side linked there is no display manager to make.
    const bool withDisplay = XJCorvexAPIInstanceImpl::g_displayHooks.newDisplayManager != nullptr;
    m_pDisplayManager = m_pDataManager && withDisplay ? XJCorvexAPIInstanceImpl::NewDisplayManager(this) : nullptr;
    // A missing display manager counts as failure only when there is a hook that should have made
    // one.
    const bool displayReady = !withDisplay || m_pDisplayManager;
    m_pInfoHandler = m_pDataManager && displayReady ? new (std::nothrow) XJInfoHandler : nullptr;
    if (!m_pDataManager || !displayReady || !m_pInfoHandler)
    {
        m_bInitialised = false;
        XJDeleteDataManager(m_pDataManager);
        XJCorvexAPIInstanceImpl::DeleteDisplayManager(m_pDisplayManager);
        delete m_pInfoHandler;
        // Nulled so that neither the destructor nor a later Init deletes them again.
        m_pDataManager = nullptr;
        m_pDisplayManager = nullptr;
        m_pInfoHandler = nullptr;
        return XJAllocationError("XJCorvexAPIInstance::Init()", "XJOCorvexAPIInstance", 242);
    }
    return true;
}

void XJCorvexAPIInstance::SetDataManager(XJDataManager* dataManager)
{
    if (dataManager == m_pDataManager)
        return;
    XJDeleteDataManager(m_pDataManager);
    m_pDataManager = dataManager;
}

void XJCorvexAPIInstance::SetDisplayManager(XJDisplayManager* displayManager)
{
    if (displayManager == m_pDisplayManager)
        return;
    XJCorvexAPIInstanceImpl::DeleteDisplayManager(m_pDisplayManager);
    m_pDisplayManager = displayManager;
}

void XJCorvexAPIInstance::SetTimerWindow(XJXWindow window)
{
    // Stored before the hook is called, so GetTimerWindow() already gives the new window inside
    // it.
    m_timerWindow = window;
    if (XJCorvexAPIInstanceImpl::g_displayHooks.timerWindowChanged)
        XJCorvexAPIInstanceImpl::g_displayHooks.timerWindowChanged(this, window);
}

void XJCorvexAPIInstance::SetInfoHandler(XJInfoHandler* infoHandler)
{
    // Null must not match an empty slot here, or the plain handler would not be installed.
    if (infoHandler && infoHandler == m_pInfoHandler)
        return;
    delete m_pInfoHandler;
    m_pInfoHandler = infoHandler ? infoHandler : new (std::nothrow) XJInfoHandler;
}

