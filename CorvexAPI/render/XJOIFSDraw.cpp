// A face set drawn in immediate mode: polygons of one kind as one primitive
// run, larger ones one polygon at a time, points and lines unlit.
#include "XJOIFS.h"

#include "XJOColorLegend.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOLegendColorGL.h"

#include <GL/gl.h>

namespace XJIFSDrawImpl
{

struct Run
{
    const XJIFS* ifs;
    const float* coordinates;
    int numNodes;
    const XJNormals* polygonNormals;
    const XJNormals* nodeNormals;
    const XJUbyteArray* states;
    unsigned char hiddenMask;
    bool smooth;
    bool textured;
    bool byteNormals;
    XJDrawContext* dc;
    // Fringes: null legend for plain drawing.
    XJColorLegend* legend;
    const unsigned short* colours;
    int mapping;
    unsigned char alpha;
};

bool Visible(const Run& r, int p)
{
    if (r.states && p < r.states->GetNumItems() && ((*r.states)[p] & r.hiddenMask))
        return false;
    const int count = r.ifs->GetPolygonNodeCount(p);
    const int start = r.ifs->GetPolygonStart(p);
    if (count <= 0 || start < 0 || start + count > r.ifs->GetNumPolygonNodes())
        return false;
    const int* nodes = r.ifs->GetPolygonNodes(p);
    for (int k = 0; k < count; ++k)
        if (nodes[k] < 0 || nodes[k] >= r.numNodes)
            return false;
    return true;
}

void Normal(const Run& r, const signed char* n)
{
    if (r.byteNormals)
        glNormal3bv(n);
    else
        glNormal3f(n[0] * 0.007874016f, n[1] * 0.007874016f, n[2] * 0.007874016f);
}

void Colour(const Run& r, int index)
{
    XJSendLegendColor(r.legend, index,
                      r.legend->GetTexturedFringes() && r.legend->HasColorTexture(), r.alpha);
}

void Polygon(const Run& r, int p, bool lit)
{
    const int count = r.ifs->GetPolygonNodeCount(p);
    const int start = r.ifs->GetPolygonStart(p);
    const int* nodes = r.ifs->GetPolygonNodes(p);
    const bool havePolygonNormal = r.polygonNormals && p < r.polygonNormals->GetNumNormals();
    if (r.legend && r.mapping == 1)
        Colour(r, r.colours[p]);
    if (lit && !r.smooth && havePolygonNormal)
        Normal(r, r.polygonNormals->GetNormals() + 3 * p);
    for (int k = 0; k < count; ++k)
    {
        const int node = nodes[k];
        if (lit && r.smooth)
        {
            if (r.nodeNormals && node < r.nodeNormals->GetNumNormals() &&
                !r.nodeNormals->IsUndefined(node))
                Normal(r, r.nodeNormals->GetNormals() + 3 * node);
            else if (havePolygonNormal)
                Normal(r, r.polygonNormals->GetNormals() + 3 * p);
        }
        if (r.legend && r.mapping == 2)
            Colour(r, r.colours[node]);
        else if (r.legend && r.mapping == 3)
            Colour(r, r.colours[start + k]);
        if (r.textured && !r.legend)
            r.dc->EmitTextureCoordinate(r.coordinates, node, r.polygonNormals, p,
                                        r.smooth ? r.nodeNormals : nullptr, node);
        glVertex3fv(r.coordinates + 3 * node);
    }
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
            const int n = r.ifs->GetPolygonNodeCount(p);
            if (n < 3 || !Visible(r, p))
                continue;
            glBegin(n == 4 && r.legend ? GL_QUADS : GL_POLYGON);
            Polygon(r, p, true);
            glEnd();
        }
        return;
    }
    const GLenum modes[5] = {GL_POINTS, GL_POINTS, GL_LINES, GL_TRIANGLES, GL_QUADS};
    glBegin(modes[kind]);
    for (int p = first; p < first + count; ++p)
        if (r.ifs->GetPolygonNodeCount(p) == kind && Visible(r, p))
            Polygon(r, p, kind >= 3);
    glEnd();
}

void DrawAll(const Run& r, bool skipLines)
{
    const int n = r.ifs->GetNumPolygons();
    if (n <= 0)
        return;
    XJDrawContext* dc = r.dc;
    const bool lighting = dc->IsLighting();
    const bool texture = dc->GetCachedState(XJDrawContext::kTexture2D) == 1;
    if (r.ifs->IsUniform())
    {
        const int kind = r.ifs->GetNumNodesPerPolygon();
        if (kind == 1 && skipLines)
            return;
        Run run = r;
        if (kind <= 2)
        {
            dc->SetLighting(false);
            run.smooth = false;
            if (!r.legend)
            {
                run.textured = false;
                dc->SetTexture2D(false);
            }
        }
        DrawRange(run, 0, n, kind);
        return;
    }
    if (r.ifs->HasTypeRanges())
    {
        Run unlit = r;
        unlit.smooth = false;
        unlit.textured = false;
        dc->SetLighting(false);
        if (!r.legend)
            dc->SetTexture2D(false);
        int first = 0;
        int count = 0;
        if (r.ifs->GetTypeRange(1, &first, &count))
            DrawRange(unlit, first, count, 1);
        if (!skipLines && r.ifs->GetTypeRange(2, &first, &count))
            DrawRange(unlit, first, count, 2);
        dc->SetLighting(lighting);
        dc->SetTexture2D(texture);
        for (int kind = 3; kind <= 4; ++kind)
            if (r.ifs->GetTypeRange(kind, &first, &count))
                DrawRange(r, first, count, kind);
        if (r.ifs->GetTypeRange(255, &first, &count))
            DrawRange(r, first, count, 0);
        return;
    }
    // Mixed without ranges: larger polygons one at a time, then the
    // points and lines unlit.
    DrawRange(r, 0, n, 0);
    Run unlit = r;
    unlit.smooth = false;
    unlit.textured = false;
    dc->SetLighting(false);
    if (!r.legend)
        dc->SetTexture2D(false);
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
    r.ifs = &ifs;
    r.coordinates = nodes.GetCoordinates();
    r.numNodes = r.coordinates ? nodes.GetNumNodes() : 0;
    r.polygonNormals = nodes.GetPolygonNormals();
    r.nodeNormals = nodes.GetNodeNormals();
    r.states = states;
    r.hiddenMask = mask;
    r.smooth = smooth;
    r.textured = false;
    r.byteNormals = view.GetNormalsAsBytes();
    r.dc = &dc;
    r.legend = nullptr;
    r.colours = nullptr;
    r.mapping = 0;
    r.alpha = 255;
    return r;
}

} // namespace XJIFSDrawImpl

void XJIFS::Draw(XJDrawContext& dc, const XJDrawContext& view, const XJDisplayNodes& nodes,
                 bool skipLines, bool smooth, bool textured, const XJUbyteArray* states) const
{
    using namespace XJIFSDrawImpl;
    Run r = MakeRun(dc, view, *this, nodes, states, 0x0D, smooth);
    r.textured = textured;
    if (r.coordinates)
        DrawAll(r, skipLines);
}

void XJIFS::DrawFringes(XJDrawContext& dc, const XJDrawContext& view, XJColorLegend& legend,
                        const XJDisplayNodes& nodes, const unsigned short* colourIndices,
                        int mapping, unsigned char alpha, bool skipLines, bool smooth,
                        const XJUbyteArray* states) const
{
    using namespace XJIFSDrawImpl;
    if (!colourIndices || mapping < 1 || mapping > 3)
        return;
    Run r = MakeRun(dc, view, *this, nodes, states, 0x0F, smooth);
    r.legend = &legend;
    r.colours = colourIndices;
    r.mapping = mapping;
    r.alpha = alpha;
    if (r.coordinates)
        DrawAll(r, skipLines);
}

void XJPartIFS::DrawEdges(XJDrawContext& dc, const XJNodes& nodes, bool outlineOnly) const
{
    const unsigned char* types = GetEdgeTypes();
    const XJVector* c = nodes.GetCoordinates();
    const int numNodes = nodes.GetNumNodes();
    if (!m_pIFS || !types || !c || GetNumPolygonNodes() == 0)
        return;
    const int numTypes = GetNumEdgeTypes();
    const unsigned char want = outlineOnly ? 2 : 1;
    dc.SetLighting(false);
    dc.SetDepthFunc(GL_LEQUAL);
    XJVector lift;
    dc.GetLiftVector(lift, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(lift.x, lift.y, lift.z);
    glBegin(GL_LINES);
    for (int p = 0; p < GetNumPolygons(); ++p)
    {
        const int count = GetPolygonNodeCount(p);
        const int start = GetPolygonStart(p);
        if (count < 2 || start < 0 || start + count > GetNumPolygonNodes())
            continue;
        const int* polygon = GetPolygonNodes(p);
        bool inside = true;
        for (int k = 0; k < count; ++k)
            inside = inside && polygon[k] >= 0 && polygon[k] < numNodes;
        if (!inside)
            continue;
        for (int k = 0; k < count; ++k)
        {
            if (count > 2 && (start + k >= numTypes || !(types[start + k] & want)))
                continue;
            const XJVector& a = c[polygon[k]];
            const XJVector& b = c[polygon[(k + 1) % count]];
            glVertex3f(a.x, a.y, a.z);
            glVertex3f(b.x, b.y, b.z);
            if (count == 2)
                break;
        }
    }
    glEnd();
    glPopMatrix();
    dc.SetDepthFunc(GL_LESS);
}
