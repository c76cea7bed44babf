/*
 * Recognises the layout of a geometry file and turns it into one node block plus a face set per
 * part. IsKnownFileType finds out whether the file is binary, its byte order and which optional
 * number it carries, and stores this in the four flags. ReadGeometry runs that detection first,
 * then reads the part table, points and connectivity into vectors through WordReader or the text
 * scanner. From there both kinds share one path: the connectivity is cut into polygons, which are
 * dealt out to the parts in order.
 */
#include "XJOIFSReaderBYU.h"

#include "XJODataInterface.h"
#include "XJODisplayGeometry.h"
#include "XJOFile.h"
#include "XJOIFS.h"
#include "XJOIFSReaderText.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace XJIFSReaderBYUImpl
{
// Reverses the four bytes: 0x01000000 becomes 1. The work is done unsigned so that the right shift
// brings in zeros for negative values too.
inline int32_t Swapped(int32_t v)
{
    uint32_t u = static_cast<uint32_t>(v);
    u = (u >> 24) | ((u >> 8) & 0xff00u) | ((u << 8) & 0xff0000u) | (u << 24);
    return static_cast<int32_t>(u);
}

// 4 × (words + 2P + 3N + E) in 64 bits; -1 for negative counts, which no
// file of any size can hold.
inline int64_t BinarySize(int64_t words, int64_t p, int64_t n, int64_t e)
{
    if (p < 0 || n < 0 || e < 0)
        return -1;
    // One part, 8 nodes and 24 entries after 5 header words take 4 * (5 + 2 + 24 + 24) = 220
    // bytes. The 64-bit arguments keep the sum from overflowing for any int counts.
    return 4 * (words + 2 * p + 3 * n + e);
}

// The words of a binary file in the order it was written.
class WordReader
{
  public:
    WordReader(FILE* file, bool swap) : m_pFile(file), m_bSwap(swap) {}
    bool Int(int* value)
    {
        int32_t v;
        if (std::fread(&v, 4, 1, m_pFile) != 1)
            return false;
        *value = m_bSwap ? Swapped(v) : v;
        return true;
    }
    bool Float(float* value)
    {
        // The word is swapped as an integer and its bits are then copied, because a float must not
        // be formed from bytes in the wrong order and a cast would convert the value.
        int32_t v;
        if (!Int(&v))
            return false;
        std::memcpy(value, &v, 4);
        return true;
    }

  private:
    FILE* m_pFile;
    bool m_bSwap;
};

// One closed polygon of the connectivity.
struct Polygon
{
    // Index into the connectivity of the polygon's first entry; the count entries from there
    // belong to it.
    int start;
    int count;
};
} // namespace XJIFSReaderBYUImpl

XJIFSReaderBYU::XJIFSReaderBYU()
    : m_bBinary(false), m_bSwapBytes(false), m_bLeadingOne(true), m_bZeroBeforePartTable(false)
{
    SetClassName("XJIFSReaderBYU");
}

XJIFSReader* XJIFSReaderBYU::CreateInstance()
{
    return new (std::nothrow) XJIFSReaderBYU;
}

void XJIFSReaderBYU::GetInterfaceInfo(XJDataInterfaceInfo& info)
{
    info.m_sKindName = "MOVIE.BYU Geometry Interface";
    info.m_sDescription = "MOVIE.BYU Geometry File";
    info.m_sFileFilter = "*.geo";
}

bool XJIFSReaderBYU::IsKnownFileType(const XJString& fileName)
{
    using namespace XJIFSReaderBYUImpl;
    {
        FILE* probe = XJFile::OpenStream(fileName, XJ_FILE_READ);
        if (!probe)
            return false;
        // The test runs on a stream of its own, so the reading below starts from a freshly opened
        // file.
        m_bBinary = XJFileIsBinaryStream(probe);
        std::fclose(probe);
    }
    if (m_bBinary)
    {
        XJFile file(fileName, XJ_FILE_READ);
        if (!file.Open())
            return false;
        const int64_t size = file.GetFileSize();
        m_bSwapBytes = false;
        m_bLeadingOne = true;
        int32_t w[5];
        // Five words are needed by both layouts, so a binary file under 20 bytes is refused.
        if (file.Read(w, 4, 5) != 5)
            return false;
        int32_t native[5];
        // The words are kept as read because the first attempt may swap w in place and the second
        // must start from the file's own order.
        std::memcpy(native, w, sizeof(w));
        if (w[0] == 1 || Swapped(w[0]) == 1)
        {
            if (w[0] != 1)
            {
                for (int32_t& v : w)
                    v = Swapped(v);
                m_bSwapBytes = true;
            }
            // With the leading 1 the words are 1, parts, nodes, polygons, entries. The size must
            // match exactly; otherwise the 1 may be a part count and the layout without it is
            // tried.
            if (size == BinarySize(5, w[1], w[2], w[4]))
                return true;
        }
        // A file of one part without the leading 1 also begins with 1: it is
        // told apart by its size.
        std::memcpy(w, native, sizeof(w));
        m_bSwapBytes = false;
        m_bLeadingOne = false;
        // Without the leading 1 the fifth word is the first polygon number of the first part. It
        // must be 1, which also reveals the byte order.
        if (w[4] != 1 && Swapped(w[4]) != 1)
            return false;
        if (w[4] != 1)
        {
            for (int32_t& v : w)
                v = Swapped(v);
            m_bSwapBytes = true;
        }
        return size == BinarySize(4, w[0], w[1], w[3]);
    }

    XJASCIIFile file(fileName, XJ_FILE_READ);
    if (!file.Open())
        return false;
    m_bZeroBeforePartTable = false;
    XJIFSText::Scanner scan(file.GetFilePointer());
    int t[7];
    // Six numbers cover the four counts and the start of the part table, which shows whether an
    // extra 0 precedes it.
    for (int k = 0; k < 6; ++k)
    {
        if (!scan.ScanInt(&t[k]) || t[k] < 0)
            return false;
    }
    // Every polygon needs at least one entry, so there cannot be fewer entries than polygons.
    if (t[3] < t[2] || (t[4] != 0 && t[4] != 1))
        return false;
    int64_t sum;
    if (t[4] == 0)
    {
        m_bZeroBeforePartTable = true;
        if (!scan.ScanInt(&t[6]))
            return false;
        // With the extra 0, t[5] and t[6] are the first part's range; without it, t[4] is its
        // first polygon, 1, and t[5] its last.
        sum = int64_t(t[6]) - t[5] + 1;
    }
    else
        sum = int64_t(t[5]) - 1 + 1;
    // The first part's range is already in the sum, so this starts at part 2. For ranges 1 to 6
    // and 7 to 10 the sum is 6 + 4 = 10, which must equal the polygon count.
    for (int p = 2; p <= t[0]; ++p)
    {
        int first, last;
        if (!scan.ScanInt(&first) || !scan.ScanInt(&last))
            return false;
        sum += int64_t(last) - first + 1;
    }
    return sum == t[2];
}

bool XJIFSReaderBYU::ReadGeometry()
{
    using namespace XJIFSReaderBYUImpl;
    // Detection has to run on this object: a reader fresh from CreateInstance has only the
    // constructor's flags, and the branches below depend on them.
    if (!IsKnownFileType(m_sFileName))
        return false;

    int numParts = 0, numNodes = 0, numPolygons = 0, numEntries = 0;
    std::vector<int> partTable;
    std::vector<XJVector> points;
    std::vector<int> connectivity;
    if (m_bBinary)
    {
        XJFile file(m_sFileName, XJ_FILE_READ);
        if (!file.Open())
            return false;
        const int64_t size = file.GetFileSize();
        WordReader words(file.GetFilePointer(), m_bSwapBytes);
        int one = 1;
        if (m_bLeadingOne && (!words.Int(&one) || one != 1))
            return false;
        if (!words.Int(&numParts) || !words.Int(&numNodes) || !words.Int(&numPolygons) ||
            !words.Int(&numEntries))
            return false;
        // Detection matched the size to these counts; checked again because
        // the arrays are sized from them.
        if (BinarySize(m_bLeadingOne ? 5 : 4, numParts, numNodes, numEntries) != size)
            return false;
        // These sizes can exhaust memory; the std::bad_alloc then thrown is caught by Init.
        partTable.resize(2 * static_cast<size_t>(numParts));
        points.resize(static_cast<size_t>(numNodes));
        connectivity.resize(static_cast<size_t>(numEntries));
        for (int& v : partTable)
        {
            if (!words.Int(&v))
                return false;
        }
        for (XJVector& point : points)
        {
            if (!words.Float(&point.x) || !words.Float(&point.y) || !words.Float(&point.z))
                return false;
        }
        for (int& v : connectivity)
        {
            if (!words.Int(&v))
                return false;
        }
    }
    else
    {
        XJASCIIFile file(m_sFileName, XJ_FILE_READ);
        if (!file.Open())
            return false;
        const int64_t size = file.GetFileSize();
        XJIFSText::Scanner scan(file.GetFilePointer());
        if (!scan.ScanInt(&numParts) || !scan.ScanInt(&numNodes) || !scan.ScanInt(&numPolygons) ||
            !scan.ScanInt(&numEntries))
            return false;
        int zero = 0;
        if (m_bZeroBeforePartTable && (!scan.ScanInt(&zero) || zero != 0))
            return false;
        // Every number takes at least one character and a separator.
        if (numParts < 0 || numNodes < 0 || numEntries < 0 ||
            2 * int64_t(numParts) + 3 * int64_t(numNodes) + numEntries > size / 2 + 1)
            return false;
        // The bound above allows for a last number without a separator: the 5 bytes "1 2 3" give 5
        // / 2 + 1 = 3 numbers.
        partTable.resize(2 * static_cast<size_t>(numParts));
        points.resize(static_cast<size_t>(numNodes));
        connectivity.resize(static_cast<size_t>(numEntries));
        for (int& v : partTable)
        {
            if (!scan.ScanInt(&v))
                return false;
        }
        for (XJVector& point : points)
        {
            if (!scan.ScanFloat(&point.x) || !scan.ScanFloat(&point.y) || !scan.ScanFloat(&point.z))
                return false;
        }
        for (int& v : connectivity)
        {
            if (!scan.ScanInt(&v))
                return false;
        }
    }

    // Polygons in file order; every node number must name one of the nodes
    // and every polygon fit a face set's one-byte node count.
    std::vector<Polygon> polygons;
    int start = 0;
    for (int k = 0; k < numEntries; ++k)
    {
        const int entry = connectivity[k];
        // Node numbers count from 1 and a negative one closes its polygon: 1 2 3 -4 becomes nodes
        // 0 1 2 3 and the polygon {0, 4}. An entry of 0 gives -1 and is refused. Negating in 64
        // bits keeps the lowest int from overflowing.
        const int64_t node = entry > 0 ? int64_t(entry) - 1 : -int64_t(entry) - 1;
        if (node < 0 || node >= numNodes)
            return false;
        // Rewritten in place to the zero-based number, so that AddPolygon can be given a pointer
        // straight into this array.
        connectivity[k] = static_cast<int>(node);
        if (entry < 0)
        {
            if (k + 1 - start > 255)
                return false;
            polygons.push_back(Polygon{start, k + 1 - start});
            start = k + 1;
        }
    }

    XJNodes* nodes = XJIFSText::MakeNodes(points, false);
    if (!nodes || !AddNodes(nodes))
        return false;
    // Next polygon to deal out, carried on from part to part. Only the length of a part's range is
    // used: 1 to 6 and then 7 to 10 take polygons 0 to 5 and 6 to 9.
    size_t next = 0;
    for (int p = 0; p < numParts; ++p)
    {
        const int64_t first = partTable[2 * p];
        const int64_t last = partTable[2 * p + 1];
        // A range whose last number is below its first gives an empty part, which still gets a
        // face set and a name.
        const int64_t count = last >= first ? last - first + 1 : 0;
        // A part must find all its polygons in the connectivity.
        if (count > int64_t(polygons.size() - next))
            return false;
        // Total of node indices for the allocation. Polygons do not overlap in the connectivity,
        // so it cannot exceed numEntries and fits an int.
        int length = 0;
        for (int64_t i = 0; i < count; ++i)
            length += polygons[next + i].count;
        XJPartIFS* ifs = XJPartIFS::Create();
        std::unique_ptr<XJPartIFS> owner(ifs);
        if (!ifs)
            return XJAllocationError("XJIFSReaderBYU::ReadGeometry", "XJOIFSReaderBYU", __LINE__);
        if (!ifs->Allocate(static_cast<int>(count), length, false, 0, false, false, false))
            return false;
        for (int64_t i = 0; i < count; ++i, ++next)
        {
            // The cast loses nothing, since polygons of more than 255 nodes were refused above.
            if (!ifs->AddPolygon(&connectivity[polygons[next].start],
                                 static_cast<unsigned char>(polygons[next].count), -1))
                return false;
        }
        const XJString name = XJString::Format(m_bBinary ? "BYU part %d" : "Part %d", p + 1);
        // AddIFS takes over the face set and frees it if it cannot be appended, so the owner lets
        // go first.
        if (!AddIFS(owner.release(), name))
            return false;
    }
    return true;
}
