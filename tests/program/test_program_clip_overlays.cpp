// Clip planes as the exported pictures show them: a cut plane's clip cuts
// the model and nothing drawn over it (title, legend, navigation cube, state
// label, info box), the value labels stay whole however many planes clip,
// and the drop shadow's plane cuts what the view draws into the model below
// the shadow.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <QImage>
#include <QString>

#include <cstdlib>
#include <sstream>
#include <string>

namespace test_program_clip_overlays
{
QImage Picture(corvex_test::TempFolder& folder, const char* file)
{
    return QImage(QString::fromStdString(folder.Path(file))).convertToFormat(QImage::Format_RGB32);
}

std::string Save(const char* file)
{
    return std::string("export image save \"") + file + "\", png, 600, 450\n";
}

struct Rect
{
    int x0, y0, x1, y1; // x1 and y1 excluded
};

// Pixels of the rectangle that pass the test.
template <class Test> int Count(const QImage& image, const Rect& r, Test test)
{
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

Rect Whole(const QImage& image) { return Rect{0, 0, image.width(), image.height()}; }

// Pixels of the rectangle where the two pictures differ.
int Differences(const QImage& a, const QImage& b, const Rect& r)
{
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

// Pixels of the rectangle that are not the black background.
int Ink(const QImage& image, const Rect& r)
{
    return Count(image, r, [](QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) > 90; });
}

TEST(ProgramClipOverlays, ACutPlaneClipCutsTheModelAndNotWhatIsDrawnOverIt)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("clip-overlays");
    const program_process::Outcome run = program_exports_support::RunOnPlate(
        folder, "cutplane new P1\ncutplane normal 1 0 0\ncutplane point 50 0 0\n"
                "cutplane clip on\n" +
                    Save("on.png") + "cutplane clip off\n" + Save("off.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage on = Picture(folder, "on.png");
    const QImage off = Picture(folder, "off.png");
    ASSERT_EQ(on.size(), QSize(600, 450));
    ASSERT_EQ(off.size(), on.size());

    // Where the 600 x 450 picture puts the plate, and what stands around it.
    const Rect model{140, 60, 460, 390};
    const struct
    {
        const char* what;
        Rect where;
    } overlays[] = {
        {"view title", {0, 0, 200, 50}},
        {"parts legend", {0, 55, 120, 345}},
        {"navigation cube", {0, 345, 110, 450}},
        {"state label Time 0.25", {110, 415, 220, 450}},
        {"info box", {430, 400, 600, 450}},
    };
    for (const auto& overlay : overlays)
    {
        EXPECT_GT(Ink(off, overlay.where), 30) << overlay.what << " in the unclipped picture";
        EXPECT_GT(Ink(on, overlay.where), 30) << overlay.what << " in the clipped picture";
    }
    const int differentInside = Differences(on, off, model);
    const int differentOutside = Differences(on, off, Whole(on)) - differentInside;
    EXPECT_GT(differentInside, 200) << "the clip cuts the plate's left half away";
    EXPECT_EQ(differentOutside, 0) << "the clip reaches past the model";
}

// The label boxes' light yellow.
int LabelBoxPixels(const QImage& image)
{
    return Count(image, Whole(image), [](QRgb p) {
        return qRed(p) > 245 && qGreen(p) > 245 && qBlue(p) > 190 && qBlue(p) < 220;
    });
}

TEST(ProgramClipOverlays, ValueLabelsStayWholeUnderEveryClipPlaneTheContextOffers)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("clip-overlays-labels");
    // Cut planes beyond the plate's right edge whose clips keep the whole
    // plate: six, then eight (what Mesa offers), with the min/max labels on.
    std::ostringstream commands;
    commands << "result fringes \"Von Mises stress\"\nscalar showminmax on\n";
    for (int i = 0; i < 8; ++i)
    {
        commands << "cutplane new P" << i + 1 << "\ncutplane normal -1 0 0\ncutplane point "
                 << 110 + i << " 0 0\ncutplane clip on\n";
        if (i == 5)
            commands << Save("six.png");
    }
    commands << Save("eight.png");
    const program_process::Outcome run =
        program_exports_support::RunOnPlate(folder, commands.str());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage six = Picture(folder, "six.png");
    const QImage eight = Picture(folder, "eight.png");
    ASSERT_EQ(six.size(), QSize(600, 450));
    ASSERT_EQ(eight.size(), six.size());

    // Four boxes ("Max: 50 / Node 31" and three "Min: 0").
    const int boxes = LabelBoxPixels(six);
    EXPECT_GT(boxes, 2000);
    EXPECT_EQ(LabelBoxPixels(eight), boxes);
    const int different = Differences(six, eight, Whole(six));
    EXPECT_EQ(different, 0) << "two more planes that keep the whole plate changed the picture";
}

// The rotation-point marker's grey (a lit white sphere); the shadow is
// darker, the plate red, and the title stays above the rows counted.
int MarkerPixels(const QImage& image)
{
    return Count(image, Rect{0, 60, image.width(), image.height()}, [](QRgb p) {
        const int r = qRed(p), g = qGreen(p), b = qBlue(p);
        return r > 110 && std::abs(r - g) < 6 && std::abs(g - b) < 6;
    });
}

TEST(ProgramClipOverlays, TheDropShadowPlaneCutsTheRotationPointMarkerBelowIt)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("clip-overlays-shadow");
    // Looking at the plate's centre (50, 50, 0) from (1, -1, 1) with up
    // (-1, 1, 2), zoomed out: the shadow plane lies about 71 (the plate's
    // half diagonal) below the centre along up. The marker goes 60 above
    // the centre, then 100 below it.
    const program_process::Outcome run = program_exports_support::RunOnPlate(
        folder, "view infobox off\nview legends off\nview navcube off\nview stateinfo off\n"
                "view lookat 250 -150 200, 50 50 0, -1 1 2, 0.5\nview showrotpoint on\n"
                "view dropshadow on\nview setrotpoint 25.5 74.5 49\n" +
                    Save("above.png") + "view setrotpoint 90.8 9.2 -81.6\n" + Save("below.png") +
                    "view dropshadow off\n" + Save("noshadow.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage above = Picture(folder, "above.png");
    const QImage below = Picture(folder, "below.png");
    const QImage noShadow = Picture(folder, "noshadow.png");
    ASSERT_FALSE(above.isNull());
    ASSERT_FALSE(below.isNull());
    ASSERT_FALSE(noShadow.isNull());

    const struct
    {
        const char* what;
        const QImage& image;
        bool marker;
    } cases[] = {
        {"above the shadow plane", above, true},
        {"below the shadow plane", below, false},
        {"below, without the shadow", noShadow, true},
    };
    for (const auto& c : cases)
    {
        if (c.marker)
            EXPECT_GT(MarkerPixels(c.image), 20) << c.what;
        else
            EXPECT_EQ(MarkerPixels(c.image), 0) << c.what;
    }
}
} // namespace test_program_clip_overlays
