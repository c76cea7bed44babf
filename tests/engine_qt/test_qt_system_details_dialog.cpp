// The engine's system details dialog on its own: its rows, the lines added
// by callers, the report saved as a file and copied to the clipboard.
#include "qt_test_app.h"

#include "XJGSystemDetailsDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <fstream>
#include <iterator>

namespace test_qt_system_details_dialog
{

// Binary mode keeps the bytes as written, so the result can be compared exactly with the report
// text. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(QtSystemDetailsDialog, ReportFileNames)
{
    // Backslashes become slashes, and ".txt" is added only when the last path component has no
    // extension: the dot in "/a.b/report" belongs to the directory, so the result is
    // "/a.b/report.txt". A blank answer gives an empty name.
    struct Case
    {
        const char* answer;
        const char* file;
    } cases[] = {
        {"report", "report.txt"},
        {"report.log", "report.log"},
        {"C:\\dir\\report", "C:/dir/report.txt"},
        {"/a.b/report", "/a.b/report.txt"},
        {"  ", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(~XJGSystemDetailsDialog::ReportFileName(c.answer), c.file) << c.answer;
}

TEST(QtSystemDetailsDialog, CustomLinesSavedAndCopied)
{
    QT_TEST_REQUIRE_APP();
    XJGSystemDetailsDialog dialog(nullptr);
    // Rows for versions that only a caller can supply stay hidden until they are set.
    EXPECT_TRUE(dialog.m_pMainSoftwareVersionLabel->isHidden());
    EXPECT_TRUE(dialog.m_pZipArchiveVersionText->isHidden());
    EXPECT_FALSE(dialog.m_pCorvexAPIVersionText->text().isEmpty());
    dialog.SetMainSoftwareVersion("Program:", "1.0");
    EXPECT_FALSE(dialog.m_pMainSoftwareVersionLabel->isHidden());
    EXPECT_EQ(dialog.m_pMainSoftwareVersionLabel->text().toStdString(), "Program:");
    dialog.AddCustomVersionInfo("Kit", "447");
    // A blank value adds no line; the search for "Blank" in the report below checks this.
    dialog.AddCustomVersionInfo("Blank", " ");
    const QList<QLabel*> labels = dialog.m_pSoftwareModulesGroup->findChildren<QLabel*>();
    int kit = 0;
    // Each matching label adds 1, so 2 means one caption, with its colon added by the dialog, and
    // one value.
    for (QLabel* label : labels)
        kit += label->text() == "Kit:" || label->text() == "447";
    EXPECT_EQ(kit, 2);

    const std::string path = ::testing::TempDir() + "details.txt";
    ASSERT_TRUE(dialog.SaveDetails(path.c_str()));
    const std::string text = ReadAll(path);
    // File and report text are equal, so the searches that follow hold for both.
    EXPECT_EQ(text, dialog.GetDetailsText().toStdString());
    EXPECT_NE(text.find("\nProgram: 1.0\n"), std::string::npos);
    // The custom line closes its section: a blank line and the next heading come straight after
    // it.
    EXPECT_NE(text.find("\nKit: 447\n\nOpenGL driver information:\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Blank"), std::string::npos);
    // The directory does not exist, so the file cannot be created and saving reports false.
    EXPECT_FALSE(dialog.SaveDetails((::testing::TempDir() + "no/dir/x.txt").c_str()));

    dialog.m_pCopyToClipboardBtn->click();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), text);

    // Without a context the driver and display values are "N/A".
    EXPECT_EQ(dialog.m_pRendererText->text().toStdString(), "N/A");
    EXPECT_EQ(dialog.m_pStencilBufferSizeText->text().toStdString(), "N/A");
    EXPECT_NE(text.find("\nOffscreen rendering: N/A\n"), std::string::npos);
}

// The machine's own /proc files report a size of 0; their values are read
// all the same.
TEST(QtSystemDetailsDialog, ProcessorAndMemoryComeFromTheMachinesProcFiles)
{
    QT_TEST_REQUIRE_APP();
    // The key is passed without its colon, and the value comes back with its unit.
    const QString memory = XJGSystemDetailsDialog::ReadProcValue("/proc/meminfo", "MemTotal");
    EXPECT_TRUE(memory.endsWith(" kB")) << memory.toStdString();
    // Set before the dialog is made, because the constructor already fills in the memory text. The
    // setting is static, so it outlives this dialog.
    XJGSystemDetailsDialog::SetSystemRoot(QString());
    XJGSystemDetailsDialog dialog(nullptr);
    // Total memory does not normally change between two reads, so the two values can be compared
    // as text.
    EXPECT_EQ(dialog.m_pPhysicalMemoryText->text(), memory);
    EXPECT_NE(dialog.GetDetailsText().toStdString().find("Physical memory: " + memory.toStdString()),
              std::string::npos);
}

} // namespace test_qt_system_details_dialog
