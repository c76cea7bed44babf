// Transformation blocks: the matrices that move parts from state to state.
//
// "*TRANSFORMATIONS" is the older, self-contained form: per step two lists of
// matrices, one aimed at element blocks and one at face-set blocks, each tied
// to its target by block ID or, without IDs, by order. It is only read.
// "*TRANSFORMATIONRESULT" holds one matrix for one element block, one face
// set block or every part; "*CORVEXTRANSFORMATION" is the step block whose
// steps list the transformation-result blocks in force.
//
// A matrix is 16 floats, element (r, c) at 4r + c, applied to the row vector
// (x, y, z, 1): row 3 holds the translation. Files carry rows 0..3, columns
// 0..2; column 3 is always (0, 0, 0, 1) in memory.
#ifndef XJOXJFTRANSFORMATIONBLOCKS_H
#define XJOXJFTRANSFORMATIONBLOCKS_H

#include "XJOArray.h"
#include "XJONumericArrays.h"
#include "XJOTemplateArray.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFStepBlocks.h"

#include <memory>

// One matrix of a "*TRANSFORMATIONS" step.
struct XJFTransformationEntry
{
    // The element or face-set block it applies to; -1 without IDs.
    int targetID;
    float matrix[16];
};

typedef XJOArray<XJFTransformationEntry> XJFTransformationEntryArray;

class XJFTransformationBlock : public XJFBlock
{
  public:
    XJFTransformationBlock(XJFParser* pParser, int id);
    ~XJFTransformationBlock() override;

    bool ResolveReferences() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override { return m_iNumSteps; }
    void ClearData() override;

    const XJString& GetName() const { return m_sName; }
    bool IsWithID() const { return m_bWithID; }
    // Steps counted by the parse pass; the per-step data below exists only
    // after ReadBlock.
    int GetNumSteps() const { return m_iNumSteps; }
    bool HasStepData() const { return m_bRead && m_pElementTransformations != nullptr; }
    const XJIntArray& GetStepNumbers() const { return m_stepNumbers; }
    const XJFloatArray& GetStepTimes() const { return m_stepTimes; }
    int GetStepNumber(int step) const
    {
        return IsStepLoaded(step) ? m_stepNumbers[step] : -1;
    }
    float GetStepTime(int step) const
    {
        return IsStepLoaded(step) ? m_stepTimes[step] : XJF_UNDEFINED_FLOAT;
    }
    // Empty beyond the loaded steps.
    XJString GetStepName(int step) const
    {
        return IsStepLoaded(step) ? m_pStepNames[step] : XJString("");
    }
    // Null beyond the loaded steps.
    const XJFTransformationEntryArray* GetElementTransformations(int step) const
    {
        return IsStepLoaded(step) ? &m_pElementTransformations[step] : nullptr;
    }
    const XJFTransformationEntryArray* GetIFSTransformations(int step) const
    {
        return IsStepLoaded(step) ? &m_pIFSTransformations[step] : nullptr;
    }

  private:
    bool IsStepLoaded(int step) const
    {
        return step >= 0 && step < m_iLoadedSteps;
    }
    bool ParseText();
    bool ParseBinary();
    bool AllocateSteps();
    void FreeSteps();
    bool ReadText();
    bool ReadBinary();
    // Four text lines of three values into rows 0..3 of the matrix.
    bool ReadMatrixLines(float* pMatrix);

    XJString m_sName;
    bool m_bWithID;
    int m_iNumSteps;
    // Steps the per-step arrays hold (numSteps after a read pass, else 0).
    int m_iLoadedSteps;
    std::unique_ptr<XJString[]> m_pStepNames;
    XJFloatArray m_stepTimes;
    XJIntArray m_stepNumbers;
    std::unique_ptr<XJFTransformationEntryArray[]> m_pElementTransformations;
    std::unique_ptr<XJFTransformationEntryArray[]> m_pIFSTransformations;
};

class XJFTransformationResultBlock : public XJFBlock
{
  public:
    XJFTransformationResultBlock(XJFParser* pParser, int id);
    ~XJFTransformationResultBlock() override;

    XJString GetInfoText() override;
    bool ResolveReferences() override { return true; }
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override { return 1; }
    void ClearData() override;

    // 16 values, or null before the read pass (or SetMatrix).
    const float* GetMatrix() const { return m_pMatrix.get(); }
    // Copies the 16 values; false only when the storage cannot be made.
    bool SetMatrix(const float* pMatrix);
    int GetIFSBlockID() const { return m_iIFSBlockID; }
    void SetIFSBlockID(int id) { m_iIFSBlockID = id; }
    int GetElementBlockID() const { return m_iElementBlockID; }
    void SetElementBlockID(int id) { m_iElementBlockID = id; }

  private:
    bool EnsureMatrix(const char* method);

    std::unique_ptr<float[]> m_pMatrix;
    int m_iIFSBlockID;
    int m_iElementBlockID;
};

// The step list and its read pass are those of XJFStateIDListStepBlock;
// the IDs of a step name "*TRANSFORMATIONRESULT" blocks. A text block may
// give a step number twice: its IDs then join the step listed first.
class XJFCorvexTransformationBlock : public XJFStateIDListStepBlock
{
  public:
    XJFCorvexTransformationBlock(XJFParser* pParser, int id);
    ~XJFCorvexTransformationBlock() override;

    XJString GetInfoText() override;
    bool ResolveReferences() override;
    bool WriteBlock() override;

  protected:
    XJFStep* AddParsedStep(int number) override;
    bool ParseBinary() override;
    bool ParseDirective(const XJString& word, XJString& line) override;
    int64_t GetTextIDLimit() const override;
    bool SkipRecordHeader() override;
    bool WrongStepCount(const char* method) override;
};

#endif
