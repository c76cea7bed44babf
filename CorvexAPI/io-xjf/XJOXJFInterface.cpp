/*
 * Turns the blocks of an XJF file into the metadata, geometry, results, sets and query answers of
 * the data interface. Open parses the file, derives one record per state and indexes the records
 * by state ID; geometry and step results then go from state ID to step number to the step in force
 * in a block. Step blocks name value blocks by ID, which are loaded, copied onto the matching
 * parts and cleared again. Parts and value blocks meet through the block IDs that geometry
 * creation stores on the parts, so a result request needs a geometry carrying them. The state
 * records, geometry step lists and part block lists are shared between requests and dropped
 * together by ClearAll.
 */
#include "XJOXJFInterface.h"
#include "XJORef.h"

#include "XJOAllocation.h"
#include "XJOBeamExpansion.h"
#include "XJOBeamSections.h"
#include "XJODataElementResults.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataQuery.h"
#include "XJODataSets.h"
#include "XJODataValues.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOInfoHandler.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFFaceSetBlock.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFPositionResultBlocks.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFSectionBlocks.h"
#include "XJOXJFSetBlocks.h"
#include "XJOXJFStepBlocks.h"
#include "XJOXJFTextureBlock.h"
#include "XJOXJFTransformationBlocks.h"
#include "XJOXJFVisibilityBlocks.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace XJFInterfaceImpl
{
// The largest finite float. QueryValues answers it for an item that has no value, so that a
// missing value cannot be taken for a real zero.
const float kUndefined = 3.4028235e38f;

// A string without a character buffer, an empty one and one of white space alone all count as
// blank: two spaces are blank, " a" is not. The callers use it to decide when a default name such
// as "Part 3" takes over.
inline bool IsBlank(const XJString& text)
{
    const char* p = ~text;
    if (!p)
        return true;
    // The cast matters for bytes above 127: where char is signed they would reach std::isspace as
    // negative numbers, for which its behaviour is undefined.
    for (; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

inline XJString NameOrDescription(const XJString& name, const XJString& description)
{
    // The description is handed on unchecked, so the answer is empty when both strings are.
    return name.IsEmpty() ? description : name;
}

// Case-insensitive search for "time".
inline bool ContainsTime(const XJString& text)
{
    const char* p = ~text;
    if (!p)
        return false;
    // Reading up to three characters ahead stays inside the string: the comparisons stop at the
    // first mismatch, and the terminating zero matches none of the letters. The word may sit
    // inside another one, so "Timestep 4" and "Sometimes" both count.
    for (; *p; ++p)
        if (std::tolower(static_cast<unsigned char>(p[0])) == 't' &&
            std::tolower(static_cast<unsigned char>(p[1])) == 'i' &&
            std::tolower(static_cast<unsigned char>(p[2])) == 'm' &&
            std::tolower(static_cast<unsigned char>(p[3])) == 'e')
            return true;
    return false;
}

// The engine's result mapping of the items a part holds for one *RESULTS
// mapping code, and whether the block was written for this part.
inline int PartItemCount(const XJDataFEMPart* part, int code, int targetID, bool* matches)
{
    *matches = false;
    // Null for a part without elements, for example one made from a face set. The element-based
    // codes below that need the elements then count 0 items instead of reading through the
    // pointer.
    const XJDataFEMElements* elements = part->GetElements();
    switch (code)
    {
    // The target is compared with the ID of the block the items came from: the node block for code
    // 0, the polygon block for code 2 and the element block for codes 1, 3, 4 and 5. Match and
    // count are separate answers, since a part can match and still hold no items.
    case 0:
        *matches = targetID == part->GetNodeBlockID();
        return part->GetNumNodes();
    case 1:
        *matches = targetID == part->GetElementBlockID();
        return part->GetNumElements();
    case 2:
        *matches = targetID == part->GetPolygonBlockID();
        return part->GetNumPolygons();
    case 3:
        *matches = targetID == part->GetElementBlockID();
        return elements ? elements->GetConnectivity().GetNumItems() : 0;
    case 4:
        *matches = targetID == part->GetElementBlockID();
        return elements ? elements->GetTotalNumFaces() : 0;
    case 5:
        *matches = targetID == part->GetElementBlockID();
        return elements ? elements->GetNumFaceNodeValues(-1) : 0;
    // An unknown code offers no items. With a target of 0 it still counts as a match, so callers
    // must cope with a matching part whose item count is 0.
    default:
        *matches = targetID == 0;
        return 0;
    }
}

// Serves the error text of ApplyScalarResultBlock, which asks for a name only when the code is
// neither 0 nor 1; those two therefore have no name here. The strings are literals and need no
// freeing.
const char* MappingName(int code)
{
    switch (code)
    {
    case 2:
        return "PER_FACE";
    case 3:
        return "PER_ELEMENT_NODE";
    case 4:
        return "PER_ELEMENT_FACE";
    case 5:
        return "PER_ELEMENT_FACE_NODE";
    default:
        return "Unknown";
    }
}

// Marks the node-block positions that references use, numbers them in
// ascending order and rewrites the references to the new numbers. Answers
// the offending reference through badRef when one is out of range.
bool CompactNodeRefs(XJIntArray& refs, const XJFNodeBlock& nodeBlock, bool refsAreIDs,
                     XJIntArray& newIndex, int* badRef, int* numUsed)
{
    // Worked example with five nodes and the references 4, 1, 4: positions 1 and 4 are marked,
    // newIndex becomes -1, 0, -1, -1, 1, the references become 1, 0, 1 and numUsed is 2.
    // BuildCompactNodes needs the same newIndex and numUsed afterwards, or nodes and references no
    // longer agree.
    const int numNodes = nodeBlock.GetNodes().GetNumItems();
    const int numRefs = refs.GetNumItems();
    // Must come before any reference is checked. The callers compare the length of newIndex with
    // the node count to tell a bad reference, for which badRef is set, from a failed allocation,
    // for which it is not.
    if (!newIndex.SetSize(numNodes, -1, true))
        return false;
    // Two marks are in use until the numbering: -1 for a node nobody refers to and 0 for one that
    // is used. Unused nodes keep the -1 for good.
    newIndex.Fill(-1);
    int* r = refs.GetData();
    int* used = newIndex.GetData();
    if (refsAreIDs)
    {
        // The IDs become positions and mark them in the same pass.
        const int bad = nodeBlock.IDsToIndices(r, numRefs, numNodes, used);
        // A result of 0 or more is the place in the reference list of an ID without a node, not
        // the ID itself. The references may be partly rewritten by then; both callers throw away
        // the object that owns them.
        if (bad >= 0)
        {
            *badRef = r[bad];
            return false;
        }
    }
    else
    {
        for (int k = 0; k < numRefs; ++k)
        {
            const int pos = r[k];
            // Both bounds are checked before the position is used to write a mark, so a damaged
            // reference cannot reach outside the mark array. No reference has been changed at this
            // point, because this branch only marks.
            if (pos < 0 || pos >= numNodes)
            {
                *badRef = pos;
                return false;
            }
            used[pos] = 0;
        }
    }
    // Numbers are given out in ascending node order, so the used nodes keep the order of the file.
    // A node that receives the number 0 looks like a mark again, but the loop has already passed
    // it.
    int next = 0;
    for (int j = 0; j < numNodes; ++j)
        if (newIndex[j] == 0)
            newIndex[j] = next++;
    // With every node used the new numbers are the old ones.
    if (next != numNodes)
    {
        // Each reference was marked above, so its entry in newIndex is 0 or more and no -1 can
        // slip into the references.
        for (int k = 0; k < numRefs; ++k)
            r[k] = newIndex[r[k]];
    }
    *numUsed = next;
    return true;
}

// Takes the node block's own arrays for nodes that use every one of them:
// the block is cleared once the geometry is made, and copying a million
// positions and IDs into fresh memory was a fifth of the model's read.
XJNodes* TakeAllNodes(XJFNodeBlock& nodeBlock)
{
    // Answers null whenever the arrays cannot be handed over, with the block left as it was.
    // BuildCompactNodes then falls back to copying, so null here is not an error.
    XJVectorArray& positions = nodeBlock.GetNodes();
    XJIntArray& blockIDs = nodeBlock.GetNodeIDs();
    const int numNodes = positions.GetNumItems();
    // Read before anything is detached: the later steps empty the very arrays this answer
    // describes.
    const bool withIDs = nodeBlock.HasIDs();
    // Memory the block merely borrows is not its own to give away, and an ID list of another
    // length than the positions would leave nodes without IDs or IDs without nodes. Both cases go
    // to the copying path.
    if (positions.IsBorrowed() ||
        (withIDs && (blockIDs.IsBorrowed() || blockIDs.GetNumItems() != numNodes)))
        return nullptr;
    // The smart pointers own the three new arrays until the node object has accepted them, so each
    // early return frees what was made so far.
    std::unique_ptr<XJVectorArray> coords(new (std::nothrow) XJVectorArray());
    std::unique_ptr<XJIntArray> ids(withIDs ? new (std::nothrow) XJIntArray() : nullptr);
    std::unique_ptr<XJIntArray> sources(new (std::nothrow) XJIntArray());
    // The source index of a node is its position in the node block. With every node used that is
    // simply 0, 1, 2 and so on.
    if (!coords || (withIDs && !ids) || !sources || !sources->SetConsecutive(numNodes))
        return nullptr;
    XJVectorArray* pCoords = coords.get();
    XJIntArray* pIDs = ids.get();
    // Made before anything moves, so that a refusal leaves the block whole.
    XJNodes* nodes = XJNodes::Create(pCoords, pIDs, sources.get());
    if (!nodes)
        return nullptr;
    // From here the node object owns the arrays. Without the releases the smart pointers would
    // free them a second time at the end of the function.
    coords.release();
    ids.release();
    sources.release();
    // The arrays were handed to the node object empty; the raw pointers kept above reach them now
    // to receive the block's memory. No coordinate is copied. The count is passed along because it
    // was read before the block gave up its array.
    pCoords->Attach(positions.Detach(), numNodes);
    if (pIDs)
        pIDs->Attach(blockIDs.Detach(), numNodes);
    // Read again from the file should another part still ask for it.
    nodeBlock.ClearData();
    return nodes;
}

XJNodes* BuildCompactNodes(XJFNodeBlock& nodeBlock, const XJIntArray& newIndex, int numUsed,
                           bool takeNodes)
{
    // Works on the newIndex and numUsed that CompactNodeRefs made for the same node block. The
    // caller owns the returned nodes once a part takes them; null means that no memory was found.
    const int numNodes = nodeBlock.GetNodes().GetNumItems();
    // Taking over is possible only when no node is dropped, since the arrays go across whole. The
    // caller allows it for the last part that uses the node block, because the block is empty
    // afterwards and another part would have to read it again.
    if (takeNodes && numUsed == numNodes)
    {
        // A refusal leaves the block intact, so the copy below can still read it.
        if (XJNodes* taken = TakeAllNodes(nodeBlock))
            return taken;
    }
    const bool withIDs = nodeBlock.HasIDs();
    XJNodes* nodes = XJNodes::Create(withIDs, true);
    if (!nodes)
        return nullptr;
    if (!nodes->Resize(numUsed))
    {
        // No holder yet: the one reference taken and given back frees it.
        (void)XJRef<XJNodes>(nodes);
        return nullptr;
    }
    // The ID and source arrays are optional and are tested before use further down. A node block
    // without IDs gives nodes without IDs, and results then find their nodes by source index.
    XJVector* coords = nodes->GetCoordinates();
    XJIntArray* ids = nodes->GetIDArray();
    XJIntArray* sources = nodes->GetSourceIndexArray();
    const XJVector* positions = nodeBlock.GetNodes().GetData();
    const int* blockIDs = withIDs ? nodeBlock.GetNodeIDs().GetData() : nullptr;
    // Nothing is renumbered in this case, so whole arrays can be copied at once instead of node by
    // node.
    if (numUsed == numNodes)
    {
        // Every node used: the new numbering is the identity.
        const size_t count = static_cast<size_t>(numNodes);
        std::memcpy(static_cast<void*>(coords), positions, sizeof(XJVector) * count);
        if (ids && blockIDs)
            std::memcpy(ids->GetData(), blockIDs, sizeof(int) * count);
        if (sources)
            sources->SetConsecutive(numNodes);
        return nodes;
    }
    // With newIndex -1, 0, -1, -1, 1 the new node 0 gets the data of block position 1 and the new
    // node 1 that of position 4. The source indices become 1 and 4, which is how a result block
    // without IDs later finds the values of the compacted nodes.
    for (int j = 0; j < numNodes; ++j)
    {
        const int n = newIndex[j];
        if (n < 0)
            continue;
        coords[n] = positions[j];
        if (ids && blockIDs)
            (*ids)[n] = blockIDs[j];
        if (sources)
            (*sources)[n] = j;
    }
    return nodes;
}

// Frees a fresh object no holder took: the one reference taken and given
// back goes with it.
template <class T> void DeleteUnowned(T* object)
{
    (void)XJRef<T>(object);
}

// Step numbers are 1-based; anything below 1 (down to INT_MIN from a
// damaged record) has no step index.
inline int StepIndexOfStepNumber(int stepNumber)
{
    // The test stands before the subtraction because INT_MIN - 1 would overflow.
    return stepNumber >= 1 ? stepNumber - 1 : -1;
}

} // namespace XJFInterfaceImpl

// Translates the mapping code of a file block to the mapping number of the interface. The two
// orders differ: code 2, per face, becomes 6, while 3, 4 and 5 keep their numbers and 0 and 1 move
// up by one.
int XJFMappingToResultMapping(int code)
{
    switch (code)
    {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 6;
    case 3:
        return 3;
    case 4:
        return 4;
    case 5:
        return 5;
    // 99 means that no mapping is known; Query refuses a request that carries it.
    default:
        return 99;
    }
}

// The inverse of XJFMappingToResultMapping: 6 goes back to 2 and 1 back to 0. A change to one
// table must be made in the other, since QueryValues compares the result with the code of a file
// block.
int XJResultMappingToXJFMapping(int mapping)
{
    switch (mapping)
    {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 3;
    case 4:
        return 4;
    case 5:
        return 5;
    case 6:
        return 2;
    // QueryValues reads the -1 as "accept a block of whatever mapping", not as an error.
    default:
        return -1;
    }
}

// ---------------------------------------------------------------------------

XJDataXJFInterface::XJDataXJFInterface(XJCorvexAPIInstance* instance)
    : XJDataInterface(1, instance), m_pParser(new (std::nothrow) XJFParser(instance, XJString())),
      m_bStateInfoIndexed(false), m_bGeoStepsAscend(true),
      m_iPartListGeometryID(-1), m_bTexturesLoaded(false)
{
    // A constructor cannot report that the parser was not allocated, so the pointer may be null
    // from here on. CreateInstance discards such an object, and Open, Reopen, ClearAll and
    // IsKnownDatabaseType test the pointer themselves.
    SetClassName("XJDataXJFInterface");
}

XJDataXJFInterface::~XJDataXJFInterface()
{
    delete m_pParser;
}

XJDataInterfaceInfo XJDataXJFInterface::GetInterfaceInfo() const
{
    return XJDataInterfaceInfo("XJF", "XJF File", "*.xjf");
}

// Only the first name of the list is looked at. An empty list or a missing parser answers false
// rather than setting an error.
bool XJDataXJFInterface::IsKnownDatabaseType(const XJStringArray& fileNames)
{
    if (fileNames.GetNumItems() < 1 || !m_pParser)
        return false;
    return m_pParser->IsKnownDatabaseType(fileNames[0]);
}

// Answers a new interface with a parser of its own, so the blocks read through one interface are
// not those of the other. The caller owns the result, and null means it could not be made.
XJDataInterface* XJDataXJFInterface::CreateInstance(XJCorvexAPIInstance* instance)
{
    XJDataXJFInterface* copy = new (std::nothrow) XJDataXJFInterface(instance);
    // An object whose parser or block database is missing could not read anything, so it is
    // deleted here instead of failing at a later call.
    if (copy && (!copy->m_pParser || !copy->m_pParser->GetBlockDB()))
    {
        delete copy;
        return nullptr;
    }
    if (copy)
        copy->CopySettings(*this);
    return copy;
}

// Everything derived from the file goes at once. The state index holds positions in m_aStateInfo
// and the part lists belong to one geometry of this file, so clearing one without the other would
// leave positions or block IDs of the old file in use.
void XJDataXJFInterface::ClearAll()
{
    if (m_pParser)
        m_pParser->Reset();
    m_aStateInfo.clear();
    m_stateInfoByID.clear();
    m_bStateInfoIndexed = false;
    m_aiGeoStepNumbers.Free();
    m_aiGeoStepGeometryIDs.Free();
    m_bGeoStepsAscend = true;
    m_aiPartBlockIDs.Free();
    m_aiPartNodeBlockIDs.Free();
    m_aiScalarResultIDs.Free();
    m_aiVectorResultIDs.Free();
    // -1 marks the part block lists as not built, which makes GetPartBlockID build them at the
    // next request for a real geometry ID.
    m_iPartListGeometryID = -1;
    m_bTexturesLoaded = false;
}

// Reads a block and, on failure, moves the block's own error to the interface, where callers of
// the interface look for it. The location is the name of the calling method, so the error names
// the request that needed the block.
bool XJDataXJFInterface::LoadBlock(XJFBlock* block, const char* location)
{
    if (block->ReadBlock())
        return true;
    return SetErrorFromObject(XJ_ERROR_LOCATION(location), *block);
}

bool XJDataXJFInterface::Open(const XJStringArray& fileNames, XJProgress* progress)
{
    const char* const kLoc = "XJDataXJFInterface::Open";
    if (!m_pParser)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF, "No XJF parser");
    // An empty list becomes an empty name, which the type check that follows has to judge; the
    // list is never indexed when it has no items.
    const XJString fileName = fileNames.GetNumItems() > 0 ? fileNames[0] : XJString();
    if (!m_pParser->IsKnownDatabaseType(fileName))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrUnsupportedFileFormat);
    // Done only once the file type is accepted, so a refused file leaves the contents of the
    // present one in place. From here on the old contents are gone even if the parse fails.
    ClearAll();
    m_pParser->SetFileName(fileName);
    XJProgress::MessageText(progress, "Opening XJF file...");
    if (!m_pParser->ParseFile(progress))
    {
        // The parser may fail without an error record; the general XJF code then stands in for the
        // missing one.
        const int code =
            m_pParser->GetErrorRecord() ? m_pParser->GetErrorRecord()->GetCode() : kErrXJF;
        return SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), *m_pParser, code,
                                 "Error parsing XJF file");
    }
    // A parse that succeeds may still hold what it found wrong with the
    // file as a whole (a second geometry block: the one with ID 1 is used).
    // The user is told, and the blocks read later do not take it for
    // their own failure.
    if (m_pParser->HasError())
    {
        XJError held;
        m_pParser->GetError(held, true);
        m_pParser->PostWarning(held.GetText().IsBlank() ? held.GetDescription(false, -1)
                                                        : held.GetText());
    }
    // Without a geometry block of ID 1 the file still opens, but with no states; GetMetaData then
    // also succeeds without adding anything.
    if (m_pParser->FindBlock(XJF_BLOCK_CORVEXGEOMETRY, 1))
    {
        // The index stores positions in the state list, so it is built after ComputeStepInfo has
        // filled that list. It is built even when the step search failed, which keeps index and
        // list in agreement on each path out of here.
        const bool stepped = ComputeStepInfo();
        IndexStateInfo();
        if (!stepped)
        {
            // A failure that left nothing held would read as success.
            if (!HasError())
                SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF,
                         "The XJF file has no step with a step number of 1 or more");
            return false;
        }
        // Open succeeded: an error a state-info block left behind is stale.
        ClearError();
    }
    XJProgress::MessageText(progress, "XJF file opened");
    return SetOpened();
}

bool XJDataXJFInterface::Close()
{
    // The caches go before the base class closes, so nothing derived from the file outlives it.
    ClearAll();
    return XJDataInterface::Close();
}

bool XJDataXJFInterface::Reopen()
{
    if (!m_pParser)
        return false;
    // A copy of the name is kept because Close resets the parser that holds it. The file is then
    // opened like a new one, without progress messages, and a failure of Open is the answer.
    const XJString name = m_pParser->GetFileName();
    Close();
    XJStringArray names;
    names.Add(name);
    return Open(names, nullptr);
}

bool XJDataXJFInterface::ComputeStepInfo()
{
    // Fills the geometry step lists first, since they are needed whatever the source of the states
    // is. The states come from the state-info blocks when these can be read; otherwise one record
    // is made for each step number that the step blocks list, named from the block with the most
    // steps.
    const char* const kLoc = "XJDataXJFInterface::ComputeStepInfo";
    XJFCorvexGeometryBlock* geo =
        dynamic_cast<XJFCorvexGeometryBlock*>(m_pParser->FindBlock(XJF_BLOCK_CORVEXGEOMETRY, 1));
    if (!geo)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJFNoGeometryBlock);
    if (!LoadBlock(geo, kLoc))
        return false;
    // The two lists run in parallel: entry i of the second is the geometry ID of the step number
    // in entry i of the first. Both are extended in the same statement, and a failure ends the
    // method.
    m_aiGeoStepNumbers.Free();
    m_aiGeoStepGeometryIDs.Free();
    const int numGeoSteps = geo->GetNumSteps();
    for (int i = 0; i < numGeoSteps; ++i)
    {
        const XJFGeometryStep* step = geo->GetStep(i);
        // A step without a geometry ID of its own uses its step number: step 3 with ID -1 gets
        // geometry ID 3. GetGeometryInfo applies the same rule, and the two must stay equal for a
        // state to find its geometry.
        if (!m_aiGeoStepNumbers.Add(step->m_iStepNumber) ||
            !m_aiGeoStepGeometryIDs.Add(step->m_iGeometryID >= 0 ? step->m_iGeometryID
                                                                 : step->m_iStepNumber))
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    }
    // Worked out once here because GetGeometryIDOfStep hands it to the step search at each lookup.
    // It must be renewed whenever the step numbers change.
    m_bGeoStepsAscend =
        XJFStepNumbersAscend(m_aiGeoStepNumbers.GetData(), m_aiGeoStepNumbers.GetNumItems());
    // A true answer ends the work: the state list is complete and the step blocks are not read at
    // all. A false one covers both a file without such blocks and one whose blocks could not be
    // read.
    if (ReadStateInfoBlocks())
        return true;

    // The largest last step number seen in a block so far, starting with the geometry. It limits
    // which of the listed numbers become states.
    int highest = numGeoSteps > 0 ? geo->GetLastStepNumber() : 0;
    // Every step number some block lists. Solvers number their steps 100,
    // 200, ... or leave gaps: a state is made for each number listed, not
    // for every number up to the highest, so a damaged or huge number costs
    // one state, not millions.
    std::vector<int> listed;
    // The lambda that collects numbers has no way to stop its caller, so a failed allocation is
    // remembered here and reported once the blocks have been visited.
    bool unlisted = false;
    const auto noteSteps = [&](int last, const int* numbers, int n)
    {
        // Updated outside the try block, so the highest number counts even if the list of numbers
        // cannot grow.
        highest = std::max(highest, last);
        try
        {
            if (numbers && n > 0)
                listed.insert(listed.end(), numbers, numbers + n);
        }
        catch (const std::bad_alloc&)
        {
            unlisted = true;
        }
    };
    noteSteps(highest, m_aiGeoStepNumbers.GetData(), m_aiGeoStepNumbers.GetNumItems());
    XJIntArray numbers;
    // The step count of the block that names the states so far. A later block must have strictly
    // more steps to take over, so on a tie the earlier one stays; the geometry is the first
    // candidate.
    int count = numGeoSteps;
    // The source of names and times: a step block, or the step lists of a
    // visibility or an older transformations block.
    const XJFStepBlockBase* source = geo;
    // At most one of the three source pointers is set at a time. Each takeover sets its own
    // pointer and clears the other two, and the record loop below relies on that.
    const XJFCorvexVisibilityBlock* visibilitySource = nullptr;
    const XJFTransformationBlock* transformationSource = nullptr;
    const auto takeStepBlocks = [&](int type)
    {
        const int n = m_pParser->GetNumBlocks(type);
        for (int b = 0; b < n; ++b)
        {
            // Step-block kinds this program has no reader for stay out.
            XJFStepBlockBase* block = dynamic_cast<XJFStepBlockBase*>(m_pParser->GetBlock(type, b));
            if (!block)
                continue;
            // The block has to be read before its steps can be counted. Unlike a state-info block,
            // a step block that cannot be read makes the whole method fail, because its steps
            // would be missing from the states.
            if (!LoadBlock(block, kLoc))
                return false;
            numbers.Free();
            block->GetStepNumbers(numbers);
            // A list that is shorter than the block's step count is taken as a sign that memory
            // ran out while it was filled.
            if (numbers.GetNumItems() != block->GetNumSteps())
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
            noteSteps(block->GetLastStepNumber(), numbers.GetData(), numbers.GetNumItems());
            // Example: a geometry with 1 step, a scalar block with 10 and a vector block with 10.
            // The scalar block takes over from the geometry and the vector block does not replace
            // it, so the state names come from the scalar block.
            if (block->GetNumSteps() > count)
            {
                count = block->GetNumSteps();
                source = block;
                visibilitySource = nullptr;
                transformationSource = nullptr;
            }
        }
        return true;
    };
    // The order of these types, with visibility, older transformations and *CORVEXTRANSFORMATION
    // blocks after them, settles which block names the states when several have equally many
    // steps.
    for (int type : {XJF_BLOCK_CORVEXSCALAR, XJF_BLOCK_CORVEXVECTOR, XJF_BLOCK_CORVEXDISPLACEMENT})
        if (!takeStepBlocks(type))
            return false;
    for (int b = 0; b < m_pParser->GetNumBlocks(XJF_BLOCK_CORVEXVISIBILITY); ++b)
    {
        XJFCorvexVisibilityBlock* block = dynamic_cast<XJFCorvexVisibilityBlock*>(
            m_pParser->GetBlock(XJF_BLOCK_CORVEXVISIBILITY, b));
        if (!block)
            continue;
        if (!LoadBlock(block, kLoc))
            return false;
        const int steps = block->GetNumSteps();
        // The last step number is asked for only when the block has steps and a list of them;
        // otherwise 0 leaves the highest number as it is.
        noteSteps(steps > 0 && block->GetStepNumbers() ? block->GetLastStepNumber() : 0,
                  block->GetStepNumbers(), steps);
        // Visibility and older transformation blocks are handled apart from the others because
        // they are not step blocks of the common base class: their names and times come from calls
        // that take a position.
        if (steps > count)
        {
            count = steps;
            source = nullptr;
            visibilitySource = block;
            transformationSource = nullptr;
        }
    }
    for (int b = 0; b < m_pParser->GetNumBlocks(XJF_BLOCK_TRANSFORMATIONS); ++b)
    {
        XJFTransformationBlock* block = dynamic_cast<XJFTransformationBlock*>(
            m_pParser->GetBlock(XJF_BLOCK_TRANSFORMATIONS, b));
        if (!block)
            continue;
        if (!LoadBlock(block, kLoc))
            return false;
        const XJIntArray& stepNumbers = block->GetStepNumbers();
        // The last entry is read only when the list has one. A block without step numbers passes 0
        // and so adds nothing.
        noteSteps(stepNumbers.GetNumItems() > 0 ? stepNumbers[stepNumbers.GetNumItems() - 1] : 0,
                  stepNumbers.GetData(), stepNumbers.GetNumItems());
        if (block->GetNumSteps() > count)
        {
            count = block->GetNumSteps();
            source = nullptr;
            visibilitySource = nullptr;
            transformationSource = block;
        }
    }
    if (!takeStepBlocks(XJF_BLOCK_CORVEXTRANSFORMATION))
        return false;
    // Checked after the blocks are through: states made from an incomplete list of numbers would
    // silently lack steps.
    if (unlisted)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    // No error is set here; Open notices that and supplies the message about a file without a step
    // number of 1 or more.
    if (highest < 1)
        return false;
    // The numbers 1 .. highest that are listed, in order; a number past the
    // highest block end (a block out of order) makes no state.
    std::sort(listed.begin(), listed.end());
    // std::unique removes only neighbouring duplicates, hence the sort before it. Numbers 200,
    // 100, 300, 100 from several blocks become 100, 200, 300, which gives three states.
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    listed.erase(std::remove_if(listed.begin(), listed.end(),
                                [highest](int s) { return s < 1 || s > highest; }),
                 listed.end());
    // Fresh records throughout: whatever a failed state-info block left
    // behind is not to be trusted.
    try
    {
        m_aStateInfo.assign(listed.size(), XJFStateInfoItem());
    }
    catch (const std::bad_alloc&)
    {
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    }
    // The records are made in ascending step number, so the state list is in step order whatever
    // order the blocks came in.
    for (size_t r = 0; r < listed.size(); ++r)
    {
        const int s = listed[r];
        XJFStateInfoItem& record = m_aStateInfo[r];
        record.m_iStep = s;
        if (source)
        {
            // The block with the most steps need not list every number: a step known from another
            // block alone gives null here.
            const XJFStep* step = source->GetStepByNumber(s);
            if (step)
            {
                record.m_iStateID = step->m_iState;
                record.m_sName = step->m_sName;
                record.m_fRefValue = step->m_fTime;
            }
            else
            {
                // Known by its step number, as with a visibility source: -1
                // for every such step made them one state, and a state of
                // ID -1 reads as no state at all.
                record.m_iStateID = s;
                record.m_fRefValue = -1.0f;
            }
        }
        else
        {
            record.m_iStateID = s;
            record.m_fRefValue = -1.0f;
            // The names and times are asked for by position s - 1, so only numbers up to the step
            // count are looked up. Others keep the reference value -1 and get the default name
            // below.
            if (s <= count && visibilitySource)
            {
                record.m_sName = visibilitySource->GetStepName(s - 1);
                record.m_fRefValue = visibilitySource->GetStepTime(s - 1);
            }
            else if (s <= count && transformationSource)
            {
                record.m_sName = transformationSource->GetStepName(s - 1);
                record.m_fRefValue = transformationSource->GetStepTime(s - 1);
            }
        }
        // A blank name would leave the state without a label, so step 5 is shown as "Step : 5".
        if (XJFInterfaceImpl::IsBlank(record.m_sName))
            record.m_sName = XJString::Format("Step : %d", s);
    }
    return true;
}

bool XJDataXJFInterface::ReadStateInfoBlocks()
{
    // Answers true when the states are complete and false when the step blocks have to supply
    // them. A file without such blocks gives false with no message, since that is an ordinary
    // file.
    const int n = m_pParser->GetNumBlocks(XJF_BLOCK_CORVEXSTATEINFO);
    if (n == 0)
        return false;
    m_aStateInfo.clear();
    // Position of each state ID in m_aStateInfo, so that merging stays
    // linear in the number of records.
    std::unordered_map<int, size_t> positions;
    for (int b = 0; b < n; ++b)
    {
        XJFCorvexStateInfoBlock* block = dynamic_cast<XJFCorvexStateInfoBlock*>(
            m_pParser->GetBlock(XJF_BLOCK_CORVEXSTATEINFO, b));
        if (!block)
            continue;
        // Read directly and not through LoadBlock: a failure here is a warning, and LoadBlock
        // would leave it on the interface as an error.
        if (!block->ReadBlock())
        {
            // The states then come from the step blocks: the file still
            // opens, and the user learns why its state names are gone.
            XJError why;
            block->GetError(why, false);
            m_pParser->PostWarning(XJString::Format(
                "The state information of the XJF file \"%s\" cannot be read; its states are "
                "taken from the step blocks.\n%s",
                ~m_pParser->GetFileName(), ~why.GetText()));
            // Records of earlier blocks may already be in the list. That does no harm because
            // ComputeStepInfo replaces the whole list when this method answers false.
            return false;
        }
        for (int i = 0; i < block->GetNumStates(); ++i)
        {
            const XJFStateInfoItem* record = block->GetState(i);
            if (!record)
                continue;
            try
            {
                // A later record replaces an earlier one with the same state ID but stays at the
                // earlier place. IDs 1, 2, 1 give two records: the third in first place, then the
                // second.
                const auto found = positions.find(record->m_iStateID);
                if (found != positions.end())
                {
                    m_aStateInfo[found->second] = *record;
                    continue;
                }
                // The record is appended first, so its position is the new size minus one. The map
                // then lets a later block find it without walking the list.
                m_aStateInfo.push_back(*record);
                positions.emplace(record->m_iStateID, m_aStateInfo.size() - 1);
            }
            catch (const std::bad_alloc&)
            {
                // A record that finds no room is dropped; the others stand,
                // and the open that asked for them learns of it.
                XJNoteAllocationFailure();
            }
        }
    }
    return true;
}

// Takes a zero-based step index and answers the ID of the geometry in force at it, or -1 when the
// index is negative or no geometry step is found for it. GetStateInfo and GetPartBlockID both
// depend on it, so a state and its part list speak of the same geometry.
int XJDataXJFInterface::GetGeometryIDOfStep(int stepIndex) const
{
    if (stepIndex < 0)
        return -1;
    // The search answers a position in the list of geometry steps, not a step number; the same
    // position is then used in the parallel list of geometry IDs.
    const int pos = XJFFindStepIndex(stepIndex, m_aiGeoStepNumbers.GetData(),
                                     m_aiGeoStepNumbers.GetNumItems(), m_bGeoStepsAscend);
    if (pos < 0 || pos >= m_aiGeoStepGeometryIDs.GetNumItems())
        return -1;
    return m_aiGeoStepGeometryIDs[pos];
}

// Answers a pointer into m_aStateInfo, or null for an unknown ID. The pointer is good only until
// the list is filled or cleared again, so callers use it at once and do not keep it.
const XJFStateInfoItem* XJDataXJFInterface::FindStateInfo(int stateID) const
{
    if (m_bStateInfoIndexed)
    {
        // Pairing the ID with INT_MIN makes the search stop at the first pair of that ID, which
        // has the lowest position. With the pairs (5, 0) and (5, 3) a search for 5 gives position
        // 0, the same record the scan below would find.
        const auto it = std::lower_bound(m_stateInfoByID.begin(), m_stateInfoByID.end(),
                                         std::make_pair(stateID, INT_MIN));
        if (it == m_stateInfoByID.end() || it->first != stateID)
            return nullptr;
        return &m_aStateInfo[static_cast<size_t>(it->second)];
    }
    // Used while the index is not built, for example when there was no memory for it.
    for (const XJFStateInfoItem& record : m_aStateInfo)
        if (record.m_iStateID == stateID)
            return &record;
    return nullptr;
}

void XJDataXJFInterface::IndexStateInfo()
{
    // The flag is lowered first and raised only after the sort. If memory runs out in between,
    // FindStateInfo scans the list instead of searching half an index.
    m_bStateInfoIndexed = false;
    m_stateInfoByID.clear();
    try
    {
        m_stateInfoByID.reserve(m_aStateInfo.size());
        for (size_t i = 0; i < m_aStateInfo.size(); ++i)
            m_stateInfoByID.emplace_back(m_aStateInfo[i].m_iStateID, static_cast<int>(i));
        // Pairs sort by state ID and then by position. The binary search needs the first, and
        // finding the earliest record of a repeated ID needs the second.
        std::sort(m_stateInfoByID.begin(), m_stateInfoByID.end());
        m_bStateInfoIndexed = true;
    }
    catch (const std::bad_alloc&)
    {
        // Found by scanning instead: slower, the same records.
        m_stateInfoByID.clear();
    }
}

// -1 stands both for an unknown state and for a record whose step number is below 1. The result
// methods then find no step and succeed without values; the metadata names no geometry for such a
// state.
int XJDataXJFInterface::GetStepIndexOfState(int stateID) const
{
    const XJFStateInfoItem* record = FindStateInfo(stateID);
    return record ? XJFInterfaceImpl::StepIndexOfStepNumber(record->m_iStep) : -1;
}

// Answers the first scalar block with the result ID. A negative section ID means that the section
// does not matter; otherwise it must be equal. Several blocks may share a result ID and differ in
// the section, which is why the ID alone can be ambiguous.
XJFBlock* XJDataXJFInterface::FindScalarBlock(int resultID, int sectionID) const
{
    const int n = m_pParser->GetNumBlocks(XJF_BLOCK_CORVEXSCALAR);
    for (int b = 0; b < n; ++b)
    {
        XJFCorvexScalarBlock* block =
            dynamic_cast<XJFCorvexScalarBlock*>(m_pParser->GetBlock(XJF_BLOCK_CORVEXSCALAR, b));
        if (block && block->GetResultID() == resultID &&
            (sectionID < 0 || block->GetSectionID() == sectionID))
            return block;
    }
    return nullptr;
}

// The same rule as FindScalarBlock, for vector blocks. GetStepResults and Query choose between the
// two, so a change to the section rule belongs in both.
XJFBlock* XJDataXJFInterface::FindVectorBlock(int resultID, int sectionID) const
{
    const int n = m_pParser->GetNumBlocks(XJF_BLOCK_CORVEXVECTOR);
    for (int b = 0; b < n; ++b)
    {
        XJFCorvexVectorBlock* block =
            dynamic_cast<XJFCorvexVectorBlock*>(m_pParser->GetBlock(XJF_BLOCK_CORVEXVECTOR, b));
        if (block && block->GetResultID() == resultID &&
            (sectionID < 0 || block->GetSectionID() == sectionID))
            return block;
    }
    return nullptr;
}

// Position results have no section to tell them apart, so the first block with the result ID is
// the answer. The caller casts the pointer back to the type tested here.
XJFBlock* XJDataXJFInterface::FindPositionResultBlock(int resultID) const
{
    const int n = m_pParser->GetNumBlocks(XJF_BLOCK_CORVEXPOSITIONRESULT);
    for (int b = 0; b < n; ++b)
    {
        XJFCorvexPositionResultBlock* block = dynamic_cast<XJFCorvexPositionResultBlock*>(
            m_pParser->GetBlock(XJF_BLOCK_CORVEXPOSITIONRESULT, b));
        if (block && block->GetResultID() == resultID)
            return block;
    }
    return nullptr;
}

// Looks for an internal string block whose first word is one of four keywords and stops at the
// first one found. The answer sets the flag for precomputed features in the metadata.
bool XJDataXJFInterface::HasPrecomputedItems()
{
    if (!m_pParser)
        return false;
    const int n = m_pParser->GetNumBlocks(XJF_BLOCK_INTERNALSTRING);
    for (int i = 0; i < n; ++i)
    {
        XJFInternalStringBlock* pBlock =
            dynamic_cast<XJFInternalStringBlock*>(m_pParser->GetBlock(XJF_BLOCK_INTERNALSTRING, i));
        // A string block that cannot be read is passed over. It is not worth failing the metadata
        // for, and reading it directly leaves no error on the interface.
        if (!pBlock || !pBlock->ReadBlock())
            continue;
        XJString text = pBlock->GetText();
        const XJString word = text.GetFirstWord();
        if (word == "%CUTPLANE" || word == "%ISOSURFACE" || word == "%PARTICLETRACE" ||
            word == "%CUTSURFACE")
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Metadata

bool XJDataXJFInterface::GetMetaData(XJDatabaseMetaData* metaData, XJProgress*)
{
    // Nothing to describe is not an error: a missing target or a file without the geometry block
    // gives success and leaves the metadata as it was.
    if (!metaData || !m_pParser->FindBlock(XJF_BLOCK_CORVEXGEOMETRY, 1))
        return true;
    // The order matters. The section list is collected from the scalar and vector lists and so
    // must come after both, and the displacement list may ask the vector blocks that the vector
    // step has read. The first failure ends the chain.
    if (!GetGeometryInfo(&metaData->m_apFEMGeometryInfo) ||
        !GetScalarResultInfo(&metaData->m_apScalarInfo) || !GetVectorResultInfo(metaData) ||
        !GetDisplacementInfo(&metaData->m_apDisplacementInfo) ||
        !GetElementResultInfo(&metaData->m_apElementResultInfo) ||
        !GetVisibilityResultInfo(&metaData->m_apVisibilityResultInfo) ||
        !GetTransformationInfo(&metaData->m_apTransformationInfo) ||
        !GetStateInfo(&metaData->m_apStateInfo) ||
        !GetResultSectionInfo(&metaData->m_apResultSectionInfo, &metaData->m_apScalarInfo,
                              &metaData->m_apVectorInfo) ||
        !GetSetInfo(&metaData->m_apSetInfo))
        return false;
    // The file holds a single model with ID 1. GetStateInfo gives each state that model ID and
    // Query refuses another one, so the number must agree in the three places.
    XJDataFEMModelInfo* model = new (std::nothrow) XJDataFEMModelInfo;
    if (!model)
        return SetError(XJ_ERROR_LOCATION("XJDataXJFInterface::GetMetaData"), kErrAllocationFailed);
    model->m_iID = 1;
    model->m_bReadFromInterface = true;
    // The list owns the model only after a successful Add; until then it has to be deleted here.
    if (metaData->m_apFEMModelInfo.Add(model) < 0)
    {
        delete model;
        return SetError(XJ_ERROR_LOCATION("XJDataXJFInterface::GetMetaData"), kErrAllocationFailed);
    }
    metaData->m_analysisType = XJAT_Other;
    metaData->m_sOccurrenceHeading = "Step";
    metaData->m_bPreComputedFeatures = HasPrecomputedItems() ? 1 : 0;
    XJString description = m_pParser->IsASCII() ? "XJF ASCII file" : "XJF Binary file";
    if (m_pParser->IsBinary() && m_pParser->IsCompressed())
        description += " [Compressed]";
    metaData->m_sAnalysisDescription = description;
    // The name of the first state decides for the whole file: "Time 0.5" makes it a transient
    // analysis with the heading "Time", and "Step : 1" leaves the heading "Step". An empty state
    // list is never indexed.
    if (metaData->m_apStateInfo.GetNumItems() > 0 &&
        XJFInterfaceImpl::ContainsTime(metaData->m_apStateInfo[0]->m_sName))
    {
        metaData->m_analysisType = XJAT_Transient;
        metaData->m_sOccurrenceHeading = "Time";
    }
    return true;
}

// Makes one geometry info per geometry step, with an entry for each part the step lists. Element
// and face-set blocks are asked for their ID, name and colour but not read here, so the list is
// cheap compared with GetGeometry.
bool XJDataXJFInterface::GetGeometryInfo(XJDataFEMGeometryInfoINPArray* list)
{
    const char* const kLoc = "XJDataXJFInterface::GetGeometryInfo";
    list->RemoveFrom(0);
    XJFCorvexGeometryBlock* geo =
        dynamic_cast<XJFCorvexGeometryBlock*>(m_pParser->FindBlock(XJF_BLOCK_CORVEXGEOMETRY, 1));
    if (!geo)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJFNoGeometryBlock);
    if (!LoadBlock(geo, kLoc))
        return false;
    // Name and description are tested for blanks here, so a name made of spaces also gives way to
    // the description. All steps share this one name.
    XJString geoName = geo->GetName();
    if (XJFInterfaceImpl::IsBlank(geoName))
        geoName = geo->GetDescription();
    for (int i = 0; i < geo->GetNumSteps(); ++i)
    {
        const XJFGeometryStep* step = geo->GetStep(i);
        XJDataFEMGeometryInfo* info = new (std::nothrow) XJDataFEMGeometryInfo;
        if (!info)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        // The same ID the states name (GetGeometryIDOfStep), so that a state
        // finds its geometry.
        info->m_aiIDs.Add(step->m_iGeometryID >= 0 ? step->m_iGeometryID : step->m_iStepNumber);
        info->m_sName = geoName;
        // Face sets come first and element blocks after them: with 2 face sets, part 2 is element
        // block 0. GetGeometry, GetPartBlockID and ComputeIndices count parts the same way, and
        // the part indices mean the same only while they do.
        const int numIFS = step->m_ifsBlockIDs.GetNumItems();
        const int numParts = numIFS + step->m_elementBlockIDs.GetNumItems();
        for (int p = 0; p < numParts; ++p)
        {
            XJDataFEMPartInfo* part = new (std::nothrow) XJDataFEMPartInfo;
            if (!part)
            {
                delete info;
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
            }
            int partID = -1;
            XJString name;
            const float* color = nullptr;
            if (p < numIFS)
            {
                // A missing block is tolerated here and leaves the defaults below in force.
                // GetGeometry reports it as an error when the geometry is really made.
                const XJFIndexedFaceSetBlock* b = dynamic_cast<const XJFIndexedFaceSetBlock*>(
                    m_pParser->FindBlock(XJF_BLOCK_INDEXEDFACESET, step->m_ifsBlockIDs[p]));
                if (b)
                {
                    partID = b->GetPartID();
                    name = b->GetName();
                    color = b->GetColor();
                }
            }
            else
            {
                const XJFElementBlock* b = dynamic_cast<const XJFElementBlock*>(
                    m_pParser->FindBlock(XJF_BLOCK_ELEMENTS, step->m_elementBlockIDs[p - numIFS]));
                if (b)
                {
                    partID = b->GetPartID();
                    name = b->GetName();
                    color = b->GetColor();
                }
            }
            // A part without an ID is numbered by its place, starting with 1: the third part gets
            // 3. GetGeometry and ComputeIndices use the same rule, so an ID shown in the metadata
            // finds its part in a query.
            if (partID < 0)
                partID = p + 1;
            if (XJFInterfaceImpl::IsBlank(name))
                name = XJString::Format("Part %d", partID);
            part->m_iID = partID;
            part->m_sName = name;
            if (color)
            {
                // The attributes tie the colour to the part ID together with the geometry ID. They
                // are made only when the block has a colour; other parts are left without
                // attributes.
                XJFrameSetPartAttributes* attributes =
                    new (std::nothrow) XJFrameSetPartAttributes;
                if (!attributes)
                {
                    // The part is not yet in the info's list, so deleting the info alone would
                    // leak it. The same holds for a failed Add further down.
                    delete part;
                    delete info;
                    return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
                }
                attributes->SetPartIDs(partID,
                                       info->m_aiIDs.GetNumItems() > 0 ? info->m_aiIDs[0] : -1);
                attributes->m_material.SetColor(XJColorF(color[0], color[1], color[2]), true);
                part->SetPartAttributes(attributes);
            }
            if (info->m_apPartInfo.Add(part) < 0)
            {
                delete part;
                delete info;
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
            }
        }
        // The info changes hands here with its parts in it. Until the list accepts it, it belongs
        // to this method.
        if (list->Add(info) < 0)
        {
            delete info;
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        }
    }
    return true;
}

namespace XJFInterfaceImpl
{
// A result info with the fields every XJF result info shares; null when
// out of memory.
XJDataResultInfo* NewResultInfo(int id, const XJString& name, int resultType, int mapping)
{
    // The parent ID -1 and the cleared group flag make the entry a plain item of a flat list. The
    // callers pass the result type: 0 for scalars, 1 for vectors, 2 for displacements, 3 for
    // visibility and 5 for element results.
    XJDataResultInfo* info = new (std::nothrow) XJDataResultInfo;
    if (!info)
        return nullptr;
    info->m_iID = id;
    info->m_sName = name;
    info->m_iParentID = -1;
    info->m_bGroup = false;
    info->m_resultType = resultType;
    info->m_mappingType = mapping;
    return info;
}

// Appends one result info per result ID of the step blocks of a type, with
// their section IDs; resultIDs collects the IDs in first-seen order.
template <class BlockT>
bool CollectResultInfos(XJDataXJFInterface& self, XJFParser& parser, int type, int resultType,
                        XJDataResultInfoINPArray* list, XJIntArray& resultIDs, const char* loc)
{
    // Blocks with the same result ID become one entry. Blocks (ID 7, section 1) and (ID 7, section
    // 2) give one info with ID 7 and the sections 1 and 2. Both outputs are emptied first, so the
    // method can be called again.
    list->RemoveFrom(0);
    resultIDs.Free();
    const int n = parser.GetNumBlocks(type);
    for (int b = 0; b < n; ++b)
    {
        BlockT* block = dynamic_cast<BlockT*>(parser.GetBlock(type, b));
        if (!block)
            continue;
        // The block must be read before it is asked for its result ID and mappings. This is a free
        // function, so the error goes to the interface through the reference instead of LoadBlock.
        if (!block->ReadBlock())
            return self.SetErrorFromObject(XJ_ERROR_LOCATION(loc), *block);
        XJDataResultInfo* info = list->FindByID(block->GetResultID());
        if (!info)
        {
            // Name and mapping come from the first block that carries the result ID; later ones
            // add only their sections. The mapping starts as 99, for unknown.
            info = NewResultInfo(block->GetResultID(),
                                 NameOrDescription(block->GetName(), block->GetDescription()),
                                 resultType, 99);
            if (!info)
                return self.SetError(XJ_ERROR_LOCATION(loc), kErrAllocationFailed);
            // The codes are tried in this order and the first one the block uses decides. A block
            // with values per node and per element is thus listed as per node; one that uses none
            // of the codes keeps 99.
            const int codes[] = {0, 1, 3, 4, 5};
            for (int code : codes)
                if (block->HasResultMapping(code, -1))
                {
                    info->m_mappingType = XJFMappingToResultMapping(code);
                    break;
                }
            if (list->Add(info) < 0)
            {
                delete info;
                return self.SetError(XJ_ERROR_LOCATION(loc), kErrAllocationFailed);
            }
            resultIDs.Add(info->m_iID);
        }
        // Runs for the first block and for later ones alike. A negative section ID means the block
        // has none. A section may be added twice; GetResultSectionInfo drops the repeats.
        if (block->GetSectionID() >= 0)
            info->m_aiResultSectionIDs.Add(block->GetSectionID());
    }
    return true;
}
} // namespace XJFInterfaceImpl

bool XJDataXJFInterface::GetScalarResultInfo(XJDataResultInfoINPArray* list)
{
    return XJFInterfaceImpl::CollectResultInfos<XJFCorvexScalarBlock>(
        *this, *m_pParser, XJF_BLOCK_CORVEXSCALAR, 0, list, m_aiScalarResultIDs,
        "XJDataXJFInterface::GetScalarResultInfo");
}

bool XJDataXJFInterface::GetVectorResultInfo(XJDatabaseMetaData* metaData)
{
    return XJFInterfaceImpl::CollectResultInfos<XJFCorvexVectorBlock>(
        *this, *m_pParser, XJF_BLOCK_CORVEXVECTOR, 1, &metaData->m_apVectorInfo,
        m_aiVectorResultIDs, "XJDataXJFInterface::GetVectorResultInfo");
}

// Lists the displacement blocks, or, in a file without them, the vector blocks with values per
// node. GetDisplacement makes the same choice from the same block count, and both must agree or a
// listed ID would not be found.
bool XJDataXJFInterface::GetDisplacementInfo(XJDataResultInfoINPArray* list)
{
    const char* const kLoc = "XJDataXJFInterface::GetDisplacementInfo";
    list->RemoveFrom(0);
    const int numDisp = m_pParser->GetNumBlocks(XJF_BLOCK_CORVEXDISPLACEMENT);
    // One kind or the other is listed, not a mixture: a single displacement block is enough to
    // keep the vectors out of the list.
    const int type = numDisp > 0 ? XJF_BLOCK_CORVEXDISPLACEMENT : XJF_BLOCK_CORVEXVECTOR;
    const int n = m_pParser->GetNumBlocks(type);
    for (int b = 0; b < n; ++b)
    {
        XJFBlock* raw = m_pParser->GetBlock(type, b);
        XJDataResultInfo* info = nullptr;
        if (XJFCorvexDisplacementBlock* d = dynamic_cast<XJFCorvexDisplacementBlock*>(raw))
        {
            // A true displacement is known by its result ID and brings its own scale factor, and
            // it is marked to be loaded by default.
            info = XJFInterfaceImpl::NewResultInfo(
                d->GetResultID(), XJFInterfaceImpl::NameOrDescription(d->GetName(), d->GetDescription()),
                2, 1);
            if (!info)
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
            info->m_fDefaultScaleFactor = d->GetScaleFactor();
            info->m_bLoadDefault = true;
        }
        else if (XJFCorvexVectorBlock* v = dynamic_cast<XJFCorvexVectorBlock*>(raw))
        {
            // Displacements belong to nodes, so a vector result without a per-node mapping, code
            // 0, cannot move a geometry and is left out.
            if (!v->HasResultMapping(0, -1))
                continue;
            // The block ID is used and not the result ID. CreateDisplacementFromVector looks the
            // block up by this ID and takes its result ID and section from it, which keeps vector
            // blocks that share a result ID apart.
            info = XJFInterfaceImpl::NewResultInfo(
                v->GetID(), XJFInterfaceImpl::NameOrDescription(v->GetName(), v->GetDescription()),
                2, 1);
            if (!info)
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        }
        else
            continue;
        if (list->Add(info) < 0)
        {
            delete info;
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        }
    }
    return true;
}

bool XJDataXJFInterface::GetVisibilityResultInfo(XJDataResultInfoINPArray* list)
{
    const char* const kLoc = "XJDataXJFInterface::GetVisibilityResultInfo";
    list->RemoveFrom(0);
    const int n = m_pParser->GetNumBlocks(XJF_BLOCK_CORVEXVISIBILITY);
    for (int b = 0; b < n; ++b)
    {
        const XJFCorvexVisibilityBlock* block = dynamic_cast<const XJFCorvexVisibilityBlock*>(
            m_pParser->GetBlock(XJF_BLOCK_CORVEXVISIBILITY, b));
        if (!block)
            continue;
        // Listed under the block ID because GetVisibility finds the block by that ID. The blocks
        // are not read here, and the mapping stays 99.
        XJDataResultInfo* info = XJFInterfaceImpl::NewResultInfo(
            block->GetID(),
            XJFInterfaceImpl::NameOrDescription(block->GetName(), block->GetDescriptionText()), 3,
            99);
        if (!info)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        if (list->Add(info) < 0)
        {
            delete info;
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        }
    }
    return true;
}

bool XJDataXJFInterface::GetElementResultInfo(XJDataResultInfoINPArray* list)
{
    const char* const kLoc = "XJDataXJFInterface::GetElementResultInfo";
    list->RemoveFrom(0);
    const int n = m_pParser->GetNumBlocks(XJF_BLOCK_CORVEXPOSITIONRESULT);
    for (int b = 0; b < n; ++b)
    {
        XJFCorvexPositionResultBlock* block = dynamic_cast<XJFCorvexPositionResultBlock*>(
            m_pParser->GetBlock(XJF_BLOCK_CORVEXPOSITIONRESULT, b));
        if (!block)
            continue;
        // The block is read before its result ID is asked for. One that cannot be read fails the
        // whole list.
        if (!LoadBlock(block, kLoc))
            return false;
        // Only the first block of a result ID makes an entry, and FindPositionResultBlock also
        // answers the first, so list and data belong together.
        if (list->FindByID(block->GetResultID()))
            continue;
        XJDataResultInfo* info = XJFInterfaceImpl::NewResultInfo(
            block->GetResultID(),
            XJFInterfaceImpl::NameOrDescription(block->GetName(), block->GetDescription()), 5, 2);
        if (!info)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        if (list->Add(info) < 0)
        {
            delete info;
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        }
    }
    return true;
}

bool XJDataXJFInterface::GetTransformationInfo(XJDataTransformationInfoINPArray* list)
{
    const char* const kLoc = "XJDataXJFInterface::GetTransformationInfo";
    list->RemoveFrom(0);
    // The newer blocks take precedence: when the file has one, the older kind is not listed at
    // all.
    const bool corvex = m_pParser->GetNumBlocks(XJF_BLOCK_CORVEXTRANSFORMATION) > 0;
    const int type = corvex ? XJF_BLOCK_CORVEXTRANSFORMATION : XJF_BLOCK_TRANSFORMATIONS;
    const int n = m_pParser->GetNumBlocks(type);
    for (int b = 0; b < n; ++b)
    {
        XJFBlock* raw = m_pParser->GetBlock(type, b);
        int id = -1;
        XJString name;
        if (const XJFCorvexTransformationBlock* c =
                dynamic_cast<XJFCorvexTransformationBlock*>(raw))
        {
            // The ID follows the kind: a result ID for the newer blocks and a block ID for the
            // older ones. GetTransformations searches each kind by that same ID.
            id = c->GetResultID();
            name = XJFInterfaceImpl::NameOrDescription(c->GetName(), c->GetDescription());
        }
        else if (const XJFTransformationBlock* t = dynamic_cast<XJFTransformationBlock*>(raw))
        {
            id = t->GetID();
            name = t->GetName();
        }
        else
            continue;
        XJDataTransformationInfo* info = new (std::nothrow) XJDataTransformationInfo;
        if (!info)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        info->m_iID = id;
        info->m_sName = name;
        if (list->Add(info) < 0)
        {
            delete info;
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        }
    }
    return true;
}

bool XJDataXJFInterface::GetStateInfo(XJDataStateInfoINPArray* list)
{
    // Copies the state records into info objects. Each state also names model 1 and the geometry
    // in force at its step, which is how a caller learns the geometry to ask for.
    const char* const kLoc = "XJDataXJFInterface::GetStateInfo";
    // The list grows by the whole state count at once instead of a slice at
    // a time; automatic growth comes back afterwards.
    list->RemoveFrom(0, static_cast<int>(m_aStateInfo.size()));
    for (size_t i = 0; i < m_aStateInfo.size(); ++i)
    {
        const XJFStateInfoItem& record = m_aStateInfo[i];
        XJDataStateInfo* info = new (std::nothrow) XJDataStateInfo;
        if (!info)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        info->m_iID = record.m_iStateID;
        info->m_sName = record.m_sName;
        info->m_fReferenceValue = record.m_fRefValue;
        info->m_refType = record.m_iRefType;
        info->m_bGroup = record.m_bGroup;
        info->m_iParentID = record.m_iParentID;
        info->m_aiModelIDs.Add(1);
        // The step number turns into a zero-based index before the lookup: step 200 asks for index
        // 199. A record without a valid step gets geometry ID -1.
        info->m_aiGeometryIDs.Add(
            GetGeometryIDOfStep(XJFInterfaceImpl::StepIndexOfStepNumber(record.m_iStep)));
        if (list->Add(info) < 0)
        {
            delete info;
            // The growth setting is restored on this way out too, so a list that failed here
            // behaves normally when it is used again.
            list->SetSize(list->GetNumItems(), 0);
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        }
    }
    list->SetSize(list->GetNumItems(), 0);
    return true;
}

bool XJDataXJFInterface::GetResultSectionInfo(XJDataResultSectionInfoINPArray* sections,
                                              XJDataResultInfoINPArray* scalars,
                                              XJDataResultInfoINPArray* vectors)
{
    // Collects the sections that the results mention, scalars before vectors, since the file gives
    // sections no names of their own here: section 2 is called "Section 2".
    XJDataResultInfoINPArray* lists[] = {scalars, vectors};
    for (XJDataResultInfoINPArray* results : lists)
    {
        for (int r = 0; r < results->GetNumItems(); ++r)
        {
            const XJIntArray& ids = (*results)[r]->m_aiResultSectionIDs;
            for (int k = 0; k < ids.GetNumItems(); ++k)
            {
                const int id = ids[k];
                // A section used by several results is listed once. Scalar sections 1 and 2 with a
                // vector section 2 give two entries.
                if (id < 0 || sections->FindByID(id))
                    continue;
                XJDataResultSectionInfo* info = new (std::nothrow) XJDataResultSectionInfo;
                if (!info)
                    return SetError(XJ_ERROR_LOCATION("XJDataXJFInterface::GetResultSectionInfo"),
                                    kErrAllocationFailed);
                info->m_iID = id;
                info->m_sName = XJString::Format("Section %d", id);
                if (sections->Add(info) < 0)
                {
                    delete info;
                    return SetError(XJ_ERROR_LOCATION("XJDataXJFInterface::GetResultSectionInfo"),
                                    kErrAllocationFailed);
                }
            }
        }
    }
    return true;
}

bool XJDataXJFInterface::GetSetInfo(XJDataSetInfoINPArray* list)
{
    const char* const kLoc = "XJDataXJFInterface::GetSetInfo";
    list->RemoveFrom(0);
    XJFBlock* geo = m_pParser->FindBlock(XJF_BLOCK_CORVEXGEOMETRY, 1);
    // The sets refer to blocks of the geometry, so a missing or unreadable geometry block fails
    // the list even if the file has no sets.
    if (!geo)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJFNoGeometryBlock);
    if (!LoadBlock(geo, kLoc))
        return false;
    const int n = m_pParser->GetNumBlocks(XJF_BLOCK_SET);
    for (int b = 0; b < n; ++b)
    {
        const XJFSetBlock* block =
            dynamic_cast<const XJFSetBlock*>(m_pParser->GetBlock(XJF_BLOCK_SET, b));
        if (!block)
            continue;
        // The set blocks are listed without reading their items, which is left to GetSets.
        XJDataSetInfo* info = new (std::nothrow) XJDataSetInfo;
        if (!info)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        info->m_iID = block->GetSetID();
        info->m_sName = block->GetName();
        info->m_type = block->GetItemType();
        // INT_MAX while the items are not read: the set itself tells later.
        info->m_iNumItems = block->GetTotalNumItems();
        if (list->Add(info) < 0)
        {
            delete info;
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Geometry

bool XJDataXJFInterface::GetGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                                     XJProgress* progress)
{
    // Builds the parts of the step in force: empty slots first, then a pass that finds the last
    // user of each node block, then the parts themselves. The part index is the place in the step,
    // face sets first, and the result methods rely on the block IDs stored on each part.
    const char* const kLoc = "XJDataXJFInterface::GetGeometry";
    if (!geometry)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData);
    // Any state with a step: step numbers may run far past the number of
    // states (100, 200, ...), and the step in force is looked up, never
    // indexed.
    const XJFStateInfoItem* record = FindStateInfo(spec.m_iStateID);
    // A record with a step number below 1 is refused like an unknown state, so the subtraction
    // further down gives an index of 0 or more.
    if (!record || record->m_iStep < 1)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF, "State %d does not exist",
                        spec.m_iStateID);
    XJFCorvexGeometryBlock* geo =
        dynamic_cast<XJFCorvexGeometryBlock*>(m_pParser->FindBlock(XJF_BLOCK_CORVEXGEOMETRY, 1));
    if (!geo)
        return SetError(
            XJ_ERROR_LOCATION(kLoc), kErrXJF,
            "Corvex Geometry Block (*CORVEXGEOMETRY) with id = %d not found in XJF file.", 1);
    if (!LoadBlock(geo, kLoc))
        return false;
    // Old parts go only after the state and the geometry block are known to be good, so a refused
    // request leaves the caller's geometry as it was.
    geometry->RemoveParts(0);
    geometry->SetID(spec.m_iGeometryID);
    // Geometry steps are usually fewer than states. The block answers which of its steps is in
    // force at the zero-based state step.
    const int stepIndex = geo->GetStepIndexForState(record->m_iStep - 1);
    // Without a step in force the counts below are 0, and the method succeeds with a geometry that
    // has no parts.
    const XJFGeometryStep* step =
        stepIndex >= 0 && stepIndex < geo->GetNumSteps() ? geo->GetStep(stepIndex) : nullptr;
    const int numIFS = step ? step->m_ifsBlockIDs.GetNumItems() : 0;
    const int numElem = step ? step->m_elementBlockIDs.GetNumItems() : 0;
    const int total = numIFS + numElem;
    // The slots exist before a part is made, so a part can be put at its own index. A part that is
    // left out leaves its slot empty and the indices of the others unchanged; later methods skip
    // null parts for that reason.
    for (int p = 0; p < total; ++p)
        if (geometry->AddPart(nullptr) < 0)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    XJProgress::MessageText(progress, "Getting geometry...");
    // The last part that names each node block may take its arrays.
    std::unordered_map<int, int> lastUser;
    for (int p = 0; p < total; ++p)
    {
        // Parts without a findable block are recorded under -1. That is harmless, because making
        // such a part fails before its nodes are asked for.
        int nodeID = -1;
        if (p < numIFS)
        {
            if (const XJFIndexedFaceSetBlock* block = dynamic_cast<XJFIndexedFaceSetBlock*>(
                    m_pParser->FindBlock(XJF_BLOCK_INDEXEDFACESET, step->m_ifsBlockIDs[p])))
                nodeID = block->GetNodeBlockID();
        }
        else if (const XJFElementBlock* block = dynamic_cast<XJFElementBlock*>(
                     m_pParser->FindBlock(XJF_BLOCK_ELEMENTS, step->m_elementBlockIDs[p - numIFS])))
            nodeID = block->GetNodeBlockID();
        // Later parts overwrite earlier ones. If parts 0 and 2 use node block 10 and part 1 uses
        // block 11, the map ends as 10 to 2 and 11 to 1: part 0 must copy its nodes, while parts 1
        // and 2 may take them.
        lastUser[nodeID] = p;
    }
    const auto takesNodes = [&lastUser](int nodeID, int p)
    {
        const auto found = lastUser.find(nodeID);
        return found != lastUser.end() && found->second == p;
    };
    // A failure ends the loop but not the method, so the block data is still cleared below before
    // false is answered.
    bool ok = true;
    for (int p = 0; p < total && ok; ++p)
    {
        XJDataFEMPart* part = nullptr;
        if (p < numIFS)
        {
            const int id = step->m_ifsBlockIDs[p];
            XJFIndexedFaceSetBlock* block = dynamic_cast<XJFIndexedFaceSetBlock*>(
                m_pParser->FindBlock(XJF_BLOCK_INDEXEDFACESET, id));
            if (!block)
            {
                ok = SetError(
                    XJ_ERROR_LOCATION(kLoc), kErrXJFBlockNotFound,
                    "The geometry refers to an IFS block with ID: %d, which does not exist.", id);
                break;
            }
            // A negative part ID is replaced by the place plus one, the rule of GetGeometryInfo.
            // Whether the part may take the node arrays depends on the map made above.
            part = CreateFEMPart(block, block->GetPartID() >= 0 ? block->GetPartID() : p + 1,
                                 takesNodes(block->GetNodeBlockID(), p));
        }
        else
        {
            const int id = step->m_elementBlockIDs[p - numIFS];
            XJFElementBlock* block =
                dynamic_cast<XJFElementBlock*>(m_pParser->FindBlock(XJF_BLOCK_ELEMENTS, id));
            if (!block)
            {
                ok = SetError(
                    XJ_ERROR_LOCATION(kLoc), kErrXJFBlockNotFound,
                    "The geometry refers to an Element block with ID: %d, which does not exist.",
                    id);
                break;
            }
            part = CreateFEMPart(block, block->GetPartID() >= 0 ? block->GetPartID() : p + 1,
                                 takesNodes(block->GetNodeBlockID(), p));
        }
        // A null part means that CreateFEMPart gave up; it has freed what it had made, so nothing
        // is left to release here.
        if (!part)
        {
            ok = false;
            break;
        }
        // A part whose ID another part already has is left out.
        if (!geometry->SetPart(p, part))
            XJFInterfaceImpl::DeleteUnowned(part);
        // The division needs no guard, since the loop body runs only when there is at least one
        // part.
        XJProgress::SetPercent(progress, (p + 1) * 100 / total);
    }
    // The data goes after the whole loop and not after each part, because several parts may share
    // a node block. It runs after a failure too, so a refused geometry does not keep the blocks in
    // memory.
    for (int type : {XJF_BLOCK_ELEMENTS, XJF_BLOCK_NODES})
        for (int b = 0; b < m_pParser->GetNumBlocks(type); ++b)
            if (XJFBlock* block = m_pParser->GetBlock(type, b))
                block->ClearData();
    if (!ok)
        return false;
    XJProgress::SetPercent(progress, 100);
    return true;
}

XJDataFEMPart* XJDataXJFInterface::CreateFEMPart(XJFIndexedFaceSetBlock* block, int partID,
                                                 bool takeNodes)
{
    // Makes a part from a face set: the polygons first, then the nodes they use. The returned part
    // has no owner yet and the caller must hand it over or free it. On each failure, whatever was
    // made so far is released before null is returned.
    const char* const kLoc = "XJDataXJFInterface::CreateFEMPart";
    const int blockID = block->GetID();
    const int nodeID = block->GetNodeBlockID();
    if (nodeID < 0)
    {
        SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF,
                 "IFS block %d is not associated with any node block", blockID);
        return nullptr;
    }
    XJFNodeBlock* nodeBlock =
        dynamic_cast<XJFNodeBlock*>(m_pParser->FindBlock(XJF_BLOCK_NODES, nodeID));
    if (!nodeBlock)
    {
        SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF,
                 "IFS block %d has a reference to Node block %d which does not exist.", blockID,
                 nodeID);
        return nullptr;
    }
    // From here on the polygon object belongs to this method until the part takes it, so each
    // failure below has to free it.
    XJPartIFS* ifs = block->GetIFS();
    if (!ifs)
    {
        SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), *block, kErrXJF,
                          "Error creating IFS from XJF file. IFS Block: %d, Node Block: %d",
                          blockID, nodeID);
        return nullptr;
    }
    // The cause is taken from the node block, not from the face-set block, because it is the node
    // block that failed.
    if (!nodeBlock->ReadBlock())
    {
        XJFInterfaceImpl::DeleteUnowned(ifs);
        SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), *nodeBlock, kErrXJF,
                          "Error reading node block. IFS Block: %d, Node Block: %d", blockID,
                          nodeID);
        return nullptr;
    }
    // The references count as IDs only when the face set does not say they are indices and the
    // node block really has IDs. In all other cases they are zero-based positions in the node
    // block.
    const bool refsAreIDs =
        block->GetNodeMapping() != XJFIndexedFaceSetBlock::kMapNodeIndices && nodeBlock->HasIDs();
    XJIntArray newIndex;
    int badRef = 0;
    int numUsed = 0;
    // Rewrites the polygon references in place, so afterwards they fit the compacted nodes and no
    // longer the node block. It has to come before the nodes are built, since it makes the
    // numbering.
    if (!XJFInterfaceImpl::CompactNodeRefs(ifs->GetPolygonNodeIndices(), *nodeBlock, refsAreIDs,
                                           newIndex, &badRef, &numUsed))
    {
        XJFInterfaceImpl::DeleteUnowned(ifs);
        // The full length shows that the work array was made and so the failure was a bad
        // reference. After a failed allocation badRef holds nothing, and the message about a
        // missing node would be false.
        if (newIndex.GetNumItems() == nodeBlock->GetNodes().GetNumItems())
            SetError(
                XJ_ERROR_LOCATION(kLoc), kErrXJF,
                "IFS block %d with Node block %d has a reference to node %d which does not exist.",
                blockID, nodeID, badRef);
        return nullptr;
    }
    // May empty the node block when takeNodes is set, so nothing below reads from the block.
    XJNodes* nodes = XJFInterfaceImpl::BuildCompactNodes(*nodeBlock, newIndex, numUsed, takeNodes);
    XJDataFEMPart* part = nodes ? new (std::nothrow) XJDataFEMPart() : nullptr;
    // Covers two failures: no nodes or no part. The nodes exist in the second case alone, and the
    // polygons in both.
    if (!part)
    {
        XJFInterfaceImpl::DeleteUnowned(nodes);
        XJFInterfaceImpl::DeleteUnowned(ifs);
        return nullptr;
    }
    part->SetID(partID);
    XJPartBlockIDs ids;
    // These two IDs are the link to the results: PartItemCount compares the target of a result
    // block with them. A part without them would never receive values.
    ids.polygonBlockID = blockID;
    ids.nodeBlockID = nodeID;
    part->SetBlockIDs(ids);
    part->SetIFS(ifs);
    part->SetNodes(nodes);
    return part;
}

XJDataFEMPart* XJDataXJFInterface::CreateFEMPart(XJFElementBlock* block, int partID, bool takeNodes)
{
    const char* const kLoc = "XJDataXJFInterface::CreateFEMPart";
    const int blockID = block->GetID();
    // Makes a part from an element block: elements, cross sections and properties first, then the
    // nodes that the elements use. The element block is read before its node block ID is asked
    // for. The returned part has no owner yet.
    if (!block->ReadBlock())
    {
        SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), *block, kErrXJF,
                          "Error reading element block: %d", blockID);
        return nullptr;
    }
    const int nodeID = block->GetNodeBlockID();
    if (nodeID < 0)
    {
        SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF,
                 "Element block %d is not associated with any node block", blockID);
        return nullptr;
    }
    XJFNodeBlock* nodeBlock =
        dynamic_cast<XJFNodeBlock*>(m_pParser->FindBlock(XJF_BLOCK_NODES, nodeID));
    if (!nodeBlock)
    {
        SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF,
                 "Element block %d has a reference to Node block %d which does not exist.", blockID,
                 nodeID);
        return nullptr;
    }
    // The part is made early but gets its elements and nodes only at the end. Until then the
    // elements are a separate object, and a failure has to free both.
    XJDataFEMPart* part = new (std::nothrow) XJDataFEMPart();
    if (!part)
    {
        SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        return nullptr;
    }
    part->SetID(partID);
    XJPartBlockIDs ids;
    // The element block ID is the target of per-element results, position results, visibility and
    // transformations; the node block ID is that of per-node results and displacements.
    ids.elementBlockID = blockID;
    ids.nodeBlockID = nodeID;
    part->SetBlockIDs(ids);
    // The block's data is cleared after the geometry is made anyway.
    XJDataFEMElements* elements = block->TakeFEMElements();
    if (!elements)
    {
        XJFInterfaceImpl::DeleteUnowned(part);
        SetErrorWithCause(
            XJ_ERROR_LOCATION(kLoc), *block, kErrXJF,
            "Error creating elements from XJF file. Element Block: %d, Node Block: %d", blockID,
            nodeID);
        return nullptr;
    }
    // Must run while the elements are still without an owner, as must the property step that
    // follows; a failure of either then drops the elements together with the part.
    if (!CreateFEMElementExpansion(elements, block))
    {
        XJFInterfaceImpl::DeleteUnowned(elements);
        XJFInterfaceImpl::DeleteUnowned(part);
        SetErrorWithCause(
            XJ_ERROR_LOCATION(kLoc), *block, kErrXJF,
            "Error creating element expansions from XJF file. Element Block: %d, Node Block: %d",
            blockID, nodeID);
        return nullptr;
    }
    if (!ReadElementProperties(elements, blockID))
    {
        XJFInterfaceImpl::DeleteUnowned(elements);
        XJFInterfaceImpl::DeleteUnowned(part);
        SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), *block, kErrXJF,
                          "Error reading element properties from XJF file. Element Block: %d",
                          blockID);
        return nullptr;
    }
    if (!nodeBlock->ReadBlock())
    {
        XJFInterfaceImpl::DeleteUnowned(elements);
        XJFInterfaceImpl::DeleteUnowned(part);
        SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), *nodeBlock, kErrXJF,
                          "Error reading node block: %d", nodeID);
        return nullptr;
    }
    // Elements without nodes cannot be used, so they are dropped and the part keeps an empty node
    // list. It still fills its slot. GetSets counts the elements of the part rather than the block
    // for this reason.
    if (nodeBlock->GetNodes().GetNumItems() == 0)
    {
        XJFInterfaceImpl::DeleteUnowned(elements);
        XJNodes* empty = XJNodes::Create(false, false);
        part->SetNodes(empty);
        return part;
    }
    // Without connectivity no node is used: the part is returned with neither elements nor nodes,
    // which is a success and not an error.
    if (elements->GetConnectivity().GetNumItems() == 0)
    {
        XJFInterfaceImpl::DeleteUnowned(elements);
        return part;
    }
    // As with face sets, the references are IDs only if the block does not call them indices and
    // the node block has IDs.
    const bool refsAreIDs =
        block->GetNodeMapping() != XJFElementBlock::kMapNodeIndices && nodeBlock->HasIDs();
    XJIntArray newIndex;
    int badRef = 0;
    int numUsed = 0;
    // The connectivity is rewritten inside the element object, so references and compacted nodes
    // must go to the part together.
    if (!XJFInterfaceImpl::CompactNodeRefs(elements->GetConnectivity(), *nodeBlock, refsAreIDs,
                                           newIndex, &badRef, &numUsed))
    {
        XJFInterfaceImpl::DeleteUnowned(elements);
        XJFInterfaceImpl::DeleteUnowned(part);
        // Only a failure after the work array reached its full length is a bad reference that can
        // be named.
        if (newIndex.GetNumItems() == nodeBlock->GetNodes().GetNumItems())
            SetError(
                XJ_ERROR_LOCATION(kLoc), kErrXJF,
                "Element block %d with Node block %d has a reference to node %d which does not "
                "exist.",
                blockID, nodeID, badRef);
        return nullptr;
    }
    XJNodes* nodes = XJFInterfaceImpl::BuildCompactNodes(*nodeBlock, newIndex, numUsed, takeNodes);
    if (!nodes)
    {
        XJFInterfaceImpl::DeleteUnowned(elements);
        XJFInterfaceImpl::DeleteUnowned(part);
        return nullptr;
    }
    // Ownership passes to the part here; no failure can follow, so nothing has to be undone.
    part->SetElements(elements);
    part->SetNodes(nodes);
    return part;
}

namespace XJFInterfaceImpl
{
// Dimension values a cross-section type takes after its two centre offsets.
int SectionValueCount(int type)
{
    // Indexed by the section type: type 1 takes 2 values and type 7 takes 8. The bound comes from
    // the size of the table, so a new type needs only a new entry. A type outside it gives -1,
    // which the caller tells apart from a real count by testing for more than 0.
    static const int kCounts[] = {6, 2, 5, 1, 5, 5, 3, 8, 2};
    return type >= 0 && type < static_cast<int>(sizeof(kCounts) / sizeof(kCounts[0]))
               ? kCounts[type]
               : -1;
}
} // namespace XJFInterfaceImpl

bool XJDataXJFInterface::CreateFEMElementExpansion(XJDataFEMElements* elements,
                                                   XJFElementBlock* block)
{
    const char* const kLoc = "XJDataXJFInterface::CreateFEMElementExpansion";
    // Looks for a reason to do the work at all: the block as a whole, or one group with a
    // cross-section or direction ID. Plain elements get no expansion manager, and that counts as
    // success.
    bool anySection = block->UsesCrossSections();
    for (int g = 0; g < block->GetNumGroups() && !anySection; ++g)
        anySection =
            block->GetGroup(g)->m_iCrossSectionID >= 0 || block->GetGroup(g)->m_iDirectionID >= 0;
    if (!elements || !anySection)
        return true;
    const int total = block->GetNumElements();
    // Held by a smart pointer so that each failure below frees it together with the sections added
    // so far. The elements take it in the last step.
    std::unique_ptr<XJElementExpansionManager> manager(new (std::nothrow)
                                                           XJElementExpansionManager(3));
    if (!manager || !manager->SetNumItems(total, true))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    // The block-wide index of the first element of the current group. Sections, eccentricities and
    // directions are all counted from it.
    int first = 0;
    for (int g = 0; g < block->GetNumGroups(); ++g)
    {
        const XJFElementGroup* group = block->GetGroup(g);
        // A negative count from a damaged group is taken as 0, so the running start index cannot
        // move backwards.
        const int numInGroup = std::max(group->m_iNumElements, 0);
        XJFCrossections* sections = group->m_iCrossSectionID >= 0
                                        ? dynamic_cast<XJFCrossections*>(m_pParser->FindBlock(
                                              XJF_BLOCK_CROSSECTIONS, group->m_iCrossSectionID))
                                        : nullptr;
        // A block that cannot be read counts as one without records.
        const int numRecords =
            sections && sections->ReadBlock() ? sections->GetNumCrossSections() : 0;
        for (int r = 0; r < numRecords; ++r)
        {
            const XJFCrossSection* record = sections->GetCrossSection(r);
            // Stays -1 for a section type that is neither known nor the explicit "none"; the
            // elements then get that value as their expansion index while their eccentricities are
            // still set.
            int position = -1;
            const int needed = XJFInterfaceImpl::SectionValueCount(record->m_iType);
            if (needed > 0)
            {
                // Values a record lacks are taken as 0 rather than dropping
                // the section.
                XJFloatArray values;
                // Two centre offsets come first and the dimensions after them. Type 1 needs 2
                // values, so the array has 4: offset Y, offset Z and two dimensions; a record with
                // one dimension leaves the last at 0.
                if (!values.SetSize(needed + 2, -1, true))
                    return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
                values.Fill(0.0f);
                values[0] = record->m_fOffsetY;
                values[1] = record->m_fOffsetZ;
                // Surplus parameters in a record are ignored, and missing ones keep the 0 filled
                // in above.
                const int have = std::min(needed, record->m_parameters.GetNumItems());
                for (int k = 0; k < have; ++k)
                    values[k + 2] = record->m_parameters[k];
                XJBeamCrossSection* section = XJBeamCrossSection::Create(record->m_iType, values);
                if (!section)
                    return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
                // The manager owns the section after a successful Add. A negative position means
                // it was not taken, and the section is deleted here.
                position = manager->Add(section);
                if (position < 0)
                {
                    delete section;
                    return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
                }
            }
            else if (record->m_iType == XJF_SECTION_NONE)
            {
                position = manager->Add(nullptr);
                if (position < 0)
                    return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
            }
            // A single record stands for every element of the group.
            const int last = numRecords == 1 ? first + numInGroup - 1 : first + r;
            // The second condition keeps a group count that is too large for the block from
            // reaching past the last element.
            for (int e = first + r; e <= last && e < total; ++e)
            {
                manager->SetExpansionIndex(e, position);
                for (int k = 0; k < 3; ++k)
                    manager->SetEccentricity(e, k, record->m_eccentricities[k]);
            }
        }
        XJFDirections* directions = group->m_iDirectionID >= 0
                                        ? dynamic_cast<XJFDirections*>(m_pParser->FindBlock(
                                              XJF_BLOCK_DIRECTIONS, group->m_iDirectionID))
                                        : nullptr;
        // A direction block that is missing or cannot be read leaves the orientations as they are
        // instead of failing the part. The vectors go to the elements one by one from the start of
        // the group.
        if (directions && directions->ReadBlock())
        {
            const XJVectorArray& vectors = directions->GetDirections();
            for (int j = 0; j < vectors.GetNumItems() && first + j < total; ++j)
                manager->SetOrientation(first + j, vectors[j]);
        }
        // Advanced for groups without sections as well; otherwise the sections of the next group
        // would land on the wrong elements.
        first += numInGroup;
    }
    elements->SetElementExpansionManager(manager.release());
    return true;
}

// Adds the property lists that name this element block. Several lists may name it, and each one
// becomes a further property array, so the loop does not stop at the first.
bool XJDataXJFInterface::ReadElementProperties(XJDataFEMElements* elements, int elementBlockID)
{
    const char* const kLoc = "XJDataXJFInterface::ReadElementProperties";
    const int n = m_pParser->GetNumBlocks(XJF_BLOCK_ELEMENTPROPERTIES);
    for (int b = 0; b < n; ++b)
    {
        XJFElementPropertiesBlock* block = dynamic_cast<XJFElementPropertiesBlock*>(
            m_pParser->GetBlock(XJF_BLOCK_ELEMENTPROPERTIES, b));
        if (!block || block->GetElementBlockID() != elementBlockID)
            continue;
        if (!block->ReadBlock())
            return SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), *block, kErrXJF,
                                     "Error reading element properties from XJF file. Block ID: %d",
                                     block->GetID());
        // One value per element, or the block says why not.
        if (!elements)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData);
        // The list is applied by position, so its length must fit the number of elements. A list
        // that does not fit fails the part rather than shifting properties to the wrong elements.
        if (!block->CheckElementCount(elements->GetNumElements(),
                                      block->GetPropertyIDs().GetNumItems(), kLoc))
            return SetErrorWithCause(
                XJ_ERROR_LOCATION(kLoc), *block, kErrXJF,
                "Error reading element properties from XJF file. Element Block: %d",
                elementBlockID);
        if (!elements->AddUserPropertyArray(block->GetPropertyIDs()))
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData,
                            "The elements of element block %d take no further property list",
                            elementBlockID);
    }
    return true;
}

// Answers a block ID of the part at an index for the geometry in force at the state: the node
// block for selector 1, otherwise the element or face-set block. -1 means unknown state, step or
// part. QueryValues calls it for each item, so the lists are kept and rebuilt only when the
// geometry changes.
int XJDataXJFInterface::GetPartBlockID(int partIndex, int selector, int stateID)
{
    const XJFStateInfoItem* record = FindStateInfo(stateID);
    if (!record || record->m_iStep < 1)
        return -1;
    const int geometryID = GetGeometryIDOfStep(record->m_iStep - 1);
    // A geometry ID of -1 equals the mark for "not built". No list is made in that case: the lists
    // are then empty, and the answer is -1.
    if (geometryID != m_iPartListGeometryID)
    {
        m_aiPartBlockIDs.Free();
        m_aiPartNodeBlockIDs.Free();
        // Marked as not built while the lists change. If the rebuild fails half-way, the next
        // request for a geometry tries again instead of trusting a partial list.
        m_iPartListGeometryID = -1;
        XJFCorvexGeometryBlock* geo = dynamic_cast<XJFCorvexGeometryBlock*>(
            m_pParser->FindBlock(XJF_BLOCK_CORVEXGEOMETRY, 1));
        if (!geo || !geo->ReadBlock())
            return -1;
        const int stepIndex = geo->GetStepIndexForState(record->m_iStep - 1);
        const XJFGeometryStep* step =
            stepIndex >= 0 && stepIndex < geo->GetNumSteps() ? geo->GetStep(stepIndex) : nullptr;
        const int numIFS = step ? step->m_ifsBlockIDs.GetNumItems() : 0;
        const int total = numIFS + (step ? step->m_elementBlockIDs.GetNumItems() : 0);
        if (!m_aiPartBlockIDs.SetSize(total, -1, true) ||
            !m_aiPartNodeBlockIDs.SetSize(total, -1, true))
            return -1;
        // Both lists start with -1, so a part whose block is missing answers -1 and does not match
        // a real target.
        m_aiPartBlockIDs.Fill(-1);
        m_aiPartNodeBlockIDs.Fill(-1);
        for (int p = 0; p < total; ++p)
        {
            if (p < numIFS)
            {
                const XJFIndexedFaceSetBlock* b = dynamic_cast<const XJFIndexedFaceSetBlock*>(
                    m_pParser->FindBlock(XJF_BLOCK_INDEXEDFACESET, step->m_ifsBlockIDs[p]));
                if (b)
                {
                    m_aiPartBlockIDs[p] = b->GetID();
                    m_aiPartNodeBlockIDs[p] = b->GetNodeBlockID();
                }
            }
            else
            {
                const XJFElementBlock* b = dynamic_cast<const XJFElementBlock*>(
                    m_pParser->FindBlock(XJF_BLOCK_ELEMENTS, step->m_elementBlockIDs[p - numIFS]));
                if (b)
                {
                    m_aiPartBlockIDs[p] = b->GetID();
                    m_aiPartNodeBlockIDs[p] = b->GetNodeBlockID();
                }
            }
        }
        // Set last, when both lists are complete. Two states with the same geometry then share
        // them.
        m_iPartListGeometryID = geometryID;
    }
    const XJIntArray& list = selector == 1 ? m_aiPartNodeBlockIDs : m_aiPartBlockIDs;
    // An index outside the list, including the -1 of a part that was not found, answers -1.
    return partIndex >= 0 && partIndex < list.GetNumItems() ? list[partIndex] : -1;
}

// ---------------------------------------------------------------------------
// Results

bool XJDataXJFInterface::GetScalar(const XJFEMResultSpec& spec, XJDataScalarResult* result,
                                   XJProgress* progress)
{
    return GetStepResults(spec, false, result, progress);
}

bool XJDataXJFInterface::GetVector(const XJFEMResultSpec& spec, XJDataVectorResult* result,
                                   XJProgress* progress)
{
    return GetStepResults(spec, true, result, progress);
}

// One path for scalars and vectors. The result is passed without a type, so it must be an
// XJDataVectorResult when the flag is true and an XJDataScalarResult when it is false; the cast
// below has no other check.
bool XJDataXJFInterface::GetStepResults(const XJFEMResultSpec& spec, bool vector, void* result,
                                        XJProgress* progress)
{
    const char* const kLoc =
        vector ? "XJDataXJFInterface::GetVector" : "XJDataXJFInterface::GetScalar";
    XJDataFEMGeometry* geometry = spec.GetGeometry();
    if (!result || !geometry)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData);
    const int stepIndex = GetStepIndexOfState(spec.m_iStateID);
    // The static cast is sound because both searches answer only blocks that have passed a
    // dynamic_cast to their own type.
    XJFCorvexResultStepBlock* block = static_cast<XJFCorvexResultStepBlock*>(
        vector ? FindVectorBlock(spec.m_iResultID, spec.m_iResultSectionID)
               : FindScalarBlock(spec.m_iResultID, spec.m_iResultSectionID));
    if (!block)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJFBlockNotFound);
    if (!LoadBlock(block, kLoc))
        return false;
    XJDataScalarResult* scalar = vector ? nullptr : static_cast<XJDataScalarResult*>(result);
    XJDataVectorResult* vectors = vector ? static_cast<XJDataVectorResult*>(result) : nullptr;
    const int numParts = geometry->GetNumParts();
    if (numParts > 0)
    {
        // Putting the last entry back at its own place brings the list to one entry per part
        // without losing a result that is already there.
        const bool sized =
            scalar ? scalar->SetPartResult(numParts - 1, scalar->GetPartResult(numParts - 1))
                   : vectors->SetPartResult(numParts - 1, vectors->GetPartResult(numParts - 1));
        if (!sized)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    }
    XJProgress::MessageText(progress,
                            vector ? "Getting Vector Result..." : "Getting Scalar Result...");
    // A state without a step skips the search. No step in force means no result blocks, and the
    // method succeeds without having written a value.
    const int step = stepIndex >= 0 ? block->GetStepIndexForState(stepIndex) : -1;
    const XJFResultStep* resultStep =
        step >= 0 && step < block->GetNumSteps() ? block->GetStep(step) : nullptr;
    const int count = resultStep ? resultStep->m_resultBlockIDs.GetNumItems() : 0;
    for (int i = 0; i < count; ++i)
    {
        XJProgress::SetPercent(progress, i * 100 / count);
        const int id = resultStep->m_resultBlockIDs[i];
        XJFResultBlock* data =
            dynamic_cast<XJFResultBlock*>(m_pParser->FindBlock(XJF_BLOCK_RESULTS, id));
        if (!data)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF,
                            vector ? "Could not find *RESULTS block with ID #%d. Referenced by "
                                     "*CORVEXVECTOR block with ID #%d"
                                   : "Could not find *RESULTS block with ID #%d. Referenced by "
                                     "*CORVEXSCALAR block with ID #%d",
                            id, block->GetID());
        if (!LoadBlock(data, kLoc))
            return false;
        // Several result blocks may feed one request, usually one per part or per node block. Each
        // is applied to whichever parts its target matches.
        const bool applied = scalar ? ApplyScalarResultBlock(geometry, data, scalar)
                                    : ApplyVectorResultBlock(geometry, data, vectors);
        // Cleared whether the block was applied or not, and before the next one is loaded, so that
        // a result spread over many blocks does not hold them all in memory.
        data->ClearData();
        if (!applied)
            return PushError(XJ_ERROR_LOCATION(kLoc), kErrXJF,
                             vector ? "Error applying vector results from XJF file."
                                    : "Error applying scalar results from XJF file.");
    }
    XJProgress::SetPercent(progress, 100);
    return true;
}

namespace XJFInterfaceImpl
{
// One rule puts the values of a *RESULTS block on a part's items, for
// scalars (T float) and vectors alike: per element by element ID when both
// carry IDs, per node by node ID or else by the node's source index, and
// otherwise by position. Every lookup goes into the whole block, so an item
// whose value lies anywhere in it finds it; out has room for `room` items.
template <class T>
void CopyResultValuesToPart(XJFResultBlock& block, const XJDataFEMPart& part, int code,
                            const T* values, int numValues, T* out, int room)
{
    // Items for which no value is found are left untouched, so the caller must have put a default
    // into the output first. When IDs repeat or blocks overlap, the last value written stays.
    const bool blockIDs = block.HasIDs();
    if (code == 1)
    {
        const XJDataFEMElements* elements = part.GetElements();
        if (blockIDs && elements && elements->GetElementIDArray())
        {
            for (int e = 0; e < room; ++e)
            {
                // The answer is a position in the whole block, so it is checked against the number
                // of values and not against the size of the part.
                const int k = block.GetResultIndex(elements->GetElementID(e));
                if (k >= 0 && k < numValues)
                    out[e] = values[k];
            }
            return;
        }
    }
    else if (code == 0)
    {
        // Nodes of a part are compacted, so their own position says nothing about the block.
        // Without IDs the source index leads back: with source indices 1 and 4 the part's two
        // nodes get values 1 and 4 of the block.
        const XJNodes* nodes = part.GetNodes();
        if (blockIDs && nodes && nodes->HasIDs())
        {
            for (int j = 0; j < room; ++j)
            {
                const int k = block.GetResultIndex(nodes->GetID(j));
                if (k >= 0 && k < numValues)
                    out[j] = values[k];
            }
        }
        else if (nodes && nodes->HasSourceIndices())
        {
            for (int j = 0; j < room; ++j)
            {
                const int k = nodes->GetSourceIndex(j);
                if (k >= 0 && k < numValues)
                    out[j] = values[k];
            }
        }
        // Nodes with neither IDs nor source indices get no value. Copying by position would give
        // them the values of other nodes, so this branch does not fall through.
        return;
    }
    // Reached by the element mapping without a shared set of IDs and by the mappings that go by
    // position. The smaller of the two counts protects both arrays.
    const int n = std::min(room, numValues);
    for (int k = 0; k < n; ++k)
        out[k] = values[k];
}

// A scalar given by a vector is its length.
float VectorLength(const XJVector& v)
{
    // For example (3, 4, 0) gives 5. QueryValues uses the same function, so that a query answers
    // what the scalar result shows.
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
} // namespace XJFInterfaceImpl

bool XJDataXJFInterface::ApplyScalarResultBlock(XJDataFEMGeometry* geometry, XJFBlock* rawBlock,
                                                XJDataScalarResult* result)
{
    const char* const kLoc = "XJDataXJFInterface::ApplyScalarResultBlock";
    // The caller passes a general block. A block of another kind is an inconsistency, not an empty
    // result.
    XJFResultBlock* block = dynamic_cast<XJFResultBlock*>(rawBlock);
    if (!block)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData);
    const int code = block->GetMapping();
    const int target = block->GetMapToBlockID(-1);
    // A dimension-3 block gives its vector lengths, one per vector of the
    // block, made when the first part matches.
    XJFloatArray lengths;
    // The lengths are the same for each part, so they are computed once for the first match and
    // reused; a block that matches no part costs nothing.
    bool lengthsMade = false;
    for (int p = 0; p < geometry->GetNumParts(); ++p)
    {
        XJDataFEMPart* part = geometry->GetPart(p);
        if (!part)
            continue;
        bool matches = false;
        const int items = XJFInterfaceImpl::PartItemCount(part, code, target, &matches);
        if (!matches)
            continue;
        const float* values = nullptr;
        int numValues = 0;
        // Dimension 1 is used as it stands and dimension 3 through its lengths. A block of another
        // dimension leaves the pointer null, and the part is skipped without an error.
        if (block->GetDimension() == 1)
        {
            values = block->GetValues().GetData();
            numValues = block->GetValues().GetNumItems();
        }
        else if (block->GetDimension() == 3 && block->GetVectors().GetNumItems() > 0)
        {
            const int numVectors = block->GetVectors().GetNumItems();
            if (!lengthsMade)
            {
                if (!lengths.SetSize(numVectors, -1, true))
                    return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
                const XJVector* v = block->GetVectors().GetData();
                for (int k = 0; k < numVectors; ++k)
                    lengths[k] = XJFInterfaceImpl::VectorLength(v[k]);
                lengthsMade = true;
            }
            values = lengths.GetData();
            numValues = numVectors;
        }
        if (!values || numValues == 0)
            continue;
        // Only scalars refuse IDs on the positional mappings; a vector step
        // copies the same block by position.
        if (code != 0 && code != 1 && block->HasIDs())
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData,
                            "ID mapped results not supported for %s mapping (*RESULTS block %d)",
                            XJFInterfaceImpl::MappingName(code), target);
        // An entry that exists already is reused, since an earlier block of the same step may have
        // filled part of it.
        XJDataPartScalarResult* partResult = result->GetPartResult(p);
        if (!partResult)
        {
            partResult = new (std::nothrow) XJDataPartScalarResult();
            if (!partResult || !result->SetPartResult(p, partResult))
            {
                // Reached with a null pointer if the allocation failed, or with an object the
                // result refused and nobody owns.
                XJFInterfaceImpl::DeleteUnowned(partResult);
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
            }
        }
        // Resized only when the count differs. A second block for the same part would otherwise
        // wipe the values that the first one wrote.
        if (partResult->GetNumResults() != items && !partResult->SetNumResults(items, true))
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        XJFInterfaceImpl::CopyResultValuesToPart(*block, *part, code, values, numValues,
                                                 partResult->GetValues()->GetData(), items);
        partResult->SetMapping(static_cast<XJResultMapping>(XJFMappingToResultMapping(code)));
    }
    return true;
}

bool XJDataXJFInterface::ApplyVectorResultBlock(XJDataFEMGeometry* geometry, XJFBlock* rawBlock,
                                                XJDataVectorResult* result)
{
    const char* const kLoc = "XJDataXJFInterface::ApplyVectorResultBlock";
    XJFResultBlock* block = dynamic_cast<XJFResultBlock*>(rawBlock);
    if (!block)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData);
    // A block that holds no vectors has nothing to give to a vector result. That is success, so
    // the other blocks of the step are still applied.
    if (block->GetDimension() != 3 || block->GetVectors().GetNumItems() < 1)
        return true;
    const int code = block->GetMapping();
    const int target = block->GetMapToBlockID(-1);
    const XJVector* vectors = block->GetVectors().GetData();
    const int numVectors = block->GetVectors().GetNumItems();
    for (int p = 0; p < geometry->GetNumParts(); ++p)
    {
        XJDataFEMPart* part = geometry->GetPart(p);
        if (!part)
            continue;
        bool matches = false;
        const int items = XJFInterfaceImpl::PartItemCount(part, code, target, &matches);
        if (!matches)
            continue;
        XJDataPartVectorResult* partResult = result->GetPartResult(p);
        if (!partResult)
        {
            partResult = new (std::nothrow) XJDataPartVectorResult();
            if (!partResult || !result->SetPartResult(p, partResult))
            {
                XJFInterfaceImpl::DeleteUnowned(partResult);
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
            }
        }
        // The vectors are made once, at the first block that matches the part; later blocks write
        // into the same array. A part without items gets an entry but no array.
        if (!partResult->GetVectors() && items > 0 && !partResult->SetNumVectors(items, true))
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        XJVectorArray* outArray = partResult->GetVectors();
        // An existing list keeps its length; nothing is written past it.
        const int room = outArray ? std::min(items, outArray->GetNumItems()) : 0;
        if (room > 0)
            XJFInterfaceImpl::CopyResultValuesToPart(*block, *part, code, vectors, numVectors,
                                                     outArray->GetData(), room);
        // The mapping is set even when nothing was copied, so the entry says what its values
        // belong to.
        partResult->SetMapping(static_cast<XJResultMapping>(XJFMappingToResultMapping(code)));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Element results at positions

bool XJDataXJFInterface::GetElementResult(const XJFEMResultSpec& spec, XJDataElementResult* result,
                                          XJProgress* progress)
{
    const char* const kLoc = "XJDataXJFInterface::GetElementResult";
    XJDataFEMGeometry* geometry = spec.GetGeometry();
    if (!result || !geometry)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData);
    const int stepIndex = GetStepIndexOfState(spec.m_iStateID);
    XJFCorvexPositionResultBlock* block =
        static_cast<XJFCorvexPositionResultBlock*>(FindPositionResultBlock(spec.m_iResultID));
    if (!block)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJFBlockNotFound);
    if (!LoadBlock(block, kLoc))
        return false;
    const int numParts = geometry->GetNumParts();
    // The list is brought to exactly one entry per part: entries left from a geometry with more
    // parts are removed, and a shorter list is extended by setting its last entry to null.
    if (result->GetNumParts() > numParts)
        result->RemovePartResults(numParts);
    else if (result->GetNumParts() < numParts && !result->SetPartResult(numParts - 1, nullptr))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    XJProgress::MessageText(progress, "Getting element result...");
    // The step index goes straight to the block, unlike in GetStepResults. A negative count is
    // taken as 0, which also keeps the progress division from being reached with it.
    const int count = stepIndex >= 0 ? std::max(block->GetNumResultBlocks(stepIndex), 0) : 0;
    for (int i = 0; i < count; ++i)
    {
        XJProgress::SetPercent(progress, i * 100 / count);
        const int id = block->GetResultBlockID(stepIndex, i);
        XJFBlock* data = m_pParser->FindBlock(XJF_BLOCK_POSITIONRESULTS, id);
        if (!data)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF,
                            "Could not find *POSITIONRESULTS block with ID #%d. Referenced by "
                            "*CORVEXPOSITIONRESULT block with ID #%d",
                            id, block->GetID());
        if (!LoadBlock(data, kLoc))
            return false;
        const bool applied = ApplyElementResultBlock(geometry, data, result);
        // The entries have been copied into the result, so the block's data can go before the next
        // one is read.
        data->ClearData();
        if (!applied)
            return PushError(XJ_ERROR_LOCATION(kLoc), kErrXJF,
                             "Error applying element results from XJF file.");
    }
    XJProgress::SetPercent(progress, 100);
    return true;
}

bool XJDataXJFInterface::ApplyElementResultBlock(XJDataFEMGeometry* geometry, XJFBlock* rawBlock,
                                                 XJDataElementResult* result)
{
    const char* const kLoc = "XJDataXJFInterface::ApplyElementResultBlock";
    XJFPositionResultBlock* block = dynamic_cast<XJFPositionResultBlock*>(rawBlock);
    if (!block)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData);
    // A block that names no element block belongs to no part and is skipped without an error.
    const int target = block->GetElementBlockID();
    if (target < 0)
        return true;
    const bool oneD = block->GetDimension() == 1;
    const XJIntArray& refs = block->GetElementIDs();
    const XJVectorArray& positions = block->GetPositions();
    const XJFloatArray& values = block->GetScalarValues();
    const XJVectorArray& vectors = block->GetVectorValues();
    const XJIntArray& kinds = block->GetArrowTypes();
    // Every per-item list must reach an entry before the entry is used.
    int numEntries = std::min(refs.GetNumItems(), positions.GetNumItems());
    numEntries = std::min(numEntries, oneD ? values.GetNumItems() : vectors.GetNumItems());
    const unsigned char* color = block->GetVectorColor();
    std::vector<std::pair<int, int>> byID;
    for (int p = 0; p < geometry->GetNumParts(); ++p)
    {
        XJDataFEMPart* part = geometry->GetPart(p);
        if (!part || part->GetElementBlockID() != target)
            continue;
        XJDataPartElementResult* partResult =
            p < result->GetNumParts() ? result->GetPartResult(p) : nullptr;
        if (!partResult)
        {
            partResult = new (std::nothrow) XJDataPartElementResult();
            if (!partResult || !result->SetPartResult(p, partResult))
            {
                XJFInterfaceImpl::DeleteUnowned(partResult);
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
            }
            // Colour and scale belong to the part's entry and are set when it is made. A later
            // block for the same part adds items but does not change them.
            partResult->SetVectorColor(XJColor(color[0], color[1], color[2]));
            partResult->SetScaleFactor(block->GetScalingFactor());
        }
        const int numElements = part->GetNumElements();
        if (!(oneD ? partResult->Resize1DItems(numElements)
                   : partResult->Resize3DItems(numElements)))
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        const XJDataFEMElements* elements = part->GetElements();
        const XJIntArray* ids = elements ? elements->GetElementIDArray() : nullptr;
        // The block names its elements by ID, so without an ID list on the part there is no way to
        // place the entries; the part keeps its empty items.
        if (!ids)
            continue;
        // Sorted (ID, element) pairs: the lowest element wins for an ID
        // given twice, as a walk in element order would find it.
        const int numIDs = std::min(ids->GetNumItems(), numElements);
        try
        {
            // The buffer is reused from part to part. It is resized and then written completely,
            // so nothing of the previous part remains in it.
            byID.resize(static_cast<size_t>(numIDs));
        }
        catch (const std::bad_alloc&)
        {
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        }
        for (int e = 0; e < numIDs; ++e)
            byID[static_cast<size_t>(e)] = std::make_pair((*ids)[e], e);
        std::sort(byID.begin(), byID.end());
        for (int k = 0; k < numEntries; ++k)
        {
            // INT_MIN makes the search stop at the first pair of an ID. Element IDs 7, 3, 7 sort
            // to (3, 1), (7, 0), (7, 2), so a reference to 7 finds element 0.
            const auto found =
                std::lower_bound(byID.begin(), byID.end(), std::make_pair(refs[k], INT_MIN));
            // An ID that the part does not have is skipped; the remaining entries still count.
            if (found == byID.end() || found->first != refs[k])
                continue;
            const int e = found->second;
            if (oneD)
            {
                // An element may have entries at several positions, for instance along a beam. The
                // item is made at the first and the others are added to it.
                XJDataElementResult1D* item = partResult->Get1DItem(e);
                if (!item)
                {
                    item = new (std::nothrow) XJDataElementResult1D();
                    if (!item || !partResult->Set1DItem(e, item))
                    {
                        delete item;
                        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
                    }
                }
                if (!item->Add(positions[k], values[k]))
                    return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
                item->SetLocalPositions(!block->IsGlobalPositions());
            }
            else
            {
                XJDataElementResult3D* item = partResult->Get3DItem(e);
                if (!item)
                {
                    item = new (std::nothrow) XJDataElementResult3D();
                    if (!item || !partResult->Set3DItem(e, item))
                    {
                        delete item;
                        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
                    }
                }
                // The arrow list may be shorter than the entries and was left out of the common
                // count on purpose: entries past its end get the normal arrow instead of being
                // dropped.
                const int kind = k < kinds.GetNumItems() ? kinds[k] : XJF_ARROW_NORMAL;
                if (!item->Add(positions[k], vectors[k], kind))
                    return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
                item->SetLocalPositions(!block->IsGlobalPositions());
                item->SetLocalVectors(!block->IsGlobalResults());
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Displacements

bool XJDataXJFInterface::ApplyDisplacementResultBlock(XJDataFEMGeometry* geometry,
                                                      XJFBlock* rawBlock,
                                                      XJDataDisplacements* displacements,
                                                      bool relative)
{
    const char* const kLoc = "XJDataXJFInterface::ApplyDisplacementResultBlock";
    XJFResultBlock* block = dynamic_cast<XJFResultBlock*>(rawBlock);
    if (!block)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData);
    // Only one vector per node can move a geometry. Other blocks are passed over as success, so
    // they do not stop the rest of the step.
    if (block->GetMapping() != XJF_MAP_PER_NODE || block->GetDimension() != 3 ||
        block->GetVectors().GetNumItems() < 1)
        return true;
    const int target = block->GetMapToBlockID(-1);
    const XJVector* vectors = block->GetVectors().GetData();
    const int numVectors = block->GetVectors().GetNumItems();
    const bool blockIDs = block->HasIDs();
    for (int p = 0; p < geometry->GetNumParts(); ++p)
    {
        XJDataFEMPart* part = geometry->GetPart(p);
        const XJNodes* partNodes = part ? part->GetNodes() : nullptr;
        if (!partNodes || part->GetNodeBlockID() != target)
            continue;
        XJDataPartDisplacements* partDisp = displacements->GetPartDisplacements(p);
        if (!partDisp)
        {
            partDisp = new (std::nothrow) XJDataPartDisplacements();
            if (!partDisp || !displacements->SetPartDisplacements(p, partDisp))
            {
                XJFInterfaceImpl::DeleteUnowned(partDisp);
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
            }
        }
        // The copy starts with the undisplaced coordinates, so a node for which the block has no
        // vector stays where it is.
        XJNodes* moved = XJNodes::Create(false, false);
        if (!moved || !moved->CopyCoordinates(*partNodes->GetCoordinateArray()))
        {
            XJFInterfaceImpl::DeleteUnowned(moved);
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        }
        // Every node of the part looks into the whole block, by ID or by
        // source index, so a block holding only the later nodes still moves
        // them; the node's position in the part says nothing about the block.
        const int numNodes = partNodes->GetNumNodes();
        // IDs are used only when both sides have them. Otherwise the source index gives the node's
        // place in the node block, which is also its place in the result block.
        const bool byID = blockIDs && partNodes->HasIDs();
        XJVector* out = moved->GetCoordinates();
        const XJVector* in = partNodes->GetCoordinates();
        for (int j = 0; j < numNodes; ++j)
        {
            const int k =
                byID ? block->GetResultIndex(partNodes->GetID(j)) : partNodes->GetSourceIndex(j);
            if (k < 0 || k >= numVectors)
                continue;
            // For a node at (1, 0, 0) and a vector (0.5, 0, 0), a relative displacement gives
            // (1.5, 0, 0). An absolute one is the new position itself, (0.5, 0, 0).
            out[j] = relative ? XJVector(in[j].x + vectors[k].x, in[j].y + vectors[k].y,
                                         in[j].z + vectors[k].z)
                              : vectors[k];
        }
        // The part's displacement entry takes the moved nodes over; until here they belong to this
        // method.
        partDisp->SetNodes(moved);
    }
    return true;
}

bool XJDataXJFInterface::CreateDisplacementFromVector(const XJFEMResultSpec& spec,
                                                      XJDataDisplacements* displacements,
                                                      XJProgress* progress)
{
    const char* const kLoc = "XJDataXJFInterface::CreateDisplacementFromVector";
    XJDataFEMGeometry* geometry = spec.GetGeometry();
    if (!geometry)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData);
    // The displacement lists per-node vector blocks under their block ID.
    XJFEMResultSpec vectorSpec(spec);
    // The request is copied above because its ID has to be translated: it is a block ID here,
    // while GetVector wants a result ID and a section. If no block has the ID, the request goes on
    // unchanged and GetVector decides.
    XJFCorvexVectorBlock* source = dynamic_cast<XJFCorvexVectorBlock*>(
        m_pParser->FindBlock(XJF_BLOCK_CORVEXVECTOR, spec.m_iResultID));
    if (source)
    {
        vectorSpec.m_iResultID = source->GetResultID();
        vectorSpec.m_iResultSectionID = source->GetSectionID();
    }
    // The reference holder frees the temporary vector result on each way out of the method.
    const XJRef<XJDataVectorResult> vectors(new (std::nothrow) XJDataVectorResult());
    if (!vectors)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    if (!GetVector(vectorSpec, vectors.Get(), progress))
        return false;
    const int numParts = vectors->GetNumParts();
    if (!displacements->SetNumParts(numParts))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    displacements->SetID(spec.m_iResultID);
    XJProgress::MessageText(progress, "Getting Displacement Result...");
    bool ok = true;
    for (int p = 0; p < numParts && ok; ++p)
    {
        XJProgress::SetPercent(progress, p * 100 / numParts);
        // An entry is made for each part before the vectors are checked. A part without vectors or
        // nodes keeps an entry without moved nodes.
        XJDataPartDisplacements* partDisp = new (std::nothrow) XJDataPartDisplacements();
        if (!partDisp || !displacements->SetPartDisplacements(p, partDisp))
        {
            XJFInterfaceImpl::DeleteUnowned(partDisp);
            ok = SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
            break;
        }
        const XJDataPartVectorResult* partVectors = vectors->GetPartResult(p);
        const XJDataFEMPart* part = p < geometry->GetNumParts() ? geometry->GetPart(p) : nullptr;
        const XJNodes* partNodes = part ? part->GetNodes() : nullptr;
        if (!partVectors || !partNodes)
            continue;
        XJNodes* moved = XJNodes::Create(false, false);
        // The new nodes begin as a copy of the part's coordinates, and the vectors are added on
        // top. This path treats the vectors as relative.
        if (!moved || !moved->CopyCoordinates(*partNodes->GetCoordinateArray()))
        {
            XJFInterfaceImpl::DeleteUnowned(moved);
            ok = SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
            break;
        }
        // Vector result and part should have the same number of nodes; the smaller count keeps
        // both arrays in bounds when they do not.
        const int n = std::min(partNodes->GetNumNodes(), partVectors->GetNumVectors());
        XJVector* out = moved->GetCoordinates();
        // Null when the part has a vector entry without an array. The loop below then does not
        // run, and the coordinates stay as copied.
        const XJVector* v =
            partVectors->GetVectors() ? partVectors->GetVectors()->GetData() : nullptr;
        // Nodes the vector result left undefined keep their position rather
        // than move to infinity.
        for (int j = 0; j < n && v; ++j)
            if (v[j].x <= 2.99e38f && v[j].y <= 2.99e38f && v[j].z <= 2.99e38f)
                out[j] = XJVector(out[j].x + v[j].x, out[j].y + v[j].y, out[j].z + v[j].z);
        partDisp->SetNodes(moved);
    }
    if (ok)
        XJProgress::SetPercent(progress, 100);
    return ok;
}

bool XJDataXJFInterface::GetDisplacement(const XJFEMResultSpec& spec,
                                         XJDataDisplacements* displacements, XJProgress* progress)
{
    const char* const kLoc = "XJDataXJFInterface::GetDisplacement";
    if (!displacements || !spec.GetGeometry())
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData);
    // The same test as in GetDisplacementInfo. Without displacement blocks the requested ID is the
    // block ID of a vector result and takes the other path.
    const int numBlocks = m_pParser->GetNumBlocks(XJF_BLOCK_CORVEXDISPLACEMENT);
    if (numBlocks == 0)
        return CreateDisplacementFromVector(spec, displacements, progress);
    const int stepIndex = GetStepIndexOfState(spec.m_iStateID);
    displacements->SetID(spec.m_iResultID);
    XJFCorvexDisplacementBlock* block = nullptr;
    // The search ends at the first block with the result ID.
    for (int b = 0; b < numBlocks && !block; ++b)
    {
        XJFCorvexDisplacementBlock* candidate = dynamic_cast<XJFCorvexDisplacementBlock*>(
            m_pParser->GetBlock(XJF_BLOCK_CORVEXDISPLACEMENT, b));
        if (candidate && candidate->GetResultID() == spec.m_iResultID)
            block = candidate;
    }
    if (!block)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJFBlockNotFound);
    if (!LoadBlock(block, kLoc))
        return false;
    XJDataFEMGeometry* geometry = spec.GetGeometry();
    if (!displacements->SetNumParts(geometry->GetNumParts()))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    XJProgress::MessageText(progress, "Getting Displacement Result...");
    // As with scalars and vectors, a state without a step in force gives no blocks and an answer
    // without moved nodes, which is a success.
    const int step = stepIndex >= 0 ? block->GetStepIndexForState(stepIndex) : -1;
    const XJFResultStep* resultStep =
        step >= 0 && step < block->GetNumSteps() ? block->GetStep(step) : nullptr;
    const int count = resultStep ? resultStep->m_resultBlockIDs.GetNumItems() : 0;
    for (int i = 0; i < count; ++i)
    {
        XJProgress::SetPercent(progress, i * 100 / count);
        const int id = resultStep->m_resultBlockIDs[i];
        XJFResultBlock* data =
            dynamic_cast<XJFResultBlock*>(m_pParser->FindBlock(XJF_BLOCK_RESULTS, id));
        if (!data)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF,
                            "Could not find *RESULTS block with ID #%d. Referenced by "
                            "*CORVEXDISPLACEMENT block with ID #%d",
                            id, block->GetID());
        if (!LoadBlock(data, kLoc))
            return false;
        // Whether the vectors are offsets or final positions is a property of the displacement
        // block, so it is passed along to the value blocks, which do not know it.
        const bool applied =
            ApplyDisplacementResultBlock(geometry, data, displacements, block->IsRelative());
        data->ClearData();
        if (!applied)
            return PushError(XJ_ERROR_LOCATION(kLoc), kErrXJF,
                             "Error applying displacement results from XJF file.");
    }
    XJProgress::SetPercent(progress, 100);
    return true;
}

// ---------------------------------------------------------------------------
// Visibility

bool XJDataXJFInterface::GetVisibility(const XJFEMResultSpec& spec, XJDataVisibilityResult* result,
                                       XJProgress* progress)
{
    const char* const kLoc = "XJDataXJFInterface::GetVisibility";
    XJDataFEMGeometry* geometry = spec.GetGeometry();
    if (!result || !geometry)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData);
    const int stepIndex = GetStepIndexOfState(spec.m_iStateID);
    // The ID is the block ID that GetVisibilityResultInfo listed, so the block is found directly
    // and not by a search over result IDs.
    XJFCorvexVisibilityBlock* block = dynamic_cast<XJFCorvexVisibilityBlock*>(
        m_pParser->FindBlock(XJF_BLOCK_CORVEXVISIBILITY, spec.m_iResultID));
    if (!block)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJFBlockNotFound);
    // The block's own error says why it could not be read; the parser may
    // hold none.
    if (!LoadBlock(block, kLoc))
        return false;
    const int count = stepIndex >= 0 ? std::max(block->GetNumResultBlocks(stepIndex), 0) : 0;
    // A setting of 1 means that elements are visible unless a value says otherwise; another
    // setting means that they are hidden unless a value says otherwise.
    const bool defaultVisible = block->GetDefaultVisible() == 1;
    const int numParts = geometry->GetNumParts();
    if (!result->SetNumParts(numParts))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    XJProgress::MessageText(progress, "Getting Visibility Result...");
    // What a failure leaves: no part results at all rather than half a state.
    const auto fail = [&]()
    {
        // The caller has set the error already. Emptying the list also drops the parts that were
        // finished before the failure.
        XJProgress::SetPercent(progress, 100);
        result->SetNumParts(0);
        return false;
    };
    for (int j = 0; j < count; ++j)
    {
        const int id = block->GetResultBlockID(stepIndex, j);
        XJFResultBlock* data =
            dynamic_cast<XJFResultBlock*>(m_pParser->FindBlock(XJF_BLOCK_RESULTS, id));
        if (!data)
        {
            SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF,
                     "Could not find *RESULTS block with ID #%d. Referenced by *CORVEXVISIBILITY "
                     "block with ID #%d",
                     id, block->GetID());
            return fail();
        }
        if (!LoadBlock(data, kLoc))
            return fail();
        // Only values per element can show or hide elements. Another mapping turns the target into
        // -1, and the test below passes the block over.
        const int target =
            data->GetMapping() == XJF_MAP_PER_ELEMENT ? data->GetMapToBlockID(-1) : -1;
        if (data->GetDimension() == 1 && target >= 0)
        {
            const XJFloatArray& values = data->GetValues();
            const int numValues = values.GetNumItems();
            const bool blockIDs = data->HasIDs();
            for (int k = 0; k < numParts; ++k)
            {
                XJDataFEMPart* part = geometry->GetPart(k);
                if (!part || part->GetElementBlockID() != target)
                    continue;
                const int numElements = part->GetNumElements();
                const XJDataFEMElements* elements = part->GetElements();
                // Both sides need IDs to be matched by ID; otherwise value e belongs to element e.
                const bool byID = blockIDs && elements && elements->GetElementIDArray();
                // A sizing failure is an allocation failure too, and says so.
                std::unique_ptr<XJUbyteArray> flags(new (std::nothrow) XJUbyteArray);
                if (!flags || (numElements > 0 && !flags->SetSize(numElements, -1, true)))
                {
                    SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
                    return fail();
                }
                uint8_t* out = flags->GetData();
                for (int e = 0; e < numElements; ++e)
                {
                    // The default is written before the lookup, so elements without a value have
                    // it. Since each block starts from the default again, the last block for a
                    // part decides its flags.
                    out[e] = defaultVisible ? 1 : 0;
                    const int v = byID ? data->GetResultIndex(elements->GetElementID(e)) : e;
                    // Above 0.5 turns the default round.
                    if (v >= 0 && v < numValues && values[v] > 0.5f)
                        out[e] = defaultVisible ? 0 : 1;
                }
                XJDataPartVisibilityResult* partResult = result->GetPartResult(k);
                if (!partResult)
                {
                    partResult = new (std::nothrow) XJDataPartVisibilityResult();
                    if (!partResult || !result->SetPartResult(k, partResult))
                    {
                        XJFInterfaceImpl::DeleteUnowned(partResult);
                        SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
                        return fail();
                    }
                }
                // The array changes hands here; the smart pointer covered the failures before this
                // point.
                partResult->SetVisibilityArray(flags.release());
            }
        }
        data->ClearData();
        XJProgress::SetStep(progress, j + 1, count);
    }
    // The ID is set only on success, after all blocks have been applied.
    result->SetID(spec.m_iResultID);
    XJProgress::SetPercent(progress, 100);
    return true;
}

// ---------------------------------------------------------------------------
// Transformations

namespace XJFInterfaceImpl
{
// A file matrix has element (r, c) at 4r + c for row vectors, translation in
// row 3; XJMatrix4 keeps column vectors column by column. The transpose of
// the one is the other, so the 16 values carry over in the same order.
inline XJMatrix4 MatrixFromFile(const float* values)
{
    // Check with the translation: in the file it is row 3, so its first value is at 4 * 3 + 0 =
    // 12. With column vectors stored column by column it is column 3, row 0, which is again 12. No
    // reordering is therefore needed.
    XJMatrix4 m;
    m.SetFromArray(values);
    return m;
}

inline XJMatrix4 IdentityMatrix()
{
    XJMatrix4 m;
    m.SetIdentity();
    return m;
}
} // namespace XJFInterfaceImpl

bool XJDataXJFInterface::GetTransformations(const XJFEMResultSpec& spec,
                                            XJDataTransformations* result, XJProgress*)
{
    const char* const kLoc = "XJDataXJFInterface::GetTransformations()";
    XJDataFEMGeometry* geometry = spec.GetGeometry();
    if (!result || !geometry)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData);
    // The older blocks are looked up by block ID before the newer ones are searched by result ID.
    // If one number fits both, the older block answers.
    if (XJFTransformationBlock* old = dynamic_cast<XJFTransformationBlock*>(
            m_pParser->FindBlock(XJF_BLOCK_TRANSFORMATIONS, spec.m_iResultID)))
        return GetOldTransformations(old, spec.m_iStateID, spec.m_iResultID, geometry, result);
    const int n = m_pParser->GetNumBlocks(XJF_BLOCK_CORVEXTRANSFORMATION);
    for (int b = 0; b < n; ++b)
    {
        XJFCorvexTransformationBlock* block = dynamic_cast<XJFCorvexTransformationBlock*>(
            m_pParser->GetBlock(XJF_BLOCK_CORVEXTRANSFORMATION, b));
        if (block && block->GetResultID() == spec.m_iResultID)
            return GetCorvexTransformations(block, spec.m_iStateID, spec.m_iResultID, geometry,
                                            result);
    }
    return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJFBlockNotFound);
}

bool XJDataXJFInterface::GetCorvexTransformations(XJFCorvexTransformationBlock* block, int stateID,
                                                  int resultID, XJDataFEMGeometry* geometry,
                                                  XJDataTransformations* result)
{
    const char* const kLoc = "XJDataXJFInterface::GetCorvexTransformations";
    if (!LoadBlock(block, kLoc))
        return false;
    const int stepIndex = GetStepIndexOfState(stateID);
    const int numParts = geometry->GetNumParts();
    if (!result->SetNumMatrices(numParts))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    // Each part starts with the identity, so a part that no block names is not moved, and a state
    // without a step gives a complete list of identities.
    const XJMatrix4 identity = XJFInterfaceImpl::IdentityMatrix();
    for (int j = 0; j < numParts; ++j)
        result->SetMatrix(j, identity);
    const int count = stepIndex >= 0 ? std::max(block->GetNumResultBlocks(stepIndex), 0) : 0;
    for (int k = 0; k < count; ++k)
    {
        const int id = block->GetResultBlockID(stepIndex, k);
        XJFTransformationResultBlock* data = dynamic_cast<XJFTransformationResultBlock*>(
            m_pParser->FindBlock(XJF_BLOCK_TRANSFORMATIONRESULT, id));
        if (!data)
            return SetError(
                XJ_ERROR_LOCATION(kLoc), kErrXJF,
                "Could not find *TRANSFORMATIONRESULTS block with ID #%d. Referenced by "
                "*CORVEXTRANSFORMATION block with ID #%d",
                id, block->GetID());
        if (!LoadBlock(data, kLoc))
            return false;
        // A result block without a matrix changes nothing and is not an error.
        if (const float* values = data->GetMatrix())
        {
            const XJMatrix4 matrix = XJFInterfaceImpl::MatrixFromFile(values);
            const int elementBlockID = data->GetElementBlockID();
            const int faceSetBlockID = data->GetIFSBlockID();
            // A block that names neither an element block nor a face set applies to the whole
            // geometry.
            const bool everyPart = elementBlockID == -1 && faceSetBlockID == -1;
            for (int j = 0; j < numParts; ++j)
            {
                const XJDataFEMPart* part = geometry->GetPart(j);
                if (!part)
                    continue;
                const int e = part->GetElementBlockID();
                const int f = part->GetPolygonBlockID();
                // The tests for 0 or more keep a part without such a block, with ID -1, from
                // matching a block that leaves the same ID at -1. If several blocks name a part,
                // the last one wins.
                if (everyPart || (e >= 0 && e == elementBlockID) || (f >= 0 && f == faceSetBlockID))
                    result->SetMatrix(j, matrix);
            }
        }
        data->ClearData();
    }
    result->SetID(resultID);
    return true;
}

bool XJDataXJFInterface::GetOldTransformations(XJFTransformationBlock* block, int step,
                                               int resultID, XJDataFEMGeometry* geometry,
                                               XJDataTransformations* result)
{
    const char* const kLoc = "XJDataXJFInterface::GetOldTransformations";
    if (!LoadBlock(block, kLoc))
        return false;
    const int numParts = geometry->GetNumParts();
    if (!result->SetNumMatrices(numParts))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    // A position outside the block's steps has no entries: every part keeps
    // the identity.
    const XJFTransformationEntryArray* elementEntries = block->GetElementTransformations(step - 1);
    const XJFTransformationEntryArray* faceSetEntries = block->GetIFSTransformations(step - 1);
    const int numElementEntries = elementEntries ? elementEntries->GetNumItems() : 0;
    const int numFaceSetEntries = faceSetEntries ? faceSetEntries->GetNumItems() : 0;
    for (int i = 0; i < numParts; ++i)
    {
        const XJDataFEMPart* part = geometry->GetPart(i);
        if (!part)
            continue;
        const float* values = nullptr;
        // With IDs in the block, entries are matched by the part's own blocks. The loops run to
        // the end, so the last matching entry counts, and a face-set match replaces an element
        // match.
        if (block->IsWithID())
        {
            const int e = part->GetElementBlockID();
            const int f = part->GetPolygonBlockID();
            for (int k = 0; k < numElementEntries && e >= 0; ++k)
                if ((*elementEntries)[k].targetID == e)
                    values = (*elementEntries)[k].matrix;
            for (int k = 0; k < numFaceSetEntries && f >= 0; ++k)
                if ((*faceSetEntries)[k].targetID == f)
                    values = (*faceSetEntries)[k].matrix;
        }
        else if (i < numElementEntries)
            values = (*elementEntries)[i].matrix;
        else if (i - numElementEntries < numFaceSetEntries)
            values = (*faceSetEntries)[i - numElementEntries].matrix;
        // A part the step has no matrix for stays where it is.
        result->SetMatrix(i, values ? XJFInterfaceImpl::MatrixFromFile(values)
                                    : XJFInterfaceImpl::IdentityMatrix());
    }
    result->SetID(resultID);
    return true;
}

// ---------------------------------------------------------------------------
// Sets

bool XJDataXJFInterface::GetSets(const XJFEMSetSpec& spec, XJDataSet* set, XJProgress* progress)
{
    // Collects the items of all lists of a set as pairs of part and element index. Each list names
    // an element block; from it come the geometry, the part and, when the items are IDs, the
    // translation to indices. The geometries must have been made before and be reachable through
    // the request.
    const char* const kLoc = "XJDataXJFInterface::GetSet";
    if (!set)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData);
    XJFCorvexGeometryBlock* geo =
        dynamic_cast<XJFCorvexGeometryBlock*>(m_pParser->FindBlock(XJF_BLOCK_CORVEXGEOMETRY, 1));
    if (!geo)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJFNoGeometryBlock);
    if (!LoadBlock(geo, kLoc))
        return false;
    XJFSetBlock* block = nullptr;
    for (int b = 0; b < m_pParser->GetNumBlocks(XJF_BLOCK_SET) && !block; ++b)
    {
        XJFSetBlock* candidate = dynamic_cast<XJFSetBlock*>(m_pParser->GetBlock(XJF_BLOCK_SET, b));
        if (candidate && candidate->GetSetID() == spec.m_iSetID)
            block = candidate;
    }
    if (!block)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJFBlockNotFound);
    if (!LoadBlock(block, kLoc))
        return false;
    // The item lists count, whatever a stated total says.
    const int numItemBlocks = block->GetNumItemBlocks();
    // A 64-bit sum, because the lists together may hold more than an int can count. The test
    // against INT_MAX that follows would be useless on a sum that had already overflowed.
    int64_t total = 0;
    for (int k = 0; k < numItemBlocks; ++k)
        total += block->GetItemBlock(k)->GetNumItems();
    if (total > INT_MAX)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData);
    set->SetID(block->GetSetID());
    set->SetType(block->GetItemType());
    // The full size is set at once; the items are then filled in by slot number.
    if (!set->SetNumItems(static_cast<int>(total)))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    // An empty set is a valid answer. It is sorted like the others and the progress is closed.
    if (numItemBlocks == 0)
    {
        set->Sort();
        XJProgress::SetStep(progress, 0, 0);
        return true;
    }
    const bool byID = block->GetMapItemIDs();
    const XJString setName = block->GetName();
    // The two work arrays are declared outside the loop so that their memory serves each item list
    // in turn.
    std::vector<std::pair<int, int>> lookup;
    XJIntArray elementIDs;
    int slot = 0;
    for (int k = 0; k < numItemBlocks; ++k)
    {
        XJProgress::SetStep(progress, k, numItemBlocks);
        const XJFSetItemBlock* items = block->GetItemBlock(k);
        const int elementBlockID = items->GetBlockID();
        int geometryID = -1;
        const XJDataFEMPart* part = nullptr;
        XJFElementBlock* elementBlock = nullptr;
        // Only element sets give a part here. An item list of another set type leaves the part
        // null and ends with the error below.
        if (block->GetItemType() == XJFSetBlock::kElementSet)
        {
            geometryID = geo->GetGeometryIDOfElementBlock(elementBlockID);
            const XJDataFEMGeometry* geometry = spec.FindGeometry(geometryID);
            if (!geometry)
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrFEMInterface,
                                "Cannot find FEM geometry from element block (%d)", elementBlockID);
            // The first part that came from the element block is taken. The part index is not
            // needed, since the set stores part IDs.
            for (int p = 0; p < geometry->GetNumParts() && !part; ++p)
            {
                const XJDataFEMPart* candidate = geometry->GetPart(p);
                if (candidate && candidate->GetElementBlockID() == elementBlockID)
                    part = candidate;
            }
            elementBlock = dynamic_cast<XJFElementBlock*>(
                m_pParser->FindBlock(XJF_BLOCK_ELEMENTS, elementBlockID));
            if (!elementBlock)
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJFBlockNotFound,
                                "Set %d refers an Element Block %d that does not exist.",
                                block->GetSetID(), elementBlockID);
            // The block must be read again because GetGeometry cleared its data; the ID list below
            // comes from it.
            if (!LoadBlock(elementBlock, kLoc))
                return false;
        }
        if (!part)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJFBlockNotFound,
                            "The block (%d) specified in the set items block: %d does not exist in "
                            "the geometry with ID: %d",
                            elementBlockID, block->GetID(), geometryID);
        const int partID = part->GetID();
        // The part's own elements count: a part emptied for want of nodes
        // has none, whatever its element block holds.
        const int numElements = part->GetNumElements();
        if (byID)
        {
            // One list over all groups of the block, in element order, so the place of an ID in it
            // is the element index in the part.
            if (!elementBlock->GetCombinedElementIDArray(elementIDs))
                return SetErrorFromObject(XJ_ERROR_LOCATION(kLoc), *elementBlock);
            try
            {
                lookup.resize(static_cast<size_t>(elementIDs.GetNumItems()));
            }
            catch (const std::bad_alloc&)
            {
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrFEMInterface,
                                "Error sorting element indices");
            }
            // Pairs of ID and index, sorted, make each item a binary search instead of a walk over
            // all elements.
            for (int e = 0; e < elementIDs.GetNumItems(); ++e)
                lookup[static_cast<size_t>(e)] = std::make_pair(elementIDs[e], e);
            std::sort(lookup.begin(), lookup.end());
        }
        const XJIntArray& values = items->GetItems();
        for (int i = 0; i < values.GetNumItems(); ++i)
        {
            const int value = values[i];
            int index = value;
            if (byID)
            {
                const auto found =
                    std::lower_bound(lookup.begin(), lookup.end(), std::make_pair(value, INT_MIN));
                // Searching with INT_MIN finds the lowest index of an ID that occurs twice. An ID
                // that is not there gives -1, which the next test turns into an error.
                index = found != lookup.end() && found->first == value ? found->second : -1;
                // The index comes from the element block, while the limit is the part's own
                // element count, so an element that the part has dropped is refused as well.
                if (index < 0 || index >= numElements)
                    return SetError(XJ_ERROR_LOCATION(kLoc), kErrIllegalID,
                                    "The set \"%s\" refers an Element with ID=%d in part with "
                                    "ID=%d that does not exist.",
                                    ~setName, value, partID);
            }
            else if (index < 0 || index >= numElements)
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData,
                                "The set \"%s\" refers an Element with index %d in part with "
                                "ID=%d that does not exist.",
                                ~setName, value, partID);
            // The slot cannot run past the set's size: each value either fills exactly one slot or
            // ends the method, and the size is the sum of the same lists. After an error the set
            // is only partly filled.
            XJPartItem* item = set->GetItem(slot++);
            item->SetUndefined();
            item->SetPart(geometryID, partID);
            item->itemIndex = index;
        }
    }
    // Sorted once after the last item and not list by list.
    set->Sort();
    XJProgress::SetStep(progress, numItemBlocks, numItemBlocks);
    return true;
}

// ---------------------------------------------------------------------------
// Queries

namespace XJFInterfaceImpl
{
// Connectivity position of an element of an element block, or -1.
int ElementConnectivityStart(const XJFElementBlock& block, int element)
{
    // The position of an element's first node in the connectivity. With a group of 2 elements of 8
    // nodes followed by one of 4-node elements, element 3 is the second of its group and starts at
    // 2 * 8 + 1 * 4 = 20.
    if (element < 0)
        return -1;
    // Summed in 64 bits, since element count times nodes may exceed an int. A start that does not
    // fit into an int is answered as -1.
    int64_t start = 0;
    for (int g = 0; g < block.GetNumGroups(); ++g)
    {
        const XJFElementGroup* group = block.GetGroup(g);
        const int perElement = XJElementTypeNumNodes(group->m_iType);
        if (element < group->m_iNumElements)
        {
            start += static_cast<int64_t>(element) * perElement;
            return start <= INT_MAX ? static_cast<int>(start) : -1;
        }
        // The element number is made relative to the next group while the nodes of the passed
        // group are added to the start.
        element -= group->m_iNumElements;
        start += static_cast<int64_t>(group->m_iNumElements) * perElement;
    }
    return -1;
}
} // namespace XJFInterfaceImpl

bool XJDataXJFInterface::ComputeIndices(XJFEMQuerySpec& query)
{
    const char* const kLoc = "XJDataXJFInterface::ComputeIndices";
    // In a query item the first number of a pair is an index and the second an ID. This method
    // fills in the indices from the IDs. A geometry in the request is the quick way; without one
    // the blocks of the file are searched.
    if (const XJDataFEMGeometry* geometry = query.GetGeometry())
    {
        for (int i = 0; i < query.GetNumItems(); ++i)
        {
            XJFEMQueryItem& item = query.GetItem(i);
            // A part ID takes precedence over an index given beside it. If the ID is unknown, the
            // index becomes what the geometry answers, and the range test that follows skips the
            // item.
            if (item.m_part.second >= 0)
                item.m_part.first = geometry->GetPartIndex(item.m_part.second);
            if (item.m_part.first < 0 || item.m_part.first >= geometry->GetNumParts() ||
                item.m_item.second < 0)
                continue;
            const XJDataFEMPart* part = geometry->GetPart(item.m_part.first);
            if (!part)
                continue;
            // Mapping 1 refers to nodes and mappings 2 to 5 refer to elements. The node index
            // counts the nodes of the compacted part; QueryValues translates it to the node block
            // through the source index.
            if (query.m_iMapping == 1 && part->GetNodes())
                item.m_item.first = part->GetNodes()->FindNodeIndex(item.m_item.second);
            else if (query.m_iMapping >= 2 && query.m_iMapping <= 5 && part->GetElements())
                item.m_item.first = part->GetElements()->FindElementByID(item.m_item.second);
        }
        return true;
    }
    XJFCorvexGeometryBlock* geo =
        dynamic_cast<XJFCorvexGeometryBlock*>(m_pParser->FindBlock(XJF_BLOCK_CORVEXGEOMETRY, 1));
    // Without states the first step is used, which is enough to find the parts by ID.
    const int stepIndex =
        query.m_aiStateIDs.GetNumItems() > 0 ? GetStepIndexOfState(query.m_aiStateIDs[0]) : 0;
    const XJFGeometryStep* step = nullptr;
    // A missing or unreadable geometry block is not an error yet. The step then stays null and the
    // part counts 0; a missing block is reported only when an item needs it.
    if (geo && geo->ReadBlock())
    {
        const int s = geo->GetStepIndexForState(stepIndex);
        step = s >= 0 && s < geo->GetNumSteps() ? geo->GetStep(s) : nullptr;
    }
    const int numIFS = step ? step->m_ifsBlockIDs.GetNumItems() : 0;
    const int numParts = numIFS + (step ? step->m_elementBlockIDs.GetNumItems() : 0);
    for (int i = 0; i < query.GetNumItems(); ++i)
    {
        // A copy, so each way out of the loop body that is not an error has to write it back to
        // the query.
        XJFEMQueryItem item = query.GetItem(i);
        // Part IDs need not be consecutive: find the part that carries the ID.
        if (item.m_part.second >= 0)
        {
            // Reset first, so that an ID no part carries leaves -1 behind and not an index the
            // caller happened to pass.
            item.m_part.first = -1;
            for (int p = 0; p < numParts && item.m_part.first < 0; ++p)
            {
                int partID = -1;
                if (p < numIFS)
                {
                    const XJFIndexedFaceSetBlock* b = dynamic_cast<const XJFIndexedFaceSetBlock*>(
                        m_pParser->FindBlock(XJF_BLOCK_INDEXEDFACESET, step->m_ifsBlockIDs[p]));
                    partID = b ? b->GetPartID() : -1;
                }
                else
                {
                    const XJFElementBlock* b =
                        dynamic_cast<const XJFElementBlock*>(m_pParser->FindBlock(
                            XJF_BLOCK_ELEMENTS, step->m_elementBlockIDs[p - numIFS]));
                    partID = b ? b->GetPartID() : -1;
                }
                // Parts without an ID go by their place plus one, as in the metadata: asking for
                // part 3 finds index 2 if that part has no ID of its own.
                if ((partID >= 0 ? partID : p + 1) == item.m_part.second)
                    item.m_part.first = p;
            }
        }
        // Nothing can be looked up without a state, an item ID or a part. The item keeps the part
        // index found so far.
        if (query.m_aiStateIDs.GetNumItems() == 0 || item.m_item.second < 0 ||
            item.m_part.first < 0)
        {
            query.GetItem(i) = item;
            continue;
        }
        if (!geo)
            return SetError(
                XJ_ERROR_LOCATION(kLoc), kErrXJF,
                "Corvex Geometry Block (*CORVEXGEOMETRY) with id = %d not found in XJF file.", 1);
        // An index beyond the parts of the step is passed on as it is; GetPartBlockID later
        // answers -1 for it, so no block feeds the item.
        if (item.m_part.first >= numParts)
        {
            query.GetItem(i) = item;
            continue;
        }
        int nodeBlockID = -1;
        const int p = item.m_part.first;
        if (p < numIFS)
        {
            const int id = step->m_ifsBlockIDs[p];
            const XJFIndexedFaceSetBlock* b = dynamic_cast<const XJFIndexedFaceSetBlock*>(
                m_pParser->FindBlock(XJF_BLOCK_INDEXEDFACESET, id));
            if (!b)
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF, "Cannot find IFS block %d.", id);
            nodeBlockID = b->GetNodeBlockID();
            // A face-set part has no elements to find, so only a node query goes on from here.
            if (query.m_iMapping != 1)
            {
                query.GetItem(i) = item;
                continue;
            }
        }
        else
        {
            const int id = step->m_elementBlockIDs[p - numIFS];
            XJFElementBlock* b =
                dynamic_cast<XJFElementBlock*>(m_pParser->FindBlock(XJF_BLOCK_ELEMENTS, id));
            if (!b)
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF, "Cannot find element block %d.",
                                id);
            if (query.m_iMapping >= 2 && query.m_iMapping <= 5)
            {
                if (!LoadBlock(b, kLoc))
                    return false;
                const int index = b->FindElementIndex(item.m_item.second);
                // If the block does not know the ID, it is read as a number counted from 1: ID 5
                // becomes index 4.
                item.m_item.first = index >= 0 ? index : item.m_item.second - 1;
            }
            if (query.m_iMapping != 1)
            {
                query.GetItem(i) = item;
                continue;
            }
            nodeBlockID = b->GetNodeBlockID();
        }
        XJFNodeBlock* nodes =
            dynamic_cast<XJFNodeBlock*>(m_pParser->FindBlock(XJF_BLOCK_NODES, nodeBlockID));
        if (!nodes)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF, "Cannot find node block %d.",
                            nodeBlockID);
        if (!LoadBlock(nodes, kLoc))
            return false;
        // The result is a position in the node block itself, not in a compacted part, so it can be
        // used on a per-node result block directly. Without node IDs, ID 5 is position 4.
        item.m_item.first =
            nodes->HasIDs() ? nodes->GetNodeIndex(item.m_item.second) : item.m_item.second - 1;
        query.GetItem(i) = item;
    }
    return true;
}

bool XJDataXJFInterface::Query(const XJFEMQuerySpec& spec, XJDataValueCollection* values,
                               XJProgress* progress)
{
    const char* const kLoc = "XJDataXJFInterface::Query";
    // The interface offers a single model, the one GetMetaData lists with ID 1.
    if (spec.m_iFEMModelID != 1)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData,
                        "Only model %d is available from the XJF interface", 1);
    if (spec.m_iMapping == 99)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIllegalParameters, "No mapping specified");
    if (!values)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData);
    XJProgress::MessageText(progress, "Processing Query...");
    // The request is constant and its indices have to be filled in, so the work is done on a copy.
    XJFEMQuerySpec query(spec);
    if (!ComputeIndices(query))
        return false;
    const int numStates = query.m_aiStateIDs.GetNumItems();
    const int numResults = query.m_aiResultIDs.GetNumItems();
    // Counts the pairs of state and result for the progress. Both counts are above 0 wherever the
    // division is reached.
    int done = 0;
    for (int s = 0; s < numStates; ++s)
    {
        const int stateID = query.m_aiStateIDs[s];
        const int stepIndex = GetStepIndexOfState(stateID);
        for (int r = 0; r < numResults; ++r, ++done)
        {
            XJProgress::SetPercent(progress, done * 100 / (numStates * numResults));
            const int resultID = query.m_aiResultIDs[r];
            const bool vector = query.m_iDimension == 3;
            // Only scalars, dimension 1, and vectors, dimension 3, can be asked for.
            if (query.m_iDimension != 1 && !vector)
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF,
                                "Dimension %d not supported in XJF Query.", query.m_iDimension);
            XJFCorvexResultStepBlock* block = static_cast<XJFCorvexResultStepBlock*>(
                vector ? FindVectorBlock(resultID, query.m_iResultSectionID)
                       : FindScalarBlock(resultID, query.m_iResultSectionID));
            if (!block)
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJFBlockNotFound);
            if (!LoadBlock(block, kLoc))
                return false;
            const int step = stepIndex >= 0 ? block->GetStepIndexForState(stepIndex) : -1;
            const XJFResultStep* resultStep =
                step >= 0 && step < block->GetNumSteps() ? block->GetStep(step) : nullptr;
            const int count = resultStep ? resultStep->m_resultBlockIDs.GetNumItems() : 0;
            for (int k = 0; k < count; ++k)
            {
                const int id = resultStep->m_resultBlockIDs[k];
                // The block is found but not loaded here. QueryValues loads it only once an item
                // turns out to need it, so blocks of other parts are not read for a query on a few
                // items.
                XJFBlock* data = m_pParser->FindBlock(XJF_BLOCK_RESULTS, id);
                if (!data)
                    return SetError(XJ_ERROR_LOCATION(kLoc), kErrXJF,
                                    vector
                                        ? "Could not find *RESULTS block with ID #%d. Referenced "
                                          "by *CORVEXVECTOR block with ID #%d"
                                        : "Could not find *RESULTS block with ID #%d. Referenced "
                                          "by *CORVEXSCALAR block with ID #%d",
                                    id, block->GetID());
                const bool ok = QueryValues(query, values, data, stateID, resultID);
                // Cleared after its items are answered, as in the result methods, whether the
                // query of the block succeeded or not.
                data->ClearData();
                if (!ok)
                    return PushError(XJ_ERROR_LOCATION(kLoc), kErrXJF,
                                     "Error querying scalar results from XJF file.");
            }
        }
    }
    XJProgress::SetPercent(progress, 100);
    return true;
}

bool XJDataXJFInterface::QueryValues(const XJFEMQuerySpec& query, XJDataValueCollection* values,
                                     XJFBlock* rawBlock, int stateID, int resultID)
{
    const char* const kLoc = "XJDataXJFInterface::QueryValues";
    XJFResultBlock* block = dynamic_cast<XJFResultBlock*>(rawBlock);
    if (!block)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData);
    // A mapping without a file code gives -1, which switches the comparison of mappings below off.
    const int code = XJResultMappingToXJFMapping(query.m_iMapping);
    // A scalar step may list dimension-3 blocks, which its fringes show as
    // vector lengths; its queries answer the same lengths.
    const bool lengths = query.m_iDimension == 1 && block->GetDimension() == 3;
    // A block of another mapping or dimension simply has nothing for this query; the other blocks
    // of the step may still answer it.
    if ((code >= 0 && block->GetMapping() != code) ||
        (block->GetDimension() != query.m_iDimension && !lengths))
        return true;
    const int target = block->GetMapToBlockID(-1);
    // A block mapped to no block feeds no part (and must not match the -1
    // of a part index that was not found).
    if (target < 0)
        return true;
    const XJDataFEMGeometry* geometry = query.GetGeometry();
    for (int i = 0; i < query.GetNumItems(); ++i)
    {
        const XJFEMQueryItem& item = query.GetItem(i);
        // An item is answered by a block only if its part came from the block's target: the node
        // block for mapping 1 and the element or face-set block otherwise. Items of other parts
        // are left to other blocks.
        if (GetPartBlockID(item.m_part.first, query.m_iMapping == 1 ? 1 : 0, stateID) != target)
            continue;
        // Placed after the match so that a block without a matching item is never loaded.
        if (!LoadBlock(block, kLoc))
            return false;
        XJDataValue value;
        value.m_iModelID = query.m_iFEMModelID;
        value.m_iStateID = stateID;
        value.m_iResultID = resultID;
        value.m_iPartID = item.m_part.second;
        // An item asked for by index alone is reported with an ID counted from 1: index 4 becomes
        // ID 5.
        value.m_iItemID = item.m_item.second >= 0 ? item.m_item.second : item.m_item.first + 1;
        value.m_iSubIndex = item.m_iSubIndex;
        // ComputeIndices has left either a position in the file's block or, when the request has a
        // geometry and asks for nodes, an index into the compacted part. The second has to be
        // translated below unless the block is searched by ID.
        int pos = item.m_item.first;
        // A block with IDs can be searched by ID alone. An item given just by its index therefore
        // has no position and gets the undefined value.
        if (block->HasIDs())
            pos = item.m_item.second >= 0 ? block->GetResultIndex(item.m_item.second) : -1;
        else if (query.m_iMapping == 1 && geometry)
        {
            // Item indices from a geometry count the part's own nodes.
            const XJDataFEMPart* part =
                item.m_part.first >= 0 && item.m_part.first < geometry->GetNumParts()
                    ? geometry->GetPart(item.m_part.first)
                    : nullptr;
            const XJNodes* nodes = part ? part->GetNodes() : nullptr;
            // The index is checked before it is used: one outside the part's nodes gives -1
            // instead of a value that belongs to another node.
            pos = nodes && nodes->IsValidIndex(pos) ? nodes->GetSourceIndex(pos) : -1;
        }
        // Replaces the position found above, since these values are stored per node of each
        // element.
        if (query.m_iMapping == 3)
        {
            // The element's connectivity position plus the node within it.
            const XJFElementBlock* elements = dynamic_cast<const XJFElementBlock*>(
                m_pParser->FindBlock(XJF_BLOCK_ELEMENTS, target));
            const int start =
                elements ? XJFInterfaceImpl::ElementConnectivityStart(*elements, item.m_item.first)
                         : -1;
            // With a start of 20 and node 2 within the element, the value is at 22. A sub-index of
            // 255 gives no position, nor does an element that was not found.
            pos = start >= 0 && item.m_iSubIndex != 255 ? start + item.m_iSubIndex : -1;
        }
        if (query.m_iDimension == 1)
        {
            // For scalars a position can be used directly with mappings 1 to 3. Other mappings are
            // answered with the undefined value.
            const bool direct = query.m_iMapping >= 1 && query.m_iMapping <= 3;
            float answer = XJFInterfaceImpl::kUndefined;
            if (lengths)
            {
                const XJVectorArray& v = block->GetVectors();
                if (direct && pos >= 0 && pos < v.GetNumItems())
                    answer = XJFInterfaceImpl::VectorLength(v[pos]);
            }
            else
            {
                const XJFloatArray& v = block->GetValues();
                if (direct && pos >= 0 && pos < v.GetNumItems())
                    answer = v[pos];
            }
            value.AddValue(answer);
        }
        else
        {
            const XJVectorArray& v = block->GetVectors();
            // A position outside the block is answered with three undefined components, so the
            // item still appears among the values.
            if (pos >= 0 && pos < v.GetNumItems())
                value.SetVector(v[pos]);
            else
                value.SetVector(XJVector(XJFInterfaceImpl::kUndefined, XJFInterfaceImpl::kUndefined,
                                         XJFInterfaceImpl::kUndefined));
        }
        // Added even when the value is undefined: the caller gets an answer for each item whose
        // part the block belongs to and can tell that the value is missing.
        if (values->AddValue(value) < 0)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    }
    return true;
}
