/*
 * Turns a MARC post file into part names, a result list, meshes and nodal or element values. The
 * file is taken as a run of numbered blocks: increment 0 is the model at its start, and further
 * increments stand behind "****" markers. SetFile, DetectFileLayout and Open are called in that
 * order; Open scans the file once, filling m_increments with header words, variable lists and
 * block positions, and the loading methods then seek by those positions. A block is stepped over
 * by the same header words that size it when it is read, so reading and skipping must agree on its
 * layout. The file position is shared state, so a load that needs another load first runs that one
 * before it positions the file for itself.
 */
#include "XJMARCFileDataReader.h"

#include "XJFortranFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace
{
// Engine element types: 0 Beam, 1 Beam_3, 2 Triangle, 3 Triangle_6, 4 Quad,
// 5 Quad_8, 7 Tetrahedron, 8 Tetrahedron_10, 9 Hexahedron, 11 Hexahedron_20,
// 21 Unknown.
struct XJMARCTypeRange
{
    // Both ends belong to the range: {13, 17, 0} gives the value 0 to the five types 13 to 17. The
    // value is an engine element type in the first table below and a number of integration points
    // in the second.
    int first, last, value;
};

// A type that no range covers stays Unknown. The ranges are laid out in the order listed, so if
// two overlapped the later one would win. No range may reach 160 or more, since the loop that
// fills the lookup table writes by these bounds without checking them. Traced example: 134 falls
// in {134, 135, 7} and becomes a Tetrahedron.
const XJMARCTypeRange kXJMARCEngineTypes[] = {
    {1, 1, 0},     {5, 5, 0},     {9, 9, 0},     {13, 17, 0},   {25, 25, 0},   {36, 36, 0},
    {52, 52, 0},   {78, 79, 0},   {98, 98, 0},   {45, 45, 1},   {64, 65, 1},   {77, 77, 1},
    {2, 2, 2},     {6, 6, 2},     {37, 38, 2},   {50, 50, 2},   {138, 138, 2}, {49, 49, 3},
    {124, 126, 3}, {128, 129, 3}, {131, 132, 3}, {3, 3, 4},     {10, 11, 4},   {18, 20, 4},
    {39, 40, 4},   {68, 68, 4},   {75, 75, 4},   {80, 83, 4},   {85, 85, 4},   {111, 112, 4},
    {114, 116, 4}, {118, 119, 4}, {121, 122, 4}, {139, 140, 4}, {22, 22, 5},   {24, 24, 5},
    {26, 30, 5},   {32, 34, 5},   {41, 42, 5},   {46, 48, 5},   {53, 56, 5},   {58, 60, 5},
    {62, 63, 5},   {66, 67, 5},   {69, 70, 5},   {72, 74, 5},   {134, 135, 7}, {157, 157, 7},
    {127, 127, 8}, {130, 130, 8}, {133, 133, 8}, {7, 7, 9},     {43, 43, 9},   {84, 84, 9},
    {113, 113, 9}, {117, 117, 9}, {120, 120, 9}, {123, 123, 9}, {149, 149, 9}, {21, 21, 11},
    {23, 23, 11},  {35, 35, 11},  {44, 44, 11},  {57, 57, 11},  {61, 61, 11},  {71, 71, 11},
};

// A type that is not listed here counts one integration point. The value becomes the divisor of
// the element mean in ReadElementScalar, so an entry of 0 must not be added. The same bound as
// above holds: ranges end below 160.
const XJMARCTypeRange kXJMARCPoints[] = {
    {6, 6, 1},     {9, 9, 1},     {12, 12, 1},   {36, 38, 1},   {49, 51, 1},   {68, 68, 1},
    {97, 100, 1},  {114, 123, 1}, {134, 138, 1}, {140, 141, 1}, {31, 31, 2},   {45, 45, 2},
    {76, 79, 2},   {89, 90, 2},   {5, 5, 3},     {13, 17, 3},   {25, 25, 3},   {52, 52, 3},
    {64, 65, 3},   {87, 88, 3},   {124, 126, 3}, {128, 129, 3}, {131, 132, 3}, {3, 3, 4},
    {10, 11, 4},   {18, 20, 4},   {22, 22, 4},   {39, 40, 4},   {53, 56, 4},   {58, 60, 4},
    {69, 70, 4},   {72, 75, 4},   {80, 83, 4},   {85, 85, 4},   {95, 95, 4},   {111, 112, 4},
    {127, 127, 4}, {130, 130, 4}, {133, 133, 4}, {139, 139, 4}, {91, 92, 6},   {101, 102, 6},
    {8, 8, 7},     {7, 7, 8},     {43, 43, 8},   {57, 57, 8},   {61, 61, 8},   {71, 71, 8},
    {109, 109, 8}, {113, 113, 8}, {4, 4, 9},     {26, 30, 9},   {32, 34, 9},   {41, 42, 9},
    {62, 63, 9},   {66, 67, 9},   {84, 84, 9},   {86, 86, 9},   {93, 94, 9},   {96, 96, 9},
    {103, 104, 9}, {46, 48, 10},  {142, 145, 10}, {105, 105, 12}, {107, 107, 12}, {110, 110, 12},
    {23, 23, 20},  {146, 148, 20}, {21, 21, 27}, {35, 35, 27},  {44, 44, 27},  {106, 106, 27},
    {108, 108, 27}, {24, 24, 28},
};

// Entry j names the node of the file's record that goes to place j. Both four-node faces are
// turned the other way round with their first node kept, so a record listing 1 2 3 4 5 6 7 8 is
// stored as 1 4 3 2 5 8 7 6.
const int kXJMARCHexOrder[8] = {0, 3, 2, 1, 4, 7, 6, 5};
// The corners go as in the 8-node order, and the midside nodes must follow their edges. With node
// 8 on edge 0-1 and so on up to node 11 on edge 3-0, the new first edge joins old corners 0 and 3,
// whose midside node is 11; hence 11, 10, 9, 8. The upright edges 16 to 19 follow their corners:
// 16, 19, 18, 17.
const int kXJMARCHex20Order[20] = {0, 3, 2, 1, 4, 7, 6, 5, 11, 10, 9, 8, 15, 14, 13, 12, 16, 19, 18, 17};
// Swapping nodes 1 and 2 reverses the orientation of the first face as seen from node 3, as the
// orders above do for the hexahedra.
const int kXJMARCTetOrder[4] = {0, 2, 1, 3};

// The type's node count is 0, so an Unknown element keeps its id and its place in the arrays but
// adds nothing to the connectivity.
const int kXJMARCUnknown = 21;

// Components of one nodal variable: the format's nodal quantities have a few;
// a count past this is a damaged record (one of 538,976,288, four spaces,
// listed a result per component and never ended).
const int kXJMARCMaxNodalComponents = 1024;

// Null means that the nodes are stored in the order of the record. A caller reads as many entries
// as the element's engine type has nodes, so an array returned here must be at least that long: 8
// for engine type 9, 20 for type 11 and 4 for type 7. Changing the type tables for one of these
// MARC types means checking the array length too.
const int* XJMARCNodeOrder(int marcType)
{
    switch (marcType)
    {
    case 7: case 43: case 84: case 113: return kXJMARCHexOrder;
    case 21: case 35: case 44: case 57: case 61: case 71: return kXJMARCHex20Order;
    case 134: return kXJMARCTetOrder;
    default: return nullptr;
    }
}

// The opening text shared by the messages about a block whose end marker is not where its layout
// puts it; the callers append the block number.
const char* const kXJMARCBlockSizeText = "The file doesn't seem to comply with the MARC Post File format documentation.\n";

// Gives null both for a failed allocation and for a count of zero or less, so a caller for whom an
// empty result is valid has to ask for at least one entry, as ReadNodalVariableValues does. The
// int and float entries come uninitialised: whoever takes the array must write each value before
// handing it on. The caller owns the array and frees it with delete[].
template <typename T> T* XJMARCNewArray(int64_t n)
{
    // Tested by division, so that a huge count from a damaged header is turned down before the
    // byte size is formed and could wrap around to a small one.
    if (n <= 0 || static_cast<uint64_t>(n) > SIZE_MAX / sizeof(T))
        return nullptr;
    T* p = new (std::nothrow) T[static_cast<size_t>(n)];
    XJZipPreferLargePages(p, static_cast<size_t>(n) * sizeof(T));
    return p;
}

// Reverses the four bytes: 0x01020304 becomes 0x04030201. The work is done unsigned, because
// shifting a negative int to the right would drag its sign bit into the upper bytes.
inline int32_t XJMARCSwapWord(int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    return static_cast<int32_t>((u >> 24) | ((u >> 8) & 0xff00u) | ((u << 8) & 0xff0000u) | (u << 24));
}

// n binary records of w words, framed or not, handed in place to
// fn(index, words) with the byte order mended: no copy between the file's
// bytes and the caller's arrays. False when the file ends first; the
// records before were handed.
template <class Fn> bool XJMARCEachRecord(XJFortranFile& file, int64_t n, int w, Fn&& fn)
{
    // No records is a success with nothing handed over; a negative count or width is a failure.
    // Past this line n is at least 1, and w may be 0.
    if (n <= 0 || w < 0)
        return n == 0;
    // A framed record has a 4-byte length word before and after its data. With w = 4 a record is
    // 16 bytes bare and 24 framed. The window path takes frame and data in one piece, so the whole
    // must not exceed kMaxTake: at 4096 bytes that allows 1024 words bare or 1022 framed.
    const size_t frame = file.HasRecordMarkers() ? 4 : 0;
    const size_t bytes = static_cast<size_t>(w) * 4 + 2 * frame;
    const bool swap = file.GetSwapBytes();
    if (bytes > XJFortranWindow::kMaxTake)
    {
        // Records this long are rare: one at a time.
        std::vector<int32_t> rec(static_cast<size_t>(w));
        for (int64_t k = 0; k < n; ++k)
        {
            if (!file.ReadIntRecord(rec.data(), w))
                return false;
            fn(k, static_cast<const int32_t*>(rec.data()));
        }
        return true;
    }
    XJFortranWindow window(file);
    int32_t scratch[XJFortranWindow::kMaxTake / 4];
    for (int64_t k = 0; k < n; ++k)
    {
        // Null means that fewer than a full record's bytes are left. The records handed before
        // stay handed, so a caller that wants all or nothing has to clear its own array on false.
        unsigned char* p = window.Take(bytes);
        if (!p)
            return false;
        p += frame;
        int32_t* words = scratch;
        // Words are used in place when the address allows it and copied to scratch otherwise.
        // Either way they last only for the call of fn: the next Take may refill the window's
        // buffer and the next copy overwrites scratch, so fn must copy what it wants to keep.
        if (reinterpret_cast<uintptr_t>(p) % alignof(int32_t) == 0)
            words = reinterpret_cast<int32_t*>(p);
        else
            std::memcpy(scratch, p, static_cast<size_t>(w) * 4);
        // The swap changes the window's buffer, not the file. Floats are swapped here as plain
        // integer words as well; fn receives int32_t and copies the bits out with memcpy, so a
        // half-mended pattern is not handled as a float on the way.
        if (swap)
            for (int i = 0; i < w; ++i)
                words[i] = XJMARCSwapWord(words[i]);
        fn(k, static_cast<const int32_t*>(words));
    }
    return true;
}

// How many node references of an element the record gives: its engine
// type's count when the record lists at least that many (and no more than
// it holds), else none (the element is Unknown).
// The engine type and node count of every MARC type below 160, looked up
// once per element without a call.
struct XJMARCTypeTable
{
    // The three arrays are indexed by MARC type, 0 to 159; a type from the file has to be checked
    // against that range first. nodes is derived from engine, so the two agree for every type.
    int engine[160];
    int nodes[160];
    int points[160];
};
const XJMARCTypeTable& XJMARCTypes();

// r is an element record: id, MARC type, number of nodes listed, then w node words. The result is
// how many nodes to store, and engine receives the type to store with them. For MARC type 7, which
// has 8 nodes, a record with r[2] = 8 and w = 8 gives 8, while one with r[2] = 6 gives Unknown and
// 0. At least three words must be readable behind r.
inline int XJMARCPlacedNodes(const XJMARCTypeTable& table, const int32_t* r, int w, int& engine)
{
    const bool known = r[1] >= 0 && r[1] < 160;
    engine = known ? table.engine[r[1]] : kXJMARCUnknown;
    const int k = known ? table.nodes[r[1]] : 0;
    // The upper bound keeps the later copy inside the record: k <= r[2] <= w, so the nodes r[3] to
    // r[3 + k - 1] lie within its w + 3 words.
    if (engine != kXJMARCUnknown && !(r[2] >= k && r[2] <= w))
        engine = kXJMARCUnknown;
    return engine == kXJMARCUnknown ? 0 : k;
}
} // namespace

namespace
{
// The table is built on the first call and shared from then on; the initialisation of a local
// static runs once even when several threads arrive together. Loops over many elements take the
// reference once outside the loop.
const XJMARCTypeTable& XJMARCTypes()
{
    // The ranges laid out once as a table: every element asks.
    static const XJMARCTypeTable table = []
    {
        XJMARCTypeTable t;
        for (int k = 0; k < 160; ++k)
            t.engine[k] = kXJMARCUnknown;
        for (const XJMARCTypeRange& r : kXJMARCEngineTypes)
            for (int k = r.first; k <= r.last; ++k)
                t.engine[k] = r.value;
        // This has to follow the loop over the engine ranges, since the node count is looked up
        // from the engine type already entered. The points start at 1 here and are overwritten by
        // the ranges below.
        for (int k = 0; k < 160; ++k)
        {
            t.nodes[k] = XJMARCEngineNodeCount(t.engine[k]);
            t.points[k] = 1;
        }
        for (const XJMARCTypeRange& r : kXJMARCPoints)
            for (int k = r.first; k <= r.last; ++k)
                t.points[k] = r.value;
        return t;
    }();
    return table;
}
} // namespace

// Callers pass types straight from the file, so numbers outside the table are expected; they give
// 21, Unknown, as do numbers inside it that no range covers.
int XJMARCEngineElementType(int marcType)
{
    return marcType >= 0 && marcType < 160 ? XJMARCTypes().engine[marcType] : kXJMARCUnknown;
}

// Gives 1 for a type outside the table, so the result can be divided by whatever the file holds.
int XJMARCIntegrationPoints(int marcType)
{
    return marcType >= 0 && marcType < 160 ? XJMARCTypes().points[marcType] : 1;
}

// The array is indexed by engine type, not by MARC type. Index 21, Unknown, holds 0, and so does
// the answer for a type outside 0 to 21; a new engine type needs both a new entry and a wider
// check.
int XJMARCEngineNodeCount(int engineType)
{
    static const int kCounts[22] = {2, 3, 3, 6, 4, 8, 9, 4, 10, 8, 16, 20, 6, 15, 8, 8, 4, 4, 1, 5, 13, 0};
    return engineType >= 0 && engineType <= 21 ? kCounts[engineType] : 0;
}

// ---------------------------------------------------------------------------
// State

XJMARCFileDataReader::XJMARCFileDataReader()
    : m_bBlockMarked(false), m_iFirstDiePart(0), m_iDieCount(0), m_bAnyNewModel(false),
      m_bFirstIncrementNewModel(false), m_iCutIncrement(0), m_bElementSetParts(false), m_bPrioritizeFirstElementSet(false),
      m_pFile(nullptr), m_iDieGeometryIncrement(INT_MAX), m_iDieNodeTotal(0),
      m_iElementIncrement(INT_MAX), m_iElementCount(0), m_bLastBeginOk(false),
      m_bUnsteppedContactData(false)
{
    XJMARCFileDataReader::Reset();
}

XJMARCFileDataReader::~XJMARCFileDataReader() { Close(); }

// Lets go of the file pointer without closing or deleting the file; Close and SetFile do that.
// INT_MAX in the two increment members means that no die geometry and no element types are loaded.
// The two element set options that the constructor sets are left alone, so a caller's choice
// survives Close and the next Open.
void XJMARCFileDataReader::Reset()
{
    m_pFile = nullptr;
    m_bBlockMarked = false;
    m_sTitle = "UNKNOWN";
    m_partNames.Free();
    m_iFirstDiePart = 0;
    m_iDieCount = 0;
    m_bAnyNewModel = false;
    m_bFirstIncrementNewModel = false;
    m_increments.clear();
    m_iDieGeometryIncrement = INT_MAX;
    m_dies.clear();
    m_iDieNodeTotal = 0;
    m_iElementIncrement = INT_MAX;
    m_iElementCount = 0;
    m_elementTypes.clear();
    m_bLastBeginOk = false;
    m_iCutIncrement = 0;
    m_bUnsteppedContactData = false;
}

// The reader takes ownership of the file and deletes it when another one replaces it; passing the
// same pointer again changes nothing. The scan results of the earlier file stay until Open or
// Close clears them. Open does not look at the layout, so DetectFileLayout has to run between this
// call and Open.
void XJMARCFileDataReader::SetFile(XJFortranFile* file)
{
    if (m_pFile && m_pFile != file)
    {
        m_pFile->Close();
        delete m_pFile;
    }
    m_pFile = file;
}

// Ends the reader's hold on the file object: a pointer to it that the caller has kept is dangling
// afterwards. It may be called repeatedly, since m_pFile is null after the first time.
void XJMARCFileDataReader::Close()
{
    if (m_pFile)
    {
        m_pFile->Close();
        delete m_pFile;
        m_pFile = nullptr;
    }
    m_increments.clear();
    m_dies.clear();
    m_partNames.Free();
    m_elementTypes.clear();
    m_resultList.Clear();
    Reset();
}

// Without a file the answer is false, the same as for a binary file, so false alone does not mean
// that m_pFile may be used. The record helpers below that go on to the binary path rely on their
// callers having a file.
bool XJMARCFileDataReader::Formatted() const { return m_pFile && !m_pFile->IsBinaryForm(); }

// ---------------------------------------------------------------------------
// Record and line helpers

bool XJMARCFileDataReader::ReadLine(XJString& line, int size)
{
    // Emptied first, so that a failed read leaves an empty line rather than the one before it;
    // several callers examine the text without looking at the result.
    line = "";
    return m_pFile && m_pFile->ReadString(line, size);
}

// Consumes what is left of the current line. After numbers have been scanned from text, the file
// stands behind the last digit, and the next ReadLine would return that remainder instead of the
// next line.
bool XJMARCFileDataReader::DropLine()
{
    XJString rest;
    return ReadLine(rest);
}

// A count of zero or less reads nothing and succeeds. For more than eight lines of text a window
// does the stepping; when it goes out of scope it puts the file just behind the last line dropped,
// so the caller can go on reading from the file itself.
bool XJMARCFileDataReader::SkipLines(int64_t n)
{
    if (n > 8 && Formatted())
    {
        XJFortranWindow window(*m_pFile);
        for (int64_t i = 0; i < n; ++i)
            if (!window.DropLine(389))
                return false;
        return true;
    }
    XJString line;
    for (int64_t i = 0; i < n; ++i)
        if (!ReadLine(line))
            return false;
    return true;
}

// One record in binary; in text, n numbers over as many lines as they take, followed by the rest
// of the last line. That drop happens even after a failed scan, so the file is at a line start in
// either case. All text numbers of a record must therefore be asked for in one call: a second call
// would start on the next line.
bool XJMARCFileDataReader::ReadIntsRec(int* v, int n)
{
    if (!Formatted())
        return m_pFile->ReadIntRecord(v, n);
    const bool ok = m_pFile->ReadInts(v, n);
    DropLine();
    return ok;
}

// The float counterpart of ReadIntsRec, with the same rule: one call takes one record and drops
// whatever its last text line holds beyond n values.
bool XJMARCFileDataReader::ReadFloatsRec(float* v, int n)
{
    if (!Formatted())
        return m_pFile->ReadFloatRecord(v, n);
    const bool ok = m_pFile->ReadFloats(v, n);
    DropLine();
    return ok;
}

// Text records hold six values to a line: 6 words take one line, 7 take two and 14 take three, (14
// + 5) / 6 = 3. A record of 0 words still takes one line, and in binary it is still passed to
// SkipRecord, which matters in a framed file where an empty record has length words.
bool XJMARCFileDataReader::SkipRec(int64_t words)
{
    if (Formatted())
        return SkipLines(words <= 6 ? 1 : (words + 5) / 6);
    return m_pFile->SkipRecord(4 * words);
}

// In binary a text of n characters fills n words of four bytes, so a 24-character name is 96
// bytes. In formatted files the whole line is the text and n plays no part.
bool XJMARCFileDataReader::ReadText(XJString& text, int n)
{
    if (Formatted())
    {
        if (!ReadLine(text, 390))
            return false;
        text.Trim(true);
        return true;
    }
    const bool ok = m_pFile->ReadCharRecord(text, n) == n;
    text.Trim(true);
    return ok;
}

// Asks whether count items could lie between the read position and the end of the file. It is a
// lower bound, with record frames not counted, so true does not promise whole data; it stops a
// damaged count from driving a huge allocation or an endless loop. The text "1 2 3" has 5 bytes
// and three values ask for 6, which the + 1 at the end lets pass.
bool XJMARCFileDataReader::Fits(int64_t count, int64_t wordsPerItem)
{
    if (count < 0 || wordsPerItem < 0)
        return false;
    if (!m_pFile)
        return false;
    fpos_t pos;
    if (!m_pFile->GetPosition(&pos))
        return false;
    const int64_t at = std::ftell(m_pFile->GetFilePointer());
    const int64_t left = m_pFile->GetSize() - at;
    // A binary value takes 4 bytes; a formatted one at least a digit and a
    // separator, the last one possibly only its digit.
    const int64_t bytesPerWord = Formatted() ? 2 : 4;
    if (wordsPerItem == 0 || count == 0)
        return true;
    // Dividing instead of multiplying keeps the product below within int64_t, whatever the header
    // words say.
    if (count > INT64_MAX / wordsPerItem / bytesPerWord)
        return false;
    return count * wordsPerItem * bytesPerWord <= left + 1;
}

// ---------------------------------------------------------------------------
// Layout detection and block checks

int XJMARCFileDataReader::DetectFileLayout()
{
    // Finds out text or binary, record frames, block markers and byte order from the first bytes,
    // and sets the file's flags to match. The result is 1, or -8 when the file cannot be told. On
    // success the file is rewound, ready for the first block.
    if (!m_pFile || !m_pFile->IsOpen())
        return -8;
    m_pFile->Rewind();
    unsigned char head[1024];
    const size_t got = std::fread(head, 1, sizeof head, m_pFile->GetFilePointer());
    bool binary = false;
    for (size_t i = 0; i < got; ++i)
    {
        const unsigned char c = head[i];
        // One byte outside tab, line feed, carriage return and 32 to 254 among the first 1024
        // makes the file binary. An integer word with a zero byte in it is enough.
        if (!(c == '\t' || c == '\n' || c == '\r' || (c >= 32 && c <= 254)))
            binary = true;
    }
    m_pFile->Rewind();
    m_pFile->SetSwapBytes(false);
    if (!binary)
    {
        m_pFile->SetBinary(false);
        m_pFile->SetRecordMarkers(false);
        XJString line;
        if (!ReadLine(line))
            return -8;
        m_bBlockMarked = std::strstr(~line, "=beg=50100") != nullptr;
        m_pFile->Rewind();
        return 1;
    }
    // The test for record frames below compares the bytes 284 to 287, so a binary file has to
    // supply at least 288 bytes.
    if (got < 288)
        return -8;
    m_pFile->SetBinary(true);
    // The first record is 70 characters at one word each, 280 bytes. With frames its length word
    // stands at offset 0 and again at 4 + 280 = 284. Comparing the bytes as they are works before
    // the byte order is known.
    const bool markers = std::memcmp(head, head + 284, 4) == 0;
    char title[71];
    const size_t start = markers ? 4 : 0;
    // One character is taken from the first byte of each word. Zero bytes become blanks, since a
    // zero would end the string early and hide the marker from strstr.
    for (size_t i = 0; i < 70; ++i)
    {
        const unsigned char c = head[start + 4 * i];
        title[i] = c ? static_cast<char>(c) : ' ';
    }
    title[70] = '\0';
    // Gives the word at a fixed offset with its bytes reversed from the machine's order. If that
    // reading is the plausible one, the file was written in the other byte order.
    auto reversedWordAt = [&](long offset, uint32_t& value) {
        unsigned char b[4];
        m_pFile->Rewind();
        if (std::fseek(m_pFile->GetFilePointer(), offset, SEEK_SET) != 0 ||
            std::fread(b, 1, 4, m_pFile->GetFilePointer()) != 4)
            return false;
        uint32_t own;
        std::memcpy(&own, b, 4);
        value = (own >> 24) | ((own >> 8) & 0xff00u) | ((own << 8) & 0xff0000u) | (own << 24);
        return true;
    };
    bool swap = false;
    uint32_t reversed = 0;
    if (std::strstr(title, "=beg=50100"))
    {
        m_bBlockMarked = true;
        // The word tested is number 13 of the control block, the revision. Before it lie 280 bytes
        // of begin marker, 280 of title, 20 of end marker, 280 of the next begin marker and 13
        // words: 912. With frames, four full frames and one opening length word add 36: 948. A
        // revision of 11 read the right way round is at most 999, while reversed it is 184549376.
        if (!reversedWordAt(markers ? 948 : 912, reversed))
            return -8;
        swap = reversed <= 999;
    }
    else
    {
        m_bBlockMarked = false;
        // Without block markers the word tested is number 6 of the control block, behind the 280
        // bytes of title: 280 + 24 = 304, or 316 with the title's frame and the opening length
        // word of the next record. It has to be 1 in a readable file, so a reversed reading of 1
        // means that the bytes need swapping. A 0 looks the same both ways and settles nothing.
        if (!reversedWordAt(markers ? 316 : 304, reversed))
            return -8;
        if (reversed == 0)
            return -8;
        swap = reversed == 1;
    }
    m_pFile->Rewind();
    m_pFile->SetSwapBytes(swap);
    m_pFile->SetRecordMarkers(markers);
    return 1;
}

// Reads the begin marker and compares its start with the block's number: block 24 expects
// "=beg=524" and ignores what follows. Block 0 accepts a begin marker of whatever number. The
// marker is consumed even when it does not match, so a caller that merely wants to look must save
// the position and restore it. In a file without markers nothing is read and the answer is true.
bool XJMARCFileDataReader::BeginBlock(int block)
{
    if (!m_bBlockMarked)
        return m_bLastBeginOk = true;
    XJString text;
    if (Formatted())
        ReadLine(text, 390);
    else
        m_pFile->ReadCharRecord(text, 70);
    char expected[16];
    if (block == 0)
        std::strcpy(expected, "=beg=");
    else
        std::snprintf(expected, sizeof expected, "=beg=5%02d", block % 100);
    m_bLastBeginOk = std::strncmp(~text, expected, std::strlen(expected)) == 0;
    return m_bLastBeginOk;
}

// Reads the marker that closes a block, 5 characters against the 70 of a begin marker. A false
// result tells that the block was not the size its header words gave, since the file then stands
// somewhere other than at "=end=".
bool XJMARCFileDataReader::EndBlock()
{
    if (!m_bBlockMarked)
        return true;
    XJString text;
    if (Formatted())
        ReadLine(text, 390);
    else
        m_pFile->ReadCharRecord(text, 5);
    return std::strncmp(~text, "=end=", 5) == 0;
}

// ---------------------------------------------------------------------------
// Increments

bool XJMARCFileDataReader::FindNextIncrement()
{
    // Searches forward from the present position and leaves the file directly behind the marker's
    // four characters in binary, or at the start of the following line in text. In a framed file
    // the length word that closes the marker's record is still ahead; SkipIncrementMarkerEnd takes
    // it.
    if (!m_pFile || !m_pFile->IsOpen())
        return false;
    FILE* fp = m_pFile->GetFilePointer();
    if (Formatted())
    {
        XJString line;
        while (ReadLine(line, 388))
            if (std::strncmp(~line, "****", 4) == 0)
            {
                // A line longer than the limit leaves its rest behind.
                const int n = line.GetLength();
                if (n > 0 && (~line)[n - 1] != '\n')
                    DropLine();
                return true;
            }
        return false;
    }
    // Word by word, read in blocks: a marker stands on a word boundary.
    unsigned char buffer[65536];
    // The buffer's size is a multiple of four, so a marker on a word boundary cannot be split
    // between two reads. The search steps from the position at entry, which therefore has to be on
    // a word boundary itself. With at = 1000 and the marker in word 10, the file is left at 1000 +
    // 4 * 11 = 1044.
    for (;;)
    {
        const long at = std::ftell(fp);
        const size_t got = std::fread(buffer, 1, sizeof buffer, fp);
        const size_t words = got / 4;
        for (size_t w = 0; w < words; ++w)
            if (std::memcmp(buffer + 4 * w, "****", 4) == 0)
            {
                std::fseek(fp, at + static_cast<long>(4 * (w + 1)), SEEK_SET);
                return true;
            }
        // A short read is the end of the file. The position is set behind the last whole word and
        // the search fails.
        if (got < sizeof buffer)
        {
            std::fseek(fp, at + static_cast<long>(4 * words), SEEK_SET);
            return false;
        }
    }
}

// Must follow FindNextIncrement and SeekIncrement before the first block of an increment is read:
// both leave the file between the marker and the length word that closes its record.
void XJMARCFileDataReader::SkipIncrementMarkerEnd()
{
    if (!Formatted())
        m_pFile->SkipMarker();
}

// Goes to the nearest increment at or before n with a known position and searches forward from
// there, recording the positions it passes. With increments 1 to 3 recorded and n = 5, it seeks to
// 3 and finds two more markers. Increment 0 has no marker, so it is reached by rewinding. The file
// is left as FindNextIncrement leaves it.
void XJMARCFileDataReader::SeekIncrement(int n)
{
    const int count = GetNumIncrements();
    int k = std::min(n, count - 1);
    int current = 0;
    for (; k >= 1; --k)
        if (m_increments[static_cast<size_t>(k)]->SeekToBlock(0, m_pFile))
        {
            current = k;
            break;
        }
    if (current == 0)
        m_pFile->Rewind();
    while (current < n)
    {
        if (!FindNextIncrement())
            return;
        ++current;
        if (current < count)
            m_increments[static_cast<size_t>(current)]->RecordBlockPosition(0, m_pFile);
    }
}

// Header word 33 is non-zero in an increment that brings its own model; the others share the one
// before them. With increments 1 to 6 and that word set in 4 alone, 5 and 6 give 4 while 1 to 3
// give 0, the model at the file's start. An index past the last increment is treated as the last.
int XJMARCFileDataReader::GoverningIncrement(int i) const
{
    i = std::min(i, GetNumIncrements() - 1);
    for (int j = i; j >= 1; --j)
        if (m_increments[static_cast<size_t>(j)]->m_header[33] != 0)
            return j;
    return 0;
}

// Puts the file at the data of a model block and returns the increment whose model governs the one
// asked for; the caller must take its counts from that increment's header, not from its own. In a
// block-marked file the begin marker is already consumed, except for block 14, since ReadDies
// reads that one itself.
int XJMARCFileDataReader::PositionAtBlock(int increment, int block)
{
    const int g = GoverningIncrement(increment);
    if (g < 0)
        return 0;
    XJMARCIncrement* inc = m_increments[static_cast<size_t>(g)].get();
    if (g == 0)
    {
        SeekIncrement(0);
        SkipBlock(inc, 1);
    }
    else
    {
        SeekIncrement(g);
        SkipIncrementMarkerEnd();
        SkipBlock(inc, 16);
        ReadBlock(inc, 17, nullptr);
        SkipBlock(inc, 18);
    }
    // Blocks 2 to 5 are read again rather than stepped over, which also leaves the increment's
    // header words filled for the blocks behind them, whose sizes depend on those words.
    if (block > 1)
        ReadBlock(inc, 2, nullptr);
    if (block > 2)
        ReadBlock(inc, 3, nullptr);
    if (block > 3)
        ReadBlock(inc, 4, nullptr);
    if (block > 4)
        ReadBlock(inc, 5, nullptr);
    for (int b = 6; b < block; ++b)
        SkipBlock(inc, b);
    // Block 0 stands for a begin marker of whatever number: the marker is taken off so that the
    // callers can start with the data, and its number is not compared with the block asked for.
    if (m_bBlockMarked && block != 14)
        BeginBlock(0);
    return g;
}

// Leaves the file where the result blocks begin, at block 20. An index below 1 is raised to 1,
// because increment 0 is the bare model and has no results.
bool XJMARCFileDataReader::PositionAfterIncrementHeader(int increment)
{
    const int i = std::max(1, std::min(increment, GetNumIncrements() - 1));
    if (i < 1)
        return false;
    XJMARCIncrement* inc = m_increments[static_cast<size_t>(i)].get();
    SeekIncrement(i);
    SkipIncrementMarkerEnd();
    SkipBlock(inc, 16);
    ReadBlock(inc, 17, nullptr);
    SkipBlock(inc, 18);
    // An increment with its own model carries blocks 2 to 14 between its step value and its
    // results. Leaving them unstepped would have the result blocks read from inside the mesh.
    if (inc->m_header[33] != 0)
    {
        ReadHeaderBlocks(inc, nullptr);
        for (int b = 6; b <= 14; ++b)
            SkipBlock(inc, b);
    }
    return true;
}

// Leaves the file in front of block 24 with its begin marker unread, because
// ReadNodalVariableValues checks that marker itself. Compare PositionAtElementResults, which reads
// the marker of its block.
bool XJMARCFileDataReader::PositionAtNodalResults(int increment)
{
    if (!PositionAfterIncrementHeader(increment))
        return false;
    XJMARCIncrement* inc = m_increments[static_cast<size_t>(std::max(1, increment))].get();
    for (int b = 20; b <= 23; ++b)
        SkipBlock(inc, b);
    return true;
}

// Leaves the file at the first element record, with the begin marker of block 23 read and checked.
// In a file without markers that check succeeds without reading.
bool XJMARCFileDataReader::PositionAtElementResults(int increment)
{
    if (!PositionAfterIncrementHeader(increment))
        return false;
    XJMARCIncrement* inc = m_increments[static_cast<size_t>(std::max(1, increment))].get();
    for (int b = 20; b <= 22; ++b)
        SkipBlock(inc, b);
    inc->RecordBlockPosition(23, m_pFile);
    return BeginBlock(23);
}

// ---------------------------------------------------------------------------
// Header blocks

int XJMARCFileDataReader::ReadControlBlock(XJMARCIncrement* inc)
{
    // Fills header words 0 to 17, and in a block-marked file 18 to 29 as well. There is also a
    // short form of six words, of which word 0 goes to header word 13 and word 3 to header word 9,
    // with the rest of the first 18 set to 0. For increment 0 ReadBlock then turns down a short
    // form of revision 12 or lower, since header word 6 is 0.
    XJMARCHeader& h = inc->m_header;
    int w[18] = {0};
    if (!Formatted() && m_pFile->HasRecordMarkers())
    {
        fpos_t pos;
        m_pFile->GetPosition(&pos);
        int length = 0;
        // In a framed file the length word tells the forms apart: 24 bytes are six words. It is
        // read ahead and the position restored, because ReadIntRecord expects to meet it again.
        const bool got = m_pFile->ReadVal(length);
        m_pFile->SetPosition(pos);
        if (got && length == 24)
        {
            int s[6];
            if (!m_pFile->ReadIntRecord(s, 6))
                return -4;
            for (int k = 0; k < 18; ++k)
                h[k] = 0;
            h[13] = s[0];
            h[9] = s[3];
            return 1;
        }
    }
    if (Formatted())
    {
        if (!m_pFile->ReadInts(w, 6))
            return -4;
        // Text has no length word, so the short form is recognised by what follows the six
        // numbers: nothing more on the line and "=end=" on the next. The position is restored
        // after the look, since in the long form those lines hold the other twelve numbers.
        if (m_bBlockMarked)
        {
            fpos_t pos;
            m_pFile->GetPosition(&pos);
            XJString rest, next;
            ReadLine(rest);
            const bool restEmpty = std::strcmp(~rest, "\n") == 0 || std::strcmp(~rest, "\r\n") == 0;
            ReadLine(next);
            next.Trim(true);
            m_pFile->SetPosition(pos);
            if (restEmpty && std::strcmp(~next, "=end=") == 0)
            {
                for (int k = 0; k < 18; ++k)
                    h[k] = 0;
                h[13] = w[0];
                h[9] = w[3];
                DropLine();
                return 1;
            }
        }
        if (!m_pFile->ReadInts(w + 6, 12))
            return -4;
    }
    else if (!m_pFile->ReadIntRecord(w, 18))
        return -4;
    for (int k = 0; k < 18; ++k)
        h[k] = w[k];
    // A block-marked file keeps in this block the twelve words that a plain file has as block 3.
    // That is why ReadBlock and SkipBlockData pass over block 3 there, and why block 2 is 5 text
    // lines when marked and 3 when not.
    if (m_bBlockMarked)
    {
        int s[12];
        const bool ok = Formatted() ? m_pFile->ReadInts(s, 12) : m_pFile->ReadIntRecord(s, 12);
        if (!ok)
            return -4;
        for (int k = 0; k < 12; ++k)
            h[18 + k] = s[k];
    }
    if (Formatted())
        DropLine();
    return 1;
}

// Reads one header block into the increment's header: block 2 fills words 0 to 17, block 3 words
// 18 to 29, block 4 word 30, block 5 words 31 and 32, block 17 words 33 to 38. The result is 1, -4
// for a failed marker or short data, and -5 or -8 for content that is not supported. Callers that
// only want to move past the block pass a null message.
int XJMARCFileDataReader::ReadBlock(XJMARCIncrement* inc, int block, XJString* message)
{
    if (block == 3 && m_bBlockMarked)
        return 1;
    // Recorded before the begin marker is read, so that a later seek to this position meets the
    // marker again and BeginBlock can check it.
    inc->RecordBlockPosition(block, m_pFile);
    if (!BeginBlock(block))
    {
        if (message)
            *message = XJString::Format("Error reading start of block %d.", block) +
                       XJString("\nUnsupported file version or corrupted file.");
        return -4;
    }
    XJMARCHeader& h = inc->m_header;
    // The revision comes from the model's header, not from this increment's own. Block 2 of
    // increment 0 therefore has to be read before a block whose presence depends on the revision,
    // such as 4 and 5.
    const int revision = ModelHeader()[13];
    int result = 1;
    XJString content;
    switch (block)
    {
    case 1:
    {
        XJString title;
        if (Formatted())
        {
            if (!ReadLine(title, 390))
                result = -5;
            title.Trim(true);
            if (title.GetLength() > 70)
                result = -5;
        }
        else if (m_pFile->ReadCharRecord(title, 70) != 70)
            result = -5;
        title.Trim(true);
        if (result == 1)
            m_sTitle = title;
        break;
    }
    case 2:
        result = ReadControlBlock(inc);
        // These checks apply while increment 0 is the sole entry, as it is when Open reads the
        // header. Once the scan has added increments, later reads of block 2 are there to move the
        // file and skip the checks.
        if (result == 1 && GetNumIncrements() == 1 && inc == m_increments[0].get())
        {
            if (h[13] < 1 || h[13] > 999)
                content = "Unsupported MARC post file revision.", result = -5;
            else if (h[13] <= 12 && h[6] != 1)
                content = "No topological data on file.", result = -8;
            else if (h[13] <= 12 && h[11] == 1)
                content = "Unsupported: Complex Solution Space", result = -5;
        }
        break;
    case 3:
    {
        int s[12];
        if (!ReadIntsRec(s, 12))
            result = -4;
        else
            for (int k = 0; k < 12; ++k)
                h[18 + k] = s[k];
        break;
    }
    case 4:
        if (revision >= 7)
        {
            int v = 0;
            if (ReadIntsRec(&v, 1))
                h[30] = v;
            else
                result = -4;
        }
        break;
    case 5:
        if (revision >= 7)
        {
            int v[2] = {0, 0};
            if (ReadIntsRec(v, 2))
                h[31] = v[0], h[32] = v[1];
            else
                result = -4;
        }
        break;
    case 17:
    {
        // Header word 33, the first one filled here, decides whether a model follows in this
        // increment. Header word 41 exists in the block-marked form alone, where the record has 12
        // words instead of 6; ReadStepValue uses it to choose its value.
        int v[12] = {0};
        const int n = m_bBlockMarked ? 12 : 6;
        if (!ReadIntsRec(v, n))
            result = -4;
        else
        {
            for (int k = 0; k < 6; ++k)
                h[33 + k] = v[k];
            if (m_bBlockMarked)
                h[41] = v[6];
        }
        break;
    }
    default: break;
    }
    if (!content.IsEmpty() && message)
        *message = content;
    // The end marker is read whatever the content gave, and a mismatch outranks the earlier
    // result: the message written above is replaced and -4 is returned.
    if (!EndBlock())
    {
        if (message)
            *message = XJString(kXJMARCBlockSizeText) +
                       XJString::Format("Block %d doesn't have the expected size.", block) +
                       XJString("The file version may be unsupported or the file may be corrupted.");
        return -4;
    }
    return result;
}

// Reads blocks 2 to 5 in file order and stops at the first that fails, returning its code.
int XJMARCFileDataReader::ReadHeaderBlocks(XJMARCIncrement* inc, XJString* message)
{
    int result = ReadBlock(inc, 2, message);
    if (result != 1)
        return result;
    // For the model of a revision above 12 nothing behind block 2 is read. The success returned
    // here lets Open refuse the file by its revision number instead of with an error from a block
    // laid out differently.
    if (inc->m_header[13] > 12 && inc == m_increments[0].get())
        return 1;
    result = ReadBlock(inc, 3, message);
    if (result == 1)
        result = ReadBlock(inc, 4, message);
    if (result == 1)
        result = ReadBlock(inc, 5, message);
    return result;
}

// Expects the file at its start. With the title asked for, a bad title block fails the call;
// otherwise the block is stepped over and m_sTitle stays as it was.
int XJMARCFileDataReader::ReadModelHeader(bool withTitle, XJString* message)
{
    XJMARCIncrement* inc = m_increments[0].get();
    if (withTitle)
    {
        const int result = ReadBlock(inc, 1, message);
        if (result != 1)
            return result;
    }
    else
        SkipBlock(inc, 1);
    return ReadHeaderBlocks(inc, message);
}

// Reads block 18 and returns one of its first two values: the second when header word 41 is 1 to
// 4, else the first. Block 17 must have been read before, since both words tested here come from
// it. With header word 36 at 60 or 61 no values are read and the result is 0. Being the way block
// 18 is stepped over too, it must consume the whole block.
float XJMARCFileDataReader::ReadStepValue(XJMARCIncrement* inc)
{
    inc->RecordBlockPosition(18, m_pFile);
    BeginBlock(18);
    const XJMARCHeader& h = inc->m_header;
    const int revision = ModelHeader()[13];
    float v[3] = {0, 0, 0};
    if (h[36] != 60 && h[36] != 61)
    {
        if (!Formatted())
        {
            // From revision 10 on a count precedes the values; before that there are six. At most
            // three are kept and the rest skipped: with n = 6 three floats are read and 4 * 3 = 12
            // bytes passed over. A count that does not read is taken as 0.
            int n = 6;
            if (revision >= 10 && !m_pFile->ReadIntRecord(&n, 1))
                n = 0;
            m_pFile->SkipMarker();
            m_pFile->ReadFloats(v, std::min(3, std::max(0, n)));
            if (n > 3)
                m_pFile->Skip(4 * static_cast<int64_t>(n - 3));
            m_pFile->SkipMarker();
        }
        else
        {
            // The count line says how many value lines follow, six values
            // to a line; the values are taken from the first of them.
            int n = 6;
            if (revision >= 10)
            {
                XJString count;
                ReadLine(count);
                const XJString word = count.GetFirstWord();
                n = word.IsNumeric() ? std::max(0, std::atoi(~word)) : 0;
            }
            if (n > 0)
            {
                XJString line;
                ReadLine(line);
                for (int k = 0; k < 3 && k < n; ++k)
                {
                    XJString word = k == 0 ? line.GetFirstWord() : line.GetNextWord();
                    v[k] = word.IsNumeric() ? static_cast<float>(std::atof(~word)) : 0.0f;
                }
                // One value line has been read already, so it is subtracted: 6 values leave no
                // line to skip, and 14 values take (14 + 5) / 6 = 3 lines and leave two.
                SkipLines((int64_t(n) + 5) / 6 - 1);
            }
        }
    }
    EndBlock();
    return (h[41] >= 1 && h[41] <= 4) ? v[1] : v[0];
}

// ---------------------------------------------------------------------------
// Stepping over blocks

bool XJMARCFileDataReader::SkipBlock(XJMARCIncrement* inc, int block, bool* ok, XJString* message)
{
    // Records where this block starts, then jumps straight to the next block if its position is
    // known from an earlier pass, or else works its way through the data. The jump needs a
    // successor numbered one higher; blocks 14, 18 and 23 are excluded from it and are stepped
    // through by their data each time. The end marker is not checked on a jump.
    inc->RecordBlockPosition(block, m_pFile);
    bool done;
    if (block + 1 < XJMARCIncrement::kNumBlocks && inc->HasBlockPosition(block + 1) && block != 14 &&
        block != 18 && block != 23)
        done = inc->SeekToBlock(block + 1, m_pFile);
    else
        done = SkipBlockData(inc, block);
    if (ok)
        *ok = done;
    // The message is written only for a caller that also passes ok; the others learn of the
    // failure from the result alone.
    if (!done && ok && message)
        *message = XJString(kXJMARCBlockSizeText) +
                   XJString::Format("Block %d doesn't have the expected size.", block);
    return done;
}

// Moves the file from the start of a block to its end by the sizes in the header words. cur is the
// increment's own header and model that of increment 0; which one sizes a block differs from case
// to case, so both must have been read. The file has to stand at the block's begin marker, if
// there is one.
bool XJMARCFileDataReader::SkipBlockData(XJMARCIncrement* inc, int block)
{
    const XJMARCHeader& cur = inc->m_header;
    const XJMARCHeader& model = ModelHeader();
    const int revision = model[13];
    const bool text = Formatted();
    // The counts are header words of any size: a block that no file could
    // hold (or of fewer than no words) does not have the expected size,
    // found before its size is formed.
    auto records = [&](int64_t count, int64_t words, int64_t linesPer) {
        if (count <= 0)
            return true;
        if (words < 0 || linesPer < 0 || words > INT64_MAX / 8)
            return false;
        if (text)
            return (linesPer == 0 || count <= INT64_MAX / linesPer) && SkipLines(count * linesPer);
        const int64_t each = 4 * words + (m_pFile->HasRecordMarkers() ? 8 : 0);
        return (each == 0 || count <= INT64_MAX / each) && m_pFile->Skip(count * each);
    };
    // Six values to a line: 6 give one line and 7 give two.
    auto lines = [](int64_t n) { return (n + 5) / 6; };
    // Runs body between the two markers. A block that its header words say is absent has no
    // markers either, so nothing is read and the step succeeds. The end marker is read even when
    // body fails.
    auto framed = [&](bool present, auto body, bool useEnd) {
        if (!present)
            return true;
        BeginBlock(block);
        const bool ok = body();
        const bool end = EndBlock();
        return useEnd ? (ok && end) : ok;
    };
    switch (block)
    {
    case 1: return framed(true, [&] { return text ? SkipLines(1) : SkipRec(70); }, true);
    case 2:
        return framed(true, [&] {
            if (text)
                return SkipLines(m_bBlockMarked ? 5 : 3);
            return SkipRec(18) && (!m_bBlockMarked || SkipRec(12));
        }, true);
    case 3: return m_bBlockMarked ? true : framed(true, [&] { return text ? SkipLines(2) : SkipRec(12); }, true);
    case 4: return framed(revision >= 7, [&] { return SkipRec(1); }, true);
    case 5: return framed(revision >= 7, [&] { return SkipRec(2); }, true);
    case 6: return framed(cur[0] > 0, [&] { return records(cur[0], 25, 1); }, true);
    // An element record is id, type and node count plus the model's header word 9 of node words.
    // With 20 node words it has 23 words, which makes 4 lines of text.
    case 7:
        return framed(cur[2] > 0, [&] { return records(cur[2], int64_t(model[9]) + 3, lines(int64_t(model[9]) + 3)); }, true);
    case 8:
    {
        // A node record is the id and the model's header word 8 of coordinates. The blocks 30 to
        // 36 stand between this block and block 9, so they belong to the same step: once block 9
        // has been recorded, the jump passes them as well.
        const bool ok = framed(cur[1] > 0, [&] { return records(cur[1], int64_t(model[8]) + 1, lines(int64_t(model[8]) + 1)); }, true);
        // All seven, whatever one of them gives: each has its own begin
        // marker, and a damaged one must not leave the rest unstepped.
        if (revision >= 12)
            for (int b = 30; b <= 36; ++b)
                SkipBlock(inc, b);
        return ok;
    }
    case 9: return framed(cur[16] > 0, [&] { return records(cur[16], 5, 1); }, true);
    case 10: return framed(cur[1] > 0, [&] { return text ? SkipLines(lines(cur[1])) : SkipRec(cur[1]); }, true);
    case 11: return framed(revision >= 6 && cur[7] != 0, [&] { return records(2 * int64_t(cur[7]), 8, 1); }, true);
    case 12: return framed(cur[12] != 0 && model[6] != 0, [&] { return records(cur[12], 9, 2); }, true);
    case 13:
    {
        // The length of each set is written in front of the set itself, so this block cannot be
        // skipped by arithmetic. ReadSetNames walks through it with nowhere to put the names.
        if (!m_bBlockMarked && !(cur[15] != 0 && model[6] != 0))
            return true;
        ReadSetNames(inc, cur[15], nullptr, nullptr);
        return true;
    }
    case 14:
        // Dies vary in kind and size, so block 14 too is passed by walking it. The counting mode
        // stores nothing but totals, and these are thrown away here.
        if (revision >= 7 && cur[17] > 0)
        {
            XJMARCMeshChunk counts;
            ReadDies(kDieCount, &counts, nullptr, nullptr, nullptr);
        }
        return true;
    case 16: return framed(revision >= 7, [&] { return text ? SkipLines(1) : SkipRec(70); }, true);
    case 17: return framed(true, [&] { return SkipRec(m_bBlockMarked ? 12 : 6); }, true);
    case 18:
        ReadStepValue(inc);
        return true;
    case 20:
        return framed(model[14] > 0 && model[10] != 60 && model[10] != 61,
                      [&] { return text ? SkipLines(lines(model[14])) : SkipRec(model[14]); }, true);
    case 21:
        return framed(cur[16] > 0 && model[10] != 60 && model[10] != 61, [&] { return records(cur[16], 2, 1); }, true);
    case 22:
        return framed(model[17] > 0 && model[10] != 60 && model[10] != 61,
                      [&] { return records(model[17], m_bBlockMarked ? 36 : 18, m_bBlockMarked ? 6 : 3); }, true);
    case 23:
        // One record per integration point: header word 2 elements times header word 4 points,
        // each record with header word 0 values. The product is formed in 64 bits before records
        // checks it.
        return framed(cur[36] > 100 && cur[0] > 0 && cur[2] > 0,
                      [&] { return records(int64_t(cur[2]) * cur[4], cur[0], lines(cur[0])); }, true);
    case 24:
        if (!m_bBlockMarked)
            return true;
        return ReadNodalVariableList(nullptr) == 1;
    default:
        // Their end markers are not checked: the data's own layout has
        // placed the file at the next block.
        if (block >= 30 && block <= 36)
            return framed(true, [&] { return SkipRevision12Data(block); }, false);
        return true;
    }
}

// The blocks a revision 12 file holds after its coordinates carry nothing
// this reader uses; they are stepped over by their layout. A formatted
// block-marked file is passed over up to the block's end marker, which
// lands where the layout does whatever the lines hold.
bool XJMARCFileDataReader::SkipRevision12Data(int block)
{
    // Steps over the data between the markers of one of the blocks 30 to 36. Each starts with a
    // count, and a count of 0 or less means that nothing follows. False tells that the layout
    // could not be followed to the end of the block.
    const bool text = Formatted();
    int c = 0;
    if (!ReadIntsRec(&c, 1))
        return false;
    if (c <= 0)
        return true;
    if (text)
    {
        // Without block markers the lines of the formatted entries cannot
        // be told from the file: such a file is refused (see ScanFile).
        if (!m_bBlockMarked)
            m_bUnsteppedContactData = true;
        return m_bBlockMarked && PassToEndMarker();
    }
    if (!Fits(c, 2))
        return false;
    // Refuses a negative length, since these lengths are header words multiplied and added without
    // being checked one by one.
    auto skip = [&](int64_t words) { return words >= 0 && SkipRec(words); };
    auto ints = [&](int* v, int n) { return ReadIntsRec(v, n); };
    switch (block)
    {
    case 30:
        for (int i = 0; i < c; ++i)
            if (!skip(4))
                return false;
        return true;
    case 31:
    {
        int v[6];
        if (!ints(v, 6))
            return false;
        const int64_t f = v[1], n = v[2], h = v[3];
        if (!skip(3 * n) || !skip(3 * (n + h)))
            return false;
        if (f == -4)
            return skip(3 * n);
        // The second word selects what follows the two common records: 4 and -6 add n records of 3
        // words, 6 adds n records of 5, and other values add nothing. With that word at 4 and n =
        // 10, the 30-word record and the one of 3 * (10 + h) words are followed by 10 records of
        // 3.
        const int64_t each = f == 4 || f == -6 ? 3 : f == 6 ? 5 : 0;
        if (each && !Fits(n, each))
            return false;
        for (int64_t i = 0; each && i < n; ++i)
            if (!skip(each))
                return false;
        return true;
    }
    case 32:
    {
        int v[7];
        if (!ints(v, 7))
            return false;
        const int64_t f = v[1], a = v[2], b = v[3], d = v[4], e = v[5], g = v[6];
        if (!skip(3 * a * d) || !skip(3 * (a + d + b + e)))
            return false;
        if (f == -9 && !skip(3 * a * d))
            return false;
        if (f == 9)
        {
            if (!Fits(a * d, 3))
                return false;
            for (int64_t i = 0; i < a * d; ++i)
                if (!skip(3))
                    return false;
        }
        return g <= 0 || skip(g);
    }
    case 33:
        return skip(2 * int64_t(c));
    case 34:
    case 35:
        for (int i = 0; i < c; ++i)
        {
            int v[2];
            if (!ints(v, 2) || !skip(v[1]) || !skip(v[1]))
                return false;
        }
        return true;
    case 36:
        for (int i = 0; i < c; ++i)
        {
            int v[9];
            if (!skip(32) || !ints(v, 9))
                return false;
            const int64_t h = v[3], k = v[4], r = v[7], g = v[8];
            if (!skip(r) || !skip(r))
                return false;
            if (h > 0 && (!skip(h) || !skip(h)))
                return false;
            if (g > 0 && !skip(g))
                return false;
            // A count of -1 gives no number of entries to step over, so the end marker is the one
            // way out, and without block markers the step fails. Other negative counts are refused
            // by Fits just below.
            if (k == -1)
                return m_bBlockMarked && PassToEndMarker();
            if (!Fits(k, 82))
                return false;
            for (int64_t j = 0; j < k; ++j)
                if (!skip(2) || !skip(80))
                    return false;
        }
        return true;
    default:
        return true;
    }
}

// Leaves the file where the text starts: at the start of the line that
// begins with it (formatted), or at the word whose first byte holds its
// first character, the others following in the words after it.
bool XJMARCFileDataReader::FindText(const char* text)
{
    // On failure the file is left wherever the search stopped, not where it began. An empty or
    // null text finds nothing.
    const size_t n = text ? std::strlen(text) : 0;
    if (!m_pFile || !m_pFile->IsOpen() || n == 0)
        return false;
    if (Formatted())
    {
        XJString line;
        for (;;)
        {
            fpos_t pos;
            if (!m_pFile->GetPosition(&pos) || !ReadLine(line, 388))
                return false;
            if (std::strncmp(~line, text, n) == 0)
                return m_pFile->SetPosition(pos);
        }
    }
    FILE* fp = m_pFile->GetFilePointer();
    // The window holds as many words as the text has characters, so "=end=" needs 20 bytes. Only
    // the first byte of each word is compared, which makes the padding in the other three
    // irrelevant. The window moves on by one word at a time, so the start has to be on a word
    // boundary.
    std::vector<unsigned char> window(4 * n);
    const long start = std::ftell(fp);
    if (start < 0 || std::fread(window.data(), 1, window.size(), fp) != window.size())
        return false;
    for (long at = start;; at += 4)
    {
        bool found = true;
        for (size_t i = 0; i < n && found; ++i)
            found = window[4 * i] == static_cast<unsigned char>(text[i]);
        if (found)
            return std::fseek(fp, at, SEEK_SET) == 0;
        std::memmove(window.data(), window.data() + 4, window.size() - 4);
        if (std::fread(window.data() + window.size() - 4, 1, 4, fp) != 4)
            return false;
    }
}

// Leaves the file at the block's end marker, for EndBlock to read: in a
// framed file at the length word before its characters.
bool XJMARCFileDataReader::PassToEndMarker()
{
    // EndBlock reads its marker as a record, and a framed record begins with its length word.
    // FindText stops at the characters, four bytes further on, so the file is moved back by those
    // four.
    const int lead = !Formatted() && m_pFile->HasRecordMarkers() ? 4 : 0;
    if (lead && !m_pFile->Skip(lead))
        return false;
    if (!FindText("=end="))
        return false;
    return lead == 0 || std::fseek(m_pFile->GetFilePointer(), -lead, SEEK_CUR) == 0;
}

// ---------------------------------------------------------------------------
// The scan

int XJMARCFileDataReader::GetReadPercentage()
{
    // The read position as a share of the file's size, rounded to the nearest percent: 1 of 8
    // bytes is 12.5 and gives 13. Without an open file, or with an empty one, it is 0, which also
    // keeps the division away from a zero size.
    if (!m_pFile || !m_pFile->IsOpen())
        return 0;
    const int64_t size = m_pFile->GetSize();
    if (size <= 0)
        return 0;
    const float at = static_cast<float>(std::ftell(m_pFile->GetFilePointer()));
    return static_cast<int>(at / static_cast<float>(size) * 100.0f + 0.5f);
}

// Appends the increment's element variables to list without clearing it, so the caller empties the
// list first when a new model replaces the old one. The order is that of the values in an element
// record, which is what ReadElementScalar relies on when it uses a variable's index as its place
// in the record. No variables means success with nothing read.
int XJMARCFileDataReader::ReadElementVariables(XJMARCIncrement* inc, std::vector<XJMARCElementVariable>& list)
{
    const int n = inc->m_header[0];
    if (n <= 0)
        return 1;
    if (!Fits(n, 2))
        return -4;
    inc->RecordBlockPosition(6, m_pFile);
    BeginBlock(6);
    for (int k = 0; k < n; ++k)
    {
        XJMARCElementVariable v;
        if (Formatted())
        {
            XJString line;
            ReadLine(line);
            XJString word = line.GetFirstWord();
            v.m_iPostCode = word.ToInt(0);
            v.m_sLabel = line.GetRemainder();
            v.m_sLabel.Trim(true);
        }
        else
        {
            // The record mixes an integer with 24 characters, so its frame is taken off by hand
            // and the two parts are read as bare words between the length words.
            m_pFile->SkipMarker();
            m_pFile->ReadInts(&v.m_iPostCode, 1);
            m_pFile->ReadChars(v.m_sLabel, 24);
            m_pFile->SkipMarker();
            v.m_sLabel.Trim(true);
        }
        if (v.m_sLabel.IsBlank())
            v.m_sLabel = XJMARCElementVariableName(v.m_iPostCode);
        list.push_back(v);
    }
    EndBlock();
    return 1;
}

// Walks block 24, the list of nodal variables that a block-marked increment carries with its
// values. An entry is a 48-character name and twelve words: word 0 is the post code and word 3 the
// number of components; a -1 in word 6 means that the values follow at once. The variables found
// are added to the increment.
int XJMARCFileDataReader::ReadNodalVariableList(XJMARCIncrement* inc)
{
    if (inc)
        inc->RecordBlockPosition(24, m_pFile);
    if (!BeginBlock(24))
        return -4;
    int head[2] = {0, 0};
    if (!ReadIntsRec(head, 2) || head[0] < 0 || !Fits(head[0], 13))
        return -4;
    const int64_t nodes = inc ? inc->m_header[1] : 0;
    for (int k = 0; k < head[0]; ++k)
    {
        XJString name;
        int w[12];
        if (!ReadText(name, 48) || !ReadIntsRec(w, 12) || w[3] > kXJMARCMaxNodalComponents)
            return -4;
        if (w[6] == -1 && inc)
        {
            // The values number nodes times components: 1000 nodes with 3 components have 3000 in
            // one record. With 4 or 5 in word 5 there are two such records, and both must be
            // passed to reach the next entry. ReadNodalVariableValues follows the same rule, so
            // the two have to be changed together.
            const int64_t n = nodes * std::max(0, w[3]);
            for (int rep = 0; rep < ((w[5] == 4 || w[5] == 5) ? 2 : 1); ++rep)
                if (!(Formatted() ? SkipValues(n) : SkipRec(n)))
                    return -4;
        }
        if (inc)
            inc->AddNodalVariable(w[0], w[3]);
    }
    return EndBlock() ? 1 : -4;
}

// A plain file does not list its nodal variables; the last two digits of header word 36 select a
// fixed set of post codes instead. A value of 101 selects layout 1, the part from 100 upwards
// being what tells that element results are present. Vector codes get as many components as the
// nodes have coordinates, other codes get one, and entries of -1 add no variable.
int XJMARCFileDataReader::AddLayoutNodalVariables(XJMARCIncrement* inc)
{
    int n = 0, codes[10];
    if (!XJMARCNodalLayout(inc->m_header[36] % 100, n, codes) ||
        ModelHeader()[8] > kXJMARCMaxNodalComponents)
        return -4;
    for (int k = 0; k < n; ++k)
        if (codes[k] != -1)
            inc->AddNodalVariable(codes[k], XJMARCIsVectorNodalCode(codes[k], false) ? ModelHeader()[8] : 1);
    return 1;
}

// Walks block 13 and returns how many element sets it met, or setCount when a block-marked file
// does not have the block. names receives their names, one to a line; sets receives name, index
// and size. Either may be null, which is how SkipBlockData uses this to get past the block.
int XJMARCFileDataReader::ReadSetNames(XJMARCIncrement* inc, int setCount, XJString* names, XJMARCSetList* sets)
{
    const int revision = ModelHeader()[13];
    if (!m_bBlockMarked && !(setCount != 0 && ModelHeader()[6] != 0))
        return 0;
    inc->RecordBlockPosition(13, m_pFile);
    if (m_bBlockMarked)
    {
        // In a block-marked file the block may be missing whatever the header words say, so the
        // begin marker is looked at first and the position put back. When the marker is another
        // block's, the file stays in front of it for the next step.
        fpos_t pos;
        m_pFile->GetPosition(&pos);
        const bool present = BeginBlock(13);
        m_pFile->SetPosition(pos);
        if (!present)
            return setCount;
    }
    if (names)
        *names = "";
    BeginBlock(13);
    int s = setCount;
    // From revision 11 on the block states its own number of sets, which replaces the one from the
    // header. A number that does not read, is negative or cannot fit in the file is taken as 0,
    // and the walk ends at once.
    if (revision >= 11 && !ReadIntsRec(&s, 1))
        s = 0;
    if (s < 0 || !Fits(s, 3))
        s = 0;
    int taken = 0;
    for (int k = 0; k < s; ++k)
    {
        XJString name;
        int nt[2] = {0, 0};
        if (!ReadText(name, revision <= 10 ? 12 : 32) || !ReadIntsRec(nt, 2))
            break;
        const int n = nt[0], t = nt[1];
        if (n < 0 || !Fits(n, 1))
            break;
        // Type 0 with at least one item is an element set. The index stored is k, the place among
        // the sets of all types, so ReadSet can find the set again by counting the same way.
        if (t == 0 && n > 0)
        {
            if (Formatted())
                SkipValues(n);
            else
                SkipRec(n);
            if (names)
                *names += name + XJString("\n");
            ++taken;
            if (sets)
                sets->AddByName(name, k, n);
        }
        else
        {
            if (n > 0)
                SkipRec(n);
            // From revision 11 on, sets of these four types have a second record with n more words
            // behind the first. Missing it would put the name of the next set out of step; the two
            // other walks through this block contain the same line.
            if (revision >= 11 && n > 0 && (t == 12 || t == 13 || t == 18 || t == 19))
                SkipRec(n);
        }
    }
    EndBlock();
    return taken;
}

// Goes through the whole file once and adds one entry to m_increments for every increment that
// reads completely. Header words, variable lists, sets and block positions are kept; meshes and
// values are passed over. A file with no increments behind the model is still a success.
int XJMARCFileDataReader::ScanFile(XJProgress* progress)
{
    m_bAnyNewModel = m_bFirstIncrementNewModel = false;
    m_iCutIncrement = 0;
    SeekIncrement(0);
    int result = ReadModelHeader(false, nullptr);
    if (result != 1)
        return result;
    XJMARCIncrement* model = m_increments[0].get();
    std::vector<XJMARCElementVariable> work;
    if ((result = ReadElementVariables(model, work)) != 1)
        return result;
    for (int b = 7; b <= 12; ++b)
        SkipBlock(model, b);
    // Everything behind the contact data would be read from inside them.
    if (m_bUnsteppedContactData)
        return -5;
    XJMARCSetList sets;
    ReadSetNames(model, model->m_header[15], nullptr, &sets);
    model->m_sets.ReplaceAll(sets);
    int accepted = 0;
    // An increment whose reading ran into the end of the file, with no
    // increment after it, is the one a running or stopped analysis had not
    // finished writing: the file opens with the increments before it.
    // Damage inside the file still refuses it.
    auto cutHere = [&](int failed) {
        FILE* fp = m_pFile->GetFilePointer();
        const bool atEnd = std::feof(fp) || std::ftell(fp) >= m_pFile->GetSize();
        if (!atEnd || FindNextIncrement())
            return failed;
        m_iCutIncrement = accepted + 1;
        return 1;
    };
    while (FindNextIncrement())
    {
        std::unique_ptr<XJMARCIncrement> inc(new (std::nothrow) XJMARCIncrement);
        if (!inc)
            return -6;
        // Taken straight behind the marker, before its closing length word is skipped.
        // SeekIncrement leaves the file in the same state after a jump as after a search, so its
        // callers can follow it with SkipIncrementMarkerEnd in both cases.
        inc->RecordBlockPosition(0, m_pFile);
        const int p = GetReadPercentage();
        UpdateProgress(progress, p, ~XJString::Format("Scanning MARC Post File... (%d%%)", p));
        SkipIncrementMarkerEnd();
        const XJMARCIncrement& before = *m_increments.back();
        SkipBlock(inc.get(), 16);
        if (ReadBlock(inc.get(), 17, nullptr) != 1)
            return cutHere(-4);
        const bool newModel = inc->m_header[33] != 0;
        // Without a model of its own, the increment takes over the words of blocks 2 to 5 from the
        // one before it. The counts of nodes, elements and variables used below to step over its
        // results come from these words, and the copying carries them along from increment to
        // increment.
        if (!newModel)
            for (int b : {2, 3, 4, 5})
                inc->m_header.CopyBlock(before.m_header, b);
        // Block 18 lies in front of blocks 2 to 5 in the file, so the step value has to be read
        // before the header blocks. It needs no more than the words of block 17, read just above.
        inc->m_fStepValue = ReadStepValue(inc.get());
        if (newModel)
        {
            if ((result = ReadHeaderBlocks(inc.get(), nullptr)) != 1)
                return cutHere(result);
            // work outlives the loop pass: it holds the element variables of the latest model, and
            // increments without a model receive the same list again further down.
            work.clear();
            if ((result = ReadElementVariables(inc.get(), work)) != 1)
                return cutHere(result);
            for (int b = 7; b <= 12; ++b)
                SkipBlock(inc.get(), b);
            XJMARCSetList own;
            ReadSetNames(inc.get(), inc->m_header[15], nullptr, &own);
            inc->m_sets.ReplaceAll(own);
            SkipBlock(inc.get(), 14);
        }
        for (const XJMARCElementVariable& v : work)
            inc->AddElementVariable(v.m_iPostCode, v.m_sLabel);
        if (!m_bBlockMarked)
        {
            if ((result = AddLayoutNodalVariables(inc.get())) != 1)
                return result;
        }
        else
        {
            for (int b = 20; b <= 23; ++b)
                SkipBlock(inc.get(), b);
            if ((result = ReadNodalVariableList(inc.get())) != 1)
                return cutHere(result);
        }
        if (newModel)
        {
            m_bAnyNewModel = true;
            if (accepted == 0)
                m_bFirstIncrementNewModel = true;
        }
        m_increments.push_back(std::move(inc));
        ++accepted;
    }
    // Only the last increment can be incomplete without the scan noticing, because each of the
    // others was followed by another marker. If five were accepted and the fifth is short, it is
    // removed, m_iCutIncrement becomes 5 and four remain. The two model flags are then worked out
    // again, since the removed increment may have been the one that set them.
    if (accepted > 0 && !IncrementIsWhole(accepted))
    {
        m_increments.pop_back();
        m_iCutIncrement = accepted--;
        m_bAnyNewModel = false;
        for (int i = 1; i <= accepted; ++i)
            m_bAnyNewModel = m_bAnyNewModel || m_increments[static_cast<size_t>(i)]->m_header[33] != 0;
        m_bFirstIncrementNewModel = accepted > 0 && m_increments[1]->m_header[33] != 0;
    }
    return 1;
}

// The scan reads a block-marked increment to the end of its nodal results;
// the node records of the plain layout it passes over unread, so whether
// the file holds them all is asked here.
bool XJMARCFileDataReader::IncrementIsWhole(int increment)
{
    // A block-marked increment has already been read up to the end marker of its nodal results, so
    // nothing is left to ask.
    if (m_bBlockMarked)
        return true;
    XJMARCIncrement* inc = m_increments[static_cast<size_t>(increment)].get();
    int n = 0, codes[10];
    if (!XJMARCNodalLayout(inc->m_header[36] % 100, n, codes) || !PositionAfterIncrementHeader(increment))
        return false;
    for (int b = 20; b <= 23; ++b)
        if (!SkipBlock(inc, b))
            return false;
    const int64_t nodes = std::max(0, inc->m_header[1]);
    const int64_t values = XJMARCCountNodalValues(n, codes, ModelHeader()[8]);
    if (nodes == 0 || values <= 0)
        return true;
    if (!Formatted())
    {
        // Asked by division, so the total is not formed: 1000 nodes with 6 values in a framed file
        // take 32 bytes each and need 32000 bytes to be left.
        const int64_t each = 4 * values + (m_pFile->HasRecordMarkers() ? 8 : 0);
        const int64_t left = m_pFile->GetSize() - std::ftell(m_pFile->GetFilePointer());
        return left >= 0 && nodes <= left / each;
    }
    // Text has no fixed size per value, so the values have to be scanned to know whether they are
    // there.
    XJFortranWindow window(*m_pFile);
    float v = 0.0f;
    for (int64_t k = 0; k < nodes * values; ++k)
        if (!window.ScanFloat(v))
        {
            // A word that is no number reads as 0 later; only the end of
            // the file cuts the increment.
            int c;
            do
                c = window.Get();
            while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f');
            return c != EOF;
        }
    return true;
}

// Lists the variables of every increment behind the model, so one that appears late in the
// analysis is offered too. A variable with one component becomes a scalar, a vector code a vector,
// and the rest a result per component. The last case is why the scan limits the number of
// components.
int XJMARCFileDataReader::BuildResultList()
{
    m_resultList.Clear();
    for (int i = 1; i < GetNumIncrements(); ++i)
    {
        const XJMARCIncrement& inc = *m_increments[static_cast<size_t>(i)];
        for (const XJMARCNodalVariable& v : inc.m_nodal)
        {
            if (v.m_iNumComponents == 1)
                m_resultList.AddScalar(v.m_iPostCode);
            else if (XJMARCIsVectorNodalCode(v.m_iPostCode, m_bBlockMarked))
                m_resultList.AddVector(v.m_iPostCode, v.m_iNumComponents);
            else
                m_resultList.AddComponents(v.m_iPostCode, v.m_iNumComponents);
        }
        for (const XJMARCElementVariable& v : inc.m_element)
            m_resultList.AddElementVariable(v.m_iPostCode, 1, v.m_sLabel);
    }
    return 1;
}

// Part numbers are positions in m_partNames: 0 is Noname, then come the element sets, then the
// dies. With sets A and B and a die D the list is Noname, A, B, D, and m_iFirstDiePart is 3. The
// element loaders compute a die's part as m_iFirstDiePart plus its number, so this order must
// hold. A list already built is kept.
int XJMARCFileDataReader::BuildPartNames()
{
    if (m_partNames.GetNumItems() > 0)
        return 1;
    XJMARCIncrement* model = m_increments[0].get();
    SeekIncrement(0);
    SkipBlock(model, 1);
    ReadBlock(model, 2, nullptr);
    ReadBlock(model, 3, nullptr);
    m_iDieCount = model->m_header[17];
    XJStringArray setNames, dieNames;
    // Expects the file behind block 3 and leaves it behind the sets, with set names that are new
    // added once to setNames. A plain file without element sets, header word 18 at 0 or less, is
    // left unread.
    auto collect = [&](XJMARCIncrement* inc) {
        if (!m_bBlockMarked && inc->m_header[18] <= 0)
            return;
        for (int b = 4; b <= 12; ++b)
            SkipBlock(inc, b);
        XJString names;
        ReadSetNames(inc, inc->m_header[15], &names, nullptr);
        // Line by line: a set of a blank name gives no part (its elements
        // keep the part before it), and the names after it still do.
        const char* text = ~names;
        for (const char* end; *text; text = *end ? end + 1 : end)
        {
            end = std::strchr(text, '\n');
            if (!end)
                end = text + std::strlen(text);
            XJString name;
            name.Set(text, static_cast<int>(end - text));
            if (!name.IsEmpty() && setNames.Find(name) < 0)
                setNames.Add(name);
        }
    };
    collect(model);
    // Die names exist in block-marked files alone. The file stands behind block 13 after collect,
    // which is where block 14 starts.
    if (m_bBlockMarked && m_iDieCount > 0)
        ReadDies(kDieNames, nullptr, &dieNames, nullptr, nullptr);
    // A later increment with a model of its own may name sets that the first model does not have,
    // so those are gathered as well. Increments sharing an earlier model have no such blocks and
    // are passed over.
    for (int i = 1; i < GetNumIncrements(); ++i)
    {
        XJMARCIncrement* inc = m_increments[static_cast<size_t>(i)].get();
        if (inc->m_header[33] == 0)
            continue;
        SeekIncrement(i);
        SkipIncrementMarkerEnd();
        SkipBlock(inc, 16);
        ReadBlock(inc, 17, nullptr);
        SkipBlock(inc, 18);
        ReadBlock(inc, 2, nullptr);
        ReadBlock(inc, 3, nullptr);
        const int before = m_iDieCount;
        m_iDieCount = std::max(m_iDieCount, inc->m_header[17]);
        collect(inc);
        if (m_bBlockMarked && before > 0 && inc->m_header[17] > 0)
            ReadDies(kDieNames, nullptr, &dieNames, nullptr, nullptr);
    }
    // A die takes at least three words; a count the file cannot hold is
    // damage, and the dies would never be read.
    if (m_iDieCount < 0 || int64_t(m_iDieCount) * 12 > m_pFile->GetSize())
        m_iDieCount = 0;
    m_partNames.Free();
    if (!m_partNames.Add("Noname"))
        return -6;
    for (int k = 0; k < setNames.GetNumItems(); ++k)
        if (!m_partNames.Add(setNames[k]))
            return -6;
    m_iFirstDiePart = setNames.GetNumItems() + 1;
    for (int k = 0; k < dieNames.GetNumItems(); ++k)
        if (!m_partNames.Add(dieNames[k]))
            return -6;
    return 1;
}

// Returns 1 when the file is ready to be loaded from, 0 when it was understood but is refused (its
// revision, or a top level file of several domains), and a negative code for damage or lack of
// memory. Anything but 1 closes the file and deletes it, so a caller cannot try again on the same
// object without another SetFile.
int XJMARCFileDataReader::Open(XJString* message, XJProgress* progress)
{
    int result = -8;
    m_increments.clear();
    std::unique_ptr<XJMARCIncrement> first(new (std::nothrow) XJMARCIncrement);
    if (!m_pFile || !first)
    {
        Close();
        return -6;
    }
    m_increments.push_back(std::move(first));
    SeekIncrement(0);
    result = ReadModelHeader(true, message);
    const XJMARCHeader& h = ModelHeader();
    // Tested before the header words below, because for these revisions ReadHeaderBlocks stopped
    // after block 2 and words 31 and 32 were not read.
    if (result == 1 && h[13] >= 13)
    {
        if (message)
            *message = XJString::Format("MARC Post File revision %d is not supported.\n", h[13]) +
                       XJString::Format("Supported: Up to and including revision %d.", 12);
        result = 0;
    }
    else if (result == 1 && h[31] >= 2 && h[32] == 0)
    {
        if (message)
            *message = XJString("This is a top level MARC Post File of a domain decomposition analysis.\n") +
                       XJString("This application doesn't support reading post files from multiple domains.\n") +
                       XJString("The files from the individual domains must be opened separately.");
        result = 0;
    }
    else if (result == 1)
    {
        BeginProgress(progress, "Scanning MARC Post File...");
        XJMARCIncrement* model = m_increments[0].get();
        // Stepping over the element block tests the header words against the file before the long
        // scan: with block markers, its end marker must stand where the counts put it. ScanFile
        // then starts again from the beginning of the file.
        SkipBlock(model, 6);
        bool ok = false;
        SkipBlock(model, 7, &ok, message);
        if (!ok)
            result = -5;
        else
        {
            result = ScanFile(progress);
            if (m_bUnsteppedContactData && message)
                *message = "Unsupported: Contact data in a formatted revision 12 post file without block markers";
            if (result == 1)
                result = BuildResultList() == 1 ? BuildPartNames() : -99;
        }
    }
    if (result != 1)
        Close();
    return result;
}

// ---------------------------------------------------------------------------
// Dies

bool XJMARCFileDataReader::ReadDies(DieMode mode, XJMARCMeshChunk* chunk, XJStringArray* names,
                                    std::vector<int>* bodyParts, const XJMARCMeshChunk* model)
{
    // One walk through block 14 serves five purposes, chosen by mode: totals, nodes, elements,
    // names, or the elements belonging to bodies. Since the layout is followed in each mode, the
    // file ends up behind the block in all of them. The file must stand at the begin marker.
    // Callers that need arrays count first, allocate, position the file again and walk it a second
    // time.
    const int count = ModelHeader()[17];
    const int c = ModelHeader()[8] > 2 ? 3 : 2;
    const bool text = Formatted();
    BeginBlock(14);
    if (count < 0 || !Fits(count, 3))
    {
        EndBlock();
        return false;
    }
    // The kept die geometry is replaced as soon as the nodes are read, so m_dies and
    // m_iDieNodeTotal describe one and the same walk. The other modes leave both untouched.
    if (mode == kDieNodes)
    {
        m_dies.assign(static_cast<size_t>(count), XJMARCDie());
        m_iDieNodeTotal = 0;
    }
    int64_t elements = 0, connectivity = 0, nodes = 0;
    int elementAt = 0, nodeAt = 0, startAt = 0;
    auto lineSkip = [&](int64_t n) { return SkipLines(n); };
    for (int d = 0; d < count; ++d)
    {
        int head[4] = {0, 0, 0, 0};
        if (!ReadIntsRec(head, m_bBlockMarked ? 4 : 3))
            return false;
        const int kind = head[1], groups = std::max(0, head[2]);
        float frame[6] = {0, 0, 0, 0, 0, 0};
        // With block markers a die has a name and six reference values whatever its kind. A plain
        // file has no names, and gives the six values for kinds other than 0 only.
        if (m_bBlockMarked)
        {
            XJString name;
            ReadText(name, 24);
            if (mode == kDieNames && names)
                names->Add(name);
            if (!ReadFloatsRec(frame, 6))
                return false;
        }
        else if (kind != 0 && !ReadFloatsRec(frame, 6))
            return false;
        // The first three values are the reference point and the last three the rotation axis;
        // ComputeDieDisplacements measures the die's movement from them.
        if (mode == kDieNodes)
        {
            XJMARCDie& die = m_dies[static_cast<size_t>(d)];
            std::copy(frame, frame + 3, die.m_reference);
            std::copy(frame + 3, frame + 6, die.m_axis);
        }
        // Kind 0 has no geometry of its own. With block markers it lists the ids of model
        // elements, which is how those elements get their part; a plain file has nothing more for
        // it.
        if (kind == 0)
        {
            if (!m_bBlockMarked)
                continue;
            int m = 0;
            if (!ReadIntsRec(&m, 1) || m < 0 || !Fits(m, 1))
                return false;
            if (mode == kDieBodies && bodyParts && model && m_partNames.GetNumItems() > 0)
            {
                std::vector<int> ids(static_cast<size_t>(m));
                if (m > 0 && !ReadIntsRec(ids.data(), m))
                    return false;
                for (int id : ids)
                {
                    // Bisection over the model's ids in ascending order.
                    int lo = 0, hi = model->m_iNumElements - 1;
                    while (lo <= hi)
                    {
                        const int mid = (lo + hi) / 2;
                        const int at = model->SortedAt(mid);
                        // SortedAt turns a rank by id into the element's index in the arrays, and
                        // bodyParts is written by that index. An id that the model does not have
                        // is passed over.
                        const int v = model->m_pIds[at];
                        if (v == id)
                        {
                            (*bodyParts)[static_cast<size_t>(at)] = m_iFirstDiePart + d;
                            break;
                        }
                        if (v < id)
                            lo = mid + 1;
                        else
                            hi = mid - 1;
                    }
                }
            }
            else if (m > 0 && !(text ? SkipValues(m) : SkipRec(m)))
                return false;
            continue;
        }
        // The plain layout's group word counts analytical groups only: a
        // line or patch die there is one group, whatever the word says.
        const int groupCount = (kind == 1 || kind == 2) && !m_bBlockMarked ? 1 : groups;
        // Every group takes at least a record; a kind the format does not
        // know has no layout to step over.
        if (kind < 1 || kind > 4 || !Fits(groupCount, 2))
            return false;
        for (int g = 0; g < groupCount; ++g)
        {
            if (kind == 1 || kind == 2)
            {
                int ep[2] = {0, 0};
                if (!ReadIntsRec(ep, 2) || ep[0] < 0 || ep[1] < 0 || !Fits(ep[0], 4) || !Fits(ep[1], c + 1))
                    return false;
                // Kind 1 has elements of 2 nodes and kind 2 of 4. An element record is id, MARC
                // type and those nodes, so it is 4 or 6 words.
                const int per = kind == 1 ? 2 : 4;
                for (int e = 0; e < ep[0]; ++e)
                {
                    int r[6] = {0, 0, 0, 0, 0, 0};
                    // The totals came from an earlier walk, and the bounds here and in the loop
                    // below keep the writing inside the arrays even if this walk meets more. An
                    // element beyond them is stepped over like one that was not asked for.
                    if (mode == kDieElements && chunk && elementAt < chunk->m_iNumElements)
                    {
                        if (!ReadIntsRec(r, per + 2))
                            return false;
                        chunk->m_pIds[elementAt] = r[0];
                        chunk->m_pTypes[elementAt] = XJMARCEngineElementType(r[1]);
                        chunk->m_pStarts[elementAt] = startAt;
                        for (int k = 0; k < per && startAt < chunk->m_iConnectivityLength; ++k)
                            chunk->m_pConnectivity[startAt++] = r[2 + k];
                        chunk->m_setIndex[static_cast<size_t>(elementAt)] = m_iFirstDiePart + d;
                        ++elementAt;
                    }
                    else if (!SkipRec(per + 2))
                        return false;
                }
                elements += ep[0];
                connectivity += int64_t(ep[0]) * per;
                nodes += ep[1];
                for (int p = 0; p < ep[1]; ++p)
                {
                    // With block markers the node is read even when it is not kept, which moves
                    // the file just as well. A kept node goes to the chunk and to its die, because
                    // the displacements are worked out die by die from the die's own copy.
                    const bool keep = mode == kDieNodes && chunk && nodeAt < chunk->m_iNumNodes;
                    if (keep || m_bBlockMarked)
                    {
                        int id = 0;
                        float xyz[3] = {0, 0, 0};
                        if (!m_pFile->ReadIdAndPointRecord(id, xyz, c == 3))
                            return false;
                        if (text)
                            DropLine();
                        if (keep)
                        {
                            chunk->m_nodeIds[static_cast<size_t>(nodeAt)] = id;
                            std::copy(xyz, xyz + 3, &chunk->m_positions[static_cast<size_t>(nodeAt) * 3]);
                            XJMARCDie& die = m_dies[static_cast<size_t>(d)];
                            die.m_ids.push_back(id);
                            die.m_positions.insert(die.m_positions.end(), xyz, xyz + 3);
                            ++die.m_iNumNodes;
                            ++m_iDieNodeTotal;
                            ++nodeAt;
                        }
                    }
                    else if (!(text ? lineSkip(1) : SkipRec(m_bBlockMarked ? c + 1 : 4)))
                        return false;
                }
            }
            else if (kind == 3)
            {
                int h6[6];
                if (!ReadIntsRec(h6, 6))
                    return false;
                // Kind 3 holds a records of three words, one record of a words and one of a + b
                // words.
                const int64_t a = std::max(0, h6[1]), b = std::max(0, h6[3]);
                if (text)
                {
                    // The text lines are counted differently in the two layouts: twelve values
                    // take (12 + 5) / 6 = 2 lines with block markers but 12 / 6 + 1 = 3 without,
                    // where a full last line is followed by one more. The same holds for kind 4
                    // below.
                    if (!lineSkip(a + (m_bBlockMarked ? (a + 5) / 6 + (a + b + 5) / 6 : a / 6 + 1 + (a + b) / 6 + 1)))
                        return false;
                }
                else if (!(m_pFile->Skip(a * (12 + (m_pFile->HasRecordMarkers() ? 8 : 0))) && SkipRec(a) && SkipRec(a + b)))
                    return false;
            }
            else if (kind == 4)
            {
                int h6[6];
                if (!ReadIntsRec(h6, 6))
                    return false;
                const int64_t u = std::max(0, h6[1]), v = std::max(0, h6[2]), u2 = std::max(0, h6[3]),
                              v2 = std::max(0, h6[4]), t = std::max(0, h6[5]);
                // The product of two counts below 2^31 stays below 2^62, so it fits in int64_t and
                // can be handed to Fits before the sizes are built from it.
                if (!Fits(u * v, 1) || !Fits(t, 1))
                    return false;
                if (text)
                {
                    const int64_t uv = u * v, sum = u + u2 + v + v2;
                    if (!lineSkip(uv + (m_bBlockMarked ? (uv + 5) / 6 + (sum + 5) / 6 : uv / 6 + 1 + sum / 6 + 1)))
                        return false;
                }
                else
                {
                    const int64_t mark = m_pFile->HasRecordMarkers() ? 8 : 0;
                    if (!(m_pFile->Skip(u * v * (12 + mark)) && SkipRec(u * v) && SkipRec(u + u2 + v + v2)))
                        return false;
                }
                // Behind the surface come t entries with a small header each. The number of rows
                // is the second word of that header with block markers and the first without, so
                // an entry's length is not known until its header is read.
                for (int64_t k = 0; k < t; ++k)
                {
                    int r[6] = {0, 0, 0, 0, 0, 0};
                    if (!ReadIntsRec(r, m_bBlockMarked ? 6 : 3))
                        return false;
                    const int64_t rows = std::max(0, m_bBlockMarked ? r[1] : r[0]);
                    if (!Fits(rows, 1))
                        return false;
                    if (text ? !lineSkip(rows)
                             : !m_pFile->Skip(rows * (4 * (m_bBlockMarked ? c : 2) + (m_pFile->HasRecordMarkers() ? 8 : 0))))
                        return false;
                }
            }
        }
    }
    EndBlock();
    // Written after a complete walk only, so a walk that breaks off does not leave partial totals
    // in the chunk. The sums are kept in 64 bits and limited to INT_MAX here.
    if (mode == kDieCount && chunk)
    {
        chunk->m_iNumElements = static_cast<int>(std::min<int64_t>(elements, INT_MAX));
        chunk->m_iConnectivityLength = static_cast<int>(std::min<int64_t>(connectivity, INT_MAX));
        chunk->m_iNumNodes = static_cast<int>(std::min<int64_t>(nodes, INT_MAX));
    }
    return true;
}

// Fills m_dies for the model that governs the increment and remembers which one it was, so
// increments sharing a model load it once. The call moves the file; a result reader has to make it
// before positioning itself. A model whose dies have no mesh is remembered as well, which saves
// walking block 14 again.
int XJMARCFileDataReader::LoadDieGeometry(int increment)
{
    if (ModelHeader()[17] <= 0)
        return 1;
    const int g = GoverningIncrement(increment);
    if (g == m_iDieGeometryIncrement)
        return 1;
    PositionAtBlock(increment, 14);
    XJMARCMeshChunk counts;
    ReadDies(kDieCount, &counts, nullptr, nullptr, nullptr);
    if (counts.m_iNumElements > 0 && counts.m_iConnectivityLength > 0 && counts.m_iNumNodes > 0)
    {
        XJMARCMeshChunk chunk;
        if (chunk.Allocate(0, 0, counts.m_iNumNodes))
        {
            PositionAtBlock(increment, 14);
            ReadDies(kDieNodes, &chunk, nullptr, nullptr, nullptr);
        }
    }
    m_iDieGeometryIncrement = g;
    return 1;
}

// ---------------------------------------------------------------------------
// Geometry

int XJMARCFileDataReader::ReadNodes(int increment, float*& coords, int*& ids, int& count, float*& dieCoords,
                                    int*& dieIds, int& dieCount)
{
    // On success the caller owns the arrays and frees them with delete[]; on 0 the four pointers
    // are null and the counts 0. Coordinates are three floats per node whatever the file holds.
    coords = nullptr, ids = nullptr, dieCoords = nullptr, dieIds = nullptr;
    count = dieCount = 0;
    if (!m_pFile || GetNumIncrements() < 1)
        return 0;
    const int g = PositionAtBlock(increment, 8);
    // The count belongs to the governing increment, whose block the file now stands at. Fewer than
    // two coordinates per node are refused, since the loops below take two without asking.
    const int n = m_increments[static_cast<size_t>(g)]->m_header[1];
    const int c8 = ModelHeader()[8];
    if (n <= 0 || c8 < 2 || !Fits(n, int64_t(c8) + 1))
        return 0;
    std::unique_ptr<float[]> xyz(XJMARCNewArray<float>(int64_t(n) * 3));
    std::unique_ptr<int[]> nid(XJMARCNewArray<int>(n));
    if (!xyz || !nid)
        return 0;
    const bool threeD = c8 > 2;
    float* out = xyz.get();
    int* outIds = nid.get();
    bool ok = true;
    if (!Formatted())
        // An id and c8 coordinates per record, straight into the arrays.
        ok = XJMARCEachRecord(*m_pFile, n, c8 + 1, [&](int64_t k, const int32_t* r) {
            float* p = out + k * 3;
            outIds[k] = r[0];
            // The float bits are copied as they are, already in the machine's byte order. A file
            // with two coordinates gets a third of 0, and coordinates beyond the third are left in
            // the record.
            std::memcpy(p, r + 1, 4 * static_cast<size_t>(threeD ? 3 : 2));
            if (!threeD)
                p[2] = 0.0f;
        });
    else
    {
        XJFortranWindow window(*m_pFile);
        for (int k = 0; k < n && ok; ++k)
        {
            float* p = out + static_cast<size_t>(k) * 3;
            p[2] = 0.0f;
            ok = window.ScanInt(outIds[k]) && window.ScanFloat(p[0]) && window.ScanFloat(p[1]) &&
                 (!threeD || window.ScanFloat(p[2]));
            float drop;
            // Coordinates beyond the third are scanned and thrown away. They may have continued on
            // a further line, and dropping just the current line would leave that one in the way
            // of the next id.
            for (int extra = 3; ok && extra < c8; ++extra)
                window.ScanFloat(drop);
            if (ok)
                window.DropLine(389);
        }
    }
    if (!ok)
        return 0;
    if (m_increments[static_cast<size_t>(g)]->m_header[17] > 0)
    {
        PositionAtBlock(increment, 14);
        XJMARCMeshChunk counts;
        ReadDies(kDieCount, &counts, nullptr, nullptr, nullptr);
        if (counts.m_iNumElements > 0 && counts.m_iNumNodes > 0)
        {
            XJMARCMeshChunk chunk;
            if (chunk.Allocate(0, 0, counts.m_iNumNodes))
            {
                PositionAtBlock(increment, 14);
                ReadDies(kDieNodes, &chunk, nullptr, nullptr, nullptr);
                // The walk above has filled m_dies for this model, so a later LoadDieGeometry for
                // the same model finds its work done.
                m_iDieGeometryIncrement = g;
                dieCount = chunk.m_iNumNodes;
                dieCoords = XJMARCNewArray<float>(int64_t(dieCount) * 3);
                dieIds = XJMARCNewArray<int>(dieCount);
                // Failing to get the die arrays does not fail the call: both are released, the die
                // count goes back to 0 and the model's nodes are still returned.
                if (!dieCoords || !dieIds)
                {
                    delete[] dieCoords;
                    delete[] dieIds;
                    dieCoords = nullptr, dieIds = nullptr, dieCount = 0;
                }
                else
                {
                    std::copy(chunk.m_positions.begin(), chunk.m_positions.end(), dieCoords);
                    std::copy(chunk.m_nodeIds.begin(), chunk.m_nodeIds.end(), dieIds);
                }
            }
        }
    }
    coords = xyz.release();
    ids = nid.release();
    count = n;
    return 1;
}

// Walks block 13 from its begin marker and writes the part number of each element set over its
// elements. parts must have ne entries, set to 0 by the caller. The layout of the block is the one
// ReadSetNames follows, but here the items are read as well.
void XJMARCFileDataReader::AssignElementSetParts(int ne, int setCount, std::vector<int>& parts, const int* ids)
{
    const int revision = ModelHeader()[13];
    BeginBlock(13);
    int s = setCount;
    if (revision >= 11 && !ReadIntsRec(&s, 1))
        s = 0;
    if (s < 0 || !Fits(s, 3))
        s = 0;
    int b = 0;
    for (int k = 0; k < s; ++k)
    {
        XJString name;
        int nt[2] = {0, 0};
        if (!ReadText(name, revision <= 10 ? 12 : 32) || !ReadIntsRec(nt, 2))
            break;
        const int n = nt[0], t = nt[1];
        if (n < 0 || !Fits(n, 1))
            break;
        if (t != 0 || n == 0)
        {
            if (n > 0)
                SkipRec(n);
            if (revision >= 11 && n > 0 && (t == 12 || t == 13 || t == 18 || t == 19))
                SkipRec(n);
            continue;
        }
        const int found = m_partNames.Find(name);
        // Part numbers from 1 up to m_iFirstDiePart - 1 belong to element sets. For a name without
        // such a part, b keeps the value of the set before it, or 0 if there was none.
        if (found > 0 && found < m_iFirstDiePart)
            b = found;
        std::vector<int> items(static_cast<size_t>(n));
        if (!ReadIntsRec(items.data(), n))
            break;
        // All n items are read to keep the file in step, but a set is given
        // no more elements than the model holds: only its first ne count.
        const int counted = std::min(n, ne);
        for (int item = 0; item < counted; ++item)
        {
            const int id = items[static_cast<size_t>(item)];
            int index = -1;
            // As long as no increment brings a model of its own, element ids are taken to run from
            // 1 upwards in file order, so id 5 is index 4. Otherwise the id is searched in the
            // list of ids. An element that is not found, or lies outside the model, is passed
            // over.
            if (!m_bAnyNewModel)
                index = id >= 1 ? id - 1 : -1;
            else
            {
                const int* at = std::lower_bound(ids, ids + ne, id);
                if (at != ids + ne && *at == id)
                    index = static_cast<int>(at - ids);
            }
            if (index < 0 || index >= ne)
                continue;
            // Taken is a set part other than Noname: a set that gave its
            // elements part 0 (a name no part has) leaves them to the next.
            if (m_bPrioritizeFirstElementSet && parts[static_cast<size_t>(index)] != 0)
                continue;
            // Without the option tested above, an element in several sets ends up with the last of
            // them; with it, the first set that gave a non-zero part keeps the element.
            parts[static_cast<size_t>(index)] = b;
        }
    }
    EndBlock();
}

// Fills model with the elements and dies with the die elements, and keeps the MARC types for
// ReadElementScalar. On a failure that returns -6 both chunks are empty. The file is positioned
// several times on the way, so the caller must not count on where it stands afterwards.
int XJMARCFileDataReader::ReadElements(int increment, XJMARCMeshChunk& model, XJMARCMeshChunk& dies)
{
    model.Clear();
    dies.Clear();
    if (!m_pFile || GetNumIncrements() < 1)
        return -6;
    const int g = PositionAtBlock(increment, 7);
    const XJMARCHeader& h = m_increments[static_cast<size_t>(g)]->m_header;
    const int ne = h[2];
    const int w = ModelHeader()[9];
    if (ne <= 0 || w < 0 || w > 1000000 || !Fits(ne, int64_t(w) + 3))
        return -6;
    // One pass: every array but the connectivity has one entry per element;
    // the connectivity is sized for the most an element can place (20 nodes,
    // and no more than a record lists) and only what is placed is touched.
    if (!model.Allocate(ne, int64_t(ne) * std::min(w, 20), 0))
    {
        model.Clear();
        dies.Clear();
        return -6;
    }
    try
    {
        XJMARCAssignLarge(m_elementTypes, static_cast<size_t>(ne), 0);
    }
    catch (const std::bad_alloc&)
    {
        model.Clear();
        dies.Clear();
        return -6;
    }
    // These two tell ReadElementScalar whether the kept types fit its increment. They are set
    // together with the type array, which has exactly ne entries from here on.
    m_iElementCount = ne;
    m_iElementIncrement = increment;
    int start = 0;
    const XJMARCTypeTable& types = XJMARCTypes();
    // Stores one element from its record. Elements must come in order, as start grows with each:
    // an 8-node element starting at 0 puts the next one at 8. An Unknown element gets the current
    // start and adds nothing, so the element after it has the same start.
    auto place = [&](int64_t e, const int32_t* r) {
        int engine;
        const int k = XJMARCPlacedNodes(types, r, w, engine);
        model.m_pIds[e] = r[0];
        model.m_pTypes[e] = engine;
        model.m_pStarts[e] = start;
        m_elementTypes[static_cast<size_t>(e)] = r[1];
        if (k <= 0)
            return;
        int* to = model.m_pConnectivity + start;
        // The nodes are put into engine order for the types that have one and copied as they are
        // for the rest. The record is only read up to node k, which XJMARCPlacedNodes has checked
        // against its length.
        if (const int* order = XJMARCNodeOrder(r[1]))
            for (int j = 0; j < k; ++j)
                to[j] = r[3 + order[j]];
        else
            std::memcpy(to, r + 3, static_cast<size_t>(k) * sizeof(int));
        start += k;
    };
    bool ok = true;
    if (!Formatted())
        ok = XJMARCEachRecord(*m_pFile, ne, w + 3, place);
    else
    {
        std::vector<int32_t> r(static_cast<size_t>(w) + 3);
        XJFortranWindow window(*m_pFile);
        for (int e = 0; e < ne; ++e)
        {
            // Read free-format, then the rest of the last line; a record
            // that does not read is an Unknown element.
            int k = 0;
            while (k < w + 3 && window.ScanInt(r[static_cast<size_t>(k)]))
                ++k;
            // With the record set to zero the type is 0, which no range covers, so place stores an
            // Unknown element with id 0. The line is dropped and the next element starts afresh.
            if (k < w + 3)
                std::fill(r.begin(), r.end(), 0);
            window.DropLine(389);
            place(e, r.data());
        }
    }
    if (!ok)
    {
        // A block that cannot be read leaves zeros: Unknown elements.
        const int32_t zero[3] = {0, 0, 0};
        // The connectivity written before the failure is given up by starting again at 0. Three
        // words are enough for place here: an Unknown element returns before its node words are
        // touched.
        start = 0;
        for (int e = 0; e < ne; ++e)
            place(e, zero);
    }
    // The space was allocated for the largest case; this is the part in use.
    model.m_iConnectivityLength = start;
    EndBlock();
    // Needed before the body walk further down, which looks elements up by id through SortedAt.
    model.BuildSortedIndex();
    std::vector<int> setParts, bodyParts;
    if (h[18] > 0 && m_partNames.GetNumItems() > 0)
    {
        setParts.assign(static_cast<size_t>(ne), 0);
        XJMARCIncrement* inc = m_increments[static_cast<size_t>(g)].get();
        // The file stands behind block 7, so stepping over 8 to 12 brings it to the sets. Moving
        // the file between the element loop and this point would break that.
        for (int b = 8; b <= 12; ++b)
            SkipBlock(inc, b);
        AssignElementSetParts(ne, h[15], setParts, model.m_pIds);
    }
    if (h[17] > 0)
    {
        PositionAtBlock(increment, 14);
        XJMARCMeshChunk counts;
        ReadDies(kDieCount, &counts, nullptr, nullptr, nullptr);
        // The dies are counted in one walk and filled in a second, with the file set back to the
        // start of block 14 in between. Without nodes or elements the chunk for the dies stays
        // empty.
        if (counts.m_iNumNodes >= 1 && counts.m_iNumElements > 0)
        {
            if (!dies.Allocate(counts.m_iNumElements, counts.m_iConnectivityLength, 0))
            {
                model.Clear();
                dies.Clear();
                return -6;
            }
            dies.SetAllSetIndices(0);
            PositionAtBlock(increment, 14);
            ReadDies(kDieElements, &dies, nullptr, nullptr, nullptr);
        }
        // Only block-marked files list the elements of a body, so plain files take their parts
        // from the element sets alone.
        if (m_bBlockMarked)
        {
            bodyParts.assign(static_cast<size_t>(ne), 0);
            PositionAtBlock(increment, 14);
            ReadDies(kDieBodies, nullptr, nullptr, &bodyParts, &model);
        }
    }
    // A body's part, then an element set's over it; all 0 without either.
    if (!setParts.empty() || !bodyParts.empty())
        for (size_t e = 0; e < static_cast<size_t>(ne); ++e)
        {
            int part = 0;
            if (!bodyParts.empty() && bodyParts[e] != 0)
                part = bodyParts[e];
            if (!setParts.empty() && setParts[e] != 0)
                part = setParts[e];
            model.m_setIndex[e] = part;
        }
    return 1;
}

// Fetches the items of one set by the id it was given in the list of the first model. The result
// is 0 with no items for an unknown id or damaged data. The sets are walked by the same layout as
// in ReadSetNames, because the position of a set depends on the lengths of those before it.
int XJMARCFileDataReader::ReadSet(int setId, std::vector<int>& items)
{
    items.clear();
    if (GetNumIncrements() < 1)
        return 0;
    const XJMARCSetList& list = m_increments[0]->m_sets;
    const int at = list.FindById(setId);
    if (at < 0)
        return 0;
    const XJMARCSet* set = list.Get(at);
    PositionAtBlock(std::min(1, GetNumIncrements() - 1), 13);
    // PositionAtBlock has read the begin marker already in the block-marked
    // layout; the walk below starts at the block's data.
    const int revision = ModelHeader()[13];
    int s = m_increments[0]->m_header[15];
    if (revision >= 11 && !ReadIntsRec(&s, 1))
        return 0;
    if (s < 0 || !Fits(s, 3))
        return 0;
    for (int k = 0; k < s; ++k)
    {
        XJString name;
        int nt[2] = {0, 0};
        if (!ReadText(name, revision <= 10 ? 12 : 32) || !ReadIntsRec(nt, 2))
            return 0;
        const int n = nt[0], t = nt[1];
        if (n < 0 || !Fits(n, 1))
            return 0;
        // m_iIndex counts the sets of all types, as ReadSetNames stored it, so k must be counted
        // before any filter on the type.
        if (k == set->m_iIndex && t == 0 && n > 0)
        {
            try
            {
                items.resize(static_cast<size_t>(n));
            }
            catch (const std::bad_alloc&)
            {
                return 0;
            }
            if (!ReadIntsRec(items.data(), n))
            {
                items.clear();
                return 0;
            }
            return 1;
        }
        if (n > 0)
            SkipRec(n);
        if (revision >= 11 && n > 0 && (t == 12 || t == 13 || t == 18 || t == 19))
            SkipRec(n);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Results

int XJMARCFileDataReader::ReadNodeRecords(int64_t n, int r, int offset, int q, float*& values)
{
    // Takes q values starting at offset from each of n node records of r values. With r = 6,
    // offset = 3 and q = 3, the values 3, 4 and 5 of each node are kept. The caller owns the
    // array. Impossible arguments or counts give -6, but data that ends early does not fail the
    // call.
    values = nullptr;
    if (n <= 0 || r <= 0 || offset < 0 || q < 1 || offset + q > r || !Fits(n, r))
        return -6;
    std::unique_ptr<float[]> v(XJMARCNewArray<float>(n * q));
    if (!v)
        return -6;
    float* out = v.get();
    if (Formatted())
    {
        // Free format: a value that does not read stays 0.
        XJFortranWindow window(*m_pFile);
        for (int64_t k = 0; k < n; ++k)
            for (int j = 0; j < r; ++j)
            {
                float value = 0.0f;
                if (!window.ScanFloat(value))
                    value = 0.0f;
                if (j >= offset && j < offset + q)
                    out[k * q + j - offset] = value;
            }
    }
    else if (!XJMARCEachRecord(*m_pFile, n, r, [&](int64_t k, const int32_t* words) {
                 std::memcpy(out + k * q, words + offset, static_cast<size_t>(q) * 4);
             }))
        std::fill(out, out + n * q, 0.0f);
    values = v.release();
    return 1;
}

int XJMARCFileDataReader::ReadNodalVariableValues(int64_t n, const XJMARCNodalVariable& var, float*& values,
                                                  int& components)
{
    // Looks up one variable by its post code in the list of block 24 and returns its values with
    // the component count found there. Entries of other codes are stepped over by the rule
    // ReadNodalVariableList uses. The file must stand at the begin marker. A code that is not
    // found gives -8 and no array.
    values = nullptr;
    components = 0;
    if (!BeginBlock(24))
        return -8;
    int head[2] = {0, 0};
    if (!ReadIntsRec(head, 2) || head[0] < 0 || !Fits(head[0], 13))
        return -8;
    int result = -8;
    for (int k = 0; k < head[0]; ++k)
    {
        XJString name;
        int w[12];
        if (!ReadText(name, 48) || !ReadIntsRec(w, 12))
            break;
        const int q = std::max(0, w[3]);
        const int64_t count = n * q;
        const int repeats = (w[5] == 4 || w[5] == 5) ? 2 : 1;
        if (w[0] == var.m_iPostCode)
        {
            if (w[6] == -1 && !Fits(count, 1))
                break;
            // At least one entry is asked for, because XJMARCNewArray gives null for a count of 0
            // and that would be mistaken for a lack of memory.
            std::unique_ptr<float[]> v(XJMARCNewArray<float>(std::max<int64_t>(count, 1)));
            if (!v)
            {
                delete[] values;
                values = nullptr;
                return -6;
            }
            // Values that are not in the file, or not all of them, are 0.
            int64_t got = 0;
            if (w[6] == -1)
            {
                if (count > INT_MAX)
                    break;
                if (Formatted())
                {
                    XJFortranWindow window(*m_pFile);
                    while (got < count && window.ScanFloat(v[static_cast<size_t>(got)]))
                        ++got;
                    window.DropLine(389);
                    // The window has read ahead of what it handed out. Finish puts the file just
                    // behind the values taken, and without it SkipValues would start from the
                    // wrong place.
                    window.Finish();
                    if (repeats == 2)
                        SkipValues(count);
                }
                else
                {
                    // Through the window rather than one read into the array:
                    // its bytes come aligned, and the frames go with them.
                    XJFortranWindow window(*m_pFile);
                    const int64_t frame = m_pFile->HasRecordMarkers() ? 4 : 0;
                    size_t bytes = 0;
                    window.Skip(frame);
                    window.Copy(v.get(), static_cast<size_t>(count) * 4, &bytes);
                    window.Skip(frame);
                    window.Finish();
                    // Only whole floats count. The bytes behind them are covered by the fill
                    // below, and the swap stops at the same number.
                    got = static_cast<int64_t>(bytes / 4);
                    if (m_pFile->GetSwapBytes())
                        XJSwapBytes(v.get(), 4, static_cast<size_t>(got));
                    if (repeats == 2)
                        SkipRec(count);
                }
            }
            std::fill(v.get() + got, v.get() + std::max<int64_t>(count, 1), 0.0f);
            // If the post code occurs more than once in the list, the array from the earlier entry
            // is released and the last one is returned.
            delete[] values;
            values = v.release();
            components = q;
            result = 1;
        }
        else if (w[6] == -1)
            for (int rep = 0; rep < repeats; ++rep)
                if (!(Formatted() ? SkipValues(count) : SkipRec(count)))
                    break;
    }
    EndBlock();
    if (result != 1)
    {
        delete[] values;
        values = nullptr;
        components = 0;
    }
    return result;
}

int XJMARCFileDataReader::ReadNodalComponents(int64_t n, const XJMARCNodalVariable& var, int recordLength,
                                              int offset, float*& values, int& stride)
{
    // Hides the difference between the layouts from the result readers. With block markers a
    // variable's values lie together and stride comes from the file; in a plain file they are
    // picked out of longer node records by recordLength and offset, and stride is the variable's
    // component count.
    if (m_bBlockMarked)
        return ReadNodalVariableValues(n, var, values, stride);
    stride = var.m_iNumComponents;
    return ReadNodeRecords(n, recordLength, offset, stride, values);
}

int XJMARCFileDataReader::ReadScalarResult(const XJMARCResultVariable& v, int increment, float*& values, int& count)
{
    values = nullptr;
    count = 0;
    if (v.m_iLocation == XJMARCResultVariable::kNodal)
        return ReadNodalScalar(v, increment, values, count);
    if (v.m_iLocation == XJMARCResultVariable::kElement)
        return ReadElementScalar(v, increment, values, count);
    return 0;
}

namespace
{
// Where a nodal variable's values are in what was read: per node, the stride
// and the offset of its first component, and its component count.
struct XJMARCNodalPick
{
    int stride = 0, offset = 0, q = 0;
};
} // namespace

// Gives one float per node: a chosen component, the magnitude, or else the first component. The
// steps are to find the variable in the increment, work out where its values lie, position the
// file, read, and reduce. The caller owns values; -7 means that the increment does not have this
// result.
int XJMARCFileDataReader::ReadNodalScalar(const XJMARCResultVariable& v, int increment, float*& values, int& count)
{
    values = nullptr;
    count = 0;
    if (increment < 1 || increment >= GetNumIncrements())
        return -7;
    const XJMARCIncrement& inc = *m_increments[static_cast<size_t>(increment)];
    const int at = inc.FindNodalVariable(v.m_iPostCode);
    if (at < 0)
        return -7;
    const XJMARCNodalVariable& var = inc.GetNodalVariable(at);
    XJMARCNodalPick pick;
    pick.q = var.m_iNumComponents;
    if (!m_bBlockMarked)
    {
        int n = 0, codes[10];
        if (!XJMARCNodalLayout(inc.m_header[36] % 100, n, codes))
            return -7;
        // A plain node record holds the values of the whole layout one after the other. stride is
        // the record's length, and offset is where this variable starts; a negative offset means
        // that the layout does not contain it.
        pick.stride = XJMARCCountNodalValues(n, codes, ModelHeader()[8], v.m_iPostCode, &pick.offset);
        if (pick.offset < 0)
            return -7;
    }
    else
        pick.stride = pick.q, pick.offset = 0;
    if (pick.q < 1 || (v.m_iKind == XJMARCResultVariable::kComponent && v.m_iComponent >= pick.q))
        return -7;
    // This may move the file to block 14, so it has to come before PositionAtNodalResults and not
    // after.
    LoadDieGeometry(increment);
    if (!PositionAtNodalResults(increment))
        return -7;
    const int64_t n = inc.m_header[1];
    float* read = nullptr;
    int stride = 0;
    const int got = ReadNodalComponents(n, var, pick.stride, pick.offset, read, stride);
    if (got != 1)
        return got;
    std::unique_ptr<float[]> raw(read);
    std::unique_ptr<float[]> out(XJMARCNewArray<float>(n));
    if (!out)
        return -6;
    // stride values per node were read; components the variable has and
    // the file did not give count 0.
    const int have = std::min(pick.q, stride);
    for (int64_t k = 0; k < n; ++k)
    {
        const float* p = &raw[static_cast<size_t>(k * stride)];
        float value = have > 0 ? p[0] : 0.0f;
        if (v.m_iKind == XJMARCResultVariable::kComponent)
            value = v.m_iComponent < have ? p[v.m_iComponent] : 0.0f;
        else if (v.m_iKind == XJMARCResultVariable::kMagnitude)
        {
            // At most the first three components enter the magnitude, summed in double so that the
            // squares of large floats do not overflow: 3, 4, 0 gives 5.
            double s = 0.0;
            for (int j = 0; j < std::min(have, 3); ++j)
                s += double(p[j]) * p[j];
            value = static_cast<float>(std::sqrt(s));
        }
        out[static_cast<size_t>(k)] = value;
    }
    values = out.release();
    count = static_cast<int>(n);
    return 1;
}

// Builds three rows of four values, the rotation in the first three columns and the shift Q t in
// the fourth. The angle is in radians and enters with its sign reversed: about the z axis with an
// angle of a quarter turn, the point (1, 0, 0) goes to (0, -1, 0).
void XJMARCFileDataReader::BuildDieTransform(double m[12], const float axis[3], const float t[3], float angle)
{
    // x goes to Q (x + t), Q the rotation by minus the angle about the axis.
    double a[3] = {axis[0], axis[1], axis[2]};
    const double len = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    double q[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // An axis of length 0 names no direction, so the rotation stays the identity and the die is
    // only shifted. The axis need not have unit length; it is scaled here.
    if (len > 0.0)
    {
        for (double& x : a)
            x /= len;
        const double c = std::cos(-double(angle)), s = std::sin(-double(angle)), C = 1.0 - c;
        q[0] = c + a[0] * a[0] * C, q[1] = a[0] * a[1] * C - a[2] * s, q[2] = a[0] * a[2] * C + a[1] * s;
        q[3] = a[1] * a[0] * C + a[2] * s, q[4] = c + a[1] * a[1] * C, q[5] = a[1] * a[2] * C - a[0] * s;
        q[6] = a[2] * a[0] * C - a[1] * s, q[7] = a[2] * a[1] * C + a[0] * s, q[8] = c + a[2] * a[2] * C;
    }
    for (int r = 0; r < 3; ++r)
    {
        m[r * 4 + 0] = q[r * 3 + 0];
        m[r * 4 + 1] = q[r * 3 + 1];
        m[r * 4 + 2] = q[r * 3 + 2];
        m[r * 4 + 3] = q[r * 3 + 0] * t[0] + q[r * 3 + 1] * t[1] + q[r * 3 + 2] * t[2];
    }
}

// Reads block 22, the position of each die in this increment, and turns it into one displacement
// per die node. m_dies must already be loaded for the right model, as its size tells how many
// records are read. The nodes come out in the order of the die walk, the same as the die
// coordinates from ReadNodes.
int XJMARCFileDataReader::ComputeDieDisplacements(float*& values, int& count)
{
    values = nullptr;
    count = 0;
    const int d = static_cast<int>(m_dies.size());
    std::unique_ptr<float[]> out(XJMARCNewArray<float>(int64_t(std::max(1, m_iDieNodeTotal)) * 3));
    if (!out)
        return -6;
    std::vector<float> pos(static_cast<size_t>(d) * 3, 0.0f), angle(static_cast<size_t>(d), 0.0f);
    BeginBlock(22);
    for (int k = 0; k < d; ++k)
    {
        float six[6] = {0, 0, 0, 0, 0, 0};
        if (Formatted())
        {
            m_pFile->ReadFloats(six, 6);
            DropLine();
            // A die's record is 18 values, or 36 with block markers, which makes 3 or 6 lines. One
            // line is gone with the six values read, so 2 or 5 remain. In binary the same
            // remainder is 12 or 30 words.
            SkipLines(m_bBlockMarked ? 5 : 2);
        }
        else
        {
            m_pFile->SkipMarker();
            m_pFile->ReadFloats(six, 6);
            m_pFile->Skip(4 * ((m_bBlockMarked ? 36 : 18) - 6));
            m_pFile->SkipMarker();
        }
        // The first three values are the present position and the sixth is the rotation angle; the
        // two between them are not used.
        std::copy(six, six + 3, &pos[static_cast<size_t>(k) * 3]);
        angle[static_cast<size_t>(k)] = six[5];
    }
    EndBlock();
    int at = 0;
    for (int k = 0; k < d; ++k)
    {
        const XJMARCDie& die = m_dies[static_cast<size_t>(k)];
        float t[3];
        for (int j = 0; j < 3; ++j)
            t[j] = pos[static_cast<size_t>(k) * 3 + j] - die.m_reference[j];
        double m[12];
        BuildDieTransform(m, die.m_axis, t, angle[static_cast<size_t>(k)]);
        for (int p = 0; p < die.m_iNumNodes && at < m_iDieNodeTotal; ++p, ++at)
        {
            const float* x = &die.m_positions[static_cast<size_t>(p) * 3];
            for (int r = 0; r < 3; ++r)
            {
                const double moved = m[r * 4] * x[0] + m[r * 4 + 1] * x[1] + m[r * 4 + 2] * x[2] + m[r * 4 + 3];
                // The position after the transform minus the original one: the result is a
                // displacement to be added to the coordinates, not a new coordinate.
                out[static_cast<size_t>(at) * 3 + r] = static_cast<float>(moved - x[r]);
            }
        }
    }
    values = out.release();
    count = at;
    return 1;
}

int XJMARCFileDataReader::ReadNodalVector(const XJMARCResultVariable& v, int increment, float*& values, int& count,
                                          float** dieValues, int* dieCount)
{
    // Like ReadNodalScalar, but gives three floats per node, and for the variable with id 1 also
    // the displacements of the die nodes. The caller owns both arrays. The die outputs are
    // optional and stay null and 0 when there are no dies.
    values = nullptr;
    count = 0;
    if (dieValues)
        *dieValues = nullptr;
    if (dieCount)
        *dieCount = 0;
    if (increment < 1 || increment >= GetNumIncrements())
        return -7;
    const XJMARCIncrement& inc = *m_increments[static_cast<size_t>(increment)];
    const int at = inc.FindNodalVariable(v.m_iPostCode);
    if (at < 0)
        return -7;
    const XJMARCNodalVariable& var = inc.GetNodalVariable(at);
    XJMARCNodalPick pick;
    pick.q = var.m_iNumComponents;
    if (!m_bBlockMarked)
    {
        int n = 0, codes[10];
        if (!XJMARCNodalLayout(inc.m_header[36] % 100, n, codes))
            return -7;
        pick.stride = XJMARCCountNodalValues(n, codes, ModelHeader()[8], v.m_iPostCode, &pick.offset);
        if (pick.offset < 0)
            return -7;
    }
    else
        pick.stride = pick.q, pick.offset = 0;
    if (pick.q < 1)
        return -7;
    LoadDieGeometry(increment);
    float* dies = nullptr;
    int nDies = 0;
    XJMARCIncrement* mine = m_increments[static_cast<size_t>(increment)].get();
    // The die positions in block 22 lie on the way to the nodal results, so the steps to block 24
    // are made one by one here: 20 and 21 skipped, 22 read, 23 skipped. Both branches leave the
    // file at the same place. LoadDieGeometry above has to come first, as it moves the file and
    // sets the node total tested here.
    if (v.m_iId == 1 && m_iDieNodeTotal > 0)
    {
        PositionAfterIncrementHeader(increment);
        SkipBlock(mine, 20);
        SkipBlock(mine, 21);
        const int r = ComputeDieDisplacements(dies, nDies);
        if (r != 1)
            return r;
        SkipBlock(mine, 23);
    }
    else if (!PositionAtNodalResults(increment))
        return -7;
    std::unique_ptr<float[]> dieOut(dies);
    const int64_t n = inc.m_header[1];
    float* read = nullptr;
    int stride = 0;
    const int got = ReadNodalComponents(n, var, pick.stride, pick.offset, read, stride);
    if (got != 1)
        return got;
    std::unique_ptr<float[]> raw(read);
    const int have = std::min(pick.q, stride);
    // Three components per node as read are the result itself.
    std::unique_ptr<float[]> out(stride == 3 && have == 3 ? raw.release() : XJMARCNewArray<float>(n * 3));
    if (!out)
        return -6;
    if (raw)
        for (int64_t k = 0; k < n; ++k)
        {
            const float* p = &raw[static_cast<size_t>(k * stride)];
            for (int j = 0; j < 3; ++j)
                out[static_cast<size_t>(k * 3 + j)] = j < have ? p[j] : 0.0f;
        }
    values = out.release();
    count = static_cast<int>(n);
    // The die array goes to the caller only if both outputs were given; otherwise dieOut frees it
    // on return.
    if (dieValues && dieCount && nDies > 0)
    {
        *dieValues = dieOut.release();
        *dieCount = nDies;
    }
    return 1;
}

// Gives one float per element, the mean over its integration points. p is the variable's place in
// a record, m the number of records per element and w the number of values in a record. The MARC
// types kept by ReadElements supply the divisor. A result is returned only when the whole block
// has been read.
int XJMARCFileDataReader::ReadElementScalar(const XJMARCResultVariable& v, int increment, float*& values, int& count)
{
    values = nullptr;
    count = 0;
    if (increment < 1 || increment >= GetNumIncrements())
        return -7;
    const XJMARCIncrement& inc = *m_increments[static_cast<size_t>(increment)];
    const int p = inc.FindElementVariable(v.m_iPostCode);
    if (p < 0)
        return -7;
    const int ne = inc.m_header[2], m = inc.m_header[4], w = inc.m_header[0];
    // Without the element flag the block is absent, and without integration
    // point records there is nothing to average: no data, never a division
    // by zero.
    if (inc.m_header[36] <= 100 || m <= 0 || ne <= 0 || w <= p)
        return -7;
    // The kept types are used again only if they have the right count and come from the same
    // governing model. In a file where the model changes they are loaded afresh each time. Loading
    // moves the file, so it stands before PositionAtElementResults.
    if (m_bAnyNewModel || m_iElementCount != ne || static_cast<int>(m_elementTypes.size()) != ne ||
        GoverningIncrement(m_iElementIncrement == INT_MAX ? 0 : m_iElementIncrement) != GoverningIncrement(increment))
    {
        LoadDieGeometry(increment);
        XJMARCMeshChunk a, b;
        if (ReadElements(increment, a, b) != 1)
            return -6;
    }
    if (!PositionAtElementResults(increment))
        return -4;
    if (!Fits(int64_t(ne) * m, w))
        return -4;
    std::unique_ptr<float[]> out(XJMARCNewArray<float>(ne));
    std::unique_ptr<float[]> rec(XJMARCNewArray<float>(w));
    if (!out || !rec)
        return -6;
    double sum = 0.0;
    // Record k belongs to element k / m; the element's mean when its last
    // record is in.
    auto add = [&](int64_t k, float value) {
        sum += value;
        if (k % m != m - 1)
            return;
        const size_t e = static_cast<size_t>(k / m);
        // The file gives every element m records, but a type may have fewer points of its own.
        // With m = 8, MARC type 3 has 4 points, so the sum over 8 records is divided by 4, which
        // is the mean when the spare records hold 0. The record numbers run 16 to 23 for element
        // 2, and record 23 completes it.
        const int divisor = m < 2 ? m : XJMARCIntegrationPoints(m_elementTypes[e]);
        out[e] = static_cast<float>(sum / divisor);
        // The sum is shared by all elements, so it has to start from 0 for the next one. This
        // works because the records arrive in order, those of one element together.
        sum = 0.0;
    };
    const int64_t records = int64_t(ne) * m;
    if (Formatted())
    {
        XJFortranWindow window(*m_pFile);
        for (int64_t k = 0; k < records; ++k)
        {
            int got = 0;
            while (got < w && window.ScanFloat(rec[static_cast<size_t>(got)]))
                ++got;
            window.DropLine(389);
            // A short text record ends the call with an error. Going on would put later values in
            // the wrong place of their records, unlike in the nodal readers, where a value that
            // does not read counts as 0.
            if (got < w)
                return -4;
            add(k, rec[static_cast<size_t>(p)]);
        }
    }
    else if (!XJMARCEachRecord(*m_pFile, records, w, [&](int64_t k, const int32_t* words) {
                 float value;
                 std::memcpy(&value, words + p, sizeof value);
                 add(k, value);
             }))
        return -4;
    values = out.release();
    count = ne;
    return 1;
}
