// The "*ELEMENTS" block: the elements of one part in groups of one element
// type each, with the node references of every element and optional element
// IDs, plus the part's name, part ID, colour and the node block the
// references point into. Groups may name a cross-section and a direction
// block for beam expansions.
//
// In memory the references are zero-based node indices, or node IDs when the
// node mapping (and the node block) say so; a file holds indices one-based.
#ifndef XJOXJFELEMENTBLOCK_H
#define XJOXJFELEMENTBLOCK_H

#include "XJOArray.h"
#include "XJOElementTypes.h"
#include "XJOTemplateArray.h"
#include "XJOXJFBlocks.h"

#include <cstdint>

class XJDataFEMElements;

// Element type <-> binary type code of the element block.
int XJFElementTypeToCode(int type);
int XJFElementTypeFromCode(int code);

// Whether the data section that begins at sectionStart can hold neededBytes,
// for counts a binary parse pass must trust before it makes records for
// them; called once SkipDataSection has vouched for dataSize. A compressed
// section that its stored bytes cannot vouch for is expanded once to find
// out. The input position is left where it was; a refusal leaves a FileError
// on the block.
bool XJFCheckSectionHolds(XJFBlock& block, XJFFilePosition sectionStart, int dataSize,
                          int64_t neededBytes);

// One group of elements of one type. The exporter fills the fields directly.
struct XJFElementGroup
{
    XJFElementGroup()
        : m_iType(XJET_NULL), m_iNumElements(0), m_iCrossSectionID(-1), m_iDirectionID(-1)
    {
    }

    int m_iType;
    int m_iNumElements;
    // m_iNumElements x nodes-per-element references, element after element.
    XJIntArray m_connectivity;
    // One ID per element, or empty.
    XJIntArray m_ids;
    int m_iCrossSectionID;
    int m_iDirectionID;
};

typedef XJAEX<XJFElementGroup*, XJANRC<XJFElementGroup*>, XJADP, XJANP<XJFElementGroup*>>
    XJFElementGroupPArray;

class XJFElementBlock : public XJFBlock
{
  public:
    enum
    {
        kMapNodeIndices = 0,
        kMapNodeIDs = 1,
        kMapAutomatic = 255
    };

    XJFElementBlock(XJFParser* pParser, int id);
    ~XJFElementBlock() override;

    XJString GetInfoText() override;
    bool ResolveReferences() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override { return GetNumElements(); }
    void ClearData() override;

    // A new element set owned by the caller, or null; the references are
    // copied as the block holds them.
    XJDataFEMElements* GetFEMElements();
    // GetFEMElements for a caller that is done with the block's data: a
    // read block of one group hands its connectivity over instead of
    // copying it and is left as ClearData leaves it.
    XJDataFEMElements* TakeFEMElements();
    bool GetCombinedElementIDArray(XJIntArray& ids);

    bool AddElements(int type, const int* pNodes, int numElements, const int* pIDs,
                     int crossSectionID, int directionID);
    // Takes the group over, also when it cannot be added (then deleted).
    bool AddGroup(XJFElementGroup* pGroup);
    int GetNumGroups() const { return m_groups.GetNumItems(); }
    XJFElementGroup* GetGroup(int index) { return m_groups[index]; }
    const XJFElementGroup* GetGroup(int index) const { return m_groups[index]; }
    int GetNumElementsInGroup(int index) const
    {
        return index >= 0 && index < m_groups.GetNumItems() ? m_groups[index]->m_iNumElements : 0;
    }

    int GetNumElements() const;
    int GetNumElementNodes() const;
    int GetElementID(int index) const;
    int FindElementIndex(int id) const;
    bool HasIDs() const;

    void SetName(const XJString& name) { m_sName = name; }
    // The name, or the description while the name is empty.
    XJString GetName() const { return m_sName.IsEmpty() ? m_sDescription : m_sName; }
    const XJString& GetDescription() const { return m_sDescription; }
    int GetDescriptionBlockID() const { return m_iDescriptionBlockID; }
    void SetNodeBlockID(int id) { m_iNodeBlockID = id; }
    int GetNodeBlockID() const { return m_iNodeBlockID; }
    void SetPartID(int id) { m_iPartID = id; }
    int GetPartID() const { return m_iPartID; }
    void SetNodeMapping(uint8_t mapping) { m_uNodeMapping = mapping; }
    uint8_t GetNodeMapping() const { return m_uNodeMapping; }
    void SetColor(float red, float green, float blue);
    // Red, green and blue, or null without a colour.
    const float* GetColor() const { return m_bHasColor ? m_color : nullptr; }
    bool UsesCrossSections() const { return m_bUsesCrossSections; }
    bool HasExtendedGroupHeaders() const { return m_bExtendedGroupHeaders; }

  private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    bool SizeGroup(XJFElementGroup& group, bool withIDs);
    // Whether the references of this block are one-based indices in a file.
    bool ReferencesAreIndices() const;
    // Every group holds the items its count and type promise.
    bool GroupsConsistent(bool withIDs) const;
    void FreeGroupData();
    bool WriteText(bool withIDs, bool plusOne);
    bool WriteBinary(bool withIDs, bool plusOne);

    XJString m_sName;
    XJString m_sDescription;
    int m_iDescriptionBlockID;
    int m_iNodeBlockID;
    float m_color[3];
    bool m_bHasColor;
    bool m_bExtendedGroupHeaders;
    bool m_bWithIDs;
    int m_iPartID;
    uint8_t m_uNodeMapping;
    bool m_bUsesCrossSections;
    XJFElementGroupPArray m_groups;
};

#endif
