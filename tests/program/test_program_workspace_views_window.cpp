// The main window in process on the X display: two viewports showing the
// same case, the second given it by "view case" and never fitted by hand,
// saved as a workspace and opened again; each view's window shows on the
// screen what it showed before the save.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_window_fixture.h"
#include "program_workspace_views.h"

#include "NGGlobals.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "corvex_test_env.h"

#include <QCoreApplication>
#include <QImage>

#include <memory>
#include <string>

#include "program_grab_view.h"

namespace test_program_workspace_views_window
{
using program_grab_view::GrabView;
using program_window_fixture::WaitUntil;

class ProgramWorkspaceViewsWindow : public program_window_fixture::MainWindowTest
{
  protected:
    // The view's window as it stands after a draw asked for now; null when
    // the view does not draw on the screen.
    QImage Shown(Display* display, int viewID)
    {
        NGView* view = NGGetAppViewManager()->GetViewByID(viewID);
        if (!view || !WaitUntil([&] { return view->IsWidgetVisible(); }))
            return QImage();
        const int drawn = view->GetDrawCount();
        view->RequestRedraw(false);
        if (!WaitUntil([&] { return view->GetDrawCount() > drawn; }))
            return QImage();
        QCoreApplication::processEvents();
        return GrabView(display, view);
    }
    corvex_test::TempFolder m_folder{"workspace-views-window"};
};

TEST_F(ProgramWorkspaceViewsWindow, BothViewsOfOneCaseShowTheModelAsBeforeTheSave)
{
    std::unique_ptr<Display, program_grab_view::DisplayCloser> display(XOpenDisplay(nullptr));
    ASSERT_TRUE(display) << "no X display";
    ASSERT_NE(OpenPlate(900, 700), nullptr);
    ASSERT_EQ(Run("view viewportcfg 2h"), 256u);
    ASSERT_EQ(Run("view activate \"View 2\""), 256u);
    ASSERT_LT(Run("view case \"Case 1\""), 512u);
    const QImage before[2] = {Shown(display.get(), 1), Shown(display.get(), 2)};
    ASSERT_FALSE(before[0].isNull());
    ASSERT_FALSE(before[1].isNull());
    // Both show the plate: most of each window is not the background.
    for (const QImage& picture : before)
    {
        const QRgb background = picture.pixel(picture.width() / 2, 2);
        long model = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                model += picture.pixel(x, y) != background;
        EXPECT_GT(model, long(picture.width()) * picture.height() / 10);
    }

    const std::string path = m_folder.Path("views.pxp");
    ASSERT_EQ(Run("project saveas \"" + path + "\""), 256u);
    ASSERT_EQ(Run("project open \"" + path + "\""), 256u);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i + 1);
        const QImage after = Shown(display.get(), i + 1);
        EXPECT_EQ(program_workspace_views::PixelsApartBeyondNeighbours(before[i], after), 0);
    }
}
} // namespace test_program_workspace_views_window
