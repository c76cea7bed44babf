// A face set drawn in immediate mode: polygons of one kind as one primitive
// run, larger ones one polygon at a time, points and lines unlit.
#include "XJOIFSDraw.h"

#include "XJOIFS.h"

#include "XJOColorLegend.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOLegendColorGL.h"

#include <GL/gl.h>

// Sends a face set's polygons and edges to the current GL context. Draw and DrawFringes pack their
// inputs into one Run; DrawAll then splits the polygons by corner count and switches lighting and
// texture, DrawRange opens the primitives, and XJIFSEmitPolygon sends the attributes and vertices.
// Edges take a separate path from DrawEdges through XJIFSEmitEdges, which opens its own GL_LINES.
// Both paths must pass a polygon through XJIFSPolygonDrawable first, because the emitting code
// indexes the coordinates by node without a range check.
bool XJIFSPolygonDrawable(const XJIFSVertexSource& s, int p)
{
    const int count = s.ifs->GetPolygonNodeCount(p);
    const int start = s.ifs->GetPolygonStart(p);
    if (count <= 0 || start < 0 || start + count > s.ifs->GetNumPolygonNodes())
        return false;
    const int* nodes = s.ifs->GetPolygonNodes(p);
    for (int k = 0; k < count; ++k)
        if (nodes[k] < 0 || nodes[k] >= s.numNodes)
            return false;
    return true;
}

// The float path scales so that 127 becomes about 1.0 and -127 about -1.0; a component of -128
// lands slightly beyond, near -1.008.
void XJIFSEmitNormal(const signed char* n, bool byteNormals)
{
    if (byteNormals)
        glNormal3bv(n);
    else
        glNormal3f(n[0] * 0.007874016f, n[1] * 0.007874016f, n[2] * 0.007874016f);
}

namespace XJIFSDrawImpl
{
// An index outside the colour array falls back to legend colour 0, so a short array is never read
// past its end.
void Colour(const XJIFSVertexSource& s, int index)
{
    XJSendLegendColor(s.legend, index >= 0 && index < s.numColours ? s.colours[index] : 0,
                      s.texturedLegend, s.alpha);
}
} // namespace XJIFSDrawImpl

// Must be called between glBegin and glEnd, for a polygon already found drawable. The caller picks
// the primitive, so the same code serves single polygons and long runs.
void XJIFSEmitPolygon(const XJIFSVertexSource& s, int p, bool lit)
{
    using XJIFSDrawImpl::Colour;
    const int count = s.ifs->GetPolygonNodeCount(p);
    const int start = s.ifs->GetPolygonStart(p);
    const int* nodes = s.ifs->GetPolygonNodes(p);
    // There may be fewer normals than polygons; a polygon past the end gets none, and GL's current
    // normal stays in force.
    const bool havePolygonNormal = s.polygonNormals && p < s.polygonNormals->GetNumNormals();
    // The mapping decides what the colour array is indexed by: 1 the polygon, 2 the node, 3 the
    // polygon corner. With mapping 3, a polygon starting at 12 takes colour 14 for its third
    // corner.
    if (s.legend && s.mapping == 1)
        Colour(s, p);
    if (s.texCoords && !s.texCoordsPerNode)
        glTexCoord2sv(s.texCoords + 2 * p);
    if (lit && !s.smooth && havePolygonNormal)
        XJIFSEmitNormal(s.polygonNormals->GetNormals() + 3 * p, s.byteNormals);
    for (int k = 0; k < count; ++k)
    {
        const int node = nodes[k];
        if (lit && s.smooth)
        {
            // A node without a defined normal borrows the polygon's, so smooth shading turns flat
            // there instead of reusing the previous vertex's normal.
            if (s.nodeNormals && node < s.nodeNormals->GetNumNormals() &&
                !s.nodeNormals->IsUndefined(node))
                XJIFSEmitNormal(s.nodeNormals->GetNormals() + 3 * node, s.byteNormals);
            else if (havePolygonNormal)
                XJIFSEmitNormal(s.polygonNormals->GetNormals() + 3 * p, s.byteNormals);
        }
        if (s.legend && s.mapping == 2)
            Colour(s, node);
        else if (s.legend && s.mapping == 3)
            Colour(s, start + k);
        if (s.texCoords && s.texCoordsPerNode)
            glTexCoord2sv(s.texCoords + 2 * node);
        if (s.texture)
            s.texture->EmitTextureCoordinate(s.coordinates, node, s.polygonNormals, p,
                                             s.textureNodeNormals, node);
        // Has to come last: glVertex takes the normal, colour and texture coordinate current at
        // that moment.
        glVertex3fv(s.coordinates + 3 * node);
    }
}

// Edge types run parallel to the polygon nodes: entry start + k describes the edge from corner k
// to the next one. Bit 2 selects the edges wanted for an outline, bit 1 those wanted otherwise.
void XJIFSEmitEdges(const XJIFSVertexSource& s, const unsigned char* types, int numTypes,
                    const unsigned char* flags, int numFlags, unsigned char hiddenMask,
                    bool outlineOnly, bool includeLines, bool oneAtATime)
{
    const unsigned char want = outlineOnly ? 2 : 1;
    const int n = s.ifs->GetNumPolygons();
    bool open = false;
    auto vertex = [&](int node)
    {
        if (s.legend && s.mapping == 2)
            XJIFSDrawImpl::Colour(s, node);
        glVertex3fv(s.coordinates + 3 * node);
    };
    auto line = [&](int a, int b)
    {
        // Lines share one glBegin unless oneAtATime is set; the open flag keeps begin and end
        // paired, also when no line is drawn at all.
        if (oneAtATime || !open)
        {
            if (open)
                glEnd();
            glBegin(GL_LINES);
            open = true;
        }
        vertex(a);
        vertex(b);
        if (oneAtATime)
        {
            glEnd();
            open = false;
        }
    };
    for (int p = 0; p < n; ++p)
    {
        // Polygons beyond the end of the flags count as visible.
        if (!XJIFSPolygonDrawable(s, p) || (flags && p < numFlags && (flags[p] & hiddenMask)))
            continue;
        const int count = s.ifs->GetPolygonNodeCount(p);
        const int start = s.ifs->GetPolygonStart(p);
        const int* nodes = s.ifs->GetPolygonNodes(p);
        // A point polygon has no edge to draw.
        if (count < 2)
            continue;
        // A two-node polygon is a line in itself, so includeLines alone decides and the edge types
        // are not consulted.
        if (count == 2)
        {
            if (includeLines)
                line(nodes[0], nodes[1]);
            continue;
        }
        if (!types || start + count > numTypes)
            continue;
        // The modulo closes the loop: with four corners, k = 3 joins node 3 to node 0.
        for (int k = 0; k < count; ++k)
            if (types[start + k] & want)
                line(nodes[k], nodes[(k + 1) % count]);
    }
    if (open)
        glEnd();
}

namespace XJIFSDrawImpl
{

// Borrows everything it points to, so it must not outlive the draw call that built it.
struct Run
{
    XJIFSVertexSource src;
    const XJUbyteArray* states;
    unsigned char hiddenMask;
    XJDrawContext* dc;
};

bool Visible(const Run& r, int p)
{
    if (r.states && p < r.states->GetNumItems() && ((*r.states)[p] & r.hiddenMask))
        return false;
    return XJIFSPolygonDrawable(r.src, p);
}

// Points and lines: unlit, flat, without the image texture.
Run Unlit(const Run& r)
{
    // Works on a copy, so faces drawn later from the original run keep their smoothing and
    // texture.
    Run unlit = r;
    unlit.src.smooth = false;
    unlit.src.texture = nullptr;
    return unlit;
}

// Polygons first .. first + count - 1 of one kind (1 to 4 corners), or of
// any size (kind 0) one primitive each.
void DrawRange(const Run& r, int first, int count, int kind)
{
    if (count <= 0)
        return;
    if (kind == 0)
    {
        for (int p = first; p < first + count; ++p)
        {
            const int n = r.src.ifs->GetPolygonNodeCount(p);
            // Points and lines are left to passes of their own, which run without lighting.
            if (n < 3 || !Visible(r, p))
                continue;
            glBegin(n == 4 && r.src.legend ? GL_QUADS : GL_POLYGON);
            XJIFSEmitPolygon(r.src, p, true);
            glEnd();
        }
        return;
    }
    const GLenum modes[5] = {GL_POINTS, GL_POINTS, GL_LINES, GL_TRIANGLES, GL_QUADS};
    glBegin(modes[kind]);
    // The corner count is checked even inside a type range: one polygon of another size would
    // shift the vertex grouping of all that follow in the same glBegin.
    for (int p = first; p < first + count; ++p)
        if (r.src.ifs->GetPolygonNodeCount(p) == kind && Visible(r, p))
            XJIFSEmitPolygon(r.src, p, kind >= 3);
    glEnd();
}

void DrawAll(const Run& r, bool skipLines)
{
    const XJIFS* ifs = r.src.ifs;
    const int n = ifs->GetNumPolygons();
    if (n <= 0)
        return;
    XJDrawContext* dc = r.dc;
    const bool plain = !r.src.legend;
    // Read before anything is switched, so that both can be put back for the faces or on leaving
    // the mixed cases.
    const bool lighting = dc->IsLighting();
    const bool texture = dc->GetCachedState(XJDrawContext::kTexture2D) == 1;
    if (ifs->IsUniform())
    {
        const int kind = ifs->GetNumNodesPerPolygon();
        if (kind == 1 && skipLines)
            return;
        if (kind <= 2)
        {
            dc->SetLighting(false);
            // With a legend the texture state is left alone, since the legend's colours may be
            // sent through a texture.
            if (plain)
                dc->SetTexture2D(false);
        }
        DrawRange(kind <= 2 ? Unlit(r) : r, 0, n, kind);
        return;
    }
    const Run unlit = Unlit(r);
    if (ifs->HasTypeRanges())
    {
        dc->SetLighting(false);
        if (plain)
            dc->SetTexture2D(false);
        int first = 0;
        int count = 0;
        if (ifs->GetTypeRange(1, &first, &count))
            DrawRange(unlit, first, count, 1);
        if (!skipLines && ifs->GetTypeRange(2, &first, &count))
            DrawRange(unlit, first, count, 2);
        // Faces need the caller's lighting and texture again, so this has to precede their ranges.
        dc->SetLighting(lighting);
        dc->SetTexture2D(texture);
        for (int kind = 3; kind <= 4; ++kind)
            if (ifs->GetTypeRange(kind, &first, &count))
                DrawRange(r, first, count, kind);
        if (ifs->GetTypeRange(255, &first, &count))
            DrawRange(r, first, count, 0);
        return;
    }
    // Mixed without ranges: larger polygons one at a time, then the
    // points and lines unlit.
    DrawRange(r, 0, n, 0);
    dc->SetLighting(false);
    if (plain)
        dc->SetTexture2D(false);
    // Each pass walks all polygons and picks by corner count. For counts 3, 2, 5, 1 the face pass
    // draws polygons 0 and 2, this one polygon 3, and the line pass polygon 1.
    DrawRange(unlit, 0, n, 1);
    if (!skipLines)
        DrawRange(unlit, 0, n, 2);
    dc->SetLighting(lighting);
    dc->SetTexture2D(texture);
}

Run MakeRun(XJDrawContext& dc, const XJDrawContext& view, const XJIFS& ifs,
            const XJDisplayNodes& nodes, const XJUbyteArray* states, unsigned char mask,
            bool smooth)
{
    Run r;
    r.src.ifs = &ifs;
    r.src.coordinates = nodes.GetCoordinates();
    // Without coordinates the node count is 0, which makes every polygon undrawable.
    r.src.numNodes = r.src.coordinates ? nodes.GetNumNodes() : 0;
    r.src.polygonNormals = nodes.GetPolygonNormals();
    r.src.nodeNormals = nodes.GetNodeNormals();
    r.src.smooth = smooth;
    r.src.byteNormals = view.GetNormalsAsBytes();
    r.states = states;
    r.hiddenMask = mask;
    r.dc = &dc;
    return r;
}

} // namespace XJIFSDrawImpl

void XJIFS::Draw(XJDrawContext& dc, const XJDrawContext& view, const XJDisplayNodes& nodes,
                 bool skipLines, bool smooth, bool textured, const XJUbyteArray* states) const
{
    using namespace XJIFSDrawImpl;
    // This mask lacks bit 0x02, which the one in DrawFringes has: a polygon whose state is just
    // 0x02 is drawn here but left out of the fringes.
    Run r = MakeRun(dc, view, *this, nodes, states, 0x0D, smooth);
    if (textured)
    {
        r.src.texture = &dc;
        r.src.textureNodeNormals = smooth ? r.src.nodeNormals : nullptr;
    }
    if (r.src.coordinates)
        DrawAll(r, skipLines);
}

void XJIFS::DrawFringes(XJDrawContext& dc, const XJDrawContext& view, XJColorLegend& legend,
                        const XJDisplayNodes& nodes, const unsigned short* colourIndices,
                        int mapping, unsigned char alpha, bool skipLines, bool smooth,
                        const XJUbyteArray* states) const
{
    using namespace XJIFSDrawImpl;
    // Other mappings would match no case when colours are sent, so they are refused before any GL
    // call.
    if (!colourIndices || mapping < 1 || mapping > 3)
        return;
    Run r = MakeRun(dc, view, *this, nodes, states, 0x0F, smooth);
    r.src.legend = &legend;
    r.src.texturedLegend = legend.GetTexturedFringes() && legend.HasColorTexture();
    r.src.colours = colourIndices;
    r.src.mapping = mapping;
    r.src.alpha = alpha;
    if (r.src.coordinates)
        DrawAll(r, skipLines);
}

void XJPartIFS::DrawEdges(XJDrawContext& dc, const XJNodes& nodes, bool outlineOnly) const
{
    const unsigned char* types = GetEdgeTypes();
    const XJVector* c = nodes.GetCoordinates();
    if (!m_pIFS || !types || !c || GetNumPolygonNodes() == 0)
        return;
    XJIFSVertexSource source;
    source.ifs = m_pIFS.Get();
    // The vectors are read as a plain float array, three to a node, so XJVector must stay three
    // packed floats.
    source.coordinates = &c->x;
    source.numNodes = nodes.GetNumNodes();
    dc.SetLighting(false);
    // Edges lie in the planes of their faces; the lift moves them off, and GL_LEQUAL lets an edge
    // at equal depth still show.
    dc.SetDepthFunc(GL_LEQUAL);
    XJVector lift;
    dc.GetLiftVector(lift, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(lift.x, lift.y, lift.z);
    XJIFSEmitEdges(source, types, GetNumEdgeTypes(), nullptr, 0, 0, outlineOnly, true, false);
    glPopMatrix();
    dc.SetDepthFunc(GL_LESS);
}
