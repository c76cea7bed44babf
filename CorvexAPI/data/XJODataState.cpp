/*
 * Answers questions about one state by walking its list of models, whose slots may be null. Two
 * private-style resolvers carry most lookups: FindPartByIndex turns a state-wide part number into
 * a model and a local index, and FindModelAndPart does the same from a part identity. The per-part
 * result getters all go through the latter and then ask the model for the result by its key. Range
 * and box queries clear their output first and then merge what the models report. State info is
 * not held here but fetched from the metadata of the owning database.
 */
#include "XJODataState.h"

#include "XJOBoundingBox.h"
#include "XJODataElementResults.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODatabase.h"
#include "XJOIdArrays.h"
#include "XJOTrace.h"

namespace XJDataStateImpl
{
// A null list means no restriction, while a non-null list admits just the IDs it holds. Null and
// empty are therefore not interchangeable.
inline bool IsListed(const XJIntArray* ids, int id)
{
    return !ids || ids->Find(id, 0) >= 0;
}

// Every non-null model, in list order.
template <class F> void ForEachModel(const XJDataFEMModelList<XJDataFEMModel>& models, F f)
{
    for (int i = 0; i < models.GetNumItems(); ++i)
    {
        // Skipping null slots here is what lets the callbacks dereference their argument without a
        // test of their own.
        if (models[i])
            f(models[i]);
    }
}
} // namespace XJDataStateImpl

// ---------------------------------------------------------------------------
// Models.

XJDataState::XJDataState() : XJRefCountClass("XJDataState"), m_iID(-1), m_pDatabase(nullptr) {}

// Empties the list with the same call as TruncateFEMModels, starting at slot 0.
XJDataState::~XJDataState()
{
    m_apFEMModels.RemoveFrom(0);
}

void XJDataState::Dump()
{
    XJTracePrint(">>XJDataState");
    XJTracePrint("  m_iID:         %d", m_iID);
    // This is the slot count, so null slots are included.
    XJTracePrint("  m_apFEMModels: %d", m_apFEMModels.GetNumItems());
    XJTracePrint("  m_pDatabase:   %d", m_pDatabase ? m_pDatabase->GetID() : -1);
}

// Linear scan that returns a list slot, usable with GetFEMModel and RemoveFEMModel. If two models
// carry the same ID, the one in the lower slot is found.
int XJDataState::FindFEMModel(int modelID) const
{
    for (int i = 0; i < m_apFEMModels.GetNumItems(); ++i)
    {
        if (m_apFEMModels[i] && m_apFEMModels[i]->GetID() == modelID)
            return i;
    }
    return -1;
}

XJDataFEMModel* XJDataState::GetFEMModelByID(int modelID)
{
    const int i = FindFEMModel(modelID);
    // The list is not bounds-tested, so a -1 from the search has to be turned into null before
    // indexing.
    return i >= 0 ? m_apFEMModels[i] : nullptr;
}

const XJDataFEMModel* XJDataState::GetFEMModelByID(int modelID) const
{
    const int i = FindFEMModel(modelID);
    return i >= 0 ? m_apFEMModels[i] : nullptr;
}

// The slot must already exist. The model's ID is not compared here with those in other slots, and
// lookups by ID stop at the first match.
void XJDataState::SetFEMModel(int i, XJDataFEMModel* model)
{
    m_apFEMModels.Replace(i, model);
}

// Hands back the result of the list's Add unchanged.
int XJDataState::AddFEMModel(XJDataFEMModel* model)
{
    return m_apFEMModels.Add(model);
}

// Returns the number of models removed, 0 or 1. A null slot counts as nothing to remove and stays
// in the list, so slot numbers do not move in that case.
int XJDataState::RemoveFEMModel(int i)
{
    if (!m_apFEMModels[i])
        return 0;
    m_apFEMModels.RemoveAt(i, 1, true);
    return 1;
}

// Drops the slot at start and those after it; slots below start keep their index.
void XJDataState::TruncateFEMModels(int start)
{
    m_apFEMModels.RemoveFrom(start);
}

// ---------------------------------------------------------------------------
// Queries.

const XJDataStateInfo* XJDataState::GetStateInfo() const
{
    // A state not yet attached to a database has no route to metadata, so the result is null until
    // SetParent has been called.
    const XJDatabaseMetaData* metaData = m_pDatabase ? m_pDatabase->GetMetaData() : nullptr;
    if (!metaData)
        return nullptr;
    const XJDataStateInfoINPArray& infos = metaData->m_apStateInfo;
    for (int i = 0; i < infos.GetNumItems(); ++i)
    {
        // Matched by ID and not by position, so the order of the info list need not follow that of
        // the loaded states.
        if (infos[i] && infos[i]->GetID() == m_iID)
            return infos[i];
    }
    return nullptr;
}

// The cast to const selects the const overload for the search. Without it the call would resolve
// to this same method and recurse without end.
XJDataStateInfo* XJDataState::GetStateInfo()
{
    // The metadata belongs to the database, not to this state.
    return const_cast<XJDataStateInfo*>(static_cast<const XJDataState*>(this)->GetStateInfo());
}

// Null slots are skipped, so the position of an ID in the output need not equal the model's slot.
void XJDataState::GetFEMModelIDs(XJIntArray* ids) const
{
    if (!ids)
        return;
    XJDataStateImpl::ForEachModel(m_apFEMModels,
                                  [ids](const XJDataFEMModel* model) { ids->Add(model->GetID()); });
}

// Models can share a geometry, hence AddUnique: two models that both use geometry 7 add a single
// 7. An ID already in the array on entry is not added again either.
void XJDataState::GetGeometryIDs(XJIntArray* ids, const XJIntArray* modelIDs) const
{
    if (!ids)
        return;
    XJDataStateImpl::ForEachModel(m_apFEMModels,
                                  [ids, modelIDs](const XJDataFEMModel* model)
                                  {
                                      if (model->GetGeometry() &&
                                          XJDataStateImpl::IsListed(modelIDs, model->GetID()))
                                          ids->AddUnique(model->GetGeometry()->GetID());
                                  });
}

// A shared geometry is reached through the first model in the list that refers to it.
XJDataFEMGeometry* XJDataState::FindGeometry(int geometryID) const
{
    for (int i = 0; i < m_apFEMModels.GetNumItems(); ++i)
    {
        XJDataFEMModel* model = m_apFEMModels[i];
        if (model && model->GetGeometry() && model->GetGeometry()->GetID() == geometryID)
            return model->GetGeometry();
    }
    return nullptr;
}

// Counts over the same models, in the same way, as FindPartByIndex, so valid part indices for a
// given modelIDs run from 0 to this total minus 1. Change the two together. An ID listed twice
// contributes its parts twice, and an unknown ID contributes none.
int XJDataState::GetNumParts(const XJIntArray* modelIDs) const
{
    int total = 0;
    // From here k is a position in modelIDs when a list is given, otherwise a model slot.
    const int n = modelIDs ? modelIDs->GetNumItems() : m_apFEMModels.GetNumItems();
    for (int k = 0; k < n; ++k)
    {
        const XJDataFEMModel* model = modelIDs ? GetFEMModelByID((*modelIDs)[k]) : m_apFEMModels[k];
        if (model && model->GetGeometry())
            total += model->GetGeometry()->GetNumParts();
    }
    return total;
}

// Sums per model, not per distinct geometry: a geometry of 100 nodes shared by two models adds
// 200.
int XJDataState::GetTotalNumNodes() const
{
    int total = 0;
    XJDataStateImpl::ForEachModel(m_apFEMModels,
                                  [&total](const XJDataFEMModel* model)
                                  {
                                      if (model->GetGeometry())
                                          total += model->GetGeometry()->GetNumNodes();
                                  });
    return total;
}

// Shared geometry is counted once for each model using it, as in GetTotalNumNodes, so the two
// totals can be used together.
int XJDataState::GetTotalNumElements() const
{
    int total = 0;
    XJDataStateImpl::ForEachModel(m_apFEMModels,
                                  [&total](const XJDataFEMModel* model)
                                  {
                                      if (model->GetGeometry())
                                          total += model->GetGeometry()->GetNumElements();
                                  });
    return total;
}

// Follows the same per-model counting as the node and element totals.
int XJDataState::GetTotalConnectivityLength() const
{
    int total = 0;
    XJDataStateImpl::ForEachModel(m_apFEMModels,
                                  [&total](const XJDataFEMModel* model)
                                  {
                                      if (model->GetGeometry())
                                          total +=
                                              model->GetGeometry()->GetNumConnectivityEntries();
                                  });
    return total;
}

// Walks the models while sum holds the number of parts passed so far. With models of 3 and 2
// parts, index 4 fails 4 < 3, sum becomes 3, then 4 < 5 holds and the local index is 4 - 3 = 1.
// The numbering follows the order of modelIDs, so an index is meaningful just with the list it was
// made for, and it shifts when models are added or removed ahead of it.
bool XJDataState::FindPartByIndex(int index, int* localIndex, XJDataFEMModel** model,
                                  const XJIntArray* modelIDs) const
{
    // A negative index would pass the comparison at the first model with geometry and produce a
    // negative local index.
    if (index < 0)
        return false;
    int sum = 0;
    const int n = modelIDs ? modelIDs->GetNumItems() : m_apFEMModels.GetNumItems();
    for (int k = 0; k < n; ++k)
    {
        // The cast is needed to hand out a non-const model; the lookup itself changes nothing.
        XJDataFEMModel* candidate =
            modelIDs ? const_cast<XJDataState*>(this)->GetFEMModelByID((*modelIDs)[k])
                     : m_apFEMModels[k];
        // Skipped models take up no part numbers, which matches GetNumParts.
        if (!candidate || !candidate->GetGeometry())
            continue;
        const int numParts = candidate->GetGeometry()->GetNumParts();
        // On arrival index is at least sum, so a geometry without parts cannot match and is passed
        // over.
        if (index < sum + numParts)
        {
            // Both outputs are optional; callers pass null for the one they do not need.
            if (localIndex)
                *localIndex = index - sum;
            if (model)
                *model = candidate;
            return true;
        }
        sum += numParts;
    }
    return false;
}

XJDataFEMModel* XJDataState::GetFEMModelOfPart(int index, const XJIntArray* modelIDs) const
{
    XJDataFEMModel* model = nullptr;
    return FindPartByIndex(index, nullptr, &model, modelIDs) ? model : nullptr;
}

XJDataFEMPart* XJDataState::GetPartByIndex(int index, const XJIntArray* modelIDs) const
{
    XJDataFEMModel* model = nullptr;
    int local = -1;
    if (!FindPartByIndex(index, &local, &model, modelIDs))
        return nullptr;
    // The geometry needs no null test, because FindPartByIndex accepts a model just when it has
    // one.
    return model->GetGeometry()->GetPart(local);
}

// Turns a position, which depends on list order, into IDs that the per-part result getters accept.
XJIdQuad XJDataState::GetPartIdentity(int index, const XJIntArray* modelIDs) const
{
    XJIdQuad identity;
    XJDataFEMModel* model = nullptr;
    int local = -1;
    if (!FindPartByIndex(index, &local, &model, modelIDs))
        return identity;
    const XJDataFEMPart* part = model->GetGeometry()->GetPart(local);
    // The slot can be within range and still hold no part; the identity is then returned as
    // constructed.
    if (!part)
        return identity;
    XJPartKey key;
    part->GetPartKey(&key);
    // The key comes from the part, the model ID from the model found, and the state ID from this
    // object.
    identity.Set(key, model->GetID(), m_iID);
    return identity;
}

// ---------------------------------------------------------------------------
// Per-part results.

bool XJDataState::FindModelAndPart(const XJIdQuad& part, XJDataFEMModel** model,
                                   int* partIndex) const
{
    // Of the identity, just modelID and partID are used. Its state ID is not compared, so an
    // identity obtained from another state can be looked up here.
    XJDataFEMModel* found = const_cast<XJDataState*>(this)->GetFEMModelByID(part.modelID);
    if (!found)
        return false;
    // This index is local to the model, unlike the state-wide index of FindPartByIndex.
    const int index = found->FindPartIndex(part.partID);
    if (index < 0)
        return false;
    *model = found;
    *partIndex = index;
    return true;
}

// Resolves the part first, then the result, and uses the part's index in the model as its index in
// the result. Null does not tell whether the model, the part or the result was missing.
XJDataPartScalarResult* XJDataState::GetPartScalarResult(const XJIdQuad& part,
                                                         const XJResultID& key)
{
    XJDataFEMModel* model = nullptr;
    int index = -1;
    if (!FindModelAndPart(part, &model, &index))
        return nullptr;
    XJDataScalarResult* result = model->GetScalarResultByID(key);
    return result ? result->GetPartResult(index) : nullptr;
}

const XJDataPartScalarResult* XJDataState::GetPartScalarResult(const XJIdQuad& part,
                                                               const XJResultID& key) const
{
    // The non-const overload does the lookup and this return type puts the const back. The other
    // const getters below work the same way.
    return const_cast<XJDataState*>(this)->GetPartScalarResult(part, key);
}

XJDataPartVectorResult* XJDataState::GetPartVectorResult(const XJIdQuad& part,
                                                         const XJResultID& key)
{
    XJDataFEMModel* model = nullptr;
    int index = -1;
    if (!FindModelAndPart(part, &model, &index))
        return nullptr;
    XJDataVectorResult* result = model->GetVectorResultByID(key);
    return result ? result->GetPartResult(index) : nullptr;
}

const XJDataPartVectorResult* XJDataState::GetPartVectorResult(const XJIdQuad& part,
                                                               const XJResultID& key) const
{
    return const_cast<XJDataState*>(this)->GetPartVectorResult(part, key);
}

XJDataPartElementResult* XJDataState::GetPartElementResult(const XJIdQuad& part,
                                                           const XJResultID& key)
{
    XJDataFEMModel* model = nullptr;
    int index = -1;
    if (!FindModelAndPart(part, &model, &index))
        return nullptr;
    XJDataElementResult* result = model->GetElementResultByID(key);
    // An element result can hold fewer parts than the model, so the index is checked against its
    // own count before use. With 2 parts stored, part index 2 gives null.
    return result && index < result->GetNumParts() ? result->GetPartResult(index) : nullptr;
}

const XJDataPartElementResult* XJDataState::GetPartElementResult(const XJIdQuad& part,
                                                                 const XJResultID& key) const
{
    return const_cast<XJDataState*>(this)->GetPartElementResult(part, key);
}

// Displacements are looked up by a plain integer ID instead of an XJResultID.
XJDataPartDisplacements* XJDataState::GetPartDisplacements(const XJIdQuad& part, int displacementID)
{
    XJDataFEMModel* model = nullptr;
    int index = -1;
    if (!FindModelAndPart(part, &model, &index))
        return nullptr;
    XJDataDisplacements* result = model->GetDisplacementsByID(displacementID);
    return result ? result->GetPartDisplacements(index) : nullptr;
}

const XJDataPartDisplacements* XJDataState::GetPartDisplacements(const XJIdQuad& part,
                                                                 int displacementID) const
{
    return const_cast<XJDataState*>(this)->GetPartDisplacements(part, displacementID);
}

XJDataPartVisibilityResult* XJDataState::GetPartVisibilityResult(const XJIdQuad& part,
                                                                 int visibilityID)
{
    XJDataFEMModel* model = nullptr;
    int index = -1;
    if (!FindModelAndPart(part, &model, &index))
        return nullptr;
    XJDataVisibilityResult* result = model->GetVisibilityResultByID(visibilityID);
    return result ? result->GetPartResult(index) : nullptr;
}

const XJDataPartVisibilityResult* XJDataState::GetPartVisibilityResult(const XJIdQuad& part,
                                                                       int visibilityID) const
{
    return const_cast<XJDataState*>(this)->GetPartVisibilityResult(part, visibilityID);
}

// The matrix is returned for direct access, and there is no const overload. Null means that
// nothing was found, so a caller has to decide how to treat such a part.
XJMatrix4* XJDataState::GetPartTransformation(const XJIdQuad& part, int transformationID)
{
    XJDataFEMModel* model = nullptr;
    int index = -1;
    if (!FindModelAndPart(part, &model, &index))
        return nullptr;
    XJDataTransformations* result = model->GetTransformationsByID(transformationID);
    return result ? result->GetMatrix(index) : nullptr;
}

// ---------------------------------------------------------------------------
// Forwarding.

int XJDataState::FreeUnusedResults(const XJResultIDArray& keepScalar,
                                   const XJResultIDArray& keepVector)
{
    // Sums what the models return, leaving 0 for a state without models.
    int removed = 0;
    for (int i = 0; i < m_apFEMModels.GetNumItems(); ++i)
    {
        if (m_apFEMModels[i])
            removed += m_apFEMModels[i]->FreeUnusedResults(keepScalar, keepVector);
    }
    return removed;
}

// Applies to the whole state with no model filter, and does not report whether a model had the
// displacement or vector result.
void XJDataState::ScaleDisplacements(int displacementID, const XJResultID& vectorKey, float factor)
{
    for (int i = 0; i < m_apFEMModels.GetNumItems(); ++i)
    {
        if (m_apFEMModels[i])
            m_apFEMModels[i]->ScaleDisplacements(displacementID, vectorKey, factor);
    }
}

bool XJDataState::GetScalarRange(int modelID, const XJResultID& key, XJFloatRangeIds& range,
                                 int mapping) const
{
    // Cleared before the walk so that values left in the caller's range cannot mix with the
    // result, and so that no match leaves it undefined.
    range.SetUndefined();
    XJDataStateImpl::ForEachModel(m_apFEMModels,
                                  [&](const XJDataFEMModel* model)
                                  {
                                      // A fresh range per model keeps the values of one model out
                                      // of the next.
                                      XJFloatRangeIds modelRange;
                                      // The ID test comes first, so models that were not asked for
                                      // are not queried. As -1 selects all models, it cannot be
                                      // used to pick out a single one.
                                      if ((modelID == -1 || model->GetID() == modelID) &&
                                          model->GetScalarRange(key, modelRange, mapping))
                                          range.Extend(modelRange);
                                  });
    // Success is judged by the merged range itself, not by whether modelID was found.
    return range.IsValid();
}

// Works as GetScalarRange does, but without a mapping argument.
bool XJDataState::GetVectorRange(int modelID, const XJResultID& key, XJFloatRangeIds& range) const
{
    range.SetUndefined();
    XJDataStateImpl::ForEachModel(m_apFEMModels,
                                  [&](const XJDataFEMModel* model)
                                  {
                                      XJFloatRangeIds modelRange;
                                      if ((modelID == -1 || model->GetID() == modelID) &&
                                          model->GetVectorRange(key, modelRange))
                                          range.Extend(modelRange);
                                  });
    return range.IsValid();
}

// The same merge for displacements, selected by integer ID.
bool XJDataState::GetDisplacementRange(int modelID, int displacementID,
                                       XJFloatRangeIds& range) const
{
    range.SetUndefined();
    XJDataStateImpl::ForEachModel(m_apFEMModels,
                                  [&](const XJDataFEMModel* model)
                                  {
                                      XJFloatRangeIds modelRange;
                                      if ((modelID == -1 || model->GetID() == modelID) &&
                                          model->GetDisplacementRange(displacementID, modelRange))
                                          range.Extend(modelRange);
                                  });
    return range.IsValid();
}

bool XJDataState::GetBoundingBox(XJBoundingBox& box, int displacementID, int transformationID) const
{
    box.Reset();
    // Records that at least one model delivered a box, which becomes the return value.
    bool any = false;
    XJDataStateImpl::ForEachModel(
        m_apFEMModels,
        [&](const XJDataFEMModel* model)
        {
            // A model without geometry or nodes has no box; it must not pull in
            // the origin.
            XJBoundingBox modelBox;
            if (model->GetBoundingBox(modelBox, displacementID, transformationID))
            {
                box.Include(modelBox);
                any = true;
            }
        });
    // When this is false, box is still in the state that Reset left it in.
    return any;
}
