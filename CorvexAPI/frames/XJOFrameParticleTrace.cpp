// A particle trace in one frame: where the seed lies, the passage from part
// to part, and the points stored in the frame's display trace.
#include "XJOFrame.h"

#include "XJOColorLegend.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataInterface.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOFrameSet.h"
#include "XJOFrameSyncByID.h"
#include "XJONumericArrays.h"
#include "XJOPart.h"
#include "XJOPartVectorResult.h"
#include "XJOPick.h"
#include "XJOParticleTrace.h"
#include "XJOParticleTraceDraw.h"
#include "XJOVectorArrays.h"

#include <new>
#include <vector>

namespace XJFrameParticleTraceImpl
{
// Times above this count as undefined. The "no time" value 3.4028235e38 lies above it, and
// comparing with a somewhat lower limit avoids testing floats for equality.
const float kUndefinedLimit = 2.99e38f;

// A null list contains nothing, which is how the search for the seed leaves no part out.
bool Contains(const XJIntArray* ids, int id)
{
    for (int i = 0; ids && i < ids->GetNumItems(); ++i)
        if ((*ids)[i] == id)
            return true;
    return false;
}

// The longest edge of the model's box: 4 for a box of 4 x 2 x 1, and 0 when there is no box. The
// flags are those the frame set keeps a cached box for, so this is cheap while that cache is
// current.
float ModelSize(const XJFrameSet* frameSet)
{
    XJBoundingBox box;
    if (!frameSet || !frameSet->GetBoundingBox(box, 0, false, true, false))
        return 0.0f;
    const XJVector d = box.max - box.min;
    return std::fmax(d.x, std::fmax(d.y, d.z));
}

bool UseSearchTree(const XJFrame& frame)
{
    const XJFrameSet* frameSet = frame.GetFrameSet();
    const XJParticleTraceManager* manager =
        frameSet ? frameSet->GetParticleTraceManager() : nullptr;
    return manager && manager->GetUseElementSearchTree();
}

void TakeLegend(const XJFrame& frame, const XJParticleTrace& record,
                XJDisplayParticleTrace* display)
{
    XJColorLegend* legend = nullptr;
    // A local copy, because GetColorLegend may overwrite the id it is given. With no scalar mapped
    // the legend stays null, and that null is handed on so that the trace drops a legend it had
    // before.
    XJResultID id = record.GetMapScalarID();
    if (id.resultID >= 0 && frame.GetFrameSet())
        legend = frame.GetFrameSet()->GetColorLegend(0, id);
    display->SetColorLegend(legend);
    display->UpdateColorIndices(legend);
}
} // namespace XJFrameParticleTraceImpl

// Matches the display traces to the records by ID, a missing record counting as -1. Display trace
// i then belongs to record i, which the reading and picking below rely on.
bool XJFrame::SyncDisplayParticleTraces(const XJOArray<XJParticleTrace*>* records)
{
    if (!records)
    {
        ClearDisplayParticleTraces();
        return true;
    }
    // A new trace gets a count no record has, so it is computed.
    return m_displayParticleTraces.Synchronize(
        records->GetNumItems(),
        [records](int i) { return (*records)[i] ? (*records)[i]->GetID() : -1; });
}

// True means that no trace is left to do, false that there is no source of pre-computed traces or
// that at least one due trace could not be read.
bool XJFrame::ReadPrecomputedParticleTraces(const XJOArray<XJParticleTrace*>* records,
                                            const XJOArray<XJParticleTraceAttributes*>* attributes,
                                            bool force, XJProgress*)
{
    using namespace XJFrameParticleTraceImpl;
    const int n = records ? records->GetNumItems() : 0;
    if (n == 0)
        return true;
    XJDatabase* database = m_pFrameSet ? m_pFrameSet->GetDatabase() : nullptr;
    XJDataInterface* source = database ? database->GetInterface() : nullptr;
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!source || !meta || meta->m_bPreComputedFeatures != 1)
        return false;
    const float modelSize = ModelSize(m_pFrameSet);
    int unchanged = 0, due = 0, read = 0;
    for (int i = 0; i < n && i < m_displayParticleTraces.GetNumItems(); ++i)
    {
        XJParticleTrace* record = (*records)[i];
        XJDisplayParticleTrace* display = m_displayParticleTraces[i];
        const XJParticleTraceAttributes* attr =
            attributes && i < attributes->GetNumItems() ? (*attributes)[i] : nullptr;
        if (!record || !display)
            continue;
        // A trace is due when its attributes ask for a rebuild, when forced, or when its copy of
        // the record has another modification count than the record itself.
        const bool rebuild = attr && display->NeedsRebuild(*attr, modelSize);
        if (!rebuild && !force &&
            display->GetParticleTrace().GetModificationCount() == record->GetModificationCount())
        {
            ++unchanged;
            continue;
        }
        ++due;
        if (source->GetParticleTrace(this, record, GetFrameID(), display))
        {
            TakeLegend(*this, *record, display);
            if (attr)
                display->ComputeTessellatedGeometry(*attr, display->GetColorLegend(), nullptr,
                                                    modelSize);
            // The record is taken over after a successful read and not before: a trace that failed
            // keeps its old modification count and is still due next time.
            display->SetParticleTrace(*record);
            ++read;
        }
    }
    if (unchanged == n || due == 0)
        return true;
    if (read == due)
    {
        PostInfo("All pre-computed particle trace(s) read from interface.");
        return true;
    }
    if (read > 0)
        PostInfo("Some pre-computed particle trace(s) read from interface.");
    return false;
}

// Must run before tracing. A part that fails makes the result false but does not stop the loop, so
// the other parts are still prepared; parts without elements are passed over.
bool XJFrame::PrepareParticleTracing(bool searchTrees)
{
    bool ok = true;
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
    {
        XJDataFEMPart* dataPart = m_parts[i] ? m_parts[i]->GetDataFEMPart() : nullptr;
        XJDataFEMElements* elements = dataPart ? dataPart->GetElements() : nullptr;
        if (!elements)
            continue;
        // Tracing only reads the neighbours; made here, on one thread.
        if (!elements->HasNeighbourInformation() && !elements->ComputeNeighbourInformation())
            ok = false;
        if (searchTrees && !dataPart->CreateSearchTree(false))
            ok = false;
    }
    return ok;
}

// Several parts may claim the point, so all are tried and the one with the smallest distance wins;
// on a tie the earlier slot stays. The outputs are written on success only.
bool XJFrame::FindPartContainingPoint(const XJVector& point, int* partSlot, int* element, int* face,
                                      const XJIntArray* excludedPartIDs, float tolerance,
                                      bool useSearchTree) const
{
    float best = 1e30f;
    int bestSlot = -1, bestElement = -1, bestFace = -1;
    for (int i = 0; i < m_parts.GetNumItems(); ++i)
    {
        const XJPart* part = m_parts[i];
        if (!part || XJFrameParticleTraceImpl::Contains(excludedPartIDs, part->GetID()))
            continue;
        XJBoundingBox box;
        // The box test comes first, so that the element search runs just in parts whose displayed
        // box holds the point.
        if (!part->GetTransformedBoundingBox(box, 0, false, true) || !box.IsPointInside(point))
            continue;
        int e = -1, f = -1;
        float distance = 0.0f;
        if (!part->FindElementAtPoint(point, &e, &f, &distance, useSearchTree, tolerance))
            continue;
        if (distance < best)
        {
            best = distance;
            bestSlot = i;
            bestElement = e;
            bestFace = f;
        }
    }
    if (bestSlot < 0)
        return false;
    *partSlot = bestSlot;
    *element = bestElement;
    *face = bestFace;
    return true;
}

// Configures the display trace for the arrays this record needs, finds the part holding the seed,
// then traces from there backward, forward or both. A seed outside all parts gives false.
bool XJFrame::ComputeParticleTrace(XJParticleTrace* record,
                                   const XJParticleTraceAttributes* attributes,
                                   XJDisplayParticleTrace* display)
{
    (void)attributes;
    if (!record || !display)
        return false;
    display->SetParticleTrace(*record, false);
    const bool mappedScalar = record->GetMapScalarID().resultID >= 0;
    const bool mappedVector = record->GetMapVectorID().resultID >= 0;
    if (!display->Configure(true, mappedScalar, mappedVector, true, record->GetMaxNumPoints()))
        return false;
    int slot = -1, element = -1, face = -1;
    if (!FindPartContainingPoint(record->GetStartPosition(), &slot, &element, &face, nullptr,
                                 record->GetPointOnSurfaceThreshold(),
                                 XJFrameParticleTraceImpl::UseSearchTree(*this)))
        return false;
    // Backward goes first: TraceParticle stores those points turned round, and the forward points
    // are added after them, so the stored line runs through in one direction.
    if (record->GetBackward() && !TraceParticle(record, display, slot, element, face, true))
        return false;
    if (record->GetForward() && !TraceParticle(record, display, slot, element, face, false))
        return false;
    display->Compact();
    XJFrameParticleTraceImpl::TakeLegend(*this, *record, display);
    return true;
}

// Follows one particle from part to part. Each pass lets one part trace it until it stops or
// leaves; on leaving, the next part and element are sought and the loop goes on from there. Points
// gather in local arrays and reach the display trace at the end, so a failure on the way adds
// none.
bool XJFrame::TraceParticle(XJParticleTrace* record, XJDisplayParticleTrace* display, int startPart,
                            int startElement, int startFace, bool reverse)
{
    using namespace XJFrameParticleTraceImpl;
    if (!record || !display || startPart < 0 || startPart >= m_parts.GetNumItems() ||
        !m_parts[startPart])
        return false;
    const XJParticleTraceMethod* method = record->GetMethod();
    const bool useTree = UseSearchTree(*this);
    float startTime = GetTime();
    if (startTime > kUndefinedLimit)
        startTime = 0.0f;
    XJParticleState state;
    state.InitFromTrace(*record);
    state.SetLocation(startPart, startElement, startFace);
    state.SetTime(XJParticleState::kMoving, startTime);
    state.velocity = record->GetStartVelocity();
    float vectorScale = 1.0f;

    const bool withScalars = record->GetMapScalarID().resultID >= 0;
    const bool withVectors = record->GetMapVectorID().resultID >= 0;
    XJVectorArray positions, vectors, velocities;
    XJFloatArray times, scalars;
    const float maxTime = record->GetMaxTime();
    const int maxPoints = record->GetMaxNumPoints();
    const bool extrapolate = record->GetExtrapolate();
    const int iterations = record->GetExtrapolateNumIterations();
    // With extrapolation on, the exit point itself is tested exactly, and steps beyond it take the
    // place of the tolerance.
    const float tolerance = extrapolate ? 0.0f : record->GetPointOnSurfaceThreshold();

    for (;;)
    {
        const int have = times.GetNumItems();
        // Ends the trace once the last stored point has passed the time limit. An undefined limit,
        // above 2.99e38, sets no end.
        if (have > 0 && maxTime <= kUndefinedLimit && times[have - 1] > maxTime)
            break;
        // Points already in the display trace count too, so both directions share one allowance:
        // with at most 1000 points, 300 stored from the backward pass and 150 gathered now, 550
        // are left.
        const int allowed = maxPoints - positions.GetNumItems() - display->GetNumPoints();
        if (allowed <= 0)
            break;
        XJPart* part = m_parts[state.partIndex];
        // Kept apart because the part overwrites state; the distance from entry to exit is needed
        // below for the extrapolation step.
        const XJParticleState entry = state;
        int exitElement = -1;
        const int added =
            part->TraceParticle(method, allowed, reverse, entry, state, maxTime, positions, &times,
                                withScalars ? &scalars : nullptr, withVectors ? &vectors : nullptr,
                                &velocities, &exitElement);
        if (added < 0)
            return false;
        // The last part passed that has the mapped vector result decides the scale; with none it
        // stays 1.
        if (withVectors)
            if (const XJPartVectorResult* mapped = part->FindVectorResult(record->GetMapVectorID()))
                vectorScale = mapped->GetScaleFactor();
        if (state.status != XJParticleState::kLeftPart)
            break;

        // Where does the particle go on? Another part at the exit point,
        // another part a little farther on, or this part again elsewhere.
        const XJVector exitPoint = state.position;
        // The whole extrapolation reaches the given ratio of the way covered in this part, in
        // equal steps. For 10 units covered, a ratio of 0.1 and 5 iterations, each step is 0.2 and
        // the last try lies 1 unit past the exit.
        const XJVector step =
            iterations > 0
                ? (exitPoint - entry.position) * (record->GetExtrapolateRatio() / float(iterations))
                : XJVector(0.0f, 0.0f, 0.0f);
        // Two exclusion lists: thisPart makes a search look in the other parts, otherParts makes
        // it look in this part again.
        XJIntArray thisPart, otherParts;
        thisPart.SetGrow(0, part->GetID());
        for (int i = 0; i < m_parts.GetNumItems(); ++i)
            if (m_parts[i] && m_parts[i] != part)
                otherParts.SetGrow(otherParts.GetNumItems(), m_parts[i]->GetID());
        const int leftElement = state.elementIndex;
        int slot = -1, element = -1, face = -1;
        auto findIn =
            [&](const XJIntArray& excluded, const XJVector& p, float tol, bool sameElementCounts)
        {
            if (!FindPartContainingPoint(p, &slot, &element, &face, &excluded, tol, useTree))
                return false;
            // Finding the very element just left is no progress: the particle would leave it again
            // at the same place and the loop might not end. Any other element or part counts.
            return sameElementCounts || m_parts[slot] != part || element != leftElement;
        };
        auto march = [&](const XJIntArray& excluded, bool sameElementCounts)
        {
            if (!extrapolate)
                return false;
            XJVector p = exitPoint;
            for (int k = 0; k < iterations; ++k)
            {
                p += step;
                if (findIn(excluded, p, 0.0f, sameElementCounts))
                {
                    // The particle is moved to the point where it was found, so tracing resumes
                    // inside the new element and not at the old exit point.
                    state.position = p;
                    return true;
                }
            }
            return false;
        };
        // The order is a preference: another part at the exit, another part farther on, this part
        // at the exit, this part farther on. The first success leaves slot, element and face set
        // for SetLocation.
        bool found = findIn(thisPart, exitPoint, tolerance, true) || march(thisPart, true) ||
                     findIn(otherParts, exitPoint, tolerance, false) || march(otherParts, false);
        (void)exitElement;
        if (!found)
        {
            state.status = XJParticleState::kLeftModel;
            break;
        }
        state.SetLocation(slot, element, face);
        state.status = XJParticleState::kMoving;
    }

    const int n = positions.GetNumItems();
    for (int k = 0; k < n; ++k)
    {
        // Backward points were gathered from the seed outward and are stored last to first: with n
        // = 3 the order is 2, 1, 0.
        const int i = reverse ? n - 1 - k : k;
        const int index = display->AddPoint(positions[i]);
        // A point the display trace does not take is skipped together with its values, so the
        // arrays stay in step.
        if (index < 0)
            continue;
        display->SetPointTime(index, times[i]);
        display->SetPointVelocity(index, velocities[i]);
        if (withScalars)
            display->SetPointScalar(index, scalars[i]);
        if (withVectors)
            display->SetPointVector(index, vectors[i]);
    }
    display->SetVectorScale(vectorScale);
    return true;
}

void XJFrame::GetParticleTraceTimeRange(XJFloatRange& range) const
{
    range = XJFloatRange();
    for (int i = 0; i < m_displayParticleTraces.GetNumItems(); ++i)
    {
        const XJDisplayParticleTrace* trace = m_displayParticleTraces[i];
        // Traces without times or points are left out; if none has both, the range stays as a
        // default one.
        if (trace && trace->HasTimes() && trace->GetNumPoints() > 0)
            range.Extend(trace->GetTimeRange());
    }
}

// The ray picks a trace where it passes within the trace's drawn radius,
// so the tolerance is not needed here.
bool XJFrame::PickParticleTraces(const XJRaySpecification& ray, XJPickResult& result, float)
{
    const XJParticleTraceManager* manager =
        m_pFrameSet ? m_pFrameSet->GetParticleTraceManager() : nullptr;
    if (!manager)
        return false;
    const float modelSize = XJFrameParticleTraceImpl::ModelSize(m_pFrameSet);
    // "No time", as a still picture draws the traces: whole. The state's own
    // time would leave all of an incremental trace past it unpickable, though
    // it is drawn.
    const float noTime = 3.4028235e38f;
    bool hit = false;
    for (int i = 0; i < m_displayParticleTraces.GetNumItems(); ++i)
    {
        const XJDisplayParticleTrace* display = m_displayParticleTraces[i];
        // Attributes and display traces share the index, so attribute i must describe trace i.
        const XJParticleTraceAttributes* attributes = manager->GetAttributes(i);
        // Hidden traces cannot be picked.
        if (!display || !attributes || !attributes->m_bShowTrace)
            continue;
        XJPickResult fresh;
        if (!XJParticleTraceDrawer::Pick(*display, *attributes, ray, fresh, noTime, modelSize))
            continue;
        for (int k = 0; k < fresh.GetNumItems(); ++k)
        {
            XJPickItem* item = fresh.GetItem(k);
            // Index and ID together name the trace, and the modification count tells a later
            // reader whether it has changed since the pick.
            item->m_partTypeItem = XJIntPair(i, display->GetID());
            item->m_iPartItemVersion = display->GetParticleTrace().GetModificationCount();
        }
        result.KeepNearest(fresh);
        hit = true;
    }
    return hit;
}
