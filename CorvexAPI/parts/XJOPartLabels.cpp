// Texts a part writes into the view: node and element labels, numbers of
// its scalar result and the values and arrows of its element results. A
// big model would bury the view in text, so each pass keeps to its share of
// the frame set's label budget: only labels in the frustum count, and when
// there are too many the nearest (or an even stride) are drawn.
#include "XJOPart.h"

#include "XJOColorLegend.h"
#include "XJODataElementResults.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"
#include "XJOElementTypes.h"
#include "XJOFrameSetAttributes.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOPartElementResult.h"
#include "XJOPartHost.h"
#include "XJOPartScalarResult.h"
#include "XJOPartitionerPlanes.h"
#include "XJOString.h"
#include "XJOViewDrawSettings.h"
#include "XJOViewSettings.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace XJPartLabelsImpl
{

// Results above this count as undefined and are skipped by the value passes. Corners without a
// value are filled with 3.4028235e38f, which lies above the limit, so they drop out through the
// same test.
const float kUndefinedLimit = 2.99e38f;
// Element-node numbers sit this far from their node toward the face centre.
const float kElementNodeInset = 0.42265f;

// Two limits for one pass over one part. A pass that stays within the draw count shows all its
// labels in view; beyond that, the sort count decides between sorting by distance and taking a
// stride.
struct Share
{
    // Most labels the sorted choice may write; below 1 the label passes write nothing, and that
    // check also guards the divisions by this number.
    int draw = 0;
    // Most in-view labels that are still sorted by distance before the pass falls back to a
    // stride.
    int sort = 0;
};

// The part's share of both frame-set limits: mine / total of the frame.
Share ShareOf(const XJPart& part, int mine, int (*count)(const XJPart&))
{
    // These defaults hold when the host has no attributes for the part's frame set.
    int drawLimit = 233;
    int sortLimit = 1000;
    const XJPartHost& host = XJPartHost::Get();
    const XJFrameSetAttributes* frameSetAttributes = host.GetAttributes(part.GetFrameSet());
    if (frameSetAttributes)
    {
        drawLimit = frameSetAttributes->m_iMaxNumLabelsToDraw;
        sortLimit = frameSetAttributes->m_iMaxNumLabelsToSort;
    }
    // The sum and the products below are 64-bit, because a limit times a node count can exceed the
    // range of int.
    long long total = 0;
    const XJFrame* frame = part.GetFrame();
    if (frame && count)
        for (int i = 0; i < host.GetNumParts(frame); ++i)
            if (host.GetPart(frame, i))
                total += count(*host.GetPart(frame, i));
    Share share;
    share.draw = drawLimit;
    share.sort = sortLimit;
    // With no count function, or a frame without countable items, the total stays 0 and the
    // undivided limits are returned. SlotShareOf relies on this.
    if (total > 0)
    {
        // The division rounds down. With a draw limit of 233, a part holding 100 of the frame's
        // 1000 nodes gets 23 labels, while one holding 4 of them gets 932 / 1000 = 0 and so no
        // labels.
        share.draw = int(static_cast<long long>(drawLimit) * mine / total);
        share.sort = int(static_cast<long long>(sortLimit) * mine / total);
    }
    return share;
}

int NodesOfPart(const XJPart& p)
{
    return p.GetNumNodes();
}
int ElementsOfPart(const XJPart& p)
{
    return p.GetNumElements();
}
int PolygonNodesOfPart(const XJPart& p)
{
    return p.GetNumPolygonNodes();
}

// Per part slot: the limit divided by the frame's slot count.
Share SlotShareOf(const XJPart& part)
{
    // The null count function makes ShareOf skip its sum, so the full frame-set limits come back
    // and are divided here by slots instead of by size.
    Share share = ShareOf(part, 0, nullptr);
    const XJFrame* frame = part.GetFrame();
    // Empty slots count too, unlike in ShareOf, which passes over null parts. Limits of 233 and
    // 1000 over 4 slots give 58 and 250.
    const int slots = frame ? XJPartHost::Get().GetNumParts(frame) : 0;
    if (slots > 0)
    {
        share.draw /= slots;
        share.sort /= slots;
    }
    return share;
}

// What a pass knows about the view: frustum planes in model coordinates,
// the eye in the part's own frame and the lift toward it.
struct ViewInfo
{
    XJPartitionerPlanes planes;
    // While this is false, Inside accepts any point, so a view without planes culls nothing.
    bool havePlanes = false;
    XJVector eye;
    // Added to a label's position when it is drawn. The frustum test and the distance sort use the
    // position without it.
    XJVector lift;

    bool Inside(const XJVector& p) const
    {
        return !havePlanes || planes.AcceptsPoint(p);
    }
};

void FillViewInfo(const XJPart& part, XJDrawContext* dc, const XJViewSettings* viewSettings,
                  ViewInfo& info)
{
    info.havePlanes = dc->GetFrustumPlanes(&info.planes, true);
    info.eye = dc->GetEyePosition();
    XJMatrix4 inverse;
    // The candidates are in the part's untransformed coordinates, so the eye must be brought there
    // before distances can be compared. Without an inverse it stays as the context gave it.
    if (part.HasInvertibleTransformation(inverse))
        info.eye.TransformPoint(inverse);
    const float factor = XJViewSettings::DrawSettingsOf(viewSettings).m_fVecAndLabelLiftFactor;
    dc->GetLiftVector(info.lift, factor);
}

// One considered item of a pass: where its label stands, whether that is
// in view, and the payload the pass uses to draw it.
struct Candidate
{
    XJVector position;
    bool inView = false;
    // The meaning depends on the pass: a node index, a polygon number, or an index into a list the
    // pass keeps beside the candidates.
    int item = 0;
};

// The budget rule. Returns indices into considered, in the order drawn.
std::vector<int> SelectByBudget(const std::vector<Candidate>& considered, const Share& share,
                                const XJVector& eye)
{
    std::vector<int> chosen;
    // Leaving here also keeps the stride below from dividing by zero.
    if (share.draw < 1)
        return chosen;
    std::vector<int> inView;
    for (int i = 0; i < int(considered.size()); ++i)
        if (considered[i].inView)
            inView.push_back(i);
    // Everything in view fits, so no sort is needed and the order of consideration is kept.
    if (int(inView.size()) <= share.draw)
        return inView;
    // Sorting would cost too much, so the choice goes by position in the list. The stride runs
    // over all considered items, including those out of view, so fewer labels than the share may
    // end up visible.
    if (int(inView.size()) > share.sort)
    {
        // Adding 1 keeps the number of picks within the draw share. For 5000 considered items and
        // a share of 233, k is 21 + 1 = 22, and indices 21, 43, 65 and so on give 227 picks.
        int k = int(considered.size()) / share.draw + 1;
        if (k <= 0)
            k = 1;
        for (int i = k - 1; i < int(considered.size()); i += k)
            chosen.push_back(i);
        return chosen;
    }
    std::vector<float> distances(inView.size());
    // Squared distances order the items just as true distances would and spare the square root.
    for (size_t i = 0; i < inView.size(); ++i)
        distances[i] = XJVector::DistanceSquared(considered[inView[i]].position, eye);
    // The sort moves positions within inView, not the candidates, so distances can still be looked
    // up by the same index.
    std::vector<int> order(inView.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Being stable, it keeps items at equal distance in their considered order, so ties do not
    // depend on the sort's internals.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return distances[a] < distances[b]; });
    // The index stays in range because this point is reached only with more items in view than the
    // draw share.
    for (int i = 0; i < share.draw; ++i)
        chosen.push_back(inView[order[i]]);
    return chosen;
}

const XJNodes* DrawnNodesOf(const XJPart& part)
{
    // A result that is not null has coordinates and at least one node, so the passes check just
    // the pointer before they read the coordinate array.
    const XJDisplayNodes* nodes = part.GetDisplayNodes(nullptr);
    const XJNodes* n = nodes ? nodes->GetNodes() : nullptr;
    return n && n->GetCoordinates() && n->GetNumNodes() > 0 ? n : nullptr;
}

const XJDataFEMElements* ElementsOf(const XJPart& part)
{
    // An element set with no elements is reported as null, which lets callers treat it like a
    // missing one.
    const XJDataFEMPart* data = part.GetDataFEMPart();
    const XJDataFEMElements* elements = data ? data->GetElements() : nullptr;
    return elements && elements->GetNumElements() > 0 ? elements : nullptr;
}

// The polygon's corners when its slice is sound and names drawn nodes.
const int* CornersOf(const XJPartIFS* ifs, int p, int numNodes, int* count)
{
    const int n = ifs->GetPolygonNodeCount(p);
    const int start = ifs->GetPolygonStart(p);
    // The whole slice must lie inside the face set's node list before its corners are read.
    if (n <= 0 || start < 0 || start + n > ifs->GetNumPolygonNodes())
        return nullptr;
    const int* nodes = ifs->GetPolygonNodes(p);
    // A single index outside the drawn nodes rejects the whole polygon, so callers may index the
    // coordinates with any returned corner. The count is written only on success.
    for (int k = 0; k < n; ++k)
        if (nodes[k] < 0 || nodes[k] >= numNodes)
            return nullptr;
    *count = n;
    return nodes;
}

// The element face a polygon shows; 255 (the whole element) when the face
// set records none.
int FaceOf(const XJPartIFS* ifs, int p)
{
    const int face = ifs->GetFaceNumber(p);
    return face < 0 ? 255 : face;
}

// The element gave no polygon: bit 0x01 of the face set's element flags.
bool ElementLeftOut(const XJPartIFS* ifs, int element)
{
    // An element beyond the flag array, or a part without a face set, counts as not left out, so
    // its results stay eligible.
    return ifs && ifs->GetIFS() && element >= 0 && element < ifs->GetNumItemFlags() &&
           (ifs->GetItemFlag(element) & 0x01) != 0;
}

float ShrinkFactorOf(const XJFrameSetPartAttributes* attributes)
{
    return attributes ? attributes->m_draw.m_fShrinkFactor : 0.0f;
}

bool Shrunken(const XJFrameSetPartAttributes* attributes)
{
    return attributes && attributes->m_draw.m_bShrunkenElements;
}

void SetWhite(XJDrawContext* dc)
{
    const unsigned char white[3] = {255, 255, 255};
    // Lighting goes off so that the text shows the plain colour set next rather than a shaded one.
    dc->SetLighting(false);
    dc->SetColor3ub(white);
}

// Where a value of an element-result item stands: as given, or from
// natural coordinates of the element (shrunken with the elements).
bool ElementResultPosition(const XJDataFEMElements* elements, const XJNodes* nodes, int element,
                           bool local, const XJVector& given,
                           const XJFrameSetPartAttributes* attributes, XJVector& out)
{
    // A position that is not local is taken over unchanged, without looking at the element; the
    // shrink setting does not affect it.
    if (!local)
    {
        out = given;
        return true;
    }
    // Natural coordinates mean something only within a sound element, so its number and its nodes
    // are checked before it is evaluated. On false the caller must skip the entry and not use the
    // output.
    if (!elements || element < 0 || element >= elements->GetNumElements() ||
        !elements->AreElementNodesValid(element, nodes->GetNumNodes()))
        return false;
    if (Shrunken(attributes))
        return elements->GetShrunkPosition(element, given, *nodes, out, ShrinkFactorOf(attributes));
    return elements->GetPositionAtNaturalCoordinates(element, given, *nodes, out);
}

bool InsidePositionBox(const XJDataPartElementResult& data, const XJVector& p)
{
    // Both ends are inclusive, and XJFloatEqual admits values that miss a limit by rounding. The
    // callers pass the position as stored in the item, so for local items the box is compared with
    // natural coordinates.
    auto within = [](float v, const XJFloatRange& r)
    { return (v > r.min || XJFloatEqual(v, r.min)) && (v < r.max || XJFloatEqual(v, r.max)); };
    return within(p.x, data.GetXRange()) && within(p.y, data.GetYRange()) &&
           within(p.z, data.GetZRange());
}

void DrawArrowLine(const XJVector& from, const XJVector& to)
{
    // Uses the current GL colour, line width and matrix, which the caller must have set
    // beforehand.
    glBegin(GL_LINES);
    glVertex3f(from.x, from.y, from.z);
    glVertex3f(to.x, to.y, to.z);
    glEnd();
}

// One element-result arrow by its type; s is the result's scale factor.
void DrawElementArrow(const XJVector& base, const XJVector& v, int type, float s, bool heads,
                      float headSize)
{
    // These types are centred on the base and get a head for both directions; the others start at
    // the base. With base x = 10, v = (4, 0, 0) and s = 0.5, the centred line runs from 9 to 11
    // and the other kind from 10 to 12.
    if (type == 101 || type == 102 || type == 104 || type == 105)
    {
        const XJVector a = base - v * (0.5f * s);
        const XJVector b = base + v * (0.5f * s);
        DrawArrowLine(a, b);
        if (heads)
        {
            XJDrawArrow(b, a, type, headSize);
            XJDrawArrow(a, b, type, headSize);
        }
        return;
    }
    const XJVector end = base + v * s;
    DrawArrowLine(base, end);
    // A type outside the handled ones still gets a head, drawn as type 1.
    if (heads)
        XJDrawArrow(base, end, (type == 1 || type == 2 || type == 4) ? type : 1, headSize);
}

} // namespace XJPartLabelsImpl

// ---------------------------------------------------------------------------
void XJPart::DrawNodeLabels(XJDrawContext* dc, bool referencedOnly, int labelType,
                            const XJViewSettings* viewSettings)
{
    using namespace XJPartLabelsImpl;
    const XJNodes* nodes = DrawnNodesOf(*this);
    const unsigned char* types = m_pPartIFS ? m_pPartIFS->GetNodeTypes() : nullptr;
    const int numTypes = m_pPartIFS ? m_pPartIFS->GetNumNodeTypes() : 0;
    // When only referenced nodes are wanted, the type array is needed to recognise them, so
    // without it nothing is drawn.
    if (!dc || labelType == 0 || !nodes || (referencedOnly && !types))
        return;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    SetWhite(dc);
    ViewInfo view;
    FillViewInfo(*this, dc, viewSettings, view);
    // The share is measured by all nodes of the part, even if referencedOnly later leaves some
    // out.
    const Share share = ShareOf(*this, GetNumNodes(), NodesOfPart);
    const XJVector* c = nodes->GetCoordinates();
    const int numNodes = nodes->GetNumNodes();
    std::vector<Candidate> considered;
    // Shrunken places are worked out polygon by polygon, so without a face set the plain node loop
    // is used even if shrinking is on.
    const bool shrunken = Shrunken(attributes) && m_pPartIFS && m_pPartIFS->GetIFS();
    if (!shrunken)
    {
        for (int i = 0; i < numNodes; ++i)
        {
            // A node past the end of the type array is treated as unreferenced; the bounds test
            // must come before the array is read.
            if (referencedOnly && (i >= numTypes || !(types[i] & 1)))
                continue;
            Candidate k;
            k.position = c[i];
            k.inView = view.Inside(c[i]);
            k.item = i;
            considered.push_back(k);
        }
        for (int i : SelectByBudget(considered, share, view.eye))
        {
            XJString text;
            GetNodeLabelText(considered[i].item, labelType, text);
            dc->AddText(text, considered[i].position + view.lift, nullptr);
        }
        return;
    }
    // Shrunken elements: each node once per polygon, at its shrunken place.
    std::vector<XJVector> places;
    // A node shared by four polygons becomes four candidates, and each of them counts toward the
    // budget. The nodes come from polygon corners here, so referencedOnly needs no test of its
    // own.
    for (int p = 0; p < m_pPartIFS->GetNumPolygons(); ++p)
    {
        int count = 0;
        const int* corners = CornersOf(m_pPartIFS.Get(), p, numNodes, &count);
        if (!corners)
            continue;
        for (int j = 0; j < count; ++j)
        {
            // A copy is moved, since the coordinate array belongs to the part's nodes and must
            // stay as it is.
            XJVector place = c[corners[j]];
            ShrinkTowardElementCenter(GetPolygonElement(p), &place, 1, ShrinkFactorOf(attributes));
            Candidate k;
            k.position = place;
            // Visibility is judged at the original node, while the distance sort and the label use
            // the shrunken place.
            k.inView = view.Inside(c[corners[j]]);
            k.item = corners[j];
            considered.push_back(k);
        }
    }
    for (int i : SelectByBudget(considered, share, view.eye))
    {
        XJString text;
        GetNodeLabelText(considered[i].item, labelType, text);
        dc->AddText(text, considered[i].position + view.lift, nullptr);
    }
}

void XJPart::DrawElementLabels(XJDrawContext* dc, int labelType,
                               const XJViewSettings* viewSettings)
{
    using namespace XJPartLabelsImpl;
    const XJDataFEMElements* elements = ElementsOf(*this);
    const XJNodes* nodes = DrawnNodesOf(*this);
    if (!dc || labelType == 0 || !m_pPartIFS || !m_pPartIFS->GetIFS() || !elements || !nodes ||
        m_pPartIFS->GetNumPolygons() == 0)
        return;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    SetWhite(dc);
    ViewInfo view;
    FillViewInfo(*this, dc, viewSettings, view);
    const Share share = ShareOf(*this, GetNumElements(), ElementsOfPart);
    const unsigned char hidden = GetHiddenPolygonMask();
    const float shrink = ShrinkFactorOf(attributes);
    // A null pointer asks for the unshrunken face centre. The pointer refers to the local above,
    // which lives as long as this function.
    const float* shrinkFactor = Shrunken(attributes) ? &shrink : nullptr;
    const int n = m_pPartIFS->GetNumPolygons();
    // Labels stand at the centre of the face each polygon shows.
    std::vector<Candidate> considered;
    // Runs parallel to considered: both get one entry per accepted polygon, so a chosen index fits
    // either list.
    std::vector<int> faces;
    for (int p = 0; p < n; ++p)
    {
        const int element = GetPolygonElement(p);
        // The element number is checked first because AreElementNodesValid must not be asked about
        // an element outside the set.
        if (!IsPolygonCounted(p, hidden, false) || element < 0 ||
            element >= elements->GetNumElements() ||
            !elements->AreElementNodesValid(element, nodes->GetNumNodes()))
            continue;
        const int face = FaceOf(m_pPartIFS.Get(), p);
        Candidate k;
        // A return of 0 means no centre could be formed, so the polygon gets no label and takes no
        // part in the budget.
        if (elements->GetElementFaceCenter(element, face, *nodes, k.position, shrinkFactor) == 0)
            continue;
        k.inView = view.Inside(k.position);
        k.item = p;
        considered.push_back(k);
        faces.push_back(face);
    }
    int inView = 0;
    for (const Candidate& k : considered)
        inView += k.inView ? 1 : 0;
    std::vector<int> chosen;
    // The sort limit alone selects the stride here; SelectByBudget first checks whether everything
    // in view fits the draw share.
    if (share.draw >= 1 && inView > share.sort)
    {
        // The stride runs over polygon numbers: 0, k, 2k ...
        const int k = n / share.draw + 1;
        // Skipped polygons keep their numbers, and no neighbour steps in for them. With 1000
        // polygons and a share of 23, k is 44, so polygons 0, 44, 88 up to 968 are asked for; if
        // 44 was skipped, its label is simply missing.
        for (int i = 0; i < int(considered.size()); ++i)
            if (considered[i].item % k == 0)
                chosen.push_back(i);
    }
    else
        chosen = SelectByBudget(considered, share, view.eye);
    for (int i : chosen)
    {
        XJString text;
        GetElementLabelText(GetPolygonElement(considered[i].item), faces[i], labelType, text);
        dc->AddText(text, considered[i].position + view.lift, nullptr);
    }
}

// ---------------------------------------------------------------------------
void XJPart::DrawNumericValues(XJDrawContext* dc, XJColorLegend* legend, bool referencedOnly,
                               const XJViewSettings* viewSettings)
{
    using namespace XJPartLabelsImpl;
    const XJDataPartScalarResult* data =
        m_pScalarResult ? m_pScalarResult->GetDataPartResult() : nullptr;
    const XJNodes* nodes = DrawnNodesOf(*this);
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!dc || !data || !nodes || !attributes || !data->GetValues())
        return;
    const XJFloatArray& values = *data->GetValues();
    const int mapping = data->GetMapping();

    // The scalar settings' filter decides which values are shown.
    bool filter = false;
    bool inverted = false;
    XJFloatRange visible;
    const XJFrameSet* frameSet = GetFrameSet();
    if (frameSet)
    {
        XJResultID id = m_pScalarResult->GetResultID();
        const XJScalarSettings* settings = XJPartHost::Get().GetScalarSettings(frameSet, id);
        if (settings)
        {
            // Either flag puts the visible range into force. Without settings the filter stays off
            // and all defined values pass.
            filter = settings->GetFilter() || settings->GetExtraFilter();
            inverted = settings->GetInvertedFiltering();
            visible = settings->GetVisibleRange();
        }
    }
    // The undefined test comes before the filter, otherwise an inverted filter would let undefined
    // values through. With an inverted range of 10 to 20, 15 is dropped and 25 is shown, but
    // 3.4e38 is still dropped.
    auto shown = [&](float v)
    {
        if (v > kUndefinedLimit)
            return false;
        if (!filter)
            return true;
        const bool inside = (v > visible.min || XJFloatEqual(v, visible.min)) &&
                            (v < visible.max || XJFloatEqual(v, visible.max));
        return inverted ? !inside : inside;
    };

    // Numbers take the fringe colour of their item when asked and known.
    int colorCount = 0;
    int drawMapping = 0;
    const uint16_t* colors = attributes->m_fringes.m_bNumericFringeColors && legend
                                 ? GetFringeDrawColors(&colorCount, &drawMapping)
                                 : nullptr;
    // The mapping passed in must match that of the colour array, or the index would address
    // another kind of item: 1 goes with nodes, 2 with polygons and 3 with polygon corners. On
    // success the result points into the caller's rgb buffer, which must therefore outlive the
    // AddNumber call; otherwise it is null.
    auto colorOf = [&](int wantMapping, int index, unsigned char* rgb) -> const unsigned char*
    {
        if (!colors || drawMapping != wantMapping || index < 0 || index >= colorCount)
            return nullptr;
        XJColor c;
        legend->GetColorOfIndex(colors[index], &c);
        rgb[0] = c.r;
        rgb[1] = c.g;
        rgb[2] = c.b;
        return rgb;
    };

    dc->SetLighting(false);
    ViewInfo view;
    FillViewInfo(*this, dc, viewSettings, view);
    const XJVector* c = nodes->GetCoordinates();
    const int numNodes = nodes->GetNumNodes();
    std::vector<Candidate> considered;

    if (mapping == XJ_RM_PER_NODE)
    {
        const unsigned char* types = m_pPartIFS ? m_pPartIFS->GetNodeTypes() : nullptr;
        const int numTypes = m_pPartIFS ? m_pPartIFS->GetNumNodeTypes() : 0;
        if (referencedOnly && !types)
            return;
        // Stops at the shorter of the two arrays, so a result with fewer values than nodes is not
        // read past its end.
        for (int i = 0; i < numNodes && i < values.GetNumItems(); ++i)
        {
            // Filtered values are removed before the budget is applied, so they do not use up
            // places that visible ones could take.
            if ((referencedOnly && (i >= numTypes || !(types[i] & 1))) || !shown(values[i]))
                continue;
            Candidate k;
            k.position = c[i];
            k.inView = view.Inside(c[i]);
            k.item = i;
            considered.push_back(k);
        }
        const Share share = ShareOf(*this, GetNumNodes(), NodesOfPart);
        for (int i : SelectByBudget(considered, share, view.eye))
        {
            unsigned char rgb[3];
            const int node = considered[i].item;
            dc->AddNumber(considered[i].position + view.lift, colorOf(1, node, rgb), values[node]);
        }
        return;
    }

    const XJDataFEMElements* elements = ElementsOf(*this);
    if (!m_pPartIFS || !m_pPartIFS->GetIFS() || !elements)
        return;
    const int numPolygons = m_pPartIFS->GetNumPolygons();
    const bool shrunken = Shrunken(attributes);
    const float shrink = ShrinkFactorOf(attributes);
    auto elementOk = [&](int e)
    {
        return e >= 0 && e < elements->GetNumElements() &&
               elements->AreElementNodesValid(e, numNodes);
    };

    if (mapping == XJ_RM_PER_ELEMENT)
    {
        // Faced elements: one number per element face, claimed by its
        // first drawn polygon.
        std::unordered_set<long long> claimed;
        // Set aside for the second half of this branch, which places them at the element centre
        // and chooses among them separately.
        std::vector<int> beamPolygons;
        for (int p = 0; p < numPolygons; ++p)
        {
            const int e = GetPolygonElement(p);
            if (!IsPolygonCounted(p, 0x0F, false) || !elementOk(e) || e >= values.GetNumItems() ||
                !shown(values[e]))
                continue;
            const int type = elements->GetElementType(e);
            if (type == XJET_Beam || type == XJET_Beam3 || type == XJET_Point)
            {
                beamPolygons.push_back(p);
                continue;
            }
            const int face = FaceOf(m_pPartIFS.Get(), p);
            // The key joins element and face in one number: element 3, face 2 gives 770. A face
            // split into several polygons thus yields one number. The multiplication is done in 64
            // bits so that large element numbers do not overflow.
            if (!claimed.insert(static_cast<long long>(e) * 256 + face).second)
                continue;
            Candidate k;
            if (elements->GetElementFaceCenter(e, face, *nodes, k.position) == 0)
                continue;
            k.inView = view.Inside(k.position);
            // The polygon is kept rather than the element, because the fringe colour is looked up
            // by polygon and the element can be found from it.
            k.item = p;
            considered.push_back(k);
        }
        // The faces and the beams each choose against this same share, so a part with both can
        // show up to two sets of numbers.
        const Share share = SlotShareOf(*this);
        for (int i : SelectByBudget(considered, share, view.eye))
        {
            unsigned char rgb[3];
            const int p = considered[i].item;
            dc->AddNumber(considered[i].position + view.lift, colorOf(2, p, rgb),
                          values[GetPolygonElement(p)]);
        }
        // Beams and points: at the element centre, every one a candidate;
        // past the sort share a stride without the + 1.
        if (beamPolygons.empty() || share.draw < 1)
            return;
        std::vector<Candidate> beams;
        for (int p : beamPolygons)
        {
            Candidate k;
            if (!elements->GetElementCenter(GetPolygonElement(p), *nodes, k.position))
                continue;
            // No frustum test is made for these, so the count compared with the sort share
            // includes those out of view.
            k.inView = true;
            k.item = p;
            beams.push_back(k);
        }
        std::vector<int> chosen;
        const int count = int(beams.size());
        if (count > share.sort)
        {
            // For 500 beams with a draw share of 58 and a sort share of 250, k is 8, and the
            // indices 0, 8, up to 496 give 63 numbers.
            int k = count / share.draw;
            // A count below the draw share but above the sort share divides to 0. A step of 0
            // would never end the loop, so 1 takes them all.
            if (k <= 0)
                k = 1;
            for (int i = 0; i < count; i += k)
                chosen.push_back(i);
        }
        else
            chosen = SelectByBudget(beams, share, view.eye);
        for (int i : chosen)
        {
            unsigned char rgb[3];
            const int p = beams[i].item;
            dc->AddNumber(beams[i].position + view.lift, colorOf(2, p, rgb),
                          values[GetPolygonElement(p)]);
        }
        return;
    }

    if (mapping != XJ_RM_PER_ELEMENT_NODE)
        return;
    // One item per defined corner value, or one per polygon whose corner
    // values all agree when the option asks for it.
    struct CornerLabel
    {
        XJVector position;
        float value;
        // Index into the face set's polygon-node list, the order in which per-corner fringe
        // colours are stored.
        int colorIndex;
    };
    // Labels grouped by polygon for the stride, while flat holds one candidate per label for the
    // sorted choice. Both are filled in the same order, which the pairing at the end depends on.
    std::vector<std::vector<CornerLabel>> perPolygon;
    // The place of each labelled polygon among the polygons not flagged.
    std::vector<int> ordinals;
    int unflagged = 0;
    int consideredItems = 0;
    int inViewItems = 0;
    std::vector<Candidate> flat;
    for (int p = 0; p < numPolygons; ++p)
    {
        const int e = GetPolygonElement(p);
        int count = 0;
        const int* corners = CornersOf(m_pPartIFS.Get(), p, numNodes, &count);
        if (!IsPolygonCounted(p, 0x0F, false))
            continue;
        // Counted before the checks that follow, so a polygon dropped further down still takes a
        // place and the stride does not shift with it.
        const int ordinal = unflagged++;
        if (!elementOk(e) || !corners)
            continue;
        const int face = FaceOf(m_pPartIFS.Get(), p);
        XJVector faceCentre;
        if (elements->GetElementFaceCenter(e, face, *nodes, faceCentre) == 0)
            continue;
        const int start = m_pPartIFS->GetPolygonStart(p);
        // A corner whose value position is out of range keeps this undefined filler. It is then
        // not shown and also keeps the polygon from being treated as uniform.
        std::vector<float> cornerValues(count, 3.4028235e38f);
        for (int j = 0; j < count; ++j)
        {
            const int position = GetPolygonNodeElementNode(p, j);
            if (position >= 0 && position < values.GetNumItems())
                cornerValues[j] = values[position];
        }
        std::vector<CornerLabel> labels;
        bool allEqual = attributes->m_fringes.m_bNumericValuesOption &&
                        cornerValues[0] <= kUndefinedLimit;
        // Each corner is compared with the first, not with its neighbour, so small steps cannot
        // add up around the polygon and still pass as equal.
        for (int j = 1; allEqual && j < count; ++j)
            allEqual = XJFloatEqual(cornerValues[j], cornerValues[0]);
        if (allEqual)
        {
            if (!shown(cornerValues[0]))
                continue;
            // One number at the face centre stands for all corners, so it takes the colour of the
            // first corner.
            labels.push_back(CornerLabel{faceCentre, cornerValues[0], start});
            Candidate k;
            k.position = faceCentre;
            k.inView = view.Inside(faceCentre);
            // The index this polygon's group will have once it is appended below; nothing may be
            // appended in between.
            k.item = int(perPolygon.size());
            flat.push_back(k);
        }
        else
        {
            for (int j = 0; j < count; ++j)
            {
                if (!shown(cornerValues[j]))
                    continue;
                const XJVector node = c[corners[j]];
                // Moves the number about 42 percent of the way to the face centre, so polygons
                // that meet at a node do not write over each other. With the node at 0 and the
                // centre at 10, it stands at 4.2265.
                const XJVector inset = node + (faceCentre - node) * kElementNodeInset;
                XJVector place = inset;
                if (shrunken)
                {
                    // Shrinking starts from the node itself, not from the inset point, so the
                    // number sits on the corner of the shrunken element.
                    place = node;
                    ShrinkTowardElementCenter(e, &place, 1, shrink);
                }
                labels.push_back(CornerLabel{place, cornerValues[j], start + j});
                Candidate k;
                k.position = place;
                // The inset point decides visibility even when the number is drawn at the shrunken
                // corner.
                k.inView = view.Inside(inset);
                k.item = int(perPolygon.size());
                flat.push_back(k);
            }
        }
        // A polygon without labels has added no candidates either, so leaving out its group keeps
        // the group indices in step.
        if (labels.empty())
            continue;
        perPolygon.push_back(labels);
        ordinals.push_back(ordinal);
        consideredItems += int(labels.size());
    }
    for (const Candidate& k : flat)
        inViewItems += k.inView ? 1 : 0;
    const Share share = ShareOf(*this, GetNumPolygonNodes(), PolygonNodesOfPart);
    auto emit = [&](const CornerLabel& label)
    {
        unsigned char rgb[3];
        dc->AddNumber(label.position + view.lift, colorOf(3, label.colorIndex, rgb), label.value);
    };
    // Must come before the stride, which divides by the draw share.
    if (share.draw < 1)
        return;
    if (inViewItems > share.sort)
    {
        // The stride counts polygons: every k-th has all its numbers.
        int k = consideredItems / share.draw + 1;
        if (k <= 0)
            k = 1;
        for (size_t i = 0; i < perPolygon.size(); ++i)
            if ((ordinals[i] + 1) % k == 0)
                for (const CornerLabel& label : perPolygon[i])
                    emit(label);
        return;
    }
    // Within the sort share: flat items, the nearest first.
    std::vector<const CornerLabel*> flatLabels;
    // Next unread label of each group. The n-th candidate of a polygon pairs with its n-th label,
    // and the pointers stay valid because the groups no longer change.
    std::vector<int> used(perPolygon.size(), 0);
    for (const Candidate& k : flat)
        flatLabels.push_back(&perPolygon[k.item][used[k.item]++]);
    for (int i : SelectByBudget(flat, share, view.eye))
        emit(*flatLabels[i]);
}

// ---------------------------------------------------------------------------
bool XJPart::DrawElementResults(XJDrawContext* dc, const XJViewSettings* viewSettings)
{
    using namespace XJPartLabelsImpl;
    const XJDataFEMElements* elements = ElementsOf(*this);
    const XJNodes* nodes = DrawnNodesOf(*this);
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!dc || !elements || !nodes || !attributes)
        return false;
    const Share share = ShareOf(*this, GetNumElements(), ElementsOfPart);
    // Leaves before any GL state is touched. A share of 0 suppresses the arrows as well as the
    // numbers, and still counts as success.
    if (share.draw < 1)
        return true;
    ViewInfo view;
    FillViewInfo(*this, dc, viewSettings, view);
    const XJFrameSet* frameSet = GetFrameSet();
    const XJFrameSetAttributes* frameSetAttributes = XJPartHost::Get().GetAttributes(frameSet);
    const bool onTop = frameSetAttributes && frameSetAttributes->m_bVectorsOnTop;
    dc->SetLineWidth(attributes->m_draw.m_iLineWidth);
    dc->SetPointSize(attributes->m_draw.m_iPointSize);
    dc->SetLighting(false);
    dc->SetColorMaterial(false);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Arrows are drawn from unlifted positions, so the lift is put into the matrix. The loop below
    // leaves a result only by continue, so the matching pop is reached.
    glTranslatef(view.lift.x, view.lift.y, view.lift.z);
    const int numPolygons = GetNumPolygons();
    const XJPartItemFilter& itemFilter = attributes->m_itemFilter;

    // The label share is not used up from one result to the next: each result chooses its numbers
    // against the full share.
    for (int r = 0; r < GetNumElementResults(); ++r)
    {
        const XJPartElementResult* result = GetElementResult(r);
        const XJDataPartElementResult* data = result ? result->GetDataPartResult() : nullptr;
        // Results mapped to elements need polygons to belong to; unmapped ones can be drawn
        // without them.
        if (!data || (data->GetMappedToElements() && numPolygons == 0))
            continue;
        const bool mapped = data->GetMappedToElements();

        if (data->GetNum1DItems() > 0 && attributes->m_fringes.m_bDrawNumericValues)
        {
            // Considered values grouped by item, for the stride case.
            std::vector<Candidate> considered;
            std::vector<float> numbers;
            std::vector<int> itemOf;
            for (int i = 0; i < data->GetNum1DItems(); ++i)
            {
                const XJDataElementResult1D* item = data->Get1DItem(i);
                // The item index doubles as the element number. An unmapped item with local
                // positions has no element to interpret them in, so it is skipped.
                if (!item || (mapped && ElementLeftOut(m_pPartIFS.Get(), i)) ||
                    (!mapped && item->GetLocalPositions()))
                    continue;
                for (int j = 0; j < item->GetNumEntries(); ++j)
                {
                    const float v = item->GetValue(j);
                    // The item filter works on the entry number within an item, so an excluded
                    // entry is missing from all items.
                    if (v > kUndefinedLimit || itemFilter.IsItemExcluded(j))
                        continue;
                    if (item->GetUseFilter() && !InsidePositionBox(*data, item->GetPosition(j)))
                        continue;
                    Candidate k;
                    if (!ElementResultPosition(elements, nodes, i, item->GetLocalPositions(),
                                               item->GetPosition(j), attributes, k.position))
                        continue;
                    k.inView = view.Inside(k.position);
                    // Equals the candidate's own index, since the three lists grow together;
                    // numbers and itemOf can be read with a chosen index.
                    k.item = int(numbers.size());
                    considered.push_back(k);
                    numbers.push_back(v);
                    itemOf.push_back(i);
                }
            }
            int inView = 0;
            for (const Candidate& k : considered)
                inView += k.inView ? 1 : 0;
            std::vector<int> chosen;
            // Both limits must be exceeded before the stride applies. The early return above has
            // already ensured that the draw share is not 0.
            if (inView > share.draw && inView > share.sort)
            {
                // Every k-th item with all its values.
                const int k = int(considered.size()) / share.draw + 1;
                int counted = 0;
                int last = -1;
                bool take = false;
                for (int i = 0; i < int(considered.size()); ++i)
                {
                    // Candidates of one item are adjacent, so a change of item number starts a new
                    // group. Items whose entries were all rejected are not counted. With 3000
                    // values and a share of 100, k is 31, so the 31st, 62nd and later groups are
                    // taken whole.
                    if (itemOf[i] != last)
                    {
                        last = itemOf[i];
                        ++counted;
                        take = counted % k == 0;
                    }
                    if (take)
                        chosen.push_back(i);
                }
            }
            else
                chosen = SelectByBudget(considered, share, view.eye);
            for (int i : chosen)
                dc->AddNumber(considered[i].position + view.lift, nullptr, numbers[i]);
        }

        // Arrows are not thinned by the label share or tested against the frustum; the filters in
        // the loop below decide which are drawn.
        if (data->GetNum3DItems() == 0 || !attributes->m_vectors.m_bDrawVectors)
            continue;
        XJVectorSettings* settings =
            frameSet ? XJPartHost::Get().GetVectorSettings(frameSet, result->GetResultID()) : nullptr;
        // The present state is remembered so that depth testing is switched back on only if it was
        // on before.
        const bool depth = dc->IsDepthTest();
        if (onTop)
            dc->SetDepthTest(false);
        // A common colour is set once before the loop; otherwise the colours come from the
        // entries.
        const bool perVector = !data->GetUseVectorColor();
        if (!perVector)
        {
            const XJColor& color = data->GetVectorColor();
            const unsigned char rgb[3] = {color.r, color.g, color.b};
            dc->SetColor3ub(rgb);
        }
        const bool heads = attributes->m_vectors.m_bDrawArrowHeads;
        // Without vector settings there is no arrow size, so the loop does not run, but the depth
        // test below is still restored.
        for (int i = 0; settings && i < data->GetNum3DItems(); ++i)
        {
            const XJDataElementResult3D* item = data->Get3DItem(i);
            if (!item || (mapped && ElementLeftOut(m_pPartIFS.Get(), i)) ||
                (!mapped && item->GetLocalPositions()))
                continue;
            for (int j = 0; j < item->GetNumEntries(); ++j)
            {
                const XJVector& v = item->GetVector(j);
                if (v.IsUndefined())
                    continue;
                if (item->GetUseFilter() && !InsidePositionBox(*data, item->GetPosition(j)))
                    continue;
                if (itemFilter.IsItemExcluded(j))
                    continue;
                XJVector base;
                if (!ElementResultPosition(elements, nodes, i, item->GetLocalPositions(),
                                           item->GetPosition(j), attributes, base))
                    continue;
                // An entry beyond the item's colour list keeps whatever colour was set last.
                if (perVector && j < item->GetNumColors())
                {
                    const XJColor& color = item->GetColor(j);
                    const unsigned char rgb[3] = {color.r, color.g, color.b};
                    dc->SetColor3ub(rgb);
                }
                // An entry without a recorded kind is drawn as type 1, the single-headed form that
                // starts at the base.
                const int type = j < item->GetNumKinds() ? item->GetKind(j) : 1;
                DrawElementArrow(base, v, type, result->GetScaleFactor(), heads,
                                 settings->GetArrowSize());
            }
        }
        if (onTop && depth)
            dc->SetDepthTest(true);
    }
    glPopMatrix();
    return true;
}
