/*
 * Reads Marc post files through the kit by adding a few Marc rules to the general kit reader. Init
 * opens the library, sets it up through ConfigureLibrary and then lets the base class read it, and
 * that order matters because the base reads what the set-up has selected. GetMetaData extends the
 * base's metadata with a node stress result when linear expansion is on. The setting is read anew
 * at each of these steps, so it should not change while a file is open.
 */
#include "NGMARCReaderVdm.h"

#include "NGGlobals.h"
#include "NGSettings.h"

#include "XJOError.h"

#include "vdm_datafun.h"
#include "vdm_marclib.h"

#include <new>
#include <string>

namespace ng_marc_reader_vdm
{
// The kit's post-file library.
const NGVdmKitLibrary kLibrary =
    NGMakeVdmKitLibrary(vdm_MarcLibBegin, vdm_MarcLibDataFun, vdm_MarcLibEnd);
} // namespace ng_marc_reader_vdm

NGMARCReaderVdm::NGMARCReaderVdm()
    : NGVdmFrontEnd("NGMARCReaderVdm",
                    {"MSC/Marc Post File", "marc", "MSC/Marc Post File", "*.t16;*.t19"},
                    ng_marc_reader_vdm::kLibrary, 27)
{
}

XJFEMReader* NGMARCReaderVdm::CreateInstance()
{
    return new (std::nothrow) NGMARCReaderVdm();
}

// Decides by the text after the last dot, in lower case, without opening the file. "job.T16" is
// accepted, while "job.t16.bak" gives ".bak" and is refused.
bool NGMARCReaderVdm::IsInterfaceFile(const XJString& fileName)
{
    std::string path(~fileName);
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = path.substr(dot);
    for (char& c : ext)
        c = (char)std::tolower((unsigned char)c);
    return ext == ".t16" || ext == ".t19";
}

int NGMARCReaderVdm::LinearExpansionSetting()
{
    NGSettings* settings = NGGetSettings();
    bool linear = false;
    // A missing settings object and a missing key both give -1, which callers must keep apart from
    // an explicit false.
    if (!settings || !settings->ReadBool("Marc/MentatLinearExpansion", linear))
        return -1;
    return linear ? 1 : 0;
}

// Needs the library already open, since it works on the data function and the datasets of
// m_access. With the setting absent (-1) the convention is left as it stands, while an explicit
// false sets it to 0.
void NGMARCReaderVdm::ConfigureLibrary()
{
    vdm_DataFun* df = m_access.GetDataFun();
    const int linear = LinearExpansionSetting();
    if (linear >= 0)
        vdm_DataFunSetConvention(df, linear == 1 ? 2097152 : 0);
    // A file holding exactly one sublibrary is read from inside it.
    int lone = -1;
    int count = 0;
    for (int i = 0; i < m_access.GetNumDatasets(); i++)
        if (m_access.GetDatasetType(i) == 0)
        {
            // Holds the last sublibrary found, so it means something only together with a count of
            // 1. Dataset types 5, 0, 7 give lone 1 and count 1, and two zeros leave the library at
            // its top level.
            lone = i;
            ++count;
        }
    if (count == 1)
        vdm_DataFunLibDataset(df, 1, lone);
}

bool NGMARCReaderVdm::Init(const XJStringArray& fileNames, XJProgress*)
{
    if (fileNames.GetNumItems() < 1)
        return SetError(Location("NGMARCReaderVdm::Init", __LINE__), kErrFileOpen);
    if (!OpenKitLibrary(fileNames[0], "NGMARCReaderVdm::Init"))
        return false;
    ConfigureLibrary();
    if (!NGVdmReader::Init(fileNames, nullptr))
        return SetError(Location("NGMARCReaderVdm::Init", __LINE__), kErrFileOpen);
    return true;
}

// The digits after the eight letters of "PostCode" choose the name: "PostCode308" gives 308. Other
// codes, and text with another beginning, go to the base class.
XJString NGMARCReaderVdm::GetResultName(const XJString& contents)
{
    const std::string text(~contents);
    if (text.compare(0, 8, "PostCode") == 0)
    {
        switch (XJString(text.c_str() + 8).ToInt(0))
        {
        case 80:
            return "Damage";
        case 308:
            return "Minimum Principal Total Strain";
        case 309:
            return "Intermediate Principal Total Strain";
        case 310:
            return "Maximum Principal Total Strain";
        default:
            break;
        }
    }
    return NGVdmReader::GetResultName(contents);
}

bool NGMARCReaderVdm::GetMetaData(XJFRMetaData* metaData, XJProgress* progress)
{
    if (!NGVdmReader::GetMetaData(metaData, progress))
        return false;
    // The metadata still counts as read when the extra result cannot be added.
    if (LinearExpansionSetting() == 1)
        AddNodeStressMetaData(metaData);
    return true;
}

// Copies the first element-node stress entry, turns the copy into a node result with a new ID, and
// records which result supplies its values. Finding no such entry is a success with nothing added.
bool NGMARCReaderVdm::AddNodeStressMetaData(XJFRMetaData* metaData)
{
    if (!metaData)
        return SetError(Location("NGMARCReaderVdm::AddNodeStressMetaData", __LINE__),
                        kErrFEMInterface);
    XJFRList<XJFRResultInfo>& results = metaData->m_apResultInfo;
    const XJFRResultInfo* source = nullptr;
    for (int i = 0; i < results.GetNumItems(); i++)
    {
        // The scan goes on after a source is found, because a node stress later in the list must
        // still prevent the addition.
        if (results[i]->m_iMapping == 1 && results[i]->m_iKind == 4)
            return true; // the file has node stresses of its own
        if (!source && results[i]->m_iMapping == 3 && results[i]->m_iKind == 4)
            source = results[i];
    }
    if (!source)
        return true;
    // The source's ID is copied now because its entry may be removed from the list below, after
    // which source must not be used.
    const int s = source->m_iID;
    const int n = m_iNumResults;
    XJFRResultInfo* added = new (std::nothrow) XJFRResultInfo();
    if (!added)
        return SetError(Location("NGMARCReaderVdm::AddNodeStressMetaData", __LINE__),
                        kErrAllocationFailed);
    *added = *source;
    added->m_iMapping = 1;
    added->m_iID = n;
    added->m_sName.SetFormat("Stress (ID %d) (nodes)", n);
    added->m_bGroup = false;
    if (!NGVdmAppend(results, added))
        return SetError(Location("NGMARCReaderVdm::AddNodeStressMetaData", __LINE__),
                        kErrAllocationFailed);
    if (LinearExpansionSetting() == 1)
        for (int i = 0; i < results.GetNumItems(); i++)
            if (results[i]->m_iID == s && results[i]->m_iMapping == 3)
            {
                results.RemoveAt(i);
                break;
            }
    // Ties the new ID to the element-node result, whose ID the reader still needs although its
    // entry may be gone from the list.
    SetSubstituteResult(n, s);
    for (int i = 0; i < metaData->m_apStateInfo.GetNumItems(); i++)
    {
        XJFRStateInfo* state = metaData->m_apStateInfo[i];
        const XJIntArray* ids = state->GetResultIDs();
        bool has = false;
        for (int k = 0; ids && k < ids->GetNumItems() && !has; k++)
            has = (*ids)[k] == s;
        // A null ID list also ends here, so ids can be dereferenced below.
        if (!has)
            continue;
        // The state hands out its list as const, so a copy is extended and set back. IDs 0, 2 with
        // s = 2 and n = 5 become 0, 2, 5.
        XJIntArray more(*ids);
        if (!more.Add(n))
            return SetError(Location("NGMARCReaderVdm::AddNodeStressMetaData", __LINE__),
                            kErrAllocationFailed);
        state->SetResultIDs(&more);
    }
    return true;
}
