// Drawing one frame of a view: guards, camera, lights, background, the
// frame sets with their legends, the flipbook shortcut and the border.
// Stereo passes, the drop shadow, axis crosses, navigation cube, view
// texts, logo, info box, title block, debug overlay and embedded plots
// have no classes here yet; their steps are left out, which is what each
// does when switched off.
#include "XJOView.h"

#include "XJOBoundingBox.h"
#include "XJOClock.h"
#include "XJOColorLegend.h"
#include "XJODrawContext.h"
#include "XJOFrameSet.h"
#include "XJOGlobals.h"
#include "XJOInfoHandler.h"
#include "XJONavigation.h"
#include "XJOOpenGLLighting.h"
#include "XJORenderContext.h"
#include "XJORenderTexture.h"
#include "XJOViewManager.h"

#include <GL/gl.h>

#include <cfloat>
#include <vector>

namespace xjview_draw
{
// Lowers the view's draw depth on every way out of Draw.
struct DepthGuard
{
    explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    // Held by reference, so the constructor and destructor change the view's own counter; the
    // guard must not outlive that view.
    int& m_depth;
};

// Copies the two indices only. The time held in the reference does not travel into the position.
XJFramePosition PositionOf(const XJFrameRef& ref)
{
    XJFramePosition position;
    position.frameSetIndex = ref.frameSetIndex;
    position.frameIndex = ref.frameIndex;
    return position;
}

// Only a result legend has its scalar settings looked up by result id; other legend types are
// drawn with null settings. number is the legend's slot in a row of total legends.
bool LegendWithSettings(XJFrameSet* frameSet, XJColorLegend* legend, XJDrawContext* context,
                        int number, int total, const XJColor& textColor)
{
    XJResultID id = legend->GetResultID();
    const XJScalarSettings* settings = legend->GetLegendType() == XJColorLegend::kResultLegend
                                           ? frameSet->GetScalarSettings(id)
                                           : nullptr;
    return frameSet->DrawColorLegend(context, legend, number, total, textColor, settings, nullptr);
}
} // namespace xjview_draw

// Multiplies onto whichever GL matrix is current, so the caller must have selected GL_MODELVIEW.
// The context is told to read the matrix back because glMultMatrixf goes straight to GL. A null
// context skips that step and counts as success.
bool XJView::ApplyNavigationMatrix(XJDrawContext* context)
{
    glMultMatrixf(m_pNavigationHandler->GetNavigationMatrix().m);
    return context ? context->ReadModelviewMatrix() : true;
}

// Runs in a fixed order: prepare frames, set clipping and projection, then take the image from the
// flipbook or from DrawScene, then swap. True does not always mean a new image: a blocked frame
// set also returns true, but leaves m_bDrawn false and the draw count unchanged.
bool XJView::Draw(bool noSwap, bool interruptible)
{
    // A call made while this view is already drawing is refused before m_bDrawn is touched, so the
    // outer draw keeps its state.
    if (m_iDrawDepth > 0)
        return false;
    // Cleared first, so a return before the image is finished leaves it false.
    m_bDrawn = false;
    xjview_draw::DepthGuard depth(m_iDrawDepth);
    const int t0 = XJGetTimeMs();

    // Nothing to see: counted as a draw, without a single GL call.
    if (m_aiViewport[2] == 0 || m_aiViewport[3] == 0 || m_bSuspendDrawing)
    {
        ++m_iDrawCount;
        m_iLastDrawStart = t0;
        m_iLastDrawTime = 0;
        m_iLastSceneTime = 0;
        m_bDrawn = true;
        return true;
    }

    XJFrameSet* frameSet = GetCurrentFrameSet();
    if (frameSet)
    {
        if (frameSet->IsBlocked())
        {
            // The previous image stays on the screen.
            XJInfoHandler::Post(XJAPIGetInfoHandler(), XJInfoHandler::kDebugInfo,
                                XJString("Drawing of frame set was blocked"));
            return true;
        }
        // The current frame set is prepared first, then the synchronised ones, all ahead of the
        // clipping and bounding box steps below.
        if (m_bSynchroniseTime)
        {
            const XJFramePosition position = xjview_draw::PositionOf(m_currentFrame);
            frameSet->PrepareFrame(&position);
            SetTimeOfSynchronisedFrameSets(m_currentFrame, m_currentFrame.time);
        }
        if (m_bAutoClipping)
            UpdateAutoClipping(frameSet);
    }

    XJDrawContext* dc = m_pDrawContext;
    XJRenderContext* rc = dc->GetRenderContext();
    // GL calls act on the current context, so the GL work below depends on this succeeding.
    if (!rc || !dc->MakeCurrent())
        return false;
    const bool doubleBuffered = rc->IsDoubleBuffered();
    dc->SetNumberFormat(m_pViewManager ? m_pViewManager->GetNumberFormat() : XJString("%g"));
    dc->SetDefaultState();
    // The snapshot frame and part drawing read comes from this view's
    // settings objects, so they stay the one place to change.
    m_viewSettings.UpdateDrawSnapshot();

    XJBoundingBox box;
    const bool haveBox = GetBoundingBox(&box, true, true, false) && box.IsValid();
    // Without a valid box the scene size becomes FLT_MAX instead of an extent read from an invalid
    // box.
    dc->SetSceneSize(haveBox ? box.GetMaxExtent() : FLT_MAX);

    // Gathered before SetupProjection and SetDirty(false) run, so it describes the state this
    // frame started with. DrawFromFlipbook uses it to discard stored images.
    const bool invalidate = m_bViewportDirty || m_bProjectionDirty || dc->NeedsUpdate() ||
                            m_pLighting->IsChanged();
    if (!SetupProjection(dc, false))
        return false;
    dc->SetDirty(false);
    // The camera is rebuilt from the identity each frame.
    glMatrixMode(GL_MODELVIEW);
    // DrawScene multiplies the navigation matrix onto this one; without the reset, the camera
    // movement of successive frames would pile up.
    glLoadIdentity();

    if (frameSet)
    {
        // Covers the current frame set only; DrawSynchronisedFrameSets does the same for the
        // others just before drawing each of them.
        frameSet->UpdateDisplayLists(dc, false);
        frameSet->UpdateFrameSetContext(dc);
    }

    // After a successful call there are three cases: a stored image was drawn, a capture has begun
    // and the scene must be rendered into it, or the flipbook is not in use. Only the first sets
    // fromFlipbook and skips DrawScene.
    bool fromFlipbook = false;
    if (!DrawFromFlipbook(&fromFlipbook, invalidate))
        return false;
    XJFlipbookAnimation* flipbook = dc->GetFlipbookAnimation();
    int sceneMs = 0;
    if (!fromFlipbook)
    {
        if (!DrawScene(dc, interruptible, &sceneMs))
        {
            // DrawFromFlipbook may have begun a capture for this frame; it is dropped so that an
            // unfinished scene is not kept as a stored image.
            if (flipbook->IsCapturing())
                flipbook->AbortCapture(rc);
            return false;
        }
    }

    ++m_iDrawCount;
    m_bDrawn = true;

    // glFinish blocks until GL has carried out the issued commands, so the draw time taken below
    // then includes the rendering itself.
    if (!doubleBuffered || m_viewSettings.GetRenderSettings().GetFinishBeforeSwap())
        glFinish();
    if (!noSwap)
        rc->SwapBuffers(false);
    // Completes the capture begun in DrawFromFlipbook, then shows the image through the flipbook.
    if (flipbook->IsCapturing() && m_animationControl.GetNumAnimationFrames() > 1)
    {
        flipbook->EndCapture(rc, false);
        if (!flipbook->DrawFrame(rc, m_animationControl.GetCurrentAnimationFrameIndex(),
                                 m_animationControl.IsAnimationRunning()))
            return false;
    }
    m_iLastDrawStart = t0;
    m_iLastDrawTime = XJGetTimeMs() - t0;
    // Stays 0 when the image came from the flipbook, as no scene was rendered.
    m_iLastSceneTime = sceneMs;
    return true;
}

// Returns false only when a flipbook call fails; *drawn tells whether an image was shown. A
// flipbook of 20 images at 800x600 is reused while the animation has 20 frames and the viewport
// keeps that size; a width of 1024 makes Init run again.
bool XJView::DrawFromFlipbook(bool* drawn, bool invalidate)
{
    *drawn = false;
    XJFlipbookAnimation* flipbook = m_pDrawContext->GetFlipbookAnimation();
    const int images = m_animationControl.GetNumAnimationFrames();
    // Stored images serve a running animation of at least two frames with a still camera, and only
    // once a draw has been counted.
    if (m_pNavigationHandler->IsNavigating() || !flipbook->IsActive() ||
        !m_animationControl.IsAnimationRunning() || images <= 1 || m_iDrawCount == 0)
        return true;
    XJRenderContext* rc = m_pDrawContext->GetRenderContext();
    // One image per animation frame at the viewport's size.
    const XJIntPair size = flipbook->GetSize();
    if (flipbook->GetNumFrames() != images || size.first != m_aiViewport[2] ||
        size.second != m_aiViewport[3])
    {
        if (!flipbook->Init(rc, images, m_aiViewport[2], m_aiViewport[3]))
            return false;
    }
    else if (invalidate)
    {
        flipbook->InvalidateAll();
    }
    const int i = m_animationControl.GetCurrentAnimationFrameIndex();
    const XJFrameSet* frameSet = GetCurrentFrameSet();
    // The newer of the two stamps decides: with the view at 7 and the frame set at 9, the image
    // must be valid for 9.
    int stamp = m_iChangeStamp;
    if (frameSet && frameSet->GetModificationStamp() > stamp)
        stamp = frameSet->GetModificationStamp();
    if (flipbook->IsFrameValid(i, stamp))
    {
        if (!flipbook->DrawFrame(rc, i, false))
            return false;
        *drawn = true;
        return true;
    }
    // *drawn stays false here, so Draw goes on to render the scene and ends the capture
    // afterwards.
    flipbook->BeginCapture(rc, i, stamp);
    m_pDrawContext->ResetDisplayListCache();
    return true;
}

// Undoes the scaling block of DrawScene and may run only if that block pushed its matrix. The
// modelview matrix is read back after the pop, so that the context sees the unscaled one.
void XJView::PopModelScale(XJDrawContext* context, bool normalizeWasOn)
{
    glPopMatrix();
    context->SetNormalize(normalizeWasOn);
    context->ReadModelviewMatrix();
    context->SetModelMatrix(nullptr);
}

// Clears the window, then draws the current and synchronised frame sets, the rotation point and
// the border. Returns false for a null context or an interruptible draw that did not complete; a
// view with nothing to show is cleared and succeeds.
bool XJView::DrawScene(XJDrawContext* context, bool interruptible, int* sceneMs)
{
    if (sceneMs)
        *sceneMs = 0;
    if (!context)
        return false;
    XJFrameSet* frameSet = GetCurrentFrameSet();
    const XJBackground& background = m_viewSettings.GetBackground();
    if (!frameSet || (frameSet->GetNumFrames() == 0 && !m_bDrawEmptyFrameSet))
    {
        // No embedded plots exist yet that could fill an empty view.
        context->Clear(&background.GetEmptyViewColor());
        return true;
    }

    if (background.IsSingleColor())
    {
        context->Clear(&background.GetCenterColor());
    }
    else
    {
        context->Clear(nullptr);
        m_viewSettings.GetBackground().Draw(*context);
    }

    // No plot can hide the scene yet, so a current frame set is drawn.
    m_pLighting->Apply(context);
    // GL transforms a light position by the modelview matrix in force when it is set. This call
    // therefore comes before the navigation matrix and the second one after navigation and
    // scaling; moving either changes where its lights stand.
    m_pLighting->ApplyLightSources(context, false);
    glPushMatrix();
    ApplyNavigationMatrix(context);

    const bool scaled = HasModelScaling();
    const bool normalizeWasOn = context->GetCachedState(XJDrawContext::kNormalize) == 1;
    if (scaled)
    {
        // Scaling changes the length of normals, which would falsify the lighting, so GL has to
        // normalise them. The earlier state is put back by PopModelScale.
        context->SetNormalize(true);
        glPushMatrix();
        XJMatrix4 scale;
        GetModelScaleMatrix(scale);
        // Multiplied after the navigation matrix, so vertices are scaled first and then moved by
        // the camera.
        glMultMatrixf(scale.m);
        context->SetModelMatrix(&scale);
        context->ReadModelviewMatrix();
    }
    m_pLighting->ApplyLightSources(context, true);
    m_viewSettings.GetFog().Apply(*context, &background, m_fFar);

    const int t1 = XJGetTimeMs();
    const XJFramePosition position = xjview_draw::PositionOf(m_currentFrame);
    const bool hasSync = m_syncFrameSets.GetNumItems() > 0;
    const bool ok = frameSet->Draw(context, &m_viewSettings, &position, hasSync, interruptible,
                                   m_pNavigationHandler->IsNavigating());
    DrawSynchronisedFrameSets(context, m_currentFrame, interruptible);
    // Switched off ahead of the interruption check, so both ways out leave fog disabled.
    context->SetFog(false);
    if (!ok && interruptible)
    {
        // Leaving early must balance both pushes, innermost first: the scale matrix, then the
        // navigation matrix.
        if (scaled)
            PopModelScale(context, normalizeWasOn);
        glPopMatrix();
        return false;
    }
    if (sceneMs)
        *sceneMs = XJGetTimeMs() - t1;

    if (m_viewSettings.GetShowRotationPoint())
    {
        context->SetLighting(true);
        context->SetColorMaterial(true);
        const unsigned char white[3] = {255, 255, 255};
        context->SetColor3ub(white);
        // Drawn before the matrices are popped, so the marker gets the same navigation and scaling
        // as the model.
        context->DrawMarkerAt(m_pNavigationHandler->GetRotationPoint(), 12, true, 0.01f);
    }
    if (scaled)
        PopModelScale(context, normalizeWasOn);
    glPopMatrix();

    if (m_bShowBorder)
        DrawBorder(context);
    return true;
}

bool XJView::SetTimeOfSynchronisedFrameSets(const XJFrameRef& ref, float time)
{
    XJFrameRef local = ref;
    local.time = time;
    for (int i = 0; i < m_syncFrameSets.GetNumItems(); ++i)
    {
        XJFrameSet* frameSet = m_syncFrameSets[i];
        if (!frameSet)
            continue;
        // Lowered for this and every following frame set.
        if (local.frameIndex >= frameSet->GetNumFrames())
            local.frameIndex = frameSet->GetNumFrames() - 1;
        const XJFramePosition position = xjview_draw::PositionOf(local);
        frameSet->PrepareFrame(&position);
    }
    return true;
}

// Draws the other frame sets at the current frame and then the shared legend row. Null and blocked
// sets are skipped, and the results of the single draws are not passed on. Without synchronised
// sets it returns at once, legends included.
bool XJView::DrawSynchronisedFrameSets(XJDrawContext* context, const XJFrameRef& ref,
                                       bool interruptible)
{
    if (m_syncFrameSets.GetNumItems() == 0)
        return true;
    for (int i = 0; i < m_syncFrameSets.GetNumItems(); ++i)
    {
        XJFrameSet* frameSet = m_syncFrameSets[i];
        if (!frameSet || frameSet->IsBlocked())
            continue;
        frameSet->UpdateDisplayLists(context, false);
        frameSet->UpdateFrameSetContext(context);
        // Copied afresh for each set, so the limit of one does not affect the next: at index 9,
        // sets of 5 and 12 frames draw frames 4 and 9.
        XJFrameRef local = ref;
        if (local.frameIndex >= frameSet->GetNumFrames())
            local.frameIndex = frameSet->GetNumFrames() - 1;
        const XJFramePosition position = xjview_draw::PositionOf(local);
        frameSet->Draw(context, &m_viewSettings, &position, true, interruptible,
                       m_pNavigationHandler->IsNavigating());
    }
    DrawLegends(context);
    return true;
}

// Works in two passes, because each legend needs the total before the first is drawn. With two
// legends in the current set and one in a synchronised set, total is 3 and the slots are 0, 1 and
// 2.
bool XJView::DrawLegends(XJDrawContext* context)
{
    XJFrameSet* current = GetCurrentFrameSet();
    if (!current || !m_viewSettings.GetShowLegend() || !context)
        return true;
    // One row of legends over the current and the synchronised frame sets.
    const int n = m_syncFrameSets.GetNumItems() + 1;
    // Entry 0 belongs to the current frame set and entry k to m_syncFrameSets[k - 1]; both loops
    // must keep this mapping.
    std::vector<XJOArray<XJColorLegend*>> lists(static_cast<size_t>(n));
    int total = 0;
    for (int k = 0; k < n; ++k)
    {
        XJFrameSet* frameSet = k == 0 ? current : m_syncFrameSets[k - 1];
        if (frameSet)
            frameSet->GetLegendsToDraw(lists[k]);
        total += lists[k].GetNumItems();
    }
    const XJColor textColor = m_viewSettings.GetDrawSettingsObject().GetTextColor();
    int first = 0;
    for (int k = 0; k < n; ++k)
    {
        XJFrameSet* frameSet = k == 0 ? current : m_syncFrameSets[k - 1];
        if (!frameSet || lists[k].GetNumItems() == 0)
            continue;
        if (context->BeginOverlay2D())
        {
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            context->SelectFrameSetDisplayLists(frameSet->GetID());
            for (int i = 0; i < lists[k].GetNumItems(); ++i)
                xjview_draw::LegendWithSettings(frameSet, lists[k][i], context, first + i, total,
                                                textColor);
            context->EndOverlay2D();
        }
        // Advanced even if the overlay could not be opened, so later sets keep their slots.
        first += lists[k].GetNumItems();
    }
    return true;
}

// Draws four lines, each moved inwards by half the line width so that its full width stays in
// view. For an 800x600 viewport and width 4, h is 2: the lines lie at y 2 and 598 and at x 2 and
// 798.
bool XJView::DrawBorder(XJDrawContext* context)
{
    if (!context || !context->BeginOverlay2D())
        return false;
    const int w = m_iBorderWidth;
    const int h = w / 2;
    const float W = static_cast<float>(m_aiViewport[2]);
    const float H = static_cast<float>(m_aiViewport[3]);
    const float fh = static_cast<float>(h);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    context->SetLighting(false);
    // Keeps the depth values of the scene from hiding the border; the test is switched on again
    // after the lines.
    context->SetDepthTest(false);
    context->SetLineWidth(w);
    context->SetColor3ub(m_aBorderColor);
    glBegin(GL_LINES);
    glVertex2f(0.0f, fh);
    glVertex2f(W, fh);
    glVertex2f(W - fh, 0.0f);
    glVertex2f(W - fh, H);
    glVertex2f(0.0f, H - fh);
    glVertex2f(W, H - fh);
    glVertex2f(fh, 0.0f);
    glVertex2f(fh, H);
    glEnd();
    context->SetDepthTest(true);
    context->SetLineWidth(1);
    context->EndOverlay2D();
    return true;
}
