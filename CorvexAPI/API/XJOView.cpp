/*
 * Keeps a view's list of frame sets and the indices that say which frame is current, and passes on
 * redraw requests. The list holds a reference to each frame set it contains, taken on adding and
 * given back on removal or destruction. Slots may be null, so lookups test the pointer before
 * using it. Adding or resizing ends in ValidateCurrentFrame, which pulls the current indices back
 * into range, while SetCurrentFrame stores what it is given and leaves range checks to the
 * getters.
 */
#include "XJOView.h"

#include "XJOBoundingBox.h"
#include "XJOFrameSet.h"
#include "XJONavigation.h"
#include "XJORenderTexture.h"
#include <climits>
#include "XJOValueTypes.h"

XJView::XJView(int id)
    : XJObject("XJView"), m_iID(id), m_pViewManager(nullptr), m_bRedrawEnabled(true),
      m_iChangeStamp(0), m_bPerspective(true), m_fNear(0.01f), m_fFar(8.0f), m_bAutoClipping(false),
      m_fFarNearRatio(10000.0f), m_bProjectionDirty(true), m_bViewportDirty(true),
      m_fSceneSize(FLT_MAX), m_pNavigationHandler(nullptr), m_pRedrawHandler(nullptr)
{
    for (int& v : m_aiViewport)
        v = 0;
    m_viewSettings.SetView(this);
    m_animationControl.SetView(this);
    m_currentFrame.frameSetIndex = -1;
    m_currentFrame.frameIndex = -1;
    m_currentFrame.time = FLT_MAX;
    // At near distance 0.01 this gives about 0.00364, half the height of the volume, so the
    // starting view is square with a 40 degree field of view.
    const float e = 0.0036397022f; // tan(20 degrees) times the near distance
    m_afFrustum[0] = -e;
    m_afFrustum[1] = -e;
    m_afFrustum[2] = e;
    m_afFrustum[3] = e;
    // The handler receives this view, so it is created once the members it could read have their
    // starting values.
    m_pNavigationHandler = new XJNavigationHandler(this);
    UpdateChangeStamp();
}

XJView::~XJView()
{
    delete m_pNavigationHandler;
    SetNumFrameSets(0);
}

bool XJView::ApplyAllPropertyGroups(const XJPropertyGroup&)
{
    return true;
}

int XJView::AddFrameSet(XJFrameSet* frameSet)
{
    const int n = m_frameSets.GetNumItems();
    if (!m_frameSets.SetSize(n + 1))
        return -1;
    // The reference is taken only after the list has grown, so a failed add leaves the count
    // untouched.
    XJRefCountClass::Retain(frameSet);
    m_frameSets[n] = frameSet;
    ValidateCurrentFrame();
    return n;
}

bool XJView::SetNumFrameSets(int n)
{
    const int count = m_frameSets.GetNumItems();
    if (n == count)
        return true;
    if (n < 0)
        return false;
    // Each slot is cleared before its reference is given back, so the list never holds a pointer
    // that may already be destroyed.
    for (int i = n; i < count; ++i)
    {
        XJFrameSet* frameSet = m_frameSets[i];
        m_frameSets[i] = nullptr;
        XJRefCountClass::Release(frameSet);
    }
    if (!m_frameSets.SetSize(n))
        return false;
    // Growing adds null slots, not frame sets; callers fetching one by index must expect null.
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
    XJFrameSet* frameSet = m_frameSets[i];
    for (int k = i; k + 1 < n; ++k)
        m_frameSets[k] = m_frameSets[k + 1];
    m_frameSets.SetSize(n - 1);
    XJRefCountClass::Release(frameSet);
    if (m_currentFrame.frameSetIndex >= i)
        ValidateCurrentFrame();
}

// Null slots are skipped, and with duplicate IDs the lowest index wins.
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

// INT_MAX keeps the present frame set and changes only the frame. Neither index is checked here,
// and the stored time stays as it was.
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
    // IsValidFrameRef accepts -1 as "none", so negative indices are turned away separately. For a
    // frame index of 0 or more it has also checked that the slot is not null, which the call below
    // relies on.
    if (!IsValidFrameRef(frameSetIndex, frameIndex) || frameSetIndex < 0 || frameIndex < 0)
        return nullptr;
    return m_frameSets[frameSetIndex]->GetFrame(frameIndex);
}

XJFrame* XJView::GetCurrentFrame() const
{
    return GetFrame(m_currentFrame.frameSetIndex, m_currentFrame.frameIndex);
}

// (-1, -1) means nothing is current and (2, -1) a frame set without a chosen frame; both are
// valid, the latter only if index 2 exists. (-1, 0) is not, as a frame needs a frame set.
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
        return true;
    }
    int i = m_currentFrame.frameSetIndex;
    // Clamps to the nearest valid index: with 3 frame sets, 5 becomes 2 and -1 becomes 0. The
    // frame follows likewise, so 9 of 4 frames becomes 3, while an empty or null frame set gives
    // -1.
    i = i < 0 ? 0 : (i >= n ? n - 1 : i);
    m_currentFrame.frameSetIndex = i;
    const XJFrameSet* frameSet = m_frameSets[i];
    const int frames = frameSet ? frameSet->GetNumFrames() : 0;
    int j = m_currentFrame.frameIndex;
    m_currentFrame.frameIndex = frames == 0 ? -1 : (j < 0 ? 0 : (j >= frames ? frames - 1 : j));
    return true;
}

int XJView::UpdateChangeStamp()
{
    m_iChangeStamp = XJNextChangeStamp();
    return m_iChangeStamp;
}

void XJView::RequestRedraw(bool immediate)
{
    // A request made while redraw is disabled or no handler is set is dropped, not queued, so
    // whoever enables redraw again must ask anew.
    if (m_bRedrawEnabled && m_pRedrawHandler)
        m_pRedrawHandler->Redraw(immediate);
}
