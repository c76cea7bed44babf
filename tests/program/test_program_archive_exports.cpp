// XJFx archives the program writes of the plate and opens again: the file
// information names this program, an archive reopened through "database
// add" shows the view it was exported from, a case appended after a change
// of displacement scale opens at its own scale, and a reload applies the
// stored view settings again.
// GoogleTest before anything that may bring Xlib in.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include "XJOXJFxAccess.h"
#include "XJOXJFxExport.h"
#include "XJOXJFxXmlDocument.h"

#include <QImage>
#include <QString>

#include <fstream>
#include <string>

namespace test_program_archive_exports
{
using program_exports_support::RunOnPlate;
using program_exports_support::RunOpened;

QImage Load(const std::string& path)
{
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

// Pixels that differ below the view's title lines (which name the case and
// its file, and so differ between the export and the archive).
int DifferingBelowTitle(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 50; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff);
    return n;
}

std::string Picture(const std::string& path)
{
    return "export image save \"" + path + "\", png, 400, 300\n";
}

const char* const kLastStateWithFringes = "result laststate\n"
                                          "result fringes \"Von Mises stress\"\n"
                                          "result displacement \"Displacement\"\n"
                                          "result apply\n"
                                          "view viewfrom 1 -1 1\n"
                                          "view frame\n";
} // namespace test_program_archive_exports

using namespace test_program_archive_exports;

TEST(ProgramArchiveExports, TheArchiveNamesThisProgramAndReopensAsExported)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("archive_exports_view");
    const std::string before = folder.Path("before.png");
    program_process::Outcome run =
        RunOnPlate(folder, std::string(kLastStateWithFringes) + Picture(before) +
                               "export xjfx \"v.xjfx\", A, off, , off, , 6, bin, on, off, on, "
                               "off\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    XJFxAccess access;
    ASSERT_TRUE(access.Open(XJString(folder.Path("v.xjfx").c_str()), 1));
    EXPECT_EQ(access.GetVendorID(), XJFX_CORVEX_PELTA_VENDOR_ID);
    EXPECT_GT(access.GetVendorID(), 0);
    access.Close();

    // Opened as a user opens a file: the stored camera, not the default one.
    const std::string after = folder.Path("after.png");
    run = RunOpened(folder, "v.xjfx", "", Picture(after));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage exported = Load(before);
    const QImage reopened = Load(after);
    ASSERT_FALSE(exported.isNull());
    ASSERT_FALSE(reopened.isNull()) << run.output;
    EXPECT_LT(DifferingBelowTitle(exported, reopened), 400 * 250 / 100);
}

TEST(ProgramArchiveExports, ACaseAppendedAfterAScaleChangeOpensAtItsOwnScale)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("archive_exports_scale");
    // Case A at scale 1, case B appended at scale 10.
    program_process::Outcome run = RunOnPlate(
        folder, std::string(kLastStateWithFringes) +
                    "export xjfx \"d.xjfx\", A, off, , off, , 6, bin, on, off, on, off\n"
                    "displacement select ##1\n"
                    "displacement mode absolute\n"
                    "displacement scale absolute 10\n"
                    "export xjfx \"d.xjfx\", B, on, , off, , 6, bin, on, off, on, off\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    XJFxAccess access;
    ASSERT_TRUE(access.Open(XJString(folder.Path("d.xjfx").c_str()), 1));
    ASSERT_EQ(access.GetNumCases(), 2);
    EXPECT_EQ(access.GetNumDatabases(), 2);
    XJFxCaseInfo second;
    ASSERT_TRUE(access.GetCaseByID(2, &second));
    EXPECT_EQ(second.DatabaseID, 2);
    access.Close();

    // The same camera on both cases: B is bent where A is flat.
    const std::string a = folder.Path("a.png");
    const std::string b = folder.Path("b.png");
    std::ofstream(folder.Path("look.pxc")) << "suppresserrordialog on\n"
                                              "exitonerror on\n"
                                              "view activate \"View 1\"\n"
                                              "view viewfrom 1 -1 1\n"
                                              "view frame\n"
                                           << Picture(a)
                                           << "view activate \"View 2\"\n"
                                              "view viewfrom 1 -1 1\n"
                                              "view frame\n"
                                           << Picture(b) << "exit\n";
    run = program_process::Run(folder.Dir(),
                               {QString::fromStdString(folder.Path("d.xjfx")), QStringLiteral("-c"),
                                QString::fromStdString(folder.Path("look.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage flat = Load(a);
    const QImage bent = Load(b);
    ASSERT_FALSE(flat.isNull()) << run.output;
    ASSERT_FALSE(bent.isNull()) << run.output;
    EXPECT_GT(DifferingBelowTitle(flat, bent), 400 * 250 / 20);
}

TEST(ProgramArchiveExports, AReloadAppliesTheStoredViewSettingsAgain)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("archive_exports_reload");
    program_process::Outcome run =
        RunOnPlate(folder, "view color 40 0 80\n"
                           "export xjfx \"r.xjfx\", A, off, , off, , 6, bin, on, off, on, off\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::string changed = folder.Path("changed.png");
    const std::string reloaded = folder.Path("reloaded.png");
    run = RunOpened(folder, "r.xjfx", "",
                    "view color 0 0 0\n" + Picture(changed) + "database reload \"r.xjfx\"\n" +
                        Picture(reloaded));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage black = Load(changed);
    const QImage purple = Load(reloaded);
    ASSERT_FALSE(black.isNull()) << run.output;
    ASSERT_FALSE(purple.isNull()) << run.output;
    EXPECT_EQ(black.pixel(390, 150) & 0xffffff, qRgb(0, 0, 0) & 0xffffffu);
    EXPECT_EQ(purple.pixel(390, 150) & 0xffffff, qRgb(40, 0, 80) & 0xffffffu) << run.output;
}
