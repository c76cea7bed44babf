// The regular grid of sample points a display cut plane lays over its
// slice of the model box.
#include "XJOBoundingBox.h"
#include "XJODataPartResults.h"
#include "XJODerivedObjects.h"
#include "XJODisplayNodes.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJOTolerance.h"
#include "XJOVectorArrays.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

// Lays a regular grid over the rectangle that bounds the slice of a box by the cut plane, and
// interpolates part results at its points. ComputeGrid builds a plane frame from the normal and
// position, measures the slice in it, allocates the grid and fills in the world points. SampleGrid
// then projects the parts' polygons into the same frame and gives values to the points they cover.
// The points must be set before sampling, which reads them back. The display object owns the
// finished grid and replaces it through SetGrid.
XJCutPlaneGrid::XJCutPlaneGrid(int numI, int numJ, bool withScalars, bool withVectors)
    : XJObject(), m_iNumI(numI), m_iNumJ(numJ), m_pPoints(nullptr), m_pValid(nullptr),
      m_pScalars(nullptr), m_pVectors(nullptr)
{
    SetClassName("XJCutPlaneGrid");
    // Counts of zero or less give a grid of no points. The product is formed in size_t so that two
    // large counts do not overflow int.
    const size_t n = size_t(numI > 0 ? numI : 0) * size_t(numJ > 0 ? numJ : 0);
    m_pPoints = new (std::nothrow) XJVector[n];
    // The empty parentheses set all flags to false; SampleGrid depends on that to tell which
    // points are still open.
    m_pValid = new (std::nothrow) bool[n]();
    if (withScalars)
        m_pScalars = new (std::nothrow) float[n];
    if (withVectors)
        m_pVectors = new (std::nothrow) XJVector[n];
    // These flags let IsComplete tell an array that was not wanted from one that could not be
    // allocated, as both are null.
    m_bScalarsAsked = withScalars;
    m_bVectorsAsked = withVectors;
    // Points, scalars and vectors start undefined until set.
    const float undefined = 3.4028235e38f;
    for (size_t k = 0; k < n; ++k)
    {
        if (m_pPoints)
            m_pPoints[k] = XJVector(undefined, undefined, undefined);
        if (m_pScalars)
            m_pScalars[k] = undefined;
        if (m_pVectors)
            m_pVectors[k] = XJVector(undefined, undefined, undefined);
    }
}

XJCutPlaneGrid::~XJCutPlaneGrid()
{
    delete[] m_pPoints;
    delete[] m_pValid;
    delete[] m_pScalars;
    delete[] m_pVectors;
}

// The constructor cannot report a failed allocation, so this must be asked before the grid is
// used.
bool XJCutPlaneGrid::IsComplete() const
{
    return m_pPoints && m_pValid && (m_pScalars || !m_bScalarsAsked) &&
           (m_pVectors || !m_bVectorsAsked);
}

XJDisplayCutPlane::~XJDisplayCutPlane()
{
    delete m_pGrid;
}

void XJDisplayCutPlane::Clear()
{
    XJDisplayDerivedObject::Clear();
    SetGrid(nullptr);
}

// Takes ownership of the grid and deletes the one held; null just drops it. Passing the grid
// already held does nothing, as otherwise it would be deleted and then kept.
void XJDisplayCutPlane::SetGrid(XJCutPlaneGrid* grid)
{
    if (grid == m_pGrid)
        return;
    delete m_pGrid;
    m_pGrid = grid;
}

namespace XJCutPlaneGridImpl
{
// Turns world points into plane coordinates (u, v, distance) and back:
// a rotation about x by A, then about y by B, brings the normal onto z;
// the grid rotation follows about z.
struct PlaneFrame
{
    XJVector origin;
    float cosA, sinA, cosB, sinB, cosR, sinR;

    // The z of the result is the signed distance from the plane, positive on the side the normal
    // points to.
    XJVector ToPlane(const XJVector& w) const
    {
        const float x = w.x - origin.x, y = w.y - origin.y, z = w.z - origin.z;
        const float y1 = y * cosA - z * sinA, z1 = y * sinA + z * cosA;
        const float x2 = x * cosB + z1 * sinB, z2 = z1 * cosB - x * sinB;
        return XJVector(x2 * cosR - y1 * sinR, x2 * sinR + y1 * cosR, z2);
    }

    // Undoes the turns of ToPlane in reverse order, for a distance of zero. The two must change
    // together, or grid points would no longer line up with the projected polygons.
    XJVector ToWorld(float u, float v) const
    {
        const float x1 = u * cosR + v * sinR, y1 = -u * sinR + v * cosR;
        const float x2 = x1 * cosB, z2 = x1 * sinB;
        const float y3 = y1 * cosA + z2 * sinA, z3 = -y1 * sinA + z2 * cosA;
        return XJVector(origin.x + x2, origin.y + y3, origin.z + z3);
    }
};

// The normal must have unit length, since d times the normal is taken as a point of the plane.
PlaneFrame MakeFrame(const XJVector& n, float d, float rotation)
{
    PlaneFrame f;
    f.origin = XJVector(d * n.x, d * n.y, d * n.z);
    // A normal along x has no direction in the yz plane, and the angle below would divide by zero.
    // The turn about y is then a quarter turn, its sign chosen so that the normal still lands on
    // +z.
    if (XJFloatEqual(n.y, 0.0f) && XJFloatEqual(n.z, 0.0f))
    {
        f.cosA = 1.0f;
        f.sinA = 0.0f;
        f.cosB = 0.0f;
        f.sinB = n.x <= 0.0f ? 1.0f : -1.0f;
    }
    else
    {
        float a = std::acos(n.z / std::sqrt(n.y * n.y + n.z * n.z));
        // The arc cosine only gives angles from 0 to pi, so the sign comes from y. For the normal
        // (0, -1, 0) the angle is minus a quarter turn, which takes it to (0, 0, 1).
        if (n.y < 0.0f)
            a = -a;
        f.cosA = std::cos(a);
        f.sinA = std::sin(a);
        // This is the normal's z after the first turn, when its y has become zero.
        const float c = n.y * f.sinA + n.z * f.cosA;
        float b = std::acos(c / std::sqrt(n.x * n.x + c * c));
        if (n.x > 0.0f)
            b = -b;
        f.cosB = std::cos(b);
        f.sinB = std::sin(b);
    }
    f.cosR = std::cos(rotation);
    f.sinR = std::sin(rotation);
    return f;
}

// Position along one axis of point k: k intervals fill the extent, or,
// with none (the slice shorter than the spacing), the one point sits in
// the middle.
float AxisPosition(float minimum, float extent, int intervals, int k, float offset)
{
    if (intervals <= 0)
        return minimum + 0.5f * extent;
    // Points 0 to intervals span the extent from end to end, and the offset counts in intervals.
    // From 0 over 10 with 4 intervals, point 1 sits at 2.5, or at 3.75 with an offset of 0.5.
    return minimum + (float(k) + offset) * extent / float(intervals);
}
} // namespace XJCutPlaneGridImpl

struct XJDisplayCutPlane::GridFrame
{
    XJCutPlaneGridImpl::PlaneFrame plane;
    float umin, vmin, ex, ey;
    // Numbers of intervals, one less than the numbers of points along each axis.
    int kI, kJ;
    float offsetI, offsetJ;

    float U(int i) const { return XJCutPlaneGridImpl::AxisPosition(umin, ex, kI, i, offsetI); }
    float V(int j) const { return XJCutPlaneGridImpl::AxisPosition(vmin, ey, kJ, j, offsetJ); }
    // The grid columns a polygon spanning u0..u1 may cover: the point
    // columns whose cells it touches, clamped to the grid.
    void Columns(float u0, float u1, int& first, int& last) const
    {
        Span(u0, u1, umin, ex, kI, first, last);
    }
    void Rows(float v0, float v1, int& first, int& last) const
    {
        Span(v0, v1, vmin, ey, kJ, first, last);
    }

  private:
    static void Span(float a0, float a1, float minimum, float extent, int intervals, int& first,
                     int& last)
    {
        // A single middle point is the only candidate on a short axis.
        if (intervals <= 0)
        {
            first = last = 0;
            return;
        }
        // Over 0 to 10 with 4 intervals, a polygon from 3 to 6 gives 1.2 and 2.4, so columns 1 to
        // 3 are candidates; InsidePolygon makes the real decision. The offset is left out because
        // rounding outwards already covers a shift of less than one interval.
        const float g0 = (a0 - minimum) * float(intervals) / extent;
        const float g1 = (a1 - minimum) * float(intervals) / extent;
        // A polygon wholly beyond the grid ends with first greater than last, and the caller's
        // loop then does nothing.
        first = std::max(0, int(std::floor(g0)));
        last = std::min(intervals, int(std::ceil(g1)));
    }
};

namespace XJCutPlaneGridImpl
{
// Even-odd crossing test of (u, v) against the polygon's corners.
bool InsidePolygon(const float* pu, const float* pv, const int* nodes, int count, float u,
                   float v)
{
    bool inside = false;
    for (int a = 0, b = count - 1; a < count; b = a++)
    {
        const float ua = pu[nodes[a]], va = pv[nodes[a]];
        const float ub = pu[nodes[b]], vb = pv[nodes[b]];
        // An edge counts only if its ends lie on different sides of v, with an end exactly at v
        // taken as below. This skips level edges, so the division never meets a zero, and a corner
        // shared by two edges is not counted twice.
        if ((va > v) != (vb > v) && u < ua + (v - va) * (ub - ua) / (vb - va))
            inside = !inside;
    }
    return inside;
}

// Inverse-distance weights of the point against the polygon's first 16
// corners; a corner on the point takes it alone.
int CornerWeights(const XJVector& p, const XJVector* coords, const int* nodes, int count,
                  float* weights)
{
    // The weights array of the caller holds 16 entries.
    const int n = std::min(count, 16);
    float sum = 0.0f;
    for (int k = 0; k < n; ++k)
    {
        const XJVector& c = coords[nodes[k]];
        float d2 = 0.0f;
        for (float diff : {c.x - p.x, c.y - p.y, c.z - p.z})
        {
            const float sq = diff * diff;
            // Tiny squares are dropped to zero, so a point within about 1e-9 of a corner on each
            // axis is treated as lying on it.
            d2 += sq < 1e-18f ? 0.0f : sq;
        }
        if (d2 < 1e-30f)
        {
            for (int m = 0; m < n; ++m)
                weights[m] = m == k ? 1.0f : 0.0f;
            return n;
        }
        // Corners at distances 1 and 2 weigh 1 and 0.25, which the division by the sum turns into
        // 0.8 and 0.2.
        weights[k] = 1.0f / d2;
        sum += weights[k];
    }
    for (int k = 0; k < n; ++k)
        weights[k] /= sum;
    return n;
}
} // namespace XJCutPlaneGridImpl

// Runs through the polygons of all parts, and the first polygon found to contain a point settles
// it. Later polygons and parts skip that point, so the order of the parts matters where they
// overlap.
void XJDisplayCutPlane::SampleGrid(XJCutPlaneGrid& grid, const GridFrame& frame)
{
    using namespace XJCutPlaneGridImpl;
    const int numI = grid.m_iNumI, numJ = grid.m_iNumJ;
    std::vector<float> pu, pv;
    for (int p = 0; p < GetNumParts(); ++p)
    {
        const XJPart* part = GetPart(p);
        const XJDisplayNodes* dn = part ? part->GetDisplayNodes() : nullptr;
        const XJVectorArray* coordArray = dn ? dn->GetCoordinateArray() : nullptr;
        const XJPartIFS* ifs = part ? part->GetPartIFS() : nullptr;
        if (!coordArray || coordArray->GetNumItems() == 0 || !ifs || !ifs->GetIFS() ||
            ifs->GetNumPolygons() <= 0 || !ifs->GetPolygonStartIndices())
            continue;
        const int numNodes = coordArray->GetNumItems();
        const XJVector* coords = coordArray->GetData();
        const XJPartScalarResult* scalar = part->GetScalarResult();
        const XJDataPartScalarResult* scalarData = scalar ? scalar->GetDataPartResult() : nullptr;
        const XJFloatArray* scalars =
            scalarData ? scalarData->GetValuesForMapping(XJ_RM_PER_NODE) : nullptr;
        const XJPartVectorResult* vector =
            part->GetNumVectorResults() > 0 ? part->GetVectorResult(0) : nullptr;
        const XJDataPartVectorResult* vectorData = vector ? vector->GetDataPartResult() : nullptr;
        const XJVectorArray* vectors =
            vectorData ? vectorData->GetVectorsForMapping(XJ_RM_PER_NODE) : nullptr;
        // A result array shorter than the node set is ignored, so that any node index checked
        // below is also valid in it.
        if (scalars && scalars->GetNumItems() < numNodes)
            scalars = nullptr;
        if (vectors && vectors->GetNumItems() < numNodes)
            vectors = nullptr;
        // The matrix takes the nodes to the world and the inverse takes grid points back. Unless
        // both are available the part's coordinates are used as they stand.
        XJMatrix4 matrix, inverse;
        const bool transformed =
            part->GetEffectiveTransformationMatrix(matrix) && matrix.GetInverse(inverse);

        pu.resize(size_t(numNodes));
        pv.resize(size_t(numNodes));
        for (int k = 0; k < numNodes; ++k)
        {
            XJVector w = coords[k];
            if (transformed)
                w.TransformPoint(matrix);
            const XJVector q = frame.plane.ToPlane(w);
            // Only u and v are kept; the distance from the plane plays no part in the inside test.
            pu[size_t(k)] = q.x;
            pv[size_t(k)] = q.y;
        }

        float weights[16];
        for (int poly = 0; poly < ifs->GetNumPolygons(); ++poly)
        {
            const int count = ifs->GetPolygonNodeCount(poly);
            const int* nodes = ifs->GetPolygonNodes(poly);
            if (count <= 0 || !nodes)
                continue;
            bool inRange = true;
            float u0 = 1e30f, u1 = -1e30f, v0 = 1e30f, v1 = -1e30f;
            for (int k = 0; k < count && inRange; ++k)
            {
                // A polygon with a node index outside the node set is skipped as a whole, before
                // its bounds are used.
                inRange = nodes[k] >= 0 && nodes[k] < numNodes;
                if (!inRange)
                    break;
                u0 = std::min(u0, pu[size_t(nodes[k])]);
                u1 = std::max(u1, pu[size_t(nodes[k])]);
                v0 = std::min(v0, pv[size_t(nodes[k])]);
                v1 = std::max(v1, pv[size_t(nodes[k])]);
            }
            if (!inRange)
                continue;
            int i0, i1, j0, j1;
            frame.Columns(u0, u1, i0, i1);
            frame.Rows(v0, v1, j0, j1);
            i1 = std::min(i1, numI - 1);
            j1 = std::min(j1, numJ - 1);
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i)
                {
                    // Points are stored row by row, the same layout ComputeGrid fills: with 5
                    // columns, column 3 of row 2 is entry 13.
                    const int g = j * numI + i;
                    if (grid.m_pValid[g] ||
                        !InsidePolygon(pu.data(), pv.data(), nodes, count, frame.U(i), frame.V(j)))
                        continue;
                    // The weights are measured against untransformed node coordinates, so the
                    // world point is first moved into the part's own frame.
                    XJVector local = grid.m_pPoints[g];
                    if (transformed)
                        local.TransformPoint(inverse);
                    const int n = CornerWeights(local, coords, nodes, count, weights);
                    if (grid.m_pScalars && scalars)
                    {
                        float value = 0.0f;
                        for (int k = 0; k < n; ++k)
                            value += weights[k] * (*scalars)[nodes[k]];
                        grid.m_pScalars[g] = value;
                    }
                    if (grid.m_pVectors && vectors)
                    {
                        XJVector value(0.0f, 0.0f, 0.0f);
                        for (int k = 0; k < n; ++k)
                            value += (*vectors)[nodes[k]] * weights[k];
                        grid.m_pVectors[g] = value;
                    }
                    // Set even when the part has no scalars or vectors. The flag says that a
                    // polygon covers the point; the values themselves may still be undefined.
                    grid.m_pValid[g] = true;
                }
        }
    }
}

bool XJDisplayCutPlane::ComputeGrid(bool relative, const XJBoundingBox& box, float spacing,
                                    float offsetI, float offsetJ, float rotation)
{
    using namespace XJCutPlaneGridImpl;
    XJVector n = m_record.GetNormal();
    // A zero normal defines no plane. This and the other early failures leave the grid already
    // held untouched.
    if (!n.Normalize())
        return false;
    const float d = n.Dot(m_record.GetPosition());
    const PlaneFrame frame = MakeFrame(n, d, rotation);

    const XJVector& lo = box.GetMin();
    const XJVector& hi = box.GetMax();
    XJVector corners[8];
    // Bits 0, 1 and 2 of the corner number choose the high side in x, y and z, so corner 5 is high
    // x, low y, high z. The ends of each edge in the table below differ in exactly one bit.
    for (int c = 0; c < 8; ++c)
        corners[c] = XJVector(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z);
    static const int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                      {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    float umin = 1e30f, vmin = 1e30f, umax = -1e30f, vmax = -1e30f;
    for (const auto& e : kEdges)
    {
        const XJVector& a = corners[e[0]];
        const XJVector& b = corners[e[1]];
        const float sa = n.Dot(a) - d, sb = n.Dot(b) - d;
        // An edge with both ends on the same side does not cross the plane. An end exactly on the
        // plane counts as the positive side.
        if ((sa >= 0.0f) == (sb >= 0.0f))
            continue;
        const XJVector ab(b.x - a.x, b.y - a.y, b.z - a.z);
        float divisor = n.Dot(ab);
        if (XJFloatEqual(divisor, 0.0f))
            divisor = 1e-30f;
        // With signed distances -1 and 3 at the ends, the crossing lies at t = 1 / 4.
        const float t = (d - n.Dot(a)) / divisor;
        const XJVector q = frame.ToPlane(XJVector(a.x + t * ab.x, a.y + t * ab.y, a.z + t * ab.z));
        umin = std::fmin(umin, q.x);
        umax = std::fmax(umax, q.x);
        vmin = std::fmin(vmin, q.y);
        vmax = std::fmax(vmax, q.y);
    }
    const float ex = umax - umin, ey = vmax - vmin;
    const float extent = std::fmax(ex, ey);
    // If no edge crosses, the bounds keep their inverted start values and the extent is negative.
    // Writing the test this way round also turns away NaN.
    if (!(extent > 0.0f))
        return false;
    // A relative spacing is a fraction of the longer side: 0.1 on a side of 10 gives 1.
    if (relative)
        spacing *= extent;
    if (!(spacing > 0.0f))
        return false;

    // Rounded down, after which the intervals are stretched to fill the side. A side of 10 with
    // spacing 3 gets 3 intervals of about 3.33, hence 4 points.
    const int kI = int(ex / spacing), kJ = int(ey / spacing);
    bool withScalars = false, withVectors = false;
    for (int p = 0; p < GetNumParts(); ++p)
        if (const XJPart* part = GetPart(p))
        {
            withScalars = withScalars || part->GetScalarResult();
            withVectors = withVectors || part->GetNumVectorResults() > 0;
        }
    // The old grid goes before the new one is allocated, so a failed allocation leaves the cut
    // plane with no grid.
    SetGrid(nullptr);
    XJCutPlaneGrid* grid = new (std::nothrow) XJCutPlaneGrid(kI + 1, kJ + 1, withScalars, withVectors);
    if (!grid || !grid->IsComplete())
    {
        delete grid;
        return XJAllocationError("XJDisplayCutPlane::ComputeGrid()", "XJOCutPlaneGrid.cpp",
                                 __LINE__);
    }
    const GridFrame gridFrame{frame, umin, vmin, ex, ey, kI, kJ, offsetI, offsetJ};
    for (int j = 0; j <= kJ; ++j)
        for (int i = 0; i <= kI; ++i)
            grid->m_pPoints[j * (kI + 1) + i] = frame.ToWorld(gridFrame.U(i), gridFrame.V(j));
    // The grid is handed over only once it is sampled; until then it is held by the local pointer
    // alone.
    SampleGrid(*grid, gridFrame);
    SetGrid(grid);
    return true;
}
