// Picking a display part: the pick ray against the part's visible polygons,
// in the part's own frame, and the hits filled with every index and ID the
// selection needs.
#include "XJOPart.h"

#include "XJOBeamExpansion.h"
#include "XJOBeamSections.h"
#include "XJOClipPlanes.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODisplayNodes.h"
#include "XJOElementTypes.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOPartHost.h"
#include "XJOPick.h"
#include "XJORayTests.h"

#include <algorithm>
#include <cfloat>

namespace XJPartPickImpl
{
// Position of the element's local node in the face's node list; -1 when
// the face does not hold it.
int FaceNodeNumber(int type, int face, int localNode)
{
    if (!XJElementTypeIsValid(type) || face < 0 || face >= XJElementTypeNumFaces(type))
        return -1;
    const XJElementTypeFace* faces = XJElementTypeFaces(type);
    if (!faces)
        return -1;
    // Returns the place within the face, not within the element. For a face holding local nodes 0,
    // 1, 5, 4, local node 5 gives 2. At most eight entries are read.
    for (int k = 0; k < faces[face].numNodes && k < 8; ++k)
        if (faces[face].nodes[k] == localNode)
            return k;
    return -1;
}

// How far a section reaches from the beam line: its own radius, else half
// the larger side of the box around its slabs.
float SectionHalfSize(const XJElementExpansion* expansion)
{
    // A beam without a section gets size 0, which PickExpandedBeams() skips.
    const XJBeamCrossSection* section = XJBeamCrossSection::Of(expansion);
    if (!section)
        return 0.0f;
    const float radius = section->GetBoundingRadius();
    // A negative radius means the section does not give one, and the slabs decide instead. Zero is
    // returned as it is.
    if (radius >= 0.0f)
        return radius;
    XJBeamSlab slabs[XJBeamCrossSection::kMaxSlabs];
    const int count = section->GetSlabs(slabs);
    // The limits start inside out, so the first slab corner sets both of them.
    float lo[2] = {FLT_MAX, FLT_MAX};
    float hi[2] = {-FLT_MAX, -FLT_MAX};
    for (int s = 0; s < count; ++s)
        for (int k = 0; k < 4; ++k)
        {
            lo[0] = std::min(lo[0], slabs[s].u[k]);
            hi[0] = std::max(hi[0], slabs[s].u[k]);
            lo[1] = std::min(lo[1], slabs[s].v[k]);
            hi[1] = std::max(hi[1], slabs[s].v[k]);
        }
    // A section from -2 to 2 in u and -1 to 1 in v gives 0.5 * max(4, 2) = 2. Without slabs the
    // limits are still inside out, hence the test of the count.
    return count > 0 ? 0.5f * std::max(hi[0] - lo[0], hi[1] - lo[1]) : 0.0f;
}
} // namespace XJPartPickImpl

// Moves the ray into the part's frame, rejects by bounding box where it can, narrows the distance
// range by the clip planes, then picks faces and expanded beams separately and merges them. Hits
// are found in the part's frame, and complete() brings their coordinates back. The result is
// cleared first, so an early false leaves it empty.
bool XJPart::Pick(const XJRaySpecification& ray, XJPickResult& result) const
{
    using namespace XJPartPickImpl;
    result.Clear();
    const XJDisplayNodes* drawn = GetDisplayNodes(nullptr);
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!drawn || !XJDisplayNodes::GetNodes(m_pDisplayNodes.Get()) || !m_pPartIFS ||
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
        // A matrix without an inverse gives no ray in the part's frame, so the part cannot be
        // picked.
        if (!matrix.GetInverse(inverse))
            return false;
        local.rayPoint.TransformPoint(inverse);
        local.rayVector.TransformVector(inverse);
    }
    // Limits are distances along the ray: the direction is made a unit one.
    if (!local.rayVector.Normalize())
        return false;

    // Expanded beams reach beyond the box of the drawn nodes.
    const bool beams = ExpansionsToDraw() != nullptr;
    XJBoundingBox box;
    // A box without extent, such as that of a single point, rejects nothing here and leaves the
    // decision to the full pick.
    if (!beams && GetTransformedBoundingBox(box, 0, true, true) && box.IsValid() &&
        box.GetMaxExtent() > 0.0f)
    {
        // The ray radius acts as a fraction of the box size: an extent of 200 and a radius of 0.01
        // widen the box by 2.
        box.Expand(box.GetMaxExtent() * ray.fRayRadius);
        float t = 0.0f;
        if (!box.IntersectRay(local.rayPoint, local.rayVector, &t, nullptr))
            return false;
    }

    local.minDistance = ray.fMinDistance;
    local.maxDistance = ray.fMaxDistance;
    const XJFrameSet* frameSet = GetFrameSet();
    const XJClipPlaneManager* clips = XJPartHost::Get().GetClipPlaneManager(frameSet);
    if (clips)
    {
        float farLimit = 1.0f;
        float nearLimit = 1.0f;
        clips->GetRayLimits(local, &farLimit, &nearLimit);
        // Distances above 2.99e38 count as no limit. Clip planes can narrow the range but not
        // widen it: a ray maximum of 100 with a clip limit of 60 becomes 60, and a ray minimum of
        // 10 with a clip limit of 5 stays 10.
        if (farLimit <= 2.99e38f && (local.maxDistance > 2.99e38f || farLimit < local.maxDistance))
            local.maxDistance = farLimit;
        if (nearLimit <= 2.99e38f && (local.minDistance > 2.99e38f || nearLimit > local.minDistance))
            local.minDistance = nearLimit;
    }

    // Highlighted polygons stay pickable, hidden ones do not.
    const int numPolygons = m_pPartIFS->GetNumPolygons();
    // Flags are used when there is at least one for each polygon. With a shorter array, mask and
    // pointer are both dropped and every polygon can be picked, unlike IsPolygonCounted(), which
    // still applies the flags it has.
    const bool haveFlags = m_polygonFlags.GetNumItems() >= numPolygons;
    local.polygonStateMask =
        haveFlags ? static_cast<unsigned char>(m_nPolygonFlagsInUse & ~kFlagHighlighted) : 0;
    XJIFSPickHitArray hits;
    // A failed face pick drops its hits but does not end the method, as beams may still be hit.
    if (!m_pPartIFS->Pick(local, drawn, haveFlags ? m_polygonFlags.GetData() : nullptr, hits))
        hits.SetSize(0);
    // Beam hits are collected apart so that they can be merged by distance after the face hits.
    XJPickResult beamHits;
    if (beams)
        PickExpandedBeams(local, beamHits);
    if (hits.GetNumItems() == 0 && beamHits.GetNumItems() == 0)
        return false;

    const XJDataFEMElements* elements = m_pDataPart ? m_pDataPart->GetElements() : nullptr;
    const int numElements = elements ? elements->GetNumElements() : 0;
    // What the selection needs beyond the hit itself, the same for a face
    // and for an expanded beam: the element-node mode selects by the
    // element-node number.
    auto complete = [&](XJPickItem& item)
    {
        // An added part is reported as a model part. For the other kinds the part kind itself is
        // the pick type.
        item.m_nPartType = m_nPartKind == kAddedPart ? uint8_t(XJ_PICK_PART_MODEL) : m_nPartKind;
        const int e = item.m_element.first;
        const int node = item.m_node.first;
        if (elements && e >= 0 && e < numElements)
        {
            item.m_element.second = elements->GetElementID(e);
            if (node >= 0 && m_nPartKind == kFEMPart)
            {
                const int number = elements->FindLocalNode(e, node);
                // The target has 8 bits, so a number of 255 or more is left unset instead of being
                // cut off.
                if (number >= 0 && number < 255)
                    item.m_nElementNode = static_cast<uint8_t>(number);
                // The face comes from the polygon hit, so m_iPolygonIndex must be filled in before
                // complete() is called.
                const int face = m_pPartIFS->GetFaceNumber(item.m_iPolygonIndex);
                if (face >= 0 && face < XJIFS::kNoFace)
                {
                    item.m_nElementFace = static_cast<uint8_t>(face);
                    const int faceNode =
                        FaceNodeNumber(elements->GetElementType(e), face, number);
                    if (faceNode >= 0)
                        item.m_nElementFaceNode = static_cast<uint8_t>(faceNode);
                }
            }
        }
        // An ID that the hit already carries is kept.
        if (m_nPartKind == kFEMPart && node >= 0 && item.m_node.second < 0)
            item.m_node.second = GetNodeID(node, false);
        // Must happen once per item: completing the same item twice would apply the matrix twice.
        if (transformed)
            item.m_coordinate.TransformPoint(matrix);
    };
    for (int h = 0; h < hits.GetNumItems(); ++h)
    {
        const XJIFSPickHit& hit = hits[h];
        XJPickItem item;
        item.m_iPolygonIndex = hit.polygonIndex;
        item.m_iEdgeIndex = hit.edgePosition;
        item.m_node.first = hit.nodeIndex;
        item.m_node.second = hit.nodeID;
        item.m_element.first = hit.elementIndex;
        item.m_coordinate = hit.hitPoint;
        item.m_fDistance = hit.distance;
        complete(item);
        if (!result.Add(item))
            return result.GetNumItems() > 0;
    }
    for (int b = 0; b < beamHits.GetNumItems(); ++b)
    {
        // A copy, because beamHits hands out a pointer to its own item and complete() changes what
        // it is given.
        XJPickItem item = *beamHits.GetItem(b);
        complete(item);
        // Only the nearest hits of faces and beams together stay.
        if (!result.AddNearest(item))
            break;
    }
    if (result.GetNumItems() == 0)
        return false;
    result.SetPart(XJIntPair(m_iID, GetDataPartID()));
    result.SetGeometryID(m_partIdentity.geometryID);
    result.SetFEMModelID(m_partIdentity.modelID);
    return true;
}

// Treats each two-node polygon as a cylinder around the beam line and tests the ray against it.
// The ray must already be in the part's frame with a unit direction, as Pick() prepares it. Hit
// coordinates stay in that frame for complete() to transform. Returns true when at least one beam
// was added.
bool XJPart::PickExpandedBeams(const XJIFSPickRay& ray, XJPickResult& result) const
{
    using namespace XJPartPickImpl;
    const XJElementExpansionManager* manager = ExpansionsToDraw();
    const XJNodes* nodes = XJDisplayNodes::GetNodes(GetDisplayNodes(nullptr));
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!manager || !nodes || !nodes->GetCoordinates() || !attributes || !m_pPartIFS ||
        !m_pPartIFS->GetIFS() || m_pPartIFS->GetNumPolygons() == 0)
        return false;
    const XJDataFEMElements* elements = m_pDataPart ? m_pDataPart->GetElements() : nullptr;
    const XJVector* xyz = nodes->GetCoordinates();
    const int numPolygons = m_pPartIFS->GetNumPolygons();
    const bool haveFlags = m_polygonFlags.GetNumItems() >= numPolygons;
    // The draw scale also applies to the pick radius, so that the cylinder grows with the drawn
    // beam.
    const float scale = attributes->m_draw.m_fExpandScale;
    bool added = false;
    for (int p = 0; p < numPolygons; ++p)
    {
        // The face-set pick's rule: hidden beams are skipped, highlighted
        // ones stay pickable.
        if (m_pPartIFS->GetPolygonNodeCount(p) != 2 ||
            (haveFlags && (m_polygonFlags[p] & ray.polygonStateMask)))
            continue;
        const int element = m_pPartIFS->GetPolygonID(p);
        const float radius = SectionHalfSize(manager->GetExpansion(element)) * scale;
        // Written as a negation so that a NaN radius is skipped along with zero and negative ones.
        if (!(radius > 0.0f))
            continue;
        const int* ends = m_pPartIFS->GetPolygonNodes(p);
        // Both ends are checked before their coordinates are read.
        if (!nodes->IsValidIndex(ends[0]) || !nodes->IsValidIndex(ends[1]))
            continue;
        XJVector hit;
        float t = 0.0f;
        if (!XJIntersectRayCylinder(xyz[ends[0]], xyz[ends[1]], ray.rayPoint, ray.rayVector, &hit,
                                    &t, radius))
            continue;
        // A beam behind the first item already held is skipped, while one at the same distance
        // still goes on to AddNearest().
        const XJPickItem* best = result.GetFirstItem();
        if ((ray.minDistance <= 2.99e38f && t < ray.minDistance) ||
            (ray.maxDistance <= 2.99e38f && t > ray.maxDistance) ||
            (best && best->m_fDistance < t))
            continue;
        // The hit is credited to the closer end, and a tie goes to the first. This 0 or 1 also
        // serves as the edge index of the item.
        const int nearest =
            (hit - xyz[ends[0]]).GetLength() <= (hit - xyz[ends[1]]).GetLength() ? 0 : 1;
        XJPickItem item;
        item.m_iPolygonIndex = p;
        item.m_iEdgeIndex = nearest;
        item.m_node.first = ends[nearest];
        item.m_node.second = GetNodeID(ends[nearest], false);
        item.m_element.first = element;
        if (elements && element >= 0 && element < elements->GetNumElements())
            item.m_element.second = elements->GetElementID(element);
        item.m_coordinate = hit;
        item.m_fDistance = t;
        if (!result.AddNearest(item))
            break;
        added = true;
    }
    return added;
}
