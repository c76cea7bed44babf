// How a frame draws into a view: culling and level choice per part, the
// passes by draw style, the mirror copies, and the back-to-front order of
// the faces of transparent parts.
#include "XJOFrame.h"

#include "XJOArray.h"
#include "XJOClipPlanes.h"
#include "XJODrawContext.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetViewer.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOMirrorHandler.h"
#include "XJOPart.h"
#include "XJOIFS.h"
#include "XJODisplayNodes.h"
#include "XJOPartDisplacements.h"
#include "XJOPartitionerPlanes.h"
#include "XJOTrace.h"
#include "XJOViewSettings.h"

#include <GL/gl.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace XJFrameDrawImpl
{

// A missing part and a part without attributes both count as invisible, so callers may read the
// attributes of a part that passed this test without checking them again.
bool PartVisible(const XJPart* part)
{
    const XJFrameSetPartAttributes* attributes = part ? part->GetPartAttributes() : nullptr;
    return attributes && attributes->m_draw.m_bVisible;
}

// Outside when, for some plane, even the box corner farthest along its
// normal lies on the negative side.
bool BoxOutsidePlanes(const XJBoundingBox& box, const XJPartitionerPlanes& planes)
{
    const XJVector& lo = box.GetMin();
    const XJVector& hi = box.GetMax();
    for (int i = 0; i < planes.GetNumPlanes(); ++i)
    {
        const XJPlane& p = planes.GetPlane(i).GetPlane();
        // For a plane normal of (1, -1, 0) the corner tested is (hi.x, lo.y, hi.z). A box that
        // straddles a plane is kept, and so is one that lies outside the volume but not wholly
        // behind a single plane; the test may keep too much but does not drop a box that reaches
        // inside.
        const XJVector corner(p.a >= 0.0f ? hi.x : lo.x, p.b >= 0.0f ? hi.y : lo.y,
                              p.c >= 0.0f ? hi.z : lo.z);
        if (p.Evaluate(corner) < 0.0f)
            return true;
    }
    return false;
}

// The coordinates the part draws with: displaced when shown.
const XJDisplayNodes* DrawnNodes(const XJPart* part)
{
    const XJFrameSetPartAttributes* attributes = part->GetPartAttributes();
    const XJPartDisplacements* displacements = part->GetDisplacements();
    // The sort by distance has to use the shape that is shown, so displaced nodes win when they
    // are switched on. Without them, or when their node list is empty, the part's plain nodes
    // serve.
    if (attributes && attributes->m_draw.m_bDisplacements && displacements &&
        displacements->GetDisplayNodes() && displacements->GetDisplayNodes()->GetNumNodes() > 0)
        return displacements->GetDisplayNodes();
    return part->GetDisplayNodes();
}

// Squared distance of each polygon centre of one part to the part-local
// eye; each index writes only its own slot.
struct XJTBBComputePolyDist
{
    const XJPartIFS* ifs;
    const float* coordinates;
    int numNodes;
    XJVector eye;
    XJFramePolygonRecord* records;
    float* distances;
    int offset;
    int slot;

    void operator()(const tbb::blocked_range<int>& range) const
    {
        for (int i = range.begin(); i != range.end(); ++i)
            Compute(i);
    }

    void Compute(int i) const
    {
        // The record is filled before anything can return early, so a polygon without usable nodes
        // still has a valid entry in the order.
        records[offset + i].part = slot;
        records[offset + i].polygon = i;
        const int count = ifs->GetPolygonNodeCount(i);
        const int start = ifs->GetPolygonStart(i);
        double c[3] = {0.0, 0.0, 0.0};
        int used = 0;
        // The polygon's run of node indices must lie inside the index array; a run that would read
        // past its end is treated like a polygon with no nodes.
        if (coordinates && count > 0 && start >= 0 && start + count <= ifs->GetNumPolygonNodes())
        {
            const int* nodes = ifs->GetPolygonNodes(i);
            for (int k = 0; k < count; ++k)
            {
                // A node index outside the coordinates is left out, and the centre becomes the
                // mean of the remaining nodes. That is why the division below uses the number of
                // nodes summed and not the polygon's node count.
                if (nodes[k] < 0 || nodes[k] >= numNodes)
                    continue;
                const float* p = coordinates + 3 * nodes[k];
                c[0] += p[0];
                c[1] += p[1];
                c[2] += p[2];
                ++used;
            }
        }
        if (used == 0)
        {
            // Zero is the smallest possible distance, so such a polygon sorts as the nearest and
            // comes last in the back-to-front drawing.
            distances[offset + i] = 0.0f;
            return;
        }
        const double dx = c[0] / used - eye.x;
        const double dy = c[1] / used - eye.y;
        const double dz = c[2] / used - eye.z;
        // The square root is left out because it would not change the order. A centre at (3, 0, 0)
        // seen from (0, 4, 0) gives 9 + 16 = 25.
        distances[offset + i] = float(dx * dx + dy * dy + dz * dz);
    }
};

} // namespace XJFrameDrawImpl

// ---------------------------------------------------------------------------
bool XJFrame::Draw(XJDrawContext* dc, const XJViewSettings* viewSettings,
                   const XJFramePosition* position, bool interruptible, bool navigating)
{
    using namespace XJFrameDrawImpl;
    if (!dc)
        return false;
    const XJViewDrawSettings& ds = XJViewSettings::DrawSettingsOf(viewSettings);
    XJFrameDrawRequest request;
    request.position = position;
    request.viewSettings = viewSettings;
    request.navigating = navigating;
    request.interruptible = interruptible;

    XJMirrorHandler* mirror = m_pFrameSet ? m_pFrameSet->GetMirrorHandler() : nullptr;
    XJClipPlaneManager* clipPlanes = m_pFrameSet ? m_pFrameSet->GetClipPlaneManager() : nullptr;
    const bool mirroring = mirror && mirror->IsEnabled();
    // The unmirrored picture is one copy and each pass adds another; a master plane then doubles
    // the whole set. With 3 passes and a master plane the parts are drawn 4 * 2 = 8 times.
    const int copies = mirroring ? mirror->GetNumPasses() + 1 : 1;
    XJMatrix4 master;
    const int reflections = mirroring && mirror->GetMasterPlaneMatrix(master) ? 2 : 1;
    const int n = GetNumParts();
    // Counts the matrices this method has on the GL stack, so that an early return can take off
    // exactly those.
    int pushed = 0;
    glMatrixMode(GL_MODELVIEW);

    for (int r = 0; r < reflections; ++r)
    {
        for (int c = 0; c < copies; ++c)
        {
            // The lists are built anew for each copy, because culling and level choice depend on
            // the modelview matrix, which differs from copy to copy.
            XJIntArray entries;
            XJIntArray normal, hiddenLine, none, transparent, hidden;
            bool ok = n == 0 || entries.SetSize(n, -1, true);
            // An entry is -1 for a culled part and otherwise the level of detail to draw, with 0
            // for the full part. Everything starts at 0, and the steps below either cull or raise
            // the level.
            for (int i = 0; ok && i < n; ++i)
                entries[i] = 0;
            if (ok)
            {
                if (ds.m_bViewFrustumCulling)
                    CullByViewFrustum(dc, entries);
                if (ds.m_bDistanceCulling || ds.m_bPartPixelSizeCulling)
                    CullByDistanceAndPixelSize(dc, viewSettings, entries);
                // Levels are chosen after both culling steps, since SelectPartLOD leaves entries
                // of -1 alone and so spends no time on culled parts.
                if (ds.m_bUsePartLOD)
                    SelectPartLOD(dc, viewSettings, entries);
                // While the view moves in one of the special modes, the sorting by draw style is
                // skipped: the parts that survived culling all go into the normal list. Culled
                // parts are left out of it here, whereas ClassifyParts marks them with -1.
                if (ds.m_iMoveAsMode != XJViewDrawSettings::kMoveNormal && navigating)
                {
                    for (int i = 0; i < n; ++i)
                        if (entries[i] != -1)
                            normal.Add(i);
                }
                else
                    ClassifyParts(viewSettings, entries, normal, hiddenLine, none, transparent,
                                  hidden);
            }
            // The clip planes cut the derived objects and the traces of the
            // first pass as they cut the parts. Derived objects stand in every
            // mirror copy too, before the parts (transparent faces blend over
            // them).
            if (clipPlanes)
                clipPlanes->SetupClipPlanes(dc, true);
            if (ok)
            {
                ok = DrawDisplayCutPlanes(dc, viewSettings, navigating, interruptible) &&
                     DrawDisplaySurfacesAndVolumes(dc, viewSettings, navigating, interruptible) &&
                     DrawParticleTracePass(dc, request, 0);
            }
            // If the setup or an earlier pass failed, DrawParts is not called and the copy counts
            // as unfinished. Labels and clip planes are still put back below.
            bool finished = ok && DrawParts(dc, request, entries, normal, hiddenLine, none,
                                            transparent, hidden);
            // The labels belong to the unmirrored copy of each round, so the pass copies do not
            // repeat them.
            if (finished && c == 0)
                DrawScalarMinMaxLabels(dc, viewSettings);
            // Labels collected in this copy are placed with its matrix.
            dc->DrawLabels();
            dc->ClearLabels();
            // The planes go off before the bounding box is drawn, so that they do not cut its
            // lines.
            if (clipPlanes)
                clipPlanes->SetupClipPlanes(dc, false);
            const bool boxMove = ds.m_iMoveAsMode == XJViewDrawSettings::kMoveBox && navigating;
            if (finished && m_pFrameSet &&
                (m_pFrameSet->GetAttributes().m_bShowBoundingBox || boxMove))
            {
                XJBoundingBox box;
                if (GetBoundingBox(box, 0, false, true, false) && box.IsValid())
                {
                    // The box grows by a thousandth of its largest extent, 0.2 for an extent of
                    // 200, which keeps its lines from coinciding with faces that lie on the box.
                    box.Expand(box.GetMaxExtent() / 1000.0f);
                    dc->SetLighting(false);
                    const XJFrameSetAttributes& fs = m_pFrameSet->GetAttributes();
                    const unsigned char rgb[3] = {fs.m_boundingBoxColor.r,
                                                  fs.m_boundingBoxColor.g,
                                                  fs.m_boundingBoxColor.b};
                    box.Draw(dc, false, fs.m_bShowBoundingBoxAnnotations, rgb);
                    dc->DrawLabels();
                    dc->ClearLabels();
                }
            }
            // Copy 0 uses the matrix it found, and later copies have one of their own on the
            // stack. Taking it off here makes each pass matrix apply to the same base instead of
            // piling up on the previous pass.
            if (c > 0)
            {
                glPopMatrix();
                --pushed;
            }
            if (!finished && interruptible)
            {
                // This copy's matrix is already gone, so what can remain is the master plane's
                // matrix in the second round. The caller gets its modelview stack back at the
                // depth it had.
                while (pushed-- > 0)
                    glPopMatrix();
                dc->SetFrontFaceCW(false);
                dc->ReadModelviewMatrix();
                return false;
            }
            if (c + 1 < copies)
            {
                // Prepares the next copy: pass c belongs to copy c + 1. A reflection reverses the
                // winding of the faces and two reflections cancel out, so a reflected pass inside
                // the master reflection (true != true) is back to the usual front face.
                dc->SetFrontFaceCW(mirror->IsPassReflected(c) != (r == 1));
                XJMatrix4 pass;
                mirror->GetPassMatrix(c, pass);
                glPushMatrix();
                ++pushed;
                glMultMatrixf(pass.m);
                // The matrix was changed by direct GL calls, so the context must read it back
                // before the next copy is culled and drawn with it.
                dc->ReadModelviewMatrix();
            }
            else
                dc->SetFrontFaceCW(r == 1);
        }
        if (r == 0 && reflections == 2)
        {
            // The second round runs all copies again under the master plane's matrix, which stays
            // on the stack until that round ends.
            glPushMatrix();
            ++pushed;
            glMultMatrixf(master.m);
            dc->ReadModelviewMatrix();
            dc->SetFrontFaceCW(true);
        }
        else if (r == 1)
        {
            glPopMatrix();
            --pushed;
        }
    }
    if (mirror)
        mirror->DrawPlanes(dc, this);
    dc->SetFrontFaceCW(false);
    dc->ReadModelviewMatrix();
    // A draw that could not be interrupted reports true even when a copy stayed unfinished; an
    // interruptible one has already returned false above.
    return true;
}

// Sorts the part indices into one list per way of drawing. The normal list gets one item per part,
// with -1 where the part is culled, invisible or in another list; the other lists hold bare
// indices. If part 0 is plain, 1 has style 4, 2 is transparent with style 0 and 3 is culled,
// normal is {0, -1, -1, -1}, hiddenLine is {1} and transparent is {2}.
void XJFrame::ClassifyParts(const XJViewSettings* viewSettings, const XJIntArray& entries,
                            XJIntArray& normal, XJIntArray& hiddenLine, XJIntArray& none,
                            XJIntArray& transparent, XJIntArray& hidden) const
{
    using namespace XJFrameDrawImpl;
    const int n = GetNumParts();
    normal.SetSize(0);
    hiddenLine.SetSize(0);
    none.SetSize(0);
    transparent.SetSize(0);
    hidden.SetSize(0);
    for (int i = 0; i < n; ++i)
    {
        XJPart* part = GetPart(i);
        // Parts beyond the end of the entries count as culled.
        const bool culled = i >= entries.GetNumItems() || entries[i] == -1;
        if (culled || !PartVisible(part))
        {
            normal.Add(-1);
            continue;
        }
        const XJFrameSetPartAttributes* attributes = part->GetPartAttributes();
        const int style = part->GetDrawStyle(viewSettings);
        if (style == 4)
            hiddenLine.Add(i);
        else if (style == 6)
            none.Add(i);
        else if (style == 5)
            hidden.Add(i);
        else if (style == 0 && attributes->m_draw.m_bTransparent &&
                 !attributes->m_draw.m_bShrunkenElements)
            transparent.Add(i);
        else
        {
            normal.Add(i);
            continue;
        }
        normal.Add(-1);
    }
}

// Marks parts whose box lies wholly outside one of the frustum planes. Without planes it returns
// false and leaves the entries as they are, so everything is still drawn; a part without a box is
// kept for the same reason.
bool XJFrame::CullByViewFrustum(XJDrawContext* dc, XJIntArray& entries)
{
    using namespace XJFrameDrawImpl;
    XJPartitionerPlanes planes;
    if (!dc->GetFrustumPlanes(&planes, false))
        return false;
    for (int i = 0; i < GetNumParts() && i < entries.GetNumItems(); ++i)
    {
        const XJPart* part = GetPart(i);
        XJBoundingBox box;
        if (entries[i] == -1 || !part || !part->GetTransformedBoundingBox(box, 0, false, true))
            continue;
        // The box must be in the same space as the planes, so an active model matrix is applied to
        // it first.
        if (dc->IsModelMatrixActive())
            box.Transform(*dc->GetModelMatrix());
        if (BoxOutsidePlanes(box, planes))
            entries[i] = -1;
    }
    return true;
}

// Two independent tests share one loop: the distance from the eye to the box against the part's
// own limits, and the size of the box on the screen. Entries are only ever set to -1 here, so
// parts culled earlier stay culled.
bool XJFrame::CullByDistanceAndPixelSize(XJDrawContext* dc, const XJViewSettings* viewSettings,
                                         XJIntArray& entries)
{
    using namespace XJFrameDrawImpl;
    const XJViewDrawSettings& ds = XJViewSettings::DrawSettingsOf(viewSettings);
    const int minPixels =
        m_pFrameSet ? m_pFrameSet->GetAttributes().m_iMinNumPixelsPartBoxCull : 20;
    XJPlane nearPlane;
    if (ds.m_bPartPixelSizeCulling && !dc->GetNearFarPlanes(&nearPlane, nullptr))
        return false;
    const XJVector& eye = dc->GetEyePosition();
    int viewport[4];
    dc->GetViewport(viewport);
    for (int i = 0; i < GetNumParts() && i < entries.GetNumItems(); ++i)
    {
        const XJPart* part = GetPart(i);
        if (!part)
        {
            entries[i] = -1;
            continue;
        }
        const XJFrameSetPartAttributes* attributes =
            m_pFrameSet ? m_pFrameSet->GetPartAttributes(i) : part->GetPartAttributes();
        // The entry of an invisible part is left alone because ClassifyParts drops such parts by
        // their attributes.
        if (!attributes || !attributes->m_draw.m_bVisible)
            continue;
        XJBoundingBox box;
        const bool haveBox = part->GetTransformedBoundingBox(box, 0, false, true);
        bool culled = false;
        const float nearLimit = attributes->m_draw.m_fMinVisibleDistance;
        const float farLimit = attributes->m_draw.m_fMaxVisibleDistance;
        // A limit above 2.99e38 means that none is set. With one limit defined, the other side
        // stays open.
        const bool nearDefined = nearLimit <= 2.99e38f;
        const bool farDefined = farLimit <= 2.99e38f;
        if (ds.m_bDistanceCulling && haveBox && (nearDefined || farDefined))
        {
            const float d = box.GetDistance(eye, nullptr);
            // A distance equal to the limit within float tolerance keeps the part, so it does not
            // flicker in and out at the boundary through rounding.
            if (nearDefined && d < nearLimit && !XJFloatEqual(d, nearLimit))
                culled = true;
            if (farDefined && d > farLimit && !XJFloatEqual(d, farLimit))
                culled = true;
        }
        if (!culled && ds.m_bPartPixelSizeCulling && attributes->m_draw.m_bPixelSizeCulling &&
            minPixels > 0 && haveBox)
        {
            // The window rectangle around the projected corners; a corner
            // behind the near plane keeps the part.
            const XJVector& lo = box.GetMin();
            const XJVector& hi = box.GetMax();
            int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
            bool usable = true;
            for (int k = 0; k < 8 && usable; ++k)
            {
                const XJVector corner(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y,
                                      k & 4 ? hi.z : lo.z);
                int w[2];
                if (nearPlane.Evaluate(corner) < 0.0f || !dc->WorldToWindow(corner, w, nullptr))
                {
                    usable = false;
                    break;
                }
                // The first corner replaces the empty starting rectangle; otherwise the zeros
                // would pull the rectangle towards the window origin.
                if (k == 0)
                {
                    x0 = x1 = w[0];
                    y0 = y1 = w[1];
                }
                x0 = std::min(x0, w[0]);
                x1 = std::max(x1, w[0]);
                y0 = std::min(y0, w[1]);
                y1 = std::max(y1, w[1]);
            }
            x0 = std::max(x0, viewport[0]);
            y0 = std::max(y0, viewport[1]);
            x1 = std::min(x1, viewport[0] + viewport[2] - 1);
            y1 = std::min(y1, viewport[1] + viewport[3] - 1);
            // Both ends of the rectangle count, hence the + 1. Corners spanning x 10 to 13 and y
            // 20 to 22 cover 4 * 3 = 12 pixels, which is culled at a minimum of 20. A rectangle
            // left empty by the clipping to the viewport is not judged here.
            if (usable && x1 >= x0 && y1 >= y0 && (x1 - x0 + 1) * (y1 - y0 + 1) < minPixels)
                culled = true;
        }
        if (culled)
            entries[i] = -1;
    }
    return true;
}

bool XJFrame::SelectPartLOD(XJDrawContext* dc, const XJViewSettings*, XJIntArray& entries)
{
    // Each level holds from its switch distance on: the farther the eye
    // from the part's box, the coarser the level drawn.
    const XJVector& eye = dc->GetEyePosition();
    for (int i = 0; i < GetNumParts() && i < entries.GetNumItems(); ++i)
    {
        const XJPart* part = GetPart(i);
        if (entries[i] == -1 || !part)
            continue;
        XJBoundingBox box;
        // A part without a box gets distance 0 and so normally its full level.
        const float d = part->GetTransformedBoundingBox(box, 0, false, true)
                            ? box.GetDistance(eye, nullptr)
                            : 0.0f;
        int level = 0;
        for (int k = 1; k <= part->GetNumLODs(); ++k)
        {
            const XJPartLOD* lod = part->GetLOD(k - 1);
            // The loop runs on after a match, so the last level whose distance is exceeded wins.
            // With switch distances 10, 50 and 200, a distance of 60 gives level 2 and a distance
            // of exactly 10 gives level 0. A level without nodes is passed over.
            if (lod && XJDisplayNodes::GetNodes(lod->GetDisplayNodes()) &&
                d > lod->GetSwitchDistance())
                level = k;
        }
        entries[i] = level;
    }
    return true;
}

// Draw calls this with pass 0 before the parts, DrawParts with pass 1 between the opaque and the
// transparent parts. Without a frame set there are no traces to draw, which counts as success.
bool XJFrame::DrawParticleTracePass(XJDrawContext* dc, const XJFrameDrawRequest& request,
                                    int pass)
{
    if (!m_pFrameSet)
        return true;
    const XJFramePosition* position = request.position;
    const int index = position ? position->frameIndex : GetIndexInFrameSet();
    // The time the view shows, as it is: a trace animation steps it, and
    // without one it is "no time", which shows the traces whole. The state's
    // own time would cut an incremental trace in every still picture.
    return m_pFrameSet->DrawParticleTraces(dc, index, position ? position->time : 3.4028235e38f,
                                           &request, pass);
}

bool XJFrame::CheckAbort(const XJViewSettings* viewSettings, bool interruptible)
{
    // A draw that may not be interrupted does not ask the viewer at all.
    if (!interruptible)
        return false;
    XJView* view = viewSettings ? const_cast<XJView*>(viewSettings->GetView()) : nullptr;
    return XJFrameSetViewer::Get().CheckAbort(view, m_pFrameSet);
}

// The order decides what covers what: depth-only parts first, then normal, hidden-line and style 6
// parts, traces, and transparent parts last so that they blend over everything behind them.
// Returns false as soon as an abort is seen.
bool XJFrame::DrawParts(XJDrawContext* dc, const XJFrameDrawRequest& request,
                        const XJIntArray& entries, const XJIntArray& normal,
                        const XJIntArray& hiddenLine, const XJIntArray& none,
                        const XJIntArray& transparent, const XJIntArray& hidden)
{
    using namespace XJFrameDrawImpl;
    const XJViewSettings* vs = request.viewSettings;
    const XJViewDrawSettings& ds = XJViewSettings::DrawSettingsOf(vs);
    const bool moving = request.navigating;
    // These parts leave depth but no colour, so they cover what is drawn behind them later without
    // showing themselves.
    DrawDepthOnly(dc, hidden, ds.m_bPolygonOffset);
    // With this setting the faces of both lists enter the depth buffer before the normal parts and
    // can hide them. Without it their depth is written after the normal parts, just before their
    // own drawing, so they hide their own rear lines but not the normal parts.
    if (ds.m_bHiddenLineObscure)
    {
        DrawDepthOnly(dc, hiddenLine, ds.m_bPolygonOffset);
        DrawDepthOnly(dc, none, ds.m_bPolygonOffset);
    }
    for (int j = 0; j < normal.GetNumItems(); ++j)
    {
        const int i = normal[j];
        if (i < 0 || i >= GetNumParts() || !GetPart(i))
            continue;
        // Only the normal list uses the chosen level; the other lists are drawn at level 0, which
        // matches the full polygons laid down by the depth-only step.
        GetPart(i)->Draw(dc, vs, moving, true, i < entries.GetNumItems() ? entries[i] : 0);
        if (CheckAbort(request))
            return false;
    }
    if (!ds.m_bHiddenLineObscure)
        DrawDepthOnly(dc, hiddenLine, ds.m_bPolygonOffset);
    for (int j = 0; j < hiddenLine.GetNumItems(); ++j)
        if (GetPart(hiddenLine[j]))
        {
            GetPart(hiddenLine[j])->Draw(dc, vs, moving, true, 0);
            if (CheckAbort(request))
                return false;
        }
    if (!ds.m_bHiddenLineObscure)
        DrawDepthOnly(dc, none, ds.m_bPolygonOffset);
    for (int j = 0; j < none.GetNumItems(); ++j)
        if (GetPart(none[j]))
        {
            GetPart(none[j])->Draw(dc, vs, moving, true, 0);
            if (CheckAbort(request))
                return false;
        }
    if (!DrawParticleTracePass(dc, request, 1))
        return false;
    if (transparent.GetNumItems() == 0)
        return true;
    if (!ds.m_bFastTransparent)
    {
        const bool aborted = SortAndDrawSortedPolygons(transparent, dc, vs, request.interruptible);
        return !(aborted && request.interruptible);
    }
    // The fast way blends whole parts in list order without sorting. Depth writing is off so that
    // a near transparent face does not keep a farther one, drawn later, from showing through.
    dc->SetBlending(true);
    dc->SetDepthMask(false);
    bool finished = true;
    // An abort ends the loop through the flag and not by a return, so that blending and depth
    // writing are restored below.
    for (int j = 0; finished && j < transparent.GetNumItems(); ++j)
        if (GetPart(transparent[j]))
        {
            GetPart(transparent[j])->Draw(dc, vs, moving, true, 0);
            finished = !CheckAbort(request);
        }
    dc->SetBlending(false);
    dc->SetDepthMask(true);
    return finished;
}

void XJFrame::DrawDepthOnly(XJDrawContext* dc, const XJIntArray& list, bool polygonOffset)
{
    if (list.GetNumItems() == 0)
        return;
    // The previous offset state is kept and put back at the end, so the calls in DrawParts do not
    // affect the drawing that follows them.
    const bool wasOffset = dc->GetCachedState(XJDrawContext::kPolygonOffset) == 1;
    if (wasOffset != polygonOffset)
        dc->SetPolygonOffset(polygonOffset);
    dc->SetColorMask(false);
    for (int j = 0; j < list.GetNumItems(); ++j)
    {
        const int i = list[j];
        if (i >= 0 && i < GetNumParts() && GetPart(i))
            GetPart(i)->DrawPlainPolygons(dc);
    }
    dc->SetColorMask(true);
    if (wasOffset != polygonOffset)
        dc->SetPolygonOffset(wasOffset);
}

// Returns true only when the drawing was aborted. Nothing to draw, failed memory or a failed sort
// give false, which DrawParts takes as finished.
bool XJFrame::SortAndDrawSortedPolygons(const XJIntArray& transparent, XJDrawContext* dc,
                                        const XJViewSettings* viewSettings, bool interruptible)
{
    using namespace XJFrameDrawImpl;
    int total = 0;
    bool anyMesh = false;
    for (int j = 0; j < transparent.GetNumItems(); ++j)
    {
        const int i = transparent[j];
        XJPart* part = i >= 0 && i < GetNumParts() ? GetPart(i) : nullptr;
        if (!PartVisible(part))
            continue;
        // The same visibility test is repeated in ComputeSortedPolyDrawOrder, and both must select
        // the same parts, because this sum sizes the record array filled there.
        total += part->GetNumPolygons();
        const XJFrameSetPartAttributes* attributes = part->GetPartAttributes();
        anyMesh |= attributes->m_draw.m_bMesh || attributes->m_draw.m_bOutlineMesh;
    }
    if (total <= 0)
        return false;
    std::unique_ptr<XJFramePolygonRecord[]> records(new (std::nothrow)
                                                        XJFramePolygonRecord[size_t(total)]);
    if (!records)
    {
        XJAllocationError("XJFrame::SortAndDrawSortedPolygons()", "XJOFrame", __LINE__);
        return false;
    }
    XJIntArray order;
    if (!ComputeSortedPolyDrawOrder(dc, transparent, total, records.get(), order))
        return false;
    // Sorting a large scene takes a while: the user may have moved on.
    if (CheckAbort(viewSettings, interruptible))
        return true;
    // Edges, mesh and other items go first, then the faces over them.
    for (int j = 0; j < transparent.GetNumItems(); ++j)
    {
        const int i = transparent[j];
        XJPart* part = i >= 0 && i < GetNumParts() ? GetPart(i) : nullptr;
        if (PartVisible(part))
            part->Draw(dc, viewSettings, false, false, 0);
    }
    dc->SetBlending(true);
    dc->SetDepthMask(false);
    // The offset shifts the faces in depth against mesh lines lying in the same plane, so that the
    // two do not fight.
    const bool offset = anyMesh && XJViewSettings::DrawSettingsOf(viewSettings).m_bPolygonOffset;
    if (offset)
        dc->SetPolygonOffset(true);
    bool aborted = false;
    DrawSortedPolygons(dc, viewSettings, records.get(), order, interruptible ? &aborted : nullptr);
    if (offset)
        dc->SetPolygonOffset(false);
    dc->SetBlending(false);
    dc->SetDepthMask(true);
    return aborted;
}

// Fills the records part by part in one run and returns in order their indices from nearest to
// farthest. Parts with 300 and 200 polygons take slots 0 to 299 and 300 to 499. On false, the
// records and the order must not be used.
bool XJFrame::ComputeSortedPolyDrawOrder(XJDrawContext* dc, const XJIntArray& transparent,
                                         int total, XJFramePolygonRecord* records,
                                         XJIntArray& order)
{
    using namespace XJFrameDrawImpl;
    if (transparent.GetNumItems() == 0 || total < 1 || !records)
        return false;
    const XJIntPair size = dc->GetViewportSize();
    if (size.first == 0 && size.second == 0)
        return false;
    std::unique_ptr<float[]> distances(new (std::nothrow) float[size_t(total)]);
    if (!distances)
    {
        XJAllocationError("XJFrame::ComputeSortedPolyDrawOrder()", "XJOFrame", __LINE__);
        return false;
    }
    const XJVector eye = dc->GetEyePosition();
    int offset = 0;
    for (int j = 0; j < transparent.GetNumItems(); ++j)
    {
        const int slot = transparent[j];
        XJPart* part = slot >= 0 && slot < GetNumParts() ? GetPart(slot) : nullptr;
        if (!PartVisible(part))
            continue;
        const int f = part->GetNumPolygons();
        // The count must match what SortAndDrawSortedPolygons summed.
        if (f <= 0 || offset + f > total)
        {
            // A part that would overrun the arrays is still counted, so the total no longer
            // matches and the check after the loop rejects the incomplete result.
            offset += std::max(f, 0);
            continue;
        }
        XJTBBComputePolyDist body;
        body.ifs = part->GetPartIFS();
        const XJDisplayNodes* nodes = DrawnNodes(part);
        body.coordinates = nodes ? nodes->GetCoordinates() : nullptr;
        body.numNodes = nodes ? nodes->GetNumNodes() : 0;
        body.eye = eye;
        XJMatrix4 T;
        if (part->GetEffectiveTransformationMatrix(T))
        {
            XJMatrix4 inverse;
            // Moving the eye into the part's space once saves transforming every node. For a part
            // shifted by (10, 0, 0), an eye at (12, 0, 0) becomes (2, 0, 0), and the distance to a
            // centre at the local origin is 4 either way.
            if (T.GetInverse(inverse))
                body.eye.TransformPoint(inverse);
        }
        body.records = records;
        body.distances = distances.get();
        body.offset = offset;
        body.slot = slot;
        if (XJAPIGetMultiThreading())
            tbb::parallel_for(tbb::blocked_range<int>(0, f, 200), body, tbb::auto_partitioner());
        else
            for (int i = 0; i < f; ++i)
                body.Compute(i);
        offset += f;
    }
    if (offset != total)
        return false;
    if (!order.SetSize(total, -1, true))
        return false;
    for (int k = 0; k < total; ++k)
        order[k] = k;
    const float* d = distances.get();
    // The sort moves indices and not records, so the distances stay addressable by the same index.
    // It is skipped when the distances already ascend.
    if (!std::is_sorted(d, d + total))
        std::sort(order.GetData(), order.GetData() + total,
                  [d](int a, int b) { return d[a] < d[b]; });
    if (total > 1)
    {
        // Among polygons at equal distance, lower part slots first.
        bool swapped = true;
        // Neighbours are swapped until a round changes nothing. Each swap puts one pair of part
        // slots in ascending order, so the loop ends. Parts 3 and 1 at equal distance become 1, 3,
        // and since drawing starts at the end of the order, part 3 is drawn first.
        while (swapped)
        {
            swapped = false;
            for (int k = 0; k + 1 < total; ++k)
            {
                const int a = order[k];
                const int b = order[k + 1];
                if (std::fabs(double(d[b]) - double(d[a])) < 1e-5 &&
                    records[a].part > records[b].part)
                {
                    order[k] = b;
                    order[k + 1] = a;
                    swapped = true;
                }
            }
        }
    }
    return true;
}

// Walks the order from its end and collects successive polygons of the same part, so that a run
// costs one draw call. Parts 2, 2, 5, 2 give three calls: two polygons of 2, one of 5, one of 2.
// Merging the last one into the first would break the back-to-front order.
bool XJFrame::DrawSortedPolygons(XJDrawContext* dc, const XJViewSettings* viewSettings,
                                 const XJFramePolygonRecord* records, const XJIntArray& order,
                                 bool* aborted)
{
    if (aborted)
        *aborted = false;
    const int n = order.GetNumItems();
    if (n == 0 || !records)
        return false;
    XJIntArray batch;
    if (!batch.SetSize(n))
    {
        XJAllocationError("XJFrame::DrawSortedPolygons()", "XJOFrame", __LINE__);
        return false;
    }
    // Back to front: the largest distance is last in the order.
    int current = records[order[n - 1]].part;
    for (int k = n - 1; k >= 0; --k)
    {
        // The abort is checked once per 5000 polygons, first when 4999 have been taken. Polygons
        // collected but not yet drawn are dropped on abort. A null pointer turns the check off.
        if (aborted && (n - 1 - k) % 5000 == 4999 && CheckAbort(viewSettings, true))
        {
            *aborted = true;
            return true;
        }
        const XJFramePolygonRecord& record = records[order[k]];
        batch.Add(record.polygon);
        // The batch ends at the last polygon or when the next one belongs to another part; k == 0
        // is tested first so that order[k - 1] is not read before the start.
        const bool partEnds = k == 0 || records[order[k - 1]].part != current;
        if (partEnds)
        {
            XJPart* part = current >= 0 && current < GetNumParts() ? GetPart(current) : nullptr;
            if (part)
                part->DrawPolygonSubset(dc, viewSettings, batch);
            batch.SetSize(n); // same allocation, count back to 0
            if (k > 0)
                current = records[order[k - 1]].part;
        }
    }
    return true;
}
