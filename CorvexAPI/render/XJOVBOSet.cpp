/*
 * Keeps vertex data in GL buffer objects and draws batches of lines, triangles or quads from them.
 * A buffer record pairs a GL name with the byte size last uploaded, and mapping and drawing test
 * that size, so a failed position upload turns drawing off by itself. The set holds its data in
 * one interleaved buffer or in separate ones: SetLayout chooses first, SetData or Allocate then
 * sizes and fills, Map and Unmap rewrite the contents, and Draw or DrawInterleaved reads them.
 * Release has to run with a context before destruction, because deleting the records frees nothing
 * in GL.
 */
#include "XJOVBOSet.h"

#include "XJOGLExtensions.h"
#include "XJORenderContext.h"

#include <cstdint>
#include <new>

namespace XJVBOSetImpl
{
// Gate to the buffer entry points: null means no context or no buffer support, and the callers
// then give up before touching GL.
XJOGLExtensions* VBOExtensions(XJRenderContext* rc)
{
    XJOGLExtensions* e = rc ? rc->GetGLExtensions() : nullptr;
    return XJOGLExtensions::HasVertexBufferObjects(e) ? e : nullptr;
}

// Bounded: without a context some drivers keep answering an error.
void ClearGLErrors()
{
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
}

// While a buffer is bound, the gl...Pointer calls take their pointer argument as a byte offset
// into it; this makes such an offset.
const void* Offset(int bytes) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes)); }
} // namespace XJVBOSetImpl

XJBufferObject::XJBufferObject(bool arrayBuffer)
    : m_id(0), m_size(0), m_bArrayBuffer(arrayBuffer), m_bMapped(false)
{
}

unsigned int XJBufferObject::Target() const
{
    return m_bArrayBuffer ? GL_ARRAY_BUFFER_ARB : GL_ELEMENT_ARRAY_BUFFER_ARB;
}

// Makes only the name and may be repeated, since an existing name is kept. The storage comes with
// Upload, so HasStorage stays false until then.
bool XJBufferObject::Create(XJRenderContext* rc)
{
    XJOGLExtensions* e = XJVBOSetImpl::VBOExtensions(rc);
    if (!e)
        return false;
    if (!m_id)
        e->glGenBuffersARB(1, &m_id);
    return m_id != 0;
}

bool XJBufferObject::Upload(XJRenderContext* rc, unsigned int size, const void* data,
                            unsigned int usage)
{
    XJOGLExtensions* e = XJVBOSetImpl::VBOExtensions(rc);
    if (!e)
        return false;
    // A zero size is refused and also forgets the old size: HasStorage turns false, while the GL
    // name is kept for a later upload.
    if (size == 0)
    {
        m_size = 0;
        return false;
    }
    // New storage would invalidate the pointer the caller got from Map, so Unmap has to come
    // first.
    if (m_bMapped)
        return false;
    // GL holds errors until they are read. Old ones must go, or the check after glBufferDataARB
    // would blame this upload for them.
    XJVBOSetImpl::ClearGLErrors();
    if (!m_id && !Create(rc))
        return false;
    // A generated name becomes a buffer object only with its first bind, so glIsBufferARB has to
    // come after this.
    e->glBindBufferARB(Target(), m_id);
    if (!e->glIsBufferARB(m_id))
        return false;
    e->glBufferDataARB(Target(), static_cast<GLsizeiptrARB>(size), data, usage);
    e->glBindBufferARB(Target(), 0);
    if (glGetError() == GL_NO_ERROR)
    {
        m_size = size;
        return true;
    }
    // Size 0 keeps Map away from a buffer whose storage could not be made, and stops the set's
    // drawing if it holds the positions.
    m_size = 0;
    return false;
}

// On success the buffer stays bound, ready for the pointer or draw calls that follow.
bool XJBufferObject::Bind(XJRenderContext* rc)
{
    XJOGLExtensions* e = XJVBOSetImpl::VBOExtensions(rc);
    if (!e)
        return false;
    XJVBOSetImpl::ClearGLErrors();
    if (!m_id)
        return false;
    e->glBindBufferARB(Target(), m_id);
    if (glGetError() != GL_NO_ERROR)
        return false;
    return e->glIsBufferARB(m_id) != 0;
}

bool XJBufferObject::Unbind(XJRenderContext* rc)
{
    XJOGLExtensions* e = XJVBOSetImpl::VBOExtensions(rc);
    if (!e)
        return false;
    e->glBindBufferARB(Target(), 0);
    return glGetError() == GL_NO_ERROR;
}

bool XJUnbindAllBuffers(XJRenderContext* rc)
{
    XJOGLExtensions* e = XJVBOSetImpl::VBOExtensions(rc);
    if (!e)
        return false;
    e->glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    e->glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    return true;
}

// Gives write-only access to the storage. The mapping belongs to the buffer and not to the
// binding, so it outlasts the unbind below; the pointer is good until Unmap or Delete.
void* XJBufferObject::Map(XJRenderContext* rc)
{
    XJOGLExtensions* e = XJVBOSetImpl::VBOExtensions(rc);
    if (!e || m_bMapped || !HasStorage())
        return nullptr;
    e->glBindBufferARB(Target(), m_id);
    void* p = nullptr;
    if (e->glIsBufferARB(m_id))
        p = e->glMapBufferARB(Target(), GL_WRITE_ONLY_ARB);
    e->glBindBufferARB(Target(), 0);
    m_bMapped = p != nullptr;
    return p;
}

// Fails when nothing is mapped. It must run before the buffer is drawn from, since GL rejects
// drawing from a mapped buffer.
bool XJBufferObject::Unmap(XJRenderContext* rc)
{
    XJOGLExtensions* e = XJVBOSetImpl::VBOExtensions(rc);
    if (!e || !m_bMapped || !m_id)
        return false;
    e->glBindBufferARB(Target(), m_id);
    if (e->glIsBufferARB(m_id))
        e->glUnmapBufferARB(Target());
    e->glBindBufferARB(Target(), 0);
    m_bMapped = false;
    return true;
}

bool XJBufferObject::Delete(XJRenderContext* rc)
{
    XJOGLExtensions* e = XJVBOSetImpl::VBOExtensions(rc);
    // The name is kept here, so a later call with a working context can still delete it.
    if (!e)
        return false;
    e->glBindBufferARB(Target(), 0);
    if (m_id)
        e->glDeleteBuffersARB(1, &m_id);
    m_id = 0;
    m_size = 0;
    m_bMapped = false;
    return true;
}

bool XJBufferObject::Release(XJRenderContext* rc)
{
    // Only a real GL name needs the context; a record that never got one is released without it.
    if (m_id)
        return Delete(rc);
    m_size = 0;
    return true;
}

// ---------------------------------------------------------------------------

XJVBOSet::XJVBOSet()
    : m_verticesPerPrimitive(0), m_primitivesAllocated(0), m_primitivesToDraw(0),
      m_bInterleaved(false), m_bNormals(false), m_bTexCoords(false), m_vertices(true),
      m_pNormals(nullptr), m_pTexCoords(nullptr)
{
}

// Deletes the records alone, so names they still hold would be lost to GL. Release must have run
// before.
XJVBOSet::~XJVBOSet()
{
    delete m_pNormals;
    delete m_pTexCoords;
}

// The position buffer serves both layouts: it holds whole vertices when interleaved and positions
// alone otherwise. Data already uploaded is not converted, so SetData has to follow a change of
// layout.
bool XJVBOSet::SetLayout(XJRenderContext* rc, bool interleaved, bool normals, bool texCoords)
{
    m_bInterleaved = interleaved;
    m_bNormals = normals;
    m_bTexCoords = texCoords;
    auto drop = [rc](XJBufferObject*& buffer) {
        // The GL name goes first, because the record's destructor makes no GL call.
        if (buffer)
            buffer->Release(rc);
        delete buffer;
        buffer = nullptr;
    };
    if (interleaved || !normals)
        drop(m_pNormals);
    if (interleaved || !texCoords)
        drop(m_pTexCoords);
    if (!interleaved)
    {
        if (normals && !m_pNormals)
            m_pNormals = new (std::nothrow) XJBufferObject(true);
        if (texCoords && !m_pTexCoords)
            m_pTexCoords = new (std::nothrow) XJBufferObject(true);
        if ((normals && !m_pNormals) || (texCoords && !m_pTexCoords))
            return XJAllocationError("XJVBOSet::SetLayout", "XJOVBOSet", __LINE__);
    }
    return true;
}

// Bytes per interleaved vertex: three floats of position, three of normal, two of texture
// coordinates. That is 32 with both extras, 24 with normals only and 12 with neither.
int XJVBOSet::Stride() const
{
    return 12 + (m_bNormals ? 12 : 0) + (m_bTexCoords ? 8 : 0);
}

// Null data pointers reserve storage with undefined contents, which Map can then fill. In the
// interleaved layout only vertices is read and must hold complete vertices. For example, 100 quads
// with both extras are 400 vertices: 12800 bytes in one buffer, or 4800, 4800 and 3200 in three.
bool XJVBOSet::SetData(XJRenderContext* rc, int verticesPerPrimitive, int primitives,
                       unsigned int usage, const float* vertices, const float* normals,
                       const float* texCoords)
{
    if (!XJVBOSetImpl::VBOExtensions(rc) || verticesPerPrimitive < 1 || verticesPerPrimitive > 4)
        return false;
    // Multiplied in 64 bits, as four times a large int would overflow. The limit below divides by
    // the largest stride, 32, and so allows 67108863 vertices.
    const long long nVertices = static_cast<long long>(verticesPerPrimitive) * primitives;
    // Byte counts must fit the buffer sizes GL is given.
    if (nVertices <= 0 || nVertices > 0x7FFFFFFFLL / 32)
    {
        m_verticesPerPrimitive = m_primitivesAllocated = m_primitivesToDraw = 0;
        return false;
    }
    XJVBOSetImpl::ClearGLErrors();
    const unsigned int n = static_cast<unsigned int>(nVertices);
    if (m_bInterleaved)
    {
        if (!m_vertices.Upload(rc, n * static_cast<unsigned int>(Stride()), vertices, usage))
            return false;
    }
    else
    {
        if (!m_vertices.Upload(rc, n * 12, vertices, usage))
            return false;
        if (m_bNormals && (!m_pNormals || !m_pNormals->Upload(rc, n * 12, normals, usage)))
            return false;
        if (m_bTexCoords && (!m_pTexCoords || !m_pTexCoords->Upload(rc, n * 8, texCoords, usage)))
            return false;
    }
    m_verticesPerPrimitive = verticesPerPrimitive;
    m_primitivesAllocated = m_primitivesToDraw = primitives;
    return true;
}

bool XJVBOSet::Map(XJRenderContext* rc, float** vertices, float** normals, float** texCoords)
{
    struct Want
    {
        float** out;
        XJBufferObject* buffer;
    };
    const Want wants[3] = {{vertices, &m_vertices}, {normals, m_pNormals}, {texCoords, m_pTexCoords}};
    for (const Want& w : wants)
    {
        // Cleared before any test, so the caller finds null after each kind of failure.
        if (w.out)
            *w.out = nullptr;
    }
    if (m_bInterleaved)
        return false;
    // The requests are checked together before the first one is mapped, so a missing buffer leaves
    // nothing to undo.
    for (const Want& w : wants)
    {
        if (w.out && (!w.buffer || !w.buffer->HasStorage() || w.buffer->IsMapped()))
            return false;
    }
    for (const Want& w : wants)
    {
        if (!w.out)
            continue;
        *w.out = static_cast<float*>(w.buffer->Map(rc));
        if (!*w.out)
        {
            // Buffers mapped earlier in this loop must not stay mapped, since the caller gets no
            // pointer to them.
            Unmap(rc);
            for (const Want& v : wants)
            {
                if (v.out)
                    *v.out = nullptr;
            }
            return false;
        }
    }
    return true;
}

// A gap is the number of floats to skip after one vertex's values to reach the next vertex's. With
// both extras a vertex has 8 floats: positions start at 0 with gap 5, normals at 3 with gap 5,
// texture coordinates at 6 with gap 6. The pointers share one mapping, which Unmap ends. On
// failure the outputs are left untouched.
bool XJVBOSet::MapInterleaved(XJRenderContext* rc, float** vertices, int* vertexGap,
                              float** normals, int* normalGap, float** texCoords, int* texGap)
{
    if (!m_bInterleaved || !m_vertices.HasStorage())
        return false;
    if ((normals && !m_bNormals) || (texCoords && !m_bTexCoords))
        return false;
    float* base = static_cast<float*>(m_vertices.Map(rc));
    if (!base)
        return false;
    const int gap = Stride() / 4;
    if (vertices)
        *vertices = base;
    if (vertexGap)
        *vertexGap = gap - 3;
    if (normals)
        *normals = base + 3;
    if (normalGap)
        *normalGap = gap - 3;
    if (texCoords)
        *texCoords = base + (m_bNormals ? 6 : 3);
    if (texGap)
        *texGap = gap - 2;
    return true;
}

bool XJVBOSet::Unmap(XJRenderContext* rc)
{
    bool ok = true;
    for (XJBufferObject* b : {&m_vertices, m_pNormals, m_pTexCoords})
    {
        // The call stands before ok, so one failure does not keep the remaining buffers from being
        // unmapped.
        if (b && b->IsMapped())
            ok = b->Unmap(rc) && ok;
    }
    return ok;
}

bool XJVBOSet::Release(XJRenderContext* rc)
{
    bool ok = m_vertices.Release(rc);
    if (m_pNormals)
        ok = m_pNormals->Release(rc) && ok;
    if (m_pTexCoords)
        ok = m_pTexCoords->Release(rc) && ok;
    m_verticesPerPrimitive = m_primitivesAllocated = m_primitivesToDraw = 0;
    return ok;
}

// Draws part of what is allocated without a new upload. Zero is accepted and makes the draw
// methods return false.
bool XJVBOSet::SetNumPrimitivesToDraw(int n)
{
    if (n < 0 || n > m_primitivesAllocated)
        return false;
    m_primitivesToDraw = n;
    return true;
}

bool XJVBOSet::IsDrawable() const
{
    return m_verticesPerPrimitive >= 1 && m_verticesPerPrimitive <= 4 && m_primitivesToDraw > 0 &&
           m_vertices.HasStorage();
}

// Stricter than IsDrawable: one vertex per primitive is refused, because Primitive knows only 2, 3
// and 4 and would take 1 for quads.
bool XJVBOSet::CanDraw() const
{
    return m_primitivesToDraw > 0 && m_vertices.HasStorage() && m_verticesPerPrimitive >= 2 &&
           m_verticesPerPrimitive <= 4;
}

unsigned int XJVBOSet::Primitive() const
{
    return m_verticesPerPrimitive == 2 ? GL_LINES
                                       : (m_verticesPerPrimitive == 3 ? GL_TRIANGLES : GL_QUADS);
}

// For separate buffers. Each pointer call remembers the array buffer bound at that moment, so
// every bind must stay directly ahead of its pointer call. Normals and texture coordinates take
// part only when their buffers have storage.
bool XJVBOSet::Draw(XJRenderContext* rc)
{
    XJOGLExtensions* e = XJVBOSetImpl::VBOExtensions(rc);
    if (!e || !CanDraw())
        return false;
    const bool normals = m_pNormals && m_pNormals->HasStorage();
    const bool texCoords = m_pTexCoords && m_pTexCoords->HasStorage();
    if (normals)
    {
        e->glBindBufferARB(GL_ARRAY_BUFFER_ARB, m_pNormals->GetID());
        glNormalPointer(GL_FLOAT, 0, XJVBOSetImpl::Offset(0));
        glEnableClientState(GL_NORMAL_ARRAY);
    }
    if (texCoords)
    {
        e->glBindBufferARB(GL_ARRAY_BUFFER_ARB, m_pTexCoords->GetID());
        glTexCoordPointer(2, GL_FLOAT, 0, XJVBOSetImpl::Offset(0));
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    e->glBindBufferARB(GL_ARRAY_BUFFER_ARB, m_vertices.GetID());
    glVertexPointer(3, GL_FLOAT, 0, XJVBOSetImpl::Offset(0));
    glEnableClientState(GL_VERTEX_ARRAY);
    // GL counts vertices here, not primitives: 100 triangles give 300.
    glDrawArrays(Primitive(), 0, m_primitivesToDraw * m_verticesPerPrimitive);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (texCoords)
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (normals)
        glDisableClientState(GL_NORMAL_ARRAY);
    // With a buffer left bound, later code that passes plain memory pointers would have them read
    // as offsets.
    e->glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    return true;
}

// For the interleaved layout; the flag is not tested here, so the caller chooses between this and
// Draw. One bind serves all pointers, which differ only in their offset within the vertex.
bool XJVBOSet::DrawInterleaved(XJRenderContext* rc)
{
    XJOGLExtensions* e = XJVBOSetImpl::VBOExtensions(rc);
    if (!e || !CanDraw())
        return false;
    const int stride = Stride();
    e->glBindBufferARB(GL_ARRAY_BUFFER_ARB, m_vertices.GetID());
    if (m_bNormals)
    {
        glNormalPointer(GL_FLOAT, stride, XJVBOSetImpl::Offset(12));
        glEnableClientState(GL_NORMAL_ARRAY);
    }
    if (m_bTexCoords)
    {
        // Texture coordinates follow position and normal at byte 24, or position alone at byte 12.
        glTexCoordPointer(2, GL_FLOAT, stride, XJVBOSetImpl::Offset(m_bNormals ? 24 : 12));
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glVertexPointer(3, GL_FLOAT, stride, XJVBOSetImpl::Offset(0));
    glEnableClientState(GL_VERTEX_ARRAY);
    glDrawArrays(Primitive(), 0, m_primitivesToDraw * m_verticesPerPrimitive);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (m_bTexCoords)
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (m_bNormals)
        glDisableClientState(GL_NORMAL_ARRAY);
    e->glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    return true;
}
