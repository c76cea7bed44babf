// The main window base of the application, its tool bars and popup menus,
// and the engine actions that register with them so their enabled and on
// state can be recomputed on demand (the application's refresh slots).
#pragma once

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include <vector>

class XJString;
class XJIntArray;

class XJQAction : public QAction
{
    Q_OBJECT
  public:
    explicit XJQAction(QObject* parent, const char* name = nullptr, bool toggle = false);
    XJQAction(const QString& text, const QIcon& icon, const QString& menuText,
              const QKeySequence& accel, QObject* parent, const char* name = nullptr,
              bool toggle = false);
    XJQAction(const QString& text, const QString& menuText, const QKeySequence& accel,
              QObject* parent, const char* name = nullptr, bool toggle = false);

    // Adds the action to the widget; on an engine tool bar or popup menu it
    // also registers for that container's refresh.
    virtual bool addTo(QWidget* widget);
    // The registration stays: containers never forget their actions.
    virtual bool removeFrom(QWidget* widget);
    virtual void SetOnWithoutSignals(bool on);
    virtual void RefreshState();

  signals:
    void signalRefreshState();
};

class XJQActionGroup : public QActionGroup
{
    Q_OBJECT
  public:
    explicit XJQActionGroup(QObject* parent, const char* name = nullptr, bool exclusive = true);

    virtual bool addTo(QWidget* widget);
    virtual bool removeFrom(QWidget* widget);
    virtual void RefreshState();

    // The title of the submenu that shows the group as a drop-down.
    void SetMenuText(const QString& text) { m_menuText = text; }
    QString GetMenuText() const { return m_menuText; }

  signals:
    void signalRefreshState();

  private:
    QString m_menuText;
};

class XJQToolBar : public QToolBar
{
    Q_OBJECT
  public:
    explicit XJQToolBar(QMainWindow* mainWindow, const char* name = nullptr);
    XJQToolBar(const QString& label, QMainWindow* mainWindow, Qt::ToolBarArea dock,
               bool newLine = false, const char* name = nullptr);

    virtual void AddAction(XJQAction* action);
    virtual void AddActionGroup(XJQActionGroup* group);
    virtual void RefreshState();

    int GetNumActions() const { return static_cast<int>(m_actions.size()); }

  signals:
    void signalRefreshState();

  private:
    std::vector<XJQAction*> m_actions;
    std::vector<XJQActionGroup*> m_groups;
};

class XJQPopupMenu : public QMenu
{
    Q_OBJECT
  public:
    explicit XJQPopupMenu(QWidget* parent = nullptr, const char* name = nullptr);

    virtual void AddAction(XJQAction* action);
    virtual void AddActionGroup(XJQActionGroup* group);

  private slots:
    virtual void slotAboutToShow();

  private:
    std::vector<XJQAction*> m_actions;
    std::vector<XJQActionGroup*> m_groups;
};

class XJQMainWindow : public QMainWindow
{
    Q_OBJECT
  public:
    explicit XJQMainWindow(QWidget* parent = nullptr, const char* name = nullptr,
                           Qt::WindowFlags flags = Qt::WindowFlags());

    virtual void RefreshToolBars();
    void ShowAllToolBars(bool reorder);
    void HideAllToolBars();
    void SaveGeometry(const XJString& prefix);
    void RestoreGeometry(const XJString& prefix, bool showMaximized);
    bool IsMaximizedInSettings(const XJString& prefix);
    void SaveDockLayout(const XJString& prefix);
    // A missing or unreadable entry applies nothing.
    bool RestoreDockLayout(const XJString& prefix);
};

// Menu items are actions here; an item's id is the int in its data(). Each
// item carrying one of the ids is removed and deleted; absent ids are skipped.
void XJQRemoveMenuItems(QMenu* menu, const XJIntArray& ids);
