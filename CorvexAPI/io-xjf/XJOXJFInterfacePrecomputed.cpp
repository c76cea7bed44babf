// Cut planes, cut surfaces, iso-surfaces and particle traces that an XJF
// file carries already computed. One text block per item lists, state by
// state, the node, face-set and result blocks that make it up; the blocks
// are read into display parts as the frame asks for each item.
#include "XJOXJFInterface.h"

#include "XJODataPartResults.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJORef.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFFaceSetBlock.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFTextureBlock.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace XJFPrecomputedImpl
{
// Words separated by any of the given characters; runs of them count once.
std::vector<std::string> Split(const std::string& text, const char* separators)
{
    // Empty fields vanish and later ones move left: "1,,3" split at commas gives "1" and "3". A
    // field left out in the middle of a list therefore needs a placeholder such as -1.
    std::vector<std::string> words;
    size_t start = text.find_first_not_of(separators);
    while (start != std::string::npos)
    {
        const size_t end = text.find_first_of(separators, start);
        // The last word has no separator after it; npos as the length then takes the rest of the
        // text, and the next line ends the loop.
        words.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(separators, end);
    }
    return words;
}

// A stored computed flag: the value's integer part, where an int holds it.
// A value none holds (or no number at all) is no flag a writer stores, so
// the point counts as not computed.
bool GridFlag(float value)
{
    // The range is tested before the cast because converting a float that an int cannot hold is
    // undefined. NaN fails both comparisons. The fraction is cut off, so 0.5 is no flag while 1.0
    // and -1.0 are.
    return value > -2147483520.0f && value < 2147483520.0f && static_cast<int>(value) != 0;
}

// A decimal int; what is no number reads as the fallback, and a number
// beyond int is no number either.
int ToInt(const std::string& word, int fallback)
{
    if (word.empty())
        return fallback;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    // Where long is wider than int, the int limits catch what ERANGE does not. Text after the
    // digits is ignored: "12abc" reads as 12.
    if (end == word.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return fallback;
    return int(value);
}

// Field i of a comma list; -1 (none) when the list is shorter.
int Field(const std::vector<std::string>& fields, size_t i, int absent = -1, int notNumber = 0)
{
    // A short list and a word that is no number have separate answers. For "7,x" with the
    // defaults, field 1 is 0 and field 2 is -1. Callers take a negative ID as "none", so 0 still
    // counts as a block ID.
    return i < fields.size() ? ToInt(fields[i], notNumber) : absent;
}

// The kinds differ in their keyword, their part kind and their messages.
struct Kind
{
    const char* keyword;
    int partKind;
    const char* location;
    const char* what; // "cutplane", "iso surface", "cut surface"
};

// The kinds live at namespace scope, which lets SurfaceReader hold a reference to one.
const Kind kCutPlaneKind{"%CUTPLANE", XJPart::kCutPlane, "XJDataXJFInterface::GetCutPlane()",
                         "cutplane"};
const Kind kIsoSurfaceKind{"%ISOSURFACE", XJPart::kIsoSurface,
                           "XJDataXJFInterface::GetIsoSurface()", "iso surface"};
const Kind kCutSurfaceKind{"%CUTSURFACE", XJPart::kCutSurface,
                           "XJDataXJFInterface::GetCutSurface()", "cut surface"};

// How many values a derived part needs for a mapping: derived parts have
// nodes and polygons, no elements. 0 for a mapping they cannot carry.
int ItemsForMapping(int mapping, int numNodes, const XJPartIFS& ifs)
{
    switch (mapping)
    {
    case XJ_RM_PER_NODE:
        return numNodes;
    case XJ_RM_PER_POLYGON:
        return ifs.GetNumPolygons();
    // Counts one value per polygon corner, so a shared node counts once for each polygon using it.
    // Two quads with a common edge have 6 nodes and 2 polygons but 8 corners.
    case XJ_RM_PER_POLYGON_NODE:
        return ifs.GetPolygonNodeIndices().GetNumItems();
    default:
        // With 0 as the answer, AddScalar finds no match for a block that holds values and leaves
        // them out.
        return 0;
    }
}

// What the settings of each kind name as its mapped results.
struct ResultIDs
{
    XJResultID scalar;
    XJResultID contour;
    XJResultID vector;
};

// Works for any settings class with these three getters, so cut planes, iso-surfaces and cut
// surfaces share it.
template <class Settings> ResultIDs IDsOf(const Settings* settings)
{
    if (!settings)
        return {};
    return {settings->GetMappedScalarResultID(), settings->GetContourLinesResultID(),
            settings->GetMappedVectorResultID()};
}
} // namespace XJFPrecomputedImpl

// Looks for the text block whose first line holds the keyword, the item ID and the number of state
// lines, and returns the whole line that starts with the state ID. For "%CUTPLANE 3 2" the next
// two lines are searched. An empty string means that the item or the state was not found; no error
// is raised on the interface.
XJString XJDataXJFInterface::FindPrecomputedStateLine(const char* keyword, int itemID, int stateID)
{
    using namespace XJFPrecomputedImpl;
    if (!m_pParser)
        return XJString();
    const int n = m_pParser->GetNumBlocks(XJF_BLOCK_INTERNALSTRING);
    for (int b = 0; b < n; ++b)
    {
        auto* block =
            dynamic_cast<XJFInternalStringBlock*>(m_pParser->GetBlock(XJF_BLOCK_INTERNALSTRING, b));
        // A block that cannot be read names no item.
        if (!block || !block->ReadBlock())
            continue;
        const std::string text = ~block->GetText();
        const std::vector<std::string> lines = Split(text, "\n");
        // Split drops empty lines, so the head is the first line with characters in it and empty
        // lines do not count as state lines.
        if (lines.empty())
            continue;
        const std::vector<std::string> head = Split(lines[0], " \t\r");
        if (head.size() < 2 || head[0] != keyword || ToInt(head[1], 0) != itemID)
            continue;
        // A head without a count announces no state lines, so nothing is returned for that item.
        const int numLines = head.size() > 2 ? ToInt(head[2], 0) : 0;
        // Bounded by the announced count and by the lines present: a head announcing 5 over 2
        // lines stops after 2.
        for (int k = 0; k < numLines && size_t(k) + 1 < lines.size(); ++k)
        {
            const std::string& line = lines[size_t(k) + 1];
            // The comma separates here too, so that a state ID directly followed by one is still
            // read as a word of its own.
            const std::vector<std::string> words = Split(line, " \t\r,");
            if (!words.empty() && ToInt(words[0], 0) == stateID)
                return XJString(line.c_str());
        }
        // The first block whose head matches decides; later blocks for the same item are not
        // searched for the state.
        return XJString();
    }
    return XJString();
}

namespace XJFPrecomputedImpl
{
// Builds the parts of one state line of a surface item and hands them to
// the display object; the grid of a cut plane follows. Errors are raised
// on the interface, parts handed over before a failure stay.
class SurfaceReader
{
  public:
    // The owner, parser and kind are kept as references and must outlive the reader; the result
    // IDs are copied. ReadSurfaceLine keeps a reader just for the length of one line.
    SurfaceReader(XJDataXJFInterface& owner, XJFParser& parser, const Kind& kind,
                  const ResultIDs& ids, XJFrame* frame, int partID)
        : m_owner(owner), m_parser(parser), m_kind(kind), m_ids(ids), m_pFrame(frame),
          m_partID(partID)
    {
    }

    // The part entry with its fields; null (error raised) on failure.
    XJPart* MakePart(const std::vector<std::string>& fields, const XJCutPlane* plane,
                     const XJMatrix4* placement);
    // The fields are node block, points in i, points in j, computed flags, scalars and vectors.
    // "12,10,20,13,30" is a 10 by 20 grid on node block 12 with flags in block 13, scalars in
    // block 30 and no vectors.
    bool ReadGrid(const std::vector<std::string>& fields, XJDisplayCutPlane& display);

  private:
    bool Fail1210(const char* format, const char* what)
    {
        return m_owner.SetError(XJ_ERROR_LOCATION(m_kind.location), kErrXJFBlockNotFound, format,
                                what);
    }
    // Finds and reads a block of the type; raises 1210 with the text when
    // it is missing and 1105 with its error when it cannot be read.
    template <class Block> Block* Load(int type, int id, const char* format, const char* what)
    {
        // A negative ID is not looked up, and a block of another class becomes null through the
        // cast; both are reported as missing.
        auto* block = id >= 0 ? dynamic_cast<Block*>(m_parser.FindBlock(type, id)) : nullptr;
        if (!block)
        {
            Fail1210(format, what);
            return nullptr;
        }
        if (!block->ReadBlock())
        {
            m_owner.SetErrorWithCause(XJ_ERROR_LOCATION(m_kind.location), *block, kErrFileRead);
            return nullptr;
        }
        return block;
    }
    bool AddScalar(XJPart& part, int blockID, int mapping, int numNodes);
    bool AddContour(XJPart& part, int blockID, int numNodes);
    bool AddVector(XJPart& part, int blockID, int numNodes);

    XJDataXJFInterface& m_owner;
    XJFParser& m_parser;
    const Kind& m_kind;
    ResultIDs m_ids;
    XJFrame* m_pFrame;
    // Given to each part that the line yields, so the parts of one item share an ID.
    int m_partID;
};

// Builds a part from geometry, scalar, contour and vector block IDs, with the scalar mapping as a
// fifth field for cut planes. "12,30,-1,31" has geometry 12, scalars 30, no contour lines and
// vectors 31. The caller takes over the returned part. On failure the half-built part is freed and
// the error is on the interface.
XJPart* SurfaceReader::MakePart(const std::vector<std::string>& fields, const XJCutPlane* plane,
                                const XJMatrix4* placement)
{
    // One ID names two blocks: the face set and the nodes it refers to are stored under the same
    // number with different block types.
    const int geometryID = Field(fields, 0, -1, 0);
    auto* faces = dynamic_cast<XJFIndexedFaceSetBlock*>(
        m_parser.FindBlock(XJF_BLOCK_INDEXEDFACESET, geometryID));
    auto* nodeBlock = dynamic_cast<XJFNodeBlock*>(m_parser.FindBlock(XJF_BLOCK_NODES, geometryID));
    if (!faces || !nodeBlock)
    {
        Fail1210("Could not find IFS or node block for %s", m_kind.what);
        return nullptr;
    }
    // Both blocks must be read before the face set, the nodes and the ID table are used below.
    for (XJFBlock* block : {static_cast<XJFBlock*>(faces), static_cast<XJFBlock*>(nodeBlock)})
        if (!block->ReadBlock())
        {
            m_owner.SetErrorWithCause(XJ_ERROR_LOCATION(m_kind.location), *block, kErrFileRead);
            return nullptr;
        }
    XJRef<XJPartIFS> ifs(faces->GetIFS());
    if (!ifs)
    {
        m_owner.SetErrorWithCause(XJ_ERROR_LOCATION(m_kind.location), *faces, kErrFileRead);
        return nullptr;
    }
    // The references point into the node block: by index, or by node ID
    // where the block says so and the nodes carry IDs. One that points
    // nowhere would be drawn from outside the nodes.
    const int numNodes = nodeBlock->GetNodes().GetNumItems();
    // Taken by reference, so the loop below turns node IDs into indices in the face set itself,
    // the form in which the part uses them.
    XJIntArray& refs = ifs->GetPolygonNodeIndices();
    const bool byID = faces->GetNodeMapping() != XJFIndexedFaceSetBlock::kMapNodeIndices &&
                      nodeBlock->HasIDs();
    for (int r = 0; r < refs.GetNumItems(); ++r)
    {
        if (byID)
            refs[r] = nodeBlock->GetNodeIndex(refs[r]);
        // Tested after the conversion, so it covers indices from the file and converted IDs alike.
        // With 4 nodes, 0 to 3 pass.
        if (refs[r] < 0 || refs[r] >= numNodes)
        {
            m_owner.SetError(XJ_ERROR_LOCATION(m_kind.location), kErrFileRead,
                             "Face set %d refers to node %d of %d", geometryID, refs[r], numNodes);
            return nullptr;
        }
    }

    XJRef<XJNodes> nodes(XJNodes::Create(false, false));
    XJRef<XJDisplayNodes> displayNodes(new (std::nothrow) XJDisplayNodes);
    std::unique_ptr<XJPart> part(new (std::nothrow) XJPart(m_kind.partKind));
    // The order matters: Resize is reached once the nodes are known to exist. The nothrow
    // allocations give null, which ends in an allocation error rather than an exception.
    if (!nodes || !displayNodes || !part || !nodes->Resize(numNodes))
    {
        m_owner.SetAllocError(XJ_ERROR_LOCATION(m_kind.location));
        return nullptr;
    }
    // memcpy must not be given null pointers even for zero bytes, so an empty node block skips the
    // copy.
    if (numNodes > 0)
        std::memcpy(static_cast<void*>(nodes->GetCoordinates()), nodeBlock->GetNodes().GetData(),
                    sizeof(XJVector) * size_t(numNodes));
    displayNodes->SetNodes(nodes.Get());
    part->SetPartIFS(ifs.Get());
    // A cut plane has one normal throughout unless its vector result displaces it. Displaced
    // planes and the other kinds get normals computed from their polygons.
    const bool flat = plane && !plane->GetVectorResultAsDisplacement();
    if (flat)
    {
        XJVector normal = plane->GetNormal();
        // Works on a copy, so the settings keep the normal at the length they were given.
        normal.Normalize();
        if (!displayNodes->SetConstantNormals(normal, ifs->GetNumPolygons()))
        {
            m_owner.SetAllocError(XJ_ERROR_LOCATION(m_kind.location));
            return nullptr;
        }
    }
    else
        ifs->ComputeNormals(displayNodes.Get(), false, nullptr, 3.4028235e38f);
    part->SetDisplayNodes(displayNodes.Get());
    part->SetID(m_partID);
    part->SetFrame(m_pFrame);
    part->UpdateEdgeTypes();
    // Passed for cut surfaces alone; an identity matrix is not set on the part.
    if (placement && !placement->IsIdentity())
        part->SetTransformationMatrix(placement);
    // Comes after the nodes, faces and placement have been set, since the boxes depend on the
    // geometry.
    part->UpdateBoundingBoxes(true, true, true);

    // The result fields may be missing from the end of the entry; they then read as -1 and that
    // result is not added.
    const int scalarID = Field(fields, 1);
    const int contourID = Field(fields, 2);
    const int vectorID = Field(fields, 3);
    // Just cut planes carry a mapping field. A missing one, or one that is no number, means one
    // value per node, as for the other kinds.
    const int mapping = plane ? Field(fields, 4, XJ_RM_PER_NODE, XJ_RM_PER_NODE) : XJ_RM_PER_NODE;
    // The first result that fails stops the rest. The early return destroys the part, and the
    // error has already been raised by the method that failed.
    if ((scalarID >= 0 && !AddScalar(*part, scalarID, mapping, numNodes)) ||
        (contourID >= 0 && !AddContour(*part, contourID, numNodes)) ||
        (vectorID >= 0 && !AddVector(*part, vectorID, numNodes)))
        return nullptr;
    return part.release();
}

// Attaches the scalar result even when its values do not fit; a missing or unreadable block fails
// the whole part.
bool SurfaceReader::AddScalar(XJPart& part, int blockID, int mapping, int numNodes)
{
    auto* block = Load<XJFResultBlock>(XJF_BLOCK_RESULTS, blockID,
                                       "Could not find scalar results block for %s", m_kind.what);
    if (!block)
        return false;
    XJRef<XJDataPartScalarResult> data(new (std::nothrow) XJDataPartScalarResult);
    XJRef<XJPartScalarResult> result(new (std::nothrow) XJPartScalarResult);
    if (!data || !result)
        return m_owner.SetAllocError(XJ_ERROR_LOCATION(m_kind.location));
    // The number comes straight from the file. One that ItemsForMapping does not know is still set
    // here, but a block with values will not match its count of 0.
    data->SetMapping(XJResultMapping(mapping));
    // Values that do not fit the part's items are left out: the fringes
    // index them by node or polygon.
    const XJFloatArray& values = block->GetValues();
    // A mismatch skips AddValues and is no failure: 98 values for 100 nodes leave the result
    // empty. Just a failing AddValues, the last term, reports an allocation error.
    if (block->GetDimension() == 1 &&
        values.GetNumItems() == ItemsForMapping(mapping, numNodes, *part.GetPartIFS()) &&
        !data->AddValues(values.GetData(), values.GetNumItems()))
        return m_owner.SetAllocError(XJ_ERROR_LOCATION(m_kind.location));
    // The ranges are worked out from the stored values, so this follows AddValues.
    data->ComputeRanges();
    result->SetDataPartResult(data.Get());
    result->SetResultID(m_ids.scalar);
    part.SetScalarResult(result.Get());
    // The update works on the result attached to the part, so it comes after SetScalarResult.
    part.UpdateScalarResult(false);
    return true;
}

bool SurfaceReader::AddContour(XJPart& part, int blockID, int numNodes)
{
    auto* block = Load<XJFResultBlock>(XJF_BLOCK_RESULTS, blockID,
                                       "Could not find contour results block for %s", m_kind.what);
    if (!block)
        return false;
    XJRef<XJDataPartScalarResult> data(new (std::nothrow) XJDataPartScalarResult);
    XJRef<XJPartContourLines> lines(new (std::nothrow) XJPartContourLines);
    if (!data || !lines)
        return m_owner.SetAllocError(XJ_ERROR_LOCATION(m_kind.location));
    data->SetMapping(XJ_RM_PER_NODE);
    const XJFloatArray& values = block->GetValues();
    // The same rule as for scalars, with the mapping fixed to nodes: a count other than numNodes
    // leaves the lines without values and is no error.
    if (block->GetDimension() == 1 && values.GetNumItems() == numNodes &&
        !data->AddValues(values.GetData(), values.GetNumItems()))
        return m_owner.SetAllocError(XJ_ERROR_LOCATION(m_kind.location));
    data->ComputeRanges();
    lines->SetDataPartResult(data.Get());
    lines->SetResultID(m_ids.contour);
    part.SetContourLines(lines.Get());
    // Must follow SetContourLines, which gives the part the lines to update.
    part.UpdateContourLines();
    return true;
}

bool SurfaceReader::AddVector(XJPart& part, int blockID, int numNodes)
{
    auto* block = Load<XJFResultBlock>(XJF_BLOCK_RESULTS, blockID,
                                       "Could not find vector results block for %s", m_kind.what);
    if (!block)
        return false;
    XJRef<XJDataPartVectorResult> data(new (std::nothrow) XJDataPartVectorResult);
    XJRef<XJPartVectorResult> result(new (std::nothrow) XJPartVectorResult);
    if (!data || !result)
        return m_owner.SetAllocError(XJ_ERROR_LOCATION(m_kind.location));
    data->SetMapping(XJ_RM_PER_NODE);
    const XJVectorArray& vectors = block->GetVectors();
    // Vectors are taken if they have three components and there is one per node; otherwise the
    // result is added without them.
    if (block->GetDimension() == 3 && vectors.GetNumItems() == numNodes)
    {
        // Sizes the array first, because the loop below assigns to existing elements.
        if (!data->SetNumVectors(numNodes, false))
            return m_owner.SetAllocError(XJ_ERROR_LOCATION(m_kind.location));
        for (int i = 0; i < numNodes; ++i)
            (*data->GetVectors())[i] = vectors[i];
    }
    data->ComputeRanges();
    result->SetDataPartResult(data.Get());
    result->SetResultID(m_ids.vector);
    // A negative answer means that the result was not added.
    if (part.AddVectorResult(result.Get()) < 0)
        return m_owner.SetAllocError(XJ_ERROR_LOCATION(m_kind.location));
    return true;
}

// Fills a grid of its own and gives it to the display object at the very end, so a failure on the
// way leaves the display object's grid as it was.
bool SurfaceReader::ReadGrid(const std::vector<std::string>& fields, XJDisplayCutPlane& display)
{
    const int nodeID = Field(fields, 0, -1, 0);
    const int numI = Field(fields, 1, 0, 0);
    const int numJ = Field(fields, 2, 0, 0);
    const int flagsID = Field(fields, 3, -1, 0);
    const int scalarID = Field(fields, 4);
    const int vectorID = Field(fields, 5);
    // Points and computed flags are required, unlike scalars and vectors, which a negative ID
    // leaves out.
    auto* nodeBlock = dynamic_cast<XJFNodeBlock*>(m_parser.FindBlock(XJF_BLOCK_NODES, nodeID));
    auto* flags = dynamic_cast<XJFResultBlock*>(m_parser.FindBlock(XJF_BLOCK_RESULTS, flagsID));
    if (!nodeBlock || !flags)
        return Fail1210("Could not find node and computed blocks for %s grid", m_kind.what);
    for (XJFBlock* block : {static_cast<XJFBlock*>(nodeBlock), static_cast<XJFBlock*>(flags)})
        if (!block->ReadBlock())
            return m_owner.SetErrorWithCause(XJ_ERROR_LOCATION(m_kind.location), *block,
                                             kErrFileRead);
    // The size comes from the text; the points from the node block must
    // fill it, or the grid would be drawn from beyond them.
    const long long count = (long long)numI * numJ;
    // The factors are widened before multiplying: 65536 by 65536 would overflow an int. Both sizes
    // are tested for sign because -2 times -3 would match a block of 6 nodes.
    if (numI <= 0 || numJ <= 0 || count != nodeBlock->GetNodes().GetNumItems())
        return m_owner.SetError(XJ_ERROR_LOCATION(m_kind.location), kErrInconsistentData,
                                "Grid of %d x %d points over node block %d of %d nodes", numI, numJ,
                                nodeID, nodeBlock->GetNodes().GetNumItems());
    // The two booleans tell the grid which optional arrays it needs; the fills below test the same
    // IDs, so they write just to arrays that were asked for.
    std::unique_ptr<XJCutPlaneGrid> grid(new (std::nothrow)
                                             XJCutPlaneGrid(numI, numJ, scalarID >= 0, vectorID >= 0));
    if (!grid || !grid->IsComplete())
        return m_owner.SetAllocError(XJ_ERROR_LOCATION(m_kind.location));
    // Fits an int, because count was found equal to the node block's own int count.
    const int n = int(count);
    std::memcpy(static_cast<void*>(grid->m_pPoints), nodeBlock->GetNodes().GetData(),
                sizeof(XJVector) * size_t(n));
    // Stops at the shorter of grid and block. A list of 150 flags for 200 points sets the first
    // 150 and leaves the others as the grid was constructed. Scalars and vectors below follow the
    // same rule.
    if (flags->GetDimension() == 1)
        for (int j = 0; j < n && j < flags->GetValues().GetNumItems(); ++j)
            grid->m_pValid[j] = GridFlag(flags->GetValues()[j]);
    if (scalarID >= 0)
    {
        auto* block = Load<XJFResultBlock>(XJF_BLOCK_RESULTS, scalarID,
                                           "Could not find scalar results block for %s grid",
                                           m_kind.what);
        if (!block)
            return false;
        if (block->GetDimension() == 1)
            for (int j = 0; j < n && j < block->GetValues().GetNumItems(); ++j)
                grid->m_pScalars[j] = block->GetValues()[j];
    }
    if (vectorID >= 0)
    {
        auto* block = Load<XJFResultBlock>(XJF_BLOCK_RESULTS, vectorID,
                                           "Could not find vector results block for %s grid",
                                           m_kind.what);
        if (!block)
            return false;
        if (block->GetDimension() == 3)
            for (int j = 0; j < n && j < block->GetVectors().GetNumItems(); ++j)
                grid->m_pVectors[j] = block->GetVectors()[j];
    }
    // Ownership passes to the display object here, once the arrays are filled.
    display.SetGrid(grid.release());
    return true;
}

// The state line of a surface item read into the display object: its
// parts, then (cut planes) the grid.
template <class Display>
bool ReadSurfaceLine(XJDataXJFInterface& owner, XJFParser& parser, const Kind& kind,
                     const ResultIDs& ids, XJFrame* frame, int partID, const XJString& line,
                     Display& display, const XJCutPlane* plane, const XJMatrix4* placement,
                     XJDisplayCutPlane* gridOwner)
{
    // The words are the state ID, the number of parts, one comma list per part and, for a cut
    // plane, "GRID:" with its fields. "5 2 12,30 13,31 GRID: 14,10,20,15" is state 5 with two
    // parts and a grid.
    const std::vector<std::string> words = Split(~line, " \t\r");
    SurfaceReader reader(owner, parser, kind, ids, frame, partID);
    const int numParts = words.size() > 1 ? ToInt(words[1], 0) : 0;
    // Skips the state ID and the part count. The index outlives the loop, as the grid is looked
    // for where the parts end.
    size_t w = 2;
    for (int p = 0; p < numParts && w < words.size(); ++p, ++w)
    {
        // Ends the parts early when the count announces more than the line holds, so the grid word
        // is not read as a part entry.
        if (words[w] == "GRID:")
            break;
        XJPart* part = reader.MakePart(Split(words[w], ","), plane, placement);
        if (!part)
            return false;
        if (display.AddPart(part) < 0)
            return owner.SetAllocError(XJ_ERROR_LOCATION(kind.location));
    }
    // A grid is optional, and its word must stand directly after the last part read. Iso-surfaces
    // and cut surfaces pass no grid owner and are finished here.
    if (!gridOwner || w >= words.size() || words[w] != "GRID:")
        return true;
    // Joins the remaining words with commas, so grid fields may be separated by blanks, commas or
    // both: "12 10,20 13" becomes "12,10,20,13,". Split ignores the comma at the end.
    std::string rest;
    for (size_t r = w + 1; r < words.size(); ++r)
        rest += words[r] + ",";
    return reader.ReadGrid(Split(rest, ","), *gridOwner);
}
} // namespace XJFPrecomputedImpl

// False has two meanings: with no error raised here, the file holds nothing computed for this item
// and state; otherwise the reader has set the error. Parts already added stay in the display
// object in that case.
bool XJDataXJFInterface::GetCutPlane(XJFrame* frame, XJCutPlane* settings, int stateID,
                                     int partID, XJDisplayCutPlane* cutPlane)
{
    using namespace XJFPrecomputedImpl;
    if (!settings || !cutPlane || !m_pParser)
        return false;
    const XJString line = FindPrecomputedStateLine(kCutPlaneKind.keyword, settings->GetID(), stateID);
    if (line.IsEmpty())
        return false;
    // The display object is passed twice, as the receiver of the parts and as the owner of the
    // grid. The settings also serve as the plane that supplies the normal.
    return ReadSurfaceLine(*this, *m_pParser, kCutPlaneKind, IDsOf(settings), frame, partID, line,
                           *cutPlane, settings, nullptr, cutPlane);
}

bool XJDataXJFInterface::GetIsoSurface(XJFrame* frame, XJIsoSurface* settings, int stateID,
                                       int partID, XJDisplayIsoSurface* isoSurface)
{
    using namespace XJFPrecomputedImpl;
    if (!settings || !isoSurface || !m_pParser)
        return false;
    const XJString line =
        FindPrecomputedStateLine(kIsoSurfaceKind.keyword, settings->GetID(), stateID);
    if (line.IsEmpty())
        return false;
    // Without a plane the normals are computed from the polygons and scalars are read per node;
    // without a placement the parts stay untransformed.
    return ReadSurfaceLine(*this, *m_pParser, kIsoSurfaceKind, IDsOf(settings), frame, partID,
                           line, *isoSurface, nullptr, nullptr, nullptr);
}

bool XJDataXJFInterface::GetCutSurface(XJFrame* frame, XJCutSurface* settings, int stateID,
                                       int partID, XJDisplayCutSurface* cutSurface)
{
    using namespace XJFPrecomputedImpl;
    if (!settings || !cutSurface || !m_pParser)
        return false;
    const XJString line =
        FindPrecomputedStateLine(kCutSurfaceKind.keyword, settings->GetID(), stateID);
    if (line.IsEmpty())
        return false;
    // The matrix from the settings is set on each part; the node coordinates are copied as stored
    // in the file.
    return ReadSurfaceLine(*this, *m_pParser, kCutSurfaceKind, IDsOf(settings), frame, partID,
                           line, *cutSurface, nullptr, &settings->GetTransformationMatrix(),
                           nullptr);
}

// Reads one comma list after the state ID: positions, two scalar blocks and a vector block. "3
// 40,41,-1,43" is state 3 with positions in block 40, the first scalars in 41, no second scalars
// and vectors in 43. The frame is not used.
bool XJDataXJFInterface::GetParticleTrace(XJFrame*, XJParticleTrace* settings, int stateID,
                                          XJDisplayParticleTrace* trace)
{
    using namespace XJFPrecomputedImpl;
    const char* const kLoc = "XJDataXJFInterface::GetParticleTrace()";
    if (!settings || !trace || !m_pParser)
        return false;
    const XJString line = FindPrecomputedStateLine("%PARTICLETRACE", settings->GetID(), stateID);
    if (line.IsEmpty())
        return false;
    const std::vector<std::string> words = Split(~line, " \t\r");
    const std::vector<std::string> fields =
        words.size() > 1 ? Split(words[1], ",") : std::vector<std::string>();
    // A block of another class counts as not found, since the cast turns it into null.
    auto find = [&](int id) -> XJFResultBlock*
    { return dynamic_cast<XJFResultBlock*>(m_pParser->FindBlock(XJF_BLOCK_RESULTS, id)); };
    XJFResultBlock* points = find(Field(fields, 0, -1, 0));
    if (!points)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJFBlockNotFound,
                        "Could not find particle trace position block");
    if (!points->ReadBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), *points, kErrFileRead);
    // Positions must be three-component vectors; unlike the optional values below, a wrong
    // dimension here fails the trace.
    if (points->GetDimension() != 3)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData);
    XJFResultBlock* values[3] = {nullptr, nullptr, nullptr};
    for (int v = 0; v < 3; ++v)
    {
        // Field 0 holds the positions, so value v is in field v + 1. A negative or missing ID
        // leaves its entry null, but an ID that is given must lead to a readable block.
        const int id = Field(fields, size_t(v) + 1);
        if (id < 0)
            continue;
        values[v] = find(id);
        if (!values[v])
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJFBlockNotFound,
                            "Could not find particle trace time block");
        if (!values[v]->ReadBlock())
            return SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), *values[v], kErrFileRead);
    }
    // A block of the wrong dimension is passed on as null, as if it had not been listed, and the
    // trace is still built.
    auto scalars = [&](int v) -> const XJFloatArray*
    { return values[v] && values[v]->GetDimension() == 1 ? &values[v]->GetValues() : nullptr; };
    const XJVectorArray* vectors =
        values[2] && values[2]->GetDimension() == 3 ? &values[2]->GetVectors() : nullptr;
    // The trace refuses values of another count than its points.
    if (!trace->Set(points->GetVectors(), scalars(0), scalars(1), vectors))
        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
    return true;
}
