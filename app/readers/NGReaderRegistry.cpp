/*
 * Turns the reader records into interfaces that the data manager can offer files to. Registration
 * walks the records in order, lets an engine format make its own interface or wraps a solver
 * reader in one, and hands the result to the directory, stopping at the first failure. A record
 * without a factory gets a placeholder, which carries the record's texts and recognises no file.
 */
#include "NGReaderRegistry.h"

#include "XJODataInterface.h"
#include "XJOError.h"
#include "XJOFEMInterface.h"
#include "XJOIFSReader.h"

#include <new>

namespace ng_reader_registry
{

const int kSurfaceReaderIDs[] = {XJ_IFS_READER_3DS_ASCII, XJ_IFS_READER_BYU, XJ_IFS_READER_STL,
                                 XJ_IFS_READER_GDF};

// The registration's failures are reported as the application's start-up.
bool AllocationFailed(int line)
{
    return XJAllocationError("NGApplication::RegisterInterfaces", "NGApplication", line);
}

} // namespace ng_reader_registry

XJFEMReader* NGCreateFrontEnd(int id)
{
    const NGReaderEntry* entry = NGFindReaderEntry(id);
    return entry && entry->create ? entry->create() : nullptr;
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
    // The placeholder is not given the record's second name, so its name stands in for both.
    info->m_sName = m_sName;
    info->m_sShortName = m_sName;
    info->m_sDescription = m_sDescription;
    info->m_sFileFilter = m_sMasks;
    return true;
}

bool NGRegisterReaders(XJDataInterfaceDirectory* directory, const NGReaderEntry* entries,
                       int count, XJCorvexAPIInstance* instance)
{
    if (!directory)
        return false;
    for (int i = 0; i < count; i++)
    {
        const NGReaderEntry& entry = entries[i];
        XJDataInterface* prototype = nullptr;
        if (entry.makeInterface)
            prototype = entry.makeInterface(instance);
        else
        {
            // The order of the choice matters: MARC has both functions, and its registered
            // instance must come from prototype, not from create, which makes the reader
            // NGCreateFrontEnd returns.
            XJFEMReader* reader =
                entry.prototype ? entry.prototype()
                : entry.create  ? entry.create()
                                : new (std::nothrow)
                                     NGPlaceholderReader(entry.name, entry.description, entry.masks);
            if (!reader)
                return ng_reader_registry::AllocationFailed(__LINE__);
            // The interface owns the reader from here on.
            prototype = new (std::nothrow) XJDataFEMInterface(reader, entry.id, instance);
            // Ownership passes with the interface's construction; when that failed, the reader
            // still belongs to this function.
            if (!prototype)
                delete reader;
        }
        if (!prototype)
            return ng_reader_registry::AllocationFailed(__LINE__);
        if (!directory->AddInterface(prototype))
        {
            // An interface the directory did not take is still owned here, and deleting it takes
            // its reader along. Interfaces added in earlier rounds stay in the directory.
            delete prototype;
            return ng_reader_registry::AllocationFailed(__LINE__);
        }
    }
    return true;
}

void NGRegisterSurfaceReaders(XJCorvexAPIInstance* instance)
{
    for (int id : ng_reader_registry::kSurfaceReaderIDs)
        XJRegisterIFSInterface(id, instance);
}
