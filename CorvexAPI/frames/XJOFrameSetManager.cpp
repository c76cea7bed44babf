/*
 * Keeps a reference-counted list of frame sets that point back to the manager as their owner, and
 * answers questions that span several of them: lookup by ID, a displacement update for one result,
 * and a part that a frame set of the same model already holds. GenerateDisplayModels first
 * collects and holds the listed frame sets, then generates them side by side if each has a
 * database of its own, and last has the views validated from the calling thread. The list takes no
 * lock.
 */
#include "XJOFrameSetManager.h"

#include "XJODatabase.h"
#include "XJODisplayManager.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetViewer.h"
#include "XJOPart.h"
#include "XJORef.h"
#include "XJOTrace.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

#include <utility>
#include <vector>

XJFrameSetIPArray::XJFrameSetIPArray(XJFrameSetManager* parent) : m_pParent(parent) {}

XJFrameSetIPArray::~XJFrameSetIPArray()
{
    RemoveAll();
}

// A frame set a view still holds outlives the list; it must not keep a link
// to a manager that may be gone. The list's reference, moved in here, goes
// only after the link is cut.
static void XJFrameSetListUnlink(XJRef<XJFrameSet> frameSet, const XJFrameSetManager* parent)
{
    // A frame set that has meanwhile been given another owner keeps that one. The second entry of
    // a frame set listed twice finds the link already cut.
    if (frameSet && frameSet->GetOwner() == parent)
        frameSet->SetOwner(nullptr);
}

int XJFrameSetIPArray::Add(XJFrameSet* frameSet)
{
    const int n = m_items.GetNumItems();
    // The list grows before anything is stored, so a failure leaves the frame set without a new
    // reference or owner.
    if (!m_items.SetSize(n + 1))
    {
        XJAllocationError("XJFrameSetIPArray::Add()", "XJOFrameSet", __LINE__);
        return -1;
    }
    // Null is accepted and takes up a slot, which is why the loops over the list test each entry.
    m_items[n].Reset(frameSet);
    if (frameSet)
        frameSet->SetOwner(m_pParent);
    return n;
}

void XJFrameSetIPArray::RemoveAll()
{
    const int n = m_items.GetNumItems();
    for (int i = 0; i < n; ++i)
        XJFrameSetListUnlink(std::move(m_items[i]), m_pParent);
    m_items.SetSize(0, 0);
}

bool XJFrameSetIPArray::RemoveAt(int i)
{
    if (i < 0 || i >= m_items.GetNumItems())
        return false;
    // The reference is taken out before the gap closes, so shifting the others over this slot
    // cannot release the frame set.
    XJRef<XJFrameSet> frameSet(std::move(m_items[i]));
    const int n = m_items.GetNumItems();
    // Order is kept: removing index 1 of 4 moves 2 to 1 and 3 to 2, then the size drops to 3.
    for (int k = i + 1; k < n; ++k)
        m_items[k - 1] = std::move(m_items[k]);
    m_items.SetSize(n - 1);
    // Released last, so code run by the frame set's destruction meets a list that is already
    // consistent.
    XJFrameSetListUnlink(std::move(frameSet), m_pParent);
    return true;
}

XJFrameSetManager::XJFrameSetManager(XJDisplayManager* displayManager)
    : XJObject("XJFrameSetManager"), XJErrorBase(false), m_apFrameSets(this),
      m_pDisplayManager(displayManager), m_pfPick(nullptr), m_iPickArgument(0), m_pickUserWord(0)
{
}

XJFrameSetManager::~XJFrameSetManager()
{
    // Emptied while the manager's other members still exist; the list's own destructor then finds
    // nothing to release.
    m_apFrameSets.RemoveAll();
}

void XJFrameSetManager::Dump()
{
    XJTracePrint(">>>>XJFrameSetManager");
    XJTracePrint(">>>>------------------------------------");
    XJTracePrint("Dumping m_apFrameSets");
    for (int i = 0; i < m_apFrameSets.GetNumItems(); ++i)
        if (m_apFrameSets[i])
            m_apFrameSets[i]->Dump();
}

XJFrameSet* XJFrameSetManager::FindFrameSet(int id) const
{
    // The first match wins when an ID is held twice. The pointer is borrowed: a caller that keeps
    // it needs its own reference.
    for (int i = 0; i < m_apFrameSets.GetNumItems(); ++i)
        if (m_apFrameSets[i] && m_apFrameSets[i]->GetID() == id)
            return m_apFrameSets[i];
    return nullptr;
}

void XJFrameSetManager::UpdateDisplacements(int displacementResultID)
{
    if (displacementResultID < 0)
        return;
    for (int i = 0; i < m_apFrameSets.GetNumItems(); ++i)
    {
        XJFrameSet* frameSet = m_apFrameSets[i];
        if (frameSet &&
            frameSet->GetFrameGenerator()->GetDisplacementResultID() == displacementResultID)
        {
            frameSet->UpdateDisplacements(true);
        }
    }
}

XJPart* XJFrameSetManager::FindSharedPart(const XJFrameGenerator* generator, int frameID,
                                          int dataPartID) const
{
    for (int i = 0; i < m_apFrameSets.GetNumItems(); ++i)
    {
        const XJFrameSet* frameSet = m_apFrameSets[i];
        if (!frameSet)
            continue;
        const XJFrameGenerator* other = frameSet->GetFrameGenerator();
        // A null generator rules out every candidate, so the search then returns null. The test
        // stands before the dereference in the model comparison.
        if (other == generator || !generator || !other->IsFEMModelIDsEqual(*generator))
            continue;
        for (int f = 0; f < frameSet->GetNumFrames(); ++f)
        {
            const XJFrame* frame = frameSet->GetFrame(f);
            // Frames are matched by their frame ID, not by their index, since the two frame sets
            // may hold different selections of frames.
            if (!frame || frame->GetFrameID() != frameID)
                continue;
            for (int p = 0; p < frame->GetNumParts(); ++p)
            {
                XJPart* part = frame->GetPart(p);
                if (part && part->GetDataPartID() == dataPartID)
                    return part;
            }
        }
    }
    return nullptr;
}

void XJFrameSetManager::SetPickCallback(XJFrameSetPickCallback f, int argument, intptr_t userWord)
{
    m_pfPick = f;
    m_iPickArgument = argument;
    m_pickUserWord = userWord;
}

void XJFrameSetManager::InitPickRecord(XJFrameSetPickRecord& record)
{
    record.answer = false;
    record.pickResult = nullptr;
    record.view = nullptr;
    record.frameSet = nullptr;
    record.frameIndex = -1;
}

void XJFrameSetManager::CallPickCallback(XJFrameSetPickRecord* record)
{
    // The record is passed as both first and last argument. Without a callback the record stays as
    // the caller prepared it, with answer false after InitPickRecord.
    if (m_pfPick)
        m_pfPick(record, m_iPickArgument, m_pickUserWord, record);
}

bool XJFrameSetManager::GenerateOne(XJFrameSet* frameSet)
{
    // Quiet: the views are told once all frame sets are done. The frames are
    // kept and brought up to date: every regeneration of a case comes this
    // way, and frames made anew would drop the user's selection and what an
    // unchanged frame still holds.
    return frameSet && frameSet->GetFrameGenerator()->GenerateDisplayModelQuiet(nullptr, -1,
                                                                                false, false);
}

bool XJFrameSetManager::GenerateDisplayModels(const XJIntArray& frameSetIDs)
{
    // Each held for the run: a task's frame set must outlive its removal.
    std::vector<XJRef<XJFrameSet>> collected;
    XJIntArray databaseIDs;
    for (int i = 0; i < frameSetIDs.GetNumItems(); ++i)
    {
        XJFrameSet* frameSet = FindFrameSet(frameSetIDs[i]);
        if (!frameSet)
            continue;
        collected.emplace_back(frameSet);
        const XJDatabase* database = frameSet->GetFrameGenerator()->GetDatabase();
        if (database)
            databaseIDs.AddUnique(database->GetID());
    }

    const int count = static_cast<int>(collected.size());
    bool answer = false;
    // Tasks touch only their own frame set, generator and database: two
    // frame sets of one database, or one without a database, never run.
    if (databaseIDs.GetNumItems() == count)
    {
        if (count > 0)
        {
            // The references to local data are valid throughout, because parallel_for returns only
            // when all tasks have ended. An override of GenerateOne may run on several threads at
            // once.
            auto body = [this, &collected](const tbb::blocked_range<int>& range) {
                for (int k = range.begin(); k != range.end(); ++k)
                    GenerateOne(collected[static_cast<size_t>(k)].Get());
            };
            if (XJAPIGetMultiThreading())
            {
                tbb::task_group_context context;
                tbb::parallel_for(tbb::blocked_range<int>(0, count, 1), body,
                                  tbb::auto_partitioner(), context);
            }
            else
            {
                body(tbb::blocked_range<int>(0, count, 1));
            }
        }
        XJViewManager* views = m_pDisplayManager ? m_pDisplayManager->GetViewManager() : nullptr;
        // Looked up again by ID: a frame set removed during the run is still held in collected but
        // is no longer reported to the views.
        for (int i = 0; views && i < frameSetIDs.GetNumItems(); ++i)
            if (FindFrameSet(frameSetIDs[i]))
                XJFrameSetViewer::Get().ValidateCurrentFrames(views, frameSetIDs[i]);
        // True says that the run took place, also for an empty list; the results of GenerateOne
        // are not gathered.
        answer = true;
    }
    return answer;
}
