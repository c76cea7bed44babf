// Distances between selected nodes drawn by the view case when the
// selection pane's draw mode asks for them, in a picture the program
// renders of its active view.
#include <gtest/gtest.h>

#include "main_window_test.h"

#include "corvex_test_env.h"

#include <QComboBox>
#include <QImage>
#include <QLineF>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace test_view_measurements
{
class ViewMeasurements : public main_window_test::MainWindowTest
{
  protected:
    QImage Render(const std::string& name)
    {
        const std::string path = m_folder.Path(name);
        if (Run("export image save \"" + path + "\", png, 320, 240") != 256)
            return QImage();
        return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    }
    static bool Is(const QImage& image, int x, int y, QRgb colour)
    {
        return (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    }
    static int Count(const QImage& image, QRgb colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += Is(image, x, y, colour);
        return n;
    }
    // The centres of the selection's node marks (magenta squares), left
    // to right.
    static std::vector<QPointF> Marks(const QImage& image)
    {
        std::vector<QPointF> marks;
        std::vector<int> count;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (Is(image, x, y, qRgb(255, 0, 255)))
                {
                    size_t k = 0;
                    while (k < marks.size() && QLineF(marks[k] / count[k], QPointF(x, y)).length() > 6)
                        ++k;
                    if (k == marks.size())
                    {
                        marks.push_back(QPointF(0, 0));
                        count.push_back(0);
                    }
                    marks[k] += QPointF(x, y);
                    ++count[k];
                }
        for (size_t k = 0; k < marks.size(); ++k)
            marks[k] /= count[k];
        std::sort(marks.begin(), marks.end(),
                  [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
        return marks;
    }

    corvex_test::TempFolder m_folder{"measurements"};
};

TEST_F(ViewMeasurements, DistanceModeDrawsALineBetweenEachPair)
{
    ASSERT_TRUE(ShowWindow());
    const std::string plate = corvex_test::ExamplePath("plate.xjf");
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + plate + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database plate"), 256u);
    // Opposite corners of the plate: their line crosses its centre, which
    // lies in the middle of the picture.
    ASSERT_EQ(Run("selection mode node"), 256u);
    ASSERT_EQ(Run("selection multiselect on"), 256u);
    ASSERT_EQ(Run("selection nodeindex 1"), 256u);
    ASSERT_EQ(Run("selection nodeindex 36"), 256u);
    auto* mode = m_window->findChild<QComboBox*>(QStringLiteral("m_pComboDrawMode"));
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->count(), 3);

    mode->setCurrentIndex(0);
    const QImage none = Render("none.png");
    ASSERT_FALSE(none.isNull());
    mode->setCurrentIndex(1);
    const QImage distance = Render("distance.png");
    ASSERT_FALSE(distance.isNull());
    mode->setCurrentIndex(2);
    const QImage angle = Render("angle.png");
    ASSERT_FALSE(angle.isNull());

    // The white the distance adds lies on the line from mark to mark; the
    // label (its light yellow box) comes with it.
    const std::vector<QPointF> marks = Marks(none);
    ASSERT_EQ(marks.size(), 2u);
    const QLineF between(marks[0], marks[1]);
    ASSERT_GT(between.length(), 100.0);
    const QRgb white = qRgb(255, 255, 255);
    int onLine = 0, elsewhere = 0;
    for (int y = 0; y < distance.height(); ++y)
        for (int x = 0; x < distance.width(); ++x)
            if (Is(distance, x, y, white) && !Is(none, x, y, white))
            {
                const QPointF d = QPointF(x, y) - marks[0];
                const QPointF u = (marks[1] - marks[0]) / between.length();
                const double across = std::fabs(d.x() * u.y() - d.y() * u.x());
                ++(across <= 3.0 ? onLine : elsewhere);
            }
    EXPECT_GE(onLine, 40) << "the line between the nodes";
    EXPECT_LE(elsewhere, 10);
    const QRgb label = qRgb(255, 255, 204);
    EXPECT_GT(Count(distance, label), Count(none, label) + 300) << "the distance label";
    // Two items make no angle: the angle mode draws what no mode draws.
    EXPECT_EQ(angle, none);
}

} // namespace test_view_measurements
