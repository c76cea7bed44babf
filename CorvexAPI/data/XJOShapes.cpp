// Shape meshes. Node numbering and polygon order are part of the contract:
// glyph and test code index the nodes directly.
#include "XJOShapes.h"

#include "XJODisplayGeometry.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJOVectorArrays.h"

#include <cmath>
#include <memory>
#include <new>

namespace XJShapesImpl
{

const float kTwoPi = 6.2831855f;

// A fresh coordinate array of room n, handed to the nodes.
XJVectorArray* NewCoordinates(XJNodes& nodes, int n)
{
    // The smart pointer frees the array if sizing it fails. The raw pointer has to be taken before
    // release(), which leaves the smart pointer empty.
    std::unique_ptr<XJVectorArray> coordinates(new (std::nothrow) XJVectorArray());
    if (!coordinates || (n > 0 && !coordinates->SetSize(n)))
        return nullptr;
    XJVectorArray* raw = coordinates.get();
    if (!nodes.SetCoordinateArray(coordinates.release()))
        return nullptr;
    return raw;
}

// The array the nodes hold, made when there is none.
XJVectorArray* HeldCoordinates(XJNodes& nodes)
{
    // Reusing the held array is what lets XJCreateCircle add rings to nodes that a disc or tube
    // has already begun, and XJAppendShape extend an existing mesh.
    if (XJVectorArray* held = nodes.GetCoordinateArray())
        return held;
    return NewCoordinates(nodes, 0);
}

bool Append(XJVectorArray& coordinates, const XJVector& v)
{
    // Writing at index GetNumItems() adds one item at the end. Polygons refer to nodes by the
    // order of these calls, so moving an Append renumbers the mesh.
    return coordinates.SetGrow(coordinates.GetNumItems(), v);
}

bool Polygon(XJIFS& faces, int a, int b, int c)
{
    const int nodes[3] = {a, b, c};
    return faces.AddPolygon(nodes, 3, -1);
}

bool Polygon(XJIFS& faces, int a, int b, int c, int d)
{
    const int nodes[4] = {a, b, c, d};
    return faces.AddPolygon(nodes, 4, -1);
}

// Allocate for a face set built from scratch; uniform sets also get their
// polygon size.
bool Start(XJIFS& faces, int numPolygons, int numIndices, int uniformSize)
{
    // Clearing comes first, so Start has to run before the first polygon is added and caps can
    // only be appended after it. Sphere and hemisphere pass a uniformSize of 0 because they can
    // mix triangles with quads.
    faces.Clear();
    if (!faces.Allocate(numPolygons, numIndices, false, 0, false, uniformSize > 0, false))
        return false;
    faces.SetNumNodesPerPolygon(uniformSize > 0 ? uniformSize : 255);
    return true;
}

// Every node carried by the matrix, then moved by the offset.
void PlaceNodes(XJNodes& nodes, const XJMatrix4& rotation, const XJVector& offset)
{
    XJVectorArray* coordinates = nodes.GetCoordinateArray();
    if (!coordinates)
        return;
    for (int i = 0; i < coordinates->GetNumItems(); ++i)
    {
        XJVector& p = (*coordinates)[i];
        // Rotation comes before the offset; the other way round the offset itself would be
        // rotated. All nodes in the array are moved, so it must hold nothing but the shape being
        // placed.
        p.TransformPoint(rotation);
        p += offset;
    }
}

} // namespace XJShapesImpl

using namespace XJShapesImpl;

bool XJAppendShape(XJIFS& faces, XJNodes& nodes, const XJIFS& moreFaces, const XJNodes& moreNodes,
                   const XJVector& offset)
{
    XJVectorArray* coordinates = HeldCoordinates(nodes);
    const XJVectorArray* more = moreNodes.GetCoordinateArray();
    if (!coordinates || !more)
        return false;
    // Taken before any node is added, since it is the distance by which the indices of the second
    // face set must move. With 16 nodes already held, node 0 of the appended shape becomes node
    // 16. A failure part way leaves the nodes added so far in place.
    const int shift = coordinates->GetNumItems();
    for (int i = 0; i < more->GetNumItems(); ++i)
        if (!Append(*coordinates, (*more)[i] + offset))
            return false;
    return faces.AppendFaceSet(moreFaces, shift);
}

namespace XJShapesImpl
{

// Rotation by angle about a unit axis (Rodrigues), column-major.
void SetAxisRotation(XJMatrix4& m, const XJVector& a, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    // Only the nine rotation entries are written below, so the identity supplies the rest. Each
    // group of three is the image of one base axis: a turn of 90 degrees about Z puts (0, 1, 0)
    // into entries 0 to 2.
    m.SetIdentity();
    m.m[0] = t * a.x * a.x + c;
    m.m[1] = t * a.x * a.y + s * a.z;
    m.m[2] = t * a.x * a.z - s * a.y;
    m.m[4] = t * a.x * a.y - s * a.z;
    m.m[5] = t * a.y * a.y + c;
    m.m[6] = t * a.y * a.z + s * a.x;
    m.m[8] = t * a.x * a.z + s * a.y;
    m.m[9] = t * a.y * a.z - s * a.x;
    m.m[10] = t * a.z * a.z + c;
}

} // namespace XJShapesImpl

using namespace XJShapesImpl;

bool XJCreateLine(XJVector p0, XJVector p1, XJIFS& faces, XJNodes& nodes)
{
    XJVectorArray* c = NewCoordinates(nodes, 2);
    if (!c || !Append(*c, p0) || !Append(*c, p1) || !Start(faces, 1, 2, 2))
        return false;
    const int line[2] = {0, 1};
    return faces.AddPolygon(line, 2, -1);
}

// Appends n nodes to whatever the array holds, starting at +Y and running counter-clockwise as
// seen from +Z: n = 4 and r = 1 about the origin give (0, 1), (-1, 0), (0, -1), (1, 0). Null faces
// means nodes only, which is how disc and tube use it.
bool XJCreateCircle(XJVector centre, int n, XJIFS* faces, XJNodes& nodes, float r)
{
    XJVectorArray* c = HeldCoordinates(nodes);
    if (!c || n < 0)
        return false;
    // With n = 0 the divisor becomes 1 to avoid dividing by zero; the loop then adds no nodes.
    const float delta = kTwoPi / float(n > 0 ? n : 1);
    for (int i = 0; i < n; ++i)
    {
        const float phi = float(i) * delta;
        if (!Append(*c,
                    XJVector(centre.x - r * std::sin(phi), centre.y + r * std::cos(phi), centre.z)))
            return false;
    }
    if (!faces)
        return true;
    if (!Start(*faces, n, 2 * n, 2))
        return false;
    // The edges number their nodes from 0, so a caller that wants them starts with nodes that hold
    // no coordinates. The last edge returns to node 0 instead of needing a repeated node.
    for (int i = 0; i < n; ++i)
    {
        const int edge[2] = {i, i + 1 < n ? i + 1 : 0};
        if (!faces->AddPolygon(edge, 2, -1))
            return false;
    }
    return true;
}

bool XJCreateGrid(float z, XJVector2F min, XJVector2F max, int nx, int ny, XJIFS& faces,
                  XJNodes& nodes)
{
    if (nx < 1 || ny < 1)
        return false;
    XJVectorArray* c = NewCoordinates(nodes, (nx + 1) * (ny + 1));
    if (!c)
        return false;
    for (int j = 0; j <= ny; ++j)
    {
        // The last row and column take max itself, so rounding in the interpolation cannot move
        // the far border.
        const float y = j == ny ? max.y : min.y + float(j) * (max.y - min.y) / float(ny);
        for (int i = 0; i <= nx; ++i)
        {
            const float x = i == nx ? max.x : min.x + float(i) * (max.x - min.x) / float(nx);
            if (!Append(*c, XJVector(x, y, z)))
                return false;
        }
    }
    if (!Start(faces, nx * ny, 4 * nx * ny, 4))
        return false;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
        {
            // Nodes run along x first, with nx + 1 to a row. For nx = 3, the cell at i = 1, j = 1
            // has b = 5 and the quad 5, 6, 10, 9, which is counter-clockwise from +Z when max
            // exceeds min.
            const int b = j * (nx + 1) + i;
            if (!Polygon(faces, b, b + 1, b + nx + 2, b + nx + 1))
                return false;
        }
    return true;
}

bool XJCreateBox(XJVector centre, XJVector size, XJIFS& faces, XJNodes& nodes)
{
    XJVectorArray* c = NewCoordinates(nodes, 8);
    if (!c)
        return false;
    const XJVector h = size * 0.5f;
    // Nodes 0 to 3 lie on the low y side and 4 to 7 on the high y side, each of the latter
    // directly across from the node numbered four less. The quads below depend on this order.
    static const float kSigns[8][3] = {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1},
                                       {-1, 1, 1},  {1, 1, 1},  {1, 1, -1},  {-1, 1, -1}};
    for (const auto& s : kSigns)
        if (!Append(*c,
                    XJVector(centre.x + s[0] * h.x, centre.y + s[1] * h.y, centre.z + s[2] * h.z)))
            return false;
    if (!Start(faces, 6, 24, 4))
        return false;
    // Faces in the order -Y, +Y, +Z, -Z, -X, +X. For a positive size each is wound so that its
    // right-hand normal points out of the box.
    static const int kQuads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                     {2, 3, 7, 6}, {3, 0, 4, 7}, {1, 2, 6, 5}};
    for (const auto& q : kQuads)
        if (!Polygon(faces, q[0], q[1], q[2], q[3]))
            return false;
    return true;
}

bool XJCreateDisc(int n, bool reverse, XJIFS* faces, XJNodes& nodes, float r)
{
    if (n < 1)
        return false;
    // The centre must be appended before the circle: it becomes node 0 and the rim nodes 1 to n,
    // as the triangles expect. The circle call reuses the array made here.
    XJVectorArray* c = NewCoordinates(nodes, n + 1);
    if (!c || !Append(*c, XJVector(0.0f, 0.0f, 0.0f)) ||
        !XJCreateCircle(XJVector(0.0f, 0.0f, 0.0f), n, nullptr, nodes, r))
        return false;
    if (!faces)
        return true;
    if (!Start(*faces, n, 3 * n, 3))
        return false;
    // Unreversed triangles have their right-hand normal along +Z. The reversed branch lists the
    // same triangles last to first with the rim nodes swapped: n = 3 gives (0,1,2), (0,2,3),
    // (0,3,1) forwards and (0,1,3), (0,3,2), (0,2,1) reversed.
    if (!reverse)
    {
        for (int i = 0; i <= n - 2; ++i)
            if (!Polygon(*faces, 0, i + 1, i + 2))
                return false;
        return Polygon(*faces, 0, n, 1);
    }
    if (!Polygon(*faces, 0, 1, n))
        return false;
    for (int k = n - 2; k >= 0; --k)
        if (!Polygon(*faces, 0, k + 2, k + 1))
            return false;
    return true;
}

// Sweeps a profile of (distance from the Z axis, z) pairs round Z in n steps, adding offset to
// each distance. A negative sweep asks for the full turn. The profile is treated as a loop, its
// last point being joined to its first, and an odd float at its end is ignored.
bool XJCreateRevolution(const XJFloatArray& profile, int n, XJIFS& faces, XJNodes& nodes,
                        float offset, float startAngle, float sweep)
{
    const int p = profile.GetNumItems() / 2;
    if (n < 1 || p < 1)
        return false;
    const bool closed = sweep < 0.0f;
    if (closed)
        sweep = kTwoPi;
    // A full turn ends where it began, so its last step reuses ring 0, while a partial sweep needs
    // a ring at both ends. With n = 4 and 3 profile points that makes 12 nodes closed or 15 open,
    // with 12 quads either way.
    const int rings = closed ? n : n + 1;
    XJVectorArray* c = NewCoordinates(nodes, rings * p);
    if (!c)
        return false;
    for (int k = 0; k < rings; ++k)
    {
        const float a = startAngle + float(k) * sweep / float(n);
        const float ca = std::cos(a), sa = std::sin(a);
        for (int j = 0; j < p; ++j)
        {
            const float u = profile[2 * j] + offset;
            if (!Append(*c, XJVector(u * ca, u * sa, profile[2 * j + 1])))
                return false;
        }
    }
    if (!Start(faces, n * p, 4 * n * p, 4))
        return false;
    for (int k = 0; k < n; ++k)
    {
        const int k1 = closed && k == n - 1 ? 0 : k + 1;
        for (int j = 0; j < p; ++j)
        {
            const int j1 = j + 1 < p ? j + 1 : 0;
            if (!Polygon(faces, k * p + j, k * p + j1, k1 * p + j1, k1 * p + j))
                return false;
        }
    }
    return true;
}

bool XJCreateCircleProfile(int n, XJFloatArray& profile, float r)
{
    if (n < 1)
        return false;
    const float delta = kTwoPi / float(n);
    for (int i = 0; i < n; ++i)
    {
        // The negative angle runs the section clockwise in (distance, z). Combined with the quad
        // order in XJCreateRevolution, this makes the right-hand normals of a torus point out of
        // its tube. Points are added after any that profile already holds.
        const float a = -float(i) * delta;
        if (!profile.SetGrow(profile.GetNumItems(), r * std::cos(a)) ||
            !profile.SetGrow(profile.GetNumItems(), r * std::sin(a)))
            return false;
    }
    return true;
}

bool XJCreateTorus(int n, int m, XJIFS& faces, XJNodes& nodes, float R, float r)
{
    // The negative sweep selects the closed full turn. The larger radius R travels as the
    // revolution's offset, which pushes the section's circle away from the axis.
    return XJCreateTorusSegment(n, m, faces, nodes, R, r, 0.0f, -1.0f);
}

bool XJCreateTorusSegment(int n, int m, XJIFS& faces, XJNodes& nodes, float R, float r,
                          float startAngle, float sweep)
{
    XJFloatArray profile;
    // Here m counts points round the section and n counts steps round the axis. No polygons are
    // added to close the two ends of a partial sweep.
    return XJCreateCircleProfile(m, profile, r) &&
           XJCreateRevolution(profile, n, faces, nodes, R, startAngle, sweep);
}

bool XJCreateSphere(XJVector centre, int n, int m, bool outward, XJIFS& faces, XJNodes& nodes,
                    float R)
{
    if (n < 1 || m < 2)
        return false;
    // Turning the sphere inside out mirrors z and leaves the polygon lists alone, which reverses
    // every winding. Node 0 is therefore the pole at +R when outward and at -R otherwise.
    const float s = outward ? 1.0f : -1.0f;
    const float dTheta = 3.1415927f / float(m);
    const float delta = kTwoPi / float(n);
    // Two poles plus m - 1 rings of n. For n = 8 and m = 4 that is 26 nodes, with 16 triangles and
    // 16 quads: 32 polygons and 112 indices, as Start is told.
    const int numNodes = 2 + n * (m - 1);
    XJVectorArray* c = NewCoordinates(nodes, numNodes);
    if (!c || !Start(faces, n * m, 4 * n * (m - 2) + 6 * n, 0))
        return false;
    auto ring = [&](float theta)
    {
        for (int i = 0; i < n; ++i)
            if (!Append(*c, XJVector(-std::sin(float(i) * delta) * std::sin(theta) * R,
                                     std::cos(float(i) * delta) * std::sin(theta) * R,
                                     s * std::cos(theta) * R)))
                return false;
        return true;
    };
    if (!Append(*c, XJVector(0.0f, 0.0f, s * R)) || !ring(dTheta))
        return false;
    for (int i = 0; i < n; ++i)
        if (!Polygon(faces, 0, i + 1, i + 1 < n ? i + 2 : 1))
            return false;
    // Each pass adds one ring and joins it to the one before, whose matching nodes sit exactly n
    // places lower. The first ring already exists, hence k + 1 in the angle. With m = 2 nothing
    // runs here and both fans share a single ring.
    for (int k = 1; k <= m - 2; ++k)
    {
        const int first = c->GetNumItems();
        if (!ring(float(k + 1) * dTheta))
            return false;
        for (int i = 0; i < n; ++i)
        {
            const int cur = first + i;
            const int next = i + 1 < n ? cur + 1 : first;
            if (!Polygon(faces, cur, next, next - n, cur - n))
                return false;
        }
    }
    // Worked out before the second pole is appended, while the last n nodes are still the final
    // ring. For n = 8 and m = 4 it is 17, and the pole becomes node 25.
    const int lastRing = c->GetNumItems() - n;
    if (!Append(*c, XJVector(0.0f, 0.0f, -s * R)))
        return false;
    const int pole = c->GetNumItems() - 1;
    for (int i = 0; i < n; ++i)
    {
        const int cur = lastRing + i;
        const int next = i + 1 < n ? cur + 1 : lastRing;
        if (!Polygon(faces, pole, next, cur))
            return false;
    }
    // The centre is added last because everything above places nodes about the origin.
    for (int i = 0; i < c->GetNumItems(); ++i)
        (*c)[i] += centre;
    return true;
}

// Like the sphere but stopping at the equator, with separate radii across and along Z. Ring k = m
// is the open rim, and no polygon covers it. For n = 6 and m = 2 there are 13 nodes, 6 triangles
// and 6 quads.
bool XJCreateHemisphere(int n, int m, bool outward, XJIFS& faces, XJNodes& nodes, float rxy,
                        float rz)
{
    if (n < 1 || m < 1)
        return false;
    const float s = outward ? 1.0f : -1.0f;
    const float dTheta = 0.5f * 3.1415927f / float(m);
    const float delta = kTwoPi / float(n);
    XJVectorArray* c = NewCoordinates(nodes, 1 + n * m);
    if (!c || !Start(faces, n * m, 3 * n + 4 * n * (m - 1), 0) ||
        !Append(*c, XJVector(0.0f, 0.0f, s * rz)))
        return false;
    for (int k = 1; k <= m; ++k)
    {
        const float theta = float(k) * dTheta;
        const int first = c->GetNumItems();
        for (int i = 0; i < n; ++i)
            if (!Append(*c, XJVector(-std::sin(float(i) * delta) * std::sin(theta) * rxy,
                                     std::cos(float(i) * delta) * std::sin(theta) * rxy,
                                     s * std::cos(theta) * rz)))
                return false;
        for (int i = 0; i < n; ++i)
        {
            const int cur = first + i;
            const int next = i + 1 < n ? cur + 1 : first;
            // The first ring fans out from the pole at node 0. Later rings form quads with the
            // ring n places lower, which would not exist for the first one.
            const bool ok = k == 1 ? Polygon(faces, 0, cur, next)
                                   : Polygon(faces, cur, next, next - n, cur - n);
            if (!ok)
                return false;
        }
    }
    return true;
}

// Stacks segments + 1 circles from the origin to axis, the radius going evenly from r0 to r1. Each
// circle stays parallel to the XY plane, so a slanted axis gives a sheared tube rather than a
// tilted one; XJCreateTubeBetween tilts a straight one instead.
bool XJCreateTube(int n, bool reverse, bool capBase, bool capTop, XJIFS& faces, XJNodes& nodes,
                  float r0, float r1, XJVector axis, int segments)
{
    if (n < 1 || segments < 1)
        return false;
    if (!NewCoordinates(nodes, n * (segments + 1)) ||
        !Start(faces, n * segments, 4 * n * segments, 4))
        return false;
    for (int i = 0; i <= segments; ++i)
    {
        const float f = float(i) / float(segments);
        // The last ring takes axis and r1 directly, so it lies exactly where the top cap is put.
        const XJVector centre = i == segments ? axis : axis * f;
        const float r = i == segments ? r1 : r0 + (r1 - r0) * f;
        if (!XJCreateCircle(centre, n, nullptr, nodes, r))
            return false;
    }
    for (int i = 0; i < segments; ++i)
    {
        const int a = i * n, b = (i + 1) * n;
        for (int j = 0; j < n; ++j)
        {
            const int j1 = j + 1 < n ? j + 1 : 0;
            // For an axis along +Z the right-hand normals point outwards when reverse is true and
            // inwards when it is false. The caps follow suit: the base disc takes reverse and the
            // top disc its opposite.
            const bool ok = reverse ? Polygon(faces, a + j, a + j1, b + j1, b + j)
                                    : Polygon(faces, a + j1, a + j, b + j, b + j1);
            if (!ok)
                return false;
        }
    }
    // A cap brings its own n + 1 nodes and does not share the wall's ring. With n = 8, one segment
    // and both caps there are 16 + 9 + 9 = 34 nodes.
    if (capBase)
    {
        XJIFS disc;
        XJNodes discNodes;
        if (!XJCreateDisc(n, reverse, &disc, discNodes, r0) ||
            !XJAppendShape(faces, nodes, disc, discNodes, XJVector(0.0f, 0.0f, 0.0f)))
            return false;
    }
    if (capTop)
    {
        XJIFS disc;
        XJNodes discNodes;
        if (!XJCreateDisc(n, !reverse, &disc, discNodes, r1) ||
            !XJAppendShape(faces, nodes, disc, discNodes, axis))
            return false;
    }
    return true;
}

bool XJCreateTubeZ(int n, bool reverse, bool capBase, bool capTop, XJIFS& faces, XJNodes& nodes,
                   float r0, float r1, float length, int segments)
{
    return XJCreateTube(n, reverse, capBase, capTop, faces, nodes, r0, r1,
                        XJVector(0.0f, 0.0f, length), segments);
}

bool XJCreateTubeBetween(XJVector start, XJVector end, int n, bool reverse, bool capBase,
                         bool capTop, float r0, float r1, XJIFS& faces, XJNodes& nodes,
                         int segments)
{
    const XJVector d = end - start;
    // Built at the origin along Z, then turned and moved into place. XJCreateTube starts a new
    // coordinate array, so PlaceNodes moves this tube alone, caps included. If start equals end,
    // the length is 0 and the rotation stays the identity.
    if (!XJCreateTubeZ(n, reverse, capBase, capTop, faces, nodes, r0, r1, d.GetLength(), segments))
        return false;
    XJMatrix4 rotation;
    XJRotationFromZ(d, rotation);
    PlaceNodes(nodes, rotation, start);
    return true;
}

bool XJCreateCone(int n, bool reverse, bool capBase, bool singleApex, XJIFS& faces, XJNodes& nodes,
                  float r, float height)
{
    if (n < 1)
        return false;
    XJIFS disc;
    XJNodes discNodes;
    // The disc is made even when no cap is wanted, because its rim supplies the base ring. Its
    // node 0 is the centre, hence rim[i + 1] below.
    if (!XJCreateDisc(n, true, &disc, discNodes, r))
        return false;
    const XJVectorArray& rim = *discNodes.GetCoordinateArray();
    XJVectorArray* c = NewCoordinates(nodes, singleApex ? n + 1 : 2 * n);
    if (!c)
        return false;
    for (int i = 0; i < n; ++i)
        if (!Append(*c, rim[i + 1]))
            return false;
    for (int i = 0; i < (singleApex ? 1 : n); ++i)
        if (!Append(*c, XJVector(0.0f, 0.0f, height)))
            return false;
    if (!Start(faces, n, 3 * n, 3))
        return false;
    for (int i = 0; i < n; ++i)
    {
        const int i1 = i + 1 < n ? i + 1 : 0;
        // With singleApex all sides meet at node n; otherwise side i has its own apex node n + i
        // at the same point. For n = 8 that means node 8 alone, or nodes 8 to 15.
        const int apex = singleApex ? n : n + i;
        const bool ok = reverse ? Polygon(faces, i, i1, apex) : Polygon(faces, i1, i, apex);
        if (!ok)
            return false;
    }
    return !capBase || XJAppendShape(faces, nodes, disc, discNodes, XJVector(0.0f, 0.0f, 0.0f));
}

bool XJCreateConeBetween(XJVector start, XJVector end, int n, bool reverse, bool capBase,
                         bool singleApex, float r, XJIFS& faces, XJNodes& nodes)
{
    const XJVector d = end - start;
    // Same steps as XJCreateTubeBetween: the base centre starts at the origin and the apex at the
    // full length along Z, so the rotation and offset carry them to start and end.
    if (!XJCreateCone(n, reverse, capBase, singleApex, faces, nodes, r, d.GetLength()))
        return false;
    XJMatrix4 rotation;
    XJRotationFromZ(d, rotation);
    PlaceNodes(nodes, rotation, start);
    return true;
}

void XJRotationFromZ(XJVector d, XJMatrix4& out)
{
    out.SetIdentity();
    const XJVector z(0.0f, 0.0f, 1.0f);
    // A zero vector has no direction and could not be normalized, so it gets the identity. The
    // same result serves a d that already points along Z.
    if (d.IsZero())
        return;
    d.Normalize();
    const float alpha = z.GetAngle(d);
    if (XJIsZero(alpha))
        return;
    XJVector w = z.Cross(d);
    // A zero cross product with a non-zero angle means that d points along -Z. Any axis
    // perpendicular to Z would do for the half turn, and X is used.
    if (w.IsZero())
    {
        SetAxisRotation(out, XJVector(1.0f, 0.0f, 0.0f), alpha);
        return;
    }
    // SetAxisRotation needs a unit axis, and the cross product's length is only the sine of the
    // angle.
    w.Normalize();
    SetAxisRotation(out, w, alpha);
    // Undo the roll the tilt gave, so that the result does not depend on
    // which way round the tilt axis happened to point.
    XJVector xTurned(1.0f, 0.0f, 0.0f);
    xTurned.TransformVector(out);
    XJVector u = d.Cross(z);
    u.Normalize();
    XJMatrix4 roll;
    // The roll turns about d itself, so it spins the shape round its own length and leaves the
    // direction that Z was tilted to unchanged.
    SetAxisRotation(roll, d, -xTurned.GetAngle(u));
    out = roll * out;
}
