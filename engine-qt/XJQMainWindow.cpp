/*
 * Gives Qt actions, action groups, tool bars and popup menus a refresh on demand, plus a main
 * window that keeps its placement in QSettings. addTo puts an action or group on a widget and, if
 * that widget is one of the two container types here, registers it there. A tool bar passes a
 * refresh on when RefreshToolBars reaches it, a popup menu when it is about to open;
 * signalRefreshState then lets connected slots recompute the state. Saving and restoring must use
 * the same prefix, as it is part of the settings key.
 */
#include "XJQMainWindow.h"

#include "XJOArray.h"
#include "XJOString.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QSettings>

#include <climits>

namespace xjq_main_window
{
// Joins the two with no separator: prefix "App" and name "MainWindowX" give "AppMainWindowX". A
// caller that wants a settings group has to put the slash into the prefix.
QString Key(const XJString& prefix, const char* name)
{
    return QString::fromLatin1(~prefix) + QLatin1String(name);
}
} // namespace xjq_main_window

XJQAction::XJQAction(QObject* parent, const char* name, bool toggle) : QAction(parent)
{
    if (name)
        setObjectName(QLatin1String(name));
    setCheckable(toggle);
}

XJQAction::XJQAction(const QString& text, const QIcon& icon, const QString& menuText,
                     const QKeySequence& accel, QObject* parent, const char* name, bool toggle)
    : XJQAction(text, menuText, accel, parent, name, toggle)
{
    setIcon(icon);
}

XJQAction::XJQAction(const QString& text, const QString& menuText, const QKeySequence& accel,
                     QObject* parent, const char* name, bool toggle)
    : XJQAction(parent, name, toggle)
{
    // The menu text carries the accelerator; the plain text is the tip.
    setText(menuText.isEmpty() ? text : menuText);
    // QAction derives icon text and tool tip from text() while they are unset, so both are set to
    // keep the menu wording out of them.
    setIconText(text);
    setToolTip(text);
    setShortcut(accel);
}

// Qt's addAction() makes the action appear, while AddAction() only records it for refreshes.
// Containers record plain pointers and own nothing through them, so an action has to outlive the
// last refresh of its container.
bool XJQAction::addTo(QWidget* widget)
{
    if (!widget)
        return false;
    widget->addAction(this);
    if (auto* bar = qobject_cast<XJQToolBar*>(widget))
        bar->AddAction(this);
    else if (auto* menu = qobject_cast<XJQPopupMenu*>(widget))
        menu->AddAction(this);
    return true;
}

bool XJQAction::removeFrom(QWidget* widget)
{
    if (!widget)
        return false;
    widget->removeAction(this);
    return true;
}

void XJQAction::SetOnWithoutSignals(bool on)
{
    // Putting the former state back, not plain false, keeps an outer block in force.
    const bool was = blockSignals(true);
    setChecked(on);
    blockSignals(was);
}

void XJQAction::RefreshState()
{
    emit signalRefreshState();
}

XJQActionGroup::XJQActionGroup(QObject* parent, const char* name, bool exclusive)
    : QActionGroup(parent)
{
    if (name)
        setObjectName(QLatin1String(name));
    setExclusive(exclusive);
}

bool XJQActionGroup::addTo(QWidget* widget)
{
    if (!widget)
        return false;
    // Takes the members the group has now; actions that join the group later do not reach the
    // widget.
    widget->addActions(actions());
    if (auto* bar = qobject_cast<XJQToolBar*>(widget))
        bar->AddActionGroup(this);
    else if (auto* menu = qobject_cast<XJQPopupMenu*>(widget))
        menu->AddActionGroup(this);
    return true;
}

bool XJQActionGroup::removeFrom(QWidget* widget)
{
    if (!widget)
        return false;
    for (QAction* action : actions())
        widget->removeAction(action);
    return true;
}

// Emits the group's own signal and does not visit the member actions.
void XJQActionGroup::RefreshState()
{
    emit signalRefreshState();
}

XJQToolBar::XJQToolBar(QMainWindow* mainWindow, const char* name) : QToolBar(mainWindow)
{
    if (name)
        setObjectName(QLatin1String(name));
    if (mainWindow)
        mainWindow->addToolBar(this);
}

XJQToolBar::XJQToolBar(const QString& label, QMainWindow* mainWindow, Qt::ToolBarArea dock,
                       bool newLine, const char* name)
    : QToolBar(label, mainWindow)
{
    if (name)
        setObjectName(QLatin1String(name));
    if (mainWindow)
    {
        // The break has to come before the bar: it closes the current line of the area, and the
        // bar added next starts a new one.
        if (newLine)
            mainWindow->addToolBarBreak(dock);
        mainWindow->addToolBar(dock, this);
    }
}

void XJQToolBar::AddAction(XJQAction* action)
{
    m_actions.push_back(action);
}

void XJQToolBar::AddActionGroup(XJQActionGroup* group)
{
    m_groups.push_back(group);
}

// The bar's own signal goes out first, then actions and groups in order of registration. The loops
// run over the live vectors, so a refresh slot must not register anything on this same bar.
void XJQToolBar::RefreshState()
{
    emit signalRefreshState();
    for (XJQAction* action : m_actions)
        action->RefreshState();
    for (XJQActionGroup* group : m_groups)
        group->RefreshState();
}

XJQPopupMenu::XJQPopupMenu(QWidget* parent, const char* name) : QMenu(parent)
{
    if (name)
        setObjectName(QLatin1String(name));
    connect(this, &QMenu::aboutToShow, this, &XJQPopupMenu::slotAboutToShow);
}

void XJQPopupMenu::AddAction(XJQAction* action)
{
    m_actions.push_back(action);
}

void XJQPopupMenu::AddActionGroup(XJQActionGroup* group)
{
    m_groups.push_back(group);
}

void XJQPopupMenu::slotAboutToShow()
{
    for (XJQAction* action : m_actions)
        action->RefreshState();
    for (XJQActionGroup* group : m_groups)
        group->RefreshState();
}

XJQMainWindow::XJQMainWindow(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    if (name)
        setObjectName(QLatin1String(name));
}

void XJQMainWindow::RefreshToolBars()
{
    // Collected first: a refresh slot may add or remove tool bars.
    const QList<XJQToolBar*> bars = findChildren<XJQToolBar*>();
    for (XJQToolBar* bar : bars)
        bar->RefreshState();
}

void XJQMainWindow::ShowAllToolBars(bool reorder)
{
    const QList<QToolBar*> bars = findChildren<QToolBar*>();
    // isHidden() reads the bar's own state; isVisible() would also be false for a shown bar while
    // the main window itself is not on screen.
    for (QToolBar* bar : bars)
        if (bar->isHidden())
            bar->show();
    if (!reorder)
        return;
    // Adding again appends, so re-adding every visible bar in creation
    // order lines them up in the top area in that order.
    for (QToolBar* bar : bars)
    {
        if (bar->isHidden())
            continue;
        // removeToolBar() also hides the bar, hence the show() after it is back. Bars docked in
        // other areas end up at the top as well.
        removeToolBar(bar);
        addToolBar(Qt::TopToolBarArea, bar);
        bar->show();
    }
}

void XJQMainWindow::HideAllToolBars()
{
    for (QToolBar* bar : findChildren<QToolBar*>())
        if (!bar->isHidden())
            bar->hide();
}

// x() and y() include the window frame and width() and height() do not, which is what move() and
// resize() expect on restoring.
void XJQMainWindow::SaveGeometry(const XJString& prefix)
{
    using xjq_main_window::Key;
    QSettings settings;
    settings.setValue(Key(prefix, "MainWindowX"), x());
    settings.setValue(Key(prefix, "MainWindowY"), y());
    settings.setValue(Key(prefix, "MainWindowWidth"), width());
    settings.setValue(Key(prefix, "MainWindowHeight"), height());
    settings.setValue(Key(prefix, "MainWindowMaximized"), isMaximized());
}

bool XJQMainWindow::IsMaximizedInSettings(const XJString& prefix)
{
    QSettings settings;
    return settings.value(xjq_main_window::Key(prefix, "MainWindowMaximized"), false).toBool();
}

// A stored maximized flag wins: the numbers are then ignored, even if showMaximized is false.
// INT_MAX marks an entry that is missing or not a number, and one such entry leaves the window as
// it is.
void XJQMainWindow::RestoreGeometry(const XJString& prefix, bool showMaximized)
{
    using xjq_main_window::Key;
    QSettings settings;
    const bool maximized = settings.value(Key(prefix, "MainWindowMaximized"), false).toBool();
    auto readInt = [&](const char* name)
    {
        bool ok = false;
        const int v = settings.value(Key(prefix, name), INT_MAX).toInt(&ok);
        return ok ? v : INT_MAX;
    };
    const int x = readInt("MainWindowX");
    const int y = readInt("MainWindowY");
    const int w = readInt("MainWindowWidth");
    const int h = readInt("MainWindowHeight");
    if (maximized)
    {
        if (showMaximized)
            this->showMaximized();
        return;
    }
    if (x == INT_MAX || y == INT_MAX || w == INT_MAX || h == INT_MAX)
        return;
    resize(w, h);
    const QRect on = QRect(x, y, w, h).intersected(QApplication::desktop()->geometry());
    // The size is applied in any case, the position only if over a twentieth of the window lands
    // on the desktop. For 800 x 600 the limit is 24000 pixels: on a 1920 x 1080 desktop with y =
    // 0, x = -700 leaves 100 x 600 = 60000 and the window moves, x = -770 leaves 18000 and it does
    // not.
    const long long area = on.isEmpty() ? 0 : static_cast<long long>(on.width()) * on.height();
    // Only a window that shows a fair part of itself goes back where it was.
    if (area > static_cast<long long>(w) * h / 20)
        move(x, y);
}

// saveState() tells tool bars and docks apart by objectName(), so they need stable, unique names.
// Base64 turns its binary result into text.
void XJQMainWindow::SaveDockLayout(const XJString& prefix)
{
    QSettings settings;
    settings.setValue(xjq_main_window::Key(prefix, "MainWindowDockLayout"),
                      QString::fromLatin1(saveState().toBase64()));
}

bool XJQMainWindow::RestoreDockLayout(const XJString& prefix)
{
    QSettings settings;
    const QString text =
        settings.value(xjq_main_window::Key(prefix, "MainWindowDockLayout")).toString();
    if (text.isEmpty())
        return false;
    // Places bars and docks that already exist, so they have to be created before this call.
    return restoreState(QByteArray::fromBase64(text.toLatin1()));
}

// An id takes out at most one item, the first match in menu order; an id listed twice takes the
// next match too. Submenus are not searched.
void XJQRemoveMenuItems(QMenu* menu, const XJIntArray& ids)
{
    if (!menu)
        return;
    for (int i = 0; i < ids.GetNumItems(); ++i)
    {
        for (QAction* action : menu->actions())
        {
            bool ok = false;
            // toInt() yields 0 for an item without data, so without the ok test id 0 would match
            // it.
            if (action->data().toInt(&ok) == ids[i] && ok)
            {
                menu->removeAction(action);
                // An action with another parent may still be in use elsewhere, so it is taken out
                // of the menu but not deleted.
                if (action->parent() == menu)
                    delete action;
                break;
            }
        }
    }
}
