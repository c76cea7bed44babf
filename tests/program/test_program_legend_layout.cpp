// The colour legend's texts in pictures the program renders, small and
// large: the title keeps to the legend's strip beside the plate the view
// frames, and the level labels stand apart, each whole.
// GoogleTest before anything that may bring Xlib in.
#include <gtest/gtest.h>

#include "corvex_test_env.h"
#include "program_process.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace test_program_legend_layout
{

bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && display[0];
}

// Fringe colours are saturated; texts are drawn white on black.
bool Coloured(QRgb c)
{
    const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
    const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
    return hi - lo > 100;
}

bool Light(QRgb c)
{
    return !Coloured(c) && qRed(c) > 120 && qGreen(c) > 120 && qBlue(c) > 120;
}

struct Box
{
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool Empty() const { return maxX < 0; }
    void Add(int x, int y)
    {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

// Runs of neighbouring columns (or rows) that hold something.
std::vector<std::pair<int, int>> Runs(const std::vector<bool>& used, int maxGap)
{
    std::vector<std::pair<int, int>> runs;
    int last = -1 - maxGap - 1;
    for (int i = 0; i < int(used.size()); ++i)
    {
        if (!used[size_t(i)])
            continue;
        if (!runs.empty() && i - last <= maxGap + 1)
            runs.back().second = i;
        else
            runs.emplace_back(i, i);
        last = i;
    }
    return runs;
}

struct Layout
{
    Box bar;                          // the legend's colour bar
    Box model;                        // the plate
    Box title;                        // the legend's title lines
    int titleLines = 0;
    std::vector<std::pair<int, int>> labelRows; // one row range per level label
    Box labels;
};

Layout Analyse(const QImage& image)
{
    Layout out;
    const int w = image.width();
    const int h = image.height();
    std::vector<bool> columns(size_t(w), false);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h && !columns[size_t(x)]; ++y)
            columns[size_t(x)] = Coloured(image.pixel(x, y));
    const auto runs = Runs(columns, 0);
    if (runs.size() < 2)
        return out;
    // The bar is the first coloured run from the left, the plate the widest.
    const auto bar = runs.front();
    auto model = runs[1];
    for (const auto& r : runs)
        if (r.second - r.first > model.second - model.first)
            model = r;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (Coloured(image.pixel(x, y)))
            {
                if (x <= bar.second)
                    out.bar.Add(x, y);
                else if (x >= model.first)
                    out.model.Add(x, y);
            }

    // Title: the light rows straight above the bar, in the left half, up
    // to the wide gap before the view's own titles.
    std::vector<bool> rows(size_t(h), false);
    for (int y = 0; y < out.bar.minY; ++y)
        for (int x = 0; x < w / 2 && !rows[size_t(y)]; ++x)
            rows[size_t(y)] = Light(image.pixel(x, y));
    const auto lines = Runs(rows, 0);
    int upTo = out.bar.minY;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    {
        if (upTo - it->second > 9)
            break;
        ++out.titleLines;
        for (int y = it->first; y <= it->second; ++y)
            for (int x = 0; x < w / 2; ++x)
                if (Light(image.pixel(x, y)))
                    out.title.Add(x, y);
        upTo = it->first;
    }

    // Level labels: light pixels right of the bar, level with it.
    std::vector<bool> labelRows(size_t(h), false);
    for (int y = std::max(0, out.bar.minY - 8); y <= std::min(h - 1, out.bar.maxY + 8); ++y)
        for (int x = out.bar.maxX + 1; x < w / 2; ++x)
            // The bar's outline and tick marks come first: past them.
            if (Light(image.pixel(x, y)) && x > out.bar.maxX + 8)
            {
                labelRows[size_t(y)] = true;
                out.labels.Add(x, y);
            }
    out.labelRows = Runs(labelRows, 0);
    return out;
}

TEST(ProgramLegendLayout, TitleKeepsOffThePlateAndLabelsStandApartAtEverySize)
{
    if (!HaveDisplay())
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("legend_layout");
    {
        std::ofstream batch(folder.Path("sizes.pxc"));
        batch << "suppresserrordialog on\n"
                 "exitonerror on\n"
                 "result fringes \"Von Mises stress\"\n"
                 "export image save \"small.png\", png, 320, 240\n"
                 "export image save \"large.png\", png, 1280, 1024\n"
                 "exit\n";
    }
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                       QStringLiteral("-c"), QString::fromStdString(folder.Path("sizes.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const struct
    {
        const char* file;
        int width, height;
        size_t leastLabels; // besides the bottom one
    } cases[] = {{"small.png", 320, 240, 3}, {"large.png", 1280, 1024, 10}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const QImage image = QImage(QString::fromStdString(folder.Path(c.file)))
                                 .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull()) << run.output;
        ASSERT_EQ(image.width(), c.width);
        ASSERT_EQ(image.height(), c.height);
        const Layout layout = Analyse(image);
        ASSERT_FALSE(layout.bar.Empty());
        ASSERT_FALSE(layout.model.Empty());
        ASSERT_LT(layout.bar.maxX, layout.model.minX);

        // "Von Mises stress" and its fringe line: every line in the strip
        // left of the plate, none reaching into it.
        ASSERT_FALSE(layout.title.Empty()) << "no legend title above the bar";
        EXPECT_GE(layout.titleLines, 2);
        EXPECT_LT(layout.title.maxX, layout.model.minX)
            << "title runs to x " << layout.title.maxX << ", the plate starts at "
            << layout.model.minX;
        EXPECT_GE(layout.title.minX, 0);

        // The labels lie between the bar and the plate, one text row range
        // each: none runs over another or into the plate.
        ASSERT_FALSE(layout.labels.Empty());
        EXPECT_LT(layout.labels.maxX, layout.model.minX);
        EXPECT_GE(layout.labelRows.size(), c.leastLabels + 1);
        for (const auto& r : layout.labelRows)
            EXPECT_LE(r.second - r.first, 12) << "labels run together at y " << r.first;
    }
}
} // namespace test_program_legend_layout
