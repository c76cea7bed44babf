// Feeds one input to the reader of saved user sets as the bytes of a set
// entry, checks that a read entry holds exactly the items its bytes can
// hold, and writes a read entry back: the bytes must come out the same.
#include "NGSetEntries.h"

#include "XJODataSets.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The expected id is the entry's own first integer, so the item checks
    // are reached; a second read with another id must refuse.
    int32_t id = 0;
    if (size >= 4)
        std::memcpy(&id, data, 4);
    NGSetEntry entry;
    XJString error;
    const int code = NGReadSetEntry(data, size, id, entry, error);
    if (code != 0)
    {
        if (code != 1007 || error.IsEmpty() || !entry.items.empty())
            std::abort();
        return 0;
    }
    if (12 + 24 * entry.items.size() > size)
        std::abort();
    NGSetEntry other;
    // another id in unsigned arithmetic: the entry's id may be INT32_MAX
    const int32_t otherID = (int32_t)((uint32_t)id + 1u);
    if (NGReadSetEntry(data, size, otherID, other, error) != 1007)
        std::abort();

    // A set built from the entry in its order writes the same leading bytes
    // when the items were already ordered and unique.
    XJDataSet set;
    set.SetID(entry.setID);
    set.SetType(entry.type);
    bool ordered = true;
    for (size_t i = 0; i < entry.items.size(); ++i)
    {
        if (i > 0 && !XJDataSet::IsLess(entry.items[i - 1], entry.items[i]))
            ordered = false;
        // The sub-index is one byte: other values do not come back as they were.
        int32_t subIndex = 0;
        std::memcpy(&subIndex, data + 12 + 24 * i + 20, 4);
        if (subIndex < 0 || subIndex > 255)
            ordered = false;
        set.Add(entry.items[i]);
    }
    const std::vector<uint8_t> bytes = NGWriteSetEntry(set);
    if (ordered && (bytes.size() != 12 + 24 * entry.items.size() ||
                    std::memcmp(bytes.data() + 12, data + 12, bytes.size() - 12) != 0))
        std::abort();
    return 0;
}
