/*
 * Keeps the view's list of frame sets, its current frame, its model scaling and its ties to the
 * render context and lights. The current frame is a pair of indices into that list, so methods
 * that change the list call ValidateCurrentFrame, which clamps the pair and has the animation drop
 * frames that no longer exist. Look-ups go through IsValidFrameRef and give null for a stale pair.
 * The draw context, lighting and navigation handler exist either together or not at all; most code
 * that uses them relies on a complete view.
 */
#include "XJOView.h"

#include "XJOBoundingBox.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOLightConfig.h"
#include "XJOLocator.h"
#include "XJONavigation.h"
#include "XJOOpenGLLighting.h"
#include "XJORenderContext.h"
#include "XJORenderTexture.h"
#include "XJOTolerance.h"
#include "XJOValueTypes.h"
#include "XJOXErrorTrap.h"

#include <climits>
#include <memory>
#include <new>

// Starts with no frame sets, a viewport of zero size and both dirty flags set. The helpers are
// first built in local owners and move into the members only once all of them exist, so a failure
// leaves the member pointers null, which is what IsComplete tests.
XJView::XJView(int id)
    : XJObject("XJView"), m_iID(id), m_pViewManager(nullptr), m_bRedrawEnabled(true),
      m_iChangeStamp(0), m_bPerspective(true), m_fNear(0.01f), m_fFar(8.0f), m_bAutoClipping(false),
      m_fFarNearRatio(10000.0f), m_bProjectionDirty(true), m_bViewportDirty(true),
      m_fSceneSize(FLT_MAX), m_pNavigationHandler(nullptr), m_pRedrawHandler(nullptr),
      m_pDrawContext(nullptr), m_pLighting(nullptr),
      m_bSuspendDrawing(false), m_bSynchroniseTime(true), m_bDrawEmptyFrameSet(true),
      m_bFlipbookWanted(false), m_bDebugInfo(false), m_bDrawn(true), m_iDrawDepth(0),
      m_iDrawCount(0), m_iLastDrawStart(0), m_iLastDrawTime(0), m_iLastSceneTime(0),
      m_bShowBorder(false), m_iBorderWidth(2)
{
    InstallFrameSetViewer();
    for (int& v : m_aiViewport)
        v = 0;
    for (float& f : m_afModelScale)
        f = 1.0f;
    m_aBorderColor[0] = 0;
    m_aBorderColor[1] = 255;
    m_aBorderColor[2] = 0;
    m_viewSettings.SetView(this);
    m_animationControl.SetView(this);
    m_currentFrame.frameSetIndex = -1;
    m_currentFrame.frameIndex = -1;
    m_currentFrame.time = FLT_MAX;
    // With the near distance 0.01, tan(20 degrees) = 0.36397 gives 0.0036397, so the starting view
    // volume is square and spans 40 degrees. A change to the starting near distance needs this
    // value changed with it.
    const float e = 0.0036397022f; // tan(20 degrees) times the near distance
    m_afFrustum[0] = -e;
    m_afFrustum[1] = -e;
    m_afFrustum[2] = e;
    m_afFrustum[3] = e;
    // The owned helpers are part of the view's shape: a view that cannot
    // have them all has none (IsComplete), for its maker to give up with
    // the allocation error.
    std::unique_ptr<XJDrawContext> drawContext(new (std::nothrow) XJDrawContext);
    if (drawContext && !drawContext->IsComplete())
        drawContext.reset();
    // Each helper is tried only when the one before it was made, so testing the last pointer
    // covers the whole chain.
    std::unique_ptr<XJOpenGLLighting> lighting(drawContext ? new (std::nothrow) XJOpenGLLighting
                                                           : nullptr);
    std::unique_ptr<XJNavigationHandler> navigation(
        lighting ? new (std::nothrow) XJNavigationHandler(this) : nullptr);
    if (!navigation || !MakeStereoAndShadow())
    {
        // The local owners delete whatever was made when the constructor returns here.
        SetAllocError(XJ_ERROR_LOCATION("XJView::XJView"));
        return;
    }
    XJLightConfigBase* config = XJLightConfigBase::CreateLightConfig(XJLightConfigBase::kBasicHeadlight);
    m_pDrawContext = drawContext.release();
    m_pLighting = lighting.release();
    m_pNavigationHandler = navigation.release();
    // A missing light configuration is no failure: the view is complete without one and keeps its
    // lighting object.
    if (config)
    {
        m_lightConfig.Reset(config);
        config->AttachLighting(m_pLighting);
    }
    UpdateChangeStamp();
}

XJView::~XJView()
{
    // The light configuration is let go first because it was attached to the lighting that is
    // deleted next.
    m_lightConfig.Reset();
    delete m_pLighting;
    m_pLighting = nullptr;
    delete m_pNavigationHandler;
    m_pNavigationHandler = nullptr;
    delete m_pDrawContext;
    m_pDrawContext = nullptr;
    // Released as they are: validating the current frame now would have
    // the animation reach for the helpers just deleted.
    RemoveAllSynchronisedFrameSets();
    m_frameSets.RemoveFrom(0);
}

// Needs a complete view. The old context is detached, not deleted, and goes back to the caller.
XJRenderContext* XJView::SetRenderContext(XJRenderContext* renderContext)
{
    XJRenderContext* previous = m_pDrawContext->GetRenderContext();
    if (!renderContext)
        return previous;
    m_pDrawContext->DetachRenderContext();
    m_pDrawContext->SetRenderContext(renderContext);
    XJRenderSettings& render = m_viewSettings.GetRenderSettings();
    if (render.GetAutoDetectRenderer())
    {
        // Detection needs the new context current, so the one current before is remembered and put
        // back afterwards; if there was none, the new one is released again.
        XJRenderContext* current = XJGetCurrentRenderContext();
        if (renderContext->MakeCurrent())
        {
            render.AutoDetect(*renderContext);
            if (current)
                current->MakeCurrent();
            else
                XJReleaseCurrentRenderContext();
        }
    }
    XJFlipbookAnimation* flipbook = m_pDrawContext->GetFlipbookAnimation();
    flipbook->SetActive(renderContext,
                        m_bFlipbookWanted && XJFlipbookAnimation::IsSupported(renderContext));
    // The new context has been given neither viewport nor view volume, so both are marked for
    // handing over again.
    m_bViewportDirty = true;
    m_bProjectionDirty = true;
    return previous;
}

XJRenderContext* XJView::DetachRenderContext()
{
    return m_pDrawContext->DetachRenderContext();
}

bool XJView::HasRenderContext() const
{
    return m_pDrawContext->GetRenderContext() != nullptr;
}

// Passing the configuration already held does nothing, so it is not attached twice. Null leaves
// the view without a configuration.
void XJView::SetLightConfig(XJLightConfigBase* config)
{
    if (config == m_lightConfig.Get())
        return;
    m_lightConfig.Reset(config);
    if (config)
        config->AttachLighting(m_pLighting);
}

// False when drawing is suspended, when there is no render context, or when it cannot be made
// current; nothing is swapped then.
bool XJView::SwapBuffers(bool finish)
{
    if (m_bSuspendDrawing)
        return false;
    XJRenderContext* rc = m_pDrawContext->GetRenderContext();
    if (!rc || !rc->MakeCurrent())
        return false;
    rc->SwapBuffers(finish);
    return true;
}

void XJView::SetBorderColor(unsigned char r, unsigned char g, unsigned char b)
{
    m_aBorderColor[0] = r;
    m_aBorderColor[1] = g;
    m_aBorderColor[2] = b;
}

bool XJView::IsCurrentFrameSetBlocked() const
{
    const XJFrameSet* frameSet = GetCurrentFrameSet();
    return frameSet && frameSet->IsBlocked();
}

void XJView::SetModelScaleFactors(const XJVector& factors)
{
    SetModelScaleFactorsXYZ(factors.x, factors.y, factors.z);
}

void XJView::SetModelScaleFactorsXYZ(float x, float y, float z)
{
    m_afModelScale[0] = x;
    m_afModelScale[1] = y;
    m_afModelScale[2] = z;
    UpdateChangeStamp();
}

// Compares with a tolerance, so factors that differ from 1 by rounding alone count as no scaling.
bool XJView::HasModelScaling() const
{
    return !(XJFloatEqual(m_afModelScale[0], 1.0f) && XJFloatEqual(m_afModelScale[1], 1.0f) &&
             XJFloatEqual(m_afModelScale[2], 1.0f));
}

void XJView::GetModelScaleMatrix(XJMatrix4& matrix) const
{
    matrix.SetIdentity();
    XJBoundingBox box;
    // The box is asked for without model scaling, since this matrix is what supplies that scaling.
    // The matrix stays the identity when no box is found.
    if (!HasModelScaling() || !GetBoundingBox(&box, true, false, false))
        return;
    const XJVector c = box.GetCenter();
    // T(c) x S x T(-c): the centre stays where it is.
    matrix.PostTranslate(c.x, c.y, c.z);
    // The last matrix appended acts on a point first. With centre x = 10 and factor 2, x = 12 goes
    // to 2, then 4, then 14, while x = 10 stays at 10.
    matrix.PostScale(m_afModelScale[0], m_afModelScale[1], m_afModelScale[2]);
    matrix.PostTranslate(-c.x, -c.y, -c.z);
}

bool XJView::AddSynchronisedFrameSet(XJFrameSet* frameSet)
{
    if (!frameSet)
        return false;
    return m_syncFrameSets.Add(frameSet) >= 0;
}

int XJView::FindSynchronisedFrameSetIndex(int id) const
{
    for (int i = 0; i < m_syncFrameSets.GetNumItems(); ++i)
        if (m_syncFrameSets[i] && m_syncFrameSets[i]->GetID() == id)
            return i;
    return -1;
}

bool XJView::RemoveSynchronisedFrameSet(int id)
{
    const int i = FindSynchronisedFrameSetIndex(id);
    if (i < 0)
        return false;
    m_syncFrameSets.RemoveAt(i);
    return true;
}

void XJView::RemoveAllSynchronisedFrameSets()
{
    m_syncFrameSets.RemoveFrom(0);
}

// In an empty view the first frame set added becomes current, at its frame 0 if it has frames,
// because validation raises the indices from -1.
int XJView::AddFrameSet(XJFrameSet* frameSet)
{
    const int n = m_frameSets.Add(frameSet);
    if (n < 0)
        return -1;
    ValidateCurrentFrame();
    return n;
}

// Shrinking releases the frame sets from n on; growing adds empty slots. An unchanged count
// returns early without validating the current frame.
bool XJView::SetNumFrameSets(int n)
{
    const int count = m_frameSets.GetNumItems();
    if (n == count)
        return true;
    if (n < 0)
        return false;
    if (n < count ? !m_frameSets.RemoveFrom(n) : !m_frameSets.SetSize(n))
        return false;
    // Runs only when growing: from 2 to 5 it clears slots 2, 3 and 4, which the other methods then
    // recognise as empty by their null.
    for (int i = count; i < n; ++i)
        m_frameSets[i] = nullptr;
    ValidateCurrentFrame();
    return true;
}

void XJView::RemoveFrameSetAt(int i)
{
    const int n = m_frameSets.GetNumItems();
    if (i < 0 || i >= n)
        return;
    m_frameSets.RemoveAt(i);
    // A current index below i still names the same slot, so only an index at or after the gap
    // needs validating.
    if (m_currentFrame.frameSetIndex >= i)
        ValidateCurrentFrame();
}

void XJView::SetFrameSetsTag(int tag)
{
    for (int i = 0; i < m_frameSets.GetNumItems(); ++i)
        if (m_frameSets[i])
            m_frameSets[i]->SetTag(tag);
}

void XJView::RemoveFrameSet(const XJFrameSet* frameSet)
{
    if (frameSet)
        RemoveFrameSetByID(frameSet->GetID());
}

bool XJView::RemoveFrameSetByID(int id)
{
    const int i = FindFrameSetIndex(id);
    if (i < 0)
        return false;
    RemoveFrameSetAt(i);
    return true;
}

void XJView::SetFrameSet(int i, XJFrameSet* frameSet)
{
    if (i < 0 || i >= m_frameSets.GetNumItems())
        return;
    m_frameSets.Replace(i, frameSet);
    // The new frame set may have fewer frames than the old one, or the slot may now be empty, so
    // the frame index is checked again.
    ValidateCurrentFrame();
}

// The index is not tested here; callers pass one from 0 to GetNumFrameSets() - 1.
int XJView::GetNumFramesOfFrameSet(int i) const
{
    const XJFrameSet* frameSet = m_frameSets[i];
    return frameSet ? frameSet->GetNumFrames() : 0;
}

int XJView::GetCurrentFrameDataSet(const XJPartitioner& partitioner, XJDataSet* set) const
{
    XJFrame* frame = GetCurrentFrame();
    return frame && frame->SelectItems(partitioner, set) ? 1 : 0;
}

bool XJView::SetRotationPoint(const XJVector& point)
{
    XJVector p = point;
    if (HasModelScaling())
    {
        XJMatrix4 scale;
        GetModelScaleMatrix(scale);
        p.TransformPoint(scale);
    }
    return m_pNavigationHandler && m_pNavigationHandler->SetRotationPoint(p, -1);
}

bool XJView::IsTwoSidedLighting() const
{
    return m_pLighting && m_pLighting->GetTwoSided();
}

// Skips empty slots and returns the lowest index when several frame sets share an ID.
int XJView::FindFrameSetIndex(int id) const
{
    for (int i = 0; i < m_frameSets.GetNumItems(); ++i)
        if (m_frameSets[i] && m_frameSets[i]->GetID() == id)
            return i;
    return -1;
}

XJFrameSet* XJView::FindFrameSetByID(int id) const
{
    const int i = FindFrameSetIndex(id);
    return i < 0 ? nullptr : m_frameSets[i];
}

// INT_MAX keeps the present frame set and changes the frame alone. The indices are stored
// unchecked and the time is left as it was; GetCurrentFrame returns null if they name no frame.
bool XJView::SetCurrentFrame(int frameSetIndex, int frameIndex)
{
    if (frameSetIndex != INT_MAX)
        m_currentFrame.frameSetIndex = frameSetIndex;
    m_currentFrame.frameIndex = frameIndex;
    return true;
}

XJFrameSet* XJView::GetCurrentFrameSet() const
{
    const int i = m_currentFrame.frameSetIndex;
    return i >= 0 && i < m_frameSets.GetNumItems() ? m_frameSets[i] : nullptr;
}

XJFrame* XJView::GetFrame(int frameSetIndex, int frameIndex) const
{
    // A reference of -1 is valid as "none" but cannot be used as an index, hence the extra tests.
    // Past this line the slot is known to hold a frame set.
    if (!IsValidFrameRef(frameSetIndex, frameIndex) || frameSetIndex < 0 || frameIndex < 0)
        return nullptr;
    return m_frameSets[frameSetIndex]->GetFrame(frameIndex);
}

XJFrame* XJView::GetCurrentFrame() const
{
    return GetFrame(m_currentFrame.frameSetIndex, m_currentFrame.frameIndex);
}

// Of three frame sets, (-1, -1) and (2, -1) are valid, while (-1, 0) and (3, -1) are not. With
// frame index -1 an empty slot passes too; a frame index from 0 up needs a frame set with that
// many frames.
bool XJView::IsValidFrameRef(int frameSetIndex, int frameIndex) const
{
    if (frameSetIndex < -1 || frameIndex < -1)
        return false;
    if (frameSetIndex == -1)
        return frameIndex == -1;
    if (frameSetIndex >= m_frameSets.GetNumItems())
        return false;
    if (frameIndex == -1)
        return true;
    const XJFrameSet* frameSet = m_frameSets[frameSetIndex];
    return frameSet && frameIndex < frameSet->GetNumFrames();
}

bool XJView::ValidateCurrentFrame()
{
    const int n = m_frameSets.GetNumItems();
    if (n == 0)
    {
        m_currentFrame.frameSetIndex = -1;
        m_currentFrame.frameIndex = -1;
        m_currentFrame.time = FLT_MAX;
    }
    else
    {
        int i = m_currentFrame.frameSetIndex;
        // Clamps to the nearest slot: with 3 frame sets, -1 becomes 0 and 4 becomes 2.
        i = i < 0 ? 0 : (i >= n ? n - 1 : i);
        m_currentFrame.frameSetIndex = i;
        const XJFrameSet* frameSet = m_frameSets[i];
        const int frames = frameSet ? frameSet->GetNumFrames() : 0;
        int j = m_currentFrame.frameIndex;
        // With 5 frames, -1 becomes 0 and 9 becomes 4; without frames, or in an empty slot, the
        // result is -1. The time is not adjusted here.
        m_currentFrame.frameIndex = frames == 0 ? -1 : (j < 0 ? 0 : (j >= frames ? frames - 1 : j));
    }
    // The animation must not step onto frames that are gone.
    return m_animationControl.RemoveInvalidFrames();
}

int XJView::UpdateChangeStamp()
{
    m_iChangeStamp = XJNextChangeStamp();
    return m_iChangeStamp;
}

void XJView::RequestRedraw(bool immediate)
{
    // A request made while redrawing is disabled is dropped, not kept for later.
    if (!m_bRedrawEnabled)
        return;
    if (m_pRedrawHandler)
    {
        m_pRedrawHandler->Redraw(immediate);
        return;
    }
    // Without a handler the window's owner hears of it through an Expose;
    // an off-screen context has nobody to tell.
    XJRenderContext* rc = m_pDrawContext->GetRenderContext();
    if (!rc || rc->IsOffscreen() || !rc->GetDisplay())
        return;
    // The immediate flag has no effect on this path; it reaches only a redraw handler.
    XJSendExposeEvent(rc->GetDisplay(), rc->GetWindow());
}
