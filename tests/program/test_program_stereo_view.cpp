// The stereo commands of a view as the screen shows them: with side-by-side
// stereo on, the two eye images of the plate move apart as the eye
// separation grows, and the focal distance of the fixed-distance mode
// moves the plane where they meet.
#include <gtest/gtest.h>

#include "program_window_fixture.h"

#include "NGView.h"

#include "XJOStereo.h"

#include <QImage>

#include <memory>
#include <string>

// Xlib last: its macros (None, Status) break the Qt headers.
#include "program_grab_view.h"

namespace test_program_stereo_view
{
using program_window_fixture::WaitUntil;

using program_grab_view::DisplayCloser;
using program_grab_view::GrabView;

// The pixels where the left eye's half differs from the right eye's: the
// eyes' disparity, 0 when both eyes see the same picture.
int EyesApart(const QImage& image)
{
    const int half = image.width() / 2;
    int differ = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < half; ++x)
            if (image.pixel(x, y) != image.pixel(x + half, y))
                ++differ;
    return differ;
}

class ProgramStereoView : public program_window_fixture::MainWindowTest
{
  protected:
    // The view drawn again after the command, then grabbed.
    QImage AfterCommand(Display* display, NGView* view, const std::string& line)
    {
        const int before = view->GetDrawCount();
        EXPECT_EQ(Run(line), 256u) << line;
        view->RequestRedraw(false);
        EXPECT_TRUE(WaitUntil([&] { return view->GetDrawCount() > before; })) << line;
        // What the drawing put on the screen.
        WaitUntil([] { return false; }, 300);
        return GrabView(display, view);
    }
};

TEST_F(ProgramStereoView, SeparationAndFocalDistanceMoveTheEyeImages)
{
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    ASSERT_TRUE(display);
    NGView* view = OpenPlate(1000, 600);
    ASSERT_NE(view, nullptr);
    for (const char* line : {"view viewfrom 1 -1 1", "view perspective on", "view sbs enable on"})
        ASSERT_LT(Run(line), 512u) << line;
    ASSERT_EQ(Run("view stereo focusmode fixeddist"), 256u);
    EXPECT_EQ(view->GetStereo().GetMode(), XJStereo::kFixedFocus);
    ASSERT_EQ(Run("view stereo focaldist 200"), 256u);

    const QImage close = AfterCommand(display.get(), view, "view stereo separation 1");
    const QImage apart = AfterCommand(display.get(), view, "view stereo separation 100");
    ASSERT_FALSE(close.isNull());
    ASSERT_FALSE(apart.isNull());
    EXPECT_FLOAT_EQ(view->GetStereo().GetSeparation(), 2.0f);
    const int closeApart = EyesApart(close);
    const int farApart = EyesApart(apart);
    EXPECT_GT(farApart, 2 * closeApart + 500) << closeApart << " " << farApart;

    // The same separation meeting at another distance: another disparity.
    const QImage further = AfterCommand(display.get(), view, "view stereo focaldist 600");
    EXPECT_FLOAT_EQ(view->GetStereo().GetFocalDistance(), 600.0f);
    EXPECT_NE(EyesApart(further), farApart);
}

} // namespace test_program_stereo_view
