// A point list as a fixed-column IGES file: one point entity (type 116) per
// point, in list order, coordinates as given. Lines are 80 columns: 72 of
// data, the section letter and a seven-digit sequence number.
#ifndef NGEXPORTIGES_H
#define NGEXPORTIGES_H

#include "XJOString.h"
#include "XJOVectorArrays.h"

class NGExportIGES
{
  public:
    NGExportIGES();
    virtual ~NGExportIGES();

    void SetFileName(const XJString& path) { m_fileName = path; }
    void SetPoints(const XJVectorArray& points) { m_points = points; }

    // False, without a message, for a blank path, a file that cannot be
    // opened or written, no points, or more points than the sequence
    // columns can number.
    bool Export();

    // Each empties the target first; a null target gives false.
    bool BuildStartAndGlobal(XJString* target) const;
    bool BuildDirectoryAndParameters(XJString* target) const;
    bool BuildTerminate(XJString* target) const;

    // "<count>H<text>," padded to width columns; a text too long for them
    // is cut so that the count still tells the characters kept.
    static XJString HollerithField(const XJString& text, int width);
    // The two Directory Entry lines of point number (from 1), each ended
    // by a line feed.
    static XJString DirectoryEntry(int pointNumber, int colorNumber);
    // The Parameter Data line of the point, ended by a line feed.
    static XJString ParameterLine(int pointNumber, const XJVector& point);
    // "13HYYMMDD.HHMMSS," of the local time now.
    static XJString DateField();

    // Sequence numbers have seven columns; the Directory Entry section
    // numbers two lines a point.
    enum
    {
        kMaxPoints = 4999999
    };

  private:
    XJString m_fileName;
    XJVectorArray m_points;
};

#endif
