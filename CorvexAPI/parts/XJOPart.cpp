/*
 * Keeps the drawing state of one part and answers questions about it, such as element lookups,
 * bounding boxes and the matrix in effect. Setters put shared objects into counted references, and
 * the lookups read through those, giving -1, 0, null or false when a needed one is unset.
 * Attributes are not stored here but fetched through the part holder by frame, part kind and ID,
 * so frame and ID must be set before anything that depends on them. Cached boxes are only as fresh
 * as the last UpdateBoundingBoxes.
 */
#include "XJOPart.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataState.h"
#include "XJODisplayNodes.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOPartContourLines.h"
#include "XJOPartDisplacements.h"
#include "XJOPartElementResult.h"
#include "XJOPartHolder.h"
#include "XJOPartItemColors.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJOViewSettings.h"

#include <new>

namespace XJPartImpl
{
// Linear search that skips null entries. With duplicate IDs the lowest index wins.
template <class List> int FindResultIndex(const List& list, const XJResultID& id)
{
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        if (list[i] && list[i]->GetResultID() == id)
            return i;
    }
    return -1;
}

// A failed append is reported under the calling method's name, and the negative index is still
// passed on, so callers must test for it.
template <class List, class T> int AppendResult(List& list, T* result, const char* function)
{
    const int index = list.Add(result);
    if (index < 0)
        XJAllocationError(function, "XJOPart", __LINE__);
    return index;
}
} // namespace XJPartImpl

// ---------------------------------------------------------------------------
bool XJPartHighlightItems::IsEmpty() const
{
    return elements.GetNumItems() == 0 && polygons.GetNumItems() == 0 &&
           nodes.GetNumItems() == 0 && edgePositions.GetNumItems() == 0 &&
           edgePolygons.GetNumItems() == 0 && elementNodeElements.GetNumItems() == 0 &&
           elementNodeNumbers.GetNumItems() == 0 && coordinates.GetNumItems() == 0;
}

void XJPartHighlightItems::Clear()
{
    elements.Free();
    polygons.Free();
    nodes.Free();
    edgePositions.Free();
    edgePolygons.Free();
    elementNodeElements.Free();
    elementNodeNumbers.Free();
    coordinates.Free();
}

// ---------------------------------------------------------------------------
XJPart::XJPart(unsigned char partKind)
    : XJObject("XJPart"), m_iID(-1), m_nPartKind(partKind), m_pMatrix(nullptr),
      m_nPolygonFlagsInUse(0), m_pFrame(nullptr), m_nHighlighted(0), m_pHighlightItems(nullptr)
{
    m_aiDataPartChangeCounts[0] = m_aiDataPartChangeCounts[1] = m_aiDataPartChangeCounts[2] = -1;
}

// Deletes only what the part owns outright. The counted references release themselves, and the
// frame pointer is a plain back link that is left alone.
XJPart::~XJPart()
{
    delete m_pMatrix;
    delete m_pHighlightItems;
    for (int i = 0; i < m_levelsOfDetail.GetNumItems(); ++i)
    {
        // The slot may already be null after DeleteLODs, and deleting null does nothing.
        delete m_levelsOfDetail[i];
        m_levelsOfDetail[i] = nullptr;
    }
}

// ---------------------------------------------------------------------------
XJFrameSet* XJPart::GetFrameSet() const
{
    return XJPartHolder::Get().GetFrameSet(m_pFrame);
}

void XJPart::SetDataFEMPart(XJDataFEMPart* part)
{
    m_pDataPart.Reset(part);
}

int XJPart::GetDataPartID() const
{
    return m_pDataPart ? m_pDataPart->GetID() : -1;
}

int XJPart::GetDataPartGeometryID() const
{
    return m_pDataPart ? m_pDataPart->GetGeometryID() : -1;
}

// The model is looked up on each call from the frame's data state and the model ID in the part
// identity, so no pointer to it is kept that could go stale.
XJDataFEMModel* XJPart::GetDataFEMModel() const
{
    XJDataState* state = XJPartHolder::Get().GetDataState(m_pFrame);
    return state ? state->GetFEMModelByID(m_partIdentity.modelID) : nullptr;
}

void XJPart::SetDisplayNodes(XJDisplayNodes* nodes)
{
    m_pDisplayNodes.Reset(nodes);
}

void XJPart::SetPartIFS(XJPartIFS* ifs)
{
    // Setting the same face set again keeps the polygon flags, including highlights.
    if (ifs == m_pPartIFS.Get())
        return;
    // Must precede the flag reset, which takes the polygon count from the stored face set.
    m_pPartIFS.Reset(ifs);
    // Flags are indexed by polygon: they mean nothing for another face set.
    ResetPolygonFlags();
}

void XJPart::SetDisplacements(XJPartDisplacements* displacements)
{
    m_pDisplacements.Reset(displacements);
}

void XJPart::SetScalarResult(XJPartScalarResult* result)
{
    m_pScalarResult.Reset(result);
}

void XJPart::SetContourLines(XJPartContourLines* lines)
{
    m_pContourLines.Reset(lines);
}

void XJPart::SetItemColors(XJPartItemColors* colors)
{
    m_pItemColors.Reset(colors);
}

// ---------------------------------------------------------------------------
void XJPart::SetPolygonFlagsInUse(unsigned char bits, bool on)
{
    // The byte only sums up which bits may occur in the flag array; the array itself is not
    // changed. With 5 in use, switching 4 off leaves 1.
    if (on)
        m_nPolygonFlagsInUse |= bits;
    else
        m_nPolygonFlagsInUse &= static_cast<unsigned char>(~bits);
}

// Leaves one zero byte per polygon. Without polygons, or when the array cannot be sized, it ends
// up freed, so readers must not assume an entry for each polygon.
void XJPart::ResetPolygonFlags()
{
    const int n = GetNumPolygons();
    if (n > 0 && m_polygonFlags.Resize(n, -1, true))
        m_polygonFlags.Fill(0);
    else
        m_polygonFlags.Free();
    m_nPolygonFlagsInUse = 0;
}

// The masks differ in bit 2, kFlagScalarFiltered: 15 is 1+2+4+8 and 13 is 1+4+8. A polygon flagged
// only with 2 is therefore caught while fringes are drawn (2 & 15 = 2) but not otherwise (2 & 13 =
// 0). A part without attributes gets 13.
unsigned char XJPart::GetHiddenPolygonMask() const
{
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    return attributes && attributes->m_fringes.m_bDrawFringeColors ? 15 : 13;
}

// ---------------------------------------------------------------------------
bool XJPart::HasHighlightItems() const
{
    return m_pHighlightItems && !m_pHighlightItems->IsEmpty();
}

void XJPart::ClearHighlightItems()
{
    if (!m_pHighlightItems)
        return;
    // Flags belong to the polygons of a face set, so without one there are only the item lists to
    // empty.
    if (m_pPartIFS)
    {
        m_polygonFlags.AndNotRange(kFlagHighlighted, 0, -1);
        SetPolygonFlagsInUse(kFlagHighlighted, false);
    }
    // The record is emptied but not deleted, so pointers handed out by GetOrCreateHighlightItems
    // stay valid.
    m_pHighlightItems->Clear();
}

// True says that a highlight record exists, not that a point was found. Each given point removes
// at most one entry, so a coordinate stored twice must be passed twice.
bool XJPart::RemoveHighlight3DCoordinates(const XJVectorArray& points)
{
    if (!m_pHighlightItems)
        return false;
    XJVectorArray& list = m_pHighlightItems->coordinates;
    for (int i = 0; i < points.GetNumItems(); ++i)
    {
        const int k = list.Find(points[i], false);
        if (k >= 0)
            list.Remove(k, 1);
    }
    return true;
}

XJPartHighlightItems* XJPart::GetOrCreateHighlightItems()
{
    if (!m_pHighlightItems)
    {
        // The nothrow form returns null on failure, which lets the error be reported here instead
        // of thrown.
        m_pHighlightItems = new (std::nothrow) XJPartHighlightItems;
        if (!m_pHighlightItems)
            XJAllocationError("XJPart::GetOrCreateHighlightItems()", "XJOPart", __LINE__);
    }
    return m_pHighlightItems;
}

int XJPart::AddLevelOfDetail(XJPartLOD* lod)
{
    const int n = m_levelsOfDetail.GetNumItems();
    if (!m_levelsOfDetail.SetSize(n + 1))
    {
        delete lod;
        XJAllocationError("XJPart::AddLevelOfDetail()", "XJOPart", __LINE__);
        return -1;
    }
    // The old count is the new slot: with two levels stored the list grows to 3, and the level
    // goes to index 2, which is also returned.
    m_levelsOfDetail[n] = lod;
    return n;
}

// ---------------------------------------------------------------------------
bool XJPart::SetTransformationMatrix(const XJMatrix4* matrix)
{
    if (!matrix)
    {
        delete m_pMatrix;
        m_pMatrix = nullptr;
        return true;
    }
    // An existing matrix is overwritten in place, so a pointer from GetTransformationMatrix stays
    // valid until null is passed or the part is destroyed.
    if (!m_pMatrix)
    {
        m_pMatrix = new (std::nothrow) XJMatrix4;
        if (!m_pMatrix)
            return XJAllocationError("XJPart::SetTransformationMatrix()", "XJOPart", __LINE__);
    }
    *m_pMatrix = *matrix;
    return true;
}

// False means the part is drawn where its coordinates lie, and matrix is then left untouched.
// Switching transformations off in the attributes also disables the part's own matrix.
bool XJPart::GetEffectiveTransformationMatrix(XJMatrix4& matrix) const
{
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!attributes || !attributes->m_draw.m_bTransformations)
        return false;
    const XJMatrix4* attributeMatrix = attributes->GetTransformationMatrixPtr();
    if (attributeMatrix)
    {
        // The attribute matrix acts on top of the part's own placement.
        if (m_pMatrix)
            attributeMatrix->Multiply(*m_pMatrix, matrix);
        else
            matrix = *attributeMatrix;
        return true;
    }
    if (!m_pMatrix)
        return false;
    matrix = *m_pMatrix;
    return true;
}

// On success matrix holds the inverse, not the effective transformation. After false its content
// must not be used, since the inversion itself may be what failed.
bool XJPart::HasInvertibleTransformation(XJMatrix4& matrix) const
{
    return GetEffectiveTransformationMatrix(matrix) && matrix.Invert();
}

// ---------------------------------------------------------------------------
int XJPart::AddVectorResult(XJPartVectorResult* result)
{
    return XJPartImpl::AppendResult(m_vectorResults, result, "XJPart::AddVectorResult()");
}

void XJPart::SetVectorResult(int i, XJPartVectorResult* result)
{
    // An index outside the list is ignored; this method never lengthens the list, which is left to
    // AddVectorResult.
    if (i < 0 || i >= m_vectorResults.GetNumItems())
        return;
    m_vectorResults.Replace(i, result);
}

int XJPart::FindVectorResultIndex(const XJResultID& id) const
{
    return XJPartImpl::FindResultIndex(m_vectorResults, id);
}

XJPartVectorResult* XJPart::FindVectorResult(const XJResultID& id) const
{
    const int i = FindVectorResultIndex(id);
    return i >= 0 ? m_vectorResults[i] : nullptr;
}

void XJPart::RemoveVectorResult(int i)
{
    m_vectorResults.RemoveAt(i);
}

int XJPart::AddElementResult(XJPartElementResult* result)
{
    return XJPartImpl::AppendResult(m_elementResults, result, "XJPart::AddElementResult()");
}

int XJPart::FindElementResultIndex(const XJResultID& id) const
{
    return XJPartImpl::FindResultIndex(m_elementResults, id);
}

XJPartElementResult* XJPart::FindElementResult(const XJResultID& id) const
{
    const int i = FindElementResultIndex(id);
    return i >= 0 ? m_elementResults[i] : nullptr;
}

void XJPart::RemoveElementResult(int i)
{
    m_elementResults.RemoveAt(i);
}

// ---------------------------------------------------------------------------
int XJPart::GetNumElements() const
{
    const XJDataFEMElements* elements = m_pDataPart ? m_pDataPart->GetElements() : nullptr;
    return elements ? elements->GetNumElements() : 0;
}

int XJPart::GetNumNodes() const
{
    return m_pDisplayNodes ? m_pDisplayNodes->GetNumNodes() : 0;
}

// Two levels are tested because the part's face set object can be present while the face set
// inside it is not.
int XJPart::GetNumPolygons() const
{
    return m_pPartIFS && m_pPartIFS->GetIFS() ? m_pPartIFS->GetNumPolygons() : 0;
}

int XJPart::GetNumPolygonNodes() const
{
    return m_pPartIFS && m_pPartIFS->GetIFS() ? m_pPartIFS->GetNumPolygonNodes() : 0;
}

// Without an ID array the answer is -1, even for numbers that GetElementID made up from indices.
int XJPart::FindElementIndex(int elementID) const
{
    const XJDataFEMElements* elements = m_pDataPart ? m_pDataPart->GetElements() : nullptr;
    const XJIntArray* ids = elements ? elements->GetElementIDArray() : nullptr;
    return ids ? ids->Find(elementID, 0, true) : -1;
}

int XJPart::GetElementID(int index, bool useIndexWhenNoIDs) const
{
    const XJDataFEMElements* elements = m_pDataPart ? m_pDataPart->GetElements() : nullptr;
    if (!elements)
        return -1;
    const XJIntArray* ids = elements->GetElementIDArray();
    // The substitute numbers start at 1, so index 0 gives 1. The index is not checked in this case
    // and must be valid on entry.
    if (!ids)
        return useIndexWhenNoIDs ? index + 1 : -1;
    return index >= 0 && index < ids->GetNumItems() ? (*ids)[index] : -1;
}

int XJPart::GetPolygonElement(int polygon) const
{
    if (!m_pPartIFS || !m_pPartIFS->GetIFS() || polygon < 0 || polygon >= GetNumPolygons())
        return -1;
    // The polygon's ID is used as an element index, not as an element ID; GetElementID turns it
    // into the latter.
    return m_pPartIFS->GetPolygonID(polygon);
}

// Gives a place in the node list that runs through all elements. If an element starts at 8 and the
// node is its local number 2, the result is 10.
int XJPart::FindCornerInElement(int element, int node) const
{
    const XJDataFEMElements* elements = m_pDataPart ? m_pDataPart->GetElements() : nullptr;
    if (!elements || element < 0 || element >= elements->GetNumElements())
        return -1;
    const int k = elements->FindLocalNode(element, node);
    return k < 0 ? -1 : elements->GetStartIndex(element) + k;
}

int XJPart::GetPolygonNodeElementNode(int polygon, int corner) const
{
    const int element = GetPolygonElement(polygon);
    // The element test must come first: a non-negative element proves that the face set exists and
    // the polygon is in range, which the corner test relies on.
    if (element < 0 || corner < 0 || corner >= m_pPartIFS->GetPolygonNodeCount(polygon))
        return -1;
    return FindCornerInElement(element, m_pPartIFS->GetPolygonNodes(polygon)[corner]);
}

int XJPart::FindPolygonsOfElement(int element, XJIntArray& polygons) const
{
    // Emptied before any test, so the caller never sees polygons from an earlier call, even when 0
    // is returned.
    polygons.Remove(0, -1);
    if (!m_pPartIFS || !m_pPartIFS->GetIFS() || !m_pPartIFS->GetPolygonIDArray())
        return 0;
    const int n = GetNumPolygons();
    // Scans the whole face set, as one element may own several polygons. They come out in
    // ascending order.
    for (int i = 0; i < n; ++i)
    {
        if (m_pPartIFS->GetPolygonID(i) == element)
            polygons.Add(i);
    }
    return polygons.GetNumItems();
}

// ---------------------------------------------------------------------------
XJFrameSetPartAttributes* XJPart::GetPartAttributes() const
{
    // A derived part carries its object's index in the manager as its ID,
    // and draws with that object's attributes.
    return XJPartHolder::Get().GetPartAttributes(GetFrameSet(), m_nPartKind, m_iID);
}

// A style set for the whole view overrides only FEM parts; derived parts such as cut planes keep
// the style of their own attributes. Null view settings count as leaving the choice to each part.
int XJPart::GetDrawStyle(const XJViewSettings* viewSettings) const
{
    const int viewStyle = viewSettings ? viewSettings->GetPartAttributes().GetDrawStyle()
                                       : int(XJViewPartAttributes::kPerPartDrawStyle);
    if (viewStyle != XJViewPartAttributes::kPerPartDrawStyle && m_nPartKind == kFEMPart)
        return viewStyle;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    return attributes ? attributes->m_draw.m_iDrawStyle : 0;
}

// ---------------------------------------------------------------------------
bool XJPart::UpdateBoundingBoxes(bool force, bool nodeBox, bool displacedBox)
{
    if (!m_pPartIFS || !m_pPartIFS->GetIFS())
        return false;
    // Read once so that both boxes are judged by the same state. Outdated edge types force a
    // recomputation even when a box is not dirty.
    const bool edgesOutOfDate = m_pPartIFS->AreEdgeTypesOutOfDate();
    if (nodeBox && (force || m_nodeBox.IsDirty() || edgesOutOfDate))
    {
        m_nodeBox.Reset();
        XJNodes* nodes = m_pDisplayNodes ? m_pDisplayNodes->GetNodes() : nullptr;
        if (nodes)
        {
            if (nodes->IsBoundingBoxOutOfDate())
                nodes->ComputeBoundingBox();
            m_pPartIFS->ComputeUsedNodesBoundingBox(*nodes, m_nodeBox);
            // Reached only when nodes were there to compute from, so a box that was merely reset
            // is not marked as current here.
            m_nodeBox.SetDirty(0);
        }
    }
    // Without displacements the stored displaced box is left as it is, even under force.
    if (displacedBox && m_pDisplacements &&
        (force || m_displacedBox.IsDirty() || edgesOutOfDate))
    {
        m_displacedBox.Reset();
        XJDisplayNodes* displaced = m_pDisplacements->GetDisplayNodes();
        XJNodes* nodes = displaced ? displaced->GetNodes() : nullptr;
        if (nodes)
        {
            if (nodes->IsBoundingBoxOutOfDate())
                nodes->ComputeBoundingBox();
            m_pPartIFS->ComputeUsedNodesBoundingBox(*nodes, m_displacedBox);
            m_displacedBox.SetDirty(0);
        }
    }
    return true;
}

bool XJPart::GetBoundingBox(XJBoundingBox& box, int which, bool useCached) const
{
    if (!m_pPartIFS)
        return false;
    XJNodes* displacedNodes =
        m_pDisplacements ? XJDisplayNodes::GetNodes(m_pDisplacements->GetDisplayNodes()) : nullptr;
    // Choice 0 becomes 2 only when the attributes enable displacements and displaced nodes exist;
    // otherwise it becomes 1. An explicit 2 is not replaced and can fail.
    if (which == 0)
    {
        const XJFrameSetPartAttributes* attributes = GetPartAttributes();
        which = attributes && attributes->m_draw.m_bDisplacements && displacedNodes ? 2 : 1;
    }
    // The stored box is copied without a look at its dirty mark, so UpdateBoundingBoxes has to run
    // first if geometry has changed.
    if (useCached)
    {
        if (which == 2)
        {
            if (!m_pDisplacements)
                return false;
            box = m_displacedBox;
        }
        else
            box = m_nodeBox;
        return true;
    }
    // This box comes from the node set alone, which knows nothing of the face set. It can be
    // larger than the cached box when some nodes belong to no polygon.
    XJNodes* nodes = which == 2 ? displacedNodes : XJDisplayNodes::GetNodes(m_pDisplayNodes.Get());
    return nodes && nodes->GetBoundingBox(&box) != nullptr;
}

bool XJPart::GetTransformedBoundingBox(XJBoundingBox& box, int which, bool untransformed,
                                       bool useCached) const
{
    if (!GetBoundingBox(box, which, useCached))
        return false;
    XJMatrix4 matrix;
    // Having no effective transformation is not a failure: the box is returned as it stands. Only
    // the caller's copy is transformed, so the stored boxes stay in the part's own coordinates.
    if (!untransformed && GetEffectiveTransformationMatrix(matrix))
        box.Transform(matrix);
    return true;
}
