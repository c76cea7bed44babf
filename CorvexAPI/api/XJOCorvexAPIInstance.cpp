#include "XJOCorvexAPIInstance.h"

#include "XJOInfoHandler.h"
#include "XJOTrace.h"

#include <new>

// The process-wide instance pointer lives with the accessors.
namespace XJGlobalsImpl
{
extern XJCorvexAPIInstance* g_pInstance;
}

XJCorvexAPIInstance::XJCorvexAPIInstance(int instanceID)
    : XJObject("XJCorvexAPIInstance"), m_bInitialised(false), m_iInstanceID(instanceID),
      m_pDataManager(nullptr), m_pDisplayManager(nullptr), m_pInfoHandler(nullptr),
      m_pDataClient(nullptr), m_sAppName("CorvexAPI"), m_pXConnection(nullptr), m_timerWindow(0)
{
    if (XJAPIGetGlobalMode())
        XJGlobalsImpl::g_pInstance = this;
}

XJCorvexAPIInstance::~XJCorvexAPIInstance()
{
    XJGlobalsImpl::g_pInstance = nullptr;
    m_bInitialised = false;
    XJDeleteDataManager(m_pDataManager);
    m_pDataManager = nullptr;
    XJDeleteDisplayManager(m_pDisplayManager);
    m_pDisplayManager = nullptr;
    delete m_pInfoHandler;
    m_pInfoHandler = nullptr;
    m_pXConnection = nullptr;
    m_timerWindow = 0;
}

bool XJCorvexAPIInstance::Init(_XDisplay* xConnection)
{
    if (!xConnection)
        return XJDebugError("XJCorvexAPIInstance::Init()", "XJOCorvexAPIInstance", 218,
                            "Invalid (NULL) default X connection in API init.");

    // A second Init must not leak the managers of the first.
    XJDeleteDataManager(m_pDataManager);
    XJDeleteDisplayManager(m_pDisplayManager);
    delete m_pInfoHandler;

    m_pXConnection = xConnection;
    m_bInitialised = true;
    m_pDataManager = XJNewDataManager(this);
    m_pDisplayManager = m_pDataManager ? XJNewDisplayManager(this) : nullptr;
    m_pInfoHandler = m_pDisplayManager ? new (std::nothrow) XJInfoHandler : nullptr;
    if (!m_pDataManager || !m_pDisplayManager || !m_pInfoHandler)
    {
        m_bInitialised = false;
        XJDeleteDataManager(m_pDataManager);
        XJDeleteDisplayManager(m_pDisplayManager);
        delete m_pInfoHandler;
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
    XJDeleteDisplayManager(m_pDisplayManager);
    m_pDisplayManager = displayManager;
}

void XJCorvexAPIInstance::SetInfoHandler(XJInfoHandler* infoHandler)
{
    if (infoHandler && infoHandler == m_pInfoHandler)
        return;
    delete m_pInfoHandler;
    m_pInfoHandler = infoHandler ? infoHandler : new (std::nothrow) XJInfoHandler;
}

