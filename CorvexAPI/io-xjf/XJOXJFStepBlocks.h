// Step blocks: lists, step by step, of the blocks that hold the data of a
// stretch of states. A step applies from the state whose 1-based number is
// its step number up to the state before the next step; the last step to
// every later state.
//
// The geometry block ("*CORVEXGEOMETRY") names the face-set and element
// blocks of each step; the scalar, vector and displacement blocks name the
// "*RESULTS" blocks that hold one result per step. The transformation and
// position-result step blocks live with their data blocks and build on the
// ID-list step blocks below.
#ifndef XJOXJFSTEPBLOCKS_H
#define XJOXJFSTEPBLOCKS_H

#include "XJOArray.h"
#include "XJOTemplateArray.h"
#include "XJOXJFBlocks.h"

// What every step record starts with.
struct XJFStep
{
    XJFStep() : m_iStepNumber(-1), m_fTime(XJF_UNDEFINED_FLOAT), m_iState(-1) {}

    int m_iStepNumber;
    XJString m_sName;
    // Above 2.99e38: the step has no time.
    float m_fTime;
    // The data-model state the step was made from; the step number when a
    // file does not carry it.
    int m_iState;
};

struct XJFGeometryStep : public XJFStep
{
    XJFGeometryStep() : m_iGeometryID(-1) {}

    int m_iGeometryID;
    XJIntArray m_ifsBlockIDs;
    XJIntArray m_elementBlockIDs;
};

struct XJFResultStep : public XJFStep
{
    XJIntArray m_resultBlockIDs;
};

typedef XJAEX<XJFGeometryStep*, XJANRC<XJFGeometryStep*>, XJADP, XJANP<XJFGeometryStep*>>
    XJFGeometryStepPArray;
typedef XJAEX<XJFResultStep*, XJANRC<XJFResultStep*>, XJADP, XJANP<XJFResultStep*>>
    XJFResultStepPArray;

// The index of the step in force for a 0-based state index, or -1. Steps
// whose numbers do not ascend only match exactly.
int XJFFindStepIndex(int stateIndex, const int* pStepNumbers, int count);
// The same for a caller that already knows whether the numbers ascend, so
// that a lookup per state does not scan all steps each time.
int XJFFindStepIndex(int stateIndex, const int* pStepNumbers, int count, bool ascending);
bool XJFStepNumbersAscend(const int* pStepNumbers, int count);

class XJFStepBlockBase : public XJFBlock
{
  public:
    XJFStepBlockBase(XJFParser* pParser, int id);
    ~XJFStepBlockBase() override;

    virtual int GetNumSteps() const = 0;
    // index in 0 .. GetNumSteps() - 1.
    virtual const XJFStep* GetStep(int index) const = 0;
    virtual XJFStep* GetStep(int index) = 0;

    int GetStepIndexByNumber(int number) const;
    const XJFStep* GetStepByNumber(int number) const;
    XJFStep* GetStepByNumber(int number);
    int GetStepInsertIndex(int number) const;
    int GetLastStepNumber() const;
    void GetStepNumbers(XJIntArray& numbers) const;
    // XJFFindStepIndex over the step numbers of the block.
    int GetStepIndexForState(int stateIndex) const;

  protected:
    // Text parse pass: makes the record of a new step with that number.
    virtual XJFStep* AddParsedStep(int number) = 0;
    // Text parse pass, "%STEP": a new record after a data line, else the
    // current one renumbered.
    XJFStep* BeginParsedStep(XJFStep* pCurrent, int number, bool seenData);
    // Text read pass: the record of the k-th step as the parse pass met
    // them (by number, so that steps out of order are filled right).
    XJFStep* GetStepOfFileOrder(int ordinal);
    // Binary parse pass: the header record up to its optional words, which
    // are read while a shorter header still holds them (the others keep the
    // values given); bytes beyond fullSize are passed over.
    bool ReadStepHeader(int minSize, int fullSize, int* pOptional, int numOptional, int* pDataSize,
                        int* pNumSteps, XJString& name, const char* method);
    // Binary parse pass, after the header: skips the data section, checks
    // the step count against it and makes provisional records 1, 2, ...
    bool ParseStepSection(int numSteps, int minRecordBytes, int dataSize, const char* method);
    // Binary read pass: notes whether the numbers read still ascend.
    void UpdateSortedFlag();
    // Reads a binary step record's common fields: number, name, time.
    bool ReadStepHead(XJFStep& step, int64_t& remaining);
    // Reads count IDs of the section into the array.
    bool ReadIDs(XJIntArray& ids, int count, int64_t& remaining);
    bool SkipBinaryHeader();
    bool StartSection(int* pValuesSize);
    // WriteBlock: refuses a block without steps, then writes the block start.
    bool StartStepWrite(const char* method);
    static void PutStepHead(uint8_t* pRecord, const XJFStep& step);

    // The step numbers in the order the text parse pass met them.
    XJIntArray m_fileStepNumbers;
    // Set when a binary read pass found numbers that do not ascend.
    bool m_bStepsUnsorted;
};

// ---------------------------------------------------------------------------

class XJFCorvexGeometryBlock : public XJFStepBlockBase
{
  public:
    XJFCorvexGeometryBlock(XJFParser* pParser, int id);
    ~XJFCorvexGeometryBlock() override;

    XJString GetInfoText() override;
    bool ResolveReferences() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override;
    void ClearData() override;

    int GetNumSteps() const override { return m_steps.GetNumItems(); }
    const XJFGeometryStep* GetStep(int index) const override { return m_steps[index]; }
    XJFGeometryStep* GetStep(int index) override { return m_steps[index]; }

    // Takes the step over on success; the caller keeps it on failure.
    bool AddStep(XJFGeometryStep* pStep);
    void SetName(const XJString& name) { m_sName = name; }
    const XJString& GetName() const { return m_sName; }
    const XJString& GetDescription() const { return m_sDescription; }
    int GetDescriptionBlockID() const { return m_iDescriptionBlockID; }
    XJString GetNameOrDescription() const;
    void GetGeometryIDs(XJIntArray& ids) const;
    int GetGeometryIDOfElementBlock(int elementBlockID) const;
    int GetNumIFSBlocks(int stepIndex) const;
    int GetNumElementBlocks(int stepIndex) const;
    int GetIFSBlockID(int stateIndex, int part) const;
    int GetElementBlockID(int stateIndex, int part) const;
    int GetMaxPartsStep(int* pStepIndex) const;
    // A negative step index means the step with the most parts.
    XJString GetPartName(int part, int stepIndex) const;
    int GetPartID(int part, int stepIndex) const;
    bool GetPartColor(float* pRGB, int part, int stepIndex) const;
    bool HasStateFlag() const { return m_bStateFlag; }
    bool HasGeometryIDFlag() const { return m_bGeometryIDFlag; }

  protected:
    XJFStep* AddParsedStep(int number) override;

  private:
    bool ReadText();
    bool ReadBinary();
    // The face-set or element block behind part k of a step.
    const XJFBlock* GetPartBlock(int part, int stepIndex) const;

    XJString m_sName;
    XJString m_sDescription;
    int m_iDescriptionBlockID;
    XJFGeometryStepPArray m_steps;
    bool m_bStateFlag;
    bool m_bGeometryIDFlag;
};

// ---------------------------------------------------------------------------
// Step blocks whose steps list the IDs of other blocks, one XJFResultStep
// record per step: the scalar, vector and displacement blocks, the
// transformation step block and the position-result step block. They share
// the step list that AddStep builds and WriteBlock writes, a name, a
// description and a result ID. A binary step record is the step head and
// the ID count, followed by the state in the blocks that carry one, then
// the IDs.

class XJFIDListStepBlock : public XJFStepBlockBase
{
  public:
    XJFIDListStepBlock(XJFParser* pParser, int id);
    ~XJFIDListStepBlock() override;

    int GetNumSteps() const override { return m_steps.GetNumItems(); }
    const XJFResultStep* GetStep(int index) const override { return m_steps[index]; }
    XJFResultStep* GetStep(int index) override { return m_steps[index]; }

    // Takes the step over on success; the caller keeps it on failure.
    bool AddStep(XJFResultStep* pStep);
    void SetName(const XJString& name) { m_sName = name; }
    const XJString& GetName() const { return m_sName; }
    const XJString& GetDescription() const { return m_sDescription; }
    // The result ID, or the block ID when none is set.
    int GetResultID() const { return m_iResultID >= 0 ? m_iResultID : m_iID; }
    // The field as it is (-1 when none).
    int GetResultIDField() const { return m_iResultID; }
    void SetResultID(int id) { m_iResultID = id; }

  protected:
    // Text form: "%STEP", "%STEPNAME", "%STEPTIME" and the ID list of every
    // step. A writer that stops at failure writes nothing after the first
    // line that fails and answers it; the other one writes on and answers
    // whether every line went out.
    bool WriteStepLines(bool stopAtFailure);
    // Binary form: the data section of the step records (with or without
    // the state word), then the header record, whose data-size word (at
    // offset 4) is filled in here, then the block end.
    bool WriteStepSection(uint8_t* pHeader, int headerSize, bool withState, const char* method);

    XJString m_sName;
    XJString m_sDescription;
    int m_iResultID;
    XJFResultStepPArray m_steps;
};

// The ID-list step blocks whose read pass fills the step list itself, the
// scalar, vector and displacement blocks and the transformation step block.
// Their binary step records carry the state when the header's state flag is
// set; their text form is parsed by one pass with block directives of their
// own.
class XJFStateIDListStepBlock : public XJFIDListStepBlock
{
  public:
    XJFStateIDListStepBlock(XJFParser* pParser, int id);
    ~XJFStateIDListStepBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    int GetNumItems() override { return m_steps.GetNumItems(); }
    void ClearData() override;

    bool HasStateFlag() const { return m_bStateFlag; }
    // IDs of the step in force for a state: their count (-1 without a
    // step) and the k-th (-1 beyond).
    int GetNumResultBlocks(int stateIndex) const;
    int GetResultBlockID(int stateIndex, int k) const;

  protected:
    // The header fields of the derived block back to their defaults, at the
    // start of the parse pass.
    virtual void ResetHeader() {}
    virtual bool ParseBinary() = 0;
    // Text parse pass: a directive of the block's own; false for one the
    // block does not know.
    virtual bool ParseDirective(const XJString& word, XJString& line) = 0;
    // How many IDs the data lines of a text block may list in all, checked
    // by the parse pass; -1 for no limit.
    virtual int64_t GetTextIDLimit() const { return -1; }
    // Binary read pass: passes over the header record.
    virtual bool SkipRecordHeader();
    // Text read pass: the file holds more steps than the parse pass met
    // (it changed in between).
    virtual bool WrongStepCount(const char* method);
    // Bytes of a binary step record before its IDs.
    int GetRecordBytes() const;
    // ResolveReferences: every ID must name a block of that type ("what"
    // names it in the error).
    bool ResolveStepIDs(int type, const char* what, const char* method);

    bool m_bStateFlag;

  private:
    bool ParseText();
    bool ReadText();
    bool ReadBinary();
};

// The scalar, vector and displacement step blocks share their steps, their
// text and binary step layout and their read pass; they differ in their
// block directives and header fields.

class XJFCorvexResultStepBlock : public XJFStateIDListStepBlock
{
  public:
    enum Kind
    {
        kScalar,
        kVector,
        kDisplacement
    };

    XJFCorvexResultStepBlock(XJFParser* pParser, int id, Kind kind);
    ~XJFCorvexResultStepBlock() override;

    XJString GetInfoText() override;
    bool ResolveReferences() override;
    bool WriteBlock() override;

    Kind GetKind() const { return m_kind; }

  protected:
    XJFStep* AddParsedStep(int number) override;
    void ResetHeader() override;
    bool ParseBinary() override;
    bool ParseDirective(const XJString& word, XJString& line) override;
    // Whether a "*RESULTS" block named by the step (any step for -1) has
    // that mapping code.
    bool HasResultMappingImpl(int mapping, int stepIndex) const;

    int m_iDescriptionBlockID;
    // Scalar and vector: "%SCALE_FACTOR"; displacement: the default scale.
    float m_fScaleFactor;
    float m_offset[3];
    bool m_bXValues;
    bool m_bYValues;
    bool m_bZValues;
    bool m_bDeformation;
    int m_iSectionID;
    bool m_bRelative;

  private:
    Kind m_kind;
};

class XJFCorvexScalarBlock : public XJFCorvexResultStepBlock
{
  public:
    XJFCorvexScalarBlock(XJFParser* pParser, int id);

    void SetSectionID(int id) { m_iSectionID = id; }
    int GetSectionID() const { return m_iSectionID; }
    int GetDescriptionBlockID() const { return m_iDescriptionBlockID; }
    float GetScaleFactor() const { return m_fScaleFactor; }
    float GetOffset() const { return m_offset[0]; }
    bool HasResultMapping(int mapping, int stepIndex) const
    {
        return HasResultMappingImpl(mapping, stepIndex);
    }
};

class XJFCorvexVectorBlock : public XJFCorvexResultStepBlock
{
  public:
    XJFCorvexVectorBlock(XJFParser* pParser, int id);

    void SetSectionID(int id) { m_iSectionID = id; }
    int GetSectionID() const { return m_iSectionID; }
    int GetDescriptionBlockID() const { return m_iDescriptionBlockID; }
    float GetScaleFactor() const { return m_fScaleFactor; }
    const float* GetOffset() const { return m_offset; }
    bool IsXValues() const { return m_bXValues; }
    bool IsYValues() const { return m_bYValues; }
    bool IsZValues() const { return m_bZValues; }
    bool IsDeformation() const { return m_bDeformation; }
    bool HasResultMapping(int mapping, int stepIndex) const
    {
        return HasResultMappingImpl(mapping, stepIndex);
    }
};

class XJFCorvexDisplacementBlock : public XJFCorvexResultStepBlock
{
  public:
    XJFCorvexDisplacementBlock(XJFParser* pParser, int id);

    float GetScaleFactor() const { return m_fScaleFactor; }
    void SetScaleFactor(float factor) { m_fScaleFactor = factor; }
    bool IsRelative() const { return m_bRelative; }
    void SetRelative(bool relative) { m_bRelative = relative; }
};

#endif
