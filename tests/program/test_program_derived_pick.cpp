// Picking a derived object in the program's main window: a model of two
// blocks side by side, "Left" and "Right", with an iso-volume and the
// blocks' own parts hidden, so that a ray down onto the right block meets
// only the iso-volume. The selection pane then names the part the picked
// iso-volume piece was cut from, and so does the status bar's hit text of
// an iso-volume or cut plane under the pointer; the pane's page of a picked
// point is titled with its object's name.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_exports_support.h"
#include "program_window_fixture.h"

#include "NGAPIViewWidget.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGView.h"
#include "NGSelectionPane.h"
#include "NGTextBrowser.h"
#include "NGObjectClass.h"
#include "NGPropertiesObject.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"
#include "NGViewManager.h"

#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOPick.h"
#include "XJOSelection.h"
#include "XJOView.h"

#include "XJQStatusBar.h"

#include "corvex_test_env.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace test_program_derived_pick
{
using program_window_fixture::WaitUntil;

// Two hexahedra, x 0..10 ("Left", part 1) and x 10..20 ("Right", part 2),
// y and z 0..10, on nodes of their own. The pressure grows along y, from
// the bottom to the top value given for each block; a new iso-volume keeps
// the upper half of its range.
std::string TwoBlocks(const float left[2], const float right[2])
{
    std::string s = "*XJF-1.00\n\n*NODES 1\n";
    for (int block = 0; block < 2; ++block)
    {
        const int x0 = 10 * block, x1 = x0 + 10;
        const int corners[4][2] = {{x0, 0}, {x1, 0}, {x1, 10}, {x0, 10}};
        for (int z : {0, 10})
            for (const auto& xy : corners)
                s += std::to_string(xy[0]) + " " + std::to_string(xy[1]) + " " +
                     std::to_string(z) + "\n";
    }
    s += "\n*ELEMENTS 1\n%NODES #1\n%NAME \"Left\"\n%NO_ID\n%MAP_NODE_INDICES\n%PART_ID 1\n"
         "%HEXAHEDRONS\n1 2 3 4 5 6 7 8\n\n"
         "*ELEMENTS 2\n%NODES #1\n%NAME \"Right\"\n%NO_ID\n%MAP_NODE_INDICES\n%PART_ID 2\n"
         "%HEXAHEDRONS\n9 10 11 12 13 14 15 16\n\n"
         "*RESULTS 1\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n";
    for (const float* range : {left, right})
    {
        const std::string bottom = std::to_string(range[0]) + "\n";
        const std::string top = std::to_string(range[1]) + "\n";
        for (int z = 0; z < 2; ++z)
            s += bottom + bottom + top + top;
    }
    s += "\n*CORVEXGEOMETRY 1\n%STEP 1\n%STEPNAME \"Time 1\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n2\n\n"
         "*CORVEXSTATEINFO 1\n%STATE_ID 1\n%STEP 1\n%STATE_NAME \"Time 1\"\n%REF_VALUE 1\n"
         "%REF_TIME\n\n"
         "*CORVEXSCALAR 1\n%NAME \"Pressure\"\n%RESULT_ID #1\n%STEP 1\n%STEPNAME \"Time 1\"\n1\n\n";
    return s;
}

class ProgramDerivedPick : public program_window_fixture::MainWindowTest
{
};

// The program on a command file: with the blocks hidden, a ray onto the
// right block hits the iso-volume once it has been drawn (a frame computes
// its derived objects as it is drawn), one beside the blocks hits nothing.
TEST(ProgramDerivedPickRun, ARayOntoAnIsoVolumeHitsIt)
{
    if (!program_exports_support::HaveDisplay())
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("derived-pick-run");
    const float both[2] = {0.0f, 10.0f};
    std::ofstream(folder.Path("blocks.xjf")) << TwoBlocks(both, both);
    const program_process::Outcome run = program_exports_support::RunOpened(
        folder, "blocks.xjf", "",
        "result fringes Pressure\n"
        "part hideall\n"
        "selection pick 15 8 100, 0 0 -1\n"
        "isovolume new\n"
        "export image save \"shown.png\", png, 160, 120\n"
        "selection pick 15 8 100, 0 0 -1\n"
        "selection pick 30 8 100, 0 0 -1\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string onBlock = "Picking with rayPt: <15 8 100> and rayVec: <0 0 -1>: ";
    const std::string beside = "Picking with rayPt: <30 8 100> and rayVec: <0 0 -1>: ";
    // Before the iso-volume the hidden blocks leave nothing to hit.
    const size_t first = run.output.find(onBlock + "No hit");
    EXPECT_NE(first, std::string::npos) << run.output;
    EXPECT_NE(run.output.find(onBlock + "Hit", first), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(beside + "No hit"), std::string::npos) << run.output;
}

// A command file that picks right after making the iso-volume, with no
// draw between: the pick brings the shown frame's iso-volume up to date
// first, and the ray hits it.
TEST(ProgramDerivedPickRun, APickRightAfterANewIsoVolumeHitsIt)
{
    if (!program_exports_support::HaveDisplay())
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("derived-pick-new");
    const float both[2] = {0.0f, 10.0f};
    std::ofstream(folder.Path("blocks.xjf")) << TwoBlocks(both, both);
    const program_process::Outcome run =
        program_exports_support::RunOpened(folder, "blocks.xjf", "",
                                           "result fringes Pressure\n"
                                           "part hideall\n"
                                           "isovolume new\n"
                                           "selection pick 15 8 100, 0 0 -1\n"
                                           "selection pick 30 8 100, 0 0 -1\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Picking with rayPt: <15 8 100> and rayVec: <0 0 -1>: Hit"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Picking with rayPt: <30 8 100> and rayVec: <0 0 -1>: No hit"),
              std::string::npos)
        << run.output;
}

// Picked from above on the right block, an item of the iso-volume: the
// selection pane's row and page name the right block, whether the
// iso-volume has a piece in both blocks or in the right one alone (where
// that piece is the iso-volume's first).
TEST_F(ProgramDerivedPick, APickedIsoVolumeNamesThePartItWasCutFrom)
{
    NGSelectionPane* pane = m_window->findChild<NGSelectionPane*>("m_pSelectionPane");
    ASSERT_NE(pane, nullptr);
    m_window->resize(1000, 700);
    m_window->show();
    struct Case
    {
        const char* what;
        float left[2];
        float right[2];
        int pieces;
    };
    const Case cases[] = {{"over both blocks", {0.0f, 10.0f}, {0.0f, 10.0f}, 2},
                          {"in the right block alone", {0.0f, 4.0f}, {6.0f, 10.0f}, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        corvex_test::TempFolder folder("derived-pick");
        const std::string model = folder.Path("blocks.xjf");
        std::ofstream(model) << TwoBlocks(c.left, c.right);
        for (const std::string& line :
             std::vector<std::string>{"project new", "database add \"" + model + "\"",
                                      "case activeselect", "case database blocks",
                                      "result fringes Pressure", "part hideall",
                                      "isovolume new"})
            ASSERT_LT(Run(line), 512u) << line;
        NGViewCase* viewCase = NGGetActiveViewCase();
        XJView* view = NGGetActiveView();
        ASSERT_NE(viewCase, nullptr);
        ASSERT_NE(view, nullptr);
        // The shown frame computes its iso-volume as it is drawn.
        ASSERT_TRUE(WaitUntil(
            [&]
            {
                const XJFrame* shown = view->GetCurrentFrame();
                return pane->isVisible() && !pane->NeedsRebuild() && shown &&
                       shown->GetNumDisplayIsoVolumes() == 1 &&
                       shown->GetDisplayIsoVolume(0)->GetNumParts() > 0;
            }));
        // The blocks are hidden: the ray meets the iso-volume alone.
        ASSERT_EQ(Run("selection pick 15 8 100, 0 0 -1"), 256u);
        ASSERT_TRUE(WaitUntil([&] { return !pane->NeedsRebuild(); }));
        const XJSelectionManager* selection = viewCase->GetSelectionManager();
        ASSERT_EQ(selection->GetNumItems(), 1);
        const XJSelectItem& item = *selection->GetItem(0);
        ASSERT_EQ(int(item.m_nPartType), XJ_PICK_PART_ISO_VOLUME);
        const XJFrame* frame = viewCase->GetFrame(item.m_frame.first);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->GetNumDisplayIsoVolumes(), 1);
        ASSERT_EQ(frame->GetDisplayIsoVolume(0)->GetNumParts(), c.pieces);

        // The row: the picked node of the right block (part 2), which has
        // no ID of its own.
        QTreeWidget* list = pane->GetPanel()->m_pItemList;
        ASSERT_EQ(list->topLevelItemCount(), 1);
        const std::string row = list->topLevelItem(0)->text(0).toStdString();
        EXPECT_EQ(row, "Node 2:#" + std::to_string(item.m_node.first + 1));
        // The page: the point, the right block's element and its name.
        const std::string page = pane->GetTextBrowser()->toPlainText().toStdString();
        EXPECT_NE(page.find("Coordinate:\n15, 8, 10"), std::string::npos) << page;
        EXPECT_NE(page.find("Element:\n2:#1\nPart:\nRight"), std::string::npos) << page;
        EXPECT_EQ(page.find("Left"), std::string::npos) << page;
        ASSERT_EQ(Run("project close"), 256u);
    }
}
// The page of a point picked on a cut plane or an iso-volume is titled with
// the object's name, though the pane starts with its details off and the
// page offers no link to turn them on.
TEST_F(ProgramDerivedPick, ThePageOfAPickedDerivedObjectStartsWithItsName)
{
    NGSelectionPane* pane = m_window->findChild<NGSelectionPane*>("m_pSelectionPane");
    ASSERT_NE(pane, nullptr);
    m_window->resize(1000, 700);
    m_window->show();
    struct Case
    {
        const char* what;
        std::vector<std::string> commands;
        int kind;
        int partType;
        std::function<bool(const XJFrame&)> computed;
    };
    const Case cases[] = {
        {"iso-volume",
         {"isovolume new"},
         8192,
         XJ_PICK_PART_ISO_VOLUME,
         [](const XJFrame& f) {
             return f.GetNumDisplayIsoVolumes() == 1 && f.GetDisplayIsoVolume(0)->GetNumParts() > 0;
         }},
        {"cut plane",
         {"cutplane new", "cutplane normal 0 0 1"},
         32,
         XJ_PICK_PART_CUT_PLANE,
         [](const XJFrame& f)
         { return f.GetNumDisplayCutPlanes() == 1 && f.GetDisplayCutPlane(0)->GetNumParts() > 0; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        corvex_test::TempFolder folder("derived-page-title");
        const std::string model = folder.Path("blocks.xjf");
        const float both[2] = {0.0f, 10.0f};
        std::ofstream(model) << TwoBlocks(both, both);
        std::vector<std::string> lines{
            "project new",          "database add \"" + model + "\"", "case activeselect",
            "case database blocks", "result fringes Pressure",        "part hideall"};
        lines.insert(lines.end(), c.commands.begin(), c.commands.end());
        for (const std::string& line : lines)
            ASSERT_LT(Run(line), 512u) << line;
        NGViewCase* viewCase = NGGetActiveViewCase();
        XJView* view = NGGetActiveView();
        ASSERT_NE(viewCase, nullptr);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(WaitUntil(
            [&]
            {
                const XJFrame* shown = view->GetCurrentFrame();
                return pane->isVisible() && !pane->NeedsRebuild() && shown && c.computed(*shown);
            }));
        ASSERT_EQ(Run("selection pick 15 8 100, 0 0 -1"), 256u);
        ASSERT_TRUE(WaitUntil([&] { return !pane->NeedsRebuild(); }));
        const XJSelectionManager* selection = viewCase->GetSelectionManager();
        ASSERT_EQ(selection->GetNumItems(), 1);
        ASSERT_EQ(int(selection->GetItem(0)->m_nPartType), c.partType);
        const NGObjectClass* objects = viewCase->GetObjectClassManager()->FindByType(c.kind);
        ASSERT_NE(objects, nullptr);
        ASSERT_EQ(objects->GetNumPropertiesObjects(), 1);
        const std::string name = ~objects->GetPropertiesObject(0)->GetName();
        ASSERT_FALSE(name.empty());
        const QString page = pane->GetTextBrowser()->toPlainText();
        // The first lines with text: the object's name, then the Info bar.
        const QStringList texts = page.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GE(texts.size(), 2) << page.toStdString();
        EXPECT_EQ(texts[0].trimmed().toStdString(), name) << page.toStdString();
        EXPECT_EQ(texts[1].trimmed().toStdString(), "Info") << page.toStdString();
        ASSERT_EQ(Run("project close"), 256u);
    }
}

// Continuous picking over derived objects of the blocks "Left" (pressure 0
// to 4 along y) and "Right" (6 to 10): an iso-volume in the right block
// alone, whose only piece (the iso-volume's first) was cut from the second
// part, and a cut plane across both blocks. The status bar names the object
// and the block under the hit point and shows the piece's pressure there,
// never a value of another part or of a model node of the same number.
TEST_F(ProgramDerivedPick, TheHitTextOfADerivedObjectNamesItsPartAndItsValue)
{
    m_window->resize(1000, 700);
    m_window->show();
    struct Case
    {
        const char* what;
        std::vector<std::string> commands;
        std::function<bool(const XJFrame&)> computed;
    };
    const Case cases[] = {
        {"iso-volume",
         {"isovolume new"},
         [](const XJFrame& f) {
             return f.GetNumDisplayIsoVolumes() == 1 &&
                    f.GetDisplayIsoVolume(0)->GetNumParts() == 1;
         }},
        {"cut plane",
         {"cutplane new", "cutplane normal 0 0 1"},
         [](const XJFrame& f) {
             return f.GetNumDisplayCutPlanes() == 1 && f.GetDisplayCutPlane(0)->GetNumParts() == 2;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        corvex_test::TempFolder folder("derived-hit-text");
        const std::string model = folder.Path("blocks.xjf");
        const float left[2] = {0.0f, 4.0f};
        const float right[2] = {6.0f, 10.0f};
        std::ofstream(model) << TwoBlocks(left, right);
        std::vector<std::string> lines{
            "project new",          "database add \"" + model + "\"", "case activeselect",
            "case database blocks", "result fringes Pressure",        "part hideall"};
        lines.insert(lines.end(), c.commands.begin(), c.commands.end());
        lines.push_back("view objsel off");
        lines.push_back("view continouspicking on");
        for (const std::string& line : lines)
            ASSERT_LT(Run(line), 512u) << line;
        NGView* view = dynamic_cast<NGView*>(NGGetActiveView());
        ASSERT_NE(view, nullptr);
        NGAPIViewWidget* widget = view->GetWidget();
        ASSERT_NE(widget, nullptr);
        XJQStatusBar* bar = m_window->GetStatusBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(WaitUntil(
            [&]
            {
                const XJFrame* shown = view->GetCurrentFrame();
                return view->IsWidgetVisible() && shown && c.computed(*shown);
            }));

        // The pointer over a grid of the view; the blocks are hidden, so
        // every hit is on a piece of the object.
        std::set<std::string> texts;
        const int w = widget->width(), h = widget->height();
        for (int y = h / 16; y < h; y += h / 8)
            for (int x = w / 32; x < w; x += w / 16)
            {
                QMouseEvent move(QEvent::MouseMove, QPointF(x, y), Qt::NoButton, Qt::NoButton,
                                 Qt::NoModifier);
                QCoreApplication::sendEvent(widget, &move);
                const std::string text = bar->currentMessage().toStdString();
                if (text.rfind("Hitting", 0) == 0)
                    texts.insert(text);
            }
        ASSERT_FALSE(texts.empty()) << "no hit on the object";
        std::set<std::string> named;
        for (const std::string& text : texts)
        {
            SCOPED_TRACE(text);
            EXPECT_EQ(text.find("Object not found"), std::string::npos);
            const size_t point = text.find(" - Intersection point (");
            const size_t at = text.find(" - Scl: ");
            ASSERT_NE(point, std::string::npos);
            ASSERT_NE(at, std::string::npos);
            double px = 0.0, py = 0.0, pz = 0.0;
            ASSERT_EQ(std::sscanf(text.c_str() + point, " - Intersection point (%lf, %lf, %lf)",
                                  &px, &py, &pz),
                      3);
            const bool onRight = px > 10.0;
            const std::string part = onRight ? "Right" : "Left";
            const std::string other = onRight ? "Left" : "Right";
            named.insert(part);
            EXPECT_NE(text.find(" of part \"" + part + "\" - Scl: "), std::string::npos);
            EXPECT_EQ(text.find(other), std::string::npos);
            // The piece's pressure there, weighed from its polygon's nodes
            // by distance: inside the block's range, not a node's own
            // value, and on the side of the middle value that the hit is
            // of the block's middle.
            const float* range = onRight ? right : left;
            const double value = std::atof(text.c_str() + at + 8);
            EXPECT_GT(value, range[0] + 1e-3);
            EXPECT_LT(value, range[1] - 1e-3);
            const double middle = (range[0] + range[1]) / 2.0;
            if (py < 4.5)
            {
                EXPECT_LT(value, middle);
            }
            else if (py > 5.5)
            {
                EXPECT_GT(value, middle);
            }
        }
        if (std::string(c.what) == "iso-volume")
            EXPECT_EQ(named, std::set<std::string>{"Right"});
        else
            EXPECT_EQ(named, (std::set<std::string>{"Left", "Right"}));
        ASSERT_EQ(Run("project close"), 256u);
    }
}
} // namespace test_program_derived_pick
