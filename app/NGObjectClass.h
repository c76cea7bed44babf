// The base of the object classes: one per kind of object the user handles,
// with the property-info table that decides the values of its objects and
// the properties objects of its engine objects. Only what the properties
// objects rely on is here so far.
#ifndef NGOBJECTCLASS_H
#define NGOBJECTCLASS_H

#include "NGPropInfo.h"

#include <memory>
#include <vector>

class NGObjectClassManager;
class NGPropertiesObject;
class XJFrameSet;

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
    XJFrameSet* GetFrameSet() const { return m_pFrameSet; }
    NGObjectClassManager* GetManager() const { return m_pManager; }

    // The class owns its properties objects, one per engine object.
    void AddPropertiesObject(NGPropertiesObject* object);
    int GetNumPropertiesObjects() const { return static_cast<int>(m_objects.size()); }
    NGPropertiesObject* GetPropertiesObject(int position) const;
    int FindPropertiesObjectIndex(int objectID) const;
    NGPropertiesObject* FindPropertiesObject(int objectID) const;
    // Clears every object's selection; the or of the class types that lost
    // one. leaveAlone: a class whose objects keep theirs.
    int ClearObjectSelection(NGObjectClass* leaveAlone);

  protected:
    int m_iTypeID;
    bool m_bInitialised;
    NGObjectClassManager* m_pManager;
    XJFrameSet* m_pFrameSet;
    NGPropInfoIDPtrArray m_propInfos;
    std::vector<std::unique_ptr<NGPropertiesObject>> m_objects;
};

#endif
