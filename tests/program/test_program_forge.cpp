// A forming analysis opened in the program by its data file: the batch adds
// the database, exports a picture of it and exits cleanly; the picture
// differs from that of the same batch without the database.
#include <gtest/gtest.h>

#include "program_process.h"

#include "corvex_test_env.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace test_program_forge
{
bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && display[0];
}

bool Write(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

// Pixels differing by more than 8 in a channel, as a share of the picture.
double ShareDiffering(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0.0;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
        {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                std::abs(qBlue(p) - qBlue(q)) > 8)
                ++differing;
        }
    return double(differing) / double(a.width() * a.height());
}

TEST(ProgramForge, ADataFileOpensItsAnalysisAndItsPictureShowsTheMesh)
{
    if (!HaveDisplay())
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("program_forge");
    const std::string writer = corvex_test::DataPath("../forge/forge_writer.py");
    const std::string command =
        "python3 '" + writer + "' '" + folder.Dir() + "/fixtures' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string don = folder.Dir() + "/fixtures/le/analysis/run.don";
    const std::string with = folder.Path("with.png"), without = folder.Path("without.png");
    const std::string head = "suppresserrordialog on\nexitonerror on\nproject new\n";
    ASSERT_TRUE(Write(folder.Path("with.pxc"), head + "database add \"" + don + "\"\n" +
                                                   "case activeselect\ncase database run\n" +
                                                   "export image save \"" + with +
                                                   "\", png, 320, 240\nexit\n"));
    ASSERT_TRUE(Write(folder.Path("without.pxc"),
                      head + "export image save \"" + without + "\", png, 320, 240\nexit\n"));
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("with.pxc"))});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const program_process::Outcome empty = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("without.pxc"))});
    EXPECT_EQ(empty.exitCode, 0) << empty.output;
    const QImage shown(QString::fromStdString(with)), blank(QString::fromStdString(without));
    ASSERT_FALSE(shown.isNull()) << run.output;
    ASSERT_FALSE(blank.isNull()) << empty.output;
    EXPECT_GT(ShareDiffering(shown.convertToFormat(QImage::Format_RGB32),
                             blank.convertToFormat(QImage::Format_RGB32)),
              0.01)
        << run.output;
}
} // namespace test_program_forge
