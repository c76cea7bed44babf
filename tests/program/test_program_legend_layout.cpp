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
    Box bar;   // the legend's colour bar
    Box model; // the plate
    Box title; // the legend's title lines
    int titleLines = 0;
    std::vector<std::pair<int, int>> titleRows; // one row range per title line, top first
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
                else if (x >= model.first && x <= model.second)
                    out.model.Add(x, y);
            }

    // Level labels: light pixels right of the bar, level with it, past the
    // bar's outline and tick marks (a quarter of the bar's width; labels
    // start at half of it).
    const int labelsFrom = out.bar.maxX + 1 + (out.bar.maxX - out.bar.minX + 1) * 2 / 5;
    std::vector<bool> labelRows(size_t(h), false);
    for (int y = std::max(0, out.bar.minY - 8); y <= std::min(h - 1, out.bar.maxY + 8); ++y)
        for (int x = labelsFrom; x < w / 2; ++x)
            if (Light(image.pixel(x, y)))
            {
                labelRows[size_t(y)] = true;
                out.labels.Add(x, y);
            }
    out.labelRows = Runs(labelRows, 0);

    // Title: the light rows above the bar and its top label, in the left
    // half, up to the wide gap before the view's own titles.
    const int titleBelow =
        out.labelRows.empty() ? out.bar.minY : std::min(out.bar.minY, out.labelRows.front().first);
    std::vector<bool> rows(size_t(h), false);
    for (int y = 0; y < titleBelow; ++y)
        for (int x = 0; x < w / 2 && !rows[size_t(y)]; ++x)
            rows[size_t(y)] = Light(image.pixel(x, y));
    const auto lines = Runs(rows, 0);
    int upTo = titleBelow;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    {
        if (upTo - it->second > 9)
            break;
        ++out.titleLines;
        out.titleRows.insert(out.titleRows.begin(), *it);
        for (int y = it->first; y <= it->second; ++y)
            for (int x = 0; x < w / 2; ++x)
                if (Light(image.pixel(x, y)))
                    out.title.Add(x, y);
        upTo = it->first;
    }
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
                 // The navigation cube off: its labels and arrows under the
                 // legend would be taken for the legend's texts.
                 "view navcube off\n"
                 "result fringes \"Von Mises stress\"\n"
                 "export image save \"small.png\", png, 320, 240\n"
                 "export image save \"large.png\", png, 1280, 1024\n"
                 // A view text box at the top right corner beside them.
                 "internal frvtest %\n"
                 // The info box off here: its coloured columns would join
                 // the plate's up to the picture's right edge.
                 "view infobox off\n"
                 "export image save \"texts.png\", png, 320, 240\n"
                 "exit\n";
    }
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                       QStringLiteral("-c"), QString::fromStdString(folder.Path("sizes.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The plate's stress legend has ten levels from 0 to 50: eleven value
    // labels, each its own row of text, at every size.
    const size_t kLabels = 11;
    const struct
    {
        const char* file;
        int width, height;
    } cases[] = {{"small.png", 320, 240}, {"large.png", 1280, 1024}};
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
        EXPECT_EQ(layout.labelRows.size(), kLabels) << "labels left out or run together";
        int tallestLabel = 0;
        for (const auto& r : layout.labelRows)
        {
            EXPECT_LE(r.second - r.first, 12) << "labels run together at y " << r.first;
            // Digits are five rows tall at the smallest face: a shorter row
            // is a label cut by its neighbour.
            EXPECT_GE(r.second - r.first, 4) << "label cut at y " << r.first;
            tallestLabel = std::max(tallestLabel, r.second - r.first);
        }
        EXPECT_GT(layout.labels.minY, 0) << "a label touches the picture's top";
        EXPECT_LT(layout.labels.maxY, c.height - 1) << "a label touches the picture's bottom";

        // Every title line whole: capitals stand as tall as the labels'
        // digits in the same face, and the last line keeps clear of the top
        // label.
        for (const auto& r : layout.titleRows)
            EXPECT_GE(r.second - r.first, tallestLabel) << "title line cut at y " << r.first;
        EXPECT_GT(layout.title.minY, 0) << "the title touches the picture's top";
        EXPECT_LT(layout.title.maxY + 1, layout.labels.minY)
            << "the title's last line runs into the top label";

        // No text of the view (its title, the state line, the legend's)
        // reaches the picture's edge, where it would be cut.
        int atEdge = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if ((x == 0 || y == 0 || x == c.width - 1 || y == c.height - 1) &&
                    Light(image.pixel(x, y)))
                    ++atEdge;
        EXPECT_EQ(atEdge, 0) << "text cut at the picture's edge";
    }

    // The view text box drawn at the top right corner: whole inside the
    // picture, off the plate, and nothing else drawn against it. It shows
    // the last draw's time, so its width follows the machine's load: it is
    // found from the corner as the blue fill joined to the first blue
    // pixel there, and left out before the plate is looked for, since its
    // columns may meet the plate's.
    QImage image = QImage(QString::fromStdString(folder.Path("texts.png")))
                       .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull()) << run.output;
    auto pureBlue = [&](int x, int y)
    {
        const QRgb c = image.pixel(x, y);
        return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
    };
    int seedX = -1, seedY = -1;
    for (int y = 0; y < image.height() / 4 && seedX < 0; ++y)
        for (int x = image.width() - 1; x >= image.width() / 2 && seedX < 0; --x)
            if (pureBlue(x, y))
                seedX = x, seedY = y;
    ASSERT_GE(seedX, 0) << "no view text box at the top right corner";
    Box text;
    {
        std::vector<bool> seen(size_t(image.width() * image.height()), false);
        std::vector<std::pair<int, int>> todo{{seedX, seedY}};
        while (!todo.empty())
        {
            const auto [x, y] = todo.back();
            todo.pop_back();
            if (x < 0 || y < 0 || x >= image.width() || y >= image.height() ||
                seen[size_t(y * image.width() + x)] || !pureBlue(x, y))
                continue;
            seen[size_t(y * image.width() + x)] = true;
            text.Add(x, y);
            todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
        }
    }
    QImage withoutBox = image;
    const QRgb background = image.pixel(image.width() / 2, image.height() - 1);
    for (int y = std::max(0, text.minY - 1); y <= std::min(image.height() - 1, text.maxY + 1); ++y)
        for (int x = std::max(0, text.minX - 1); x <= std::min(image.width() - 1, text.maxX + 1);
             ++x)
            withoutBox.setPixel(x, y, background);
    const Layout layout = Analyse(withoutBox);
    ASSERT_FALSE(layout.model.Empty());
    // The box's white border lies one pixel outside its blue fill.
    EXPECT_GT(text.minX - 1, 0);
    EXPECT_GT(text.minY - 1, 0);
    EXPECT_LT(text.maxX + 1, image.width() - 1);
    EXPECT_LT(text.maxY + 1, layout.model.minY) << "the view text box runs onto the plate";
    int touching = 0;
    for (int y = std::max(0, text.minY - 3); y <= std::min(image.height() - 1, text.maxY + 3); ++y)
        for (int x = std::max(0, text.minX - 3); x <= std::min(image.width() - 1, text.maxX + 3);
             ++x)
        {
            const bool ring =
                x < text.minX - 1 || x > text.maxX + 1 || y < text.minY - 1 || y > text.maxY + 1;
            if (ring && Light(image.pixel(x, y)))
                ++touching;
        }
    EXPECT_EQ(touching, 0) << "another text runs against the view text box";
}
} // namespace test_program_legend_layout
