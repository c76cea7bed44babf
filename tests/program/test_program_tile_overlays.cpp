// The overlays of a view in the small tiles of every viewport layout, as
// the pictures of all views come out: a colour legend stands upright (its
// maximum's red at the top) in every tile whose legend place keeps the
// layout's 20 pixels, its title cut to what the bar leaves, and is left out
// where the tile leaves no such place; nothing of a view is drawn into the
// tiles beside it. The NASTRAN modes file shows "1st Principal Strain" with
// a title of several lines, the navigation cube below the legend.
#include <gtest/gtest.h>

#include "program_commands.h"
#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QString>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_tile_overlays
{
using program_exports_support::ReadFile;

const char* const kModes = "nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2";

enum class Bar
{
    Absent,
    Upright,
    Inverted,
    Unclear,
};

const char* Name(Bar bar)
{
    switch (bar)
    {
    case Bar::Absent:
        return "absent";
    case Bar::Upright:
        return "upright";
    case Bar::Inverted:
        return "upside down";
    case Bar::Unclear:
        break;
    }
    return "unclear";
}

void PrintTo(Bar bar, std::ostream* os)
{
    *os << Name(bar);
}

// The automatically placed legend of a view with one legend stands at its
// left edge, 15 pixels in and at least 12 wide: its bar is read down the
// column 21 pixels into the tile. Red, yellow and blue are the legend's
// maximum, middle and minimum (GIF colours come a little off); the bar is
// the run of rows round its yellow, its level lines light, its colours
// saturated.
Bar LegendBar(const QImage& image, const QRect& tile)
{
    const int x = tile.left() + 21;
    auto red = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; };
    auto yellow = [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 80; };
    auto blue = [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; };
    auto inBar = [](QRgb c)
    {
        const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
        const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
        return hi - lo > 100 || lo > 180;
    };
    int firstYellow = -1;
    for (int y = tile.top(); y <= tile.bottom() && firstYellow < 0; ++y)
        if (yellow(image.pixel(x, y)))
            firstYellow = y;
    if (firstYellow < 0)
        return Bar::Absent;
    int top = firstYellow;
    while (top > tile.top() && inBar(image.pixel(x, top - 1)))
        --top;
    int bottom = firstYellow;
    while (bottom < tile.bottom() && inBar(image.pixel(x, bottom + 1)))
        ++bottom;
    double redY = 0, yellowY = 0, blueY = 0;
    int reds = 0, yellows = 0, blues = 0;
    for (int y = top; y <= bottom; ++y)
    {
        const QRgb c = image.pixel(x, y);
        if (red(c))
            redY += y, ++reds;
        else if (yellow(c))
            yellowY += y, ++yellows;
        else if (blue(c))
            blueY += y, ++blues;
    }
    if (!reds || !blues)
        return Bar::Unclear;
    redY /= reds;
    yellowY /= yellows;
    blueY /= blues;
    // Picture rows run downwards.
    if (redY < yellowY && yellowY < blueY)
        return Bar::Upright;
    if (redY > yellowY && yellowY > blueY)
        return Bar::Inverted;
    return Bar::Unclear;
}

// The box of the pure black pixels: the background of the one view that
// shows the model; the views beside it are grey tiles without content.
QRect BlackBox(const QImage& image)
{
    const program_pictures::PixelBox box =
        program_pictures::BoxOf(image, [](QRgb c) { return (c & 0xFFFFFF) == 0; });
    return box.count ? QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom)) : QRect();
}

// Pixels outside the tile that are not the empty views' grey.
int OutsideTheTile(const QImage& image, const QRect& tile)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
    {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += !tile.contains(x, y) && (row[x] & 0xFFFFFF) != 0x808080;
    }
    return n;
}

struct Layout
{
    const char* name;
    int views;
    std::vector<std::pair<int, int>> sizes; // every tile at least 160 x 120
};

// Each picture costs the program a render context of its own: the sizes
// that give the smallest tiles, 160 x 120, and those that give tiles of
// 160 x 240, the narrowest with room for a legend; and the left view of two
// at 640 x 480.
const Layout kLayouts[] = {
    {"1", 1, {{160, 120}, {160, 240}}},
    {"2h", 2, {{320, 120}, {320, 240}}},
    {"2v", 2, {{160, 240}, {160, 480}}},
    {"3h", 3, {{320, 240}}},
    {"3v", 3, {{320, 240}}},
    {"4", 4, {{320, 240}, {320, 480}}},
};
const std::pair<int, int> kRoomy(640, 480);

// The left view of two is also pictured roomy.
bool Roomy(const Layout& layout, int shown)
{
    return std::string(layout.name) == "2h" && shown == 1;
}

std::vector<std::pair<int, int>> Sizes(const Layout& layout, int shown)
{
    std::vector<std::pair<int, int>> sizes = layout.sizes;
    if (Roomy(layout, shown))
        sizes.push_back(kRoomy);
    return sizes;
}

std::string PictureName(const Layout& layout, const std::pair<int, int>& size, int shown)
{
    return std::string("L") + layout.name + "_" + std::to_string(size.first) + "x" +
           std::to_string(size.second) + "_v" + std::to_string(shown) + ".png";
}

TEST(ProgramTileOverlays, LegendsStandUprightAndNoViewDrawsIntoTheTilesBesideIt)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("tile-overlays");
    std::ofstream(folder.Path("modes.op2"), std::ios::binary)
        << ReadFile(corvex_test::DataPath(kModes));
    std::ostringstream commands;
    commands << program_commands::Start(program_commands::OnError::Exit)
             << program_commands::NewProjectShowing("modes.op2", "modes.op2")
             << "result fringes \"1st Principal Strain\"\n"
                "animation setup 1, 3, 1, off\n"
                // A case without a database: a view showing it is a grey
                // tile.
                "case new\n";
    for (const Layout& layout : kLayouts)
    {
        commands << "view viewportcfg " << layout.name << "\n";
        // The model in one view at a time, the others empty.
        for (int shown = 1; shown <= layout.views; ++shown)
        {
            for (int v = 1; v <= layout.views; ++v)
                commands << "view activate \"View " << v << "\"\n"
                         << "view case \"" << (v == shown ? "Case 1" : "New Case") << "\"\n";
            for (const auto& size : Sizes(layout, shown))
                commands << "export image saveall \"" << PictureName(layout, size, shown)
                         << "\", png, " << size.first << ", " << size.second << "\n";
            // The movie of the views side by side as the issue wrote it,
            // the animation set up again in the view showing the model
            // (a case put in a view starts without one).
            if (Roomy(layout, shown))
                commands << "view activate \"View 1\"\n"
                            "animation setup 1, 3, 1, off\n"
                            "export anim gif \"two.gif\", 320, 240, 1, 0, off, 10, all\n";
        }
    }
    commands << "exit\n";
    std::ofstream(folder.Path("tiles.pxc")) << commands.str();
    const program_process::Outcome run =
        program_process::RunCommandFile(folder.Dir(), folder.Path("tiles.pxc"));
    ASSERT_EQ(run.exitCode, 0) << run.output;

    for (const Layout& layout : kLayouts)
        for (int shown = 1; shown <= layout.views; ++shown)
            for (const auto& size : Sizes(layout, shown))
            {
                const std::string name = PictureName(layout, size, shown);
                SCOPED_TRACE(name);
                const QImage image = program_pictures::Load(folder.Path(name));
                ASSERT_FALSE(image.isNull()) << run.output;
                ASSERT_EQ(image.size(), QSize(size.first, size.second));
                const QRect tile = BlackBox(image);
                ASSERT_FALSE(tile.isEmpty());
                EXPECT_GE(tile.width(), 150);
                EXPECT_GE(tile.height(), 110);
                EXPECT_EQ(OutsideTheTile(image, tile), 0)
                    << "the view in " << tile.width() << " x " << tile.height() << " at "
                    << tile.x() << ", " << tile.y() << " drew beside its tile";
                // A tile 240 high leaves the legend's place 20 pixels and
                // more below the top margin, beside the navigation cube: the
                // bar stands there, its long title cut to what is left. One
                // 120 high leaves no such place: no legend at all.
                const Bar bar = LegendBar(image, tile);
                EXPECT_EQ(bar, tile.height() >= 230 ? Bar::Upright : Bar::Absent)
                    << "legend " << Name(bar) << " in the tile of " << tile.width() << " x "
                    << tile.height();
            }

    // Every frame of the movie: the left view's legend upright.
    QImageReader reader(QString::fromStdString(folder.Path("two.gif")));
    QImage frame;
    int frames = 0;
    while (reader.read(&frame))
    {
        SCOPED_TRACE("two.gif frame " + std::to_string(frames));
        const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(rgb.size(), QSize(320, 240));
        const Bar bar = LegendBar(rgb, QRect(0, 0, 160, 240));
        EXPECT_EQ(bar, Bar::Upright) << "legend " << Name(bar);
        ++frames;
    }
    EXPECT_EQ(frames, 3);
}

} // namespace test_program_tile_overlays
