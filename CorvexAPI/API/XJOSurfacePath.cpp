// The surface walker and its geometric helpers.
#include "XJOSurfacePath.h"

#include <cmath>

#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOIFS.h"
#include "XJOPart.h"

namespace XJSurfacePathImpl
{
const double kStartAtNode = 1e-6;
const double kCorner = 1e-6;
const double kArrival = 1e-4;
const float kArrivalRatio = 1000.0f;
const float kAligned = 0.0018652016f; // 1 - cos 3.5 degrees
const float kSnap = 0.02f;
const int kCycleLimit = 4;
const int kStallLimit = 4;
const int kStepBudget = 512;
const float kProjection = 1e-6f;
const int kAdjacencyReserve = 8;
const float kUndefined = 3.4028235e38f;

// The zero vector for a length whose square is not above 1e-60.
XJVector Unit(const XJVector& v)
{
    const double l2 = double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z;
    if (l2 <= 1e-60)
        return XJVector(0, 0, 0);
    const float l = float(std::sqrt(l2));
    return XJVector(v.x / l, v.y / l, v.z / l);
}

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
    // The margin scales with a alone, so the order of the arguments matters: 200 with a tolerance
    // of 1e-4 allows 0.02, while an a of 0 matches only 0 exactly.
    return std::fabs(double(a) - double(b)) <= tolerance * std::fabs(double(a));
}

bool XJPointsNearlyEqual(const XJVector& a, const XJVector& b, double tolerance)
{
    return XJNearlyEqual(a.x, b.x, tolerance) && XJNearlyEqual(a.y, b.y, tolerance) &&
           XJNearlyEqual(a.z, b.z, tolerance);
}

// Finds where the lines p + s d and q + t e come closest. Both directions must be unit vectors,
// since the formula takes their squared lengths as 1. For p (0, 0, 0), d (1, 0, 0), q (2, -3, 0)
// and e (0, 1, 0) it gives s 2 and t 3, both at (2, 0, 0). Nearly parallel lines have no single
// answer: the result is false and s and t are left alone.
bool XJClosestLinePoints(const XJVector& p, const XJVector& d, const XJVector& q, const XJVector& e,
                         float* s, float* t)
{
    const float g = -d.Dot(e);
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

bool XJProjectOntoPlane(XJVector& v, const XJVector& n, float tolerance)
{
    // The double cross product is the part of v in the plane, scaled by the squared length of n,
    // so tolerance keeps its meaning only with a unit normal. A zero normal, as from a degenerate
    // polygon, gives length 0 and false, with v untouched.
    const XJVector r = n.Cross(v).Cross(n);
    const float length = r.GetLength();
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
    m_aiCurrentEdge[0] = m_aiCurrentEdge[1] = -1;
    m_transformation.SetIdentity();
    if (part)
    {
        const XJMatrix4* matrix = part->GetTransformationMatrix();
        if (matrix && !matrix->IsIdentity())
        {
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
    if (m_iCurrentFace >= 0 && (!faceSet || m_iCurrentFace >= faceSet->GetNumPolygons()))
        m_iCurrentFace = -1;
    // IsValidNode has to come first, as Placed indexes the coordinates unchecked. A start near its
    // node but not on it leaves m_bAtNode false, and the first step then searches the start
    // polygon.
    m_bAtNode = IsValidNode(startNode) &&
                XJPointsNearlyEqual(m_start, Placed(startNode), XJSurfacePathImpl::kStartAtNode);
    UpdateDirection();
}

XJIFSTraverser::~XJIFSTraverser() {}

int XJIFSTraverser::GetPartID() const
{
    return m_pPart ? m_pPart->GetPartIdentity().partID : -1;
}

XJVector XJIFSTraverser::Placed(int node) const
{
    XJVector p = m_pCoordinates[node];
    if (m_bTransformed)
        p.TransformPoint(m_transformation);
    return p;
}

// Returns p itself when the part is not moved, else scratch, so the result lives only as long as
// those two.
const XJVector& XJIFSTraverser::TransformPoint(const XJVector& p, XJVector& scratch) const
{
    if (!m_bTransformed)
        return p;
    scratch = p;
    scratch.TransformPoint(m_transformation);
    return scratch;
}

int XJIFSTraverser::PolygonNodes(int polygon, const int*& nodes) const
{
    const XJIFS* faceSet = m_pFaceSet ? m_pFaceSet->GetIFS() : nullptr;
    if (!faceSet || polygon < 0 || polygon >= faceSet->GetNumPolygons())
        return 0;
    const int count = faceSet->GetPolygonNodeCount(polygon);
    nodes = faceSet->GetPolygonNodes(polygon);
    // One unusable node makes the whole polygon count as empty, so callers need to check only the
    // returned count before they use the nodes.
    for (int k = 0; k < count; ++k)
    {
        if (!IsValidNode(nodes[k]))
            return 0;
    }
    return count;
}

XJVector XJIFSTraverser::PolygonNormal(int polygon) const
{
    const int* p = nullptr;
    const int n = PolygonNodes(polygon, p);
    if (n < 3)
        return XJVector(0, 0, 0);
    const XJVector& p0 = Stored(p[0]);
    // The cross product of the two edges that meet at the first corner. It is not a unit vector:
    // its length is twice the area of that triangle, so the larger one weighs more when
    // FindAlignedEdge adds two normals.
    return (Stored(p[1]) - p0).Cross(Stored(p[n - 1]) - p0);
}

void XJIFSTraverser::UpdateDirection()
{
    using namespace XJSurfacePathImpl;
    // A zero direction tells TraverseStep that the walk has arrived. An exact hit has to end here,
    // before the remaining distance becomes a divisor below.
    if (XJPointsNearlyEqual(m_target, m_position, kArrival))
    {
        m_direction = XJVector(0, 0, 0);
        return;
    }
    const int n = m_points.GetNumItems();
    if (n > 0)
    {
        // The last recorded point is where the latest step began, so l is that step's length. A
        // step of 5 with 0.004 left gives 1250, above the limit of 1000, and counts as arrival.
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

void XJIFSTraverser::SetTarget(const XJVector& target)
{
    m_target = target;
    // Without this the walk would keep heading for the old target, or stay at rest after an
    // arrival.
    UpdateDirection();
}

// Makes one step and returns kMoved, kArrived or kFailed. It collects the polygons around the
// current node, checks for arrival and for being stuck, then looks for an edge to walk along and
// an edge to cross. One of the Accept methods carries out the choice.
int XJIFSTraverser::TraverseStep()
{
    using namespace XJSurfacePathImpl;
    // The adjacency lists stay valid while the walk remains beside the same node, which spares
    // another scan over all polygons.
    if (m_iCurrentNode != m_iPreviousNode && !CollectAdjacency())
    {
        SetError(XJ_ERROR_LOCATION("XJIFSTraverser::TraverseStep"), 94000,
                 "%s %d in part %d found.", "No adjacent entities found for node", m_iCurrentNode,
                 GetPartID());
        return kFailed;
    }
    // This test must follow CollectAdjacency, because for a node RecordPoint stores the collected
    // polygons with the final point.
    if (IsZero(m_direction))
        return RecordPoint() ? kArrived : kFailed;
    if (m_iCurrentNode == m_iPreviousNode)
    {
        --m_iStepBudget;
        // Five crossings in a row beside one node exceed the limit of 4. The budget of 512 also
        // shrinks on such steps only, but a change of node does not refill it, so it bounds them
        // over the whole walk.
        if (m_iStallCount > kStallLimit || m_iStepBudget <= 0)
        {
            SetError(XJ_ERROR_LOCATION("XJIFSTraverser::TraverseStep"), 94001, "%s %d in part %d.",
                     "Caught next to node", m_iCurrentNode, GetPartID());
            return kFailed;
        }
    }
    const int aligned = FindAlignedEdge();
    const XJEdgeCrossing pierced = FindPiercedEdge();
    if (aligned < 0 && pierced.node1 < 0)
    {
        if (!(m_bAtNode && m_iCurrentNode == m_iPreviousNode))
            RecordPoint();
        SetError(XJ_ERROR_LOCATION("XJIFSTraverser::TraverseStep"), 94003,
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

bool XJIFSTraverser::CollectAdjacency()
{
    using namespace XJSurfacePathImpl;
    m_neighbours.SetSize(kAdjacencyReserve);
    m_nodeFaces.SetSize(kAdjacencyReserve);
    m_neighbourFaces.SetSize(kAdjacencyReserve);
    const XJIFS* faceSet = m_pFaceSet ? m_pFaceSet->GetIFS() : nullptr;
    if (!faceSet || !IsValidNode(m_iCurrentNode))
        return false;
    // Each polygon that has the node adds itself once, plus its next and previous corners, each
    // paired with that polygon in m_neighbourFaces. A neighbour shared by two polygons is thus
    // listed twice, which FindAlignedEdge and AddEdgeFaces rely on.
    for (int p = 0; p < faceSet->GetNumPolygons(); ++p)
    {
        const int* nodes = nullptr;
        const int n = PolygonNodes(p, nodes);
        int k = 0;
        while (k < n && nodes[k] != m_iCurrentNode)
            ++k;
        if (k == n)
            continue;
        // Adding n before the modulo keeps the index from going negative: for corner 0 of a quad,
        // (0 - 1 + 4) % 4 is 3.
        if (!m_nodeFaces.Add(p) || !m_neighbours.Add(nodes[(k + 1) % n]) ||
            !m_neighbourFaces.Add(p) || !m_neighbours.Add(nodes[(k - 1 + n) % n]) ||
            !m_neighbourFaces.Add(p))
            return false;
    }
    return m_nodeFaces.GetNumItems() > 0;
}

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
        if (std::fabs(e - 1.0f) <= kAligned)
            return i;
        float score = -kUndefined;
        const int* nodes = nullptr;
        if (PolygonNodes(m_neighbourFaces[i], nodes) < 3)
            score = e;
        else
        {
            XJVector normal = PolygonNormal(m_neighbourFaces[i]);
            // Looks for the second polygon on the same edge and adds its normal, so that an edge
            // on a fold is judged in a plane between its two sides.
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
            // On a curved surface the straight line to the target leaves the surface, so the
            // direction is laid into the local plane before it is compared with the edge. The
            // score stays the unprojected e, which favours the edge pointing most nearly at the
            // target.
            XJVector d = m_direction;
            if (!XJProjectOntoPlane(d, normal, kProjection))
                continue;
            d = Unit(d);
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

XJEdgeCrossing XJIFSTraverser::FindPiercedEdge()
{
    using namespace XJSurfacePathImpl;
    XJEdgeCrossing best;
    XJIntArray candidates;
    // The polygons to search depend on where the walk stands: those around a node, those that
    // share the current edge, or the start polygon.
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
        d = Unit(d);
        XJVector point;
        int k1, k2;
        if (!FindPolygonExit(m_position, d, nodes, n, m_aiCurrentEdge, point, k1, k2))
            continue;
        // A crossing on the straight way to the target scores 1; one past the target looks back at
        // it and scores -1.
        const float score = Unit(m_target - point).Dot(m_direction);
        if (score > best.score)
        {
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

bool XJIFSTraverser::FindPolygonExit(const XJVector& position, const XJVector& direction,
                                     const int* nodes, int count, const int excluded[2],
                                     XJVector& point, int& corner1, int& corner2) const
{
    using namespace XJSurfacePathImpl;
    for (int k = 0; k < count; ++k)
    {
        const int k2 = (k + 1) % count;
        const int a = nodes[k], b = nodes[k2];
        // Skips the edge the walk stands on, in either winding; otherwise it could be found again
        // as the exit.
        if ((a == excluded[0] && b == excluded[1]) || (a == excluded[1] && b == excluded[0]))
            continue;
        const XJVector q = Placed(a), x = Placed(b);
        if (XJPointsNearlyEqual(q, position, kCorner) || XJPointsNearlyEqual(x, position, kCorner))
            continue;
        const XJVector ua = Unit(q - position), ub = Unit(x - position);
        const XJVector m = Unit(ua + ub);
        // h is the cosine of half the angle between the rays to the edge's ends; the direction
        // passes between them when it is no farther than that from the bisector m. Ends 90 degrees
        // apart give 0.707: a direction 30 degrees off has 0.866 and passes, one 50 degrees off
        // has 0.643 and misses.
        const float h = std::sqrt(std::fabs((ua.Dot(ub) + 1.0f) * 0.5f));
        if (!(h <= m.Dot(direction)))
            continue;
        const XJVector e = Unit(x - q);
        float s = 0.0f;
        // s is a length along the edge, so the exit is placed on the edge's line and not on the
        // ray. If the two are parallel, the edge's first corner is taken.
        if (!XJClosestLinePoints(q, e, position, direction, &s, nullptr))
            s = 0.0f;
        point = XJVector(q.x + s * e.x, q.y + s * e.y, q.z + s * e.z);
        corner1 = k;
        corner2 = k2;
        return true;
    }
    return false;
}

// Going back to the previous node is allowed four times in a row; the fifth return sets the error.
// A move to another node resets the count, which RemoveCycle later reads.
bool XJIFSTraverser::CheckCycle(int node, const XJEdgeCrossing* crossing)
{
    using namespace XJSurfacePathImpl;
    if (node != m_iPreviousNode)
    {
        m_iCycleCount = 0;
        return true;
    }
    if (m_iCycleCount++ < kCycleLimit)
        return true;
    if (crossing)
        SetError(XJ_ERROR_LOCATION("XJIFSTraverser::AcceptEdgePiercing"), 94002,
                 "%s at edge (%d|%d) in part %d.", "Detected traversal cycle", crossing->node1,
                 crossing->node2, GetPartID());
    else
        SetError(XJ_ERROR_LOCATION("XJIFSTraverser::AcceptAlignedEdge"), 94002,
                 "%s at node %d in part %d (.", "Detected traversal cycle", m_iCurrentNode,
                 GetPartID());
    return false;
}

int XJIFSTraverser::AcceptAlignedEdge(int neighbour)
{
    // Records the position being left, while node, edge and adjacency still describe it.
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

int XJIFSTraverser::AcceptEdgePiercing(const XJEdgeCrossing& crossing)
{
    using namespace XJSurfacePathImpl;
    if (!RecordPoint())
        return kFailed;
    const XJVector point(crossing.point[0], crossing.point[1], crossing.point[2]);
    const XJVector end1 = Placed(crossing.node1), end2 = Placed(crossing.node2);
    const float d1 = XJVector::DistanceSquared(point, end1);
    const float d2 = XJVector::DistanceSquared(point, end2);
    // The nearer end becomes the current node even if the walk stays on the edge, so that the next
    // step has the polygons on both sides of that edge in its adjacency lists.
    const int nearer = d2 < d1 ? crossing.node2 : crossing.node1;
    if (!CheckCycle(nearer, &crossing))
        return kFailed;
    m_iPreviousNode = m_iCurrentNode;
    m_iCurrentNode = nearer;
    m_iCurrentFace = -1;
    const XJVector& o = nearer == crossing.node1 ? end1 : end2;
    // A crossing closer to its nearer end than 2 percent of the edge length moves onto that node:
    // less than 0.2 on an edge of 10.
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
    m_iStallCount = m_iCurrentNode == m_iPreviousNode ? m_iStallCount + 1 : 0;
    return kMoved;
}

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
        // When recording, the array already holds the polygons of earlier points, and skipping
        // duplicates would lose some that belong to this one.
        if (!record && faces->Find(face) >= 0)
            continue;
        if (!faces->Add(face))
            return -1;
        ++added;
    }
    return added;
}

bool XJIFSTraverser::AppendFace(int polygon)
{
    return m_faces.Add(polygon) &&
           m_elements.Add(m_pPart ? m_pPart->GetPolygonElement(polygon) : -1);
}

// Appends one point to arrays that must stay in step: one entry each in m_points, m_nodes,
// m_faceCounts and m_faceOffsets, two in m_edges. A node point has edge ends of -1, an edge point
// a node of -1, and a point inside a polygon -1 for all three. Offset 5 with count 3 means that
// items 5 to 7 of m_faces, and of m_elements beside it, belong to the point.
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

void XJIFSTraverser::RemoveCycle()
{
    const int code = HasError() ? GetErrorCode(false) : 0;
    // Each counted return or stalled step has recorded one point, so the count is also the number
    // of points to take off.
    const int n = code == 94002 ? m_iCycleCount : code == 94001 ? m_iStallCount : 0;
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
        // The removed point's items stay in m_faces and m_elements; the other offsets remain
        // right, and the next point starts after them. When the last point goes, or the arrays
        // disagree, the whole record is cleared.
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

bool XJIFSTraverser::Reverse()
{
    const int n = m_points.GetNumItems();
    if (n == 0)
        return true;
    m_points.Reverse();
    m_nodes.Reverse();
    m_faceCounts.Reverse();
    // Offsets move with their points, so m_faces and m_elements can stay in their old order.
    m_faceOffsets.Reverse();
    for (int i = 0; i < n / 2; ++i)
    {
        const int j = n - 1 - i;
        // The pairs change places but keep the order of their ends: with 3 points, item 0 swaps
        // with 4 and item 1 with 5.
        m_edges.Swap(2 * i, 2 * j);
        m_edges.Swap(2 * i + 1, 2 * j + 1);
    }
    return true;
}

bool XJIFSTraverser::AppendRecord(const XJIFSTraverser& other)
{
    // Both counts must be read before anything is appended. The other record's offsets count from
    // its own first face: with 10 faces here, its offset 4 becomes 14.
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

bool XJIFSTraverser::ReserveRecord(int n)
{
    ClearRecord();
    if (n <= 0)
        return true;
    if (!m_points.SetSize(n) || !m_edges.SetSize(2 * n) || !m_nodes.SetSize(n) ||
        !m_faceCounts.SetSize(n) || !m_faceOffsets.SetSize(n) || !m_faces.SetSize(3 * n) ||
        !m_elements.SetSize(3 * n))
        return SetAllocError(XJ_ERROR_LOCATION("XJIFSTraverser::ReserveRecord"));
    // Leaves the record empty whatever SetSize put in it; the sizes above allow two edge ends and
    // three polygons for each point.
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
