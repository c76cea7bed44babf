/*
 * Cuts finite elements with a surface, either a plane or the surface on which a scalar field has
 * one constant value. Classification comes first: the corners of an element are sorted into above
 * or not above, and an edge whose two ends differ is crossed. A crossed edge is then cut at a
 * factor t, 0 at its first node and 1 at its second, and the same t interpolates position, scalars
 * and vectors. The base class holds the arrays and the bounds tests, while the two derived kinds
 * supply the node test and t. Single-edge cuts read unchecked, so IsValidIndex must hold first;
 * the batch forms test for themselves.
 */
#include "XJOSurfaceIntersector.h"

#include "XJODataFEMElements.h"
#include "XJODerivedObjects.h"
#include "XJOElementTypes.h"
#include "XJONumericArrays.h"
#include "XJOVectorArrays.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace XJSurfaceIntersectorImpl
{
// An edge in the plane, or two equal values, would divide by zero.
inline float GuardedDivisor(float d)
{
    // With both ends exactly on the surface the numerator is zero too, so t becomes 0 / 1e-30 = 0
    // and the cut falls on the first node instead of giving NaN.
    return std::fabs(d) < 1e-30f ? 1e-30f : d;
}
inline bool InRange(const XJFloatArray* values, int i)
{
    // A null array has no valid index, so callers need no null test of their own before asking.
    return values && i >= 0 && i < values->GetNumItems();
}
// The edges cut one by one when valid(node, value index, contour index)
// holds for both ends of every one; false, cutting none, else.
template <class Valid, class Cut> bool CutEachEdge(const XJCutEdges& edges, Valid valid, Cut cut)
{
    // Two passes: no output is written before all edges have passed, so a refused element leaves
    // the caller's arrays untouched. An empty edge list passes and cuts nothing.
    bool ok = true;
    for (int k = 0; k < edges.count; ++k)
        ok &= valid(edges.node1[k], edges.value1a[k], edges.value2a[k]) &&
              valid(edges.node2[k], edges.value1b[k], edges.value2b[k]);
    if (!ok)
        return false;
    for (int k = 0; k < edges.count; ++k)
        cut(k);
    return true;
}
} // namespace XJSurfaceIntersectorImpl

XJSurfaceIntersector::XJSurfaceIntersector(const XJFloatArray* mappedValues, int mappedMapping,
                                           const XJVectorArray* vectors,
                                           const XJFloatArray* contourValues, int contourMapping,
                                           const XJVectorArray* coordinates,
                                           const XJBoundingBox* box)
    : m_pMapped(mappedValues), m_mappedMapping(mappedMapping), m_pContour(contourValues),
      m_contourMapping(contourMapping), m_pVectors(vectors), m_pCoordinates(coordinates)
{
    // The box is copied, so the caller's need not live on. Without one, GetBoundingBox works from
    // the coordinates whenever m_box is not valid.
    if (box)
        m_box = *box;
    else
        m_box.Reset();
}

XJSurfaceIntersector::~XJSurfaceIntersector() = default;

// Turns a corner into an index into a value array. The mapping tells how that array is laid out: 1
// has one value per node, 2 one per element, 3 one per corner of each element.
int XJSurfaceIntersector::ValueIndex(int mapping, const XJDataFEMElements& elements, int element,
                                     int k, int node)
{
    switch (mapping)
    {
    case 1:
        return node;
    case 2:
        return element;
    case 3:
        // Corner values lie in element order: if an element starts at 16, its corner k = 3 reads
        // entry 19. Two elements sharing a node can therefore hold different values there.
        return elements.GetStartIndex(element) + k;
    default:
        // An unknown mapping gives an index that InRange refuses, so its values count as absent.
        return -1;
    }
}

namespace XJSurfaceIntersectorImpl
{
// The shared classification; above(k, node) tells whether corner k lies
// above the surface. The kinds pass their own inline test, so the corner
// loop makes no virtual call.
template <class Above>
int ClassifyWith(const XJDataFEMElements& elements, int element, int* mask, Above above)
{
    const int type = elements.GetElementType(element);
    // Cleared before the early returns, so a caller that gets 0 also finds no edge marked.
    if (mask)
        *mask = 0;
    if (!XJElementTypeIsValid(type))
        return 0;
    const XJElementTypeInfo& info = XJElementTypeGetInfo(type);
    const int corners = info.numCornerNodes;
    // The limit matches the size of up[]; an element with more corners is reported as not cut
    // rather than written past the array.
    if (corners == 0 || corners > 8)
        return 0;
    const int* nodes = elements.GetElementNodes(element);
    bool up[8];
    int balance = 0;
    for (int k = 0; k < corners; ++k)
    {
        up[k] = above(k, nodes[k]);
        // The balance reaches +corners when all corners are above and -corners when none is. A
        // tetrahedron with one corner above gives 1 - 3 = -2 and goes on to the edges.
        balance += up[k] ? 1 : -1;
    }
    // Elements wholly on one side leave here without a walk over their edges, as do types that
    // have no edge table.
    if (balance == corners || balance == -corners || !info.edges)
        return 0;
    int count = 0, bits = 0;
    for (int j = 0; j < info.numEdges; ++j)
    {
        // An edge is crossed exactly when its ends lie on different sides. Bit j of the mask is
        // edge j of the type's table, so crossed edges 0, 2 and 3 give the mask 13 and the count
        // 3.
        if (up[info.edges[j].nodes[0]] != up[info.edges[j].nodes[1]])
        {
            ++count;
            bits |= 1 << j;
        }
    }
    if (mask)
        *mask = bits;
    return count;
}
} // namespace XJSurfaceIntersectorImpl

// The general route: each corner goes through ClassifyNode with its index into the mapped and the
// contour array. The value that ClassifyNode hands back is not used here, only its answer.
int XJSurfaceIntersector::ClassifyElement(const XJDataFEMElements& elements, int element,
                                          int* mask) const
{
    return XJSurfaceIntersectorImpl::ClassifyWith(elements, element, mask, [&](int k, int node) {
        float value;
        return ClassifyNode(node, ValueIndex(m_mappedMapping, elements, element, k, node),
                            ValueIndex(m_contourMapping, elements, element, k, node), &value);
    });
}

// Tells whether a node and its two value indices can be read by an edge cut. An array that is not
// set puts no condition on its index, but coordinates are required.
bool XJSurfaceIntersector::IsValidIndex(int node, int valueIndex1, int valueIndex2) const
{
    if (!m_pCoordinates || node < 0 || node >= m_pCoordinates->GetNumItems())
        return false;
    if (m_pMapped && !XJSurfaceIntersectorImpl::InRange(m_pMapped, valueIndex1))
        return false;
    if (m_pContour && !XJSurfaceIntersectorImpl::InRange(m_pContour, valueIndex2))
        return false;
    // Vectors are indexed by node whatever the scalar mappings are, so their test takes the node
    // and neither value index.
    if (m_pVectors)
        return node < m_pVectors->GetNumItems();
    return true;
}

// points, directions and factors must be given, with room for edges.count entries; values, vectors
// and contourValues may be null and are then skipped. When one edge has an unusable index the
// whole element is refused with false.
bool XJSurfaceIntersector::ComputeEdgeIntersections(const XJCutEdges& edges, XJVector* points, float* values,
                                                    XJVector* vectors, float* contourValues,
                                                    XJVector* directions, float* factors) const
{
    return XJSurfaceIntersectorImpl::CutEachEdge(
        edges, [this](int node, int value1, int value2) { return IsValidIndex(node, value1, value2); },
        [&](int k) {
            ComputeEdgeIntersection(edges.node1[k], edges.node2[k], edges.value1a[k], edges.value1b[k],
                                    edges.value2a[k], edges.value2b[k], &points[k], values ? &values[k] : nullptr,
                                    vectors ? &vectors[k] : nullptr, contourValues ? &contourValues[k] : nullptr,
                                    &directions[k], &factors[k]);
        });
}

// The default offers no node flags: it returns false and leaves the output unwritten, so a caller
// has to classify by element instead.
bool XJSurfaceIntersector::ClassifyNodes(int, int, unsigned char*) const
{
    return false;
}

// Returns the stored box when it is valid, else one grown over all coordinates. That result is not
// kept, so each such call walks the nodes again.
bool XJSurfaceIntersector::GetBoundingBox(XJBoundingBox& box) const
{
    if (m_box.IsValid())
    {
        box = m_box;
        return true;
    }
    box.Reset();
    if (!m_pCoordinates)
        return false;
    for (int i = 0; i < m_pCoordinates->GetNumItems(); ++i)
    {
        const XJVector& p = (*m_pCoordinates)[i];
        // fmin and fmax return the other operand when one is NaN, so a NaN coordinate does not
        // spread into the box.
        box.min.Set(std::fmin(box.min.x, p.x), std::fmin(box.min.y, p.y), std::fmin(box.min.z, p.z));
        box.max.Set(std::fmax(box.max.x, p.x), std::fmax(box.max.y, p.y), std::fmax(box.max.z, p.z));
    }
    return true;
}

int XJSurfaceIntersector::GetNumNodes() const
{
    return m_pCoordinates ? m_pCoordinates->GetNumItems() : 0;
}

float XJSurfaceIntersector::Interpolate(const XJFloatArray* values, int a, int b, float t)
{
    // FLT_MAX stands for no value, when the array is not set or one of the two ends lies outside
    // it.
    if (!XJSurfaceIntersectorImpl::InRange(values, a) || !XJSurfaceIntersectorImpl::InRange(values, b))
        return FLT_MAX;
    // This form returns the end values themselves at t = 0 and t = 1. With values 10 and 20, t =
    // 0.25 gives 7.5 + 5 = 12.5.
    return (1.0f - t) * (*values)[a] + t * (*values)[b];
}

// The vector counterpart of Interpolate, with FLT_MAX in all three components for no value. A null
// target is accepted, so the edge cuts can call it without asking whether vectors are wanted.
void XJSurfaceIntersector::InterpolateVector(int node1, int node2, float t, XJVector* vector) const
{
    if (!vector)
        return;
    if (!m_pVectors || node1 < 0 || node2 < 0 || node1 >= m_pVectors->GetNumItems() ||
        node2 >= m_pVectors->GetNumItems())
    {
        vector->Set(FLT_MAX, FLT_MAX, FLT_MAX);
        return;
    }
    const XJVector& a = (*m_pVectors)[node1];
    const XJVector& b = (*m_pVectors)[node2];
    vector->Set((1.0f - t) * a.x + t * b.x, (1.0f - t) * a.y + t * b.y, (1.0f - t) * a.z + t * b.z);
}

// ---------------------------------------------------------------------------
XJPlaneIntersector::XJPlaneIntersector(const XJCutPlane& plane, const XJFloatArray* mappedValues,
                                       int mappedMapping, const XJVectorArray* vectors,
                                       const XJFloatArray* contourValues, int contourMapping,
                                       const XJVectorArray* coordinates, const XJBoundingBox* box)
    : XJSurfaceIntersector(mappedValues, mappedMapping, vectors, contourValues, contourMapping,
                           coordinates, box),
      m_point(plane.GetPosition()), m_normal(plane.GetNormal()),
      m_d(plane.GetNormal().Dot(plane.GetPosition()))
{
    m_mappedID = plane.GetMappedScalarResultID();
    m_contourID = plane.GetContourLinesResultID();
    m_vectorID = plane.GetMappedVectorResultID();
}

// Compares the node's projection on the normal with m_d, the projection of the plane's position.
// With normal (0, 0, 1) and position (0, 0, 2), m_d is 2: a node at z = 2.5 is above, one at z = 2
// is not. The value handed back is the projection itself, not its difference from m_d.
bool XJPlaneIntersector::ClassifyNode(int node, int, int, float* value) const
{
    if (!m_pCoordinates || node < 0 || node >= m_pCoordinates->GetNumItems())
        return false;
    const float v = m_normal.Dot((*m_pCoordinates)[node]);
    if (value)
        *value = v;
    // Strictly greater, so a node on the plane counts as not above. An edge from such a node to
    // one above is still crossed and is cut at the node.
    return v > m_d;
}

// The same test as ClassifyNode, made inline. Without coordinates n is 0, so x is never read and
// no corner is above.
int XJPlaneIntersector::ClassifyElement(const XJDataFEMElements& elements, int element,
                                        int* mask) const
{
    const XJVector* x = m_pCoordinates ? m_pCoordinates->GetData() : nullptr;
    const int n = m_pCoordinates ? m_pCoordinates->GetNumItems() : 0;
    return XJSurfaceIntersectorImpl::ClassifyWith(elements, element, mask, [&](int, int node) {
        return node >= 0 && node < n && m_normal.Dot(x[node]) > m_d;
    });
}

// Flags the nodes from first up to but not including last. The output is counted from first: with
// first = 100, node 103 goes to above[3].
bool XJPlaneIntersector::ClassifyNodes(int first, int last, unsigned char* above) const
{
    // A range past the coordinates is refused as a whole, whereas ClassifyNode and ClassifyElement
    // take a node outside them as not above.
    if (!m_pCoordinates || first < 0 || last > m_pCoordinates->GetNumItems())
        return false;
    // The very expression of ClassifyElement, so that both agree to the bit.
    const XJVector* x = m_pCoordinates->GetData();
    for (int i = first; i < last; ++i)
        above[i - first] = m_normal.Dot(x[i]) > m_d ? 1 : 0;
    return true;
}

// The cut shared by the single-edge and the batch form. It reads the coordinates unchecked, so
// both nodes must be valid; each output may be null.
inline void XJPlaneIntersector::CutEdge(int node1, int node2, int valueIndex1a,
                                                 int valueIndex1b, int valueIndex2a,
                                                 int valueIndex2b, XJVector* point, float* value,
                                                 XJVector* vector, float* contourValue,
                                                 XJVector* direction, float* factor) const
{
    const XJVector& x1 = (*m_pCoordinates)[node1];
    const XJVector& x2 = (*m_pCoordinates)[node2];
    const XJVector edge(x2.x - x1.x, x2.y - x1.y, x2.z - x1.z);
    // Solves normal · (x1 + t * edge) = m_d for t. With normal (0, 0, 1), m_d = 2 and ends at z =
    // 1 and z = 5, t = (2 - 1) / 4 = 0.25, which puts the point at z = 1 + 0.25 * 4 = 2.
    const float t =
        (m_d - m_normal.Dot(x1)) / XJSurfaceIntersectorImpl::GuardedDivisor(m_normal.Dot(edge));
    if (point)
        point->Set(x1.x + t * edge.x, x1.y + t * edge.y, x1.z + t * edge.z);
    if (value)
        *value = Interpolate(m_pMapped, valueIndex1a, valueIndex1b, t);
    if (contourValue)
        *contourValue = Interpolate(m_pContour, valueIndex2a, valueIndex2b, t);
    InterpolateVector(node1, node2, t, vector);
    // The normal points to the side that classifies as above, just as the iso-surface's direction
    // points to higher values.
    if (direction)
        *direction = m_normal;
    if (factor)
        *factor = t;
}

void XJPlaneIntersector::ComputeEdgeIntersection(int node1, int node2, int valueIndex1a,
                                                 int valueIndex1b, int valueIndex2a,
                                                 int valueIndex2b, XJVector* point, float* value,
                                                 XJVector* vector, float* contourValue,
                                                 XJVector* direction, float* factor) const
{
    CutEdge(node1, node2, valueIndex1a, valueIndex1b, valueIndex2a, valueIndex2b, point, value, vector,
            contourValue, direction, factor);
}

bool XJPlaneIntersector::ComputeEdgeIntersections(const XJCutEdges& edges, XJVector* points, float* values,
                                                  XJVector* vectors, float* contourValues,
                                                  XJVector* directions, float* factors) const
{
    // The tests of IsValidIndex and the cut of ComputeEdgeIntersection
    // inline: one virtual call an element instead of three an edge.
    if (!m_pCoordinates)
        return false;
    const unsigned numCoordinates = unsigned(m_pCoordinates->GetNumItems());
    // The 0 for an array that is not set is never compared, because the test below asks for the
    // pointer first.
    const unsigned numMapped = m_pMapped ? unsigned(m_pMapped->GetNumItems()) : 0;
    const unsigned numContour = m_pContour ? unsigned(m_pContour->GetNumItems()) : 0;
    const unsigned numVectors = m_pVectors ? unsigned(m_pVectors->GetNumItems()) : 0;
    auto valid = [&](int node, int value1, int value2) {
        // Unsigned, so that a negative index fails as one past the end.
        return unsigned(node) < numCoordinates && (!m_pMapped || unsigned(value1) < numMapped) &&
               (!m_pContour || unsigned(value2) < numContour) && (!m_pVectors || unsigned(node) < numVectors);
    };
    // CutEdge is called directly here, so a change to IsValidIndex or ComputeEdgeIntersection must
    // be repeated in this method to keep both routes alike.
    return XJSurfaceIntersectorImpl::CutEachEdge(edges, valid, [&](int k) {
        CutEdge(edges.node1[k], edges.node2[k], edges.value1a[k], edges.value1b[k], edges.value2a[k],
                edges.value2b[k], &points[k], values ? &values[k] : nullptr, vectors ? &vectors[k] : nullptr,
                contourValues ? &contourValues[k] : nullptr, &directions[k], &factors[k]);
    });
}

// ---------------------------------------------------------------------------
XJIsoSurfaceIntersector::XJIsoSurfaceIntersector(
    const XJIsoSurface& settings, const XJFloatArray* isoValues, const XJFloatArray* mappedValues,
    int mappedMapping, const XJVectorArray* vectors, const XJFloatArray* contourValues,
    int contourMapping, const XJVectorArray* coordinates, const XJBoundingBox* box)
    : XJSurfaceIntersector(mappedValues, mappedMapping, vectors, contourValues, contourMapping,
                           coordinates, box),
      m_isoValue(settings.GetIsoValue()), m_pIso(isoValues), m_isoID(settings.GetIsoResultID()),
      m_normal(0.0f, 0.0f, 0.0f)
{
    // When the mapped array is the iso array itself, the colours show the iso result, so its ID is
    // reported. CutEdge makes the same pointer comparison.
    m_mappedID = mappedValues == isoValues ? settings.GetIsoResultID()
                                           : settings.GetMappedScalarResultID();
    m_contourID = settings.GetContourLinesResultID();
    m_vectorID = settings.GetMappedVectorResultID();
}

// The iso values are read with the first index, the one made for the mapped array, so both arrays
// must share one layout. A value equal to the iso value counts as not above, and so does a missing
// one.
bool XJIsoSurfaceIntersector::ClassifyNode(int, int valueIndex1, int, float* value) const
{
    if (!XJSurfaceIntersectorImpl::InRange(m_pIso, valueIndex1))
        return false;
    const float v = (*m_pIso)[valueIndex1];
    if (value)
        *value = v;
    return v > m_isoValue;
}

int XJIsoSurfaceIntersector::ClassifyElement(const XJDataFEMElements& elements, int element,
                                             int* mask) const
{
    const float* s = m_pIso ? m_pIso->GetData() : nullptr;
    const int n = m_pIso ? m_pIso->GetNumItems() : 0;
    return XJSurfaceIntersectorImpl::ClassifyWith(elements, element, mask, [&](int k, int node) {
        // With mapping 2 all corners of an element read the same value, so they lie on one side
        // and the element is not cut.
        const int i = ValueIndex(m_mappedMapping, elements, element, k, node);
        return i >= 0 && i < n && s[i] > m_isoValue;
    });
}

bool XJIsoSurfaceIntersector::ClassifyNodes(int first, int last, unsigned char* above) const
{
    // Only with mapping 1 is a node number also a value index. In the other layouts a node has no
    // single value, so no flag can be given.
    if (m_mappedMapping != 1 || first < 0)
        return false;
    const float* s = m_pIso ? m_pIso->GetData() : nullptr;
    const int n = m_pIso ? m_pIso->GetNumItems() : 0;
    // The nodes with a value first, in a loop that vectorises; those past
    // the values lie below.
    const int end = std::max(first, std::min(last, n));
    const float iso = m_isoValue;
    for (int i = first; i < end; ++i)
        above[i - first] = s[i] > iso ? 1 : 0;
    for (int i = end; i < last; ++i)
        above[i - first] = 0;
    return true;
}

// Reads the iso values and coordinates unchecked, so the indices must have passed IsValidIndex or
// the batch test.
inline void XJIsoSurfaceIntersector::CutEdge(int node1, int node2, int valueIndex1a,
                                                      int valueIndex1b, int valueIndex2a,
                                                      int valueIndex2b, XJVector* point,
                                                      float* value, XJVector* vector,
                                                      float* contourValue, XJVector* direction,
                                                      float* factor) const
{
    const float s1 = (*m_pIso)[valueIndex1a];
    const float s2 = (*m_pIso)[valueIndex1b];
    // With s1 = 2, s2 = 10 and an iso value of 4, t = 2 / 8 = 0.25, a quarter of the way from
    // node1. On a crossed edge the iso value lies between the two ends, which keeps t from 0 to 1.
    const float t = (m_isoValue - s1) / XJSurfaceIntersectorImpl::GuardedDivisor(s2 - s1);
    const XJVector& x1 = (*m_pCoordinates)[node1];
    const XJVector& x2 = (*m_pCoordinates)[node2];
    if (point)
        point->Set(x1.x + t * (x2.x - x1.x), x1.y + t * (x2.y - x1.y), x1.z + t * (x2.z - x1.z));
    // When the mapped array is the iso array, the result on the surface is the iso value by
    // definition. Taking it directly keeps the rounding of an interpolation out; the contour value
    // is treated alike.
    if (value)
        *value = m_pMapped == m_pIso ? m_isoValue
                                     : Interpolate(m_pMapped, valueIndex1a, valueIndex1b, t);
    if (contourValue)
        *contourValue = m_pContour == m_pIso
                            ? m_isoValue
                            : Interpolate(m_pContour, valueIndex2a, valueIndex2b, t);
    InterpolateVector(node1, node2, t, vector);
    if (direction)
    {
        // Towards rising values.
        if (s2 - s1 > 0.0f)
            direction->Set(x2.x - x1.x, x2.y - x1.y, x2.z - x1.z);
        else
            direction->Set(x1.x - x2.x, x1.y - x2.y, x1.z - x2.z);
    }
    if (factor)
        *factor = t;
}

void XJIsoSurfaceIntersector::ComputeEdgeIntersection(int node1, int node2, int valueIndex1a,
                                                      int valueIndex1b, int valueIndex2a,
                                                      int valueIndex2b, XJVector* point,
                                                      float* value, XJVector* vector,
                                                      float* contourValue, XJVector* direction,
                                                      float* factor) const
{
    CutEdge(node1, node2, valueIndex1a, valueIndex1b, valueIndex2a, valueIndex2b, point, value, vector,
            contourValue, direction, factor);
}

// Stricter than the base test, which lets a mapped array that is not set pass: here both mapped
// and iso values are required, and valueIndex1 must lie inside each.
bool XJIsoSurfaceIntersector::IsValidIndex(int node, int valueIndex1, int valueIndex2) const
{
    if (!XJSurfaceIntersector::IsValidIndex(node, valueIndex1, valueIndex2))
        return false;
    return m_pMapped && m_pIso && XJSurfaceIntersectorImpl::InRange(m_pMapped, valueIndex1) &&
           XJSurfaceIntersectorImpl::InRange(m_pIso, valueIndex1);
}

bool XJIsoSurfaceIntersector::ComputeEdgeIntersections(const XJCutEdges& edges, XJVector* points, float* values,
                                                       XJVector* vectors, float* contourValues,
                                                       XJVector* directions, float* factors) const
{
    // The tests of IsValidIndex and the cut of ComputeEdgeIntersection
    // inline: one virtual call an element instead of three an edge.
    if (!m_pCoordinates || !m_pMapped || !m_pIso)
        return false;
    const unsigned numCoordinates = unsigned(m_pCoordinates->GetNumItems());
    // The two counts are tested separately, since one index reads both arrays and they may differ
    // in length.
    const unsigned numMapped = unsigned(m_pMapped->GetNumItems()), numIso = unsigned(m_pIso->GetNumItems());
    const unsigned numContour = m_pContour ? unsigned(m_pContour->GetNumItems()) : 0;
    const unsigned numVectors = m_pVectors ? unsigned(m_pVectors->GetNumItems()) : 0;
    auto valid = [&](int node, int value1, int value2) {
        // Unsigned, so that a negative index fails as one past the end.
        return unsigned(node) < numCoordinates && unsigned(value1) < numMapped && unsigned(value1) < numIso &&
               (!m_pContour || unsigned(value2) < numContour) && (!m_pVectors || unsigned(node) < numVectors);
    };
    // The outcome matches the base class's batch form: false with nothing written if an index is
    // unusable, and null values, vectors or contourValues skipped.
    return XJSurfaceIntersectorImpl::CutEachEdge(edges, valid, [&](int k) {
        CutEdge(edges.node1[k], edges.node2[k], edges.value1a[k], edges.value1b[k], edges.value2a[k],
                edges.value2b[k], &points[k], values ? &values[k] : nullptr, vectors ? &vectors[k] : nullptr,
                contourValues ? &contourValues[k] : nullptr, &directions[k], &factors[k]);
    });
}
