// Beams drawn as the solid their cross-section sweeps. Beams whose
// section would lie wholly outside the view are skipped, and with level of
// detail a beam too far away for its section to cover a pixel becomes a
// lit line; consecutive such lines share one strip.
#include "XJOPart.h"
#include "XJOPartBeamSection.h"

#include "XJOBeamExpansion.h"
#include "XJOBeamSections.h"
#include "XJOColorLegend.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOLegendColorGL.h"
#include "XJOPartitionerPlanes.h"
#include "XJOViewDrawSettings.h"
#include "XJOViewSettings.h"

#include <GL/gl.h>

#include <cmath>

namespace XJPartBeamsImpl
{

// Meant for a fresh BeamColors: a null legend returns early and leaves the member defaults, so
// PerPolygon() and PerEnd() are both false and Emit() sends nothing.
void BeamColors::Take(const XJPart& part, XJColorLegend* fringeLegend,
                      const XJFrameSetPartAttributes& attributes)
{
    if (!fringeLegend)
        return;
    legend = fringeLegend;
    textured = fringeLegend->GetTexturedFringes() && fringeLegend->HasColorTexture();
    alpha = attributes.m_material.m_aAlpha[0];
    indices = part.GetFringeDrawColors(&count, &drawMapping);
    // Without an index array there is nothing to look up, so the mapping drops to 0. The legend
    // stays set, but neither PerEnd() nor PerPolygon() holds and the current GL colour is kept.
    if (!indices)
        drawMapping = 0;
}

void BeamColors::Emit(int colorIndex) const
{
    if (legend)
        XJSendLegendColor(legend, colorIndex, textured, alpha);
}

// Unit normal by the right-hand rule: it points to the side from which a, b, c run
// counter-clockwise. Callers pass the corners in the same turning sense as the face they emit.
XJVector FaceNormal(const XJVector& a, const XJVector& b, const XJVector& c)
{
    XJVector n = (b - a).Cross(c - a);
    n.Normalize();
    return n;
}

void Vertex(const XJVector& p)
{
    glVertex3f(p.x, p.y, p.z);
}

// A round body: its wall (and for a tube the inner wall, facing the axis)
// and the ends its cap modes close: a flat disk, or a ring for a tube.
// An inner radius the scale leaves at or below zero makes the body solid.
void DrawRoundBody(const XJBeamRoundBody& body, float scale, bool smooth,
                   const BeamColors& colors, int colorA, int colorB)
{
    XJVector axis = body.end - body.start;
    // Written as a negated test so that a NaN length is turned away along with zero. Without a
    // direction there is no axis to build the radial vectors on.
    if (!(axis.GetLength() > 0.0f))
        return;
    axis.Normalize();
    XJVector u = axis.GetAnyPerpendicular();
    u.Normalize();
    // u, v and axis form a right-handed set, so growing angles run counter-clockwise when seen
    // from beyond the end, looking back at the start. The winding of the walls and caps below
    // rests on this.
    const XJVector v = axis.Cross(u);
    const float r0 = body.startRadius * scale;
    const float r1 = body.endRadius * scale;
    const float inner = body.innerRadius * scale;
    const bool tube = inner > 0.0f;
    const bool perEnd = colors.PerEnd();
    // Must be at least 1 because radialAt takes a remainder by it; DrawSection lets only 3 or more
    // through.
    const int n = body.numFacets;
    const float twoPi = 6.28318531f;
    const auto radialAt = [&](int f)
    {
        // The remainder makes facet n reuse the angle of facet 0, so the seam closes on exactly
        // the same point. With n = 8, f = 2 gives a quarter turn, which is v, and f = 8 gives u
        // again.
        const float a = twoPi * float(f % n) / float(n);
        return u * std::cos(a) + v * std::sin(a);
    };
    for (int wall = 0; wall < (tube ? 2 : 1); ++wall)
    {
        const bool inward = wall == 1;
        // The outer wall may taper from r0 to r1, while the inner wall keeps one radius along its
        // whole length.
        const float ra = inward ? inner : r0;
        const float rb = inward ? inner : r1;
        glBegin(GL_QUAD_STRIP);
        for (int f = 0; f <= n; ++f)
        {
            const XJVector radial = radialAt(f);
            if (smooth || f == 0)
            {
                const XJVector normal = inward ? radial * -1.0f : radial;
                glNormal3f(normal.x, normal.y, normal.z);
            }
            // The inner wall runs the other way round, so that it faces
            // the axis.
            for (int k = 0; k < 2; ++k)
            {
                // On the outer wall the end vertex comes before the start vertex, which makes its
                // quads counter-clockwise from outside. On the inner wall inward flips the test,
                // so the start comes first.
                const bool atEnd = (k == 0) != inward;
                if (perEnd)
                    colors.Emit(atEnd ? colorB : colorA);
                Vertex((atEnd ? body.end : body.start) + radial * (atEnd ? rb : ra));
            }
        }
        glEnd();
    }
    for (int end = 0; end < 2; ++end)
    {
        // Cap mode 1 is the one that gets closed; with any other value that end stays open.
        if ((end == 0 ? body.startCap : body.endCap) != 1)
            continue;
        const XJVector centre = end == 0 ? body.start : body.end;
        const float r = end == 0 ? r0 : r1;
        const XJVector normal = end == 0 ? axis * -1.0f : axis;
        glNormal3f(normal.x, normal.y, normal.z);
        // A cap lies at one end of the beam, so a single colour serves all its vertices.
        if (perEnd)
            colors.Emit(end == 0 ? colorA : colorB);
        if (tube)
        {
            // Counter-clockwise seen from outside the body: inner before
            // outer at the end, outer before inner at the start.
            glBegin(GL_QUAD_STRIP);
            for (int f = 0; f <= n; ++f)
            {
                const XJVector radial = radialAt(f);
                Vertex(centre + radial * (end == 0 ? r : inner));
                Vertex(centre + radial * (end == 0 ? inner : r));
            }
            glEnd();
            continue;
        }
        // The start disk runs through the facets backwards, so that it too is counter-clockwise
        // seen from its own outer side. With n = 8 it emits 7, 6 and so on down to 0, the end disk
        // 0 up to 7.
        glBegin(GL_POLYGON);
        for (int f = 0; f < n; ++f)
            Vertex(centre + radialAt(end == 0 ? n - 1 - f : f) * r);
        glEnd();
    }
}

// Slabs come first, and a round body is tried when the section yields none. Only per-end colours
// are sent from here; a per-polygon colour must be current before the call. It opens its own
// primitives, so no glBegin may be open on entry.
void DrawSection(const XJBeamCrossSection& section, const XJVector& orientation,
                 const XJVector& p1, const XJVector& p2, const XJVector& e1, const XJVector& e2,
                 float scale, bool smooth, const BeamColors& colors, int colorA, int colorB)
{
    XJBeamSectionFrame frame;
    XJComputeBeamSectionFrame(orientation, p1, p2, e1, e2, 1.0f, frame);
    XJVector corners[XJBeamCrossSection::kMaxSlabs][8];
    // Corners 0 to 3 of a slab belong to the first end and 4 to 7 to the second, with corner k + 4
    // opposite corner k. The sides, caps and scaling below all index by this layout.
    const int numSlabs = section.ComputeSlabCorners(orientation, p1, p2, e1, e2, 1.0f, corners);
    const bool perEnd = colors.PerEnd();
    for (int s = 0; s < numSlabs; ++s)
    {
        XJVector* c = corners[s];
        for (int k = 0; k < 4; ++k)
        {
            // The corners are computed at scale 1 and then scaled about the frame's point at their
            // own end, so the two end points stay put. With a scale of 0.5, a corner 4 units from
            // endA moves to 2 units from it.
            c[k] = frame.endA + (c[k] - frame.endA) * scale;
            c[k + 4] = frame.endB + (c[k + 4] - frame.endB) * scale;
        }
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k)
        {
            // Wraps round to close the slab: for k = 3 the neighbour is corner 0, giving the side
            // 3, 7, 4, 0.
            const int j = (k + 1) % 4;
            const XJVector n = FaceNormal(c[k], c[k + 4], c[j + 4]);
            glNormal3f(n.x, n.y, n.z);
            if (perEnd)
                colors.Emit(colorA);
            Vertex(c[k]);
            if (perEnd)
                colors.Emit(colorB);
            Vertex(c[k + 4]);
            // No new colour is needed here, since the previous vertex lies at the same end and GL
            // keeps the current colour. The fourth vertex goes back to the first end and so sends
            // colorA again.
            Vertex(c[j + 4]);
            if (perEnd)
                colors.Emit(colorA);
            Vertex(c[j]);
        }
        // The two end caps.
        XJVector n = FaceNormal(c[0], c[2], c[1]);
        glNormal3f(n.x, n.y, n.z);
        if (perEnd)
            colors.Emit(colorA);
        // Backwards, to match the 0, 2, 1 order its normal was taken from. The two caps face
        // opposite ways, so the other one runs forwards.
        for (int k = 3; k >= 0; --k)
            Vertex(c[k]);
        n = FaceNormal(c[4], c[5], c[6]);
        glNormal3f(n.x, n.y, n.z);
        if (perEnd)
            colors.Emit(colorB);
        for (int k = 4; k < 8; ++k)
            Vertex(c[k]);
        glEnd();
    }
    if (numSlabs > 0)
        return;
    XJBeamRoundBody body;
    // Fewer than three facets enclose no area, and zero would break the remainder in
    // DrawRoundBody.
    if (!section.GetRoundBody(orientation, p1, p2, e1, e2, 1.0f, body) || body.numFacets < 3)
        return;
    DrawRoundBody(body, scale, smooth, colors, colorA, colorB);
}

// Whether the segment can reach into the frustum widened by margin: not
// both ends beyond one plane.
bool SegmentTouches(const XJPartitionerPlanes& planes, const XJVector& a, const XJVector& b,
                    float margin)
{
    for (int i = 0; i < planes.GetNumPlanes(); ++i)
    {
        const XJPlane& p = planes.GetPlane(i).GetPlane();
        // The plane equation need not be normalised, so the margin is stretched by the length of
        // its normal. For a normal (0, 0, 2) and margin 3 the reach is 6; a point valued -5 lies
        // 2.5 units beyond the plane and still counts as touching.
        const float reach = margin * std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        if (p.Evaluate(a) < -reach && p.Evaluate(b) < -reach)
            return false;
    }
    return true;
}

// Open line primitives of the far beams.
class LineRun
{
  public:
    LineRun(XJDrawContext* dc, bool smoothLines) : m_dc(dc), m_smoothLines(smoothLines) {}
    ~LineRun() { Close(); }
    LineRun(const LineRun&) = delete;
    LineRun& operator=(const LineRun&) = delete;

    bool IsOpen() const { return m_open; }
    bool IsStrip() const { return m_strip; }
    int LastNode() const { return m_lastNode; }
    void Open(bool strip)
    {
        Close();
        if (m_smoothLines)
        {
            // Smooth lines are drawn unlit. The lighting state is remembered here, for Close() to
            // restore.
            m_lighting = m_dc->IsLighting();
            m_dc->SetLighting(false);
        }
        m_dc->SetLineSmooth(m_smoothLines);
        glBegin(strip ? GL_LINE_STRIP : GL_LINES);
        m_open = true;
        m_strip = strip;
    }
    void Close()
    {
        if (!m_open)
            return;
        // The primitive has to end before the lighting and smoothing states are touched.
        glEnd();
        if (m_smoothLines)
        {
            m_dc->SetLighting(m_lighting);
            m_dc->SetLineSmooth(false);
        }
        m_open = false;
        // Node indices are checked to be non-negative, so -1 can match no beam and a new strip
        // cannot be taken to continue the old one.
        m_lastNode = -1;
    }
    void SetLastNode(int node) { m_lastNode = node; }

  private:
    XJDrawContext* m_dc;
    bool m_smoothLines;
    bool m_open = false;
    bool m_strip = false;
    bool m_lighting = false;
    int m_lastNode = -1;
};

} // namespace XJPartBeamsImpl

// Each polygon is treated as a segment between its first two nodes and becomes a plain line if its
// element has no section, a swept solid if near enough, or else a far line gathered in a LineRun.
void XJPart::DrawElementExpansions(XJDrawContext* dc, const XJElementExpansionManager* manager,
                                   const XJViewSettings* viewSettings, XJColorLegend* legend)
{
    using namespace XJPartBeamsImpl;
    const XJDisplayNodes* display = GetDisplayNodes(nullptr);
    const XJNodes* nodes = display ? display->GetNodes() : nullptr;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!dc || !manager || !attributes || !nodes || !nodes->GetCoordinates() || !m_pPartIFS ||
        !m_pPartIFS->GetIFS() || m_pPartIFS->GetNumPolygonNodes() == 0)
        return;
    const XJVector* c = nodes->GetCoordinates();
    const int numNodes = nodes->GetNumNodes();

    BeamColors colors;
    colors.Take(*this, legend, *attributes);

    XJPartitionerPlanes planes;
    if (!dc->GetFrustumPlanes(&planes, true))
        return;
    // The largest bounding radius of all sections serves as one culling margin for every beam.
    float widest = 0.0f;
    for (int i = 0; i < manager->GetNumExpansions(true); ++i)
    {
        const XJBeamCrossSection* section = XJBeamCrossSection::Of(manager->GetExpansionByIndex(i));
        if (section && section->GetBoundingRadius() > widest)
            widest = section->GetBoundingRadius();
    }
    XJVector eye = dc->GetEyePosition();
    XJMatrix4 inverse;
    // The node coordinates are in the part's own space, so the eye is brought there before
    // distances and line normals are computed.
    if (HasInvertibleTransformation(inverse))
        eye.TransformPoint(inverse);

    const XJViewDrawSettings& ds = XJViewSettings::DrawSettingsOf(viewSettings);
    const bool smooth = dc->GetCachedState(XJDrawContext::kSmoothShading) == 1;
    const float scale = attributes->m_draw.m_fExpandScale;
    // Strips share their vertices, so only colours per node (or none) let
    // beams continue one: a corner colour would be lost at the joint.
    const bool stripLines = !colors.legend || colors.drawMapping == 0 || colors.drawMapping == 1;
    LineRun run(dc, ds.m_bSmoothLines);
    int previousElement = -1;

    for (int p = 0; p < m_pPartIFS->GetNumPolygons(); ++p)
    {
        const int count = m_pPartIFS->GetPolygonNodeCount(p);
        const int start = m_pPartIFS->GetPolygonStart(p);
        const int element = GetPolygonElement(p);
        const bool sameElement = element >= 0 && element == previousElement;
        // Updated before the checks that may skip the polygon, so the second segment of an element
        // is still recognised when the first one was not drawn.
        previousElement = element;
        if (count < 2 || start < 0 || start + count > m_pPartIFS->GetNumPolygonNodes())
            continue;
        // A polygon beyond the end of the flag array counts as unflagged.
        if (p < m_polygonFlags.GetNumItems() && (m_polygonFlags[p] & 0x0D))
            continue;
        const int* ends = m_pPartIFS->GetPolygonNodes(p);
        const int a = ends[0];
        const int b = ends[1];
        if (a < 0 || a >= numNodes || b < 0 || b >= numNodes)
            continue;
        // These stay 0 for mappings 0 and 2, where PerEnd() is false and they are not sent.
        int colorA = 0;
        int colorB = 0;
        if (colors.drawMapping == 1)
        {
            colorA = colors.IndexAt(a);
            colorB = colors.IndexAt(b);
        }
        else if (colors.drawMapping == 3)
        {
            // Mapping 3 indexes by position in the polygon node list, not by node number: a beam
            // whose start is 6 reads entries 6 and 7.
            colorA = colors.IndexAt(start);
            colorB = colors.IndexAt(start + 1);
        }
        const XJBeamCrossSection* section = XJBeamCrossSection::Of(manager->GetExpansion(element));
        if (!section)
        {
            // The line width may not change inside an open primitive, so the pending run ends
            // first.
            run.Close();
            dc->SetLineWidth(attributes->m_draw.m_iPolygonLineWidth);
            glBegin(GL_LINES);
            if (colors.PerEnd())
                colors.Emit(colorA);
            Vertex(c[a]);
            if (colors.PerEnd())
                colors.Emit(colorB);
            Vertex(c[b]);
            glEnd();
            continue;
        }
        bool full = !manager->GetDistanceLimit();
        if (!full)
        {
            // The distance at which the section's diameter shrinks to one pixel. Beams whose first
            // node is nearer are drawn in full; the comparison uses squares to avoid a root per
            // beam.
            const float limit = dc->GetDistanceForPixelSize(2.0f * section->GetBoundingRadius(), 1.0f);
            full = XJVector::DistanceSquared(eye, c[a]) < limit * limit;
        }
        if (full)
        {
            // A culled beam leaves an open run alone; the next far line still joins only if its
            // first node matches the last one sent.
            if (!SegmentTouches(planes, c[a], c[b], widest))
                continue;
            run.Close();
            if (colors.PerPolygon())
                colors.Emit(colors.IndexAt(p));
            // Offsets are stored per element along its nodes: the first segment takes entries 0
            // and 1, a following segment of the same element 1 and 2, so that both meet at the
            // shared middle entry.
            const int k = sameElement ? 1 : 0;
            const XJVector* orientation = manager->GetOrientation(element);
            const XJVector up = orientation ? *orientation : XJVector(0.0f, 0.0f, 1.0f);
            DrawSection(*section, up, c[a], c[b], *manager->GetEccentricity(element, k),
                        *manager->GetEccentricity(element, k + 1), scale, smooth, colors, colorA,
                        colorB);
            continue;
        }
        // Too far for the section: a line, continuing the strip when it can.
        const bool continues = run.IsOpen() && ((run.IsStrip() && run.LastNode() == a) ||
                                                !run.IsStrip());
        if (!continues)
            run.Open(stripLines);
        if (!ds.m_bSmoothLines)
        {
            XJVector d = c[b] - c[a];
            const XJVector toStart = c[a] - eye;
            // The double cross product gives the direction perpendicular to the line that leans
            // most towards the eye, so the line is lit as if facing the viewer. With d = (1, 0, 0)
            // and toStart = (0, 0, -5) it is (0, 0, 5), back at the eye.
            XJVector n = d.Cross(d.Cross(toStart));
            n.Normalize();
            glNormal3f(n.x, n.y, n.z);
        }
        if (colors.PerPolygon())
            colors.Emit(colors.IndexAt(p));
        // In a continued strip the first node is already there as the last vertex, so only the
        // second one is sent.
        if (!run.IsStrip() || run.LastNode() != a)
        {
            if (colors.PerEnd())
                colors.Emit(colorA);
            Vertex(c[a]);
        }
        if (colors.PerEnd())
            colors.Emit(colorB);
        Vertex(c[b]);
        run.SetLastNode(b);
    }
}

// ---------------------------------------------------------------------------
const XJElementExpansionManager* XJPart::ExpansionsToDraw() const
{
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    const XJDataFEMElements* elements = m_pDataPart ? m_pDataPart->GetElements() : nullptr;
    if (!attributes || !attributes->m_draw.m_bExpandElements || !elements)
        return nullptr;
    return elements->GetElementExpansionManager();
}

// False means that nothing was drawn here. All polygons are checked before the first is drawn, so
// a part with even one polygon that has not exactly two nodes is refused as a whole.
bool XJPart::DrawExpandedLineSet(XJDrawContext* dc, const XJElementExpansionManager* manager,
                                 const XJViewSettings* viewSettings, XJColorLegend* legend)
{
    if (!dc || !manager || !m_pPartIFS || !m_pPartIFS->GetIFS() ||
        m_pPartIFS->GetNumPolygons() == 0)
        return false;
    for (int p = 0; p < m_pPartIFS->GetNumPolygons(); ++p)
        if (m_pPartIFS->GetPolygonNodeCount(p) != 2)
            return false;
    DrawElementExpansions(dc, manager, viewSettings, legend);
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!attributes || !attributes->m_draw.m_bMesh || !manager->GetDrawOutline())
        return true;
    // The mesh lines of the solids: the same sweep in wireframe.
    const XJViewDrawSettings& ds = XJViewSettings::DrawSettingsOf(viewSettings);
    const bool lighting = dc->IsLighting();
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    dc->SetLighting(false);
    dc->SetColorMaterial(true);
    const unsigned char mesh[3] = {ds.m_meshColor.r, ds.m_meshColor.g, ds.m_meshColor.b};
    dc->SetColor3ub(mesh);
    const bool offset = ds.m_bPolygonOffset &&
                        dc->GetCachedState(XJDrawContext::kPolygonOffset) == 1;
    if (offset)
        dc->SetPolygonOffset(false);
    // Passing no legend keeps BeamColors from sending colours, so the mesh colour set above holds
    // for every edge.
    DrawElementExpansions(dc, manager, viewSettings, nullptr);
    if (offset)
        dc->SetPolygonOffset(true);
    // Lighting and polygon offset return to what they were, but colour material is left off and
    // the polygon mode at fill whatever they were before.
    dc->SetColorMaterial(false);
    dc->SetLighting(lighting);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    return true;
}

// Draws the two-node polygons that have a section and passes over the rest. Unlike
// DrawElementExpansions it does no frustum or distance test and has no line fallback, so each
// accepted beam is a full solid.
void XJPart::DrawExpandedPolygons(XJDrawContext* dc, const XJElementExpansionManager* manager,
                                  XJColorLegend* legend)
{
    using namespace XJPartBeamsImpl;
    const XJDisplayNodes* display = GetDisplayNodes(nullptr);
    const XJNodes* nodes = display ? display->GetNodes() : nullptr;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!dc || !manager || !attributes || !nodes || !nodes->GetCoordinates() || !m_pPartIFS ||
        !m_pPartIFS->GetIFS())
        return;
    const XJVector* c = nodes->GetCoordinates();
    const int numNodes = nodes->GetNumNodes();
    BeamColors colors;
    colors.Take(*this, legend, *attributes);
    const bool smooth = dc->GetCachedState(XJDrawContext::kSmoothShading) == 1;
    int previousElement = -1;
    for (int p = 0; p < m_pPartIFS->GetNumPolygons(); ++p)
    {
        const int element = GetPolygonElement(p);
        const bool sameElement = element >= 0 && element == previousElement;
        // Set ahead of the skip below, so that a hidden first segment still moves the next one on
        // to its own pair of offsets.
        previousElement = element;
        const int start = m_pPartIFS->GetPolygonStart(p);
        if (m_pPartIFS->GetPolygonNodeCount(p) != 2 || start < 0 ||
            start + 2 > m_pPartIFS->GetNumPolygonNodes() ||
            (p < m_polygonFlags.GetNumItems() && (m_polygonFlags[p] & 0x0D)))
            continue;
        const XJBeamCrossSection* section = XJBeamCrossSection::Of(manager->GetExpansion(element));
        const int* ends = m_pPartIFS->GetPolygonNodes(p);
        if (!section || ends[0] < 0 || ends[0] >= numNodes || ends[1] < 0 || ends[1] >= numNodes)
            continue;
        int colorA = 0;
        int colorB = 0;
        // DrawSection sends per-end colours itself, whereas a per-polygon colour is sent once here
        // and stays current for the whole solid.
        if (colors.drawMapping == 1)
        {
            colorA = colors.IndexAt(ends[0]);
            colorB = colors.IndexAt(ends[1]);
        }
        else if (colors.drawMapping == 3)
        {
            colorA = colors.IndexAt(start);
            colorB = colors.IndexAt(start + 1);
        }
        else if (colors.PerPolygon())
            colors.Emit(colors.IndexAt(p));
        const int k = sameElement ? 1 : 0;
        const XJVector* orientation = manager->GetOrientation(element);
        DrawSection(*section, orientation ? *orientation : XJVector(0.0f, 0.0f, 1.0f), c[ends[0]],
                    c[ends[1]], *manager->GetEccentricity(element, k),
                    *manager->GetEccentricity(element, k + 1), attributes->m_draw.m_fExpandScale,
                    smooth, colors, colorA, colorB);
    }
}
