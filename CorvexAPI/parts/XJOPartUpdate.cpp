// Bringing a display part's derived data up to date with its data, its
// attributes and the legends: fringe colour indices, contour lines, edge
// types, normals and boxes; and its levels of detail.
#include "XJOPart.h"

#include "XJOColorLegend.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODisplayNodes.h"
#include "XJOFrameSetAttributes.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOPartContourLines.h"
#include "XJOPartDisplacements.h"
#include "XJOPartElementResult.h"
#include "XJOPartHolder.h"
#include "XJOPartHost.h"
#include "XJOPartItemColors.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"

#include <cmath>

namespace XJPartUpdateImpl
{
// A null object is skipped, so SetResultsUpToDate can hand over the part's optional members
// without testing them first.
void SetFlagOf(XJRefCountClass* object, bool flag)
{
    if (object)
        object->SetFlag(flag);
}

// The polygons the edge types leave out. A highlighted polygon is drawn (by
// the highlight pass), and the selection comes and goes without the edges
// being classified again: counted as hidden, a selected element would stay
// a hole in the outline and the mesh lines once the selection is cleared,
// in every frame sharing the face set.
unsigned char EdgeHiddenMask(unsigned char mask)
{
    return static_cast<unsigned char>(mask & ~XJPart::kFlagHighlighted);
}
} // namespace XJPartUpdateImpl

// ------------------------------------------------------------ levels of detail

XJPartLOD::XJPartLOD() : XJObject("XJPartLOD"), m_fSwitchDistance(3.4028235e38f) {}

XJPartLOD::~XJPartLOD() = default;

void XJPartLOD::SetPartIFS(XJPartIFS* ifs) { m_pPartIFS.Reset(ifs); }

void XJPartLOD::SetDisplayNodes(XJDisplayNodes* nodes) { m_pDisplayNodes.Reset(nodes); }

void XJPart::DeleteLODs()
{
    // Leaves the array at its old length with null entries, so loops over the levels must test the
    // pointer, as UpdateEdgeTypes does. RemoveLODs also empties the array.
    for (int i = 0; i < m_levelsOfDetail.GetNumItems(); ++i)
    {
        delete m_levelsOfDetail[i];
        m_levelsOfDetail[i] = nullptr;
    }
}

void XJPart::RemoveLODs()
{
    DeleteLODs();
    m_levelsOfDetail.SetSize(0);
}

// ---------------------------------------------------------------- queries

XJDisplayNodes* XJPart::GetDisplayNodes(bool* isDisplaced) const
{
    // The displaced nodes are chosen when the part has displacements, these have display nodes,
    // and the attributes switch displacements on. Failing one of these, the undeformed nodes are
    // returned, which may be null. Coordinates, normals and contour lines go through this choice,
    // so they agree on the shape being shown.
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    XJDisplayNodes* displaced = m_pDisplacements ? m_pDisplacements->GetDisplayNodes() : nullptr;
    const bool use = displaced && attributes && attributes->m_draw.m_bDisplacements;
    if (isDisplaced)
        *isDisplaced = use;
    return use ? displaced : m_pDisplayNodes.Get();
}

int XJPart::GetFringesType() const
{
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    const int type = attributes ? attributes->m_fringes.m_iFringesType : 0;
    // Type 3 is a request to be resolved here: item colours (2) if the part has them, otherwise
    // the scalar result (0). Callers therefore don't see 3. Without attributes the type is 0.
    if (type == 3)
        return m_pItemColors ? 2 : 0;
    return type;
}

int XJPart::GetFringeMapping() const
{
    // Type 1 shows node values, so its mapping is per node whatever the data has. Type 0 takes the
    // mapping of the data. 99 means there is no mapping to use: the scalar data is missing or the
    // colours don't come from a scalar result.
    switch (GetFringesType())
    {
    case 1:
        return XJ_RM_PER_NODE;
    case 0:
    {
        const XJDataPartScalarResult* data =
            m_pScalarResult ? m_pScalarResult->GetDataPartResult() : nullptr;
        return data ? int(data->GetMapping()) : 99;
    }
    default:
        return 99;
    }
}

bool XJPart::GetScalarRange(const XJResultID& resultID, XJFloatRangeIds& range,
                            bool polygonValuesOnly, bool nodeAverage) const
{
    // Reset first, so that a false return leaves an undefined range and not the caller's old one.
    range.SetUndefined();
    const XJDataPartScalarResult* data = nullptr;
    int mapping = XJ_RM_PER_NODE;
    if (m_pContourLines && m_pContourLines->GetResultID() == resultID)
        data = m_pContourLines->GetDataPartResult();
    // Tested after the contour lines so that the fringe result wins when both show the same
    // result, because it also brings the mapping in use. If just the contour lines match, the
    // mapping stays per node.
    if (m_pScalarResult && m_pScalarResult->GetResultID() == resultID)
    {
        data = m_pScalarResult->GetDataPartResult();
        mapping = GetFringeMapping();
    }
    if (!data)
        return false;
    const bool averaged = nodeAverage && GetFringesType() == 1;
    if (averaged)
        mapping = XJ_RM_PER_NODE;
    const XJFloatArray* values = data->GetValuesForMapping(XJResultMapping(mapping));
    if (!values)
        return false;
    const int numValues = values->GetNumItems();
    // Indices outside the value array are dropped, so polygons that don't fit the result add
    // nothing. The -1 stands where GetDisplacementRange passes a node index: no location is given
    // for these values.
    auto add = [&](int i) {
        if (i >= 0 && i < numValues)
            range.Add((*values)[i], -1);
    };

    // Without the restriction to polygons, or without a face set to restrict to, the ranges held
    // by the data are used and no values are visited.
    if (!polygonValuesOnly || !m_pPartIFS)
    {
        if (averaged)
            range.Extend(*data->GetNodeAverageRange());
        else
            range.Extend(data->GetRangeForMapping(XJResultMapping(mapping)));
        return range.IsValid();
    }

    const XJDataFEMElements* elements = m_pDataPart ? m_pDataPart->GetElements() : nullptr;
    const XJPartIFS& ifs = *m_pPartIFS;
    XJIntArray faceStarts;
    XJIntArray faceNodeStarts;
    // Both face mappings need the index of the first face of an element; the face node mapping
    // needs the first node entry of a face as well. If a table can't be built, the range stays
    // undefined.
    if (elements && (mapping == XJ_RM_PER_ELEMENT_FACE || mapping == XJ_RM_PER_ELEMENT_FACE_NODE))
    {
        if (!XJDataResultLayout::GetElementItemStarts(XJ_RM_PER_ELEMENT_FACE, *elements,
                                                      faceStarts) ||
            (mapping == XJ_RM_PER_ELEMENT_FACE_NODE &&
             !elements->ComputeElementSurfaceNodeStartArray(faceNodeStarts)))
            return false;
    }
    // The start of an element face's entry; -1 without one.
    auto faceStart = [&](int element, int face) {
        // Face number 255 counts as no face, just like a negative one.
        if (element < 0 || element >= faceStarts.GetNumItems() || face < 0 || face == 255)
            return -1;
        // Faces are numbered through the elements in order: if the faces of an element start at
        // 12, its face 2 has entry 14.
        return faceStarts[element] + face;
    };
    // Without an underlying face set the count is 0, the loop is skipped and the result is false.
    const int numPolygons = ifs.GetIFS() ? ifs.GetNumPolygons() : 0;
    for (int p = 0; p < numPolygons; ++p)
    {
        const int element = ifs.GetPolygonID(p);
        const int face = ifs.GetFaceNumber(p);
        const int* nodes = ifs.GetPolygonNodes(p);
        const int count = ifs.GetPolygonNodeCount(p);
        const int start = ifs.GetPolygonStart(p);
        switch (mapping)
        {
        case XJ_RM_PER_ELEMENT:
            if (elements)
                add(element);
            break;
        case XJ_RM_PER_ELEMENT_FACE:
        {
            const int f = faceStart(element, face);
            if (f >= 0)
                add(f);
            break;
        }
        case XJ_RM_PER_POLYGON:
            add(p);
            break;
        case XJ_RM_PER_NODE:
            // Nodes shared by several polygons are added repeatedly, which doesn't change the
            // range.
            for (int c = 0; nodes && c < count; ++c)
                add(nodes[c]);
            break;
        case XJ_RM_PER_ELEMENT_NODE:
            if (!elements)
                break;
            // The corner of the polygon has to be translated into the node entry of its element,
            // since the values are stored by element and not by polygon.
            for (int c = 0; c < count; ++c)
                add(GetPolygonNodeElementNode(p, c));
            break;
        case XJ_RM_PER_ELEMENT_FACE_NODE:
        {
            const int f = faceStart(element, face);
            if (f < 0 || f >= faceNodeStarts.GetNumItems())
                break;
            // Two lookups lead to the value: element and face give the face entry f, and f gives
            // its first node entry. With a start of 40, the four corners of a quad read entries 40
            // to 43. This takes the corners of the polygon to be in the order of the face's nodes.
            for (int c = 0; c < count; ++c)
                add(faceNodeStarts[f] + c);
            break;
        }
        case XJ_RM_PER_POLYGON_NODE:
            // Corner values lie in the order of the face set's node list, so the polygon's start
            // in that list is also its start in the values.
            for (int c = 0; c < count; ++c)
                add(start + c);
            break;
        default:
            break;
        }
    }
    return range.IsValid();
}

int XJPart::GetContourMappingType() const
{
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    const int type = attributes ? attributes->m_fringes.m_iContourMappingType : 3;
    // Types 2 and 3 leave the choice to the data: 1 if the contour result is stored per element
    // node, otherwise 0, also when there is no data. Other types are returned as set. Without
    // attributes the type is 3, so the data decides.
    if (type != 2 && type != 3)
        return type;
    const XJDataPartScalarResult* data =
        m_pContourLines ? m_pContourLines->GetDataPartResult() : nullptr;
    return data && data->GetMapping() == XJ_RM_PER_ELEMENT_NODE ? 1 : 0;
}

XJColorLegend* XJPart::GetFringeColorLegend() const
{
    const XJFrameSet* frameSet = GetFrameSet();
    if (!frameSet)
        return nullptr;
    const XJPartHost& host = XJPartHost::Get();
    const int type = GetFringesType();
    // Item colours have their own legend and take precedence over a scalar result. Otherwise a
    // scalar result uses the legend of its result ID, and a part with neither uses the part
    // legend.
    if (type != 2 && m_pScalarResult)
    {
        XJResultID id = m_pScalarResult->GetResultID();
        return host.GetColorLegend(frameSet, XJColorLegend::kResultLegend, id);
    }
    XJResultID undefined;
    return host.GetColorLegend(frameSet,
                               type == 2 ? XJColorLegend::kItemLegend : XJColorLegend::kPartLegend,
                               undefined);
}

const uint16_t* XJPart::GetFringeColorIndices(int* fringesType, int* drawMapping,
                                              bool alternate) const
{
    const int type = GetFringesType();
    if (fringesType)
        *fringesType = type;
    // The mapping reported here is 1 for one colour per polygon, 2 per node, 3 per polygon corner
    // and 0 for none. GetFringeDrawColors uses a different numbering, so the two must not be
    // mixed.
    int mapping = 0;
    const uint16_t* indices = nullptr;
    if (type == 2)
    {
        mapping = 1;
        // The alternate choice matters for item colours alone: it returns indices by element
        // instead of by polygon, while the mapping is still reported as 1.
        indices = alternate ? XJPartItemColors::GetElementColorIndices(m_pItemColors.Get())
                            : XJPartItemColors::GetPolygonColorIndices(m_pItemColors.Get());
    }
    else if (type == 0 || type == 1)
    {
        // A mapping of 99 falls to the default and leaves 0. The index pointer may still be set
        // then, so callers have to look at the mapping too.
        switch (GetFringeMapping())
        {
        case XJ_RM_PER_NODE:
            mapping = 2;
            break;
        case XJ_RM_PER_ELEMENT:
        case XJ_RM_PER_ELEMENT_FACE:
        case XJ_RM_PER_POLYGON:
            mapping = 1;
            break;
        case XJ_RM_PER_ELEMENT_NODE:
        case XJ_RM_PER_ELEMENT_FACE_NODE:
        case XJ_RM_PER_POLYGON_NODE:
            mapping = 3;
            break;
        default:
            break;
        }
        indices = type == 0 ? XJPartScalarResult::GetResultColorIndices(m_pScalarResult.Get())
                            : XJPartScalarResult::GetNodeColorIndices(m_pScalarResult.Get());
    }
    if (drawMapping)
        *drawMapping = mapping;
    return indices;
}

const uint16_t* XJPart::GetFringeDrawColors(int* count, int* drawMapping) const
{
    int type = 0;
    int mapping = 0;
    const uint16_t* indices = GetFringeColorIndices(&type, &mapping, false);
    // Both outputs are written just before the successful return. After a null return the caller's
    // values are unchanged, so they can't be relied on.
    if (!indices || mapping < 1 || mapping > 3)
        return nullptr;
    int n = 0;
    if (type == 0 && m_pScalarResult)
        n = m_pScalarResult->GetNumResultColorIndices();
    else if (type == 1 && m_pScalarResult)
        // Without averages the node indices are the per-node result's own.
        n = indices == m_pScalarResult->GetResultColorIndices()
                ? m_pScalarResult->GetNumResultColorIndices()
                : m_pScalarResult->GetNumNodeAverageColorIndices();
    else if (type == 2 && m_pItemColors)
        n = m_pItemColors->GetNumPolygonColorIndices();
    else
        return nullptr;
    // Swaps the first two codes: node goes from 2 to 1 and polygon from 1 to 2, while corner stays
    // 3. This is the numbering that the vertex buffer code reads.
    static const int kDrawMapping[] = {0, 2, 1, 3};
    *count = n;
    *drawMapping = kDrawMapping[mapping];
    return indices;
}

const XJVectorArray* XJPart::GetDrawCoordinates() const
{
    const XJDisplayNodes* nodes = GetDisplayNodes(nullptr);
    return nodes ? nodes->GetCoordinateArray() : nullptr;
}

const XJNormals* XJPart::GetDrawNormals(bool perNode) const
{
    // Taken from the same nodes as GetDrawCoordinates, so normals and coordinates describe the
    // same shape. If the displaced nodes have no normals, those of the undeformed nodes are not
    // substituted.
    const XJDisplayNodes* nodes = GetDisplayNodes(nullptr);
    if (!nodes)
        return nullptr;
    return perNode ? nodes->GetNodeNormals() : nodes->GetPolygonNormals();
}

bool XJPart::GetVectorRange(XJFloatRangeIds& range, const XJResultID& resultID) const
{
    // Several vector results may show the same result ID; their ranges are merged.
    range.SetUndefined();
    for (int i = 0; i < m_vectorResults.GetNumItems(); ++i)
    {
        const XJPartVectorResult* result = m_vectorResults[i];
        const XJDataPartVectorResult* data = result ? result->GetDataPartResult() : nullptr;
        if (data && result->GetResultID() == resultID)
            range.Extend(*data->GetRange());
    }
    return range.IsValid();
}

bool XJPart::SetVectorScaleFactor(const XJResultID& resultID, float factor)
{
    // Goes on after the first match, because more than one vector result can carry the ID. The
    // return value tells whether there was one.
    bool any = false;
    for (int i = 0; i < m_vectorResults.GetNumItems(); ++i)
        if (m_vectorResults[i] && m_vectorResults[i]->GetResultID() == resultID)
        {
            m_vectorResults[i]->SetScaleFactor(factor);
            any = true;
        }
    return any;
}

bool XJPart::GetDisplacementRange(XJFloatRangeIds& range) const
{
    range.SetUndefined();
    // Works from both sets of nodes directly, not through GetDisplayNodes, so the range is
    // available even while the attributes switch displacements off.
    const XJNodes* undeformed = XJDisplayNodes::GetNodes(m_pDisplayNodes.Get());
    const XJNodes* displaced =
        m_pDisplacements ? XJDisplayNodes::GetNodes(m_pDisplacements->GetDisplayNodes()) : nullptr;
    if (!undeformed || !displaced)
        return false;
    const XJDataPartDisplacements* data = m_pDisplacements->GetDataResult();
    float scale = data ? data->GetScaleFactor() : 1.0f;
    // An undefined or meaningless scale leaves the lengths as they are.
    if (!(scale > 0.0f) || scale > 2.99e38f)
        scale = 1.0f;
    // The two node sets may differ in size; just the nodes present in both are compared.
    const int n = undeformed->GetNumNodes() < displaced->GetNumNodes() ? undeformed->GetNumNodes()
                                                                      : displaced->GetNumNodes();
    const XJVector* a = undeformed->GetCoordinates();
    const XJVector* b = displaced->GetCoordinates();
    for (int i = 0; i < n; ++i)
    {
        const XJVector d = b[i] - a[i];
        // The displaced coordinates include the scale factor, so the length is divided by it to
        // get the real displacement. A node drawn (30, 40, 0) away from its place at scale 10 has
        // moved 50 / 10 = 5.
        range.Add(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) / scale, i);
    }
    return range.IsValid();
}

// ----------------------------------------------------------------- updates

void XJPart::UpdateScalarResult(bool force)
{
    if (!m_pPartIFS || !m_pScalarResult)
        return;
    XJResultID id = m_pScalarResult->GetResultID();
    const XJColorLegend* legend =
        XJPartHost::Get().GetColorLegend(GetFrameSet(), XJColorLegend::kResultLegend, id);
    // The flag means that the colours match data and legend. Whoever changes either must clear it
    // or pass force, or the old indices stay.
    if (!force && m_pScalarResult->GetFlag())
        return;
    // Without a legend the flag is left alone, so a result that was out of date is tried again on
    // the next call.
    if (!legend)
        return;
    m_pScalarResult->UpdateFringeColors(*legend, *this);
    // Type 1 fringes draw from the node averages, so these are coloured together with the result's
    // own values. The count is that of the undeformed nodes, or 0 without them.
    m_pScalarResult->UpdateNodeAverageResultColors(*legend,
                                                   m_pDisplayNodes ? m_pDisplayNodes->GetNumNodes()
                                                                   : 0);
    m_pScalarResult->SetFlag(true);
}

bool XJPart::UpdateContourLines()
{
    // With no polygons there is nothing for lines to lie on, so the contour lines are removed from
    // the part. This counts as success.
    if (!m_pPartIFS || !m_pPartIFS->GetIFS() || m_pPartIFS->GetNumPolygons() == 0)
    {
        SetContourLines(nullptr);
        return true;
    }
    // A negative result ID means that no result is selected. This and the missing frame set,
    // settings or legend below return true without setting the flag: there was nothing to compute,
    // but the lines aren't marked up to date.
    if (!m_pContourLines || m_pContourLines->GetResultID().resultID < 0)
        return true;
    const XJFrameSet* frameSet = GetFrameSet();
    if (!frameSet)
        return true;
    const XJPartHost& host = XJPartHost::Get();
    XJResultID id = m_pContourLines->GetResultID();
    const XJScalarSettings* settings = host.GetScalarSettings(frameSet, id);
    // Read again so that the legend is looked up with the contour lines' own ID, whatever the
    // settings lookup has left in the local copy.
    id = m_pContourLines->GetResultID();
    const XJColorLegend* legend = host.GetColorLegend(frameSet, XJColorLegend::kResultLegend, id);
    if (!settings || !legend)
        return true;
    // The lines run over the shape being shown, so they must be computed again when displacements
    // are switched on or off.
    const XJDisplayNodes* nodes = GetDisplayNodes(nullptr);
    const XJVectorArray* coordinates = nodes ? nodes->GetCoordinateArray() : nullptr;
    const XJDataFEMElements* elements = m_pDataPart ? m_pDataPart->GetElements() : nullptr;
    const bool ok =
        m_pContourLines->ComputeContourLines(*settings, *legend, m_pPartIFS.Get(), coordinates,
                                             elements, &m_polygonFlags, m_nPolygonFlagsInUse);
    // Set whatever the outcome; a failed computation shows in the return value alone.
    m_pContourLines->SetFlag(true);
    return ok;
}

bool XJPart::UpdateEdgeTypes()
{
    if (!m_pPartIFS)
        return false;
    const XJFrameSetAttributes* frameSetAttributes = XJPartHost::Get().GetAttributes(GetFrameSet());
    // The fallback is close to pi/3, or 60 degrees.
    const float crease =
        frameSetAttributes ? frameSetAttributes->GetOutlineCreaseAngle() : 1.047196f;
    XJDisplayNodes* nodes = GetDisplayNodes(nullptr);
    // Classifying edges is done on demand: the mark is cleared below, and until it is set again
    // further calls leave the edges alone.
    if (m_pPartIFS->AreEdgeTypesOutOfDate() && m_pPartIFS->GetIFS())
    {
        const XJDataFEMElements* elements = m_pDataPart ? m_pDataPart->GetElements() : nullptr;
        // The quad pass walks polygons four corners at a time: only a face
        // set of nothing but quadrilaterals may take it, whatever the
        // elements say.
        const bool quadsOnly = elements && elements->GetCommonElementType() == XJET_Quad &&
                               m_pPartIFS->GetIFS()->UpdateNumNodesPerPolygon() &&
                               m_pPartIFS->GetNumNodesPerPolygon() == 4;
        const unsigned char hidden = XJPartUpdateImpl::EdgeHiddenMask(GetHiddenPolygonMask());
        // Hidden polygons are tested first because the quad pass takes no flags. If the highlight
        // flag is the only one in use, the mask has removed it, the test gives 0 and the faster
        // pass remains possible.
        if ((m_nPolygonFlagsInUse & hidden) != 0)
            m_pPartIFS->UpdateEdgeTypes(nodes, &m_polygonFlags, hidden, crease);
        else if (quadsOnly)
            m_pPartIFS->UpdateEdgeTypesQuadElementsOnly(nodes, crease);
        else
            m_pPartIFS->UpdateEdgeTypes(nodes, nullptr, 0, crease);
        m_pPartIFS->SetEdgeTypesOutOfDate(false);
    }
    for (int i = 0; i < m_levelsOfDetail.GetNumItems(); ++i)
    {
        XJPartLOD* lod = m_levelsOfDetail[i];
        XJPartIFS* ifs = lod ? lod->GetPartIFS() : nullptr;
        if (!ifs || !ifs->AreEdgeTypesOutOfDate() || !ifs->GetIFS())
            continue;
        // Levels are classified on their own nodes and without the part's polygon flags.
        ifs->UpdateEdgeTypes(lod->GetDisplayNodes(), nullptr, 0, crease);
        ifs->SetEdgeTypesOutOfDate(false);
    }
    return true;
}

bool XJPart::UpdateNormals(bool displacedOnly)
{
    const XJFrameSet* frameSet = GetFrameSet();
    const XJFrameSetAttributes* frameSetAttributes = XJPartHost::Get().GetAttributes(frameSet);
    // If one of these is missing, normals, edges and boxes are left as they are, but the contour
    // lines are still updated at the end.
    const bool linked = m_pPartIFS && m_pPartIFS->GetIFS() && frameSetAttributes && m_pDataPart;
    if (linked)
    {
        const float threshold = frameSetAttributes->GetNormalEdgeThreshold();
        const bool sameNormal = XJPartHolder::Get().GetSameNormalPerFace(frameSet);
        const XJDataFEMElements* elements = m_pDataPart->GetElements();
        // When only the displacements have changed, the undeformed normals and the edge types
        // derived from them remain valid and are kept.
        if (displacedOnly)
        {
            if (m_pDisplacements && m_pDisplacements->GetDisplayNodes())
            {
                m_pPartIFS->ComputeNormals(m_pDisplacements->GetDisplayNodes(), sameNormal,
                                           elements, threshold);
                UpdateBoundingBoxes(true, false, true);
            }
        }
        else if (m_pDisplayNodes)
        {
            // Must come before ComputeEdgeTypes, which reads the polygon normals computed here.
            m_pPartIFS->ComputeNormals(m_pDisplayNodes.Get(), sameNormal, elements, threshold);
            const unsigned char hidden = XJPartUpdateImpl::EdgeHiddenMask(GetHiddenPolygonMask());
            // Flags and mask are passed together or not at all. The mask is built as in
            // UpdateEdgeTypes, so both ways of classifying leave out the same polygons.
            const bool flagged = (m_nPolygonFlagsInUse & hidden) != 0;
            m_pPartIFS->ComputeEdgeTypes(m_pDisplayNodes->GetPolygonNormals(),
                                         flagged ? &m_polygonFlags : nullptr, flagged ? hidden : 0,
                                         frameSetAttributes->GetOutlineCreaseAngle());
            UpdateBoundingBoxes(true, true, false);
        }
    }
    // Reached on each path, and its outcome is the only one returned; the steps above don't report
    // failure.
    return UpdateContourLines();
}

void XJPart::SetResultsUpToDate(bool flag)
{
    using XJPartUpdateImpl::SetFlagOf;
    // With false, UpdateScalarResult recolours on its next call even when not forced. With true,
    // nothing is computed: the caller vouches that the display data is current.
    SetFlagOf(m_pPartIFS.Get(), flag);
    SetFlagOf(m_pDisplayNodes.Get(), flag);
    SetFlagOf(m_pDisplacements.Get(), flag);
    SetFlagOf(m_pScalarResult.Get(), flag);
    SetFlagOf(m_pContourLines.Get(), flag);
    for (int i = 0; i < m_vectorResults.GetNumItems(); ++i)
        SetFlagOf(m_vectorResults[i], flag);
    for (int i = 0; i < m_elementResults.GetNumItems(); ++i)
        SetFlagOf(m_elementResults[i], flag);
}

bool XJPart::DetachDataResults()
{
    // Cuts the links to the data but keeps the display objects, with their result IDs and
    // settings, so that new data can be attached to them later.
    SetDataFEMPart(nullptr);
    if (m_pScalarResult)
        m_pScalarResult->SetDataPartResult(nullptr);
    if (m_pDisplacements)
        m_pDisplacements->SetDataResult(nullptr);
    if (m_pContourLines)
        m_pContourLines->SetDataPartResult(nullptr);
    for (int i = 0; i < m_vectorResults.GetNumItems(); ++i)
        if (m_vectorResults[i])
            m_vectorResults[i]->SetDataPartResult(nullptr);
    return true;
}
