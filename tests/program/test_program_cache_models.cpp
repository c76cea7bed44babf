// A NASTRAN model (whose one model is not model 1) opened again from the
// local cache a first run wrote: whether the case the active view shows
// takes the database or a new case does, the cached case draws the model
// as the source did.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <QImage>
#include <QString>

#include <fstream>
#include <string>

namespace test_program_cache_models
{
using program_exports_support::ReadFile;

const char* const kModes = "nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2";

program_process::Outcome RunCommands(corvex_test::TempFolder& folder, const std::string& name,
                                     const std::string& commands)
{
    const std::string batch = folder.Path(name + ".pxc");
    std::ofstream(batch) << "suppresserrordialog on\n"
                            "exitonerror on\n"
                            "project new\n"
                            "internal debuginfo on\n"
                         << commands << "exit\n";
    return program_process::Run(folder.Dir(),
                                {QStringLiteral("-c"), QString::fromStdString(batch)});
}

// Pixels away from the black background in the middle of the picture,
// where the model lies and no legend, title, cube or info box does.
int ModelPixels(const std::string& path)
{
    const QImage image = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return -1;
    int count = 0;
    for (int y = image.height() / 10; y < image.height() * 8 / 10; ++y)
        for (int x = image.width() * 3 / 10; x < image.width() * 8 / 10; ++x)
        {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) + qGreen(p) + qBlue(p) > 60)
                ++count;
        }
    return count;
}

TEST(ProgramCacheModels, TheCachedCaseDrawsTheModelOfTheSource)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("cache-models");
    std::ofstream(folder.Path("modes.op2"), std::ios::binary)
        << ReadFile(corvex_test::DataPath(kModes));
    const std::string open = "database add \"modes.op2\"\n";
    const auto save = [&](const std::string& file)
    { return "export image save \"" + folder.Path(file) + "\", png, 400, 300\n"; };

    const program_process::Outcome first =
        RunCommands(folder, "source",
                    open + "case activeselect\ncase database \"modes.op2\"\n" + save("source.png") +
                        "internal frvtest cc\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_TRUE(corvex_test::Exists(folder.Path("modes_cache.xjfx"))) << first.output;
    const int shown = ModelPixels(folder.Path("source.png"));
    ASSERT_GT(shown, 1000);

    const struct
    {
        const char* what;
        const char* assign;
    } rows[] = {
        {"the case of the active view", "case activeselect\ncase database \"modes.op2\"\n"},
        {"a new case, shown afterwards",
         "case new\ncase select \"New Case\"\ncase database \"modes.op2\"\n"
         "view case \"New Case\"\n"},
    };
    int k = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        const std::string file = "cached" + std::to_string(k++) + ".png";
        const program_process::Outcome run = RunCommands(
            folder, "cached", "internal frvtest ec\n" + open + row.assign + save(file));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Read from the cache, not through the source's reader.
        EXPECT_NE(run.output.find("XJCachingDatabase::Open() called"), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("XJDatabase::Open() called"), std::string::npos) << run.output;
        EXPECT_GT(ModelPixels(folder.Path(file)), shown * 8 / 10) << run.output;
    }
}
} // namespace test_program_cache_models
