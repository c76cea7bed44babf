// The structural check of an element list: what every reader of the list
// takes for granted, so that a test or a fuzz target can see a broken list
// right after the operation that broke it, not where it is read.
#include "XJODataFEMElements.h"

#include "XJOElementTypes.h"

namespace XJDataFEMElementsValidImpl
{
// A per-element array is optional, but one that is there has room for
// every element.
bool CoversElements(const XJIntArray* array, int numElements)
{
    return !array || array->GetNumAllocated() >= numElements;
}
} // namespace XJDataFEMElementsValidImpl

bool XJDataFEMElements::IsValid(int numNodes) const
{
    using XJDataFEMElementsValidImpl::CoversElements;
    const int n = GetNumElements();
    if (m_pElementTypes && m_iTypeCapacity < n)
        return false;
    if (!CoversElements(m_pElementIDs, n) || !CoversElements(m_pGlobalIndices, n))
        return false;
    for (const XJIntArray* property : m_apUserProperties)
        if (!CoversElements(property, n))
            return false;
    const int* nodes = m_connectivity.GetData();
    for (int i = 0; i < n; ++i)
    {
        if (!IsElementSliceValid(i))
            return false;
        if (numNodes < 0)
            continue;
        const int start = m_startIndices[i];
        const int count = XJElementTypeNumNodes(GetElementType(i));
        for (int k = 0; k < count; ++k)
            if (nodes[start + k] < 0 || nodes[start + k] >= numNodes)
                return false;
    }
    // Neighbour records come in pairs and each element's start lies in the
    // face list.
    if (!m_pFaceNeighbours != !m_pNeighbourStarts)
        return false;
    if (m_pNeighbourStarts)
    {
        if (m_pNeighbourStarts->GetNumItems() < n)
            return false;
        const int faces = m_pFaceNeighbours->GetNumItems();
        for (int i = 0; i < n; ++i)
        {
            const int start = (*m_pNeighbourStarts)[i];
            if (start < -1 || start > faces)
                return false;
        }
    }
    return true;
}
