// The *CORVEXSTATEINFO block: names, reference values, groups and parents
// of the states of a result file.
#ifndef XJOXJFSTATEINFOBLOCK_H
#define XJOXJFSTATEINFOBLOCK_H

#include "XJOString.h"
#include "XJOTemplateArray.h"
#include "XJOXJFBlocks.h"

// One state as the file describes it (a *CORVEXSTATEINFO record, or one
// derived from the steps).
struct XJFStateInfoItem
{
    int m_iStateID = -1;
    int m_iStep = -1; // 1-based
    XJString m_sName;
    float m_fRefValue = 3.4028235e38f;
    int m_iRefType = 0; // 0 time, 1 frequency, 2 load case, 3 other
    bool m_bGroup = false;
    int m_iParentID = -1;
};

typedef XJAEX<XJFStateInfoItem*, XJANRC<XJFStateInfoItem*>, XJADP, XJANP<XJFStateInfoItem*>>
    XJFStateInfoItemPArray;

class XJFCorvexStateInfoBlock : public XJFBlock
{
  public:
    XJFCorvexStateInfoBlock(XJFParser* pParser, int id);
    ~XJFCorvexStateInfoBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // The records held, or before the read pass the count it will make.
    int GetNumItems() override;
    void ClearData() override;

    int GetNumStates() const { return m_states.GetNumItems(); }
    // Null for an index outside 0 .. GetNumStates() - 1.
    XJFStateInfoItem* GetState(int index) const
    {
        return index >= 0 && index < m_states.GetNumItems() ? m_states[index] : nullptr;
    }
    XJFStateInfoItem* FindState(int stateID) const;
    int GetStateIndex(int stateID) const;
    XJFStateInfoItem* FindStateByStep(int step) const;
    int GetLastStep() const;
    int GetFreeStateID() const;
    // Takes the record over on success; the caller keeps it on failure.
    bool AddState(XJFStateInfoItem* pState);

    int GetNumStatesInFile() const { return m_iNumStatesInFile; }

  private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    void DeleteStates();

    XJFStateInfoItemPArray m_states;
    int m_iNumStatesInFile;
};

#endif
