#include "NGMARCReaderVdm.h"

#include "NGGlobals.h"
#include "NGSettings.h"

#include "XJOError.h"

#include "vdm_datafun.h"

#include <new>
#include <string>

namespace ng_marc_reader_vdm
{
// The kit's post-file library is not built in yet: Init refuses with 1002.
const NGVdmKitLibrary kLibrary = {nullptr, nullptr, nullptr};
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

void NGMARCReaderVdm::ConfigureLibrary()
{
    vdm_DataFun* df = m_access.GetDataFun();
    NGSettings* settings = NGGetSettings();
    bool linear = false;
    if (settings && settings->ReadBool("Marc/MentatLinearExpansion", linear))
        vdm_DataFunSetConvention(df, linear ? 2097152 : 0);
    // A file holding exactly one sublibrary is read from inside it.
    int lone = -1;
    int count = 0;
    for (int i = 0; i < m_access.GetNumDatasets(); i++)
        if (m_access.GetDatasetType(i) == 0)
        {
            lone = i;
            ++count;
        }
    if (count == 1)
        vdm_DataFunLibDataset(df, 1, lone);
}

bool NGMARCReaderVdm::Init(const XJStringArray& fileNames, XJProgress*)
{
    if (fileNames.GetNumItems() < 1)
        return SetError(Location("NGMARCReaderVdm::Init", __LINE__), 1104);
    if (!OpenKitLibrary(fileNames[0], "NGMARCReaderVdm::Init"))
        return false;
    ConfigureLibrary();
    if (!NGVdmReader::Init(fileNames, nullptr))
        return SetError(Location("NGMARCReaderVdm::Init", __LINE__), 1104);
    return true;
}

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
