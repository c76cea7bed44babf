/*
 * Holds a node set together with two optional sets of packed normals, one per node and one per
 * polygon. The normals are owned here and created on first allocation, while replacing the node
 * set leaves them as they are. SetConstantNormals therefore sizes the node normals from the
 * current nodes.
 */
#include "XJODisplayNodes.h"

#include <new>

namespace XJDisplayNodesImpl
{
const char* const kSourceFile = "XJOIFSGeometry";

bool AllocateNormals(XJNormals*& normals, int n, const char* function)
{
    // The pointer is a reference, so the new object stays with the caller's member even if sizing
    // it then fails.
    if (!normals)
    {
        normals = new (std::nothrow) XJNormals();
        if (!normals)
            return XJAllocationError(function, kSourceFile, __LINE__);
    }
    return normals->SetNumNormals(n);
}
} // namespace XJDisplayNodesImpl

XJDisplayNodes::XJDisplayNodes()
    : XJRefCountClass("XJDisplayNodes"), m_pNodeNormals(nullptr),
      m_pPolygonNormals(nullptr)
{
}

XJDisplayNodes::~XJDisplayNodes()
{
    m_nodes.Reset();
    DeleteNormals();
}

void XJDisplayNodes::SetNodes(XJNodes* nodes)
{
    if (nodes == m_nodes.Get())
        return;
    m_nodes.Reset(nodes);
}

bool XJDisplayNodes::AllocateNodeNormals(int n)
{
    return XJDisplayNodesImpl::AllocateNormals(m_pNodeNormals, n,
                                               "XJDisplayNodes::AllocateNodeNormals()");
}

bool XJDisplayNodes::AllocatePolygonNormals(int n)
{
    return XJDisplayNodesImpl::AllocateNormals(m_pPolygonNormals, n,
                                               "XJDisplayNodes::AllocatePolygonNormals()");
}

void XJDisplayNodes::SetNodeNormals(XJNormals* normals)
{
    // Takes ownership; passing the current object again must not delete it.
    if (normals != m_pNodeNormals)
        delete m_pNodeNormals;
    m_pNodeNormals = normals;
}

void XJDisplayNodes::SetPolygonNormals(XJNormals* normals)
{
    if (normals != m_pPolygonNormals)
        delete m_pPolygonNormals;
    m_pPolygonNormals = normals;
}

void XJDisplayNodes::DeleteNormals()
{
    delete m_pNodeNormals;
    // Nulled because AllocateNormals and the setters test or delete this pointer later.
    m_pNodeNormals = nullptr;
    delete m_pPolygonNormals;
    m_pPolygonNormals = nullptr;
}

bool XJDisplayNodes::SetConstantNormals(const XJVector& normal, int numPolygons)
{
    if (!m_nodes || numPolygons <= 0)
    {
        DeleteNormals();
        return true;
    }
    if (!AllocateNodeNormals(GetNumNodes()) || !AllocatePolygonNormals(numPolygons))
        return false;
    // In the form Encode gives, (0, 0, -1) is stored as bytes (0, 0, -128).
    m_pNodeNormals->SetAll(normal);
    m_pPolygonNormals->SetAll(normal);
    return true;
}
