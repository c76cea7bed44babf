// Blocks that attach lists to the elements of element blocks:
// "*SET", a named element set whose items are grouped per element block,
// and "*ELEMENTPROPERTIES", one property ID per element of one element
// block.
//
// Set items are element indices or element IDs. A file holds indices
// one-based; in memory they are zero-based.
#ifndef XJOXJFSETBLOCKS_H
#define XJOXJFSETBLOCKS_H

#include "XJOArray.h"
#include "XJOTemplateArray.h"
#include "XJOXJFBlocks.h"

// The items of one set that belong to one element block.
struct XJFSetItemBlock
{
    XJFSetItemBlock() : m_iBlockID(-1), m_iNumLines(0) {}
    explicit XJFSetItemBlock(int blockID) : m_iBlockID(blockID), m_iNumLines(0) {}

    int GetBlockID() const { return m_iBlockID; }
    const XJIntArray& GetItems() const { return m_items; }
    int GetNumItems() const { return m_items.GetNumItems(); }

    // ID of the *ELEMENTS block the items refer to.
    int m_iBlockID;
    XJIntArray m_items;
    // Data lines the text parse pass counted: what the read pass reads.
    int m_iNumLines;
};

typedef XJAEX<XJFSetItemBlock*, XJANRC<XJFSetItemBlock*>, XJADP, XJANP<XJFSetItemBlock*>>
    XJFSetItemBlockPArray;

class XJFSetBlock : public XJFBlock
{
  public:
    enum
    {
        kElementSet = 4
    };

    XJFSetBlock(XJFParser* pParser, int id);
    ~XJFSetBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override { return GetTotalNumItems(); }
    void ClearData() override;

    // The stated total when there is one; INT_MAX while a parsed block is
    // not read; else the items held.
    int GetTotalNumItems() const;

    int GetSetID() const { return m_iSetID; }
    void SetSetID(int id) { m_iSetID = id; }
    XJString GetName() const { return m_sName; }
    void SetName(const XJString& name) { m_sName = name; }
    int GetGeometryID() const { return m_iGeometryID; }
    void SetGeometryID(int id) { m_iGeometryID = id; }
    bool GetMapItemIDs() const { return m_bMapItemIDs; }
    void SetMapItemIDs(bool mapIDs) { m_bMapItemIDs = mapIDs; }
    int GetItemType() const { return m_iItemType; }
    // Only element sets exist: any other type is refused.
    bool SetItemType(int type);

    int GetNumItemBlocks() const { return m_itemBlocks.GetNumItems(); }
    // Null for an index outside the item blocks.
    XJFSetItemBlock* GetItemBlock(int index)
    {
        return index >= 0 && index < m_itemBlocks.GetNumItems() ? m_itemBlocks[index] : nullptr;
    }
    const XJFSetItemBlock* GetItemBlock(int index) const
    {
        return index >= 0 && index < m_itemBlocks.GetNumItems() ? m_itemBlocks[index] : nullptr;
    }
    // The set block owns the item block from here on, also when it cannot
    // be added (it is then deleted and false is answered).
    bool AddItemBlock(XJFSetItemBlock* pItemBlock);
    // Appends the values to the item block of that element block, which is
    // made when there is none yet.
    bool AddItems(const int* pValues, int count, int blockID);
    bool AddItem(int value, int blockID) { return AddItems(&value, 1, blockID); }

  private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    bool WriteText();
    bool WriteBinary();
    void ResetFields();

    XJString m_sName;
    int m_iSetID;
    int m_iGeometryID;
    int m_iItemType;
    bool m_bMapItemIDs;
    int m_iTotalNumItems;
    XJFSetItemBlockPArray m_itemBlocks;
};

class XJFElementPropertiesBlock : public XJFBlock
{
  public:
    XJFElementPropertiesBlock(XJFParser* pParser, int id);
    ~XJFElementPropertiesBlock() override;

    bool ResolveReferences() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override { return m_iNumPropertyIDs; }
    void ClearData() override;

    XJString GetName() const { return m_sName; }
    void SetName(const XJString& name) { m_sName = name; }
    int GetElementBlockID() const { return m_iElementBlockID; }
    void SetElementBlockID(int id) { m_iElementBlockID = id; }
    // One property ID per element of the element block, in element order.
    const XJIntArray& GetPropertyIDs() const { return m_propertyIDs; }
    int GetNumPropertyIDs() const { return m_iNumPropertyIDs; }
    bool SetPropertyIDs(const XJIntArray& ids);
    // The block error "... These numbers must be equal." unless the element
    // block has one element per property ID.
    bool CheckElementCount(int numElements, int numPropertyIDs, const char* method);

  private:
    // The next value of a text body, taking the directives on the way (both
    // passes read them); false at the end of the block.
    bool NextTextValue(int* pValue);
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();

    XJString m_sName;
    int m_iElementBlockID;
    XJIntArray m_propertyIDs;
    int m_iNumPropertyIDs;
};

#endif
