// The XJFx export dialog: the case name it proposes from the cases already
// in the chosen archive (also behind a password), a typed name kept, the
// extension it gives the file, and the password cleared with its switch.
#include "qt_test_app.h"

#include "XJGXJFxExportDialog.h"

#include "XJOClock.h"
#include "XJOView.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxXmlDocument.h"
#include "XJOXmlDocument.h"

#include "corvex_test_env.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <initializer_list>
#include <string>

namespace test_qt_xjfx_export_dialog
{

// An archive holding cases of the names, under the password when one is
// given.
void WriteArchive(const std::string& path, std::initializer_list<const char*> names,
                  const char* password = nullptr)
{
    // The assertions in this helper return from the helper alone; the calling test goes on and
    // fails later at its own checks.
    XJFxAccess access;
    ASSERT_TRUE(access.Open(XJString(path.c_str()), 2));
    // The password is set after opening and before the first write, so that the entries written
    // below come under it.
    if (password)
    {
        ASSERT_TRUE(access.SetPassword(XJString(password)));
    }
    XJFxXmlDocument main(true);
    XJDateTime when;
    when.m_year = 2024;
    when.m_month = 1;
    when.m_day = 5;
    ASSERT_TRUE(main.CreateMainDocument("Corvex Pelta", "Brannic", 12, &when));
    ASSERT_TRUE(access.WriteXmlFile("XJF.xml", &main, false));
    // Numbers the cases from 1 in list order, apart from any number in their names: "Case 3" as
    // the second name gets id 2 and the folder "Case002".
    int id = 0;
    for (const char* name : names)
    {
        ++id;
        XJFxXmlDocument doc(true);
        TiXmlElement* root = XJXmlElement::AddChildElement(&doc, "Case", id, XJ_XJFX_NAMESPACE);
        XJXmlElement::SetAttributeString(root, "Name", name);
        XJXmlElement::SetAttributeInt(root, "DatabaseID", 2);
        XJXmlElement::SetAttributeString(root, "Folder", XJString::Format("Case%.3d", id));
        ASSERT_TRUE(access.AddCase(&doc, false));
    }
    // The archive has to be closed before a dialog reads the file by its path.
    ASSERT_TRUE(access.Close());
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

TEST(XjfxExportDialog, ProposesTheCaseAfterTheHighestNumberInTheFile)
{
    QT_TEST_REQUIRE_APP();
    corvex_test::TempFolder folder("xjfxdlg");
    const std::string numbered = folder.Path("numbered.xjfx");
    const std::string words = folder.Path("words.xjfx");
    const std::string negative = folder.Path("negative.xjfx");
    const std::string notArchive = folder.Path("plain.xjfx");
    // The highest number counts and gaps are not filled: 1 and 3 lead to "Case 4", not to the free
    // "Case 2". "Stress" has no number and is passed over.
    WriteArchive(numbered, {"Case 1", "Case 3", "Stress"});
    // "Case two" has the right first word but no digits, so the proposal starts at "Case 1".
    WriteArchive(words, {"Stress", "Case two"});
    // A negative number does not count as a highest one; going on from -5 would propose "Case -4".
    WriteArchive(negative, {"Case -5"});
    {
        // A file that exists but is no archive must be treated like a missing one: no message to
        // answer, just the first proposal.
        FILE* f = fopen(notArchive.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs("not a zip", f);
        fclose(f);
    }
    XJView view(0);
    XJGXJFxExportDialog dialog(nullptr, nullptr, &view);
    EXPECT_EQ(dialog.m_pEditFileName->text(), "Corvex.xjfx");
    EXPECT_EQ(dialog.m_pEditCaseName->text(), "Case 1");
    const struct
    {
        std::string path;
        const char* proposal;
    } cases[] = {{numbered, "Case 4"}, {words, "Case 1"}, {negative, "Case 1"},
                 {notArchive, "Case 1"}, {folder.Path("missing.xjfx"), "Case 1"}};
    // All paths go through the same dialog, so the second step also shows that "Case 4" is taken
    // back when the next file has no numbered case.
    for (const auto& c : cases)
    {
        // Setting the text from code is enough to make the dialog read the file and renew its
        // proposal.
        dialog.m_pEditFileName->setText(Q(c.path));
        EXPECT_EQ(dialog.m_pEditCaseName->text(), c.proposal) << c.path;
    }
    // A typed name stays whatever file is chosen next.
    dialog.m_pEditCaseName->setText("Mine");
    // This file gave "Case 4" above, so the proposal would differ from "Mine" if the typed name
    // were not kept.
    dialog.m_pEditFileName->setText(Q(numbered));
    EXPECT_EQ(dialog.m_pEditCaseName->text(), "Mine");
}

TEST(XjfxExportDialog, APasswordProtectedFileIsListedOnlyWithItsPassword)
{
    QT_TEST_REQUIRE_APP();
    corvex_test::TempFolder folder("xjfxpw");
    const std::string locked = folder.Path("locked.xjfx");
    WriteArchive(locked, {"Case 1", "Case 2"}, "key");
    XJView view(0);
    XJGXJFxExportDialog dialog(nullptr, nullptr, &view);
    dialog.m_pEditFileName->setText(Q(locked));
    // The two cases cannot be listed yet, so the proposal is the one for a file without cases, and
    // it can name a case that is already there.
    EXPECT_EQ(dialog.m_pEditCaseName->text(), "Case 1");
    dialog.m_pCheckPassword->setChecked(true);
    EXPECT_TRUE(dialog.m_pEditPassword->isEnabled());
    // A wrong password behaves like none at all: the proposal stays and nothing interrupts the
    // typing.
    dialog.m_pEditPassword->setText("wrong");
    EXPECT_EQ(dialog.m_pEditCaseName->text(), "Case 1");
    // Changing the password reads the file again without a new file name: the highest case is 2,
    // so 3 is proposed.
    dialog.m_pEditPassword->setText("key");
    EXPECT_EQ(dialog.m_pEditCaseName->text(), "Case 3");
    EXPECT_EQ(dialog.m_pEditPassword->echoMode(), QLineEdit::Password);
    // Switching the protection off forgets the password.
    dialog.m_pCheckPassword->setChecked(false);
    EXPECT_TRUE(dialog.m_pEditPassword->text().isEmpty());
    EXPECT_FALSE(dialog.m_pEditPassword->isEnabled());
}

TEST(XjfxExportDialog, LeavingTheFileNameGivesItTheArchiveExtension)
{
    QT_TEST_REQUIRE_APP();
    XJView view(0);
    XJGXJFxExportDialog dialog(nullptr, nullptr, &view);
    // Unlike the XJF dialog, this one replaces a known other extension: "result.xjf" becomes
    // "result.xjfx". A dot in a folder name is not taken for an extension, so "/a/b.c/r" gets one
    // added.
    const struct
    {
        const char* typed;
        const char* shown;
    } names[] = {{"result", "result.xjfx"}, {"result.xjf", "result.xjfx"}, {"/a/b.c/r", "/a/b.c/r.xjfx"}};
    for (const auto& n : names)
    {
        dialog.m_pEditFileName->setText(n.typed);
        // Setting the text does not count as leaving the field, so the slot is called directly. It
        // is found by its name at run time; renaming the slot would not break the build but would
        // fail the comparison below.
        QMetaObject::invokeMethod(&dialog, "SlotUpdateFileExtension");
        EXPECT_EQ(dialog.m_pEditFileName->text(), n.shown) << n.typed;
    }
}

TEST(XjfxExportDialog, EnableRulesFollowPolygonModelAndPreview)
{
    QT_TEST_REQUIRE_APP();
    XJView view(0);
    XJGXJFxExportDialog dialog(nullptr, nullptr, &view);
    // The password field starts locked because the protection switch starts off.
    EXPECT_FALSE(dialog.m_pEditPassword->isEnabled());
    EXPECT_FALSE(dialog.m_pExportFirstOrderNodes->isEnabled());
    dialog.m_pExportPolygonModel->setChecked(true);
    EXPECT_TRUE(dialog.m_pExportFirstOrderNodes->isEnabled());
    EXPECT_FALSE(dialog.m_pExportAllSets->isEnabled());
    dialog.m_pSavePreviewBtn->setChecked(true);
    EXPECT_TRUE(dialog.m_pSavePreviewX->isEnabled());
}

} // namespace test_qt_xjfx_export_dialog
