// Seeded random sequences of the program's own actions in the main window on
// the X display: commands, menu entries, context menus, clicks in the views
// and the panes, property-pane pick buttons. Objects of every kind are made,
// chosen, picked, animated, deleted, reloaded, removed, replaced and saved
// and opened again, with names that exist or existed, so that anything kept
// past the life of what it points at is met by a later step. In the
// sanitizer build a use after free ends the process: the last "[ RUN ]"
// line names the seed and the step log printed before it tells the steps.
//
// CORVEX_RANDOM_SEEDS=first:count and CORVEX_RANDOM_STEPS=n run other seeds
// and longer sequences (scripts/random-actions.sh); by default the fixed
// seeds below run, with kDefaultSteps steps each.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "main_window_test.h"

#include "NGAPIViewWidget.h"
#include "NGGlobals.h"
#include "NGListViewDatabases.h"
#include "NGListViewGlobalObjects.h"
#include "NGListViewViewcaseObjects.h"
#include "NGMainWindow.h"
#include "NGPWBase.h"
#include "NGProject.h"
#include "NGViewCase.h"
#include "NGProjectWorkspace.h"
#include "NGPropertiesWidget.h"
#include "NGSelectionPane.h"
#include "NGView.h"
#include "NGViewManager.h"
#include "NGWSPagePlots.h"
#include "NGWidgetStack.h"

#include "corvex_test_env.h"
#include "qt_file_dialog_answer.h"

#include "XJODatabase.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace test_random_actions
{
// The seeds CI runs, kDefaultSteps steps each. 19 and 40 once ended the
// program within them: 19 clicks the model while a history plot's item pick
// waits for the plot's class, deleted by the plot's context menu; 40 reloads
// the plots after a length curve's model was removed and added again, its
// path still holding the parts that went. The others it survived. A seed
// stays here only while the program survives it: one that meets a fault not
// mended yet comes out until the fault is.
const unsigned kCiSeeds[] = {19, 40, 30, 33, 37, 57, 75, 103};
const int kDefaultSteps = 50;

std::vector<unsigned> Seeds()
{
    std::vector<unsigned> seeds;
    if (const char* text = std::getenv("CORVEX_RANDOM_SEEDS"))
    {
        unsigned first = 0, count = 1;
        char colon = 0;
        std::istringstream in(text);
        in >> first;
        if (in >> colon && colon == ':')
            in >> count;
        for (unsigned i = 0; i < count; ++i)
            seeds.push_back(first + i);
        return seeds;
    }
    return std::vector<unsigned>(std::begin(kCiSeeds), std::end(kCiSeeds));
}

int Steps()
{
    const char* text = std::getenv("CORVEX_RANDOM_STEPS");
    const int steps = text ? std::atoi(text) : 0;
    return steps > 0 ? steps : kDefaultSteps;
}

// The release is queued before the press is sent, as the window system
// queues it: a press that runs a loop of its own until the button comes up
// (a rubber band) meets it there.
void SendClick(QWidget* widget, const QPoint& at, Qt::MouseButton button)
{
    const QPoint global = widget->mapToGlobal(at);
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                        button, Qt::NoButton, Qt::NoModifier));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::processEvents();
}

class RandomActions : public main_window_test::MainWindowTest,
                      public ::testing::WithParamInterface<unsigned>
{
  protected:
    void TearDown() override
    {
        delete m_answerer;
        m_answerer = nullptr;
        if (NGViewManager* views = NGGetAppViewManager())
            views->ClearPickMode();
        if (m_window && NGGetCommandHandler())
            Run("animation stop");
        MainWindowTest::TearDown();
        if (!m_cwd.isEmpty())
            QDir::setCurrent(m_cwd);
    }

    // -- the sequence's own state --------------------------------------------------

    int Below(int n) { return n <= 1 ? 0 : int(m_rng() % unsigned(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <class T> const T& OneOf(const std::vector<T>& items)
    {
        return items[size_t(Below(int(items.size())))];
    }
    // A name of a kind's few, so that a name deleted is soon made again or
    // named by a later step.
    std::string Name(const char* prefix, int size)
    {
        return std::string(prefix) + std::to_string(1 + Below(size));
    }
    static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

    void Log(const std::string& text)
    {
        std::fprintf(stderr, "[random %u] step %d: %s\n", GetParam(), m_step, text.c_str());
        std::fflush(stderr);
    }
    // A command line as the command pane runs it; refusals are normal.
    unsigned Cmd(const std::string& line)
    {
        Log("cmd " + line);
        const unsigned code = Run(line);
        if (code < 256u)
            Log("  refused (" + std::to_string(code) + ")");
        Settle();
        return code;
    }
    void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // -- answers to what opens on its own ------------------------------------------

    // Every popup menu gets m_menuChoice (or is closed), every modal dialog
    // an answer: a file dialog the file wanted (or cancel), a message box
    // its accepting button, anything else is rejected, so no step waits on
    // a person.
    void StartAnswering()
    {
        m_answerer = new QTimer;
        QObject::connect(m_answerer, &QTimer::timeout, [this] { Answer(); });
        m_answerer->start(5);
    }
    void Answer()
    {
        // A window answered comes back only when the program shows it again
        // (a menu or dialog it keeps); one still up long after its answer is
        // answered again, so that nothing waits for ever.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QWidget* modal = menu ? nullptr : QApplication::activeModalWidget();
        QWidget* shown = menu ? static_cast<QWidget*>(menu) : modal;
        if (!shown)
        {
            m_lastShown = nullptr;
            return;
        }
        if (shown == m_lastShown && ++m_shownTicks < 100)
            return;
        m_lastShown = shown;
        m_shownTicks = 0;
        if (menu)
        {
            std::function<void(QMenu*)> choice;
            choice.swap(m_menuChoice);
            if (choice)
                choice(menu);
            else
                menu->close();
            return;
        }
        if (auto* files = qobject_cast<QFileDialog*>(modal))
        {
            // One answer per step: a dialog that refuses it (a file that is
            // not there) opens again and is cancelled then.
            std::string answer;
            answer.swap(m_fileAnswer);
            if (!answer.empty())
            {
                Log("  dialog: file " + answer);
                corvex_test::SelectFileInDialog(files, QString::fromStdString(answer));
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            }
            else
            {
                Log("  dialog: file dialog cancelled");
                QMetaObject::invokeMethod(files, "reject", Qt::QueuedConnection);
            }
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal))
        {
            QAbstractButton* button = nullptr;
            for (QAbstractButton* candidate : box->buttons())
            {
                const QMessageBox::ButtonRole role = box->buttonRole(candidate);
                if (role == QMessageBox::YesRole || role == QMessageBox::AcceptRole)
                    button = candidate;
            }
            if (!button)
                button = box->defaultButton() ? box->defaultButton() : box->escapeButton();
            Log("  dialog: box \"" + box->text().left(60).toStdString() + "\" answered " +
                (button ? button->text().toStdString() : std::string("by closing")));
            if (button)
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
            else
                QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
            return;
        }
        Log("  dialog: " + modal->windowTitle().toStdString() + " closed");
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(modal, "close", Qt::QueuedConnection);
    }
    // A popup's entry picked as the user picks it: highlighted, then Return.
    static void ChooseEntry(QMenu* menu, QAction* entry)
    {
        menu->setActiveAction(entry);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &press);
    }
    // The next popup gets a random enabled entry, through its submenus.
    void ChooseRandomEntryOfNextMenu()
    {
        m_menuChoice = [this](QMenu* menu)
        {
            std::vector<QAction*> entries;
            for (QAction* action : menu->actions())
                if (action->isEnabled() && action->isVisible() && !action->isSeparator() &&
                    !Refused(action->text()))
                    entries.push_back(action);
            if (entries.empty())
            {
                Log("  menu: nothing to choose");
                menu->close();
                return;
            }
            QAction* entry = OneOf(entries);
            Log("  menu: " + entry->text().toStdString());
            if (entry->menu())
                ChooseRandomEntryOfNextMenu();
            ChooseEntry(menu, entry);
        };
    }
    // Entries that leave the test's folder or the program, or wait on
    // something outside it.
    static bool Refused(const QString& text)
    {
        for (const char* word :
             {"Exit", "Quit", "Help", "About", "Print", "Export", "Report", "Upload", "Cloud",
              "Remote", "Server", "Regression", "Tools", "Record", "Web", "License", "Check for",
              "Benchmark", "Full Screen", "Stereo", "Spin", "Play", "Save Image",
              "Copy", "Capture", "Movie", "Macro", "Command File", "Snapshot", "Logging",
              "Repository"})
            if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
                return true;
        return false;
    }

    // -- the window ---------------------------------------------------------------

    NGProjectWorkspace* Workspace() const { return m_window->GetProjectWorkspace(); }
    NGPropertiesWidget* Pane() const { return m_window->GetPropertiesWidget(); }

    std::vector<NGAPIViewWidget*> ShownViews() const
    {
        std::vector<NGAPIViewWidget*> shown;
        for (NGAPIViewWidget* widget : m_window->findChildren<NGAPIViewWidget*>())
            if (widget->isVisible() && widget->width() > 8 && widget->height() > 8)
                shown.push_back(widget);
        return shown;
    }
    // A point of the view: most clicks land near the middle, where the
    // model is after a frame; some anywhere.
    QPoint PointIn(QWidget* widget)
    {
        const int w = widget->width(), h = widget->height();
        if (Chance(70))
            return QPoint(w / 2 + Below(w / 4 + 1) - w / 8, h / 2 + Below(h / 4 + 1) - h / 8);
        return QPoint(Below(w), Below(h));
    }

    std::vector<QTreeWidget*> Trees()
    {
        std::vector<QTreeWidget*> trees;
        NGProjectWorkspace* workspace = Workspace();
        if (!workspace)
            return trees;
        trees.push_back(workspace->m_pListViewGlobalObjects);
        trees.push_back(workspace->m_pListViewDatabases);
        trees.push_back(workspace->m_pPageWidgetPlots->m_pListViewPlots);
        trees.push_back(workspace->m_pPageWidgetPlots->m_pListViewCurves);
        if (auto* objects =
                qobject_cast<QTreeWidget*>(workspace->m_pWidgetStackObjects->currentWidget()))
            trees.push_back(objects);
        for (QTreeWidget* tree :
             workspace->m_pWidgetStackObjects->findChildren<NGListViewViewcaseObjects*>())
            if (tree->isVisible())
                trees.push_back(tree);
        return trees;
    }
    static std::vector<QTreeWidgetItem*> Rows(QTreeWidget* tree)
    {
        std::vector<QTreeWidgetItem*> rows;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            rows.push_back(*it);
        return rows;
    }
    // The tree's page on top, so that its rows can be clicked.
    void ShowPageOf(QTreeWidget* tree)
    {
        NGProjectWorkspace* workspace = Workspace();
        if (tree == workspace->m_pListViewGlobalObjects || tree == workspace->m_pListViewDatabases)
            workspace->ShowPage(NGProjectWorkspace::kWorkspacePage);
        else if (tree == workspace->m_pPageWidgetPlots->m_pListViewPlots ||
                 tree == workspace->m_pPageWidgetPlots->m_pListViewCurves)
            workspace->ShowPage(NGProjectWorkspace::kPlotsPage);
        else
            workspace->ShowPage(NGProjectWorkspace::kObjectsPage);
        Settle();
    }
    void ClickTab(int page)
    {
        QTabBar* bar = Workspace()->m_pTabWidget->findChild<QTabBar*>();
        if (!bar || !bar->isTabEnabled(page - 1))
            return;
        SendClick(bar, bar->tabRect(page - 1).center(), Qt::LeftButton);
        Settle();
    }

    // What every step ends with: each page on top and read, the property
    // pane and the selection pane refreshed and read, every view drawn, the
    // mouse over it, and now and then a click in one. Then the program must
    // still answer a command.
    void TouchEverything()
    {
        if (Workspace())
        {
            for (int page : {NGProjectWorkspace::kObjectsPage, NGProjectWorkspace::kResultsPage,
                             NGProjectWorkspace::kPlotsPage, NGProjectWorkspace::kWorkspacePage})
                ClickTab(page);
            for (QTreeWidget* tree : Trees())
                for (QTreeWidgetItem* row : Rows(tree))
                    m_seenNames.push_back(row->text(0).toStdString());
            // Plots and curves the menus made have names of the program's.
            NGWSPagePlots* plots = Workspace()->m_pPageWidgetPlots;
            for (QTreeWidgetItem* row : Rows(plots->m_pListViewPlots))
                Remember(m_plotNames, row->text(0).toStdString());
            for (QTreeWidgetItem* row : Rows(plots->m_pListViewCurves))
                Remember(m_curveNames, row->text(0).toStdString());
        }
        if (NGPropertiesWidget* pane = Pane())
        {
            pane->FillObjectList();
            pane->Refresh();
            Settle();
        }
        // The selection pane lists its rows again from the case's selection.
        if (NGSelectionPane* selection = m_window->GetSelectionPane())
        {
            selection->slotSelectionChanged();
            Settle();
        }
        for (NGAPIViewWidget* widget : ShownViews())
        {
            widget->repaint();
            const QPoint at(widget->width() / 2, widget->height() / 2);
            QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &move);
        }
        Settle();
        // A click ends any pick that waits, so only some steps end with one.
        if (Chance(25))
            ClickInView(Qt::LeftButton);
        ASSERT_NE(NGGetCommandHandler(), nullptr);
        EXPECT_GE(Run("pwd"), 256u) << "the program no longer answers a command";
        // Names seen in the panes are arguments too; keep the list short.
        if (m_seenNames.size() > 64)
            m_seenNames.erase(m_seenNames.begin(), m_seenNames.end() - 64);
    }

    void ClickInView(Qt::MouseButton button)
    {
        const std::vector<NGAPIViewWidget*> shown = ShownViews();
        if (shown.empty())
        {
            Log(button == Qt::LeftButton ? "click: no view shown" : "right click: no view shown");
            return;
        }
        const size_t which = size_t(Below(int(shown.size())));
        NGAPIViewWidget* widget = shown[which];
        const QPoint at = PointIn(widget);
        std::ostringstream text;
        text << (button == Qt::LeftButton ? "click" : "right click") << " in shown view "
             << which + 1 << " of " << shown.size() << " at " << at.x() << "," << at.y()
             << " (pick mode " << NGGetAppViewManager()->GetPickMode() << ")";
        Log(text.str());
        if (button == Qt::RightButton)
            ChooseRandomEntryOfNextMenu();
        SendClick(widget, at, button);
        Settle();
    }

    // -- names --------------------------------------------------------------------

    static void Remember(std::vector<std::string>& names, const std::string& name)
    {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    // A plot's or curve's name: one the panes showed (it may be gone since)
    // or one of the pool.
    std::string NameOf(const std::vector<std::string>& shown, const char* prefix, int size)
    {
        if (!shown.empty() && Chance(50))
            return OneOf(shown);
        return SomeName(prefix, size);
    }

    std::string SomeName(const char* prefix, int size)
    {
        if (!m_seenNames.empty() && Chance(15))
            return OneOf(m_seenNames);
        return Name(prefix, size);
    }
    std::string Database()
    {
        static const std::vector<std::string> files = {"plate.xjf", "plate_b.xjf",
                                                       "block.xjf"};
        return OneOf(files);
    }
    // Mostly the scalar of the active case's model.
    std::string Scalar()
    {
        NGViewCase* viewCase = NGGetActiveViewCase();
        const XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
        const bool block =
            database && std::string(~database->GetName()).find("block") != std::string::npos;
        if (Chance(85))
            return block ? "Temp" : "Von Mises stress";
        return block ? "Von Mises stress" : "Temp";
    }

    // -- the actions --------------------------------------------------------------

    struct Action
    {
        int weight;
        void (RandomActions::*run)();
    };

    void MakeObject()
    {
        switch (Below(11))
        {
        case 0:
            Cmd("cutplane new " + Name("CP", 3));
            break;
        case 1:
            Cmd("isosurface new " + Name("IS", 3));
            break;
        case 2:
            Cmd("isovolume new " + Name("IV", 3));
            break;
        case 3:
            Cmd(Chance(50) ? "particletrace new " + Name("T", 3) + ", " +
                                 (Chance(50) ? "basic" : "box")
                           : "particletrace new " + std::string(Chance(50) ? "basic" : "box") +
                                 ", " + Name("T", 3));
            break;
        case 4:
        {
            static const std::vector<std::string> kinds = {"note", "distance", "angle"};
            Cmd("annotation new " + Name("A", 3) + ", " + OneOf(kinds));
            break;
        }
        case 5:
            Cmd("set new " + Name("S", 3));
            if (Chance(60))
                Cmd("set addelements");
            break;
        case 6:
            Cmd("case new " + Name("Case ", 3));
            break;
        case 7:
            Cmd("view new " + Name("View ", 3));
            break;
        case 8:
            Cmd("annotation addselecteditems " + std::string(Chance(50) ? "distance" : "angle"));
            break;
        default:
            MakePlotOrCurve();
            break;
        }
    }
    void MakePlotOrCurve()
    {
        if (Chance(35))
            Cmd("plot new " + Name("P", 3));
        static const std::vector<std::string> kinds = {"history", "cross", "length", "length"};
        const std::string kind = OneOf(kinds);
        // A path or an item picked first, mostly.
        if (Chance(60))
        {
            Cmd("selection mode node");
            Cmd("selection multiselect on");
            for (int n = kind == "length" ? 2 + Below(3) : 1; n > 0; --n)
                Cmd("selection node " + std::to_string(1 + Below(36)));
        }
        Cmd("curve new " + Name("C", 4) + ", " + kind);
        if (kind != "history" || Chance(50))
            Cmd("curve getfromselection");
        Cmd("curve yvalues " + Quoted(Scalar()));
        if (Chance(30))
            Cmd("curve enablesampling " + std::string(Chance(50) ? "on" : "off"));
    }
    void Select()
    {
        switch (Below(6))
        {
        case 0:
            Cmd(std::string("selection mode ") + (Chance(60) ? "node" : "element"));
            break;
        case 1:
            Cmd(std::string("selection multiselect ") + (Chance(70) ? "on" : "off"));
            break;
        case 2:
            Cmd("selection clear");
            break;
        case 3:
            Cmd("selection element " + std::to_string(1 + Below(30)));
            break;
        default:
            Cmd("selection node " + std::to_string(1 + Below(40)));
            break;
        }
    }
    void Activate()
    {
        switch (Below(6))
        {
        case 0:
            Cmd("plot activate " + Quoted(NameOf(m_plotNames, "P", 3)));
            break;
        case 1:
            Cmd("case activate " + Quoted(SomeName("Case ", 3)));
            break;
        case 2:
            Cmd("view activate " + Quoted(SomeName("View ", 3)));
            break;
        case 3:
            Cmd("view case " + Quoted(SomeName("Case ", 3)));
            break;
        case 4:
            Cmd("case activeselect");
            break;
        default:
            Cmd("plot activeselect");
            break;
        }
    }
    // By name: plots and curves also by the names the panes showed.
    void DeleteObject()
    {
        static const struct
        {
            const char* command;
            std::vector<std::string> RandomActions::*shown;
            const char* prefix;
            int size;
            bool quoted;
        } kinds[] = {{"plot delete ", &RandomActions::m_plotNames, "P", 3, true},
                     {"curve delete ", &RandomActions::m_curveNames, "C", 4, true},
                     {"cutplane delete ", nullptr, "CP", 3, false},
                     {"isosurface delete ", nullptr, "IS", 3, false},
                     {"isovolume delete ", nullptr, "IV", 3, false},
                     {"particletrace delete ", nullptr, "T", 3, false},
                     {"annotation delete ", nullptr, "A", 3, false},
                     {"set delete ", nullptr, "S", 3, false},
                     {"case delete ", nullptr, "Case ", 3, true},
                     {"view delete ", nullptr, "View ", 3, true}};
        const auto& kind = kinds[Below(10)];
        const std::string name = kind.shown ? NameOf(this->*kind.shown, kind.prefix, kind.size)
                                            : SomeName(kind.prefix, kind.size);
        Cmd(kind.command + (kind.quoted ? Quoted(name) : name));
    }
    void ChangeModel()
    {
        switch (Below(10))
        {
        case 0:
            Cmd("database reload " + Quoted(Database()));
            break;
        case 1:
            Cmd("database delete " + Quoted(Database()));
            break;
        case 2:
            Cmd("database add " + Quoted(m_folder->Path(Database())));
            break;
        case 3:
            Cmd("case database " + Quoted(Database()));
            break;
        case 4:
            Cmd("plot reload");
            break;
        case 5:
        {
            static const std::vector<std::string> states = {"Time 0.25", "0.5", "Time 0.75",
                                                            "Time 1", "Time 2"};
            Cmd("result state " + Quoted(OneOf(states)));
            break;
        }
        case 6:
            Cmd(Chance(50) ? "result firststate" : "result laststate");
            break;
        case 7:
            Cmd("result fringes " + Quoted(Scalar()));
            break;
        case 8:
        {
            static const std::vector<std::string> lines = {
                "set showselectedonly", "set showall", "set hideall", "set swapvisibility all",
                "part hideall", "part showall", "result displacement \"Displacement\"",
                "set showsetcolors on", "set color 200 100 50",
                "view addadditionalcase \"Case 2\""};
            Cmd(OneOf(lines));
            break;
        }
        default:
            Cmd("curve marker " + std::string(Chance(50) ? "diamond" : "ellipse"));
            break;
        }
    }
    void Animate()
    {
        switch (Below(7))
        {
        case 0:
            Cmd("animation setup 1, " + std::to_string(2 + Below(3)) + ", 1, off");
            break;
        case 1:
            Cmd("animation cutplane " + Quoted(SomeName("CP", 3)) + ", 4, 5");
            break;
        case 2:
            Cmd("animation particletrace 5");
            break;
        case 3:
            Cmd("animation isosurface " + Quoted(SomeName("IS", 3)) + ", 4, 10, 30");
            break;
        case 4:
            Cmd("animation modeshape 4");
            break;
        case 5:
            Cmd("animation start");
            // A few frames go by.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            break;
        default:
            Cmd("animation stop");
            break;
        }
    }
    void Layout()
    {
        static const std::vector<std::string> layouts = {"1", "2h", "2v", "3h", "3v", "4"};
        Cmd("view viewportcfg " + OneOf(layouts));
    }
    void Workspaces()
    {
        const std::string name = "ws" + std::to_string(1 + Below(2)) + ".pxp";
        switch (Below(4))
        {
        case 0:
        case 1:
            if (Cmd("project saveas " + Quoted(m_folder->Path(name))) >= 256u)
                m_saved.push_back(name);
            break;
        case 2:
            // Mostly a workspace saved before: a refused open leaves no
            // project, and the sequence would mostly start over.
            Cmd("project open " +
                Quoted(m_folder->Path(m_saved.empty() || Chance(10) ? name : OneOf(m_saved))));
            break;
        default:
            StartOver();
            break;
        }
    }
    // A new project of one of the files.
    void StartOver()
    {
        Cmd("project new");
        const std::string file = Database();
        Cmd("database add " + Quoted(m_folder->Path(file)));
        Cmd("case activeselect");
        Cmd("case database " + Quoted(file));
        if (Chance(70))
            Cmd("result fringes " + Quoted(Scalar()));
    }
    // A random entry of the menu bar's menus, as the user meets it.
    void MenuBarEntry()
    {
        std::vector<std::pair<std::string, QAction*>> entries;
        std::function<void(QMenu*, const std::string&)> collect =
            [&](QMenu* menu, const std::string& path)
        {
            emit menu->aboutToShow();
            for (QAction* action : menu->actions())
            {
                // The window's own actions are enabled by their refresh.
                if (action->metaObject()->indexOfSignal("signalRefreshState()") >= 0)
                    QMetaObject::invokeMethod(action, "signalRefreshState");
                if (action->isSeparator() || !action->isEnabled() || !action->isVisible() ||
                    Refused(action->text()))
                    continue;
                const std::string text = path + " > " + action->text().toStdString();
                if (action->menu())
                    collect(action->menu(), text);
                else
                    entries.emplace_back(text, action);
            }
        };
        for (QAction* action : m_window->menuBar()->actions())
            if (action->menu() && action->isEnabled() && !Refused(action->text()))
                collect(action->menu(), action->text().toStdString());
        if (entries.empty())
            return;
        const auto& entry = OneOf(entries);
        // File dialogs get a workspace or an analysis file of the folder.
        m_fileAnswer.clear();
        if (Chance(60))
        {
            if (entry.first.find("Workspace") == std::string::npos)
                m_fileAnswer = m_folder->Path(Database());
            else if (!m_saved.empty())
                m_fileAnswer = m_folder->Path(OneOf(m_saved));
        }
        Log("menu " + entry.first);
        entry.second->trigger();
        Settle();
        m_fileAnswer.clear();
    }
    // The picks the menus start, the ones item picks wait in.
    void StartPick()
    {
        static const std::vector<std::pair<QString, QString>> entries = {
            {"&Plot", "New History Plot..."},        {"&Plot", "New Cross Plot..."},
            {"&Plot", "New Length Plot..."},         {"&Objects", "New Annotation: Note"},
            {"&Objects", "New Annotation: Distance measurement"},
            {"&Objects", "New Annotation: Angle measurement"},
            {"&Objects", "New Particle Trace"}};
        if (Chance(30))
        {
            PressPaneButton();
            return;
        }
        const auto& entry = OneOf(entries);
        QAction* action = MenuEntry(entry.first, entry.second);
        Log("menu " + entry.first.toStdString() + " > " + entry.second.toStdString() +
            (action && action->isEnabled() ? "" : " (not there)"));
        if (action && action->isEnabled())
            action->trigger();
        Settle();
    }
    // A button of the property pane: a pick button starts its pick.
    void PressPaneButton()
    {
        std::vector<QPushButton*> buttons;
        if (NGPropertiesWidget* pane = Pane())
            for (NGPWBase* widget : pane->findChildren<NGPWBase*>())
                for (QPushButton* button : widget->findChildren<QPushButton*>())
                    if (button->isVisible() && button->isEnabled())
                        buttons.push_back(button);
        if (buttons.empty())
        {
            Log("pane button: none shown");
            return;
        }
        QPushButton* button = OneOf(buttons);
        auto* owner = qobject_cast<NGPWBase*>(button->parentWidget());
        Log("pane button \"" + button->text().toStdString() + "\" of property " +
            std::to_string(owner ? owner->GetPropertyID() : -1));
        SendClick(button, button->rect().center(), Qt::LeftButton);
        Settle();
    }
    // A row of one of the pages' trees, with its page on top; null when the
    // tree drawn has none.
    QTreeWidgetItem* SomeRow(QTreeWidget*& tree, const std::string& what)
    {
        std::vector<QTreeWidget*> trees = Trees();
        if (trees.empty())
            return nullptr;
        tree = OneOf(trees);
        ShowPageOf(tree);
        const std::string name = tree->metaObject()->className();
        std::vector<QTreeWidgetItem*> rows = Rows(tree);
        if (rows.empty())
        {
            Log(what + ": " + name + " has no rows");
            return nullptr;
        }
        QTreeWidgetItem* row = OneOf(rows);
        tree->scrollToItem(row);
        Log(what + ": row \"" + row->text(0).toStdString() + "\" of " + name);
        return row;
    }
    // The row's context menu, its entry chosen by m_menuChoice.
    void OpenContextMenu(QTreeWidget* tree, QTreeWidgetItem* row)
    {
        const QPoint at = tree->visualItemRect(row).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(tree->viewport(), &event);
        Settle();
        m_menuChoice = nullptr;
    }
    // A row of a page clicked, or its context menu and an entry of it.
    void TreeRow()
    {
        QTreeWidget* tree = nullptr;
        QTreeWidgetItem* row = SomeRow(tree, "tree");
        if (!row)
            return;
        if (Chance(50))
        {
            Log("  click");
            SendClick(tree->viewport(), tree->visualItemRect(row).center(), Qt::LeftButton);
            Settle();
            return;
        }
        Log("  context menu");
        ChooseRandomEntryOfNextMenu();
        OpenContextMenu(tree, row);
    }
    // A row's context menu and its entry that deletes or removes, as the
    // user deletes things.
    void ContextDelete()
    {
        QTreeWidget* tree = nullptr;
        QTreeWidgetItem* row = SomeRow(tree, "delete by the context menu");
        if (!row)
            return;
        m_menuChoice = [this](QMenu* menu)
        {
            std::vector<QAction*> entries;
            for (QAction* action : menu->actions())
                if (action->isEnabled() && !action->menu() &&
                    (action->text().contains(QLatin1String("Delete")) ||
                     action->text().contains(QLatin1String("Remove"))))
                    entries.push_back(action);
            if (entries.empty())
            {
                Log("  menu: no entry deletes");
                menu->close();
                return;
            }
            QAction* entry = OneOf(entries);
            Log("  menu: " + entry->text().toStdString());
            ChooseEntry(menu, entry);
        };
        OpenContextMenu(tree, row);
    }
    void PaneList()
    {
        NGPropertiesWidget* pane = Pane();
        QComboBox* combo = pane ? pane->GetComboBox() : nullptr;
        if (!combo || combo->count() == 0)
            return;
        const int index = Below(combo->count());
        Log("property pane list entry \"" + combo->itemText(index).toStdString() + "\"");
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        Settle();
    }
    void ViewClick() { ClickInView(Chance(75) ? Qt::LeftButton : Qt::RightButton); }

    const std::vector<Action>& Table()
    {
        static const std::vector<Action> table = {
            {14, &RandomActions::MakeObject},   {10, &RandomActions::Select},
            {5, &RandomActions::Activate},      {10, &RandomActions::DeleteObject},
            {9, &RandomActions::ChangeModel},   {5, &RandomActions::Animate},
            {3, &RandomActions::Layout},        {3, &RandomActions::Workspaces},
            {6, &RandomActions::MenuBarEntry},  {8, &RandomActions::StartPick},
            {9, &RandomActions::TreeRow},       {3, &RandomActions::PaneList},
            {6, &RandomActions::ContextDelete},
            {9, &RandomActions::ViewClick}};
        return table;
    }
    void RunStep()
    {
        // Without a project or a case most actions are refused: mostly the
        // sequence starts over.
        if ((!NGGetProject() || !NGGetActiveViewCase()) && Chance(60))
        {
            Log("no project or no case: starting over");
            StartOver();
            return;
        }
        int total = 0;
        for (const Action& action : Table())
            total += action.weight;
        int draw = Below(total);
        for (const Action& action : Table())
        {
            if (draw < action.weight)
            {
                (this->*action.run)();
                return;
            }
            draw -= action.weight;
        }
    }

    std::mt19937 m_rng;
    int m_step = 0;
    corvex_test::TempFolder* m_folder = nullptr;
    QTimer* m_answerer = nullptr;
    QPointer<QWidget> m_lastShown;
    int m_shownTicks = 0;
    std::function<void(QMenu*)> m_menuChoice;
    std::string m_fileAnswer;
    std::vector<std::string> m_seenNames;
    std::vector<std::string> m_saved;
    std::vector<std::string> m_plotNames;
    std::vector<std::string> m_curveNames;
    QString m_cwd;
};

// A 3 x 3 x 1 block of bricks with three states and a scalar: a second kind
// of model, solid, for the cut planes, iso-surfaces and iso-volumes.
std::string Block()
{
    auto id = [](int x, int y, int z) { return 1 + y + 4 * x + 16 * z; };
    std::ostringstream t;
    t << "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n";
    for (int z = 0; z < 2; ++z)
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y)
                t << id(x, y, z) << " " << 10 * x << " " << 10 * y << " " << 10 * z << "\n";
    t << "\n*ELEMENTS 1\n%NODES #1\n%NAME \"Block\"\n%NO_ID\n%MAP_NODE_IDS\n%PART_ID 1\n"
         "%HEXAHEDRONS\n";
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            t << id(x, y, 0) << " " << id(x + 1, y, 0) << " " << id(x + 1, y + 1, 0) << " "
              << id(x, y + 1, 0) << " " << id(x, y, 1) << " " << id(x + 1, y, 1) << " "
              << id(x + 1, y + 1, 1) << " " << id(x, y + 1, 1) << "\n";
    for (int s = 1; s <= 3; ++s)
    {
        t << "\n*RESULTS " << s << "\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n";
        for (int z = 0; z < 2; ++z)
            for (int x = 0; x < 4; ++x)
                for (int y = 0; y < 4; ++y)
                    t << 10 * (x + y) * s << "\n";
    }
    t << "\n*CORVEXGEOMETRY 1\n";
    for (int s = 1; s <= 3; ++s)
        t << "%STEP " << s << "\n%STEPNAME \"Time " << s << "\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n";
    t << "\n*CORVEXSTATEINFO 1\n";
    for (int s = 1; s <= 3; ++s)
        t << "%STATE_ID " << s << "\n%STEP " << s << "\n%STATE_NAME \"Time " << s
          << "\"\n%REF_VALUE " << s << "\n%REF_TIME\n";
    t << "\n*CORVEXSCALAR 1\n%NAME \"Temp\"\n%RESULT_ID #1\n";
    for (int s = 1; s <= 3; ++s)
        t << "%STEP " << s << "\n%STEPNAME \"Time " << s << "\"\n" << s << "\n";
    return t.str() + "\n";
}

void CopyFile(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
}

TEST_P(RandomActions, EveryStepLeavesTheProgramAnswering)
{
    const unsigned seed = GetParam();
    m_rng.seed(seed);
    corvex_test::TempFolder folder("random-actions");
    m_folder = &folder;
    m_cwd = QDir::currentPath();
    CopyFile(corvex_test::ExamplePath("plate.xjf"), folder.Path("plate.xjf"));
    CopyFile(corvex_test::ExamplePath("plate.xjf"), folder.Path("plate_b.xjf"));
    std::ofstream(folder.Path("block.xjf")) << Block();

    ASSERT_TRUE(ShowWindow());
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window);
    StartAnswering();
    m_step = 0;
    for (const std::string& line :
         {std::string("suppresserrordialog on"), std::string("project new"),
          "database add " + Quoted(folder.Path("plate.xjf")), std::string("case activeselect"),
          std::string("case database \"plate.xjf\""),
          std::string("result fringes \"Von Mises stress\"")})
        ASSERT_GE(Cmd(line), 256u) << line;

    const int steps = Steps();
    for (m_step = 1; m_step <= steps; ++m_step)
    {
        RunStep();
        TouchEverything();
        ASSERT_FALSE(HasFatalFailure()) << "seed " << seed << ", step " << m_step;
    }
    Log("done");
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomActions, ::testing::ValuesIn(Seeds()),
                         [](const ::testing::TestParamInfo<unsigned>& info)
                         { return "seed_" + std::to_string(info.param); });
} // namespace test_random_actions
