// One state of a database (a time step, frequency or load case): the FEM
// models holding the mesh and results at that point. States share geometry
// objects through their models. Parts are numbered state-wide through the
// models in list order, each model contributing the parts of its geometry.
//
// Model indices passed to the list operations are not bounds-tested.
#ifndef XJODATASTATE_H
#define XJODATASTATE_H

#include "XJODataFEMModel.h"
#include "XJOObject.h"
#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"

#include <cstdint>

class XJBoundingBox;
class XJDatabase;
class XJDataFEMGeometry;
class XJDataFEMPart;
class XJDataPartDisplacements;
class XJDataPartElementResult;
class XJDataPartScalarResult;
class XJDataPartVectorResult;
class XJDataPartVisibilityResult;
class XJDataStateInfo;
class XJIntArray;
class XJMatrix4;
class XJResultIDArray;

class XJDataState : public XJRefCountClass
{
  public:
    XJDataState();
    ~XJDataState() override;

    void Dump() override;

    int GetID() const { return m_iID; }
    // -1 for a null state.
    static int GetID(const XJDataState* state) { return state ? state->m_iID : -1; }
    void SetID(int id) { m_iID = id; }

    XJDatabase* GetDatabase() const { return m_pDatabase; }
    // The database's state list records itself here.
    void SetParent(XJDatabase* database) { m_pDatabase = database; }

    // -- models ------------------------------------------------------------------------
    int GetNumFEMModels() const { return m_apFEMModels.GetNumItems(); }
    XJDataFEMModel* GetFEMModel(int i) { return m_apFEMModels[i]; }
    const XJDataFEMModel* GetFEMModel(int i) const { return m_apFEMModels[i]; }
    int FindFEMModel(int modelID) const;
    XJDataFEMModel* GetFEMModelByID(int modelID);
    const XJDataFEMModel* GetFEMModelByID(int modelID) const;
    void SetFEMModel(int i, XJDataFEMModel* model);
    int AddFEMModel(XJDataFEMModel* model);
    int RemoveFEMModel(int i);
    void TruncateFEMModels(int start);

    // -- queries over the models ---------------------------------------------------------
    // The owning database's state info with this state's ID; null without
    // a database, metadata or such an info.
    XJDataStateInfo* GetStateInfo();
    const XJDataStateInfo* GetStateInfo() const;
    // Appends; the array is not emptied first.
    void GetFEMModelIDs(XJIntArray* ids) const;
    void GetGeometryIDs(XJIntArray* ids, const XJIntArray* modelIDs) const;
    XJDataFEMGeometry* FindGeometry(int geometryID) const;
    int GetNumParts(const XJIntArray* modelIDs) const;
    int GetTotalNumNodes() const;
    int GetTotalNumElements() const;
    int GetTotalConnectivityLength() const;

    // State-wide part index to model and local index; outputs unchanged on
    // failure.
    bool FindPartByIndex(int index, int* localIndex, XJDataFEMModel** model,
                         const XJIntArray* modelIDs) const;
    XJDataFEMModel* GetFEMModelOfPart(int index, const XJIntArray* modelIDs) const;
    XJDataFEMPart* GetPartByIndex(int index, const XJIntArray* modelIDs) const;
    // All -1 when the index names no part.
    XJIdQuad GetPartIdentity(int index, const XJIntArray* modelIDs) const;

    // -- per-part results by part identity (its part ID and model ID) ---------------------
    XJDataPartScalarResult* GetPartScalarResult(const XJIdQuad& part, const XJResultID& key);
    const XJDataPartScalarResult* GetPartScalarResult(const XJIdQuad& part,
                                                      const XJResultID& key) const;
    XJDataPartVectorResult* GetPartVectorResult(const XJIdQuad& part, const XJResultID& key);
    const XJDataPartVectorResult* GetPartVectorResult(const XJIdQuad& part,
                                                      const XJResultID& key) const;
    XJDataPartElementResult* GetPartElementResult(const XJIdQuad& part, const XJResultID& key);
    const XJDataPartElementResult* GetPartElementResult(const XJIdQuad& part,
                                                        const XJResultID& key) const;
    XJDataPartDisplacements* GetPartDisplacements(const XJIdQuad& part, int displacementID);
    const XJDataPartDisplacements* GetPartDisplacements(const XJIdQuad& part,
                                                        int displacementID) const;
    XJDataPartVisibilityResult* GetPartVisibilityResult(const XJIdQuad& part, int visibilityID);
    const XJDataPartVisibilityResult* GetPartVisibilityResult(const XJIdQuad& part,
                                                              int visibilityID) const;
    XJMatrix4* GetPartTransformation(const XJIdQuad& part, int transformationID);

    // -- forwarding over all models ------------------------------------------------------
    int FreeUnusedResults(const XJResultIDArray& keepScalar, const XJResultIDArray& keepVector);
    void ScaleDisplacements(int displacementID, const XJResultID& vectorKey, float factor);
    // modelID -1: every model.
    bool GetScalarRange(int modelID, const XJResultID& key, XJFloatRangeIds& range,
                        int mapping) const;
    bool GetVectorRange(int modelID, const XJResultID& key, XJFloatRangeIds& range) const;
    bool GetDisplacementRange(int modelID, int displacementID, XJFloatRangeIds& range) const;
    // The union of the models' boxes; models without a box add nothing.
    // False when no model gave one.
    bool GetBoundingBox(XJBoundingBox& box, int displacementID, int transformationID) const;

  private:
    // The model of the identity and the index of its part; false when
    // either is missing.
    bool FindModelAndPart(const XJIdQuad& part, XJDataFEMModel** model, int* partIndex) const;

    int32_t m_iID;
    XJDataFEMModelList<XJDataFEMModel> m_apFEMModels;
    XJDatabase* m_pDatabase; // not owned
};

// A database's loaded states: each retained, found by ID, told its database.
class XJDataStateIPArray
    : public XJAIP<XJDataState*, XJARC<XJDataState*>, XJDatabase, XJAP<XJDataState*, XJDatabase>>
{
};

#endif
