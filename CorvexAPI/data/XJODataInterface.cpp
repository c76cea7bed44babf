#include "XJODataInterface.h"

#include "XJODataManager.h"

#include <new>

// ---------------------------------------------------------------------------
// XJDataInterfaceFactory

XJDataInterfaceFactory::XJDataInterfaceFactory()
    : XJErrorBase(false), m_iKindID(0), m_bComputeNodeAverages(true),
      m_bReloadOnSettingsChange(false)
{
}

XJDataInterfaceFactory::~XJDataInterfaceFactory() {}

void XJDataInterfaceFactory::CopySettings(const XJDataInterfaceFactory& other)
{
    m_bComputeNodeAverages = other.m_bComputeNodeAverages;
}

// ---------------------------------------------------------------------------
// XJDataReadFiles: a source that cannot tell.

bool XJDataReadFiles::GetReadFileNames(XJStringArray*) const
{
    return false;
}

bool XJDataReadFiles::IsFamilyMemberName(const XJString&) const
{
    return false;
}

// ---------------------------------------------------------------------------
// XJDataInterface: the refusals of the optional requests.

XJDataInterface::XJDataInterface(int kindID, XJCorvexAPIInstance* instance)
    : m_pAPIInstance(instance), m_bOpen(false)
{
    SetClassName("XJDataInterface");
    m_iKindID = kindID;
}

XJDataInterface::~XJDataInterface() {}

bool XJDataInterface::OpenWithFileType(const XJStringArray&, int, XJProgress*)
{
    return false;
}

bool XJDataInterface::Close()
{
    m_bOpen = false;
    return true;
}

bool XJDataInterface::OpenFileOnDisk()
{
    return true;
}

bool XJDataInterface::CloseFileOnDisk()
{
    return true;
}

bool XJDataInterface::GetGeometry(const XJFEMGeometrySpec&, XJDataFEMGeometry*, XJProgress*)
{
    return false;
}

bool XJDataInterface::GetSets(const XJFEMSetSpec&, XJDataSet*, XJProgress*)
{
    return false;
}

bool XJDataInterface::GetScalar(const XJFEMResultSpec&, XJDataScalarResult*, XJProgress*)
{
    return false;
}

bool XJDataInterface::GetVector(const XJFEMResultSpec&, XJDataVectorResult*, XJProgress*)
{
    return false;
}

bool XJDataInterface::GetDisplacement(const XJFEMResultSpec&, XJDataDisplacements*, XJProgress*)
{
    return false;
}

bool XJDataInterface::GetVisibility(const XJFEMResultSpec&, XJDataVisibilityResult*, XJProgress*)
{
    return false;
}

bool XJDataInterface::GetTensor(const XJFEMResultSpec&, XJDataTensorResult*, XJProgress*)
{
    return false;
}

bool XJDataInterface::GetElementResult(const XJFEMResultSpec&, XJDataElementResult*, XJProgress*)
{
    return false;
}

bool XJDataInterface::Query(const XJFEMQuerySpec&, XJDataValueCollection*, XJProgress*)
{
    return false;
}

bool XJDataInterface::GetInitialGeometry(const XJFEMGeometrySpec&, XJDataFEMGeometry*, XJProgress*)
{
    return false;
}

bool XJDataInterface::GetLowResGeometry(const XJFEMGeometrySpec&, XJDataFEMGeometry*, XJProgress*)
{
    return false;
}

bool XJDataInterface::GetTransformations(const XJFEMResultSpec&, XJDataTransformations*,
                                         XJProgress*)
{
    return false;
}

bool XJDataInterface::GetProperties(XJPropertyGroupAPI*)
{
    return false;
}

bool XJDataInterface::GetCutPlane(XJFrame*, XJCutPlane*, int, int, XJDisplayCutPlane*)
{
    return false;
}

bool XJDataInterface::GetCutSurface(XJFrame*, XJCutSurface*, int, int, XJDisplayCutSurface*)
{
    return false;
}

bool XJDataInterface::GetIsoSurface(XJFrame*, XJIsoSurface*, int, int, XJDisplayIsoSurface*)
{
    return false;
}

bool XJDataInterface::GetIsoVolume(XJFrame*, XJIsoVolume*, int, int, XJDisplayIsoVolume*)
{
    return false;
}

bool XJDataInterface::GetParticleTrace(XJFrame*, XJParticleTrace*, int, XJDisplayParticleTrace*)
{
    return false;
}

int XJDataInterface::GetNumPlots()
{
    return 0;
}

XJString XJDataInterface::GetPlotName(int)
{
    return XJString();
}

int XJDataInterface::GetPlotIndex(int)
{
    return -1;
}

int XJDataInterface::GetPlotNumXVariables(int)
{
    return 0;
}

int XJDataInterface::GetPlotNumYVariables(int)
{
    return 0;
}

XJStringArray XJDataInterface::GetPlotVariableNames(int)
{
    return XJStringArray();
}

XJStringArray XJDataInterface::GetPlotVariableNameList(int)
{
    return XJStringArray();
}

XJStringArray XJDataInterface::GetPlotVariableUnits(int)
{
    return XJStringArray();
}

XJStringArray XJDataInterface::GetPlotVariableUnitList(int)
{
    return XJStringArray();
}

bool XJDataInterface::GetPlotValues(int, int, int, XJFloatArray*, XJFloatArray*)
{
    return false;
}

// ---------------------------------------------------------------------------
// XJDataInterfaceDirectory

XJDataInterfaceDirectory::XJDataInterfaceDirectory(XJDataManager* dataManager)
    : m_pDataManager(dataManager)
{
}

XJDataInterfaceDirectory::~XJDataInterfaceDirectory()
{
    m_apPrototypes.RemoveFrom(0);
}

int XJDataInterfaceDirectory::FindIndex(int kindID) const
{
    const int count = m_apPrototypes.GetNumItems();
    for (int i = 0; i < count; ++i)
    {
        const XJDataInterface* prototype = m_apPrototypes[i];
        if (prototype && prototype->GetKindID() == kindID)
            return i;
    }
    return -1;
}

bool XJDataInterfaceDirectory::AddInterface(XJDataInterface* prototype)
{
    if (!prototype)
        return false;
    if (FindIndex(prototype->GetKindID()) >= 0)
        return XJDebugError("XJDataInterfaceDirectory::AddInterface()", "XJODataInterface",
                            __LINE__, "Interface type %d is already registered.",
                            prototype->GetKindID());
    return m_apPrototypes.Add(prototype) >= 0;
}

namespace XJDataInterfaceImpl
{
// Constant-initialised: the XJF module may fill it before this file's own
// start-up code runs.
XJDataInterfaceDirectory::XJFFactory g_xjfFactory = nullptr;
} // namespace XJDataInterfaceImpl

void XJDataInterfaceDirectory::SetXJFFactory(XJFFactory factory)
{
    XJDataInterfaceImpl::g_xjfFactory = factory;
}

bool XJDataInterfaceDirectory::AddInterfaceFactory(int kindID)
{
    if (kindID != 1 || !XJDataInterfaceImpl::g_xjfFactory)
        return false;
    XJCorvexAPIInstance* instance = m_pDataManager ? m_pDataManager->GetAPIInstance() : nullptr;
    XJDataInterface* prototype = XJDataInterfaceImpl::g_xjfFactory(instance);
    if (!prototype)
        return XJAllocationError("XJDataInterfaceDirectory::AddInterfaceFactory()",
                                 "XJODataInterface", __LINE__);
    // A refused prototype is still ours to delete; AddInterface reports why.
    if (!AddInterface(prototype))
    {
        delete prototype;
        return false;
    }
    return true;
}

int XJDataInterfaceDirectory::FindInterfaceType(const XJStringArray& fileNames)
{
    // The length is read afresh: an interface may change the list while it
    // looks at the files.
    for (int i = 0; i < m_apPrototypes.GetNumItems(); ++i)
    {
        XJDataInterface* prototype = m_apPrototypes[i];
        if (prototype && prototype->IsKnownDatabaseType(fileNames))
            return prototype->GetKindID();
    }
    return 0;
}

XJDataInterface* XJDataInterfaceDirectory::CreateInterface(int kindID)
{
    const int index = FindIndex(kindID);
    if (index < 0)
        return nullptr;
    XJCorvexAPIInstance* instance = m_pDataManager ? m_pDataManager->GetAPIInstance() : nullptr;
    return m_apPrototypes[index]->CreateInstance(instance);
}

XJDataInterface* XJDataInterfaceDirectory::GetInterfaceByType(int kindID)
{
    const int index = FindIndex(kindID);
    return index >= 0 ? m_apPrototypes[index] : nullptr;
}

const XJDataInterface* XJDataInterfaceDirectory::GetInterfaceByType(int kindID) const
{
    const int index = FindIndex(kindID);
    return index >= 0 ? m_apPrototypes[index] : nullptr;
}

bool XJDataInterfaceDirectory::RemoveInterface(int kindID)
{
    const int index = FindIndex(kindID);
    if (index < 0)
        return false;
    m_apPrototypes.RemoveAt(index, 1, true);
    return true;
}

bool XJDataInterfaceDirectory::RemoveAllInterfaces()
{
    m_apPrototypes.RemoveFrom(0);
    return true;
}

void XJDataInterfaceDirectory::GetFileTypeNames(XJStringArray* names) const
{
    if (!names)
        return;
    const int count = m_apPrototypes.GetNumItems();
    for (int i = 0; i < count; ++i)
    {
        if (m_apPrototypes[i])
            names->Add(m_apPrototypes[i]->GetInterfaceInfo().m_sDescription);
    }
}

void XJDataInterfaceDirectory::GetFileMasks(XJStringArray* masks) const
{
    if (!masks)
        return;
    const int count = m_apPrototypes.GetNumItems();
    for (int i = 0; i < count; ++i)
    {
        if (m_apPrototypes[i])
            masks->Add(m_apPrototypes[i]->GetInterfaceInfo().m_sFileFilter);
    }
}
