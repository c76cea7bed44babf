// Labels at the items where the fringe result reaches its minimum and its
// maximum: at most three of each per part, "Min: value" or "Max: value",
// with a second line naming the item when the frame set asks for it.
#include "XJOFrame.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOElementTypes.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJOPick.h"

#include <GL/gl.h>

namespace XJMinMaxLabelsImpl
{
// One part's walk: the values, where they sit, and the label counters.
struct PartWalk
{
    // The pointers are borrowed for the walk of one part. The caller has checked values, nodes and
    // the node coordinates; elements may be null, and the walks test for that.
    XJFrame* frame;
    XJDrawContext* dc;
    const XJString* format;
    // The extremes of the whole frame, not of this part, so a part that reaches neither gets no
    // label.
    const XJFloatRange* range;
    const XJPart* part;
    int slot;
    bool identify;
    const XJFloatArray* values;
    const XJNodes* nodes;
    const XJDataFEMElements* elements;
    int minLabels = 0;
    int maxLabels = 0;

    // An index outside the array gives FLT_MAX, which Offer() turns down, so callers may pass an
    // index worked out from the element tables without testing it first.
    float Value(int i) const
    {
        return i >= 0 && i < values->GetNumItems() ? (*values)[i] : FLT_MAX;
    }

    // Compares one value with both ends of the range; if the range is a single value, the same
    // item gets a Min and a Max label. item, sub and id are only handed on for the label's second
    // line.
    void Offer(float v, const XJVector& position, int kind, int item, int sub, int id)
    {
        // The bound lies just below FLT_MAX (about 3.4e38), so an entry without a value is dropped
        // before it can match an end of the range.
        if (v > 2.99e38f)
            return;
        // Kind 0 makes AddMinMaxLabel() leave out the second line.
        const int shown = identify ? kind : 0;
        // The counter is tested before it is raised: labels are added at 0, 1 and 2, and a count
        // of 3 stops them.
        if (XJFloatEqual(v, range->min) && minLabels <= 2)
        {
            frame->AddMinMaxLabel(dc, *format, false, position, slot, shown, v, item, sub, id);
            ++minLabels;
        }
        if (XJFloatEqual(v, range->max) && maxLabels <= 2)
        {
            frame->AddMinMaxLabel(dc, *format, true, position, slot, shown, v, item, sub, id);
            ++maxLabels;
        }
    }

    // out is written only on success, so a caller's position is never half set.
    bool NodeAt(int node, XJVector& out) const
    {
        if (!nodes->IsValidIndex(node))
            return false;
        out = nodes->GetCoordinates()[node];
        return true;
    }

    // With -1 the label falls back to the part and item numbers.
    int ElementID(int e) const { return elements ? elements->GetElementID(e) : -1; }
};

// The index, the element's slice of the connectivity and its type must all hold before the
// element's nodes or start index are used. A null table counts as invalid.
bool ElementValid(const XJDataFEMElements* elements, int e)
{
    return elements && e >= 0 && e < elements->GetNumElements() &&
           elements->IsElementSliceValid(e) && XJElementTypeIsValid(elements->GetElementType(e));
}

// Face f of element e from the drawn nodes; false when the face or one of
// its nodes is missing.
bool FaceCentre(const PartWalk& w, int e, int f, XJVector& out)
{
    if (!ElementValid(w.elements, e))
        return false;
    const int type = w.elements->GetElementType(e);
    const XJElementTypeFace* faces = XJElementTypeFaces(type);
    if (!faces || f < 0 || f >= XJElementTypeNumFaces(type))
        return false;
    const int* connects = w.elements->GetElementNodes(e);
    const int count = w.elements->GetNumElementNodes(e);
    // Summed in double over at most eight nodes and divided once at the end: x values of 0, 2, 2
    // and 0 give 4 / 4 = 1.
    double sum[3] = {0.0, 0.0, 0.0};
    int used = 0;
    for (int k = 0; k < faces[f].numNodes && k < 8; ++k)
    {
        const int local = faces[f].nodes[k];
        XJVector p;
        // One missing corner rejects the whole face, since the mean of the rest would lie off its
        // centre.
        if (local >= count || !w.NodeAt(connects[local], p))
            return false;
        sum[0] += p.x;
        sum[1] += p.y;
        sum[2] += p.z;
        ++used;
    }
    // A face type that lists no nodes would otherwise divide by zero below.
    if (used == 0)
        return false;
    out.Set(float(sum[0] / used), float(sum[1] / used), float(sum[2] / used));
    return true;
}

// The face-node values of element e before those of face f.
int FaceNodeStart(const XJDataFEMElements& elements, int e, int f)
{
    // Adds up the node counts of the faces before f: where each face has four nodes, face 2 starts
    // at 4 + 4 = 8. The second bound keeps a face number that is too large from reading past the
    // type's faces.
    const int type = elements.GetElementType(e);
    int offset = 0;
    for (int g = 0; g < f && g < XJElementTypeNumFaces(type); ++g)
        offset += XJElementTypeFaceNodeCount(type, g);
    return offset;
}

// Offers the values behind the drawn polygons, so an item without a polygon gets no label here.
// Each mapping has its own way to the value's index, while the position is a polygon centre, a
// face centre or a node.
void WalkPolygons(PartWalk& w, int mapping)
{
    const XJPartIFS* ifs = w.part->GetPartIFS();
    XJIntArray starts;
    // Both face mappings index their values through starts, so without that table the walk has
    // nothing to offer.
    if ((mapping == XJ_RM_PER_ELEMENT_FACE || mapping == XJ_RM_PER_ELEMENT_FACE_NODE) &&
        (!w.elements ||
         !XJDataResultLayout::GetElementItemStarts(XJResultMapping(mapping), *w.elements, starts)))
        return;
    for (int i = 0; i < ifs->GetNumPolygons(); ++i)
    {
        const int count = ifs->GetPolygonNodeCount(i);
        const int start = ifs->GetPolygonStart(i);
        // Skips a polygon whose corners do not fit the node list: the loops below read corners up
        // to start + count - 1.
        if (count <= 0 || start < 0 || start + count > ifs->GetNumPolygonNodes())
            continue;
        const int* corners = ifs->GetPolygonNodes(i);
        const int e = w.part->GetPolygonElement(i);
        const int f = ifs->GetFaceNumber(i);
        XJVector centre;
        switch (mapping)
        {
        case XJ_RM_PER_POLYGON:
            if (w.part->GetPolygonCenter(centre, i, true))
                w.Offer(w.Value(i), centre, XJ_PICK_POLYGON, i, -1, -1);
            break;
        case XJ_RM_PER_ELEMENT:
            // The value belongs to the element, but the label sits on the polygon, which is where
            // the colour is seen.
            if (e >= 0 && w.elements && w.part->GetPolygonCenter(centre, i, true))
                w.Offer(w.Value(e), centre, XJ_PICK_ELEMENT, e, -1, w.ElementID(e));
            break;
        case XJ_RM_PER_ELEMENT_FACE:
            // The value's index is the element's first plus the face number: starts[e] of 12 and
            // face 3 read value 15.
            if (e >= 0 && e + 1 < starts.GetNumItems() && FaceCentre(w, e, f, centre))
                w.Offer(w.Value(starts[e] + f), centre, XJ_PICK_ELEMENT_FACE, e, f,
                        w.ElementID(e));
            break;
        case XJ_RM_PER_NODE:
            for (int j = 0; j < count; ++j)
                if (w.NodeAt(corners[j], centre))
                    w.Offer(w.Value(corners[j]), centre, XJ_PICK_NODE, corners[j], -1,
                            w.part->GetNodeID(corners[j], false));
            break;
        case XJ_RM_PER_ELEMENT_NODE:
            for (int j = 0; j < count; ++j)
            {
                if (!w.NodeAt(corners[j], centre))
                    continue;
                // The corner's place in the connectivity is its value slot.
                const int slot = w.part->GetPolygonNodeElementNode(i, j);
                // Offer() drops FLT_MAX, so a corner without a slot gets no label. Otherwise the
                // sub-index is counted from the element's first value: slot 26 with a start of 24
                // gives 2, which the label shows as 3.
                if (slot < 0 || !ElementValid(w.elements, e))
                    w.Offer(FLT_MAX, centre, 0, -1, -1, -1);
                else
                    w.Offer(w.Value(slot), centre, XJ_PICK_ELEMENT_NODE, e,
                            slot - w.elements->GetStartIndex(e), w.ElementID(e));
            }
            break;
        case XJ_RM_PER_ELEMENT_FACE_NODE:
            // This leaves the switch, not the loop, so the next polygon is still looked at.
            if (e < 0 || e + 1 >= starts.GetNumItems() || f < 0 || !ElementValid(w.elements, e))
                break;
            // With starts[e] of 48, face 2 behind two four-node faces and corner 1, the index is
            // 48 + 8 + 1 = 57. This relies on the polygon's corners following the order of the
            // face's nodes.
            for (int j = 0; j < count; ++j)
                if (w.NodeAt(corners[j], centre))
                    w.Offer(w.Value(starts[e] + FaceNodeStart(*w.elements, e, f) + j), centre,
                            XJ_PICK_ELEMENT_FACE_NODE, e, f, w.ElementID(e));
            break;
        case XJ_RM_PER_POLYGON_NODE:
            // The values lie in the order of the polygon corners, hence start + j, while the label
            // names the node at that corner.
            for (int j = 0; j < count; ++j)
                if (w.NodeAt(corners[j], centre))
                    w.Offer(w.Value(start + j), centre, XJ_PICK_NODE, corners[j], -1,
                            w.part->GetNodeID(corners[j], false));
            break;
        default:
            // The mapping is the same for all polygons, so one that is not handled ends the walk
            // at once.
            return;
        }
    }
}

// Every value the part holds, visible or not.
void WalkAllValues(PartWalk& w, int mapping)
{
    // Used when the range is that of the stored data. It handles the element, element-node and
    // node mappings and offers nothing for others.
    XJVector position;
    if (mapping == XJ_RM_PER_ELEMENT)
    {
        const XJPartIFS* ifs = w.part->GetPartIFS();
        // The polygons are walked for their centres, as the label needs a position; an element is
        // offered once for each polygon that gives one.
        for (int i = 0; i < ifs->GetNumPolygons(); ++i)
        {
            const int e = w.part->GetPolygonElement(i);
            if (e >= 0 && w.part->GetPolygonCenter(position, i, true))
                w.Offer(w.Value(e), position, XJ_PICK_ELEMENT, e, -1, w.ElementID(e));
        }
    }
    else if (mapping == XJ_RM_PER_ELEMENT_NODE && w.elements)
    {
        for (int e = 0; e < w.elements->GetNumElements(); ++e)
        {
            if (!ElementValid(w.elements, e))
                continue;
            const int* connects = w.elements->GetElementNodes(e);
            for (int j = 0; j < w.elements->GetNumElementNodes(e); ++j)
                if (w.NodeAt(connects[j], position))
                    w.Offer(w.Value(w.elements->GetStartIndex(e) + j), position,
                            XJ_PICK_ELEMENT_NODE, e, j, w.ElementID(e));
        }
    }
    else if (mapping == XJ_RM_PER_NODE)
    {
        // i stays within the node count and the caller has checked the coordinates, so NodeAt() is
        // not needed.
        for (int i = 0; i < w.nodes->GetNumNodes(); ++i)
            w.Offer(w.Value(i), w.nodes->GetCoordinates()[i], XJ_PICK_NODE, i, -1,
                    w.part->GetNodeID(i, false));
    }
}

// Null stands alike for no result, no values in this mapping and an empty array, which leaves the
// caller a single test. The values are not copied.
const XJFloatArray* ValuesFor(const XJPart& part, int mapping)
{
    const XJPartScalarResult* scalar = part.GetScalarResult();
    const XJDataPartScalarResult* data = scalar ? scalar->GetDataPartResult() : nullptr;
    const XJFloatArray* values = data ? data->GetValuesForMapping(XJResultMapping(mapping)) : nullptr;
    return values && values->GetNumItems() > 0 ? values : nullptr;
}
} // namespace XJMinMaxLabelsImpl

// Settles the frame's range first and then holds each part's values against it. Having nothing to
// label is no failure, so all paths return true.
bool XJFrame::DrawScalarMinMaxLabels(XJDrawContext* dc, const XJViewSettings*)
{
    using namespace XJMinMaxLabelsImpl;
    if (!dc || !m_pFrameSet)
        return true;
    XJResultID id = m_pFrameSet->GetFrameGenerator()->GetFringeResultID();
    const XJScalarSettings* settings = m_pFrameSet->GetScalarSettings(id);
    if (!settings || !settings->GetShowMinMax())
        return true;
    const XJDatabase* database = m_pFrameSet->GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    const XJDataResultInfo* info = meta ? meta->m_apScalarInfo.FindByID(id.resultID) : nullptr;
    if (!info)
        return true;
    const int m = info->m_mappingType;
    // The view hands its number format to the draw context before drawing.
    const XJString format = dc->GetNumberFormat().IsEmpty() ? XJString("%g") : dc->GetNumberFormat();
    // Settles the range, the parts and the walk together: either what is drawn, with hidden parts
    // left out, or all the stored data, hidden parts included.
    const bool displayed = settings->GetDisplayedValues();

    XJFloatRange range;
    if (displayed)
    {
        if (!GetDisplayedScalarRange(id, range))
            return true;
    }
    else
    {
        // Joins the ranges of the parts, each taken in its own mapping: 2 to 5 and -1 to 3 give -1
        // to 5.
        for (int i = 0; i < GetNumParts(); ++i)
        {
            const XJPart* part = GetPart(i);
            const XJPartScalarResult* scalar = part ? part->GetScalarResult() : nullptr;
            const XJDataPartScalarResult* data = scalar ? scalar->GetDataPartResult() : nullptr;
            if (data)
                range.Extend(data->GetRangeForMapping(data->GetMapping()));
        }
        if (!range.IsValid())
            return true;
    }

    for (int i = 0; i < GetNumParts(); ++i)
    {
        const XJPart* part = GetPart(i);
        if (!part)
            continue;
        const XJFrameSetPartAttributes* attributes = part->GetPartAttributes();
        if (displayed && (!attributes || !attributes->m_draw.m_bVisible))
            continue;
        int mapping = m;
        // With node averaging the values are looked up per node, whatever mapping the result
        // itself has.
        if (displayed && settings->GetNodeAverage() && attributes &&
            attributes->m_fringes.m_iFringesType == 1)
            mapping = XJ_RM_PER_NODE;
        PartWalk walk;
        walk.frame = this;
        walk.dc = dc;
        // format and range are locals of this method and outlive the walk that points to them.
        walk.format = &format;
        walk.range = &range;
        walk.part = part;
        walk.slot = i;
        walk.identify = m_pFrameSet->GetAttributes().m_bItemIdentificationInLabels;
        walk.values = ValuesFor(*part, mapping);
        walk.nodes = XJDisplayNodes::GetNodes(part->GetDisplayNodes(nullptr));
        const XJDataFEMPart* dataPart = part->GetDataFEMPart();
        walk.elements = dataPart ? dataPart->GetElements() : nullptr;
        // Tested before the matrix is pushed, so that skipping a part leaves the OpenGL stack
        // balanced.
        if (!walk.values || !walk.nodes || !walk.nodes->GetCoordinates() || !part->GetPartIFS() ||
            !part->GetPartIFS()->GetIFS())
            continue;
        XJMatrix4 matrix;
        const bool transformed = part->GetEffectiveTransformationMatrix(matrix);
        if (transformed)
        {
            // Positions are offered in the part's own frame, so OpenGL and the draw context both
            // get its matrix. Both must be reset after the walk, or the next part would inherit
            // it.
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            glMultMatrixf(matrix.m);
            dc->SetModelMatrix(&matrix);
        }
        if (displayed)
            WalkPolygons(walk, mapping);
        else
            WalkAllValues(walk, mapping);
        if (transformed)
        {
            glPopMatrix();
            dc->SetModelMatrix(nullptr);
        }
    }
    return true;
}

bool XJFrame::AddMinMaxLabel(XJDrawContext* dc, const XJString& format, bool isMaximum,
                             const XJVector& position, int partIndex, int itemKind, float value,
                             int item, int subIndex, int itemID)
{
    if (!dc)
        return false;
    // format has to take exactly one double: "%g" with 0.25 gives "Max: 0.25" for a maximum.
    const XJString number = XJString::Format(~format, double(value));
    XJString text = XJString::Format("%s: %s", isMaximum ? "Max" : "Min", ~number);
    if (itemKind != 0)
    {
        text += XJString::Format("\n%s ", ~XJPickItemTypeName(itemKind));
        switch (itemKind)
        {
        case XJ_PICK_NODE:
        case XJ_PICK_POLYGON:
        case XJ_PICK_ELEMENT:
            // Without an ID the label gives the part and item counted from one: part index 2 and
            // item 17 read "3:#18".
            text += itemID >= 0 ? XJString::Format("%d", itemID)
                                : XJString::Format("%d:#%d", partIndex + 1, item + 1);
            break;
        case XJ_PICK_ELEMENT_NODE:
        case XJ_PICK_ELEMENT_FACE:
        case XJ_PICK_ELEMENT_FACE_NODE:
            // The sub-index is counted from one as well: ID 205 with sub-index 2 reads "205.3",
            // and without the ID, item 17 of part index 2 reads "3:#18.3".
            text += itemID >= 0 ? XJString::Format("%d.%d", itemID, subIndex + 1)
                                : XJString::Format("%d:#%d.%d", partIndex + 1, item + 1,
                                                   subIndex + 1);
            break;
        default:
            break;
        }
    }
    static const unsigned char blue[3] = {0, 0, 255};
    static const unsigned char red[3] = {255, 0, 0};
    return dc->AddText(text, position, isMaximum ? red : blue);
}
