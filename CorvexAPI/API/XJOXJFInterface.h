// The data interface of the system's own XJF files, registered as interface
// kind 1. Until it has a parser to recognise XJF files with, it accepts no
// file and refuses to open one.
#ifndef XJOXJFINTERFACE_H
#define XJOXJFINTERFACE_H

#include "XJODataInterface.h"

class XJDataXJFInterface : public XJDataInterface
{
  public:
    explicit XJDataXJFInterface(XJCorvexAPIInstance* instance);
    ~XJDataXJFInterface() override;

    XJDataInterfaceInfo GetInterfaceInfo() const override;
    bool IsKnownDatabaseType(const XJStringArray& fileNames) override;
    XJDataInterface* CreateInstance(XJCorvexAPIInstance* instance) override;
    bool Open(const XJStringArray& fileNames, XJProgress* progress) override;
    bool Close() override;
    bool GetMetaData(XJDatabaseMetaData* metaData, int option) override;
};

#endif
