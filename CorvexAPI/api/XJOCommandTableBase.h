// The table of text commands: one item per command, sorted by token, with a
// tree of the tokens' words through which a typed text is resolved word by
// word. Every word may be shortened to a prefix that is unique at its
// place; a word typed in full wins over longer words that begin with it.
// The application derives its table and its items from these classes.
#ifndef XJOCOMMANDTABLEBASE_H
#define XJOCOMMANDTABLEBASE_H

#include "XJOArray.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"

class XJIdNameArray;

class XJCommandItem : public XJObject
{
  public:
    // Flag values. Exactly 1 means always available; the others are bits.
    enum
    {
        kAlwaysAvailable = 1,
        kInternal = 8,
        kDisabled = 16,
        kObsolete = 32
    };

    XJCommandItem();
    XJCommandItem(int id, const char* token, int flags, const char* syntax = nullptr,
                  const char* description = nullptr);
    XJCommandItem(const XJCommandItem& other);
    XJCommandItem& operator=(const XJCommandItem& other);
    ~XJCommandItem() override;

    virtual XJString GetSyntax() const { return m_syntax; }
    virtual XJString GetDescription() const { return m_description; }
    // The reason (16 disabled, 32 obsolete, 8 internal) is written only
    // when the item is not available.
    virtual bool IsAvailable(int* reason, bool internalAllowed) const;

    int GetID() const { return m_iCommandID; }
    void SetID(int id) { m_iCommandID = id; }
    const XJString& GetToken() const { return m_token; }
    void SetToken(const XJString& token) { m_token = token; }
    int GetFlags() const { return m_iFlags; }
    void SetFlags(int flags) { m_iFlags = flags; }
    void SetSyntax(const XJString& syntax) { m_syntax = syntax; }
    void SetDescription(const XJString& description) { m_description = description; }

  protected:
    int m_iCommandID;
    XJString m_token;
    int m_iFlags;
    XJString m_syntax;
    XJString m_description;
};

// Items as the table and its callers pass them around; the array never
// deletes what it holds.
typedef XJOArray<XJCommandItem*, XJCommandItem*> XJCommandItemArray;

class XJCmdTokenTreeEntry;
typedef XJOArray<const XJCmdTokenTreeEntry*, const XJCmdTokenTreeEntry*> XJCmdTokenTreeEntryList;

// One word of the command tokens. A node ends the command whose token stops
// at its word and may have children for longer tokens that go on.
class XJCmdTokenTreeEntry
{
  public:
    XJCmdTokenTreeEntry();
    ~XJCmdTokenTreeEntry();

    XJCmdTokenTreeEntry(const XJCmdTokenTreeEntry&) = delete;
    XJCmdTokenTreeEntry& operator=(const XJCmdTokenTreeEntry&) = delete;

    // list: (item index, text still to place below this node), in the
    // sorted order of the table's items.
    bool AddItems(const XJIdNameArray& list, int level);
    // First child whose word begins with the typed word, or -1.
    int FindChildren(const XJString& word, int* count) const;
    // A command index, -1 (unrecognised) or -2 (ambiguous, candidates
    // listed with their full command texts).
    int Match(const XJString& text, XJString* argumentText, XJIdNameArray* candidates,
              XJCmdTokenTreeEntryList* candidateNodes) const;
    int FindCommand(const XJString& text, XJString* argumentText, XJIdNameArray* candidates) const;
    int FindAvailableCommand(const XJString& text, const XJCommandItemArray& items,
                             bool internalAllowed, XJString* argumentText,
                             XJIdNameArray* candidates) const;
    bool HasAvailableCommand(const XJCommandItemArray& items, bool recursive,
                             bool internalAllowed) const;

    int GetNumChildren() const { return m_children.GetNumItems(); }
    XJCmdTokenTreeEntry* GetChild(int index) const { return m_children[index]; }
    const XJString& GetWord() const { return m_word; }
    int GetLevel() const { return m_iLevel; }
    int GetCommandIndex() const { return m_iCommandIndex; }

    void Dump() const;

  private:
    typedef XJAEX<XJCmdTokenTreeEntry*, XJANRC<XJCmdTokenTreeEntry*>, XJADP,
                  XJANP<XJCmdTokenTreeEntry*, XJADP>>
        Children;

    bool AddChild(XJCmdTokenTreeEntry* child);
    int MatchInChild(int child, const XJString& rest, XJString* argumentText,
                     XJIdNameArray* candidates, XJCmdTokenTreeEntryList* candidateNodes) const;
    void ListCandidates(int first, int count, XJIdNameArray* candidates,
                        XJCmdTokenTreeEntryList* candidateNodes) const;

    XJString m_word;
    Children m_children;
    int m_iLevel;
    int m_iCommandIndex;
};

class XJCommandTableBase : public XJObject
{
  public:
    XJCommandTableBase();
    ~XJCommandTableBase() override;

    XJCommandTableBase(const XJCommandTableBase&) = delete;
    XJCommandTableBase& operator=(const XJCommandTableBase&) = delete;

    // Lookups; the table must be finalised. Results are an item index, -1
    // (unrecognised) or -2 (ambiguous).
    virtual int FindCommand(const XJString& text, XJString* argumentText);
    virtual int ParseCommand(const XJString& text, XJString& commandWord, XJString* argumentText,
                             bool checkAvailability);
    virtual int GetMatchingCommandIDs(const XJString& text, XJIdNameArray& list,
                                      bool checkAvailability);
    // Plain prefix search over whole tokens; appends to the list.
    virtual int FindCommandsByWord(const XJString& text, XJIdNameArray& list,
                                   bool checkAvailability);

    // Takes every item out of the array (its slots become null): the table
    // keeps it, or deletes a disabled one unless disabled items are kept.
    bool AddCommandItems(XJCommandItemArray& items);
    bool Finalize();
    bool SortCommandTable();
    bool BuildCmdTokenTree();
    bool BuildCmdIDLookupArray();

    int GetNumItems() const { return m_items.GetNumItems(); }
    XJCommandItem* GetItem(int index) const;
    XJCommandItem* GetMatchedItem() const { return GetItem(m_iMatchedIndex); }
    XJString GetItemToken(int index) const;
    int GetMatchedIndex() const { return m_iMatchedIndex; }

    int FindIndexByID(int id) const;
    XJCommandItem* FindItemByID(int id) const { return GetItem(FindIndexByID(id)); }
    XJString GetTokenByID(int id, const XJString& defaultText) const;
    XJString GetMatchedToken(const XJString& defaultText) const;

    bool FindDuplicateTokens(XJIntArray* indices) const;
    bool FindDuplicateIDs(XJIntArray* ids, XJIntArray* indices) const;

    bool IsFinalized() const { return m_bFinalized; }
    void SetOwnsItems(bool owns) { m_bOwnsItems = owns; }
    bool GetOwnsItems() const { return m_bOwnsItems; }
    void SetExcludeInternalCommands(bool exclude) { m_bExcludeInternal = exclude; }
    bool GetExcludeInternalCommands() const { return m_bExcludeInternal; }
    void SetKeepDisabledCommands(bool keep) { m_bKeepDisabled = keep; }
    bool GetKeepDisabledCommands() const { return m_bKeepDisabled; }
    const XJCmdTokenTreeEntry* GetTokenTree() const { return m_pTokenTree; }

  protected:
    bool m_bFinalized;
    bool m_bOwnsItems;
    XJCommandItemArray m_items;
    XJIntIndexArray m_idLookup;
    XJCmdTokenTreeEntry* m_pTokenTree;
    int m_iMatchedIndex;
    bool m_bExcludeInternal;
    bool m_bKeepDisabled;
};

#endif
