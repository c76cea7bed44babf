#include "NGDatabase.h"

#include "NGGlobals.h"

#include "XJODataInterface.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"

#include <QString>
#include <QTranslator>

#include <cstring>
#include <string>

namespace ng_database
{

bool g_bCaching = false;

XJString TranslateText(const QTranslator* translator, const std::string& text)
{
    const QString found = translator->translate("Template_Translations", text.c_str(), nullptr);
    return XJString(found.toUtf8().constData());
}

void TranslateList(XJDataResultInfoINPArray& list)
{
    const int n = list.GetNumItems();
    if (n < 2)
        return;
    XJStringArray names;
    for (int i = 0; i < n; ++i)
    {
        XJDataResultInfo* info = list[i];
        names.Add(info ? info->m_sName : XJString());
        if (info)
            info->m_sOrigName = info->m_sName;
    }
    NGTranslateResultNames(names);
    for (int i = 0; i < n; ++i)
        if (list[i])
            list[i]->m_sName = names[i];
}

std::string Lower(const char* text)
{
    std::string out(text ? text : "");
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

} // namespace ng_database

NGDatabase::NGDatabase()
{
    SetClassName("NGDatabase");
    SetUseCache(ng_database::g_bCaching);
}

NGDatabase::~NGDatabase() = default;

bool NGDatabase::GetCachingEnabled()
{
    return ng_database::g_bCaching;
}

void NGDatabase::SetCachingEnabled(bool on)
{
    ng_database::g_bCaching = on;
}

bool NGDatabase::Open(XJProgress* progress)
{
    if (!XJCachingDatabase::Open(progress))
        return false;
    if (XJDatabaseMetaData* meta = GetMetaData())
    {
        ng_database::TranslateList(meta->m_apScalarInfo);
        ng_database::TranslateList(meta->m_apVectorInfo);
        ng_database::TranslateList(meta->m_apDisplacementInfo);
    }
    return true;
}

bool NGDatabase::AddSecondaryFiles(const XJStringArray& files)
{
    XJDataInterface* dataInterface = GetInterface();
    if (!dataInterface)
        return false;
    if (!dataInterface->OpenWithFileType(files, dataInterface->GetKindID(), nullptr))
        return false;
    m_asSecondaryFiles = files;
    return true;
}

void NGTranslateResultNames(XJStringArray& names)
{
    NGTranslateResultNames(names, NGGetResultTranslator());
}

void NGTranslateResultNames(XJStringArray& names, const QTranslator* translator)
{
    if (!translator)
        return;
    for (int i = 0; i < names.GetNumItems(); ++i)
    {
        std::string work = ~names[i];
        std::string suffix;
        const size_t blank = work.find(" [");
        if (blank != std::string::npos)
        {
            const size_t open = work.find('[');
            const size_t close = work.find(']', open + 1);
            suffix = work.substr(open + 1,
                                 close == std::string::npos ? std::string::npos : close - open - 1);
            work.erase(blank);
            const XJString translated = ng_database::TranslateText(translator, suffix);
            if (!translated.IsBlank())
                suffix = ~translated;
        }
        std::string head = work;
        std::string middle;
        std::string tail;
        const size_t first = work.find('@');
        if (first != std::string::npos)
        {
            head = work.substr(0, first);
            const size_t second = work.find('@', first + 1);
            middle = work.substr(first + 1, second == std::string::npos ? std::string::npos
                                                                        : second - first - 1);
            if (second != std::string::npos)
                tail = work.substr(second + 1);
        }
        const XJString headText = ng_database::TranslateText(translator, head);
        const XJString tailText = ng_database::TranslateText(translator, tail);
        XJString result = headText.IsBlank() ? XJString(head.c_str()) : headText;
        result += middle.c_str();
        result += tailText.IsBlank() ? XJString(tail.c_str()) : tailText;
        if (result.IsBlank())
            continue;
        if (!XJString(suffix.c_str()).IsBlank())
            result += XJString::Format(" [%s]", suffix.c_str());
        names[i] = result;
    }
}

int NGFindResultByPartialName(const XJDataResultInfoINPArray& list, const XJString& text,
                              int* count, XJIntArray* indices, const XJIntArray* candidates)
{
    const std::string search = ng_database::Lower(~text);
    const size_t length = search.size();
    int matches = 0;
    int best = -1;
    size_t bestPosition = std::string::npos;
    bool exact = false;
    if (indices)
        indices->Remove(0, indices->GetNumItems());
    const int n = candidates ? candidates->GetNumItems() : list.GetNumItems();
    for (int k = 0; k < n && length > 0; ++k)
    {
        const int i = candidates ? (*candidates)[k] : k;
        if (i < 0 || i >= list.GetNumItems() || !list[i])
            continue;
        // After a match only later entries of the candidate list count.
        if (candidates && best >= 0 && i <= best)
            continue;
        const std::string name = ng_database::Lower(~list[i]->m_sName);
        const size_t position = name.find(search);
        if (position == std::string::npos || (best >= 0 && position > bestPosition))
            continue;
        if (best < 0 || position < bestPosition)
        {
            bestPosition = position;
            best = i;
            matches = 1;
            if (indices)
            {
                indices->Remove(0, indices->GetNumItems());
                indices->Add(i);
            }
            exact = position == 0 && name.size() == length;
            continue;
        }
        if (exact && name.size() != length)
            continue;
        ++matches;
        if (indices)
            indices->Add(i);
    }
    if (count)
        *count = matches;
    return best;
}

int NGFindResultsByName(const XJDataResultInfoINPArray& list, const XJString& text, bool partial,
                        XJIntArray& indices, const XJIntArray* candidates)
{
    indices.Remove(0, indices.GetNumItems());
    if (partial)
    {
        NGFindResultByPartialName(list, text, nullptr, &indices, candidates);
        return indices.GetNumItems() > 0 ? indices[0] : -1;
    }
    const int n = list.GetNumItems();
    int from = 0;
    if (candidates)
    {
        int found = -1;
        for (int k = 0; k < candidates->GetNumItems() && found < 0; ++k)
        {
            const int i = (*candidates)[k];
            if (i >= 0 && i < n && list[i] && list[i]->m_sName == text)
                found = i;
        }
        if (found < 0)
            return -1;
        indices.Add(found);
        from = found + 1;
    }
    for (int i = from; i < n; ++i)
        if (list[i] && list[i]->m_sName == text)
            indices.Add(i);
    return indices.GetNumItems() > 0 ? indices[0] : -1;
}
