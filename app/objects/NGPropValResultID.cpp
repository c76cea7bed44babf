#include "NGPropInfo.h"
#include "NGPropVal.h"
#include "NGPropValText.h"

#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOGlobals.h"

#include <climits>

// The metadata's result list of a kind, for the values, the cases and the
// command language alike.
const XJDataResultInfoINPArray* NGGetResultInfoList(const XJDatabaseMetaData* meta, int kind)
{
    if (!meta)
        return nullptr;
    switch (kind)
    {
    case 0:
        return &meta->m_apScalarInfo;
    case 1:
        return &meta->m_apVectorInfo;
    case 2:
        return &meta->m_apDisplacementInfo;
    default:
        return nullptr;
    }
}

NGPropValResultID::NGPropValResultID(NGPropInfo* info, bool temporary)
    : NGPropVal(NGPropInfo::kResultID, info, temporary)
{
    Reset();
}

void NGPropValResultID::Reset()
{
    m_resultID.SetUndefined();
    m_iDatabaseID = -1;
    m_iMappingFilter = 99;
    m_text = XJString();
}

namespace NGPropValResultIDImpl
{
XJDatabase* FindDatabase(int id)
{
    XJDataManager* manager = XJAPIGetDataManager();
    if (!manager)
        return nullptr;
    const XJDatabaseINPArray& databases = manager->GetDatabases();
    for (int i = 0; i < databases.GetNumItems(); ++i)
        if (databases[i] && databases[i]->GetID() == id)
            return databases[i];
    return nullptr;
}

// Matching by position: the earliest occurrence of the text in a name,
// ignoring case, wins; names where it stands at the start and that are as
// long as the text keep the others of that position out once seen. The
// winners in list order; the caller takes the first.
template <class Name>
std::vector<int> MatchByPosition(int n, Name name, const XJString& text)
{
    std::vector<int> winners;
    int best = INT_MAX;
    bool exact = false;
    const int length = text.GetLength();
    for (int i = 0; i < n; ++i)
    {
        const XJString& candidate = name(i);
        if (candidate.IsNull())
            continue;
        const int position = candidate.Find(text, 0, true, false);
        if (position < 0 || position > best)
            continue;
        if (position < best)
        {
            winners.assign(1, i);
            best = position;
            if (position == 0 && candidate.GetLength() == length)
                exact = true;
            continue;
        }
        if (!exact || candidate.GetLength() == length)
            winners.push_back(i);
    }
    return winners;
}

// The result of the kind named by the text: the first winner by position
// among the results that are not group entries, else a result whose source
// name is the text exactly. count: the number of winners.
const XJDataResultInfo* FindResult(const XJDatabaseMetaData* meta, int kind, const XJString& text,
                                   int* count)
{
    *count = 0;
    const XJDataResultInfoINPArray* list = NGGetResultInfoList(meta, kind);
    if (!list)
        return nullptr;
    std::vector<const XJDataResultInfo*> candidates;
    for (int i = 0; i < list->GetNumItems(); ++i)
    {
        const XJDataResultInfo* info = (*list)[i];
        if (info && !info->m_bGroup)
            candidates.push_back(info);
    }
    const std::vector<int> winners = MatchByPosition(
        static_cast<int>(candidates.size()),
        [&](int i) -> const XJString& { return candidates[static_cast<size_t>(i)]->m_sName; },
        text);
    *count = static_cast<int>(winners.size());
    if (!winners.empty())
        return candidates[static_cast<size_t>(winners[0])];
    for (int i = 0; i < list->GetNumItems(); ++i)
    {
        const XJDataResultInfo* info = (*list)[i];
        if (info && info->m_sOrigName == text)
        {
            *count = 1;
            return info;
        }
    }
    return nullptr;
}

const XJDataResultSectionInfo* FindSectionByID(const XJDatabaseMetaData* meta, int id)
{
    for (int i = 0; meta && i < meta->m_apResultSectionInfo.GetNumItems(); ++i)
    {
        const XJDataResultSectionInfo* section = meta->m_apResultSectionInfo[i];
        if (section && section->GetID() == id)
            return section;
    }
    return nullptr;
}

// One enclosing pair of double quotes goes.
XJString Unquoted(const XJString& text)
{
    const int n = text.GetLength();
    if (n >= 2 && (~text)[0] == '"' && (~text)[n - 1] == '"')
        return text.Mid(1, n - 2);
    return text;
}
} // namespace NGPropValResultIDImpl

bool NGPropValResultID::IsEqual(const NGPropVal* other) const
{
    if (!other || other->GetKind() != NGPropInfo::kResultID)
        return false;
    const NGPropValResultID* o = static_cast<const NGPropValResultID*>(other);
    const bool textsEqual = (o->m_text.IsNull() && m_text.IsNull()) ||
                            (!o->m_text.IsNull() && !m_text.IsNull() && o->m_text == m_text);
    return o->m_resultID == m_resultID && o->m_iDatabaseID == m_iDatabaseID && textsEqual;
}

XJString NGPropValResultID::GetText() const
{
    using namespace NGPropValResultIDImpl;
    if (!m_text.IsBlank())
        return m_text;
    const XJDatabase* database = FindDatabase(m_iDatabaseID);
    if (!database)
        return XJString("\"DB not found!\"");
    const XJDatabaseMetaData* meta = database->GetMetaData();
    const NGPropInfoResultID* info = static_cast<const NGPropInfoResultID*>(m_pInfo);
    XJString name("None");
    if (m_resultID.resultID != -1)
    {
        name = "ERROR!";
        const XJDataResultInfoINPArray* list =
            NGGetResultInfoList(meta, info ? info->m_iResultKind : -1);
        for (int i = 0; list && i < list->GetNumItems(); ++i)
            if ((*list)[i] && (*list)[i]->GetID() == m_resultID.resultID)
            {
                name = (*list)[i]->GetName();
                break;
            }
    }
    XJString text = XJString("\"") + name + "\"";
    if (m_resultID.secondID != -1)
    {
        const XJDataResultSectionInfo* section = FindSectionByID(meta, m_resultID.secondID);
        if (section)
            text += XJString(" \"") + section->GetName() + "\"";
    }
    return text;
}

bool NGPropValResultID::SetFromText(const XJString& text, int* status)
{
    if (!m_bTemporary)
    {
        SetStatus(status, kGeneralError);
        return false;
    }
    m_text = ~text;
    m_resultID.SetUndefined();
    m_iDatabaseID = -1;
    SetStatus(status, 0);
    return true;
}

bool NGPropValResultID::SetResultID(const XJResultID& id, int databaseID)
{
    m_resultID = id;
    m_iDatabaseID = databaseID;
    return true;
}

bool NGPropValResultID::CopyFrom(const NGPropVal* other, int* status)
{
    using namespace NGPropValResultIDImpl;
    if (!other || other->GetKind() != NGPropInfo::kResultID)
        return false;
    const NGPropValResultID* o = static_cast<const NGPropValResultID*>(other);
    if (o->m_iDatabaseID != -1)
    {
        const bool same = o->m_resultID == m_resultID && o->m_iDatabaseID == m_iDatabaseID;
        m_resultID = o->m_resultID;
        m_iDatabaseID = o->m_iDatabaseID;
        SetStatus(status, same ? kUnchanged : 0);
        return true;
    }
    XJDatabase* database = FindDatabase(m_iDatabaseID);
    if (!database)
        return false;
    const XJDatabaseMetaData* meta = database->GetMetaData();
    // The result name is the first token up to a blank outside double
    // quotes; the section name is the rest.
    const XJString typed(~o->m_text);
    const char* p = ~typed;
    while (NGPropValText::IsSpace(*p))
        ++p;
    const char* start = p;
    bool quoted = false;
    while (*p && (quoted || *p != ' '))
    {
        if (*p == '"')
            quoted = !quoted;
        ++p;
    }
    XJString resultName;
    resultName.Set(start, static_cast<int>(p - start));
    resultName.RemoveChar('"');
    XJString sectionName(p);
    sectionName.Trim(true);
    sectionName = Unquoted(sectionName);
    // A name that resolves to nothing is refused and leaves the value as it
    // was: the object keeps the result the engine still shows.
    const auto take = [this, status](int resultID, int sectionID)
    {
        m_text = XJString();
        m_resultID.Set(resultID, sectionID);
        SetStatus(status, 0);
        return true;
    };

    const NGPropInfoResultID* info = static_cast<const NGPropInfoResultID*>(m_pInfo);
    const int kind = info ? info->m_iResultKind : -1;
    int count = 0;
    const XJDataResultInfo* result = FindResult(meta, kind, resultName, &count);
    if (!result)
    {
        if (resultName.CompareNoCase("none") == 0)
            return take(-1, -1);
        SetStatus(status, count > 1 ? kAmbiguous : kIllegal);
        return false;
    }
    const XJIntArray& sections = result->m_aiResultSectionIDs;
    if (sectionName.IsBlank())
        return take(result->GetID(), sections.GetNumItems() > 0 ? sections[0] : -1);
    if (!info || !info->m_bWithSection)
    {
        SetStatus(status, kIllegal);
        return false;
    }
    const XJDataResultSectionInfoINPArray& all = meta->m_apResultSectionInfo;
    const std::vector<int> winners = MatchByPosition(
        all.GetNumItems(),
        [&](int i) -> const XJString& {
            static const XJString kNone;
            return all[i] ? all[i]->GetName() : kNone;
        },
        sectionName);
    if (winners.empty())
    {
        SetStatus(status, kIllegal);
        return false;
    }
    if (winners.size() > 1)
    {
        SetStatus(status, kAmbiguous);
        return false;
    }
    const int sectionID = all[winners[0]]->GetID();
    if (sections.Find(sectionID) < 0)
    {
        SetStatus(status, kIllegal);
        return false;
    }
    return take(result->GetID(), sectionID);
}

XJString NGPropValResultID::GetSaveText() const
{
    return XJString::Format("%d %d %d %d", m_iDatabaseID, m_iMappingFilter, m_resultID.resultID,
                            m_resultID.secondID);
}

bool NGPropValResultID::SetFromSaveText(const XJString& text)
{
    const std::vector<XJString> words = NGPropValText::SplitWords(text);
    const int defaults[4] = {-1, 0, -1, -1};
    int v[4];
    for (size_t i = 0; i < 4; ++i)
        if (i >= words.size() || !NGPropValText::ReadInt(~words[i], &v[i]))
            v[i] = defaults[i];
    m_iDatabaseID = v[0];
    m_iMappingFilter = v[1];
    m_resultID.Set(v[2], v[3]);
    return true;
}
