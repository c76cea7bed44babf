// A point list as an ASCII DXF file of one ENTITIES section: one POINT per
// point, or one closed POLYLINE through them all. Coordinates are written
// as given, in list order; the caller names the file and reports failures.
#ifndef NGEXPORTDXF_H
#define NGEXPORTDXF_H

#include "XJOString.h"
#include "XJOVectorArrays.h"

class NGExportDXF
{
  public:
    NGExportDXF();
    virtual ~NGExportDXF();

    void SetFileName(const XJString& path) { m_fileName = path; }
    void SetPoints(const XJVectorArray& points) { m_points = points; }
    // 0 POINT entities, 1 one closed POLYLINE; anything else fails Export.
    void SetMode(int mode) { m_iMode = mode; }

    // False, without a message, for a blank path, a file that cannot be
    // opened or written, no points or an unknown mode.
    bool Export();

    // Each empties the target first; a null target gives false.
    bool BuildHeader(XJString* target) const;
    bool BuildEntities(XJString* target) const;
    bool BuildFooter(XJString* target) const;

  private:
    XJString m_fileName;
    int m_iMode;
    XJVectorArray m_points;
};

// The write step both point exporters share: the file is opened (truncated)
// before anything is built, so that a failed build leaves it empty; every
// write and the close are checked, so a full disk is a failure.
class NGExportTextFile
{
  public:
    typedef bool (*Builder)(const void* owner, XJString* target);
    static bool Write(const XJString& path, const void* owner, const Builder builders[3]);
};

#endif
