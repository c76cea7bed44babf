// The File menu's exports: the names they propose, and the XJF and XJFx
// dialogs' settings (absent keys keep the defaults, sizes of 0 or below are
// ignored, no password is ever stored) and their checks before exporting.
#include "app_test_env.h"

#include "NGMainWindow.h"
#include "NGSettings.h"
#include "NGXJFExportDialog.h"
#include "NGXJFxExportDialog.h"

#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

namespace test_export_actions
{
// An earlier export wins, with its suffix forced to .xjfx: /out/last.bin gives /out/last.xjfx even
// without a database. Otherwise the first file's path is used with the suffix replaced, and a
// source that is already .xjfx, in either letter case, gets _exp so that the proposal does not
// name the source itself.
TEST(ExportActions, XJFxProposesTheLastExportOrAFileBesideTheSource)
{
    const struct
    {
        const char* last;
        bool hasDatabase;
        // When this is empty the name is used instead, so model.d3plot gives model.xjfx, and with
        // both empty the result is export.xjfx. A file such as /data/.op2 has nothing before its
        // suffix, so CorvexPelta stands in for the base name and the folder is kept.
        const char* firstFile;
        const char* name;
        const char* proposal;
    } cases[] = {
        {"", true, "/data/run1.xjfx", "run1.xjfx", "/data/run1_exp.xjfx"},
        {"", true, "/data/run1.XJFX", "run1", "/data/run1_exp.xjfx"},
        {"", true, "/data/run1.op2", "run1.op2", "/data/run1.xjfx"},
        {"/out/last.xjfx", true, "/data/run1.op2", "run1.op2", "/out/last.xjfx"},
        {"/out/last.bin", false, "", "", "/out/last.xjfx"},
        {"", true, "", "model.d3plot", "model.xjfx"},
        {"", true, "", "", "export.xjfx"},
        {"", true, "/data/.op2", "x", "/data/CorvexPelta.xjfx"},
        {"", false, "", "", "export.xjfx"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(~NGMainWindow::ProposeXJFxExportFile(XJString(c.last), c.hasDatabase,
                                                          XJString(c.firstFile), XJString(c.name)),
                     c.proposal)
            << c.firstFile << " " << c.name;
}

// The suffix _exp depends on the source's extension, compared without regard to case, and on the
// target directory being the start folder. The format exported to plays no part: run1.XJF exported
// as html gives run1_exp.html. Nor does the source's own folder, which is /data in that row.
TEST(ExportActions, XJFAddsExpOnlyForAnXJFSourceInTheStartFolder)
{
    const struct
    {
        const char* database;
        const char* directory;
        const char* extension;
        const char* name;
    } cases[] = {
        {"run1.xjf", "/start", "xjf", "run1_exp.xjf"},
        {"/data/run1.XJF", "/start", "html", "run1_exp.html"},
        {"run1.xjf", "/elsewhere", "xjf", "run1.xjf"},
        {"run1.op2", "/start", "xjf", "run1.xjf"},
        {"", "/start", "xjf", "CorvexPelta.xjf"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(~NGMainWindow::ProposeExportName(XJString(c.database),
                                                      QString::fromUtf8(c.directory),
                                                      QStringLiteral("/start"), c.extension),
                     c.name)
            << c.database << " " << c.directory;
}

// The exports compare folders with it: no text and a blank one differ.
TEST(ExportActions, StringsDifferWhenExactlyOneIsMissingOrTheTextsDiffer)
{
    // Texts are compared exactly, so a trailing slash or a different letter case makes two folders
    // differ. Two missing texts are equal, while a missing one differs from an empty one in either
    // order.
    const struct
    {
        const char* a;
        const char* b;
        bool differ;
    } cases[] = {
        {nullptr, nullptr, false}, {"/out", "/out", false}, {"", "", false},
        {nullptr, "", true},       {"", nullptr, true},     {"/out", nullptr, true},
        {nullptr, "/out", true},   {"/out", "/out/", true}, {"/Out", "/out", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NGStringsDiffer(c.a, c.b), c.differ)
            << (c.a ? c.a : "(null)") << " | " << (c.b ? c.b : "(null)");
}

// The dialogs' protected export, for the test to press OK with.
class XjfDialog : public NGXJFExportDialog
{
  public:
    XjfDialog() : NGXJFExportDialog(nullptr, "xjfexportdialog", nullptr, true) {}
    bool PressOK() { return SlotExport(); }
};

// Replaces the question about an existing file with a fixed answer, so that no box waits for a
// user and the test can count how often it was asked.
class XjfxDialog : public NGXJFxExportDialog
{
  public:
    XjfxDialog() : NGXJFxExportDialog(nullptr, "xjfxexportdialog", nullptr, true) {}
    bool PressOK() { return SlotExport(); }
    int asked = 0;

  protected:
    int AskAppendOrOverwrite(const QString&) override
    {
        ++asked;
        // The existing-file test relies on this answer to stop the export.
        return 2;
    }
};

// The tests work on the application's own settings object and on a last password that outlives a
// dialog. Both are cleared before and after each test, so that no test sees what another one
// stored.
class ExportDialogSettings : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body but still run TearDown, which is why
        // TearDown checks settings for null.
        if (!app_test_env::App())
            GTEST_FAIL() << "no application object";
        settings = app_test_env::App()->GetSettings();
        Clear();
        NGXJFxExportDialog::ClearLastPassword();
    }
    void TearDown() override
    {
        if (settings)
            Clear();
        NGXJFxExportDialog::ClearLastPassword();
    }
    void Clear()
    {
        // Removing a group name removes the keys below it. ExportXJF does not cover ExportXJFx, so
        // each needs its own call.
        settings->remove(QStringLiteral("ExportXJF"));
        settings->remove(QStringLiteral("ExportXJFx"));
        settings->sync();
    }
    NGSettings* settings = nullptr;
};

TEST_F(ExportDialogSettings, AbsentKeysKeepTheDefaultsAndStoredOnesAreRead)
{
    {
        XjfDialog dialog;
        EXPECT_TRUE(dialog.m_pCompressFile->isChecked());
        EXPECT_TRUE(dialog.m_pExportPolygonModel->isChecked());
        EXPECT_TRUE(dialog.m_pSavePreviewBtn->isChecked());
        EXPECT_FALSE(dialog.m_pCheckStartAnim->isChecked());
        // These two controls are expected in opposite states, and they swap once the stored values
        // below have been read.
        EXPECT_TRUE(dialog.m_pExportFirstOrderNodes->isEnabled());
        EXPECT_FALSE(dialog.m_pExportAllSets->isEnabled());
        EXPECT_EQ(dialog.m_pEditFileName->text(), QStringLiteral("XJFExport"));
    }
    // The default width is taken from a dialog made before anything is stored, so the test need
    // not know the number. It is compared again after a width of 0 was stored and ignored.
    const QString width = XjfDialog().m_pSavePreviewX->text();
    const struct
    {
        // The keys have to match the dialog's spelling letter for letter, VisblePartsOnly
        // included; under another spelling the dialog would find nothing and keep its default.
        const char* key;
        QVariant value;
    } stored[] = {
        {"ExportXJF/CompressDataBlocks", false},
        {"ExportXJF/PolygonModelWithoutElementData", false},
        {"ExportXJF/StartAnimOnOpen", true},
        {"ExportXJF/VisblePartsOnly", true},
        {"ExportXJF/PreviewImageWidth", 0},
        {"ExportXJF/PreviewImageHeight", 333},
        {"ExportXJF/Format", 1},
    };
    for (const auto& s : stored)
        settings->setValue(QString::fromLatin1(s.key), s.value);
    // The dialog reads the settings while it is constructed, so it has to be made after they are
    // stored.
    XjfDialog dialog;
    EXPECT_FALSE(dialog.m_pCompressFile->isChecked());
    EXPECT_FALSE(dialog.m_pExportPolygonModel->isChecked());
    EXPECT_TRUE(dialog.m_pCheckStartAnim->isChecked());
    EXPECT_TRUE(dialog.m_pExportVisiblePartsOnly->isChecked());
    EXPECT_EQ(dialog.m_pSavePreviewX->text(), width);
    EXPECT_EQ(dialog.m_pSavePreviewY->text(), QStringLiteral("333"));
    EXPECT_TRUE(dialog.m_pRadioASCII->isChecked());
    // The dependent controls follow what was read (the settings box as a
    // whole is off for ASCII).
    EXPECT_TRUE(dialog.m_pExportAllSets->isEnabledTo(dialog.m_pGroupBoxSettings));
    // isEnabledTo looks only at the widgets below the box, so it gives the control's own state;
    // isEnabled would be false for both controls while the box is off.
    EXPECT_FALSE(dialog.m_pExportFirstOrderNodes->isEnabledTo(dialog.m_pGroupBoxSettings));

    // A format that names no button leaves the default; the dialog has only
    // Binary (0) and ASCII (1), so 2 is no button either.
    for (int format : {2, 7})
    {
        settings->setValue(QStringLiteral("ExportXJF/Format"), format);
        XjfDialog unknown;
        EXPECT_TRUE(unknown.m_pRadioBinary->isChecked()) << format;
        // Guards the 2 in the loop above: a third button in the group could make that format a
        // valid choice.
        EXPECT_EQ(unknown.m_pButtonGroupFormat->findChildren<QAbstractButton*>().size(), 2);
    }
    settings->setValue(QStringLiteral("ExportXJFx/CompressionLevel"), 12);
    // 12 is outside the list, so the default entry 1 stays selected, while the 9 stored next is
    // used directly as the index.
    EXPECT_EQ(XjfxDialog().m_pCompressionLevel->currentIndex(), 1);
    settings->setValue(QStringLiteral("ExportXJFx/CompressionLevel"), 9);
    EXPECT_EQ(XjfxDialog().m_pCompressionLevel->currentIndex(), 9);
}

// The choices are saved before the file name is looked at, so pressing OK with only blanks as a
// name still updates the settings, then returns false without a message box.
TEST_F(ExportDialogSettings, OKWithABlankNameStoresTheChoicesAndExportsNothing)
{
    XjfDialog dialog;
    dialog.m_pEditFileName->setText(QStringLiteral("   "));
    // Text that is no number is stored as -1, which a later dialog ignores like other sizes of 0
    // or below.
    dialog.m_pSavePreviewX->setText(QStringLiteral("abc"));
    dialog.m_pRadioASCII->setChecked(true);
    app_test_env::BoxWatcher boxes;
    EXPECT_FALSE(dialog.PressOK());
    EXPECT_EQ(boxes.count, 0);
    EXPECT_EQ(settings->value(QStringLiteral("ExportXJF/PreviewImageWidth")).toInt(), -1);
    EXPECT_EQ(settings->value(QStringLiteral("ExportXJF/Format")).toInt(), 1);
    // Checks only that the key was written, whatever its value.
    EXPECT_TRUE(settings->value(QStringLiteral("ExportXJF/VisblePartsOnly")).isValid());
}

TEST_F(ExportDialogSettings, TheXJFxPasswordIsNeverStoredAndAnEmptyOneIsRefused)
{
    {
        XjfxDialog dialog;
        dialog.m_pCheckPassword->setChecked(true);
        dialog.m_pEditPassword->setText(QString());
        // Has to exist before OK is pressed, as it counts the boxes shown while it lives.
        app_test_env::BoxWatcher boxes;
        EXPECT_FALSE(dialog.PressOK());
        // The password is checked before anything is saved, so an empty one costs one message and
        // leaves the settings untouched.
        EXPECT_EQ(boxes.count, 1);
        EXPECT_EQ(
            boxes.text,
            QStringLiteral("Empty string as password is not allowed. Please enter a password."));
        // Nothing was saved.
        EXPECT_FALSE(settings->contains(QStringLiteral("ExportXJFx/EncryptFile")));
    }
    {
        XjfxDialog dialog;
        dialog.m_pCheckPassword->setChecked(true);
        dialog.m_pEditPassword->setText(QStringLiteral("pw-SECRET-1"));
        // The empty file name stops the export after the settings have been saved, which is the
        // state this block needs.
        dialog.m_pEditFileName->setText(QString());
        EXPECT_FALSE(dialog.PressOK());
        // Brings the settings file up to date before its raw bytes are searched for the password.
        settings->sync();
        EXPECT_TRUE(settings->value(QStringLiteral("ExportXJFx/EncryptFile")).toBool());
        QFile file(settings->fileName());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("pw-SECRET-1"));
    }
    // A new run has no password: protection starts off whatever is stored.
    XjfxDialog dialog;
    // EncryptFile is still true from the block above, so this shows that the stored flag alone
    // does not switch protection on.
    EXPECT_FALSE(dialog.m_pCheckPassword->isChecked());
    EXPECT_TRUE(dialog.m_pEditPassword->text().isEmpty());
}

TEST_F(ExportDialogSettings, AnExistingFileIsAskedAboutAndCancelStopsWithTheDialogOpen)
{
    corvex_test::TempFolder temp("xjfx_existing");
    const QString path = QString::fromStdString(temp.Path("there.xjfx"));
    {
        // The block closes the file, so its content is on the disk before the dialog looks at it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not an archive");
    }
    XjfxDialog dialog;
    dialog.m_pEditFileName->setText(path);
    EXPECT_FALSE(dialog.PressOK());
    EXPECT_EQ(dialog.asked, 1);
    // result() is 0 until a dialog is accepted, so this shows that OK did not accept it. A
    // rejected dialog would give 0 as well.
    EXPECT_EQ(dialog.result(), 0);
    // Not an archive: the "Info" text says so rather than failing.
    EXPECT_EQ(NGXJFxExportDialog::CaseNamesText(path, QString()),
              QStringLiteral("The file is empty."));
}

// Only the upper-case closing tag cuts what follows it: after </HTML> the word trailing is lost,
// after </html> the word kept stays. Line feeds go everywhere, but a carriage return is left, so
// "plain\r\ntext" becomes "plain\rtext".
TEST(ExportActions, TheDescriptionIsCutAfterItsClosingTagAndLosesItsLineFeeds)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"<HTML>\n<b>x</b>\n</HTML>\ntrailing", "<HTML><b>x</b></HTML>"},
        {"<html>\na\n</html>\nkept", "<html>a</html>kept"},
        {"plain\r\ntext", "plain\rtext"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NGXJFxExportDialog::CleanDescription(QString::fromUtf8(c.in)).toStdString(),
                  c.out);
}
} // namespace test_export_actions
