// MOVIE.BYU geometry files, text or binary: one node block that every part
// shares, parts as ranges of polygons.
#ifndef XJOIFSREADERBYU_H
#define XJOIFSREADERBYU_H

#include "XJOIFSReader.h"

class XJIFSReaderBYU : public XJIFSReader
{
  public:
    XJIFSReaderBYU();
    ~XJIFSReaderBYU() override {}

    XJIFSReader* CreateInstance() override;
    // Also sets the four layout flags that the reading relies on.
    bool IsKnownFileType(const XJString& fileName) override;
    void GetInterfaceInfo(XJDataInterfaceInfo& info) override;
    bool ReadGeometry() override;

    bool IsBinary() const { return m_bBinary; }
    bool GetSwapBytes() const { return m_bSwapBytes; }
    bool HasLeadingOne() const { return m_bLeadingOne; }
    bool HasZeroBeforePartTable() const { return m_bZeroBeforePartTable; }

  private:
    bool m_bBinary;
    bool m_bSwapBytes;
    bool m_bLeadingOne;
    bool m_bZeroBeforePartTable;
};

#endif
