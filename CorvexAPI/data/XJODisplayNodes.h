// The nodes a display part is drawn with: a shared XJNodes plus one packed
// normal per node and one per polygon of the face set drawn over them. An
// undefined node normal means the node is drawn with each polygon's own
// normal (a crease).
#ifndef XJODISPLAYNODES_H
#define XJODISPLAYNODES_H

#include "XJODisplayGeometry.h"
#include "XJORef.h"

class XJDisplayNodes : public XJRefCountClass
{
public:
    XJDisplayNodes();
    ~XJDisplayNodes() override;

    // Retains the new nodes and releases the old ones.
    void SetNodes(XJNodes* nodes);
    XJNodes* GetNodes() { return m_nodes.Get(); }
    const XJNodes* GetNodes() const { return m_nodes.Get(); }
    // For callers holding a possibly null pointer: null then.
    static XJNodes* GetNodes(XJDisplayNodes* p) { return p ? p->m_nodes.Get() : nullptr; }
    static const XJNodes* GetNodes(const XJDisplayNodes* p)
    {
        return p ? p->m_nodes.Get() : nullptr;
    }
    int GetNumNodes() const { return m_nodes ? m_nodes->GetNumNodes() : 0; }
    XJVectorArray* GetCoordinateArray()
    {
        return m_nodes ? m_nodes->GetCoordinateArray() : nullptr;
    }
    const XJVectorArray* GetCoordinateArray() const
    {
        return m_nodes ? m_nodes->GetCoordinateArray() : nullptr;
    }
    // Three floats per node, or null.
    float* GetCoordinates()
    {
        XJVector* v = m_nodes ? m_nodes->GetCoordinates() : nullptr;
        return v ? &v->x : nullptr;
    }
    const float* GetCoordinates() const
    {
        const XJVector* v = m_nodes ? m_nodes->GetCoordinates() : nullptr;
        return v ? &v->x : nullptr;
    }

    XJNormals* GetNodeNormals() { return m_pNodeNormals; }
    const XJNormals* GetNodeNormals() const { return m_pNodeNormals; }
    XJNormals* GetPolygonNormals() { return m_pPolygonNormals; }
    const XJNormals* GetPolygonNormals() const { return m_pPolygonNormals; }
    int GetNumNodeNormals() const { return m_pNodeNormals ? m_pNodeNormals->GetNumNormals() : 0; }
    int GetNumPolygonNormals() const
    {
        return m_pPolygonNormals ? m_pPolygonNormals->GetNumNormals() : 0;
    }

    bool AllocateNodeNormals(int n);
    bool AllocatePolygonNormals(int n);
    // Take ownership; the old sets are deleted.
    void SetNodeNormals(XJNormals* normals);
    void SetPolygonNormals(XJNormals* normals);
    void DeleteNormals();
    bool SetConstantNormals(const XJVector& normal, int numPolygons);

private:
    XJRef<XJNodes> m_nodes;
    XJNormals* m_pNodeNormals;
    XJNormals* m_pPolygonNormals;
};

#endif
