// The generator's main road: states become frames. Per state the database
// loads what the frame set shows, the frame of that state is made or kept
// and its parts are built (in parallel when the engine allows it); then
// legends, settings and item colours are completed and interstate or
// mode-shape frames are synthesised.
#include "XJOFrameGenerator.h"

#include "XJOAllocation.h"
#include "XJOClock.h"
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODataFEMModel.h"
#include "XJODataInterface.h"
#include "XJODataModelResults.h"
#include "XJODataSets.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetViewer.h"
#include "XJOInfoHandler.h"
#include "XJOPart.h"
#include "XJOSelection.h"
#include "XJOTrace.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

#include <cstdarg>
#include <memory>
#include <new>
#include <vector>

namespace XJFrameGeneratorGenerateImpl
{
// These two labels go through Where() into the errors raised by GenerateDisplayModel() and
// GenerateFrames(), so both report the same method name and only the line number tells them apart.
// The part helpers spell out their own method names.
const char* const kSource = "XJOFrameGenerator";
const char* const kGenerate = "XJFrameGenerator::GenerateDisplayModel()";

XJString Where(int line)
{
    return XJMakeErrorLocation(kSource, kGenerate, line);
}

// Lowers the frame set's restoring flag on every way out.
class RestoringScope
{
  public:
    explicit RestoringScope(XJFrameSet* frameSet) : m_pFrameSet(frameSet)
    {
        m_pFrameSet->SetRestoringFlag(true);
    }
    ~RestoringScope() { m_pFrameSet->SetRestoringFlag(false); }
    // A copy would lower the flag when it is destroyed, while the original scope is still running,
    // so copying is ruled out.
    RestoringScope(const RestoringScope&) = delete;
    RestoringScope& operator=(const RestoringScope&) = delete;

  private:
    XJFrameSet* m_pFrameSet;
};

// The state of a position: first the entry after the previous find, then a
// scan; null when the database does not hold it.
XJDataState* FindState(const XJDatabase& database, int stateID, int& last)
{
    // The caller keeps `last` between calls and starts it at -1, so the first try is entry 0. With
    // stored IDs 10, 20, 30 asked for in that order, each is found with one comparison. Asked for
    // 30 first, the try at entry 0 misses, the scan finds index 2 and `last` becomes 2. A miss
    // leaves `last` as it was.
    const int n = database.GetNumStates();
    const int next = last + 1;
    if (next >= 0 && next < n && database.GetStates()[next] &&
        database.GetStates()[next]->GetID() == stateID)
    {
        last = next;
        return database.GetStates()[next];
    }
    for (int i = 0; i < n; ++i)
    {
        XJDataState* state = database.GetStates()[i];
        if (state && state->GetID() == stateID)
        {
            last = i;
            return state;
        }
    }
    return nullptr;
}
} // namespace XJFrameGeneratorGenerateImpl

// ------------------------------------------------------------------ messages

void XJFrameGenerator::TraceMessage(const char* format, ...) const
{
    // Trace text needs a handler that is also enabled, whereas InfoMessage() posts to any handler.
    // Both tests come before the formatting, so a suppressed message costs no string.
    XJInfoHandler* handler = m_pFrameSet ? m_pFrameSet->GetInfoHandler() : nullptr;
    if (m_bQuiet || !handler || !handler->IsEnabled())
        return;
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    XJInfoHandler::PostInfo(handler, text);
}

void XJFrameGenerator::InfoMessage(const char* format, ...) const
{
    XJInfoHandler* handler = m_pFrameSet ? m_pFrameSet->GetInfoHandler() : nullptr;
    if (m_bQuiet || !handler)
        return;
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    XJInfoHandler::PostDebugInfo(handler, text);
}

// While UpdatePartsInParallel() has its records installed, each part index gets its own error
// object, so tasks do not write to the generator's single error state. In the serial loop, or with
// an index outside the records (7 when there are 5), the error goes to the generator itself.
XJErrorBase& XJFrameGenerator::PartErrorTarget(int partIndex)
{
    if (m_pPartErrors && partIndex >= 0 && partIndex < m_iNumPartErrors)
        return m_pPartErrors[partIndex];
    return *this;
}

// -------------------------------------------------------------- generation

bool XJFrameGenerator::GenerateDisplayModelQuiet(XJProgress* progress, int stateID,
                                                 bool clearFrames, bool forceReload)
{
    // The earlier value is put back rather than false, so a quiet call made while the generator is
    // already quiet does not switch messages on again. Quiet also skips the viewer's
    // ValidateCurrentFrames() step at the end of GenerateFrames().
    const bool quiet = m_bQuiet;
    m_bQuiet = true;
    const bool ok = GenerateDisplayModel(progress, stateID, clearFrames, forceReload);
    m_bQuiet = quiet;
    return ok;
}

bool XJFrameGenerator::GenerateDisplayModel(XJProgress* progress, int stateID, bool clearFrames,
                                            bool forceReload)
{
    using namespace XJFrameGeneratorGenerateImpl;
    // This exit sets no error, so the caller sees only false. Everything further down, including
    // the catch block and GenerateFrames(), dereferences the frame set without testing it again
    // and relies on this check.
    if (!m_pFrameSet)
        return false;
    // Memory can run out anywhere below: in our own objects, in the
    // database's reads, in growth that only counts its refusals. Either way
    // the display model is not what the settings ask for, so the generation
    // fails as a whole with the allocation error and keeps no frame.
    const unsigned long refusedBefore = XJGetAllocationFailures();
    // Depth and range are noted before any nested range is pushed. An exception skips the
    // PopRange() calls in GenerateFrames(), and the handler uses these two values to unwind the
    // progress to where the caller had it.
    const int level = XJProgress::GetLevel(progress);
    const XJIntRange range = progress ? progress->GetRange() : XJIntRange(0, 100);
    try
    {
        // The refusal count is sampled before the work and handed down. GenerateFrames() compares
        // it with the current count, so a refused allocation fails the run even when the call it
        // happened in reported success.
        return GenerateFrames(progress, stateID, clearFrames, forceReload, refusedBefore);
    }
    catch (const std::bad_alloc&)
    {
        while (XJProgress::GetLevel(progress) > level)
            XJProgress::PopRange(progress, range);
        SetAllocError(Where(__LINE__));
        // By now the stack is unwound, so the restoring flag set in GenerateFrames() is already
        // lowered when the frames are dropped.
        m_pFrameSet->SetNumFrames(0);
        XJProgress::SetPercent(progress, 100);
        PushGeneralError(Where(__LINE__), "Error creating display model");
        return false;
    }
}

bool XJFrameGenerator::GenerateFrames(XJProgress* progress, int stateID, bool clearFrames,
                                      bool forceReload, unsigned long refusedBefore)
{
    using namespace XJFrameGeneratorGenerateImpl;
    XJClockTimer stopwatch;
    TraceMessage("XJFrameGenerator::GenerateDisplayModel() called");
    // An error left from an earlier run would keep this run's out.
    ClearError();

    XJDatabase* database = GetDatabase();
    if (!database)
        return SetError(Where(__LINE__), kErrDisplayGenerator, "Database not found: ID: %d",
                        m_iDatabaseID);
    const int k = m_stateIDs.GetNumItems();
    if (m_iNumModeShapeFrames > 0)
    {
        // Mode-shape frames are all derived from one state, so zero states is refused here just as
        // two are. Both checks come before the frame set is touched, which leaves an existing
        // model as it was when the settings are illegal.
        if (k != 1)
            return SetError(Where(__LINE__), kErrIllegalParameters,
                            "Mode shape animation requires only one state specified.");
        if (m_iNumInterstateFrames > 0)
            return SetError(Where(__LINE__), kErrIllegalParameters,
                            "Interstate frames is not possible when doing mode shape animation");
    }

    // Raised only after the argument checks. From here on, returns and exceptions alike lower the
    // flag through the destructor.
    RestoringScope restoring(m_pFrameSet);
    m_pFrameSet->IncrementDrawRevision();

    const XJDataSetManager* setManager = database->GetSetManager();
    const int numSets = setManager ? setManager->GetNumSets() : 0;
    // This is the effective setting, not the stored one: an active fringe filter turns the removal
    // off. Since m_lastRun keeps this value too, switching the filter can count as a display
    // change although m_bRemoveInnerSurfaces was not touched.
    const bool removeInner = m_bRemoveInnerSurfaces && !IsFringeFilterEnabled();
    // Compares the settings that decide which elements show with those recorded by the last run
    // that got as far as m_lastRun below. The state list matters only when a visibility result is
    // chosen, and the number of sets only when particular sets are shown: with no visible sets now
    // or before, a change from 4 to 5 sets is ignored.
    const bool displayChanged =
        m_iVisibilityResultID != m_lastRun.visibilityResultID ||
        m_nSetModeMask != m_lastRun.setModeMask || m_nSetModeValue != m_lastRun.setModeValue ||
        (m_iVisibilityResultID >= 0 && !(m_stateIDs == m_lastRun.stateIDs)) ||
        (m_visibleSetIDs.GetNumItems() == 0 && m_lastRun.visibleSetIDs.GetNumItems() > 0) ||
        (m_visibleSetIDs.GetNumItems() > 0 &&
         (!(m_visibleSetIDs == m_lastRun.visibleSetIDs) || numSets != m_lastRun.numSets)) ||
        removeInner != m_lastRun.removeInnerSurfaces;

    if (clearFrames)
        m_pFrameSet->SetNumFrames(0);
    // Asking for a state outside the list is not an error: the call succeeds without generating
    // anything. The clearing above has already happened by then if it was requested.
    if (stateID >= 0 && m_stateIDs.Find(stateID) < 0)
        return true;

    XJProgress::Message(progress, "Generating Display Model...");
    // The load specification below stores pointers to these arrays and to members, not their
    // contents. The arrays must therefore stay in scope and keep their meaning until the last
    // AddState() call in the state loop.
    XJResultIDArray scalarIDs, vectorIDs, elementIDs;
    XJIntArray displacementIDs, visibilityIDs;
    GetAllScalarResultIDs(scalarIDs, true, true, false);
    GetAllVectorResultIDs(vectorIDs, true, false);
    GetDisplacementResultIDs(displacementIDs);
    GetVisibilityResultIDs(visibilityIDs);
    elementIDs = m_elementResultIDs;
    XJDataStateLoadSpec spec;
    spec.m_pModelIDs = &m_femModelIDs;
    spec.m_pScalarResultIDs = &scalarIDs;
    spec.m_pVectorResultIDs = &vectorIDs;
    spec.m_pElementResultIDs = &elementIDs;
    spec.m_pDisplacementIDs = &displacementIDs;
    spec.m_pTransformationIDs = &m_transformationResultIDs;
    spec.m_pVisibilityIDs = &visibilityIDs;
    spec.m_uGeometryOption = static_cast<unsigned int>(GetSetMode());
    spec.m_pSetIDs = &m_visibleSetIDs;

    const int n = m_iNumInterstateFrames > 0 ? m_iNumInterstateFrames : 0;
    // `fail` captures this by reference, so it must be set before `fail` is called. True drops all
    // frames; the database read errors set it to false to keep the first one.
    bool hard = true;
    bool partsRebuilt = false;
    bool resultsChanged = false;
    XJFrame* lastFrame = nullptr;
    // The failure exit: a read error keeps one frame, anything else none.
    auto fail = [&]() {
        XJProgress::SetPercent(progress, 100);
        if (hard)
        {
            m_pFrameSet->SetNumFrames(0);
        }
        else
        {
            // After a read error the display falls back to one frame, and the generator's state is
            // set to that frame's ID so that the settings agree with what is shown. If slot 0
            // holds no frame, nothing is kept.
            m_pFrameSet->SetNumFrames(m_pFrameSet->GetNumFrames() > 0 ? 1 : 0);
            XJFrame* first = m_pFrameSet->GetNumFrames() > 0 ? m_pFrameSet->GetFrame(0) : nullptr;
            if (first)
                SetStateID(first->GetFrameID());
            else
                m_pFrameSet->SetNumFrames(0);
            // The normal legend update after the state loop is skipped on this exit, so legends
            // without a colour texture get their tables refreshed here for the frame that stays.
            XJColorLegendHandler* legends = m_pFrameSet->GetColorLegendHandler();
            for (int i = 0; i < legends->GetNumLegends(); ++i)
            {
                XJColorLegend* legend = legends->GetLegend(i);
                if (legend && !legend->HasColorTexture())
                    legend->UpdateColorTables();
            }
        }
        // A refused allocation on the way is the cause, whatever the step
        // that gave up reported.
        if (XJGetAllocationFailures() != refusedBefore)
            PushError(Where(__LINE__), kErrAllocationFailed, "Error creating display model");
        else
            PushGeneralError(Where(__LINE__), "Error creating display model");
        return false;
    };

    // The slots are sized for the whole run before the loop. A slot that already holds a frame is
    // reused there, and an empty one gets a new frame.
    if (!m_pFrameSet->SetNumFrames(GetNumFrames()))
    {
        SetAllocError(Where(__LINE__));
        return fail();
    }
    if (!m_pFrameSet->UpdateSetAttributes())
    {
        SetErrorFromObject(Where(__LINE__), *m_pFrameSet, "Error updating set attributes");
        return fail();
    }
    // Derived objects made before a change of the set mode cut only the
    // elements the mode now shows: each one whose filter changes is
    // recomputed when its frame is prepared.
    if (XJCutPlaneManager* cutPlanes = m_pFrameSet->GetCutPlaneManager())
        cutPlanes->SetElementFilter(m_nSetModeMask, m_nSetModeValue);
    if (XJIsoSurfaceManager* isoSurfaces = m_pFrameSet->GetIsoSurfaceManager())
        isoSurfaces->SetElementFilter(m_nSetModeMask, m_nSetModeValue);
    if (XJIsoVolumeManager* isoVolumes = m_pFrameSet->GetIsoVolumeManager())
        isoVolumes->SetElementFilter(m_nSetModeMask, m_nSetModeValue);
    if (XJCutSurfaceManager* cutSurfaces = m_pFrameSet->GetCutSurfaceManager())
        cutSurfaces->SetElementFilter(m_nSetModeMask, m_nSetModeValue);

    // When a result decides visibility, its values are read for all states up front, before the
    // loop builds any part. The loop then loads the full specification one state at a time.
    if (m_iVisibilityResultID >= 0)
    {
        XJDataStateLoadSpec visibilitySpec;
        visibilitySpec.m_pModelIDs = &m_femModelIDs;
        visibilitySpec.m_pVisibilityIDs = &visibilityIDs;
        if (!database->AddStates(m_stateIDs, visibilitySpec, false, progress))
        {
            SetErrorWithCause(Where(__LINE__), *database, kErrFile,
                              "Error reading states for visibility.");
            hard = false;
            return fail();
        }
    }

    // The state loop's share of the progress bar: 25 percent when mode-shape frames follow, 50
    // when interstate frames follow, otherwise all of it. The later step takes the rest, for
    // example 25 to 100.
    const int share = m_iNumModeShapeFrames > 0 ? 25 : (n > 0 ? 50 : 100);
    const XJIntRange outer = XJProgress::PushRange(progress, 0, share);
    // With four states each gets 25 percent, so position 1 runs from 25 to 50. The fallback of 1
    // avoids a division by zero for an empty list, where the loop body does not run.
    const float perState = k > 0 ? 100.0f / float(k) : 1.0f;
    const XJDataInterface* dataInterface = database->GetInterface();
    // States already in the database are read again when the caller forces it, or when the data
    // interface asks for a reload on changed settings and the display settings did change.
    const bool reload =
        forceReload || (dataInterface && dataInterface->GetReloadOnSettingsChange() &&
                        (forceReload || displayChanged));
    int lastFound = -1;
    bool cancelled = false;
    for (int i = 0; i < m_stateIDs.GetNumItems() && !cancelled; ++i)
    {
        const int id = m_stateIDs[i];
        // Skipped states still count in `i`, so a single regenerated state lands in the same slot,
        // and in the same part of the progress range, as in a full run. The frames of the other
        // states are left alone.
        if (stateID >= 0 && id != stateID)
            continue;
        const XJIntRange stateRange =
            XJProgress::PushRange(progress, int(float(i) * perState), int(float(i + 1) * perState));
        XJProgress::SetPercent(progress, 10);
        // Cancelling is looked at only in a full run and from the second state on, so at least the
        // first frame is complete. With five states and a cancel noticed at position 2, the frame
        // at position 1 is dropped as well: one frame remains and the state list is cut to match.
        if (stateID < 0 && i > 0 && XJProgress::IsCancelled(progress))
        {
            m_pFrameSet->SetNumFrames(1);
            m_stateIDs.Remove(1, -1);
            InfoMessage("Animation setup aborted.");
            XJProgress::PopRange(progress, stateRange);
            cancelled = true;
            break;
        }

        const XJIntRange loadRange = XJProgress::PushRange(progress, 10, 60);
        const bool loaded = database->AddState(id, spec, reload, progress);
        XJProgress::PopRange(progress, loadRange);
        if (!loaded)
        {
            // Ranges are a stack: every exit from the loop body pops the state's range first and
            // then the outer one, the reverse of the order they were pushed.
            XJProgress::PopRange(progress, stateRange);
            XJProgress::PopRange(progress, outer);
            SetErrorFromObject(Where(__LINE__), *database,
                               "Error reading state ID=%d from DataModel.", id);
            hard = false;
            return fail();
        }
        XJProgress::SetPercent(progress, 65);
        if (m_visibleSetIDs.GetNumItems() > 0 && !LoadVisibleSets(database, id))
        {
            XJProgress::PopRange(progress, stateRange);
            XJProgress::PopRange(progress, outer);
            SetErrorWithCause(Where(__LINE__), *database, kErrFile, "Error reading sets.");
            hard = false;
            return fail();
        }
        XJProgress::SetPercent(progress, 70);

        XJDataState* state = FindState(*database, id, lastFound);
        if (!state)
        {
            // Loaded yet not held: nothing to build the frame from.
            XJProgress::PopRange(progress, stateRange);
            XJProgress::PopRange(progress, outer);
            SetError(Where(__LINE__), kErrGeneral, "Error reading state ID=%d from DataModel.", id);
            hard = false;
            return fail();
        }

        // Interstate frames sit between the states' own frames. With n = 3, states 0, 1 and 2 go
        // to slots 0, 4 and 8, leaving slots 1 to 3 and 5 to 7 free. With n = 0 slot and position
        // are the same.
        const int f = n > 0 ? i * (n + 1) : i;
        bool stateChanged = false;
        XJFrame* frame = f < m_pFrameSet->GetNumFrames() ? m_pFrameSet->GetFrame(f) : nullptr;
        if (frame)
        {
            // A kept frame may have shown another state before. The flag tells the part update
            // that what the frame holds belongs to a different state; with the same ID it stays
            // false and unchanged parts can be kept.
            stateChanged = frame->GetFrameID() != id;
            if (stateChanged)
                frame->SetFrameID(id);
        }
        else
        {
            // A slot beyond the frame set's size gives no frame either, so it ends in the same
            // allocation error as a refused frame.
            frame = f < m_pFrameSet->GetNumFrames() ? m_pFrameSet->CreateFrame() : nullptr;
            if (!frame)
            {
                XJProgress::PopRange(progress, stateRange);
                XJProgress::PopRange(progress, outer);
                SetAllocError(Where(__LINE__));
                return fail();
            }
            frame->SetFrameID(id);
            m_pFrameSet->SetFrame(f, frame);
            TraceMessage("XJFrame created. StateID: %d", id);
            stateChanged = true;
        }

        const XJIntRange partRange = XJProgress::PushRange(progress, 70, 100);
        bool frameRebuilt = false;
        bool frameResults = false;
        // `hard` is still true here, so a part that cannot be built removes every frame, including
        // those finished earlier in this loop.
        const bool built = UpdatePartsOfFrame(frame, i, state, stateChanged, displayChanged,
                                              removeInner, frameRebuilt, frameResults, progress);
        XJProgress::PopRange(progress, partRange);
        if (!built)
        {
            XJProgress::PopRange(progress, stateRange);
            XJProgress::PopRange(progress, outer);
            return fail();
        }
        // The flags are gathered over all states: one rebuilt part in one frame is enough to
        // notify the selection manager at the end, and one changed result enough to refresh the
        // contour lines.
        partsRebuilt = partsRebuilt || frameRebuilt;
        resultsChanged = resultsChanged || frameResults;
        m_pFrameSet->OnFrameGenerated(f, frame);
        if (stateChanged || displayChanged)
            frame->SetFringeVisibilityDirty();
        lastFrame = frame;
        XJProgress::PopRange(progress, stateRange);
    }
    TraceMessage("State loop finished. Time: %s", ~stopwatch.FormatElapsedSeconds());

    UpdateScalarAndItemColorLegends();
    if (!EnsureAllFramesHaveSameNumParts())
    {
        XJProgress::PopRange(progress, outer);
        return fail();
    }
    XJProgress::SetPercent(progress, share);
    XJProgress::PopRange(progress, outer);

    if (!UpdateItemColors(database, progress))
        return fail();
    XJProgress::Message(progress, "Updating Frame Set settings...");

    // After a cancel only one frame is left, so there is no second state to interpolate towards.
    if (n > 0 && !cancelled)
    {
        const XJIntRange range = XJProgress::PushRange(progress, share, 100);
        const bool ok = CreateInterpolatedFrames(progress);
        XJProgress::PopRange(progress, range);
        if (!ok)
            return fail();
    }
    if (m_iNumModeShapeFrames > 0)
    {
        const XJIntRange range = XJProgress::PushRange(progress, share, 100);
        const bool ok = CreateModeShapeFrames(progress);
        XJProgress::PopRange(progress, range);
        if (!ok)
            return fail();
    }

    if (!m_pFrameSet->UpdatePartAttributes())
    {
        SetErrorFromObject(Where(__LINE__), *m_pFrameSet, "Error updating part attributes");
        return fail();
    }
    if (!UpdateScalarAndVectorSettings())
        return fail();

    // A full run prepares the whole frame set. A single-state run brings only the regenerated
    // frame up to date, which spares the others the work.
    if (stateID < 0)
    {
        m_pFrameSet->PrepareFrameSet(true);
    }
    else if (lastFrame)
    {
        lastFrame->SetPartDataFlags(false);
        lastFrame->UpdateEdgeTypes();
    }

    if ((resultsChanged && m_contourResultID.resultID >= 0) || IsFringeFilterEnabled())
        m_pFrameSet->UpdateContourLines();
    m_pFrameSet->UpdatePartLegend();

    // Recorded only once all steps above have succeeded. A run that fails earlier leaves the old
    // values, so the next one still compares against the settings of the last model that was
    // built.
    m_lastRun.setModeMask = m_nSetModeMask;
    m_lastRun.setModeValue = m_nSetModeValue;
    m_lastRun.visibilityResultID = m_iVisibilityResultID;
    m_lastRun.stateIDs = m_stateIDs;
    m_lastRun.visibleSetIDs = m_visibleSetIDs;
    m_lastRun.numSets = numSets;
    m_lastRun.removeInnerSurfaces = removeInner;

    m_pFrameSet->OnDisplayModelGenerated();
    if (!m_bQuiet)
        XJFrameSetViewer::Get().ValidateCurrentFrames(m_pFrameSet->GetViewManager(),
                                                      m_pFrameSet->GetID());
    if (partsRebuilt)
        m_pFrameSet->GetSelectionManager()->OnPartsRebuilt();
    database->FreeUnusedData();

    // Anything refused on the way (a text, a grown list) leaves the model
    // short of something: it is not handed out.
    const XJString took = stopwatch.FormatElapsedSeconds();
    if (XJGetAllocationFailures() != refusedBefore)
    {
        SetAllocError(Where(__LINE__));
        hard = true;
        return fail();
    }
    XJProgress::SetPercent(progress, 100);
    XJProgress::Message(progress, "Done.");
    InfoMessage("Display model generated. Time used: %s", ~took);
    return true;
}

// ------------------------------------------------------------ parts of a frame

bool XJFrameGenerator::UpdatePartsInParallel(XJFrame* frame, int statePosition,
                                             XJDataState* state, bool stateChanged,
                                             bool displayChanged, bool removeInnerSurfaces,
                                             float creaseAngle, int numParts,
                                             bool& geometryChanged, bool& partsRebuilt,
                                             bool& resultsChanged)
{
    // Every task writes only its own slots: its result, its flags and its
    // error record; they are merged here once all have finished.
    std::unique_ptr<XJErrorBase[]> errors(new (std::nothrow) XJErrorBase[size_t(numParts)]);
    // One byte per part, not std::vector<bool>, whose neighbouring elements share storage and
    // cannot be written by several tasks at once. The zero it starts with means not done, so a
    // part that failed and one that never ran read the same.
    std::vector<unsigned char> outcome;
    if (!errors)
        return SetAllocError(XJMakeErrorLocation("XJOFrameGenerator",
                                                 "XJFrameGenerator::UpdatePartsOfFrame()",
                                                 __LINE__));
    outcome.assign(size_t(numParts), 0);
    enum
    {
        kDone = 1,
        kGeometry = 2,
        kRebuilt = 4,
        kResults = 8
    };
    // Set before the tasks start and put back after parallel_for returns, which it does only when
    // its tasks have ended. Quiet keeps the tasks from posting messages, and the installed records
    // steer their errors to PartErrorTarget().
    const bool quiet = m_bQuiet;
    m_bQuiet = true;
    m_pPartErrors = errors.get();
    m_iNumPartErrors = numParts;
    auto body = [&](const tbb::blocked_range<int>& range) {
        for (int j = range.begin(); j != range.end(); ++j)
        {
            bool geometry = false, rebuilt = false, results = false;
            const bool ok = UpdatePartCatching(frame, state, statePosition, j, displayChanged,
                                               creaseAngle, removeInnerSurfaces, stateChanged,
                                               geometry, rebuilt, results);
            // A finished part with new geometry that was rebuilt gives 1 + 2 + 4 = 7. A part that
            // failed after being rebuilt gives 4: without kDone it counts as failed, but its other
            // flags still reach the merge.
            outcome[size_t(j)] = static_cast<unsigned char>((ok ? kDone : 0) |
                                                            (geometry ? kGeometry : 0) |
                                                            (rebuilt ? kRebuilt : 0) |
                                                            (results ? kResults : 0));
        }
    };
    bool ran = true;
    try
    {
        tbb::task_group_context context;
        // A grain size of 1 lets the range be split down to single parts, which helps when a few
        // parts are much larger than the rest.
        tbb::parallel_for(tbb::blocked_range<int>(0, numParts, 1), body, tbb::auto_partitioner(),
                          context);
    }
    catch (const std::bad_alloc&)
    {
        // The scheduler could not hand out the work.
        ran = false;
    }
    m_pPartErrors = nullptr;
    m_iNumPartErrors = 0;
    m_bQuiet = quiet;
    if (!ran)
        return SetAllocError(XJMakeErrorLocation("XJOFrameGenerator",
                                                 "XJFrameGenerator::UpdatePartsOfFrame()",
                                                 __LINE__));

    for (int j = 0; j < numParts; ++j)
    {
        const unsigned char o = outcome[size_t(j)];
        geometryChanged = geometryChanged || (o & kGeometry);
        partsRebuilt = partsRebuilt || (o & kRebuilt);
        resultsChanged = resultsChanged || (o & kResults);
    }
    // The serial loop stops at the first failing part: report that one.
    for (int j = 0; j < numParts; ++j)
    {
        // The scan goes by index, not by time of failure: if parts 3 and 9 both fail, the error of
        // part 3 is reported even when 9 failed first. Without a record the method still returns
        // false, and the general error is added by the caller's failure exit.
        if (outcome[size_t(j)] & kDone)
            continue;
        if (errors[size_t(j)].HasError())
        {
            XJError error;
            errors[size_t(j)].GetError(error);
            SetErrorFrom(XJMakeErrorLocation("XJOFrameGenerator",
                                             "XJFrameGenerator::UpdatePartsOfFrame()", __LINE__),
                         error);
        }
        return false;
    }
    return true;
}

bool XJFrameGenerator::UpdatePartCatching(XJFrame* frame, XJDataState* state, int statePosition,
                                          int partIndex, bool displayChanged, float creaseAngle,
                                          bool removeInnerSurfaces, bool stateChanged,
                                          bool& geometryChanged, bool& partsRebuilt,
                                          bool& resultsChanged)
{
    // Catching here keeps a shortage in one part from leaving a parallel task as an exception,
    // which would make TBB cancel the remaining tasks. It becomes an ordinary failure, stored
    // where PartErrorTarget() points.
    try
    {
        return UpdatePart(frame, state, statePosition, partIndex, displayChanged, creaseAngle,
                          removeInnerSurfaces, stateChanged, geometryChanged, partsRebuilt,
                          resultsChanged);
    }
    catch (const std::bad_alloc&)
    {
        // The part is left half built; the frame that holds it fails.
        return PartErrorTarget(partIndex).SetAllocError(XJMakeErrorLocation(
            "XJOFrameGenerator", "XJFrameGenerator::UpdatePart()", __LINE__));
    }
}

bool XJFrameGenerator::UpdatePartsOfFrame(XJFrame* frame, int statePosition, XJDataState* state,
                                          bool stateChanged, bool displayChanged,
                                          bool removeInnerSurfaces, bool& partsRebuilt,
                                          bool& resultsChanged, XJProgress* progress)
{
    if (!frame || !state)
        return false;
    XJStepTimer timer("UpdatePartsOfFrame");
    const int p = state->GetNumParts(&m_femModelIDs);
    // Progress is reported every step-th part: 250 parts give a step of 2, and fewer than 200 give
    // 1. Only the serial loop uses it.
    const int step = p / 100 > 1 ? p / 100 : 1;
    const float crease = m_pFrameSet->GetAttributes().GetNormalEdgeThreshold();

    // Parts of kind kAddedPart do not come from the state. They are taken out before the frame is
    // resized to the state's own part count and appended again afterwards, so the state's parts
    // keep indices 0 to p - 1.
    std::vector<XJPart*> added;
    int numAdded = 0;
    for (int i = 0; i < frame->GetNumParts(); ++i)
    {
        const XJPart* part = frame->GetPart(i);
        if (part && part->GetPartKind() == XJPart::kAddedPart)
            ++numAdded;
    }
    try
    {
        // Reserved before anything is detached: push_back then has no need to allocate, and cannot
        // throw while a detached part has no owner.
        added.reserve(size_t(numAdded));
    }
    catch (const std::bad_alloc&)
    {
        frame->SetDataState(nullptr);
        return SetAllocError(XJMakeErrorLocation("XJOFrameGenerator",
                                                 "XJFrameGenerator::UpdatePartsOfFrame()",
                                                 __LINE__));
    }
    for (int i = 0; i < frame->GetNumParts(); ++i)
    {
        XJPart* part = frame->GetPart(i);
        if (part && part->GetPartKind() == XJPart::kAddedPart)
            added.push_back(frame->DetachPart(i));
    }
    // Must run on every way out once parts are detached, as only this list still holds them. A
    // part the frame refuses is deleted here, and clearing the list keeps it from being handed
    // over twice.
    auto restoreAdded = [&]() {
        for (XJPart* part : added)
            if (frame->AddPart(part) < 0)
                delete part;
        added.clear();
    };
    if (!frame->SetNumParts(p))
    {
        restoreAdded();
        // On failure the frame lets go of its data state, so it does not point to a state that its
        // parts may not match.
        frame->SetDataState(nullptr);
        return SetAllocError(XJMakeErrorLocation("XJOFrameGenerator",
                                                 "XJFrameGenerator::UpdatePartsOfFrame()",
                                                 __LINE__));
    }

    bool geometryChanged = false;
    bool rebuilt = false;
    // A single part gains nothing from being handed to the scheduler and takes the serial path.
    if (XJAPIGetMultiThreading() && p > 1)
    {
        if (!UpdatePartsInParallel(frame, statePosition, state, stateChanged, displayChanged,
                                   removeInnerSurfaces, crease, p, geometryChanged, rebuilt,
                                   resultsChanged))
        {
            restoreAdded();
            frame->SetDataState(nullptr);
            return false;
        }
    }
    else
    {
        for (int j = 0; j < p; ++j)
        {
            if (j % step == 0)
                XJProgress::SetStep(progress, j, p);
            bool geometry = false;
            if (!UpdatePartCatching(frame, state, statePosition, j, displayChanged, crease,
                                    removeInnerSurfaces, stateChanged, geometry, rebuilt,
                                    resultsChanged))
            {
                restoreAdded();
                frame->SetDataState(nullptr);
                return false;
            }
            geometryChanged = geometryChanged || geometry;
        }
    }
    timer.PrintLapMs("part loop", true);
    partsRebuilt = partsRebuilt || rebuilt;

    // The state's displacement range (its models' displaced minimum and
    // maximum) follows the displaced nodes its parts now show.
    if (m_iDisplacementResultID >= 0)
        for (int k = 0; k < state->GetNumFEMModels(); ++k)
        {
            XJDataFEMModel* model = state->GetFEMModel(k);
            XJDataDisplacements* displacements =
                model ? model->GetDisplacementsByID(m_iDisplacementResultID) : nullptr;
            if (!displacements)
                continue;
            TraceMessage("Computing displaced min/max.");
            displacements->ComputeRange(model->GetGeometry(), true);
        }

    restoreAdded();
    frame->SetBoundingBoxDirty();
    // Cut planes, isosurfaces and the other derived displays were made from the old geometry or
    // state, so they are dropped. When neither changed, they stay with the frame.
    if (stateChanged || geometryChanged)
    {
        frame->ClearDisplayCutPlanes();
        frame->ClearDisplayIsoSurfaces();
        frame->ClearDisplayIsoVolumes();
        frame->ClearDisplayParticleTraces();
        frame->ClearDisplayCutSurfaces();
    }
    // The state is attached only after all parts are built; the failure exits above attach null
    // instead.
    frame->SetDataState(state);
    frame->SetFrameType(XJFrame::kStateFrame);
    timer.PrintLapMs("Total", false);
    return true;
}

bool XJFrameGenerator::EnsureAllFramesHaveSameNumParts()
{
    // Gives every frame the part count of the largest one: counts of 12, 14 and 12 become 14 each.
    // Empty slots, such as those waiting for interstate frames, are skipped in both loops. It runs
    // before the synthesised frames are made, so these start from states with equal part counts.
    int largest = 0;
    bool equal = true;
    int first = -1;
    for (int i = 0; i < m_pFrameSet->GetNumFrames(); ++i)
    {
        const XJFrame* frame = m_pFrameSet->GetFrame(i);
        if (!frame)
            continue;
        const int n = frame->GetNumParts();
        if (first < 0)
            first = n;
        else if (n != first)
            equal = false;
        if (n > largest)
            largest = n;
    }
    if (equal)
        return true;
    TraceMessage("Warning: Different number of parts found in the FrameSet's frames. Adding "
                 "empty parts");
    for (int i = 0; i < m_pFrameSet->GetNumFrames(); ++i)
    {
        XJFrame* frame = m_pFrameSet->GetFrame(i);
        if (frame && frame->GetNumParts() < largest && !frame->SetNumParts(largest))
            return SetAllocError(XJMakeErrorLocation(
                "XJOFrameGenerator", "XJFrameGenerator::EnsureAllFramesHaveSameNumParts()",
                __LINE__));
    }
    return true;
}
