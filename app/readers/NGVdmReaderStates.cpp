// The kit reader base: the result dataset catalogue, states, result
// descriptions and the result sections of shell and layered results.
#include "NGVdmReader.h"

#include "vdm_datafun.h"
#include "vdm_lman.h"
#include "vis_model.h"
#include "vis_units.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <tuple>

namespace NGVdmReaderStates
{
// Compares no more characters than the shorter of the two texts has: against "TRANS", both
// "TRANS.X" and "TR" match while "TAB" does not. An empty name compares zero characters and so
// matches any prefix, which makes IsModelDataset true and GetQuantityFamily 0 for it.
bool VdmBeginsWith(const std::string& name, const char* prefix)
{
    // A name that is itself a beginning of the prefix counts too.
    const size_t n = std::min(std::strlen(prefix), name.size());
    return std::strncmp(name.c_str(), prefix, n) == 0;
}

// Names that match an entry are kept out of the result catalogue; BuildResultInfo can let "X.N"
// names back in. The long entries exclude just names spelled that far: "S.SEC.ALL.E" is dropped,
// whereas "S.SEC.1.E" differs at the "1" and stays a candidate.
const char* const kModelPrefixes[] = {
    "BC.",       "COLOR",       "CSYS",        "ID",     "DOF",   "EID",   "ELEM",
    "ERS",       "FIBERBOT.EL", "FIBERTOP.EL", "GROUP",  "HIST",  "LOAD",  "MID",
    "NID",       "NORMAL",      "PARAMETER",   "PARTID", "PART",  "PID",   "PROP",
    "REST",      "ROT_ANG",     "SET",         "TRANS",  "X.N",   ".",     "CONSTRAINT",
    "MAT",       "CONTROLDATA", "THICKNESS",   "E.SEC.ALL.", "S.SEC.ALL.",
    "S_VONMISES.SEC.ALL.",      "S_TRESCA.SEC.ALL."};

// Removes every ".SEC.n" (or ".PHA.n") qualifier after the start of the name.
std::string VdmRemoveQualifier(std::string s, const char* qualifier)
{
    const size_t len = std::strlen(qualifier);
    // The search starts at 1, so a qualifier at the very beginning of the name is left in place
    // and the result never becomes empty through this function.
    size_t from = 1;
    for (;;)
    {
        const size_t at = s.find(qualifier, from);
        if (at == std::string::npos)
            return s;
        const size_t end = s.find('.', at + len);
        // The text to remove runs from the qualifier's leading dot to the dot after its value, or
        // to the end of the name: ".SEC.2" in "S.SEC.2.E", which leaves "S.E".
        const std::string text = s.substr(at, end == std::string::npos ? std::string::npos
                                                                         : end - at);
        size_t pos = 1;
        // Erases further copies of the same text too. The first copy is always found, because it
        // was cut from position 1 or later, so each pass shortens the name and the outer loop must
        // end.
        while ((pos = s.find(text, pos)) != std::string::npos)
            s.erase(pos, text.size());
        from = 1;
        if (s.find(qualifier, from) == std::string::npos)
            return s;
    }
}
} // namespace NGVdmReaderStates

using namespace NGVdmReaderStates;

// ---------------------------------------------------------------------------
// Name readings and classification

bool NGVdmReader::IsModelDataset(const XJString& name)
{
    // One matching prefix is enough, so the order of the table does not matter here, unlike in
    // GetQuantityFamily.
    const std::string s = ~name;
    for (const char* prefix : kModelPrefixes)
        if (VdmBeginsWith(s, prefix))
            return true;
    return false;
}

int NGVdmReader::GetQuantityFamily(const XJString& name)
{
    // The first match wins, so the row order counts: "SFM.N" is taken by the second row before
    // "SF" in the fourth could claim it, while "SF.N" differs from "SFM" at its third character
    // and reaches the fourth row. The row index is what GetResultType and GetStrainType test, so
    // rows must not be moved without changing those. A name without a match gives 6.
    static const char* const families[6][4] = {{"D.", nullptr, nullptr, nullptr},
                                               {"R.", "XF", "SFM", nullptr},
                                               {"A.", "V.", "KE", nullptr},
                                               {"S.", "SF", "S_", nullptr},
                                               {"E.", "E_", "SEK", "SE"},
                                               {"HEAT", "TEMP", nullptr, nullptr}};
    const std::string s = ~name;
    for (int f = 0; f < 6; f++)
        for (int t = 0; t < 4 && families[f][t]; t++)
            if (VdmBeginsWith(s, families[f][t]))
                return f;
    return 6;
}

int NGVdmReader::GetNameNumber(const XJString& name, int n)
{
    // Reads the n-th field of a name split at colons, field 0 being the text before the first
    // colon. For "S.E:2:5", n = 1 gives 2 and n = 2 gives 5. A missing or empty field gives 0, so
    // callers cannot tell it from a written zero.
    const std::string s = ~name;
    size_t at = 0;
    for (int k = 0; k < n; k++)
    {
        at = s.find(':', at);
        if (at == std::string::npos)
            return 0;
        at++;
    }
    const size_t end = s.find(':', at);
    const std::string text = s.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (text.empty())
        return 0;
    char* stop = nullptr;
    const long v = std::strtol(text.c_str(), &stop, 10);
    // The whole field must be a number: "5x" stops at the "x" and gives 0 rather than 5.
    return stop && *stop == '\0' && v >= INT_MIN && v <= INT_MAX ? (int)v : 0;
}

XJString NGVdmReader::GetResultBaseName(const XJString& name)
{
    // Reduces a dataset name to what its states, sections and phases have in common:
    // "S.SEC.2.E:1:3" loses ":1:3", then ".SEC.2", and becomes "S.E". The colon part goes first,
    // so that the qualifiers are looked for in the name proper. FindSameResultDatasets groups
    // datasets into one result by this text.
    std::string s = ~name;
    const size_t colon = s.find(':');
    if (colon != std::string::npos)
        s.resize(colon);
    s = VdmRemoveQualifier(s, ".SEC.");
    s = VdmRemoveQualifier(s, ".PHA.");
    return XJString(s.c_str());
}

int NGVdmReader::GetResultType(const XJString& name) const
{
    // Combines the "DataType" attribute with the name's family. Vectors and six-component values
    // become 3 in family 0 and 2 elsewhere; tensors become 4 in family 3 and 5 in family 4. A
    // tensor of another family, an unknown type or a missing attribute gives -99.
    // GetResultMetaData takes type 3 as a displacement.
    XJString type;
    if (!m_access.GetStringAttribute(name, "DataType", type))
        return -99;
    const int family = GetQuantityFamily(name);
    if (type == XJString("Scalar"))
        return 1;
    if (type == XJString("Vector") || type == XJString("SixDof"))
        return family == 0 ? 3 : 2;
    if (type == XJString("Tensor"))
        return family == 3 ? 4 : family == 4 ? 5 : -99;
    return -99;
}

int NGVdmReader::GetStrainType(const XJString& name) const
{
    // Strain names give 2 when marked "Engineering" and 1 otherwise, also when the attribute is
    // absent; names of other families give -99.
    if (GetQuantityFamily(name) != 4)
        return -99;
    XJString type;
    return m_access.GetStringAttribute(name, "StrainType", type) &&
                   type == XJString("Engineering")
               ? 2
               : 1;
}

int NGVdmReader::GetReferenceType(const XJString& name) const
{
    // The order of the tests decides when a dataset carries several attributes: with both
    // "Frequency" and "Time" it counts as 2. The values read here are dropped; the returned number
    // is the index by which GetReferenceValue picks the attribute again.
    float v = 0;
    if (m_access.GetFloatAttribute(name, "Frequency", &v))
        return 2;
    if (m_access.GetFloatAttribute(name, "Time", &v))
        return 1;
    if (m_access.GetFloatAttribute(name, "Loadfactor", &v))
        return 3;
    return -99;
}

float NGVdmReader::GetReferenceValue(const XJString& name, int refType) const
{
    // Indexed by the result of GetReferenceType, so the two must change together. The range test
    // comes before the table is indexed, which lets -99 through as a plain 0.0.
    static const char* const attributes[4] = {nullptr, "Time", "Frequency", "Loadfactor"};
    float v = 0;
    if (refType < 1 || refType > 3 || !m_access.GetFloatAttribute(name, attributes[refType], &v))
        return 0.0f;
    return v;
}

XJString NGVdmReader::UnitName(int code)
{
    static const struct
    {
        int code;
        const char* name;
    } names[] = {{1, "Meter"},        {2, "Centimeter"},
                 {3, "Millimeter"},   {4, "Micron"},
                 {5, "Nanometer"},    {6, "Angstrom"},
                 {7, "Kilometer"},    {8, "Inch"},
                 {9, "Foot"},         {10, "Mile"},
                 {11, "User defined"}, {101, "Kilogram"},
                 {102, "Gram"},       {103, "Pound"},
                 {104, "Slug"},       {105, "Metric ton"},
                 {106, "Blob"},       {107, "kgf-sec**2/m"},
                 {108, "kgf-sec**2/mm"}, {109, "User defined"},
                 {201, "Second"},     {202, "Minute"},
                 {203, "Hour"},       {204, "User defined"},
                 {301, "Kelvin"},     {302, "Celsius"},
                 {303, "Rankine"},    {304, "Fahrenheit"},
                 {305, "User defined"}, {401, "Radian"},
                 {402, "Degree"},     {403, "Cycle, 2 pi radians"},
                 {404, "User defined"}, {501, "Coulomb"},
                 {502, "User defined"}};
    // An unlisted code gives an empty name. That includes 0, the value ReadUnitNames starts each
    // code with.
    for (const auto& n : names)
        if (n.code == code)
            return XJString(n.name);
    return XJString();
}

XJString NGVdmReader::GetDatasetUnitName(const XJString& name) const
{
    // ReadUnitNames sets six names at once, so a shorter list means no units were read, and the
    // indexes below would not be valid.
    if (m_asUnitNames.GetNumItems() < 6)
        return XJString();
    // Maps the kit's prefix index of the dataset to a slot of the unit list. The slots follow the
    // order of the types table in ReadUnitNames, so a change to that table also changes what is
    // returned here. Unlisted prefixes have no unit name.
    switch (m_access.GetDatasetPrefixIndex(name))
    {
    case 1:
    case 39:
    case 122:
    case 160:
        return m_asUnitNames[0];
    case 6:
    case 15:
    case 43:
    case 70:
    case 77:
    case 93:
        return m_asUnitNames[3];
    case 14:
    case 25:
    case 76:
        return m_asUnitNames[1];
    case 34:
        return m_asUnitNames[2];
    default:
        return XJString();
    }
}

void NGVdmReader::ReadUnitNames()
{
    // Loads a temporary kit model from the open data function just to reach its units object. The
    // model and the library manager are created and ended here, while the data function comes from
    // the access layer and is left open. There is no result to check: without a units object the
    // names are not touched, and the catalogue is built all the same.
    vis_Model* model = vis_ModelBegin();
    vdm_LMan* lman = vdm_LManBegin();
    vdm_DataFun* df = m_access.GetDataFun();
    if (model && lman && df)
    {
        vdm_LManSetObject(lman, VDM_DATAFUN, df);
        vdm_LManLoadModel(lman, model);
        void* units = nullptr;
        vis_ModelGetObject(model, 2640, &units);
        if (units)
        {
            static const int types[6] = {1, 2, 3, 4, 6, 7};
            // Collected in a local list and assigned as a whole, so the member does not hold a
            // partly filled set.
            XJStringArray names;
            for (int k = 0; k < 6; k++)
            {
                int code = 0;
                vis_UnitsGetBase((vis_Units*)units, types[k], &code);
                names.Add(UnitName(code));
            }
            m_asUnitNames = names;
        }
    }
    // Called on both the good and the failed path, with its result dropped: trouble with units is
    // not reported as a reader error.
    NGVdmAccessLayer::TakeKitError();
    if (model)
    {
        // The objects loaded into the model are freed first, while the model still exists to reach
        // them.
        vis_ModelFreeObjects(model);
        vis_ModelEnd(model);
    }
    if (lman)
        vdm_LManEnd(lman);
}

XJString NGVdmReader::GetResultName(const XJString& contents)
{
    // The default keeps the "Contents" text. An override changes the name before BuildResultInfo
    // appends the complex part to it.
    return contents;
}

// ---------------------------------------------------------------------------
// Catalogue

bool NGVdmReader::BuildResultInfo()
{
    // Builds the catalogue in passes that depend on each other: collect the datasets with their
    // attributes and sections, find the lowest first number, turn the number pairs into states,
    // give each dataset its state, then group datasets into results. States and result ids need
    // the complete dataset list, so they cannot be assigned while collecting.
    m_datasets.clear();
    ReadUnitNames();
    bool singleNumbered = true;
    const int num = m_access.GetNumDatasets();
    for (int i = 0; i < num; i++)
    {
        const XJString name = m_access.GetDatasetName(i);
        const std::string s = ~name;
        // The second number must stay below 999999 because the state key further down packs it
        // into the lower six decimal digits.
        bool candidate = !IsModelDataset(name) && GetNameNumber(name, 2) < 999999;
        // A bare "X.N" stays a model dataset; something must follow it, as in "X.N:1:2", for it to
        // count as the coordinates of a state.
        const bool stateCoordinates = s.compare(0, 3, "X.N") == 0 && s.size() >= 4;
        if (stateCoordinates && m_bCoordinatesAsDisplacements)
            candidate = true;
        // Locations 1, 2 and 3 are shown as [N], [E] and [EN] by GetResultMetaData; datasets
        // located elsewhere are passed over.
        const int mapping = NGVdmAccessLayer::GetDatasetLocation(name);
        if (!candidate || mapping < 1 || mapping > 3)
            continue;
        XJString contents;
        // Without a "Contents" text there is nothing to name the result by, so the dataset is
        // skipped and not treated as an error.
        if (!m_access.GetStringAttribute(name, "Contents", contents) || contents.IsEmpty())
            continue;
        std::unique_ptr<VdmResultDatasetInfo> record(new (std::nothrow) VdmResultDatasetInfo());
        if (!record)
            return false;
        record->VdmID = i;
        record->sDatasetName = name;
        record->sContent = GetResultName(contents);
        record->sQuantityName = m_access.GetQuantityName(name);
        record->ieResMapping = mapping;
        record->ieResType = GetResultType(name);
        record->iStrainType = GetStrainType(name);
        record->ieRefType = GetReferenceType(name);
        record->fRefValue = GetReferenceValue(name, record->ieRefType);
        record->sUnit = GetDatasetUnitName(name);
        // The complex part goes into the shown name, as in "Displacement(Real)", and is also kept
        // apart in the record, where it stops FindSameResultDatasets from merging differing parts
        // into one result.
        if (m_access.GetStringAttribute(name, "Complex", record->sComplex) &&
            !record->sComplex.IsEmpty())
            record->sContent += XJString("(") + record->sComplex + ")";
        // Comes after the attribute readings on purpose: it replaces the contents text and the
        // type derived from the name, for which "X.N" would not give 3.
        if (stateCoordinates && m_bCoordinatesAsDisplacements)
        {
            record->sContent = "Displacement";
            record->ieResType = 3;
        }
        XJString link;
        // Both links keep their default of -1 when the attribute is absent; the section code takes
        // a negative link as no sections.
        if (m_access.GetStringAttribute(name, "Link.Section", link))
            record->iSectionLink = m_access.GetFirstDatasetIndex(link);
        if (m_access.GetStringAttribute(name, "Link.Layers", link))
            record->iLayersLink = m_access.GetFirstDatasetIndex(link);
        // One dataset with a second number of 1 or more is enough to number the states of the
        // whole file by both numbers.
        if (GetNameNumber(name, 2) >= 1)
            singleNumbered = false;
        // Refers to the record itself and not to the pointer that is moved next, so it stays valid
        // while the vector grows.
        const VdmResultDatasetInfo& added = *record;
        m_datasets.push_back(std::move(record));
        // Datasets often share one section dataset; the sections are built for the first that
        // links to it, and later ones find that array.
        if (added.iSectionLink >= 0 && !FindSectionArray(added.iSectionLink) &&
            !BuildResultSectionsInfo(added))
        {
            // Results without their sections cannot be read: the model
            // opens without results, and the counts say so.
            m_iNumResultDatasets = 0;
            m_iNumResults = 0;
            m_datasets.clear();
            m_states.clear();
            // The message must be composed before ClearError, as it is taken from the pending
            // error record.
            const XJError* error = GetErrorRecord();
            PostInfoMessage(XJString("Results not read: ") +
                            (error ? error->GetRootDescription(false) : XJString("section data")));
            // Init still succeeds; the reason went out as a warning.
            ClearError();
            return false;
        }
    }
    m_iNumResultDatasets = (int)m_datasets.size();
    if (m_datasets.empty())
    {
        m_states.clear();
        m_iNumResults = 0;
        return true;
    }
    // The lowest first number in the file becomes step 1: with first numbers 3 and 4, the base is
    // 3 and the steps are 1 and 2.
    int base = INT_MAX;
    for (const auto& r : m_datasets)
        base = std::min(base, GetNameNumber(r->sDatasetName, 1));
    const bool byFirst = IgnoreStepNumber() || singleNumbered;
    // Packs step and number into one sortable key. With base 3, ":4:7" gives 2 * 1000000 + 7, thus
    // step 2, number 7. When counting by the first number alone, everything falls into step 1 and
    // ":5" gives 1000003, thus step 1, number 3. 64 bits are needed since the product soon exceeds
    // an int.
    auto keyOf = [&](const VdmResultDatasetInfo& r) {
        const int64_t first = (int64_t)GetNameNumber(r.sDatasetName, 1) - base + 1;
        const int64_t second = GetNameNumber(r.sDatasetName, 2);
        return byFirst ? 1000000 + first : first * 1000000 + second;
    };
    // The set drops repeated keys and sorts the rest, so states come out by step and then by
    // number, whatever the order of datasets in the file.
    std::set<int64_t> keys;
    for (const auto& r : m_datasets)
        keys.insert(keyOf(*r));
    m_states.clear();
    int j = 0;
    for (int64_t key : keys)
    {
        VdmStateInfo state;
        // State ids run from 1000 upwards in key order. GetStateInfo puts them into one list with
        // its step groups, whose ids are the small step numbers.
        state.iStateID = 1000 + j++;
        state.iStep = (int)(key / 1000000);
        state.iNumber = (int)(key % 1000000);
        m_states.push_back(state);
    }
    for (auto& r : m_datasets)
    {
        // The key is computed as before and split the same way, so each dataset finds the state
        // made from it.
        const int64_t key = keyOf(*r);
        r->iStateID = FindStateId((int)(key / 1000000), (int)(key % 1000000));
    }
    int counter = 0;
    for (auto& r : m_datasets)
    {
        // A dataset that already has an id was reached through an earlier member of its group. The
        // first one without an id starts a new group, which includes itself.
        if (r->iResultID != -1)
            continue;
        XJIntArray same;
        FindSameResultDatasets(*r, same);
        for (auto& other : m_datasets)
            if (same.FindSorted(other->VdmID) >= 0)
            {
                other->iResultID = counter;
                // The attribute is set on each dataset of the group, so the one GetResultMetaData
                // picks to describe the result carries it.
                other->m_attributes["Reader ID"] = XJString::Format("%d", counter);
            }
        counter++;
    }
    // Ids run from 0 to counter - 1 without gaps, which lets GetResultMetaData loop over them by
    // number.
    m_iNumResults = counter;
    return true;
}

void NGVdmReader::FindSameResultDatasets(const VdmResultDatasetInfo& record, XJIntArray& ids) const
{
    // Same base name and same complex part make the same result: "S.E:1:1" and "S.SEC.2.E:1:2"
    // belong together, but two "D.N" datasets with different "Complex" texts do not. The ids are
    // kept sorted because BuildResultInfo looks them up with FindSorted.
    ids.Free();
    const XJString base = GetResultBaseName(record.sDatasetName);
    for (const auto& r : m_datasets)
        if (GetResultBaseName(r->sDatasetName) == base && r->sComplex == record.sComplex)
            ids.AddSorted(r->VdmID);
}

int NGVdmReader::FindStateId(int step, int number) const
{
    for (const auto& s : m_states)
        if (s.iStep == step && s.iNumber == number)
            return s.iStateID;
    // State ids start at 1000, so -1 cannot be mistaken for one.
    return -1;
}

void NGVdmReader::GetStateSteps(XJIntArray& steps) const
{
    steps.Free();
    for (const auto& s : m_states)
        steps.AddSorted(s.iStep);
}

void NGVdmReader::GetStateResultIds(int stateID, XJIntArray& ids) const
{
    ids.Free();
    // Datasets without a result id yet are left out, so the list is complete only after
    // BuildResultInfo has numbered the results.
    for (const auto& r : m_datasets)
        if (r->iStateID == stateID && r->iResultID >= 0)
            ids.AddSorted(r->iResultID);
}

void NGVdmReader::GetResultDatasetIds(int resultID, XJIntArray& ids) const
{
    ids.Free();
    for (const auto& r : m_datasets)
        if (r->iResultID == resultID)
            ids.AddSorted(r->VdmID);
}

const VdmResultDatasetInfo* NGVdmReader::FindResultDataset(int stateID, int resultID) const
{
    // Several datasets of a state can belong to one result, for instance one per section; the
    // first in catalogue order is returned.
    for (const auto& r : m_datasets)
        if (r->iStateID == stateID && r->iResultID == resultID)
            return r.get();
    return nullptr;
}

const VdmResultDatasetInfo* NGVdmReader::FindByResultID(int resultID) const
{
    // The first dataset stands for the whole result; GetResultMetaData takes name, unit, mapping
    // and component count from it.
    for (const auto& r : m_datasets)
        if (r->iResultID == resultID)
            return r.get();
    return nullptr;
}

XJString VdmResultDatasetInfo::GetHeaderLine()
{
    return "VdmID sDatasetName sContent ieResMapping ieResSection ieResType ieRefType fRefType "
           "iResultID iStateID";
}

XJString VdmResultDatasetInfo::GetText() const
{
    XJString s = XJString::Format("VdmID          : %d \n", VdmID);
    s += XJString("sDatasetName   : ") + sDatasetName + " \n";
    s += XJString("sContent   : ") + sContent + " \n";
    s += XJString("sUnit   : ") + sUnit + " \n";
    s += ~XJString::Format("ieResMapping   : %i \nieResType      : %i \nieRefType      : %i \n"
                           "fRefValue      : %f \niResultID      : %i \niStateID       : %i \n",
                           ieResMapping, ieResType, ieRefType, fRefValue, iResultID, iStateID);
    return s;
}

XJString VdmResultDatasetInfo::GetLine() const
{
    XJString s = XJString::Format("%d ", VdmID);
    s += sDatasetName + " " + sContent + " " + sUnit + " ";
    s += ~XJString::Format("%i %i %i %f %i %i ", ieResMapping, ieResType, ieRefType, fRefValue,
                           iResultID, iStateID);
    return s;
}

// ---------------------------------------------------------------------------
// Metadata slots

bool NGVdmReader::GetResultMetaData(XJFRList<XJFRResultInfo>& results)
{
    // The two vectors run in parallel: names[e] is the name now shown for infos[e]. The pointers
    // do not own anything, since the result list takes each item over; they serve to rename an
    // earlier result when a later one clashes with it.
    std::vector<XJString> names;
    std::vector<XJFRResultInfo*> infos;
    static const char* const suffixes[4] = {"", " [N]", " [E]", " [EN]"};
    for (int k = 0; k < m_iNumResults; k++)
    {
        const VdmResultDatasetInfo* record = FindByResultID(k);
        if (!record)
            continue;
        XJFRResultInfo* info = new (std::nothrow) XJFRResultInfo();
        if (!info)
            return false;
        info->m_iID = k;
        XJString name = record->sContent;
        // The kit writes the category as " - Vibration mode"; the blank
        // before it goes too, so the mode's result keeps its plain name.
        name.Replace(" - Vibration Mode", "", 0, false);
        // Catches the text where no blank stands before the dash, which the first call does not
        // match.
        name.Replace("- Vibration Mode", "", 0, false);
        name.Trim(true);
        info->m_iNumComponents = m_access.GetDatasetRows(record->sDatasetName);
        info->m_iKind = record->ieResType;
        info->m_iMapping = record->ieResMapping;
        info->m_sUnit = record->sUnit;
        info->m_sComment = record->sQuantityName;
        if (m_bDecorateResultNames)
        {
            for (size_t e = 0; e < names.size(); e++)
            {
                if (!(names[e] == name))
                    continue;
                XJFRResultInfo* earlier = infos[e];
                // Two results of the same name and location are told apart by a "*" on the later
                // one. With different locations both get a suffix: "Stress" on mapping 2 and again
                // on 3 become "Stress [E]" and "Stress [EN]".
                if (earlier->m_iMapping == info->m_iMapping)
                    name += "*";
                else
                {
                    const int me = info->m_iMapping, them = earlier->m_iMapping;
                    name += (me >= 1 && me <= 3) ? suffixes[me] : "";
                    earlier->m_sName += (them >= 1 && them <= 3) ? suffixes[them] : "";
                    // The stored name must follow the change, since later results are compared
                    // with the names as shown.
                    names[e] = earlier->m_sName;
                }
                break;
            }
        }
        info->m_sName = name;
        for (const auto& a : record->m_attributes)
            info->SetAttribute(XJString(a.first.c_str()), a.second);
        // One dataset of displacement type is enough to mark the whole result for loading by
        // default, even when the first dataset is not one.
        bool displacement = record->ieResType == 3;
        XJIntArray datasets;
        GetResultDatasetIds(k, datasets);
        for (const auto& r : m_datasets)
            if (r->iResultID == k && r->ieResType == 3)
                displacement = true;
        info->m_uLoadDefault = displacement ? 1 : 0;
        // Takes the section points of the first dataset, by kit index, that has a linked array
        // with points in it; the others are not merged in.
        for (int d = 0; d < datasets.GetNumItems(); d++)
        {
            const VdmResultDatasetInfo* r = nullptr;
            for (const auto& c : m_datasets)
                if (c->VdmID == datasets[d])
                    r = c.get();
            if (!r || r->iSectionLink < 0)
                continue;
            const VdmResultSectionInfoPtrArray* array = FindSectionArray(r->iSectionLink);
            if (!array)
                continue;
            XJIntArray ids;
            array->GetPointIDs(ids);
            if (ids.GetNumItems() > 0)
            {
                info->SetSectionIDs(&ids);
                break;
            }
        }
        names.push_back(name);
        infos.push_back(info);
        // On failure the item has already been deleted by NGVdmAppend, so it must not be touched
        // or freed here.
        if (!NGVdmAppend(results, info))
            return false;
    }
    return true;
}

bool NGVdmReader::GetStateInfo(XJFRList<XJFRStateInfo>& states)
{
    // With single index labels the states form a flat list. Otherwise a group per step comes
    // first, and each state names its step as parent, which works because the group's id is that
    // same step number.
    const bool single = UseSingleIndexLabels();
    if (!single)
    {
        XJIntArray steps;
        GetStateSteps(steps);
        for (int k = 0; k < steps.GetNumItems(); k++)
        {
            XJFRStateInfo* group = new (std::nothrow) XJFRStateInfo();
            if (!group)
                return false;
            group->m_iID = steps[k];
            group->m_bGroup = true;
            group->m_sName = GetCaseLabel() + " " + ~XJString::Format("%d", steps[k]);
            if (!NGVdmAppend(states, group))
                return false;
        }
    }
    for (const auto& s : m_states)
    {
        XJFRStateInfo* info = new (std::nothrow) XJFRStateInfo();
        if (!info)
            return false;
        info->m_iID = s.iStateID;
        XJIntArray ids;
        GetStateResultIds(s.iStateID, ids);
        info->SetResultIDs(&ids);
        if (!single)
            info->m_iParentID = s.iStep;
        // The state's reference type and value come from its first dataset in catalogue order; the
        // remaining datasets are not compared with it.
        const VdmResultDatasetInfo* first = nullptr;
        for (const auto& r : m_datasets)
            if (r->iStateID == s.iStateID)
            {
                first = r.get();
                break;
            }
        const int refType = first ? first->ieRefType : -99;
        if (refType != -99)
        {
            info->m_iReferenceType = refType;
            info->m_fReferenceValue = first->fRefValue;
        }
        // Step 1, number 2 at time 0.5 is named "Time (1, 2) 0.50000", or "Time (2) 0.50000" with
        // single index labels. A state without a reference becomes "Occurrence (1, 2)".
        const XJString index = single ? XJString::Format("(%d)", s.iNumber)
                                      : XJString::Format("(%d, %d)", s.iStep, s.iNumber);
        static const char* const labels[4] = {nullptr, "Time ", "Frequency ", "Load Factor "};
        if (refType >= 1 && refType <= 3)
            info->m_sName = XJString(labels[refType]) + index + " " +
                            ~XJString::Format("%.5f", (double)first->fRefValue);
        else
            info->m_sName = XJString("Occurrence ") + index;
        if (!NGVdmAppend(states, info))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Sections

bool VdmResultSectionInfo::operator==(const VdmResultSectionInfo& o) const
{
    // The layer ids take part as well, so two sections of the same kind and count still differ
    // when their layers do.
    return m_iKind == o.m_iKind && m_iCount == o.m_iCount && m_iIndex == o.m_iIndex &&
           m_iID == o.m_iID && m_aiLayerIDs == o.m_aiLayerIDs &&
           m_iSectionDataset == o.m_iSectionDataset;
}

bool VdmResultSectionInfo::IsLayeredKind(int kind)
{
    // Holds the same kinds for which PointsPerLayer gives a positive number. A new layered kind
    // has to be added to both, and to GetSectionLabel.
    return kind == 1 || kind == 2 || kind == 3 || kind == 5 || kind == 6 || kind == 7 ||
           kind == 8 || kind == 11;
}

int VdmResultSectionInfo::PointsPerLayer(int kind)
{
    // The counts match the positions named in GetSectionLabel: kinds 1, 7 and 8 are a lone Mid,
    // Bot or Top, kinds 2, 5 and 6 pair two of them, kind 3 has all three and kind 11 has five.
    switch (kind)
    {
    case 1:
    case 7:
    case 8:
        return 1;
    case 2:
    case 5:
    case 6:
        return 2;
    case 3:
        return 3;
    case 11:
        return 5;
    default:
        return -1;
    }
}

int VdmResultSectionInfo::GetLayerNumber(int i) const
{
    const int per = PointsPerLayer(m_iKind);
    if (per < 0)
        return -1;
    const int at = per == 1 ? i : i % per;
    return at >= 0 && at < m_aiLayerIDs.GetNumItems() ? m_aiLayerIDs[at] : at + 1;
}

int VdmResultSectionInfo::GetNumLayers() const
{
    const int per = PointsPerLayer(m_iKind);
    if (per < 0)
        return -1;
    // Six points of kind 3 make 6 / 3 = 2 layers. An empty section has 0 layers, while a kind
    // without layers gives -1.
    return m_iCount <= 0 ? 0 : m_iCount / per;
}

bool VdmResultSectionInfo::IsCompatible(const VdmResultSectionInfo& o) const
{
    // Compares layered against not layered and nothing finer, so kinds 2 and 3 are compatible, and
    // so are 0 and 4.
    return IsLayeredKind(m_iKind) == IsLayeredKind(o.m_iKind);
}

bool VdmResultSectionInfo::IsPointOf(const VdmResultSectionInfo& section) const
{
    // The index of an element section is -1, so it is never a point of anything. A section of four
    // points holds the indexes 0 to 3.
    return m_iIndex >= 0 && m_iIndex < section.m_iCount && IsCompatible(section);
}

void VdmResultSectionInfo::Reset()
{
    m_iKind = m_iCount = 0;
    m_iIndex = m_iID = -1;
    m_aiLayerIDs.Free();
    m_iSectionDataset = -1;
}

const VdmResultSectionInfo* VdmResultSectionInfoPtrArray::FindPoint(int id) const
{
    for (const auto& p : m_points)
        if (p->m_iID == id)
            return p.get();
    return nullptr;
}

void VdmResultSectionInfoPtrArray::GetPointIDs(XJIntArray& ids) const
{
    ids.Free();
    for (const auto& p : m_points)
        ids.Add(p->m_iID);
}

const VdmResultSectionInfoPtrArray* NGVdmReader::FindSectionArray(int sectionDataset) const
{
    // Arrays are keyed by the kit index of their section dataset, which is what a record's
    // iSectionLink holds.
    for (const auto& a : m_sections)
        if (a->GetSectionDataset() == sectionDataset)
            return a.get();
    return nullptr;
}

const VdmResultSectionInfoPtrArray* NGVdmReader::SectionsOf(const VdmResultDatasetInfo& record,
                                                           int sectionID) const
{
    // Null means that sections play no part: none was asked for, the dataset links to none, or no
    // array was built for the link.
    return sectionID >= 0 && record.iSectionLink >= 0 ? FindSectionArray(record.iSectionLink)
                                                      : nullptr;
}

int NGVdmReader::DeriveSectionKind(const std::vector<int>& kinds)
{
    // Reduces the kinds of an element's points to the distinct ones and names their combination:
    // 7, 1, 7, 1 becomes {1, 7}, a Bot and Mid pair, thus kind 5. The literals are written in
    // ascending order because the list is sorted first. An empty list or another mixture gives -1.
    std::vector<int> k(kinds);
    std::sort(k.begin(), k.end());
    k.erase(std::unique(k.begin(), k.end()), k.end());
    if (k.size() == 1)
        return k[0];
    if (k == std::vector<int>{1, 7})
        return 5;
    if (k == std::vector<int>{1, 8})
        return 6;
    if (k == std::vector<int>{7, 8})
        return 2;
    if (k == std::vector<int>{1, 7, 8})
        return 3;
    return -1;
}

bool NGVdmReader::BuildResultSectionsInfo(const VdmResultDatasetInfo& record)
{
    // Reads the section dataset, and the layer dataset if there is one, and expands them into the
    // array for this link. Each failure sets the error record and returns false; BuildResultInfo
    // turns that into a warning and drops the results.
    const XJString where = XJ_ERROR_LOCATION("NGVdmReader::BuildResultSectionsInfo()");
    if (record.iSectionLink < 0)
        return SetError(where, kErrFileRead, "Link.Section reference not found.");
    XJString sectionName, layerName;
    if (!m_access.GetStringAttribute(record.sDatasetName, "Link.Section", sectionName))
        return SetErrorText(where, kErrFileRead,
                            XJString("Error reading attribute 'Link.Section' in dataset ") +
                                record.sDatasetName);
    VdmResultSectionInfoPtrArray* array = nullptr;
    for (auto& a : m_sections)
        if (a->GetSectionDataset() == record.iSectionLink)
            array = a.get();
    if (!array)
    {
        m_sections.emplace_back(new VdmResultSectionInfoPtrArray(record.iSectionLink));
        // The array lives on the heap, so this pointer holds even if m_sections grows.
        array = m_sections.back().get();
    }
    XJIntArray sections, layers;
    if (!m_access.ReadArrayDataset(sectionName, sections))
    {
        // Emptied on this and the later failures, so that no elements or points of a broken read
        // are left in it.
        array->Clear();
        return SetErrorFromObject(where, m_access);
    }
    if (record.iLayersLink >= 0)
    {
        if (!m_access.GetStringAttribute(record.sDatasetName, "Link.Layers", layerName))
        {
            array->Clear();
            return SetErrorText(where, kErrFileRead,
                                XJString("Error reading attribute 'Link.Layers' in dataset ") +
                                    record.sDatasetName);
        }
        if (!m_access.ReadArrayDataset(layerName, layers))
        {
            array->Clear();
            return SetErrorFromObject(where, m_access);
        }
    }
    // Every point of an element's section has a value in the result dataset:
    // a count beyond its values is not the file's, and would expand to
    // millions of points.
    const int64_t values = m_access.GetDatasetLength(record.sDatasetName);
    // The low 24 bits of a section value are its point count, the same split that
    // BuildSectionInfoArray makes. This check must come before that call, which does the
    // expanding.
    for (int k = 0; k < sections.GetNumItems(); k++)
        if ((int64_t)((unsigned)sections[k] & 0xFFFFFF) > values)
        {
            array->Clear();
            return SetErrorText(where, kErrFileRead,
                                XJString("Section points beyond the values of dataset ") +
                                    record.sDatasetName);
        }
    if (!BuildSectionInfoArray(*array, sections, layers))
    {
        array->Clear();
        return false;
    }
    return true;
}

bool NGVdmReader::BuildSectionInfoArray(VdmResultSectionInfoPtrArray& array,
                                        const XJIntArray& sections, const XJIntArray& layers)
{
    array.Clear();
    const int dataset = array.GetSectionDataset();
    // Position in the layer values, which hold the points of the elements one after another. It
    // advances by each element's count, so the elements have to be walked in file order; an
    // element without points uses up nothing.
    int p = 0;
    std::map<std::tuple<int, int, int>, const VdmResultSectionInfo*> distinct;
    for (int k = 0; k < sections.GetNumItems(); k++)
    {
        // One value packs the kind into the top 8 bits and the count into the low 24: 0x03000006
        // is kind 3 with 6 points. Unsigned, so that the shift brings in no sign bits.
        const unsigned v = (unsigned)sections[k];
        std::unique_ptr<VdmResultSectionInfo> info(new VdmResultSectionInfo());
        info->m_iKind = (int)(v >> 24);
        info->m_iCount = (int)(v & 0xFFFFFF);
        info->m_iSectionDataset = dataset;
        if (layers.GetNumItems() > 0 && info->m_iCount > 0)
        {
            // The layer values must hold this element's points.
            if (p + info->m_iCount > layers.GetNumItems())
                return SetError(XJ_ERROR_LOCATION("NGVdmReader::BuildSectionInfoArray()"),
                                kErrFileRead, "Error reading section layers");
            std::vector<int> kinds;
            for (int i = 0; i < info->m_iCount; i++)
            {
                const unsigned l = (unsigned)layers[p + i];
                info->m_aiLayerIDs.Add((int)(l & 0xFFFFFF));
                kinds.push_back((int)(l >> 24));
            }
            p += info->m_iCount;
            // A kind given by the section value itself wins; the kinds of the points are used only
            // when it is 0. Without layer values the kind stays 0, and the points are labelled
            // "Section 1", "Section 2" and so on.
            if (info->m_iKind == 0)
                info->m_iKind = DeriveSectionKind(kinds);
        }
        // The map keeps a bare pointer to the info, which stays valid after the move below because
        // the object itself does not move. It must be taken before that move, which empties the
        // unique_ptr.
        distinct.emplace(std::make_tuple(dataset, info->m_iIndex, info->m_iKind), info.get());
        array.m_elements.push_back(std::move(info));
    }
    int n = 0;
    // The map is sorted, so points are created in order of kind and not in order of elements.
    for (const auto& entry : distinct)
    {
        const VdmResultSectionInfo* info = entry.second;
        for (int i = 0; i < info->m_iCount; i++)
        {
            std::unique_ptr<VdmResultSectionInfo> point(new VdmResultSectionInfo(*info));
            point->m_iIndex = i;
            // The counter runs on across the kinds, so ids do not repeat within the array: section
            // dataset 12 with six points gives 12000 to 12005. These are the ids that FindPoint
            // looks up and that results list as their sections.
            point->m_iID = dataset * 1000 + n++;
            array.m_points.push_back(std::move(point));
        }
    }
    return true;
}

XJString NGVdmReader::GetSectionLabel(const VdmResultSectionInfo& point)
{
    const int i = point.m_iIndex;
    const int kind = point.m_iKind;
    if (VdmResultSectionInfo::IsLayeredKind(kind))
    {
        // Kind 1 has no case of its own and keeps this default.
        const char* position = "Mid";
        switch (kind)
        {
        case 7:
            position = "Bot";
            break;
        case 8:
            position = "Top";
            break;
        case 2:
            // Within a layer the points go from bottom to top, so the index modulo the points per
            // layer picks the position: for kind 2, index 0 is Bot, 1 is Top and 2 is Bot again.
            position = i % 2 == 0 ? "Bot" : "Top";
            break;
        case 5:
            position = i % 2 == 0 ? "Bot" : "Mid";
            break;
        case 6:
            position = i % 2 == 0 ? "Mid" : "Top";
            break;
        case 3:
        {
            static const char* const p3[3] = {"Bot", "Mid", "Top"};
            position = p3[i % 3];
            break;
        }
        case 11:
        {
            static const char* const p5[5] = {"Bot", "Bot-Mid", "Mid", "Mid-Top", "Top"};
            position = p5[i % 5];
            break;
        }
        default:
            break;
        }
        return XJString::Format("Layer %d", point.GetLayerNumber(i)) + " Shell " + position;
    }
    // Kind 0 shows the layer id stored for the point, or else its index counted from 1. Kind 4
    // always counts: index 2 is "Int. Pnt. 3". Whatever DeriveSectionKind could not place arrives
    // here as -1 and is labelled unknown.
    if (kind == 0)
        return XJString::Format("Section %d", i >= 0 && i < point.m_aiLayerIDs.GetNumItems()
                                                  ? point.m_aiLayerIDs[i]
                                                  : i + 1);
    if (kind == 4)
        return XJString::Format("Int. Pnt. %d", i + 1);
    return XJString::Format("Unknown Section %d", i + 1);
}

bool NGVdmReader::FillResultSectionInfo(const VdmResultSectionInfoPtrArray& array,
                                        XJFRList<XJFRResultSectionInfo>& sections)
{
    const int old = sections.GetNumItems();
    // Names already in the list when the call starts, thus those from arrays filled in earlier.
    // Names added during this call are not entered.
    std::set<std::string> before;
    for (int k = 0; k < old; k++)
        before.insert(~sections[k]->m_sName);
    // the list is sized once: grown an item at a time it copied itself over
    // and over for the many points of a large section
    const size_t count = array.m_points.size();
    // The count is compared before it is cast and added, so the new size cannot overflow an int.
    if (count > (size_t)(INT_MAX - old) || !sections.SetSize(old + (int)count))
        return false;
    int k = old;
    for (const auto& point : array.m_points)
    {
        XJFRResultSectionInfo* info = new (std::nothrow) XJFRResultSectionInfo();
        if (!info)
        {
            // The list already has its full size, so the slots from k on, which got no item, are
            // cut off again.
            sections.RemoveFrom(k);
            return false;
        }
        info->m_iID = point->m_iID;
        const XJString label = GetSectionLabel(*point);
        XJString name = label;
        // A label that an earlier array used gets a number: the second array's "Section 1" becomes
        // "Section 1-1" and the third's "Section 1-2". The loop ends because the set does not grow
        // while it runs.
        for (int n = 1; before.count(~name); n++)
            name = label + "-" + ~XJString::Format("%d", n);
        info->m_sName = name;
        sections.SetAt(k++, info);
    }
    return true;
}

bool NGVdmReader::FillResultMetaData(XJFRList<XJFRResultSectionInfo>& sections)
{
    // The arrays go in the order they were built, and each sees the names of those before it, so
    // this order decides which labels stay plain and which get a number.
    for (const auto& array : m_sections)
        if (!FillResultSectionInfo(*array, sections))
            return false;
    return true;
}
