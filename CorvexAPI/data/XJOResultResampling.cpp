// Results of a FEM part evaluated at points that are not its nodes: cut
// surfaces, particle traces and probe points locate each point in an element
// and take the element's value or interpolate its node values there.
#include <cfloat>
#include <climits>
#include <cmath>
#include <new>

#include "XJOBoundingBox.h"
#include "XJOCurves.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJOBBTree.h"
#include "XJOElementTypes.h"
#include "XJOGeometryMath.h"
#include "XJONumericArrays.h"
#include "XJOVectorArrays.h"

namespace XJResultResamplingImpl
{
const char* const kSourceFile = "XJODataFEMGeometry";

// Marks a point outside the box of all nodes. It differs from -1, which means inside the box but
// in no element so far; only -1 points enter the grid. Both are negative, so a test for k < 0
// covers them together.
const int kOutsideBox = -999;
// Caps the point grid so that its cell table stays small next to the points.
const int kMaxCellsPerAxis = 256;

// Points binned into a uniform grid over a box, so that an element visits
// only the points near it instead of all of them. Contiguous arrays: one
// start per cell and the point indices sorted by cell.
struct PointGrid
{
    XJVector origin;
    // Cells per unit of length on each axis; zero on a flat axis, which sends every finite
    // coordinate to cell 0.
    float inverseCell[3];
    int dims[3];
    // Holds one entry more than there are cells: the points of cell c are points[starts[c]] up to,
    // but not including, points[starts[c + 1]].
    XJIntArray starts;
    XJIntArray points;

    // A counting sort of the points whose located entry is -1. numCandidates must equal the number
    // of those entries, because the index array is sized from it and filled without a further
    // check. Returns false when an array cannot be allocated.
    bool Build(const XJVector* p, const int* located, int numPoints, int numCandidates,
               const XJBoundingBox& box)
    {
        origin = box.min;
        const XJVector extent = box.GetExtent();
        const float e[3] = {extent.x, extent.y, extent.z};
        // About one point per cell, spread over the axes by their extent.
        const double cells = numCandidates > 0 ? double(numCandidates) : 1.0;
        int flatAxes = 0;
        double volume = 1.0;
        for (int a = 0; a < 3; ++a)
        {
            // A flat axis stays out of the product, which would otherwise become zero and leave no
            // cell size for the other axes.
            if (e[a] > 0.0f)
                volume *= e[a];
            else
                ++flatAxes;
        }
        const int liveAxes = 3 - flatAxes;
        // The edge of a cube (or square, or segment) that would hold one point. For a 10 x 10 x 0
        // box with 100 candidates the volume is 100, two axes are live and the side is 1, which
        // gives 10 x 10 x 1 cells.
        const double side = liveAxes > 0 ? std::pow(volume / cells, 1.0 / liveAxes) : 1.0;
        long long total = 1;
        for (int a = 0; a < 3; ++a)
        {
            int d = 1;
            if (e[a] > 0.0f && side > 0.0)
            {
                const double want = std::ceil(e[a] / side);
                // The clamp is applied while the value is still a double, so a very long, thin box
                // cannot overflow the conversion to int. With 256 per axis the total is at most
                // 16777216 cells, which fits an int.
                d = want < 1.0 ? 1 : (want > kMaxCellsPerAxis ? kMaxCellsPerAxis : int(want));
            }
            dims[a] = d;
            inverseCell[a] = e[a] > 0.0f ? float(d) / e[a] : 0.0f;
            total *= d;
        }
        const int numCells = int(total);
        if (!starts.SetSize(numCells + 1, -1, true) || !points.SetSize(numCandidates, -1, true))
            return false;
        starts.SetZero();
        int* s = starts.GetData();
        for (int i = 0; i < numPoints; ++i)
        {
            // Counts go one slot up, so that the running sum turns them into starts. Cell counts
            // 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5.
            if (located[i] == -1)
                ++s[CellOf(p[i]) + 1];
        }
        for (int c = 0; c < numCells; ++c)
            s[c + 1] += s[c];
        // Fill by a moving cursor per cell, then shift the starts back.
        int* q = points.GetData();
        for (int i = 0; i < numPoints; ++i)
        {
            if (located[i] == -1)
                q[s[CellOf(p[i])]++] = i;
        }
        // After the fill each start has moved to the end of its cell, which is the start of the
        // next one: 0, 2, 2, 5 has become 2, 2, 5, 5. Going from the top down reads each entry
        // before it is overwritten and restores 0, 2, 2, 5.
        for (int c = numCells; c > 0; --c)
            s[c] = s[c - 1];
        s[0] = 0;
        return true;
    }

    // The cell number never decreases as v grows. Points and element boxes both go through this
    // function, so a point within an element's box lies in a cell between those of the box's
    // corners.
    int Axis(float v, int a) const
    {
        const float origin3[3] = {origin.x, origin.y, origin.z};
        // Written so that huge or undefined coordinates clamp instead of
        // overflowing the conversion.
        const float t = (v - origin3[a]) * inverseCell[a];
        // The negated test also catches NaN, which fails every comparison, and puts it in cell 0.
        if (!(t > 0.0f))
            return 0;
        // A point on the upper face lands here: with 10 cells over 0 to 10, v = 10 gives t = 10
        // and belongs to cell 9.
        if (t >= float(dims[a]))
            return dims[a] - 1;
        return int(t);
    }
    int CellOf(const XJVector& v) const
    {
        // x runs fastest, then y, then z; the row computation in XJLocatePointsInElements relies
        // on this layout. With dims 4, 3, 2 the cell (1, 2, 1) is (1 * 3 + 2) * 4 + 1 = 21.
        return (Axis(v.z, 2) * dims[1] + Axis(v.y, 1)) * dims[0] + Axis(v.x, 0);
    }
};

// Whether element k takes part: every element without flags, else those
// whose flag AND mask equals the value (an element beyond the flags has 0).
bool PassesElementFilter(const unsigned char* flags, int numFlags, unsigned char mask,
                         unsigned char value, int k)
{
    if (!flags)
        return true;
    const unsigned char flag = k < numFlags ? flags[k] : 0;
    // With mask 6 and value 2, flag 3 passes (3 & 6 = 2) and flag 7 does not (7 & 6 = 6). A value
    // with bits outside the mask matches no element.
    return (flag & mask) == value;
}

// The value of a scalar result at a point of element k.
float ScalarAt(const XJDataPartScalarResult& scalar, const XJDataFEMElements& elements, int k,
               const XJNodes& nodes, const XJVector& point, int mode)
{
    // FLT_MAX stands for "no value" and is the answer for any mapping other than the two handled
    // here.
    switch (scalar.GetMapping())
    {
    case XJ_RM_PER_ELEMENT:
        // The element's value holds throughout the element, so neither the point nor the nodes
        // matter.
        return scalar.GetValue(k);
    case XJ_RM_PER_NODE:
    {
        const XJFloatArray* values = scalar.GetValues();
        // Node values that do not cover the nodes cannot be interpolated.
        if (!values || values->GetNumItems() < nodes.GetNumNodes() ||
            !elements.AreElementNodesValid(k, nodes.GetNumNodes()))
            return FLT_MAX;
        float v = FLT_MAX;
        XJInterpolateInverseDistance(nodes.GetCoordinates(), elements.GetElementNodes(k),
                                     XJElementTypeNumNodes(elements.GetElementType(k)),
                                     values->GetData(), nullptr, mode, &point, &v, nullptr);
        return v;
    }
    default:
        return FLT_MAX;
    }
}
} // namespace XJResultResamplingImpl

namespace XJRR = XJResultResamplingImpl;

// Writes one entry per point: the index of the element holding it, -1 when no element does, or
// kOutsideBox. Points that are not found are no failure; false means a null output or a failed
// allocation. It loops over the elements and looks up nearby points in the grid, rather than
// testing every point against every element.
bool XJLocatePointsInElements(const XJDataFEMElements& elements, const XJVectorArray& points,
                              const XJMatrix4* transformation, const XJNodes& nodes,
                              XJIntArray* out, const unsigned char* elementFlags,
                              int numElementFlags, unsigned char mask, unsigned char value)
{
    if (!out)
        return false;
    const int numPoints = points.GetNumItems();
    if (numPoints < 1)
    {
        out->Free();
        return true;
    }
    if (!out->SetSize(numPoints, -1, true))
        return XJAllocationError("XJDataFEMElements::LocatePointsInElements", XJRR::kSourceFile,
                                 __LINE__);
    out->Fill(-1);
    int* located = out->GetData();

    XJVectorArray moved;
    const XJVector* p = points.GetData();
    if (transformation)
    {
        // The transformation works on a copy, so the caller's points stay as they were.
        moved = points;
        if (moved.GetNumItems() != numPoints)
            return XJAllocationError("XJDataFEMElements::LocatePointsInElements", XJRR::kSourceFile,
                                     __LINE__);
        XJVector* m = moved.GetData();
        for (int i = 0; i < numPoints; ++i)
            m[i].TransformPoint(*transformation);
        p = m;
    }

    const XJVector* positions = nodes.GetCoordinates();
    const int numNodes = nodes.GetNumNodes();
    XJBoundingBox nodeBox;
    nodeBox.Reset();
    if (numNodes > 0)
        nodeBox.IncludePoints(positions, numNodes);
    // Counts the points still waiting for an element. It sizes the grid, and once it drops to zero
    // the element loop ends early.
    int candidates = 0;
    for (int i = 0; i < numPoints; ++i)
    {
        if (nodeBox.IsPointInside(p[i]))
            ++candidates;
        else
            located[i] = XJRR::kOutsideBox;
    }
    if (candidates == 0)
        return true;

    XJRR::PointGrid grid;
    if (!grid.Build(p, located, numPoints, candidates, nodeBox))
        return XJAllocationError("XJDataFEMElements::LocatePointsInElements", XJRR::kSourceFile,
                                 __LINE__);
    const int* starts = grid.starts.GetData();
    const int* cellPoints = grid.points.GetData();
    const int numElements = elements.GetNumElements();
    XJBoundingBox box;
    for (int k = 0; k < numElements && candidates > 0; ++k)
    {
        // Validity comes first because the node indices are used below to read positions without
        // another check.
        if (!elements.AreElementNodesValid(k, numNodes) ||
            !XJRR::PassesElementFilter(elementFlags, numElementFlags, mask, value, k))
            continue;
        const int type = elements.GetElementType(k);
        // Elements with one or two nodes enclose no volume or area that could hold a point.
        if (XJElementTypeNumNodes(type) <= 2)
            continue;
        const int* slice = elements.GetElementNodes(k);
        box.Reset();
        box.IncludeIndexedPoints(positions, slice, XJElementTypeNumNodes(type));
        if (!box.Overlaps(nodeBox))
            continue;
        // The range of cells that the element's box touches; both ends are included in the loops.
        const int x0 = grid.Axis(box.min.x, 0), x1 = grid.Axis(box.max.x, 0);
        const int y0 = grid.Axis(box.min.y, 1), y1 = grid.Axis(box.max.y, 1);
        const int z0 = grid.Axis(box.min.z, 2), z1 = grid.Axis(box.max.z, 2);
        for (int z = z0; z <= z1; ++z)
        {
            for (int y = y0; y <= y1; ++y)
            {
                const int row = (z * grid.dims[1] + y) * grid.dims[0];
                for (int c = row + x0; c <= row + x1; ++c)
                {
                    for (int j = starts[c]; j < starts[c + 1]; ++j)
                    {
                        const int i = cellPoints[j];
                        // Located points stay in the grid, so they are skipped here. The cheap box
                        // test then spares most distant points the exact test.
                        if (located[i] != -1 || !box.IsPointInside(p[i]))
                            continue;
                        if (XJElementTypeIsPointInside(p[i], positions, slice, type, nullptr))
                        {
                            // The first element to claim a point keeps it, so a point on a face
                            // shared by elements 4 and 9 goes to 4 if both accept it.
                            located[i] = k;
                            --candidates;
                        }
                    }
                }
            }
        }
    }
    return true;
}

// Locates every target node in an element, then writes the requested results there. A target whose
// source is null is ignored, and the transformation applies to the target positions before the
// search. Target entries of nodes found in no element are not written by the final loop, so a
// caller has to initialise them if it needs to tell them apart.
bool XJDataFEMPart::ResampleResults(const XJNodes& targetNodes, const XJMatrix4* transformation,
                                    const XJDataPartScalarResult* scalar,
                                    XJDataPartScalarResult* targetScalar,
                                    const XJDataPartScalarResult* contour,
                                    XJDataPartScalarResult* targetContour,
                                    const XJVectorArray* vectors,
                                    XJDataPartVectorResult* targetVectors, const XJNodes* locateIn,
                                    const unsigned char* elementFlags, int numElementFlags,
                                    unsigned char mask, unsigned char value) const
{
    if (!m_pElements)
        return false;
    // The substitute nodes serve both the search and the interpolation, so the two always use the
    // same positions.
    const XJNodes* nodes = locateIn ? locateIn : m_pNodes.Get();
    if (!nodes)
        return false;
    // A zero mask and value pass every element: the whole model.
    if (mask == 0 && value == 0)
        elementFlags = nullptr;
    const int n = targetNodes.GetNumNodes();
    if (!scalar)
        targetScalar = nullptr;
    if (!contour)
        targetContour = nullptr;
    if (!vectors)
        targetVectors = nullptr;
    if (targetScalar && targetScalar->GetNumResults() != n && !targetScalar->SetNumResults(n, true))
        return XJAllocationError("XJDataFEMPart::ResampleResults", XJRR::kSourceFile, __LINE__);
    if (targetContour && targetContour->GetNumResults() != n &&
        !targetContour->SetNumResults(n, true))
        return XJAllocationError("XJDataFEMPart::ResampleResults", XJRR::kSourceFile, __LINE__);
    if (targetVectors && targetVectors->GetNumVectors() != n &&
        !targetVectors->SetNumVectors(n, true))
        return XJAllocationError("XJDataFEMPart::ResampleResults", XJRR::kSourceFile, __LINE__);
    // This comes after the resizing, so targets are brought to zero entries as well before the
    // call returns false.
    if (n < 1)
        return false;

    const XJVectorArray* targetPositions = targetNodes.GetCoordinateArray();
    XJIntArray located;
    // The tree answers with one element, which the filter may leave out
    // while a neighbour holds the point: a filtered search walks the
    // elements instead.
    if (!elementFlags && IsSearchTreeCurrent(nodes))
    {
        if (!located.SetSize(n, -1, true))
            return XJAllocationError("XJDataFEMPart::ResampleResults", XJRR::kSourceFile, __LINE__);
        // Entries start as "not found", the same meaning that -1 has after the element walk.
        located.Fill(-1);
        for (int e = 0; e < n; ++e)
        {
            XJVector p = (*targetPositions)[e];
            if (transformation)
                p.TransformPoint(*transformation);
            m_pSearchTree->FindElement(p, &located[e]);
        }
    }
    else if (!XJLocatePointsInElements(*m_pElements, *targetPositions, transformation, *nodes,
                                       &located, elementFlags, numElementFlags, mask, value))
    {
        return false;
    }

    // Node vectors that do not cover the nodes cannot be interpolated.
    const XJVector* nodeVectors =
        vectors && vectors->GetNumItems() >= nodes->GetNumNodes() ? vectors->GetData() : nullptr;
    for (int e = 0; e < n; ++e)
    {
        const int k = located[e];
        // Skips both -1 and kOutsideBox.
        if (k < 0)
            continue;
        // The search kept only element indices, so the position is transformed again;
        // interpolation needs it in the same space as the nodes.
        XJVector p = (*targetPositions)[e];
        if (transformation)
            p.TransformPoint(*transformation);
        if (targetScalar)
            targetScalar->SetValue(e, XJRR::ScalarAt(*scalar, *m_pElements, k, *nodes, p, 1));
        if (targetContour)
            targetContour->SetValue(e, XJRR::ScalarAt(*contour, *m_pElements, k, *nodes, p, 1));
        // The element's nodes are checked here because the search tree path has not done so in
        // this method. When the vectors do not cover the nodes, the vector target is left alone
        // and the call still succeeds.
        if (targetVectors && nodeVectors &&
            m_pElements->AreElementNodesValid(k, nodes->GetNumNodes()))
        {
            XJVector v;
            XJInterpolateInverseDistance(nodes->GetCoordinates(), m_pElements->GetElementNodes(k),
                                         XJElementTypeNumNodes(m_pElements->GetElementType(k)),
                                         nullptr, nodeVectors, 1, &p, nullptr, &v);
            targetVectors->SetVector(e, v);
        }
    }
    return true;
}

// Searches the part's own nodes without filter or transformation. Entries of points outside the
// part keep their earlier content, so one array can be passed to several parts in turn and each
// writes only the points it locates.
bool XJDataFEMPart::ResampleScalarAtPoints(const XJVectorArray& points,
                                           const XJDataPartScalarResult& scalar,
                                           XJFloatArray* values) const
{
    if (!m_pElements || !m_pNodes || !values)
        return false;
    const int n = points.GetNumItems();
    if (n < 1)
        return true;
    // Entries for every point must exist before any is written.
    if (values->GetNumItems() < n)
    {
        const int had = values->GetNumItems();
        if (!values->Resize(n, -1, true))
            return XJAllocationError("XJDataFEMPart::ResampleScalarAtPoints", XJRR::kSourceFile,
                                     __LINE__);
        // Only the new tail is set: growing from 3 to 5 entries fills entries 3 and 4 and keeps
        // the first three. A longer array is never shortened.
        values->FillRange(had, n - had, FLT_MAX);
    }
    XJIntArray located;
    if (IsSearchTreeCurrent(m_pNodes.Get()))
    {
        if (!located.SetSize(n, -1, true))
            return XJAllocationError("XJDataFEMPart::ResampleScalarAtPoints", XJRR::kSourceFile,
                                     __LINE__);
        located.Fill(-1);
        for (int i = 0; i < n; ++i)
            m_pSearchTree->FindElement(points[i], &located[i]);
    }
    else if (!XJLocatePointsInElements(*m_pElements, points, nullptr, *m_pNodes, &located))
    {
        return false;
    }
    float* out = values->GetData();
    for (int i = 0; i < n; ++i)
    {
        const int k = located[i];
        // A located point is always written, even with FLT_MAX when the result has no usable value
        // for its element; that replaces whatever the entry held.
        if (k >= 0)
            out[i] = XJRR::ScalarAt(scalar, *m_pElements, k, *m_pNodes, points[i], 2);
    }
    return true;
}
