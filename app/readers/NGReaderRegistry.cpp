#include "NGReaderRegistry.h"

#include "NGABAODBReader.h"
#include "NGApplication.h"
#include "NGForgeReader.h"
#include "NGLSDYNAReader.h"
#include "NGMARCReader.h"
#include "NGMARCReaderVdm.h"
#include "NGRadiossReader.h"
#include "NGVdmFrontEnds.h"

#include "XJOAPIHelpers.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataManager.h"
#include "XJOError.h"
#include "XJOFEMInterface.h"
#include "XJOIFSReader.h"
#include "XJOXJFInterfaceCorvex6.h"
#include "XJOXJFxInterface.h"

#include <new>

namespace ng_reader_registry
{

// Ids 1 and 2 are the engine's XJF and XJFx interfaces; 1001 to 1019 the
// kit front-ends and the own Radioss and Transvalor readers.
const NGReaderEntry kEntries[] = {
    {1, "XJF", "XJF File", "*.xjf"},
    {2, "XJFx", "XJFx (XJF 2.x) File", "*.xjfx"},
    {1001, "NASTRAN", "NASTRAN OUTPUT2", "*.op2"},
    {1002, "ABAQUS FIL", "ABAQUS Binary Result File", "*.fil"},
    {1012, "ABAQUS ODB", "ABAQUS ODB File", "*.odb"},
    {1013, "CGNS", "CGNS File", "*.cgns"},
    {1003, "ANSYS", "ANSYS Binary Result File", "*.rst;*.rth;*.rfl"},
    {1019, "Femap", "Femap File", "*.neu"},
    {1004, "IDEAS", "IDEAS Universal File", "*.unv;*.univ"},
    {1006, "NASTRAN Bulk", "NASTRAN Bulk Data File", "*.dat;*.bdf"},
    {1011, "FLUENT Mesh", "FLUENT Mesh File", "*.cas;*.dat"},
    {1014, "ABAQUS Input", "ABAQUS Input File", "*.inp"},
    {1015, "ANSYS CDB", "ANSYS CDB File", "*.cdb"},
    {1017, "PAM-CRASH", "ESI/PAM-CRASH DAISY Result File", "*.dsy"},
    {1007, "LS-DYNA", "LS-DYNA state database", "d3plot; *.ptf"},
    {1016, "MARC", "MARC Post File", "*.t16;*.t19"},
    {1008, "Radioss", "Radioss ModAnim File", "*.*"},
    {1009, "Transvalor", "Transvalor File", "*.fg3;*.fg2;*.fr3;*.may;*.in3;*.th3;*.don"},
};

const int kSurfaceReaderIDs[] = {XJ_IFS_READER_3DS_ASCII, XJ_IFS_READER_BYU, XJ_IFS_READER_STL,
                                 XJ_IFS_READER_GDF};

} // namespace ng_reader_registry

XJFEMReader* NGCreateFrontEnd(int id)
{
    switch (id)
    {
    case 1001:
        return new (std::nothrow) NGNastranReader();
    case 1002:
        return new (std::nothrow) NGABAFILReader();
    case 1012:
        return new (std::nothrow) NGABAODBReader();
    case 1013:
        return new (std::nothrow) NGCGNSReader();
    case 1003:
        return new (std::nothrow) NGANSYSReader();
    case 1019:
        return new (std::nothrow) NGFemapReader();
    case 1004:
        return new (std::nothrow) NGIDEASUNVReader();
    case 1006:
        return new (std::nothrow) NGNASFilReader();
    case 1011:
        return new (std::nothrow) NGFLUMeshFileReader();
    case 1014:
        return new (std::nothrow) NGABAInputFileReader();
    case 1015:
        return new (std::nothrow) NGANSInputFileReader();
    case 1017:
        return new (std::nothrow) NGPAMCHRASHReader();
    case 1007:
        return new (std::nothrow) NGLSDYNAReader();
    case 1016:
        return new (std::nothrow) NGMARCReaderVdm();
    case 1008:
        return new (std::nothrow) NGRadiossReader();
    case 1009:
        return new (std::nothrow) NGForgeReader();
    default:
        return nullptr;
    }
}

NGPlaceholderReader::NGPlaceholderReader(const char* name, const char* description,
                                         const char* masks)
    : m_sName(name), m_sDescription(description), m_sMasks(masks)
{
}

NGPlaceholderReader::~NGPlaceholderReader() = default;

XJFEMReader* NGPlaceholderReader::CreateInstance()
{
    return new (std::nothrow) NGPlaceholderReader(~m_sName, ~m_sDescription, ~m_sMasks);
}

bool NGPlaceholderReader::IsKnownDatabaseType(const XJStringArray&)
{
    return false;
}

bool NGPlaceholderReader::GetReaderInfo(XJFEMReaderInfo* info)
{
    if (!info)
        return false;
    info->m_sName = m_sName;
    info->m_sShortName = m_sName;
    info->m_sDescription = m_sDescription;
    info->m_sFileFilter = m_sMasks;
    return true;
}

const NGReaderEntry* NGGetReaderEntries(int* count)
{
    if (count)
        *count =
            int(sizeof(ng_reader_registry::kEntries) / sizeof(ng_reader_registry::kEntries[0]));
    return ng_reader_registry::kEntries;
}

bool NGApplication::RegisterInterfaces()
{
    XJCorvexAPIInstance* instance = GetAPIInstance();
    XJDataManager* manager = instance ? instance->GetDataManager() : nullptr;
    XJDataInterfaceDirectory* directory = manager ? manager->GetInterfaceDirectory() : nullptr;
    if (!directory)
        return false;
    directory->RemoveAllInterfaces();

    for (const NGReaderEntry& entry : ng_reader_registry::kEntries)
    {
        XJDataInterface* prototype = nullptr;
        if (entry.id == 1)
            prototype = new (std::nothrow) XJAUInterfaceXJFCorvex6(instance);
        else if (entry.id == 2)
            prototype = new (std::nothrow) XJDataXJFxInterface(instance);
        else
        {
            // The own MARC reader is that interface's prototype: it recognises
            // the files, and its factory picks the reader each database gets.
            XJFEMReader* reader = entry.id == 1016 ? new (std::nothrow) NGMARCReader()
                                                   : NGCreateFrontEnd(entry.id);
            if (!reader && (entry.id == 1008 || entry.id == 1009))
                reader = new (std::nothrow)
                    NGPlaceholderReader(entry.name, entry.description, entry.masks);
            if (!reader)
                return XJAllocationError("NGApplication::RegisterInterfaces", "NGApplication",
                                         __LINE__);
            // The interface owns the reader from here on.
            prototype = new (std::nothrow) XJDataFEMInterface(reader, entry.id, instance);
            if (!prototype)
                delete reader;
        }
        if (!prototype)
            return XJAllocationError("NGApplication::RegisterInterfaces", "NGApplication",
                                     __LINE__);
        if (!directory->AddInterface(prototype))
        {
            delete prototype;
            return XJAllocationError("NGApplication::RegisterInterfaces", "NGApplication",
                                     __LINE__);
        }
    }

    // A surface reader that cannot be registered is left out.
    for (int id : ng_reader_registry::kSurfaceReaderIDs)
        XJRegisterIFSInterface(id, instance);
    return true;
}

bool NGApplication::UpdateFileFilters()
{
    XJCorvexAPIInstance* instance = GetAPIInstance();
    XJDataManager* manager = instance ? instance->GetDataManager() : nullptr;
    XJString allSupported = Tr("All Supported Files");
    XJString allFiles = Tr("All Files");
    XJAPIGetFileFilterList(m_sFileFilters, manager ? manager->GetInterfaceDirectory() : nullptr,
                           allSupported, allFiles);
    return true;
}
