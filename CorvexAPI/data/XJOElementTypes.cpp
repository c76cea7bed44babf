// Queries over the element-type table and the evaluations that depend only
// on an element's type and its node positions.
#include "XJOElementTypes.h"

#include <cmath>

#include "XJOArray.h"
#include "XJOGeometryMath.h"
#include "XJOIFS.h"
#include "XJOObject.h"
#include "XJOPlane.h"

namespace XJElementTypeImpl
{
// Natural coordinates of the local nodes, one list per family. Triangles,
// tetrahedra and pentahedra are collapsed quadrilaterals and hexahedra, so
// their mid-edge nodes sit where the collapsed edges are.
struct NaturalCoordinate
{
    // Each runs from -1 to 1 across the element. Beams use r alone and surfaces r and s, with the
    // rest left 0. List position is the local node number, so entries cannot be reordered.
    float r, s, t;
};

// Node 0 sits at r = -1 and node 1 at r = 1, where their weights in the position evaluation become
// 1.
const NaturalCoordinate kBeam[] = {{-1, 0, 0}, {1, 0, 0}};
// The middle node comes second, as in the element's numbering, not after the ends.
const NaturalCoordinate kBeam3[] = {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}};
// Quadrilateral corners 2 and 3 are both node 2 here. Node 5, the middle of edge 2-0, therefore
// sits at (-1, 0), halfway along the quadrilateral's edge 3-0.
const NaturalCoordinate kTriangle[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0},
                                       {0, -1, 0},  {1, 0, 0},  {-1, 0, 0}};
// Corners come first, then the mid-edge nodes, then the centre, which only Quad_9 has.
const NaturalCoordinate kQuad[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0},  {-1, 1, 0}, {0, -1, 0},
                                   {1, 0, 0},   {0, 1, 0},  {-1, 0, 0}, {0, 0, 0}};
// The whole face t = 1 collapses into node 3. Node 7, the middle of edge 0-3, sits at (-1, -1, 0),
// where hexahedron corners 0 and 4 weigh one half each.
const NaturalCoordinate kTetrahedron[] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1},  {1, 1, 1},
                                          {0, -1, -1},  {1, 0, -1},  {-1, 0, -1}, {-1, -1, 0},
                                          {1, -1, 0},   {1, 1, 0}};
// Corners 2 and 3 merge at each end, so node 8, the middle of edge 0-2, sits at r = -1, s = 0.
const NaturalCoordinate kPentahedron[] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1},  {-1, -1, 1},
                                          {1, -1, 1},   {1, 1, 1},   {0, -1, -1}, {1, 0, -1},
                                          {-1, 0, -1},  {0, -1, 1},  {1, 0, 1},   {-1, 0, 1},
                                          {-1, -1, 0},  {1, -1, 0},  {1, 1, 0}};
// The first eight entries also supply the corner signs of the trilinear weights, so changing their
// order would alter the evaluation of every solid that goes through it.
const NaturalCoordinate kHexahedron[] = {
    {-1, -1, -1}, {1, -1, -1}, {1, 1, -1},  {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1},
    {-1, 1, 1},   {0, -1, -1}, {1, 0, -1},  {0, 1, -1},  {-1, 0, -1}, {0, -1, 1}, {1, 0, 1},
    {0, 1, 1},    {-1, 0, 1},  {-1, -1, 0}, {1, -1, 0},  {1, 1, 0},   {-1, 1, 0}};

// Types of one family share a coordinate list and an evaluation formula. Points, pyramids, Unknown
// and NULL belong to none and take the fallback branches.
enum Family
{
    kFamilyNone,
    kFamilyBeam,
    kFamilyBeam3,
    kFamilyTriangle,
    kFamilyQuad,
    kFamilyTetrahedron,
    kFamilyPentahedron,
    kFamilyHexahedron
};

// The evaluation family of every code 0..22.
const uint8_t kFamilyOfType[XJET_NumRecords] = {
    kFamilyBeam,       kFamilyBeam3,      kFamilyTriangle,    kFamilyTriangle,    kFamilyQuad,
    kFamilyQuad,       kFamilyQuad,       kFamilyTetrahedron, kFamilyTetrahedron, kFamilyHexahedron,
    kFamilyHexahedron, kFamilyHexahedron, kFamilyPentahedron, kFamilyPentahedron, kFamilyHexahedron,
    kFamilyHexahedron, kFamilyQuad,       kFamilyQuad,        kFamilyNone,        kFamilyNone,
    kFamilyNone,       kFamilyNone,       kFamilyNone};

// Checks the code before indexing, so an out-of-range type ends up in the fallback family instead
// of reading past the table.
inline int FamilyOf(int type)
{
    return XJElementTypeIsValid(type) ? kFamilyOfType[type] : static_cast<int>(kFamilyNone);
}

// Returns the list of the family's largest type, with its length in count. A Hexahedron with 8
// nodes also gets 20 entries, so the length does not tell how many nodes a given type has. Without
// a list, count is 0 and the result null.
const NaturalCoordinate* NaturalList(int family, int* count)
{
    switch (family)
    {
    case kFamilyBeam:
        *count = 2;
        return kBeam;
    case kFamilyBeam3:
        *count = 3;
        return kBeam3;
    case kFamilyTriangle:
        *count = 6;
        return kTriangle;
    case kFamilyQuad:
        *count = 9;
        return kQuad;
    case kFamilyTetrahedron:
        *count = 10;
        return kTetrahedron;
    case kFamilyPentahedron:
        *count = 15;
        return kPentahedron;
    case kFamilyHexahedron:
        *count = 20;
        return kHexahedron;
    default:
        *count = 0;
        return nullptr;
    }
}

// Which local node stands at each hexahedron corner for the collapsed
// solids.
const uint8_t kHexCornersHexahedron[8] = {0, 1, 2, 3, 4, 5, 6, 7};
// Corner 3 repeats node 2, and the four corners at t = 1 all name node 3, so their weights add up
// on those nodes.
const uint8_t kHexCornersTetrahedron[8] = {0, 1, 2, 2, 3, 3, 3, 3};
// Each end repeats its third node: corners 2 and 3 are node 2, and corners 6 and 7 are node 5.
const uint8_t kHexCornersPentahedron[8] = {0, 1, 2, 2, 3, 4, 5, 5};

// Blends the eight hexahedron corners, going from corner to local node to mesh node to position.
// Only corner nodes contribute, so the mid-edge nodes of quadratic solids do not bend the result.
void Trilinear(const XJVector* positions, const int* nodes, const uint8_t* corners,
               const XJVector& rst, XJVector& out)
{
    // Summing locally keeps out unwritten until the end, so it may be the same object as rst or
    // one of the positions.
    XJVector sum(0.0f, 0.0f, 0.0f);
    for (int k = 0; k < 8; ++k)
    {
        const NaturalCoordinate& c = kHexahedron[k];
        // The factor is 8 at the corner's own coordinates and 0 at the other seven. At the centre
        // each corner gets 1, and dividing by 8 gives their average.
        const float w = (1.0f + rst.x * c.r) * (1.0f + rst.y * c.s) * (1.0f + rst.z * c.t);
        sum += positions[nodes[corners[k]]] * w;
    }
    out = sum / 8.0f;
}
} // namespace XJElementTypeImpl

// -----------------------------------------------------------------------------

XJString XJElementTypeName(int type)
{
    return XJString(XJElementTypeTable[type].name);
}

XJString XJElementTypeXJFKeyword(int type)
{
    return XJString(XJElementTypeTable[type].xjfKeyword);
}

// Compares with each record in turn. The name "Unknown" itself gives 21, so a caller cannot tell
// it from a failed search.
int XJElementTypeFromName(const XJString& name)
{
    if (name.IsNull())
        return XJET_Unknown;
    for (int k = 0; k < XJET_NumRecords; ++k)
    {
        if (name == XJElementTypeTable[k].name)
            return k;
    }
    return XJET_Unknown;
}

// Here a failed search gives 22, so the keyword "%UNKNOWN", which gives 21, stays distinct from an
// unrecognised one.
int XJElementTypeFromXJFKeyword(const XJString& keyword)
{
    if (keyword.IsNull())
        return XJET_NULL;
    for (int k = 0; k < XJET_NumRecords; ++k)
    {
        if (keyword == XJElementTypeTable[k].xjfKeyword)
            return k;
    }
    return XJET_NULL;
}

// Scans the table on each call, so the result follows the records; it is 20 now, from
// Hexahedron_20.
int XJElementTypeMaxNodes()
{
    int maxNodes = 0;
    for (int k = 0; k < XJET_NumRecords; ++k)
    {
        if (XJElementTypeTable[k].numNodes > maxNodes)
            maxNodes = XJElementTypeTable[k].numNodes;
    }
    return maxNodes;
}

// Types without faces give 0 before the face number is used, but for the others that number is not
// checked.
int XJElementTypeFaceNodeCount(int type, int face)
{
    const XJElementTypeFace* faces = XJElementTypeTable[type].faces;
    return faces ? faces[face].numNodes : 0;
}

// Counts face rings, not display polygons. For Quad_8 this is 8, while the record's face-node
// value count is 18. Types without faces skip the loop, so their null list is not read.
int XJElementTypeFaceNodeTotal(int type)
{
    const XJElementTypeInfo& info = XJElementTypeTable[type];
    int total = 0;
    for (int f = 0; f < info.numFaces; ++f)
        total += info.faces[f].numNodes;
    return total;
}

// Gives each face the offset of its first value in a per-face-node list: 0, 8, 16, 22, 28, 34 for
// Hexahedron_16. The total, 40, is not stored and has to come from the face-node total.
bool XJElementTypeFaceStarts(int type, XJIntArray* starts)
{
    const XJElementTypeInfo& info = XJElementTypeTable[type];
    if (info.numFaces == 0 || !starts)
        return false;
    if (!starts->SetSize(info.numFaces, -1, true))
    {
        // The flag tells this failure apart from the plain false for a type without faces.
        XJSetAllocationFailed(true);
        return false;
    }
    int offset = 0;
    for (int f = 0; f < info.numFaces; ++f)
    {
        (*starts)[f] = offset;
        offset += info.faces[f].numNodes;
    }
    return true;
}

// Counts without touching a face set, and either output may be null. Hexahedron_20 with face 2
// gives 6 polygons and 18 nodes, or 1 polygon and 4 nodes with corners only.
void XJElementTypeGetFace(int type, int face, int* numPolygons, int* numNodes, bool cornersOnly)
{
    const XJElementTypeInfo& info = XJElementTypeTable[type];
    int polygons = 0;
    int nodes = 0;
    if (cornersOnly)
    {
        // Mirrors what the polygon walk adds, so that a face set sized from
        // these counts always has room.
        if (face >= 0)
        {
            // A face the type does not have leaves both counts at 0; in the polygon walk the same
            // arguments return false and add nothing.
            if (info.cornerFaces && face < info.numFaces)
            {
                polygons = 1;
                nodes = info.cornerFaces[face].numNodes;
            }
        }
        else if (type == XJET_Beam3)
        {
            // The first display polygon of Beam_3 covers only half the beam, so the walk adds one
            // segment between its ends, counted here.
            polygons = 1;
            nodes = 2;
        }
        else if (info.numPolygons > 0)
        {
            polygons = 1;
            nodes = info.polygons[0].numNodes;
        }
    }
    else
    {
        for (int p = 0; p < info.numPolygons; ++p)
        {
            // A negative face takes polygons of every tag, including those marked as lying on no
            // face.
            if (face < 0 || info.polygons[p].face == face)
            {
                ++polygons;
                nodes += info.polygons[p].numNodes;
            }
        }
    }
    if (numPolygons)
        *numPolygons = polygons;
    if (numNodes)
        *numNodes = nodes;
}

void XJElementTypeGetNodeNaturalCoordinates(int type, int localNode, XJVector& out)
{
    int count = 0;
    const XJElementTypeImpl::NaturalCoordinate* list =
        XJElementTypeImpl::NaturalList(XJElementTypeImpl::FamilyOf(type), &count);
    // The upper limit is the family's list length, so node 9 of a plain Hexahedron still yields
    // (1, 0, -1).
    if (!list || localNode < 0 || localNode >= count)
    {
        out.Set(0.0f, 0.0f, 0.0f);
        return;
    }
    out.Set(list[localNode].r, list[localNode].s, list[localNode].t);
}

// Chooses the formula by family and gives each node a weight; within a family the weights sum to
// 1. Beams ignore y and z of natural, and surfaces ignore z.
bool XJElementTypeGetPositionAtNaturalCoordinates(int type, const XJVector* positions,
                                                  const int* elementNodes, const XJVector& natural,
                                                  XJVector& out)
{
    using namespace XJElementTypeImpl;
    // Unknown and NULL are valid codes but have no nodes, so the node count test is what stops
    // them before node 0 is read.
    if (!XJElementTypeIsValid(type) || XJElementTypeNumNodes(type) < 1 || !positions ||
        !elementNodes)
        return false;
    const float r = natural.x;
    const float s = natural.y;
    switch (FamilyOf(type))
    {
    case kFamilyBeam:
        out = (positions[elementNodes[0]] * (1.0f - r) + positions[elementNodes[1]] * (1.0f + r)) /
              2.0f;
        break;
    case kFamilyBeam3:
        // Quadratic weights make the curve pass through all three nodes. At r = 0.5 they are
        // -0.125, 0.75 and 0.375, which add up to 1.
        out = positions[elementNodes[0]] * (r * (r - 1.0f) / 2.0f) +
              positions[elementNodes[1]] * ((1.0f - r) * (1.0f + r)) +
              positions[elementNodes[2]] * (r * (r + 1.0f) / 2.0f);
        break;
    case kFamilyQuad:
        // Bilinear over the four corners; the mid-edge and centre nodes of Quad_8 and Quad_9 do
        // not enter.
        out = (positions[elementNodes[0]] * ((1.0f - r) * (1.0f - s)) +
               positions[elementNodes[1]] * ((1.0f + r) * (1.0f - s)) +
               positions[elementNodes[2]] * ((1.0f + r) * (1.0f + s)) +
               positions[elementNodes[3]] * ((1.0f - r) * (1.0f + s))) /
              4.0f;
        break;
    case kFamilyTriangle:
        // Node 2 takes the weights of quadrilateral corners 2 and 3 together. At r = s = 0 the
        // three nodes get 0.25, 0.25 and 0.5.
        out = (positions[elementNodes[0]] * ((1.0f - r) * (1.0f - s)) +
               positions[elementNodes[1]] * ((1.0f + r) * (1.0f - s)) +
               positions[elementNodes[2]] * ((1.0f + r) * (1.0f + s) + (1.0f - r) * (1.0f + s))) /
              4.0f;
        break;
    case kFamilyHexahedron:
        Trilinear(positions, elementNodes, kHexCornersHexahedron, natural, out);
        break;
    case kFamilyTetrahedron:
        Trilinear(positions, elementNodes, kHexCornersTetrahedron, natural, out);
        break;
    case kFamilyPentahedron:
        Trilinear(positions, elementNodes, kHexCornersPentahedron, natural, out);
        break;
    default:
        // Points, pyramids: the first node offset by the coordinates.
        out = positions[elementNodes[0]] + natural;
        break;
    }
    return true;
}

// Handles each axis on its own. With factor 0, the mid-edge point (0, -1, 0) becomes (0, -0.75,
// 0); with factor 0.5 it becomes (0, -0.5, 0).
void XJElementTypeShrinkNaturalCoordinates(const XJVector& natural, float factor, XJVector& out)
{
    const float scale = 1.0f - factor;
    // Working on a copy lets out be the same vector as natural.
    float c[3] = {natural.x * scale, natural.y * scale, natural.z * scale};
    for (float& v : c)
    {
        // The test looks at the scaled value, and a limit just under 1 still catches a boundary
        // coordinate that rounding has moved slightly inwards.
        if (std::fabs(static_cast<double>(v)) > 0.99)
            v *= 0.75f;
    }
    out.Set(c[0], c[1], c[2]);
}

// Measures the signed distance to each corner-face plane, negative on the inner side. The largest
// one decides: below zero means the point is behind every plane.
bool XJElementTypeIsPointInside(const XJVector& point, const XJVector* positions,
                                const int* elementNodes, int type, int* face)
{
    // Reset first, so each early return and a strictly interior point leave -1 here.
    if (face)
        *face = -1;
    if (!XJElementTypeIsValid(type) || !positions || !elementNodes)
        return false;
    const XJElementTypeInfo& info = XJElementTypeTable[type];
    if (info.numFaces == 0 || !info.cornerFaces)
        return false;

    float dmax = -1e30f;
    float dmin = 1e30f;
    int faceOfMax = -1;
    for (int f = 0; f < info.numFaces; ++f)
    {
        const XJElementTypeFace& cf = info.cornerFaces[f];
        if (cf.numNodes < 3)
            return false;
        const XJVector& P0 = positions[elementNodes[cf.nodes[0]]];
        const XJVector& P1 = positions[elementNodes[cf.nodes[1]]];
        const XJVector& P2 = positions[elementNodes[cf.nodes[2]]];
        XJPlane plane;
        plane.SetFromPoints(P0, P1, P2);
        float d = plane.GetDistance(point);
        if (cf.numNodes > 3)
        {
            // A warped quadrilateral face: the nearer of its two triangles.
            const XJVector& P3 = positions[elementNodes[cf.nodes[3]]];
            plane.SetFromPoints(P0, P2, P3);
            const float d2 = plane.GetDistance(point);
            // Keeping the smaller signed distance means that being behind either triangle's plane
            // is enough to count as behind this face.
            if (d2 < d)
                d = d2;
        }
        // The strict comparison keeps the first face on a tie, so a point equally far from two
        // planes reports the lower face number.
        if (d > dmax)
        {
            dmax = d;
            faceOfMax = f;
        }
        if (d < dmin)
            dmin = d;
    }
    if (dmax < 0.0f)
        return true;
    // The spread of the distances stands for the element's size, which makes the tolerance
    // relative. For a unit cube and a point 0.00005 outside one face, the spread is about 1 and
    // the limit about 0.0001, so it lies on that face; at 0.001 outside it does not.
    if ((dmax - dmin) * 1e-4f > std::fabs(dmax))
    {
        if (face)
            *face = faceOfMax;
        return true;
    }
    return false;
}

// Passes local nodes together with the element's node list and leaves the mapping to the face set.
// Any change to which polygons are added must be repeated in XJElementTypeGetFace, whose counts
// are used for sizing.
bool XJElementTypeGetPolygons(int type, const int* elementNodes, XJPartIFS* surface,
                              int elementIndex, int face, bool cornersOnly)
{
    // Unknown elements count as success with nothing added, even when the pointers are null, so
    // they do not stop a caller's loop.
    if (type == XJET_Unknown)
        return true;
    if (!surface || !elementNodes || !XJElementTypeIsValid(type))
        return false;
    const XJElementTypeInfo& info = XJElementTypeTable[type];
    if (cornersOnly)
    {
        if (face >= 0)
        {
            if (!info.cornerFaces || face >= info.numFaces)
                return false;
            const XJElementTypeFace& cf = info.cornerFaces[face];
            return surface->AddElementPolygon(elementNodes, cf.nodes, cf.numNodes, elementIndex,
                                              face);
        }
        if (type == XJET_Beam3)
        {
            // Local nodes 0 and 2 are the ends; node 1 is the middle.
            const uint8_t ends[2] = {0, 2};
            return surface->AddElementPolygon(elementNodes, ends, 2, elementIndex, XJET_NoFace);
        }
        if (info.numPolygons == 0)
            return true;
        const XJElementTypePolygon& p = info.polygons[0];
        return surface->AddElementPolygon(elementNodes, p.nodes, p.numNodes, elementIndex, p.face);
    }
    for (int k = 0; k < info.numPolygons; ++k)
    {
        const XJElementTypePolygon& p = info.polygons[k];
        // A face that matches no polygon adds nothing and still returns true.
        if (face >= 0 && p.face != face)
            continue;
        // Stops at the first refusal without taking back the polygons of this element that were
        // already added.
        if (!surface->AddElementPolygon(elementNodes, p.nodes, p.numNodes, elementIndex, p.face))
            return false;
    }
    return true;
}
