// The View and Window menus of the main window on the X display: what the
// entries show after a refresh in each state of the active view, what
// choosing them changes, the layouts, full screen and stereo.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGSettings.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewManager.h"
#include "NGViewports.h"

#include "XJODerivedObjects.h"
#include "XJONavigation.h"
#include "XJOSelection.h"
#include "XJOViewSettings.h"

#include "corvex_test_env.h"

#include <QApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Qt's own entry to the shortcut map, which a key press from the window
// system goes through first.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace test_mainwindow_menus
{
// Reads the menus as a user would see them: the entry helpers emit aboutToShow, which makes the
// window refresh its marks and enabled states, and then find the action by its text. A test brings
// the project, view or layout into some state, often with typed commands, triggers an entry and
// compares the program's state with the refreshed entry. SetUp does not show the window, so tests
// that depend on visibility do that themselves.
class MainWindowMenus : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        // Full screen, visibility and shortcuts are tested against a real window system, so
        // another platform plugin stops here with a message.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "these tests need QT_QPA_PLATFORM=xcb";
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        if (NGUILink* link = NGGetUILink())
            link->SetInteractive(false);
        m_window = new NGMainWindow(nullptr, "MainWindow", Qt::Window);
        app_test_env::App()->setMainWidget(m_window);
    }
    void TearDown() override
    {
        // The project is closed while the window and the command handler still exist. Both are
        // checked because TearDown also runs after a SetUp that stopped early.
        if (m_window && NGGetCommandHandler())
            Run("project close");
        if (app_test_env::App())
            app_test_env::App()->setMainWidget(nullptr);
        delete m_window;
        m_window = nullptr;
        m_managers.reset();
    }
    // Returns the handler's result unchanged. Most callers ask for exactly 256; a few accept a
    // range, where other results will do as well.
    unsigned Run(const std::string& line)
    {
        XJString text(line.c_str());
        return NGGetCommandHandler()->ExecuteCommandLine(text);
    }
    // Compares the whole title including its ampersand, as in "&View", and gives null when there
    // is no match. It does not refresh the menu.
    QMenu* Menu(const QString& title)
    {
        for (QAction* action : m_window->menuBar()->actions())
            if (action->menu() && action->text() == title)
                return action->menu();
        return nullptr;
    }
    // A null menu counts as an empty one, so a lookup chained onto a failed Menu() ends in null
    // instead of a crash.
    QMenu* SubMenu(QMenu* menu, const QString& title)
    {
        for (QAction* action : menu ? menu->actions() : QList<QAction*>())
            if (action->menu() && action->text() == title)
                return action->menu();
        return nullptr;
    }
    // The nth entry of a menu with that text, after the menu's refresh.
    QAction* Entry(QMenu* menu, const QString& text, int nth = 0)
    {
        if (!menu)
            return nullptr;
        // Emitting the signal by hand runs the refresh without opening a popup. It has to come
        // before the search, because a refresh can add and remove entries, as it does with the
        // plots in the Window menu.
        emit menu->aboutToShow();
        // nth counts down on matching texts only, since && skips the decrement for the others.
        // With nth = 1 the first "Two Viewports" lowers it to 0 and the second one is returned.
        for (QAction* action : menu->actions())
            if (action->text() == text && nth-- == 0)
                return action;
        return nullptr;
    }
    QAction* View(const QString& text) { return Entry(Menu("&View"), text); }
    QAction* ViewFrom(const QString& text)
    {
        // Opening a submenu on screen means its parent was shown first. The same order is kept
        // here: the View menu is refreshed, then Entry refreshes "View From".
        emit Menu("&View")->aboutToShow();
        return Entry(SubMenu(Menu("&View"), "View From"), text);
    }
    QAction* Layout(const QString& text, int nth = 0)
    {
        return Entry(SubMenu(Menu("&View"), "Viewports"), text, nth);
    }
    // Looks in the Window menu first and then in its Toolbars submenu, so docks and tool bars can
    // be asked for in the same way. Null means neither has the text.
    QAction* Window(const QString& text)
    {
        QMenu* window = Menu("&Window");
        QAction* found = Entry(window, text);
        return found ? found : Entry(SubMenu(window, "Toolbars"), text);
    }
    QToolBar* Bar(const QString& title)
    {
        for (QToolBar* bar : m_window->findChildren<QToolBar*>())
            if (bar->windowTitle() == title)
                return bar;
        return nullptr;
    }
    // Builds a project with one example file and shows it in the active view. The commands depend
    // on one another, so the first failure ends the chain and gives null. The name is the
    // database's, which for these files is the file name without its extension.
    NGViewCase* Open(const char* file, const char* name)
    {
        const std::string path = corvex_test::ExamplePath(file);
        // The path is quoted so that a folder with spaces stays one argument. "case activeselect"
        // is judged more loosely than the rest: a result below 512 lets the chain go on.
        if (Run("project new") != 256 || Run("database add \"" + path + "\"") != 256 ||
            Run("case activeselect") >= 512 || Run(std::string("case database ") + name) != 256)
            return nullptr;
        return NGGetActiveViewCase();
    }
    // Writes the entries in one line, with "|" between them and "-" for a separator, so that one
    // comparison covers order and grouping. No refresh is done here; a caller who needs one emits
    // aboutToShow first.
    static std::string Texts(QMenu* menu)
    {
        QStringList texts;
        for (QAction* action : menu ? menu->actions() : QList<QAction*>())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts.join('|').toStdString();
    }
    // Buttons are compared by tool tip and not by text. Qt derives the tip from the text when none
    // was set.
    static std::string Texts(QToolBar* bar)
    {
        QStringList texts;
        for (QAction* action : bar ? bar->actions() : QList<QAction*>())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->toolTip());
        return texts.join('|').toStdString();
    }
    NGMainWindow* m_window = nullptr;
    std::unique_ptr<app_test_env::ManagersScope> m_managers;
};

// The View rows that stay disabled without a project and also with a project whose view has no
// frames.
const char* const kViewRows[] = {
    "Description", "Frame Number", "State Info", "Info Box", "Legend", "Axis", "Navigation Cube",
    "Drop Shadow", "Perspective Projection", "Synchronous Navigation", "Walk Navigation", "Spin",
    "Clip Plane", "Move As Outline", "Move As Bounding Box", "Automatic Rotation Point",
    "Set Rotation Point", "Show Rotation Point", "Allow Continuous Picking Info",
    "Toggle Picking Selection", "Select Parts By Rubberband", "Reset View", "Frame Model",
    "Rubberband Zoom"};
// Kept apart from the other rows because these come on as soon as there is a project, before the
// view has frames.
const char* const kPickRows[] = {"Object Select", "Pick Node(s)", "Pick Element(s)",
                                 "Pick Element Node(s)", "Pick Polygon(s)", "Pick Coordinate(s)"};

TEST_F(MainWindowMenus, MenusAndToolBarsHoldTheirEntriesInOrder)
{
    // Whole strings are compared in this test, so an entry that is added, renamed or moved has to
    // be changed here too.
    QStringList titles;
    for (QAction* action : m_window->menuBar()->actions())
        titles << action->text();
    // The builders run in another order; the bar keeps the designed one.
    EXPECT_EQ(titles.join('|').toStdString(),
              "&File|&View|&Case|&Set|&Result|&Objects|&Animation|&Plot|&Tools|&Window|TRA&NSVALOR|&Help");
    EXPECT_EQ(Texts(Menu("&View")),
              "Description|Frame Number|State Info|Info Box|Legend|Axis|Navigation Cube|"
              "Drop Shadow|-|Perspective Projection|Synchronous Navigation|-|Walk Navigation|"
              "Spin|Clip Plane|-|Move As Outline|Move As Bounding Box|-|"
              "Automatic Rotation Point|Set Rotation Point|Show Rotation Point|-|Object Select|"
              "Pick Node(s)|Pick Element(s)|Pick Element Node(s)|Pick Polygon(s)|"
              "Pick Coordinate(s)|Allow Continuous Picking Info|Toggle Picking Selection|"
              "Select Parts By Rubberband|-|Reset View|Frame Model|Rubberband Zoom|View From|-|"
              "Viewports|-|Full Screen|Stereo|Side-By-Side Stereo");
    EXPECT_EQ(Texts(SubMenu(Menu("&View"), "View From")),
              "Auto Select Axis|+ X-Axis|- X-Axis|+ Y-Axis|- Y-Axis|+ Z-Axis|- Z-Axis|-|"
              "Active Cutting Plane Normal");
    // The repeated texts are intended: the two-view and three-view layouts come in pairs, told
    // apart by position. Layout() takes an index for this reason.
    EXPECT_EQ(Texts(SubMenu(Menu("&View"), "Viewports")),
              "One Viewport|Two Viewports|Two Viewports|Three Viewports|Three Viewports|"
              "Four Viewports");
    EXPECT_EQ(Texts(Bar("View Toolbar")),
              "Pick|Perspective Projection|Walk Navigation|Synchronous Navigation|"
              "Move As Outline|Automatic Rotation Point|Set Rotation Point|Frame Model|"
              "Rubberband Zoom");
    EXPECT_EQ(Texts(Bar("Viewport Toolbar")),
              "One Viewport|Two Viewports|Two Viewports|Three Viewports|Three Viewports|"
              "Four Viewports|-|Full Screen");
    EXPECT_EQ(View("Set Rotation Point")->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_EQ(View("Full Screen")->shortcut(), QKeySequence("F11"));
    EXPECT_EQ(View("Stereo")->shortcut(), QKeySequence("F12"));
    EXPECT_EQ(View("Side-By-Side Stereo")->shortcut(), QKeySequence("Shift+F12"));
    // Without plots the Window menu ends with "Statusbar".
    EXPECT_EQ(Texts(Menu("&Window")), "Project Workspace|Object Properties|Commands|"
                                      "Selection Pane|-|Toolbars|Show All Toolbars|Statusbar");
    ASSERT_EQ(Run("project new"), 256u);
    EXPECT_EQ(Texts(Menu("&Window")), "Project Workspace|Object Properties|Commands|"
                                      "Selection Pane|-|Toolbars|Show All Toolbars|Statusbar");
    EXPECT_EQ(Texts(SubMenu(Menu("&Window"), "Toolbars")),
              "File Toolbar|View Toolbar|Viewport Toolbar|Case Toolbar|Set Toolbar|"
              "Result Toolbar|Objects Toolbar|Animation Toolbar");
}

// The plots come after a separator of their own, which goes with them at the
// next showing.
TEST_F(MainWindowMenus, PlotEntriesFollowTheirOwnSeparator)
{
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("plot new First"), 256u);
    ASSERT_EQ(Run("plot new Second"), 256u);
    const std::string fixed = "Project Workspace|Object Properties|Commands|"
                              "Selection Pane|-|Toolbars|Show All Toolbars|Statusbar";
    QMenu* window = Menu("&Window");
    emit window->aboutToShow();
    const std::string withPlots = Texts(window);
    // The fixed part is compared first and cut off. What remains must begin with "|-", the
    // separator of the plots, and hold "|First" after it.
    ASSERT_EQ(withPlots.compare(0, fixed.size(), fixed), 0) << withPlots;
    const std::string plots = withPlots.substr(fixed.size());
    EXPECT_EQ(plots.compare(0, 2, "|-"), 0) << withPlots;
    EXPECT_NE(plots.find("|First"), std::string::npos) << withPlots;
    // Showing again renews the list without a second separator.
    emit window->aboutToShow();
    EXPECT_EQ(Texts(window), withPlots);
    ASSERT_EQ(Run("plot delete First"), 256u);
    ASSERT_EQ(Run("plot delete Second"), 256u);
    emit window->aboutToShow();
    // Equality with the fixed text also shows that the separator went along with the last plot.
    EXPECT_EQ(Texts(window), fixed);
}

TEST_F(MainWindowMenus, RefreshTableFollowsProjectViewAndFrames)
{
    // No project: everything off and disabled, the pick modes too.
    for (const char* text : kViewRows)
    {
        // The lookup refreshes the menu again for each row, so the state read here is current.
        QAction* action = View(text);
        ASSERT_NE(action, nullptr) << text;
        EXPECT_FALSE(action->isEnabled()) << text;
        EXPECT_FALSE(action->isChecked()) << text;
    }
    for (const char* text : kPickRows)
        EXPECT_FALSE(View(text)->isEnabled()) << text;
    for (const char* text : {"Auto Select Axis", "+ X-Axis", "- Z-Axis",
                             "Active Cutting Plane Normal"})
        EXPECT_FALSE(ViewFrom(text)->isEnabled()) << text;
    // "Pick" is the first button of the View tool bar and has no row in the View menu. Emitting
    // aboutToShow is therefore not enough, and the test calls RefreshToolBars before reading it.
    // value(0) gives null on an empty list.
    QAction* pick = Bar("View Toolbar")->actions().value(0);
    ASSERT_NE(pick, nullptr);
    m_window->RefreshToolBars();
    EXPECT_FALSE(pick->isEnabled());

    // A project whose view has no frames: only the pick modes.
    ASSERT_EQ(Run("project new"), 256u);
    for (const char* text : kViewRows)
        EXPECT_FALSE(View(text)->isEnabled()) << text;
    for (const char* text : kPickRows)
        EXPECT_TRUE(View(text)->isEnabled()) << text;
    // A new project starts in object selection, so this row is marked and the item modes are not.
    EXPECT_TRUE(View("Object Select")->isChecked());
    EXPECT_FALSE(View("Pick Node(s)")->isChecked());
    m_window->RefreshToolBars();
    EXPECT_TRUE(pick->isEnabled());
    // The button stands for picking items, so it is available here but off as long as object
    // selection is on.
    EXPECT_FALSE(pick->isChecked());
    EXPECT_FALSE(ViewFrom("+ Y-Axis")->isEnabled());

    // With frames the view rows come on; one view cannot synchronise.
    ASSERT_NE(Open("two_solids.stl", "two_solids"), nullptr);
    for (const char* text : kViewRows)
    {
        const std::string row(text);
        // The loop makes no claim about these four rows. For three of them frames do not settle
        // it: synchronising needs a second visible view, walking needs perspective, and the
        // rubberband zoom is off while walking.
        const bool expected = row != "Synchronous Navigation" && row != "Walk Navigation" &&
                              row != "Rubberband Zoom" && row != "Toggle Picking Selection";
        if (expected)
        {
            EXPECT_TRUE(View(text)->isEnabled()) << text;
        }
    }
    EXPECT_FALSE(View("Synchronous Navigation")->isEnabled());
    EXPECT_FALSE(View("Synchronous Navigation")->isChecked());
    EXPECT_TRUE(ViewFrom("+ Y-Axis")->isEnabled());
    EXPECT_TRUE(ViewFrom("Auto Select Axis")->isEnabled());
    // No active cut plane.
    EXPECT_FALSE(ViewFrom("Active Cutting Plane Normal")->isEnabled());
}

TEST_F(MainWindowMenus, OverlaySwitchesReachTheActiveView)
{
    ASSERT_NE(Open("two_solids.stl", "two_solids"), nullptr);
    auto* view = dynamic_cast<NGView*>(NGGetActiveView());
    ASSERT_NE(view, nullptr);
    // Pairs each entry with the getter of the setting behind it, so the menu is compared with the
    // view itself and not only with its own mark.
    const struct
    {
        const char* text;
        bool (XJViewSettings::*read)() const;
    } rows[] = {{"Description", &XJViewSettings::GetShowDescription},
                {"Frame Number", &XJViewSettings::GetShowFrameNumber},
                {"State Info", &XJViewSettings::GetShowStateInfo},
                {"Legend", &XJViewSettings::GetShowLegend}};
    for (const auto& row : rows)
    {
        QAction* action = View(row.text);
        // The starting value is read and not assumed, so the test holds whether an overlay is on
        // or off by default. From there one trigger must flip the setting, and the next refresh
        // must show it.
        const bool was = (view->GetViewSettings().*row.read)();
        EXPECT_EQ(action->isChecked(), was) << row.text;
        action->trigger();
        EXPECT_EQ((view->GetViewSettings().*row.read)(), !was) << row.text;
        EXPECT_EQ(View(row.text)->isChecked(), !was) << row.text;
    }
    // The overlays the properties hold show what was chosen.
    for (const char* text : {"Info Box", "Axis", "Navigation Cube", "Drop Shadow"})
    {
        // These four are followed through their menu marks alone. The second trigger puts the
        // overlay back as it was found.
        const bool was = View(text)->isChecked();
        View(text)->trigger();
        EXPECT_EQ(View(text)->isChecked(), !was) << text;
        View(text)->trigger();
        EXPECT_EQ(View(text)->isChecked(), was) << text;
    }
}

TEST_F(MainWindowMenus, PerspectiveWalkAndZoomNavigation)
{
    ASSERT_NE(Open("two_solids.stl", "two_solids"), nullptr);
    auto* view = dynamic_cast<NGView*>(NGGetActiveView());
    ASSERT_NE(view, nullptr);
    // Here and for walking below, the entry is triggered only if needed. It toggles, so an
    // unconditional trigger could leave the wanted starting state instead of reaching it.
    if (!view->IsPerspectiveProjection())
        View("Perspective Projection")->trigger();
    ASSERT_TRUE(view->IsPerspectiveProjection());
    EXPECT_TRUE(View("Perspective Projection")->isChecked());
    QAction* walk = View("Walk Navigation");
    ASSERT_TRUE(walk->isEnabled());
    if (!walk->isChecked())
        walk->trigger();
    // Walking and zoom navigation are two sides of one flag: walk navigation is on exactly when
    // IsZoomNavigate() is false.
    ASSERT_FALSE(view->IsZoomNavigate());
    EXPECT_FALSE(View("Rubberband Zoom")->isEnabled());

    // Perspective off in walk navigation: zoom navigation follows.
    View("Perspective Projection")->trigger();
    EXPECT_FALSE(view->IsPerspectiveProjection());
    // Walking needs perspective, so the view cannot stay in it. The change sets zoom navigation,
    // which swaps the two entries: walking is disabled and the rubberband zoom comes on.
    EXPECT_TRUE(view->IsZoomNavigate());
    EXPECT_FALSE(View("Walk Navigation")->isEnabled());
    EXPECT_FALSE(View("Walk Navigation")->isChecked());
    EXPECT_TRUE(View("Rubberband Zoom")->isEnabled());

    // A parallel view that still walks shows walk on, though disabled.
    view->SetZoomNavigate(false);
    // The setter goes past the menu and makes a state the entries do not offer. The mark tells
    // what the view does, the enabled state tells what may be chosen, and the two can differ.
    EXPECT_FALSE(View("Walk Navigation")->isEnabled());
    EXPECT_TRUE(View("Walk Navigation")->isChecked());
}

TEST_F(MainWindowMenus, InteractionModesExcludeEachOther)
{
    ASSERT_NE(Open("two_solids.stl", "two_solids"), nullptr);
    auto* views = dynamic_cast<NGViewManager*>(NGGetViewManager());
    ASSERT_NE(views, nullptr);
    auto* view = dynamic_cast<NGView*>(NGGetActiveView());
    // The rubberband zoom is disabled while walking, so zoom navigation is set before the modes
    // are tried.
    view->SetZoomNavigate(true);
    View("Set Rotation Point")->trigger();
    // The view manager holds a single pick mode, and that is what makes the modes exclusive.
    // Rotation point gives 1, and the rubberband zoom then replaces it with 2, which clears the
    // first mark without a step of its own.
    EXPECT_EQ(views->GetPickMode(), 1);
    EXPECT_TRUE(View("Set Rotation Point")->isChecked());
    View("Rubberband Zoom")->trigger();
    EXPECT_EQ(views->GetPickMode(), 2);
    EXPECT_FALSE(View("Set Rotation Point")->isChecked());
    EXPECT_TRUE(View("Rubberband Zoom")->isChecked());
    View("Rubberband Zoom")->trigger();
    // Choosing the active mode again switches it off, back to 0.
    EXPECT_EQ(views->GetPickMode(), 0);
    View("Select Parts By Rubberband")->trigger();
    EXPECT_EQ(views->GetPickMode(), 5);
    EXPECT_TRUE(View("Select Parts By Rubberband")->isChecked());
}

TEST_F(MainWindowMenus, PartRubberbandNeedsTheWholeModel)
{
    ASSERT_NE(Open("plate.xjf", "plate"), nullptr);
    const struct
    {
        const char* mode;
        bool enabled;
    } cases[] = {{"wholemodel", true}, {"visible", false}, {"complement", false}};
    for (const auto& c : cases)
    {
        // Results below 258 are accepted, not just 256. The entry is looked up afresh after each
        // change of mode, since its state is set at the refresh.
        ASSERT_LT(Run(std::string("set mode ") + c.mode), 258u) << c.mode;
        EXPECT_EQ(View("Select Parts By Rubberband")->isEnabled(), c.enabled) << c.mode;
    }
}

TEST_F(MainWindowMenus, PickModesSetTheSelectionItemType)
{
    NGViewCase* viewCase = Open("two_solids.stl", "two_solids");
    ASSERT_NE(viewCase, nullptr);
    auto* views = dynamic_cast<NGViewManager*>(NGGetViewManager());
    // The rows stand in menu order, so the item types are not ascending. Each number is what the
    // selection manager of the active case must report after the choice.
    const struct
    {
        const char* text;
        int itemType;
    } modes[] = {{"Pick Node(s)", 1},       {"Pick Element(s)", 4}, {"Pick Element Node(s)", 5},
                 {"Pick Polygon(s)", 2},    {"Pick Coordinate(s)", 11}};
    for (const auto& m : modes)
    {
        View(m.text)->trigger();
        EXPECT_FALSE(views->IsObjectSelection()) << m.text;
        EXPECT_EQ(viewCase->GetSelectionManager()->GetItemType(), m.itemType) << m.text;
        // Compares addresses, which is true for the chosen row alone. One pass thus checks that
        // its mark is on and the other four are off.
        for (const auto& other : modes)
            EXPECT_EQ(View(other.text)->isChecked(), &other == &m) << other.text;
        EXPECT_FALSE(View("Object Select")->isChecked());
    }
    // Choosing the mode that is on keeps it.
    View("Pick Coordinate(s)")->trigger();
    // Unlike the rubberband zoom, a pick mode does not toggle: leaving it takes another mode or
    // "Object Select".
    EXPECT_TRUE(View("Pick Coordinate(s)")->isChecked());
    EXPECT_EQ(viewCase->GetSelectionManager()->GetItemType(), 11);
    QAction* pick = Bar("View Toolbar")->actions().value(0);
    m_window->RefreshToolBars();
    // The button does not stand for one particular mode; it is on because object selection is off.
    EXPECT_TRUE(pick->isChecked());
    View("Object Select")->trigger();
    EXPECT_TRUE(views->IsObjectSelection());
    EXPECT_FALSE(View("Pick Coordinate(s)")->isChecked());
    m_window->RefreshToolBars();
    EXPECT_FALSE(pick->isChecked());
    // "Pick" on the tool bar runs "view objsel off".
    pick->trigger();
    EXPECT_FALSE(views->IsObjectSelection());
}

TEST_F(MainWindowMenus, AutoSelectAxisLooksAlongTheThinnestExtent)
{
    // The axis is 0 for X, 1 for Y and 2 for Z. The smallest extent decides, and a tie goes to the
    // later axis: {1, 1, 2} gives 1 because x and y tie, {2, 1, 1} gives 2 because y and z tie.
    const struct
    {
        float x, y, z;
        int axis;
    } cases[] = {
        {4.0f, 3.0f, 0.1f, 2}, // flat in Z
        {2.0f, 2.0f, 2.0f, 2}, // a cube: ties go to Z
        {1.0f, 3.0f, 3.0f, 0}, // x < y = z
        {1.0f, 2.0f, 3.0f, 0}, {3.0f, 1.0f, 2.0f, 1}, {2.0f, 1.0f, 1.0f, 2},
        {2.0f, 1.0f, 2.0f, 1}, {1.0f, 1.0f, 2.0f, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NGMainWindow::GetAutoViewFromAxis(c.x, c.y, c.z), c.axis)
            << c.x << " " << c.y << " " << c.z;
    // Without a view there are no extents to compare, and the answer is 0, the X axis.
    EXPECT_EQ(NGMainWindow::GetAutoViewFromAxis(nullptr), 0);

    // Through the entry: the camera then looks along an axis.
    ASSERT_NE(Open("two_solids.stl", "two_solids"), nullptr);
    XJView* view = NGGetActiveView();
    // Worked out before the trigger, so the expected axis is fixed before the camera moves.
    const int axis = NGMainWindow::GetAutoViewFromAxis(view);
    ViewFrom("Auto Select Axis")->trigger();
    const XJVector direction =
        view->GetNavigationHandler()->GetNavigationState().GetViewDirection(true);
    // Lets the axis number pick the component. If the axis is 2, along[2] is direction.z, which
    // must be about -1.
    const float along[3] = {direction.x, direction.y, direction.z};
    // Looking from +axis means looking towards -axis.
    EXPECT_NEAR(along[axis], -1.0f, 1e-4f);
}

TEST_F(MainWindowMenus, ActiveCuttingPlaneNormalNeedsAnExistingCutPlane)
{
    NGViewCase* viewCase = Open("two_solids.stl", "two_solids");
    ASSERT_NE(viewCase, nullptr);
    XJCutPlaneManager* cuts = viewCase->GetCutPlaneManager();
    ASSERT_NE(cuts, nullptr);
    // With no cut plane made yet the current ID is -1, and the entry has nothing to look along.
    EXPECT_EQ(cuts->GetCurrentCutPlaneID(), -1);
    EXPECT_FALSE(ViewFrom("Active Cutting Plane Normal")->isEnabled());
    const int id = cuts->Add(-1);
    // A successful Add gives an ID of 0 or more. Nothing else is done to activate the plane before
    // the entry is expected to come on.
    ASSERT_GE(id, 0);
    EXPECT_TRUE(ViewFrom("Active Cutting Plane Normal")->isEnabled());
    cuts->Remove(id);
    EXPECT_FALSE(ViewFrom("Active Cutting Plane Normal")->isEnabled());
}

TEST_F(MainWindowMenus, LayoutsGiveTheirCodesAndFollowTheCommand)
{
    ASSERT_NE(Open("two_solids.stl", "two_solids"), nullptr);
    NGViewports* viewports = m_window->GetViewports();
    ASSERT_NE(viewports, nullptr);
    const struct
    {
        const char* text;
        int nth;
        int code;
    } layouts[] = {{"Two Viewports", 0, 2},   {"Two Viewports", 1, 3}, {"Three Viewports", 0, 4},
                   {"Three Viewports", 1, 6}, {"Four Viewports", 0, 8}, {"One Viewport", 0, 1}};
    // Texts with two entries are told apart by nth, so "Two Viewports" stands for code 2 at index
    // 0 and for 3 at index 1. "One Viewport" comes last, which means the typed command below
    // really has to change the layout, from 1 to 6.
    for (const auto& l : layouts)
    {
        Layout(l.text, l.nth)->trigger();
        EXPECT_EQ(viewports->GetLayoutID(), l.code) << l.text << l.nth;
        EXPECT_TRUE(Layout(l.text, l.nth)->isChecked()) << l.text << l.nth;
    }
    // The typed command in any case; the second three-view action is on.
    ASSERT_EQ(Run("view viewportcfg 3h"), 256u);
    EXPECT_EQ(viewports->GetLayoutID(), 6);
    EXPECT_TRUE(Layout("Three Viewports", 1)->isChecked());
    EXPECT_FALSE(Layout("Three Viewports", 0)->isChecked());
    EXPECT_FALSE(Layout("One Viewport")->isChecked());
    // An unknown text changes nothing.
    Run("view viewportcfg 5x");
    EXPECT_EQ(viewports->GetLayoutID(), 6);
    // Codes no action stands for show all six off.
    m_window->SetViewportLayout(5);
    // The actions cover codes 1, 2, 3, 4, 6 and 8. Code 5 is not among them, so the mark of the
    // former layout has to go without another taking its place.
    for (const auto& l : layouts)
        EXPECT_FALSE(Layout(l.text, l.nth)->isChecked()) << l.text << l.nth;
}

TEST_F(MainWindowMenus, SynchronousNavigationNeedsTwoVisibleViewsWithFrames)
{
    ASSERT_NE(Open("two_solids.stl", "two_solids"), nullptr);
    // The entry depends on which views are visible, and in a window that is not shown none of them
    // would be.
    m_window->show();
    auto* views = dynamic_cast<NGViewManager*>(NGGetViewManager());
    ASSERT_NE(views, nullptr);
    if (views->GetNumViews() < 2)
    {
        ASSERT_EQ(Run("view new second"), 256u);
    }
    ASSERT_GE(views->GetNumViews(), 2);
    // Every view shows the case, so both viewports of "2H" have frames.
    for (int i = 0; i < views->GetNumViews(); ++i)
        views->GetView(i)->SetViewCase(NGGetActiveViewCase());
    ASSERT_EQ(Run("view viewportcfg 2h"), 256u);
    // Lets the layout change take effect before visibility is read.
    QApplication::processEvents();
    for (int i = 0; i < 2; ++i)
    {
        // The conditions for the entry are asserted on their own, so a failed preparation is not
        // mistaken for a wrong entry.
        ASSERT_TRUE(views->GetView(i)->ViewCaseHasFrames()) << i;
        ASSERT_TRUE(views->GetView(i)->IsWidgetVisible()) << i;
    }
    ASSERT_TRUE(View("Synchronous Navigation")->isEnabled());
    // Linking is cleared directly to have a known start, since the trigger below toggles it.
    views->SetViewLinking(false);
    EXPECT_FALSE(View("Synchronous Navigation")->isChecked());
    View("Synchronous Navigation")->trigger();
    EXPECT_TRUE(views->IsViewLinkingOn());
    EXPECT_TRUE(View("Synchronous Navigation")->isChecked());
    // One viewport shows one view: nothing to synchronise with.
    ASSERT_EQ(Run("view viewportcfg 1"), 256u);
    QApplication::processEvents();
    EXPECT_FALSE(View("Synchronous Navigation")->isEnabled());
    // The test has not switched linking off since it was turned on above, yet the mark goes. It
    // shows whether navigation can be synchronised now and not just the stored choice.
    EXPECT_FALSE(View("Synchronous Navigation")->isChecked());
}

// "view activate" of a view no viewport shows puts it into the viewport
// first, so the active view is the one on screen.
TEST_F(MainWindowMenus, ActivatingAHiddenViewShowsItInAViewport)
{
    ASSERT_NE(Open("two_solids.stl", "two_solids"), nullptr);
    m_window->show();
    auto* views = dynamic_cast<NGViewManager*>(NGGetViewManager());
    ASSERT_NE(views, nullptr);
    // The test needs a third view. With one viewport on screen, that view is certain to start
    // hidden.
    ASSERT_GE(views->GetNumViews(), 3);
    ASSERT_EQ(Run("view viewportcfg 1"), 256u);
    QApplication::processEvents();
    NGView* third = views->GetView(2);
    ASSERT_FALSE(third->IsWidgetVisible());
    const std::string title = ~third->GetTitle();
    // The title is quoted because it may contain spaces.
    ASSERT_EQ(Run("view activate \"" + title + "\""), 256u);
    QApplication::processEvents();
    EXPECT_TRUE(third->IsWidgetVisible());
    EXPECT_EQ(NGGetActiveView(), third);
    // There is room for one view, so bringing in the third has to push out the first.
    EXPECT_FALSE(views->GetView(0)->IsWidgetVisible());
}

TEST_F(MainWindowMenus, FullScreenRestoresWhatWasShown)
{
    NGSettings* settings = NGGetSettings();
    ASSERT_NE(settings, nullptr);
    const XJString key("Preferences/HideToolbarsInFullScreen");
    auto* workspace = m_window->findChild<QDockWidget*>("m_pDockWnd_Workspace");
    auto* properties = m_window->findChild<QDockWidget*>("m_pDockWnd_Properties");
    ASSERT_NE(workspace, nullptr);
    ASSERT_NE(properties, nullptr);
    QToolBar* viewBar = Bar("View Toolbar");
    // The first round removes the setting to test the default, which keeps the tool bars. The
    // second sets it to true, which hides them along with the docks.
    for (bool hideToolbars : {false, true})
    {
        if (hideToolbars)
            settings->WriteBool(key, true);
        else
            settings->RemoveEntry(key);
        m_window->showMaximized();
        QApplication::processEvents();
        // One dock is hidden and the other left visible beforehand. Leaving full screen must bring
        // back exactly this mix, not simply show both.
        properties->hide();
        ASSERT_TRUE(workspace->isVisible());
        View("Full Screen")->trigger();
        // The first is the window's own record, the second is Qt's window state; they have to
        // agree.
        EXPECT_TRUE(m_window->IsFullScreen());
        EXPECT_TRUE(m_window->isFullScreen());
        EXPECT_FALSE(m_window->menuBar()->isVisible());
        EXPECT_FALSE(m_window->statusBar()->isVisible());
        EXPECT_FALSE(workspace->isVisible());
        // The tool bars are the one part that depends on the setting. The menu bar, status bar and
        // workspace are hidden in both rounds.
        EXPECT_EQ(viewBar->isVisible(), !hideToolbars) << hideToolbars;
        EXPECT_TRUE(View("Full Screen")->isChecked());
        // F11 reaches the window with its bars hidden.
        QApplication::setActiveWindow(m_window);
        // Goes through the shortcut map because the action's menu bar is hidden at this point. The
        // result is true when a shortcut took the key.
        EXPECT_TRUE(qt_sendShortcutOverrideEvent(m_window->windowHandle(), 0, Qt::Key_F11,
                                                 Qt::NoModifier, QString(), false, 1));
        QApplication::processEvents();
        EXPECT_FALSE(m_window->IsFullScreen()) << hideToolbars;
        EXPECT_TRUE(m_window->menuBar()->isVisible());
        EXPECT_TRUE(m_window->statusBar()->isVisible());
        EXPECT_TRUE(workspace->isVisible());
        EXPECT_TRUE(viewBar->isVisible());
        // Hidden before, hidden after; maximized before, maximized after.
        EXPECT_FALSE(properties->isVisible());
        EXPECT_TRUE(m_window->isMaximized());
        EXPECT_FALSE(View("Full Screen")->isChecked());
        properties->show();
    }
    // Removes the value written in the second round, so it does not stay behind in the settings.
    settings->RemoveEntry(key);
    // A normal window comes back normal.
    m_window->showNormal();
    QApplication::processEvents();
    // On and off again. The window was normal before, so it must come back neither maximized nor
    // in full screen.
    View("Full Screen")->trigger();
    View("Full Screen")->trigger();
    EXPECT_FALSE(m_window->isMaximized());
    EXPECT_FALSE(m_window->isFullScreen());
}

TEST_F(MainWindowMenus, StereoTheDisplayCannotGiveIsRefused)
{
    ASSERT_NE(Open("two_solids.stl", "two_solids"), nullptr);
    m_window->show();
    QApplication::processEvents();
    NGViewports* viewports = m_window->GetViewports();
    // The refusal can be tested only where the display lacks quad-buffer stereo; elsewhere the
    // test stops here with the reason.
    ASSERT_FALSE(viewports->HasStereoContext()) << "this display gives quad-buffer stereo";
    QAction* stereo = View("Stereo");
    stereo->trigger();
    // trigger() has already flipped the checkable action by the time its handler runs, so a
    // refusal also has to take the mark back. It is read here without a refresh in between, and
    // once more after one.
    EXPECT_FALSE(stereo->isChecked());
    EXPECT_FALSE(viewports->GetQuadBufferStereo());
    EXPECT_FALSE(View("Stereo")->isChecked());
    // The views got contexts back.
    ASSERT_NE(viewports->GetViewWidget(0), nullptr);
    // The refused attempt must leave viewport 0 with a widget that still shows the active view.
    EXPECT_EQ(viewports->GetView(0), NGGetActiveView());
}

TEST_F(MainWindowMenus, SideBySideStereoNeedsAnActiveView)
{
    // No project is open, so there is no active view and the entry is off from the start.
    QAction* sbs = View("Side-By-Side Stereo");
    EXPECT_FALSE(sbs->isEnabled());
    EXPECT_FALSE(sbs->isChecked());
    // Run anyway: no view, nothing happens.
    m_window->slotViewSBSStereo(true);
    EXPECT_FALSE(View("Side-By-Side Stereo")->isChecked());
}

TEST_F(MainWindowMenus, WindowEntriesShowAndHideWidgets)
{
    m_window->show();
    QApplication::processEvents();
    QToolBar* viewBar = Bar("View Toolbar");
    ASSERT_NE(viewBar, nullptr);
    // The text is not in the Window menu itself, so this entry comes from its Toolbars submenu.
    QAction* entry = Window("View Toolbar");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isChecked());
    entry->trigger();
    EXPECT_FALSE(viewBar->isVisible());
    EXPECT_FALSE(Window("View Toolbar")->isChecked());
    Window("View Toolbar")->trigger();
    EXPECT_TRUE(viewBar->isVisible());
    EXPECT_TRUE(Window("View Toolbar")->isChecked());

    // A dock closed by its own button shows off at the next showing.
    auto* selection = m_window->findChild<QWidget*>("m_pSelectionPane");
    ASSERT_NE(selection, nullptr);
    // Hiding the pane directly leaves the menu action uninformed, as a close from outside the menu
    // would. The mark is put right by the refresh at the next lookup.
    selection->hide();
    EXPECT_FALSE(Window("Selection Pane")->isChecked());
    Window("Selection Pane")->trigger();
    EXPECT_TRUE(selection->isVisible());

    Window("Statusbar")->trigger();
    EXPECT_FALSE(m_window->statusBar()->isVisible());
    EXPECT_FALSE(Window("Statusbar")->isChecked());
    Window("Statusbar")->trigger();
    EXPECT_TRUE(m_window->statusBar()->isVisible());

    // Show All Toolbars brings hidden ones back into the top area.
    QToolBar* setBar = Bar("Set Toolbar");
    QToolBar* fileBar = Bar("File Toolbar");
    // Two kinds of disorder at once: the Set bar is hidden where it stands, and the File bar is
    // visible but moved to the left edge.
    setBar->hide();
    m_window->addToolBar(Qt::LeftToolBarArea, fileBar);
    Window("Show All Toolbars")->trigger();
    EXPECT_TRUE(setBar->isVisible());
    EXPECT_EQ(m_window->toolBarArea(fileBar), Qt::TopToolBarArea);
    EXPECT_EQ(m_window->toolBarArea(setBar), Qt::TopToolBarArea);
}
// Show All Toolbars lines the bars up in the order they were made in, which
// is the menus' order: the Case bar stays fourth.
TEST_F(MainWindowMenus, ShowAllToolbarsKeepsTheMenusOrder)
{
    m_window->show();
    QApplication::processEvents();
    // The Case bar is taken out of its place and the Set bar is hidden. Putting back just the
    // displaced ones at the end of the row would give another order than the one expected below.
    m_window->addToolBar(Qt::LeftToolBarArea, Bar("Case Toolbar"));
    Bar("Set Toolbar")->hide();
    Window("Show All Toolbars")->trigger();
    QApplication::processEvents();
    std::vector<QToolBar*> top;
    // The order of findChildren says nothing about places on screen, so the visible bars of the
    // top area are gathered first and sorted by position afterwards.
    for (QToolBar* bar : m_window->findChildren<QToolBar*>())
        if (bar->isVisible() && m_window->toolBarArea(bar) == Qt::TopToolBarArea)
            top.push_back(bar);
    std::sort(top.begin(), top.end(), [](QToolBar* a, QToolBar* b) {
        // Row first, then column, because the bars may need more than one row. A bar at x = 400, y
        // = 0 comes before one at x = 0, y = 30.
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    QStringList titles;
    for (QToolBar* bar : top)
        titles << bar->windowTitle();
    // Names all eight bars, so one that stayed hidden or outside the top area fails the comparison
    // just as a wrong order does.
    EXPECT_EQ(titles.join(QLatin1Char('|')).toStdString(),
              "File Toolbar|View Toolbar|Viewport Toolbar|Case Toolbar|Set Toolbar|"
              "Result Toolbar|Objects Toolbar|Animation Toolbar");
}
} // namespace test_mainwindow_menus
