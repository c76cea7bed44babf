/*
 * Turns a set into a byte record and back, applies such a record to a database, and chooses the id
 * under which a stored set can live. The record is a header of id, type and item count followed by
 * six integers per item, so writer and reader must change together. NGReadSetEntry checks the
 * bytes and fills an NGSetEntry, which NGApplySetEntry then puts into the set manager and the
 * metadata. Two tag bits, modified and user-made, mark the sets that a reload has to keep.
 */
#include "NGSetEntries.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataSets.h"
#include "XJODatabase.h"

#include "NGStoredItems.h"

#include <new>

namespace ng_set_entries
{

// Writes the low byte first whatever the machine's own order: 258 becomes 2, 1, 0, 0. The unsigned
// cast keeps the bit pattern of negative values while shifting.
void PutInt(std::vector<uint8_t>& out, int32_t value)
{
    const auto u = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(u >> shift));
}

// Needs four readable bytes but no alignment. Each byte is widened before its shift, so that the
// top one cannot run into the sign bit of an int.
int32_t GetInt(const uint8_t* at)
{
    const uint32_t u = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                       static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
    return static_cast<int32_t>(u);
}

} // namespace ng_set_entries

// Database 12 and set 3 give "12-3.set".
XJString NGSetEntryName(int databaseID, int setID)
{
    return XJString::Format("%d-%d.set", databaseID, setID);
}

bool NGIsSetUserModified(const XJDataSet& set)
{
    return (set.GetTag() & kNGSetUserModified) != 0;
}

void NGMarkSetUserModified(XJDataSet& set)
{
    set.SetTag(set.GetTag() | kNGSetUserModified);
}

bool NGIsSetUserMade(const XJDataSet& set)
{
    return (set.GetTag() & kNGSetUserMade) != 0;
}

// Sets both bits, since the code that keeps user sets looks at the modified bit alone. Other bits
// of the tag are left as they are.
void NGMarkSetUserMade(XJDataSet& set)
{
    set.SetTag(set.GetTag() | kNGSetUserMade | kNGSetUserModified);
}

std::vector<uint8_t> NGWriteSetEntry(const XJDataSet& set)
{
    using ng_set_entries::PutInt;
    std::vector<uint8_t> out;
    const int n = set.GetNumItems();
    // 12 bytes of header and 24 for each item, so a set of 2 items takes 60.
    out.reserve(12 + 24 * static_cast<size_t>(n));
    PutInt(out, set.GetID());
    PutInt(out, set.GetType());
    PutInt(out, n);
    for (int i = 0; i < n; ++i)
    {
        const XJPartItem* item = set.GetItem(i);
        PutInt(out, item->modelID);
        PutInt(out, item->stateID);
        PutInt(out, item->geometryID);
        PutInt(out, item->partID);
        PutInt(out, item->itemIndex);
        PutInt(out, item->itemSubIndex);
    }
    return out;
}

int NGReadSetEntry(const uint8_t* data, size_t length, int expectedID, NGSetEntry& entry,
                   XJString& error)
{
    using ng_set_entries::GetInt;
    // Reset first, so that a refused record leaves no values of an earlier read in entry.
    entry = NGSetEntry();
    // At least the 12 header bytes must be there before the first GetInt.
    if (!data || length == 0 || length % 4 != 0 || length < 12)
    {
        error = "Wrong number of bytes in the set data file";
        return kErrInconsistentData;
    }
    const int32_t id = GetInt(data);
    if (id != expectedID)
    {
        error = "Set ID in data does not match";
        return kErrInconsistentData;
    }
    const int32_t count = GetInt(data + 8);
    // A negative count cannot size a set: refused, not read as empty.
    if (count < 0)
    {
        error = XJString::Format("Negative number of items (%d) in the set data file", count);
        return kErrInconsistentData;
    }
    // Dividing the length avoids multiplying the count, which could overflow. 60 bytes leave room
    // for (60 - 12) / 24 = 2 items, so a count of 3 is refused before anything is resized.
    if (static_cast<uint64_t>(count) > (length - 12) / 24)
    {
        error = "Wrong number of bytes in the set data file";
        return kErrInconsistentData;
    }
    entry.setID = id;
    entry.type = GetInt(data + 4);
    entry.items.resize(static_cast<size_t>(count));
    const uint8_t* at = data + 12;
    for (XJPartItem& item : entry.items)
    {
        // Same field order as in NGWriteSetEntry. The sub-index is stored in four bytes, but only
        // its low eight bits are taken.
        item.Set(GetInt(at), GetInt(at + 4), GetInt(at + 8), GetInt(at + 12), GetInt(at + 16),
                 static_cast<uint8_t>(GetInt(at + 20)));
        at += 24;
    }
    return 0;
}

// A set already in the manager is reused and its items replaced; otherwise a new one is added.
// Without metadata the items are still applied, but the name is not stored.
int NGApplySetEntry(XJDatabase& database, const NGSetEntry& entry, const XJString& name)
{
    XJDataSetManager* sets = database.GetSetManager();
    if (!sets)
        return kErrAllocationFailed;
    XJDataSet* set = sets->GetSetByID(entry.setID);
    if (!set)
    {
        set = new (std::nothrow) XJDataSet;
        if (!set)
            return kErrAllocationFailed;
        set->SetID(entry.setID);
        if (sets->AddSet(set) < 0)
        {
            // The refused set is still owned here; after a successful AddSet it must not be
            // deleted.
            delete set;
            return kErrAllocationFailed;
        }
    }
    bool made = false;
    if (XJDatabaseMetaData* meta = database.GetMetaData())
    {
        XJDataSetInfo* info = meta->m_apSetInfo.FindByID(entry.setID);
        if (!info)
        {
            info = new (std::nothrow) XJDataSetInfo;
            if (!info)
                return kErrAllocationFailed;
            info->m_iID = entry.setID;
            info->m_type = entry.type;
            meta->m_apSetInfo.Add(info);
            made = true;
        }
        info->m_sName = name;
    }
    set->SetType(entry.type);
    set->Clear();
    // The set keeps its items ordered and unique; a saved set is both, so
    // every item goes to the end in turn.
    for (const XJPartItem& item : entry.items)
        set->Add(item);
    NGMarkSetUserModified(*set);
    // The file does not list it: a reload must keep it as the user's own.
    if (made)
        NGMarkSetUserMade(*set);
    return 0;
}

// Nothing is reserved: the caller must register the returned id before placing the next set, or
// both could get the same one. A file's set that is not found by name is placed like one of the
// user's own.
NGSetPlace NGPlaceStoredSet(const XJDatabase& database, int storedID, const XJString& fileName,
                            const std::function<bool(int)>& heldElsewhere)
{
    NGSetPlace place;
    const XJDatabaseMetaData* meta = database.GetMetaData();
    if (!fileName.IsEmpty())
    {
        int found = -1;
        if (NGIsFound(NGFindStoredSet(meta, storedID, fileName, &found)))
        {
            place.id = found;
            place.fileSet = true;
            return place;
        }
    }
    const XJDataSetManager* sets = database.GetSetManager();
    // For the stored id itself heldElsewhere is not asked, so a set may keep its id even if
    // another holder claims it. A null manager, null metadata or empty function counts as holding
    // nothing.
    auto taken = [&](int id, bool own)
    {
        return (meta && meta->m_apSetInfo.FindByID(id)) || (sets && sets->GetSetByID(id)) ||
               (!own && heldElsewhere && heldElsewhere(id));
    };
    place.id = storedID;
    if (storedID < 0 || taken(storedID, true))
    {
        // Takes the lowest free id from 0 up: with 0 to 3 listed and 4 held elsewhere, a set
        // stored as 3 moves to 5. A negative stored id also ends up here.
        place.id = 0;
        while (taken(place.id, false))
            ++place.id;
    }
    return place;
}
