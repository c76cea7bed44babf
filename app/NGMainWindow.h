// The program's one top-level window: the viewports in the middle with
// the commands pane below them, the status bar, the File menu, the
// start-up actions of the first idle moment, the caption, full-screen
// mode, files dropped on it, and closing as the "exit" command.
#ifndef NGMAINWINDOW_H
#define NGMAINWINDOW_H

#include "XJQMainWindow.h"

#include <QList>

class NGCentralWidget;
class NGCommandWindow;
class NGProjectWorkspace;
class NGPropertiesWidget;
class NGViewports;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QMimeData;
class XJQStatusBar;
class XJString;
class XJView;

class NGMainWindow : public XJQMainWindow
{
    Q_OBJECT

  public:
    NGMainWindow(QWidget* parent, const char* name, Qt::WindowFlags flags);
    ~NGMainWindow() override;

    NGCommandWindow* GetCommandWindow() const { return m_pCommandWindow; }
    NGProjectWorkspace* GetProjectWorkspace() const { return m_pProjectWorkspace; }
    NGPropertiesWidget* GetPropertiesWidget() const;
    NGViewports* GetViewports() const;
    XJQStatusBar* GetStatusBar() const { return m_pStatusBar; }
    void ShowStatusText(const XJString& text);

    void UpdateCaption();
    void SetFullScreen(bool on, bool hideToolbars);
    bool IsFullScreen() const { return m_bFullScreen; }
    // 0 applies the current layout again with the view manager's views.
    void SetViewportLayout(int layout);
    // The compact list and the four slots by position (top left, top
    // right, bottom left, bottom right); either may be null. Returns the
    // layout code, 0 when there are no viewports.
    int GetViewportViews(XJView* compact[4], XJView* bySlot[4]) const;
    // The view manager is about to delete its views: no viewport may keep
    // drawing one of them.
    void ReleaseViews();

    // The application's idle step; the first call runs the command-line
    // actions (directory, file, command file).
    bool OnIdle(int step);
    bool HasRunStartupActions() const { return !m_bFirstIdle; }

    // The view's context-menu entries for the parts' visibility; false
    // when nothing could be added (no menu, no parts).
    static bool AddPartVisibilityItems(NGMainWindow* receiver, QMenu* menu);

    // An active case whose database lists at least one set.
    bool HasActiveCaseSets() const;

  public slots:
    void slotFileOpenAnalysisFile();
    void slotFileExit();

    void slotShowAllParts();
    void slotShowSelectedPartsOnly();
    void slotShowAllExceptSelectedParts();
    void slotSwapVisibilityOfSelectedParts();

    // Result menu: part switches set the part class's property on all
    // parts; the others run the command operations.
    void slotResultFringes(bool on);
    void slotResultVectors(bool on);
    void slotResultDisplacements(bool on);
    void slotResultScalarNodeAverage(bool on);
    void slotResultVectorNodeAverage(bool on);
    void slotResultShowMinMax(bool on);
    void slotResultShowMinMaxFromVisibleItems(bool on);
    void slotResultShowLabelResults(bool on);
    void slotResultOutOfRangeUndefined(bool on);
    void slotResultColorContoursByScalar(bool on);
    void slotResultContoursAnnotate(bool on);
    void slotResultFringes_R();
    void slotResultVectors_R();
    void slotResultDisplacements_R();
    void slotResultScalarNodeAverage_R();
    void slotResultVectorNodeAverage_R();
    void slotResultShowMinMax_R();
    void slotResultShowMinMaxFromVisibleItems_R();
    void slotResultShowLabelResults_R();
    void slotResultOutOfRangeUndefined_R();
    void slotResultColorContoursByScalar_R();
    void slotResultContoursAnnotate_R();

    // Set menu: the set display mode and set colours by the set commands.
    void slotSetShowWholeModel(bool on);
    void slotSetShowVisibleSets(bool on);
    void slotSetShowComplement(bool on);
    void slotSetShowSetColors(bool on);
    void slotSetShowWholeModel_R();
    void slotSetShowVisibleSets_R();
    void slotSetShowComplement_R();
    void slotSetShowSetColors_R();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void CreateMenus();
    void CreateSetMenu();
    void CreateResultMenu();
    // Enables the action for a case with parts and sets its check quietly.
    void RefreshResultAction(XJQAction* action, int partFlag, int caseFlag);
    void RunStartupActions();
    bool AcceptDrag(const QMimeData* data);
    bool HandleDrop(QDropEvent* event);

    NGCentralWidget* m_pCentralWidget;
    NGCommandWindow* m_pCommandWindow;
    NGProjectWorkspace* m_pProjectWorkspace;
    XJQStatusBar* m_pStatusBar;
    QList<QWidget*> m_hiddenWidgets;
    bool m_bFullScreen;
    bool m_bWasMaximized;
    bool m_bFirstIdle;

    XJQAction* m_pActionResultFringes = nullptr;
    XJQAction* m_pActionResultVectors = nullptr;
    XJQAction* m_pActionResultDisplacements = nullptr;
    XJQAction* m_pActionResultScalarNodeAverage = nullptr;
    XJQAction* m_pActionResultVectorNodeAverage = nullptr;
    XJQAction* m_pActionResultShowMinMax = nullptr;
    XJQAction* m_pActionResultShowMinMaxFromVisibleItems = nullptr;
    XJQAction* m_pActionResultShowLabelResults = nullptr;
    XJQAction* m_pActionResultOutOfRangeUndefined = nullptr;
    XJQAction* m_pActionResultColorContoursByScalar = nullptr;
    XJQAction* m_pActionResultContoursAnnotate = nullptr;
    XJQPopupMenu* m_pResultMenu = nullptr;
    XJQToolBar* m_pResultToolBar = nullptr;
    XJQAction* m_pActionSetShowWholeModel = nullptr;
    XJQAction* m_pActionSetShowVisibleSets = nullptr;
    XJQAction* m_pActionSetShowComplement = nullptr;
    XJQAction* m_pActionSetShowSetColors = nullptr;
    XJQPopupMenu* m_pSetMenu = nullptr;
    XJQToolBar* m_pSetToolBar = nullptr;
};

#endif
