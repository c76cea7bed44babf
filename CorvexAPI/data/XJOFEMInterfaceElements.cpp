/*
 * Implements the element container that carries three optional arrays of source positions and owns
 * them. The setters, Free and Clone share one convention: a null array means that the mapping has
 * no sources, and replacing an array deletes the one held before. Clone copies the base data first
 * and then each array, and it returns either a complete copy or null.
 */
#include "XJOFEMInterfaceElements.h"

#include <new>

namespace XJFEMInterfaceElementsImpl
{
// Passing the pointer that is already held changes nothing, so the array is not deleted under its
// own holder. Passing null deletes the held array and leaves the slot empty.
void Replace(XJIntArray*& held, XJIntArray* indices)
{
    if (held != indices)
        delete held;
    held = indices;
}

// A copy, or null for none; ok turns false when a copy cannot be made.
XJIntArray* CopyOf(const XJIntArray* source, bool& ok)
{
    if (!source)
        return nullptr;
    XJIntArray* copy = new (std::nothrow) XJIntArray();
    if (copy)
        *copy = *source;
    // The assignment's outcome shows only in the item count, so a copy with a different count is
    // dropped and reported through ok.
    if (!copy || copy->GetNumItems() != source->GetNumItems())
    {
        delete copy;
        ok = false;
        return nullptr;
    }
    return copy;
}
} // namespace XJFEMInterfaceElementsImpl

XJDataFEMInterfaceElements::XJDataFEMInterfaceElements()
    : m_aiElementNodeSourceIndices(nullptr), m_aiElementFaceSourceIndices(nullptr),
      m_aiElementFaceNodeSourceIndices(nullptr)
{
    SetClassName("XJDataFEMInterfaceElements");
}

XJDataFEMInterfaceElements::~XJDataFEMInterfaceElements()
{
    delete m_aiElementNodeSourceIndices;
    delete m_aiElementFaceSourceIndices;
    delete m_aiElementFaceNodeSourceIndices;
}

void XJDataFEMInterfaceElements::Free()
{
    // Going through the setters also nulls the pointers, so the destructor can run after Free
    // without deleting an array twice.
    SetElementNodeSourceIndices(nullptr);
    SetElementFaceSourceIndices(nullptr);
    SetElementFaceNodeSourceIndices(nullptr);
    XJDataFEMElements::Free();
}

XJDataFEMElements* XJDataFEMInterfaceElements::Clone() const
{
    using namespace XJFEMInterfaceElementsImpl;
    XJDataFEMInterfaceElements* copy = new (std::nothrow) XJDataFEMInterfaceElements();
    if (!copy)
        return nullptr;
    // The base copy frees the target first, so the own arrays come after it.
    bool ok = copy->CopyFrom(*this);
    copy->m_aiElementNodeSourceIndices = CopyOf(m_aiElementNodeSourceIndices, ok);
    copy->m_aiElementFaceSourceIndices = CopyOf(m_aiElementFaceSourceIndices, ok);
    copy->m_aiElementFaceNodeSourceIndices = CopyOf(m_aiElementFaceNodeSourceIndices, ok);
    // CopyOf only ever clears ok, so one test here covers the base copy and all three arrays.
    if (!ok)
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

void XJDataFEMInterfaceElements::SetElementNodeSourceIndices(XJIntArray* indices)
{
    XJFEMInterfaceElementsImpl::Replace(m_aiElementNodeSourceIndices, indices);
}

void XJDataFEMInterfaceElements::SetElementFaceSourceIndices(XJIntArray* indices)
{
    XJFEMInterfaceElementsImpl::Replace(m_aiElementFaceSourceIndices, indices);
}

void XJDataFEMInterfaceElements::SetElementFaceNodeSourceIndices(XJIntArray* indices)
{
    XJFEMInterfaceElementsImpl::Replace(m_aiElementFaceNodeSourceIndices, indices);
}
