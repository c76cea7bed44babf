// The "*VIEWPOINTS" block: one viewpoint per step, three vectors of three
// values each. Read only; nothing writes it.
#ifndef XJOXJFVIEWPOINTBLOCK_H
#define XJOXJFVIEWPOINTBLOCK_H

#include "XJOXJFBlocks.h"

#include <memory>

class XJVector;

class XJFViewpointBlock : public XJFBlock
{
  public:
    XJFViewpointBlock(XJFParser* pParser, int id);
    ~XJFViewpointBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override { return m_iNumSteps; }
    void ClearData() override;

    // Reads the block when needed; false for an index outside the steps.
    bool GetViewpoint(int index, XJVector& first, XJVector& second, XJVector& third);

    const XJString& GetName() const { return m_sName; }
    int GetNumSteps() const { return m_iNumSteps; }
    // Valid after ReadBlock, for 0 <= index < GetNumSteps().
    int GetStepNumber(int index) const { return m_pStepNumbers[index]; }
    const XJString& GetStepName(int index) const { return m_pStepNames[index]; }
    float GetStepTime(int index) const { return m_pStepTimes[index]; }

  private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    bool AllocateSteps();
    void FreeSteps();

    XJString m_sName;
    int m_iNumSteps;
    // Nine values per step: the three vectors in file order.
    std::unique_ptr<float[]> m_pViewpoints;
    std::unique_ptr<XJString[]> m_pStepNames;
    std::unique_ptr<float[]> m_pStepTimes;
    std::unique_ptr<int[]> m_pStepNumbers;
};

#endif
