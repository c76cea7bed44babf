// The base of the object classes: one per kind of object the user handles,
// with the property-info table that decides the values of its objects and
// the properties objects of its engine objects, kept in step with the
// engine's ids; the selection, the names and the object commands of those
// objects.
#ifndef NGOBJECTCLASS_H
#define NGOBJECTCLASS_H

#include "NGPropInfo.h"
#include "NGPropVal.h"
#include "XJOArray.h"
#include "XJOCommandTableBase.h"
#include "XJOString.h"
#include "XJOStringArray.h"

#include <cstdarg>
#include <memory>
#include <vector>

class NGObjectClass;
class NGObjectClassManager;
struct NGPropRow;
class NGPropertiesObject;
class XJErrorBase;
class XJFrameSet;
class XJPickItem;
class XJPickResult;
class XJResultID;
class XJVector;

// Deletes a properties object of a class, telling the class first, so that
// whatever watches the object lets go while it still stands.
struct NGPropertiesObjectDeleter
{
    NGObjectClass* owner = nullptr;
    void operator()(NGPropertiesObject* object) const;
};
using NGPropertiesObjectPtr = std::unique_ptr<NGPropertiesObject, NGPropertiesObjectDeleter>;

// A weak reference to a class and to some of its objects, for whoever waits
// on them past one call (a pick in a view waits for the object it fills).
// The class clears it, and then calls OnGone, when it dies or when one of
// those objects dies; both still stand during the call. Not copied: the
// class holds its address.
class NGObjectClassWatch
{
  public:
    NGObjectClassWatch() = default;
    virtual ~NGObjectClassWatch();
    NGObjectClassWatch(const NGObjectClassWatch&) = delete;
    NGObjectClassWatch& operator=(const NGObjectClassWatch&) = delete;

    // Watches the class (null: nothing) and these objects of it.
    void Watch(NGObjectClass* objectClass, const std::vector<const NGPropertiesObject*>& objects);
    // Lets go without OnGone.
    void Release();
    NGObjectClass* GetClass() const { return m_pClass; }
    bool IsWatching() const { return m_pClass != nullptr; }
    bool Watches(const NGPropertiesObject* object) const;

  protected:
    virtual void OnGone() = 0;

  private:
    friend class NGObjectClass;
    NGObjectClass* m_pClass = nullptr;
    std::vector<const NGPropertiesObject*> m_objects;
};

class NGObjectClass
{
  public:
    explicit NGObjectClass(int typeID);
    virtual ~NGObjectClass();
    NGObjectClass(const NGObjectClass&) = delete;
    NGObjectClass& operator=(const NGObjectClass&) = delete;

    // Stores both, builds the table; 1 when it was built.
    int Init(NGObjectClassManager* manager, XJFrameSet* frameSet);
    virtual int BuildPropInfoTable() = 0;

    int GetTypeID() const { return m_iTypeID; }
    bool IsInitialised() const { return m_bInitialised; }
    // Retains the info and appends it.
    void AppendPropInfo(NGPropInfo* info) { m_propInfos.Add(info); }
    NGPropInfoIDPtrArray& GetPropInfoTable() { return m_propInfos; }
    int GetNumPropInfos() const { return m_propInfos.GetNumItems(); }
    NGPropInfo* GetPropInfo(int index) const { return m_propInfos.GetAt(index); }
    NGPropInfo* FindPropInfo(int propertyID) const { return m_propInfos.FindByID(propertyID); }
    int FindPropInfoIndex(int propertyID) const;
    XJFrameSet* GetFrameSet() const { return m_pFrameSet; }
    NGObjectClassManager* GetManager() const { return m_pManager; }

    // The class owns its properties objects, one per engine object. The
    // object's index; -1 for no object or when the array cannot grow (the
    // object then stays the caller's).
    int AddPropertiesObject(NGPropertiesObject* object);
    // Puts the object at the index, deleting the one there when it is
    // another. False for no object or an index outside the array (the
    // object then stays the caller's).
    bool SetPropertiesObject(int index, NGPropertiesObject* object);
    // Cuts the array to n (the objects beyond die) or, with createMissing,
    // fills it up to n with objects that stand for no engine object yet
    // (the largest id) and have no values. The array never holds empty
    // places, so growing without createMissing is refused. False when it
    // refused or could not grow.
    bool SetNumPropertiesObjects(int n, bool createMissing);
    int GetNumPropertiesObjects() const { return static_cast<int>(m_objects.size()); }
    NGPropertiesObject* GetPropertiesObject(int position) const;
    int FindPropertiesObjectIndex(int objectID) const;
    NGPropertiesObject* FindPropertiesObject(int objectID) const;
    // Clears every object's selection; the or of the class types that lost
    // one. leaveAlone: a class whose objects keep theirs.
    int ClearObjectSelection(NGObjectClass* leaveAlone);

    // The first selected object from start on, -1 when none.
    int FindNextSelectedObject(int start) const;
    int GetNumSelectedObjects() const;
    // exactlyOne (when given) tells whether just one object is selected.
    bool HasSelectedObjects(bool* exactlyOne = nullptr) const;
    bool IsObjectSelected(int index) const;
    // Ids in array order (the array is emptied first); the count.
    int GetObjectIDs(XJIntArray& ids) const;
    int GetSelectedObjectIDs(XJIntArray& ids) const;
    // The names of the objects at the indices, in their order, or of all
    // objects without indices; indices outside the array give no name.
    void GetObjectNames(XJStringArray& names, const XJIntArray* indices = nullptr) const;
    // The names of the objects whose id is among the ids, in array order.
    void GetObjectNamesOfIDs(XJStringArray& names, const XJIntArray& ids) const;
    // The smallest id from 0 up that no object has.
    int GetNextFreeObjectID() const;
    void RemovePropertiesObject(int index);
    void RemoveAllPropertiesObjects();

    // One object per id, in the order of the ids: the objects of ids kept
    // keep their name, selection and values; new ones read theirs from
    // the engine; the rest are deleted. False when an object could not be
    // made (the objects already placed stay).
    virtual bool SyncWithObjectIDArray(const XJIntArray& ids);

    // The kind's fixed texts and command ids.
    const XJString& GetClassKeyword() const { return m_classKeyword; }
    const XJString& GetMessageNoun() const { return m_noun; }
    // The help generator prints it below the class's title.
    const XJString& GetDescription() const { return m_description; }
    bool IsSingleSelection() const { return m_bSingleSelection; }
    bool CanRename() const { return m_iRenameCommandID >= 0; }
    int GetSelectCommandID() const { return m_iSelectCommandID; }
    int GetAddSelectCommandID() const { return m_iAddSelectCommandID; }
    int GetUnselectCommandID() const { return m_iUnselectCommandID; }
    int GetRenameCommandID() const { return m_iRenameCommandID; }
    // A curve class belongs to its plot's properties object.
    void SetParentObject(NGPropertiesObject* parent) { m_pParentObject = parent; }
    NGPropertiesObject* GetParentObject() const { return m_pParentObject; }
    // The own manager, else the one of the parent object's class.
    NGObjectClassManager* GetManagerOrParents() const;
    bool IsSelectionCommand(int commandID, bool* select, bool* add) const;
    bool IsRenameCommand(int commandID) const;

    // Selection. The masks are the kinds whose selection changed.
    int ClearOtherSelections();
    int SetSelection(int index, bool select, bool add, bool verbose);
    int SelectObjects(const XJIntArray& indices, bool select, bool add, bool verbose);
    // 256 changed, 257 nothing to do, 17 failed.
    int SelectObjectsByNames(const XJStringArray& names, bool add, bool matchByPattern);
    int UnselectObjectsByNames(const XJStringArray& names, bool matchByPattern);
    int SelectObjectByName(const XJString& name, bool add, bool matchByPattern);
    // By engine object ids, logged as the select, addselect or unselect
    // command with the objects' quoted names; null ids: all objects ("all").
    // Ids no object has are left out. 256 changed, 257 nothing to do.
    int SelectObjectsByID(const XJIntArray* ids, bool add);
    int SelectObjectByID(int objectID, bool add);
    int UnselectObjectsByID(const XJIntArray* ids);
    // Makes exactly these objects selected with the fewest commands.
    int SetSelectedObjectIDs(const XJIntArray& ids);
    // As SetSelection for the object of the id; 0 when no object has it.
    int SetSelectionByObjectID(int objectID, bool select, bool add, bool verbose);

    // Names.
    XJString GetUniqueObjectName(const XJString& baseName) const;
    int FindObjectIndexByName(const XJString& name, int start = 0) const;
    // Renames the selected objects; 256.
    int RenameObjects(const XJString& newName);

    // The table entries' commands, then select, unselect, addselect and
    // rename; the number added. Without append the array is emptied.
    int CreateCommandItems(XJCommandItemArray& items, bool append);

    // Runs the update bits in a fixed order (0x02 legend, 0x01 display
    // model, 0x10 re-read objects, 0x08 derived objects, 0x04 result
    // variable, 0x20 workspace, 0x40 property pane); false at the first
    // engine failure, which is reported.
    virtual bool UpdateView(int updateMask);
    // Every object reads all values again, then its enabled states.
    void RefreshAllObjects();
    // Every object runs its dependency rules again.
    void RefreshEnabledStates();
    // Every object reads the one value again, when the table has it.
    void RefreshProperty(int propertyID);
    // Three trace lines: the class, its kind and the number of objects.
    virtual void Dump() const;
    // The value the editor shows for the entry over the selected objects:
    // the first one's, allEqual when all are alike, someDisabled when any is
    // disabled; null without a selected object or outside the table.
    const NGPropVal* GetCommonValue(int entryIndex, bool* allEqual, bool* someDisabled) const;
    // The indices in display order: by name with sorted display, else as
    // held. No objects leave order as it is.
    bool GetDisplayOrder(XJIntArray& order) const;
    void SetSortedDisplay(bool sorted) { m_bSortedDisplay = sorted; }
    bool IsSortedDisplay() const { return m_bSortedDisplay; }
    // While every object reads its values again (a refresh or a sync), the
    // objects leave the property pane's widgets alone: the callers refresh
    // the pane once afterwards, not one widget per object and value.
    bool IsReadingAll() const { return m_iReadingAll > 0; }

    // The tabs of the table, in order.
    struct Tab
    {
        int id;
        XJString title;
    };
    // The sub-types the kind splits into (bit and translated name).
    using SubType = Tab;
    int GetNumSubTypes() const { return static_cast<int>(m_subTypes.size()); }
    const SubType* GetSubType(int index) const;
    // The or of the selected objects' sub-type bits, and the name of every
    // bit (names may be null). False, with the bits 1, when nothing is
    // selected.
    bool GetSelectedSubTypes(int* bits, XJStringArray* names) const;
    // Whether the editor shows the entry for the selection: only while
    // every selected sub-type is in its mask.
    bool IsEntryShown(int entryIndex) const;
    int GetNumTabs() const { return static_cast<int>(m_tabs.size()); }
    const Tab* GetTab(int index) const;
    // Qt's translation in the class's own context.
    XJString Translate(const char* text, const char* comment = nullptr) const;
    const char* GetClassName() const { return m_className; }

    // Sets the value on the selected objects (flags bit 0: on all) and
    // applies it to their engine objects: 256 changed, 257 nothing to do,
    // 16 failed after a change or in the engine, 17 failed unchanged.
    int SetPropertyValueAt(int entryIndex, const NGPropVal* value, int flags);
    int SetPropertyValue(int propertyID, const NGPropVal* value, int flags, int entryIndex = -1);
    // Parses the text as the entry's value first; a text that does not
    // parse is reported and gives 16.
    int SetPropertyFromText(int propertyID, const XJString& text, int flags, int entryIndex = -1);
    // A value of the entry's kind set to the given one, as SetPropertyValue;
    // a value the entry's kind refuses is reported and gives 16.
    int SetPropertyInt(int propertyID, int value, int flags, int entryIndex = -1);
    int SetPropertyFloat(int propertyID, float value, int flags, int entryIndex = -1);
    int SetPropertyBool(int propertyID, bool value, int flags, int entryIndex = -1);
    int SetPropertyVector(int propertyID, const XJVector& value, int flags, int entryIndex = -1);
    int SetPropertyResultID(int propertyID, const XJResultID& value, int databaseID, int flags,
                            int entryIndex = -1);

    // Fills a property of the selected objects from a pick in a view; the
    // base uses none (1).
    virtual int OnPick(int propertyID, int itemType, const XJPickResult* pick,
                       XJFrameSet* frameSet);
    // For the classes whose picks give items: puts the pick's first item
    // into the item-spec property of the selected objects. 0 for an empty
    // pick or an item the entry does not take.
    int OnPick(int propertyID, int itemType, const XJPickResult* pick);
    // The normal of the picked polygon; (0, 0, 1) for a part that keeps no
    // normals. False when the pick lies on no part of the frame set.
    static bool GetPickedNormal(const XJFrameSet* frameSet, const XJPickItem& item,
                                XJVector* normal);

    // Runs one of the class's commands with its parameter text: select,
    // addselect and unselect take names, rename the whole text, a property
    // command its value (on all objects with all).
    int ExecuteClassCommand(int commandID, const XJString& parameters, bool all);

    // Messages go to the message window; 0 kinds: info, 1 warning, 2 error.
    enum
    {
        kInfo = 0,
        kWarning = 1,
        kError = 2
    };

    // The class's messages, printf-style, through ShowClassMessage.
    void ShowInfo(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void ShowWarning(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void ReportError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // With the errors the engine object holds as details.
    void ReportEngineError(XJErrorBase* source, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    // Only while the property pane shows this class.
    void RefreshPropWidget(int propertyID);
    void RefreshPropPane();

  protected:
    // A new properties object of the class's kind.
    virtual NGPropertiesObject* CreatePropertiesObject();
    // Where every message of the class goes.
    virtual void ShowClassMessage(int kind, const XJString& text);
    void ShowFormatted(int kind, const char* format, va_list args)
        __attribute__((format(printf, 3, 0)));
    // Runs the command of the id at the handler (begin, current id); the
    // log line when the handler is logging; the end.
    virtual void BeginClassCommand(int commandID);
    virtual void LogClassCommand(const XJString& text);
    virtual void EndClassCommand();
    void ReportSetValueError(const NGPropInfo* info, int status, const XJString& text);
    void SetClassKeyword(const XJString& keyword) { m_classKeyword = keyword; }
    void SetDescription(const XJString& description) { m_description = description; }
    void AddTab(int id, const char* title, const char* comment = nullptr);
    void AddSubType(int bit, const char* name);
    // Appends one entry per row (separators included); false when an entry
    // could not be made.
    bool AppendRows(const NGPropRow* rows, int count);
    int SelectByNames(const XJStringArray& names, bool select, bool add, bool matchByPattern);
    int SelectByID(const XJIntArray* ids, bool select, bool add);
    // set(value, status) gives the temporary value its contents.
    template <class Set>
    int SetPropertyTyped(int propertyID, int flags, int entryIndex, const XJString& text, Set set);

    int m_iTypeID;
    bool m_bInitialised;
    NGObjectClassManager* m_pManager;
    XJFrameSet* m_pFrameSet;
    NGPropInfoIDPtrArray m_propInfos;
    std::vector<NGPropertiesObjectPtr> m_objects;
    NGPropertiesObject* m_pParentObject;
    XJString m_noun;
    XJString m_classKeyword;
    XJString m_description;
    bool m_bSingleSelection;
    int m_iSelectCommandID;
    int m_iAddSelectCommandID;
    int m_iUnselectCommandID;
    int m_iRenameCommandID;
    const char* m_className;
    std::vector<Tab> m_tabs;
    std::vector<SubType> m_subTypes;
    bool m_bSortedDisplay = false;
    int m_iReadingAll = 0;

    friend class NGObjectClassReadingAll;

  private:
    friend class NGObjectClassWatch;
    friend struct NGPropertiesObjectDeleter;
    // The watches on the object (null: on the class) let go, then are told.
    void EndWatches(const NGPropertiesObject* object);
    std::vector<NGObjectClassWatch*> m_watches;
};

// Marks a class as reading all its objects for the scope's life.
class NGObjectClassReadingAll
{
  public:
    explicit NGObjectClassReadingAll(NGObjectClass* objectClass) : m_pClass(objectClass)
    {
        ++m_pClass->m_iReadingAll;
    }
    ~NGObjectClassReadingAll() { --m_pClass->m_iReadingAll; }
    NGObjectClassReadingAll(const NGObjectClassReadingAll&) = delete;
    NGObjectClassReadingAll& operator=(const NGObjectClassReadingAll&) = delete;

  private:
    NGObjectClass* m_pClass;
};

// A class of the kind, initialised with the manager (and for a curve class
// its plot's properties object); null for a value that is no kind or a
// kind whose class cannot be made.
NGObjectClass* NGCreateObjectClass(int kind, NGObjectClassManager* manager,
                                   NGPropertiesObject* parent);

#endif
