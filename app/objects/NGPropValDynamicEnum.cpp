/*
 * Holds a choice from a list that can change at run time: ids and names in parallel arrays,
 * optional labels, the current id, and a free text that stands in when the id has no listed name.
 * Text goes through SetFromText, which looks the items up by name, then by label, and stores the
 * id found. A temporary value without items keeps the text instead, and CopyFrom later resolves it
 * against the receiving object's own list. GetSaveText and SetFromSaveText carry the current id,
 * the ids and the names through one line of text.
 */
#include "NGPropInfo.h"
#include "NGPropVal.h"
#include "NGPropValText.h"

NGPropValDynamicEnum::NGPropValDynamicEnum(NGPropInfo* info, bool temporary)
    : NGPropVal(NGPropInfo::kDynamicEnum, info, temporary), m_iCurrentID(-1), m_freeText("")
{
}

bool NGPropValDynamicEnum::IsEqual(const NGPropVal* other) const
{
    if (!other || other->GetKind() != NGPropInfo::kDynamicEnum)
        return false;
    const NGPropValDynamicEnum* d = static_cast<const NGPropValDynamicEnum*>(other);
    // Two values are equal by id and free text; their item lists are not compared.
    return d->m_iCurrentID == m_iCurrentID && d->m_freeText.CompareNoCase(m_freeText) == 0;
}

void NGPropValDynamicEnum::SetItems(const XJIntArray& ids, const XJStringArray& names,
                                    const XJStringArray* labels)
{
    // The arrays belong together by position, but their lengths are not checked here, which is why
    // the getters test an index against the array they read.
    m_itemIDs = ids;
    m_itemNames = names;
    if (labels)
        m_itemLabels = *labels;
    else
        m_itemLabels.Resize(0);
}

void NGPropValDynamicEnum::ClearItems()
{
    m_itemIDs.Resize(0);
    m_itemNames.Resize(0);
}

bool NGPropValDynamicEnum::AddItem(int id, const XJString& name, bool atFront)
{
    if (atFront)
        return m_itemIDs.Insert(0, id) && m_itemNames.Insert(0, name);
    return m_itemIDs.Add(id) && m_itemNames.Add(name);
}

bool NGPropValDynamicEnum::RemoveItem(int id)
{
    const int index = FindItem(id);
    if (index < 0)
        return false;
    m_itemIDs.Remove(index, 1);
    // Names and labels may be shorter than the ids, so each is cut only if it has an entry at this
    // index.
    if (index < m_itemNames.GetNumItems())
        m_itemNames.Remove(index, 1);
    if (index < m_itemLabels.GetNumItems())
        m_itemLabels.Remove(index, 1);
    return true;
}

int NGPropValDynamicEnum::FindItem(int id) const
{
    return m_itemIDs.Find(id);
}

// The id is not checked against the list. The free text is cleared so that it cannot pass for the
// name of the new id.
void NGPropValDynamicEnum::SetCurrentID(int id)
{
    m_iCurrentID = id;
    m_freeText = "";
}

void NGPropValDynamicEnum::SetCurrentIDAndText(int id, const XJString& text)
{
    m_iCurrentID = id;
    m_freeText = ~text;
}

// Tries the listed name, then the free text, then "UNKNOWN". With id 7 not in the list and the
// text "Rear", the result is "Rear".
XJString NGPropValDynamicEnum::GetCurrentName() const
{
    const int index = FindItem(m_iCurrentID);
    if (index >= 0 && index < m_itemNames.GetNumItems() && !m_itemNames[index].IsBlank())
        return m_itemNames[index];
    if (!m_freeText.IsBlank())
        return m_freeText;
    return XJString("UNKNOWN");
}

XJString NGPropValDynamicEnum::GetCurrentLabel() const
{
    const int index = FindItem(m_iCurrentID);
    if (index >= 0 && index < m_itemLabels.GetNumItems() && !m_itemLabels[index].IsBlank())
        return m_itemLabels[index];
    if (!m_freeText.IsBlank())
        return m_freeText;
    return XJString("UNKNOWN");
}

namespace NGPropValDynamicEnumImpl
{
// Equal ignoring case wins at once; otherwise the only name that begins
// with the text. -2: nothing matched (the caller may try the labels).
int MatchNames(const XJStringArray& names, int n, const XJString& text, int* count)
{
    int found = 0;
    int index = -1;
    for (int i = 0; i < n; ++i)
    {
        if (names[i].CompareNoCase(text) == 0)
        {
            *count = 1;
            // An exact match overrides prefix matches counted before it: for "node", the names
            // "NodeSet", "Node" give index 1 and a count of 1.
            return i;
        }
        if (names[i].StartsWithNoCase(text))
        {
            ++found;
            index = i;
        }
    }
    *count = found;
    if (found == 0)
        return -2;
    // Several prefix matches give -1 and leave their number in count: "str" against "Stress",
    // "Strain" counts 2, while "stre" finds index 0.
    return found == 1 ? index : -1;
}
} // namespace NGPropValDynamicEnumImpl

int NGPropValDynamicEnum::FindItemIndexByText(const XJString& text, int* count) const
{
    int local = 0;
    int* c = count ? count : &local;
    *c = 0;
    // Only positions that have both an id and a name are searched.
    const int n = m_itemIDs.GetNumItems() < m_itemNames.GetNumItems() ? m_itemIDs.GetNumItems()
                                                                        : m_itemNames.GetNumItems();
    if (n == 0)
        return -1;
    int index = NGPropValDynamicEnumImpl::MatchNames(m_itemNames, n, text, c);
    // Labels are tried only if no name matched at all (-2); an ambiguous name (-1) stays
    // ambiguous. There must be one label per searched item, or the positions would not correspond.
    if (index == -2 && m_itemLabels.GetNumItems() == n)
        index = NGPropValDynamicEnumImpl::MatchNames(m_itemLabels, n, text, c);
    return index < 0 ? -1 : index;
}

int NGPropValDynamicEnum::FindIDByText(const XJString& text, int* count) const
{
    const int index = FindItemIndexByText(text, count);
    return index >= 0 ? m_itemIDs[index] : -1;
}

bool NGPropValDynamicEnum::SetFromText(const XJString& text, int* status)
{
    if (GetNumItems() == 0)
    {
        if (!m_bTemporary)
        {
            SetStatus(status, kGeneralError);
            return false;
        }
        // Resolved later against the items of each object it is copied to.
        m_freeText = ~text;
        // An id of -1 together with a free text is what makes CopyFrom look the text up again.
        m_iCurrentID = -1;
        SetStatus(status, 0);
        return true;
    }
    if (NGPropValText::IsBlank(text))
    {
        SetStatus(status, kMissing);
        return false;
    }
    int count = 0;
    const int id = FindIDByText(text, &count);
    // An item may itself have the id -1, which SetFromSaveText gives to entries it cannot read, so
    // success is judged by the index and not by the id.
    if (FindItemIndexByText(text, nullptr) < 0)
    {
        SetStatus(status, count > 1 ? kAmbiguous : kIllegal);
        return false;
    }
    SetCurrentID(id);
    SetStatus(status, 0);
    return true;
}

bool NGPropValDynamicEnum::CopyFrom(const NGPropVal* other, int* status)
{
    if (!other || other->GetKind() != NGPropInfo::kDynamicEnum)
        return false;
    const NGPropValDynamicEnum* d = static_cast<const NGPropValDynamicEnum*>(other);
    // Without a current id the other value has just its text, which is looked up in this object's
    // list.
    if (d->m_iCurrentID < 0)
        return SetFromText(d->m_freeText, status);
    if (GetNumItems() == 0 && !m_bTemporary)
    {
        SetStatus(status, kGeneralError);
        return false;
    }
    // The list is not copied, so the other value's id must exist among the items here.
    if (FindItem(d->m_iCurrentID) < 0)
    {
        SetStatus(status, kIllegal);
        return false;
    }
    SetCurrentID(d->m_iCurrentID);
    SetStatus(status, 0);
    return true;
}

XJString NGPropValDynamicEnum::GetSaveText() const
{
    // With 5 current and two items the text is: 5 2 5:"Front" 7:"Back". Labels and the free text
    // are not written, and a missing name becomes an empty pair of quotes.
    const int n = GetNumItems();
    XJString text = XJString::Format("%d %d", m_iCurrentID, n);
    for (int i = 0; i < n; ++i)
        text += XJString::Format(" %d:\"%s\"", m_itemIDs[i],
                                 i < m_itemNames.GetNumItems() ? ~m_itemNames[i] : "");
    return text;
}

namespace NGPropValDynamicEnumImpl
{
// Tokens reach to the next blank (or tab) that is not inside double quotes.
std::vector<XJString> QuotedTokens(const XJString& text)
{
    std::vector<XJString> tokens;
    const char* p = ~text;
    while (*p)
    {
        while (*p == ' ' || *p == '\t')
            ++p;
        const char* start = p;
        bool quoted = false;
        // A quote flips the state, so 7:"Rear left" stays one token, with its quotes still in it.
        while (*p && (quoted || (*p != ' ' && *p != '\t')))
        {
            if (*p == '"')
                quoted = !quoted;
            ++p;
        }
        if (p > start)
        {
            XJString token;
            token.Set(start, static_cast<int>(p - start));
            tokens.push_back(token);
        }
    }
    return tokens;
}
} // namespace NGPropValDynamicEnumImpl

bool NGPropValDynamicEnum::SetFromSaveText(const XJString& text)
{
    const std::vector<XJString> tokens = NGPropValDynamicEnumImpl::QuotedTokens(text);
    int current = -1;
    int count = 0;
    if (tokens.empty() || !NGPropValText::ReadInt(~tokens[0], &current))
        current = -1;
    if (tokens.size() < 2 || !NGPropValText::ReadInt(~tokens[1], &count))
        count = 0;
    m_iCurrentID = current;
    m_freeText = "";
    // Without a positive count the item arrays are left as they are. Past this point there are at
    // least two tokens, because count comes from the second one, so the subtraction below cannot
    // wrap.
    if (count <= 0)
        return true;
    // The count is the file's word: only the items actually there are read.
    const size_t available = tokens.size() - 2;
    // A count of 5 followed by two item tokens reads two items.
    const int n = static_cast<size_t>(count) < available ? count : static_cast<int>(available);
    XJIntArray ids;
    XJStringArray names;
    for (int i = 0; i < n; ++i)
    {
        const XJString& token = tokens[static_cast<size_t>(i) + 2];
        // The first colon ends the id, so a name may contain colons itself.
        const int colon = token.Find(':');
        int id = -1;
        XJString name("");
        if (colon >= 0)
        {
            if (!NGPropValText::ReadInt(~token.Left(colon), &id))
                id = -1;
            name = token.Mid(colon + 1);
            // The length test keeps a single quote from counting as both the opening and the
            // closing one.
            if (name.GetLength() >= 2 && (~name)[0] == '"' && (~name)[name.GetLength() - 1] == '"')
                name = name.Mid(1, name.GetLength() - 2);
        }
        ids.Add(id);
        names.Add(name);
    }
    m_itemIDs = ids;
    m_itemNames = names;
    return true;
}
