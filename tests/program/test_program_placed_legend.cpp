// A colour legend placed by hand in the program's pictures: it stands at its
// own position in a view that shows one case, and stays there when the view
// superimposes an additional case (the view then draws the legends of all
// its cases itself).
#include <gtest/gtest.h>

#include "corvex_test_env.h"
#include "program_process.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace test_program_placed_legend
{
// The legend's rectangle in window pixels, origin at the lower left.
const int kLegendX = 250, kLegendY = 110, kLegendWidth = 60, kLegendHeight = 110;
const int kWidth = 320, kHeight = 240;

void PutWord(std::string& out, int32_t v)
{
    char bytes[4];
    std::memcpy(bytes, &v, 4);
    out.append(bytes, 4);
}

void PutValue(std::string& out, int id, int type, const void* raw, int size)
{
    PutWord(out, id);
    PutWord(out, type);
    PutWord(out, size);
    out.append(static_cast<const char*>(raw), size_t(size));
}

// The property-group file the internal test command reads: one colour
// legend group (type 110) for the fringe legend of the first case's result
// 1, with automatic placement off and the rectangle above. Words are
// little-endian 32 bits; value types 2 float, 3 bool.
std::string PlacedLegendGroups()
{
    std::string out;
    PutWord(out, 0x4F1F7B6E);
    PutWord(out, 1);
    PutWord(out, 110);
    PutWord(out, 110);
    PutWord(out, 4);
    for (int target : {1, 0, 1, -1})
        PutWord(out, target);
    PutWord(out, 5);
    const unsigned char off = 0;
    PutValue(out, 9025, 3, &off, 1);
    const struct
    {
        int id;
        float value;
    } floats[] = {{9021, float(kLegendX)},
                  {9022, float(kLegendY)},
                  {9023, float(kLegendWidth)},
                  {9024, float(kLegendHeight)}};
    for (const auto& f : floats)
        PutValue(out, f.id, 2, &f.value, 4);
    return out;
}

// Fringe colours are saturated; texts and the background are not.
bool Coloured(QRgb c)
{
    const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
    const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
    return hi - lo > 100;
}

// Saturated pixels inside the rectangle (x0, y0 from the top left).
int ColouredIn(const QImage& image, int x0, int y0, int width, int height)
{
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(image.height(), y0 + height); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width(), x0 + width); ++x)
            n += Coloured(image.pixel(x, y));
    return n;
}

TEST(ProgramPlacedLegend, AHandPlacedLegendStaysWhenTheViewShowsAnAdditionalCase)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("placed_legend");
    std::ofstream(folder.Path("legend.groups"), std::ios::binary) << PlacedLegendGroups();
    std::ofstream(folder.Path("batch.pxc"))
        << "suppresserrordialog on\n"
           "exitonerror on\n"
           "view navcube off\n"
           "view infobox off\n"
           "result fringes \"Von Mises stress\"\n"
           "internal pchtest readpropertygroups \"legend.groups\"\n"
           "export image save \"one.png\", png, 320, 240\n"
           "view addadditionalcase \"Case 2\"\n"
           "export image save \"two.png\", png, 320, 240\n"
           "exit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                       QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find("Case Case 2 added to list of additional cases"), std::string::npos)
        << run.output;

    // The bar lies in the legend's rectangle (its levels in fringe
    // colours), and nothing coloured stands where the legends are placed
    // automatically, left of the plate.
    const int top = kHeight - kLegendY - kLegendHeight;
    for (const char* file : {"one.png", "two.png"})
    {
        SCOPED_TRACE(file);
        const QImage image =
            QImage(QString::fromStdString(folder.Path(file))).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(image.width(), kWidth) << run.output;
        ASSERT_EQ(image.height(), kHeight);
        EXPECT_GT(ColouredIn(image, kLegendX, top, kLegendWidth, kLegendHeight),
                  kLegendWidth * kLegendHeight / 4);
        EXPECT_EQ(ColouredIn(image, 0, 40, 80, 100), 0);
    }
}
} // namespace test_program_placed_legend
