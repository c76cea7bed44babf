// Riflex bottom-geometry files: a regular grid of bottom elevations (in
// millimetres) over a rectangle, read as one part of quadrilaterals.
#ifndef XJOIFSREADERRIFLEXBOTTGEOM_H
#define XJOIFSREADERRIFLEXBOTTGEOM_H

#include "XJOIFSReader.h"

#include <cstdio>

class XJIntArray;

// The header of a bottom-geometry file.
struct XJRiflexGrid
{
    int iNGX;
    int iNGY;
    double dXsmin;
    double dXsmax;
    double dYsmin;
    double dYsmax;
    double dDGX;
    double dDGY;
    double dxos;
    double dyos;
    double dangol;
};

class XJIFSReaderRiflexBottGeom : public XJIFSReader
{
  public:
    XJIFSReaderRiflexBottGeom();
    ~XJIFSReaderRiflexBottGeom() override {}

    XJIFSReader* CreateInstance() override;
    bool IsKnownFileType(const XJString& fileName) override;
    void GetInterfaceInfo(XJDataInterfaceInfo& info) override;
    bool ReadGeometry() override;

    // One data line, continuation lines joined; within maxLines lines.
    static bool ReadDataLine(FILE* file, bool skipNonNumeric, int maxLines, XJString& line);
    static bool ReadGridHeader(FILE* file, XJRiflexGrid& grid);
    static bool ValidateGrid(const XJRiflexGrid& grid);
    static bool ReadElevations(FILE* file, int count, XJIntArray& elevations);
    XJNodes* CreateNodesFromRegGridElevations(int iNGX, int iNGY, const XJIntArray& elevations,
                                              double dXsmin, double dYsmin, double dDGX,
                                              double dDGY);
    XJPartIFS* CreateIFSFromRegGrid(int iNGX, int iNGY);
};

#endif
