// SWIFT++ POLY and TRI files: one node block and one part.
#ifndef XJOIFSREADERSWIFT_H
#define XJOIFSREADERSWIFT_H

#include "XJOIFSReader.h"

#include <cstdio>

class XJIFSReaderSwift : public XJIFSReader
{
  public:
    XJIFSReaderSwift();
    ~XJIFSReaderSwift() override {}

    XJIFSReader* CreateInstance() override;
    bool IsKnownFileType(const XJString& fileName) override;
    void GetInterfaceInfo(XJDataInterfaceInfo& info) override;
    bool ReadGeometry() override;

    // Needs the stream at the start of the file and leaves it just before the first vertex.
    // GetNodalCoords must run next, then one of the connectivity methods, which takes the vertex
    // count as numNodes.
    static bool ReadHeader(FILE* file, XJString& magic, int* numVertices, int* numPolygons);
    bool GetNodalCoords(FILE* file, int count);
    bool GetPOLYConnectivities(FILE* file, int count, int numNodes);
    bool GetTRIConnectivities(FILE* file, int count, int numNodes);
};

#endif
