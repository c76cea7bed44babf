/*
 * Writes the states, geometry, results, transformations and sets of a database to one XJF file,
 * and can also write a synthetic 3D test grid. RunExportWith brackets a database export: it opens
 * the file, runs the body, and then closes the file or discards it. Within the body, ExportData
 * writes the bulk blocks straight away, while the step blocks that refer to them by ID collect in
 * memory until WriteMetaBlocks writes them last. Geometry goes first, because it gives each part
 * the item ID that results, transformations and sets look up afterwards. Step numbers are
 * nextStepNumber plus the state's position in the exported order, so blocks of different kinds
 * meet on the same step.
 */
#include "XJOXJFExport.h"

#include "XJOAllocation.h"
#include "XJOBeamExpansion.h"
#include "XJOClock.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataInterface.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataQuery.h"
#include "XJODataSets.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOIFS.h"
#include "XJOInfoHandler.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFFaceSetBlock.h"
#include "XJOXJFInterface.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFSetBlocks.h"
#include "XJOXJFStateInfoBlock.h"
#include "XJOXJFStepBlocks.h"
#include "XJOXJFPositionResultBlocks.h"
#include "XJODataElementResults.h"
#include "XJOPart.h"
#include "XJOPartElementResult.h"
#include "XJOXJFTextureBlock.h"
#include "XJOXJFTransformationBlocks.h"
#include "XJOXJFVisibilityBlocks.h"
#include "XJOGeometryMath.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <new>
#include <unistd.h>

namespace XJOXJFExportImpl
{
// The step block of a cache that the key matches, else, when asked, one
// made with the given block ID, set up by init and appended; null when
// there is none and none could be made.
template <class Block, class Matches, class Init>
Block* FindOrMakeStepBlock(std::vector<std::unique_ptr<Block>>& cache, XJFParser* parser,
                           bool create, int blockID, Matches matches, Init init)
{
    // A hit is returned as it stands: blockID and init are not applied to it, so a block keeps the
    // ID it was first made with.
    for (auto& block : cache)
        if (matches(*block))
            return block.get();
    if (!create)
        return nullptr;
    // nothrow turns a refused allocation into null, which the callers report as an allocation
    // error. The push_back further down can still throw std::bad_alloc; the unique_ptr then frees
    // the block.
    std::unique_ptr<Block> block(new (std::nothrow) Block(parser, blockID));
    if (!block)
        return nullptr;
    init(*block);
    cache.push_back(std::move(block));
    // The pointer stays good while the cache grows, since the vector moves the unique_ptrs and not
    // the blocks. It ends when Reset clears the cache.
    return cache.back().get();
}

// An empty filter lets everything through; otherwise the ID has to be listed. With {3, 7}, 7
// passes and 5 does not, while with an empty list both do.
bool Passes(const XJIntArray& filter, int id)
{
    return filter.GetNumItems() == 0 || filter.Find(id) >= 0;
}

// Null covers both a database without metadata and a state the metadata does not know, so callers
// test one pointer and otherwise keep the defaults of the record they fill.
const XJDataStateInfo* FindStateInfo(const XJDatabaseMetaData* meta, int stateID)
{
    return meta ? meta->m_apStateInfo.FindByID(stateID) : nullptr;
}
} // namespace XJOXJFExportImpl

// The defaults give a binary, uncompressed file with geometry, results, transformations and sets,
// taken from what is already loaded. The ID lists are not named here and start empty, which the
// filters read as no restriction.
XJFExportSettings::XJFExportSettings()
    : fileName("Corvex.xjf"), binary(true), compress(false), exportTextures(true),
      startAnimation(false), exportGeometry(true), exportResults(true), exportTransformations(true),
      exportSets(true), visiblePartsOnly(false), firstOrderNodesOnly(false), exportAllSets(false),
      exportElementExpansions(false), exportElementProperties(false), loadOnDemand(false),
      localPositions(false), localResults(false)
{
}

XJFExport::XJFExport()
    : XJObject("XJFExport"), nextPropertiesBlockID(1), nextItemID(1), nextResultBlockID(1),
      nextStepNumber(1), nextInternalStringID(100000), nextCrossSectionsID(1), nextDirectionsID(1),
      nextElementPropertiesID(1), nextTextureID(1), parser(nullptr, XJString())
{
    // Besides restarting the counters, this sets displacementScale to 1. The initializer list
    // leaves it out, and the per-part WriteDisplacementResults reads it.
    Reset();
}

XJFExport::~XJFExport()
{
    // An export still open did not complete: it leaves what stood there.
    parser.DiscardOutputFile();
    Reset();
}

// Returns the exporter to the start of a fresh file. Cached step blocks and counters have to go
// together: a step block kept across a restart would name result blocks by IDs that are then given
// out again. settings and appInfo are kept.
void XJFExport::Reset()
{
    parser.Reset();
    geometryBlock.reset();
    stateInfoBlock.reset();
    scalarBlocks.clear();
    vectorBlocks.clear();
    displacementBlocks.clear();
    transformationBlocks.clear();
    visibilityBlocks.clear();
    positionResultBlocks.clear();
    nextPropertiesBlockID = 1;
    nextItemID = 1;
    nextResultBlockID = 1;
    nextStepNumber = 1;
    nextCrossSectionsID = 1;
    nextDirectionsID = 1;
    nextElementPropertiesID = 1;
    nextTextureID = 1;
    nextInternalStringID = 100000;
    displacementScale = 1.0f;
}

// With no file open this reports success, so a call without an output is no error. The error of a
// failed close stays on the parser, and the callers here attach it as the cause.
bool XJFExport::CloseOutputFile()
{
    if (parser.IsOutputOpen())
        return parser.CloseOutputFile();
    return true;
}

// Opens the output and puts the information block first. A failed open or a failed information
// block discards the output again, so the caller goes on either with a file that has its
// information block or with none.
bool XJFExport::CreateXJFFile()
{
    if (settings.fileName.IsBlank())
        return SetError(XJ_ERROR_LOCATION("XJFExport::CreateXJFFile"), kErrNoFilename);
    // Drops an output that an earlier call left open before the parser is given a new name.
    parser.DiscardOutputFile();
    // The parser writes a temporary beside the target and puts it in place
    // at its close, when the whole export went out. A name the output guard
    // refuses is refused with its own words.
    const XJString refusal = XJOutputRefusal(settings.fileName);
    if (!refusal.IsBlank())
        return SetErrorText(XJ_ERROR_LOCATION("XJFExport::CreateXJFFile"), kErrFileCreation,
                            refusal);
    parser.SetOutputFileName(settings.fileName);
    if (!parser.CreateOutputFile(settings.binary, settings.compress))
    {
        // Memory refused stays the allocation error; anything else is told
        // with the target's name.
        const bool outOfMemory = parser.GetErrorCode() == kErrAllocationFailed;
        // The error code was read into outOfMemory first, since it is gone after ClearError. The
        // parser's own error is cleared because the failure is reported below on this object.
        parser.ClearError();
        parser.DiscardOutputFile();
        if (outOfMemory)
            return SetAllocError(XJ_ERROR_LOCATION("XJFExport::CreateXJFFile"));
        // The ~ gives the C string that %s needs; an XJString object itself does not fit a
        // variable argument list.
        return SetError(XJ_ERROR_LOCATION("XJFExport::CreateXJFFile"), kErrFileCreation,
                        "Error creating XJF file: %s (mode: %s)", ~settings.fileName,
                        settings.binary ? "wb" : "w");
    }
    // A file without its information block is not a finished export.
    if (!WriteExportInfo())
    {
        parser.DiscardOutputFile();
        return false;
    }
    return true;
}

namespace XJOXJFExportImpl
{
// Version of this build as the information block states it.
const char* const kApiVersionMajor = "2";
const char* const kApiVersionMinor = "4";
const char* const kApiVersionSuffix = "";
const char* const kApiVersionBuild = "22";
} // namespace XJOXJFExportImpl

// Builds the text in pieces: an application line only when appInfo is set, then the version, then
// the date. The version piece ends without a newline and the date piece begins with one, so a line
// put between them has to bring its own.
bool XJFExport::WriteExportInfo()
{
    using namespace XJOXJFExportImpl;
    XJString text;
    if (!appInfo.IsBlank())
        text += XJString::Format(" APP_INFO: %s\n", ~appInfo);
    text += XJString::Format(" CORVEX_API_VER: %s.%s%s-%s", kApiVersionMajor, kApiVersionMinor,
                             kApiVersionSuffix, kApiVersionBuild);
    XJDateTime now;
    now.SetNow(true);
    text += XJString::Format("\n EXPORT_DATE: %d-%02d-%02d %02d:%02d:%02d", now.m_year, now.m_month,
                             now.m_day, now.m_hour, now.m_minute, now.m_second);

    // The ID is fixed. It lies below 100000, where nextInternalStringID starts, so it cannot meet
    // an ID counted up from there.
    XJFInternalStringBlock block(&parser, 40001);
    block.SetText(text);
    if (!block.WriteBlock())
        return SetError(XJ_ERROR_LOCATION("XJFExport::WriteExportInfo"), kErrXJFExport);
    return true;
}

// The meta blocks are written only after ExportData succeeded, as they list the block IDs it gave
// out. Both run inside one export, so a failure in either one costs the whole file.
bool XJFExport::ExportDatabase(XJDatabase* database, XJProgress* progress)
{
    return RunExport("XJFExport::ExportDatabase",
                     [&] { return ExportData(database, progress) && WriteMetaBlocks(); });
}

// The body is a plain function pointer with an untyped context, which must stay alive for the
// duration of the call. The export counts as done only if the body returned true, no memory was
// refused on the way and the close succeeded.
bool XJFExport::RunExportWith(const char* location, bool (*body)(void*), void* context)
{
    // Memory running out anywhere in the export ends it here as the
    // allocation error, with the temporary file gone: a container that
    // throws, or growth that could only note its refusal and would leave
    // the file short.
    const unsigned long refusedBefore = XJGetAllocationFailures();
    // Starts as false, so that a file that could not be created takes the same way out as a failed
    // body.
    bool ok = false;
    try
    {
        if (CreateXJFFile())
            ok = body(context);
    }
    catch (const std::bad_alloc&)
    {
        // Noted here so that the count checked below also covers a throw, and a single place
        // reports both kinds of refusal.
        XJNoteAllocationFailure();
        ok = false;
    }
    // A changed count fails the export even when the body returned true. Several Add calls that
    // gather block IDs for a step do not look at their result, and this check is what catches a
    // list left short by them.
    if (XJGetAllocationFailures() != refusedBefore)
    {
        ok = false;
        // An allocation error that a stage already reported is not told twice; any other state of
        // the error gets this one pushed on top.
        if (GetErrorCode() != kErrAllocationFailed)
            PushError(XJ_ERROR_LOCATION(location), kErrAllocationFailed);
    }
    if (!ok)
    {
        parser.DiscardOutputFile();
        return false;
    }
    // The close puts the file in place, once every byte went out.
    if (!CloseOutputFile())
        return SetErrorWithCause(XJ_ERROR_LOCATION(location), parser, kErrFileWrite);
    return true;
}

// Each stage has its own setting, except the state info, which is written in every case. A stage
// that fails ends the run at once, so later stages do not work with IDs that were only partly
// recorded.
bool XJFExport::ExportData(XJDatabase* database, XJProgress* progress)
{
    if (!database)
        return SetError(XJ_ERROR_LOCATION("XJFExport::ExportData()"), kErrXJFExport,
                        "Error exporting geometry to XJF file");
    // With loadOnDemand the listed states are added first, with a load request that names no
    // results. The results are asked for later, key by key, inside their stages. An empty stateIDs
    // adds nothing here.
    if (settings.loadOnDemand && settings.stateIDs.GetNumItems() > 0)
    {
        if (!database->AddStates(settings.stateIDs, XJDataStateLoadSpec(), false, progress))
            return SetErrorWithCause(XJ_ERROR_LOCATION("XJFExport::ExportData()"), *database,
                                     kErrXJFExport, "Error loading the states to export");
        // Only loaded states can be written: a listed state missing here
        // would be dropped from the file without a word.
        for (int i = 0; i < settings.stateIDs.GetNumItems(); ++i)
            if (!database->GetStateByID(settings.stateIDs[i]))
                return SetError(XJ_ERROR_LOCATION("XJFExport::ExportData()"), kErrXJFExport,
                                "State %d to export is not loaded", settings.stateIDs[i]);
    }

    if (settings.exportGeometry)
    {
        // The range object lives to the end of this block and gives geometry the span from 10 to
        // 50 of the whole; results get 50 to 80 in the same way. WriteGeometry and WriteResults
        // therefore report their own progress from the start to the end of their work.
        XJOXJFExportImpl::ProgressRange range(progress, 10, 50);
        XJProgress::Message(progress, "Exporting Geometries...");
        if (!WriteGeometry(database, progress))
            return PushError(XJ_ERROR_LOCATION("XJFExport::ExportData()"), kErrXJFExport,
                             "Error exporting geometry to XJF file");
    }
    if (settings.exportResults)
    {
        XJOXJFExportImpl::ProgressRange range(progress, 50, 80);
        XJProgress::Message(progress, "Exporting Results...");
        if (!WriteResults(database, progress))
            return PushError(XJ_ERROR_LOCATION("XJFExport::ExportData()"), kErrXJFExport,
                             "Error exporting results to XJF file");
    }
    XJProgress::SetPercent(progress, 80);
    if (settings.exportTransformations)
    {
        XJProgress::Message(progress, "Exporting Transformations...");
        if (!WriteTransformations(database))
            return PushError(XJ_ERROR_LOCATION("XJFExport::ExportData()"), kErrXJFExport,
                             "Error exporting transformations to XJF file");
    }
    XJProgress::SetPercent(progress, 85);
    if (settings.exportSets)
    {
        // The sets listed in the metadata are requested before WriteSets runs, because without
        // exportAllSets it walks just the sets the manager holds.
        if (settings.loadOnDemand && database->GetMetaData())
        {
            XJIntArray setIDs;
            database->GetMetaData()->GetSetIDs(&setIDs);
            database->AddSets(setIDs);
        }
        XJProgress::Message(progress, "Exporting Sets...");
        XJProgress::SetPercent(progress, 90);
        if (!WriteSets(database, progress))
            return PushError(XJ_ERROR_LOCATION("XJFExport::ExportData()"), kErrXJFExport,
                             "Error exporting sets to XJF file");
    }
    if (!WriteStateInfo(database))
        return PushError(XJ_ERROR_LOCATION("XJFExport::ExportData()"), kErrXJFExport,
                         "Error exporting state info XJF file");
    XJProgress::SetPercent(progress, 100);
    return true;
}

// Writes what the stages gathered: which result, geometry and transformation blocks belong to
// which step. It has to come after ExportData, since a step block is complete only when its last
// state was added, and a block goes out in one piece. The first failed write ends the work.
bool XJFExport::WriteMetaBlocks()
{
    // Attaches the error of the block as the cause, as the block and not this exporter knows what
    // went wrong in the write.
    auto writeOne = [this](XJFBlock* block)
    {
        if (block->WriteBlock())
            return true;
        SetErrorWithCause(XJ_ERROR_LOCATION("XJFExport::WriteMetaBlocks"), *block, kErrFileWrite);
        return false;
    };
    // A view whose frames have no model makes both blocks and fills
    // neither; an empty one cannot be written and says nothing.
    if (geometryBlock && geometryBlock->GetNumSteps() > 0 && !writeOne(geometryBlock.get()))
        return false;
    if (stateInfoBlock && stateInfoBlock->GetNumItems() > 0 && !writeOne(stateInfoBlock.get()))
        return false;
    for (auto& block : scalarBlocks)
        if (block->GetNumSteps() > 0 && !writeOne(block.get()))
            return false;
    for (auto& block : vectorBlocks)
        if (block->GetNumSteps() > 0 && !writeOne(block.get()))
            return false;
    for (auto& block : displacementBlocks)
        if (block->GetNumSteps() > 0 && !writeOne(block.get()))
            return false;
    for (auto& block : visibilityBlocks)
        if (block->GetNumItems() > 0 && !writeOne(block.get()))
            return false;
    for (auto& block : transformationBlocks)
        if (block->GetNumSteps() > 0 && !writeOne(block.get()))
            return false;
    for (auto& block : positionResultBlocks)
        if (block->GetNumSteps() > 0 && !writeOne(block.get()))
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// State selection

bool XJFExport::IsStateExported(const XJDataState* state) const
{
    // Null counts as not exported. A listed state that is not loaded thus drops out of the walks
    // in GetNumExportStates and GetExportState.
    if (!state)
        return false;
    if (!XJOXJFExportImpl::Passes(settings.stateIDs, state->GetID()))
        return false;
    // With a model filter, one matching model is enough to take the state. A filter of {2} takes a
    // state with models 1 and 2, and rejects one with model 1 alone or with no models. The stages
    // then filter again, model by model.
    if (settings.femModelIDs.GetNumItems() > 0)
    {
        for (int m = 0; m < state->GetNumFEMModels(); ++m)
        {
            const XJDataFEMModel* model = state->GetFEMModel(m);
            if (model && settings.femModelIDs.Find(model->GetID()) >= 0)
                return true;
        }
        return false;
    }
    return true;
}

namespace XJOXJFExportImpl
{
// The candidates in export order: the listed states in list order, or all.
XJDataState* GetCandidate(XJDatabase* database, const XJIntArray& stateIDs, int i)
{
    // Listed states keep the order of the list, so {5, 2} exports state 5 before state 2, and an
    // ID listed twice is met twice. The result can be null, which IsStateExported sorts out.
    if (stateIDs.GetNumItems() > 0)
        return database->GetStateByID(stateIDs[i]);
    return database->GetState(i);
}

int GetNumCandidates(XJDatabase* database, const XJIntArray& stateIDs)
{
    return stateIDs.GetNumItems() > 0 ? stateIDs.GetNumItems() : database->GetNumStates();
}
} // namespace XJOXJFExportImpl

// Counts with the same walk that GetExportState uses, so a k from 0 up to this count minus 1 names
// a state there. The loops of the stages lean on that and use the returned state without a null
// test.
int XJFExport::GetNumExportStates(XJDatabase* database) const
{
    if (!database)
        return 0;
    int count = 0;
    for (int i = 0; i < XJOXJFExportImpl::GetNumCandidates(database, settings.stateIDs); ++i)
        if (IsStateExported(XJOXJFExportImpl::GetCandidate(database, settings.stateIDs, i)))
            ++count;
    return count;
}

// The position k also fixes the step number in geometry, results, transformations and state info.
// The state and model filters must therefore stay the same between these stages, or one number
// would stand for different states. Each call walks the candidates from the start.
XJDataState* XJFExport::GetExportState(XJDatabase* database, int k) const
{
    if (!database || k < 0)
        return nullptr;
    for (int i = 0; i < XJOXJFExportImpl::GetNumCandidates(database, settings.stateIDs); ++i)
    {
        XJDataState* state = XJOXJFExportImpl::GetCandidate(database, settings.stateIDs, i);
        // k counts down only on exported states, as && skips the decrement for the others. With
        // states 1, 2, 3, where 2 is filtered out, and k = 1, state 1 takes k to 0, state 2 leaves
        // it alone and state 3 is returned. A k past the end falls through to null.
        if (IsStateExported(state) && k-- == 0)
            return state;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Geometry

int XJFExport::GetFirstItemIDOfGeometry(int geometryID) const
{
    // exportedGeometryIDs and firstItemIDs are parallel lists filled by WriteGeometry. Part j of a
    // geometry has the ID found here plus j, so a first ID of 4 gives its third part the ID 6. A
    // geometry that was not recorded yields -1.
    const int i = exportedGeometryIDs.Find(geometryID);
    return i >= 0 ? firstItemIDs[i] : -1;
}

int XJFExport::FindElementBlockID(int geometryID, int partID) const
{
    // WriteElements makes these records, so a part written as a face set has none and yields -1.
    // The first match wins.
    for (const XJFElementBlockRecord& record : elementBlockRecords)
        if (record.geometryID == geometryID && record.partID == partID)
            return record.elementBlockID;
    return -1;
}

// Lists, in ascending order, the indices of the elements whose type is known. If no element is
// Unknown, kept stays empty and allKept is true, so a caller has to look at allKept before reading
// kept. Types hexahedron, Unknown, hexahedron give kept = {0, 2} and allKept false. The return
// value is false only when the list could not be sized.
bool XJFExport::GetWrittenElementIndices(const XJDataFEMPart* part, XJIntArray& kept, bool* allKept)
{
    kept.SetSize(0);
    *allKept = true;
    const XJDataFEMElements* elements = part ? part->GetElements() : nullptr;
    if (!elements || !elements->HasElementType(XJET_Unknown))
        return true;
    *allKept = false;
    // Room for the whole element count is taken up front, so the Adds below fit and their results
    // need no check.
    if (!kept.SetSize(elements->GetNumElements()))
        return false;
    for (int e = 0; e < elements->GetNumElements(); ++e)
        if (elements->GetElementType(e) != XJET_Unknown)
            kept.Add(e);
    return true;
}

namespace XJOXJFExportImpl
{
// Decides whether a part goes out as an element block or as a face set. A part with neither
// elements nor a face set counts as having elements, and so still gets an element block, an empty
// one. WriteGeometry and WriteTransformations both ask here, which keeps steps and matrices naming
// the kind of block that was written.
bool HasElements(const XJDataFEMPart* part)
{
    return part->GetNumElements() > 0 || !part->GetIFS();
}
} // namespace XJOXJFExportImpl

// Works in two passes. The first writes the nodes and the elements or faces of each loaded
// geometry under running item IDs. The second goes through the exported states and records a
// geometry step wherever the list of geometries changes, naming the blocks of the first pass by
// first item ID plus part position.
bool XJFExport::WriteGeometry(XJDatabase* database, XJProgress* progress)
{
    if (!database || database->GetNumStates() == 0)
        return false;
    const XJDatabaseMetaData* meta = database->GetMetaData();

    XJDataFEMGeometryPArray geometries;
    // Empty filter lists are passed on as null, the form for no restriction, and not as lists that
    // match nothing.
    database->GetLoadedGeometries(
        geometries, settings.stateIDs.GetNumItems() ? &settings.stateIDs : nullptr,
        settings.femModelIDs.GetNumItems() ? &settings.femModelIDs : nullptr);

    // Both lists restart together, because an index found in one is used to read the other.
    exportedGeometryIDs.SetSize(0);
    firstItemIDs.SetSize(0);
    for (int g = 0; g < geometries.GetNumItems(); ++g)
    {
        const XJDataFEMGeometry* geometry = geometries[g];
        if (!geometry)
            continue;
        XJProgress::SetStep(progress, g, geometries.GetNumItems());
        // The two lists are read side by side: both grow or the export ends.
        if (!exportedGeometryIDs.Add(geometry->GetID()) || !firstItemIDs.Add(nextItemID))
            return SetError(XJ_ERROR_LOCATION("XJFExport::WriteGeometry"), kErrAllocationFailed);
        for (int p = 0; p < geometry->GetNumParts(); ++p)
        {
            const XJDataFEMPart* part = geometry->GetPart(p);
            // An empty slot still takes its item ID: the steps and the result
            // blocks name parts by first item ID plus position.
            if (!part)
            {
                ++nextItemID;
                continue;
            }
            const XJDataFEMPartInfo* partInfo =
                meta ? meta->FindPartInfo(XJPartKey(geometry->GetID(), part->GetID())) : nullptr;
            // A part's nodes and its elements or faces share the item ID as block ID:
            // WriteElements and WriteIndexedFaceSet name a node block with their own ID. The nodes
            // go out before the block that refers to them.
            if (!WriteNodes(part->GetNodes(), nextItemID))
                return SetError(XJ_ERROR_LOCATION("XJFExport::WriteGeometry"), kErrXJFExport,
                                "Error writing nodes to XJF file");
            if (XJOXJFExportImpl::HasElements(part))
            {
                if (!WriteElements(part, nextItemID, partInfo))
                    return PushError(XJ_ERROR_LOCATION("XJFExport::WriteGeometry"), kErrXJFExport,
                                     "Error writing elements to XJF file");
                // nextItemID is still the ID of this part's element block here. It moves on only
                // after the last block of the part, so the property blocks can be tied to the
                // right elements.
                if (settings.exportElementProperties && !WriteElementProperties(part, nextItemID))
                    return PushError(XJ_ERROR_LOCATION("XJFExport::WriteGeometry"), kErrXJFExport,
                                     "Error writing element properties to XJF file");
            }
            else if (!WriteIndexedFaceSet(part->GetIFS(), part->GetID(), nextItemID, partInfo))
                return SetError(XJ_ERROR_LOCATION("XJFExport::WriteGeometry"), kErrXJFExport,
                                "Error writing indexed face set to XJF file");
            ++nextItemID;
        }
    }

    // The part loop manages without metadata, but the geometry block takes its title from it, so
    // without metadata the stage fails here.
    if (!meta)
        return false;
    if (!geometryBlock)
        geometryBlock.reset(new (std::nothrow) XJFCorvexGeometryBlock(&parser, 1));
    if (!geometryBlock)
        return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteGeometry"));
    geometryBlock->SetName(meta->m_sAnalysisTitle);

    // A step applies from the state its number names: numbered by state,
    // not by change, so that the states between two changes keep the
    // geometry before the change.
    XJIntArray previous;
    // Makes the first exported state write a step even when its list is empty, which would
    // otherwise equal the still empty previous list and be skipped.
    bool first = true;
    // A step without geometry (its state loaded none) gets an ID of its
    // own: without one a reader takes the step number, which may be the ID
    // of a geometry another step shows.
    int spareGeometryID = 1;
    // Ends one above the highest exported ID: IDs 3 and 7 give 8. An ID of INT_MAX is passed over,
    // as adding 1 to it would overflow.
    for (int g = 0; g < exportedGeometryIDs.GetNumItems(); ++g)
        if (exportedGeometryIDs[g] >= spareGeometryID && exportedGeometryIDs[g] < INT_MAX)
            spareGeometryID = exportedGeometryIDs[g] + 1;
    const XJIntArray* modelFilter =
        settings.femModelIDs.GetNumItems() ? &settings.femModelIDs : nullptr;
    for (int k = 0; k < GetNumExportStates(database); ++k)
    {
        XJDataState* state = GetExportState(database, k);
        XJIntArray list;
        state->GetGeometryIDs(&list, modelFilter);
        // With the geometry lists {1}, {1}, {2} and nextStepNumber 1, steps 1 and 3 are written,
        // and the second state goes on showing step 1.
        if (!first && list == previous)
            continue;
        first = false;
        previous = list;

        std::unique_ptr<XJFGeometryStep> step(new (std::nothrow) XJFGeometryStep);
        if (!step)
            return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteGeometry"));
        step->m_iStepNumber = nextStepNumber + k;
        step->m_iState = state->GetID();
        if (const XJDataStateInfo* info = XJOXJFExportImpl::FindStateInfo(meta, state->GetID()))
        {
            step->m_fTime = info->m_fReferenceValue;
            step->m_sName = info->m_sName;
        }
        for (int m = 0; m < state->GetNumFEMModels(); ++m)
        {
            const XJDataFEMModel* model = state->GetFEMModel(m);
            if (!model || !XJOXJFExportImpl::Passes(settings.femModelIDs, model->GetID()) ||
                !model->GetGeometry())
                continue;
            const XJDataFEMGeometry* geometry = model->GetGeometry();
            // The first model with a geometry gives the step its ID, and the blocks of further
            // models join the same step. A new step is expected to hold a negative ID, which also
            // marks the step that found no geometry.
            if (step->m_iGeometryID < 0)
                step->m_iGeometryID = geometry->GetID();
            const int f = GetFirstItemIDOfGeometry(geometry->GetID());
            // Empty slots used up an item ID too, so the parts are walked by position and the
            // empty ones merely left out. With f = 5 and an empty slot 1, parts 0 and 2 give the
            // block IDs 5 and 7.
            for (int j = 0; j < geometry->GetNumParts(); ++j)
                if (geometry->GetPart(j) && XJOXJFExportImpl::HasElements(geometry->GetPart(j)))
                    step->m_elementBlockIDs.Add(f + j);
            for (int j = 0; j < geometry->GetNumParts(); ++j)
                if (geometry->GetPart(j) && !XJOXJFExportImpl::HasElements(geometry->GetPart(j)))
                    step->m_ifsBlockIDs.Add(f + j);
        }
        // The spare number moves on with each use, so two steps without geometry do not share an
        // ID.
        if (step->m_iGeometryID < 0)
            step->m_iGeometryID = spareGeometryID++;
        // The step belongs to the block only once AddStep has succeeded. Until release is called,
        // the unique_ptr frees it on the error path; the result and state records below are handed
        // over in the same way.
        if (!geometryBlock->AddStep(step.get()))
            return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteGeometry"));
        step.release();
    }
    return true;
}

// Writes one node block: whole, reduced by subset, or moved by transformation. Without nodes the
// block is still written, empty, so that an element block naming this ID has something to refer
// to.
bool XJFExport::WriteNodes(const XJNodes* nodes, int blockID, const XJIntArray* subset,
                           const float* transformation)
{
    XJFNodeBlock block(&parser, blockID);
    if (nodes && nodes->GetNumNodes() > 0)
    {
        const XJVector* xyz = nodes->GetCoordinates();
        if (subset)
        {
            int count = 0;
            // Entry i of subset speaks for node i: 0 or more keeps it, a negative value drops it,
            // and the value itself is not used here. {0, -1, 1} writes nodes 0 and 2, which end up
            // at positions 0 and 1 of the block. The same list then serves WriteIndexedFaceSet as
            // nodeMap.
            for (int i = 0; i < subset->GetNumItems(); ++i)
                if ((*subset)[i] >= 0)
                    ++count;
            if (count > 0)
            {
                if (!block.Allocate(count, nodes->HasIDs()))
                    return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteNodes"));
                for (int i = 0; i < subset->GetNumItems() && i < nodes->GetNumNodes(); ++i)
                    if ((*subset)[i] >= 0)
                        block.AddNode(xyz[i], nodes->GetID(i));
            }
        }
        else if (!transformation)
        {
            // Lent, not copied: the block only reads them while it is written.
            const XJVectorArray* positions = nodes->GetCoordinateArray();
            const XJIntArray* ids = nodes->GetIDArray();
            // const is cast away because AttachShared takes a plain pointer. The nodes have to
            // outlive the block, and the block's arrays must not be changed after this, as that
            // would change the model's own nodes.
            block.GetNodes().AttachShared(const_cast<XJVector*>(positions->GetData()),
                                          positions->GetNumItems());
            if (ids && ids->GetNumItems() > 0)
                block.GetNodeIDs().AttachShared(const_cast<int*>(ids->GetData()),
                                                ids->GetNumItems());
        }
        else if (!block.SetNodes(*nodes->GetCoordinateArray(), nodes->GetIDArray()))
            return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteNodes"));
        // The positions are changed in place, which is why the model's array is lent above only
        // when no transformation is given. With one, the block has been filled through SetNodes or
        // AddNode instead.
        if (transformation)
        {
            XJVectorArray& positions = block.GetNodes();
            for (int i = 0; i < positions.GetNumItems(); ++i)
            {
                const XJVector p = positions[i];
                const float* m = transformation;
                // The matrix is stored by columns, with the translation in m[12] to m[14]; its
                // fourth row is not used. An identity matrix with m[12] = 5 takes (1, 2, 3) to (6,
                // 2, 3).
                positions[i] = XJVector(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                                        m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                                        m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
            }
        }
    }
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION("XJFExport::WriteNodes"), block, kErrFileWrite);
    return true;
}

// Splits the part's elements into runs of one type and makes a group of each run. The types
// hexahedron, hexahedron, Unknown, hexahedron give a group of two and a group of one. The order of
// the elements is kept, and the value maps of the results and the item indices in WriteSets rest
// on that.
bool XJFExport::WriteElements(const XJDataFEMPart* part, int blockID,
                              const XJDataFEMPartInfo* partInfo)
{
    XJFElementBlock block(&parser, blockID);
    if (partInfo)
        block.SetName(partInfo->GetName());
    block.SetNodeBlockID(blockID);
    block.SetNodeMapping(XJFElementBlock::kMapNodeIndices);
    block.SetPartID(part->GetID());

    const XJDataFEMElements* elements = part->GetElements();
    const int n = elements ? elements->GetNumElements() : 0;
    const XJIntArray* ids = elements ? elements->GetElementIDArray() : nullptr;
    const XJElementExpansionManager* expansions = settings.exportElementExpansions && elements
                                                      ? elements->GetElementExpansionManager()
                                                      : nullptr;
    // A manager without expansions is treated as none, which leaves the loop a single pointer to
    // test.
    if (expansions && expansions->GetNumExpansions(false) == 0)
        expansions = nullptr;
    // Runs of one type; Unknown elements have no node list a file could
    // carry, so they end a run and are left out (GetWrittenElementIndices).
    int e = 0;
    while (e < n)
    {
        const int type = elements->GetElementType(e);
        int end = e + 1;
        while (end < n && elements->GetElementType(end) == type)
            ++end;
        if (type != XJET_Unknown && type != XJET_NULL)
        {
            const int count = end - e;
            std::unique_ptr<XJFElementGroup> group(new (std::nothrow) XJFElementGroup);
            if (!group)
                return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteElements"));
            group->m_iType = type;
            group->m_iNumElements = count;
            // One span serves the whole run, as the nodes of its elements follow one another from
            // the start of element e. A run of three hexahedra takes 3 * 8 = 24 entries.
            const int refs = count * XJElementTypeNumNodes(type);
            // Connectivity and IDs are lent to the group, not copied: the
            // block only reads them while it is written below.
            if (refs > 0)
            {
                const int start = elements->GetStartIndex(e);
                // Checked before lending, since the group gets a bare pointer and a count and
                // could not tell that a span runs past the array.
                if (start < 0 || start + refs > elements->GetConnectivity().GetNumItems())
                    return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteElements"));
                group->m_connectivity.AttachShared(
                    const_cast<int*>(elements->GetConnectivity().GetData()) + start, refs);
            }
            // IDs are lent only when the ID array reaches the end of the run; otherwise the group
            // goes out without them.
            if (ids && ids->GetNumItems() >= end)
                group->m_ids.AttachShared(const_cast<int*>(ids->GetData()) + e, count);
            // The group is handed over to the block on the next line, so a plain pointer is kept
            // for the expansion call that follows.
            XJFElementGroup* added = group.get();
            if (!block.AddGroup(group.release()))
                return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteElements"));
            // The section blocks go out first, so the group can name them.
            if (expansions && !WriteElementExpansions(expansions, added, e))
                return PushError(XJ_ERROR_LOCATION("XJFExport::WriteElements"), kErrFileWrite,
                                 "Error writing element expansions.");
        }
        e = end;
    }

    // WriteSets finds the block through this record. Growing the vector can throw std::bad_alloc,
    // which RunExportWith turns into the allocation error.
    elementBlockRecords.push_back({blockID, part->GetGeometryID(), part->GetID()});
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION("XJFExport::WriteElements"), block,
                                 kErrFileWrite);
    return true;
}

// Each user property array becomes a block of its own with a running ID, tied to the elements by
// elementBlockID. Empty arrays are skipped before an ID is taken. A part without elements is no
// error and writes nothing.
bool XJFExport::WriteElementProperties(const XJDataFEMPart* part, int elementBlockID)
{
    const XJDataFEMElements* elements = part ? part->GetElements() : nullptr;
    if (!elements)
        return true;
    XJIntArray kept;
    bool allKept = true;
    if (!GetWrittenElementIndices(part, kept, &allKept))
        return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteElementProperties"));
    for (int k = 0; k < elements->GetNumUserProperties(); ++k)
    {
        const XJIntArray* values = elements->GetUserPropertyArray(k);
        if (!values || values->GetNumItems() == 0)
            continue;
        // One value per element the element block holds.
        XJIntArray written;
        // Where Unknown elements were left out, the values are picked by kept to stay in step with
        // the written elements: values {10, 20, 30} and kept {0, 2} give {10, 30}. Indices past
        // the end of the values add nothing.
        if (allKept)
            written = *values;
        else
            for (int i = 0; i < kept.GetNumItems(); ++i)
                if (kept[i] < values->GetNumItems() && !written.Add((*values)[kept[i]]))
                    return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteElementProperties"));
        XJFElementPropertiesBlock block(&parser, nextElementPropertiesID++);
        block.SetElementBlockID(elementBlockID);
        if (!block.SetPropertyIDs(written))
            return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteElementProperties"));
        if (!block.WriteBlock())
            return SetErrorWithCause(XJ_ERROR_LOCATION("XJFExport::WriteElementProperties"), block,
                                     kErrFileWrite);
    }
    return true;
}

// Writes the polygons of a part that has no elements. A missing face set writes nothing and is no
// error. nodeMap is for a node block reduced by a subset and translates the model's node indices
// to places in that block.
bool XJFExport::WriteIndexedFaceSet(const XJPartIFS* faceSet, int partID, int blockID,
                                    const XJDataFEMPartInfo* partInfo, const XJIntArray* nodeMap)
{
    if (!faceSet || !faceSet->GetIFS())
        return true;
    const XJIFS* ifs = faceSet->GetIFS();
    XJFIndexedFaceSetBlock block(&parser, blockID);
    if (partInfo)
        block.SetName(partInfo->GetName());
    block.SetNodeBlockID(blockID);
    block.SetNodeMapping(0);
    block.SetPartID(partID);
    XJIntArray refs(ifs->GetPolygonNodeIndices());
    // With nodeMap {0, -1, 1}, a reference to node 2 becomes 1, the place where WriteNodes put
    // that node. References outside the map are left as they are.
    if (nodeMap)
        for (int i = 0; i < refs.GetNumItems(); ++i)
            if (refs[i] >= 0 && refs[i] < nodeMap->GetNumItems())
                refs[i] = (*nodeMap)[refs[i]];
    // A face set of one polygon size keeps no start list; the block needs one.
    XJIntArray starts;
    if (!starts.SetSize(ifs->GetNumPolygons()))
        return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteIndexedFaceSet"));
    for (int i = 0; i < ifs->GetNumPolygons(); ++i)
        starts.Add(ifs->GetPolygonStart(i));
    if (!block.SetPolygons(refs.GetData(), refs.GetNumItems(), starts.GetData(),
                           starts.GetNumItems()))
        return SetErrorWithCause(XJ_ERROR_LOCATION("XJFExport::WriteIndexedFaceSet"), block,
                                 kErrAllocationFailed);
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION("XJFExport::WriteIndexedFaceSet"), block,
                                 kErrFileWrite, "Error writing the IFS block");
    return true;
}

// ---------------------------------------------------------------------------
// Results

namespace XJOXJFExportImpl
{
// Value positions of a per-element or per-element-node result that follow
// the elements the element block holds; false only when out of memory.
bool BuildElementValueMap(const XJDataFEMPart* part, int mapping, XJIntArray& map, bool* useMap)
{
    *useMap = false;
    // map[i] tells which source value goes to output place i, and useMap false tells the caller to
    // write the values in their own order. Mappings other than per element and per element node do
    // not shift when elements are left out, so they get no map.
    map.SetSize(0);
    if (!part || (mapping != XJ_RM_PER_ELEMENT && mapping != XJ_RM_PER_ELEMENT_NODE))
        return true;
    XJIntArray kept;
    bool allKept = true;
    if (!XJFExport::GetWrittenElementIndices(part, kept, &allKept))
        return false;
    if (allKept)
        return true;
    *useMap = true;
    if (mapping == XJ_RM_PER_ELEMENT)
    {
        // The assignment does not report a refusal of memory, so the counts are compared to notice
        // a short copy.
        map = kept;
        return map.GetNumItems() == kept.GetNumItems();
    }
    const XJDataFEMElements* elements = part->GetElements();
    // For values per element node, a kept element brings one entry for each of its nodes, from its
    // start index on: start 8 with four nodes adds 8, 9, 10, 11. The start counts through the full
    // connectivity, so values that belong to skipped elements are jumped over.
    for (int i = 0; i < kept.GetNumItems(); ++i)
    {
        const int e = kept[i];
        const int start = elements->GetStartIndex(e);
        const int count = XJElementTypeNumNodes(elements->GetElementType(e));
        for (int r = 0; r < count; ++r)
            if (!map.Add(start + r))
                return false;
    }
    return true;
}

// Number and state ID are set in every case, time and name only when the metadata knows the state;
// otherwise the step keeps its defaults. The caller passes nextStepNumber plus the position in the
// exported order, the same numbering the geometry steps use.
void FillStep(XJFResultStep& step, const XJDatabaseMetaData* meta, const XJDataState* state,
              int stepNumber)
{
    step.m_iStepNumber = stepNumber;
    step.m_iState = state->GetID();
    if (const XJDataStateInfo* info = FindStateInfo(meta, state->GetID()))
    {
        step.m_fTime = info->m_fReferenceValue;
        step.m_sName = info->m_sName;
    }
}
} // namespace XJOXJFExportImpl

// The three writers draw their block IDs from nextResultBlockID one after the other, so scalars,
// vectors and displacements get separate ranges. No error is added here, as ExportData pushes its
// own on false.
bool XJFExport::WriteResults(XJDatabase* database, XJProgress* progress)
{
    XJProgress::SetPercent(progress, 10);
    if (!WriteScalarResults(database))
        return false;
    XJProgress::SetPercent(progress, 45);
    if (!WriteVectorResults(database))
        return false;
    XJProgress::SetPercent(progress, 85);
    if (!WriteDisplacementResults(database))
        return false;
    XJProgress::SetPercent(progress, 100);
    return true;
}

// Result ID and section ID together identify a block, so one result on two sections gives two
// blocks. Null means that nothing matched and create was false, or that memory ran out; with
// create true, only the latter is left.
XJFCorvexScalarBlock* XJFExport::FindScalarBlock(const XJResultID& key, bool create, int blockID)
{
    return XJOXJFExportImpl::FindOrMakeStepBlock(
        scalarBlocks, &parser, create, blockID,
        [&](const XJFCorvexScalarBlock& b)
        { return b.GetResultID() == key.resultID && b.GetSectionID() == key.secondID; },
        [&](XJFCorvexScalarBlock& b)
        {
            b.SetResultID(key.resultID);
            b.SetSectionID(key.secondID);
        });
}

// Follows the rule of FindScalarBlock with a cache of its own, so a scalar and a vector result may
// carry the same ID without being mixed up.
XJFCorvexVectorBlock* XJFExport::FindVectorBlock(const XJResultID& key, bool create, int blockID)
{
    return XJOXJFExportImpl::FindOrMakeStepBlock(
        vectorBlocks, &parser, create, blockID,
        [&](const XJFCorvexVectorBlock& b)
        { return b.GetResultID() == key.resultID && b.GetSectionID() == key.secondID; },
        [&](XJFCorvexVectorBlock& b)
        {
            b.SetResultID(key.resultID);
            b.SetSectionID(key.secondID);
        });
}

// Displacements are keyed by the result ID alone. The scale is set only when the block is made: a
// later call returns the block with that scale, even if the factor in the database has changed
// since.
XJFCorvexDisplacementBlock* XJFExport::FindResultBlock(XJDatabase* database, int resultID,
                                                       bool create, int blockID)
{
    return XJOXJFExportImpl::FindOrMakeStepBlock(
        displacementBlocks, &parser, create, blockID,
        [&](const XJFCorvexDisplacementBlock& b) { return b.GetResultID() == resultID; },
        [&](XJFCorvexDisplacementBlock& b)
        {
            b.SetResultID(resultID);
            // Only a binary header has room for the scale; and a scale of
            // (nearly) 0 cannot be undone, so those positions go out as
            // shown, at scale 1.
            if (database && parser.IsBinary())
            {
                const float factor = database->GetDisplacementScaleFactor(resultID);
                if (factor < 2.99e38f && std::fabs(factor) >= 1e-30f)
                    b.SetScaleFactor(factor);
            }
        });
}

// Writes one result block for one part. XJ_RM_UNSET takes the result's own mapping. If there are
// no values for the mapping, false comes back without an error, and the caller states one. With an
// index map, output i takes the value at indexMap[i]: values {10, 20, 30} and map {0, 2} write
// {10, 30}.
bool XJFExport::Write1DResults(const XJDataPartScalarResult& result, int blockID, int mapToID,
                               const XJIntArray* indexMap, int mapping, bool polygonModel)
{
    if (mapping == XJ_RM_UNSET)
        mapping = result.GetMapping();
    const XJFloatArray* values = result.GetValuesForMapping(mapping);
    if (!values)
        return false;
    if (polygonModel && (mapping == XJ_RM_PER_POLYGON || mapping == XJ_RM_PER_POLYGON_NODE))
    {
        // the polygons are the model's elements; the index map, when
        // given, picks the written polygons' values
        mapping = mapping == XJ_RM_PER_POLYGON ? XJ_RM_PER_ELEMENT : XJ_RM_PER_ELEMENT_NODE;
    }
    // Without a mapping directive a reader would take the values per node.
    const int code = XJResultMappingToXJFMapping(mapping);
    if (code < 0)
        return SetError(XJ_ERROR_LOCATION("XJFExport::Write1DResults"), kErrIllegalParameters,
                        "Result mapping %d cannot be written to an XJF file", mapping);
    XJFResultBlock block(&parser, blockID);
    block.SetDimension(1);
    block.SetMapping(code);
    block.SetMapToBlockID(mapToID);
    // An empty value array sets the index map aside, so an empty block goes out and not a row of
    // undefined values.
    if (!indexMap || values->GetNumItems() == 0)
    {
        if (!block.SetResults(*values, nullptr))
            return SetAllocError(XJ_ERROR_LOCATION("XJFExport::Write1DResults"));
    }
    else
    {
        if (!block.Allocate(indexMap->GetNumItems(), false, true))
            return SetAllocError(XJ_ERROR_LOCATION("XJFExport::Write1DResults"));
        for (int i = 0; i < indexMap->GetNumItems(); ++i)
        {
            // An index outside the values writes the undefined mark instead of being skipped. The
            // number of entries thus still equals the length of the map, and later values do not
            // slide to the wrong element.
            const int at = (*indexMap)[i];
            block.SetResult(
                i, -1, at >= 0 && at < values->GetNumItems() ? (*values)[at] : XJF_UNDEFINED_FLOAT);
        }
    }
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION("XJFExport::Write1DResults"), block,
                                 kErrFileWrite);
    return true;
}

// The vector counterpart of Write1DResults, with the same treatment of polygons and index map. The
// mapping is the result's own, as there is no parameter to choose another.
bool XJFExport::Write3DResults(const XJDataPartVectorResult& result, int blockID, int mapToID,
                               const XJIntArray* indexMap, bool polygonModel)
{
    int mapping = result.GetMapping();
    const XJVectorArray* vectors = result.GetVectors();
    if (!vectors)
        return false;
    if (polygonModel && (mapping == XJ_RM_PER_POLYGON || mapping == XJ_RM_PER_POLYGON_NODE))
    {
        // the polygons are the model's elements; the index map, when
        // given, picks the written polygons' values
        mapping = mapping == XJ_RM_PER_POLYGON ? XJ_RM_PER_ELEMENT : XJ_RM_PER_ELEMENT_NODE;
    }
    const int code = XJResultMappingToXJFMapping(mapping);
    if (code < 0)
        return SetError(XJ_ERROR_LOCATION("XJFExport::Write3DResults"), kErrIllegalParameters,
                        "Result mapping %d cannot be written to an XJF file", mapping);
    XJFResultBlock block(&parser, blockID);
    block.SetDimension(3);
    block.SetMapping(code);
    block.SetMapToBlockID(mapToID);
    if (!indexMap || vectors->GetNumItems() == 0)
    {
        if (!block.SetResults(*vectors, nullptr))
            return SetAllocError(XJ_ERROR_LOCATION("XJFExport::Write3DResults"));
    }
    else
    {
        if (!block.Allocate(indexMap->GetNumItems(), false, true))
            return SetAllocError(XJ_ERROR_LOCATION("XJFExport::Write3DResults"));
        for (int i = 0; i < indexMap->GetNumItems(); ++i)
        {
            // A missing vector gets the undefined mark in its three components, so none of them
            // reads as a real number, and the entry keeps its place.
            const int at = (*indexMap)[i];
            const XJVector undefined(XJF_UNDEFINED_FLOAT, XJF_UNDEFINED_FLOAT, XJF_UNDEFINED_FLOAT);
            block.SetResult(i, at >= 0 && at < vectors->GetNumItems() ? (*vectors)[at] : undefined,
                            -1);
        }
    }
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION("XJFExport::Write3DResults"), block,
                                 kErrFileWrite);
    return true;
}

bool XJFExport::WriteDisplacementResults(const XJDataPartDisplacements& result, int blockID,
                                         int mapToID, const XJNodes* undisplaced,
                                         const XJIntArray* indexMap)
{
    // A result without moved nodes returns false with no error set; the caller that walks the
    // parts pushes one.
    const XJNodes* moved = result.GetNodes();
    if (!moved || !moved->GetCoordinateArray())
        return false;
    // The positions as shown, unscaled by the scale the block declares
    // (displacementScale), which the reader applies again.
    XJVectorArray positions(*moved->GetCoordinateArray());
    const float factor = displacementScale;
    // A factor within 1e-6 of 1 would change nothing, and one close to 0 must not be a divisor.
    // The node counts have to match, because node i of the result is set against node i of the
    // undisplaced part.
    if (std::fabs(factor - 1.0f) > 1e-6f && std::fabs(factor) >= 1e-30f && undisplaced &&
        undisplaced->GetNumNodes() == positions.GetNumItems())
    {
        const XJVector* base = undisplaced->GetCoordinates();
        for (int i = 0; i < positions.GetNumItems(); ++i)
        {
            const XJVector p = positions[i];
            // Divides the way from the undisplaced to the shown position. For base x = 10, shown x
            // = 30 and factor 4 this writes 10 + 20 / 4 = 15; scaling by 4 again gives 10 + 5 * 4
            // = 30.
            positions[i] = XJVector(base[i].x + (p.x - base[i].x) / factor,
                                    base[i].y + (p.y - base[i].y) / factor,
                                    base[i].z + (p.z - base[i].z) / factor);
        }
    }
    XJFResultBlock block(&parser, blockID);
    block.SetDimension(3);
    block.SetMapping(0);
    block.SetMapToBlockID(mapToID);
    // Without an index map the positions go out in node order, to fit a node block that was
    // written whole. The map is for a reduced one and picks position indexMap[i] for entry i.
    if (!indexMap)
    {
        if (!block.SetResults(positions, nullptr))
            return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteDisplacementResults"));
    }
    else
    {
        if (!block.Allocate(indexMap->GetNumItems(), false, true))
            return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteDisplacementResults"));
        for (int i = 0; i < indexMap->GetNumItems(); ++i)
        {
            const int at = (*indexMap)[i];
            block.SetResult(i, at >= 0 && at < positions.GetNumItems() ? positions[at] : XJVector(),
                            -1);
        }
    }
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION("XJFExport::WriteDisplacementResults"), block,
                                 kErrFileWrite);
    return true;
}

namespace XJOXJFExportImpl
{
// What the result export needs of a value kind: its results, its step
// block, the keys the settings filter by and how one part is written.
struct ScalarKind
{
    using Result = XJDataScalarResult;
    using Part = XJDataPartScalarResult;
    using Block = XJFCorvexScalarBlock;
    static constexpr const char* kLocation = "XJFExport::WriteScalarResults";
    static constexpr const char* kWriteError = "Error writing scalar results to XJF file";

    static void GetKeys(const XJDatabaseMetaData& meta, XJResultIDArray& keys)
    {
        meta.GetScalarResultKeys(keys);
    }
    static const XJDataResultInfoINPArray& Infos(const XJDatabaseMetaData& meta)
    {
        return meta.m_apScalarInfo;
    }
    static const XJResultIDArray& Filter(const XJFExportSettings& settings)
    {
        return settings.scalarResultIDs;
    }
    static void Request(XJDataStateLoadSpec& request, XJResultIDArray* keys)
    {
        // The request holds just this pointer, so the key array must live until AddStates has
        // returned.
        request.m_pScalarResultIDs = keys;
    }
    static Block* FindBlock(XJFExport& exporter, const XJResultID& key, int blockID)
    {
        // create is true, so a null result means that memory ran out, and WriteStepResults reports
        // it as such.
        return exporter.FindScalarBlock(key, true, blockID);
    }
    static const Result* Find(const XJDataFEMModel& model, const XJResultID& key)
    {
        return model.GetScalarResultByID(key);
    }
    // For scalars the presence of the part decides, where VectorKind also asks for at least one
    // vector.
    static bool HasValues(const Part* part) { return part != nullptr; }
    static bool Write(XJFExport& exporter, const Part& part, int blockID, int mapToID,
                      const XJIntArray* map)
    {
        // XJ_RM_UNSET keeps the part's own mapping, the one WriteStepResults built the index map
        // for. Naming another mapping here would pair the values with a map made for a different
        // layout.
        return exporter.Write1DResults(part, blockID, mapToID, map, XJ_RM_UNSET, false);
    }
};

// The vector side of the same interface. The member names have to match those of ScalarKind, since
// WriteStepResults looks them up by name at compile time.
struct VectorKind
{
    using Result = XJDataVectorResult;
    using Part = XJDataPartVectorResult;
    using Block = XJFCorvexVectorBlock;
    static constexpr const char* kLocation = "XJFExport::WriteVectorResults";
    static constexpr const char* kWriteError = "Error writing vector results to XJF file";

    static void GetKeys(const XJDatabaseMetaData& meta, XJResultIDArray& keys)
    {
        meta.GetVectorResultKeys(keys);
    }
    static const XJDataResultInfoINPArray& Infos(const XJDatabaseMetaData& meta)
    {
        return meta.m_apVectorInfo;
    }
    static const XJResultIDArray& Filter(const XJFExportSettings& settings)
    {
        return settings.vectorResultIDs;
    }
    static void Request(XJDataStateLoadSpec& request, XJResultIDArray* keys)
    {
        request.m_pVectorResultIDs = keys;
    }
    static Block* FindBlock(XJFExport& exporter, const XJResultID& key, int blockID)
    {
        return exporter.FindVectorBlock(key, true, blockID);
    }
    static const Result* Find(const XJDataFEMModel& model, const XJResultID& key)
    {
        return model.GetVectorResultByID(key);
    }
    // A part without vectors writes no block.
    static bool HasValues(const Part* part) { return part && part->GetNumVectors() > 0; }
    static bool Write(XJFExport& exporter, const Part& part, int blockID, int mapToID,
                      const XJIntArray* map)
    {
        return exporter.Write3DResults(part, blockID, mapToID, map, false);
    }
};
} // namespace XJOXJFExportImpl

// Goes through the result keys that pass the filter and, for each, through the exported states,
// their models and parts. A part result is written at once under the next ID, and the step entry
// notes that ID. Counting from 1, two states of three parts each give a first step listing 1, 2, 3
// and a second listing 4, 5, 6. The step block itself is written later by WriteMetaBlocks.
template <class Kind> bool XJFExport::WriteStepResults(XJDatabase* database)
{
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!meta)
        return false;
    XJResultIDArray keys;
    Kind::GetKeys(*meta, keys);
    const XJResultIDArray& filter = Kind::Filter(settings);
    // The running result block ID. It goes back to nextResultBlockID after the last key, so the
    // next writer continues where this one stopped.
    int b = nextResultBlockID;
    for (int k = 0; k < keys.GetNumItems(); ++k)
    {
        const XJResultID key = keys.Get(k);
        if (filter.GetNumItems() > 0 && filter.Find(key) < 0)
            continue;
        if (settings.loadOnDemand)
        {
            // Asks for this one key in the listed states, so results are loaded in turn and not
            // all up front. The array has to outlive the AddStates call, because the request
            // points to it.
            XJResultIDArray one;
            one.Add(key);
            XJDataStateLoadSpec request;
            Kind::Request(request, &one);
            database->AddStates(settings.stateIDs, request, false, nullptr);
        }
        // The block ID is the key's place among all keys plus 1, counted before filtering. If only
        // the third key passes the filter, its block has the ID 3.
        typename Kind::Block* step = Kind::FindBlock(*this, key, k + 1);
        if (!step)
            return SetAllocError(XJ_ERROR_LOCATION(Kind::kLocation));
        if (const XJDataResultInfo* info = Kind::Infos(*meta).FindByID(key.resultID))
            step->SetName(info->GetName());
        for (int s = 0; s < GetNumExportStates(database); ++s)
        {
            XJDataState* state = GetExportState(database, s);
            // Made before it is known whether the state has the result. If it has none, the
            // unique_ptr drops the entry and the state gets no step.
            std::unique_ptr<XJFResultStep> entry(new (std::nothrow) XJFResultStep);
            if (!entry)
                return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteStepResults"));
            XJOXJFExportImpl::FillStep(*entry, meta, state, nextStepNumber + s);
            // A state that has the result, values or not, gets its step: a
            // missing step would show the previous state's values instead.
            bool hasResult = false;
            for (int m = 0; m < state->GetNumFEMModels(); ++m)
            {
                const XJDataFEMModel* model = state->GetFEMModel(m);
                if (!model || !XJOXJFExportImpl::Passes(settings.femModelIDs, model->GetID()) ||
                    !model->GetGeometry())
                    continue;
                const typename Kind::Result* result = Kind::Find(*model, key);
                if (!result)
                    continue;
                hasResult = true;
                const XJDataFEMGeometry* geometry = model->GetGeometry();
                // base + i names the block that the geometry stage wrote for part i. This relies
                // on the result holding its parts in the order of the geometry, empty slots
                // included.
                const int base = GetFirstItemIDOfGeometry(geometry->GetID());
                for (int i = 0; i < result->GetNumParts(); ++i)
                {
                    const typename Kind::Part* part = result->GetPartResult(i);
                    if (!Kind::HasValues(part))
                        continue;
                    XJIntArray map;
                    bool useMap = false;
                    // The map is needed wherever WriteElements left out Unknown elements, as the
                    // values still count them. A result part beyond the geometry's parts passes
                    // null, for which no map is built.
                    if (!XJOXJFExportImpl::BuildElementValueMap(
                            i < geometry->GetNumParts() ? geometry->GetPart(i) : nullptr,
                            part->GetMapping(), map, &useMap))
                        return SetAllocError(XJ_ERROR_LOCATION(Kind::kLocation));
                    if (!Kind::Write(*this, *part, b, base + i, useMap ? &map : nullptr))
                        return SetError(XJ_ERROR_LOCATION(Kind::kLocation), kErrXJFExport, "%s",
                                        Kind::kWriteError);
                    // b moves on only after a block went out, so parts without values leave no gap
                    // in the numbers.
                    entry->m_resultBlockIDs.Add(b++);
                }
            }
            if (hasResult)
            {
                if (!step->AddStep(entry.get()))
                    return SetAllocError(XJ_ERROR_LOCATION(Kind::kLocation));
                entry.release();
            }
        }
    }
    nextResultBlockID = b;
    return true;
}

bool XJFExport::WriteScalarResults(XJDatabase* database)
{
    return WriteStepResults<XJOXJFExportImpl::ScalarKind>(database);
}

bool XJFExport::WriteVectorResults(XJDatabase* database)
{
    return WriteStepResults<XJOXJFExportImpl::VectorKind>(database);
}

// Follows the pattern of WriteStepResults with two differences: the key is a plain result ID, and
// the scale of the step block has to reach the per-part writer, which reads it from
// displacementScale.
bool XJFExport::WriteDisplacementResults(XJDatabase* database)
{
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!meta)
        return false;
    XJIntArray ids;
    meta->GetDisplacementResultIDs(&ids);
    int b = nextResultBlockID;
    for (int k = 0; k < ids.GetNumItems(); ++k)
    {
        const int id = ids[k];
        if (!XJOXJFExportImpl::Passes(settings.displacementResultIDs, id))
            continue;
        if (settings.loadOnDemand)
        {
            XJIntArray one;
            one.Add(id);
            XJDataStateLoadSpec request;
            request.m_pDisplacementIDs = &one;
            database->AddStates(settings.stateIDs, request, false, nullptr);
        }
        XJFCorvexDisplacementBlock* step = FindResultBlock(database, id, true, k + 1);
        if (!step)
            return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteDisplacementResults"));
        if (const XJDataResultInfo* info = meta->m_apDisplacementInfo.FindByID(id))
            step->SetName(info->GetName());
        // Read back from the block and not from the database, so the positions are divided by the
        // very scale the block declares. Where FindResultBlock set no scale, this is the block's
        // default.
        displacementScale = step->GetScaleFactor();
        for (int s = 0; s < GetNumExportStates(database); ++s)
        {
            XJDataState* state = GetExportState(database, s);
            std::unique_ptr<XJFResultStep> entry(new (std::nothrow) XJFResultStep);
            if (!entry)
                return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteDisplacementResults"));
            XJOXJFExportImpl::FillStep(*entry, meta, state, nextStepNumber + s);
            // A state that has the result, values or not, gets its step: a
            // missing step would show the previous state's values instead.
            bool hasResult = false;
            for (int m = 0; m < state->GetNumFEMModels(); ++m)
            {
                const XJDataFEMModel* model = state->GetFEMModel(m);
                if (!model || !XJOXJFExportImpl::Passes(settings.femModelIDs, model->GetID()) ||
                    !model->GetGeometry())
                    continue;
                const XJDataDisplacements* result = model->GetDisplacementsByID(id);
                if (!result)
                    continue;
                hasResult = true;
                const XJDataFEMGeometry* geometry = model->GetGeometry();
                const int base = GetFirstItemIDOfGeometry(geometry->GetID());
                for (int i = 0; i < result->GetNumParts(); ++i)
                {
                    const XJDataPartDisplacements* part = result->GetPartDisplacements(i);
                    if (!part || !part->GetNodes())
                        continue;
                    const XJDataFEMPart* geometryPart =
                        i < geometry->GetNumParts() ? geometry->GetPart(i) : nullptr;
                    // The undisplaced nodes of the same part are the base for taking the scale
                    // out. No index map is given, as WriteGeometry writes the nodes of a part
                    // without a subset.
                    if (!WriteDisplacementResults(*part, b, base + i,
                                                  geometryPart ? geometryPart->GetNodes() : nullptr,
                                                  nullptr))
                        return PushError(XJ_ERROR_LOCATION("XJFExport::WriteDisplacementResults"),
                                         kErrXJFExport,
                                         "Error writing displacement results to XJF file");
                    entry->m_resultBlockIDs.Add(b++);
                }
            }
            if (hasResult)
            {
                if (!step->AddStep(entry.get()))
                    return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteDisplacementResults"));
                entry.release();
            }
        }
    }
    // Back to 1, so that a later direct call of the per-part writer does not divide by the scale
    // of the last result exported here.
    displacementScale = 1.0f;
    nextResultBlockID = b;
    return true;
}

// ---------------------------------------------------------------------------
// States and sets

bool XJFExport::WriteStateInfo(XJDatabase* database)
{
    if (!stateInfoBlock)
        stateInfoBlock.reset(new (std::nothrow) XJFCorvexStateInfoBlock(&parser, 1));
    if (!stateInfoBlock)
        return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteStateInfo"));
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    XJIntArray ids;
    XJIntArray steps;
    // ids and steps are parallel lists: exported states first, with their step numbers, then
    // groups with the step -1. States 4 and 5 in group 100, with nextStepNumber 1, give ids {4, 5,
    // 100} and steps {1, 2, -1}.
    for (int k = 0; k < GetNumExportStates(database); ++k)
    {
        ids.Add(GetExportState(database, k)->GetID());
        steps.Add(nextStepNumber + k);
    }
    // A group shared by several exported states is one record, not one per
    // member: the reader merges records by ID anyway, and the parent's own
    // state ID would otherwise repeat.
    const int numExported = ids.GetNumItems();
    // The bound is the count from before the loop, so groups appended here are not themselves
    // searched for a parent. The Find on ids does see them, which is what keeps a shared group to
    // one entry.
    for (int k = 0; k < numExported; ++k)
    {
        const XJDataStateInfo* info = XJOXJFExportImpl::FindStateInfo(meta, ids[k]);
        // Only a group the metadata has: a record for one it lacks would
        // read back as a state of its own.
        if (info && info->m_iParentID >= 0 && ids.Find(info->m_iParentID) < 0 &&
            XJOXJFExportImpl::FindStateInfo(meta, info->m_iParentID))
        {
            ids.Add(info->m_iParentID);
            steps.Add(-1);
        }
    }
    for (int k = 0; k < ids.GetNumItems(); ++k)
    {
        std::unique_ptr<XJFStateInfoItem> record(new (std::nothrow) XJFStateInfoItem);
        if (!record)
            return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteStateInfo"));
        record->m_iStateID = ids[k];
        record->m_iStep = steps[k];
        // A state the metadata does not know still gets a record, carrying its ID and step, with
        // the other fields at their defaults.
        if (const XJDataStateInfo* info = XJOXJFExportImpl::FindStateInfo(meta, ids[k]))
        {
            record->m_sName = info->m_sName;
            record->m_fRefValue = info->m_fReferenceValue;
            record->m_iRefType = info->m_refType;
            record->m_bGroup = info->m_bGroup;
            record->m_iParentID = info->m_iParentID;
        }
        if (!stateInfoBlock->AddState(record.get()))
            return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteStateInfo"));
        record.release();
    }
    return true;
}

// Writes a set block for each element set it comes to. With exportAllSets it walks the sets named
// in the metadata and reads missing ones for the moment; otherwise it walks those the manager
// holds. Without a database or a set manager there is nothing to write, which counts as success.
bool XJFExport::WriteSets(XJDatabase* database, XJProgress* progress, const XJFrameSet* frameSet)
{
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    XJDataSetManager* manager = database ? database->GetSetManager() : nullptr;
    if (!database || !manager)
        return true;
    // When all sets are asked for but there is no metadata, n is 0, so the loop may use meta in
    // that branch without a test.
    const int n = settings.exportAllSets ? (meta ? meta->m_apSetInfo.GetNumItems() : 0)
                                         : manager->GetNumSets();
    if (n < 1)
    {
        XJProgress::SetStep(progress, n, n);
        return true;
    }
    for (int i = 0; i < n; ++i)
    {
        const XJDataSet* set = nullptr;
        // Declared inside the loop, so a set read just for this block is freed at the end of its
        // turn. set may point to it until then.
        std::unique_ptr<XJDataSet> loaded;
        const XJDataSetInfo* info = nullptr;
        if (settings.exportAllSets)
        {
            info = meta->m_apSetInfo[i];
            if (!info)
                continue;
            // A set the manager already holds is taken from there; only a missing one is read
            // through the database interface.
            set = manager->GetSetByID(info->GetID());
            if (!set)
            {
                loaded.reset(new (std::nothrow) XJDataSet);
                if (!loaded)
                    return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteSets"));
                loaded->SetID(info->GetID());
                XJFEMSetSpec spec;
                spec.m_iSetID = info->GetID();
                XJDataFEMGeometryPArray geometries;
                database->GetLoadedGeometries(geometries, nullptr, nullptr);
                spec.SetGeometries(geometries);
                if (!database->GetInterface() ||
                    !database->GetInterface()->GetSets(spec, loaded.get(), nullptr))
                    return SetError(XJ_ERROR_LOCATION("XJFExport::WriteSets"), kErrFileRead,
                                    "Cannot load set from interface");
                set = loaded.get();
            }
        }
        else
        {
            set = manager->GetSet(i);
            if (!set)
                continue;
            info = meta ? meta->m_apSetInfo.FindByID(set->GetID()) : nullptr;
            // With a frame set that has a generator, only sets the generator lists as visible are
            // written. Without one, no set is held back here.
            const XJFrameGenerator* generator = frameSet ? frameSet->GetFrameGenerator() : nullptr;
            if (generator && generator->GetVisibleSetIDs().Find(set->GetID()) < 0)
                continue;
        }
        // Also keeps empty sets away from the read of item 0 that follows.
        if (set->GetNumItems() == 0 || set->GetType() != XJDataSet::kElementSet)
            continue;
        // The block names a single geometry, and the first item supplies it. The parts of the
        // other items are looked up in that same geometry, so a set is expected to stay within
        // one. If the geometry is not loaded, the set is skipped.
        const int geometryID = set->GetItem(0)->geometryID;
        const XJDataFEMGeometry* geometry = database->FindLoadedGeometry(geometryID);
        if (!geometry)
            continue;
        XJProgress::SetStep(progress, i, n);

        // The ID is the position in the walk plus 1. Skipped sets count too, so the IDs can have
        // gaps.
        XJFSetBlock block(&parser, i + 1);
        block.SetSetID(set->GetID());
        block.SetGeometryID(geometryID);
        block.SetItemType(XJFSetBlock::kElementSet);
        block.SetMapItemIDs(false);
        if (info)
            block.SetName(info->GetName());

        // Item indices count the elements the element block holds, so a part
        // with Unknown elements shifts them and drops items on those.
        int currentPart = -1;
        int currentBlock = -1;
        XJIntArray kept;
        bool allKept = true;
        XJIntArray list;
        if (!list.SetSize(set->GetNumItems()))
            return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteSets"));
        for (int k = 0; k < set->GetNumItems(); ++k)
        {
            const XJPartItem* item = set->GetItem(k);
            // Items gather in list while the part stays the same and go to the block when it
            // changes. Items on parts 1, 1, 2, 1 make three AddItems calls, so a set sorted by
            // part needs the fewest.
            if (k == 0 || item->partID != currentPart)
            {
                // currentBlock is still the block of the part just finished, so this call has to
                // come before the update below. For the first item there is nothing to hand over
                // yet.
                if (k > 0 && !block.AddItems(list.GetData(), list.GetNumItems(), currentBlock))
                    return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteSets"));
                list.SetSize(0);
                currentPart = item->partID;
                const XJDataFEMPart* part = nullptr;
                for (int p = 0; p < geometry->GetNumParts() && !part; ++p)
                    if (geometry->GetPart(p) && geometry->GetPart(p)->GetID() == currentPart)
                        part = geometry->GetPart(p);
                // An item on a part the geometry does not have cannot be tied to a block, and ends
                // the export.
                if (!part)
                    return false;
                currentBlock = FindElementBlockID(geometryID, currentPart);
                if (!GetWrittenElementIndices(part, kept, &allKept))
                    return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteSets"));
            }
            int index = item->itemIndex;
            if (!allKept)
            {
                // kept ascends: a binary search gives the written position.
                int lo = 0, hi = kept.GetNumItems();
                // With kept = {0, 2, 5}, index 5 ends at lo = 2 and becomes 2. Index 3 ends at lo
                // = 2 as well, but kept holds 5 there, so it becomes -1 and is dropped below.
                while (lo < hi)
                {
                    const int mid = (lo + hi) / 2;
                    if (kept[mid] < index)
                        lo = mid + 1;
                    else
                        hi = mid;
                }
                index = lo < kept.GetNumItems() && kept[lo] == index ? lo : -1;
            }
            if (index >= 0)
                list.Add(index);
        }
        // The loop hands items over only when the part changes, so those of the last part are
        // still waiting here.
        if (!block.AddItems(list.GetData(), list.GetNumItems(), currentBlock))
            return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteSets"));
        if (!block.WriteBlock())
            return SetErrorWithCause(XJ_ERROR_LOCATION("XJFExport::WriteSets"), block,
                                     kErrFileWrite);
    }
    XJProgress::SetStep(progress, n, n);
    return true;
}

// ---------------------------------------------------------------------------
// Transformations

XJFCorvexTransformationBlock* XJFExport::FindTransformationBlock(int resultID, bool create,
                                                                 int blockID)
{
    // Keyed by the result ID alone. The step block made here collects the IDs of the matrix blocks
    // that WriteTransformations writes.
    return XJOXJFExportImpl::FindOrMakeStepBlock(
        transformationBlocks, &parser, create, blockID,
        [&](const XJFCorvexTransformationBlock& b) { return b.GetResultID() == resultID; },
        [&](XJFCorvexTransformationBlock& b) { b.SetResultID(resultID); });
}

// The cache is searched by key, but a new block is made with blockID. The two have to be equal if
// a later call with the same key is to find the block again.
XJFCorvexVisibilityBlock* XJFExport::FindVisibilityBlock(int key, bool create, int blockID)
{
    // A visibility result is known by its block ID.
    return XJOXJFExportImpl::FindOrMakeStepBlock(
        visibilityBlocks, &parser, create, blockID,
        [&](const XJFCorvexVisibilityBlock& b) { return b.GetID() == key; },
        [](XJFCorvexVisibilityBlock&) {});
}

// Writes the flags per element as floats, 1 for visible and 0 for hidden. Only a flag of exactly 1
// counts as visible, and an index outside the flags counts as hidden, so there is no undefined
// entry.
bool XJFExport::WriteVisibilityResults(const XJDataPartVisibilityResult& result, int blockID,
                                       int mapToID, const XJIntArray* indexMap)
{
    const char* const kLoc = "XJFExport::WriteVisibilityResults";
    const XJUbyteArray* flags = result.GetVisibility();
    if (!flags)
        return false;
    XJFResultBlock block(&parser, blockID);
    block.SetDimension(1);
    block.SetMapping(XJResultMappingToXJFMapping(XJ_RM_PER_ELEMENT));
    block.SetMapToBlockID(mapToID);
    // With an index map its length gives the number of entries, so the block fits the written
    // elements; without one, each flag is written at its own place.
    const int n = indexMap ? indexMap->GetNumItems() : flags->GetNumItems();
    if (!block.Allocate(n, false, true))
        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
    for (int i = 0; i < n; ++i)
    {
        const int at = indexMap ? (*indexMap)[i] : i;
        const bool visible = at >= 0 && at < flags->GetNumItems() && (*flags)[at] == 1;
        block.SetResult(i, -1, visible ? 1.0f : 0.0f);
    }
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), block, kErrFileWrite);
    return true;
}

XJFCorvexPositionResultBlock* XJFExport::FindPositionResultBlock(int resultID, bool create,
                                                                 int blockID)
{
    return XJOXJFExportImpl::FindOrMakeStepBlock(
        positionResultBlocks, &parser, create, blockID,
        [&](const XJFCorvexPositionResultBlock& b) { return b.GetResultID() == resultID; },
        [&](XJFCorvexPositionResultBlock& b) { b.SetResultID(resultID); });
}

// Writes values that sit at positions within elements: vectors if the data holds 3D items, scalars
// otherwise. elementBlockID and part have to come together or not at all. With both, each value
// also carries its element's ID; without them, the position alone places it.
bool XJFExport::WriteElementResults(const XJPartElementResult& result, int blockID,
                                    int elementBlockID, const XJPart* part)
{
    const char* const kLoc = "XJFExport::WriteElementResults";
    const XJDataPartElementResult* data = result.GetDataPartResult();
    if (!data)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData);
    const bool vectors = data->GetNum3DItems() > 0;
    const int numEntries = vectors ? data->GetNum3DItems() : data->GetNum1DItems();
    // Summed in a wider type, so that a total beyond INT_MAX is noticed and refused before it is
    // cut down to int for Allocate.
    long long numValues = 0;
    for (int i = 0; i < numEntries; ++i)
        numValues += vectors ? (data->Get3DItem(i) ? data->Get3DItem(i)->GetNumEntries() : 0)
                             : (data->Get1DItem(i) ? data->Get1DItem(i)->GetNumEntries() : 0);
    if (numValues > INT_MAX)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData,
                        "Too many element result positions");
    XJFPositionResultBlock block(&parser, blockID);
    block.SetDimension(vectors ? 3 : 1);
    // The positions are written as the data holds them: positions read as
    // element-local must not come back as global ones.
    bool localData = false;
    // The flag is set once for the block, and the first item present decides it, so the items are
    // expected to agree. Null items are passed over in the search.
    for (int i = 0; i < numEntries; ++i)
    {
        const bool known = vectors ? data->Get3DItem(i) != nullptr : data->Get1DItem(i) != nullptr;
        if (known)
        {
            localData = vectors ? data->Get3DItem(i)->GetLocalPositions()
                                : data->Get1DItem(i)->GetLocalPositions();
            break;
        }
    }
    block.SetGlobalPositions(!settings.localPositions && !localData);
    block.SetGlobalResults(!settings.localResults);
    const XJDataFEMElements* elements = nullptr;
    if (elementBlockID < 0 && part)
        return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData,
                        "Invalid element block given along with part.");
    if (elementBlockID >= 0)
    {
        if (!part)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData,
                            "ID of element block is given, but no corresponding part.");
        // Entry k is taken as element k when the element IDs are read below, so the counts have to
        // be equal.
        if (part->GetNumElements() != numEntries)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData,
                            "Mismatch between number of elements in the part and in the element "
                            "result.");
        const XJDataFEMPart* femPart = part->GetDataFEMPart();
        elements = femPart ? femPart->GetElements() : nullptr;
        if (!elements)
            return SetError(XJ_ERROR_LOCATION(kLoc), kErrInconsistentData,
                            "No elements in part referred to by element result.");
        block.SetElementBlockID(elementBlockID);
        block.SetMapsToElements(1);
        block.SetMapKind(1);
    }
    else
        block.SetMapKind(0);
    if (!block.Allocate(int(numValues), elements != nullptr, 0))
        return SetAllocError(XJ_ERROR_LOCATION(kLoc));
    if (vectors)
    {
        const XJColor& color = data->GetVectorColor();
        block.SetVectorColor(color.r, color.g, color.b);
        block.SetScalingFactor(result.GetScaleFactor());
    }
    // r runs on through the entries while p restarts in each. Entries with 2, 0 and 3 positions
    // fill r = 0 to 1 and then 2 to 4, the 5 places counted in numValues. A null entry adds
    // nothing in either loop, so the count and the filling agree.
    int r = 0;
    for (int k = 0; k < numEntries; ++k)
    {
        const int id = elements ? elements->GetElementID(k) : -1;
        if (vectors)
        {
            const XJDataElementResult3D* item = data->Get3DItem(k);
            for (int p = 0; item && p < item->GetNumEntries(); ++p, ++r)
            {
                const XJVector& at = item->GetPosition(p);
                block.SetPosition(r, at.x, at.y, at.z);
                block.SetVectorValue(r, item->GetVector(p), -1);
                // An item can hold fewer kinds than vectors; the remaining vectors get arrow type
                // 1.
                block.SetArrowType(r, p < item->GetNumKinds() ? item->GetKind(p) : 1);
                if (elements)
                    block.SetElementID(r, id);
            }
        }
        else
        {
            const XJDataElementResult1D* item = data->Get1DItem(k);
            for (int p = 0; item && p < item->GetNumEntries(); ++p, ++r)
            {
                const XJVector& at = item->GetPosition(p);
                block.SetPosition(r, at.x, at.y, at.z);
                block.SetScalarValue(r, -1, item->GetValue(p));
                if (elements)
                    block.SetElementID(r, id);
            }
        }
    }
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION(kLoc), block, kErrFileWrite);
    return true;
}

// The matrix applies to one block, either of elements or of faces. WriteTransformations passes the
// ID of the one the part was written as and -1 for the other.
bool XJFExport::WriteTransformationResult(const float* matrix, int blockID, int elementBlockID,
                                          int faceSetBlockID)
{
    XJFTransformationResultBlock block(&parser, blockID);
    if (!block.SetMatrix(matrix))
        return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteTransformationResult"));
    block.SetElementBlockID(elementBlockID);
    block.SetIFSBlockID(faceSetBlockID);
    if (!block.WriteBlock())
        return SetErrorWithCause(XJ_ERROR_LOCATION("XJFExport::WriteTransformationResult"), block,
                                 kErrFileWrite);
    return true;
}

// Builds a step per exported state and writes a matrix block for each part that has one. Unlike
// the result stages, a state without the transformation still adds its step, with an empty list of
// blocks.
bool XJFExport::WriteTransformations(XJDatabase* database)
{
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!meta)
        return false;
    XJIntArray ids;
    meta->GetTransformationIDs(&ids);
    // Matrix blocks are numbered from 0 through the transformation IDs and states of this call,
    // apart from nextResultBlockID.
    int b = 0;
    for (int k = 0; k < ids.GetNumItems(); ++k)
    {
        const int id = ids[k];
        if (!XJOXJFExportImpl::Passes(settings.transformationResultIDs, id))
            continue;
        if (settings.loadOnDemand)
        {
            XJIntArray one;
            one.Add(id);
            XJDataStateLoadSpec request;
            request.m_pTransformationIDs = &one;
            database->AddStates(settings.stateIDs, request, false, nullptr);
        }
        XJFCorvexTransformationBlock* step = FindTransformationBlock(id, true, k + 1);
        if (!step)
            return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteTransformations"));
        for (int s = 0; s < GetNumExportStates(database); ++s)
        {
            XJDataState* state = GetExportState(database, s);
            std::unique_ptr<XJFResultStep> entry(new (std::nothrow) XJFResultStep);
            if (!entry)
                return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteTransformations"));
            XJOXJFExportImpl::FillStep(*entry, meta, state, nextStepNumber + s);
            for (int m = 0; m < state->GetNumFEMModels(); ++m)
            {
                const XJDataFEMModel* model = state->GetFEMModel(m);
                if (!model || !XJOXJFExportImpl::Passes(settings.femModelIDs, model->GetID()) ||
                    !model->GetGeometry())
                    continue;
                const XJDataTransformations* result = model->GetTransformationsByID(id);
                if (!result)
                    continue;
                const XJDataFEMGeometry* geometry = model->GetGeometry();
                const int base = GetFirstItemIDOfGeometry(geometry->GetID());
                // Bounded by both counts: matrix j belongs to part j, and either list may be the
                // shorter one.
                for (int j = 0; j < result->GetNumMatrices() && j < geometry->GetNumParts(); ++j)
                {
                    const XJDataFEMPart* part = geometry->GetPart(j);
                    const XJMatrix4* matrix = result->GetMatrix(j);
                    if (!part || !matrix)
                        continue;
                    // The block the geometry export wrote for this part.
                    const bool elements = XJOXJFExportImpl::HasElements(part);
                    if (!WriteTransformationResult(matrix->m, b, elements ? base + j : -1,
                                                   elements ? -1 : base + j))
                        return SetError(XJ_ERROR_LOCATION("XJFExport::WriteTransformations"),
                                        kErrXJFExport,
                                        "Error writing transformation results to XJF file");
                    entry->m_resultBlockIDs.Add(b++);
                }
            }
            if (!step->AddStep(entry.get()))
                return SetAllocError(XJ_ERROR_LOCATION("XJFExport::WriteTransformations"));
            entry.release();
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Test grid

bool XJFExport::WriteUndefinedInt()
{
    return parser.WriteUndefinedInt();
}

// Passes the parser's result on, as do WriteFloat and WriteData. The grid code does not look at it
// word by word; Export3DGrid asks the parser once, after the last block.
bool XJFExport::WriteInt(int value)
{
    return parser.WriteInt(value);
}

bool XJFExport::WriteFloat(float value)
{
    return parser.WriteFloat(value);
}

bool XJFExport::WriteData(const void* data, int count)
{
    return parser.WriteBytes(data, count);
}

namespace XJOXJFExportImpl
{
// Ends each block of the test grid. It follows the last data word and is not counted in the data
// size the block states.
const int kBlockEnd = -999;

// The remainder of pattern picks one of six fields, so pattern 6 repeats pattern 0. Pattern 4 at
// (1, 2, 3) gives 1 + 4 + 9 = 14. The last field comes from std::rand, so its values depend on the
// calls made before and not on the position.
float GridScalar(int pattern, int i, int j, int k)
{
    switch (pattern % 6)
    {
    case 0:
        return static_cast<float>(k);
    case 1:
        return static_cast<float>(j);
    case 2:
        return static_cast<float>(i);
    case 3:
        return static_cast<float>(i + j + k);
    case 4:
        return static_cast<float>(i * i + j * j + k * k);
    default:
        return static_cast<float>(std::rand());
    }
}

// Pattern 1 at (1, 2, 3) gives (1 * 2, 2 * 3, 1 * 3) = (2, 6, 3). In the last pattern the three
// std::rand calls are constructor arguments, whose order of evaluation is not fixed, so which draw
// lands in which component can vary between compilers.
XJVector GridVector(int pattern, int i, int j, int k)
{
    const float x = static_cast<float>(i), y = static_cast<float>(j), z = static_cast<float>(k);
    switch (pattern % 6)
    {
    case 0:
        return XJVector(x, y, z);
    case 1:
        return XJVector(x * y, y * z, x * z);
    case 2:
        return XJVector(x * z, y * y, x * z);
    case 3:
        return XJVector(x * x, y * y, z * z);
    case 4:
        return XJVector(-2 * x, -2 * y, -2 * z);
    default:
        return XJVector(static_cast<float>(std::rand()), static_cast<float>(std::rand()),
                        static_cast<float>(std::rand()));
    }
}
} // namespace XJOXJFExportImpl

// count is the number of results, not of patterns: two in a row share a pattern, the first per
// element and the second per node. count = 3 writes Scalar 1 (Element), Scalar 1 and Scalar 2
// (Element).
bool XJFExport::Write3DGridScalars(int count, int nx, int ny, int nz)
{
    for (int d = 0; d < count; ++d)
    {
        const int pair = d / 2;
        const bool perElement = d % 2 == 0;
        XJString name = XJString::Format("Scalar %d", pair + 1);
        if (perElement)
            name += " (Element)";
        WriteInt(XJFGetFileBlockType(XJF_BLOCK_CORVEXSCALAR));
        WriteInt(d + 1);
        // The sizes follow from the words written. 104 bytes run from this word through the four
        // ints after the 80-byte name, and 100 from there to the end mark: an int, 80 bytes of
        // text, a float and three ints. Adding or dropping a word means changing them.
        WriteInt(104);
        WriteInt(100);
        parser.WriteC80(name);
        WriteInt(1);
        WriteInt(-1);
        WriteInt(-1);
        WriteInt(1);
        WriteInt(1);
        parser.WriteC80(XJString());
        WriteFloat(0.0f);
        WriteInt(1);
        WriteInt(-1);
        // Names the results block written right after this one, which has the same ID.
        WriteInt(d + 1);
        WriteInt(XJOXJFExportImpl::kBlockEnd);

        // Along x there are nx cells but nx + 1 nodes. A grid of 2 by 2 by 2 cells takes 8 values
        // per element or 27 per node.
        const int cx = perElement ? nx : nx + 1;
        const int cy = perElement ? ny : ny + 1;
        const int cz = perElement ? nz : nz + 1;
        const int values = cx * cy * cz;
        WriteInt(XJFGetFileBlockType(XJF_BLOCK_RESULTS));
        WriteInt(d + 1);
        // 28 bytes are the seven ints from here through the value count. The values after them
        // take 4 bytes each, as the next word states.
        WriteInt(28);
        WriteInt(4 * values);
        WriteInt(1);
        WriteInt(1);
        WriteInt(perElement ? 1 : 0);
        WriteInt(0);
        WriteInt(values);
        // x runs fastest, then y, then z. Export3DGrid writes its nodes and elements in this
        // order, which is what ties a value to its node or element.
        for (int k = 0; k < cz; ++k)
            for (int j = 0; j < cy; ++j)
                for (int i = 0; i < cx; ++i)
                    WriteFloat(XJOXJFExportImpl::GridScalar(pair, i, j, k));
        WriteInt(XJOXJFExportImpl::kBlockEnd);
    }
    return true;
}

// Vectors are written per node only, and each has a pattern of its own, since d goes to GridVector
// undivided. The words follow the layout of Write3DGridScalars, with three floats per value.
bool XJFExport::Write3DGridVectors(int count, int nx, int ny, int nz)
{
    const int values = (nx + 1) * (ny + 1) * (nz + 1);
    for (int d = 0; d < count; ++d)
    {
        WriteInt(XJFGetFileBlockType(XJF_BLOCK_CORVEXVECTOR));
        WriteInt(d + 1);
        WriteInt(104);
        WriteInt(100);
        parser.WriteC80(XJString::Format("Vector %d", d + 1));
        WriteInt(1);
        WriteInt(-1);
        WriteInt(-1);
        WriteInt(1);
        WriteInt(1);
        parser.WriteC80(XJString());
        WriteFloat(0.0f);
        WriteInt(1);
        WriteInt(-1);
        // The results blocks of vectors are numbered from 10000. They stay apart from the scalar
        // ones, numbered from 1, as long as fewer than 10000 scalar results are asked for.
        WriteInt(d + 10000);
        WriteInt(XJOXJFExportImpl::kBlockEnd);

        WriteInt(XJFGetFileBlockType(XJF_BLOCK_RESULTS));
        WriteInt(d + 10000);
        WriteInt(28);
        WriteInt(12 * values);
        WriteInt(3);
        WriteInt(1);
        WriteInt(0);
        WriteInt(0);
        WriteInt(values);
        for (int k = 0; k <= nz; ++k)
            for (int j = 0; j <= ny; ++j)
                for (int i = 0; i <= nx; ++i)
                    parser.WriteVector(XJOXJFExportImpl::GridVector(d, i, j, k));
        WriteInt(XJOXJFExportImpl::kBlockEnd);
    }
    return true;
}

// Writes nx by ny by nz hexahedra with a spacing of 1, word by word through the parser and not
// through the block classes. The sizes in the block headers are therefore worked out by hand and
// have to match the words that follow them. Each direction needs at least one cell.
bool XJFExport::Export3DGrid(int nx, int ny, int nz, int numScalarResults, int numVectorResults)
{
    if (nx < 1 || ny < 1 || nz < 1)
        return SetError(XJ_ERROR_LOCATION("XJFExport::Export3DGrid"), kErrIllegalParameters);
    // The words below are the binary, uncompressed layout; any other form
    // would give a file no reader takes.
    settings.binary = true;
    // Both settings stay changed after the call, so a later export with this object is binary and
    // uncompressed too unless they are set again.
    settings.compress = false;
    if (!CreateXJFFile())
        return PushError(XJ_ERROR_LOCATION("XJFExport::Export3DGrid"), kErrXJFExport,
                         "Error creating XJF export file");

    // L is the number of nodes in one layer of z. For 2 by 2 by 2 cells it is 3 * 3 = 9, which
    // gives 27 nodes in three layers.
    const int L = (nx + 1) * (ny + 1);
    const int numNodes = L * (nz + 1);
    WriteInt(XJFGetFileBlockType(XJF_BLOCK_NODES));
    WriteInt(1);
    WriteInt(16);
    // A node takes 16 bytes, an int ID and three floats. The IDs count from 0 in the order of
    // writing, so ID and position are the same number, and the connectivity below fits either.
    WriteInt(numNodes * 16);
    WriteInt(1);
    WriteInt(numNodes);
    int id = 0;
    for (int z = 0; z <= nz; ++z)
        for (int y = 0; y <= ny; ++y)
            for (int x = 0; x <= nx; ++x)
            {
                WriteInt(id++);
                WriteFloat(static_cast<float>(x));
                WriteFloat(static_cast<float>(y));
                WriteFloat(static_cast<float>(z));
            }
    WriteInt(XJOXJFExportImpl::kBlockEnd);

    const int n = nx * ny * nz;
    // Starts zeroed, so bytes not set below go out as 0. memcpy places each word at its byte
    // offset in the machine's own byte order, without reading the byte buffer through an int or
    // float pointer.
    uint8_t header[124] = {};
    const auto putInt = [&header](int at, int value) { std::memcpy(header + at, &value, 4); };
    const auto putFloat = [&header](int at, float value) { std::memcpy(header + at, &value, 4); };
    putInt(0, 124);
    // An element takes 36 bytes, its ID and eight node indices. The other 20 are the five ints
    // that open the element data further down, so a grid of one cell states 56.
    putInt(4, n * 36 + 20);
    putInt(8, 1);
    putFloat(92, -1.0f);
    putFloat(96, -1.0f);
    putFloat(100, -1.0f);
    putInt(104, 1);
    putInt(108, 1);
    putInt(112, 1);
    putInt(116, -1);
    putInt(120, 255);
    WriteInt(XJFGetFileBlockType(XJF_BLOCK_ELEMENTS));
    WriteInt(1);
    // The block type and ID go out ahead of the header and are not counted in its 124 bytes.
    WriteData(header, sizeof(header));
    WriteInt(20);
    WriteInt(XJFElementTypeToCode(XJET_Hexahedron));
    WriteInt(n);
    WriteInt(0);
    WriteInt(0);
    int element = 1;
    for (int z = 0; z < nz; ++z)
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x)
            {
                // b is the cell's lowest corner in the node order above: a step in x adds 1, in y
                // nx + 1, in z L. For 2 by 2 by 2 cells, cell (1, 1, 0) has b = 4 and the nodes 4,
                // 5, 8, 7, then 13, 14, 17, 16 one layer up. Each set of four goes around its
                // face, so swapping two entries would twist the hexahedron.
                const int b = z * L + y * (nx + 1) + x;
                const int nodes[8] = {b,     b + 1,     b + (nx + 1) + 1,     b + (nx + 1),
                                      b + L, b + L + 1, b + L + (nx + 1) + 1, b + L + (nx + 1)};
                WriteInt(element++);
                WriteData(nodes, sizeof(nodes));
            }
    WriteInt(XJOXJFExportImpl::kBlockEnd);

    WriteInt(XJFGetFileBlockType(XJF_BLOCK_CORVEXGEOMETRY));
    WriteInt(1);
    // The sizes are counted as in the result blocks: 100 bytes from this word through the three
    // ints after the name, then 116 up to the end mark.
    WriteInt(100);
    WriteInt(116);
    parser.WriteC80("3D Grid Geometry");
    WriteInt(1);
    WriteInt(1);
    WriteInt(1);
    WriteInt(1);
    parser.WriteC80(XJString());
    WriteFloat(0.0f);
    WriteInt(1);
    WriteInt(0);
    WriteInt(0);
    WriteInt(-1);
    WriteInt(-1);
    WriteInt(-1);
    WriteInt(1);
    WriteInt(XJOXJFExportImpl::kBlockEnd);

    // A count of 0 or less leaves that kind of result out, and the grid is then written as
    // geometry alone. The results come after the nodes and elements whose order they follow.
    if (numScalarResults > 0)
        Write3DGridScalars(numScalarResults, nx, ny, nz);
    if (numVectorResults > 0)
        Write3DGridVectors(numVectorResults, nx, ny, nz);

    // A word that did not reach the disk leaves its error on the parser.
    if (parser.HasError())
    {
        parser.DiscardOutputFile();
        return SetErrorWithCause(XJ_ERROR_LOCATION("XJFExport::Export3DGrid"), parser,
                                 kErrFileWrite);
    }
    if (!CloseOutputFile())
        return SetErrorWithCause(XJ_ERROR_LOCATION("XJFExport::Export3DGrid"), parser,
                                 kErrFileWrite);
    return true;
}
