#include "NGDatabase.h"

#include "NGGlobals.h"
#include "NGSetEntries.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataInterface.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataSets.h"
#include "XJODisplayGeometry.h"

#include <QString>
#include <QTranslator>

#include <cstring>
#include <memory>
#include <new>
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

// One item of a set the user made or changed: where it was, and the node
// or element id that finds it again (-1 when its part lists no ids or was
// not loaded: then the index is all there is).
struct KeptItem
{
    XJPartItem item;
    int id = -1;
};

struct KeptSet
{
    int id = -1;
    int type = 0;
    int tag = 0;
    XJString name;
    XJString description;
    std::vector<KeptItem> items;
};

const XJIntArray* ItemIDs(const XJDataFEMPart& part, int type)
{
    if (type == XJDataSet::kNodeSet)
    {
        const XJNodes* nodes = part.GetNodes();
        return nodes ? nodes->GetIDArray() : nullptr;
    }
    const XJDataFEMElements* elements = part.GetElements();
    return elements ? elements->GetElementIDArray() : nullptr;
}

int NumItems(const XJDataFEMPart& part, int type)
{
    return type == XJDataSet::kNodeSet ? part.GetNumNodes() : part.GetNumElements();
}

std::vector<KeptSet> KeepUserSets(const XJDatabase& database)
{
    std::vector<KeptSet> kept;
    const XJDataSetManager* sets = database.GetSetManager();
    const XJDatabaseMetaData* meta = database.GetMetaData();
    XJDataFEMGeometryPArray loaded;
    database.GetLoadedGeometries(loaded, nullptr, nullptr);
    for (int s = 0; sets && s < sets->GetNumSets(); ++s)
    {
        const XJDataSet* set = sets->GetSet(s);
        if (!set || !NGIsSetUserModified(*set))
            continue;
        KeptSet k;
        k.id = set->GetID();
        k.type = set->GetType();
        k.tag = set->GetTag();
        if (const XJDataSetInfo* info = meta ? meta->m_apSetInfo.FindByID(k.id) : nullptr)
        {
            k.name = info->m_sName;
            k.description = info->m_sDescription;
        }
        k.items.resize(static_cast<size_t>(set->GetNumItems()));
        for (int i = 0; i < set->GetNumItems(); ++i)
        {
            KeptItem& item = k.items[static_cast<size_t>(i)];
            item.item = set->GetItemCopy(i);
            const XJDataFEMGeometry* geometry = loaded.FindByID(item.item.geometryID);
            const XJDataFEMPart* part = geometry ? geometry->FindPart(item.item.partID) : nullptr;
            const XJIntArray* ids = part ? ItemIDs(*part, k.type) : nullptr;
            if (ids && item.item.itemIndex >= 0 && item.item.itemIndex < ids->GetNumItems())
                item.id = (*ids)[item.item.itemIndex];
        }
        kept.push_back(std::move(k));
    }
    return kept;
}

// The item in the model as loaded now: in the geometry of its id first,
// else in any other one that holds its part; false when none has it.
bool FindAgain(const XJDataFEMGeometryPArray& loaded, int type, const KeptItem& kept,
               XJPartItem& out)
{
    for (int pass = 0; pass < 2; ++pass)
        for (int g = 0; g < loaded.GetNumItems(); ++g)
        {
            const XJDataFEMGeometry* geometry = loaded[g];
            if (!geometry || (geometry->GetID() == kept.item.geometryID) != (pass == 0))
                continue;
            const XJDataFEMPart* part = geometry->FindPart(kept.item.partID);
            if (!part)
                continue;
            const XJIntArray* ids = ItemIDs(*part, type);
            int index = -1;
            if (kept.id >= 0 && ids)
                index = ids->Find(kept.id);
            else if (kept.id < 0 && kept.item.itemIndex < NumItems(*part, type))
                index = kept.item.itemIndex;
            if (index < 0)
                continue;
            out = kept.item;
            out.geometryID = geometry->GetID();
            out.itemIndex = index;
            return true;
        }
    return false;
}

// A set-info entry for a set the file does not list, appended; null when
// memory ran out.
XJDataSetInfo* ListSet(XJDatabaseMetaData& meta, const KeptSet& kept, int id)
{
    std::unique_ptr<XJDataSetInfo> info(new (std::nothrow) XJDataSetInfo);
    if (!info)
        return nullptr;
    info->m_iID = id;
    info->m_type = kept.type;
    info->m_iNumItems = -1;
    info->m_sName = kept.name;
    info->m_sDescription = kept.description;
    if (meta.m_apSetInfo.Add(info.get()) < 0)
        return nullptr;
    return info.release();
}

bool IDTaken(const XJDatabase& database, const std::vector<KeptSet>& kept, int id)
{
    const XJDatabaseMetaData* meta = database.GetMetaData();
    if ((meta && meta->m_apSetInfo.FindByID(id)) || database.GetSetManager()->GetSetByID(id))
        return true;
    for (const KeptSet& k : kept)
        if (k.id == id)
            return true;
    return false;
}

void TranslateResultNames(XJDatabaseMetaData* meta)
{
    if (!meta)
        return;
    TranslateList(meta->m_apScalarInfo);
    TranslateList(meta->m_apVectorInfo);
    TranslateList(meta->m_apDisplacementInfo);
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
    // Files the user added belong to the database: opened again, their
    // states and results are there as before. Files that went are let go,
    // so that the database still opens on its own file.
    XJDataInterface* dataInterface = GetInterface();
    if (dataInterface && m_asSecondaryFiles.GetNumItems() > 0)
    {
        const bool added = dataInterface->OpenWithFileType(m_asSecondaryFiles,
                                                           dataInterface->GetKindID(), progress);
        if (!added)
        {
            dataInterface->ClearError();
            m_asSecondaryFiles.Free();
        }
        // The file's metadata alone: what the user made is the reload's
        // to keep.
        if (!XJDatabase::UpdateMetaData(0))
            return false;
        // A reload asks whether these files changed too.
        NoteFileStamps();
    }
    ng_database::TranslateResultNames(GetMetaData());
    return true;
}

bool NGDatabase::UpdateMetaData(int option)
{
    using namespace ng_database;
    const std::vector<KeptSet> kept = KeepUserSets(*this);
    if (!XJCachingDatabase::UpdateMetaData(option))
        return false;
    TranslateResultNames(GetMetaData());
    XJDatabaseMetaData* meta = GetMetaData();
    for (const KeptSet& k : kept)
    {
        XJDataSetInfo* info = meta->m_apSetInfo.FindByID(k.id);
        if (!info && !(info = ListSet(*meta, k, k.id)))
            return SetAllocError(XJ_ERROR_LOCATION("NGDatabase::UpdateMetaData()"));
        info->m_sName = k.name;
    }
    return true;
}

bool NGDatabase::Reload(XJProgress* progress)
{
    using namespace ng_database;
    m_reloadedSets.clear();
    std::vector<KeptSet> kept = KeepUserSets(*this);
    if (!XJCachingDatabase::Reload(progress))
        return false;
    XJDataSetManager* sets = GetSetManager();
    XJDatabaseMetaData* meta = GetMetaData();
    // The file's sets are read again when something shows them.
    sets->RemoveSetsFrom(0);
    XJDataFEMGeometryPArray loaded;
    GetLoadedGeometries(loaded, nullptr, nullptr);
    bool needed = false;
    for (const KeptSet& k : kept)
        needed = needed || !k.items.empty();
    if (needed && loaded.GetNumItems() == 0)
    {
        // No state stayed: one is read to find the items in.
        if (!AddFirstState())
            ClearError();
        GetLoadedGeometries(loaded, nullptr, nullptr);
    }
    for (size_t n = 0; n < kept.size(); ++n)
    {
        KeptSet& k = kept[n];
        const int oldID = k.id;
        XJDataSetInfo* listed = meta->m_apSetInfo.FindByID(oldID);
        NGReloadedSet change;
        change.oldID = oldID;
        change.newID = oldID;
        change.name = k.name;
        // A set of the user's own whose id the file now gives one of its
        // sets moves to a free id; a changed set the file no longer lists
        // stays as the user's own.
        const bool made = (k.tag & kNGSetUserMade) != 0;
        if (made && listed)
        {
            k.id = -1;
            int id = 0;
            while (IDTaken(*this, kept, id))
                ++id;
            change.newID = id;
            listed = nullptr;
        }
        std::unique_ptr<XJDataSet> set(new (std::nothrow) XJDataSet);
        if (!set)
            return SetAllocError(XJ_ERROR_LOCATION("NGDatabase::Reload()"));
        set->SetID(change.newID);
        set->SetType(k.type);
        set->SetTag(k.tag);
        if (!listed)
            NGMarkSetUserMade(*set);
        int found = 0;
        for (const KeptItem& item : k.items)
        {
            XJPartItem again;
            if (loaded.GetNumItems() == 0)
                again = item.item;
            else if (!FindAgain(loaded, k.type, item, again))
                continue;
            set->Add(again);
            ++found;
        }
        change.lost = static_cast<int>(k.items.size()) - found;
        if (!k.items.empty() && found == 0)
        {
            change.newID = -1;
            m_reloadedSets.push_back(change);
            continue;
        }
        if (!listed && !(listed = ListSet(*meta, k, change.newID)))
            return SetAllocError(XJ_ERROR_LOCATION("NGDatabase::Reload()"));
        listed->m_sName = k.name;
        if (sets->AddSet(set.get()) < 0)
            return SetAllocError(XJ_ERROR_LOCATION("NGDatabase::Reload()"));
        set.release();
        k.id = change.newID;
        if (change.lost > 0 || change.newID != oldID)
            m_reloadedSets.push_back(change);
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
