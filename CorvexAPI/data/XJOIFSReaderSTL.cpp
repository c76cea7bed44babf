/*
 * Recognises STL files and reads them in binary or text form, with a separate path for each. The
 * binary path checks the stored triangle count against the file size and makes one part. The text
 * path looks for keywords line by line, gathers points and triangles in a TextState, and makes a
 * part for each solid that has triangles. Neither path merges equal corners, so each triangle
 * brings its own three nodes.
 */
#include "XJOIFSReaderSTL.h"

#include "XJODataInterface.h"
#include "XJODisplayGeometry.h"
#include "XJOFile.h"
#include "XJOIFS.h"
#include "XJOIFSReaderText.h"
#include "XJONumberScan.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace XJIFSReaderSTLImpl
{
// Lines are read in pieces of at most this many characters; a longer line
// counts as several.
const int kLinePiece = 254;

// Works on the unsigned value so that the right shift brings in zeros rather than sign bits. 12,
// or 0x0000000c, becomes 0x0c000000.
inline int32_t Swapped(int32_t v)
{
    uint32_t u = static_cast<uint32_t>(v);
    u = (u >> 24) | ((u >> 8) & 0xff00u) | ((u << 8) & 0xff0000u) | (u << 24);
    return static_cast<int32_t>(u);
}

// The triangle count a binary file of this size holds, truncated toward zero
// like the format's own test.
inline int64_t CountForSize(int64_t size)
{
    // 84 bytes come before the records of 50 bytes each. 684 bytes hold 12 triangles, and so do
    // 700, since a rest below 50 bytes is dropped.
    return (size - 84) / 50;
}

bool ReadPiece(FILE* file, char* buffer)
{
    if (!std::fgets(buffer, kLinePiece + 1, file))
        return false;
    return true;
}

// Removes any run of line ends, so "\r\n" goes as well as "\n"; an empty buffer is left alone.
void StripLineEnd(char* buffer)
{
    size_t n = std::strlen(buffer);
    while (n > 0 && (buffer[n - 1] == '\n' || buffer[n - 1] == '\r'))
        buffer[--n] = '\0';
}

// The three numbers of a vertex line as sscanf's "%f %f %f" reads them,
// the plain decimal forms without a call of it (the most of a text file's
// reading time); false when the line has fewer.
bool ScanPoint(const char* p, float& x, float& y, float& z)
{
    const char* end = p + std::strlen(p);
    // Numbers are gathered here first, so x, y and z stay unset when the scan finds fewer than
    // three.
    float v[3];
    const char* q = p;
    for (float& c : v)
    {
        const XJNumberScan::ScanResult r = XJNumberScan::ScanFloat(q, end, &c);
        if (r == XJNumberScan::kScanEnd)
            return false;
        // Starts again from p, not from where the scan stopped, so that sscanf reads all three
        // numbers itself.
        if (r == XJNumberScan::kScanUnsure)
            return std::sscanf(p, "%f %f %f", &x, &y, &z) == 3;
    }
    x = v[0];
    y = v[1];
    z = v[2];
    return true;
}

// The state of the text reader: the open solid's points, its finished
// triangles and the facet being read.
struct TextState
{
    bool open = false;
    std::string name;
    std::vector<XJVector> points;
    std::vector<int> triangles;
    // How many corners the current facet has so far, from 0 to 3; it is also the next free place
    // in facet.
    int facetCount = 0;
    // Indices into points, moved to triangles once the facet is complete.
    int facet[3] = {0, 0, 0};
};
} // namespace XJIFSReaderSTLImpl

XJIFSReaderSTL::XJIFSReaderSTL()
{
    SetClassName("XJIFSReaderSTL");
}

XJIFSReader* XJIFSReaderSTL::CreateInstance()
{
    return new (std::nothrow) XJIFSReaderSTL;
}

void XJIFSReaderSTL::GetInterfaceInfo(XJDataInterfaceInfo& info)
{
    info.m_sKindName = "STL Interface";
    info.m_sDescription = "STL File";
    info.m_sFileFilter = "*.stl;*.sla";
}

// A binary file passes when its count fits its size in either byte order. A text file must show
// "solid" and, in a later piece, a word of the facet or loop structure or the end of the solid,
// within 99 pieces in total.
bool XJIFSReaderSTL::IsSTLFile(const XJString& fileName)
{
    using namespace XJIFSReaderSTLImpl;
    const char* const kLoc = "XJIFSReaderSTL::IsSTLFile";
    XJFile file(fileName, XJ_FILE_READ);
    if (!file.Open())
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface, "Unable to open file %s",
                        ~fileName);
    if (file.CheckBinary())
    {
        const int64_t size = file.GetFileSize();
        unsigned char header[84];
        if (file.Read(header, 1, sizeof(header)) != sizeof(header))
            return false;
        int32_t n;
        // Copied rather than read through a cast pointer, as the buffer need not be aligned for an
        // int.
        std::memcpy(&n, header + 80, 4);
        const int64_t expected = CountForSize(size);
        if (n != expected)
            n = Swapped(n);
        return n == expected;
    }
    file.Close();
    XJASCIIFile text(fileName, XJ_FILE_READ);
    if (!text.Open())
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface, "Unable to open file %s",
                        ~fileName);
    FILE* stream = text.GetFilePointer();
    char buffer[kLinePiece + 2];
    int line = 0;
    bool foundSolid = false;
    while (line < 99 && !foundSolid)
    {
        if (!ReadPiece(stream, buffer))
            return false;
        ++line;
        foundSolid = std::strstr(buffer, "solid") != nullptr;
    }
    if (!foundSolid)
        return false;
    // line carries on from the first loop, so both searches share the limit of 99. A file that
    // ends before a match is refused.
    while (line < 99)
    {
        if (!ReadPiece(stream, buffer))
            return false;
        ++line;
        if (std::strstr(buffer, "endsolid") || std::strstr(buffer, "end solid") ||
            std::strstr(buffer, "outer") || std::strstr(buffer, "vertex") ||
            std::strstr(buffer, "endloop"))
            return true;
    }
    return false;
}

bool XJIFSReaderSTL::ReadGeometry()
{
    XJFile file(m_sFileName, XJ_FILE_READ);
    if (!file.Open())
        return SetError(XJ_ERROR_LOCATION("XJIFSReaderSTL::ReadGeometry"), kErrIFSInterface,
                        "Unable to open STL file %s", ~m_sFileName);
    const bool binary = file.CheckBinary();
    // Closed here because the chosen path opens the file again in its own mode.
    file.Close();
    return binary ? ReadBinaryGeometry() : ReadASCIIGeometry();
}

bool XJIFSReaderSTL::ReadBinaryGeometry()
{
    using namespace XJIFSReaderSTLImpl;
    const char* const kLoc = "XJIFSReaderSTL::ReadBinaryGeometry";
    XJBinaryFile file(m_sFileName, XJ_FILE_READ, false);
    if (!file.Open())
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface);
    FILE* stream = file.GetFilePointer();
    const int64_t size = file.GetFileSize();
    unsigned char header[84];
    if (std::fread(header, 1, sizeof(header), stream) != sizeof(header))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface);
    int32_t n;
    std::memcpy(&n, header + 80, 4);
    const int64_t expected = CountForSize(size);
    bool swap = false;
    // A count that does not fit is tried in the other byte order, and the same choice then applies
    // to the coordinates.
    if (n != expected)
    {
        swap = true;
        n = Swapped(n);
    }
    // The count must match the bytes the file holds, so it never asks for
    // more than the file can fill.
    if (n != expected || n < 0 || 3 * static_cast<int64_t>(n) > 0x7fffffff)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface);
    file.SetSwapBytes(swap);

    XJPartIFS* ifs = XJPartIFS::Create();
    XJNodes* nodes = XJNodes::Create(false, false);
    std::unique_ptr<XJPartIFS> ifsOwner(ifs);
    std::unique_ptr<XJNodes> nodesOwner(nodes);
    if (!ifs || !nodes || !ifs->Allocate(n, 3 * n, false, 0, false, true, false) ||
        !nodes->Resize(3 * n))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface);
    // Three nodes per polygon matches the 3 * n corner indices allocated above.
    ifs->SetNumNodesPerPolygon(3);
    XJVector* coordinates = nodes->GetCoordinates();
    // The records a block at a time: a read call per 50-byte record cost a
    // quarter of the whole read.
    const int kBlockRecords = 2048;
    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[kBlockRecords * 50]);
    if (!block)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface);
    for (int start = 0; start < n; start += kBlockRecords)
    {
        // The last block takes what is left: 5000 triangles are read as 2048, 2048 and 904.
        const int count = std::min(kBlockRecords, n - start);
        if (std::fread(block.get(), 50, size_t(count), stream) != size_t(count))
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface);
        for (int r = 0; r < count; ++r)
        {
            const int t = start + r;
            float values[9];
            // Each record starts with 12 bytes that are skipped; the nine coordinates fill the
            // next 36, and the last two bytes are not used. Record 1 of a block has its
            // coordinates from byte 62 on.
            std::memcpy(values, block.get() + 50 * r + 12, sizeof(values));
            // The blocks come straight from fread, so the values are still in file order and must
            // be swapped here.
            if (swap)
                XJSwapBytes(values, 4, 9);
            for (int k = 0; k < 3; ++k)
                coordinates[3 * t + k] = XJVector(values[3 * k], values[3 * k + 1], values[3 * k + 2]);
            // Triangle t owns nodes 3t to 3t + 2, the same places its coordinates were just
            // written to.
            const int corners[3] = {3 * t, 3 * t + 1, 3 * t + 2};
            if (!ifs->AddPolygon(corners, 3, -1))
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface);
        }
    }
    // The coordinates were written through a bare pointer, so the box is computed once they are
    // complete.
    nodes->ComputeBoundingBox();
    if (!AddNodes(nodesOwner.release()))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface);
    if (!AddIFS(ifsOwner.release(), XJString("Solid no. 1")))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface);
    return true;
}

bool XJIFSReaderSTL::ReadASCIIGeometry()
{
    using namespace XJIFSReaderSTLImpl;
    const char* const kLoc = "XJIFSReaderSTL::ReadASCIIGeometry";
    TextState state;
    // Starts empty so that fail can print it when the file does not even open.
    char buffer[kLinePiece + 2] = "";
    // The last kind of line met, for the error text: 1 starts a solid, 2 ends one, 4 is a vertex,
    // and -1 means none yet.
    int kind = -1;

    // Hands the open solid over as a part when it has triangles; false only
    // when memory runs out.
    auto finishSolid = [&]() -> bool
    {
        const int numTriangles = static_cast<int>(state.triangles.size() / 3);
        bool ok = true;
        // A solid without complete triangles makes no part and is no error; its points are
        // dropped.
        if (numTriangles > 0)
        {
            XJPartIFS* ifs = XJPartIFS::Create();
            std::unique_ptr<XJPartIFS> ifsOwner(ifs);
            XJNodes* nodes = XJIFSText::MakeNodes(state.points, false);
            std::unique_ptr<XJNodes> nodesOwner(nodes);
            ok = ifs && nodes &&
                 ifs->Allocate(numTriangles, 3 * numTriangles, false, 0, false, true, false);
            // ok is tested first, so a null ifs is never used.
            for (int t = 0; ok && t < numTriangles; ++t)
                ok = ifs->AddPolygon(&state.triangles[3 * t], 3, -1);
            if (ok)
            {
                ifs->SetNumNodesPerPolygon(3);
                ok = AddNodes(nodesOwner.release()) &&
                     AddIFS(ifsOwner.release(), XJString(state.name.c_str()));
            }
        }
        // The state is cleared on failure too, so the next solid numbers its points from 0 again.
        state.open = false;
        state.points.clear();
        state.triangles.clear();
        state.facetCount = 0;
        return ok;
    };
    auto fail = [&]() -> bool
    {
        // The line end is cut off so that the message stays on one line.
        StripLineEnd(buffer);
        SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface,
                 "rec: %d, nod: %d, ver: %d, line/part: %s/%s", kind,
                 static_cast<int>(state.points.size()), state.facetCount, buffer,
                 state.name.c_str());
        state.open = false;
        state.points.clear();
        state.triangles.clear();
        return false;
    };

    XJASCIIFile file(m_sFileName, XJ_FILE_READ);
    if (!file.Open())
        return fail();
    FILE* stream = file.GetFilePointer();
    // The order of the tests matters: "endsolid" contains "solid", so the end has to be tested
    // before the start. Lines with none of the words, such as those with a facet's normal, are
    // passed over.
    while (ReadPiece(stream, buffer))
    {
        const bool hasVertex = std::strstr(buffer, "vertex") != nullptr;
        const bool hasEndLoop = std::strstr(buffer, "endloop") != nullptr;
        if (hasVertex && !hasEndLoop)
        {
            kind = 4;
            // Further corners of a facet are ignored, which also keeps the index into facet below
            // 3.
            if (state.facetCount >= 3)
                continue;
            if (!state.open)
                return fail();
            // The three numbers after the first word; a vertex line without
            // them is a broken file, not a point at some made-up place.
            const char* p = buffer;
            // Steps over leading blanks and then the keyword: for "  vertex 1 0 2.5" the scan
            // starts at " 1 0 2.5".
            while (*p && XJIFSText::IsBlankChar(*p))
                ++p;
            while (*p && !XJIFSText::IsBlankChar(*p))
                ++p;
            float x, y, z;
            if (!ScanPoint(p, x, y, z))
                return fail();
            // Keeps the point index within int for the cast below.
            if (state.points.size() >= 0x7fffffffu)
                return fail();
            // The index is taken before the push, so it is the place the new point is about to
            // get.
            state.facet[state.facetCount++] = static_cast<int>(state.points.size());
            state.points.push_back(XJVector(x, y, z));
        }
        else if (hasEndLoop)
        {
            // Only a facet with exactly three corners becomes a triangle. The points of a shorter
            // one stay in the list without being used.
            if (state.facetCount == 3)
                state.triangles.insert(state.triangles.end(), state.facet, state.facet + 3);
            state.facetCount = 0;
        }
        else if (std::strstr(buffer, "outer"))
            state.facetCount = 0;
        else if (std::strstr(buffer, "endsolid") || std::strstr(buffer, "end solid"))
        {
            kind = 2;
            // An end without an open solid is a broken file.
            if (!state.open)
                return fail();
            if (!finishSolid())
                return fail();
        }
        else if (std::strstr(buffer, "solid"))
        {
            kind = 1;
            // A solid still open is finished first, so that its triangles
            // stay with the nodes they index.
            if (state.open && !finishSolid())
                return fail();
            std::vector<std::string> words = XJIFSText::SplitWords(buffer);
            // Only the second word becomes the name, cut to 255 characters: "solid left wing"
            // gives "left".
            if (words.size() >= 2)
                state.name = words[1].substr(0, 255);
            state.open = true;
            state.points.clear();
            state.triangles.clear();
            state.facetCount = 0;
        }
    }
    // A file that stops without an end line still gets its last solid.
    if (state.open && !finishSolid())
        return fail();
    return true;
}
