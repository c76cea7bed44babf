/*
 * Keeps the properties objects of one kind and finds them by position or ID. Init stores the
 * manager and frame set before it builds the property table, so a derived BuildPropInfoTable can
 * use both. Objects handed to AddPropertiesObject are owned here, told which class they belong to
 * and destroyed with it.
 */
#include "NGObjectClass.h"

#include "NGPropertiesObject.h"

NGObjectClass::NGObjectClass(int typeID)
    : m_iTypeID(typeID), m_bInitialised(false), m_pManager(nullptr), m_pFrameSet(nullptr)
{
}

NGObjectClass::~NGObjectClass()
{
    // The objects go first: they still reach the table while they die.
    m_objects.clear();
}

int NGObjectClass::Init(NGObjectClassManager* manager, XJFrameSet* frameSet)
{
    m_pManager = manager;
    m_pFrameSet = frameSet;
    const int result = BuildPropInfoTable();
    m_bInitialised = result == 1;
    return result;
}

void NGObjectClass::AddPropertiesObject(NGPropertiesObject* object)
{
    if (!object)
        return;
    object->SetObjectClass(this);
    m_objects.emplace_back(object);
}

NGPropertiesObject* NGObjectClass::GetPropertiesObject(int position) const
{
    if (position < 0 || position >= GetNumPropertiesObjects())
        return nullptr;
    return m_objects[static_cast<size_t>(position)].get();
}

int NGObjectClass::FindPropertiesObjectIndex(int objectID) const
{
    for (int i = 0; i < GetNumPropertiesObjects(); ++i)
        if (m_objects[static_cast<size_t>(i)]->HasID(objectID))
            return i;
    return -1;
}

NGPropertiesObject* NGObjectClass::FindPropertiesObject(int objectID) const
{
    // An unknown ID gives -1, which GetPropertiesObject turns into null.
    return GetPropertiesObject(FindPropertiesObjectIndex(objectID));
}

int NGObjectClass::ClearObjectSelection(NGObjectClass* leaveAlone)
{
    int cleared = 0;
    // The results are or-ed without an early exit, so every object is asked.
    for (const auto& object : m_objects)
        cleared |= object->ClearSelection(leaveAlone);
    return cleared;
}
