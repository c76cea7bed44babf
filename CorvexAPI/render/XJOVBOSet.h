// Vertex buffer objects: one buffer record, and the set of position,
// normal and texture-coordinate buffers that holds a batch of equal-sized
// primitives of a part. Every operation that reaches GL needs the context's
// vertex buffer extension and gives false (or null) without it. Destructors
// make no GL call; the owner releases the buffers first.
#ifndef XJOVBOSET_H
#define XJOVBOSET_H

#include "XJOTemplateArray.h"

class XJRenderContext;

class XJBufferObject
{
  public:
    // Array buffer (true) or element array buffer (false).
    explicit XJBufferObject(bool arrayBuffer = true);

    bool Create(XJRenderContext* rc);
    bool Upload(XJRenderContext* rc, unsigned int size, const void* data, unsigned int usage);
    bool Allocate(XJRenderContext* rc, unsigned int size, unsigned int usage)
    {
        return Upload(rc, size, nullptr, usage);
    }
    bool Bind(XJRenderContext* rc);
    bool Unbind(XJRenderContext* rc);
    void* Map(XJRenderContext* rc);
    bool Unmap(XJRenderContext* rc);
    bool Delete(XJRenderContext* rc);
    bool Release(XJRenderContext* rc);

    bool HasID() const { return m_id != 0; }
    bool HasStorage() const { return m_id != 0 && m_size != 0; }
    unsigned int GetID() const { return m_id; }
    unsigned int GetSize() const { return m_size; }
    bool IsMapped() const { return m_bMapped; }

  private:
    unsigned int Target() const;

    unsigned int m_id;
    unsigned int m_size;
    bool m_bArrayBuffer;
    bool m_bMapped;
};

// Binds 0 to both buffer targets.
bool XJUnbindAllBuffers(XJRenderContext* rc);

class XJVBOSet
{
  public:
    XJVBOSet();
    ~XJVBOSet();

    XJVBOSet(const XJVBOSet&) = delete;
    XJVBOSet& operator=(const XJVBOSet&) = delete;

    // Single buffers outside a set, as glyph drawers keep them.
    static bool BindBuffer(XJRenderContext* rc, XJBufferObject& buffer) { return buffer.Bind(rc); }
    static bool UnbindAll(XJRenderContext* rc) { return XJUnbindAllBuffers(rc); }

    bool SetLayout(XJRenderContext* rc, bool interleaved, bool normals, bool texCoords);
    bool SetData(XJRenderContext* rc, int verticesPerPrimitive, int primitives, unsigned int usage,
                 const float* vertices, const float* normals, const float* texCoords);
    bool Allocate(XJRenderContext* rc, int verticesPerPrimitive, int primitives,
                  unsigned int usage)
    {
        return SetData(rc, verticesPerPrimitive, primitives, usage, nullptr, nullptr, nullptr);
    }
    bool Map(XJRenderContext* rc, float** vertices, float** normals, float** texCoords);
    bool MapInterleaved(XJRenderContext* rc, float** vertices, int* vertexGap, float** normals,
                        int* normalGap, float** texCoords, int* texGap);
    bool Unmap(XJRenderContext* rc);
    bool Release(XJRenderContext* rc);
    bool SetNumPrimitivesToDraw(int n);
    bool IsDrawable() const;
    bool Draw(XJRenderContext* rc);
    bool DrawInterleaved(XJRenderContext* rc);

    int GetVerticesPerPrimitive() const { return m_verticesPerPrimitive; }
    int GetNumPrimitivesAllocated() const { return m_primitivesAllocated; }
    int GetNumPrimitivesToDraw() const { return m_primitivesToDraw; }
    bool IsInterleaved() const { return m_bInterleaved; }
    bool HasNormals() const { return m_bNormals; }
    bool HasTexCoords() const { return m_bTexCoords; }
    XJBufferObject& GetVertexBuffer() { return m_vertices; }
    XJBufferObject* GetNormalBuffer() { return m_pNormals; }
    XJBufferObject* GetTexCoordBuffer() { return m_pTexCoords; }

  private:
    int Stride() const;
    bool CanDraw() const;
    unsigned int Primitive() const;

    int m_verticesPerPrimitive;
    int m_primitivesAllocated;
    int m_primitivesToDraw;
    bool m_bInterleaved;
    bool m_bNormals;
    bool m_bTexCoords;
    XJBufferObject m_vertices;
    XJBufferObject* m_pNormals;
    XJBufferObject* m_pTexCoords;
};

class XJVBOSetPtrArray
    : public XJAEX<XJVBOSet*, XJANRC<XJVBOSet*>, XJADP, XJANP<XJVBOSet*, XJADP>>
{
};

#endif
