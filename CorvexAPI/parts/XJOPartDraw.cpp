// How a display part puts itself on the screen in immediate mode: its
// faces in material or fringe colours, its edges and points, and the line
// overlays drawn over the faces. All GL state goes through the draw
// context, which caches it.
#include "XJOPart.h"

#include "XJOBeamExpansion.h"
#include "XJOColorLegend.h"
#include "XJOConstants.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOFrameSetAttributes.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOIFSDraw.h"
#include "XJOLegendColorGL.h"
#include "XJOPartDisplacements.h"
#include "XJOPartHost.h"
#include "XJOPartItemColors.h"
#include "XJOPartScalarResult.h"
#include "XJOViewSettings.h"

#include <GL/gl.h>
#include <algorithm>

namespace XJPartDrawImpl
{

// The bits are 1, 4 and 8 here, and 1, 2, 4 and 8 in the fringe mask. A polygon flagged 2 is
// therefore drawn in plain colours (2 & 13 is 0) but left out of the fringe faces (2 & 15 is 2).
const unsigned char kPlainHiddenMask = 13;
const unsigned char kFringeHiddenMask = 15;

// The nodes the part is drawn with: displaced when displacements are on
// and there are any, else the part's own.
XJDisplayNodes* DrawNodesOf(const XJPart& part, bool undeformed)
{
    // Displaced nodes are taken only with the attribute on and at least one node present, so an
    // empty displacement falls back to the part's own nodes. Passing undeformed skips the
    // displacement whatever the attribute says.
    if (!undeformed)
    {
        const XJFrameSetPartAttributes* attributes = part.GetPartAttributes();
        XJPartDisplacements* displacements = part.GetDisplacements();
        if (attributes && attributes->m_draw.m_bDisplacements && displacements &&
            displacements->GetDisplayNodes() && displacements->GetDisplayNodes()->GetNumNodes() > 0)
            return displacements->GetDisplayNodes();
    }
    return part.GetDisplayNodes();
}

// The legend of the part's fringes type, with its colour tables built;
// null when there is nothing to colour with.
XJColorLegend* FringeLegendOf(const XJPart& part)
{
    // Types 0 and 1 give no legend without a scalar result; another type, such as 2, goes straight
    // to the legend. A legend whose tables still need building counts as none, and
    // DrawFringeSurfaces then falls back to the undefined colour.
    const int type = part.GetFringesType();
    if ((type == 0 || type == 1) && !part.GetScalarResult())
        return nullptr;
    XJColorLegend* legend = part.GetFringeColorLegend();
    if (!legend || legend->NeedsColorTables())
        return nullptr;
    return legend;
}

// The result legend of the part's scalar result, or null.
XJColorLegend* ScalarLegendOf(const XJPart& part)
{
    const XJFrameSet* frameSet = part.GetFrameSet();
    const XJPartScalarResult* result = part.GetScalarResult();
    if (!frameSet || !result)
        return nullptr;
    XJResultID id = result->GetResultID();
    return XJPartHost::Get().GetColorLegend(frameSet, XJColorLegend::kResultLegend, id);
}

// The part's own transformation around a draw: multiplied onto the
// modelview and handed to the draw context, and with a mirroring matrix the
// front face swapped, until the scope ends.
bool MirrorsSpace(const XJMatrix4& M);

// The destructor undoes what the constructor did, so GL calls made while the scope lives see the
// part's matrix and those after it do not. Pushes made inside the scope must be popped before it
// ends, or its glPopMatrix takes the wrong matrix off. A part without a transformation leaves GL
// and the draw context untouched.
class PartTransformScope
{
  public:
    PartTransformScope(const XJPart& part, XJDrawContext* dc, bool swapWinding) : m_dc(dc)
    {
        m_transformed = part.GetEffectiveTransformationMatrix(m_matrix);
        if (!m_transformed)
            return;
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glMultMatrixf(m_matrix.m);
        // The context is given a pointer to the member, not to a local copy, so it stays valid
        // until the destructor sets it back to null.
        dc->SetModelMatrix(&m_matrix);
        // A mirroring matrix turns counter-clockwise corners clockwise on the screen. Without the
        // swap GL would take front faces for back faces, which would upset culling and two-sided
        // lighting. DrawPlainPolygons passes false, as it draws unlit and sets up no culling of
        // its own.
        if (swapWinding && MirrorsSpace(m_matrix))
        {
            glGetIntegerv(GL_FRONT_FACE, &m_frontFace);
            glFrontFace(m_frontFace == GL_CCW ? GL_CW : GL_CCW);
            m_swapped = true;
        }
    }
    ~PartTransformScope()
    {
        if (m_swapped)
            glFrontFace(GLenum(m_frontFace));
        if (m_transformed)
        {
            glPopMatrix();
            m_dc->SetModelMatrix(nullptr);
        }
    }
    PartTransformScope(const PartTransformScope&) = delete;
    PartTransformScope& operator=(const PartTransformScope&) = delete;

  private:
    XJDrawContext* m_dc;
    XJMatrix4 m_matrix;
    bool m_transformed = false;
    bool m_swapped = false;
    GLint m_frontFace = GL_CCW;
};

// Colour indices as drawn, with the number the part holds so that reads
// stay inside the array.
struct FringeColors
{
    const uint16_t* indices = nullptr;
    int count = 0;
    int drawMapping = 0; // 1 per node, 2 per polygon, 3 per corner
};

// False means that the part has no colour indices. The count and mapping that come back with them
// travel on to the drawing, where an index past the count must not be read.
bool FringeColorsOf(const XJPart& part, FringeColors& out)
{
    out.indices = part.GetFringeDrawColors(&out.count, &out.drawMapping);
    return out.indices != nullptr;
}

bool FringesDrawn(const XJPart& part)
{
    // Type 2 counts as fringes even with the fringe colours switched off, which sends the part
    // through DrawFringeSurfaces and not DrawSurfaces.
    const XJFrameSetPartAttributes* attributes = part.GetPartAttributes();
    return attributes &&
           (attributes->m_fringes.m_bDrawFringeColors || attributes->m_fringes.m_iFringesType == 2);
}

// What one polygon pass needs to know about its source; the vertices go
// out as the face set sends them.
struct PolygonPass : XJIFSVertexSource
{
    const XJPartIFS* partIFS = nullptr;
    const unsigned char* flags = nullptr;
    int numFlags = 0;
    // Line polygons of elements with an expansion are left to the beams.
    const XJElementExpansionManager* expansions = nullptr;
};

// The part's colour indices in the face set's terms (1 per polygon, 2 per
// node, 3 per corner).
void TakeFringeColors(PolygonPass& pass, const FringeColors& colors, XJColorLegend* legend,
                      unsigned char alpha)
{
    // The two sides number the mappings differently: the part's 1 (per node) becomes 2, its 2 (per
    // polygon) becomes 1, and 3 (per corner) stays 3. A value outside 1 to 3 gives 0 and is kept
    // from indexing past the table.
    static const int kFaceSetMapping[] = {0, 2, 1, 3};
    pass.legend = legend;
    pass.texturedLegend = legend->GetTexturedFringes() && legend->HasColorTexture();
    pass.colours = colors.indices;
    pass.numColours = colors.count;
    pass.mapping = colors.drawMapping >= 1 && colors.drawMapping <= 3
                       ? kFaceSetMapping[colors.drawMapping]
                       : 0;
    pass.alpha = alpha;
}

bool PolygonHidden(const PolygonPass& pass, int p, unsigned char mask)
{
    // A polygon with no flag of its own, because there are no flags or p lies beyond their number,
    // counts as visible.
    return pass.flags && p < pass.numFlags && (pass.flags[p] & mask) != 0;
}

// Faces of 3 and more corners in batches of equal size; points and lines
// afterwards as the part draws its lines (unlit, or translucent while it
// steps back behind a highlight).
void DrawPolygonPass(XJPart& part, XJDrawContext* dc, const PolygonPass& pass,
                     const XJIntArray* list, bool fringes)
{
    const int n = list ? list->GetNumItems() : pass.ifs->GetNumPolygons();
    const unsigned char faceMask = fringes ? kFringeHiddenMask : kPlainHiddenMask;
    // Zero stands for no open glBegin. GL_POINTS has the value 0 too, but only triangles, quads
    // and polygons are stored here, so the two cannot be confused.
    GLenum open = 0;
    bool havePoints = false;
    bool haveLines = false;
    for (int j = 0; j < n; ++j)
    {
        const int p = list ? (*list)[j] : j;
        if (p < 0 || p >= pass.ifs->GetNumPolygons() || !XJIFSPolygonDrawable(pass, p))
            continue;
        const int count = pass.ifs->GetPolygonNodeCount(p);
        if (count < 3)
        {
            // Points and lines are only noted here, since they need another primitive and unlit
            // state, neither of which can change between glBegin and glEnd.
            havePoints |= count == 1;
            haveLines |= count == 2;
            continue;
        }
        if (PolygonHidden(pass, p, faceMask))
            continue;
        const GLenum mode = count == 3 ? GL_TRIANGLES : count == 4 ? GL_QUADS : GL_POLYGON;
        // Neighbouring triangles or quads share one glBegin, but a GL_POLYGON batch is a single
        // polygon, so it is closed and opened again for each. Corner counts 3, 3, 4, 5, 5 give one
        // triangle batch, one quad batch and two polygon batches.
        if (mode != open || mode == GL_POLYGON)
        {
            if (open)
                glEnd();
            glBegin(mode);
            open = mode;
        }
        XJIFSEmitPolygon(pass, p, true);
    }
    if (open)
        glEnd();
    if (!havePoints && !haveLines)
        return;
    // The beams drawn after these take the faces' lighting and colour
    // material back.
    const bool lighting = dc->IsLighting();
    const bool colorMaterial = dc->GetCachedState(XJDrawContext::kColorMaterial) == 1;
    part.BeginLines(dc);
    // Size 1 sends the points and size 2 the lines, each in one batch. Both are tested with the
    // plain mask even in a fringe pass, so flag 2 hides faces there but not points and lines.
    for (int size = 1; size <= 2; ++size)
    {
        if ((size == 1 && !havePoints) || (size == 2 && !haveLines))
            continue;
        glBegin(size == 1 ? GL_POINTS : GL_LINES);
        for (int j = 0; j < n; ++j)
        {
            const int p = list ? (*list)[j] : j;
            if (p < 0 || p >= pass.ifs->GetNumPolygons() ||
                pass.ifs->GetPolygonNodeCount(p) != size || !XJIFSPolygonDrawable(pass, p) ||
                PolygonHidden(pass, p, kPlainHiddenMask))
                continue;
            // An expanded line element is drawn as a beam by the caller; sending its line as well
            // would draw it twice.
            if (size == 2 && pass.expansions &&
                pass.expansions->GetExpansion(pass.ifs->GetPolygonID(p)))
                continue;
            XJIFSEmitPolygon(pass, p, false);
        }
        glEnd();
    }
    part.EndLines(dc);
    // EndLines does not turn lighting back on, hence the values saved above.
    dc->SetLighting(lighting);
    dc->SetColorMaterial(colorMaterial);
}

bool MirrorsSpace(const XJMatrix4& M)
{
    // The sign of the determinant of the upper 3 by 3 part tells whether handedness flips; the
    // translation in m[12] to m[14] plays no part. Scaling by (-1, 1, 1) gives -1 and mirrors,
    // while (-1, -1, 1) gives 1 and is a mere rotation. A zero determinant counts as not
    // mirroring.
    const float* m = M.m;
    const float det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
                      m[8] * (m[1] * m[6] - m[5] * m[2]);
    return det < 0.0f;
}

bool FillPass(const XJPart& part, bool undeformed, PolygonPass& pass)
{
    // The checks come before the first write, so on false the pass is as the caller made it. On
    // true the face set and coordinates are there, and the drawing methods use them without
    // testing again.
    const XJPartIFS* ifs = part.GetPartIFS();
    const XJDisplayNodes* nodes = DrawNodesOf(part, undeformed);
    if (!ifs || !ifs->GetIFS() || !nodes || !nodes->GetCoordinates())
        return false;
    pass.partIFS = ifs;
    pass.ifs = ifs->GetIFS();
    pass.coordinates = nodes->GetCoordinates();
    pass.numNodes = nodes->GetNumNodes();
    pass.polygonNormals = nodes->GetPolygonNormals();
    pass.nodeNormals = nodes->GetNodeNormals();
    // Displaced nodes may come without normals of their own.
    if (!pass.polygonNormals && part.GetDisplayNodes())
        pass.polygonNormals = part.GetDisplayNodes()->GetPolygonNormals();
    if (!pass.nodeNormals && part.GetDisplayNodes())
        pass.nodeNormals = part.GetDisplayNodes()->GetNodeNormals();
    const XJUbyteArray& flags = part.GetPolygonFlags();
    // An empty flag array becomes null, which PolygonHidden reads as nothing hidden and which lets
    // DrawUniformPolygons leave out the test per polygon.
    pass.flags = flags.GetNumItems() > 0 ? flags.GetData() : nullptr;
    pass.numFlags = flags.GetNumItems();
    return true;
}

// The level of detail the frame chose (1 .. the number of levels), where
// the level has a surface to draw; null for the full part.
const XJPartLOD* LevelToDraw(const XJPart& part, int levelIndex)
{
    // Levels count from 1 here and from 0 in GetLOD: with three levels, 3 asks for GetLOD(2),
    // while 0 and 4 give null and with it the full part.
    if (levelIndex < 1 || levelIndex > part.GetNumLODs())
        return nullptr;
    const XJPartLOD* lod = part.GetLOD(levelIndex - 1);
    const XJPartIFS* ifs = lod ? lod->GetPartIFS() : nullptr;
    const XJDisplayNodes* nodes = lod ? lod->GetDisplayNodes() : nullptr;
    if (!ifs || !ifs->GetIFS() || !nodes || !nodes->GetCoordinates())
        return nullptr;
    return lod;
}

// The level the plain drawing takes: the view enables levels and the part
// draws no beams or image texture, which belong to the full part.
const XJPartLOD* PlainLevelOf(const XJPart& part, const XJViewSettings* viewSettings,
                              int levelIndex)
{
    const XJFrameSetPartAttributes* attributes = part.GetPartAttributes();
    if (!XJViewSettings::DrawSettingsOf(viewSettings).m_bUsePartLOD || !attributes ||
        part.ExpansionsToDraw() || attributes->m_texture.m_bEnabled)
        return nullptr;
    return LevelToDraw(part, levelIndex);
}

// Whether the polygons of a uniform face set follow one another in its list
// and name only nodes there are, checked once so that the batch sends them
// without a test each.
bool UniformListInside(const PolygonPass& pass, int kind, int n)
{
    // With triangles, polygon 2 has to start at entry 6 and have 3 nodes. A gap or another order
    // would fail this, and only when it holds can the node list be walked below as one array of
    // kind * n entries.
    if (pass.ifs->GetNumPolygonNodes() < kind * n)
        return false;
    for (int p = 0; p < n; ++p)
        if (pass.ifs->GetPolygonStart(p) != kind * p || pass.ifs->GetPolygonNodeCount(p) != kind)
            return false;
    const int* nodes = pass.ifs->GetPolygonNodes(0);
    for (int i = 0; i < kind * n; ++i)
        if (nodes[i] < 0 || nodes[i] >= pass.numNodes)
            return false;
    return true;
}

// A level is drawn with its own face set and nodes; the part's polygon
// flags belong to the full face set and are not read.
void FillLevelPass(const XJPartLOD& lod, PolygonPass& pass)
{
    // Nothing is tested for null here; the level must have come from LevelToDraw or PlainLevelOf,
    // which return one only with face set and coordinates present.
    const XJDisplayNodes* nodes = lod.GetDisplayNodes();
    pass.partIFS = lod.GetPartIFS();
    pass.ifs = pass.partIFS->GetIFS();
    pass.coordinates = nodes->GetCoordinates();
    pass.numNodes = nodes->GetNumNodes();
    pass.polygonNormals = nodes->GetPolygonNormals();
    pass.nodeNormals = nodes->GetNodeNormals();
    pass.flags = nullptr;
    pass.numFlags = 0;
}

// Whether the node's value shows under the scalar filter, as the filter
// tests a polygon's nodes; a node without a value fails.
bool FilterPasses(const XJScalarSettings& settings, const XJFloatArray* values, int node)
{
    const float v = node < values->GetNumItems() ? (*values)[node] : 3.4028235e38f;
    // The comparison flips the answer when filtering is inverted: with a visible range of 0 to 10,
    // the value 5 passes normally and fails inverted, and 20 does the reverse.
    return settings.GetVisibleRange().Contains(v) != settings.GetInvertedFiltering();
}

void SetLineColor(XJDrawContext* dc, const XJColor& c)
{
    const unsigned char rgb[3] = {c.r, c.g, c.b};
    dc->SetColor3ub(rgb);
}

} // namespace XJPartDrawImpl

// ---------------------------------------------------------------------------
bool XJPart::Draw(XJDrawContext* dc, const XJViewSettings* viewSettings, bool moving,
                  bool drawSurfaces, int levelIndex)
{
    using namespace XJPartDrawImpl;
    // False means the part was not drawn: it lacks a face set or attributes, is switched
    // invisible, or is being moved while the view shows moving parts as boxes. The tests stand
    // before any change of matrix or state, so these returns have nothing to undo.
    XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!dc || !m_pPartIFS || !m_pPartIFS->GetIFS() || !attributes ||
        !attributes->m_draw.m_bVisible)
        return false;
    const XJViewDrawSettings& ds = XJViewSettings::DrawSettingsOf(viewSettings);
    if (moving && ds.m_iMoveAsMode == XJViewDrawSettings::kMoveBox)
        return false;
    // Style 0 fills faces, 1 and 4 draw mesh edges, 3 and 6 outline edges and 2 points; 4 and 6
    // are also lifted.
    int style = GetDrawStyle(viewSettings);
    bool simplified = false;
    // DrawSurfaces and DrawFringeSurfaces work out the same replacement again from moving. The
    // three must agree, or the lift, overlays and polygon offset chosen here would belong to
    // another style than the one drawn.
    if (moving && ds.m_iMoveAsMode != XJViewDrawSettings::kMoveNormal)
    {
        simplified = true;
        if (ds.m_iMoveAsMode == XJViewDrawSettings::kMovePoints)
            style = 2;
        else if (ds.m_iMoveAsMode == XJViewDrawSettings::kMoveLines)
            style = 1;
        else if (ds.m_iMoveAsMode == XJViewDrawSettings::kMoveOutline)
            style = 3;
    }
    const bool fringes = FringesDrawn(*this);
    const XJFrameSetAttributes* frameSetAttributes = XJPartHost::Get().GetAttributes(GetFrameSet());
    const int highlightMode = frameSetAttributes ? frameSetAttributes->m_iPartHighlightMode : 0;
    const bool highlightOutline =
        highlightMode != 0 && (IsHighlighted() || attributes->m_draw.m_bHighlight);
    bool mesh = false;
    bool outlineMesh = false;
    bool undeformed = false;
    bool offset = false;
    // Mesh, outline mesh and undeformed overlay belong to filled faces; in the line and point
    // styles these flags stay false. The polygon offset serves lines that lie on faces, so it is
    // asked for only when something is going to draw such lines.
    if (style == 0)
    {
        mesh = attributes->m_draw.m_bMesh;
        outlineMesh = attributes->m_draw.m_bOutlineMesh;
        undeformed = frameSetAttributes && frameSetAttributes->m_bShowUndeformedModel;
        offset = ds.m_bPolygonOffset && (mesh || outlineMesh || undeformed ||
                                         attributes->m_fringes.m_bContourLines || highlightOutline);
    }

    // Declared before the pushes below and destroyed on return after their pops, so the matrix
    // stack unwinds in the right order.
    const PartTransformScope transform(*this, dc, true);
    const bool priority = attributes->m_draw.m_bVisualPriority;
    if (priority)
    {
        XJVector lift;
        dc->GetLiftVector(lift, ds.m_fVisualPriorityFactor);
        glPushMatrix();
        glTranslatef(lift.x, lift.y, lift.z);
    }
    if (offset)
        dc->SetPolygonOffset(true);

    if (drawSurfaces)
    {
        if (attributes->m_draw.m_bBackfaceCulling)
        {
            glCullFace(GL_BACK);
            glEnable(GL_CULL_FACE);
        }
        dc->SetPolygonStipple(attributes->m_draw.m_iPolygonStipple);
        dc->SetLineStipple(attributes->m_draw.m_iLineStipple);
        if (UseHighlightStipple(dc))
            dc->SetPolygonStipple(8);
        const bool lifted = style == 4 || style == 6;
        if (lifted)
        {
            XJVector lift;
            dc->GetLiftVector(lift, ds.m_fMeshFactor);
            glPushMatrix();
            glTranslatef(lift.x, lift.y, lift.z);
        }
        // Shrunken elements replace the surface drawing in the styles 0 and 1 alone; other styles
        // go on with the usual path even when the attribute is set. The address of r serves as the
        // start of a colour array, so the colour components must lie side by side in XJColorF.
        if (attributes->m_draw.m_bShrunkenElements && (style == 0 || style == 1))
            DrawShrunkenElements(dc, &attributes->m_material.m_aAmbient[0].r, style == 1, !fringes);
        else if (fringes)
            DrawFringeSurfaces(dc, viewSettings, moving, nullptr);
        else
            DrawSurfaces(dc, viewSettings, moving, levelIndex, nullptr);
        if (lifted)
            glPopMatrix();
        // The patterns and culling are put back before the overlays, so that labels, meshes and
        // vectors do not inherit them.
        dc->SetPolygonStipple(99);
        dc->SetLineStipple(0);
        if (attributes->m_draw.m_bBackfaceCulling)
            glDisable(GL_CULL_FACE);
    }

    if (attributes->m_fringes.m_bDrawNumericValues)
        if (XJColorLegend* legend = GetFringeColorLegend())
            DrawNumericValues(dc, legend, attributes->m_draw.m_bShowReferencedNodesOnly,
                              viewSettings);
    if (!simplified && GetNumElementResults() > 0)
        DrawElementResults(dc, viewSettings);
    if (mesh)
        DrawMeshLines(dc, viewSettings, false, false, false, nullptr, nullptr);
    if (outlineMesh)
        DrawMeshLines(dc, viewSettings, true, false, false, nullptr, nullptr);
    if (!simplified)
    {
        if (undeformed)
            DrawUndeformedMesh(dc, viewSettings);
        if (attributes->m_vectors.m_bDrawVectors)
            DrawVectorResults(dc, ScalarLegendOf(*this));
        if (attributes->m_draw.m_bDrawNormals)
            DrawNormals(dc);
        if (highlightOutline)
            DrawHighlightOutline(dc, viewSettings);
        if (attributes->m_draw.m_iNodeLabelType != 0)
            DrawNodeLabels(dc, true, attributes->m_draw.m_iNodeLabelType, viewSettings);
        if (attributes->m_draw.m_iElementLabelType != 0)
            DrawElementLabels(dc, attributes->m_draw.m_iElementLabelType, viewSettings);
        DrawHighlights(dc, viewSettings);
        if (attributes->m_fringes.m_bContourLines)
            DrawContourLines(dc, viewSettings);
    }

    if (offset)
        dc->SetPolygonOffset(false);
    if (priority)
        glPopMatrix();
    return true;
}

// Fills a GL material from the part's, the front from entry 0 and, when the sides differ, the back
// from entry 1. Colours are floats already; alpha is a byte and is divided by 255, so 51 becomes
// 0.2, and goes into all four colours of its side.
void XJPart::ApplyMaterial(const XJPartMaterial& m)
{
    XJGLMaterial gl;
    const auto side = [&m](int k, XJColorRGBA& ambient, XJColorRGBA& diffuse,
                           XJColorRGBA& specular, XJColorRGBA& emission, uint8_t& shininess) {
        const float a = m.m_aAlpha[k] / 255.0f;
        ambient = XJColorRGBA(m.m_aAmbient[k].r, m.m_aAmbient[k].g, m.m_aAmbient[k].b, a);
        diffuse = XJColorRGBA(m.m_aDiffuse[k].r, m.m_aDiffuse[k].g, m.m_aDiffuse[k].b, a);
        specular = XJColorRGBA(m.m_aSpecular[k].r, m.m_aSpecular[k].g, m.m_aSpecular[k].b, a);
        emission = XJColorRGBA(m.m_aEmissive[k].r, m.m_aEmissive[k].g, m.m_aEmissive[k].b, a);
        // GL refuses exponents above 128 and would keep the previous one.
        shininess = std::min<uint8_t>(m.m_aShininess[k], 128);
    };
    side(0, gl.m_frontAmbient, gl.m_frontDiffuse, gl.m_frontSpecular, gl.m_frontEmission,
         gl.m_frontShininess);
    gl.m_bTwoSided = m.m_bDifferentFrontAndBack;
    if (gl.m_bTwoSided)
        side(1, gl.m_backAmbient, gl.m_backDiffuse, gl.m_backSpecular, gl.m_backEmission,
             gl.m_backShininess);
    XJGLMaterialApply(gl);
}

void XJPart::DrawSurfaces(XJDrawContext* dc, const XJViewSettings* viewSettings, bool moving,
                          int levelIndex, const XJIntArray* polygonList)
{
    using namespace XJPartDrawImpl;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!dc || !attributes)
        return;
    // Material and colour are separate here: the current colour serves the unlit styles, so colour
    // tracking is switched off lest it overwrite the material.
    dc->SetColorMaterial(false);
    const XJColorF& ambient = attributes->m_material.m_aAmbient[0];
    const float rgba[4] = {
        ambient.r, ambient.g, ambient.b,
        attributes->m_draw.m_bTransparent ? attributes->m_material.m_aAlpha[0] / 255.0f : 1.0f};
    dc->SetColor4f(rgba);
    int style = GetDrawStyle(viewSettings);
    const XJViewDrawSettings& ds = XJViewSettings::DrawSettingsOf(viewSettings);
    if (moving)
    {
        if (ds.m_iMoveAsMode == XJViewDrawSettings::kMoveBox)
            return;
        if (ds.m_iMoveAsMode == XJViewDrawSettings::kMovePoints)
            style = 2;
        else if (ds.m_iMoveAsMode == XJViewDrawSettings::kMoveLines)
            style = 1;
        else if (ds.m_iMoveAsMode == XJViewDrawSettings::kMoveOutline)
            style = 3;
    }
    switch (style)
    {
    case 1:
    case 3:
    case 4:
    case 6:
        dc->SetLighting(false);
        dc->SetSmoothShading(false);
        DrawEdges(dc, viewSettings, style == 3 || style == 6, levelIndex, false);
        break;
    case 2:
        dc->SetLighting(false);
        dc->SetSmoothShading(false);
        DrawPoints(dc, attributes->m_draw.m_bShowReferencedNodesOnly, levelIndex);
        break;
    case 0:
        dc->SetLighting(attributes->m_draw.m_bLighting);
        dc->SetSmoothShading(attributes->m_draw.m_bSmooth);
        if (attributes->m_draw.m_bLighting)
        {
            // The frame set compiles the materials into lists by part ID;
            // without them the material goes to GL directly.
            XJFrameSetDisplayLists* lists = dc->GetCurrentFrameSetDisplayLists();
            if (m_nPartKind == kFEMPart && lists && lists->m_materialLists.IsValidIndex(m_iID) &&
                lists->m_materialLists.GetUseDisplayLists())
                lists->m_materialLists.CallList(m_iID);
            else
                ApplyMaterial(attributes->m_material);
        }
        // A given list restricts the drawing to its polygons and goes with the full face set,
        // since its numbers do not fit a level.
        if (polygonList)
            DrawPolygonList(dc, polygonList, viewSettings);
        else
            DrawPolygons(dc, viewSettings, levelIndex);
        break;
    // Other styles, 5 among them, draw nothing.
    default:
        break;
    }
}

// Draws with legend colours where it can and with the undefined colour where it cannot. Legend
// colours need a legend and indices, and in line and point styles a mapping per node as well,
// because an edge or a point may be shared by polygons of different colours. No level of detail is
// used: the indices belong to the full face set.
void XJPart::DrawFringeSurfaces(XJDrawContext* dc, const XJViewSettings* viewSettings, bool moving,
                                const XJIntArray* polygonList)
{
    using namespace XJPartDrawImpl;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!dc || !attributes)
        return;
    // With colour material on, the current colour drives the ambient and diffuse material, so
    // fringe colours remain visible under lighting. The mode is set before enabling, as enabling
    // copies the current colour into the parameters the mode names.
    dc->SetColorMaterialMode(GL_AMBIENT_AND_DIFFUSE);
    dc->SetColorMaterial(true);
    // A front emissive red of 1 turns lighting off for fringes, even if the lighting attribute is
    // on.
    const bool lighting = attributes->m_draw.m_bLighting &&
                          !XJFloatEqual(attributes->m_material.m_aEmissive[0].r, 1.0f);
    XJGLMaterial material;
    XJFrameSetPartAttributes::GetDefaultMaterial(-1, material);
    material.Apply();
    int style = GetDrawStyle(viewSettings);
    const XJViewDrawSettings& ds = XJViewSettings::DrawSettingsOf(viewSettings);
    if (moving)
    {
        if (ds.m_iMoveAsMode == XJViewDrawSettings::kMoveBox)
            return;
        if (ds.m_iMoveAsMode == XJViewDrawSettings::kMovePoints)
            style = 2;
        else if (ds.m_iMoveAsMode == XJViewDrawSettings::kMoveLines)
            style = 1;
        else if (ds.m_iMoveAsMode == XJViewDrawSettings::kMoveOutline)
            style = 3;
    }
    const unsigned char alpha =
        attributes->m_draw.m_bTransparent ? attributes->m_material.m_aAlpha[0] : 255;
    FringeColors colors;
    XJColorLegend* legend = FringeLegendOf(*this);
    const bool haveColors = legend && FringeColorsOf(*this, colors);
    const bool perNode = haveColors && colors.drawMapping == 1;
    const bool fringeBranch = haveColors && (style == 0 || perNode);
    if (!fringeBranch)
    {
        const XJColor& u = attributes->m_fringes.m_allUndefinedColor;
        glColor4ub(u.r, u.g, u.b, alpha);
        switch (style)
        {
        case 1:
        case 3:
        case 4:
        case 6:
            dc->SetLighting(false);
            dc->SetSmoothShading(false);
            DrawEdges(dc, viewSettings, style == 3 || style == 6, 0, false);
            break;
        case 2:
            dc->SetLighting(false);
            dc->SetSmoothShading(false);
            DrawPoints(dc, attributes->m_draw.m_bShowReferencedNodesOnly, 0);
            break;
        case 0:
            dc->SetLighting(lighting);
            dc->SetSmoothShading(attributes->m_draw.m_bSmooth);
            if (polygonList)
                DrawPolygonList(dc, polygonList, viewSettings);
            else
                DrawPolygons(dc, viewSettings, 0);
            break;
        default:
            break;
        }
        dc->SetColorMaterial(false);
        return;
    }
    const bool textured = legend->GetTexturedFringes() && legend->HasColorTexture();
    // Colours per node or corner differ within a face and need smooth shading to blend, whatever
    // the attribute says. Per-polygon colours are constant, and textured fringes interpolate
    // texture coordinates, which GL does under flat shading too, so there the attribute decides.
    const bool smooth = attributes->m_draw.m_bSmooth || (!textured && colors.drawMapping != 2);
    dc->SetLighting(lighting);
    dc->SetSmoothShading(smooth);
    bool shader = false;
    if (textured)
    {
        // With a transparent legend the texture is not modulated, and lighting, if on, is left to
        // a shader. Otherwise the colour is white, so that modulating with lighting shades the
        // texture without tinting it, and the alpha comes from the part.
        if (legend->HasTransparency())
        {
            const XJColorF& a = attributes->m_material.m_aAmbient[0];
            dc->SetColor3f(&a.r);
            dc->SetTextureModulate(false);
            shader = lighting && BeginTransparentLegendShader(dc, attributes);
        }
        else
        {
            glColor4ub(255, 255, 255, alpha);
            dc->SetTextureModulate(lighting);
        }
        dc->CallFrameSetDisplayList(true, legend->GetHandlerIndex());
    }
    switch (style)
    {
    case 1:
    case 3:
    case 4:
    case 6:
        DrawFringeEdges(dc, viewSettings, legend, style == 3 || style == 6);
        break;
    case 2:
        DrawFringePoints(dc, legend, attributes->m_draw.m_bShowReferencedNodesOnly);
        break;
    case 0:
        if (polygonList)
            DrawFringePolygonList(dc, legend, smooth, polygonList, viewSettings);
        else
            DrawFringePolygons(dc, legend, smooth, viewSettings);
        break;
    default:
        break;
    }
    if (textured)
        dc->CallFrameSetDisplayList(false, -1);
    dc->SetColorMaterial(false);
    if (shader)
        EndTransparentLegendShader(dc);
}

// Tries the level of detail first. Without a usable level DrawPolygonList draws the full part; it
// also makes its own null checks, which is why a null dc may be passed on. With a level, the
// uniform batch is tried before the general pass, which gets neither flags, texture nor
// expansions.
void XJPart::DrawPolygons(XJDrawContext* dc, const XJViewSettings* viewSettings, int levelIndex)
{
    using namespace XJPartDrawImpl;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    const XJPartLOD* lod = PlainLevelOf(*this, viewSettings, levelIndex);
    if (!dc || !attributes || !lod)
    {
        DrawPolygonList(dc, nullptr, viewSettings);
        return;
    }
    if (DrawUniformPolygons(dc, viewSettings, levelIndex))
        return;
    PolygonPass pass;
    FillLevelPass(*lod, pass);
    pass.smooth = dc->GetCachedState(XJDrawContext::kSmoothShading) == 1;
    pass.byteNormals = XJViewSettings::DrawSettingsOf(viewSettings).m_bByteNormals;
    dc->SetLineWidth(attributes->m_draw.m_iPolygonLineWidth);
    dc->SetPointSize(attributes->m_draw.m_iPolygonPointSize);
    DrawPolygonPass(*this, dc, pass, nullptr, false);
}

// Sends a face set made up of nothing but triangles or nothing but quads in a single glBegin.
// False means that nothing was drawn and no GL state was touched, since the last such return
// stands before SetupTexture, so callers can go on with their general pass. Points, lines and
// larger polygons are left to them.
bool XJPart::DrawUniformPolygons(XJDrawContext* dc, const XJViewSettings* viewSettings,
                                 int levelIndex)
{
    using namespace XJPartDrawImpl;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!dc || !attributes)
        return false;
    const XJPartLOD* lod = PlainLevelOf(*this, viewSettings, levelIndex);
    PolygonPass pass;
    if (lod)
        FillLevelPass(*lod, pass);
    else if (!FillPass(*this, false, pass))
        return false;
    const int kind = pass.ifs->IsUniform() ? pass.ifs->GetNumNodesPerPolygon() : 0;
    const int n = pass.ifs->GetNumPolygons();
    if ((kind != 3 && kind != 4) || n <= 0 || !UniformListInside(pass, kind, n))
        return false;
    const XJViewDrawSettings& ds = XJViewSettings::DrawSettingsOf(viewSettings);
    pass.smooth = dc->GetCachedState(XJDrawContext::kSmoothShading) == 1;
    pass.byteNormals = ds.m_bByteNormals;
    // PlainLevelOf gives no level to a textured part, so a level needs no texture set up.
    const int textureMode = lod ? 0 : SetupTexture(dc);
    if (textureMode == 1)
    {
        pass.texture = dc;
        pass.textureNodeNormals = pass.nodeNormals;
    }
    dc->SetLineWidth(attributes->m_draw.m_iPolygonLineWidth);
    dc->SetPointSize(attributes->m_draw.m_iPolygonPointSize);
    glBegin(kind == 3 ? GL_TRIANGLES : GL_QUADS);
    if (pass.flags)
    {
        for (int p = 0; p < n; ++p)
            if (!PolygonHidden(pass, p, kPlainHiddenMask))
                XJIFSEmitPolygon(pass, p, true);
    }
    else
        for (int p = 0; p < n; ++p)
            XJIFSEmitPolygon(pass, p, true);
    glEnd();
    if (textureMode != 0)
    {
        dc->SetTexture2D(false);
        dc->SetSphereMapping(false);
    }
    return true;
}

// Draws the listed polygons, or the full part with a null list. The quicker ways are tried in
// turn, vertex buffers, then the uniform batch, then the expanded line set, and the first that
// succeeds ends the call. Buffers and uniform batch draw the full face set and are therefore
// skipped when a list is given.
void XJPart::DrawPolygonList(XJDrawContext* dc, const XJIntArray* polygonList,
                             const XJViewSettings* viewSettings)
{
    using namespace XJPartDrawImpl;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    PolygonPass pass;
    if (!dc || !attributes || !FillPass(*this, false, pass))
        return;
    const XJViewDrawSettings& ds = XJViewSettings::DrawSettingsOf(viewSettings);
    if (!polygonList && ds.m_bUseVertexBuffers && BuildVertexBuffers(dc, viewSettings, 0))
        return;
    if (!polygonList && DrawUniformPolygons(dc, viewSettings, 0))
        return;
    pass.smooth = dc->GetCachedState(XJDrawContext::kSmoothShading) == 1;
    pass.byteNormals = ds.m_bByteNormals;
    pass.expansions = ExpansionsToDraw();
    if (pass.expansions && DrawExpandedLineSet(dc, pass.expansions, viewSettings, nullptr))
        return;
    const int textureMode = SetupTexture(dc);
    if (textureMode == 1)
    {
        pass.texture = dc;
        pass.textureNodeNormals = pass.nodeNormals;
    }
    dc->SetLineWidth(attributes->m_draw.m_iPolygonLineWidth);
    dc->SetPointSize(attributes->m_draw.m_iPolygonPointSize);
    DrawPolygonPass(*this, dc, pass, polygonList, false);
    // Beams come last; DrawPolygonPass has left out their lines and restored the faces' lighting
    // for them.
    if (pass.expansions)
        DrawExpandedPolygons(dc, pass.expansions, nullptr);
    if (textureMode != 0)
    {
        dc->SetTexture2D(false);
        dc->SetSphereMapping(false);
    }
}

void XJPart::DrawFringePolygons(XJDrawContext* dc, XJColorLegend* legend, bool smooth,
                                const XJViewSettings* viewSettings)
{
    DrawFringePolygonList(dc, legend, smooth, nullptr, viewSettings);
}

// Follows DrawPolygonList with two differences: there is no uniform batch, and no image texture is
// set up, as DrawFringeSurfaces has already dealt with a textured legend. The shading comes in as
// smooth rather than being read from the context.
void XJPart::DrawFringePolygonList(XJDrawContext* dc, XJColorLegend* legend, bool smooth,
                                   const XJIntArray* polygonList,
                                   const XJViewSettings* viewSettings)
{
    using namespace XJPartDrawImpl;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    PolygonPass pass;
    FringeColors colors;
    if (!dc || !legend || !attributes || !FillPass(*this, false, pass) ||
        !FringeColorsOf(*this, colors))
        return;
    if (!polygonList && XJViewSettings::DrawSettingsOf(viewSettings).m_bUseVertexBuffers &&
        BuildFringeVertexBuffers(dc, legend, viewSettings))
        return;
    pass.smooth = smooth;
    pass.byteNormals = XJViewSettings::DrawSettingsOf(viewSettings).m_bByteNormals;
    TakeFringeColors(pass, colors, legend,
                     attributes->m_draw.m_bTransparent ? attributes->m_material.m_aAlpha[0] : 255);
    pass.expansions = ExpansionsToDraw();
    if (pass.expansions && DrawExpandedLineSet(dc, pass.expansions, viewSettings, legend))
        return;
    dc->SetLineWidth(attributes->m_draw.m_iPolygonLineWidth);
    dc->SetPointSize(attributes->m_draw.m_iPolygonPointSize);
    DrawPolygonPass(*this, dc, pass, polygonList, true);
    if (pass.expansions)
        DrawExpandedPolygons(dc, pass.expansions, legend);
}

// ---------------------------------------------------------------------------
namespace XJPartDrawImpl
{

// Edges of the edge types: bit 1 mesh, bit 2 outline; 2-node polygons
// always.
void DrawEdgePass(const PolygonPass& pass, bool outlineOnly, unsigned char hiddenMask,
                  bool includeLines, bool oneAtATime)
{
    XJIFSEmitEdges(pass, pass.partIFS->GetEdgeTypes(), pass.partIFS->GetNumEdgeTypes(), pass.flags,
                   pass.numFlags, hiddenMask, outlineOnly, includeLines, oneAtATime);
}

} // namespace XJPartDrawImpl

// A level is used when levelIndex names one with a surface, except for undeformed drawing, which
// needs the part's own nodes. FillPass runs only when there is no level. A level pass has no
// flags, so the hidden mask has no effect on it.
void XJPart::DrawEdges(XJDrawContext* dc, const XJViewSettings* viewSettings, bool outlineOnly,
                       int levelIndex, bool undeformed)
{
    using namespace XJPartDrawImpl;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    PolygonPass pass;
    const XJPartLOD* lod = undeformed ? nullptr : LevelToDraw(*this, levelIndex);
    if (lod)
        FillLevelPass(*lod, pass);
    if (!dc || !attributes || (!lod && !FillPass(*this, undeformed, pass)))
        return;
    const XJViewDrawSettings& ds = XJViewSettings::DrawSettingsOf(viewSettings);
    BeginLines(dc);
    dc->SetLineWidth(attributes->m_draw.m_iLineWidth);
    dc->SetLineSmooth(ds.m_bSmoothLines);
    DrawEdgePass(pass, outlineOnly, kPlainHiddenMask, true, ds.m_bDrawLinesOneAtATime);
    EndLines(dc);
}

// Edges can be coloured only by node, so another mapping draws nothing; DrawFringeSurfaces sends
// such parts to DrawEdges instead. The alpha is 255 whether or not the part is transparent.
void XJPart::DrawFringeEdges(XJDrawContext* dc, const XJViewSettings* viewSettings,
                             XJColorLegend* legend, bool outlineOnly)
{
    using namespace XJPartDrawImpl;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    PolygonPass pass;
    FringeColors colors;
    if (!dc || !legend || !attributes || !FillPass(*this, false, pass) ||
        !FringeColorsOf(*this, colors) || colors.drawMapping != 1)
        return;
    const XJViewDrawSettings& ds = XJViewSettings::DrawSettingsOf(viewSettings);
    BeginLines(dc);
    dc->SetLineWidth(attributes->m_draw.m_iLineWidth);
    dc->SetLineSmooth(ds.m_bSmoothLines);
    TakeFringeColors(pass, colors, legend, 255);
    DrawEdgePass(pass, outlineOnly, kFringeHiddenMask, true, ds.m_bDrawLinesOneAtATime);
    EndLines(dc);
}

void XJPart::DrawPoints(XJDrawContext* dc, bool referencedOnly, int levelIndex)
{
    using namespace XJPartDrawImpl;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    const XJPartLOD* lod = LevelToDraw(*this, levelIndex);
    const XJDisplayNodes* nodes = lod ? lod->GetDisplayNodes() : DrawNodesOf(*this, false);
    if (!dc || !attributes || !nodes || !nodes->GetCoordinates())
        return;
    const XJPartIFS* ifs = lod ? lod->GetPartIFS() : m_pPartIFS.Get();
    const unsigned char* types = ifs ? ifs->GetNodeTypes() : nullptr;
    const int numTypes = ifs ? ifs->GetNumNodeTypes() : 0;
    dc->SetPointSize(attributes->m_draw.m_iPointSize);
    BeginLines(dc);
    const float* c = nodes->GetCoordinates();
    glBegin(GL_POINTS);
    for (int i = 0; i < nodes->GetNumNodes(); ++i)
    {
        // The lowest bit of a node type marks a referenced node. Where types are fewer than nodes,
        // those past the end count as unreferenced; where there are none at all, no node is left
        // out.
        if (referencedOnly && types && (i >= numTypes || !(types[i] & 1)))
            continue;
        glVertex3fv(c + 3 * i);
    }
    glEnd();
    EndLines(dc);
}

void XJPart::DrawFringePoints(XJDrawContext* dc, XJColorLegend* legend, bool referencedOnly)
{
    using namespace XJPartDrawImpl;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    const XJDisplayNodes* nodes = DrawNodesOf(*this, false);
    FringeColors colors;
    if (!dc || !legend || !attributes || !nodes || !nodes->GetCoordinates() ||
        !FringeColorsOf(*this, colors) || colors.drawMapping != 1)
        return;
    const bool textured = legend->GetTexturedFringes() && legend->HasColorTexture();
    const unsigned char* types = m_pPartIFS ? m_pPartIFS->GetNodeTypes() : nullptr;
    const int numTypes = m_pPartIFS ? m_pPartIFS->GetNumNodeTypes() : 0;
    // The scalar filter leaves out the nodes whose value it hides; with
    // referenced nodes only and no polygon filtered, every referenced node
    // passes already.
    const XJFloatArray* values = nullptr;
    const XJScalarSettings* settings = nullptr;
    if ((m_nPolygonFlagsInUse & kFlagScalarFiltered) || !referencedOnly)
    {
        const XJDataPartScalarResult* data =
            m_pScalarResult ? m_pScalarResult->GetDataPartResult() : nullptr;
        XJResultID id = m_pScalarResult ? m_pScalarResult->GetResultID() : XJResultID();
        settings = data && GetFrameSet() ? XJPartHost::Get().GetScalarSettings(GetFrameSet(), id)
                                         : nullptr;
        // The values are set only when settings and data both exist and the filter is on, which is
        // what allows the loop to dereference settings after testing values alone.
        values =
            settings && settings->GetFilter() ? data->GetValuesForMapping(XJ_RM_PER_NODE) : nullptr;
    }
    dc->SetPointSize(attributes->m_draw.m_iPointSize);
    BeginLines(dc);
    const float* c = nodes->GetCoordinates();
    glBegin(GL_POINTS);
    for (int i = 0; i < nodes->GetNumNodes(); ++i)
    {
        if (referencedOnly && types && (i >= numTypes || !(types[i] & 1)))
            continue;
        if (values && !FilterPasses(*settings, values, i))
            continue;
        XJSendLegendColor(legend, i < colors.count ? colors.indices[i] : 0, textured, 255);
        glVertex3fv(c + 3 * i);
    }
    glEnd();
    EndLines(dc);
}

// Sends bare positions with no normals, colours or textures, one glBegin per polygon. The current
// colour is left as the caller set it. It opens its own transform scope and so must not be called
// inside another scope of the same part, or the matrix would be applied twice.
void XJPart::DrawPlainPolygons(XJDrawContext* dc)
{
    using namespace XJPartDrawImpl;
    PolygonPass pass;
    if (!dc || !FillPass(*this, false, pass))
        return;
    const PartTransformScope transform(*this, dc, false);
    dc->SetLighting(false);
    const unsigned char mask = GetHiddenPolygonMask();
    for (int p = 0; p < pass.ifs->GetNumPolygons(); ++p)
    {
        if (!XJIFSPolygonDrawable(pass, p) || PolygonHidden(pass, p, mask))
            continue;
        const int count = pass.ifs->GetPolygonNodeCount(p);
        const int* nodes = pass.ifs->GetPolygonNodes(p);
        glBegin(count == 1 ? GL_POINTS : count == 2 ? GL_LINES : GL_POLYGON);
        for (int k = 0; k < count; ++k)
            glVertex3fv(pass.coordinates + 3 * nodes[k]);
        glEnd();
    }
}

void XJPart::DrawPolygonSubset(XJDrawContext* dc, const XJViewSettings* viewSettings,
                               const XJIntArray& polygons)
{
    using namespace XJPartDrawImpl;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!dc || !m_pPartIFS || !attributes || !attributes->m_draw.m_bVisible)
        return;
    const int style = GetDrawStyle(viewSettings);
    const PartTransformScope transform(*this, dc, true);
    const bool shrunken = attributes->m_draw.m_bShrunkenElements && style < 2;
    const bool lifted = !shrunken && (style == 4 || style == 6);
    if (shrunken)
        DrawShrunkenElements(dc, &attributes->m_material.m_aAmbient[0].r, style == 1,
                             !FringesDrawn(*this));
    if (lifted)
    {
        XJVector lift;
        dc->GetLiftVector(lift, XJViewSettings::DrawSettingsOf(viewSettings).m_fMeshFactor);
        glPushMatrix();
        glTranslatef(lift.x, lift.y, lift.z);
    }
    // Passing false for moving and 0 for the level keeps the list's numbers in terms of the full
    // face set and the style free of move modes.
    if (!shrunken && FringesDrawn(*this))
        DrawFringeSurfaces(dc, viewSettings, false, &polygons);
    else if (!shrunken)
        DrawSurfaces(dc, viewSettings, false, 0, &polygons);
    if (lifted)
        glPopMatrix();
}

// ---------------------------------------------------------------------------
void XJPart::DrawMeshLines(XJDrawContext* dc, const XJViewSettings* viewSettings, bool outline,
                           bool undeformed, bool includeLines, const int* lineWidth,
                           const unsigned char* color)
{
    using namespace XJPartDrawImpl;
    // A null lineWidth means the part's mesh line width. A null color means the view's mesh colour
    // or, for an outline, the part's diffuse colour or the view's outline colour, as the attribute
    // says.
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    PolygonPass pass;
    if (!dc || !attributes || !FillPass(*this, undeformed, pass) ||
        pass.ifs->GetNumPolygons() == 0 || !pass.partIFS->GetEdgeTypes())
        return;
    const XJViewDrawSettings& ds = XJViewSettings::DrawSettingsOf(viewSettings);
    BeginLines(dc);
    if (color)
        dc->SetColor3ub(color);
    else if (!outline)
        SetLineColor(dc, ds.m_meshColor);
    else if (attributes->m_draw.m_bOutlineMeshPartColor)
        dc->SetColor3f(&attributes->m_material.m_aDiffuse[0].r);
    else
        SetLineColor(dc, ds.m_outlineMeshColor);
    // Lines lie on the faces, where equal depths occur; with GL_LESS they would be rejected there.
    // The lift below helps as well, since lines and faces rasterise to slightly different depths.
    dc->SetDepthFunc(GL_LEQUAL);
    dc->SetLineWidth(lineWidth ? *lineWidth : attributes->m_draw.m_iMeshLineWidth);
    dc->SetLineStipple(attributes->m_draw.m_iLineStipple);
    XJVector lift;
    dc->GetLiftVector(lift, ds.m_fMeshFactor);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(lift.x, lift.y, lift.z);
    if (attributes->m_draw.m_bShrunkenElements)
    {
        // The lines follow the shrunken elements, always in the mesh colour.
        const float mesh[3] = {ds.m_meshColor.r / 255.0f, ds.m_meshColor.g / 255.0f,
                               ds.m_meshColor.b / 255.0f};
        DrawShrunkenElements(dc, mesh, true, true);
    }
    else
    {
        // Flags 1 and 8 hide a polygon's lines, 2 as well while fringes show.
        const unsigned char mask = attributes->m_fringes.m_bDrawFringeColors ? 0x0B : 0x09;
        DrawEdgePass(pass, outline, mask, includeLines, ds.m_bDrawLinesOneAtATime);
    }
    glPopMatrix();
    // GL_LESS is restored as a fixed value, not a saved one, so callers must not rely on another
    // depth function surviving this call.
    dc->SetDepthFunc(GL_LESS);
    dc->SetLineStipple(0);
    EndLines(dc);
}

void XJPart::DrawUndeformedMesh(XJDrawContext* dc, const XJViewSettings* viewSettings)
{
    const XJFrameSetAttributes* frameSetAttributes = XJPartHost::Get().GetAttributes(GetFrameSet());
    // Without displaced nodes there is no deformed shape to compare with, so nothing is drawn.
    // Otherwise DrawMeshLines is told to take the part's own nodes and to include 2-node polygons.
    if (!frameSetAttributes || !m_pDisplacements || !m_pDisplacements->GetDisplayNodes() ||
        !m_pDisplayNodes)
        return;
    const XJColor& c = frameSetAttributes->m_undeformedColor;
    const unsigned char rgb[3] = {c.r, c.g, c.b};
    DrawMeshLines(dc, viewSettings, false, true, true, nullptr, rgb);
}

// Mode 1 draws a bounding box, modes 2 and 3 a wide outline mesh in the text colour or the part's
// diffuse colour. Draw calls this for a mode other than 0, and a further value draws nothing.
void XJPart::DrawHighlightOutline(XJDrawContext* dc, const XJViewSettings* viewSettings)
{
    using namespace XJPartDrawImpl;
    const XJFrameSetAttributes* frameSetAttributes = XJPartHost::Get().GetAttributes(GetFrameSet());
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!dc || !frameSetAttributes || !attributes)
        return;
    const int mode = frameSetAttributes->m_iPartHighlightMode;
    const XJViewDrawSettings& ds = XJViewSettings::DrawSettingsOf(viewSettings);
    XJBoundingBox box;
    if (mode == 1 && GetBoundingBox(box, 0, true) && box.IsValid())
    {
        dc->SetLighting(false);
        dc->SetLineWidth(1);
        SetLineColor(dc, ds.m_textColor);
        XJVector lift;
        dc->GetLiftVector(lift, ds.m_fMeshFactor);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glTranslatef(lift.x, lift.y, lift.z);
        const XJVector& lo = box.GetMin();
        const XJVector& hi = box.GetMax();
        glBegin(GL_LINES);
        for (int e = 0; e < 12; ++e)
        {
            // Edge e runs along axis e / 4 at the corner picked by e % 4.
            const int axis = e / 4;
            const float los[3] = {lo.x, lo.y, lo.z};
            const float his[3] = {hi.x, hi.y, hi.z};
            float a[3], b[3];
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            a[axis] = los[axis];
            b[axis] = his[axis];
            // Edge 6 has axis 1, so it runs along y with u as z and v as x. Its bit 1 is clear and
            // its bit 2 set, giving low z and high x: from (hi.x, lo.y, lo.z) to (hi.x, hi.y,
            // lo.z). Four corners for each of three axes make the 12 edges.
            a[u] = b[u] = (e & 1) ? his[u] : los[u];
            a[v] = b[v] = (e & 2) ? his[v] : los[v];
            glVertex3fv(a);
            glVertex3fv(b);
        }
        glEnd();
        glPopMatrix();
    }
    if (mode == 2 || mode == 3)
    {
        unsigned char rgb[3] = {ds.m_textColor.r, ds.m_textColor.g, ds.m_textColor.b};
        if (mode == 3)
        {
            XJColor c;
            c.SetFromFloat(attributes->m_material.m_aDiffuse[0]);
            rgb[0] = c.r;
            rgb[1] = c.g;
            rgb[2] = c.b;
        }
        const int width = 3;
        DrawMeshLines(dc, viewSettings, true, false, true, &width, rgb);
    }
}

// Puts the context into the state for lines and points: translucent while the part steps back
// behind a highlight, unlit otherwise. Each call needs a matching EndLines, and
// UseHighlightStipple has to answer the same in both, or blending would stay on.
void XJPart::BeginLines(XJDrawContext* dc)
{
    if (UseHighlightStipple(dc))
        BeginTranslucentLines(dc);
    else
        dc->SetLighting(false);
}

// Blending is the one thing undone; lighting stays as BeginLines left it, and a caller that draws
// lit faces afterwards has to restore it, as DrawPolygonPass does.
void XJPart::EndLines(XJDrawContext* dc)
{
    if (UseHighlightStipple(dc))
        dc->SetBlending(false);
}
