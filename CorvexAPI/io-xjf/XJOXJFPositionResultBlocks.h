// Position results: values given at explicit positions inside the elements
// of one element block, one scalar or one vector (drawn as an arrow) per
// item. "*POSITIONRESULTS" holds the items of one result for one element
// block and one step; "*CORVEXPOSITIONRESULT" is the step block whose steps
// list the "*POSITIONRESULTS" blocks making up one element result.
#ifndef XJOXJFPOSITIONRESULTBLOCKS_H
#define XJOXJFPOSITIONRESULTBLOCKS_H

#include "XJOArray.h"
#include "XJONumericArrays.h"
#include "XJOVectorArrays.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFStepBlocks.h"

#include <memory>

// Arrow type codes of vector items; handed to the data model unchanged.
enum
{
    XJF_ARROW_NORMAL = 1,
    XJF_ARROW_REVERSE = 2,
    XJF_ARROW_DOUBLE = 3,
    XJF_ARROW_NORMAL_OUTLINE = 4,
    XJF_ARROW_SYMMETRIC = 101,
    XJF_ARROW_SYMMETRIC_REVERSE = 102,
    XJF_ARROW_SYMMETRIC_DOUBLE = 103,
    XJF_ARROW_SYMMETRIC_LINE = 104,
    XJF_ARROW_SYMMETRIC_BARRED_LINE = 105,
    // What a name that is no arrow type reads as.
    XJF_ARROW_UNKNOWN = 999
};

// "UNKNOWN" for a code without a name.
XJString XJFArrowTypeToName(int code);
// Case does not matter; XJF_ARROW_UNKNOWN when no name matches.
int XJFArrowTypeFromName(const XJString& text);

class XJFPositionResultBlock : public XJFBlock
{
  public:
    // What the element field of an item holds.
    enum
    {
        MAP_NONE = 0,
        MAP_ID = 1,
        MAP_INDEX = 2
    };

    XJFPositionResultBlock(XJFParser* pParser, int id);
    ~XJFPositionResultBlock() override;

    bool ResolveReferences() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override { return m_iItemCount; }
    // Drops the items; the header fields and the item count stay.
    void ClearData() override;

    int GetDimension() const { return m_iDimension; }
    int GetItemCount() const { return m_iItemCount; }
    int GetMapsToElements() const { return m_iMapsToElements; }
    int GetElementBlockID() const { return m_iElementBlockID; }
    int GetMapKind() const { return m_iMapKind; }
    bool HasElementIDs() const { return m_iMapKind == MAP_ID || m_iMapKind == MAP_INDEX; }
    bool IsGlobalPositions() const { return m_bGlobalPositions; }
    bool IsGlobalResults() const { return m_bGlobalResults; }
    // Red, green, blue.
    const unsigned char* GetVectorColor() const { return m_vectorColor; }
    float GetScalingFactor() const { return m_fScalingFactor; }
    // Per item, after ReadBlock (or Allocate and the setters).
    const XJIntArray& GetElementIDs() const { return m_elementIDs; }
    const XJVectorArray& GetPositions() const { return m_positions; }
    const XJFloatArray& GetScalarValues() const { return m_scalarValues; }
    const XJVectorArray& GetVectorValues() const { return m_vectorValues; }
    const XJIntArray& GetArrowTypes() const { return m_arrowTypes; }

    void SetDimension(int dimension) { m_iDimension = dimension; }
    void SetMapsToElements(int mapsToElements) { m_iMapsToElements = mapsToElements; }
    void SetElementBlockID(int id) { m_iElementBlockID = id; }
    void SetMapKind(int kind) { m_iMapKind = kind; }
    void SetGlobalPositions(bool global) { m_bGlobalPositions = global; }
    void SetGlobalResults(bool global) { m_bGlobalResults = global; }
    void SetVectorColor(unsigned char red, unsigned char green, unsigned char blue)
    {
        m_vectorColor[0] = red;
        m_vectorColor[1] = green;
        m_vectorColor[2] = blue;
    }
    void SetScalingFactor(float factor) { m_fScalingFactor = factor; }

    // Room for n items of the current dimension (element IDs only when
    // asked), every item set to position 0, value 0, arrow type 1 and
    // element -1; grow is the arrays' grow step. The item count becomes n.
    bool Allocate(int n, bool withElementIDs, int grow);
    // Per-item setters; false for an index outside the allocated items.
    // An element ID >= 0 is stored as well (there must be room for it).
    bool SetPosition(int i, float x, float y, float z);
    bool SetScalarValue(int i, int elementID, float value);
    bool SetVectorValue(int i, const XJVector& vector, int elementID);
    bool SetElementID(int i, int id);
    bool SetArrowType(int i, int code);

  private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    void FreeItems();
    // Bytes of one item in the data section.
    int GetItemBytes() const;

    int m_iDimension;
    int m_iItemCount;
    int m_iMapsToElements;
    int m_iElementBlockID;
    int m_iMapKind;
    bool m_bGlobalPositions;
    bool m_bGlobalResults;
    unsigned char m_vectorColor[3];
    float m_fScalingFactor;
    XJIntArray m_elementIDs;
    XJVectorArray m_positions;
    XJFloatArray m_scalarValues;
    XJVectorArray m_vectorValues;
    XJIntArray m_arrowTypes;
};

// Two step stores: a block read from a file answers through the per-step
// arrays below (its step list stays empty); a block built for writing holds
// only the step list filled by AddStep (see XJFIDListStepBlock).
class XJFCorvexPositionResultBlock : public XJFIDListStepBlock
{
  public:
    XJFCorvexPositionResultBlock(XJFParser* pParser, int id);
    ~XJFCorvexPositionResultBlock() override;

    bool ResolveReferences() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    int GetNumItems() override { return m_iNumSteps; }
    // Drops the step data read from the file; the step count and the ID
    // counts stay.
    void ClearData() override;

    void SetDescription(const XJString& description) { m_sDescription = description; }
    // Block ID of a "*DESCRIPTION" block; 0 = none.
    int GetDescriptionID() const { return m_iDescriptionID; }

    // Steps read from a file. The ID counts come with the text parse pass
    // (the binary read pass); numbers, names, times and IDs with ReadBlock.
    int GetNumFileSteps() const { return m_iNumSteps; }
    int GetStepIDCount(int step) const
    {
        return step >= 0 && step < m_stepIDCounts.GetNumItems() ? m_stepIDCounts[step] : -1;
    }
    int GetFileStepNumber(int step) const
    {
        return IsStepLoaded(step) ? m_stepNumbers[step] : -1;
    }
    float GetFileStepTime(int step) const
    {
        return IsStepLoaded(step) ? m_stepTimes[step] : XJF_UNDEFINED_FLOAT;
    }
    XJString GetFileStepName(int step) const
    {
        return IsStepLoaded(step) ? m_pStepNames[step] : XJString("");
    }
    // Null beyond the loaded steps.
    const XJIntArray* GetFileStepIDs(int step) const
    {
        return IsStepLoaded(step) ? &m_pStepIDs[step] : nullptr;
    }
    // Of the step read from the file that is in force for a state: its
    // number of "*POSITIONRESULTS" IDs (-1 without a step) and the j-th ID
    // (-1 beyond).
    int GetNumResultBlocks(int stateIndex) const;
    int GetResultBlockID(int stateIndex, int j) const;

  protected:
    XJFStep* AddParsedStep(int number) override;

  private:
    bool IsStepLoaded(int step) const { return step >= 0 && step < m_iLoadedSteps; }
    int FindFileStep(int stateIndex) const;
    bool ParseText();
    bool ParseBinary();
    bool AllocateSteps();
    void FreeSteps();
    bool ReadText();
    bool ReadBinary();

    int m_iDescriptionID;
    int m_iNumSteps;
    XJIntArray m_stepIDCounts;
    int m_iLoadedSteps;
    std::unique_ptr<XJIntArray[]> m_pStepIDs;
    std::unique_ptr<XJString[]> m_pStepNames;
    XJFloatArray m_stepTimes;
    XJIntArray m_stepNumbers;
};

#endif
