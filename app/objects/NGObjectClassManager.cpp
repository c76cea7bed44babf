/*
 * Keeps an owning list of object classes and answers questions by walking it in the order the
 * classes were added. A class enters through AdoptObjectClass, directly or by way of
 * AddObjectClass, and lives until the manager is destroyed. Lookups hand out plain pointers the
 * list still owns, and the first match wins.
 */
#include "NGObjectClassManager.h"

#include "NGObjectClass.h"
#include "NGPropertiesObject.h"
#include "XJOTrace.h"

NGObjectClassManager::NGObjectClassManager(bool searchSubClasses)
    : XJObject("NGObjectClassManager"), m_bSearchSubClasses(searchSubClasses)
{
}

NGObjectClassManager::NGObjectClassManager(const char* objectName, bool searchSubClasses)
    : XJObject(objectName), m_bSearchSubClasses(searchSubClasses)
{
}

// Defined here because deleting the held classes needs the full NGObjectClass type, which the
// header only declares.
NGObjectClassManager::~NGObjectClassManager() = default;

void NGObjectClassManager::Dump()
{
    XJTracePrintf(">>>>NGObjectClassManager");
    XJTracePrintf(">>>>------------------------------------");
    XJTracePrintf("Dumping m_apObjectClasses (#classes %d)", GetNumObjectClasses());
    for (const auto& objectClass : m_classes)
        objectClass->Dump();
}

bool NGObjectClassManager::AddObjectClass(int kind)
{
    // A kind that cannot be made comes back as null, which AdoptObjectClass turns into false.
    return AdoptObjectClass(NGCreateObjectClass(kind, this, nullptr));
}

bool NGObjectClassManager::AdoptObjectClass(NGObjectClass* objectClass)
{
    if (!objectClass)
        return false;
    // Kinds are not checked for duplicates; FindByType would return the earlier class.
    m_classes.emplace_back(objectClass);
    return true;
}

NGObjectClass* NGObjectClassManager::GetObjectClass(int index) const
{
    if (index < 0 || index >= GetNumObjectClasses())
        return nullptr;
    return m_classes[static_cast<size_t>(index)].get();
}

NGObjectClass* NGObjectClassManager::FindByType(int kind) const
{
    for (const auto& objectClass : m_classes)
        if (objectClass->GetTypeID() == kind)
            return objectClass.get();
    return nullptr;
}

NGObjectClass* NGObjectClassManager::GetClassWithSelection() const
{
    for (const auto& objectClass : m_classes)
    {
        if (objectClass->HasSelectedObjects())
            return objectClass.get();
        if (!m_bSearchSubClasses)
            continue;
        for (int i = 0; i < objectClass->GetNumPropertiesObjects(); ++i)
        {
            // The object is used without a null check because a class's array never holds empty
            // places; only the child class may be null.
            NGObjectClass* sub = objectClass->GetPropertiesObject(i)->GetChildObjectClass();
            if (sub && sub->HasSelectedObjects())
                return sub;
        }
    }
    return nullptr;
}

int NGObjectClassManager::ClearSelectionExcept(NGObjectClass* keep)
{
    int mask = 0;
    // keep is also passed down, so that a class nested in another's objects can keep its
    // selection.
    for (const auto& objectClass : m_classes)
        if (objectClass.get() != keep)
            mask |= objectClass->ClearObjectSelection(keep);
    return mask;
}

void NGObjectClassManager::RemoveAllObjects()
{
    for (const auto& objectClass : m_classes)
        objectClass->RemoveAllPropertiesObjects();
}

void NGObjectClassManager::RefreshClasses(int kindMask)
{
    // Kinds act as bits here: mask 6 refreshes kind 4 (4 & 6 = 4) but skips kind 1.
    for (const auto& objectClass : m_classes)
        if (objectClass->GetTypeID() & kindMask)
            objectClass->RefreshAllObjects();
}

bool NGObjectClassManager::RefreshProperty(int kind, int propertyID)
{
    NGObjectClass* objectClass = FindByType(kind);
    if (!objectClass)
        return false;
    objectClass->RefreshProperty(propertyID);
    return true;
}

int NGObjectClassManager::GetCommandItems(XJCommandItemArray& items, bool append)
{
    if (!append)
    {
        // The array holds plain pointers, so the items are deleted before the size is cut.
        for (int i = 0; i < items.GetNumItems(); ++i)
            delete items[i];
        items.SetSize(0);
    }
    int added = 0;
    // Always appends, since false would empty the array of the previous classes' items.
    for (const auto& objectClass : m_classes)
        added += objectClass->CreateCommandItems(items, true);
    return added;
}
