// A growable array of 16-bit values kept in pages that exist only once an
// element in them is used, so a few large indexes cost little memory.
#ifndef XJOPAGEDSHORTARRAY_H
#define XJOPAGEDSHORTARRAY_H

#include "XJOTemplateArray.h"

#include <cstdint>

class XJPagedShortArray
{
  public:
    explicit XJPagedShortArray(int pageSize = 8192, int16_t defaultValue = 0);
    ~XJPagedShortArray();

    XJPagedShortArray(const XJPagedShortArray&) = delete;
    XJPagedShortArray& operator=(const XJPagedShortArray&) = delete;

    // Set before the first access; 0 or less is refused, as is a change
    // while pages exist.
    bool SetPageSize(int pageSize);
    int GetPageSize() const { return m_iPageSize; }
    void SetDefaultValue(int16_t value) { m_sDefault = value; }
    int16_t GetDefaultValue() const { return m_sDefault; }

    // Grows and allocates on demand. When that fails (or for a negative
    // index) the answer is a spare element holding the default, never a
    // place outside the list.
    int16_t& At(int index);
    // False when emptied (count 0) or when the list cannot grow.
    bool Resize(int count);
    void Clear();

    int64_t GetNumItems() const { return int64_t(m_apPages.GetNumItems()) * m_iPageSize; }
    int GetNumPages() const { return m_apPages.GetNumItems(); }
    bool HasPage(int page) const
    {
        return page >= 0 && page < m_apPages.GetNumItems() && m_apPages[page] != nullptr;
    }

  private:
    XJOArray<int16_t*> m_apPages;
    int m_iPageSize;
    int16_t m_sDefault;
    int16_t m_sSpare;
};

#endif
