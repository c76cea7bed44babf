// The export dialogs that ask at their OK whether to replace the file they
// write (animation, HTML page, image) ask nothing at Browse: the file
// dialog only knows the name typed, and the dialog gives it the format's
// extension afterwards, so a question there would be about a file that is
// not written.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGAnimExportDialog.h"
#include "NGHTMLExportDialog.h"
#include "NGImageExportDialog.h"

#include "XJOView.h"

#include "corvex_test_env.h"
#include "qt_save_dialog_answers.h"

#include <QLineEdit>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace test_export_browse_defers_questions
{

struct Browse
{
    const char* dialog;
    std::function<QDialog*()> make;
    const char* slot;
    std::function<QLineEdit*(QDialog*)> field;
    const char* extension; // the filter the user picks, "" for the one shown
    const char* typed;     // also the file that stands there
    const char* written;   // the name the field ends with
};

TEST(ExportBrowseDefersQuestions, BrowseAsksNothingAndTheFieldHoldsTheNameWritten)
{
    APP_TEST_REQUIRE_APP();
    XJView view(1);
    NGAnimExportDialog::ForgetRememberedSettings();
    const Browse cases[] = {
        {"animation",
         [&view]() -> QDialog*
         {
             auto* d = new NGAnimExportDialog(nullptr, "animationexportdlg", &view, true);
             d->SelectFormat(d->GetFormat());
             return d;
         },
         "slotBrowseBtn",
         [](QDialog* d) { return static_cast<NGAnimExportDialog*>(d)->m_pFilenameEdit; }, "",
         "clip", "clip.gif"},
        {"image", []() -> QDialog* { return new NGImageExportDialog(); }, "slotBrowse",
         [](QDialog* d) { return static_cast<NGImageExportDialog*>(d)->m_pFilenameLineEdit; },
         ".png", "shot.bmp", "shot.png"},
        {"HTML page", []() -> QDialog* { return new NGHTMLExportDialog(nullptr); }, "SlotBrowse",
         [](QDialog* d) { return static_cast<NGHTMLExportDialog*>(d)->m_pEditFileName; }, "",
         "page.html", "page.html"},
    };
    for (const Browse& c : cases)
    {
        SCOPED_TRACE(c.dialog);
        corvex_test::TempFolder folder("export-browse-defers");
        std::ofstream(folder.Path(c.typed)) << "the user's file";
        std::unique_ptr<QDialog> dialog(c.make());
        corvex_test::SaveDialogAnswers answers(folder.Path(c.typed),
                                               QString::fromLatin1(c.extension), {true});
        ASSERT_TRUE(QMetaObject::invokeMethod(dialog.get(), c.slot));
        EXPECT_TRUE(answers.questions.isEmpty()) << answers.questions.join('|').toStdString();
        EXPECT_TRUE(c.field(dialog.get())->text().endsWith(QString::fromLatin1(c.written)))
            << c.field(dialog.get())->text().toStdString();
    }
    NGAnimExportDialog::ForgetRememberedSettings();
}

} // namespace test_export_browse_defers_questions
