// The File menu's export dialogs in the main window on the X display, with
// a binary XJF file open: Export HTML proposes a page whose XJF file is not
// the open one, and every export dialog (and the STL and VRML file
// dialogs) refuses the open database's own file with an error box that
// names the database, leaving the file as it was. And Return typed in the
// file name field of each export dialog with a browse button presses OK:
// the file is written and no file browser opens.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_exports_support.h"
#include "program_window_fixture.h"

#include "NGApplication.h"
#include "NGDialogHooks.h"
#include "NGGlobals.h"
#include "NGHTMLExportDialog.h"
#include "NGMainWindow.h"
#include "NGPOPlot.h"
#include "NGPlotManager.h"
#include "NGProject.h"

#include "XJOString.h"

#include "corvex_test_env.h"
#include "qt_file_dialog_answer.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace test_program_export_dialogs_keys
{
using program_window_fixture::AnswerModal;
using program_window_fixture::WaitUntil;

// While it lives, every message box that comes up is recorded and answered
// with its default button (Yes when a file dialog asks to replace a file,
// the button of the text given when the box has one), and every file
// browser that comes up is counted and closed unless the test answers file
// dialogs itself.
class ModalWatch
{
  public:
    explicit ModalWatch(bool closeBrowsers, const char* button = nullptr)
    {
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this, closeBrowsers, button]()
                         {
                             QWidget* modal = QApplication::activeModalWidget();
                             if (auto* box = qobject_cast<QMessageBox*>(modal))
                             {
                                 m_boxes.push_back(box->text().toStdString());
                                 QAbstractButton* answer = box->defaultButton();
                                 if (qobject_cast<QFileDialog*>(box->parentWidget()))
                                     answer = box->button(QMessageBox::Yes);
                                 for (QAbstractButton* b : box->buttons())
                                     if (button && b->text() == QLatin1String(button))
                                         answer = b;
                                 if (answer)
                                     answer->click();
                                 else
                                     box->reject();
                             }
                             else if (auto* browser = qobject_cast<QFileDialog*>(modal))
                             {
                                 if (!closeBrowsers)
                                     return;
                                 ++m_browsers;
                                 browser->reject();
                             }
                         });
        m_timer.start(20);
    }
    const std::vector<std::string>& Boxes() const { return m_boxes; }
    int Browsers() const { return m_browsers; }

  private:
    QTimer m_timer;
    std::vector<std::string> m_boxes;
    int m_browsers = 0;
};

// Return typed in the field, as the keyboard gives it to the focus widget.
void PressReturn(QLineEdit* field)
{
    field->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field, &press);
}

// One export dialog of the File menu (or the plot's data export): how it
// is opened, its file name field and its OK button.
struct Dialog
{
    const char* action; // the File menu action's name; null for the plot
    const char* field;
    const char* ok;
    const char* written; // the file Return writes, in the test folder
    // The answer to the question an existing file brings, when it is not
    // the default one.
    const char* overwrite;
};

const Dialog kDialogs[] = {
    {"Export Image", "m_pFilenameLineEdit", "m_pExportBtn", "keys.png", nullptr},
    {"m_pActionFileAnimExport", "m_pFilenameEdit", "m_pOkBtn", "keys.gif", nullptr},
    {"Export HTML", "m_pEditFileName", "m_pBtnExport", "keys.html", nullptr},
    {nullptr, "m_pEditFileName", "m_pBtnSave", "keys.txt", nullptr},
    {"Export XJF", "m_pEditFileName", "m_pBtnSave", "model.xjf", nullptr},
    // An archive may be appended to; written over, it is refused.
    {"Export XJFx", "m_pEditFileName", "m_pBtnSave", "keys.xjfx", "Overwrite"},
};

class ProgramExportDialogsKeys : public program_window_fixture::MainWindowTest
{
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        m_native = !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    }
    void TearDown() override
    {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, !m_native);
        if (app_test_env::App())
            app_test_env::App()->SetExportDirectory(QString());
        MainWindowTest::TearDown();
    }

    // The plate written as a binary XJF file by a run of the program, then
    // opened in the window with an animation of its states and a plot with
    // one curve; the export folder is the file's, the dialogs' start
    // folder another one.
    void OpenBinaryPlate()
    {
        const program_process::Outcome made = program_exports_support::RunOnPlate(
            m_source, "export datamodelxjf \"" + m_folder.Path("plate_bin.xjf") + "\", 1, bin\n");
        ASSERT_EQ(made.exitCode, 0) << made.output;
        m_before = program_exports_support::ReadFile(m_folder.Path("plate_bin.xjf"));
        ASSERT_FALSE(m_before.empty());
        ASSERT_TRUE(
            app_test_env::App()->OpenFile(XJString(m_folder.Path("plate_bin.xjf").c_str()), 0));
        NGView* view = NGGetAppViewManager()->GetViewByID(1);
        ASSERT_NE(view, nullptr);
        m_window->resize(500, 400);
        m_window->show();
        ASSERT_TRUE(WaitUntil([&] { return view->IsWidgetVisible(); }));
        ASSERT_EQ(Run("animation setup 1, 4, 1, off"), 256u);
        for (const char* line : {"plot new P", "curve new A, history", "curve itemspec node 8",
                                 "curve yvalues \"Von Mises stress\""})
            ASSERT_EQ(Run(line), 256u) << line;
        m_plot = NGGetProject()->GetPlotManager()->GetActivePlot();
        ASSERT_NE(m_plot, nullptr);
        app_test_env::App()->SetCurrentDirectory(QString::fromStdString(m_source.Dir()));
        app_test_env::App()->SetExportDirectory(QString::fromStdString(m_folder.Dir()));
    }

    bool Unchanged()
    {
        return program_exports_support::ReadFile(m_folder.Path("plate_bin.xjf")) == m_before;
    }

    // Opens the dialog and runs the answer on it once it is up; false when
    // it did not come up.
    bool Open(const Dialog& d, std::function<void(QDialog*)> answer)
    {
        bool answered = false;
        AnswerModal<QDialog>(answer, &answered);
        if (!d.action)
        {
            NGGetDialogHooks().exportPlotData(m_plot);
            return answered;
        }
        auto* action = m_window->findChild<QAction*>(QString::fromLatin1(d.action));
        if (!action)
            return false;
        QMetaObject::invokeMethod(action, "signalRefreshState");
        if (!action->isEnabled())
            return false;
        action->trigger();
        return answered;
    }

    // Types the file into the dialog's field and presses OK; false when the
    // dialog did not come up. stayedOpen tells whether OK left it open.
    bool TypeAndPressOk(const Dialog& d, const std::string& file, bool& stayedOpen)
    {
        return Open(d,
                    [&](QDialog* dialog)
                    {
                        auto* field = dialog->findChild<QLineEdit*>(d.field);
                        auto* ok = dialog->findChild<QPushButton*>(d.ok);
                        if (!field || !ok)
                            return dialog->reject();
                        field->setText(QString::fromStdString(file));
                        ok->click();
                        stayedOpen = dialog->isVisible();
                        dialog->reject();
                    });
    }

    // The last box said that the open database reads the file, and the
    // file is as it was.
    void ExpectRefused(const ModalWatch& watch)
    {
        EXPECT_TRUE(Unchanged());
        ASSERT_FALSE(watch.Boxes().empty());
        EXPECT_NE(watch.Boxes().back().find("is read by the open database \"plate_bin.xjf\""),
                  std::string::npos)
            << watch.Boxes().back();
    }

    bool m_native = false;
    corvex_test::TempFolder m_folder{"export-dialogs-keys"};
    corvex_test::TempFolder m_source{"export-dialogs-keys-source"};
    std::string m_before;
    NGPOPlot* m_plot = nullptr;
};

TEST_F(ProgramExportDialogsKeys, HtmlProposesAPageBesideTheOpenFileThatKeepsItsXjfFile)
{
    ASSERT_NO_FATAL_FAILURE(OpenBinaryPlate());
    ModalWatch watch(true);
    std::string proposed;
    bool stayedOpen = false;
    ASSERT_TRUE(Open(kDialogs[2],
                     [&](QDialog* dialog)
                     {
                         auto* d = qobject_cast<NGHTMLExportDialog*>(dialog);
                         if (!d)
                             return dialog->reject();
                         proposed = d->m_pEditFileName->text().toStdString();
                         // Return on the proposal writes the page and its files.
                         PressReturn(d->m_pEditFileName);
                         if (d->isVisible())
                             d->reject();
                     }));
    EXPECT_EQ(proposed, m_folder.Path("plate_bin_exp.html"));
    EXPECT_TRUE(Unchanged());
    EXPECT_TRUE(program_exports_support::ReadFile(m_folder.Path("plate_bin_exp.xjf")).size() > 0);
    for (const std::string& box : watch.Boxes())
        EXPECT_EQ(box.find("already exist"), std::string::npos) << box;

    // The open file's own name typed in: refused before any question.
    ASSERT_TRUE(TypeAndPressOk(kDialogs[2], m_folder.Path("plate_bin.html"), stayedOpen));
    EXPECT_TRUE(stayedOpen);
    ExpectRefused(watch);
    for (const std::string& box : watch.Boxes())
        EXPECT_EQ(box.find("already exist"), std::string::npos) << box;
}

TEST_F(ProgramExportDialogsKeys, EveryExportDialogRefusesTheOpenDatabasesFile)
{
    ASSERT_NO_FATAL_FAILURE(OpenBinaryPlate());
    for (const Dialog& d : kDialogs)
    {
        SCOPED_TRACE(d.action ? d.action : "plot data");
        ModalWatch watch(true, d.overwrite);
        bool stayedOpen = false;
        ASSERT_TRUE(TypeAndPressOk(d, m_folder.Path("plate_bin.xjf"), stayedOpen));
        EXPECT_TRUE(stayedOpen);
        ExpectRefused(watch);
        // Nothing is asked before the refusal but the archive's question
        // whether to append or overwrite.
        EXPECT_EQ(watch.Boxes().size(), d.overwrite ? 2u : 1u);
    }
    // The geometry exports ask through a file dialog.
    for (const char* action : {"Export STL", "Export VRML"})
    {
        SCOPED_TRACE(action);
        ModalWatch watch(false);
        bool answered = false;
        AnswerModal<QFileDialog>(
            [&](QFileDialog* d)
            {
                corvex_test::SelectFileInDialog(
                    d, QString::fromStdString(m_folder.Path("plate_bin.xjf")));
                QMetaObject::invokeMethod(d, "accept");
            },
            &answered);
        auto* entry = m_window->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(entry, nullptr);
        QMetaObject::invokeMethod(entry, "signalRefreshState");
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();
        ASSERT_TRUE(answered);
        ExpectRefused(watch);
    }
}

TEST_F(ProgramExportDialogsKeys, ReturnInTheFileNameFieldPressesOk)
{
    ASSERT_NO_FATAL_FAILURE(OpenBinaryPlate());
    for (const Dialog& d : kDialogs)
    {
        SCOPED_TRACE(d.action ? d.action : "plot data");
        ModalWatch watch(true);
        const std::string file = m_folder.Path(d.written);
        bool accepted = false;
        ASSERT_TRUE(Open(d,
                         [&](QDialog* dialog)
                         {
                             auto* field = dialog->findChild<QLineEdit*>(d.field);
                             if (!field)
                                 return dialog->reject();
                             QObject::connect(dialog, &QDialog::accepted,
                                              [&accepted]() { accepted = true; });
                             field->setText(QString::fromStdString(file));
                             PressReturn(field);
                             // A dialog that Return left open is closed.
                             if (dialog->isVisible())
                                 dialog->reject();
                         }));
        EXPECT_EQ(watch.Browsers(), 0);
        EXPECT_TRUE(accepted);
        EXPECT_FALSE(program_exports_support::ReadFile(file).empty()) << file;
    }
}

} // namespace test_program_export_dialogs_keys
