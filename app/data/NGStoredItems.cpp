/*
 * Matches stored references to parts, nodes, elements and sets against the model or metadata as it
 * stands now, and words what was not found. Names are compared with those NGNoteFileNames saved in
 * one table shared by all databases; where that table has no entry, the metadata's current name is
 * used. A finder settles the part first, then looks for the item's id in it, then in the other
 * parts, building its id indices as they are first needed. The two free lookups apply the same
 * id-then-name order to metadata alone. Misses gather in NGWhatWent, which NGWhatWentWarning turns
 * into one sentence.
 */
#include "NGStoredItems.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOFrame.h"
#include "XJOPart.h"

#include <algorithm>
#include <map>
#include <utility>

namespace ng_stored_items
{

// A long list of ids reads as its first ones and a count.
const size_t kNamesShown = 10;

// Only kNode selects the node array; kElement and kElementNode both get the element ids, since an
// element node is stored as its element plus a sub-index. Null means the part offers no ids, and
// callers must then work by index.
const XJIntArray* ItemIDs(const XJDataFEMPart& part, int type)
{
    if (type == NGStoredItem::kNode)
    {
        const XJNodes* nodes = part.GetNodes();
        return nodes ? nodes->GetIDArray() : nullptr;
    }
    const XJDataFEMElements* elements = part.GetElements();
    return elements ? elements->GetElementIDArray() : nullptr;
}

// Must choose between nodes and elements exactly as ItemIDs does, because IndexOf and Keep use the
// two together as bounds for the same array.
int ItemCount(const XJDataFEMPart& part, int type)
{
    return type == NGStoredItem::kNode ? part.GetNumNodes() : part.GetNumElements();
}

// The file names noted for one metadata: per geometry entry (as the
// metadata lists them) its geometry ids and its parts' names, and the sets'.
struct FileNames
{
    XJString firstFile;
    // A vector rather than a map, since an entry may serve several geometry ids or, with an empty
    // id list, all of them. The metadata's order is kept because the first matching entry wins.
    std::vector<std::pair<std::vector<int>, std::map<int, XJString>>> geometries;
    std::map<int, XJString> sets;
};

// Keyed by metadata address, without owning the metadata. A std::map keeps its elements in place,
// so the pointer NoteOf hands out survives the insertion of other notes, but not the erasure of
// its own.
std::map<const XJDatabaseMetaData*, FileNames>& Noted()
{
    static std::map<const XJDatabaseMetaData*, FileNames> noted;
    return noted;
}

XJString FirstFile(const XJDatabase& database)
{
    const XJStringArray& files = database.GetFileNames();
    return files.GetNumItems() > 0 ? files[0] : XJString();
}

// The note of the database's metadata; null without one, or when it was
// taken of another database that had its address.
const FileNames* NoteOf(const XJDatabase* database)
{
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!meta)
        return nullptr;
    auto it = Noted().find(meta);
    if (it == Noted().end())
        return nullptr;
    // The address alone does not prove that the note belongs to this database, so the first file
    // name must agree too. A stale note is erased at once, and the callers fall back to the
    // metadata's names.
    if (it->second.firstFile != FirstFile(*database))
    {
        Noted().erase(it);
        return nullptr;
    }
    return &it->second;
}

// Looks in the note first, then in the metadata, so a part the note does not list still gets a
// name. An empty result means neither knows the part.
XJString PartFileName(const XJDatabaseMetaData* meta, const XJPartKey& key)
{
    if (!meta)
        return XJString();
    if (const FileNames* note = NoteOf(meta->GetDatabase()))
    {
        for (const auto& geometry : note->geometries)
        {
            const std::vector<int>& ids = geometry.first;
            // An entry with ids {2, 5} is skipped for geometry 3, while one without ids is
            // searched for every geometry. Finding the geometry but not the part does not end the
            // search; a later entry may list it.
            if (!ids.empty() && std::find(ids.begin(), ids.end(), key.geometryID) == ids.end())
                continue;
            auto part = geometry.second.find(key.partID);
            if (part != geometry.second.end())
                return part->second;
        }
    }
    const XJDataFEMPartInfo* info = meta->FindPartInfo(key);
    return info ? info->m_sName : XJString();
}

XJString SetFileName(const XJDatabaseMetaData* meta, int setID)
{
    if (!meta)
        return XJString();
    // The note is reached through the metadata's database, so metadata that belongs to no database
    // goes straight to its own name below.
    if (const FileNames* note = NoteOf(meta->GetDatabase()))
    {
        auto set = note->sets.find(setID);
        if (set != note->sets.end())
            return set->second;
    }
    const XJDataSetInfo* info = meta->m_apSetInfo.FindByID(setID);
    return info ? info->m_sName : XJString();
}

std::string Quoted(const XJString& name)
{
    return "\"" + std::string(~name) + "\"";
}

} // namespace ng_stored_items

// ---------------------------------------------------------------------------
// What went

void NGWhatWent::Append(const char* singular, const char* plural, const std::string& name)
{
    // Kinds are told apart by their singular word and stay in the order first met, which is the
    // order Describe prints. A name already listed is dropped, so an item lost through several
    // references is named and counted once.
    for (Kind& kind : m_kinds)
        if (kind.singular == singular)
        {
            if (std::find(kind.names.begin(), kind.names.end(), name) == kind.names.end())
                kind.names.push_back(name);
            return;
        }
    m_kinds.push_back({singular, plural, {name}});
}

void NGWhatWent::AddItem(const NGStoredItem& item)
{
    // An item kept without its id is named by its place, as the item
    // values write it.
    const std::string name = item.id >= 0
                                 ? std::to_string(item.id)
                                 : "#" + std::to_string(static_cast<long long>(item.index) + 1);
    if (item.type == NGStoredItem::kNode)
        Append("node", "nodes", name);
    else if (item.type == NGStoredItem::kElement || item.type == NGStoredItem::kElementNode)
        Append("element", "elements", name);
    else
        AddPart(item.part.partID, item.partName);
}

void NGWhatWent::AddPart(int partID, const XJString& name)
{
    Append("part", "parts",
           name.IsBlank() ? std::to_string(partID) : ng_stored_items::Quoted(name));
}

void NGWhatWent::AddSet(int setID, const XJString& name)
{
    Append("set", "sets", name.IsBlank() ? std::to_string(setID) : ng_stored_items::Quoted(name));
}

void NGWhatWent::AddText(const XJString& text)
{
    // The text becomes a kind of its own with one empty name. That empty name makes GetCount count
    // it as one, and tells Describe to print the text without a list behind it.
    if (!text.IsBlank())
        Append(~text, ~text, "");
}

void NGWhatWent::Add(NGFound found, const NGStoredItem& item)
{
    // An item found by index is not a loss: it only raises a counter, so IsEmpty stays true and no
    // warning text comes of it.
    if (found == NGFound::kByIndex)
        AddFoundByIndex();
    else if (found == NGFound::kPartGone && item.type != NGStoredItem::kPart && item.id < 0)
        // Without an id nothing but the part says what it was.
        AddPart(item.part.partID, item.partName);
    else if (!NGIsFound(found))
        AddItem(item);
}

bool NGWhatWent::IsEmpty() const
{
    // Looks at the named losses only; references found by index have to be asked for through
    // GetNumFoundByIndex.
    return m_kinds.empty();
}

int NGWhatWent::GetCount() const
{
    size_t count = 0;
    for (const Kind& kind : m_kinds)
        count += kind.names.size();
    return static_cast<int>(count);
}

void NGWhatWent::Clear()
{
    // Both members are reset, so one collector can be used again for the next object without
    // carrying over its losses or its by-index count.
    m_kinds.clear();
    m_iByIndex = 0;
}

XJString NGWhatWent::Describe() const
{
    using ng_stored_items::kNamesShown;
    std::vector<std::string> kinds;
    for (const Kind& kind : m_kinds)
    {
        // A text stands alone.
        if (kind.names.size() == 1 && kind.names[0].empty())
        {
            kinds.push_back(kind.singular);
            continue;
        }
        std::string text = kind.names.size() == 1 ? kind.singular : kind.plural;
        // With 12 lost nodes, ids 1 to 12, this gives "nodes 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 2
        // more". The plural was chosen from the full count, not from the number shown.
        const size_t shown = std::min(kind.names.size(), kNamesShown);
        for (size_t i = 0; i < shown; ++i)
            text += (i == 0 ? " " : ", ") + kind.names[i];
        if (kind.names.size() > shown)
            text += " and " + std::to_string(kind.names.size() - shown) + " more";
        kinds.push_back(text);
    }
    std::string out;
    for (size_t i = 0; i < kinds.size(); ++i)
    {
        // The last kind is joined by "and", the earlier ones by commas: three kinds read "node 31,
        // element 21 and part 4", two read "node 31 and element 21".
        if (i > 0)
            out += i + 1 == kinds.size() ? " and " : ", ";
        out += kinds[i];
    }
    return XJString(out.c_str());
}

XJString NGWhatWentWarning(const char* kind, const XJString& object, const XJString& caseName,
                           const XJString& databaseName, const NGWhatWent& went,
                           const char* consequence)
{
    // Callers can pass every collector here unchecked and test the result: an empty string means
    // there is nothing to report.
    if (went.IsEmpty())
        return XJString();
    XJString text = XJString::Format("%s \"%s\"", kind ? kind : "", ~object);
    if (!caseName.IsBlank())
        text += XJString::Format(" of case \"%s\"", ~caseName);
    // One thing "is" not there; a list of them "are".
    text += XJString::Format(": %s %s not in \"%s\"", ~went.Describe(),
                             went.GetCount() == 1 ? "is" : "are", ~databaseName);
    if (consequence && *consequence)
        text += XJString::Format("; %s", consequence);
    return text;
}

// ---------------------------------------------------------------------------
// The finder

struct NGStoredItemFinder::Index
{
    // id -> index; -2 for an id the part lists more than once.
    std::unordered_map<int, int> ids;
};

// Without a database the geometry list stays empty, so HasModel is false and lookups answer
// kNoModel. The geometries are borrowed pointers; they must outlive the finder.
NGStoredItemFinder::NGStoredItemFinder(const XJDatabase* database)
    : m_pMeta(database ? database->GetMetaData() : nullptr)
{
    if (!database)
        return;
    XJDataFEMGeometryPArray loaded;
    database->GetLoadedGeometries(loaded, nullptr, nullptr);
    for (int g = 0; g < loaded.GetNumItems(); ++g)
        if (loaded[g])
            m_geometries.push_back(loaded[g]);
}

NGStoredItemFinder::NGStoredItemFinder(const XJFrame* frame, const XJDatabaseMetaData* meta)
    : m_pMeta(meta)
{
    // Several frame parts can stand on one geometry, so each geometry is taken once, in the order
    // first met. A repeat would be searched again for nothing. A null frame leaves the finder
    // without a model.
    for (int i = 0; frame && i < frame->GetNumParts(); ++i)
    {
        const XJPart* part = frame->GetPart(i);
        const XJDataFEMPart* data = part ? part->GetDataFEMPart() : nullptr;
        const XJDataFEMGeometry* geometry = data ? data->GetGeometry() : nullptr;
        if (geometry &&
            std::find(m_geometries.begin(), m_geometries.end(), geometry) == m_geometries.end())
            m_geometries.push_back(geometry);
    }
}

NGStoredItemFinder::NGStoredItemFinder(const XJDataFEMGeometryPArray& geometries,
                                       const XJDatabaseMetaData* meta)
    : m_pMeta(meta)
{
    for (int g = 0; g < geometries.GetNumItems(); ++g)
        if (geometries[g])
            m_geometries.push_back(geometries[g]);
}

// Defined here because destroying the unique_ptr values needs the complete Index type, which the
// header only declares.
NGStoredItemFinder::~NGStoredItemFinder() = default;

// Fills the cache although it is const. The returned reference stays good when more indices are
// added, since each Index sits on the heap behind its unique_ptr and only the pointers move.
const NGStoredItemFinder::Index& NGStoredItemFinder::IndexOf(const XJDataFEMPart& part,
                                                             int type) const
{
    using namespace ng_stored_items;
    // Nodes and elements of one part are two lookups: the key tells them
    // apart by the array they come from.
    const XJIntArray* ids = ItemIDs(part, type);
    // Without an id array there is no array address to use, so the part's address offset by the
    // type code serves as a distinct key. It is only compared, never read through, and its index
    // stays empty.
    const void* key = ids ? static_cast<const void*>(ids)
                          : static_cast<const void*>(reinterpret_cast<const char*>(&part) + type);
    std::unique_ptr<Index>& slot = m_indices[key];
    if (!slot)
    {
        slot.reset(new Index);
        // The id array and the item count come from separate calls; taking the smaller keeps the
        // loop inside the array and every stored index inside the part.
        const int n = ids ? std::min(ids->GetNumItems(), ItemCount(part, type)) : 0;
        slot->ids.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
        {
            // emplace leaves an existing entry alone, which is how a repeat is noticed. Ids {7, 9,
            // 7} end as 7 -> -2 and 9 -> 1, so id 7 is never resolved to an arbitrary one of its
            // two places.
            auto inserted = slot->ids.emplace((*ids)[i], i);
            if (!inserted.second)
                inserted.first->second = -2;
        }
    }
    return *slot;
}

// Gives an index from 0 up, -1 for an id not listed, or -2 for one listed more than once. Callers
// must test for >= 0, not just for -1.
int NGStoredItemFinder::IndexOfID(const XJDataFEMPart& part, int type, int id) const
{
    const Index& index = IndexOf(part, type);
    auto it = index.ids.find(id);
    return it == index.ids.end() ? -1 : it->second;
}

XJString NGStoredItemFinder::FileName(const XJDataFEMPart& part) const
{
    return ng_stored_items::PartFileName(m_pMeta, XJPartKey(part.GetGeometryID(), part.GetID()));
}

const XJDataFEMPart* NGStoredItemFinder::GetPart(const XJPartKey& key) const
{
    // The first geometry with the id decides, even when it lacks the part; part ids of other
    // geometries are not tried here. FindPart does that wider search.
    for (const XJDataFEMGeometry* geometry : m_geometries)
        if (geometry->GetID() == key.geometryID)
            return geometry->FindPart(key.partID);
    return nullptr;
}

NGFound NGStoredItemFinder::FindPart(const XJIdQuad& stored, const XJString& storedName,
                                     XJIdQuad* found) const
{
    if (!HasModel())
        return NGFound::kNoModel;
    // The stored geometry first, then the others in their order.
    std::vector<const XJDataFEMGeometry*> order;
    for (const XJDataFEMGeometry* geometry : m_geometries)
        if (geometry->GetID() == stored.geometryID)
            order.push_back(geometry);
    for (const XJDataFEMGeometry* geometry : m_geometries)
        if (geometry->GetID() != stored.geometryID)
            order.push_back(geometry);
    auto answer = [&](const XJDataFEMPart& part, NGFound how)
    {
        // Model and state come from the stored quad; only geometry and part are replaced. On a
        // miss found is left as the caller had it.
        if (found)
        {
            *found = stored;
            found->SetPart(part.GetGeometryID(), part.GetID());
        }
        return how;
    };
    for (const XJDataFEMGeometry* geometry : order)
        if (const XJDataFEMPart* part = geometry->FindPart(stored.partID))
        {
            if (storedName.IsEmpty() || FileName(*part) == storedName)
                return answer(*part, NGFound::kByID);
            // The first geometry holding the id settles the id search. If part 3 was stored as
            // "Shell" and is now "Rib", part 3 of a later geometry is not tried; the name search
            // below takes over.
            break;
        }
    if (storedName.IsEmpty())
        return NGFound::kPartGone;
    // The id names another part now (or none): the one part of the stored
    // name is the stored part. Two of that name tell nothing.
    for (const XJDataFEMGeometry* geometry : order)
    {
        const XJDataFEMPart* named = nullptr;
        int count = 0;
        for (int p = 0; p < geometry->GetNumParts(); ++p)
        {
            const XJDataFEMPart* part = geometry->GetPart(p);
            if (part && FileName(*part) == storedName)
            {
                named = part;
                ++count;
            }
        }
        // Uniqueness is judged within one geometry at a time, the stored one first. One match
        // there wins without looking further, no match moves on to the next geometry, and two or
        // more end the search as a miss.
        if (count == 1)
            return answer(*named, NGFound::kByName);
        if (count > 1)
            break;
    }
    return NGFound::kPartGone;
}

NGFound NGStoredItemFinder::FindItem(const NGStoredItem& stored, XJPartItem* found) const
{
    using namespace ng_stored_items;
    if (!HasModel())
        return NGFound::kNoModel;
    XJIdQuad partNow;
    const NGFound partFound = FindPart(stored.part, stored.partName, &partNow);
    if (stored.type == NGStoredItem::kPart)
    {
        // A reference to a whole part has no item index, so -1 is written, and only when the part
        // was found; partNow holds nothing useful otherwise.
        if (found && NGIsFound(partFound))
            found->Set(partNow, -1, stored.subIndex);
        return partFound;
    }
    // Null from here on means the part was not found. The last line relies on this to tell a lost
    // part from a lost item.
    const XJDataFEMPart* part =
        NGIsFound(partFound) ? GetPart(XJPartKey(partNow.geometryID, partNow.partID)) : nullptr;
    auto answer = [&](const XJDataFEMPart& in, int index, NGFound how)
    {
        if (found)
        {
            XJIdQuad quad = stored.part;
            quad.SetPart(in.GetGeometryID(), in.GetID());
            found->Set(quad, index, stored.subIndex);
        }
        return how;
    };
    if (stored.id < 0)
    {
        // No id kept: the place is all there is.
        if (!part)
            return NGFound::kPartGone;
        // A stored index is trusted only as far as the part reaches: with 100 nodes, index 99 is
        // accepted and 100 is kItemGone.
        if (stored.index < 0 || stored.index >= ItemCount(*part, stored.type))
            return NGFound::kItemGone;
        return answer(*part, stored.index, NGFound::kByIndex);
    }
    if (part)
    {
        const int index = IndexOfID(*part, stored.type, stored.id);
        // Passes on how the part was found. If part 3 is now part 8 under the same name and still
        // holds node 31, the answer is kByName with the new part id.
        if (index >= 0)
            return answer(*part, index, partFound);
    }
    // The part went, or it no longer holds the id: the one part that holds
    // it now, in the stored geometry first.
    std::vector<const XJDataFEMGeometry*> order;
    for (const XJDataFEMGeometry* geometry : m_geometries)
        if (geometry->GetID() == stored.part.geometryID)
            order.push_back(geometry);
    for (const XJDataFEMGeometry* geometry : m_geometries)
        if (geometry->GetID() != stored.part.geometryID)
            order.push_back(geometry);
    for (const XJDataFEMGeometry* geometry : order)
    {
        const XJDataFEMPart* holder = nullptr;
        int index = -1;
        int count = 0;
        for (int p = 0; p < geometry->GetNumParts(); ++p)
        {
            const XJDataFEMPart* candidate = geometry->GetPart(p);
            const int at = candidate ? IndexOfID(*candidate, stored.type, stored.id) : -1;
            // An id repeated inside one part is already ambiguous, so it counts as two. That keeps
            // count from being 1, and the search stops instead of picking a place.
            if (at == -2)
                count += 2;
            else if (at >= 0)
            {
                holder = candidate;
                index = at;
                ++count;
            }
        }
        // kByID even when the part itself had been matched by name, because here the item's own id
        // made the match. The part written to found is the holder, not the stored one.
        if (count == 1)
            return answer(*holder, index, NGFound::kByID);
        if (count > 1)
            break;
    }
    return part ? NGFound::kItemGone : NGFound::kPartGone;
}

bool NGStoredItemFinder::FindItem(const NGStoredItem& stored, XJPartItem* found,
                                  NGWhatWent& went) const
{
    const NGFound how = FindItem(stored, found);
    // Called for hits as well, since Add also counts the references found by index and ignores the
    // other hits itself.
    went.Add(how, stored);
    return NGIsFound(how);
}

bool NGStoredItemFinder::Keep(const XJPartItem& item, int type, NGStoredItem* stored) const
{
    using namespace ng_stored_items;
    const XJDataFEMPart* part = GetPart(XJPartKey(item.geometryID, item.partID));
    if (!part || !stored)
        return false;
    NGStoredItem out;
    out.type = type;
    out.part = item;
    out.partName = FileName(*part);
    out.index = item.itemIndex;
    out.subIndex = item.itemSubIndex;
    if (type != NGStoredItem::kPart)
    {
        // The index must lie inside the part now; otherwise false is returned and the caller's
        // stored item is left untouched, because the result is built in a local first.
        if (item.itemIndex < 0 || item.itemIndex >= ItemCount(*part, type))
            return false;
        const XJIntArray* ids = ItemIDs(*part, type);
        // When the array is missing or shorter than the index, the id stays -1 and the item is
        // kept by index alone, which FindItem later answers with kByIndex.
        if (ids && item.itemIndex < ids->GetNumItems())
            out.id = (*ids)[item.itemIndex];
    }
    *stored = out;
    return true;
}

// ---------------------------------------------------------------------------
// Sets and file names

NGFound NGFindStoredPart(const XJDatabaseMetaData* meta, const XJPartKey& stored,
                         const XJString& storedName, XJPartKey* found)
{
    using ng_stored_items::PartFileName;
    if (!meta)
        return NGFound::kNoModel;
    // The geometry entries that serve the stored geometry first.
    std::vector<const XJDataFEMGeometryInfo*> order;
    for (int pass = 0; pass < 2; ++pass)
        for (int g = 0; g < meta->m_apFEMGeometryInfo.GetNumItems(); ++g)
        {
            const XJDataFEMGeometryInfo* geometry = meta->m_apFEMGeometryInfo[g];
            // The first pass takes the entries that have the stored geometry id, the second the
            // rest, so each entry lands in the list once and keeps its order within its group.
            if (geometry && geometry->HasID(stored.geometryID) == (pass == 0))
                order.push_back(geometry);
        }
    // A geometry entry without ids serves every geometry: the stored one.
    auto keyOf = [&](const XJDataFEMGeometryInfo& geometry, int partID)
    {
        // For stored geometry 5, an entry with ids {3, 5} gives 5, an entry with {3, 4} gives 3,
        // its first id, and an entry without ids gives 5.
        const int n = geometry.m_aiIDs.GetNumItems();
        return XJPartKey(n == 0 || geometry.HasID(stored.geometryID) ? stored.geometryID
                                                                     : geometry.m_aiIDs[0],
                         partID);
    };
    auto answer = [&](const XJPartKey& key, NGFound how)
    {
        if (found)
            *found = key;
        return how;
    };
    for (const XJDataFEMGeometryInfo* geometry : order)
        if (geometry->m_apPartInfo.FindByID(stored.partID))
        {
            // The name is looked up under the key the part has now, not under the stored one,
            // since the two may differ in geometry.
            const XJPartKey key = keyOf(*geometry, stored.partID);
            if (storedName.IsEmpty() || PartFileName(meta, key) == storedName)
                return answer(key, NGFound::kByID);
            break;
        }
    if (storedName.IsEmpty())
        return NGFound::kPartGone;
    for (const XJDataFEMGeometryInfo* geometry : order)
    {
        int named = -1;
        int count = 0;
        for (int p = 0; p < geometry->m_apPartInfo.GetNumItems(); ++p)
        {
            const XJDataFEMPartInfo* part = geometry->m_apPartInfo[p];
            if (part && PartFileName(meta, keyOf(*geometry, part->m_iID)) == storedName)
            {
                named = part->m_iID;
                ++count;
            }
        }
        if (count == 1)
            return answer(keyOf(*geometry, named), NGFound::kByName);
        if (count > 1)
            break;
    }
    return NGFound::kPartGone;
}

NGFound NGFindStoredSet(const XJDatabaseMetaData* meta, int setID, const XJString& storedName,
                        int* foundID)
{
    using ng_stored_items::SetFileName;
    if (!meta)
        return NGFound::kNoModel;
    // The id counts only if its name still agrees. Stored as set 4 "Rim", with set 4 now "Hub" and
    // set 6 "Rim", this fails and the name search below answers 6 with kByName.
    if (meta->m_apSetInfo.FindByID(setID) &&
        (storedName.IsEmpty() || SetFileName(meta, setID) == storedName))
    {
        if (foundID)
            *foundID = setID;
        return NGFound::kByID;
    }
    if (storedName.IsEmpty())
        return NGFound::kPartGone;
    int named = -1;
    int count = 0;
    for (int i = 0; i < meta->m_apSetInfo.GetNumItems(); ++i)
    {
        const XJDataSetInfo* info = meta->m_apSetInfo[i];
        if (info && SetFileName(meta, info->m_iID) == storedName)
        {
            named = info->m_iID;
            ++count;
        }
    }
    // Names are compared across all the sets listed, so none and several both end as a miss. Sets
    // share the kPartGone code, and foundID is not written.
    if (count != 1)
        return NGFound::kPartGone;
    if (foundID)
        *foundID = named;
    return NGFound::kByName;
}

// Has to run while the metadata still holds the names read from the file; run later, it would
// record the user's names as the file's, and comparisons by stored name would go wrong.
void NGNoteFileNames(const XJDatabase& database)
{
    using namespace ng_stored_items;
    const XJDatabaseMetaData* meta = database.GetMetaData();
    if (!meta)
        return;
    FileNames note;
    note.firstFile = FirstFile(database);
    for (int g = 0; g < meta->m_apFEMGeometryInfo.GetNumItems(); ++g)
    {
        const XJDataFEMGeometryInfo* geometry = meta->m_apFEMGeometryInfo[g];
        if (!geometry)
            continue;
        std::vector<int> ids;
        for (int i = 0; i < geometry->m_aiIDs.GetNumItems(); ++i)
            ids.push_back(geometry->m_aiIDs[i]);
        std::map<int, XJString> parts;
        for (int p = 0; p < geometry->m_apPartInfo.GetNumItems(); ++p)
            if (const XJDataFEMPartInfo* part = geometry->m_apPartInfo[p])
                parts.emplace(part->m_iID, part->m_sName);
        note.geometries.emplace_back(std::move(ids), std::move(parts));
    }
    for (int i = 0; i < meta->m_apSetInfo.GetNumItems(); ++i)
        if (const XJDataSetInfo* set = meta->m_apSetInfo[i])
            note.sets.emplace(set->m_iID, set->m_sName);
    // Replaces an earlier note for the same metadata as a whole, so parts and sets that have left
    // the file do not linger in it.
    Noted()[meta] = std::move(note);
}

// A null database gives an empty name, the same answer as for a part that is not known.
XJString NGPartFileName(const XJDatabase* database, const XJPartKey& key)
{
    return ng_stored_items::PartFileName(database ? database->GetMetaData() : nullptr, key);
}

XJString NGSetFileName(const XJDatabase* database, int setID)
{
    return ng_stored_items::SetFileName(database ? database->GetMetaData() : nullptr, setID);
}
