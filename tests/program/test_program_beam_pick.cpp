// Picking an expanded beam in each selection mode: a ray down onto the
// round pipe of round_beams.xjf, near its second node, selects that node,
// the element or the element's node, and the selection shows in the
// exported picture; in the window the element-node selection holds the
// beam's own node.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"
#include "program_window_fixture.h"

#include "NGGlobals.h"
#include "NGViewCase.h"

#include "XJOPick.h"
#include "XJOSelection.h"
#include "XJOView.h"

#include "corvex_test_env.h"

#include <QImage>
#include <QString>

#include <fstream>
#include <string>
#include <vector>

namespace test_program_beam_pick
{
using program_exports_support::ReadFile;

int DifferingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

TEST(ProgramBeamPick, APickedBeamIsSelectedInEveryMode)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("beam-pick");
    std::ofstream(folder.Path("round_beams.xjf"), std::ios::binary)
        << ReadFile(corvex_test::DataPath("program/round_beams.xjf"));
    const char* const modes[] = {"elementnode", "node", "element"};
    std::string commands = "view viewfrom 0 0 1\nview frame\n"
                           "export image save \"" +
                           folder.Path("none.png") + "\", png, 400, 300\n";
    for (const char* mode : modes)
        commands += std::string("selection mode ") + mode +
                    "\nselection pick 8 0.3 100, 0 0 -1\n"
                    "export image save \"" +
                    folder.Path(std::string(mode) + ".png") +
                    "\", png, 400, 300\n"
                    "selection clear\n";
    const program_process::Outcome run =
        program_exports_support::RunOpened(folder, "round_beams.xjf", "", commands);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage none(QString::fromStdString(folder.Path("none.png")));
    ASSERT_FALSE(none.isNull());
    // Each of the three picks hits the pipe.
    const std::string hit = "Picking with rayPt: <8 0.3 100> and rayVec: <0 0 -1>: Hit";
    int hits = 0;
    for (size_t at = run.output.find(hit); at != std::string::npos;
         at = run.output.find(hit, at + 1))
        ++hits;
    EXPECT_EQ(hits, 3) << run.output;
    for (const char* mode : modes)
    {
        SCOPED_TRACE(mode);
        const QImage picked(QString::fromStdString(folder.Path(std::string(mode) + ".png")));
        ASSERT_FALSE(picked.isNull());
        // The highlight of the picked item, not a stray pixel or two.
        EXPECT_GT(DifferingPixels(none, picked), 200);
    }
}

class ProgramBeamPickWindow : public program_window_fixture::MainWindowTest
{
};

// The pipe is the model's first element, on nodes 1 and 2 (x 0 and 10):
// picked at x = 8, its second node is the nearer one.
TEST_F(ProgramBeamPickWindow, AnElementNodePickOnABeamHoldsTheNearerNode)
{
    using program_window_fixture::WaitUntil;
    m_window->resize(800, 600);
    m_window->show();
    // The database moves the working directory beside it: a copy in a
    // folder of the test's own.
    corvex_test::TempFolder folder("beam-pick-window");
    const std::string model = folder.Path("round_beams.xjf");
    std::ofstream(model, std::ios::binary)
        << ReadFile(corvex_test::DataPath("program/round_beams.xjf"));
    for (const std::string& line :
         std::vector<std::string>{"project new", "database add \"" + model + "\"",
                                  "case activeselect", "case database round_beams",
                                  "view viewfrom 0 0 1", "view frame",
                                  "selection mode elementnode"})
        ASSERT_LT(Run(line), 512u) << line;
    NGViewCase* viewCase = NGGetActiveViewCase();
    XJView* view = NGGetActiveView();
    ASSERT_NE(viewCase, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return view->GetCurrentFrame() != nullptr; }));
    ASSERT_EQ(Run("selection pick 8 0.3 100, 0 0 -1"), 256u);
    const XJSelectionManager* selection = viewCase->GetSelectionManager();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->GetItemType(), XJ_PICK_ELEMENT_NODE);
    ASSERT_EQ(selection->GetNumItems(), 1);
    const XJSelectItem& item = *selection->GetItem(0);
    EXPECT_EQ(item.m_element.first, 0);
    EXPECT_EQ(item.m_node.first, 1);
    EXPECT_EQ(int(item.m_nElementNode), 1);
    ASSERT_EQ(Run("project close"), 256u);
}
} // namespace test_program_beam_pick
