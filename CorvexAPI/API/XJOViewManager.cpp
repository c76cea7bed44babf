/*
 * Keeps an owned list of views plus the index of the current one, and passes frame validation and
 * frame set removal on to the non-null views. AddView hands a view over to the manager, whose
 * destructor deletes it. The current index is stored unchecked and tested only on reading.
 */
#include "XJOViewManager.h"

#include "XJOView.h"

XJViewManager::XJViewManager(XJDisplayManager* owner)
    : XJObject("XJViewManager"), m_pDisplayManager(owner), m_iCurrentView(-1),
      m_numberFormat("%g")
{
}

XJViewManager::~XJViewManager()
{
    for (int i = 0; i < m_views.GetNumItems(); ++i)
        delete m_views[i];
    m_views.SetSize(0);
}

void XJViewManager::ValidateCurrentFrames(int frameSetID)
{
    // The ID is recorded even when no view holds that frame set.
    m_validated.Add(frameSetID);
    for (int i = 0; i < m_views.GetNumItems(); ++i)
        if (m_views[i] && m_views[i]->FindFrameSetIndex(frameSetID) >= 0)
            m_views[i]->ValidateCurrentFrame();
}

void XJViewManager::ValidateCurrentFrames()
{
    for (int i = 0; i < m_views.GetNumItems(); ++i)
        if (m_views[i])
            m_views[i]->ValidateCurrentFrame();
}

void XJViewManager::RemoveAllFrameSets()
{
    for (int i = 0; i < m_views.GetNumItems(); ++i)
        if (m_views[i])
        {
            m_views[i]->SetNumFrameSets(0);
            m_views[i]->SetCurrentFrame(-1, -1);
        }
}

int XJViewManager::AddView(XJView* view)
{
    // Null and an ID already held are refused before the list changes; on -1 the caller still owns
    // the view.
    if (!view || FindViewByID(view->GetID()))
        return -1;
    const int n = m_views.GetNumItems();
    if (!m_views.SetSize(n + 1))
        return -1;
    view->SetViewManager(this);
    m_views[n] = view;
    if (m_iCurrentView < 0)
        SetCurrentView(0);
    return n;
}

XJView* XJViewManager::FindViewByID(int id) const
{
    for (int i = 0; i < m_views.GetNumItems(); ++i)
        if (m_views[i] && m_views[i]->GetID() == id)
            return m_views[i];
    return nullptr;
}

// Returns true when the index was already current, not when it is valid.
bool XJViewManager::SetCurrentView(int index)
{
    const bool same = index == m_iCurrentView;
    m_iCurrentView = index;
    return same;
}

XJView* XJViewManager::GetCurrentView() const
{
    // An index outside the list, such as -1 before the first view, yields null.
    return m_iCurrentView >= 0 && m_iCurrentView < m_views.GetNumItems() ? m_views[m_iCurrentView]
                                                                         : nullptr;
}

int XJViewManager::GetCurrentViewID() const
{
    const XJView* view = GetCurrentView();
    return view ? view->GetID() : -1;
}
