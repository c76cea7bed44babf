// Picking a display part: the pick ray against the part's visible polygons,
// in the part's own frame, and the hits filled with every index and ID the
// selection needs.
#include "XJOPart.h"

#include "XJOClipPlanes.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODisplayNodes.h"
#include "XJOElementTypes.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOPick.h"

namespace XJPartPickImpl
{
// Position of the node in the element's node list; -1 when absent.
int ElementNodeNumber(const XJDataFEMElements& elements, int element, int node)
{
    // Must come first, since the node pointer and count below are used without another test.
    if (!elements.IsElementSliceValid(element))
        return -1;
    const int* nodes = elements.GetElementNodes(element);
    const int count = elements.GetNumElementNodes(element);
    // If an element lists a node twice, the first position wins.
    for (int k = 0; k < count; ++k)
        if (nodes[k] == node)
            return k;
    return -1;
}

// Position of the element's local node in the face's node list; -1 when
// the face does not hold it.
int FaceNodeNumber(int type, int face, int localNode)
{
    if (!XJElementTypeIsValid(type) || face < 0 || face >= XJElementTypeNumFaces(type))
        return -1;
    const XJElementTypeFace* faces = XJElementTypeFaces(type);
    if (!faces)
        return -1;
    // Compares at most the first eight nodes of a face; a match beyond them would give -1.
    for (int k = 0; k < faces[face].numNodes && k < 8; ++k)
        if (faces[face].nodes[k] == localNode)
            return k;
    return -1;
}
} // namespace XJPartPickImpl

// Works in stages, from cheap to costly: visibility and data checks, the ray moved into the part's
// frame, a box test, distance limits, the polygon test, and then one pick item per hit. It returns
// false with an empty result when any stage before the items rules the part out.
bool XJPart::Pick(const XJRaySpecification& ray, XJPickResult& result) const
{
    using namespace XJPartPickImpl;
    result.Clear();
    const XJDisplayNodes* drawn = GetDisplayNodes(nullptr);
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    // Both the nodes being drawn and the part's own display nodes have to exist.
    if (!drawn || !XJDisplayNodes::GetNodes(m_pDisplayNodes) || !m_pPartIFS ||
        !m_pPartIFS->GetIFS() || !attributes || !attributes->m_draw.m_bVisible)
        return false;

    XJIFSPickRay local;
    local.rayPoint = ray.rayPoint;
    local.rayVector = ray.rayVect;
    local.rayRadius = ray.fRayRadius;
    local.pointRadius = ray.fPointRadius;
    local.lineRadius = ray.fLineRadius;
    XJMatrix4 matrix;
    const bool transformed = GetEffectiveTransformationMatrix(matrix);
    if (transformed)
    {
        XJMatrix4 inverse;
        // A singular matrix has no inverse to bring the ray into the part's frame, so the part
        // cannot be picked.
        if (!matrix.GetInverse(inverse))
            return false;
        // The point takes the translation of the inverse, the direction does not.
        local.rayPoint.TransformPoint(inverse);
        local.rayVector.TransformVector(inverse);
    }
    // Limits are distances along the ray: the direction is made a unit one.
    if (!local.rayVector.Normalize())
        return false;

    XJBoundingBox box;
    // Only a quick rejection: a part whose box is missing, invalid or without extent goes straight
    // on to the polygon test.
    if (GetTransformedBoundingBox(box, 0, true, true) && box.IsValid() &&
        box.GetMaxExtent() > 0.0f)
    {
        // The radius acts as a fraction of the largest extent: extent 200 with radius 0.01 expands
        // the box by 2, so a ray passing close beside the part is not rejected.
        box.Expand(box.GetMaxExtent() * ray.fRayRadius);
        float t = 0.0f;
        if (!box.IntersectRay(local.rayPoint, local.rayVector, &t, nullptr))
            return false;
    }

    local.minDistance = ray.fMinDistance;
    local.maxDistance = ray.fMaxDistance;
    const XJFrameSet* frameSet = GetFrameSet();
    const XJClipPlaneManager* clips = frameSet ? frameSet->GetClipPlaneManager() : nullptr;
    if (clips)
    {
        float farLimit = 1.0f;
        float nearLimit = 1.0f;
        clips->GetRayLimits(local, &farLimit, &nearLimit);
        // Clip planes can only narrow the range. A value above 2.99e38 counts as no limit on
        // either side of the comparison: with a maximum of 100, a far limit of 40 lowers it to 40,
        // while 150 leaves it at 100.
        if (farLimit <= 2.99e38f && (local.maxDistance > 2.99e38f || farLimit < local.maxDistance))
            local.maxDistance = farLimit;
        // The mirror case: with a minimum of 5, a near limit of 12 raises it to 12 and one of 3
        // changes nothing.
        if (nearLimit <= 2.99e38f && (local.minDistance > 2.99e38f || nearLimit > local.minDistance))
            local.minDistance = nearLimit;
    }

    // Highlighted polygons stay pickable, hidden ones do not.
    const int numPolygons = m_pPartIFS->GetNumPolygons();
    // The flags are used only when they cover every polygon; otherwise the pick gets a null array
    // and a mask of 0, so no flag is read past the end.
    const bool haveFlags = m_polygonFlags.GetNumItems() >= numPolygons;
    local.polygonStateMask =
        haveFlags ? static_cast<unsigned char>(m_nPolygonFlagsInUse & ~kFlagHighlighted) : 0;
    XJIFSPickHitArray hits;
    if (!m_pPartIFS->Pick(local, drawn, haveFlags ? m_polygonFlags.GetData() : nullptr, hits) ||
        hits.GetNumItems() == 0)
        return false;

    const XJDataFEMElements* elements = m_pDataPart ? m_pDataPart->GetElements() : nullptr;
    const int numElements = elements ? elements->GetNumElements() : 0;
    for (int h = 0; h < hits.GetNumItems(); ++h)
    {
        const XJIFSPickHit& hit = hits[h];
        XJPickItem item;
        // An added part is reported under the model kind; the other kinds pass through unchanged.
        item.m_nPartType = m_nPartKind == kAddedPart ? uint8_t(XJ_PICK_PART_MODEL) : m_nPartKind;
        item.m_iPolygonIndex = hit.polygonIndex;
        item.m_iEdgeIndex = hit.edgePosition;
        item.m_node.first = hit.nodeIndex;
        item.m_node.second = hit.nodeID;
        item.m_element.first = hit.elementIndex;
        item.m_coordinate = hit.hitPoint;
        item.m_fDistance = hit.distance;
        const int e = hit.elementIndex;
        // Hits without a valid element index still produce an item, but without element ID,
        // element node or face.
        if (elements && e >= 0 && e < numElements)
        {
            item.m_element.second = elements->GetElementID(e);
            if (hit.nodeIndex >= 0 && m_nPartKind == kFEMPart)
            {
                const int number = ElementNodeNumber(*elements, e, hit.nodeIndex);
                // The field has eight bits, so larger positions are left out rather than cut: 300
                // would be stored as 44.
                if (number >= 0 && number < 255)
                    item.m_nElementNode = static_cast<uint8_t>(number);
                const int face = m_pPartIFS->GetFaceNumber(hit.polygonIndex);
                // kNoFace and anything above it means that the polygon has no element face to
                // report.
                if (face >= 0 && face < XJIFS::kNoFace)
                {
                    item.m_nElementFace = static_cast<uint8_t>(face);
                    // Face tables hold positions within the element, not node indices, hence
                    // number is passed. With element nodes {40, 41, 52, 51, ...} a hit on node 52
                    // gives number 2, and a face listing {1, 2, 6, 5} then gives face node 1.
                    const int faceNode =
                        FaceNodeNumber(elements->GetElementType(e), face, number);
                    if (faceNode >= 0)
                        item.m_nElementFaceNode = static_cast<uint8_t>(faceNode);
                }
            }
        }
        // Looks the ID up only when the hit did not bring one.
        if (m_nPartKind == kFEMPart && hit.nodeIndex >= 0 && item.m_node.second < 0)
            item.m_node.second = GetNodeID(hit.nodeIndex, false);
        // The hit point was found in the part's frame, so it goes back through the forward matrix.
        if (transformed)
            item.m_coordinate.TransformPoint(matrix);
        // When no further item can be stored, the pick still succeeds if earlier hits were kept.
        if (!result.Add(item))
            return result.GetNumItems() > 0;
    }
    result.SetPart(XJIntPair(m_iID, GetDataPartID()));
    result.SetGeometryID(m_partIdentity.geometryID);
    result.SetFEMModelID(m_partIdentity.modelID);
    return true;
}
