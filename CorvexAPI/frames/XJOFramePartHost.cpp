// The frames' answers to what a display part asks of the frame set and the
// frame that hold it (XJOPartHost.h).
#include "XJOFrame.h"

#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetAttributes.h"
#include "XJOPartHost.h"
#include "XJOSelection.h"

namespace XJFramePartHostImpl
{
// Each answer takes the frame set or frame as an argument and accepts null for it, giving null,
// zero or false. The class adds no data of its own, so one object can serve all parts on all
// threads.
class FrameHost final : public XJPartHost
{
  public:
    const XJFrameSetAttributes* GetAttributes(const XJFrameSet* frameSet) const override
    {
        return frameSet ? &frameSet->GetAttributes() : nullptr;
    }

    // The id is passed by changeable reference because the frame set replaces an undefined id by
    // that of the current fringe result; the part then knows which result the settings belong to.
    XJScalarSettings* GetScalarSettings(const XJFrameSet* frameSet, XJResultID& id) const override
    {
        return frameSet ? frameSet->GetScalarSettings(id) : nullptr;
    }

    XJVectorSettings* GetVectorSettings(const XJFrameSet* frameSet,
                                        const XJResultID& id) const override
    {
        return frameSet ? frameSet->GetVectorSettings(id) : nullptr;
    }

    // For the result legend an undefined id comes back as the fringe result's id, as in
    // GetScalarSettings.
    XJColorLegend* GetColorLegend(const XJFrameSet* frameSet, int legendType,
                                  XJResultID& id) const override
    {
        return frameSet ? frameSet->GetColorLegend(legendType, id) : nullptr;
    }

    XJClipPlaneManager* GetClipPlaneManager(const XJFrameSet* frameSet) const override
    {
        return frameSet ? frameSet->GetClipPlaneManager() : nullptr;
    }

    // Without a selection manager the look is left as the caller made it, so it may be read only
    // after a true result.
    bool GetSelectionLook(const XJFrameSet* frameSet, XJPartSelectionLook& look) const override
    {
        const XJSelectionManager* selection = frameSet ? frameSet->GetSelectionManager() : nullptr;
        if (!selection)
            return false;
        look.drawHighlights = selection->GetDrawHighlights();
        look.highlightLineWidth = selection->GetHighlightLineWidth();
        look.labelMode = selection->GetLabelMode();
        look.labelVariant = selection->GetLabelVariant();
        look.itemType = selection->GetItemType();
        look.labelPrefix = selection->GetLabelPrefix();
        return true;
    }

    bool GetSetFilter(const XJFrameSet* frameSet, XJPartSetFilter& filter) const override
    {
        const XJFrameGenerator* generator = frameSet ? frameSet->GetFrameGenerator() : nullptr;
        if (!generator)
            return false;
        filter.mode = generator->GetSetMode();
        filter.mask = generator->GetSetModeMask();
        filter.value = generator->GetSetModeValue();
        // The address of the list the generator hands out, not a copy: it must not be kept longer
        // than the generator lives.
        filter.visibleSetIDs = &generator->GetVisibleSetIDs();
        return true;
    }

    int GetNumParts(const XJFrame* frame) const override
    {
        return frame ? frame->GetNumParts() : 0;
    }

    // Only the frame is checked here; the index goes on to the frame as it is, so callers keep it
    // below GetNumParts.
    const XJPart* GetPart(const XJFrame* frame, int i) const override
    {
        return frame ? frame->GetPart(i) : nullptr;
    }

    XJDataPartScalarResult* GetDataPartScalarResult(const XJFrame* frame,
                                                    const XJIdQuad& identity,
                                                    const XJResultID& id) const override
    {
        return frame ? frame->GetDataPartScalarResult(identity, id) : nullptr;
    }

    XJDataPartVectorResult* GetDataPartVectorResult(const XJFrame* frame,
                                                    const XJIdQuad& identity,
                                                    const XJResultID& id) const override
    {
        return frame ? frame->GetDataPartVectorResult(identity, id) : nullptr;
    }
};

// Has static storage, so the address given to Install stays good until the program ends.
const FrameHost g_host;
} // namespace XJFramePartHostImpl

// The comma expression makes the call part of initialising a function-local static, which C++ runs
// once while other threads wait for it to finish.
void XJFrame::InstallPartHost()
{
    // Frames are made on several threads at once: the host is stored once,
    // and every frame made after it has seen the store.
    static const bool installed = (XJPartHost::Install(&XJFramePartHostImpl::g_host), true);
    (void)installed;
}
