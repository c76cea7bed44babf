// "*PROPERTIES" and "*PROPERTIES_NEW": one API property group (class type,
// one context, typed values) in a binary XJF file. Both keywords file under
// the "*PROPERTIES" type index.
#ifndef XJOXJFPROPERTIESBLOCK_H
#define XJOXJFPROPERTIESBLOCK_H

#include "XJORef.h"
#include "XJOXJFBlocks.h"

class XJPropertyGroupAPI;

class XJFPropertiesBlock : public XJFBlock
{
  public:
    XJFPropertiesBlock(XJFParser* pParser, int id);
    ~XJFPropertiesBlock() override;

    XJString GetInfoText() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    // Writes the block's own group.
    bool WriteBlock() override;
    int GetNumItems() override { return m_iNumProperties; }
    void ClearData() override { FreeBlock(); }

    // Drops the values with a fresh group; the class type found by the parse
    // pass stays, so that the block can be read again.
    void FreeBlock();
    // Writes that group as one block with this block's ID.
    bool WritePropertiesBlock(XJPropertyGroupAPI* pGroup);
    XJPropertyGroupAPI* GetPropertyGroup() const { return m_group.Get(); }

  private:
    int m_iNumProperties;
    XJRef<XJPropertyGroupAPI> m_group;
};

#endif
