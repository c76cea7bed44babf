/*
 * Reads a text format made of a one-word magic, a vertex count and a polygon count, each alone on
 * its line, followed by one line per vertex and one line per polygon. ReadGeometry runs the
 * header, vertex and connectivity steps on a single stream that only moves forward, so their order
 * has to follow the file. The vertex count then serves as the upper bound for the corner indices.
 * IsKnownFileType opens the file for itself and uses the same header step, so probing and reading
 * agree on what a header is.
 */
#include "XJOIFSReaderSwift.h"

#include "XJODataInterface.h"
#include "XJODisplayGeometry.h"
#include "XJOFile.h"
#include "XJOIFS.h"
#include "XJOIFSReaderText.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace XJIFSReaderSwiftImpl
{
// The next line that holds an item, trimmed; false at the end of the file.
bool NextItemLine(FILE* file, std::string& line)
{
    // Blank lines are passed over here, so the callers may count items rather than physical lines.
    std::string text;
    while (XJIFSText::ReadLine(file, text))
    {
        line = XJIFSText::Trimmed(text);
        if (XJString(line.c_str()).CountItems() > 0)
            return true;
    }
    return false;
}

// Exactly one item must stand on the line: "POLY" passes, while "POLY 8" fails instead of having
// its second word dropped.
bool SingleItem(FILE* file, std::string& item)
{
    if (!NextItemLine(file, item))
        return false;
    return XJString(item.c_str()).CountItems() == 1;
}
} // namespace XJIFSReaderSwiftImpl

XJIFSReaderSwift::XJIFSReaderSwift()
{
    SetClassName("XJIFSReaderSwift");
}

XJIFSReader* XJIFSReaderSwift::CreateInstance()
{
    // A failed allocation gives null instead of an exception, so the result has to be tested.
    return new (std::nothrow) XJIFSReaderSwift;
}

void XJIFSReaderSwift::GetInterfaceInfo(XJDataInterfaceInfo& info)
{
    info.m_sKindName = "SWIFT++ geometry interface";
    info.m_sDescription = "SWIFT++ geometry file";
    // The pattern is only information for the caller; IsKnownFileType decides by content and
    // ignores the extension.
    info.m_sFileFilter = "*.poly;*.tri";
}

// The outputs are filled one after the other, so after a false return some may already be set. The
// magic is handed back as written, and both callers convert it to upper case before comparing.
bool XJIFSReaderSwift::ReadHeader(FILE* file, XJString& magic, int* numVertices, int* numPolygons)
{
    using namespace XJIFSReaderSwiftImpl;
    std::string item;
    if (!SingleItem(file, item))
        return false;
    magic = item.c_str();
    if (!SingleItem(file, item))
        return false;
    *numVertices = XJString(item.c_str()).ToInt(0);
    if (!SingleItem(file, item))
        return false;
    *numPolygons = XJString(item.c_str()).ToInt(0);
    return true;
}

bool XJIFSReaderSwift::IsKnownFileType(const XJString& fileName)
{
    XJASCIIFile file(fileName, XJ_FILE_READ);
    if (!file.Open())
        return false;
    XJString magic;
    int numVertices = 0;
    int numPolygons = 0;
    if (!ReadHeader(file.GetFilePointer(), magic, &numVertices, &numPolygons))
        return false;
    magic.MakeUpper();
    if (magic != "POLY" && magic != "TRI")
        return false;
    std::string line;
    // The magic alone is weak evidence, so the first line after the header must also look like a
    // vertex with three items.
    return XJIFSReaderSwiftImpl::NextItemLine(file.GetFilePointer(), line) &&
           XJString(line.c_str()).CountItems() == 3;
}

bool XJIFSReaderSwift::GetNodalCoords(FILE* file, int count)
{
    const char* const kLoc = "XJIFSReaderSwift::GetNodalCoords";
    // Collected as they come: a count beyond the file ends at its end, never
    // in an allocation sized from it.
    std::vector<XJVector> points;
    std::string line;
    // A zero count skips the loop and leads to an empty node block. Running out of lines returns
    // false without setting an error, unlike a line that does not parse.
    while (static_cast<int>(points.size()) < count)
    {
        if (!XJIFSReaderSwiftImpl::NextItemLine(file, line))
            return false;
        float x, y, z;
        if (std::sscanf(line.c_str(), "%f %f %f", &x, &y, &z) != 3)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface,
                            "Error reading SWIFT++ file %s", ~m_sFileName);
        points.push_back(XJVector(x, y, z));
    }
    XJNodes* nodes = XJIFSText::MakeNodes(points, false);
    if (!nodes)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    return AddNodes(nodes);
}

bool XJIFSReaderSwift::GetPOLYConnectivities(FILE* file, int count, int numNodes)
{
    const char* const kLoc = "XJIFSReaderSwift::GetPOLYConnectivities";
    XJPartIFS* ifs = XJPartIFS::Create();
    // The owner deletes the part on every early return below, until release() hands the pointer to
    // AddIFS.
    std::unique_ptr<XJPartIFS> owner(ifs);
    if (!ifs)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    std::string line;
    int corners[255];
    for (int p = 0; p < count; ++p)
    {
        if (!XJIFSReaderSwiftImpl::NextItemLine(file, line))
            return false;
        const std::vector<std::string> words = XJIFSText::SplitWords(line);
        int n = 0;
        // The first word is the corner count and the rest are zero-based indices: "3 0 1 2" gives
        // n = 3 and needs four words. The upper limit also keeps the writes within corners.
        bool ok = XJIFSText::ParseInt(words[0], &n) && n >= 1 && n <= 255 &&
                  static_cast<int>(words.size()) == n + 1;
        // A face set keeps a polygon's node count in one byte, and every
        // index must name one of the vertices.
        for (int k = 0; ok && k < n; ++k)
            ok = XJIFSText::ParseInt(words[k + 1], &corners[k]) && corners[k] >= 0 &&
                 corners[k] < numNodes;
        if (!ok)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface,
                            "Connectivity error detected in SWIFT++ file %s", ~m_sFileName);
        if (!ifs->AddGrowPolygon(corners, static_cast<unsigned char>(n), -1))
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    }
    return AddIFS(owner.release(), XJString("SWIFT++ POLY Geometry"));
}

bool XJIFSReaderSwift::GetTRIConnectivities(FILE* file, int count, int numNodes)
{
    const char* const kLoc = "XJIFSReaderSwift::GetTRIConnectivities";
    std::vector<int> corners;
    std::string line;
    // Lines hold three indices with no leading count, and all are checked before the part is
    // created. Allocation therefore uses a count that the file has proved to contain.
    for (int p = 0; p < count; ++p)
    {
        if (!XJIFSReaderSwiftImpl::NextItemLine(file, line))
            return false;
        int a, b, c;
        if (std::sscanf(line.c_str(), "%d %d %d", &a, &b, &c) != 3 || a < 0 || b < 0 || c < 0 ||
            a >= numNodes || b >= numNodes || c >= numNodes)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface,
                            "Error reading SWIFT++ TRI file %s", ~m_sFileName);
        corners.insert(corners.end(), {a, b, c});
    }
    XJPartIFS* ifs = XJPartIFS::Create();
    std::unique_ptr<XJPartIFS> owner(ifs);
    // The limit is tested before 3 * count is evaluated: 715827882 triangles give 2147483646
    // corners, which still fits an int, and one more would overflow.
    if (!ifs || count > 0x7fffffff / 3 ||
        !ifs->Allocate(count, 3 * count, false, 0, false, true, false))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    ifs->SetNumNodesPerPolygon(3);
    for (int p = 0; p < count; ++p)
    {
        if (!ifs->AddPolygon(&corners[3 * static_cast<size_t>(p)], 3, -1))
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    }
    return AddIFS(owner.release(), XJString("SWIFT++ TRI Geometry"));
}

bool XJIFSReaderSwift::ReadGeometry()
{
    XJASCIIFile file(m_sFileName, XJ_FILE_READ);
    if (!file.Open())
        return false;
    FILE* stream = file.GetFilePointer();
    XJString magic;
    int numVertices = 0;
    int numPolygons = 0;
    if (!ReadHeader(stream, magic, &numVertices, &numPolygons))
        return false;
    magic.MakeUpper();
    if (magic != "POLY" && magic != "TRI")
        return SetError(XJ_ERROR_LOCATION("XJIFSReaderSwift::ReadGeometry"), kErrIFSInterface,
                        "SWIFT++ magic number erroneous: %s", ~magic);
    // Negative counts read nothing sensible.
    if (numVertices < 0 || numPolygons < 0)
        return false;
    // Vertices come first in the stream, and success means exactly numVertices points were read,
    // which makes that number a valid index bound for the connectivity.
    if (!GetNodalCoords(stream, numVertices))
        return false;
    if (magic == "POLY")
        return GetPOLYConnectivities(stream, numPolygons, numVertices);
    return GetTRIConnectivities(stream, numPolygons, numVertices);
}
