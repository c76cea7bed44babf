// The XJFx export dialog appending to a signed archive: a case without a
// signature would no longer match the one the archive holds, so the dialog
// says so and stops before the export, leaving the file byte for byte as it
// was; with the signature box on, no such refusal comes.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGXJFxExportDialog.h"

#include "XJOClock.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxXmlDocument.h"

#include "corvex_test_env.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace test_xjfx_dialog_append
{

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A signed archive on disk: the main document and one database entry.
bool WriteSignedArchive(const std::string& path)
{
    XJFxAccess access;
    if (!access.Open(XJString(path.c_str()), 2))
        return false;
    access.SetCreateDigitalSignature(true);
    XJFxXmlDocument main(true);
    XJDateTime when;
    if (!main.CreateMainDocument("Corvex Pelta", "Brannic", 12, &when) ||
        !access.WriteXmlFile("XJF.xml", &main, false) ||
        !access.WriteDataRaw("Database001\\Nodes.dat", "node bytes", 10, false))
        return false;
    return access.Close();
}

// Answers the append-or-overwrite question with Append, as a user would.
class AppendingDialog : public NGXJFxExportDialog
{
  public:
    AppendingDialog() : NGXJFxExportDialog(nullptr, "xjfxexportdlg", nullptr) {}
    int asked = 0;

  protected:
    int AskAppendOrOverwrite(const QString&) override
    {
        ++asked;
        return 0;
    }
};

class XJFxDialogAppend : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        ASSERT_TRUE(WriteSignedArchive(m_archive));
        XJFxAccess check;
        ASSERT_TRUE(check.Open(XJString(m_archive.c_str()), 1));
        XJString stored;
        ASSERT_TRUE(check.GetDigitalSignature(&stored));
        ASSERT_FALSE(stored.IsBlank()) << "the fixture must carry a signature";
        check.Close();
        m_before = FileBytes(m_archive);
    }
    corvex_test::TempFolder m_folder{"xjfxdialogappend"};
    std::string m_archive = m_folder.Path("signed.xjfx");
    std::string m_before;
};

TEST_F(XJFxDialogAppend, UnsignedCaseIsRefusedWithTheReasonAndTheFileKept)
{
    AppendingDialog dialog;
    dialog.SetFileName(XJString(m_archive.c_str()));
    dialog.m_pEditCaseName->setText(QStringLiteral("Second"));
    dialog.m_pCheckPassword->setChecked(false);
    dialog.m_pEditPassword->clear();
    dialog.m_pCheckSignature->setChecked(false);
    dialog.show();
    {
        app_test_env::BoxWatcher ok(QMessageBox::Ok);
        dialog.m_pBtnSave->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.asked, 1);
        ASSERT_EQ(ok.count, 1);
        EXPECT_EQ(ok.title.toStdString(), "XJFx Export Warning");
        EXPECT_NE(ok.text.toStdString().find("The file has a digital signature"),
                  std::string::npos)
            << ok.text.toStdString();
        EXPECT_EQ(ok.icon, int(QMessageBox::Warning));
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(FileBytes(m_archive), m_before);
    // No working copy is left beside the file.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(m_folder.Dir()))
    {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(XJFxDialogAppend, SignedCaseIsNotRefused)
{
    AppendingDialog dialog;
    dialog.SetFileName(XJString(m_archive.c_str()));
    dialog.m_pEditCaseName->setText(QStringLiteral("Second"));
    dialog.m_pCheckPassword->setChecked(false);
    dialog.m_pEditPassword->clear();
    dialog.m_pCheckSignature->setChecked(true);
    dialog.show();
    app_test_env::BoxWatcher ok(QMessageBox::Ok);
    dialog.m_pBtnSave->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_EQ(ok.text.toStdString().find("digital signature"), std::string::npos)
        << ok.text.toStdString();
}

} // namespace test_xjfx_dialog_append
