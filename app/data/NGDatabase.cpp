/*
 * Carries what the user added to a database through the engine's open, metadata update and reload,
 * and finds results by name. KeepUserSets copies the user's sets before the base class call;
 * UpdateMetaData then puts their entries and names back, while Reload builds the sets anew from
 * items found in the model as it is now. Result names are translated after the metadata is read,
 * with the untranslated name left in m_sOrigName. The name searches compare the display names, so
 * they follow the translation.
 */
#include "NGDatabase.h"

#include "NGGlobals.h"
#include "NGSetEntries.h"
#include "NGStoredItems.h"

#include "XJODataFEMGeometry.h"
#include "XJODataInterface.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataSets.h"

#include <QString>
#include <QTranslator>

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace ng_database
{

// Shared by all databases. The constructor hands it to SetUseCache, so changing it here reaches
// only databases made afterwards.
bool g_bCaching = false;

// A text without a translation comes back blank, and the callers then keep the original. The
// translator is used unchecked, so a caller must have ruled out null.
XJString TranslateText(const QTranslator* translator, const std::string& text)
{
    const QString found = translator->translate("Template_Translations", text.c_str(), nullptr);
    return XJString(found.toUtf8().constData());
}

// Names are gathered, translated together and written back by index. The untranslated name goes to
// m_sOrigName first. A list of fewer than two entries is left entirely as it is, m_sOrigName
// included.
void TranslateList(XJDataResultInfoINPArray& list)
{
    const int n = list.GetNumItems();
    if (n < 2)
        return;
    XJStringArray names;
    for (int i = 0; i < n; ++i)
    {
        XJDataResultInfo* info = list[i];
        // A null entry still adds a blank name, so that names[i] and list[i] stay in step when the
        // results are written back.
        names.Add(info ? info->m_sName : XJString());
        if (info)
            info->m_sOrigName = info->m_sName;
    }
    NGTranslateResultNames(names);
    for (int i = 0; i < n; ++i)
        if (list[i])
            list[i]->m_sName = names[i];
}

// One user set copied by value, so that it outlives the XJDataSet and the metadata entry it came
// from. Reload writes the newly given id back into id.
struct KeptSet
{
    int id = -1;
    int type = 0;
    int tag = 0;
    XJString name;
    // The set's name in the file, empty for a set of the user's own.
    XJString fileName;
    XJString description;
    // Each item with the ids that find it again in the model read anew.
    std::vector<NGStoredItem> items;
};

// Must run before the base class reads anything again, since items and names are taken from the
// model and metadata as they stand now. Without a set manager the list is empty; without metadata
// the names stay blank.
std::vector<KeptSet> KeepUserSets(const XJDatabase& database)
{
    std::vector<KeptSet> kept;
    const XJDataSetManager* sets = database.GetSetManager();
    const XJDatabaseMetaData* meta = database.GetMetaData();
    const NGStoredItemFinder finder(&database);
    for (int s = 0; sets && s < sets->GetNumSets(); ++s)
    {
        const XJDataSet* set = sets->GetSet(s);
        // The modified bit alone is tested. It covers sets the user made as well, because
        // NGMarkSetUserMade sets both bits.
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
        // The file's name for a set can differ from the one the user gave it. Reload needs the
        // file's name to recognise the set should its id have moved.
        if (!(k.tag & kNGSetUserMade))
            k.fileName = NGSetFileName(&database, k.id);
        k.items.resize(static_cast<size_t>(set->GetNumItems()));
        for (int i = 0; i < set->GetNumItems(); ++i)
        {
            const XJPartItem item = set->GetItemCopy(i);
            NGStoredItem& stored = k.items[static_cast<size_t>(i)];
            // An item of a part not loaded keeps its place alone.
            if (!finder.Keep(item, k.type, &stored))
            {
                stored.type = k.type;
                stored.part = item;
                stored.index = item.itemIndex;
                stored.subIndex = item.itemSubIndex;
            }
        }
        kept.push_back(std::move(k));
    }
    return kept;
}

// A set-info entry for a set the file does not list, appended; null when
// memory ran out.
XJDataSetInfo* ListSet(XJDatabaseMetaData& meta, const KeptSet& kept, int id)
{
    // Owned here until Add accepts it: a refused entry is freed on return, and after release()
    // nothing here frees it any more.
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

void TranslateResultNames(XJDatabaseMetaData* meta)
{
    if (!meta)
        return;
    TranslateList(meta->m_apScalarInfo);
    TranslateList(meta->m_apVectorInfo);
    TranslateList(meta->m_apDisplacementInfo);
}

// Folds A to Z only, byte by byte. Other bytes, those of UTF-8 letters included, pass unchanged,
// so the length stays the same and accented capitals still differ from their small forms. Null
// gives an empty string.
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
        // The interface's own kind id goes with the files, just as in AddSecondaryFiles, so both
        // routes open them alike.
        const bool added = dataInterface->OpenWithFileType(m_asSecondaryFiles,
                                                           dataInterface->GetKindID(), progress);
        if (!added)
        {
            // Clearing the error lets the open go on with the main file, and emptying the list
            // keeps later opens from trying again. The list goes as a whole: if the call fails
            // over one file of two, both leave it.
            dataInterface->ClearError();
            m_asSecondaryFiles.Free();
        }
        // The file's metadata alone: what the user made is the reload's
        // to keep.
        if (!XJDatabase::UpdateMetaData(0))
            return false;
        // A reload asks whether these files changed too.
        if (!NoteFileStamps())
            return false;
    }
    // Comes after the metadata read for the secondary files, so that results they bring are
    // translated too.
    ng_database::TranslateResultNames(GetMetaData());
    // The file's own part and set names, before any name given is handed
    // on to the metadata.
    NGNoteFileNames(*this);
    return true;
}

bool NGDatabase::UpdateMetaData(int option)
{
    using namespace ng_database;
    // Copied first, because the entries read by the base call need not carry the names the user
    // gave.
    const std::vector<KeptSet> kept = KeepUserSets(*this);
    if (!XJCachingDatabase::UpdateMetaData(option))
        return false;
    TranslateResultNames(GetMetaData());
    // Has to stay ahead of the loop below, which writes the user's names over the entries; the
    // names noted must be the file's.
    NGNoteFileNames(*this);
    XJDatabaseMetaData* meta = GetMetaData();
    for (const KeptSet& k : kept)
    {
        XJDataSetInfo* info = meta->m_apSetInfo.FindByID(k.id);
        // A set no longer listed is appended under its old id with its kept description. One still
        // listed gets only its name back.
        if (!info && !(info = ListSet(*meta, k, k.id)))
            return SetAllocError(XJ_ERROR_LOCATION("NGDatabase::UpdateMetaData()"));
        info->m_sName = k.name;
    }
    return true;
}

// The order matters: the user's sets are copied from the old model, the base class reloads, the
// manager's sets are removed, and the kept sets are then placed, filled and added one at a time.
// Placing a set looks at the ids in use, so each one must be registered before the next is placed.
bool NGDatabase::Reload(XJProgress* progress)
{
    using namespace ng_database;
    // Emptied before anything can fail, so that a failed reload does not go on showing the changes
    // of an earlier one.
    m_reloadedSets.clear();
    std::vector<KeptSet> kept = KeepUserSets(*this);
    if (!XJCachingDatabase::Reload(progress))
        return false;
    XJDataSetManager* sets = GetSetManager();
    XJDatabaseMetaData* meta = GetMetaData();
    // The file's sets are read again when something shows them.
    sets->RemoveSetsFrom(0);
    // Sets without items can be placed without a model, so a state is read only if some kept set
    // has items.
    bool needed = false;
    for (const KeptSet& k : kept)
        needed = needed || !k.items.empty();
    XJDataFEMGeometryPArray loaded;
    GetLoadedGeometries(loaded, nullptr, nullptr);
    if (needed && loaded.GetNumItems() == 0)
    {
        // No state stayed: one is read to find the items in.
        if (!AddFirstState())
            ClearError();
    }
    // Made only after a state had its chance to load, since HasModel and FindItem depend on the
    // model being there.
    const NGStoredItemFinder finder(this);
    for (size_t n = 0; n < kept.size(); ++n)
    {
        KeptSet& k = kept[n];
        const int oldID = k.id;
        NGReloadedSet change;
        change.oldID = oldID;
        change.newID = oldID;
        change.name = k.name;
        // Placed as a workspace open places it: a set of the file the user
        // changed is the file's set of its name wherever the file now lists
        // it; a set of the user's own (or one the file no longer lists)
        // whose id the file now gives one of its sets moves to a free id.
        const NGSetPlace place = NGPlaceStoredSet(*this, oldID, k.fileName,
                                                  [&](int id)
                                                  {
                                                      // As k.id is updated at the end of each round, this
                                                      // covers the new ids of sets already placed as well
                                                      // as the old ids of those still waiting.
                                                      for (size_t j = 0; j < kept.size(); ++j)
                                                          if (j != n && kept[j].id == id)
                                                              return true;
                                                      return false;
                                                  });
        change.newID = place.id;
        // Null when the file does not list the set. That decides both the user-made mark and the
        // new metadata entry further down.
        XJDataSetInfo* listed = place.fileSet ? meta->m_apSetInfo.FindByID(place.id) : nullptr;
        std::unique_ptr<XJDataSet> set(new (std::nothrow) XJDataSet);
        if (!set)
            return SetAllocError(XJ_ERROR_LOCATION("NGDatabase::Reload()"));
        set->SetID(change.newID);
        set->SetType(k.type);
        set->SetTag(k.tag);
        // A set that came from the file but is no longer listed becomes the user's own here, so
        // the next KeepUserSets does not ask for its file name.
        if (!listed)
            NGMarkSetUserMade(*set);
        // Tells a set that lost everything from one that was empty before: 3 stored items with
        // found at 0 set emptied, while 0 stored items do not.
        int found = 0;
        for (const NGStoredItem& item : k.items)
        {
            XJPartItem again;
            // With no model to search, items are taken over by their stored ids and indices and
            // all count as found. With a model, an item that is not found is left out of the set.
            if (!finder.HasModel())
                again = XJPartItem(item.part.modelID, item.part.stateID, item.part.geometryID,
                                   item.part.partID, item.index, item.subIndex);
            else if (!finder.FindItem(item, &again, change.went))
                continue;
            set->Add(again);
            ++found;
        }
        change.byIndex = change.went.GetNumFoundByIndex();
        // A set none of whose items is left stays, empty, as a workspace
        // open keeps it: its name and settings are the user's.
        change.emptied = !k.items.empty() && found == 0;
        if (!listed && !(listed = ListSet(*meta, k, change.newID)))
            return SetAllocError(XJ_ERROR_LOCATION("NGDatabase::Reload()"));
        listed->m_sName = k.name;
        // Until release() the unique_ptr frees the set on every early return; once AddSet has
        // accepted it, it must not be freed here.
        if (sets->AddSet(set.get()) < 0)
            return SetAllocError(XJ_ERROR_LOCATION("NGDatabase::Reload()"));
        set.release();
        k.id = change.newID;
        // A set that came through unchanged is not reported. Items found by index alone matter
        // only if the data was read again, as an index could then mean another item.
        if (!change.went.IsEmpty() || change.newID != oldID ||
            (change.byIndex > 0 && WasReadAgainAtReload()))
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
    // Replaces the earlier list and does not extend it: the next Open hands over only the files of
    // the last successful call.
    m_asSecondaryFiles = files;
    return true;
}

void NGTranslateResultNames(XJStringArray& names)
{
    NGTranslateResultNames(names, NGGetResultTranslator());
}

// A name is read as head@middle@tail [suffix]. Head, tail and suffix are translated separately,
// the middle is copied, and the @ marks are dropped. Where no translation is found, "Stress@XX@
// Max [MPa]" splits into "Stress", "XX", " Max" and "MPa" and becomes "StressXX Max [MPa]".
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
            // Without a closing bracket the suffix runs to the end of the name.
            suffix = work.substr(open + 1,
                                 close == std::string::npos ? std::string::npos : close - open - 1);
            // Cut off before the search for @, so that an @ inside the brackets is not taken for a
            // mark.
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
            // With a single @ everything after it is middle and stays untranslated: "Layer@3"
            // gives the head "Layer", the middle "3" and an empty tail.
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
        // A name left with no head, middle or tail text keeps its original form, suffix included,
        // instead of turning blank.
        if (result.IsBlank())
            continue;
        if (!XJString(suffix.c_str()).IsBlank())
            result += XJString::Format(" [%s]", suffix.c_str());
        names[i] = result;
    }
}

// Searching "str" in "Plastic Strain", "Stress", "Strain XX" first takes entry 0 at position 8.
// Entry 1 at position 0 then replaces it and restarts the count, and entry 2 joins at the same
// position. The result is 1, with count 2 and indices 1 and 2.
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
    // An empty text would be found at position 0 of each name; the length test makes it match
    // nothing, giving -1 and a count of 0.
    for (int k = 0; k < n && length > 0; ++k)
    {
        const int i = candidates ? (*candidates)[k] : k;
        // Candidate indices outside the list and null entries are passed over, so a candidate list
        // need not be checked beforehand.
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
            // Once the best entry is a whole-name match, longer names at the same position are
            // left out: "stress" against "Stress" followed by "Stress XX" counts 1.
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
        // The partial search restarts indices with each better match, so indices[0] is the entry
        // it returns.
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
        // Candidates fix only the first match; after it the whole list is searched. For names A,
        // B, A, A and the single candidate 2, indices become 2 and 3, and 2 is returned.
        from = found + 1;
    }
    for (int i = from; i < n; ++i)
        if (list[i] && list[i]->m_sName == text)
            indices.Add(i);
    return indices.GetNumItems() > 0 ? indices[0] : -1;
}
