// The cut plane that clips a view follows its camera: a cut-plane area
// curve over that plane reads the plane where the camera put it, at once,
// with no plot reload. The bricks span x 0..20, y 0..40, z 0..10; a plane
// 20 in front of an eye 20 from the middle cuts it through the middle:
// 800 across z, 400 across x, 200 across y.
#include <gtest/gtest.h>

#include "program_brick_block.h"
#include "program_exports_support.h"

#include <string>

namespace test_program_clip_view_curves
{
using namespace program_exports_support;

TEST(ProgramClipViewCurves, AnAreaCurveFollowsThePlaneTheCameraMoves)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("clip_view_curves");
    ASSERT_TRUE(WriteText(folder.Path("block.xjf"),
                          program_brick_block::Block(1, [](int, int y, int) { return 10.0 * y; })));
    const struct
    {
        const char* camera; // eye, point looked at, up, zoom
        double area;
    } moves[] = {
        {"10 20 -15, 10 20 5, 0 1 0, 1", 800.0},
        {"-10 20 5, 10 20 5, 0 1 0, 1", 400.0},
        {"10 0 5, 10 20 5, 0 0 1, 1", 200.0},
        {"10 20 25, 10 20 5, 0 1 0, 1", 800.0},
    };
    std::string commands = "cutplane clipview on\ncutplane clipviewdistance 20\n"
                           "plot new P\ncurve new A, cutplanearea\ncurve cutplane \"ViewClip_1\"\n";
    for (size_t i = 0; i < sizeof moves / sizeof moves[0]; ++i)
        commands += std::string("view lookat ") + moves[i].camera +
                    "\nplot select P\nplot exportdata \"" +
                    folder.Path("move" + std::to_string(i) + ".txt") + "\", , txt, {tab}\n";
    const program_process::Outcome run = RunOpened(folder, "block.xjf", "", commands);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (size_t i = 0; i < sizeof moves / sizeof moves[0]; ++i)
    {
        SCOPED_TRACE(moves[i].camera);
        const auto rows = ReadPlotRows(folder.Path("move" + std::to_string(i) + ".txt"));
        ASSERT_EQ(rows.size(), 1u) << run.output;
        EXPECT_NEAR(rows[0].second, moves[i].area, 1e-2);
    }
}

} // namespace test_program_clip_view_curves
