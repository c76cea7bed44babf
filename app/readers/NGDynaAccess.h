// Access to one d3plot family: the word formats, the ordered members, the
// control data of each head file, a word stream that runs on across member
// boundaries, the table of states, and the queries that fill the engine's
// reader-side records. Engine only: no Qt, no kit.
#ifndef NGDYNAACCESS_H
#define NGDYNAACCESS_H

#include "XJOError.h"
#include "XJOString.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

class XJFRDisplacementBlock;
class XJFRElementPropertyInfo;
class XJFRElements;
class XJFRGeometryRequest;
class XJFRNodes;
class XJFRResultBlock;
class XJFRResultInfo;
class XJFRResultRequest;
class XJFRResultSectionInfo;
class XJFRStateInfo;
template <class T> class XJFRList;

// The control words a head file declares and what the reader derives from
// them. Field k holds word 10 + k for k below 37.
struct NGDynaControlData
{
    enum
    {
        kNumFields = 60,
        kNDIM = 5,
        kNUMNP = 6,
        kNGLBV = 8,
        kIT = 9,
        kIU = 10,
        kIV = 11,
        kIA = 12,
        kNEL8 = 13,
        kNV3D = 17,
        kNEL2 = 18,
        kNV1D = 20,
        kNEL4 = 21,
        kNV2D = 23,
        kNEIPH = 24,
        kNEIPS = 25,
        kMAXINT = 26,
        kNARBS = 29,
        kNELT = 30,
        kNV3DT = 32,
        kIOSHL1 = 33,
        kIOSHL2 = 34,
        kIOSHL4 = 36,
        kNUMRBE = 54,
        kMaterialTypes = 55,
        kDeletion = 56,
        kISTRN = 57,
        kNUMMAT = 58,
        kMember = 59
    };

    XJString m_sTitle;
    int m_aiFields[kNumFields] = {};

    int Get(int field) const { return m_aiFields[field]; }
    // The geometry start G, its length L and the state size S, in words.
    int64_t GeometryStart() const;
    int64_t GeometryLength() const;
    int64_t StateSize() const;
    // Shells that have a record in a state (rigid ones have none).
    int64_t NumDeformableShells() const;
    // Word of the first element record in a state, counted from the time.
    int64_t ElementDataStart() const;
};

struct NGDynaFileInfo
{
    XJString m_sPath;
    int64_t m_iSize = 0;
    int m_iFamilyNumber = 0;
    bool m_bHead = false;
    std::unique_ptr<NGDynaControlData> m_pControlData;
    std::unique_ptr<std::vector<int>> m_pMaterials;
    std::unique_ptr<std::vector<int>> m_pRigidShells;
};

struct NGDynaStateInfo
{
    float m_fTime = 0.0f;
    int64_t m_iGeometryStart = 0;
    int64_t m_iWordOffset = 0;
    int64_t m_iStateSize = 0;
    int m_iMember = 0;
    int m_iHead = 0;
    int m_iGeometryID = 0;
};

// A read position in the family: a member, a byte offset in it and the
// member's file while one is open. Every stream read opens what it needs
// and closes it again when the cursor goes.
class NGDynaCursor
{
  public:
    NGDynaCursor(const std::vector<NGDynaFileInfo>& files, int format, bool swapped);
    ~NGDynaCursor();
    NGDynaCursor(const NGDynaCursor&) = delete;
    NGDynaCursor& operator=(const NGDynaCursor&) = delete;

    // Positions at the byte offset counted from the start of the member,
    // going on into later members when the offset lies beyond it.
    bool OpenAt(int member, int64_t byteOffset);
    // Reads up to count words from the position on, into 32-bit integers
    // or reals; returns how many were read.
    int64_t ReadWords(void* destination, int64_t count, bool integers);
    int64_t ReadFloats(float* destination, int64_t count) { return ReadWords(destination, count, false); }
    int64_t ReadInts(int* destination, int64_t count) { return ReadWords(destination, count, true); }
    // Moves to the base position plus a distance in bytes; the result
    // becomes the new base.
    bool SeekTo(int64_t distance);
    void SetBase() { m_iBase = m_iOffset; }
    void Close();
    int GetMember() const { return m_iMember; }

  private:
    const std::vector<NGDynaFileInfo>& m_files;
    int m_iFormat;
    bool m_bSwapped;
    int m_iWordSize;
    int m_iMember = -1;
    int64_t m_iOffset = 0; // of the read position in the member
    int64_t m_iBase = 0;
    FILE* m_pFile = nullptr;
    std::vector<unsigned char> m_buffer;
};

class NGDynaAccess : public XJErrorBase
{
  public:
    enum
    {
        kNotDynaFormat = 4
    };
    enum ResultID
    {
        kDisplacement = 0,
        kVelocity = 1,
        kAcceleration = 2,
        kStress = 3,
        kStrain = 4,
        kPlasticStrain = 5,
        kInternalEnergy = 6,
        kShellThickness = 7,
        kTemperature = 8,
        kBrickExtra = 9,
        kShellExtra = 10
    };

    NGDynaAccess();
    ~NGDynaAccess() override;

    bool Init(const XJString& fileName);
    void Reset();

    static int DetectFormat(const XJString& fileName, int* wordSize, bool* swapped);
    static int GetWordSize(int format) { return format == 2 || format == 3 ? 8 : 4; }
    // Family number and head flag of a member's suffix; false when the
    // suffix names no member.
    static bool ParseMemberSuffix(const char* suffix, int& familyNumber, bool& head);
    // True when member a comes before member b in the family.
    static bool MemberPrecedes(const XJString& suffixA, const XJString& suffixB);

    int FindFamilyFiles();
    bool ReadControlData(int member, NGDynaControlData& data);
    bool ScanStates();

    // Metadata, geometry and results.
    bool GetInfo(XJFRList<XJFRStateInfo>& states, XJFRList<XJFRResultInfo>& results,
                 XJFRList<XJFRResultSectionInfo>& sections,
                 XJFRList<XJFRElementPropertyInfo>& properties);
    bool BuildResultInfos(XJFRList<XJFRResultInfo>& results);
    const std::vector<int>* GetPartProperties(int member);
    bool GetGeometryData(const XJFRGeometryRequest& query, XJFRNodes* nodes,
                         XJFRElements* elements);
    bool GetDisplacementData(const XJFRResultRequest& query, XJFRDisplacementBlock* block);
    bool GetNodalResultData(const XJFRResultRequest& query, XJFRResultBlock* block);
    bool GetElementResultData(const XJFRResultRequest& query, XJFRResultBlock* block);

    int GetResultComponents(int resultID) const;
    static int GetResultLocation(int resultID);
    static bool HasSolidResult(const NGDynaControlData& c, int resultID, int section);
    static bool HasThickShellResult(const NGDynaControlData& c, int resultID, int section);
    static bool HasShellResult(const NGDynaControlData& c, int resultID, int section);
    static int64_t GetSolidResultOffset(const NGDynaControlData& c, int resultID, int section);
    static int64_t GetThickShellResultOffset(const NGDynaControlData& c, int resultID, int section);
    static int64_t GetShellResultOffset(const NGDynaControlData& c, int resultID, int section);

    bool IsInitialised() const { return m_bInitialised; }
    bool IsGeometryOnly() const { return m_bGeometryOnly; }
    int GetFormat() const { return m_iFormat; }
    int GetWordSize() const { return m_iWordSize; }
    bool IsSwapped() const { return m_bSwapped; }
    const XJString& GetTitle() const { return m_sTitle; }
    int GetNumGeometries() const { return m_iNumGeometries; }
    const std::vector<NGDynaFileInfo>& GetFiles() const { return m_files; }
    const std::vector<NGDynaStateInfo>& GetStates() const { return m_states; }
    int GetNEIPH() const { return m_iNEIPH; }
    int GetNEIPS() const { return m_iNEIPS; }

    // Words read in this family's format from an absolute word position,
    // counted from the start of the member.
    int64_t ReadFloatsAt(float* destination, int64_t count, int64_t word, int member);
    int64_t ReadIntsAt(int* destination, int64_t count, int64_t word, int member);

  private:
    int ScanStateTimes(int member, int64_t start, int64_t stateSize, std::vector<float>& times,
                       bool& continued);
    // Bytes of the members from the given one on.
    int64_t FamilyBytes(int first = 0) const;
    // The head file and geometry start of a query's state.
    bool StateHead(int state, int& head, int64_t& geometryStart, const char* method, int line);

    bool m_bInitialised = false;
    XJString m_sBaseName;
    int m_iWordSize = -1;
    bool m_bSwapped = false;
    int m_iFormat = kNotDynaFormat;
    std::vector<NGDynaFileInfo> m_files;
    XJString m_sTitle;
    bool m_bGeometryOnly = false;
    XJString m_sFirstHead;
    int64_t m_iFirstGeometryStart = 0;
    int m_iNumGeometries = 0;
    std::vector<NGDynaStateInfo> m_states;
    int m_iNEIPH = 0;
    int m_iNEIPS = 0;
};

#endif
