/*
 * Holds the annotation records of one frame set and owns them, deleting them on removal and in the
 * destructor. ApplyPropertyGroup turns a group into a record and GetAllPropertyGroups writes each
 * record back with the same target layout: frame set, ID, kind. Adding and removing also touch the
 * frame set when one is attached.
 */
#include "XJOAnnotations.h"

#include "XJOFrameSet.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"

#include <new>

XJAnnotationManager::XJAnnotationManager() : XJObject("XJAnnotationManager"), m_pFrameSet(nullptr)
{
}

XJAnnotationManager::~XJAnnotationManager()
{
    for (int i = 0; i < m_annotations.GetNumItems(); ++i)
        delete m_annotations[i];
}

int XJAnnotationManager::FindAnnotation(int id) const
{
    for (int i = 0; i < m_annotations.GetNumItems(); ++i)
        if (m_annotations[i]->GetID() == id)
            return i;
    return -1;
}

bool XJAnnotationManager::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    const XJPropertyGroupAPI* api = dynamic_cast<const XJPropertyGroupAPI*>(&group);
    // Targets 1 and 2 are read below, so a group with fewer than three is refused first.
    if (!api || api->GetNumTargetIDs() < 3)
        return false;
    const int id = api->GetTargetID(1);
    // A known ID counts as success and keeps its stored kind, so applying the same group twice
    // leaves one record.
    if (FindAnnotation(id) >= 0)
        return true;
    const int kind = api->GetTargetID(2);
    if (kind != 1 && kind != 2 && kind != 3 && kind != 5)
        return false;
    XJAnnotation* annotation = new (std::nothrow) XJAnnotation(id, kind);
    const int n = m_annotations.GetNumItems();
    // The list grows only once the record exists; if growing fails, the record is still unowned
    // and has to be deleted here.
    if (!annotation || !m_annotations.SetSize(n + 1))
    {
        delete annotation;
        return false;
    }
    m_annotations[n] = annotation;
    if (m_pFrameSet)
        m_pFrameSet->Touch();
    return true;
}

bool XJAnnotationManager::GetAllPropertyGroups(XJPropertyGroupAPI& parent, int frameSetID) const
{
    for (int i = 0; i < m_annotations.GetNumItems(); ++i)
    {
        const XJRef<XJPropertyGroupAPI> group(new (std::nothrow) XJPropertyGroupAPI);
        if (!group)
            return false;
        group->SetGroupType(123);
        group->SetTargetID(0, frameSetID);
        group->SetTargetID(1, m_annotations[i]->GetID());
        group->SetTargetID(2, m_annotations[i]->GetKind());
        if (!parent.AddGroup(group.Get()))
            return false;
    }
    return true;
}

void XJAnnotationManager::Remove(int id, int kind)
{
    // Survivors slide down in place; kept never passes i, so no unread entry is overwritten.
    // Removing ID 8 from 7, 8, 9 moves 9 to slot 1 and cuts the list to two.
    int kept = 0;
    for (int i = 0; i < m_annotations.GetNumItems(); ++i)
    {
        XJAnnotation* a = m_annotations[i];
        if ((id < 0 || a->GetID() == id) && (kind < 0 || a->GetKind() == kind))
            delete a;
        else
            m_annotations[kept++] = a;
    }
    m_annotations.SetSize(kept);
    if (m_pFrameSet)
        m_pFrameSet->Touch();
}
