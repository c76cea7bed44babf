// A command that changes what a case shows redraws every view showing it,
// as the screen shows them: with two viewports on the plate's case, "part
// hideall" empties both, not only the active one.
#include <gtest/gtest.h>

#include "program_window_fixture.h"

#include "NGAPIViewWidget.h"
#include "NGView.h"

#include <QCoreApplication>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace test_program_case_redraws
{
using program_window_fixture::WaitUntil;

struct DisplayCloser
{
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// The pixel the screen shows at the point of the view's window, the point
// given in hundredths of its width and height; ~0 when unreadable.
unsigned long ScreenPixel(Display* display, const NGView* view, int xPercent, int yPercent)
{
    const Window window = view->GetWidget() ? Window(view->GetWidget()->GetGLWindow()) : 0;
    XWindowAttributes a;
    if (!window || !XGetWindowAttributes(display, window, &a))
        return ~0ul;
    const Window root = DefaultRootWindow(display);
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, window, root, a.width * xPercent / 100,
                               a.height * yPercent / 100, &x, &y, &child))
        return ~0ul;
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

class ProgramCaseRedraws : public program_window_fixture::MainWindowTest
{
};

TEST_F(ProgramCaseRedraws, HidingThePartsEmptiesEveryViewOfTheCase)
{
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    ASSERT_TRUE(display);
    NGView* first = OpenPlate(1000, 700);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(Run("view viewportcfg 2h"), 256u);
    NGView* second = NGGetAppViewManager()->GetViewByID(2);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->SetViewCase(first->GetViewCase()));
    second->ResetNavigation(true);
    ASSERT_TRUE(WaitUntil([&] { return second->IsWidgetVisible(); }));
    const NGView* views[2] = {first, second};

    // The plate fills the middle of each view; the background shows at the
    // right edge, level with it.
    auto middle = [&](int i) { return ScreenPixel(display.get(), views[i], 50, 50); };
    auto edge = [&](int i) { return ScreenPixel(display.get(), views[i], 98, 50); };
    auto showsPlate = [&](int i) { return middle(i) != edge(i); };
    // The first pictures of two sanitized software-drawn views can take
    // several seconds on a loaded machine; the wait ends as soon as both
    // show.
    ASSERT_TRUE(WaitUntil([&] { return showsPlate(0) && showsPlate(1); }, 60000))
        << std::hex << middle(0) << " " << edge(0) << " " << middle(1) << " " << edge(1);

    ASSERT_EQ(Run("part hideall"), 256u);
    EXPECT_TRUE(WaitUntil([&] { return !showsPlate(0) && !showsPlate(1); }, 4000))
        << "plate still shown: " << showsPlate(0) << " " << showsPlate(1);
}

} // namespace test_program_case_redraws
