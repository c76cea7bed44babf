/*
 * Holds the process-wide instance pointer and answers the global accessors from it. An accessor
 * reads the pointer anew at each call, then asks the instance; those for the view, frame set and
 * plot managers go one step further, through functions the display side has registered.
 * XJAPIInitCorvexAPI and XJAPIExit begin and end the life of the instance, while the version
 * functions need none.
 */
#include "XJOGlobals.h"

#include "XJOObject.h"

#include <new>

namespace XJGlobalsImpl
{
// Written by the constructor and destructor of XJCorvexAPIInstance, which declare it extern in
// their own file; name, type and namespace must stay the same in both.
XJCorvexAPIInstance* g_pInstance = nullptr;

const int kMajorVersion = 2;
const int kMinorVersion = 4;
const int kBuildNumber = 22;
const char* const kVersionSuffix = "";

// Constant-initialised, so a display manager made during another file's
// start-up code fills them for good.
XJDisplayManagerAccessors g_displayAccessors = {nullptr, nullptr, nullptr};
} // namespace XJGlobalsImpl

XJCorvexAPIInstance* XJAPIGetInstance()
{
    return XJGlobalsImpl::g_pInstance;
}

// The data manager gives its own accessors beyond these (XJODataManager.cpp),
// and the display manager's are reached through the functions it fills in
// (XJDisplayManagerAccessors), so that this file ties neither side to the
// other.
XJDataManager* XJAPIGetDataManager()
{
    XJCorvexAPIInstance* instance = XJGlobalsImpl::g_pInstance;
    return instance ? instance->GetDataManager() : nullptr;
}

XJDisplayManager* XJAPIGetDisplayManager()
{
    XJCorvexAPIInstance* instance = XJGlobalsImpl::g_pInstance;
    return instance ? instance->GetDisplayManager() : nullptr;
}

// Copies the table, so the caller's struct need not outlive the call.
void XJAPISetDisplayManagerAccessors(const XJDisplayManagerAccessors& accessors)
{
    XJGlobalsImpl::g_displayAccessors = accessors;
}

XJViewManager* XJAPIGetViewManager()
{
    XJDisplayManager* displayManager = XJAPIGetDisplayManager();
    const auto of = XJGlobalsImpl::g_displayAccessors.viewManager;
    // Two things can be missing, the display manager or the function that looks inside it; either
    // gives null.
    return displayManager && of ? of(displayManager) : nullptr;
}

XJFrameSetManager* XJAPIGetFrameSetManager()
{
    XJDisplayManager* displayManager = XJAPIGetDisplayManager();
    const auto of = XJGlobalsImpl::g_displayAccessors.frameSetManager;
    return displayManager && of ? of(displayManager) : nullptr;
}

XJPlotManager* XJAPIGetPlotManager()
{
    XJDisplayManager* displayManager = XJAPIGetDisplayManager();
    const auto of = XJGlobalsImpl::g_displayAccessors.plotManager;
    return displayManager && of ? of(displayManager) : nullptr;
}

XJInfoHandler* XJAPIGetInfoHandler()
{
    XJCorvexAPIInstance* instance = XJGlobalsImpl::g_pInstance;
    return instance ? instance->GetInfoHandler() : nullptr;
}

XJString XJAPIGetAppName()
{
    XJCorvexAPIInstance* instance = XJGlobalsImpl::g_pInstance;
    return instance ? instance->GetAppName() : XJString("");
}

void XJAPISetAppName(const XJString& name)
{
    // Without an instance the name is dropped, not kept for later: a new instance starts with its
    // own default name.
    if (XJGlobalsImpl::g_pInstance)
        XJGlobalsImpl::g_pInstance->SetAppName(name);
}

_XDisplay* XJAPIGetXConnection()
{
    XJCorvexAPIInstance* instance = XJGlobalsImpl::g_pInstance;
    return instance ? instance->GetXConnection() : nullptr;
}

void XJAPISetTimerWindow(XJXWindow window)
{
    // As with the name, a window set before the instance exists is lost, so this call belongs
    // after XJAPIInitCorvexAPI.
    if (XJGlobalsImpl::g_pInstance)
        XJGlobalsImpl::g_pInstance->SetTimerWindow(window);
}

// The managers and the info handler go with the instance, so pointers obtained earlier from the
// accessors must not be used afterwards. A second call finds null and does nothing.
void XJAPIExit()
{
    // The destructor clears the global pointer.
    delete XJGlobalsImpl::g_pInstance;
}

XJCorvexAPIInstance* XJAPIInitCorvexAPI(_XDisplay* xConnection)
{
    XJCorvexAPIInstance* instance = new (std::nothrow) XJCorvexAPIInstance(1);
    if (!instance)
    {
        XJAllocationError("XJAPIInitCorvexAPI()", "XJOGlobals", 75);
        return nullptr;
    }
    if (!instance->Init(xConnection))
    {
        // The constructor may have published the instance already; deleting it also resets the
        // global pointer, so a failed start leaves no dangling one.
        delete instance;
        return nullptr;
    }
    return instance;
}

int XJAPIGetVersion(int* major, int* minor, XJString* text, int* build)
{
    if (major)
        *major = XJGlobalsImpl::kMajorVersion;
    if (minor)
        *minor = XJGlobalsImpl::kMinorVersion;
    if (build)
        *build = XJGlobalsImpl::kBuildNumber;
    // The text has its own literals for the two numbers: a change of kMajorVersion or
    // kMinorVersion must be repeated here.
    if (text)
        text->SetFormat("%s.%s%s", "2", "4", XJGlobalsImpl::kVersionSuffix);
    return XJGlobalsImpl::kMajorVersion;
}

int XJAPIGetMinorVersion()
{
    return XJGlobalsImpl::kMinorVersion;
}

int XJAPIGetBuildNumber()
{
    return XJGlobalsImpl::kBuildNumber;
}

XJString XJAPIGetVersionSuffix()
{
    return XJString(XJGlobalsImpl::kVersionSuffix);
}

bool XJAPIIsDebugBuild()
{
    return false;
}
