// "internal frvtest": developer test actions on the active view and its
// case, chosen by a key text. The files the actions read and write are
// settings ("Internal/TestGridFile" and the like), defaulting to names in
// the working directory.
#include "NGCMInternal.h"

#include "NGAnimationExporter.h"
#include "NGViewManager.h"
#include "NGCommandHandler.h"
#include "NGCommandIds.h"
#include "NGCMImport.h"
#include "NGDatabase.h"
#include "NGGlobals.h"
#include "NGSettings.h"
#include "NGView.h"
#include "NGViewCase.h"

#include "XJOArray.h"
#include "XJOBackground.h"
#include "XJOBoundingBox.h"
#include "XJOColorLegend.h"
#include "XJODataMetaData.h"
#include "XJODataImageManager.h"
#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOGridGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJODataMetaInfo.h"
#include "XJODrawSettings.h"
#include "XJOElementTypes.h"
#include "XJOPartElementResult.h"
#include "XJOIFS.h"
#include "XJONavigation.h"
#include "XJOPart.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"
#include "XJOView.h"
#include "XJOViewText.h"
#include "XJOCachingDatabase.h"
#include "XJOClock.h"
#include "XJOFrameSetManager.h"
#include "XJOXJFExport.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxExport.h"
#include "XJOXJFxXmlDocument.h"
#include "XJOSelection.h"
#include "XJOAnimation.h"
#include "XJODataSets.h"
#include "XJOBBTree.h"
#include "XJODataFEMGeometry.h"
#include "XJODisplayGeometry.h"
#include "XJORef.h"
#include "XJODisplayNodes.h"
#include "XJODataPartResults.h"
#include "XJOPartScalarResult.h"
#include "XJQStatusBar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

namespace ng_developer_tests
{
// A missing settings object, a key that cannot be read and a blank value all lead to the fallback,
// so a caller gets a file name without checking anything. The key "TestGridFile" is looked up as
// "Internal/TestGridFile".
XJString TestFile(const char* key, const char* fallback)
{
    XJString value;
    NGSettings* settings = NGGetSettings();
    if (settings && settings->ReadString(XJString("Internal/") + key, value) && !value.IsBlank())
        return value;
    return fallback;
}

// Words after the first, blank, tab or comma separated.
std::vector<std::string> Words(const XJString& text)
{
    // The list starts with the key word itself, so arguments are read from index 1 on. Runs of
    // separators count as one: "c 2,,5" gives "c", "2" and "5", and no entry is ever empty. Blank
    // text gives an empty list, which Frvtest checks for before it reads the first word.
    std::vector<std::string> words;
    const std::string s(~text);
    size_t i = 0;
    while (i < s.size())
    {
        const size_t begin = s.find_first_not_of(" \t,", i);
        if (begin == std::string::npos)
            break;
        const size_t end = s.find_first_of(" \t,", begin);
        words.push_back(
            s.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        // Without a separator after the last word the position jumps to the end of the text, which
        // ends the loop; npos itself must not be used as a position.
        i = end == std::string::npos ? s.size() : end;
    }
    return words;
}

// The whole word has to be a decimal number: strtol leaves end at the first character it did not
// use, and anything but the terminator there means the fallback. "12" gives 12, while "12x" and a
// missing word both give the fallback.
int IntWord(const std::vector<std::string>& words, size_t i, int fallback)
{
    if (i >= words.size())
        return fallback;
    char* end = nullptr;
    const long v = std::strtol(words[i].c_str(), &end, 10);
    return end && *end == '\0' ? int(v) : fallback;
}

// The same whole-word rule as IntWord, with fractions and exponents allowed. A decimal comma does
// not work here, because Words splits at commas: "c 0,5" arrives as the two arguments 0 and 5, not
// as one half.
float FloatWord(const std::vector<std::string>& words, size_t i, float fallback)
{
    if (i >= words.size())
        return fallback;
    char* end = nullptr;
    const float v = std::strtof(words[i].c_str(), &end);
    return end && *end == '\0' ? v : fallback;
}

// What the grid generator holds before it writes anything: the geometry of
// every state that makes its own and every state's results, in bytes. A
// lower bound: the writer's buffers and the allocator come on top.
double GridGeneratorBytes(const XJGridGenerator& grid)
{
    // Negative cell counts are taken as 0. The product is formed in double from the first factor
    // on, so large grids do not overflow an int; the test grid's 300 by 300 by 20 cells give
    // 1,800,000.
    const double elements = double(std::max(grid.m_iCellsX, 0)) * std::max(grid.m_iCellsY, 0) *
                            std::max(grid.m_iCellsZ, 0);
    const bool mixed = grid.m_bVaryElementType && grid.m_bMixTypesInPart;
    // Clamped to the known types, as this value is both the end of the type range of a mixed part
    // and the divisor for parts that vary by type. The lower bound of 0 keeps highest + 1 at 1 or
    // more, so the remainder below is defined.
    const int highest = std::max(0, std::min(grid.m_iHighestElementType, int(XJET_NumRecords) - 1));
    double geometry = 0.0, results = 0.0;
    for (int p = 0; p < grid.m_iNumParts; ++p)
    {
        // Per element, as the generator sizes its arrays (a mixed part
        // spreads its elements evenly over the types).
        int first = grid.m_iElementType, last = grid.m_iElementType;
        // Three cases set the range of types that is averaged. A mixed part covers 0 to highest.
        // Parts that vary as a whole take one type each, in turn: with highest 3, parts 0 to 4 get
        // types 0, 1, 2, 3 and 0. Otherwise the part has the one type set in the grid.
        if (mixed)
            first = 0, last = highest;
        else if (grid.m_bVaryElementType)
            first = last = p % (highest + 1);
        // Guards the type lookups below. The type set in the grid is the one that can fail here,
        // since the other two cases work from the clamped value; such a part adds nothing to the
        // estimate.
        if (first < 0 || last >= int(XJET_NumRecords))
            continue;
        double nodesPer = 0.0, facesPer = 0.0, faceNodesPer = 0.0;
        bool quadratic = false;
        for (int t = first; t <= last; ++t)
        {
            nodesPer += XJElementTypeNumNodes(t);
            facesPer += XJElementTypeNumFaces(t);
            faceNodesPer += XJElementTypeNumFaceNodeValues(t);
            // A type with more nodes than corners has nodes between the corners and needs a finer
            // node grid. One such type in a mixed part sets the flag for the whole part, so it
            // must be known before GetNodeGridSize is called.
            quadratic = quadratic || XJElementTypeNumNodes(t) != XJElementTypeNumCornerNodes(t);
        }
        const double types = last - first + 1;
        // Sums over the types become averages per element, matching the even spread in a mixed
        // part. For a single type the divisor is 1 and the values stay as they are.
        nodesPer /= types, facesPer /= types, faceNodesPer /= types;
        int sizes[3];
        grid.GetNodeGridSize(quadratic, mixed ? 1 : XJGridGenerator::GetElementsPerCell(first),
                             sizes);
        const double nodes = double(sizes[0]) * sizes[1] * sizes[2];
        // Each element counts its node indices and one more int, and a further one in a mixed
        // part; each node counts one vector. An unmixed grid of 1,800,000 eight-node elements thus
        // needs nine ints per element, 64.8 million bytes with four-byte ints, before the nodes
        // are added.
        geometry += elements * (nodesPer + 1.0 + (mixed ? 1.0 : 0.0)) * sizeof(int) +
                    nodes * sizeof(XJVector);
        for (int i = 0; i < grid.m_iNumResults; ++i)
        {
            const int mapping = grid.GetResultMapping(i);
            // The mapping decides how many values one result holds. A per-element-node result on
            // eight-node elements has eight values per element, for example. A mapping not listed
            // counts 0 values of its own, though the node average below is still added for it.
            const double values = mapping == XJ_RM_PER_NODE              ? nodes
                                  : mapping == XJ_RM_PER_ELEMENT          ? elements
                                  : mapping == XJ_RM_PER_ELEMENT_NODE     ? elements * nodesPer
                                  : mapping == XJ_RM_PER_ELEMENT_FACE     ? elements * facesPer
                                  : mapping == XJ_RM_PER_ELEMENT_FACE_NODE ? elements * faceNodesPer
                                                                          : 0.0;
            // Values that are not per node are averaged onto the nodes too.
            results += (values + (mapping == XJ_RM_PER_NODE ? 0.0 : nodes)) * sizeof(float);
        }
    }
    const int states = std::max(grid.m_iNumStates, 0);
    const int interval = grid.m_iGeometryInterval;
    // Geometries are counted by rounding up: 5 states with interval 2 give (5 + 1) / 2 = 3, for
    // states 0, 2 and 4. An interval below 1 means one geometry shared by all states, and no
    // states means none at all. Results, by contrast, are counted for each state.
    const int geometries = states == 0 ? 0 : interval >= 1 ? (states + interval - 1) / interval : 1;
    return geometry * geometries + results * states;
}

// Memory the system can still give this process, in bytes; negative when
// it cannot tell.
double AvailableMemoryBytes()
{
    if (FILE* info = std::fopen("/proc/meminfo", "r"))
    {
        char line[256];
        long long kib = -1;
        // Lines are read until the one named MemAvailable matches. On other lines sscanf converts
        // nothing, and the value is put back to -1 so the loop goes on; reaching the end of the
        // file leaves it negative and leads to the fallback below.
        while (kib < 0 && std::fgets(line, sizeof line, info))
            if (std::sscanf(line, "MemAvailable: %lld kB", &kib) != 1)
                kib = -1;
        std::fclose(info);
        if (kib >= 0)
            return double(kib) * 1024.0;
    }
    // Used where /proc/meminfo cannot be opened or has no such line. Free pages leave out memory
    // the system could reclaim from its caches, so this figure tends to be lower than
    // MemAvailable. Either call may return -1, hence the test of both before multiplying.
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? double(pages) * double(size) : -1.0;
}

// The generator's fringe result and first vector result mapped onto the
// derived object at index of a manager (cut planes, cut surfaces); true when
// a vector result was mapped.
template <class Manager> bool MapGeneratorResults(Manager* manager, int index, XJFrameGenerator* generator)
{
    if (!generator)
        return false;
    // The scalar result is set before the vector results are looked at, so a false return can
    // still mean that the scalar was mapped. Callers should read the return value as being about
    // vectors alone. Without a generator the manager is left as it was.
    manager->SetMapScalarResultID(index, generator->GetFringeResultID());
    if (generator->GetVectorResultIDs().GetNumItems() == 0)
        return false;
    manager->SetMapVectorResultID(index, generator->GetVectorResultIDs().Get(0));
    return true;
}

// The frame set's box over the current frame of the view.
bool CurrentFrameBox(XJView* view, XJBoundingBox& box)
{
    XJFrame* frame = view->GetCurrentFrame();
    if (!frame)
        return false;
    bool any = false;
    for (int i = 0; i < frame->GetNumParts(); ++i)
    {
        XJPart* part = frame->GetPart(i);
        XJBoundingBox partBox;
        if (part && part->GetBoundingBox(partBox, 0, true))
        {
            // The first box found is copied and not merged, so whatever the caller's box held
            // before does not widen the result. Parts without a box are skipped. When no part has
            // one, the function returns false and the caller's box is unchanged, so it must not be
            // used then.
            if (!any)
                box = partBox;
            else
                box.Include(partBox);
            any = true;
        }
    }
    return any;
}
// Set 1 of the database, an element set made when missing; null when it
// can be neither found nor made.
XJDataSet* TestSet(XJDatabase* database)
{
    XJDataSetManager* sets = database ? database->GetSetManager() : nullptr;
    XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!sets || !meta)
        return nullptr;
    // An existing set with id 1 is returned whatever its type and contents; FillSetOnPlaneSide
    // clears it before use.
    if (XJDataSet* set = sets->GetSetByID(1))
        return set;
    std::unique_ptr<XJDataSet> set(new (std::nothrow) XJDataSet);
    std::unique_ptr<XJDataSetInfo> info(new (std::nothrow) XJDataSetInfo);
    if (!set || !info)
        return nullptr;
    set->SetID(1);
    set->SetType(XJDataSet::kElementSet);
    // Until this call succeeds the set belongs to the unique pointer, which frees it on an early
    // return. Once the manager has taken it, the pointer must let go, or the set would be deleted
    // while the manager still refers to it.
    if (sets->AddSet(set.get()) < 0)
        return nullptr;
    XJDataSet* made = set.release();
    info->m_iID = 1;
    info->m_sName = "Set 1";
    info->m_type = XJDataSet::kElementSet;
    info->m_iNumItems = -1;
    // The metadata knows every set the manager holds.
    if (meta->m_apSetInfo.Add(info.get()) < 0)
    {
        // Undoes the step above, so that set and description exist together or not at all. If the
        // set stayed, the next call would find it by its id and return it with no entry in the
        // metadata.
        sets->RemoveSet(1);
        return nullptr;
    }
    info.release();
    return made;
}

// Fills the set with the elements of the first frame's parts of the first
// geometry whose centre lies on the positive side of the plane; a zero
// normal leaves it empty. The count of elements put in.
int FillSetOnPlaneSide(XJDataSet& set, XJFrame* frame, const XJVector& point,
                       const XJVector& normal)
{
    // Cleared ahead of the checks, so that each early return leaves an empty set and not the
    // elements of an earlier run.
    set.Clear();
    if (!frame || frame->GetNumParts() < 1 || !frame->GetPart(0) ||
        normal.Dot(normal) <= 0.0f)
        return 0;
    // The first part decides which geometry is used; parts with another geometry id are passed
    // over, even if they lie on the right side of the plane.
    const int geometry = frame->GetPart(0)->GetPartIdentity().geometryID;
    int added = 0;
    for (int p = 0; p < frame->GetNumParts(); ++p)
    {
        XJPart* part = frame->GetPart(p);
        if (!part || part->GetPartIdentity().geometryID != geometry)
            continue;
        for (int e = 0; e < part->GetNumElements(); ++e)
        {
            XJVector centre;
            // Only the sign of the product matters, so the normal need not have unit length. With
            // the point at z = 10 and the normal along +z, a centre at z = 12 gives 2 and is
            // taken, while one at z = 10 gives 0 and is not. Elements whose centre cannot be found
            // are left out.
            if (!part->GetElementCenter(centre, e, false) || (centre - point).Dot(normal) <= 0.0f)
                continue;
            XJPartItem item;
            item.Set(part->GetPartIdentity(), e, XJPartItem::kNoSubIndex);
            added += set.Add(item) >= 0 ? 1 : 0;
        }
    }
    return added;
}
// The values of the part's scalar result at its display nodes, or null
// when the part has none per node.
const XJFloatArray* NodeValues(XJPart* part)
{
    // Each step tolerates a missing link before it, so a null part simply gives null. The final
    // count check matters most: AddFacesAbove uses node numbers as indices into these values, and
    // an array of a different length would be read out of step or past its end.
    XJPartScalarResult* result = part ? part->GetScalarResult() : nullptr;
    XJDataPartScalarResult* data = result ? result->GetDataPartResult() : nullptr;
    const XJFloatArray* values = data ? data->GetValuesForMapping(XJ_RM_PER_NODE) : nullptr;
    const XJNodes* nodes = XJDisplayNodes::GetNodes(part->GetDisplayNodes(nullptr));
    return values && nodes && values->GetNumItems() == nodes->GetNumNodes() ? values : nullptr;
}

// Faces and nodes of the surface being built, with a value per node.
struct SurfaceMaker
{
    // Allocated without throwing, so either reference may be null; MakeFreeSurface checks both
    // before the first Node or Fan call, and the methods here do not check again.
    XJRef<XJNodes> nodes{new (std::nothrow) XJNodes};
    XJRef<XJPartIFS> faces{new (std::nothrow) XJPartIFS};
    std::vector<float> values;
    int numFaces = 0;

    // Value and node are added together, so values[i] belongs to node i. MakeFreeSurface copies
    // the values straight into the result of the finished part and depends on this. Adding a node
    // to the list by another way would shift the values of all nodes after it.
    int Node(const XJVector& at, float value)
    {
        values.push_back(value);
        return nodes->AddNode(at);
    }
    // A fan over the corners: corner 0 with each following pair.
    void Fan(const std::vector<int>& corners)
    {
        // Four corners 0 to 3 give the triangles (0, 1, 2) and (0, 2, 3); fewer than three give
        // nothing. Writing the condition as k + 1 < size avoids subtracting from an unsigned size,
        // which would wrap around for an empty list. numFaces counts triangles, not the polygons
        // they came from.
        for (size_t k = 1; k + 1 < corners.size(); ++k)
        {
            const int triangle[3] = {corners[0], corners[k], corners[k + 1]};
            faces->AddGrowPolygon(triangle, 3, numFaces++);
        }
    }
};

// The point where the value crosses the threshold on the edge from a node
// below (value a) toward one above (value b).
XJVector CutPoint(const XJVector& below, float a, const XJVector& above, float b, float threshold)
{
    // The fraction of the way from below to above: with a = 0.2, b = 0.8 and threshold 0.5, t is
    // 0.5 and the point is the middle of the edge. If b is not above a, t is 1, which returns the
    // upper node and avoids dividing by zero.
    const float t = b - a > 0.0f ? (threshold - a) / (b - a) : 1.0f;
    return below + (above - below) * t;
}

// The part of the face with values above the threshold: whole faces as
// fans; a triangle with one or two corners above is clipped at the
// threshold, giving a triangle or a quadrilateral; other partly covered
// faces are left out.
void AddFacesAbove(SurfaceMaker& maker, XJPart& part, const XJFloatArray& values, float threshold)
{
    XJPartIFS* faces = part.GetPartIFS();
    const XJNodes* nodes = XJDisplayNodes::GetNodes(part.GetDisplayNodes(nullptr));
    const XJIFS* ifs = faces ? faces->GetIFS() : nullptr;
    if (!ifs || !nodes || !nodes->GetCoordinates())
        return;
    const XJVector* at = nodes->GetCoordinates();
    // Maps the part's node numbers to numbers in the surface being built, with -1 for a node not
    // copied yet. Nodes are copied on first use through own, so faces of the part that share a
    // corner share its copy, and nodes of faces left out are not copied.
    std::vector<int> mapped(size_t(nodes->GetNumNodes()), -1);
    auto own = [&](int n) {
        if (mapped[size_t(n)] < 0)
            mapped[size_t(n)] = maker.Node(at[n], values[n]);
        return mapped[size_t(n)];
    };
    for (int i = 0; i < ifs->GetNumPolygons(); ++i)
    {
        const int count = ifs->GetPolygonNodeCount(i);
        const int* corner = ifs->GetPolygonNodes(i);
        int above = 0;
        bool valid = count >= 3;
        for (int k = 0; valid && k < count; ++k)
        {
            // The range check has to come before the value is read. The first bad corner makes
            // valid false, which ends the loop and drops the whole face.
            valid = corner[k] >= 0 && corner[k] < nodes->GetNumNodes();
            above += valid && values[corner[k]] > threshold ? 1 : 0;
        }
        // A quadrilateral with all four corners above passes and later becomes two triangles; with
        // two of four above it is dropped. A triangle passes with one, two or three corners above.
        if (!valid || above == 0 || (above < count && count != 3))
            continue;
        std::vector<int> kept;
        for (int k = 0; k < count; ++k)
        {
            // Walks the edges in order, keeping each corner above and adding a point wherever an
            // edge crosses, so the kept outline runs in the same direction as the face. With
            // threshold 0.5, values 0.8, 0.2, 0.2 keep one corner and two cut points, a triangle;
            // 0.8, 0.8, 0.2 keep two corners and two cut points, a quadrilateral.
            const int n = corner[k], m = corner[(k + 1) % count];
            const bool inN = values[n] > threshold, inM = values[m] > threshold;
            if (inN)
                kept.push_back(own(n));
            if (inN != inM)
            {
                // CutPoint expects the lower node first. Ordering by value and not by direction
                // also means that two triangles sharing the edge compute the same position,
                // although each adds a node of its own there.
                const int lo = inN ? m : n, hi = inN ? n : m;
                kept.push_back(maker.Node(CutPoint(at[lo], values[lo], at[hi], values[hi], threshold),
                                          threshold));
            }
        }
        maker.Fan(kept);
    }
}

// The free surface of the first frame at the threshold: the iso-surface of
// the current scalar result there, with the faces of the frame's parts
// that lie above it, as one part added to the frame. Null when the
// iso-surface cannot be computed or no face came of it.
XJPart* MakeFreeSurface(XJFrameSet& frameSet, XJFrame& frame, const XJResultID& scalar,
                        float threshold)
{
    XJIsoSurfaceManager* isos = frameSet.GetIsoSurfaceManager();
    // A negative result id means there is no scalar result to build from. The first part is
    // required because the new part takes over its identity at the end.
    if (!isos || scalar.resultID < 0 || frame.GetNumParts() < 1 || !frame.GetPart(0))
        return nullptr;
    SurfaceMaker maker;
    if (!maker.nodes || !maker.faces)
        return nullptr;
    // The iso-surface is there for the computation only.
    const int id = isos->Add(-1);
    // The id and the index are two different handles: the manager's setters below take the index,
    // while finding the computed surface in the frame and removing it go by id.
    const int index = isos->GetIsoSurfaceIndex(id);
    if (index < 0)
        return nullptr;
    isos->SetIsoScalarResultID(index, scalar);
    isos->SetIsoValue(index, threshold);
    isos->Touch(index);
    bool computed = frame.UpdateIsoSurfaces(isos->GetList(), true, nullptr);
    const int shown = frame.FindDisplayIsoSurface(id);
    if (computed && shown >= 0)
    {
        XJDisplayIsoSurface* surface = frame.GetDisplayIsoSurface(shown);
        for (int p = 0; surface && p < surface->GetNumParts(); ++p)
        {
            XJPart* part = surface->GetPart(p);
            const XJNodes* nodes =
                part ? XJDisplayNodes::GetNodes(part->GetDisplayNodes(nullptr)) : nullptr;
            const XJIFS* ifs = part && part->GetPartIFS() ? part->GetPartIFS()->GetIFS() : nullptr;
            if (!nodes || !ifs || !nodes->GetCoordinates())
                continue;
            // Node numbers of each surface part start at 0, so they are shifted by the count
            // already collected. If 100 nodes are present, node 3 of the next part becomes 103.
            // The count must be taken before the loop below adds nodes.
            const int first = maker.nodes->GetNumNodes();
            // Points on the iso-surface have the threshold as their value by definition, so no
            // values need to be looked up here.
            for (int n = 0; n < nodes->GetNumNodes(); ++n)
                maker.Node(nodes->GetCoordinates()[n], threshold);
            for (int i = 0; i < ifs->GetNumPolygons(); ++i)
            {
                std::vector<int> corners;
                for (int k = 0; k < ifs->GetPolygonNodeCount(i); ++k)
                    corners.push_back(first + ifs->GetPolygonNodes(i)[k]);
                maker.Fan(corners);
            }
        }
    }
    else
        computed = false;
    // Runs on success and on failure alike, before any return, so the temporary surface does not
    // stay in the case. The second update brings the frame back in line with the manager's list.
    // Nodes and faces have been copied by now, so nothing collected depends on it.
    isos->Remove(id);
    frame.UpdateIsoSurfaces(isos->GetList(), true, nullptr);
    if (!computed)
        return nullptr;

    for (int p = 0; p < frame.GetNumParts(); ++p)
    {
        XJPart* part = frame.GetPart(p);
        // Parts of other kinds are skipped, among them the added part that an earlier run of this
        // function made, which would otherwise feed its own faces into the new surface. Parts
        // without values per node add no faces, but the iso-surface alone can still make a result.
        const XJFloatArray* values =
            part && part->GetPartKind() == XJPart::kFEMPart ? NodeValues(part) : nullptr;
        if (values)
            AddFacesAbove(maker, *part, *values, threshold);
    }
    if (maker.numFaces == 0)
        return nullptr;
    // Counts and start indices describe the finished polygon list, so they are computed after the
    // last triangle has been added; one added later would make them stale.
    maker.faces->ComputeNumNodesPerPolygon();
    maker.faces->ComputeStartIndices();

    // Everything is allocated and checked before anything is connected. Until the release at the
    // end, the smart pointers free whatever was made when a later step fails.
    std::unique_ptr<XJPart> part(new (std::nothrow) XJPart(XJPart::kAddedPart));
    XJRef<XJDisplayNodes> display(new (std::nothrow) XJDisplayNodes);
    XJRef<XJDataPartScalarResult> data(new (std::nothrow) XJDataPartScalarResult);
    XJRef<XJPartScalarResult> result(new (std::nothrow) XJPartScalarResult);
    XJFloatArray values;
    if (!part || !display || !data || !result ||
        !values.SetSize(int(maker.values.size()), -1, true))
        return nullptr;
    for (size_t i = 0; i < maker.values.size(); ++i)
        values[int(i)] = maker.values[i];
    if (!data->SetValues(values))
        return nullptr;
    display->SetNodes(maker.nodes.Get());
    part->SetPartIFS(maker.faces.Get());
    part->SetDisplayNodes(display.Get());
    // The new part copies the identity of the first part, including its geometry, and changes the
    // part id alone. SetID gets the same number so that the two ids agree. Each run uses this same
    // identity, so AddFreeSurface can find attributes made for it before.
    XJIdQuad identity = frame.GetPart(0)->GetPartIdentity();
    identity.partID = 999999;
    part->SetPartIdentity(identity);
    part->SetID(999999);
    part->SetFrame(&frame);
    data->SetMapping(XJ_RM_PER_NODE);
    result->SetResultID(scalar);
    result->SetDataPartResult(data.Get());
    part->SetScalarResult(result.Get());
    maker.faces->ComputeNormals(display.Get(), false, nullptr, 30.0f);
    // Ownership passes to the caller, which has to add the part to a frame or delete it.
    return part.release();
}
} // namespace ng_developer_tests

namespace ndt = ng_developer_tests;

namespace ng_developer_tests
{
// One run of the developer test command: the module, the active view and
// case, and the text, whole and by words.
struct TestRun
{
    // Valid for the length of one command, as it refers to the module and to objects of the active
    // case. Frvtest makes sure that view and viewCase are not null; generator may be null, and
    // actions that use it check for that.
    NGCMInternal& cm;
    XJView* view;
    NGViewCase* viewCase;
    XJFrameGenerator* generator;
    XJString whole;
    std::vector<std::string> words;
    std::string w;   // the first word
    std::string all; // the whole text
};

unsigned int ListPositionResults(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    NGViewCase* viewCase = run.viewCase;
    XJDatabase* database = viewCase->GetDatabase();
    const XJDatabaseMetaData* metaData = database ? database->GetMetaData() : nullptr;
    cm.PrintInfo("Available position results:");
    if (metaData)
    {
        for (int i = 0; i < metaData->m_apElementResultInfo.GetNumItems(); ++i)
            if (const XJDataResultInfo* info = metaData->m_apElementResultInfo[i])
                cm.PrintInfo("%d : %s", info->m_iID, ~info->m_sName);
    }
    return XJCommandHandlerBase::kStatusSuccess;
}

// The id comes from the second word and defaults to 1; ListPositionResults prints the ids to
// choose from. The metadata is searched for the name alone: an id it does not know is still given
// to the generator, and the message then shows "NA".
unsigned int SelectElementResult(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    NGViewCase* viewCase = run.viewCase;
    XJFrameGenerator* generator = run.generator;
    const std::vector<std::string>& words = run.words;
    const int id = ndt::IntWord(words, 1, 1);
    XJDatabase* database = viewCase->GetDatabase();
    const XJDatabaseMetaData* metaData = database ? database->GetMetaData() : nullptr;
    const XJDataResultInfo* info = nullptr;
    for (int i = 0; metaData && !info && i < metaData->m_apElementResultInfo.GetNumItems(); ++i)
        if (metaData->m_apElementResultInfo[i] && metaData->m_apElementResultInfo[i]->m_iID == id)
            info = metaData->m_apElementResultInfo[i];
    // The display model is generated after the new id is set and before the redraw, so the view
    // shows the chosen result.
    if (generator)
    {
        generator->SetElementResultID(XJResultID(id, -1));
        generator->GenerateDisplayModel(nullptr, -1, false, false);
    }
    // Numbers and vectors are both switched on for all parts, so that the result can show in
    // either form. This action does not switch them off again.
    for (int i = 0; i < viewCase->GetNumPartAttributes(); ++i)
    {
        if (XJFrameSetPartAttributes* attributes = viewCase->GetPartAttributes(i))
        {
            attributes->m_fringes.m_bDrawNumericValues = true;
            attributes->m_vectors.m_bDrawVectors = true;
        }
    }
    cm.RedrawActiveView(false);
    return cm.PrintInfo("Result selected: \"%s\"", info ? ~info->m_sName : "NA");
}

// Works on the element results held by the parts of the current frame; other frames keep their
// factors. A missing or unreadable second word gives 1.
unsigned int ScaleElementResults(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    XJView* view = run.view;
    const std::vector<std::string>& words = run.words;
    const float factor = ndt::FloatWord(words, 1, 1.0f);
    if (XJFrame* frame = view->GetCurrentFrame())
        for (int i = 0; i < frame->GetNumParts(); ++i)
            if (XJPart* part = frame->GetPart(i))
                for (int k = 0; k < part->GetNumElementResults(); ++k)
                    if (XJPartElementResult* result = part->GetElementResult(k))
                        result->SetScaleFactor(factor);
    cm.RedrawActiveView(false);
    return cm.PrintInfo("Scale factor set to %g", double(factor));
}

unsigned int BlackText(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    XJView* view = run.view;
    view->GetDrawSettings().SetTextColor(XJColor(0, 0, 0));
    return cm.PrintInfo("Done");
}

// The legends of this program draw no contour-line annotations of
// their own: only the parts' switch is toggled.
unsigned int ToggleContourLabels(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    NGViewCase* viewCase = run.viewCase;
    // Each part's switch is flipped by itself, so parts that differed before the command still
    // differ after it.
    for (int i = 0; i < viewCase->GetNumPartAttributes(); ++i)
        if (XJFrameSetPartAttributes* attributes = viewCase->GetPartAttributes(i))
            attributes->m_fringes.m_bContourLabels = !attributes->m_fringes.m_bContourLabels;
    cm.RedrawActiveView(false);
    return cm.PrintInfo("Contour line annotations toggled");
}

unsigned int AddFreeSurface(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    NGViewCase* viewCase = run.viewCase;
    XJFrameGenerator* generator = run.generator;
    XJFrame* frame = viewCase->GetNumFrames() > 0 ? viewCase->GetFrame(0) : nullptr;
    XJClockTimer clock;
    // Built on the first frame of the case, which need not be the one on show, from the
    // generator's fringe result at the fixed threshold 0.5. The time is printed even if no surface
    // came of it, so a slow failure can be seen as well.
    XJPart* part = frame && generator ? ndt::MakeFreeSurface(*viewCase, *frame,
                                                             generator->GetFringeResultID(), 0.5f)
                                      : nullptr;
    const XJString seconds = clock.FormatElapsedSeconds();
    cm.PrintInfo("Time used generating surface: %s", ~seconds);
    if (!part)
        return cm.PrintInfo("Error creating surface part");
    const int polygons = part->GetNumPolygons();
    // Once added, the part belongs to the frame; when adding fails it is still owned here and must
    // be deleted. The polygon count for the message is read beforehand, while the part is certain
    // to exist.
    if (frame->AddPart(part) < 0)
    {
        delete part;
        return cm.PrintInfo("Error creating surface part");
    }
    // Drawn as a surface with its fringes.
    XJFrameSetPartAttributes* attributes = viewCase->FindPartAttributes(part->GetPartIdentity());
    // Attributes may already exist from an earlier run, as the part has the same identity each
    // time. Otherwise new ones are set up, with the current count passed as their index because
    // that is the place the new entry takes at the end of the list.
    if (!attributes)
    {
        auto* made = new (std::nothrow) XJFrameSetPartAttributes;
        if (made)
        {
            viewCase->InitPartAttributes(part->GetPartIdentity(), viewCase->GetNumPartAttributes(),
                                         *made);
            const int at = viewCase->AddPartAttributes(made);
            attributes = at >= 0 ? viewCase->GetPartAttributes(at) : nullptr;
        }
    }
    if (attributes)
    {
        attributes->m_draw.SetDrawStyle(0);
        attributes->m_fringes.m_bDrawFringeColors = true;
    }
    if (generator)
        generator->GenerateDisplayModel(nullptr, -1, false, false);
    cm.RedrawActiveView(false);
    return cm.PrintInfo("Part computed: %d polys", polygons);
}

// The test logo, imported once by its file name, drawn small at the
// first position.
unsigned int DrawTestLogo(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    XJView* view = run.view;
    const XJString logo = ndt::TestFile("TestLogoImage", "crx_logo.png");
    XJDataManager* data = cm.GetDataManager();
    XJDataImageManager* images = data ? data->GetImageManager() : nullptr;
    // SetLogo is called on NGView, so a view of another type gives null here and ends in the error
    // below. The cast comes before the import, but the result is tested after it.
    auto* shown = dynamic_cast<NGView*>(view);
    if (images && !images->FindImage(logo))
    {
        NGCMImport import;
        import.Init(cm.GetAPIInstance(), cm.GetCommandHandler());
        if (import.Image(logo) < XJCommandHandlerBase::kStatusSuccess)
            return XJCommandHandlerBase::kStatusError;
    }
    // The image is looked up again because a successful import status does not by itself prove
    // that it is stored under this name. On later runs the first lookup finds it and the import is
    // skipped.
    if (!images || !images->FindImage(logo) || !shown)
        return cm.ReportError("Error getting image to draw as logo.");
    shown->SetLogo(logo, 0, 0.2f, 0.2f, 0, 0);
    cm.RedrawActiveView(false);
    return cm.PrintInfo("Doine");
}

unsigned int GenerateTestGrid(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    // The box of 200 by 200 by 20 with these counts has cells of about 0.67 by 0.67 by 1. Since
    // all sizes are fixed here, the memory check below depends on the machine and not on the
    // command text.
    XJGridGenerator grid;
    grid.m_box.Set(0.0f, 0.0f, 0.0f, 200.0f, 200.0f, 20.0f);
    grid.m_iCellsX = 300;
    grid.m_iCellsY = 300;
    grid.m_iCellsZ = 20;
    grid.m_iNumStates = 5;
    grid.m_sFileName = ndt::TestFile("TestGridFile", "crx_testgrid.xjf");
    // The whole model is built in memory before it is written: on a machine
    // without the room the system ends the program instead of an allocation
    // failing, so a grid that cannot fit is refused before it is started.
    const double needed = ndt::GridGeneratorBytes(grid);
    // A negative value means the system gave no figure, and generation then goes ahead unchecked.
    // The estimate is a lower bound, so passing the check does not promise that the grid fits.
    const double available = ndt::AvailableMemoryBytes();
    if (available >= 0.0 && needed > available)
        return cm.ReportError("Not enough memory to generate the test grid: %.0f MB needed, "
                              "%.0f MB available",
                              needed / 1048576.0, available / 1048576.0);
    if (!grid.Generate())
        return cm.ReportErrorObject(&grid, "Error generating grid");
    return cm.PrintInfo("Generated");
}

unsigned int Export3DGrid(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    const std::vector<std::string>& words = run.words;
    XJFExport exporter;
    // The file setting is the same one GenerateTestGrid uses, so both actions address one file.
    // The three sizes come from words 1 to 3, each 1 when missing: "3 10 20" asks for 10, 20 and
    // 1.
    exporter.SetFileName(ndt::TestFile("TestGridFile", "crx_testgrid.xjf"));
    if (!exporter.Export3DGrid(ndt::IntWord(words, 1, 1), ndt::IntWord(words, 2, 1),
                               ndt::IntWord(words, 3, 1), 2, 2))
        return cm.ReportError("dsasa");
    return cm.PrintInfo("done");
}

unsigned int SetGradientBackground(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    XJView* view = run.view;
    const std::string& all = run.all;
    XJBackground& background = view->GetBackground();
    // Case matters in the key: "b" puts black at the top and white at the bottom, "B" the reverse.
    const bool dark = all == "b";
    background.SetTopColor(dark ? XJColor(0, 0, 0) : XJColor(255, 255, 255));
    background.SetBottomColor(dark ? XJColor(255, 255, 255) : XJColor(0, 0, 0));
    background.SetType(1, false);
    cm.RedrawActiveView(false);
    return cm.PrintInfo("Done");
}

unsigned int UpdateXJFxCase(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    XJView* view = run.view;
    XJFxExport exporter;
    bool updated = exporter.OpenForAppend(ndt::TestFile("TestXJFxFile", "crx_test.xjfx"));
    // Every case of the archive: the writer updates one case id at a time.
    XJIntArray caseIDs;
    XJFxAccess* archive = updated ? exporter.GetAccess() : nullptr;
    const int numCases = archive ? archive->GetNumCases() : 0;
    // All ids are collected before the first update, so the list does not depend on an archive
    // that is being written to. The flag updated stops both loops at the first failure, and the
    // cases after it are not attempted.
    for (int i = 0; i < numCases && updated; ++i)
    {
        XJFxCaseInfo info;
        updated = archive->GetCase(i, &info) && caseIDs.Add(info.ID);
    }
    for (int i = 0; i < caseIDs.GetNumItems() && updated; ++i)
        updated = exporter.UpdateCaseProperties(caseIDs[i], view, -1);
    if (!updated)
    {
        exporter.Close();
        return cm.ReportErrorObject(&exporter, "Error updating XJFx file");
    }
    // Closing can fail too, so success is reported after it and not before. On the path above, the
    // update has already failed and the result of Close no longer matters.
    if (!exporter.Close())
        return cm.ReportErrorObject(&exporter, "Error updating XJFx file");
    return cm.PrintInfo("Updated");
}

// The animation of the view as an MPEG, each frame ten times over,
// with the encoder's test parameters.
unsigned int ExportTestMpeg(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    XJView* view = run.view;
    const XJString file = ndt::TestFile("TestMpegFile", "crx_test.mpg");
    NGAnimationExporter exporter;
    XJString reason;
    if (!exporter.GetMpegSettings().IsMpegAvailable(&reason))
        return cm.ReportError("Mpeg export not supported: %s", ~reason);
    exporter.SetSize(512, 512);
    exporter.SetFrameRepetition(10);
    // The sizes and the view must be in place before the encoder settings and the export below;
    // either failing ends the action before a file is written by SaveMPEG.
    if (!exporter.SetImageSize(512, 512) || !exporter.AttachView(view))
        return cm.ReportErrorObject(&exporter, "Couldn't generate image sequence.");
    exporter.GetMpegSettings().SetFramesInGop(6);
    exporter.GetMpegSettings().SetBitRate(3152000);
    exporter.GetMpegSettings().SetPFrameDistance(3);
    XJString error;
    bool saved = false;
    {
        // The inner block limits the busy state to the export itself: it ends before the view is
        // detached and before any message is shown.
        XJQBusyOperation busy;
        saved = exporter.SaveMPEG(file, &error, busy.GetProgress());
    }
    exporter.DetachView();
    // A text returned by the export is the more exact reason and is shown as it is; if it is
    // blank, the exporter's own error is reported. The view has been detached by then on both
    // outcomes.
    if (!saved)
        return error.IsBlank()
                   ? cm.ReportErrorObject(&exporter, "Couldn't generate image sequence.")
                   : cm.ReportError("%s", ~error);
    return cm.PrintInfo("MPEG exported");
}

// Two probe points of the developer model, looked up in the first
// part of the first frame with a tolerance scaled to the model.
unsigned int ProbeElements(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    XJView* view = run.view;
    NGViewCase* viewCase = run.viewCase;
    static const XJVector probes[2] = {XJVector(4706.2637f, 3758.041f, 311.07962f),
                                       XJVector(4729.935f, 3758.041f, 283.74628f)};
    XJFrame* frame = viewCase->GetNumFrames() > 0 ? viewCase->GetFrame(0) : nullptr;
    XJPart* part = frame && frame->GetNumParts() > 0 ? frame->GetPart(0) : nullptr;
    XJBoundingBox box;
    // Scaled by the largest extent, so that the same rule serves small and large models: an extent
    // of 5000 gives about 0.005. Without a box the tolerance is 0.
    const float tolerance = view->GetBoundingBox(box) ? 1e-6f * box.GetMaxExtent() : 0.0f;
    for (int k = 0; k < 2; ++k)
    {
        int element = -1, local = -1;
        float outside = 0.0f;
        // The number is set back to -1 on failure, since the search may have written to it. A miss
        // is therefore printed as "Hit1 -1".
        if (!part ||
            !part->FindElementAtPoint(probes[k], &element, &local, &outside, false, tolerance))
            element = -1;
        cm.PrintInfo("Hit%d %d", k + 1, element);
    }
    return cm.PrintInfo("od");
}

// A cut plane through the middle of the model, across z, showing the
// fringes and the first vector result; without room for a new one,
// plane 0 is set instead.
unsigned int AddMiddleCutPlane(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    XJView* view = run.view;
    NGViewCase* viewCase = run.viewCase;
    XJFrameGenerator* generator = run.generator;
    XJCutPlaneManager* planes = viewCase->GetCutPlaneManager();
    if (planes)
    {
        int id = planes->Add(-1);
        if (id < 0)
            id = 0;
        // The id is turned into an index because the setters below take indices. A negative index,
        // or a frame without a box, skips the whole setup, while the redraw and the message still
        // follow.
        const int index = planes->GetCutPlaneIndex(id);
        XJBoundingBox box;
        if (index >= 0 && ndt::CurrentFrameBox(view, box))
        {
            planes->SetPosition(index, box.GetCenter());
            planes->SetNormal(index, XJVector(0, 0, 1));
            // Vectors are switched on only if a vector result was in fact mapped. Touch comes
            // last, after position, normal, results and attributes are all set.
            const bool vectors = ndt::MapGeneratorResults(planes, index, generator);
            if (XJFrameSetPartAttributes* attributes = planes->GetPartAttributes(index))
            {
                attributes->m_fringes.m_bDrawFringeColors = true;
                attributes->m_vectors.m_bDrawVectors = vectors;
            }
            planes->Touch(index);
        }
    }
    cm.RedrawActiveView(false);
    return cm.PrintInfo("Done");
}

unsigned int AddSecondFrameSet(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    XJView* view = run.view;
    XJFrameSetManager* frameSets = cm.GetFrameSetManager();
    if (frameSets && frameSets->m_apFrameSets.GetNumItems() > 1 && frameSets->m_apFrameSets[1])
        view->AddFrameSet(frameSets->m_apFrameSets[1]);
    cm.RedrawActiveView(false);
    return cm.PrintInfo("PT");
}

// Frames that sweep the first cut plane along its normal: the
// animation module's sweep, from frame 0 on, then started.
unsigned int SweepCutPlane(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    XJView* view = run.view;
    NGViewCase* viewCase = run.viewCase;
    const std::vector<std::string>& words = run.words;
    XJCutPlaneManager* planes = viewCase->GetCutPlaneManager();
    if (!planes || planes->GetNumCutPlanes() < 1)
        return cm.ReportError("No cut plane to sweep");
    // "c 2.5 8" asks for 8 frames, each 2.5 model units further along the normal. The step can be
    // negative to go the other way; missing words give 1 and 10 frames.
    const float step = ndt::FloatWord(words, 1, 1.0f);
    const int frames = ndt::IntWord(words, 2, 10);
    const XJCutPlane* plane = planes->GetCutPlane(0);
    // A copy is normalised, not the plane's own normal. Unit length is what makes the step a
    // distance in the model, and a zero normal fails here because it gives no direction.
    XJVector normal = plane->GetNormal();
    if (frames < 1 || !normal.Normalize())
        return cm.ReportError("The sweep needs a plane with a normal and at least one frame");
    XJFrame* first = viewCase->GetNumFrames() > 0 ? viewCase->GetFrame(0) : nullptr;
    if (!first)
        return cm.ReportError("No frame to sweep");
    // Every clone is made before the case changes: a failure leaves it whole.
    std::vector<std::unique_ptr<XJFrame>> clones;
    for (int i = 1; i < frames; ++i)
    {
        std::unique_ptr<XJFrame> clone(first->Clone());
        XJCutPlane own;
        own.CopyFrom(*plane);
        // The offset is always taken from the original position, so rounding does not build up
        // from frame to frame. With step 2.5, frame 3 is moved by 7.5. Frame 0 is not cloned and
        // keeps the plane where it is.
        own.SetPosition(plane->GetPosition() + normal * (step * float(i)));
        if (!clone || !clone->ComputeOwnCutPlane(planes->GetList(), 0, own, nullptr))
            return cm.ReportError("Error setting up the sweep");
        clones.push_back(std::move(clone));
    }
    // The first change to the case. If it fails, the clones still belong to the vector and are
    // freed with it. With one frame requested there are no clones, and the case is set to a single
    // frame.
    if (!viewCase->SetNumFrames(frames))
        return cm.ReportError("Error setting up the sweep");
    // Clone i - 1 goes to frame i, since the list starts with the clone for frame 1. release hands
    // each clone to the case, which owns it from here on.
    for (int i = 1; i < frames; ++i)
        viewCase->SetFrame(i, clones[size_t(i - 1)].release());
    viewCase->IncrementDrawRevision();
    XJAnimationControl* control = view->GetAnimationControl();
    // The order matters: the control is reset, takes in the new set of frames, shows the current
    // one and then starts running. Started sooner, it would run on the frames it knew before the
    // sweep.
    control->Reset();
    control->SetupAllFrames();
    control->ApplyCurrentFrameToView();
    control->SetAnimationRunning(true);
    view->RequestRedraw(false);
    if (auto* views = dynamic_cast<NGViewManager*>(cm.GetViewManager()))
        views->UpdateAnimationState();
    return cm.PrintInfo("setup done");
}

unsigned int ExportXJFxCase(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    XJView* view = run.view;
    XJFxExport exporter;
    const XJString file = ndt::TestFile("TestXJFxFile", "crx_test.xjfx");
    if (!exporter.Create(file))
        return cm.ReportErrorObject(&exporter, "Error creating XJFx file");
    // The status is taken first because the report reads the error from the exporter, and closing
    // could change it. The file is removed after Close, when the exporter is done with it.
    if (exporter.AddCase(view, nullptr, -1, false) < 0)
    {
        // The archive was made for this case only: without it, it goes.
        const unsigned int status = cm.ReportErrorObject(&exporter, "Error adding case");
        exporter.Close();
        std::remove(~file);
        return status;
    }
    exporter.Close();
    return cm.PrintInfo("Export done");
}

unsigned int ToggleCaching(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    // The setting is static and so applies to the program, not just to the active case. The
    // message prints the new state.
    NGDatabase::SetCachingEnabled(!NGDatabase::GetCachingEnabled());
    return cm.PrintInfo("Caching %d", NGDatabase::GetCachingEnabled() ? 1 : 0);
}

unsigned int CreateCacheFile(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    XJView* view = run.view;
    NGViewCase* viewCase = run.viewCase;
    // A case without a database and one whose database is of another type both give null here and
    // end in the same error.
    XJCachingDatabase* database = dynamic_cast<XJCachingDatabase*>(viewCase->GetDatabase());
    if (!database || !database->CreateCacheFile(view))
        return cm.ReportError("Cahce error");
    return cm.PrintInfo("cahce");
}

unsigned int RotateAboutCentre(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    XJView* view = run.view;
    XJBoundingBox box;
    if (ndt::CurrentFrameBox(view, box))
        view->GetNavigationHandler()->SetRotationPoint(box.GetCenter(), 0);
    return cm.PrintInfo("Rot point changed");
}

unsigned int PartLegendMode(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    NGViewCase* viewCase = run.viewCase;
    XJResultID undefined(-1, -1);
    if (XJColorLegend* legend = viewCase->GetColorLegend(2, undefined))
        legend->SetLegendMode(2);
    cm.RedrawActiveView(false);
    return cm.PrintInfo("done ");
}

unsigned int PlaceCutSurface(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    XJView* view = run.view;
    NGViewCase* viewCase = run.viewCase;
    XJFrameGenerator* generator = run.generator;
    XJCutSurfaceManager* surfaces = viewCase->GetCutSurfaceManager();
    XJBoundingBox box;
    if (!surfaces || !ndt::CurrentFrameBox(view, box))
        return cm.ReportError("No model to place a cut surface in");
    const XJVector extent = box.GetExtent();
    // The key does two jobs: the first run creates the surface, and later runs move the one at
    // index 0. Its nodes are changed in place, so Touch must follow to mark it as changed. For a
    // model 200 long in x each run moves it by 8.
    if (surfaces->GetNumCutSurfaces() > 0)
    {
        // The first one steps along x.
        XJCutSurface* surface = surfaces->GetCutSurface(0);
        XJNodes* nodes = surface ? surface->GetNodes() : nullptr;
        XJVector* at = nodes ? nodes->GetCoordinates() : nullptr;
        for (int i = 0; at && i < nodes->GetNumNodes(); ++i)
            at[i].x += 0.04f * extent.x;
        surfaces->Touch(0);
        cm.RedrawActiveView(false);
        return cm.PrintInfo("Done");
    }
    // A rectangle across x through the middle, a little wider than
    // the model in y and z so that a flat model is cut as well.
    const float pad = 0.1f * (extent.GetMaxComponent() > 0.0f ? extent.GetMaxComponent() : 1.0f);
    const float x = box.GetCenter().x;
    // A model of 200 by 200 by 20 gives a pad of 20, so the rectangle reaches 20 beyond the model
    // on each side, in z as well. If the model is a single point the pad is 0.1, which still gives
    // a rectangle with an area.
    const float y0 = box.min.y - pad, y1 = box.max.y + pad;
    const float z0 = box.min.z - pad, z1 = box.max.z + pad;
    XJRef<XJNodes> nodes(new (std::nothrow) XJNodes);
    XJRef<XJPartIFS> faces(new (std::nothrow) XJPartIFS);
    if (!nodes || !faces)
        return cm.ReportError("Allocation failed");
    // The corners are added in order around the rectangle, and the polygon refers to them as 0 to
    // 3. Swapping two of them would make its edges cross.
    nodes->AddNode(XJVector(x, y0, z0));
    nodes->AddNode(XJVector(x, y1, z0));
    nodes->AddNode(XJVector(x, y1, z1));
    nodes->AddNode(XJVector(x, y0, z1));
    const int quad[4] = {0, 1, 2, 3};
    faces->AddGrowPolygon(quad, 4, 0);
    faces->ComputeNumNodesPerPolygon();
    faces->ComputeStartIndices();
    const int index = surfaces->GetCutSurfaceIndex(surfaces->Add(-1));
    XJCutSurface* surface = index >= 0 ? surfaces->GetCutSurface(index) : nullptr;
    if (!surface)
        return cm.ReportError("Error adding cut surface");
    surface->SetName("Test Surface");
    surface->SetNodes(nodes.Get());
    surface->SetPartIFS(faces.Get());
    ndt::MapGeneratorResults(surfaces, index, generator);
    if (XJFrameSetPartAttributes* attributes = surfaces->GetPartAttributes(index))
        attributes->m_fringes.m_bDrawFringeColors = true;
    surfaces->Touch(index);
    // The element trees the surface's values are looked up in.
    viewCase->CreateSearchTrees();
    // The sum covers the current frame's parts that have element data and a search tree; the
    // others count as nothing. It has to follow CreateSearchTrees, which builds the trees.
    int leaves = 0;
    if (XJFrame* frame = view->GetCurrentFrame())
        for (int i = 0; i < frame->GetNumParts(); ++i)
            if (XJDataFEMPart* data =
                    frame->GetPart(i) ? frame->GetPart(i)->GetDataFEMPart() : nullptr)
                if (const XJAABBFEMPartElementsTree* tree = data->GetSearchTree())
                    leaves += tree->GetNumLeaves();
    cm.RedrawActiveView(false);
    return cm.PrintInfo("Search tree size: %d", leaves);
}

unsigned int ExportAllCases(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    XJView* view = run.view;
    XJFxExport exporter;
    const XJString file = ndt::TestFile("TestMultiCaseXJFxFile", "crx_multicase.xjfx");
    if (!exporter.Create(file))
        return cm.ReportErrorObject(&exporter, "Error creating XJFx file");
    for (int i = 0; i < view->GetNumFrameSets(); ++i)
    {
        if (exporter.AddCase(view, nullptr, i, false) < 0)
        {
            // One failing case discards the whole archive, including cases already added, so no
            // file with a part of the cases is left behind. As in ExportXJFxCase, the error is
            // reported before closing.
            const unsigned int status = cm.ReportErrorObject(&exporter, "Error exporting case");
            exporter.Close();
            std::remove(~file);
            return status;
        }
    }
    exporter.Close();
    return cm.PrintInfo("Export completed");
}

unsigned int LookAlongAxis(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    XJView* view = run.view;
    const std::string& all = run.all;
    XJBoundingBox box;
    XJNavigationHandler* navigation = view->GetNavigationHandler();
    if (navigation && ndt::CurrentFrameBox(view, box))
    {
        const XJVector centre = box.GetCenter();
        // This is the direction of view, and the eye is placed against it: for "z" the eye is
        // below the model looking towards +z, for "yx" above it looking down, and for "y" on the
        // +y side looking towards -y.
        const XJVector direction = all == "yx"  ? XJVector(0, 0, -1)
                                   : all == "z" ? XJVector(0, 0, 1)
                                                : XJVector(0, -1, 0);
        // The up vector must not be parallel to the direction of view. Looking along y therefore
        // takes z as up, while the other two take y.
        const XJVector up = all == "y" ? XJVector(0, 0, 1) : XJVector(0, 1, 0);
        // A radius of 10 puts the eye 30 from the centre. A model without extent is treated as
        // having radius 1, as the eye would otherwise coincide with the point it looks at.
        const float distance = 3.0f * (box.GetRadius() > 0.0f ? box.GetRadius() : 1.0f);
        navigation->SetRotationPoint(centre, 0);
        navigation->SetEyeVrpUp(centre - direction * distance, centre, up);
        navigation->FitView(false, all == "y" ? 1.0f : 0.8f);
    }
    cm.RedrawActiveView(false);
    return cm.PrintInfo("%s", all == "yx" ? "yx" : "done");
}

unsigned int FixFringeRange(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    NGViewCase* viewCase = run.viewCase;
    XJResultID fringe(-1, -1);
    if (XJColorLegend* legend = viewCase->GetColorLegend(0, fringe))
        legend->SetRange(XJFloatRange(0.1f, 25.0f), true);
    cm.RedrawActiveView(false);
    return cm.PrintInfo("m");
}

unsigned int HighlightOrHidePolygons(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    NGViewCase* viewCase = run.viewCase;
    const std::string& all = run.all;
    XJFrame* frame = viewCase->GetNumFrames() > 0 ? viewCase->GetFrame(0) : nullptr;
    XJPart* part = frame && frame->GetNumParts() > 0 ? frame->GetPart(0) : nullptr;
    if (part && all == "h1")
    {
        // Highlights drawn, in the selection's own colour and width.
        if (XJSelectionManager* selection = viewCase->GetSelectionManager())
        {
            selection->SetHighlight(true);
            selection->SetDrawHighlights(true);
            selection->SetHighlightColor(255, 0, 0);
            selection->SetHighlightLineWidth(2);
        }
        XJIntArray items;
        // Items 5 to 27, the same range that the other key hides, so the two actions can be
        // compared on one model.
        for (int i = 5; i < 5 + 23; ++i)
            items.Add(i);
        part->AddHighlightItems(2, items, nullptr);
    }
    else if (part)
    {
        // Polygons 5 to 27 not drawn, every other flag cleared.
        const int numPolygons = part->GetNumPolygons();
        XJUbyteArray& flags = part->GetPolygonFlags();
        // The flags are changed and put to use only if the array could be sized to the polygon
        // count. The loop stops at that count, so a part with 10 polygons has 5 to 9 hidden. The
        // value 1 written here is the one passed to SetPolygonFlagsInUse.
        if (flags.SetSize(numPolygons, 0, true))
        {
            for (int i = 0; i < numPolygons; ++i)
                flags[i] = (i >= 5 && i <= 27) ? 1 : 0;
            part->SetPolygonFlagsInUse(1, true);
        }
    }
    cm.RedrawActiveView(false);
    return cm.PrintInfo("OK");
}

// Set 1 shows the elements in front of the first cut plane.
unsigned int SetInFrontOfCutPlane(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    NGViewCase* viewCase = run.viewCase;
    XJFrameGenerator* generator = run.generator;
    XJClockTimer clock;
    XJCutPlaneManager* planes = viewCase->GetCutPlaneManager();
    if (!planes || planes->GetNumCutPlanes() < 1)
        return cm.ReportError("No cut plane to divide the model by");
    XJDataSet* set = ndt::TestSet(viewCase->GetDatabase());
    if (!set)
        return cm.ReportError("Error creating set 1");
    // A case without frames gives a null frame, which leaves the set empty and is not an error.
    // The set is marked as modified after it is filled and before the generator reads it.
    ndt::FillSetOnPlaneSide(*set, viewCase->GetNumFrames() > 0 ? viewCase->GetFrame(0) : nullptr,
                            planes->GetPosition(0), planes->GetNormal(0));
    set->SetModified();
    if (generator)
    {
        // A visible set shows only while the generator draws by sets.
        generator->SetVisibleSetID(1);
        // A mode other than 0 is kept as the user has it; only 0 is replaced.
        if (generator->GetSetMode() == 0)
            generator->SetSetMode(1);
        generator->GenerateDisplayModel(nullptr, -1, true, false);
    }
    cm.RedrawActiveView(false);
    // The time covers the filling of the set and the new display model. The temporary string lives
    // until the end of the full statement, so the pointer taken from it is good for the length of
    // the call.
    return cm.PrintInfo("OK. Time used: %s", ~clock.FormatElapsedSeconds());
}

unsigned int BuildSearchTrees(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    NGViewCase* viewCase = run.viewCase;
    XJClockTimer clock;
    viewCase->CreateSearchTrees();
    return cm.PrintInfo("Tree computed, time used: %s", ~clock.FormatElapsedSeconds());
}

unsigned int ExportPolygonModel(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    XJView* view = run.view;
    XJFExExporter exporter;
    exporter.SetFileName(ndt::TestFile("TestPolygonModelFile", "crx_polymod.xjf"));
    if (!exporter.ExportPolygonModel(view, nullptr, true))
        return cm.ReportErrorObject(&exporter, "Error exporting to polygmod");
    return cm.PrintInfo("Export to polymod ok");
}

unsigned int AddViewTexts(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    XJView* view = run.view;
    XJViewTextManager& texts = view->GetViewTextManager();
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const float yellow[4] = {1.0f, 1.0f, 0.0f, 0.5f};
    // The first entry is not read: the text of the first item is formatted from the draw time.
    // That time is put in once, at creation, and does not follow later redraws.
    const char* const lines[2] = {nullptr, "View text test\nsecond line\nthird line\nfourth line"};
    for (int k = 0; k < 2; ++k)
    {
        // The free id is asked for after the previous item has been added, which lets the second
        // item get an id of its own. AddItem takes over the item, so it is not deleted here.
        XJViewTextItem* item = new XJViewTextItem;
        item->SetID(texts.GetFreeItemID());
        item->SetText(k == 0 ? XJString::Format("DT: %3d ms", view->GetDrawTime(false))
                             : XJString(lines[1]));
        item->SetOffset(-5, -10);
        item->SetPositionBase(k == 0 ? 2 : 3);
        item->SetDrawBackground(true);
        item->SetBackgroundColor(k == 0 ? blue : yellow);
        texts.AddItem(item);
    }
    cm.RedrawActiveView(false);
    return cm.PrintInfo("View Text labels created");
}

// Only its own key runs it, the block is capped and given back: a typing
// slip can neither exhaust memory nor leave it taken.
unsigned int MemoryTest(TestRun& run)
{
    NGCMInternal& cm = run.cm;
    const std::vector<std::string>& words = run.words;
    const int millions = ndt::IntWord(words, 1, 1);
    // The range is checked before any multiplication, which keeps both the byte count here and the
    // item count below within bounds. "mem 50" asks for 50,000,000 bytes; "mem" alone asks for one
    // million.
    if (millions < 1 || millions > NGCMInternal::kMaxMemoryTestMillions)
        return cm.ReportError("The memory test takes 1 to %d million bytes",
                              int(NGCMInternal::kMaxMemoryTestMillions));
    const size_t bytes = size_t(millions) * 1000000u;
    // Writing to the block after allocating it matters, as systems may promise memory without
    // providing it until it is used.
    std::unique_ptr<char[]> block(new (std::nothrow) char[bytes]);
    if (!block)
        cm.PrintInfo("Allocation failed");
    else
        std::memset(block.get(), 1, bytes);
    {
        // A quarter of a million four-byte ints per million gives the array the same size as the
        // block. It is freed at the end of the inner block, while the first block is still held,
        // so the peak is about twice the number given.
        XJIntArray items;
        if (!items.SetSize(millions * 250000))
            cm.PrintInfo("API: Alloc failed");
    }
    // The figure reports on the first block alone; a failure of the array shows in its own
    // message.
    return cm.PrintInfo("%d mill bytes allocated", block ? millions : 0);
}
} // namespace ng_developer_tests

unsigned int NGCMInternal::Frvtest(const XJString& text)
{
    NGCommandScope scope(this, kNGCmdInternalFrvtest);
    XJView* view = GetActiveView(true);
    NGViewCase* viewCase = GetActiveCase(true);
    if (!view || !viewCase)
        return kStatusError;
    LogCommandFormatted("%s", ~text);

    XJString whole(text);
    whole.Trim();
    // The braces fill the members in the order they are declared, so a change to that order in
    // TestRun must be made here too. The three text members start empty and are set just below
    // from the trimmed text.
    ndt::TestRun run{*this, view, viewCase, viewCase->GetFrameGenerator(), whole, {}, {}, {}};
    run.words = ndt::Words(whole);
    // Blank text has no words, so the first word stays empty, matches no key and ends in the
    // unknown-key error.
    run.w = run.words.empty() ? std::string() : run.words[0];
    run.all = ~whole;
    using namespace ng_developer_tests;

    // -- stage one: first-word keys --------------------------------------------------
    if (run.w == "l")
        return ListPositionResults(run);
    // Stage one compares the first word alone, so "e" and "e 3" both come here. Longer keys that
    // begin with the same letter, such as "ec", are different words and pass on to stage two.
    if (run.w == "e")
        return SelectElementResult(run);
    if (run.w == "s")
        return ScaleElementResults(run);
    if (run.w == "t")
        return BlackText(run);
    if (run.w == "a")
        return ToggleContourLabels(run);
    if (run.w == "f")
        return AddFreeSurface(run);
    if (run.w == "i")
        return DrawTestLogo(run);
    if (run.w == "g")
        return GenerateTestGrid(run);
    if (run.w == "3")
        return Export3DGrid(run);

    // -- stage two, in its order: whole texts and a few first words -------------------
    if (run.all == "b" || run.all == "B")
        return SetGradientBackground(run);
    if (run.all == "u")
        return UpdateXJFxCase(run);
    if (run.all == "m")
        return ExportTestMpeg(run);
    if (run.all == "h")
        return ProbeElements(run);
    // Keys whose engine routines this program does not hold answer so.
    if (run.all == "d")
        return ReportError("Test action \"%s\" is not available", ~run.whole);
    if (run.all == "c")
        return AddMiddleCutPlane(run);
    if (run.all == "p")
        return AddSecondFrameSet(run);
    // Reached only when the text is more than the bare key, since "c" alone was taken by the cut
    // plane action above. "c 2 8" sweeps the plane that "c" created. Swapping the two tests would
    // make the first action unreachable.
    if (run.w == "c")
        return SweepCutPlane(run);
    if (run.all == "x")
        return ExportXJFxCase(run);
    if (run.all == "ec")
        return ToggleCaching(run);
    if (run.all == "cc")
        return CreateCacheFile(run);
    if (run.w == "r")
        return RotateAboutCentre(run);
    // The same pattern as for "c": "p" alone adds the second frame set, and "p" followed by
    // anything else comes here.
    if (run.w == "p")
        return PartLegendMode(run);
    if (run.all == "#")
        return PlaceCutSurface(run);
    if (run.all == "mx")
        return ExportAllCases(run);
    if (run.all == "yx" || run.all == "z" || run.all == "y")
        return LookAlongAxis(run);
    // "m" alone has already gone to the MPEG export, so this needs a further word, whose content
    // is not read. "mx" and "mem" are words of their own and do not match.
    if (run.w == "m")
        return FixFringeRange(run);
    if (run.all == "h1" || run.all == "h2")
        return HighlightOrHidePolygons(run);
    if (run.all == "o")
        return SetInFrontOfCutPlane(run);
    if (run.all == "search")
        return BuildSearchTrees(run);
    if (run.all == "v")
        return ExportPolygonModel(run);
    if (run.all == "%")
        return AddViewTexts(run);

    // -- "mem N": the memory test ---------------------------------------------------------
    // Only its own key runs it, the block is capped and given back: a typing
    // slip can neither exhaust memory nor leave it taken.
    if (run.w != "mem")
        return ReportError("Unknown test key \"%s\"", ~whole);
    return MemoryTest(run);
}
