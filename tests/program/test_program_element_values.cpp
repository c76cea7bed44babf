// Element values drawn as numbers on the plate seen from above, as the
// program exports the picture: every value gets its label box, also those
// that stand where the bent plate comes nearest the eye, just behind the
// front clipping plane the view fits to the model. Node numbers likewise
// come out on every node of the plate, the outer columns included.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace test_program_element_values
{
using program_exports_support::ReadFile;

// The label boxes' fill.
bool BoxColour(QRgb p)
{
    return qRed(p) > 245 && qGreen(p) > 245 && qBlue(p) > 194 && qBlue(p) < 214;
}

// Label boxes: connected areas of the fill (the text inside leaves a
// margin all round, so each box is one area).
int LabelBoxes(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    std::vector<char> seen(size_t(w) * size_t(h), 0);
    int boxes = 0;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0)
        {
            if (seen[size_t(y0) * w + x0] || !BoxColour(image.pixel(x0, y0)))
                continue;
            int area = 0;
            std::vector<std::pair<int, int>> stack{{x0, y0}};
            seen[size_t(y0) * w + x0] = 1;
            while (!stack.empty())
            {
                const auto [x, y] = stack.back();
                stack.pop_back();
                ++area;
                const int dx[4] = {1, -1, 0, 0};
                const int dy[4] = {0, 0, 1, -1};
                for (int k = 0; k < 4; ++k)
                {
                    const int nx = x + dx[k];
                    const int ny = y + dy[k];
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[size_t(ny) * w + nx] ||
                        !BoxColour(image.pixel(nx, ny)))
                        continue;
                    seen[size_t(ny) * w + nx] = 1;
                    stack.push_back({nx, ny});
                }
            }
            boxes += area > 40 ? 1 : 0;
        }
    return boxes;
}

TEST(ProgramElementValues, EveryValueOfTheRowIsLabelled)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("element-values");
    // Ten values along the plate's edge, two per element of its first row.
    std::ofstream(folder.Path("plate.xjf"), std::ios::binary)
        << ReadFile(corvex_test::DataPath("program/plate_element_values.xjf"));
    for (const int width : {500, 1000})
    {
        SCOPED_TRACE(width);
        const std::string image = folder.Path("values" + std::to_string(width) + ".png");
        const program_process::Outcome run = program_exports_support::RunOpened(
            folder, "plate.xjf", "",
            "view legends off\nview navcube off\nview infobox off\n"
            "internal frvtest e 3\nview viewfrom 0 0 1\nview frame\n"
            "export image save \"" +
                image + "\", png, " + std::to_string(width) + ", " +
                std::to_string(width * 4 / 5) + "\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_NE(run.output.find("Result selected: \"Beam values\""), std::string::npos)
            << run.output;
        const QImage picture =
            QImage(QString::fromStdString(image)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(LabelBoxes(picture), 10);
    }
}
TEST(ProgramElementValues, EveryNodeOfThePlateIsNumbered)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("node-numbers");
    std::ofstream(folder.Path("plate.xjf"), std::ios::binary)
        << ReadFile(corvex_test::ExamplePath("plate.xjf"));
    // The plate's 36 nodes, seen square on, at a size whose aspect differs
    // from the window's.
    for (const std::pair<int, int>& size : {std::pair{600, 450}, std::pair{900, 450}})
    {
        SCOPED_TRACE(size.first);
        const std::string image = folder.Path("nodes" + std::to_string(size.first) + ".png");
        const program_process::Outcome run = program_exports_support::RunOpened(
            folder, "plate.xjf", "",
            "view legends off\nview navcube off\nview infobox off\n"
            "view viewfrom 0 0 1\nview frame\ncase shownodenumbers on\n"
            "export image save \"" +
                image + "\", png, " + std::to_string(size.first) + ", " +
                std::to_string(size.second) + "\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const QImage picture =
            QImage(QString::fromStdString(image)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(LabelBoxes(picture), 36);
    }
}
} // namespace test_program_element_values
