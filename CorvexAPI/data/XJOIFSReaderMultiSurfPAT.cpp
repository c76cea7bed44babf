/*
 * Reads lines of a code and a point into two parallel arrays, cuts the codes into patches, and
 * turns the rows of each patch into quads. ReadGeometry drives this: FindPatch gives a range,
 * BuildPatchQuads its quads, and AddPart makes nodes, a part and, if wanted, a colour group. Quads
 * index the points of the whole file until AddPart renumbers them for its own nodes. By default
 * neighbouring patches of one colour share a part.
 */
#include "XJOIFSReaderMultiSurfPAT.h"

#include "XJOArray.h"
#include "XJODataInterface.h"
#include "XJODisplayGeometry.h"
#include "XJOFile.h"
#include "XJOIFS.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"
#include "XJOValueTypes.h"
#include "XJOVectorArrays.h"

#include <cstdio>
#include <memory>
#include <new>

namespace XJIFSReaderPATImpl
{
// API property ids of the part attributes the colour goes to.
const int kAmbientFront = 16025; // XJ_PC_PA_AMBIENT_FRONT
const int kDiffuseFront = 16026; // XJ_PC_PA_DIFFUSE_FRONT
const int kPartAttributesGroupType = 119;

// The engine's 16 part colours, as the palette sets them at start-up.
XJColor PaletteColor(int index)
{
    static const unsigned char kColors[8][3] = {{255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                                {0, 0, 255},   {255, 0, 255}, {0, 255, 255},
                                                {255, 128, 0}, {64, 128, 255}};
    // Eight colours stand for sixteen, so entries 8 to 15 repeat 0 to 7: index 10 gives entry 2,
    // and index 19 gives 19 % 16 = 3. A negative index takes entry 0, which keeps the table access
    // in range.
    const int entry = index < 0 ? 0 : (index % 16) % 8;
    return XJColor(kColors[entry][0], kColors[entry][1], kColors[entry][2]);
}
} // namespace XJIFSReaderPATImpl

XJIFSReaderMultiSurfPAT::XJIFSReaderMultiSurfPAT() : m_bOnePartPerPatch(false), m_bPartColors(true)
{
    SetClassName("XJIFSReaderMultiSurfPAT");
}

XJIFSReader* XJIFSReaderMultiSurfPAT::CreateInstance()
{
    return new (std::nothrow) XJIFSReaderMultiSurfPAT;
}

void XJIFSReaderMultiSurfPAT::GetInterfaceInfo(XJDataInterfaceInfo& info)
{
    info.m_sKindName = "MultiSurf geometry interface";
    info.m_sDescription = "MultiSurf geometry file";
    info.m_sFileFilter = "*.pat";
}

bool XJIFSReaderMultiSurfPAT::IsKnownFileType(const XJString& fileName)
{
    const int point = fileName.Find('.', fileName.GetLength() - 1, false);
    if (point < 0)
        return false;
    // The extension alone decides; the file is not opened.
    return fileName.Mid(point).ToLower() == ".pat";
}

bool XJIFSReaderMultiSurfPAT::ReadCompleteFile(const XJString& fileName, XJIntArray& codes,
                                               XJVectorArray& points)
{
    const char* const kLoc = "XJIFSReaderMultiSurfPAT::ReadCompleteFile";
    codes.Free();
    points.Free();
    XJASCIIFile file(fileName, XJ_FILE_READ);
    if (!file.Open())
        return SetErrorFromObject(XJ_ERROR_LOCATION(kLoc), file);
    FILE* stream = file.GetFilePointer();
    char line[1024];
    while (std::fgets(line, sizeof(line), stream))
    {
        int code;
        float x, y, z;
        // Lines without a whole number and three coordinates, such as titles, are passed over
        // without an error.
        if (std::sscanf(line, " %d %f %f %f ", &code, &x, &y, &z) != 4)
            continue;
        // Both arrays grow together, so codes[i] belongs to points[i]; the patch ranges found in
        // codes are used as point indices later.
        if (!codes.Add(code) || !points.SetGrow(points.GetNumItems(), XJVector(x, y, z)))
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    }
    // fgets returns null both at the end of the file and on a read error; only this test tells
    // them apart.
    if (std::ferror(stream))
    {
        file.SetError(XJ_ERROR_LOCATION(kLoc), kErrFileRead);
        return SetErrorFromObject(XJ_ERROR_LOCATION(kLoc), file);
    }
    return true;
}

// A patch begins at the last zero of a run of zeros, and its colour is the first code after that.
// It ends before the next two zeros in a row, or at the end of the array. With codes 0 0 1 1 0 1 1
// 0 0 2 2, a start of 0 gives colour 1, first 1 and last 6; the next start is 7.
bool XJIFSReaderMultiSurfPAT::FindPatch(const XJIntArray& codes, int start, int* colour, int* first,
                                        int* last)
{
    const int n = codes.GetNumItems();
    if (start < 0 || start >= n || codes[start] != 0)
        return false;
    int i = start;
    int zero = start;
    while (i < n && codes[i] == 0)
        zero = i++;
    // Nothing but zeros is left. This still returns true, with colour untouched, and
    // BuildPatchQuads then refuses the single point, which ends the loop in ReadGeometry.
    if (i == n)
    {
        *first = *last = n - 1;
        return true;
    }
    *colour = codes[i];
    *first = zero;
    // A single zero only starts a new row inside the patch, so two in a row are needed to end it.
    for (int j = i; j + 1 < n; ++j)
    {
        if (codes[j] == 0 && codes[j + 1] == 0)
        {
            *last = j - 1;
            return true;
        }
    }
    *last = n - 1;
    return true;
}

// Each row starts with a zero code, so the distance from first to the next zero is the row length.
// The patch must be a whole multiple of it. A patch from 1 to 6 with the next zero at 4 has two
// rows of 3 points.
bool XJIFSReaderMultiSurfPAT::BuildPatchQuads(const XJIntArray& codes, int first, int last,
                                              XJIntArray& quads)
{
    const int n = codes.GetNumItems();
    if (first < 0 || last >= n || last < first)
        return false;
    int next = first + 1;
    while (next < n && codes[next] != 0)
        ++next;
    if (next >= n)
        return false;
    const int rowLength = next - first;
    if (rowLength < 2)
        return false;
    const int rows = (last - first + 1) / rowLength;
    if (first + rows * rowLength != last + 1)
        return false;
    // Joins each row to the one after it. A patch of a single row adds no quads and still
    // succeeds.
    for (int r = 0; r + 1 < rows; ++r)
    {
        const int a = first + r * rowLength;
        const int d = a + rowLength;
        for (int j = 0; j + 1 < rowLength; ++j)
        {
            // Corners run along the later row and back along the earlier one. With a = 1, d = 4
            // and j = 0 the quad is 4, 5, 2, 1.
            if (!quads.Add(d + j) || !quads.Add(d + j + 1) || !quads.Add(a + j + 1) ||
                !quads.Add(a + j))
                return false;
        }
    }
    return true;
}

// The quads hold four indices each into the points of the whole file, and length may be 0 when a
// patch has only one row.
bool XJIFSReaderMultiSurfPAT::AddPart(const XJVectorArray& points, const XJIntArray& quads,
                                      int partNumber, int colour)
{
    const char* const kLoc = "XJIFSReaderMultiSurfPAT::AddPart";
    const int length = quads.GetNumItems();
    XJPartIFS* ifs = XJPartIFS::Create();
    std::unique_ptr<XJPartIFS> ifsOwner(ifs);
    if (!ifs || !ifs->Allocate(length / 4, length, false, 0, false, true, false))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    ifs->SetNumNodesPerPolygon(4);
    for (int q = 0; q + 3 < length; q += 4)
    {
        if (!ifs->AddPolygon(quads.GetData() + q, 4, -1))
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    }
    XJIntArray map;
    int highest = -1;
    // The part stores its own copy of the indices only after the polygons are added, so the
    // renumbering must follow that loop. It leaves map as the way from an old point index to the
    // new one.
    if (length > 0 && !ifs->GetPolygonNodeIndices().CompactIndices(-1, map, &highest))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    XJNodes* nodes = XJNodes::Create(true, false);
    std::unique_ptr<XJNodes> nodesOwner(nodes);
    // highest stays -1 for a part without quads, which gives zero nodes.
    if (!nodes || !nodes->Resize(highest + 1))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    // The node ID of a point is its number among the point lines.
    for (int old = 0; old < map.GetNumItems(); ++old)
    {
        // Points this part does not use have a negative entry and are skipped. Point 4 of the
        // file, if used, keeps the ID 5 whatever its new index is.
        const int index = map[old];
        if (index < 0 || index > highest || old >= points.GetNumItems())
            continue;
        nodes->GetCoordinates()[index] = points[old];
        (*nodes->GetIDArray())[index] = old + 1;
    }
    nodes->ComputeBoundingBox();
    const XJString name = XJString::Format("Part %d (P%d)", partNumber, colour);
    if (!AddNodes(nodesOwner.release()) || !AddIFS(ifsOwner.release(), name))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    if (m_bPartColors && !AddPartColor(partNumber, colour))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    return true;
}

bool XJIFSReaderMultiSurfPAT::AddPartColor(int partNumber, int colour)
{
    using namespace XJIFSReaderPATImpl;
    const XJRef<XJPropertyGroupAPI> group(new (std::nothrow) XJPropertyGroupAPI);
    if (!group)
        return false;
    bool ok = group->SetGroupType(kPartAttributesGroupType);
    if (ok)
    {
        group->SetTargetID(0, -1);
        group->SetTargetID(1, 0);
        group->SetTargetID(2, -1);
        // The part number ties the group to its part, so it must be the same number AddPart used
        // in the name.
        group->SetTargetID(3, partNumber);
        const XJColor color = PaletteColor(colour);
        ok = group->SetColor(kAmbientFront, color, true) &&
             group->SetColor(kDiffuseFront, color, true) && AddPropertyGroup(group.Get());
    }
    return ok;
}

bool XJIFSReaderMultiSurfPAT::ReadGeometry()
{
    const char* const kLoc = "XJIFSReaderMultiSurfPAT::ReadGeometry";
    XJIntArray codes;
    XJVectorArray points;
    if (!ReadCompleteFile(m_sFileName, codes, points))
        return false;
    if (codes.GetNumItems() == 0)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface, "No valid data found on file");

    int partNumber = 1;
    // -1 stands for no patch so far, so the first patch does not trigger a change of colour.
    int previousColour = -1;
    int start = 0;
    XJIntArray gathered;
    for (;;)
    {
        int colour = 0;
        int first = -1;
        int last = -1;
        if (!FindPatch(codes, start, &colour, &first, &last))
            break;
        XJIntArray quads;
        if (!BuildPatchQuads(codes, first, last, quads))
            break;
        if (m_bOnePartPerPatch)
        {
            if (!AddPart(points, quads, partNumber, colour))
                return false;
            ++partNumber;
        }
        else
        {
            // A change of colour closes the part gathered so far, under the colour before the
            // change. Patches coloured 1, 1, 2, 1 give three parts, since only neighbours are
            // joined.
            if (previousColour != -1 && previousColour != colour)
            {
                if (!AddPart(points, gathered, partNumber, previousColour))
                    return false;
                gathered.Free();
                ++partNumber;
            }
            if (!gathered.AddGrow(quads))
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
        }
        // last is past first, and first is not before start, so each round moves on and the loop
        // ends.
        start = last + 1;
        previousColour = colour;
    }
    // The last colour has no change after it to close its part. With one part per patch, gathered
    // stays empty and nothing is added here.
    if (gathered.GetNumItems() > 0 && !AddPart(points, gathered, partNumber, previousColour))
        return false;
    return true;
}
