/*
 * Keeps the distinct expansions of a part in one list and, per element, an index into that list,
 * an orientation and a block of offsets. SetNumItems has to run before the per-element setters,
 * which skip elements outside the sized arrays. Add fills the list independently of that sizing,
 * and the position it returns is what an element's index stores. A lookup goes from element to
 * index to list entry, unless the single-expansion flag sends it straight to entry 0.
 */
#include "XJOBeamExpansion.h"

#include "XJOAllocation.h"
#include "XJOObject.h"

#include <climits>
#include <new>

namespace XJBeamExpansionImpl
{
const char* const kSourceFile = "XJOBeamExpansion";

// GetEccentricity hands out the address of this object, so it must outlive the call and stay
// constant.
const XJVector kZeroEccentricity(0.0f, 0.0f, 0.0f);
} // namespace XJBeamExpansionImpl

XJElementExpansionManager::XJElementExpansionManager(int numEccentricities)
    : m_pEccentricities(nullptr),
      m_iNumEccentricities(numEccentricities > 0 ? numEccentricities : 0),
      m_bSingleExpansion(false), m_bDistanceLimit(false), m_bDrawOutline(false)
{
}

XJElementExpansionManager::~XJElementExpansionManager()
{
    delete m_pEccentricities;
    m_apExpansions.RemoveFrom(0);
}

// Orientations and offsets are zeroed even when reset is false, so callers write them after the
// last sizing.
bool XJElementExpansionManager::SetNumItems(int count, bool reset)
{
    using namespace XJBeamExpansionImpl;
    if (count < 0)
        return false;
    if (count == 0)
    {
        // The typed arrays refuse a size of 0; empty means freed here.
        m_aiExpansionIndices.Free();
        m_aOrientations.Free();
        delete m_pEccentricities;
        m_pEccentricities = nullptr;
        return true;
    }

    // Read before Resize, since afterwards the old count is gone and the new tail could not be
    // told from the kept indices.
    const int oldCount = m_aiExpansionIndices.GetNumItems();
    if (!m_aiExpansionIndices.Resize(count, -1, true))
        return XJAllocationError("XJElementExpansionManager::SetNumItems()", kSourceFile, __LINE__);
    if (reset)
        m_aiExpansionIndices.Fill(-1);
    else if (oldCount < count)
        m_aiExpansionIndices.FillRange(oldCount, count - oldCount, -1);

    if (!m_aOrientations.SetSize(count, -1, true))
        return XJAllocationError("XJElementExpansionManager::SetNumItems()", kSourceFile, __LINE__);
    // Only beams are given orientations and offsets; the pages of a solid
    // mesh's entries stay untouched zeroes.
    XJZeroBlock(m_aOrientations.GetData(), sizeof(XJVector) * static_cast<size_t>(count));

    if (m_iNumEccentricities > 0)
    {
        // A second sizing replaces the offsets of the first instead of
        // leaking them.
        delete m_pEccentricities;
        m_pEccentricities = nullptr;
        // The product below is an int. With 3 offsets per element the largest accepted count is
        // 715827882. On this failure the offset array is already null, so GetEccentricity answers
        // with the zero vector.
        if (count > INT_MAX / m_iNumEccentricities)
            return XJAllocationError("XJElementExpansionManager::SetNumItems()", kSourceFile,
                                     __LINE__);
        XJVectorArray* eccentricities = new (std::nothrow) XJVectorArray();
        if (!eccentricities || !eccentricities->SetSize(count * m_iNumEccentricities, -1, true))
        {
            delete eccentricities;
            return XJAllocationError("XJElementExpansionManager::SetNumItems()", kSourceFile,
                                     __LINE__);
        }
        XJZeroBlock(eccentricities->GetData(),
                    sizeof(XJVector) * static_cast<size_t>(count) * m_iNumEccentricities);
        m_pEccentricities = eccentricities;
    }
    return true;
}

int XJElementExpansionManager::Add(XJElementExpansion* expansion)
{
    return m_apExpansions.Add(expansion);
}

// Null entries hold a position too: a list of A, null, B gives 3 with includeEmpty and 2 without.
// Loops over positions need the 3.
int XJElementExpansionManager::GetNumExpansions(bool includeEmpty) const
{
    const int count = m_apExpansions.GetNumItems();
    if (includeEmpty)
        return count;
    int n = 0;
    for (int i = 0; i < count; ++i)
    {
        if (m_apExpansions[i])
            ++n;
    }
    return n;
}

int XJElementExpansionManager::EccentricitySlot(int element, int k) const
{
    if (!m_pEccentricities || k < 0 || k >= m_iNumEccentricities || element < 0)
        return -1;
    // Offsets lie element by element: with 3 per element, element 2 and k 1 give slot 7. The
    // 64-bit product cannot wrap before the range check below.
    const long long slot = static_cast<long long>(element) * m_iNumEccentricities + k;
    return slot < m_pEccentricities->GetNumItems() ? static_cast<int>(slot) : -1;
}

const XJVector* XJElementExpansionManager::GetEccentricity(int element, int k) const
{
    const int slot = EccentricitySlot(element, k);
    return slot >= 0 ? &(*m_pEccentricities)[slot] : &XJBeamExpansionImpl::kZeroEccentricity;
}

void XJElementExpansionManager::SetEccentricity(int element, int k, const XJVector& eccentricity)
{
    const int slot = EccentricitySlot(element, k);
    if (slot >= 0)
        (*m_pEccentricities)[slot] = eccentricity;
}
