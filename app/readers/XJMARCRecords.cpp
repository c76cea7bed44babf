/*
 * Backs the scan records with code that copies, looks up, sizes and frees them. Block positions
 * enter an increment through RecordBlockPosition and are used again by SeekToBlock, while header
 * words are copied by the block they belong to. Set lists hand out their own ids and keep them
 * when copied to another increment. A mesh chunk is sized by Allocate, which leaves its int
 * buffers for the caller to fill; BuildSortedIndex has to run while the chunk still holds the ids,
 * so before TakeIds.
 */
#include "XJMARCRecords.h"

#include "XJFortranFile.h"
#include "XJMARCResultVariables.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>

namespace
{
// Entry k describes header word k, because Print uses the word number as the index here. Each
// entry takes exactly one int.
const char* const kXJMARCHeaderFormats[XJMARCHeader::kNumWords] = {
    "Number of element postvariables:                                          %d\n",
    "Total number of nodes in the mesh:                                        %d\n",
    "Total number of elements in the mesh:                                     %d\n",
    "Maximum number of dof's for any node in the mesh:                         %d\n",
    "Maximum number of integration points for any element in the mesh:         %d\n",
    "Number of nodal postvariables:                                            %d\n",
    "Topological data available on the tape (0: not available; 1: available):  %d\n",
    "Number of ties from adaptive meshing:                                     %d\n",
    "Maximum number of coordinates for any node in the mesh:                   %d\n",
    "Maximum number of nodes per element for any element in the mesh:          %d\n",
    "Analysis type indicator (See Table 1 in MARC documentation ('PLDUMP')):   %d\n",
    "Solution space indicator (0: real; 1: complex):                           %d\n",
    "Number of nodes with transformations:              %d\n",
    "Posttape revision number:                          %d\n",
    "Number of distributed loads (always >= 3 in MARC): %d\n",
    "Total number of sets:                              %d\n",
    "Number of springs:                                 %d\n",
    "Number of dies:                                    %d\n",
    "The number of element sets:                        %d\n",
    "The number of node sets:                           %d\n",
    "The number of int. point sets:                     %d\n",
    "The number of layer sets:                          %d\n",
    "The number of dof sets:                            %d\n",
    "The number of increment sets:                      %d\n",
    "The total # of items in element sets:    \t       %d\n",
    "The total # of items in node sets:       \t       %d\n",
    "The total # of items in int. point sets: \t       %d\n",
    "The total # of items in layer sets:      \t       %d\n",
    "The total # of items in dof sets:        \t       %d\n",
    "The total # of items in increment sets:  \t       %d\n",
    "Not used:                                          %d\n",
    "Number of domains used. If zero, then no domain composition:              %d\n",
    "Domain identifier:\t\t\t\t\t\t\t\t\t\t\t              %d\n",
    "Switch to flag the existence of data for blocks 2-13 (0, 1, 2 = no info, rezone, substructure): %d\n",
    "Increment number:                                                                               %d\n",
    "Subincrement number:                                                                            %d\n",
    "= IANTYP + 100 if element quantities appear in this increment:                                  %d\n",
    "Number of nodal postvariables in this increment:                                                %d\n",
    "Reserved for future expansion (see line below):                                                 %d\n",
    "Number of design variables (for design sensitivity):                                            %d\n",
    "2, 1, -1, -2 (design optimization):                                                             %d\n",
    "Normal/harmonic/modal/buckle flag (MARC2000):                                                   %d\n",
};

// Both bounds are inclusive, so 30 to 30 copies one word.
void XJMARCCopyWords(int* to, const int* from, int first, int last)
{
    for (int i = first; i <= last; ++i)
        to[i] = from[i];
}
} // namespace

void XJMARCHeader::Init() { std::memset(m_words, 0, sizeof m_words); }

// Words outside the range of the block keep their old values, so a header can be put together from
// several sources block by block.
void XJMARCHeader::CopyBlock(const XJMARCHeader& source, int block)
{
    switch (block)
    {
    case 2: XJMARCCopyWords(m_words, source.m_words, 0, 17); break;
    case 3: XJMARCCopyWords(m_words, source.m_words, 18, 29); break;
    case 4: XJMARCCopyWords(m_words, source.m_words, 30, 30); break;
    case 5: XJMARCCopyWords(m_words, source.m_words, 31, 32); break;
    case 17: XJMARCCopyWords(m_words, source.m_words, 33, 41); break;
    default: break;
    }
}

// The five ranges cover words 0 to 41 without a gap. The copy constructor assigns into words that
// are not yet initialised, so a block dropped from this list would leave garbage in the new
// header.
XJMARCHeader& XJMARCHeader::operator=(const XJMARCHeader& other)
{
    if (this != &other)
        for (int block : {2, 3, 4, 5, 17})
            CopyBlock(other, block);
    return *this;
}

void XJMARCHeader::Print(FILE* out) const
{
    std::fputs("\n\n", out);
    // Groups as the dump shows them; a blank line ends each.
    static const int kGroupEnds[] = {5, 11, 17, 23, 29, 30, 32};
    // The counter runs on across the groups: the first group prints words 0 to 5, the second 6 to
    // 11. Words 33 to 41 are left for the loop at the end, which adds no blank line.
    int word = 0;
    for (int end : kGroupEnds)
    {
        for (; word <= end; ++word)
            std::fprintf(out, kXJMARCHeaderFormats[word], m_words[word]);
        std::fputc('\n', out);
    }
    for (; word < kNumWords; ++word)
        std::fprintf(out, kXJMARCHeaderFormats[word], m_words[word]);
}

// The list keeps ownership. Sets are held by pointer, so the result stays valid while others are
// added, until Clear or ReplaceAll.
const XJMARCSet* XJMARCSetList::Get(int i) const
{
    if (i < 0 || i >= GetCount())
        return nullptr;
    return m_sets[static_cast<size_t>(i)].get();
}

// Gives a position for Get, not an id. The comparison is exact and case-sensitive.
int XJMARCSetList::FindByName(const XJString& name) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (std::strcmp(~m_sets[static_cast<size_t>(i)]->m_sName, ~name) == 0)
            return i;
    return -1;
}

int XJMARCSetList::FindById(int id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_sets[static_cast<size_t>(i)]->m_iId == id)
            return i;
    return -1;
}

// When the name exists already, index and numItems are ignored and the stored set stays as it was.
int XJMARCSetList::AddByName(const XJString& name, int index, int numItems)
{
    const int found = FindByName(name);
    if (found >= 0)
        return m_sets[static_cast<size_t>(found)]->m_iId;
    std::unique_ptr<XJMARCSet> set(new (std::nothrow) XJMARCSet);
    if (!set)
        return -1;
    set->m_sName = name;
    set->m_iId = m_iNextId++;
    set->m_iIndex = index;
    set->m_iNumItems = numItems;
    const int id = set->m_iId;
    m_sets.push_back(std::move(set));
    return id;
}

int XJMARCSetList::AddCopy(const XJMARCSet& source)
{
    if (FindById(source.m_iId) >= 0)
        return -1;
    std::unique_ptr<XJMARCSet> set(new (std::nothrow) XJMARCSet(source));
    if (!set)
        return -1;
    // Keeps ids given out later by AddByName clear of the copied one: after copying id 5 into an
    // empty list the next new set gets 6.
    m_iNextId = std::max(m_iNextId, source.m_iId + 1);
    m_sets.push_back(std::move(set));
    return source.m_iId;
}

// Copies carry their ids over, so an id means the same set in both lists. On failure the list ends
// up empty; the former contents are not restored.
bool XJMARCSetList::ReplaceAll(const XJMARCSetList& other)
{
    // Clearing first would otherwise destroy the source itself.
    if (&other == this)
        return true;
    Clear();
    for (const auto& set : other.m_sets)
        if (AddCopy(*set) < 0)
        {
            Clear();
            return false;
        }
    return true;
}

void XJMARCSetList::Clear()
{
    m_sets.clear();
    m_iNextId = 1;
}

// The constructor relies on this as well: the step value and the two position arrays have no
// initialisers of their own.
void XJMARCIncrement::Init()
{
    m_fStepValue = 0.0f;
    m_nodal.clear();
    m_element.clear();
    m_sets.Clear();
    m_header.Init();
    std::memset(m_positions, 0, sizeof m_positions);
    std::memset(m_recorded, 0, sizeof m_recorded);
}

void XJMARCIncrement::Release() { Init(); }

void XJMARCIncrement::RecordBlockPosition(int block, XJFortranFile* file)
{
    if (block < 0 || block >= kNumBlocks || m_recorded[block] || !file)
        return;
    // The flag, not the stored value, tells whether a position is valid, since fpos_t has no value
    // that means unset. A failed query leaves it false, so a later call may try again.
    if (file->GetPosition(&m_positions[block]))
        m_recorded[block] = true;
}

bool XJMARCIncrement::HasBlockPosition(int block) const
{
    return block >= 0 && block < kNumBlocks && m_recorded[block];
}

// Returns false without touching the file when no position was recorded for the block.
bool XJMARCIncrement::SeekToBlock(int block, XJFortranFile* file) const
{
    if (!HasBlockPosition(block) || !file)
        return false;
    return file->SetPosition(m_positions[block]);
}

void XJMARCIncrement::AddNodalVariable(int postCode, int numComponents)
{
    m_nodal.push_back(XJMARCNodalVariable{postCode, numComponents});
}

// Returns the position of the first entry with that code, fit for GetNodalVariable, or -1.
int XJMARCIncrement::FindNodalVariable(int postCode) const
{
    for (size_t i = 0; i < m_nodal.size(); ++i)
        if (m_nodal[i].m_iPostCode == postCode)
            return static_cast<int>(i);
    return -1;
}

void XJMARCIncrement::AddElementVariable(int postCode, const XJString& label)
{
    XJMARCElementVariable v;
    v.m_iPostCode = postCode;
    v.m_sLabel = label;
    m_element.push_back(v);
}

// Appends behind what is already there and does not look for duplicates.
void XJMARCIncrement::AddAllElementVariables(const XJMARCIncrement& other)
{
    for (const XJMARCElementVariable& v : other.m_element)
        AddElementVariable(v.m_iPostCode, v.m_sLabel);
}

int XJMARCIncrement::FindElementVariable(int postCode) const
{
    for (size_t i = 0; i < m_element.size(); ++i)
        if (m_element[i].m_iPostCode == postCode)
            return static_cast<int>(i);
    return -1;
}

XJString XJMARCIncrement::GetStepTypeName() const { return XJMARCStepTypeName(m_header[41]); }

// Earlier contents are dropped even if the call then fails. The int buffers come back
// uninitialised, whereas set indices, node ids and positions start at zero. A count of zero leaves
// its buffers null or empty.
bool XJMARCMeshChunk::Allocate(int64_t numElements, int64_t connectivityLength, int64_t numNodes)
{
    Clear();
    // The counts arrive as 64-bit values so that they can be checked here before they are narrowed
    // to the int members.
    if (numElements < 0 || connectivityLength < 0 || numNodes < 0 || numElements > INT32_MAX ||
        connectivityLength > INT32_MAX || numNodes > INT32_MAX)
        return false;
    try
    {
        const size_t ne = static_cast<size_t>(numElements);
        if (numElements > 0)
        {
            XJMARCAssignLarge(m_setIndex, ne, 0);
            m_pTypes = new int[ne];
            m_pIds = new int[ne];
            m_pStarts = new int[ne];
            // The request comes before anything is written to the arrays, as the pages are not yet
            // touched then.
            for (int* p : {m_pTypes, m_pIds, m_pStarts})
                XJZipPreferLargePages(p, ne * sizeof(int));
        }
        if (connectivityLength > 0)
        {
            m_pConnectivity = new int[static_cast<size_t>(connectivityLength)];
            XJZipPreferLargePages(m_pConnectivity, static_cast<size_t>(connectivityLength) * sizeof(int));
        }
        if (numNodes > 0)
        {
            XJMARCAssignLarge(m_nodeIds, static_cast<size_t>(numNodes), 0);
            XJMARCAssignLarge(m_positions, static_cast<size_t>(numNodes) * 3, 0.0f);
        }
    }
    catch (const std::bad_alloc&)
    {
        // Pointers not reached yet are still null, so this frees just what was obtained before the
        // failure.
        Clear();
        return false;
    }
    // Set last, so that after a failure the counts stay at the zeros left by Clear and never
    // describe absent buffers.
    m_iNumElements = static_cast<int>(numElements);
    m_iConnectivityLength = static_cast<int>(connectivityLength);
    m_iNumNodes = static_cast<int>(numNodes);
    return true;
}

// A buffer handed over by a Take call is null here and is therefore not freed. Resetting the
// pointers makes a second call, or the destructor, harmless.
void XJMARCMeshChunk::Clear()
{
    delete[] m_pTypes;
    delete[] m_pIds;
    delete[] m_pStarts;
    delete[] m_pConnectivity;
    m_pTypes = m_pIds = m_pStarts = m_pConnectivity = nullptr;
    m_setIndex.clear();
    m_positions.clear();
    m_nodeIds.clear();
    m_sortedIndex.clear();
    m_iNumElements = m_iConnectivityLength = m_iNumNodes = 0;
}

// For ids 30, 10, 20 the index becomes 1, 2, 0, so SortedAt(0) gives element 1, the one with id
// 10. The ids themselves do not move. Without ids the index stays empty and SortedAt returns k
// unchanged.
void XJMARCMeshChunk::BuildSortedIndex()
{
    m_sortedIndex.clear();
    if (!m_pIds || std::is_sorted(m_pIds, m_pIds + m_iNumElements))
        return;
    m_sortedIndex.resize(static_cast<size_t>(m_iNumElements));
    std::iota(m_sortedIndex.begin(), m_sortedIndex.end(), 0);
    const int* ids = m_pIds;
    // The stable sort keeps elements with equal ids in their stored order.
    std::stable_sort(m_sortedIndex.begin(), m_sortedIndex.end(),
                     [ids](int a, int b) { return ids[a] < ids[b]; });
}

// Reaches as many entries as Allocate made; an empty chunk is left alone.
void XJMARCMeshChunk::SetAllSetIndices(int value)
{
    std::fill(m_setIndex.begin(), m_setIndex.end(), value);
}
