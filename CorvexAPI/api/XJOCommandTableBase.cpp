#include "XJOCommandTableBase.h"

#include "XJOIdArrays.h"
#include "XJOStringArray.h"
#include "XJOTrace.h"

#include <cstring>
#include <memory>
#include <new>

namespace XJCommandTableImpl
{
const char* const kSourceFile = "XJOCommandTableBase";

// What is left of a text for the next node: the text after its first word.
XJString SplitFirstWord(const XJString& text, XJString& word)
{
    XJString copy(text);
    word = copy.GetFirstWord();
    return copy.GetRemainder();
}

// The longest text with which every candidate name begins.
XJString CommonPrefix(const XJIdNameArray& candidates)
{
    const int n = candidates.GetNumItems();
    if (n < 1)
        return XJString("");
    const XJString& first = *candidates.GetName(0);
    int length = first.GetLength();
    for (int i = 1; i < n && length > 0; ++i)
    {
        const char* a = ~first;
        const char* b = ~*candidates.GetName(i);
        int k = 0;
        while (k < length && b[k] != '\0' && a[k] == b[k])
            ++k;
        length = k;
    }
    return first.Left(length);
}
} // namespace XJCommandTableImpl

// ---------------------------------------------------------------------------
// XJCommandItem

XJCommandItem::XJCommandItem() : XJObject("XJCommandItem"), m_iCommandID(-1), m_iFlags(0)
{
    m_token = "";
    m_syntax = "";
    m_description = "";
}

XJCommandItem::XJCommandItem(int id, const char* token, int flags, const char* syntax,
                             const char* description)
    : XJObject("XJCommandItem"), m_iCommandID(id), m_token(token ? token : ""), m_iFlags(flags),
      m_syntax(syntax ? syntax : ""), m_description(description ? description : "")
{
}

XJCommandItem::XJCommandItem(const XJCommandItem& other)
    : XJObject(other), m_iCommandID(other.m_iCommandID), m_token(other.m_token),
      m_iFlags(other.m_iFlags), m_syntax(other.m_syntax), m_description(other.m_description)
{
}

XJCommandItem& XJCommandItem::operator=(const XJCommandItem& other)
{
    if (this != &other)
    {
        m_iCommandID = other.m_iCommandID;
        m_token = other.m_token;
        m_iFlags = other.m_iFlags;
        m_syntax = other.m_syntax;
        m_description = other.m_description;
    }
    return *this;
}

XJCommandItem::~XJCommandItem() {}

bool XJCommandItem::IsAvailable(int* reason, bool internalAllowed) const
{
    int why = 0;
    if (m_iFlags == kAlwaysAvailable)
        return true;
    if (m_iFlags & kDisabled)
        why = kDisabled;
    else if (m_iFlags & kObsolete)
        why = kObsolete;
    else if (internalAllowed)
        return true;
    else if (m_iFlags & kInternal)
        why = kInternal;
    else
        return true;
    if (reason)
        *reason = why;
    return false;
}

// ---------------------------------------------------------------------------
// XJCmdTokenTreeEntry

XJCmdTokenTreeEntry::XJCmdTokenTreeEntry() : m_word(""), m_iLevel(-1), m_iCommandIndex(-1) {}

XJCmdTokenTreeEntry::~XJCmdTokenTreeEntry() {}

bool XJCmdTokenTreeEntry::AddChild(XJCmdTokenTreeEntry* child)
{
    if (!child)
        return XJAllocationError("XJCmdTokenTreeEntry::AddItems()", XJCommandTableImpl::kSourceFile,
                                 __LINE__);
    if (m_children.Add(child) < 0)
    {
        delete child;
        return XJAllocationError("XJCmdTokenTreeEntry::AddItems()", XJCommandTableImpl::kSourceFile,
                                 __LINE__);
    }
    return true;
}

bool XJCmdTokenTreeEntry::AddItems(const XJIdNameArray& list, int level)
{
    m_iLevel = level;
    const int n = list.GetNumItems();
    int i = 0;
    if (n == 0)
        return true;
    if (list.GetName(0)->IsBlank())
    {
        m_iCommandIndex = list.GetId(0);
        i = 1;
    }
    while (i < n)
    {
        XJString word;
        const XJString rest = XJCommandTableImpl::SplitFirstWord(*list.GetName(i), word);
        XJCmdTokenTreeEntry* child = new (std::nothrow) XJCmdTokenTreeEntry;
        if (!AddChild(child))
            return false;
        child->m_word = word;

        XJIdNameArray childList;
        if (!childList.Add(list.GetId(i), rest))
            return XJAllocationError("XJCmdTokenTreeEntry::AddItems()",
                                     XJCommandTableImpl::kSourceFile, __LINE__);
        int j = i + 1;
        for (; j < n; ++j)
        {
            const XJString& text = *list.GetName(j);
            if (text == word)
            {
                // The same command text once more: a leaf of its own, so
                // that typing it stays ambiguous.
                XJCmdTokenTreeEntry* leaf = new (std::nothrow) XJCmdTokenTreeEntry;
                if (!AddChild(leaf))
                    return false;
                leaf->m_word = word;
                leaf->m_iLevel = level + 1;
                leaf->m_iCommandIndex = list.GetId(j);
                continue;
            }
            XJString nextWord;
            const XJString nextRest = XJCommandTableImpl::SplitFirstWord(text, nextWord);
            if (nextWord != word)
                break;
            if (!childList.Add(list.GetId(j), nextRest))
                return XJAllocationError("XJCmdTokenTreeEntry::AddItems()",
                                         XJCommandTableImpl::kSourceFile, __LINE__);
        }
        if (!child->AddItems(childList, level + 1))
            return false;
        i = j;
    }
    return true;
}

int XJCmdTokenTreeEntry::FindChildren(const XJString& word, int* count) const
{
    if (count)
        *count = 0;
    const int n = m_children.GetNumItems();
    if (n == 0)
        return -1;
    const char* typed = ~word;
    const size_t length = static_cast<size_t>(word.GetLength());
    int lo = 0;
    int hi = n - 1;
    int found = -1;
    while (lo <= hi)
    {
        const int mid = lo + (hi - lo) / 2;
        const int c = std::strncmp(typed, ~m_children[mid]->m_word, length);
        if (c == 0)
        {
            found = mid;
            break;
        }
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    if (found < 0)
        return -1;
    int first = found;
    while (first > 0 && std::strncmp(typed, ~m_children[first - 1]->m_word, length) == 0)
        --first;
    int last = found;
    while (last + 1 < n && std::strncmp(typed, ~m_children[last + 1]->m_word, length) == 0)
        ++last;
    if (count)
        *count = last - first + 1;
    return first;
}

void XJCmdTokenTreeEntry::ListCandidates(int first, int count, XJIdNameArray* candidates,
                                         XJCmdTokenTreeEntryList* candidateNodes) const
{
    const bool root = m_iLevel < 0;
    for (int k = first; k < first + count; ++k)
    {
        const XJCmdTokenTreeEntry* child = m_children[k];
        if (candidates)
            candidates->Add(child->m_iCommandIndex,
                            root ? child->m_word : m_word + " " + child->m_word);
        if (candidateNodes)
            candidateNodes->SetAt(candidateNodes->GetNumItems(), child);
    }
}

int XJCmdTokenTreeEntry::MatchInChild(int child, const XJString& rest, XJString* argumentText,
                                      XJIdNameArray* candidates,
                                      XJCmdTokenTreeEntryList* candidateNodes) const
{
    const int result = m_children[child]->Match(rest, argumentText, candidates, candidateNodes);
    if (result == -2 && m_iLevel >= 0 && candidates)
    {
        // Below the root every level puts its word in front, so the names
        // come back as whole command texts.
        for (int k = 0; k < candidates->GetNumItems(); ++k)
            candidates->SetName(k, m_word + " " + *candidates->GetName(k));
    }
    return result;
}

int XJCmdTokenTreeEntry::Match(const XJString& text, XJString* argumentText,
                               XJIdNameArray* candidates,
                               XJCmdTokenTreeEntryList* candidateNodes) const
{
    if (argumentText)
        *argumentText = "";
    if (candidates)
        candidates->Free();
    if (candidateNodes)
        candidateNodes->SetSize(0);

    const int numChildren = m_children.GetNumItems();
    if (text.IsBlank())
    {
        if (m_iCommandIndex >= 0)
            return m_iCommandIndex;
        if (numChildren > 1)
        {
            ListCandidates(0, numChildren, candidates, candidateNodes);
            return -2;
        }
        // One way on: the missing words are filled in.
        if (numChildren == 1)
            return MatchInChild(0, XJString(""), argumentText, candidates, candidateNodes);
        return -1;
    }

    XJString word;
    const XJString rest = XJCommandTableImpl::SplitFirstWord(text, word);
    int count = 0;
    const int first = FindChildren(word, &count);
    if (first < 0)
    {
        if (m_iCommandIndex < 0)
            return -1;
        if (argumentText)
        {
            *argumentText = text;
            argumentText->TrimLeft(false);
        }
        return m_iCommandIndex;
    }
    if (count == 1 || (word == m_children[first]->m_word && m_children[first + 1]->m_word != word))
        return MatchInChild(first, rest, argumentText, candidates, candidateNodes);
    ListCandidates(first, count, candidates, candidateNodes);
    return -2;
}

int XJCmdTokenTreeEntry::FindCommand(const XJString& text, XJString* argumentText,
                                     XJIdNameArray* candidates) const
{
    return Match(XJString(text), argumentText, candidates, nullptr);
}

int XJCmdTokenTreeEntry::FindAvailableCommand(const XJString& text, const XJCommandItemArray& items,
                                              bool internalAllowed, XJString* argumentText,
                                              XJIdNameArray* candidates) const
{
    XJIdNameArray ownCandidates;
    XJIdNameArray* list = candidates ? candidates : &ownCandidates;
    XJCmdTokenTreeEntryList nodes;
    const int result = Match(text, argumentText, list, &nodes);
    const int numItems = items.GetNumItems();
    if (result >= 0)
    {
        const XJCommandItem* item = result < numItems ? items[result] : nullptr;
        return item && item->IsAvailable(nullptr, internalAllowed) ? result : -1;
    }
    if (result != -2)
        return result;

    for (int k = list->GetNumItems() - 1; k >= 0; --k)
    {
        if (k >= nodes.GetNumItems() ||
            !nodes[k]->HasAvailableCommand(items, true, internalAllowed))
            list->Remove(k, 1);
    }
    const int left = list->GetNumItems();
    if (left == 0)
        return -1;
    if (left > 1)
        return -2;
    int index = list->GetId(0);
    list->Free();
    // The one left may be available only below its own command; that
    // command must not be handed out then.
    if (index >= 0 && (index >= numItems || !items[index] ||
                       !items[index]->IsAvailable(nullptr, internalAllowed)))
        index = -1;
    return index;
}

bool XJCmdTokenTreeEntry::HasAvailableCommand(const XJCommandItemArray& items, bool recursive,
                                              bool internalAllowed) const
{
    if (m_iCommandIndex >= 0 && m_iCommandIndex < items.GetNumItems() && items[m_iCommandIndex] &&
        items[m_iCommandIndex]->IsAvailable(nullptr, internalAllowed))
        return true;
    if (!recursive)
        return false;
    for (int k = 0; k < m_children.GetNumItems(); ++k)
    {
        if (m_children[k]->HasAvailableCommand(items, true, internalAllowed))
            return true;
    }
    return false;
}

void XJCmdTokenTreeEntry::Dump() const
{
    const int indent = 2 * (m_iLevel + 1);
    for (int k = 0; k < m_children.GetNumItems(); ++k)
    {
        const XJCmdTokenTreeEntry* child = m_children[k];
        XJTracePrintf("Lvl: %d  Idx:%2d ... %*s%s", child->m_iLevel, child->m_iCommandIndex, indent,
                      "", ~child->m_word);
        child->Dump();
    }
}

// ---------------------------------------------------------------------------
// XJCommandTableBase

XJCommandTableBase::XJCommandTableBase()
    : XJObject("XJCommandTableBase"), m_bFinalized(false), m_bOwnsItems(true),
      m_pTokenTree(nullptr), m_iMatchedIndex(-1), m_bExcludeInternal(false), m_bKeepDisabled(false)
{
}

XJCommandTableBase::~XJCommandTableBase()
{
    delete m_pTokenTree;
    m_pTokenTree = nullptr;
    if (m_bOwnsItems)
    {
        for (int i = 0; i < m_items.GetNumItems(); ++i)
            delete m_items[i];
    }
    m_items.SetSize(0);
    m_idLookup.Free();
}

bool XJCommandTableBase::AddCommandItems(XJCommandItemArray& items)
{
    m_bFinalized = false;
    for (int i = 0; i < items.GetNumItems(); ++i)
    {
        XJCommandItem* item = items[i];
        items[i] = nullptr;
        if (!item)
            continue;
        XJString token(item->GetToken());
        token.CollapseBlanks();
        item->SetToken(token);
        if ((item->GetFlags() & XJCommandItem::kDisabled) && !m_bKeepDisabled)
        {
            delete item;
            continue;
        }
        if (!m_items.SetAt(m_items.GetNumItems(), item))
        {
            // Taken out of the caller's array, so ours to free.
            delete item;
            return XJAllocationError("XJCommandTableBase::AddCommandItems()",
                                     XJCommandTableImpl::kSourceFile, __LINE__);
        }
    }
    return true;
}

bool XJCommandTableBase::Finalize()
{
    m_bFinalized = false;
    if (!SortCommandTable() || !BuildCmdTokenTree() || !BuildCmdIDLookupArray())
        return false;
    m_bFinalized = true;
    return true;
}

bool XJCommandTableBase::SortCommandTable()
{
    const int n = m_items.GetNumItems();
    if (n == 0)
    {
        XJDebugError("XJCommandTableBase::SortCommandTable()", XJCommandTableImpl::kSourceFile,
                     __LINE__, "No items in command item array.");
        return true;
    }
    XJStringArray keys;
    for (int i = 0; i < n; ++i)
    {
        // Equal tokens keep their order by the number; the two blanks put a
        // token before every longer one that goes on with a blank.
        if (!keys.Add(XJString::Format("%s  %010d", ~m_items[i]->GetToken(), i)))
            return XJAllocationError("XJCommandTableBase::SortCommandTable()",
                                     XJCommandTableImpl::kSourceFile, __LINE__);
    }
    std::unique_ptr<int[]> order(keys.GetSortedIndices(true));
    std::unique_ptr<XJCommandItem*[]> sorted(new (std::nothrow) XJCommandItem*[n]);
    if (!order || !sorted)
        return XJAllocationError("XJCommandTableBase::SortCommandTable()",
                                 XJCommandTableImpl::kSourceFile, __LINE__);
    for (int k = 0; k < n; ++k)
        sorted[k] = m_items[order[k]];
    for (int k = 0; k < n; ++k)
        m_items[k] = sorted[k];
    return true;
}

bool XJCommandTableBase::BuildCmdTokenTree()
{
    delete m_pTokenTree;
    m_pTokenTree = new (std::nothrow) XJCmdTokenTreeEntry;
    if (!m_pTokenTree)
        return XJAllocationError("XJCommandTableBase::BuildCmdTokenTree()",
                                 XJCommandTableImpl::kSourceFile, __LINE__);
    XJIdNameArray list;
    bool ok = true;
    for (int i = 0; i < m_items.GetNumItems() && ok; ++i)
        ok = list.Add(i, m_items[i]->GetToken());
    if (ok)
        ok = m_pTokenTree->AddItems(list, -1);
    if (!ok)
    {
        delete m_pTokenTree;
        m_pTokenTree = nullptr;
        return XJAllocationError("XJCommandTableBase::BuildCmdTokenTree()",
                                 XJCommandTableImpl::kSourceFile, __LINE__);
    }
    return true;
}

bool XJCommandTableBase::BuildCmdIDLookupArray()
{
    const int n = m_items.GetNumItems();
    m_idLookup.Free();
    if (n == 0)
    {
        XJDebugError("XJCommandTableBase::BuildCmdIDLookupArray()", XJCommandTableImpl::kSourceFile,
                     __LINE__, "No items in command item array.");
        return true;
    }
    if (!m_idLookup.SetSize(n, -1, true))
        return XJAllocationError("XJCommandTableBase::BuildCmdIDLookupArray()",
                                 XJCommandTableImpl::kSourceFile, __LINE__);
    for (int i = 0; i < n; ++i)
        m_idLookup[i] = m_items[i]->GetID();
    return m_idLookup.BuildIndex();
}

XJCommandItem* XJCommandTableBase::GetItem(int index) const
{
    if (index < 0 || index >= m_items.GetNumItems())
        return nullptr;
    return m_items[index];
}

XJString XJCommandTableBase::GetItemToken(int index) const
{
    const XJCommandItem* item = GetItem(index);
    return item ? item->GetToken() : XJString("");
}

int XJCommandTableBase::FindIndexByID(int id) const
{
    const int index = m_idLookup.FindIndex(id);
    return index < m_items.GetNumItems() ? index : -1;
}

XJString XJCommandTableBase::GetTokenByID(int id, const XJString& defaultText) const
{
    const XJCommandItem* item = FindItemByID(id);
    return item ? item->GetToken() : defaultText;
}

XJString XJCommandTableBase::GetMatchedToken(const XJString& defaultText) const
{
    const XJCommandItem* item = GetMatchedItem();
    return item ? item->GetToken() : defaultText;
}

int XJCommandTableBase::FindCommand(const XJString& text, XJString* argumentText)
{
    const int result = m_pTokenTree ? m_pTokenTree->FindCommand(text, argumentText, nullptr) : -1;
    if (!m_pTokenTree && argumentText)
        *argumentText = "";
    m_iMatchedIndex = result >= 0 ? result : -1;
    return result;
}

int XJCommandTableBase::ParseCommand(const XJString& text, XJString& commandWord,
                                     XJString* argumentText, bool checkAvailability)
{
    commandWord = "";
    XJIdNameArray candidates;
    int result = -1;
    if (m_pTokenTree)
    {
        if (checkAvailability)
            result = m_pTokenTree->FindAvailableCommand(text, m_items, !m_bExcludeInternal, nullptr,
                                                        &candidates);
        else
            result = m_pTokenTree->FindCommand(text, nullptr, &candidates);
    }
    if (result >= 0)
        commandWord = GetItemToken(result);
    else if (result == -2)
        commandWord = XJCommandTableImpl::CommonPrefix(candidates);

    if (argumentText)
    {
        const int numWords = commandWord.CountItems();
        XJString rest(text);
        if (numWords == 0)
            *argumentText = rest;
        else if (rest.CountItems() <= numWords)
            *argumentText = "";
        else
        {
            rest.GetFirstWord();
            for (int k = 1; k < numWords; ++k)
                rest.GetNextWord();
            *argumentText = rest.GetRemainder();
            argumentText->TrimLeft(false);
        }
    }
    return result;
}

int XJCommandTableBase::GetMatchingCommandIDs(const XJString& text, XJIdNameArray& list,
                                              bool checkAvailability)
{
    list.Free();
    if (!m_pTokenTree)
        return -1;
    const int result =
        checkAvailability
            ? m_pTokenTree->FindAvailableCommand(text, m_items, !m_bExcludeInternal, nullptr, &list)
            : m_pTokenTree->FindCommand(text, nullptr, &list);
    if (result >= 0)
    {
        list.Free();
        list.Add(result, GetItemToken(result));
    }
    return result;
}

int XJCommandTableBase::FindCommandsByWord(const XJString& text, XJIdNameArray& list,
                                           bool checkAvailability)
{
    int found = 0;
    int index = -1;
    for (int i = 0; i < m_items.GetNumItems(); ++i)
    {
        const XJCommandItem* item = m_items[i];
        if (!item->GetToken().StartsWith(text))
            continue;
        if (checkAvailability && !item->IsAvailable(nullptr, !m_bExcludeInternal))
            continue;
        list.Add(i, item->GetToken());
        index = i;
        ++found;
    }
    if (found == 0)
        return -1;
    return found == 1 ? index : -2;
}

bool XJCommandTableBase::FindDuplicateTokens(XJIntArray* indices) const
{
    const int n = m_items.GetNumItems();
    bool any = false;
    for (int i = 0; i + 1 < n; ++i)
    {
        if (m_items[i]->GetToken() != m_items[i + 1]->GetToken())
            continue;
        any = true;
        if (indices)
        {
            indices->AddSorted(i);
            indices->AddSorted(i + 1);
        }
    }
    return any;
}

bool XJCommandTableBase::FindDuplicateIDs(XJIntArray* ids, XJIntArray* indices) const
{
    const int n = m_items.GetNumItems();
    if (n < 2)
        return false;
    XJIntArray seen;
    XJIntArray repeated;
    for (int i = 0; i < n; ++i)
    {
        bool added = false;
        seen.AddSorted(m_items[i]->GetID(), &added);
        if (!added)
            repeated.AddUnique(m_items[i]->GetID());
    }
    if (repeated.GetNumItems() == 0)
        return false;
    if (ids)
        ids->AddUnique(repeated);
    if (indices)
    {
        for (int i = 0; i < n; ++i)
        {
            if (repeated.Find(m_items[i]->GetID()) >= 0)
                indices->AddUnique(i);
        }
    }
    return true;
}
