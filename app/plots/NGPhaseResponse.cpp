/*
 * Writes an XJF file that shows a complex displacement over one full cycle: one frequency state of
 * the source becomes a set of states, one per phase angle, with the nodes moved accordingly. The
 * job runs in a fixed order: checks, output file, source state, metadata, states, phase vectors,
 * moved nodes with their scalars, export. Later steps find by result id what earlier ones stored,
 * so they cannot be swapped. Geometry and copied results are shared with the source by reference,
 * not duplicated. A failure adds its reason to the messages and returns false before the output is
 * committed.
 */
#include "NGPhaseResponse.h"

#include "NGOutputFiles.h"

#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOError.h"
#include "XJOIdArrays.h"
#include "XJOOutputFile.h"
#include "XJOPath.h"
#include "XJORef.h"
#include "XJOXJFExport.h"

#include <cmath>
#include <cstdio>

namespace ng_phase_response
{

// Beginnings of the names of displacement scalars. The scalars made at the end of the job begin
// with four of these: the X, Y, Z and All forms.
const char* const kDisplacementComponents[] = {
    "X Displacement",  "Y Displacement",  "Z Displacement",  "RX Displacement",
    "RY Displacement", "RZ Displacement", "All Displacement"};

// Matches the beginning of the name only: "X Displacement (nodes)" counts, "Max X Displacement"
// does not.
bool IsDisplacementComponent(const XJString& name)
{
    for (const char* prefix : kDisplacementComponents)
    {
        if (name.StartsWith(prefix))
            return true;
    }
    return false;
}

// A null list means no restriction, so every id passes. An empty list that is not null lets none
// through. Callers that want empty to mean all must pass null, as the model and geometry lists
// below do.
bool Listed(const XJIntArray* ids, int id)
{
    if (!ids)
        return true;
    for (int i = 0; i < ids->GetNumItems(); ++i)
    {
        if ((*ids)[i] == id)
            return true;
    }
    return false;
}

// Every (result, section) of the info, or (result, -1) without sections.
void AddKeys(const XJDataResultInfo* info, XJResultIDArray& keys)
{
    if (info->m_aiResultSectionIDs.GetNumItems() == 0)
        keys.Add(XJResultID(info->m_iID, -1));
    for (int s = 0; s < info->m_aiResultSectionIDs.GetNumItems(); ++s)
        keys.Add(XJResultID(info->m_iID, info->m_aiResultSectionIDs[s]));
}

// Null entries are skipped and an empty list gives 0, so the result plus one is a free id in that
// list: ids 3 and 9 give 10, no infos give 1.
int HighestID(const XJDataResultInfoINPArray& infos)
{
    int highest = 0;
    for (int i = 0; i < infos.GetNumItems(); ++i)
    {
        if (infos[i] && infos[i]->m_iID > highest)
            highest = infos[i]->m_iID;
    }
    return highest;
}

// Compares the result number and ignores the section, so one key of a result is enough to share it
// in whatever section it is stored.
bool Copied(const XJResultIDArray& keys, int resultID)
{
    for (int i = 0; i < keys.GetNumItems(); ++i)
    {
        if (keys.Get(i).resultID == resultID)
            return true;
    }
    return false;
}

// The caller owns the returned info and passes it to AddOwned. The type must suit the list it goes
// into: callers here pass 0 for scalars, 1 for vectors and 2 for displacements.
XJDataResultInfo* NewResultInfo(int id, const XJString& name, int type)
{
    auto* info = new XJDataResultInfo;
    info->m_iID = id;
    info->m_sName = name;
    info->m_sOrigName = name;
    info->m_resultType = type;
    info->m_mappingType = XJ_RM_PER_NODE;
    return info;
}

// The model's vector result of that number, whatever its section.
const XJDataVectorResult* FindVectors(const XJDataFEMModel* model, int resultID)
{
    for (int i = 0; i < model->GetNumVectorResults(); ++i)
    {
        const XJDataVectorResult* result = model->GetVectorResult(i);
        if (result && result->GetResultID().resultID == resultID)
            return result;
    }
    return nullptr;
}

// The item belongs to the list after a successful Add. A negative index means the list did not
// take it, so it is deleted here and the caller must not touch it again in either case.
template <class List, class T> bool AddOwned(List& list, T* item)
{
    if (list.Add(item) >= 0)
        return true;
    delete item;
    return false;
}

// Finds the complex displacement's two vector results; false after the
// messages that say what is wrong.
bool FindComplexPair(const XJDatabaseMetaData* meta, const XJDataStateInfo* state, int& real,
                     int& imaginary, XJStringArray& messages)
{
    // -1 stands for not found yet, and the duplicate tests below rely on it.
    real = imaginary = -1;
    bool ok = true;
    for (int i = 0; i < meta->m_apVectorInfo.GetNumItems(); ++i)
    {
        const XJDataResultInfo* info = meta->m_apVectorInfo[i];
        // Groups are passed over, so the pair must be two plain vector results. The search covers
        // the whole database, not just the wanted state: a second real part refuses the job even
        // when that state does not hold it.
        if (!info || info->m_bGroup || !info->m_sName.Contains("Displacement"))
            continue;
        if (info->m_sName.Contains("(Real)"))
        {
            // Only the first problem is named. Once ok is false the more specific tests stay
            // silent, and the general message after them closes the report.
            if (real >= 0 && ok)
            {
                messages.Add("Found multiple complex displacement real components in database");
                ok = false;
            }
            real = info->m_iID;
        }
        if (info->m_sName.Contains("(Imaginary)"))
        {
            if (imaginary >= 0 && ok)
            {
                messages.Add(
                    "Found multiple complex displacement imaginary components in database");
                ok = false;
            }
            imaginary = info->m_iID;
        }
    }
    if (ok && real < 0)
    {
        messages.Add("Complex displacement real component not found");
        ok = false;
    }
    if (ok && imaginary < 0)
    {
        messages.Add("Complex displacement imaginary component not found");
        ok = false;
    }
    if (!ok)
    {
        messages.Add("Did not find real and imaginary components of the displacement");
        return false;
    }
    // Metadata describes results of the whole database, so a pair found there may still be absent
    // from this state. A state without a list passes, as Listed takes null for no restriction.
    const XJIntArray* listed = state->GetVectorResultIDs();
    if (!Listed(listed, real) || !Listed(listed, imaginary))
    {
        messages.Add("Did not find real and imaginary components of the displacement in the "
                     "source state");
        return false;
    }
    return true;
}

} // namespace ng_phase_response

// A given name gets the extension appended whatever it holds, so it must come without one.
// Otherwise the name is built from the source's first file, and frequency and step count keep
// different runs apart: 50 Hz in 12 steps ends in "[phase][50-12].xjf". The %g format keeps six
// significant digits, so 1234.567 Hz appears as 1234.57.
XJString NGPhaseResponseFileName(const XJDatabase* source, float frequency, int steps,
                                 const XJString& outputName)
{
    if (!outputName.IsEmpty())
        return outputName + ".xjf";
    // A source without files gives an empty first name instead of an index out of range.
    const XJString first =
        source->GetFileNames().GetNumItems() > 0 ? source->GetFileNames()[0] : XJString("");
    return XJFileGetDirectory(first, true) + XJString::Format("%s[phase][%g-%d].xjf",
                                                              ~XJFileGetFileName(first, false),
                                                              double(frequency), steps);
}

// The source may be null and is then refused for lack of metadata. outputPath is left alone by the
// first refusals, but once it is set it stays set even if a later step fails, so the return value
// alone tells whether the file was written. The source must keep its loaded state until the
// return, because the new models point into it.
bool NGCreatePhaseResponse(XJDatabase* source, int stateID, const NGPhaseResponseOptions& options,
                           int newDatabaseNumber, XJString& outputPath, XJStringArray& messages,
                           XJProgress* progress)
{
    namespace pr = ng_phase_response;
    // The XJF writer takes its geometry from the states: a database without
    // phase states cannot be written. Said before anything is loaded.
    if (options.steps < 1)
    {
        messages.Add(XJString::Format(
            "Invalid number of phase steps: %d. At least one step is needed.", options.steps));
        return false;
    }
    XJDatabaseMetaData* meta = source ? source->GetMetaData() : nullptr;
    if (!meta)
    {
        messages.Add("No metadata.");
        return false;
    }
    const XJDataStateInfo* stateInfo = meta->m_apStateInfo.FindByID(stateID);
    if (!stateInfo)
    {
        messages.Add(XJString::Format("No state info found for state id = %d", stateID));
        return false;
    }
    // Reference type 1 marks a frequency state, and only there is the reference value used below a
    // frequency in Hz.
    if (stateInfo->m_refType != 1)
    {
        messages.Add("Phase response computation is only valid on frequency states.");
        return false;
    }
    const float frequency = stateInfo->m_fReferenceValue;

    outputPath = NGPhaseResponseFileName(source, frequency, options.steps, options.outputName);
    // The file is asked for and an existing one kept before anything else:
    // the new one goes beside it and replaces it only once written whole,
    // so a refusal or a failure at any step leaves it as it was.
    XJOutputFile output(outputPath);
    if (!output.Begin())
    {
        messages.Add(NGOutputNotBegunText(
            output,
            XJString::Format("File %s cannot be overwritten, maybe it is in use.", ~outputPath)));
        return false;
    }
    // Tested before the state is loaded, so a run that may not overwrite ends without the cost of
    // loading results.
    if (XJFileAccess(outputPath, 3) && !options.overwrite)
    {
        messages.Add(XJString::Format("File %s already exists. Delete it on disk if you wish "
                                      "to recompute the phase response database.",
                                      ~outputPath));
        return false;
    }

    const char* failedSource = "Failed to load source state to create phase response database.";
    int real = -1, imaginary = -1;
    if (!pr::FindComplexPair(meta, stateInfo, real, imaginary, messages))
    {
        messages.Add(failedSource);
        return false;
    }

    // What the source state must hold.
    XJResultIDArray scalarKeys, vectorKeys, elementKeys;
    // The load request holds pointers to these arrays, so they are declared in this scope and must
    // live at least until AddState returns.
    XJIntArray transformations, visibilities;
    XJDataStateLoadSpec request;
    if (!options.allResults)
    {
        // Without the other results only the two halves of the complex displacement are loaded, in
        // each of their sections.
        pr::AddKeys(meta->m_apVectorInfo.FindByID(real), vectorKeys);
        pr::AddKeys(meta->m_apVectorInfo.FindByID(imaginary), vectorKeys);
    }
    else
    {
        for (int i = 0; i < meta->m_apScalarInfo.GetNumItems(); ++i)
        {
            const XJDataResultInfo* info = meta->m_apScalarInfo[i];
            // The same three conditions choose the scalars to copy into the new metadata further
            // down. Change both places together, or results would be exported that were never
            // loaded, or loaded for nothing.
            if (info && !info->m_bGroup &&
                pr::Listed(stateInfo->GetScalarResultIDs(), info->m_iID) &&
                !pr::IsDisplacementComponent(info->m_sName))
                pr::AddKeys(info, scalarKeys);
        }
        for (int i = 0; i < meta->m_apVectorInfo.GetNumItems(); ++i)
        {
            const XJDataResultInfo* info = meta->m_apVectorInfo[i];
            // This also takes in the real and imaginary parts: FindComplexPair has already made
            // sure that both are plain results listed in the state.
            if (info && !info->m_bGroup && pr::Listed(stateInfo->GetVectorResultIDs(), info->m_iID))
                pr::AddKeys(info, vectorKeys);
        }
        for (int i = 0; i < meta->m_apElementResultInfo.GetNumItems(); ++i)
        {
            const XJDataResultInfo* info = meta->m_apElementResultInfo[i];
            if (info && !info->m_bGroup &&
                pr::Listed(stateInfo->GetElementResultIDs(), info->m_iID))
                pr::AddKeys(info, elementKeys);
        }
        meta->GetTransformationIDs(&transformations);
        for (int i = 0; i < meta->m_apVisibilityResultInfo.GetNumItems(); ++i)
            visibilities.Add(meta->m_apVisibilityResultInfo[i]->m_iID);
        request.m_pScalarResultIDs = &scalarKeys;
        request.m_pElementResultIDs = &elementKeys;
        request.m_pTransformationIDs = &transformations;
        request.m_pVisibilityIDs = &visibilities;
    }
    request.m_pVectorResultIDs = &vectorKeys;
    XJDataState* sourceState = nullptr;
    if (source->AddState(stateID, request, false, progress))
        sourceState = source->GetStateByID(stateID);
    // One test covers both a refused load and a state that cannot be found after loading. The
    // pointer is borrowed from the source and is not released here.
    if (!sourceState)
    {
        messages.Add("Failed to load state.");
        messages.Add(failedSource);
        return false;
    }

    // The new database: only in memory, only until it is written.
    XJDatabase database;
    database.SetID(newDatabaseNumber);
    const XJString title = XJString::Format("Phase response at %g Hz", double(frequency));
    database.SetName(title);
    XJDatabaseMetaData* out = database.GetMetaData();
    if (!out)
    {
        messages.Add("Failed initialize meta-data for the phase-response database");
        return false;
    }
    out->m_sAnalysisTitle = title;
    out->m_analysisType = XJAT_Other;
    // An empty id list in the state info means no restriction. It is turned into null so that
    // Listed accepts every model; passed as it is, it would accept none.
    const XJIntArray* modelList =
        stateInfo->m_aiModelIDs.GetNumItems() > 0 ? &stateInfo->m_aiModelIDs : nullptr;
    const XJIntArray* geometryList =
        stateInfo->m_aiGeometryIDs.GetNumItems() > 0 ? &stateInfo->m_aiGeometryIDs : nullptr;
    bool ok = true;
    for (int i = 0; i < meta->m_apFEMModelInfo.GetNumItems() && ok; ++i)
    {
        const XJDataFEMModelInfo* info = meta->m_apFEMModelInfo[i];
        // The infos are copied because the new metadata owns its entries; adding the source's own
        // pointers would give them two owners.
        if (info && pr::Listed(modelList, info->m_iID))
            ok = pr::AddOwned(out->m_apFEMModelInfo, new XJDataFEMModelInfo(*info));
    }
    for (int i = 0; i < meta->m_apFEMGeometryInfo.GetNumItems() && ok; ++i)
    {
        const XJDataFEMGeometryInfo* info = meta->m_apFEMGeometryInfo[i];
        bool wanted = !geometryList;
        // A geometry info can answer to several ids, so one match with the state's list is enough.
        // Without a list every geometry is wanted from the start.
        for (int g = 0; geometryList && g < geometryList->GetNumItems() && !wanted; ++g)
            wanted = info && info->HasID((*geometryList)[g]);
        if (info && wanted)
            ok = pr::AddOwned(out->m_apFEMGeometryInfo, new XJDataFEMGeometryInfo(*info));
    }
    // The id lies above every vector id of the source, so it cannot collide with a copied result:
    // ids 1, 2 and 7 give 8. When nothing is copied there is nothing to collide with, and 1 will
    // do.
    const int phaseID = options.allResults ? pr::HighestID(meta->m_apVectorInfo) + 1 : 1;
    // Pi rounded to single precision and held as a double. The angle of a half turn, stored as a
    // float, then divides back to exactly 180 degrees in the state name.
    const double pi = 3.1415927410125732;
    XJIntArray stateIDs, displacementList;
    displacementList.Add(phaseID);
    for (int k = 1; k <= options.steps && ok; ++k)
    {
        auto* info = new XJDataStateInfo;
        info->m_iID = k;
        info->m_refType = 3;
        // State ids start at 1 and angles at 0. With 8 steps, state 2 gets 2 pi / 8 = 0.785 and
        // the name "Phase Angle 45 deg", and state 8 gets 315 degrees. The full turn is left out
        // because it would repeat the first state.
        info->m_fReferenceValue = float(2.0 * pi * (k - 1) / options.steps);
        info->m_sName =
            XJString::Format("Phase Angle %g deg", 180.0 * double(info->m_fReferenceValue) / pi);
        info->m_aiModelIDs = stateInfo->m_aiModelIDs;
        info->m_aiGeometryIDs = stateInfo->m_aiGeometryIDs;
        info->SetDisplacementResultIDs(&displacementList);
        ok = pr::AddOwned(out->m_apStateInfo, info);
        stateIDs.Add(k);
    }
    XJResultIDArray exportScalars, exportVectors;
    if (options.allResults)
    {
        for (int i = 0; i < meta->m_apScalarInfo.GetNumItems() && ok; ++i)
        {
            const XJDataResultInfo* info = meta->m_apScalarInfo[i];
            if (info && !info->m_bGroup &&
                pr::Listed(stateInfo->GetScalarResultIDs(), info->m_iID) &&
                !pr::IsDisplacementComponent(info->m_sName))
            {
                ok = pr::AddOwned(out->m_apScalarInfo, new XJDataResultInfo(*info));
                pr::AddKeys(info, exportScalars);
            }
        }
        for (int i = 0; i < meta->m_apVectorInfo.GetNumItems() && ok; ++i)
        {
            const XJDataResultInfo* info = meta->m_apVectorInfo[i];
            // Vectors whose names begin with "Displacement" were loaded but are not copied: they
            // describe the source state, and the phase states receive a displacement of their own.
            if (info && !info->m_bGroup &&
                pr::Listed(stateInfo->GetVectorResultIDs(), info->m_iID) &&
                !info->m_sName.StartsWith("Displacement"))
            {
                ok = pr::AddOwned(out->m_apVectorInfo, new XJDataResultInfo(*info));
                pr::AddKeys(info, exportVectors);
            }
        }
    }
    // Only results copied from the source are shared: the new vector result
    // may carry the number of one of the source's (the real part is often
    // number 1 when it is the only one copied).
    const XJResultIDArray copiedVectors(exportVectors);
    const XJString phaseName = XJString::Format("Displacement (ID %d) (nodes)", phaseID);
    // When ok is already false the right side is not evaluated, so no info is created that nobody
    // would own.
    ok = ok && pr::AddOwned(out->m_apVectorInfo, pr::NewResultInfo(phaseID, phaseName, 1));
    exportVectors.Add(XJResultID(phaseID, -1));
    if (!ok)
    {
        messages.Add("Failed initialize meta-data for the phase-response database");
        return false;
    }

    // States, each with new models on the source geometry that share the
    // source's results by reference.
    for (int k = 0; k < options.steps && ok; ++k)
    {
        XJRef<XJDataState> state(new XJDataState);
        state->SetID(k + 1);
        state->SetParent(&database);
        for (int m = 0; m < sourceState->GetNumFEMModels() && ok; ++m)
        {
            const XJDataFEMModel* from = sourceState->GetFEMModel(m);
            if (!from)
                continue;
            // Each state needs its own model objects, since the phase vectors, moved nodes and
            // scalars added later differ from state to state.
            XJRef<XJDataFEMModel> model(new XJDataFEMModel);
            model->SetID(from->GetID());
            model->SetGeometry(const_cast<XJDataFEMGeometry*>(from->GetGeometry()));
            for (int i = 0; i < from->GetNumScalarResults(); ++i)
            {
                // The const_cast is there only to share the object. The source database still uses
                // it, so nothing may change a shared result through the new models.
                XJDataScalarResult* result =
                    const_cast<XJDataScalarResult*>(from->GetScalarResult(i));
                if (result && pr::Copied(exportScalars, result->GetResultID().resultID))
                    model->AddScalarResult(result);
            }
            for (int i = 0; i < from->GetNumVectorResults(); ++i)
            {
                XJDataVectorResult* result =
                    const_cast<XJDataVectorResult*>(from->GetVectorResult(i));
                if (result && pr::Copied(copiedVectors, result->GetResultID().resultID))
                    model->AddVectorResult(result);
            }
            for (int i = 0; i < from->GetNumVisibilityResults(); ++i)
            {
                if (from->GetVisibilityResult(i))
                    model->AddVisibilityResult(
                        const_cast<XJDataVisibilityResult*>(from->GetVisibilityResult(i)));
            }
            ok = state->AddFEMModel(model.Get()) >= 0;
        }
        ok = ok && database.AppendState(state.Get());
    }
    if (!ok)
    {
        messages.Add("Failed to create states in phase-response database");
        return false;
    }

    // The phase displacement vectors: Re cos(theta) - Im sin(theta).
    for (int k = 0; k < options.steps && ok; ++k)
    {
        XJDataState* state = database.GetState(k);
        // Here k counts from 0 and is the index of the state whose id is k + 1, so the angle is
        // the one stored in that state's info. It is computed again in double precision.
        const double theta = 2.0 * pi * k / options.steps;
        const float c = float(std::cos(theta));
        const float s = float(std::sin(theta));
        for (int m = 0; m < state->GetNumFEMModels() && ok; ++m)
        {
            XJDataFEMModel* model = state->GetFEMModel(m);
            const XJDataFEMModel* from = sourceState->GetFEMModel(m);
            // Either half may be null when this model lacks it; it then counts as zero in the loop
            // below.
            const XJDataVectorResult* re = pr::FindVectors(from, real);
            const XJDataVectorResult* im = pr::FindVectors(from, imaginary);
            const XJDataFEMGeometry* geometry = model->GetGeometry();
            XJRef<XJDataVectorResult> phase(new XJDataVectorResult);
            phase->SetResultID(XJResultID(phaseID, -1));
            const int numParts = geometry ? geometry->GetNumParts() : 0;
            for (int p = 0; p < numParts && ok; ++p)
            {
                const XJDataFEMPart* part = geometry->GetPart(p);
                const XJNodes* nodes = part ? part->GetNodes() : nullptr;
                const int n = nodes ? nodes->GetNumNodes() : 0;
                if (n <= 0)
                    continue;
                const XJDataPartVectorResult* rePart = re ? re->GetPartResult(p) : nullptr;
                const XJDataPartVectorResult* imPart = im ? im->GetPartResult(p) : nullptr;
                XJRef<XJDataPartVectorResult> values(new XJDataPartVectorResult);
                values->SetMapping(XJ_RM_PER_NODE);
                ok = values->SetNumVectors(n, true);
                for (int i = 0; i < n && ok; ++i)
                {
                    // A missing part or one with fewer vectors than nodes is filled up with zeros,
                    // so each node gets a value and no index runs past the source. With 4 steps
                    // the second state has theta = 90 degrees, where the cosine is practically 0
                    // and the sine 1: a real part of 2 and an imaginary part of 3 give -3.
                    const XJVector a = rePart && i < rePart->GetNumVectors() ? rePart->GetVector(i)
                                                                             : XJVector(0, 0, 0);
                    const XJVector b = imPart && i < imPart->GetNumVectors() ? imPart->GetVector(i)
                                                                             : XJVector(0, 0, 0);
                    values->SetVector(
                        i, XJVector(a.x * c - b.x * s, a.y * c - b.y * s, a.z * c - b.z * s));
                }
                ok = ok && phase->SetPartResult(p, values.Get());
            }
            // The ranges are taken after the last part is set, since they have to cover the values
            // of all parts.
            phase->ComputeRanges();
            ok = ok && model->AddVectorResult(phase.Get()) >= 0;
        }
    }
    if (!ok)
    {
        messages.Add("Failed to compute phase response displacements");
        return false;
    }

    // The displacement made from the phase vectors and its four scalars.
    const XJDataResultInfo* phaseInfo = out->m_apVectorInfo.FindByID(phaseID);
    if (!phaseInfo)
    {
        messages.Add("Displacement result not found in phase-response database.");
        messages.Add("Failed to compute phase response displacements");
        return false;
    }
    const int displacementID = pr::HighestID(out->m_apDisplacementInfo) + 1;
    // Counted in the new metadata, after the copied scalars went in: copied ids 3 and 9 give 10 to
    // 13 for the new ones, no copies give 1 to 4.
    const int firstScalar = pr::HighestID(out->m_apScalarInfo) + 1;
    ok = pr::AddOwned(out->m_apDisplacementInfo,
                      pr::NewResultInfo(displacementID, phaseInfo->m_sName, 2));
    // The order must match the components array below, because the same index c selects the name,
    // the id and the values.
    const char* const prefixes[] = {"X ", "Y ", "Z ", "All "};
    for (int c = 0; c < 4 && ok; ++c)
    {
        ok = pr::AddOwned(
            out->m_apScalarInfo,
            pr::NewResultInfo(firstScalar + c, XJString(prefixes[c]) + phaseInfo->m_sName, 0));
        exportScalars.Add(XJResultID(firstScalar + c, -1));
    }
    for (int k = 0; k < options.steps && ok; ++k)
    {
        XJDataState* state = database.GetState(k);
        for (int m = 0; m < state->GetNumFEMModels() && ok; ++m)
        {
            XJDataFEMModel* model = state->GetFEMModel(m);
            const XJDataVectorResult* phase = model->GetVectorResultByID(XJResultID(phaseID, -1));
            const XJDataFEMGeometry* geometry = model->GetGeometry();
            const int numParts = geometry ? geometry->GetNumParts() : 0;
            XJRef<XJDataDisplacements> moved(new XJDataDisplacements);
            moved->SetID(displacementID);
            // The part count equals the geometry's, so part p has the same index in both. Parts
            // without nodes or vectors are skipped below and keep their slot.
            ok = moved->SetNumParts(numParts);
            XJRef<XJDataScalarResult> scalars[4];
            for (int c = 0; c < 4; ++c)
            {
                scalars[c] = XJRef<XJDataScalarResult>(new XJDataScalarResult);
                scalars[c]->SetResultID(XJResultID(firstScalar + c, -1));
            }
            for (int p = 0; p < numParts && ok; ++p)
            {
                const XJDataFEMPart* part = geometry->GetPart(p);
                const XJNodes* nodes = part ? part->GetNodes() : nullptr;
                const XJDataPartVectorResult* vectors = phase ? phase->GetPartResult(p) : nullptr;
                const int n = nodes ? nodes->GetNumNodes() : 0;
                if (n <= 0 || !vectors)
                    continue;
                // Nothing here deletes this object. It is handed to SetNodes below, which is
                // reached even when the node loop fails, so no return may be placed in between.
                auto* positions = new XJNodes(false, false);
                XJFloatArray values[4];
                for (int i = 0; i < n && ok; ++i)
                {
                    const XJVector v = vectors->GetVector(i);
                    // Displacements are stored as moved positions, not as offsets: a node at (1,
                    // 0, 0) with the vector (0.5, 0, 0) is stored at (1.5, 0, 0).
                    ok = positions->AddNode(const_cast<XJNodes*>(nodes)->GetCoordinates()[i] + v) >=
                         0;
                    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
                    // The three components keep their sign and the fourth value is the length: (3,
                    // 0, -4) gives 3, 0, -4 and 5.
                    const float components[4] = {v.x, v.y, v.z, length};
                    for (int c = 0; c < 4; ++c)
                        ok = ok && values[c].SetGrow(i, components[c]);
                }
                XJRef<XJDataPartDisplacements> partMoved(new XJDataPartDisplacements);
                partMoved->SetNodes(positions);
                ok = ok && moved->SetPartDisplacements(p, partMoved.Get());
                for (int c = 0; c < 4 && ok; ++c)
                {
                    XJRef<XJDataPartScalarResult> partValues(new XJDataPartScalarResult);
                    partValues->SetMapping(XJ_RM_PER_NODE);
                    partValues->SetValues(values[c]);
                    ok = scalars[c]->SetPartResult(p, partValues.Get());
                }
            }
            ok = ok && model->AddDisplacements(moved.Get()) >= 0;
            for (int c = 0; c < 4 && ok; ++c)
            {
                // The ranges need the values of every part, so they are computed after the part
                // loop and before the model receives the scalar.
                scalars[c]->ComputeRanges();
                ok = model->AddScalarResult(scalars[c].Get()) >= 0;
            }
        }
    }
    if (!ok)
    {
        messages.Add("Failed to compute phase response displacements");
        return false;
    }

    XJFExport exporter;
    // The exporter writes to the temporary name, and the real name is touched only by Commit
    // below. Writing to outputPath directly would lose an existing file when the export fails.
    exporter.settings.fileName = output.GetTempName();
    exporter.settings.binary = true;
    exporter.settings.compress = exporter.settings.binary;
    exporter.settings.stateIDs = stateIDs;
    out->GetFEMModelIDs(&exporter.settings.femModelIDs);
    exporter.settings.displacementResultIDs.Add(displacementID);
    // These lists hold the copied results and the ones made here: the phase vector and the four
    // displacement scalars. A result that is added to the models but not to its list is not asked
    // for in the export.
    exporter.settings.vectorResultIDs = exportVectors;
    exporter.settings.scalarResultIDs = exportScalars;
    if (!exporter.ExportDatabase(&database, progress))
    {
        XJError error;
        exporter.GetError(error, false);
        messages.Add(error.GetDescription(false, -1));
        return false;
    }
    // A complete export is still no success until this step: if the finished file cannot take its
    // final name, the function reports failure.
    if (!output.Commit())
    {
        messages.Add(
            XJString::Format("File %s cannot be overwritten: %s", ~outputPath, ~output.GetError()));
        return false;
    }
    return true;
}
