/*
 * Writes small Nastran bulk data decks to temporary files, opens them through the vdm function
 * table and compares the datasets read back with expected values. The Opened fixture writes and
 * opens a deck and ends its handles; its helpers find a dataset by name, read it whole and cut out
 * one element's values. Each test builds its own deck and checks err before it reads. Two tests
 * provoke a failing read, one by refusing memory and one with a dataset index out of range, and
 * check the error and its report.
 */
#include "kit/kit_test_util.h"
#include "vdm_datafun.h"
#include "vdm_library.h"
#include "vdm_nasfil.h"
#include "vis_connect.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace test_vdm_nasdata
{
using kittest::ReportCapture;

// Grids 1 to 4 are the corners of a unit square in the plane z = 0, in an order that puts the
// normal of a 1-2-3-4 shell along +z. Grids 5 to 8 are the midsides of edges 1-2, 2-3, 3-4 and
// 4-1. The constructor puts these cards in each deck, so a grid added by a test needs another
// number, such as 9.
const char* kPlate = "GRID    1               0.      0.      0.\n"
                     "GRID    2               0.      1.      0.\n"
                     "GRID    3               -1.     1.      0.\n"
                     "GRID    4               -1.     0.      0.\n"
                     "GRID    5               0.      .5      0.\n"
                     "GRID    6               -.5     1.      0.\n"
                     "GRID    7               -1.     .5      0.\n"
                     "GRID    8               -.5     0.      0.\n";

// A deck opened through the function table, read back through slot 9.
struct Opened
{
    // Both handles belong to this object and are ended in its destructor. The library pointer is
    // obtained from df and is not ended separately.
    vdm_NASFil* nas = vdm_NASFilBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_Library* lib = nullptr;
    int err = 0;
    // The name becomes part of the file name, so tests use different ones to keep their decks
    // apart. Text in control goes ahead of BEGIN BULK and has to bring its own CEND.
    Opened(const std::string& name, const std::string& bulk, const std::string& control = "")
    {
        std::string path = testing::TempDir() + "nasdata_" + name + ".bdf";
        // The stream is a temporary that is destroyed at the end of this statement, so the deck is
        // flushed and closed before the reader opens it.
        std::ofstream(path, std::ios::binary)
            << control << "BEGIN BULK\n" << kPlate << bulk << "ENDDATA\n";
        vdm_NASFilDataFun(nas, df);
        vdm_DataFunOpen(df, 0, path.c_str(), 18);
        // Taken straight after the open, so that err holds the result of the open and not of a
        // later call.
        err = vdm_DataFunError(df);
        vdm_DataFunGetLibrary(df, &lib);
    }
    ~Opened()
    {
        vdm_DataFunEnd(df);
        vdm_NASFilEnd(nas);
    }
    // Gives the first match, or -1 when the name is not found. Valid indices start at 0, so
    // callers test for a negative value.
    int index(const char* name)
    {
        int idx[4] = {-1, -1, -1, -1}, n = 0;
        vdm_LibrarySearchDataset(lib, name, 4, idx, &n);
        return n > 0 ? idx[0] : -1;
    }
    // element-node values of element ix (from 1), ncomp per node
    std::vector<double> elemNode(const char* name, int ix, int ncomp = 1)
    {
        int idst = index(name);
        if (idst < 0)
            return {};
        vis_Connect* c = nullptr;
        vdm_DataFunGetConnect(df, &c);
        int n = 0;
        vis_ConnectNumber(c, 4, &n);
        // The dataset holds the elements one after another with differing node counts, so the
        // start of element ix is the sum of the counts before it. With counts 4, 4, 8, 4, 4,
        // element 3 has first = 8 and count = 8, and total ends at 24. The loop runs on past ix
        // because the read needs room for the whole dataset.
        size_t total = 0, first = 0, count = 0;
        for (int i = 1; i <= n; i++)
        {
            int nix = 0;
            vis_ConnectNumElemNode(c, i, &nix);
            // Here ix is a position in the connectivity, not the element number on the card. A
            // position that does not occur leaves count at 0 and gives an empty result.
            if (i == ix)
                first = total, count = (size_t)nix;
            total += (size_t)nix;
        }
        size_t nc = (size_t)ncomp;
        // The filler -99 is not among the expected values, so an entry the read leaves unwritten
        // makes the comparison fail.
        std::vector<double> all(total * nc, -99.0);
        vdm_DataFunReadDataset(df, idst, all.data());
        return std::vector<double>(all.begin() + (long)(first * nc),
                                   all.begin() + (long)((first + count) * nc));
    }
    // Reads one float triple per element, where elemNode reads doubles per node. Element 2 takes
    // entries 3 to 5. The position must lie between 1 and the element count, as it is not checked
    // here.
    std::vector<float> vectors(const char* name, int ix)
    {
        int idst = index(name);
        if (idst < 0)
            return {};
        vis_Connect* c = nullptr;
        vdm_DataFunGetConnect(df, &c);
        int n = 0;
        vis_ConnectNumber(c, 4, &n);
        std::vector<float> all(3 * (size_t)n, -99.0f);
        vdm_DataFunReadDataset(df, idst, all.data());
        return std::vector<float>(all.begin() + 3 * (ix - 1), all.begin() + 3 * ix);
    }
    int assoc(int type, int ix)
    {
        vis_Connect* c = nullptr;
        vdm_DataFunGetConnect(df, &c);
        int v = 0;
        vis_ConnectElemAssoc(c, type, 1, &ix, &v);
        return v;
    }
};

TEST(NASData, ShellThicknessAndFibreDatasets)
{
    Opened d("thick",
             // corner thicknesses 1, 1, 2, 2; no fibre distances
             "CQUAD4  1       1       1       2       3       4\n"
             "                        1.      1.      2.      2.\n"
             // blank T1: the PSHELL thickness at every corner the card does
             // not give
             "CQUAD4  2       1       1       2       3       4\n"
             "PSHELL  1       1       1.5\n"
             "CQUAD8  3       1       1       2       3       4       5       6\n"
             "        7       8       1.      1.      3.      3.\n"
             // a solid property: nothing from a blank T1
             "CQUAD4  4       9       1       2       3       4\n"
             // T3 alone given (the fifth element)
             "CQUAD4  5       1       1       2       3       4\n"
             "                                        2.\n"
             "PSOLID  9       1\n"
             "MAT1    1       1000.           .3\n");
    ASSERT_EQ(d.err, 0);
    // The fibre distances default to half the thickness on either side of the midsurface: corners
    // of 1 and 2 give -0.5 and -1 at the bottom.
    EXPECT_EQ(d.elemNode("FIBERBOT.EL", 1), (std::vector<double>{-0.5, -0.5, -1.0, -1.0}));
    EXPECT_EQ(d.elemNode("FIBERTOP.EL", 1), (std::vector<double>{0.5, 0.5, 1.0, 1.0}));
    EXPECT_EQ(d.elemNode("THICKNESS.EL", 1), (std::vector<double>{1, 1, 2, 2}));
    EXPECT_EQ(d.elemNode("THICKNESS.EL", 2), (std::vector<double>{1.5, 1.5, 1.5, 1.5}));
    EXPECT_EQ(d.elemNode("FIBERBOT.EL", 2), (std::vector<double>{-0.75, -0.75, -0.75, -0.75}));
    // Each blank corner falls back to the PSHELL value by itself, so the given T3 = 2 stands among
    // three values of 1.5. For the eight-node element below, a midside is the mean of its two
    // corners: 1 and 3 give 2.
    EXPECT_EQ(d.elemNode("THICKNESS.EL", 5), (std::vector<double>{1.5, 1.5, 2, 1.5}));
    // corners, then the midsides between them
    EXPECT_EQ(d.elemNode("THICKNESS.EL", 3), (std::vector<double>{1, 1, 3, 3, 1, 2, 3, 2}));
    // The element keeps its place in the dataset with zeros, so the elements after it do not
    // shift.
    EXPECT_EQ(d.elemNode("THICKNESS.EL", 4), (std::vector<double>{0, 0, 0, 0}));
}

namespace nasdata_memory
{
void* refuse(size_t)
{
    return nullptr;
}
void* refuseResize(void*, size_t)
{
    return nullptr;
}
} // namespace nasdata_memory

// Without memory for the marked zero-thickness records the read fails with
// the kit's allocation error instead of leaving those elements out; with
// memory again it gives them.
TEST(NASData, ZeroThicknessRecordsWithoutMemoryFailTheRead)
{
    Opened d("zerothick",
             "CQUAD4  1       1       1       2       3       4\n"
             "                        1.      1.      2.      2.\n"
             "CQUAD4  4       9       1       2       3       4\n"
             // T3 alone given (the fifth element)
             "CQUAD4  5       1       1       2       3       4\n"
             "                                        2.\n"
             "PSOLID  9       1\n"
             "MAT1    1       1000.           .3\n");
    ASSERT_EQ(d.err, 0);
    int idst = d.index("THICKNESS.EL");
    ASSERT_GE(idst, 0);
    std::vector<double> all(12, -99.0); // four nodes of each of three elements
    {
        // The capture has to exist before the failing read so that it receives the report.
        kittest::ReportCapture cap;
        vut_setMemFunctions(nasdata_memory::refuse, nasdata_memory::refuseResize, nullptr);
        vdm_DataFunReadDataset(d.df, idst, all.data());
        // Memory is given back before the checks, since the reads after this block on the same
        // handles depend on it.
        vut_setMemFunctions(nullptr, nullptr, nullptr);
        EXPECT_EQ(vdm_DataFunError(d.df), SYS_ERROR_MEMORY);
        bool told = false;
        for (const auto& r : cap.reports())
            told = told || (r.name == "vdm_NASFilReadDataset" && r.code == SYS_ERROR_MEMORY);
        EXPECT_TRUE(told);
    }
    EXPECT_EQ(d.elemNode("THICKNESS.EL", 1), (std::vector<double>{1, 1, 2, 2}));
    // Position 2 is the card numbered 4, whose property is a solid.
    EXPECT_EQ(d.elemNode("THICKNESS.EL", 2), (std::vector<double>{0, 0, 0, 0}));
}

TEST(NASData, MaterialOrientationsAndTrusses)
{
    // The form of the last CQUAD4 field decides its meaning: the integer 0 names the basic
    // coordinate system, while the real 30. is an angle in degrees.
    Opened d("orient",
             // first edge along +y, normal +z: basic x lies 270 degrees on
             "CQUAD4  1       1       1       2       3       4       0\n"
             "CQUAD4  2       1       1       2       3       4       30.\n"
             "PSHELL  1       1       .1\n"
             "CROD    3       5       1       2\n"
             "PROD    5       1       2.\n"
             "CROD    4       6       1       2\n"
             "PROD    6       1       2.      1.\n"
             "MAT1    1       1000.           .3\n");
    ASSERT_EQ(d.err, 0);
    std::vector<float> v1 = d.vectors("EMT.VEC.E", 1);
    ASSERT_EQ(v1.size(), 3u);
    // Computed from directions, hence the tolerance: +y lies at 90 degrees from basic x, and a
    // further 270 about +z completes the turn to +x.
    EXPECT_NEAR(v1[0], 270.0f, 1e-4);
    EXPECT_EQ(v1[1], 0.0f);
    EXPECT_EQ(d.vectors("EMT.VEC.E", 2), (std::vector<float>{30.0f, 0.0f, 0.0f}));
    // J = 0: a truss; J given: a beam
    EXPECT_EQ(d.assoc(0, 3), 5);
    // The expected 4 is the association value of a beam, not the element number. The two rods
    // differ in the J of their PROD cards.
    EXPECT_EQ(d.assoc(0, 4), 4);
}

TEST(NASData, DatasetIndexOutsideTheLibrary)
{
    Opened d("idst", "CQUAD4  1       1       1       2       3       4\n"
                     "PSHELL  1       1       .1\n");
    ASSERT_EQ(d.err, 0);
    int n = 0;
    vdm_LibraryNumDataset(d.lib, &n);
    ASSERT_GT(n, 0);
    // These are the nearest values on either side of the valid range 0 to n - 1.
    for (int idst : {-1, n})
    {
        SCOPED_TRACE(idst);
        ReportCapture cap;
        double buf[4] = {7, 7, 7, 7};
        vdm_DataFunReadDataset(d.df, idst, buf);
        EXPECT_EQ(vdm_DataFunError(d.df), SYS_ERROR_VALUE);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].name, "vdm_NASFilReadDataset");
        EXPECT_EQ(cap.reports()[0].text, "idst= " + std::to_string(idst));
        // A refused read must leave the caller's buffer untouched.
        EXPECT_EQ(buf[0], 7.0);
    }
}
} // namespace test_vdm_nasdata

namespace test_vdm_nasdata
{
TEST(NASData, OffsetsAndOrientationVectors)
{
    Opened d("offsets",
             // no OCID: S 0.5 along GA to GB
             "CBUSH   1       2       1       2                               0\n"
             "PBUSH   2       K       1.      1.      1.\n"
             // offsets given in the basic system; orientation by grid 3
             "CBAR    2       3       1       4       3\n"
             "                        .1      .2      .3      .4      .5      .6\n"
             "PBAR    3       1       1.      1.      1.      1.\n"
             // orientation vector
             "CBAR    3       3       1       4       0.      0.      1.\n"
             "MAT1    1       1000.           .3\n");
    ASSERT_EQ(d.err, 0);
    // grid 1 at the origin, grid 2 at (0, 1, 0)
    std::vector<double> bush = d.elemNode("OFFSET.VEC.EL", 1, 3);
    // The bush sits at the midpoint (0, 0.5, 0), and each end stores the vector from its own grid
    // to that point, hence the opposite signs.
    EXPECT_EQ(bush, (std::vector<double>{0, 0.5, 0, 0, -0.5, 0}));
    std::vector<double> bar = d.elemNode("OFFSET.VEC.EL", 2, 3);
    EXPECT_EQ(bar, (std::vector<double>{.1, .2, .3, .4, .5, .6}));
    // grid 3 at (-1, 1, 0)
    EXPECT_EQ(d.vectors("ERS.VEC.E", 2), (std::vector<float>{-1.0f, 1.0f, 0.0f}));
    // Both ways of giving the orientation yield a vector at its given length: the one towards grid
    // 3 above is not scaled to a unit vector.
    EXPECT_EQ(d.vectors("ERS.VEC.E", 3), (std::vector<float>{0.0f, 0.0f, 1.0f}));
}
} // namespace test_vdm_nasdata

namespace test_vdm_nasdata
{
// Both parameter records come back whole over a buffer of other bytes: the
// integer words from the deck's analysis state, the text after the
// program's name cleared.
TEST(NASData, ParameterRecordsAreFilledAndClearedWhole)
{
    struct Case
    {
        // Serves as deck name and trace label, and the value "nl" also selects the expected title
        // further down.
        const char* name;
        const char* control;
        const char* bulk;
        std::vector<int> words; // 0, 1, 2, 3, 8, 9, 10, 11, 13
    };
    const Case cases[] = {
        {"hol", "",
         "CQUAD4  1       1       1       2       3       4\n"
         "PSHELL  1       1       .1\n",
         {8, 1, 3, 6, 1, 0, 0, 0, 18}},
        {"nl", "SOL 106\nCEND\nTITLE = Parameter words\n",
         "CQUAD4  1       1       1       2       3       4\n"
         "CQUAD4  2       1       5       6       7       8\n"
         "PSHELL  1       1       .1\n",
         {8, 2, 3, 6, 1, 1, 0, 1, 18}},
        {"heat2d", "SOL 103\nCEND\nANALYSIS = HEAT\n",
         "CQUADX  1       1       1       2       3       4\n"
         "PLPLANE 1       1\n"
         "MAT1    1       1000.           .3\n",
         {8, 1, 2, 6, 2, 2, 3, 0, 18}},
    };
    // Position i of a case's words belongs at record index at[i], so both lists need the same
    // order and length. For "nl", words[5] = 1 is expected in record word 9.
    const int at[] = {0, 1, 2, 3, 8, 9, 10, 11, 13};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        Opened d(k.name, k.bulk, k.control);
        ASSERT_EQ(d.err, 0);
        int idst = d.index("PARAMETER.INT.T");
        ASSERT_GE(idst, 0);
        std::vector<int> iv(200);
        memset(iv.data(), 0xAB, iv.size() * sizeof(int));
        vdm_DataFunReadDataset(d.df, idst, iv.data());
        EXPECT_EQ(vdm_DataFunError(d.df), 0);
        // Words not listed in at must come back as 0, which the 0xAB fill would otherwise reveal.
        std::vector<int> want(200, 0);
        for (size_t w = 0; w < 9; w++)
            want[(size_t)at[w]] = k.words[w];
        EXPECT_EQ(iv, want);

        idst = d.index("PARAMETER.HOL.T");
        ASSERT_GE(idst, 0);
        std::vector<char> buf(4 * 200, (char)0xAB);
        vdm_DataFunReadDataset(d.df, idst, buf.data());
        EXPECT_EQ(vdm_DataFunError(d.df), 0);
        std::string title = !strcmp(k.name, "nl") ? "Parameter words" : "";
        EXPECT_EQ(std::string(buf.data()), title);
        EXPECT_STREQ(buf.data() + 80, "NASTRAN");
        // The title field is 80 bytes wide. "Parameter words" takes 15, so bytes 15 to 79 must be
        // zero; without a title the whole field must be.
        EXPECT_EQ(std::string(buf.begin() + (long)title.size(), buf.begin() + 80),
                  std::string(80 - title.size(), '\0'));
        // NASTRAN fills bytes 80 to 86 and its terminator is byte 87, so the cleared remainder
        // starts at 88.
        EXPECT_EQ(std::string(buf.begin() + 88, buf.end()), std::string(800 - 88, '\0'));
    }
}
} // namespace test_vdm_nasdata

namespace test_vdm_nasdata
{
// A beam end offset is given in its grid's displacement system: at a grid on
// the +y axis of a cylindrical system the radial direction is global +y.
TEST(NASData, BeamOffsetsTurnWithTheirGridsSystems)
{
    // Grid 9 has its position in the basic system, but the 5 in its last field makes the
    // cylindrical system its displacement system. Both ends get the same offset (1, 0, 0), so a
    // difference in the results comes from the grids' systems.
    Opened d("cyl", "GRID    9               0.      2.      0.      5\n"
                    "CORD2C  5               0.      0.      0.      0.      0.      1.\n"
                    "        1.      0.      0.\n"
                    "CBAR    1       3       1       9       0.      0.      1.\n"
                    "                        1.      0.      0.      1.      0.      0.\n"
                    "PBAR    3       1       1.      1.      1.      1.\n"
                    "MAT1    1       1000.           .3\n");
    ASSERT_EQ(d.err, 0);
    std::vector<double> v = d.elemNode("OFFSET.VEC.EL", 1, 3);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0], 1.0);
    EXPECT_EQ(v[1], 0.0);
    // At grid 9 the angle is 90 degrees, so the radial unit offset becomes (cos 90, sin 90, 0) =
    // (0, 1, 0). The tolerance absorbs rounding in that turn, while end A at grid 1 stays in the
    // basic system and is compared exactly.
    EXPECT_NEAR(v[3], 0.0, 1e-12);
    EXPECT_NEAR(v[4], 1.0, 1e-12);
    EXPECT_NEAR(v[5], 0.0, 1e-12);
}
} // namespace test_vdm_nasdata
