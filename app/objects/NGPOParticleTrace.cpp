/*
 * Keeps the settings, drawing attributes and seed box of one group of particle traces, either a
 * single trace or one trace per seed of a box, as private copies and pushes them to the engine's
 * trace manager. Init fills the copies from the manager's defaults or from an existing trace.
 * ApplyValue changes one field of a copy and then pushes it through UpdateSingleTrace or
 * UpdateBoxTraces, while ApplyValues lets the base class set the values first and pushes once at
 * the end. Reading takes the values from the copies, apart from the information text, which the
 * view case supplies. The id list ties the object to its engine traces, and a box's seed points
 * come from the active view, so the view must be given the box before the traces are updated.
 */
#include "NGPOParticleTrace.h"

#include "NGGlobals.h"
#include "NGPropInfo.h"
#include "NGPropVal.h"
#include "NGSettings.h"
#include "NGParticleTraceBox.h"
#include "NGPropertiesCase.h"
#include "NGPropertiesView.h"

#include "XJOBoundingBox.h"
#include "XJODerivedObjects.h"
#include "XJOFrameSet.h"
#include "XJOParticleTrace.h"
#include "XJOViewManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <unordered_map>
#include <vector>

namespace ng_po_particle_trace
{
// The numeric ranges matter as well as the values: ApplyValue and ReadValue send 1704 to 1715 to
// the box, other ids below kShowTrace to the trace settings, and the rest to the draw attributes.
// A new id must lie in the range of the copy that holds its field.
enum
{
    kSeedPoint = 1700,
    kVectorResult = 1701,
    kMapScalar = 1702,
    kMapVector = 1703,
    kParticlesOnEdge = 1704,
    kRealTime = 1705,
    kBoxCenter = 1706,
    kBoxAxisX = 1707,
    kBoxAxisY = 1708,
    kBoxAxisZ = 1709,
    kCountX = 1710,
    kCountY = 1711,
    kCountZ = 1712,
    kSizeX = 1713,
    kSizeY = 1714,
    kSizeZ = 1715,
    kForward = 1730,
    kBackward = 1731,
    kMaxNumPoints = 1732,
    kNorm = 1733,
    kSurfThreshold = 1734,
    kExtrapolate = 1735,
    kExtrapolateRatio = 1736,
    kTransient = 1737,
    kShowTrace = 1751,
    kDrawStyle = 1752,
    kIncremental = 1753,
    kColor = 1754,
    kLineWidth = 1755,
    kPointSize = 1756,
    kFringes = 1757,
    kVectors = 1758,
    kColorByScalar = 1760,
    kVectorScale = 1761,
    kShowStartPoint = 1762,
    kDraw3D = 1764,
    kEmitFactor = 1765,
    kFeatureSize = 1766,
    kTailShow = 1771,
    kTailDrawStyle = 1772,
    kTailTimeSpan = 1773,
    kTailColor = 1774,
    kTailLineWidth = 1775,
    kTailPointSize = 1776,
    kTailFringes = 1777,
    kTailVectors = 1778,
    kRelativeSize = 1786,
    kInformation = 1790,
    kCometLength = 1791,
    kCometMinWidth = 1792,
    kCometMaxWidth = 1793,
    kCometFringeByHead = 1794,
    kCometTransparentHead = 1795,
    kCometBehindSeed = 1796
};

// The update flags of a changed result (legend and display model), and of
// a rename (the workspace tree and the pane).
constexpr int kResultFlags = 5;
constexpr int kTreeAndPane = 0x60;
// The highest seed count on one axis. Three axes at this value would still give 1,000,000,000
// seeds, so the total is tested separately against GetMaxBoxTraces.
constexpr int kMaxCount = 1000;

// A box with this axis count changed; null for another property.
int* BoxCount(NGParticleTraceBoxParams& box, int id)
{
    // The pointer leads into the caller's box, so the same id table serves both applying and
    // reading. Null tells the caller to try the next kind of field.
    return id == kCountX   ? &box.countX
           : id == kCountY ? &box.countY
           : id == kCountZ ? &box.countZ
                           : nullptr;
}

float* BoxSize(NGParticleTraceBoxParams& box, int id)
{
    return id == kSizeX   ? &box.sizeX
           : id == kSizeY ? &box.sizeY
           : id == kSizeZ ? &box.sizeZ
                          : nullptr;
}

XJVector* BoxVector(NGParticleTraceBoxParams& box, int id)
{
    // These ids hold whole vectors, so a single property value replaces all three components at
    // once.
    switch (id)
    {
    case kBoxCenter:
        return &box.center;
    case kBoxAxisX:
        return &box.axisX;
    case kBoxAxisY:
        return &box.axisY;
    case kBoxAxisZ:
        return &box.axisZ;
    default:
        return nullptr;
    }
}

// Gives the trace's method when it is of type 0, else null, so callers must test the result. The
// method can be changed through this pointer although the record is const here, and the record
// does not notice such a change.
XJBasicParticle* BasicMethod(const XJParticleTrace& settings)
{
    XJParticleTraceMethod* method = settings.GetMethod();
    return method && method->GetType() == 0 ? dynamic_cast<XJBasicParticle*>(method) : nullptr;
}

// The draw attributes' fields by property id: bools, ints and floats.
bool* DrawBool(XJParticleTraceAttributes& a, int id)
{
    // No id appears in more than one of the four Draw lookups, so callers can try them in turn and
    // take the first pointer that is not null. The pointer leads into the attributes passed in and
    // serves both reading and writing.
    switch (id)
    {
    case kShowTrace:
        return &a.m_bShowTrace;
    case kDraw3D:
        return &a.m_bDraw3DPrimitives;
    case kIncremental:
        return &a.m_bIncremental;
    case kShowStartPoint:
        return &a.m_bShowStartPosition;
    case kFringes:
        return &a.m_bFringes;
    case kVectors:
        return &a.m_bVectors;
    case kColorByScalar:
        return &a.m_bColorVectorsByScalar;
    case kRelativeSize:
        return &a.m_bRelativeFeatureSize;
    case kCometFringeByHead:
        return &a.m_bCometTailWithoutFringes;
    case kCometBehindSeed:
        return &a.m_bCometTailBeforeTimeZero;
    case kCometTransparentHead:
        return &a.m_bTransparentCometHeads;
    case kTailShow:
        return &a.m_bShowTail;
    case kTailFringes:
        return &a.m_bTailFringes;
    case kTailVectors:
        return &a.m_bTailVectors;
    default:
        return nullptr;
    }
}

int* DrawInt(XJParticleTraceAttributes& a, int id)
{
    switch (id)
    {
    case kDrawStyle:
        return &a.m_iDrawStyle;
    case kLineWidth:
        return &a.m_iLineWidth;
    case kPointSize:
        return &a.m_iPointSize;
    case kEmitFactor:
        return &a.m_iEmitFactor;
    case kTailDrawStyle:
        return &a.m_iTailDrawStyle;
    case kTailLineWidth:
        return &a.m_iTailLineWidth;
    case kTailPointSize:
        return &a.m_iTailPointSize;
    default:
        return nullptr;
    }
}

float* DrawFloat(XJParticleTraceAttributes& a, int id)
{
    switch (id)
    {
    case kVectorScale:
        return &a.m_fVectorScaleFactor;
    case kFeatureSize:
        return &a.m_fFeatureSize;
    case kCometMinWidth:
        return &a.m_fCometMinWidth;
    case kCometMaxWidth:
        return &a.m_fCometMaxWidth;
    case kTailTimeSpan:
        return &a.m_fTailTimeSpan;
    default:
        return nullptr;
    }
}

XJColor* DrawColor(XJParticleTraceAttributes& a, int id)
{
    return id == kColor ? &a.m_color : id == kTailColor ? &a.m_tailColor : nullptr;
}

// The view is looked up at each call, so a box takes its seeds from whichever view is active at
// that moment.
NGPropertiesView* ActiveView()
{
    return NGPropertiesView::Of(NGGetActiveView());
}

// Removes the traces of the ids from the given position on: their indices
// found in one pass and removed from the last, so that a box's traces (at
// the end of the list) cost no search and little moving each.
void RemoveTraces(XJParticleTraceManager& manager, const XJIntArray& ids, int from)
{
    // Only the keys are used. An id the manager does not hold matches nothing below and is passed
    // over.
    std::unordered_map<int, int> wanted;
    for (int i = from; i < ids.GetNumItems(); ++i)
        wanted.emplace(ids[i], i);
    std::vector<int> indices;
    for (int i = 0; i < manager.GetNumParticleTraces(); ++i)
        if (wanted.count(manager.GetParticleTraceID(i)))
            indices.push_back(i);
    // The indices were collected in rising order, so walking backwards leaves those still to come
    // valid. With 3, 7 and 8, removing 3 first would shift the other two to 6 and 7.
    for (auto index = indices.rbegin(); index != indices.rend(); ++index)
        manager.Remove(*index);
}
} // namespace ng_po_particle_trace

// With the seed flag false, the first UpdateBoxTraces fetches the seeds even if its caller says
// they have not changed.
NGPOParticleTrace::NGPOParticleTrace() : NGPropertiesObject(4096), m_bHaveSeedPoints(false)
{
    SetClassName("NGPOParticleTrace");
}

// The engine traces stay: DeleteTraces removes them.
NGPOParticleTrace::~NGPOParticleTrace() = default;

// The setting is read afresh on each call, so a changed preference counts from the next check on.
// Zero or a negative number falls back to the default, as does having no settings object.
int NGPOParticleTrace::GetMaxBoxTraces()
{
    int limit = kDefaultMaxBoxTraces;
    if (NGSettings* settings = NGGetSettings())
        settings->ReadInt(XJString("Preferences/MaxParticleTraceBoxTraces"), limit);
    return limit > 0 ? limit : kDefaultMaxBoxTraces;
}

XJParticleTraceManager* NGPOParticleTrace::GetManager() const
{
    XJFrameSet* frameSet = GetFrameSet();
    return frameSet ? frameSet->GetParticleTraceManager() : nullptr;
}

// Prepares the copies for a trace id, or for none when the id is negative, in which case the
// present id list is kept. A single point only gets its copies here and its engine trace at the
// first update, while a box also creates its traces at once. False means an unsupported subtype,
// no frame set or manager, or no memory.
bool NGPOParticleTrace::Init(int traceID)
{
    if (traceID >= 0)
    {
        m_traceIDs.SetSize(0);
        m_traceIDs.Add(traceID);
    }
    const int subType = GetClassSubType();
    if (subType != kSinglePoint && subType != kRectangle && subType != kBox)
        return false;
    XJFrameSet* frameSet = GetFrameSet();
    XJParticleTraceManager* manager = GetManager();
    if (!frameSet || !manager)
        return false;
    // A repeated Init reuses the records it already has. The nothrow form returns null when memory
    // runs out, which the test below turns into a false return.
    if (!m_pSettings)
        m_pSettings.reset(new (std::nothrow) XJParticleTrace);
    if (!m_pDrawAttributes)
        m_pDrawAttributes.reset(new (std::nothrow) XJParticleTraceAttributes);
    if (!m_pSettings || !m_pDrawAttributes)
        return false;
    // The defaults go in first, so the copies are complete even when the given id is unknown to
    // the manager.
    m_pSettings->Copy(manager->GetDefaultParticleTrace(), true);
    *m_pDrawAttributes = manager->GetDefaultAttributes();
    // This must come before the existing trace is copied, so that a trace already in the case
    // keeps its own vector result and only a new one starts with the case's first.
    if (const auto* viewCase = NGPropertiesCase::Of(frameSet))
        m_pSettings->SetTraceVectorID(viewCase->GetFirstVectorResultID());
    if (traceID >= 0)
    {
        const int index = manager->GetIndexOfID(traceID);
        if (index >= 0)
        {
            m_pSettings->Copy(*manager->GetParticleTrace(index), true);
            *m_pDrawAttributes = *manager->GetAttributes(index);
        }
    }
    if (subType != kBox)
        return true;

    // The middle half of the model on each axis.
    XJBoundingBox box;
    // A model reaching from 0 to 8 on an axis gives a box from 2 to 6. Without valid bounds a unit
    // cube about the origin takes its place.
    if (frameSet->GetBoundingBox(box, 0, false, true, false) && box.IsValid())
        box.Scale(-0.25f, -0.25f, -0.25f);
    else
        box.Set(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
    if (!m_pBox)
        m_pBox.reset(new (std::nothrow) NGParticleTraceBoxParams);
    if (!m_pBox)
        return false;
    const XJVector extent = box.GetExtent();
    *m_pBox = NGParticleTraceBoxParams();
    m_pBox->sizeX = extent.x;
    m_pBox->sizeY = extent.y;
    m_pBox->sizeZ = extent.z;
    // Two seeds on each axis make 2 x 2 x 2 = 8 traces to begin with.
    m_pBox->countX = m_pBox->countY = m_pBox->countZ = 2;
    m_pBox->center = box.GetCenter();
    m_pBox->realTime = false;
    m_pBox->particlesOnEdge = true;
    // The view needs the new box first, because UpdateBoxTraces asks the view for the seed points.
    if (NGPropertiesView* view = ng_po_particle_trace::ActiveView())
        view->SetParticleTraceBox(*m_pBox);
    UpdateBoxTraces(true, true, true);
    return true;
}

// Removes this object's engine traces and forgets their ids, but keeps the copies, so a later
// update can create traces again from the same settings.
void NGPOParticleTrace::DeleteTraces()
{
    if (XJParticleTraceManager* manager = GetManager())
        ng_po_particle_trace::RemoveTraces(*manager, m_traceIDs, 0);
    // The list is emptied even without a manager. The views are asked only afterwards, when the
    // traces are already gone, since each one checks whether its animation still has a source.
    m_traceIDs.SetSize(0);
    XJViewManager* views = NGGetViewManager();
    if (!views)
        return;
    // A particle animation with no trace left to step has ended.
    for (int i = 0; i < views->GetNumViews(); ++i)
        if (NGPropertiesView* view = NGPropertiesView::Of(views->GetView(i)))
            view->EndAnimationWithoutSource();
    views->RedrawAllViews(false);
}

// Pushes the copies to the single engine trace, creating it on the first call. The two flags
// choose which copy is sent. False means nothing was pushed.
bool NGPOParticleTrace::UpdateSingleTrace(bool settingsChanged, bool drawChanged)
{
    XJFrameSet* frameSet = GetFrameSet();
    XJParticleTraceManager* manager = GetManager();
    if (!frameSet || !manager || !NGGetActiveView() || !m_pSettings || !m_pDrawAttributes)
        return false;
    int index = -1;
    if (m_traceIDs.GetNumItems() > 0)
    {
        // A trace that was created earlier but is no longer in the manager is not created again;
        // the update just fails.
        index = manager->GetIndexOfID(m_pSettings->GetID());
        if (index < 0)
            return false;
    }
    else
    {
        // INT_MAX is the manager's answer when no id is free.
        const int id = manager->GetFreeID(0);
        if (id == INT_MAX)
            return false;
        index = manager->Add(id);
        if (index < 0)
            return false;
        // The record has to carry the new id, because the next call finds the trace through it.
        m_pSettings->SetID(id);
        m_traceIDs.Add(id);
        // A new trace has received neither copy yet, so both are pushed whatever the caller asked
        // for.
        settingsChanged = drawChanged = true;
    }
    if (settingsChanged)
        manager->ApplySettings(index, *m_pSettings);
    if (drawChanged)
        manager->SetAttributes(index, *m_pDrawAttributes);
    frameSet->Touch();
    return true;
}

// Brings the engine traces in line with the box in three steps: fetch the seeds if needed, add or
// remove traces until there is one per seed, then push the copies to every trace in the list.
// Needs an active view even when only the drawing has changed.
bool NGPOParticleTrace::UpdateBoxTraces(bool seedsChanged, bool settingsChanged, bool drawChanged)
{
    XJFrameSet* frameSet = GetFrameSet();
    XJParticleTraceManager* manager = GetManager();
    NGPropertiesView* view = ng_po_particle_trace::ActiveView();
    if (!frameSet || !manager || !view || !m_pSettings || !m_pDrawAttributes)
        return false;
    if (seedsChanged || !m_bHaveSeedPoints)
    {
        // On refusal the earlier seed points and the existing traces stay as they were.
        const XJVectorArray* points = view->GetParticleTraceSeedPoints();
        // A box of more seeds than the limit would swamp the manager; the
        // box the view holds may come from elsewhere than this object.
        if (!points || points->GetNumItems() > GetMaxBoxTraces())
            return false;
        m_seedPoints = *points;
        m_bHaveSeedPoints = true;
        // A seed's position is part of the trace settings, so moved seeds reach the engine only
        // through a settings push.
        settingsChanged = settingsChanged || seedsChanged;
    }
    const int numSeeds = m_seedPoints.GetNumItems();
    bool added = false;
    if (m_traceIDs.GetNumItems() < numSeeds)
    {
        // The free ids from 0 up, as the manager's search would give them one
        // by one; its search sorts every id per call, too slow for a box.
        std::vector<int> used;
        used.reserve(size_t(manager->GetNumParticleTraces()));
        for (int i = 0; i < manager->GetNumParticleTraces(); ++i)
            used.push_back(manager->GetParticleTraceID(i));
        std::sort(used.begin(), used.end());
        // Walks the sorted ids and the candidate id upwards together, so neither ever goes back.
        // With 0, 1 and 3 in use and three traces needed, the new ids are 2, 4 and 5.
        size_t u = 0;
        int id = 0;
        while (m_traceIDs.GetNumItems() < numSeeds)
        {
            for (; u < used.size() && used[u] <= id; ++u)
                if (used[u] == id && id < INT_MAX)
                    ++id;
            // When ids run out or the manager refuses one, the box goes on with the traces it has,
            // and the later seeds get none.
            if (id == INT_MAX || manager->Add(id) < 0)
                break;
            m_traceIDs.Add(id);
            ++id;
            added = true;
        }
    }
    // New traces hold none of the copies yet. The flags are shared, so the older traces of the box
    // are pushed again too.
    if (added)
        settingsChanged = drawChanged = true;
    if (m_traceIDs.GetNumItems() > numSeeds)
    {
        // The surplus traces are the last ids.
        ng_po_particle_trace::RemoveTraces(*manager, m_traceIDs, numSeeds);
        // Cut only after the removal above, which reads the surplus ids from this list. Going from
        // 8 seeds to 4 drops positions 4 to 7.
        m_traceIDs.Remove(numSeeds, m_traceIDs.GetNumItems() - numSeeds);
    }
    if (settingsChanged || drawChanged)
    {
        // Built after the adding and removing, since both can change the indices. The map spares a
        // search through the manager for each trace.
        std::unordered_map<int, int> indexOfID;
        indexOfID.reserve(size_t(manager->GetNumParticleTraces()));
        for (int i = 0; i < manager->GetNumParticleTraces(); ++i)
            indexOfID.emplace(manager->GetParticleTraceID(i), i);
        for (int i = 0; i < m_traceIDs.GetNumItems(); ++i)
        {
            const auto found = indexOfID.find(m_traceIDs[i]);
            // A trace that has left the manager by another way is skipped, and the others are
            // still updated.
            if (found == indexOfID.end())
                continue;
            if (settingsChanged)
            {
                // One record serves the whole box: it is stamped with each trace's id and seed
                // just before being pushed. After the loop it holds those of the last trace
                // pushed, so its id and start position do not describe the box.
                m_pSettings->SetID(m_traceIDs[i]);
                if (i < numSeeds)
                    m_pSettings->SetStartPosition(m_seedPoints[i]);
                manager->ApplySettings(found->second, *m_pSettings);
            }
            if (drawChanged)
                manager->SetAttributes(found->second, *m_pDrawAttributes);
        }
    }
    if (seedsChanged || added || settingsChanged || drawChanged)
        frameSet->Touch();
    return true;
}

// Applies all values and pushes the result once, instead of once per value.
void NGPOParticleTrace::ApplyValues()
{
    // Made from defaults when the object was read from a project.
    if ((!m_pSettings || !m_pDrawAttributes) && !Init(-1))
        return;
    NGPropertiesObject::ApplyValues();
    if (GetClassSubType() == kSinglePoint)
        UpdateSingleTrace(true, true);
    else if (GetClassSubType() == kBox)
    {
        // ApplyBoxValue does not pass the box to the view while all values are being applied, so
        // it is handed over here, before the update asks for its seeds.
        if (NGPropertiesView* view = ng_po_particle_trace::ActiveView())
            if (m_pBox)
                view->SetParticleTraceBox(*m_pBox);
        // This is also where the finished box meets the trace limit: UpdateBoxTraces refuses it if
        // the view returns too many seeds.
        UpdateBoxTraces(true, true, true);
    }
    RedrawCase();
}

// Expects an id from kParticlesOnEdge to kSizeZ, so the last branch can only be kRealTime. False
// means the value was refused and the status set. Without a box there is nothing to change, and it
// reports success.
bool NGPOParticleTrace::ApplyBoxValue(NGPropVal* value, int* status, bool* seeds)
{
    using namespace ng_po_particle_trace;
    if (!m_pBox)
        return true;
    const int id = value->GetPropertyID();
    // The change is made on a local box and copied back at the end, so a refused count leaves the
    // stored box untouched.
    NGParticleTraceBoxParams box = *m_pBox;
    if (int* count = BoxCount(box, id))
    {
        const int n = value->GetInt();
        if (n < 1 || n > kMaxCount)
        {
            SetStatusWord(status, NGPropVal::kOutOfRange);
            return false;
        }
        *count = n;
        // Each seed is an engine trace: a box of too many is refused whole.
        // While all values are applied the box is only checked whole, at
        // the end.
        const long long total = (long long)box.countX * box.countY * box.countZ;
        // Going from 1 x 1 x 100 to 100 x 1 x 1 with X applied first passes through 100 x 1 x 100
        // = 10000 seeds, though both boxes have only 100. Checking at that moment could refuse a
        // valid box.
        if (!IsApplying() && total > GetMaxBoxTraces())
        {
            ReportError("A box of %lld particles is more than the %d allowed", total,
                        GetMaxBoxTraces());
            SetStatusWord(status, NGPropVal::kOutOfRange);
            return false;
        }
    }
    else if (float* size = BoxSize(box, id))
        *size = value->GetFloat();
    else if (XJVector* vector = BoxVector(box, id))
        *vector = value->GetVector();
    else if (id == kParticlesOnEdge)
        box.particlesOnEdge = value->GetBool();
    else
        box.realTime = value->GetBool();
    *m_pBox = box;
    NGPropertiesView* view = IsApplying() ? nullptr : ActiveView();
    if (view)
        view->SetParticleTraceBox(*m_pBox);
    // The real time switch does not move any seed, so it causes no update of the traces.
    if (id != kRealTime)
        *seeds = true;
    return true;
}

// Returns 1 when the value was taken, 0 when it was refused with the status set, and -1 for an id
// that is not a trace setting. The settings flag is raised only when the record needs pushing.
int NGPOParticleTrace::ApplySettingsValue(NGPropVal* value, int* status, bool* settings, int* flags)
{
    using namespace ng_po_particle_trace;
    XJParticleTrace& s = *m_pSettings;
    const int id = value->GetPropertyID();
    switch (id)
    {
    case kSeedPoint:
        s.SetStartPosition(value->GetVector());
        break;
    case kVectorResult:
    case kMapScalar:
    case kMapVector:
    {
        XJResultID result = value->GetResultID();
        const auto* viewCase = NGPropertiesCase::Of(GetFrameSet());
        // The scalar map is fitted as kind 0 and the two vector results as kind 1. Without a view
        // case the result is taken as it is.
        if (viewCase && !viewCase->FitResultIDToSectionIfSet(result, id == kMapScalar ? 0 : 1))
        {
            SetStatusWord(status, NGPropVal::kNotInSection);
            return 0;
        }
        if (id == kVectorResult)
            s.SetTraceVectorID(result);
        else if (id == kMapScalar)
            s.SetMapScalarID(result);
        else
            s.SetMapVectorID(result);
        *flags |= kResultFlags;
        break;
    }
    case kForward:
        s.SetForward(value->GetBool());
        break;
    case kBackward:
        s.SetBackward(value->GetBool());
        break;
    case kTransient:
        s.SetTransient(value->GetBool());
        break;
    case kMaxNumPoints:
        s.SetMaxNumPoints(value->GetInt());
        break;
    case kNorm:
        // The norm lives in the method, which the record's setters do not
        // see: the record counts the change itself, so that the pushed copy
        // differs from the one the frames hold and the trace follows at once.
        if (XJBasicParticle* basic = BasicMethod(s))
        {
            // An unchanged norm counts as success but leaves the settings flag down, so no push
            // follows.
            if (basic->GetInterpolationNorm() == value->GetInt())
                return 1;
            basic->SetInterpolationNorm(value->GetInt());
            s.IncrementModificationCount();
        }
        break;
    case kSurfThreshold:
        s.SetPointOnSurfaceThreshold(value->GetFloat());
        break;
    case kExtrapolate:
        s.SetExtrapolate(value->GetBool());
        break;
    case kExtrapolateRatio:
        s.SetExtrapolateRatio(value->GetFloat());
        break;
    default:
        return -1;
    }
    *settings = true;
    return 1;
}

// Writes the value into the draw attributes' copy only; the caller pushes it. False means the id
// has no field here, as with the unused number 1759.
bool NGPOParticleTrace::ApplyDrawValue(NGPropVal* value)
{
    using namespace ng_po_particle_trace;
    XJParticleTraceAttributes& a = *m_pDrawAttributes;
    const int id = value->GetPropertyID();
    if (bool* b = DrawBool(a, id))
        *b = value->GetBool();
    else if (int* i = DrawInt(a, id))
        *i = value->GetInt();
    else if (float* f = DrawFloat(a, id))
        *f = value->GetFloat();
    else if (XJColor* c = DrawColor(a, id))
        *c = value->GetColor();
    else if (id == kCometLength)
    {
        // Kept squared, as the comet drawing uses it.
        const float length = value->GetFloat();
        // A length of 3 is stored as 9, and ReadDrawValue takes the root to show 3 again. Both
        // places must change together.
        a.m_fCometLength = length * length;
    }
    else
        return false;
    return true;
}

// Takes one value into its copy, pushes that copy, then updates dependent properties and redraws.
// A refused value returns early and skips all of these later steps. An index without a value
// counts as success.
bool NGPOParticleTrace::ApplyValue(int index, int* status, int* updateFlags)
{
    using namespace ng_po_particle_trace;
    SetStatusWord(status, 0);
    if (updateFlags)
        *updateFlags = 0;
    NGPropVal* value = GetValue(index);
    if (!value)
        return true;
    const int id = value->GetPropertyID();
    // The information text can only be read, so applying it is treated as an error like an id out
    // of range.
    if (id < kSeedPoint || id > kCometBehindSeed || id == kInformation)
    {
        ReportError("Internal error applying properties.");
        return false;
    }
    // A trace rebuilt from a project has had no copies made yet.
    if ((!m_pSettings || !m_pDrawAttributes) && !Init(-1))
        return Refuse("The particle trace's settings could not be taken from the view case");
    // These record which copy changed, so that the push below sends no more than needed.
    bool seeds = false, settings = false, draw = false;
    int flags = 0;
    const bool boxCase = (id >= kParticlesOnEdge && id <= kSizeZ);
    if (boxCase)
    {
        if (!ApplyBoxValue(value, status, &seeds))
            return false;
    }
    else if (id < kShowTrace)
    {
        const int done = ApplySettingsValue(value, status, &settings, &flags);
        if (done < 0)
            ReportError("Internal error applying properties.");
        if (done <= 0)
            return false;
    }
    else
    {
        if (!ApplyDrawValue(value))
        {
            ReportError("Internal error applying properties.");
            return false;
        }
        draw = true;
    }

    // All values at once are pushed once, by ApplyValues. Without a view
    // or manager the engine keeps its traces: the copy holds the value, and
    // the next push (or the project's save) carries it.
    if (!IsApplying() && GetClassSubType() == kSinglePoint && (settings || draw))
        UpdateSingleTrace(settings, draw);
    else if (!IsApplying() && GetClassSubType() == kBox && (seeds || settings || draw))
        UpdateBoxTraces(seeds, settings, draw);
    if (updateFlags)
        *updateFlags |= flags;
    // Only properties marked as driving others can change what is enabled.
    if (value->GetInfo() && value->GetInfo()->m_bDrives)
        ApplyDependencies(value);
    RedrawCase();
    return true;
}

// Needs the box to exist, which ReadValue checks first. The box is bound as non-const only because
// the lookup helpers hand out writable pointers; nothing is changed.
void NGPOParticleTrace::ReadBoxValue(NGPropVal* value) const
{
    using namespace ng_po_particle_trace;
    NGParticleTraceBoxParams& box = *m_pBox;
    const int id = value->GetPropertyID();
    if (int* count = BoxCount(box, id))
        value->SetInt(*count, nullptr);
    else if (float* size = BoxSize(box, id))
        value->SetFloat(*size, nullptr);
    else if (XJVector* vector = BoxVector(box, id))
        value->SetVector(*vector, nullptr);
    else if (id == kParticlesOnEdge)
        value->SetBool(box.particlesOnEdge, nullptr);
    else
        value->SetBool(box.realTime, nullptr);
}

void NGPOParticleTrace::ReadSettingsValue(NGPropVal* value) const
{
    using namespace ng_po_particle_trace;
    const XJParticleTrace& s = *m_pSettings;
    const auto* viewCase = NGPropertiesCase::Of(GetFrameSet());
    const int databaseID = viewCase ? viewCase->GetDatabaseID() : -1;
    // Only the result number is passed on, with -1 as the second part of the id. The database is
    // -1 when there is no view case.
    auto setResult = [&](const XJResultID& id)
    { value->SetResultID(XJResultID(id.resultID, -1), databaseID); };
    switch (value->GetPropertyID())
    {
    case kSeedPoint:
        value->SetVector(s.GetStartPosition(), nullptr);
        break;
    case kVectorResult:
        setResult(s.GetTraceVectorID());
        break;
    case kMapScalar:
        setResult(s.GetMapScalarID());
        break;
    case kMapVector:
        setResult(s.GetMapVectorID());
        break;
    case kForward:
        value->SetBool(s.GetForward(), nullptr);
        break;
    case kBackward:
        value->SetBool(s.GetBackward(), nullptr);
        break;
    case kTransient:
        value->SetBool(s.GetTransient(), nullptr);
        break;
    case kMaxNumPoints:
        value->SetInt(s.GetMaxNumPoints(), nullptr);
        break;
    case kNorm:
        // With another kind of method there is no norm to show, and the value keeps what it held.
        if (const XJBasicParticle* basic = BasicMethod(s))
            value->SetInt(basic->GetInterpolationNorm(), nullptr);
        break;
    case kSurfThreshold:
        value->SetFloat(s.GetPointOnSurfaceThreshold(), nullptr);
        break;
    case kExtrapolate:
        value->SetBool(s.GetExtrapolate(), nullptr);
        break;
    case kExtrapolateRatio:
        value->SetFloat(s.GetExtrapolateRatio(), nullptr);
        break;
    default:
        break;
    }
}

// Tries the same lookups as ApplyDrawValue, so a field added to one of them can be both applied
// and read. An unknown id leaves the value alone.
void NGPOParticleTrace::ReadDrawValue(NGPropVal* value) const
{
    using namespace ng_po_particle_trace;
    XJParticleTraceAttributes& a = *m_pDrawAttributes;
    const int id = value->GetPropertyID();
    if (bool* b = DrawBool(a, id))
        value->SetBool(*b, nullptr);
    else if (int* i = DrawInt(a, id))
        value->SetInt(*i, nullptr);
    else if (float* f = DrawFloat(a, id))
        value->SetFloat(*f, nullptr);
    else if (XJColor* c = DrawColor(a, id))
        value->SetColor(c->r, c->g, c->b);
    else if (id == kCometLength)
        value->SetFloat(std::sqrt(a.m_fCometLength), nullptr);
}

// Fills one value from the copies. Unlike ApplyValue it does not call Init, so while a copy is
// missing its values stay as they are and the call still succeeds.
bool NGPOParticleTrace::ReadValue(int index, int* status)
{
    using namespace ng_po_particle_trace;
    NGPropVal* value = GetValue(index);
    if (!value)
    {
        SetStatusWord(status, NGPropVal::kUnchanged);
        return true;
    }
    SetStatusWord(status, 0);
    const int id = value->GetPropertyID();
    if (id >= kParticlesOnEdge && id <= kSizeZ)
    {
        if (m_pBox)
            ReadBoxValue(value);
    }
    else if (id < kShowTrace)
    {
        if (m_pSettings)
            ReadSettingsValue(value);
    }
    else if (id == kInformation)
    {
        // This text is not kept in a copy: the case is asked for it by this object's own id, and
        // without a case it is empty.
        const auto* viewCase = NGPropertiesCase::Of(GetFrameSet());
        value->SetString(viewCase ? viewCase->GetParticleTraceInfo(m_iID) : XJString());
    }
    else if (m_pDrawAttributes)
        ReadDrawValue(value);
    // Done after the reading, so that the dependent properties follow the value just read.
    if (value->GetInfo() && value->GetInfo()->m_bDrives)
        ApplyDependencies(value);
    return true;
}

// Enables or disables the properties that make sense only while a switch is on. Both applying and
// reading end up here, so the properties' state matches the switch either way.
void NGPOParticleTrace::ApplyDependencies(NGPropVal* value)
{
    using namespace ng_po_particle_trace;
    if (!value)
        return;
    static const int kTraceDrawn[] = {kDrawStyle, kColor,         kLineWidth,
                                      kPointSize, kIncremental,   kFringes,
                                      kVectors,   kColorByScalar, kVectorScale};
    static const int kTailDrawn[] = {kTailTimeSpan,  kTailDrawStyle, kTailColor,  kTailLineWidth,
                                     kTailPointSize, kTailFringes,   kTailVectors};
    // Read before the id is known, but used only for the three switches below, which are all
    // bools.
    const bool on = value->GetBool();
    switch (value->GetPropertyID())
    {
    case kExtrapolate:
        SetValueEnabled(kExtrapolateRatio, on, true);
        break;
    case kShowTrace:
        for (int id : kTraceDrawn)
            SetValueEnabled(id, on, true);
        break;
    case kTailShow:
        for (int id : kTailDrawn)
            SetValueEnabled(id, on, true);
        break;
    default:
        break;
    }
}

void NGPOParticleTrace::ApplyName(int* updateFlags)
{
    // The name is not pushed to the engine traces, so only the displays need refreshing. The flags
    // are added to those the caller already has, whereas ApplyValue starts from zero.
    if (updateFlags)
        *updateFlags |= ng_po_particle_trace::kTreeAndPane;
}
