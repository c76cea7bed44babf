// The internal commands: the diagnostic switches read the beginning of
// their text, the refusals of the benchmark, the dump and the test driver,
// and the POV-Ray part writer on parts built here.
#include "app_command_test.h"

#include "NGCMInternal.h"
#include "NGDatabase.h"
#include "NGSettings.h"
#include "NGVdmFrontEnds.h"
#include "NGLSDYNAReader.h"
#include "NGPovRayWriter.h"

#include "XJOBoundingBox.h"
#include "XJODerivedObjects.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGlobals.h"
#include "XJOIFS.h"
#include "XJOInfoHandler.h"
#include "XJOPart.h"
#include "XJORef.h"
#include "XJOTrace.h"
#include "XJOView.h"
#include "XJOViewText.h"
#include "XJOBackground.h"
#include "XJOFrameGenerator.h"
#include "XJOViewManager.h"
#include "XJOSelection.h"
#include "XJOAnimation.h"
#include "XJODataSets.h"
#include "XJODisplayGeometry.h"
#include "XJODataPartResults.h"
#include "XJOPartScalarResult.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJOElementTypes.h"
#include "XJODatabase.h"
#include "XJOGridGenerator.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxXmlDocument.h"

#include <cmath>
#include <cstdlib>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace test_internal_commands
{
using app_test_env::CommandTest;

bool DetailedInfo()
{
    return XJAPIGetInfoHandler() && XJAPIGetInfoHandler()->IsDebugEnabled();
}

// Each row: a command line and the state it must leave, from the state
// before it (toggles flip it).
TEST_F(CommandTest, DiagnosticSwitchesReadTheBeginningOfTheirText)
{
    ASSERT_NE(XJAPIGetInfoHandler(), nullptr);
    const bool detailedBefore = DetailedInfo();
    const bool threadsBefore = XJAPIGetMultiThreading();
    const bool timingBefore = XJStepTimer::IsTimingEnabled();
    const int legacyBefore = NGLSDYNAReader::GetLegacyReader() ? 1 : 0;

    enum Kind
    {
        kDetailed,
        kThreads,
        kTiming,
        kLegacy
    };
    auto state = [](Kind kind)
    {
        switch (kind)
        {
        case kDetailed:
            return DetailedInfo();
        case kThreads:
            return XJAPIGetMultiThreading();
        case kTiming:
            return XJStepTimer::IsTimingEnabled();
        default:
            return NGLSDYNAReader::GetLegacyReader() != 0;
        }
    };
    const struct
    {
        const char* line;
        Kind kind;
        int expected; // 1 on, 0 off, -1 toggled
        const char* message;
    } rows[] = {
        {"internal debuginfo on", kDetailed, 1, "Detailed information enabled"},
        {"internal debuginfo ON", kDetailed, -1, "Detailed information disabled"},
        {"internal debuginfo ON", kDetailed, -1, "Detailed information enabled"},
        {"internal debuginfo off", kDetailed, 0, "Detailed information disabled"},
        {"internal debuginfo offish", kDetailed, 0, "Detailed information disabled"},
        {"internal debuginfo Off", kDetailed, -1, "Detailed information enabled"},
        {"internal tbb maybe", kThreads, -1, "Use of TBB"},
        {"internal tbb on", kThreads, 1, "Use of TBB enabled"},
        {"internal debugtiming maybe", kTiming, 1, "Debug timing info enabled"},
        {"internal debugtiming off", kTiming, 0, "Debug timing info disabled"},
        {"internal lsdyna legacy OFF", kLegacy, 0, "Legacy LS-DYNA reader turned off"},
        {"internal lsdyna legacy no", kLegacy, 1, "Legacy LS-DYNA reader turned on"},
    };
    for (const auto& row : rows)
    {
        ClearMessages();
        const bool before = state(row.kind);
        EXPECT_EQ(Run(row.line), 256u) << row.line;
        const bool expected = row.expected < 0 ? !before : row.expected == 1;
        EXPECT_EQ(state(row.kind), expected) << row.line;
        EXPECT_TRUE(Said(row.message)) << row.line << ": " << Messages();
    }

    // No text at all toggles too; the command line asks for a word, the
    // operation (which the menus call) takes none.
    const bool beforeEmpty = DetailedInfo();
    EXPECT_EQ(handler->GetInternalModule().Debuginfo(XJString("")), 256u);
    EXPECT_EQ(DetailedInfo(), !beforeEmpty);
    EXPECT_EQ(handler->GetInternalModule().Debuginfo(XJString("")), 256u);
    EXPECT_EQ(DetailedInfo(), beforeEmpty);

    XJAPIGetInfoHandler()->SetDebugEnabled(detailedBefore);
    XJAPISetMultiThreading(threadsBefore);
    XJStepTimer::SetTimingEnabled(timingBefore);
    NGLSDYNAReader::SetLegacyReader(legacyBefore);
}

// The overlay switch reaches every view, and any text but "of..." is on.
TEST_F(CommandTest, DrawDebugInfoSwitchesEveryView)
{
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    XJView* view = NGGetActiveView();
    ASSERT_NE(view, nullptr);
    const struct
    {
        const char* line;
        bool on;
    } rows[] = {{"internal drawdebuginfo maybe", true},
                {"internal drawdebuginfo off", false},
                {"internal drawdebuginfo on", true},
                {"internal drawdebuginfo OFF", true}};
    for (const auto& row : rows)
    {
        EXPECT_EQ(Run(row.line), 256u) << row.line;
        EXPECT_EQ(view->IsDebugInfo(), row.on) << row.line;
    }
    EXPECT_TRUE(Said("Debug information win view enabled"));
    Run("internal drawdebuginfo off");
}

TEST_F(CommandTest, BenchmarkRefusesCountsBelowOneAndDividesInFloatingPoint)
{
    // Without a view and case: "No data".
    EXPECT_EQ(Run("internal benchmark 5"), 16u);
    EXPECT_TRUE(Said("No data")) << Messages();

    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    XJView* view = NGGetActiveView();
    ASSERT_NE(view, nullptr);
    for (const char* line : {"internal benchmark 0", "internal benchmark -4"})
    {
        ClearMessages();
        const int drawsBefore = view->GetDrawCount();
        EXPECT_EQ(Run(line), 16u) << line;
        EXPECT_TRUE(Said("The number of redraws must be at least 1")) << Messages();
        EXPECT_EQ(view->GetDrawCount(), drawsBefore) << line;
    }

    // Draws off screen take no time on this clock: the figures stay finite.
    ClearMessages();
    const int drawsBefore = view->GetDrawCount();
    EXPECT_EQ(Run("internal benchmark 3"), 256u) << Messages();
    EXPECT_EQ(view->GetDrawCount(), drawsBefore + 3);
    const NGCMInternal::BenchmarkResult& last = handler->GetInternalModule().GetLastBenchmark();
    EXPECT_EQ(last.redraws, 3);
    EXPECT_GT(last.polygons, 0);
    EXPECT_DOUBLE_EQ(last.averageMs, last.elapsedMs / 3.0);
    EXPECT_TRUE(Said("#Redraws: 3 - Time used: ")) << Messages();
    EXPECT_EQ(Messages().find("inf"), std::string::npos) << Messages();
    EXPECT_EQ(Messages().find("nan"), std::string::npos) << Messages();
}

TEST_F(CommandTest, DumpCommandsReportFailure)
{
    // A file that cannot be read leaves no dump: a failure, not 256.
    EXPECT_EQ(Run("internal dumpxjf \"/no/such/dir/corvex.xjf\""), 16u);
    EXPECT_FALSE(Said("File contents dumped")) << Messages();
    ClearMessages();
    EXPECT_EQ(Run("internal dumppovray out, codec"), 16u);
    EXPECT_TRUE(Said("POV-Ray export not supported for Linux or Unix platforms.")) << Messages();
    ClearMessages();
    EXPECT_EQ(Run("internal dumprenderinfo"), 16u);
    EXPECT_TRUE(Said("No view is currently active")) << Messages();
}

TEST_F(CommandTest, TestDriverRunsTheMemoryTestOnlyUnderItsKey)
{
    EXPECT_EQ(Run("internal frvtest mem 2"), 16u);
    EXPECT_TRUE(Said("No view is currently active")) << Messages();

    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    const struct
    {
        const char* line;
        unsigned int status;
        const char* said;
    } rows[] = {
        {"internal frvtest 12", 16u, "Unknown test key \"12\""},
        {"internal frvtest xyz", 16u, "Unknown test key \"xyz\""},
        {"internal frvtest mem 0", 16u, "The memory test takes 1 to 1024 million bytes"},
        {"internal frvtest mem 5000", 16u, "The memory test takes 1 to 1024 million bytes"},
        {"internal frvtest mem 3", 256u, "3 mill bytes allocated"},
        {"internal frvtest mem", 256u, "1 mill bytes allocated"},
    };
    for (const auto& row : rows)
    {
        ClearMessages();
        EXPECT_EQ(Run(row.line), row.status) << row.line;
        EXPECT_TRUE(Said(row.said)) << row.line << ": " << Messages();
        if (row.status != 256u)
        {
            EXPECT_EQ(Messages().find("mill bytes allocated"), std::string::npos) << row.line;
        }
    }
}

TEST_F(CommandTest, SpTestNeedsAKnownSubCommand)
{
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    XJView* view = NGGetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Run("internal sptest nosuch 1"), 17u);
    EXPECT_TRUE(Said("SP Test couldn't find sub command!")) << Messages();
    ClearMessages();
    EXPECT_EQ(Run("internal sptest OPT"), 256u);
    EXPECT_TRUE(Said("Optimize = 255")) << Messages();
    EXPECT_EQ(Run("internal sptest vbo yes"), 256u);
    EXPECT_TRUE(view->GetRenderSettings().GetUseVBO());
    EXPECT_EQ(Run("internal sptest VBO n"), 256u);
    EXPECT_FALSE(view->GetRenderSettings().GetUseVBO());
}

TEST_F(CommandTest, PchTestSwitchesMultiFileFluentReading)
{
    const bool before = NGFLUMeshFileReader::GetMultiFileReading();
    EXPECT_EQ(Run("internal pchtest MultiFluent On"), 256u);
    EXPECT_TRUE(NGFLUMeshFileReader::GetMultiFileReading());
    EXPECT_TRUE(Said("Reading of multiple FLUENT files in a folder as timesteps enabled."));
    EXPECT_EQ(Run("internal pchtest multifluent off"), 256u);
    EXPECT_FALSE(NGFLUMeshFileReader::GetMultiFileReading());
    EXPECT_TRUE(Said("Reading of multiple FLUENT files in a folder as timesteps disabled."));
    ClearMessages();
    EXPECT_EQ(Run("internal pchtest filefilters"), 256u);
    EXPECT_TRUE(Said("File filters")) << Messages();
    ClearMessages();
    EXPECT_EQ(Run("internal pchtest something else"), 256u);
    EXPECT_EQ(Messages().find("FLUENT"), std::string::npos) << Messages();
    NGFLUMeshFileReader::SetMultiFileReading(before);
}

TEST_F(CommandTest, ProjectAndPlatformChecks)
{
    EXPECT_EQ(Run("internal vdmmeta current on, off"), 17u);
    EXPECT_TRUE(Said("Cannot execute command, no project loaded")) << Messages();
    ClearMessages();
    EXPECT_EQ(Run("internal vdmmeta a.op2, nastran, on, off, 0"), 256u);
    EXPECT_TRUE(Said("This command is available on Windows only.")) << Messages();
    ClearMessages();
    EXPECT_EQ(Run("internal generate"), 17u);
    EXPECT_TRUE(Said("Cannot execute command, no project loaded")) << Messages();
    ClearMessages();
    EXPECT_EQ(Run("internal cmd list"), 64u);

    // The runner reports a definition it cannot read; testdir still ends
    // 256, the comparison fails with the runner's text.
    const std::string missing = ::testing::TempDir() + "no-such-testdir.xml";
    ClearMessages();
    EXPECT_EQ(Run("internal testdir " + missing + ", t"), 256u);
    EXPECT_TRUE(Said("Error reading testdir config file.")) << Messages();
    ClearMessages();
    EXPECT_EQ(Run("internal testdircompare " + missing + ", t"), 16u);
    EXPECT_TRUE(Said("Error reading testdir config file.")) << Messages();
    EXPECT_FALSE(Said("Given run is equal")) << Messages();
}

TEST_F(CommandTest, ServerStartsFailOnceADatabaseIsLoaded)
{
    EXPECT_EQ(Run("internal startdataserver"), 0u);
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    ClearMessages();
    EXPECT_EQ(Run("internal startdataserver 5000"), 16u);
    EXPECT_TRUE(Said("Error starting Sorvane for current interface")) << Messages();
    ClearMessages();
    EXPECT_EQ(Run("internal startdisplayserver"), 16u);
    EXPECT_TRUE(Said("Error starting Sorvane in Display Model Mode(tm)")) << Messages();
    EXPECT_EQ(Run("internal startdataserver 70000"), 16u);
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The driver's files are settings; the test points them into its folder and
// puts them back.
class TestFileSetting
{
  public:
    TestFileSetting(const char* key, const std::string& path) : m_key(XJString("Internal/") + key)
    {
        if (NGSettings* settings = NGGetSettings())
            settings->WriteString(m_key, XJString(path.c_str()));
    }
    ~TestFileSetting()
    {
        if (NGSettings* settings = NGGetSettings())
            settings->RemoveEntry(m_key);
    }

  private:
    XJString m_key;
};

// "3 i j k" writes a grid of i x j x k cells, one cell for what is left out;
// the grid is read back through the XJF dump.
TEST_F(CommandTest, TestDriverWritesTheGridItIsAskedFor)
{
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    const std::string grid = ::testing::TempDir() + "frvtest-grid.xjf";
    TestFileSetting setting("TestGridFile", grid);
    const struct
    {
        const char* line;
        const char* elements;
    } rows[] = {{"internal frvtest 3 4 5 6", "Num Elements: 120\n"},
                {"internal frvtest 3", "Num Elements: 1\n"},
                {"internal frvtest 3 2", "Num Elements: 2\n"}};
    for (const auto& row : rows)
    {
        std::remove(grid.c_str());
        ClearMessages();
        EXPECT_EQ(Run(row.line), 256u) << row.line << ": " << Messages();
        EXPECT_TRUE(Said("done")) << row.line;
        EXPECT_EQ(Run("internal dumpxjf \"" + grid + "\", on"), 256u) << Messages();
        const std::string dump = ReadText(grid + ".txt");
        EXPECT_NE(dump.find(row.elements), std::string::npos) << row.line << "\n" << dump;
    }
    std::remove(grid.c_str());
    std::remove((grid + ".txt").c_str());
}

TEST_F(CommandTest, TestDriverKeysActOnTheViewAndCase)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    XJView* view = NGGetActiveView();
    ASSERT_NE(view, nullptr);

    // "x" writes the case into the test archive.
    const std::string archive = ::testing::TempDir() + "frvtest.xjfx";
    std::remove(archive.c_str());
    {
        TestFileSetting setting("TestXJFxFile", archive);
        ClearMessages();
        EXPECT_EQ(Run("internal frvtest x"), 256u) << Messages();
        EXPECT_TRUE(Said("Export done")) << Messages();
        EXPECT_EQ(ReadText(archive).substr(0, 2), "PK");
    }
    std::remove(archive.c_str());

    // Element results: "e" alone takes id 1; an id the database lacks is NA.
    for (const auto& row :
         {std::make_pair("internal frvtest e", 1), std::make_pair("internal frvtest e 12", 12)})
    {
        ClearMessages();
        EXPECT_EQ(Run(row.first), 256u) << row.first;
        EXPECT_TRUE(Said("Result selected: \"NA\"")) << Messages();
        const XJResultIDArray& ids = viewCase->GetFrameGenerator()->GetElementResultIDs();
        ASSERT_EQ(ids.GetNumItems(), 1) << row.first;
        EXPECT_EQ(ids.Get(0).resultID, row.second) << row.first;
    }

    // Backgrounds: "b" black over white, "B" the other way round.
    for (const auto& row :
         {std::make_pair("internal frvtest b", 0), std::make_pair("internal frvtest B", 255)})
    {
        EXPECT_EQ(Run(row.first), 256u) << row.first;
        EXPECT_EQ(view->GetBackground().GetType(), 1) << row.first;
        EXPECT_EQ(int(view->GetBackground().GetTopLeftColor().r), row.second) << row.first;
        EXPECT_EQ(int(view->GetBackground().GetBottomLeftColor().r), 255 - row.second) << row.first;
    }

    // "h2": polygons 5 to 27 of the first part are not drawn (the plate
    // has 25).
    XJPart* part = viewCase->GetFrame(0)->GetPart(0);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->GetNumPolygons(), 25);
    EXPECT_EQ(Run("internal frvtest h2"), 256u);
    ASSERT_EQ(part->GetPolygonFlags().GetNumItems(), 25);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(int(part->GetPolygonFlags()[i]), i >= 5 ? 1 : 0) << i;

    // "h1": the selection draws highlights, and polygons 5 on of the first
    // part are highlighted (the plate stops at 24).
    XJSelectionManager* selection = viewCase->GetSelectionManager();
    ASSERT_NE(selection, nullptr);
    selection->SetDrawHighlights(false);
    EXPECT_EQ(Run("internal frvtest h1"), 256u);
    EXPECT_TRUE(selection->GetDrawHighlights());
    EXPECT_TRUE(selection->GetHighlight());
    ASSERT_NE(part->GetHighlightItems(), nullptr);
    const XJIntArray& lit = part->GetHighlightItems()->polygons;
    ASSERT_EQ(lit.GetNumItems(), 20);
    EXPECT_EQ(lit[0], 5);
    EXPECT_EQ(lit[19], 24);

    // "%": two text items, the first showing the draw time.
    const int textsBefore = view->GetViewTextManager().GetNumItems();
    EXPECT_EQ(Run("internal frvtest %"), 256u);
    ASSERT_EQ(view->GetViewTextManager().GetNumItems(), textsBefore + 2);
    EXPECT_EQ(
        std::string(~view->GetViewTextManager().GetItem(textsBefore)->GetText()).rfind("DT: ", 0),
        0u);

    // "ec" flips the caching switch new databases are made with.
    const bool caching = NGDatabase::GetCachingEnabled();
    ClearMessages();
    EXPECT_EQ(Run("internal frvtest ec"), 256u);
    EXPECT_EQ(NGDatabase::GetCachingEnabled(), !caching);
    EXPECT_TRUE(Said(caching ? "Caching 0" : "Caching 1")) << Messages();
    EXPECT_EQ(Run("internal frvtest ec"), 256u);
    EXPECT_EQ(NGDatabase::GetCachingEnabled(), caching);

    // "a" flips the contour-label switch of every part.
    ASSERT_GT(viewCase->GetNumPartAttributes(), 0);
    const bool labels = viewCase->GetPartAttributes(0)->m_fringes.m_bContourLabels;
    EXPECT_EQ(Run("internal frvtest a"), 256u);
    EXPECT_EQ(viewCase->GetPartAttributes(0)->m_fringes.m_bContourLabels, !labels);
    EXPECT_TRUE(Said("Contour line annotations toggled")) << Messages();

    // "c": a cut plane through the middle of the plate, across z.
    XJCutPlaneManager* planes = viewCase->GetCutPlaneManager();
    ASSERT_NE(planes, nullptr);
    const int planesBefore = planes->GetNumCutPlanes();
    EXPECT_EQ(Run("internal frvtest c"), 256u) << Messages();
    ASSERT_EQ(planes->GetNumCutPlanes(), planesBefore + 1);
    XJBoundingBox box;
    ASSERT_TRUE(part->GetBoundingBox(box, 0, false));
    const XJVector centre = box.GetCenter();
    const XJVector& at = planes->GetPosition(planesBefore);
    EXPECT_FLOAT_EQ(at.x, centre.x);
    EXPECT_FLOAT_EQ(at.y, centre.y);
    EXPECT_FLOAT_EQ(at.z, centre.z);
    EXPECT_FLOAT_EQ(planes->GetNormal(planesBefore).z, 1.0f);
    ASSERT_NE(planes->GetPartAttributes(planesBefore), nullptr);
    EXPECT_TRUE(planes->GetPartAttributes(planesBefore)->m_fringes.m_bDrawFringeColors);

    // "i": the test logo drawn small in the view.
    auto* shown = dynamic_cast<NGView*>(view);
    ASSERT_NE(shown, nullptr);
    {
        const std::string logo = corvex_test::DataPath("program/plate_fringes.png");
        TestFileSetting setting("TestLogoImage", logo);
        ClearMessages();
        EXPECT_EQ(Run("internal frvtest i"), 256u) << Messages();
        EXPECT_TRUE(shown->HasLogoImage());
        EXPECT_EQ(std::string(~shown->GetLogoFileName()), logo);
        EXPECT_FLOAT_EQ(shown->GetLogoScale(0), 0.2f);
        EXPECT_FLOAT_EQ(shown->GetLogoScale(1), 0.2f);
        EXPECT_EQ(shown->GetLogoPosition(), 0);
    }
    {
        TestFileSetting setting("TestLogoImage", ::testing::TempDir() + "no-such-logo.png");
        EXPECT_EQ(Run("internal frvtest i"), 16u);
    }

    // A key whose routine this program does not hold says so.
    ClearMessages();
    EXPECT_EQ(Run("internal frvtest d"), 16u);
    EXPECT_TRUE(Said("Test action \"d\" is not available")) << Messages();

    // "c step n": n frames, frame i with the plane i steps along its normal.
    ClearMessages();
    EXPECT_EQ(Run("internal frvtest c 0.5 4"), 256u) << Messages();
    EXPECT_TRUE(Said("setup done")) << Messages();
    ASSERT_EQ(viewCase->GetNumFrames(), 4);
    EXPECT_EQ(view->GetAnimationControl()->GetNumImages(), 4);
    for (int i = 1; i < 4; ++i)
    {
        XJFrame* frame = viewCase->GetFrame(i);
        ASSERT_NE(frame, nullptr) << i;
        ASSERT_GE(frame->GetNumDisplayCutPlanes(), 1) << i;
        EXPECT_NEAR(frame->GetDisplayCutPlane(0)->GetCutPlane().GetPosition().z,
                    centre.z + 0.5f * float(i), 1e-4f)
            << i;
    }
}

// The current folder of one test, put back after.
class FolderScope
{
  public:
    explicit FolderScope(const std::string& folder)
    {
        char* was = getcwd(nullptr, 0);
        m_was = was ? was : ".";
        std::free(was);
        EXPECT_EQ(chdir(folder.c_str()), 0);
    }
    ~FolderScope() { EXPECT_EQ(chdir(m_was.c_str()), 0); }

  private:
    std::string m_was;
};

TEST_F(CommandTest, CommandListAndPropertyDocumentationFiles)
{
    const std::string dir = ::testing::TempDir() + "internal-docs/";
    ASSERT_EQ(std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str()), 0);
    FolderScope folder(dir);
    NGCMInternal& module = handler->GetInternalModule();

    // A blank name (the operation, as the command line asks for a word)
    // writes cmdinfo.txt; the list names the commands.
    EXPECT_EQ(module.CmdTofile(XJString("   ")), 256u);
    EXPECT_TRUE(Said("Command list exported to file cmdinfo.txt")) << Messages();
    EXPECT_NE(ReadText(dir + "cmdinfo.txt").find("internal cmd tofile"), std::string::npos);
    EXPECT_EQ(Run("internal cmd tofile named.txt"), 256u);
    EXPECT_NE(ReadText(dir + "named.txt").find("internal benchmark"), std::string::npos);
    // A line is the token, the syntax and the description, tab-separated.
    const std::string list = ReadText(dir + "named.txt");
    for (const char* line :
         {"scalar nodeaverage\t{on | off}\tEnable/disable node average for scalars\n",
          "scalar showminmax\t{on | off}\tShow or hide the min/max scalar values\n",
          "scalar showminmaxfromvisitems\t{on | off}\tShow the min/max scalar values on visible "
          "items or on all items in the model\n",
          "scalar colorcontoursbyscalar\t{on | off}\tEnable/disable coloring of contour lines by "
          "scalar value\n",
          "scalar annotatecontourlines\t{on | off}\tEnable/disable contour lines annotations\n"})
        EXPECT_NE(list.find(line), std::string::npos) << line;
    ClearMessages();
    EXPECT_EQ(Run("internal cmd tofile /no/such/dir/list.txt"), 16u);
    EXPECT_TRUE(Said("Error exporting command list to file /no/such/dir/list.txt")) << Messages();

    EXPECT_EQ(Run("internal propdoc props.html"), 256u);
    EXPECT_NE(ReadText(dir + "props.html").find("<TITLE>Corvex API Property Documentation</TITLE>"),
              std::string::npos);
    EXPECT_EQ(Run("internal propdoc /no/such/dir/props.html"), 16u);
}

TEST_F(CommandTest, GenerateAndDatabaseDumpNeedADatabase)
{
    // A new project's case has no database: nothing to generate or dump.
    EXPECT_EQ(Run("project new"), 256u);
    ClearMessages();
    EXPECT_EQ(Run("internal generate"), 16u);
    EXPECT_TRUE(Said("Error generating display model")) << Messages();
    EXPECT_FALSE(Said("Done generating display model")) << Messages();
    EXPECT_EQ(Run("internal dumpdbinfo"), 16u);
    ClearMessages();
    EXPECT_EQ(Run("internal dumprenderinfo"), 16u);
    EXPECT_TRUE(Said("No current view case or frame")) << Messages();
    Run("project close");

    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    ClearMessages();
    EXPECT_EQ(Run("internal generate on, off"), 256u) << Messages();
    EXPECT_TRUE(Said("Generating display model...")) << Messages();
    EXPECT_TRUE(Said("Done generating display model")) << Messages();
    EXPECT_EQ(Run("internal dumpdbinfo"), 256u);
}

// ---------------------------------------------------------------------------
// The POV-Ray part writer

std::string ReadFile(FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    return text;
}

// The count line of a list and its items ("<...>"), up to the list's end.
struct PovList
{
    int count = -1;
    std::vector<std::string> items;
};

PovList ReadList(const std::string& text, const std::string& header)
{
    PovList list;
    const size_t at = text.find(header);
    if (at == std::string::npos)
        return list;
    const size_t begin = at + header.size();
    const size_t end = text.find("\n\t}\n", begin);
    const std::string body = text.substr(begin, end - begin);
    std::istringstream in(body);
    in >> list.count;
    static const std::regex item("<[^>]*>");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), item);
         it != std::sregex_iterator(); ++it)
        list.items.push_back(it->str());
    return list;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A frame set of one frame and one part of the given polygons over nodes
// on the x-y plane, normals computed as a generated frame has them.
struct PartScene
{
    XJRef<XJFrameSet> frameSet;
    XJPart* part = nullptr;

    PartScene(const std::vector<XJVector>& corners, const std::vector<std::vector<int>>& polygons)
    {
        frameSet = XJRef<XJFrameSet>(new XJFrameSet);
        frameSet->SetNumFrames(1);
        XJFrame* frame = new XJFrame;
        frame->SetFrameSet(frameSet.Get());
        frameSet->SetFrame(0, frame);
        XJPartIFS* ifs = new XJPartIFS;
        for (size_t i = 0; i < polygons.size(); ++i)
            ifs->AddGrowPolygon(polygons[i].data(), (unsigned char)polygons[i].size(), int(i));
        ifs->ComputeNumNodesPerPolygon();
        ifs->ComputeStartIndices();
        XJNodes* nodes = new XJNodes;
        for (const XJVector& p : corners)
            nodes->AddNode(p);
        XJDisplayNodes* display = new XJDisplayNodes;
        display->SetNodes(nodes);
        part = new XJPart(XJPart::kFEMPart);
        part->SetPartIFS(ifs);
        part->SetDisplayNodes(display);
        frame->SetNumParts(1);
        frame->SetPart(0, part);
        part->SetID(0);
        part->SetFrame(frame);
        frameSet->SetNumPartAttributes(1);
        EXPECT_TRUE(ifs->ComputeNormals(display, false, nullptr, 30.0f));
    }
    XJFrameSetPartAttributes& Attributes() { return *frameSet->GetPartAttributes(0); }

    std::string Write(bool expectWritten, XJString* why = nullptr)
    {
        FILE* f = std::tmpfile();
        EXPECT_NE(f, nullptr);
        if (!f)
            return std::string();
        XJString error("untouched");
        EXPECT_EQ(
            NGCMInternal::WritePovRayPart(f, nullptr, part, 3, 2, 1, XJString("/tmp"), &error),
            expectWritten);
        if (why)
            *why = error;
        const std::string text = ReadFile(f);
        std::fclose(f);
        return text;
    }
};

TEST(PovRayWriter, SurfacePartsGiveOneMeshOfFanTriangles)
{
    const struct
    {
        const char* name;
        std::vector<XJVector> corners;
        std::vector<std::vector<int>> polygons;
        int vertices;
        std::vector<std::string> faces;
    } rows[] = {
        {"one quad",
         {XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(1, 1, 0), XJVector(0, 1, 0)},
         {{0, 1, 2, 3}},
         4,
         {"<0, 3, 2>", "<0, 2, 1>"}},
        {"two quads",
         {XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(1, 1, 0), XJVector(0, 1, 0),
          XJVector(2, 0, 0), XJVector(2, 1, 0)},
         {{0, 1, 2, 3}, {1, 4, 5, 2}},
         6,
         {"<0, 3, 2>", "<0, 2, 1>", "<1, 2, 5>", "<1, 5, 4>"}},
    };
    for (const auto& row : rows)
    {
        PartScene scene(row.corners, row.polygons);
        scene.Attributes().m_draw.m_iDrawStyle = 0;
        scene.Attributes().m_draw.m_bSmooth = false;
        scene.Attributes().m_draw.m_bMesh = false;
        scene.Attributes().m_draw.m_bOutlineMesh = false;
        const std::string text = scene.Write(true);
        EXPECT_EQ(Count(text, "mesh2 {"), 1u) << row.name;
        EXPECT_NE(text.find("#declare Mesh_A_step001_pt0_ptidx002_pidx0003=\nmesh2 {\n"),
                  std::string::npos)
            << row.name;
        const PovList vertices = ReadList(text, "\tvertex_vectors {\n");
        EXPECT_EQ(vertices.count, row.vertices) << row.name;
        EXPECT_EQ(int(vertices.items.size()), row.vertices) << row.name;
        const PovList faces = ReadList(text, "\tface_indices{\n");
        EXPECT_EQ(faces.count, int(row.faces.size())) << row.name;
        EXPECT_EQ(faces.items, row.faces) << row.name;
        // Flat shading: one normal per polygon, each triangle indexing its own.
        const PovList normals = ReadList(text, "\tnormal_vectors{\n");
        EXPECT_EQ(normals.count, int(row.polygons.size())) << row.name;
        for (const std::string& n : normals.items)
            EXPECT_EQ(n, "<0.000000, 0.000000, 1.000000>") << row.name;
        EXPECT_EQ(Count(text, "light_group \n{"), 1u) << row.name;
        EXPECT_NE(text.find("\tobject {\n\t\tMesh_A_step001_pt0_ptidx002_pidx0003\n"),
                  std::string::npos)
            << row.name;
        EXPECT_EQ(text.find("blob{"), std::string::npos) << row.name;
        EXPECT_EQ(text.substr(text.size() - 2), "}\n") << row.name;
    }
}

TEST(PovRayWriter, SkippedPolygonsInvisibleAndLineParts)
{
    const std::vector<XJVector> corners = {XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(1, 1, 0),
                                           XJVector(0, 1, 0)};
    {
        PartScene scene(corners, {{0, 1, 2, 3}});
        scene.Attributes().m_draw.m_bVisible = false;
        XJString why;
        EXPECT_EQ(scene.Write(false, &why), "");
        EXPECT_TRUE(why.IsEmpty());
    }
    {
        // Every polygon hidden: the light group stays, no mesh, no object.
        PartScene scene(corners, {{0, 1, 2, 3}});
        scene.Attributes().m_draw.m_iDrawStyle = 0;
        scene.Attributes().m_draw.m_bMesh = false;
        scene.Attributes().m_draw.m_bOutlineMesh = false;
        ASSERT_TRUE(scene.part->GetPolygonFlags().SetSize(1, 0, true));
        scene.part->GetPolygonFlags()[0] = XJPart::kFlagElementInvisible;
        const std::string text = scene.Write(true);
        EXPECT_EQ(text.find("mesh2"), std::string::npos);
        EXPECT_EQ(text.find("object {"), std::string::npos);
        EXPECT_EQ(Count(text, "light_group"), 1u);
    }
    {
        // Lines: texture, light group, edge blob, closing brace; no mesh.
        PartScene scene(corners, {{0, 1, 2, 3}});
        scene.Attributes().m_draw.m_iDrawStyle = 1;
        scene.Attributes().m_draw.m_bMesh = false;
        scene.Attributes().m_draw.m_bOutlineMesh = false;
        const std::string text = scene.Write(true);
        EXPECT_NE(text.find("#declare Mesh_TextureA"), std::string::npos);
        EXPECT_EQ(text.find("mesh2"), std::string::npos);
        EXPECT_NE(text.find("\tblob{\n\t\tthreshold 0.001\n"), std::string::npos);
        EXPECT_EQ(text.substr(text.size() - 5), "\t}\n}\n");
    }
}

TEST(PovRayWriter, AFaceSetIsRequired)
{
    PartScene scene({XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(1, 1, 0)}, {{0, 1, 2}});
    scene.part->SetPartIFS(nullptr);
    XJString why;
    EXPECT_EQ(scene.Write(false, &why), "");
    EXPECT_STREQ(~why, "No part IFS given for part 0 (index 3), skipping it.");
}

TEST(PovRayWriter, NormalBytesDecodeToUnitComponents)
{
    EXPECT_FLOAT_EQ(NGPovRayNormalComponent(-128), -1.0f);
    EXPECT_FLOAT_EQ(NGPovRayNormalComponent(127), 1.0f);
    EXPECT_FLOAT_EQ(NGPovRayNormalComponent(0), 0.0f);
    EXPECT_FLOAT_EQ(NGPovRayNormalComponent(-64), -0.5f);
}

// A polygon of 200 corners, smooth: every corner's normal index is written,
// none from beyond a buffer (the run is under the address sanitizer).
TEST(PovRayWriter, ALargePolygonIsWrittenWhole)
{
    const int n = 200;
    std::vector<XJVector> corners;
    std::vector<int> polygon;
    for (int i = 0; i < n; ++i)
    {
        const float a = 6.2831853f * float(i) / float(n);
        corners.push_back(XJVector(std::cos(a), std::sin(a), 0.0f));
        polygon.push_back(i);
    }
    PartScene scene(corners, {polygon});
    scene.Attributes().m_draw.m_iDrawStyle = 0;
    scene.Attributes().m_draw.m_bSmooth = true;
    scene.Attributes().m_draw.m_bMesh = false;
    scene.Attributes().m_draw.m_bOutlineMesh = false;
    XJDisplayNodes* display = scene.part->GetDisplayNodes();
    ASSERT_EQ(display->GetNumNodeNormals(), n);
    const std::string text = scene.Write(true);
    const PovList faces = ReadList(text, "\tface_indices{\n");
    EXPECT_EQ(faces.count, n - 2);
    ASSERT_EQ(int(faces.items.size()), n - 2);
    EXPECT_EQ(faces.items.front(), "<0, 199, 198>");
    EXPECT_EQ(faces.items.back(), "<0, 2, 1>");
    const PovList normals = ReadList(text, "\tnormal_vectors{\n");
    EXPECT_EQ(normals.count, 1 + n);
    EXPECT_EQ(int(normals.items.size()), 1 + n);
    const PovList indices = ReadList(text, "\tnormal_indices{\n");
    ASSERT_EQ(int(indices.items.size()), n - 2);
    // Node normals follow the one polygon normal: node k has index 1 + k.
    EXPECT_EQ(indices.items.front(), "<1, 200, 199>");
    EXPECT_EQ(indices.items.back(), "<1, 3, 2>");
}

// "h" looks the two probe points up in the first part: a two-cell grid
// around them holds one in each cell, the plate neither.
TEST_F(CommandTest, TestDriverProbesTheFirstPartAtTwoPoints)
{
    const std::string grid = ::testing::TempDir() + "frvtest-probe.xjf";
    XJGridGenerator generator;
    generator.m_box.Set(4700.0f, 3750.0f, 270.0f, 4736.0f, 3770.0f, 320.0f);
    generator.m_iCellsX = 2;
    generator.m_iCellsY = 1;
    generator.m_iCellsZ = 1;
    generator.m_iNumStates = 1;
    generator.m_iNumParts = 1;
    generator.m_bVaryElementType = false;
    generator.m_sFileName = grid.c_str();
    ASSERT_TRUE(generator.Generate());
    const struct
    {
        std::string file;
        const char* hits;
    } rows[] = {{grid, "Hit1 0\nHit2 1\nod"},
                {corvex_test::ExamplePath("plate.xjf"), "Hit1 -1\nHit2 -1\nod"}};
    for (const auto& row : rows)
    {
        ASSERT_EQ(Run("project new"), 256u);
        ASSERT_EQ(Run("database add \"" + row.file + "\""), 256u) << Messages();
        ASSERT_LT(Run("case activeselect"), 512u);
        const std::string name = row.file.substr(row.file.rfind('/') + 1);
        ASSERT_EQ(Run("case database \"" + name + "\""), 256u)
            << Messages();
        ClearMessages();
        EXPECT_EQ(Run("internal frvtest h"), 256u) << Messages();
        std::string said = Messages();
        for (size_t at; (at = said.find("INFO: ")) != std::string::npos;)
            said.erase(at, 6);
        EXPECT_NE(said.find(row.hits), std::string::npos) << row.file << "\n" << Messages();
    }
    std::remove(grid.c_str());
}

// "o": set 1 holds the elements in front of the first cut plane and is the
// one set shown. The plate is 5 x 5 quads in a plane across z, so a plane
// through its middle across x keeps the two columns beyond the middle one.
TEST_F(CommandTest, TestDriverSetsTheElementsInFrontOfTheCutPlane)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    ClearMessages();
    EXPECT_EQ(Run("internal frvtest o"), 16u);
    EXPECT_TRUE(Said("No cut plane to divide the model by")) << Messages();
    ASSERT_EQ(Run("internal frvtest c"), 256u) << Messages();
    XJCutPlaneManager* planes = viewCase->GetCutPlaneManager();
    ASSERT_EQ(planes->GetNumCutPlanes(), 1);
    const struct
    {
        XJVector normal;
        int inSet;
    } rows[] = {{XJVector(1, 0, 0), 10}, {XJVector(-1, 0, 0), 10}, {XJVector(0, 0, 0), 0}};
    for (const auto& row : rows)
    {
        planes->SetNormal(0, row.normal);
        ClearMessages();
        EXPECT_EQ(Run("internal frvtest o"), 256u) << Messages();
        EXPECT_TRUE(Said("OK. Time used: ")) << Messages();
        XJDataSet* set = viewCase->GetDatabase()->GetSetManager()->GetSetByID(1);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->GetType(), int(XJDataSet::kElementSet));
        EXPECT_EQ(set->GetNumItems(), row.inSet) << row.normal.x;
        const XJIntArray& visible = viewCase->GetFrameGenerator()->GetVisibleSetIDs();
        ASSERT_EQ(visible.GetNumItems(), 1);
        EXPECT_EQ(visible[0], 1);
        // The display shows just those quads.
        int shown = 0;
        for (int i = 0; i < viewCase->GetFrame(0)->GetNumParts(); ++i)
            shown += viewCase->GetFrame(0)->GetPart(i)->GetNumPolygons();
        EXPECT_EQ(shown, row.inSet) << row.normal.x;
    }
}

// "#": a rectangle across x through the middle of the plate becomes a cut
// surface; run again, it steps along x by 0.04 of the plate's width.
TEST_F(CommandTest, TestDriverAddsAndMovesACutSurface)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    XJBoundingBox box;
    ASSERT_TRUE(viewCase->GetFrame(0)->GetPart(0)->GetBoundingBox(box, 0, false));
    XJCutSurfaceManager* surfaces = viewCase->GetCutSurfaceManager();
    ASSERT_NE(surfaces, nullptr);
    ASSERT_EQ(surfaces->GetNumCutSurfaces(), 0);
    ClearMessages();
    EXPECT_EQ(Run("internal frvtest #"), 256u) << Messages();
    // One leaf per quad of the plate's element tree.
    EXPECT_TRUE(Said("Search tree size: 25")) << Messages();
    ASSERT_EQ(surfaces->GetNumCutSurfaces(), 1);
    XJNodes* nodes = surfaces->GetCutSurface(0)->GetNodes();
    ASSERT_NE(nodes, nullptr);
    ASSERT_EQ(nodes->GetNumNodes(), 4);
    ASSERT_NE(surfaces->GetCutSurface(0)->GetPartIFS(), nullptr);
    EXPECT_EQ(surfaces->GetCutSurface(0)->GetPartIFS()->GetNumPolygons(), 1);
    const float middle = box.GetCenter().x;
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(nodes->GetCoordinates()[i].x, middle) << i;
        // Beyond the plate on both sides in y and z.
        EXPECT_TRUE(nodes->GetCoordinates()[i].y < box.min.y || nodes->GetCoordinates()[i].y > box.max.y);
        EXPECT_TRUE(nodes->GetCoordinates()[i].z < box.min.z || nodes->GetCoordinates()[i].z > box.max.z);
    }
    EXPECT_TRUE(surfaces->GetPartAttributes(0)->m_fringes.m_bDrawFringeColors);

    ClearMessages();
    EXPECT_EQ(Run("internal frvtest #"), 256u) << Messages();
    EXPECT_TRUE(Said("Done")) << Messages();
    ASSERT_EQ(surfaces->GetNumCutSurfaces(), 1);
    const float step = 0.04f * box.GetExtent().x;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(surfaces->GetCutSurface(0)->GetNodes()->GetCoordinates()[i].x, middle + step,
                    1e-4f * box.GetExtent().x)
            << i;
}

// "f" on a 2 x 2 x 2 block whose node values rise from 0 to 1 with the
// node index: the free surface at 0.5 is the iso-surface there and the
// outer faces above it, all triangles, added to the first frame as part
// 999999 with every value at or above 0.5; the iso-surface it came from is
// gone again. Of hexahedra, seven outer quads lie wholly above 0.5 (two
// triangles each) and partly covered quads are left out; of wedges,
// partly covered outer triangles are cut at 0.5, so triangles with corners
// both at and above 0.5 appear. The plate has no values per node to cut.
TEST_F(CommandTest, TestDriverBuildsTheFreeSurfaceAtHalf)
{
    const struct
    {
        int elementType;
        int wholeFaceTriangles; // -1: not counted
        bool cutFaces;
    } rows[] = {{XJET_Hexahedron, 14, false}, {XJET_Pentahedron, -1, true}};
    for (const auto& row : rows)
    {
        // The last row's database lets go of the file before it is written
        // again: no writer writes over a file an open database reads.
        ASSERT_EQ(Run("project new"), 256u);
        const std::string grid = ::testing::TempDir() + "frvtest-free.xjf";
        XJGridGenerator generator;
        generator.m_box.Set(0.0f, 0.0f, 0.0f, 2.0f, 2.0f, 2.0f);
        generator.m_iCellsX = generator.m_iCellsY = generator.m_iCellsZ = 2;
        generator.m_iNumStates = 1;
        generator.m_iNumParts = 1;
        generator.m_iElementType = row.elementType;
        generator.m_bVaryElementType = false;
        generator.m_iNumResults = 1;
        generator.m_fValueScale = 1.0f / 26.0f;
        generator.m_sFileName = grid.c_str();
        ASSERT_TRUE(generator.Generate());
        ASSERT_EQ(Run("database add \"" + grid + "\""), 256u) << Messages();
        ASSERT_LT(Run("case activeselect"), 512u);
        ASSERT_EQ(Run("case database \"frvtest-free.xjf\""), 256u) << Messages();
        NGViewCase* viewCase = dynamic_cast<NGViewCase*>(
            static_cast<NGView*>(NGGetActiveView())->GetViewCase());
        ASSERT_NE(viewCase, nullptr);
        const XJDatabaseMetaData* meta = viewCase->GetDatabase()->GetMetaData();
        ASSERT_GE(meta->m_apScalarInfo.GetNumItems(), 1);
        viewCase->GetFrameGenerator()->SetFringeResultID(
            XJResultID(meta->m_apScalarInfo[0]->m_iID, -1));
        viewCase->GetFrameGenerator()->GenerateDisplayModel(nullptr, -1, false, false);

        ClearMessages();
        EXPECT_EQ(Run("internal frvtest f"), 256u) << Messages();
        EXPECT_TRUE(Said("Time used generating surface: ")) << Messages();
        XJFrame* frame = viewCase->GetFrame(0);
        XJPart* surface = nullptr;
        for (int i = 0; i < frame->GetNumParts(); ++i)
            if (frame->GetPart(i) && frame->GetPart(i)->GetPartIdentity().partID == 999999)
                surface = frame->GetPart(i);
        ASSERT_NE(surface, nullptr) << row.elementType << Messages();
        EXPECT_TRUE(Said("Part computed: " + std::to_string(surface->GetNumPolygons()) + " polys"))
            << Messages();
        const XJIFS* ifs = surface->GetPartIFS()->GetIFS();
        const XJFloatArray* values =
            surface->GetScalarResult()->GetDataPartResult()->GetValuesForMapping(XJ_RM_PER_NODE);
        ASSERT_NE(values, nullptr);
        int whole = 0, atIso = 0, mixed = 0;
        for (int i = 0; i < ifs->GetNumPolygons(); ++i)
        {
            ASSERT_EQ(ifs->GetPolygonNodeCount(i), 3) << i;
            int above = 0;
            for (int k = 0; k < 3; ++k)
            {
                const float v = (*values)[ifs->GetPolygonNodes(i)[k]];
                EXPECT_GE(v, 0.5f - 1e-4f) << i;
                above += v > 0.5f + 1e-4f ? 1 : 0;
            }
            (above == 3 ? whole : above == 0 ? atIso : mixed) += 1;
        }
        EXPECT_GT(atIso, 0) << row.elementType;
        if (row.wholeFaceTriangles >= 0)
        {
            EXPECT_EQ(whole, row.wholeFaceTriangles);
        }
        EXPECT_EQ(mixed > 0, row.cutFaces) << row.elementType;
        EXPECT_EQ(viewCase->GetIsoSurfaceManager()->GetNumIsoSurfaces(), 0);
        std::remove(grid.c_str());
    }

    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    ClearMessages();
    EXPECT_EQ(Run("internal frvtest f"), 256u) << Messages();
    EXPECT_TRUE(Said("Error creating surface part")) << Messages();
}

// "x" after other keys: hidden polygons are no reason to refuse the case;
// an element result that the database does not describe is (the exporter
// looks its description up), so "e" with an id the plate lacks makes the
// case unexportable, says why and leaves no half-written archive behind.
TEST_F(CommandTest, TestDriverExportAfterOtherKeys)
{
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    const std::string archive = ::testing::TempDir() + "frvtest-after.xjfx";
    TestFileSetting setting("TestXJFxFile", archive);
    const struct
    {
        const char* before;
        unsigned int status;
        const char* said;
    } rows[] = {{"internal frvtest h2", 256u, "Export done"},
                {"internal frvtest h1", 256u, "Export done"},
                {"internal frvtest e 12", 16u, "No meta data found for element result"}};
    for (const auto& row : rows)
    {
        std::remove(archive.c_str());
        EXPECT_EQ(Run(row.before), 256u) << row.before;
        ClearMessages();
        EXPECT_EQ(Run("internal frvtest x"), row.status) << row.before << ": " << Messages();
        EXPECT_TRUE(Said(row.said)) << row.before << ": " << Messages();
        EXPECT_EQ(ReadText(archive).substr(0, 2) == "PK", row.status == 256u) << row.before;
    }
    std::remove(archive.c_str());
}
// "u" rewrites the stored properties of the cases of the archive "x" wrote
// from the view as it now is.
TEST_F(CommandTest, TestDriverUpdatesTheCasesOfTheTestArchive)
{
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    corvex_test::TempFolder folder("frvtest-update");
    const std::string archive = folder.Path("test.xjfx");
    TestFileSetting setting("TestXJFxFile", archive);
    const auto properties = [&]()
    {
        XJFxAccess access;
        XJFxCaseInfo info;
        XJString text;
        EXPECT_TRUE(access.Open(XJString(archive.c_str()), 1));
        EXPECT_EQ(access.GetNumCases(), 1);
        EXPECT_TRUE(access.GetCase(0, &info));
        EXPECT_TRUE(access.ReadDataString(info.Folder + "\\Properties.xml", &text));
        access.Close();
        return std::string(~text);
    };
    ASSERT_EQ(Run("internal frvtest x"), 256u) << Messages();
    const std::string before = properties();
    ASSERT_FALSE(before.empty());

    ASSERT_EQ(Run("internal frvtest b"), 256u) << Messages();
    ClearMessages();
    EXPECT_EQ(Run("internal frvtest u"), 256u) << Messages();
    EXPECT_TRUE(Said("Updated")) << Messages();
    EXPECT_FALSE(Said("Error updating XJFx file")) << Messages();
    const std::string after = properties();
    EXPECT_FALSE(after.empty());
    EXPECT_NE(after, before);

    // Nothing to update in an archive that is not there.
    std::remove(archive.c_str());
    ClearMessages();
    EXPECT_EQ(Run("internal frvtest u"), 16u) << Messages();
    EXPECT_TRUE(Said("Error updating XJFx file")) << Messages();
}
// "g" builds a model of 300 x 300 x 20 cells per part, 10 parts and 10
// results over 5 states, all in memory before it writes (about 27 GB): a
// machine without the room gets a refusal instead of the program being
// killed, and nothing is written.
TEST_F(CommandTest, TestDriverRefusesAGridThatCannotFit)
{
    long long availableKiB = -1;
    {
        std::ifstream info("/proc/meminfo");
        std::string line;
        while (availableKiB < 0 && std::getline(info, line))
            if (std::sscanf(line.c_str(), "MemAvailable: %lld kB", &availableKiB) != 1)
                availableKiB = -1;
    }
    ASSERT_GT(availableKiB, 0);
    if (availableKiB > 32LL * 1024 * 1024)
        GTEST_SKIP() << "this machine has the room for the whole grid";
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    corvex_test::TempFolder folder("frvtest-g");
    const std::string grid = folder.Path("grid.xjf");
    TestFileSetting setting("TestGridFile", grid);
    ClearMessages();
    EXPECT_EQ(Run("internal frvtest g"), 16u) << Messages();
    static const std::regex refusal(
        "Not enough memory to generate the test grid: ([0-9]+) MB needed, ([0-9]+) MB available");
    std::smatch m;
    const std::string said = Messages();
    ASSERT_TRUE(std::regex_search(said, m, refusal)) << said;
    EXPECT_GT(std::stoll(m[1].str()), std::stoll(m[2].str())) << m[0].str();
    EXPECT_FALSE(Said("Generated")) << said;
    EXPECT_FALSE(std::ifstream(grid).good());
}
} // namespace test_internal_commands
