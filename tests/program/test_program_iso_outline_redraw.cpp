// Selecting another iso-surface or iso-volume moves its outline on the
// screen at once, as selecting another cut plane does: the views showing the
// case draw again with the outline on the newly selected object. Two blocks
// side by side, "Left" and "Right", with the pressure rising along z from 0
// to 10 in the left one and from 10 to 20 in the right one, so that each of
// two iso-surfaces (or iso-volumes) lies in one block only, seen from above;
// the two slanted cut planes likewise.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_window_fixture.h"

#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPropertiesObject.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "XJOFrame.h"

#include "corvex_test_env.h"

#include <QCoreApplication>
#include <QImage>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Last: Xlib's macros would spoil the headers above.
#include "program_grab_view.h"

namespace test_program_iso_outline_redraw
{
using program_grab_view::GrabView;
using program_window_fixture::WaitUntil;

std::string TwoBlocks()
{
    std::string s = "*XJF-1.00\n\n*NODES 1\n";
    for (int block = 0; block < 2; ++block)
    {
        const int x0 = 10 * block, x1 = x0 + 10;
        const int corners[4][2] = {{x0, 0}, {x1, 0}, {x1, 10}, {x0, 10}};
        for (int z : {0, 10})
            for (const auto& xy : corners)
                s += std::to_string(xy[0]) + " " + std::to_string(xy[1]) + " " + std::to_string(z) +
                     "\n";
    }
    s += "\n*ELEMENTS 1\n%NODES #1\n%NAME \"Left\"\n%NO_ID\n%MAP_NODE_INDICES\n%PART_ID 1\n"
         "%HEXAHEDRONS\n1 2 3 4 5 6 7 8\n\n"
         "*ELEMENTS 2\n%NODES #1\n%NAME \"Right\"\n%NO_ID\n%MAP_NODE_INDICES\n%PART_ID 2\n"
         "%HEXAHEDRONS\n9 10 11 12 13 14 15 16\n\n"
         "*RESULTS 1\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n";
    for (int block = 0; block < 2; ++block)
        for (int z = 0; z < 2; ++z)
            for (int corner = 0; corner < 4; ++corner)
                s += std::to_string(10 * block + 10 * z) + "\n";
    s += "\n*CORVEXGEOMETRY 1\n%STEP 1\n%STEPNAME \"Time 1\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n2\n\n"
         "*CORVEXSTATEINFO 1\n%STATE_ID 1\n%STEP 1\n%STATE_NAME \"Time 1\"\n%REF_VALUE 1\n"
         "%REF_TIME\n\n"
         "*CORVEXSCALAR 1\n%NAME \"Pressure\"\n%RESULT_ID #1\n%STEP 1\n%STEPNAME \"Time 1\"\n1\n\n";
    return s;
}

// Whether the two pictures differ anywhere in the columns from..to (in
// hundredths of the width).
bool DiffersIn(const QImage& a, const QImage& b, int fromPercent, int toPercent)
{
    if (a.size() != b.size())
        return true;
    for (int y = 0; y < a.height(); ++y)
        for (int x = a.width() * fromPercent / 100; x < a.width() * toPercent / 100; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return true;
    return false;
}

class ProgramIsoOutlineRedraw : public program_window_fixture::MainWindowTest
{
};

TEST_F(ProgramIsoOutlineRedraw, SelectingTheOtherObjectMovesTheOutlineOnTheScreen)
{
    std::unique_ptr<Display, program_grab_view::DisplayCloser> display(XOpenDisplay(nullptr));
    ASSERT_TRUE(display);
    const struct
    {
        const char* keyword;
        int kind;
        // Sets up the object just made to lie in the left block, then the
        // second one in the right block.
        std::vector<std::string> left, right;
    } rows[] = {{"cutplane",
                 32,
                 {"cutplane point 5 5 5", "cutplane normal 1 0 1"},
                 {"cutplane point 15 5 5", "cutplane normal 1 0 1"}},
                {"isosurface",
                 64,
                 {"isosurface compute Pressure", "isosurface value 5"},
                 {"isosurface compute Pressure", "isosurface value 15"}},
                {"isovolume",
                 8192,
                 {"isovolume compute Pressure", "isovolume minvalue 2", "isovolume maxvalue 8"},
                 {"isovolume compute Pressure", "isovolume minvalue 12", "isovolume maxvalue 18"}}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.keyword);
        corvex_test::TempFolder folder("iso-outline-redraw");
        const std::string model = folder.Path("blocks.xjf");
        std::ofstream(model) << TwoBlocks();
        ASSERT_TRUE(app_test_env::App()->OpenFile(XJString(model.c_str()), 0));
        NGView* view = NGGetAppViewManager()->GetViewByID(1);
        ASSERT_NE(view, nullptr);
        m_window->resize(900, 700);
        m_window->show();
        ASSERT_TRUE(WaitUntil([&] { return view->IsWidgetVisible(); }));
        ASSERT_EQ(Run("part hideall"), 256u);
        ASSERT_EQ(Run(std::string(row.keyword) + " new"), 256u);
        for (const std::string& line : row.left)
            ASSERT_LT(Run(line), 512u) << line;
        ASSERT_EQ(Run(std::string(row.keyword) + " new"), 256u);
        for (const std::string& line : row.right)
            ASSERT_LT(Run(line), 512u) << line;
        NGObjectClass* objects = NGGetViewCaseObjectClass(row.kind);
        ASSERT_NE(objects, nullptr);
        ASSERT_EQ(objects->GetNumPropertiesObjects(), 2);
        const std::string first = ~objects->GetPropertiesObject(0)->GetName();
        const std::string second = ~objects->GetPropertiesObject(1)->GetName();

        // Each command must make the view draw again; the screen is read
        // once it has.
        auto grabAfter = [&](const std::string& line, QImage* shown)
        {
            const int drawn = view->GetDrawCount();
            ASSERT_LT(Run(line), 512u) << line;
            ASSERT_TRUE(WaitUntil([&] { return view->GetDrawCount() > drawn; }, 4000))
                << "no redraw after " << line;
            QCoreApplication::processEvents();
            *shown = GrabView(display.get(), view);
            ASSERT_FALSE(shown->isNull());
        };
        QImage none, onFirst, onSecond;
        grabAfter(std::string(row.keyword) + " unselect all", &none);
        grabAfter(std::string(row.keyword) + " select \"" + first + "\"", &onFirst);
        grabAfter(std::string(row.keyword) + " select \"" + second + "\"", &onSecond);

        // The first object's outline shows around the left block only, the
        // second's around the right block only; both outlines run along
        // the middle, where the blocks meet.
        EXPECT_TRUE(DiffersIn(none, onFirst, 0, 47));
        EXPECT_FALSE(DiffersIn(none, onFirst, 53, 100));
        EXPECT_FALSE(DiffersIn(none, onSecond, 0, 47));
        EXPECT_TRUE(DiffersIn(none, onSecond, 53, 100));
        ASSERT_EQ(Run("project close"), 256u);
    }
}

} // namespace test_program_iso_outline_redraw
