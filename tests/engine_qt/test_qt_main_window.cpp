// Engine actions, tool bars, popup menus and the main window base.
#include "qt_test_app.h"

#include "XJQMainWindow.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QSettings>
#include <QTimer>

#include "XJOArray.h"
#include "XJOString.h"

namespace test_qt_main_window
{

// Counts the emissions of one signal.
struct Counter
{
    int n = 0;
    QObject context; // disconnects when the counter goes
    template <class Sender, class Signal> Counter(Sender* sender, Signal signal)
    {
        // The lambda holds this, so the counter must stay where it was built until context
        // disconnects it. It takes no arguments, which lets it fit signals of any argument list.
        QObject::connect(sender, signal, &context, [this] { ++n; });
    }
    int count() const { return n; }
};

TEST(QtMainWindow, ActionOnTwoEngineToolBarsIsRefreshedOnceByEach)
{
    QT_TEST_REQUIRE_APP();
    XJQMainWindow window;
    auto* first = new XJQToolBar(&window, "first");
    auto* second = new XJQToolBar(&window, "second");
    auto* plain = new QToolBar(&window);
    window.addToolBar(plain);

    auto* shared = new XJQAction("Shared", "&Shared", QKeySequence(), &window, "shared");
    auto* onPlain = new XJQAction("Plain", "&Plain", QKeySequence(), &window, "plain");
    auto* group = new XJQActionGroup(&window, "group");
    new XJQAction("One", "&One", QKeySequence(), group, "one", true);
    EXPECT_TRUE(shared->addTo(first));
    EXPECT_TRUE(shared->addTo(second));
    EXPECT_TRUE(onPlain->addTo(plain));
    EXPECT_TRUE(group->addTo(second));
    EXPECT_FALSE(shared->addTo(nullptr));

    Counter sharedSpy(shared, &XJQAction::signalRefreshState);
    Counter plainSpy(onPlain, &XJQAction::signalRefreshState);
    Counter groupSpy(group, &XJQActionGroup::signalRefreshState);
    Counter barSpy(first, &XJQToolBar::signalRefreshState);
    // One refresh pass emits once per engine tool bar an action was added to: shared is on two
    // bars and counts 2, the group and the first bar count 1 each, and the action on a plain
    // QToolBar counts 0.
    window.RefreshToolBars();
    EXPECT_EQ(sharedSpy.count(), 2);
    EXPECT_EQ(plainSpy.count(), 0);
    EXPECT_EQ(groupSpy.count(), 1);
    EXPECT_EQ(barSpy.count(), 1);
    EXPECT_TRUE(plain->actions().contains(onPlain));
    EXPECT_EQ(second->actions().size(), 2);

    // Taking the action off a tool bar leaves it registered there.
    EXPECT_TRUE(shared->removeFrom(first));
    EXPECT_FALSE(first->actions().contains(shared));
    window.RefreshToolBars();
    // Goes from 2 to 4, not 3: the first bar still refreshes shared though it no longer shows it.
    EXPECT_EQ(sharedSpy.count(), 4);
}

TEST(QtMainWindow, MenuRefreshesItsOwnActionsBeforeShowing)
{
    QT_TEST_REQUIRE_APP();
    XJQMainWindow window;
    // The menus come after window and so are destroyed before it. A stack object that outlived its
    // QObject parent would be deleted by the parent as well.
    XJQPopupMenu menu(&window, "menu");
    XJQPopupMenu other(&window, "other");
    auto* inMenu = new XJQAction("In", "&In", QKeySequence(), &window);
    auto* elsewhere = new XJQAction("Out", "&Out", QKeySequence(), &window);
    inMenu->addTo(&menu);
    elsewhere->addTo(&other);
    // The refresh slot decides the state the menu then shows.
    QObject::connect(inMenu, &XJQAction::signalRefreshState,
                     [inMenu] { inMenu->setEnabled(false); });
    Counter outSpy(elsewhere, &XJQAction::signalRefreshState);
    bool enabledWhenShown = true;
    QObject::connect(&menu, &QMenu::aboutToShow, [&] { enabledWhenShown = inMenu->isEnabled(); });
    // exec blocks in its own event loop until the menu closes. The zero timer is queued before the
    // call and fires inside that loop; without it the test would hang.
    QTimer::singleShot(0, &menu, [&menu] { menu.close(); });
    menu.exec(QPoint(10, 10));
    EXPECT_FALSE(inMenu->isEnabled());
    EXPECT_FALSE(enabledWhenShown);
    EXPECT_EQ(outSpy.count(), 0);
}

TEST(QtMainWindow, SetOnWithoutSignalsEmitsNothing)
{
    QT_TEST_REQUIRE_APP();
    QObject owner;
    XJQAction action("Toggle", "&Toggle", QKeySequence(), &owner, "toggle", true);
    Counter toggled(&action, &QAction::toggled);
    Counter changed(&action, &QAction::changed);
    action.SetOnWithoutSignals(true);
    EXPECT_TRUE(action.isChecked());
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    // Signals work again afterwards.
    action.setChecked(false);
    // setChecked emits only on a real change, so this one emission also shows that the silent call
    // had set the state: true to false counts 1.
    EXPECT_EQ(toggled.count(), 1);
}

TEST(QtMainWindow, ShowAllToolBarsLinesThemUpOnTopInCreationOrder)
{
    QT_TEST_REQUIRE_APP();
    XJQMainWindow window;
    auto* a = new XJQToolBar(&window, "a");
    // b starts in the left area and d is hidden below, so ShowAllToolBars has both an area and a
    // visibility to change.
    auto* b = new XJQToolBar(QStringLiteral("b"), &window, Qt::LeftToolBarArea);
    auto* c = new XJQToolBar(&window, "c");
    auto* d = new XJQToolBar(&window, "d");
    d->hide();
    window.ShowAllToolBars(true);
    window.show();
    for (XJQToolBar* bar : {a, b, c, d})
    {
        EXPECT_FALSE(bar->isHidden()) << qPrintable(bar->objectName());
        EXPECT_EQ(window.toolBarArea(bar), Qt::TopToolBarArea) << qPrintable(bar->objectName());
    }
    // Positions are settled by the layout after show, so the test waits for events. d is the last
    // in the row; once it lies right of c the other positions can be compared.
    ASSERT_TRUE(qt_test_app::WaitFor([&] { return d->x() > c->x(); }));
    EXPECT_LT(a->x(), b->x());
    EXPECT_LT(b->x(), c->x());
    window.HideAllToolBars();
    EXPECT_TRUE(a->isHidden() && b->isHidden() && c->isHidden() && d->isHidden());
}

// Clears the test's settings group at both ends: on entry for what a broken-off run left behind,
// on exit so that later tests start without it. QSettings removes the keys below a removed key
// too.
class SettingsScope
{
  public:
    SettingsScope() { QSettings().remove(QStringLiteral("XJQTest")); }
    ~SettingsScope() { QSettings().remove(QStringLiteral("XJQTest")); }
};

TEST(QtMainWindow, GeometryIsMovedBackOnlyWhenEnoughOfItIsOnTheDesktop)
{
    QT_TEST_REQUIRE_APP();
    SettingsScope scope;
    const QRect desktop = QApplication::desktop()->geometry();
    // The saved window is 300 wide. At left() - 1000 it ends well left of the desktop; at right()
    // - 100 it keeps 101 columns on it, since right() is the last column inside. Only that last
    // position is restored.
    const struct
    {
        int x, y;
        bool moved;
    } cases[] = {{desktop.right() + 500, desktop.bottom() + 500, false},
                 {desktop.left() - 1000, 10, false},
                 {desktop.right() - 100, 40, true}};
    for (const auto& c : cases)
    {
        QSettings settings;
        settings.setValue("XJQTest/MainWindowX", c.x);
        settings.setValue("XJQTest/MainWindowY", c.y);
        settings.setValue("XJQTest/MainWindowWidth", 300);
        settings.setValue("XJQTest/MainWindowHeight", 200);
        settings.setValue("XJQTest/MainWindowMaximized", false);
        XJQMainWindow window;
        // A position none of the cases uses: finding it again shows that the saved one was passed
        // over, while the saved size is applied in all three cases.
        window.move(5, 6);
        window.RestoreGeometry("XJQTest/", true);
        EXPECT_EQ(window.size(), QSize(300, 200)) << c.x;
        EXPECT_EQ(window.pos(), c.moved ? QPoint(c.x, c.y) : QPoint(5, 6)) << c.x;
    }

    // Saved maximized and not asked to show so: nothing changes.
    QSettings().setValue("XJQTest/MainWindowMaximized", true);
    XJQMainWindow window;
    window.resize(123, 99);
    EXPECT_TRUE(window.IsMaximizedInSettings("XJQTest/"));
    window.RestoreGeometry("XJQTest/", false);
    EXPECT_EQ(window.size(), QSize(123, 99));
    EXPECT_FALSE(window.isMaximized());

    // A missing entry applies nothing.
    QSettings().remove("XJQTest/MainWindowMaximized");
    // Height and position stay in the store; a restore that took the entries one by one would set
    // the height to 200.
    QSettings().remove("XJQTest/MainWindowWidth");
    window.RestoreGeometry("XJQTest/", true);
    EXPECT_EQ(window.size(), QSize(123, 99));
}

TEST(QtMainWindow, GeometryAndDockLayoutRoundTrip)
{
    QT_TEST_REQUIRE_APP();
    SettingsScope scope;
    XJQMainWindow saved;
    // The bars of all three windows are named bar, because QMainWindow matches the tool bars of a
    // saved layout by object name.
    auto* bar = new XJQToolBar(&saved, "bar");
    saved.addToolBar(Qt::BottomToolBarArea, bar);
    saved.resize(320, 240);
    saved.move(20, 30);
    saved.SaveGeometry("XJQTest/");
    saved.SaveDockLayout("XJQTest/");
    QSettings settings;
    EXPECT_EQ(settings.value("XJQTest/MainWindowWidth").toInt(), 320);
    EXPECT_EQ(settings.value("XJQTest/MainWindowMaximized").toString(), QStringLiteral("false"));

    XJQMainWindow restored;
    auto* again = new XJQToolBar(&restored, "bar");
    EXPECT_EQ(restored.toolBarArea(again), Qt::TopToolBarArea);
    EXPECT_FALSE(restored.RestoreDockLayout("XJQTest/Missing/"));
    EXPECT_EQ(restored.toolBarArea(again), Qt::TopToolBarArea);
    EXPECT_TRUE(restored.RestoreDockLayout("XJQTest/"));
    EXPECT_EQ(restored.toolBarArea(again), Qt::BottomToolBarArea);

    settings.setValue("XJQTest/Bad/MainWindowDockLayout", QStringLiteral("not a layout"));
    XJQMainWindow garbled;
    auto* third = new XJQToolBar(&garbled, "bar");
    EXPECT_FALSE(garbled.RestoreDockLayout("XJQTest/Bad/"));
    EXPECT_EQ(garbled.toolBarArea(third), Qt::TopToolBarArea);
}

TEST(QtMainWindow, RemoveMenuItemsSkipsUnknownIds)
{
    QT_TEST_REQUIRE_APP();
    QMenu menu;
    for (int id : {5, 7, 9})
        menu.addAction(QString::number(id))->setData(id);
    XJIntArray ids;
    // No item carries 42. It stays in the list for the second call too, where 7 and 5 must still
    // be found behind it, in another order than the menu has them.
    ids.Add(42);
    XJQRemoveMenuItems(&menu, ids);
    EXPECT_EQ(menu.actions().size(), 3);
    ids.Add(7);
    ids.Add(5);
    XJQRemoveMenuItems(&menu, ids);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("9"));
    XJQRemoveMenuItems(nullptr, ids);
}

} // namespace test_qt_main_window
