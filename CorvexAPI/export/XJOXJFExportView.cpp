// What a view shows, written as the parts of its frames: each frame's
// surfaces as polygon elements (or its data-model parts), one geometry
// step where the parts change and one state record per frame, then the
// values the parts show, one step per frame.
#include "XJOXJFExport.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOElementTypes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPartDisplacements.h"
#include "XJOPartElementResult.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJOView.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFPositionResultBlocks.h"
#include "XJOXJFStateInfoBlock.h"
#include "XJOXJFStepBlocks.h"
#include "XJOXJFTransformationBlocks.h"
#include "XJOXJFVisibilityBlocks.h"

#include <memory>
#include <new>
#include <vector>

namespace XJOXJFExportViewImpl
{
// Parts an export writes: present, and visible when only those are asked.
bool PartExported(const XJFExportSettings& settings, const XJPart* part)
{
    // A null part is tested first because the frames' part lists are read by index and the callers
    // count only the parts that pass here. The geometry export and the result export both go by
    // this answer, so a change to it shifts the slots of both alike.
    if (!part)
        return false;
    const XJFrameSetPartAttributes* attributes = part->GetPartAttributes();
    // A part without attributes counts as visible, so visiblePartsOnly leaves out just the parts
    // whose attributes say they are hidden.
    return !settings.visiblePartsOnly || !attributes || attributes->m_draw.m_bVisible;
}

// An outline part is drawn as its feature edges, unless it draws vectors
// it has.
bool IsOutline(const XJPart& part)
{
    // Without attributes there is no draw style to read, and the part is written as surfaces.
    const XJFrameSetPartAttributes* attributes = part.GetPartAttributes();
    if (!attributes || attributes->m_draw.m_iDrawStyle != 3)
        return false;
    // Drawing vectors alone is not enough to lose the outline. With the vector flag on but no
    // vector result the part is still an outline; with one result or more it is written as a full
    // surface, so the values have polygons to go with.
    return !attributes->m_vectors.m_bDrawVectors || part.GetNumVectorResults() == 0;
}

// Whether every part F shows uses the face set and nodes P's part does.
bool SameGeometry(const XJFExportSettings& settings, const XJFrame& f, const XJFrame& p)
{
    // Parts are compared place by place, so a different number of parts already means a new
    // geometry step.
    if (f.GetNumParts() != p.GetNumParts())
        return false;
    for (int j = 0; j < f.GetNumParts(); ++j)
    {
        const XJPart* a = f.GetPart(j);
        // A part that is not written, or that has no display nodes, cannot make the geometry
        // differ and is passed over.
        if (!PartExported(settings, a) || !a->GetDisplayNodes())
            continue;
        const XJPart* b = p.GetPart(j);
        // The pointers are compared, not the contents. Equal data held in two objects therefore
        // counts as a change, which costs an extra geometry step but gives no wrong result.
        if (!b || a->GetPartIFS() != b->GetPartIFS() || a->GetDisplayNodes() != b->GetDisplayNodes())
            return false;
    }
    return true;
}

int PartIDOf(const XJPart& part)
{
    // The identity's part number is preferred; a negative one means there is none to use, and the
    // part's own ID stands in. The first-order and the ordinary polygon export both number their
    // element blocks this way.
    const int id = part.GetPartIdentity().partID;
    return id >= 0 ? id : part.GetID();
}

// Corner nodes first, then midside nodes, as the element types of six and
// eight nodes list them; a display polygon goes round its edge.
void AppendPolygon(XJIntArray& refs, const int* nodes, int count, const XJIntArray* nodeMap,
                   bool* ok)
{
    // A node outside the map, or any node when there is no map, goes through unchanged, so a null
    // nodeMap writes the indices as they are.
    auto map = [&](int node)
    { return nodeMap && node >= 0 && node < nodeMap->GetNumItems() ? (*nodeMap)[node] : node; };
    // A display polygon alternates corner and midside nodes. Six nodes a b c d e f are written as
    // a c e b d f: the even places first, then the odd ones. ReorderLikeElements must put values
    // in the same order.
    if (count == 6 || count == 8)
    {
        // Add stands before *ok in the condition, so it runs even after an earlier failure, while
        // *ok once false stays false. The caller can test it once at the end.
        for (int k = 0; k < count; k += 2)
            *ok = refs.Add(map(nodes[k])) && *ok;
        for (int k = 1; k < count; k += 2)
            *ok = refs.Add(map(nodes[k])) && *ok;
        return;
    }
    for (int k = 0; k < count; ++k)
        *ok = refs.Add(map(nodes[k])) && *ok;
}

// A polygon of a size no face kind holds (5, 7, more than 8 nodes, as cut
// surfaces make) is written as the fan of triangles from its first node.
bool SplitForExport(int count)
{
    // Counts of two or less are never split, even a count of zero, which also has no element type.
    // From three up the type table decides, so a size added to GetElementTypeForPolygonSize stops
    // being split here and in the value maps too.
    return count > 2 && XJFExport::GetElementTypeForPolygonSize(count) == XJET_Unknown;
}

// Values taken per written polygon (perNode false) or polygon node, given
// per polygon or polygon node of the polygons counts lists: a split
// polygon's value goes to each of its triangles, its nodes' values to the
// triangles' corners.
bool ExpandForSplitPolygons(const std::vector<int>& counts, bool perNode, XJIntArray& map)
{
    // With no polygon to split the map is already right and is left untouched, which spares the
    // copy in the usual case.
    bool split = false;
    for (int c : counts)
        split = split || SplitForExport(c);
    if (!split)
        return true;
    XJIntArray out;
    bool ok = true;
    int at = 0;
    for (int c : counts)
    {
        // Width is how many entries of the old map this polygon takes up: one for a value per
        // polygon, or one for each of its nodes.
        const int width = perNode ? c : 1;
        // A map shorter than the polygons call for ends the expansion here. The entries made so
        // far are kept and the rest of the map is dropped.
        if (at + width > map.GetNumItems())
            break;
        if (!SplitForExport(c))
            for (int k = 0; k < width; ++k)
                ok = out.Add(map[at + k]) && ok;
        else
            for (int t = 1; t + 1 < c; ++t)
            {
                // The corners follow the fan that WriteIndexedFaceSet writes. A pentagon with node
                // entries a b c d e becomes a b c, a c d, a d e, so 5 entries grow to 9; a single
                // entry per polygon is written 3 times.
                if (!perNode)
                    ok = out.Add(map[at]) && ok;
                else
                    ok = out.Add(map[at]) && out.Add(map[at + t]) && out.Add(map[at + t + 1]) && ok;
            }
        at += width;
    }
    if (!ok)
        return false;
    // The assignment reports no failure itself, so the sizes are compared afterwards to find out
    // whether the copy is complete.
    map = out;
    return map.GetNumItems() == out.GetNumItems();
}

// The values a part's polygon model writes per polygon or polygon node,
// given per visible polygon or its nodes; false when memory ran out.
bool ExpandForPartPolygons(const XJPart& part, bool perNode, XJIntArray& map)
{
    // A part without a face set has no polygons to split. Its map is left as it is, and that
    // counts as success.
    const XJPartIFS* ifs = part.GetPartIFS();
    if (!ifs || !ifs->GetIFS())
        return true;
    const unsigned char mask = part.GetHiddenPolygonMask();
    const XJUbyteArray& flags = part.GetPolygonFlags();
    try
    {
        // Only visible polygons are counted, by the same flag test as in WriteIndexedFaceSet. If
        // the two tests differed, each value after the first hidden polygon would land on the
        // wrong element. A polygon beyond the end of the flags is visible.
        std::vector<int> counts;
        for (int i = 0; i < ifs->GetNumPolygons(); ++i)
            if (i >= flags.GetNumItems() || (flags[i] & mask) == 0)
                counts.push_back(ifs->GetPolygonNodeCount(i));
        return ExpandForSplitPolygons(counts, perNode, map);
    }
    catch (const std::bad_alloc&)
    {
        // The vector reports lack of memory by throwing; the exporter works with return values, so
        // the exception stops here.
        return false;
    }
}
} // namespace XJOXJFExportViewImpl

// Writes one element block whose indices refer to the node block of the same ID. The nodeMap must
// be the one given to WriteNodes for that block, since it turns part nodes into the numbers
// written there. A null part means no polygon is hidden, and a null face set gives a block without
// elements.
bool XJFExport::WriteIndexedFaceSet(const XJPart* part, const XJPartIFS* faceSet, int partID,
                                    int blockID, const XJDataFEMPartInfo* partInfo,
                                    const XJIntArray* nodeMap, bool outline)
{
    using namespace XJOXJFExportViewImpl;
    const char* const kLoc = "XJFExport::WriteIndexedFaceSet";
    // The block is filled group by group in memory and goes to the file with the WriteBlock call
    // at the end, so an earlier failure writes nothing of it.
    XJFElementBlock block(&parser, blockID);
    if (partInfo)
        block.SetName(partInfo->GetName());
    block.SetNodeBlockID(blockID);
    block.SetNodeMapping(XJFElementBlock::kMapNodeIndices);
    block.SetPartID(partID);
    const XJIFS* ifs = faceSet ? faceSet->GetIFS() : nullptr;
    const int numPolygons = ifs ? ifs->GetNumPolygons() : 0;
    // Hidden polygons are left out as the part's index maps leave them out,
    // so that values written through those maps meet their elements.
    const unsigned char mask = part ? part->GetHiddenPolygonMask() : 0;
    // The flags pointer is null just when part is null, and the visible test checks part before it
    // uses the pointer.
    const XJUbyteArray* flags = part ? &part->GetPolygonFlags() : nullptr;
    auto visible = [&](int i)
    { return !part || i >= flags->GetNumItems() || ((*flags)[i] & mask) == 0; };
    // A run of one element type becomes one group.
    XJIntArray refs;
    // No run is open yet. The first polygon always differs from -1 and calls flush, which does
    // nothing while refs is empty.
    int runSize = -1;
    bool ok = true;
    // Closes the open run: its references become one group, and refs is emptied for the next run.
    // It reads runSize, so it must be called before runSize takes the size of the next polygon.
    auto flush = [&]()
    {
        if (refs.GetNumItems() == 0 || runSize <= 0)
            return true;
        std::unique_ptr<XJFElementGroup> group(new (std::nothrow) XJFElementGroup);
        if (!group)
            return false;
        // Twelve references in a run of size 3 make a group of 4 triangles. The division leaves no
        // remainder because a run holds polygons of one size.
        group->m_iType = GetElementTypeForPolygonSize(runSize);
        group->m_iNumElements = refs.GetNumItems() / runSize;
        group->m_connectivity = refs;
        // The size comparison finds a connectivity copy that ran out of memory. The group is
        // released to the block only after that, so a failed copy is still freed here.
        if (group->m_connectivity.GetNumItems() != refs.GetNumItems() ||
            !block.AddGroup(group.release()))
            return false;
        refs.SetSize(0);
        return true;
    };
    if (outline && numPolygons > 0)
    {
        // The feature edges (edge flag bit 2) as two-node beams.
        const unsigned char* edges =
            faceSet->GetNumEdgeTypes() >= faceSet->GetNumPolygonNodes() ? faceSet->GetEdgeTypes() : nullptr;
        // All edges share one run of size 2, which the flush after both branches turns into a
        // single beam group. If the face set has fewer edge types than polygon nodes, edges is
        // null and the block is written without beams.
        runSize = 2;
        for (int i = 0; edges && i < numPolygons; ++i)
        {
            if (!visible(i))
                continue;
            const int s = ifs->GetPolygonStart(i);
            const int c = ifs->GetPolygonNodeCount(i);
            const int* nodes = ifs->GetPolygonNodeIndices().GetData() + s;
            // The flag at place p belongs to the edge from node p to node p + 1. This loop stops
            // before the last node, whose edge leads back to the first and is handled below.
            for (int p = 0; p + 1 < c; ++p)
                if (edges[s + p] & 2)
                {
                    const int edge[2] = {nodes[p], nodes[p + 1]};
                    AppendPolygon(refs, edge, 2, nodeMap, &ok);
                }
            // The closing edge needs at least three nodes. In a polygon of two nodes it would be
            // the same edge again, written backwards.
            if (c > 2 && (edges[s + c - 1] & 2))
            {
                const int edge[2] = {nodes[c - 1], nodes[0]};
                AppendPolygon(refs, edge, 2, nodeMap, &ok);
            }
        }
    }
    else
        for (int i = 0; i < numPolygons; ++i)
        {
            if (!visible(i))
                continue;
            const int c = ifs->GetPolygonNodeCount(i);
            const int* nodes = ifs->GetPolygonNodeIndices().GetData() + ifs->GetPolygonStart(i);
            // A split polygon joins the run as triangles. Visible polygons of sizes 4, 4, 5, 3
            // give one group of 2 quads and one group of 4 triangles: three from the pentagon and
            // the triangle itself.
            const int size = SplitForExport(c) ? 3 : c;
            // The groups follow the polygon order and are not collected by type over the whole
            // part. Values are matched to elements by position, so sorting the polygons here would
            // put them out of step.
            if (size != runSize && !(ok && flush()))
                return SetAllocError(XJ_ERROR_LOCATION(kLoc));
            runSize = size;
            if (size == c)
                AppendPolygon(refs, nodes, c, nodeMap, &ok);
            else
                for (int t = 1; t + 1 < c; ++t)
                {
                    // Each triangle starts at the polygon's first node. ExpandForSplitPolygons
                    // repeats this pattern for the values, so both must change together.
                    const int triangle[3] = {nodes[0], nodes[t], nodes[t + 1]};
                    AppendPolygon(refs, triangle, 3, nodeMap, &ok);
                }
        }
    // The last run has no following polygon to close it, so it is closed here. This is also where
    // failures collected in ok since the last flush come out.
    if (!ok || !flush())
        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), block, kErrFileWrite);
    return true;
}

// The one table of sizes that can be written as a single element. Its XJET_Unknown answer is what
// SplitForExport takes as the sign to split, so geometry and value maps both depend on it.
int XJFExport::GetElementTypeForPolygonSize(int n)
{
    switch (n)
    {
    case 1:
        return XJET_Point;
    case 2:
        return XJET_Beam;
    case 3:
        return XJET_Triangle;
    case 4:
        return XJET_Quad;
    case 6:
        return XJET_Triangle6;
    case 8:
        return XJET_Quad8;
    default:
        return XJET_Unknown;
    }
}

namespace XJOXJFExportViewImpl
{
// The corner-node surface behind a drawn part: the corner face of every
// element face the part draws, and every faceless element it draws as a
// polygon of its ends. Per polygon node the part node and its place in
// the connectivity, per polygon the element; the geometry and the values
// of a first-order export both follow it.
struct FirstOrderSurface
{
    // Nodes per polygon. The start of a polygon in nodes and positions is the sum of the counts
    // before it.
    std::vector<int> counts;
    // Part node indices of all polygons, one polygon after another, not yet renumbered for the
    // file.
    std::vector<int> nodes;
    // Runs parallel to nodes: the index into the element connectivity where that node was found,
    // which is also where a value per element node is looked up.
    std::vector<int> positions;
    // Runs parallel to counts. An element with several used faces is listed once for each of them.
    std::vector<int> elements;
};

enum class FirstOrderBuild
{
    Built,
    // Kept apart from NoSetElements because the caller reports the two as different errors.
    OutOfMemory,
    NoSetElements
};

// The corner faces of every element face the part's face set holds, hidden
// or not: a filter hides polygons from the drawing, not faces from the
// model. Faceless elements have no face to go by and follow the set mode.
FirstOrderBuild BuildFirstOrderSurface(const XJPart& part, FirstOrderSurface& out)
{
    const XJDataFEMPart* data = part.GetDataFEMPart();
    const XJDataFEMElements* elements = data ? data->GetElements() : nullptr;
    const XJPartIFS* ifs = part.GetPartIFS();
    // Nothing to build from is not an error: the surface stays empty, and the caller goes on with
    // no polygons.
    if (!elements || !ifs || !ifs->GetIFS())
        return FirstOrderBuild::Built;
    const int numElements = elements->GetNumElements();
    const int numRefs = elements->GetConnectivity().GetNumItems();
    const XJFrame* frame = part.GetFrame();
    const XJFrameSet* frameSet = frame ? frame->GetFrameSet() : nullptr;
    const XJFrameGenerator* generator = frameSet ? frameSet->GetFrameGenerator() : nullptr;
    // Without a generator the mode is 0, so modes 1 and 2 imply that there is a generator, and the
    // calls on it below need no test of their own.
    const int setMode = generator ? generator->GetSetMode() : 0;
    XJUbyteArray setBytes;
    if ((setMode == 1 || setMode == 2) &&
        !generator->ComputeSetVisibility(setBytes, part.GetPartIdentity(), data))
        return FirstOrderBuild::NoSetElements;
    auto shownBySetMode = [&](int e)
    {
        if (setMode != 1 && setMode != 2)
            return true;
        // An element beyond the computed bytes has no flags set. It is then shown only if the
        // generator's wanted value is 0 as well.
        const unsigned char flags = e < setBytes.GetNumItems() ? setBytes[e] : 0;
        return (flags & generator->GetSetModeMask()) == generator->GetSetModeValue();
    };
    try
    {
        // Faces numbered per element from the element's first face.
        std::vector<int> firstFace(size_t(numElements) + 1, 0);
        // Running sums give each face of the part a slot of its own. Elements with 6, 4 and 0
        // faces give 0, 6, 10, 10, so face 2 of element 1 is slot 8. An element of invalid type
        // takes no slots.
        for (int e = 0; e < numElements; ++e)
        {
            const int type = elements->GetElementType(e);
            firstFace[size_t(e) + 1] =
                firstFace[size_t(e)] + (XJElementTypeIsValid(type) ? XJElementTypeNumFaces(type) : 0);
        }
        // Marking the faces first removes duplicates: a face that the display set holds as several
        // polygons is marked more than once but written as one corner face.
        std::vector<char> faceUsed(size_t(firstFace.back()), 0);
        for (int i = 0; i < ifs->GetNumPolygons(); ++i)
        {
            // The polygon's ID is used as an element index, so polygons whose ID lies outside the
            // elements are passed over.
            const int e = ifs->GetPolygonID(i);
            if (e < 0 || e >= numElements)
                continue;
            const int face = ifs->GetFaceNumber(i);
            // The bound is the first slot of the next element. Without it, a face number too high
            // for its element would mark a face of its neighbour. Face number 255 is not taken as
            // a face.
            if (face >= 0 && face != 255 && firstFace[size_t(e)] + face < firstFace[size_t(e) + 1])
                faceUsed[size_t(firstFace[size_t(e)] + face)] = 1;
        }
        // The surface comes out in element order, and by face number within an element, whatever
        // the order of the display polygons. Geometry and values each call this function anew and
        // match because the order depends only on the part.
        for (int e = 0; e < numElements; ++e)
        {
            const int type = elements->GetElementType(e);
            if (!XJElementTypeIsValid(type) || type == XJET_Unknown || type == XJET_NULL)
                continue;
            const int start = elements->GetStartIndex(e);
            // An element whose nodes would run past the end of the connectivity is left out as a
            // whole, so the local node numbers used below stay inside the array.
            if (start < 0 || start + XJElementTypeNumNodes(type) > numRefs)
                continue;
            const int* connectivity = elements->GetConnectivity().GetData() + start;
            // Appends one polygon to all four arrays at once, which keeps them in step. For an
            // element starting at 20, local node 3 gives the node at connectivity[20 + 3] and the
            // position 23.
            auto add = [&](const uint8_t* local, int count)
            {
                out.counts.push_back(count);
                out.elements.push_back(e);
                for (int k = 0; k < count; ++k)
                {
                    out.nodes.push_back(connectivity[local[k]]);
                    out.positions.push_back(start + local[k]);
                }
            };
            const int numFaces = XJElementTypeNumFaces(type);
            if (numFaces > 0)
            {
                const XJElementTypeFace* faces = XJElementTypeCornerFaces(type);
                // Only faces marked above are added, so faces between elements that the display
                // set does not hold stay out of the surface.
                for (int f = 0; faces && f < numFaces; ++f)
                    if (faceUsed[size_t(firstFace[size_t(e)] + f)])
                        add(faces[f].nodes, faces[f].numNodes);
            }
            else if (shownBySetMode(e))
            {
                // The ends of this beam are its local nodes 0 and 2; node 1 is left out, as only
                // end nodes belong in a first-order export. Other faceless types give their first
                // polygon.
                static const uint8_t kBeamEnds[2] = {0, 2};
                if (type == XJET_Beam3)
                    add(kBeamEnds, 2);
                else if (XJElementTypeNumPolygons(type) > 0)
                    add(XJElementTypePolygons(type)[0].nodes,
                        XJElementTypePolygons(type)[0].numNodes);
            }
        }
    }
    catch (const std::bad_alloc&)
    {
        return FirstOrderBuild::OutOfMemory;
    }
    return FirstOrderBuild::Built;
}

// The surface, or the exporter's error for why there is none.
bool FirstOrderSurfaceBuilt(XJFExport& exporter, const XJPart& part, FirstOrderSurface& surface,
                            const char* location)
{
    // The switch names each outcome and has no default. Failures set the matching error on the
    // exporter, so callers just return false.
    switch (BuildFirstOrderSurface(part, surface))
    {
    case FirstOrderBuild::Built:
        return true;
    case FirstOrderBuild::OutOfMemory:
        return exporter.SetAllocError(XJ_ERROR_LOCATION(location));
    case FirstOrderBuild::NoSetElements:
        break;
    }
    return exporter.SetError(XJ_ERROR_LOCATION(location), kErrInconsistentData,
                             "Cannot find the elements of the visible sets for part %d",
                             part.GetPartIdentity().partID);
}
} // namespace XJOXJFExportViewImpl

// Writes a node block and an element block of the same ID from the corner-node surface. The face
// set built here has its own polygon order, so the part's hidden-polygon flags do not fit it; that
// is why WriteIndexedFaceSet is called with a null part.
bool XJFExport::ExportFirstOrderPolys(const XJPart& part, const XJDataFEMPartInfo* partInfo,
                                      int blockID)
{
    using namespace XJOXJFExportViewImpl;
    const char* const kLoc = "XJFExport::ExportFirstOrderPolys";
    const XJDataFEMPart* data = part.GetDataFEMPart();
    if (!data || !data->GetElements())
        return false;
    FirstOrderSurface surface;
    if (!FirstOrderSurfaceBuilt(*this, part, surface, kLoc))
        return false;
    // The nodes the surface uses, in ascending order, renumbered from 0.
    const XJNodes* nodes = XJDisplayNodes::GetNodes(part.GetDisplayNodes());
    const int numNodes = nodes ? nodes->GetNumNodes() : 0;
    // Serves both as the choice of nodes and as their new numbers: -1 for unused, 0 as a mark for
    // used, then the final number. With 6 nodes and a surface using 5, 2 and 4, it ends as -1, -1,
    // 0, -1, 1, 2.
    XJIntArray subset;
    if (!subset.SetSize(numNodes, -1, true))
        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
    subset.Fill(-1);
    // Node references outside the display nodes are not marked, which keeps the writes inside the
    // array.
    for (int node : surface.nodes)
        if (node >= 0 && node < numNodes)
            subset[node] = 0;
    // Numbers are given in ascending node order, not in the order the surface meets them. The
    // per-node map of GetFirstOrderResultMapping lists the nodes in that order too.
    int next = 0;
    for (int i = 0; i < numNodes; ++i)
        if (subset[i] >= 0)
            subset[i] = next++;
    XJRef<XJPartIFS> faces(XJPartIFS::Create());
    if (!faces)
        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
    size_t at = 0;
    for (size_t p = 0; p < surface.counts.size(); ++p)
    {
        const int count = surface.counts[p];
        // The element index goes in as the polygon's ID, as in the display face sets.
        if (!faces->AddGrowPolygon(surface.nodes.data() + at, (unsigned char)count,
                                   surface.elements[p]))
            return SetAllocError(XJ_ERROR_LOCATION(kLoc));
        at += size_t(count);
    }
    faces->ComputeNumNodesPerPolygon();
    // A part that draws nothing still gets its (empty) blocks: the
    // geometry step names them.
    return WriteNodes(nodes, blockID, &subset) &&
           WriteIndexedFaceSet(nullptr, faces.Get(), PartIDOf(part), blockID, partInfo, &subset,
                               false);
}

// Fills map with the source index of each value, in the order ExportFirstOrderPolys writes nodes
// and elements. It rebuilds the surface to do so, so the part must be in the same state, set mode
// included, as when its geometry was written.
bool XJFExport::GetFirstOrderResultMapping(const XJPart& part, int mapping, XJIntArray& map)
{
    using namespace XJOXJFExportViewImpl;
    const char* const kLoc = "XJFExport::GetFirstOrderResultMapping";
    // The cases below append to the map, so entries left from an earlier use would shift all
    // values.
    map.SetSize(0);
    FirstOrderSurface surface;
    if (!FirstOrderSurfaceBuilt(*this, part, surface, kLoc))
        return false;
    bool ok = true;
    switch (mapping)
    {
    case XJ_RM_PER_NODE:
    {
        const XJNodes* nodes = XJDisplayNodes::GetNodes(part.GetDisplayNodes());
        const int numNodes = nodes ? nodes->GetNumNodes() : 0;
        std::vector<char> used(size_t(numNodes), 0);
        // A surface using nodes 5, 2 and 4 gives the map 2, 4, 5: the value for new node 0 is
        // taken from old node 2, and so on.
        for (int node : surface.nodes)
            if (node >= 0 && node < numNodes)
                used[size_t(node)] = 1;
        for (int i = 0; i < numNodes && ok; ++i)
            if (used[size_t(i)])
                ok = map.Add(i);
        break;
    }
    case XJ_RM_PER_ELEMENT:
        // One entry per polygon, so an element with three used faces has its value written three
        // times, once for each written face.
        for (size_t p = 0; p < surface.elements.size() && ok; ++p)
            ok = map.Add(surface.elements[p]);
        ok = ok && ExpandForSplitPolygons(surface.counts, false, map);
        break;
    case XJ_RM_PER_ELEMENT_NODE:
        // Entries are places in the connectivity, so two elements that share a node keep their
        // separate values there.
        for (size_t k = 0; k < surface.positions.size() && ok; ++k)
            ok = map.Add(surface.positions[k]);
        ok = ok && ExpandForSplitPolygons(surface.counts, true, map);
        break;
    default:
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrNotImplemented,
                        "Export with \"Export using first order nodes only\" is only supported "
                        "for the following result mappings:\nPer node, per element and per "
                        "element node");
    }
    return ok || SetAllocError(XJ_ERROR_LOCATION(kLoc));
}

// Writes the geometry of each frame and records in viewPartBlockIDs which block each exported part
// went to. ExportPolygonModelResults reads that table, so it has to run after this, with the same
// view, settings and polygonModel.
bool XJFExport::ExportViewGeometry(XJView* view, bool polygonModel, XJProgress* progress)
{
    using namespace XJOXJFExportViewImpl;
    const char* const kLoc = "XJFExport::ExportViewGeometry";
    XJProgress::SetPercent(progress, 0);
    if (!geometryBlock)
        geometryBlock.reset(new (std::nothrow) XJFCorvexGeometryBlock(&parser, 1));
    // The state block is asked for here so that the loop below can use stateInfoBlock without
    // testing it for each frame.
    if (!geometryBlock || !GetStateInfoBlock())
        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
    const int n = GetNumExportFrames(view);
    try
    {
        // One list per frame, also for frames that are skipped, so that the index stays the frame
        // index. The table is sized once before the loop because previousIDs points into it and a
        // later resize would leave that pointer dangling.
        viewPartBlockIDs.assign(size_t(n > 0 ? n : 0), std::vector<int>());
    }
    catch (const std::bad_alloc&)
    {
        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
    }
    // Counted in a local and stored back at the end, so nextItemID does not move when the export
    // fails halfway.
    int itemID = nextItemID;
    const XJFrame* previous = nullptr;
    const std::vector<int>* previousIDs = nullptr;
    // Step numbers start at 1 and frame indices at 0. The result steps use f + 1 to arrive at the
    // same numbers.
    for (int k = 1; k <= n; ++k)
    {
        const XJFrame* frame = GetExportFrame(view, k - 1);
        XJFrameSet* frameSet = frame ? frame->GetFrameSet() : nullptr;
        XJDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
        // A frame of no database has no model to write.
        if (!database)
            continue;
        const XJDatabaseMetaData* meta = database->GetMetaData();
        std::vector<int>& blockIDs = viewPartBlockIDs[size_t(k - 1)];
        // An unchanged frame takes over the block IDs of the frame before and adds no geometry
        // step. If the parts change at frame 3 of 4, there are geometry steps 1 and 3, and frame 4
        // shares the blocks of frame 3.
        if (previous && SameGeometry(settings, *frame, *previous))
            blockIDs = *previousIDs;
        else
        {
            std::unique_ptr<XJFGeometryStep> step;
            for (int j = 0; j < frame->GetNumParts(); ++j)
            {
                const XJPart* part = frame->GetPart(j);
                if (!PartExported(settings, part))
                    continue;
                const bool outline = IsOutline(*part);
                const XJIdQuad& identity = part->GetPartIdentity();
                const XJDataFEMPartInfo* partInfo =
                    meta ? meta->FindPartInfo(XJPartKey(identity.geometryID, identity.partID))
                         : nullptr;
                const XJDataFEMPart* data = part->GetDataFEMPart();
                // The step is made with the first exported part, so a frame that shows none adds
                // no empty step.
                if (!step)
                {
                    step.reset(new (std::nothrow) XJFGeometryStep);
                    if (!step)
                        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
                    step->m_iStepNumber = k;
                }
                // One entry per exported part, pushed before it is known whether the part has
                // anything to write. The result export counts parts in the same way, so a missing
                // entry would tie later parts to the wrong blocks.
                blockIDs.push_back(itemID);
                // Outline parts take the branch below even with firstOrderNodesOnly, since they
                // are written as edges of the display face set and not as corner faces.
                if (polygonModel && settings.firstOrderNodesOnly && !outline)
                {
                    if (!ExportFirstOrderPolys(*part, partInfo, itemID))
                        return false;
                    if (!step->m_elementBlockIDs.Add(itemID))
                        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
                }
                else if (polygonModel)
                {
                    // One map serves both blocks: it chooses the nodes to write and gives the
                    // numbers the elements refer to them by. For an outline it is asked for in its
                    // outline form.
                    XJIntArray nodeMap;
                    if (!part->GetPartNodeToPolygonNodeMapping(nodeMap, outline))
                        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
                    if (!WriteNodes(XJDisplayNodes::GetNodes(part->GetDisplayNodes()), itemID,
                                    &nodeMap) ||
                        !WriteIndexedFaceSet(part, part->GetPartIFS(), PartIDOf(*part), itemID,
                                             partInfo, &nodeMap, outline))
                        return false;
                    if (!step->m_elementBlockIDs.Add(itemID))
                        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
                }
                else if (data)
                {
                    if (!WriteNodes(data->GetNodes(), itemID))
                        return PushError(XJ_ERROR_LOCATION(kLoc), kErrXJFExport,
                                         "Error writing nodes to XJF file");
                    // A part with neither elements nor a face set still takes this branch. Only a
                    // part that has a face set and no elements goes out as a face set, and the
                    // result export repeats that test to name the right kind of block.
                    if (data->GetElements() || !data->GetIFS())
                    {
                        if (!step->m_elementBlockIDs.Add(itemID))
                            return SetAllocError(XJ_ERROR_LOCATION(kLoc));
                        if (!WriteElements(data, itemID, partInfo))
                            return PushError(XJ_ERROR_LOCATION(kLoc), kErrXJFExport,
                                             "Error writing elements to XJF file");
                        if (settings.exportElementProperties &&
                            !WriteElementProperties(data, itemID))
                            return PushError(XJ_ERROR_LOCATION(kLoc), kErrXJFExport,
                                             "Error writing element properties to XJF file");
                    }
                    else
                    {
                        if (!step->m_ifsBlockIDs.Add(itemID))
                            return SetAllocError(XJ_ERROR_LOCATION(kLoc));
                        if (!WriteIndexedFaceSet(data->GetIFS(), data->GetID(), itemID, partInfo))
                            return PushError(XJ_ERROR_LOCATION(kLoc), kErrXJFExport,
                                             "Error writing indexed face set to XJF file");
                    }
                }
                else
                {
                    // A display part with no data-model part behind it has
                    // nothing of its own to write; its slot stays counted.
                    blockIDs.back() = -1;
                    // The ID was not used, so the increment below is skipped and the next part
                    // takes it.
                    continue;
                }
                ++itemID;
            }
            if (step)
            {
                // The step stays owned here until the block has accepted it, so a failed AddStep
                // does not leak it.
                if (!geometryBlock->AddStep(step.get()))
                    return SetAllocError(XJ_ERROR_LOCATION(kLoc));
                step.release();
            }
        }
        // Set for each frame with a database, also when its geometry was reused, so the next
        // comparison is with the frame just before. Frames skipped for lack of a database leave it
        // alone.
        previous = frame;
        previousIDs = &blockIDs;

        std::unique_ptr<XJFStateInfoItem> item(new (std::nothrow) XJFStateInfoItem);
        if (!item)
            return SetAllocError(XJ_ERROR_LOCATION(kLoc));
        const int stateID = frame->GetFrameID();
        // Two frames of one state (two frame sets) must stay apart.
        item->m_iStateID = stateID < 0 || stateInfoBlock->FindState(stateID)
                               ? stateInfoBlock->GetFreeStateID()
                               : stateID;
        item->m_iStep = k;
        // The lookup uses the frame's own state ID, even if the item was given a free one above,
        // so a second frame of the same state still gets its name and reference value.
        if (const XJDataStateInfo* entry = meta ? meta->m_apStateInfo.FindByID(stateID) : nullptr)
        {
            item->m_sName = entry->m_sName;
            item->m_fRefValue = entry->m_fReferenceValue;
            item->m_iRefType = entry->m_refType;
            item->m_bGroup = entry->m_bGroup;
            // The parent is cleared whatever the database says.
            item->m_iParentID = -1;
        }
        if (!stateInfoBlock->AddState(item.get()))
            return SetAllocError(XJ_ERROR_LOCATION(kLoc));
        item.release();
        XJProgress::SetStep(progress, k - 1, n);
    }
    // Reached only when all frames were written; the next export into this file goes on from the
    // first unused ID.
    nextItemID = itemID;
    XJProgress::SetPercent(progress, 100);
    return true;
}

namespace XJOXJFExportViewImpl
{
// The element form writes six- and eight-node polygons corners first;
// values per element node must take the same order, polygon by polygon.
void ReorderLikeElements(const XJPart& part, XJIntArray& map)
{
    const XJPartIFS* ifs = part.GetPartIFS();
    if (!ifs || !ifs->GetIFS())
        return;
    const unsigned char mask = part.GetHiddenPolygonMask();
    const XJUbyteArray& flags = part.GetPolygonFlags();
    // Counts entries of the map, which has none for hidden polygons, so it moves on only past
    // visible ones.
    int at = 0;
    for (int i = 0; i < ifs->GetNumPolygons(); ++i)
    {
        if (i < flags.GetNumItems() && (flags[i] & mask))
            continue;
        const int c = ifs->GetPolygonNodeCount(i);
        // A map that ends early stops the reordering, and what has been reordered so far stays.
        if (c < 0 || at + c > map.GetNumItems())
            return;
        if (c == 6 || c == 8)
        {
            // Eight places are enough because only polygons of six or eight nodes get here. The
            // copy is needed since writing in place would overwrite entries still to be read.
            // Entries 10 11 12 13 14 15 become 10 12 14 11 13 15.
            int ordered[8];
            int k = 0;
            for (int j = 0; j < c; j += 2)
                ordered[k++] = map[at + j];
            for (int j = 1; j < c; j += 2)
                ordered[k++] = map[at + j];
            for (int j = 0; j < c; ++j)
                map[at + j] = ordered[j];
        }
        at += c;
    }
}

// These overloads let the shared part loop ask any kind of result for its mapping; the type of the
// result picks the one that is called.
int OwnMapping(const XJDataPartScalarResult& r)
{
    return r.GetMapping();
}
int OwnMapping(const XJDataPartVectorResult& r)
{
    return r.GetMapping();
}
// Displaced positions go with the nodes.
int OwnMapping(const XJDataPartDisplacements&)
{
    return XJ_RM_PER_NODE;
}

// The index map that takes a part's values of the mapping to what its
// polygon-model blocks hold; none needed (true, map empty, *direct set)
// for values per polygon or polygon node.
bool PolygonModelIndexMap(XJFExport& exporter, const XJPart& part, int mapping, bool outline,
                          bool scalar, XJIntArray& map, bool* direct)
{
    const char* const kLoc = "XJFExport::ExportPolygonModelResults";
    *direct = false;
    // The order of the tests matters. An outline scalar takes the node map whatever its mapping,
    // so the outline case for values per polygon further down is reached only by results that are
    // not scalars.
    bool ok = true;
    if (mapping == XJ_RM_PER_NODE || (scalar && outline))
        ok = part.GetPolygonNodeToPartNodeMapping(map, outline, false);
    else if (mapping == XJ_RM_PER_ELEMENT)
        ok = part.GetPolygonToElementMapping(map, false, false);
    else if (mapping == XJ_RM_PER_ELEMENT_NODE)
        ok = part.GetPolygonNodeToElementNodeMapping(map, false, false);
    else if (mapping == XJ_RM_PER_ELEMENT_FACE)
        ok = part.GetPolygonToElementSurfaceMapping(map, false);
    else if ((mapping == XJ_RM_PER_POLYGON || mapping == XJ_RM_PER_POLYGON_NODE) && outline)
        *direct = true;
    else if (mapping == XJ_RM_PER_POLYGON || mapping == XJ_RM_PER_POLYGON_NODE)
    {
        // Values of every polygon, hidden ones too: the written polygons
        // take those of the visible ones, as the per-node values do.
        const XJPartIFS* ifs = part.GetPartIFS();
        const unsigned char mask = part.GetHiddenPolygonMask();
        const XJUbyteArray& flags = part.GetPolygonFlags();
        // Entries are appended, so map must come in empty. With polygons of 4, 3 and 4 nodes and
        // the middle one hidden, values per polygon give 0, 2 and values per polygon node give 0
        // to 3 and 7 to 10.
        for (int i = 0; ifs && ifs->GetIFS() && i < ifs->GetNumPolygons() && ok; ++i)
        {
            if (i < flags.GetNumItems() && (flags[i] & mask))
                continue;
            if (mapping == XJ_RM_PER_POLYGON)
                ok = map.Add(i);
            else
                for (int k = 0; k < ifs->GetPolygonNodeCount(i) && ok; ++k)
                    ok = map.Add(ifs->GetPolygonStart(i) + k);
        }
    }
    else
        return exporter.SetError(
            XJ_ERROR_LOCATION(kLoc), kErrNotImplemented,
            "Export of element surface or element surface node results are not supported");
    // A map call that returned false is reported as lack of memory; a mapping that is not handled
    // has already returned with its own error above.
    return ok || exporter.SetAllocError(XJ_ERROR_LOCATION(kLoc));
}
} // namespace XJOXJFExportViewImpl

// Writes the values for the frames that ExportViewGeometry recorded. Despite the name it serves
// the model export as well: with polygonModel false no index maps are built and the values go out
// in the order of the data model.
bool XJFExport::ExportPolygonModelResults(XJView* view, bool polygonModel, XJProgress* progress)
{
    using namespace XJOXJFExportViewImpl;
    const char* const kLoc = "XJFExport::ExportPolygonModelResults";
    XJFrameSet* frameSet = GetCurrentFrameSet(view);
    if (!frameSet)
        return false;
    const XJDatabase* database = frameSet->GetDatabase();
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    const XJFrameGenerator* generator = frameSet->GetFrameGenerator();
    XJProgress::SetPercent(progress, 0);
    // Result block IDs are counted across all kinds of results below, so no two blocks share one.
    // The member is updated only after everything has been written.
    int b = nextResultBlockID;
    // The number of frames is taken from the recorded table and not from the view, so the index
    // into it is in range.
    const int numFrames = int(viewPartBlockIDs.size());
    // The step of export frame f in a step block, made when the frame's
    // first block goes in; false when there is no block or memory ran out.
    auto AddFrameStep = [this](auto* block, int f, XJFResultStep*& step) -> bool
    {
        std::unique_ptr<XJFResultStep> made(new (std::nothrow) XJFResultStep);
        if (!made || !block)
            return false;
        // The same number as the geometry step and the state record of this frame, which is what
        // joins values, geometry and state in the file.
        made->m_iStepNumber = f + 1;
        made->m_iState = GetExportFrameStateID(f);
        if (!block->AddStep(made.get()))
            return false;
        // The block owns the step from here on. The caller keeps the plain pointer to add its
        // result block IDs as the parts are written.
        step = made.release();
        return true;
    };

    // The result each part shows, as the part and the key name it; the
    // part loop writes one block per part and one step per frame.
    // fixedMapping: the mapping the values are taken in, whatever the
    // result says (-1: its own).
    auto writeKind = [&](auto findBlock, auto partResult, auto write, int j, int stage,
                         int fixedMapping = -1) -> bool
    {
        for (int f = 0; f < numFrames; ++f)
        {
            const XJFrame* frame = GetExportFrame(view, f);
            const std::vector<int>& blockIDs = viewPartBlockIDs[size_t(f)];
            // Reset for each frame, so a frame's first value makes its step and the later parts
            // add to it.
            XJFResultStep* step = nullptr;
            int k = -1;
            for (int p = 0; frame && p < frame->GetNumParts(); ++p)
            {
                const XJPart* part = frame->GetPart(p);
                if (!PartExported(settings, part))
                    continue;
                // Counts exported parts, before any test for a value, to match the entries made by
                // ExportViewGeometry. With parts A, B, C and B not exported, C has k = 1; moving
                // the increment below the tests would shift the parts after one without a value.
                ++k;
                // The block holding the part's geometry. It is -1 when the part had nothing to
                // write or the frame was skipped, and values without geometry are left out.
                const int mapTo = size_t(k) < blockIDs.size() ? blockIDs[size_t(k)] : -1;
                auto* data = partResult(*frame, *part);
                if (!data || mapTo < 0)
                    continue;
                const bool outline = IsOutline(*part);
                XJIntArray map;
                bool direct = false;
                // An outline takes scalars per node; other values keep
                // their own mapping.
                const int mapping = fixedMapping >= 0 ? fixedMapping
                                    : polygonModel && outline && write.scalar
                                        ? int(XJ_RM_PER_NODE)
                                        : OwnMapping(*data);
                // The choice of branch must match the one made for the geometry, since each branch
                // gives its own order of nodes and elements.
                if (polygonModel && settings.firstOrderNodesOnly && !outline)
                {
                    if (!GetFirstOrderResultMapping(*part, mapping, map))
                        return false;
                }
                else if (polygonModel)
                {
                    if (!PolygonModelIndexMap(*this, *part, mapping, outline, write.scalar, map,
                                              &direct))
                        return false;
                    // A value per polygon node needs the corner-first order and is widened by
                    // nodes, while one per polygon is only repeated for each triangle. Values per
                    // node need neither, because splitting a polygon adds no nodes.
                    const bool perPolygonNode =
                        mapping == XJ_RM_PER_ELEMENT_NODE || mapping == XJ_RM_PER_POLYGON_NODE;
                    const bool perPolygon = perPolygonNode || mapping == XJ_RM_PER_ELEMENT ||
                                            mapping == XJ_RM_PER_ELEMENT_FACE ||
                                            mapping == XJ_RM_PER_POLYGON;
                    // Reordering must come before the expansion: it walks the map by the original
                    // polygon sizes, which no longer hold once a pentagon's 5 entries have become
                    // 9.
                    if (perPolygonNode && !outline)
                        ReorderLikeElements(*part, map);
                    if (perPolygon && !outline && !direct &&
                        !ExpandForPartPolygons(*part, perPolygonNode, map))
                        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
                }
                // An empty map means that nothing of this part was written. With direct the map is
                // empty on purpose, so that case is judged by the number of polygons instead.
                if (polygonModel && !direct && map.GetNumItems() == 0)
                    continue;
                if (polygonModel && direct && part->GetNumPolygons() == 0)
                    continue;
                // The block is looked up only when a frame has a value to write, so a result that
                // no exported part carries does not ask for one.
                if (!step && !AddFrameStep(findBlock(j), f, step))
                    return SetAllocError(XJ_ERROR_LOCATION(kLoc));
                if (!step->m_resultBlockIDs.Add(b))
                    return SetAllocError(XJ_ERROR_LOCATION(kLoc));
                // A null map tells the writer to take the values in their own order, which holds
                // for the model export and for direct values.
                if (!write(*part, *data, b, mapTo, polygonModel && !direct ? &map : nullptr,
                           polygonModel && outline))
                    return false;
                ++b;
            }
            // Scalars are stage 0, vectors 1 and displacements 2, each a third of the bar. With 10
            // frames, frame 4 of stage 1 is 14 of 30. Several results of one kind run through the
            // same third again, and the divisor avoids zero frames.
            XJProgress::SetStep(progress, stage * numFrames + f, 3 * (numFrames > 0 ? numFrames : 1));
        }
        return true;
    };

    // Scalars: the fringes and the contour lines the parts show.
    struct ScalarWriter
    {
        XJFExport* exporter;
        // Read by the part loop, not by the writer itself: it turns the values of an outline into
        // values per node and picks the node map for them.
        bool scalar = true;
        bool polygonModel;
        bool operator()(const XJPart&, const XJDataPartScalarResult& r, int id, int mapTo,
                        const XJIntArray* map, bool outline) const
        {
            // An outline's values were taken per node, so that mapping is passed on in place of
            // the result's own; XJ_RM_UNSET leaves the choice to the result.
            return exporter->Write1DResults(r, id, mapTo, map, outline ? XJ_RM_PER_NODE : XJ_RM_UNSET,
                                            polygonModel);
        }
    };
    struct VectorWriter
    {
        XJFExport* exporter;
        // False keeps the vector's own mapping on an outline, which is why the outline argument
        // goes unused below.
        bool scalar = false;
        bool polygonModel;
        bool operator()(const XJPart&, const XJDataPartVectorResult& r, int id, int mapTo,
                        const XJIntArray* map, bool) const
        {
            return exporter->Write3DResults(r, id, mapTo, map, polygonModel);
        }
    };
    // With no generator both IDs are -1, so the tests below add nothing and no scalars are
    // written.
    const XJResultID fringe = generator ? generator->GetFringeResultID() : XJResultID(-1, -1);
    const XJResultID contour = generator ? generator->GetContourResultID() : XJResultID(-1, -1);
    // The polygon model carries what the parts show; the model export also
    // the results its cut planes, iso surfaces, traces, cut surfaces and
    // iso volumes use, so that they can be made again from the file.
    XJResultIDArray scalars;
    if (!polygonModel && generator)
        generator->GetAllScalarResultIDs(scalars, true, true, true);
    else
    {
        // One result shown both ways is written once, as the fringes.
        if (fringe.resultID >= 0 && !scalars.Add(fringe))
            return SetAllocError(XJ_ERROR_LOCATION(kLoc));
        if (contour.resultID >= 0 && !(contour == fringe) && !scalars.Add(contour))
            return SetAllocError(XJ_ERROR_LOCATION(kLoc));
    }
    for (int s = 0; s < scalars.GetNumItems(); ++s)
    {
        const XJResultID id = scalars.Get(s);
        // Positions of results count from 1, while the array counts from 0.
        const int j = s + 1;
        auto find = [&](int position) -> XJFCorvexScalarBlock*
        {
            XJFCorvexScalarBlock* block = FindScalarBlock(id, true, position);
            const XJDataResultInfo* info =
                block && meta ? meta->m_apScalarInfo.FindByID(id.resultID) : nullptr;
            if (info)
                block->SetName(info->m_sName);
            return block;
        };
        auto result = [&](const XJFrame& frame, const XJPart& part) -> const XJDataPartScalarResult*
        {
            // The fringe test comes first, so a result shown both ways is read from the fringes.
            // The state is reached only by the further results of the model export, since the
            // polygon model lists just these two.
            if (id == fringe)
                return part.GetScalarResult() ? part.GetScalarResult()->GetDataPartResult()
                                              : nullptr;
            if (id == contour)
                return part.GetContourLines() ? part.GetContourLines()->GetDataPartResult()
                                              : nullptr;
            const XJDataState* state = frame.GetDataState();
            return state ? state->GetPartScalarResult(part.GetPartIdentity(), id) : nullptr;
        };
        if (!writeKind(find, result, ScalarWriter{this, true, polygonModel}, j, 0))
            return false;
    }

    // Without the polygon model the vectors of the derived objects go too;
    // the parts carry only the generator's, so theirs come from the state.
    XJResultIDArray vectors;
    XJResultIDArray derivedVectors;
    if (!polygonModel && generator)
    {
        generator->GetAllVectorResultIDs(vectors, true, true);
        generator->GetAllVectorResultIDs(derivedVectors, false, true);
    }
    else if (generator && !generator->GetVectorResultIDs(vectors))
        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
    for (int v = 0; v < vectors.GetNumItems(); ++v)
    {
        const XJResultID id = vectors.Get(v);
        auto find = [&](int position) -> XJFCorvexVectorBlock*
        {
            XJFCorvexVectorBlock* block = FindVectorBlock(id, true, position);
            const XJDataResultInfo* info =
                block && meta ? meta->m_apVectorInfo.FindByID(id.resultID) : nullptr;
            if (info)
                block->SetName(info->m_sName);
            return block;
        };
        const bool derived = derivedVectors.Find(id) >= 0;
        auto result = [&](const XJFrame& frame, const XJPart& part) -> const XJDataPartVectorResult*
        {
            // The part's vectors are fetched by position, so this relies on the list starting with
            // the generator's vectors in the order the parts hold them. Results of derived objects
            // come after those.
            if (v < part.GetNumVectorResults())
            {
                const XJPartVectorResult* r = part.GetVectorResult(v);
                return r ? r->GetDataPartResult() : nullptr;
            }
            // Only a vector known to belong to a derived object is looked up in the state. For any
            // other, a part with too few vectors has no value and is skipped.
            const XJDataState* state = derived ? frame.GetDataState() : nullptr;
            return state ? state->GetPartVectorResult(part.GetPartIdentity(), id) : nullptr;
        };
        if (!writeKind(find, result, VectorWriter{this, false, polygonModel}, v + 1, 1))
            return false;
    }
    // The displacement shown: the displaced positions of the nodes the
    // surfaces use, against the positions the parts are drawn from.
    struct DisplacementWriter
    {
        XJFExport* exporter;
        bool scalar = false;
        bool operator()(const XJPart& part, const XJDataPartDisplacements& r, int id, int mapTo,
                        const XJIntArray* map, bool) const
        {
            // The positions the part is drawn from go along as the reference, so both sets must be
            // indexed by the same nodes; map then picks the written ones from them.
            return exporter->WriteDisplacementResults(
                r, id, mapTo, XJDisplayNodes::GetNodes(part.GetDisplayNodes()), map);
        }
    };
    const int displacementID = generator ? generator->GetDisplacementResultID() : -1;
    XJDatabase* writable = frameSet->GetDatabase();
    if (displacementID >= 0 && writable)
    {
        auto find = [&](int position) -> XJFCorvexDisplacementBlock*
        {
            XJFCorvexDisplacementBlock* block =
                FindResultBlock(writable, displacementID, true, position);
            const XJDataResultInfo* info =
                block && meta ? meta->m_apDisplacementInfo.FindByID(displacementID) : nullptr;
            if (info)
                block->SetName(info->m_sName);
            return block;
        };
        auto result = [&](const XJFrame&, const XJPart& part) -> const XJDataPartDisplacements*
        {
            const XJPartDisplacements* d = part.GetDisplacements();
            const XJDataPartDisplacements* data = d ? d->GetDataResult() : nullptr;
            // A displacement without nodes holds no positions to write and is treated as missing.
            return data && data->GetNodes() ? data : nullptr;
        };
        if (!writeKind(find, result, DisplacementWriter{this}, 1, 2, XJ_RM_PER_NODE))
            return false;
    }
    // The element visibility of the state each frame shows: one value per
    // written element, and a step per frame listing its blocks.
    const int visibilityID = generator ? generator->GetVisibilityResultID() : -1;
    if (visibilityID >= 0)
    {
        XJFCorvexVisibilityBlock* block = FindVisibilityBlock(visibilityID, true, 1);
        // Steps are allocated for all frames at once and set by index below, unlike the other
        // results, whose steps are added one at a time when a value turns up.
        if (!block || !block->Allocate(numFrames))
            return SetAllocError(XJ_ERROR_LOCATION(kLoc));
        const XJDataResultInfo* info =
            meta ? meta->m_apVisibilityResultInfo.FindByID(visibilityID) : nullptr;
        if (info)
            block->SetName(info->m_sName);
        // Every written element carries its value, hidden ones 0.
        block->SetDefaultVisible(0);
        for (int f = 0; f < numFrames; ++f)
        {
            const XJFrame* frame = GetExportFrame(view, f);
            XJDataState* state = frame ? frame->GetDataState() : nullptr;
            const std::vector<int>& blockIDs = viewPartBlockIDs[size_t(f)];
            // Collected per frame and handed over whole with SetStep, as the step is not open
            // while its blocks are written.
            XJIntArray written;
            int k = -1;
            for (int p = 0; frame && p < frame->GetNumParts(); ++p)
            {
                const XJPart* part = frame->GetPart(p);
                if (!PartExported(settings, part))
                    continue;
                ++k;
                const int mapTo = size_t(k) < blockIDs.size() ? blockIDs[size_t(k)] : -1;
                const XJDataPartVisibilityResult* data =
                    state ? state->GetPartVisibilityResult(part->GetPartIdentity(), visibilityID)
                          : nullptr;
                if (!data || mapTo < 0)
                    continue;
                XJIntArray map;
                if (polygonModel)
                {
                    const bool outline = IsOutline(*part);
                    bool direct = false;
                    if (settings.firstOrderNodesOnly && !outline)
                    {
                        // Visibility is a value per element, so both the first-order and the
                        // ordinary branch ask for the element mapping, and the value is repeated
                        // for each polygon of an element.
                        if (!GetFirstOrderResultMapping(*part, XJ_RM_PER_ELEMENT, map))
                            return false;
                    }
                    else
                    {
                        // The scalar argument is false so that an outline does not get the
                        // per-node map.
                        if (!PolygonModelIndexMap(*this, *part, XJ_RM_PER_ELEMENT, outline, false,
                                                  map, &direct))
                            return false;
                        if (!outline && !ExpandForPartPolygons(*part, false, map))
                            return SetAllocError(XJ_ERROR_LOCATION(kLoc));
                    }
                    if (map.GetNumItems() == 0)
                        continue;
                }
                if (!written.Add(b))
                    return SetAllocError(XJ_ERROR_LOCATION(kLoc));
                if (!WriteVisibilityResults(*data, b, mapTo, polygonModel ? &map : nullptr))
                    return false;
                ++b;
            }
            // The index counts from 0 and the step number from 1. The step is set even when no
            // part had a value, so no allocated step stays unset; without a frame its time is 0.
            if (!block->SetStep(f, f + 1, XJString(""), written, frame ? frame->GetTime() : 0.0f))
                return SetAllocError(XJ_ERROR_LOCATION(kLoc));
            XJProgress::SetStep(progress, 2 * numFrames + f, 3 * (numFrames > 0 ? numFrames : 1));
        }
    }
    // A part placed by a matrix of its own: the matrix per frame, named
    // for the block the part went to, under the first transformation result
    // the view uses.
    const XJIntArray* transformationIDs =
        generator ? &generator->GetTransformationResultIDs() : nullptr;
    if (transformationIDs && transformationIDs->GetNumItems() > 0)
    {
        XJFCorvexTransformationBlock* block =
            FindTransformationBlock((*transformationIDs)[0], true, 1);
        if (!block)
            return SetAllocError(XJ_ERROR_LOCATION(kLoc));
        const XJDataTransformationInfo* info =
            meta ? meta->m_apTransformationInfo.FindByID((*transformationIDs)[0]) : nullptr;
        if (info)
            block->SetName(info->GetName());
        for (int f = 0; f < numFrames; ++f)
        {
            const XJFrame* frame = GetExportFrame(view, f);
            const std::vector<int>& blockIDs = viewPartBlockIDs[size_t(f)];
            XJFResultStep* step = nullptr;
            int k = -1;
            for (int p = 0; frame && p < frame->GetNumParts(); ++p)
            {
                const XJPart* part = frame->GetPart(p);
                if (!PartExported(settings, part))
                    continue;
                // Counted before the matrix test, so parts without a matrix still take up their
                // slot in blockIDs.
                ++k;
                const XJMatrix4* matrix = part->GetTransformationMatrix();
                const int mapTo = size_t(k) < blockIDs.size() ? blockIDs[size_t(k)] : -1;
                if (!matrix || mapTo < 0)
                    continue;
                // The step is made with the first part that has a matrix; frames where no part has
                // one add none.
                if (!step && !AddFrameStep(block, f, step))
                    return SetAllocError(XJ_ERROR_LOCATION(kLoc));
                if (!step->m_resultBlockIDs.Add(b))
                    return SetAllocError(XJ_ERROR_LOCATION(kLoc));
                // Polygon-model parts are element blocks; data-model parts
                // may be face sets.
                const XJDataFEMPart* data = part->GetDataFEMPart();
                // The same condition under which ExportViewGeometry wrote a face set for the part.
                // The ID then goes into the face-set argument and the element argument gets -1,
                // otherwise the other way round.
                const bool faceSetOnly =
                    !polygonModel && data && !data->GetElements() && data->GetIFS();
                if (!WriteTransformationResult(matrix->m, b, faceSetOnly ? -1 : mapTo,
                                               faceSetOnly ? mapTo : -1))
                    return false;
                ++b;
            }
        }
    }
    // Element values (beam and shell results): one position-result step
    // block per result of the generator's list, a block per part that has
    // that result, tied to the part's element block.
    if (generator)
    {
        const XJResultIDArray& elementIDs = generator->GetElementResultIDs();
        for (int j = 1; j <= elementIDs.GetNumItems(); ++j)
        {
            const int resultID = elementIDs.Get(j - 1).resultID;
            // The block is fetched before the parts are looked at, so each listed element result
            // has one, even if no part turns out to carry values.
            XJFCorvexPositionResultBlock* block = FindPositionResultBlock(resultID, true, j);
            if (!block)
                return SetAllocError(XJ_ERROR_LOCATION(kLoc));
            // Named as the scalar and vector blocks are, so that the element
            // result reopens under its own name.
            if (const XJDataResultInfo* info =
                    meta ? meta->m_apElementResultInfo.FindByID(resultID) : nullptr)
                block->SetName(info->m_sName);
            for (int f = 0; f < numFrames; ++f)
            {
                const XJFrame* frame = GetExportFrame(view, f);
                const std::vector<int>& blockIDs = viewPartBlockIDs[size_t(f)];
                XJFResultStep* step = nullptr;
                int k = -1;
                for (int p = 0; frame && p < frame->GetNumParts(); ++p)
                {
                    const XJPart* part = frame->GetPart(p);
                    if (!PartExported(settings, part))
                        continue;
                    ++k;
                    // Parts hold their element results in the order of the generator's list,
                    // counted here from 1. A part with fewer than j of them does not have this
                    // one.
                    if (part->GetNumElementResults() < j)
                        continue;
                    const XJPartElementResult* result = part->GetElementResult(j - 1);
                    if (!result)
                        continue;
                    if (!step && !AddFrameStep(block, f, step))
                        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
                    if (!step->m_resultBlockIDs.Add(b))
                        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
                    // Polygon-model parts are element blocks; a data-model
                    // part without elements went out as a face set.
                    const XJDataFEMPart* data = part->GetDataFEMPart();
                    // A part that went out as a face set, or not at all, has no element block to
                    // name. Its result is still written, with -1 as the element block, where the
                    // part loop above would have skipped it.
                    const bool hasElementBlock = polygonModel || (data && data->GetElements());
                    const int elementBlockID =
                        hasElementBlock && size_t(k) < blockIDs.size() ? blockIDs[size_t(k)] : -1;
                    if (!WriteElementResults(*result, b, elementBlockID, part))
                        return false;
                    ++b;
                }
            }
        }
    }
    // Stored last, so that a later export into the same file starts with an unused ID.
    nextResultBlockID = b;
    XJProgress::SetPercent(progress, 100);
    return true;
}
