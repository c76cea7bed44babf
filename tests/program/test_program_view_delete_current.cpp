// Deleting a view keeps the current view the same view: a view before it
// going shifts the others, not which one is current. When the current view
// itself goes, the view that becomes current is one a viewport shows, marked
// as current, and an export draws it.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_exports_support.h"
#include "program_window_fixture.h"

#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGView.h"
#include "NGViewManager.h"
#include "NGViewports.h"

#include "XJOViewManager.h"

#include <QImage>
#include <QString>

#include <string>

namespace test_program_view_delete_current
{
class ProgramViewDeleteCurrent : public program_window_fixture::MainWindowTest
{
  protected:
    std::string CurrentTitle() const
    {
        const XJView* view = NGGetViewManager() ? NGGetViewManager()->GetCurrentView() : nullptr;
        return view ? std::string(~view->GetTitle()) : std::string("(none)");
    }
    // Per viewport of the layout: "A" for the box marked as the current
    // view's, "-" for another.
    std::string Marks() const
    {
        NGViewports* viewports = m_window->GetViewports();
        std::string out;
        for (int i = 0; viewports && i < 4; ++i)
            if (XJQVPWidgetContainer* box = viewports->GetContainer(i))
                if (box->isVisible())
                    out += box->IsActive() ? "A" : "-";
        return out;
    }
    // The same with "A" at the viewport that shows the view.
    std::string MarkOf(const XJView* view) const
    {
        NGViewports* viewports = m_window->GetViewports();
        std::string out;
        for (int i = 0; viewports && i < 4; ++i)
            if (XJQVPWidgetContainer* box = viewports->GetContainer(i))
                if (box->isVisible())
                    out += viewports->GetView(i) == view ? "A" : "-";
        return out;
    }
};

// Two ways the current view goes: the layout of three with View 3 current
// (View 1 going first leaves it current), and the single viewport showing
// the current view.
struct Deletion
{
    const char* layout;
    const char* activate;
    const char* first;  // deleted while another view stays current, or null
    const char* second; // the current view, deleted
};

const Deletion kDeletions[] = {
    {"3v", "View 3", "View 1", "View 3"},
    {"1", "View 1", nullptr, "View 1"},
};
} // namespace test_program_view_delete_current

using namespace test_program_view_delete_current;

TEST_F(ProgramViewDeleteCurrent, DeletingAnEarlierViewKeepsTheCurrentOne)
{
    ASSERT_NE(OpenPlate(1000, 700), nullptr);
    XJViewManager* views = NGGetViewManager();
    const int before = views->GetNumViews();
    ASSERT_GE(before, 1);
    ASSERT_EQ(Run("view new \"B\""), 256u);
    ASSERT_EQ(Run("view new \"C\""), 256u);
    ASSERT_EQ(views->GetNumViews(), before + 2);
    const std::string first = ~views->GetView(0)->GetTitle();
    ASSERT_EQ(Run("view activate \"B\""), 256u);
    ASSERT_EQ(CurrentTitle(), "B");
    const XJView* current = views->GetCurrentView();

    ASSERT_EQ(Run("view delete \"" + first + "\""), 256u);
    ASSERT_EQ(views->GetNumViews(), before + 1);
    EXPECT_EQ(views->GetCurrentView(), current);
    EXPECT_EQ(CurrentTitle(), "B");
    EXPECT_EQ(views->GetCurrentViewIndex(), before - 1);

    // A view after the current one going changes nothing either.
    ASSERT_EQ(Run("view delete \"C\""), 256u);
    EXPECT_EQ(views->GetCurrentView(), current);
    EXPECT_EQ(CurrentTitle(), "B");
    ASSERT_EQ(Run("project close"), 256u);
}

TEST_F(ProgramViewDeleteCurrent, TheViewMadeCurrentIsShownAndMarked)
{
    ASSERT_NE(OpenPlate(1000, 700), nullptr);
    for (const Deletion& d : kDeletions)
    {
        SCOPED_TRACE(d.layout);
        ASSERT_EQ(Run("project new"), 256u);
        ASSERT_EQ(Run(std::string("view viewportcfg ") + d.layout), 256u);
        ASSERT_EQ(Run(std::string("view activate \"") + d.activate + "\""), 256u);
        if (d.first)
        {
            ASSERT_EQ(Run(std::string("view delete \"") + d.first + "\""), 256u);
            EXPECT_EQ(CurrentTitle(), d.activate);
        }
        ASSERT_EQ(Run(std::string("view delete \"") + d.second + "\""), 256u);
        auto* current = dynamic_cast<NGView*>(NGGetViewManager()->GetCurrentView());
        ASSERT_NE(current, nullptr);
        EXPECT_NE(CurrentTitle(), d.second);
        EXPECT_TRUE(program_window_fixture::WaitUntil([&] { return current->IsWidgetVisible(); }))
            << CurrentTitle();
        EXPECT_TRUE(current->IsCurrentInManager());
        EXPECT_EQ(Marks(), MarkOf(current)) << CurrentTitle();
    }
    ASSERT_EQ(Run("project close"), 256u);
}

// The program run on a command file: after the current view goes, the
// export draws the view left in the viewports, not an empty picture of a
// view none shows.
TEST(ProgramViewDeleteCurrentExport, TheExportDrawsTheViewThatIsShown)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("view-delete-current");
    const auto save = [](const char* file)
    { return "export image save \"" + std::string(file) + "\", png, 160, 120\n"; };
    const program_process::Outcome run = program_exports_support::RunOnPlate(
        folder, "view viewportcfg 3v\nview activate \"View 2\"\ncase activeselect\n"
                "case database \"plate.xjf\"\nview activate \"View 3\"\n"
                "view delete \"View 1\"\nview delete \"View 3\"\n" +
                    save("after.png") + "view activate \"View 2\"\n" + save("shown.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage after(QString::fromStdString(folder.Path("after.png")));
    const QImage shown(QString::fromStdString(folder.Path("shown.png")));
    ASSERT_FALSE(shown.isNull()) << run.output;
    ASSERT_FALSE(after.isNull()) << run.output;
    EXPECT_TRUE(after.convertToFormat(QImage::Format_RGB32) ==
                shown.convertToFormat(QImage::Format_RGB32));
    // View 2 shows the plate: the picture is not one colour.
    const QImage plain = shown.convertToFormat(QImage::Format_RGB32);
    bool varied = false;
    for (int y = 0; y < plain.height() && !varied; ++y)
        for (int x = 0; x < plain.width() && !varied; ++x)
            varied = plain.pixel(x, y) != plain.pixel(0, 0);
    EXPECT_TRUE(varied);
}
