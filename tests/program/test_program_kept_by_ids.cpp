// A cut plane attached to a part and a note on a node keep them by their
// ids: a model that lists its parts and nodes in another order (a state
// with a model of its own, a project opened over a changed file) finds the
// same part and the same node again, and one whose part or node is gone
// lets them go with a warning instead of taking whatever now sits at the
// old index.
#include <gtest/gtest.h>

#include "gtest_stderr_capture.h"
#include "program_window_fixture.h"

#include "NGGlobals.h"
#include "NGViewCase.h"

#include "XJOAnnotations.h"
#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOPart.h"
#include "XJOView.h"

#include "corvex_test_env.h"

#include <fstream>
#include <string>

namespace test_program_kept_by_ids
{
// Two quads: part 7 at x 0..10 with nodes 1..4, part 8 at x 20..30 with
// nodes 5..8, as node block n and element blocks e and e + 1. Reordered,
// the nodes are listed backwards and part 8 comes first. What goes has
// other ids: part 7's nodes (41..44), or part 7 with them (part 9).
enum Gone
{
    kNothing,
    kNodes,
    kPart
};

std::string Geometry(int n, int e, bool reordered, Gone gone)
{
    const char* nodes[8] = {"1 0 0 0",  "2 10 0 0", "3 10 10 0", "4 0 10 0",
                            "5 20 0 0", "6 30 0 0", "7 30 10 0", "8 20 10 0"};
    std::string text = "\n*NODES " + std::to_string(n) + "\n%WITH_ID\n";
    for (int i = 0; i < 8; ++i)
    {
        const int k = reordered ? 7 - i : i;
        if (gone != kNothing && k < 4)
            text += std::to_string(k + 41) + std::string(nodes[k]).substr(1) + "\n";
        else
            text += std::string(nodes[k]) + "\n";
    }
    const std::string left = gone == kPart    ? "%PART_ID 9\n%QUADS\n30 41 42 43 44\n"
                             : gone == kNodes ? "%PART_ID 7\n%QUADS\n30 41 42 43 44\n"
                                              : "%PART_ID 7\n%QUADS\n30 1 2 3 4\n";
    const std::string right = "%PART_ID 8\n%QUADS\n31 5 6 7 8\n";
    const std::string head = "%NODES #" + std::to_string(n) + "\n%WITH_ID\n%MAP_NODE_IDS\n";
    text += "\n*ELEMENTS " + std::to_string(e) + "\n" + head + "%NAME \"First\"\n" +
            (reordered ? right : left);
    text += "\n*ELEMENTS " + std::to_string(e + 1) + "\n" + head + "%NAME \"Second\"\n" +
            (reordered ? left : right);
    return text;
}

// One state over the two quads.
std::string OneState(bool reordered, Gone gone)
{
    return "*XJF-1.00\n" + Geometry(1, 1, reordered, gone) +
           "\n*CORVEXGEOMETRY 1\n%NAME \"Two quads\"\n%STEP 1\n%ELEMENTS\n1\n2\n\n";
}

// Two states, the second over a model of its own that lists the quads as
// the arguments say.
std::string TwoStates(Gone gone)
{
    return "*XJF-1.00\n" + Geometry(1, 1, false, kNothing) + Geometry(2, 3, true, gone) +
           "\n*RESULTS 101\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n1\n2\n3\n4\n5\n6\n7\n8\n"
           "\n*RESULTS 102\n%NO_ID\n%DIMENSION 1\n%PER_NODE #2\n1\n2\n3\n4\n5\n6\n7\n8\n"
           "\n*CORVEXGEOMETRY 1\n%NAME \"Two quads\"\n%STEP 1\n%STEPNAME \"First\"\n"
           "%GEOMETRY_ID 1\n%ELEMENTS\n1, 2\n%STEP 2\n%STEPNAME \"Second\"\n%GEOMETRY_ID 2\n"
           "%ELEMENTS\n3, 4\n"
           "\n*CORVEXSCALAR 1\n%NAME \"Level\"\n%RESULT_ID #1\n%STEP 1\n%STEPNAME \"First\"\n"
           "101\n%STEP 2\n%STEPNAME \"Second\"\n102\n\n";
}

void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

int SlotOfPart(const XJFrame& frame, int partID)
{
    for (int i = 0; i < frame.GetNumParts(); ++i)
        if (frame.GetPart(i) && frame.GetPart(i)->GetPartIdentity().partID == partID)
            return i;
    return -1;
}

// The case's part moved by the offset, the way a part's transformation
// places it.
void MovePart(NGViewCase& viewCase, int partID, float dx, float dy, float dz)
{
    for (int i = 0; i < viewCase.GetNumPartAttributes(); ++i)
    {
        XJFrameSetPartAttributes* record = viewCase.GetPartAttributes(i);
        int id = -1, model = -1;
        if (record)
            record->GetPartIDs(&id, &model);
        if (id != partID)
            continue;
        XJMatrix4 matrix;
        matrix.SetIdentity();
        matrix.Translate(dx, dy, dz);
        record->SetTransformationMatrix(&matrix);
    }
}

using Warnings = corvex_test::StderrCapture;

struct Row
{
    const char* name;
    Gone gone;
};

class ProgramKeptByIds : public program_window_fixture::MainWindowTest
{
};
} // namespace test_program_kept_by_ids

using namespace test_program_kept_by_ids;

// A new project whose case shows the folder's file in the window; declares
// the view and the case.
#define KEPT_BY_IDS_OPEN_CASE(file)                                                                \
    ASSERT_EQ(Run("project new") & 16u, 0u);                                                       \
    ASSERT_EQ(Run("database add \"" + folder.Path(file) + "\"") & 16u, 0u);                        \
    Run("case activeselect");                                                                      \
    Run(std::string("case database \"") + file + "\"");                                            \
    m_window->resize(800, 600);                                                                    \
    m_window->show();                                                                              \
    XJView* view = NGGetActiveView();                                                              \
    ASSERT_NE(view, nullptr);                                                                      \
    ASSERT_TRUE(WaitUntil([&] { return view->GetCurrentFrame() != nullptr; }));                    \
    NGViewCase* viewCase = NGGetActiveViewCase();                                                  \
    ASSERT_NE(viewCase, nullptr)

TEST_F(ProgramKeptByIds, ANoteStaysOnItsNodeWhenTheProjectOpensOverAChangedFile)
{
    using program_window_fixture::WaitUntil;
    for (const Row& row : {Row{"reordered", kNothing}, Row{"gone", kNodes}})
    {
        SCOPED_TRACE(row.name);
        corvex_test::TempFolder folder("kept_by_ids_note");
        Write(folder.Path("quads.xjf"), OneState(false, kNothing));
        KEPT_BY_IDS_OPEN_CASE("quads.xjf");
        Run("annotation new N, note");
        Run("annotation note anchor node 1");
        ASSERT_EQ(Run("project saveas \"" + folder.Path("kept.xml") + "\"") & 16u, 0u);
        Run("project close");
        Write(folder.Path("quads.xjf"), OneState(true, row.gone));
        Warnings warnings;
        ASSERT_EQ(Run("project open \"" + folder.Path("kept.xml") + "\"") & 16u, 0u);
        view = NGGetActiveView();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return view->GetCurrentFrame() != nullptr; }));
        const XJFrame* frame = view->GetCurrentFrame();
        // The file was read anew: part 8 comes first now.
        ASSERT_EQ(SlotOfPart(*frame, 8), 0);
        viewCase = NGGetActiveViewCase();
        XJAnnotationManager* notes = viewCase ? viewCase->GetAnnotationManager() : nullptr;
        ASSERT_TRUE(notes && notes->GetNumAnnotations() == 1);
        auto* note = dynamic_cast<XJAnnotationNote*>(notes->GetAnnotation(0));
        ASSERT_NE(note, nullptr);
        Run("export image save \"" + folder.Path("opened.png") + "\", png, 160, 120");
        const XJVector at = note->GetAnchor().GetPlainPosition(frame);
        Run("export image save \"" + folder.Path("again.png") + "\", png, 160, 120");
        const std::string out = warnings.Take();
        // Said once, naming the note, however often the note is drawn.
        const std::string gone =
            "Annotation \"N\" of case \"Case 1\": node 1 is not in \"quads.xjf\"; it is not drawn";
        const size_t said = out.find(gone);
        EXPECT_EQ(said != std::string::npos, row.gone != kNothing) << out;
        if (said != std::string::npos)
        {
            EXPECT_EQ(out.find(gone, said + 1), std::string::npos) << out;
        }
        // On node 1 at the origin or, with node 1 gone, nowhere.
        if (row.gone != kNothing)
            EXPECT_TRUE(at.IsUndefined()) << at.x << " " << at.y;
        else
        {
            EXPECT_EQ(at.x, 0.0f);
            EXPECT_EQ(at.y, 0.0f);
        }
        Run("project close");
    }
}

TEST_F(ProgramKeptByIds, ACutPlaneFollowsItsPartIntoAModelThatListsItElsewhere)
{
    using program_window_fixture::WaitUntil;
    for (const Row& row : {Row{"reordered", kNothing}, Row{"gone", kPart}})
    {
        SCOPED_TRACE(row.name);
        corvex_test::TempFolder folder("kept_by_ids_plane");
        Write(folder.Path("states.xjf"), TwoStates(row.gone));
        KEPT_BY_IDS_OPEN_CASE("states.xjf");
        Run("cutplane new C");
        Run("cutplane normal 1 0 0");
        XJCutPlaneManager* planes = viewCase->GetCutPlaneManager();
        ASSERT_TRUE(planes && planes->GetNumCutPlanes() == 1);
        // As a workspace restores it: the plane follows the part in slot 0.
        ASSERT_EQ(SlotOfPart(*view->GetCurrentFrame(), 7), 0);
        planes->GetCutPlane(0)->SetAttachToPartIndex(0);
        Run("export image save \"" + folder.Path("first.png") + "\", png, 160, 120");
        Warnings warnings;
        ASSERT_EQ(Run("result state \"Second\"") & 16u, 0u);
        Run("export image save \"" + folder.Path("second.png") + "\", png, 160, 120");
        const std::string out = warnings.Take();
        ASSERT_TRUE(WaitUntil([&] { return view->GetCurrentFrame() != nullptr; }));
        ASSERT_EQ(SlotOfPart(*view->GetCurrentFrame(), 8), 0);
        EXPECT_EQ(out.find("A cut plane is no longer attached: part 7 is gone") !=
                      std::string::npos,
                  row.gone != kNothing)
            << out;
        // A point typed in is taken in the coordinates of the attached part:
        // part 7, moved up by 50, or none once part 7 is gone; never part 8.
        MovePart(*viewCase, 7, 0.0f, 0.0f, 50.0f);
        MovePart(*viewCase, 8, 0.0f, 100.0f, 0.0f);
        Run("cutplane point 5 5 0");
        const XJVector p = planes->GetCutPlane(0)->GetPosition();
        EXPECT_EQ(p.x, 5.0f);
        EXPECT_EQ(p.y, 5.0f);
        EXPECT_EQ(p.z, row.gone != kNothing ? 0.0f : -50.0f);
        EXPECT_EQ(planes->GetCutPlane(0)->GetAttachToPartIndex(), row.gone != kNothing ? -1 : 1);
        Run("project close");
    }
}

#undef KEPT_BY_IDS_OPEN_CASE
