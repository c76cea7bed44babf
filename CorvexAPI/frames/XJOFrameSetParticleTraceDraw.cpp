// The frame set's particle traces on screen: which frames' traces are
// drawn, with the legend and vector settings of their mapped results.
#include "XJOFrameSet.h"

#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODerivedObjects.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameSetViewer.h"
#include "XJOParticleTraceDraw.h"
#include "XJOViewSettings.h"

namespace XJFrameSetParticleTraceDrawImpl
{
bool IsSet(const XJResultID& id)
{
    return id.resultID != -1 || id.secondID != -1;
}

// Comets blend over what stands behind them, so they come after the
// opaque parts (pass 1); everything else before them (pass 0).
const int kCometStyle = 4;
bool InPass(const XJParticleTraceAttributes& a, int pass)
{
    if (pass == 0)
        return a.m_iDrawStyle != kCometStyle;
    if (pass == 1)
        return a.m_iDrawStyle == kCometStyle;
    return true;
}
} // namespace XJFrameSetParticleTraceDrawImpl

bool XJFrameSet::DrawParticleTraces(XJDrawContext* dc, int frameIndex, float currentTime,
                                    const XJFrameDrawRequest* request, int pass)
{
    using XJFrameSetParticleTraceDrawImpl::InPass;
    using XJFrameSetParticleTraceDrawImpl::IsSet;
    XJParticleTraceManager* manager = m_pParticleTraceManager;
    const int numFrames = GetNumFrames();
    if (!dc || !manager || frameIndex < 0 || frameIndex >= numFrames)
        return true;
    const int n = manager->GetNumParticleTraces();
    if (n == 0)
        return true;
    const XJFrameSetViewer& viewer = XJFrameSetViewer::Get();
    XJView* view = request && request->viewSettings
                       ? const_cast<XJView*>(request->viewSettings->GetView())
                       : nullptr;
    const bool interruptible = request && request->interruptible;

    // The time range of every trace of the frame, for timelines and comets.
    XJParticleTraceDrawInfo base;
    base.m_fCurrentTime = currentTime;
    base.m_bUseShaderCylinders = manager->GetUseShaderCylinders();
    // Timelines and particle steps follow the images of the view's animation.
    XJFrameSetViewerAnimation animation;
    if (viewer.GetAnimation(view, animation))
    {
        base.m_iNumImages = animation.numImages;
        base.m_iCurrentImage = animation.currentImage;
        base.m_bParticleAnimation = animation.particleAnimation;
        base.m_iNumAnimationFrames = animation.numAnimationFrames;
    }
    const XJFrame* current = GetFrame(frameIndex);
    XJFloatRange times;
    if (current)
        current->GetParticleTraceTimeRange(times);
    if (times.IsValid())
    {
        base.m_fTimeMin = times.min;
        base.m_fTimeMax = times.max;
    }

    for (int i = 0; i < n; ++i)
    {
        const XJParticleTraceAttributes* a = manager->GetAttributes(i);
        const XJParticleTrace* record = manager->GetParticleTrace(i);
        if (!a || !record || !(a->m_bShowTrace || a->m_bShowStartPosition || a->m_bShowTail) ||
            !InPass(*a, pass))
            continue;
        XJParticleTraceDrawInfo info = base;
        XJResultID scalarID = record->GetMapScalarID();
        if (IsSet(scalarID))
        {
            info.m_pColorLegend = GetColorLegend(XJColorLegend::kResultLegend, scalarID);
            for (int k = 0; info.m_pColorLegend && k < m_pColorLegendHandler->GetNumLegends(); ++k)
                if (m_pColorLegendHandler->GetLegend(k) == info.m_pColorLegend)
                    info.m_iLegendTextureList = k;
        }
        if (IsSet(record->GetMapVectorID()))
            info.m_pVectorSettings = GetVectorSettings(record->GetMapVectorID());
        const bool transient = record->GetTransient();
        const int first = transient ? 0 : frameIndex;
        const int last = transient ? numFrames - 1 : frameIndex;
        for (int f = first; f <= last; ++f)
        {
            if (interruptible && viewer.CheckAbort(view, this))
            {
                XJParticleTraceDrawer::EndShaderPrograms(dc);
                return false;
            }
            // A transient trace crosses every frame slot; an empty one has
            // no piece of it.
            const XJFrame* frame = GetFrame(f);
            const XJDisplayParticleTrace* d = frame && i < frame->GetNumDisplayParticleTraces()
                                                  ? frame->GetDisplayParticleTrace(i)
                                                  : nullptr;
            if (!d)
                continue;
            info.m_bCurrentFrame = f == frameIndex;
            XJParticleTraceDrawer::Draw(dc, *d, *a, info);
        }
    }
    XJParticleTraceDrawer::EndShaderPrograms(dc);
    return true;
}
