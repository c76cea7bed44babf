// Help pages and what they are made of: the anchors and row colours of a
// dialog page, item titles as the rows show them, the page names of the
// dialogs, the help tables of the export, legend and tools dialogs, the
// help viewer started from its folder, and the about box.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "corvex_test_env.h"

#include "NGAboutBox.h"
#include "NGCustomLegendsDialog.h"
#include "NGDocInfo.h"
#include "NGHelpLauncher.h"
#include "NGMainWindowStartup.h"
#include "NGPreferencesDialog.h"
#include "NGPrintDialog.h"
#include "NGToolsEditorDialog.h"
#include "NGXJFExportDialog.h"
#include "NGXJFxExportDialog.h"

#include "XJGSystemDetailsDialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test_help_pages
{
// Follows the help from its data to the viewer, and then checks the about box. NGDocInfo trees
// come either from Table, with a chosen number of items per section, or from the dialogs'
// FillDocInfo, and Shape turns the latter into one string to compare. For the launcher, FakeViewer
// puts a shell script where the viewer is expected and reads back the logs the script writes, so
// it must be built before ShowPage is called. The tests that use widgets or the launcher first
// call APP_TEST_REQUIRE_APP.
NGDocInfo Table(const std::vector<int>& itemsPerSection)
{
    NGDocInfo root(QStringLiteral("Some Dialog:"), QStringLiteral("What it does"));
    for (size_t s = 0; s < itemsPerSection.size(); ++s)
    {
        NGDocInfo section(QStringLiteral("Section %1").arg(s), QString());
        for (int i = 0; i < itemsPerSection[s]; ++i)
            section.AddChild(QStringLiteral("Item %1").arg(i), QStringLiteral("About it"));
        root.AddChild(section);
    }
    return root;
}

TEST(HelpPages, AnchorsRunOnAcrossSectionsWhileRowColoursRestart)
{
    // Section 0 takes anchors 0 to 2 and section 1 goes on with 3 and 4. The colour depends on the
    // item number within its section, so anchor 3, which is item 0 of section 1, is white again
    // although anchor 2 just before it is white as well.
    const NGDocInfo root = Table({3, 2});
    struct Row
    {
        int section, item, anchor;
        const char* colour;
    } rows[] = {{0, 0, 0, "#FFFFFF"},
                {0, 1, 1, "#F0F0F0"},
                {0, 2, 2, "#FFFFFF"},
                {1, 0, 3, "#FFFFFF"},
                {1, 1, 4, "#F0F0F0"}};
    for (const Row& row : rows)
    {
        EXPECT_EQ(NGHelpItemAnchor(root, row.section, row.item), row.anchor)
            << row.section << "/" << row.item;
        EXPECT_STREQ(NGHelpItemRowColour(row.item), row.colour) << row.section << "/" << row.item;
    }
    // Items that are not there have no anchor.
    EXPECT_EQ(NGHelpItemAnchor(root, 1, 2), -1);
    // Sections 0 and 1 are the only ones here, and a negative item must give -1 too instead of
    // being added to the count.
    EXPECT_EQ(NGHelpItemAnchor(root, 2, 0), -1);
    EXPECT_EQ(NGHelpItemAnchor(root, 0, -1), -1);
    // An empty section between two others adds nothing to the count.
    EXPECT_EQ(NGHelpItemAnchor(Table({2, 0, 1}), 2, 0), 2);
}

TEST(HelpPages, ItemTitlesLoseAmpersandsAndColons)
{
    // Ampersands and colons go wherever they stand, as "a:b&c" shows, while other punctuation such
    // as the dots after "Setup" stays. A line break tag turns into a space, so that the words
    // around it do not run together.
    const std::pair<const char*, const char*> cases[] = {{"&Name:", "Name"},
                                                         {"Print &Setup...", "Print Setup..."},
                                                         {"Image size:", "Image size"},
                                                         {"a:b&c", "abc"},
                                                         {"First<br>second", "First second"},
                                                         // Only the lower-case tag is a line break.
                                                         {"First<BR>second", "First<BR>second"},
                                                         {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(NGHelpItemText(QString::fromLatin1(c.first)).toStdString(), c.second) << c.first;
}

TEST(HelpPages, PageNamesOfDialogsAndWhatARequestMayName)
{
    APP_TEST_REQUIRE_APP();
    NGPrintDialog print(nullptr, "printdialog", nullptr, true);
    NGPreferencesDialog preferences(nullptr);
    // The page is named after the class, not the object name: this dialog is called "printdialog"
    // and still gets dialog_NGPrintDialog.html. No dialog gives an empty name.
    EXPECT_EQ(NGDialogHelpPage(&print).toStdString(), "dialog_NGPrintDialog.html");
    EXPECT_EQ(NGDialogHelpPage(&preferences).toStdString(), "dialog_NGPreferencesDialog.html");
    EXPECT_TRUE(NGDialogHelpPage(nullptr).isEmpty());

    // A request may name a file directly in the help folder, with or without an anchor after "#".
    // An anchor alone names no file, and a slash, a backslash or ".." could lead out of the
    // folder, so these are refused.
    const std::pair<const char*, bool> pages[] = {{"index.html", true},
                                                  {"objectclass_8.html#visible", true},
                                                  {"dialogs.html#3", true},
                                                  {"", false},
                                                  {"#3", false},
                                                  {"../secret.html", false},
                                                  {"sub/page.html", false},
                                                  {"/etc/passwd", false},
                                                  {"..", false},
                                                  {"a\\b.html", false}};
    for (const auto& page : pages)
        EXPECT_EQ(NGIsHelpPageName(QString::fromLatin1(page.first)), page.second) << page.first;
}

// Flattens a help table into text: key and title joined by "|", then one line per section, such as
// "Format: [Binary] [ASCII]". One comparison then covers titles, order and counts together.
// Descriptions are left out and must be checked separately.
std::string Shape(const NGDocInfo& root)
{
    std::string text = std::string(~root.GetKey()) + "|" + ~root.GetTitle();
    for (int s = 0; s < root.GetNumChildren(); ++s)
    {
        const NGDocInfo* section = root.GetChild(s);
        text += "\n" + std::string(~section->GetTitle()) + ":";
        for (int i = 0; i < section->GetNumChildren(); ++i)
            text += " [" + std::string(~section->GetChild(i)->GetTitle()) + "]";
    }
    return text;
}

TEST(HelpPages, HelpTablesReadTheControlsTexts)
{
    APP_TEST_REQUIRE_APP();
    // The cases below hold pointers and references to these four dialogs, so the dialogs have to
    // be declared first and outlive them.
    NGXJFExportDialog xjf(nullptr, "xjfexportdlg", nullptr);
    NGXJFxExportDialog xjfx(nullptr, "xjfxexportdlg", nullptr);
    NGCustomLegendsDialog legends;
    NGToolsEditorDialog tools;
    // fill wraps each dialog's own FillDocInfo so that one loop can serve four classes. The shapes
    // of the export dialogs are written out in full. Those of the legends and tools dialogs take
    // most item titles from the live buttons and labels, so a new caption there changes both sides
    // of the comparison alike.
    struct Case
    {
        QObject* dialog;
        std::function<int(NGDocInfo*)> fill;
        std::string shape;
    } cases[] = {
        {&xjf, [&](NGDocInfo* i) { return xjf.FillDocInfo(i); },
         "xjfexportdlg|XJF Export Dialog:\nFilename: [Filename]\nSettings: [Start animation when "
         "the file is opened] [Compress data blocks] [Export as polygon model without element "
         "data] [Export using first order nodes only] [Export visible parts only]\nPreview "
         "image: [Save preview image] [Image size:]\nFormat: [Binary] [ASCII]\nButtons: [&OK] "
         "[Cancel]"},
        {&xjfx, [&](NGDocInfo* i) { return xjfx.FillDocInfo(i); },
         "xjfxexportdlg|XJFx Export Dialog:\nFilename: [Filename] [Info]\nSettings: [Start "
         "animation when the file is opened] [Export as polygon model without element data] "
         "[Export using first order nodes only] [Export visible parts only]\nSecurity and "
         "compression: [Compression level] [Create digital signature] [Protect archive with "
         "password] [Password] [Export relative result values (from 0 to 1)]\nPreview image: "
         "[Save preview image] [Image size:]\nFormat: [Binary] [ASCII]\nCase name and "
         "description: [Name]\nDescription: [Bold] [Italic] [Underline] [Text area]\nButtons: "
         "[&OK] [Cancel]"},
        {&legends, [&](NGDocInfo* i) { return legends.FillDocInfo(i); },
         "customlegendsdlg|Custom Legends Dialog:\nStored legends: [" +
             legends.m_pBtnSelect->text().toStdString() + "] [List of stored legends] [" +
             legends.m_pBtnDeleteLegend->text().toStdString() + "] [" +
             legends.m_pBtnClear->text().toStdString() + "]\nCustom legend: [" +
             legends.m_pBtnStoreLegend->text().toStdString() + "] [" +
             legends.m_pLabelName->text().toStdString() + "] [List of custom legend levels] [" +
             legends.m_pLabelFrom->text().toStdString() + "] [" +
             legends.m_pLabelTo->text().toStdString() + "] [" +
             legends.m_pBtnColor->text().toStdString() + "] [" +
             legends.m_pBtnFullRange->text().toStdString() + "] [" +
             legends.m_pBtnAddLevel->text().toStdString() + "] [" +
             legends.m_pBtnDeleteLevel->text().toStdString() + "] [" +
             legends.m_pBtnApply->text().toStdString() + "] [" +
             legends.m_pBtnClose->text().toStdString() + "]"},
        {&tools, [&](NGDocInfo* i) { return tools.FillDocInfo(i); },
         "toolseditordlg|Edit Custom Tools\nMenu contents: [" +
             tools.m_pAddBtn->text().toStdString() + "] [" +
             tools.m_pDeleteBtn->text().toStdString() + "] [" +
             tools.m_pRenameBtn->text().toStdString() + "] [" +
             tools.m_pMoveUpBtn->text().toStdString() + "] [" +
             tools.m_pMoveDownBtn->text().toStdString() + "]\nCommand(s): [" +
             tools.m_pMacroBtn->text().toStdString() + "] [" +
             tools.m_pGetCmdBtn->text().toStdString() + "]"}};
    for (Case& c : cases)
    {
        NGDocInfo root;
        ASSERT_EQ(c.fill(&root), 1);
        // The table has to point back to the dialog it describes.
        EXPECT_EQ(root.GetObject(), c.dialog);
        EXPECT_EQ(Shape(root), c.shape);
        // Every item says something.
        for (int s = 0; s < root.GetNumChildren(); ++s)
            for (int i = 0; i < root.GetChild(s)->GetNumChildren(); ++i)
                EXPECT_FALSE(root.GetChild(s)->GetChild(i)->GetDescription().IsBlank())
                    << c.shape << " " << s << "/" << i;
        // With no table to fill the call reports 0, where a filled one gives 1.
        EXPECT_EQ(c.fill(nullptr), 0);
    }
}

TEST(HelpPages, ExportDialogsOpenTheirPageWithF1)
{
    APP_TEST_REQUIRE_APP();
    NGXJFExportDialog xjf(nullptr, "xjfexportdlg", nullptr);
    NGXJFxExportDialog xjfx(nullptr, "xjfxexportdlg", nullptr);
    // The casts give both pointers the same type, which a braced list in a range-based for needs.
    for (QDialog* dialog : {static_cast<QDialog*>(&xjf), static_cast<QDialog*>(&xjfx)})
    {
        // The actions are counted, not just looked for: Qt treats a shortcut shared by two enabled
        // actions as ambiguous and triggers neither.
        int f1 = 0;
        for (QAction* action : dialog->actions())
            if (action->shortcut() == QKeySequence(Qt::Key_F1))
                ++f1;
        EXPECT_EQ(f1, 1) << dialog->metaObject()->className();
        // indexOfSlot gives -1 for an unknown signature. It finds only methods known to Qt's
        // meta-object system, so a plain member function would not pass.
        EXPECT_GE(dialog->metaObject()->indexOfSlot("slotHelp()"), 0);
    }
}

// A viewer that writes where it runs, what it was given and every line its
// standard input brings, one file per start.
class FakeViewer
{
  public:
    // Creates the doc folder inside the temporary one and writes the script there under the name
    // "assistant". The logs go to the parent folder, apart from the script.
    FakeViewer() : m_folder("help_viewer")
    {
        m_doc = m_folder.Dir() + "/doc/";
        QDir().mkpath(QString::fromStdString(m_doc));
        QFile script(QString::fromStdString(m_doc + "assistant"));
        if (script.open(QIODevice::WriteOnly))
        {
            // The stream lives only in this block, so its destructor flushes the text into the
            // file before close() below.
            QTextStream out(&script);
            // $$ is the process number of the shell, which gives each start a log of its own.
            // Folder and arguments are first written to a .tmp file that is then renamed, so a
            // reader never meets a log with half of them. Lines from standard input are added
            // after the rename, so a visible log may still grow. The loop ends when the input is
            // closed.
            out << "#!/bin/sh\n"
                << "log=\"" << QString::fromStdString(m_folder.Dir()) << "/run.$$\"\n"
                << "pwd > \"$log.tmp\"\n"
                << "for a in \"$@\"; do echo \"$a\" >> \"$log.tmp\"; done\n"
                << "mv \"$log.tmp\" \"$log\"\n"
                << "while read line; do echo \"$line\" >> \"$log\"; done\n";
        }
        script.close();
        // The script can only be started as a program if the owner may execute it.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The path ends with a slash, so file names can be added to it directly.
    QString Doc() const { return QString::fromStdString(m_doc); }
    // The logs of all starts, each joined with "|".
    std::vector<std::string> Runs() const
    {
        // The logs are read afresh on each call. They are listed by file name, which contains a
        // process number, so with several runs the order says nothing about which started first.
        std::vector<std::string> runs;
        QDir dir(QString::fromStdString(m_folder.Dir()));
        for (const QString& name : dir.entryList({QStringLiteral("run.*")}, QDir::Files))
        {
            // The pattern run.* also matches run.123.tmp, a log whose first part is still being
            // written.
            if (name.endsWith(QStringLiteral(".tmp")))
                continue;
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // Trimming removes the last line end, which would otherwise leave a "|" at the end of
            // the entry.
            runs.push_back(QString::fromLocal8Bit(file.readAll())
                               .trimmed()
                               .split('\n')
                               .join('|')
                               .toStdString());
        }
        return runs;
    }
    // Polls the logs for up to ten seconds. The count is tested before done is called, so done may
    // use the entries below count without checking the size.
    bool WaitForRuns(size_t count, const std::function<bool(const std::vector<std::string>&)>& done)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000)
        {
            const std::vector<std::string> runs = Runs();
            if (runs.size() >= count && done(runs))
                return true;
            // Qt drives the input and output of child processes from its event loop, so a plain
            // sleep here could hold back a page that is still waiting to be sent.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return false;
    }

  private:
    corvex_test::TempFolder m_folder;
    std::string m_doc;
};

TEST(HelpPages, TheViewerStartsInItsFolderAndLaterPagesGoToItsInput)
{
    APP_TEST_REQUIRE_APP();
    FakeViewer viewer;
    const QString doc = viewer.Doc();
    const QStringList arguments{QStringLiteral("-profile"),
                                doc + QStringLiteral("CorvexPelta.adp")};
    // The program's own working directory is elsewhere: it must not matter.
    ASSERT_NE(QDir::currentPath() + "/", doc);
    {
        // The launcher lives only in this block, so it is gone before the second one below is
        // tried.
        NGAssistantLauncher launcher;
        // The first call has to start the viewer. The second comes while it runs, and since just
        // one log is expected, its page can only have arrived through standard input.
        ASSERT_TRUE(launcher.ShowPage(doc, arguments, QStringLiteral("dialog_NGPrintDialog.html")));
        EXPECT_TRUE(launcher.IsRunning());
        ASSERT_TRUE(
            launcher.ShowPage(doc, arguments, QStringLiteral("objectclass_8.html#visible")));
        // absolutePath drops the slash at the end, which makes the folder match what pwd prints.
        // The script logs folder, arguments and input in that order, and both pages are expected
        // with their full path.
        const std::string folder = QDir(doc).absolutePath().toStdString();
        const std::string expected = folder + "|-profile|" + folder + "/CorvexPelta.adp|" + folder +
                                     "/dialog_NGPrintDialog.html|" + folder +
                                     "/objectclass_8.html#visible";
        // The whole text is awaited, not just the log, because the second page may be added some
        // time after the log appears.
        EXPECT_TRUE(viewer.WaitForRuns(1, [&](const std::vector<std::string>& runs)
                                       { return runs[0] == expected; }))
            << (viewer.Runs().empty() ? std::string("no run") : viewer.Runs()[0]);
        // A name out of the folder starts nothing and goes nowhere.
        EXPECT_FALSE(launcher.ShowPage(doc, arguments, QStringLiteral("../outside.html")));
    }
    // Still one log: neither the second page nor the refused name started another viewer.
    EXPECT_EQ(viewer.Runs().size(), 1u);
    // A launcher whose viewer is gone starts it again.
    NGAssistantLauncher again;
    // The new start writes a second log beside the first, so two are awaited. What they contain
    // does not matter here.
    ASSERT_TRUE(again.ShowPage(doc, arguments, QStringLiteral("index.html")));
    EXPECT_TRUE(viewer.WaitForRuns(2, [](const std::vector<std::string>&) { return true; }));
}

TEST(HelpPages, AViewerThatCannotStartIsReported)
{
    APP_TEST_REQUIRE_APP();
    corvex_test::TempFolder folder("help_noviewer");
    NGAssistantLauncher launcher;
    // The folder holds no viewer program, so the start fails and ShowPage has to return false.
    EXPECT_FALSE(launcher.ShowPage(QString::fromStdString(folder.Dir() + "/"),
                                   {QStringLiteral("-profile")}, QStringLiteral("index.html")));
    EXPECT_FALSE(launcher.IsRunning());
}

TEST(AboutBox, ShowsNameVersionBuildAndWordSize)
{
    APP_TEST_REQUIRE_APP();
    NGAboutBox box(nullptr, "pAboutBox", true);
    EXPECT_EQ(box.objectName().toStdString(), "pAboutBox");
    EXPECT_EQ(box.windowTitle().toStdString(), "About Corvex Pelta");
    EXPECT_EQ(box.m_pAppName->text().toStdString(), "Corvex Pelta");
    XJString version;
    int build = -1;
    // The expected line is built from the program's own version and build, so the check holds when
    // they change. Null is passed for the two values not needed.
    NGGetVersion(nullptr, nullptr, &version, &build);
    EXPECT_EQ(box.m_pVersion->text().toStdString(), "Version " + std::string(~version) +
                                                        " (build " + std::to_string(build) +
                                                        ") - 64 bit version");
    // Fixed values pin down the wording itself, whatever the current version is.
    EXPECT_EQ(NGAboutBox::VersionLine(QStringLiteral("10.3"), 1).toStdString(),
              "Version 10.3 (build 1) - 64 bit version");
    EXPECT_TRUE(box.m_pAppName->font().bold());
    EXPECT_EQ(box.m_pAppName->font().pointSize(), 12);
    EXPECT_EQ(box.m_pVersion->font().pointSize(), 10);
    EXPECT_FALSE(box.m_pBrannicLogo->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_TRUE(box.m_pLawStuff->wordWrap());
    EXPECT_FALSE(box.m_pLawStuff->text().isEmpty());
    EXPECT_EQ(box.m_pDetailsBtn->text().toStdString(), "&Details...");
    // Push buttons in a QDialog are autoDefault unless told otherwise and become the default when
    // they get the focus. With this off, Enter still means OK while Details has the focus.
    EXPECT_FALSE(box.m_pDetailsBtn->isDefault());
    EXPECT_FALSE(box.m_pDetailsBtn->autoDefault());
    EXPECT_TRUE(box.m_pOkBtn->isDefault());
    // Tab goes from OK to Details, and from Details back to OK.
    auto nextTabStop = [](QWidget* from)
    {
        QWidget* next = from->nextInFocusChain();
        while (next != from && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        return next;
    };
    EXPECT_EQ(nextTabStop(box.m_pOkBtn), box.m_pDetailsBtn);
    EXPECT_EQ(nextTabStop(box.m_pDetailsBtn), box.m_pOkBtn);
    // The base form's own name, and OK closes it as accepted.
    NGAboutBox_base form;
    EXPECT_EQ(form.objectName().toStdString(), "NGAboutBox_base");
    EXPECT_EQ(form.windowTitle().toStdString(), "About <APPNAME>");
    EXPECT_GE(form.width(), 388);
    EXPECT_GE(form.height(), 418);
    // The form is shown first so that being hidden afterwards proves the click closed it.
    form.show();
    form.m_pOkBtn->click();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_FALSE(form.isVisible());
}

TEST(AboutBox, DetailsOpensTheSystemDetailsOverItAndTheBoxStaysOpen)
{
    APP_TEST_REQUIRE_APP();
    NGAboutBox box(nullptr, "pAboutBox", true);
    box.show();
    std::string seen;
    bool modal = false;
    QWidget* parent = nullptr;
    // This must be set up before the click: the modal dialog runs its own event loop inside
    // click(), and the timer fires there. The lambda may use the locals by reference because the
    // test function is still waiting in that call.
    QTimer::singleShot(
        0,
        [&]
        {
            // The cast gives null if some other widget is the active modal one; the variables then
            // keep their starting values and the checks below fail.
            auto* details =
                qobject_cast<XJGSystemDetailsDialog*>(QApplication::activeModalWidget());
            if (details)
            {
                modal = details->isModal();
                parent = details->parentWidget();
                // The texts are copied while the dialog is open, for use after it has closed.
                // section("DevTools", 1, 1) takes what follows the first "DevTools", and the
                // second section cuts that at the line end, so a line "DevTools: 447" yields ":
                // 447".
                seen = (details->m_pMainSoftwareVersionLabel->text() + " " +
                        details->m_pMainSoftwareVersionText->text() + " / " +
                        details->GetDetailsText().section("DevTools", 1, 1).section('\n', 0, 0))
                           .toStdString();
                // Closing the details ends their event loop; without it the click below would not
                // return.
                details->accept();
            }
        });
    box.m_pDetailsBtn->click();
    EXPECT_TRUE(modal);
    EXPECT_EQ(parent, &box);
    EXPECT_EQ(seen, "Corvex Pelta: " + box.m_pVersion->text().toStdString() + " / : 447");
    // Closing the details must not close the about box beneath them.
    EXPECT_TRUE(box.isVisible());
    box.reject();
}
} // namespace test_help_pages
