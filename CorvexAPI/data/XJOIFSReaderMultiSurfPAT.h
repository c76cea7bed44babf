// MultiSurf PAT files: surface patches as rows of points, gathered into
// parts by colour code; each part can carry a part-attribute group with its
// colour.
#ifndef XJOIFSREADERMULTISURFPAT_H
#define XJOIFSREADERMULTISURFPAT_H

#include "XJOIFSReader.h"

class XJIntArray;
class XJVectorArray;

class XJIFSReaderMultiSurfPAT : public XJIFSReader
{
  public:
    XJIFSReaderMultiSurfPAT();
    ~XJIFSReaderMultiSurfPAT() override {}

    XJIFSReader* CreateInstance() override;
    bool IsKnownFileType(const XJString& fileName) override;
    void GetInterfaceInfo(XJDataInterfaceInfo& info) override;
    bool ReadGeometry() override;

    bool ReadCompleteFile(const XJString& fileName, XJIntArray& codes, XJVectorArray& points);
    // The patch from start on as first and last point index; false when
    // there is none.
    bool FindPatch(const XJIntArray& codes, int start, int* colour, int* first, int* last);
    bool BuildPatchQuads(const XJIntArray& codes, int first, int last, XJIntArray& quads);
    bool AddPart(const XJVectorArray& points, const XJIntArray& quads, int partNumber, int colour);
    bool AddPartColor(int partNumber, int colour);

  private:
    bool m_bOnePartPerPatch;
    bool m_bPartColors;
};

#endif
