// The data interface over a surface reader: a surface file opens as one
// state ("Single Geometry State"), one model and one geometry with ID 1,
// whose parts carry the reader's face sets, or on request elements made
// from them. There are no results, sets or transformations.
#ifndef XJODATAINTERFACEIFS_H
#define XJODATAINTERFACEIFS_H

#include "XJODataInterface.h"

class XJDataFEMElements;
class XJIFSReader;
class XJPartIFS;

class XJDataIFSInterface : public XJDataInterface
{
  public:
    // Takes ownership of the reader.
    XJDataIFSInterface(XJIFSReader* reader, int kindID, XJCorvexAPIInstance* instance);
    ~XJDataIFSInterface() override;

    XJDataInterfaceInfo GetInterfaceInfo() const override;
    // Exactly one file name, which the reader recognises.
    bool IsKnownDatabaseType(const XJStringArray& fileNames) override;
    XJDataInterface* CreateInstance(XJCorvexAPIInstance* instance) override;
    bool Open(const XJStringArray& fileNames, XJProgress* progress) override;
    bool Close() override;
    bool GetMetaData(XJDatabaseMetaData* metaData, XJProgress* progress) override;
    bool GetGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                     XJProgress* progress) override;
    bool GetProperties(XJPropertyGroupAPI* properties) override;

    // Elements of one type (point, beam, triangle or quad), one per polygon;
    // null for mixed or larger polygons. Owned by the caller.
    XJDataFEMElements* CreateElementsFromIFS(XJPartIFS* ifs);
    void SetCreateElements(bool on) { m_bCreateElements = on; }
    bool GetCreateElements() const { return m_bCreateElements; }

    XJIFSReader* GetReader() { return m_pReader; }
    const XJString& GetFileName() const { return m_sFileName; }

  private:
    XJString m_sFileName;
    XJIFSReader* m_pReader;
    XJDataInterfaceInfo* m_pInterfaceInfo;
    bool m_bCreateElements;
};

#endif
