// How a frame set draws the view's current frame: its display lists and
// buffer records in the draw context, the frame, and the legends over it.
#include "XJOFrameSet.h"
#include "XJOPrimitives.h"

#include "XJOAnnotations.h"

#include "XJOAllocation.h"
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODataImageManager.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOFrameSetViewer.h"
#include "XJOIdArrays.h"
#include "XJOPart.h"
#include "XJORGBImage.h"
#include "XJORenderContext.h"
#include "XJOOpenGLLighting.h"
#include "XJOViewSettings.h"

#include <GL/gl.h>
#include <new>

namespace XJFrameSetDrawImpl
{

// Non-highlighted parts step back only while something is highlighted.
bool AnythingHighlighted(const XJFrameSet& frameSet, const XJFrame* frame)
{
    for (int i = 0; i < frameSet.GetNumPartAttributes(); ++i)
    {
        const XJFrameSetPartAttributes* attributes = frameSet.GetPartAttributes(i);
        if (attributes && attributes->m_draw.m_bHighlight)
            return true;
    }
    if (frame)
        for (int i = 0; i < frame->GetNumParts(); ++i)
        {
            const XJPart* part = frame->GetPart(i);
            if (part && part->HasHighlightItems())
                return true;
        }
    return false;
}

void CompileLegendTexture(XJColorLegend& legend)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    legend.SetupTexture(maxSize);
    const XJRGBImage* image = legend.GetTextureImage();
    if (!image || !image->GetDataConst())
        return;
    const XJIntPair size = image->GetSize();
    const GLenum format = image->GetBytesPerPixel() == 4 ? GL_RGBA : GL_RGB;
    // Fringe colours must come out exactly as the table has them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), size.first, size.second, 0, format,
                 GL_UNSIGNED_BYTE, image->GetDataConst());
}

// Resizes the array to n lists when it holds another number; true when it
// was rebuilt (every item must then be compiled).
bool SizeLists(XJDisplayListArray& lists, int n)
{
    if (lists.GetNumLists() == n)
        return false;
    lists.DeleteLists();
    if (n > 0 && lists.SetNumLists(n))
        lists.GenerateLists();
    return true;
}

bool AnyPartDrawsContours(const XJFrameSet& frameSet)
{
    for (int i = 0; i < frameSet.GetNumPartAttributes(); ++i)
    {
        const XJFrameSetPartAttributes* a = frameSet.GetPartAttributes(i);
        if (a && a->m_fringes.m_bContourLines)
            return true;
    }
    return false;
}

bool Eligible(const XJColorLegend* legend)
{
    return legend && !legend->NeedsColorTables() && XJColorLegend::GetDisplayMode(legend) != 2;
}

void SetWhite(XJDrawContext* dc)
{
    const unsigned char white[3] = {255, 255, 255};
    dc->SetColor3ub(white);
}

} // namespace XJFrameSetDrawImpl

bool XJFrameSet::UpdateFrameSetContext(XJDrawContext* dc)
{
    if (!dc)
        return false;
    XJFrameSetCtxObj* context = dc->FindFrameSetContext(m_iID);
    if (!context)
    {
        context = new (std::nothrow) XJFrameSetCtxObj(m_iID);
        if (!context || !dc->AddFrameSetContext(context))
            return false;
    }
    const XJFrame* first = GetNumFrames() > 0 ? GetFrame(0) : nullptr;
    return context->SetNumParts(dc->GetRenderContext(), first ? first->GetNumParts() : 0);
}

bool XJFrameSet::UpdateDisplayLists(XJDrawContext* dc, bool force)
{
    using namespace XJFrameSetDrawImpl;
    if (!dc)
        return false;
    if (!dc->SelectFrameSetDisplayLists(m_iID))
    {
        dc->AddFrameSetDisplayLists(m_iID);
        if (!dc->SelectFrameSetDisplayLists(m_iID))
            return false;
    }
    XJFrameSetDisplayLists* lists = dc->GetCurrentFrameSetDisplayLists();
    if (!lists)
        return false;

    const int numMaterials = GetNumPartAttributes();
    bool all = SizeLists(lists->m_materialLists, numMaterials) || force;
    // A material sent while colour material is on switches it off and on
    // again; compiled into a list, that would switch colour material on
    // wherever the list is called, behind the draw context's back.
    const bool colorMaterial = glIsEnabled(GL_COLOR_MATERIAL) == GL_TRUE;
    if (colorMaterial)
        glDisable(GL_COLOR_MATERIAL);
    for (int i = 0; i < numMaterials && i < lists->m_materialLists.GetNumLists(); ++i)
    {
        const XJFrameSetPartAttributes* a = GetPartAttributes(i);
        const int word = a ? a->m_material.m_iChangeCount : -1;
        if (!a || (!all && lists->m_materialLists.GetListWord(i) == word))
            continue;
        if (lists->m_materialLists.GetUseDisplayLists())
        {
            glNewList(lists->m_materialLists.GetListID(i), GL_COMPILE);
            XJPart::ApplyMaterial(a->m_material);
            glEndList();
        }
        lists->m_materialLists.SetListWord(i, word);
    }
    if (colorMaterial)
        glEnable(GL_COLOR_MATERIAL);

    const int numLegends = m_pColorLegendHandler->GetNumLegends();
    all = SizeLists(lists->m_legendTextureLists, numLegends) || force;
    for (int i = 0; i < numLegends && i < lists->m_legendTextureLists.GetNumLists(); ++i)
    {
        XJColorLegend* legend = m_pColorLegendHandler->GetLegend(i);
        if (!legend || legend->NeedsColorTables())
            continue;
        const int word = legend->GetTextureStamp();
        if (!all && lists->m_legendTextureLists.GetListWord(i) == word)
            continue;
        if (lists->m_legendTextureLists.GetUseDisplayLists())
        {
            // The pixel store is no list state: the rows are unpacked while
            // the list is compiled, and whoever unpacks next finds the
            // alignment they had.
            GLint alignment = 4;
            glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glNewList(lists->m_legendTextureLists.GetListID(i), GL_COMPILE);
            CompileLegendTexture(*legend);
            glEndList();
            glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        }
        lists->m_legendTextureLists.SetListWord(i, word);
        dc->ResetDisplayListCache();
    }

    // One list per image of the data image manager, list i for the image at
    // position i: whoever binds an image by its manager index (textured
    // parts, the navigation cube's faces) finds it loaded. Another list of
    // images rebuilds them all.
    const XJDataImageManager* images = GetImageManager();
    const int numImages = images ? images->GetNumImages() : 0;
    const int imagesStamp = images ? images->GetChangeCount() : 0;
    XJDisplayListArray& imageLists = lists->m_imageTextureLists;
    all = SizeLists(imageLists, numImages) || force;
    all = imageLists.m_iSourceStamp != imagesStamp || all;
    imageLists.m_iSourceStamp = imagesStamp;
    for (int i = 0; i < numImages && i < imageLists.GetNumLists(); ++i)
    {
        const XJRGBImage* image = images->GetImage(i);
        if (!image)
            continue;
        const int word = image->GetChangeCount();
        if (!all && imageLists.GetListWord(i) == word)
            continue;
        if (imageLists.GetUseDisplayLists())
        {
            glNewList(imageLists.GetListID(i), GL_COMPILE);
            XJImageBuildMipmaps(image);
            glEndList();
        }
        imageLists.SetListWord(i, word);
        dc->ResetDisplayListCache();
    }
    return true;
}

int XJFrameSet::GetFringeColorMode() const
{
    bool resultFringes = false;
    for (int i = 0; i < GetNumPartAttributes(); ++i)
    {
        const XJFrameSetPartAttributes* a = GetPartAttributes(i);
        if (!a)
            continue;
        const int type = a->m_fringes.m_iFringesType;
        if (type == 2)
            return 1;
        if (!a->m_fringes.m_bDrawFringeColors)
            continue;
        if (type == 3)
        {
            if (m_pFrameGenerator->GetItemColorSource() != 2)
                return 1;
            if (m_pFrameGenerator->GetFringeResultID() != XJResultID())
                resultFringes = true;
        }
        else if (type == 0 || type == 1)
            resultFringes = true;
    }
    return resultFringes ? 0 : 2;
}

void XJFrameSet::GetLegendsToDraw(XJOArray<XJColorLegend*>& list) const
{
    using namespace XJFrameSetDrawImpl;
    list.SetSize(0);
    auto append = [&list](XJColorLegend* legend)
    {
        if (legend->GetAutoPlacement())
        {
            const int n = list.GetNumItems();
            if (list.SetSize(n + 1))
                list[n] = legend;
        }
    };
    const int mode = GetFringeColorMode();
    XJResultID none;
    XJColorLegend* partLegend = m_pColorLegendHandler->FindLegend(XJColorLegend::kPartLegend, none);
    if (Eligible(partLegend) && (mode == 2 || partLegend->GetDisplayMode() == 1))
        append(partLegend);
    XJColorLegend* itemLegend = m_pColorLegendHandler->FindLegend(XJColorLegend::kItemLegend, none);
    if (Eligible(itemLegend) && (mode == 1 || itemLegend->GetDisplayMode() == 1))
        append(itemLegend);

    XJResultIDArray all;
    XJResultIDArray derived;
    GetLegendResultIDs(all, true);
    GetLegendResultIDs(derived, false);
    all.Sort(false);
    const XJResultID fringe = m_pFrameGenerator->GetFringeResultID();
    const XJResultID contour = m_pFrameGenerator->GetContourResultID();
    const bool contours = AnyPartDrawsContours(*this);
    for (int i = 0; i < all.GetNumItems(); ++i)
    {
        const XJResultID r = all.Get(i);
        XJColorLegend* legend = m_pColorLegendHandler->FindLegend(XJColorLegend::kResultLegend, r);
        if (!Eligible(legend))
            continue;
        const bool isFringe = r == fringe;
        const bool isContour = r == contour;
        if ((isFringe && mode == 0) || derived.Find(r) >= 0 || (isContour && contours) ||
            (!isFringe && !isContour) || legend->GetDisplayMode() == 1)
            append(legend);
    }
}

bool XJFrameSet::GetLegendRect(XJDrawContext* dc, const XJLegendLayoutView* view, int legendType,
                               const XJResultID& resultID, float position[2], float size[2],
                               bool* onLeft)
{
    // The caller's ID stays as given; only the look-up takes the fringe
    // result for an undefined one.
    XJResultID id = resultID;
    XJColorLegend* legend = GetColorLegend(legendType, id);
    if (!legend)
        return false;
    if (!legend->GetAutoPlacement())
    {
        legend->GetPosition(&position[0], &position[1]);
        legend->GetSize(&size[0], &size[1]);
        return true;
    }
    XJOArray<XJColorLegend*> list;
    GetLegendsToDraw(list);
    for (int i = 0; i < list.GetNumItems(); ++i)
        if (list[i] == legend)
            return ComputeLegendLayout(dc, i, list.GetNumItems(), position, size, onLeft, view);
    return false;
}

bool XJFrameSet::DrawColorLegend(XJDrawContext* dc, XJColorLegend* legend, int i, int n,
                                 const XJColor& textColor, const XJScalarSettings* scalarSettings,
                                 const XJLegendLayoutView* view)
{
    if (!dc || !legend)
        return false;
    if (!legend->GetAutoPlacement())
        return legend->DrawLegend(dc, scalarSettings, textColor, true);
    float position[2];
    float size[2];
    bool left = true;
    if (!ComputeLegendLayout(dc, i, n, position, size, &left, view))
        return false;
    return legend->DrawInRect(dc, position, size, scalarSettings, textColor, left);
}

bool XJFrameSet::DrawOverlayHook(bool second, XJDrawContext* dc,
                                 const XJViewSettings* viewSettings, int frameIndex,
                                 bool interruptible)
{
    // The hooks get a clean state and leave one.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    dc->SetDefaultState();
    XJFrameSetDrawImpl::SetWhite(dc);
    bool ok = second ? OnPostDraw(dc, viewSettings, frameIndex, interruptible)
                     : OnPreDraw(dc, viewSettings, frameIndex, interruptible);
    XJFrameSetDrawCallback callback = second ? m_pfPostDraw : m_pfPreDraw;
    if (ok && callback)
    {
        XJFrameSetDrawRecord record;
        record.drawContext = dc;
        record.view = viewSettings ? const_cast<XJView*>(viewSettings->GetView()) : nullptr;
        record.frameSet = this;
        record.frameIndex = frameIndex;
        record.interruptible = interruptible ? 1 : 0;
        ok = second ? callback(&record, m_iPostDrawArgument, m_postDrawUserWord)
                    : callback(&record, m_iPreDrawArgument, m_preDrawUserWord);
    }
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    dc->SetDefaultState();
    // The default state is one-sided; the view's lighting may say otherwise.
    XJView* view = viewSettings ? const_cast<XJView*>(viewSettings->GetView()) : nullptr;
    const XJOpenGLLighting* lighting = XJFrameSetViewer::Get().GetLighting(view);
    if (lighting)
        dc->SetTwoSidedLighting(lighting->GetTwoSided());
    return ok;
}

bool XJFrameSet::Draw(XJDrawContext* dc, const XJViewSettings* viewSettings,
                      const XJFramePosition* position, bool skipLegends, bool interruptible,
                      bool navigating)
{
    // The one place where running out of memory anywhere in a drawing turns
    // into the allocation error: a container that throws, or growth that
    // could only note its refusal and left the picture short.
    const unsigned long refusedBefore = XJGetAllocationFailures();
    bool drawn = false;
    try
    {
        drawn = DrawUnguarded(dc, viewSettings, position, skipLegends, interruptible, navigating);
    }
    catch (const std::bad_alloc&)
    {
        XJNoteAllocationFailure();
    }
    if (XJGetAllocationFailures() != refusedBefore)
        return SetAllocError(XJ_ERROR_LOCATION("XJFrameSet::Draw()"));
    return drawn;
}

bool XJFrameSet::DrawUnguarded(XJDrawContext* dc, const XJViewSettings* viewSettings,
                               const XJFramePosition* position, bool skipLegends,
                               bool interruptible, bool navigating)
{
    using namespace XJFrameSetDrawImpl;
    if (!dc)
        return false;
    const int frameIndex = position ? position->frameIndex : -1;
    XJFrame* frame =
        frameIndex >= 0 && frameIndex < GetNumFrames() ? GetFrame(frameIndex) : nullptr;
    dc->SetHighlightFlag(AnythingHighlighted(*this, frame));
    // Labels of an earlier drawing must not show up in this one.
    dc->ClearLabels();

    if (!DrawOverlayHook(false, dc, viewSettings, frameIndex, interruptible) && interruptible)
        return false;

    // The hook left the default state; the view's own switches come next.
    if (viewSettings)
        viewSettings->GetRenderSettings().ApplyToDrawContext(*dc);
    // Primitives go first, so that transparent faces of the model blend
    // over them. Their level of detail follows the eye of the view these
    // settings belong to; they only read the view.
    XJView* view = viewSettings ? const_cast<XJView*>(viewSettings->GetView()) : nullptr;
    m_pPrimitiveManager->Draw(dc, view, this);

    // Buffers are kept while the frame, the draw revision and the stamp
    // they were built for stay; otherwise every part rebuilds. A running
    // animation through several frames would build them for every frame
    // only to drop them at the next: it draws without.
    XJFrameSetCtxObj* context = dc->FindFrameSetContext(m_iID);
    bool record = false;
    if (context)
    {
        context->SetUseVBOs(false);
        const bool allowed = viewSettings && viewSettings->GetDrawSettings().m_bUseVertexBuffers;
        XJFrameSetViewerAnimation animation;
        const bool animating =
            viewSettings &&
            XJFrameSetViewer::Get().GetAnimation(viewSettings->GetView(), animation) &&
            animation.running;
        if (allowed && frame && (GetNumFrames() == 1 || !animating))
        {
            context->SetUseVBOs(true);
            record = true;
            if (context->GetBuiltFrameIndex() != frameIndex ||
                context->GetBuiltStamp() != m_iModificationStamp ||
                context->GetBuiltDrawRevision() != m_iDrawRevision)
                context->SetAllPartsMode(XJPartCtxObj::kRebuild);
        }
        else if (context->GetBuiltFrameIndex() >= 0 || context->GetBuiltStamp() >= 0)
        {
            context->DeleteAllVBOs(dc->GetRenderContext());
            context->SetAllPartsMode(XJPartCtxObj::kRebuild);
            context->SetBuiltFrameIndex(-1);
            context->SetBuiltStamp(-1);
            context->SetBuiltDrawRevision(-1);
        }
    }

    if (frame)
    {
        if (!frame->Draw(dc, viewSettings, position, interruptible, navigating) && interruptible)
            return false;
        if (record)
        {
            context->SetBuiltFrameIndex(frameIndex);
            context->SetBuiltStamp(m_iModificationStamp);
            context->SetBuiltDrawRevision(m_iDrawRevision);
        }
    }

    if (!DrawOverlayHook(true, dc, viewSettings, frameIndex, interruptible) && interruptible)
        return false;
    // Annotations stand where this frame puts their anchors, over what the
    // application's hook drew.
    if (frame)
        m_pAnnotationManager->Draw(dc, view, frame);

    // What the overlays added is placed with the scene's matrix.
    dc->DrawLabels();
    dc->ClearLabels();

    if (skipLegends || (viewSettings && !viewSettings->GetDrawSettings().m_bShowLegend))
        return true;
    XJOArray<XJColorLegend*> legends;
    GetLegendsToDraw(legends);
    const XJColor textColor =
        viewSettings ? viewSettings->GetDrawSettings().m_textColor : XJColor(255, 255, 255);
    if (!dc->BeginOverlay2D())
        return true;
    // Legends are placed in window pixels, whatever the scene's view.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const int n = legends.GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        XJColorLegend* legend = legends[i];
        XJResultID id = legend->GetResultID();
        const XJScalarSettings* settings = legend->GetLegendType() == XJColorLegend::kResultLegend
                                               ? GetScalarSettings(id)
                                               : nullptr;
        DrawColorLegend(dc, legend, i, n, textColor, settings, m_pLegendLayoutView);
    }
    DrawPositionedLegends(dc, textColor);
    dc->EndOverlay2D();
    return true;
}

void XJFrameSet::DrawPositionedLegends(XJDrawContext* dc, const XJColor& textColor)
{
    for (int i = 0; dc && i < m_pColorLegendHandler->GetNumLegends(); ++i)
    {
        XJColorLegend* legend = m_pColorLegendHandler->GetLegend(i);
        if (!legend || legend->NeedsColorTables() || legend->GetAutoPlacement())
            continue;
        XJResultID id = legend->GetResultID();
        const XJScalarSettings* settings = legend->GetLegendType() == XJColorLegend::kResultLegend
                                               ? GetScalarSettings(id)
                                               : nullptr;
        legend->DrawLegend(dc, settings, textColor, legend->GetLabelsOnRight());
    }
}
