// The regular grid of sample points a display cut plane lays over its
// slice of the model box.
#include "XJOBoundingBox.h"
#include "XJODerivedObjects.h"
#include "XJOPart.h"
#include "XJOTolerance.h"

#include <cmath>
#include <new>

XJCutPlaneGrid::XJCutPlaneGrid(int numI, int numJ, bool withScalars, bool withVectors)
    : XJObject(), m_iNumI(numI), m_iNumJ(numJ), m_pPoints(nullptr), m_pValid(nullptr),
      m_pScalars(nullptr), m_pVectors(nullptr)
{
    SetClassName("XJCutPlaneGrid");
    // Negative counts become zero, and each factor is widened first so that the product is not
    // formed in int.
    const size_t n = size_t(numI > 0 ? numI : 0) * size_t(numJ > 0 ? numJ : 0);
    m_pPoints = new (std::nothrow) XJVector[n];
    // The trailing parentheses set every flag to false.
    m_pValid = new (std::nothrow) bool[n]();
    if (withScalars)
        m_pScalars = new (std::nothrow) float[n];
    if (withVectors)
        m_pVectors = new (std::nothrow) XJVector[n];
    // Remembering what was asked for lets IsComplete tell an array that was never wanted from one
    // whose allocation failed, as both are null.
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

void XJDisplayCutPlane::SetGrid(XJCutPlaneGrid* grid)
{
    // The plane owns its grid, so setting the same pointer again must not delete it.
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

    XJVector ToPlane(const XJVector& w) const
    {
        // After the shift to the origin, the first two rotations leave z2 as the signed distance
        // from the plane; the last one turns only u and v.
        const float x = w.x - origin.x, y = w.y - origin.y, z = w.z - origin.z;
        const float y1 = y * cosA - z * sinA, z1 = y * sinA + z * cosA;
        const float x2 = x * cosB + z1 * sinB, z2 = z1 * cosB - x * sinB;
        return XJVector(x2 * cosR - y1 * sinR, x2 * sinR + y1 * cosR, z2);
    }

    XJVector ToWorld(float u, float v) const
    {
        // Undoes the three rotations in reverse order. No distance is taken, because the points
        // produced lie on the plane itself.
        const float x1 = u * cosR + v * sinR, y1 = -u * sinR + v * cosR;
        const float x2 = x1 * cosB, z2 = x1 * sinB;
        const float y3 = y1 * cosA + z2 * sinA, z3 = -y1 * sinA + z2 * cosA;
        return XJVector(origin.x + x2, origin.y + y3, origin.z + z3);
    }
};

PlaneFrame MakeFrame(const XJVector& n, float d, float rotation)
{
    PlaneFrame f;
    // For a unit normal this is the point of the plane nearest the world origin.
    f.origin = XJVector(d * n.x, d * n.y, d * n.z);
    // A normal along x has no y-z part, and the division by its length in the general case would
    // be by zero. A quarter turn about y is enough, its sign chosen so that the normal lands on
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
        // A turns the normal's y part into z. As acos gives no negative angles, the sign comes
        // from n.y. For (0, 1, 0), A is 90 degrees and the rotated normal is already (0, 0, 1).
        float a = std::acos(n.z / std::sqrt(n.y * n.y + n.z * n.z));
        if (n.y < 0.0f)
            a = -a;
        f.cosA = std::cos(a);
        f.sinA = std::sin(a);
        // This is the normal's z after the first rotation. For (0.6, 0, 0.8) it is 0.8, giving
        // cosB = 0.8 and sinB = -0.6, which takes x to 0.48 - 0.48 = 0.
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
    // The offset counts in intervals. With minimum 2, extent 10, 4 intervals and offset 0, point 3
    // lies at 2 + 3 * 10 / 4 = 9.5; with no intervals the point lies at 7.
    if (intervals <= 0)
        return minimum + 0.5f * extent;
    return minimum + (float(k) + offset) * extent / float(intervals);
}
} // namespace XJCutPlaneGridImpl

bool XJDisplayCutPlane::ComputeGrid(bool relative, const XJBoundingBox& box, float spacing,
                                    float offsetI, float offsetJ, float rotation)
{
    using namespace XJCutPlaneGridImpl;
    XJVector n = m_record.GetNormal();
    if (!n.Normalize())
        return false;
    const float d = n.Dot(m_record.GetPosition());
    const PlaneFrame frame = MakeFrame(n, d, rotation);

    const XJVector& lo = box.GetMin();
    const XJVector& hi = box.GetMax();
    XJVector corners[8];
    // Bits 0, 1 and 2 of the corner number choose the high side in x, y and z, so corner 5 is high
    // x, low y, high z. The edges below join corners that differ in one bit.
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
        // Only edges with ends on different sides are cut. A corner exactly on the plane counts as
        // the positive side, so an edge lying in the plane is skipped.
        if ((sa >= 0.0f) == (sb >= 0.0f))
            continue;
        const XJVector ab(b.x - a.x, b.y - a.y, b.z - a.z);
        float divisor = n.Dot(ab);
        if (XJFloatEqual(divisor, 0.0f))
            divisor = 1e-30f;
        // Fraction of the way from a to b: with a at distance -1 and b at 3, it is 1 / 4.
        const float t = (d - n.Dot(a)) / divisor;
        const XJVector q = frame.ToPlane(XJVector(a.x + t * ab.x, a.y + t * ab.y, a.z + t * ab.z));
        umin = std::fmin(umin, q.x);
        umax = std::fmax(umax, q.x);
        vmin = std::fmin(vmin, q.y);
        vmax = std::fmax(vmax, q.y);
    }
    const float ex = umax - umin, ey = vmax - vmin;
    const float extent = std::fmax(ex, ey);
    // If no edge was cut, the starting limits make the extent negative and the call ends here. The
    // negated comparison also turns away NaN.
    if (!(extent > 0.0f))
        return false;
    if (relative)
        spacing *= extent;
    if (!(spacing > 0.0f))
        return false;

    // Rounding down makes the real step at least the spacing: extents 10 and 3 with spacing 4 give
    // 2 and 0 intervals, so 3 by 1 points, 5 apart along the first axis.
    const int kI = int(ex / spacing), kJ = int(ey / spacing);
    bool withScalars = false, withVectors = false;
    for (int p = 0; p < GetNumParts(); ++p)
        if (const XJPart* part = GetPart(p))
        {
            withScalars = withScalars || part->GetScalarResult();
            withVectors = withVectors || part->GetNumVectorResults() > 0;
        }
    // The returns above keep the previous grid; from here on a failure leaves the plane without
    // one.
    SetGrid(nullptr);
    XJCutPlaneGrid* grid = new (std::nothrow) XJCutPlaneGrid(kI + 1, kJ + 1, withScalars, withVectors);
    if (!grid || !grid->IsComplete())
    {
        delete grid;
        return XJAllocationError("XJDisplayCutPlane::ComputeGrid()", "XJOCutPlaneGrid.cpp",
                                 __LINE__);
    }
    // Points are stored row by row with i running fastest: with kI = 2, point (1, 1) is at index
    // 4. Validity flags and results keep their initial values.
    for (int j = 0; j <= kJ; ++j)
        for (int i = 0; i <= kI; ++i)
            grid->m_pPoints[j * (kI + 1) + i] =
                frame.ToWorld(AxisPosition(umin, ex, kI, i, offsetI),
                              AxisPosition(vmin, ey, kJ, j, offsetJ));
    SetGrid(grid);
    return true;
}
