// The main window's Help menu on the X display: its place and actions, the
// checks of the help set with their messages, F1 in the window and in the
// dialogs with the pages they ask for, and the menus of readers before
// "&Help" with their item states and what their items do.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "corvex_test_env.h"
#include "engine/FEMTestReader.h"

#include "NGAboutBox.h"
#include "NGCentralWidget.h"
#include "NGCommandHandler.h"
#include "NGCommandWindow.h"
#include "NGFEMReader.h"
#include "NGGlobals.h"
#include "NGHelpLauncher.h"
#include "NGMainWindow.h"
#include "NGPreferencesDialog.h"
#include "NGPrintDialog.h"
#include "NGProjectWorkspace.h"
#include "NGPropertiesWidget.h"
#include "NGSelectionPane.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewManager.h"
#include "NGViewports.h"

#include "XJQAPIViewWidget.h"
#include "NGXJFxExportDialog.h"

#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOView.h"
#include "XJOIdArrays.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Qt's own entry to the shortcut map, which a key press from the window
// system goes through first.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace test_help_main_window
{
struct Requests
{
    std::vector<std::string> pages;
    std::vector<std::string> folders;
    std::vector<std::string> arguments;
};

class RecordingLauncher : public NGHelpLauncher
{
  public:
    explicit RecordingLauncher(std::shared_ptr<Requests> requests) : m_requests(std::move(requests))
    {
    }
    bool ShowPage(const QString& folder, const QStringList& arguments, const QString& page) override
    {
        m_requests->pages.push_back(page.toStdString());
        m_requests->folders.push_back(folder.toStdString());
        m_requests->arguments.push_back(arguments.join('|').toStdString());
        return true;
    }

  private:
    std::shared_ptr<Requests> m_requests;
};

// What a test reader's menu offers and answers, and what it was asked.
struct MenuScript
{
    std::string suffix;
    std::string title;
    std::vector<std::pair<int, std::string>> items;
    std::map<int, unsigned char> states;
    // Per item: success, the error text, reload, redraw.
    struct Answer
    {
        bool ok = true;
        std::string error;
        bool reload = false;
        bool redraw = false;
    };
    std::map<int, Answer> answers;
    std::vector<int> activated;
    std::vector<int> asked;
    std::vector<XJDatabase*> contexts;
    int inits = 0;
    int draws = 0;
    // What the reader's pre-draw hook answers, and how often it was asked.
    bool preDrawAnswer = true;
    int preDraws = 0;
};

// A reader of one small model (two triangles) whose files end in its
// script's suffix, with the script's menu.
class MenuReader : public NGFEMReader
{
  public:
    explicit MenuReader(std::shared_ptr<MenuScript> script) : m_script(std::move(script)) {}

    XJFEMReader* CreateInstance() override { return new MenuReader(m_script); }
    bool IsKnownDatabaseType(const XJStringArray& names) override
    {
        if (names.GetNumItems() < 1)
            return false;
        const std::string name = ~names[0];
        const std::string& suffix = m_script->suffix;
        return name.size() > suffix.size() &&
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    }
    bool GetReaderInfo(XJFEMReaderInfo* info) override
    {
        info->m_sName = m_script->title.c_str();
        info->m_sShortName = m_script->title.c_str();
        info->m_sDescription = "Menu test file";
        info->m_sFileFilter = ("*" + m_script->suffix).c_str();
        return true;
    }
    bool Init(const XJStringArray&, XJProgress*) override
    {
        ++m_script->inits;
        return true;
    }
    bool Close() override { return true; }
    bool GetMetaData(XJFRMetaData* meta, XJProgress*) override
    {
        FEMTest::AddGeometry(meta, 1, {-1});
        FEMTest::AddState(meta, 1, 1.0f);
        return true;
    }
    bool GetGeometry(const XJFRGeometryRequest&, XJFRGeometry* geometry, XJProgress*) override
    {
        XJFRNodes* nodes = FEMTest::AddNodes(geometry, 4, {1, 2, 3, 4});
        const float y[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        for (int i = 0; i < 4; ++i)
        {
            const float xyz[3] = {float(i % 2), y[i], 0.0f};
            nodes->SetNode(i, xyz);
        }
        FEMTest::AddElements(geometry, 2, 3, {1, 2, 3, 2, 4, 3}, true);
        return true;
    }

    bool HasReaderMenu() override { return true; }
    bool GetReaderMenu(XJString& title, XJIdNameArray& items) override
    {
        title = m_script->title.c_str();
        for (const auto& item : m_script->items)
            items.Add(item.first, XJString(item.second.c_str()));
        return true;
    }
    bool GetMenuItemState(int item, unsigned char& state,
                          const NGFEMReaderContext& context) override
    {
        m_script->asked.push_back(item);
        m_script->contexts.push_back(context.m_pDatabase);
        auto found = m_script->states.find(item);
        state = found == m_script->states.end() ? 0 : found->second;
        return true;
    }
    bool MenuItemActivated(int item, const NGFEMReaderContext& context,
                           NGFEMReaderActionResult& result) override
    {
        m_script->activated.push_back(item);
        m_script->contexts.push_back(context.m_pDatabase);
        const MenuScript::Answer answer = m_script->answers[item];
        result.m_bReloadDatabase = answer.reload;
        result.m_bRedrawViews = answer.redraw;
        result.m_sErrorText = answer.error.c_str();
        return answer.ok;
    }

    bool OnPreDrawFrame(XJDrawContext*, const NGFEMReaderContext&, XJView*, int, bool) override
    {
        ++m_script->preDraws;
        return m_script->preDrawAnswer;
    }
    // Every draw of a view of this reader's database passes here.
    bool PostDrawFrame(XJDrawContext*, const NGFEMReaderContext&, XJView*, int, bool) override
    {
        ++m_script->draws;
        return true;
    }

  private:
    std::shared_ptr<MenuScript> m_script;
};

const char* const kHelpFiles[] = {"assistant",          "index.html",   "CorvexPelta.adp",
                                  "objectclasses.html", "dialogs.html", "commands.html"};

class HelpWindow : public ::testing::Test
{
  protected:
    HelpWindow() : m_home("help_home") {}

    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "these tests need QT_QPA_PLATFORM=xcb";
        const char* previous = std::getenv("CORVEXPELTA_HOME");
        m_hadHome = previous != nullptr;
        if (previous)
            m_previousHome = previous;
        setenv("CORVEXPELTA_HOME", m_home.Dir().c_str(), 1);
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        if (NGUILink* link = NGGetUILink())
            link->SetInteractive(false);
        RegisterReaders();
        m_window = new NGMainWindow(nullptr, "MainWindow", Qt::Window);
        app_test_env::App()->setMainWidget(m_window);
        m_requests = std::make_shared<Requests>();
        m_window->SetHelpLauncher(new RecordingLauncher(m_requests));
        m_messages.reset(new app_test_env::MessageWindowScope);
    }
    void TearDown() override
    {
        m_messages.reset();
        if (m_window && NGGetCommandHandler())
            Run("project close");
        if (app_test_env::App())
            app_test_env::App()->setMainWidget(nullptr);
        delete m_window;
        m_window = nullptr;
        m_managers.reset();
        if (m_hadHome)
            setenv("CORVEXPELTA_HOME", m_previousHome.c_str(), 1);
        else
            unsetenv("CORVEXPELTA_HOME");
    }
    virtual void RegisterReaders() {}

    unsigned Run(const std::string& line)
    {
        XJString text(line.c_str());
        return NGGetCommandHandler()->ExecuteCommandLine(text);
    }
    std::string Doc() const
    {
        return QDir(QString::fromStdString(m_home.Dir())).absolutePath().toStdString() + "/doc/";
    }
    // The help set with every file but the one named.
    void MakeDoc(const std::string& missing = std::string())
    {
        QDir().mkpath(QString::fromStdString(Doc()));
        for (const char* name : kHelpFiles)
            if (missing != name)
            {
                QFile file(QString::fromStdString(Doc() + name));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
    }
    std::vector<std::string> MenuBarTitles() const
    {
        std::vector<std::string> titles;
        for (QAction* action : m_window->menuBar()->actions())
            if (action->menu())
                titles.push_back(action->text().toStdString());
        return titles;
    }
    QMenu* Menu(const std::string& title) const
    {
        for (QAction* action : m_window->menuBar()->actions())
            if (action->menu() && action->text().toStdString() == title)
                return action->menu();
        return nullptr;
    }
    bool Exposed(QWidget* widget)
    {
        widget->show();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000 &&
               !(widget->windowHandle() && widget->windowHandle()->isExposed()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return widget->windowHandle() && widget->windowHandle()->isExposed();
    }
    bool PressF1(QWidget* window)
    {
        QApplication::setActiveWindow(window);
        const bool taken = qt_sendShortcutOverrideEvent(window->windowHandle(), 0, Qt::Key_F1,
                                                        Qt::NoModifier, QString(), false, 1);
        QApplication::processEvents();
        return taken;
    }
    std::string Messages() const { return m_messages->Text().toStdString(); }

    corvex_test::TempFolder m_home;
    bool m_hadHome = false;
    std::string m_previousHome;
    NGMainWindow* m_window = nullptr;
    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    std::unique_ptr<app_test_env::MessageWindowScope> m_messages;
    std::shared_ptr<Requests> m_requests;
};

TEST_F(HelpWindow, TheHelpMenuIsTheLastOfTheMenuBarWithItsTwoActions)
{
    const std::vector<std::string> titles = MenuBarTitles();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), "&Help");
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "&Help"), 1);
    const auto window = std::find(titles.begin(), titles.end(), "&Window");
    ASSERT_NE(window, titles.end());
    EXPECT_EQ(titles.front(), "&File");
    QMenu* help = Menu("&Help");
    ASSERT_NE(help, nullptr);
    const QList<QAction*> actions = help->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text().toStdString(), "&Help");
    EXPECT_EQ(actions[0]->toolTip().toStdString(), "Corvex Pelta Help");
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(actions[1]->text().toStdString(), "&About");
    EXPECT_EQ(actions[1]->toolTip().toStdString(), "Display about box");
    EXPECT_TRUE(actions[1]->shortcut().isEmpty());
    // Opening the menu enables both, whatever they were.
    for (QAction* action : actions)
        action->setEnabled(false);
    emit help->aboutToShow();
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isEnabled());
}

TEST_F(HelpWindow, AboutOpensTheModalAboutBoxOverTheWindowAndDeletesIt)
{
    QAction* about = nullptr;
    for (QAction* action : Menu("&Help")->actions())
        if (action->text() == QStringLiteral("&About"))
            about = action;
    ASSERT_NE(about, nullptr);
    QPointer<NGAboutBox> seen;
    std::string name, caption;
    bool modal = false, minMax = true;
    QWidget* parent = nullptr;
    QTimer::singleShot(0,
                       [&]
                       {
                           seen = qobject_cast<NGAboutBox*>(QApplication::activeModalWidget());
                           if (!seen)
                               return;
                           name = seen->objectName().toStdString();
                           caption = seen->windowTitle().toStdString();
                           modal = seen->isModal();
                           parent = seen->parentWidget();
                           minMax = seen->windowFlags() &
                                    (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
                           seen->m_pOkBtn->click();
                       });
    about->trigger();
    EXPECT_EQ(name, "pAboutBox");
    EXPECT_EQ(caption, "About Corvex Pelta");
    EXPECT_TRUE(modal);
    EXPECT_EQ(parent, m_window);
    EXPECT_FALSE(minMax);
    // Gone once closed.
    EXPECT_TRUE(seen.isNull());
    EXPECT_TRUE(m_window->findChildren<NGAboutBox*>().isEmpty());
}

TEST_F(HelpWindow, AnIncompleteHelpSetIsReportedWithThePathTriedAndShowsNothing)
{
    const std::string doc = Doc();
    EXPECT_EQ(std::string(~m_window->GetHelpFolder()), doc);
    struct Case
    {
        std::function<void()> make;
        std::string message;
    } cases[] = {
        {[] {}, "Documentation folder missing!\nTrying: " + doc},
        {[&] { MakeDoc("commands.html"); },
         "Documentation file missing!\nTrying: " + doc + "commands.html"},
        // The files are checked in their order: the first one missing is named.
        {[&] { QFile::remove(QString::fromStdString(doc + "index.html")); },
         "Documentation file missing!\nTrying: " + doc + "index.html"},
        {[&]
         {
             MakeDoc("assistant");
             QFile::remove(QString::fromStdString(doc + "assistant"));
         },
         "Documentation file missing!\nTrying: " + doc + "assistant"},
    };
    for (Case& c : cases)
    {
        c.make();
        EXPECT_EQ(std::string(~m_window->CheckHelpFiles()), c.message);
        m_messages->Window()->clear();
        m_window->ShowHelp(XJString("dialogs.html"));
        EXPECT_NE(Messages().find(c.message), std::string::npos) << Messages();
    }
    EXPECT_TRUE(m_requests->pages.empty());
    MakeDoc();
    EXPECT_EQ(std::string(~m_window->CheckHelpFiles()), "");
    m_window->ShowHelp(XJString("dialogs.html#2"));
    ASSERT_EQ(m_requests->pages.size(), 1u);
    EXPECT_EQ(m_requests->pages[0], "dialogs.html#2");
    EXPECT_EQ(m_requests->folders[0], doc);
    EXPECT_EQ(m_requests->arguments[0], "-profile|" + doc + "CorvexPelta.adp");
}

TEST_F(HelpWindow, F1InADialogAsksForTheDialogsPage)
{
    MakeDoc();
    ASSERT_TRUE(Exposed(m_window));
    NGPrintDialog print(m_window, "printdialog", nullptr, true);
    NGPreferencesDialog preferences(m_window);
    NGXJFxExportDialog xjfx(m_window, "xjfxexportdlg", nullptr);
    const std::pair<QDialog*, const char*> dialogs[] = {
        {&print, "dialog_NGPrintDialog.html"},
        {&preferences, "dialog_NGPreferencesDialog.html"},
        {&xjfx, "dialog_NGXJFxExportDialog.html"}};
    for (const auto& d : dialogs)
    {
        m_requests->pages.clear();
        ASSERT_TRUE(Exposed(d.first)) << d.second;
        EXPECT_TRUE(PressF1(d.first)) << d.second;
        // The dialog's page only: the main window's F1 stays out of it.
        ASSERT_EQ(m_requests->pages.size(), 1u) << d.second;
        EXPECT_EQ(m_requests->pages[0], d.second);
        // The dialog stays open.
        EXPECT_TRUE(d.first->isVisible()) << d.second;
        d.first->hide();
    }
}

TEST_F(HelpWindow, F1InTheWindowShowsThePageOfThePaneUnderThePointer)
{
    MakeDoc();
    m_window->resize(1000, 800);
    ASSERT_TRUE(Exposed(m_window));
    // A model in the view: the view draws it in an X window of its own.
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u);
    NGView* view = dynamic_cast<NGView*>(NGGetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(app_test_env::WaitUntil([&] { return view->IsWidgetVisible(); }));
    QWidget* viewWidget = m_window->GetViewports()->GetViewWidget(0);
    ASSERT_TRUE(viewWidget && viewWidget->isVisible());
    QWidget* workspace = m_window->GetProjectWorkspace();
    QWidget* selection = m_window->GetSelectionPane();
    QWidget* commands = m_window->GetCommandWindow();
    ASSERT_TRUE(workspace && selection && commands);
    const struct
    {
        QWidget* over;
        const char* page;
    } cases[] = {
        {workspace, "workspace_window.html"},
        // The panes in the central widget come before the central widget.
        {selection, "selection_window.html"},
        {commands, "commands_window.html"},
        {viewWidget, "viewports_window.html"},
        // Over none of the panes.
        {m_window->menuBar(), "index.html"},
        {workspace, "workspace_window.html"},
    };
    for (const auto& c : cases)
    {
        m_requests->pages.clear();
        QCursor::setPos(c.over->mapToGlobal(c.over->rect().center()));
        ASSERT_TRUE(app_test_env::WaitUntil(
            [&] { return QCursor::pos() == c.over->mapToGlobal(c.over->rect().center()); }))
            << c.page;
        // Wherever the keyboard focus is.
        commands->setFocus();
        EXPECT_TRUE(PressF1(m_window)) << c.page;
        ASSERT_EQ(m_requests->pages.size(), 1u) << c.page;
        EXPECT_EQ(m_requests->pages[0], c.page);
    }
}

class ReaderMenus : public HelpWindow
{
  protected:
    void RegisterReaders() override
    {
        m_first = std::make_shared<MenuScript>();
        m_first->suffix = ".menuone";
        m_first->title = "&First";
        m_first->items = {{10, "Alpha"}, {-1, "Separator"}, {11, "Beta"},
                          {12, "Gamma"}, {13, "Reload"},    {14, "Quiet"}};
        m_first->states = {{11, NGFEMReader::kItemChecked}, {12, NGFEMReader::kItemDisabled}};
        m_first->answers[10].redraw = true;
        m_first->answers[11] = {false, "Beta could not be done", false, false};
        m_first->answers[12] = {false, "", false, false};
        m_first->answers[13].reload = true;
        m_second = std::make_shared<MenuScript>();
        m_second->suffix = ".menutwo";
        m_second->title = "&Second";
        m_second->items = {{20, "Delta"}};
        XJDataInterfaceDirectory* directory = NGGetDataManager()->GetInterfaceDirectory();
        ASSERT_TRUE(directory->AddInterface(
            new XJDataFEMInterface(new MenuReader(m_first), 1901, nullptr)));
        ASSERT_TRUE(directory->AddInterface(
            new XJDataFEMInterface(new MenuReader(m_second), 1902, nullptr)));
    }
    NGViewCase* Open(const std::string& name, int interfaceID)
    {
        const std::string path = m_home.Path(name);
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::WriteOnly) || file.write("menu test\n") < 0)
            return nullptr;
        file.close();
        if (Run("project new") != 256)
            return nullptr;
        if (NGGetCommandHandler()->GetDatabaseModule().Add(XJString(path.c_str()), XJString(""),
                                                           interfaceID, -1) != 256)
            return nullptr;
        if (Run("case activeselect") >= 512 ||
            Run("case database " + name.substr(0, name.find('.'))) != 256)
            return nullptr;
        return NGGetActiveViewCase();
    }
    QAction* Entry(const std::string& menu, const std::string& text)
    {
        QMenu* popup = Menu(menu);
        for (QAction* action : popup ? popup->actions() : QList<QAction*>())
            if (action->text().toStdString() == text)
                return action;
        return nullptr;
    }
    static std::string States(QMenu* menu)
    {
        std::string text;
        for (QAction* action : menu->actions())
            text += action->isSeparator() ? std::string("-")
                                          : std::string(action->isEnabled() ? "E" : "d") +
                                                (action->isChecked() ? "C" : "u");
        return text;
    }

    std::shared_ptr<MenuScript> m_first;
    std::shared_ptr<MenuScript> m_second;
};

TEST_F(ReaderMenus, EveryReaderMenuStandsBeforeHelpTheLaterOneLeftmost)
{
    const std::vector<std::string> titles = MenuBarTitles();
    auto at = [&](const char* title)
    { return int(std::find(titles.begin(), titles.end(), title) - titles.begin()); };
    ASSERT_LT(at("&Second"), int(titles.size()));
    EXPECT_EQ(at("&Help"), int(titles.size()) - 1);
    // Registered later, standing further left; the program's own menus
    // all come before them.
    EXPECT_EQ(at("&Second") + 1, at("&First"));
    EXPECT_LT(at("&First"), at("&Help"));
    EXPECT_LT(at("&Window"), at("&Second"));
    // The item ids run on from the first menu into the second; the
    // separator has none.
    std::vector<int> ids;
    for (const char* title : {"&First", "&Second"})
        for (QAction* action : Menu(title)->actions())
            ids.push_back(action->isSeparator() ? -1 : action->data().toInt());
    ASSERT_EQ(ids.size(), 7u);
    const int base = ids[0];
    EXPECT_GE(base, 1000000);
    EXPECT_EQ(ids, (std::vector<int>{base, -1, base + 1, base + 2, base + 3, base + 4, base + 5}));
    std::string texts;
    for (QAction* action : Menu("&First")->actions())
        texts += (action->isSeparator() ? std::string("-") : action->text().toStdString()) + "|";
    EXPECT_EQ(texts, "Alpha|-|Beta|Gamma|Reload|Quiet|");
}

TEST_F(ReaderMenus, EntriesFollowTheReaderOfTheActiveCase)
{
    QMenu* first = Menu("&First");
    QMenu* second = Menu("&Second");
    ASSERT_TRUE(first && second);
    // No active case: nothing can be chosen, and no reader is asked.
    emit first->aboutToShow();
    EXPECT_EQ(States(first), "du-dudududu");
    EXPECT_EQ(States(second), "du");
    EXPECT_TRUE(m_first->asked.empty());

    NGViewCase* viewCase = Open("model.menuone", 1901);
    ASSERT_NE(viewCase, nullptr);
    XJDatabase* database = viewCase->GetDatabase();
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(m_window->GetReaderOfActiveCase(1901), NGGetFEMReader(database));
    EXPECT_EQ(m_window->GetReaderOfActiveCase(1902), nullptr);
    emit second->aboutToShow();
    EXPECT_EQ(States(first), "Eu-ECduEuEu");
    EXPECT_EQ(States(second), "du");
    EXPECT_EQ(m_first->asked, (std::vector<int>{10, 11, 12, 13, 14}));
    for (XJDatabase* asked : m_first->contexts)
        EXPECT_EQ(asked, database);
    EXPECT_TRUE(m_second->asked.empty());
}

TEST_F(ReaderMenus, ChosenItemsRunTheReaderAndFailuresAreReported)
{
    NGViewCase* viewCase = Open("model.menuone", 1901);
    ASSERT_NE(viewCase, nullptr);
    const int initsAfterOpen = m_first->inits;

    Entry("&First", "Alpha")->trigger();
    EXPECT_EQ(m_first->activated, (std::vector<int>{10}));
    EXPECT_EQ(Messages().find("Error"), std::string::npos) << Messages();

    Entry("&First", "Beta")->trigger();
    EXPECT_NE(Messages().find("Beta could not be done"), std::string::npos) << Messages();
    EXPECT_EQ(Messages().find("Error executing reader method."), std::string::npos);

    m_messages->Window()->clear();
    Entry("&First", "Gamma")->trigger();
    EXPECT_NE(Messages().find("Error executing reader method."), std::string::npos) << Messages();

    // A reload runs "database reload": the reader opens the file again.
    Entry("&First", "Reload")->trigger();
    EXPECT_EQ(m_first->inits, initsAfterOpen + 1);
    EXPECT_EQ(m_first->activated, (std::vector<int>{10, 11, 12, 13}));

    // The other reader's entry does nothing while this reader's file is
    // the active case's.
    m_messages->Window()->clear();
    Entry("&Second", "Delta")->trigger();
    EXPECT_TRUE(m_second->activated.empty());
    EXPECT_EQ(Messages().find("Error"), std::string::npos) << Messages();
    // Ids that are no entry's do nothing either.
    m_window->slotReaderMenuActivated(-1);
    m_window->slotReaderMenuActivated(999999);
    EXPECT_EQ(m_first->activated.size(), 4u);
}
TEST_F(ReaderMenus, ARedrawAskedForDrawsTheViewsOfTheDatabaseAgain)
{
    ASSERT_TRUE(Exposed(m_window));
    ASSERT_NE(Open("model.menuone", 1901), nullptr);
    // Settled: no draw for half a second.
    auto settle = [&]
    {
        QElapsedTimer timer;
        timer.start();
        int last = -1;
        QElapsedTimer quiet;
        quiet.start();
        while (timer.elapsed() < 15000)
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (m_first->draws != last)
            {
                last = m_first->draws;
                quiet.restart();
            }
            else if (quiet.elapsed() > 500)
                return true;
        }
        return false;
    };
    QElapsedTimer shown;
    shown.start();
    while (m_first->draws == 0 && shown.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_GT(m_first->draws, 0) << "the view never drew the case";
    ASSERT_TRUE(settle());
    int before = m_first->draws;
    Entry("&First", "Quiet")->trigger();
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_first->draws, before);
    Entry("&First", "Alpha")->trigger();
    ASSERT_TRUE(settle());
    EXPECT_GT(m_first->draws, before);
}
// A reader's pre-draw hook answering false does not keep its frames from
// being drawn, not even in a draw that the frame set may break off (the
// program's own draws may not): the answer is not used.
TEST_F(ReaderMenus, APreDrawHookAnsweringFalseStillGetsItsFramesDrawn)
{
    ASSERT_TRUE(Exposed(m_window));
    m_first->preDrawAnswer = false;
    ASSERT_NE(Open("model.menuone", 1901), nullptr);
    QElapsedTimer shown;
    shown.start();
    while (m_first->draws == 0 && shown.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_GT(m_first->draws, 0) << "the view never drew the case";
    XJView* view = NGGetActiveView();
    ASSERT_NE(view, nullptr);
    const int preDraws = m_first->preDraws, draws = m_first->draws;
    EXPECT_TRUE(view->Draw(true, true));
    EXPECT_GT(m_first->preDraws, preDraws);
    EXPECT_GT(m_first->draws, draws) << "a frame whose pre-draw hook said false was not drawn";
}
} // namespace test_help_main_window
