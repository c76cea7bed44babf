/*
 * Recognises a GDF text file and reads it as one part of four-cornered panels. Both the
 * recognition and the reading take the panel count from the same helper, which leaves the stream
 * at the first line after the count. The reader then checks the count against the bytes left,
 * collects four points per panel, and hands over the nodes before the part that indexes them.
 */
#include "XJOIFSReaderGDF.h"

#include "XJODataInterface.h"
#include "XJODisplayGeometry.h"
#include "XJOFile.h"
#include "XJOIFS.h"
#include "XJOIFSReaderText.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace XJIFSReaderGDFImpl
{
// The panel count at the start of line 4, 0 when there is none; the first
// three lines are titles and settings.
bool ReadPanelCount(FILE* file, int* count)
{
    std::string line;
    // The loop overwrites line each time, so after it the fourth line is left for the count.
    for (int k = 0; k < 4; ++k)
    {
        if (!XJIFSText::ReadLine(file, line))
            return false;
    }
    *count = XJString(line.c_str()).ToInt(0);
    return true;
}
} // namespace XJIFSReaderGDFImpl

XJIFSReaderGDF::XJIFSReaderGDF()
{
    SetClassName("XJIFSReaderGDF");
}

XJIFSReader* XJIFSReaderGDF::CreateInstance()
{
    return new (std::nothrow) XJIFSReaderGDF;
}

void XJIFSReaderGDF::GetInterfaceInfo(XJDataInterfaceInfo& info)
{
    info.m_sKindName = "GDF Interface";
    info.m_sDescription = "GDF File";
    info.m_sFileFilter = "*.gdf";
}

bool XJIFSReaderGDF::IsInterfaceFile(const XJString& fileName)
{
    const char* const kLoc = "XJIFSReaderGDF::IsInterfaceFile";
    {
        // The inner block ends this file object before the same file is opened again as text.
        XJFile file(fileName, XJ_FILE_READ);
        if (!file.Open())
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface, "Unable to open file %s",
                            ~fileName);
        if (file.CheckBinary())
            return false;
    }
    XJASCIIFile text(fileName, XJ_FILE_READ);
    if (!text.Open())
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface, "Unable to open file %s",
                        ~fileName);
    int count = 0;
    // A count of zero or less is refused here, although ReadGeometry itself accepts zero.
    if (!XJIFSReaderGDFImpl::ReadPanelCount(text.GetFilePointer(), &count) || count <= 0)
        return false;
    // The name is looked at last, so a file with another extension is refused even when its
    // content fits. The comparison is in upper case, so "hull.gdf" passes.
    const int point = fileName.Find('.', fileName.GetLength() - 1, false);
    if (point < 0)
        return false;
    XJString extension = fileName.Mid(point);
    extension.Trim();
    extension.MakeUpper();
    return extension == ".GDF";
}

bool XJIFSReaderGDF::ReadGeometry()
{
    const char* const kLoc = "XJIFSReaderGDF::ReadGeometry";
    XJPartIFS* ifs = XJPartIFS::Create();
    XJNodes* nodes = XJNodes::Create(false, false);
    std::unique_ptr<XJPartIFS> ifsOwner(ifs);
    std::unique_ptr<XJNodes> nodesOwner(nodes);
    if (!ifs || !nodes)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    XJASCIIFile file(m_sFileName, XJ_FILE_READ);
    if (!file.Open())
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface, "Error opening GDF %s",
                        ~m_sFileName);
    FILE* stream = file.GetFilePointer();
    int count = 0;
    // A file with fewer than four lines is treated as having no panels, and the panel loop does
    // not run.
    if (!XJIFSReaderGDFImpl::ReadPanelCount(stream, &count))
        count = 0;
    // Each panel takes four lines of three numbers: a count the rest of the
    // file cannot hold is refused before anything is sized for it.
    const long position = std::ftell(stream);
    // Taken after the header has been read, so only bytes that can hold panels count. A failed
    // ftell gives -1 and is taken as position 0.
    const int64_t left = file.GetFileSize() - (position < 0 ? 0 : position);
    // A line needs at least 6 bytes, three digits and three separators, so a panel needs 24; the
    // last line may lack its line end, hence the + 1. With count 2, 47 bytes left are enough and
    // 46 are not. The division by 4 keeps 4 * count within int.
    if (count < 0 || count > 0x7fffffff / 4 || int64_t(count) * 4 * 6 > left + 1)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface, "Error reading GDF %s",
                        ~m_sFileName);
    if (!ifs->Allocate(count, 4 * count, false, 0, false, true, false))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    ifs->SetNumNodesPerPolygon(4);
    std::vector<XJVector> points;
    points.reserve(4 * static_cast<size_t>(count));
    std::string line;
    for (int p = 0; p < count; ++p)
    {
        int corners[4];
        for (int k = 0; k < 4; ++k)
        {
            bool ok = XJIFSText::ReadLine(stream, line);
            // One blank line before a point is passed over; a second one in a row fails the number
            // scan below.
            if (ok && XJIFSText::IsBlankLine(line))
                ok = XJIFSText::ReadLine(stream, line);
            // All three coordinates, or the point would sit at a made-up place.
            float x, y, z;
            if (!ok || std::sscanf(line.c_str(), "%f %f %f", &x, &y, &z) != 3)
                return SetError(XJ_ERROR_LOCATION(kLoc), kErrIFSInterface, "Error reading GDF %s",
                                ~m_sFileName);
            // The index is the size before the push, so panel 1 gets corners 4, 5, 6 and 7.
            // Corners at the same place in neighbouring panels stay separate nodes.
            corners[k] = static_cast<int>(points.size());
            points.push_back(XJVector(x, y, z));
        }
        if (!ifs->AddPolygon(corners, 4, -1))
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    }
    nodesOwner.reset(XJIFSText::MakeNodes(points, false));
    if (!nodesOwner)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    // release gives up ownership before the result is known. If AddNodes fails, the part has not
    // been released yet and its owner still deletes it.
    if (!AddNodes(nodesOwner.release()) || !AddIFS(ifsOwner.release(), XJString("GDF Geometry")))
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrAllocationFailed);
    return true;
}
