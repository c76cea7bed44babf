/*
 * Advances particles through a finite element mesh one step at a time, and turns a list of points
 * into a tube or ribbon mesh for drawing. PreparePartData has to succeed first, because it gathers
 * the per-node arrays that the steps read. A step copies the current state, finds a velocity at
 * its position, moves the particle inside one element and, if it ends on a face, hands it to the
 * neighbour there. The bool a step returns tells whether it could be computed; the status in the
 * new state tells whether the particle still moves, has stopped, is lost or has left the part. The
 * element step method replaces just the move, while the mass method replaces the whole step with
 * one driven by forces. The geometry and drawing helpers at the end use none of the stepping code.
 */
#include "XJOParticleTrace.h"

#include "XJOBoundingBox.h"
#include "XJOColorLegend.h"
#include "XJOCurves.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOElementTypes.h"
#include "XJOIdArrays.h"
#include "XJOPart.h"
#include "XJOPartHost.h"
#include "XJOPropertyGroupAPI.h"

#include <cmath>
#include <cstring>
#include <new>

namespace XJParticleMethodImpl
{
// The largest finite float stands for "no value" in times and mapped scalars. It also serves,
// negated, as the starting score in searches for a maximum, so that the first real candidate wins.
const float kLargest = 3.4028235e38f;
const float kPi = 3.1415927f;

XJVector Undefined()
{
    XJVector v;
    v.SetUndefined();
    return v;
}

// The element's nodes, checked against the node count.
const int* ElementNodes(const XJParticlePartData& data, int element, int* count)
{
    *count = 0;
    // The index is tested before the element is asked for its nodes, and a node number beyond the
    // part's coordinates rejects the whole element. Code that goes through here can therefore
    // index the per-node arrays without further checks.
    if (element < 0 || element >= data.elements->GetNumElements() ||
        !data.elements->AreElementNodesValid(element, data.numNodes))
        return nullptr;
    *count = data.elements->GetNumElementNodes(element);
    return data.elements->GetElementNodes(element);
}

// Node indices of a face of an element; 0 for a face the type lacks.
int FaceNodes(const XJParticlePartData& data, int element, int face, int* out)
{
    int count = 0;
    const int* nodes = ElementNodes(data, element, &count);
    if (!nodes)
        return 0;
    const int type = data.elements->GetElementType(element);
    const XJElementTypeFace* faces = XJElementTypeFaces(type);
    if (!faces || face < 0 || face >= XJElementTypeNumFaces(type))
        return 0;
    const XJElementTypeFace& f = faces[face];
    // The face table holds positions within the element, not node numbers, so each entry is looked
    // up through the element's own node list. The caller supplies the room; the rings passed in by
    // the geometric routines hold eight entries, enough for a quadratic quadrilateral.
    for (int k = 0; k < f.numNodes; ++k)
        out[k] = nodes[f.nodes[k]];
    return f.numNodes;
}

// Corner count of a face ring: quadratic faces have a mid-side node after
// each corner.
int FaceCorners(int n)
{
    return n == 6 || n == 8 ? n / 2 : n;
}

// The argument k counts corners, not ring entries. On an eight-node face corner 2 is ring entry 4,
// since entries 1 and 3 are mid-side nodes; on a four-node face it is entry 2.
const XJVector& FaceCorner(const XJVector* c, const int* ring, int n, int k)
{
    return c[ring[n == 6 || n == 8 ? 2 * k : k]];
}

// Longest side of the element's bounding box, used to scale tolerances and step lengths to the
// mesh. An element without a box gives 0, which makes a tolerance demand exact equality and makes
// the element step method give up.
float ElementSize(const XJParticlePartData& data, int element)
{
    XJBoundingBox box;
    if (!data.elements->GetElementBoundingBox(element, *data.nodes, box))
        return 0.0f;
    const XJVector d = box.max - box.min;
    return std::fmax(d.x, std::fmax(d.y, d.z));
}

// Comparing squares saves a square root and still accepts identical points when the tolerance is
// 0.
bool Near(const XJVector& a, const XJVector& b, float tolerance)
{
    return (a - b).GetLengthSquared() <= tolerance * tolerance;
}

// Whether p lies on segment ab within the tolerance (ends included).
bool OnSegment(const XJVector& p, const XJVector& a, const XJVector& b, float tolerance)
{
    const XJVector ab = b - a;
    const float len2 = ab.GetLengthSquared();
    // A segment of no length would divide by zero below, so it is treated as the single point a.
    if (len2 <= 0.0f)
        return Near(p, a, tolerance);
    // Here t is the position of p's projection along ab, 0 at a and 1 at b. Outside that range the
    // nearest point of the segment is an end, so the distance to the infinite line would be the
    // wrong test.
    float t = (p - a).Dot(ab) / len2;
    if (t < 0.0f || t > 1.0f)
        return Near(p, a, tolerance) || Near(p, b, tolerance);
    return Near(p, a + ab * t, tolerance);
}

// Ray against triangle: the parameter of the hit, or a negative value.
float RayTriangle(const XJVector& o, const XJVector& d, const XJVector& a, const XJVector& b,
                  const XJVector& c)
{
    // This is the Moeller-Trumbore test: u and v are the barycentric weights of b and c, and the
    // result is the distance in units of d. The sign of det is not used, so a triangle is hit from
    // either side. A plane behind the origin also gives a negative value, hence callers accept
    // only results above 0.
    const XJVector e1 = b - a;
    const XJVector e2 = c - a;
    const XJVector p = d.Cross(e2);
    const float det = e1.Dot(p);
    // A determinant near zero means that the ray runs parallel to the triangle or that the
    // triangle has no area; dividing by it would give meaningless weights.
    if (std::fabs(det) < 1e-30f)
        return -1.0f;
    const float inv = 1.0f / det;
    const XJVector s = o - a;
    const float u = s.Dot(p) * inv;
    // A small margin so that a ray through a shared edge of the fan, or of
    // two faces, is not lost between them.
    const float eps = 1e-5f;
    if (u < -eps || u > 1.0f + eps)
        return -1.0f;
    const XJVector q = s.Cross(e1);
    const float v = d.Dot(q) * inv;
    if (v < -eps || u + v > 1.0f + eps)
        return -1.0f;
    return e2.Dot(q) * inv;
}

// Scalars and vectors share one library routine; the null arguments switch off the kind that is
// not wanted. The nodes must already be checked, as the values are read by node number.
float InterpolateScalar(const XJParticlePartData& data, const int* nodes, int n,
                        const float* values, int norm, const XJVector& p)
{
    float out = 0.0f;
    XJInterpolateInverseDistance(data.coordinates, nodes, n, values, nullptr, norm, &p, &out,
                                 nullptr);
    return out;
}

XJVector InterpolateVector(const XJParticlePartData& data, const int* nodes, int n,
                           const XJVector* values, int norm, const XJVector& p)
{
    XJVector out(0.0f, 0.0f, 0.0f);
    XJInterpolateInverseDistance(data.coordinates, nodes, n, nullptr, values, norm, &p, nullptr,
                                 &out);
    return out;
}

const XJPropertyValue* ValueOf(const XJPropertyGroup& group, int i)
{
    return group.GetValue(i);
}
} // namespace XJParticleMethodImpl

// ------------------------------------------------------------------- state

XJParticleState::XJParticleState()
    : time(XJParticleMethodImpl::kLargest), status(kMoving), partIndex(-1), elementIndex(-1),
      faceIndex(-1), mappedScalar(XJParticleMethodImpl::kLargest)
{
    // An undefined velocity is not the same as a zero one: it marks a particle that has not been
    // given its own velocity yet. The mass method starts such a particle from rest but reports the
    // fluid's velocity for it.
    position.SetUndefined();
    velocity.SetUndefined();
    mappedVector.SetUndefined();
    extra.SetUndefined();
}

// Copies the start point and the result IDs alone. Element, face, time and status keep their
// earlier values, so the element that holds the start point has to be set separately before a step
// can work.
void XJParticleState::SetFromParticleTrace(const XJParticleTrace& trace)
{
    position = trace.GetStartPosition();
    traceVectorID = trace.GetTraceVectorID();
    mappedScalarID = trace.GetMapScalarID();
    mappedVectorID = trace.GetMapVectorID();
}

// Forgets the pointers without deleting anything, as the arrays belong to the part and its
// results. They stay usable only as long as those objects do.
void XJParticlePartData::Clear()
{
    part = nullptr;
    elements = nullptr;
    nodes = nullptr;
    coordinates = nullptr;
    traceVectors = nullptr;
    mappedScalars = nullptr;
    mappedVectors = nullptr;
    fluidDensity = nullptr;
    fluidViscosity = nullptr;
    numNodes = 0;
    for (int i = 0; i < 10; ++i)
        spareA[i] = spareB[i] = nullptr;
}

// ------------------------------------------------------------------ method

XJParticleTraceMethod::XJParticleTraceMethod() : XJRefCountClass("XJParticleTraceMe"), m_iType(-1)
{
}

// Derived classes pass their own number: 0 for basic, 1 for element step and 2 for mass. It goes
// out as a target ID with the properties and takes part in comparisons, so two classes must not
// share one.
XJParticleTraceMethod::XJParticleTraceMethod(int type, const char* className)
    : XJRefCountClass(className), m_iType(type)
{
}

XJParticleTraceMethod::~XJParticleTraceMethod() {}

// The plain methods need no scalar results beyond the mapped ones. The list is emptied even so, to
// keep entries from an earlier call from being taken for this method's needs.
int XJParticleTraceMethod::GetRequiredScalarResultIDs(XJResultIDArray& ids) const
{
    ids.Free();
    return 0;
}

int XJParticleTraceMethod::GetRequiredVectorResultIDs(XJResultIDArray& ids) const
{
    ids.Free();
    return 0;
}

// Collects the mesh and the per-node results for one part. Mesh, frame and trace vectors are
// required; the mapped scalar and vector are optional, and their pointers stay null if they are
// not found. After a false return some fields may already be filled, so the result must be checked
// before the data is used.
bool XJParticleTraceMethod::PreparePartData(const XJPart* part, const XJParticleState& start,
                                            XJParticlePartData& data) const
{
    data.Clear();
    data.part = part;
    if (!part)
        return false;
    const XJNodes* nodes = XJDisplayNodes::GetNodes(part->GetDisplayNodes());
    const XJDataFEMPart* dataPart = part->GetDataFEMPart();
    const XJDataFEMElements* elements = dataPart ? dataPart->GetElements() : nullptr;
    const XJFrame* frame = part->GetFrame();
    if (!nodes || !nodes->GetCoordinates() || !elements || !frame)
        return false;
    const XJPartHost& host = XJPartHost::Get();
    data.nodes = nodes;
    data.elements = elements;
    data.coordinates = nodes->GetCoordinates();
    data.numNodes = nodes->GetNumNodes();
    const XJIdQuad& identity = part->GetPartIdentity();
    const XJDataPartVectorResult* field =
        host.GetDataPartVectorResult(frame, identity, start.traceVectorID);
    const XJVectorArray* vectors = field ? field->GetVectorsForMapping(XJ_RM_PER_NODE) : nullptr;
    // Values for fewer nodes than the part has would be read past their end.
    if (!vectors || vectors->GetNumItems() < data.numNodes)
        return false;
    data.traceVectors = vectors->GetData();
    if (start.mappedScalarID.resultID >= 0)
    {
        const XJDataPartScalarResult* scalar =
            host.GetDataPartScalarResult(frame, identity, start.mappedScalarID);
        const XJFloatArray* values = scalar ? scalar->GetValuesForMapping(XJ_RM_PER_NODE) : nullptr;
        // A mapped array that is too short is dropped instead of failing the part: the trace can
        // still be computed, just without that value.
        if (values && values->GetNumItems() >= data.numNodes)
            data.mappedScalars = values->GetData();
    }
    if (start.mappedVectorID.resultID >= 0)
    {
        const XJDataPartVectorResult* mapped =
            host.GetDataPartVectorResult(frame, identity, start.mappedVectorID);
        const XJVectorArray* values =
            mapped ? mapped->GetVectorsForMapping(XJ_RM_PER_NODE) : nullptr;
        if (values && values->GetNumItems() >= data.numNodes)
            data.mappedVectors = values->GetData();
    }
    return true;
}

// Compares the type number alone; derived classes add their own settings.
bool XJParticleTraceMethod::IsEqual(const XJParticleTraceMethod& other) const
{
    return m_iType == other.m_iType;
}

bool XJParticleTraceMethod::ApplyPropertyGroup(const XJPropertyGroup&)
{
    return true;
}

bool XJParticleTraceMethod::GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID,
                                             int traceID) const
{
    // The three targets let a receiver find its way back to the method: frame set, trace and
    // method type, in that order. Derived classes call this first and then add their values.
    group.SetGroupType(124);
    group.SetTargetID(0, frameSetID);
    group.SetTargetID(1, traceID);
    group.SetTargetID(2, m_iType);
    return true;
}

// Chooses the nodes that values are interpolated from: those of the face if the particle sits on
// one and the method interpolates on faces, otherwise those of the whole element. The result 0
// means there is nothing to interpolate from.
int XJParticleTraceMethod::GetInterpolationNodes(const XJParticlePartData& data,
                                                 const XJParticleState& state, int* nodes) const
{
    using namespace XJParticleMethodImpl;
    if (!data.elements)
        return 0;
    if (state.faceIndex >= 0 && InterpolateOnFaces())
        return FaceNodes(data, state.elementIndex, state.faceIndex, nodes);
    int count = 0;
    const int* element = ElementNodes(data, state.elementIndex, &count);
    // An element with too many nodes returns its count without writing to the array. Every caller
    // therefore has to test for a count above the maximum as well as below 1 before it reads the
    // nodes.
    if (!element || count > kMaxInterpolationNodes)
        return count > kMaxInterpolationNodes ? count : 0;
    std::memcpy(nodes, element, sizeof(int) * size_t(count));
    return count;
}

// Gives an undefined vector, not zero, when the state has no usable element. Zero would look like
// a real point of rest in the field.
XJVector XJParticleTraceMethod::GetVelocity(const XJParticlePartData& data,
                                            const XJParticleState& state) const
{
    int nodes[kMaxInterpolationNodes];
    const int n = data.IsComplete() ? GetInterpolationNodes(data, state, nodes) : 0;
    if (n < 1 || n > kMaxInterpolationNodes)
        return XJParticleMethodImpl::Undefined();
    return XJParticleMethodImpl::InterpolateVector(data, nodes, n, data.traceVectors,
                                                   GetInterpolationNorm(), state.position);
}

// ------------------------------------------------------------------- basic

XJBasicParticle::XJBasicParticle() : XJBasicParticle(0, "XJBasicParticle") {}

XJBasicParticle::XJBasicParticle(int type, const char* className)
    : XJParticleTraceMethod(type, className), m_iNorm(1), m_bSurfaceOnly(true)
{
}

// Fills in the mapped values at the new position. A value is written only if its ID is set and its
// array was found; otherwise the one copied from the previous state remains.
bool XJBasicParticle::SampleMapped(const XJParticlePartData& data, XJParticleState& next) const
{
    using namespace XJParticleMethodImpl;
    int nodes[kMaxInterpolationNodes];
    const int n = GetInterpolationNodes(data, next, nodes);
    if (n < 1 || n > kMaxInterpolationNodes)
        return false;
    if (next.mappedScalarID.resultID >= 0 && data.mappedScalars)
        next.mappedScalar =
            InterpolateScalar(data, nodes, n, data.mappedScalars, m_iNorm, next.position);
    if (next.mappedVectorID.resultID >= 0 && data.mappedVectors)
        next.mappedVector =
            InterpolateVector(data, nodes, n, data.mappedVectors, m_iNorm, next.position);
    return true;
}

// Follows the field along a straight line through one element, using the velocity at the start of
// the step for the whole of it. False means that no velocity or mapped value could be worked out;
// a particle that stops or gets lost still returns true, with its status set.
bool XJBasicParticle::Step(const XJParticlePartData& data, bool backward,
                           const XJParticleState& current, XJParticleState& next) const
{
    using namespace XJParticleMethodImpl;
    next = current;
    // The copied face belongs to the old position. It is cleared here and set again only if the
    // move ends on a face, because a face index of 0 or more triggers the crossing below.
    next.faceIndex = -1;
    int nodes[kMaxInterpolationNodes];
    const int n = data.IsComplete() ? GetInterpolationNodes(data, current, nodes) : 0;
    if (n < 1 || n > kMaxInterpolationNodes)
        return false;
    const XJVector v =
        InterpolateVector(data, nodes, n, data.traceVectors, m_iNorm, current.position);
    // Exact zero is tested because the next lines divide by the speed. Position and time stay as
    // they were.
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f)
    {
        next.status = XJParticleState::kStopped;
        return true;
    }
    const float speed = v.GetLength();
    XJVector d = v / speed;
    if (backward)
        d = -d;
    MoveThroughElement(data, d, current, next);
    // Time follows from distance over speed. Moving 0.5 at speed 2 takes 0.25, so a particle at
    // time 1.0 arrives at 1.25, or at 0.75 when traced backward. A lost particle has not moved and
    // keeps its time.
    const float dt = (next.position - current.position).GetLength() / speed;
    next.time = backward ? current.time - dt : current.time + dt;
    // Sampling has to come before the crossing: the crossing changes element and face, and the
    // values belong to the element the particle has just passed through.
    if (!SampleMapped(data, next))
        return false;
    if (next.status == XJParticleState::kMoving && next.faceIndex >= 0)
        CrossFace(data, next);
    return true;
}

// Carries the particle to the face where it leaves the element. The status is set to lost at once,
// so each early return reports a lost particle without more code; only a found exit changes it to
// moving.
bool XJBasicParticle::MoveThroughElement(const XJParticlePartData& data, const XJVector& direction,
                                         const XJParticleState& current,
                                         XJParticleState& next) const
{
    next.status = XJParticleState::kLost;
    int element = current.elementIndex;
    int face = current.faceIndex;
    // A particle on a face may sit on a node or edge shared by many elements, so the element
    // stored in the state need not be the one the direction leads into. It is chosen again here.
    // Inside an element, with face -1, there is nothing to choose.
    if (face >= 0)
    {
        ChooseElementAtFace(data, current, direction, &element, &face);
        if (element < 0 || face < 0)
            return true;
    }
    int exitFace = -1;
    XJVector exitPoint;
    if (!FindExitFace(data, element, face, current.position, direction, &exitFace, &exitPoint))
        return true;
    next.position = exitPoint;
    next.elementIndex = element;
    next.faceIndex = exitFace;
    next.status = XJParticleState::kMoving;
    return true;
}

// There are three outcomes: the largest float if the state has no usable element, 0 if no scalar
// is mapped, and the interpolated value otherwise. The vector version below follows the same
// pattern, with undefined in place of the largest float.
float XJBasicParticle::GetMappedScalar(const XJParticlePartData& data,
                                       const XJParticleState& state) const
{
    using namespace XJParticleMethodImpl;
    int nodes[kMaxInterpolationNodes];
    const int n = data.IsComplete() ? GetInterpolationNodes(data, state, nodes) : 0;
    if (n < 1 || n > kMaxInterpolationNodes)
        return kLargest;
    if (!data.mappedScalars)
        return 0.0f;
    return InterpolateScalar(data, nodes, n, data.mappedScalars, m_iNorm, state.position);
}

XJVector XJBasicParticle::GetMappedVector(const XJParticlePartData& data,
                                          const XJParticleState& state) const
{
    using namespace XJParticleMethodImpl;
    int nodes[kMaxInterpolationNodes];
    const int n = data.IsComplete() ? GetInterpolationNodes(data, state, nodes) : 0;
    if (n < 1 || n > kMaxInterpolationNodes)
        return Undefined();
    if (!data.mappedVectors)
        return XJVector(0.0f, 0.0f, 0.0f);
    return InterpolateVector(data, nodes, n, data.mappedVectors, m_iNorm, state.position);
}

XJVector XJBasicParticle::GetOrientationVector(const XJParticlePartData&,
                                               const XJParticleState&) const
{
    return XJParticleMethodImpl::Undefined();
}

// Returns null when memory runs out, so callers must check. Each derived class needs its own
// version; with this one a copy would lose the derived type and its settings.
XJParticleTraceMethod* XJBasicParticle::Clone() const
{
    XJBasicParticle* copy = new (std::nothrow) XJBasicParticle;
    if (copy)
        copy->Copy(*this);
    return copy;
}

void XJBasicParticle::Copy(const XJParticleTraceMethod& other)
{
    // Settings are taken only from a method of this family; anything else leaves the object
    // unchanged. The type number is not copied, since it belongs to the class.
    const XJBasicParticle* o = dynamic_cast<const XJBasicParticle*>(&other);
    if (!o)
        return;
    m_iNorm = o->m_iNorm;
    m_bSurfaceOnly = o->m_bSurfaceOnly;
}

bool XJBasicParticle::IsEqual(const XJParticleTraceMethod& other) const
{
    const XJBasicParticle* o = dynamic_cast<const XJBasicParticle*>(&other);
    // The cast also succeeds for derived methods, as they inherit from this class. Comparing the
    // type number keeps a basic method from being equal to an element step method with the same
    // settings.
    return o && m_iType == o->m_iType && m_iNorm == o->m_iNorm &&
           m_bSurfaceOnly == o->m_bSurfaceOnly;
}

bool XJBasicParticle::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    // Values absent from the group keep their present setting, so a group may carry just the
    // changes. The IDs must match those written by GetPropertyGroup, or settings are lost on the
    // way out and back.
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* v = XJParticleMethodImpl::ValueOf(group, i);
        if (v && v->GetId() == 15751)
            m_iNorm = v->GetInt();
        else if (v && v->GetId() == 15752)
            m_bSurfaceOnly = v->GetBool() != 0;
    }
    return true;
}

bool XJBasicParticle::GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID, int traceID) const
{
    // The chain stops at the first value that cannot be set and returns false; values set before
    // it remain in the group.
    return XJParticleTraceMethod::GetPropertyGroup(group, frameSetID, traceID) &&
           group.SetInt(15751, m_iNorm, false) && group.SetBool(15752, m_bSurfaceOnly, false);
}

// Unit normal of a face, pointing out of its element. ChooseElementAtFace relies on that direction
// to tell whether a particle is heading out or staying in.
bool XJBasicParticle::GetFaceNormal(const XJParticlePartData& data, int element, int face,
                                    XJVector* normal)
{
    using namespace XJParticleMethodImpl;
    int ring[8];
    const int n = FaceNodes(data, element, face, ring);
    if (n < 3)
        return false;
    const int corners = FaceCorners(n);
    // Newell's normal over the corners, then turned away from the centre.
    XJVector sum(0.0f, 0.0f, 0.0f), centre(0.0f, 0.0f, 0.0f);
    for (int k = 0; k < corners; ++k)
    {
        const XJVector& a = FaceCorner(data.coordinates, ring, n, k);
        const XJVector& b = FaceCorner(data.coordinates, ring, n, (k + 1) % corners);
        // Summing over all edges gives a sensible normal even if the four corners of a face are
        // not quite in one plane, where a cross product of two edges would depend on the corner
        // chosen.
        sum.x += (a.y - b.y) * (a.z + b.z);
        sum.y += (a.z - b.z) * (a.x + b.x);
        sum.z += (a.x - b.x) * (a.y + b.y);
        centre += a;
    }
    centre /= float(corners);
    // A face collapsed to a line or a point has a zero sum and no normal; the output is then left
    // untouched.
    if (!sum.Normalize())
        return false;
    XJVector elementCentre;
    // The order of the face nodes may give either sign, so the vector from the element centre to
    // the face centre decides. If the element centre is not available, the sign from the node
    // order stays.
    if (data.elements->GetElementCenter(element, *data.nodes, elementCentre) &&
        sum.Dot(centre - elementCentre) < 0.0f)
        sum = -sum;
    *normal = sum;
    return true;
}

// Finds where a ray from inside an element, or from its entry face, leaves it. It first tests the
// faces as triangles and, if all miss, falls back on the face planes. The exit point is written
// only together with a face.
bool XJBasicParticle::FindExitFace(const XJParticlePartData& data, int element, int entryFace,
                                   const XJVector& origin, const XJVector& direction, int* exitFace,
                                   XJVector* exitPoint)
{
    using namespace XJParticleMethodImpl;
    *exitFace = -1;
    if (element < 0 || element >= data.elements->GetNumElements())
        return false;
    const int type = data.elements->GetElementType(element);
    if (!XJElementTypeIsValid(type))
        return false;
    const int numFaces = XJElementTypeNumFaces(type);
    if (numFaces < 3)
        return false;
    int ring[8];
    for (int f = 0; f < numFaces; ++f)
    {
        // The entry face is skipped by giving it no nodes. The ray starts on it, and rounding
        // could otherwise report a hit a tiny distance ahead and end the step where it began.
        const int n = f == entryFace ? 0 : FaceNodes(data, element, f, ring);
        if (n < 3)
            continue;
        const XJVector* c = data.coordinates;
        // The face is split into a fan around its first node: a quadrilateral 0-1-2-3 becomes
        // 0-1-2 and 0-2-3. The first hit ahead is taken without looking for a nearer one, because
        // a ray inside a convex element has just one face to leave through.
        for (int k = 1; k + 1 < n; ++k)
        {
            const float t = RayTriangle(origin, direction, c[ring[0]], c[ring[k]], c[ring[k + 1]]);
            if (t > 0.0f)
            {
                *exitFace = f;
                *exitPoint = origin + direction * t;
                return true;
            }
        }
    }
    // No triangle hit: try the face planes, for a ray grazing an edge or
    // an origin lying on a face already.
    const float tolerance = 1e-5f * ElementSize(data, element);
    float best = -kLargest;
    for (int f = 0; f < numFaces; ++f)
    {
        const int n = f == entryFace ? 0 : FaceNodes(data, element, f, ring);
        XJVector normal;
        if (n < 3 || !GetFaceNormal(data, element, f, &normal))
            continue;
        const float denominator = normal.Dot(direction);
        const float distance = normal.Dot(data.coordinates[ring[0]] - origin);
        // The origin already lies in this plane. Of such faces the one the direction points out of
        // most strongly is remembered, with the origin as exit point. It is just a reserve: a hit
        // on the rim of another face still returns first.
        if (std::fabs(distance) < 1e-30f)
        {
            if (denominator > best)
            {
                best = denominator;
                *exitFace = f;
                *exitPoint = origin;
            }
            continue;
        }
        if (std::fabs(denominator) < 1e-30f)
            continue;
        // Distance along the normal divided by speed along the normal gives the ray parameter.
        // With the plane 0.6 away and a denominator of 0.5, t is 1.2. Zero or negative values lie
        // behind the particle.
        const float t = distance / denominator;
        if (t <= 0.0f)
            continue;
        const XJVector hit = origin + direction * t;
        // Only the rim of the face is checked, since a hit well inside it would have been found by
        // the triangles.
        for (int k = 0; k < n; ++k)
        {
            if (OnSegment(hit, data.coordinates[ring[k]], data.coordinates[ring[(k + 1) % n]],
                          tolerance))
            {
                *exitFace = f;
                *exitPoint = hit;
                return true;
            }
        }
    }
    return *exitFace >= 0;
}

// Decides which element a particle on a face enters next, and on which of its faces it then sits.
// The position is classed as at a node, on an edge or inside the face, in that order. If no choice
// can be made, both outputs stay -1 and the caller marks the particle lost.
void XJBasicParticle::ChooseElementAtFace(const XJParticlePartData& data,
                                          const XJParticleState& state, const XJVector& direction,
                                          int* element, int* face)
{
    using namespace XJParticleMethodImpl;
    *element = *face = -1;
    int ring[8];
    const int n = FaceNodes(data, state.elementIndex, state.faceIndex, ring);
    if (n < 3)
        return;
    const float tolerance = 1e-5f * ElementSize(data, state.elementIndex);
    XJIntArray candidates;
    int node = -1, edgeA = -1, edgeB = -1;
    // Nodes are tried before edges because a node also lies on the edges that meet there. Treated
    // as an edge point, it would leave out elements that touch the node alone.
    for (int k = 0; k < n && node < 0; ++k)
        if (Near(state.position, data.coordinates[ring[k]], tolerance))
            node = ring[k];
    for (int k = 0; k < n && node < 0 && edgeA < 0; ++k)
    {
        const int a = ring[k], b = ring[(k + 1) % n];
        if (OnSegment(state.position, data.coordinates[a], data.coordinates[b], tolerance))
        {
            edgeA = a;
            edgeB = b;
        }
    }
    // A list cut short by memory would choose among the wrong neighbours:
    // then no element is chosen and the particle stops here.
    if (node >= 0)
    {
        if (!data.elements->FindElementsUsingNode(node, candidates))
            return;
    }
    else if (edgeA >= 0)
    {
        if (!data.elements->FindElementsUsingEdge(edgeA, edgeB, candidates))
            return;
    }
    else
    {
        XJVector normal;
        if (!GetFaceNormal(data, state.elementIndex, state.faceIndex, &normal))
            return;
        // Facing inward, or running along the face, the particle stays in its present element and
        // this face counts as its entry. This is the usual case after CrossFace, which has already
        // moved the state into the neighbour.
        if (normal.Dot(direction) <= 0.0f)
        {
            *element = state.elementIndex;
            *face = state.faceIndex;
            return;
        }
        // The crossing is tried on a copy, as the state passed in must not change. If there is no
        // neighbour, the copy is marked as having left the part and the outputs remain -1.
        XJParticleState crossed = state;
        CrossFace(data, crossed);
        if (crossed.status == XJParticleState::kMoving)
        {
            *element = crossed.elementIndex;
            *face = crossed.faceIndex;
        }
        return;
    }
    // Of the elements at the node or edge, the one lying farthest along
    // the direction.
    int winner = -1;
    float best = -kLargest;
    for (int i = 0; i < candidates.GetNumItems(); ++i)
    {
        XJBoundingBox box;
        if (!data.elements->AreElementNodesValid(candidates[i], data.numNodes) ||
            !data.elements->GetElementBoundingBox(candidates[i], *data.nodes, box))
            continue;
        const XJVector centre = (box.min + box.max) * 0.5f;
        // The score is the distance of the box centre ahead of the particle, measured along the
        // direction. With centres at +0.4, +0.1 and -0.3 the first element wins. Even if all are
        // negative one is chosen, because the search starts from the lowest value.
        const float score = (centre - state.position).Dot(direction);
        if (score > best)
        {
            best = score;
            winner = candidates[i];
        }
    }
    if (winner < 0)
        return;
    const int numFaces = XJElementTypeNumFaces(data.elements->GetElementType(winner));
    for (int f = 0; f < numFaces; ++f)
    {
        const int m = FaceNodes(data, winner, f, ring);
        for (int k = 0; k < m; ++k)
        {
            const int a = ring[k], b = ring[(k + 1) % m];
            const bool match =
                node >= 0 ? a == node : (a == edgeA && b == edgeB) || (a == edgeB && b == edgeA);
            if (match)
            {
                *element = winner;
                *face = f;
                return;
            }
        }
    }
}

// Moves a state on a face to the element on the other side, replacing element and face together so
// that they always describe the same element. The position is unchanged. It must be called with a
// valid face index and after the mapped values have been sampled.
void XJBasicParticle::CrossFace(const XJParticlePartData& data, XJParticleState& state)
{
    state.status = XJParticleState::kLost;
    // Both start at -1, so a lookup that finds nothing reads as an outer face of the part.
    int neighbour = -1, neighbourFace = -1;
    data.elements->GetFaceNeighbour(state.elementIndex, state.faceIndex, &neighbour,
                                    &neighbourFace);
    if (neighbour < 0)
    {
        // The element stays the one the particle left through.
        state.status = XJParticleState::kLeftPart;
        return;
    }
    state.elementIndex = neighbour;
    state.faceIndex = neighbourFace;
    state.status = XJParticleState::kMoving;
}

// ------------------------------------------------------------ element step

XJElementStepParticle::XJElementStepParticle()
    : XJBasicParticle(1, "XJElementStepPa"), m_iStepsPerElement(20)
{
}

// Takes steps of a fixed fraction of the element size instead of crossing it in one go, so the
// velocity is looked up again on the way and curved paths are followed more closely. Time,
// sampling and crossing are still handled by the Step it inherits.
bool XJElementStepParticle::MoveThroughElement(const XJParticlePartData& data,
                                               const XJVector& direction,
                                               const XJParticleState& current,
                                               XJParticleState& next) const
{
    next.status = XJParticleState::kLost;
    int element = current.elementIndex;
    int face = current.faceIndex;
    if (face >= 0)
    {
        ChooseElementAtFace(data, current, direction, &element, &face);
        if (element < 0 || face < 0)
            return true;
    }
    if (m_iStepsPerElement <= 0)
        return true;
    // An element of size 1 with 20 steps gives steps of 0.05. The size is the longest box side, so
    // a thin element may be crossed in fewer steps.
    const float step = XJParticleMethodImpl::ElementSize(data, element) / float(m_iStepsPerElement);
    // Written as a negated comparison so that a size that is not a number is rejected along with
    // 0.
    if (!(step > 0.0f))
        return true;
    // The exit first: a step that would end a hair short of it (float
    // drift over the steps of an element) ends on the face instead of
    // leaving a sliver of a step for later.
    int reached = -1;
    XJVector p;
    if (!FindExitFace(data, element, face, current.position, direction, &reached, &p))
        return true;
    // The margin is a thousandth of a step. With a step of 0.05 and the exit 0.05003 away, the
    // step is not shorter than 0.04998, so the particle goes to the face itself.
    if (step < (p - current.position).GetLength() - 1e-3f * step)
    {
        p = current.position + direction * step;
        // A step ending inside the element reports no face, so the caller does not cross and the
        // next step goes on in the same element.
        reached = -1;
    }
    next.position = p;
    next.elementIndex = element;
    next.faceIndex = reached;
    next.status = XJParticleState::kMoving;
    return true;
}

XJParticleTraceMethod* XJElementStepParticle::Clone() const
{
    XJElementStepParticle* copy = new (std::nothrow) XJElementStepParticle;
    if (copy)
        copy->Copy(*this);
    return copy;
}

void XJElementStepParticle::Copy(const XJParticleTraceMethod& other)
{
    // The basic settings are copied first, which also works when the other method is a plain basic
    // one; the step count then keeps its present value.
    XJBasicParticle::Copy(other);
    if (const XJElementStepParticle* o = dynamic_cast<const XJElementStepParticle*>(&other))
        m_iStepsPerElement = o->m_iStepsPerElement;
}

bool XJElementStepParticle::IsEqual(const XJParticleTraceMethod& other) const
{
    const XJElementStepParticle* o = dynamic_cast<const XJElementStepParticle*>(&other);
    return o && XJBasicParticle::IsEqual(other) && m_iStepsPerElement == o->m_iStepsPerElement;
}

bool XJElementStepParticle::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    XJBasicParticle::ApplyPropertyGroup(group);
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* v = group.GetValue(i);
        if (v && v->GetId() == 15753)
            m_iStepsPerElement = v->GetInt();
    }
    return true;
}

bool XJElementStepParticle::GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID,
                                             int traceID) const
{
    return XJBasicParticle::GetPropertyGroup(group, frameSetID, traceID) &&
           group.SetInt(15753, m_iStepsPerElement, false);
}

// -------------------------------------------------------------------- mass

XJMassParticle::XJMassParticle()
    : XJBasicParticle(2, "XJMassParticle"), m_fTimeStep(0.01f), m_fDensity(1.0f), m_fRadius(0.1f),
      m_fVolume(0.0f), m_fArea(0.0f), m_fMass(0.0f), m_gravity(0.0f, 0.0f, -9.81f)
{
    DeriveSizes();
}

// Cross-section, volume and mass are kept instead of being worked out at each step, so this has to
// run after every change of radius or density. Dividing by 0.75 gives the sphere volume 4/3 pi
// r^3: radius 0.1 gives an area of about 0.0314 and a volume of about 0.00419.
void XJMassParticle::DeriveSizes()
{
    m_fArea = XJParticleMethodImpl::kPi * m_fRadius * m_fRadius;
    m_fVolume = m_fRadius * m_fArea / 0.75f;
    m_fMass = m_fVolume * m_fDensity;
}

void XJMassParticle::SetDensityAndRadius(float density, float radius)
{
    m_fDensity = density;
    m_fRadius = radius;
    DeriveSizes();
}

// Lists the fluid results the forces need. If density and viscosity use the same ID it is listed
// once, so the count may be 1. A negative ID means that none has been chosen.
int XJMassParticle::GetRequiredScalarResultIDs(XJResultIDArray& ids) const
{
    ids.Free();
    if (m_fluidDensityID.resultID >= 0)
        ids.AddUnique(m_fluidDensityID);
    if (m_fluidViscosityID.resultID >= 0)
        ids.AddUnique(m_fluidViscosityID);
    return ids.GetNumItems();
}

bool XJMassParticle::PreparePartData(const XJPart* part, const XJParticleState& start,
                                     XJParticlePartData& data) const
{
    // The base version goes first because it clears the data and makes sure that the part and its
    // frame exist before they are used here.
    if (!XJParticleTraceMethod::PreparePartData(part, start, data))
        return false;
    const XJFrame* frame = part->GetFrame();
    const XJPartHost& host = XJPartHost::Get();
    const XJIdQuad& identity = part->GetPartIdentity();
    const XJDataPartScalarResult* density =
        host.GetDataPartScalarResult(frame, identity, m_fluidDensityID);
    const XJDataPartScalarResult* viscosity =
        host.GetDataPartScalarResult(frame, identity, m_fluidViscosityID);
    const XJFloatArray* d = density ? density->GetValuesForMapping(XJ_RM_PER_NODE) : nullptr;
    const XJFloatArray* v = viscosity ? viscosity->GetValuesForMapping(XJ_RM_PER_NODE) : nullptr;
    // Unlike the mapped values, both fluid results are required: without either one no force can
    // be computed, so the part is refused.
    if (!d || !v || d->GetNumItems() < data.numNodes || v->GetNumItems() < data.numNodes)
        return false;
    data.fluidDensity = d->GetData();
    data.fluidViscosity = v->GetData();
    return true;
}

bool XJMassParticle::IsValid() const
{
    const float limit = 2.99e38f;
    const float values[] = {m_fTimeStep, m_fRadius, m_fVolume, m_fArea, m_fMass};
    // The test is negated so that a value that is not a number fails too. The limit lies just
    // below the largest float and so also catches values left unset. Density is not in the list
    // but shows up through the mass.
    for (float v : values)
        if (!(v <= limit && v > 0.0f))
            return false;
    return m_fluidDensityID.resultID >= 0 && m_fluidViscosityID.resultID >= 0 &&
           m_gravity.x <= limit && m_gravity.y <= limit && m_gravity.z <= limit;
}

XJVector XJMassParticle::ComputeGravityForce(float fluidDensity) const
{
    // Weight and buoyancy in one term: the displaced fluid reduces the effective density. A
    // particle lighter than the fluid gets a negative factor and rises against gravity.
    return m_gravity * ((m_fDensity - fluidDensity) * m_fVolume);
}

// Drag of a sphere as a function of the Reynolds number, fitted piece by piece. Below 0.5 it is
// Stokes' law, 24/Re; at 0.5 this gives 48, and the next piece starts at almost the same value.
// The argument must be above 0.
float XJMassParticle::ComputeDragCoefficient(float reynolds) const
{
    if (reynolds < 0.5f)
        return 24.0f / reynolds;
    const double L = std::log10(double(reynolds));
    if (L < 4.0)
        return float(std::pow(10.0, 0.1125 * L * L - 0.9 * L + 1.4));
    if (L < 5.5)
        // Joins the piece below at L = 4 (log10 Cd = -0.4).
        return float(std::pow(10.0, -0.1 * L * L + L - 2.8));
    // The coefficient drops sharply on entering this piece, from about 0.47 to 0.1 at L = 5.5. It
    // then climbs to 10^-0.7, or 0.1995, at L = 6.3, which is the constant used beyond.
    if (L < 6.3)
        return float(std::pow(10.0, 0.375 * L - 3.0625));
    return 0.19952623f;
}

XJVector XJMassParticle::ComputeDragForce(const XJParticleState& state,
                                          const XJVector& fluidVelocity, float fluidDensity,
                                          float fluidViscosity) const
{
    const XJVector own = state.velocity.IsUndefined() ? XJVector(0.0f, 0.0f, 0.0f) : state.velocity;
    const XJVector w = fluidVelocity - own;
    const float speed = w.GetLength();
    // A particle moving with the fluid feels no drag; the coefficient
    // would divide by a Reynolds number of 0.
    if (!(speed > 0.0f) || !(fluidViscosity > 0.0f))
        return XJVector(0.0f, 0.0f, 0.0f);
    // The Reynolds number uses the diameter, hence the factor 2. Density 1, relative speed 2,
    // radius 0.1 and viscosity 0.1 give 4.
    const float reynolds = fluidDensity * speed * 2.0f * m_fRadius / fluidViscosity;
    const float cd = ComputeDragCoefficient(reynolds);
    // Drag grows with the square of the relative speed. One factor of it is in the length of w,
    // which also gives the direction, and the other is the explicit speed.
    return w * (cd * 0.5f * fluidDensity * m_fArea * speed);
}

bool XJMassParticle::Step(const XJParticlePartData& data, bool backward,
                          const XJParticleState& current, XJParticleState& next) const
{
    if (!IsValid())
        return false;
    next = current;
    // Particles with mass are not traced backward: the state is returned unchanged except for the
    // stopped status, which ends the trace without reporting a failure.
    if (backward)
    {
        next.status = XJParticleState::kStopped;
        return true;
    }
    next.faceIndex = -1;
    if (!data.IsComplete() || !data.fluidDensity || !data.fluidViscosity)
        return false;
    return StepWithForces(data, current, next);
}

// Integrates the motion over one time step. Forces are taken at the start point, the velocity is
// updated from them, and the particle then moves in a straight line with the new velocity. A step
// that would leave the element is cut short at its face.
bool XJMassParticle::StepWithForces(const XJParticlePartData& data, const XJParticleState& current,
                                    XJParticleState& next) const
{
    using namespace XJParticleMethodImpl;
    int nodes[kMaxInterpolationNodes];
    const int n = GetInterpolationNodes(data, current, nodes);
    if (n < 1 || n > kMaxInterpolationNodes)
        return false;
    const XJVector u =
        InterpolateVector(data, nodes, n, data.traceVectors, m_iNorm, current.position);
    const float rho =
        InterpolateScalar(data, nodes, n, data.fluidDensity, m_iNorm, current.position);
    const float mu =
        InterpolateScalar(data, nodes, n, data.fluidViscosity, m_iNorm, current.position);
    // A fluid without density or viscosity has no drag to compute.
    if (!(rho > 0.0f) || !(mu > 0.0f))
        return false;
    const XJVector own =
        current.velocity.IsUndefined() ? XJVector(0.0f, 0.0f, 0.0f) : current.velocity;
    const XJVector force = ComputeDragForce(current, u, rho, mu) + ComputeGravityForce(rho);
    float dt = m_fTimeStep;
    // Acceleration is force over mass. The position below uses this updated velocity, so a
    // particle at rest starts moving within its first step.
    XJVector velocity = own + force * (dt / m_fMass);
    // Without a velocity there is no direction to normalise, so the particle counts as stopped.
    // Its time does not advance.
    if (velocity.x == 0.0f && velocity.y == 0.0f && velocity.z == 0.0f)
    {
        next.velocity = velocity;
        next.status = XJParticleState::kStopped;
        return true;
    }
    const XJVector d = velocity.GetNormalized();
    int element = current.elementIndex;
    int face = current.faceIndex;
    if (face >= 0)
    {
        ChooseElementAtFace(data, current, d, &element, &face);
        if (element < 0 || face < 0)
        {
            next.status = XJParticleState::kLost;
            return true;
        }
    }
    XJVector p = current.position + velocity * dt;
    int reached = -1;
    // Only a target outside the element needs the exit search. The reached face then decides
    // whether the particle is handed to a neighbour at the end.
    if (!data.elements->IsPointInElement(element, p, *data.nodes, &reached))
    {
        if (!FindExitFace(data, element, face, current.position, d, &reached, &p))
        {
            next.status = XJParticleState::kLost;
            return true;
        }
        // The time step shrinks to what the distance to the face takes: at speed 10 a step of 0.01
        // would cover 0.1, but a face 0.04 away is reached after 0.004. The velocity is then
        // computed again, as the force acted for that shorter time only.
        dt = (p - current.position).GetLength() / velocity.GetLength();
        velocity = own + force * (dt / m_fMass);
    }
    next.velocity = velocity;
    next.position = p;
    next.elementIndex = element;
    next.faceIndex = reached;
    next.status = XJParticleState::kMoving;
    next.time = current.time + dt;
    if (!SampleMapped(data, next))
        return false;
    if (next.faceIndex >= 0)
        CrossFace(data, next);
    return true;
}

XJVector XJMassParticle::GetVelocity(const XJParticlePartData& data,
                                     const XJParticleState& state) const
{
    return state.velocity.IsUndefined() ? XJParticleTraceMethod::GetVelocity(data, state)
                                        : state.velocity;
}

XJParticleTraceMethod* XJMassParticle::Clone() const
{
    XJMassParticle* copy = new (std::nothrow) XJMassParticle;
    if (copy)
        copy->Copy(*this);
    return copy;
}

void XJMassParticle::Copy(const XJParticleTraceMethod& other)
{
    XJBasicParticle::Copy(other);
    const XJMassParticle* o = dynamic_cast<const XJMassParticle*>(&other);
    if (!o)
        return;
    // The derived sizes are copied with the settings they come from, so the copy agrees with its
    // source without calling DeriveSizes.
    m_fTimeStep = o->m_fTimeStep;
    m_fDensity = o->m_fDensity;
    m_fRadius = o->m_fRadius;
    m_fVolume = o->m_fVolume;
    m_fArea = o->m_fArea;
    m_fMass = o->m_fMass;
    m_fluidDensityID = o->m_fluidDensityID;
    m_fluidViscosityID = o->m_fluidViscosityID;
    m_gravity = o->m_gravity;
}

bool XJMassParticle::IsEqual(const XJParticleTraceMethod& other) const
{
    const XJMassParticle* o = dynamic_cast<const XJMassParticle*>(&other);
    return o && XJBasicParticle::IsEqual(other) && m_fTimeStep == o->m_fTimeStep &&
           m_fDensity == o->m_fDensity && m_fRadius == o->m_fRadius && m_fVolume == o->m_fVolume &&
           m_fArea == o->m_fArea && m_fMass == o->m_fMass &&
           m_fluidDensityID == o->m_fluidDensityID && m_fluidViscosityID == o->m_fluidViscosityID &&
           m_gravity == o->m_gravity;
}

bool XJMassParticle::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    XJBasicParticle::ApplyPropertyGroup(group);
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* v = group.GetValue(i);
        if (!v)
            continue;
        switch (v->GetId())
        {
        case 15754:
            m_fTimeStep = v->GetFloat();
            break;
        case 15755:
            m_fDensity = v->GetFloat();
            break;
        case 15756:
            m_fRadius = v->GetFloat();
            break;
        case 15757:
            m_fluidDensityID = v->GetResultID();
            break;
        case 15758:
            m_fluidViscosityID = v->GetResultID();
            break;
        case 15759:
            m_gravity = v->GetVector();
            break;
        default:
            break;
        }
    }
    // Done once after the loop, since radius and density may come in any order and either may be
    // missing from the group.
    DeriveSizes();
    return true;
}

bool XJMassParticle::GetPropertyGroup(XJPropertyGroupAPI& group, int frameSetID, int traceID) const
{
    // Area, volume and mass are left out because ApplyPropertyGroup works them out again from
    // radius and density.
    return XJBasicParticle::GetPropertyGroup(group, frameSetID, traceID) &&
           group.SetFloat(15754, m_fTimeStep, false) && group.SetFloat(15755, m_fDensity, false) &&
           group.SetFloat(15756, m_fRadius, false) &&
           group.SetResultID(15757, m_fluidDensityID, false) &&
           group.SetResultID(15758, m_fluidViscosityID, false) &&
           group.SetVector(15759, m_gravity, false);
}

// ---------------------------------------------------------------- geometry

XJDisplayParticleTraceGeometry::XJDisplayParticleTraceGeometry()
    : m_iRingSize(12), m_iQuadsPerSegment(12), m_iDrawStyle(1), m_fRadius(3.4028235e38f)
{
}

void XJDisplayParticleTraceGeometry::Free()
{
    m_vertices.clear();
    m_normals.clear();
    m_lastIndex.clear();
    m_firstVertex.clear();
    m_texCoords.clear();
    m_indices.clear();
}

XJVector XJDisplayParticleTraceGeometry::Bisector(const XJVector& previous,
                                                  const XJVector& direction)
{
    // Both directions are made unit length first, so that a long segment does not pull the
    // bisector toward itself. When the trace turns straight back the two cancel, and the z axis is
    // returned so that the ring still has a plane.
    XJVector b = previous.GetNormalized() + direction.GetNormalized();
    if (!b.Normalize())
        return XJVector(0.0f, 0.0f, 1.0f);
    return b;
}

// Places one ring of a tube in the plane that halves the bend between two segments. The ring is an
// ellipse: B runs along the axis of the bend with the plain radius, S lies in the plane of the
// bend with a stretched one, which keeps the tube from looking pinched at the corner.
void XJDisplayParticleTraceGeometry::MakeTubeRing(const XJVector& point, const XJVector& previous,
                                                  const XJVector& direction, const XJVector& upIn,
                                                  float radius, int ringSize, XJVector* vertices,
                                                  XJVector* normals)
{
    const XJVector b = Bisector(previous, direction);
    XJVector up = upIn;
    // An up direction parallel to the bisector has no part in the ring's plane. The x axis
    // replaces it, or the y axis if the bisector is itself x.
    if (up.Cross(b).GetLengthSquared() < 1e-24f)
        up = b == XJVector(1.0f, 0.0f, 0.0f) ? XJVector(0.0f, 1.0f, 0.0f)
                                             : XJVector(1.0f, 0.0f, 0.0f);
    up = up - b * up.Dot(b);
    up.Normalize();
    XJVector B = previous.Cross(direction);
    // On a straight run the two directions have no cross product, so any axis in the ring's plane
    // will do and up is used.
    if (!B.Normalize())
        B = up;
    const XJVector S = B.Cross(b);
    const float cosTheta = previous.GetNormalized().Dot(direction.GetNormalized());
    // The cosine is clamped because rounding can push it slightly past 1, where acos gives no
    // number.
    const float theta = std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosTheta)));
    // The stretch is 1 / cos(theta / 2), which grows without limit as the trace folds back. Above
    // 60 degrees it is held at 1 / 0.8660254, about 1.155; a right angle would otherwise give
    // 1.414.
    const float c = theta > 1.0471976f ? 0.8660254f : std::cos(0.5f * theta);
    // The ring starts at the vertex nearest the up direction.
    float phi0 = std::acos(std::fmax(-1.0f, std::fmin(1.0f, up.Dot(S))));
    const XJVector first = (B * std::sin(phi0) + S * std::cos(phi0)).GetNormalized();
    // An arc cosine cannot tell +phi0 from -phi0. If the trial vertex is more than 0.1 radians
    // from up, the other sign is the right one. A wrong start angle would twist the tube between
    // neighbouring rings.
    if (std::acos(std::fmax(-1.0f, std::fmin(1.0f, first.Dot(up)))) > 0.1f)
        phi0 = -phi0;
    // The angles k * 2 pi / N are the same for every ring of a trace: their
    // sines and cosines are kept, and phi0 is added by the angle-sum rule.
    thread_local int cachedSize = 0;
    thread_local std::vector<float> cosK, sinK;
    // The tables depend on the ring size alone and are rebuilt when it changes. Being per thread,
    // they need no lock.
    if (cachedSize != ringSize)
    {
        const double step = 2.0 * double(XJParticleMethodImpl::kPi) / double(ringSize);
        cosK.resize(size_t(ringSize));
        sinK.resize(size_t(ringSize));
        for (int k = 0; k < ringSize; ++k)
        {
            cosK[size_t(k)] = float(std::cos(double(k) * step));
            sinK[size_t(k)] = float(std::sin(double(k) * step));
        }
        cachedSize = ringSize;
    }
    const float s0 = std::sin(phi0), c0 = std::cos(phi0);
    const float rc = radius / c;
    for (int k = 0; k < ringSize; ++k)
    {
        const float sinPhi = s0 * cosK[size_t(k)] + c0 * sinK[size_t(k)];
        const float cosPhi = c0 * cosK[size_t(k)] - s0 * sinK[size_t(k)];
        vertices[k] = point + B * (radius * sinPhi) + S * (rc * cosPhi);
        // The two radii change places compared with the vertex above, since the normal of an
        // ellipse does not point away from its centre. On a straight run both are equal and the
        // normal is simply radial.
        normals[k] = (B * (rc * sinPhi) + S * (radius * cosPhi)).GetNormalized();
    }
}

// Builds vertices, normals, quad indices and, if a legend and colours are given, texture
// coordinates for a whole trace. Fewer than two points give an empty mesh and count as success; a
// ring of fewer than three sides or a failed reserve returns false.
bool XJDisplayParticleTraceGeometry::Create(const XJParticleTraceAttributes& attributes,
                                            const XJVector* points, int numPoints,
                                            const XJVector* orientations,
                                            const XJColorLegend* legend,
                                            const uint16_t* colorIndices, float radius,
                                            const XJVector* referenceUp)
{
    Free();
    m_iDrawStyle = attributes.m_iDrawStyle;
    m_fRadius = radius;
    if (numPoints < 2 || !points)
        return true;
    const bool ribbon = attributes.m_iDrawStyle == 3;
    // A ribbon has four sides but eight vertices per ring: each corner appears twice so that the
    // sides meeting there keep their own flat normals. A tube shares its vertices between
    // neighbouring sides to look round.
    m_iRingSize = ribbon ? 8 : attributes.m_iNumTubeSides;
    m_iQuadsPerSegment = ribbon ? 4 : attributes.m_iNumTubeSides;
    if (m_iRingSize < 3)
        return false;
    const int N = m_iRingSize;
    const bool textured = colorIndices && legend;
    try
    {
        m_vertices.reserve(size_t(numPoints) * size_t(N));
        m_normals.reserve(size_t(numPoints) * size_t(N));
        m_indices.reserve(size_t(numPoints - 1) * size_t(m_iQuadsPerSegment) * 4);
        m_lastIndex.reserve(size_t(numPoints));
        m_firstVertex.reserve(size_t(numPoints));
        if (textured)
            m_texCoords.reserve(size_t(numPoints) * size_t(N) * 2);
    }
    catch (const std::bad_alloc&)
    {
        Free();
        return XJAllocationError("XJDisplayParticleTraceGeometry::Create()", "XJOParticleTrace",
                                 __LINE__);
    }
    XJVector up = referenceUp ? *referenceUp : XJVector(1.0f, 0.0f, 0.0f);
    XJVector previous = points[1] - points[0];
    int previousRing = -1;
    std::vector<XJVector> ring(static_cast<size_t>(N)), ringNormals(static_cast<size_t>(N));
    for (int i = 0; i < numPoints; ++i)
    {
        // The last point has no segment after it and takes the direction of the one before.
        XJVector direction = i + 1 < numPoints ? points[i + 1] - points[i] : previous;
        if (i == 0)
            previous = direction;
        // Records where this point's ring begins, also for a point that gets no ring. Together
        // with m_lastIndex it holds one entry per point, so both can be indexed by point number.
        m_firstVertex.push_back(int(m_vertices.size()));
        const bool zero = std::fabs(direction.x) < 1e-30f && std::fabs(direction.y) < 1e-30f &&
                          std::fabs(direction.z) < 1e-30f;
        // A repeated point has no direction, so no ring is made. Its last index equals that of the
        // point before, and the next ring connects to the previous real one.
        if (zero)
        {
            m_lastIndex.push_back(int(m_indices.size()) - 1);
            continue;
        }
        const XJVector b = Bisector(previous, direction);
        if (orientations && !orientations[i].IsUndefined())
            up = orientations[i];
        else
        {
            // The double cross product keeps the part of up that is perpendicular to the bisector.
            // As up is carried from ring to ring, the tube or ribbon turns with the path and does
            // not twist around it.
            XJVector u = b.Cross(up).Cross(b);
            if (!u.Normalize())
            {
                // Reached when up runs along the bisector. Each choice is perpendicular to b by
                // construction: (1, 0, -b.x / b.z) times b is b.x - b.x. The component divided by
                // is tested first.
                if (b.z != 0.0f)
                    u.Set(1.0f, 0.0f, -b.x / b.z);
                else if (b.y != 0.0f)
                    u.Set(1.0f, -b.x / b.y, 0.0f);
                else
                    u.Set(0.0f, 1.0f, 0.0f);
            }
            up = u;
        }
        up.Normalize();
        if (ribbon)
        {
            XJVector s = b.Cross(up);
            s.Normalize();
            const float w = radius * attributes.m_fRibbonRelativeWidth * 0.5f;
            const float h = radius * attributes.m_fRibbonRelativeThickness * 0.5f;
            const XJVector& p = points[i];
            // The vertices come in pairs, one pair for each side in the order s, -up, -s, up,
            // matching the normals below. The quad loop steps by 2 to join pairs and never spans a
            // corner.
            const XJVector v[8] = {p + up * w + s * h, p - up * w + s * h, p - up * w + s * h,
                                   p - up * w - s * h, p - up * w - s * h, p + up * w - s * h,
                                   p + up * w - s * h, p + up * w + s * h};
            const XJVector n[8] = {s, s, -up, -up, -s, -s, up, up};
            for (int k = 0; k < 8; ++k)
            {
                ring[size_t(k)] = v[k];
                ringNormals[size_t(k)] = n[k];
            }
        }
        else
            MakeTubeRing(points[i], previous, direction, up, radius, N, ring.data(),
                         ringNormals.data());
        const int h = int(m_vertices.size());
        for (int k = 0; k < N; ++k)
        {
            m_vertices.push_back(ring[size_t(k)]);
            m_normals.push_back(ringNormals[size_t(k)]);
            if (textured)
            {
                float st[2] = {0.0f, 0.0f};
                // One colour is used for the whole ring, so colour changes along the trace but not
                // around it.
                legend->GetTexCoordOfIndex(colorIndices[i], &st[0], &st[1]);
                m_texCoords.push_back(st[0]);
                m_texCoords.push_back(st[1]);
            }
        }
        if (previousRing >= 0)
        {
            // Each quad joins this ring, starting at h, to the previous one, starting at g. The
            // first ring has nothing to join to and adds no indices.
            const int g = previousRing;
            const int last = ribbon ? N - 1 : N - 1;
            for (int j = 0; j < last; j += ribbon ? 2 : 1)
            {
                const int quad[4] = {h + j, g + j, g + j + 1, h + j + 1};
                // Four single appends: a ranged insert of four ints costs a
                // library copy call per quad.
                for (int q : quad)
                    m_indices.push_back(q);
            }
            if (!ribbon)
            {
                // A tube needs one more quad from its last side back to the first vertex; a ribbon
                // is already closed by its doubled corners.
                const int quad[4] = {h + N - 1, g + N - 1, g, h};
                // Four single appends: a ranged insert of four ints costs a
                // library copy call per quad.
                for (int q : quad)
                    m_indices.push_back(q);
            }
        }
        previousRing = h;
        // The index is inclusive, so drawing up to it shows the trace as far as this point. A tube
        // with 12 sides adds 48 indices per segment, giving -1, 47 and 95 for the first three
        // points.
        m_lastIndex.push_back(int(m_indices.size()) - 1);
        previous = direction;
    }
    return true;
}

// ------------------------------------------------------------ draw helpers

void XJParticleTraceMakeArrowTexels(uint8_t* texels)
{
    const int size = 64;
    // The caller must provide 4096 bytes, one per texel. Zero marks a texel as still empty, which
    // the layers below depend on.
    std::memset(texels, 0, size_t(size * size));
    const struct
    {
        uint8_t value;
        int top;
        int bottom;
        int first;
        int last;
    } layers[] = {{255, 52, 11, 9, 54}, {208, 53, 10, 8, 55}, {160, 54, 9, 7, 56},
                  {112, 55, 8, 6, 57},  {64, 56, 7, 5, 58},   {16, 57, 6, 4, 59}};
    // Inner layers first; an outer one only fills what is still empty, so
    // each adds a rim of its own value around the ones inside it.
    for (const auto& layer : layers)
    {
        for (int row = layer.top; row >= layer.bottom; --row)
        {
            // The triangle widens by one column on each side every two rows down from its tip at
            // column 31. In the first layer, row 50 has j = 2 and covers columns 30 to 32.
            const int j = layer.top - row;
            const int from = std::max(31 - j / 2, layer.first);
            const int to = std::min(31 + j / 2, layer.last);
            for (int column = from; column <= to; ++column)
            {
                uint8_t& texel = texels[row * size + column];
                if (texel == 0)
                    texel = layer.value;
            }
        }
    }
}

// Appends the times of the samples to be drawn and returns how many were added; existing entries
// stay. The n samples are evenly spaced from tmin to tmax, and at least two are needed, as the
// spacing divides by n - 1.
int XJParticleTraceTimelineSamples(float tmin, float tmax, int n, int emitPeriod, int offset,
                                   float stopTime, std::vector<float>& times)
{
    if (n < 2)
        return 0;
    const float delta = (tmax - tmin) / float(n - 1);
    // A period below 1 would divide by zero in the remainder, so it is read as "every sample".
    const int e = emitPeriod < 1 ? 1 : emitPeriod;
    int drawn = 0;
    for (int s = 0; s < n; ++s)
    {
        const float t = tmin + float(s) * delta;
        if (t > stopTime)
            break;
        const int shifted = s - offset;
        // The remainder is made non-negative because the sample number can be smaller than the
        // offset. With n = 5, period 2 and offset 1, samples 1 and 3 match, and sample 4 is added
        // because the last one is always drawn unless the stop time comes first.
        if (s == n - 1 || ((shifted % e) + e) % e == 0)
        {
            times.push_back(t);
            ++drawn;
        }
    }
    return drawn;
}

// Opacity falls in a straight line with age, from 0.9 at the head to 0 at one comet length behind
// it. A point half a length back gets 0.45. Without a comet length nothing is visible.
void XJParticleTraceCometTail(float headTime, float pointTime, float tailStart, float cometLength,
                              float minWidth, float maxWidth, float* alpha, float* width)
{
    *alpha = cometLength > 0.0f ? 0.9f * (1.0f - (headTime - pointTime) / cometLength) : 0.0f;
    const float span = headTime - tailStart;
    // The fraction is 0 at the start of the tail and 1 at the head. A tail of no duration would
    // divide by zero and is treated as all head.
    const float fraction = span > 0.0f ? (pointTime - tailStart) / span : 1.0f;
    *width = minWidth + maxWidth * (1.0f - fraction);
}
