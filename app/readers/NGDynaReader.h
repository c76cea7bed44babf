// The own reader of d3plot families: a transient run, one model whose one
// group is split by material number, the states the family holds and the
// results its control words offer. Handed out by the kit-based LS-DYNA
// front-end while the legacy switch is on.
#ifndef NGDYNAREADER_H
#define NGDYNAREADER_H

#include "NGFEMReader.h"

#include <memory>

class NGDynaAccess;

class NGDynaReader : public NGFEMReader
{
  public:
    NGDynaReader();
    ~NGDynaReader() override;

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
    // Every member of the family.
    bool GetReadFileNames(XJStringArray* fileNames) const override;
    // A name the family's naming gives a member (d3plot01, d3plot100,
    // d3plotaa, d3plotaa01 beside d3plot): the scan takes it at the next
    // open.
    bool IsFamilyMemberName(const XJString& fileName) const override;

    NGDynaAccess* GetAccess() const { return m_pAccess.get(); }

  private:
    std::unique_ptr<NGDynaAccess> m_pAccess;
    XJString m_sFamilyBase; // the opened file, absolute
};

#endif
