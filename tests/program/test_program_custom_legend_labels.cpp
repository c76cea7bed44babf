// The labels of a stored custom legend picked for a result whose range was
// fixed by hand to another range: every label is the value of its level,
// the bottom one too. The picture is compared with that of the same stored
// legend picked for a result whose range is the legend's own, where no
// label can be wrong: the strip of labels beside the bar is the same.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <QImage>
#include <QProcess>
#include <QString>

// Xlib after Qt: its macros (KeyPress, None) clash with Qt's names.
#include "program_custom_legends_dialog.h"
#include "program_x11.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace test_program_custom_legend_labels
{
using program_x11::WaitForWindow;

// Ten levels of 5 from 0 to 50, each its own grey-free colour.
const char* const kStored =
    "<?xml version=\"1.0\" ?>\n<CorvexPeltaCustomLegends>\n"
    "  <Legend Name=\"Fives\" Min=\"0\" Max=\"50\">\n"
    "    <Level Min=\"0\" Max=\"5\" R=\"0\" G=\"0\" B=\"255\"/>\n"
    "    <Level Min=\"5\" Max=\"10\" R=\"0\" G=\"80\" B=\"255\"/>\n"
    "    <Level Min=\"10\" Max=\"15\" R=\"0\" G=\"160\" B=\"255\"/>\n"
    "    <Level Min=\"15\" Max=\"20\" R=\"0\" G=\"255\" B=\"200\"/>\n"
    "    <Level Min=\"20\" Max=\"25\" R=\"0\" G=\"255\" B=\"80\"/>\n"
    "    <Level Min=\"25\" Max=\"30\" R=\"120\" G=\"255\" B=\"0\"/>\n"
    "    <Level Min=\"30\" Max=\"35\" R=\"220\" G=\"255\" B=\"0\"/>\n"
    "    <Level Min=\"35\" Max=\"40\" R=\"255\" G=\"180\" B=\"0\"/>\n"
    "    <Level Min=\"40\" Max=\"45\" R=\"255\" G=\"90\" B=\"0\"/>\n"
    "    <Level Min=\"45\" Max=\"50\" R=\"255\" G=\"0\" B=\"0\"/>\n"
    "  </Legend>\n</CorvexPeltaCustomLegends>\n";

class CustomLegendLabels : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        EXPORTS_REQUIRE_DISPLAY();
        m_folder.reset(new corvex_test::TempFolder("program_custom_legend_labels"));
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
        std::ofstream(m_folder->Path("plate.xjf"), std::ios::binary)
            << program_exports_support::ReadFile(corvex_test::ExamplePath("plate.xjf"));
        ASSERT_TRUE(program_exports_support::WriteText(
            m_folder->Path(".CorvexPeltaCustomLegends.xml"), kStored));
    }

    void TearDown() override
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    QImage Picture(const char* name) const
    {
        return QImage(QString::fromStdString(m_folder->Path(name)))
            .convertToFormat(QImage::Format_RGB32);
    }

    // Von Mises over a range set by hand, the stored legend picked in the
    // dialog (its levels kept as stored when asked), applied, the picture
    // saved; with reopened, the project is also saved and opened again and
    // its picture saved as reopened.png. The dialog is found by its title:
    // one program at a time.
    QImage PictureWithStoredLegend(const char* range, int levels, const char* picture,
                                   bool reopened = false)
    {
        std::ostringstream commands;
        commands << "project new\n"
                    "database add \"plate.xjf\"\n"
                    "case activeselect\n"
                    "case database \"plate.xjf\"\n"
                    "result fringes \"Von Mises stress\"\n"
                    "scalar autorange off\n"
                    "scalar range "
                 << range << "\nscalar levels " << levels
                 << "\nscalar usecustomlegend on\n"
                    "scalar customlegenddialog\n"
                    "export image save \""
                 << picture << "\", png, 640, 480\n";
        if (reopened)
            commands << "project saveas \"legend.pxp\"\n"
                        "project new\n"
                        "project open \"legend.pxp\"\n"
                        "export image save \"reopened.png\", png, 640, 480\n";
        commands << "exit\n";
        EXPECT_TRUE(program_exports_support::WriteText(m_folder->Path("batch.pxc"), commands.str()));
        QProcess program;
        program_process::Prepare(program, m_folder->Dir());
        program.start(QStringLiteral(CORVEX_PROGRAM_PATH),
                      {QStringLiteral("-c"), QString::fromStdString(m_folder->Path("batch.pxc"))});
        EXPECT_TRUE(program.waitForStarted(10000));
        const Window dialog = WaitForWindow(m_display, "Custom Legends");
        EXPECT_NE(dialog, Window(0));
        if (dialog)
            program_custom_legends_dialog::PickFirstStoredLegendAndApply(m_display, dialog, 5000);
        if (!program.waitForFinished(600000))
        {
            program.kill();
            program.waitForFinished(5000);
        }
        m_output += QString::fromLocal8Bit(program.readAll()).toStdString();
        EXPECT_EQ(program.exitCode(), 0) << m_output;
        return Picture(picture);
    }

    std::unique_ptr<corvex_test::TempFolder> m_folder;
    Display* m_display = nullptr;
    std::string m_output;
};

// The legend at the left edge of a 640 x 480 picture with one view: its
// bar 15 pixels in. The strip of its labels runs from the bar's right edge
// past the widest label; its rows from the top of the picture down.
struct Strip
{
    int barLeft = -1, barRight = -1, barTop = -1, barBottom = -1;
};

// The bar: the run of rows down the legend's column from its first
// saturated pixel, its level lines white.
Strip FindBar(const QImage& image)
{
    Strip s;
    auto saturated = [&](int x, int y)
    {
        const QRgb c = image.pixel(x, y);
        const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
        const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
        return hi - lo > 150;
    };
    auto inBar = [&](int x, int y)
    {
        const QRgb c = image.pixel(x, y);
        return saturated(x, y) || std::min({qRed(c), qGreen(c), qBlue(c)}) > 180;
    };
    const int x = 22;
    for (int y = 0; y < image.height() && s.barTop < 0; ++y)
        if (saturated(x, y))
            s.barTop = y;
    if (s.barTop < 0)
        return s;
    s.barBottom = s.barTop;
    while (s.barBottom + 1 < image.height() && inBar(x, s.barBottom + 1))
        ++s.barBottom;
    const int mid = (s.barTop + s.barBottom) / 2;
    s.barLeft = s.barRight = x;
    while (s.barLeft > 0 && saturated(s.barLeft - 1, mid))
        --s.barLeft;
    while (s.barRight + 1 < image.width() && saturated(s.barRight + 1, mid))
        ++s.barRight;
    return s;
}

// The label strip's light pixels (the texts are white on black) as a
// picture of their own.
QImage LabelInk(const QImage& image, const Strip& bar)
{
    const int width = bar.barRight - bar.barLeft + 1;
    const int x0 = bar.barRight + width / 2 - 1;
    const int x1 = x0 + 70;
    const int y0 = bar.barTop - 10;
    const int y1 = bar.barBottom + 10;
    QImage ink(x1 - x0 + 1, y1 - y0 + 1, QImage::Format_Mono);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            const QRgb c = image.pixel(x, y);
            ink.setPixel(x - x0, y - y0, qRed(c) > 128 && qGreen(c) > 128 && qBlue(c) > 128);
        }
    return ink;
}

int InkCount(const QImage& ink)
{
    int n = 0;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            n += ink.pixelIndex(x, y) != 0;
    return n;
}

TEST_F(CustomLegendLabels, AStoredLegendKeptOnAnotherRangeLabelsEveryLevelWithItsValue)
{
    // The legend's own range: nothing asked, labels 0, 5, ..., 50.
    const QImage own = PictureWithStoredLegend("0 50", 10, "own.png");
    // The case: a range of 10 to 40 in 6 levels by hand, the stored
    // 0 to 50 kept as it is.
    const QImage other = PictureWithStoredLegend("10 40", 6, "other.png", true);
    // The project keeps the levels and the range: the same labels again.
    const QImage reopened = Picture("reopened.png");
    ASSERT_FALSE(own.isNull()) << m_output;
    ASSERT_FALSE(other.isNull()) << m_output;
    ASSERT_EQ(own.size(), QSize(640, 480));
    ASSERT_EQ(other.size(), own.size());

    const Strip ownBar = FindBar(own);
    const Strip otherBar = FindBar(other);
    ASSERT_GE(ownBar.barTop, 0);
    // The same stored bands in the same place.
    EXPECT_EQ(otherBar.barTop, ownBar.barTop);
    EXPECT_EQ(otherBar.barBottom, ownBar.barBottom);
    EXPECT_EQ(otherBar.barLeft, ownBar.barLeft);
    EXPECT_EQ(otherBar.barRight, ownBar.barRight);
    EXPECT_EQ(other.pixel(22, (ownBar.barTop + ownBar.barBottom) / 2),
              own.pixel(22, (ownBar.barTop + ownBar.barBottom) / 2));

    const QImage ownInk = LabelInk(own, ownBar);
    ASSERT_GT(InkCount(ownInk), 100) << "no labels beside the bar";
    ASSERT_FALSE(reopened.isNull()) << m_output;
    for (const auto& [name, picture] : {std::make_pair("applied", &other),
                                        std::make_pair("reopened", &reopened)})
    {
        SCOPED_TRACE(name);
        const QImage ink = LabelInk(*picture, ownBar);
        // Row by row, the bottom label first: its text is the first level's
        // start, 0, not the hand-set range's 10.
        for (int y = ownInk.height() - 1; y >= 0; --y)
            for (int x = 0; x < ownInk.width(); ++x)
                ASSERT_EQ(ink.pixelIndex(x, y), ownInk.pixelIndex(x, y))
                    << "label strip differs at " << x << ", " << (ownBar.barTop - 10 + y) << " ("
                    << (ownBar.barBottom - (ownBar.barTop - 10 + y))
                    << " rows above the bar's foot)";
    }
}
} // namespace test_program_custom_legend_labels
