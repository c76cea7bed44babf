// A synthetic test model of any size and of every element type: parts cut
// from a structured grid of cells, scalar results of every mapping with
// analytic or random values, over several states, written as an XJF file.
#ifndef XJOGRIDGENERATOR_H
#define XJOGRIDGENERATOR_H

#include <memory>

#include "XJOBoundingBox.h"
#include "XJOError.h"
#include "XJOObject.h"
#include "XJOString.h"

class XJDatabase;
class XJDataFEMPart;
class XJDataFEMPartInfo;
class XJDataPartScalarResult;
class XJDataState;
class XJFloatArray;

class XJGridGenerator : public XJObject, public XJErrorBase
{
  public:
    XJGridGenerator();
    ~XJGridGenerator() override;
    XJGridGenerator(const XJGridGenerator&) = delete;
    // Every setting and the file name; the database stays this one's.
    XJGridGenerator& operator=(const XJGridGenerator& other);

    // Builds every state and writes the file; false on an allocation
    // failure (1002) or when the export fails.
    bool Generate();

    bool CreateGeometry(XJDataState* state, int stateIndex);
    bool CreatePart(XJDataFEMPart* part, XJDataFEMPartInfo* info, int partIndex,
                    const XJBoundingBox& box);
    bool CreateScalarResult(XJDataState* state, int resultIndex, int stateIndex);
    bool CreateScalarResultPart(XJDataPartScalarResult* partResult, const XJDataFEMPart* part,
                                int resultIndex, int stateIndex);
    bool GenerateData(XJFloatArray* values, int count, int pattern);

    XJBoundingBox GetPartBox(int partIndex) const;
    // Node counts along x, y, z.
    void GetNodeGridSize(bool quadratic, int elementsPerCell, int sizes[3]) const;
    int GetCellNodeIndex(int cell, int code, bool quadratic, int elementsPerCell) const;
    // Fills nodes (room for the type's node count) of element e; false for a
    // type the generator does not make.
    bool SetElementNodes(int element, int type, bool quadratic, int* nodes, bool mixed) const;
    // kind 0 scalar, 1 vector, 2 displacement.
    XJString GetResultName(int kind, int resultIndex) const;
    int GetResultMapping(int resultIndex) const;
    int GetMixedElementType(int element, int count) const;
    void GetCellCounts(int elementsPerCell, int counts[3]) const;
    // Elements per cell of a type (0 for a type the generator does not make).
    static int GetElementsPerCell(int type);

    XJDatabase* GetDatabase() { return m_pDatabase.get(); }

    // Settings.
    int m_iNumParts;
    int m_iCellsX;
    int m_iCellsY;
    int m_iCellsZ;
    int m_iElementType;
    int m_iHighestElementType;
    bool m_bVaryElementType;
    bool m_bMixTypesInPart;
    XJBoundingBox m_box;
    int m_iNumResults;
    bool m_bVaryResultMapping;
    int m_iResultMapping;
    int m_iUndefinedInterval;
    float m_fValueScale;
    int m_iNumStates;
    int m_iGeometryInterval;
    XJString m_sFileName;

  private:
    std::unique_ptr<XJDatabase> m_pDatabase;
};

// A plain grid of quadrilaterals: part p a flat nx by ny grid of unit
// squares in the plane z = 20 p, as a face set, with column times row as a
// node result.
struct XJQuadGridSettings
{
    int nx = 500;
    int ny = 500;
    int numParts = 10;
};

// Writes the grid as an XJF file; whether the export succeeded.
bool XJWriteQuadGridFile(const XJQuadGridSettings& settings, const XJString& fileName);

#endif
