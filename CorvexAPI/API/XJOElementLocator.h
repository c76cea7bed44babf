// Point location over the elements of one FEM part, behind the interface of
// the part's element search tree. This version keeps one box per element in
// a flat array and bins the elements into a uniform grid over their boxes;
// a query scans the elements of the point's cell in ascending order, so the
// element it returns is the first one, in element order, that contains the
// point. Only solid elements can contain a point.
//
// The part's node positions are read when the boxes are built and again for
// the exact test of each candidate; moving nodes without a rebuild leaves
// stale boxes, so the part rebuilds when its counters change.
#ifndef XJOELEMENTLOCATOR_H
#define XJOELEMENTLOCATOR_H

#include "XJONumericArrays.h"
#include "XJOObject.h"

class XJDataFEMPart;
class XJVector;

class XJAABBFEMPartElementsTree : public XJObject
{
  public:
    XJAABBFEMPartElementsTree();
    ~XJAABBFEMPartElementsTree() override;
    XJAABBFEMPartElementsTree(const XJAABBFEMPartElementsTree&) = delete;
    XJAABBFEMPartElementsTree& operator=(const XJAABBFEMPartElementsTree&) = delete;

    // Not owned; build afterwards.
    void SetPart(const XJDataFEMPart* part) { m_pPart = part; }
    const XJDataFEMPart* GetPart() const { return m_pPart; }

    // Kept for the tree's interface; the scan has no groups to form.
    void SetUseLeafGroups(bool use) { m_bUseLeafGroups = use; }
    bool GetUseLeafGroups() const { return m_bUseLeafGroups; }

    // Boxes of every element of the part; false (and nothing kept) when
    // they cannot be stored. A part without elements gives no leaves.
    bool BuildTree();
    void Clear();
    int GetNumLeaves() const { return m_iNumLeaves; }

    // True when an element of the part contains the point; the index is
    // written only then (when element is not null).
    bool FindElement(const XJVector& point, int* element) const;

  private:
    const XJDataFEMPart* m_pPart;
    bool m_bUseLeafGroups;
    int m_iNumLeaves;
    bool BuildGrid();
    int CellAxis(float v, int axis) const;

    // min x, y, z, max x, y, z per element; an element whose nodes cannot
    // be read keeps an empty box and is never a candidate.
    XJFloatArray m_boxes;
    // Cell c lists m_cellElements[m_cellStarts[c] .. m_cellStarts[c + 1]),
    // ascending. No cells: no element has a box, and nothing is found.
    float m_gridMin[3];
    float m_gridMax[3];
    float m_inverseCell[3];
    int m_dims[3];
    XJIntArray m_cellStarts;
    XJIntArray m_cellElements;
};

#endif
