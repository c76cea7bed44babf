// The surface walker and its geometric helpers.
#include "XJOSurfacePath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataInterface.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODataQuery.h"
#include "XJODataValues.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOIFS.h"
#include "XJOIdArrays.h"
#include "XJOFrame.h"
#include "XJOFrameDerivedSurface.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"

namespace XJSurfacePathImpl
{
// Relative tolerance, per coordinate, for taking the start point of a walk to be the start node
// itself. A walk that does not pass this test begins inside its start polygon instead of at a
// node.
const double kStartAtNode = 1e-6;
const double kCorner = 1e-6;
// Also relative and per coordinate: with a coordinate of 200 the walker counts as arrived when
// that coordinate is within 0.02 of the target's.
const double kArrival = 1e-4;
// Second arrival test: the last move was more than this many times longer than what is left to the
// target. It catches targets near a coordinate plane, where the relative test gets very strict.
const float kArrivalRatio = 1000.0f;
const float kAligned = 0.0018652016f; // 1 - cos 3.5 degrees
// A crossing nearer to an edge's end than this fraction of the edge's length is moved onto that
// end node. On an edge of length 10 that is anything closer than 0.2.
const float kSnap = 0.02f;
// A direction straight through a corner lies on the border of both edges'
// angles; rounding must not reject both, so the border gets this much room
// (in the cosine) and the crossing snaps to the corner.
const float kCornerCrossing = 1e-5f;
// How many moves straight back to the previous node are tolerated in a row; the next one ends the
// walk with kErrWalkCycle.
const int kCycleLimit = 4;
// How many crossings in a row may stay nearest to the same node. This counter starts again when a
// crossing gets a new nearest node, unlike the step budget below.
const int kStallLimit = 4;
// Steps allowed, over the whole walk, that begin with the nearest node unchanged. It is not
// refilled when the walker gets away, so it also ends walks that stall, move on and stall again.
const int kStepBudget = 512;
// Shortest in-plane part of a direction that still counts as one. Below it the direction stands
// practically upright on the face and the face is left out of the choice.
const float kProjection = 1e-6f;
const int kAdjacencyReserve = 8;
// Negated, this is the "no score yet" mark of FindAlignedEdge. It lies far below any cosine, which
// is why a test against -1e30 can tell the two apart.
const float kUndefined = 3.4028235e38f;

// The zero vector for a length whose square is not above 1e-60.
XJVector Unit(const XJVector& v)
{
    // Squared in double, because a component of 1e-25 gives 1e-50, which a float would round to
    // zero; short but usable vectors would then be taken for zero ones.
    const double l2 = double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z;
    if (l2 <= 1e-60)
        return XJVector(0, 0, 0);
    const float l = float(std::sqrt(l2));
    return XJVector(v.x / l, v.y / l, v.z / l);
}

// Exact comparison is right here: UpdateDirection stores a literal zero vector to signal arrival,
// and Unit returns one for a vector too short to have a direction. No tolerance is needed to
// recognise either.
bool IsZero(const XJVector& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

void Empty(XJIntArray& a)
{
    a.Remove(0, a.GetNumItems());
}
} // namespace XJSurfacePathImpl

// ---------------------------------------------------------------------------
// Geometric helpers

bool XJNearlyEqual(float a, float b, double tolerance)
{
    // The tolerance scales with a alone, so the order of the arguments matters and a zero a
    // matches nothing but an exact zero. With a = 100 and a tolerance of 1e-4, b may differ by
    // 0.01; with a = 0, a b of 1e-9 already counts as different.
    return std::fabs(double(a) - double(b)) <= tolerance * std::fabs(double(a));
}

// Compares each coordinate on its own and not the distance between the points. Two points 1e-9
// apart can therefore differ if one of a's coordinates is zero, while far from the origin the
// allowed distance grows.
bool XJPointsNearlyEqual(const XJVector& a, const XJVector& b, double tolerance)
{
    return XJNearlyEqual(a.x, b.x, tolerance) && XJNearlyEqual(a.y, b.y, tolerance) &&
           XJNearlyEqual(a.z, b.z, tolerance);
}

// Finds the parameters of the nearest points on the lines p + s*d and q + t*e. Both d and e must
// have unit length, since the formula takes their squares as 1; s and t are then lengths. Example:
// p = (0,0,0), d = (1,0,0), q = (2,-1,0), e = (0,1,0) gives s = 2 and t = 1, the point (2,0,0) on
// both lines.
bool XJClosestLinePoints(const XJVector& p, const XJVector& d, const XJVector& q, const XJVector& e,
                         float* s, float* t)
{
    const float g = -d.Dot(e);
    // The squared sine of the angle between the lines. Under about 0.06 degrees they count as
    // parallel: the result is false and *s and *t keep whatever the caller put there, so the
    // caller must supply its own fallback.
    const float h = std::fabs(1.0f - g * g);
    if (h < 1e-6f)
        return false;
    const XJVector w = p - q;
    const float b = d.Dot(w);
    const float f = -e.Dot(w);
    if (s)
        *s = (g * f - b) / h;
    if (t)
        *t = (g * b - f) / h;
    return true;
}

// Replaces v by its part lying in the plane with normal n. The result is not brought back to unit
// length, so callers that compare cosines must normalise it themselves. On failure v is left as it
// was.
bool XJProjectOntoPlane(XJVector& v, const XJVector& n, float tolerance)
{
    const XJVector r = n.Cross(v).Cross(n);
    const float length = r.GetLength();
    // Written as a negation so that a NaN length fails as well. A zero normal, as a degenerate
    // polygon has, gives length 0 and also ends here.
    if (!(length >= tolerance))
        return false;
    const XJVector u(r.x / length, r.y / length, r.z / length);
    const float along = v.Dot(u);
    v = XJVector(u.x * along, u.y * along, u.z * along);
    return true;
}

// ---------------------------------------------------------------------------
// XJIFSTraverser

XJIFSTraverser::XJIFSTraverser(XJPart* part, int startNode, int startPolygon, const XJVector& start,
                               const XJVector& target, bool reverse)
    : XJErrorBase(false), m_pPart(part), m_bReverse(reverse), m_pFaceSet(nullptr),
      m_pCoordinates(nullptr), m_iNumNodes(0), m_bTransformed(false), m_start(start),
      m_target(target), m_direction(0, 0, 0), m_position(start), m_iCurrentNode(startNode),
      m_iPreviousNode(-1), m_iCurrentFace(startPolygon), m_bAtNode(false), m_iCycleCount(0),
      m_iStallCount(0), m_iStepBudget(XJSurfacePathImpl::kStepBudget)
{
    // The pair -1, -1 means that the walker is not on an edge. FindPolygonExit is handed this pair
    // as the edge to exclude and then excludes none, because node indices are not negative.
    m_aiCurrentEdge[0] = m_aiCurrentEdge[1] = -1;
    m_transformation.SetIdentity();
    if (part)
    {
        const XJMatrix4* matrix = part->GetTransformationMatrix();
        if (matrix && !matrix->IsIdentity())
        {
            // The matrix is kept as a copy and must be set before the first call of Placed further
            // down, which would otherwise compare the start point with the unplaced node.
            m_bTransformed = true;
            m_transformation = *matrix;
        }
        m_pFaceSet = part->GetPartIFS();
        const XJNodes* nodes = XJDisplayNodes::GetNodes(part->GetDisplayNodes(nullptr));
        if (nodes)
        {
            m_pCoordinates = nodes->GetCoordinates();
            m_iNumNodes = m_pCoordinates ? nodes->GetNumNodes() : 0;
        }
    }
    const XJIFS* faceSet = m_pFaceSet ? m_pFaceSet->GetIFS() : nullptr;
    // A polygon number outside the face set is dropped here. FindPiercedEdge then gets no
    // candidate face from it, instead of reading past the set.
    if (m_iCurrentFace >= 0 && (!faceSet || m_iCurrentFace >= faceSet->GetNumPolygons()))
        m_iCurrentFace = -1;
    // The validity test has to come first, because Placed indexes the coordinates without a check.
    // Ends taken from a polygon's centre or a picked coordinate normally fail the comparison; such
    // a walk begins inside m_iCurrentFace and leaves through one of its edges.
    m_bAtNode = IsValidNode(startNode) &&
                XJPointsNearlyEqual(m_start, Placed(startNode), XJSurfacePathImpl::kStartAtNode);
    UpdateDirection();
}

XJIFSTraverser::~XJIFSTraverser() {}

int XJIFSTraverser::GetPartID() const
{
    return m_pPart ? m_pPart->GetPartIdentity().partID : -1;
}

// The caller must have checked the index. Positions, targets and recorded points are all in these
// placed coordinates, so points from parts with different matrices can be compared with each
// other.
XJVector XJIFSTraverser::Placed(int node) const
{
    XJVector p = m_pCoordinates[node];
    if (m_bTransformed)
        p.TransformPoint(m_transformation);
    return p;
}

// Avoids a copy for parts without a matrix by returning p itself. The result is a reference to
// either p or scratch, so it is valid only as long as both of them are.
const XJVector& XJIFSTraverser::TransformPoint(const XJVector& p, XJVector& scratch) const
{
    if (!m_bTransformed)
        return p;
    scratch = p;
    scratch.TransformPoint(m_transformation);
    return scratch;
}

// A return of 0 means that the polygon is to be ignored: there is no face set, the number is out
// of range, or a corner has no coordinates. One bad corner discards the whole polygon, so callers
// may index coordinates with what they get. Test the count before using the pointer, since the
// pointer may have been set even when 0 is returned.
int XJIFSTraverser::PolygonNodes(int polygon, const int*& nodes) const
{
    const XJIFS* faceSet = m_pFaceSet ? m_pFaceSet->GetIFS() : nullptr;
    if (!faceSet || polygon < 0 || polygon >= faceSet->GetNumPolygons())
        return 0;
    const int count = faceSet->GetPolygonNodeCount(polygon);
    nodes = faceSet->GetPolygonNodes(polygon);
    for (int k = 0; k < count; ++k)
    {
        if (!IsValidNode(nodes[k]))
            return 0;
    }
    return count;
}

// Built from the first corner and its two neighbours in the polygon. The length is not 1 but twice
// the area of that triangle, so adding two such normals favours the larger face. Fewer than three
// corners give the zero vector, which XJProjectOntoPlane then rejects.
XJVector XJIFSTraverser::PolygonNormal(int polygon) const
{
    const int* p = nullptr;
    const int n = PolygonNodes(polygon, p);
    if (n < 3)
        return XJVector(0, 0, 0);
    const XJVector& p0 = Stored(p[0]);
    return (Stored(p[1]) - p0).Cross(Stored(p[n - 1]) - p0);
}

// Points the walker at its target, or stores the zero vector once it has arrived. TraverseStep
// reads arrival from that zero, so this must run after each change of the target or the position.
void XJIFSTraverser::UpdateDirection()
{
    using namespace XJSurfacePathImpl;
    if (XJPointsNearlyEqual(m_target, m_position, kArrival))
    {
        m_direction = XJVector(0, 0, 0);
        return;
    }
    const int n = m_points.GetNumItems();
    if (n > 0)
    {
        // The last recorded point is the place before the latest move, because a step records
        // first and moves afterwards; l is thus the length of that move. A move of 2 that ends
        // 0.001 short of the target gives a ratio of 2000, and the walker has arrived.
        const float l = XJVector::Distance(m_points[n - 1], m_position);
        const float r = XJVector::Distance(m_target, m_position);
        if (l / r > kArrivalRatio)
        {
            m_direction = XJVector(0, 0, 0);
            return;
        }
    }
    m_direction = Unit(m_target - m_position);
}

// ComputePair calls this before each step with the other walker's current position, so the two
// walkers chase each other and meet somewhere on the surface instead of each walking the full way.
void XJIFSTraverser::SetTarget(const XJVector& target)
{
    m_target = target;
    UpdateDirection();
}

// One step of the walk, returning kMoved, kArrived or kFailed. It collects the polygons around a
// new nearest node, tests for arrival, then looks for an edge to follow and for an edge to cross,
// and hands the choice to AcceptAlignedEdge or AcceptEdgePiercing. Those record the place being
// left before they move, so the current position is not in the record until the next step or the
// arrival.
int XJIFSTraverser::TraverseStep()
{
    using namespace XJSurfacePathImpl;
    // Collecting scans every polygon of the part, so it is done only when the nearest node has
    // changed. It must precede the arrival branch too, because RecordPoint lists the faces around
    // the node from these arrays.
    if (m_iCurrentNode != m_iPreviousNode && !CollectAdjacency())
    {
        SetError(XJ_ERROR_LOCATION("XJIFSTraverser::TraverseStep"), kErrWalkNoAdjacency,
                 "%s %d in part %d found.", "No adjacent entities found for node", m_iCurrentNode,
                 GetPartID());
        return kFailed;
    }
    if (IsZero(m_direction))
        return RecordPoint() ? kArrived : kFailed;
    // The last crossing stayed with the same nearest node. That is normal around a node with many
    // thin faces, but it must not go on for ever, hence the limit on the run and the budget for
    // the whole walk.
    if (m_iCurrentNode == m_iPreviousNode)
    {
        --m_iStepBudget;
        if (m_iStallCount > kStallLimit || m_iStepBudget <= 0)
        {
            SetError(XJ_ERROR_LOCATION("XJIFSTraverser::TraverseStep"), kErrWalkStalled, "%s %d in part %d.",
                     "Caught next to node", m_iCurrentNode, GetPartID());
            return kFailed;
        }
    }
    const int aligned = FindAlignedEdge();
    const XJEdgeCrossing pierced = FindPiercedEdge();
    if (aligned < 0 && pierced.node1 < 0)
    {
        // The place where the walk got stuck is recorded as well: when both walkers fail this way,
        // ComputePair measures the gap between them from their last recorded points.
        if (!(m_bAtNode && m_iCurrentNode == m_iPreviousNode))
            RecordPoint();
        SetError(XJ_ERROR_LOCATION("XJIFSTraverser::TraverseStep"), kErrWalkNoEdge,
                 "%s near node %d in part %d.", "No edge or node found for traversal",
                 m_iCurrentNode, GetPartID());
        return kFailed;
    }
    if (aligned < 0)
        return AcceptEdgePiercing(pierced);
    if (pierced.node1 < 0)
        return AcceptAlignedEdge(aligned);
    const XJVector crossing(pierced.point[0], pierced.point[1], pierced.point[2]);
    if (XJVector::DistanceSquared(m_target, Stored(m_neighbours[aligned])) >
        XJVector::DistanceSquared(m_target, crossing))
        return AcceptEdgePiercing(pierced);
    return AcceptAlignedEdge(aligned);
}

// Lists every polygon that holds the current node, and for each of them the next and the previous
// corner. m_neighbours and m_neighbourFaces run in parallel, so an edge shared by two polygons
// appears twice, once with each. Polygon {4, 7, 9, 2} with current node 7 adds the neighbours 9
// and 4. The result is false when no polygon holds the node, and also when memory runs out.
bool XJIFSTraverser::CollectAdjacency()
{
    using namespace XJSurfacePathImpl;
    m_neighbours.SetSize(kAdjacencyReserve);
    m_nodeFaces.SetSize(kAdjacencyReserve);
    m_neighbourFaces.SetSize(kAdjacencyReserve);
    const XJIFS* faceSet = m_pFaceSet ? m_pFaceSet->GetIFS() : nullptr;
    if (!faceSet || !IsValidNode(m_iCurrentNode))
        return false;
    for (int p = 0; p < faceSet->GetNumPolygons(); ++p)
    {
        const int* nodes = nullptr;
        const int n = PolygonNodes(p, nodes);
        int k = 0;
        while (k < n && nodes[k] != m_iCurrentNode)
            ++k;
        if (k == n)
            continue;
        if (!m_nodeFaces.Add(p) || !m_neighbours.Add(nodes[(k + 1) % n]) ||
            !m_neighbourFaces.Add(p) || !m_neighbours.Add(nodes[(k - 1 + n) % n]) ||
            !m_neighbourFaces.Add(p))
            return false;
    }
    return m_nodeFaces.GetNumItems() > 0;
}

// Looks for an edge from the current node that runs towards the target within 3.5 degrees, either
// directly in space or after the direction is laid onto the surface at that edge. The result is an
// index into m_neighbours, not a node number; -1 means there is none or the walker is not at a
// node.
int XJIFSTraverser::FindAlignedEdge()
{
    using namespace XJSurfacePathImpl;
    if (!m_bAtNode)
        return -1;
    const int count = m_neighbours.GetNumItems();
    int best = -1;
    float bestScore = -kUndefined;
    for (int i = 0; i < count; ++i)
    {
        const XJVector u = Unit(Placed(m_neighbours[i]) - m_position);
        const float e = u.Dot(m_direction);
        // Aligned in space: taken at once, even if a later neighbour would fit better still.
        if (std::fabs(e - 1.0f) <= kAligned)
            return i;
        float score = -kUndefined;
        const int* nodes = nullptr;
        // A line element has no plane to project onto, so its edge is a candidate whatever its
        // direction. Even a cosine of -1 beats the "no score" mark, and the walker can follow a
        // line that first leads away from the target.
        if (PolygonNodes(m_neighbourFaces[i], nodes) < 3)
            score = e;
        else
        {
            XJVector normal = PolygonNormal(m_neighbourFaces[i]);
            // The same neighbour node under another polygon marks the other face at this edge.
            // Adding its normal gives a plane between the two faces, so an edge along a crease is
            // judged by both. The loop stops at the first such face, also where more than two
            // meet.
            for (int j = 0; j < count; ++j)
            {
                if (j != i && m_neighbours[j] == m_neighbours[i] &&
                    PolygonNodes(m_neighbourFaces[j], nodes) >= 3)
                {
                    normal += PolygonNormal(m_neighbourFaces[j]);
                    break;
                }
            }
            normal = Unit(normal);
            XJVector d = m_direction;
            if (!XJProjectOntoPlane(d, normal, kProjection))
                continue;
            d = Unit(d);
            // The in-plane angle decides whether the edge qualifies, but the score is the cosine
            // in space. Of several edges that qualify, the one heading most directly for the
            // target is chosen, and on a tie the first.
            if (std::fabs(u.Dot(d) - 1.0f) <= kAligned)
                score = e;
        }
        if (score > bestScore)
        {
            bestScore = score;
            best = i;
        }
    }
    return bestScore > -1e30f ? best : -1;
}

// Finds where the walk leaves the faces it may cross now: all faces around the node it stands at,
// the faces along the edge it stands on, or the face it started in. Each face is left along the
// direction laid into its plane, and the best exit of all of them is returned. The caller
// recognises "none" by a negative node1.
XJEdgeCrossing XJIFSTraverser::FindPiercedEdge()
{
    using namespace XJSurfacePathImpl;
    XJEdgeCrossing best;
    XJIntArray candidates;
    if (m_bAtNode)
        candidates.AddGrow(m_nodeFaces);
    else if (m_aiCurrentEdge[0] >= 0)
        AddEdgeFaces(false, &candidates);
    else if (m_iCurrentFace >= 0)
        candidates.Add(m_iCurrentFace);
    for (int c = 0; c < candidates.GetNumItems(); ++c)
    {
        const int* nodes = nullptr;
        const int n = PolygonNodes(candidates[c], nodes);
        if (n < 3)
            continue;
        const XJVector normal = Unit(PolygonNormal(candidates[c]));
        XJVector d = m_direction;
        if (!XJProjectOntoPlane(d, normal, kProjection))
            continue;
        // The projection shortened the vector, while FindPolygonExit compares its dot product with
        // the cosine of an angle; an unnormalised direction would miss edges.
        d = Unit(d);
        XJVector point;
        int k1, k2;
        if (!FindPolygonExit(m_position, d, nodes, n, m_aiCurrentEdge, point, k1, k2))
            continue;
        // Measures how straight ahead the target still lies after leaving through this point. An
        // exit past the target has it behind and scores near -1, so a face that carries the walk
        // too far loses to one that does not.
        const float score = Unit(m_target - point).Dot(m_direction);
        if (score > best.score)
        {
            // The exit comes back as positions within the polygon; here they become node numbers,
            // which keep their meaning after the polygon is forgotten.
            best.node1 = nodes[k1];
            best.node2 = nodes[k2];
            best.point[0] = point.x;
            best.point[1] = point.y;
            best.point[2] = point.z;
            best.score = score;
        }
    }
    return best;
}

// Finds the edge that the ray from position leaves the polygon through. An edge is hit when the
// direction lies within the angle the edge spans as seen from the position. The first such edge
// wins, and corner1 and corner2 are positions in the polygon. Position and direction must be
// placed coordinates, and the direction must have unit length.
bool XJIFSTraverser::FindPolygonExit(const XJVector& position, const XJVector& direction,
                                     const int* nodes, int count, const int excluded[2],
                                     XJVector& point, int& corner1, int& corner2) const
{
    using namespace XJSurfacePathImpl;
    for (int k = 0; k < count; ++k)
    {
        const int k2 = (k + 1) % count;
        const int a = nodes[k], b = nodes[k2];
        // The edge the walker stands on, in either order of its ends. Seen from there its ends lie
        // in opposite directions, the bisector vanishes, and the angle test below would accept the
        // edge for any direction: the walk would cross it again without moving.
        if ((a == excluded[0] && b == excluded[1]) || (a == excluded[1] && b == excluded[0]))
            continue;
        const XJVector q = Placed(a), x = Placed(b);
        // An edge ending at the position has no direction to that end, so its angle is
        // meaningless. At a node this rules out the two edges meeting there and leaves the
        // opposite ones.
        if (XJPointsNearlyEqual(q, position, kCorner) || XJPointsNearlyEqual(x, position, kCorner))
            continue;
        const XJVector ua = Unit(q - position), ub = Unit(x - position);
        const XJVector m = Unit(ua + ub);
        // The cosine of half the angle spanned by the edge. If the ends are seen 90 degrees apart,
        // their dot product is 0 and h = 0.7071, so directions up to 45 degrees from the bisector
        // m pass. The absolute value covers a dot product that rounds to just below -1.
        const float h = std::sqrt(std::fabs((ua.Dot(ub) + 1.0f) * 0.5f));
        if (!(h <= m.Dot(direction) + kCornerCrossing))
            continue;
        const XJVector e = Unit(x - q);
        float s = 0.0f;
        // Intersects the edge's line with the ray; s is a length along the edge, since e has unit
        // length. If the two are nearly parallel there is no usable intersection, and the edge's
        // first corner serves as the exit.
        if (!XJClosestLinePoints(q, e, position, direction, &s, nullptr))
            s = 0.0f;
        point = XJVector(q.x + s * e.x, q.y + s * e.y, q.z + s * e.z);
        corner1 = k;
        corner2 = k2;
        return true;
    }
    return false;
}

// Counts moves that go straight back to the node before the current one; a move to any other node
// resets the count. It must be called before m_iPreviousNode changes. The crossing serves only to
// word the error and is null for a move along an edge.
bool XJIFSTraverser::CheckCycle(int node, const XJEdgeCrossing* crossing)
{
    using namespace XJSurfacePathImpl;
    if (node != m_iPreviousNode)
    {
        m_iCycleCount = 0;
        return true;
    }
    // Moves 1 to 4 pass. The fifth fails and leaves the count at 5, which is the number of points
    // these moves recorded, because each move records before it checks. RemoveCycle relies on this
    // match.
    if (m_iCycleCount++ < kCycleLimit)
        return true;
    if (crossing)
        SetError(XJ_ERROR_LOCATION("XJIFSTraverser::AcceptEdgePiercing"), kErrWalkCycle,
                 "%s at edge (%d|%d) in part %d.", "Detected traversal cycle", crossing->node1,
                 crossing->node2, GetPartID());
    else
        SetError(XJ_ERROR_LOCATION("XJIFSTraverser::AcceptAlignedEdge"), kErrWalkCycle,
                 "%s at node %d in part %d (.", "Detected traversal cycle", m_iCurrentNode,
                 GetPartID());
    return false;
}

// Moves along an edge to the node at its other end; the argument is an index into m_neighbours.
// The old place is recorded first, while the node, the edge and the adjacency still describe it.
int XJIFSTraverser::AcceptAlignedEdge(int neighbour)
{
    if (!RecordPoint())
        return kFailed;
    const int w = m_neighbours[neighbour];
    if (!CheckCycle(w, nullptr))
        return kFailed;
    m_iPreviousNode = m_iCurrentNode;
    m_iCurrentNode = w;
    m_position = Placed(w);
    m_iCurrentFace = -1;
    UpdateDirection();
    m_bAtNode = true;
    m_aiCurrentEdge[0] = m_aiCurrentEdge[1] = -1;
    return kMoved;
}

// Moves onto a crossed edge. The edge's nearer end becomes the current node, even though the
// walker need not stand on it: the next step collects the polygons around that node, and
// AddEdgeFaces finds the faces on both sides of the edge among them.
int XJIFSTraverser::AcceptEdgePiercing(const XJEdgeCrossing& crossing)
{
    using namespace XJSurfacePathImpl;
    if (!RecordPoint())
        return kFailed;
    const XJVector point(crossing.point[0], crossing.point[1], crossing.point[2]);
    const XJVector end1 = Placed(crossing.node1), end2 = Placed(crossing.node2);
    const float d1 = XJVector::DistanceSquared(point, end1);
    const float d2 = XJVector::DistanceSquared(point, end2);
    const int nearer = d2 < d1 ? crossing.node2 : crossing.node1;
    if (!CheckCycle(nearer, &crossing))
        return kFailed;
    m_iPreviousNode = m_iCurrentNode;
    m_iCurrentNode = nearer;
    m_iCurrentFace = -1;
    const XJVector& o = nearer == crossing.node1 ? end1 : end2;
    // Close to an end the walker is put onto the node. It can then follow edges from there and
    // choose among all the faces around it, rather than cutting tiny corners near the node. On an
    // edge of length 10, a crossing 0.15 from the end snaps and one at 0.3 does not.
    if (XJVector::Distance(point, o) < kSnap * XJVector::Distance(end1, end2))
    {
        m_position = o;
        m_bAtNode = true;
        m_aiCurrentEdge[0] = m_aiCurrentEdge[1] = -1;
    }
    else
    {
        m_position = point;
        m_bAtNode = false;
        m_aiCurrentEdge[0] = crossing.node1;
        m_aiCurrentEdge[1] = crossing.node2;
    }
    UpdateDirection();
    // Must come after both node members are updated: the two being equal means that this crossing
    // stayed with the old nearest node.
    m_iStallCount = m_iCurrentNode == m_iPreviousNode ? m_iStallCount + 1 : 0;
    return kMoved;
}

// Adds the polygons on the current edge and returns how many, or -1 when memory runs out. They are
// taken from the adjacency of the current node, so that must have been collected for one end of
// this edge. An edge on the border of the surface yields one polygon, an inner edge usually two.
int XJIFSTraverser::AddEdgeFaces(bool record, XJIntArray* faces) const
{
    // The edge's other end as seen from the current node.
    const int other =
        m_iCurrentNode == m_aiCurrentEdge[0] ? m_aiCurrentEdge[1] : m_aiCurrentEdge[0];
    int added = 0;
    for (int i = 0; i < m_neighbours.GetNumItems(); ++i)
    {
        if (m_neighbours[i] != other)
            continue;
        const int face = m_neighbourFaces[i];
        // Duplicates are skipped only when choosing candidates. When recording, the list already
        // holds the faces of earlier points; a face met there before must still be listed again
        // for this point.
        if (!record && faces->Find(face) >= 0)
            continue;
        if (!faces->Add(face))
            return -1;
        ++added;
    }
    return added;
}

// Keeps m_elements parallel to m_faces, so that one offset serves both. Without a part the element
// is -1.
bool XJIFSTraverser::AppendFace(int polygon)
{
    return m_faces.Add(polygon) &&
           m_elements.Add(m_pPart ? m_pPart->GetPolygonElement(polygon) : -1);
}

// Appends the current place to the record. Each point has one entry in the points, nodes, face
// counts and face offsets, and two in the edges; its faces and elements are a run of that count
// starting at that offset. If a node with 4 faces is followed by an edge point with 2, the offsets
// are 0 and 4. A node point has edges -1, -1, an edge point has node -1, and a point inside a face
// has both.
bool XJIFSTraverser::RecordPoint()
{
    const int faceStart = m_faces.GetNumItems();
    bool ok = m_points.SetGrow(m_points.GetNumItems(), m_position) && m_faceOffsets.Add(faceStart);
    if (ok && m_bAtNode)
    {
        ok = m_nodes.Add(m_iCurrentNode) && m_edges.Add(-1) && m_edges.Add(-1) &&
             m_faceCounts.Add(m_nodeFaces.GetNumItems());
        for (int i = 0; ok && i < m_nodeFaces.GetNumItems(); ++i)
            ok = AppendFace(m_nodeFaces[i]);
    }
    else if (ok && m_aiCurrentEdge[0] >= 0)
    {
        ok = m_nodes.Add(-1) && m_edges.Add(m_aiCurrentEdge[0]) && m_edges.Add(m_aiCurrentEdge[1]);
        const int added = ok ? AddEdgeFaces(true, &m_faces) : -1;
        ok = added >= 0 && m_faceCounts.Add(added);
        // AddEdgeFaces fills only m_faces, so the matching elements are added here, beginning
        // where this point's faces begin.
        for (int i = faceStart; ok && i < m_faces.GetNumItems(); ++i)
            ok = m_elements.Add(m_pPart ? m_pPart->GetPolygonElement(m_faces[i]) : -1);
    }
    else if (ok)
    {
        ok = m_nodes.Add(-1) && m_edges.Add(-1) && m_edges.Add(-1) && m_faceCounts.Add(1) &&
             AppendFace(m_iCurrentFace);
    }
    if (!ok)
        return SetAllocError(XJ_ERROR_LOCATION("XJIFSTraverser::RecordPoint"));
    return true;
}

// Takes back the points recorded while going to and fro, so that the gap between two failed
// walkers is measured from the last place that made progress. For a walk ended by other errors n
// is 0 and the record stays as it is.
void XJIFSTraverser::RemoveCycle()
{
    const int code = HasError() ? GetErrorCode(false) : 0;
    const int n = code == kErrWalkCycle ? m_iCycleCount : code == kErrWalkStalled ? m_iStallCount : 0;
    for (int i = 0; i < n; ++i)
        PopPoint();
}

bool XJIFSTraverser::IsNodePoint(int i) const
{
    return m_nodes[i] != -1 && m_edges[2 * i] == -1 && m_edges[2 * i + 1] == -1;
}

bool XJIFSTraverser::IsEdgePoint(int i) const
{
    return m_nodes[i] == -1 && m_edges[2 * i] != -1 && m_edges[2 * i + 1] != -1;
}

// Removes the last point. Its faces and elements stay behind in their arrays, which does no harm:
// the remaining points reach theirs by offset, and a new point starts at the arrays' end. Removing
// the only point, or finding the arrays out of step, clears the whole record.
void XJIFSTraverser::PopPoint()
{
    const int n = m_nodes.GetNumItems();
    if (m_edges.GetNumItems() >= 2 && n > 0 && m_points.GetNumItems() == n)
    {
        m_points.Remove(n - 1, 1);
        m_edges.Remove(2 * (n - 1), 2);
        m_nodes.Remove(n - 1, 1);
        m_faceCounts.Remove(n - 1, 1);
        m_faceOffsets.Remove(n - 1, 1);
        if (n > 1)
            return;
    }
    ClearRecord();
}

void XJIFSTraverser::ClearRecord()
{
    using XJSurfacePathImpl::Empty;
    m_points.Remove(0, m_points.GetNumItems());
    Empty(m_edges);
    Empty(m_nodes);
    Empty(m_faceCounts);
    Empty(m_faces);
    Empty(m_elements);
    Empty(m_faceOffsets);
}

// Turns the order of the points round, for a walker that started at the far end. The faces are not
// moved; each point takes its offset along, so offsets no longer ascend afterwards and must not be
// used to work out counts.
bool XJIFSTraverser::Reverse()
{
    const int n = m_points.GetNumItems();
    if (n == 0)
        return true;
    m_points.Reverse();
    m_nodes.Reverse();
    m_faceCounts.Reverse();
    m_faceOffsets.Reverse();
    // Edges are swapped in pairs so that both ends stay with their point and in their order. With
    // three points the pairs a, b, c become c, b, a, and the middle one is not touched.
    for (int i = 0; i < n / 2; ++i)
    {
        const int j = n - 1 - i;
        m_edges.Swap(2 * i, 2 * j);
        m_edges.Swap(2 * i + 1, 2 * j + 1);
    }
    return true;
}

// Joins another record to the end of this one. The appended offsets count from the start of the
// other face list, so each is raised by the number of faces held before: with 10 faces here,
// offsets 0 and 4 become 10 and 14. Both numbers must be taken before anything is appended.
bool XJIFSTraverser::AppendRecord(const XJIFSTraverser& other)
{
    const int shift = m_faces.GetNumItems();
    const int first = m_faceOffsets.GetNumItems();
    if (!m_points.AddGrow(other.m_points) || !m_edges.AddGrow(other.m_edges) ||
        !m_nodes.AddGrow(other.m_nodes) || !m_faceCounts.AddGrow(other.m_faceCounts) ||
        !m_faces.AddGrow(other.m_faces) || !m_elements.AddGrow(other.m_elements) ||
        !m_faceOffsets.AddGrow(other.m_faceOffsets))
        return SetAllocError(XJ_ERROR_LOCATION("XJIFSTraverser::AppendRecord"));
    for (int i = first; i < m_faceOffsets.GetNumItems(); ++i)
        m_faceOffsets[i] += shift;
    return true;
}

// Makes room for n points ahead of a walk, counting three faces and elements per point as an
// estimate; the arrays can still grow. An existing record is lost, also for n of 0 or less.
bool XJIFSTraverser::ReserveRecord(int n)
{
    ClearRecord();
    if (n <= 0)
        return true;
    if (!m_points.SetSize(n) || !m_edges.SetSize(2 * n) || !m_nodes.SetSize(n) ||
        !m_faceCounts.SetSize(n) || !m_faceOffsets.SetSize(n) || !m_faces.SetSize(3 * n) ||
        !m_elements.SetSize(3 * n))
        return SetAllocError(XJ_ERROR_LOCATION("XJIFSTraverser::ReserveRecord"));
    // Cleared once more, so that the record starts empty whatever sizes were just set.
    ClearRecord();
    return true;
}

float XJIFSTraverser::GetPathLength() const
{
    float length = 0.0f;
    for (int i = 1; i < m_points.GetNumItems(); ++i)
        length += XJVector::Distance(m_points[i - 1], m_points[i]);
    return length;
}

// ---------------------------------------------------------------------------
// XJSurfacePath

namespace XJSurfacePathImpl
{
// Relative tolerance, per coordinate, for taking the end of one walker and the start of the next
// to be the same point.
const double kJoin = 1e-5;
// The largest gap accepted between two walkers that failed to meet, as a share of the length both
// have walked. With 60 and 40 walked, the gap may be up to 15.
const float kGapFactor = 0.15f;
// Upper limit for the number of samples, whether asked for or worked out: 2048 intervals at most.
const int kSampleLimit = 2049;
// Both walkers together may take this many steps for one pair: a walk that
// keeps moving without ever going back or stalling is not caught otherwise.
const int kMaxPasses = 100000;

const char* const kText97000 =
    "A surface path could not be established:\n\nA not further specified error occured.";
const char* const kText97001 = "An error occurred while constructing a surface path,\nplease "
                               "contact the support if this happens frequently.";
const char* const kText97002 =
    "A surface path could not be established:\n\nAdd more way points to facilitate traversal "
    "over complex surfaces\nor between points on opposite surfaces.";
const char* const kText97003 =
    "A surface path could not be established:\n\nAdd more way points to facilitate traversal "
    "over\ndistorted surfaces and creases.";
const char* const kText97004 = "A surface path could not be established:\n\nAt least two nodes "
                               "or elements must be selected.";
const char* const kText97005 = "A surface path could not be established:\n\nThe current set of "
                               "selections is not suitable as input.";
const char* const kText97007 =
    "A gap between two path segments was too large.\n\nAdd more way points to facilitate "
    "traversal along complex surfaces and surface holes\nIf you plot across parts, select at "
    "least one item on each part contributing to the length plot path.";
const char* const kTextNoFrameSet =
    "A surface path could not be established:\n\nThe case the way points were picked in no "
    "longer exists.";
const char* const kTextUnresolved =
    "A surface path could not be established:\n\nA way point does not lie on a part the path "
    "can walk over.";
const char* const kTextGone =
    "A surface path could not be established:\n\nWay point %d (%s) is not in the model the case "
    "shows.";
const char* const kTextObjectGone =
    "A surface path could not be established:\n\nWay point %d lies on %s that no longer exists.";
const char* const kTextHidden =
    "A surface path could not be established:\n\nWay point %d (%s) is hidden: no face the case "
    "shows holds it.";

// Where a walk of one end of a pair starts: node, polygon and point.
struct WayEnd
{
    XJPart* part = nullptr;
    // Also set for an end inside a polygon: the walker needs a nearby node to collect the first
    // adjacency from.
    int node = -1;
    // -1 for an end at a node, unless picked intersection points are used.
    int polygon = -1;
    XJVector point;
};

// Display coordinates of a node, placed by the part's matrix.
bool NodePoint(const XJPart& part, int node, XJVector& point)
{
    const XJNodes* nodes = XJDisplayNodes::GetNodes(part.GetDisplayNodes(nullptr));
    if (!nodes || !nodes->IsValidIndex(node))
        return false;
    point = nodes->GetCoordinates()[node];
    const XJMatrix4* m = part.GetTransformationMatrix();
    if (m)
        point.TransformPoint(*m);
    return true;
}

// The mean of the placed corners, not the centre of area. Sums are kept in double so that many
// corners far from the origin lose little. A polygon with no corners, or with one that has no
// coordinates, gives no point, and the way point is then not usable.
bool PolygonCentroid(const XJPart& part, int polygon, XJVector& point)
{
    const XJPartIFS* partIFS = part.GetPartIFS();
    const XJIFS* faceSet = partIFS ? partIFS->GetIFS() : nullptr;
    if (!faceSet || polygon < 0 || polygon >= faceSet->GetNumPolygons())
        return false;
    const int n = faceSet->GetPolygonNodeCount(polygon);
    const int* nodes = faceSet->GetPolygonNodes(polygon);
    double sum[3] = {0, 0, 0};
    for (int k = 0; k < n; ++k)
    {
        XJVector p;
        if (!NodePoint(part, nodes[k], p))
            return false;
        sum[0] += p.x;
        sum[1] += p.y;
        sum[2] += p.z;
    }
    if (n <= 0)
        return false;
    point = XJVector(float(sum[0] / n), float(sum[1] / n), float(sum[2] / n));
    return true;
}

// The lowest polygon of the element, -1 when it has none.
int FirstPolygonOfElement(const XJPart& part, int element)
{
    for (int p = 0; p < part.GetNumPolygons(); ++p)
    {
        if (part.GetPolygonElement(p) == element)
            return p;
    }
    return -1;
}

// False when the way point cannot be walked from.
bool GetWayEnd(const XJSelectItem& item, XJPart* part, int type, WayEnd& end)
{
    end.part = part;
    if (!part)
        return false;
    switch (type)
    {
    case XJ_PICK_NODE:
    case XJ_PICK_ELEMENT_NODE:
        end.node = item.m_node.first;
        end.polygon = -1;
        return NodePoint(*part, end.node, end.point);
    case XJ_PICK_POLYGON:
        end.node = item.m_node.first;
        end.polygon = item.m_iPolygonIndex;
        return PolygonCentroid(*part, end.polygon, end.point);
    case XJ_PICK_ELEMENT:
    case XJ_PICK_3D_COORDINATE:
    {
        // The polygon that was picked is preferred. If the pick has none, or FindWayPointsAgain
        // has dropped an outdated one, the element's lowest polygon stands in, with its first
        // corner as the nearby node. An element without polygons fails here, and ComputePair
        // reports it as hidden.
        if (item.m_iPolygonIndex >= 0)
        {
            end.node = item.m_node.first;
            end.polygon = item.m_iPolygonIndex;
        }
        else
        {
            end.polygon = FirstPolygonOfElement(*part, item.m_element.first);
            const XJPartIFS* partIFS = part->GetPartIFS();
            const XJIFS* faceSet = partIFS ? partIFS->GetIFS() : nullptr;
            if (end.polygon < 0 || !faceSet || faceSet->GetPolygonNodeCount(end.polygon) < 1)
                return false;
            end.node = faceSet->GetPolygonNodes(end.polygon)[0];
        }
        if (type == XJ_PICK_3D_COORDINATE)
        {
            end.point = item.m_coordinate;
            return true;
        }
        return PolygonCentroid(*part, end.polygon, end.point);
    }
    default:
        return false;
    }
}

// The item of a way point as the messages name it.
XJString WayPointText(const XJSelectItem& item, int type)
{
    const auto named = [](const char* word, const XJIntPair& key)
    {
        return key.second >= 0 ? XJString::Format("%s %d", word, key.second)
                               : XJString::Format("%s #%d", word, key.first + 1);
    };
    switch (type)
    {
    case XJ_PICK_NODE:
    case XJ_PICK_ELEMENT_NODE:
        return named("node", item.m_node);
    case XJ_PICK_POLYGON:
        return XJString::Format("face #%d", item.m_iPolygonIndex + 1);
    default:
        return named("element", item.m_element);
    }
}

// The display objects of the frame of the kind a way point lies on, and
// the words that name the kind; none for a way point on a model part.
struct ObjectList
{
    int count = 0;
    const char* words = "";
    // Captures the frame by reference, so a list must not outlive the frame it was made from.
    std::function<const XJDisplayDerivedObject*(int)> at;
};

// Brings cut planes and iso-surfaces into one form, so that the search for a way point's object is
// written once. For any other kind the list stays empty and its words are "", which
// FindWayPointsAgain uses to tell an unsupported kind from a deleted object.
ObjectList ObjectsOfKind(const XJFrame& frame, int partType)
{
    ObjectList list;
    switch (partType)
    {
    case XJ_PICK_PART_CUT_PLANE:
        list.count = frame.GetNumDisplayCutPlanes();
        list.words = "a cut plane";
        list.at = [&frame](int k) -> const XJDisplayDerivedObject*
        { return frame.GetDisplayCutPlane(k); };
        break;
    case XJ_PICK_PART_ISO_SURFACE:
        list.count = frame.GetNumDisplayIsoSurfaces();
        list.words = "an iso-surface";
        list.at = [&frame](int k) -> const XJDisplayDerivedObject*
        { return frame.GetDisplayIsoSurface(k); };
        break;
    default:
        break;
    }
    return list;
}

// The frame's display object a way point lies on: the one of the object's
// id the pick gave it, wherever the object stands in the frame's list now
// (others come and go before it); by its index only for an item without
// an id. Null when the frame has none, as after the object was deleted.
const XJDisplayDerivedObject* WayPointObject(const XJFrame& frame, const XJSelectItem& item,
                                             int* index)
{
    const ObjectList list = ObjectsOfKind(frame, item.m_nPartType);
    const int id = item.m_partTypeItem.second;
    for (int k = 0; k < list.count; ++k)
    {
        const XJDisplayDerivedObject* object = list.at(k);
        if (object && (id >= 0 ? object->GetID() == id : k == item.m_partTypeItem.first))
        {
            if (index)
                *index = k;
            return object;
        }
    }
    return nullptr;
}

// A way point's node (or element) of the part found again by the id it was
// picked with, its index set; false when the part has ids and none is that
// one. Without ids on either side the index stands.
bool FindItemByID(const XJPart& part, bool node, XJIntPair& key)
{
    const auto idAt = [&](int index)
    { return node ? part.GetNodeID(index, false) : part.GetElementID(index, false); };
    // The checks run from cheap to costly: no id to look for, no items, no ids in the part (judged
    // by its first item), or the index still carrying the id. Only if none of these holds is the
    // id searched for.
    const int count = node ? part.GetNumNodes() : part.GetNumElements();
    if (key.second < 0 || count == 0 || idAt(0) < 0 || idAt(key.first) == key.second)
        return true;
    const int index = node ? part.FindNodeIndex(key.second) : part.FindElementIndex(key.second);
    if (index < 0 || index >= count)
        return false;
    key.first = index;
    return true;
}

// Whether the node is hidden: elements of the part use it, and no polygon
// the face set draws holds it, so there is no surface to walk from. A node
// no element uses is left to the walk, which fails on it.
bool IsHiddenNode(const XJPart& part, int node)
{
    const XJDataFEMPart* data = part.GetDataFEMPart();
    const XJDataFEMElements* elements = data ? data->GetElements() : nullptr;
    XJIntArray users;
    // Without element data, or with no element at the node, nothing proves that the node is
    // hidden. Conversely, a node that elements use counts as hidden when the part has no face set,
    // because the loop below then finds no polygon.
    if (!elements || !elements->FindElementsUsingNode(node, users) || users.GetNumItems() == 0)
        return false;
    const XJPartIFS* partIFS = part.GetPartIFS();
    const XJIFS* faceSet = partIFS ? partIFS->GetIFS() : nullptr;
    for (int p = 0; faceSet && p < faceSet->GetNumPolygons(); ++p)
    {
        const int n = faceSet->GetPolygonNodeCount(p);
        const int* nodes = faceSet->GetPolygonNodes(p);
        for (int k = 0; nodes && k < n; ++k)
        {
            if (nodes[k] == node)
                return false;
        }
    }
    return true;
}

// The path's code for the codes two failed walkers hold, and whether the
// gap between them is checked.
int MapWalkerErrors(int f, int g, bool& gapCheck)
{
    gapCheck = false;
    if (f == g)
    {
        switch (f)
        {
        case kErrWalkCycle:
            gapCheck = true;
            return kErrPathComplexSurface;
        case kErrWalkNoEdge:
            gapCheck = true;
            return kErrPathDistortedSurface;
        case kErrWalkStalled:
            return kErrPathDistortedSurface;
        case kErrWalkNoAdjacency:
            return kErrPathConstruction;
        default:
            return kErrPathUnspecified;
        }
    }
    return f == kErrWalkNoAdjacency || g == kErrWalkNoAdjacency ? kErrPathConstruction : kErrPathUnspecified;
}

const char* TextOf(int code)
{
    switch (code)
    {
    case kErrPathConstruction:
        return kText97001;
    case kErrPathComplexSurface:
        return kText97002;
    case kErrPathDistortedSurface:
        return kText97003;
    default:
        return kText97000;
    }
}

// The same edge in either order of its ends. Two node points both hold -1, -1 and so compare
// equal; the comparison of nodes beside each use of this function then decides.
bool SameEdge(const XJIntArray& e1, int i, const XJIntArray& e2, int j)
{
    return (e1[2 * i] == e2[2 * j] && e1[2 * i + 1] == e2[2 * j + 1]) ||
           (e1[2 * i] == e2[2 * j + 1] && e1[2 * i + 1] == e2[2 * j]);
}
} // namespace XJSurfacePathImpl

XJSurfacePath::XJSurfacePath()
    : XJErrorBase(true), m_bUseIntersectionPoints(false), m_bSamplingEnabled(false),
      m_iNumSamples(100), m_dSampleSpacing(-1.0), m_iSelectionType(0), m_bOnDerivedParts(false)
{
    Reset();
}

XJSurfacePath::~XJSurfacePath()
{
    Reset();
}

void XJSurfacePath::Reset()
{
    m_frameSet.Reset();
    m_frameStamps.clear();
    m_bOnDerivedParts = false;
    m_iNumSamples = 100;
    m_dSampleSpacing = -1.0;
    m_bSamplingEnabled = false;
    m_bUseIntersectionPoints = false;
    m_iSelectionType = 0;
    m_pathPoints.Free();
    m_samplePoints.Free();
    m_sampleTraversers.Free();
    m_samplePointIndices.Free();
    m_sampleParameters.Free();
    m_wayPoints.SetSize(0);
    DeleteTraversers();
}

void XJSurfacePath::DeleteTraversers()
{
    for (int i = 0; i < m_traversers.GetNumItems(); ++i)
        delete m_traversers[i];
    m_traversers.SetSize(0);
}

// Takes over the walker in every case, so the caller must not delete it afterwards. One with
// points is stored. An empty one is deleted and still counts as success. If it cannot be stored,
// it is deleted and the result is false. In both of the latter cases the pointer is set to null.
bool XJSurfacePath::AddTraverser(XJIFSTraverser*& traverser)
{
    if (traverser && traverser->GetNumPoints() > 0 &&
        m_traversers.SetAt(m_traversers.GetNumItems(), traverser))
        return true;
    // Read before the delete, since it asks the walker for its points.
    const bool kept = !traverser || traverser->GetNumPoints() == 0;
    delete traverser;
    traverser = nullptr;
    return kept || SetAllocError(XJ_ERROR_LOCATION("XJSurfacePath::AddTraverser"));
}

// Drops all that a computation produced, but keeps the way points, the selection type and the
// sampling settings, so that Refresh can compute the path again from them.
void XJSurfacePath::ClearPath()
{
    DeleteTraversers();
    m_frameStamps.clear();
    m_bOnDerivedParts = false;
    m_samplePoints.Remove(0, m_samplePoints.GetNumItems());
    m_sampleTraversers.Remove(0, m_sampleTraversers.GetNumItems());
    m_samplePointIndices.Remove(0, m_samplePointIndices.GetNumItems());
    m_sampleParameters.Remove(0, m_sampleParameters.GetNumItems());
    m_pathPoints.Remove(0, m_pathPoints.GetNumItems());
    m_wayPointPositions.Remove(0, m_wayPointPositions.GetNumItems());
}

// The part a way point lies on, as things stand now, or null. The index in the item counts the
// frame's parts for a model part, and the parts of one cut plane or iso-surface for a derived one,
// so the object has to be found first.
XJPart* XJSurfacePath::ResolveSelectItemPart(const XJSelectItem& item, const XJFrameSet* frameSet)
{
    const XJFrame* frame = frameSet ? frameSet->GetFrame(item.m_frame.first) : nullptr;
    if (!frame)
        return nullptr;
    const int part = item.m_part.first;
    if (item.m_nPartType == XJ_PICK_PART_MODEL)
        return part >= 0 && part < frame->GetNumParts() ? frame->GetPart(part) : nullptr;
    const XJDisplayDerivedObject* object = XJSurfacePathImpl::WayPointObject(*frame, item, nullptr);
    return object && part >= 0 && part < object->GetNumParts() ? object->GetPart(part) : nullptr;
}

// Brings the cut planes and iso-surfaces under the way points up to date, once for each frame and
// kind: three way points on planes of one frame cause one update. It must run before
// FindWayPointsAgain, which looks the objects up in the frame's display lists.
void XJSurfacePath::UpdateDerivedObjects(XJFrameSet& frameSet)
{
    // Derived objects are computed as a frame is drawn: a path computed
    // between two drawings would run over what the last one left.
    std::vector<std::pair<int, int>> done;
    for (int i = 0; i < m_wayPoints.GetNumItems(); ++i)
    {
        const XJSelectItem& item = m_wayPoints[i];
        const std::pair<int, int> key(item.m_frame.first, item.m_nPartType);
        XJFrame* frame = frameSet.GetFrame(item.m_frame.first);
        if (!frame || item.m_nPartType == XJ_PICK_PART_MODEL ||
            std::find(done.begin(), done.end(), key) != done.end())
            continue;
        done.push_back(key);
        if (item.m_nPartType == XJ_PICK_PART_CUT_PLANE && frameSet.GetCutPlaneManager())
            frame->UpdateCutPlanes(frameSet.GetCutPlaneManager()->GetList(), false, nullptr);
        else if (item.m_nPartType == XJ_PICK_PART_ISO_SURFACE && frameSet.GetIsoSurfaceManager())
            frame->UpdateIsoSurfaces(frameSet.GetIsoSurfaceManager()->GetList(), false, nullptr);
    }
}

// Corrects the stored indices of the way points to the frames, parts and items there are now,
// going by their ids. It works in place and stops with an error at the first way point that is
// gone, so those before it may have been changed already. The part is settled first, because node
// and element ids are looked up in it.
bool XJSurfacePath::FindWayPointsAgain(const XJFrameSet& frameSet)
{
    using namespace XJSurfacePathImpl;
    for (int i = 0; i < m_wayPoints.GetNumItems(); ++i)
    {
        XJSelectItem& item = m_wayPoints[i];
        const XJFrame* frame = frameSet.GetFrame(item.m_frame.first);
        // Left alone here. ComputePair cannot resolve a part for it and reports that.
        if (!frame)
            continue;
        if (item.m_nPartType != XJ_PICK_PART_MODEL)
        {
            const char* const kind = ObjectsOfKind(*frame, item.m_nPartType).words;
            int index = -1;
            if (WayPointObject(*frame, item, &index))
                item.m_partTypeItem.first = index;
            else if (kind[0])
                return SetError(XJ_ERROR_LOCATION("XJSurfacePath::ComputePath"), kErrPathObjectGone,
                                kTextObjectGone, i + 1, kind);
            // On a derived part only the object is found again; the node, element and polygon
            // indices stay as they were picked.
            continue;
        }
        // A model made again (another file read under the name, a reload)
        // may hold the part in another slot and number its items otherwise:
        // the way point is found by the ids it was picked with. One without
        // ids is left to the walk as it is.
        const XJString name = WayPointText(item, m_iSelectionType);
        const auto gone = [&]
        {
            return SetError(XJ_ERROR_LOCATION("XJSurfacePath::ComputePath"), kErrPathWayPointGone,
                            kTextGone, i + 1, ~name);
        };
        // A finder set by the owner of the path comes first. It can name the part's slot, declare
        // the part gone, or leave the search to the ids below, which is also what happens without
        // a finder.
        const int found = m_partFinder ? m_partFinder(*frame, i, item) : kPartByID;
        if (found == kPartGone)
            return gone();
        if (found >= 0 && found < frame->GetNumParts() && frame->GetPart(found))
        {
            const XJIdQuad& identity = frame->GetPart(found)->GetPartIdentity();
            // The item takes over the ids of the part that was named. The id comparison further
            // down then agrees with the slot and does not search again.
            item.m_part = XJIntPair(found, identity.partID);
            item.m_iGeometryID = identity.geometryID;
        }
        const int slot = item.m_part.first;
        const XJPart* part =
            slot >= 0 && slot < frame->GetNumParts() ? frame->GetPart(slot) : nullptr;
        // The slot now holds another part or none, so all slots are searched for the part id,
        // together with the geometry id if the item has one. The first match is taken. An item
        // without a part id keeps its slot.
        if (item.m_part.second >= 0 &&
            (!part || part->GetPartIdentity().partID != item.m_part.second))
        {
            part = nullptr;
            for (int k = 0; k < frame->GetNumParts() && !part; ++k)
            {
                const XJPart* p = frame->GetPart(k);
                if (p && p->GetPartIdentity().partID == item.m_part.second &&
                    (item.m_iGeometryID < 0 ||
                     p->GetPartIdentity().geometryID == item.m_iGeometryID))
                {
                    part = p;
                    item.m_part.first = k;
                }
            }
            if (!part)
                return gone();
        }
        if (!part)
            continue;
        const bool nodes =
            m_iSelectionType == XJ_PICK_NODE || m_iSelectionType == XJ_PICK_ELEMENT_NODE;
        const bool elements = m_iSelectionType == XJ_PICK_ELEMENT ||
                              m_iSelectionType == XJ_PICK_ELEMENT_NODE ||
                              m_iSelectionType == XJ_PICK_3D_COORDINATE;
        // Remembered before FindItemByID may change it, for the comparison that decides about the
        // polygon.
        const int element = item.m_element.first;
        if ((nodes && !FindItemByID(*part, true, item.m_node)) ||
            (elements && !FindItemByID(*part, false, item.m_element)))
            return gone();
        // A face numbered in the old face set names nothing now.
        if (m_iSelectionType == XJ_PICK_ELEMENT && item.m_element.first != element)
            item.m_iPolygonIndex = -1;
    }
    return true;
}

bool XJSurfacePath::SetupFromSelection(XJFrameSet* frameSet, int selectionType,
                                       const XJOArray<XJSelectItem>& items, bool compute)
{
    // A handle and not a pointer, because the path can outlive the frame set; Get then returns
    // null, and the users of the handle test for that.
    m_frameSet = frameSet ? frameSet->GetHandle() : XJFrameSetHandle();
    // SetUseIntersectionPoints passes the path's own way points. Resizing and copying them onto
    // themselves is avoided.
    if (&items != &m_wayPoints)
    {
        if (!m_wayPoints.SetSize(items.GetNumItems()))
        {
            ClearPath();
            return SetAllocError(XJ_ERROR_LOCATION("XJSurfacePath::SetupFromSelection"));
        }
        for (int i = 0; i < items.GetNumItems(); ++i)
            m_wayPoints[i] = items[i];
    }
    if (m_wayPoints.GetNumItems() < 2)
    {
        // Type 0 marks a path without a usable selection: Refresh and SetUseIntersectionPoints
        // return early on it.
        m_iSelectionType = 0;
        SetError(XJ_ERROR_LOCATION("XJSurfacePath::SetupFromSelection"), kErrPathTooFewWayPoints, "%s",
                 XJSurfacePathImpl::kText97004);
    }
    else if (selectionType == XJ_PICK_NODE || selectionType == XJ_PICK_POLYGON ||
             selectionType == XJ_PICK_ELEMENT || selectionType == XJ_PICK_ELEMENT_NODE ||
             selectionType == XJ_PICK_3D_COORDINATE)
    {
        m_iSelectionType = selectionType;
        // Stored way points (a workspace opened) are found again as they
        // are when a path is walked again.
        XJFrameSet* frames = m_frameSet.Get();
        if (compute && frames)
            UpdateDerivedObjects(*frames);
        // Without a frame set the search is skipped and ComputePath is left to fail and set the
        // error. With compute off the way points and the type are stored, but nothing is walked
        // and the result is false, since there is no path yet.
        if (compute && (!frames || FindWayPointsAgain(*frames)) && ComputePath())
            return true;
    }
    else
    {
        m_iSelectionType = 0;
        SetError(XJ_ERROR_LOCATION("XJSurfacePath::SetupFromSelection"), kErrPathUnsuitableSelection, "%s",
                 XJSurfacePathImpl::kText97005);
    }
    // Everything but success ends here, so a path of earlier way points does not survive next to
    // the new ones.
    ClearPath();
    return false;
}

// Walks from way point i to i + 1 with two walkers, one from each end, that aim at each other. On
// success both are in m_traversers, start half first, the second still running backwards;
// ComputePath turns it round. On failure neither is left to the caller.
bool XJSurfacePath::ComputePair(int i)
{
    using namespace XJSurfacePathImpl;
    const XJSelectItem& a = m_wayPoints[i];
    const XJSelectItem& b = m_wayPoints[i + 1];
    WayEnd start, end;
    const XJFrameSet* frameSet = m_frameSet.Get();
    // A way point on no face the case draws (its elements hidden) has
    // nothing to walk on: that is said, not taken for a failed walk.
    for (int k = 0; k < 2; ++k)
    {
        const XJSelectItem& item = k == 0 ? a : b;
        WayEnd& e = k == 0 ? start : end;
        XJPart* part = ResolveSelectItemPart(item, frameSet);
        const bool resolved = GetWayEnd(item, part, m_iSelectionType, e);
        const bool element =
            m_iSelectionType == XJ_PICK_ELEMENT || m_iSelectionType == XJ_PICK_3D_COORDINATE;
        // Two cases are hidden: a node that resolves but lies on no drawn polygon, and an element
        // that exists in the part but yielded no polygon to start from. This is tested before the
        // general failure, which would otherwise hide the more helpful message.
        const bool hidden =
            part && (resolved ? e.polygon < 0 && IsHiddenNode(*part, e.node)
                              : element && item.m_iPolygonIndex < 0 && item.m_element.first >= 0 &&
                                    item.m_element.first < part->GetNumElements());
        if (hidden)
            return SetError(XJ_ERROR_LOCATION("XJSurfacePath::ComputePath"), kErrPathWayPointHidden,
                            kTextHidden, i + k + 1, ~WayPointText(item, m_iSelectionType));
        if (!resolved)
            return SetError(XJ_ERROR_LOCATION("XJSurfacePath::ComputePath"), kErrInconsistentData,
                            "%s", kTextUnresolved);
    }
    // Used only when both picks hit a polygon; with one missing, both ends keep their node or
    // centre. Node picks also need the polygon then, because the picked point usually lies beside
    // the node and the walk has to begin inside the face.
    if (m_bUseIntersectionPoints && a.m_iPolygonIndex >= 0 && b.m_iPolygonIndex >= 0)
    {
        start.point = a.m_coordinate;
        end.point = b.m_coordinate;
        if (m_iSelectionType == XJ_PICK_NODE || m_iSelectionType == XJ_PICK_ELEMENT_NODE)
        {
            start.polygon = a.m_iPolygonIndex;
            end.polygon = b.m_iPolygonIndex;
        }
    }
    // The end of one pair is the start of the next, so only the first pair adds its start. Three
    // way points make two pairs and three positions.
    if ((i == 0 && !m_wayPointPositions.AddGrow(&start.point, 1)) ||
        !m_wayPointPositions.AddGrow(&end.point, 1))
        return SetAllocError(XJ_ERROR_LOCATION("XJSurfacePath::ComputePath"));
    // The allocation yields null instead of throwing, so that one walker made and one not can be
    // cleaned up together; deleting null does nothing.
    XJIFSTraverser* f = new (std::nothrow)
        XJIFSTraverser(start.part, start.node, start.polygon, start.point, end.point, false);
    XJIFSTraverser* g = new (std::nothrow)
        XJIFSTraverser(end.part, end.node, end.polygon, end.point, start.point, true);
    if (!f || !g)
    {
        delete f;
        delete g;
        return SetAllocError(XJ_ERROR_LOCATION("XJSurfacePath::ComputePath"));
    }
    int rf = XJIFSTraverser::kMoved, rg = XJIFSTraverser::kMoved;
    int passes = 0;
    // The walkers take turns, each aiming anew at where the other stands now. When one has
    // stopped, the other goes on towards that place alone. The loop ends when neither moves any
    // more or the passes are used up.
    while ((rf == XJIFSTraverser::kMoved || rg == XJIFSTraverser::kMoved) && passes++ < kMaxPasses)
    {
        if (rf == XJIFSTraverser::kMoved)
        {
            f->SetTarget(g->GetPosition());
            rf = f->TraverseStep();
        }
        if (rg == XJIFSTraverser::kMoved)
        {
            g->SetTarget(f->GetPosition());
            rg = g->TraverseStep();
        }
    }
    bool accepted = true;
    if (rf == XJIFSTraverser::kMoved || rg == XJIFSTraverser::kMoved)
    {
        SetError(XJ_ERROR_LOCATION("XJSurfacePath::ComputePath"), kErrPathUnspecified, "%s", kText97000);
        accepted = false;
    }
    else if (rf == XJIFSTraverser::kFailed && rg == XJIFSTraverser::kFailed)
    {
        bool gapCheck;
        const int code = MapWalkerErrors(f->GetErrorCode(false), g->GetErrorCode(false), gapCheck);
        SetError(XJ_ERROR_LOCATION("XJSurfacePath::ComputePath"), code, "%s", TextOf(code));
        accepted = gapCheck;
        if (gapCheck)
        {
            // Back-and-forth points go first. They would lengthen the paths, and with them the
            // allowed gap, and put the ends in the wrong place.
            f->RemoveCycle();
            g->RemoveCycle();
            const float lf = f->GetPathLength(), lg = g->GetPathLength();
            const int nf = f->GetNumPoints(), ng = g->GetNumPoints();
            if (nf == 0)
                accepted = false;
            else
            {
                // Both records end where the walkers came closest, since the second still runs
                // backwards. If the second has no points, the infinite gap rejects the pair.
                const float gap =
                    ng == 0 ? INFINITY
                            : XJVector::Distance(f->m_points[nf - 1], g->m_points[ng - 1]);
                // The negated comparison also rejects a gap that is not a number.
                if (!(gap <= kGapFactor * (lf + lg)))
                {
                    SetError(XJ_ERROR_LOCATION("XJSurfacePath::ComputePath"), kErrPathGapTooLarge, "%s",
                             kText97007);
                    accepted = false;
                }
            }
        }
    }
    if (!accepted)
    {
        delete f;
        delete g;
        return false;
    }
    // From here on AddTraverser owns f. If it fails, f is already deleted and only g is left to
    // free.
    const bool added = AddTraverser(f);
    if (!added)
    {
        delete g;
        return false;
    }
    return AddTraverser(g);
}

// Computes the whole path: walks each pair, turns the second half of each round so that all
// records run from the first way point to the last, removes doubled points at the joints, and then
// fills the samples and stamps. It expects the way points to be valid for the frames as they are;
// Refresh and SetupFromSelection see to that.
bool XJSurfacePath::ComputePath()
{
    using namespace XJSurfacePathImpl;
    if (m_wayPoints.GetNumItems() < 2)
        return false;
    ClearPath();
    for (int i = 0; i + 1 < m_wayPoints.GetNumItems(); ++i)
    {
        if (!ComputePair(i))
        {
            // No half path is left behind.
            ClearPath();
            return false;
        }
    }
    for (int i = 0; i < m_traversers.GetNumItems(); ++i)
    {
        if (m_traversers[i]->m_bReverse)
            m_traversers[i]->Reverse();
    }
    for (int i = 0; i < m_traversers.GetNumItems(); ++i)
    {
        XJIFSTraverser* t = m_traversers[i];
        const XJIFSTraverser* u =
            i + 1 < m_traversers.GetNumItems() ? m_traversers[i + 1] : nullptr;
        const int last = t->GetNumPoints() - 1;
        // Two walkers that met, or two pairs that share a way point, both recorded that place. It
        // is dropped from the earlier one if the part, node or edge, and position agree. Walkers
        // of 5 and 4 points that meet at a node thus give 8. On different parts both points stay,
        // as each reads its values from its own part.
        if (u && last >= 0 && u->GetNumPoints() > 0 && t->m_pPart && u->m_pPart &&
            t->m_pPart->GetPartIdentity().partID == u->m_pPart->GetPartIdentity().partID &&
            t->m_nodes[last] == u->m_nodes[0] && SameEdge(t->m_edges, last, u->m_edges, 0) &&
            XJPointsNearlyEqual(t->m_points[last], u->m_points[0], kJoin))
            t->PopPoint();
        // Appended after the removal above; otherwise the path would hold the shared point twice.
        if (!m_pathPoints.AddGrow(t->m_points))
        {
            ClearPath();
            return SetAllocError(XJ_ERROR_LOCATION("XJSurfacePath::ComputePath"));
        }
    }
    int kept = 0;
    // Removing a joint can empty a walker of one point. Those are deleted and the rest moved up in
    // place, because ResamplePath reads the first point of the first walker without asking.
    for (int i = 0; i < m_traversers.GetNumItems(); ++i)
    {
        if (m_traversers[i]->GetNumPoints() > 0)
            m_traversers[kept++] = m_traversers[i];
        else
            delete m_traversers[i];
    }
    m_traversers.SetSize(kept);
    // Needs the final list of walkers: samples refer to them by index.
    UpdateSamples();
    StampFrames();
    GetErrorCode(true);
    return true;
}

// Notes which generation of parts each way point's frame had when the path was walked. IsCurrent
// compares against this. A missing frame is stored as 0 to keep one stamp per way point.
void XJSurfacePath::StampFrames()
{
    const XJFrameSet* frameSet = m_frameSet.Get();
    m_frameStamps.clear();
    m_bOnDerivedParts = false;
    for (int i = 0; i < m_wayPoints.GetNumItems(); ++i)
    {
        const XJSelectItem& item = m_wayPoints[i];
        const XJFrame* frame = frameSet ? frameSet->GetFrame(item.m_frame.first) : nullptr;
        m_frameStamps.push_back(frame ? frame->GetPartsStamp() : 0);
        if (item.m_nPartType != XJ_PICK_PART_MODEL)
            m_bOnDerivedParts = true;
    }
}

// Whether the recorded path still fits the parts. A path over derived parts is reported as
// outdated each time, because those parts are computed anew without the frame's stamp being asked.
// Only cheap tests are made here, so it can run before each query.
bool XJSurfacePath::IsCurrent() const
{
    const XJFrameSet* frameSet = m_frameSet.Get();
    if (!frameSet || m_traversers.GetNumItems() == 0 || m_bOnDerivedParts ||
        m_frameStamps.size() != size_t(m_wayPoints.GetNumItems()))
        return false;
    for (int i = 0; i < m_wayPoints.GetNumItems(); ++i)
    {
        const XJFrame* frame = frameSet->GetFrame(m_wayPoints[i].m_frame.first);
        if (!frame || frame->GetPartsStamp() != m_frameStamps[size_t(i)])
            return false;
    }
    // The parts are the ones walked on; a part may still have been given
    // other nodes or polygons in place, and the record must fit them.
    for (int t = 0; t < m_traversers.GetNumItems(); ++t)
    {
        const XJIFSTraverser* traverser = m_traversers[t];
        const XJPart* part = traverser->m_pPart;
        const XJPartIFS* partIFS = part ? part->GetPartIFS() : nullptr;
        const XJIFS* faceSet = partIFS ? partIFS->GetIFS() : nullptr;
        const XJNodes* nodes = part ? XJDisplayNodes::GetNodes(part->GetDisplayNodes(nullptr)) : nullptr;
        if (!faceSet || !nodes)
            return false;
        const int numNodes = nodes->GetNumNodes(), numPolygons = faceSet->GetNumPolygons();
        // Only the upper limit is tested; the -1 of points without a node or edge passes.
        for (int k = 0; k < traverser->m_nodes.GetNumItems(); ++k)
            if (traverser->m_nodes[k] >= numNodes)
                return false;
        for (int k = 0; k < traverser->m_edges.GetNumItems(); ++k)
            if (traverser->m_edges[k] >= numNodes)
                return false;
        for (int k = 0; k < traverser->m_faces.GetNumItems(); ++k)
            if (traverser->m_faces[k] >= numPolygons)
                return false;
    }
    return true;
}

// Makes the path usable before values are read. An up-to-date path is left alone; otherwise the
// frames, the derived objects and the way points are found again, in this order since each step
// looks in the result of the one before, and the path is walked anew. The result is false when
// there is no path afterwards.
bool XJSurfacePath::Refresh()
{
    using namespace XJSurfacePathImpl;
    if (m_iSelectionType == 0 || m_wayPoints.GetNumItems() < 2)
        return false;
    // Walkers handed in by AddTraverser, not walked here, are the caller's
    // to answer for.
    if (IsCurrent() || (m_frameStamps.empty() && m_traversers.GetNumItems() > 0))
        return true;
    XJFrameSet* frameSet = m_frameSet.Get();
    if (!frameSet)
    {
        ClearPath();
        return SetError(XJ_ERROR_LOCATION("XJSurfacePath::ComputePath"), kErrInconsistentData, "%s",
                        kTextNoFrameSet);
    }
    // A way point stays in the frame it was picked in, by that frame's id,
    // when the frames are made again in another order.
    for (int i = 0; i < m_wayPoints.GetNumItems(); ++i)
    {
        XJSelectItem& item = m_wayPoints[i];
        // An unknown frame id leaves the old index, and the way point is then tried in whatever
        // frame stands there.
        const int index = frameSet->FindFrameIndex(item.m_frame.second);
        if (index >= 0)
            item.m_frame.first = index;
    }
    UpdateDerivedObjects(*frameSet);
    if (!FindWayPointsAgain(*frameSet))
    {
        ClearPath();
        return false;
    }
    return ComputePath();
}

// The result says whether the setting changed, not whether sampling worked. The path itself stays;
// only the samples are made again.
bool XJSurfacePath::SetSamplingEnabled(bool enabled)
{
    if (enabled == m_bSamplingEnabled)
        return false;
    m_bSamplingEnabled = enabled;
    UpdateSamples();
    return true;
}

// Any count up to 2, negative ones included, asks ResamplePath to choose the number itself.
bool XJSurfacePath::SetNumSamples(int n)
{
    if (n == m_iNumSamples)
        return false;
    m_iNumSamples = n;
    UpdateSamples();
    return true;
}

// Unlike the sampling switches this moves the ends of the walks, so the path is computed again.
// The result is that of the computation: false for no change, for nothing to compute, and for a
// failed path. The new setting is kept in each case where it differs.
bool XJSurfacePath::SetUseIntersectionPoints(bool use)
{
    if (use == m_bUseIntersectionPoints)
        return false;
    m_bUseIntersectionPoints = use;
    XJFrameSet* frameSet = m_frameSet.Get();
    if (!frameSet || m_wayPoints.GetNumItems() < 1 || m_iSelectionType == 0)
        return false;
    return SetupFromSelection(frameSet, m_iSelectionType, m_wayPoints, true);
}

void XJSurfacePath::UpdateSamples()
{
    if (m_bSamplingEnabled)
    {
        ResamplePath();
        return;
    }
    // Without sampling the path's own points serve as samples. They are unevenly spaced, which the
    // spacing of -1 tells the reader.
    m_samplePoints = m_pathPoints;
    m_dSampleSpacing = -1.0;
}

// The four arrays run in parallel. A sample is stored with the walker and point that begin its
// segment and its place on that segment from 0 to 1; ValuesOnSamples needs these to find the faces
// around it.
bool XJSurfacePath::AddSample(const XJVector& point, int traverser, int pointIndex, float parameter)
{
    return m_samplePoints.SetGrow(m_samplePoints.GetNumItems(), point) &&
           m_sampleTraversers.Add(traverser) && m_samplePointIndices.Add(pointIndex) &&
           m_sampleParameters.SetGrow(m_sampleParameters.GetNumItems(), parameter);
}

// Places evenly spaced samples along the path. A first pass over the segments measures the length,
// a second one sets a sample each time another spacing has been covered, and the last sample is
// put exactly on the path's end.
void XJSurfacePath::ResamplePath()
{
    using namespace XJSurfacePathImpl;
    m_samplePoints.Remove(0, m_samplePoints.GetNumItems());
    m_sampleTraversers.Remove(0, m_sampleTraversers.GetNumItems());
    m_samplePointIndices.Remove(0, m_samplePointIndices.GetNumItems());
    m_sampleParameters.Remove(0, m_sampleParameters.GetNumItems());
    const int numTraversers = m_traversers.GetNumItems();
    if (numTraversers == 0)
        return;
    // The polyline's segments: from (traverser, point) to the next point.
    struct Segment
    {
        int traverser, point;
        XJVector from, to;
    };
    auto forEachSegment = [&](auto&& visit)
    {
        const XJIFSTraverser* previous = nullptr;
        for (int i = 0; i < numTraversers; ++i)
        {
            const XJIFSTraverser* t = m_traversers[i];
            // The jump from one walker's end to the next one's start is a segment too and belongs
            // to the earlier walker's last point. Left out, samples would be missing across a gap
            // or between parts.
            if (previous && t->GetNumPoints() > 0)
                visit(Segment{i - 1, previous->GetNumPoints() - 1,
                              previous->m_points[previous->GetNumPoints() - 1], t->m_points[0]});
            for (int j = 1; j < t->GetNumPoints(); ++j)
                visit(Segment{i, j - 1, t->m_points[j - 1], t->m_points[j]});
            previous = t;
        }
    };
    double total = 0.0;
    double shortest = DBL_MAX;
    forEachSegment(
        [&](const Segment& s)
        {
            const double b = XJVector::Distance(s.from, s.to);
            total += b;
            // Segments of no length are ignored here; one would make the chosen count below
            // infinite.
            if (b > 0.0 && b < shortest)
                shortest = b;
        });
    // The spacing becomes half the shortest segment, so that each segment gets a sample. Segments
    // of 1, 2 and 1 give 4 / 0.5 = 8 intervals and 9 samples. The limit of 1e9 keeps the
    // conversion to int in range when a segment is tiny.
    int n = m_iNumSamples;
    if (n <= 2)
        n = total > 0.0 ? int(std::floor(std::min(total / (0.5 * shortest), 1e9))) + 1 : 2;
    if (n > kSampleLimit)
        n = kSampleLimit;
    // A path of no length, or a count below 2, would divide by zero: every
    // sample then lies at the start.
    if (n < 2)
        n = 2;
    m_dSampleSpacing = total > 0.0 ? total / double(n - 1) : 0.0;
    m_samplePoints.SetSize(n);
    m_sampleTraversers.SetSize(n);
    m_samplePointIndices.SetSize(n);
    m_sampleParameters.SetSize(n);
    const XJVector first = m_traversers[0]->m_points[0];
    bool ok = AddSample(first, 0, 0, 0.0f);
    if (total > 0.0)
    {
        // The distance covered since the last sample when a segment begins. Example with spacing 3
        // and segments of 4 and 5: the first gets a sample at 3/4 and leaves a carry of 1; the
        // second gets samples at (3 - 1)/5 = 0.4 and (6 - 1)/5 = 1.
        double carry = 0.0;
        forEachSegment(
            [&](const Segment& s)
            {
                const double b = XJVector::Distance(s.from, s.to);
                const double d = b + carry;
                const int k = int(std::floor(d / m_dSampleSpacing));
                for (int l = 1; l <= k && ok; ++l)
                {
                    double t = b > 0.0 ? (l * m_dSampleSpacing - carry) / b : 0.0;
                    // Rounding can put a sample slightly outside its segment; it is held at the
                    // end.
                    t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
                    const XJVector p(float(s.from.x + t * (s.to.x - s.from.x)),
                                     float(s.from.y + t * (s.to.y - s.from.y)),
                                     float(s.from.z + t * (s.to.z - s.from.z)));
                    ok = AddSample(p, s.traverser, s.point, float(t));
                }
                // A segment too short for a sample adds its length to the carry for the next one.
                carry = k > 0 ? std::max(0.0, d - k * m_dSampleSpacing) : d;
            });
    }
    else
    {
        // All points coincide, so the samples between the first and the last are copies of the
        // first. The count stays as asked.
        for (int l = 1; l < n - 1 && ok; ++l)
            ok = AddSample(first, 0, 0, 0.0f);
    }
    // The final sample: the path's last point, on the segment ending there.
    const XJIFSTraverser* z = m_traversers[numTraversers - 1];
    // The last sample belongs to the segment that ends at the last point. If the last walker has a
    // single point, that segment is the jump from the walker before it; if it is also the only
    // walker, there is no segment and point 0 is used.
    int lastTraverser = numTraversers - 1;
    int lastPoint = z->GetNumPoints() - 2;
    if (z->GetNumPoints() < 2)
    {
        lastTraverser = numTraversers > 1 ? numTraversers - 2 : numTraversers - 1;
        lastPoint = m_traversers[lastTraverser]->GetNumPoints() - 1;
        if (lastTraverser == numTraversers - 1)
            lastPoint = 0;
    }
    const XJVector last = z->m_points[z->GetNumPoints() - 1];
    // Rounding decides whether the loop produced the sample at the very end or stopped one short.
    // It is added in one case and overwritten in the other, so both give n samples with an exact
    // end.
    const int emitted = m_samplePoints.GetNumItems();
    if (ok && emitted == n - 1)
        ok = AddSample(last, lastTraverser, lastPoint, 1.0f);
    else if (ok && emitted == n)
    {
        m_samplePoints[n - 1] = last;
        m_sampleTraversers[n - 1] = lastTraverser;
        m_samplePointIndices[n - 1] = lastPoint;
        m_sampleParameters[n - 1] = 1.0f;
    }
    if (!ok)
    {
        m_samplePoints.Remove(0, m_samplePoints.GetNumItems());
        SetAllocError(XJ_ERROR_LOCATION("XJSurfacePath::ResamplePath"));
    }
}

// ---------------------------------------------------------------------------
// Values along the path

namespace XJSurfacePathImpl
{
// Samples this close to either end of their segment take the values of the recorded point there
// instead of being interpolated.
const float kAtStart = 1e-5f;
const float kAtEnd = 0.99999f;
// Weights whose sum is not above this cannot be scaled to 1; the face weights are then set to 0.
const double kFaceWeightFloor = 1e-30;

const char* const kText97006 =
    "Scalars could not be gathered for a surface path:\n\nElement connectivity information is "
    "not available locally.\nIf you are running a remote visualization session, restart it "
    "using the \"Database\" mode.";
const char* const kTextFaces = "Length plot of element surface results is not supported";
const char* const kTextFaceNodes = "Length plot of element surface node results is not supported";
const char* const kTextNoResult = "The result is not defined for the part";

// Items with their weights, and how many each point has.
struct ItemList
{
    XJItemIDRecordArray items;
    XJFloatArray weights;
    XJIntArray counts;
    bool ok = true;

    void Add(const XJItemIDRecord& r, float w)
    {
        ok = ok && items.SetAt(items.GetNumItems(), r) && weights.SetGrow(weights.GetNumItems(), w);
    }
    // Scales everything from the given index to the end, so it must be called before items of
    // another point are added.
    void Scale(int from, float factor)
    {
        for (int i = from; i < weights.GetNumItems(); ++i)
            weights[i] *= factor;
    }
};

int PartID(const XJPart& part)
{
    return part.GetPartIdentity().partID;
}

const XJNodes* PartNodes(const XJPart& part)
{
    return XJDisplayNodes::GetNodes(part.GetDisplayNodes(nullptr));
}

XJItemIDRecord NodeRecord(const XJPart& part, int node)
{
    XJItemIDRecord r;
    r.part = XJIntPair(-1, PartID(part));
    const XJNodes* nodes = PartNodes(part);
    r.item = XJIntPair(node, nodes && nodes->IsValidIndex(node) ? nodes->GetID(node) : -1);
    // Display nodes made from a file's part carry no IDs: the part's own
    // nodes do, and a record without one finds no value in the file.
    if (r.item.second < 0)
        if (const XJDataFEMPart* data = part.GetDataFEMPart())
            if (const XJNodes* own = data->GetNodes())
                if (own->IsValidIndex(node))
                    r.item.second = own->GetID(node);
    return r;
}

// The node's first position among the element's nodes; 255 when absent.
uint8_t ElementNodePosition(const XJPart& part, int element, int node)
{
    const XJDataFEMPart* data = part.GetDataFEMPart();
    const XJDataFEMElements* elements = data ? data->GetElements() : nullptr;
    if (!elements || element < 0 || element >= elements->GetNumElements())
        return 255;
    const int* nodes = elements->GetElementNodes(element);
    const int n = elements->GetNumElementNodes(element);
    for (int k = 0; k < n && k < 255; ++k)
    {
        if (nodes[k] == node)
            return uint8_t(k);
    }
    return 255;
}

XJItemIDRecord ElementRecord(const XJPart& part, int element, uint8_t subItem)
{
    XJItemIDRecord r;
    r.part = XJIntPair(-1, PartID(part));
    r.item = XJIntPair(element, part.GetElementID(element, false));
    r.subItem = subItem;
    return r;
}

int AddNodeItem(const XJPart& part, int node, ItemList& list)
{
    list.Add(NodeRecord(part, node), 1.0f);
    return 1;
}

int AddElementItem(const XJPart& part, int polygon, ItemList& list)
{
    list.Add(ElementRecord(part, part.GetPolygonElement(polygon), 255), 1.0f);
    return 1;
}

// Where the point lies between the edge's ends, 0 at a and 1 at b.
float EdgeParameter(const XJPart& part, int a, int b, const XJVector& point)
{
    XJVector pa, pb;
    if (!NodePoint(part, a, pa) || !NodePoint(part, b, pb))
        return 0.0f;
    const float length = XJVector::Distance(pb, pa);
    return length > 0.0f ? XJVector::Distance(point, pa) / length : 0.0f;
}

// Linear interpolation along the edge: a quarter of the way from a to b, the weights are 0.75 and
// 0.25.
int AddEdgeNodeItems(const XJPart& part, int a, int b, const XJVector& point, ItemList& list)
{
    const float t = EdgeParameter(part, a, b, point);
    list.Add(NodeRecord(part, a), 1.0f - t);
    list.Add(NodeRecord(part, b), t);
    return 2;
}

// An element-node result has its own value at the node in each element around it; they are
// averaged with equal weights. The elements come from the recorded faces, so an element with two
// faces at the node counts twice.
int AddElementNodeItems(const XJPart& part, int node, const int* elements, int count,
                        ItemList& list)
{
    for (int i = 0; i < count; ++i)
        list.Add(ElementRecord(part, elements[i], ElementNodePosition(part, elements[i], node)),
                 1.0f / float(count));
    return count;
}

// Averages over the elements at each end and then interpolates between the ends. With two elements
// and t = 0.25 the weights are 0.375 twice for a and 0.125 twice for b, 1 in total. Each Scale
// must follow directly on the group it is meant for.
int AddEdgeElementNodeItems(const XJPart& part, int a, int b, const int* elements, int count,
                            const XJVector& point, ItemList& list)
{
    const float t = EdgeParameter(part, a, b, point);
    int first = list.weights.GetNumItems();
    int n = AddElementNodeItems(part, a, elements, count, list);
    list.Scale(first, 1.0f - t);
    first = list.weights.GetNumItems();
    n += AddElementNodeItems(part, b, elements, count, list);
    list.Scale(first, t);
    return n;
}

// Interpolates inside a polygon from its corners, either from node values or from the values the
// polygon's element has at those nodes. If the weights cannot be computed, no items are added, and
// WeightedSums gives 0 for that point.
int AddFaceItems(const XJPart& part, int polygon, const XJVector& point, bool elementNodes,
                 ItemList& list)
{
    XJFloatArray weights;
    const XJPartIFS* partIFS = part.GetPartIFS();
    const XJIFS* faceSet = partIFS ? partIFS->GetIFS() : nullptr;
    if (!faceSet || !XJComputeFaceWeights(point, part, polygon, weights))
        return 0;
    const int* nodes = faceSet->GetPolygonNodes(polygon);
    const int element = part.GetPolygonElement(polygon);
    for (int k = 0; k < weights.GetNumItems(); ++k)
        list.Add(elementNodes
                     ? ElementRecord(part, element, ElementNodePosition(part, element, nodes[k]))
                     : NodeRecord(part, nodes[k]),
                 weights[k]);
    return weights.GetNumItems();
}

// A recorded point of a traverser.
struct PathPoint
{
    const XJIFSTraverser* t = nullptr;
    int i = -1;

    const XJPart& Part() const { return *t->m_pPart; }
    bool IsNode() const { return t->IsNodePoint(i); }
    bool IsEdge() const { return t->IsEdgePoint(i); }
    int Node() const { return t->m_nodes[i]; }
    int EdgeEnd(int k) const { return t->m_edges[2 * i + k]; }
    int NumFaces() const { return t->m_faceCounts[i]; }
    int Face(int k) const { return t->m_faces[t->m_faceOffsets[i] + k]; }
    // The elements have the same offset as the faces, so this run has NumFaces entries, one for
    // each face in order.
    const int* Elements() const { return t->m_elements.GetData() + t->m_faceOffsets[i]; }
    const XJVector& Position() const { return t->m_points[i]; }
    bool HasFace(int polygon) const
    {
        for (int k = 0; k < NumFaces(); ++k)
        {
            if (Face(k) == polygon)
                return true;
        }
        return false;
    }
};

// The node builders by point kind: node, edge ends, or face corners.
int NodeItems(const PathPoint& p, ItemList& list)
{
    if (p.IsNode())
        return AddNodeItem(p.Part(), p.Node(), list);
    if (p.IsEdge())
        return AddEdgeNodeItems(p.Part(), p.EdgeEnd(0), p.EdgeEnd(1), p.Position(), list);
    return p.NumFaces() > 0 ? AddFaceItems(p.Part(), p.Face(0), p.Position(), false, list) : 0;
}

int ElementNodeItems(const PathPoint& p, ItemList& list)
{
    if (p.IsNode())
        return AddElementNodeItems(p.Part(), p.Node(), p.Elements(), p.NumFaces(), list);
    if (p.IsEdge())
        return AddEdgeElementNodeItems(p.Part(), p.EdgeEnd(0), p.EdgeEnd(1), p.Elements(),
                                       p.NumFaces(), p.Position(), list);
    return p.NumFaces() > 0 ? AddFaceItems(p.Part(), p.Face(0), p.Position(), true, list) : 0;
}

// One element item per distinct element of the listed polygons (the first
// polygon of each), weighted equally.
int ElementItemsOf(const XJPart& part, const XJIntArray& polygons, ItemList& list)
{
    XJIntArray seen;
    const int first = list.weights.GetNumItems();
    for (int k = 0; k < polygons.GetNumItems(); ++k)
    {
        const int element = part.GetPolygonElement(polygons[k]);
        if (seen.Find(element) >= 0)
            continue;
        seen.Add(element);
        AddElementItem(part, polygons[k], list);
    }
    const int n = list.weights.GetNumItems() - first;
    if (n > 0)
        list.Scale(first, 1.0f / float(n));
    return n;
}

int ElementItems(const PathPoint& p, ItemList& list)
{
    XJIntArray polygons;
    for (int k = 0; k < p.NumFaces(); ++k)
        polygons.Add(p.Face(k));
    return ElementItemsOf(p.Part(), polygons, list);
}

// The polygon a sample between two points lies in: the last polygon of a
// that b also has (same part), else a's first.
int CommonPolygon(const PathPoint& a, const PathPoint& b)
{
    if (PartID(a.Part()) == PartID(b.Part()))
    {
        for (int k = a.NumFaces() - 1; k >= 0; --k)
        {
            if (b.HasFace(a.Face(k)))
                return a.Face(k);
        }
    }
    return a.NumFaces() > 0 ? a.Face(0) : -1;
}

bool SameIdentity(const XJPart& a, const XJPart& b)
{
    const XJIdQuad& x = a.GetPartIdentity();
    const XJIdQuad& y = b.GetPartIdentity();
    return x.geometryID == y.geometryID && x.partID == y.partID && x.modelID == y.modelID &&
           x.stateID == y.stateID;
}

// Fills the part of a query that is the same for all items: one result, one state, the mapping,
// and the part's model and geometry. The items are set later by QueryInterfaceValues.
void MakeSpec(const XJDatabase& database, const XJPart& part, const XJResultID& result, int stateID,
              int mapping, XJFEMQuerySpec& spec)
{
    spec.m_aiResultIDs.Add(result.resultID);
    spec.m_iResultSectionID = result.secondID;
    spec.m_aiStateIDs.Add(stateID);
    spec.m_iMapping = mapping;
    spec.m_iDimension = 1;
    const XJIdQuad& identity = part.GetPartIdentity();
    spec.m_iFEMModelID = identity.modelID;
    spec.SetGeometry(database.FindLoadedGeometry(identity.geometryID));
}

// The weighted sums, one per point.
bool WeightedSums(const ItemList& list, const XJFloatArray& values, XJFloatArray& sums)
{
    int item = 0;
    for (int p = 0; p < list.counts.GetNumItems(); ++p)
    {
        double sum = 0.0;
        for (int k = 0; k < list.counts[p]; ++k, ++item)
            sum += double(list.weights[item]) * values[item];
        if (!sums.SetGrow(sums.GetNumItems(), float(sum)))
            return false;
    }
    return true;
}
} // namespace XJSurfacePathImpl

bool XJComputeFaceWeights(const XJVector& point, const XJPart& part, int polygon,
                          XJFloatArray& weights)
{
    using namespace XJSurfacePathImpl;
    // Weights for interpolating in a polygon with any number of corners: for each corner, the
    // cotangents of the angles between the way to the point and the two edges there, over the
    // squared distance, then scaled to a sum of 1. At the centre of a unit square each angle is 45
    // degrees, so each corner has (1 + 1) / 0.5 = 4 and a weight of 0.25.
    weights.Remove(0, weights.GetNumItems());
    const XJPartIFS* partIFS = part.GetPartIFS();
    const XJIFS* faceSet = partIFS ? partIFS->GetIFS() : nullptr;
    if (!faceSet || polygon < 0 || polygon >= faceSet->GetNumPolygons())
        return false;
    const int n = faceSet->GetPolygonNodeCount(polygon);
    const int* nodes = faceSet->GetPolygonNodes(polygon);
    std::vector<XJVector> v(size_t(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i)
    {
        if (!NodePoint(part, nodes[i], v[size_t(i)]))
            return false;
    }
    // cot of the angle between a and b: (a . b) / |a x b|.
    auto cot = [](const XJVector& a, const XJVector& b)
    { return double(a.Dot(b)) / double(a.Cross(b).GetLength()); };
    std::vector<double> w(size_t(n > 0 ? n : 0));
    double total = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const XJVector& vi = v[size_t(i)];
        const XJVector x = point - vi;
        const XJVector prev = v[size_t((i + n - 1) % n)] - vi;
        const XJVector next = v[size_t((i + 1) % n)] - vi;
        const double d2 = double(x.GetLengthSquared());
        w[size_t(i)] = (cot(x, prev) + cot(x, next)) / d2;
        total += w[size_t(i)];
    }
    // On a corner or exactly on an edge a cross product is zero and the total is not finite. All
    // weights are then 0 while the result stays true. Recorded node and edge points do not come
    // here; the builders for nodes and edges serve them.
    const bool usable = total > kFaceWeightFloor && std::isfinite(total);
    for (int i = 0; i < n; ++i)
    {
        if (!weights.SetGrow(i, usable ? float(w[size_t(i)] / total) : 0.0f))
            return false;
    }
    return true;
}

bool XJSurfacePath::QueryInterfaceValues(XJDataInterface* dataInterface,
                                         const XJItemIDRecordArray& items, XJFEMQuerySpec& spec,
                                         XJFloatArray& values)
{
    if (!dataInterface)
        return false;
    // Neighbouring points share many nodes and elements, so each item is asked for once, and which
    // maps the full list onto the distinct one: A, B, A is asked as A, B and mapped by 0, 1, 0.
    XJItemIDRecordArray distinct;
    XJIntArray which;
    for (int i = 0; i < items.GetNumItems(); ++i)
    {
        int d = 0;
        while (d < distinct.GetNumItems() && !distinct[d].IsSameItem(items[i]))
            ++d;
        if (d == distinct.GetNumItems() && !distinct.SetAt(d, items[i]))
            return false;
        if (!which.Add(d))
            return false;
    }
    XJFEMQueryItemArray queryItems;
    if (!queryItems.SetSize(distinct.GetNumItems()))
        return false;
    for (int d = 0; d < distinct.GetNumItems(); ++d)
    {
        queryItems[d].m_part = distinct[d].part;
        queryItems[d].m_item = distinct[d].item;
        queryItems[d].m_iSubIndex = distinct[d].subItem;
    }
    spec.SetItems(queryItems);
    XJDataValueCollection collection;
    // The answer is read by position, so it has to hold exactly one value for each item asked; any
    // other number is treated as a failure.
    if (!dataInterface->Query(spec, &collection, nullptr) ||
        collection.GetNumValues() != distinct.GetNumItems())
        return false;
    values.Remove(0, values.GetNumItems());
    for (int i = 0; i < items.GetNumItems(); ++i)
    {
        const XJDataValue* v = collection.GetValue(which[i]);
        // An item without a value gets the largest float as its mark.
        if (!values.SetGrow(i, v ? v->GetScalar() : 3.4028235e38f))
            return false;
    }
    return true;
}

// Makes another part with the same cut or iso settings as the given one, but with the asked result
// mapped onto it, for reading values the drawn part does not carry. The caller owns the new part.
// Null means that it cannot be made: no generator, no database, no states, or no owner of the part
// found.
XJPart* XJSurfacePath::MakeTemporaryPart(const XJPart& part, const XJResultID& result)
{
    XJFrame* frame = part.GetFrame();
    XJFrameSet* frameSet = frame ? frame->GetFrameSet() : nullptr;
    XJFrameGenerator* generator = frameSet ? frameSet->GetFrameGenerator() : nullptr;
    XJDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    if (!generator || !database || generator->GetStateIDs().GetNumItems() == 0)
        return nullptr;
    const XJDisplayCutPlane* plane =
        part.GetPartKind() == XJPart::kCutPlane ? FindOwnerCutPlane(part, nullptr) : nullptr;
    const XJDisplayIsoSurface* iso =
        part.GetPartKind() == XJPart::kIsoSurface ? FindOwnerIsoSurface(part, nullptr) : nullptr;
    const XJDisplayCutSurface* surface =
        part.GetPartKind() == XJPart::kCutSurface ? FindOwnerCutSurface(part, nullptr) : nullptr;
    // A cut surface lies over any of the frame's element parts and is
    // resampled from all of them; planes and iso-surfaces are cut from the
    // one part they came from.
    XJPart* source = frame->FindPart(part.GetPartIdentity());
    if (!surface && (!source || source == &part || (!plane && !iso)))
        return nullptr;

    // The asked result of the generator's first state, for its models.
    XJResultIDArray scalars;
    if (!scalars.Add(result))
        return nullptr;
    XJDataStateLoadSpec request;
    request.m_pModelIDs = &generator->GetFEMModelIDs();
    request.m_pScalarResultIDs = &scalars;
    // The result has to be in the database before the new part is made, since mapping it reads the
    // values from there.
    if (!database->AddState(generator->GetStateIDs()[0], request, false, nullptr))
        return nullptr;

    XJPart* made = nullptr;
    if (surface)
    {
        XJCutSurface settings;
        // The settings are copied before the result is changed; the plane the user sees keeps its
        // own result.
        settings.CopyFrom(surface->GetCutSurface());
        settings.SetMappedScalarResultID(result);
        std::unique_ptr<XJPart> resampled;
        if (XJMakeCutSurfacePart(*frame, settings, part.GetID(), resampled))
            made = resampled.release();
    }
    else if (plane)
    {
        XJCutPlane settings;
        settings.CopyFrom(plane->GetCutPlane());
        settings.SetMappedScalarResultID(result);
        made = source->CreateCutPlanePart(settings);
    }
    else
    {
        XJIsoSurface settings;
        settings.CopyFrom(iso->GetIsoSurface());
        settings.SetMappedScalarResultID(result);
        made = source->CreateIsoSurfacePart(settings);
    }
    if (made)
        made->SetFrame(frame);
    return made;
}

// Values on derived parts. Element values come from the database, since a cut face still knows the
// element it was cut from. Node values cannot, because the nodes of a cut do not exist there; they
// are read from the scalar result mapped onto the part.
bool XJSurfacePath::QueryScalarsHelper(const XJPart& part, const XJItemIDRecordArray& items,
                                       XJFEMQuerySpec& spec, XJFloatArray& values)
{
    using namespace XJSurfacePathImpl;
    values.Remove(0, values.GetNumItems());
    switch (spec.m_iMapping)
    {
    case 2:
    {
        const XJFrameSet* frameSet = m_frameSet.Get();
        XJDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
        return QueryInterfaceValues(database ? database->GetInterface() : nullptr, items, spec,
                                    values);
    }
    case 1:
    {
        if (spec.m_aiResultIDs.GetNumItems() == 0)
            return SetError(XJ_ERROR_LOCATION("XJSurfacePath::QueryScalarsHelper"),
                            kErrInconsistentData, "%s", kTextNoResult);
        const XJResultID asked(spec.m_aiResultIDs[0], spec.m_iResultSectionID);
        // Returns the part's mapped result only if it is the one asked for, in both ids; otherwise
        // null.
        const auto maps = [&](const XJPart* p)
        {
            const XJPartScalarResult* r = p ? p->GetScalarResult() : nullptr;
            return r && r->GetResultID().resultID == asked.resultID &&
                           r->GetResultID().secondID == asked.secondID
                       ? r
                       : nullptr;
        };
        const XJPartScalarResult* result = maps(&part);
        // Only node values read the part itself, so only they need another
        // part made for another result; it lives for this call. An
        // iso-surface without the mapped values maps its iso result: that
        // is not the one asked for.
        std::unique_ptr<XJPart> temporary(result ? nullptr : MakeTemporaryPart(part, asked));
        if (temporary)
            result = maps(temporary.get());
        const XJDataPartScalarResult* data = result ? result->GetDataPartResult() : nullptr;
        // A cut surface resamples a result that no part of the frame holds
        // into no values at all: it is not defined there either.
        if (!data || data->GetNumResults() == 0)
            return SetError(XJ_ERROR_LOCATION("XJSurfacePath::QueryScalarsHelper"),
                            kErrInconsistentData, "%s", kTextNoResult);
        for (int i = 0; i < items.GetNumItems(); ++i)
        {
            // Read by node index. The indices come from the original part, so a temporary part has
            // to number its nodes the same way, which is why it is made from the same settings.
            if (!values.SetGrow(i, data->GetNodeValue(items[i].item.first)))
                return false;
        }
        return true;
    }
    default:
        // Element-node values of a derived part are never gathered: an empty
        // answer would leave the weighted sums reading nothing.
        return false;
    }
}

// The values of the path as it is shown: at the samples when sampling is on, else at the path's
// own points. Like the two functions below it refreshes the path first, so the indices fit the
// parts there are now. Pass empty arrays: values at path points are appended, values at samples
// replace the contents.
bool XJSurfacePath::GetScalarsOnPath(const XJResultID& result, int stateID, XJFloatArray& distances,
                                     XJFloatArray& values)
{
    if (!Refresh())
        return false;
    if (m_bSamplingEnabled)
        return ValuesOnSamples(result, stateID, distances, values);
    return ValuesOnPath(result, stateID, distances, values);
}

bool XJSurfacePath::InterpolateScalarsOnPath(const XJResultID& result, int stateID,
                                             XJFloatArray& distances, XJFloatArray& values)
{
    return Refresh() && ValuesOnPath(result, stateID, distances, values);
}

bool XJSurfacePath::InterpolateScalarsOnSamples(const XJResultID& result, int stateID,
                                                XJFloatArray& distances, XJFloatArray& values)
{
    return Refresh() && ValuesOnSamples(result, stateID, distances, values);
}

namespace XJSurfacePathImpl
{
// The database, its interface and the result's mapping; 0 when missing.
int FindMapping(const XJFrameSet* frameSet, const XJResultID& result, XJDatabase*& database)
{
    database = frameSet ? frameSet->GetDatabase() : nullptr;
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!meta || !database->GetInterface())
        return 0;
    // Matched by the result id alone; the second id does not change the mapping.
    for (int i = 0; i < meta->m_apScalarInfo.GetNumItems(); ++i)
    {
        const XJDataResultInfo* info = meta->m_apScalarInfo[i];
        if (info && info->m_iID == result.resultID)
            return info->m_mappingType;
    }
    return 0;
}
} // namespace XJSurfacePathImpl

// Element-node values need the element's node list to say which of its values belongs to a node. A
// part with data but no elements is an error; a part without such data passes.
bool XJSurfacePath::RequireConnectivity()
{
    using namespace XJSurfacePathImpl;
    for (int t = 0; t < m_traversers.GetNumItems(); ++t)
    {
        const XJPart* part = m_traversers[t]->m_pPart;
        const XJDataFEMPart* data = part ? part->GetDataFEMPart() : nullptr;
        if (data && !data->GetElements())
            return SetError(XJ_ERROR_LOCATION("XJSurfacePath::InterpolateScalarsOnPath"), kErrPathNoConnectivity,
                            "%s", kText97006);
    }
    return true;
}

bool XJSurfacePath::ValuesOnPath(const XJResultID& result, int stateID, XJFloatArray& distances,
                                 XJFloatArray& values)
{
    using namespace XJSurfacePathImpl;
    XJDatabase* database = nullptr;
    const int mapping = FindMapping(m_frameSet.Get(), result, database);
    // In this code 1 stands for node values, 2 for element values and 3 for element-node values,
    // as the choice of builder below shows; 4 and 5 are refused with a message.
    if (mapping == 4 || mapping == 5)
        return SetError(XJ_ERROR_LOCATION("XJSurfacePath::InterpolateScalarsOnPath"),
                        kErrNotImplemented, "%s", mapping == 4 ? kTextFaces : kTextFaceNodes);
    // Other mappings gather nothing for the points.
    if (mapping < 1 || mapping > 3)
        return false;
    if (mapping == 3 && !RequireConnectivity())
        return false;
    XJFloatArray pointValues;
    // Each walker is queried on its own, because the geometry, the model and the way of asking
    // depend on its part.
    for (int t = 0; t < m_traversers.GetNumItems(); ++t)
    {
        const XJIFSTraverser* traverser = m_traversers[t];
        if (!traverser->m_pPart || traverser->GetNumPoints() == 0)
            continue;
        const XJPart& part = *traverser->m_pPart;
        const bool derived = part.GetPartKind() != XJPart::kFEMPart;
        // A cut or iso-surface has no element nodes of its own, so element-node results are read
        // there as the node values mapped onto it.
        const int queryMapping = mapping == 3 && derived ? 1 : mapping;
        ItemList list;
        for (int i = 0; i < traverser->GetNumPoints(); ++i)
        {
            PathPoint p;
            p.t = traverser;
            p.i = i;
            const int n = queryMapping == 1   ? NodeItems(p, list)
                          : queryMapping == 2 ? ElementItems(p, list)
                                              : ElementNodeItems(p, list);
            list.ok = list.ok && list.counts.Add(n);
        }
        if (!list.ok)
            return SetAllocError(XJ_ERROR_LOCATION("XJSurfacePath::InterpolateScalarsOnPath"));
        XJFEMQuerySpec spec;
        MakeSpec(*database, part, result, stateID, queryMapping, spec);
        XJFloatArray itemValues;
        const bool queried =
            derived ? QueryScalarsHelper(part, list.items, spec, itemValues)
                    : QueryInterfaceValues(database->GetInterface(), list.items, spec, itemValues);
        // The sizes must agree, or WeightedSums would read past the end or pair weights with the
        // wrong items.
        if (!queried || itemValues.GetNumItems() != list.items.GetNumItems() ||
            !WeightedSums(list, itemValues, pointValues))
            return false;
    }
    // Distances along the points, the jumps between traversers included.
    XJVector previous;
    bool first = true;
    double distance = 0.0;
    int v = 0;
    for (int t = 0; t < m_traversers.GetNumItems(); ++t)
    {
        const XJIFSTraverser* traverser = m_traversers[t];
        if (!traverser->m_pPart)
            continue;
        for (int i = 0; i < traverser->GetNumPoints(); ++i, ++v)
        {
            const XJVector& p = traverser->m_points[i];
            if (!first)
                distance += XJVector::Distance(previous, p);
            first = false;
            previous = p;
            if (!distances.SetGrow(distances.GetNumItems(), float(distance)) ||
                !values.SetGrow(values.GetNumItems(), pointValues[v]))
                return SetAllocError(XJ_ERROR_LOCATION("XJSurfacePath::InterpolateScalarsOnPath"));
        }
    }
    return true;
}

bool XJSurfacePath::ValuesOnSamples(const XJResultID& result, int stateID, XJFloatArray& distances,
                                    XJFloatArray& values)
{
    using namespace XJSurfacePathImpl;
    // Zero as long as the path has not been sampled; there is then nothing to ask for.
    const int numSamples = m_sampleTraversers.GetNumItems();
    if (numSamples == 0 || m_traversers.GetNumItems() == 0)
        return false;
    XJDatabase* database = nullptr;
    const int mapping = FindMapping(m_frameSet.Get(), result, database);
    if (mapping == 0)
        return false;
    // The unsampled path refuses these; so does this.
    if (mapping == 4 || mapping == 5)
        return SetError(XJ_ERROR_LOCATION("XJSurfacePath::InterpolateScalarsOnPath"),
                        kErrNotImplemented, "%s", mapping == 4 ? kTextFaces : kTextFaceNodes);
    if (mapping != 1 && mapping != 2 && mapping != 3)
        return true;
    // Element-node items of a part without elements would be asked with no
    // node position: refused here as on the unsampled path.
    if (mapping == 3 && !RequireConnectivity())
        return false;
    // Node values on derived parts come from the part and not from the database, and samples are
    // asked from the database in one query. So if any walker runs over a derived part, the values
    // at the path's own points are returned instead.
    if (mapping != 2)
    {
        for (int t = 0; t < m_traversers.GetNumItems(); ++t)
        {
            const XJPart* part = m_traversers[t]->m_pPart;
            if (part && part->GetPartKind() != XJPart::kFEMPart)
            {
                // Emptied first, because ValuesOnPath appends.
                distances.Remove(0, distances.GetNumItems());
                values.Remove(0, values.GetNumItems());
                return ValuesOnPath(result, stateID, distances, values);
            }
        }
    }
    ItemList list;
    for (int l = 0; l < numSamples; ++l)
    {
        PathPoint a, b;
        a.t = m_traversers[m_sampleTraversers[l]];
        a.i = m_samplePointIndices[l];
        // b is the point that ends the sample's segment: the next one of the same walker, or the
        // first one of the next walker when the segment is a jump. At the very end of the path
        // there is none, and a stands for both.
        if (a.i + 1 < a.t->GetNumPoints())
        {
            b.t = a.t;
            b.i = a.i + 1;
        }
        else if (m_sampleTraversers[l] + 1 < m_traversers.GetNumItems())
        {
            b.t = m_traversers[m_sampleTraversers[l] + 1];
            b.i = 0;
        }
        else
            b = a;
        const float t = m_sampleParameters[l];
        const XJVector& sample = m_samplePoints[l];
        const int before = list.weights.GetNumItems();
        if (mapping == 2)
        {
            if (t <= kAtStart)
                ElementItems(a, list);
            else if (t >= kAtEnd)
                ElementItems(b, list);
            else
            {
                XJIntArray polygons;
                if (PartID(a.Part()) == PartID(b.Part()))
                {
                    // Between two points the sample lies in a face both of them touch; all such
                    // faces share the weight equally. If they have none in common, as across a
                    // gap, a's first face has to do.
                    for (int k = 0; k < a.NumFaces(); ++k)
                    {
                        if (b.HasFace(a.Face(k)))
                            polygons.Add(a.Face(k));
                    }
                }
                if (polygons.GetNumItems() == 0 && a.NumFaces() > 0)
                    polygons.Add(a.Face(0));
                for (int k = 0; k < polygons.GetNumItems(); ++k)
                    AddElementItem(a.Part(), polygons[k], list);
                if (polygons.GetNumItems() > 0)
                    list.Scale(before, 1.0f / float(polygons.GetNumItems()));
            }
        }
        else
        {
            auto pointItems = [&](const PathPoint& p)
            { return mapping == 1 ? NodeItems(p, list) : ElementNodeItems(p, list); };
            // A node and a crossing on an edge that ends at that node: the sample lies on this
            // edge, so interpolating between the two points is enough and no face is needed. The
            // parts must be the same one, as node numbers mean nothing across parts.
            const bool nodeEdge = mapping == 1 && SameIdentity(a.Part(), b.Part()) &&
                                  ((a.IsNode() && b.IsEdge() &&
                                    (b.EdgeEnd(0) == a.Node() || b.EdgeEnd(1) == a.Node())) ||
                                   (b.IsNode() && a.IsEdge() &&
                                    (a.EdgeEnd(0) == b.Node() || a.EdgeEnd(1) == b.Node())));
            if (t < kAtStart)
                pointItems(a);
            else if (t >= kAtEnd)
                pointItems(b);
            else if (a.IsNode() && b.IsNode())
            {
                pointItems(a);
                list.Scale(before, 1.0f - t);
                const int middle = list.weights.GetNumItems();
                pointItems(b);
                list.Scale(middle, t);
            }
            else if (nodeEdge)
            {
                const float span = XJVector::Distance(b.Position(), a.Position());
                const float r =
                    span > 0.0f ? XJVector::Distance(sample, a.Position()) / span : 0.0f;
                pointItems(a);
                list.Scale(before, 1.0f - r);
                const int middle = list.weights.GetNumItems();
                pointItems(b);
                list.Scale(middle, r);
            }
            else
            {
                // The path cuts across a face here. Interpolating between its two ends would
                // ignore the other corners, so the sample is weighted among all corners of the
                // face.
                const int polygon = CommonPolygon(a, b);
                if (polygon >= 0)
                    AddFaceItems(a.Part(), polygon, sample, mapping == 3, list);
            }
        }
        // Counted from the growth of the list, so it holds for each of the branches above, also
        // for one that added nothing.
        list.ok = list.ok && list.counts.Add(list.weights.GetNumItems() - before);
    }
    if (!list.ok)
        return SetAllocError(XJ_ERROR_LOCATION("XJSurfacePath::InterpolateScalarsOnSamples"));
    const XJPart* firstPart = m_traversers[0]->m_pPart;
    if (!firstPart)
        return false;
    XJFEMQuerySpec spec;
    // All samples go into one query, and its model and geometry are those of the first walker's
    // part.
    MakeSpec(*database, *firstPart, result, stateID, mapping, spec);
    XJFloatArray itemValues, sums;
    if (!QueryInterfaceValues(database->GetInterface(), list.items, spec, itemValues) ||
        itemValues.GetNumItems() != list.items.GetNumItems() ||
        !WeightedSums(list, itemValues, sums))
        return false;
    distances.Remove(0, distances.GetNumItems());
    values.Remove(0, values.GetNumItems());
    for (int l = 0; l < numSamples; ++l)
    {
        if (!distances.SetGrow(l, float(l * m_dSampleSpacing)) || !values.SetGrow(l, sums[l]))
            return SetAllocError(XJ_ERROR_LOCATION("XJSurfacePath::InterpolateScalarsOnSamples"));
    }
    return true;
}

namespace XJSurfacePathImpl
{
// Searches the frame's objects of one kind for the one that holds this very part, compared by
// address. The count and getter are passed as member function pointers, so the three finders below
// share the search. The index returned is the part's place within its object, not the object's
// place in the frame.
template <class Object, class Count, class Get>
Object* FindOwner(const XJPart& part, int* index, Count count, Get get)
{
    XJFrame* frame = part.GetFrame();
    if (!frame)
        return nullptr;
    for (int i = 0; i < (frame->*count)(); ++i)
    {
        Object* object = (frame->*get)(i);
        for (int k = 0; object && k < object->GetNumParts(); ++k)
        {
            if (object->GetPart(k) == &part)
            {
                if (index)
                    *index = k;
                return object;
            }
        }
    }
    return nullptr;
}
} // namespace XJSurfacePathImpl

XJDisplayCutPlane* XJSurfacePath::FindOwnerCutPlane(const XJPart& part, int* index)
{
    // The getter has a const and a non-const form; the cast picks the one that returns a
    // changeable object, as the compiler cannot choose for a deduced argument.
    return XJSurfacePathImpl::FindOwner<XJDisplayCutPlane>(
        part, index, &XJFrame::GetNumDisplayCutPlanes,
        static_cast<XJDisplayCutPlane* (XJFrame::*)(int)>(&XJFrame::GetDisplayCutPlane));
}

XJDisplayIsoSurface* XJSurfacePath::FindOwnerIsoSurface(const XJPart& part, int* index)
{
    return XJSurfacePathImpl::FindOwner<XJDisplayIsoSurface>(
        part, index, &XJFrame::GetNumDisplayIsoSurfaces,
        static_cast<XJDisplayIsoSurface* (XJFrame::*)(int)>(&XJFrame::GetDisplayIsoSurface));
}

XJDisplayCutSurface* XJSurfacePath::FindOwnerCutSurface(const XJPart& part, int* index)
{
    return XJSurfacePathImpl::FindOwner<XJDisplayCutSurface>(
        part, index, &XJFrame::GetNumDisplayCutSurfaces,
        static_cast<XJDisplayCutSurface* (XJFrame::*)(int)>(&XJFrame::GetDisplayCutSurface));
}
