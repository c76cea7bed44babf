#ifndef NGEXPORTVIEWPREPARATION_H
#define NGEXPORTVIEWPREPARATION_H

#include "NGView.h"

#include "XJOAnimation.h"
#include "XJOString.h"
#include "XJOView.h"
#include "XJOViewSettings.h"

// The view as the XJF and XJFx writers want it for the time of one export:
// the animation stopped and the title area showing an empty custom title,
// so that the written view carries no title of this program's own. The
// destructor gives everything back, whatever way the export ends.
class NGExportViewPreparation
{
  public:
    explicit NGExportViewPreparation(XJView* view) : m_pView(view)
    {
        XJAnimationControl* animation = view->GetAnimationControl();
        m_bRunning = animation->IsAnimationRunning();
        animation->SetAnimationRunning(false);
        m_bShowTitle = view->GetViewSettings().GetShowTitle();
        m_title = view->GetTitle();
        view->SetTitle(XJString(""));
        m_pNGView = dynamic_cast<NGView*>(view);
        if (m_pNGView)
        {
            m_bCustomInUse = m_pNGView->IsUseCustomTitle();
            m_customTitle = m_pNGView->GetCustomTitle();
            if (!m_bCustomInUse)
            {
                m_pNGView->SetUseCustomTitle(true);
                view->GetViewSettings().SetShowTitle(true);
                m_pNGView->SetCustomTitle(XJString(""));
            }
        }
    }
    ~NGExportViewPreparation()
    {
        m_pView->SetTitle(m_title);
        if (m_pNGView && !m_bCustomInUse)
        {
            m_pNGView->SetUseCustomTitle(false);
            m_pView->GetViewSettings().SetShowTitle(m_bShowTitle);
            m_pNGView->SetCustomTitle(m_customTitle);
        }
        m_pView->GetAnimationControl()->SetAnimationRunning(m_bRunning);
    }
    NGExportViewPreparation(const NGExportViewPreparation&) = delete;
    NGExportViewPreparation& operator=(const NGExportViewPreparation&) = delete;

  private:
    XJView* m_pView;
    NGView* m_pNGView = nullptr;
    bool m_bRunning = false;
    bool m_bShowTitle = false;
    bool m_bCustomInUse = true;
    XJString m_title;
    XJString m_customTitle;
};

#endif
