/*
 * Gives the polygons and elements of a part 16-bit colour indices, with 0 for uncoloured.
 * ComputeItemColorIndices fills the element array from the chosen source, then gives each polygon
 * the colour of the element its polygon ID names. A part without FEM elements goes to
 * ComputeItemColorIndicesIFS, which colours through a temporary table over polygon IDs instead.
 * Both take set colours from ColorBySets, which gets its sets, and their order of precedence, from
 * GetSelectedSetIndices. Source and source ID must be set before computing, since changing them
 * recomputes nothing. A true result means nothing failed, not that colours were written.
 */
#include "XJOPartItemColors.h"

#include "XJOArray.h"
#include "XJOColorLegend.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataSets.h"
#include "XJODatabase.h"
#include "XJOError.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartHost.h"

#include <algorithm>
#include <new>
#include <vector>

namespace XJPartItemColorsImpl
{
// The set filter of the part's frame generator; false where it has none.
bool SetFilterOf(const XJPart* part, XJPartSetFilter& filter)
{
    return part && XJPartHost::Get().GetSetFilter(part->GetFrameSet(), filter);
}
} // namespace XJPartItemColorsImpl

// Null arrays with zero counts are the empty state that SizeArray and the getters work with.
XJPartItemColors::XJPartItemColors()
    : XJRefCountClass("XJPartItemColors"), m_iSource(kSourceNone), m_iSourceID(-1),
      m_iNumPolygonColorIndices(0), m_pPolygonColorIndices(nullptr), m_iNumElementColorIndices(0),
      m_pElementColorIndices(nullptr)
{
}

XJPartItemColors::~XJPartItemColors()
{
    // The object owns both arrays; copying is deleted in the class, so no two objects can free the
    // same memory.
    delete[] m_pPolygonColorIndices;
    delete[] m_pElementColorIndices;
}

bool XJPartItemColors::SizeArray(uint16_t*& array, int& count, int n)
{
    // An array of the right size is kept with its old contents, so callers must overwrite every
    // entry after sizing.
    if (array && count == n)
        return true;
    delete[] array;
    array = nullptr;
    // The count drops to 0 before the allocation, so a failed one leaves a null array with count 0
    // and never a count without memory.
    count = 0;
    if (n <= 0)
        return true;
    array = new (std::nothrow) uint16_t[size_t(n)];
    if (!array)
        return XJAllocationError("XJPartItemColors::ComputeItemColorIndices()", "XJOPartResults",
                                 __LINE__);
    count = n;
    return true;
}

bool XJPartItemColors::GetSelectedSetIndices(const XJDatabase* database, int setMode,
                                             const XJIntArray& visibleSetIDs, XJIntArray& indices)
{
    indices.Remove(0, -1);
    const XJDataSetManager* sets = database ? database->GetSetManager() : nullptr;
    if (!sets)
        return true;
    const int numSets = sets->GetNumSets();
    XJIntArray chosen;
    bool restricted = false;
    if (setMode == 2)
    {
        XJIntArray all;
        sets->GetSetIDs(all);
        for (int i = 0; i < all.GetNumItems(); ++i)
            if (visibleSetIDs.Find(all[i]) < 0)
                chosen.Add(all[i]);
        // Mode 2 with sets 10, 20, 30 and 20 visible chooses 10 and 30. If every set is visible
        // nothing is chosen, and the list below takes all sets.
        restricted = chosen.GetNumItems() > 0;
    }
    else if (setMode == 1 && visibleSetIDs.GetNumItems() > 0)
    {
        chosen = visibleSetIDs;
        // Restriction holds even if none of the visible IDs exists in the manager; the result is
        // then an empty list, not all sets.
        restricted = true;
    }
    if (!restricted)
    {
        for (int i = 0; i < numSets; ++i)
            if (!indices.Add(i))
                return false;
        return true;
    }
    std::vector<int> found;
    for (int i = 0; i < chosen.GetNumItems(); ++i)
    {
        const int index = sets->GetSetIndex(chosen[i]);
        if (index >= 0)
            found.push_back(index);
    }
    // Ascending order without repeats makes precedence in ColorBySets depend on the manager's
    // order, not on how the visible IDs were listed: found indices 4, 1, 4 become 1, 4.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (int index : found)
        if (!indices.Add(index))
            return false;
    return true;
}

bool XJPartItemColors::ColorBySets(const XJPart* part, const XJColorLegend* legend,
                                   const XJDatabase* database, uint16_t* colors,
                                   int numElements) const
{
    // Clearing comes before any early return, because the caller's array may hold old or
    // uninitialised values, and because 0 marks an element as still free in the loop below.
    for (int i = 0; i < numElements; ++i)
        colors[i] = 0;
    const XJDataSetManager* sets = database ? database->GetSetManager() : nullptr;
    XJPartSetFilter filter;
    const bool generator = XJPartItemColorsImpl::SetFilterOf(part, filter);
    if (!sets || !legend)
        return true;
    XJIntArray indices;
    const XJIntArray none;
    // Without a generator filter, mode 0 selects all sets, and the filter's visible list is not
    // dereferenced.
    if (!GetSelectedSetIndices(database, generator ? filter.mode : 0,
                               generator ? *filter.visibleSetIDs : none, indices))
        return XJAllocationError("XJPartItemColors::ComputeItemColorIndices()", "XJOPartResults",
                                 __LINE__);
    const XJIdQuad& identity = part->GetPartIdentity();
    for (int k = 0; k < indices.GetNumItems(); ++k)
    {
        const XJDataSet* set = sets->GetSet(indices[k]);
        // Only sets of type 4 count here, as their item indices are read as element indices.
        if (!set || set->GetType() != 4)
            continue;
        const uint16_t color = legend->GetColorIndexOfLevelID(set->GetID());
        for (int i = 0; i < set->GetNumItems(); ++i)
        {
            const XJPartItem* item = set->GetItem(i);
            if (item->geometryID != identity.geometryID || item->partID != identity.partID)
                continue;
            // Set items come from files: an index outside the part colours nothing.
            const int e = item->itemIndex;
            // A set whose legend colour is 0 does not claim its elements, so a later set can still
            // colour them. With colours 0, 5, 7 from three sets sharing an element, the element
            // ends up with 5.
            if (e >= 0 && e < numElements && colors[e] == 0)
                colors[e] = color;
        }
    }
    return true;
}

bool XJPartItemColors::ComputeItemColorIndices(XJPart* part, const XJColorLegend* legend,
                                               XJDatabase* database)
{
    const XJDataFEMPart* fem = part ? part->GetDataFEMPart() : nullptr;
    if (!fem)
        return true;
    const XJDataFEMElements* elements = fem->GetElements();
    if (!elements || elements->GetNumElements() == 0)
        return ComputeItemColorIndicesIFS(part, legend, database);
    const XJPartIFS* ifs = part->GetPartIFS();
    const int numPolygons = ifs && ifs->GetIFS() ? ifs->GetNumPolygons() : 0;
    if (numPolygons == 0)
        return true;
    const int numElements = elements->GetNumElements();
    // The property array must exist and cover every element before the loop below reads it. The
    // test runs before any resizing, so a rejected property leaves existing colours as they were.
    if (m_iSource == kSourceUserProperty &&
        (m_iSourceID < 0 || m_iSourceID >= elements->GetNumUserProperties() ||
         !elements->GetUserPropertyArray(m_iSourceID) ||
         elements->GetUserPropertyArray(m_iSourceID)->GetNumItems() < numElements))
        return true;
    if (!SizeArray(m_pPolygonColorIndices, m_iNumPolygonColorIndices, numPolygons) ||
        !SizeArray(m_pElementColorIndices, m_iNumElementColorIndices, numElements))
        return false;

    if (m_iSource == kSourceSets)
    {
        if (!ColorBySets(part, legend, database, m_pElementColorIndices, numElements))
            return false;
    }
    else if (m_iSource == kSourceUserProperty)
    {
        for (int i = 0; i < numElements; ++i)
            m_pElementColorIndices[i] =
                legend ? legend->GetColorIndexOfLevelID(elements->GetUserProperty(m_iSourceID, i))
                       : 0;
    }
    else
    {
        for (int i = 0; i < numElements; ++i)
            m_pElementColorIndices[i] = 0;
    }
    for (int p = 0; p < numPolygons; ++p)
    {
        // The polygon ID serves as an element index here: polygons with IDs 5, 5, 9 take the
        // colours of elements 5, 5 and 9.
        const int e = ifs->GetPolygonID(p);
        m_pPolygonColorIndices[p] = e >= 0 && e < numElements ? m_pElementColorIndices[e] : 0;
    }
    return true;
}

bool XJPartItemColors::ComputeItemColorIndicesIFS(XJPart* part, const XJColorLegend* legend,
                                                  XJDatabase* database)
{
    const XJPartIFS* ifs = part ? part->GetPartIFS() : nullptr;
    const int numPolygons = ifs && ifs->GetIFS() ? ifs->GetNumPolygons() : 0;
    if (numPolygons == 0 || m_iSource == kSourceUserProperty)
        return true;
    if (!SizeArray(m_pPolygonColorIndices, m_iNumPolygonColorIndices, numPolygons))
        return false;
    // Starting at -1 ignores negative IDs. If no polygon has a valid ID the table is empty, the
    // sets are skipped and all polygons get 0.
    int maxID = -1;
    for (int p = 0; p < numPolygons; ++p)
        maxID = std::max(maxID, ifs->GetPolygonID(p));
    // The table is indexed by polygon ID, so IDs 7, 3, 7 need 8 entries. Polygons sharing an ID
    // share a colour.
    std::vector<uint16_t> map(size_t(maxID + 1), 0);
    if (m_iSource == kSourceSets && maxID >= 0 &&
        !ColorBySets(part, legend, database, map.data(), maxID + 1))
        return false;
    for (int p = 0; p < numPolygons; ++p)
    {
        const int id = ifs->GetPolygonID(p);
        m_pPolygonColorIndices[p] = id >= 0 && id <= maxID ? map[size_t(id)] : 0;
    }
    // There are no elements in this case, so the element array is released and its getter returns
    // null with count 0.
    SizeArray(m_pElementColorIndices, m_iNumElementColorIndices, 0);
    return true;
}
