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

  public slots:
    void slotFileOpenAnalysisFile();
    void slotFileExit();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void CreateMenus();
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
};

#endif
