// A face set drawn lit with texture coordinates its caller computed (an
// image laid over the surface), rather than those the draw context makes.
#include "XJOIFS.h"
#include "XJOIFSDraw.h"

#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"

#include <GL/gl.h>

void XJIFS::DrawWithTexCoords(XJDrawContext& dc, const XJDisplayNodes& nodes,
                              const short* texCoords, bool perNode) const
{
    const int n = GetNumPolygons();
    const float* coordinates = nodes.GetCoordinates();
    // Returns before the lighting state is touched, so a call with nothing to draw leaves the
    // context as it was.
    if (n <= 0 || !coordinates || !texCoords)
        return;
    // Lit and smooth, with byte normals.
    XJIFSVertexSource s;
    s.ifs = this;
    s.coordinates = coordinates;
    s.numNodes = nodes.GetNumNodes();
    s.polygonNormals = nodes.GetPolygonNormals();
    s.nodeNormals = nodes.GetNodeNormals();
    s.smooth = true;
    s.byteNormals = true;
    s.texCoords = texCoords;
    s.texCoordsPerNode = perNode;
    dc.SetLighting(true);
    // Kind 0 marks a mixed set. It takes the general path below, as does a uniform set of, say, 2
    // or 6 nodes per polygon.
    const int kind = IsUniform() ? GetNumNodesPerPolygon() : 0;
    if (kind == 3 || kind == 4)
    {
        // One batch holds the whole set because GL cuts the vertex stream into threes or fours.
        // Polygons must therefore be skipped whole, or all later ones would shift.
        glBegin(kind == 3 ? GL_TRIANGLES : GL_QUADS);
        for (int p = 0; p < n; ++p)
            if (XJIFSPolygonDrawable(s, p))
                XJIFSEmitPolygon(s, p, true);
        glEnd();
        return;
    }
    for (int p = 0; p < n; ++p)
    {
        if (!XJIFSPolygonDrawable(s, p))
            continue;
        const int count = GetPolygonNodeCount(p);
        // GL_POLYGON makes a single polygon of all its vertices, so each polygon needs its own
        // glBegin and glEnd.
        glBegin(count == 1 ? GL_POINTS : count == 2 ? GL_LINES : GL_POLYGON);
        XJIFSEmitPolygon(s, p, true);
        glEnd();
    }
}

void XJPartIFS::DrawWithTexCoords(XJDrawContext& dc, const XJDisplayNodes& nodes,
                                  const short* texCoords, bool perNode) const
{
    if (m_pIFS)
        m_pIFS->DrawWithTexCoords(dc, nodes, texCoords, perNode);
}
