// The XJF export dialog: file name completion and refusal, which options
// each choice enables, the preview size kept when a number is not typed,
// and OK closing the dialog as accepted only after a written file.
#include "qt_test_app.h"

#include "XJGXJFExportDialog.h"

#include "XJOView.h"
#include "XJOXJFExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace test_qt_xjf_export_dialog
{

// Closes the next message box and keeps its caption and text.
struct BoxCatcher
{
    // Both stay empty when no message box was active as the timer fired, which makes the
    // comparisons in the tests fail.
    QString caption, text;
    // Create the catcher before the click that opens the box: the box blocks the click, and the
    // timer queued here runs inside the box's event loop. The timer holds a pointer to this
    // object, so it must live until the timer has fired.
    BoxCatcher()
    {
        QTimer::singleShot(0,
                           [this]()
                           {
                               if (auto* box = qobject_cast<QMessageBox*>(
                                       QApplication::activeModalWidget()))
                               {
                                   caption = box->windowTitle();
                                   text = box->text();
                                   // Closing the box lets the blocked click return to the test.
                                   box->accept();
                               }
                           });
    }
};

// The export replaced by a switch, so that OK can be watched on a written
// and on a failed file without a model.
class Dialog : public XJGXJFExportDialog
{
  public:
    explicit Dialog(XJView* view) : XJGXJFExportDialog(nullptr, nullptr, view) {}
    // What the replaced export returns; set it before clicking OK.
    bool succeed = true;
    // Tells a refused name, where the export is not reached, from an export that ran and failed.
    int runs = 0;
    // The argument of the last run, so that a test can see which kind of model the dialog asked
    // for.
    bool polygon = false;

  protected:
    // Called by the dialog when OK is clicked. It writes nothing, so the tests read the chosen
    // settings from the exporter afterwards.
    bool RunExport(bool polygonModel) override
    {
        ++runs;
        polygon = polygonModel;
        return succeed;
    }
};

// The state is read from a dialog that is neither shown nor clicked, so these are the values set
// by construction.
TEST(XjfExportDialog, StartsBinaryWithThePresetPreviewAndName)
{
    QT_TEST_REQUIRE_APP();
    XJView view(0);
    XJGXJFExportDialog dialog(nullptr, nullptr, &view);
    EXPECT_EQ(dialog.windowTitle(), "XJF Export");
    EXPECT_EQ(dialog.m_pEditFileName->text(), "Corvex.xjf");
    EXPECT_TRUE(dialog.m_pRadioBinary->isChecked());
    EXPECT_FALSE(dialog.m_pRadioASCII->isChecked());
    EXPECT_EQ(dialog.m_pSavePreviewX->text(), "640");
    EXPECT_EQ(dialog.m_pSavePreviewY->text(), "400");
    // The size is filled in already but stays locked until the preview is switched on.
    EXPECT_FALSE(dialog.m_pSavePreviewX->isEnabled());
    EXPECT_FALSE(dialog.m_pExportFirstOrderNodes->isEnabled());
    EXPECT_TRUE(dialog.m_pExportAllSets->isEnabled());
    // The directory is stored first and then put before the bare name: "/data/out/" and "a.xjf"
    // become "/data/out/a.xjf".
    dialog.SetDirectory(XJString("/data/out/"));
    dialog.SetFileName(XJString("a.xjf"));
    EXPECT_EQ(dialog.m_pEditFileName->text(), "/data/out/a.xjf");
    EXPECT_STREQ(~dialog.GetDirectory(), "/data/out/");
}

TEST(XjfExportDialog, EnableRulesFollowFormatPolygonModelAndPreview)
{
    QT_TEST_REQUIRE_APP();
    XJView view(0);
    XJGXJFExportDialog dialog(nullptr, nullptr, &view);
    // The polygon model swaps two options: it unlocks the first order nodes and locks the sets.
    // Clearing it must restore both.
    dialog.m_pExportPolygonModel->setChecked(true);
    EXPECT_TRUE(dialog.m_pExportFirstOrderNodes->isEnabled());
    EXPECT_FALSE(dialog.m_pExportAllSets->isEnabled());
    dialog.m_pExportPolygonModel->setChecked(false);
    EXPECT_FALSE(dialog.m_pExportFirstOrderNodes->isEnabled());
    EXPECT_TRUE(dialog.m_pExportAllSets->isEnabled());
    dialog.m_pRadioASCII->setChecked(true);
    // The whole group is disabled with ASCII, which in Qt disables its children too without
    // changing their check marks.
    EXPECT_FALSE(dialog.m_pGroupBoxSettings->isEnabled());
    dialog.m_pRadioBinary->setChecked(true);
    EXPECT_TRUE(dialog.m_pGroupBoxSettings->isEnabled());
    dialog.m_pSavePreviewBtn->setChecked(true);
    EXPECT_TRUE(dialog.m_pSavePreviewX->isEnabled());
    EXPECT_TRUE(dialog.m_pSavePreviewY->isEnabled());
}

TEST(XjfExportDialog, NamesOptionsAndPreviewSizeReachTheExporter)
{
    QT_TEST_REQUIRE_APP();
    XJView view(0);
    Dialog dialog(&view);
    // The extension is added only when the last part of the path has none. In "/d.x/model" the dot
    // belongs to the folder, so the name still gets ".xjf", while "model.dat" keeps its own
    // extension.
    const struct
    {
        const char* typed;
        const char* written;
    } names[] = {{"a", "a.xjf"}, {"/d.x/model", "/d.x/model.xjf"}, {"model.dat", "model.dat"}};
    for (const auto& n : names)
    {
        dialog.m_pEditFileName->setText(n.typed);
        // One dialog serves all three names. Each click ends in acceptance, as the replaced export
        // succeeds, and the next click must take the new text again.
        dialog.m_pBtnSave->click();
        EXPECT_STREQ(~dialog.GetExporter().settings.fileName, n.written) << n.typed;
    }
    // ASCII greys the options out, yet a checked one still counts.
    dialog.m_pExportPolygonModel->setChecked(true);
    dialog.m_pRadioASCII->setChecked(true);
    // "abc" is no number, so the width stays at its preset 640, while the 300 in the other field
    // is taken. Each field is judged on its own.
    dialog.m_pSavePreviewX->setText("abc");
    dialog.m_pSavePreviewY->setText("300");
    dialog.m_pBtnSave->click();
    EXPECT_TRUE(dialog.polygon);
    EXPECT_FALSE(dialog.GetExporter().settings.binary);
    EXPECT_EQ(dialog.GetExporter().previewWidth, 640);
    EXPECT_EQ(dialog.GetExporter().previewHeight, 300);
}

// Each case uses a dialog of its own, because the result of a dialog outlasts the click that set
// it.
TEST(XjfExportDialog, OkAcceptsOnlyAfterAWrittenFile)
{
    QT_TEST_REQUIRE_APP();
    XJView view(0);
    {
        Dialog dialog(&view);
        // Blanks alone count as no name. The refusal comes before the export, which is why the run
        // count stays 0.
        dialog.m_pEditFileName->setText("   ");
        BoxCatcher box;
        dialog.m_pBtnSave->click();
        EXPECT_EQ(box.text, "A filename must be specified.");
        EXPECT_EQ(box.caption, "XJF Export");
        EXPECT_EQ(dialog.runs, 0);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    {
        Dialog dialog(&view);
        // The name is valid here, so the export runs and reports failure; the message appears and
        // the dialog must not end as accepted.
        dialog.succeed = false;
        BoxCatcher box;
        dialog.m_pBtnSave->click();
        EXPECT_EQ(box.text, "Error exporting to XJF file");
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    {
        Dialog dialog(&view);
        dialog.m_pBtnSave->click();
        EXPECT_EQ(dialog.runs, 1);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

// This uses the real dialog class and so its own export, not the switch used above.
TEST(XjfExportDialog, AViewWithoutACaseFailsAndKeepsTheAnimationState)
{
    QT_TEST_REQUIRE_APP();
    XJView view(0);
    XJGXJFExportDialog dialog(nullptr, nullptr, &view);
    dialog.m_pEditFileName->setText(QString::fromStdString(::testing::TempDir() + "empty"));
    BoxCatcher box;
    dialog.m_pBtnSave->click();
    EXPECT_EQ(box.text, "Error exporting to XJF file");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The failing path must also leave the view's animation stopped, as it was before the click.
    EXPECT_FALSE(view.GetAnimationControl()->IsAnimationRunning());
}

// The function works on strings alone, so this test needs no application object.
TEST(XjfExportDialog, BrowseStartsInTheTypedFolderElseTheStoredOne)
{
    // A typed path with a folder wins over the stored one, and blanks around it are removed.
    // Otherwise the stored text counts up to its last slash: "/x/y/" gives "/x/y/c.xjf", but
    // "/x/y" gives "/x/c.xjf", since "y" is taken as a file name. With neither folder the bare
    // name remains.
    const struct
    {
        const char* typed;
        const char* stored;
        const char* start;
    } cases[] = {{" /a/b/c.xjf ", "/x/", "/a/b/c.xjf"},
                 {"c.xjf", "/x/y/", "/x/y/c.xjf"},
                 {"c.xjf", "/x/y", "/x/c.xjf"},
                 {"c.xjf", "", "c.xjf"}};
    for (const auto& c : cases)
        EXPECT_STREQ(~XJGExportBrowseStart(XJString(c.typed), XJString(c.stored)), c.start)
            << c.typed << " " << c.stored;
}

} // namespace test_qt_xjf_export_dialog
