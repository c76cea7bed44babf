/*
 * Reads state databases through the kit library and fills the reader interface's displacement,
 * visibility and element property records from its datasets. Init remembers the family's base name
 * and opens the library; the data calls then look up a dataset by state and result id and read it
 * through m_access. The two material calls work as a pair: one lists the distinct numbers with
 * names, the other gives a number for each element, and both fall back to material 0. A switch and
 * an optional factory, shared by the whole process, decide which reader CreateInstance makes.
 */
#include "NGLSDYNAReader.h"
#include "NGReaderRecord.h"

#include "NGDynaAccess.h"
#include "NGDynaReader.h"
#include "NGFamilyNames.h"

#include "XJOError.h"
#include "XJOVectorArrays.h"

#include "vdm_d3dlib.h"
#include "vdm_datafun.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace ng_lsdyna_reader
{
// Shared by all readers of the process and read by CreateInstance alone, so a change concerns
// readers made afterwards and not those already open.
bool g_legacy = false;
// Takes effect only while g_legacy is on; null means that NGDynaReader is made.
XJFEMReader* (*g_legacyFactory)() = nullptr;

// The kit's state-database library.
const NGVdmKitLibrary kLibrary =
    NGMakeVdmKitLibrary(vdm_D3DLibBegin, vdm_D3DLibDataFun, vdm_D3DLibEnd);
} // namespace ng_lsdyna_reader

NGLSDYNAReader::NGLSDYNAReader()
    : NGVdmFrontEnd("NGLSDYNAReader", kNGReaderLsDyna, ng_lsdyna_reader::kLibrary)
{
    // Goes with GetDisplacements, which delivers stored positions and marks its block as absolute.
    SetCoordinatesAsDisplacements(true);
}

XJFEMReader* NGLSDYNAReader::CreateInstance()
{
    // The own reader while the legacy switch is on, unless another one was
    // registered for it.
    if (ng_lsdyna_reader::g_legacy)
        return ng_lsdyna_reader::g_legacyFactory ? ng_lsdyna_reader::g_legacyFactory()
                                                  : new (std::nothrow) NGDynaReader();
    return new (std::nothrow) NGLSDYNAReader();
}

bool NGLSDYNAReader::Init(const XJStringArray& fileNames, XJProgress*)
{
    if (fileNames.GetNumItems() < 1)
        return SetError(Location("NGLSDYNAReader::Init", __LINE__), kErrFileOpen);
    // Stored before the opening so that IsFamilyMemberName can compare later names with it even if
    // the current folder changes.
    m_sFamilyBase = NGFamilyBase(fileNames[0]);
    // No error is set here on failure; the method's name is passed along for that. The library has
    // to be open before the base class takes up the family below.
    if (!OpenKitLibrary(fileNames[0], "NGLSDYNAReader::Init"))
        return false;
    if (!NGVdmReader::Init(fileNames, nullptr))
        return SetError(Location("NGLSDYNAReader::Init", __LINE__), kErrFileOpen);
    return true;
}

bool NGLSDYNAReader::IsKitMemberSuffix(const std::string& suffix)
{
    // The kit names member n by "%02d" up to 98 and by "%03d" from 99 on.
    auto numbered = [](const std::string& digits)
    {
        // The length is part of the rule, because each number has just one valid spelling: "98"
        // and "099" are members, while "99", "098" and "00" are not.
        if (digits.size() != 2 && digits.size() != 3)
            return false;
        for (char c : digits)
            if (c < '0' || c > '9')
                return false;
        // Cannot throw, since the text is two or three decimal digits by now.
        const int n = std::stoi(digits);
        return digits.size() == 2 ? n >= 1 && n <= 98 : n >= 99;
    };
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    // The length is checked before the characters are indexed. "aa" alone is a member, "aa01"
    // needs a valid number after the letters, and "aab" fails because "b" is no number.
    if (suffix.size() >= 2 && lower(suffix[0]) && lower(suffix[1]))
        return suffix.size() == 2 || numbered(suffix.substr(2));
    // An empty suffix, which is the base file itself, ends here and is refused for its length.
    return numbered(suffix);
}

bool NGLSDYNAReader::IsFamilyMemberName(const XJString& fileName) const
{
    std::string suffix;
    // Without an open library the answer is false before the base name is looked at.
    return HasKitLibrary() && NGFamilySuffix(m_sFamilyBase, fileName, suffix) &&
           IsKitMemberSuffix(suffix);
}

void NGLSDYNAReader::SetLegacyReader(int on)
{
    ng_lsdyna_reader::g_legacy = on != 0;
}

bool NGLSDYNAReader::GetLegacyReader()
{
    return ng_lsdyna_reader::g_legacy;
}

void NGLSDYNAReader::SetLegacyFactory(XJFEMReader* (*factory)())
{
    // Passing null goes back to the built-in legacy reader. The pointer is kept as it is, so the
    // function must remain callable for as long as the switch may be on.
    ng_lsdyna_reader::g_legacyFactory = factory;
}

int NGLSDYNAReader::CheckStateDatabase(const XJString& fileName, int* wordSize, bool* swapped)
{
    // One format test serves both readers; what it finds is only passed on
    // for a file it recognises.
    int size = 0;
    bool reversed = false;
    // The format is returned in either case; for an unrecognised file the caller's two variables
    // keep the values they had, so callers should initialise them.
    const int format = NGDynaAccess::DetectFormat(fileName, &size, &reversed);
    if (format != NGDynaAccess::kNotDynaFormat)
    {
        *wordSize = size;
        *swapped = reversed;
    }
    return format;
}

bool NGLSDYNAReader::IsInterfaceFile(const XJString& fileName)
{
    int wordSize = 0;
    bool swapped = false;
    // Word size and byte order are needed for the call but dropped here; any format other than 4
    // makes the file one of this reader's.
    return CheckStateDatabase(fileName, &wordSize, &swapped) != 4;
}

bool NGLSDYNAReader::GetDisplacements(const XJFRResultRequest& request,
                                      XJFRDisplacements* displacements, XJProgress*)
{
    // The state and result id together select one dataset; no match, like a missing output object,
    // is reported as no data.
    const VdmResultDatasetInfo* record = FindResultDataset(request.m_iStateID, request.m_iResultID);
    if (!record || !displacements)
        return SetError(Location("NGLSDYNAReader::GetDisplacements", __LINE__), kErrNoData);
    // A dataset that is no three-row float table raises the layer's read
    // error with its name.
    XJVectorArray positions;
    if (!m_access.ReadArrayDataset(record->sDatasetName, positions))
        return SetErrorFromObject(Location("NGLSDYNAReader::GetDisplacements", __LINE__), m_access);
    std::unique_ptr<XJFRDisplacementBlock> block(new (std::nothrow) XJFRDisplacementBlock());
    const int count = positions.GetNumItems();
    // The block is sized from the number of positions actually read, not from a node count kept
    // elsewhere.
    if (!block || !block->Allocate(count))
        return SetError(Location("NGLSDYNAReader::GetDisplacements", __LINE__),
                        kErrAllocationFailed);
    // The stored node positions, not their change.
    block->m_bAbsolute = true;
    for (int i = 0; i < count; i++)
    {
        // Coordinates are interleaved, three floats to a node: node 2 fills entries 6, 7 and 8.
        block->m_pfVectors[3 * i] = positions[i].x;
        block->m_pfVectors[3 * i + 1] = positions[i].y;
        block->m_pfVectors[3 * i + 2] = positions[i].z;
    }
    // The block leaves the unique_ptr with this call, so it must not be used here afterwards.
    if (!NGVdmAppend(displacements->m_apBlocks, block.release()))
        return SetError(Location("NGLSDYNAReader::GetDisplacements", __LINE__),
                        kErrAllocationFailed);
    return true;
}

bool NGLSDYNAReader::GetVisibility(const XJFRResultRequest& request, XJFRVisibility* visibility,
                                   XJProgress*)
{
    const VdmResultDatasetInfo* record = FindResultDataset(request.m_iStateID, request.m_iResultID);
    if (!record || !visibility)
        return SetError(Location("NGLSDYNAReader::GetVisibility", __LINE__), kErrNoData);
    int count = 0;
    std::unique_ptr<float[]> values(m_access.ReadFloatValues(record->sDatasetName, &count));
    if (!values)
        return SetError(Location("NGLSDYNAReader::GetVisibility", __LINE__), kErrFileRead);
    std::unique_ptr<XJFRVisibilityBlock> block(new (std::nothrow) XJFRVisibilityBlock());
    // One byte per element, where 1 marks a deleted one: a stored 0.0 becomes 1 and a stored 1.0
    // becomes 0. At least one byte is allocated, also for an empty dataset, while m_iNumItems
    // keeps the real count.
    std::unique_ptr<uint8_t[]> flags(new (std::nothrow) uint8_t[(size_t)(count > 0 ? count : 1)]);
    if (!block || !flags)
        return SetError(Location("NGLSDYNAReader::GetVisibility", __LINE__), kErrAllocationFailed);
    // The database flags deleted elements with 0.
    for (int i = 0; i < count; i++)
        flags[(size_t)i] = std::fabs(values[(size_t)i]) < 1e-30f ? 1 : 0;
    block->m_iNumItems = count;
    block->SetFlags(flags.release());
    if (!NGVdmAppend(visibility->m_apBlocks, block.release()))
        return SetError(Location("NGLSDYNAReader::GetVisibility", __LINE__), kErrAllocationFailed);
    return true;
}

bool NGLSDYNAReader::GetElementPropertyInfo(XJFRList<XJFRElementPropertyInfo>& properties)
{
    XJIntArray materials;
    if (!NGVdmReadMaterialNumbers(m_access, m_iNumElements, materials))
    {
        // Without material numbers every element has material 0.
        materials.Free();
        // The array is emptied first so that nothing from the failed read remains; the single 0
        // then yields one name, "Material #0".
        if (!materials.Add(0))
            return SetError(Location("NGLSDYNAReader::GetElementPropertyInfo", __LINE__),
                            kErrAllocationFailed);
    }
    std::unique_ptr<XJFRElementPropertyInfo> info(new (std::nothrow) XJFRElementPropertyInfo());
    if (!info)
        return SetError(Location("NGLSDYNAReader::GetElementPropertyInfo", __LINE__),
                        kErrAllocationFailed);
    // The same index 0 is used by GetElementProperties to attach the numbers; the two have to
    // agree or the names belong to no values.
    info->m_iIndex = 0;
    info->m_sName = "Material ID";
    XJIntArray distinct;
    // Each number gets one name however many elements use it: 3, 1, 3 gives "Material #1" and
    // "Material #3".
    materials.GetSortedUnique(distinct);
    for (int k = 0; k < distinct.GetNumItems(); k++)
    {
        XJFRElementPropertyName* name = new (std::nothrow) XJFRElementPropertyName();
        if (!name)
            return SetError(Location("NGLSDYNAReader::GetElementPropertyInfo", __LINE__),
                            kErrAllocationFailed);
        name->m_iID = distinct[k];
        name->m_sName.SetFormat("Material #%d", distinct[k]);
        if (!NGVdmAppend(info->m_apNames, name))
            return SetError(Location("NGLSDYNAReader::GetElementPropertyInfo", __LINE__),
                            kErrAllocationFailed);
    }
    if (!NGVdmAppend(properties, info.release()))
        return SetError(Location("NGLSDYNAReader::GetElementPropertyInfo", __LINE__),
                        kErrAllocationFailed);
    return true;
}

bool NGLSDYNAReader::GetElementProperties(XJFRElements* elements)
{
    // No element record means nothing to fill in, which counts as success.
    if (!elements)
        return true;
    XJIntArray materials;
    if (!NGVdmReadMaterialNumbers(m_access, m_iNumElements, materials))
    {
        // The fallback needs one entry per element, unlike the list of names, which needs one
        // entry per distinct number. Its zeros match the "Material #0" that GetElementPropertyInfo
        // announces in the same situation.
        if (!materials.SetSize(m_iNumElements, -1, true))
            return SetError(Location("NGLSDYNAReader::GetElementProperties", __LINE__),
                            kErrAllocationFailed);
        for (int i = 0; i < m_iNumElements; i++)
            materials[i] = 0;
    }
    // A copy on the heap is handed over because the element record holds on to the array after the
    // local one is gone.
    XJIntArray* values = new (std::nothrow) XJIntArray(materials);
    if (!values)
        return SetError(Location("NGLSDYNAReader::GetElementProperties", __LINE__),
                        kErrAllocationFailed);
    elements->SetUserPropertyArray(0, values);
    return true;
}
