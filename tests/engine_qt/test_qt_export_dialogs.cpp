// The image export dialog (file name, type and resolution), the print
// dialog (start size, proportions, printing to a PDF file and the view's
// colours given back) and the text browser saving its page as HTML.
#include "qt_test_app.h"

#include "XJGImageExportDialog.h"
#include "XJQPrintDialog.h"

#include "XJOBackground.h"
#include "XJODrawSettings.h"
#include "XJOView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <fstream>
#include <iterator>

namespace test_qt_export_dialogs
{

// Drives the image export dialog, the print dialog and the text browser through their widgets, and
// checks both what they show and what lands on disk. Output goes to the test temp directory by way
// of TempPath, and ReadAll fetches it back as raw bytes. A modal message box is answered by
// MessageCatcher, which has to exist before the click that opens the box. TestPrintDialog supplies
// the picture to print, while SetGradient and ExpectGradient bracket a print to show that the view
// gets its colours back. The last export name, the last format and the printer outlive a single
// dialog, so a test that changes the remembered name puts it back.
std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + name;
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string, so the checks on the result fail without a crash.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Closes the next message box and keeps its caption and text.
struct MessageCatcher
{
    QString caption, text;
    // The zero timer only queues the work; it runs once an event loop turns, which here is the
    // loop of the message box itself. The callback writes through this, so the catcher has to live
    // until then. If no message box is active at that moment, both strings stay empty.
    MessageCatcher()
    {
        QTimer::singleShot(
            0,
            [this]()
            {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                {
                    // Caption and text are copied before accept, because the box may be gone as
                    // soon as its loop ends.
                    caption = box->windowTitle();
                    text = box->text();
                    box->accept();
                }
            });
    }
};

std::string Name(XJGImageExportDialog& dialog)
{
    return dialog.m_pEditFileName->text().toStdString();
}

TEST(QtImageExportDialog, OffersTheRememberedNameTypeAndViewSize)
{
    QT_TEST_REQUIRE_APP();
    XJView view(0);
    view.SetViewport(0, 0, 400, 300);
    XJGImageExportDialog dialog(&view, true, nullptr);
    // The name is the remembered "Image" plus the extension of the remembered format. This holds
    // only while both have their start values, which is why AcceptRemembersNameAndFormat restores
    // them.
    EXPECT_EQ(Name(dialog), "Image.bmp");
    EXPECT_STREQ(~dialog.GetFormat(), "BMP");
    int width = 0, height = 0;
    dialog.GetImageSize(width, height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Export to Image File");

    // Choosing JPEG in the type box: the format's own name is the extension.
    const int jpeg = dialog.m_pComboType->findText("JPEG");
    ASSERT_GE(jpeg, 0);
    dialog.m_pComboType->setCurrentIndex(jpeg);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // has to emit it.
    emit dialog.m_pComboType->activated(jpeg);
    EXPECT_EQ(Name(dialog), "Image.jpeg");
    dialog.m_pEditFileName->setText("picture");
    // A name typed without an extension gets one when the format changes: picture becomes
    // picture.png.
    dialog.SetFormat("PNG");
    EXPECT_EQ(Name(dialog), "picture.png");
    // An unknown format name is ignored and the PNG chosen before stays.
    dialog.SetFormat("NOSUCH");
    EXPECT_STREQ(~dialog.GetFormat(), "PNG");
}

TEST(QtImageExportDialog, FileNamesAndTheMissingNameWarning)
{
    QT_TEST_REQUIRE_APP();
    XJGImageExportDialog dialog(nullptr, true, nullptr);
    dialog.SetFormat("PNG");
    // The blanks around the name are dropped and the extension is added when the name is fetched,
    // so "  pic " gives pic.png.
    dialog.m_pEditFileName->setText("  pic ");
    EXPECT_STREQ(~dialog.GetFileName(false), "pic.png");
    // Only the directory of the default path counts: /data/out/ goes before the typed name, and
    // old.bmp is not used.
    dialog.SetDefaultPath("/data/out/old.bmp");
    EXPECT_STREQ(~dialog.GetFileName(false), "/data/out/pic.png");
    // An absolute path wins over the default directory, and its own extension stays even though
    // the format is PNG.
    dialog.m_pEditFileName->setText("/elsewhere/pic.tif");
    EXPECT_STREQ(~dialog.GetFileName(false), "/elsewhere/pic.tif");

    // A bare directory: OK stays enabled, pressing it warns and keeps the
    // dialog open.
    dialog.m_pEditFileName->setText("/tmp/dir/");
    EXPECT_TRUE(dialog.m_pBtnSave->isEnabled());
    // Has to be created before the click, which doesn't return until the box is closed.
    MessageCatcher catcher;
    dialog.m_pBtnSave->click();
    EXPECT_EQ(catcher.caption.toStdString(), "Image Export");
    EXPECT_EQ(catcher.text.toStdString(), "A filename must be specified.");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // Blanks alone count as no name and disable the button, while the directory above is text and
    // is refused only on pressing.
    dialog.m_pEditFileName->setText("   ");
    EXPECT_FALSE(dialog.m_pBtnSave->isEnabled());
}

TEST(QtImageExportDialog, ProportionsFollowTheKeepBox)
{
    QT_TEST_REQUIRE_APP();
    XJView view(0);
    view.SetViewport(0, 0, 400, 300);
    XJGImageExportDialog dialog(&view, true, nullptr);
    // The 400 x 300 viewport sets the proportions: 1000 * 300 / 400 = 750.
    dialog.m_pSBWidth->setValue(1000);
    EXPECT_EQ(dialog.m_pSBHeight->value(), 750);
    // With the box off, each side can change alone, and the ratio, height over width, follows: 500
    // / 1000 = 0.5.
    dialog.m_pCheckKeepAspectRatio->setChecked(false);
    dialog.m_pSBHeight->setValue(500);
    EXPECT_EQ(dialog.m_pSBWidth->value(), 1000);
    EXPECT_DOUBLE_EQ(dialog.GetAspectRatio(), 0.5);
    // Ticking the box again keeps the ratio of the free edit instead of going back to the
    // viewport's: 300 * 0.5 = 150.
    dialog.m_pCheckKeepAspectRatio->setChecked(true);
    dialog.m_pSBWidth->setValue(300);
    EXPECT_EQ(dialog.m_pSBHeight->value(), 150);
    // With kept proportions both values can't hold. The height wins, and the width becomes 600 /
    // 0.5 = 1200 instead of 800.
    dialog.SetImageSize(800, 600);
    int width = 0, height = 0;
    dialog.GetImageSize(width, height);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(width, 1200);
}

TEST(QtImageExportDialog, AcceptRemembersNameAndFormat)
{
    QT_TEST_REQUIRE_APP();
    {
        // This dialog is destroyed before the next one is built, so the name can reach the second
        // only through the remembered values.
        XJGImageExportDialog dialog(nullptr, true, nullptr);
        dialog.m_pEditFileName->setText("shot");
        dialog.SetFormat("PNG");
        dialog.m_pBtnSave->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_STREQ(~XJGImageExportDialog::GetLastFileName(), "shot.png");
        EXPECT_STREQ(~XJGImageExportDialog::GetLastFormat(), "PNG");
    }
    {
        XJGImageExportDialog next(nullptr, true, nullptr);
        EXPECT_EQ(Name(next), "shot.png");
        // Back to the start values for the other tests of this process.
        next.m_pEditFileName->setText("Image");
        next.SetFormat("BMP");
        next.m_pBtnSave->click();
    }
    EXPECT_STREQ(~XJGImageExportDialog::GetLastFormat(), "BMP");
    // Accepting stores the name with its extension, as shot.png showed, so the bare start name is
    // set once more.
    XJGImageExportDialog::SetLastFileName("Image");
}

// A print dialog whose picture is a plain one, or none.
class TestPrintDialog : public XJQPrintDialog
{
  public:
    TestPrintDialog(XJView* view, bool picture)
        : XJQPrintDialog(nullptr, nullptr, view), m_bPicture(picture)
    {
        // Nobody is there to close a failure box, so it is kept from being shown; GetMessageBox
        // still lets a test read it.
        SetShowFailures(false);
    }
    void Print() { slotPrint(); }
    // Starts with a red of 1, so a 255 found later proves that CreatePrintImage ran and saw a
    // white background.
    XJColor seenBackground{1, 2, 3};

  protected:
    // Called during slotPrint, while the view has its printing colours. That is why the background
    // is noted here: before and after the print the view shows its own colours again. Returning
    // false stands for a picture that could not be made.
    bool CreatePrintImage(int width, int height, QPixmap& pixmap) override
    {
        if (!m_bPicture)
            return false;
        pixmap = QPixmap(width, height);
        pixmap.fill(Qt::red);
        seenBackground = view()->GetBackground().GetCenterColor();
        return true;
    }
    XJView* view() { return m_pViewForTest; }

  public:
    // Has to be set before a print with a picture, since CreatePrintImage reads the background
    // through it. Without a picture that method returns earlier and the pointer may stay null.
    XJView* m_pViewForTest = nullptr;

  private:
    bool m_bPicture;
};

// All five background colours and the text colour differ from each other, so a colour that is lost
// or put back in the wrong corner shows up in ExpectGradient.
void SetGradient(XJView& view)
{
    XJBackground& background = view.GetBackground();
    background.SetType(1, false);
    background.SetCenterColor(XJColor(10, 20, 30));
    background.SetTopLeftColor(XJColor(40, 50, 60));
    background.SetTopRightColor(XJColor(70, 80, 90));
    background.SetBottomLeftColor(XJColor(100, 110, 120));
    background.SetBottomRightColor(XJColor(130, 140, 150));
    view.GetDrawSettings().SetTextColor(XJColor(200, 100, 50));
}

void ExpectGradient(XJView& view)
{
    const XJBackground& background = view.GetBackground();
    EXPECT_EQ(background.GetType(), 1);
    const XJColor expected[] = {
        {10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}, {130, 140, 150}};
    // The order has to match the expected table: centre, top left, top right, bottom left, bottom
    // right.
    const XJColor actual[] = {background.GetCenterColor(), background.GetTopLeftColor(),
                              background.GetTopRightColor(), background.GetBottomLeftColor(),
                              background.GetBottomRightColor()};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(actual[i].r, expected[i].r) << i;
        EXPECT_EQ(actual[i].g, expected[i].g) << i;
        EXPECT_EQ(actual[i].b, expected[i].b) << i;
    }
    const XJColor text = view.GetDrawSettings().GetTextColor();
    EXPECT_EQ(int(text.r), 200);
    EXPECT_EQ(int(text.g), 100);
    EXPECT_EQ(int(text.b), 50);
}

TEST(QtPrintDialog, StartSizeAndProportions)
{
    QT_TEST_REQUIRE_APP();
    // No viewport is set, so there is no size to offer and both boxes start at 1, not 0.
    XJView empty(0);
    XJQPrintDialog zero(nullptr, nullptr, &empty);
    EXPECT_EQ(zero.m_pSBWidth->value(), 1);
    EXPECT_EQ(zero.m_pSBHeight->value(), 1);
    EXPECT_EQ(zero.m_pLabelStatus->text().toStdString(), "Ready");

    XJView view(0);
    view.SetViewport(0, 0, 800, 600);
    XJQPrintDialog dialog(nullptr, nullptr, &view);
    EXPECT_EQ(dialog.m_pSBWidth->value(), 800);
    // Proportions are kept from the start: 400 * 600 / 800 = 300.
    dialog.m_pSBWidth->setValue(400);
    EXPECT_EQ(dialog.m_pSBHeight->value(), 300);
    EXPECT_EQ(XJQPrintDialog::GetPrinter()->copyCount(), 1);
}

TEST(QtPrintDialog, PrintsToPdfAndGivesTheColoursBack)
{
    QT_TEST_REQUIRE_APP();
    XJView view(0);
    view.SetViewport(0, 0, 40, 30);
    SetGradient(view);
    const std::string path = TempPath("print.pdf");
    // Removes the result of an earlier run, so the check of the file's first bytes can't pass on
    // an old file.
    QFile::remove(QString::fromStdString(path));
    TestPrintDialog dialog(&view, true);
    dialog.m_pViewForTest = &view;
    // GetPrinter is static and the print slot uses the same printer, so settings made here reach a
    // dialog that already exists.
    QPrinter* printer = XJQPrintDialog::GetPrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(path));
    // A coarse page keeps the scaled picture small.
    printer->setResolution(72);
    dialog.Print();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ReadAll(path).substr(0, 5), "%PDF-");
    // Drawn on white, given back exactly.
    EXPECT_EQ(int(dialog.seenBackground.r), 255);
    ExpectGradient(view);
    EXPECT_EQ(dialog.m_pLabelStatus->text().toStdString(), "Ready");
}

TEST(QtPrintDialog, NoPictureReportsTheFailure)
{
    QT_TEST_REQUIRE_APP();
    XJView view(0);
    view.SetViewport(0, 0, 40, 30);
    SetGradient(view);
    const std::string path = TempPath("failed.pdf");
    QPrinter* printer = XJQPrintDialog::GetPrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(path));
    TestPrintDialog dialog(&view, false);
    dialog.Print();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // An ASSERT, because the next lines go through this pointer.
    ASSERT_NE(dialog.GetMessageBox(), nullptr);
    EXPECT_EQ(dialog.GetMessageBox()->windowTitle().toStdString(), "Printing failed");
    EXPECT_EQ(dialog.GetMessageBox()->text().toStdString(), "Couldn't create image for printing.");
    EXPECT_EQ(dialog.GetMessageBox()->icon(), QMessageBox::Critical);
    // The colours have to come back on the failure path too.
    ExpectGradient(view);
}

TEST(QtTextBrowser, SavesThePageAsUtf8Html)
{
    QT_TEST_REQUIRE_APP();
    XJQTextBrowser browser;
    // The literal is split after \x9f because a hex escape takes in every hex digit that follows,
    // and the next letter, e, is one.
    browser.setHtml(QString::fromUtf8("<p>Gr\xc3\xbc\xc3\x9f"
                                      "e \xe2\x80\x94 \xce\xbb</p>"));
    EXPECT_FALSE(browser.SaveHTML(""));
    EXPECT_FALSE(browser.SaveHTML("   "));
    EXPECT_FALSE(browser.SaveHTML(TempPath("no/such/dir/info.html").c_str()));
    const std::string path = TempPath("info.html");
    ASSERT_TRUE(browser.SaveHTML(path.c_str()));
    const std::string text = ReadAll(path);
    // The exact bytes are looked for, so a page saved with entities or in another encoding would
    // fail.
    EXPECT_NE(text.find("Gr\xc3\xbc\xc3\x9f"
                        "e \xe2\x80\x94 \xce\xbb"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<html>"), std::string::npos);

    // The caller owns the menu, hence the delete at the end.
    QMenu* menu = browser.createPopupMenu(QPoint());
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QString("-") : action->text());
    EXPECT_EQ(texts.join("|").toStdString(),
              "Copy|Select All|-|Save as HTML...|Show in Web Browser");
    menu->actions().last()->trigger(); // does nothing in the base class
    delete menu;
}

} // namespace test_qt_export_dialogs
