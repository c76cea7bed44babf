// A set of object classes and the questions that span them: the class of
// a kind, the class with a selection, the commands of all of them. The
// project's global manager and every view case's manager are ones.
#ifndef NGOBJECTCLASSMANAGER_H
#define NGOBJECTCLASSMANAGER_H

#include "XJOCommandTableBase.h"
#include "XJOObject.h"

#include <memory>
#include <vector>

class NGObjectClass;
class XJFrameSet;
class XJResultID;

class NGObjectClassManager : public XJObject
{
  public:
    // searchSubClasses: GetClassWithSelection also looks into the classes
    // the objects hold (a plot's curves).
    explicit NGObjectClassManager(bool searchSubClasses);
    ~NGObjectClassManager() override;
    NGObjectClassManager(const NGObjectClassManager&) = delete;
    NGObjectClassManager& operator=(const NGObjectClassManager&) = delete;

    // The class count, then every class's own lines, to the trace.
    void Dump() override;
    virtual XJFrameSet* GetFrameSet() const { return nullptr; }
    // The information page of the object of the kind with the id (a scalar
    // or vector result, a set); empty where the classes have no case.
    virtual XJString GetInfoPage(int, const XJResultID&) const { return XJString(); }
    // Pushes the selection of the kinds in the mask to the engine.
    virtual void SyncSelectionToEngine(int) {}
    // Every class's items in order; the number added. Without append the
    // array's items are deleted first.
    virtual int GetCommandItems(XJCommandItemArray& items, bool append);

    // True when a class of the kind was made and added.
    bool AddObjectClass(int kind);
    // Takes ownership of a class made elsewhere (null: false).
    bool AdoptObjectClass(NGObjectClass* objectClass);
    int GetNumObjectClasses() const { return static_cast<int>(m_classes.size()); }
    NGObjectClass* GetObjectClass(int index) const;
    NGObjectClass* FindByType(int kind) const;
    NGObjectClass* GetObjectClassByType(int kind) const { return FindByType(kind); }
    NGObjectClass* GetClassWithSelection() const;
    // The kinds that lost a selection.
    int ClearSelectionExcept(NGObjectClass* keep);
    void RemoveAllObjects();
    // Every class whose kind is in the mask reads all its objects again.
    void RefreshClasses(int kindMask);
    // The class of the kind reads the property of all its objects again;
    // false when there is no class of the kind.
    bool RefreshProperty(int kind, int propertyID);
    bool HasSubClassSearch() const { return m_bSearchSubClasses; }

  protected:
    // For a derived manager with an engine object name of its own.
    NGObjectClassManager(const char* objectName, bool searchSubClasses);

  private:
    bool m_bSearchSubClasses;
    std::vector<std::unique_ptr<NGObjectClass>> m_classes;
};

#endif
