/*
 * Keeps the states, metadata and sets read from a result source and answers questions about what
 * is loaded. Open picks an interface from the file names when none is set, opens it and fills the
 * metadata. AddState then finds a state there and calls LoadModel for each requested model, which
 * settles the geometry before the results that are read on it. Geometries are shared between
 * models by ID, and results already held are skipped unless a reload is asked for. Reload opens
 * the files again and matches the loaded states to the new metadata by name.
 */
#include "XJODatabase.h"

#include "XJOBoundingBox.h"
#include "XJOClock.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataElementResults.h"
#include "XJODataFEMElements.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataModelResults.h"
#include "XJODataQuery.h"
#include "XJODataSets.h"
#include "XJODisplayGeometry.h"
#include "XJODataClient.h"
#include "XJOGlobals.h"
#include "XJOInfoHandler.h"
#include "XJORef.h"
#include "XJOTolerance.h"

#include <cfloat>
#include <climits>
#include <cstdarg>
#include <new>
#include <type_traits>
#include <vector>

namespace XJDatabaseImpl
{
// Lies below FLT_MAX (about 3.40e38), which GetDisplacementScaleFactor returns for an ID without a
// factor. One comparison thus tells real numbers from that marker without testing floats for
// equality.
const float kUndefinedLimit = 2.99e38f;

// The pieces of every part of a geometry, by part index, as the result
// classes take them.
void GetPartTopology(const XJDataFEMGeometry& geometry, std::vector<XJDataPartTopology>& parts)
{
    const int n = geometry.GetNumParts();
    // There is one entry for each part index, so a null part leaves a default entry and the later
    // parts keep their index. With part 1 of three null, the vector still has three entries.
    parts.assign(static_cast<size_t>(n), XJDataPartTopology());
    for (int i = 0; i < n; ++i)
    {
        const XJDataFEMPart* part = geometry.GetPart(i);
        if (part)
            parts[static_cast<size_t>(i)] =
                XJDataPartTopology(part->GetNodes(), part->GetElements(), part->GetIFS());
    }
}

bool HasUndefinedPosition(const XJDataDisplacements& displacements)
{
    const int numParts = displacements.GetNumParts();
    for (int p = 0; p < numParts; ++p)
    {
        const XJNodes* nodes =
            XJDataPartDisplacements::GetNodes(displacements.GetPartDisplacements(p));
        const XJVector* positions = nodes ? nodes->GetCoordinates() : nullptr;
        // A part without coordinates has nothing to test and does not make the result undefined.
        if (!positions)
            continue;
        const int count = nodes->GetNumNodes();
        for (int i = 0; i < count; ++i)
        {
            // One coordinate over the limit is enough: (0, 3.4e38, 0) in a single node makes the
            // whole displacement result undefined, and LoadModel then refuses it.
            const XJVector& v = positions[i];
            if (v.x > kUndefinedLimit || v.y > kUndefinedLimit || v.z > kUndefinedLimit)
                return true;
        }
    }
    return false;
}

// The list is empty or names the model.
bool ModelListed(const XJIntArray& modelIDs, int modelID)
{
    // An empty list means that the result is not tied to particular models, so it is accepted for
    // each of them.
    return modelIDs.GetNumItems() == 0 || modelIDs.Find(modelID) >= 0;
}

// Scalar and vector results load the same way; these overloads pick the
// interface and model members of each kind.
struct ResultKind
{
    // Error code for a result ID that the metadata does not have, also used when the requested
    // section does not fit the result.
    int missingCode;
    const char* name;      // as in "scalar result"
    const char* upperName; // as in "Scalar result"
};

inline bool ReadResult(XJDataInterface& source, const XJFEMResultSpec& spec,
                       XJDataScalarResult* result, XJProgress* progress)
{
    return source.GetScalar(spec, result, progress);
}
inline bool ReadResult(XJDataInterface& source, const XJFEMResultSpec& spec,
                       XJDataVectorResult* result, XJProgress* progress)
{
    return source.GetVector(spec, result, progress);
}
// The last parameter is not read. Its type alone picks the overload, so LoadModel can pass a null
// pointer for it.
inline bool ModelHolds(XJDataFEMModel& model, const XJResultID& key, XJDataScalarResult*)
{
    return model.GetScalarResultByID(key) != nullptr;
}
inline bool ModelHolds(XJDataFEMModel& model, const XJResultID& key, XJDataVectorResult*)
{
    return model.GetVectorResultByID(key) != nullptr;
}
// The result must carry its ID already, since that ID decides which older result is removed.
// Removing before adding keeps the model from holding two results under one key.
inline bool ReplaceInModel(XJDataFEMModel& model, XJDataScalarResult* result)
{
    model.RemoveScalarResultByID(result->GetResultID());
    return model.AddScalarResult(result) >= 0;
}
inline bool ReplaceInModel(XJDataFEMModel& model, XJDataVectorResult* result)
{
    model.RemoveVectorResultByID(result->GetResultID());
    return model.AddVectorResult(result) >= 0;
}
} // namespace XJDatabaseImpl

// Starting m_iLastStateInfoIndex at -2 keeps AddState from trying its next-in-line shortcut before
// a state has been found: -2 + 1 would give index -1.
XJDatabase::XJDatabase()
    : XJObject("XJDatabase"), XJErrorBase(false), m_iID(-1), m_pInterface(nullptr),
      m_pDataManager(nullptr), m_pMetaData(nullptr), m_pSetManager(nullptr),
      m_iLastStateInfoIndex(-2)
{
    // Checked by whoever makes the database: a constructor cannot fail.
    m_pMetaData = new (std::nothrow) XJDatabaseMetaData(this);
    // Other methods use m_pMetaData and m_pSetManager without a null test, so a database in which
    // either allocation failed must not be used further.
    m_pSetManager = new (std::nothrow) XJDataSetManager(this);
    m_apStates.SetParent(this);
}

// The states go first, while the database is still whole, because ReleaseStates cuts their link
// back to it. The interface is owned too: whoever handed one to SetInterface or ExchangeInterface
// must not delete it as long as it is installed here.
XJDatabase::~XJDatabase()
{
    ReleaseStates();
    delete m_pMetaData;
    m_pMetaData = nullptr;
    delete m_pSetManager;
    m_pSetManager = nullptr;
    delete m_pInterface;
    m_pInterface = nullptr;
}

void XJDatabase::ReleaseStates()
{
    // A state a frame still holds must not point at a database that is gone.
    const int n = m_apStates.GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        if (m_apStates[i])
            m_apStates[i]->SetParent(nullptr);
    }
    // The list gives up its own references here. A state that is also held elsewhere lives on
    // without a parent.
    m_apStates.RemoveFrom(0);
}

XJInfoHandler* XJDatabase::GetInfoHandler() const
{
    // A database made outside a data manager still reports through the
    // engine instance.
    XJCorvexAPIInstance* instance = m_pDataManager ? m_pDataManager->GetAPIInstance() : nullptr;
    if (!instance)
        instance = XJAPIGetInstance();
    // Null when there is no engine instance either. Both Post methods then return without a
    // message.
    return instance ? instance->GetInfoHandler() : nullptr;
}

void XJDatabase::PostDebugMessage(const char* format, ...) const
{
    XJInfoHandler* handler = GetInfoHandler();
    // Formatting costs time in loops over states; skip it when nobody reads.
    if (!handler || !handler->IsDebugEnabled())
        return;
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    XJInfoHandler::DebugInfoText(handler, text);
}

void XJDatabase::PostInfoMessage(const char* format, ...) const
{
    XJInfoHandler* handler = GetInfoHandler();
    // Information messages are formatted whenever a handler exists; there is no switch to ask
    // first, as there is for debug messages.
    if (!handler)
        return;
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    XJInfoHandler::InfoText(handler, text);
}

// ---------------------------------------------------------------------------
// Opening and closing

bool XJDatabase::IsOpen() const
{
    return m_pInterface && m_pInterface->IsOpen();
}

// An interface stays in place after Close, so detection by file name runs only for a database that
// has none. Opening again, as Reload does, goes straight to the files.
bool XJDatabase::Open(XJProgress* progress)
{
    XJClockTimer timer;
    PostDebugMessage("XJDatabase::Open() called. Database ID: %d", m_iID);

    if (!m_pInterface)
    {
        // Kind 0 means that no interface was found for the files, and a database without a data
        // manager gets it as well. The return on 0 is therefore what allows m_pDataManager to be
        // used below without a test.
        const int kind = m_pDataManager ? m_pDataManager->FindInterfaceKind(m_asFileNames) : 0;
        if (kind == 0)
            return SetError(XJ_ERROR_LOCATION("XJDatabase::Open()"), kErrInterfaceAutoDetect);
        XJDataInterface* dataInterface = m_pDataManager->CreateInterface(kind);
        if (!dataInterface)
            return SetError(XJ_ERROR_LOCATION("XJDatabase::Open()"), kErrAllocationFailed);
        // SetInterface takes ownership, so the new interface stays with the database and is
        // deleted with it, even when opening the files fails below.
        SetInterface(dataInterface);
        PostDebugMessage("Interface created. Type: %d", m_pInterface->GetKindID());
    }
    if (!m_pInterface->Open(m_asFileNames, progress))
        return SetErrorFromObject(XJ_ERROR_LOCATION("XJDatabase::Open()"), *m_pInterface);

    // The metadata of a large model takes its time too: its steps go on
    // showing in the same progress.
    m_pMetaData->Clear();
    if (!m_pInterface->GetMetaData(m_pMetaData, progress))
        return SetErrorFromObject(XJ_ERROR_LOCATION("XJDatabase::Open()"), *m_pInterface);

    // Has to follow GetMetaData, because the default factors stand in the displacement infos that
    // were just read.
    ApplyDefaultDisplacementScaleFactors();
    // Reload compares the files with the stamps noted here to decide whether loaded states must be
    // read again.
    if (!NoteFileStamps())
        return false;
    PostDebugMessage("Interface created. Type: %d", m_pInterface->GetKindID());
    // The ~ operator gives the character pointer that %s needs; a string object cannot go through
    // a variable argument list. The temporary string lives until the call is over.
    PostDebugMessage("Database opened. Time used: %s", ~timer.FormatElapsedSeconds());
    return true;
}

// States, metadata and sets stay, and so does the interface object. Reload depends on this: it
// closes, opens again and then matches the states that are still loaded.
bool XJDatabase::Close()
{
    if (m_pInterface)
        m_pInterface->Close();
    // Whatever opens next notes its own files.
    m_fileStamps.clear();
    return true;
}

// Reads the metadata again through the interface as it stands, without opening files or noting
// stamps. Loaded states are not matched to the new infos; that is the work of Reload. The int is
// ignored, and without an interface the result is false with no error set here.
bool XJDatabase::UpdateMetaData(int)
{
    if (!m_pInterface)
        return false;
    m_pMetaData->Clear();
    if (!m_pInterface->GetMetaData(m_pMetaData, nullptr))
        return SetErrorFromObject(XJ_ERROR_LOCATION("XJDatabase::UpdateMetaData()"), *m_pInterface);
    ApplyDefaultDisplacementScaleFactors();
    return true;
}

bool XJDatabase::OpenFileOnDisk()
{
    // A missing interface gives false without an error being set here; a failing one has its own
    // error taken over.
    if (!m_pInterface)
        return false;
    if (!m_pInterface->OpenFileOnDisk())
        return SetErrorFromObject(XJ_ERROR_LOCATION("XJDatabase::OpenFileOnDisk()"), *m_pInterface);
    return true;
}

bool XJDatabase::CloseFileOnDisk()
{
    if (!m_pInterface)
        return false;
    if (!m_pInterface->CloseFileOnDisk())
        return SetErrorFromObject(XJ_ERROR_LOCATION("XJDatabase::CloseFileOnDisk()"),
                                  *m_pInterface);
    return true;
}

// Works in three steps: note the names of the loaded states, open the files again, then give each
// state the ID its name has in the new metadata. A state "Step 2" that was loaded as ID 2 and is
// now listed under ID 3 becomes state 3. States whose name is gone are dropped, and contents are
// read again only if the files changed.
bool XJDatabase::Reload(XJProgress* progress)
{
    m_bReadAgainAtReload = false;
    // Asked before the open notes the files anew.
    const bool unchanged = FilesAsStamped();
    const int numStates = m_apStates.GetNumItems();
    XJStringArray names;
    if (numStates > 0 && !names.SetSize(numStates))
        return SetError(XJ_ERROR_LOCATION("XJDatabase::Reload()"), kErrAllocationFailed);
    for (int i = 0; i < numStates; ++i)
    {
        // The names must be taken now, because Open clears the metadata. Null states and states
        // without an info add an empty name, so that there is one name for each state.
        const XJDataStateInfo* info = m_apStates[i] ? m_apStates[i]->GetStateInfo() : nullptr;
        names.Add(info ? info->m_sName : XJString(""));
    }

    Close();
    if (!Open(progress))
    {
        // With the open failed there is no metadata to match the old states against, so states,
        // metadata and sets are all dropped.
        Clear();
        return PushError(XJ_ERROR_LOCATION("XJDatabase::Reload()"), kErrFileNotFound,
                         "Error reloading database, file not found.");
    }

    const XJDataStateInfoINPArray& infos = m_pMetaData->m_apStateInfo;
    const int numInfos = infos.GetNumItems();
    // Runs from the back because states are removed on the way: taking out index 4 leaves states 0
    // to 3, and the names that belong to them, where they were.
    for (int i = m_apStates.GetNumItems() - 1; i >= 0; --i)
    {
        XJDataState* state = m_apStates[i];
        const XJDataStateInfo* info = nullptr;
        // The search ends at the first info whose name fits, so among infos with equal names the
        // earlier one is taken.
        for (int k = 0; k < numInfos && !info; ++k)
        {
            // Null and empty names both mean "no name" here.
            const XJDataStateInfo* candidate = infos[k];
            if (candidate && (candidate->m_sName.IsEmpty() ? names[i].IsEmpty()
                                                           : candidate->m_sName == names[i]))
                info = candidate;
        }
        if (!info || !state)
        {
            m_apStates.RemoveAt(i, 1, true);
            continue;
        }
        state->SetID(info->m_iID);
        // An info without geometry IDs gives nothing to renumber by, so the models keep their
        // geometries and IDs.
        if (info->m_aiGeometryIDs.GetNumItems() == 0)
            continue;
        // Also from the back, since RemoveFEMModel shifts the models behind the removed one.
        for (int j = state->GetNumFEMModels() - 1; j >= 0; --j)
        {
            XJDataFEMModel* model = state->GetFEMModel(j);
            XJDataFEMGeometry* geometry = model ? model->GetGeometry() : nullptr;
            if (!geometry)
                continue;
            // The model and geometry lists run side by side. Models {1, 2} with geometries {10,
            // 11} give model 2 position 1 and so geometry 11.
            const int k = info->m_aiModelIDs.Find(model->GetID());
            // A model without its geometry entry is as unknown as one that
            // is not listed at all.
            if (k < 0 || k >= info->m_aiGeometryIDs.GetNumItems())
                state->RemoveFEMModel(j);
            else
                geometry->SetID(info->m_aiGeometryIDs[k]);
        }
    }
    // For unchanged files the new IDs are enough, and with no state left there is nothing to read.
    if (unchanged || m_apStates.GetNumItems() == 0)
        return true;
    return ReadLoadedStatesAgain(progress);
}

// Drops loaded data only. The interface, the file names and the remembered displacement scale
// factors stay, so the database can be opened again.
void XJDatabase::Clear()
{
    m_apStates.RemoveFrom(0);
    m_pMetaData->Clear();
    m_pSetManager->RemoveSetsFrom(0);
}

// Replaces the whole list with one name. An interface already set is kept, and the next Open gives
// it the new name without detecting a kind again.
void XJDatabase::SetFileName(const XJString& fileName)
{
    m_asFileNames.Free();
    m_asFileNames.Add(fileName);
}

XJStringArray XJDatabase::GetReadFileNames() const
{
    XJStringArray files(m_asFileNames);
    if (m_pInterface)
        m_pInterface->GetReadFileNames(&files);
    return files;
}

// The previous interface passes to the caller, who now has to delete it. It is neither closed nor
// replaced in the metadata: what was read through it stays until the next Open, UpdateMetaData or
// Clear.
XJDataInterface* XJDatabase::ExchangeInterface(XJDataInterface* dataInterface)
{
    XJDataInterface* previous = m_pInterface;
    m_pInterface = dataInterface;
    return previous;
}

void XJDatabase::SetInterface(XJDataInterface* dataInterface)
{
    // Without this test, setting the current interface once more would delete it and leave
    // m_pInterface pointing at freed memory.
    if (dataInterface == m_pInterface)
        return;
    delete m_pInterface;
    m_pInterface = dataInterface;
}

// ---------------------------------------------------------------------------
// Displacement scale factors

void XJDatabase::ApplyDefaultDisplacementScaleFactors()
{
    const XJDataResultInfoINPArray& infos = m_pMetaData->m_apDisplacementInfo;
    const int n = infos.GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        const XJDataResultInfo* info = infos[i];
        // A default of 1 is passed over, so it leaves alone a factor set earlier for the same ID.
        // Other defaults replace such a factor, each time the metadata is read by Open or
        // UpdateMetaData.
        if (info && !XJFloatEqual(info->m_fDefaultScaleFactor, 1.0f))
            SetDisplacementScaleFactor(info->m_iID, XJResultID(), info->m_fDefaultScaleFactor);
    }
}

void XJDatabase::SetDisplacementScaleFactor(int displacementID, const XJResultID& qualifier,
                                            float factor)
{
    // A factor works in two ways: loaded states are scaled at once, and the factor is remembered
    // under the displacement ID, so that LoadModel can apply it to displacements read later.
    const int numStates = m_apStates.GetNumItems();
    for (int i = 0; i < numStates; ++i)
    {
        if (m_apStates[i])
            m_apStates[i]->ScaleDisplacements(displacementID, qualifier, factor);
    }
    const int k = m_aiDisplacementScaleIDs.Find(displacementID);
    // The two lists are parallel: the factor at position k belongs to the ID at position k. A
    // known ID has its factor overwritten, so an ID is listed once.
    if (k >= 0 && k < m_afDisplacementScaleFactors.GetNumItems())
    {
        m_afDisplacementScaleFactors[k] = factor;
        return;
    }
    // Both lists grow together or not at all.
    if (!m_aiDisplacementScaleIDs.Add(displacementID))
        return;
    // If the second list cannot grow, the ID just added is taken off again. Left in place, it
    // would shift later pairs: the next factor would land at the position of this ID.
    if (!m_afDisplacementScaleFactors.SetGrow(m_afDisplacementScaleFactors.GetNumItems(), factor))
        m_aiDisplacementScaleIDs.Remove(m_aiDisplacementScaleIDs.GetNumItems() - 1, 1);
}

// FLT_MAX means that no factor is set. It must not be used for scaling, so callers compare the
// answer with a limit first, as LoadModel does.
float XJDatabase::GetDisplacementScaleFactor(int displacementID) const
{
    const int k = m_aiDisplacementScaleIDs.Find(displacementID);
    if (k < 0 || k >= m_afDisplacementScaleFactors.GetNumItems())
        return FLT_MAX;
    return m_afDisplacementScaleFactors[k];
}

// Only the remembered factors are forgotten. Displacements already loaded are not scaled back
// here.
void XJDatabase::ClearDisplacementScaleFactors()
{
    m_aiDisplacementScaleIDs.Free();
    m_afDisplacementScaleFactors.Free();
}

// ---------------------------------------------------------------------------
// Loading states

bool XJDatabase::AddStates(const XJIntArray& stateIDs, const XJDataStateLoadSpec& request,
                           bool reload, XJProgress* progress)
{
    // The first failure ends the loop, and the states loaded before it stay loaded.
    const int n = stateIDs.GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        if (!AddState(stateIDs[i], request, reload, progress))
            return false;
    }
    return true;
}

// Goes by metadata order. Null and group entries are passed over, and the first entry left decides
// alone: if its ID is -1, the call fails without looking further.
bool XJDatabase::AddFirstState()
{
    const XJDataStateInfoINPArray& infos = m_pMetaData->m_apStateInfo;
    const int n = infos.GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        const XJDataStateInfo* info = infos[i];
        if (!info || info->m_bGroup)
            continue;
        if (info->m_iID == -1)
            return false;
        return AddState(info->m_iID, XJDataStateLoadSpec(), false, nullptr);
    }
    return false;
}

bool XJDatabase::CheckResultSection(const XJString& location, int code, int sectionID,
                                    const XJDataResultInfo& info)
{
    // Section -1 means that no section is asked for. A result with sections {0, 1} accepts 0 or 1
    // and refuses -1 and 7; a result without sections accepts only -1.
    if (info.m_aiResultSectionIDs.GetNumItems() > 0)
    {
        if (info.m_aiResultSectionIDs.Find(sectionID) >= 0)
            return true;
        const XJDataResultSectionInfo* section =
            m_pMetaData->m_apResultSectionInfo.FindByID(sectionID);
        // A section that exists in the metadata but not for this result is reported by name, an
        // unknown one by its number.
        if (section)
            return SetError(location, code, "Section \"%s\" not available for result \"%s\"",
                            ~section->m_sName, ~info.m_sName);
        return SetError(location, code, "Illegal result section specified: %d", sectionID);
    }
    if (sectionID != -1)
        return SetError(location, code,
                        "Section %d specified for results with no section information: \"%s\"",
                        sectionID, ~info.m_sName);
    return true;
}

bool XJDatabase::AddState(int stateID, const XJDataStateLoadSpec& request, bool reload,
                          XJProgress* progress)
{
    // With no interface there is nothing to load from, and that counts as success. AddSets and
    // FreeUnusedData answer in the same way.
    if (!m_pInterface)
        return true;

    // Loading states in metadata order finds each info right after the last.
    const XJDataStateInfoINPArray& infos = m_pMetaData->m_apStateInfo;
    int infoIndex = -1;
    // After index 4 the info at index 5 is tried first, which spares a search. The index is only a
    // hint: the ID there is compared, so one left over from before a Reload or Clear leads at
    // worst to the search in the else branch.
    const int next = m_iLastStateInfoIndex + 1;
    if (m_iLastStateInfoIndex >= -1 && next < infos.GetNumItems() && infos[next] &&
        infos[next]->m_iID == stateID)
        infoIndex = next;
    else
        infoIndex = infos.FindIndexByID(stateID);
    if (infoIndex < 0)
        return SetError(XJ_ERROR_LOCATION("XJDatabase::AddState"), kErrNoState);
    // Noted before anything is read, so the hint moves on even when loading the state fails below.
    m_iLastStateInfoIndex = infoIndex;
    const XJDataStateInfo& stateInfo = *infos[infoIndex];

    XJDataState* state = nullptr;
    // States loaded in metadata order without gaps sit at the same position as their infos, so
    // that place is tried before a search. The ID comparison covers the case where states were
    // skipped or freed and the positions no longer agree.
    if (infoIndex < m_apStates.GetNumItems() && m_apStates[infoIndex] &&
        m_apStates[infoIndex]->GetID() == stateID)
        state = m_apStates[infoIndex];
    else
        state = m_apStates.FindByID(stateID);
    // An existing state is filled further rather than replaced, so one call can bring the geometry
    // and a later one another result. If loading fails below, the state stays in the list with
    // whatever it has by then.
    if (!state)
    {
        state = new (std::nothrow) XJDataState;
        if (!state)
            return SetError(XJ_ERROR_LOCATION("XJDatabase::AddState"), kErrAllocationFailed);
        state->SetID(stateID);
        // The list takes the state over only when Add succeeds; until then it has to be deleted
        // here.
        if (m_apStates.Add(state) < 0)
        {
            delete state;
            return SetError(XJ_ERROR_LOCATION("XJDatabase::AddState"), kErrAllocationFailed);
        }
        PostDebugMessage("Adding a new state with id: %d", stateID);
    }

    XJIntArray allModelIDs;
    const XJIntArray* modelIDs = request.m_pModelIDs;
    // A null list asks for each model in the metadata. An empty list is different: no model is
    // loaded, but the state is still created.
    if (!modelIDs)
    {
        const XJDataFEMModelInfoINPArray& modelInfos = m_pMetaData->m_apFEMModelInfo;
        for (int i = 0; i < modelInfos.GetNumItems(); ++i)
        {
            if (modelInfos[i] && !allModelIDs.Add(modelInfos[i]->m_iID))
                return SetError(XJ_ERROR_LOCATION("XJDatabase::AddState"), kErrAllocationFailed);
        }
        modelIDs = &allModelIDs;
    }

    const int numModels = modelIDs->GetNumItems();
    for (int i = 0; i < numModels; ++i)
    {
        // Only 0 is a failure. Both 1, loaded, and 2, passed over because the model is not in this
        // state or not read from the interface, go on to the next model.
        if (LoadModel(stateID, stateInfo, state, (*modelIDs)[i], request, reload, progress) == 0)
            return false;
    }
    // Rounding and skipped results leave the models' own progress short of the end, so the full
    // value is set here.
    XJProgress::SetPercent(progress, 100);
    return true;
}

// Returns 0 on failure, 1 when the model was handled and 2 when it was passed over; the false of
// SetError turns into 0. The order matters: geometry ID, model, geometry, then the results, whose
// requests carry that geometry. Each result is looked up, skipped if already held and reload is
// false, read, and put in place of an older one with the same key.
int XJDatabase::LoadModel(int stateID, const XJDataStateInfo& stateInfo, XJDataState* state,
                          int modelID, const XJDataStateLoadSpec& request, bool reload,
                          XJProgress* progress)
{
    const XJString location = XJ_ERROR_LOCATION("XJDatabase::AddState");

    // The geometry this model has in this state.
    int geometryID = -1;
    // A state that lists its models decides by that list, and a model missing from it does not
    // exist in this state. For a state without a list, each model gets the first ID of the first
    // geometry info.
    if (stateInfo.m_aiModelIDs.GetNumItems() > 0)
    {
        const int k = stateInfo.m_aiModelIDs.Find(modelID);
        if (k < 0)
            return 2;
        // If the geometry list is shorter than the model list, the ID stays -1 and the load ends
        // in the no-geometry error below.
        if (k < stateInfo.m_aiGeometryIDs.GetNumItems())
            geometryID = stateInfo.m_aiGeometryIDs[k];
    }
    else if (m_pMetaData->m_apFEMGeometryInfo.GetNumItems() > 0)
    {
        const XJDataFEMGeometryInfo* geometryInfo = m_pMetaData->m_apFEMGeometryInfo[0];
        if (geometryInfo && geometryInfo->m_aiIDs.GetNumItems() > 0)
            geometryID = geometryInfo->m_aiIDs[0];
    }
    if (geometryID < 0)
        return SetError(location, kErrNoGeometry);

    const XJDataFEMModelInfo* modelInfo = m_pMetaData->m_apFEMModelInfo.FindByID(modelID);
    // Tested before a model object is made, so a model that is passed over leaves no empty entry
    // in the state.
    if (!modelInfo || !modelInfo->m_bReadFromInterface)
        return 2;

    XJDataFEMModel* model = state->GetFEMModelByID(modelID);
    if (!model)
    {
        model = new (std::nothrow) XJDataFEMModel;
        if (!model)
            return SetError(location, kErrAllocationFailed);
        model->SetID(modelID);
        // The state takes the model over only on success. From here on the model belongs to it and
        // stays there when a later step fails.
        if (state->AddFEMModel(model) < 0)
        {
            delete model;
            return SetError(location, kErrAllocationFailed);
        }
    }

    const XJResultIDArray* scalars = request.m_pScalarResultIDs;
    const XJResultIDArray* vectors = request.m_pVectorResultIDs;
    const XJResultIDArray* elementResults = request.m_pElementResultIDs;
    const XJIntArray* displacements = request.m_pDisplacementIDs;
    const XJIntArray* transformations = request.m_pTransformationIDs;
    const XJIntArray* visibilities = request.m_pVisibilityIDs;
    // Counts the requested results to share out the progress. Entries that are skipped later are
    // counted too, so the percent can end below 100 but does not pass it.
    const int count = (scalars ? scalars->GetNumItems() : 0) +
                      (vectors ? vectors->GetNumItems() : 0) +
                      (elementResults ? elementResults->GetNumItems() : 0) +
                      (displacements ? displacements->GetNumItems() : 0) +
                      (transformations ? transformations->GetNumItems() : 0) +
                      (visibilities ? visibilities->GetNumItems() : 0);
    XJProgress::SetPercent(progress, 5);
    int position = 5;

    // Geometry: shared with any loaded state that has it, else read.
    bool readGeometry = false;
    XJDataFEMGeometry* held = model->GetGeometry();
    // True for a new model, and for one whose geometry differs from what the metadata now gives
    // for this state.
    if (!held || held->GetID() != geometryID)
    {
        // Results are held per part of the geometry they were read on; kept
        // across a change of geometry they would index parts and nodes the
        // new one does not have. They are read again on it below.
        if (held)
        {
            model->TruncateScalarResults(0);
            model->TruncateVectorResults(0);
            model->TruncateElementResults(0);
            model->TruncateDisplacements(0);
            model->TruncateTransformations(0);
            model->TruncateVisibilityResults(0);
        }
        // Looks through all loaded states, so states on the same mesh share one geometry object.
        // The reload flag has no say here: it forces a new read only for a model that already
        // holds the right geometry.
        XJDataFEMGeometry* loaded = FindLoadedGeometry(geometryID);
        if (loaded)
        {
            model->SetGeometry(loaded);
            PostDebugMessage("Geometry reused from another state. GeoID: %d", geometryID);
        }
        else
        {
            readGeometry = true;
        }
    }
    else
    {
        readGeometry = reload;
    }
    if (readGeometry)
    {
        // XJRef keeps hold of the new geometry until the model has it, so the error returns below
        // need no delete. The results further down are held in the same way.
        XJRef<XJDataFEMGeometry> geometry(new (std::nothrow) XJDataFEMGeometry);
        if (!geometry.Get())
            return SetError(location, kErrAllocationFailed);
        geometry.Get()->SetID(geometryID);
        XJFEMGeometrySpec spec;
        spec.m_iGeometryID = geometryID;
        spec.m_iStateID = stateID;
        spec.m_iFEMModelID = modelID;
        spec.SetSetIDs(request.m_pSetIDs);
        spec.SetOption(static_cast<int>(request.m_uGeometryOption));
        // With results to follow, the geometry fills the progress from 5 to 50 percent; alone it
        // runs up to 100.
        const int end = count > 0 ? 50 : 100;
        const XJIntRange saved = XJProgress::PushRange(progress, 5, end);
        const bool ok = m_pInterface->GetGeometry(spec, geometry.Get(), progress);
        // The saved range is put back before the success of the read is looked at, so the caller's
        // range is also restored on failure. Each of the reads below keeps this order.
        XJProgress::PopRange(progress, saved);
        if (!ok)
            return SetErrorFromObject(location, *m_pInterface,
                                      "Error getting geometry from interface");
        PostDebugMessage("Geometry loaded from current interface. GeoID: %d", geometryID);
        // The model receives the geometry only after a successful read. When a reload fails, it
        // still has the one it held before.
        model->SetGeometry(geometry.Get());
        position = end;
    }

    XJDataFEMGeometry* geometry = model->GetGeometry();
    // Whole percent for each result. Four results after a geometry read get (100 - 50) / 4 = 12
    // and end at 98; with the geometry already there they get (100 - 5) / 4 = 23 and end at 97.
    // The test on count avoids a division by zero.
    const int step = count > 0 ? (100 - position) / count : 0;
    std::vector<XJDataPartTopology> topology;
    const bool nodeAverages = m_pInterface->GetComputeNodeAverages();
    if (nodeAverages && geometry)
        XJDatabaseImpl::GetPartTopology(*geometry, topology);
    // Points into topology, which must therefore not change while results are loaded. It is null
    // when averages are not wanted or the geometry has no parts, and the averaging below is then
    // left out.
    const XJDataPartTopology* parts = topology.empty() ? nullptr : topology.data();
    const int numParts = static_cast<int>(topology.size());

    // Fills the request common to every kind.
    auto makeSpec = [&](XJFEMResultSpec& spec, int resultID, int sectionID)
    {
        // Every result request carries the geometry settled above, so this lambda must not be used
        // before model->GetGeometry() has been read.
        spec.SetGeometry(geometry);
        spec.m_iResultID = resultID;
        spec.m_iResultSectionID = sectionID;
        spec.m_iStateID = stateID;
        spec.m_iFEMModelID = modelID;
    };

    // Scalar and vector results, one loop for both kinds.
    auto loadResults = [&](const XJResultIDArray* keys, const XJDataResultInfoINPArray& infos,
                           const XJDatabaseImpl::ResultKind& kind, auto* typeTag) -> bool
    {
        using Result = std::remove_pointer_t<decltype(typeTag)>;
        // A null list means that nothing of this kind was requested. Negative result IDs are
        // passed over in silence, while an ID missing from the metadata ends the load.
        for (int i = 0; keys && i < keys->GetNumItems(); ++i)
        {
            const XJResultID key = keys->Get(i);
            if (key.resultID < 0)
                continue;
            const XJDataResultInfo* info = infos.FindByID(key.resultID);
            if (!info)
                return SetError(location, kind.missingCode,
                                "Could not find %s result with ID: %d in state ID: %d", kind.name,
                                key.resultID, stateID);
            // Comes before the test on the model, so a wrong section is an error even for a model
            // that does not have the result.
            if (!CheckResultSection(location, kind.missingCode, key.secondID, *info))
                return false;
            // A result listed for other models is left out without an error, so one request can
            // serve models with different results. With reload set, a result already held is read
            // again and replaced.
            if (!XJDatabaseImpl::ModelListed(info->m_aiModelIDs, modelID) ||
                (!reload && XJDatabaseImpl::ModelHolds(*model, key, typeTag)))
                continue;
            XJRef<Result> result(new (std::nothrow) Result);
            if (!result.Get())
                return SetError(location, kErrAllocationFailed);
            XJFEMResultSpec spec;
            makeSpec(spec, key.resultID, key.secondID);
            const XJIntRange saved = XJProgress::PushRange(progress, position, position + step);
            const bool ok = XJDatabaseImpl::ReadResult(*m_pInterface, spec, result.Get(), progress);
            XJProgress::PopRange(progress, saved);
            if (!ok)
                return SetErrorFromObject(location, *m_pInterface, "Error getting %s result",
                                          kind.name);
            PostDebugMessage("%s loaded from current interface. ID: %d, %d", kind.upperName,
                             key.resultID, key.secondID);
            // Averages need the nodes and elements of the parts, which are at hand only if
            // GetPartTopology found some.
            if (nodeAverages && parts)
                result.Get()->ComputeNodeAverage(parts, numParts);
            // The key has to be set before ReplaceInModel, which uses it to find the older result
            // to remove.
            result.Get()->SetResultID(key);
            result.Get()->ComputeRanges();
            if (!XJDatabaseImpl::ReplaceInModel(*model, result.Get()))
                return SetError(location, kErrAllocationFailed);
            position += step;
        }
        return true;
    };
    // The braces fill missingCode, name and upperName in that order. The null pointer carries
    // nothing but its type, which tells the lambda which result class to create and which
    // overloads to call.
    if (!loadResults(scalars, m_pMetaData->m_apScalarInfo,
                     {kErrNoScalarResult, "scalar", "Scalar result"},
                     static_cast<XJDataScalarResult*>(nullptr)))
        return 0;
    if (!loadResults(vectors, m_pMetaData->m_apVectorInfo,
                     {kErrNoVectorResult, "vector", "Vector result"},
                     static_cast<XJDataVectorResult*>(nullptr)))
        return 0;

    // Displacements: a missing info is kept as an error and the next ID tried.
    for (int i = 0; displacements && i < displacements->GetNumItems(); ++i)
    {
        const int id = (*displacements)[i];
        if (id < 0)
            continue;
        const XJDataResultInfo* info = m_pMetaData->m_apDisplacementInfo.FindByID(id);
        if (!info)
        {
            // The return value is not used here, so LoadModel can still return 1 with this error
            // recorded.
            SetError(location, kErrNoDisplacementResult,
                     "Could not find displacement result with ID: %d in state ID: %d", id, stateID);
            continue;
        }
        if (!XJDatabaseImpl::ModelListed(info->m_aiModelIDs, modelID) ||
            (!reload && model->GetDisplacementsByID(id)))
            continue;
        XJRef<XJDataDisplacements> result(new (std::nothrow) XJDataDisplacements);
        if (!result.Get())
            return SetError(location, kErrAllocationFailed);
        result.Get()->SetID(id);
        XJFEMResultSpec spec;
        makeSpec(spec, id, -1);
        const XJIntRange saved = XJProgress::PushRange(progress, position, position + step);
        const bool ok = m_pInterface->GetDisplacement(spec, result.Get(), progress);
        XJProgress::PopRange(progress, saved);
        if (!ok)
            return SetErrorFromObject(location, *m_pInterface, "Error getting displacement result");
        PostDebugMessage("Displacements loaded from current interface. ID: %d", id);
        // Tested before the model is touched, so a refused result leaves the displacements already
        // held under this ID in place.
        if (XJDatabaseImpl::HasUndefinedPosition(*result.Get()))
            return SetError(location, kErrInconsistentData,
                            "Undefined displacement results are not allowed.");
        // Set once more after the read, so the result is stored under the requested ID whatever
        // the interface did with the object.
        result.Get()->SetID(id);
        model->RemoveDisplacementsByID(id);
        if (model->AddDisplacements(result.Get()) < 0)
            return SetError(location, kErrAllocationFailed);
        const float factor = GetDisplacementScaleFactor(id);
        // For an ID without a factor the answer is FLT_MAX, which fails this test, and the
        // displacements stay as read. A factor of 10 set earlier is applied here, which brings
        // states loaded later in line with those scaled when it was set.
        if (factor <= XJDatabaseImpl::kUndefinedLimit)
            model->ScaleDisplacements(id, XJResultID(), factor);
        position += step;
    }

    // Transformations: a missing info is kept as an error and the next ID tried.
    for (int i = 0; transformations && i < transformations->GetNumItems(); ++i)
    {
        const int id = (*transformations)[i];
        if (id < 0)
            continue;
        const XJDataTransformationInfo* info = m_pMetaData->m_apTransformationInfo.FindByID(id);
        if (!info)
        {
            SetError(location, kErrNoData,
                     "Could not find transformation result with ID: %d in state ID: %d", id,
                     stateID);
            continue;
        }
        // As with the other kinds, the model list is asked first, and transformations meant for
        // other models are skipped without an error.
        if (!XJDatabaseImpl::ModelListed(info->m_aiModelIDs, modelID) ||
            (!reload && model->GetTransformationsByID(id)))
            continue;
        XJRef<XJDataTransformations> result(new (std::nothrow) XJDataTransformations);
        if (!result.Get())
            return SetError(location, kErrAllocationFailed);
        result.Get()->SetID(id);
        XJFEMResultSpec spec;
        makeSpec(spec, id, -1);
        const XJIntRange saved = XJProgress::PushRange(progress, position, position + step);
        const bool ok = m_pInterface->GetTransformations(spec, result.Get(), progress);
        XJProgress::PopRange(progress, saved);
        if (!ok)
            return SetErrorFromObject(location, *m_pInterface,
                                      "Error reading transformations from state with ID: %d.",
                                      stateID);
        PostDebugMessage("Transformation Result loaded from current interface. ID: %d", id);
        result.Get()->SetID(id);
        // Removed by ID before the new one is added, so a reload does not leave two under the same
        // ID.
        model->RemoveTransformationsByID(id);
        if (model->AddTransformations(result.Get()) < 0)
            return SetError(location, kErrAllocationFailed);
        position += step;
    }

    // Visibility results have no metadata info.
    for (int i = 0; visibilities && i < visibilities->GetNumItems(); ++i)
    {
        const int id = (*visibilities)[i];
        // With no info to ask, neither an unknown ID nor one meant for another model is caught
        // here. The interface decides, and if its read fails, the whole load fails.
        if (id < 0 || (!reload && model->GetVisibilityResultByID(id)))
            continue;
        XJRef<XJDataVisibilityResult> result(new (std::nothrow) XJDataVisibilityResult);
        if (!result.Get())
            return SetError(location, kErrAllocationFailed);
        result.Get()->SetID(id);
        XJFEMResultSpec spec;
        makeSpec(spec, id, -1);
        const XJIntRange saved = XJProgress::PushRange(progress, position, position + step);
        position += step;
        const bool ok = m_pInterface->GetVisibility(spec, result.Get(), progress);
        XJProgress::PopRange(progress, saved);
        if (!ok)
            return SetErrorFromObject(location, *m_pInterface,
                                      "Error reading visibility result from state with ID: %d.",
                                      stateID);
        PostDebugMessage("Visibility Result loaded from current interface. ID: %d.", id);
        result.Get()->SetID(id);
        model->RemoveVisibilityResultByID(id);
        if (model->AddVisibilityResult(result.Get()) < 0)
            return SetError(location, kErrAllocationFailed);
    }

    // Element results.
    for (int i = 0; elementResults && i < elementResults->GetNumItems(); ++i)
    {
        const XJResultID key = elementResults->Get(i);
        if (key.resultID < 0)
            continue;
        const XJDataResultInfo* info = m_pMetaData->m_apElementResultInfo.FindByID(key.resultID);
        // An unknown ID ends the load here, as for scalars and vectors; displacements and
        // transformations go on with the next ID instead.
        if (!info)
            return SetError(location, kErrNoElementResult,
                            "Could not find element result with ID: %d in state ID: %d",
                            key.resultID, stateID);
        if (!CheckResultSection(location, kErrNoElementResult, key.secondID, *info))
            return 0;
        if (!XJDatabaseImpl::ModelListed(info->m_aiModelIDs, modelID) ||
            (!reload && model->GetElementResultByID(key)))
            continue;
        XJRef<XJDataElementResult> result(new (std::nothrow) XJDataElementResult);
        if (!result.Get())
            return SetError(location, kErrAllocationFailed);
        XJFEMResultSpec spec;
        makeSpec(spec, key.resultID, key.secondID);
        const XJIntRange saved = XJProgress::PushRange(progress, position, position + step);
        const bool ok = m_pInterface->GetElementResult(spec, result.Get(), progress);
        XJProgress::PopRange(progress, saved);
        if (!ok)
            return SetErrorFromObject(location, *m_pInterface, "Error getting element result");
        PostDebugMessage("Element result loaded from current interface. ID: %d, %d", key.resultID,
                         key.secondID);
        // The full key of result and section is set, because the test for a held result above
        // looks it up by both. Two sections of one result can so be held side by side.
        result.Get()->SetResultID(key);
        model->RemoveElementResultByID(key);
        if (model->AddElementResult(result.Get()) < 0)
            return SetError(location, kErrAllocationFailed);
        position += step;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Sets

bool XJDatabase::AddSets(const XJIntArray& setIDs)
{
    if (!m_pInterface)
        return true;
    const XJString location = XJ_ERROR_LOCATION("XJDatabase::AddSets()");
    const int n = setIDs.GetNumItems();
    for (int i = 0; i < n; ++i)
    {
        const int id = setIDs[i];
        // Sets already loaded are skipped, so asking twice for the same ID reads it once. There is
        // no reload flag for sets.
        if (id < 0 || m_pSetManager->GetSetByID(id))
            continue;
        XJDataSetInfo* info = m_pMetaData->m_apSetInfo.FindByID(id);
        if (!info)
            return SetError(location, kErrInconsistentData, "Illegal set ID specified");

        XJDataFEMGeometryPArray geometries;
        // The interface is handed the geometries of all states loaded at this moment, each one
        // once, so what has been loaded before the call decides what it gets.
        GetLoadedGeometries(geometries, nullptr, nullptr);
        XJDataSet* set = new (std::nothrow) XJDataSet;
        if (!set)
            return SetError(location, kErrAllocationFailed);
        set->SetID(id);
        XJFEMSetSpec spec;
        spec.m_iSetID = id;
        spec.SetGeometries(geometries);
        if (!m_pInterface->GetSets(spec, set, nullptr))
        {
            // The set is a plain pointer until the set manager takes it, so each failing path from
            // here on has to delete it.
            delete set;
            return SetErrorFromObject(location, *m_pInterface, "Error reading set. ID: %d.", id);
        }
        // INT_MAX marks a count that was not known when the metadata was read. It is replaced by
        // the real number now; a count already known is left alone.
        if (info->m_iNumItems == INT_MAX)
            info->m_iNumItems = set->GetNumItems();
        PostDebugMessage("Set loaded from current interface. ID: %d", id);
        if (m_pSetManager->AddSet(set) < 0)
        {
            delete set;
            return SetError(location, kErrAllocationFailed);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Freeing

void XJDatabaseShownResults(const XJDatabase& database, XJResultIDArray& scalars,
                            XJResultIDArray& vectors)
{
    // Each link may be missing: manager, instance or client. Both lists then stay as they came in,
    // and FreeUnusedData, which passes empty ones, treats no result as shown.
    const XJDataManager* manager = database.GetDataManager();
    const XJCorvexAPIInstance* instance = manager ? manager->GetAPIInstance() : nullptr;
    const XJDataClient* client = instance ? instance->GetDataClient() : nullptr;
    if (client)
        client->GetShownResults(database.GetID(), scalars, vectors);
}

bool XJDatabase::FreeUnusedData()
{
    if (!m_pInterface)
        return true;
    // The data manager can switch off either kind of freeing. A database without a manager frees
    // both.
    const bool freeStates = m_pDataManager ? m_pDataManager->GetFreeUnusedStates() : true;
    const bool freeResults = m_pDataManager ? m_pDataManager->GetFreeUnusedResults() : true;

    // The results the frame sets of this database show stay.
    XJResultIDArray usedScalars;
    XJResultIDArray usedVectors;
    XJDatabaseShownResults(*this, usedScalars, usedVectors);

    // From the back, so that removing a state does not shift those still to be visited.
    for (int i = m_apStates.GetNumItems() - 1; i >= 0; --i)
    {
        XJDataState* state = m_apStates[i];
        if (!state)
            continue;
        // A count of 1 means that the list of this database holds the only reference. A state also
        // held elsewhere, for example by a frame, has at least 2; it stays and at most loses
        // results that are not shown.
        if (freeStates && XJRefCountClass::GetRefCount(state) == 1)
        {
            // Posted before the removal, because the state and its ID are gone afterwards.
            PostDebugMessage("State %d, ID: %d  deleted", i, state->GetID());
            m_apStates.RemoveAt(i, 1, true);
        }
        else if (freeResults)
        {
            const int freed = state->FreeUnusedResults(usedScalars, usedVectors);
            if (freed > 0)
                PostDebugMessage("State %d, ID %d:  %d results deleted", i, state->GetID(), freed);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Vector results from displacements

bool XJDatabase::CreateVectorResult(int displacementID, bool keepDisplacement, bool recompute)
{
    // Works in two halves: first each loaded model makes the vector result from its displacements,
    // then the metadata gets a matching vector info. When a model fails, the call ends before the
    // metadata is changed.
    const int numStates = m_apStates.GetNumItems();
    for (int i = 0; i < numStates; ++i)
    {
        XJDataState* state = m_apStates[i];
        const int numModels = state ? state->GetNumFEMModels() : 0;
        for (int j = 0; j < numModels; ++j)
        {
            XJDataFEMModel* model = state->GetFEMModel(j);
            if (model && !model->CreateVectorResult(displacementID, keepDisplacement, recompute))
                return SetError(XJ_ERROR_LOCATION("XJDatabase::CreateVectorResult()"),
                                kErrAllocationFailed);
        }
    }
    const XJDataResultInfo* info = m_pMetaData->m_apDisplacementInfo.FindByID(displacementID);
    if (info)
    {
        // The copy keeps the ID of the displacement, so the vector result is listed under the same
        // number. It is deleted here if the list does not take it.
        XJDataResultInfo* copy = new (std::nothrow) XJDataResultInfo(*info);
        if (!copy)
            return SetError(XJ_ERROR_LOCATION("XJDatabase::CreateVectorResult()"),
                            kErrAllocationFailed);
        copy->m_resultType = 1;
        if (m_pMetaData->m_apVectorInfo.Add(copy) < 0)
        {
            delete copy;
            return SetError(XJ_ERROR_LOCATION("XJDatabase::CreateVectorResult()"),
                            kErrAllocationFailed);
        }
        // Has to come last: info points at an entry of this list, and the copy above is made from
        // it.
        if (!keepDisplacement)
            m_pMetaData->m_apDisplacementInfo.RemoveByID(displacementID);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Queries over the loaded states

void XJDatabase::GetLoadedGeometries(XJDataFEMGeometryPArray& out, const XJIntArray* stateIDs,
                                     const XJIntArray* modelIDs) const
{
    // Here a null list and an empty one both mean no restriction. GetLoadedModels differs: there
    // an empty list selects nothing.
    const bool allStates = !stateIDs || stateIDs->GetNumItems() == 0;
    const bool allModels = !modelIDs || modelIDs->GetNumItems() == 0;
    const int numStates = m_apStates.GetNumItems();
    for (int i = 0; i < numStates; ++i)
    {
        const XJDataState* state = m_apStates[i];
        if (!state || (!allStates && stateIDs->Find(state->GetID()) < 0))
            continue;
        const int numModels = state->GetNumFEMModels();
        for (int j = 0; j < numModels; ++j)
        {
            const XJDataFEMModel* model = state->GetFEMModel(j);
            if (!model || (!allModels && modelIDs->Find(model->GetID()) < 0))
                continue;
            XJDataFEMGeometry* geometry = const_cast<XJDataFEMModel*>(model)->GetGeometry();
            if (!geometry)
                continue;
            // Compared by pointer, because states share geometry objects: three states on one mesh
            // add a single entry. Two different objects with the same ID are both kept, which
            // HasUniqueGeometryIDs relies on. What the caller already had in out stays and counts
            // as present.
            bool present = false;
            for (int k = 0; k < out.GetNumItems() && !present; ++k)
                present = out[k] == geometry;
            if (!present)
                out.Add(geometry);
        }
    }
}

XJDataFEMGeometry* XJDatabase::FindLoadedGeometry(int geometryID) const
{
    XJDataFEMGeometryPArray geometries;
    // The list is gathered anew on each call, which means a pass over all loaded models; in a loop
    // over many IDs it is cheaper to gather it once.
    GetLoadedGeometries(geometries, nullptr, nullptr);
    return geometries.FindByID(geometryID);
}

bool XJDatabase::GetLoadedModels(int geometryID, XJDataFEMModelPArray& out,
                                 const XJIntArray* stateIDs, const XJIntArray* modelIDs) const
{
    // Turns false when out cannot take a model. The search goes on regardless, so false means that
    // the list may lack some models, not that it is empty.
    bool complete = true;
    auto addModel = [&](XJDataFEMModel* model)
    {
        if (!model)
            return;
        // A negative geometry ID accepts each model, even one without a geometry. Otherwise a
        // model without one is left out.
        if (geometryID >= 0)
        {
            const XJDataFEMGeometry* geometry = model->GetGeometry();
            if (!geometry || geometry->GetID() != geometryID)
                return;
        }
        // Keeps a model from being listed twice when stateIDs or modelIDs names the same ID more
        // than once, or when the caller passes a list that already holds it.
        for (int k = 0; k < out.GetNumItems(); ++k)
        {
            if (out[k] == model)
                return;
        }
        if (out.Add(model) < 0)
            complete = false;
    };
    auto addState = [&](XJDataState* state)
    {
        if (!state)
            return;
        // Only a null list stands for all models; an empty one adds nothing. The same goes for
        // stateIDs below.
        if (!modelIDs)
        {
            for (int j = 0; j < state->GetNumFEMModels(); ++j)
                addModel(state->GetFEMModel(j));
            return;
        }
        for (int j = 0; j < modelIDs->GetNumItems(); ++j)
            addModel(state->GetFEMModelByID((*modelIDs)[j]));
    };
    if (!stateIDs)
    {
        for (int i = 0; i < m_apStates.GetNumItems(); ++i)
            addState(m_apStates[i]);
        return complete;
    }
    for (int i = 0; i < stateIDs->GetNumItems(); ++i)
        addState(m_apStates.FindByID((*stateIDs)[i]));
    return complete;
}

XJDataFEMModel* XJDatabase::GetModel(int stateID, int modelID)
{
    // Looks at loaded states only and reads nothing from the interface. A null answer does not
    // tell whether the state or the model is missing.
    XJDataState* state = m_apStates.FindByID(stateID);
    return state ? state->GetFEMModelByID(modelID) : nullptr;
}

const XJDataFEMModel* XJDatabase::GetModel(int stateID, int modelID) const
{
    const XJDataState* state = m_apStates.FindByID(stateID);
    return state ? state->GetFEMModelByID(modelID) : nullptr;
}

int XJDatabase::GetFirstFreeGeometryID() const
{
    XJDataFEMGeometryPArray geometries;
    GetLoadedGeometries(geometries, nullptr, nullptr);
    const int n = geometries.GetNumItems();
    // With n geometries at most n of the numbers 0 to n - 1 can be taken; if all are, n itself is
    // free. IDs 0, 1, 3 give 2, IDs 0, 1, 2 give 3, and with nothing loaded the answer is 0.
    for (int candidate = 0; candidate < n; ++candidate)
    {
        if (geometries.FindIndexByID(candidate) < 0)
            return candidate;
    }
    return n;
}

bool XJDatabase::HasUniqueGeometryIDs() const
{
    XJDataFEMGeometryPArray geometries;
    GetLoadedGeometries(geometries, nullptr, nullptr);
    const int n = geometries.GetNumItems();
    // GetLoadedGeometries lists a shared object once, so equal IDs found here belong to two
    // different geometry objects. Each pair is compared once.
    for (int i = 0; i < n; ++i)
    {
        for (int j = i + 1; j < n; ++j)
        {
            if (geometries[i]->GetID() == geometries[j]->GetID())
                return false;
        }
    }
    return true;
}

bool XJDatabase::GetBoundingBox(XJBoundingBox& box, int displacementID, int transformationID) const
{
    // The box is reset in each case, so a false return leaves it empty rather than with old
    // limits.
    box.Reset();
    const int n = m_apStates.GetNumItems();
    if (n == 0)
        return false;
    for (int i = 0; i < n; ++i)
    {
        if (!m_apStates[i])
            continue;
        XJBoundingBox stateBox;
        stateBox.Reset();
        // States that report no box are left out. The method still returns true as long as the
        // list has an entry, so the caller has to look at the box itself to learn whether
        // something was included.
        if (m_apStates[i]->GetBoundingBox(stateBox, displacementID, transformationID))
            box.Include(stateBox);
    }
    return true;
}

int XJDatabase::GetStateWithMostParts(const XJIntArray* stateIDs, const XJIntArray* modelIDs,
                                      XJDataState** stateOut) const
{
    XJDataState* best = nullptr;
    int mostParts = 0;
    auto consider = [&](XJDataState* state)
    {
        if (!state)
            return;
        const int parts = state->GetNumParts(modelIDs);
        // The test on best lets the first state win even with 0 parts. After that only a larger
        // count replaces it: counts 3, 5, 5 pick the second state.
        if (!best || parts > mostParts)
        {
            best = state;
            mostParts = parts;
        }
    };
    if (stateIDs)
    {
        for (int i = 0; i < stateIDs->GetNumItems(); ++i)
            consider(m_apStates.FindByID((*stateIDs)[i]));
    }
    else
    {
        for (int i = 0; i < m_apStates.GetNumItems(); ++i)
            consider(m_apStates[i]);
    }
    // Null when no state was considered. The returned 0 alone does not show that, because a state
    // without parts gives 0 too.
    if (stateOut)
        *stateOut = best;
    return mostParts;
}

void XJDatabase::GetPartIdentifierOfLargestState(XJIdQuad& identifier, int partIndex,
                                                 const XJIntArray* stateIDs,
                                                 const XJIntArray* modelIDs) const
{
    XJDataState* state = nullptr;
    GetStateWithMostParts(stateIDs, modelIDs, &state);
    // The part index is looked up with the same model list that was used for counting, so both
    // refer to the same selection of parts.
    if (state)
        identifier = state->GetPartIdentity(partIndex, modelIDs);
    else
        identifier.SetUndefined();
}

bool XJDatabase::GetCommonElementVisibility(int visibilityID, const XJIntArray* stateIDs,
                                            int geometryID, int partIndex, XJUbyteArray& out) const
{
    // Combines the visibility of one part over the chosen states: an element stays at 1 only if no
    // state hides it. Flags 1, 1, 0 in one state and 1, 0, 1 in another give 1, 0, 0.
    bool sized = false;
    int numElements = 0;
    const int numStates = m_apStates.GetNumItems();
    for (int i = 0; i < numStates; ++i)
    {
        const XJDataState* state = m_apStates[i];
        if (!state || (stateIDs && stateIDs->Find(state->GetID()) < 0))
            continue;
        for (int j = 0; j < state->GetNumFEMModels(); ++j)
        {
            const XJDataFEMModel* model = state->GetFEMModel(j);
            const XJDataFEMGeometry* geometry = model ? model->GetGeometry() : nullptr;
            if (!geometry || geometry->GetID() != geometryID || partIndex < 0 ||
                partIndex >= geometry->GetNumParts())
                continue;
            const XJDataFEMPart* part = geometry->GetPart(partIndex);
            if (!part || !part->GetElements() || part->GetNumElements() == 0)
                continue;
            const XJDataVisibilityResult* visibility = model->GetVisibilityResultByID(visibilityID);
            const XJUbyteArray* bytes = visibility ? XJDataPartVisibilityResult::GetVisibility(
                                                         visibility->GetPartResult(partIndex))
                                                   : nullptr;
            // A model without this visibility result hides nothing and has no influence on the
            // answer.
            if (!bytes)
                continue;
            const int count = part->GetNumElements();
            if (!sized)
            {
                // The first match sets the length and starts with all elements visible; later
                // matches can only turn entries to 0.
                if (!out.SetSize(count, -1, true))
                    return false;
                for (int k = 0; k < count; ++k)
                    out[k] = 1;
                numElements = count;
                sized = true;
            }
            else if (count != numElements)
            {
                // Flags can be combined only element by element, so a differing element count ends
                // the call. What out holds by then is a partial answer and must not be used.
                return false;
            }
            // Elements beyond the end of a short flag array keep their value, so a missing flag
            // counts as visible.
            const int numBytes = bytes->GetNumItems() < count ? bytes->GetNumItems() : count;
            for (int k = 0; k < numBytes; ++k)
            {
                // Only the lowest bit tells whether the element is visible: 1 and 3 leave it
                // alone, 0 and 2 hide it.
                if (((*bytes)[k] & 1) == 0)
                    out[k] = 0;
            }
        }
    }
    // Also true when nothing matched. In that case out is as the caller passed it, since it is
    // sized only at the first match.
    return true;
}

int XJDatabase::GetItemUserID(int itemKind, const XJPartItem& item) const
{
    // The geometry must be loaded in some state; nothing is read for this lookup. A geometry or
    // part that is not found gives -1.
    const XJDataFEMGeometry* geometry = FindLoadedGeometry(item.geometryID);
    const XJDataFEMPart* part = geometry ? geometry->FindPart(item.partID) : nullptr;
    if (!part)
        return -1;
    const XJIntArray* ids = nullptr;
    // Kind 1 takes the ID from the nodes of the part, kinds 4 to 7 from its elements. For other
    // kinds ids stays null and the answer is -1.
    if (itemKind == 1)
        ids = part->GetNodes() ? part->GetNodes()->GetIDArray() : nullptr;
    else if (itemKind >= 4 && itemKind <= 7)
        ids = part->GetElements() ? part->GetElements()->GetElementIDArray() : nullptr;
    // A part may come without an ID array, and the index may lie outside it; both give -1. With
    // IDs 101, 102, 105, index 2 gives 105 and index 3 gives -1.
    if (!ids || item.itemIndex < 0 || item.itemIndex >= ids->GetNumItems())
        return -1;
    return (*ids)[item.itemIndex];
}
