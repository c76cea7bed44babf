// The Objects menu and "Objects Toolbar" on the X display: the entries in
// order, their refresh, what each creates, and the picks that the ones
// needing a position start.
#include <gtest/gtest.h>

#include "main_window_test.h"

#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGObjectClass.h"
#include "NGProjectWorkspace.h"
#include "NGUILink.h"
#include "NGViewCase.h"
#include "NGViewManager.h"

#include "corvex_test_env.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <memory>
#include <string>

namespace test_objects_menu
{
class ObjectsMenu : public main_window_test::MainWindowTest
{
  protected:
    QMenu* Menu()
    {
        for (QAction* action : m_window->menuBar()->actions())
            if (action->menu() && action->text() == QStringLiteral("&Objects"))
                return action->menu();
        return nullptr;
    }
    QToolBar* Bar()
    {
        for (QToolBar* bar : m_window->findChildren<QToolBar*>())
            if (bar->windowTitle() == QStringLiteral("Objects Toolbar"))
                return bar;
        return nullptr;
    }
    // The entry after the menu's refresh.
    QAction* Entry(const char* text)
    {
        QMenu* menu = Menu();
        if (!menu)
            return nullptr;
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text() == QString::fromUtf8(text))
                return action;
        return nullptr;
    }
    NGViewCase* OpenPlate()
    {
        const std::string path = corvex_test::ExamplePath("plate.xjf");
        if (Run("project new") != 256 || Run("database add \"" + path + "\"") != 256 ||
            Run("case activeselect") >= 512 || Run("case database plate") != 256)
            return nullptr;
        return NGGetActiveViewCase();
    }
    static int Count(int kind)
    {
        NGObjectClass* objects = NGGetViewCaseObjectClass(kind);
        return objects ? objects->GetNumPropertiesObjects() : -1;
    }

};

const char* const kEntries[] = {"New Cutplane",
                                "New Iso-Surface",
                                "New Iso-Volume",
                                "New Particle Trace",
                                "New Particle Trace Box",
                                "New Annotation: Note",
                                "New Annotation: Distance measurement",
                                "New Annotation: Angle measurement"};

TEST_F(ObjectsMenu, EntriesInOrderAndEnabledOnlyWithAnActiveCase)
{
    QStringList titles;
    for (QAction* action : m_window->menuBar()->actions())
        titles << action->text();
    EXPECT_LT(titles.indexOf(QStringLiteral("&Result")), titles.indexOf(QStringLiteral("&Objects")));
    EXPECT_LT(titles.indexOf(QStringLiteral("&Objects")),
              titles.indexOf(QStringLiteral("&Animation")));
    QStringList menu;
    for (QAction* action : Menu() ? Menu()->actions() : QList<QAction*>())
        menu << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(menu.join('|').toStdString(),
              "New Cutplane|New Iso-Surface|New Iso-Volume|New Particle Trace|"
              "New Particle Trace Box|-|New Annotation: Note|New Annotation: Distance "
              "measurement|New Annotation: Angle measurement");
    QStringList bar;
    for (QAction* action : Bar() ? Bar()->actions() : QList<QAction*>())
        bar << (action->isSeparator() ? QStringLiteral("-") : action->toolTip());
    EXPECT_EQ(bar.join('|').toStdString(),
              "New Cutplane|New Iso-Surface|New Iso-Volume|New Particle Trace|"
              "New Particle Trace Box|New Annotation: Note|New Annotation: Distance "
              "measurement|New Annotation: Angle measurement");

    for (const char* text : kEntries)
    {
        QAction* action = Entry(text);
        ASSERT_NE(action, nullptr) << text;
        EXPECT_FALSE(action->isEnabled()) << text;
        EXPECT_FALSE(action->isCheckable()) << text;
        EXPECT_FALSE(action->icon().isNull()) << text;
    }
    ASSERT_NE(OpenPlate(), nullptr);
    for (const char* text : kEntries)
        EXPECT_TRUE(Entry(text)->isEnabled()) << text;
}

TEST_F(ObjectsMenu, PlainCreatesLeaveThePickAlone)
{
    ASSERT_NE(OpenPlate(), nullptr);
    NGViewManager* views = NGGetAppViewManager();
    ASSERT_NE(views, nullptr);
    const int page = NGGetProjectWorkspace() ? NGGetProjectWorkspace()->GetCurrentPageNumber() : -1;
    Entry("New Cutplane")->trigger();
    Entry("New Iso-Surface")->trigger();
    Entry("New Iso-Volume")->trigger();
    EXPECT_EQ(Count(32), 1);
    EXPECT_EQ(Count(64), 1);
    EXPECT_EQ(Count(8192), 1);
    EXPECT_EQ(views->GetPickMode(), 0);
    if (NGGetProjectWorkspace())
    {
        EXPECT_EQ(NGGetProjectWorkspace()->GetCurrentPageNumber(), page);
    }
}

TEST_F(ObjectsMenu, ParticleTraceAndAnnotationsStartTheirPick)
{
    ASSERT_NE(OpenPlate(), nullptr);
    NGViewManager* views = NGGetAppViewManager();
    ASSERT_NE(views, nullptr);
    const struct
    {
        const char* entry;
        int kind;
        int property;
        int mode;
        const char* prompt;
    } rows[] = {{"New Particle Trace", 4096, 1700, 6, "Pick 3D coordinate to specify Seed point"},
                {"New Annotation: Note", 128, 305, 6, "Pick Node to specify Position"},
                {"New Annotation: Distance measurement", 128, 307, 7,
                 "Pick Node to specify Pos. 1"},
                {"New Annotation: Angle measurement", 128, 318, 9, "Pick Node to specify Pos. 1"}};
    for (const auto& row : rows)
    {
        const int before = Count(row.kind);
        Entry(row.entry)->trigger();
        EXPECT_EQ(Count(row.kind), before + 1) << row.entry;
        EXPECT_EQ(views->GetPickMode(), row.mode) << row.entry;
        EXPECT_EQ(views->GetPickPropertyID(), row.property) << row.entry;
        EXPECT_EQ(views->GetPickTarget(), NGGetViewCaseObjectClass(row.kind)) << row.entry;
        EXPECT_EQ(std::string(~views->GetStatusPrompt()), row.prompt) << row.entry;
        if (NGGetProjectWorkspace())
        {
            EXPECT_EQ(NGGetProjectWorkspace()->GetCurrentPageNumber(), 4) << row.entry;
        }
    }
    // The box shows the Objects page but leaves the pending pick running.
    Entry("New Particle Trace Box")->trigger();
    EXPECT_EQ(views->GetPickMode(), 9);
}

TEST_F(ObjectsMenu, AFailedCreateStartsNoPick)
{
    // A case whose database is gone cannot compute the trace: the create
    // fails, and the pick must not move the trace selected before.
    ASSERT_NE(OpenPlate(), nullptr);
    NGViewManager* views = NGGetAppViewManager();
    ASSERT_NE(views, nullptr);
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_NE(NGGetActiveViewCase(), nullptr);
    Entry("New Particle Trace")->trigger();
    EXPECT_EQ(views->GetPickMode(), 0);
    EXPECT_EQ(std::string(~views->GetStatusPrompt()), "");
}

} // namespace test_objects_menu
