// Every file of the shared test data, opened in the program as a user's
// command file would: a file of a kind the program opens ends with status 0
// and a picture of the model; any other file ends with a failure status and
// an error naming the file and the reason. Nothing is accepted in silence.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace test_program_testdata_files
{
bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && display[0];
}

// The shared data sits beside the clone's tree (<clone>/main and
// <clone>/shared), or one level further out beside a worktree's folder.
std::string SharedTestData()
{
    if (const char* named = std::getenv("CORVEX_SHARED_TESTDATA"))
        return named;
    const QString root =
        QDir(QString::fromLocal8Bit(corvex_test::DataDir()) + "/../..").absolutePath();
    for (const char* relative : {"/../shared/testdata", "/../../shared/testdata"})
    {
        const QString path = QDir(root + relative).absolutePath();
        if (QFileInfo(path).isDir())
            return path.toStdString();
    }
    return std::string();
}

// What a file of the data is expected to give: opened, or refused with a
// reason the output holds.
struct Refusal
{
    const char* pattern; // the end of the file's path below the data folder
    const char* reason;
};

const Refusal kRefused[] = {
    {".msh", "Unable to auto-detect interface type"},
    {".post", "Unable to auto-detect interface type"},
    {".f06", "It is a NASTRAN print file (.f06)"},
    // Tecplot text that meshio writes.
    {"generated/meshio-cylinder.dat", "Unable to auto-detect interface type"},
    {"generated/meshio-lbracket.dat", "Unable to auto-detect interface type"},
    // Written by a newer CGNS library than the one the program reads with.
    {"cgns/cgnslib_vers-4400.cgns", "The file was written by a newer CGNS library"},
    {"cgns/cgnslib_vers-3110_hdf5-110.cgns", "The file was written by a newer CGNS library"},
    // Results only, no mesh to show them on.
    {"unv/uff55_translation_rotation.uff", "no nodes or elements defined"},
};

const Refusal* RefusalOf(const std::string& relative)
{
    for (const Refusal& r : kRefused)
    {
        const std::string pattern(r.pattern);
        if (relative.size() >= pattern.size() &&
            relative.compare(relative.size() - pattern.size(), pattern.size(), pattern) == 0)
            return &r;
    }
    return nullptr;
}

// Skipped as the shared script skips them: descriptions, expectations,
// scripts, and the later files of a d3plot family.
bool IsModelFile(const QFileInfo& info)
{
    static const QSet<QString> skipped = {"json", "md", "txt", "inc", "py", "sh", "geo"};
    if (skipped.contains(info.suffix().toLower()))
        return false;
    const QString name = info.fileName();
    return !(name.startsWith("d3plot") && name.size() > 6 && name[6].isDigit());
}

struct Outcome
{
    int exitCode = -1000;
    std::string output;
};

Outcome RunProgram(const std::string& folder, const std::string& commandFile)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    env.insert("CORVEXPELTA_HOME", QString::fromStdString(folder));
    env.insert("HOME", QString::fromStdString(folder));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(folder));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(folder));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(CORVEX_PROGRAM_PATH), {"-c", QString::fromStdString(commandFile)});
    Outcome run;
    if (!process.waitForStarted(10000))
        return run;
    // The limit of the shared script for one file.
    const bool finished = process.waitForFinished(600000);
    run.output = process.readAll().toStdString();
    if (!finished)
    {
        process.kill();
        process.waitForFinished(5000);
        run.output += "\n(no end within 90 s)";
    }
    else if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

// More than one colour: the model, not the background alone.
bool ShowsSomething(const QImage& image)
{
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}
} // namespace test_program_testdata_files

using namespace test_program_testdata_files;

TEST(ProgramTestdata, EveryFileOpensOrIsRefusedWithItsReason)
{
    const std::string data = SharedTestData();
    if (data.empty())
    {
        if (std::getenv("CI"))
            FAIL() << "the shared test data (../shared/testdata beside the tree) is missing";
        GTEST_SKIP() << "no shared test data";
    }
    if (!HaveDisplay())
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    std::vector<std::string> files;
    QDirIterator it(QString::fromStdString(data), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        it.next();
        if (IsModelFile(it.fileInfo()))
            files.push_back(it.filePath().toStdString());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << data;

    corvex_test::TempFolder folder("testdata_files");
    int opened = 0;
    for (size_t i = 0; i < files.size(); ++i)
    {
        const std::string& file = files[i];
        const std::string relative = file.substr(data.size() + 1);
        SCOPED_TRACE(relative);
        const std::string image = folder.Path("shot" + std::to_string(i) + ".png");
        const std::string name = QFileInfo(QString::fromStdString(file)).fileName().toStdString();
        const std::string commandFile = folder.Path("open" + std::to_string(i) + ".pxc");
        std::ofstream(commandFile) << "suppresserrordialog on\nexitonerror on\nproject new\n"
                                   << "database add \"" << file << "\"\n"
                                   << "case database \"" << name << "\"\nview frame\n"
                                   << "export image save \"" << image << "\", png\nexit\n";
        const Outcome run = RunProgram(folder.Dir(), commandFile);
        if (const Refusal* refusal = RefusalOf(relative))
        {
            EXPECT_NE(run.exitCode, 0) << run.output;
            EXPECT_NE(run.exitCode, -1000) << run.output;
            EXPECT_FALSE(corvex_test::Exists(image));
            EXPECT_NE(run.output.find("ERROR"), std::string::npos) << run.output;
            EXPECT_NE(run.output.find(file), std::string::npos) << run.output;
            // The kit's reason, whatever the case of the table's text.
            const QString output = QString::fromStdString(run.output);
            EXPECT_TRUE(output.contains(QString::fromLatin1(refusal->reason), Qt::CaseInsensitive))
                << run.output;
        }
        else
        {
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_TRUE(ShowsSomething(QImage(QString::fromStdString(image)))) << run.output;
            opened += run.exitCode == 0 ? 1 : 0;
        }
        // Whatever the outcome, nothing crashed the program.
        EXPECT_EQ(run.output.find("AddressSanitizer"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output;
    }
    RecordProperty("opened", opened);
}
