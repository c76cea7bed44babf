// Keeping a frame's display objects in step with their settings records,
// shared by the cut, iso and particle-trace displays.
#ifndef XJOFRAMESYNCBYID_H
#define XJOFRAMESYNCBYID_H

#include "XJOTemplateArray.h"

#include <new>
#include <vector>

namespace XJFrameSyncImpl
{
// Slot i ends up holding the display object for record i (whose ID idOf(i)
// gives): the first not yet claimed object with that ID, else a new one
// whose copy can never be current. Objects left unclaimed are deleted.
// False, and the list untouched, when the new list cannot be had.
template <class Display, class IdOf>
bool SyncByID(XJOArray<Display*>& list, int count, IdOf idOf)
{
    const int old = list.GetNumItems();
    XJOArray<Display*> synced;
    // Room first, so that a failed allocation leaves the list as it was.
    if (!synced.SetSize(count) || (count > old && !list.SetSize(count)))
    {
        list.SetSize(old);
        return false;
    }
    std::vector<bool> claimed(size_t(old), false);
    for (int i = 0; i < count; ++i)
    {
        const int id = idOf(i);
        Display* found = nullptr;
        for (int k = 0; k < old && !found; ++k)
        {
            if (!claimed[size_t(k)] && list[k] && list[k]->GetID() == id)
            {
                claimed[size_t(k)] = true;
                found = list[k];
            }
        }
        if (!found)
        {
            found = new (std::nothrow) Display;
            if (found)
            {
                found->SetID(id);
                found->GetSettings().SetModificationCount(-1);
            }
        }
        synced[i] = found;
    }
    for (int k = 0; k < old; ++k)
        if (!claimed[size_t(k)])
            delete list[k];
    for (int i = 0; i < count; ++i)
        list[i] = synced[i];
    list.SetSize(count);
    return true;
}
} // namespace XJFrameSyncImpl

// A pointer array of objects that answer GetID, searched by ID.
template <class T> class XJIdentifiedArray : public XJOArray<T*>
{
  public:
    // The first index at or after start holding an object with the ID; -1
    // when none does or start is not below the count.
    int FindByID(int id, int start = 0) const
    {
        for (int i = start < 0 ? 0 : start; i < this->GetNumItems(); ++i)
            if ((*this)[i] && (*this)[i]->GetID() == id)
                return i;
        return -1;
    }
};

// A frame's display objects of one kind, slot i for its manager's record i.
template <class Display> class XJDisplayDerivedArray : public XJIdentifiedArray<Display>
{
  public:
    // Brings the slots in line with count records whose IDs idOf(i) gives;
    // objects keep their identity and what they computed when they move.
    template <class IdOf> bool Synchronize(int count, IdOf idOf)
    {
        return XJFrameSyncImpl::SyncByID<Display>(*this, count, idOf);
    }
    // The same against a manager's record list.
    template <class Records> bool Synchronize(const Records& records)
    {
        return Synchronize(records.GetCount(), [&records](int i) { return records.GetID(i); });
    }
};

#endif
