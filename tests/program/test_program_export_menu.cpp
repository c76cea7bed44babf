// The File menu's XJFx and XJF exports as the user meets them in the main
// window on the X display: the proposed names, the file written by OK, the
// next proposal being the file last written, and a cancel that changes
// nothing.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_window_fixture.h"

#include "NGApplication.h"
#include "NGGlobals.h"
#include "NGCaptureDialog.h"
#include "NGImageExporter.h"
#include "NGViewCase.h"
#include "NGMainWindow.h"
#include "NGView.h"
#include "NGViewManager.h"
#include "NGXJFExportDialog.h"
#include "NGXJFxExportDialog.h"

#include "XJOString.h"
#include "XJOView.h"
#include "XJOXJFxAccess.h"

#include "corvex_test_env.h"
#include "qt_file_dialog_answer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QFileDialog>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace test_program_export_menu
{
using program_window_fixture::AnswerModal;
using program_window_fixture::WaitUntil;


using corvex_test::Exists;

// Fixture for the File menu tests. The export directory belongs to the application object, not to
// the window, so a folder remembered by one test could change what the next one is offered; it is
// therefore emptied both before and after each test. A test body arms a handler for the expected
// dialog, triggers the menu action and then checks that the handler ran.
class ProgramExportMenu : public program_window_fixture::MainWindowTest
{
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (app_test_env::App())
            app_test_env::App()->SetExportDirectory(QString());
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp failed or skipped the test, hence the check of App()
        // before it is used. The reset comes before the base class takes its own set-up down.
        if (app_test_env::App())
            app_test_env::App()->SetExportDirectory(QString());
        MainWindowTest::TearDown();
    }

    NGView* OpenPlate() { return MainWindowTest::OpenPlate(500, 400); }

    // Finds a menu action by its object name and makes it refresh itself before returning it, so
    // that isEnabled() tells the present state and not that of the last refresh. A test that opens
    // a model must call this again before it looks at the state. Returns null for an unknown name,
    // which callers assert on.
    QAction* Action(const char* name)
    {
        QAction* action = m_window->findChild<QAction*>(QLatin1String(name));
        if (action)
            QMetaObject::invokeMethod(action, "signalRefreshState");
        return action;
    }

    // GoogleTest builds a new fixture object for each test, so no test finds files written by
    // another.
    corvex_test::TempFolder m_folder{"exportmenu"};
};

TEST_F(ProgramExportMenu, XJFxWritesTheArchiveAndProposesItNextWhileACancelChangesNothing)
{
    QAction* action = Action("Export XJFx");
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->isEnabled()) << "nothing to export yet";
    ASSERT_NE(OpenPlate(), nullptr);
    action = Action("Export XJFx");
    ASSERT_TRUE(action->isEnabled());

    const std::string out = m_folder.Path("written.xjfx");
    std::string proposals[3];
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        bool answered = false;
        // The handler has to be in place before trigger(), which does not return until the modal
        // dialog is closed.
        AnswerModal<NGXJFxExportDialog>(
            [&, round](NGXJFxExportDialog* d)
            {
                // The proposal is read before the name is edited. Round 0 saves to the chosen
                // file; round 1 shows what is proposed after that save, and round 2 what is
                // proposed after round 1's cancel.
                proposals[round] = d->m_pEditFileName->text().toStdString();
                if (round == 0)
                {
                    d->m_pEditFileName->setText(QString::fromStdString(out));
                    d->m_pBtnSave->click();
                }
                else
                    d->m_pBtnCancel->click();
            },
            &answered);
        action->trigger();
        ASSERT_TRUE(answered);
    }
    // Beside the source, with the archive's extension; but the run's last
    // archive when there is one, and a test before this one in the same
    // process may have written one into its own folder.
    const std::string source = corvex_test::ExamplePath("plate.xjf");
    // Drops the four characters of ".xjf" before adding the new extension: "plate.xjf" becomes
    // "plate.xjfx".
    const std::string beside = source.substr(0, source.size() - 4) + ".xjfx";
    if (proposals[0].find("/corvex-test-") == std::string::npos)
    {
        EXPECT_EQ(proposals[0], beside);
    }
    ASSERT_TRUE(Exists(out));
    XJFxAccess access;
    ASSERT_TRUE(access.Open(XJString(out.c_str()), 1));
    // One case from the single save; the two cancelled rounds must not have added to the archive.
    EXPECT_EQ(access.GetNumCases(), 1);
    access.Close();
    EXPECT_EQ(proposals[1], out);
    EXPECT_EQ(proposals[2], out);
}

TEST_F(ProgramExportMenu, XJFWritesTheFileAndRemembersItsFolderUnlessCancelled)
{
    ASSERT_NE(OpenPlate(), nullptr);
    QAction* action = Action("Export XJF");
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());

    bool answered = false;
    // The cancel comes first, while the directory is still empty from SetUp, so finding it empty
    // afterwards shows that a cancelled dialog stores nothing.
    AnswerModal<NGXJFExportDialog>([](NGXJFExportDialog* d) { d->m_pBtnCancel->click(); },
                                   &answered);
    action->trigger();
    ASSERT_TRUE(answered);
    EXPECT_TRUE(app_test_env::App()->GetExportDirectory().isEmpty());

    const std::string out = m_folder.Path("written.xjf");
    std::string proposed;
    // Still true from the cancelled dialog; without the reset the assertion after the second
    // trigger() would pass even if no dialog had appeared.
    answered = false;
    AnswerModal<NGXJFExportDialog>(
        [&](NGXJFExportDialog* d)
        {
            proposed = d->m_pEditFileName->text().toStdString();
            d->m_pEditFileName->setText(QString::fromStdString(out));
            d->m_pBtnSave->click();
        },
        &answered);
    action->trigger();
    ASSERT_TRUE(answered);
    // An XJF source exported into the dialogs' start folder gets "_exp".
    EXPECT_NE(proposed.find("plate_exp.xjf"), std::string::npos) << proposed;
    ASSERT_TRUE(Exists(out));
    std::string remembered = app_test_env::App()->GetExportDirectory().toStdString();
    // Trailing slashes are removed so that "/tmp/a/" and "/tmp/a" compare equal. The empty() test
    // comes first because back() on an empty string is undefined.
    while (!remembered.empty() && remembered.back() == '/')
        remembered.pop_back();
    EXPECT_EQ(remembered, m_folder.Dir());
}
TEST_F(ProgramExportMenu, GeometryExportsWriteTheChosenFileAndACancelWritesNothing)
{
    ASSERT_NE(OpenPlate(), nullptr);
    const struct
    {
        const char* action;
        const char* extension;
        const char* starts;
    } cases[] = {
        {"Export STL", "stl", "solid"},
        {"Export VRML", "wrl", "#VRML V2.0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.action);
        // The save in the STL row leaves the test's folder remembered, so each row clears it
        // again; otherwise the check after the VRML row's cancel would find that folder.
        app_test_env::App()->SetExportDirectory(QString());
        QAction* action = Action(c.action);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        bool answered = false;
        AnswerModal<QFileDialog>([](QFileDialog* d) { d->reject(); }, &answered);
        action->trigger();
        ASSERT_TRUE(answered);
        EXPECT_TRUE(app_test_env::App()->GetExportDirectory().isEmpty());

        const std::string out = m_folder.Path(std::string("geometry.") + c.extension);
        std::string proposed;
        answered = false;
        AnswerModal<QFileDialog>(
            [&](QFileDialog* d)
            {
                // With nothing selected, proposed stays empty and the name check below fails,
                // instead of indexing an empty list here.
                if (!d->selectedFiles().isEmpty())
                    proposed = d->selectedFiles()[0].toStdString();
                corvex_test::SelectFileInDialog(d, QString::fromStdString(out));
                // QFileDialog declares accept() protected, so it is called by name through the
                // meta-object.
                QMetaObject::invokeMethod(d, "accept");
            },
            &answered);
        action->trigger();
        ASSERT_TRUE(answered);
        EXPECT_NE(proposed.find(std::string("plate.") + c.extension), std::string::npos)
            << proposed;
        std::ifstream in(out);
        std::string head;
        std::getline(in, head);
        // rfind with position 0 matches only at the very start of the line. A file that could not
        // be opened leaves head empty and fails here too.
        EXPECT_EQ(head.rfind(c.starts, 0), 0u) << head;
        std::string remembered = app_test_env::App()->GetExportDirectory().toStdString();
        while (!remembered.empty() && remembered.back() == '/')
            remembered.pop_back();
        EXPECT_EQ(remembered, m_folder.Dir());
    }
}
TEST_F(ProgramExportMenu, CopyToClipboardPutsTheViewThereAndKeepsItsTitleShown)
{
    NGView* view = OpenPlate();
    ASSERT_NE(view, nullptr);
    XJViewSettings& settings = view->GetViewSettings();
    // Both texts are switched on before the copy so that the last two checks can tell whether
    // copying left them on.
    settings.SetShowTitle(true);
    settings.SetShowDescription(true);
    // Emptied first, so an image found afterwards must come from this copy.
    QApplication::clipboard()->clear();
    QAction* action = Action("Copy To Clipboard");
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    const QImage image = QApplication::clipboard()->image();
    ASSERT_FALSE(image.isNull());
    XJIntPair size(0, 0);
    ASSERT_TRUE(NGImageExporter::GetImageSize(false, size));
    EXPECT_EQ(image.width(), size.first);
    EXPECT_EQ(image.height(), size.second);
    // The model is in the picture: not one colour throughout.
    const QRgb corner = image.pixel(0, 0);
    bool varied = false;
    // Looks at every fourth pixel both ways and stops at the first that differs from the corner. A
    // 500 by 400 image takes at most 125 * 100 = 12500 reads.
    for (int y = 0; y < image.height() && !varied; y += 4)
        for (int x = 0; x < image.width() && !varied; x += 4)
            varied = image.pixel(x, y) != corner;
    EXPECT_TRUE(varied);
    EXPECT_TRUE(settings.GetShowTitle());
    EXPECT_TRUE(settings.GetShowDescription());
}
TEST_F(ProgramExportMenu, ACaptureOfALinkedCaseAsksFirstAndUpdatingOpensNoDialog)
{
    NGView* view = OpenPlate();
    ASSERT_NE(view, nullptr);
    auto* viewCase = dynamic_cast<NGViewCase*>(view->GetViewCase());
    ASSERT_NE(viewCase, nullptr);
    QAction* action = Action("m_pActionFileCaptureToReporter");
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::Key_F4));

    // Not linked: straight to the dialog, proposing the database's name.
    bool answered = false;
    std::string title;
    AnswerModal<NGCaptureDialog>(
        [&](NGCaptureDialog* d)
        {
            title = d->m_pTitleEdit->text().toStdString();
            d->reject();
        },
        &answered);
    action->trigger();
    ASSERT_TRUE(answered);
    EXPECT_EQ(title, "plate");

    // From here on the same action must bring up a question before any capture dialog.
    viewCase->SetSituationName(XJString("Situation 1"));
    const struct
    {
        const char* button;
        bool dialog;
    } answers[] = {{"Add New Situation", true}, {"Update Situation", false}};
    for (const auto& a : answers)
    {
        SCOPED_TRACE(a.button);
        bool asked = false;
        std::string question;
        // The inner watcher keeps the address of this variable. When no dialog comes, the 4500 ms
        // wait below outlasts the watcher's 4 s, so it has ended before the variable goes out of
        // scope.
        bool dialogShown = false;
        AnswerModal<QMessageBox>(
            [&](QMessageBox* box)
            {
                question = box->text().toStdString();
                // Watches for the capture dialog from here on (4 s at most).
                AnswerModal<NGCaptureDialog>([](NGCaptureDialog* d) { d->reject(); }, &dialogShown);
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QLatin1String(a.button))
                        b->click();
            },
            &asked);
        action->trigger();
        ASSERT_TRUE(asked);
        // Long enough for the watcher to have seen a dialog, or given up.
        if (!a.dialog)
            WaitUntil([] { return false; }, 4500);
        // The question must name the linked situation, quotes included, so the user knows which
        // one would be updated.
        EXPECT_NE(question.find("\"Situation 1\""), std::string::npos) << question;
        EXPECT_EQ(dialogShown, a.dialog);
    }
    viewCase->SetSituationName(XJString(""));
}
} // namespace test_program_export_menu
