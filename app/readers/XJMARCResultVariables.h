// The post codes of MARC files: the results the reader offers (each code as a
// vector, a component, a magnitude or a scalar), their display names, the
// step type names, which nodal codes are vectors and, for files that list no
// nodal variables, which codes an analysis type writes per node.
#ifndef XJMARCRESULTVARIABLES_H
#define XJMARCRESULTVARIABLES_H

#include "XJOString.h"

#include <memory>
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
    void Clear() { m_items.clear(); }

  private:
    std::vector<std::unique_ptr<XJMARCResultVariable>> m_items;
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
