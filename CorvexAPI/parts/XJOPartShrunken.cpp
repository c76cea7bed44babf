// Parts drawn element by element, each element shrunk toward its centroid,
// so that elements stand apart and inner ones can be seen.
#include "XJOPart.h"
#include "XJOPartBeamSection.h"

#include "XJOBeamExpansion.h"
#include "XJOBeamSections.h"
#include "XJOColorLegend.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"
#include "XJOElementTypes.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJOPartDisplacements.h"
#include "XJOPartItemColors.h"
#include "XJOPartScalarResult.h"

#include <GL/gl.h>

namespace XJPartShrunkenImpl
{

// Sizes the per-item buffers of both draw methods; an element or polygon with more nodes is
// skipped.
const int kMaxElementNodes = 20;
// The largest finite float, handed to the legend in place of a value that is missing.
const float kUndefinedValue = 3.4028235e38f;

// Displaced nodes are taken only when the attribute asks for them and they hold at least one node;
// otherwise the undisplaced ones serve. The result can be null, which both callers check.
const XJDisplayNodes* DrawnNodes(const XJPart& part)
{
    const XJFrameSetPartAttributes* attributes = part.GetPartAttributes();
    const XJPartDisplacements* displacements = part.GetDisplacements();
    if (attributes && attributes->m_draw.m_bDisplacements && displacements &&
        displacements->GetDisplayNodes() && displacements->GetDisplayNodes()->GetNumNodes() > 0)
        return displacements->GetDisplayNodes();
    return part.GetDisplayNodes();
}

// How the shrunken items are coloured: one legend colour per item (an
// element or a polygon), one per node of the item, or the caller's colour.
struct Colouring
{
    // Null means the caller's colour, whatever the other fields say. The two index methods must
    // not be called then, as they may go through this pointer.
    const XJColorLegend* legend = nullptr;
    bool textured = false;
    bool perItem = false;
    bool perNode = false;
    int mapping = 0;                         // XJResultMapping of the values
    const XJFloatArray* values = nullptr;    // the scalar values for the mapping
    const uint16_t* itemColors = nullptr;    // item colours: one index per item
    int numItemColors = 0;

    // An index outside the values, or no values at all, gives the colour of an undefined value
    // instead of a read past the end.
    int IndexOfValue(int i) const
    {
        const float v = values && i >= 0 && i < values->GetNumItems() ? (*values)[i]
                                                                      : kUndefinedValue;
        return legend->GetColorIndex(v);
    }
    // Ready-made item colours win over values. An item past their end gets 0, the undefined
    // colour.
    int ItemIndex(int item) const
    {
        if (itemColors)
            return item >= 0 && item < numItemColors ? itemColors[item] : 0;
        return IndexOfValue(item);
    }
};

// perItemMapping is the mapping whose values colour a whole item (2 for
// elements, 6 for polygons); elements say whether item colours are taken
// per element or per polygon.
Colouring ColouringOf(const XJPart& part, bool noFringes, int perItemMapping, bool elements)
{
    // Each early return below leaves the legend null, so the callers see an uncoloured part.
    Colouring c;
    const XJFrameSetPartAttributes* attributes = part.GetPartAttributes();
    const int type = part.GetFringesType();
    if (noFringes || !attributes || type == 4)
        return c;
    const bool items = type == 2;
    if (!items && !attributes->m_fringes.m_bDrawFringeColors)
        return c;
    const XJColorLegend* legend = part.GetFringeColorLegend();
    if (!legend || legend->NeedsColorTables())
        return c;
    c.mapping = part.GetFringeMapping();
    if (items)
    {
        const XJPartItemColors* colors = part.GetItemColors();
        c.itemColors = elements ? XJPartItemColors::GetElementColorIndices(colors)
                                : XJPartItemColors::GetPolygonColorIndices(colors);
        c.numItemColors = !colors ? 0
                          : elements ? colors->GetNumElementColorIndices()
                                     : colors->GetNumPolygonColorIndices();
        // Without this a legend would be set with nothing to index it by.
        if (!c.itemColors)
            return c;
        c.perItem = true;
    }
    else
    {
        const XJPartScalarResult* result = part.GetScalarResult();
        const XJDataPartScalarResult* data = result ? result->GetDataPartResult() : nullptr;
        c.values = data ? data->GetValuesForMapping(XJResultMapping(c.mapping)) : nullptr;
        if (!c.values)
            return c;
        // For elements the per-item mapping is 2, so mapping 2 colours whole elements and any
        // other one counts as per node here, face and polygon values included. The callers narrow
        // that down to what they can draw.
        c.perItem = c.mapping == perItemMapping;
        c.perNode = !c.perItem;
    }
    c.legend = legend;
    c.textured = legend->GetTexturedFringes() && legend->HasColorTexture();
    return c;
}

// Moves the points in place toward their mean. Factor 0 leaves them, 1 puts them all on the
// centroid: x values 0 and 4 with factor 0.25 have the centre 2 and become 0.5 and 3.5. n must be
// above zero because of the division.
void Shrink(XJVector* points, int n, float factor)
{
    XJVector centre(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < n; ++i)
        centre = centre + points[i];
    centre = centre * (1.0f / float(n));
    for (int i = 0; i < n; ++i)
        points[i] = points[i] + (centre - points[i]) * factor;
}

// Drawing state of both passes; the legend's texture, when it colours,
// is switched on with white as the colour it modulates.
void BeginShrunken(XJDrawContext* dc, const XJFrameSetPartAttributes* a, bool wireframe,
                   const Colouring& c, const float* rgb)
{
    if (wireframe)
    {
        dc->SetLighting(false);
        dc->SetColorMaterial(false);
        dc->SetLineWidth(a->m_draw.m_iLineWidth);
    }
    else
    {
        dc->SetLineWidth(a->m_draw.m_iPolygonLineWidth);
        dc->SetPointSize(a->m_draw.m_iPolygonPointSize);
        dc->SetLighting(a->m_draw.m_bLighting);
        // With colour material on, the current colour stands in for the ambient and diffuse
        // material, so legend colours also show on lit items.
        dc->SetColorMaterialMode(GL_AMBIENT_AND_DIFFUSE);
        dc->SetColorMaterial(true);
    }
    // Untextured colours that differ from node to node need smooth shading to blend across an
    // item; flat shading would give each primitive a single colour. Item colours are uniform and
    // textured ones vary through the texture, so neither forces it.
    dc->SetSmoothShading(a->m_draw.m_bSmooth || (c.legend && !c.textured && !c.perItem));
    if (!c.legend)
    {
        // A null rgb leaves the current colour as it is.
        if (rgb)
            dc->SetColor3f(rgb);
        return;
    }
    if (c.textured)
    {
        glColor4ub(255, 255, 255, 255);
        dc->SetTextureModulate(a->m_draw.m_bLighting);
        dc->CallFrameSetDisplayList(true, c.legend->GetHandlerIndex());
    }
}

// Takes the same colouring as BeginShrunken, since that tells whether the legend's texture has to
// be switched off again.
void EndShrunken(XJDrawContext* dc, const Colouring& c)
{
    if (c.legend && c.textured)
        dc->CallFrameSetDisplayList(false, -1);
    dc->SetColorMaterial(false);
}

} // namespace XJPartShrunkenImpl

// A part without elements is drawn by its polygons. True means the pass was run, even if each
// element was skipped; false means that it could not start or that the item starts could not be
// allocated.
bool XJPart::DrawShrunkenElements(XJDrawContext* dc, const float* rgb, bool wireframe,
                                  bool noFringes)
{
    using namespace XJPartShrunkenImpl;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!dc || !attributes || !m_pDataPart)
        return false;
    const XJDataFEMElements* elements = m_pDataPart->GetElements();
    if (!elements || elements->GetNumElements() == 0)
        return DrawShrunkenPolygons(dc, rgb, wireframe, noFringes);
    const XJDisplayNodes* nodes = DrawnNodes(*this);
    if (!nodes || !nodes->GetCoordinates())
        return false;
    // Reads the coordinates as one XJVector per node, so the two layouts must agree.
    const XJVector* coordinates = reinterpret_cast<const XJVector*>(nodes->GetCoordinates());
    const int numNodes = nodes->GetNumNodes();
    Colouring c = ColouringOf(*this, noFringes, XJ_RM_PER_ELEMENT, true);
    // Polygon values do not follow the elements: those leave the part in the
    // caller's colour.
    if (c.perNode && c.mapping != XJ_RM_PER_NODE &&
        (c.mapping < XJ_RM_PER_ELEMENT_NODE || c.mapping > XJ_RM_PER_ELEMENT_FACE_NODE))
        c = Colouring();
    // An edge belongs to two faces: face values cannot colour it.
    if (wireframe && c.perNode &&
        (c.mapping == XJ_RM_PER_ELEMENT_FACE || c.mapping == XJ_RM_PER_ELEMENT_FACE_NODE))
        c = Colouring();
    // Element-node, face and face-node values: each element's run starts
    // where the elements before it end.
    XJIntArray itemStarts;
    const bool runs = c.perNode && c.mapping >= XJ_RM_PER_ELEMENT_NODE &&
                      c.mapping <= XJ_RM_PER_ELEMENT_FACE_NODE;
    // Done before BeginShrunken, so a failed allocation returns with no drawing state left to
    // undo.
    if (runs &&
        !XJDataResultLayout::GetElementItemStarts(XJResultMapping(c.mapping), *elements, itemStarts))
        return XJAllocationError("XJPart::DrawShrunkenElements()", "XJOPart", __LINE__);
    // Beam sections are filled bodies, so the wireframe pass keeps to the plain element lines.
    const XJElementExpansionManager* expansions =
        !wireframe && attributes->m_draw.m_bExpandElements ? elements->GetElementExpansionManager()
                                                           : nullptr;
    // From here to EndShrunken the loop only skips elements and never returns, which keeps the
    // texture and colour material switches paired.
    BeginShrunken(dc, attributes, wireframe, c, rgb);
    const float factor = attributes->m_draw.m_fShrinkFactor;
    const bool includeAll = attributes->m_draw.m_bShrunkenIncludeAll;
    const int numFlags = m_pPartIFS ? m_pPartIFS->GetNumItemFlags() : 0;
    const unsigned char* flags = m_pPartIFS ? m_pPartIFS->GetItemFlags() : nullptr;
    const XJIntArray& connectivity = elements->GetConnectivity();
    // The element's nodes are drawn by local number.
    int local[kMaxElementNodes];
    for (int k = 0; k < kMaxElementNodes; ++k)
        local[k] = k;
    // Holds a copy of the element's nodes, because Shrink changes its points in place and
    // neighbouring elements share the display nodes.
    XJVector points[kMaxElementNodes];
    // Per node of the element; per face and face node need more room.
    uint16_t colors[64];
    for (int e = 0; e < elements->GetNumElements(); ++e)
    {
        // Interior elements (flag 1: no polygon in the face set) only on
        // request; an element past the flags counts as flagged.
        if (!includeAll && (!flags || e >= numFlags || (flags[e] & 0x01)))
            continue;
        const int type = elements->GetElementType(e);
        if (!XJElementTypeIsValid(type))
            continue;
        const int n = XJElementTypeNumNodes(type);
        const int start = elements->GetStartIndex(e);
        // The whole run of node numbers must lie inside the connectivity before any of it is read.
        if (n <= 0 || n > kMaxElementNodes || start < 0 || start + n > connectivity.GetNumItems())
            continue;
        const int* element = connectivity.GetData() + start;
        bool inside = true;
        // One node number out of range drops the whole element, as its centroid and shape would be
        // wrong without that node.
        for (int k = 0; k < n && inside; ++k)
        {
            inside = element[k] >= 0 && element[k] < numNodes;
            if (inside)
                points[k] = coordinates[element[k]];
        }
        if (!inside)
            continue;

        // Tells XJDrawElement how to read the colours: 0 none, 2 one for the element, 3 one per
        // node, 4 one per face, 5 one per node of each face.
        int colorMode = 0;
        if (c.perItem)
        {
            colors[0] = uint16_t(c.ItemIndex(e));
            colorMode = 2;
        }
        else if (c.perNode && c.mapping == XJ_RM_PER_NODE)
        {
            // Node values are indexed by the part's node number, not by the local one.
            for (int k = 0; k < n; ++k)
                colors[k] = uint16_t(c.IndexOfValue(element[k]));
            colorMode = 3;
        }
        else if (runs)
        {
            // The starts carry one entry more than there are elements, so the next start closes
            // the run. With starts 0, 8, 20 element 1 has first 8 and count 12, and takes the
            // values 8 to 19.
            const int first = e < itemStarts.GetNumItems() - 1 ? itemStarts[e] : -1;
            const int count = first >= 0 ? itemStarts[e + 1] - first : 0;
            // A longer run would overflow the colour buffer.
            if (count > 64)
                continue;
            for (int k = 0; k < count; ++k)
                colors[k] = uint16_t(c.IndexOfValue(first + k));
            colorMode = c.mapping == XJ_RM_PER_ELEMENT_NODE ? 3
                        : c.mapping == XJ_RM_PER_ELEMENT_FACE ? 4
                                                              : 5;
        }
        // Comes before the section is drawn, so that swept beams also end at the shrunken points.
        Shrink(points, n, factor);
        // Set for each element, because one part can mix solids or shells with lines and points,
        // and fewer than three nodes span no face to light.
        dc->SetLighting(!wireframe && n >= 3 && attributes->m_draw.m_bLighting);

        // Null when the element has no expansion with a section; it is then drawn as a plain
        // element below.
        const XJBeamCrossSection* section =
            expansions && n >= 2 ? XJBeamCrossSection::Of(expansions->GetExpansion(e)) : nullptr;
        if (section)
        {
            // A beam swept by its section between its shrunken ends; a
            // three-node beam in its two halves.
            XJPartBeamsImpl::BeamColors ends;
            ends.legend = const_cast<XJColorLegend*>(c.legend);
            ends.textured = c.textured;
            ends.drawMapping = c.legend && colorMode == 3 ? 1 : 0;
            // A colour for the whole beam is sent once, ahead of the section. Node colours go
            // along with the two ends instead, which drawMapping 1 stands for.
            if (c.legend && colorMode == 2)
                ends.Emit(colors[0]);
            const XJVector* orientation = expansions->GetOrientation(e);
            // The z axis stands in when the beam has no orientation of its own.
            const XJVector up = orientation ? *orientation : XJVector(0.0f, 0.0f, 1.0f);
            // A two-node beam is one sweep from point 0 to 1. With three nodes the sweeps run from
            // 0 to 1 and from 1 to 2, each with the eccentricities and colours of its own ends.
            const int halves = n >= 3 ? 2 : 1;
            for (int h = 0; h < halves; ++h)
                XJPartBeamsImpl::DrawSection(*section, up, points[h], points[h + 1],
                                             *expansions->GetEccentricity(e, h),
                                             *expansions->GetEccentricity(e, h + 1),
                                             attributes->m_draw.m_fExpandScale,
                                             attributes->m_draw.m_bSmooth, ends, colors[h],
                                             colors[h + 1]);
            continue;
        }
        XJDrawElement(dc, points, local, type, true, !wireframe, colorMode,
                      colorMode ? colors : nullptr, c.legend);
    }
    EndShrunken(dc, c);
    return true;
}

// Draws the polygons of the face set, both for parts without elements and for direct callers.
// Unlike the element pass it applies no item flags, so each polygon with a valid node run is
// drawn.
bool XJPart::DrawShrunkenPolygons(XJDrawContext* dc, const float* rgb, bool wireframe,
                                  bool noFringes)
{
    using namespace XJPartShrunkenImpl;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    const XJDisplayNodes* nodes = DrawnNodes(*this);
    if (!dc || !attributes || !m_pDataPart || !m_pPartIFS || !m_pPartIFS->GetIFS() || !nodes ||
        !nodes->GetCoordinates())
        return false;
    Colouring c = ColouringOf(*this, noFringes, XJ_RM_PER_POLYGON, false);
    // Refused before any drawing state is set, so the caller gets false and nothing to undo.
    if (c.perNode && c.mapping == XJ_RM_PER_ELEMENT_FACE_NODE)
        return false;
    // Per vertex only from node and polygon-node values; values of the
    // elements a surface part does not have leave it in the caller's colour.
    const bool perVertex =
        c.perNode && (c.mapping == XJ_RM_PER_NODE || c.mapping == XJ_RM_PER_POLYGON_NODE);
    if (!perVertex && !c.perItem)
        c = Colouring();
    BeginShrunken(dc, attributes, wireframe, c, rgb);
    const XJVector* coordinates = reinterpret_cast<const XJVector*>(nodes->GetCoordinates());
    const int numNodes = nodes->GetNumNodes();
    const float factor = attributes->m_draw.m_fShrinkFactor;
    XJVector points[kMaxElementNodes];
    uint16_t colors[kMaxElementNodes];
    int local[kMaxElementNodes];
    for (int p = 0; p < m_pPartIFS->GetNumPolygons(); ++p)
    {
        // The same checks as for elements: an empty, oversized or out-of-range polygon is skipped,
        // and the others are still drawn.
        const int n = m_pPartIFS->GetPolygonNodeCount(p);
        const int start = m_pPartIFS->GetPolygonStart(p);
        if (n <= 0 || n > kMaxElementNodes || start < 0 ||
            start + n > m_pPartIFS->GetNumPolygonNodes())
            continue;
        const int* polygon = m_pPartIFS->GetPolygonNodes(p);
        bool inside = true;
        for (int k = 0; k < n && inside; ++k)
        {
            inside = polygon[k] >= 0 && polygon[k] < numNodes;
            if (!inside)
                break;
            points[k] = coordinates[polygon[k]];
            local[k] = k;
            // Node values go by the node's number, polygon-node values by the position in the list
            // of all polygon nodes: corner 2 of a polygon starting at 12 reads value 14.
            if (perVertex)
                colors[k] = uint16_t(
                    c.IndexOfValue(c.mapping == XJ_RM_PER_NODE ? polygon[k] : start + k));
        }
        if (!inside)
            continue;
        // XJDrawPolygon is given one colour per corner, so the polygon's single colour is repeated
        // for all of them.
        if (c.perItem)
            for (int k = 0; k < n; ++k)
                colors[k] = uint16_t(c.ItemIndex(p));
        Shrink(points, n, factor);
        dc->SetLighting(!wireframe && n >= 3 && attributes->m_draw.m_bLighting);
        // The points are already copied and shrunk, hence the local numbers 0 to n - 1 in place of
        // the polygon's node numbers. Without a legend no colours are passed and the caller's
        // colour stays.
        XJDrawPolygon(points, local, n, !wireframe, c.legend ? colors : nullptr, c.legend, true,
                      !wireframe || n < 3);
    }
    EndShrunken(dc, c);
    return true;
}
