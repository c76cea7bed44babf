// The arrows of a part's vector results: one per node, element, element
// node, element face, element face node, polygon or polygon node, placed
// by the result's mapping and drawn by the draw context's vector drawer.
#include "XJOPart.h"

#include "XJOAllocation.h"
#include "XJOColorLegend.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOElementTypes.h"
#include "XJOFrameSetAttributes.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOPartHost.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJOVectorDrawer.h"

#include <GL/gl.h>

#include <new>
#include <vector>

namespace XJPartVectorsImpl
{

// Running numbers of element faces and face nodes map back to their
// element; vectors come in increasing order, so each search goes on from
// the element the previous one found.
class ElementWalker
{
  public:
    // The flag fixes what k counts for the walker's whole life, whole faces or single face nodes,
    // so the draw loop keeps one walker of each kind.
    ElementWalker(const XJDataFEMElements* elements, bool faceNodes)
        : m_elements(elements), m_faceNodes(faceNodes)
    {
    }

    // The element holding running number k and k's offset inside it;
    // false past the last element.
    bool Find(int k, int* element, int* offset)
    {
        // Walkers are also built for node and polygon mappings, where the elements may be null.
        if (!m_elements)
            return false;
        // A number before the current element cannot be reached by walking forward, so the search
        // restarts. Both members must be reset together, since m_first belongs to m_element.
        if (k < m_first)
        {
            m_element = 0;
            m_first = 0;
        }
        const int n = m_elements->GetNumElements();
        // With elements of 6 and 4 faces, k = 7 is not below 6, so m_first becomes 6 and m_element
        // 1; then 7 < 10 gives element 1, offset 1.
        while (m_element < n)
        {
            const int count = CountOf(m_element);
            if (k < m_first + count)
            {
                *element = m_element;
                *offset = k - m_first;
                // The walker stays on the element it found, because the next k may lie in the same
                // one.
                return true;
            }
            m_first += count;
            ++m_element;
        }
        // Here m_element equals n and m_first is the total count, so a larger k fails at once
        // while a smaller one restarts the search.
        return false;
    }

  private:
    int CountOf(int e) const
    {
        // An element of invalid type takes up no running numbers. Find therefore never returns
        // one, and callers can look up the face table by the type of the element they get.
        if (!XJElementTypeIsValid(m_elements->GetElementType(e)))
            return 0;
        return m_faceNodes ? m_elements->GetNumFaceNodeValues(e)
                           : m_elements->GetNumElementFaces(e);
    }

    const XJDataFEMElements* m_elements;
    bool m_faceNodes;
    // m_first is the running number of the first face or face node of m_element, which is the sum
    // of the counts of all elements before it.
    int m_element = 0;
    int m_first = 0;
};

// The mean of some nodes of an element, by local node numbers.
bool MeanOfLocalNodes(const XJDataFEMElements& elements, int e, const uint8_t* local, int count,
                      const XJVector* c, int numNodes, XJVector& out)
{
    // Checked before any coordinate is read: the node numbers of the element index c directly, and
    // a count of 0 would divide by zero. On false, out is left as it was.
    if (count < 1 || !elements.AreElementNodesValid(e, numNodes))
        return false;
    const int* nodes = elements.GetElementNodes(e);
    XJVector sum(0.0f, 0.0f, 0.0f);
    // Two lookups lead to a coordinate: local number to node number, then node number to position.
    // Local nodes {0, 2} of an element with nodes {7, 8, 9} give the mean of c[7] and c[9].
    for (int j = 0; j < count; ++j)
        sum += c[nodes[local[j]]];
    out = sum / float(count);
    return true;
}

} // namespace XJPartVectorsImpl

// Runs through the part's vector results one by one: finds or makes a drawer, loads the settings
// into it, chooses the colours, then places and draws the items. A result that cannot be drawn is
// skipped and the rest still get their turn.
void XJPart::DrawVectorResults(XJDrawContext* dc, XJColorLegend* legend)
{
    using namespace XJPartVectorsImpl;
    const XJDisplayNodes* display = GetDisplayNodes(nullptr);
    const XJNodes* nodes = display ? display->GetNodes() : nullptr;
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    const XJFrameSet* frameSet = GetFrameSet();
    const XJPartHost& host = XJPartHost::Get();
    const XJFrameSetAttributes* frameSetAttributes = host.GetAttributes(frameSet);
    // This return comes before any draw state is changed, so nothing has to be restored on it.
    if (!dc || !nodes || !nodes->GetCoordinates() || !attributes || !frameSetAttributes)
        return;
    const XJVector* c = nodes->GetCoordinates();
    const int numNodes = nodes->GetNumNodes();

    XJMatrix4 inverse;
    const bool haveInverse = HasInvertibleTransformation(inverse);
    // The polygon offset and depth test are read before they are changed, because the end of the
    // method puts back what was on. Inside the result loop use continue, not return, or that
    // restoring is lost.
    const bool offset = dc->GetCachedState(XJDrawContext::kPolygonOffset) == 1;
    dc->SetPolygonOffset(false);
    const bool onTop = frameSetAttributes->m_bVectorsOnTop;
    const bool depth = dc->IsDepthTest();
    if (onTop)
        dc->SetDepthTest(false);

    const XJDataFEMElements* elements =
        m_pDataPart && m_pDataPart->GetElements() ? m_pDataPart->GetElements() : nullptr;
    const unsigned char* nodeTypes = m_pPartIFS ? m_pPartIFS->GetNodeTypes() : nullptr;
    const int numNodeTypes = m_pPartIFS ? m_pPartIFS->GetNumNodeTypes() : 0;

    for (int r = 0; r < GetNumVectorResults(); ++r)
    {
        const XJPartVectorResult* result = GetVectorResult(r);
        if (!result)
            continue;
        // Kind 10 with result 2 gives id 202, while kind 3 with result 2 gives 132 and is raised
        // to 199. Different results can thus arrive at one id and use the same drawer, so every
        // setting is loaded again for each result.
        int id = r + 10 * m_nPartKind + 100;
        if (id < 199)
            id = 199;
        auto* drawer =
            static_cast<XJVectorDrawer*>(dc->FindContextObject(id, XJVectorDrawer::kTypeId));
        // A drawer is made only when the context has none under this id; once added, later draws
        // find it there.
        if (!drawer)
        {
            drawer = new (std::nothrow) XJVectorDrawer(id, XJString::Format("VD_NORM_%d", id));
            if (!drawer || !dc->AddContextObject(drawer))
            {
                // Noted, so that the draw fails instead of showing no
                // vectors as if there were none.
                if (!drawer)
                    XJNoteAllocationFailure();
                delete drawer;
                continue;
            }
        }
        // Averaging overrides the result's own mapping. GetVectors then returns the own array if
        // the data is already per node, and the node averages otherwise.
        const bool nodeAverage = attributes->m_vectors.m_bVectorsNodeAverage;
        const int mapping = nodeAverage ? XJ_RM_PER_NODE : int(result->GetMapping());
        const XJVectorArray* vectors = result->GetVectors(XJResultMapping(mapping));
        if (!vectors || vectors->GetNumItems() == 0 || numNodes == 0)
            continue;
        const XJVectorSettings* settings = host.GetVectorSettings(frameSet, result->GetResultID());
        if (!settings || !settings->GetShowVectors())
            continue;
        const bool toLocal = haveInverse && !settings->GetLocalCoords();

        // The drawer is shared: a refused value must not leave the last
        // result's filter, clamp, scale or null points in force.
        drawer->SetFilter(settings->GetFilter() && drawer->SetFilterRange(settings->GetVisibleRange().min, settings->GetVisibleRange().max));
        drawer->SetClamp(settings->GetClamp() && drawer->SetClampRange(settings->GetClampRange().min, settings->GetClampRange().max));
        // The automatic factor replaces the product of the result's and the settings' factors
        // rather than joining it. Without it, a result factor of 2 and a settings factor of 0.5
        // give 1.
        if (!drawer->SetScaleFactor(settings->GetAutoScale()
                                        ? settings->GetAutoScaleFactor()
                                        : result->GetScaleFactor() * settings->GetScaleFactor()))
            drawer->SetScaleFactor(1.0f);
        drawer->SetDisplayOffset(settings->GetDisplayOffset());
        // The threshold is relative to the scene: a setting of 0.001 in a scene of size 50 becomes
        // 0.05.
        drawer->SetNullThreshold(settings->GetNullVectorThreshold() * dc->GetSceneSize());
        drawer->SetNullVectorPoints(settings->GetNullVectorPoints(),
                                         settings->GetNullVectorPointSize());
        settings->SetupVectorDrawer(attributes->m_vectors.m_bDrawArrowHeads, dc, drawer);

        // Colours: per item from the scalar result, else one colour.
        const uint16_t* nodeColors = nullptr;
        int numNodeColors = 0;
        const XJFloatArray* values = nullptr;
        if (settings->GetColorMode() == 1)
        {
            if (m_pScalarResult && mapping == XJ_RM_PER_NODE)
            {
                nodeColors = m_pScalarResult->GetNodeColorIndices();
                // The number of colour indices follows the scalar result's mapping: its own count
                // if it is per node, else the count of its node averages. The loop below uses it
                // as the bound for nodeColors.
                numNodeColors = m_pScalarResult->GetMapping() == XJ_RM_PER_NODE
                                    ? m_pScalarResult->GetNumResultColorIndices()
                                    : m_pScalarResult->GetNumNodeAverageColorIndices();
            }
            else if (m_pScalarResult && m_pScalarResult->GetDataPartResult() && legend)
                values = m_pScalarResult->GetDataPartResult()->GetValuesForMapping(
                    XJResultMapping(mapping));
            // Without usable colours per item, the whole result gets legend colour 0, or grey if
            // there is no legend. Values are only fetched when a legend exists, so testing them
            // alone is enough here.
            if ((!nodeColors || !legend) && !values)
            {
                nodeColors = nullptr;
                unsigned char grey[3] = {150, 150, 150};
                if (legend)
                {
                    XJColor u;
                    legend->GetColorOfIndex(0, &u);
                    grey[0] = u.r;
                    grey[1] = u.g;
                    grey[2] = u.b;
                }
                dc->SetColor3ub(grey);
            }
        }
        else
        {
            const XJColor& color = settings->GetColor();
            const unsigned char rgb[3] = {color.r, color.g, color.b};
            dc->SetColor3ub(rgb);
        }

        // The element cases in the switch below use elements without a null test, so such a result
        // must be dropped here when there are none.
        const bool elementMapping = mapping != XJ_RM_PER_NODE && mapping != XJ_RM_PER_POLYGON &&
                                    mapping != XJ_RM_PER_POLYGON_NODE;
        if (elementMapping && !elements)
            continue;
        if (!drawer->BeginDraw(dc, XJVectorDrawer::kChooseMode))
            continue;
        // Fresh walkers for each result, so that the search begins at element 0.
        ElementWalker faceWalker(elements, false);
        ElementWalker faceNodeWalker(elements, true);
        int count = vectors->GetNumItems();
        // The per-node case reads c[k] without a check of its own and relies on this limit.
        if (mapping == XJ_RM_PER_NODE && count > numNodes)
            count = numNodes;
        // A skip of 2 gives step 3 and draws items 0, 3, 6. A skip of -1 would give step 0 and a
        // loop that never ends, hence the lower limit of 1.
        int step = settings->GetDrawSkipBy() + 1;
        if (step <= 0)
            step = 1;
        int start = settings->GetDrawStartOffset();
        if (start < 0)
            start = 0;
        // Not null only if the part's IFS really holds a face set; the flag and polygon node
        // lookups below depend on that.
        const XJPartIFS* ifs =
            m_pPartIFS.Get() && m_pPartIFS->GetIFS() ? m_pPartIFS.Get() : nullptr;
        for (int k = start; k < count; k += step)
        {
            // Only two mappings are thinned out: nodes of type 0 and elements with the lowest flag
            // bit set are left out. Items beyond the end of the type or flag list are still drawn.
            if (settings->GetShowOnlyRefNodes())
            {
                if (mapping == XJ_RM_PER_NODE && nodeTypes && k < numNodeTypes &&
                    nodeTypes[k] == 0)
                    continue;
                if (mapping == XJ_RM_PER_ELEMENT && ifs && k < ifs->GetNumItemFlags() &&
                    (ifs->GetItemFlag(k) & 0x01))
                    continue;
            }
            // Works on a copy, so the drawer's transformation and the turn into local axes never
            // reach the stored vectors.
            XJVector v = (*vectors)[k];
            if (!drawer->TransformVector(v, &v))
                continue;
            XJVector position(0.0f, 0.0f, 0.0f);
            bool placed = true;
            switch (mapping)
            {
            case XJ_RM_PER_NODE:
                position = c[k];
                break;
            case XJ_RM_PER_ELEMENT:
                // The order matters: k must be a real element before its nodes are checked, and
                // the nodes must be valid before the centre is computed from them.
                placed = k < elements->GetNumElements() &&
                         elements->AreElementNodesValid(k, numNodes) &&
                         elements->GetElementCenter(k, *nodes, position);
                break;
            case XJ_RM_PER_ELEMENT_NODE:
            {
                // Element node vectors run parallel to the connectivity list, so k indexes it
                // directly and the entry is the node.
                const XJIntArray& connectivity = elements->GetConnectivity();
                placed = k < connectivity.GetNumItems() && connectivity[k] >= 0 &&
                         connectivity[k] < numNodes;
                if (placed)
                    position = c[connectivity[k]];
                break;
            }
            case XJ_RM_PER_ELEMENT_FACE:
            {
                int e = 0;
                int face = 0;
                // The running number becomes an element and a local face; the type's face table
                // then gives the local nodes whose mean is the face centre.
                placed = faceWalker.Find(k, &e, &face);
                if (placed)
                {
                    const XJElementTypeFace& f =
                        XJElementTypeFaces(elements->GetElementType(e))[face];
                    placed = MeanOfLocalNodes(*elements, e, f.nodes, f.numNodes, c, numNodes,
                                              position);
                }
                break;
            }
            case XJ_RM_PER_ELEMENT_FACE_NODE:
            {
                int e = 0;
                int rest = 0;
                placed = faceNodeWalker.Find(k, &e, &rest);
                if (placed)
                {
                    const int type = elements->GetElementType(e);
                    const XJElementTypeFace* faces = XJElementTypeFaces(type);
                    // Cleared because the offset may outlast the faces of the table, in which case
                    // no node is found and the item is skipped.
                    placed = false;
                    for (int f = 0; f < XJElementTypeNumFaces(type); ++f)
                    {
                        // Takes off the nodes of each face until the offset falls inside one. With
                        // faces of 4 nodes, an offset of 6 leaves 2 after the first face and so
                        // picks the third node of the second.
                        if (rest < faces[f].numNodes)
                        {
                            // With a count of 1 the mean is the node itself, and the node check
                            // comes with it.
                            placed = MeanOfLocalNodes(*elements, e, faces[f].nodes + rest, 1, c,
                                                      numNodes, position);
                            break;
                        }
                        rest -= faces[f].numNodes;
                    }
                }
                break;
            }
            case XJ_RM_PER_POLYGON:
                placed = GetPolygonCenter(position, k, true);
                break;
            case XJ_RM_PER_POLYGON_NODE:
            {
                placed = ifs && k < ifs->GetNumPolygonNodes();
                // The -1 makes an item without a polygon node fail the range test on the next
                // line.
                const int node = placed ? ifs->GetPolygonNodeIndices()[k] : -1;
                placed = node >= 0 && node < numNodes;
                if (placed)
                    position = c[node];
                break;
            }
            default:
                break;
            }
            if (!placed)
                continue;
            // Only the vector is turned by the inverse; the position already is a node coordinate
            // or a mean of them for most mappings and stays as it is.
            if (toLocal)
                v.TransformVector(inverse);
            if (nodeColors && legend)
            {
                XJColor color;
                // A node without a colour index gets colour 0 instead of reading past the list.
                legend->GetColorOfIndex(k < numNodeColors ? nodeColors[k] : 0, &color);
                glColor4ub(color.r, color.g, color.b, 255);
            }
            else if (values && legend)
            {
                XJColor color;
                // An item beyond the end of the scalar values is looked up as 3.4028235e38, so the
                // array is not read outside its bounds.
                legend->GetColorOfIndex(
                    legend->GetColorIndex(k < values->GetNumItems() ? (*values)[k] : 3.4028235e38f),
                    &color);
                glColor4ub(color.r, color.g, color.b, 255);
            }
            drawer->DrawVector(dc, position, v);
        }
        // Pairs with the BeginDraw that succeeded above; skipped items only leave the inner loop's
        // pass, so this is reached for each result begun.
        drawer->EndDraw(dc);
    }
    // The depth test comes back only if it was on before; a caller that had it off finds it off.
    if (onTop && depth)
        dc->SetDepthTest(true);
    if (offset)
        dc->SetPolygonOffset(true);
}
