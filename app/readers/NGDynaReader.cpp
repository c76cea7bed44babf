/*
 * Adapts one NGDynaAccess object to the engine's reader interface. Init creates that object and
 * Close drops it; the data queries refuse with kErrIllegalParameters while there is none. A query
 * lets the access object fill newly allocated records, adds them to the caller's container and
 * only then gives up its own pointer, so an early return frees what was not handed over. Errors
 * met in the access object are passed on through the reader.
 */
#include "NGDynaReader.h"

#include "NGDynaAccess.h"
#include "NGFamilyNames.h"

#include "XJOError.h"

#include <memory>
#include <new>
#include <string>

namespace ng_dyna_reader
{
// The line comes in as an argument because __LINE__ written here would name this helper and not
// the place that failed.
XJString Where(const char* method, int line)
{
    return XJMakeErrorLocation("NGDynaReader", method, line);
}

} // namespace ng_dyna_reader

NGDynaReader::NGDynaReader() = default;

NGDynaReader::~NGDynaReader() = default;

// Gives a fresh, unopened reader that takes nothing over from this one. When memory for it is
// short the result is null and no exception is thrown, so the caller has to test it.
XJFEMReader* NGDynaReader::CreateInstance()
{
    return new (std::nothrow) NGDynaReader();
}

bool NGDynaReader::IsKnownDatabaseType(const XJStringArray& fileNames)
{
    // The content decides, never the name.
    if (fileNames.GetNumItems() < 1)
        return false;
    // Just the first name is examined. Word size and byte order are not needed here, so no
    // destinations are passed for them.
    return NGDynaAccess::DetectFormat(fileNames[0], nullptr, nullptr) !=
           NGDynaAccess::kNotDynaFormat;
}

bool NGDynaReader::GetReaderInfo(XJFEMReaderInfo* info)
{
    // A null record gives false without an error being set; otherwise the record goes back to its
    // defaults first, so no value from an earlier use survives.
    if (!info)
        return false;
    *info = XJFEMReaderInfo();
    info->m_sName = "LS-Dyna";
    info->m_sShortName = "dyn";
    info->m_sDescription = "LS-Dyna State Database";
    info->m_sFileFilter = "d3plot; *.ptf";
    info->m_iNumber1 = 1;
    info->m_iNumber2 = 1;
    return true;
}

bool NGDynaReader::Init(const XJStringArray& fileNames, XJProgress*)
{
    // Comes before the argument test, so even a call with an empty list ends the earlier family.
    Close();
    if (fileNames.GetNumItems() < 1)
        return SetError(ng_dyna_reader::Where("NGDynaReader::Init", __LINE__),
                        kErrIllegalParameters);
    m_pAccess.reset(new (std::nothrow) NGDynaAccess);
    if (!m_pAccess)
        return SetError(ng_dyna_reader::Where("NGDynaReader::Init", __LINE__),
                        kErrAllocationFailed);
    m_sFamilyBase = NGFamilyBase(fileNames[0]);
    // On failure the access object stays, which is why the file name queries below ask
    // IsInitialised as well as testing the pointer.
    if (m_pAccess->Init(fileNames[0]))
        return true;
    return SetErrorFromObject(ng_dyna_reader::Where("NGDynaReader::Init", __LINE__), *m_pAccess);
}

// Can be called repeatedly. Pointers obtained from GetAccess dangle afterwards. The family base
// keeps its old value, but IsFamilyMemberName does not use it without an access object.
bool NGDynaReader::Close()
{
    m_pAccess.reset();
    return true;
}

bool NGDynaReader::GetReadFileNames(XJStringArray* fileNames) const
{
    if (!fileNames || !m_pAccess || !m_pAccess->IsInitialised())
        return false;
    for (const NGDynaFileInfo& file : m_pAccess->GetFiles())
        fileNames->Add(file.m_sPath);
    return true;
}

bool NGDynaReader::IsFamilyMemberName(const XJString& fileName) const
{
    std::string suffix;
    int number = 0;
    bool head = false;
    // The order matters: NGFamilySuffix has to fill suffix before it is tested and parsed. An
    // empty suffix is turned down; with d3plot open, d3plot01 leaves 01 to parse. The number and
    // head flag are dropped.
    return m_pAccess && m_pAccess->IsInitialised() &&
           NGFamilySuffix(m_sFamilyBase, fileName, suffix) && !suffix.empty() &&
           NGDynaAccess::ParseMemberSuffix(suffix.c_str(), number, head);
}

bool NGDynaReader::GetMetaData(XJFRMetaData* metaData, XJProgress*)
{
    if (!m_pAccess || !metaData)
        return SetError(ng_dyna_reader::Where("NGDynaReader::GetMetaData", __LINE__),
                        kErrIllegalParameters);
    NGDynaAccess& access = *m_pAccess;
    metaData->m_iAnalysisType = 1;
    metaData->m_sAnalysisTitle = access.GetTitle();
    metaData->m_sAnalysisDescription = access.GetTitle();
    metaData->m_sOccurrenceHeading = "Time";

    std::unique_ptr<XJFRGeometryInfo> model(new (std::nothrow) XJFRGeometryInfo);
    std::unique_ptr<XJFRGroupInfo> group(new (std::nothrow) XJFRGroupInfo);
    if (!model || !group)
        return SetError(ng_dyna_reader::Where("NGDynaReader::GetMetaData", __LINE__),
                        kErrAllocationFailed);
    model->m_iID = 1;
    model->m_sName = access.GetTitle();
    group->m_iID = 1;
    group->m_sName = "One and only group";
    group->m_iGroupByIndex = 0;
    // Stays valid after the release below and is needed again once GetInfo has run.
    XJFRGroupInfo* pGroup = group.get();
    if (model->m_apGroupInfo.Add(pGroup) < 0)
        return SetError(ng_dyna_reader::Where("NGDynaReader::GetMetaData", __LINE__),
                        kErrAllocationFailed);
    group.release();
    // Writes straight into the caller's lists, so a false return can leave metaData partly filled.
    if (!access.GetInfo(metaData->m_apStateInfo, metaData->m_apResultInfo,
                        metaData->m_apResultSectionInfo, metaData->m_apElementPropertyInfo))
        return SetErrorFromObject(ng_dyna_reader::Where("NGDynaReader::GetMetaData", __LINE__), access);
    // The engine refuses a split by a property without values (a family
    // without states): such a group stays whole.
    const int n = metaData->m_apElementPropertyInfo.GetNumItems();
    // With n at 0 the first test ends the condition, so the index n - 1 never becomes -1.
    if (n < 1 || metaData->m_apElementPropertyInfo[n - 1]->m_apNames.GetNumItems() < 1)
        pGroup->m_iGroupByIndex = -1;
    if (metaData->m_apGeometryInfo.Add(model.get()) < 0)
        return SetError(ng_dyna_reader::Where("NGDynaReader::GetMetaData", __LINE__),
                        kErrAllocationFailed);
    model.release();
    return true;
}

bool NGDynaReader::GetGeometry(const XJFRGeometryRequest& request, XJFRGeometry* geometry,
                               XJProgress*)
{
    if (!m_pAccess || !geometry)
        return SetError(ng_dyna_reader::Where("NGDynaReader::GetGeometry", __LINE__),
                        kErrIllegalParameters);
    std::unique_ptr<XJFRNodes> nodes(new (std::nothrow) XJFRNodes);
    std::unique_ptr<XJFRElements> elements(new (std::nothrow) XJFRElements);
    if (!nodes || !elements)
        return SetError(ng_dyna_reader::Where("NGDynaReader::GetGeometry", __LINE__),
                        kErrAllocationFailed);
    if (!m_pAccess->GetGeometryData(request, nodes.get(), elements.get()))
        return SetErrorFromObject(ng_dyna_reader::Where("NGDynaReader::GetGeometry", __LINE__), *m_pAccess);
    if (geometry->m_apNodes.Add(nodes.get()) < 0)
        return SetError(ng_dyna_reader::Where("NGDynaReader::GetGeometry", __LINE__),
                        kErrAllocationFailed);
    // The list holds the nodes from here on. Releasing them before a successful Add would risk a
    // leak; not releasing them after it would leave two owners.
    nodes.release();
    if (geometry->m_apElements.Add(elements.get()) < 0)
    {
        // Leave the container as it was received.
        geometry->m_apNodes.RemoveAt(geometry->m_apNodes.GetNumItems() - 1);
        return SetError(ng_dyna_reader::Where("NGDynaReader::GetGeometry", __LINE__),
                        kErrAllocationFailed);
    }
    elements.release();
    return true;
}

bool NGDynaReader::GetResults(const XJFRResultRequest& request, XJFRResults* results,
                              XJProgress*)
{
    if (!m_pAccess || !results)
        return SetError(ng_dyna_reader::Where("NGDynaReader::GetResults", __LINE__),
                        kErrIllegalParameters);
    // Settled before anything is allocated: 1 leads to the nodal query, 2 to the element query,
    // and any other location ends with kErrNoData.
    const int location = NGDynaAccess::GetResultLocation(request.m_iResultID);
    if (location != 1 && location != 2)
        return SetError(ng_dyna_reader::Where("NGDynaReader::GetResults", __LINE__), kErrNoData);
    std::unique_ptr<XJFRResultBlock> block(new (std::nothrow) XJFRResultBlock);
    if (!block)
        return SetError(ng_dyna_reader::Where("NGDynaReader::GetResults", __LINE__),
                        kErrAllocationFailed);
    const bool ok = location == 1 ? m_pAccess->GetNodalResultData(request, block.get())
                                  : m_pAccess->GetElementResultData(request, block.get());
    if (!ok)
        return SetErrorFromObject(ng_dyna_reader::Where("NGDynaReader::GetResults", __LINE__), *m_pAccess);
    if (results->m_apBlocks.Add(block.get()) < 0)
        return SetError(ng_dyna_reader::Where("NGDynaReader::GetResults", __LINE__),
                        kErrAllocationFailed);
    block.release();
    return true;
}

// Same handover as in GetResults, but without the location test, because displacements have a
// block type and a query of their own.
bool NGDynaReader::GetDisplacements(const XJFRResultRequest& request,
                                    XJFRDisplacements* displacements, XJProgress*)
{
    if (!m_pAccess || !displacements)
        return SetError(ng_dyna_reader::Where("NGDynaReader::GetDisplacements", __LINE__),
                        kErrIllegalParameters);
    std::unique_ptr<XJFRDisplacementBlock> block(new (std::nothrow) XJFRDisplacementBlock);
    if (!block)
        return SetError(ng_dyna_reader::Where("NGDynaReader::GetDisplacements", __LINE__),
                        kErrAllocationFailed);
    if (!m_pAccess->GetDisplacementData(request, block.get()))
        return SetErrorFromObject(ng_dyna_reader::Where("NGDynaReader::GetDisplacements", __LINE__), *m_pAccess);
    if (displacements->m_apBlocks.Add(block.get()) < 0)
        return SetError(ng_dyna_reader::Where("NGDynaReader::GetDisplacements", __LINE__),
                        kErrAllocationFailed);
    block.release();
    return true;
}
