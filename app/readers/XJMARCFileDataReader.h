// The parser of MARC post files (.t16 unformatted, .t19 formatted; with or
// without block markers). Open checks the model header and scans the file
// once, recording where every increment and block starts; geometry and
// results are then read on request by seeking to the blocks concerned.
// Failures are result codes and, where asked for, a message text.
#ifndef XJMARCFILEDATAREADER_H
#define XJMARCFILEDATAREADER_H

#include "XJMARCRecords.h"
#include "XJMARCResultVariables.h"
#include "XJOString.h"
#include "XJOStringArray.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

class XJFortranFile;
class XJProgress;

class XJMARCFileDataReader
{
  public:
    XJMARCFileDataReader();
    virtual ~XJMARCFileDataReader();
    XJMARCFileDataReader(const XJMARCFileDataReader&) = delete;
    XJMARCFileDataReader& operator=(const XJMARCFileDataReader&) = delete;

    virtual void Reset();
    virtual void BeginProgress(XJProgress* progress, const char* text) = 0;
    virtual void UpdateProgress(XJProgress* progress, int percent, const char* text) = 0;
    virtual int Open(XJString* message, XJProgress* progress);

    // The reader owns the file from here on.
    void SetFile(XJFortranFile* file);
    XJFortranFile* GetFile() const { return m_pFile; }
    int DetectFileLayout();
    void Close();

    // Geometry (the caller owns what it receives; new[] arrays).
    int ReadNodes(int increment, float*& coords, int*& ids, int& count, float*& dieCoords,
                  int*& dieIds, int& dieCount);
    int ReadElements(int increment, XJMARCMeshChunk& model, XJMARCMeshChunk& dies);
    int ReadSet(int setId, std::vector<int>& items);
    int LoadDieGeometry(int increment);

    // Results.
    int ReadScalarResult(const XJMARCResultVariable& v, int increment, float*& values, int& count);
    int ReadNodalScalar(const XJMARCResultVariable& v, int increment, float*& values, int& count);
    int ReadNodalVector(const XJMARCResultVariable& v, int increment, float*& values, int& count,
                        float** dieValues, int* dieCount);
    int ReadElementScalar(const XJMARCResultVariable& v, int increment, float*& values, int& count);
    static void BuildDieTransform(double m[12], const float axis[3], const float t[3], float angle);

    int GetNumIncrements() const { return static_cast<int>(m_increments.size()); }
    const XJMARCIncrement& GetIncrement(int i) const { return *m_increments[static_cast<size_t>(i)]; }
    int GoverningIncrement(int i) const;

    // What the front-end reads directly.
    XJMARCResultList m_resultList;
    bool m_bBlockMarked;
    XJString m_sTitle;
    XJStringArray m_partNames;
    int m_iFirstDiePart;
    int m_iDieCount;
    bool m_bAnyNewModel;
    bool m_bFirstIncrementNewModel;
    // The increment (counted from 1) the file ends inside, cut short while
    // it was written; the increments before it are open. 0: the file is
    // whole.
    int m_iCutIncrement;
    // Options the front-end copies from the process-wide switches.
    bool m_bElementSetParts;
    bool m_bPrioritizeFirstElementSet;

  protected:
    // Navigation.
    void SeekIncrement(int n);
    bool FindNextIncrement();
    void SkipIncrementMarkerEnd();
    int PositionAtBlock(int increment, int block);
    bool PositionAfterIncrementHeader(int increment);
    bool PositionAtNodalResults(int increment);
    bool PositionAtElementResults(int increment);
    bool SkipBlock(XJMARCIncrement* inc, int block, bool* ok = nullptr, XJString* message = nullptr);
    bool SkipBlockData(XJMARCIncrement* inc, int block);
    bool SkipRevision12Data(int block);
    bool PassToEndMarker();
    bool FindText(const char* text);
    bool BeginBlock(int block);
    bool EndBlock();

    // Header blocks.
    int ReadBlock(XJMARCIncrement* inc, int block, XJString* message);
    int ReadModelHeader(bool withTitle, XJString* message);
    int ReadHeaderBlocks(XJMARCIncrement* inc, XJString* message);
    int ReadControlBlock(XJMARCIncrement* inc);
    float ReadStepValue(XJMARCIncrement* inc);

    // The scan.
    int ScanFile(XJProgress* progress);
    bool IncrementIsWhole(int increment);
    int ReadElementVariables(XJMARCIncrement* inc, std::vector<XJMARCElementVariable>& list);
    int ReadNodalVariableList(XJMARCIncrement* inc);
    int AddLayoutNodalVariables(XJMARCIncrement* inc);
    int BuildResultList();
    int ReadSetNames(XJMARCIncrement* inc, int setCount, XJString* names, XJMARCSetList* sets);
    int BuildPartNames();
    int GetReadPercentage();

    // Dies; the chunk's state selects what is kept (see ReadDies).
    enum DieMode
    {
        kDieCount,
        kDieNodes,
        kDieElements,
        kDieNames,
        kDieBodies
    };
    bool ReadDies(DieMode mode, XJMARCMeshChunk* chunk, XJStringArray* names,
                  std::vector<int>* bodyParts, const XJMARCMeshChunk* model);
    void AssignElementSetParts(int ne, int setCount, std::vector<int>& parts, const int* ids);
    // The node records of the plain layout (r floats each): the q values
    // from offset on of every record, q per node.
    int ReadNodeRecords(int64_t n, int r, int offset, int q, float*& values);
    // components: the values per node that were read (0 on failure).
    int ReadNodalVariableValues(int64_t n, const XJMARCNodalVariable& var, float*& values, int& components);
    // The variable's values of the current increment, stride per node:
    // block 24, or the node records of recordLength floats from offset on.
    int ReadNodalComponents(int64_t n, const XJMARCNodalVariable& var, int recordLength, int offset, float*& values,
                            int& stride);
    int ComputeDieDisplacements(float*& values, int& count);

    // Formatted-file and record helpers.
    bool ReadLine(XJString& line, int size = 389);
    bool DropLine();
    bool SkipLines(int64_t n);
    bool SkipValues(int64_t n) { return SkipLines((n + 5) / 6); }
    bool ReadIntsRec(int* v, int n);
    bool ReadFloatsRec(float* v, int n);
    bool SkipRec(int64_t words);
    bool ReadText(XJString& text, int n);
    // True when count items of bytesPerItem binary bytes (or numbers of a
    // formatted file) can still be in the file.
    bool Fits(int64_t count, int64_t wordsPerItem);
    bool Formatted() const;
    const XJMARCHeader& ModelHeader() const { return m_increments[0]->m_header; }

    XJFortranFile* m_pFile;
    std::vector<std::unique_ptr<XJMARCIncrement>> m_increments;
    int m_iDieGeometryIncrement;
    std::vector<XJMARCDie> m_dies;
    int m_iDieNodeTotal;
    int m_iElementIncrement;
    int m_iElementCount;
    std::vector<int> m_elementTypes;
    // Block-check state: kept per reader.
    bool m_bLastBeginOk;
    // Revision 12 contact data of a formatted plain file were met: their
    // lines cannot be counted.
    bool m_bUnsteppedContactData;
};

// Element type tables of MARC types.
int XJMARCEngineElementType(int marcType);
int XJMARCIntegrationPoints(int marcType);
int XJMARCEngineNodeCount(int engineType);

#endif
