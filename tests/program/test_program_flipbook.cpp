// A running animation with the flipbook on, as the screen shows it: the
// first pass records each image with the recording mark in the view's top
// right corner; once every image is recorded the view replays them and the
// mark is gone.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_window_fixture.h"

#include "NGView.h"

#include "XJOAnimation.h"
#include "XJODrawContext.h"
#include "XJORenderTexture.h"

#include <QColor>
#include <QImage>

#include <memory>
#include <string>

// Xlib last: its macros (None, Status) break the Qt headers.
#include "program_grab_view.h"

namespace test_program_flipbook
{
using program_grab_view::DisplayCloser;
using program_grab_view::GrabView;
using program_window_fixture::WaitUntil;

// The mark is a reddish disc 14 pixels wide whose corner is 5 pixels in
// from the top and the right: red leads green in its middle, where the
// view's own background beside it has no such lead.
bool ShowsTheRecordingMark(const QImage& image)
{
    const QColor mark(image.pixel(image.width() - 12, 12));
    const QColor beside(image.pixel(image.width() - 30, 12));
    return mark.red() - mark.green() > beside.red() - beside.green() + 30;
}

class ProgramFlipbook : public program_window_fixture::MainWindowTest
{
};

TEST_F(ProgramFlipbook, TheSecondPassReplaysTheRecordedImagesWithoutTheMark)
{
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    ASSERT_TRUE(display);
    NGView* view = OpenPlate(500, 400);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return view->IsDrawn(); }));
    ASSERT_TRUE(app_test_env::App()->InstallAnimationTimer());
    ASSERT_EQ(Run("animation flipbook on"), 256u);
    XJFlipbookAnimation* flipbook = view->GetDrawContext()->GetFlipbookAnimation();
    ASSERT_TRUE(flipbook->IsActive());
    ASSERT_EQ(Run("animation start"), 256u);
    XJAnimationControl* control = view->GetAnimationControl();
    ASSERT_EQ(control->GetNumImages(), 4); // the plate's four states

    // While the first pass records, the mark shows.
    bool markWhileRecording = false;
    ASSERT_TRUE(WaitUntil([&] {
        markWhileRecording = ShowsTheRecordingMark(GrabView(display.get(), view));
        return markWhileRecording;
    }));
    // Two whole passes: every image recorded, then shown again.
    int wraps = 0;
    int last = control->GetCurrentImage();
    ASSERT_TRUE(WaitUntil(
        [&] {
            const int image = control->GetCurrentImage();
            if (image < last)
                ++wraps;
            last = image;
            return wraps >= 2;
        },
        20000));
    for (int i = 0; i < flipbook->GetNumFrames(); ++i)
        EXPECT_FALSE(flipbook->GetFrame(i)->NeedsUpdate()) << "image " << i;
    // Replayed images as the screen shows them, a few times over.
    int marked = 0;
    for (int grab = 0; grab < 8; ++grab)
    {
        const int before = view->GetDrawCount();
        ASSERT_TRUE(WaitUntil([&] { return view->GetDrawCount() > before; }));
        WaitUntil([] { return false; }, 60);
        marked += ShowsTheRecordingMark(GrabView(display.get(), view)) ? 1 : 0;
    }
    EXPECT_EQ(marked, 0);
    ASSERT_EQ(Run("animation stop"), 256u);
}

} // namespace test_program_flipbook
