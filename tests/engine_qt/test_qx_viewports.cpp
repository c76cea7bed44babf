// Viewports: the nine layouts, views kept across layouts, the current-view
// frame; and views drawn off screen into images and files.
#include <QImage>

#include "XJQAPIViewWidget.h"
#include "XJQImageSave.h"
#include "XJQRGBImage.h"
#include "XJQViewports.h"

#include "qx_fixture.h"

#include <vector>

namespace test_qx_viewports
{

// Tests drive an XJQViewports widget together with the view manager that Views() returns. AddViews
// fills the manager, Viewports shows a widget, and Shown reads back which view each pane holds, so
// the expected values are plain lists of ids.
class QxViewports : public qx_fixture::QxTest
{
  protected:
    // The container switch is set before the first layout is chosen, so the panes of that layout
    // are already built with or without frames. The widget still has no layout when it is
    // returned, and the test must call SetLayoutByID to get panes.
    XJQViewports* Viewports(bool containers = true)
    {
        auto* viewports = new XJQViewports;
        viewports->SetUseContainers(containers);
        return Show(viewports, 400, 300);
    }
    // Views with these ids, in this order in the manager.
    void AddViews(std::initializer_list<int> ids)
    {
        // A failed ASSERT returns from this helper only, and the calling test goes on with fewer
        // views. An id of 0 is valid here; failure shows as a negative result of AddView.
        for (int id : ids)
            ASSERT_GE(Views()->AddView(new XJView(id)), 0);
    }
    // Lists the view ids in pane order. An empty pane gives -1, so {-1, 5} means that pane 0 has
    // no view and pane 1 shows view 5.
    std::vector<int> Shown(XJQViewports* viewports)
    {
        std::vector<int> ids;
        for (int i = 0; i < viewports->GetNumViewWidgets(); ++i)
        {
            XJView* view = viewports->GetView(i);
            ids.push_back(view ? view->GetID() : -1);
        }
        return ids;
    }
};

struct LayoutCase
{
    int id;
    int count;
    // Cell n stands for row n / 2 and column n % 2. Layout 7 has {0, 1, 2, -1}: widget 0 top left,
    // 1 top right, 2 bottom left, and no widget reported at (1, 1).
    int at[4]; // widget index at (0, 0), (0, 1), (1, 0), (1, 1); -1 none
};

TEST_F(QxViewports, LayoutsPlaceTheirPanes)
{
    const LayoutCase cases[] = {
        {1, 1, {0, -1, -1, -1}}, {2, 2, {0, -1, 1, -1}}, {3, 2, {0, 1, -1, -1}},
        {4, 3, {0, -1, 1, 2}},   {5, 3, {0, 1, 2, -1}},  {6, 3, {0, 1, -1, 2}},
        {7, 3, {0, 1, 2, -1}},   {8, 4, {0, 1, 2, 3}},   {9, 4, {0, 1, 2, 3}},
    };
    XJQViewports* viewports = Viewports();
    for (const LayoutCase& c : cases)
    {
        // A null manager is enough to build the panes, so this test needs no views at all.
        viewports->SetLayoutByID(c.id, nullptr, false);
        ASSERT_EQ(viewports->GetLayoutID(), c.id);
        ASSERT_EQ(viewports->GetNumViewWidgets(), c.count) << "layout " << c.id;
        for (int cell = 0; cell < 4; ++cell)
        {
            XJQAPIViewWidget* widget = viewports->GetViewWidgetAt(cell / 2, cell % 2);
            XJQAPIViewWidget* expected =
                c.at[cell] < 0 ? nullptr : viewports->GetViewWidget(c.at[cell]);
            EXPECT_EQ(widget, expected) << "layout " << c.id << " cell " << cell;
        }
    }
    // Layout 7 on screen: widget 2 under widget 0 on the left, 1 alone on
    // the right.
    viewports->SetLayoutByID(7, nullptr, false);
    // Sizes and positions are set while events are processed, not by SetLayoutByID itself. Without
    // the wait the comparisons below could see widgets that have not been laid out yet.
    ASSERT_TRUE(qt_test_app::WaitFor(
        [&] {
            return viewports->GetViewWidget(1)->isVisible() &&
                   viewports->GetViewWidget(2)->height() > 20;
        }))
        << viewports->isVisible() << " " << viewports->GetViewWidget(1)->isVisible() << " "
        << viewports->GetViewWidget(2)->height() << " " << viewports->height();
    // A pane may sit inside a container, where its own position is relative to that container.
    // Mapping to the viewports widget gives coordinates that can be compared between panes.
    auto origin = [&](int i)
    { return viewports->GetViewWidget(i)->mapTo(viewports, QPoint(0, 0)); };
    EXPECT_EQ(origin(2).x(), origin(0).x());
    EXPECT_GT(origin(2).y(), origin(0).y());
    EXPECT_GT(origin(1).x(), origin(0).x());
    // Widget 1 takes the full height beside the two stacked panes. The 10 pixels allow for what
    // lies between and around them: with a left pane of 140, the right one needs at least 270.
    EXPECT_GE(viewports->GetViewWidget(1)->height(),
              viewports->GetViewWidget(0)->height() * 2 - 10);

    // 10 changes nothing; 0 rebuilds the current layout.
    XJQAPIViewWidget* before = viewports->GetViewWidget(0);
    viewports->SetLayoutByID(10, nullptr, false);
    EXPECT_EQ(viewports->GetLayoutID(), 7);
    // The same pointer shows that the panes were left alone and not replaced by others of the same
    // layout.
    EXPECT_EQ(viewports->GetViewWidget(0), before);
    viewports->SetLayoutByID(0, nullptr, false);
    EXPECT_EQ(viewports->GetLayoutID(), 7);
    EXPECT_EQ(viewports->GetNumViewWidgets(), 3);
}

TEST_F(QxViewports, ZeroBeforeAnyLayoutBuildsNothing)
{
    XJQViewports* viewports = Viewports();
    // Layout 0 stands for the current layout, and here there is none yet. The id stays 0 even
    // though a manager is passed, and asking for pane 0 gives null.
    viewports->SetLayoutByID(0, Views(), false);
    EXPECT_EQ(viewports->GetLayoutID(), 0);
    EXPECT_EQ(viewports->GetNumViewWidgets(), 0);
    EXPECT_EQ(viewports->GetViewWidget(0), nullptr);
}

TEST_F(QxViewports, KeptViewsComeBackInTheirPanes)
{
    AddViews({10, 11, 12, 13});
    XJQViewports* viewports = Viewports();
    viewports->SetLayoutByID(8, Views(), false);
    EXPECT_EQ(Shown(viewports), (std::vector<int>{10, 11, 12, 13}));
    // Another order on screen than in the manager.
    XJIntArray order(13, 12, 11, 10);
    // The order list decides which view goes to which pane; null means that no view is preferred.
    viewports->AssignViews(Views(), &order, nullptr);
    // With true the views on screen are kept. Two panes have room for the first two of 13, 12, 11,
    // 10.
    viewports->SetLayoutByID(2, Views(), true);
    EXPECT_EQ(Shown(viewports), (std::vector<int>{13, 12}));
    // Going back to four panes, the kept 13 and 12 stay in front. The other panes are filled in
    // the manager's order, leaving out views already shown, so 10 and 11 follow, not the earlier
    // 11 and 10.
    viewports->SetLayoutByID(8, Views(), true);
    EXPECT_EQ(Shown(viewports), (std::vector<int>{13, 12, 10, 11}));
    // With false the panes are filled afresh from the manager, and the order on screen is
    // forgotten.
    viewports->SetLayoutByID(8, Views(), false);
    EXPECT_EQ(Shown(viewports), (std::vector<int>{10, 11, 12, 13}));
    // View 12 is third in the manager and so in pane 2. An id that is not shown gives -1, and with
    // all four panes taken there is no free widget.
    EXPECT_EQ(viewports->FindViewWidgetIndex(12), 2);
    EXPECT_EQ(viewports->FindViewWidgetIndex(99), -1);
    EXPECT_EQ(viewports->FindFreeViewWidget(), nullptr);
}

TEST_F(QxViewports, PreferredViewsGoFirst)
{
    AddViews({5, 7, 9});
    XJQViewports* viewports = Viewports();
    viewports->SetLayoutByID(3, nullptr, false);
    XJIntArray ids(5, 7, 9);
    XJIntArray nine(9);
    // Layout 3 has two panes. The preferred 9 takes the first, 5 follows as the first remaining id
    // of the list, and 7 finds no room.
    viewports->AssignViews(Views(), &ids, &nine);
    EXPECT_EQ(Shown(viewports), (std::vector<int>{9, 5}));
    // Only the first two preferred count, in the order of the id list.
    XJIntArray all(9, 7, 5);
    // The preferred ids that count are 9 and 7; the id list has 7 before 9, so the panes show 7, 9
    // and not 9, 7.
    viewports->AssignViews(Views(), &ids, &all);
    EXPECT_EQ(Shown(viewports), (std::vector<int>{7, 9}));
    // An id the manager does not hold leaves its pane empty.
    XJIntArray unknown(42, 5);
    viewports->AssignViews(Views(), &unknown, nullptr);
    EXPECT_EQ(Shown(viewports), (std::vector<int>{-1, 5}));
    EXPECT_EQ(viewports->FindFreeViewWidget(), viewports->GetViewWidget(0));
}

TEST_F(QxViewports, CurrentViewIsFramedGreen)
{
    AddViews({0, 1});
    XJQViewports* viewports = Viewports();
    viewports->SetLayoutByID(3, Views(), false);
    ASSERT_NE(viewports->GetContainer(1), nullptr);
    // After the layout is filled the view in pane 0 is the current one. Its frame is green, the
    // other grey.
    EXPECT_EQ(viewports->GetContainer(0)->GetFrameColor(), QColor(105, 255, 105));
    EXPECT_EQ(viewports->GetContainer(1)->GetFrameColor(), QColor(100, 100, 100));
    viewports->GetViewWidget(1)->ActivateView();
    EXPECT_EQ(viewports->GetContainer(0)->GetFrameColor(), QColor(100, 100, 100));
    EXPECT_EQ(viewports->GetContainer(1)->GetFrameColor(), QColor(105, 255, 105));

    // A hidden frame keeps its colour state and shows it again.
    XJQVPWidgetContainer* container = viewports->GetContainer(1);
    container->SetShowFrame(false);
    EXPECT_EQ(container->lineWidth(), 0);
    // The current view changes while frame 1 is hidden. When the frame is shown again it must be
    // grey, not the green it had when it was hidden.
    viewports->GetViewWidget(0)->ActivateView();
    container->SetShowFrame(true);
    EXPECT_EQ(container->lineWidth(), 2);
    EXPECT_EQ(container->GetFrameColor(), QColor(100, 100, 100));

    // Without containers GetContainer gives null for each pane, so callers must check it before
    // they touch a frame.
    XJQViewports* bare = Viewports(false);
    bare->SetLayoutByID(8, Views(), false);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bare->GetContainer(i), nullptr);
}

TEST_F(QxViewports, RenderedImageComesTopRowFirst)
{
    AddViews({0});
    XJView* view = Views()->FindViewByID(0);
    ASSERT_TRUE(OpenPlate(view));
    // The two colours make the row order visible: an image stored bottom row first would have blue
    // in row 0.
    view->GetBackground().SetType(XJBackground::kTopBottom, false);
    view->GetBackground().SetTopColor(XJColor(250, 0, 0));
    view->GetBackground().SetBottomColor(XJColor(0, 0, 250));
    XJQRGBImage image;
    const int size[2] = {64, 32};
    XJString error;
    ASSERT_TRUE(XJQRenderViewImage(&image, view, size, &error, true)) << ~error;
    ASSERT_EQ(image.GetWidth(), 64);
    ASSERT_EQ(image.GetHeight(), 32);
    // Row 0 of the data is the top of the picture: red there, blue below.
    const uint8_t* top = image.GetDataConst();
    // Start of the last row, with rows following each other without padding. At 3 bytes per pixel
    // this is 31 * 64 * 3 = 5952 bytes after the first. Byte 0 of a pixel is red and byte 2 is
    // blue.
    const uint8_t* bottom = top + 31 * 64 * image.GetBytesPerPixel();
    EXPECT_GT(top[0], top[2]);
    EXPECT_GT(bottom[2], bottom[0]);

    EXPECT_FALSE(XJQRenderViewImage(&image, nullptr, size, &error, true));
    // rfind with position 0 tests for a prefix, so more detail may follow the fixed text. A null
    // view and a null image fail with different texts.
    EXPECT_EQ(std::string(~error).rfind("Error creating off-screen render context.", 0), 0u);
    EXPECT_FALSE(XJQRenderViewImage(nullptr, view, size, &error, true));
    EXPECT_EQ(std::string(~error).rfind("Couldn't render the image.", 0), 0u);
}

TEST_F(QxViewports, FourPlateViewsInLayoutEightOneSavedAsPng)
{
    AddViews({0, 1, 2, 3});
    for (int id = 0; id < 4; ++id)
        ASSERT_TRUE(OpenPlate(Views()->FindViewByID(id)));
    XJQViewports* viewports = Viewports();
    viewports->SetLayoutByID(8, Views(), false);
    ASSERT_EQ(Shown(viewports), (std::vector<int>{0, 1, 2, 3}));
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(viewports->GetViewWidget(i)->GetRenderContext(), nullptr);
    // The last pane needs its real width first, because the size of a pane is compared with its
    // view after saving.
    ASSERT_TRUE(qt_test_app::WaitFor([&] { return viewports->GetViewWidget(3)->width() > 50; }));

    // The path has no extension: saving adds one for the format, and the file is read back as
    // plate-view.png.
    const std::string path = ::testing::TempDir() + "plate-view";
    const int size[2] = {160, 120};
    XJString error;
    ASSERT_TRUE(XJQSaveViewImage(XJString(path.c_str()), XJString("png"), viewports->GetView(2),
                                 size, &error))
        << ~error;
    const QImage saved(QString::fromStdString(path + ".png"));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.width(), 160);
    EXPECT_EQ(saved.height(), 120);
    // The plate covers part of the picture: more than one colour.
    const QRgb corner = saved.pixel(0, 0);
    int other = 0;
    // Every fourth pixel in both directions gives 30 * 40 = 1200 samples. More than 20 of them
    // must differ from the corner, which an image with background alone in one colour would fail.
    for (int y = 0; y < 120; y += 4)
        for (int x = 0; x < 160; x += 4)
            other += saved.pixel(x, y) != corner;
    EXPECT_GT(other, 20);
    // The view has its own window back.
    EXPECT_EQ(viewports->GetView(2)->GetViewportSize()[0], viewports->GetViewWidget(2)->width());

    int bytes = 0;
    // The caller owns the returned block and frees it with delete[]; its length comes back in
    // bytes.
    char* block =
        XJQSaveViewImageToMemory(XJString("png"), viewports->GetView(1), &bytes, size, &error);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(QImage::fromData(reinterpret_cast<const uchar*>(block), bytes).size() ==
                QSize(160, 120));
    delete[] block;
    // The marker text shows that a null view returns null without touching the error.
    // XJQRenderViewImage differs: it sets a text for a null view.
    error = "kept";
    EXPECT_EQ(XJQSaveViewImageToMemory(XJString("png"), nullptr, &bytes, size, &error), nullptr);
    EXPECT_STREQ(~error, "kept");
}

} // namespace test_qx_viewports
