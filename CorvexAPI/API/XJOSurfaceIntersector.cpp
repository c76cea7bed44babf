/*
 * Cuts finite elements with a surface, either a plane or a level of a scalar field, one element
 * edge at a time. ClassifyElement asks the subclass's ClassifyNode which side each corner is on
 * and reports the crossed edges as a bit mask. ComputeEdgeIntersection places the crossing on such
 * an edge and interpolates the mapped value, contour value and vector there. It reads coordinates
 * and iso values unchecked, so the indices have to pass IsValidIndex beforehand.
 */
#include "XJOSurfaceIntersector.h"

#include "XJODataFEMElements.h"
#include "XJODerivedObjects.h"
#include "XJOElementTypes.h"
#include "XJONumericArrays.h"
#include "XJOVectorArrays.h"

#include <cfloat>
#include <cmath>

namespace XJSurfaceIntersectorImpl
{
// An edge in the plane, or two equal values, would divide by zero.
inline float GuardedDivisor(float d)
{
    return std::fabs(d) < 1e-30f ? 1e-30f : d;
}
// A null array counts as out of range, and so does the -1 that ValueIndex returns for an unknown
// mapping.
inline bool InRange(const XJFloatArray* values, int i)
{
    return values && i >= 0 && i < values->GetNumItems();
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
    // Without a box from the caller, the reset one makes GetBoundingBox scan the coordinates
    // instead.
    if (box)
        m_box = *box;
    else
        m_box.Reset();
}

XJSurfaceIntersector::~XJSurfaceIntersector() = default;

int XJSurfaceIntersector::ValueIndex(int mapping, const XJDataFEMElements& elements, int element,
                                     int k, int node)
{
    // Mapping 1 indexes by node, 2 by element and 3 by element corner, where k counts from the
    // element's start index: a start of 12 and corner 2 give 14.
    switch (mapping)
    {
    case 1:
        return node;
    case 2:
        return element;
    case 3:
        return elements.GetStartIndex(element) + k;
    default:
        return -1;
    }
}

int XJSurfaceIntersector::ClassifyElement(const XJDataFEMElements& elements, int element,
                                          int* mask) const
{
    const int type = elements.GetElementType(element);
    const int corners = XJElementTypeIsValid(type) ? XJElementTypeNumCornerNodes(type) : 0;
    const int numEdges = XJElementTypeIsValid(type) ? XJElementTypeNumEdges(type) : 0;
    const XJElementTypeEdge* edges = XJElementTypeIsValid(type) ? XJElementTypeEdges(type) : nullptr;
    if (mask)
        *mask = 0;
    // An invalid type has no corners and counts as not crossed; the mask is already cleared by
    // now.
    if (corners == 0)
        return 0;
    const int* nodes = elements.GetElementNodes(element);
    bool above[8] = {};
    int balance = 0;
    for (int k = 0; k < corners && k < 8; ++k)
    {
        float value;
        const int node = nodes[k];
        above[k] = ClassifyNode(node, ValueIndex(m_mappedMapping, elements, element, k, node),
                                ValueIndex(m_contourMapping, elements, element, k, node), &value);
        balance += above[k] ? 1 : -1;
    }
    // The balance reaches plus or minus the corner count only when all corners lie on one side.
    // One of four corners above gives 1 - 3 = -2, so the edges are looked at.
    if (std::abs(balance) == corners || !edges)
        return 0;
    int count = 0, bits = 0;
    for (int j = 0; j < numEdges; ++j)
    {
        // Bit j stands for edge j of the type's edge table. Where four corners are all joined to
        // each other, one corner above sets three bits and the result is 3.
        if (above[edges[j].nodes[0]] != above[edges[j].nodes[1]])
        {
            ++count;
            bits |= 1 << j;
        }
    }
    if (mask)
        *mask = bits;
    return count;
}

// Arrays that were not given are not tested, as the interpolation copes without them. Vectors are
// stored per node, so the node index serves them too.
bool XJSurfaceIntersector::IsValidIndex(int node, int valueIndex1, int valueIndex2) const
{
    if (!m_pCoordinates || node < 0 || node >= m_pCoordinates->GetNumItems())
        return false;
    if (m_pMapped && !XJSurfaceIntersectorImpl::InRange(m_pMapped, valueIndex1))
        return false;
    if (m_pContour && !XJSurfaceIntersectorImpl::InRange(m_pContour, valueIndex2))
        return false;
    if (m_pVectors)
        return node < m_pVectors->GetNumItems();
    return true;
}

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
        box.min.Set(std::fmin(box.min.x, p.x), std::fmin(box.min.y, p.y), std::fmin(box.min.z, p.z));
        box.max.Set(std::fmax(box.max.x, p.x), std::fmax(box.max.y, p.y), std::fmax(box.max.z, p.z));
    }
    return true;
}

int XJSurfaceIntersector::GetNumNodes() const
{
    return m_pCoordinates ? m_pCoordinates->GetNumItems() : 0;
}

// FLT_MAX marks a missing value, so a caller has to test for it before using the result. Values 10
// and 20 at t 0.25 give 12.5.
float XJSurfaceIntersector::Interpolate(const XJFloatArray* values, int a, int b, float t)
{
    if (!XJSurfaceIntersectorImpl::InRange(values, a) || !XJSurfaceIntersectorImpl::InRange(values, b))
        return FLT_MAX;
    return (1.0f - t) * (*values)[a] + t * (*values)[b];
}

void XJSurfaceIntersector::InterpolateVector(int node1, int node2, float t, XJVector* vector) const
{
    if (!vector)
        return;
    // Missing vectors get the same FLT_MAX marker as missing scalars, in all three components.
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
    m_contourID = plane.GetContourResultID();
    m_vectorID = plane.GetMappedVectorResultID();
}

bool XJPlaneIntersector::ClassifyNode(int node, int, int, float* value) const
{
    if (!m_pCoordinates || node < 0 || node >= m_pCoordinates->GetNumItems())
        return false;
    // Compares dot products with the normal; m_d is the one for the plane's own position. A node
    // exactly on the plane counts as below, so an edge rising from it is reported as crossed, at
    // the node itself.
    const float v = m_normal.Dot((*m_pCoordinates)[node]);
    if (value)
        *value = v;
    return v > m_d;
}

void XJPlaneIntersector::ComputeEdgeIntersection(int node1, int node2, int valueIndex1a,
                                                 int valueIndex1b, int valueIndex2a,
                                                 int valueIndex2b, XJVector* point, float* value,
                                                 XJVector* vector, float* contourValue,
                                                 XJVector* direction, float* factor) const
{
    const XJVector& x1 = (*m_pCoordinates)[node1];
    const XJVector& x2 = (*m_pCoordinates)[node2];
    const XJVector edge(x2.x - x1.x, x2.y - x1.y, x2.z - x1.z);
    // t runs from 0 at node1 to 1 at node2. With the normal (0, 0, 1), m_d 2 and ends at z 1 and
    // 5, it is (2 - 1) / 4 = 0.25.
    const float t =
        (m_d - m_normal.Dot(x1)) / XJSurfaceIntersectorImpl::GuardedDivisor(m_normal.Dot(edge));
    if (point)
        point->Set(x1.x + t * edge.x, x1.y + t * edge.y, x1.z + t * edge.z);
    if (value)
        *value = Interpolate(m_pMapped, valueIndex1a, valueIndex1b, t);
    if (contourValue)
        *contourValue = Interpolate(m_pContour, valueIndex2a, valueIndex2b, t);
    InterpolateVector(node1, node2, t, vector);
    if (direction)
        *direction = m_normal;
    if (factor)
        *factor = t;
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
    // If the mapped array is the iso array itself, its result ID is the iso one, whatever the
    // settings name for mapping.
    m_mappedID = mappedValues == isoValues ? settings.GetIsoResultID()
                                           : settings.GetMappedScalarResultID();
    m_contourID = settings.GetContourResultID();
    m_vectorID = settings.GetMappedVectorResultID();
}

bool XJIsoSurfaceIntersector::ClassifyNode(int, int valueIndex1, int, float* value) const
{
    // Iso values are looked up with the mapped values' index, so both arrays must share one
    // mapping. A node without a value counts as below.
    if (!XJSurfaceIntersectorImpl::InRange(m_pIso, valueIndex1))
        return false;
    const float v = (*m_pIso)[valueIndex1];
    if (value)
        *value = v;
    return v > m_isoValue;
}

void XJIsoSurfaceIntersector::ComputeEdgeIntersection(int node1, int node2, int valueIndex1a,
                                                      int valueIndex1b, int valueIndex2a,
                                                      int valueIndex2b, XJVector* point,
                                                      float* value, XJVector* vector,
                                                      float* contourValue, XJVector* direction,
                                                      float* factor) const
{
    const float s1 = (*m_pIso)[valueIndex1a];
    const float s2 = (*m_pIso)[valueIndex1b];
    // Ends of 30 and 10 cut at 15 give (15 - 30) / -20 = 0.75, three quarters of the way to node2.
    const float t = (m_isoValue - s1) / XJSurfaceIntersectorImpl::GuardedDivisor(s2 - s1);
    const XJVector& x1 = (*m_pCoordinates)[node1];
    const XJVector& x2 = (*m_pCoordinates)[node2];
    if (point)
        point->Set(x1.x + t * (x2.x - x1.x), x1.y + t * (x2.y - x1.y), x1.z + t * (x2.z - x1.z));
    // Where the array is the iso array, the crossing has the iso value by definition; writing it
    // directly keeps rounding from varying it between points of one surface.
    if (value)
        *value = m_pMapped == m_pIso ? m_isoValue
                                     : Interpolate(m_pMapped, valueIndex1a, valueIndex1b, t);
    if (contourValue)
        *contourValue = m_pContour == m_pIso
                            ? m_isoValue
                            : Interpolate(m_pContour, valueIndex2a, valueIndex2b, t);
    InterpolateVector(node1, node2, t, vector);
    // The edge vector is handed over at its full length, not as a unit vector.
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

bool XJIsoSurfaceIntersector::IsValidIndex(int node, int valueIndex1, int valueIndex2) const
{
    if (!XJSurfaceIntersector::IsValidIndex(node, valueIndex1, valueIndex2))
        return false;
    // The base class lets a missing mapped array pass, but here both arrays must exist:
    // ComputeEdgeIntersection reads the iso values without a check.
    return m_pMapped && m_pIso && XJSurfaceIntersectorImpl::InRange(m_pMapped, valueIndex1) &&
           XJSurfaceIntersectorImpl::InRange(m_pIso, valueIndex1);
}
