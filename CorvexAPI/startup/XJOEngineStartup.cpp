// The display and XJF modules answer the data side's hooks from here, as
// the engine library loads: the data model, the settings and the instance
// link without them, and the whole engine behaves as one. The frames also
// answer here what a display part asks of the frame that holds it, and
// the plots how a view that holds them retains them.
#include "XJOCorvexAPIInstance.h"
#include "XJODataInterface.h"
#include "XJODerivedObjects.h"
#include "XJODisplayManager.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOPart.h"
#include "XJOPartHolder.h"
#include "XJOPlot.h"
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

// The attributes of entry index of a derived-object manager, if there is one.
template <class Manager> XJFrameSetPartAttributes* ManagerAttributes(const Manager* m, int index)
{
    return m ? m->GetPartAttributes(index) : nullptr;
}

// What a display part asks of the frame that holds it, answered by the
// frames and the derived objects above it.
class FrameHolder final : public XJPartHolder
{
  public:
    XJFrameSet* GetFrameSet(const XJFrame* frame) const override
    {
        return frame ? frame->GetFrameSet() : nullptr;
    }

    XJDataState* GetDataState(const XJFrame* frame) const override
    {
        return frame ? frame->GetDataState() : nullptr;
    }

    XJFrameSetPartAttributes* GetPartAttributes(const XJFrameSet* frameSet, int partKind,
                                                int id) const override
    {
        if (!frameSet)
            return nullptr;
        switch (partKind)
        {
        case XJPart::kFEMPart:
        case XJPart::kAddedPart:
            return frameSet->GetPartAttributes(id);
        case XJPart::kIsoSurface:
            return ManagerAttributes(frameSet->GetIsoSurfaceManager(), id);
        case XJPart::kCutPlane:
            return ManagerAttributes(frameSet->GetCutPlaneManager(), id);
        case XJPart::kCutSurface:
            return ManagerAttributes(frameSet->GetCutSurfaceManager(), id);
        case XJPart::kIsoVolume:
            return ManagerAttributes(frameSet->GetIsoVolumeManager(), id);
        default:
            return nullptr;
        }
    }

    int GetFrameSetID(const XJFrameSet* frameSet) const override
    {
        return frameSet ? frameSet->GetID() : -1;
    }

    bool GetSameNormalPerFace(const XJFrameSet* frameSet) const override
    {
        const XJFrameGenerator* generator = frameSet ? frameSet->GetFrameGenerator() : nullptr;
        return generator && generator->GetSameNormalPerFace();
    }
};

const FrameHolder g_frameHolder;

bool Install()
{
    XJDisplayHooks hooks;
    hooks.newDisplayManager = XJNewDisplayManager;
    hooks.deleteDisplayManager = XJDeleteDisplayManager;
    hooks.timerWindowChanged = XJViewManagerTimerWindowChanged;
    XJAPISetDisplayHooks(hooks);
    XJDataInterfaceDirectory::SetXJFFactory(NewXJFInterface);
    XJViewSettings::SetViewChangedHook(ViewChanged);
    XJPartHolder::Install(&g_frameHolder);
    return true;
}

const bool g_bInstalled = Install();
} // namespace XJEngineStartupImpl

void XJViewPlotRefs::Retain(XJPlot* plot)
{
    XJRefCountClass::Retain(plot);
}

void XJViewPlotRefs::Release(XJPlot* plot)
{
    XJRefCountClass::Release(plot);
}

// The engine's link interface names this symbol, so a static engine library
// always brings this file (and its start-up code) into the program.
extern "C" int XJEngineStartupLinked()
{
    return XJEngineStartupImpl::g_bInstalled ? 1 : 0;
}
