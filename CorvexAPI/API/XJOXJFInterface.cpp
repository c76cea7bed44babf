#include "XJOXJFInterface.h"

#include <new>

XJDataXJFInterface::XJDataXJFInterface(XJCorvexAPIInstance* instance) : XJDataInterface(1, instance)
{
    SetClassName("XJDataXJFInterface");
}

XJDataXJFInterface::~XJDataXJFInterface() {}

XJDataInterfaceInfo XJDataXJFInterface::GetInterfaceInfo() const
{
    return XJDataInterfaceInfo("XJF", "XJF File", "*.xjf");
}

bool XJDataXJFInterface::IsKnownDatabaseType(const XJStringArray&)
{
    return false;
}

XJDataInterface* XJDataXJFInterface::CreateInstance(XJCorvexAPIInstance* instance)
{
    XJDataXJFInterface* copy = new (std::nothrow) XJDataXJFInterface(instance);
    if (copy)
        copy->CopySettings(*this);
    return copy;
}

bool XJDataXJFInterface::Open(const XJStringArray&, XJProgress*)
{
    // Nothing here recognises the file, so it is not one this interface reads.
    return SetError(XJ_ERROR_LOCATION("XJDataXJFInterface::Open"), 1109);
}

bool XJDataXJFInterface::Close()
{
    return XJDataInterface::Close();
}

// With no block read there is nothing to describe; the metadata stays as it is.
bool XJDataXJFInterface::GetMetaData(XJDatabaseMetaData*, int)
{
    return true;
}
