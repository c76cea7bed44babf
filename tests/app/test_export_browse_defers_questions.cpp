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

#include "qt_browse_cases.h"

#include <functional>
#include <string>

namespace test_export_browse_defers_questions
{

TEST(ExportBrowseDefersQuestions, BrowseAsksNothingAndTheFieldHoldsTheNameWritten)
{
    APP_TEST_REQUIRE_APP();
    XJView view(1);
    NGAnimExportDialog::ForgetRememberedSettings();
    const corvex_test::BrowseCase cases[] = {
        {"animation",
         [&view]() -> QDialog*
         {
             auto* d = new NGAnimExportDialog(nullptr, "animationexportdlg", &view, true);
             d->SelectFormat(d->GetFormat());
             return d;
         },
         "slotBrowseBtn",
         [](QDialog* d) { return static_cast<NGAnimExportDialog*>(d)->m_pFilenameEdit; }, "",
         "clip", "clip", "", "clip.gif"},
        {"image", []() -> QDialog* { return new NGImageExportDialog(); }, "slotBrowse",
         [](QDialog* d) { return static_cast<NGImageExportDialog*>(d)->m_pFilenameLineEdit; },
         ".png", "shot.bmp", "shot.bmp", "", "shot.png"},
        {"HTML page", []() -> QDialog* { return new NGHTMLExportDialog(nullptr); }, "SlotBrowse",
         [](QDialog* d) { return static_cast<NGHTMLExportDialog*>(d)->m_pEditFileName; }, "",
         "page.html", "page.html", "", "page.html"},
    };
    for (const corvex_test::BrowseCase& c : cases)
        corvex_test::ExpectBrowse(c);
    NGAnimExportDialog::ForgetRememberedSettings();
}

} // namespace test_export_browse_defers_questions
