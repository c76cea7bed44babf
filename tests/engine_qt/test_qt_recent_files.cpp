// Recent-file lists in the settings and the File menu; the open dialog with
// its choice of reading interface.
#include "qt_test_app.h"

#include "XJQRecentFiles.h"

#include "corvex_test_env.h"
#include "qt_file_dialog_answer.h"

#include "XJODataInterface.h"
#include "XJOStringArray.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

namespace test_qt_recent_files
{

// A stand-alone data interface that reads no file. The dialog tests need only its kind id,
// description and filter; the other overrides return fixed answers or a new object with the same
// three values.
class Interface : public XJDataInterface
{
  public:
    Interface(int kind, const char* description, const char* filter)
        : XJDataInterface(kind, nullptr), m_description(description), m_filter(filter)
    {
    }
    XJDataInterfaceInfo GetInterfaceInfo() const override
    {
        return XJDataInterfaceInfo("Test", m_description.c_str(), m_filter.c_str());
    }
    bool IsKnownDatabaseType(const XJStringArray&) override { return false; }
    XJDataInterface* CreateInstance(XJCorvexAPIInstance*) override
    {
        return new Interface(GetKindID(), m_description.c_str(), m_filter.c_str());
    }
    bool Open(const XJStringArray&, XJProgress*) override { return SetOpened(); }
    bool GetMetaData(XJDatabaseMetaData*, XJProgress*) override { return true; }

  private:
    std::string m_description;
    std::string m_filter;
};

// Clears the test's settings group on entry and on exit, so neither an aborted earlier run nor
// this one affects another test. A default QSettings finds its store through the application's
// names, so create this after the application is set up.
class SettingsScope
{
  public:
    SettingsScope() { QSettings().remove(QStringLiteral("XJQRecentTest")); }
    ~SettingsScope() { QSettings().remove(QStringLiteral("XJQRecentTest")); }
};

std::vector<std::string> Names(const XJRecentFileList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.GetNumFiles(); ++i)
        out.push_back(~list.GetFile(i));
    return out;
}

// Returns the raw action texts, with the "&" mnemonic marks still in them.
std::vector<std::string> Texts(const QMenu& menu)
{
    std::vector<std::string> out;
    for (QAction* a : menu.actions())
        out.push_back(a->text().toStdString());
    return out;
}

using Strings = std::vector<std::string>;

TEST(QtRecentFiles, LoadKeepsTheNewestOfRepeatedNames)
{
    QT_TEST_REQUIRE_APP();
    SettingsScope scope;
    {
        QSettings settings;
        settings.setValue("XJQRecentTest/MRUFile1", "a");
        settings.setValue("XJQRecentTest/MRUFile2", "b");
        settings.setValue("XJQRecentTest/MRUFile3", "a");
    }
    XJQRecentFileList list(4, 40);
    list.SetMaxCount(10);
    // MRUFile1 is the newest entry. The third key repeats "a", so it is dropped and "a" keeps its
    // first place.
    list.Load("XJQRecentTest");
    EXPECT_EQ(Names(list), Strings({"a", "b"}));

    // Removed entries stay in higher keys and come back on the next load.
    SettingsScope fresh;
    XJQRecentFileList five(10, 40);
    // Each added name goes to the front, so adding "e" first and "a" last gives the order a, b, c,
    // d, e.
    for (const char* f : {"e", "d", "c", "b", "a"})
        five.AddFile(f);
    // Index 4 is the oldest entry, "e", which leaves four names to save.
    five.RemoveAt(4);
    five.Save("XJQRecentTest");
    five.Save("XJQRecentTest");
    // Keys count from 1 and list positions from 0, so "d" at position 3 is stored under MRUFile4.
    // Saving twice must not shift it.
    EXPECT_EQ(QSettings().value("XJQRecentTest/MRUFile4").toString(), QStringLiteral("d"));
    XJQRecentFileList reread(10, 40);
    // "e" was removed before the first save, so the test sets the fifth key itself to play the
    // left-over entry. Load() then picks it up because it reads on past the four saved names.
    QSettings().setValue("XJQRecentTest/MRUFile5", "e");
    reread.Load("XJQRecentTest");
    EXPECT_EQ(Names(reread), Strings({"a", "b", "c", "d", "e"}));
}

TEST(QtRecentFiles, MenuItemsAreNumberedInPlace)
{
    QT_TEST_REQUIRE_APP();
    QMenu menu;
    menu.addAction(QStringLiteral("Open"));
    menu.addAction(QStringLiteral("Exit"));
    XJQRecentFileList list(12, 40);
    // Any slot taking the item id will do.
    QSpinBox receiver;
    // A spin box stops at 99 by default and would clamp a larger item id. The start value -1 shows
    // whether an id has arrived.
    receiver.setRange(-1, 1 << 30);
    receiver.setValue(-1);
    list.AddFile("x");
    // With no placeholder and no earlier items, the list is appended at the end of the menu.
    list.UpdateMenu(&menu, &receiver, SLOT(setValue(int)));
    EXPECT_EQ(Texts(menu), Strings({"Open", "Exit", "&1 x"}));
    // Move "Exit" behind the list: later updates keep the list's place.
    menu.removeAction(menu.actions()[1]);
    menu.addAction(QStringLiteral("Exit"));
    // Added from f12 down to f1, so f1 is the newest. Together with "x" that makes 13 names for a
    // list of 12, and the oldest, "x", drops out.
    for (int i = 12; i >= 1; --i)
        list.AddFile(XJString::Format("f%d", i));
    list.UpdateMenu(&menu, &receiver, SLOT(setValue(int)));
    // Items 1 to 9 have their digit as mnemonic, the tenth uses its 0, and later ones show the
    // bare name. "Exit" stays last because the new items take the place of the old one.
    const Strings expected = {"Open",  "&1 f1", "&2 f2", "&3 f3",   "&4 f4", "&5 f5", "&6 f6",
                              "&7 f7", "&8 f8", "&9 f9", "1&0 f10", "f11",   "f12",   "Exit"};
    EXPECT_EQ(Texts(menu), expected);

    // Action 0 is "Open", so action 3 is the third file. Triggering it sends the item id to the
    // spin box, and FindMenuItem() turns that id into list position 2.
    menu.actions()[3]->trigger();
    ASSERT_EQ(list.FindMenuItem(receiver.value()), 2);
    EXPECT_STREQ(~list.GetFile(list.FindMenuItem(receiver.value())), "f3");
    // An id that belongs to no item gives -1, so callers must check the result before using it as
    // a position.
    EXPECT_EQ(list.FindMenuItem(-7), -1);

    // Emptied: the old items go and nothing is inserted.
    while (list.GetNumFiles() > 0)
        list.RemoveAt(0);
    list.UpdateMenu(&menu, &receiver, SLOT(setValue(int)));
    EXPECT_EQ(Texts(menu), Strings({"Open", "Exit"}));
}

TEST(QtRecentFiles, PlaceholderHoldsTheEmptyListsPlace)
{
    QT_TEST_REQUIRE_APP();
    QMenu menu;
    menu.addAction(QStringLiteral("Open"));
    QAction* placeholder = menu.addAction(QStringLiteral("Recent File"));
    // The list recognises its placeholder by the action's data, so this number must equal the one
    // passed to SetPlaceholderId() below.
    placeholder->setData(999999);
    menu.addAction(QStringLiteral("Exit"));
    XJQRecentFileList list(4, 40);
    list.SetPlaceholderId(999999);
    list.AddFile("one");
    // Receiver and slot may be null; the items are still built. The file's entry replaces the
    // placeholder instead of standing beside it.
    list.UpdateMenu(&menu, nullptr, nullptr);
    EXPECT_EQ(Texts(menu), Strings({"Open", "&1 one", "Exit"}));
    list.RemoveAt(0);
    list.UpdateMenu(&menu, nullptr, nullptr);
    // Once the list is empty the placeholder text returns to the same place between its
    // neighbours, but disabled, since there is no file to open.
    ASSERT_EQ(Texts(menu), Strings({"Open", "Recent File", "Exit"}));
    EXPECT_FALSE(menu.actions()[1]->isEnabled());
}

TEST(QtRecentFiles, FilterAndInterfaceChoice)
{
    QT_TEST_REQUIRE_APP();
    XJDataInterfaceDirectory empty(nullptr);
    // The "All Files" entry does not depend on registered interfaces, so the filter is never
    // blank.
    EXPECT_STREQ(~XJQInterfaceFileDialog::BuildFileFilter(&empty), "All Files (*.*)");
    XJQInterfaceFileDialog bare(nullptr, nullptr, true, &empty);
    ASSERT_EQ(bare.GetInterfaceCombo()->count(), 1);
    EXPECT_EQ(bare.GetInterfaceCombo()->itemText(0), QStringLiteral("Auto"));

    XJDataInterfaceDirectory directory(nullptr);
    ASSERT_TRUE(directory.AddInterface(new Interface(1007, "XJF File", "*.xjf")));
    ASSERT_TRUE(directory.AddInterface(new Interface(1003, "STL File", "*.stl;*.sla")));
    // The filter lists interfaces in the order they were added. The semicolons inside a pattern
    // become spaces, as Qt expects, because ";;" separates whole entries.
    EXPECT_STREQ(~XJQInterfaceFileDialog::BuildFileFilter(&directory),
                 "All Files (*.*);;XJF File (*.xjf);;STL File (*.stl *.sla)");
    XJQInterfaceFileDialog dialog(nullptr, nullptr, true, &directory);
    QComboBox* combo = dialog.GetInterfaceCombo();
    ASSERT_EQ(combo->count(), 3);
    // Unlike the filter, the combo puts STL first although it was added second: its kind id 1003
    // is below 1007.
    EXPECT_EQ(combo->itemText(1), QStringLiteral("STL File"));
    // The first entry, "Auto", stands for id 0; the others give their interface's kind id, not
    // their combo index.
    EXPECT_EQ(dialog.GetSelectedInterfaceId(), 0);
    combo->setCurrentIndex(1);
    EXPECT_EQ(dialog.GetSelectedInterfaceId(), 1003);

    // Kind ids registered in ascending order keep their order.
    XJDataInterfaceDirectory ascending(nullptr);
    ASSERT_TRUE(ascending.AddInterface(new Interface(1003, "XJF File", "*.xjf")));
    ASSERT_TRUE(ascending.AddInterface(new Interface(1007, "STL File", "*.stl")));
    // Here the ids are swapped between the descriptions. STL before XJF above could also have come
    // from sorting by name; XJF coming first now shows that the id decides.
    XJQInterfaceFileDialog ordered(nullptr, nullptr, true, &ascending);
    ASSERT_EQ(ordered.GetInterfaceCombo()->count(), 3);
    EXPECT_EQ(ordered.GetInterfaceCombo()->itemText(1), QStringLiteral("XJF File"));
    EXPECT_EQ(ordered.GetInterfaceCombo()->itemText(2), QStringLiteral("STL File"));
}

TEST(QtRecentFiles, OpenDialogCancelledOrBlankChangesNothing)
{
    QT_TEST_REQUIRE_APP();
    // Both variables start with recognisable values, so an unwanted write by a cancelled or
    // refused dialog shows up.
    XJString name("kept");
    int id = 77;
    // Must be queued before the call below, which does not return until its modal dialog ends. The
    // lambda runs in the dialog's event loop and cancels it.
    QTimer::singleShot(0,
                       []
                       {
                           if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                               d->reject();
                       });
    EXPECT_FALSE(XJQInterfaceFileDialog::GetOpenFileName(&name, &id, "All Files (*.*)", "/tmp",
                                                         "Open Analysis File", nullptr));
    EXPECT_STREQ(~name, "kept");
    EXPECT_EQ(id, 77);

    XJDataInterfaceDirectory empty(nullptr);
    XJQInterfaceFileDialog dialog(nullptr, nullptr, true, &empty);
    // A name made only of spaces counts as no selection: the result is false and the output stays
    // as it was.
    dialog.selectFile(QStringLiteral("   "));
    EXPECT_FALSE(dialog.TakeSelection(&name, &id));
    EXPECT_STREQ(~name, "kept");

    corvex_test::TempFolder folder("recentdlg");
    const std::string path = folder.Path("xjq_recent_test_file.txt");
    // An empty file is enough, since the dialog needs only a path that exists.
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // Capturing the path by reference is sound because the call below blocks until the dialog
    // closes, while path is still in scope.
    QTimer::singleShot(0,
                       [&path]
                       {
                           if (auto* d =
                                   qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                           {
                               corvex_test::SelectFileInDialog(d, QString::fromStdString(path));
                               // QFileDialog declares accept() protected, but it is public in
                               // QDialog. The cast gets past the access check, and since the
                               // method is virtual the file dialog's own version still runs.
                               static_cast<QDialog*>(d)->accept();
                           }
                       });
    EXPECT_TRUE(XJQInterfaceFileDialog::GetOpenFileName(&name, &id, "All Files (*.*)",
                                                        folder.Dir().c_str(),
                                                        "Open Analysis File", nullptr));
    EXPECT_EQ(std::string(~name), path);
    // The id changes from 77 to 0 because the combo was left on "Auto"; an accepted dialog writes
    // both outputs.
    EXPECT_EQ(id, 0);
    std::remove(path.c_str());

    // Backslashes come back as forward slashes.
    const std::string odd = folder.Path("xjq_recent\\odd.txt");
    // On a POSIX file system a backslash is an ordinary character, so this creates one file with
    // the backslash in its name, not a file in a subfolder.
    f = std::fopen(odd.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    dialog.selectFile(QString::fromStdString(odd));
    // The same dialog refused the blank name earlier, which must not keep it from accepting a real
    // one now.
    EXPECT_TRUE(dialog.TakeSelection(&name, &id));
    EXPECT_EQ(std::string(~name), folder.Path("xjq_recent/odd.txt"));
    std::remove(odd.c_str());
}

} // namespace test_qt_recent_files
