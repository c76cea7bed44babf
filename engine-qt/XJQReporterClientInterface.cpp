#include "XJQReporterClientInterface.h"

#include "XJQCSMessageProxy.h"

XJQReporterClientInterface::XJQReporterClientInterface(XJQCSMessageProxy* proxy, QObject* parent)
    : QObject(parent), m_pMessageProxy(proxy)
{
}

XJQReporterClientInterface::~XJQReporterClientInterface() = default;
