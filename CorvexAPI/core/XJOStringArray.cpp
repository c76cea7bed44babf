/*
 * Sorts, searches, splits and joins a list of XJString items held in m_pData, where the first
 * m_iNumItems of m_iNumAllocated slots are in use. Splitting appends tokens at the end through
 * SetGrow, while searching and joining leave the items alone. FindSorted and FindSortedRange rely
 * on the items being in ascending order, which Sort sets up. No flag records that order, so a
 * caller that appends after sorting has to sort again before using them.
 */
#include "XJOStringArray.h"

#include "XJOObject.h"
#include "XJOSort.h"
#include "XJOTrace.h"

#include <climits>
#include <new>

namespace XJStringArrayImpl
{
const char* const kSourceFile = "XJOStringArray";

// Both null, or both non-null with the same characters.
inline bool SameString(const XJString& a, const XJString& b)
{
    return a == b;
}
} // namespace XJStringArrayImpl

// ---------------------------------------------------------------------------
// Storage

bool XJStringArray::AddGrow(const XJStringArray& other)
{
    return AddGrowItems(other.m_pData, other.m_iNumItems, "XJStringArray::AddGrow()");
}

bool XJStringArray::Insert(int i, const XJString& s)
{
    return InsertItem(i, s, "XJStringArray::Insert()");
}

bool XJStringArray::Insert(int i, const XJStringArray& other)
{
    return InsertItems(i, other.m_pData, other.m_iNumItems, "XJStringArray::Insert()");
}

void XJStringArray::AppendNoGrow(const XJStringArray& other)
{
    AppendNoGrowItems(other.m_pData, other.m_iNumItems, "XJStringArray::AppendNoGrow()");
}

void XJStringArray::AppendNoGrow(const XJString* values, int n)
{
    AppendNoGrowItems(values, n, "XJStringArray::AppendNoGrow()");
}

// ---------------------------------------------------------------------------
// Order

bool XJStringArray::IsSorted() const
{
    for (int k = 1; k < m_iNumItems; ++k)
    {
        // Only a strict descent fails, so equal neighbours count as sorted, as does a list of no
        // or one item.
        if (m_pData[k - 1] > m_pData[k])
            return false;
    }
    return true;
}

void XJStringArray::Sort(bool checkFirst)
{
    if (m_iNumItems < 1 || (checkFirst && IsSorted()))
        return;
    XJSortStrings(m_pData, m_iNumItems);
}

// Leaves the items in place and returns their order as positions: "c", "a", "b" with four slots
// allocated gives 1, 2, 0, 3. The caller owns the block and releases it with delete[]. Null means
// no storage or a refused allocation.
int* XJStringArray::GetSortedIndices(bool checkFirst) const
{
    if (m_iNumAllocated < 1)
        return nullptr;
    int* index = new (std::nothrow) int[m_iNumAllocated];
    if (!index)
        return nullptr;
    // Only the items in use are ordered: the spare slots hold leftovers that
    // must not be sorted in among them.
    if (checkFirst && IsSorted())
    {
        for (int k = 0; k < m_iNumItems; ++k)
            index[k] = k;
    }
    else
    {
        XJSortIndexByString(m_pData, index, m_iNumItems);
    }
    // Spare slots map to themselves, so the whole block holds valid slot numbers.
    for (int k = m_iNumItems; k < m_iNumAllocated; ++k)
        index[k] = k;
    return index;
}

// Equal items must be neighbours to be found, hence the sort, and the original order is lost: "b",
// "a", "b" becomes "a", "b". With alreadySorted set on an unsorted list, only adjacent repeats go.
// True means the list was processed, not that something was removed; an empty list gives false.
bool XJStringArray::RemoveDuplicates(bool alreadySorted)
{
    if (m_iNumItems < 1)
        return false;
    if (!alreadySorted)
        Sort(true);
    XJStringArray unique;
    // Room for the worst case, no duplicates at all, is reserved here because the loop writes
    // straight into the slots without growing.
    if (!unique.SetSize(m_iNumItems, -1, false))
        return XJAllocationError("XJStringArray::RemoveDuplicates()",
                                 XJStringArrayImpl::kSourceFile, __LINE__);
    for (int k = 0; k < m_iNumItems; ++k)
    {
        if (k == 0 || !XJStringArrayImpl::SameString(m_pData[k], m_pData[k - 1]))
            unique.m_pData[unique.m_iNumItems++] = m_pData[k];
    }
    if (unique.m_iNumItems < m_iNumItems)
        *this = unique;
    return true;
}

// ---------------------------------------------------------------------------
// Searches

int XJStringArray::Find(const XJString& s, int start, bool caseSensitive) const
{
    // A start past the end is a plain miss, so callers can loop with the last hit plus one.
    if (!m_pData || start >= m_iNumItems)
        return -1;
    for (int k = start < 0 ? 0 : start; k < m_iNumItems; ++k)
    {
        if (caseSensitive ? XJStringArrayImpl::SameString(m_pData[k], s)
                          : m_pData[k].CompareNoCase(s) == 0)
            return k;
    }
    return -1;
}

int XJStringArray::FindContaining(const XJString& text, int start, bool caseSensitive,
                                  int* pos) const
{
    if (pos)
        *pos = -1;
    if (!m_pData || start >= m_iNumItems)
        return -1;
    for (int k = start < 0 ? 0 : start; k < m_iNumItems; ++k)
    {
        const int p = m_pData[k].Find(text, 0, true, caseSensitive);
        if (p >= 0)
        {
            if (pos)
                *pos = p;
            return k;
        }
    }
    return -1;
}

// Prefers the item where the text appears earliest, ignoring case. For "bar" in "foobar", "bar",
// "rebar" the positions are 3, 0 and 2, so index 1 wins. On a tie the first item stays the best
// and numFound counts how many share that position.
int XJStringArray::FindBestContaining(const XJString& text, int* numFound) const
{
    int best = -1;
    int bestPosition = INT_MAX;
    int found = 0;
    int position = -1;
    for (int k = FindContaining(text, 0, false, &position); k >= 0;
         k = FindContaining(text, k + 1, false, &position))
    {
        if (position < bestPosition)
        {
            best = k;
            bestPosition = position;
            // A better position makes earlier ties irrelevant, so the count restarts.
            found = 1;
        }
        else if (position == bestPosition)
        {
            ++found;
        }
    }
    if (numFound)
        *numFound = found;
    return best;
}

// Binary search over lo to hi inclusive; a negative or too large hi means the last item. n goes to
// Compare as its count. Among equal items the hit can be any of them, not necessarily the first.
int XJStringArray::FindSorted(const XJString& key, int n, int lo, int hi) const
{
    if (!m_pData || m_iNumItems < 1)
        return -1;
    if (hi < 0 || hi >= m_iNumItems)
        hi = m_iNumItems - 1;
    if (lo < 0)
        lo = 0;
    while (lo <= hi)
    {
        const int mid = lo + (hi - lo) / 2;
        const int c = key.Compare(m_pData[mid], n);
        if (c == 0)
            return mid;
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

int XJStringArray::FindSortedRange(const XJString& key, int n, int lo, int hi, int* numFound) const
{
    if (numFound)
        *numFound = 0;
    const int hit = FindSorted(key, n, lo, hi);
    if (hit < 0)
        return -1;
    // FindSorted adjusted only its own copies of the bounds. Without repeating it, a hi of -1
    // would stop the upward scan at once and a negative lo would let the downward scan read before
    // the first item.
    if (hi < 0 || hi >= m_iNumItems)
        hi = m_iNumItems - 1;
    if (lo < 0)
        lo = 0;
    // Widens the hit both ways: in "a", "b", "b", "b", "c" the search for "b" hits index 2, giving
    // first 1, last 3 and a count of 3.
    int first = hit;
    while (first > lo && key.Compare(m_pData[first - 1], n) == 0)
        --first;
    int last = hit;
    while (last < hi && key.Compare(m_pData[last + 1], n) == 0)
        ++last;
    if (numFound)
        *numFound = last - first + 1;
    return first;
}

// ---------------------------------------------------------------------------
// Splitting and joining

bool XJStringArray::AddTokens(XJString text, XJString delimiter, bool trim, bool keepBlank)
{
    bool found = false;
    XJString token = text.GetFirstToken(delimiter, &found);
    // Stops at a blank token that no delimiter ended. "a,,b" thus yields a blank middle item when
    // keepBlank is set, but "a," yields only "a".
    while (!(token.IsBlank() && !found))
    {
        if (trim)
            token.Trim();
        // On failure the tokens added so far stay in the list.
        if ((keepBlank || !token.IsBlank()) && !SetGrow(m_iNumItems, token))
            return false;
        token = text.GetNextToken(delimiter, &found);
    }
    return true;
}

bool XJStringArray::AddQuotedTokens(const XJString& text, char delimiter, bool trim, bool keepBlank)
{
    XJString source(text);
    bool found = false;
    XJString token = source.GetFirstQuotedToken(delimiter, '"', '"', &found);
    while (!(token.IsBlank() && !found))
    {
        // The quotes come off after the loop test, so a final pair of empty quotes still counts as
        // an item under keepBlank. Trimming follows, so it also reaches blanks that were inside
        // the quotes.
        token.StripEnclosing('"', true);
        if (trim)
            token.Trim();
        if ((keepBlank || !token.IsBlank()) && !SetGrow(m_iNumItems, token))
            return false;
        token = source.GetNextQuotedToken(delimiter, '"', '"', &found);
    }
    return true;
}

XJString XJStringArray::Join(const XJString& separator) const
{
    XJString result("");
    if (m_iNumItems < 1)
        return result;
    const int separatorLength = separator.GetLength();
    long long total = static_cast<long long>(separatorLength) * (m_iNumItems - 1);
    for (int k = 0; k < m_iNumItems; ++k)
        total += m_pData[k].GetLength();
    // Summed in 64 bits; at INT_MAX the extra byte for the terminator would overflow the int
    // capacity, so an empty result is returned.
    if (total >= INT_MAX)
        return result;
    // One allocation; every append below copies into the reserved room.
    result.SetCapacity(static_cast<int>(total) + 1);
    for (int k = 0; k < m_iNumItems; ++k)
    {
        if (k > 0)
            result += separator;
        result += m_pData[k];
    }
    return result;
}

// Items without a width, or with one of zero or less, are joined unchanged. Widths of just 4 with
// "ab", "xyz", separator "|" and blank fill at the end give "ab  |xyz".
XJString XJStringArray::JoinPadded(const XJIntArray& widths, const XJString& separator, char fill,
                                   bool padAtEnd, bool cut) const
{
    XJString result("");
    if (m_iNumItems < 1)
        return result;
    const int numWidths = widths.GetNumItems();
    long long total = static_cast<long long>(separator.GetLength()) * (m_iNumItems - 1);
    for (int k = 0; k < m_iNumItems; ++k)
    {
        const int length = m_pData[k].GetLength();
        const int width = k < numWidths ? widths[k] : 0;
        // Has to predict what SetLength does below: short items grow to the width, long ones
        // shrink only when cut is set. The example above needs 1 + 4 + 3 = 8 characters.
        if (width > 0 && (length < width || (length > width && cut)))
            total += width;
        else
            total += length;
    }
    if (total >= INT_MAX)
        return result;
    result.SetCapacity(static_cast<int>(total) + 1);
    for (int k = 0; k < m_iNumItems; ++k)
    {
        if (k > 0)
            result += separator;
        const int width = k < numWidths ? widths[k] : 0;
        if (width > 0)
        {
            // Padding works on a copy, since the stored item must not change.
            XJString item(m_pData[k]);
            item.SetLength(width, fill, padAtEnd, cut);
            result += item;
        }
        else
        {
            result += m_pData[k];
        }
    }
    return result;
}

void XJStringArray::Dump(const XJString& separator) const
{
    if (m_iNumItems < 1)
    {
        XJTracePrintf("<empty>");
        return;
    }
    XJString text;
    for (int k = 0; k < m_iNumItems; ++k)
    {
        if (k > 0)
            text += separator;
        text += m_pData[k];
    }
    text += "\n";
    XJTracePrintStringNoBreak(text);
}
