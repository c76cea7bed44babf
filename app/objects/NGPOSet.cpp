/*
 * Shows, colours, names, creates, empties and deletes one set of a case's database. The object's
 * id ties together the set in the set manager, its entry in the metadata, its place in the
 * generator's visible sets and its attributes in the frame set. CreateDataSet and DeleteDataSet
 * keep these in step, so a change to one record usually needs the others. Changes of name or
 * content are finally passed on through the NGShare calls, after the case's own records are up to
 * date.
 */
#include "NGPOSet.h"

#include "NGGlobals.h"
#include "NGCaseObjectSharing.h"
#include "NGSetEntries.h"

#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataSets.h"
#include "XJODatabase.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetSettings.h"
#include "XJOPartItemColors.h"
#include "XJOViewManager.h"

#include <memory>
#include <new>

namespace ng_po_set
{
// A missing link gives null, which FindSetInfo accepts, so callers need only check the index it
// returns.
XJDatabaseMetaData* MetaData(XJFrameSet* frameSet)
{
    XJDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    return database ? database->GetMetaData() : nullptr;
}

// Null metadata gives -1 like an unknown id. Empty entries are skipped, and the first match wins.
int FindSetInfo(const XJDatabaseMetaData* meta, int id)
{
    for (int i = 0; meta && i < meta->m_apSetInfo.GetNumItems(); ++i)
        if (meta->m_apSetInfo[i] && meta->m_apSetInfo[i]->GetID() == id)
            return i;
    return -1;
}

// The update flags: rebuild the display model, derived objects changed,
// refresh the workspace tree and the property pane.
enum
{
    kRebuild = 0x01,
    kDerived = 0x08,
    kTree = 0x20,
    kPane = 0x40
};
} // namespace ng_po_set

NGPOSet::NGPOSet() : NGPropertiesObject(16)
{
    SetClassName("NGPOSet");
}

NGPOSet::~NGPOSet() = default;

// Without a generator or set attributes the value keeps what it held.
bool NGPOSet::ReadValue(int index, int* status)
{
    SetStatusWord(status, NGPropVal::kUnchanged);
    NGPropVal* value = GetValue(index);
    if (!value)
        return true;
    SetStatusWord(status, 0);
    XJFrameSet* frameSet = GetFrameSet();
    int set = 0;
    switch (value->GetPropertyID())
    {
    case kVisible:
    {
        const XJFrameGenerator* generator = frameSet ? frameSet->GetFrameGenerator() : nullptr;
        if (generator)
            value->SetBool(generator->GetVisibleSetIDs().Find(m_iID) >= 0, &set);
        break;
    }
    case kColor:
        if (const XJFrameSetSetAttributes* attributes =
                frameSet ? frameSet->FindSetAttributes(m_iID) : nullptr)
        {
            const XJColor& c = attributes->GetColor();
            // A copy taken before SetColor, as the comparison below needs the old colour.
            const XJColor before = value->GetColor();
            value->SetColor(c.r, c.g, c.b);
            if (before.r == c.r && before.g == c.g && before.b == c.b)
                set = NGPropVal::kUnchanged;
        }
        break;
    case kInformation:
        // The page always counts as changed.
        value->SetString(InfoPage(XJResultID(m_iID, -1)));
        break;
    default:
        break;
    }
    if (set & NGPropVal::kUnchanged)
        SetStatusWord(status, NGPropVal::kUnchanged);
    return true;
}

// Without a frame set nothing is altered and the value goes to FinishApply as unchanged.
bool NGPOSet::ApplyValue(int index, int* status, int* updateFlags)
{
    SetStatusWord(status, 0);
    if (updateFlags)
        *updateFlags = 0;
    NGPropVal* value = GetValue(index);
    XJFrameSet* frameSet = GetFrameSet();
    // A missing value gets -1, which matches no property and so ends in the error below.
    const int id = value ? value->GetPropertyID() : -1;
    if (id == kInformation)
    {
        SetStatusWord(status, NGPropVal::kUnchanged);
        return true;
    }
    if (id != kVisible && id != kColor)
    {
        ReportError("Internal error applying properties.");
        return false;
    }
    bool changed = false;
    int flags = 0;
    if (id == kVisible)
    {
        XJFrameGenerator* generator = frameSet ? frameSet->GetFrameGenerator() : nullptr;
        // The generator reports whether the list of visible sets changed. A colour, in contrast,
        // counts as changed even when it is the same one again.
        if (generator && value->GetBool())
            generator->AddVisibleSetID(m_iID, &changed);
        else if (generator)
            changed = generator->RemoveVisibleSetID(m_iID);
        flags = ng_po_set::kRebuild | ng_po_set::kDerived;
    }
    else if (XJFrameSetSetAttributes* attributes =
                 frameSet ? frameSet->FindSetAttributes(m_iID) : nullptr)
    {
        attributes->SetColor(value->GetColor());
        changed = true;
        flags = ng_po_set::kRebuild;
    }
    // Sets have no rules between their values.
    return FinishApply(value, changed, flags, status, updateFlags);
}

void NGPOSet::ApplyName(int* updateFlags)
{
    XJDatabaseMetaData* meta = ng_po_set::MetaData(GetFrameSet());
    const int entry = ng_po_set::FindSetInfo(meta, m_iID);
    // Going on from here proves that the frame set and its database exist, which is why the frame
    // set is used below without a check.
    if (entry < 0)
        return;
    meta->m_apSetInfo[entry]->m_sName = m_name;
    // The Info page is headed by that name, and so is the set's row of the
    // set colours' legend.
    RefreshValue(kInformation);
    XJFrameSet* frameSet = GetFrameSet();
    XJFrameGenerator* generator = frameSet->GetFrameGenerator();
    XJColorLegendHandler* legends = frameSet->GetColorLegendHandler();
    XJColorLegend* legend =
        legends ? legends->FindLegend(XJColorLegend::kItemLegend, XJResultID()) : nullptr;
    // The legend is refilled only while the items are coloured by set; with another colour source
    // its rows do not stand for sets.
    if (generator && legend && generator->GetItemColorSource() == XJPartItemColors::kSourceSets)
        generator->FillSetColorLegend(legend, false);
    // Added to the caller's flags, where ApplyValue starts them from 0.
    if (updateFlags)
        *updateFlags |= ng_po_set::kTree | ng_po_set::kPane;
    RedrawCase();
    NGShareObjectName(frameSet, NGPropertiesObject::kSet, m_iID, m_name);
}

// The set still belongs to the set manager. The pointer must not be deleted, nor kept across
// DeleteDataSet.
XJDataSet* NGPOSet::GetDataSet() const
{
    XJFrameSet* frameSet = GetFrameSet();
    XJDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    XJDataSetManager* sets = database ? database->GetSetManager() : nullptr;
    return sets ? sets->GetSetByID(m_iID) : nullptr;
}

// Adds the set to the manager, then its entry to the metadata, and undoes the first step if the
// second fails.
bool NGPOSet::CreateDataSet()
{
    XJFrameSet* frameSet = GetFrameSet();
    XJDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    XJDataSetManager* sets = database ? database->GetSetManager() : nullptr;
    XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!sets || !meta)
        return false;
    // Both objects are made before anything is registered, so running out of memory leaves the
    // database untouched.
    std::unique_ptr<XJDataSet> set(new (std::nothrow) XJDataSet);
    std::unique_ptr<XJDataSetInfo> info(new (std::nothrow) XJDataSetInfo);
    if (!set || !info)
        return false;
    set->SetID(m_iID);
    set->SetType(XJDataSet::kElementSet);
    // Made by the user, so saved with the project and kept by a reload.
    NGMarkSetUserMade(*set);
    // A set of this id already there stays as it is.
    if (sets->AddSet(set.get()) < 0)
        return false;
    // The manager owns the set from here on. Releasing it only after AddSet has succeeded lets a
    // refused set be freed on return.
    set.release();
    info->m_iID = m_iID;
    info->m_sName = m_name;
    info->m_type = XJDataSet::kElementSet;
    info->m_iNumItems = -1;
    // The entry passes to the metadata in the same way, with its release only after a successful
    // add.
    if (meta->m_apSetInfo.Add(info.get()) < 0)
    {
        // The metadata must know every set the manager holds.
        sets->RemoveSet(m_iID);
        return false;
    }
    info.release();
    // The frame set is updated and the set shown only now that the manager and the metadata agree
    // about it.
    frameSet->UpdateSetAttributes();
    if (XJFrameGenerator* generator = frameSet->GetFrameGenerator())
        generator->AddVisibleSetID(m_iID);
    NGShareSetChange(frameSet, m_iID);
    return true;
}

void NGPOSet::DeleteDataSet()
{
    XJFrameSet* frameSet = GetFrameSet();
    XJFrameGenerator* generator = frameSet ? frameSet->GetFrameGenerator() : nullptr;
    XJDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    XJDataSetManager* sets = database ? database->GetSetManager() : nullptr;
    XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    // Every link is checked before the first removal, so a missing one cannot leave the set half
    // deleted.
    if (!generator || !sets || !meta)
        return;
    // Hidden first, so that the generator does not list an id whose set is already gone.
    generator->RemoveVisibleSetID(m_iID);
    const int entry = ng_po_set::FindSetInfo(meta, m_iID);
    // A set without a metadata entry is still removed from the manager.
    if (entry >= 0)
        meta->m_apSetInfo.RemoveAt(entry);
    sets->RemoveSet(m_iID);
    frameSet->UpdateSetAttributes();
    NGShareSetChange(frameSet, m_iID);
    if (XJViewManager* views = NGGetViewManager())
        views->RedrawAllViews(false);
}

void NGPOSet::ClearDataSet()
{
    XJFrameSet* frameSet = GetFrameSet();
    XJDatabaseMetaData* meta = ng_po_set::MetaData(frameSet);
    const int entry = ng_po_set::FindSetInfo(meta, m_iID);
    XJDataSet* set = GetDataSet();
    // Unlike deleting, clearing needs both the entry and the set; with either missing nothing is
    // touched.
    if (entry < 0 || !set)
        return;
    // The old item count no longer holds once the set is emptied, so the entry gets the same -1 as
    // a newly created set.
    meta->m_apSetInfo[entry]->m_iNumItems = -1;
    set->Clear();
    // An emptied set differs from the file's and is saved as it is now.
    NGMarkSetUserModified(*set);
    frameSet->UpdateSetAttributes();
    NGShareSetChange(frameSet, m_iID);
    if (XJViewManager* views = NGGetViewManager())
        views->RedrawAllViews(false);
}
