// The camera symbol: a body, a lens and two film reels, built once from the
// shape meshes and stretched to the symbol's fixed unit extent, so that its
// drawn box and its bounding box keep the same proportions.
#include "XJOBoundingBox.h"
#include "XJODisplayGeometry.h"
#include "XJOIFS.h"
#include "XJOPrimitiveShapes.h"
#include "XJOShapes.h"

namespace XJPrimCameraImpl
{

struct Mesh
{
    XJVectorArray vertices;
    XJIntArray triangles; // 1-based
};

// Appends a shape, its quads split in two, its nodes carried by the matrix
// and moved by the offset.
void AddShape(Mesh& mesh, const XJIFS& faces, const XJNodes& nodes, const XJMatrix4& m,
              const XJVector& offset)
{
    const int base = mesh.vertices.GetNumItems();
    const XJVectorArray* c = nodes.GetCoordinateArray();
    for (int i = 0; c && i < c->GetNumItems(); ++i)
    {
        XJVector p = (*c)[i];
        p.TransformPoint(m);
        mesh.vertices.SetGrow(mesh.vertices.GetNumItems(), p + offset);
    }
    for (int i = 0; i < faces.GetNumPolygons(); ++i)
    {
        const int* p = faces.GetPolygonNodes(i);
        const int count = faces.GetPolygonNodeCount(i);
        for (int k = 1; k + 1 < count; ++k)
        {
            mesh.triangles.Add(base + p[0] + 1);
            mesh.triangles.Add(base + p[k] + 1);
            mesh.triangles.Add(base + p[k + 1] + 1);
        }
    }
}

Mesh BuildMesh()
{
    Mesh mesh;
    XJMatrix4 identity;
    identity.SetIdentity();
    {
        XJIFS faces;
        XJNodes nodes;
        XJCreateBox(XJVector(-0.125f, -0.05f, -0.04f), XJVector(0.75f, 0.33f, 0.29f), faces, nodes);
        AddShape(mesh, faces, nodes, identity, XJVector(0.0f, 0.0f, 0.0f));
    }
    {
        // The lens looks along +x, widening towards its front.
        XJIFS faces;
        XJNodes nodes;
        XJCreateTubeBetween(XJVector(0.25f, -0.05f, -0.04f), XJVector(0.5f, -0.05f, -0.04f), 24,
                            true, false, true, 0.08f, 0.11f, faces, nodes, 1);
        AddShape(mesh, faces, nodes, identity, XJVector(0.0f, 0.0f, 0.0f));
    }
    for (float x : {-0.3f, 0.05f})
    {
        // Reels stand on the body with their axes across it.
        XJIFS faces;
        XJNodes nodes;
        XJCreateTubeBetween(XJVector(x, -0.1f, 0.22f), XJVector(x, 0.05f, 0.22f), 24, true, true,
                            true, 0.12f, 0.12f, faces, nodes, 1);
        AddShape(mesh, faces, nodes, identity, XJVector(0.0f, 0.0f, 0.0f));
    }
    // Stretch to the exact extent.
    XJBoundingBox box;
    box.Reset();
    box.IncludePoints(mesh.vertices);
    const XJVector low(-0.5f, -0.21723f, -0.18851f);
    const XJVector extent = XJPrimCamera::GetUnitExtent();
    const XJVector have = box.GetExtent();
    for (int i = 0; i < mesh.vertices.GetNumItems(); ++i)
    {
        XJVector& p = mesh.vertices[i];
        p.Set(low.x + (p.x - box.min.x) * extent.x / have.x,
              low.y + (p.y - box.min.y) * extent.y / have.y,
              low.z + (p.z - box.min.z) * extent.z / have.z);
    }
    return mesh;
}

const Mesh& TheMesh()
{
    static const Mesh mesh = BuildMesh();
    return mesh;
}

} // namespace XJPrimCameraImpl

const XJVectorArray& XJPrimCamera::GetMeshVertices()
{
    return XJPrimCameraImpl::TheMesh().vertices;
}

const XJIntArray& XJPrimCamera::GetMeshTriangles()
{
    return XJPrimCameraImpl::TheMesh().triangles;
}
