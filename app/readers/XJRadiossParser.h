// Radioss animation files: one file per state, a stem and a three-digit
// state number. The parser reads each member's header and count records
// when the family is opened and computes every section's position from
// them; nodes, elements, part names and results are read on request by
// seeking straight to their section. Failures go to the engine trace as
// texts; callers see false or an empty result.
#ifndef XJRADIOSSPARSER_H
#define XJRADIOSSPARSER_H

#include "XJOFEMReader.h"
#include "XJOString.h"
#include "XJOStringArray.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

// Writes a parser failure text to the engine trace (only while tracing).
void XJRadiossWriteError(const char* text);

class XJRadiossResultInfo
{
  public:
    int m_iKind = 0;
    int m_iIndex = 0;
    XJString m_sName;
    int m_iLocation = 1; // 1 node, 2 element
    int m_iNumItems = 0;
    int m_iNumComponents = 1;
    int64_t m_iFirstValue = -1; // absolute file position; -1 none
};

class XJRadiossStateFile
{
  public:
    enum
    {
        kMagicA = 21547, // 0x542B
        kMagicB = 21548  // 0x542C
    };
    // Absolute file positions of every section the parser reads.
    struct Block2D
    {
        int64_t start = 0, skews = 0, coordinates = 0, connectivity = 0, partDefinitions = 0,
                partTitles = 0, functionNames = 0, nodalValues = 0, elementValues = 0,
                vectorNames = 0, vectorValues = 0, tensorNames = 0, tensorValues = 0,
                elementMasses = 0, nodeMasses = 0, nodeIds = 0, elementIds = 0, end = 0;
    };
    struct BlockElements
    {
        int64_t start = 0, connectivity = 0, partDefinitions = 0, partTitles = 0, functionNames = 0,
                elementValues = 0, tensorNames = 0, tensorValues = 0, skews = 0, elementMasses = 0,
                elementIds = 0, end = 0;
    };

    XJRadiossStateFile() = default;
    ~XJRadiossStateFile();
    XJRadiossStateFile(const XJRadiossStateFile&) = delete;
    XJRadiossStateFile& operator=(const XJRadiossStateFile&) = delete;

    bool OpenFile();
    void CloseFile();
    bool Seek(int64_t position);
    bool ReadInt(int& value);
    bool ReadInts(int* values, int64_t n);
    bool ReadFloats(float* values, int64_t n);
    bool ReadString(XJString& text, int n);

    bool ReadHeader(const XJString& fileName);
    bool ReadNodeIds();
    bool ReadNodeCoordinates();
    // block 0 2D, 1 3D, 2 1D; element arrays indexed over all blocks.
    bool ReadElementBlock(int block, int* connectivity, int* elementIds, int* partIndices,
                          int* starts, int* types);
    bool GenerateElementIds(int* ids, int n);
    bool ReadPartNames(XJStringArray& names, XJIntArray& indices);
    static XJString ShortenPartName(const XJString& text);

    bool ReadResultInfos();
    bool BuildResultMetaData(XJFRList<XJFRResultInfo>& list) const;
    std::unique_ptr<float[]> ReadResult(int r, int& components, int64_t& count);
    bool ReadResultValues(const XJRadiossResultInfo& entry, float* array);
    std::unique_ptr<float[]> ReadVector(int r);
    int GetNumLeadingResultInfos() const;

    int GetNumElements() const { return m_iF + m_iE3 + m_iE1; }
    int64_t GetConnectivitySize() const { return 4LL * m_iF + 8LL * m_iE3 + 2LL * m_iE1; }
    int GetNumListedParts() const { return m_iP + m_iP3 + m_iP1; }
    // Listed parts, then one part of its own for each block that has elements
    // but lists no parts while another block does.
    int GetNumParts() const;
    // The own part of a block (0 2D, 1 3D, 2 1D); -1 when it needs none.
    int GetOwnPartIndex(int block) const;
    bool HasIds() const { return m_aiFlags[1] == 1; }
    bool Has3D() const { return m_aiFlags[2] == 1; }
    bool Has1D() const { return m_aiFlags[3] == 1; }

    XJString m_sFileName;
    FILE* m_pFile = nullptr;
    bool m_bSwap = false;
    int m_iMagic = 0;
    int m_aiFlags[10] = {};
    XJString m_sTitle;
    float m_fTime = 0.0f;
    int m_iN = 0, m_iF = 0, m_iP = 0, m_iNF = 0, m_iEF = 0, m_iV = 0, m_iT = 0, m_iK = 0;
    int m_iE3 = 0, m_iP3 = 0, m_iEF3 = 0, m_iT3 = 0;
    int m_iE1 = 0, m_iP1 = 0, m_iEF1 = 0, m_iT1 = 0;
    Block2D m_b2;
    BlockElements m_b3;
    BlockElements m_b1;
    std::unique_ptr<int[]> m_piNodeIds;
    std::unique_ptr<float[]> m_pfCoordinates;
    std::vector<XJRadiossResultInfo> m_aResultInfos;
    bool m_bResultInfosRead = false;
    bool m_bDisplacementVector = false;
    bool m_bSameGeometry = false;
    bool m_bGeometryStart = false;

  private:
    void Reset();
    bool ComputeLayout(int64_t fileSize);
    bool ReadRaw(void* data, size_t itemSize, int64_t n);
    bool ReadName(XJString& text, int64_t position);
    void AddResultInfo(int kind, const XJString& name);
};

class XJRadiossParser
{
  public:
    XJRadiossParser() = default;
    ~XJRadiossParser() = default;
    XJRadiossParser(const XJRadiossParser&) = delete;
    XJRadiossParser& operator=(const XJRadiossParser&) = delete;

    static bool IsAnimationFile(const XJString& fileName);
    static bool AreAnimationFiles(const XJStringArray& fileNames);
    // False when the family cannot be listed or the opened member's header
    // cannot be read; later members that fail stay as empty states.
    bool Open(const XJString& fileName);
    bool ScanFileFamily(const XJString& fileName);
    // The first file's folder and stem as the scan takes them
    // ("/run/crashA" of "/run/crashA001"), and the number of its state;
    // false for a family of one file (a name without the three digits).
    // The scan takes every file of the folder whose name goes on from the
    // stem with three digits of a greater number.
    bool GetNumberedStem(XJString& folderAndStem, int& number) const;

    int GetNumStates() const { return int(m_apStates.size()); }
    const XJStringArray& GetFileNames() const { return m_asFileNames; }
    int GetNumNodes(int s) const;
    int GetNumElements(int s) const;
    int GetConnectivitySize(int s) const;
    int GetNumParts(int s) const;
    XJString GetStateTitle(int s) const;
    const int* GetNodeIds(int s);
    const float* GetNodeCoordinates(int s);
    // Coordinates of s minus a reference of numValues floats (3N of s).
    std::unique_ptr<float[]> GetCoordinateDifference(const float* reference, int64_t numValues,
                                                     int s);
    int GetGeometryState(int s) const;
    bool HasDisplacementVector(int s) const;
    bool IsSameGeometry(int s1, int s2);
    bool GetElements(int s, int* connectivity, int* elementIds, int* partIndices, int* starts,
                     int* types);
    bool GetPartNames(int s, XJStringArray& names, XJIntArray& indices);

    bool ReadResultInfos(XJFRList<XJFRResultInfo>& list, int s);
    // count: the number of floats returned (components per item).
    std::unique_ptr<float[]> GetResult(int r, int s, int& components, int64_t& count);
    std::unique_ptr<float[]> GetVector(int r, int s);
    int FindDisplacementResult(int s) const;
    // Result r of the metadata (state 0's list) is the displacement computed
    // from coordinates.
    bool IsComputedDisplacement(int r) const;
    const XJRadiossStateFile* GetState(int s) const;

  private:
    XJRadiossStateFile* State(int s);

    XJStringArray m_asFileNames;
    std::vector<std::unique_ptr<XJRadiossStateFile>> m_apStates;
};

#endif
