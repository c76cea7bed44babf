// The content of the "Project Workspace" dock: four tabs that show the
// project (analysis files and global objects, plots, the active case's
// results page and its objects). Change notifications only mark it; the
// next paint refreshes the page on top, and nothing else.
#ifndef NGPROJECTWORKSPACE_H
#define NGPROJECTWORKSPACE_H

#include "XJOArray.h"
#include "XJOString.h"

#include <QWidget>

class NGListViewDatabases;
class NGListViewGlobalObjects;
class NGWidgetStack;
class NGWSPagePlots;
class QComboBox;
class QFrame;
class QLabel;
class QTabWidget;

// The dock's form: the tabs, lists, combo boxes and stacks.
class NGProjWorkspace_base : public QWidget
{
    Q_OBJECT
  public:
    NGProjWorkspace_base(QWidget* parent, const char* name,
                         Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGProjWorkspace_base() override;

    QTabWidget* m_pTabWidget;
    QWidget* WorkspaceTab;
    QLabel* m_pDatabasesStatic;
    QLabel* m_pGlobalObjects;
    QFrame* Line1;
    QFrame* Line2;
    QWidget* PlotsTab;
    QWidget* ResultsTab;
    QWidget* ObjectsTab;
    NGListViewDatabases* m_pListViewDatabases;
    NGListViewGlobalObjects* m_pListViewGlobalObjects;
    NGWSPagePlots* m_pPageWidgetPlots;
    QComboBox* m_pComboViewCasesResults;
    QComboBox* m_pComboViewCasesObjects;
    NGWidgetStack* m_pWidgetStackResults;
    NGWidgetStack* m_pWidgetStackObjects;

  public slots:
    virtual void languageChange();
};

class NGProjectWorkspace : public NGProjWorkspace_base
{
    Q_OBJECT
  public:
    enum Page
    {
        kWorkspacePage = 1,
        kPlotsPage = 2,
        kResultsPage = 3,
        kObjectsPage = 4
    };
    NGProjectWorkspace(QWidget* parent, const char* name,
                       Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGProjectWorkspace() override;

    void Refresh();
    void ShowPage(int page);
    int GetCurrentPageNumber() const;
    void DatabaseMetaDataChanged(int databaseID);
    void ProjectClosed();
    // Drops, at once, every row and page of the project about to go.
    void ReleaseProject();
    XJString GetHelpPage() const { return XJString("workspace_window.html"); }
    bool NeedsRefresh() const { return m_bNeedsRefresh; }
    const XJIntArray& GetViewCaseIDs() const { return m_aiViewCaseIDs; }
    // Forget the page changes seen so far, as at the start of the process.
    static void ResetPageChangeSeen();

  public slots:
    virtual void slotCurrentPageChanged();
    virtual void slotViewCaseComboChanged(int iItemIndex);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void UpdateCurrentPage();
    void UpdateTabsEnabled();
    void UpdateViewCaseCombos();
    static void RemoveStalePages(NGWidgetStack* stack, const XJIntArray& validIDs);

    XJIntArray m_aiViewCaseIDs;
    bool m_bUpdating;
    bool m_bNeedsRefresh;
};

#endif
