// What a part answers about its items (nodes, polygons, elements, element
// nodes, the part itself): where they stand, which scalar value they carry
// and how they read as text in labels and info texts.
#include "XJOPart.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOBBTree.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOPartDisplacements.h"
#include "XJOPartScalarResult.h"
#include "XJOPick.h"
#include "XJOString.h"
#include "XJOViewDrawSettings.h"
#include "XJOViewSettings.h"

#include <algorithm>
#include <cmath>

namespace XJPartItemsImpl
{

// The undefined marker is the largest finite float. Tests compare against the lower limit instead
// of the exact marker, so a value that lost some precision on the way still counts as undefined.
const float kUndefinedValue = 3.4028235e38f;
const float kUndefinedLimit = 2.99e38f;

XJVector UndefinedVector()
{
    return XJVector(kUndefinedValue, kUndefinedValue, kUndefinedValue);
}

bool NodeAt(const XJNodes* nodes, int i, XJVector& out)
{
    // On failure the output is left untouched, so a caller may use it only after a true result.
    if (!nodes || !nodes->GetCoordinates() || !nodes->IsValidIndex(i))
        return false;
    out = nodes->GetCoordinates()[i];
    return true;
}

const XJDataFEMElements* ElementsOf(const XJPart& part)
{
    const XJDataFEMPart* data = part.GetDataFEMPart();
    const XJDataFEMElements* elements = data ? data->GetElements() : nullptr;
    // A part with zero elements is reported like one without element data, so callers need just
    // the one null test.
    return elements && elements->GetNumElements() > 0 ? elements : nullptr;
}

bool ElementReachable(const XJDataFEMElements* elements, int element, int numNodes)
{
    // The order matters: the element index is checked before its slice, and the slice before the
    // node indices stored in it. Callers rely on this to read the element's nodes and their
    // coordinates without further checks.
    return elements && element >= 0 && element < elements->GetNumElements() &&
           elements->IsElementSliceValid(element) &&
           elements->AreElementNodesValid(element, numNodes);
}

// A polygon whose slice lies in the node-index list and names nodes below
// numNodes.
const int* PolygonNodesOf(const XJPartIFS* ifs, int polygon, int numNodes, int* count)
{
    if (!ifs || !ifs->GetIFS() || polygon < 0 || polygon >= ifs->GetNumPolygons())
        return nullptr;
    const int n = ifs->GetPolygonNodeCount(polygon);
    const int start = ifs->GetPolygonStart(polygon);
    // The slice may end exactly at the end of the list: start 8 with 4 nodes fits a list of 12 but
    // not one of 11.
    if (n <= 0 || start < 0 || start + n > ifs->GetNumPolygonNodes())
        return nullptr;
    const int* nodes = ifs->GetPolygonNodes(polygon);
    // Every node index is tested here, so callers can index the coordinates directly. The count is
    // written only on success.
    for (int k = 0; k < n; ++k)
        if (nodes[k] < 0 || nodes[k] >= numNodes)
            return nullptr;
    *count = n;
    return nodes;
}

// The element faces the part's face set draws, one bit per face; 0 when
// it draws none of them (an interior element, a face set without element
// faces).
unsigned DrawnFacesOf(const XJPart& part, int element, int numFaces)
{
    const XJPartIFS* ifs = part.GetPartIFS();
    const XJIntArray* ids = ifs && ifs->GetIFS() ? ifs->GetPolygonIDArray() : nullptr;
    if (!ids || !ifs->GetFaceNumbers())
        return 0;
    const XJUbyteArray& flags = part.GetPolygonFlags();
    const unsigned char hidden = part.GetHiddenPolygonMask();
    // The ID array can be shorter than the polygon count; the smaller of the two bounds the loop.
    const int n = std::min(ifs->GetNumPolygons(), ids->GetNumItems());
    unsigned drawn = 0;
    for (int i = 0; i < n; ++i)
    {
        if ((*ids)[i] != element)
            continue;
        const int face = ifs->GetFaceNumber(i);
        // One bit per face in an unsigned leaves room for faces 0 to 31; higher ones are left out,
        // as shifting by 32 or more would be undefined.
        if (face < 0 || face >= numFaces || face >= 32)
            continue;
        // Polygons past the end of the flag array have no flags and count as drawn.
        if (i < flags.GetNumItems() && (flags[i] & hidden) != 0)
            continue;
        // An element drawn with faces 0 and 2 yields binary 101, that is 5.
        drawn |= 1u << face;
    }
    return drawn;
}

// The centre, in the part's own frame, of the element's face nearest the
// eye; the matrix (or none) takes centres to where the eye is. The
// element must be reachable with these nodes.
bool NearestFaceCentre(const XJPart& part, const XJDataFEMElements& elements,
                       const XJNodes& nodes, int element, const XJVector& eye,
                       const XJMatrix4* matrix, XJVector& centre)
{
    const int numFaces = elements.GetNumElementFaces(element);
    // An element type without faces is represented by its own centre.
    if (numFaces <= 0)
        return elements.GetElementCenter(element, nodes, centre);
    unsigned faces = DrawnFacesOf(part, element, numFaces);
    // With no drawn face known, all faces compete, so an interior element still gets an answer.
    if (faces == 0)
        faces = ~0u;
    bool found = false;
    double best = 0.0;
    for (int f = 0; f < numFaces && f < 32; ++f)
    {
        XJVector c;
        if (!(faces & (1u << f)) || elements.GetElementFaceCenter(element, f, nodes, c) <= 0)
            continue;
        // Distance is measured on the transformed copy, since the eye is in that space, while the
        // untransformed centre is what gets returned. Mixing the two would make callers apply the
        // matrix twice.
        XJVector seen = c;
        if (matrix)
            seen.TransformPoint(*matrix);
        // Differences and squares are taken in double, as the square of a large float coordinate
        // could overflow in single precision.
        const double dx = double(seen.x) - eye.x, dy = double(seen.y) - eye.y,
                     dz = double(seen.z) - eye.z;
        const double d = dx * dx + dy * dy + dz * dz;
        // Ties keep the earlier face, so the answer does not flicker.
        if (!found || d < best)
        {
            found = true;
            best = d;
            centre = c;
        }
    }
    return found;
}

// An element as an eye sees it: the part's drawn nodes and elements, its
// effective matrix, and the nearest face centre in the part's own frame.
struct ElementSeen
{
    const XJDataFEMElements* elements = nullptr;
    const XJNodes* nodes = nullptr;
    XJMatrix4 matrix;
    bool transformed = false;
    XJVector centre;
};

bool SeeElement(const XJPart& part, int element, const XJVector& eye, ElementSeen& seen)
{
    seen.elements = ElementsOf(part);
    seen.nodes = XJDisplayNodes::GetNodes(part.GetDisplayNodes(nullptr));
    // The reachability test must come before NearestFaceCentre, which reads faces and nodes
    // without checking them again. The nodes are the displayed ones, so the answer matches what is
    // on screen.
    if (!seen.nodes || !seen.nodes->GetCoordinates() ||
        !ElementReachable(seen.elements, element, seen.nodes->GetNumNodes()))
        return false;
    // The matrix is meaningful only when this flag is true; users of the struct test it first.
    seen.transformed = part.GetEffectiveTransformationMatrix(seen.matrix);
    return NearestFaceCentre(part, *seen.elements, *seen.nodes, element, eye,
                             seen.transformed ? &seen.matrix : nullptr, seen.centre);
}

} // namespace XJPartItemsImpl

// ---------------------------------------------------------------------------
bool XJPart::GetItemPosition(int itemType, const XJPartItem& item, const XJVector& offset,
                             XJVector& position) const
{
    using namespace XJPartItemsImpl;
    // Item types are 1 node, 2 polygon, 4 element, 5 element node and 9 the part itself. Each case
    // produces a point in the part's own frame, and the effective matrix is applied once at the
    // end. The offset takes part only in types 1 and 9.
    const bool haveOffset = !offset.IsUndefined();
    const XJNodes* nodes = XJDisplayNodes::GetNodes(GetDisplayNodes(nullptr));
    const XJDataFEMElements* elements = ElementsOf(*this);
    const int index = item.itemIndex;
    switch (itemType)
    {
    case 1:
        if (!NodeAt(nodes, index, position))
            return false;
        // The offset is added before the matrix, so it is measured in the part's frame and rotates
        // with it.
        if (haveOffset)
            position += offset;
        break;
    case 2:
    {
        if (!nodes)
            return false;
        // GetPolygonCenter sets an undefined vector before anything else, which is why testing the
        // position is enough to detect its failure.
        GetPolygonCenter(position, index, true);
        if (position.IsUndefined())
            return false;
        break;
    }
    case 4:
        if (!nodes || !ElementReachable(elements, index, nodes->GetNumNodes()) ||
            !elements->GetElementCenter(index, *nodes, position))
            return false;
        break;
    case 5:
    {
        if (!nodes || !ElementReachable(elements, index, nodes->GetNumNodes()) ||
            item.itemSubIndex >= elements->GetNumElementNodes(index))
            return false;
        // The sub index is a place in the element's node list, not a node index: with nodes 12,
        // 15, 18, sub index 1 gives node 15.
        if (!NodeAt(nodes, elements->GetElementNodes(index)[item.itemSubIndex], position))
            return false;
        break;
    }
    case 9:
        // For the whole part a defined offset is the position itself, not an addition to one.
        if (haveOffset)
            position = offset;
        else
        {
            XJBoundingBox box;
            if (!GetBoundingBox(box, 0, true) || !box.IsValid())
                return false;
            // The fallback is the middle of the box: corners (0, 0, 0) and (4, 2, 6) give (2, 1,
            // 3).
            position = (box.GetMin() + box.GetMax()) * 0.5f;
        }
        break;
    default:
        return false;
    }
    XJMatrix4 matrix;
    if (GetEffectiveTransformationMatrix(matrix))
        position.TransformPoint(matrix);
    return true;
}

bool XJPart::GetItemPositionTransformed(int itemType, const XJPartItem& item,
                                        const XJVector& offset, XJVector& position) const
{
    // GetItemPosition already applies the effective matrix, so applying it here again would move
    // the point twice.
    return GetItemPosition(itemType, item, offset, position);
}

bool XJPart::GetItemDirection(int itemType, const XJPartItem& item, const XJVector& point,
                              XJVector& direction) const
{
    using namespace XJPartItemsImpl;
    direction = UndefinedVector();
    XJVector position;
    // Only the part item (type 9) is answered, and only if it has a position. The undefined vector
    // passed as offset makes GetItemPosition use the bounding box.
    if (itemType != 9 || !GetItemPosition(itemType, item, UndefinedVector(), position))
        return false;
    direction = point;
    XJMatrix4 inverse;
    // The point is taken back into the part's own frame; without an invertible matrix it is handed
    // on unchanged.
    if (HasInvertibleTransformation(inverse))
        direction.TransformPoint(inverse);
    return true;
}

bool XJPart::GetItemValue(int itemType, const XJPartItem& item, float& value,
                          bool& interpolated) const
{
    using namespace XJPartItemsImpl;
    // Both outputs are set before the first return, so a failed call leaves an undefined value and
    // a cleared flag.
    value = kUndefinedValue;
    interpolated = false;
    const XJDataPartScalarResult* data =
        m_pScalarResult ? m_pScalarResult->GetDataPartResult() : nullptr;
    if (!data)
        return false;
    const XJDataFEMElements* elements = ElementsOf(*this);
    const XJNodes* nodes = XJDisplayNodes::GetNodes(m_pDisplayNodes.Get());
    // Without nodes the count is 0, so an element that refers to any node is rejected as
    // unreachable.
    const int numNodes = nodes ? nodes->GetNumNodes() : 0;
    switch (itemType)
    {
    case 1:
        if (item.itemIndex < 0)
            return false;
        value = data->GetNodeValue(item.itemIndex, &interpolated);
        break;
    case 4:
        if (!ElementReachable(elements, item.itemIndex, numNodes))
            return false;
        value = data->GetElementValue(item.itemIndex, elements, &interpolated);
        break;
    case 5:
        if (!ElementReachable(elements, item.itemIndex, numNodes) ||
            item.itemSubIndex >= elements->GetNumElementNodes(item.itemIndex))
            return false;
        value = data->GetElementNodeValue(item.itemIndex, item.itemSubIndex, elements,
                                          &interpolated);
        break;
    default:
        return false;
    }
    // A result can exist and still lack a value for this item. Such a value is turned into the
    // exact marker and reported as failure, with the interpolation flag cleared.
    if (value > kUndefinedLimit)
    {
        value = kUndefinedValue;
        interpolated = false;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
bool XJPart::GetNodePosition(XJVector& position, int index, bool asDrawn) const
{
    using namespace XJPartItemsImpl;
    // The part's own nodes must hold the index even when the displaced position is wanted, since
    // they supply the base position.
    if (!NodeAt(XJDisplayNodes::GetNodes(m_pDisplayNodes.Get()), index, position))
        return false;
    bool displaced = false;
    const XJNodes* drawn = XJDisplayNodes::GetNodes(GetDisplayNodes(&displaced));
    XJVector moved;
    // Without displacement, or where the displaced nodes lack this index, the own position stands.
    if (!displaced || !NodeAt(drawn, index, moved))
        return true;
    const XJDataPartDisplacements* data = m_pDisplacements->GetDataResult();
    const float scale = data ? data->GetScaleFactor() : 1.0f;
    // With asDrawn false, the magnification is taken out of the displacement: own x 10, drawn x 30
    // and scale 20 give 10 + 20 / 20 = 11. A scale of 1 needs no correction, and one near zero
    // would make the division blow up, so both use the drawn position.
    if (asDrawn || XJFloatEqual(scale, 1.0f) || std::fabs(scale) < 1e-30f)
        position = moved;
    else
        position += (moved - position) / scale;
    return true;
}

int XJPart::FindNodeIndex(int nodeID) const
{
    using namespace XJPartItemsImpl;
    const XJNodes* drawn = XJDisplayNodes::GetNodes(GetDisplayNodes(nullptr));
    const XJNodes* own = XJDisplayNodes::GetNodes(m_pDisplayNodes.Get());
    int index = drawn ? drawn->FindNodeIndex(nodeID) : -1;
    // The own nodes are searched only if the drawn ones gave nothing and are a different object,
    // which avoids repeating a failed search.
    if (index < 0 && own && own != drawn)
        index = own->FindNodeIndex(nodeID);
    return index;
}

int XJPart::GetNodeID(int index, bool useIndexWhenNoIDs) const
{
    using namespace XJPartItemsImpl;
    const XJNodes* drawn = XJDisplayNodes::GetNodes(GetDisplayNodes(nullptr));
    const XJNodes* own = XJDisplayNodes::GetNodes(m_pDisplayNodes.Get());
    const XJIntArray* ids = drawn && drawn->HasIDs() ? drawn->GetIDArray()
                            : own && own->HasIDs()   ? own->GetIDArray()
                                                     : nullptr;
    // The index-based substitute is one-based, so index 0 gives 1. It applies only if neither node
    // set has IDs; where IDs exist, an index outside them gives -1 whatever the flag says.
    if (!ids)
        return useIndexWhenNoIDs ? index + 1 : -1;
    return index >= 0 && index < ids->GetNumItems() ? (*ids)[index] : -1;
}

void XJPart::GetPolygonNormal(XJVector& normal, int polygon) const
{
    const XJDisplayNodes* drawn = GetDisplayNodes(nullptr);
    const XJNormals* normals = drawn ? drawn->GetPolygonNormals() : nullptr;
    // Normals of the drawn nodes come first; the part's own nodes stand in when the drawn ones
    // carry none.
    if (!normals && m_pDisplayNodes)
        normals = m_pDisplayNodes->GetPolygonNormals();
    if (!normals || polygon < 0 || polygon >= normals->GetNumNormals())
    {
        // A unit vector along z replaces a missing normal, so callers get a usable direction
        // without a status to check.
        normal.Set(0.0f, 0.0f, 1.0f);
        return;
    }
    normals->Get(polygon, &normal);
}

bool XJPart::GetElementCenter(XJVector& center, int element, bool drawn) const
{
    using namespace XJPartItemsImpl;
    center = UndefinedVector();
    const XJDataFEMElements* elements = ElementsOf(*this);
    const XJNodes* nodes =
        XJDisplayNodes::GetNodes(drawn ? GetDisplayNodes(nullptr) : m_pDisplayNodes.Get());
    if (!nodes || !ElementReachable(elements, element, nodes->GetNumNodes()))
        return false;
    // The drawn centre comes straight from the displayed nodes. The other branch averages
    // GetNodePosition results, so the displacement scale is removed from every node before
    // averaging.
    if (drawn)
        return elements->GetElementCenter(element, *nodes, center);
    const int count = elements->GetNumElementNodes(element);
    if (count < 1)
        return false;
    const int* ids = elements->GetElementNodes(element);
    XJVector sum(0.0f, 0.0f, 0.0f);
    for (int k = 0; k < count; ++k)
    {
        XJVector p;
        // One failing node fails the whole call; the output stays undefined because the sum is
        // kept apart from it.
        if (!GetNodePosition(p, ids[k], false))
            return false;
        sum += p;
    }
    center = sum / float(count);
    return true;
}

bool XJPart::GetPolygonCenter(XJVector& center, int polygon, bool drawn) const
{
    using namespace XJPartItemsImpl;
    center = UndefinedVector();
    const XJNodes* nodes =
        XJDisplayNodes::GetNodes(drawn ? GetDisplayNodes(nullptr) : m_pDisplayNodes.Get());
    int count = 0;
    const int* ids =
        nodes ? PolygonNodesOf(m_pPartIFS.Get(), polygon, nodes->GetNumNodes(), &count) : nullptr;
    // The list returned by PolygonNodesOf is already checked against the node count, so only the
    // coordinates themselves remain to be tested.
    if (!ids || !nodes->GetCoordinates())
        return false;
    XJVector sum(0.0f, 0.0f, 0.0f);
    for (int k = 0; k < count; ++k)
    {
        XJVector p;
        // Drawn centres read the displayed coordinates directly, while the others go through
        // GetNodePosition to take out the displacement scale.
        if (drawn)
            p = nodes->GetCoordinates()[ids[k]];
        else if (!GetNodePosition(p, ids[k], false))
            return false;
        sum += p;
    }
    // This is the mean of the corners, not an area centroid: corners (0, 0, 0), (2, 0, 0), (2, 2,
    // 0), (0, 2, 0) sum to (4, 4, 0) and give (1, 1, 0).
    center = sum / float(count);
    return true;
}

bool XJPart::GetElementPositionToEye(int element, const XJVector& eye, XJVector& position,
                                     bool applyMatrix) const
{
    using namespace XJPartItemsImpl;
    position = UndefinedVector();
    ElementSeen seen;
    if (!SeeElement(*this, element, eye, seen))
        return false;
    position = seen.centre;
    // The eye is given in the space after the matrix, whatever applyMatrix says; the flag only
    // decides whether the result is in that space or in the part's own frame.
    if (applyMatrix && seen.transformed)
        position.TransformPoint(seen.matrix);
    return true;
}

bool XJPart::GetElementNodePositionToEye(int element, int node, const XJVector& eye,
                                         XJVector& position) const
{
    using namespace XJPartItemsImpl;
    position = UndefinedVector();
    ElementSeen seen;
    // SeeElement must come first in this condition, because it fills the element pointer that the
    // node count is read from.
    if (!SeeElement(*this, element, eye, seen) || node < 0 ||
        node >= seen.elements->GetNumElementNodes(element))
        return false;
    XJVector p = seen.nodes->GetCoordinates()[seen.elements->GetElementNodes(element)[node]];
    // A quarter of the way in keeps the point on the element, off its edges.
    p += (seen.centre - p) * 0.25f;
    // Node and face centre are both in the part's own frame, so they are blended first and the
    // result is transformed once. A node at (0, 0, 0) with a centre at (4, 0, 0) gives (1, 0, 0)
    // before the matrix.
    if (seen.transformed)
        p.TransformPoint(seen.matrix);
    position = p;
    return true;
}

bool XJPart::ShrinkTowardElementCenter(int element, XJVector* points, int count,
                                       float factor) const
{
    using namespace XJPartItemsImpl;
    const XJDataFEMElements* elements = ElementsOf(*this);
    const XJNodes* nodes = XJDisplayNodes::GetNodes(GetDisplayNodes(nullptr));
    XJVector centre;
    if (!nodes || !ElementReachable(elements, element, nodes->GetNumNodes()) ||
        !elements->GetElementCenter(element, *nodes, centre))
        return false;
    // The points must be in the part's own frame, as no matrix is applied. Factor 0 leaves them in
    // place and 1 collapses them onto the centre; 0.2 moves x 10 to 8 for a centre at 0. On
    // failure they are not touched.
    for (int i = 0; i < count; ++i)
        points[i] += (centre - points[i]) * factor;
    return true;
}

// ---------------------------------------------------------------------------
void XJPart::GetNodeLabelText(int index, int labelType, XJString& text) const
{
    using namespace XJPartItemsImpl;
    XJVector p;
    switch (labelType)
    {
    case 1:
        // Type 1 prints the index as given, without checking that such a node exists.
        text = XJString::Format("%d", index);
        return;
    case 2:
        text = XJSelectItemIDText(GetNodeID(index, false), index, m_iID);
        return;
    case 3:
        // These are displayed coordinates in the part's own frame, without the effective matrix,
        // so they can differ from what GetItemPosition returns for the same node.
        if (NodeAt(XJDisplayNodes::GetNodes(GetDisplayNodes(nullptr)), index, p))
        {
            text = XJString::Format("%g %g %g", double(p.x), double(p.y), double(p.z));
            return;
        }
        break;
    default:
        break;
    }
    text = "N/A";
}

void XJPart::GetElementLabelText(int index, int face, int labelType, XJString& text) const
{
    using namespace XJPartItemsImpl;
    const XJDataFEMElements* elements = ElementsOf(*this);
    switch (labelType)
    {
    case 1:
        text = XJString::Format("%d", index);
        return;
    case 2:
        text = XJSelectItemIDText(GetElementID(index, false), index, m_iID);
        return;
    case 3:
    {
        const XJNodes* nodes = XJDisplayNodes::GetNodes(GetDisplayNodes(nullptr));
        XJVector c;
        // The label shows the centre of the given face, not of the element, and a face without a
        // centre falls through to N/A.
        if (nodes && ElementReachable(elements, index, nodes->GetNumNodes()) &&
            elements->GetElementFaceCenter(index, face, *nodes, c) > 0)
        {
            text = XJString::Format("%g %g %g", double(c.x), double(c.y), double(c.z));
            return;
        }
        break;
    }
    case 4:
    case 5:
    case 6:
    {
        // A property list shorter than the elements has nothing to show.
        const XJIntArray* values = elements ? elements->GetUserPropertyArray(labelType - 4) : nullptr;
        if (values && index >= 0 && index < values->GetNumItems())
        {
            text = XJString::Format("%d", (*values)[index]);
            return;
        }
        break;
    }
    default:
        break;
    }
    text = "N/A";
}

void XJPart::AppendScalarValueText(int itemType, const XJPartItem& item, const char* valueFormat,
                                   XJString& text) const
{
    float value = 0.0f;
    bool interpolated = false;
    if (!GetItemValue(itemType, item, value, interpolated))
    {
        text += "\nScl: N/A";
        return;
    }
    // The format is applied to a single double, so it must hold exactly one floating-point
    // conversion, such as %.2f; null means %g. The number is formatted first and then inserted as
    // plain text, so an interpolated 0.5 reads "Scl: 0.5 (interpolated)" on a new line.
    const XJString number = XJString::Format(valueFormat ? valueFormat : "%g", double(value));
    text += interpolated ? XJString::Format("\nScl: %s (interpolated)", ~number)
                         : XJString::Format("\nScl: %s", ~number);
}

void XJPart::GetNodeInfoText(int index, const XJString& prefix, int mode, const char* valueFormat,
                             XJString& text) const
{
    using namespace XJPartItemsImpl;
    text = prefix;
    text += XJSelectItemIDText(GetNodeID(index, false), index, m_iID);
    // Mode 4 is the one that adds the scalar line; other modes show the prefix and ID text alone.
    if (mode == 4)
    {
        XJPartItem item;
        item.Set(m_partIdentity, index, XJPartItem::kNoSubIndex);
        AppendScalarValueText(1, item, valueFormat, text);
    }
}

void XJPart::GetPolygonInfoText(int index, int mode, const XJString& prefix,
                                const char* valueFormat, XJString& text) const
{
    text = prefix;
    // Part and polygon numbers are shown one-based: part ID 2 and index 6 read "3:#7".
    text += XJString::Format("%d:#%d", m_iID + 1, index + 1);
    if (mode == 4)
    {
        XJPartItem item;
        item.Set(m_partIdentity, index, XJPartItem::kNoSubIndex);
        AppendScalarValueText(2, item, valueFormat, text);
    }
}

void XJPart::GetCoordinateLabelText(const XJVector& point, const XJString& prefix,
                                    XJString& text)
{
    // The text is replaced, not extended: prefix P and point (1, 2.5, 0) give "P<1 2.5 0>".
    text = XJString::Format("%s<%g %g %g>", ~prefix, double(point.x), double(point.y),
                            double(point.z));
}

void XJPart::DrawCoordinateLabels(XJDrawContext* dc, const XJString& prefix,
                                  const XJVectorArray& points, const XJViewSettings* viewSettings)
{
    if (!dc)
        return;
    const float factor = XJViewSettings::DrawSettingsOf(viewSettings).m_fVecAndLabelLiftFactor;
    XJVector lift;
    // One lift vector serves all labels of the call.
    dc->GetLiftVector(lift, factor);
    for (int i = 0; i < points.GetNumItems(); ++i)
    {
        XJString text;
        GetCoordinateLabelText(points[i], prefix, text);
        // Only the label's place is lifted; its text was made from the unlifted point, so the
        // numbers shown are the true coordinates.
        dc->AddText(text, points[i] + lift, nullptr);
    }
}

// ---------------------------------------------------------------------------
bool XJPart::GetNode(int index, XJNode& node, bool drawn) const
{
    using namespace XJPartItemsImpl;
    const XJNodes* nodes =
        XJDisplayNodes::GetNodes(drawn ? GetDisplayNodes(nullptr) : m_pDisplayNodes.Get());
    XJVector p;
    if (!NodeAt(nodes, index, p))
        return false;
    // The full node record is copied first and its coordinates are then overwritten with the
    // transformed ones. In the reverse order the copy would bring back the untransformed position.
    nodes->GetNode(index, &node);
    XJMatrix4 matrix;
    if (GetEffectiveTransformationMatrix(matrix))
        p.TransformPoint(matrix);
    node.x = p.x;
    node.y = p.y;
    node.z = p.z;
    return true;
}

bool XJPart::FindElementAtPoint(const XJVector& point, int* element, int* local,
                                float* localExtra, bool useSearchTree, float tolerance) const
{
    using namespace XJPartItemsImpl;
    const XJDataFEMElements* elements = ElementsOf(*this);
    const XJNodes* nodes = XJDisplayNodes::GetNodes(GetDisplayNodes(nullptr));
    if (!elements || !nodes || !nodes->GetCoordinates())
        return false;
    XJVector p = point;
    XJMatrix4 inverse;
    // The elements lie in the part's own frame, so the point has to be brought there before either
    // search.
    if (HasInvertibleTransformation(inverse))
        p.TransformPoint(inverse);
    const XJAABBFEMPartElementsTree* tree = m_pDataPart->GetSearchTree();
    // Only the direct search uses the tolerance; the tree lookup below takes none, so the two
    // paths can differ for points near an element's border.
    if (!useSearchTree || !tree)
        return elements->FindElementContainingPoint(p, *nodes, element, local, localExtra,
                                                    tolerance);
    int found = -1;
    if (!tree->FindElement(p, &found))
        return false;
    if (element)
        *element = found;
    if (local)
    {
        *local = -1;
        if (found >= 0 && found < elements->GetNumElements())
            elements->IsPointInElement(found, p, *nodes, local);
    }
    // The tree path computes no extra local value and reports 0, so callers do not read an unset
    // variable.
    if (localExtra)
        *localExtra = 0.0f;
    return true;
}
