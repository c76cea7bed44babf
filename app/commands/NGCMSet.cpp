/*
 * Edits the sets of the active view case and decides which of them its display shows. Visibility
 * and mode live in the case's frame generator, while a set's items live in the data set behind its
 * NGPOSet object. The commands that add or remove items load that data set, change it, mark it as
 * modified by the user, refresh its Info page and pass the change on through NGShareSetChange, in
 * that order. Display changes take effect once the generator has built its display model again and
 * the views are redrawn. Set mode 0 shows the whole model, 1 the visible sets and 2 their
 * complement.
 */
#include "NGCMSet.h"

#include "NGCaseObjectSharing.h"
#include "NGCommandIds.h"
#include "NGGlobals.h"
#include "NGObjectNames.h"
#include "NGObjectClass.h"
#include "NGPOSet.h"
#include "NGSetEntries.h"
#include "NGUILink.h"
#include "NGViewCase.h"

#include "XJOArray.h"
#include "XJOPlane.h"
#include "XJOStringArray.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataSets.h"
#include "XJODatabase.h"
#include "XJODrawContext.h"
#include "XJONavigation.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOPart.h"
#include "XJOPartitionerPlanes.h"
#include "XJOPick.h"
#include "XJOSelection.h"
#include "XJOString.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <QString>

#include <climits>
#include <memory>
#include <new>

NGCMSet::NGCMSet()
{
    SetClassName("NGCMSet");
    // Its commands act on the objects of kind 16 (sets).
    m_iObjectClassType = 16;
}

NGCMSet::~NGCMSet() = default;

namespace ng_cm_set
{
// Adds to the array without clearing it first. Null metadata adds nothing, so a case without a
// database ends up with an empty list.
void SetIDs(const XJDatabaseMetaData* meta, XJIntArray& ids)
{
    for (int i = 0; meta && i < meta->m_apSetInfo.GetNumItems(); ++i)
        if (meta->m_apSetInfo[i])
            ids.Add(meta->m_apSetInfo[i]->GetID());
}

int NumSelected(NGObjectClass* sets)
{
    return sets ? sets->GetNumSelectedObjects() : 0;
}

// The name of the first selected set, for messages about one set.
XJString FirstSelectedName(NGObjectClass* sets)
{
    // A missing class and an empty selection both give -1 and therefore an empty name.
    const int index = sets ? sets->FindNextSelectedObject(0) : -1;
    return index >= 0 ? sets->GetPropertiesObject(index)->GetName() : XJString("");
}

// The set's items changed: its Info page (count, modified by user) is read
// again, and the pane shows the new page when it shows the set.
void ShowChangedSet(NGPOSet& set)
{
    set.RefreshValue(NGPOSet::kInformation);
}
} // namespace ng_cm_set

// Finds the database by comparing the case's database id with those in the data manager's list.
// The result is null without a case, without a data manager or when no database has that id, and
// callers treat this as having no sets.
XJDatabaseMetaData* NGCMSet::GetActiveCaseMetaData()
{
    NGViewCase* viewCase = GetActiveCase(false);
    XJDataManager* data = GetDataManager();
    if (!viewCase || !data)
        return nullptr;
    const int id = viewCase->GetDatabaseID();
    XJDatabaseINPArray& databases = data->GetDatabases();
    for (int i = 0; i < databases.GetNumItems(); ++i)
        if (databases[i] && databases[i]->GetID() == id)
            return databases[i]->GetMetaData();
    return nullptr;
}

// The common start of most commands here: it checks the project, the active case and its frame
// generator. On null the caller returns kStatusNotStarted.
XJFrameGenerator* NGCMSet::BeginGenerator(int commandID)
{
    (void)commandID;
    if (!RequireProject())
        return nullptr;
    NGViewCase* viewCase = GetActiveCase(true);
    XJFrameGenerator* generator = viewCase ? viewCase->GetFrameGenerator() : nullptr;
    // Reported only when there is a case, so that a missing case does not also lead to a message
    // about its generator.
    if (viewCase && !generator)
        ReportError("The active case has no frame generator");
    return generator;
}

// Gets the data behind a set object and reads it from the database when it is not loaded yet. Null
// comes back only after an error was reported, so callers simply stop.
XJDataSet* NGCMSet::DataSetOf(NGPOSet& object)
{
    if (XJDataSet* set = object.GetDataSet())
        return set;
    // Sets of the file are read only once something shows or lists them.
    NGViewCase* viewCase = GetActiveCase(false);
    XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    // Only a set listed in the database's metadata can be read from it. Any other set without data
    // goes straight to the last error.
    if (meta && meta->m_apSetInfo.FindByID(object.GetID()))
    {
        XJIntArray ids;
        ids.Add(object.GetID());
        if (!database->AddSets(ids))
        {
            ReportErrorObject(database, "Error reading set \"%s\"", ~object.GetName());
            return nullptr;
        }
        // AddSets hands back no set, so the object is asked again. If it still has none, the error
        // below is reported.
        if (XJDataSet* set = object.GetDataSet())
            return set;
    }
    ReportError("Set \"%s\" has no element data in the database", ~object.GetName());
    return nullptr;
}

// In mode 0 the whole model is drawn whatever the sets hold, so a change to them would not be
// seen. Modes 1 and 2 already depend on the visible sets and are kept.
void NGCMSet::ModeToVisibleSets(XJFrameGenerator* generator)
{
    if (generator->GetSetMode() == 0)
        generator->SetSetMode(1);
}

// Applies the change to the selected sets in index order. It stops at the first set that cannot be
// found or loaded, and the sets before that one keep their change. A missing class counts as
// success with nothing done.
template <class Change> unsigned int NGCMSet::ForSelectedSets(Change change)
{
    NGObjectClass* sets = GetCaseObjectClass(false);
    if (!sets)
        return kStatusSuccess;
    // The search resumes one past the current index and a negative result ends it: with objects 0
    // and 2 selected, the loop visits 0, then 2, then stops.
    for (int i = sets->FindNextSelectedObject(0); i >= 0; i = sets->FindNextSelectedObject(i + 1))
    {
        auto* object = dynamic_cast<NGPOSet*>(sets->GetPropertiesObject(i));
        if (!object)
            break;
        const XJString name = object->GetName();
        // The set to change is looked up by name, so names have to be unique within the class. New
        // takes care of this through GetUniqueObjectName.
        const int found = sets->FindObjectIndexByName(name);
        if (found < 0)
            return ReportError("Couldn't find any sets matching name \"%s\"", ~name);
        auto* target = dynamic_cast<NGPOSet*>(sets->GetPropertiesObject(found));
        XJDataSet* set = target ? DataSetOf(*target) : nullptr;
        if (!set)
            return kStatusNotStarted;
        change(*set);
        // The marks must be set before the Info page is refreshed, because the page shows the item
        // count and whether the user modified the set. Refreshed any earlier, it would show the
        // old state.
        NGMarkSetUserModified(*set);
        set->SetModified();
        ng_cm_set::ShowChangedSet(*target);
        NGShareSetChange(GetActiveCase(false), set->GetID());
    }
    return kStatusSuccess;
}

// Changes the selected sets first and builds the display model once for all of them, since
// building it for each set would repeat the work. A failing status returns before the mode, the
// display model and the views are touched.
template <class Change>
unsigned int NGCMSet::ChangeSelectedSets(XJFrameGenerator* generator, Change change)
{
    NGWaitCursorScope wait(GetUILink());
    const unsigned int status = ForSelectedSets(change);
    if (status != kStatusSuccess)
        return status;
    ModeToVisibleSets(generator);
    generator->GenerateDisplayModel(nullptr, -1, true, false);
    // An item change redraws all views, unlike the visibility commands, which alter one case's
    // generator and redraw that case's views only.
    if (XJViewManager* views = GetViewManager())
        views->RedrawAllViews(false);
    return kStatusSuccess;
}

// Prints the message for an empty selection itself, so callers only need to return
// kStatusUnchanged on 0.
int NGCMSet::CountSelectedSets(NGObjectClass* sets)
{
    const int count = ng_cm_set::NumSelected(sets);
    if (count == 0)
        PrintInfo("No selected sets");
    return count;
}

// Applies one collected group of items to each selected set. The captures by reference hold
// because the change runs before ChangeSelectedSets returns.
unsigned int NGCMSet::ChangeSelectedSetsBy(XJFrameGenerator* generator, const XJDataSet& items,
                                           bool add, bool sort)
{
    return ChangeSelectedSets(generator,
                              [&](XJDataSet& set)
                              {
                                  if (add)
                                      set.Add(items);
                                  else
                                      set.Remove(items);
                                  if (sort)
                                      set.Sort();
                              });
}

unsigned int NGCMSet::Showsetcolors(bool on)
{
    NGCommandScope scope(this, kNGCmdSetShowsetcolors);
    if (!RequireProject())
        return kStatusNotStarted;
    NGViewCase* viewCase = GetActiveCase(true);
    XJFrameGenerator* generator = viewCase ? viewCase->GetFrameGenerator() : nullptr;
    if (!generator || viewCase->GetNumPartAttributes() == 0)
        return kStatusNotStarted;
    // Source 0 goes with set colours on and 2 with set colours off. A generator with any other
    // source counts as changed in both directions.
    const int source = on ? 0 : 2;
    // Compared before the case passes its flag on to the generator. Afterwards the sources could
    // already agree, and the display model would not be built again.
    const bool changed = generator->GetItemColorSource() != source;
    // The case hands its flag on to the generator.
    viewCase->SetShowSetColors(on);
    if (changed)
    {
        if (!generator->GenerateDisplayModel(nullptr, -1, true, false))
            return ReportErrorObject(generator,
                                     "Error generating display model with new set specification");
        RedrawViewsOfActiveCase(false);
    }
    PrintInfo("Display of set colors %s", on ? "enabled" : "disabled");
    LogCommandOnOff(on);
    // 256 is returned when the colour source changed and 257 when it was already the requested
    // one. Mode uses the same pair.
    return changed ? 256 : 257;
}

// Without a word the current mode is kept and only reported. A new mode is stored in the generator
// before the display model is built from it, and an unchanged mode skips both that and the redraw.
unsigned int NGCMSet::Mode(const XJString& text)
{
    NGCommandScope scope(this, kNGCmdSetMode);
    XJFrameGenerator* generator = BeginGenerator(kNGCmdSetMode);
    if (!generator)
        return kStatusNotStarted;
    const int current = generator->GetSetMode();
    int mode = current;
    const QString word = QString::fromUtf8(~text).trimmed();
    if (!word.isEmpty())
    {
        static const struct
        {
            const char* keyword;
            int mode;
        } keywords[] = {{"visible", 1}, {"complement", 2}, {"wholemodel", 0}};
        // The user may shorten a keyword in upper or lower case: "vis" gives mode 1 and "W" gives
        // mode 0. The keywords start with different letters, so one letter is enough to tell them
        // apart. The value -1 remains when none fits.
        mode = -1;
        for (const auto& k : keywords)
            if (QString(k.keyword).startsWith(word, Qt::CaseInsensitive))
            {
                mode = k.mode;
                break;
            }
        if (mode < 0)
            return ReportError("No valid set display mode specified");
    }
    if (mode != current)
    {
        NGWaitCursorScope wait(GetUILink());
        generator->SetSetMode(mode);
        if (!generator->GenerateDisplayModel(nullptr, -1, true, false))
            return ReportErrorObject(generator,
                                     "Error generating display model with new set specification");
        RedrawViewsOfActiveCase(false);
    }
    PrintInfo(mode == 1   ? "Showing visible sets"
              : mode == 2 ? "Showing complement of visible sets"
                          : "Showing whole model");
    LogCommandFormatted("%s", ~text);
    return mode != current ? 256 : 257;
}

// Prints one line for each set in the metadata. Listing can load sets from the file to count their
// items, but it leaves the visible list and the mode alone.
unsigned int NGCMSet::List()
{
    NGCommandScope scope(this, kNGCmdSetList);
    XJFrameGenerator* generator = BeginGenerator(kNGCmdSetList);
    if (!generator)
        return kStatusNotStarted;
    const XJDatabaseMetaData* meta = GetActiveCaseMetaData();
    const int n = meta ? meta->m_apSetInfo.GetNumItems() : 0;
    if (n == 0)
    {
        PrintInfo("No sets available.");
        return kStatusUnchanged;
    }
    const XJIntArray& visible = generator->GetVisibleSetIDs();
    NGViewCase* viewCase = GetActiveCase(false);
    XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    XJDataSetManager* manager = database ? database->GetSetManager() : nullptr;
    for (int i = 0; i < n; ++i)
    {
        const XJDataSetInfo* info = meta->m_apSetInfo[i];
        if (!info)
            continue;
        // The record's count is -1 until counted and unknown for sets the
        // file did not count: the set itself says, read when still unread.
        const int id = info->GetID();
        if (manager && !manager->GetSetByID(id) &&
            (info->m_iNumItems < 0 || info->m_iNumItems == INT_MAX))
        {
            // Sets are read one at a time, so a set that fails does not keep the others from being
            // counted.
            XJIntArray ids;
            ids.Add(id);
            database->AddSets(ids);
            // A failed read is no error of the listing. It is cleared here, and the set is printed
            // with an unknown number of items.
            database->ClearError();
        }
        const XJDataSet* set = manager ? manager->GetSetByID(id) : nullptr;
        // A loaded set's own count goes before the one in the metadata record, because commands
        // may have changed its items since the file was read.
        const int count = set ? set->GetNumItems() : info->m_iNumItems;
        // Type 4 is an element set, and any other type is listed as a node set.
        const char* type = info->m_type == 4 ? "element" : "node";
        const char* mark = visible.Find(id) >= 0 ? "(*)" : "";
        // The second set, visible with id 7 and 12 elements, is printed as Set 2(*): ID 7, its
        // name, item type element, #items 12. The number in front is the position in the list, not
        // the id.
        if (count < 0 || count == INT_MAX)
            PrintInfo("Set %d%s: ID %d, \"%s\", item type %s, #items unknown", i + 1, mark, id,
                      ~info->GetName(), type);
        else
            PrintInfo("Set %d%s: ID %d, \"%s\", item type %s, #items %d", i + 1, mark, id,
                      ~info->GetName(), type, count);
    }
    LogCommand();
    return kStatusUnchanged;
}

// Works out the complete new list of visible ids and hands it to the generator in one call. The
// set objects are then read again, the user interface is told, and the display model is built
// last, after the mode has been moved away from the whole model if needed.
unsigned int NGCMSet::ChangeVisibility(int commandID, Visibility how)
{
    NGCommandScope scope(this, commandID);
    XJFrameGenerator* generator = BeginGenerator(commandID);
    if (!generator)
        return kStatusNotStarted;
    NGWaitCursorScope wait(GetUILink());
    XJIntArray all;
    ng_cm_set::SetIDs(GetActiveCaseMetaData(), all);
    XJIntArray selected;
    if (NGObjectClass* sets = GetCaseObjectClass(false))
        sets->GetSelectedObjectIDs(selected);
    const XJIntArray& visible = generator->GetVisibleSetIDs();
    // Built as a separate array, because the generator's own list is still being read while the
    // new one is put together.
    XJIntArray ids;
    bool set = true;
    switch (how)
    {
    case kShowAll:
        ids = all;
        break;
    // The list stays empty, which hides every set.
    case kHideAll:
        break;
    // With sets 1, 2 and 3 of which only 2 is visible, the new list is 1 and 3.
    case kSwapAll:
        for (int i = 0; i < all.GetNumItems(); ++i)
            if (visible.Find(all[i]) < 0)
                ids.Add(all[i]);
        break;
    // Starts from the visible sets and flips the selected ones. With 1 and 2 visible and 2 and 3
    // selected, 2 is removed and 3 is added, which leaves 1 and 3.
    case kSwapSelected:
        ids = visible;
        for (int i = 0; i < selected.GetNumItems(); ++i)
        {
            const int at = ids.Find(selected[i]);
            if (at >= 0)
                ids.Remove(at, 1);
            else
                ids.Add(selected[i]);
        }
        // Without a selection the generator keeps its list, and the message reports 0 sets.
        set = selected.GetNumItems() > 0;
        break;
    // An empty selection gives an empty list here, so no set remains visible.
    case kSelectedOnly:
        ids = selected;
        break;
    // An empty selection excludes nothing, so all sets become visible.
    case kAllExceptSelected:
        for (int i = 0; i < all.GetNumItems(); ++i)
            if (selected.Find(all[i]) < 0)
                ids.Add(all[i]);
        break;
    }
    if (set)
        generator->SetVisibleSetIDs(ids);
    // The set objects' "visible" values follow the generator's list.
    if (NGObjectClass* sets = GetCaseObjectClass(false))
        for (int i = 0; i < sets->GetNumPropertiesObjects(); ++i)
            if (NGPropertiesObject* object = sets->GetPropertiesObject(i))
                object->ReadValues();
    if (NGUILink* link = GetUILink())
    {
        // 16 is the object kind of sets, as in the constructor.
        link->ObjectPropertyChanged(16, 100);
        link->UpdateProjectWorkspace();
    }
    ModeToVisibleSets(generator);
    if (!generator->GenerateDisplayModel(nullptr, -1, true, false))
        return ReportErrorObject(generator, "Error generating display model");
    RedrawViewsOfActiveCase(false);
    switch (how)
    {
    case kShowAll:
        PrintInfo("All sets are now visible");
        break;
    case kHideAll:
        PrintInfo("All sets are now invisible");
        break;
    case kSwapAll:
        PrintInfo("Swapped visibility status on all sets");
        break;
    case kSwapSelected:
        PrintInfo("Swapped visibility status on %d sets", selected.GetNumItems());
        break;
    case kSelectedOnly:
        PrintInfo("Only the selected sets are now visible");
        break;
    case kAllExceptSelected:
        PrintInfo("Only the non-selected sets are now visible");
        break;
    }
    LogCommand();
    return kStatusSuccess;
}

unsigned int NGCMSet::Showall()
{
    return ChangeVisibility(kNGCmdSetShowall, kShowAll);
}

unsigned int NGCMSet::Hideall()
{
    return ChangeVisibility(kNGCmdSetHideall, kHideAll);
}

unsigned int NGCMSet::SwapvisibilityAll()
{
    return ChangeVisibility(kNGCmdSetSwapvisibilityAll, kSwapAll);
}

unsigned int NGCMSet::SwapvisibilitySelected()
{
    return ChangeVisibility(kNGCmdSetSwapvisibilitySelected, kSwapSelected);
}

unsigned int NGCMSet::Showselectedonly()
{
    return ChangeVisibility(kNGCmdSetShowselectedonly, kSelectedOnly);
}

unsigned int NGCMSet::Showallexceptselected()
{
    return ChangeVisibility(kNGCmdSetShowallexceptselected, kAllExceptSelected);
}

// Creates an empty set, adds it to the case's class and selects it. The generator is only needed
// as a sign that the case is ready: the display model is not built again, as the new set has no
// items yet.
unsigned int NGCMSet::New(const XJString& name)
{
    NGCommandScope scope(this, kNGCmdSetNew);
    XJFrameGenerator* generator = BeginGenerator(kNGCmdSetNew);
    NGObjectClass* sets = generator ? GetCaseObjectClass(false) : nullptr;
    if (!sets)
        return kStatusNotStarted;
    NGWaitCursorScope wait(GetUILink());
    // The pointer owns the object until it is added to the class, so the error returns in between
    // free it.
    std::unique_ptr<NGPOSet> object(new (std::nothrow) NGPOSet);
    NGPOSet* setObject = object.get();
    if (!setObject)
        return ReportError("Error adding new set, out of memory");
    const int id = sets->GetNextFreeObjectID();
    object->SetObjectClass(sets);
    object->SetID(id);
    // A blank name becomes the translated word "Set". Either name then goes through
    // GetUniqueObjectName, because other commands find sets by name.
    XJString wanted = name.Trimmed();
    if (wanted.IsBlank())
        wanted = NGTr("Set");
    const XJString unique = sets->GetUniqueObjectName(wanted);
    object->SetName(unique);
    // Without a database there is nowhere to keep the set's items.
    if (!setObject->CreateDataSet())
        return ReportError("Error adding new set, out of memory");
    object->CreateValues();
    object->ReadValues();
    // From here on the class holds the object, and the unique pointer is empty.
    sets->AddPropertiesObject(object.release());
    // Selecting the new set makes it a target for the commands that work on the selected sets. The
    // sets' kind is combined into the mask so that the user interface is told about sets in any
    // case.
    const int mask = sets->SetSelectionByObjectID(id, true, false, false);
    if (NGUILink* link = GetUILink())
    {
        link->ObjectSelectionChanged(mask | 16);
        link->ObjectAddedDeleted(16);
    }
    PrintInfo("Added new set \"%s\"", ~unique);
    // Logs the name that was asked for, not the unique one the set received. Without a name the
    // command is logged without an argument, so running it again uses the default name once more.
    if (name.IsBlank())
        LogCommand();
    else
        LogCommandQuoted(name.Trimmed());
    return kStatusSuccess;
}

// Deletes a single set even when several names match: a warning gives the number of matches, and
// the first one is taken. No match at all is an error and changes nothing.
unsigned int NGCMSet::Delete(const XJString& name, bool partial)
{
    NGCommandScope scope(this, kNGCmdSetDelete);
    XJFrameGenerator* generator = BeginGenerator(kNGCmdSetDelete);
    NGObjectClass* sets = generator ? GetCaseObjectClass(false) : nullptr;
    if (!sets)
        return kStatusNotStarted;
    XJStringArray names;
    sets->GetObjectNames(names);
    XJIntArray matches;
    if (NGFindObjectNames(names, name, partial, matches) == 0)
        return ReportError("Couldn't find any sets matching name \"%s\"", ~name);
    if (matches.GetNumItems() > 1)
        PrintWarning("Multiple (%d) sets matching name, selecting first match",
                     matches.GetNumItems());
    NGWaitCursorScope wait(GetUILink());
    LogCommandQuoted(name);
    // The data goes first, while the object can still be reached through its index. Once it is
    // removed from the class, that index no longer refers to it.
    if (auto* object = dynamic_cast<NGPOSet*>(sets->GetPropertiesObject(matches[0])))
        object->DeleteDataSet();
    sets->RemovePropertiesObject(matches[0]);
    // With the last set gone there is nothing left for the visible-sets mode to show, so the
    // display returns to the whole model.
    if (sets->GetNumPropertiesObjects() == 0 && generator->GetSetMode() != 0)
        generator->SetSetMode(0);
    generator->GenerateDisplayModel(nullptr, -1, true, false);
    if (NGUILink* link = GetUILink())
        link->ObjectAddedDeleted(16);
    PrintInfo("Deleted set \"%s\"", ~name);
    return kStatusSuccess;
}

// Empties the selected sets but keeps the set objects with their names and ids. It has its own
// loop because ClearDataSet works on the set object, while ForSelectedSets hands out the data set.
unsigned int NGCMSet::Clear()
{
    NGCommandScope scope(this, kNGCmdSetClear);
    XJFrameGenerator* generator = BeginGenerator(kNGCmdSetClear);
    if (!generator)
        return kStatusNotStarted;
    NGObjectClass* sets = GetCaseObjectClass(false);
    const int count = CountSelectedSets(sets);
    if (count == 0)
        return kStatusUnchanged;
    NGWaitCursorScope wait(GetUILink());
    const XJString first = ng_cm_set::FirstSelectedName(sets);
    for (int i = sets->FindNextSelectedObject(0); i >= 0; i = sets->FindNextSelectedObject(i + 1))
    {
        auto* object = dynamic_cast<NGPOSet*>(sets->GetPropertiesObject(i));
        if (!object)
            break;
        const XJString name = object->GetName();
        const int found = sets->FindObjectIndexByName(name);
        if (found < 0)
            return ReportError("Couldn't find any sets matching name \"%s\"", ~name);
        auto* target = dynamic_cast<NGPOSet*>(sets->GetPropertiesObject(found));
        // The data is loaded first when the set has not been read from the file yet. On null the
        // reason was already reported.
        if (!target || !DataSetOf(*target))
            return kStatusNotStarted;
        target->ClearDataSet();
        ng_cm_set::ShowChangedSet(*target);
    }
    ModeToVisibleSets(generator);
    generator->GenerateDisplayModel(nullptr, -1, true, false);
    if (NGUILink* link = GetUILink())
        link->ObjectAddedDeleted(16);
    if (count == 1)
        PrintInfo("Cleared set \"%s\"", ~first);
    else
        PrintInfo("Cleared %d sets", count);
    LogCommand();
    return kStatusSuccess;
}

// Adds or removes all elements of one part, taken from the frame the active view shows. The set is
// given by name, so the selection of sets plays no role. The lookups and checks come before the
// first change, and an error therefore leaves the set's items as they were.
unsigned int NGCMSet::Part(const XJString& setName, const XJString& partName, bool add)
{
    NGCommandScope scope(this, add ? kNGCmdSetAddpart : kNGCmdSetRemovepart);
    if (!RequireProject())
        return kStatusNotStarted;
    if (setName.IsBlank() || partName.IsBlank())
        return kStatusNotStarted;
    XJView* view = GetActiveView(true);
    NGViewCase* viewCase = view ? GetActiveCase(true) : nullptr;
    XJFrameGenerator* generator = viewCase ? viewCase->GetFrameGenerator() : nullptr;
    XJFrame* frame = generator ? view->GetCurrentFrame() : nullptr;
    if (!frame)
        return kStatusNotStarted;
    NGObjectClass* sets = GetCaseObjectClass(false);
    const int setIndex = sets ? sets->FindObjectIndexByName(setName) : -1;
    if (setIndex < 0)
        return ReportError("Couldn't find any sets matching name \"%s\"", ~setName);
    // 8 is the object kind of parts.
    NGObjectClass* parts = viewCase->GetOCManager() ? NGGetViewCaseObjectClass(8) : nullptr;
    const int partIndex = parts ? parts->FindObjectIndexByName(partName) : -1;
    if (partIndex < 0)
        return ReportError("Couldn't find any parts matching name \"%s\"", ~partName);
    // The part's index in the object class is used as its index in the frame as well, so both must
    // list the parts in the same order. An index beyond the frame's parts is reported as a part
    // without elements.
    XJPart* part = partIndex < frame->GetNumParts() ? frame->GetPart(partIndex) : nullptr;
    const int numElements = part ? part->GetNumElements() : 0;
    if (numElements <= 0)
        return ReportError("Part \"%s\" does not have any elements", ~partName);
    auto* setObject = dynamic_cast<NGPOSet*>(sets->GetPropertiesObject(setIndex));
    XJDataSet* set = setObject ? DataSetOf(*setObject) : nullptr;
    if (!set)
        return kStatusNotStarted;
    NGWaitCursorScope wait(GetUILink());
    const XJIdQuad& identity = part->GetPartIdentity();
    for (int e = 0; e < numElements; ++e)
    {
        // An item is named by geometry id, part id and the element's zero-based index within the
        // part. A part with 3 elements therefore gives the items 0, 1 and 2 under the same two
        // ids.
        XJPartItem item;
        item.geometryID = identity.geometryID;
        item.partID = identity.partID;
        item.itemIndex = e;
        if (add)
            set->Add(item);
        else
            set->Remove(item);
    }
    // Sorted once after the loop, not after each of the items.
    set->Sort();
    NGMarkSetUserModified(*set);
    set->SetModified();
    ng_cm_set::ShowChangedSet(*setObject);
    NGShareSetChange(viewCase, set->GetID());
    ModeToVisibleSets(generator);
    generator->GenerateDisplayModel(nullptr, -1, true, false);
    if (XJViewManager* views = GetViewManager())
        views->RedrawAllViews(false);
    if (add)
        PrintInfo("Added part \"%s\" to set \"%s\"", ~partName, ~setName);
    else
        PrintInfo("Removed part \"%s\" from set \"%s\"", ~partName, ~setName);
    LogCommandFormatted("\"%s\", \"%s\"", ~setName, ~partName);
    return kStatusSuccess;
}

unsigned int NGCMSet::Addpart(const XJString& setName, const XJString& partName)
{
    return Part(setName, partName, true);
}

unsigned int NGCMSet::Removepart(const XJString& setName, const XJString& partName)
{
    return Part(setName, partName, false);
}

// Moves the elements selected in the case into or out of the selected sets. Two selections are
// involved: the picked elements in the selection manager and the highlighted objects in the set
// class. If either is empty, the command ends unchanged.
unsigned int NGCMSet::Elements(bool add)
{
    NGCommandScope scope(this, add ? kNGCmdSetAddelements : kNGCmdSetRemoveelements);
    XJFrameGenerator* generator = BeginGenerator(0);
    if (!generator)
        return kStatusNotStarted;
    XJView* view = GetActiveView(true);
    if (!view || !view->GetDrawContext())
        return kStatusNotStarted;
    NGViewCase* viewCase = GetActiveCase(false);
    XJSelectionManager* selection = viewCase->GetSelectionManager();
    if (!selection)
        return kStatusNotStarted;
    // Only a selection of elements, type 4, can be used. For another type the message names both
    // types and no set is touched.
    if (selection->GetItemType() != 4)
    {
        PrintInfo("Invalid selection type! Current is \"%s\" but \"%s\" is required.",
                  ~XJPickItemTypeName(selection->GetItemType()), ~XJPickItemTypeName(4));
        return kStatusSuccess;
    }
    if (selection->GetNumItems() == 0)
    {
        PrintInfo("No elements selected");
        return kStatusUnchanged;
    }
    NGObjectClass* sets = GetCaseObjectClass(false);
    const int count = CountSelectedSets(sets);
    if (count == 0)
        return kStatusUnchanged;
    const unsigned int status = ChangeSelectedSets(generator,
                                                   [&](XJDataSet& set)
                                                   {
                                                       // The selection manager writes to each set directly,
                                                       // so no temporary set is collected as the region
                                                       // commands do.
                                                       if (add)
                                                           selection->AddToDataSet(set);
                                                       else
                                                           selection->RemoveFromDataSet(set);
                                                   });
    if (status != kStatusSuccess)
        return status;
    const XJString first = ng_cm_set::FirstSelectedName(sets);
    if (count == 1)
        PrintInfo(add ? "Elements added to set \"%s\"" : "Elements removed from set \"%s\"",
                  ~first);
    else
        PrintInfo(add ? "Elements added to %d sets" : "Elements removed from %d sets", count);
    LogCommand();
    return kStatusSuccess;
}

unsigned int NGCMSet::Addelements()
{
    return Elements(true);
}

unsigned int NGCMSet::Removeelements()
{
    return Elements(false);
}

// Collects the elements of the shown frame that the planes accept into a temporary set, then adds
// that set to the selected sets or removes it from them.
unsigned int NGCMSet::Region(const XJPartitionerPlanes& planes, bool add)
{
    NGCommandScope scope(this, add ? kNGCmdSetAddregion : kNGCmdSetRemoveregion);
    XJFrameGenerator* generator = BeginGenerator(0);
    if (!generator)
        return kStatusNotStarted;
    XJView* view = GetActiveView(true);
    if (!view)
        return kStatusNotStarted;
    XJFrame* frame = view->GetCurrentFrame();
    XJDataSet inside;
    // The temporary set is declared as an element set, type 4, before the frame fills it.
    inside.SetType(4);
    if (!frame || !frame->SelectItems(planes, &inside))
        return ReportError(
            "Unable to extract elements from partitioner to be added to selected sets");
    NGObjectClass* sets = GetCaseObjectClass(false);
    const int count = CountSelectedSets(sets);
    if (count == 0)
        return kStatusUnchanged;
    const unsigned int status = ChangeSelectedSetsBy(generator, inside, add, true);
    if (status != kStatusSuccess)
        return status;
    const XJString first = ng_cm_set::FirstSelectedName(sets);
    if (count == 1)
        PrintInfo(add ? "Added elements specified by partitioner to set \"%s\""
                      : "Removed elements specified by partitioner to set \"%s\"",
                  ~first);
    else
        PrintInfo(add ? "Added elements specified by partitioner to %d sets"
                      : "Removed elements specified by partitioner to %d sets",
                  count);
    // The planes are logged as four coefficients each, separated by commas. Planes x = 2 and y = 0
    // give "1.000000 0.000000 0.000000 -2.000000, 0.000000 1.000000 0.000000 0.000000".
    XJString logged("");
    for (int i = 0; i < planes.GetNumPlanes(); ++i)
    {
        const XJPlane& plane = planes.GetPlane(i).GetPlane();
        logged += XJString::Format("%s%f %f %f %f", i == 0 ? "" : ", ", plane.a, plane.b, plane.c,
                                   plane.d);
    }
    LogCommandFormatted("%s", ~logged);
    return kStatusSuccess;
}

unsigned int NGCMSet::Addregion(const XJPartitionerPlanes& planes)
{
    return Region(planes, true);
}

unsigned int NGCMSet::Removeregion(const XJPartitionerPlanes& planes)
{
    return Region(planes, false);
}

namespace ng_cm_set
{
// The draw context keeps the projection of its last pass only until its
// caches are reset (an image export does that), and a command may run
// before the window drew at all: the planes come from the view's own camera,
// taken as a draw would set it up.
bool ViewVolumePlanes(const XJView& view, XJPartitionerPlanes& planes)
{
    const XJNavigationHandler* navigation = view.GetNavigationHandler();
    if (!navigation)
        return false;
    float nearDist = 0.0f, farDist = 0.0f;
    view.GetClipDistances(&nearDist, &farDist);
    // Zooming in narrows the visible extents: at zoom 2 a range of -4 to 4 becomes -2 to 2. A
    // factor of zero or less counts as 1, as dividing by it would give infinite or reversed
    // extents.
    const float zoom = navigation->GetZoomFactor() > 0.0f ? navigation->GetZoomFactor() : 1.0f;
    const float* e = view.GetFrustumExtents();
    const XJRectF extents(e[0] / zoom, e[1] / zoom, e[2] / zoom, e[3] / zoom);
    // The tests are written as negated comparisons so that a NaN also fails, which a plain "less
    // or equal" would let through.
    if (!(nearDist > 0.0f) || !(farDist > nearDist) || !(extents.x2 > extents.x1) ||
        !(extents.y2 > extents.y1))
        return false;
    const XJMatrix4& modelview = navigation->GetNavigationMatrix();
    if (view.IsPerspectiveProjection())
    {
        if (!planes.SetFromFrustum(extents, modelview, nearDist, farDist))
            return false;
    }
    else
    {
        // A parallel projection sees the extents at every depth: a box,
        // which the frustum's widening toward the far plane would overshoot.
        XJMatrix4 inverse;
        // The planes below are set up in eye space, and the inverse of the modelview matrix takes
        // them back to the space of the model. A matrix without an inverse makes the call fail.
        if (!modelview.GetInverse(inverse))
            return false;
        planes.RemoveAllPlanes();
        // Left, right, bottom, top, near, far in eye space, inside positive.
        const float box[6][4] = {{1, 0, 0, -extents.x1}, {-1, 0, 0, extents.x2},
                                 {0, 1, 0, -extents.y1}, {0, -1, 0, extents.y2},
                                 {0, 0, -1, -nearDist},  {0, 0, 1, farDist}};
        // A point is inside where ax + by + cz + d is positive. The eye looks along negative z:
        // with near 1 and far 10, the near plane 0 0 -1 -1 is positive for z below -1, and the far
        // plane 0 0 1 10 for z above -10. Together they keep the depths between 1 and 10.
        for (const auto& b : box)
        {
            XJPartitionPlane plane;
            plane.SetPlane(b[0], b[1], b[2], b[3]);
            plane.SetSideMask(XJPartitionPlane::kPositiveSide);
            plane.SetRequired(true);
            plane.TransformPlane(inverse);
            if (planes.AddPlane(plane) < 0)
                return false;
        }
        // The box is closed only when all six sides count, so an item has to be accepted by each
        // of them.
        planes.SetMinAccepted(6);
    }
    // A scaled model is drawn larger or smaller than its stored coordinates, so the planes are
    // taken back through the scaling too. Otherwise they would be compared with unscaled elements.
    if (view.HasModelScaling())
    {
        XJMatrix4 scale, inverse;
        view.GetModelScaleMatrix(scale);
        if (scale.GetInverse(inverse))
            planes.Transform(inverse);
    }
    return true;
}
} // namespace ng_cm_set

// Works like Region, but takes the planes from the view's camera. Only the view volume decides, so
// an element hidden behind others is taken as well. The selected sets are counted first, which
// saves the search through the frame when there is nothing to change.
unsigned int NGCMSet::AllInView(bool add)
{
    NGCommandScope scope(this, add ? kNGCmdSetAddallinview : kNGCmdSetRemoveallinview);
    XJFrameGenerator* generator = BeginGenerator(0);
    if (!generator)
        return kStatusNotStarted;
    XJView* view = GetActiveView(true);
    if (!view || !view->GetDrawContext())
        return kStatusNotStarted;
    NGObjectClass* sets = GetCaseObjectClass(false);
    const int count = CountSelectedSets(sets);
    if (count == 0)
        return kStatusUnchanged;
    XJPartitionerPlanes frustum;
    if (!ng_cm_set::ViewVolumePlanes(*view, frustum))
        return ReportError("Error retrieving view-volume partitioner planes");
    XJFrame* frame = view->GetCurrentFrame();
    XJDataSet inside;
    inside.SetType(4);
    if (!frame || !frame->SelectItems(frustum, &inside))
        return ReportError(add ? "Unable to extract elements to be added to selected sets"
                               : "Unable to extract elements to be removed from selected sets");
    const unsigned int status = ChangeSelectedSetsBy(generator, inside, add, true);
    if (status != kStatusSuccess)
        return status;
    const XJString first = ng_cm_set::FirstSelectedName(sets);
    if (count == 1)
        PrintInfo(add ? "All elements in view added to set \"%s\""
                      : "All elements in view removed from set \"%s\"",
                  ~first);
    else
        PrintInfo(add ? "All elements in view added to %d sets"
                      : "All elements in view removed from %d sets",
                  count);
    LogCommand();
    return kStatusSuccess;
}

unsigned int NGCMSet::Addallinview()
{
    return AllInView(true);
}

unsigned int NGCMSet::Removeallinview()
{
    return AllInView(false);
}

// Collects the elements whose value of the shown fringe result lies in the range, part by part,
// and applies them to the selected sets.
unsigned int NGCMSet::ScalarRegion(float from, float to, bool add)
{
    NGCommandScope scope(this, add ? kNGCmdSetAddelementsinscalarregion
                                   : kNGCmdSetRemoveelementsinscalarregion);
    XJFrameGenerator* generator = BeginGenerator(0);
    if (!generator)
        return kStatusNotStarted;
    XJView* view = GetActiveView(true);
    if (!view)
        return kStatusNotStarted;
    XJFrame* frame = view->GetCurrentFrame();
    if (!frame)
    {
        ReportError("The active view shows no model");
        return kStatusNotStarted;
    }
    NGObjectClass* sets = GetCaseObjectClass(false);
    const int count = CountSelectedSets(sets);
    if (count == 0)
        return kStatusUnchanged;
    NGViewCase* viewCase = GetActiveCase(false);
    XJDatabase* database = viewCase->GetDatabase();
    XJDataSet inside;
    inside.SetType(4);
    if (database)
        inside.SetParent(database->GetSetManager());
    // The generator's id carries the section the fringes are drawn with, none
    // for a result without sections.
    const XJResultID result = generator->GetFringeResultID();
    // The generator's result and the one chosen in the case must agree. They can differ while a
    // choice has not been applied yet, and the elements would then be picked by a result the user
    // does not see.
    if (result.resultID < 0 || result.resultID != viewCase->GetFringeResultID())
        return ReportError("No fringes result is shown in the active case");
    // A range the wrong way round holds nothing.
    if (from <= to)
        for (int p = 0; p < frame->GetNumParts(); ++p)
        {
            const XJPart* part = frame->GetPart(p);
            if (!part)
                continue;
            // State and model are taken from each part's own identity, so parts of different
            // states or models in one frame are each tested against their own values.
            const XJIdQuad& identity = part->GetPartIdentity();
            XJIntArray states;
            XJIntArray models;
            states.Add(identity.stateID);
            models.Add(identity.modelID);
            inside.AddItemsInScalarRange(result, states, models, identity.partID,
                                         XJFloatRange(from, to));
        }
    // The temporary set is tied to the database's set manager only while the items are collected,
    // and is detached before it is applied to the selected sets.
    inside.SetParent(nullptr);
    // With an empty range this still runs and applies no items, but the selected sets are marked
    // as modified all the same. The sets are not sorted here, unlike after the plane-based
    // commands.
    const unsigned int status = ChangeSelectedSetsBy(generator, inside, add, false);
    if (status != kStatusSuccess)
        return status;
    const XJString first = ng_cm_set::FirstSelectedName(sets);
    if (count == 1)
        PrintInfo(add ? "Added elements to set \"%s\" in scalar-range [%f, %f]"
                      : "Removed elements from set \"%s\" in scalar-range [%f, %f]",
                  ~first, from, to);
    else
        PrintInfo(add ? "Added elements to %d sets in scalar-range [%f, %f]"
                      : "Removed elements from %d sets in scalar-range [%f, %f]",
                  count, from, to);
    LogCommandFormatted("%f, %f", from, to);
    return kStatusSuccess;
}

unsigned int NGCMSet::Addelementsinscalarregion(float from, float to)
{
    return ScalarRegion(from, to, true);
}

unsigned int NGCMSet::Removeelementsinscalarregion(float from, float to)
{
    return ScalarRegion(from, to, false);
}
