// Large uniform face sets drawn from vertex buffers kept in the draw
// context per frame set and part, built once and redrawn until the draw
// context resets the part's state.
#include "XJOPart.h"

#include "XJOColorLegend.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGLExtensions.h"
#include "XJOIFS.h"
#include "XJOPartDisplacements.h"
#include "XJOPartHolder.h"
#include "XJOPartItemColors.h"
#include "XJOPartScalarResult.h"
#include "XJORenderContext.h"
#include "XJOViewSettings.h"

#include <GL/gl.h>
#include <new>

namespace XJPartVBOImpl
{

// The part's buffer record, or null when the frame set keeps none for it.
XJPartCtxObj* PartContext(XJDrawContext* dc, const XJPart& part)
{
    // The buffers belong to a draw context, so the record is looked up there by frame set and then
    // by part ID. A null return makes both build functions return false without recording a mode.
    const XJFrameSet* frameSet = part.GetFrameSet();
    XJFrameSetCtxObj* context =
        frameSet ? dc->FindFrameSetContext(XJPartHolder::Get().GetFrameSetID(frameSet)) : nullptr;
    const int id = part.GetID();
    // The frame set says per drawing whether buffers serve (not while an
    // animation runs through its frames).
    if (!context || !context->GetUseVBOs() || id < 0 || id >= context->GetNumParts())
        return nullptr;
    return context->GetPart(id);
}

const XJDisplayNodes* DrawnNodes(const XJPart& part)
{
    // Unlike XJPart::GetDisplayNodes, this also requires the displaced nodes to be non-empty
    // before choosing them.
    const XJFrameSetPartAttributes* attributes = part.GetPartAttributes();
    const XJPartDisplacements* displacements = part.GetDisplacements();
    if (attributes && attributes->m_draw.m_bDisplacements && displacements &&
        displacements->GetDisplayNodes() && displacements->GetDisplayNodes()->GetNumNodes() > 0)
        return displacements->GetDisplayNodes();
    return part.GetDisplayNodes();
}

// What one build reads. The pointers are borrowed from the part and its display objects, so a Fill
// must not outlive the call that made it. FillFrom doesn't set skipMask and smooth; the caller has
// to do so before BuildAndDraw.
struct Fill
{
    const XJPartIFS* ifs;
    const float* coordinates;
    int numNodes;
    const XJNormals* polygonNormals;
    const XJNormals* nodeNormals;
    const unsigned char* flags;
    int numFlags;
    unsigned char skipMask;
    bool smooth;
    // Fringes: null without.
    const XJColorLegend* legend;
    const uint16_t* colors;
    int numColors;
    int drawMapping; // 1 node, 2 polygon, 3 corner
};

bool FringeColorsFrom(const XJPart& part, Fill& f)
{
    // Call after FillFrom, which clears these fields. False means that there are no fringe colours
    // to draw.
    f.colors = part.GetFringeDrawColors(&f.numColors, &f.drawMapping);
    return f.colors != nullptr;
}

bool Usable(const Fill& f, int p, int size)
{
    // Polygons past the end of the flag array count as unflagged.
    if (f.flags && p < f.numFlags && (f.flags[p] & f.skipMask))
        return false;
    const int start = f.ifs->GetPolygonStart(p);
    // The buffers hold polygons of one size, so a polygon with another corner count is left out,
    // as is one that runs past the node list.
    if (f.ifs->GetPolygonNodeCount(p) != size || start < 0 ||
        start + size > f.ifs->GetNumPolygonNodes())
        return false;
    const int* nodes = f.ifs->GetPolygonNodes(p);
    // FillChunk reads coordinates through a raw pointer without a check of its own, so one bad
    // node index rules out the whole polygon here.
    for (int k = 0; k < size; ++k)
        if (nodes[k] < 0 || nodes[k] >= f.numNodes)
            return false;
    return true;
}

// Writes the usable polygons first .. first + count - 1; the number
// written.
int FillChunk(const Fill& f, int size, int first, int count, float* v, float* n, float* t)
{
    // Skipped polygons leave no gap: the output pointers move on just for written corners. The
    // result may therefore be smaller than count, and no more than that number may be drawn.
    int written = 0;
    for (int p = first; p < first + count; ++p)
    {
        if (!Usable(f, p, size))
            continue;
        const int* nodes = f.ifs->GetPolygonNodes(p);
        const int start = f.ifs->GetPolygonStart(p);
        // Used when the polygon has no normal, so that the buffer still gets a defined value.
        XJVector polygonNormal(0.0f, 0.0f, 1.0f);
        if (f.polygonNormals && p < f.polygonNormals->GetNumNormals())
            f.polygonNormals->Get(p, &polygonNormal);
        for (int k = 0; k < size; ++k)
        {
            const int node = nodes[k];
            const float* c = f.coordinates + 3 * node;
            v[0] = c[0];
            v[1] = c[1];
            v[2] = c[2];
            XJVector normal = polygonNormal;
            // With smooth shading a corner takes its node's normal; if that is absent or undefined
            // it keeps the polygon's, so single nodes can look flat in a smooth part.
            if (f.smooth && f.nodeNormals && node < f.nodeNormals->GetNumNormals() &&
                !f.nodeNormals->IsUndefined(node))
                f.nodeNormals->Get(node, &normal);
            n[0] = normal.x;
            n[1] = normal.y;
            n[2] = normal.z;
            v += 3;
            n += 3;
            if (f.legend && t)
            {
                // Picks the colour entry by mapping. For corner 1 of polygon 2, whose nodes start
                // at 8, this is the node's own index, 2 for polygon colours, or 8 + 1 = 9 for
                // corner colours.
                int i = f.drawMapping == 1 ? node : f.drawMapping == 2 ? p : start + k;
                // An entry outside the colour array falls back to index 0, so the corner still
                // gets texture coordinates.
                const int index = i >= 0 && i < f.numColors ? f.colors[i] : 0;
                f.legend->GetTexCoordOfIndex(index, t, t + 1);
                t += 2;
            }
        }
        ++written;
    }
    return written;
}

// Builds (or reuses) the buffers and draws them; false with the state
// telling immediate mode why.
bool BuildAndDraw(XJDrawContext* dc, XJPartCtxObj* record, const Fill& fill, int budget,
                  bool fringe)
{
    XJRenderContext* rc = dc->GetRenderContext();
    // A built record is drawn as it stands and the Fill is not read. Changes to coordinates,
    // flags, shading or colours show up once the record's mode has been reset.
    if (record->GetMode() == XJPartCtxObj::kBuilt)
    {
        record->DrawVBOSets(rc);
        return true;
    }
    if (!rc || !XJOGLExtensions::HasVertexBufferObjects(rc->GetGLExtensions()))
    {
        record->SetMode(XJPartCtxObj::kNoVBOs);
        return false;
    }
    // This is 3 or 4 here, since both callers turn away other sizes before an unbuilt record gets
    // this far; the division below relies on it.
    const int size = fill.ifs->GetNumNodesPerPolygon();
    const int total = fill.ifs->GetNumPolygons();
    const int perSet = budget / size;
    // The budget counts vertices per set, and the division rounds up. A budget of 60000 gives
    // 15000 quads per set, so 40000 quads need 3 sets, the last with 10000. A budget smaller than
    // one polygon gives no sets and ends as a failure.
    const int chunks = perSet > 0 ? (total + perSet - 1) / perSet : 0;
    bool ok = perSet > 0;
    for (int c = 0; ok && c < chunks; ++c)
    {
        // Sets left from an earlier build are filled again before new ones are added.
        XJVBOSet* set = c < record->GetNumVBOSets() ? record->GetVBOSet(c) : nullptr;
        if (!set)
        {
            set = new (std::nothrow) XJVBOSet;
            // The record takes over the set once AddVBOSet succeeds; until then it has to be
            // deleted here.
            if (!set || !record->AddVBOSet(set))
            {
                delete set;
                ok = false;
                break;
            }
        }
        const int first = c * perSet;
        const int count = first + perSet <= total ? perSet : total - first;
        float* v = nullptr;
        float* n = nullptr;
        float* t = nullptr;
        // The order matters: the layout determines what is allocated, and the memory must exist
        // before it is mapped. The first failure stops the rest.
        ok = set->SetLayout(rc, false, true, fringe) &&
             set->Allocate(rc, size, count, 35048 /* GL_DYNAMIC_DRAW */) &&
             set->Map(rc, &v, &n, fringe ? &t : nullptr);
        if (!ok)
            break;
        const int written = FillChunk(fill, size, first, count, v, n, t);
        // The buffer must be unmapped before it is drawn. A chunk whose polygons were all skipped
        // is valid: its count is set to 0 below, and that call's result isn't taken as a failure.
        ok = set->Unmap(rc) && (written == 0 || set->SetNumPrimitivesToDraw(written));
        if (ok && written == 0)
            set->SetNumPrimitivesToDraw(0);
    }
    if (!ok)
    {
        // One failed chunk discards the whole build, so the part isn't drawn with pieces missing.
        // The mode records the failure.
        record->DeleteAllVBOSets(rc);
        record->SetMode(XJPartCtxObj::kFailed);
        return false;
    }
    // A previous build may have needed more sets; the surplus would otherwise be drawn with old
    // contents.
    if (record->GetNumVBOSets() > chunks)
        record->DeleteVBOSets(rc, chunks, -1);
    record->SetMode(XJPartCtxObj::kBuilt);
    record->DrawVBOSets(rc);
    return true;
}

bool FillFrom(const XJPart& part, Fill& f)
{
    const XJPartIFS* ifs = part.GetPartIFS();
    const XJDisplayNodes* nodes = DrawnNodes(part);
    if (!ifs || !ifs->GetIFS() || !nodes || !nodes->GetCoordinates())
        return false;
    f.ifs = ifs;
    f.coordinates = nodes->GetCoordinates();
    f.numNodes = nodes->GetNumNodes();
    f.polygonNormals = nodes->GetPolygonNormals();
    f.nodeNormals = nodes->GetNodeNormals();
    // Displaced nodes may lack normals of their own; those of the part's display nodes then stand
    // in.
    if (!f.polygonNormals && part.GetDisplayNodes())
        f.polygonNormals = part.GetDisplayNodes()->GetPolygonNormals();
    if (!f.nodeNormals && part.GetDisplayNodes())
        f.nodeNormals = part.GetDisplayNodes()->GetNodeNormals();
    const XJUbyteArray& flags = part.GetPolygonFlags();
    f.flags = flags.GetNumItems() > 0 ? flags.GetData() : nullptr;
    f.numFlags = flags.GetNumItems();
    f.legend = nullptr;
    f.colors = nullptr;
    f.numColors = 0;
    f.drawMapping = 0;
    return true;
}

bool UniformTrianglesOrQuads(const XJPartIFS* ifs)
{
    const int size = ifs->GetNumNodesPerPolygon();
    return size == 3 || size == 4;
}

} // namespace XJPartVBOImpl

bool XJPart::BuildVertexBuffers(XJDrawContext* dc, const XJViewSettings* viewSettings,
                                int levelIndex)
{
    using namespace XJPartVBOImpl;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    // Buffers serve just the full-detail level, index 0, of a FEM part. False tells the caller
    // that nothing was drawn.
    if (!dc || !attributes || m_nPartKind != kFEMPart || levelIndex != 0)
        return false;
    XJPartCtxObj* record = PartContext(dc, *this);
    // A mode beyond kBuilt ends the attempt here, so a recorded refusal isn't worked out again
    // with each drawing.
    if (!record || record->GetMode() > XJPartCtxObj::kBuilt)
        return false;
    Fill fill;
    if (!FillFrom(*this, fill))
        return false;
    if (record->GetMode() != XJPartCtxObj::kBuilt &&
        (!UniformTrianglesOrQuads(fill.ifs) || attributes->m_texture.m_bEnabled))
    {
        record->SetMode(XJPartCtxObj::kNotSuitable);
        return false;
    }
    // Polygons with flag 2 are kept here, but left out by BuildFringeVertexBuffers.
    fill.skipMask = 1 | 8;
    // Read at build time, because the choice between node and polygon normals is fixed in the
    // buffer contents.
    fill.smooth = dc->GetCachedState(XJDrawContext::kSmoothShading) == 1;
    const int budget = viewSettings ? viewSettings->GetDrawSettings().m_iVertexBudget : 60000;
    return BuildAndDraw(dc, record, fill, budget, false);
}

bool XJPart::BuildFringeVertexBuffers(XJDrawContext* dc, XJColorLegend* legend,
                                      const XJViewSettings* viewSettings)
{
    using namespace XJPartVBOImpl;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!dc || !attributes || !legend || m_nPartKind != kFEMPart ||
        !(legend->GetTexturedFringes() && legend->HasColorTexture()))
        return false;
    XJPartCtxObj* record = PartContext(dc, *this);
    if (!record || record->GetMode() > XJPartCtxObj::kBuilt)
        return false;
    Fill fill;
    // FillFrom has to run first, as it resets the colour fields that FringeColorsFrom then sets.
    if (!FillFrom(*this, fill) || !FringeColorsFrom(*this, fill))
        return false;
    if (record->GetMode() != XJPartCtxObj::kBuilt && !UniformTrianglesOrQuads(fill.ifs))
    {
        record->SetMode(XJPartCtxObj::kNotSuitable);
        return false;
    }
    fill.skipMask = 1 | 2 | 8;
    fill.smooth = dc->GetCachedState(XJDrawContext::kSmoothShading) == 1;
    fill.legend = legend;
    const int budget = viewSettings ? viewSettings->GetDrawSettings().m_iVertexBudget : 60000;
    return BuildAndDraw(dc, record, fill, budget, true);
}
