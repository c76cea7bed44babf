// The display and XJF modules answer the data side's hooks from here, as
// the engine library loads: the data model, the settings and the instance
// link without them, and the whole engine behaves as one.
#include "XJOCorvexAPIInstance.h"
#include "XJODataInterface.h"
#include "XJODisplayManager.h"
#include "XJOView.h"
#include "XJOViewManager.h"
#include "XJOViewSettings.h"
#include "XJOXJFInterface.h"

#include <new>

namespace XJEngineStartupImpl
{
XJDataInterface* NewXJFInterface(XJCorvexAPIInstance* instance)
{
    return new (std::nothrow) XJDataXJFInterface(instance);
}

void ViewChanged(XJView* view)
{
    view->UpdateChangeStamp();
}

bool Install()
{
    XJDisplayHooks hooks;
    hooks.newDisplayManager = XJNewDisplayManager;
    hooks.deleteDisplayManager = XJDeleteDisplayManager;
    hooks.timerWindowChanged = XJViewManagerTimerWindowChanged;
    XJAPISetDisplayHooks(hooks);
    XJDataInterfaceDirectory::SetXJFFactory(NewXJFInterface);
    XJViewSettings::SetViewChangedHook(ViewChanged);
    return true;
}

const bool g_bInstalled = Install();
} // namespace XJEngineStartupImpl

// The engine's link interface names this symbol, so a static engine library
// always brings this file (and its start-up code) into the program.
extern "C" int XJEngineStartupLinked()
{
    return XJEngineStartupImpl::g_bInstalled ? 1 : 0;
}
