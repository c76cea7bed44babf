// A face set drawn lit with texture coordinates its caller computed (an
// image laid over the surface), rather than those the draw context makes.
#include "XJOIFS.h"

#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"

#include <GL/gl.h>

namespace XJIFSTexCoordDrawImpl
{
struct Surface
{
    const XJIFS& ifs;
    const float* coordinates;
    int numNodes;
    const XJNormals* polygonNormals;
    const XJNormals* nodeNormals;
    const short* texCoords;
    bool perNode;

    // A polygon whose list or nodes lie outside the arrays is not drawn.
    bool Drawable(int p) const
    {
        const int count = ifs.GetPolygonNodeCount(p);
        const int start = ifs.GetPolygonStart(p);
        if (count <= 0 || start < 0 || start + count > ifs.GetNumPolygonNodes())
            return false;
        const int* nodes = ifs.GetPolygonNodes(p);
        for (int k = 0; k < count; ++k)
            if (nodes[k] < 0 || nodes[k] >= numNodes)
                return false;
        return true;
    }

    // Smooth normals: the node's, or the polygon's where the node has none.
    void Polygon(int p) const
    {
        const int count = ifs.GetPolygonNodeCount(p);
        const int* nodes = ifs.GetPolygonNodes(p);
        const signed char* own = polygonNormals && p < polygonNormals->GetNumNormals()
                                     ? polygonNormals->GetNormals() + 3 * p
                                     : nullptr;
        if (!perNode)
            glTexCoord2sv(texCoords + 2 * p);
        for (int k = 0; k < count; ++k)
        {
            const int node = nodes[k];
            if (nodeNormals && node < nodeNormals->GetNumNormals() &&
                !nodeNormals->IsUndefined(node))
                glNormal3bv(nodeNormals->GetNormals() + 3 * node);
            else if (own)
                glNormal3bv(own);
            if (perNode)
                glTexCoord2sv(texCoords + 2 * node);
            glVertex3fv(coordinates + 3 * node);
        }
    }
};
} // namespace XJIFSTexCoordDrawImpl

void XJIFS::DrawWithTexCoords(XJDrawContext& dc, const XJDisplayNodes& nodes,
                              const short* texCoords, bool perNode) const
{
    const int n = GetNumPolygons();
    const float* coordinates = nodes.GetCoordinates();
    if (n <= 0 || !coordinates || !texCoords)
        return;
    const XJIFSTexCoordDrawImpl::Surface s{*this,
                                           coordinates,
                                           nodes.GetNumNodes(),
                                           nodes.GetPolygonNormals(),
                                           nodes.GetNodeNormals(),
                                           texCoords,
                                           perNode};
    dc.SetLighting(true);
    const int kind = IsUniform() ? GetNumNodesPerPolygon() : 0;
    if (kind == 3 || kind == 4)
    {
        glBegin(kind == 3 ? GL_TRIANGLES : GL_QUADS);
        for (int p = 0; p < n; ++p)
            if (s.Drawable(p))
                s.Polygon(p);
        glEnd();
        return;
    }
    for (int p = 0; p < n; ++p)
    {
        if (!s.Drawable(p))
            continue;
        const int count = GetPolygonNodeCount(p);
        glBegin(count == 1 ? GL_POINTS : count == 2 ? GL_LINES : GL_POLYGON);
        s.Polygon(p);
        glEnd();
    }
}

void XJPartIFS::DrawWithTexCoords(XJDrawContext& dc, const XJDisplayNodes& nodes,
                                  const short* texCoords, bool perNode) const
{
    if (m_pIFS)
        m_pIFS->DrawWithTexCoords(dc, nodes, texCoords, perNode);
}
