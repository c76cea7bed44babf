// The reader of MARC post files through the own parser, used while the
// legacy switch is on; otherwise its factory hands out the kit-based reader.
// Recognition and reader information always come from this reader.
#ifndef NGMARCREADER_H
#define NGMARCREADER_H

#include "NGFEMReader.h"
#include "XJMARCFileDataReader.h"

// Joins the reader interface and the MARC file parser in one object by inheriting both publicly.
// It declares no fields of its own, so whatever is kept between calls lives in the two bases and
// ends with the reader. The public overrides take a request and fill a structure that the caller
// passes in, with a bool for success. The protected helpers work on the same geometry and metadata
// structures, by state number or by kind of information.
class NGMARCReader : public NGFEMReader, public XJMARCFileDataReader
{
  public:
    NGMARCReader();
    ~NGMARCReader() override;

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
    bool GetVisibility(const XJFRResultRequest& request, XJFRVisibility* visibility,
                       XJProgress* progress) override;
    bool GetTransformations(const XJFRResultRequest& request, XJMatrix4Array* matrices,
                            XJProgress* progress) override;
    bool GetSet(int setID, XJFRSet* set, XJProgress* progress) override;
    bool QueryResult(const XJFRQueryRequest& request, XJFRDataValueCollection* values,
                     XJProgress* progress) override;
    // Answers false and leaves the group untouched, so a caller must take false as "no properties"
    // here.
    bool GetProperties(XJPropertyGroupAPI*) override { return false; }

    // The progress object travels with the call, so neither method needs a stored pointer to it.
    void BeginProgress(XJProgress* progress, const char* text) override;
    void UpdateProgress(XJProgress* progress, int percent, const char* text) override;

  protected:
    bool GetNodes(int state, XJFRGeometry* geometry);
    bool GetElements(int state, XJFRGeometry* geometry);
    bool GetGeometryInfo(XJFRMetaData* metaData);
    bool GetSetInfo(XJFRMetaData* metaData);
    bool GetElementPropertyInfo(XJFRMetaData* metaData);
    bool GetResultInfo(XJFRMetaData* metaData);
    bool GetResultCaseInfo(XJFRMetaData* metaData);
};

#endif
