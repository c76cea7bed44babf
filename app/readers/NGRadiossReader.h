// The reader of Radioss animation file families: a transient run with one
// geometry, one element group split into parts by "Part ID", one state per
// file named by its time, and the results of the first file. A family
// whose mesh changes is drawn on the first mesh, and says so on open.
#ifndef NGRADIOSSREADER_H
#define NGRADIOSSREADER_H

#include "NGFEMReader.h"

#include <memory>

class XJRadiossParser;

class NGRadiossReader : public NGFEMReader
{
  public:
    NGRadiossReader();
    ~NGRadiossReader() override;

    XJFEMReader* CreateInstance() override;
    bool IsKnownDatabaseType(const XJStringArray& fileNames) override;
    bool GetReaderInfo(XJFEMReaderInfo* info) override;
    bool Init(const XJStringArray& fileNames, XJProgress* progress) override;
    bool Close() override;
    bool GetMetaData(XJFRMetaData* metaData, XJProgress* progress) override;
    bool GetGeometry(const XJFRGeometryRequest& request, XJFRGeometry* geometry,
                     XJProgress* progress) override;
    bool GetResults(const XJFRResultRequest& request, XJFRResults* results,
                    XJProgress* progress) override;
    bool GetDisplacements(const XJFRResultRequest& request, XJFRDisplacements* displacements,
                          XJProgress* progress) override;
    // Every file of the family, one a state.
    bool GetReadFileNames(XJStringArray* fileNames) const override;
    // A name the family scan would take as a later state at the next open:
    // the stem and three digits of a greater number, in the first file's
    // folder.
    bool IsFamilyMemberName(const XJString& fileName) const override;

    XJRadiossParser* GetParser() const { return m_pParser.get(); }

  private:
    std::unique_ptr<XJRadiossParser> m_pParser;
};

#endif
