// Two blocks that keep per-step lists of their own, in the manner of the
// step blocks: "*CORVEXVISIBILITY" (per step the "*RESULTS" blocks whose
// element values above 0.5 flip the default visibility) and
// "*CORVEXCOMMANDS" (command lines per step; text only, read only).
//
// A step applies from the state whose 1-based number is its step number up
// to the state before the next step.
#ifndef XJOXJFVISIBILITYBLOCKS_H
#define XJOXJFVISIBILITYBLOCKS_H

#include "XJOArray.h"
#include "XJOXJFBlocks.h"

#include <memory>

class XJFCorvexVisibilityBlock : public XJFBlock
{
  public:
    XJFCorvexVisibilityBlock(XJFParser* pParser, int id);
    ~XJFCorvexVisibilityBlock() override;

    bool ResolveReferences() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override { return m_iNumSteps; }
    void ClearData() override;

    // For a 0-based state index, over the step in force; -1 when no step
    // is in force (or the block has not been read).
    int GetNumResultBlocks(int stateIndex) const;
    int GetResultBlockID(int stateIndex, int j) const;
    int GetStepIndexForState(int stateIndex) const;

    // Writing: Allocate, then SetStep for every step.
    bool Allocate(int numSteps);
    bool SetStep(int stepIndex, int stepNumber, const XJString& name, const XJIntArray& ids,
                 float time);

    void SetName(const XJString& name) { m_sName = name; }
    const XJString& GetName() const { return m_sName; }
    const XJString& GetDescriptionText() const { return m_sDescriptionText; }
    int GetDescriptionBlockID() const { return m_iDescriptionBlockID; }
    // 1: elements visible unless marked; 0: invisible unless marked.
    int GetDefaultVisible() const { return m_iDefaultVisible; }
    void SetDefaultVisible(int visible) { m_iDefaultVisible = visible; }
    // A visibility result is known by its block ID.
    int GetResultID() const { return m_iID; }

    int GetNumSteps() const { return m_iNumSteps; }
    // Null before the read pass (or Allocate).
    const int* GetStepNumbers() const { return m_pStepNumbers.get(); }
    // The highest step number, or -1 when there are no step numbers.
    int GetLastStepNumber() const
    {
        return m_pStepNumbers && m_iNumSteps > 0 ? m_pStepNumbers[m_iNumSteps - 1] : -1;
    }
    // Valid after ReadBlock (or Allocate), for 0 <= index < GetNumSteps().
    int GetStepNumber(int index) const { return m_pStepNumbers[index]; }
    const XJString& GetStepName(int index) const { return m_pStepNames[index]; }
    float GetStepTime(int index) const { return m_pStepTimes[index]; }
    // The result-block IDs of a step, null before the read pass.
    const XJIntArray* GetStepResultBlockIDs(int index) const
    {
        return m_pResultBlockIDs && index >= 0 && index < m_iNumSteps ? &m_pResultBlockIDs[index]
                                                                      : nullptr;
    }

  private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    bool MakeStepLists(int numSteps, const char* method);
    void FreeStepLists();

    XJString m_sName;
    XJString m_sDescriptionText;
    int m_iDescriptionBlockID;
    int m_iNumSteps;
    int m_iDefaultVisible;
    std::unique_ptr<int[]> m_pNumResultBlocks;
    std::unique_ptr<XJIntArray[]> m_pResultBlockIDs;
    std::unique_ptr<int[]> m_pStepNumbers;
    std::unique_ptr<XJString[]> m_pStepNames;
    std::unique_ptr<float[]> m_pStepTimes;
};

class XJFCorvexCommandBlock : public XJFBlock
{
  public:
    XJFCorvexCommandBlock(XJFParser* pParser, int id);
    ~XJFCorvexCommandBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override { return m_iNumSteps; }
    void ClearData() override;

    const XJString& GetName() const { return m_sName; }
    bool IsStartup() const { return m_bStartup; }
    int GetNumSteps() const { return m_iNumSteps; }
    // Counted by the parse pass; 0 outside the steps.
    int GetNumCommands(int stepIndex) const
    {
        return m_pNumCommands && stepIndex >= 0 && stepIndex < m_iNumSteps
                   ? m_pNumCommands[stepIndex]
                   : 0;
    }
    // The k-th command line of a step; empty before the read pass or
    // outside the lists.
    XJString GetCommand(int stepIndex, int k) const;
    // Valid after ReadBlock, for 0 <= index < GetNumSteps().
    int GetStepNumber(int index) const { return m_pStepNumbers[index]; }
    const XJString& GetStepName(int index) const { return m_pStepNames[index]; }
    float GetStepTime(int index) const { return m_pStepTimes[index]; }

  private:
    void FreeStepLists();

    XJString m_sName;
    bool m_bStartup;
    int m_iNumSteps;
    std::unique_ptr<int[]> m_pNumCommands;
    // The command lines of all steps, step after step; m_pCommandStarts
    // gives each step's first.
    std::unique_ptr<XJString[]> m_pCommands;
    std::unique_ptr<int[]> m_pCommandStarts;
    std::unique_ptr<int[]> m_pStepNumbers;
    std::unique_ptr<XJString[]> m_pStepNames;
    std::unique_ptr<float[]> m_pStepTimes;
};

#endif
