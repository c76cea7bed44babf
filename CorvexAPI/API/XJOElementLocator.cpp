// Element location by a flat scan over cached element boxes.
#include "XJOElementLocator.h"

#include <climits>
#include <cmath>
#include <cstddef>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include "XJOBoundingBox.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODisplayGeometry.h"
#include "XJOTrace.h"

namespace XJElementLocatorImpl
{
const char* const kSourceFile = "XJOElementLocator";

// Writes the boxes of elements begin..end-1; each element only its own six
// floats, so ranges can run side by side.
void ComputeBoxes(const XJDataFEMElements& elements, const XJNodes& nodes, float* boxes, int begin,
                  int end)
{
    XJBoundingBox box;
    for (int i = begin; i < end; ++i)
    {
        float* b = boxes + 6 * static_cast<size_t>(i);
        if (elements.GetElementBoundingBox(i, nodes, box))
        {
            b[0] = box.min.x;
            b[1] = box.min.y;
            b[2] = box.min.z;
            b[3] = box.max.x;
            b[4] = box.max.y;
            b[5] = box.max.z;
        }
        else
        {
            // An inverted box marks an element without a usable one. Its minimum lies above its
            // maximum, so IsEmptyBox is true and BoxContains fails for every point.
            b[0] = b[1] = b[2] = 1e30f;
            b[3] = b[4] = b[5] = -1e30f;
        }
    }
}

inline bool IsEmptyBox(const float* b)
{
    // Negating the whole test makes a box with a NaN count as empty too. A flat box, with minimum
    // equal to maximum, is not empty and can still be found.
    return !(b[0] <= b[3] && b[1] <= b[4] && b[2] <= b[5]);
}

// Bounds the cell table; with about one element per cell a larger grid buys
// little.
const int kMaxCellsPerAxis = 128;

inline bool BoxContains(const float* b, const XJVector& p)
{
    // Both ends are inclusive, so a point on a face shared by two boxes lies in both.
    return b[0] <= p.x && p.x <= b[3] && b[1] <= p.y && p.y <= b[4] && b[2] <= p.z && p.z <= b[5];
}
} // namespace XJElementLocatorImpl

XJAABBFEMPartElementsTree::XJAABBFEMPartElementsTree()
    : XJObject("XJAABBFEMPartElementsTree"), m_pPart(nullptr), m_bUseLeafGroups(true),
      m_iNumLeaves(0), m_gridMin{0, 0, 0}, m_gridMax{0, 0, 0}, m_inverseCell{0, 0, 0}, m_dims{0, 0,
                                                                                              0}
{
}

XJAABBFEMPartElementsTree::~XJAABBFEMPartElementsTree() {}

// A leaf count of zero is what makes FindElement give up at once, so the grid limits can keep
// their old values.
void XJAABBFEMPartElementsTree::Clear()
{
    m_boxes.Free();
    m_cellStarts.Free();
    m_cellElements.Free();
    m_dims[0] = m_dims[1] = m_dims[2] = 0;
    m_iNumLeaves = 0;
}

int XJAABBFEMPartElementsTree::CellAxis(float v, int axis) const
{
    // Written so that huge coordinates clamp instead of overflowing.
    const float t = (v - m_gridMin[axis]) * m_inverseCell[axis];
    // Also true for NaN, which goes to cell 0. With minimum 0, inverse cell size 0.5 and 4 cells,
    // -1 gives 0, 3 gives 1, and 8 gives 4, which is clamped to 3. Results never decrease as v
    // grows, so a point inside a box falls in a cell of that box's range.
    if (!(t > 0.0f))
        return 0;
    if (t >= float(m_dims[axis]))
        return m_dims[axis] - 1;
    return int(t);
}

// Bins the boxes into a uniform grid, in the form of one start index per cell and one shared array
// of element numbers. An element is listed in every cell its box touches. False means that memory
// ran out or the entries would not fit an int.
bool XJAABBFEMPartElementsTree::BuildGrid()
{
    const float* boxes = m_boxes.GetData();
    const int n = m_iNumLeaves;
    float lo[3] = {1e30f, 1e30f, 1e30f};
    float hi[3] = {-1e30f, -1e30f, -1e30f};
    int binned = 0;
    for (int i = 0; i < n; ++i)
    {
        const float* b = boxes + 6 * static_cast<size_t>(i);
        if (XJElementLocatorImpl::IsEmptyBox(b))
            continue;
        ++binned;
        for (int a = 0; a < 3; ++a)
        {
            lo[a] = b[a] < lo[a] ? b[a] : lo[a];
            hi[a] = b[a + 3] > hi[a] ? b[a + 3] : hi[a];
        }
    }
    if (binned == 0)
        return true;

    // About one element per cell, the cells spread over the axes by extent.
    double volume = 1.0;
    // Flat axes are left out of the volume, which would otherwise be zero. For extents 4, 4, 0 and
    // 16 boxes the volume is 16 over two axes, the side is 1, and the grid becomes 4 by 4 by 1.
    int liveAxes = 0;
    for (int a = 0; a < 3; ++a)
    {
        const double e = double(hi[a]) - double(lo[a]);
        if (e > 0.0)
        {
            volume *= e;
            ++liveAxes;
        }
    }
    const double side = liveAxes > 0 ? std::pow(volume / binned, 1.0 / liveAxes) : 1.0;
    long long numCells = 1;
    for (int a = 0; a < 3; ++a)
    {
        const double e = double(hi[a]) - double(lo[a]);
        int d = 1;
        if (e > 0.0 && side > 0.0 && std::isfinite(e / side))
        {
            // Limited before the conversion to int, so a long thin model cannot overflow it. At
            // 128 per axis there are at most 2097152 cells.
            const double want = std::ceil(e / side);
            d = want < 1.0 ? 1
                           : (want > XJElementLocatorImpl::kMaxCellsPerAxis
                                  ? XJElementLocatorImpl::kMaxCellsPerAxis
                                  : int(want));
        }
        m_dims[a] = d;
        m_gridMin[a] = lo[a];
        m_gridMax[a] = hi[a];
        m_inverseCell[a] = e > 0.0 ? float(d / e) : 0.0f;
        numCells *= d;
    }

    // Count, then fill in element order so that every cell lists its
    // elements ascending.
    if (!m_cellStarts.SetSize(int(numCells) + 1, -1, true))
        return false;
    // The counting below only increments, so it has to start from zero.
    m_cellStarts.SetZero();
    int* starts = m_cellStarts.GetData();
    long long total = 0;
    int range[6];
    auto cellRange = [&](const float* b)
    {
        for (int a = 0; a < 3; ++a)
        {
            range[a] = CellAxis(b[a], a);
            range[a + 3] = CellAxis(b[a + 3], a);
        }
    };
    for (int i = 0; i < n; ++i)
    {
        const float* b = boxes + 6 * static_cast<size_t>(i);
        if (XJElementLocatorImpl::IsEmptyBox(b))
            continue;
        cellRange(b);
        // Counts go one slot above their cell, which lets the running sum turn slot c into the
        // start of cell c. The numbering, x fastest and then y and z, must match FindElement.
        for (int z = range[2]; z <= range[5]; ++z)
            for (int y = range[1]; y <= range[4]; ++y)
                for (int x = range[0]; x <= range[3]; ++x)
                    ++starts[(z * m_dims[1] + y) * m_dims[0] + x + 1];
        total += static_cast<long long>(range[3] - range[0] + 1) * (range[4] - range[1] + 1) *
                 (range[5] - range[2] + 1);
        // Checked in 64 bits before the sums are formed, because starts and element positions are
        // ints.
        if (total > INT_MAX)
            return false;
    }
    // Counts 2, 0, 1 are stored as 0, 2, 0, 1 and become 0, 2, 2, 3. Cell 0 owns entries 0 and 1,
    // cell 1 none, cell 2 entry 2.
    for (long long c = 0; c < numCells; ++c)
        starts[c + 1] += starts[c];
    if (!m_cellElements.SetSize(int(total), -1, true))
        return false;
    int* cells = m_cellElements.GetData();
    for (int i = 0; i < n; ++i)
    {
        const float* b = boxes + 6 * static_cast<size_t>(i);
        if (XJElementLocatorImpl::IsEmptyBox(b))
            continue;
        cellRange(b);
        for (int z = range[2]; z <= range[5]; ++z)
            for (int y = range[1]; y <= range[4]; ++y)
                for (int x = range[0]; x <= range[3]; ++x)
                    cells[starts[(z * m_dims[1] + y) * m_dims[0] + x]++] = i;
    }
    // Filling advanced each start to the end of its cell, in the example to 2, 2, 3, 3. Shifting
    // up by one restores 0, 2, 2, 3, and going downwards reads each value before it is
    // overwritten.
    for (long long c = numCells; c > 0; --c)
        starts[c] = starts[c - 1];
    starts[0] = 0;
    return true;
}

// Caches the element boxes of the part and bins them. A missing part or one without elements
// succeeds with an empty tree. Boxes are not refreshed later, so moved nodes or added elements
// need another build.
bool XJAABBFEMPartElementsTree::BuildTree()
{
    Clear();
    const XJDataFEMElements* elements = m_pPart ? m_pPart->GetElements() : nullptr;
    const XJNodes* nodes = m_pPart ? m_pPart->GetNodes() : nullptr;
    const int n = elements ? elements->GetNumElements() : 0;
    if (n <= 0)
        return true;
    // The first test keeps 6 * n within an int and must come before the multiplication.
    if (n > INT_MAX / 6 || !m_boxes.SetSize(6 * n, -1, true))
    {
        m_boxes.Free();
        return XJAllocationError("XJAABBFEMPartElementsTree::BuildTree",
                                 XJElementLocatorImpl::kSourceFile, __LINE__);
    }
    float* boxes = m_boxes.GetData();
    if (!nodes || !nodes->GetCoordinates())
    {
        // Without positions nothing can be found, but the part still has
        // its elements: every box stays empty.
        for (int i = 0; i < n; ++i)
        {
            float* b = boxes + 6 * static_cast<size_t>(i);
            b[0] = b[1] = b[2] = 1e30f;
            b[3] = b[4] = b[5] = -1e30f;
        }
    }
    else if (XJAPIGetMultiThreading())
    {
        tbb::parallel_for(
            tbb::blocked_range<int>(0, n, 100),
            [&](const tbb::blocked_range<int>& r)
            { XJElementLocatorImpl::ComputeBoxes(*elements, *nodes, boxes, r.begin(), r.end()); },
            tbb::auto_partitioner());
    }
    else
    {
        XJElementLocatorImpl::ComputeBoxes(*elements, *nodes, boxes, 0, n);
    }
    // BuildGrid reads its element count from here, so this has to be set first.
    m_iNumLeaves = n;
    if (!BuildGrid())
    {
        // Drops boxes and leaf count as well, so a search finds nothing instead of reading a
        // half-built grid.
        Clear();
        return XJAllocationError("XJAABBFEMPartElementsTree::BuildTree",
                                 XJElementLocatorImpl::kSourceFile, __LINE__);
    }
    return true;
}

// Looks at the one cell that holds the point, which is enough because each box is listed in all
// cells it covers. The first hit is the lowest-numbered element that passes both tests. The output
// may be null and is written only on success.
bool XJAABBFEMPartElementsTree::FindElement(const XJVector& point, int* element) const
{
    if (m_iNumLeaves <= 0 || !m_pPart)
        return false;
    const XJDataFEMElements* elements = m_pPart->GetElements();
    const XJNodes* nodes = m_pPart->GetNodes();
    if (!elements || !nodes)
        return false;
    // The part may have lost elements since the build.
    int n = elements->GetNumElements();
    if (n > m_iNumLeaves)
        n = m_iNumLeaves;
    const float* boxes = m_boxes.GetData();
    // There is no cell table when all boxes were empty.
    if (m_cellStarts.GetNumItems() == 0)
        return false;
    for (int a = 0; a < 3; ++a)
    {
        // Points outside the grid, and NaN coordinates, end here; CellAxis would otherwise clamp
        // them to a border cell.
        const float v = a == 0 ? point.x : (a == 1 ? point.y : point.z);
        if (!(m_gridMin[a] <= v && v <= m_gridMax[a]))
            return false;
    }
    // With 4 by 3 by 2 cells, x 1, y 2, z 1 gives (1 * 3 + 2) * 4 + 1 = 21.
    const int cell = (CellAxis(point.z, 2) * m_dims[1] + CellAxis(point.y, 1)) * m_dims[0] +
                     CellAxis(point.x, 0);
    const int* cells = m_cellElements.GetData();
    const int end = m_cellStarts[cell + 1];
    for (int j = m_cellStarts[cell]; j < end; ++j)
    {
        const int i = cells[j];
        // The index test comes first so that elements gone since the build are never passed on.
        // The cheap box test then spares most exact ones.
        if (i >= n || !XJElementLocatorImpl::BoxContains(boxes + 6 * static_cast<size_t>(i), point))
            continue;
        if (elements->IsPointInElement(i, point, *nodes, nullptr))
        {
            if (element)
                *element = i;
            return true;
        }
    }
    return false;
}
