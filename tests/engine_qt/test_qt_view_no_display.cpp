// A view widget where Qt draws on no X display: it says so, keeps no
// context, takes no view and paints the grey placeholder.
#include "qt_test_app.h"

#include "XJQAPIViewWidget.h"

#include <QImage>
#include <QPixmap>

#include "XJOView.h"

#include <string>

namespace test_qt_view_no_display
{

TEST(QtViewWidgetNoDisplay, ReportsAndPaintsThePlaceholder)
{
    QT_TEST_REQUIRE_APP();
    ASSERT_FALSE(qt_test_app::OnXcb());
    ::testing::internal::CaptureStderr();
    XJQAPIViewWidget widget(true);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.rfind("ERROR XOpenDisplay: ", 0), 0u) << printed;
    EXPECT_EQ(printed.back(), '\n');
    EXPECT_EQ(widget.GetRenderContext(), nullptr);
    EXPECT_FALSE(widget.CreateRenderContext(true, 0, false));

    XJView view(3);
    EXPECT_FALSE(widget.SetView(&view));
    EXPECT_EQ(widget.GetView(), nullptr);
    EXPECT_FALSE(widget.CreateView(-1)); // no engine either

    widget.resize(160, 80);
    const QImage picture = widget.grab().toImage();
    ASSERT_EQ(picture.size(), QSize(160, 80));
    EXPECT_TRUE(qt_test_app::IsPlaceholder(picture));

    // A blank placeholder leaves only grey.
    widget.SetPlaceholderText(XJString(""));
    const QImage blank = widget.grab().toImage();
    EXPECT_EQ(blank.pixel(80, 40), qRgb(128, 128, 128));
}

} // namespace test_qt_view_no_display
