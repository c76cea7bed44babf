// The system details report: the OS version from the release files under a
// root of the test's own, the processor and memory lines from its /proc,
// and the report file with the program's version line.
#include "NGDocInfo.h"
#include "NGSystemDetails.h"
#include "app_test_env.h"
#include "corvex_test_env.h"

#include "NGMainWindowStartup.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <fstream>
#include <sstream>

namespace test_system_details
{

void Write(const std::string& path, const std::string& text)
{
    // The section from 0 to -2 is the path without its last piece: "root/etc/lsb-release" gives
    // "root/etc". The folder has to exist first, as a stream does not create it.
    QDir().mkpath(QString::fromStdString(path).section('/', 0, -2));
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // when the function returns.
    std::ofstream(path) << text;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Points the dialogs at the folder for one test.
struct RootScope
{
    explicit RootScope(const std::string& root)
    {
        XJGSystemDetailsDialog::SetSystemRoot(QString::fromStdString(root));
    }
    // Goes back to the empty root, not to the one set before. Where two scopes overlap, the end of
    // the inner one therefore already clears the outer root.
    ~RootScope() { XJGSystemDetailsDialog::SetSystemRoot(QString()); }
};

TEST(SystemDetails, OSVersionFromReleaseFiles)
{
    // The rows cover an id, release and codename joined into one line, a description with its
    // quotes removed and its blanks reduced to one, and a codename alone, which is not enough. In
    // the fourth row the key with blanks around the "=" is not taken, so "Ubuntu" wins over
    // "Mint".
    struct Case
    {
        const char* redhat;   // null: no such file
        const char* lsb;      // null: no such file
        const char* expected; // null: the uname text
    } cases[] = {
        {nullptr, "DISTRIB_ID=Ubuntu\nDISTRIB_RELEASE=12.04\nDISTRIB_CODENAME=precise\n",
         "Ubuntu 12.04 - precise"},
        {nullptr, "DISTRIB_DESCRIPTION=\"Debian  GNU/Linux\t12\"\n", "Debian GNU/Linux 12"},
        {nullptr, "DISTRIB_CODENAME=precise\n", nullptr},
        {nullptr, "\n  DISTRIB_ID = Mint\nDISTRIB_ID=Ubuntu\nnoequals\n", "Ubuntu"},
        {"Red Hat Enterprise Linux release 8.6\nsecond line\n", "DISTRIB_ID=Ubuntu\n",
         "Red Hat Enterprise Linux release 8.6"},
        // An existing but empty redhat-release still wins over lsb-release.
        {"", "DISTRIB_ID=Ubuntu\nDISTRIB_RELEASE=22.04\n", nullptr},
        {nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        // A new folder for each row, so that a release file of one case cannot be found by the
        // next.
        corvex_test::TempFolder root("osversion");
        // Null and "" differ: null writes no file, while "" writes an empty one, whose mere
        // presence keeps lsb-release from being read.
        if (c.redhat)
            Write(root.Path("etc/redhat-release"), c.redhat);
        if (c.lsb)
            Write(root.Path("etc/lsb-release"), c.lsb);
        // The root is passed as an argument here, so this test needs no RootScope.
        const QString version =
            XJGSystemDetailsDialog::ReadOSVersion(QString::fromStdString(root.Dir()));
        // The uname text depends on the machine, so it is asked for at run time instead of being
        // written into the table.
        const QString expected =
            c.expected ? QString(c.expected) : XJGSystemDetailsDialog::UnameText();
        EXPECT_EQ(version.toStdString(), expected.toStdString()) << (c.lsb ? c.lsb : "(none)");
    }
    EXPECT_TRUE(XJGSystemDetailsDialog::UnameText().endsWith("(Unknown distro)"));
}

TEST(SystemDetails, ProcessorAndMemoryLines)
{
    APP_TEST_REQUIRE_APP();
    corvex_test::TempFolder root("proc");
    Write(root.Path("proc/cpuinfo"), "processor\t: 0\nvendor_id\t: GenuineIntel\n"
                                     "cpu family\t: 6\nmodel\t\t: 158\n"
                                     "model name\t: Intel(R) Core(TM) i7 CPU @ 3.70GHz\n\n"
                                     "flags\t: fpu vme\n");
    // MemTotal is put second on purpose: the line has to be found by its key, not by its place in
    // the file.
    Write(root.Path("proc/meminfo"), "MemFree:  100 kB\nMemTotal:       16303412 kB\n");
    // Set before the dialog is built, because the labels are read right after construction with no
    // call in between.
    RootScope scope(root.Dir());
    XJGSystemDetailsDialog dialog(nullptr);
    EXPECT_EQ(dialog.m_pCPUVendorIdentifierText->text().toStdString(), "GenuineIntel");
    // The first line beginning with "model" is the model number line.
    EXPECT_EQ(dialog.m_pCPUIdentifierText->text().toStdString(), "Family 6 Model 158");
    EXPECT_EQ(dialog.m_pCPUNameText->text().toStdString(), "Intel(R) Core(TM) i7 CPU @ 3.70GHz");
    EXPECT_EQ(dialog.m_pPhysicalMemoryText->text().toStdString(), "16303412 kB");
    EXPECT_EQ(dialog.m_pVendorText->text().toStdString(), "N/A");
    EXPECT_EQ(dialog.m_pAccelerationText->text().toStdString(), "N/A");
    EXPECT_TRUE(dialog.m_pPrintBtn->isHidden());

    // A root without /proc: every value is "N/A".
    corvex_test::TempFolder empty("noproc");
    // The first dialog is not looked at again after this point, so changing the shared root under
    // it does not matter.
    RootScope emptyScope(empty.Dir());
    XJGSystemDetailsDialog bare(nullptr);
    EXPECT_EQ(bare.m_pCPUVendorIdentifierText->text().toStdString(), "N/A");
    EXPECT_EQ(bare.m_pCPUIdentifierText->text().toStdString(), "N/A");
    EXPECT_EQ(bare.m_pPhysicalMemoryText->text().toStdString(), "N/A");
}

TEST(SystemDetails, ReportTextOfTheEngineDialog)
{
    APP_TEST_REQUIRE_APP();
    corvex_test::TempFolder root("report");
    Write(root.Path("etc/lsb-release"), "DISTRIB_ID=Ubuntu\nDISTRIB_RELEASE=12.04\n"
                                        "DISTRIB_CODENAME=precise\n");
    RootScope scope(root.Dir());
    XJGSystemDetailsDialog dialog(nullptr);
    const std::string text = dialog.GetDetailsText().toStdString();
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the report begins with this text.
    EXPECT_EQ(text.rfind("System Details:\n" + std::string(49, '=') + "\n\nSystem information:\n" +
                             std::string(49, '-') + "\nOS version: Ubuntu 12.04 - precise\n",
                         0),
              0u)
        << text;
    // The hidden rows are reported too: the main software row by its default
    // line (its value is empty), the others with their placeholders.
    EXPECT_NE(text.find("\nMain Software Version: N/A\n"), std::string::npos);
    EXPECT_NE(text.find("\nZipArchive version: ZipArchive Version\n"), std::string::npos);
    EXPECT_NE(text.find("\nTinyXML version: TinyXML Version\n"), std::string::npos);
    // The version comes from the Qt library in use, so an update of Qt does not break the test.
    EXPECT_NE(text.find("\nQt version: " + std::string(qVersion()) + "\n"), std::string::npos);

    dialog.AddCustomVersionInfo("Kit", "447");
    // A row without a name is dropped. The last check of this test looks for its "1" just before
    // the OpenGL section.
    dialog.AddCustomVersionInfo("", "1");
    dialog.SetMainSoftwareVersion("Main", "2.0");
    const std::string after = dialog.GetDetailsText().toStdString();
    // A custom row goes to the end of the software versions, after TinyXML and before the empty
    // line that closes the section.
    EXPECT_NE(after.find("\nTinyXML version: TinyXML Version\nKit: 447\n\n"), std::string::npos)
        << after;
    EXPECT_NE(after.find("\nMain: 2.0\n"), std::string::npos);
    EXPECT_EQ(after.find("1\n\nOpenGL"), std::string::npos);
}

TEST(SystemDetails, ReportFileCarriesTheVersionLine)
{
    APP_TEST_REQUIRE_APP();
    corvex_test::TempFolder folder("sysfile");
    // The expected line is put together from the program's own version and build, so it stays
    // right when either changes.
    XJString version;
    int build = 0;
    NGGetVersion(nullptr, nullptr, &version, &build);
    const std::string line = "Version " + std::string(~version) + " (build " +
                             std::to_string(build) + ") - 64 bit version";
    EXPECT_EQ(std::string(~NGSystemDetailsVersionLine()), line);

    const std::string path = folder.Path("SystemDetails.txt");
    ASSERT_TRUE(NGWriteSystemDetails(path.c_str()));
    const std::string text = ReadAll(path);
    // The file has a title of its own above the text of the dialog; the check covers the join
    // between the two.
    EXPECT_EQ(
        text.rfind("Pelta system details report\n---------------------\nSystem Details:\n", 0), 0u);
    // The main software row, "N/A" in a bare dialog, must be filled with the version line before
    // the file is written.
    EXPECT_NE(text.find("\nCorvexPelta: " + line + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nDevTools: 447\n"), std::string::npos);

    // A folder that does not exist: false and no file.
    const std::string missing = folder.Path("nowhere/SystemDetails.txt");
    EXPECT_FALSE(NGWriteSystemDetails(missing.c_str()));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));
}

TEST(DocInfo, ChildrenAreDeepCopies)
{
    NGDocInfo dialog("Animation Export Dialog:", "Exports animations.", "animationexportdlg");
    NGDocInfo group(QString("Options"), QString("Group"));
    group.AddChild(XJString("Frames"), XJString("How many"));
    dialog.AddChild(group);
    // The group is changed after it was added. A dialog that shared its children with the group
    // would show two of them, the first titled "Changed".
    group.AddChild(XJString("Later"), XJString("Not in the copy"));
    group.GetChild(0)->SetTitle("Changed");

    ASSERT_EQ(dialog.GetNumChildren(), 1);
    NGDocInfo* copy = dialog.GetChild(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetNumChildren(), 1);
    EXPECT_STREQ(~copy->GetChild(0)->GetTitle(), "Frames");
    // A place outside 0 to 0 gives null on either side, so callers can test the pointer instead of
    // the count.
    EXPECT_EQ(dialog.GetChild(-1), nullptr);
    EXPECT_EQ(dialog.GetChild(1), nullptr);
    EXPECT_STREQ(~dialog.GetKey(), "animationexportdlg");

    QObject owner;
    dialog.SetObject(&owner);
    NGDocInfo whole(dialog);
    // The object is passed on as the same pointer, while the children are made anew: the two
    // checks below want different addresses with equal text, down to the second level.
    EXPECT_EQ(whole.GetObject(), &owner);
    ASSERT_EQ(whole.GetNumChildren(), 1);
    EXPECT_NE(whole.GetChild(0), dialog.GetChild(0));
    EXPECT_STREQ(~whole.GetChild(0)->GetChild(0)->GetDescription(), "How many");

    // Clearing drops both levels (ASan sees a leak otherwise) and keeps the
    // object.
    dialog.Clear();
    // Title, key and children go, but the object pointer stays, so a cleared entry is still tied
    // to its owner and can be filled again.
    EXPECT_EQ(dialog.GetNumChildren(), 0);
    EXPECT_TRUE(dialog.GetTitle().IsEmpty());
    EXPECT_TRUE(dialog.GetKey().IsEmpty());
    EXPECT_EQ(dialog.GetObject(), &owner);
}

} // namespace test_system_details
