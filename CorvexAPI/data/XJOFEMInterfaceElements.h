// The elements of a part made by the FEM interface. Besides the base's
// per-element source index (the element's position in the reader's element
// record) they remember where each element node, element face and element
// face node lies in the reader's result numbering of that record, so that
// results of those mappings can be cut to the part.
#ifndef XJOFEMINTERFACEELEMENTS_H
#define XJOFEMINTERFACEELEMENTS_H

#include "XJODataFEMElements.h"

class XJDataFEMInterfaceElements : public XJDataFEMElements
{
  public:
    XJDataFEMInterfaceElements();
    ~XJDataFEMInterfaceElements() override;

    void Free() override;
    XJDataFEMElements* Clone() const override;

    // Each takes ownership of the array and deletes the one held before.
    void SetElementNodeSourceIndices(XJIntArray* indices);
    void SetElementFaceSourceIndices(XJIntArray* indices);
    void SetElementFaceNodeSourceIndices(XJIntArray* indices);
    XJIntArray* GetElementNodeSourceIndices() const { return m_aiElementNodeSourceIndices; }
    XJIntArray* GetElementFaceSourceIndices() const { return m_aiElementFaceSourceIndices; }
    XJIntArray* GetElementFaceNodeSourceIndices() const { return m_aiElementFaceNodeSourceIndices; }

  private:
    XJIntArray* m_aiElementNodeSourceIndices;
    XJIntArray* m_aiElementFaceSourceIndices;
    XJIntArray* m_aiElementFaceNodeSourceIndices;
};

#endif
