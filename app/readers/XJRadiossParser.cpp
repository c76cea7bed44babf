/*
 * Turns a family of numbered Radioss animation files into one state per file, with mesh, parts and
 * results read on request. XJRadiossParser finds the files, and XJRadiossStateFile::ReadHeader
 * turns the counts in each into checked section offsets that later reads seek to directly.
 * Elements share one numbering across the blocks of a file, 2D first, then 3D, then 1D;
 * connectivity, part indices and element results all follow it. A result is addressed by its
 * position in a state's entry list, so the order in which ReadResultInfos appends entries matters.
 * Open must come first, since it also settles which states offer a computed displacement.
 */
#include "XJRadiossParser.h"

#include "XJOFile.h"
#include "XJOObject.h"
#include "XJOPath.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstring>
#include <new>
#include <set>
#include <string>

#include <sys/stat.h>

namespace xj_radioss_parser
{

// Indexed by component 0 to 8, in step with kinds 101 to 109. ReadResultValues takes kind - 101 as
// the column to read, so reordering these texts would put a name on the wrong value.
const char* const kTorsorPatterns[9] = {"Axial Force %s", "XY Shear Force %s", "XZ Shear Force %s",
                                        "Moment 1 %s",    "Moment 2 %s",       "Moment 3 %s",
                                        "Moment 4 %s",    "Moment 5 %s",       "Moment 6 %s"};

// Indexed by the block number used throughout: 0, 1, 2. The names go into error messages and into
// the names of parts made up for blocks that list none.
const char* const kBlockNames[3] = {"2D", "3D", "1D"};

// Codes written to the types array of GetElements. They describe the shape, not the storage: a
// triangle, or a beam found in the 2D block, still takes four connectivity entries.
enum ElementType
{
    kBeam = 0,
    kTriangle = 2,
    kQuad = 4,
    kHexahedron = 9
};

// pos += a * b * unit, refused when a count is negative, a product
// overflows or the section would end past the file.
bool AddSection(int64_t& pos, int64_t a, int64_t b, int64_t unit, int64_t limit)
{
    // Counts come straight from the file, so a negative one has to be caught before it can move
    // pos backwards.
    if (a < 0 || b < 0)
        return false;
    int64_t size = 0;
    // With pos = 100, a = 10, b = 8 and unit = 4 the section takes 320 bytes and pos becomes 420.
    // The builtins store a wrapped result when they report overflow, so pos means nothing after a
    // refusal and callers must stop there.
    if (__builtin_mul_overflow(a, b, &size) || __builtin_mul_overflow(size, unit, &size) ||
        __builtin_add_overflow(pos, size, &pos))
        return false;
    // A section that ends exactly at the limit fits. A limit of -1, which FileSizeOf returns on
    // failure, refuses even an empty section, so an unknown file size makes the header fail.
    return pos <= limit;
}

// Returns null for a negative count, a byte size that overflows or a failed allocation. Ints and
// floats come back uninitialised, so the caller must fill every element it hands on.
template <class T> std::unique_ptr<T[]> NewArray(int64_t n)
{
    if (n < 0 || uint64_t(n) > SIZE_MAX / sizeof(T))
        return nullptr;
    // Zero items still allocate one, so that null means failure alone and an empty block is not
    // mistaken for an error.
    return std::unique_ptr<T[]>(new (std::nothrow) T[size_t(n > 0 ? n : 1)]);
}

// Exactly three characters, all digits: "007" passes, "7" and "0007" do not. Callers rely on this
// before they use ToInt on the text.
bool ThreeDigits(const XJString& text)
{
    if (text.GetLength() != 3)
        return false;
    const char* p = ~text;
    for (int i = 0; i < 3; ++i)
        if (p[i] < '0' || p[i] > '9')
            return false;
    return true;
}

// Gives -1 when there is no file or its size can't be had.
int64_t FileSizeOf(FILE* file)
{
    struct stat st;
    if (!file || fstat(fileno(file), &st) != 0)
        return -1;
    return int64_t(st.st_size);
}

} // namespace xj_radioss_parser

using namespace xj_radioss_parser;

void XJRadiossWriteError(const char* text)
{
    // The message is passed as an argument to "%s" and not as the format, so a percent sign in it
    // is printed as it stands.
    XJDebugError("XJRadiossWriteError", "XJRadiossParser", __LINE__, "%s", text);
}

// ---------------------------------------------------------------------------
// One member of the family

XJRadiossStateFile::~XJRadiossStateFile()
{
    CloseFile();
}

// Brings the object back to the empty state, with zero counts and no cached arrays. ReadHeader
// calls it at the start and again after a failure, so a field added to the class needs its reset
// here too. m_sFileName is left alone.
void XJRadiossStateFile::Reset()
{
    CloseFile();
    m_bSwap = false;
    m_iMagic = 0;
    std::memset(m_aiFlags, 0, sizeof m_aiFlags);
    m_sTitle = "";
    m_fTime = 0.0f;
    m_iN = m_iF = m_iP = m_iNF = m_iEF = m_iV = m_iT = m_iK = 0;
    m_iE3 = m_iP3 = m_iEF3 = m_iT3 = 0;
    m_iE1 = m_iP1 = m_iEF1 = m_iT1 = 0;
    m_b2 = Block2D();
    m_b3 = BlockElements();
    m_b1 = BlockElements();
    m_piNodeIds.reset();
    m_pfCoordinates.reset();
    m_aResultInfos.clear();
    m_bResultInfosRead = false;
    m_bDisplacementVector = false;
    m_bSameGeometry = false;
    m_bGeometryStart = false;
}

bool XJRadiossStateFile::OpenFile()
{
    // Closing first keeps the object at one handle, however often it is opened.
    CloseFile();
    m_pFile = std::fopen(~m_sFileName, "rb");
    if (!m_pFile)
    {
        XJRadiossWriteError("Couldn't open file");
        return false;
    }
    return true;
}

void XJRadiossStateFile::CloseFile()
{
    if (m_pFile)
        std::fclose(m_pFile);
    m_pFile = nullptr;
}

// Opens the file by itself when it is closed. That is why the readers can close the file when they
// finish and a later call still works; a read after a close must start with Seek.
bool XJRadiossStateFile::Seek(int64_t position)
{
    if ((!m_pFile && !OpenFile()) || position < 0 || fseeko(m_pFile, off_t(position), SEEK_SET))
    {
        XJRadiossWriteError("Error setting position in file");
        return false;
    }
    return true;
}

// Reads at the current position and never opens the file. A short read counts as failure, though
// data may already be partly overwritten. Values are swapped in place by item size, so text must
// not come through here as wider items.
bool XJRadiossStateFile::ReadRaw(void* data, size_t itemSize, int64_t n)
{
    if (!m_pFile || n < 0)
        return false;
    if (n == 0)
        return true;
    if (std::fread(data, itemSize, size_t(n), m_pFile) != size_t(n))
        return false;
    if (m_bSwap && itemSize > 1)
        XJSwapBytes(data, int(itemSize), size_t(n));
    return true;
}

bool XJRadiossStateFile::ReadInt(int& value)
{
    value = 0;
    if (!ReadRaw(&value, 4, 1))
    {
        // A short read may have left some bytes in value, so it is cleared again for callers that
        // look at it after a failure.
        value = 0;
        XJRadiossWriteError("Error reading int from file");
        return false;
    }
    return true;
}

bool XJRadiossStateFile::ReadInts(int* values, int64_t n)
{
    if (!ReadRaw(values, 4, n))
    {
        XJRadiossWriteError("Error reading ints from file");
        return false;
    }
    return true;
}

bool XJRadiossStateFile::ReadFloats(float* values, int64_t n)
{
    if (!ReadRaw(values, 4, n))
    {
        XJRadiossWriteError("Error reading floats from file");
        return false;
    }
    return true;
}

// Reads a field of fixed width and cuts it at its first NUL. The buffer needs one byte more than
// the field, so n may be 127 at most; the fields here take 81 or 50.
bool XJRadiossStateFile::ReadString(XJString& text, int n)
{
    char buffer[128];
    if (n < 0 || n >= int(sizeof buffer) || !m_pFile ||
        std::fread(buffer, 1, size_t(n), m_pFile) != size_t(n))
    {
        text = "";
        XJRadiossWriteError("Error reading string from file");
        return false;
    }
    // A field filled to its last byte has no NUL.
    buffer[n] = '\0';
    text = buffer;
    return true;
}

// Names are stored as fields of 81 bytes, so name j of a section starts at its offset + 81 * j,
// which callers compute.
bool XJRadiossStateFile::ReadName(XJString& text, int64_t position)
{
    return Seek(position) && ReadString(text, 81);
}

// Positions of every section from the counts, each checked against the
// file's size before anything is sized by it.
bool XJRadiossStateFile::ComputeLayout(int64_t fileSize)
{
    const int64_t n = m_iN, f = m_iF, p = m_iP;
    Block2D& b = m_b2;
    // The counts come first in the block: eight ints (32 bytes) for kMagicB, seven (28 bytes)
    // otherwise. The eighth is m_iK, which stays 0 when it isn't stored, so the skews section is
    // then empty.
    int64_t pos = b.start + (m_iMagic == kMagicB ? 32 : 28);
    b.skews = pos;
    if (!AddSection(pos, m_iK, 6, 2, fileSize))
        return false;
    b.coordinates = pos;
    if (!AddSection(pos, n, 3, 4, fileSize))
        return false;
    b.connectivity = pos;
    // Four node indices per element, then one byte per element that is stepped over. With 28 bytes
    // of counts, N = 4, F = 1 and P = 1, coordinates start at start + 28, connectivity at start +
    // 76 and part definitions at start + 93.
    if (!AddSection(pos, f, 4, 4, fileSize) || !AddSection(pos, f, 1, 1, fileSize))
        return false;
    b.partDefinitions = pos;
    if (!AddSection(pos, p, 1, 4, fileSize))
        return false;
    b.partTitles = pos;
    // Titles take 50 bytes each. The 6 bytes per node after them are not read here but must be
    // counted, or each later offset would be wrong.
    if (!AddSection(pos, p, 1, 50, fileSize) || !AddSection(pos, n, 3, 2, fileSize))
        return false;
    b.functionNames = pos;
    // Nodal and element function names form one run of 81-byte fields, nodal first.
    // ReadResultInfos walks them with a single index and splits at m_iNF.
    if (!AddSection(pos, int64_t(m_iNF) + m_iEF, 1, 81, fileSize))
        return false;
    b.nodalValues = pos;
    if (!AddSection(pos, m_iNF, n, 4, fileSize))
        return false;
    b.elementValues = pos;
    if (!AddSection(pos, m_iEF, f, 4, fileSize))
        return false;
    b.vectorNames = pos;
    if (!AddSection(pos, m_iV, 1, 81, fileSize))
        return false;
    b.vectorValues = pos;
    if (!AddSection(pos, m_iV, n, 12, fileSize))
        return false;
    b.tensorNames = pos;
    if (!AddSection(pos, m_iT, 1, 81, fileSize))
        return false;
    b.tensorValues = pos;
    if (!AddSection(pos, m_iT, f, 12, fileSize))
        return false;
    b.elementMasses = pos;
    // Optional sections add their size only when their flag is 1. The offset is recorded either
    // way, so an absent section has the offset of whatever follows; readers must test the flag
    // before they use it.
    if (m_aiFlags[0] == 1 && !AddSection(pos, f, 1, 4, fileSize))
        return false;
    b.nodeMasses = pos;
    if (m_aiFlags[0] == 1 && !AddSection(pos, n, 1, 4, fileSize))
        return false;
    b.nodeIds = pos;
    if (m_aiFlags[1] == 1 && !AddSection(pos, n, 1, 4, fileSize))
        return false;
    b.elementIds = pos;
    if (m_aiFlags[1] == 1 && !AddSection(pos, f, 1, 4, fileSize))
        return false;
    // 12 bytes per part, with no offset recorded. They still count, because the next block starts
    // at b.end.
    if (m_aiFlags[4] == 1 && !AddSection(pos, p, 3, 4, fileSize))
        return false;
    b.end = pos;
    return true;
}

// Reads the fixed header, lays out the 2D block, then the 3D and 1D blocks that follow it. On
// success the counts, offsets and title are set and the file is closed; on failure the counts are
// zero and only the name and title remain.
bool XJRadiossStateFile::ReadHeader(const XJString& fileName)
{
    Reset();
    m_sFileName = fileName;
    if (!OpenFile())
        return false;
    const int64_t fileSize = FileSizeOf(m_pFile);
    // Must be settled before the first ReadInt, because ReadRaw swaps by this flag. It stays valid
    // when the file is reopened later.
    m_bSwap = XJFileNeedsByteSwap(m_pFile, 1, 65535);
    XJString timeText, unused;
    bool ok = ReadInt(m_iMagic) && ReadFloats(&m_fTime, 1) && ReadString(timeText, 81) &&
              ReadString(unused, 81) && ReadString(unused, 81) && ReadInts(m_aiFlags, 10);
    if (ok && m_iMagic != kMagicA && m_iMagic != kMagicB)
        ok = false;
    // Built even after a failed read, because the failure path below keeps the title.
    m_sTitle.SetFormat("%s%g", ~timeText, double(m_fTime));
    // The fixed header takes 4 + 4 + 3 * 81 + 10 * 4 = 291 bytes, and the 2D counts start right
    // after it.
    const off_t start = ok ? ftello(m_pFile) : off_t(-1);
    if (start < 0)
        ok = false;
    m_b2.start = int64_t(start);

    // Zeroed because a kMagicA file fills just seven entries, and m_iK is then taken from the
    // eighth.
    int counts[8] = {};
    if (ok)
        ok = ReadInts(counts, m_iMagic == kMagicB ? 8 : 7);
    if (ok)
    {
        m_iN = counts[0], m_iF = counts[1], m_iP = counts[2], m_iNF = counts[3];
        m_iEF = counts[4], m_iV = counts[5], m_iT = counts[6], m_iK = counts[7];
        ok = ComputeLayout(fileSize);
    }
    // Where the next block starts. An absent block is skipped without moving this, so a 1D block
    // may directly follow the 2D one.
    int64_t next = m_b2.end;
    for (int block = 1; ok && block < 3; ++block)
    {
        if ((block == 1 && !Has3D()) || (block == 2 && !Has1D()))
            continue;
        BlockElements& b = block == 1 ? m_b3 : m_b1;
        b.start = next;
        // The 1D block of a kMagicB file has a fifth count. It isn't used, but it must be read
        // past, since the sections start after numCounts ints.
        const int numCounts = block == 2 && m_iMagic == kMagicB ? 5 : 4;
        int c[5] = {};
        ok = Seek(b.start) && ReadInts(c, numCounts);
        if (!ok)
            break;
        const int64_t e = c[0], p = c[1], ef = c[2], t = c[3];
        // Nodes per element: 8 in the 3D block, 2 in the 1D block. ReadElementBlock uses the same
        // widths, and the two must agree.
        const int k = block == 1 ? 8 : 2;
        int64_t pos = b.start + 4 * numCounts;
        b.connectivity = pos;
        ok = AddSection(pos, e, k, 4, fileSize) && AddSection(pos, e, 1, 1, fileSize);
        b.partDefinitions = pos;
        ok = ok && AddSection(pos, p, 1, 4, fileSize);
        b.partTitles = pos;
        ok = ok && AddSection(pos, p, 1, 50, fileSize);
        b.functionNames = pos;
        ok = ok && AddSection(pos, ef, 1, 81, fileSize);
        b.elementValues = pos;
        ok = ok && AddSection(pos, ef, e, 4, fileSize);
        b.tensorNames = pos;
        ok = ok && AddSection(pos, t, 1, 81, fileSize);
        b.tensorValues = pos;
        // Tensor values per element take 24 bytes (6 floats) in 3D and 36 bytes (9 floats) in 1D.
        // ReadResultInfos steps by the same sizes.
        ok = ok && AddSection(pos, t, e, block == 1 ? 24 : 36, fileSize);
        b.skews = pos;
        if (block == 2 && m_iMagic == kMagicB)
            ok = ok && AddSection(pos, e, 1, 4, fileSize);
        b.elementMasses = pos;
        if (m_aiFlags[0] == 1)
            ok = ok && AddSection(pos, e, 1, 4, fileSize);
        b.elementIds = pos;
        if (m_aiFlags[1] == 1)
            ok = ok && AddSection(pos, e, 1, 4, fileSize);
        if (m_aiFlags[4] == 1)
            ok = ok && AddSection(pos, p, 3, 4, fileSize);
        b.end = pos;
        next = pos;
        if (!ok)
            break;
        // Members take the counts only after the whole block is known to fit, so no reader can
        // size an array by an unchecked count.
        if (block == 1)
            m_iE3 = c[0], m_iP3 = c[1], m_iEF3 = c[2], m_iT3 = c[3];
        else
            m_iE1 = c[0], m_iP1 = c[1], m_iEF1 = c[2], m_iT1 = c[3];
    }
    // Element and connectivity counts must fit the engine's records.
    if (ok && (int64_t(m_iF) + m_iE3 + m_iE1 > INT_MAX || GetConnectivitySize() > INT_MAX ||
               int64_t(m_iP) + m_iP3 + m_iP1 > INT_MAX || 3LL * m_iN > INT_MAX))
        ok = false;
    // Closed after the header, so that a family of many files does not hold one handle per state.
    CloseFile();
    if (!ok)
    {
        // Counts that do not fit the file would send later reads astray:
        // the state offers nothing.
        const XJString title = m_sTitle;
        // Reset clears the title, which is why a copy was taken above.
        Reset();
        m_sFileName = fileName;
        m_sTitle = title;
        XJRadiossWriteError("Error accessing file");
        return false;
    }
    return true;
}

// Caches the ids, so later calls return at once without touching the file. On success the file
// stays open, because ReadElementBlock calls this in the middle of its work; other callers close
// it themselves. Callers check HasIds first, since the offset is meaningful only when ids are
// stored.
bool XJRadiossStateFile::ReadNodeIds()
{
    if (m_piNodeIds)
        return true;
    std::unique_ptr<int[]> ids = NewArray<int>(m_iN);
    if (!ids)
        return false;
    if (!Seek(m_b2.nodeIds) || !ReadInts(ids.get(), m_iN))
    {
        XJRadiossWriteError("Error reading node ids");
        CloseFile();
        return false;
    }
    m_piNodeIds = std::move(ids);
    return true;
}

// Caches three floats per node and, unlike ReadNodeIds, closes the file on success too. The
// pointer handed out by GetNodeCoordinates stays valid until Reset or until the state is
// destroyed.
bool XJRadiossStateFile::ReadNodeCoordinates()
{
    if (m_pfCoordinates)
        return true;
    std::unique_ptr<float[]> xyz = NewArray<float>(3LL * m_iN);
    if (!xyz)
        return false;
    const bool ok = Seek(m_b2.coordinates) && ReadFloats(xyz.get(), 3LL * m_iN);
    CloseFile();
    if (!ok)
    {
        XJRadiossWriteError("Error reading node coordinates");
        return false;
    }
    m_pfCoordinates = std::move(xyz);
    return true;
}

// Index of the part made up for a block that has elements but lists no parts, or -1 when the block
// needs none. These parts follow the listed ones in block order. With m_iP = 2 and both 3D and 1D
// elements present without parts, 3D gets 2, 1D gets 3, and GetNumParts returns 4.
int XJRadiossStateFile::GetOwnPartIndex(int block) const
{
    if (GetNumListedParts() == 0)
        return -1; // the whole file is one part
    const int elements[3] = {m_iF, m_iE3, m_iE1};
    const int parts[3] = {m_iP, m_iP3, m_iP1};
    if (block < 0 || block > 2 || elements[block] == 0 || parts[block] > 0)
        return -1;
    int index = GetNumListedParts();
    for (int b = 0; b < block; ++b)
        if (elements[b] > 0 && parts[b] == 0)
            ++index;
    return index;
}

int XJRadiossStateFile::GetNumParts() const
{
    int total = GetNumListedParts();
    for (int b = 0; b < 3; ++b)
        if (GetOwnPartIndex(b) >= 0)
            ++total;
    return total;
}

// Fills the slots of one block in arrays that span all blocks, and closes the file at the end.
// Each section read starts with its own Seek, so the id and node reads in between may move the
// file position freely.
bool XJRadiossStateFile::ReadElementBlock(int block, int* connectivity, int* elementIds,
                                          int* partIndices, int* starts, int* types)
{
    const char* name = kBlockNames[block];
    const int n = block == 0 ? m_iF : block == 1 ? m_iE3 : m_iE1;
    const int k = block == 0 ? 4 : block == 1 ? 8 : 2;
    const int p = block == 0 ? m_iP : block == 1 ? m_iP3 : m_iP1;
    // First slots of the block in the shared arrays: e0 for elements, c0 for connectivity, q0 for
    // parts. With m_iF = 10 and m_iE3 = 5, the 1D elements start at element 15 and connectivity
    // entry 4 * 10 + 8 * 5 = 80.
    const int e0 = block == 0 ? 0 : block == 1 ? m_iF : m_iF + m_iE3;
    const int64_t c0 = block == 0 ? 0 : block == 1 ? 4LL * m_iF : 4LL * m_iF + 8LL * m_iE3;
    const int q0 = block == 0 ? 0 : block == 1 ? m_iP : m_iP + m_iP3;
    const int64_t connPos = block == 0   ? m_b2.connectivity
                            : block == 1 ? m_b3.connectivity
                                         : m_b1.connectivity;
    const int64_t idPos = block == 0   ? m_b2.elementIds
                          : block == 1 ? m_b3.elementIds
                                       : m_b1.elementIds;
    const int64_t partPos = block == 0   ? m_b2.partDefinitions
                            : block == 1 ? m_b3.partDefinitions
                                         : m_b1.partDefinitions;
    XJString text;
    // Reports with the block's name and closes the file; it returns false so that callers can
    // return its result.
    auto fail = [&](const char* format)
    {
        text.SetFormat(format, name);
        XJRadiossWriteError(~text);
        CloseFile();
        return false;
    };

    int* conn = connectivity + c0;
    if (!Seek(connPos) || !ReadInts(conn, int64_t(n) * k))
        return fail("Error reading %s connectivities");
    if (HasIds())
    {
        if (!Seek(idPos) || !ReadInts(elementIds + e0, n))
            return fail("Error reading ids for %s elements");
        // Two equal ids at the start are taken as a block without real numbering, and new ones are
        // generated. If that is refused, the ids from the file stay as they are.
        if (n >= 2 && elementIds[e0] == elementIds[e0 + 1])
            GenerateElementIds(elementIds + e0, n);
    }
    else
    {
        // Without stored ids an element's id is its position in the shared numbering, counted from
        // 0, and connectivity keeps node indices.
        for (int i = 0; i < n; ++i)
            elementIds[e0 + i] = e0 + i;
    }
    std::unique_ptr<int[]> definitions = NewArray<int>(p);
    if (!definitions)
        return false;
    if (!Seek(partPos) || !ReadInts(definitions.get(), p))
        return fail("Error reading part definitions for %s");
    if (HasIds() && !ReadNodeIds())
    {
        CloseFile();
        return false;
    }
    // Sorted definitions let the loop below move one cursor forward over all elements; otherwise
    // each element needs its own search.
    bool sorted = true;
    for (int j = 1; j < p; ++j)
        sorted = sorted && definitions[j - 1] <= definitions[j];

    // Definitions are exclusive end positions within the block. With {3, 7}, elements 0 to 2
    // belong to part 0 and 3 to 6 to part 1. Elements from 7 on also go to part 1, the last one.
    int part = 0; // the first j with i < definitions[j], for sorted definitions
    for (int i = 0; i < n; ++i)
    {
        int* entry = conn + int64_t(k) * i;
        // Fits an int because ReadHeader refuses a file whose GetConnectivitySize() exceeds
        // INT_MAX.
        starts[e0 + i] = int(c0 + int64_t(k) * i);
        // An index outside the node list would read past the ids.
        for (int j = 0; j < k; ++j)
        {
            if (entry[j] < 0 || entry[j] >= m_iN)
                return fail("Error reading %s connectivities");
            // Indices become node ids here, in place. The range check must come first, and the
            // array must not be mapped twice.
            if (HasIds())
                entry[j] = m_piNodeIds[entry[j]];
        }
        if (block == 0)
        {
            // A repeated last node marks a triangle: {5, 8, 9, 9}. In kMagicA files {5, 8, 8, 5}
            // runs there and back and is a beam. The triangle test comes first, so four equal
            // nodes give a triangle.
            if (entry[2] == entry[3])
                types[e0 + i] = kTriangle;
            else if (m_iMagic == kMagicA && entry[3] == entry[0] && entry[2] == entry[1])
                types[e0 + i] = kBeam;
            else
                types[e0 + i] = kQuad;
        }
        else
            types[e0 + i] = block == 1 ? kHexahedron : kBeam;

        int local = -1;
        if (p > 0)
        {
            if (i < definitions[0])
                local = 0;
            else if (i >= definitions[p - 1])
                local = p - 1;
            else if (sorted)
            {
                // Skips past empty parts as well: with {3, 3, 7}, element 3 moves the cursor from
                // 0 to 2 at once. The cursor never goes back, so the whole block costs one pass
                // over elements and parts.
                while (part < p && definitions[part] <= i)
                    ++part;
                local = part;
            }
            else
            {
                // Takes the first neighbouring pair that brackets i. One exists, since the tests
                // above leave definitions[0] <= i < definitions[p - 1].
                for (int j = 0; j + 1 < p && local < 0; ++j)
                    if (definitions[j] <= i && i < definitions[j + 1])
                        local = j + 1;
            }
        }
        // local is negative just when the block lists no parts. The element then gets the block's
        // made-up part, or -1 when the file lists no parts at all.
        partIndices[e0 + i] = local < 0 ? GetOwnPartIndex(block) : q0 + local;
    }
    CloseFile();
    return true;
}

// Numbers n elements upward from the largest of the blocks' last stored ids: with last ids 20, 500
// and 30, the new ones are 501, 502 and so on. Only the last id of each block is read, not the
// whole list. ids is left untouched on failure.
bool XJRadiossStateFile::GenerateElementIds(int* ids, int n)
{
    int64_t largest = INT64_MIN;
    const struct
    {
        bool present;
        int64_t position;
    } lasts[3] = {{m_iF > 0, m_b2.elementIds + 4LL * (m_iF - 1)},
                  {Has3D() && m_iE3 > 0, m_b3.elementIds + 4LL * (m_iE3 - 1)},
                  {Has1D() && m_iE1 > 0, m_b1.elementIds + 4LL * (m_iE1 - 1)}};
    for (const auto& last : lasts)
    {
        if (!last.present)
            continue;
        int id = 0;
        if (!Seek(last.position) || !ReadInt(id))
            return false;
        largest = std::max(largest, int64_t(id));
    }
    // The highest new id is largest + n, so this test alone guards the int range. INT64_MIN means
    // that no block had an element.
    if (largest == INT64_MIN || largest + n > INT_MAX)
        return false;
    for (int i = 0; i < n; ++i)
        ids[i] = int(largest + 1 + i);
    return true;
}

// Names and indices run from 0 to GetNumParts() - 1, in the same order as the part indices of
// ReadElementBlock: the listed parts block by block, then the made-up ones.
bool XJRadiossStateFile::ReadPartNames(XJStringArray& names, XJIntArray& indices)
{
    const int total = GetNumParts();
    names.Free();
    indices.Free();
    // All slots are added first, because the titles and the made-up names below are then assigned
    // by index.
    for (int j = 0; j < total; ++j)
        if (!names.Add(XJString("")) || !indices.Add(j))
            return false;
    const struct
    {
        int count;
        int64_t position;
    } blocks[3] = {{m_iP, m_b2.partTitles}, {m_iP3, m_b3.partTitles}, {m_iP1, m_b1.partTitles}};
    int j = 0;
    for (const auto& b : blocks)
    {
        // One Seek per block is enough: the titles are consecutive fields of 50 bytes, and
        // ReadString moves on by exactly that much.
        if (b.count > 0 && !Seek(b.position))
        {
            CloseFile();
            return false;
        }
        for (int i = 0; i < b.count; ++i, ++j)
        {
            XJString title;
            if (!ReadString(title, 50))
            {
                CloseFile();
                return false;
            }
            names[j] = ShortenPartName(title);
        }
    }
    for (int b = 0; b < 3; ++b)
        if (GetOwnPartIndex(b) >= 0)
            names[GetOwnPartIndex(b)] = XJString(kBlockNames[b]) + " elements";
    CloseFile();
    return true;
}

// A title with fewer than three integer words is just trimmed. Otherwise words two to five are
// dropped, and the first is kept only if it is numeric: "12 3 4 5 6 Door" becomes "12 Door".
XJString XJRadiossStateFile::ShortenPartName(const XJString& text)
{
    XJString trimmed = text;
    trimmed.Trim();
    if (trimmed.CountIntegerWords() < 3)
        return trimmed;
    XJString first = trimmed.GetFirstWord();
    for (int i = 0; i < 4; ++i)
        trimmed.GetNextWord();
    XJString name;
    if (first.IsNumeric())
        name = first + " ";
    name += trimmed.GetRemainder();
    // A title that ends by its fifth word ("Part 1 2 3 Name", "7 8 9") would
    // keep nothing, or a number and a blank: the part keeps a name to read.
    name.Trim();
    if (name.IsEmpty())
        return text.Trimmed();
    return name;
}

// ---------------------------------------------------------------------------
// Results of one member

void XJRadiossStateFile::AddResultInfo(int kind, const XJString& name)
{
    XJRadiossResultInfo info;
    info.m_iKind = kind;
    // The index is the entry's place in the list, taken before it is added. It serves as the
    // result's id outside, so entries must not be removed or reordered later.
    info.m_iIndex = int(m_aResultInfos.size());
    info.m_sName = name;
    m_aResultInfos.push_back(info);
}

// Builds the entry list once. All kinds below 1001 are added first, then the vectors, then the
// computed displacement; GetNumLeadingResultInfos and ReadVector rest on that order.
// m_bSameGeometry must be final by now, as it decides on the last entry.
bool XJRadiossStateFile::ReadResultInfos()
{
    if (m_bResultInfosRead)
        return true;
    // Set before the reads, so a failed pass isn't repeated: later calls return true with the
    // entries gathered until then.
    m_bResultInfosRead = true;
    m_aResultInfos.clear();
    m_bDisplacementVector = false;
    const int64_t n = m_iN, f = m_iF, e3 = m_iE3, e1 = m_iE1;

    // Each step appends its entries with their layout; a failed name read
    // ends the list there.
    auto entry = [&](int kind, const XJString& name, int location, int64_t items, int components,
                     int64_t first)
    {
        AddResultInfo(kind, name);
        XJRadiossResultInfo& info = m_aResultInfos.back();
        info.m_iLocation = location;
        info.m_iNumItems = int(items);
        info.m_iNumComponents = components;
        info.m_iFirstValue = first;
    };
    auto failed = [&](const char* text)
    {
        XJRadiossWriteError(text);
        CloseFile();
        return false;
    };

    XJString name;
    // The first m_iNF names are nodal, the rest belong to 2D elements. With m_iNF = 2 and m_iEF =
    // 3, name 4 is element function 2.
    for (int j = 0; j < m_iNF + m_iEF; ++j)
    {
        if (!ReadName(name, m_b2.functionNames + 81LL * j))
            return failed("Error reading 2D resultinfo");
        if (j < m_iNF)
            entry(2, name, 1, n, 1, m_b2.nodalValues + 4 * n * j);
        else
            entry(3, name, 2, f, 1, m_b2.elementValues + 4 * f * (j - m_iNF));
    }
    for (int j = 0; j < m_iEF3; ++j)
    {
        if (!ReadName(name, m_b3.functionNames + 81LL * j))
            return failed("Error reading 3D resultinfo");
        entry(4, name, 2, e3, 1, m_b3.elementValues + 4 * e3 * j);
    }
    for (int j = 0; j < m_iEF1; ++j)
    {
        if (!ReadName(name, m_b1.functionNames + 81LL * j))
            return failed("Error reading 1D resultinfo");
        entry(1, name, 2, e1, 1, m_b1.elementValues + 4 * e1 * j);
    }
    // Masses carry no stored names. The element entries share the name "Element Mass" on purpose:
    // BuildResultMetaData lists it once and ReadResult fills all blocks that have it.
    if (m_aiFlags[0] == 1)
    {
        if (Has1D() && e1 > 0)
            entry(5, "Element Mass", 2, e1, 1, m_b1.elementMasses);
        entry(6, "Node Mass", 1, n, 1, m_b2.nodeMasses);
        if (f > 0)
            entry(7, "Element Mass", 2, f, 1, m_b2.elementMasses);
        if (Has3D() && e3 > 0)
            entry(8, "Element Mass", 2, e3, 1, m_b3.elementMasses);
    }
    for (int j = 0; j < m_iT; ++j)
    {
        if (!ReadName(name, m_b2.tensorNames + 81LL * j))
            return failed("Error reading 2D tensor resultinfo");
        entry(110, name, 2, f, 3, m_b2.tensorValues + 12 * f * j);
    }
    for (int j = 0; Has3D() && j < m_iT3; ++j)
    {
        if (!ReadName(name, m_b3.tensorNames + 81LL * j))
            return failed("Error reading 3D tensor resultinfo");
        entry(119, name, 2, e3, 6, m_b3.tensorValues + 24 * e3 * j);
    }
    for (int j = 0; Has1D() && j < m_iT1; ++j)
    {
        if (!ReadName(name, m_b1.tensorNames + 81LL * j))
            return failed("Error reading 1D tensor resultinfo");
        for (int c = 0; c < 9; ++c)
        {
            XJString component;
            component.SetFormat(kTorsorPatterns[c], ~name);
            // All nine components point to the same block of values, 9 floats per element. The
            // entry counts as one component, and its kind tells ReadResultValues which column to
            // pick.
            entry(101 + c, component, 2, e1, 1, m_b1.tensorValues + 36 * e1 * j);
        }
    }
    for (int j = 0; j < m_iV; ++j)
    {
        if (!ReadName(name, m_b2.vectorNames + 81LL * j))
            return failed("Error reading vector resultinfo");
        entry(1001, name, 1, n, 3, m_b2.vectorValues + 12 * n * j);
        if (name == "Displacement")
            m_bDisplacementVector = true;
    }
    // Has no values in the file, hence the offset -1. XJRadiossParser::GetResult computes it from
    // coordinates, so this entry must not reach ReadResultValues or ReadVector.
    if (m_bSameGeometry)
        entry(10001, "Displacement", 1, n, 3, -1);
    CloseFile();
    return true;
}

// Describes the entries to the outside. A name that occurs in several blocks is listed once, under
// the index of its first entry, and the computed displacement gives way to a stored one.
bool XJRadiossStateFile::BuildResultMetaData(XJFRList<XJFRResultInfo>& list) const
{
    std::set<std::string> seen;
    for (const XJRadiossResultInfo& entry : m_aResultInfos)
    {
        if (entry.m_iKind == 10001 && m_bDisplacementVector)
            continue;
        if (!seen.insert(std::string(~entry.m_sName)).second)
            continue;
        XJFRResultInfo* info = new (std::nothrow) XJFRResultInfo;
        if (!info)
            return false;
        info->m_iID = entry.m_iIndex;
        info->m_sName = entry.m_sName;
        info->m_iMapping = entry.m_iLocation == 1 ? 1 : 2;
        info->m_iNumComponents = entry.m_iNumComponents;
        // Published kinds: 4 for tensors, 3 for displacements, stored or computed, 2 for other
        // vectors, 1 for scalars. The displacement test must come before the general one for kind
        // 1001.
        if (entry.m_iKind == 110 || entry.m_iKind == 119)
            info->m_iKind = 4;
        else if (entry.m_iKind == 10001 ||
                 (entry.m_iKind == 1001 && entry.m_sName.CompareNoCase("Displacement") == 0))
            info->m_iKind = 3;
        else if (entry.m_iKind == 1001)
            info->m_iKind = 2;
        else
            info->m_iKind = 1;
        // The list holds the entry from here on; it is deleted here only when Add refuses it.
        if (list.Add(info) < 0)
        {
            delete info;
            return false;
        }
    }
    return true;
}

// Counts the entries before the first vector, so r minus this count is the vector's number in the
// file.
int XJRadiossStateFile::GetNumLeadingResultInfos() const
{
    int count = 0;
    while (count < int(m_aResultInfos.size()) && m_aResultInfos[size_t(count)].m_iKind < 1001)
        ++count;
    return count;
}

// Puts one block's values at their place in an array that spans all elements, leaving the other
// elements alone. ReadResult calls it for element entries only and must provide m_iNumComponents
// floats per element.
bool XJRadiossStateFile::ReadResultValues(const XJRadiossResultInfo& entry, float* array)
{
    const bool torsor = entry.m_iKind >= 101 && entry.m_iKind <= 109;
    // The nine torsor components are stored side by side, so all are read although the entry has a
    // single component.
    const int width = torsor ? 9 : entry.m_iNumComponents;
    const int64_t count = int64_t(entry.m_iNumItems) * width;
    std::unique_ptr<float[]> values = NewArray<float>(count);
    if (!values)
        return false;
    if (!Seek(entry.m_iFirstValue) || !ReadFloats(values.get(), count))
    {
        XJRadiossWriteError("Error reading results");
        CloseFile();
        return false;
    }
    int64_t start = 0;
    // First element of the entry's block: m_iF for 3D kinds, m_iF + m_iE3 for 1D kinds including
    // the torsors, 0 for 2D. A new element kind needs a case here, or its values land on the 2D
    // elements.
    switch (entry.m_iKind)
    {
    case 4:
    case 8:
    case 119:
        start = m_iF;
        break;
    case 1:
    case 5:
        start = int64_t(m_iF) + m_iE3;
        break;
    default:
        start = torsor ? int64_t(m_iF) + m_iE3 : 0;
        break;
    }
    // Tensors are copied whole, so the start scales with the components: with m_iF = 10, 3D
    // tensors begin at float 6 * 10 = 60.
    if (entry.m_iKind == 110 || entry.m_iKind == 119)
        std::memcpy(array + entry.m_iNumComponents * start, values.get(),
                    size_t(count) * sizeof(float));
    else
    {
        const int c = torsor ? entry.m_iKind - 101 : 0;
        // For kind 103, c is 2, and element i takes values[9 * i + 2]. Plain scalars have width 1
        // and c = 0.
        for (int64_t i = 0; i < entry.m_iNumItems; ++i)
            array[start + i] = values[i * width + c];
    }
    CloseFile();
    return true;
}

// Returns an array the caller owns, covering all nodes or all elements of the state; components
// and count stay 0 on failure. For element results, r stands for the name: every leading entry
// with the same name and number of components adds its block.
std::unique_ptr<float[]> XJRadiossStateFile::ReadResult(int r, int& components, int64_t& count)
{
    components = 0;
    count = 0;
    if (r < 0 || r >= int(m_aResultInfos.size()))
        return nullptr;
    const XJRadiossResultInfo& entry = m_aResultInfos[size_t(r)];
    if (entry.m_iLocation == 1)
    {
        const int64_t total = int64_t(entry.m_iNumComponents) * m_iN;
        std::unique_ptr<float[]> values = NewArray<float>(total);
        if (!values)
            return nullptr;
        const bool ok = Seek(entry.m_iFirstValue) && ReadFloats(values.get(), total);
        CloseFile();
        if (!ok)
        {
            XJRadiossWriteError("Error reading results");
            return nullptr;
        }
        components = entry.m_iNumComponents;
        count = total;
        return values;
    }
    const int64_t total = int64_t(entry.m_iNumComponents) * GetNumElements();
    std::unique_ptr<float[]> values = NewArray<float>(total);
    if (!values)
        return nullptr;
    // FLT_MAX marks elements without a value, such as the 1D elements when a result exists in 2D
    // alone.
    for (int64_t i = 0; i < total; ++i)
        values[i] = FLT_MAX;
    const int leading = GetNumLeadingResultInfos();
    for (int i = 0; i < leading; ++i)
    {
        const XJRadiossResultInfo& other = m_aResultInfos[size_t(i)];
        if (other.m_iLocation == 2 && other.m_iNumComponents == entry.m_iNumComponents &&
            other.m_sName == entry.m_sName)
            ReadResultValues(other, values.get());
    }
    components = entry.m_iNumComponents;
    count = total;
    return values;
}

std::unique_ptr<float[]> XJRadiossStateFile::ReadVector(int r)
{
    // Works because vectors directly follow the leading entries. The computed displacement stands
    // after them, gives j = m_iV and is refused.
    const int j = r - GetNumLeadingResultInfos();
    if (j < 0 || j >= m_iV)
        return nullptr;
    std::unique_ptr<float[]> values = NewArray<float>(3LL * m_iN);
    if (!values)
        return nullptr;
    const bool ok =
        Seek(m_b2.vectorValues + 12LL * m_iN * j) && ReadFloats(values.get(), 3LL * m_iN);
    CloseFile();
    if (!ok)
    {
        XJRadiossWriteError("Error reading vectors");
        return nullptr;
    }
    return values;
}

// ---------------------------------------------------------------------------
// The family

bool XJRadiossParser::IsAnimationFile(const XJString& fileName)
{
    FILE* file = std::fopen(~fileName, "rb");
    if (!file)
        return false;
    unsigned char b[4];
    const bool read = std::fread(b, 1, 4, file) == 4;
    std::fclose(file);
    if (!read)
        return false;
    uint32_t stored = 0;
    std::memcpy(&stored, b, 4);
    uint32_t reversed = stored;
    XJSwapBytes(&reversed, 4, 1);
    for (uint32_t word : {stored, reversed})
        if (word == XJRadiossStateFile::kMagicA || word == XJRadiossStateFile::kMagicB)
            return true;
    return false;
}

bool XJRadiossParser::AreAnimationFiles(const XJStringArray& fileNames)
{
    // An empty list is not a family, so it gives false and not a vacuous true.
    if (fileNames.GetNumItems() < 1)
        return false;
    for (int i = 0; i < fileNames.GetNumItems(); ++i)
        if (!IsAnimationFile(fileNames[i]))
            return false;
    return true;
}

// Collects the file itself and the members of its family with higher numbers. Opening ModelA003
// takes ModelA004 and later ones but not ModelA001, so the opened file is state 0. The others
// follow in the order the listing yields them.
bool XJRadiossParser::ScanFileFamily(const XJString& fileName)
{
    m_asFileNames.Free();
    // Every name is kept absolute: the scan changes the current directory.
    XJString absolute;
    if (!XJFileMakeAbsolute(fileName, absolute) || absolute.IsEmpty())
        absolute = fileName;
    if (!m_asFileNames.Add(absolute))
        return false;
    const int slash = absolute.Find('/', -1, false);
    const XJString directory = slash >= 0 ? absolute.Left(slash + 1) : XJString("");
    const XJString base = slash >= 0 ? absolute.Mid(slash + 1) : absolute;
    if (!directory.IsEmpty())
        XJFileChangeDirectory(directory);
    XJString stem = base;
    const int dot = stem.Find('.', -1, false);
    if (dot >= 0)
        stem.Truncate(dot);
    // A name without three final digits has no family; the one file already added is the whole
    // list.
    if (stem.GetLength() < 3 || !ThreeDigits(stem.Right(3)))
        return true;
    const int first = stem.Right(3).ToInt();
    stem.Truncate(stem.GetLength() - 3);

    XJFileListHandle listing;
    XJFileListInit(listing);
    XJString entry;
    XJString pattern = directory + stem + "*";
    bool more = XJFileListDirectory(entry, listing, pattern);
    while (more && !entry.IsBlank())
    {
        // Looks at just the three characters after the stem, so an extension on a member's name
        // doesn't matter.
        const XJString head = entry.Left(stem.GetLength() + 3);
        const XJString number = head.GetLength() >= 3 ? head.Right(3) : XJString("");
        if (ThreeDigits(number) && number.ToInt() > first)
        {
            const XJString member = directory + entry;
            // The name pattern also matches unrelated files, so the content decides. A file that
            // isn't an animation file is passed over; only a failed Add ends the scan.
            if (IsAnimationFile(member) && !m_asFileNames.Add(member))
            {
                XJFileListClose(listing);
                return false;
            }
        }
        entry = XJFileListNext(listing);
    }
    XJFileListClose(listing);
    return true;
}

// Splits the first file's name by the same rule as the scan: "/r/ModelA003" gives "/r/ModelA" and
// 3. Both outputs keep their old values when it returns false.
bool XJRadiossParser::GetNumberedStem(XJString& folderAndStem, int& number) const
{
    if (m_asFileNames.GetNumItems() < 1)
        return false;
    const XJString& first = m_asFileNames[0];
    const int slash = first.Find('/', -1, false);
    XJString stem = slash >= 0 ? first.Mid(slash + 1) : first;
    const int dot = stem.Find('.', -1, false);
    if (dot >= 0)
        stem.Truncate(dot);
    if (stem.GetLength() < 3 || !ThreeDigits(stem.Right(3)))
        return false;
    number = stem.Right(3).ToInt();
    stem.Truncate(stem.GetLength() - 3);
    folderAndStem = (slash >= 0 ? first.Left(slash + 1) : XJString("")) + stem;
    return true;
}

// Reads all headers and marks the leading run of states that share the first mesh. It succeeds if
// the first header is good; a later failed one stays in the list with zero counts.
bool XJRadiossParser::Open(const XJString& fileName)
{
    m_apStates.clear();
    if (!ScanFileFamily(fileName))
        return false;
    bool firstRead = false;
    for (int i = 0; i < m_asFileNames.GetNumItems(); ++i)
    {
        std::unique_ptr<XJRadiossStateFile> state(new (std::nothrow) XJRadiossStateFile);
        if (!state)
            return false;
        const bool ok = state->ReadHeader(m_asFileNames[i]);
        if (i == 0)
            firstRead = ok;
        // Added even when its header failed, so state s and file name s keep belonging together.
        m_apStates.push_back(std::move(state));
    }
    if (!firstRead)
        return false;
    m_apStates[0]->m_bGeometryStart = true;
    // Stops at the first change. With five states and a new mesh at state 2, states 0 and 1 offer
    // a computed displacement, state 2 becomes a geometry start, and states 3 and 4 are not
    // compared, so they offer none.
    for (int j = 0; j + 1 < GetNumStates(); ++j)
    {
        if (IsSameGeometry(j, j + 1))
        {
            m_apStates[size_t(j)]->m_bSameGeometry = true;
            m_apStates[size_t(j) + 1]->m_bSameGeometry = true;
            continue;
        }
        // State j keeps the flag of the pair before: its mesh is still the
        // first state's, and so is its computed displacement.
        m_apStates[size_t(j) + 1]->m_bSameGeometry = false;
        m_apStates[size_t(j) + 1]->m_bGeometryStart = true;
        break;
    }
    return true;
}

XJRadiossStateFile* XJRadiossParser::State(int s)
{
    return s >= 0 && s < GetNumStates() ? m_apStates[size_t(s)].get() : nullptr;
}

const XJRadiossStateFile* XJRadiossParser::GetState(int s) const
{
    return s >= 0 && s < GetNumStates() ? m_apStates[size_t(s)].get() : nullptr;
}

int XJRadiossParser::GetNumNodes(int s) const
{
    const XJRadiossStateFile* state = GetState(s);
    return state ? state->m_iN : 0;
}

int XJRadiossParser::GetNumElements(int s) const
{
    const XJRadiossStateFile* state = GetState(s);
    return state ? state->GetNumElements() : 0;
}

int XJRadiossParser::GetConnectivitySize(int s) const
{
    const XJRadiossStateFile* state = GetState(s);
    return state ? int(state->GetConnectivitySize()) : 0;
}

int XJRadiossParser::GetNumParts(int s) const
{
    const XJRadiossStateFile* state = GetState(s);
    return state ? state->GetNumParts() : 0;
}

XJString XJRadiossParser::GetStateTitle(int s) const
{
    const XJRadiossStateFile* state = GetState(s);
    return state ? state->m_sTitle : XJString("");
}

// Null both when the file stores no ids and when reading fails. The state owns the array.
const int* XJRadiossParser::GetNodeIds(int s)
{
    XJRadiossStateFile* state = State(s);
    if (!state || !state->HasIds())
        return nullptr;
    // Closed here too: a caller that reads no elements next would keep one
    // handle open per state of a long family.
    const bool read = state->ReadNodeIds();
    state->CloseFile();
    return read ? state->m_piNodeIds.get() : nullptr;
}

const float* XJRadiossParser::GetNodeCoordinates(int s)
{
    XJRadiossStateFile* state = State(s);
    if (!state || !state->ReadNodeCoordinates())
        return nullptr;
    return state->m_pfCoordinates.get();
}

// Gives xyz minus reference, value by value, so both must list the nodes in the same order. The
// caller owns the result and the reference is not changed.
std::unique_ptr<float[]> XJRadiossParser::GetCoordinateDifference(const float* reference,
                                                                  int64_t numValues, int s)
{
    XJRadiossStateFile* state = State(s);
    // A reference of another length would be read past its end.
    if (!state || !reference || numValues != 3LL * state->m_iN)
        return nullptr;
    const float* xyz = GetNodeCoordinates(s);
    if (!xyz)
        return nullptr;
    std::unique_ptr<float[]> difference = NewArray<float>(numValues);
    if (!difference)
        return nullptr;
    for (int64_t i = 0; i < numValues; ++i)
        difference[i] = xyz[i] - reference[i];
    return difference;
}

// Walks back to the nearest geometry start. With starts at 0 and 2, states 0 and 1 give 0 and
// state 4 gives 2. A state outside the range gives -1.
int XJRadiossParser::GetGeometryState(int s) const
{
    for (int t = s < GetNumStates() ? s : -1; t >= 0; --t)
        if (m_apStates[size_t(t)]->m_bGeometryStart)
            return t;
    return -1;
}

// Meaningful only after the state's entries have been read; until then it is false.
bool XJRadiossParser::HasDisplacementVector(int s) const
{
    const XJRadiossStateFile* state = GetState(s);
    return state && state->m_bDisplacementVector;
}

// Compares node and element counts first, as that needs no file access, then the node ids in
// order. If either file stores no ids, equal counts suffice. Coordinates are not compared, since
// they are expected to move.
bool XJRadiossParser::IsSameGeometry(int s1, int s2)
{
    XJRadiossStateFile* a = State(s1);
    XJRadiossStateFile* b = State(s2);
    if (!a || !b || a->m_iN != b->m_iN || a->GetNumElements() != b->GetNumElements())
        return false;
    if (!a->HasIds() || !b->HasIds())
        return true;
    const bool readA = a->ReadNodeIds();
    // Closed before the other file is opened, so that one handle at a time is in use.
    a->CloseFile();
    const bool readB = readA && b->ReadNodeIds();
    b->CloseFile();
    if (!readA || !readB)
        return false;
    return a->m_iN == 0 || std::memcmp(a->m_piNodeIds.get(), b->m_piNodeIds.get(),
                                       sizeof(int) * size_t(a->m_iN)) == 0;
}

// The caller supplies the arrays: GetConnectivitySize(s) ints for connectivity and
// GetNumElements(s) for each of the others. After a failure they may be partly filled.
bool XJRadiossParser::GetElements(int s, int* connectivity, int* elementIds, int* partIndices,
                                  int* starts, int* types)
{
    XJRadiossStateFile* state = State(s);
    if (!state || !connectivity || !elementIds || !partIndices || !starts || !types)
        return false;
    bool ok = state->ReadElementBlock(0, connectivity, elementIds, partIndices, starts, types);
    if (ok && state->Has3D())
        ok = state->ReadElementBlock(1, connectivity, elementIds, partIndices, starts, types);
    if (ok && state->Has1D())
        ok = state->ReadElementBlock(2, connectivity, elementIds, partIndices, starts, types);
    state->CloseFile();
    return ok;
}

bool XJRadiossParser::GetPartNames(int s, XJStringArray& names, XJIntArray& indices)
{
    XJRadiossStateFile* state = State(s);
    return state && state->ReadPartNames(names, indices);
}

// With s = -1 all states read their entries, but the list describes state 0. Entries gathered
// before a failure are still listed, though the result is false.
bool XJRadiossParser::ReadResultInfos(XJFRList<XJFRResultInfo>& list, int s)
{
    if (s == -1)
    {
        bool ok = true;
        // The read stands before "&& ok" so that one failing state doesn't keep the later ones
        // from being read.
        for (int t = 0; t < GetNumStates(); ++t)
            ok = m_apStates[size_t(t)]->ReadResultInfos() && ok;
        return GetNumStates() > 0 && m_apStates[0]->BuildResultMetaData(list) && ok;
    }
    XJRadiossStateFile* state = State(s);
    if (!state)
        return false;
    const bool ok = state->ReadResultInfos();
    return state->BuildResultMetaData(list) && ok;
}

// Chooses the source by kind: below 1001 from the file through ReadResult, 1001 as a stored
// vector, otherwise as a difference of coordinates. r counts in the entry list of state s itself,
// which is read here if needed.
std::unique_ptr<float[]> XJRadiossParser::GetResult(int r, int s, int& components, int64_t& count)
{
    components = 0;
    count = 0;
    XJRadiossStateFile* state = State(s);
    if (!state || !state->ReadResultInfos() || r < 0 || r >= int(state->m_aResultInfos.size()))
        return nullptr;
    const XJRadiossResultInfo& entry = state->m_aResultInfos[size_t(r)];
    std::unique_ptr<float[]> values;
    if (entry.m_iKind < 1001)
        return state->ReadResult(r, components, count);
    if (entry.m_iKind == 1001)
        values = state->ReadVector(r);
    else
    {
        // The displacement is measured from the state where the current mesh began, so that state
        // itself gives zeros.
        const int g = GetGeometryState(s);
        const float* reference = g >= 0 ? GetNodeCoordinates(g) : nullptr;
        if (reference)
            values = GetCoordinateDifference(reference, 3LL * GetNumNodes(g), s);
    }
    if (values)
    {
        components = 3;
        count = 3LL * state->m_iN;
    }
    return values;
}

// Serves stored vectors only; a computed displacement returns null here and has to come from
// GetResult.
std::unique_ptr<float[]> XJRadiossParser::GetVector(int r, int s)
{
    XJRadiossStateFile* state = State(s);
    if (!state || !state->ReadResultInfos() || r < 0 || r >= int(state->m_aResultInfos.size()) ||
        state->m_aResultInfos[size_t(r)].m_iKind != 1001)
        return nullptr;
    return state->ReadVector(r);
}

// Finds the first entry of that name, so a stored vector wins over the computed one after it. It
// reads nothing itself and gives -1 until the state's entries have been read.
int XJRadiossParser::FindDisplacementResult(int s) const
{
    const XJRadiossStateFile* state = GetState(s);
    if (!state)
        return -1;
    for (const XJRadiossResultInfo& entry : state->m_aResultInfos)
        if (entry.m_sName == "Displacement")
            return entry.m_iIndex;
    return -1;
}

// Asks the list of state 0, the one published for s = -1, and so needs that state's entries to be
// read first.
bool XJRadiossParser::IsComputedDisplacement(int r) const
{
    const XJRadiossStateFile* state = GetState(0);
    return state && r >= 0 && r < int(state->m_aResultInfos.size()) &&
           state->m_aResultInfos[size_t(r)].m_iKind == 10001;
}
