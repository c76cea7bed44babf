/*
 * Builds PLOT3D files in memory, saves them to the test folder and reads them back through a
 * vdm_DataFun frame with a vdm_PLOT3DLib attached. Writer and grid produce the bytes and Reader
 * owns the frame and library, while axis supplies both the written coordinates and many of the
 * expected ones. Other tests read stored files and compare them with .expected listings parsed by
 * loadExpected. Settings such as grid type or real convention go in before the open, datasets are
 * then read by name, and the mesh is built when it is first asked for.
 */
#include "kit/kit_test_util.h"
#include "vdm_datafun.h"
#include "vdm_lman.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_meshdef.h"
#include "vdm_plot3dlib.h"
#include "vdm_plot3dlibio.h"
#include "vis_connect.h"
#include "vis_model.h"
#include "vis_rprop.h"
#include "vis_state.h"
#include "vsy_hashtable.h"
#include "vis_shape.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_vdm_plot3d
{
using kittest::ReportCapture;

// ---------------------------------------------------------------- writer
// PLOT3D bytes in any byte order, marker size (0, 4, 8) and precision
struct Fmt
{
    // The defaults describe a little-endian file of single-precision reals without record markers,
    // which is what Fmt{} means in the tests below.
    bool big = false;
    int marker = 0;
    bool dbl = false;
};

// Copies the value as the host stores it and reverses it for big-endian, so the flag means what it
// says on a little-endian host. The int 3 gives 03 00 00 00, or 00 00 00 03 with big set.
std::string wordBytes(const void* v, int size, bool big)
{
    std::string s((const char*)v, (size_t)size);
    if (big)
        std::reverse(s.begin(), s.end());
    return s;
}

// ints and reals return bytes without storing them, so a body can be put together from several
// calls. Bytes reach out through record, or by a direct += where a test wants no marker.
struct Writer
{
    Fmt f;
    std::string out;
    std::string ints(const std::vector<int>& v) const
    {
        std::string s;
        for (int x : v)
            s += wordBytes(&x, 4, f.big);
        return s;
    }
    std::string reals(const std::vector<double>& v) const
    {
        std::string s;
        for (double x : v)
        {
            if (f.dbl)
                s += wordBytes(&x, 8, f.big);
            else
            {
                float y = (float)x;
                s += wordBytes(&y, 4, f.big);
            }
        }
        return s;
    }
    // The marker is the body's length in bytes, written before and after it in the file's byte
    // order. Three ints with marker 4 give 12, the 12 bytes, then 12 again. With marker 0 the
    // string m stays empty and the body stands alone.
    void record(const std::string& body)
    {
        std::string m;
        if (f.marker == 4)
        {
            int n = (int)body.size();
            m = wordBytes(&n, 4, f.big);
        }
        else if (f.marker == 8)
        {
            int64_t n = (int64_t)body.size();
            m = wordBytes(&n, 8, f.big);
        }
        out += m + body + m;
    }
};

std::string tempPath(const std::string& name)
{
    return ::testing::TempDir() + "plot3d_" + name;
}

// Saving under a name used before replaces that file, which the loops below rely on. The stream is
// a temporary that closes at the end of its statement, so the bytes are on disk before the path is
// returned.
std::string save(const std::string& name, const std::string& bytes)
{
    std::string path = tempPath(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// node (i, j, k) of a block sits at (i + 10 b, 2 j, 3 k), 0-based
std::vector<double> axis(const std::vector<int>& dims, int a, int b)
{
    // Sizes left out count as 1, so {4, 3} gives 12 values. i runs fastest, then j, then k: in a
    // 3x3x3 block the value at index i + 3 j + 9 k belongs to node (i, j, k).
    int I = dims[0], J = dims.size() > 1 ? dims[1] : 1, K = dims.size() > 2 ? dims[2] : 1;
    std::vector<double> v;
    for (int k = 0; k < K; k++)
        for (int j = 0; j < J; j++)
            for (int i = 0; i < I; i++)
                v.push_back(a == 0 ? i + 10.0 * b : (a == 1 ? 2.0 * j : 3.0 * k));
    return v;
}

// Writes an optional block count, one record with the sizes of all blocks, then one record per
// block. A block's record holds all x, then all y, then z if it has three sizes, then the
// blanking. The number of sizes per block thus decides between a 2D and a 3D file.
std::string grid(const Fmt& f, const std::vector<std::vector<int>>& blocks, bool multi,
                 bool iblank = false)
{
    Writer w{f, ""};
    if (multi)
        w.record(w.ints({(int)blocks.size()}));
    std::vector<int> sizes;
    for (const auto& d : blocks)
        sizes.insert(sizes.end(), d.begin(), d.end());
    w.record(w.ints(sizes));
    for (size_t b = 0; b < blocks.size(); b++)
    {
        std::string body;
        for (size_t a = 0; a < blocks[b].size(); a++)
            body += w.reals(axis(blocks[b], (int)a, (int)b));
        if (iblank)
        {
            std::vector<int> bl;
            // axis is called here just for the number of nodes. Nodes 0, 3, 6 and so on of a block
            // get 0 and the others 1, a pattern the blanking test below repeats to know what to
            // expect.
            for (size_t k = 0; k < axis(blocks[b], 0, 0).size(); k++)
                bl.push_back(k % 3 == 0 ? 0 : 1);
            body += w.ints(bl);
        }
        w.record(body);
    }
    return w.out;
}

// ---------------------------------------------------------------- reader
struct Reader
{
    // The members are initialised before the constructor body runs, so both handles exist when the
    // library is attached to the frame.
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_PLOT3DLib* lib = vdm_PLOT3DLibBegin();
    Reader() { vdm_PLOT3DLibDataFun(lib, df); }
    ~Reader()
    {
        // A frame that was never opened, or that the test has closed itself, must not be closed
        // again. The library ends before the frame it is attached to.
        if (lib->frame.open)
            vdm_DataFunClose(df);
        vdm_PLOT3DLibEnd(lib);
        vdm_DataFunEnd(df);
    }
    // Returns the frame's error code, 0 for success. Asking for the code also resets it, as the
    // settings test shows, so a caller should use the returned value and not ask again.
    int open(const std::string& path)
    {
        vdm_DataFunOpen(df, 0, path.c_str(), VDM_PLOT3D_GRID);
        return vdm_DataFunError(df);
    }
    int find(const char* name)
    {
        vdm_Library* l = nullptr;
        vdm_DataFunGetLibrary(df, &l);
        // Room for two hits is enough to tell a unique name from an ambiguous one. The result is
        // -1 both when nothing matches and when more than one dataset does, so a pattern yields an
        // index just for a single match.
        int idx[2] = {-1, -1}, n = 0;
        vdm_LibrarySearchDataset(l, name, 2, idx, &n);
        return n == 1 ? idx[0] : -1;
    }
    // T has to agree with the type the dataset is stored as, since the buffer is sized by lrec
    // values of T and the type is not compared. For X.N of 27 nodes lrec is 81.
    template <typename T> std::vector<T> read(const char* name)
    {
        int idst = find(name);
        EXPECT_GE(idst, 0) << name;
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // with EXPECT and an empty vector is returned. Callers that index the result check its
        // size first where a short one would matter.
        if (idst < 0)
            return {};
        char dname[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DataFunInqDataset(df, idst, dname, &lrec, &nrow, &ncol, &type);
        std::vector<T> v((size_t)lrec);
        vdm_DataFunReadDataset(df, idst, v.data());
        EXPECT_EQ(vdm_DataFunError(df), 0) << name;
        return v;
    }
    int count(int type)
    {
        int n = 0;
        vdm_DataFunGetNumEntities(df, type, &n);
        return n;
    }
    // The first call makes the library build the mesh, so a test that wants to see the state
    // before that must not call it early. The callers do not end the returned object.
    vis_Connect* mesh()
    {
        vis_Connect* c = nullptr;
        vdm_DataFunGetConnect(df, &c);
        return c;
    }
};

int elemAssoc(vis_Connect* c, int type, int id)
{
    // The starting value of -1 stays visible if the query writes nothing. The id is an element
    // number counted from 1 through all blocks.
    int v = -1;
    vis_ConnectElemAssoc(c, type, 1, &id, &v);
    return v;
}

// ------------------------------------------------------ files the peer read
struct Expected
{
    // points and cells hold one entry per block. xyz and momentum are in the order X.N and V.N are
    // read, three numbers per node with the components side by side. iblank stays empty when the
    // listing has none, and the tests take that to mean the grid has no blanking.
    int blocks = 0;
    std::vector<int> points, cells;
    std::vector<double> xyz, density, momentum, energy;
    std::vector<int> iblank;
};

Expected loadExpected(const std::string& path)
{
    Expected e;
    // A listing that cannot be opened gives no lines and leaves blocks at 0. The tests therefore
    // assert blocks > 0 before they use the result.
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream s(line);
        std::string key;
        s >> key;
        if (key == "blocks")
            s >> e.blocks;
        else if (key == "block")
        {
            int b, p, c;
            std::string w1, w2;
            // A block line reads as number, word, points, word, cells. The number and both words
            // are read just to get past them; the entries are stored in the order of the lines.
            s >> b >> w1 >> p >> w2 >> c;
            e.points.push_back(p);
            e.cells.push_back(c);
        }
        else
        {
            // The key picks the list to append to, so values of one key may be spread over several
            // lines. iblank is kept as ints and goes its own way below, and the numbers of an
            // unknown key are read and dropped.
            std::vector<double>* dst = key == "xyz"        ? &e.xyz
                                       : key == "density"  ? &e.density
                                       : key == "momentum" ? &e.momentum
                                       : key == "energy"   ? &e.energy
                                                           : nullptr;
            double v;
            while (s >> v)
            {
                if (dst)
                    dst->push_back(v);
                else if (key == "iblank")
                    e.iblank.push_back((int)v);
            }
        }
    }
    return e;
}

void expectNear(const std::vector<float>& got, const std::vector<double>& want, const char* what)
{
    // Equal sizes are required before the loop, as it indexes both vectors. A failed ASSERT leaves
    // this helper but not the test that called it.
    ASSERT_EQ(got.size(), want.size()) << what;
    // The tolerance is relative for large values and absolute near zero: 0.00101 for an expected
    // 100, and 0.00001 for an expected 0.
    for (size_t i = 0; i < want.size(); i++)
        ASSERT_NEAR(got[i], want[i], 1e-5 * (1 + std::fabs(want[i]))) << what << " at " << i;
}

// Grid and Q files written by make_plot3d.py, compared with what VTK's
// PLOT3D reader reads from them (the .expected files).
TEST(VdmPLOT3D, FilesReadAsThePeerReadsThem)
{
    const char* dir = corvex_test::DataDir();
    struct Case
    {
        const char* name;
        bool q;
    };
    const Case cases[] = {{"block_rec4_le_single", true},
                          {"multi_be_double_iblank", true},
                          {"plate2d_rec4_multi", true},
                          {"cube_text", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string base = std::string(dir) + "/plot3d/" + c.name;
        Expected e = loadExpected(base + ".expected");
        ASSERT_GT(e.blocks, 0);
        // Each case gets a new Reader, so settings, datasets and errors of one file cannot carry
        // over to the next.
        Reader r;
        ASSERT_EQ(r.open(base + ".xyz"), 0);
        int points = 0, cells = 0;
        for (int b = 0; b < e.blocks; b++)
        {
            points += e.points[(size_t)b];
            cells += e.cells[(size_t)b];
        }
        EXPECT_EQ(r.count(1), points);
        EXPECT_EQ(r.count(4), cells);
        expectNear(r.read<float>("X.N"), e.xyz, "X.N");
        // Without blanking in the listing the dataset must be missing altogether, not present and
        // filled with ones.
        if (!e.iblank.empty())
            EXPECT_EQ(r.read<int>("IBLANK.N"), e.iblank);
        else
            EXPECT_EQ(r.find("IBLANK.N"), -1);
        if (!c.q)
            continue;
        // The Q file is appended to the frame that holds the grid, and its datasets then carry the
        // suffix :1 in their names.
        vdm_DataFunAppend(r.df, (base + ".q").c_str(), VDM_PLOT3D_SOLUTION);
        ASSERT_EQ(vdm_DataFunError(r.df), 0);
        expectNear(r.read<float>("DENS.N:1"), e.density, "DENS");
        expectNear(r.read<float>("V.N:1"), e.momentum, "V");
        expectNear(r.read<float>("ENERGY_DENSITY.N:1"), e.energy, "ENERGY_DENSITY");
    }
}

// Grid and Q files that cgns_to_plot3d (Debian cgns-convert) wrote from CGNS
// files made with libcgns, one per writer option, compared with what libcgns
// reads from the CGNS files (make_cgns_plot3d.sh)
TEST(VdmPLOT3D, FilesConvertedFromCGNSHoldTheCGNSValues)
{
    const char* dir = corvex_test::DataDir();
    // Several cases share one listing, since they are the same CGNS data written with different
    // options. kind and single state what the library has to detect for itself, while a nonzero
    // dime is told to it.
    struct Case
    {
        const char* name;
        const char* expected;
        int dime; // 4: planes, which the file cannot tell
        int kind;
        bool single;
        bool q;
    };
    const Case cases[] = {
        {"cg2_binary", "cg2", 0, VDM_PLOT3D_BINARY, true, true},
        {"cg1_single", "cg1", 0, VDM_PLOT3D_BINARY, true, true},
        // the writer's planar Q file is planar too, as its grid says
        {"cg2_planar", "cg2", 4, VDM_PLOT3D_BINARY, true, true},
        {"cg2_text_noiblank", "cg2", 0, VDM_PLOT3D_TEXT, false, true},
        {"cg2_fortran", "cg2", 0, VDM_PLOT3D_RECORD4, true, true},
        {"cg2_double", "cg2", 0, VDM_PLOT3D_BINARY, false, true},
        {"cg1_fortran_double", "cg1", 0, VDM_PLOT3D_RECORD4, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string base = std::string(dir) + "/plot3d/";
        Expected e = loadExpected(base + c.expected + ".expected");
        ASSERT_GT(e.blocks, 0);
        Reader r;
        // This has to come before the open, because the layout is needed while the file is being
        // examined.
        if (c.dime)
            vdm_PLOT3DLibSetGridType(r.lib, 0, c.dime, 0);
        ASSERT_EQ(r.open(base + c.name + ".xyz"), 0);
        EXPECT_EQ(r.lib->io.s.kind, c.kind);
        // Precision is a property of the binary kinds, so the flag is not compared for a text
        // file.
        if (c.kind != VDM_PLOT3D_TEXT)
        {
            EXPECT_EQ(r.lib->single, c.single ? 1 : 0);
        }
        EXPECT_EQ(r.lib->numblock, e.blocks);
        int points = 0, cells = 0;
        for (int b = 0; b < e.blocks; b++)
        {
            points += e.points[(size_t)b];
            cells += e.cells[(size_t)b];
        }
        EXPECT_EQ(r.count(1), points);
        EXPECT_EQ(r.count(4), cells);
        EXPECT_EQ(r.find("IBLANK.N"), -1);
        expectNear(r.read<float>("X.N"), e.xyz, "X.N");
        // the mesh built later holds the same nodes
        vis_Connect* m = r.mesh();
        ASSERT_NE(m, nullptr);
        for (int node = 1; node <= points; node++)
        {
            double x[3];
            // The call fills an array of triples, and one node needs one triple, hence the cast.
            // Nodes count from 1: y of node 2 is compared with e.xyz[4].
            vis_ConnectCoordsdv(m, 1, &node, (double(*)[3])x);
            for (int a = 0; a < 3; a++)
                ASSERT_NEAR(x[a], e.xyz[(size_t)(3 * (node - 1) + a)], 1e-5 * (1 + std::fabs(x[a])))
                    << "node " << node;
        }
        if (!c.q)
            continue;
        vdm_DataFunAppend(r.df, (base + c.name + ".q").c_str(), VDM_PLOT3D_SOLUTION);
        ASSERT_EQ(vdm_DataFunError(r.df), 0);
        expectNear(r.read<float>("DENS.N:1"), e.density, "DENS");
        expectNear(r.read<float>("V.N:1"), e.momentum, "V");
        expectNear(r.read<float>("ENERGY_DENSITY.N:1"), e.energy, "ENERGY_DENSITY");
    }
}

// every byte order, record marker and precision gives the same 3x3x3 grid
TEST(VdmPLOT3D, EveryBinaryVariantReadsTheSame)
{
    // Two byte orders, three marker sizes, two precisions and two header forms make 24 files. The
    // multi form has one block too, so the expected mesh is the same throughout.
    for (bool big : {false, true})
        for (int marker : {0, 4, 8})
            for (bool dbl : {false, true})
                for (bool multi : {false, true})
                {
                    SCOPED_TRACE(std::string(big ? "big" : "little") + " marker " +
                                 std::to_string(marker) + (dbl ? " double" : " single") +
                                 (multi ? " multi" : " single-block"));
                    Fmt f{big, marker, dbl};
                    Reader r;
                    ASSERT_EQ(r.open(save("variant.xyz", grid(f, {{3, 3, 3}}, multi))), 0);
                    // The three checks on the library show that the format was detected from the
                    // bytes, as nothing was set before the open. Markers of 0, 4 and 8 bytes
                    // correspond to kinds 0, 1 and 2.
                    EXPECT_EQ(r.lib->io.s.kind, marker == 0 ? 0 : (marker == 4 ? 1 : 2));
                    EXPECT_EQ(r.lib->io.s.swap, big ? 1 : 0);
                    EXPECT_EQ(r.lib->single, dbl ? 0 : 1);
                    EXPECT_EQ(r.count(1), 27);
                    EXPECT_EQ(r.count(4), 8);
                    std::vector<float> x = r.read<float>("X.N");
                    // Node n starts at index 3 (n - 1), so 27 nodes need 81 values and node 27
                    // begins at 78.
                    ASSERT_EQ(x.size(), 81u);
                    // node 27 is (2, 2, 2): (2, 4, 6)
                    EXPECT_EQ(x[78], 2.0f);
                    EXPECT_EQ(x[79], 4.0f);
                    EXPECT_EQ(x[80], 6.0f);
                    // node 5 is (1, 1, 0)
                    EXPECT_EQ(x[12], 1.0f);
                    EXPECT_EQ(x[13], 2.0f);
                }
}

// Coordinates and blanking are read from the file into the caller's buffer
// without building the mesh; the mesh, built when first asked for, holds
// the same values
TEST(VdmPLOT3D, CoordinatesAndBlankingWithoutTheMesh)
{
    struct Case
    {
        const char* what;
        Fmt f;
        std::vector<std::vector<int>> blocks;
        bool multi, iblank, dblout;
    };
    const Case cases[] = {
        // 45 nodes: four at a time and one left over
        {"single", Fmt{false, 4, false}, {{5, 3, 3}}, false, false, false},
        {"double into double", Fmt{true, 0, true}, {{5, 3, 3}}, false, false, true},
        {"single into double", Fmt{false, 8, false}, {{5, 3, 3}}, false, false, true},
        {"two blocks with blanking",
         Fmt{false, 4, false},
         {{3, 3, 3}, {2, 3, 2}},
         true,
         true,
         false},
        {"two dimensions", Fmt{false, 4, true}, {{4, 3}, {3, 2}}, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Reader r;
        // The convention makes the library offer X.N in double precision, which read<double> below
        // depends on. It is set before the open because the datasets are declared there.
        if (c.dblout)
            vdm_DataFunSetConvention(r.df, 0x10);
        ASSERT_EQ(r.open(save("lazy.xyz", grid(c.f, c.blocks, c.multi, c.iblank))), 0);
        // own is the library's own mesh. Its node count of 0 after the open, and again after the
        // reads below, shows that neither step built it. Starting from -1 keeps an unanswered
        // query from passing as 0.
        int built = -1;
        vis_ConnectNumber(r.lib->own, SYS_NODE, &built);
        EXPECT_EQ(built, 0);
        std::vector<double> want;
        std::vector<int> wantBlank;
        for (size_t b = 0; b < c.blocks.size(); b++)
        {
            // A 2D block has no z in the file, but X.N still has three components per node. The
            // third axis is therefore a vector of zeros as long as the first.
            std::vector<double> ax[3];
            for (int a = 0; a < 3; a++)
                ax[a] = a < (int)c.blocks[b].size()
                            ? axis(c.blocks[b], a, (int)b)
                            : std::vector<double>(axis(c.blocks[b], 0, 0).size());
            for (size_t i = 0; i < ax[0].size(); i++)
            {
                // The file stores whole axes one after another, while X.N holds x, y and z of a
                // node together, so the expected values are interleaved here.
                for (int a = 0; a < 3; a++)
                    want.push_back(ax[a][i]);
                wantBlank.push_back(i % 3 == 0 ? 0 : 1);
            }
        }
        std::vector<double> got;
        if (c.dblout)
            got = r.read<double>("X.N");
        else
            for (float v : r.read<float>("X.N"))
                got.push_back(v);
        // Exact comparison works because the coordinates are small whole numbers, which a float
        // holds without rounding.
        EXPECT_EQ(got, want);
        if (c.iblank)
        {
            EXPECT_EQ(r.read<int>("IBLANK.N"), wantBlank);
        }
        vis_ConnectNumber(r.lib->own, SYS_NODE, &built);
        EXPECT_EQ(built, 0);
        vis_Connect* m = r.mesh();
        ASSERT_NE(m, nullptr);
        int nn = 0;
        vis_ConnectNumber(m, SYS_NODE, &nn);
        ASSERT_EQ((size_t)nn * 3, want.size());
        for (int node = 1; node <= nn; node++)
        {
            double x[3];
            vis_ConnectCoordsdv(m, 1, &node, (double(*)[3])x);
            for (int a = 0; a < 3; a++)
                ASSERT_EQ(x[a], want[(size_t)(3 * (node - 1) + a)]) << "node " << node;
            if (c.iblank)
            {
                // -9 is not a value the blanking pattern contains, so a query that writes nothing
                // fails the comparison.
                int v = -9;
                vis_ConnectNodeAssoc(m, 6, 1, &node, &v);
                ASSERT_EQ(v, wantBlank[(size_t)node - 1]) << "node " << node;
            }
        }
        // read again after the mesh is built: the same values
        if (!c.dblout)
        {
            std::vector<float> again = r.read<float>("X.N");
            ASSERT_EQ(again.size(), want.size());
            EXPECT_EQ((double)again.back(), want.back());
        }
    }
}

// The mesh datasets are declared at open from the block sizes, before the
// mesh exists: they are the ones the built mesh declares, in the same order
TEST(VdmPLOT3D, DatasetsDeclaredFromSizesMatchTheBuiltMesh)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool dbl;
    };
    Writer u{Fmt{}, ""};
    // The header gives the number of blocks, then nodes, triangles and tetrahedra of each: 4, 4, 1
    // and 3, 1, 0. A block then has all x, y and z, three nodes per triangle, one tag per triangle
    // and four nodes per tetrahedron. The 20 ints of the first block are 12 nodes, the tags 7 7 8
    // 8 and the tetrahedron 1 2 3 4.
    u.out += u.ints({2, 4, 4, 1, 3, 1, 0});
    u.out += u.reals({0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    u.out += u.ints({1, 2, 3, 1, 2, 4, 2, 3, 4, 1, 3, 4, 7, 7, 8, 8, 1, 2, 3, 4});
    u.out += u.reals({5, 6, 5, 0, 0, 1, 0, 0, 0});
    u.out += u.ints({1, 2, 3, 9});
    const Case cases[] = {
        {"hexahedra, quadrilaterals and lines",
         grid(Fmt{false, 4, false}, {{3, 3, 3}, {4, 3, 1}, {5, 1, 1}}, true), false},
        {"double coordinates", grid(Fmt{}, {{3, 2, 2}}, false), true},
        {"triangles and tetrahedra", u.out, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Reader r;
        if (c.dbl)
            vdm_DataFunSetConvention(r.df, 0x10);
        ASSERT_EQ(r.open(save("declared.xyz", c.bytes)), 0);
        vdm_Library* opened = nullptr;
        vdm_DataFunGetLibrary(r.df, &opened);
        // A second library is filled from the finished mesh and serves as the reference for the
        // one the open declared. The value 16 passed below is the 0x10 convention set on the
        // frame, so both describe reals of the same precision.
        vdm_Library* built = vdm_LibraryBegin();
        vdm_LibraryDef(built, "built", VDM_PLOT3D_GRID);
        vdm_LibraryDefConnect(r.mesh(), built, c.dbl ? 16 : 0, 1040);
        int nb = 0, no = 0;
        vdm_LibraryNumDataset(built, &nb);
        vdm_LibraryNumDataset(opened, &no);
        // Requiring more than ten datasets keeps the loop from passing on an empty or nearly empty
        // reference.
        ASSERT_GT(nb, 10);
        ASSERT_GE(no, nb);
        // the mesh's datasets come first
        for (int i = 0; i < nb; i++)
        {
            char n1[256], n2[256];
            // The paired variables start from different values, so two queries that wrote nothing
            // would not compare as equal.
            int64_t l1 = -1, l2 = -2;
            int r1, c1, t1, r2, c2, t2, a1 = -1, a2 = -2;
            vdm_LibraryInqDataset(built, i, n1, &l1, &r1, &c1, &t1);
            vdm_LibraryInqDataset(opened, i, n2, &l2, &r2, &c2, &t2);
            vdm_LibraryNumAttribute(built, i, &a1);
            vdm_LibraryNumAttribute(opened, i, &a2);
            EXPECT_STREQ(n1, n2) << i;
            EXPECT_EQ(l1, l2) << n1;
            EXPECT_EQ(r1, r2) << n1;
            EXPECT_EQ(c1, c2) << n1;
            EXPECT_EQ(t1, t2) << n1;
            EXPECT_EQ(a1, a2) << n1;
        }
        vdm_LibraryEnd(built);
    }
}

// x, y and z each in a record of its own, the first record split over the
// reads: the coordinates come out the same
TEST(VdmPLOT3D, CoordinateArraysInRecordsOfTheirOwn)
{
    for (int marker : {4, 8})
    {
        SCOPED_TRACE(marker);
        // The sizes fill one record and the three axes one each. An axis of 45 floats makes a
        // record of 180 bytes, so a reader that expects all 135 values in one record has to go on
        // into the next.
        Writer w{Fmt{false, marker, false}, ""};
        w.record(w.ints({5, 3, 3}));
        for (int a = 0; a < 3; a++)
            w.record(w.reals(axis({5, 3, 3}, a, 0)));
        Reader r;
        ASSERT_EQ(r.open(save("split.xyz", w.out)), 0);
        EXPECT_EQ(r.count(1), 45);
        std::vector<float> x = r.read<float>("X.N");
        ASSERT_EQ(x.size(), 135u);
        for (int node = 0; node < 45; node++)
        {
            // Undoes the numbering of the 5x3x3 block: node 37 gives i = 2, j = 7 % 3 = 1 and k =
            // 2, and 2 + 5 + 30 is 37 again.
            int i = node % 5, j = node / 5 % 3, k = node / 15;
            ASSERT_EQ(x[(size_t)3 * node], (float)i) << node;
            ASSERT_EQ(x[(size_t)3 * node + 1], 2.0f * j) << node;
            ASSERT_EQ(x[(size_t)3 * node + 2], 3.0f * k) << node;
        }
    }
}

// the length of a double-precision file decides its precision even when
// its values read as harmless floats: whole numbers have zero low words
TEST(VdmPLOT3D, DoubleGridOfWholeNumbersIsNotTakenForSingle)
{
    // After the 12 bytes of sizes the coordinates take 648 bytes, against 324 in single precision.
    // A double 1.0 taken as two little-endian floats would read as 0 and 1.875, both plausible
    // coordinates.
    Fmt f{false, 0, true};
    Reader r;
    ASSERT_EQ(r.open(save("whole.xyz", grid(f, {{3, 3, 3}}, false))), 0);
    EXPECT_EQ(r.lib->single, 0);
    std::vector<float> x = r.read<float>("X.N");
    ASSERT_EQ(x.size(), 81u);
    EXPECT_EQ(x[3], 1.0f);
}

// Uses one 3x3x3 block, where node (i, j, k) is 1 + i + 3 j + 9 k and cell (i, j, k) is 1 + i + 2
// j + 4 k, to check numbering, part sizes, face sets and parameter datasets.
TEST(VdmPLOT3D, HexahedraPartsAndFaceSets)
{
    Reader r;
    ASSERT_EQ(r.open(save("cube.xyz", grid(Fmt{}, {{3, 3, 3}}, false))), 0);
    vis_Connect* c = r.mesh();
    ASSERT_NE(c, nullptr);
    int shape = 0, mi, mj, mk;
    vis_ConnectTopology(c, 8, &shape, &mi, &mj, &mk);
    EXPECT_EQ(shape, SYS_SHAPE_HEXAHEDRON);
    int nix = 0, ix[8];
    vis_ConnectElemNode(c, 8, &nix, ix);
    // Cell 8 is (1, 1, 1), so its first corner is node 1 + 1 + 3 + 9 = 14. The lower face runs
    // around the cell, 14 15 18 17, not row by row, and the upper face is the same plus 9.
    const int want[8] = {14, 15, 18, 17, 23, 24, 27, 26};
    ASSERT_EQ(nix, 8);
    for (int k = 0; k < 8; k++)
        EXPECT_EQ(ix[k], want[k]);
    EXPECT_EQ(elemAssoc(c, 3, 8), 1);
    EXPECT_EQ(elemAssoc(c, 10, 8), 8);
    EXPECT_EQ(elemAssoc(c, 0, 8), 1);
    // The part sizes count nodes, not cells, so a block of two cells each way reports 3.
    int ijk[3] = {0, 0, 0};
    vis_ConnectPartIJK(c, 1, ijk);
    EXPECT_EQ(ijk[0], 3);
    EXPECT_EQ(ijk[2], 3);
    // six boundaries of four cells each; pairs (element, local face)
    const int cellsOf[6][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 2, 5, 6},
                               {3, 4, 7, 8}, {1, 3, 5, 7}, {2, 4, 6, 8}};
    for (int s = 1; s <= 6; s++)
    {
        std::string name = "SET.ELEM.FACE.T:" + std::to_string(s);
        std::vector<int> v = r.read<int>(name.c_str());
        ASSERT_EQ(v.size(), 8u) << name;
        for (int k = 0; k < 4; k++)
        {
            EXPECT_EQ(v[2 * k], cellsOf[s - 1][k]) << name;
            EXPECT_EQ(v[2 * k + 1], s) << name;
        }
    }
    EXPECT_EQ(r.find("SET.ELEM.FACE.T:7"), -1);
    std::vector<int> par = r.read<int>("PARAMETER.INT.T");
    // The size check covers the highest index read below, 13. The first two entries are the node
    // and element counts of the grid.
    ASSERT_GE(par.size(), 14u);
    EXPECT_EQ(par[0], 27);
    EXPECT_EQ(par[1], 8);
    EXPECT_EQ(par[2], 3);
    EXPECT_EQ(par[3], 3);
    EXPECT_EQ(par[8], 5);
    EXPECT_EQ(par[12], 1);
    EXPECT_EQ(par[13], 2);
    std::vector<int> hol = r.read<int>("PARAMETER.HOL.T");
    // The text is packed into ints and is looked for at byte 80, which is element 20. The 24 ints
    // asked for leave 16 bytes from there on.
    ASSERT_GE(hol.size(), 24u);
    EXPECT_EQ(std::string((const char*)hol.data() + 80), "PLOT3D");
}

// Checks blocks of lower dimension: a 2D block gets edge sets in place of face sets, and a block
// with one size above 1 becomes a row of lines.
TEST(VdmPLOT3D, QuadrilateralsEdgeSetsAndLines)
{
    for (int marker : {0, 4})
    {
        SCOPED_TRACE(marker);
        // without record markers a first x of 0 reads as a third size, and
        // the file as a 3D one: the caller says what it is
        Reader r;
        if (marker == 0)
            vdm_PLOT3DLibSetGridType(r.lib, 1, 2, 0);
        ASSERT_EQ(r.open(save("quad.xyz", grid(Fmt{false, marker, false}, {{4, 3}}, false))), 0);
        EXPECT_EQ(r.count(1), 12);
        EXPECT_EQ(r.count(4), 6);
        int shape = 0, mi, mj, mk;
        vis_ConnectTopology(r.mesh(), 6, &shape, &mi, &mj, &mk);
        EXPECT_EQ(shape, SYS_SHAPE_QUADRILATERAL);
        // edge 2 is i = I-1: cells 3 and 6
        EXPECT_EQ(r.read<int>("SET.ELEM.EDGE.T:2"), (std::vector<int>{3, 2, 6, 2}));
        // Edge 3 is the last row in j, cells 4, 5 and 6. The list holds pairs of cell and local
        // edge, in the order of the cells.
        EXPECT_EQ(r.read<int>("SET.ELEM.EDGE.T:3"), (std::vector<int>{4, 3, 5, 3, 6, 3}));
        EXPECT_GE(r.find("SET.ELEM.EDGE.T:4"), 0);
        EXPECT_EQ(r.find("SET.ELEM.EDGE.T:5"), -1);
        std::vector<float> x = r.read<float>("X.N");
        // Node 12 is (3, 2), so its y is 4. Its z is 0 although the file has none.
        EXPECT_EQ(x[3 * 11 + 1], 4.0f);
        EXPECT_EQ(x[3 * 11 + 2], 0.0f);
    }
    {
        Reader r;
        ASSERT_EQ(r.open(save("line.xyz", grid(Fmt{}, {{5, 1, 1}}, false))), 0);
        EXPECT_EQ(r.count(4), 4);
        int shape = 0, mi, mj, mk;
        vis_ConnectTopology(r.mesh(), 4, &shape, &mi, &mj, &mk);
        EXPECT_EQ(shape, SYS_SHAPE_LINE);
        EXPECT_EQ(elemAssoc(r.mesh(), 0, 4), 4);
        EXPECT_EQ(r.find("SET.ELEM.*"), -1);
    }
}

// a multi-block grid whose sizes hold a 0 is unstructured
TEST(VdmPLOT3D, UnstructuredBlocksTrianglesAndTetrahedra)
{
    Writer w{Fmt{}, ""};
    // The same two blocks as in the declaration test above. Elements are numbered through the
    // file: the first block's triangles are 1 to 4, its tetrahedron 5, and the second block's
    // triangle 6.
    w.out += w.ints({2, 4, 4, 1, 3, 1, 0});
    w.out += w.reals({0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    w.out += w.ints({1, 2, 3, 1, 2, 4, 2, 3, 4, 1, 3, 4, 7, 7, 8, 8, 1, 2, 3, 4});
    w.out += w.reals({5, 6, 5, 0, 0, 1, 0, 0, 0});
    w.out += w.ints({1, 2, 3, 9});
    Reader r;
    ASSERT_EQ(r.open(save("unst.xyz", w.out)), 0);
    EXPECT_EQ(r.count(1), 7);
    EXPECT_EQ(r.count(4), 6);
    vis_Connect* c = r.mesh();
    int shape = 0, mi, mj, mk;
    vis_ConnectTopology(c, 5, &shape, &mi, &mj, &mk);
    EXPECT_EQ(shape, SYS_SHAPE_TETRAHEDRON);
    EXPECT_EQ(elemAssoc(c, 3, 5), 1);
    // boundary triangles of a block with tetrahedra: kind 14, zone 3, part = tag
    EXPECT_EQ(elemAssoc(c, 0, 3), 14);
    EXPECT_EQ(elemAssoc(c, 12, 3), 3);
    // The third of the tags 7 7 8 8 belongs to triangle 3 and becomes its part number.
    EXPECT_EQ(elemAssoc(c, 3, 3), 8);
    // the second block's triangle, its nodes counted from the block
    EXPECT_EQ(elemAssoc(c, 0, 6), 1);
    EXPECT_EQ(elemAssoc(c, 12, 6), 0);
    EXPECT_EQ(elemAssoc(c, 3, 6), 9);
    int nix = 0, ix[4];
    vis_ConnectElemNode(c, 6, &nix, ix);
    // The file says 1 2 3 for this triangle. The four nodes of the first block are added, which
    // gives 5 6 7.
    EXPECT_EQ(ix[0], 5);
    EXPECT_EQ(ix[2], 7);

    // a node number outside its block is refused
    std::string bad = w.out;
    int big = 5;
    // The file ends with the triangle 1 2 3 and its tag 9, so eight bytes from the end lies the 3.
    // The 5 put there would be a valid node of the whole grid with its 7 nodes, but the second
    // block has just 3, so this tests the limit per block.
    std::memcpy(&bad[bad.size() - 8], &big, 4);
    Reader r2;
    ReportCapture cap;
    EXPECT_EQ(r2.open(save("unst_bad.xyz", bad)), SYS_ERROR_FORMAT);
}

// Compares a plain text grid with one that uses repeat counts, then drives the number reader
// directly on small files to pin down how repeats, exponents and errors behave.
TEST(VdmPLOT3D, TextFilesAndRepeatCounts)
{
    const char* dir = corvex_test::DataDir();
    std::string base = std::string(dir) + "/plot3d/";
    Reader plain, repeat;
    ASSERT_EQ(plain.open(base + "cube_text.xyz"), 0);
    EXPECT_EQ(plain.lib->io.s.kind, VDM_PLOT3D_TEXT);
    ASSERT_EQ(repeat.open(base + "cube_repeat.xyz"), 0);
    EXPECT_EQ(repeat.lib->io.s.kind, VDM_PLOT3D_TEXTLIST);
    EXPECT_EQ(repeat.read<float>("X.N"), plain.read<float>("X.N"));

    // "3*1.0" answers three real requests; D exponents read as E
    std::string path = save("tok.txt", "3*1.0, 2.5D+01\n-4\n");
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    vdm_PLOT3DLibio io;
    vdm_PLOT3DLibioInit(&io, f);
    // No library has opened this stream and found out its kind, so the kind is set by hand, after
    // the initialisation of io.
    io.s.kind = VDM_PLOT3D_TEXTLIST;
    double v[4] = {0, 0, 0, 0};
    int err = 0, n = 0;
    vdm_PLOT3DLibioReadFloat(&io, 2, v, &err);
    // The first call took two of the three repeated values. The one left over is kept in io and
    // answers the first request here, and 2.5D+01 the second, so a repeat may span calls.
    vdm_PLOT3DLibioReadFloat(&io, 2, v + 2, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(v[0], 1.0);
    EXPECT_EQ(v[1], 1.0);
    EXPECT_EQ(v[2], 1.0);
    EXPECT_EQ(v[3], 25.0);
    vdm_PLOT3DLibioReadInt(&io, 1, &n, &err);
    EXPECT_EQ(n, -4);
    // negative values are no sizes: flagged
    EXPECT_EQ(err, 1);
    // The flag is cleared by hand so that the next check sees a new failure: the text is used up,
    // and a read at the end must raise it again.
    err = 0;
    vdm_PLOT3DLibioReadInt(&io, 1, &n, &err);
    EXPECT_EQ(err, 1);
    std::fclose(f);

    // repeated ints: whole numbers an int holds, else an error
    path = save("tokint.txt", "2*7,2*1.75E80\n");
    f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    vdm_PLOT3DLibioInit(&io, f);
    io.s.kind = VDM_PLOT3D_TEXTLIST;
    int iv[2] = {0, 0};
    err = 0;
    // The repeat is used up exactly by this call, so the next one starts at 1.75E80, far beyond
    // the range of an int.
    vdm_PLOT3DLibioReadInt(&io, 2, iv, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(iv[1], 7);
    vdm_PLOT3DLibioReadInt(&io, 1, &n, &err);
    EXPECT_EQ(err, 1);
    std::fclose(f);
}

// Covers a layout where each k plane carries its own x, y, z and blanking, all planes of the block
// lying in one record. Read as a whole block, the arrays would be cut at the wrong places.
TEST(VdmPLOT3D, PlanesWithBlankingAfterEveryPlane)
{
    Writer w{Fmt{}, ""};
    w.record(w.ints({2, 2, 2}));
    std::string body;
    for (int k = 0; k < 2; k++)
    {
        body += w.reals({0, 1, 0, 1});
        body += w.reals({0, 0, 1, 1});
        body += w.reals({(double)k, (double)k, (double)k, (double)k});
        // Plane 0 gets 1 0 1 1 and plane 1 gets 1 1 1 -1. The pattern differs between the planes,
        // so a mix-up of planes would show, and the negative value has to come through unchanged.
        body += w.ints({1, k == 0 ? 0 : 1, 1, k == 0 ? 1 : -1});
    }
    w.record(body);
    Reader r;
    // Both the plane layout and the blanking are declared before the open; 4 is the value for
    // planes.
    vdm_PLOT3DLibSetGridType(r.lib, 0, 4, 1);
    ASSERT_EQ(r.open(save("planes.xyz", w.out)), 0);
    EXPECT_EQ(r.count(4), 1);
    EXPECT_EQ(r.read<int>("IBLANK.N"), (std::vector<int>{1, 0, 1, 1, 1, 1, 1, -1}));
    std::vector<float> x = r.read<float>("X.N");
    // Node 8 is (1, 1, 1). Its x comes from the pattern repeated in each plane and its z from the
    // plane's own number.
    EXPECT_EQ(x[3 * 7 + 0], 1.0f);
    EXPECT_EQ(x[3 * 7 + 2], 1.0f);
}

// A refused setting leaves an error code and a report naming the function and the offending
// argument. Codes outside a list of choices give SYS_ERROR_ENUM and numbers out of range
// SYS_ERROR_VALUE.
TEST(VdmPLOT3D, SettingsRefusedWithTheirTexts)
{
    Reader r;
    ReportCapture cap;
    vdm_PLOT3DLibSetGridType(r.lib, 3, 0, 0);
    EXPECT_EQ(vdm_PLOT3DLibError(r.lib), SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports().back().name, "vdm_PLOT3DLibSetGridType");
    EXPECT_EQ(cap.reports().back().text, "gtype= 3");
    vdm_PLOT3DLibSetGridType(r.lib, 0, 6, 0);
    EXPECT_EQ(vdm_PLOT3DLibError(r.lib), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "dime= 6");
    vdm_PLOT3DLibSetResultType(r.lib, 3, 0);
    EXPECT_EQ(vdm_PLOT3DLibError(r.lib), SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports().back().text, "Result file type");
    // the frame's generic slots
    vdm_DataFunSetMode(r.df, 3, 1);
    EXPECT_EQ(vdm_DataFunError(r.df), SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports().back().name, "vdm_PLOT3DLibSetMode");
    // The code was fetched two lines above, and fetching it reset it.
    EXPECT_EQ(vdm_DataFunError(r.df), 0);
    vdm_DataFunSetStatus(r.df, 2);
    EXPECT_EQ(vdm_DataFunError(r.df), SYS_ERROR_VALUE);
}

// Each case pairs the bytes of a broken file with the code, function name and text of the last
// report. The text tells at which stage the open gave up, so a check moved to another stage
// changes the expectation here.
TEST(VdmPLOT3D, BadFilesReportTheirFailure)
{
    Fmt f;
    std::string cube = grid(f, {{3, 3, 3}}, false);
    std::string oneD = "5\n0.0 1.0 2.0 3.0 4.0\n";
    std::string text = "2 2 2\n";
    // A 2x2x2 grid needs 24 values, written as 0.5 to 23.5 on lines of their own. The truncated
    // case cuts six bytes, the last value with its newline and the newline before it, which leaves
    // 23.
    for (int k = 0; k < 24; k++)
        text += std::to_string(k) + ".5\n";
    // sizes claiming more values than the file holds
    Writer w{f, ""};
    // The sizes multiply to 10^18 nodes, far more than a 32-bit int holds, with four values behind
    // them. The claim has to be compared with the file's length without overflowing.
    std::string huge = w.ints({1000000, 1000000, 1000000}) + w.reals({0, 1, 2, 3});
    Writer rec{Fmt{false, 4, false}, ""};
    rec.record(rec.ints({3, 3, 3}));
    std::vector<double> most;
    for (int a = 0; a < 3; a++)
        for (double v : axis({3, 3, 3}, a, 0))
            most.push_back(v);
    // Of 81 values 80 remain. The marker is computed from the shortened body, 320 bytes, so the
    // record is consistent in itself and just the comparison with the sizes reveals the gap.
    most.pop_back();
    rec.record(rec.reals(most));
    std::string shortRecord = rec.out;
    Writer tri{f, ""};
    std::string manyTriangles = tri.ints({2, 4, 1000000, 0, 4, 1, 0}) +
                                tri.reals({0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}) +
                                tri.ints({1, 2, 3, 1});
    struct Case
    {
        const char* what;
        std::string bytes;
        int code;
        const char* name;
        const char* text;
    };
    // The case without cells has the sizes 1, 3, 3. Blocks of 4, 3, 1 and 5, 1, 1 are opened in
    // tests above, so a size of 1 is not refused as such.
    const Case cases[] = {
        {"empty", "", SYS_ERROR_FORMAT, "vdm_PLOT3DLib_OpenGrid", "Initial file check"},
        {"one dimension", oneD, SYS_ERROR_OPERATION, "vdm_PLOT3DLib_OpenGrid",
         "One dimensional format not supported"},
        {"truncated", text.substr(0, text.size() - 6), SYS_ERROR_FORMAT, "vdm_PLOT3DLib_OpenGrid",
         "Read coordinates"},
        {"sizes without coordinates", cube.substr(0, 12), SYS_ERROR_FORMAT,
         "vdm_PLOT3DLib_OpenGrid", "Read dimensions"},
        {"no cells", grid(f, {{1, 3, 3}}, true), SYS_ERROR_FORMAT, "vdm_PLOT3DLib_OpenGrid",
         "Read dimensions"},
        {"sizes beyond the file", huge, SYS_ERROR_FORMAT, "vdm_PLOT3DLib_OpenGrid",
         "Read dimensions"},
        {"byte order unknown", std::string("\xff\xff\xff\x7f\x01\x02", 6), SYS_ERROR_FORMAT,
         "vdm_PLOT3DLib_OpenGrid", "Initial file check"},
        // a million triangles claimed for four nodes: refused before anything
        // is allocated for them
        {"elements beyond the file", manyTriangles, SYS_ERROR_FORMAT, "vdm_PLOT3DLib_OpenGrid",
         "Read dimensions"},
        // whole records, but the coordinate record one value short: Open
        // checks that every value is there before it offers the grid
        {"record one value short", shortRecord, SYS_ERROR_FORMAT, "vdm_PLOT3DLib_OpenGrid",
         "Read coordinates"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Reader r;
        ReportCapture cap;
        EXPECT_EQ(r.open(save("bad.xyz", c.bytes)), c.code);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().name, c.name);
        EXPECT_EQ(cap.reports().back().text, c.text);
        // a failed open leaves the library open with what it built
        EXPECT_NE(r.lib->frame.open, 0);
        // Closing is still required after such a failure and must succeed, with no error left over
        // from the open.
        vdm_DataFunClose(r.df);
        EXPECT_EQ(vdm_DataFunError(r.df), 0);
    }
    Reader r;
    ReportCapture cap;
    EXPECT_EQ(r.open(tempPath("does_not_exist.xyz")), SYS_ERROR_FILE);
    EXPECT_EQ(cap.reports().back().name, "vdm_PLOT3DLibOpen");
    EXPECT_EQ(cap.reports().back().text, "filename= " + tempPath("does_not_exist.xyz"));
    // A missing file differs from a bad one: the frame never counts as open, so the Reader does
    // not close it at the end.
    EXPECT_EQ(r.lib->frame.open, 0);
}

// A solution is accepted when a grid is there and the node counts agree. The same small Q file is
// tried without a grid, with a grid that is too large and with the matching one.
TEST(VdmPLOT3D, SolutionsNeedTheirGridAndItsSize)
{
    Fmt f;
    Writer w{f, ""};
    w.record(w.ints({2, 2, 2}));
    w.record(w.reals({0.5, 0, 1e6, 0}));
    std::vector<double> q;
    for (int v = 0; v < 5; v++)
        for (int k = 0; k < 8; k++)
            q.push_back(v * 100 + k);
    w.record(w.reals(q));
    std::string qpath = save("small.q", w.out);
    {
        Reader r;
        ReportCapture cap;
        vdm_DataFunOpen(r.df, 0, qpath.c_str(), VDM_PLOT3D_SOLUTION);
        EXPECT_EQ(vdm_DataFunError(r.df), SYS_ERROR_FORMAT);
        EXPECT_EQ(cap.reports().back().name, "vdm_PLOT3DLib_OpenSolution");
        EXPECT_EQ(cap.reports().back().text, "Solution not appended");
    }
    {
        // the 3x3x3 grid has 27 nodes, the solution 8: refused, nothing
        // written past the caller's buffer
        Reader r;
        ASSERT_EQ(r.open(save("cube27.xyz", grid(f, {{3, 3, 3}}, false))), 0);
        ReportCapture cap;
        vdm_DataFunAppend(r.df, qpath.c_str(), VDM_PLOT3D_SOLUTION);
        EXPECT_NE(vdm_DataFunError(r.df), 0);
        // The refused append must not leave a dataset declared, since a later read of it would
        // rely on sizes that do not fit.
        EXPECT_EQ(r.find("DENS.N:1"), -1);
    }
    {
        Reader r;
        ASSERT_EQ(r.open(save("cube8.xyz", grid(f, {{2, 2, 2}}, false))), 0);
        vdm_DataFunAppend(r.df, qpath.c_str(), VDM_PLOT3D_SOLUTION);
        ASSERT_EQ(vdm_DataFunError(r.df), 0);
        std::vector<float> v = r.read<float>("V.N:1");
        ASSERT_EQ(v.size(), 24u);
        // V.N joins the variables 1, 2 and 3 for each node, so the first node reads 100, 200, 300
        // although these values lie eight apart in the file.
        EXPECT_EQ(v[0], 100.0f);
        EXPECT_EQ(v[1], 200.0f);
        EXPECT_EQ(v[2], 300.0f);
        EXPECT_EQ(v[23], 307.0f);
        EXPECT_EQ(r.read<float>("ENERGY_DENSITY.N:1")[7], 407.0f);
    }
}

// A function file is opened in a frame of its own, with the mesh handed over from the grid's frame
// instead of being appended to it.
TEST(VdmPLOT3D, FunctionFileOffersItsFirstVariable)
{
    // one block written as a multi-block file: the sizes and the variable
    // count of a single-block header would read as a block count
    Fmt f{true, 4, false};
    Writer w{f, ""};
    w.record(w.ints({1}));
    w.record(w.ints({2, 2, 2, 2}));
    std::vector<double> vals;
    for (int v = 0; v < 2; v++)
        for (int k = 0; k < 8; k++)
            vals.push_back(v * 10 + k + 0.5);
    w.record(w.reals(vals));
    Reader r;
    ASSERT_EQ(r.open(save("fgrid.xyz", grid(f, {{2, 2, 2}}, false))), 0);
    // a function file is read by a library told so, given the grid's mesh
    vdm_PLOT3DLib* sol = vdm_PLOT3DLibBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_PLOT3DLibDataFun(sol, df);
    vdm_PLOT3DLibSetResultType(sol, 2, 28);
    // The mesh takes the place of the grid that a solution needs, so it must be set before the
    // open. It still belongs to r, which is declared earlier and so outlives df and sol.
    vdm_DataFunSetConnect(df, r.mesh());
    vdm_DataFunOpen(df, 0, save("f.fun", w.out).c_str(), VDM_PLOT3D_SOLUTION);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    int n = 0;
    vdm_DataFunNumDataset(df, &n);
    // The file holds two variables, but one dataset is offered.
    ASSERT_EQ(n, 1);
    char name[256];
    int64_t lrec = 0;
    int nrow, ncol, type;
    vdm_DataFunInqDataset(df, 0, name, &lrec, &nrow, &ncol, &type);
    EXPECT_STREQ(name, "UNKNOWN.N:1");
    std::vector<float> v((size_t)lrec);
    vdm_DataFunReadDataset(df, 0, v.data());
    EXPECT_EQ(v[0], 0.5f);
    EXPECT_EQ(v[7], 7.5f);
    vdm_DataFunClose(df);
    vdm_PLOT3DLibEnd(sol);
    vdm_DataFunEnd(df);
}

// The callback asks for the abort while the open is running. The open then returns 0, so the error
// code does not show it, and the test looks at the progress text and at integer 1 of the frame
// instead.
TEST(VdmPLOT3D, AbortEndsTheOpenWithoutAnError)
{
    Reader r;
    vdm_PLOT3DLibSetCallback(
        r.lib, [](void* obj, void*) { vdm_PLOT3DLibAbort((vdm_PLOT3DLib*)obj); }, nullptr);
    EXPECT_EQ(r.open(save("abort.xyz", grid(Fmt{}, {{3, 3, 3}}, false))), 0);
    EXPECT_STREQ(r.lib->frame.text, "grid 1");
    int v = 0;
    vdm_DataFunGetInteger(r.df, 1, &v);
    EXPECT_EQ(v, 1);
}

// The library manager loads the model of a grid with its Q file appended:
// the mesh, the boundary sets and a density state.
TEST(VdmPLOT3D, LibraryManagerLoadsGridAndAppendedSolution)
{
    const char* dir = corvex_test::DataDir();
    std::string base = std::string(dir) + "/plot3d/multi_be_double_iblank";
    Expected e = loadExpected(base + ".expected");
    Reader r;
    ASSERT_EQ(r.open(base + ".xyz"), 0);
    vdm_DataFunAppend(r.df, (base + ".q").c_str(), VDM_PLOT3D_SOLUTION);
    ASSERT_EQ(vdm_DataFunError(r.df), 0);
    vdm_LMan* lm = vdm_LManBegin();
    // The manager works on the Reader's frame and does not take the place of its owner. It is
    // ended at the bottom of the test, before r closes the frame.
    vdm_LManSetObject(lm, VDM_DATAFUN, r.df);
    vis_Model* m = vis_ModelBegin();
    vdm_LManLoadModel(lm, m);
    EXPECT_EQ(vdm_LManError(lm), 0);
    vis_Connect* c = nullptr;
    vis_ModelGetObject(m, 2080, (void**)&c);
    ASSERT_NE(c, nullptr);
    int nn = 0, ne = 0;
    vis_ConnectNumber(c, 1, &nn);
    vis_ConnectNumber(c, 4, &ne);
    EXPECT_EQ(nn, e.points[0] + e.points[1]);
    EXPECT_EQ(ne, e.cells[0] + e.cells[1]);
    double x[3];
    // The last node lies in the second block, so its coordinates are right just when the first
    // block's nodes were counted in. The last three entries of e.xyz are its x, y and z.
    int node = nn;
    vis_ConnectCoordsdv(c, 1, &node, (double(*)[3])x);
    EXPECT_NEAR(x[0], e.xyz[e.xyz.size() - 3], 1e-5);
    EXPECT_NEAR(x[2], e.xyz[e.xyz.size() - 1], 1e-5);
    // two blocks of 3D cells: six face sets each
    vsy_HashTable* faces = nullptr;
    vis_ModelGetHashTable(m, 2116, &faces);
    int nsets = 0;
    // Without a table the count stays 0 and the check below fails, so a missing set table is
    // reported rather than followed as a null pointer.
    if (faces)
        vsy_HashTableCount(faces, &nsets);
    EXPECT_EQ(nsets, 12);

    vis_State* st = vis_StateBegin();
    vis_RProp* rp = vis_RPropBegin();
    vis_RPropDef(rp, 1, 0);
    // The dataset name selects what the manager loads into the state; here it is the density of
    // the appended Q file.
    vis_RPropSetDatasetName(rp, "DENS.N:1");
    vdm_LManLoadState(lm, st, rp);
    EXPECT_EQ(vdm_LManError(lm), 0);
    float d = 0;
    // Density has one value per node, so a single float is enough room. Asking for the last node
    // again checks the second block's offset, now for the solution.
    vis_StateData(st, 1, &node, &d);
    EXPECT_NEAR(d, e.density.back(), 1e-5);
    vis_RPropEnd(rp);
    vis_StateEnd(st);
    // The objects loaded into the model are freed while the model still lists them, and the model
    // itself afterwards. The mesh pointer c must not be used from here on.
    vis_ModelFreeObjects(m);
    vis_ModelEnd(m);
    vdm_LManEnd(lm);
}
} // namespace test_vdm_plot3d
