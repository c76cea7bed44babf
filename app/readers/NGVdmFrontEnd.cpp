// The shape every kit front-end shares: reader info, the kit library it
// owns, and the Init that opens the first file through the access layer.
#include "NGVdmFrontEnds.h"

#include "NGReaderRecord.h"

#include "XJOError.h"

#include "vdm_d3dlib.h"
#include "vdm_datafun.h"

#include <cstring>
#include <new>

NGVdmFrontEnd::NGVdmFrontEnd(const char* sourceName, const Info& info,
                             const NGVdmKitLibrary& library, int kitType)
    : m_sourceName(sourceName), m_info(info), m_library(library), m_iKitType(kitType),
      m_pLibrary(nullptr)
{
}

namespace ng_vdm_front_end
{

NGVdmFrontEnd::Info InfoOf(const NGReaderEntry* entry)
{
    if (!entry)
        return {"", "", "", ""};
    return {entry->name, entry->shortName, entry->description, entry->masks};
}

} // namespace ng_vdm_front_end

NGVdmFrontEnd::NGVdmFrontEnd(const char* sourceName, int readerID, const NGVdmKitLibrary& library)
    : NGVdmFrontEnd(sourceName, ng_vdm_front_end::InfoOf(NGFindReaderEntry(readerID)), library,
                    NGFindReaderEntry(readerID) ? NGFindReaderEntry(readerID)->kitType : 0)
{
}

NGVdmFrontEnd::~NGVdmFrontEnd()
{
    // The access layer must stop using the library before it is ended.
    NGVdmReader::Close();
    EndKitLibrary();
}

bool NGVdmFrontEnd::Close()
{
    // Every front-end ends its library here, so that none keeps one (and its
    // open files) after its database has closed.
    const bool closed = NGVdmReader::Close();
    EndKitLibrary();
    return closed;
}

void NGVdmFrontEnd::EndKitLibrary()
{
    if (m_pLibrary && m_library.end)
        m_library.end(m_pLibrary);
    m_pLibrary = nullptr;
}

XJString NGVdmFrontEnd::Location(const char* operation, int line) const
{
    return XJMakeErrorLocation(m_sourceName, operation, line);
}

bool NGVdmFrontEnd::IsKnownDatabaseType(const XJStringArray& fileNames)
{
    return fileNames.GetNumItems() > 0 && IsInterfaceFile(fileNames[0]);
}

bool NGVdmFrontEnd::GetReaderInfo(XJFEMReaderInfo* info)
{
    if (!info || !NGVdmReader::GetReaderInfo(info))
        return false;
    info->m_sDescription = m_info.description;
    info->m_sFileFilter = m_info.filter;
    info->m_sShortName = m_info.shortName;
    info->m_sName = m_info.name;
    info->m_iNumber1 = 0;
    info->m_iNumber2 = 9;
    return true;
}

bool NGVdmFrontEnd::OpenKitLibrary(const XJString& fileName, const char* operation)
{
    vdm_DataFun* df = m_access.GetDataFun();
    if (!df)
        return SetError(Location(operation, __LINE__), kErrFile);
    // A second Init of the same reader starts from a fresh library.
    m_access.Close();
    EndKitLibrary();
    m_pLibrary = m_library.begin ? m_library.begin() : nullptr;
    if (!m_pLibrary)
        return SetError(Location(operation, __LINE__), kErrAllocationFailed);
    m_library.dataFun(m_pLibrary, df);
    if (!m_access.Open(m_iKitType, fileName))
        return SetErrorFromObject(Location(operation, __LINE__), m_access);
    // Lines the kit passed over while opening: the file opens, the user reads them.
    if (!m_access.GetOpenReport().IsEmpty())
        PostInfoMessage(m_access.GetOpenReport());
    // A state family cut short (a run killed before its end) opens with its
    // whole states; the kit leaves what was cut as its last progress text,
    // and the user must hear of it.
    if (m_iKitType == VDM_D3DLIB_TYPE)
    {
        const char* said = static_cast<const vdm_D3DLib*>(m_pLibrary)->frame.progtext;
        if (std::strstr(said, "whole states opened"))
            PostInfoMessage(XJString(said));
    }
    return true;
}

bool NGVdmFrontEnd::Init(const XJStringArray& fileNames, XJProgress*)
{
    XJString operation(m_sourceName);
    operation += "::Init";
    if (fileNames.GetNumItems() < 1)
        return SetError(Location(~operation, __LINE__), kErrFileOpen);
    if (!OpenKitLibrary(fileNames[0], ~operation))
        return false;
    return NGVdmReader::Init(fileNames, nullptr);
}
