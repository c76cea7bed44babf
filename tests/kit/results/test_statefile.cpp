/*
 * Exercises writing, reading, listing and printing vis_State objects, mostly through files in a
 * temporary folder. Known values are written and then checked as text, or read into a second state
 * and compared with the first. Files damaged by hand show that a refused read sets an error code
 * and leaves the earlier definition and data in place. Element-node states are used with a
 * two-triangle mesh attached, because the node count of a record has to fit its element. The type
 * argument selects the form, and write, read and list do not accept the same values.
 */
#include "corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_rprop.h"
#include "vis_sdrclwt.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vis_statefile.h"
#include "vut_array.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_statefile
{
using kittest::ReportCapture;

std::string ReadAll(const std::string& path)
{
    // Binary mode keeps line ends and raw bytes as they are on disk, which the exact text
    // comparison and the byte swapping both need. A file that cannot be opened gives an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool Exists(const std::string& path)
{
    std::ifstream in(path);
    return in.good();
}

struct State
{
    vis_State* s = vis_StateBegin();
    ~State() { vis_StateEnd(s); }
};

// Two triangles (3 nodes each) on four nodes.
struct TriMesh
{
    // The triangles are 1-2-3 and 1-3-4, so a valid element-node record has exactly three values.
    // The refusal test relies on this by claiming four.
    vis_Connect* c;
    vis_GridFun* gf;
    TriMesh()
    {
        c = vis_ConnectBegin();
        vis_ConnectDef(c, 4, 2);
        const double x[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        for (int i = 0; i < 4; i++)
            vis_ConnectSetCoordsdv(c, i + 1, x[i]);
        const int e1[3] = {1, 2, 3}, e2[3] = {1, 3, 4};
        vis_ConnectSetTopology(c, 1, SYS_SHAPE_TRIANGLE, 0, 0, 0);
        vis_ConnectSetElemNode(c, 1, e1);
        vis_ConnectSetTopology(c, 2, SYS_SHAPE_TRIANGLE, 0, 0, 0);
        vis_ConnectSetElemNode(c, 2, e2);
        gf = vis_GridFunBegin();
        vis_ConnectGridFun(c, gf);
    }
    ~TriMesh()
    {
        vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
};

void FillScalar(vis_State* s)
{
    // This defines the state anew and gives node k the value k, so a later read of node 2 must
    // give 2.
    vis_StateDef(s, 3, SYS_NODE, 0, SYS_SCALAR);
    for (int k = 1; k <= 3; k++)
    {
        const float v = (float)k;
        vis_StateSetData(s, k, &v);
    }
}

TEST(KitStateFile, TextFormOfThreeNodeScalarState)
{
    corvex_test::TempFolder tmp("statefile");
    State st;
    FillScalar(st.s);
    const std::string path = tmp.Path("s.txt");
    vis_StateWrite(st.s, nullptr, -1, path.c_str());
    EXPECT_EQ(vis_StateError(st.s), 0);
    // The second line starts with the entity count, 3, and one record per node follows, made of
    // its number and its value.
    EXPECT_EQ(ReadAll(path), "1 2090 447\n"
                             "3 1 0 0 1 0 0 0\n"
                             "1 1.000000e+00\n"
                             "2 2.000000e+00\n"
                             "3 3.000000e+00\n");
}

// Listing type -5 is the summary table of the extent operations.
TEST(KitStateFile, ListTypeMinusFiveWritesTheSummary)
{
    corvex_test::TempFolder tmp("statefile");
    State st;
    FillScalar(st.s);
    const std::string path = tmp.Path("summary.txt");
    vis_StateList(st.s, -5, nullptr, path.c_str());
    EXPECT_EQ(vis_StateError(st.s), 0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(ReadAll(path).rfind("Node Summary\n", 0), 0u) << ReadAll(path);
}

// Vector node state, element-node state and sectioned data survive text,
// binary and other-byte-order binary files made here.
TEST(KitStateFile, RoundTripsInEveryForm)
{
    corvex_test::TempFolder tmp("statefile");
    TriMesh mesh;
    State vec;
    vis_StateDef(vec.s, 4, SYS_NODE, 0, SYS_VECTOR);
    // Node 4 still gets a record in the file, which is why the swapping loop below walks four
    // records for this state.
    for (int k = 1; k <= 3; k++) // node 4 keeps no values
    {
        const double v[3] = {k * 0.5, -k * 1.25, k * 2.0};
        vis_StateSetDatadv(vec.s, k, v);
    }
    State en;
    vis_StateSetObject(en.s, VIS_GRIDFUN, mesh.gf);
    vis_StateDef(en.s, 2, SYS_ELEM, SYS_NODE, SYS_SCALAR);
    const double e1[3] = {1, 2, 3}, e2[3] = {-4, 5.5, 6};
    vis_StateSetDatadv(en.s, 1, e1);
    vis_StateSetDatadv(en.s, 2, e2);

    // Form 3 exists only in this test: the file is written as binary, type -2, and its bytes are
    // then reversed to imitate a machine of the other byte order.
    for (int form : {-1, -2, 3})
    {
        for (vis_State* src : {vec.s, en.s})
        {
            const std::string path = tmp.Path("rt" + std::to_string(form));
            vis_StateWrite(src, nullptr, form == 3 ? -2 : form, path.c_str());
            ASSERT_EQ(vis_StateError(src), 0);
            if (form == 3)
            {
                // every int and double of the binary file reversed: the
                // layout is fixed, so the words can be found from it
                std::string bytes = ReadAll(path);
                const bool plain = src == vec.s;
                size_t at = 0;
                auto swap = [&bytes, &at](size_t w)
                {
                    std::reverse(bytes.begin() + (long)at, bytes.begin() + (long)(at + w));
                    at += w;
                };
                // The header is 11 ints, 44 bytes. The vector state adds 4 records of 4 + 24
                // bytes, 156 in all; the element-node state adds 2 records of 4 + 4 + 24 bytes,
                // 108 in all.
                for (int i = 0; i < 11; i++)
                    swap(4);
                for (int k = 0; k < (plain ? 4 : 2); k++)
                {
                    swap(4);
                    int n = 1;
                    if (!plain)
                    {
                        // The count has to be copied out before its bytes are reversed, since
                        // afterwards this machine would read a wrong number and the walk would
                        // lose its place.
                        std::memcpy(&n, bytes.data() + at, 4);
                        swap(4);
                    }
                    for (int i = 0; i < n * (plain ? 3 : 1); i++)
                        swap(8);
                }
                // Ending exactly at the file's size confirms that the assumed layout matched and
                // no word was left unswapped.
                ASSERT_EQ(at, bytes.size());
                WriteAll(path, bytes);
            }
            State back;
            vis_StateSetObject(back.s, VIS_GRIDFUN, mesh.gf);
            // The reader gets -1 for the text, binary and swapped files alike, so it has to
            // recognise the form from the content.
            vis_StateRead(back.s, -1, path.c_str());
            ASSERT_EQ(vis_StateError(back.s), 0) << form;
            int n, p, c, d;
            vis_StateInq(back.s, &n, &p, &c, &d);
            EXPECT_EQ(n, src->nument);
            EXPECT_EQ(p, src->parenttype);
            EXPECT_EQ(c, src->childtype);
            EXPECT_EQ(d, src->datatype);
            for (int k = 1; k <= n; k++)
            {
                // Both buffers start at zero, so node 4, which has no values, compares equal if
                // neither read writes anything. Three entries cover a vector's components as well
                // as a triangle's nodes.
                double a[8] = {0}, b[8] = {0};
                vis_StateDatadv(src, 1, &k, a);
                vis_StateDatadv(back.s, 1, &k, b);
                for (int i = 0; i < 3; i++)
                    EXPECT_DOUBLE_EQ(b[i], a[i]) << "form " << form << " entity " << k;
            }
        }
    }
}

TEST(KitStateFile, ReadRefusesForeignHeadersAndLyingRecordsWithoutAChange)
{
    corvex_test::TempFolder tmp("statefile");
    TriMesh mesh;
    // Each text breaks one thing: a wrong leading number, four nodes claimed for a triangle, too
    // few records, a count of 2000000000 with one record behind it, a word in place of a number,
    // or no content at all.
    struct Case
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"first 2", "2 2090 447\n3 1 0 0 1 0 0 0\n1 1\n2 2\n3 3\n"},
        {"second 2091", "1 2091 447\n3 1 0 0 1 0 0 0\n1 1\n2 2\n3 3\n"},
        {"more nodes than the element",
         "1 2090 447\n2 4 1 0 4 0 0 0\n1 4\n 1\n 2\n 3\n 4\n2 3\n 1\n 2\n 3\n"},
        {"fewer records than entities", "1 2090 447\n3 1 0 0 1 0 0 0\n1 1\n2 2\n"},
        {"huge entity count", "1 2090 447\n2000000000 1 0 0 1 0 0 0\n1 1\n"},
        {"text number missing", "1 2090 447\n3 1 0 0 1 0 0 0\n1 1\n2 x\n3 3\n"},
        {"empty", ""},
    };
    for (const Case& k : cases)
    {
        const std::string path = tmp.Path("bad");
        WriteAll(path, k.text);
        ReportCapture cap;
        State st;
        vis_StateSetObject(st.s, VIS_GRIDFUN, mesh.gf);
        // The state holds good data before the read, so the checks below can tell a refused file
        // from one that was partly taken over.
        FillScalar(st.s);
        vis_StateRead(st.s, -2, path.c_str());
        EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_FORMAT) << k.name;
        ASSERT_FALSE(cap.reports().empty()) << k.name;
        EXPECT_EQ(cap.reports().back().name, "vis_StateRead");
        EXPECT_EQ(cap.reports().back().text, "pathname= " + path) << k.name;
        int n, p, c, d;
        vis_StateInq(st.s, &n, &p, &c, &d);
        EXPECT_EQ(n, 3) << k.name;
        EXPECT_EQ(p, SYS_NODE) << k.name;
        int two = 2;
        float v = 0;
        // Node 2 must still give 2. In several of the bad files the first record is readable, so
        // storing records while parsing could already have changed the state.
        vis_StateData(st.s, 1, &two, &v);
        EXPECT_EQ(v, 2.f) << k.name;
    }

    // a binary element record claiming more nodes than the element has
    std::string bin;
    auto put = [&bin](const void* p, size_t n) { bin.append((const char*)p, n); };
    // These are the same 11 header numbers as in the text case with too many nodes, now as raw
    // ints in this machine's byte order.
    const int head[11] = {1, 2090, 447, 2, 4, 1, 0, 4, 0, 0, 0};
    put(head, sizeof head);
    // Element 1 claims 4 values and does supply them, so the file's length is consistent and just
    // the comparison with the triangle's 3 nodes can refuse it.
    const int r1[2] = {1, 4};
    put(r1, sizeof r1);
    const double vals[4] = {1, 2, 3, 4};
    put(vals, sizeof vals);
    const int r2[2] = {2, 3};
    put(r2, sizeof r2);
    put(vals, 3 * sizeof(double));
    const std::string path = tmp.Path("bad.bin");
    WriteAll(path, bin);
    ReportCapture cap;
    State st;
    vis_StateSetObject(st.s, VIS_GRIDFUN, mesh.gf);
    vis_StateRead(st.s, -2, path.c_str());
    EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_FORMAT);
    // This state was never defined, so an entity count of 0 shows that the header was not applied
    // before the records were checked.
    EXPECT_EQ(st.s->nument, 0);
}

TEST(KitStateFile, TypesFilesAndEmptyStates)
{
    corvex_test::TempFolder tmp("statefile");
    ReportCapture cap;
    State st;
    vis_StateDef(st.s, 3, SYS_NODE, 0, SYS_SCALAR);
    const std::string path = tmp.Path("none");
    // A state that is defined but holds no data writes successfully and creates no file.
    vis_StateWrite(st.s, nullptr, -1, path.c_str());
    EXPECT_EQ(vis_StateError(st.s), 0);
    EXPECT_FALSE(Exists(path));

    FillScalar(st.s);
    vis_StateWrite(st.s, nullptr, 7, path.c_str());
    EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports().back().text, "type= 7");
    // Type -1 is valid for writing and reading but not for listing. In the same way -5, the
    // summary listing, is refused by the read below.
    vis_StateList(st.s, -1, nullptr, path.c_str());
    EXPECT_EQ(cap.reports().back().name, "vis_StateList");
    EXPECT_EQ(cap.reports().back().text, "type= -1");
    vis_StateRead(st.s, -5, path.c_str());
    EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports().back().text, "type= -5");

    // The parent folders do not exist, so opening fails for writing, reading and listing alike,
    // each time with SYS_ERROR_FILE.
    const std::string missing = tmp.Path("no/such/dir/file");
    vis_StateWrite(st.s, nullptr, -2, missing.c_str());
    EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_FILE);
    EXPECT_EQ(cap.reports().back().text, "pathname= " + missing);
    vis_StateRead(st.s, -1, missing.c_str());
    EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_FILE);
    vis_StateList(st.s, -6, nullptr, missing.c_str());
    EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_FILE);

    // an old file keeps the system type the definition gives
    const std::string old = tmp.Path("old");
    // The fifth number of the second line is 1, as in the node files above, yet the state must
    // answer SYS_ELEM after the read.
    WriteAll(old, "1 2090 300\n2 4 0 0 1 0 0 0\n1 5\n2 6\n");
    State back;
    vis_StateRead(back.s, -1, old.c_str());
    EXPECT_EQ(vis_StateError(back.s), 0);
    int systype = 0;
    vis_StateGetSystemType(back.s, &systype);
    EXPECT_EQ(systype, SYS_ELEM);
}

TEST(KitStateFile, UniversalFileGoesThroughTheWriter)
{
    corvex_test::TempFolder tmp("statefile");
    ReportCapture cap;
    State st;
    FillScalar(st.s);
    vis_RProp* rp = vis_RPropBegin();
    const std::string path = tmp.Path("out.unv");
    vis_StateWrite(st.s, rp, 14, path.c_str());
    EXPECT_EQ(vis_StateError(st.s), 0);
    EXPECT_TRUE(cap.reports().empty());
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // one result dataset, the nodes by index, one scalar each
    EXPECT_EQ(text.compare(0, 14, "    -1\n  2414\n"), 0) << text;
    // The last record is node 3 with its value, directly followed by the -1 line that closes the
    // dataset, so nothing may be written in between.
    EXPECT_NE(text.find("\n         3\n  3.00000E+00\n    -1\n"), std::string::npos) << text;

    // the writer reports a file it cannot open under its own name
    const std::string bad = tmp.Path("no/such/dir/out.unv");
    vis_StateWrite(st.s, rp, 14, bad.c_str());
    ASSERT_FALSE(cap.reports().empty());
    // No report existed before this write, so the first one comes from the failed open. Index 0 is
    // used because further reports may follow it.
    EXPECT_EQ(cap.reports()[0].name, "vis_SDRCLwtWriteState");
    EXPECT_EQ(cap.reports()[0].text, "path= " + bad);
    // and the state says the write failed
    EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_FILE);
    vis_RPropEnd(rp);
}

TEST(KitStateFile, PrintShowsSettingsAndValues)
{
    kittest::ErrorFileCapture out;
    State st;
    vis_StateDef(st.s, 2, SYS_NODE, 0, SYS_SCALAR);
    vis_StatePrint(st.s);
    // The captured text keeps growing, so its length here marks where the second state's output
    // begins.
    const std::string empty = out.text();
    EXPECT_EQ(empty.substr(0, 17), "\n State Object:\n ");
    EXPECT_NE(empty.find(" systemtype = 1\n"), std::string::npos);
    EXPECT_EQ(empty.substr(empty.size() - 20), "state data\n no data\n");

    State cx;
    vis_StateDef(cx.s, 2, SYS_NODE, 0, SYS_SCALAR);
    // The mode is set before the data so that the two floats count as one complex scalar, printed
    // as a real part and an imaginary part marked (i).
    vis_StateSetComplexMode(cx.s, 5);
    const float v[2] = {1.5f, -2};
    vis_StateSetData(cx.s, 2, v);
    vis_StatePrint(cx.s);
    const std::string text = out.text().substr(empty.size());
    EXPECT_NE(text.find("state data\n2 1.500000e+00 -2.000000e+00(i)\n"), std::string::npos)
        << text;
    // Node 1 was given no values, so it must not get a line of its own.
    EXPECT_EQ(text.find("\n1 "), std::string::npos);
}
} // namespace test_statefile
