// The main window's state in the settings store, on the X display: the
// defaults of a first start, the "Format1" layout text written at the end
// and read back at the next start, and the cases where stored values are
// not applied (a foreign layout, a position off the desktop, quitting in
// full screen).
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGCentralWidget.h"
#include "NGGlobals.h"
#include "NGLayoutSettings.h"
#include "NGMainWindow.h"
#include "NGSettings.h"
#include "NGUILink.h"

#include <QApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QElapsedTimer>
#include <QWindow>
#include <QToolBar>
#include <QVariant>

#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace test_layout_settings
{

// Events run until the window is on the screen (at most ten seconds: a busy
// machine can keep the display server waiting).
bool Exposed(QWidget* window)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The native window handle is null until the window has been created, so it is tested
        // first. Being exposed is more than being shown: the display server has to have answered.
        if (window->windowHandle() && window->windowHandle()->isExposed())
            return true;
    }
    return false;
}

// Several short passes, because handling one event can post others, such as a layout request after
// a resize. The number is fixed, so the wait has an end even if events keep coming.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Gives each test its own settings store and any number of main windows. The tests pass the store
// to NGLayoutSettings explicitly, while the program's own store is copied in SetUp and put back in
// TearDown.
class LayoutSettings : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "these tests need QT_QPA_PLATFORM=xcb";
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        if (NGUILink* link = NGGetUILink())
            link->SetInteractive(false);
        // A store of this test alone, empty.
        const std::string root = std::string("/CorvexTest/") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                 "/1/";
        // The test's name is part of the root, so the keys of one test are not seen by another.
        store = std::make_unique<NGSettings>(XJString(root.c_str()));
        // Settings outlive the process, so values from a run that broke off may still be there.
        store->clear();
        // A main window saves into the program's own store when it closes:
        // what they leave is taken back, so no later test starts with it.
        if (NGSettings* program = NGGetSettings())
            for (const QString& key : program->allKeys())
                m_programStore.emplace_back(key, program->value(key));
    }
    // The order matters: the windows go first, since closing them can write to the program's
    // store; that store is then put back, and the managers are released last.
    void TearDown() override
    {
        // Taken by reference, so that the list itself holds null after each delete.
        for (NGMainWindow*& window : windows)
        {
            delete window;
            window = nullptr;
        }
        if (store)
            store->clear();
        store.reset();
        if (NGSettings* program = NGGetSettings())
        {
            // Cleared before the old values are written, so that keys added during the test
            // disappear too.
            program->clear();
            for (const auto& entry : m_programStore)
                program->setValue(entry.first, entry.second);
        }
        m_managers.reset();
    }

    // The fixture owns the window and deletes it in TearDown; tests must not. Windows made earlier
    // in a test stay alive beside the new one.
    NGMainWindow* NewWindow()
    {
        auto* window = new NGMainWindow(nullptr, "MainWindow", Qt::Window);
        windows.push_back(window);
        return window;
    }
    // The layout functions want the dock area inside the central widget, not the central widget
    // itself. Null when the central widget is of another class.
    static QWidget* Central(NGMainWindow* window)
    {
        auto* central = qobject_cast<NGCentralWidget*>(window->centralWidget());
        return central ? central->GetDockArea() : nullptr;
    }
    // Finds the dock by its caption, the name the layout text uses too. Hidden and floating docks
    // are found as well; no match gives null.
    static QDockWidget* Dock(NGMainWindow* window, const QString& caption)
    {
        for (QDockWidget* dock : window->findChildren<QDockWidget*>())
            if (dock->windowTitle() == caption)
                return dock;
        return nullptr;
    }
    // The same search for tool bars, again with null when no caption matches.
    static QToolBar* Bar(NGMainWindow* window, const QString& caption)
    {
        for (QToolBar* bar : window->findChildren<QToolBar*>())
            if (bar->windowTitle() == caption)
                return bar;
        return nullptr;
    }
    // The preset -999 stands for a value that could not be read. The position checks in the first
    // test depend on it, so it must not be a value a test expects.
    int Int(const char* key)
    {
        int value = -999;
        store->ReadInt(XJString(key), value);
        return value;
    }
    // The preset text tells a missing key from one stored with an empty text, which
    // \"Common/LastOpenDir\" needs.
    std::string Text(const char* key)
    {
        XJString value("<missing>");
        store->ReadString(XJString(key), value);
        return ~value;
    }

    std::unique_ptr<NGSettings> store;
    std::vector<NGMainWindow*> windows;

  private:
    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    // The program's settings as they were before the test, key by key.
    std::vector<std::pair<QString, QVariant>> m_programStore;
};

TEST_F(LayoutSettings, AnEmptyStoreGetsEveryDefaultAndTheWindowOpensMaximized)
{
    NGMainWindow* window = NewWindow();
    // The result says whether anything was written: true for the empty store here, false for the
    // second call below.
    ASSERT_TRUE(NGLayoutSettings::InitDefaultSettings(window, *store));
    EXPECT_EQ(Int("Layout/MainWindowWidth"), 1024);
    EXPECT_EQ(Int("Layout/MainWindowHeight"), 768);
    // For the position it is enough that a value was stored; no number is fixed.
    EXPECT_NE(Int("Layout/MainWindowX"), -999);
    EXPECT_NE(Int("Layout/MainWindowY"), -999);
    EXPECT_EQ(Text("Layout/WidgetConfig"), std::string(NGLayoutSettings::DefaultLayoutText()));
    const struct
    {
        const char* key;
        int value;
    } ints[] = {{"Preferences/MaxFPS", 30},
                {"Preferences/PartHighlightMode", 2},
                {"Preferences/BoxLocatorPickRadius", 100},
                {"Preferences/LogoXOffset", 5},
                {"ExportXJF/PreviewImageWidth", 640},
                {"ExportXJFx/PreviewImageHeight", 480},
                {"ExportXJF/Format", 2},
                {"CaptureToReporter/Type", 1}};
    for (const auto& entry : ints)
        EXPECT_EQ(Int(entry.key), entry.value) << entry.key;
    // Preset to the opposite of what is expected, here and for the next flag, so a read that
    // leaves the variable alone is noticed.
    bool maximized = false;
    EXPECT_TRUE(store->ReadBool(XJString("Layout/MainWindowMaximized"), maximized));
    EXPECT_TRUE(maximized);
    bool visble = true;
    EXPECT_TRUE(store->ReadBool(XJString("ExportXJFx/VisblePartsOnly"), visble));
    EXPECT_FALSE(visble);
    EXPECT_EQ(Text("Preferences/ImageFileFormat"), "PNG");
    // Stored, but empty: a missing key would give \"<missing>\".
    EXPECT_EQ(Text("Common/LastOpenDir"), "");
    // A second start writes nothing more.
    EXPECT_FALSE(NGLayoutSettings::InitDefaultSettings(window, *store));

    // A new window, so that its state comes from the stored defaults and not from the calls made
    // on the first one.
    NGMainWindow* next = NewWindow();
    EXPECT_TRUE(NGLayoutSettings::RestoreSettings(next, *store, Central(next)));
    // The state is set before the window is shown; after the display server has answered, it is
    // checked again.
    EXPECT_TRUE(next->windowState() & Qt::WindowMaximized);
    next->show();
    ASSERT_TRUE(Exposed(next));
    EXPECT_TRUE(next->isMaximized());
    // The default layout put the workspace above the properties on the left.
    EXPECT_EQ(next->dockWidgetArea(Dock(next, "Object Properties")), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(Dock(next, "Object Properties")->isFloating());
}

TEST_F(LayoutSettings, PreviewSizesBelowOneTakeTheDefault)
{
    // The limit lies between 0 and 1: 0 and -5 are replaced by 640, while 1 is kept although it is
    // hardly a useful width.
    const struct
    {
        int stored;
        int expected;
    } rows[] = {{0, 640}, {-5, 640}, {800, 800}, {1, 1}};
    for (const auto& row : rows)
    {
        // Emptied for each row, so that the default written for the row before cannot be read as
        // this row's result.
        store->clear();
        store->WriteInt(XJString("ExportXJF/PreviewImageWidth"), row.stored);
        // No window is given; the preview sizes are settled without one.
        NGLayoutSettings::InitDefaultSettings(nullptr, *store);
        EXPECT_EQ(Int("ExportXJF/PreviewImageWidth"), row.expected) << row.stored;
    }
    // A text where a number belongs counts as missing.
    store->WriteString(XJString("ExportXJFx/PreviewImageHeight"), XJString("tall"));
    NGLayoutSettings::InitDefaultSettings(nullptr, *store);
    EXPECT_EQ(Int("ExportXJFx/PreviewImageHeight"), 480);
}

TEST_F(LayoutSettings, SavedDocksAndAFloatingToolBarComeBack)
{
    NGMainWindow* first = NewWindow();
    first->show();
    ASSERT_TRUE(Exposed(first));
    QDockWidget* properties = Dock(first, "Object Properties");
    QDockWidget* workspace = Dock(first, "Project Workspace");
    QToolBar* setBar = Bar(first, "Set Toolbar");
    ASSERT_NE(properties, nullptr);
    ASSERT_NE(workspace, nullptr);
    ASSERT_NE(setBar, nullptr);
    // The right side is not where the default layout puts this dock, so finding it there later
    // proves that the stored text was applied.
    first->addDockWidget(Qt::RightDockWidgetArea, properties);
    // A hidden dock must still be written, or the next start would show it again.
    workspace->hide();
    // Torn off by hand, the way a drag leaves it.
    ASSERT_TRUE(NGLayoutSettings::ApplyLayoutText(
        first, "Format1;Set Toolbar,;[Set Toolbar,210,160,10,10,1];;;;;;;;;;END", Central(first)));
    ASSERT_TRUE(setBar->isFloating());
    Settle();
    // The place is read from the bar after the events have run, not taken from the 210,160 in the
    // text, because the display may have placed it a little differently.
    const QPoint floatAt = setBar->pos();
    NGLayoutSettings::SaveSettings(first, *store, Central(first), false);
    const std::string text = Text("Layout/WidgetConfig");
    // The floating bars come first in the text: a list of captions, then one bracketed entry per
    // bar with caption, x, y, width, height and 1 for shown.
    EXPECT_EQ(text.rfind("Format1;Set Toolbar,;[Set Toolbar,", 0), 0u) << text;
    EXPECT_NE(text.find("Object Properties,;[Object Properties,0,0,"), std::string::npos) << text;
    // The hidden dock has its entry too.
    EXPECT_NE(text.find("[Project Workspace,0,0,"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), ";END");

    NGMainWindow* second = NewWindow();
    // The bar starts docked in a new window, so its floating state below can come from the store
    // alone.
    ASSERT_FALSE(Bar(second, "Set Toolbar")->isFloating());
    EXPECT_TRUE(NGLayoutSettings::RestoreDockLayout(second, *store, Central(second)));
    second->show();
    ASSERT_TRUE(Exposed(second));
    EXPECT_EQ(second->dockWidgetArea(Dock(second, "Object Properties")), Qt::RightDockWidgetArea);
    EXPECT_TRUE(Dock(second, "Project Workspace")->isHidden());
    QToolBar* restored = Bar(second, "Set Toolbar");
    EXPECT_TRUE(restored->isFloating());
    EXPECT_EQ(restored->pos(), floatAt);
    // The other tool bars stay docked at the top.
    EXPECT_EQ(second->toolBarArea(Bar(second, "Result Toolbar")), Qt::TopToolBarArea);
    EXPECT_FALSE(Bar(second, "Result Toolbar")->isFloating());

    // Written again, the text is the same: nothing drifts between starts.
    // A floating tool bar keeps its own size, so only its place counts.
    NGLayoutSettings::SaveSettings(second, *store, Central(second), false);
    // Group 1 keeps caption and position, and the two numbers after it are replaced: \"[Set
    // Toolbar,210,160,10,10,1]\" becomes \"[Set Toolbar,210,160,w,h,1]\". Positions may be
    // negative, hence the optional minus.
    const std::regex barSize("(\\[Set Toolbar,-?[0-9]+,-?[0-9]+),[0-9]+,[0-9]+,");
    EXPECT_EQ(std::regex_replace(Text("Layout/WidgetConfig"), barSize, "$1,w,h,"),
              std::regex_replace(text, barSize, "$1,w,h,"));
}

TEST_F(LayoutSettings, AForeignLayoutTextChangesNothing)
{
    NGMainWindow* window = NewWindow();
    // The whole layout as text, so that even a partly applied foreign text would show as a
    // difference.
    const QString before = NGLayoutSettings::BuildLayoutText(window, Central(window));
    // Another format number, an empty text, the end mark alone, and the right word in lower case:
    // the first field must match exactly, including its case.
    for (const char* text : {"Format2;;;;;;;;;;Object Properties,;;;END", "", "END",
                             "format1;;;;;;;;;;Object Properties,;;;END"})
    {
        store->WriteString(XJString("Layout/WidgetConfig"), XJString(text));
        EXPECT_FALSE(NGLayoutSettings::RestoreDockLayout(window, *store, Central(window))) << text;
        EXPECT_EQ(NGLayoutSettings::BuildLayoutText(window, Central(window)), before) << text;
    }
    // A missing key is answered like a foreign text, with false.
    store->remove(QStringLiteral("Layout/WidgetConfig"));
    EXPECT_FALSE(NGLayoutSettings::RestoreDockLayout(window, *store, Central(window)));
    // Captions that name nothing are skipped; the rest is applied.
    store->WriteString(XJString("Layout/WidgetConfig"),
                       XJString("Format1;;;;;;;No Such Dock,Object Properties,;[No Such "
                                "Dock,0,0,1,1,1][Object Properties,0,0,-1,-1,0];;;;END"));
    EXPECT_TRUE(NGLayoutSettings::RestoreDockLayout(window, *store, Central(window)));
    // The dock is named after the unknown one, both in the list and in the entries, so skipping
    // the first must not end the reading of either.
    EXPECT_EQ(window->dockWidgetArea(Dock(window, "Object Properties")), Qt::RightDockWidgetArea);
    // The last number of its entry is 0, which hides it.
    EXPECT_TRUE(Dock(window, "Object Properties")->isHidden());
}

TEST_F(LayoutSettings, APositionOffTheDesktopIsNotApplied)
{
    // The area of all screens together, not of the primary one alone.
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    EXPECT_TRUE(NGLayoutSettings::IsMostlyOnDesktop(QRect(10, 10, 100, 100), desktop));
    EXPECT_FALSE(
        NGLayoutSettings::IsMostlyOnDesktop(QRect(desktop.right() - 2, 0, 100, 100), desktop));
    // Size and height would fit; the x position alone puts it outside.
    EXPECT_FALSE(NGLayoutSettings::IsMostlyOnDesktop(QRect(5000, 40, 800, 600), desktop));

    NGMainWindow* window = NewWindow();
    window->move(30, 40);
    const QPoint before = window->pos();
    // Counted from the real right edge, so the position is off the desktop for any screen size.
    const int x = desktop.right() + 5000;
    store->WriteInt(XJString("Layout/MainWindowX"), x);
    store->WriteInt(XJString("Layout/MainWindowY"), 40);
    store->WriteInt(XJString("Layout/MainWindowWidth"), 640);
    store->WriteInt(XJString("Layout/MainWindowHeight"), 480);
    // Without the maximized flag nothing is restored.
    EXPECT_FALSE(NGLayoutSettings::RestoreGeometry(window, *store));
    store->WriteBool(XJString("Layout/MainWindowMaximized"), false);
    // Position and size are judged apart: the call succeeds and sets 640 by 480, while the window
    // stays where it was.
    EXPECT_TRUE(NGLayoutSettings::RestoreGeometry(window, *store));
    EXPECT_EQ(window->size(), QSize(640, 480));
    EXPECT_EQ(window->pos(), before);
    // With x back on the desktop the stored y of 40 is used as well, giving 50,40.
    store->WriteInt(XJString("Layout/MainWindowX"), 50);
    EXPECT_TRUE(NGLayoutSettings::RestoreGeometry(window, *store));
    EXPECT_EQ(window->pos(), QPoint(50, 40));
}

TEST_F(LayoutSettings, QuittingInFullScreenKeepsTheLastNormalGeometry)
{
    NGMainWindow* window = NewWindow();
    window->resize(700, 500);
    window->show();
    ASSERT_TRUE(Exposed(window));
    // The last argument says whether the window is in full screen. This normal save supplies the
    // values that must survive.
    NGLayoutSettings::SaveSettings(window, *store, Central(window), false);
    const int width = Int("Layout/MainWindowWidth");
    const std::string layout = Text("Layout/WidgetConfig");
    EXPECT_EQ(width, 700);

    window->SetFullScreen(true, false);
    // Dock and size are changed on purpose: a save that did not skip them would store a width of
    // 1100 instead of 700 and possibly another layout text.
    Dock(window, "Object Properties")->show();
    window->resize(1100, 900);
    app_test_env::App()->SetCurrentDirectory(QStringLiteral("/data/models"));
    // With the flag true, size and layout text keep their stored values, while the directories are
    // written.
    NGLayoutSettings::SaveSettings(window, *store, Central(window), window->IsFullScreen());
    EXPECT_EQ(Int("Layout/MainWindowWidth"), width);
    EXPECT_EQ(Text("Layout/WidgetConfig"), layout);
    // The directories are saved all the same.
    EXPECT_EQ(Text("Common/LastOpenDir"), "/data/models");
    // Left again before TearDown, so the window is not destroyed in full screen.
    window->SetFullScreen(false, false);
}


// The central area's entries give their line, offset and extent, not only
// whether they are shown; the text's order is the area's order.
TEST_F(LayoutSettings, CentralEntriesKeepTheirLineOffsetAndExtent)
{
    NGMainWindow* first = NewWindow();
    auto* frame = qobject_cast<NGCentralWidget*>(first->centralWidget());
    ASSERT_NE(frame, nullptr);
    QWidget* selection = first->findChild<QWidget*>("m_pSelectionPane");
    QDockWidget* commands = Dock(first, "Commands");
    ASSERT_NE(selection, nullptr);
    ASSERT_NE(commands, nullptr);
    // Built on lines of their own.
    EXPECT_TRUE(frame->IsOnNewLine(commands));
    EXPECT_TRUE(frame->IsOnNewLine(selection));

    // An entry holds caption, offset, 1 for a new line or 0 for the same one, width, height and 1
    // for shown. Selection therefore follows Commands on its line after a gap of 30, and the line
    // takes the larger height, 200 rather than 120.
    const QString central = QStringLiteral("[Commands,0,1,-1,120,1][Selection,30,0,-1,200,1]");
    ASSERT_TRUE(NGLayoutSettings::ApplyLayoutText(
        first, QStringLiteral("Format1;;;;;;;;;;;") + central + QStringLiteral(";END"),
        Central(first)));
    first->show();
    ASSERT_TRUE(Exposed(first));
    Settle();
    EXPECT_FALSE(frame->IsOnNewLine(selection));
    // The line is as high as its highest extent.
    EXPECT_EQ(selection->height(), 200);
    // On one line, the offset between them.
    EXPECT_LT(selection->y(), commands->y() + commands->height());
    // Together with the line before, this says that the vertical ranges overlap; either comparison
    // alone would also hold for panes one above the other.
    EXPECT_LT(commands->y(), selection->y() + selection->height());
    // At least, not exactly, 30: the area may add spacing of its own.
    EXPECT_GE(selection->x(), commands->x() + commands->width() + 30);
    const QStringList lines = NGLayoutSettings::BuildLayoutText(first, Central(first)).split(';');
    // Field 0 is the format, field 11 the central area and field 12 the end mark, so a full text
    // splits into at least 13 parts.
    ASSERT_GE(lines.size(), 13);
    EXPECT_EQ(lines[11].toStdString(), central.toStdString());

    // The text's order, the second pane hidden, comes back in a new window.
    const QString swapped = QStringLiteral("[Selection,0,1,-1,200,1][Commands,10,1,-1,110,0]");
    store->WriteString(XJString("Layout/WidgetConfig"),
                       XJString((QStringLiteral("Format1;;;;;;;;;;;") + swapped +
                                 QStringLiteral(";END"))
                                    .toUtf8()
                                    .constData()));
    NGMainWindow* second = NewWindow();
    ASSERT_TRUE(NGLayoutSettings::RestoreDockLayout(second, *store, Central(second)));
    auto* secondFrame = qobject_cast<NGCentralWidget*>(second->centralWidget());
    // Fatal, because the entries are read by index below.
    ASSERT_EQ(secondFrame->GetDockEntries().size(), 2u);
    EXPECT_EQ(secondFrame->GetDockEntries()[0].widget->windowTitle(), QStringLiteral("Selection"));
    // The offset is kept although the pane is hidden and takes no room.
    EXPECT_EQ(secondFrame->GetDockEntries()[1].offset, 10);
    EXPECT_TRUE(Dock(second, "Commands")->isHidden());
    second->show();
    ASSERT_TRUE(Exposed(second));
    Settle();
    EXPECT_EQ(second->findChild<QWidget*>("m_pSelectionPane")->height(), 200);
    // The hidden pane's 110 must come from the remembered entry, as it was never laid out on the
    // screen. Taking the field with value() gives an empty string for a short text instead of an
    // index error.
    EXPECT_EQ(
        NGLayoutSettings::BuildLayoutText(second, Central(second)).split(';').value(11).toStdString(),
        swapped.toStdString());
}

// A tool bar hidden from the start keeps its place on its line.
TEST_F(LayoutSettings, AHiddenToolBarKeepsItsPlaceInItsRow)
{
    QString text = QString::fromLatin1(NGLayoutSettings::DefaultLayoutText());
    // Only the last number changes, from shown to hidden. If the default text no longer held this
    // entry, nothing would be replaced, and the check that the bar is hidden would fail.
    text.replace(QStringLiteral("[Case Toolbar,0,0,-1,-1,1]"),
                 QStringLiteral("[Case Toolbar,0,0,-1,-1,0]"));
    NGMainWindow* window = NewWindow();
    ASSERT_TRUE(NGLayoutSettings::ApplyLayoutText(window, text, Central(window)));
    window->show();
    ASSERT_TRUE(Exposed(window));
    Settle();
    // Makes sure the bar really is hidden; with all bars shown the comparison below would prove
    // nothing about hidden ones.
    ASSERT_TRUE(Bar(window, "Case Toolbar")->isHidden());
    const QStringList lines = NGLayoutSettings::BuildLayoutText(window, Central(window)).split(';');
    // Field 4 is the highest one read below, so five fields are needed.
    ASSERT_GE(lines.size(), 5);
    const QStringList given = text.split(';');
    // Compared as whole fields with the text that was applied, so a hidden bar moved to the end of
    // its row or dropped from it would show.
    EXPECT_EQ(lines[3].toStdString(), given[3].toStdString());
    EXPECT_EQ(lines[4].toStdString(), given[4].toStdString());
}
} // namespace test_layout_settings
