#include "NGObjectNames.h"

#include <cctype>
#include <climits>

namespace ng_object_names
{
bool HasName(const XJStringArray& names, const XJString& name)
{
    for (int i = 0; i < names.GetNumItems(); ++i)
        if (names[i] == name)
            return true;
    return false;
}

// n of "##n" when it names an object (1 to count), else 0.
int IndexName(const XJString& name, int count)
{
    if (!name.StartsWith(XJString("##")))
        return 0;
    const char* p = ~name + 2;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return 0;
    long n = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)) && n <= INT_MAX; ++p)
        n = n * 10 + (*p - '0');
    return n >= 1 && n <= count ? int(n) : 0;
}
} // namespace ng_object_names

int NGMatchObjectNames(const XJStringArray& objectNames, const XJString& pattern, bool preferExact,
                       XJIntArray& matches, const XJIntArray* candidates)
{
    matches.SetSize(0);
    const int count = candidates ? candidates->GetNumItems() : objectNames.GetNumItems();
    int best = -1;
    bool exact = false;
    for (int c = 0; c < count; ++c)
    {
        const int index = candidates ? (*candidates)[c] : c;
        if (index < 0 || index >= objectNames.GetNumItems())
            continue;
        const XJString& name = objectNames[index];
        const int position = pattern.IsEmpty() ? 0 : name.Find(pattern, 0, true, false);
        if (position < 0 || (best >= 0 && position > best))
            continue;
        const bool sameLength = name.GetLength() == pattern.GetLength();
        if (best < 0 || position < best)
        {
            matches.SetSize(0);
            matches.Add(index);
            best = position;
            if (preferExact && position == 0 && sameLength)
                exact = true;
            continue;
        }
        if (exact && preferExact && !sameLength)
            continue;
        matches.Add(index);
    }
    return matches.GetNumItems() > 0 ? matches[0] : -1;
}

int NGFindObjectNames(const XJStringArray& objectNames, const XJString& name, bool partial,
                      XJIntArray& matches)
{
    if (partial)
    {
        NGMatchObjectNames(objectNames, name, true, matches);
        return matches.GetNumItems();
    }
    matches.SetSize(0);
    for (int i = 0; i < objectNames.GetNumItems(); ++i)
        if (objectNames[i] == name)
            matches.Add(i);
    return matches.GetNumItems();
}

void NGResolveObjectNames(const XJStringArray& objectNames, const XJStringArray& names,
                          bool matchByPattern, bool allowAll, NGResolvedObjectNames& result)
{
    result.indices.SetSize(0);
    result.all = false;
    result.notFound.SetSize(0);
    result.ambiguous.SetSize(0);
    result.ambiguousCounts.SetSize(0);
    for (int i = 0; i < names.GetNumItems(); ++i)
    {
        if (allowAll && names[i].CompareNoCase(XJString("all")) == 0)
        {
            result.all = true;
            continue;
        }
        XJString name(names[i]);
        name.RemoveChar('"');
        XJIntArray matches;
        if (matchByPattern)
            NGMatchObjectNames(objectNames, name, true, matches);
        else
            for (int j = 0; j < objectNames.GetNumItems(); ++j)
                if (objectNames[j] == name)
                    matches.Add(j);
        if (matches.GetNumItems() == 0)
        {
            // An index name past the last object is a name without a match.
            const int n = ng_object_names::IndexName(name, objectNames.GetNumItems());
            if (n > 0)
                result.indices.AddSorted(n - 1);
            else
                result.notFound.Add(name);
            continue;
        }
        if (matches.GetNumItems() > 1)
        {
            result.ambiguous.Add(name);
            result.ambiguousCounts.Add(matches.GetNumItems());
        }
        for (int j = 0; j < matches.GetNumItems(); ++j)
            result.indices.AddSorted(matches[j]);
    }
}

XJString NGUniqueObjectName(const XJStringArray& objectNames, const XJString& baseName)
{
    XJString name(baseName);
    for (int n = 2; ng_object_names::HasName(objectNames, name); ++n)
        name = XJString::Format("%s (%d)", ~baseName, n);
    return name;
}
