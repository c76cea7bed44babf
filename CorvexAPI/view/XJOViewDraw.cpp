// Drawing one frame of a view: guards, camera, lights, background, the
// frame sets with their legends, the flipbook shortcut, the overlays (axis
// crosses, navigation cube, view texts, logo, info box) and the border.
// Embedded plots draw last, and an opaque one over the whole view hides
// the scene. The drop shadow renders its texture once per frame before the
// scene and shows it as a quad inside it. A stereo context or side-by-side
// stereo draws the scene once per eye.
#include "XJOView.h"

#include "XJOBitmapFont.h"
#include "XJOBoundingBox.h"
#include "XJOClock.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJOFrame.h"
#include "XJOColorLegend.h"
#include "XJODrawContext.h"
#include "XJODropShadow.h"
#include "XJOFrameSet.h"
#include "XJOGlobals.h"
#include "XJOInfoHandler.h"
#include "XJONavigation.h"
#include "XJOOpenGLLighting.h"
#include "XJORenderContext.h"
#include "XJORenderTexture.h"
#include "XJOSideBySideStereo.h"
#include "XJOStereo.h"
#include "XJOStringArray.h"
#include "XJOViewManager.h"

#include <GL/gl.h>

#include <cfloat>
#include <new>
#include <vector>

namespace xjview_draw
{
// Lowers the view's draw depth on every way out of Draw.
struct DepthGuard
{
    // Takes the counter by reference, so the counter has to outlive the guard; in Draw it is a
    // member of the view. The raise here and the drop in the destructor always pair up, so none of
    // Draw's many returns has to lower the depth itself. A return that left it raised would make
    // the view refuse every later draw.
    explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    int& m_depth;
};

// Copies the three fields of a frame reference into the type that a frame set's PrepareFrame and
// Draw take. The result is independent of the reference, so a caller can lower the frame index in
// a local copy first and convert afterwards, as the loops over the synchronised frame sets do.
XJFramePosition PositionOf(const XJFrameRef& ref)
{
    XJFramePosition position;
    position.frameSetIndex = ref.frameSetIndex;
    position.frameIndex = ref.frameIndex;
    position.time = ref.time;
    return position;
}

// Here number and total count over the whole row of legends in the view, not over this frame set's
// own. The scalar settings are looked up by result id, so a legend that is not a result legend
// goes on with null settings.
bool LegendWithSettings(XJFrameSet* frameSet, XJColorLegend* legend, XJDrawContext* context,
                        int number, int total, const XJColor& textColor,
                        const XJLegendLayoutView* layout)
{
    XJResultID id = legend->GetResultID();
    const XJScalarSettings* settings = legend->GetLegendType() == XJColorLegend::kResultLegend
                                           ? frameSet->GetScalarSettings(id)
                                           : nullptr;
    return frameSet->DrawColorLegend(context, legend, number, total, textColor, settings, layout);
}
} // namespace xjview_draw

// Multiplies onto whatever matrix GL has current, so the caller must have selected the modelview
// stack, and must push first if the camera is to be undone later; DrawScene does so. With a
// context the changed matrix is read back, and that result is returned. Without one GL is still
// changed and the answer is true.
bool XJView::ApplyNavigationMatrix(XJDrawContext* context)
{
    glMultMatrixf(m_pNavigationHandler->GetNavigationMatrix().m);
    return context ? context->ReadModelviewMatrix() : true;
}

// Returns false for a nested call, a failed step or an interrupted scene. A view with no area,
// suspended drawing and a blocked frame set give true although nothing is drawn. With noSwap the
// finished image stays unswapped for the caller. The order matters: frames and clip planes are
// prepared before the projection is set up, and the projection before the flipbook or the scene
// draws.
bool XJView::Draw(bool noSwap, bool interruptible)
{
    // A call that arrives while this view is still drawing, say from a hook run during the draw,
    // is turned away before m_bDrawn or a counter is touched, so the outer draw's bookkeeping
    // stays intact.
    if (m_iDrawDepth > 0)
        return false;
    // Stays false until the image is done, so an early return leaves it false unless that branch
    // sets it. The return value alone does not tell the two apart: a blocked frame set returns
    // true with m_bDrawn still false.
    m_bDrawn = false;
    xjview_draw::DepthGuard depth(m_iDrawDepth);
    const int t0 = XJGetTimeMs();

    // Nothing to see: counted as a draw, without a single GL call.
    if (m_aiViewport[2] == 0 || m_aiViewport[3] == 0 || m_bSuspendDrawing)
    {
        // The times go to zero so that they do not keep describing the last real frame. The raised
        // count also meets DrawFromFlipbook's condition that at least one draw has gone before.
        ++m_iDrawCount;
        m_iLastDrawStart = t0;
        m_iLastDrawTime = 0;
        m_iLastSceneTime = 0;
        m_bDrawn = true;
        return true;
    }

    // A running cube move takes the camera to where it is by now.
    if (m_navigationCube.IsMoving())
        m_navigationCube.AdvanceMove(XJGetTimeMs());

    // Null is a valid state here. Such a view is still cleared with its empty-view colour, or gets
    // background, plots and texts when it holds plots, so the uses below test the pointer first.
    XJFrameSet* frameSet = GetCurrentFrameSet();
    // The texts have to be filled in before DrawFrameInfo draws the box at the end of the scene.
    if (m_infoBox.GetShow())
        m_infoBox.UpdateTexts(*this, frameSet, m_currentFrame.frameIndex);
    if (frameSet)
    {
        if (frameSet->IsBlocked())
        {
            // The previous image stays on the screen.
            XJInfoHandler::Post(XJAPIGetInfoHandler(), XJInfoHandler::kDebugInfo,
                                XJString("Drawing of frame set was blocked"));
            return true;
        }
        // The current frame set is prepared first and the synchronised ones follow with the same
        // frame and time, so they all show one moment of the animation.
        if (m_bSynchroniseTime)
        {
            const XJFramePosition position = xjview_draw::PositionOf(m_currentFrame);
            frameSet->PrepareFrame(&position);
            SetTimeOfSynchronisedFrameSets(m_currentFrame, m_currentFrame.time);
        }
        // Belongs between the two steps around it: after PrepareFrame, so that it works on the
        // frame about to be shown, and before SetupProjection, so that changed clip planes count
        // in this very image and not in the next one.
        if (m_bAutoClipping)
            UpdateAutoClipping(frameSet);
    }

    XJDrawContext* dc = m_pDrawContext;
    XJRenderContext* rc = dc->GetRenderContext();
    // The render context is tested first because the code below uses it without another check.
    // Only after MakeCurrent do the GL calls of this function reach this view's context, which is
    // why the display lists are not updated any earlier.
    if (!rc || !dc->MakeCurrent())
        return false;
    const bool doubleBuffered = rc->IsDoubleBuffered();
    // A view outside a manager falls back to %g, which prints 0.5 as 0.5 and 1234567 as
    // 1.23457e+06.
    dc->SetNumberFormat(m_pViewManager ? m_pViewManager->GetNumberFormat() : XJString("%g"));
    dc->SetDefaultState();
    dc->SetNormalsAsBytes(m_viewSettings.GetRenderSettings().GetByteNormals());
    // The snapshot frame and part drawing read comes from this view's
    // settings objects, so they stay the one place to change.
    m_viewSettings.UpdateDrawSnapshot();

    XJBoundingBox box;
    const bool haveBox = GetBoundingBox(&box, true, true, false) && box.IsValid();
    // Without a valid box the size is FLT_MAX and not zero, so whoever reads the scene size has to
    // expect that value for an empty view.
    dc->SetSceneSize(haveBox ? box.GetMaxExtent() : FLT_MAX);

    // Collected before SetupProjection and SetDirty get the chance to reset the marks. Read any
    // later, a change could go unnoticed, and the flipbook would replay images taken with the old
    // camera or the old lights.
    const bool invalidate = m_bViewportDirty || m_bProjectionDirty || dc->NeedsUpdate() ||
                            m_pLighting->IsChanged();
    if (!SetupProjection(dc, false))
        return false;
    // Cleared only once the projection stands. When SetupProjection fails, Draw has already
    // returned, and the mark survives for the next attempt.
    dc->SetDirty(false);
    // Viewport and projection are in place: until the context changes again,
    // the flipbook's stored frames stay good for the next draws.
    dc->SetInvalid(false);
    // The camera is rebuilt from the identity each frame.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    if (frameSet)
    {
        frameSet->UpdateDisplayLists(dc, false);
        frameSet->UpdateFrameSetContext(dc);
    }

    bool fromFlipbook = false;
    // The return value reports failure only; whether a stored image is already on the screen comes
    // back through fromFlipbook. When it is false, a capture may have been opened, and the rest of
    // this function has to end or abort it.
    if (!DrawFromFlipbook(&fromFlipbook, invalidate))
        return false;
    XJFlipbookAnimation* flipbook = dc->GetFlipbookAnimation();
    int sceneMs = 0;
    if (!fromFlipbook)
    {
        // Once per frame, before any eye is drawn.
        XJDropShadow& shadow = GetDropShadow();
        if (shadow.IsEnabled())
            shadow.RenderShadow(this);
        XJSideBySideStereo* sideBySide = dc->GetSideBySideStereo();
        const bool bySide = sideBySide && sideBySide->IsEnabled();
        // A stereo context draws two eyes only while the flipbook is inactive; with an active one
        // the scene goes through DrawScene once. Side-by-side stereo draws two eyes in either
        // case.
        const bool stereo = (rc->IsStereo() && !flipbook->IsActive()) || bySide;
        if (!(stereo ? DrawStereoEyes(dc, bySide, interruptible, &sceneMs)
                     : DrawScene(dc, interruptible, &sceneMs)))
        {
            // The capture opened by DrawFromFlipbook must not survive a scene that failed or was
            // interrupted, or a half-drawn image could be kept for this animation step and
            // replayed.
            if (flipbook->IsCapturing())
                flipbook->AbortCapture(rc);
            return false;
        }
    }

    ++m_iDrawCount;
    m_bDrawn = true;
    // Left out during a capture: the text would be frozen into the stored image, and each replay
    // would show the draw count and times of this one draw.
    if (m_bDebugInfo && !flipbook->IsCapturing())
        DrawDebugInfo(dc, t0);

    // Without a back buffer there is no swap to complete the image, so glFinish waits here until
    // GL has carried out the commands. A double-buffered context waits only when the render
    // settings ask for it.
    if (!doubleBuffered || m_viewSettings.GetRenderSettings().GetFinishBeforeSwap())
        glFinish();
    if (!noSwap)
        rc->SwapBuffers(false);
    // The capture is closed only now, when the whole scene is in it, and the stored frame is then
    // drawn in its place. If that fails, the draw has already been counted and m_bDrawn is true,
    // but the timings below keep their earlier values.
    if (flipbook->IsCapturing() && m_animationControl.GetNumImages() > 1)
    {
        flipbook->EndCapture(rc, false);
        if (!flipbook->DrawFrame(rc, m_animationControl.GetCurrentImage(),
                                 m_animationControl.IsAnimationRunning()))
            return false;
    }
    // The draw time runs from entry to here and so includes the swap. The scene time covers just
    // what DrawScene measured, summed over both eyes in stereo, and is 0 when the flipbook
    // supplied the image.
    m_iLastDrawStart = t0;
    m_iLastDrawTime = XJGetTimeMs() - t0;
    m_iLastSceneTime = sceneMs;
    // The move advances one step per draw, so a running move has to ask for the next draw itself.
    // Without this the camera would stand still part-way until something else caused a redraw.
    if (m_navigationCube.IsMoving())
        RequestRedraw(false);
    return true;
}

// Runs DrawScene once for eye 0 and once for eye 1. The times are added to *sceneMs, so the caller
// must pass a valid pointer to a value that starts at 0, as Draw does. In side-by-side mode each
// eye is drawn between the pair's own begin and end calls, and DrawBoth shows the two together at
// the end.
bool XJView::DrawStereoEyes(XJDrawContext* context, bool sideBySide, bool interruptible,
                            int* sceneMs)
{
    XJRenderContext* rc = context->GetRenderContext();
    XJSideBySideStereo* pair = sideBySide ? context->GetSideBySideStereo() : nullptr;
    // False for a stereo context whose stereo is switched off. The loop still draws both eyes
    // then, and BeginEye gets this flag to tell the cases apart.
    const bool withEyes = m_pStereo->IsEnabled() || sideBySide;
    if (pair)
    {
        // Each eye image is half the viewport wide.
        const int width = m_aiViewport[2] / 2;
        const int height = m_aiViewport[3];
        const XJIntPair size = pair->GetSize();
        // Init runs only when the size has changed, so a view of constant size does not set up its
        // eye images again for each frame.
        if ((size.first != width || size.second != height) && !pair->Init(rc, width, height))
            return false;
    }
    XJFrameSet* frameSet = GetCurrentFrameSet();
    for (int eye = 0; eye < 2; ++eye)
    {
        if (pair)
            pair->BeginEye(rc, eye == 0);
        m_pStereo->BeginEye(eye, this, context, withEyes);
        int eyeMs = 0;
        const bool ok = DrawScene(context, interruptible, &eyeMs);
        // The end calls come before the test of ok and in the reverse order of the begin calls, so
        // an interrupted eye leaves neither the stereo nor the side-by-side state open.
        m_pStereo->EndEye(context);
        if (pair)
            pair->EndEye(rc);
        if (!ok)
            return false;
        // The synchronised frame sets selected their own display lists.
        if (frameSet && m_syncFrameSets.GetNumItems() > 0)
            frameSet->UpdateDisplayLists(context, false);
        *sceneMs += eyeMs;
    }
    glFlush();
    // Goes back to the buffer used outside the eye passes. In a stereo context GL_BACK stands for
    // the left and the right back buffer together. This has to happen before DrawBoth, which puts
    // the eye images on the view.
    glDrawBuffer(rc->IsDoubleBuffered() ? GL_BACK : GL_FRONT);
    if (pair)
        pair->DrawBoth(rc);
    return true;
}

// The full class is known here through its header, so delete runs the destructor. Deleting through
// a mere forward declaration would be undefined for a class with a destructor that does work,
// which is why the view's smart pointers use this deleter.
void XJView::OwnedDeleter::operator()(XJDropShadow* shadow) const
{
    delete shadow;
}

void XJView::OwnedDeleter::operator()(XJStereo* stereo) const
{
    delete stereo;
}

// Makes both objects or neither. The nothrow form returns null when memory runs out; the stereo
// object is then not tried without a shadow, and a shadow without stereo is dropped again. Both
// are handed the address of m_viewSettings, a member of this view. This must have succeeded before
// Draw or GetDropShadow is used.
bool XJView::MakeStereoAndShadow()
{
    m_pDropShadow.reset(new (std::nothrow) XJDropShadow(&m_viewSettings));
    m_pStereo.reset(m_pDropShadow ? new (std::nothrow) XJStereo : nullptr);
    if (!m_pStereo)
    {
        m_pDropShadow.reset();
        return false;
    }
    m_pStereo->SetOwner(&m_viewSettings);
    return true;
}

// Dereferences without a test, so it may be called only on a view whose MakeStereoAndShadow has
// succeeded. The property code asks IsComplete first for this reason.
XJDropShadow& XJView::GetDropShadow()
{
    return *m_pDropShadow;
}

const XJDropShadow& XJView::GetDropShadow() const
{
    return *m_pDropShadow;
}

// Has three outcomes. False is a failure. True with *drawn set means that the stored image has
// been drawn and the scene can be skipped. True with *drawn clear means that the scene must be
// drawn, either because the flipbook does not apply or because a capture for this image has just
// begun.
bool XJView::DrawFromFlipbook(bool* drawn, bool invalidate)
{
    *drawn = false;
    XJFlipbookAnimation* flipbook = m_pDrawContext->GetFlipbookAnimation();
    const int images = m_animationControl.GetNumImages();
    // The flipbook is passed over while the user navigates, since the stored images show another
    // camera, and also when it is inactive, when no animation runs, when there are fewer than two
    // images and on the first draw of the view.
    if (m_pNavigationHandler->IsNavigating() || !flipbook->IsActive() ||
        !m_animationControl.IsAnimationRunning() || images <= 1 || m_iDrawCount == 0)
        return true;
    XJRenderContext* rc = m_pDrawContext->GetRenderContext();
    // One image per animation image (a particle trace's frames have one per
    // step) at the viewport's size.
    const XJIntPair size = flipbook->GetSize();
    // A different count or size calls for a new set-up, for example 10 stored images when the
    // animation now has 12. When both still match, the storage is kept and a change of camera or
    // light only marks its images as outdated.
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
    const int i = m_animationControl.GetCurrentImage();
    const XJFrameSet* frameSet = GetCurrentFrameSet();
    // Takes the later of the view's and the frame set's stamps: a view at 7 with a frame set at 12
    // gives 12. An image captured under 12 is asked for with 12 again until one of the two moves
    // past that, and it is then captured anew.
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
    flipbook->BeginCapture(rc, i, stamp);
    m_pDrawContext->ResetDisplayListCache();
    return true;
}

// Undoes the scaling part of DrawScene and may be called only when that part ran, since it pops
// one matrix level. The modelview matrix is read back after the pop; before it, the context would
// go on with the scaled matrix.
void XJView::PopModelScale(XJDrawContext* context, bool normalizeWasOn)
{
    glPopMatrix();
    context->SetNormalize(normalizeWasOn);
    context->ReadModelviewMatrix();
    context->SetModelMatrix(nullptr);
}

// Draws one complete image, for the whole view or for one eye: background, model with its shadow,
// crosses and cube, then overlays. It returns false for a null context or an interrupted frame
// set. The matrix stack has its entry depth again on each way out, which the second eye relies on.
bool XJView::DrawScene(XJDrawContext* context, bool interruptible, int* sceneMs)
{
    // Set first, so that the early returns report no scene time instead of whatever the caller had
    // in the variable.
    if (sceneMs)
        *sceneMs = 0;
    if (!context)
        return false;
    XJFrameSet* frameSet = GetCurrentFrameSet();
    // Before anything is drawn, even when a plot will cover the scene: what
    // the frame set updates for the frame (plot markers) shows this time.
    if (frameSet)
        frameSet->OnDrawScene(m_currentFrame);
    const XJBackground& background = m_viewSettings.GetBackground();
    // A frame set without frames counts as no scene, unless the view is told to draw empty frame
    // sets.
    const bool noScene = !frameSet || (frameSet->GetNumFrames() == 0 && !m_bDrawEmptyFrameSet);
    // With nothing to show, the view gets a plain clear in its own colour and is finished: no
    // logo, texts or border are drawn.
    if (noScene && GetNumPlots() == 0)
    {
        context->Clear(&background.GetEmptyViewColor());
        return true;
    }
    // Texts, logo and frame information unless a plot hides them; the
    // plots over everything, then the view's viewport and projection again.
    auto drawOverlays = [&](bool hidden)
    {
        // A logo that belongs behind the model is left out here because it was drawn right after
        // the background. The plots and the border below are drawn whether or not a plot hides the
        // scene.
        if (!hidden)
        {
            m_viewTexts.Draw(*context);
            if (m_logo.GetPosition() != XJViewLogo::kBehindModel)
                m_logo.Draw(*context);
            DrawFrameInfo(context);
        }
        if (DrawPlots(context))
            SetupProjection(context, true);
        if (m_bShowBorder)
            DrawBorder(context);
        return true;
    };

    if (background.IsSingleColor())
    {
        context->Clear(&background.GetCenterColor());
    }
    else
    {
        context->Clear(nullptr);
        m_viewSettings.GetBackground().Draw(*context);
    }
    if (m_logo.GetPosition() == XJViewLogo::kBehindModel)
        m_logo.Draw(*context);

    const bool hide = PlotHidesScene();
    // The two reasons to stop here differ in what follows. An opaque plot over everything also
    // suppresses the texts and the logo. A view that merely has no scene passes false to
    // drawOverlays and keeps them beside its plots.
    if (noScene || hide)
    {
        if (frameSet)
            frameSet->OverlayHook(m_currentFrame, true, hide);
        return drawOverlays(hide);
    }
    m_pLighting->Apply(context);
    // GL transforms a light's position by the modelview matrix that is current when the light is
    // set. This call comes before the navigation matrix and the second one, with true, after it
    // and after the model scaling, so neither may move across those matrices.
    m_pLighting->ApplyLightSources(context, false);
    glPushMatrix();
    ApplyNavigationMatrix(context);

    const bool scaled = HasModelScaling();
    // Read before the scaling switches normalising on, so that PopModelScale can put the earlier
    // state back.
    const bool normalizeWasOn = context->GetCachedState(XJDrawContext::kNormalize) == 1;
    if (scaled)
    {
        // Scaling the modelview matrix changes the length of the normals as well, and lighting
        // computed with them would come out too bright or too dark. Normalising brings them back
        // to length one. The extra push means two matrix levels to pop when scaled and one
        // otherwise.
        context->SetNormalize(true);
        glPushMatrix();
        XJMatrix4 scale;
        GetModelScaleMatrix(scale);
        glMultMatrixf(scale.m);
        context->SetModelMatrix(&scale);
        context->ReadModelviewMatrix();
    }
    m_pLighting->ApplyLightSources(context, true);
    m_viewSettings.GetFog().Apply(*context, &background, m_fFar);

    // The measured time starts after lights and fog are set up. It covers the shadow quad, the
    // current frame set and the synchronised ones with their legends, but not the markers and
    // overlays.
    const int t1 = XJGetTimeMs();
    const bool shadowOn = m_pDropShadow->IsEnabled();
    if (shadowOn)
        m_pDropShadow->DrawShadowQuad(context);
    const XJFramePosition position = xjview_draw::PositionOf(m_currentFrame);
    // When this is true, DrawSynchronisedFrameSets follows with one row of legends for all the
    // frame sets, and it passes the same flag as true to each frame set it draws.
    const bool hasSync = m_syncFrameSets.GetNumItems() > 0;
    const XJLegendLayoutView layout = GetLegendLayoutView(context);
    frameSet->SetLegendLayoutView(&layout);
    const bool ok = frameSet->Draw(context, &m_viewSettings, &position, hasSync, interruptible,
                                   m_pNavigationHandler->IsNavigating());
    // The layout is a local variable handed over by address, so the frame set must let go of it
    // before this function returns.
    frameSet->SetLegendLayoutView(nullptr);
    DrawSynchronisedFrameSets(context, m_currentFrame, interruptible);
    // Fog ends with the frame sets, so the rotation point, the origin cross and the overlays keep
    // their full colours at any distance.
    context->SetFog(false);
    // Only an interruptible draw takes false as a reason to stop; otherwise the rest of the image
    // is still drawn. The clean-up follows the nesting: first the scale matrix if there is one,
    // then the navigation matrix, then the shadow's closing call, which the normal path makes too.
    if (!ok && interruptible)
    {
        if (scaled)
            PopModelScale(context, normalizeWasOn);
        glPopMatrix();
        if (shadowOn)
            m_pDropShadow->AfterSceneHook(context);
        return false;
    }
    if (sceneMs)
        *sceneMs = XJGetTimeMs() - t1;
    const bool clipModel = shadowOn && m_pDropShadow->GetClipModel();
    // Plane 0 also cuts the rotation point, the locators and the origin cross. It goes off again
    // before the cube and the overlays, which are not part of the model.
    if (clipModel)
        m_pDropShadow->SetClipPlane(0, context, true);

    if (m_viewSettings.GetShowRotationPoint())
    {
        context->SetLighting(true);
        context->SetColorMaterial(true);
        const unsigned char white[3] = {255, 255, 255};
        context->SetColor3ub(white);
        context->DrawMarkerAt(m_pNavigationHandler->GetRotationPoint(), 12, true, 0.01f);
    }
    DrawLocators(context);
    const XJColor textColor = m_viewSettings.GetDrawSettingsObject().GetTextColor();
    // The origin cross stands in the model, so it is drawn under the navigation and scale
    // matrices. The fixed cross keeps its place in the view and comes after both have been popped.
    m_axisCross.DrawOrigin(*context, textColor);
    if (clipModel)
        m_pDropShadow->SetClipPlane(0, context, false);
    if (shadowOn)
        m_pDropShadow->AfterSceneHook(context);
    if (m_navigationCube.IsEnabled())
        m_navigationCube.Draw(*context);
    if (scaled)
        PopModelScale(context, normalizeWasOn);
    glPopMatrix();
    m_axisCross.DrawFixed(*context, textColor);
    return drawOverlays(false);
}

bool XJView::SetTimeOfSynchronisedFrameSets(const XJFrameRef& ref, float time)
{
    // Works on a copy, so the caller's reference, which is m_currentFrame when Draw calls this,
    // keeps its own frame index.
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

// Draws the other frame sets at the current frame's index and then one shared row of legends.
// Without synchronised frame sets it returns at once and draws no legends. Null and blocked frame
// sets are passed over.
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
        // A fresh copy for each frame set, so a short one does not hold back the next. Index 9
        // with sets of 12, 5 and 8 frames draws the frames 9, 4 and 7.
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

// Works in two passes, because each legend is told the total when it is drawn. With two legends in
// the current frame set and one in a synchronised one, the total is 3; the first set draws the
// numbers 0 and 1, the second the number 2.
bool XJView::DrawLegends(XJDrawContext* context)
{
    XJFrameSet* current = GetCurrentFrameSet();
    if (!current || !m_viewSettings.GetShowLegend() || !context)
        return true;
    // One row of legends over the current and the synchronised frame sets.
    const int n = m_syncFrameSets.GetNumItems() + 1;
    std::vector<XJOArray<XJColorLegend*>> lists(static_cast<size_t>(n));
    int total = 0;
    for (int k = 0; k < n; ++k)
    {
        // Index 0 is the current frame set and index k the synchronised one at k - 1. The second
        // loop has to use the same mapping, or the lists would be drawn with the wrong frame set's
        // settings.
        XJFrameSet* frameSet = k == 0 ? current : m_syncFrameSets[k - 1];
        if (frameSet)
            frameSet->GetLegendsToDraw(lists[k]);
        total += lists[k].GetNumItems();
    }
    const XJColor textColor = m_viewSettings.GetDrawSettingsObject().GetTextColor();
    const XJLegendLayoutView layout = GetLegendLayoutView(context);
    int first = 0;
    for (int k = 0; k < n; ++k)
    {
        XJFrameSet* frameSet = k == 0 ? current : m_syncFrameSets[k - 1];
        // A null frame set collected nothing in the first pass, so leaving without raising first
        // does not shift the numbers.
        if (!frameSet)
            continue;
        if (context->BeginOverlay2D())
        {
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            context->SelectFrameSetDisplayLists(frameSet->GetID());
            for (int i = 0; i < lists[k].GetNumItems(); ++i)
                xjview_draw::LegendWithSettings(frameSet, lists[k][i], context, first + i, total,
                                                textColor, &layout);
            // Legends placed by hand stand where they were put, as the
            // frame set draws them when it draws its own legends.
            frameSet->DrawPositionedLegends(context, textColor);
            context->EndOverlay2D();
        }
        // Raised even when the overlay could not be started, so the legends of the following frame
        // sets keep their places in the row.
        first += lists[k].GetNumItems();
    }
    return true;
}

// Texts over the scene: screen coordinates, no depth, the view's text colour.
bool XJView::BeginTextOverlay(XJDrawContext* context)
{
    // On false nothing has been changed and EndTextOverlay must not be called; after true it must
    // be called once.
    if (!context->BeginOverlay2D())
        return false;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With the test off the model cannot cover the text, and with the mask off the text leaves no
    // depth that would hide what is drawn later.
    context->SetDepthTest(false);
    context->SetDepthMask(false);
    const XJColor& textColor = m_viewSettings.GetDrawSettingsObject().GetTextColor();
    const unsigned char rgb[3] = {textColor.r, textColor.g, textColor.b};
    context->SetColor3ub(rgb);
    context->SetLighting(false);
    return true;
}

void XJView::EndTextOverlay(XJDrawContext* context)
{
    // Switches both on outright instead of going back to saved values, so the overlay belongs
    // where depth test and depth writing are on.
    context->SetDepthTest(true);
    context->SetDepthMask(true);
    context->EndOverlay2D();
}

// Gathers the room taken by the fixed cross, the cube and the title lines, so that the legends can
// be placed clear of them. With a null context the title height keeps its default, because
// measuring it needs a font.
XJLegendLayoutView XJView::GetLegendLayoutView(XJDrawContext* context) const
{
    XJLegendLayoutView layout;
    const XJAxisCross& axes = m_axisCross;
    layout.showFixedAxisCross = axes.GetShowFixed();
    layout.axisCrossHeight = axes.GetFixedAnchorSize()[1];
    layout.navigationCubeEnabled = m_navigationCube.IsEnabled();
    layout.navigationCubeAnchor = m_navigationCube.GetAnchor();
    layout.navigationCubeHeight = m_navigationCube.GetViewportSize()[1];
    layout.navigationCubeOffsetY = m_navigationCube.GetAnchorOffset()[1];
    // The title and the case line below it hang from the top edge, one
    // line of font 5 each (DrawFrameInfo); the legends start below both.
    const bool title = m_viewSettings.GetShowTitle() && !m_title.IsBlank();
    const bool description = m_viewSettings.GetShowDescription() && !m_description.IsBlank();
    if (context && (title || description))
    {
        // Font 5 is selected just for measuring and the earlier font is put back, since this runs
        // in the middle of a draw. At a text height of 18, title and description together give 36
        // and one of them alone gives 18.
        const int font = context->GetFontIndex();
        context->SetFontIndex(5);
        if (XJBitmapFont* bitmap = context->GetCurrentFont())
            layout.titleHeight = float((title ? 1 : 0) + (description ? 1 : 0)) *
                                 float(bitmap->GetTextHeight(XJString("ViewTitle")));
        context->SetFontIndex(font);
    }
    return layout;
}

// Writes into two corners: title and description from the top left downwards, state information
// and frame number from the bottom left upwards. The info box draws itself before the text overlay
// is opened.
bool XJView::DrawFrameInfo(XJDrawContext* context)
{
    if (!context || (!m_infoBox.GetShow() && !m_viewSettings.GetShowTitle() &&
                     !m_viewSettings.GetShowStateInfo()))
        return true;
    if (m_infoBox.GetShow())
        m_infoBox.Draw(*context);
    if (!BeginTextOverlay(context))
        return false;

    const bool title = m_viewSettings.GetShowTitle() && !m_title.IsBlank();
    const bool description = m_viewSettings.GetShowDescription() && !m_description.IsBlank();
    if (title || description)
    {
        context->SetFontIndex(5);
        XJBitmapFont* font = context->GetCurrentFont();
        // Here y counts from the bottom edge. In a view 600 high it starts at 590, and a font with
        // an ascent of 12 puts the title's baseline at 578. Without a title y does not move, so
        // the description takes the first line.
        float y = float(m_aiViewport[3] - 10);
        // Texts hang from their top-left corner.
        if (title)
        {
            context->DrawText2D(m_title, 15.0f, y - float(font->GetAscent()));
            y -= float(font->GetTextHeight(XJString(" ")));
        }
        if (description)
            context->DrawText2D(m_description, 15.0f, y - float(font->GetAscent()));
    }

    const XJFrame* frame = GetCurrentFrame();
    const bool stateInfo = m_viewSettings.GetShowStateInfo();
    const bool frameNumber = m_viewSettings.GetShowFrameNumber();
    if (frame && GetCurrentFrameSet() && (stateInfo || frameNumber))
    {
        context->SetFontIndex(2);
        XJBitmapFont* font = context->GetCurrentFont();
        const float d = float(font->GetTextHeight(XJString("A")));
        // Clear of the fixed axis cross and of a cube in the same corner.
        float x = 15.0f;
        // A cross 80 wide moves the text to 95. A cube in this corner replaces that value and does
        // not add to it: offset 10 and width 100 give 125.
        if (m_axisCross.GetShowFixed())
            x = 15.0f + float(m_axisCross.GetFixedAnchorSize()[0]);
        if (m_navigationCube.IsEnabled() && m_navigationCube.GetAnchor() == 2)
            x = float(m_navigationCube.GetAnchorOffset()[0] +
                      m_navigationCube.GetViewportSize()[0] + 15);
        float y = 10.0f;
        const XJDataState* state = frame->GetDataState();
        const XJDataStateInfo* info = state ? state->GetStateInfo() : nullptr;
        if (stateInfo && info)
        {
            // Type 1 shows the name, or the reference value if there is no name; 2 shows the
            // value, 3 the name and 4 both. With a line height of 14 the name stands at 10 and the
            // value above it at 26, while a value without a name takes the line at 10.
            const int t = m_viewSettings.GetStateInfoType();
            bool named = false;
            if ((t == 1 || t == 3 || t == 4) && !info->m_sName.IsBlank())
            {
                context->DrawText2D(info->m_sName, x, 10.0f);
                named = true;
                y = 10.0f + d + 2.0f;
            }
            // A reference value above 2.99e38 counts as not set and is not printed.
            if ((t == 2 || t == 4 || (t == 1 && !named)) && !(info->m_fReferenceValue > 2.99e38f) &&
                info->m_refType != 3)
            {
                // The ~ operator turns an XJString into the character pointer that %s needs.
                context->DrawText2D(XJString::Format("%s: %g  ", ~info->GetReferenceTypeName(),
                                                     double(info->m_fReferenceValue)),
                                    x, y);
                y += d + 2.0f;
            }
        }
        const int n = m_animationControl.GetNumImages();
        const int i = m_animationControl.GetCurrentImage();
        if (frameNumber && n > 1 && i >= 0)
        {
            const XJString label("Frame: ");
            context->DrawText2D(label, x, y);
            // Room is kept for as many digits as the total has, and the number is set flush right
            // in it, so the slash stands still while the animation plays. A total of 120 gives
            // three digits, and image 7 is pushed right against "/120". The width is reckoned with
            // the digit 0.
            int digits = 1;
            for (int k = n; k >= 10; k /= 10)
                ++digits;
            x += float(font->GetTextWidth(label) + font->GetTextWidth(XJString("0")) * digits);
            const XJString number = XJString::Format("%d", i + 1);
            context->DrawText2D(number, x - float(font->GetTextWidth(number)), y);
            context->DrawText2D(XJString::Format("/%d", n), x, y);
        }
    }
    EndTextOverlay(context);
    return true;
}

// Runs after the scene and after the count was raised, so the values are those of the image just
// drawn. The draw time it prints ends here and does not include the swap.
bool XJView::DrawDebugInfo(XJDrawContext* context, int startMs)
{
    if (!context || !BeginTextOverlay(context))
        return false;
    context->SetFontIndex(0);

    const XJFrameRef& ref = m_currentFrame;
    const XJFrameSet* frameSet = GetCurrentFrameSet();
    const XJCorvexAPIInstance* instance = XJAPIGetInstance();
    const XJVector eye = context->GetEyePosition();
    XJVector up(0.0f, 0.0f, 0.0f);
    context->GetUpVector(up);
    const XJVector& rotation = m_pNavigationHandler->GetRotationPoint();
    float horizontal = 0.0f;
    const float vertical = GetFieldOfView(&horizontal);
    XJStringArray lines;
    lines.Add(XJString::Format("Draw count: %d", m_iDrawCount));
    lines.Add(XJString::Format("Curr. FS / F: %d / %d", ref.frameSetIndex, ref.frameIndex));
    // The id is asked for only when the reference is valid and a frame set exists; otherwise the
    // line shows -1.
    lines.Add(XJString::Format("Curr. FS ID: %d", IsValidFrameRef(ref.frameSetIndex, ref.frameIndex) &&
                                                          frameSet
                                                      ? frameSet->GetID()
                                                      : -1));
    lines.Add(XJString::Format("#FrameSets: %d", m_frameSets.GetNumItems()));
    lines.Add(XJString::Format("ViewTitle: %s", ~GetTitle()));
    lines.Add(XJString::Format("AppName: %s", ~XJAPIGetAppName()));
    lines.Add(XJString::Format("InstanceID: %d", instance ? instance->GetInstanceID() : -1));
    lines.Add(XJString::Format("View ID: %d", m_iID));
    lines.Add(XJString::Format("Active View ID: %d",
                               m_pViewManager ? m_pViewManager->GetCurrentViewID() : -1));
    lines.Add(XJString::Format("Draw time (approx.): %d", XJGetTimeMs() - startMs));
    lines.Add(XJString::Format("Clip pl: %g - %g", double(m_fNear), double(m_fFar)));
    lines.Add(XJString::Format("Frust (l,b): %g - %g", double(m_afFrustum[0]),
                               double(m_afFrustum[1])));
    lines.Add(XJString::Format("Frust (r,t): %g - %g", double(m_afFrustum[2]),
                               double(m_afFrustum[3])));
    lines.Add(XJString::Format("Zoom factor: %g", double(m_pNavigationHandler->GetZoomFactor())));
    lines.Add(XJString::Format("Eye: <%g,%g,%g>", double(eye.x), double(eye.y), double(eye.z)));
    lines.Add(XJString::Format("RotPoint: <%g,%g,%g>", double(rotation.x), double(rotation.y),
                               double(rotation.z)));
    lines.Add(XJString::Format("FOV y: %gdeg (x: %gdeg)", double(vertical), double(horizontal)));
    lines.Add(XJString::Format("VP size: x:%d, y:%d", m_aiViewport[2], m_aiViewport[3]));
    lines.Add(XJString::Format("Up: <%g,%g,%g>", double(up.x), double(up.y), double(up.z)));
    // A time above 2.99e38 means that none is set, and both particle trace lines are then left
    // out.
    if (!(ref.time > 2.99e38f))
    {
        lines.Add(XJString::Format("PT Time: %g", double(ref.time)));
        if (const XJFrame* frame = GetCurrentFrame())
        {
            XJFloatRange interval;
            frame->GetParticleTraceTimeRange(interval);
            lines.Add(XJString::Format("F PT int: %g - %g", double(interval.min), double(interval.max)));
        }
    }
    // The column starts 170 pixels from the right edge and goes down 10 per line: in a view of 800
    // by 600 the first line is at 630, 590 and the second at 630, 580.
    const float x = float(m_aiViewport[2] - 170);
    float y = float(m_aiViewport[3] - 10);
    for (int i = 0; i < lines.GetNumItems(); ++i, y -= 10.0f)
        context->DrawText2D(lines[i], x, y);
    EndTextOverlay(context);
    return true;
}

bool XJView::DrawBorder(XJDrawContext* context)
{
    if (!context || !context->BeginOverlay2D())
        return false;
    const int w = m_iBorderWidth;
    // GL centres a line on its coordinates, so each line is moved inwards by half its width to lie
    // wholly in the viewport. A width of 4 gives 2, and the bottom line then covers 0 to 4. An odd
    // width of 3 gives 1.
    const int h = w / 2;
    const float W = static_cast<float>(m_aiViewport[2]);
    const float H = static_cast<float>(m_aiViewport[3]);
    const float fh = static_cast<float>(h);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    context->SetLighting(false);
    context->SetDepthTest(false);
    context->SetLineWidth(w);
    context->SetColor3ub(m_aBorderColor);
    // The four lines run over the full width or height, so they overlap in the corners and leave
    // no gap there.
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
    // Depth test and line width go back to on and 1, so what is drawn after the border does not
    // inherit its settings.
    context->SetDepthTest(true);
    context->SetLineWidth(1);
    context->EndOverlay2D();
    return true;
}
