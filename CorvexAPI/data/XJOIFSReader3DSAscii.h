// The ASCII export of 3D Studio: one part per named tri-mesh object.
#ifndef XJOIFSREADER3DSASCII_H
#define XJOIFSREADER3DSASCII_H

#include "XJOIFSReader.h"

#include <cstdio>

class XJIntArray;
class XJVectorArray;

class XJIFSReader3DSAscii : public XJIFSReader
{
  public:
    XJIFSReader3DSAscii();
    ~XJIFSReader3DSAscii() override;

    XJIFSReader* CreateInstance() override;
    bool IsKnownFileType(const XJString& fileName) override;
    void GetInterfaceInfo(XJDataInterfaceInfo& info) override;
    bool ReadGeometry() override;

    bool OpenFile(const XJString& fileName);
    void CloseFile();
    // The next line (within maxLines when positive) that contains the
    // text; lines are lower-cased first when asked, so give the text in
    // lower case then.
    bool FindLine(const char* text, XJString* line, int maxLines, bool lowerCase);
    bool FindNamedObject(XJString& name);
    bool ReadPart(const XJString& name);
    // The number of entries read, or -1.
    int ReadVertexList(int count, XJVectorArray& coordinates, XJIntArray& numbers);
    int ReadFaceList(int count, XJIntArray& indices);

  private:
    FILE* m_pFile;
};

#endif
