/*
 * Keeps numbered OpenGL display lists as two parallel arrays, GL ids in m_pIds and one word per
 * list in m_words, whose length is the list count. A caller sizes the arrays with SetNumLists or
 * AddList, gets ids from GenerateLists or GenerateList, and gives them back with DeleteLists; id 0
 * means no list. FreeAll and the destructor release memory only, so GL lists must be deleted
 * before, with their context current. XJContextObject is a base whose hooks do nothing until a
 * subclass overrides them.
 */
#include "XJOContextObject.h"

#include <GL/gl.h>

#include <new>

XJContextObject::XJContextObject(int key, const XJString& name) : m_key(key), m_name(name) {}
XJContextObject::~XJContextObject() = default;
void XJContextObject::Release(XJRenderContext*) {}
void XJContextObject::SetRenderContext(XJRenderContext*) {}
int XJContextObject::GetTypeId() { return 0; }

// ---------------------------------------------------------------------------

XJDisplayListArray::XJDisplayListArray()
    : XJObject("XJDisplayListArray"), m_iSourceStamp(0), m_iUseDisplayLists(1), m_pIds(nullptr)
{
}

XJDisplayListArray::~XJDisplayListArray() { FreeAll(); }

void XJDisplayListArray::FreeAll()
{
    delete[] m_pIds;
    m_pIds = nullptr;
    m_words.Free();
}

bool XJDisplayListArray::SetNumLists(int n)
{
    // An unchanged count keeps ids and words; a negative one empties the arrays and ends in the
    // error return.
    if (n == GetNumLists() && n >= 0)
        return true;
    FreeAll();
    if (n == 0)
        return true;
    if (n > 0)
    {
        m_pIds = new (std::nothrow) unsigned int[static_cast<size_t>(n)]();
        if (m_pIds && m_words.SetSize(n, -1, true))
        {
            m_words.Fill(-1);
            return true;
        }
        FreeAll();
    }
    return XJAllocationError("XJDisplayListArray::SetNumLists()", "XJODrawContext", __LINE__);
}

int XJDisplayListArray::AddList()
{
    const int n = GetNumLists();
    unsigned int* ids = new (std::nothrow) unsigned int[static_cast<size_t>(n) + 1]();
    // The id array is allocated before the word is appended, so a failed allocation leaves the
    // count matching m_pIds.
    if (!ids || !m_words.Add(-1))
    {
        delete[] ids;
        XJAllocationError("XJDisplayListArray::AddList()", "XJODrawContext", __LINE__);
        return -1;
    }
    for (int i = 0; i < n; ++i)
        ids[i] = m_pIds[i];
    delete[] m_pIds;
    m_pIds = ids;
    return n;
}

bool XJDisplayListArray::GenerateLists()
{
    const int n = GetNumLists();
    if (!m_iUseDisplayLists || n <= 0)
        return true;
    const GLuint base = glGenLists(n);
    if (base == 0)
        return false;
    // glGenLists returns the first of n consecutive names: base 5 with n = 3 gives ids 5, 6 and 7.
    for (int i = 0; i < n; ++i)
        m_pIds[i] = base + static_cast<GLuint>(i);
    return true;
}

// Overwrites the slot without deleting the id in it, so call DeleteList first.
void XJDisplayListArray::GenerateList(int i)
{
    if (IsValidIndex(i))
        m_pIds[i] = m_iUseDisplayLists ? glGenLists(1) : 0;
}

void XJDisplayListArray::DeleteLists()
{
    const int n = GetNumLists();
    for (int i = 0; i < n; ++i)
    {
        if (m_iUseDisplayLists && m_pIds[i])
            glDeleteLists(m_pIds[i], 1);
        m_pIds[i] = 0;
        m_words[i] = -1;
    }
}

void XJDisplayListArray::DeleteList(int i)
{
    if (!IsValidIndex(i) || !m_pIds[i])
        return;
    if (m_iUseDisplayLists)
        glDeleteLists(m_pIds[i], 1);
    m_pIds[i] = 0;
    m_words[i] = -1;
}

void XJDisplayListArray::CallList(int i)
{
    if (m_iUseDisplayLists && IsValidIndex(i))
        glCallList(m_pIds[i]);
}

bool XJDisplayListArray::IsList(int i) const
{
    // glGenLists only reserves a name; glIsList stays false until glNewList has built a list under
    // it.
    return m_iUseDisplayLists && IsValidIndex(i) && m_pIds[i] && glIsList(m_pIds[i]);
}

bool XJDisplayListArray::AllListsEmpty() const
{
    for (int i = 0; i < GetNumLists(); ++i)
    {
        if (m_pIds[i])
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

XJFrameSetDisplayLists::XJFrameSetDisplayLists(int frameSetID)
    : XJObject("XJFrameSetDisplayLists"), m_frameSetID(frameSetID)
{
}

XJFrameSetDisplayLists::~XJFrameSetDisplayLists() = default;

void XJFrameSetDisplayLists::DeleteAllLists()
{
    m_materialLists.DeleteLists();
    m_legendTextureLists.DeleteLists();
    m_imageTextureLists.DeleteLists();
}
