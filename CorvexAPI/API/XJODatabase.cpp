/*
 * Puts a list of file names together with the data interface that opens them. The interface is
 * owned here; Open uses one already set or has the data manager find and create one, and passes
 * its errors on.
 */
#include "XJODatabase.h"

#include "XJODataInterface.h"
#include "XJODataManager.h"

XJDatabase::XJDatabase()
    : XJObject("XJDatabase"), XJErrorBase(false), m_iID(-1), m_pInterface(nullptr),
      m_pDataManager(nullptr)
{
}

XJDatabase::~XJDatabase()
{
    delete m_pInterface;
}

bool XJDatabase::IsOpen() const
{
    return m_pInterface && m_pInterface->IsOpen();
}

bool XJDatabase::Open(XJProgress* progress)
{
    if (!m_pInterface)
    {
        const int kind = m_pDataManager ? m_pDataManager->FindInterfaceKind(m_asFileNames) : 0;
        // Kind 0 also covers a missing manager, so the pointer is known to be set below.
        if (kind == 0)
            return SetError(XJ_ERROR_LOCATION("XJDatabase::Open()"), 1302);
        XJDataInterface* dataInterface = m_pDataManager->CreateInterface(kind);
        if (!dataInterface)
            return SetError(XJ_ERROR_LOCATION("XJDatabase::Open()"), 1002);
        SetInterface(dataInterface);
    }
    // The interface survives Close and a failed open, so a later Open uses it again without a new
    // choice, even after SetFileName.
    if (!m_pInterface->Open(m_asFileNames, progress))
        return SetErrorFromObject(XJ_ERROR_LOCATION("XJDatabase::Open()"), *m_pInterface);
    return true;
}

bool XJDatabase::Close()
{
    if (m_pInterface)
        m_pInterface->Close();
    return true;
}

void XJDatabase::SetFileName(const XJString& fileName)
{
    // The new name replaces the whole list.
    m_asFileNames.Free();
    m_asFileNames.Add(fileName);
}

void XJDatabase::SetInterface(XJDataInterface* dataInterface)
{
    if (dataInterface == m_pInterface)
        return;
    delete m_pInterface;
    m_pInterface = dataInterface;
}
