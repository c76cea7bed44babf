// The animation-file parser on families made by the test-side writer: the
// layout over both magics and byte orders, elements, numbering, the family
// scan, damaged files and the result lists and values.
#include "XJRadiossParser.h"

#include "RadiossAnimWriter.h"
#include "corvex_test_env.h"

#include "XJOString.h"
#include "XJOTrace.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace test_radioss_parser
{
using namespace radioss_anim_writer;

// The scan changes the current directory; each test gets its own back.
class RadiossParser : public ::testing::Test
{
  protected:
    // gtest calls TearDown before it destroys the fixture's members, so the process is back in its
    // old directory by the time m_dir's destructor runs.
    void SetUp() override { ASSERT_NE(getcwd(m_cwd, sizeof m_cwd), nullptr); }
    void TearDown() override { ASSERT_EQ(chdir(m_cwd), 0); }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. The path comes
    // back even after a failed write, and the failure is already recorded by then.
    std::string Write(const std::string& name, const AnimSpec& spec)
    {
        const std::string path = m_dir.Path(name);
        EXPECT_TRUE(WriteFile(path, Build(spec)));
        return path;
    }
    corvex_test::TempFolder m_dir{"radioss_"};
    char m_cwd[4096];
};

// Captures the parser's trace texts.
struct Trace
{
    // Saves the old file name and switch before changing either, so that Text() can put both back.
    // gtest allows one stderr capture at a time, so two of these must not be alive together unless
    // the first has already given its text.
    Trace()
    {
        m_saved = XJTraceGetFileName();
        m_on = XJTraceEnabled;
        XJTraceSetFileName(XJString(""));
        XJTraceEnabled = true;
        ::testing::internal::CaptureStderr();
    }
    // The first call ends the capture and restores the trace settings; later calls return the
    // stored text. Whatever the parser traces after that first call is not in it, so call this
    // when the code under test has finished.
    std::string Text()
    {
        // GetCapturedStderr may run once per capture. The flag lets a test use Text() twice in one
        // statement and still have the destructor call it.
        if (!m_done)
        {
            m_text = ::testing::internal::GetCapturedStderr();
            XJTraceSetFileName(m_saved);
            XJTraceEnabled = m_on;
            m_done = true;
        }
        return m_text;
    }
    // Ends the capture and restores the settings even when a failed ASSERT leaves the test before
    // Text() was called.
    ~Trace() { Text(); }
    XJString m_saved;
    bool m_on = false;
    bool m_done = false;
    std::string m_text;
};

struct Listed
{
    XJFRList<XJFRResultInfo> list;
    // Stays empty until ListResults fills it; a direct call of ReadResultInfos fills the list
    // alone.
    std::vector<std::string> names;
    // Turns a name into the id that GetResult takes as its first argument. The first match wins,
    // and -1 means that no entry has the name.
    int Find(const char* name) const
    {
        for (int i = 0; i < list.GetNumItems(); ++i)
            if (list[i]->m_sName == name)
                return list[i]->m_iID;
        return -1;
    }
    // Gives the list's own entry and not a copy, so the pointer must not outlive this object;
    // nullptr when the name is not listed.
    const XJFRResultInfo* Info(const char* name) const
    {
        for (int i = 0; i < list.GetNumItems(); ++i)
            if (list[i]->m_sName == name)
                return list[i];
        return nullptr;
    }
};

// Copies the first n values into a vector, so that gtest compares and prints them as a whole. The
// caller must make sure that n values exist.
std::vector<int> Ints(const int* p, int n)
{
    return std::vector<int>(p, p + n);
}

struct Elements
{
    // Filled by Read: starts holds, per element, the offset of its first node in conn, while ids,
    // parts and types have one entry per element.
    std::vector<int> conn, ids, parts, starts, types;
    bool ok = false;
};

Elements Read(XJRadiossParser& parser, int s)
{
    Elements e;
    // One slot more than needed keeps the vectors non-empty for a state without elements, so
    // data() can be passed on. The filler -7 is a value no test expects, so an entry GetElements
    // leaves out shows up in the comparison.
    e.conn.assign(size_t(parser.GetConnectivitySize(s)) + 1, -7);
    const size_t m = size_t(parser.GetNumElements(s)) + 1;
    e.ids.assign(m, -7);
    e.parts.assign(m, -7);
    e.starts.assign(m, -7);
    e.types.assign(m, -7);
    // The result is kept and not checked here, because the damaged-file test expects it to be
    // false.
    e.ok = parser.GetElements(s, e.conn.data(), e.ids.data(), e.parts.data(), e.starts.data(),
                              e.types.data());
    return e;
}

// Counts directory entries, including ".", ".." and the descriptor opendir itself uses. The number
// means something only when compared with another call's; without /proc it is 0.
int OpenDescriptors()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd"))
    {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

TEST_F(RadiossParser, LayoutOverMagicsAndByteOrders)
{
    for (int magic : {21547, 21548})
        for (bool swap : {false, true})
        {
            SCOPED_TRACE(std::to_string(magic) + (swap ? " swapped" : " native"));
            AnimSpec spec = SmallModel(magic, swap);
            spec.skews = 2;
            // The closing letter keeps the name from ending in three digits. The four files of
            // this loop therefore stay families of one, as the state count below expects.
            const std::string path = Write("m" + std::to_string(magic) + (swap ? "s" : "n"), spec);
            ASSERT_TRUE(XJRadiossParser::IsAnimationFile(path.c_str()));
            XJRadiossParser parser;
            ASSERT_TRUE(parser.Open(path.c_str()));
            ASSERT_EQ(parser.GetNumStates(), 1);
            const XJRadiossStateFile* state = parser.GetState(0);
            // The first magic puts the coordinates at 319 despite the two skews. With the second
            // they start at 291 + 32 + 24 = 347, where the last 24 bytes belong to the two skews.
            EXPECT_EQ(state->m_b2.coordinates, magic == 21547 ? 319 : 291 + 32 + 12 * 2);
            EXPECT_EQ(parser.GetNumNodes(0), 14);
            // Facets, solids and beams are counted together and stay in that order in the arrays
            // below. Their connectivity is 3 * 4, 1 * 8 and 2 * 2 entries, 24 in all.
            EXPECT_EQ(parser.GetNumElements(0), 3 + 1 + 2);
            EXPECT_EQ(parser.GetConnectivitySize(0), 12 + 8 + 4);
            EXPECT_EQ(parser.GetNumParts(0), 4);
            EXPECT_STREQ(~parser.GetStateTitle(0), "TIME=0.5");
            const float* xyz = parser.GetNodeCoordinates(0);
            ASSERT_NE(xyz, nullptr);
            // Offset 39 is 13 * 3, the last of the 14 nodes, so a wrong offset or byte order
            // anywhere before it would show.
            EXPECT_EQ(std::vector<float>(xyz + 39, xyz + 42),
                      (std::vector<float>{13.0f, 1.0f, 3.25f}));
            EXPECT_EQ(parser.GetNodeIds(0), nullptr); // no numbering

            const Elements e = Read(parser, 0);
            ASSERT_TRUE(e.ok);
            // Triangle from (a,b,c,c); hexahedron; beams; indices as ids.
            EXPECT_EQ(Ints(e.types.data(), 6), (std::vector<int>{4, 4, 2, 9, 0, 0}));
            // The triangle keeps four connectivity entries: it starts at 8 and the solid at 12.
            // The solid takes eight, so the beams begin at 20 and 22.
            EXPECT_EQ(Ints(e.starts.data(), 6), (std::vector<int>{0, 4, 8, 12, 20, 22}));
            EXPECT_EQ(Ints(e.ids.data(), 6), (std::vector<int>{0, 1, 2, 3, 4, 5}));
            // Part indices run on through the blocks: 0 and 1 for the shells, 2 for the solid, 3
            // for the beams.
            EXPECT_EQ(Ints(e.parts.data(), 6), (std::vector<int>{0, 0, 1, 2, 3, 3}));
            // Skips the 12 facet entries; what follows is the solid's eight nodes and then the
            // beams 0-6 and 2-8.
            EXPECT_EQ(Ints(e.conn.data() + 12, 12),
                      (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13, 0, 6, 2, 8}));

            XJStringArray names;
            XJIntArray indices;
            ASSERT_TRUE(parser.GetPartNames(0, names, indices));
            ASSERT_EQ(names.GetNumItems(), 4);
            EXPECT_STREQ(~names[1], "shell two");
            EXPECT_STREQ(~names[3], "beam");
            EXPECT_EQ(indices[3], 3);
        }
}

TEST_F(RadiossParser, DegenerateFacetIsABeamOnlyWithTheFirstMagic)
{
    for (int magic : {21547, 21548})
    {
        AnimSpec spec;
        spec.magic = magic;
        // Three nodes, all at the origin: the expected types can only come from repeated node
        // indices, not from distances.
        spec.xyz.assign(9, 0.0f);
        // The first facet has the pattern a, b, b, a and is the one the magic decides. The second,
        // a, b, c, c, is a triangle under both.
        spec.facets = {0, 1, 1, 0, 0, 1, 2, 2};
        spec.parts = {2};
        XJRadiossParser parser;
        // These names end in three digits and so form a family, 547 and 548 of one stem. The lower
        // one is opened before the higher exists, and opening the higher starts there, so state 0
        // is the file just written.
        ASSERT_TRUE(parser.Open(Write("beam" + std::to_string(magic), spec).c_str()));
        const Elements e = Read(parser, 0);
        ASSERT_TRUE(e.ok);
        EXPECT_EQ(e.types[0], magic == 21547 ? 0 : 4) << magic;
        EXPECT_EQ(e.types[1], 2) << magic;
    }
}

TEST_F(RadiossParser, BeamsFollowTheShellsWithoutSolids)
{
    AnimSpec spec = SmallModel(21548, true);
    spec.has3D = false;
    spec.masses = false;
    // A time text that fills its field has no NUL: all 81 bytes are the text.
    spec.timeText = std::string(81, 'T');
    spec.element1 = {{"Axial", {3.0f, 4.0f}}};
    XJRadiossParser parser;
    ASSERT_TRUE(parser.Open(Write("no3d", spec).c_str()));
    // Without solids the beam block has to begin exactly where the shell block ends; a gap would
    // shift everything read from it.
    EXPECT_EQ(parser.GetState(0)->m_b1.start, parser.GetState(0)->m_b2.end);
    EXPECT_EQ(parser.GetNumElements(0), 5);
    EXPECT_EQ(parser.GetNumParts(0), 3);
    // The title is the time text followed directly by the time value, here 81 letters and then
    // "0.5".
    EXPECT_EQ(std::string(~parser.GetStateTitle(0)), std::string(81, 'T') + "0.5");
    const Elements e = Read(parser, 0);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(Ints(e.types.data(), 5), (std::vector<int>{4, 4, 2, 0, 0}));
    // The beams' part is 2 here and 3 in the full model, because the solids' part has gone from
    // the numbering.
    EXPECT_EQ(Ints(e.parts.data(), 5), (std::vector<int>{0, 0, 1, 2, 2}));
    Listed listed;
    ASSERT_TRUE(parser.ReadResultInfos(listed.list, -1));
    ASSERT_EQ(listed.list.GetNumItems(), 1);
    int components = 0;
    int64_t count = 0;
    std::unique_ptr<float[]> v = parser.GetResult(0, 0, components, count);
    ASSERT_EQ(count, 5);
    // The beam values land behind the three shells, at 3 and 4. Elements of a block without the
    // result hold FLT_MAX, which marks "no value".
    EXPECT_EQ(v[3], 3.0f);
    EXPECT_EQ(v[4], 4.0f);
    EXPECT_EQ(v[0], FLT_MAX);
}

TEST_F(RadiossParser, PartDefinitionsAreRunningTotals)
{
    AnimSpec spec;
    spec.xyz.assign(12, 0.0f);
    for (int i = 0; i < 45; ++i)
        spec.facets.insert(spec.facets.end(), {0, 1, 2, 3});
    // The totals give the ranges 0-9, 10-24 and 25-39. The facets 40 to 44 lie beyond the last
    // total and are expected in the last part.
    spec.parts = {10, 25, 40};
    XJRadiossParser parser;
    ASSERT_TRUE(parser.Open(Write("parts", spec).c_str()));
    const Elements e = Read(parser, 0);
    ASSERT_TRUE(e.ok);
    // Takes the first and last element of each range, where an off-by-one in the comparison would
    // show.
    for (int i : {0, 9, 10, 24, 25, 39, 40, 44})
        EXPECT_EQ(e.parts[size_t(i)], i < 10 ? 0 : i < 25 ? 1 : 2) << i;
}

// Definitions out of order (a part listed before one whose elements come
// first): an element inside a part's range [previous total, own total) gets
// that part, never "none".
TEST_F(RadiossParser, UnsortedPartDefinitionsStillPlaceEveryElement)
{
    AnimSpec spec;
    spec.xyz.assign(12, 0.0f);
    for (int i = 0; i < 45; ++i)
        spec.facets.insert(spec.facets.end(), {0, 1, 2, 3});
    // The ranges are [0,10), [10,30), [30,20), which is empty, and [20,40). Elements 20 to 29 lie
    // in two of them and go to the earlier part 1; 30 to 39 go to part 3.
    spec.parts = {10, 30, 20, 40};
    XJRadiossParser parser;
    ASSERT_TRUE(parser.Open(Write("unsorted", spec).c_str()));
    const Elements e = Read(parser, 0);
    ASSERT_TRUE(e.ok);
    for (int i = 0; i < 45; ++i)
    {
        // The last two branches give the same part for different reasons: 30 to 39 are inside its
        // range, 40 to 44 are past every total and fall to the last part.
        const int want = i < 10 ? 0 : i < 30 ? 1 : i < 40 ? 3 : 3;
        EXPECT_EQ(e.parts[size_t(i)], want) << i;
    }
}

TEST_F(RadiossParser, NumberingMapsConnectivityAndRegeneratesEqualIds)
{
    AnimSpec spec = SmallModel(21548, true);
    spec.numbering = true;
    for (int i = 0; i < 14; ++i)
        spec.nodeIds.push_back(100 + 2 * i);
    spec.facetIds = {0, 0, 0}; // equal first ids: generated
    spec.ids3 = {70};
    spec.ids1 = {80, 90};
    XJRadiossParser parser;
    ASSERT_TRUE(parser.Open(Write("ids001", spec).c_str()));
    // Taken after Open, so the comparison below measures the reading of the node ids alone.
    const int before = OpenDescriptors();
    const int* ids = parser.GetNodeIds(0);
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids[13], 126);
    EXPECT_EQ(OpenDescriptors(), before);
    const Elements e = Read(parser, 0);
    ASSERT_TRUE(e.ok);
    // The largest last id of the blocks is 90.
    EXPECT_EQ(Ints(e.ids.data(), 6), (std::vector<int>{91, 92, 93, 70, 80, 90}));
    // With numbering, the connectivity holds node ids and not indices: the facet's nodes 0, 1, 4,
    // 3 become 100 + 2 * index, that is 100, 102, 108, 106.
    EXPECT_EQ(Ints(e.conn.data(), 4), (std::vector<int>{100, 102, 108, 106}));
    EXPECT_EQ(Ints(e.conn.data() + 20, 4), (std::vector<int>{100, 112, 104, 116}));
}

TEST_F(RadiossParser, FamilyStartsAtTheOpenedMember)
{
    AnimSpec spec = SmallModel(21547, false);
    for (int i = 1; i <= 10; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "runA%03d", i);
        // The time equals the member number, so a state's title tells which file it came from.
        spec.time = float(i);
        Write(name, spec);
    }
    // No magic: a compressed copy with the same stem is left out.
    ASSERT_TRUE(WriteFile(m_dir.Path("runA007.gz"), "\x1f\x8b\x08\x00 not an animation"));
    // Four digits count by their first three.
    Write("runA1000", spec);
    // Has a number inside the scanned range but another stem, so it must not join.
    Write("other006", spec);
    XJRadiossParser parser;
    ASSERT_TRUE(parser.Open(m_dir.Path("runA005").c_str()));
    std::vector<std::string> names;
    for (int i = 0; i < parser.GetFileNames().GetNumItems(); ++i)
        names.push_back(~parser.GetFileNames()[i]);
    // Numbers below the opened one are left out and the rest is in numeric order. "runA1000"
    // counts as 100 and therefore comes after "runA010".
    const std::vector<std::string> expected = {
        m_dir.Path("runA005"), m_dir.Path("runA006"), m_dir.Path("runA007"), m_dir.Path("runA008"),
        m_dir.Path("runA009"), m_dir.Path("runA010"), m_dir.Path("runA1000")};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(parser.GetNumStates(), 7);
    // State 1 is the member after the opened one, hence time 6 and not 2.
    EXPECT_STREQ(~parser.GetStateTitle(1), "TIME=6");

    // Without three trailing digits a file is a family of one.
    for (const char* name : {"plain", "runB01", "runBx12.anim"})
    {
        Write(name, spec);
        XJRadiossParser single;
        ASSERT_TRUE(single.Open(m_dir.Path(name).c_str())) << name;
        EXPECT_EQ(single.GetNumStates(), 1) << name;
    }
}

TEST_F(RadiossParser, RelativeNamesStayValidAfterTheDirectoryChange)
{
    // The relative name below is resolved from here, and mkdir needs the change too. TearDown
    // leads back.
    ASSERT_EQ(chdir(m_dir.Dir().c_str()), 0);
    ASSERT_EQ(mkdir("sub", 0755), 0);
    AnimSpec spec = SmallModel(21547, false);
    Write("sub/relA001", spec);
    Write("sub/relA002", spec);
    XJRadiossParser parser;
    ASSERT_TRUE(parser.Open("sub/relA001"));
    ASSERT_EQ(parser.GetNumStates(), 2);
    // Coordinates are asked for after Open has returned, so the stored names must still lead to
    // the files whatever directory the scan used.
    EXPECT_NE(parser.GetNodeCoordinates(0), nullptr);
    EXPECT_NE(parser.GetNodeCoordinates(1), nullptr);
}

TEST_F(RadiossParser, SameGeometryMarksNeighboursAndClosesFiles)
{
    AnimSpec spec = SmallModel(21547, false);
    spec.numbering = true;
    for (int i = 0; i < 14; ++i)
        spec.nodeIds.push_back(i + 1);
    Write("geoA001", spec);
    Write("geoA002", spec);
    // One id differs while all counts stay equal, so comparing counts would not be enough to tell
    // the meshes apart.
    spec.nodeIds[3] = 99; // same counts, other ids
    Write("geoA003", spec);
    Write("geoA004", spec);
    // Counted before the parser exists, so the checks cover Open on four files as well as the
    // comparisons.
    const int before = OpenDescriptors();
    XJRadiossParser parser;
    ASSERT_TRUE(parser.Open(m_dir.Path("geoA001").c_str()));
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_FALSE(parser.IsSameGeometry(1, 2));
    EXPECT_TRUE(parser.IsSameGeometry(2, 3));
    EXPECT_EQ(OpenDescriptors(), before);
    const XJRadiossStateFile* s[4] = {parser.GetState(0), parser.GetState(1), parser.GetState(2),
                                      parser.GetState(3)};
    EXPECT_TRUE(s[0]->m_bSameGeometry);
    EXPECT_TRUE(s[1]->m_bSameGeometry); // still the first state's mesh
    EXPECT_FALSE(s[2]->m_bSameGeometry);
    // State 3 equals state 2, yet its flag is false: the flag refers to the first state's mesh,
    // not to the neighbour's.
    EXPECT_FALSE(s[3]->m_bSameGeometry);
    EXPECT_TRUE(s[2]->m_bGeometryStart);
    // Gives the state at which the mesh in use began: 0 for the first pair, 2 for the second.
    EXPECT_EQ(parser.GetGeometryState(1), 0);
    EXPECT_EQ(parser.GetGeometryState(3), 2);
}

TEST_F(RadiossParser, DamagedFilesFailWithTheirTexts)
{
    const std::string whole = Build(SmallModel(21547, false));
    // Not an animation file in either order.
    ASSERT_TRUE(WriteFile(m_dir.Path("junk"), std::string("\x01\x02\x03\x04xxxx", 8)));
    EXPECT_FALSE(XJRadiossParser::IsAnimationFile(m_dir.Path("junk").c_str()));
    EXPECT_FALSE(XJRadiossParser::IsAnimationFile(m_dir.Path("missing").c_str()));

    // A header cut short: a trace text and a failed open.
    ASSERT_TRUE(WriteFile(m_dir.Path("cut"), whole.substr(0, 200)));
    {
        Trace trace;
        XJRadiossParser parser;
        EXPECT_TRUE(XJRadiossParser::IsAnimationFile(m_dir.Path("cut").c_str()));
        EXPECT_FALSE(parser.Open(m_dir.Path("cut").c_str()));
        // After a failed open the getters must still answer, with 0, for a state that does not
        // exist.
        EXPECT_EQ(parser.GetNumNodes(0), 0);
        EXPECT_NE(trace.Text().find("Error accessing file"), std::string::npos) << trace.Text();
    }

    // Counts far beyond the file are refused before anything is sized.
    AnimSpec big = SmallModel(21547, false);
    std::string bytes = Build(big);
    const int huge = 0x7fffffff;
    // The model is built unswapped, so a native int can be copied straight over the count at this
    // offset.
    std::memcpy(&bytes[291], &huge, 4);
    ASSERT_TRUE(WriteFile(m_dir.Path("huge"), bytes));
    {
        XJRadiossParser parser;
        EXPECT_FALSE(parser.Open(m_dir.Path("huge").c_str()));
        EXPECT_EQ(parser.GetNumNodes(0), 0);
    }
    // A count that is negative.
    const int negative = -5;
    bytes = whole;
    // Overwrites the count that follows the one at 291, starting from the undamaged bytes again.
    std::memcpy(&bytes[295], &negative, 4);
    ASSERT_TRUE(WriteFile(m_dir.Path("negative"), bytes));
    XJRadiossParser negativeParser;
    EXPECT_FALSE(negativeParser.Open(m_dir.Path("negative").c_str()));

    // Connectivity outside the node list fails its block.
    AnimSpec wild = SmallModel(21547, false);
    wild.numbering = true;
    wild.nodeIds.assign(14, 1);
    // The model has 14 nodes with indices 0 to 13, so 14 is the first one outside.
    wild.beams[1] = 14;
    {
        Trace trace;
        XJRadiossParser parser;
        // Open succeeds, since the header's counts are right; the bad index shows when the
        // elements are read.
        ASSERT_TRUE(parser.Open(Write("wild", wild).c_str()));
        EXPECT_FALSE(Read(parser, 0).ok);
        EXPECT_NE(trace.Text().find("Error reading 1D connectivities"), std::string::npos);
    }
}

TEST_F(RadiossParser, PartTitlesAreShortened)
{
    // Words two to five are dropped when they are numbers: "7 1 2 3 4 the name" leaves "7 the
    // name". A first word that is no number goes with them, as in "x 1 2 3 4 rest". With just
    // three numbers after it, "Part 1 2 3 Name" stays whole.
    const struct
    {
        const char* title;
        const char* name;
    } rows[] = {{"  plain title  ", "plain title"},
                {"12 two words", "12 two words"},
                {"7 1 2 3 4 the name", "7 the name"},
                {"x 1 2 3 4 rest", "rest"},
                // ids alone: no empty name, no blank at the end
                {"Part 1 2 3 Name", "Part 1 2 3 Name"},
                {"7 8 9", "7"},
                {" 7 8 9 10 ", "7"},
                {"1 2 3 4 5 6", "1 6"}};
    for (const auto& row : rows)
        EXPECT_STREQ(~XJRadiossStateFile::ShortenPartName(row.title), row.name) << row.title;
}

// ---------------------------------------------------------------------------
// Results

void ListResults(XJRadiossParser& parser, Listed& out, int s = -1)
{
    // A failed ASSERT leaves this helper but not the calling test, which goes on with what the
    // list holds. With the default -1, the displacement test below gets the first state's results
    // from a family of two.
    ASSERT_TRUE(parser.ReadResultInfos(out.list, s));
    for (int i = 0; i < out.list.GetNumItems(); ++i)
        out.names.push_back(~out.list[i]->m_sName);
}

// Copies a result into a vector; a null result becomes an empty one, which is how tests check for
// "none". The count is in floats, not entities: 14 nodes with three components give 42.
std::vector<float> Values(XJRadiossParser& parser, int r, int s, int* components = nullptr)
{
    int c = 0;
    int64_t count = 0;
    std::unique_ptr<float[]> v = parser.GetResult(r, s, c, count);
    if (components)
        *components = c;
    return v ? std::vector<float>(v.get(), v.get() + count) : std::vector<float>();
}

TEST_F(RadiossParser, MassesMergeIntoOneElementResult)
{
    AnimSpec spec = SmallModel(21548, true);
    spec.element = {{"Shell only", {7.0f, 8.0f, 9.0f}}};
    XJRadiossParser parser;
    ASSERT_TRUE(parser.Open(Write("mass", spec).c_str()));
    Listed listed;
    ListResults(parser, listed);
    EXPECT_EQ(listed.names, (std::vector<std::string>{"Shell only", "Element Mass", "Node Mass"}));
    // Mapping 2 stands for values per element and 1 for values per node.
    EXPECT_EQ(listed.Info("Element Mass")->m_iMapping, 2);
    EXPECT_EQ(listed.Info("Node Mass")->m_iMapping, 1);
    const float u = FLT_MAX;
    // One list entry covers all three blocks: three shell values, one for the solid and two for
    // the beams, with no FLT_MAX between them.
    EXPECT_EQ(Values(parser, listed.Find("Element Mass"), 0),
              (std::vector<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Values(parser, listed.Find("Shell only"), 0), (std::vector<float>{7, 8, 9, u, u, u}));
    EXPECT_EQ(Values(parser, listed.Find("Node Mass"), 0).at(13), 6.5f);
    // An id beyond the list: none.
    EXPECT_TRUE(Values(parser, 99, 0).empty());
    EXPECT_TRUE(Values(parser, 0, 5).empty());
}

TEST_F(RadiossParser, TorsorGivesNineScalarsAndTensorsFillTheirBlock)
{
    AnimSpec spec = SmallModel(21547, false);
    spec.masses = false;
    std::vector<float> torsor;
    // Nine values for each of the two beams: 100 to 108 and 109 to 117.
    for (int i = 0; i < 18; ++i)
        torsor.push_back(float(100 + i));
    spec.torsors = {{"F", torsor}};
    spec.tensors = {{"Stress", {1, 2, 3, 4, 5, 6, 7, 8, 9}}};
    // Six components for the one solid, under the same name as the shell tensor. The list is still
    // expected to show "Stress" once.
    spec.tensors3 = {{"Stress", {11, 12, 13, 14, 15, 16}}};
    spec.element1 = {{"Axial", {0.5f, 1.5f}}};
    XJRadiossParser parser;
    ASSERT_TRUE(parser.Open(Write("torsor", spec).c_str()));
    Listed listed;
    ListResults(parser, listed);
    const std::vector<std::string> expected = {
        "Axial",      "Stress",     "Axial Force F", "XY Shear Force F", "XZ Shear Force F",
        "Moment 1 F", "Moment 2 F", "Moment 3 F",    "Moment 4 F",       "Moment 5 F",
        "Moment 6 F"};
    EXPECT_EQ(listed.names, expected);
    // Kind 4 is a tensor and 1 a scalar; each torsor column is listed as a scalar of its own.
    EXPECT_EQ(listed.Info("Stress")->m_iKind, 4);
    EXPECT_EQ(listed.Info("Moment 2 F")->m_iKind, 1);
    const float u = FLT_MAX;
    // The third column of each beam's nine values: 100 + 2 and 109 + 2.
    EXPECT_EQ(Values(parser, listed.Find("XZ Shear Force F"), 0),
              (std::vector<float>{u, u, u, u, 102, 111}));
    EXPECT_EQ(Values(parser, listed.Find("Axial"), 0),
              (std::vector<float>{u, u, u, u, 0.5f, 1.5f}));
    // The 2D tensor: three per facet over six elements, its own block only.
    int components = 0;
    const std::vector<float> stress = Values(parser, listed.Find("Stress"), 0, &components);
    EXPECT_EQ(components, 3);
    ASSERT_EQ(stress.size(), 18u);
    // Index 8 is the last component of the third facet. Index 9 already belongs to the solid and
    // stays unset, although the file has a 3D tensor of that name.
    EXPECT_EQ(stress[8], 9.0f);
    EXPECT_EQ(stress[9], u);
}

TEST_F(RadiossParser, DisplacementFromTheFileOrFromCoordinates)
{
    AnimSpec spec = SmallModel(21547, false);
    spec.masses = false;
    std::vector<float> d(42, 0.0f);
    // Three floats per node, so index 3 is the x value of node 1.
    d[3] = 1.5f;
    spec.vectors = {{"Velocity", std::vector<float>(42, 2.0f)}, {"Displacement", d}};
    Write("dispA001", spec);
    // Moves node 0 by 0.25 in x, which is all the computed displacement of the second state may
    // contain.
    spec.xyz[0] += 0.25f;
    spec.vectors[1].name = "DISPLACEMENT";
    Write("dispA002", spec);

    XJRadiossParser parser;
    ASSERT_TRUE(parser.Open(m_dir.Path("dispA001").c_str()));
    Listed listed;
    ListResults(parser, listed);
    // The file's vector stands for the computed one in the first state.
    EXPECT_EQ(listed.names, (std::vector<std::string>{"Velocity", "Displacement"}));
    // Kind 3 sets a displacement apart from an ordinary vector, kind 2.
    EXPECT_EQ(listed.Info("Displacement")->m_iKind, 3);
    EXPECT_EQ(listed.Info("Velocity")->m_iKind, 2);
    EXPECT_TRUE(parser.HasDisplacementVector(0));
    EXPECT_FALSE(parser.HasDisplacementVector(1));
    EXPECT_EQ(parser.FindDisplacementResult(0), 1);
    std::unique_ptr<float[]> v = parser.GetVector(1, 0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v[3], 1.5f);
    EXPECT_EQ(parser.GetVector(0, 0)[0], 2.0f);

    // The second state: "DISPLACEMENT" is a displacement but not the
    // file's; the computed one is entry 2.
    Listed second;
    ListResults(parser, second, 1);
    EXPECT_EQ(second.names, (std::vector<std::string>{"Velocity", "DISPLACEMENT", "Displacement"}));
    EXPECT_EQ(second.Info("DISPLACEMENT")->m_iKind, 3);
    EXPECT_EQ(parser.FindDisplacementResult(1), 2);
    const std::vector<float> computed = Values(parser, 2, 1);
    ASSERT_EQ(computed.size(), 42u);
    // The state's coordinates minus those of state 0.
    EXPECT_EQ(computed[0], 0.25f);
    EXPECT_EQ(computed[1], 0.0f);

    // A reference of another node count gives nothing.
    const float* reference = parser.GetNodeCoordinates(0);
    EXPECT_EQ(parser.GetCoordinateDifference(reference, 39, 1), nullptr);
}

// The states before a change of mesh keep the displacement computed from
// their coordinates; the ones after it have none.
TEST_F(RadiossParser, ComputedDisplacementHoldsUpToTheChangeOfMesh)
{
    AnimSpec spec = SmallModel(21547, false);
    spec.masses = false;
    for (int k = 0; k < 4; ++k)
    {
        // Node 0 moves by 0.5 per state, so state 1 is expected to show 0.5 against state 0.
        spec.xyz[0] = 0.5f * float(k);
        if (k == 2) // a node less from here on
        {
            spec.xyz.resize(13 * 3);
            // Node 13 is gone, so the solid repeats node 12 to keep valid indices. The change
            // stays in spec and also applies to the fourth file.
            spec.solids = {6, 7, 8, 9, 10, 11, 12, 12};
        }
        Write("chgA00" + std::to_string(k + 1), spec);
    }
    XJRadiossParser parser;
    ASSERT_TRUE(parser.Open(m_dir.Path("chgA001").c_str()));
    Listed listed;
    ListResults(parser, listed);
    // The id comes from the first state's list and is used for all four states.
    const int r = listed.Find("Displacement");
    ASSERT_GE(r, 0);
    EXPECT_TRUE(parser.IsComputedDisplacement(r));
    const struct
    {
        int state;
        float x; // first value; NAN: none
    } rows[] = {{0, 0.0f}, {1, 0.5f}, {2, NAN}, {3, NAN}};
    for (const auto& row : rows)
    {
        const std::vector<float> v = Values(parser, r, row.state);
        // NAN compares unequal even to itself, so the marker needs isnan.
        if (std::isnan(row.x))
            EXPECT_TRUE(v.empty()) << row.state;
        else
        {
            // Stops the test before the indexing below if the result is missing.
            ASSERT_EQ(v.size(), 42u) << row.state;
            EXPECT_EQ(v[0], row.x) << row.state;
            EXPECT_EQ(v[3], 0.0f) << row.state;
        }
    }
}

} // namespace test_radioss_parser
