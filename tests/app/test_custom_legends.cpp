// The user's colour legends: the level rules and the legends file in a
// home folder of the test's own.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "corvex_error_capture.h"
#include "corvex_test_env.h"

#include "NGCustomLegend.h"
#include "NGCustomLegendsManager.h"

#include "XJOError.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test_custom_legends
{
// Bounds without the colours, so that expected levels can be written as plain number pairs.
struct Level
{
    float from, to;
};

// Copies the bounds in the legend's own index order, so a wrong order shows up in the comparison
// as well as a wrong bound.
std::vector<Level> Levels(const NGCustomLegend& legend)
{
    std::vector<Level> out;
    for (int i = 0; i < legend.GetNumLevels(); ++i)
        out.push_back({legend.GetLevel(i)->GetFrom(), legend.GetLevel(i)->GetTo()});
    return out;
}

// Turns levels 0 to 1.5 and 1.5 to 2.5 into [0,1.5][1.5,2.5]. The stream's default of six
// significant digits hides rounding in the last bits of a float, and a failed comparison prints
// the whole list.
std::string Show(const std::vector<Level>& levels)
{
    std::ostringstream s;
    for (const Level& l : levels)
        s << "[" << l.from << "," << l.to << "]";
    return s.str();
}

// A file that cannot be opened gives an empty string, the same as an empty file, so callers that
// need the file to exist must check for content.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. The temporary stream is closed at the end of the statement, so the
// text is on file before the caller goes on to read it.
void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Every test has a home of its own.
class HomeTest : public ::testing::Test
{
  protected:
    // The members are set up in the order of their declaration, home and then scope, and both
    // exist before the body changes HOME. On destruction scope goes first, while the folder is
    // still there.
    HomeTest() : home("legends-home"), scope("HOME") { setenv("HOME", home.Dir().c_str(), 1); }
    std::string FilePath() const { return home.Path(".CorvexPeltaCustomLegends.xml"); }
    corvex_test::TempFolder home;
    app_test_env::EnvScope scope;
};

// One row of the table: the levels to begin with, the level added, the expected return value and
// the levels expected afterwards.
struct AddCase
{
    const char* what;
    std::vector<Level> start;
    Level added;
    bool accepted;
    std::vector<Level> expected;
};

TEST(CustomLegendLevels, AddLevelKeepsLevelsOrderedAndTouching)
{
    // Large enough to count as undefined for a level bound, which AddLevel refuses at either end.
    const float undefined = 3.0e38f;
    // In the row that covers inner levels, adding 0.5 to 3.5 over 0 to 4 cuts the first level to 0
    // to 0.5, drops 1 to 2 and 2 to 3, and cuts the last to 3.5 to 4. A level of no width, 1 to 1,
    // is accepted. In the refused rows the expected levels equal the starting ones, so a refusal
    // must change nothing.
    const std::vector<AddCase> cases = {
        {"touching above", {{2, 3}}, {3, 4}, true, {{2, 3}, {3, 4}}},
        {"gap above: the last level stretches",
         {{2, 3}, {3, 4}},
         {5, 6},
         true,
         {{2, 3}, {3, 5}, {5, 6}}},
        {"below: the first level stretches down", {{2, 3}}, {0, 1}, true, {{0, 1}, {1, 3}}},
        {"inside: split", {{0, 10}}, {1.5f, 2.5f}, true, {{0, 1.5f}, {1.5f, 2.5f}, {2.5f, 10}}},
        {"overlapping the lower end",
         {{0, 1}, {1, 2}},
         {-1, 0.5f},
         true,
         {{-1, 0.5f}, {0.5f, 1}, {1, 2}}},
        {"covering inner levels",
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}},
         {0.5f, 3.5f},
         true,
         {{0, 0.5f}, {0.5f, 3.5f}, {3.5f, 4}}},
        {"starting at a level's From", {{0, 4}}, {0, 1}, true, {{0, 1}, {1, 4}}},
        {"ending at a level's To", {{0, 4}}, {3, 4}, true, {{0, 3}, {3, 4}}},
        {"same bounds replace", {{0, 1}, {1, 2}}, {1, 2}, true, {{0, 1}, {1, 2}}},
        {"From equal To", {{0, 1}}, {1, 1}, true, {{0, 1}, {1, 1}}},
        {"From above To", {{0, 1}}, {2, 1}, false, {{0, 1}}},
        {"undefined To", {{0, 1}}, {2, undefined}, false, {{0, 1}}},
        {"undefined From", {{0, 1}}, {undefined, undefined}, false, {{0, 1}}},
        {"not a number", {{0, 1}}, {NAN, 2}, false, {{0, 1}}},
    };
    for (const AddCase& c : cases)
    {
        // A new legend for each row keeps the rows independent. The starting levels go in through
        // AddLevel too, so they must be a list it accepts as it stands.
        NGCustomLegend legend;
        for (const Level& l : c.start)
            ASSERT_TRUE(legend.AddLevel(XJFloatRange(l.from, l.to), 1, 2, 3)) << c.what;
        EXPECT_EQ(legend.AddLevel(XJFloatRange(c.added.from, c.added.to), 9, 8, 7), c.accepted)
            << c.what;
        EXPECT_EQ(Show(Levels(legend)), Show(c.expected)) << c.what;
    }
}

TEST(CustomLegendLevels, SplitKeepsOldColourOutsideAndReplacementTakesNewColour)
{
    NGCustomLegend legend;
    ASSERT_TRUE(legend.AddLevel(XJFloatRange(0, 10), 10, 20, 30));
    // Splits 0 to 10 into three levels. The pieces below and above the new one both keep 10, 20,
    // 30, which is why index 0 and index 2 are checked for the old red.
    ASSERT_TRUE(legend.AddLevel(XJFloatRange(1.5f, 2.5f), 200, 100, 50));
    ASSERT_EQ(legend.GetNumLevels(), 3);
    EXPECT_EQ(legend.GetLevel(0)->GetRed(), 10);
    EXPECT_EQ(legend.GetLevel(1)->GetRed(), 200);
    EXPECT_EQ(legend.GetLevel(2)->GetRed(), 10);
    EXPECT_EQ(legend.GetLevel(2)->GetBlue(), 30);
    // The bounds match the middle level exactly, so it is replaced in place: the count stays at
    // three and the colour changes.
    ASSERT_TRUE(legend.AddLevel(XJFloatRange(1.5f, 2.5f), 7, 7, 7));
    ASSERT_EQ(legend.GetNumLevels(), 3);
    EXPECT_EQ(legend.GetLevel(1)->GetRed(), 7);
}

TEST(CustomLegendLevels, RemoveSetAndScale)
{
    NGCustomLegend legend;
    // Builds three touching levels: 0 to 1, 1 to 2 and 2 to 3.
    for (float f : {0.0f, 1.0f, 2.0f})
        legend.AddLevel(XJFloatRange(f, f + 1), 0, 0, 0);
    // Removing a level between two others must leave no gap: the one below stretches up from 1 to
    // 2.
    legend.RemoveLevel(1);
    EXPECT_EQ(Show(Levels(legend)), "[0,2][2,3]");
    // With the first level gone there is nothing below to stretch, and the next one keeps its From
    // of 2.
    legend.RemoveLevel(0);
    EXPECT_EQ(Show(Levels(legend)), "[2,3]");

    NGCustomLegend two;
    two.AddLevel(XJFloatRange(0, 1), 0, 0, 0);
    two.AddLevel(XJFloatRange(1, 4), 0, 0, 0);
    EXPECT_FALSE(two.ScaleToRange()); // undefined range
    EXPECT_EQ(Show(Levels(two)), "[0,1][1,4]");
    // Scaling is linear from the span of the levels to the range. The span 0 to 4 goes onto 10 to
    // 30, so the inner bound 1 becomes 10 + 1/4 * 20 = 15.
    two.SetRange(XJFloatRange(10, 30));
    EXPECT_TRUE(two.ScaleToRange());
    EXPECT_EQ(Show(Levels(two)), "[10,15][15,30]");

    NGCustomLegendLevel values;
    values.SetFrom(12);
    values.SetTo(20);
    // Changing one level moves its neighbour too: the lower level's To follows from 15 down to 12,
    // so that the two still touch.
    two.SetLevel(1, values);
    EXPECT_EQ(Show(Levels(two)), "[10,12][12,20]");
}

TEST_F(HomeTest, TwoLegendsWithColoursSurviveSaveAndRead)
{
    NGCustomLegendsManager manager;
    EXPECT_EQ(std::string(~manager.GetFileName()), FilePath());
    NGCustomLegend a;
    // The name holds characters that have a meaning in XML. It comes back unchanged only if they
    // are escaped on writing and restored on reading.
    a.SetName("Stress <bands> & more");
    a.SetRange(XJFloatRange(-1.25f, 7.5f));
    a.AddLevel(XJFloatRange(-1.25f, 0.123456f), 255, 0, 17);
    a.AddLevel(XJFloatRange(0.123456f, 7.5f), 0, 128, 255);
    NGCustomLegend b;
    b.SetName("Second");
    // The upper bound is past the limit for a defined value, while the lower one is an ordinary
    // number, so the two ends of one range are written in different ways.
    b.SetRange(XJFloatRange(-5, 3.4e38f));
    b.AddLevel(XJFloatRange(100, 200), 1, 2, 3);
    ASSERT_TRUE(manager.AddLegend(a));
    ASSERT_TRUE(manager.AddLegend(b));
    ASSERT_TRUE(manager.SaveToFile());
    const std::string text = ReadAll(FilePath());
    EXPECT_NE(text.find("<CorvexPeltaCustomLegends"), std::string::npos) << text;
    EXPECT_NE(text.find("Platform="), std::string::npos) << text;
    // A bound beyond the float range's limit is written as undefined.
    EXPECT_NE(text.find("Max=\"Undefined\""), std::string::npos) << text;

    // A second manager starts without the legends of the first, so what it holds afterwards came
    // from the file.
    NGCustomLegendsManager reader;
    ASSERT_TRUE(reader.ReadFromFile());
    ASSERT_EQ(reader.GetNumLegends(), 2);
    const NGCustomLegend* ra = reader.GetLegend(0);
    EXPECT_EQ(std::string(~ra->GetName()), "Stress <bands> & more");
    EXPECT_FLOAT_EQ(ra->GetRange().min, -1.25f);
    EXPECT_FLOAT_EQ(ra->GetRange().max, 7.5f);
    ASSERT_EQ(ra->GetNumLevels(), 2);
    // The bound has passed through decimal text, so it is compared with a tolerance rather than
    // for equality.
    EXPECT_NEAR(ra->GetLevel(0)->GetTo(), 0.123456f, 1e-6f);
    EXPECT_EQ(ra->GetLevel(0)->GetRed(), 255);
    EXPECT_EQ(ra->GetLevel(0)->GetBlue(), 17);
    EXPECT_EQ(ra->GetLevel(1)->GetGreen(), 128);
    const NGCustomLegend* rb = reader.GetLegend(1);
    EXPECT_EQ(std::string(~rb->GetName()), "Second");
    EXPECT_FLOAT_EQ(rb->GetRange().min, -5.0f);
    // The undefined bound is not stored as a number. What comes back is a very large value and
    // need not be the 3.4e38 that was set.
    EXPECT_GT(rb->GetRange().max, 2.99e38f);
    EXPECT_EQ(Show(Levels(*rb)), "[100,200]");
    EXPECT_EQ(rb->GetLevel(0)->GetGreen(), 2);
}

TEST_F(HomeTest, MissingFileIsEmptyAndBareLevelIsGreyZeroToOne)
{
    NGCustomLegendsManager manager;
    // Having no file yet is the normal state of a new home and counts as a successful read of no
    // legends.
    EXPECT_TRUE(manager.ReadFromFile());
    EXPECT_EQ(manager.GetNumLegends(), 0);

    // The unknown element is passed over. The legend states no range and its first level no
    // attributes, so both depend on defaults. The second level has a red value above 255 and a
    // green one that is not a number.
    WriteAll(FilePath(), "<?xml version=\"1.0\" ?><CorvexPeltaCustomLegends>"
                         "<Other/><Legend Name=\"L\"><Level/><Level Min=\"1\" Max=\"2\" "
                         "R=\"300\" G=\"x\"/></Legend></CorvexPeltaCustomLegends>");
    ASSERT_TRUE(manager.ReadFromFile());
    ASSERT_EQ(manager.GetNumLegends(), 1);
    const NGCustomLegend* l = manager.GetLegend(0);
    EXPECT_FLOAT_EQ(l->GetRange().min, 0.0f);
    EXPECT_FLOAT_EQ(l->GetRange().max, 1.0f);
    EXPECT_EQ(Show(Levels(*l)), "[0,1][1,2]");
    EXPECT_EQ(l->GetLevel(0)->GetRed(), 128);
    EXPECT_EQ(l->GetLevel(0)->GetBlue(), 128);
    // Keeps the low eight bits: 300 becomes 44. It is not limited to 255, nor replaced by the
    // default grey of 128 that the unreadable green gets.
    EXPECT_EQ(l->GetLevel(1)->GetRed(), 300 & 0xff);
    EXPECT_EQ(l->GetLevel(1)->GetGreen(), 128);
}

TEST_F(HomeTest, BadFilesAreRefusedWithTheirCodes)
{
    // message is a fragment to be found in the error text, and legendsKept is how many legends the
    // manager holds after the failed read.
    struct BadFile
    {
        const char* text;
        int code;
        const char* message;
        int legendsKept;
    };
    // Text that does not parse gives 1105, while text that parses but has the wrong root or a
    // level AddLevel refuses gives 1007. The third file keeps one legend, the good one ahead of
    // the bad.
    const BadFile files[] = {
        {"<?xml version=\"1.0\" ?><Legends><Legend/></Legends>", 1007, "Missing root node in file",
         0},
        {"<CorvexPeltaCustomLegends><Legend", 1105, "Error opening file", 0},
        // A refused level is bad data in that file, not a lack of memory;
        // the legends before it stay.
        {"<CorvexPeltaCustomLegends><Legend Name=\"good\"><Level Min=\"0\" Max=\"1\"/></Legend>"
         "<Legend Name=\"bad\"><Level Min=\"2\" Max=\"1\"/></Legend></CorvexPeltaCustomLegends>",
         1007, "Invalid level in legend \"bad\" in file", 1},
        {"<CorvexPeltaCustomLegends><Legend><Level Min=\"0\" Max=\"Undefined\"/></Legend>"
         "</CorvexPeltaCustomLegends>",
         1007, "Invalid level", 0},
    };
    for (const BadFile& f : files)
    {
        WriteAll(FilePath(), f.text);
        corvex_test::ErrorCapture capture;
        capture.Expect(f.code);
        // A new manager for each file, so that the count of legends and the error belong to this
        // read alone.
        NGCustomLegendsManager manager;
        EXPECT_FALSE(manager.ReadFromFile()) << f.text;
        EXPECT_EQ(manager.GetNumLegends(), f.legendsKept) << f.text;
        XJError error;
        ASSERT_TRUE(manager.GetError(error, true)) << f.text;
        EXPECT_EQ(error.GetCode(), f.code) << f.text;
        const std::string text = std::string(~error.GetText());
        EXPECT_NE(text.find(f.message), std::string::npos) << text;
        EXPECT_NE(text.find(FilePath()), std::string::npos) << text;
    }
}

TEST_F(HomeTest, UnwritableHomeFailsWithTheFileName)
{
    // A home that is a plain file: nothing can be made in it, even by root.
    const std::string fileHome = home.Path("not-a-folder");
    WriteAll(fileHome, "x");
    // Replaces the home set by the fixture. It has to come before the manager is used, since the
    // file path is built from HOME.
    setenv("HOME", fileHome.c_str(), 1);
    corvex_test::ErrorCapture capture;
    capture.Expect(1106);
    NGCustomLegendsManager manager;
    NGCustomLegend a;
    a.AddLevel(XJFloatRange(0, 1), 1, 1, 1);
    manager.AddLegend(a);
    EXPECT_FALSE(manager.SaveToFile());
    XJError error;
    ASSERT_TRUE(manager.GetError(error, true));
    EXPECT_EQ(std::string(~error.GetText()),
              "Error writing to file " + fileHome + "/.CorvexPeltaCustomLegends.xml");
    // The plain file that stands in place of the folder must not have been overwritten by the
    // attempt.
    EXPECT_EQ(ReadAll(fileHome), "x");
}

TEST_F(HomeTest, FailedWriteLeavesTheOldFileWhole)
{
    NGCustomLegendsManager manager;
    NGCustomLegend small;
    small.SetName("old");
    small.AddLevel(XJFloatRange(0, 1), 1, 1, 1);
    manager.AddLegend(small);
    ASSERT_TRUE(manager.SaveToFile());
    // The exact bytes of the good file, kept both to compare with after the failed save and to
    // work out the write limit.
    const std::string before = ReadAll(FilePath());
    ASSERT_FALSE(before.empty());

    // A new file far larger than the write limit: writing stops part way.
    NGCustomLegend big;
    for (int i = 0; i < 400; ++i)
        big.AddLevel(XJFloatRange(float(i), float(i + 1)), 2, 2, 2);
    manager.AddLegend(big);
    // Writing past the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write fails with an error that the manager can report.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
    // again. The 64 extra bytes are far too few for the 400 added levels, so the save must run
    // into the limit.
    limit.rlim_cur = before.size() + 64;
    corvex_test::ErrorCapture capture;
    capture.Expect(1106);
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool saved = manager.SaveToFile();
    // The limit and the signal handler are put back before the result is checked, so that a
    // failing check cannot leave them in force for later tests or for the test program's own
    // output.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadAll(FilePath()), before);
    // Nothing of the attempt is left beside it.
    std::vector<std::string> names;
    if (DIR* dir = opendir(home.Dir().c_str()))
    {
        while (dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
    }
    // Comparing the whole list of names catches a partly written temporary file under whatever
    // name it was given.
    EXPECT_EQ(names, std::vector<std::string>{".CorvexPeltaCustomLegends.xml"});
}
} // namespace test_custom_legends
