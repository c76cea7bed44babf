/*
 * Owns the ordered list of property objects of one kind and carries out selection, renaming and
 * command creation on it. Init stores the manager and frame set and builds the property table;
 * SyncWithObjectIDArray then matches the list to a set of ids. Selection requests by name or id
 * are resolved to list positions and end in SetSelection or SelectObjects, which clear other
 * classes, collect a mask of changed kinds and pass it to the manager. SelectionResult tells the
 * user interface and turns that mask into a result code. An object is destroyed through a deleter
 * that first ends the watches on it.
 */
#include "NGObjectClass.h"

#include "NGCommandItem.h"
#include "NGGlobals.h"
#include "NGObjectClassManager.h"
#include "NGObjectKinds.h"
#include "NGObjectNames.h"
#include "NGPropertiesObject.h"
#include "NGUILink.h"
#include "XJOObject.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <new>
#include <unordered_map>

// A type missing from the kinds table keeps the defaults set here. Its command ids stay -1, which
// IsSelectionCommand and IsRenameCommand refuse, so such a class answers to no selection or rename
// command.
NGObjectClass::NGObjectClass(int typeID)
    : m_iTypeID(typeID), m_bInitialised(false), m_pManager(nullptr), m_pFrameSet(nullptr),
      m_pParentObject(nullptr), m_noun("UNKNOWN_OBJ_NAME"), m_classKeyword("UNKNOWN"),
      m_bSingleSelection(false), m_iSelectCommandID(-1), m_iAddSelectCommandID(-1),
      m_iUnselectCommandID(-1), m_iRenameCommandID(-1), m_className("NGObjectClass")
{
    // Every kind's fixed texts and ids come from the one kinds table.
    if (const NGObjectKindInfo* info = NGFindObjectKind(typeID))
    {
        m_noun = XJString(info->noun);
        m_classKeyword = XJString(info->keyword);
        m_bSingleSelection = info->singleSelection;
        m_iSelectCommandID = info->selectID;
        m_iAddSelectCommandID = info->addselectID;
        m_iUnselectCommandID = info->unselectID;
        m_iRenameCommandID = info->renameID;
        m_className = info->className;
    }
}

// The list is cleared by hand because the deleter of each object calls back into EndWatches, which
// reads m_watches; both members must still be alive at that point.
NGObjectClass::~NGObjectClass()
{
    // A pick waiting for the class ends while the class still stands.
    EndWatches(nullptr);
    // The objects go first: they still reach the table while they die.
    m_objects.clear();
}

// The watches are told before the delete, so an OnGone still runs while the object exists. A
// deleter without an owner just deletes.
void NGPropertiesObjectDeleter::operator()(NGPropertiesObject* object) const
{
    if (owner && object)
        owner->EndWatches(object);
    delete object;
}

// Ends the watches on one object, or every watch on the class when object is null.
void NGObjectClass::EndWatches(const NGPropertiesObject* object)
{
    // The watches are gathered in a list of their own because Release erases from m_watches, which
    // would upset a loop running over it.
    std::vector<NGObjectClassWatch*> ending;
    for (NGObjectClassWatch* watch : m_watches)
        if (!object || watch->Watches(object))
            ending.push_back(watch);
    for (NGObjectClassWatch* watch : ending)
    {
        // A watch told earlier may have let go of another in its OnGone.
        if (std::find(m_watches.begin(), m_watches.end(), watch) == m_watches.end())
            continue;
        // Released first, so that OnGone finds the watch free and may start a new Watch that
        // nothing here undoes.
        watch->Release();
        watch->OnGone();
    }
}

NGObjectClassWatch::~NGObjectClassWatch()
{
    // Without this the class would keep a pointer to a dead watch in m_watches.
    Release();
}

// A watch follows one class at a time, so a new call drops the earlier one; a null class leaves it
// watching nothing. An empty object list is allowed: such a watch ends with the class but not with
// any single object.
void NGObjectClassWatch::Watch(NGObjectClass* objectClass,
                               const std::vector<const NGPropertiesObject*>& objects)
{
    // Must come before m_objects is filled, since Release empties that list.
    Release();
    if (!objectClass)
        return;
    m_objects = objects;
    objectClass->m_watches.push_back(this);
    // Set last: if push_back throws, m_pClass is still null and the watch counts as released.
    m_pClass = objectClass;
}

// May be called repeatedly; once m_pClass is null a further call returns at once.
void NGObjectClassWatch::Release()
{
    if (!m_pClass)
        return;
    std::vector<NGObjectClassWatch*>& watches = m_pClass->m_watches;
    watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
    m_pClass = nullptr;
    m_objects.clear();
}

bool NGObjectClassWatch::Watches(const NGPropertiesObject* object) const
{
    return m_pClass && std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

int NGObjectClass::Init(NGObjectClassManager* manager, XJFrameSet* frameSet)
{
    // Both pointers are stored before the table is built, so an override of BuildPropInfoTable can
    // already use them.
    m_pManager = manager;
    m_pFrameSet = frameSet;
    const int result = BuildPropInfoTable();
    m_bInitialised = result == 1;
    return result;
}

// Takes ownership and returns the object's position, counted from 0. On -1 nothing was taken and
// the caller must still delete the object.
int NGObjectClass::AddPropertiesObject(NGPropertiesObject* object)
{
    if (!object)
        return -1;
    // Room first: a failed growth must leave the object with its caller.
    try
    {
        m_objects.reserve(m_objects.size() + 1);
    }
    catch (const std::bad_alloc&)
    {
        return -1;
    }
    // From here on the list has room, so the emplace_back cannot fail for want of memory after the
    // object has been tied to this class.
    object->SetObjectClass(this);
    m_objects.emplace_back(object, NGPropertiesObjectDeleter{this});
    return GetNumPropertiesObjects() - 1;
}

// Replaces the object at a position that already exists and takes ownership of the new one. On
// false the caller keeps it.
bool NGObjectClass::SetPropertiesObject(int index, NGPropertiesObject* object)
{
    if (!object || index < 0 || index >= GetNumPropertiesObjects())
        return false;
    object->SetObjectClass(this);
    NGPropertiesObjectPtr& place = m_objects[static_cast<size_t>(index)];
    // Resetting a slot to the pointer it already holds would delete the very object that is to
    // stay. For a different object, reset stores the new pointer before the old one is deleted, so
    // a watch told of the loss already sees the replacement.
    if (place.get() != object)
        place.reset(object);
    return true;
}

// Shrinking drops objects from the end, and a negative n counts as 0. Growing needs createMissing;
// without it a larger n returns false and changes nothing.
bool NGObjectClass::SetNumPropertiesObjects(int n, bool createMissing)
{
    const size_t wanted = n < 0 ? 0 : static_cast<size_t>(n);
    if (wanted <= m_objects.size())
    {
        m_objects.resize(wanted);
        return true;
    }
    if (!createMissing)
        return false;
    try
    {
        m_objects.reserve(wanted);
    }
    catch (const std::bad_alloc&)
    {
        return XJAllocationError("NGObjectClass::SetNumPropertiesObjects", "NGObjectClass",
                                 __LINE__);
    }
    // Remembered for the way back: with 3 objects held and 5 wanted, a failure on the fifth
    // removes the fourth again and leaves the first 3 as they were.
    const size_t held = m_objects.size();
    while (m_objects.size() < wanted)
    {
        NGPropertiesObject* object = CreatePropertiesObject();
        if (!object)
        {
            // The class keeps what it held before.
            m_objects.resize(held);
            return XJAllocationError("NGObjectClass::SetNumPropertiesObjects", "NGObjectClass",
                                     __LINE__);
        }
        object->SetObjectClass(this);
        // The objects made here share this id until a caller gives them another.
        // GetNextFreeObjectID passes over ids larger than the object count, so they do not block a
        // low id.
        object->SetID(INT_MAX);
        m_objects.emplace_back(object, NGPropertiesObjectDeleter{this});
    }
    return true;
}

// Any position outside the list gives null, which lets callers pass on the -1 of a failed search
// unchecked.
NGPropertiesObject* NGObjectClass::GetPropertiesObject(int position) const
{
    if (position < 0 || position >= GetNumPropertiesObjects())
        return nullptr;
    return m_objects[static_cast<size_t>(position)].get();
}

// Searches from the front, so the first object wins where an id is repeated; -1 means none.
int NGObjectClass::FindPropertiesObjectIndex(int objectID) const
{
    for (int i = 0; i < GetNumPropertiesObjects(); ++i)
        if (m_objects[static_cast<size_t>(i)]->HasID(objectID))
            return i;
    return -1;
}

NGPropertiesObject* NGObjectClass::FindPropertiesObject(int objectID) const
{
    return GetPropertiesObject(FindPropertiesObjectIndex(objectID));
}

int NGObjectClass::ClearObjectSelection(NGObjectClass* leaveAlone)
{
    int cleared = 0;
    for (const auto& object : m_objects)
        cleared |= object->ClearSelection(leaveAlone);
    return cleared;
}

NGPropertiesObject* NGObjectClass::CreatePropertiesObject()
{
    return NGPropertiesObject::CreateForClassType(m_iTypeID);
}

// Without a user interface link the message is dropped. A kind other than kInfo or kWarning is
// reported as an error.
void NGObjectClass::ShowClassMessage(int kind, const XJString& text)
{
    NGUILink* link = NGGetUILink();
    if (!link)
        return;
    if (kind == kInfo)
        link->ShowInfo(text);
    else if (kind == kWarning)
        link->ShowWarning(text, false);
    else
        link->ReportErrorText(text);
}

// Uses up args; the caller that ran va_start must still run va_end.
void NGObjectClass::ShowFormatted(int kind, const char* format, va_list args)
{
    ShowClassMessage(kind, XJString::FormatV(format, args));
}

void NGObjectClass::ShowInfo(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ShowFormatted(kInfo, format, args);
    va_end(args);
}

void NGObjectClass::ShowWarning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ShowFormatted(kWarning, format, args);
    va_end(args);
}

void NGObjectClass::ReportError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ShowFormatted(kError, format, args);
    va_end(args);
}

void NGObjectClass::ReportEngineError(XJErrorBase* source, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    if (NGUILink* link = NGGetUILink())
        link->ReportEngineError(source, text);
}

// Does nothing unless this class is the one shown in the property pane.
void NGObjectClass::RefreshPropWidget(int propertyID)
{
    if (NGUILink* link = NGGetUILink(); link && link->IsShownInPropertyPane(this))
        link->RefreshPropWidgetByID(propertyID, 1);
}

void NGObjectClass::RefreshPropPane()
{
    if (NGUILink* link = NGGetUILink(); link && link->IsShownInPropertyPane(this))
        link->ShowUpdatePropWidgetPane();
}

// To walk through the selection, pass the last result plus 1 until -1 comes back. A negative start
// counts as 0.
int NGObjectClass::FindNextSelectedObject(int start) const
{
    for (int i = start < 0 ? 0 : start; i < GetNumPropertiesObjects(); ++i)
        if (m_objects[static_cast<size_t>(i)]->IsSelected())
            return i;
    return -1;
}

int NGObjectClass::GetNumSelectedObjects() const
{
    int n = 0;
    for (const auto& object : m_objects)
        n += object->IsSelected() ? 1 : 0;
    return n;
}

bool NGObjectClass::HasSelectedObjects(bool* exactlyOne) const
{
    const int n = GetNumSelectedObjects();
    if (exactlyOne)
        *exactlyOne = n == 1;
    return n > 0;
}

bool NGObjectClass::IsObjectSelected(int index) const
{
    const NGPropertiesObject* object = GetPropertiesObject(index);
    return object && object->IsSelected();
}

int NGObjectClass::GetObjectIDs(XJIntArray& ids) const
{
    ids.SetSize(0);
    for (const auto& object : m_objects)
        ids.Add(object->GetID());
    return ids.GetNumItems();
}

int NGObjectClass::GetSelectedObjectIDs(XJIntArray& ids) const
{
    ids.SetSize(0);
    for (const auto& object : m_objects)
        if (object->IsSelected())
            ids.Add(object->GetID());
    return ids.GetNumItems();
}

// Without indices, entry i of names belongs to object i, and SelectByNames relies on that to use
// resolved positions as list positions. With indices, those out of range are skipped, so names can
// be shorter than indices.
void NGObjectClass::GetObjectNames(XJStringArray& names, const XJIntArray* indices) const
{
    names.SetSize(0);
    if (!indices)
    {
        for (const auto& object : m_objects)
            names.Add(object->GetName());
        return;
    }
    for (int i = 0; i < indices->GetNumItems(); ++i)
        if (const NGPropertiesObject* object = GetPropertiesObject((*indices)[i]))
            names.Add(object->GetName());
}

// The names come out in the order of the class, not in the order of ids.
void NGObjectClass::GetObjectNamesOfIDs(XJStringArray& names, const XJIntArray& ids) const
{
    names.SetSize(0);
    for (const auto& object : m_objects)
        if (ids.Find(object->GetID()) >= 0)
            names.Add(object->GetName());
}

int NGObjectClass::GetNextFreeObjectID() const
{
    // Among n objects some id in 0..n is free; mark the ones in range.
    const size_t n = m_objects.size();
    std::vector<bool> used(n + 1, false);
    for (const auto& object : m_objects)
    {
        const int id = object->GetID();
        if (id >= 0 && static_cast<size_t>(id) <= n)
            used[static_cast<size_t>(id)] = true;
    }
    // No bound is needed, because n objects can mark at most n of the n + 1 entries. Ids 0, 1 and
    // 3 give 2; ids 0, 1 and 2 give 3; an empty class gives 0.
    size_t id = 0;
    while (used[id])
        ++id;
    return static_cast<int>(id);
}

// Objects behind the removed one move down by one position, so indices kept from before are stale
// afterwards.
void NGObjectClass::RemovePropertiesObject(int index)
{
    if (index >= 0 && index < GetNumPropertiesObjects())
        m_objects.erase(m_objects.begin() + index);
}

// Makes the list follow ids in order and length: an object whose id is listed is moved over with
// its state, and a listed id without one gets a new object with its values read.
bool NGObjectClass::SyncWithObjectIDArray(const XJIntArray& ids)
{
    NGObjectClassReadingAll reading(this);
    // The current objects by id (a chain per id for repeated ids), so that
    // a class of many parts syncs in linear time.
    std::vector<NGPropertiesObjectPtr> old = std::move(m_objects);
    // The class stays empty until the new list is moved in, so a lookup by position or id made
    // meanwhile finds nothing.
    m_objects.clear();
    constexpr size_t kNone = static_cast<size_t>(-1);
    std::unordered_map<int, size_t> first;
    first.reserve(old.size());
    std::vector<size_t> next(old.size(), kNone);
    // Running backwards makes each chain start at the lowest position. For objects with ids 4, 7,
    // 4 the entry of 4 ends up at position 0, next[0] is 2, and the entry of 7 is position 1.
    for (size_t i = old.size(); i-- > 0;)
    {
        auto inserted = first.emplace(old[i]->GetID(), i);
        if (!inserted.second)
        {
            next[i] = inserted.first->second;
            inserted.first->second = i;
        }
    }
    std::vector<NGPropertiesObjectPtr> synced;
    synced.reserve(static_cast<size_t>(ids.GetNumItems()));
    bool ok = true;
    for (int i = 0; i < ids.GetNumItems(); ++i)
    {
        auto found = first.find(ids[i]);
        if (found != first.end() && found->second != kNone)
        {
            const size_t index = found->second;
            // Moves the chain on, so one object is not handed out twice. With the ids 7, 4, 9
            // asked of 4, 7, 4, positions 1 and 0 are reused, 9 is created, and position 2 stays
            // behind in old.
            found->second = next[index];
            synced.push_back(std::move(old[index]));
            continue;
        }
        NGPropertiesObject* object = CreatePropertiesObject();
        if (!object)
        {
            ok = XJAllocationError("NGObjectClass::SyncWithObjectIDArray", "NGObjectClass",
                                   __LINE__);
            // The class then keeps what was synced up to this id; old objects for ids further on
            // are not carried over.
            break;
        }
        // The class and id are in place before the values are created and read, so both steps can
        // refer to them.
        object->SetObjectClass(this);
        object->SetID(ids[i]);
        object->CreateValues();
        object->ReadValues();
        synced.emplace_back(object, NGPropertiesObjectDeleter{this});
    }
    // Objects whose engine objects are gone die with the old array.
    m_objects = std::move(synced);
    // The old array is destroyed on return, when m_objects already holds the new list, so a watch
    // ended by it sees the synced class.
    return ok;
}

// A class without a manager of its own, such as one below an object, climbs through its parent
// object to that object's class until a manager turns up; null if none does.
NGObjectClassManager* NGObjectClass::GetManagerOrParents() const
{
    if (m_pManager)
        return m_pManager;
    if (m_pParentObject && m_pParentObject->GetObjectClass())
        return m_pParentObject->GetObjectClass()->GetManagerOrParents();
    return nullptr;
}

// Select gives select true and add false, add-select gives both true, and unselect gives both
// false. For any other command the result is false and the outputs are left untouched.
bool NGObjectClass::IsSelectionCommand(int commandID, bool* select, bool* add) const
{
    // A class lacking one of these commands stores -1 for it, so a negative id would otherwise
    // match.
    if (commandID < 0)
        return false;
    bool isSelect = false;
    bool isAdd = false;
    if (commandID == m_iSelectCommandID)
        isSelect = true;
    else if (commandID == m_iAddSelectCommandID)
        isSelect = isAdd = true;
    else if (commandID != m_iUnselectCommandID)
        return false;
    if (select)
        *select = isSelect;
    if (add)
        *add = isAdd;
    return true;
}

bool NGObjectClass::IsRenameCommand(int commandID) const
{
    return commandID >= 0 && commandID == m_iRenameCommandID;
}

// Returns the combined masks of what was cleared, or 0 without a manager. The other classes
// receive this class as the one to leave alone, since it can itself sit below one of their
// objects.
int NGObjectClass::ClearOtherSelections()
{
    NGObjectClassManager* manager = GetManagerOrParents();
    if (!manager)
        return 0;
    int mask = 0;
    for (int c = 0; c < manager->GetNumObjectClasses(); ++c)
    {
        NGObjectClass* other = manager->GetObjectClass(c);
        if (other == this)
        {
            // Only the sub-classes of this class's objects lose theirs.
            for (const auto& object : m_objects)
                if (NGObjectClass* child = object->GetChildObjectClass())
                    mask |= child->ClearObjectSelection(nullptr);
        }
        else
            mask |= other->ClearObjectSelection(this);
    }
    return mask;
}

namespace ng_object_class
{
// Sets the flags; true when one changed.
bool SetFlag(NGPropertiesObject* object, bool select)
{
    return object && object->SetSelected(select);
}
} // namespace ng_object_class

// A negative index stands for all objects. An index past the end changes no object here, though
// the selections of the other classes have been cleared by then. Returns the mask of changed
// kinds.
int NGObjectClass::SetSelection(int index, bool select, bool add, bool verbose)
{
    int mask = ClearOtherSelections();
    bool changed = false;
    const char* done = select ? "selected" : "unselected";
    if (index < 0)
    {
        // The |= calls SetFlag for every object; a short-circuiting || would stop after the first
        // change.
        for (auto& object : m_objects)
            changed |= ng_object_class::SetFlag(object.get(), select);
        if (verbose)
            ShowInfo("All %ss %s", ~m_noun, done);
    }
    else if (NGPropertiesObject* object = GetPropertiesObject(index))
    {
        // Adding and unselecting touch just the one object; a plain select runs over all of them,
        // so that index alone stays selected.
        if (add || !select)
            changed |= ng_object_class::SetFlag(object, select);
        else
            for (int i = 0; i < GetNumPropertiesObjects(); ++i)
                changed |= ng_object_class::SetFlag(GetPropertiesObject(i), i == index);
        if (verbose && add)
            ShowInfo("Added %s \"%s\" to selection", ~m_noun, ~object->GetName());
        else if (verbose)
            ShowInfo("%s %s \"%s\"", select ? "Selected" : "Unselected", ~m_noun,
                     ~object->GetName());
    }
    // The own kind joins the mask only on a real change. If clearing gave 256 and an object of
    // kind 512 changed, the mask is 768.
    if (changed)
        mask |= m_iTypeID;
    if (NGObjectClassManager* manager = GetManagerOrParents())
        manager->SyncSelectionToEngine(mask);
    return mask;
}

int NGObjectClass::SelectObjects(const XJIntArray& indices, bool select, bool add, bool verbose)
{
    int mask = ClearOtherSelections();
    const int n = indices.GetNumItems();
    // The message code below reads indices[0], so an empty list must not get past here.
    if (n == 0)
        return mask;
    bool changed = false;
    // Marks the listed positions so the second pass needs no search per object. With 1 and 2
    // selected and 2 and 3 listed, 3 is set, 1 is cleared and 2 keeps its flag, so it does not
    // count as a change.
    std::vector<bool> listed(m_objects.size(), false);
    for (int i = 0; i < n; ++i)
        if (NGPropertiesObject* object = GetPropertiesObject(indices[i]))
        {
            listed[static_cast<size_t>(indices[i])] = true;
            changed |= ng_object_class::SetFlag(object, select);
        }
    if (!add && select)
        for (size_t i = 0; i < m_objects.size(); ++i)
            if (!listed[i])
                changed |= ng_object_class::SetFlag(m_objects[i].get(), false);
    if (verbose)
    {
        const NGPropertiesObject* first = GetPropertiesObject(indices[0]);
        const XJString firstName = first ? first->GetName() : XJString();
        const char* done = select ? "Selected" : "Unselected";
        if (add && n == 1)
            ShowInfo("Added %s \"%s\" to selection", ~m_noun, ~firstName);
        else if (add)
            ShowInfo("Added %d %ss to selection", n, ~m_noun);
        else if (n == 1)
            ShowInfo("%s %s \"%s\"", done, ~m_noun, ~firstName);
        else
            ShowInfo("%s %d %ss", done, n, ~m_noun);
    }
    if (changed)
        mask |= m_iTypeID;
    if (NGObjectClassManager* manager = GetManagerOrParents())
        manager->SyncSelectionToEngine(mask);
    return mask;
}

namespace ng_object_class
{
// The user interface is told even when the mask is 0. The result 256 means that some selection
// changed and 257 that none did; here 256 is a result code, not an object kind.
int SelectionResult(int mask)
{
    if (NGUILink* link = NGGetUILink())
        link->ObjectSelectionChanged(mask);
    return mask == 0 ? 257 : 256;
}
} // namespace ng_object_class

int NGObjectClass::SelectObjectsByNames(const XJStringArray& names, bool add, bool matchByPattern)
{
    return SelectByNames(names, true, add, matchByPattern);
}

int NGObjectClass::UnselectObjectsByNames(const XJStringArray& names, bool matchByPattern)
{
    return SelectByNames(names, false, false, matchByPattern);
}

int NGObjectClass::SelectObjectByName(const XJString& name, bool add, bool matchByPattern)
{
    XJStringArray names;
    names.Add(name);
    return SelectByNames(names, true, add, matchByPattern);
}

// Returns the code of SelectionResult, or 17 with an error message when no object could be acted
// on.
int NGObjectClass::SelectByNames(const XJStringArray& names, bool select, bool add,
                                 bool matchByPattern)
{
    const bool single = select && m_bSingleSelection;
    XJStringArray objectNames;
    GetObjectNames(objectNames);
    NGResolvedObjectNames resolved;
    NGResolveObjectNames(objectNames, names, matchByPattern, !single, resolved);
    if (resolved.all)
        return ng_object_class::SelectionResult(SetSelection(-1, select, false, true));
    // One unknown name is an error and leaves the selection alone. Among several names the unknown
    // ones give just a warning, and the rest are still acted on.
    if (resolved.notFound.GetNumItems() > 0)
    {
        if (names.GetNumItems() == 1)
        {
            ReportError("No match found for name \"%s\"", ~resolved.notFound[0]);
            return 17;
        }
        XJString text("No match found for name(s):");
        for (int i = 0; i < resolved.notFound.GetNumItems(); ++i)
            text += XJString::Format("\n  \"%s\"", ~resolved.notFound[i]);
        ShowWarning("%s", ~text);
    }
    if (resolved.ambiguous.GetNumItems() > 0)
    {
        XJString text("Ambigous name(s) specified:");
        for (int i = 0; i < resolved.ambiguous.GetNumItems(); ++i)
            text += XJString::Format("\n  \"%s\" has multiple (%d) matches", ~resolved.ambiguous[i],
                                     resolved.ambiguousCounts[i]);
        if (single)
        {
            text += XJString("\nChoosing first match");
            resolved.indices.Remove(1, resolved.indices.GetNumItems() - 1);
        }
        ShowWarning("%s", ~text);
    }
    // Catches the case without ambiguity: two names that each match one object still leave two
    // indices, and a single-selection class keeps the first.
    if (single && resolved.indices.GetNumItems() > 1)
        resolved.indices.Remove(1, resolved.indices.GetNumItems() - 1);
    if (resolved.indices.GetNumItems() > 0)
        return ng_object_class::SelectionResult(
            SelectObjects(resolved.indices, select, add && !m_bSingleSelection, true));
    ReportError(!select                        ? "No %ss unselected"
                : (add && !m_bSingleSelection) ? "No %ss added to selection"
                                               : "No %ss selected",
                ~m_noun);
    return 17;
}

// Null ids stand for all objects, while an empty list, or one with no known id, returns 257 and
// leaves every selection as it is.
int NGObjectClass::SelectByID(const XJIntArray* ids, bool select, bool add)
{
    XJIntArray indices;
    if (ids)
    {
        for (int i = 0; i < ids->GetNumItems(); ++i)
        {
            const int index = FindPropertiesObjectIndex((*ids)[i]);
            if (index >= 0)
                indices.Add(index);
        }
        // Ids of objects that are gone select nothing, and clear nothing.
        if (indices.GetNumItems() == 0)
            return 257;
    }
    // A single-selection class never holds more than the first.
    if (select && m_bSingleSelection)
    {
        add = false;
        if (indices.GetNumItems() > 1)
            indices.Remove(1, indices.GetNumItems() - 1);
    }
    const int commandID =
        !select ? m_iUnselectCommandID : (add ? m_iAddSelectCommandID : m_iSelectCommandID);
    // Every early return lies above this line; one added between here and EndClassCommand would
    // leave the command open.
    BeginClassCommand(commandID);
    int mask = 0;
    if (ids)
    {
        mask = SelectObjects(indices, select, add, true);
        // The command is logged by name rather than id, as quoted names parted by commas, for
        // example "Hub", "Rim".
        XJString text;
        for (int i = 0; i < indices.GetNumItems(); ++i)
        {
            if (i > 0)
                text += ", ";
            text += XJString::Format("\"%s\"", ~GetPropertiesObject(indices[i])->GetName());
        }
        // A class without the command has no word to log it under.
        if (commandID >= 0)
            LogClassCommand(text);
    }
    else
    {
        mask = SetSelection(-1, select, false, true);
        if (commandID >= 0)
            LogClassCommand(XJString("all"));
    }
    const int result = ng_object_class::SelectionResult(mask);
    EndClassCommand();
    return result;
}

int NGObjectClass::SelectObjectsByID(const XJIntArray* ids, bool add)
{
    return SelectByID(ids, true, add);
}

int NGObjectClass::SelectObjectByID(int objectID, bool add)
{
    // A negative id selects all, by way of the null list.
    if (objectID < 0)
        return SelectByID(nullptr, true, add);
    XJIntArray ids;
    ids.Add(objectID);
    return SelectByID(&ids, true, add);
}

int NGObjectClass::UnselectObjectsByID(const XJIntArray* ids)
{
    return SelectByID(ids, false, false);
}

// Brings the selection to ids by issuing commands for the differences, and returns 257 without a
// command when nothing differs.
int NGObjectClass::SetSelectedObjectIDs(const XJIntArray& ids)
{
    XJIntArray current;
    GetSelectedObjectIDs(current);
    if (ids.GetNumItems() == 0)
    {
        if (current.GetNumItems() == 0)
            return 257;
        // One selected object is unselected by its own id; several go as one command for all.
        return UnselectObjectsByID(current.GetNumItems() == 1 ? &current : nullptr);
    }
    // A single-selection class takes the first id and disregards the others.
    if (ids.GetNumItems() == 1 || m_bSingleSelection)
    {
        if (current.GetNumItems() == 1 && current[0] == ids[0])
            return 257;
        return SelectObjectByID(ids[0], false);
    }
    // With 1 and 2 selected and 2 and 3 wanted, 1 is unselected and 3 is added, while 2 is not
    // touched.
    XJIntArray unselect;
    XJIntArray select;
    for (int i = 0; i < current.GetNumItems(); ++i)
        if (ids.Find(current[i]) < 0)
            unselect.Add(current[i]);
    for (int i = 0; i < ids.GetNumItems(); ++i)
        if (current.Find(ids[i]) < 0)
            select.Add(ids[i]);
    int result = 257;
    if (unselect.GetNumItems() > 0 && UnselectObjectsByID(&unselect) == 256)
        result = 256;
    // Adding matters when part of the old selection stays, as a plain select would clear it. If
    // the step above has emptied the selection, adding gives the same outcome.
    if (select.GetNumItems() > 0 && SelectObjectsByID(&select, current.GetNumItems() > 0) == 256)
        result = 256;
    return result;
}

// An unknown id returns 0 before anything is cleared, unlike an index out of range in
// SetSelection.
int NGObjectClass::SetSelectionByObjectID(int objectID, bool select, bool add, bool verbose)
{
    const int index = FindPropertiesObjectIndex(objectID);
    if (index < 0)
        return 0;
    return SetSelection(index, select, add, verbose);
}

XJString NGObjectClass::GetUniqueObjectName(const XJString& baseName) const
{
    XJStringArray names;
    GetObjectNames(names);
    return NGUniqueObjectName(names, baseName);
}

int NGObjectClass::FindObjectIndexByName(const XJString& name, int start) const
{
    for (int i = start < 0 ? 0 : start; i < GetNumPropertiesObjects(); ++i)
        if (m_objects[static_cast<size_t>(i)]->GetName() == name)
            return i;
    return -1;
}

int NGObjectClass::RenameObjects(const XJString& newName)
{
    BeginClassCommand(m_iRenameCommandID);
    int renamed = 0;
    int updateMask = 0;
    XJString lastName;
    for (auto& object : m_objects)
    {
        if (!object->IsSelected())
            continue;
        // The object's own name is among those GetUniqueObjectName compares with, so without this
        // test renaming "Hub" to "Hub" would make it "Hub (2)".
        if (!newName.IsBlank() && object->GetName() == newName)
            continue;
        // Each renamed object gets a name no other object has, so that the
        // second of two becomes "Hub (2)".
        lastName = GetUniqueObjectName(newName);
        object->SetName(lastName);
        int flags = 0;
        object->ApplyName(&flags);
        // The flags are collected so that the view is updated once after the loop and not once per
        // object.
        updateMask |= flags;
        ++renamed;
    }
    UpdateView(updateMask);
    // Quoted, as a typed rename takes it back: the name may hold blanks and
    // quotes of its own.
    if (m_iRenameCommandID >= 0)
        LogClassCommand(XJString("\"") + newName + "\"");
    if (renamed == 0)
        ShowWarning("No %ss were renamed", ~m_noun);
    else if (renamed == 1)
        ShowInfo("Renamed %s to \"%s\"", ~m_noun, ~lastName);
    else
        ShowInfo("Renamed %d %ss", renamed, ~m_noun);
    EndClassCommand();
    return 256;
}

int NGObjectClass::CreateCommandItems(XJCommandItemArray& items, bool append)
{
    // The array owns its items through plain pointers, so they are deleted before its size is set
    // to 0.
    if (!append)
    {
        for (int i = 0; i < items.GetNumItems(); ++i)
            delete items[i];
        items.SetSize(0);
    }
    int added = 0;
    for (int i = 0; i < GetNumPropInfos(); ++i)
    {
        const NGPropInfo* info = GetPropInfo(i);
        // The item made by the property serves as a source for copying and is freed at the end of
        // each turn. A property that yields none is skipped and not counted.
        std::unique_ptr<XJCommandItem> made(info->CreateCommandItem(m_classKeyword));
        if (!made)
            continue;
        // The handler finds the class of a command by the kind on its item.
        NGCommandItem* item = new (std::nothrow) NGCommandItem;
        // Running out of memory ends the work early; the count covers the items appended so far.
        if (!item)
            return added;
        item->SetID(made->GetID());
        item->SetToken(made->GetToken());
        item->SetSyntax(made->GetSyntax());
        item->SetDescription(made->GetDescription());
        item->SetMinParams(info->GetCommandMinParams());
        item->SetObjectClassType(m_iTypeID);
        if (!NGAppendCommandItem(items, item))
            return added;
        ++added;
    }
    return added + NGCreateObjectKindCommandItems(m_iTypeID, items);
}

// The deleters run here too, so watches on the objects are ended as in any other removal.
void NGObjectClass::RemoveAllPropertiesObjects()
{
    m_objects.clear();
}

int NGObjectClass::FindPropInfoIndex(int propertyID) const
{
    for (int i = 0; i < GetNumPropInfos(); ++i)
        if (GetPropInfo(i)->GetPropertyID() == propertyID)
            return i;
    return -1;
}

// The default ignores the pick and returns 1; a class that acts on picks overrides it, as the 3D
// views do for the sun direction.
int NGObjectClass::OnPick(int, int, const XJPickResult*, XJFrameSet*)
{
    return 1;
}
