// GDF panel files: one part of quadrilateral panels.
#ifndef XJOIFSREADERGDF_H
#define XJOIFSREADERGDF_H

#include "XJOIFSReader.h"

class XJIFSReaderGDF : public XJIFSReader
{
  public:
    XJIFSReaderGDF();
    ~XJIFSReaderGDF() override {}

    XJIFSReader* CreateInstance() override;
    // The content is tested as well as the name, so this call opens the file, and a file that
    // cannot be opened also sets an error.
    bool IsKnownFileType(const XJString& fileName) override { return IsInterfaceFile(fileName); }
    void GetInterfaceInfo(XJDataInterfaceInfo& info) override;
    bool ReadGeometry() override;

    bool IsInterfaceFile(const XJString& fileName);
};

#endif
