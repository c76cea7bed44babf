// The Result and Set menus of the main window on the X display: what the
// entries show after a refresh, and what choosing them changes in the
// active case, through the same operations as the typed commands.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGUILink.h"
#include "NGObjectClass.h"
#include "NGPropertiesObject.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewContextMenu.h"
#include "NGViewCaseOCManager.h"

#include "XJOFrameGenerator.h"
#include "XJOFrameSetPartAttributes.h"

#include "corvex_test_env.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <unistd.h>
#include <memory>
#include <string>

namespace test_case_menus_window
{
// Drives the main window's menus as a user would and checks the effect on the active case, the log
// and the menu texts. The fixture builds the managers first and the window on top of them, and
// takes them down in reverse. Tests open a model through typed commands, fetch entries with Entry,
// which refreshes the menu first, trigger them and read the case back. An action shows its state
// as of the last refresh, so tests call Entry again after a change.
class CaseMenusWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "these tests need QT_QPA_PLATFORM=xcb";
        // The managers have to exist before the window is created, and they outlive it in
        // TearDown.
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        if (NGUILink* link = NGGetUILink())
            link->SetInteractive(false);
        // Created without a parent, so no other widget deletes it; TearDown does.
        m_window = new NGMainWindow(nullptr, "MainWindow", Qt::Window);
        app_test_env::App()->setMainWidget(m_window);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, so both the window and the command handler
        // may be null here. The project is closed while the window still exists.
        if (m_window && NGGetCommandHandler())
            Run("project close");
        // Unset before the delete so that the application does not keep a pointer to a destroyed
        // window.
        if (app_test_env::App())
            app_test_env::App()->setMainWidget(nullptr);
        delete m_window;
        m_window = nullptr;
        m_managers.reset();
    }
    unsigned Run(const std::string& line)
    {
        // Needs a live command handler, so it may only be called after the managers have been set
        // up. The handler's result code is passed on unchanged.
        XJString text(line.c_str());
        return NGGetCommandHandler()->ExecuteCommandLine(text);
    }
    QMenu* Menu(const QString& title)
    {
        // Titles are compared with their ampersands, so callers pass "&Result" and not "Result".
        for (QAction* action : m_window->menuBar()->actions())
            if (action->menu() && action->text() == title)
                return action->menu();
        return nullptr;
    }
    // The entry of the menu with that text, after the menu's refresh.
    QAction* Entry(const QString& menu, const QString& text)
    {
        QMenu* m = Menu(menu);
        if (!m)
            return nullptr;
        // Emitting the signal by hand runs the refresh that opening the menu would run, without
        // showing a popup.
        emit m->aboutToShow();
        for (QAction* action : m->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    NGViewCase* Open(const std::string& file, const std::string& name)
    {
        return OpenPath(corvex_test::ExamplePath(file.c_str()), name);
    }
    NGViewCase* OpenPath(const std::string& path, const std::string& name)
    {
        // The commands depend on each other in this order and the chain stops at the first one
        // that fails, giving null. The name is the one the database goes by in the project, which
        // for the files used here is the file name without its extension: "two_solids.stl" is
        // "two_solids".
        if (Run("project new") != 256 || Run("database add \"" + path + "\"") != 256 ||
            Run("case activeselect") >= 512 || Run("case database " + name) != 256)
            return nullptr;
        return NGGetActiveViewCase();
    }
    NGMainWindow* m_window = nullptr;
    std::unique_ptr<app_test_env::ManagersScope> m_managers;
};

TEST_F(CaseMenusWindow, MenusAndToolBarsHoldTheirEntriesInOrder)
{
    QMenu* result = Menu("&Result");
    ASSERT_NE(result, nullptr);
    QStringList texts;
    for (QAction* action : result->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // Joining the texts into one string checks wording, order and separators in one go.
    EXPECT_EQ(texts.join('|'),
              "Show &Filled Contours|Show &Vectors|Show &Displacements|-|"
              "Scalar Node &Average Results|Vector Node Av&erage Results|-|"
              "Show Scalar &Min/Max Values|Show Scalar Min/Max Values From &Visible Items|-|"
              "Show Scalar Results In Label|Show Out Of Range Results As Undefined|"
              "&Color Contour Lines By Scalar|&Annotate Contour Lines");
    QMenu* set = Menu("&Set");
    ASSERT_NE(set, nullptr);
    texts.clear();
    for (QAction* action : set->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts.join('|'), "Show &Whole Model|Show &Visible Sets|Show &Complement|-|Show &Set Colors");
    QStringList bars;
    for (QToolBar* bar : m_window->findChildren<QToolBar*>())
        bars << bar->windowTitle();
    // Only presence is checked, so further tool bars in the window do not matter.
    EXPECT_TRUE(bars.contains("Result Toolbar"));
    EXPECT_TRUE(bars.contains("Set Toolbar"));
    // Without a case every entry is disabled.
    for (QAction* action : result->actions())
        if (!action->isSeparator())
        {
            // The refresh has to run before the state is read, since it is what enables or
            // disables the entries.
            emit result->aboutToShow();
            EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
        }
    for (const char* text : {"Show &Whole Model", "Show &Set Colors"})
    {
        QAction* action = Entry("&Set", text);
        ASSERT_NE(action, nullptr);
        EXPECT_FALSE(action->isEnabled());
        EXPECT_FALSE(action->isChecked());
    }
}

TEST_F(CaseMenusWindow, FilledContoursOffWhilePartsDifferAndChoosingSwitchesAllOn)
{
    NGViewCase* viewCase = Open("two_solids.stl", "two_solids");
    ASSERT_NE(viewCase, nullptr);
    ASSERT_EQ(viewCase->GetNumPartAttributes(), 2);
    // The two parts are set to opposite values on purpose, so that the entry has no common state
    // to show.
    viewCase->GetPartAttributes(0)->m_fringes.SetDrawFringeColors(true);
    viewCase->GetPartAttributes(1)->m_fringes.SetDrawFringeColors(false);
    QAction* fringes = Entry("&Result", "Show &Filled Contours");
    ASSERT_NE(fringes, nullptr);
    EXPECT_TRUE(fringes->isEnabled());
    // A mixed state shows as off. Choosing the entry then switches both parts on; it does not flip
    // each one, which would leave them mixed the other way round.
    EXPECT_FALSE(fringes->isChecked());
    fringes->trigger();
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(viewCase->GetPartAttributes(i)->m_fringes.m_bDrawFringeColors) << i;
    // Fetched again for the refresh, which now finds both parts alike and shows the entry as on.
    fringes = Entry("&Result", "Show &Filled Contours");
    EXPECT_TRUE(fringes->isChecked());
    // Chosen again: off on every part.
    fringes->trigger();
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(viewCase->GetPartAttributes(i)->m_fringes.m_bDrawFringeColors) << i;

    // A command switch behaves as the typed command: the case flag follows.
    QAction* minMax = Entry("&Result", "Show Scalar &Min/Max Values");
    ASSERT_NE(minMax, nullptr);
    // The default is not assumed: the value is read first and the checks are made against its
    // opposite.
    const bool was = viewCase->GetShowScalarMinMax();
    EXPECT_EQ(minMax->isChecked(), was);
    minMax->trigger();
    EXPECT_EQ(viewCase->GetShowScalarMinMax(), !was);
    // Opening the menu changes no setting.
    Entry("&Result", "Show Scalar &Min/Max Values");
    // The call above is made only for its refresh. Updating the check mark must not write back to
    // the case, so the flag keeps its value.
    EXPECT_EQ(viewCase->GetShowScalarMinMax(), !was);
}

TEST_F(CaseMenusWindow, SetEntriesNeedSetsAndFollowTheMode)
{
    NGViewCase* viewCase = Open("two_solids.stl", "two_solids");
    ASSERT_NE(viewCase, nullptr);
    // No sets in the database: all four disabled and off.
    for (const char* text :
         {"Show &Whole Model", "Show &Visible Sets", "Show &Complement", "Show &Set Colors"})
    {
        QAction* action = Entry("&Set", text);
        ASSERT_NE(action, nullptr) << text;
        EXPECT_FALSE(action->isEnabled()) << text;
        EXPECT_FALSE(action->isChecked()) << text;
    }
    ASSERT_EQ(Run("set new"), 256u);
    // The bound is looser than for the other commands: 257 passes here as well as 256.
    ASSERT_LT(Run("set mode whole"), 258u);
    XJFrameGenerator* generator = viewCase->GetFrameGenerator();
    QAction* whole = Entry("&Set", "Show &Whole Model");
    EXPECT_TRUE(whole->isEnabled());
    EXPECT_TRUE(whole->isChecked());
    QAction* visible = Entry("&Set", "Show &Visible Sets");
    EXPECT_FALSE(visible->isChecked());
    visible->trigger();
    // Mode 1 is what the visible sets entry stands for in the frame generator.
    EXPECT_EQ(generator->GetSetMode(), 1);
    EXPECT_FALSE(Entry("&Set", "Show &Whole Model")->isChecked());
    EXPECT_TRUE(Entry("&Set", "Show &Visible Sets")->isChecked());
    // Choosing the entry that is on keeps the mode; the refresh shows it on.
    visible = Entry("&Set", "Show &Visible Sets");
    visible->trigger();
    // Triggering a checkable action that is on flips its check mark off, though the mode stays at
    // 1. The mark is therefore wrong until the next refresh, which the last Entry call confirms.
    EXPECT_FALSE(visible->isChecked());
    EXPECT_EQ(generator->GetSetMode(), 1);
    EXPECT_TRUE(Entry("&Set", "Show &Visible Sets")->isChecked());
    QAction* colours = Entry("&Set", "Show &Set Colors");
    const bool was = viewCase->GetShowSetColors();
    colours->trigger();
    EXPECT_EQ(viewCase->GetShowSetColors(), !was);
}

TEST_F(CaseMenusWindow, EntriesLogAsTheTypedCommands)
{
    NGViewCase* viewCase = Open("plate.xjf", "plate");
    ASSERT_NE(viewCase, nullptr);
    app_test_env::EnvScope cwd("CORVEX_UNUSED");
    // The log is given as a bare file name, so the working directory decides where it lands. The
    // temporary directory is the one the file is read from below.
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    ASSERT_EQ(Run("log menus.pxc"), 256u);
    QAction* average = Entry("&Result", "Scalar Node &Average Results");
    ASSERT_NE(average, nullptr);
    // Both old values are read before the entries are triggered, as the expected log text depends
    // on them.
    const bool was = viewCase->GetShowNodeAvgResults();
    average->trigger();
    EXPECT_EQ(viewCase->GetShowNodeAvgResults(), !was);
    QAction* colours = Entry("&Set", "Show &Set Colors");
    ASSERT_NE(colours, nullptr);
    // The plate brings a set of its own.
    EXPECT_TRUE(colours->isEnabled());
    const bool coloured = viewCase->GetShowSetColors();
    colours->trigger();
    // Logging ends before the file is read, and the expected text shows that "nolog" itself leaves
    // no line.
    ASSERT_EQ(Run("nolog"), 256u);
    std::ifstream in(::testing::TempDir() + "menus.pxc");
    std::stringstream text;
    text << in.rdbuf();
    // Each line carries the new value, not the old one: if averaging was on, the first line reads
    // "scalar nodeaverage off".
    EXPECT_EQ(text.str(), std::string("scalar nodeaverage ") + (was ? "off" : "on") +
                              "\nset showsetcolors " + (coloured ? "off" : "on") + "\n");
}

// The entries' texts, separators as "-".
std::string Texts(QMenu& menu)
{
    // An empty menu gives an empty string, which is what the cases that offer nothing compare
    // with.
    QStringList texts;
    for (QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts.join('|').toStdString();
}

TEST_F(CaseMenusWindow, PartVisibilityItemsFollowHiddenAndSelectedParts)
{
    NGViewCase* viewCase = OpenPath(corvex_test::DataPath("stl/five_solids.stl"), "five_solids");
    ASSERT_NE(viewCase, nullptr);
    NGObjectClass* parts = viewCase->GetOCManager()->FindByType(8);
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->GetNumPropertiesObjects(), 5);
    // Turns positions in the parts list into object IDs, since the selection is held by ID. It
    // replaces the previous selection, so an empty list clears it.
    auto select = [&](std::initializer_list<int> positions) {
        XJIntArray ids;
        for (int i : positions)
            ids.Add(parts->GetPropertiesObject(i)->GetID());
        parts->SetSelectedObjectIDs(ids);
    };
    // A case is the hidden state, the selected positions and the texts expected. Selecting none or
    // all five parts offers nothing. One part gives singular wording and two give plural, except
    // for the swap entry, which stays singular. With a part hidden, "Show All Parts" comes first.
    struct Case
    {
        bool hideFirst;
        std::initializer_list<int> selected;
        const char* texts;
    } cases[] = {
        {false, {}, ""},
        {false, {0, 1, 2, 3, 4}, ""},
        {false, {2}, "-|Show Selected Part Only|Show All Except Selected Part|Swap Visibility On Selected Part"},
        {false, {1, 3}, "-|Show Selected Parts Only|Show All Except Selected Parts|Swap Visibility On Selected Part"},
        {true, {}, "-|Show All Parts"},
        {true, {1, 3}, "-|Show All Parts|Show Selected Parts Only|Show All Except Selected Parts|"
                       "Swap Visibility On Selected Part"}};
    for (const Case& c : cases)
    {
        // Undoes the hiding left by an earlier round, so the cases do not depend on their order.
        ASSERT_LT(Run("part showall"), 258u);
        if (c.hideFirst)
        {
            ASSERT_EQ(Run("part setpartvisible a, off"), 256u);
        }
        select(c.selected);
        QMenu menu;
        // The result is true even when no item was added, as in the first two cases; only the null
        // menu further down gives false.
        EXPECT_TRUE(NGMainWindow::AddPartVisibilityItems(m_window, &menu));
        EXPECT_EQ(Texts(menu), c.texts) << c.selected.size();
    }
    // "Show All Except Selected Parts" leaves only the selected ones hidden.
    ASSERT_LT(Run("part showall"), 258u);
    select({1, 3});
    m_window->slotShowAllExceptSelectedParts();
    // With positions 1 and 3 selected, parts 0, 2 and 4 must be visible and the two selected ones
    // hidden.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(viewCase->GetPartAttributes(i)->m_draw.m_bVisible, i != 1 && i != 3) << i;
    EXPECT_FALSE(NGMainWindow::AddPartVisibilityItems(m_window, nullptr));
}

// The view's context menu carries the main window's node-freeze entries
// after the pick modes, before the part-visibility entries.
TEST_F(CaseMenusWindow, TheViewMenuOffersToFreezeTheSelectedNode)
{
    NGViewCase* viewCase = Open("plate.xjf", "plate");
    ASSERT_NE(viewCase, nullptr);
    NGView* view = dynamic_cast<NGView*>(NGGetActiveView());
    ASSERT_NE(view, nullptr);
    // Builds a fresh context menu on each call, so it reflects the current selection, and returns
    // the texts of its first entries. Fewer are returned when the menu is shorter than count.
    const auto head = [&](int count) {
        NGViewContextMenu menus(nullptr, nullptr, view);
        // The caller owns the menu. Being declared after the object that made it, it is also
        // destroyed before it.
        std::unique_ptr<QMenu> menu(menus.CreateContextMenu(0, nullptr));
        EXPECT_NE(menu, nullptr);
        QStringList texts;
        // The menu is tested for null here too, because the expectation above reports a failure
        // but does not leave the lambda.
        for (int i = 0; menu && i < count && i < menu->actions().size(); ++i)
            texts << (menu->actions()[i]->isSeparator() ? QStringLiteral("-")
                                                         : menu->actions()[i]->text());
        return texts.join('|').toStdString();
    };
    // These are six entries, so a count of 8 reaches two past them, the separator and the
    // properties, and a count of 9 also takes in the separator after the freeze item.
    const std::string modes = "Object Select|Pick Node(s)|Pick Element(s)|Pick Element Node(s)|"
                              "Pick Polygon(s)|Pick Coordinate(s)";
    // Nothing selected, nothing frozen: the properties follow the modes.
    EXPECT_EQ(head(8), modes + "|-|View Properties...");
    // Selecting a node is enough to bring in the freeze entry; no menu object is kept from the
    // call before.
    ASSERT_EQ(Run("selection nodeindex 36"), 256u);
    EXPECT_EQ(head(9), modes + "|-|Freeze selected node|-");
}

} // namespace test_case_menus_window
