// Results and scalars by command on the plate example: states and results
// chosen by name, the pending selection applied to the frames, sampling
// into a text file, and the refusals of each.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"

#include "NGCMResult.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewManager.h"
#include "NGViewCaseManager.h"

#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOPart.h"
#include "XJOBoundingBox.h"
#include "XJOViewManager.h"

#include "corvex_test_env.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace test_result_commands
{

// Types commands into the plate's project and checks three things after each: the status, the
// message and the objects behind them. In these tests 256 means carried out, 257 that there was
// nothing to change, and 16 or 17 a refusal. A choice first goes to the view case as pending and
// reaches the frame generator and the frames with "result apply", or at once while auto apply is
// on; many tests switch that off to see the two steps apart. Some tests rename states or add
// sections in the loaded metadata to get names that the plate does not have.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    // A missing file gets a text of its own, so tests can tell it from an empty one, which gives
    // "".
    if (!in)
        return "<missing>";
    std::stringstream text;
    // For an empty file this inserts nothing and sets the fail bit of text, but str() still
    // returns the empty string.
    text << in.rdbuf();
    return text.str();
}

// Fixture for the commands; each test opens the plate itself, since some need a project without it
// or none at all.
class ResultCommands : public app_test_env::CommandTest
{
  protected:
    // Returns the live metadata of the first database, not a copy, so a change made through it is
    // seen by the next command. Null when nothing is open; the data manager itself must exist.
    XJDatabaseMetaData* Meta()
    {
        XJDatabaseINPArray& databases = NGGetDataManager()->GetDatabases();
        return databases.GetNumItems() ? databases[0]->GetMetaData() : nullptr;
    }
};

// Renames the plate's states, in list order.
void NameStates(XJDatabaseMetaData* meta, std::initializer_list<const char*> names)
{
    // Walks the states without checking the end, so there must be at least as many states as
    // names. Callers assert that first.
    int i = 0;
    for (const char* name : names)
        meta->m_apStateInfo[i++]->m_sName = XJString(name);
}

TEST_F(ResultCommands, NewProjectShowsEachCaseInItsViewWithTheFirstActive)
{
    // No file is opened: the views and cases come from the defaults for a new project.
    ASSERT_EQ(Run("project new"), 256u);
    XJViewManager* views = NGGetAppViewManager();
    ASSERT_EQ(views->GetNumViews(), 4);
    for (int i = 0; i < 4; ++i)
    {
        // Views are found by index from 0, while their IDs, titles and cases count from 1: index 0
        // is "View 1" with case 1.
        auto* view = static_cast<NGView*>(views->GetView(i));
        EXPECT_EQ(view->GetID(), i + 1);
        EXPECT_EQ(std::string(~view->GetTitle()), "View " + std::to_string(i + 1));
        EXPECT_EQ(view->GetViewCaseID(), i + 1);
    }
    ASSERT_NE(NGGetActiveView(), nullptr);
    EXPECT_EQ(NGGetActiveView()->GetID(), 1);
    // Without defaults there is nothing to show.
    ASSERT_EQ(Run("project new off"), 256u);
    // The same manager is asked again: a new project empties it and does not replace it.
    EXPECT_EQ(views->GetNumViews(), 0);
}

// Follows one result through its stages: chosen in the case, applied to the generator, present on
// the part, and then the same way back to none.
TEST_F(ResultCommands, FringesOfTheNamedResultReachTheFramesOfTheActiveCase)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    EXPECT_EQ(viewCase->GetID(), 1);
    // A case applies each choice at once until told otherwise.
    EXPECT_TRUE(viewCase->GetAutoApplyResults());
    // Separates choosing from applying; with auto apply on, the generator would follow at once and
    // the pending stage could not be seen.
    ASSERT_EQ(Run("result autoapply off"), 256u);
    EXPECT_EQ(Run("result fringes \"Von Mises stress\""), 256u);
    EXPECT_TRUE(Said("Selected scalar \"Von Mises stress\" for display as fringes"));
    EXPECT_EQ(viewCase->GetFringeResultID(), 1);
    // Pending only until applied.
    XJFrameGenerator* generator = viewCase->GetFrameGenerator();
    // -1 means no result. The case already has ID 1 here, but the generator has not been told.
    EXPECT_EQ(generator->GetFringeResultID().resultID, -1);
    // "von" is enough to find "Von Mises stress", which is already chosen, so nothing changes and
    // the status is 257 instead of 256.
    EXPECT_EQ(Run("result fringes von"), 257u);
    EXPECT_EQ(Run("result apply"), 256u);
    EXPECT_TRUE(Said("Selected results applied"));
    EXPECT_TRUE(Said("Result selections applied"));
    EXPECT_EQ(generator->GetFringeResultID().resultID, 1);
    ASSERT_GT(viewCase->GetNumFrames(), 0);
    XJFrame* frame = viewCase->GetFrame(0);
    // Checked first because part 0 is used right after.
    ASSERT_GT(frame->GetNumParts(), 0);
    EXPECT_NE(frame->GetPart(0)->GetScalarResult(), nullptr);

    // Applying with nothing changed still builds (forced) and says so.
    EXPECT_EQ(Run("result apply"), 256u);
    // NONE is a keyword in any case of letters, not a name to search for.
    EXPECT_EQ(Run("result fringes NONE"), 256u);
    EXPECT_TRUE(Said("Selected no scalar for display as fringes"));
    EXPECT_EQ(viewCase->GetFringeResultID(), -1);
    EXPECT_EQ(Run("result apply"), 256u);
    EXPECT_EQ(generator->GetFringeResultID().resultID, -1);
    // Every part drew alike, so every part follows: no fringes now.
    EXPECT_TRUE(Said("Display of scalars as fringes disabled for all parts")) << Messages();
    // Without any attributes the loop below would pass without having checked anything.
    ASSERT_GT(viewCase->GetNumPartAttributes(), 0);
    for (int i = 0; i < viewCase->GetNumPartAttributes(); ++i)
        EXPECT_FALSE(viewCase->GetPartAttributes(i)->m_fringes.m_bDrawFringeColors) << i;
    EXPECT_EQ(frame = viewCase->GetFrame(0), frame);
    EXPECT_EQ(viewCase->GetFrame(0)->GetPart(0)->GetScalarResult(), nullptr);
}

// The score of a match is the position at which the text is found in the name, and the lowest
// wins. Among equal scores the first in the list is taken.
TEST_F(ResultCommands, StatesMatchByPositionTheFirstWinnerTaken)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    XJDatabaseMetaData* meta = Meta();
    // NameStates gives four names. "Time 0.5" is the fourth and is later expected as the last
    // state, so the plate has just these four.
    ASSERT_GE(meta->m_apStateInfo.GetNumItems(), 4);

    // Both score 0; the exact name comes second and does not displace.
    NameStates(meta, {"Step 10", "Step 1", "Last time", "Time 0.5"});
    // Moves the selection away from the first state, so that the next command has something to
    // change.
    EXPECT_EQ(Run("result laststate"), 256u);
    EXPECT_EQ(Run("result state step 1"), 256u);
    EXPECT_EQ(viewCase->GetPendingStateIDs().GetNumItems(), 1);
    // Pending states are held by ID, so the index in the list has to be turned into one before
    // comparing.
    EXPECT_EQ(viewCase->GetPendingStateIDs()[0], meta->m_apStateInfo[0]->m_iID);
    // "step 1" is found at position 0 in "Step 10" and in "Step 1", which makes two matches.
    EXPECT_TRUE(Said("\"step 1\" has multiple (2) matches\nChoosing first match")) << Messages();
    EXPECT_TRUE(Said("Selected state \"Step 10\""));
    // A name starting with the text beats one holding it further in.
    EXPECT_EQ(Run("result state TIME"), 256u);
    // "time" stands at position 5 in "Last time" and at 0 in "Time 0.5", so the later name wins,
    // and without regard to upper and lower case.
    EXPECT_EQ(viewCase->GetPendingStateIDs()[0], meta->m_apStateInfo[3]->m_iID);
    EXPECT_TRUE(Said("Selected state \"Time 0.5\""));

    // The message about several matches from above would otherwise still be there and fail the
    // check for its absence.
    ClearMessages();
    NameStates(meta, {"Step 1", "Step 10", "Last time", "Time 0.5"});
    EXPECT_EQ(Run("result state step 1"), 256u);
    // With the exact name first in the list it is taken without a word about "Step 10", which
    // begins with the same text.
    EXPECT_EQ(viewCase->GetPendingStateIDs()[0], meta->m_apStateInfo[0]->m_iID);
    EXPECT_FALSE(Said("multiple")) << Messages();

    EXPECT_EQ(Run("result state nowhere"), 17u);
    EXPECT_TRUE(Said("Couldn't find any states matching \"nowhere\""));
    // A failed search leaves the earlier choice as it was.
    EXPECT_EQ(viewCase->GetPendingStateIDs()[0], meta->m_apStateInfo[0]->m_iID);

    EXPECT_EQ(Run("result laststate"), 256u);
    EXPECT_TRUE(Said("Selected last state: \"Time 0.5\""));
    EXPECT_EQ(Run("result firststate"), 256u);
    EXPECT_TRUE(Said("Selected first state: \"Step 1\""));
    // The first state is already chosen, so the second call has nothing to do.
    EXPECT_EQ(Run("result firststate"), 257u);
}

TEST_F(ResultCommands, StatesOfACaseWithoutStatesAreRefused)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    // Case 2 shows no database.
    XJView* second = NGGetAppViewManager()->GetView(1);
    // The index counts from 0, so 1 makes the second view, and with it case 2, the active one.
    ASSERT_TRUE(NGGetAppViewManager()->SetCurrentView(1));
    ASSERT_EQ(NGGetActiveView(), second);
    EXPECT_EQ(Run("result firststate"), 16u);
    EXPECT_EQ(Run("result laststate"), 16u);
    EXPECT_TRUE(Said("No states found"));
    // A different refusal from the one for states: the missing database is noticed before any name
    // is compared, although "von" would match in case 1.
    EXPECT_EQ(Run("result fringes von"), 17u);
    EXPECT_TRUE(Said("No database set for this case"));
}

TEST_F(ResultCommands, UnknownResultsAndSectionsAreRefused)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    // Each row is a command line, its status and a part of its message. A name not found gives 17,
    // while deleting from an empty selection of vectors changes nothing and gives 257.
    const struct
    {
        const char* line;
        unsigned int status;
        const char* message;
    } cases[] = {
        {"result fringes strain", 17u, "Couldn't find any scalar results matching \"strain\""},
        {"result contourlines strain", 17u, "Couldn't find any scalar results matching \"strain\""},
        {"result vector velocity", 17u, "Couldn't find any vector results matching \"velocity\""},
        {"result addvector velocity", 17u,
         "Couldn't find any vector results matching \"velocity\""},
        {"result displacement temp", 17u,
         "Couldn't find any displacement results matching \"temp\""},
        {"result deletevector velocity", 257u,
         "Unable to delete vector, no vectors currently selected"},
        {"result deletevector ALL", 257u, "Selected no vectors for display as vectors"},
        {"result section top", 17u, "Couldn't find any result sections matching \"top\""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Run(c.line), c.status) << c.line;
        // Messages are not cleared between the rows, so a text that occurs in two rows is only
        // proved by the first; the status is checked for each.
        EXPECT_TRUE(Said(c.message)) << c.line << "\n" << Messages();
    }
    // None of the refused commands may have left a choice behind.
    EXPECT_EQ(viewCase->GetFringeResultID(), -1);
    EXPECT_EQ(viewCase->GetVectorResultIDs().GetNumItems(), 0);

    // A result defined only in a section the case is not in.
    Meta()->m_apScalarInfo[0]->m_aiResultSectionIDs.Add(7);
    // The name is found this time, but the result now lists section 7 only and the case has no
    // such section, hence 16 and not 17.
    EXPECT_EQ(Run("result fringes Von Mises"), 16u);
    EXPECT_TRUE(Said("is not defined for result \"Von Mises stress\"\nAvailable sections:\n"))
        << Messages();
    EXPECT_EQ(viewCase->GetFringeResultID(), -1);
    // The displacement has no section check.
    EXPECT_EQ(Run("result displacement none"), 256u);
    // "none" clears the choice here too, and is accepted although nothing was chosen through this
    // test before.
    EXPECT_EQ(viewCase->GetDisplacementResultID(), -1);
    // The beginning of the name is enough: "displ" finds "Displacement", whose ID is 2.
    EXPECT_EQ(Run("result displacement displ"), 256u);
    EXPECT_TRUE(Said("Selected result \"Displacement\" for display as displacements"));
    EXPECT_EQ(viewCase->GetDisplacementResultID(), 2);
}

// Sections use the same search by position as states, but several matches of equal rank are
// refused instead of settled by order.
TEST_F(ResultCommands, SectionsMatchByPositionButNeverTakeAFirstOfSeveral)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    XJDatabaseMetaData* meta = Meta();
    const struct
    {
        int id;
        const char* name;
    } sections[] = {{10, "Top"}, {11, "Bottom"}};
    for (const auto& section : sections)
    {
        // Made on the heap because the metadata's array holds pointers; the test does not delete
        // it after handing it over.
        auto* info = new XJDataResultSectionInfo;
        info->m_iID = section.id;
        info->m_sName = XJString(section.name);
        // Add returns the index of the new entry, so a negative value means that it was not added.
        ASSERT_GE(meta->m_apResultSectionInfo.Add(info), 0);
    }
    // The scalar is now defined for "Top" (10) and not for "Bottom" (11), which the two fringe
    // commands at the end rely on.
    meta->m_apScalarInfo[0]->m_aiResultSectionIDs.Add(10);
    // Keeps these invented sections out of the frames: only the choice is tested, nothing is built
    // from it.
    ASSERT_EQ(Run("result autoapply off"), 256u);

    // "o" is at position 1 in both "Top" and "Bottom", so neither is better and the case stays
    // without a section.
    EXPECT_EQ(Run("result section o"), 16u);
    EXPECT_TRUE(Said("\"o\" has multiple (2) matches."));
    EXPECT_EQ(viewCase->GetSectionID(), -1);
    EXPECT_EQ(Run("result section middle"), 17u);
    EXPECT_TRUE(Said("Couldn't find any result sections matching \"middle\""));

    EXPECT_EQ(Run("result section TOP"), 256u);
    EXPECT_TRUE(Said("Selected result section \"Top\""));
    EXPECT_EQ(viewCase->GetSectionID(), 10);
    // Accepted because the case is in section 10, which the scalar lists.
    EXPECT_EQ(Run("result fringes Von Mises stress"), 256u);
    EXPECT_EQ(viewCase->GetFringeResultID(), 1);
    EXPECT_EQ(Run("result section bot"), 256u);
    EXPECT_EQ(viewCase->GetSectionID(), 11);
    // The same command as before, refused after the change to section 11. The message names the
    // sections that would do, here only "Top".
    EXPECT_EQ(Run("result fringes Von Mises stress"), 16u);
    EXPECT_TRUE(Said("Available sections:\nTop")) << Messages();
}

TEST_F(ResultCommands, AutoApplyAppliesEachChangeAtOnce)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    // A case starts with auto apply on, so it is switched off first to make the next "on" a real
    // change.
    EXPECT_EQ(Run("result autoapply off"), 256u);
    EXPECT_TRUE(Said("Auto apply of result selection disabled"));
    EXPECT_EQ(Run("result autoapply on"), 256u);
    EXPECT_TRUE(Said("Auto apply of result selection enabled"));
    EXPECT_EQ(Run("result autoapply on"), 257u);
    // The "*" counts as "on" and does not toggle: the setting is on already, so nothing changes
    // and it stays on.
    EXPECT_EQ(Run("result autoapply *"), 257u);
    EXPECT_TRUE(viewCase->GetAutoApplyResults());
    EXPECT_EQ(viewCase->GetFrameGenerator()->GetFringeResultID().resultID, -1);
    EXPECT_EQ(Run("result fringes Von Mises stress"), 256u);
    // The generator has the result although "result apply" was never given.
    EXPECT_EQ(viewCase->GetFrameGenerator()->GetFringeResultID().resultID, 1);
    // The scalar pages select what is shown.
    NGObjectClass* scalars = NGGetViewCaseObjectClass(1);
    ASSERT_NE(scalars, nullptr);
    XJIntArray selected;
    // The selection of the object class has to follow the command, with exactly the one scalar
    // that is shown.
    scalars->GetSelectedObjectIDs(selected);
    ASSERT_EQ(selected.GetNumItems(), 1);
    EXPECT_EQ(selected[0], 1);
    // Nothing new to apply.
    EXPECT_EQ(Run("result fringes Von Mises stress"), 257u);
    EXPECT_EQ(Run("result autoapply off"), 256u);
    EXPECT_EQ(Run("result fringes none"), 256u);
    // With auto apply off again the case has no fringe result, while the generator keeps the last
    // one applied until the next apply.
    EXPECT_EQ(viewCase->GetFrameGenerator()->GetFringeResultID().resultID, 1);
}

// The parameters after the file name are the number of points in x, y and z and, if given, a part
// number counted from 1. The points are spread over the bounding box, and each line holds three
// coordinates and the value, separated by tabs.
TEST_F(ResultCommands, SamplingWritesOneLinePerGridPoint)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    ASSERT_EQ(Run("result fringes Von Mises stress"), 256u);
    ASSERT_EQ(Run("result apply"), 256u);
    XJView* view = NGGetActiveView();
    XJFrame* frame = view->GetCurrentFrame();
    ASSERT_NE(frame, nullptr);
    XJBoundingBox box;
    // The expected coordinates below are worked out from this box, so it has to be the one of the
    // sampled part.
    ASSERT_TRUE(frame->GetPart(0)->GetBoundingBox(box, 0, true));
    const std::string dir = ::testing::TempDir();

    const std::string one = dir + "sample-one.txt";
    // With one point per direction there is nothing to spread, so the single point lies at the
    // minimum corner of the box.
    EXPECT_EQ(Run("result sample \"" + one + "\", 1, 1, 1, 1"), 256u);
    const std::string line = ReadFile(one);
    char expected[128];
    // %g gives the same short form of the numbers as the file. The text ends with the tab before
    // the value, and the value itself is not compared.
    std::snprintf(expected, sizeof expected, "%g\t%g\t%g\t", double(box.min.x), double(box.min.y),
                  double(box.min.z));
    // True only when the line starts with the expected coordinates.
    EXPECT_EQ(line.rfind(expected, 0), 0u) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_TRUE(Said("1 results sampled in"));

    const std::string grid = dir + "sample-grid.txt";
    EXPECT_EQ(Run("result sample \"" + grid + "\", 3, 2, 1"), 256u);
    std::string lines = ReadFile(grid);
    // 3 x 2 x 1 points make six lines.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 6) << lines;

    // x runs fastest, then y; the plate's shells hold no grid point off
    // their plane, so these points have no value.
    std::ostringstream rows;
    // y is the outer loop and x the inner one, which gives the order of the lines in the file.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i)
        {
            char row[128];
            // Three points in x need two steps, so i = 0, 1, 2 gives the minimum, the middle and
            // the maximum; two points in y need one step. The sums are done in float and only then
            // widened, since other rounding could change a printed digit.
            std::snprintf(row, sizeof row, "%g\t%g\t%g\tN/A\n",
                          double(box.min.x + float(i) * (box.max.x - box.min.x) / 2.0f),
                          double(box.min.y + float(j) * (box.max.y - box.min.y)),
                          double(box.min.z));
            rows << row;
        }
    EXPECT_EQ(lines, rows.str());

    const std::string empty = dir + "sample-empty.txt";
    // One count of 0 makes the whole grid empty: 0 x 4 x 4 points. That is not an error, and the
    // file is still created.
    EXPECT_EQ(Run("result sample \"" + empty + "\", 0, 4, 4"), 256u);
    EXPECT_EQ(ReadFile(empty), "");
    EXPECT_TRUE(Said("0 results sampled in"));
    EXPECT_TRUE(Said("Result values sampled and written to file: \"" + empty + "\""));

    // A part past the frame's parts has no box to sample.
    const std::string past = dir + "sample-past.txt";
    // The temporary folder may hold this file from an earlier run, which would hide that the
    // command wrote none.
    std::remove(past.c_str());
    const int numParts = frame->GetNumParts();
    // Part numbers count from 1, so the number of parts is still valid and one more is the first
    // that is not.
    EXPECT_EQ(Run("result sample \"" + past + "\", 2, 2, 2, " + std::to_string(numParts + 1)), 16u);
    EXPECT_EQ(ReadFile(past), "<missing>");

    // The file cannot be opened because its folder does not exist.
    EXPECT_EQ(Run("result sample \"" + dir + "no-such-dir/x.txt\", 2, 2, 2"), 16u);
}

TEST_F(ResultCommands, NodeAverageWithTheThirdStateSwitchesOnAndLogsOn)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    // The log command gets a bare file name, which is resolved against the working directory. The
    // change holds for the whole process.
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    ASSERT_EQ(Run("log scalar-commands.pxc"), 256u);
    EXPECT_FALSE(viewCase->GetShowNodeAvgResults());
    // The "*" turns a setting on that was off; the log below has to show "on" in its place.
    EXPECT_EQ(Run("scalar nodeaverage *"), 256u);
    EXPECT_TRUE(viewCase->GetShowNodeAvgResults());
    // The two spaces are part of the message and have to match.
    EXPECT_TRUE(Said("Node average enabled  for scalar results"));
    EXPECT_EQ(Run("scalar showminmax on"), 256u);
    EXPECT_TRUE(viewCase->GetShowScalarMinMax());
    // Unlike "result autoapply on", repeating this command counts as carried out, so it is logged
    // a second time.
    EXPECT_EQ(Run("scalar showminmax on"), 256u);
    // The missing parameter is refused, and a refused command does not go into the log.
    EXPECT_EQ(Run("scalar showminmax"), 16u);
    EXPECT_EQ(Run("scalar colorcontoursbyscalar off"), 256u);
    EXPECT_FALSE(viewCase->GetColorContoursByScalar());
    EXPECT_EQ(Run("scalar annotatecontourlines *"), 256u);
    EXPECT_TRUE(viewCase->GetAnnotateContourLines());
    EXPECT_TRUE(Said("Annotate contour lines enabled"));
    EXPECT_EQ(Run("result state Time 0.5"), 256u);
    // Ends the log before the file is read.
    EXPECT_EQ(Run("nolog"), 256u);
    // Commands are logged in the form in which they were understood, not as typed: "*" has become
    // "on" and the state's name is in quotes. The refused line is absent and so is "nolog".
    EXPECT_EQ(ReadFile(::testing::TempDir() + "scalar-commands.pxc"),
              "scalar nodeaverage on\nscalar showminmax on\nscalar showminmax on\n"
              "scalar colorcontoursbyscalar off\nscalar annotatecontourlines on\n"
              "result state \"Time 0.5\"\n");
}

TEST_F(ResultCommands, CommandsWithoutAProjectAreRefused)
{
    // Each of these lines needs an open project, and the missing one is noticed before the
    // parameters: "x" is not reported as an unknown name.
    for (const char* line : {"result state x", "result fringes x", "result apply",
                             "result autoapply on", "result sample a.txt", "scalar nodeaverage on"})
    {
        // All lines give the same message, so an old one would satisfy the check for the next
        // line.
        ClearMessages();
        EXPECT_EQ(Run(line), 17u) << line;
        EXPECT_TRUE(Said("Cannot execute command, no project loaded")) << line;
    }
}

} // namespace test_result_commands

namespace test_result_commands
{
// The reader kind whose states are named by numbers; only a file of that
// kind takes the nearest number. The plate is read as XJF, so the test
// gives its interface that kind for a while.
struct NumberedKind : XJDataInterfaceFactory
{
    // Sets the kind of any factory and returns the old one, so that the caller can put it back
    // with a second call.
    static int Swap(XJDataInterfaceFactory* factory, int kind)
    {
        // The member is named through the derived class, which has access to it, but the pointer
        // applies to every object of the base class. So the reader need not be a NumberedKind and
        // is never cast to one.
        int XJDataInterfaceFactory::*id = &NumberedKind::m_iKindID;
        const int was = factory->*id;
        factory->*id = kind;
        return was;
    }
};

TEST_F(ResultCommands, NumberedStatesTakeTheNearestNumberTheFirstOfEqualDistances)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    XJDatabaseMetaData* meta = Meta();
    const int n = meta->m_apStateInfo.GetNumItems();
    // The rows use the states 0, 1 and n - 1, and 0.3 needs a third state at 0.5 to lie between
    // two of them.
    ASSERT_GE(n, 3);
    // Multiples of 0.25 are exact in binary, so the tie below is a true one and does not depend on
    // rounding.
    for (int i = 0; i < n; ++i)
        meta->m_apStateInfo[i]->m_sName = XJString::Format("Time %g", 0.25 * i);
    XJDataInterface* reader = NGGetDataManager()->GetDatabases()[0]->GetInterface();
    ASSERT_NE(reader, nullptr);
    // From here on the reader counts as the kind with numbered states, until the old kind is put
    // back after the loop.
    const int was = NumberedKind::Swap(reader, 1009);
    struct Case
    {
        const char* text;
        int state;
    } cases[] = {
        {"0.3", 1},                        // between the second and third, nearer the second
        {"0.125", 0},                      // halfway: the first of the two
        {"99", n - 1},                     // beyond the end: the last state
    };
    // 0.3 is 0.05 from "Time 0.25" and 0.2 from "Time 0.5", so state 1 is taken. 0.125 is equally
    // far from 0 and 0.25 and goes to the first, state 0.
    for (const Case& c : cases)
    {
        ClearMessages();
        EXPECT_EQ(Run(std::string("result state ") + c.text), 256u) << c.text << Messages();
        ASSERT_EQ(viewCase->GetPendingStateIDs().GetNumItems(), 1) << c.text;
        EXPECT_EQ(viewCase->GetPendingStateIDs()[0], meta->m_apStateInfo[c.state]->m_iID)
            << c.text << Messages();
        // The message has to name the state that was taken, since its number differs from the one
        // typed.
        EXPECT_TRUE(Said(std::string("Selecting closest match: \"") +
                         ~meta->m_apStateInfo[c.state]->m_sName + "\""))
            << c.text << Messages();
    }
    // The reader belongs to the open database, so its own kind has to be back before anything else
    // uses it.
    NumberedKind::Swap(reader, was);
    // Any other kind finds no state by number.
    EXPECT_EQ(Run("result state 0.3"), 17u);
    // Now "0.3" is only a text to look for, and none of the names contains it.
    EXPECT_TRUE(Said("Couldn't find any states matching \"0.3\""));
}
} // namespace test_result_commands
