// What a scan of a MARC post file keeps: the 42-word header of every
// increment, its variable lists and element sets, and where each of its
// blocks starts, so that later requests seek instead of scanning again.
// The mesh of one part and the rigid dies travel in the chunk and die
// records below.
#ifndef XJMARCRECORDS_H
#define XJMARCRECORDS_H

#include "XJOString.h"
#include "XJOZipLayer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

class XJFortranFile;

// A vector of n copies of value; a large one asks for large pages before
// it is first touched, so that filling it does not trap every 4 KB.
template <typename T> void XJMARCAssignLarge(std::vector<T>& v, size_t n, const T& value)
{
    v.clear();
    v.reserve(n);
    XJZipPreferLargePages(v.data(), n * sizeof(T));
    v.assign(n, value);
}

class XJMARCHeader
{
  public:
    enum
    {
        kNumWords = 42
    };
    XJMARCHeader() { Init(); }
    void Init();
    // Copies the words one block fills (2, 3, 4, 5 or 17); others copy none.
    void CopyBlock(const XJMARCHeader& source, int block);
    XJMARCHeader& operator=(const XJMARCHeader& other);
    XJMARCHeader(const XJMARCHeader& other) { *this = other; }
    void Print(FILE* out) const;

    int& operator[](int i) { return m_words[i]; }
    int operator[](int i) const { return m_words[i]; }

    int m_words[kNumWords];
};

class XJMARCNodalVariable
{
  public:
    int m_iPostCode = 0;
    int m_iNumComponents = 0;
};

class XJMARCElementVariable
{
  public:
    int m_iPostCode = 0;
    XJString m_sLabel;
};

class XJMARCSet
{
  public:
    XJString m_sName = "<undefined>";
    int m_iId = -1;
    int m_iIndex = -1;
    int m_iNumItems = 0;
};

class XJMARCSetList
{
  public:
    int GetCount() const { return static_cast<int>(m_sets.size()); }
    const XJMARCSet* Get(int i) const;
    int FindByName(const XJString& name) const;
    int FindById(int id) const;
    // The id of the set of that name, a new one when there is none; -1 when
    // the set cannot be made.
    int AddByName(const XJString& name, int index, int numItems);
    // Keeps the id; refused (-1) when a set with that id exists.
    int AddCopy(const XJMARCSet& set);
    bool ReplaceAll(const XJMARCSetList& other);
    void Clear();

  private:
    std::vector<std::unique_ptr<XJMARCSet>> m_sets;
    int m_iNextId = 1;
};

class XJMARCIncrement
{
  public:
    enum
    {
        kNumBlocks = 41
    };
    XJMARCIncrement() { Init(); }
    void Init();
    void Release();

    // The first position recorded for a block wins.
    void RecordBlockPosition(int block, XJFortranFile* file);
    bool SeekToBlock(int block, XJFortranFile* file) const;
    bool HasBlockPosition(int block) const;

    void AddNodalVariable(int postCode, int numComponents);
    int GetNumNodalVariables() const { return static_cast<int>(m_nodal.size()); }
    const XJMARCNodalVariable& GetNodalVariable(int i) const { return m_nodal[static_cast<size_t>(i)]; }
    int FindNodalVariable(int postCode) const;

    void AddElementVariable(int postCode, const XJString& label);
    void AddAllElementVariables(const XJMARCIncrement& other);
    int GetNumElementVariables() const { return static_cast<int>(m_element.size()); }
    const XJMARCElementVariable& GetElementVariable(int i) const
    {
        return m_element[static_cast<size_t>(i)];
    }
    int FindElementVariable(int postCode) const;

    bool CopySets(const XJMARCIncrement& other) { return m_sets.ReplaceAll(other.m_sets); }
    XJString GetStepTypeName() const;

    float m_fStepValue;
    std::vector<XJMARCNodalVariable> m_nodal;
    std::vector<XJMARCElementVariable> m_element;
    XJMARCSetList m_sets;
    XJMARCHeader m_header;

  private:
    fpos_t m_positions[kNumBlocks];
    bool m_recorded[kNumBlocks];
};

// Buffers are new[] arrays; a Take* hands one over and the chunk forgets it.
class XJMARCMeshChunk
{
  public:
    XJMARCMeshChunk() = default;
    ~XJMARCMeshChunk() { Clear(); }
    XJMARCMeshChunk(const XJMARCMeshChunk&) = delete;
    XJMARCMeshChunk& operator=(const XJMARCMeshChunk&) = delete;

    bool Allocate(int64_t numElements, int64_t connectivityLength, int64_t numNodes);
    // Empty when the ids ascend already: position k is then element k.
    void BuildSortedIndex();
    int SortedAt(int k) const { return m_sortedIndex.empty() ? k : m_sortedIndex[static_cast<size_t>(k)]; }
    void Clear();
    void SetAllSetIndices(int value);

    int* TakeTypes() { return Take(m_pTypes); }
    int* TakeIds() { return Take(m_pIds); }
    int* TakeStarts() { return Take(m_pStarts); }
    int* TakeConnectivity() { return Take(m_pConnectivity); }
    std::vector<int> TakeSetIndex() { return std::move(m_setIndex); }

    int m_iNumElements = 0;
    int m_iConnectivityLength = 0;
    int m_iNumNodes = 0;
    int* m_pTypes = nullptr;
    int* m_pIds = nullptr;
    int* m_pStarts = nullptr;
    int* m_pConnectivity = nullptr;
    std::vector<int> m_setIndex;
    std::vector<float> m_positions; // three per node
    std::vector<int> m_nodeIds;
    std::vector<int> m_sortedIndex;

  private:
    static int* Take(int*& buffer)
    {
        int* p = buffer;
        buffer = nullptr;
        return p;
    }
};

class XJMARCDie
{
  public:
    void Release()
    {
        m_positions.clear();
        m_ids.clear();
        m_iNumNodes = 0;
    }
    int m_iNumNodes = 0;
    float m_reference[3] = {0, 0, 0};
    float m_axis[3] = {0, 0, 0};
    std::vector<float> m_positions;
    std::vector<int> m_ids;
};

#endif
