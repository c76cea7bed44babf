/*
 * Turns an index into a page and an offset, and makes the page at the first access that reaches
 * it. At() grows the page list through Resize(), which adds list entries but no values; the values
 * are allocated in At(). A null entry therefore stands for a page not used yet, and deleting it
 * does nothing. Sizes are whole pages, so GetNumItems() can exceed the count asked for.
 */
#include "XJOPagedShortArray.h"

#include "XJOObject.h"

#include <algorithm>
#include <climits>
#include <new>

XJPagedShortArray::XJPagedShortArray(int pageSize, int16_t defaultValue)
    : m_iPageSize(pageSize > 0 ? pageSize : 8192), m_sDefault(defaultValue), m_sSpare(0)
{
}

XJPagedShortArray::~XJPagedShortArray()
{
    Clear();
}

bool XJPagedShortArray::SetPageSize(int pageSize)
{
    if (pageSize <= 0 || m_apPages.GetNumItems() > 0)
        return false;
    m_iPageSize = pageSize;
    return true;
}

int16_t& XJPagedShortArray::At(int index)
{
    // Set afresh on each call, because an earlier caller may have written through the reference to
    // the spare.
    m_sSpare = m_sDefault;
    if (index < 0)
        return m_sSpare;
    // Growing may fail; then the index may still lie past the list.
    if (index >= GetNumItems())
        Resize(index == INT_MAX ? index : index + 1);
    if (index >= GetNumItems())
        return m_sSpare;
    const int page = index / m_iPageSize;
    const int offset = index % m_iPageSize;
    if (!m_apPages[page])
    {
        // Every element of a new page reads as the default, not only the
        // one asked for.
        int16_t* values = new (std::nothrow) int16_t[size_t(m_iPageSize)];
        if (!values)
        {
            XJAllocationError("XJPagedShortArray::At()", "XJOPagedShortArray", __LINE__);
            return m_sSpare;
        }
        std::fill(values, values + m_iPageSize, m_sDefault);
        m_apPages[page] = values;
    }
    return m_apPages[page][offset];
}

bool XJPagedShortArray::Resize(int count)
{
    if (count < 0)
        return false;
    if (int64_t(count) == GetNumItems())
        return true;
    if (count == 0)
    {
        Clear();
        return false;
    }
    const int pages = count / m_iPageSize + (count % m_iPageSize ? 1 : 0);
    const int current = m_apPages.GetNumItems();
    if (pages > current)
        return m_apPages.SetSize(pages);
    for (int p = pages; p < current; ++p)
        delete[] m_apPages[p];
    m_apPages.SetSize(pages);
    int16_t* last = m_apPages[pages - 1];
    if (last)
    {
        // With pages of 8192, a count of 10000 needs 2 pages and keeps 10000 - 8192 = 1808 values
        // of the last; the rest must read as the default when used again.
        const int keep = count - (pages - 1) * m_iPageSize;
        std::fill(last + keep, last + m_iPageSize, m_sDefault);
    }
    return true;
}

void XJPagedShortArray::Clear()
{
    for (int p = 0; p < m_apPages.GetNumItems(); ++p)
        delete[] m_apPages[p];
    m_apPages.SetSize(0);
}
