// Growable arrays as class templates: the plain storage (XJOArray) and the
// pointer arrays every engine object keeps its items in. A pointer array is
// put together from three choices:
//   reference policy  XJANRC (owned: deleted), XJARC (shared: retained and
//                     released) or XJAND (borrowed: left alone);
//   parent policy     XJANP (no owner, owner type XJADP) or XJAP (the array
//                     writes its owner into every item it receives, through
//                     the item's SetParent);
//   lookups           XJAEX (none), XJAIP (by id, through the item's GetID)
//                     or XJAINP (also by name, through the item's GetName).
// Policies are templates over the pointer type, for example
//   class XJDataStateIPArray
//       : public XJAIP<XJDataState*, XJARC<XJDataState*>, XJDatabase,
//                      XJAP<XJDataState*, XJDatabase>> {};
#ifndef XJOTEMPLATEARRAY_H
#define XJOTEMPLATEARRAY_H

#include "XJOAllocation.h"
#include "XJOArray.h"
#include "XJOObject.h"
#include "XJOString.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// ---------------------------------------------------------------------------
// XJOArray: storage. Elements 0..count-1 are constructed; the rest of the
// allocation is raw. Growth without a set step adds count / 8 elements,
// clamped to 4..1024, and never less than asked for.

template <class T, class ARG = const T&> class XJOArray
{
  public:
    XJOArray() : m_pData(nullptr), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}
    ~XJOArray()
    {
        DestroyRange(0, m_nSize);
        FreeBuffer(m_pData);
    }
    // Owning storage: copies would free the buffer twice.
    XJOArray(const XJOArray&) = delete;
    XJOArray& operator=(const XJOArray&) = delete;

    bool SetSize(int newCount, int growBy = -1);
    // Trades contents with another array of the same kind; allocates nothing.
    void SwapItems(XJOArray& other) noexcept
    {
        std::swap(m_pData, other.m_pData);
        std::swap(m_nSize, other.m_nSize);
        std::swap(m_nMaxSize, other.m_nMaxSize);
        std::swap(m_nGrowBy, other.m_nGrowBy);
    }
    bool SetAt(int i, ARG element);
    bool InsertAt(int i, ARG element);

    T& operator[](int i) { return m_pData[i]; }
    const T& operator[](int i) const { return m_pData[i]; }
    T& GetAt(int i) { return m_pData[i]; }
    const T& GetAt(int i) const { return m_pData[i]; }
    int GetNumItems() const { return m_nSize; }
    int GetNumAllocated() const { return m_nMaxSize; }
    int GetGrowBy() const { return m_nGrowBy; }
    T* GetData() { return m_pData; }
    const T* GetData() const { return m_pData; }

  protected:
    static T* AllocateBuffer(int n)
    {
        const size_t bytes = static_cast<size_t>(n) * sizeof(T);
        T* items;
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            items = static_cast<T*>(
                ::operator new(bytes, std::align_val_t(alignof(T)), std::nothrow));
        else
            items = static_cast<T*>(::operator new(bytes, std::nothrow));
        if (!items && bytes > 0)
            XJNoteAllocationFailure();
        return items;
    }
    static void FreeBuffer(T* p)
    {
        if (!p)
            return;
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            ::operator delete(p, std::align_val_t(alignof(T)));
        else
            ::operator delete(p);
    }
    // Zeroed, then constructed: records come out cleared, pointers null.
    void ConstructRange(int from, int to)
    {
        if (to <= from)
            return;
        std::memset(static_cast<void*>(m_pData + from), 0,
                    static_cast<size_t>(to - from) * sizeof(T));
        if constexpr (!std::is_trivially_default_constructible<T>::value)
        {
            for (int i = from; i < to; ++i)
                new (m_pData + i) T();
        }
    }
    void DestroyRange(int from, int to)
    {
        if constexpr (!std::is_trivially_destructible<T>::value)
        {
            for (int i = from; i < to; ++i)
                m_pData[i].~T();
        }
        (void)from;
        (void)to;
    }
    // Plain elements move as bytes; elements that own resources move
    // through their constructors.
    static void Relocate(T* target, T* source, int n)
    {
        if (n <= 0)
            return;
        if constexpr (std::is_trivially_copyable<T>::value)
            std::memcpy(static_cast<void*>(target), static_cast<const void*>(source),
                        static_cast<size_t>(n) * sizeof(T));
        else
        {
            for (int i = 0; i < n; ++i)
            {
                new (target + i) T(std::move(source[i]));
                source[i].~T();
            }
        }
    }
    // Moves the constructed elements from..to-1 one place up; slot to must
    // hold a constructed element.
    void ShiftUpOne(int from, int to)
    {
        if (to <= from)
            return;
        if constexpr (std::is_trivially_copyable<T>::value)
            std::memmove(static_cast<void*>(m_pData + from + 1),
                         static_cast<const void*>(m_pData + from),
                         static_cast<size_t>(to - from) * sizeof(T));
        else
        {
            for (int i = to; i > from; --i)
                m_pData[i] = std::move(m_pData[i - 1]);
        }
    }

    T* m_pData;
    int m_nSize;
    int m_nMaxSize;
    int m_nGrowBy;
};

template <class T, class ARG> bool XJOArray<T, ARG>::SetSize(int newCount, int growBy)
{
    if (growBy != -1)
        m_nGrowBy = growBy;
    if (newCount < 0)
        return false;
    if (newCount == 0)
    {
        DestroyRange(0, m_nSize);
        FreeBuffer(m_pData);
        m_pData = nullptr;
        m_nSize = 0;
        m_nMaxSize = 0;
        return true;
    }
    if (!m_pData)
    {
        T* buffer = AllocateBuffer(newCount);
        if (!buffer)
            return XJAllocationError("XJOArray::SetSize()", "XJOTemplateArray", __LINE__);
        m_pData = buffer;
        m_nMaxSize = newCount;
        m_nSize = 0;
        ConstructRange(0, newCount);
        m_nSize = newCount;
        return true;
    }
    if (newCount <= m_nMaxSize)
    {
        if (newCount > m_nSize)
            ConstructRange(m_nSize, newCount);
        else
            DestroyRange(newCount, m_nSize);
        m_nSize = newCount;
        return true;
    }

    int step = m_nGrowBy;
    if (step == 0)
    {
        step = m_nSize / 8;
        step = step < 4 ? 4 : (step > 1024 ? 1024 : step);
    }
    long long wanted = static_cast<long long>(m_nMaxSize) + step;
    if (wanted < newCount)
        wanted = newCount;
    // A count that an int cannot hold, or bytes that memory cannot, is an
    // allocation that cannot succeed.
    T* buffer = nullptr;
    if (wanted <= INT_MAX && static_cast<unsigned long long>(wanted) <= PTRDIFF_MAX / sizeof(T))
        buffer = AllocateBuffer(static_cast<int>(wanted));
    if (!buffer)
        return XJAllocationError("XJOArray::SetSize()", "XJOTemplateArray", __LINE__);
    Relocate(buffer, m_pData, m_nSize);
    FreeBuffer(m_pData);
    m_pData = buffer;
    m_nMaxSize = static_cast<int>(wanted);
    ConstructRange(m_nSize, newCount);
    m_nSize = newCount;
    return true;
}

template <class T, class ARG> bool XJOArray<T, ARG>::SetAt(int i, ARG element)
{
    if (i < 0)
        return false;
    if (i >= m_nSize)
    {
        // The element may live in this very buffer, which growth moves.
        T copy(element);
        if (!SetSize(i + 1))
            return false;
        m_pData[i] = std::move(copy);
        return true;
    }
    m_pData[i] = element;
    return true;
}

template <class T, class ARG> bool XJOArray<T, ARG>::InsertAt(int i, ARG element)
{
    if (i < 0)
        return false;
    T copy(element);
    if (i < m_nSize)
    {
        const int oldCount = m_nSize;
        if (!SetSize(oldCount + 1))
            return false;
        ShiftUpOne(i, oldCount);
    }
    else if (!SetSize(i + 1))
    {
        return false;
    }
    m_pData[i] = std::move(copy);
    return true;
}

// ---------------------------------------------------------------------------
// Policies

// Reference policies: what happens to an item when it leaves the array.
template <class T> struct XJANRC
{
    static void Retain(T) {}
    static void Release(T item) { delete item; }
};

// The one place the shared arrays take and give back references.
template <class T> struct XJARC
{
    static void Retain(T item) { XJRefCountClass::Retain(item); }
    static void Release(T item) { XJRefCountClass::Release(item); }
};

template <class T> struct XJAND
{
    static void Retain(T) {}
    static void Release(T) {}
};

// Placeholder owner type of the arrays without an owner.
class XJADP
{
};

// Parent policies.
template <class T, class ParentT = XJADP> struct XJANP
{
    static void SetParent(T, ParentT*) {}
};

template <class T, class ParentT> struct XJAP
{
    static void SetParent(T item, ParentT* parent)
    {
        if (item)
            item->SetParent(parent);
    }
};

// ---------------------------------------------------------------------------
// XJAEX: the polymorphic pointer array every concrete array stands on.

template <class T, class Ref, class ParentT, class Parent> class XJAEX : public XJOArray<T, T>
{
    static_assert(std::is_pointer<T>::value, "pointer arrays hold pointers");

  public:
    XJAEX() : m_pParent(nullptr) {}
    virtual ~XJAEX() { RemoveFrom(0); }
    XJAEX(const XJAEX&) = delete;
    XJAEX& operator=(const XJAEX&) = delete;

    // The new index, or -1 when the array cannot grow; then the item is
    // neither stored nor touched.
    int Add(T item);
    // Puts item in the existing slot i under the array's reference policy
    // (no parent is set): the new reference is taken before the old one
    // goes, which may be the last other reference to the new item.
    void Replace(int i, T item)
    {
        T old = this->m_pData[i];
        if (old == item)
            return;
        Ref::Retain(item);
        this->m_pData[i] = item;
        if (old)
            Ref::Release(old);
    }
    void RemoveAt(int start, int n = 1, bool release = true);
    bool RemoveFrom(int start, int growBy = -1);

    // Set once by the owner after it is constructed.
    void SetParent(ParentT* parent) { m_pParent = parent; }
    ParentT* GetParent() const { return m_pParent; }

  protected:
    void ReleaseRange(int start, int end)
    {
        for (int i = start; i < end; ++i)
        {
            if (this->m_pData[i])
                Ref::Release(this->m_pData[i]);
        }
    }

    ParentT* m_pParent;
};

template <class T, class Ref, class ParentT, class Parent>
int XJAEX<T, Ref, ParentT, Parent>::Add(T item)
{
    // Grow before retaining: a failed growth must not release (and so
    // perhaps delete) an item the caller still holds.
    const int index = this->m_nSize;
    if (!XJOArray<T, T>::SetSize(index + 1))
        return -1;
    Ref::Retain(item);
    Parent::SetParent(item, m_pParent);
    this->m_pData[index] = item;
    return index;
}

template <class T, class Ref, class ParentT, class Parent>
void XJAEX<T, Ref, ParentT, Parent>::RemoveAt(int start, int n, bool release)
{
    const int count = this->m_nSize;
    if (start < 0 || start >= count || n <= 0)
        return;
    if (n > count - start)
        n = count - start;
    if (release)
        ReleaseRange(start, start + n);
    const int behind = count - start - n;
    if (behind > 0)
        std::memmove(static_cast<void*>(this->m_pData + start),
                     static_cast<const void*>(this->m_pData + start + n),
                     static_cast<size_t>(behind) * sizeof(T));
    this->m_nSize = count - n;
}

template <class T, class Ref, class ParentT, class Parent>
bool XJAEX<T, Ref, ParentT, Parent>::RemoveFrom(int start, int growBy)
{
    if (start < 0)
        start = 0;
    // Never a way to grow the array.
    if (start > this->m_nSize)
        start = this->m_nSize;
    ReleaseRange(start, this->m_nSize);
    return XJOArray<T, T>::SetSize(start, growBy);
}

// ---------------------------------------------------------------------------
// XJAIP: lookups by item id. Null entries are skipped.

template <class T, class Ref, class ParentT, class Parent>
class XJAIP : public XJAEX<T, Ref, ParentT, Parent>
{
  public:
    // With a subset, only the indices it lists, in its order.
    int FindIndexByID(int id, const XJIntArray* subset = nullptr) const
    {
        const T* data = this->m_pData;
        const int count = this->m_nSize;
        if (subset)
        {
            const int n = subset->GetNumItems();
            const int* indices = subset->GetData();
            for (int k = 0; k < n; ++k)
            {
                const int i = indices[k];
                if (i >= 0 && i < count && data[i] && data[i]->GetID() == id)
                    return i;
            }
            return -1;
        }
        for (int i = 0; i < count; ++i)
        {
            if (data[i] && data[i]->GetID() == id)
                return i;
        }
        return -1;
    }
    T FindByID(int id, const XJIntArray* subset = nullptr) const
    {
        const int i = FindIndexByID(id, subset);
        return i >= 0 ? this->m_pData[i] : nullptr;
    }
    bool RemoveByID(int id)
    {
        const int i = FindIndexByID(id);
        if (i < 0)
            return false;
        this->RemoveAt(i, 1, true);
        return true;
    }
    // The smallest id from 0 up that no item has.
    int GetNextFreeID() const
    {
        int candidate = 0;
        while (FindIndexByID(candidate) >= 0)
            ++candidate;
        return candidate;
    }
};

// ---------------------------------------------------------------------------
// XJAINP: also lookups by item name.

template <class T, class Ref, class ParentT, class Parent>
class XJAINP : public XJAIP<T, Ref, ParentT, Parent>
{
  public:
    // Exact, case-sensitive; a null name matches only a null key.
    int FindIndexByName(const XJString& name, int start = 0) const
    {
        const T* data = this->m_pData;
        for (int i = start < 0 ? 0 : start; i < this->m_nSize; ++i)
        {
            if (data[i] && data[i]->GetName() == name)
                return i;
        }
        return -1;
    }

    // The item in which text (ignoring case) starts nearest to the front of
    // the name; numFound and matches tell how many items share that place.
    int FindIndexByNamePart(const XJString& text, int* numFound = nullptr,
                            XJIntArray* matches = nullptr, bool preferWhole = false,
                            const XJIntArray* subset = nullptr) const
    {
        if (matches)
            matches->Remove(0, -1);
        const T* data = this->m_pData;
        const int count = this->m_nSize;
        const int textLength = text.GetLength();
        const int* indices = subset ? subset->GetData() : nullptr;
        const int n = subset ? subset->GetNumItems() : count;

        int best = -1;
        int bestPosition = INT_MAX;
        int found = 0;
        bool wholeSeen = false;
        for (int k = 0; k < n; ++k)
        {
            const int i = subset ? indices[k] : k;
            if (i < 0 || i >= count || !data[i])
                continue;
            const XJString& name = data[i]->GetName();
            const int position = name.Find(text, 0, true, false);
            if (position < 0)
                continue;
            const bool whole = position == 0 && name.GetLength() == textLength;
            if (position < bestPosition)
            {
                best = i;
                bestPosition = position;
                found = 0;
                if (matches)
                    matches->Remove(0, -1);
            }
            else if (position > bestPosition)
            {
                continue;
            }
            else if (preferWhole && wholeSeen && name.GetLength() != textLength)
            {
                continue;
            }
            if (whole)
                wholeSeen = true;
            ++found;
            if (matches)
                matches->Add(i);
        }
        if (numFound)
            *numFound = found;
        return best;
    }
};

// ---------------------------------------------------------------------------
// Named arrays the engine and the application build their lists from; T is
// the item pointer type.

// Owned items with id lookup.
template <class T> class XJTemplateIPArray_NRP : public XJAIP<T, XJANRC<T>, XJADP, XJANP<T, XJADP>>
{
};

// Owned items with id and name lookup.
template <class T>
class XJTemplateINPArray_NRP : public XJAINP<T, XJANRC<T>, XJADP, XJANP<T, XJADP>>
{
};

// Items under the given reference policy, without owner; used with XJARC.
template <class T, template <class> class Ref>
class XJTemplateIPArray_NP : public XJAIP<T, Ref<T>, XJADP, XJANP<T, XJADP>>
{
};

// Borrowed items with id lookup.
template <class T> class XJTemplateIPArray_NDP : public XJAIP<T, XJAND<T>, XJADP, XJANP<T, XJADP>>
{
};

#endif
