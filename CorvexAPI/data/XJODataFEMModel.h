// One FEM model of one state: the geometry it is drawn on (shared between
// the states that have the same geometry ID) and every result loaded for
// it, in six lists of reference-counted entries found by key.
//
// Keys are not unique by construction: adding never checks them, and every
// lookup takes the first entry in list order whose key matches. A database
// that loads a result again removes the old entry first. Indices passed to
// the list operations are not bounds-tested.
#ifndef XJODATAFEMMODEL_H
#define XJODATAFEMMODEL_H

#include "XJOObject.h"
#include "XJORef.h"
#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"

#include <cstdint>

class XJBoundingBox;
class XJDataDisplacements;
class XJDataElementResult;
class XJDataFEMGeometry;
class XJDataScalarResult;
class XJDataSet;
class XJDataTransformations;
class XJDataVectorResult;
class XJDataVisibilityResult;
class XJIntArray;
class XJResultIDArray;

// A list that holds one reference on each entry.
template <class T> class XJDataFEMModelList : public XJAEX<T*, XJARC<T*>, XJADP, XJANP<T*, XJADP>>
{
};

class XJDataFEMModel : public XJRefCountClass
{
  public:
    XJDataFEMModel();
    ~XJDataFEMModel() override;

    void Dump() override;

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }

    XJDataFEMGeometry* GetGeometry() { return m_geometry.Get(); }
    const XJDataFEMGeometry* GetGeometry() const { return m_geometry.Get(); }
    // Releases the old geometry and retains the new one (null allowed).
    void SetGeometry(XJDataFEMGeometry* geometry);
    // Index of the part with that ID in the geometry; -1 without geometry.
    int FindPartIndex(int partID) const;

    // -- displacements, keyed by ID --------------------------------------------------
    int GetNumDisplacements() const { return m_apDisplacements.GetNumItems(); }
    XJDataDisplacements* GetDisplacements(int i) { return m_apDisplacements[i]; }
    const XJDataDisplacements* GetDisplacements(int i) const { return m_apDisplacements[i]; }
    int FindDisplacements(int id) const;
    XJDataDisplacements* GetDisplacementsByID(int id);
    const XJDataDisplacements* GetDisplacementsByID(int id) const;
    void SetDisplacements(int i, XJDataDisplacements* entry);
    int AddDisplacements(XJDataDisplacements* entry);
    int RemoveDisplacements(int i);
    int RemoveDisplacementsByID(int id);
    // Null removes every entry.
    int RemoveDisplacementsByIDs(const XJIntArray* ids);
    void TruncateDisplacements(int start);

    // -- scalar results, keyed by result ID and section ------------------------------
    int GetNumScalarResults() const { return m_apScalarResults.GetNumItems(); }
    XJDataScalarResult* GetScalarResult(int i) { return m_apScalarResults[i]; }
    const XJDataScalarResult* GetScalarResult(int i) const { return m_apScalarResults[i]; }
    int FindScalarResult(const XJResultID& key) const;
    XJDataScalarResult* GetScalarResultByID(const XJResultID& key);
    const XJDataScalarResult* GetScalarResultByID(const XJResultID& key) const;
    void SetScalarResult(int i, XJDataScalarResult* entry);
    int AddScalarResult(XJDataScalarResult* entry);
    int RemoveScalarResult(int i);
    int RemoveScalarResultByID(const XJResultID& key);
    int RemoveScalarResultsByIDs(const XJResultIDArray& keys);
    void TruncateScalarResults(int start);

    // -- vector results ----------------------------------------------------------------
    int GetNumVectorResults() const { return m_apVectorResults.GetNumItems(); }
    XJDataVectorResult* GetVectorResult(int i) { return m_apVectorResults[i]; }
    const XJDataVectorResult* GetVectorResult(int i) const { return m_apVectorResults[i]; }
    int FindVectorResult(const XJResultID& key) const;
    XJDataVectorResult* GetVectorResultByID(const XJResultID& key);
    const XJDataVectorResult* GetVectorResultByID(const XJResultID& key) const;
    void SetVectorResult(int i, XJDataVectorResult* entry);
    int AddVectorResult(XJDataVectorResult* entry);
    int RemoveVectorResult(int i);
    int RemoveVectorResultByID(const XJResultID& key);
    int RemoveVectorResultsByIDs(const XJResultIDArray& keys);
    void TruncateVectorResults(int start);

    // -- visibility results, keyed by ID ---------------------------------------------
    int GetNumVisibilityResults() const { return m_apVisibilityResults.GetNumItems(); }
    XJDataVisibilityResult* GetVisibilityResult(int i) { return m_apVisibilityResults[i]; }
    const XJDataVisibilityResult* GetVisibilityResult(int i) const
    {
        return m_apVisibilityResults[i];
    }
    int FindVisibilityResult(int id) const;
    XJDataVisibilityResult* GetVisibilityResultByID(int id);
    const XJDataVisibilityResult* GetVisibilityResultByID(int id) const;
    void SetVisibilityResult(int i, XJDataVisibilityResult* entry);
    int AddVisibilityResult(XJDataVisibilityResult* entry);
    int RemoveVisibilityResult(int i);
    int RemoveVisibilityResultByID(int id);
    int RemoveVisibilityResultsByIDs(const XJIntArray* ids);
    void TruncateVisibilityResults(int start);

    // -- element results, keyed by result ID and section -----------------------------
    int GetNumElementResults() const { return m_apElementResults.GetNumItems(); }
    XJDataElementResult* GetElementResult(int i) { return m_apElementResults[i]; }
    const XJDataElementResult* GetElementResult(int i) const { return m_apElementResults[i]; }
    int FindElementResult(const XJResultID& key) const;
    XJDataElementResult* GetElementResultByID(const XJResultID& key);
    const XJDataElementResult* GetElementResultByID(const XJResultID& key) const;
    void SetElementResult(int i, XJDataElementResult* entry);
    int AddElementResult(XJDataElementResult* entry);
    int RemoveElementResult(int i);
    int RemoveElementResultByID(const XJResultID& key);
    int RemoveElementResultsByIDs(const XJResultIDArray& keys);
    void TruncateElementResults(int start);

    // -- transformations, keyed by ID ------------------------------------------------
    int GetNumTransformations() const { return m_apTransformations.GetNumItems(); }
    XJDataTransformations* GetTransformations(int i) { return m_apTransformations[i]; }
    const XJDataTransformations* GetTransformations(int i) const { return m_apTransformations[i]; }
    int FindTransformations(int id) const;
    XJDataTransformations* GetTransformationsByID(int id);
    const XJDataTransformations* GetTransformationsByID(int id) const;
    void SetTransformations(int i, XJDataTransformations* entry);
    int AddTransformations(XJDataTransformations* entry);
    int RemoveTransformations(int i);
    int RemoveTransformationsByID(int id);
    int RemoveTransformationsByIDs(const XJIntArray* ids);
    void TruncateTransformations(int start);

    // -- ranges, freeing, scaling ----------------------------------------------------------
    // Merged over every entry with the key; a result ID of -1 takes every
    // entry. False when nothing defined was found.
    bool GetScalarRange(const XJResultID& key, XJFloatRangeIds& range, int mapping) const;
    bool GetVectorRange(const XJResultID& key, XJFloatRangeIds& range) const;
    bool GetDisplacementRange(int displacementID, XJFloatRangeIds& range) const;
    // Removes the scalar and vector results whose keys are not listed, and
    // the element results and displacements that nothing else uses; the
    // number removed.
    int FreeUnusedResults(const XJResultIDArray& keepScalar, const XJResultIDArray& keepVector);
    void ScaleDisplacements(int displacementID, const XJResultID& vectorKey, float factor);

    // -- bounding boxes ----------------------------------------------------------------------
    // Displaced by the displacement with the ID and transformed by the
    // transformation with the ID, where such entries exist. False for a part
    // without nodes.
    bool GetPartBoundingBox(XJBoundingBox& box, int partIndex, int displacementID,
                            int transformationID) const;
    // The union over the parts that have nodes; false when none has.
    bool GetBoundingBox(XJBoundingBox& box, int displacementID, int transformationID) const;

    // -- conversions -------------------------------------------------------------------------
    // The vector result (displacementID, -1) of displaced minus undisplaced
    // positions.
    bool CreateVectorResult(int displacementID, bool keepSource, bool replace);
    // The displacements (ID = the key's result ID) of positions moved by the
    // vectors.
    bool CreateDisplacements(const XJResultID& vectorKey, bool keepSource, bool replace);

    // -- set fills ---------------------------------------------------------------------------
    // Adds the items of the matching parts whose scalar value lies in the
    // range: element values for an element set, node values (own or
    // averaged) for a node set.
    bool AddSetItemsInScalarRange(XJDataSet* set, const XJResultID& key, int partID,
                                  const XJFloatRange& range) const;
    bool AddSetElementsWithPropertyValues(XJDataSet* set, int propertyIndex, int partID,
                                          const XJIntArray& values) const;

  private:
    int32_t m_iID;
    XJRef<XJDataFEMGeometry> m_geometry;
    XJDataFEMModelList<XJDataDisplacements> m_apDisplacements;
    XJDataFEMModelList<XJDataScalarResult> m_apScalarResults;
    XJDataFEMModelList<XJDataVectorResult> m_apVectorResults;
    XJDataFEMModelList<XJDataVisibilityResult> m_apVisibilityResults;
    XJDataFEMModelList<XJDataElementResult> m_apElementResults;
    XJDataFEMModelList<XJDataTransformations> m_apTransformations;
};

#endif
