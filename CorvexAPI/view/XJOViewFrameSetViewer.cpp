// The views' answers to what the frame sets ask of them
// (XJOFrameSetViewer.h).
#include "XJOView.h"

#include "XJOAnimation.h"
#include "XJOFrameSetViewer.h"
#include "XJONavigation.h"
#include "XJOViewManager.h"

namespace XJViewFrameSetViewerImpl
{
// Holds no data, so a single const object can answer for all views. A null view or manager yields
// null, false or an empty string.
class ViewAnswers final : public XJFrameSetViewer
{
  public:
    XJDrawContext* GetDrawContext(XJView* view) const override
    {
        return view ? view->GetDrawContext() : nullptr;
    }

    XJOpenGLLighting* GetLighting(XJView* view) const override
    {
        return view ? view->GetLighting() : nullptr;
    }

    bool GetEyePoint(const XJView* view, XJVector& eye) const override
    {
        const XJNavigationHandler* navigation = view ? view->GetNavigationHandler() : nullptr;
        if (!navigation)
            return false;
        // Written only on success; on false the caller's vector keeps its old value.
        eye = navigation->GetNavigationState().GetEyePoint();
        return true;
    }

    XJString GetNumberFormat(const XJViewManager* views) const override
    {
        return views ? views->GetNumberFormat() : XJString();
    }

    void ValidateCurrentFrames(XJViewManager* views, int frameSetID) const override
    {
        if (views)
            views->ValidateCurrentFrames(frameSetID);
    }

    bool GetAnimation(const XJView* view, XJFrameSetViewerAnimation& out) const override
    {
        // Without a view the output stays untouched, so the result has to be tested before it is
        // read.
        if (!view)
            return false;
        const XJAnimationControl* control = view->GetAnimationControl();
        out.numImages = control->GetNumImages();
        out.currentImage = control->GetCurrentImageIndex();
        out.particleAnimation = control->IsParticleAnimation();
        out.numAnimationFrames = control->GetNumAnimationFrames();
        out.running = control->IsAnimationRunning();
        return true;
    }

    bool CheckAbort(XJView* view, void* frameSet) const override
    {
        XJViewManager* views = view ? view->GetViewManager() : nullptr;
        if (!views)
            return false;
        // Lives on the stack, so a hook must not keep its address. The frame set is passed through
        // as an untyped pointer, and the hook's answer is returned unchanged.
        XJViewHookInfo info(true);
        info.view = view;
        info.frameSet = frameSet;
        return views->CallViewHook(&info);
    }
};

// Install is given this object's address. Static storage keeps it valid until the program ends.
const ViewAnswers g_answers;
} // namespace XJViewFrameSetViewerImpl

void XJView::InstallFrameSetViewer()
{
    // Stored once, so views made on other threads never race on it.
    static const bool installed =
        (XJFrameSetViewer::Install(&XJViewFrameSetViewerImpl::g_answers), true);
    (void)installed;
}
