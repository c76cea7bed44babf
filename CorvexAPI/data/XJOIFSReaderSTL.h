// STL files, binary (one part) and text (one part per solid).
#ifndef XJOIFSREADERSTL_H
#define XJOIFSREADERSTL_H

#include "XJOIFSReader.h"

class XJIFSReaderSTL : public XJIFSReader
{
  public:
    XJIFSReaderSTL();
    ~XJIFSReaderSTL() override {}

    XJIFSReader* CreateInstance() override;
    bool IsKnownFileType(const XJString& fileName) override { return IsSTLFile(fileName); }
    void GetInterfaceInfo(XJDataInterfaceInfo& info) override;
    bool ReadGeometry() override;

    bool IsSTLFile(const XJString& fileName);
    bool ReadBinaryGeometry();
    bool ReadASCIIGeometry();
};

#endif
