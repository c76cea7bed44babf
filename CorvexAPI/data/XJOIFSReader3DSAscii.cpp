/*
 * Parses the text through one stream, m_pFile, whose position is the state that the methods share.
 * ReadGeometry opens it and alternates FindNamedObject and ReadPart until no further object line
 * is found; ReadPart takes the counts, the vertex list and the face list in file order. Nothing
 * rewinds the stream, so these calls work only in that order. The first part that fails ends the
 * whole read. Detection uses the same member and closes it again.
 */
#include "XJOIFSReader3DSAscii.h"

#include "XJOArray.h"
#include "XJODataInterface.h"
#include "XJODisplayGeometry.h"
#include "XJOFile.h"
#include "XJOIFS.h"
#include "XJOIFSReaderText.h"
#include "XJOVectorArrays.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace XJIFSReader3DSImpl
{
// The bytes left behind the stream position; lists never reserve more
// entries than these bytes could hold, whatever their header claims.
int64_t RemainingBytes(FILE* file)
{
    // A failed ftell gives -1 and is treated as nothing left, so ReserveFor then allows one entry
    // at most.
    const long position = std::ftell(file);
    const int64_t size = XJFileGetStreamSize(file);
    if (position < 0 || size < position)
        return 0;
    return size - position;
}

int ReserveFor(int count, FILE* file, int bytesPerEntry)
{
    // With 200 bytes left and 20 per entry, fit is 200 / 20 + 1 = 11: a header claiming 1000000
    // entries reserves 11, one claiming 8 reserves 8. The added 1 keeps the result positive for a
    // positive count.
    const int64_t fit = RemainingBytes(file) / bytesPerEntry + 1;
    return count < fit ? count : static_cast<int>(fit);
}
} // namespace XJIFSReader3DSImpl

XJIFSReader3DSAscii::XJIFSReader3DSAscii() : m_pFile(nullptr)
{
    SetClassName("XJIFSReader3DSAscii");
}

XJIFSReader3DSAscii::~XJIFSReader3DSAscii()
{
    // An exception that leaves ReadGeometry, such as the std::bad_alloc that Init catches, skips
    // its CloseFile calls; the stream is then closed here or by the next OpenFile.
    CloseFile();
}

XJIFSReader* XJIFSReader3DSAscii::CreateInstance()
{
    return new (std::nothrow) XJIFSReader3DSAscii;
}

void XJIFSReader3DSAscii::GetInterfaceInfo(XJDataInterfaceInfo& info)
{
    info.m_sKindName = "3DS ASCII reader";
    info.m_sDescription = "3D Studio ASCII File";
    info.m_sFileFilter = "*.asc";
}

bool XJIFSReader3DSAscii::OpenFile(const XJString& fileName)
{
    CloseFile();
    m_pFile = XJFile::OpenStream(fileName, XJ_FILE_READ | XJ_FILE_TEXT);
    return m_pFile != nullptr;
}

void XJIFSReader3DSAscii::CloseFile()
{
    if (m_pFile)
        std::fclose(m_pFile);
    m_pFile = nullptr;
}

// Reads on from the current position and leaves the stream just after the matching line, so
// successive calls find texts in file order. A zero or negative maxLines searches to the end of
// the file. The buffer takes 1023 characters at a time: a longer line arrives in pieces, each
// counted as a line, and a text split between two pieces is not found. The returned line keeps its
// line end and is lower-cased too when lowerCase is set.
bool XJIFSReader3DSAscii::FindLine(const char* text, XJString* line, int maxLines, bool lowerCase)
{
    if (line)
        *line = "";
    if (!m_pFile)
        return false;
    char buffer[1024];
    for (int n = 0; maxLines <= 0 || n < maxLines; ++n)
    {
        if (!std::fgets(buffer, sizeof(buffer), m_pFile))
            return false;
        if (lowerCase)
        {
            // The cast to unsigned char is needed because tolower is undefined for negative values
            // other than EOF, which plain char can yield for bytes above 127.
            for (char* p = buffer; *p; ++p)
                *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        }
        if (std::strstr(buffer, text))
        {
            if (line)
                *line = buffer;
            return true;
        }
    }
    return false;
}

bool XJIFSReader3DSAscii::IsKnownFileType(const XJString& fileName)
{
    if (!OpenFile(fileName))
        return false;
    // Each search starts after the line the previous one matched and looks at three lines at most,
    // so all three texts must appear in this order within the first nine lines.
    const bool known = FindLine("ambient light color", nullptr, 3, true) &&
                       FindLine("named object", nullptr, 3, true) &&
                       FindLine("tri-mesh", nullptr, 3, true);
    CloseFile();
    return known;
}

// Moves to the next object line and takes the quoted text from it. The line comes back
// lower-cased, so "Cube" in the file is returned as cube. A line without a quote still counts as
// an object and returns true with an empty name, which AddIFS later replaces by a numbered one.
bool XJIFSReader3DSAscii::FindNamedObject(XJString& name)
{
    name = "";
    XJString line;
    if (!FindLine("named object:", &line, 0, true))
        return false;
    const int open = line.Find('"');
    if (open >= 0)
    {
        // For the line named object: "cube" the quotes stand at 14 and 19, so Mid(15, 4) gives
        // cube.
        const int close = line.Find('"', open + 1);
        const XJString quoted =
            close > open ? line.Mid(open + 1, close - open - 1) : line.Mid(open + 1);
        // An unclosed quote runs to the line end, not into it.
        int length = quoted.GetLength();
        while (length > 0 && ((~quoted)[length - 1] == '\n' || (~quoted)[length - 1] == '\r'))
            --length;
        name = quoted.Left(length);
    }
    return true;
}

bool XJIFSReader3DSAscii::ReadPart(const XJString& name)
{
    const char* const kLoc = "XJIFSReader3DSAscii::ReadPart";
    int numVertices = 0;
    int numFaces = 0;
    // FindNamedObject has consumed the object line, so the tri-mesh line must follow directly; the
    // leading blank in the format skips any white space before it.
    if (std::fscanf(m_pFile, " Tri-mesh, Vertices: %i Faces: %i", &numVertices, &numFaces) != 2)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface,
                        "Objects not consisting of tri-mesh polygons are not supported");
    if (numVertices < 0)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData,
                        "Number of vertices in object is negative");
    if (numFaces < 0)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData,
                        "Number of faces in object is negative");

    XJVectorArray coordinates;
    XJIntArray numbers;
    XJIntArray indices;
    if (!FindLine("vertex list:", nullptr, 0, true))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface,
                        "Unable to find vertices for object");
    // An object with 0 vertices passes, since the list reader returns 0 for it without reading
    // anything; the same holds for 0 faces.
    if (ReadVertexList(numVertices, coordinates, numbers) != numVertices)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface, "Error reading vertices");
    if (!FindLine("face list:", nullptr, 0, true))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface,
                        "Unable to find faces for object");
    // The limit on numFaces keeps 3 * numFaces, used below for the allocation, within an int:
    // 715827882 faces is the largest count accepted.
    if (ReadFaceList(numFaces, indices) != numFaces || numFaces > 0x7fffffff / 3)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface, "Error reading faces");

    XJPartIFS* ifs = XJPartIFS::Create();
    XJNodes* nodes = XJNodes::Create(false, false);
    // The owners free both objects on every early return below. Either pointer may be null, which
    // unique_ptr accepts.
    std::unique_ptr<XJPartIFS> ifsOwner(ifs);
    std::unique_ptr<XJNodes> nodesOwner(nodes);
    if (!ifs || !nodes)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    if (!ifs->Allocate(numFaces, 3 * numFaces, false, 0, false, true, false) ||
        !nodes->Resize(numVertices))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    ifs->SetNumNodesPerPolygon(3);
    for (int f = 0; f < numFaces; ++f)
    {
        const int* corners = indices.GetData() + 3 * f;
        for (int k = 0; k < 3; ++k)
        {
            // Face corners count from 0 in the vertex list's order.
            if (corners[k] < 0 || corners[k] >= numVertices)
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface,
                                "Face %d refers to vertex %d of %d", f, corners[k], numVertices);
        }
        if (!ifs->AddPolygon(corners, 3, -1))
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface);
    }
    for (int v = 0; v < numVertices; ++v)
        nodes->GetCoordinates()[v] = coordinates[v];
    // The box is computed only once all coordinates are in place.
    nodes->ComputeBoundingBox();
    // Ownership is released before the call because AddNodes itself frees a block it cannot
    // append; keeping the owner would delete it twice. AddIFS below works the same way.
    if (!AddNodes(nodesOwner.release()))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    if (!AddIFS(ifsOwner.release(), name))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    return true;
}

int XJIFSReader3DSAscii::ReadVertexList(int count, XJVectorArray& coordinates, XJIntArray& numbers)
{
    const char* const kLoc = "XJIFSReader3DSAscii::ReadVertexList";
    if (count < 1)
        return 0;
    // "Vertex 0: X:0 Y:0 Z:0" is the shortest entry.
    const int reserve = XJIFSReader3DSImpl::ReserveFor(count, m_pFile, 20);
    // The reserve may be smaller than count; the loop appends entry by entry, so a header that
    // promises too much fails on reading rather than on a huge allocation.
    if (!coordinates.SetSize(reserve, -1, false) || !numbers.SetSize(reserve, -1, false))
    {
        SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        return -1;
    }
    for (int i = 0; i < count; ++i)
    {
        int number = 0;
        float x, y, z;
        if (std::fscanf(m_pFile, " Vertex %i: X:%f Y:%f Z:%f", &number, &x, &y, &z) != 4)
        {
            SetError(XJ_ERROR_LOCATION(kLoc), kErrFileRead);
            return -1;
        }
        if (!coordinates.SetGrow(coordinates.GetNumItems(), XJVector(x, y, z)) ||
            !numbers.Add(number))
        {
            SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
            return -1;
        }
    }
    return count;
}

int XJIFSReader3DSAscii::ReadFaceList(int count, XJIntArray& indices)
{
    const char* const kLoc = "XJIFSReader3DSAscii::ReadFaceList";
    if (count < 1)
        return 0;
    // "Face 0: A:0 B:0 C:0" is the shortest entry.
    const int reserve = XJIFSReader3DSImpl::ReserveFor(count, m_pFile, 18);
    // Three corners go into each face, so the reserve is checked before 3 * reserve can overflow
    // an int.
    if (reserve > 0x7fffffff / 3 || !indices.SetSize(3 * reserve, -1, false))
    {
        SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        return -1;
    }
    int read = 0;
    char rest[1024];
    while (read < count)
    {
        int number = 0;
        const int matched = std::fscanf(m_pFile, " Face %i:", &number);
        if (matched == EOF)
        {
            SetError(XJ_ERROR_LOCATION(kLoc), kErrFileRead);
            return -1;
        }
        if (matched != 1)
        {
            // Material and smoothing lines stand between the faces.
            if (!std::fgets(rest, 1023, m_pFile))
            {
                SetError(XJ_ERROR_LOCATION(kLoc), kErrFileRead);
                return -1;
            }
            continue;
        }
        int a, b, c;
        // Only the three corner numbers count towards the result. With AB:0 the scan stops at the
        // 0 and still returns 3; the rest of that line fails the next " Face %i:" match and is
        // skipped as a line of its own.
        if (std::fscanf(m_pFile, " A:%i B:%i C:%i AB:1 BC:1 CA:1", &a, &b, &c) < 3)
        {
            SetError(XJ_ERROR_LOCATION(kLoc), kErrFileRead);
            return -1;
        }
        if (!indices.Add(a) || !indices.Add(b) || !indices.Add(c))
        {
            SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
            return -1;
        }
        ++read;
    }
    return read;
}

bool XJIFSReader3DSAscii::ReadGeometry()
{
    const char* const kLoc = "XJIFSReader3DSAscii::ReadGeometry";
    if (!OpenFile(m_sFileName))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrFileOpen);
    int numObjects = 0;
    XJString name;
    // The loop ends when no object line is left. A file without any object yields false below,
    // with no error raised here; Init then adds its own.
    while (FindNamedObject(name))
    {
        if (!ReadPart(name))
        {
            CloseFile();
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface,
                            "Error reading data for part");
        }
        ++numObjects;
    }
    CloseFile();
    return numObjects > 0;
}
