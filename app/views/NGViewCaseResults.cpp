// The view case's pending result selection, its binding to a database, the
// result section and the texts about results, and the selection services.
#include "NGViewCase.h"
#include "NGReaderRecord.h"

#include "NGForgeReader.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPropertiesObject.h"
#include "NGStoredItems.h"
#include "NGViewCaseOCManager.h"

#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODataMetaData.h"
#include "XJODataInterface.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetManager.h"
#include "XJOIdArrays.h"
#include "XJOPick.h"
#include "XJOSelection.h"

namespace ng_view_case_results
{
// The data interface of the forming-process reader, whose analyses keep a
// plot file per part, and the object kind of the case's parts.
const int kForgeInterfaceID = kNGReaderTransvalor;
const int kPartObjectKind = 8;

// Replaces the array's contents; false when they were equal already.
bool ReplaceIDs(XJIntArray& target, const XJIntArray* ids)
{
    if (!ids)
    {
        // A null pointer counts as an empty list. The result still reports a change only when
        // something was there to remove, so clearing an empty array returns false.
        const bool had = target.GetNumItems() > 0;
        target.Remove(0, target.GetNumItems());
        return had;
    }
    if (target == *ids)
        return false;
    target = *ids;
    return true;
}

// True when the generator's ids are the plain ids in the same order, each paired with the given
// section. With ids 4 and 9 and section 2, the shown list must be (4, 2) then (9, 2); the reverse
// order counts as different.
bool SameResultIDs(const XJIntArray& ids, int section, const XJResultIDArray& shown)
{
    // The counts must agree before the loop, which indexes both arrays with the same i.
    if (ids.GetNumItems() != shown.GetNumItems())
        return false;
    for (int i = 0; i < ids.GetNumItems(); ++i)
        if (!(shown.Get(i) == XJResultID(ids[i], section)))
            return false;
    return true;
}

// Unsets an id that the offered list lacks. A null list means the state sets no limit, so the id
// is kept; an empty list, by contrast, rejects every set id.
void RemoveIfAbsent(int& id, const XJIntArray* offered)
{
    if (offered && id != -1 && NGViewCase::IndexOfID(*offered, id) < 0)
        id = -1;
}

} // namespace ng_view_case_results

// Clears the pending choice held by the case. The frame generator keeps what it shows until
// SyncResultSelection(true) hands the choice over.
void NGViewCase::ResetResultSelection()
{
    m_aiStateIDs.Remove(0, m_aiStateIDs.GetNumItems());
    m_aiVectorResultIDs.Remove(0, m_aiVectorResultIDs.GetNumItems());
    m_iSectionID = m_iFringeResultID = m_iContourResultID = m_iDisplacementResultID = -1;
}

bool NGViewCase::SetPendingStateIDs(const XJIntArray* ids)
{
    return ng_view_case_results::ReplaceIDs(m_aiStateIDs, ids);
}

// Replaces the whole pending list by one state, and a negative id empties it. The result is true
// only when the list really changed, as with the other setters of the pending choice.
bool NGViewCase::SetPendingState(int stateID)
{
    if (stateID < 0)
        return SetPendingStateIDs(nullptr);
    XJIntArray one;
    one.Add(stateID);
    return SetPendingStateIDs(&one);
}

// The returned reference is to the case's own array, so later changes of the pending states show
// through it. A caller that needs a fixed list passes out and gets a copy.
const XJIntArray& NGViewCase::GetPendingStateIDs(XJIntArray* out) const
{
    if (out)
        *out = m_aiStateIDs;
    return m_aiStateIDs;
}

// Stores the id without checking it against the database; ValidateResultSelection does that
// against the pending states. The section is not part of this id, as it is kept once for the case
// in m_iSectionID.
bool NGViewCase::SetFringeResultID(int id)
{
    if (m_iFringeResultID == id)
        return false;
    m_iFringeResultID = id;
    return true;
}

bool NGViewCase::SetContourResultID(int id)
{
    if (m_iContourResultID == id)
        return false;
    m_iContourResultID = id;
    return true;
}

bool NGViewCase::SetDisplacementResultID(int id)
{
    if (m_iDisplacementResultID == id)
        return false;
    m_iDisplacementResultID = id;
    return true;
}

bool NGViewCase::SetVectorResultIDs(const XJIntArray* ids)
{
    return ng_view_case_results::ReplaceIDs(m_aiVectorResultIDs, ids);
}

// As with SetPendingState, one id replaces the whole list and a negative id empties it, so -1 is
// not stored as an entry by this route.
bool NGViewCase::SetVectorResultID(int id)
{
    if (id < 0)
        return SetVectorResultIDs(nullptr);
    XJIntArray one;
    one.Add(id);
    return SetVectorResultIDs(&one);
}

const XJIntArray& NGViewCase::GetVectorResultIDs(XJIntArray* out) const
{
    if (out)
        *out = m_aiVectorResultIDs;
    return m_aiVectorResultIDs;
}

// The first pending state stands for all of them: its parent is the group, even if later entries
// belong elsewhere. The result is -1 without meta data, without a pending state or when the
// database does not know the state.
int NGViewCase::GetCurrentStateGroup() const
{
    const XJDatabaseMetaData* meta = GetMetaData();
    if (!meta || m_aiStateIDs.GetNumItems() == 0)
        return -1;
    const XJDataStateInfo* state = meta->m_apStateInfo.FindByID(m_aiStateIDs[0]);
    return state ? state->m_iParentID : -1;
}

// Appends to ids without clearing them first, so the caller decides whether to start from an empty
// array. With sameGroup set and a current group, the states below that group are added; otherwise
// all states that are not groups themselves.
void NGViewCase::GetStateIDs(XJIntArray& ids, bool sameGroup) const
{
    const XJDatabaseMetaData* meta = GetMetaData();
    if (!meta)
        return;
    const int group = GetCurrentStateGroup();
    for (int i = 0; i < meta->m_apStateInfo.GetNumItems(); ++i)
    {
        const XJDataStateInfo* state = meta->m_apStateInfo[i];
        if (!state)
            continue;
        // Both conditions are needed. If the current state has no group, sameGroup has nothing to
        // compare with and the full list of single states is given instead.
        if (group >= 0 && sameGroup)
        {
            if (state->m_iParentID == group)
                ids.Add(state->m_iID);
        }
        else if (!state->m_bGroup)
            ids.Add(state->m_iID);
    }
}

// Prefers the first pending vector and falls back on the first vector result of the database that
// is not a group. The id can come back undefined, either because there was no candidate or because
// the candidate lacks the current section.
XJResultID NGViewCase::GetFirstVectorResultID() const
{
    XJResultID id(-1, m_iSectionID);
    if (m_aiVectorResultIDs.GetNumItems() > 0)
        id.resultID = m_aiVectorResultIDs[0];
    else if (const XJDatabaseMetaData* meta = GetMetaData())
    {
        for (int i = 0; i < meta->m_apVectorInfo.GetNumItems(); ++i)
        {
            const XJDataResultInfo* info = meta->m_apVectorInfo[i];
            if (info && !info->m_bGroup)
            {
                id.resultID = info->m_iID;
                break;
            }
        }
    }
    // The return value of the fit is not needed here, since a failed fit already leaves the id
    // undefined.
    if (id.resultID >= 0)
        FitResultIDToSection(id, 1);
    return id;
}

// Drops pending results that the pending states do not all offer, and returns true if something
// was dropped. For example, with states 3 and 4 pending and fringe 7 listed by state 3 but not by
// state 4, the second pass sets the fringe to -1. False also covers the case where there was
// nothing to check against.
bool NGViewCase::ValidateResultSelection()
{
    const XJDatabaseMetaData* meta = GetMetaData();
    if (!meta || m_aiStateIDs.GetNumItems() == 0)
        return false;
    // The values are noted before the loop so that the end can tell whether a pass changed them.
    const int fringe = m_iFringeResultID;
    const int contour = m_iContourResultID;
    const int displacement = m_iDisplacementResultID;
    const int numVectors = m_aiVectorResultIDs.GetNumItems();
    for (int s = 0; s < m_aiStateIDs.GetNumItems(); ++s)
    {
        const XJDataStateInfo* state = meta->m_apStateInfo.FindByID(m_aiStateIDs[s]);
        // A state unknown to the database restricts nothing, and its id stays in the pending list.
        if (!state)
            continue;
        ng_view_case_results::RemoveIfAbsent(m_iFringeResultID, state->m_paiScalarResultIDs);
        ng_view_case_results::RemoveIfAbsent(m_iContourResultID, state->m_paiScalarResultIDs);
        if (const XJIntArray* vectors = state->m_paiVectorResultIDs)
        {
            // Runs from the end because Remove shifts the later entries down; going upwards would
            // skip the entry after each removed one.
            for (int i = m_aiVectorResultIDs.GetNumItems() - 1; i >= 0; --i)
                if (m_aiVectorResultIDs[i] != -1 &&
                    NGViewCase::IndexOfID(*vectors, m_aiVectorResultIDs[i]) < 0)
                    m_aiVectorResultIDs.Remove(i, 1);
        }
        ng_view_case_results::RemoveIfAbsent(m_iDisplacementResultID,
                                             state->m_paiDisplacementResultIDs);
    }
    // Comparing the number of vectors is enough, because the loop above removes entries but never
    // replaces or adds one.
    return fringe != m_iFringeResultID || contour != m_iContourResultID ||
           displacement != m_iDisplacementResultID ||
           numVectors != m_aiVectorResultIDs.GetNumItems();
}

// Brings the pending choice and the frame generator into line: apply true pushes the choice to the
// generator, false reads the generator's values back. It returns false without touching either
// side when they agree already or there is no generator.
bool NGViewCase::SyncResultSelection(bool apply)
{
    XJFrameGenerator* generator = GetFrameGenerator();
    if (!generator)
        return false;
    const XJResultID fringe(m_iFringeResultID, m_iSectionID);
    const XJResultID contour(m_iContourResultID, m_iSectionID);
    if (fringe == generator->GetFringeResultID() && contour == generator->GetContourResultID() &&
        m_iDisplacementResultID == generator->GetDisplacementResultID() &&
        m_aiStateIDs == generator->GetStateIDs() &&
        ng_view_case_results::SameResultIDs(m_aiVectorResultIDs, m_iSectionID,
                                            generator->GetVectorResultIDs()))
        return false;

    if (!apply)
    {
        // The section is not read back. m_iSectionID stays as it is, and just the result part of
        // each id is taken over.
        m_aiStateIDs = generator->GetStateIDs();
        m_iFringeResultID = generator->GetFringeResultID().resultID;
        m_iContourResultID = generator->GetContourResultID().resultID;
        m_iDisplacementResultID = generator->GetDisplacementResultID();
        const XJResultIDArray& vectors = generator->GetVectorResultIDs();
        m_aiVectorResultIDs.Remove(0, m_aiVectorResultIDs.GetNumItems());
        for (int i = 0; i < vectors.GetNumItems(); ++i)
            m_aiVectorResultIDs.Add(vectors.Get(i).resultID);
        return true;
    }

    generator->SetStateIDs(m_aiStateIDs);
    generator->SetDisplacementResultID(m_iDisplacementResultID);
    // The fit works on copies, so a result that lacks the current section reaches the generator
    // undefined while the pending id keeps its value. Unset ids skip the fit and go over with the
    // case's section still attached, which RestoreResultSection relies on.
    XJResultID id = fringe;
    if (id.resultID >= 0)
        FitResultIDToSection(id, 0);
    generator->SetFringeResultID(id);
    id = contour;
    if (id.resultID >= 0)
        FitResultIDToSection(id, 0);
    generator->SetContourResultID(id);
    XJResultIDArray vectors;
    for (int i = 0; i < m_aiVectorResultIDs.GetNumItems(); ++i)
    {
        XJResultID vector(m_aiVectorResultIDs[i], m_iSectionID);
        if (vector.resultID >= 0)
            FitResultIDToSection(vector, 1);
        // A vector that failed the fit is still added, as undefined, so the generator's list keeps
        // the length and order of the pending one.
        vectors.Add(vector);
    }
    generator->SetVectorResultIDs(vectors);
    return true;
}

// Binds the generator to a database and gives it starting values: all FEM models, a first state, a
// default displacement, and the first visibility and transformation results. State and
// displacement go to the generator and not to the pending choice, while the section is set on the
// case itself.
void NGViewCase::SetDatabase(int databaseID)
{
    XJFrameGenerator* generator = GetFrameGenerator();
    if (!generator)
        return;
    // The id must be set before the meta data is fetched, as all choices below are made from it.
    generator->SetDatabaseID(databaseID);
    const XJDatabaseMetaData* meta = GetMetaData();
    if (!meta)
        return;
    // Before any part of it can be renamed here, the names its file gives
    // are noted, apart from the names users give.
    if (const XJDatabase* database = GetDatabase())
        if (!NGHasFileNamesNoted(*database))
            NGNoteFileNames(*database);

    XJIntArray models;
    for (int i = 0; i < meta->m_apFEMModelInfo.GetNumItems(); ++i)
        if (meta->m_apFEMModelInfo[i])
            models.Add(meta->m_apFEMModelInfo[i]->m_iID);
    generator->SetFEMModelIDs(models);

    const XJDataStateInfo* chosen = FirstState(meta);
    // When no single state can be chosen, -1 tells the generator that there is none; the
    // displacement search below can still use a group's list.
    generator->SetStateID(chosen ? chosen->m_iID : -1);

    if (meta->m_apResultSectionInfo.GetNumItems() > 0 && meta->m_apResultSectionInfo[0])
        m_iSectionID = meta->m_apResultSectionInfo[0]->m_iID;

    // Where every state is a group, the last one's list decides.
    const XJDataStateInfo* listing = chosen;
    const int numStates = meta->m_apStateInfo.GetNumItems();
    if (!listing && numStates > 0)
        listing = meta->m_apStateInfo[numStates - 1];
    // A null list leaves every default displacement eligible, whether it comes from the state or
    // from there being no states at all.
    const XJIntArray* offered = listing ? listing->m_paiDisplacementResultIDs : nullptr;
    // Takes the first displacement that is marked for loading by default, is not a group and is
    // offered by the listing state. If none qualifies, the generator's displacement is not set
    // here.
    for (int i = 0; i < meta->m_apDisplacementInfo.GetNumItems(); ++i)
    {
        const XJDataResultInfo* info = meta->m_apDisplacementInfo[i];
        if (!info || !info->m_bLoadDefault || info->m_bGroup)
            continue;
        if (offered && NGViewCase::IndexOfID(*offered, info->m_iID) < 0)
            continue;
        generator->SetDisplacementResultID(info->m_iID);
        break;
    }

    if (meta->m_apVisibilityResultInfo.GetNumItems() > 0 && meta->m_apVisibilityResultInfo[0])
        generator->SetVisibilityResultID(meta->m_apVisibilityResultInfo[0]->m_iID);
    if (meta->m_apTransformationInfo.GetNumItems() > 0 && meta->m_apTransformationInfo[0])
        generator->SetTransformationResultID(meta->m_apTransformationInfo[0]->m_iID);
}

// Sets the section again from a stored value, or else works it out from the results the generator
// holds. On false the section is left as it was.
bool NGViewCase::RestoreResultSection(bool given, int sectionID)
{
    const XJDatabaseMetaData* meta = GetMetaData();
    if (!meta)
        return false;
    const XJDataResultSectionInfoINPArray& sections = meta->m_apResultSectionInfo;
    // A given -1 is accepted as a valid choice of no section. Another value must exist in this
    // database, otherwise the search below takes over.
    if (given && (sectionID == -1 || sections.FindByID(sectionID)))
    {
        m_iSectionID = sectionID;
        return true;
    }
    // Every result the generator was handed carries the case's section
    // (an unset fringe or contour result too): the first one that names a
    // section of this database is the one the case showed.
    const XJFrameGenerator* generator = GetFrameGenerator();
    if (!generator)
        return false;
    XJResultIDArray shown;
    // The order sets the priority: fringe, contour, then the vectors. If the fringe carries -1
    // because its result has no sections, and the contour carries 4, which the database knows, the
    // section becomes 4.
    shown.Add(generator->GetFringeResultID());
    shown.Add(generator->GetContourResultID());
    const XJResultIDArray& vectors = generator->GetVectorResultIDs();
    for (int i = 0; i < vectors.GetNumItems(); ++i)
        shown.Add(vectors.Get(i));
    for (int i = 0; i < shown.GetNumItems(); ++i)
    {
        const int section = shown.Get(i).secondID;
        if (section >= 0 && sections.FindByID(section))
        {
            m_iSectionID = section;
            return true;
        }
    }
    return false;
}

// -- sections -------------------------------------------------------------------------

XJString NGViewCase::GetSectionName() const
{
    const XJDatabaseMetaData* meta = GetMetaData();
    if (m_iSectionID < 0 || !meta)
        return Translate("N/A");
    const XJDataResultSectionInfo* section = meta->m_apResultSectionInfo.FindByID(m_iSectionID);
    return section ? section->m_sName : Translate("Illegal section defined");
}

// Gives the id the case's current section. Callers here pass kind 0 for scalar results and 1 for
// vectors. With current section 3, a result listing sections 1 and 3 gets 3; one listing 1 and 2
// becomes undefined and the call returns false; one listing none gets -1 and still counts as
// fitting.
bool NGViewCase::FitResultIDToSection(XJResultID& id, int kind) const
{
    const XJDataResultInfoINPArray* list = GetResultList(kind);
    if (!list)
        return true;
    const XJDataResultInfo* info = list->FindByID(id.resultID);
    // A result that is not in the list cannot be judged, so the id passes unchanged and the call
    // reports success.
    if (!info)
        return true;
    if (info->m_aiResultSectionIDs.GetNumItems() == 0)
    {
        id.secondID = -1;
        return true;
    }
    if (IndexOfID(info->m_aiResultSectionIDs, m_iSectionID) < 0)
    {
        id.SetUndefined();
        return false;
    }
    id.secondID = m_iSectionID;
    return true;
}

// For callers whose id may be unset: such an id counts as fitting and keeps whatever section it
// carries.
bool NGViewCase::FitResultIDToSectionIfSet(XJResultID& id, int kind) const
{
    if (id.resultID < 0)
        return true;
    return FitResultIDToSection(id, kind);
}

// Switches the case to another section and refits the results of the model, cut planes,
// iso-surfaces and particle traces. False means the section was current already. Lines about
// results that lack the section are appended to message, which is not cleared here.
bool NGViewCase::SetResultSection(int sectionID, XJString& message)
{
    if (sectionID == m_iSectionID)
        return false;
    // Must come before the first fit, because FitResultIDToSection compares with m_iSectionID and
    // not with the section inside the id.
    m_iSectionID = sectionID;

    // Fits the id when it is set; the line goes to the message when the
    // result lacks the section.
    auto fit = [this, &message](XJResultID& id, int kind, const char* line)
    {
        if (id.resultID >= 0 && !FitResultIDToSection(id, kind))
            message += line;
    };

    XJResultID fringe(m_iFringeResultID, sectionID);
    fit(fringe, 0, "- Model fringes\n");
    XJResultID contour(m_iContourResultID, sectionID);
    fit(contour, 0, "- Model contour lines\n");
    // Fringe and contour change only in the pending choice here; the generator sees them at the
    // next SyncResultSelection(true). The cut planes, iso-surfaces and traces below have no
    // pending copy and are written directly.
    m_iFringeResultID = fringe.resultID;
    m_iContourResultID = contour.resultID;

    for (int i = 0; i < m_aiVectorResultIDs.GetNumItems(); ++i)
    {
        XJResultID vector(m_aiVectorResultIDs[i], sectionID);
        fit(vector, 1, "- Model Vector\n");
        m_aiVectorResultIDs[i] = -1;
    }
    while (m_aiVectorResultIDs.RemoveValue(-1))
    {
    }

    if (XJCutPlaneManager* cutPlanes = GetCutPlaneManager())
        for (int i = 0; i < cutPlanes->GetNumCutPlanes(); ++i)
        {
            XJCutPlane* cutPlane = cutPlanes->GetCutPlane(i);
            if (!cutPlane)
                continue;
            // The old section is dropped and the result paired with the new one before the fit.
            // All three ids are written back even when unset, so they carry the new section too.
            XJResultID scalar(cutPlane->GetMappedScalarResultID().resultID, sectionID);
            XJResultID lines(cutPlane->GetContourLinesResultID().resultID, sectionID);
            XJResultID vector(cutPlane->GetMappedVectorResultID().resultID, sectionID);
            fit(scalar, 0, "- Cutplane fringes\n");
            fit(lines, 0, "- Cutplane contour lines\n");
            fit(vector, 1, "- Cutplane vectors\n");
            cutPlane->SetMappedScalarResultID(scalar);
            cutPlane->SetContourLinesResultID(lines);
            cutPlane->SetMappedVectorResultID(vector);
        }

    if (XJIsoSurfaceManager* isoSurfaces = GetIsoSurfaceManager())
        for (int i = 0; i < isoSurfaces->GetNumIsoSurfaces(); ++i)
        {
            XJIsoSurface* iso = isoSurfaces->GetIsoSurface(i);
            if (!iso)
                continue;
            // The result that shapes the surface is fitted like the ones mapped onto it, so a
            // surface can lose its defining result while keeping its colours, or the reverse.
            XJResultID compute(iso->GetIsoResultID().resultID, sectionID);
            XJResultID scalar(iso->GetMappedScalarResultID().resultID, sectionID);
            XJResultID lines(iso->GetContourLinesResultID().resultID, sectionID);
            XJResultID vector(iso->GetMappedVectorResultID().resultID, sectionID);
            fit(compute, 0, "- Iso-surface compute\n");
            fit(scalar, 0, "- Iso-surface fringes\n");
            fit(lines, 0, "- Iso-surface contour lines\n");
            fit(vector, 1, "- Iso-surface vectors\n");
            iso->SetIsoResultID(compute);
            iso->SetMappedScalarResultID(scalar);
            iso->SetContourLinesResultID(lines);
            iso->SetMappedVectorResultID(vector);
        }

    if (XJParticleTraceManager* traces = GetParticleTraceManager())
        for (int i = 0; i < traces->GetNumParticleTraces(); ++i)
        {
            XJParticleTrace* trace = traces->GetParticleTrace(i);
            if (!trace)
                continue;
            // The trace is computed from a vector result, hence kind 1 here, where the
            // iso-surface's compute result is a scalar with kind 0.
            XJResultID compute(trace->GetTraceVectorID().resultID, sectionID);
            XJResultID scalar(trace->GetMapScalarID().resultID, sectionID);
            XJResultID vector(trace->GetMapVectorID().resultID, sectionID);
            fit(compute, 1, "- Particle trace Compute\n");
            fit(scalar, 0, "- Particle trace fringes\n");
            fit(vector, 1, "- Particle trace vectors\n");
            trace->SetTraceVectorID(compute);
            trace->SetMapScalarID(scalar);
            trace->SetMapVectorID(vector);
        }
    return true;
}

// Tells three cases apart: N/A for an unknown result or missing meta data, None for a result
// without sections, and otherwise the section names. Ids that the database has no section for are
// left out.
XJString NGViewCase::GetResultSectionNames(int resultID, int kind) const
{
    const XJDatabaseMetaData* meta = GetMetaData();
    const XJDataResultInfoINPArray* list = GetResultList(kind);
    const XJDataResultInfo* info = list ? list->FindByID(resultID) : nullptr;
    if (!meta || !info)
        return Translate("N/A");
    if (info->m_aiResultSectionIDs.GetNumItems() == 0)
        return Translate("None");
    XJString text;
    for (int i = 0; i < info->m_aiResultSectionIDs.GetNumItems(); ++i)
    {
        const XJDataResultSectionInfo* section =
            meta->m_apResultSectionInfo.FindByID(info->m_aiResultSectionIDs[i]);
        if (!section)
            continue;
        if (i > 0 && i % 5 == 0)
            text += "\n";
        if (!text.IsBlank())
            text += ", ";
        text += section->m_sName;
    }
    return text;
}

// Names the pending results, not those the generator shows. There is no check for repeats: a
// scalar chosen as both fringe and contour is named twice.
XJString NGViewCase::GetLoadedResultNames() const
{
    const XJDatabaseMetaData* meta = GetMetaData();
    if (!meta)
        return Translate("N/A");
    XJString text;
    auto add = [&text](const XJDataResultInfoINPArray& list, int id)
    {
        // The id is looked up in the list of its own kind, and one that is not found adds neither
        // a name nor a comma.
        const XJDataResultInfo* info = list.FindByID(id);
        if (!info)
            return;
        if (!text.IsEmpty())
            text += ", ";
        text += info->m_sName;
    };
    add(meta->m_apScalarInfo, m_iFringeResultID);
    add(meta->m_apScalarInfo, m_iContourResultID);
    add(meta->m_apDisplacementInfo, m_iDisplacementResultID);
    for (int i = 0; i < m_aiVectorResultIDs.GetNumItems(); ++i)
        add(meta->m_apVectorInfo, m_aiVectorResultIDs[i]);
    return text.IsEmpty() ? Translate("None") : text;
}

void NGViewCase::UpdateColorLegends()
{
    XJColorLegendHandler* handler = GetColorLegendHandler();
    const XJFrameGenerator* generator = GetFrameGenerator();
    if (!handler || !generator)
        return;
    // Taken from the generator and not from the pending choice, so the letters match the contour
    // lines on display.
    const int contour = generator->GetContourResultID().resultID;
    for (int i = 0; i < handler->GetNumLegends(); ++i)
    {
        XJColorLegend* legend = handler->GetLegend(i);
        if (legend)
            legend->SetLetteredLabels(m_bAnnotateContourLines && legend->GetLegendType() == 0 &&
                                      legend->GetResultID().resultID == contour);
    }
}

// -- selection services -------------------------------------------------------------------

void NGViewCase::GetOtherCasesWithSelection(XJIntArray& ids) const
{
    ids.Remove(0, ids.GetNumItems());
    // The global manager comes first; the case's owner serves when there is none.
    const XJFrameSetManager* manager = NGGetFrameSetManager();
    if (!manager)
        manager = GetOwner();
    if (!manager)
        return;
    for (int i = 0; i < manager->m_apFrameSets.GetNumItems(); ++i)
    {
        const XJFrameSet* other = manager->m_apFrameSets[i];
        if (!other || other == this)
            continue;
        const XJSelectionManager* selection = other->GetSelectionManager();
        if (selection && selection->GetNumItems() > 0)
            ids.Add(other->GetID());
    }
}

// Replaces this case's selection and its settings by those of source. The source must not be this
// case's own manager, since Clear runs first. On false the items added so far remain, which is why
// CopySelectionFromCase clears up afterwards.
bool NGViewCase::CopySelection(const XJSelectionManager& source)
{
    XJSelectionManager* selection = GetSelectionManager();
    if (!selection)
        return false;
    selection->Clear();
    selection->SetItemType(source.GetItemType());
    selection->SetMultiSelect(source.GetMultiSelect());
    selection->SetToggleSelect(source.GetToggleSelect());
    selection->SetHighlight(source.GetHighlight());
    selection->SetDrawHighlights(source.GetDrawHighlights());
    // Items name their parts, nodes, elements and frames by places in their
    // own case: another case's items are found again in this one.
    const XJFrameSet* from = source.GetFrameSet();
    for (int i = 0; i < source.GetNumItems(); ++i)
    {
        // Works on a copy, so adopting the item for this case does not alter the source's
        // selection.
        XJSelectItem item(*source.GetItem(i));
        if (from && from != this)
            selection->AdoptItem(item);
        if (!selection->Add(item))
            return false;
    }
    return true;
}

// Copies the selection of the case with this id. A missing case, a missing selection manager or an
// incompatible model returns false with the present selection kept. A failure during the copy
// itself also returns false, but by then the old selection is gone and the new one is emptied.
bool NGViewCase::CopySelectionFromCase(int frameSetID)
{
    const XJFrameSetManager* manager = NGGetFrameSetManager();
    if (!manager)
        manager = GetOwner();
    const XJFrameSet* other = manager ? manager->FindFrameSet(frameSetID) : nullptr;
    if (!other || !other->GetSelectionManager())
        return false;
    // Copying a selection onto itself would clear it before reading it.
    if (other->GetSelectionManager() == GetSelectionManager())
        return true;
    // Another model has none of the items: the copy is refused and the
    // case keeps its own selection.
    if (!GetSelectionManager() || !GetSelectionManager()->IsTopologicallyCompatible(*other))
        return false;
    if (CopySelection(*other->GetSelectionManager()))
        return true;
    // Removes the partly copied items, so the user is left with no selection instead of an
    // incomplete one.
    if (GetSelectionManager())
        GetSelectionManager()->Clear();
    return false;
}

// Returns the plot file name of the first selected part in the active case, or an empty string
// when a step on the way there fails. Further selected parts are ignored.
XJString NGViewCase::GetSelectedPartPlotFile() const
{
    // The menus that offer the plot act on the active case, whichever case
    // they were built for.
    NGViewCase* active = NGGetActiveViewCase();
    XJDatabase* database = active ? active->GetDatabase() : nullptr;
    XJDataInterface* face = database ? database->GetInterface() : nullptr;
    if (!face || face->GetKindID() != ng_view_case_results::kForgeInterfaceID)
        return XJString();
    // The cast gives null when the database's reader is of another type; this is tested below
    // together with the part.
    auto* reader = dynamic_cast<NGForgeReader*>(NGGetFEMReader(database));
    NGViewCaseOCManager* classes = active->GetObjectClassManager();
    NGObjectClass* parts =
        classes ? classes->GetObjectClassByType(ng_view_case_results::kPartObjectKind) : nullptr;
    // A negative index means that no part is selected, or that the case has no class of parts to
    // search.
    const int first = parts ? parts->FindNextSelectedObject(0) : -1;
    NGPropertiesObject* part = first >= 0 ? parts->GetPropertiesObject(first) : nullptr;
    if (!reader || !part)
        return XJString();
    return reader->GetPartPlotFileName(part->GetName());
}
