// The selection shown by a part: selected nodes, polygons, edges, elements,
// element nodes and free points recorded in the part, drawn over it in the
// highlight colour and labelled as the selection manager asks.
#include "XJOPart.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"
#include "XJOElementTypes.h"
#include "XJOIFS.h"
#include "XJODataPartResults.h"
#include "XJOPartHost.h"
#include "XJOPartScalarResult.h"
#include "XJOPick.h"
#include "XJOViewDrawSettings.h"
#include "XJOViewSettings.h"

#include <GL/gl.h>

#include <cfloat>

namespace XJPartHighlightImpl
{
// How the frame set's selection shows; false where it has none.
bool SelectionOf(const XJPart& part, XJPartSelectionLook& look)
{
    return XJPartHost::Get().GetSelectionLook(part.GetFrameSet(), look);
}

bool DrawingOn(const XJPart& part)
{
    XJPartSelectionLook look;
    return SelectionOf(part, look) && look.drawHighlights;
}

// Tests a recorded number against the present part. A polygon edge is named by its position in the
// face set's flat list of polygon nodes, so its limit is the total node count over all polygons.
// For an element node only the element is tested here; its number within the element is checked in
// ElementNodePosition.
bool InRange(const XJPart& part, int type, int item)
{
    if (item < 0)
        return false;
    const XJPartIFS* ifs = part.GetPartIFS();
    const bool haveIFS = ifs && ifs->GetIFS();
    switch (type)
    {
    case XJ_PICK_NODE:
        return item < part.GetNumNodes();
    case XJ_PICK_POLYGON:
        return haveIFS && item < ifs->GetNumPolygons();
    case XJ_PICK_POLYGON_EDGE:
        return haveIFS && item < ifs->GetNumPolygonNodes();
    case XJ_PICK_ELEMENT:
    case XJ_PICK_ELEMENT_NODE:
        return item < part.GetNumElements();
    default:
        return false;
    }
}

// Gives the list that duplicate searches and removals work on. Edges and element nodes keep a
// second list beside it, edgePolygons and elementNodeNumbers, whose entries match by index, so a
// change to one list must be made to the other too.
XJIntArray* ArrayOf(XJPartHighlightItems& h, int type)
{
    switch (type)
    {
    case XJ_PICK_NODE:
        return &h.nodes;
    case XJ_PICK_POLYGON:
        return &h.polygons;
    case XJ_PICK_POLYGON_EDGE:
        return &h.edgePositions;
    case XJ_PICK_ELEMENT:
        return &h.elements;
    case XJ_PICK_ELEMENT_NODE:
        return &h.elementNodeElements;
    default:
        return nullptr;
    }
}

// Position of the pair in the two matched lists, or -1. An element may occur several times with
// different numbers, so both have to agree.
int FindPair(const XJPartHighlightItems& h, int element, int number)
{
    for (int i = 0; i < h.elementNodeElements.GetNumItems(); ++i)
        if (h.elementNodeElements[i] == element && h.elementNodeNumbers[i] == number)
            return i;
    return -1;
}

// Sets or clears the highlighted bit of the polygon, or of every polygon of
// the element; true when any flag byte exists for them.
bool MarkPolygons(XJPart& part, int type, int item, bool on)
{
    XJUbyteArray& flags = part.GetPolygonFlags();
    XJIntArray polygons;
    if (type == XJ_PICK_POLYGON)
        polygons.Add(item);
    else
        part.FindPolygonsOfElement(item, polygons);
    // Bytes added for a part without flags yet start clear: whatever the
    // allocator left would hide polygons at random.
    const int had = flags.GetNumItems();
    if (had < part.GetNumPolygons())
    {
        if (!flags.SetSize(part.GetNumPolygons(), 0, true))
            return false;
        // Only the added tail is cleared, so bits already set for the first polygons survive:
        // growing from 8 to 12 clears bytes 8 to 11.
        flags.AndNotRange(0xFF, had, part.GetNumPolygons() - had);
    }
    bool any = false;
    for (int k = 0; k < polygons.GetNumItems(); ++k)
    {
        const int p = polygons[k];
        if (p < 0 || p >= flags.GetNumItems())
            continue;
        if (on)
            flags[p] = static_cast<unsigned char>(flags[p] | XJPart::kFlagHighlighted);
        else
            flags[p] = static_cast<unsigned char>(flags[p] & ~XJPart::kFlagHighlighted);
        any = true;
    }
    return any;
}

XJString NodeText(const XJPart& part, int node)
{
    return XJSelectNodeIDText(part.GetNodeID(node, false), node, part.GetID());
}

XJString ElementText(const XJPart& part, int element)
{
    return XJSelectItemIDText(part.GetElementID(element, false), element, part.GetID());
}

bool NodePosition(const XJPart& part, int node, XJVector& out)
{
    const XJNodes* nodes = XJDisplayNodes::GetNodes(part.GetDisplayNodes(nullptr));
    if (!nodes || !nodes->IsValidIndex(node))
        return false;
    out = nodes->GetCoordinates()[node];
    return true;
}

// The centre of the exposed face nearest to the eye: a polygon of the
// element stands for each face the part shows. While the scalar filter
// keeps interior faces in the face set, those it hides are not exposed;
// one it opens to a filtered neighbour is. Beams take their centre.
bool ElementLabelPosition(const XJPart& part, XJDrawContext* dc, int element, int containsNode,
                          XJVector& out)
{
    const XJDataFEMPart* dataPart = part.GetDataFEMPart();
    const XJDataFEMElements* elements = dataPart ? dataPart->GetElements() : nullptr;
    if (!elements || element < 0 || element >= elements->GetNumElements())
        return false;
    const int type = elements->GetElementType(element);
    if (type == XJET_Beam || type == XJET_Beam3)
        return part.GetElementCenter(out, element, true);
    XJIntArray polygons;
    part.FindPolygonsOfElement(element, polygons);
    const XJPartIFS* ifs = part.GetPartIFS();
    // Distances are measured in the part's own coordinates, so the eye is taken there with the
    // inverse transformation. Without a draw context the origin stands in for the eye.
    XJVector eye = dc ? dc->GetEyePosition() : XJVector(0.0f, 0.0f, 0.0f);
    XJMatrix4 inverse;
    if (part.HasInvertibleTransformation(inverse))
        eye.TransformPoint(inverse);
    const XJUbyteArray& flags = part.GetPolygonFlags();
    // A highlighted polygon is drawn, by the highlight pass.
    const unsigned char hidden =
        static_cast<unsigned char>(part.GetHiddenPolygonMask() & ~XJPart::kFlagHighlighted);
    float best = 1e30f;
    bool found = false;
    for (int k = 0; k < polygons.GetNumItems(); ++k)
    {
        const int p = polygons[k];
        // A polygon needs at least three nodes to count as a face. One beyond the end of the flag
        // array has no hide recorded and counts as shown.
        if (ifs->GetPolygonNodeCount(p) < 3 || (p < flags.GetNumItems() && (flags[p] & hidden)))
            continue;
        // For an element node only faces touching that node compete, so the label stays near its
        // corner; -1 lets every shown face compete.
        if (containsNode >= 0)
        {
            bool holds = false;
            const int* corners = ifs->GetPolygonNodes(p);
            for (int c = 0; c < ifs->GetPolygonNodeCount(p); ++c)
                holds = holds || corners[c] == containsNode;
            if (!holds)
                continue;
        }
        XJVector centre;
        if (!part.GetPolygonCenter(centre, p, true))
            continue;
        const float d = (centre - eye).GetLength();
        // On a tie the first polygon found is kept. If no face is left, found stays false and the
        // caller has no place for a label.
        if (d < best)
        {
            best = d;
            out = centre;
            found = true;
        }
    }
    return found;
}

// Puts the label a quarter of the way from the node to the centre of the nearest shown face that
// holds it, or to the centre of a beam, which pulls apart the labels of elements meeting at the
// node. With the node at 0 and the centre at 8 along an axis it lands at 2.
bool ElementNodePosition(const XJPart& part, XJDrawContext* dc, int element, int number,
                         XJVector& out)
{
    const XJDataFEMPart* dataPart = part.GetDataFEMPart();
    const XJDataFEMElements* elements = dataPart ? dataPart->GetElements() : nullptr;
    if (!elements || element < 0 || element >= elements->GetNumElements() ||
        !elements->IsElementSliceValid(element) || number < 0 ||
        number >= elements->GetNumElementNodes(element))
        return false;
    const int node = elements->GetElementNodes(element)[number];
    XJVector position;
    if (!NodePosition(part, node, position))
        return false;
    XJVector centre;
    if (!ElementLabelPosition(part, dc, element, node, centre))
        return false;
    // A centre without a defined position cannot be mixed in, so the node itself takes the label.
    if (centre.IsUndefined())
    {
        out = position;
        return true;
    }
    out = position + (centre - position) * 0.25f;
    return true;
}

// Called inside the part's drawing, whose transformation is the draw
// context's model matrix: the label drawer takes positions through it.
void AddLabel(XJDrawContext* dc, const XJString& text, XJVector position, float liftFactor)
{
    XJVector lift;
    dc->GetLiftVector(lift, liftFactor);
    position += lift;
    dc->AddText(text, position, nullptr);
}

// "\nScl: ..." with the part's scalar value of a node, element or element
// node; polygons and parts without scalar data read N/A.
void AppendScalarLine(const XJPart& part, XJDrawContext* dc, int kind, const XJSelectItem& item,
                      XJString& text)
{
    const XJPartScalarResult* scalar = part.GetScalarResult();
    const XJDataPartScalarResult* data = scalar ? scalar->GetDataPartResult() : nullptr;
    const XJDataFEMPart* dataPart = part.GetDataFEMPart();
    const XJDataFEMElements* elements = dataPart ? dataPart->GetElements() : nullptr;
    // Stays at FLT_MAX when no branch below applies, which the limit further down turns into N/A.
    // Polygons take this path, having no branch.
    float value = FLT_MAX;
    bool interpolated = false;
    if (data && kind == XJ_PICK_NODE)
        value = data->GetNodeValue(item.m_node.first, &interpolated);
    else if (data && elements && kind == XJ_PICK_ELEMENT)
        value = data->GetElementValue(item.m_element.first, elements, &interpolated);
    else if (data && elements && kind == XJ_PICK_ELEMENT_NODE)
        value = data->GetElementNodeValue(item.m_element.first, item.m_nElementNode, elements,
                                          &interpolated);
    // The limit lies below FLT_MAX, about 3.4e38, so an undefined value is caught without an exact
    // comparison.
    if (value > 2.99e38f)
    {
        text += "\nScl: N/A";
        return;
    }
    const XJString format = dc ? dc->GetNumberFormat() : XJString("%g");
    const XJString number = XJString::Format(~format, double(value));
    text += XJString::Format(interpolated ? "\nScl: %s (interpolated)" : "\nScl: %s", ~number);
}

// The text of an item of the kind; "N/A" and false when it has none.
bool ItemText(const XJPart& part, XJDrawContext* dc, int kind, int mode, const XJSelectItem& item,
              XJString& text)
{
    text = "N/A";
    XJVector position;
    switch (kind)
    {
    case XJ_PICK_NODE:
        if (!InRange(part, XJ_PICK_NODE, item.m_node.first))
            return false;
        text = NodeText(part, item.m_node.first);
        break;
    case XJ_PICK_POLYGON:
        if (!InRange(part, XJ_PICK_POLYGON, item.m_iPolygonIndex))
            return false;
        // Part and polygon numbers are shown from one: part 2, polygon 4 reads 3:#5.
        text = XJString::Format("%d:#%d", part.GetID() + 1, item.m_iPolygonIndex + 1);
        break;
    case XJ_PICK_ELEMENT:
        // The position is computed only as a test and then discarded. An element with no shown
        // face thus reads N/A although its identifier is known.
        if (!InRange(part, XJ_PICK_ELEMENT, item.m_element.first) ||
            !ElementLabelPosition(part, dc, item.m_element.first, -1, position))
            return false;
        text = ElementText(part, item.m_element.first);
        break;
    case XJ_PICK_ELEMENT_NODE:
        if (!InRange(part, XJ_PICK_ELEMENT, item.m_element.first) ||
            !ElementNodePosition(part, dc, item.m_element.first, item.m_nElementNode, position))
            return false;
        // Element nodes are numbered from one in the text, so number 2 is shown as .3 after the
        // element's text.
        text = XJString::Format("%s.%d", ~ElementText(part, item.m_element.first),
                                int(item.m_nElementNode) + 1);
        break;
    case XJ_PICK_3D_COORDINATE:
        if (!item.IsCoordinateDefined())
            return false;
        text = XJString::Format("<%g %g %g>", double(item.m_coordinate.x),
                                double(item.m_coordinate.y), double(item.m_coordinate.z));
        // Returns before the scalar line is added: a free point belongs to no node or element that
        // could have a value.
        return true;
    default:
        return false;
    }
    if (mode == 4)
        AppendScalarLine(part, dc, kind, item, text);
    return true;
}
} // namespace XJPartHighlightImpl

// ---------------------------------------------------------------------------
int XJPart::AddHighlightItems(int type, const XJIntArray& items, const XJIntArray* subItems)
{
    using namespace XJPartHighlightImpl;
    // The result counts the items newly recorded. Items out of range, already present or not
    // storable are skipped one by one, and the rest still go in.
    if (!GetOrCreateHighlightItems())
        return 0;
    if (type < XJ_PICK_NODE || type > XJ_PICK_ELEMENT_NODE)
        return 0;
    XJPartHighlightItems& h = *m_pHighlightItems;
    // ArrayOf gives null for a type it does not know, so the type test above has to stay in front
    // of this dereference.
    XJIntArray& list = *ArrayOf(h, type);
    const bool mark = DrawingOn(*this);
    int added = 0;
    for (int i = 0; i < items.GetNumItems(); ++i)
    {
        const int item = items[i];
        if (!InRange(*this, type, item))
            continue;
        if (type == XJ_PICK_ELEMENT_NODE)
        {
            // subItems runs parallel to items: entry i is the node number within the element at
            // entry i. An item without one cannot form a pair.
            if (!subItems || i >= subItems->GetNumItems())
                continue;
            const int number = (*subItems)[i];
            if (FindPair(h, item, number) >= 0)
                continue;
            if (!h.elementNodeElements.Add(item))
                continue;
            // The pair counts only if both halves are stored. When the second cannot be added the
            // first is taken off again; a leftover would shift every later pair by one.
            if (!h.elementNodeNumbers.Add(number))
            {
                h.elementNodeElements.SetSize(h.elementNodeElements.GetNumItems() - 1);
                continue;
            }
        }
        else
        {
            if (list.Find(item) >= 0)
                continue;
            if (type == XJ_PICK_POLYGON_EDGE)
            {
                // InRange has already shown that there is a face set, so m_pPartIFS can be used.
                // The owning polygon is stored with the edge so that drawing can find the edge's
                // end without searching again.
                const int polygon = m_pPartIFS->FindPolygonOfPosition(item);
                if (polygon < 0)
                    continue;
                if (!list.Add(item))
                    continue;
                if (!h.edgePolygons.Add(polygon))
                {
                    list.SetSize(list.GetNumItems() - 1);
                    continue;
                }
            }
            else if (!list.Add(item))
                continue;
        }
        ++added;
        // The item is recorded even while highlights are not drawn; only the flag bytes wait for
        // that setting. The summary bit is set only if MarkPolygons reached a byte.
        if (mark && (type == XJ_PICK_POLYGON || type == XJ_PICK_ELEMENT) &&
            MarkPolygons(*this, type, item, true))
            SetPolygonFlagsInUse(kFlagHighlighted, true);
    }
    return added;
}

int XJPart::AddHighlight3DCoordinates(const XJVectorArray& points)
{
    if (!GetOrCreateHighlightItems())
        return 0;
    XJVectorArray& list = m_pHighlightItems->coordinates;
    int added = 0;
    for (int i = 0; i < points.GetNumItems(); ++i)
    {
        bool present = false;
        // The list being searched already holds the points added in this call, so a point given
        // twice is stored once.
        for (int k = 0; k < list.GetNumItems() && !present; ++k)
            present = list[k].IsEqual(points[i]);
        if (!present && list.AddGrow(&points[i], 1))
            ++added;
    }
    return added;
}

bool XJPart::RemoveHighlightItems(int type, const XJIntArray& items, const XJIntArray* subItems)
{
    using namespace XJPartHighlightImpl;
    // False means there was nothing to search or the type is not one of the recorded kinds; items
    // that are not found do not change the true returned at the end.
    if (!m_pHighlightItems || type < XJ_PICK_NODE || type > XJ_PICK_ELEMENT_NODE)
        return false;
    XJPartHighlightItems& h = *m_pHighlightItems;
    XJIntArray& list = *ArrayOf(h, type);
    // Accumulates over the loop; MarkPolygons stands left of the || below so that it runs for each
    // item even after one has succeeded.
    bool cleared = false;
    for (int i = 0; i < items.GetNumItems(); ++i)
    {
        const int item = items[i];
        int at = -1;
        if (type == XJ_PICK_ELEMENT_NODE)
        {
            if (subItems && i < subItems->GetNumItems())
                at = FindPair(h, item, (*subItems)[i]);
        }
        else
            at = list.Find(item);
        if (at < 0)
            continue;
        // Both matched lists lose the same index, which keeps the remaining pairs together. With
        // elements 4, 4, 9 and numbers 0, 1, 2, removing index 1 leaves 4 with 0 and 9 with 2.
        list.Remove(at, 1);
        if (type == XJ_PICK_POLYGON_EDGE)
            h.edgePolygons.Remove(at, 1);
        else if (type == XJ_PICK_ELEMENT_NODE)
            h.elementNodeNumbers.Remove(at, 1);
        else if (type == XJ_PICK_POLYGON || type == XJ_PICK_ELEMENT)
            cleared = MarkPolygons(*this, type, item, false) || cleared;
    }
    // Another polygon may still carry the highlighted bit, so the summary cannot simply drop it.
    // If polygons 3 and 7 are highlighted and 3 is removed, the bit in 7 keeps it set.
    if (cleared)
    {
        unsigned char summary = 0;
        for (int p = 0; p < m_polygonFlags.GetNumItems(); ++p)
            summary = static_cast<unsigned char>(summary | m_polygonFlags[p]);
        m_nPolygonFlagsInUse = summary;
    }
    return true;
}

// ---------------------------------------------------------------------------
void XJPart::DrawHighlightedPolygons(XJDrawContext* dc, const XJViewSettings* viewSettings)
{
    const XJNodes* nodes = XJDisplayNodes::GetNodes(GetDisplayNodes(nullptr));
    if (!m_pHighlightItems || !nodes || !m_pPartIFS || !m_pPartIFS->GetIFS())
        return;
    const XJDisplayNodes* drawn = GetDisplayNodes(nullptr);
    const XJNormals* normals = drawn ? drawn->GetPolygonNormals() : nullptr;
    const bool byteNormals = !viewSettings || viewSettings->GetDrawSettings().m_bByteNormals;
    const XJIntArray& list = m_pHighlightItems->polygons;
    for (int k = 0; k < list.GetNumItems(); ++k)
    {
        const int p = list[k];
        // The list may be older than the present face set, so each index is tested again before it
        // is used.
        if (p < 0 || p >= m_pPartIFS->GetNumPolygons())
            continue;
        if (normals && p < normals->GetNumNormals())
        {
            const signed char* n = normals->GetNormals() + 3 * p;
            if (byteNormals)
                dc->SetNormal3b(n);
            else
            {
                // Scales the byte range to about one: 127 becomes 1.0 and -64 about -0.504.
                const float f[3] = {n[0] / 127.0f, n[1] / 127.0f, n[2] / 127.0f};
                dc->SetNormal3f(f);
            }
        }
        XJDrawPolygon(nodes->GetCoordinates(), m_pPartIFS->GetPolygonNodes(p),
                      m_pPartIFS->GetPolygonNodeCount(p), false, nullptr, nullptr, false, true);
    }
}

void XJPart::DrawHighlightedElements(XJDrawContext* dc)
{
    const XJNodes* nodes = XJDisplayNodes::GetNodes(GetDisplayNodes(nullptr));
    const XJDataFEMElements* elements = m_pDataPart ? m_pDataPart->GetElements() : nullptr;
    if (!m_pHighlightItems || !nodes || !elements)
        return;
    const XJIntArray& list = m_pHighlightItems->elements;
    for (int k = 0; k < list.GetNumItems(); ++k)
    {
        const int e = list[k];
        if (e < 0 || e >= elements->GetNumElements() || !elements->IsElementSliceValid(e))
            continue;
        // Element nodes index the drawn nodes; a corrupt one would read
        // outside them.
        const int* corners = elements->GetElementNodes(e);
        bool valid = true;
        for (int c = 0; c < elements->GetNumElementNodes(e) && valid; ++c)
            valid = nodes->IsValidIndex(corners[c]);
        if (valid)
            XJDrawElement(dc, nodes->GetCoordinates(), corners, elements->GetElementType(e), true,
                          true, 99, nullptr, nullptr);
    }
}

void XJPart::DrawHighlightedNodes(XJDrawContext* dc)
{
    const XJNodes* nodes = XJDisplayNodes::GetNodes(GetDisplayNodes(nullptr));
    if (!m_pHighlightItems || !nodes)
        return;
    dc->SetLighting(true);
    dc->SetSmoothShading(false);
    const XJIntArray& list = m_pHighlightItems->nodes;
    for (int k = 0; k < list.GetNumItems(); ++k)
        if (nodes->IsValidIndex(list[k]))
            dc->DrawMarkerAt(nodes->GetCoordinates()[list[k]], 6, false, 0.005f);
}

void XJPart::DrawHighlightedEdges(XJDrawContext* dc)
{
    const XJNodes* nodes = XJDisplayNodes::GetNodes(GetDisplayNodes(nullptr));
    if (!m_pHighlightItems || !nodes || !m_pPartIFS || !m_pPartIFS->GetIFS())
        return;
    const XJPartHighlightItems& h = *m_pHighlightItems;
    // Only positions are sent for these lines, no normals, so lighting is off. The width is set
    // before glBegin because OpenGL does not accept a width change between glBegin and glEnd.
    dc->SetLighting(false);
    dc->SetLineWidth(4);
    const int* indices = m_pPartIFS->GetPolygonNodeIndices().GetData();
    glBegin(GL_LINES);
    for (int k = 0; k < h.edgePositions.GetNumItems() && k < h.edgePolygons.GetNumItems(); ++k)
    {
        const int p = h.edgePolygons[k];
        const int position = h.edgePositions[k];
        if (p < 0 || p >= m_pPartIFS->GetNumPolygons())
            continue;
        const int start = m_pPartIFS->GetPolygonStart(p);
        const int count = m_pPartIFS->GetPolygonNodeCount(p);
        // Position and polygon were stored together, but the face set may have changed since; a
        // position outside the polygon's present span would join nodes of another polygon.
        if (position < start || position >= start + count)
            continue;
        // The last corner joins back to the first. For a polygon starting at 8 with 4 nodes,
        // position 9 gives next 10, and position 11 gives 8.
        const int next = position + 1 < start + count ? position + 1 : start;
        const int a = indices[position];
        const int b = indices[next];
        if (!nodes->IsValidIndex(a) || !nodes->IsValidIndex(b))
            continue;
        glVertex3fv(&nodes->GetCoordinates()[a].x);
        glVertex3fv(&nodes->GetCoordinates()[b].x);
    }
    glEnd();
}

void XJPart::DrawHighlights(XJDrawContext* dc, const XJViewSettings* viewSettings)
{
    using namespace XJPartHighlightImpl;
    // Shapes come first and labels after them, each under its own setting: labels can be drawn
    // with highlights off, and mode 0 draws highlights alone.
    XJPartSelectionLook selection;
    if (!dc || !SelectionOf(*this, selection) || !HasHighlightItems())
        return;
    const int mode = selection.labelMode;
    const XJViewDrawSettings& ds = XJViewSettings::DrawSettingsOf(viewSettings);
    // The part's drawing has its transformation in place.
    if (selection.drawHighlights)
    {
        dc->SetColorMaterial(true);
        dc->SetLighting(true);
        const unsigned char rgb[3] = {ds.m_textColor.r, ds.m_textColor.g, ds.m_textColor.b};
        dc->SetColor3ub(rgb);
        dc->SetLineWidth(selection.highlightLineWidth);
        // Highlights repeat surfaces of the part at the same depth. GL_LESS would reject these
        // fragments, so equal depth is let through here and GL_LESS is put back after the edges.
        if (ds.m_bUseVertexBuffers)
            dc->SetDepthFunc(GL_LEQUAL);
        DrawHighlightedPolygons(dc, viewSettings);
        DrawHighlightedElements(dc);
        // In modes 1 and 4 the selected nodes get a text label below, and the marker is left out.
        if (mode != 1 && mode != 4)
            DrawHighlightedNodes(dc);
        DrawHighlightedEdges(dc);
        if (ds.m_bUseVertexBuffers)
            dc->SetDepthFunc(GL_LESS);
        // DrawHighlightedEdges has set a width of its own, which must not reach later drawing.
        dc->SetLineWidth(1);
    }
    if (mode == 0)
        return;

    const XJPartHighlightItems& h = *m_pHighlightItems;
    const XJString& prefix = selection.labelPrefix;
    // Filled in turn by the loops of modes 1 and 4 and read by labelItem through its capture by
    // reference, so the field for a kind has to be set before each call.
    XJSelectItem item;
    item.m_part.first = m_iID;
    item.m_part.second = m_partIdentity.partID;
    XJString text;
    auto labelItem = [&](int type)
    {
        // When ItemText fails its N/A is not drawn: the item gets no label. The position is worked
        // out again here because ItemText does not hand it on.
        if (ItemText(*this, dc, type, mode, item, text))
        {
            XJVector position;
            bool placed = false;
            if (type == XJ_PICK_NODE)
                placed = NodePosition(*this, item.m_node.first, position);
            else if (type == XJ_PICK_POLYGON)
                placed = GetPolygonCenter(position, item.m_iPolygonIndex, true);
            else if (type == XJ_PICK_ELEMENT)
                placed = ElementLabelPosition(*this, dc, item.m_element.first, -1, position);
            else if (type == XJ_PICK_ELEMENT_NODE)
                placed = ElementNodePosition(*this, dc, item.m_element.first,
                                             item.m_nElementNode, position);
            if (placed)
                AddLabel(dc, prefix + text, position, ds.m_fVecAndLabelLiftFactor);
        }
    };
    // Labels by kind, in this order: polygons, elements, nodes, element
    // nodes, free points.
    if (mode == 2)
    {
        // The ID of every node of each polygon and element.
        const XJPartIFS* ifs = m_pPartIFS.Get();
        const XJDataFEMElements* elements = m_pDataPart ? m_pDataPart->GetElements() : nullptr;
        auto labelNode = [&](int node)
        {
            XJVector position;
            if (NodePosition(*this, node, position))
                AddLabel(dc, prefix + NodeText(*this, node), position, ds.m_fVecAndLabelLiftFactor);
        };
        for (int k = 0; k < h.polygons.GetNumItems(); ++k)
        {
            const int p = h.polygons[k];
            if (!ifs || !ifs->GetIFS() || p < 0 || p >= ifs->GetNumPolygons())
                continue;
            for (int c = 0; c < ifs->GetPolygonNodeCount(p); ++c)
                labelNode(ifs->GetPolygonNodes(p)[c]);
        }
        for (int k = 0; k < h.elements.GetNumItems(); ++k)
        {
            const int e = h.elements[k];
            if (!elements || e < 0 || e >= elements->GetNumElements() ||
                !elements->IsElementSliceValid(e))
                continue;
            for (int c = 0; c < elements->GetNumElementNodes(e); ++c)
                labelNode(elements->GetElementNodes(e)[c]);
        }
    }
    else if (mode == 3)
    {
        // The element's user property of the chosen index, where the
        // elements carry it.
        const XJDataFEMElements* elements = m_pDataPart ? m_pDataPart->GetElements() : nullptr;
        const int index = selection.labelVariant;
        // Only indices 0 to 2 are asked for. Without elements or for another index the pointer is
        // null and the loop condition ends the loop at once, so nothing is labelled.
        const XJIntArray* property =
            elements && index >= 0 && index <= 2 ? elements->GetUserPropertyArray(index) : nullptr;
        for (int k = 0; property && k < h.elements.GetNumItems(); ++k)
        {
            const int e = h.elements[k];
            XJVector position;
            if (e < 0 || e >= property->GetNumItems() ||
                !ElementLabelPosition(*this, dc, e, -1, position))
                continue;
            AddLabel(dc, prefix + XJString::Format("%d", (*property)[e]), position,
                     ds.m_fVecAndLabelLiftFactor);
        }
    }
    else if (mode == 1 || mode == 4)
    {
        for (int k = 0; k < h.polygons.GetNumItems(); ++k)
        {
            item.m_iPolygonIndex = h.polygons[k];
            labelItem(XJ_PICK_POLYGON);
        }
        // Back to the empty state before the next kind, so that no item carries the polygon of the
        // last one; the element and node are reset the same way below.
        item.m_iPolygonIndex = -1;
        for (int k = 0; k < h.elements.GetNumItems(); ++k)
        {
            item.m_element = XJIntPair(h.elements[k], GetElementID(h.elements[k], false));
            labelItem(XJ_PICK_ELEMENT);
        }
        item.m_element = XJIntPair();
        for (int k = 0; k < h.nodes.GetNumItems(); ++k)
        {
            item.m_node = XJIntPair(h.nodes[k], GetNodeID(h.nodes[k], false));
            labelItem(XJ_PICK_NODE);
        }
        item.m_node = XJIntPair();
        for (int k = 0; k < h.elementNodeElements.GetNumItems(); ++k)
        {
            const int e = h.elementNodeElements[k];
            const int number = h.elementNodeNumbers[k];
            item.m_element = XJIntPair(e, GetElementID(e, false));
            // m_nElementNode is a byte. A number that does not fit becomes 255 instead of
            // wrapping: 260 would otherwise turn into 4 and label another node.
            item.m_nElementNode = static_cast<uint8_t>(number >= 0 && number < 255 ? number : 255);
            labelItem(XJ_PICK_ELEMENT_NODE);
        }
    }
    // Free points are labelled in every mode except 0, which has returned above. They come last,
    // after the kinds handled by the mode.
    DrawCoordinateLabels(dc, prefix, h.coordinates, viewSettings);
}

bool XJPart::GetSelectItemText(const XJSelectItem& item, XJDrawContext* dc, XJString& text) const
{
    XJPartSelectionLook selection;
    // Without a selection the item is read as an element with no scalar line. The result is that
    // of ItemText: false with N/A where the item has no text.
    const bool selecting = XJPartHighlightImpl::SelectionOf(*this, selection);
    const int type = selecting ? selection.itemType : XJ_PICK_ELEMENT;
    const int mode = selecting ? selection.labelMode : 0;
    return XJPartHighlightImpl::ItemText(*this, dc, type, mode, item, text);
}
