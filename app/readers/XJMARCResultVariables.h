// The post codes of MARC files: the results the reader offers (each code as a
// vector, a component, a magnitude or a scalar), their display names, the
// step type names, which nodal codes are vectors and, for files that list no
// nodal variables, which codes an analysis type writes per node.
#ifndef XJMARCRESULTVARIABLES_H
#define XJMARCRESULTVARIABLES_H

#include "XJOString.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class XJMARCResultVariable
{
  public:
    enum Kind
    {
        kScalar = 1,
        kVector = 2,
        kComponent = 3,
        kMagnitude = 4
    };
    enum Location
    {
        kNodal = 1,
        kElement = 2
    };
    XJString GetName(bool blockMarked) const;

    int m_iId = 0;
    int m_iPostCode = 0;
    int m_iComponent = 0;
    int m_iKind = -1;
    int m_iLocation = -1;
    XJString m_sLabel;
};

class XJMARCResultList
{
  public:
    // Never holds two entries of one (code, component, kind, location).
    bool Add(int postCode, int component, int kind, int location, const XJString* label = nullptr);
    bool AddScalar(int postCode);
    bool AddComponents(int postCode, int n);
    bool AddElementVariable(int postCode, int n, const XJString& label);
    bool AddVector(int postCode, int n);

    const XJMARCResultVariable* FindById(int id) const;
    int Find(int postCode, int component, int kind, int location) const;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    const XJMARCResultVariable& Get(int i) const { return *m_items[static_cast<size_t>(i)]; }
    void Clear()
    {
        m_items.clear();
        m_index.clear();
    }

  private:
    struct Key
    {
        int postCode, component, kind, location;
        bool operator==(const Key& o) const
        {
            return postCode == o.postCode && component == o.component && kind == o.kind &&
                   location == o.location;
        }
    };
    struct KeyHash
    {
        size_t operator()(const Key& k) const
        {
            const uint64_t a = (uint64_t(uint32_t(k.postCode)) << 32) | uint32_t(k.component);
            const uint64_t b = (uint64_t(uint32_t(k.kind)) << 32) | uint32_t(k.location);
            return std::hash<uint64_t>()(a * 0x9e3779b97f4a7c15ull ^ b);
        }
    };
    std::vector<std::unique_ptr<XJMARCResultVariable>> m_items;
    // Where each key stands: a file that lists many components would
    // otherwise make the list's build quadratic.
    std::unordered_map<Key, int, KeyHash> m_index;
};

XJString XJMARCNodalVariableName(int postCode, bool blockMarked);
XJString XJMARCElementVariableName(int postCode);
XJString XJMARCStepTypeName(int type);
bool XJMARCIsVectorNodalCode(int postCode, bool blockMarked);
// Codes of the plain layout's node record of an analysis type (1..74); up to
// ten, -1 a placeholder without a variable. False for any other type.
bool XJMARCNodalLayout(int analysisType, int& count, int codes[10]);
// Floats per node record of a layout with c coordinates per node, and the
// offset of the entry with a code (-1 when the layout lacks it).
int XJMARCCountNodalValues(int count, const int codes[10], int c, int postCode = 0,
                           int* offset = nullptr);

#endif
