// OUTPUT2 models whose kit mesh is built at its first use: the datasets
// declared at Open have the counts of the mesh built later, and every
// dataset reads the same whether the mesh stands before the read, comes
// with it or never comes.
#include "../kit_test_util.h"
#include "nas_later_open.h"
#include "nasop2_writer.h"
#include "vdm_datafun.h"
#include "vdm_naslib.h"
#include "vis_connect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace test_vdm_nasop2later
{
using nasop2writer::Writer;
using nasop2writer::elemIdent;
using nasop2writer::writeFile;
typedef std::vector<uint64_t> Words;

// a model table whose records come in physical records of piece words
// (0: each whole in one)
void modelTable(Writer& w, const std::string& name, const std::vector<Words>& records, size_t piece)
{
    if (piece == 0)
    {
        w.table(name, records);
        return;
    }
    w.blockHead(name, {101, 1, 2, 3, 4, 5, 6});
    int64_t n = -4;
    for (const Words& r : records)
    {
        w.key(1);
        w.rec({0});
        for (size_t at = 0; at < r.size(); at += piece)
        {
            Words part(r.begin() + (std::ptrdiff_t)at,
                       r.begin() + (std::ptrdiff_t)std::min(r.size(), at + piece));
            w.key((int64_t)part.size());
            w.raw(part);
        }
        w.key(n--);
    }
    w.blockEnd();
}

// grids 1 to 9 on a 3 x 3 square: four four-node shells with their own
// thicknesses and material angles (shell 13 offset), two three-node shells
// and two rods; displacements of every grid and shell stresses of the
// quadrilaterals (given in another order than the model's); the model
// tables' records in physical records of piece words
std::string file(int ws, bool big, const char* name, size_t piece = 0)
{
    Writer w;
    w.ws = ws;
    w.big = big;
    w.label("NX10.1  ");
    auto R = [&](double d) { return w.real(d); };
    Words grid = {4501, 45, 1};
    for (int k = 0; k < 9; k++)
        grid.insert(grid.end(), {(uint64_t)(k + 1), 0, R(k % 3), R(k / 3), R(0.1 * k), 0, 0, 0});
    modelTable(w, "GEOM1   ", {grid}, piece);
    Words quads = {2958, 51, 177};
    const int corners[4][4] = {{1, 2, 5, 4}, {2, 3, 6, 5}, {4, 5, 8, 7}, {5, 6, 9, 8}};
    for (int e = 0; e < 4; e++)
    {
        quads.push_back((uint64_t)(11 + e));
        quads.push_back(7);
        for (int g : corners[e])
            quads.push_back((uint64_t)g);
        quads.insert(quads.end(), {R(10.0 * e), R(e == 2 ? 0.25 : 0.0), 0, 0, R(1 + e),
                                   R(1.5 + e), R(2 + e), R(2.5 + e)});
    }
    Words trias = {5959, 59, 282};
    trias.insert(trias.end(), {21, 7, 1, 5, 9, R(30), R(0), 0, 0, 0, R(4), R(5), R(6)});
    trias.insert(trias.end(), {22, 7, 3, 5, 7, R(0), R(0), 0, 0, 0, R(1), R(1), R(1)});
    Words rods = {3001, 30, 48};
    rods.insert(rods.end(), {31, 3, 1, 3, 32, 3, 7, 9});
    modelTable(w, "GEOM2   ", {quads, trias, rods}, piece);
    Words disp;
    for (int g = 9; g >= 1; g--)
    {
        disp.insert(disp.end(), {(uint64_t)(10 * g + 1), 1});
        for (int c = 0; c < 6; c++)
            disp.push_back(R(0.25 * g + c));
    }
    Words head = elemIdent(1, 0, 8);
    head[10] = 0;
    w.table("OUGV1   ", {head, disp});
    Words stress;
    for (int e : {14, 11, 13, 12})
    {
        stress.push_back((uint64_t)(10 * e + 1));
        for (int k = 1; k < 17; k++)
            stress.push_back(R(e + 0.5 * k));
    }
    w.table("OES1X1  ", {elemIdent(5, 33, 17), stress});
    // element-node forces of the rods, each at its two grids
    Words forces;
    for (int e : {32, 31})
    {
        forces.push_back((uint64_t)(10 * e + 1));
        for (int g : {e == 31 ? 1 : 7, e == 31 ? 3 : 9})
        {
            forces.push_back((uint64_t)g);
            for (int c = 0; c < 6; c++)
                forces.push_back(R(100 * e + 10 * g + c));
        }
    }
    w.table("OEF1X   ", {elemIdent(66, 1, 15), forces});
    return writeFile(w.b, name);
}

// grids 1 to 9: a quadratic shell (corners 1 to 4, midsides 5 to 8) and a
// four-node shell on grids 1, 2, 9, 4; stresses at the centre of both and
// the thicknesses at the quadratic one's corners
std::string quadraticFile(int ws, bool big, const char* name)
{
    Writer w;
    w.ws = ws;
    w.big = big;
    w.label("NX10.1  ");
    auto R = [&](double d) { return w.real(d); };
    const double xy[9][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0},
                             {2, 1}, {1, 2}, {0, 1}, {3, 3}};
    Words grid = {4501, 45, 1};
    for (int k = 0; k < 9; k++)
        grid.insert(grid.end(), {(uint64_t)(k + 1), 0, R(xy[k][0]), R(xy[k][1]), R(0), 0, 0, 0});
    w.table("GEOM1   ", {grid});
    // CQUAD8: EID PID G1..G8 T1..T4 THETA ZOFFS
    Words quad8 = {4701, 47, 326, 1, 7, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, R(0), R(0)};
    Words quad4 = {2958, 51, 177, 2, 7, 1, 2, 9, 4, R(0), R(0), 0, 0, 0, 0, 0, 0};
    w.table("GEOM2   ", {quad8, quad4});
    // type 64 stresses: the id, the centre word, then centre and four
    // corners, each its grid and two fibres of eight words
    Words stress8 = {11, 0x2F4E4543u};
    for (int loc = 0; loc < 5; loc++)
    {
        stress8.push_back((uint64_t)(loc == 0 ? 0 : loc));
        for (int k = 0; k < 16; k++)
            stress8.push_back(R(100 * loc + k));
    }
    Words stress4 = {21};
    for (int k = 1; k < 17; k++)
        stress4.push_back(R(1000 + k));
    w.table("OES1X1  ", {elemIdent(5, 64, 87), stress8, elemIdent(5, 33, 17), stress4});
    // thicknesses (table code 60): corner c at word 2c + 5, word k 0.5 k
    Words corners = {11};
    for (int k = 1; k < 13; k++)
        corners.push_back(R(0.5 * k));
    w.table("OES1X1  ", {elemIdent(60, 64, 13), corners});
    return writeFile(w.b, name);
}

// the values of the dataset named, read with the mesh standing, when it
// holds n of them (else none)
std::vector<float> valuesOf(const naslateropen::Reads& r, const char* name, int64_t n)
{
    for (size_t i = 0; i < r.names.size(); i++)
        if (r.names[i].name == name && r.names[i].lrec == n && r.built[i].size() >= (size_t)n * 4)
        {
            std::vector<float> v((size_t)n);
            std::memcpy(v.data(), r.built[i].data(), v.size() * 4);
            return v;
        }
    return {};
}

using naslateropen::Dataset;
struct Open : naslateropen::Open
{
    explicit Open(const std::string& path) : naslateropen::Open(path, 10) {}
};

struct Form
{
    int ws;
    bool big;
};
const Form kForms[] = {{4, false}, {4, true}, {8, false}};

// The node and element counts and the connectivity length the mesh
// datasets were declared with at Open are those of the mesh built when it
// is first asked for; the list of datasets does not change with it.
TEST(NASOP2Later, CountsDeclaredAtOpenAreThoseOfTheMeshBuiltLater)
{
    for (const Form& form : kForms)
    {
        SCOPED_TRACE(form.ws);
        SCOPED_TRACE(form.big);
        Open o(file(form.ws, form.big, "later_counts"));
        ASSERT_EQ(vdm_DataFunError(o.f()), 0);
        std::vector<Dataset> before = o.list();
        const Dataset* x = o.find(before, "X.N");
        const Dataset* conn = o.find(before, "ELEM.NODE.EL");
        const Dataset* size = o.find(before, "ELEM.SIZE.E");
        ASSERT_TRUE(x && conn && size);
        EXPECT_EQ(x->ncol, 9);
        EXPECT_EQ(size->ncol, 8);
        EXPECT_EQ(conn->lrec, 4 * 4 + 2 * 3 + 2 * 2);
        // the shells bring their thickness datasets, the offset of shell
        // 13 the offset one
        EXPECT_TRUE(o.find(before, "THICKNESS.EL"));
        EXPECT_TRUE(o.find(before, "OFFSET.EL"));
        // the entity counts come before the mesh and do not build it
        int nodes = 0, elems = 0;
        vdm_NASLibGetNumEntities(o.lib.get(), 1, &nodes);
        vdm_NASLibGetNumEntities(o.lib.get(), 4, &elems);
        EXPECT_EQ(nodes, 9);
        EXPECT_EQ(elems, 8);
        vis_Connect* c = naslateropen::expectMeshOfDeclaredCounts(o, before);
        ASSERT_NE(c, nullptr);
        int nums = 0;
        vdm_NASLibGetNumEntities(o.lib.get(), 4, &nums);
        EXPECT_EQ(nums, 8);
        naslateropen::expectSameList(o.list(), before);
    }
}

// Every dataset, whole and by columns, reads the same bytes when the
// results come before the mesh is built (last to first), again once it
// stands, when the mesh datasets come first and when the mesh is asked
// for before any read.
TEST(NASOP2Later, ValuesReadTheSameBeforeAndAfterTheMeshStands)
{
    for (const Form& form : kForms)
    {
        SCOPED_TRACE(form.ws);
        SCOPED_TRACE(form.big);
        std::string path = file(form.ws, form.big, "later_values");
        naslateropen::Reads r;
        naslateropen::expectSameReadsFourWays(path, 10, &r);
        if (HasFatalFailure())
            return;
        const std::vector<Dataset>& names = r.names;
        const std::vector<std::vector<unsigned char>>& built = r.built;
        // the values are the file's: shell 11's bottom fibre and grid 9
        std::vector<float> d((size_t)9 * 6), s((size_t)8 * 12);
        const Dataset* dd = Open::find(names, "D.N:1:1");
        ASSERT_TRUE(dd);
        for (size_t i = 0; i < names.size(); i++)
            if (names[i].name == "D.N:1:1")
                std::memcpy(d.data(), built[i].data(), d.size() * 4);
        EXPECT_FLOAT_EQ(d[8 * 6], 2.25f);
        EXPECT_FLOAT_EQ(d[8 * 6 + 5], 7.25f);
        for (size_t i = 0; i < names.size(); i++)
            if (names[i].name == "S.E:1:1")
                std::memcpy(s.data(), built[i].data(), s.size() * 4);
        EXPECT_FLOAT_EQ(s[0], 11 + 1.0f);
        EXPECT_FLOAT_EQ(s[1], 11 + 1.5f);
        // rod 32 (the last element) at its second grid, 9
        std::vector<float> f((size_t)(4 * 4 + 2 * 3 + 2 * 2) * 6);
        for (size_t i = 0; i < names.size(); i++)
            if (names[i].name == "EN_FORC.EL:1:1")
            {
                ASSERT_EQ(names[i].lrec, (int64_t)f.size());
                std::memcpy(f.data(), built[i].data(), f.size() * 4);
            }
        EXPECT_FLOAT_EQ(f[f.size() - 6], 3290.0f);
        EXPECT_FLOAT_EQ(f[f.size() - 1], 3295.0f);
    }
}

// Grid and element entries cut anywhere by the physical records (one
// word, part of an entry, exactly an entry, more) give every dataset the
// bytes of the file whose records are whole; with records of 2 or 3 words
// the first shell entry ends one word before its physical record does,
// which once made every shell entry a word too long.
TEST(NASOP2Later, EntriesCutByPhysicalRecordsReadAsWhole)
{
    for (const Form& form : kForms)
    {
        SCOPED_TRACE(form.ws);
        SCOPED_TRACE(form.big);
        Open whole(file(form.ws, form.big, "later_whole"));
        ASSERT_EQ(vdm_DataFunError(whole.f()), 0);
        const std::vector<Dataset> names = whole.list();
        const std::vector<std::vector<unsigned char>> want = whole.readAll(false);
        for (size_t piece : {1, 2, 3, 5, 8, 13, 14, 15, 29})
        {
            SCOPED_TRACE(piece);
            Open cut(file(form.ws, form.big, "later_cut", piece));
            ASSERT_EQ(vdm_DataFunError(cut.f()), 0) << cut.lib->errtext;
            naslateropen::expectSameList(cut.list(), names);
            const std::vector<std::vector<unsigned char>> got = cut.readAll(piece % 2 == 1);
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < got.size(); i++)
                EXPECT_TRUE(got[i] == want[i]) << names[i].name;
        }
    }
}

// An element that names a grid no table defines still fails the Open,
// with the element and grid named, though the mesh is not built there.
TEST(NASOP2Later, AnUndefinedGridStillFailsTheOpen)
{
    Writer w;
    w.label("NX10.1  ");
    auto R = [&](double d) { return w.real(d); };
    w.table("GEOM1   ", {w.grids({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1)});
    Words quads = {2958, 51, 177};
    quads.insert(quads.end(), {5, 7, 1, 2, 3, 4, R(0), R(0), 0, 0, R(1), R(1), R(1), R(1)});
    quads.insert(quads.end(), {6, 7, 1, 2, 3, 44, R(0), R(0), 0, 0, R(1), R(1), R(1), R(1)});
    w.table("GEOM2   ", {quads});
    kittest::ReportCapture errors;
    Open o(writeFile(w.b, "later_undefined"));
    EXPECT_NE(vdm_DataFunError(o.f()), 0);
    EXPECT_STREQ(o.lib->errtext, "Undefined element connection, element= 6, index= 2, node= 44");
    EXPECT_FALSE(errors.reports().empty());
}
// With elements enough to be checked in several ranges at once, the
// undefined grid the open reports is still the first in file order,
// wherever the others lie.
TEST(NASOP2Later, TheFirstUndefinedGridOfManyElementsFailsTheOpen)
{
    struct Case
    {
        std::vector<int> bad; /* element indices (from 1) naming grid 40 + index */
        int first;
    };
    /* two ranges of 33,000 */
    const int count = 66000;
    const Case cases[] = {{{50000, 20000}, 20000}, {{count, count - 1}, count - 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.first);
        Writer w;
        w.label("NX10.1  ");
        auto R = [&](double d) { return w.real(d); };
        w.table("GEOM1   ", {w.grids({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1)});
        Words quads = {2958, 51, 177};
        for (int i = 1; i <= count; i++)
        {
            bool bad = std::find(c.bad.begin(), c.bad.end(), i) != c.bad.end();
            quads.insert(quads.end(), {(uint64_t)(100 + i), 7, 1, 2, 3, (uint64_t)(bad ? 40 + i : 4),
                                       R(0), R(0), 0, 0, R(1), R(1), R(1), R(1)});
        }
        w.table("GEOM2   ", {quads});
        kittest::ReportCapture errors;
        Open o(writeFile(w.b, "later_undefined_many"));
        EXPECT_NE(vdm_DataFunError(o.f()), 0);
        const std::string want = "Undefined element connection, element= " +
                                 std::to_string(100 + c.first) + ", index= " +
                                 std::to_string(c.first) + ", node= " + std::to_string(40 + c.first);
        EXPECT_EQ(std::string(o.lib->errtext), want);
    }
}

// A quadratic shell's element-node values: its corners from the entry,
// its midsides filled from them, the same whether the reads come before
// the mesh is built (the shapes and orders then come from the element
// records) or after it; the two shells' centre values per fibre each at
// their own place.
TEST(NASOP2Later, QuadraticShellMidsidesFilledBeforeTheMeshStands)
{
    for (const Form& form : kForms)
    {
        SCOPED_TRACE(form.ws);
        SCOPED_TRACE(form.big);
        std::string path = quadraticFile(form.ws, form.big, "later_quadratic");
        naslateropen::Reads r;
        naslateropen::expectSameReadsFourWays(path, 10, &r);
        if (HasFatalFailure())
            return;
        std::vector<float> t = valuesOf(r, "THICKNESS.EL:1:1", 12);
        // the centre stresses, two fibres an element, each element at its
        // own place
        std::vector<float> sv = valuesOf(r, "S.E:1:1", 24);
        ASSERT_EQ(sv.size(), 24u);
        const float fibres[24] = {1,    2,    0, 3,    0, 0, 9,    10,   0, 11,   0, 0,
                                  1002, 1003, 0, 1004, 0, 0, 1010, 1011, 0, 1012, 0, 0};
        for (int k = 0; k < 24; k++)
            EXPECT_FLOAT_EQ(sv[(size_t)k], fibres[k]) << k;
        ASSERT_EQ(t.size(), 12u);
        // corners 2.5 .. 5.5, each midside between its two corners; the
        // four-node shell has no entry
        const float want[12] = {2.5f, 3.5f, 4.5f, 5.5f, 3.0f, 4.0f, 5.0f, 4.0f, 0, 0, 0, 0};
        for (int k = 0; k < 12; k++)
            EXPECT_FLOAT_EQ(t[(size_t)k], want[k]) << k;
    }
}

} // namespace test_vdm_nasop2later
