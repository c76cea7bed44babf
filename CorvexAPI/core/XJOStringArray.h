// Array of engine strings: names of results, parts and sets, lines of text
// files, parsed parameters. Storage and growth as every typed array; items
// are copied by string assignment, never as bytes.
#ifndef XJOSTRINGARRAY_H
#define XJOSTRINGARRAY_H

#include "XJOArray.h"
#include "XJOString.h"

class XJStringArray : public XJTypedArray<XJString>
{
  public:
    XJStringArray() {}
    XJStringArray(const XJStringArray& other) : XJTypedArray<XJString>() { *this = other; }
    ~XJStringArray() override {}

    // Keeps its own grow step.
    XJStringArray& operator=(const XJStringArray& src)
    {
        AssignFrom(src, false);
        return *this;
    }
    // Item by item: both null, or both with the same characters.
    bool operator==(const XJStringArray& other) const { return EqualItems(other); }
    bool operator!=(const XJStringArray& other) const { return !EqualItems(other); }

    bool Add(const XJString& s) { return SetGrow(m_iNumItems, s); }
    bool AddGrow(const XJStringArray& other);
    bool Insert(int i, const XJString& s);
    bool Insert(int i, const XJStringArray& other);
    // n -1: to the end. The storage behind the new count keeps its strings.
    void Remove(int start, int n) { RemoveItems(start, n); }
    void AppendNoGrow(const XJStringArray& other);
    void AppendNoGrow(const XJString* values, int n);
    void Fill(const XJString& s) { FillItems(s); }
    bool SetData(const XJString* src, int n, int start = 0) { return SetDataItems(src, n, start); }

    // Order: empty strings first, then byte order.
    bool IsSorted() const;
    void Sort(bool checkFirst);
    // New buffer (delete[] by the caller) of allocated-count ints: the
    // ascending permutation of the items, then the unused slots in place.
    int* GetSortedIndices(bool checkFirst) const;
    bool RemoveDuplicates(bool alreadySorted);

    // Searches from start; -1 when nothing matches.
    int Find(const XJString& s, int start = 0, bool caseSensitive = true) const;
    int FindContaining(const XJString& text, int start = 0, bool caseSensitive = true,
                       int* pos = nullptr) const;
    // The item in which text (ignoring case) starts nearest to the front.
    int FindBestContaining(const XJString& text, int* numFound = nullptr) const;
    // Bisection of a sorted array, comparing n characters (-1: all).
    int FindSorted(const XJString& key, int n = -1, int lo = 0, int hi = -1) const;
    // The first of the run of items that compare equal to key.
    int FindSortedRange(const XJString& key, int n, int lo, int hi, int* numFound) const;

    // Appends the pieces of text between delimiters. A blank last piece is
    // never appended; other blank pieces only with keepBlank.
    bool AddTokens(XJString text, XJString delimiter, bool trim = true, bool keepBlank = false);
    // Delimiters inside double quotes do not split; one enclosing pair of
    // quotes is removed from each piece.
    bool AddQuotedTokens(const XJString& text, char delimiter, bool trim = true,
                         bool keepBlank = false);
    XJString Join(const XJString& separator) const;
    // Item i brought to widths[i] characters first where that is positive.
    XJString JoinPadded(const XJIntArray& widths, const XJString& separator, char fill,
                        bool padAtEnd, bool cut) const;
    void Dump(const XJString& separator) const;
};

#endif
