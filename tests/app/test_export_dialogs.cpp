// The image, HTML and plot-data export dialogs on Qt's off-screen platform:
// their bare forms, the image dialog's extension upkeep (JPEG is .jpg, but
// .jpeg after Browse), its sizes kept to the ratio, locked or clamped, its
// file name completion and settings; the HTML dialog's fields from and to
// its exporter and its overwrite questions; the plot dialog's curve text,
// separator, header and type, and a real export through the plot command.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"

#include "NGDocInfo.h"
#include "NGExportHTML.h"
#include "NGGlobals.h"
#include "NGHTMLExportDialog.h"
#include "NGImageExportDialog.h"
#include "NGListView.h"
#include "NGListViewGlobalObjects.h"
#include "NGPOPlot.h"
#include "NGPlot.h"
#include "NGPlotExportDialog.h"
#include "NGPlotManager.h"
#include "NGProject.h"
#include "NGSettings.h"

#include "XJONumericArrays.h"

#include "corvex_test_env.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace test_export_dialogs
{

// Turns the library's string into a std::string, so that expectations compare the characters and
// print them on failure.
std::string S(const XJString& text)
{
    return std::string(~text);
}

std::string Size(const NGImageExportDialog& dialog)
{
    const XJIntPair size = dialog.GetImageSize();
    return std::to_string(size.first) + " x " + std::to_string(size.second);
}

// A file that can't be opened reads as an empty string, just like an empty file. Binary mode keeps
// the line ends as written.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------- forms

TEST(ExportForms, BareFormsStartAsDrawnAndConnectOnlyCancel)
{
    // Qt widgets can't be built without an application object, so this check comes before the
    // first dialog.
    APP_TEST_REQUIRE_APP();
    NGImageExportDialog_base image;
    EXPECT_EQ(image.objectName().toStdString(), "NGImageExportDialog_base");
    EXPECT_EQ(image.windowTitle().toStdString(), "Export Image");
    EXPECT_TRUE(image.m_pActiveViewportRadioBtn->isChecked());
    EXPECT_TRUE(image.m_pUseDefaultColorsCheckBox->isChecked());
    EXPECT_EQ(image.m_pViewportButtons->id(image.m_pAllViewportsRadioBtn), 1);
    image.m_pWidthSpinBox->setValue(4096);
    EXPECT_EQ(image.m_pWidthSpinBox->value(), 4096);
    // The spin box clamps instead of refusing: 4097 becomes 4096, the largest width.
    image.m_pWidthSpinBox->setValue(4097);
    EXPECT_EQ(image.m_pWidthSpinBox->value(), 4096);
    image.show();
    image.m_pCancelBtn->click();
    // The bare image form is still open after both clicks, whereas the HTML form below closes as
    // rejected through its own button.
    image.m_pExportBtn->click();
    EXPECT_TRUE(image.isVisible());

    NGHTMLExportDialog_base html(nullptr, "mine");
    EXPECT_EQ(html.objectName().toStdString(), "mine");
    EXPECT_EQ(html.windowTitle().toStdString(), "Export to HTML Page Using Brannic 3D Plugin");
    for (QCheckBox* box : {html.m_pCheckAutoloadXJF, html.m_pCheckSoftwareRendering,
                           html.m_pCheckShowToolbar, html.m_pCheckStartAnimation})
        EXPECT_FALSE(box->isChecked());
    html.show();
    html.m_pBtnClose->click();
    EXPECT_FALSE(html.isVisible());
    EXPECT_EQ(html.result(), QDialog::Rejected);

    NGPlotExportDialog_base plot;
    EXPECT_EQ(plot.objectName().toStdString(), "NGPlotExportDialog_base");
    EXPECT_EQ(plot.m_pFileTypeButtons->id(plot.m_pRadioXJF), 0);
    EXPECT_EQ(plot.m_pFileTypeButtons->id(plot.m_pRadioPlainText), 1);
    EXPECT_EQ(plot.m_pSeparatorButtons->id(plot.m_pRadioUserDefined), 2);
    // A button group answers -1 when none of its buttons is checked, so the bare form chooses no
    // file type.
    EXPECT_EQ(plot.m_pFileTypeButtons->checkedId(), -1);
    ASSERT_EQ(plot.m_pListBoxCurves->count(), 1);
    EXPECT_EQ(plot.m_pListBoxCurves->item(0)->text().toStdString(), "New Item");
    EXPECT_EQ(plot.m_pBtnSelectAll->shortcut(), QKeySequence(QStringLiteral("Alt+L")));
    EXPECT_TRUE(plot.m_pBtnBrowse->shortcut().isEmpty());
}

// ---------------------------------------------------------------- image

class ImageDialog : public ::testing::Test
{
  protected:
    // Removes the stored settings these tests depend on, so that each dialog starts from its
    // built-in defaults whatever ran before.
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        ASSERT_NE(NGGetSettings(), nullptr);
        for (const char* key : {"Preferences/ImageFileFormat", "ExportImage/BackgroundColor",
                                "ExportImage/AnnotationColor", "ExportImage/UseDefaultColors"})
            NGGetSettings()->RemoveEntry(XJString(key));
    }
    // The same removal afterwards keeps values stored by a test from reaching later ones.
    void TearDown() override { SetUp(); }

    // Builds the dialog in a known state. The default path names a model file, but only its folder
    // is used: with the bare name "plate" the field shows /data/run/plate.png. The two sizes are
    // for the active viewport and for all viewports, in that order.
    std::unique_ptr<NGImageExportDialog> Make()
    {
        auto dialog = std::make_unique<NGImageExportDialog>();
        dialog->SetAllViewportsEnabled(true);
        dialog->SetDefaultPath(XJString("/data/run/plate.xjf"));
        dialog->SetFileName(XJString("plate"));
        dialog->SetInitialSizes(XJIntPair(800, 600), XJIntPair(1600, 600));
        return dialog;
    }
    // Changing the index from code doesn't emit textActivated, which Qt sends only when a user
    // picks an entry, so the signal is emitted by hand. A format that isn't listed ends this
    // helper but not the calling test.
    void Choose(NGImageExportDialog& d, const char* format)
    {
        const int index = d.m_pImageFormatComboBox->findText(QString::fromLatin1(format));
        ASSERT_GE(index, 0) << format;
        d.m_pImageFormatComboBox->setCurrentIndex(index);
        emit d.m_pImageFormatComboBox->textActivated(QString::fromLatin1(format));
    }
};

TEST_F(ImageDialog, StartsWithThePreferredFormatOrPng)
{
    auto dialog = Make();
    EXPECT_EQ(S(dialog->GetFormat()), "PNG");
    EXPECT_EQ(dialog->m_pFilenameLineEdit->text().toStdString(), "/data/run/plate.png");
    EXPECT_TRUE(dialog->UseDefaultColors());
    EXPECT_EQ(dialog->GetBackgroundColor(), QColor(255, 255, 255));
    EXPECT_EQ(dialog->GetAnnotationColor(), QColor(0, 0, 0));
    EXPECT_FALSE(dialog->m_pBgrColorBtn->isEnabled());
    // The setting is read when a dialog is constructed, so each check makes a new one. Case
    // doesn't matter, as "gif" selects GIF, and an unknown format falls back to PNG.
    NGGetSettings()->WriteString(XJString("Preferences/ImageFileFormat"), XJString("gif"));
    EXPECT_EQ(S(NGImageExportDialog().GetFormat()), "GIF");
    NGGetSettings()->WriteString(XJString("Preferences/ImageFileFormat"), XJString("NOSUCH"));
    EXPECT_EQ(S(NGImageExportDialog().GetFormat()), "PNG");
}

TEST_F(ImageDialog, JpegGivesJpgButBrowseKeepsJpeg)
{
    auto dialog = Make();
    Choose(*dialog, "GIF");
    EXPECT_EQ(dialog->m_pFilenameLineEdit->text().toStdString(), "/data/run/plate.gif");
    Choose(*dialog, "JPEG");
    EXPECT_EQ(dialog->m_pFilenameLineEdit->text().toStdString(), "/data/run/plate.jpg");
    // The file dialog kept JPEG: its name, with the format's own extension.
    dialog->ApplyBrowsedFile(XJString("C:\\pics\\shot.png"), XJString("JPEG"));
    // Backslashes become slashes, and the extension typed gives way to that of the format, here
    // .jpeg because the format was JPEG already.
    EXPECT_EQ(dialog->m_pFilenameLineEdit->text().toStdString(), "C:/pics/shot.jpeg");
    // Changed there to JPEG: the format change shortens it.
    Choose(*dialog, "PNG");
    dialog->ApplyBrowsedFile(XJString("/tmp/out/shot.png"), XJString("JPEG"));
    EXPECT_EQ(dialog->m_pFilenameLineEdit->text().toStdString(), "/tmp/out/shot.jpg");
    // The folder of the browsed file becomes the default path, with its closing slash.
    EXPECT_EQ(S(dialog->GetDefaultPath()), "/tmp/out/");
}

TEST_F(ImageDialog, FileNamesAreCompletedWithTheDefaultFolderAndTheExtension)
{
    auto dialog = Make();
    Choose(*dialog, "PNG");
    // Spaces around the name are dropped, a typed extension is replaced by the chosen format's,
    // and an absolute path keeps its folder. A path that ends in a slash names no file and gives
    // an empty result, as an empty field does.
    struct Case
    {
        const char* typed;
        const char* full;
    } cases[] = {{"pic", "/data/run/pic.png"},
                 {"  pic.bmp  ", "/data/run/pic.bmp"},
                 {"/other/x", "/other/x.png"},
                 {"/other/", ""},
                 {"", ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        dialog->m_pFilenameLineEdit->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(S(dialog->GetFileName()), c.full);
    }
    // The last case left the field empty, and without a name there is nothing to export.
    EXPECT_FALSE(dialog->m_pExportBtn->isEnabled());
}

TEST_F(ImageDialog, KeptRatioLockAndClamp)
{
    auto dialog = Make();
    EXPECT_EQ(Size(*dialog), "800 x 600");
    dialog->m_pKeepAspectRatioCheckBox->setChecked(true);
    // The ratio is 800 : 600, so a width of 1000 gives 1000 * 600 / 800 = 750. Setting the height
    // to 300 then gives a width of 300 * 800 / 600 = 400.
    dialog->m_pWidthSpinBox->setValue(1000);
    EXPECT_EQ(Size(*dialog), "1000 x 750");
    dialog->m_pHeightSpinBox->setValue(300);
    EXPECT_EQ(Size(*dialog), "400 x 300");
    EXPECT_TRUE(dialog->m_pResetResolutionBtn->isEnabled());
    // Reset restores the initial size and also turns the kept ratio off, after which the button
    // has nothing left to do and is disabled.
    dialog->m_pResetResolutionBtn->click();
    EXPECT_EQ(Size(*dialog), "800 x 600");
    EXPECT_FALSE(dialog->m_pKeepAspectRatioCheckBox->isChecked());
    EXPECT_FALSE(dialog->m_pResetResolutionBtn->isEnabled());

    // Locked, the size stays when all views are chosen.
    dialog->m_pLockSizeCheckBox->setChecked(true);
    EXPECT_FALSE(dialog->m_pWidthSpinBox->isEnabled());
    dialog->m_pAllViewportsRadioBtn->click();
    EXPECT_TRUE(dialog->IsAllViewports());
    EXPECT_EQ(Size(*dialog), "800 x 600");
    dialog->m_pLockSizeCheckBox->setChecked(false);
    // All viewports is already the choice, so the test goes through the active one to make the
    // next click a real change, which now brings in the second size.
    dialog->m_pActiveViewportRadioBtn->click();
    dialog->m_pAllViewportsRadioBtn->click();
    EXPECT_EQ(Size(*dialog), "1600 x 600");
    // Only the width is over the limit. It is cut to 4096 while the height stays 700, as the ratio
    // is no longer kept.
    dialog->SetInitialSizes(XJIntPair(800, 600), XJIntPair(5000, 700));
    EXPECT_EQ(Size(*dialog), "4096 x 700");
}

TEST_F(ImageDialog, OkStoresTheColoursAndAcceptsANewFile)
{
    corvex_test::TempFolder folder("imagedialog");
    auto dialog = Make();
    dialog->m_pUseDefaultColorsCheckBox->click();
    EXPECT_TRUE(dialog->m_pBgrColorBtn->isEnabled());
    // The folder is fresh, so no file of that name exists and the export is accepted without a
    // question.
    dialog->m_pFilenameLineEdit->setText(QString::fromStdString(folder.Path("new")));
    dialog->show();
    dialog->m_pExportBtn->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Starts with the opposite of the expected value, so the check below can pass only if the
    // stored setting was really read.
    bool useDefault = true;
    ASSERT_TRUE(NGGetSettings()->ReadBool(XJString("ExportImage/UseDefaultColors"), useDefault));
    EXPECT_FALSE(useDefault);
    QColor colour;
    ASSERT_TRUE(NGGetSettings()->ReadQColor(XJString("ExportImage/BackgroundColor"), colour));
    // The background colour wasn't touched, yet it is stored too, with its default white.
    EXPECT_EQ(colour, QColor(255, 255, 255));
    // The next dialog starts from what was stored.
    NGImageExportDialog next;
    EXPECT_FALSE(next.UseDefaultColors());
    EXPECT_TRUE(next.m_pAnnoColorLabel->isEnabled());

    // An existing file is overwritten only after a Yes.
    const std::string existing = folder.Path("old.png");
    std::ofstream(existing) << "x";
    auto again = Make();
    again->m_pFilenameLineEdit->setText(QString::fromStdString(existing));
    again->show();
    {
        // The watcher has to exist before the click, because the question comes up during it and
        // needs an answer. Pending events are then processed before the count is read.
        app_test_env::BoxWatcher no(QMessageBox::No);
        again->m_pExportBtn->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(no.count, 1);
        EXPECT_EQ(no.title.toStdString(), "Image Export Warning");
    }
    // Declining returns to the open dialog, so that another name can be typed.
    EXPECT_TRUE(again->isVisible());
}

TEST_F(ImageDialog, HelpListsTheFormatsFiveToALine)
{
    auto dialog = Make();
    NGDocInfo info;
    ASSERT_EQ(dialog->GetDocInfo(&info), 1);
    EXPECT_EQ(S(info.GetKey()), "imageexportdlg");
    // The format text is read from the second child, so there must be at least two.
    ASSERT_GE(info.GetNumChildren(), 2);
    const std::string formats = S(info.GetChild(1)->GetChild(0)->GetDescription());
    // Position 0 means that the text begins with this heading, not merely that it contains it.
    EXPECT_EQ(formats.find("Image format used when exporting.<BR>Supported formats:<BR>"), 0u);
    // Entry 5 is the sixth format and the first on the second line, so a line break must come
    // right before it. With five formats or fewer there is no second line to check.
    if (dialog->m_pImageFormatComboBox->count() > 5)
    {
        EXPECT_NE(formats.find(",<BR> " +
                               dialog->m_pImageFormatComboBox->itemText(5).toStdString()),
                  std::string::npos)
            << formats;
    }
}

// ---------------------------------------------------------------- HTML

class HtmlDialog : public ::testing::Test
{
  protected:
    void SetUp() override { APP_TEST_REQUIRE_APP(); }
    corvex_test::TempFolder m_folder{"htmldialog"};
};

TEST_F(HtmlDialog, FieldsComeFromTheExporterAndGoBackToIt)
{
    NGHTMLExportDialog dialog(nullptr);
    dialog.SetFileName(XJString("beam.final.html"));
    dialog.SetDirectory(XJString("/data/run/"));
    // The field joins folder and name, and the inner dot of beam.final.html survives.
    EXPECT_EQ(dialog.m_pEditFileName->text().toStdString(), "/data/run/beam.final.html");
    EXPECT_EQ(dialog.m_pEditHeading->text().toStdString(), "HTML Export from Corvex Pelta");
    EXPECT_EQ(dialog.m_pEditModelTitle->text().toStdString(), "<no title>");
    EXPECT_TRUE(dialog.m_pCheckAutoloadXJF->isChecked());
    EXPECT_TRUE(dialog.m_pCheckShowToolbar->isChecked());
    EXPECT_FALSE(dialog.m_pCheckSoftwareRendering->isChecked());

    dialog.m_pEditFileName->setText(QStringLiteral("/out/page.htm"));
    dialog.m_pEditHeading->setText(QStringLiteral("Beam"));
    dialog.m_pTextEditDescriptiveText->setPlainText(QStringLiteral("line 1\nline 2"));
    dialog.m_pCheckStartAnimation->setChecked(true);
    dialog.m_pCheckAutoloadXJF->setChecked(false);
    // Copies the fields to the exporter and splits the path: /out/page.htm becomes the folder
    // /out/ and the name page.htm, with the shorter extension kept.
    dialog.ApplyToExporter();
    const NGExportHTML& e = dialog.GetExporter();
    EXPECT_EQ(S(dialog.GetDirectory()), "/out/");
    EXPECT_EQ(S(e.GetFileName()), "page.htm");
    EXPECT_EQ(S(e.m_heading), "Beam");
    EXPECT_EQ(S(e.m_description), "line 1\nline 2");
    EXPECT_TRUE(e.m_bStartAnimation);
    EXPECT_FALSE(e.m_bLoadFileAutomatically);
}

// An existing companion asks its own question; No leaves every file as it
// was and the dialog open, and no later question comes.
TEST_F(HtmlDialog, RefusedOverwriteWritesNothing)
{
    // Both companion names derive from the page's: beam.html leads to beam.xjf and beam_thumb.gif.
    // The page itself doesn't exist, so a question can only be about a companion.
    const std::string xjf = m_folder.Path("beam.xjf");
    const std::string thumb = m_folder.Path("beam_thumb.gif");
    std::ofstream(xjf) << "old";
    std::ofstream(thumb) << "old";
    NGHTMLExportDialog dialog(nullptr);
    dialog.SetFileName(XJString(m_folder.Path("beam.html").c_str()));
    dialog.show();
    {
        app_test_env::BoxWatcher no(QMessageBox::No);
        dialog.m_pBtnExport->click();
        QCoreApplication::processEvents();
        // Both companions exist, so a count of one shows that the first No ended the export before
        // the thumbnail was asked about.
        EXPECT_EQ(no.count, 1);
        EXPECT_EQ(no.title.toStdString(), "XJF Export Warning");
        EXPECT_EQ(no.text.toStdString(), "A file named '" + xjf +
                                             "' already exist.\nIf you continue it will be "
                                             "overwritten. Are you sure you want to do this?");
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(ReadFile(xjf), "old");
    EXPECT_EQ(ReadFile(thumb), "old");
    // A missing file reads as empty, so this confirms that no page content was written.
    EXPECT_EQ(ReadFile(m_folder.Path("beam.html")), "");
}

// ---------------------------------------------------------------- plot

class PlotDialog : public app_test_env::CommandTest
{
  protected:
    // Leaves an active plot with three curves for the tests to export. The project has to come
    // before the plot, and the plot before its curves.
    void SetUp() override
    {
        app_test_env::CommandTest::SetUp();
        // A fatal failure or a skip in the base fixture only returns from its own SetUp, so this
        // one has to stop by itself.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_EQ(Run("project new"), 256u);
        ASSERT_EQ(Run("plot new P"), 256u) << Messages();
        plot = NGGetProject()->GetPlotManager()->GetActivePlot();
        ASSERT_NE(plot, nullptr);
        XJFloatArray x, y;
        // All three curves share the points (0, 0), (1, 1) and (2, 4). They differ only by name,
        // and the tests rely on their order: list item 1 is B.
        for (int i = 0; i < 3; ++i)
        {
            x.SetGrow(i, float(i));
            y.SetGrow(i, float(i * i));
        }
        for (const char* name : {"A", "B", "C"})
            ASSERT_NE(plot->AddDerivedCurve(name, x, y), nullptr);
        window = plot->GetPlotWindow();
        ASSERT_NE(window, nullptr);
    }
    NGPOPlot* plot = nullptr;
    NGPlot* window = nullptr;
};

TEST_F(PlotDialog, CurvesSeparatorHeaderAndType)
{
    NGPlotExportDialog dialog(window, nullptr, "plotexportdialog", true);
    ASSERT_EQ(dialog.m_pListBoxCurves->count(), 3);
    EXPECT_TRUE(dialog.m_pBtnSave->isEnabled());
    EXPECT_TRUE(dialog.m_pRadioPlainText->isChecked());
    EXPECT_TRUE(dialog.m_pEditFileName->text().endsWith(QStringLiteral("CorvexPelta.txt")))
        << dialog.m_pEditFileName->text().toStdString();
    // An empty curve text stands for the full selection, which is how the dialog starts. A partial
    // one lists the names with a bar between them, such as A|C.
    EXPECT_EQ(S(dialog.GetRequest().curves), "");
    EXPECT_EQ(S(dialog.GetRequest().separator), "space");

    dialog.m_pListBoxCurves->item(1)->setSelected(false);
    EXPECT_EQ(S(dialog.GetRequest().curves), "A|C");
    dialog.m_pListBoxCurves->clearSelection();
    // No selection would also have no names to list, so saving is disabled until something is
    // selected again.
    EXPECT_FALSE(dialog.m_pBtnSave->isEnabled());
    dialog.m_pBtnSelectAll->click();
    EXPECT_TRUE(dialog.m_pBtnSave->isEnabled());

    dialog.m_pRadioUserDefined->setChecked(true);
    EXPECT_TRUE(dialog.m_pEditUserDefined->isEnabled());
    // The user's own separator is taken as typed, so it is empty until the field is filled.
    EXPECT_EQ(S(dialog.GetRequest().separator), "");
    dialog.m_pEditUserDefined->setText(QStringLiteral(";"));
    EXPECT_EQ(S(dialog.GetRequest().separator), ";");
    dialog.m_pTextEditHeader->setPlainText(QStringLiteral("my header"));
    // The header text is passed on only while its box is checked, even if something has been
    // typed.
    EXPECT_EQ(S(dialog.GetRequest().header), "");
    dialog.m_pCheckWriteHeader->setChecked(true);
    EXPECT_EQ(S(dialog.GetRequest().header), "my header");

    // The folder has a dot as well, to show that changing the type touches only the end of the
    // file name.
    dialog.m_pEditFileName->setText(QStringLiteral("/d/x.y/curves.txt"));
    dialog.m_pRadioXJF->setChecked(true);
    EXPECT_EQ(dialog.m_pEditFileName->text().toStdString(), "/d/x.y/curves.xjf");
    EXPECT_FALSE(dialog.m_pButtonGroupSeparator->isEnabled());
    EXPECT_FALSE(dialog.m_pGroupBoxFileHeader->isEnabled());
    // Still passed with the request.
    EXPECT_EQ(S(dialog.GetRequest().separator), ";");
    EXPECT_EQ(S(dialog.GetRequest().type), "xjf");
    dialog.m_pRadioPlainText->setChecked(true);
    EXPECT_EQ(dialog.m_pEditFileName->text().toStdString(), "/d/x.y/curves.txt");
    // A name without an extension stays as it is when the type changes.
    dialog.m_pEditFileName->setText(QStringLiteral("/d/x.y/curves"));
    dialog.m_pRadioXJF->setChecked(true);
    EXPECT_EQ(dialog.m_pEditFileName->text().toStdString(), "/d/x.y/curves");
}

TEST(PlotDialogExtension, OnlyAnExtensionOfTheNameChanges)
{
    // Only what follows the last dot of the name is replaced, so a.b.txt becomes a.b.xjf. A
    // leading dot doesn't start an extension, and both slash and backslash end the folder part, so
    // dots before them don't count.
    struct Case
    {
        const char* name;
        const char* changed;
    } cases[] = {{"a.txt", "a.xjf"},         {"dir.d/a", "dir.d/a"}, {".hidden", ".hidden"},
                 {"c:\\x.y\\a", "c:\\x.y\\a"}, {"a.b.txt", "a.b.xjf"}, {"noext", "noext"}};
    for (const Case& c : cases)
        EXPECT_EQ(NGPlotExportDialog::ChangeExtension(QString::fromLatin1(c.name),
                                                      QStringLiteral("xjf"))
                      .toStdString(),
                  c.changed)
            << c.name;
}

TEST_F(PlotDialog, OkExportsTheChosenCurvesAndABlankNameWritesNothing)
{
    corvex_test::TempFolder folder("plotdialog");
    NGPlotExportDialog dialog(window, nullptr, "plotexportdialog", true);
    // Takes B out of the selection, leaving A and C to be exported.
    dialog.m_pListBoxCurves->item(1)->setSelected(false);
    // A name made of spaces counts as no name: the dialog reports it, writes nothing and stays
    // open.
    dialog.m_pEditFileName->setText(QStringLiteral("   "));
    dialog.show();
    {
        app_test_env::BoxWatcher ok(QMessageBox::Ok);
        dialog.m_pBtnSave->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(ok.count, 1);
        EXPECT_EQ(ok.text.toStdString(), "A filename must be specified.");
    }
    EXPECT_TRUE(dialog.isVisible());
    // The XJF plot file names its series.
    dialog.m_pRadioXJF->setChecked(true);
    const std::string out = folder.Path("curves.xjf");
    dialog.m_pEditFileName->setText(QString::fromStdString(out));
    dialog.m_pBtnSave->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const std::string text = ReadFile(out);
    // The series are numbered in the order written, not by their place in the list, so C becomes
    // series 2 once B is left out.
    EXPECT_NE(text.find("%SERIES 1\n%SERIES_NAME \"A\""), std::string::npos) << text;
    EXPECT_NE(text.find("%SERIES 2\n%SERIES_NAME \"C\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"B\""), std::string::npos) << text;
    EXPECT_TRUE(Said("2D plot data exported to file " + out)) << Messages();
}

// The workspace's entry opens the dialog for its row's plot, modal, under
// the name the plot lists give it.
TEST_F(PlotDialog, WorkspaceEntryOpensTheDialogForTheRowsPlot)
{
    NGListViewGlobalObjects tree(nullptr, "tree");
    // Fills the tree from the current project, so the plot made in SetUp has a row to find.
    tree.Refresh();
    QTreeWidgetItem* row = nullptr;
    // Looks for a child whose text starts with the plot's name under the top-level item with ID
    // 1024. The ID check keeps out rows of other groups that happen to begin with the same letter.
    for (int i = 0; i < tree.topLevelItemCount() && !row; ++i)
        for (int k = 0; k < tree.topLevelItem(i)->childCount(); ++k)
            if (tree.topLevelItem(i)->child(k)->text(0).startsWith(QStringLiteral("P")) &&
                NGListView::Item(tree.topLevelItem(i))->GetID() == 1024)
                row = tree.topLevelItem(i)->child(k);
    ASSERT_NE(row, nullptr);
    // The caller owns the menu, and its actions are used until the end of the test, so the menu
    // must live that long.
    std::unique_ptr<QMenu> menu(tree.CreateContextMenu(row));
    ASSERT_NE(menu, nullptr);
    QAction* entry = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Export Plot Data..."))
            entry = a;
    ASSERT_NE(entry, nullptr);
    std::string seen;
    // The menu action runs the dialog modally and returns only when it closes. The timer is
    // therefore set beforehand and fires inside the dialog's event loop, where it notes what is
    // open and rejects it.
    QTimer::singleShot(0,
                       [&seen]
                       {
                           auto* dialog = qobject_cast<NGPlotExportDialog*>(
                               QApplication::activeModalWidget());
                           if (!dialog)
                           {
                               seen = "no dialog";
                               // Another modal window has to be closed here too, or the menu
                               // action would wait for it and the test would hang.
                               if (QWidget* w = QApplication::activeModalWidget())
                                   w->close();
                               return;
                           }
                           // Records the object name and the number of curves, so one comparison
                           // covers both: the right dialog, filled from the right plot.
                           seen = dialog->objectName().toStdString() + " " +
                                  std::to_string(dialog->m_pListBoxCurves->count());
                           dialog->reject();
                       });
    tree.RunMenuAction(entry);
    // The timer must not outlive this test when no dialog ran.
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, "plotexportdialog 3");
}

TEST_F(PlotDialog, WithoutAPlotTheListIsEmptyAndOkDisabled)
{
    // A null plot is a permitted argument: the dialog still opens, with no curves and nothing to
    // save.
    NGPlotExportDialog dialog(nullptr);
    EXPECT_EQ(dialog.m_pListBoxCurves->count(), 0);
    EXPECT_FALSE(dialog.m_pBtnSave->isEnabled());
    NGDocInfo info;
    // The help text doesn't depend on a plot, so it is complete here as well.
    ASSERT_EQ(dialog.GetDocInfo(&info), 1);
    EXPECT_EQ(S(info.GetKey()), "plotexportdlg");
    EXPECT_EQ(info.GetNumChildren(), 6);
}

} // namespace test_export_dialogs
