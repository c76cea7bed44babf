// Overlays a part draws over its faces besides mesh and outline lines:
// contour lines and normal needles.
#include "XJOPart.h"

#include "XJOColorLegend.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJOPartContourLines.h"
#include "XJOPartDisplacements.h"
#include "XJOPartHost.h"
#include "XJOVectorArrays.h"
#include "XJOViewSettings.h"

#include <GL/gl.h>

#include "XJOLegendColorGL.h"

// Draws the stored line segments, two vertices and one level value for each, then the contour
// letters. Colours come from the legend when colouring by scalar is possible, otherwise the single
// contour colour holds for all lines.
void XJPart::DrawContourLines(XJDrawContext* dc, const XJViewSettings* viewSettings)
{
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    XJFrameSet* frameSet = GetFrameSet();
    if (!dc || !attributes || !m_pContourLines || !frameSet)
        return;
    const int type = attributes->m_fringes.m_iContourMappingType;
    // Type 1 takes the element-node lines whatever the result is. Types 2 and 3 take them when the
    // lines were made from an element-node result, and every other case takes the node lines.
    const bool elementNodes =
        type == 1 ||
        ((type == 2 || type == 3) && m_pContourLines->GetMapping() == XJ_RM_PER_ELEMENT_NODE);
    const XJVectorArray& vertices = elementNodes ? m_pContourLines->GetElementNodeLineVertices()
                                                 : m_pContourLines->GetNodeLineVertices();
    // Chosen by the same condition as the vertices, since values[s] must belong to segment s. A
    // segment past the end of the values is looked up in the legend with the largest float.
    const XJFloatArray& values = elementNodes ? m_pContourLines->GetElementNodeLineValues()
                                              : m_pContourLines->GetNodeLineValues();
    XJResultID id = m_pContourLines->GetResultID();
    const XJColorLegend* legend = XJPartHost::Get().GetColorLegend(frameSet, XJColorLegend::kResultLegend, id);
    // Leaving here, before the first state change, means there is nothing to restore.
    if (vertices.GetNumItems() < 2)
        return;
    const bool byScalar =
        attributes->m_fringes.m_bContourColorByScalar && legend && !legend->NeedsColorTables();
    // A legend that colours fringes through its texture colours the lines
    // the same way, the texture replacing the line colour.
    const bool textured = byScalar && legend->GetTexturedFringes() && legend->HasColorTexture();
    const XJViewDrawSettings& ds = XJViewSettings::DrawSettingsOf(viewSettings);
    dc->SetLighting(false);
    if (textured)
    {
        dc->SetTextureModulate(false);
        // Paired with the call with false at the end of the method, which runs under the same
        // condition.
        dc->CallFrameSetDisplayList(true, legend->GetHandlerIndex());
    }
    // Lines lie on the faces already drawn, and GL_LESS would reject fragments of equal depth.
    // GL_LESS is set again after drawing.
    dc->SetDepthFunc(GL_LEQUAL);
    dc->SetLineWidth(attributes->m_fringes.m_iContourLineWidth);
    const XJColor& single = attributes->m_fringes.m_contourSingleColor;
    const unsigned char rgb[3] = {single.r, single.g, single.b};
    dc->SetColor3ub(rgb);
    XJVector lift;
    dc->GetLiftVector(lift, ds.m_fMeshFactor);
    glMatrixMode(GL_MODELVIEW);
    // The lift applies to lines and letters alike, so the matrix is popped after
    // DrawContourLetters().
    glPushMatrix();
    glTranslatef(lift.x, lift.y, lift.z);
    // Integer division drops an unpaired last vertex: 7 vertices give 3 segments.
    const int segments = vertices.GetNumItems() / 2;
    const XJVector* v = vertices.GetData();
    bool open = false;
    for (int s = 0; s < segments; ++s)
    {
        // All segments normally share one glBegin/glEnd pair. Drawing one at a time closes and
        // reopens the pair before each segment after the first.
        if (!open || ds.m_bDrawLinesOneAtATime)
        {
            if (open)
                glEnd();
            glBegin(GL_LINES);
            open = true;
        }
        // The legend's colour of the level value, as fringes show it.
        if (byScalar)
            XJSendLegendColor(
                legend,
                legend->GetColorIndex(s < values.GetNumItems() ? values[s] : 3.4028235e38f),
                textured, 255);
        glVertex3f(v[2 * s].x, v[2 * s].y, v[2 * s].z);
        glVertex3f(v[2 * s + 1].x, v[2 * s + 1].y, v[2 * s + 1].z);
    }
    // The last pair is still open here, and OpenGL allows no matrix or state calls inside one.
    if (open)
        glEnd();
    DrawContourLetters(dc, vertices, values, legend);
    glPopMatrix();
    dc->SetDepthFunc(GL_LESS);
    if (textured)
        dc->CallFrameSetDisplayList(false, -1);
}

// Draws each normal as a line with a dot at its tip: one per corner in smooth shading, otherwise
// one per polygon at its centre.
void XJPart::DrawNormals(XJDrawContext* dc)
{
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    const XJDisplayNodes* nodes = m_pDisplayNodes.Get();
    // With displacements switched on, the needles start from the displaced nodes, provided there
    // are any.
    if (attributes && attributes->m_draw.m_bDisplacements && m_pDisplacements &&
        m_pDisplacements->GetDisplayNodes() &&
        m_pDisplacements->GetDisplayNodes()->GetNumNodes() > 0)
        nodes = m_pDisplacements->GetDisplayNodes();
    if (!dc || !attributes || !m_pPartIFS || !nodes || !nodes->GetCoordinates())
        return;
    const XJNormals* polygonNormals = nodes->GetPolygonNormals();
    const XJNormals* nodeNormals = nodes->GetNodeNormals();
    // The displaced nodes may carry no normals of their own. Those of the undisplaced nodes then
    // stand in, for polygon and node normals separately.
    if (!polygonNormals && m_pDisplayNodes)
        polygonNormals = m_pDisplayNodes->GetPolygonNormals();
    if (!nodeNormals && m_pDisplayNodes)
        nodeNormals = m_pDisplayNodes->GetNodeNormals();
    // Three hundredths of the scene size, so a scene of size 200 gets needles 6 long for unit
    // normals.
    const float length = 0.03f * dc->GetSceneSize();
    const XJVector* c = reinterpret_cast<const XJVector*>(nodes->GetCoordinates());
    const int numNodes = nodes->GetNumNodes();
    dc->SetPointSize(2 * attributes->m_draw.m_iPointSize);
    dc->SetLighting(false);
    const unsigned char white[3] = {255, 255, 255};
    dc->SetColor3ub(white);
    const unsigned char mask = GetHiddenPolygonMask();
    const XJUbyteArray& flags = m_polygonFlags;
    // A line and a point are different primitives and need a glBegin/glEnd pair each.
    auto needle = [length](const XJVector& from, const XJVector& n)
    {
        const XJVector tip = from + n * length;
        glBegin(GL_LINES);
        glVertex3f(from.x, from.y, from.z);
        glVertex3f(tip.x, tip.y, tip.z);
        glEnd();
        glBegin(GL_POINTS);
        glVertex3f(tip.x, tip.y, tip.z);
        glEnd();
    };
    for (int p = 0; p < m_pPartIFS->GetNumPolygons(); ++p)
    {
        // The same rule as IsPolygonCounted() without hidden polygons: no flag means visible.
        if (p < flags.GetNumItems() && (flags[p] & mask))
            continue;
        const int count = m_pPartIFS->GetPolygonNodeCount(p);
        const int start = m_pPartIFS->GetPolygonStart(p);
        if (count <= 0 || start < 0 || start + count > m_pPartIFS->GetNumPolygonNodes())
            continue;
        const int* polygon = m_pPartIFS->GetPolygonNodes(p);
        // Stays zero when the polygon has no normal. In smooth shading a corner without a node
        // normal then shows just a dot at the node.
        XJVector polygonNormal(0.0f, 0.0f, 0.0f);
        const bool havePolygonNormal = polygonNormals && p < polygonNormals->GetNumNormals();
        if (havePolygonNormal)
            polygonNormals->Get(p, &polygonNormal);
        if (attributes->m_draw.m_bSmooth)
        {
            for (int k = 0; k < count; ++k)
            {
                const int node = polygon[k];
                if (node < 0 || node >= numNodes)
                    continue;
                // The polygon normal is the fallback, replaced when the node has a defined normal.
                XJVector n = polygonNormal;
                if (nodeNormals && node < nodeNormals->GetNumNormals() &&
                    !nodeNormals->IsUndefined(node))
                    nodeNormals->Get(node, &n);
                needle(c[node], n);
            }
            continue;
        }
        XJVector centre(0.0f, 0.0f, 0.0f);
        int used = 0;
        for (int k = 0; k < count; ++k)
            if (polygon[k] >= 0 && polygon[k] < numNodes)
            {
                centre = centre + c[polygon[k]];
                ++used;
            }
        // Divides by the corners actually summed, so a quadrilateral with one invalid node is
        // averaged over 3.
        if (used > 0 && havePolygonNormal)
            needle(centre * (1.0f / float(used)), polygonNormal);
    }
}
