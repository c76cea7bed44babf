/*
 * Reads a header with grid counts, limits and spacings, then a run of whole-number elevations, and
 * builds one part of quads over the grid. Recognition parses the same header and also checks that
 * the spacings agree with the limits. The reading relies on the stream standing just after the
 * header when ReadElevations starts. Nodes and quads are built separately and fit together because
 * both number the points as j * iNGX + i.
 */
#include "XJOIFSReaderRiflexBottGeom.h"

#include "XJOArray.h"
#include "XJODataInterface.h"
#include "XJODisplayGeometry.h"
#include "XJOFile.h"
#include "XJOIFS.h"
#include "XJOIFSReaderText.h"
#include "XJOTolerance.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace XJIFSReaderRiflexImpl
{
bool ReadTrimmedLine(FILE* file, XJString& line)
{
    std::string text;
    if (!XJIFSText::ReadLine(file, text))
        return false;
    line = XJIFSText::Trimmed(text).c_str();
    return true;
}

bool IsComment(const XJString& line)
{
    // An apostrophe as the first character marks a comment; callers trim the line first, so
    // indented comments count too.
    return (~line)[0] == '\'';
}

// A grid count written as a whole number in int range.
bool WholeCount(double value, int* count)
{
    // Written as a negated range test so that NaN is refused too, before the cast, which is
    // undefined for values int cannot hold.
    if (!(value >= INT_MIN && value <= INT_MAX))
        return false;
    *count = static_cast<int>(value);
    // Comparing back refuses fractions: 41.0 gives 41 and passes, 10.5 gives 10 and does not.
    return *count == value;
}
} // namespace XJIFSReaderRiflexImpl

XJIFSReaderRiflexBottGeom::XJIFSReaderRiflexBottGeom()
{
    SetClassName("XJIFSReaderRiflexBottGeom");
}

XJIFSReader* XJIFSReaderRiflexBottGeom::CreateInstance()
{
    return new (std::nothrow) XJIFSReaderRiflexBottGeom;
}

void XJIFSReaderRiflexBottGeom::GetInterfaceInfo(XJDataInterfaceInfo& info)
{
    info.m_sKindName = "Riflex bottom geometry interface";
    info.m_sDescription = "Riflex bottom geometry file";
    // The filter takes in every name, so IsKnownFileType has to decide by content.
    info.m_sFileFilter = "*.*";
}

// An '&' anywhere in a line says that the next one continues it. Blank lines, comments and
// continuations all count towards maxLines, so a long foreign file is given up early.
bool XJIFSReaderRiflexBottGeom::ReadDataLine(FILE* file, bool skipNonNumeric, int maxLines,
                                             XJString& line)
{
    using namespace XJIFSReaderRiflexImpl;
    line = "";
    int read = 0;
    XJString text;
    for (;;)
    {
        if (read >= maxLines || !ReadTrimmedLine(file, text))
            return false;
        ++read;
        if (text.IsEmpty() || IsComment(text))
            continue;
        if (!text.GetFirstWord().IsNumeric())
        {
            // With skipNonNumeric set, heading lines before the numbers are passed over; otherwise
            // the first such line is a failure.
            if (skipNonNumeric)
                continue;
            return false;
        }
        break;
    }
    if (text.Find('&') < 0)
    {
        line = text;
        return true;
    }
    // The blank put in for '&' keeps the numbers apart when lines are joined: "41 21 &" followed
    // by "0 100" must not become "210".
    text.ReplaceChar('&', ' ');
    line = text;
    for (;;)
    {
        if (read >= maxLines || !ReadTrimmedLine(file, text))
            return false;
        ++read;
        // A blank line ends the joined line and keeps what has been gathered, while a comment in
        // the middle of it is a failure.
        if (text.IsEmpty())
            return true;
        if (IsComment(text))
            return false;
        // Looked up before the replacement below, which would remove the mark.
        const bool continues = text.Find('&') >= 0;
        text.ReplaceChar('&', ' ');
        line += text;
        if (!continues)
            return true;
    }
}

// The first data line may follow headings, but the origin line must be the next data line after
// it.
bool XJIFSReaderRiflexBottGeom::ReadGridHeader(FILE* file, XJRiflexGrid& grid)
{
    XJString gridLine;
    XJString originLine;
    if (!ReadDataLine(file, true, 20, gridLine) || !ReadDataLine(file, false, 20, originLine))
        return false;
    // The exact item counts refuse extra values, which sscanf would ignore.
    if (gridLine.CountItems() != 8 || originLine.CountItems() != 3)
        return false;
    // Items may be separated by commas, which the number scan does not skip.
    gridLine.ReplaceChar(',', ' ');
    originLine.ReplaceChar(',', ' ');
    double v[8];
    if (std::sscanf(~gridLine, " %lf %lf %lf %lf %lf %lf %lf %lf ", &v[0], &v[1], &v[2], &v[3],
                    &v[4], &v[5], &v[6], &v[7]) != 8)
        return false;
    // The counts are scanned as floating-point numbers, so "41.0" is accepted as well as "41".
    if (!XJIFSReaderRiflexImpl::WholeCount(v[0], &grid.iNGX) ||
        !XJIFSReaderRiflexImpl::WholeCount(v[1], &grid.iNGY))
        return false;
    grid.dXsmin = v[2];
    grid.dXsmax = v[3];
    grid.dYsmin = v[4];
    grid.dYsmax = v[5];
    grid.dDGX = v[6];
    grid.dDGY = v[7];
    return std::sscanf(~originLine, " %lf %lf %lf ", &grid.dxos, &grid.dyos, &grid.dangol) == 3;
}

bool XJIFSReaderRiflexBottGeom::ValidateGrid(const XJRiflexGrid& grid)
{
    // The counts must exceed 1 before the division by count minus 1 below. The negated comparisons
    // also refuse NaN.
    if (grid.iNGX <= 1 || grid.iNGY <= 1 || !(grid.dXsmin < grid.dXsmax) ||
        !(grid.dYsmin < grid.dYsmax) || !(grid.dDGX > 0.0) || !(grid.dDGY > 0.0))
        return false;
    // n points span n - 1 steps: limits 0 and 1000 with 11 points need a spacing of 100.
    return XJDoubleEqual(grid.dDGX, (grid.dXsmax - grid.dXsmin) / (grid.iNGX - 1)) &&
           XJDoubleEqual(grid.dDGY, (grid.dYsmax - grid.dYsmin) / (grid.iNGY - 1));
}

bool XJIFSReaderRiflexBottGeom::IsKnownFileType(const XJString& fileName)
{
    XJASCIIFile file(fileName, XJ_FILE_READ);
    if (!file.Open())
        return false;
    XJRiflexGrid grid;
    std::memset(&grid, 0, sizeof(grid));
    return ReadGridHeader(file.GetFilePointer(), grid) && ValidateGrid(grid);
}

bool XJIFSReaderRiflexBottGeom::ReadElevations(FILE* file, int count, XJIntArray& elevations)
{
    elevations.Free();
    // The loop below takes its progress from GetNumItems, so it relies on this call leaving the
    // number of items at zero.
    if (count < 0 || !elevations.SetSize(count, -1, false))
        return false;
    std::string text;
    // Any number of values per line: lines are read whole.
    while (elevations.GetNumItems() < count && XJIFSText::ReadLine(file, text, std::string::npos))
    {
        for (char& c : text)
        {
            // Commas and continuation marks are plain separators here, because the values run on
            // over lines until count is reached.
            if (c == '&' || c == ',')
                c = ' ';
        }
        const std::string line = XJIFSText::Trimmed(text);
        if (line.empty() || line[0] == '\'')
            continue;
        for (const std::string& word : XJIFSText::SplitWords(line))
        {
            int value;
            if (!XJIFSText::ParseInt(word, &value))
                return false;
            if (!elevations.Add(value))
                return false;
            // Reading stops in the middle of a line if need be, so whatever follows the last
            // elevation is not looked at.
            if (elevations.GetNumItems() == count)
                return true;
        }
    }
    return elevations.GetNumItems() == count;
}

XJNodes* XJIFSReaderRiflexBottGeom::CreateNodesFromRegGridElevations(int iNGX, int iNGY,
                                                                     const XJIntArray& elevations,
                                                                     double dXsmin, double dYsmin,
                                                                     double dDGX, double dDGY)
{
    // The product is formed in 64 bits, so it can be compared with INT_MAX before it is narrowed.
    const int64_t count = int64_t(iNGX) * iNGY;
    if (iNGX <= 0 || iNGY <= 0 || count > INT_MAX || elevations.GetNumItems() < count)
        return nullptr;
    // The grid points carry no node IDs: the file numbers nothing.
    XJNodes* nodes = XJNodes::Create(false, false);
    if (!nodes || !nodes->Resize(static_cast<int>(count)))
    {
        delete nodes;
        SetError(XJ_ERROR_LOCATION("XJIFSReaderRiflexBottGeom::CreateNodesFromRegGridElevations"),
                 kErrAllocationFailed);
        return nullptr;
    }
    XJVector* xyz = nodes->GetCoordinates();
    for (int j = 0; j < iNGY; ++j)
    {
        for (int i = 0; i < iNGX; ++i)
        {
            // The x index runs fastest, so the first iNGX elevations lie along the lowest y. With
            // iNGX 3, the point i = 2, j = 1 takes elevation 5.
            const int k = j * iNGX + i;
            // Positions are computed in double and narrowed at the end. Dividing by 1000 turns
            // millimetres into metres: -250000 becomes -250.
            xyz[k] = XJVector(static_cast<float>(dXsmin + i * dDGX),
                              static_cast<float>(dYsmin + j * dDGY),
                              static_cast<float>(elevations[k]) / 1000.0f);
        }
    }
    nodes->ComputeBoundingBox();
    return nodes;
}

XJPartIFS* XJIFSReaderRiflexBottGeom::CreateIFSFromRegGrid(int iNGX, int iNGY)
{
    // A grid of 3 by 2 points has 2 * 1 = 2 quads and 8 corner indices.
    const int64_t quads = (int64_t(iNGX) - 1) * (int64_t(iNGY) - 1);
    if (iNGX <= 1 || iNGY <= 1 || 4 * quads > INT_MAX)
        return nullptr;
    XJPartIFS* ifs = XJPartIFS::Create();
    if (!ifs || !ifs->Allocate(static_cast<int>(quads), static_cast<int>(4 * quads), false, 0,
                               false, true, false))
    {
        delete ifs;
        SetError(XJ_ERROR_LOCATION("XJIFSReaderRiflexBottGeom::CreateIFSFromRegGrid"),
                 kErrAllocationFailed);
        return nullptr;
    }
    ifs->SetNumNodesPerPolygon(4);
    for (int j = 0; j + 1 < iNGY; ++j)
    {
        for (int i = 0; i + 1 < iNGX; ++i)
        {
            // Goes round the cell, two corners in row j and two in row j + 1. With iNGX 3 the
            // first quad is 0, 1, 4, 3.
            const int quad[4] = {j * iNGX + i, j * iNGX + i + 1, (j + 1) * iNGX + i + 1,
                                 (j + 1) * iNGX + i};
            ifs->AddPolygon(quad, 4, -1);
        }
    }
    return ifs;
}

bool XJIFSReaderRiflexBottGeom::ReadGeometry()
{
    XJASCIIFile file(m_sFileName, XJ_FILE_READ);
    if (!file.Open())
        return false;
    FILE* stream = file.GetFilePointer();
    XJRiflexGrid grid;
    std::memset(&grid, 0, sizeof(grid));
    if (!ReadGridHeader(stream, grid))
        return false;
    // Grids along negative counts would index nothing they allocate.
    if (grid.iNGX < 1 || grid.iNGY < 1)
        return false;
    const int64_t count = int64_t(grid.iNGX) * grid.iNGY;
    // Fewer than four points cannot form a quad. A grid of 1 by 5 passes here, but
    // CreateIFSFromRegGrid returns null for it.
    if (count <= 3)
        return false;
    // Every elevation takes at least a digit and a separator: a count the
    // rest of the file cannot hold is refused before anything is sized.
    const long position = std::ftell(stream);
    const int64_t left = file.GetFileSize() - (position < 0 ? 0 : position);
    // Six single digits need 11 bytes, as the last has no separator: 11 / 2 + 1 = 6 passes, while
    // 9 bytes allow only 5.
    if (count > INT_MAX || count > left / 2 + 1)
        return false;
    XJIntArray elevations;
    if (!ReadElevations(stream, static_cast<int>(count), elevations))
        return false;
    XJNodes* nodes = CreateNodesFromRegGridElevations(grid.iNGX, grid.iNGY, elevations, grid.dXsmin,
                                                      grid.dYsmin, grid.dDGX, grid.dDGY);
    XJPartIFS* ifs = CreateIFSFromRegGrid(grid.iNGX, grid.iNGY);
    // Either one can be null while the other exists, so both are deleted; deleting null does
    // nothing.
    if (!nodes || !ifs)
    {
        delete nodes;
        delete ifs;
        return false;
    }
    return AddNodes(nodes) && AddIFS(ifs, XJString("RiflexBottGeom"));
}
