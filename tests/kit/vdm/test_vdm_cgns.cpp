// The CGNS reader: real files kept by the CGNS project, and small files
// written here through the CGNS library itself.
#include "../kit_mesh_counts.h"
#include "kit/kit_test_util.h"
#include "vdm_cgnsfun.h"
#include "vdm_cgnsvlib.h"
#include "vdm_cgnsvlib_impl.h"
#include "vdm_attribute.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vis_connect.h"
#include "vis_eprop.h"
#include "vis_gridfun.h"
#include "vis_model.h"
#include "vis_rprop.h"
#include "vis_state.h"
#include "vis_units.h"
#include "vis_coordsys.h"
#include "vdm_nametab.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vis_sprop.h"
#include "vdm_propdef.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace test_vdm_cgns
{
using kittest::ReportCapture;

// The name is joined on with no separator, so the slash has to come from the "cgns/" handed to
// DataPath.
std::string dataFile(const char* name)
{
    return corvex_test::DataPath("cgns/") + name;
}

// The file name depends on the argument alone, so two calls with the same name give the same file,
// within a test and across tests. A test that needs a source and an output side by side must pass
// two different names. Files are left in place afterwards; File and Writer remove a leftover
// before they write.
std::string tempFile(const char* name)
{
    return ::testing::TempDir() + "corvex_cgns_" + name;
}

// the library table back to the CGNS library's own functions, whatever a
// test replaced
struct TableGuard
{
    // A failing ASSERT leaves the test by a return, and the destructor still runs then. Without
    // the reset a replaced function would stay in the shared table and fail the tests that follow
    // in the same process.
    ~TableGuard() { vdm_CGNSFunReset(); }
};

// Holds one library object for the length of a scope and ends it on each way out, a failed ASSERT
// included. The mesh the library read is reached through it, so pointers taken from mesh() are
// used only while the Lib is alive. It is not meant to be copied, since two copies would end the
// same object.
struct Lib
{
    vdm_CGNSVLib* p = vdm_CGNSVLibBegin();
    ~Lib() { vdm_CGNSVLibEnd(p); }
    // The pointer starts as null, so a library that has no mesh to offer gives null here; the
    // failed open in LibraryFailuresAreReported is checked that way. The mesh may be built during
    // this very call, which is why some tests look at the declared datasets before they ask for
    // it.
    vis_Connect* mesh()
    {
        vis_Connect* c = nullptr;
        vdm_CGNSVLibGetObject(p, &c);
        return c;
    }
    // Returns the error state left by the open. Asking for the error also clears it, as
    // OperationErrors shows, so a test must judge the open by this return value; a later
    // vdm_CGNSVLibError speaks only of what happened since.
    int open(const std::string& path)
    {
        vdm_CGNSVLibOpen(p, 0, path.c_str(), VDM_CGNS_LIBTYPE);
        return vdm_CGNSVLibError(p);
    }
};

// The buffer takes up to 1000 numbers and is cut to the count the mesh reports. For polygons and
// polyhedra the count is not the number of distinct nodes: loops are closed by repeating their
// first node, so a cube stored as a polyhedron gives 6 faces of 5 entries, 30 in all.
std::vector<int> nodesOf(vis_Connect* c, int id)
{
    std::vector<int> ix(1000, 0);
    int n = 0;
    vis_ConnectElemNode(c, id, &n, ix.data());
    ix.resize((size_t)n);
    return ix;
}

// The start value -99 keeps "nothing was stored" apart from a stored 0, which the tests read as no
// value of that kind. The call takes arrays of ids and values; here it is used with one of each.
int elemAssoc(vis_Connect* c, int type, int id)
{
    int v = -99;
    vis_ConnectElemAssoc(c, type, 1, &id, &v);
    return v;
}

// Starts from -9 so that a call that stores no shape fails the comparison instead of passing by
// chance. The three further numbers of the topology are taken only because the call wants
// somewhere to put them.
int shapeOf(vis_Connect* c, int id)
{
    int s = -9, i, j, k;
    vis_ConnectTopology(c, id, &s, &i, &j, &k);
    return s;
}

// The coordinates come back as doubles and many tests compare them exactly. That holds because the
// written positions are small whole numbers or binary fractions; where a value goes through a sine
// or a mean, the tests use a tolerance or a float comparison instead.
std::vector<double> xyz(vis_Connect* c, int id)
{
    double x[1][3] = {{0, 0, 0}};
    vis_ConnectCoordsdv(c, 1, &id, x);
    return {x[0][0], x[0][1], x[0][2]};
}

// ------------------------------------------------------------ file writer
struct File
{
    int fn = 0;
    // The base that the writing methods put their zones into. A test that writes several bases
    // assigns the new base number here before it adds zones, as FirstBaseWithZonesIsRead does.
    int B = 1;
    // cell is the dimension of the cells and phys the number of coordinates, so 2, 3 means
    // surfaces in space. A leftover file is removed first so that nothing of an earlier run
    // remains. The checks are EXPECT because a fatal gtest assertion returns from the function and
    // cannot be used in a constructor.
    explicit File(const std::string& path, int cell = 3, int phys = 3, const char* base = "Base")
    {
        std::remove(path.c_str());
        EXPECT_EQ(cg_open(path.c_str(), CG_MODE_WRITE, &fn), 0) << cg_get_error();
        EXPECT_EQ(cg_base_write(fn, base, cell, phys, &B), 0);
    }
    // Closing completes the file on disk. This is why the tests put a File into a block of its
    // own: the reader may open the path only after that block has ended.
    ~File() { cg_close(fn); }
    // A zero nk makes a two-dimensional zone and a zero nj as well a one-dimensional one. An
    // extent of 1 is different: it keeps the index direction but gives it no cells, which is how
    // the NI=1 and NJ=1 cases of StructuredZones are made.
    int structured(const char* name, int ni, int nj, int nk)
    {
        int idim = nk ? 3 : (nj ? 2 : 1);
        // The array holds the node counts, then the cell counts, each idim long, and zeros for the
        // rest, which structured zones require. For 3 x 3 x 3 it reads 3 3 3 2 2 2 0 0 0; for a
        // plane of 3 x 3 it reads 3 3 2 2 followed by zeros.
        cgsize_t size[9] = {0};
        int n[3] = {ni, nj, nk};
        for (int d = 0; d < idim; d++)
        {
            size[d] = n[d];
            // One cell fewer than nodes, except that a direction with a single node has 0 cells.
            size[idim + d] = n[d] > 1 ? n[d] - 1 : 0;
        }
        int Z = 0;
        EXPECT_EQ(cg_zone_write(fn, B, name, size, Structured, &Z), 0) << cg_get_error();
        int64_t total = (int64_t)ni * (nj ? nj : 1) * (nk ? nk : 1);
        std::vector<double> x, y, z;
        // i runs fastest, then j, then k, the order in which CGNS stores structured arrays. The
        // node at zero-based (i, j, k) gets number 1 + i + ni * (j + nj * k), and the spacings 1,
        // 10 and 100 let a test read the indices off a position: node 14 of a 3 x 3 x 3 block lies
        // at (1, 10, 100).
        for (int k = 0; k < (nk ? nk : 1); k++)
            for (int j = 0; j < (nj ? nj : 1); j++)
                for (int i = 0; i < ni; i++)
                {
                    x.push_back(i);
                    y.push_back(10 * j);
                    z.push_back(100 * k);
                }
        EXPECT_EQ((int64_t)x.size(), total);
        // A plane zone hands over no z values by default, so its file has no CoordinateZ and the
        // reader has to supply the zero itself.
        coords(Z, x, y, idim == 3 || cellDim3 ? &z : nullptr);
        return Z;
    }
    bool cellDim3 = false;
    // a zone of one unit tetrahedron in a section of its own
    int tet(const char* name, const char* section = "t")
    {
        // The zone takes nodes 1 to 4 and element number 1. Tests that add boundary faces to this
        // zone must therefore number them from 2 on.
        int Z = unstructured(name, 4, 1);
        std::vector<double> x = {0, 1, 0, 0}, y = {0, 0, 1, 0}, z = {0, 0, 0, 1};
        coords(Z, x, y, &z);
        // The parameter named section hides the method of that name, so the call has to go through
        // this.
        this->section(Z, section, TETRA_4, 1, 1, {1, 2, 3, 4});
        return Z;
    }
    // ncell counts the cells of the base's own dimension. Boundary faces do not belong in it: a
    // zone with two tetrahedra and four skin triangles passes 2. The number returned is the zone
    // index that the other writing calls expect.
    int unstructured(const char* name, int nnode, int ncell)
    {
        cgsize_t size[3] = {nnode, ncell, 0};
        int Z = 0;
        EXPECT_EQ(cg_zone_write(fn, B, name, size, Unstructured, &Z), 0) << cg_get_error();
        return Z;
    }
    // A null ny or z leaves that component out of the file, which is how a file with an incomplete
    // coordinate set is made. The library takes the number of values from the zone's size, so each
    // vector must hold at least as many entries as the zone has nodes.
    void coords(int Z, const std::vector<double>& x, const std::vector<double>& y,
                const std::vector<double>* z, const char* nx = "CoordinateX",
                const char* ny = "CoordinateY", const char* nz = "CoordinateZ")
    {
        int C;
        EXPECT_EQ(cg_coord_write(fn, B, Z, RealDouble, nx, x.data(), &C), 0) << cg_get_error();
        if (ny)
        {
            EXPECT_EQ(cg_coord_write(fn, B, Z, RealDouble, ny, y.data(), &C), 0);
        }
        if (z)
        {
            EXPECT_EQ(cg_coord_write(fn, B, Z, RealDouble, nz, z->data(), &C), 0);
        }
    }
    // conn is the plain node list for types of fixed size and the list with leading numbers for
    // MIXED, NGON_n and NFACE_n. The range from start to end has to match the number of elements
    // in conn. A nonzero nbndry marks the section as boundary elements; with 0 the faces are
    // ordinary elements that only a condition can turn into boundary.
    void section(int Z, const char* name, ElementType_t type, int start, int end,
                 const std::vector<cgsize_t>& conn, int nbndry = 0)
    {
        int S;
        // These three types have elements of varying length and need the offsets built below; the
        // other types take the simple call and return at once.
        if (type != MIXED && type != NGON_n && type != NFACE_n)
        {
            EXPECT_EQ(cg_section_write(fn, B, Z, name, type, start, end, nbndry, conn.data(), &S),
                      0)
                << cg_get_error();
            return;
        }
        // each element leads with its type (MIXED) or its count
        std::vector<cgsize_t> offsets = {0};
        // Offsets say where each element begins, with one more entry for the end. A mixed section
        // of a PYRA_14, a BAR_3 and a QUAD_9 takes 1 + 14, 1 + 3 and 1 + 9 numbers and gives 0,
        // 15, 19, 29. Since n is not negative, pos moves on by at least one each round and the
        // loop ends.
        size_t pos = 0;
        while (pos < conn.size())
        {
            int n = 0;
            if (type == MIXED)
                cg_npe((ElementType_t)conn[pos], &n);
            else
                n = (int)conn[pos];
            pos += (size_t)n + 1;
            offsets.push_back((cgsize_t)pos);
        }
        EXPECT_EQ(cg_poly_section_write(fn, B, Z, name, type, start, end, nbndry, conn.data(),
                                        offsets.data(), &S),
                  0)
            << cg_get_error();
    }
};

// ------------------------------------------------------------ datasets

int findDataset(vdm_CGNSVLib* p, const std::string& name)
{
    // Returns the zero-based position of the first dataset with exactly this name, or -1. The
    // position is what vdm_CGNSVLibReadDataset takes, but it holds only for the library's present
    // list, so the tests look it up again for each library they open.
    vdm_Library* l = nullptr;
    vdm_LibFrame_GetLibrary(p, &l);
    int n = 0;
    vdm_LibraryNumDataset(l, &n);
    for (int i = 0; i < n; i++)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(l, i, &d);
        char dn[256];
        int64_t lrec;
        int nrow, ncol, type;
        vdm_DatasetInq(d, dn, &lrec, &nrow, &ncol, &type);
        if (name == dn)
            return i;
    }
    return -1;
}

// Lists the datasets that carry an object. The results do, as do the coordinates of a moving
// grid's steps, while the plain mesh datasets such as X.N do not and are left out. The order is
// the library's own, so the comparisons made with this list check the order as well as the names.
std::vector<std::string> resultNames(vdm_CGNSVLib* p)
{
    vdm_Library* l = nullptr;
    vdm_LibFrame_GetLibrary(p, &l);
    int n = 0;
    vdm_LibraryNumDataset(l, &n);
    std::vector<std::string> out;
    for (int i = 0; i < n; i++)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(l, i, &d);
        void* obj = nullptr;
        vdm_DatasetGetObject(d, &obj);
        char dn[256];
        int64_t lrec;
        int nrow, ncol, type;
        vdm_DatasetInq(d, dn, &lrec, &nrow, &ncol, &type);
        if (obj)
            out.push_back(dn);
    }
    return out;
}

// The length comes from the dataset's declaration, so the read must deliver exactly lrec values.
// The fill of -7 makes places that the read leaves untouched stand out. The error state is not
// looked at here; tests that provoke a failure ask for it afterwards.
std::vector<float> readFloats(vdm_CGNSVLib* p, int idst)
{
    vdm_Library* l = nullptr;
    vdm_LibFrame_GetLibrary(p, &l);
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(l, idst, &d);
    char dn[256];
    int64_t lrec = 0;
    int nrow, ncol, type;
    vdm_DatasetInq(d, dn, &lrec, &nrow, &ncol, &type);
    std::vector<float> v((size_t)lrec, -7.f);
    vdm_CGNSVLibReadDataset(p, idst, v.data());
    return v;
}

// Reads through the float helper and then copies the bits instead of converting the values, which
// works because int and float both take 4 bytes here. An empty dataset skips the copy, as the
// vectors may then have no storage to point at.
std::vector<int> readInts(vdm_CGNSVLib* p, int idst)
{
    std::vector<float> raw = readFloats(p, idst);
    std::vector<int> v(raw.size());
    if (!raw.empty())
        memcpy(v.data(), raw.data(), sizeof(int) * raw.size());
    return v;
}

std::string attribute(vdm_CGNSVLib* p, int idst, const char* name)
{
    vdm_Library* l = nullptr;
    vdm_LibFrame_GetLibrary(p, &l);
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(l, idst, &d);
    int idx[1] = {-1}, count = 0;
    vdm_DatasetSearchAttribute(d, name, 1, idx, &count);
    if (count < 1)
        return "<none>";
    vdm_Attribute* a = nullptr;
    vdm_DatasetGetAttribute(d, idx[0], &a);
    char text[256] = {0};
    vdm_AttributeString(a, text);
    return text;
}

// ------------------------------------------------------------ real files

TEST(VdmCGNS, Version30FileMatchesIndependentReading)
{
    // The block has 21 x 17 x 9 nodes, which is 3213, and 20 x 16 x 8 cells, which is 2560. The
    // boundary counts follow from the same sizes: two ends of 16 x 8 = 128 faces, and four side
    // walls of together 2 x (20 x 16 + 20 x 8) = 960.
    Lib lib;
    ASSERT_EQ(lib.open(dataFile("cgnslib_vers-3000.cgns")), 0);
    vis_Connect* c = lib.mesh();
    ASSERT_NE(c, nullptr);
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    EXPECT_EQ(nn, 3213);
    // 2560 hexahedra and 128 + 128 + 960 boundary quadrilaterals
    EXPECT_EQ(ne, 2560 + 1216);
    // one zone, nothing merged: mesh node k is file node k
    EXPECT_EQ(xyz(c, 1), (std::vector<double>{0, 0, 0}));
    // Node 1607 is the middle of the block: 1 + 10 + 21 * 8 + 357 * 4, with 21 nodes to a row and
    // 21 * 17 = 357 to a layer.
    EXPECT_EQ(xyz(c, 1607), (std::vector<double>{10, 8, 4}));
    EXPECT_EQ(xyz(c, 3213), (std::vector<double>{20, 16, 8}));
    // the file stores 18 for its 8-node hexahedra (the 3.0 numbering); read
    // by the file's version they are HEXA_8
    EXPECT_EQ(shapeOf(c, 1), SYS_SHAPE_HEXAHEDRON);
    // The first cell shows the steps between neighbours: +1 along a row, +21 to the next row, so
    // 22 and 23, and +357 to the next layer, so 358, 359, 380 and 379.
    EXPECT_EQ(nodesOf(c, 1), (std::vector<int>{1, 2, 23, 22, 358, 359, 380, 379}));
    EXPECT_EQ(elemAssoc(c, 8, 1), 17);
    EXPECT_EQ(elemAssoc(c, 0, 1), 1);
    EXPECT_EQ(shapeOf(c, 2561), SYS_SHAPE_QUADRILATERAL);
    EXPECT_EQ(nodesOf(c, 2561), (std::vector<int>{1, 358, 379, 22}));
    // The boundary elements follow the 2560 cells in section order, so the first end covers 2561
    // to 2688, the second starts at 2689 and the side walls at 2817. The first end uses nodes 1
    // and 22 of the first column, the second end nodes 21 and 42 of the last.
    EXPECT_EQ(nodesOf(c, 2689), (std::vector<int>{21, 42, 399, 378}));
    EXPECT_EQ(nodesOf(c, 2817), (std::vector<int>{1, 358, 359, 2}));
    EXPECT_EQ(elemAssoc(c, 0, 2561), 2);
    char part[81];
    vis_ConnectPartName(c, elemAssoc(c, 3, 2817), part);
    EXPECT_STREQ(part, "SidewallElem");

    // the model parameters name the format and the file's version
    vdm_Library* l = nullptr;
    vdm_LibFrame_GetLibrary(lib.p, &l);
    int idst[4] = {-1}, count = 0;
    vdm_LibrarySearchDataset(l, "PARAMETER.HOL.T", 1, idst, &count);
    ASSERT_EQ(count, 1);
    // The buffer is filled with x so that padding can be told from bytes that were not written.
    // The text comes in records of 80 characters: the first holds the base name padded with blanks
    // up to position 79, the second starts with the format name and has the version 16 characters
    // further on.
    std::vector<char> hol(800, 'x');
    vdm_CGNSVLibReadDataset(lib.p, idst[0], hol.data());
    EXPECT_EQ(std::string(hol.data(), 4), "Base");
    EXPECT_EQ(hol[79], ' ');
    EXPECT_EQ(std::string(hol.data() + 80, 4), "CGNS");
    // This comparison reads up to a terminating zero, so it also requires the version text to end
    // right after the point.
    EXPECT_STREQ(hol.data() + 96, "3.");
    vdm_LibrarySearchDataset(l, "PARAMETER.INT.T", 1, idst, &count);
    ASSERT_EQ(count, 1);
    std::vector<int> par(200, -1);
    vdm_CGNSVLibReadDataset(lib.p, idst[0], par.data());
    EXPECT_EQ(par[0], 3213);
    EXPECT_EQ(par[1], 3776);
    EXPECT_EQ(par[13], 26);
    vdm_LibrarySearchDataset(l, "X.N", 1, idst, &count);
    ASSERT_EQ(count, 1);
    std::vector<float> x(3 * 3213, -1.f);
    vdm_CGNSVLibReadDataset(lib.p, idst[0], x.data());
    // Three values per node, stored node by node, so node k starts at 3 * (k - 1). Index 3 * 1606
    // is the x of node 1607 and 3 * 3212 + 2 the z of the last node.
    EXPECT_FLOAT_EQ(x[3 * 1606 + 0], 10.f);
    EXPECT_FLOAT_EQ(x[3 * 3212 + 2], 8.f);
    vdm_CGNSVLibClose(lib.p);
    EXPECT_EQ(vdm_CGNSVLibError(lib.p), 0);
}

// The CGNS library here (3.4) refuses files of later versions itself: the
// open reports its text instead of reading them.
TEST(VdmCGNS, LaterVersionFilesReportTheLibrarysRefusal)
{
    for (const char* name : {"cgnslib_vers-3110_hdf5-110.cgns", "cgnslib_vers-4400.cgns"})
    {
        // The capture is made before the Lib, so it is already listening when the file is opened
        // and outlives the library, which ends first.
        ReportCapture cap;
        Lib lib;
        std::string path = dataFile(name);
        EXPECT_EQ(lib.open(path), SYS_ERROR_FILE) << name;
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].name, "vdm_CGNSVLibOpen");
        // rfind with position 0 can match only at the very start, so a result of 0 means the text
        // begins with this prefix. The tests use the same form wherever the CGNS library's own
        // wording follows and must not be relied on.
        EXPECT_EQ(cap.reports()[0].text.rfind("filename= " + path + "\nCGNS Error: ", 0), 0u);
        EXPECT_NE(cap.reports()[0].text.find("more recent version"), std::string::npos);
        // and says which library this program reads with
        EXPECT_NE(cap.reports()[0].text.find("The file was written by a newer CGNS library; this "
                                             "program reads files of CGNS library 3.4 and older."),
                  std::string::npos)
            << cap.reports()[0].text;
        // still open: Close frees what was made
        vdm_CGNSVLibClose(lib.p);
        EXPECT_EQ(vdm_CGNSVLibError(lib.p), 0);
    }
}

// The library formats its refusal, path and all, into a small buffer: a long
// path must neither abort the program nor stop a readable file from opening.
TEST(VdmCGNS, LongPathsOpenAndReportWithoutOverflow)
{
    // The 200 characters in the folder name alone push the paths past 250 characters, whatever the
    // temporary folder is; the assertion on path.size() below makes sure of it.
    std::string dir = ::testing::TempDir() + "corvex_cgns_" + std::string(200, 'd');
    mkdir(dir.c_str(), 0755);
    // Copies a stored file into the long folder in blocks of 64 KB and returns the new path. If
    // either file cannot be opened, the expectation fails and the loop is skipped, so no null
    // stream is read or written.
    auto copyTo = [&](const char* name) {
        std::string to = dir + "/" + name;
        FILE* in = std::fopen(dataFile(name).c_str(), "rb");
        FILE* out = std::fopen(to.c_str(), "wb");
        EXPECT_TRUE(in && out) << name;
        char buf[65536];
        size_t n;
        while (in && out && (n = std::fread(buf, 1, sizeof buf, in)) > 0)
            std::fwrite(buf, 1, n, out);
        if (in)
            std::fclose(in);
        if (out)
            std::fclose(out);
        return to;
    };
    {
        Lib lib;
        std::string path = copyTo("cgnslib_vers-3000.cgns");
        ASSERT_GT(path.size(), 250u);
        ASSERT_EQ(lib.open(path), 0);
        int nn = 0, ne = 0;
        vis_ConnectInq(lib.mesh(), &nn, &ne);
        EXPECT_EQ(nn, 3213);
        EXPECT_EQ(ne, 3776);
        vdm_CGNSVLibClose(lib.p);
    }
    for (const char* name : {"cgnslib_vers-3110_hdf5-110.cgns", "cgnslib_vers-4400.cgns"})
    {
        // These files are refused because of their version, so the library produces the long
        // message that names the file. The loop checks that the whole path survives in that
        // message and not a shortened one.
        ReportCapture cap;
        Lib lib;
        std::string path = copyTo(name);
        EXPECT_EQ(lib.open(path), SYS_ERROR_FILE) << name;
        ASSERT_EQ(cap.reports().size(), 1u);
        const std::string& text = cap.reports()[0].text;
        EXPECT_EQ(text.rfind("filename= " + path + "\nCGNS Error: ", 0), 0u) << text;
        EXPECT_NE(text.find("more recent version"), std::string::npos) << text;
        // the library's own text names the real file, not the short name it was given
        EXPECT_NE(text.find("The file " + path), std::string::npos) << text;
        vdm_CGNSVLibClose(lib.p);
        // The copies have to go before the folder: rmdir removes a folder only when it is empty.
        // The copy made in the first block is removed at the end of the test.
        std::remove(path.c_str());
    }
    {
        // A file that does not exist takes another way to failure than one that is refused, yet
        // the report has to begin in the same form and name the full path.
        ReportCapture cap;
        Lib lib;
        std::string path = dir + "/missing.cgns";
        EXPECT_EQ(lib.open(path), SYS_ERROR_FILE);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].text.rfind("filename= " + path + "\nCGNS Error: ", 0), 0u);
        vdm_CGNSVLibClose(lib.p);
    }
    std::remove((dir + "/cgnslib_vers-3000.cgns").c_str());
    rmdir(dir.c_str());
}

// ------------------------------------------------------------ structured

TEST(VdmCGNS, StructuredZones)
{
    struct Case
    {
        // The name of the case, added to each message because the checks run in a loop and would
        // otherwise not say which block failed.
        const char* what;
        int ni, nj, nk;
        // The expected counts, the kit shape and the element type number that the reader keeps
        // under association 8. A block that is one node thick loses a dimension: 1 x 3 x 3 nodes
        // give 4 quadrilaterals, and 4 x 1 x 1 nodes give 3 lines.
        int nodes, elems, shape, code;
        std::vector<int> first;
        int ijk[3];
    };
    // The flat blocks number their nodes over the two remaining directions, so NI=1 and NJ=1 both
    // expect the first quadrilateral to be 1, 2, 5, 4 with rows of three. The index sizes in the
    // last column keep the direction of size 1.
    const Case cases[] = {
        {"3x3x3",
         3,
         3,
         3,
         27,
         8,
         SYS_SHAPE_HEXAHEDRON,
         17,
         {1, 2, 5, 4, 10, 11, 14, 13},
         {3, 3, 3}},
        {"NI=1", 1, 3, 3, 9, 4, SYS_SHAPE_QUADRILATERAL, 7, {1, 2, 5, 4}, {1, 3, 3}},
        {"NJ=1", 3, 1, 3, 9, 4, SYS_SHAPE_QUADRILATERAL, 7, {1, 2, 5, 4}, {3, 1, 3}},
        {"line", 4, 1, 1, 4, 3, SYS_SHAPE_LINE, 3, {1, 2}, {4, 1, 1}},
    };
    for (const Case& k : cases)
    {
        std::string path = tempFile("structured.cgns");
        {
            File f(path);
            f.structured("blk", k.ni, k.nj, k.nk);
        }
        Lib lib;
        ASSERT_EQ(lib.open(path), 0) << k.what;
        vis_Connect* c = lib.mesh();
        int nn = 0, ne = 0;
        vis_ConnectInq(c, &nn, &ne);
        EXPECT_EQ(nn, k.nodes) << k.what;
        EXPECT_EQ(ne, k.elems) << k.what;
        EXPECT_EQ(shapeOf(c, 1), k.shape) << k.what;
        EXPECT_EQ(nodesOf(c, 1), k.first) << k.what;
        EXPECT_EQ(elemAssoc(c, 8, 1), k.code) << k.what;
        // The part must report its three index sizes as written, with 1 for the flat direction, so
        // that structured data can still be addressed although the cells are of a lower dimension.
        int ijk[3] = {0, 0, 0};
        vis_ConnectPartIJK(c, 1, ijk);
        EXPECT_EQ(std::vector<int>(ijk, ijk + 3), std::vector<int>(k.ijk, k.ijk + 3)) << k.what;
        // node 2 is i = 2 of the first row
        EXPECT_EQ(xyz(c, 2)[0], k.ni > 1 ? 1.0 : 0.0) << k.what;
    }
}

TEST(VdmCGNS, AxisymmetricBaseMarksItsCells)
{
    std::string path = tempFile("axi.cgns");
    {
        // A base of two-dimensional cells with two coordinates. The axis written below passes
        // through the origin along x and belongs to the base, not to the zone, so each of the four
        // cells has to receive the mark.
        File f(path, 2, 2);
        f.structured("plane", 3, 3, 0);
        float pt[2] = {0, 0}, ax[2] = {1, 0};
        ASSERT_EQ(cg_axisym_write(f.fn, f.B, pt, ax), 0) << cg_get_error();
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    vis_Connect* c = lib.mesh();
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    EXPECT_EQ(nn, 9);
    ASSERT_EQ(ne, 4);
    for (int e = 1; e <= 4; e++)
        EXPECT_EQ(elemAssoc(c, 25, e), 3);
    // The fourth cell is the second one in both directions of the 3 x 3 node plane, which gives
    // the node numbers 5, 6, 9 and 8 going round.
    EXPECT_EQ(nodesOf(c, 4), (std::vector<int>{5, 6, 9, 8}));
    // Node 9 is the last in both directions, at 2 and 10 * 2. The file holds no third coordinate,
    // and the reader fills in 0.
    EXPECT_EQ(xyz(c, 9), (std::vector<double>{2, 20, 0}));
}

// ------------------------------------------------------------ unstructured

std::vector<double> seq(int n, double scale)
{
    // Gives 0, scale, 2 * scale and so on, n values long. The tests use it for coordinates where
    // only the numbering matters; a scale of 0 gives a vector of zeros.
    std::vector<double> v;
    for (int i = 0; i < n; i++)
        v.push_back(scale * i);
    return v;
}

TEST(VdmCGNS, MixedSectionPutsNodesInKitOrder)
{
    std::string path = tempFile("mixed.cgns");
    {
        File f(path);
        // The zone declares one cell because only the pyramid is a volume element; the line and
        // the quadrilateral share its nodes and do not count.
        int Z = f.unstructured("z", 14, 1);
        std::vector<double> x = seq(14, 1), y = seq(14, 2), z = seq(14, 3);
        f.coords(Z, x, y, &z);
        // In a mixed section each element starts with its type code, followed by its nodes. The
        // pyramid's nodes are given as 1 to 14, so each number is also the node's position in the
        // CGNS order, and the expected list further down can be read as the reordering itself.
        std::vector<cgsize_t> conn = {PYRA_14};
        for (int i = 1; i <= 14; i++)
            conn.push_back(i);
        conn.insert(conn.end(), {BAR_3, 1, 2, 3, QUAD_9, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        f.section(Z, "all", MIXED, 1, 3, conn);
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    vis_Connect* c = lib.mesh();
    EXPECT_EQ(shapeOf(c, 1), SYS_SHAPE_PYRAMID);
    // CGNS lists the four base corners, the apex, the four base edge middles, the four rising edge
    // middles and the base centre. The kit goes by layers: the base as three rows of three (1 6 2,
    // 9 14 7, 4 8 3), the middle layer as two rows of two (10 11, 13 12), then the apex 5.
    EXPECT_EQ(nodesOf(c, 1), (std::vector<int>{1, 6, 2, 9, 14, 7, 4, 8, 3, 10, 11, 13, 12, 5}));
    EXPECT_EQ(elemAssoc(c, 8, 1), PYRA_14);
    EXPECT_EQ(elemAssoc(c, 0, 1), 1);
    // The middle node of a quadratic line stands last in CGNS and between the two ends in the kit,
    // so 1, 2, 3 becomes 1, 3, 2.
    EXPECT_EQ(nodesOf(c, 2), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(elemAssoc(c, 0, 2), 2); // a line in a volume base
    EXPECT_EQ(shapeOf(c, 3), SYS_SHAPE_QUADRILATERAL);
    EXPECT_EQ(nodesOf(c, 3), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(xyz(c, 14), (std::vector<double>{13, 26, 39}));
}

// a unit cube as six quadrilateral faces and one polyhedron using two of
// them with a negative sign
TEST(VdmCGNS, PolygonsAndPolyhedron)
{
    std::string path = tempFile("poly.cgns");
    const std::vector<std::vector<cgsize_t>> faces = {{1, 4, 3, 2}, {5, 6, 7, 8}, {1, 2, 6, 5},
                                                      {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}};
    {
        File f(path);
        int Z = f.unstructured("cube", 8, 1);
        std::vector<double> x = {0, 1, 1, 0, 0, 1, 1, 0}, y = {0, 0, 1, 1, 0, 0, 1, 1},
                            z = {0, 0, 0, 0, 1, 1, 1, 1};
        f.coords(Z, x, y, &z);
        // The polygon section wants each face led by its number of nodes, so the six faces become
        // 6 * 5 = 30 numbers.
        std::vector<cgsize_t> ngon;
        for (const auto& q : faces)
        {
            ngon.push_back(4);
            ngon.insert(ngon.end(), q.begin(), q.end());
        }
        f.section(Z, "fluid-Pg", NGON_n, 1, 6, ngon);
        // The polyhedron is led by its number of faces. The other numbers are the element numbers
        // of the faces in the section before, and a negative one means that the face is used
        // turned round. Element 7 follows directly on the faces 1 to 6.
        f.section(Z, "fluid-Ph", NFACE_n, 7, 7, {6, 1, -2, 3, 4, -5, 6});
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    vis_Connect* c = lib.mesh();
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    EXPECT_EQ(nn, 8);
    ASSERT_EQ(ne, 1); // every face belongs to the polyhedron
    EXPECT_EQ(shapeOf(c, 1), SYS_SHAPE_POLYHEDRON);
    // Builds the expected list face by face: the loop is closed with its first node and reversed
    // where the sign is negative. Face 2 with nodes 5, 6, 7, 8 becomes 5, 6, 7, 8, 5 and then 5,
    // 8, 7, 6, 5.
    std::vector<int> want;
    const int sign[6] = {1, -1, 1, 1, -1, 1};
    for (int k = 0; k < 6; k++)
    {
        std::vector<int> loop(faces[(size_t)k].begin(), faces[(size_t)k].end());
        loop.push_back(loop[0]);
        if (sign[k] < 0)
            std::reverse(loop.begin(), loop.end());
        want.insert(want.end(), loop.begin(), loop.end());
    }
    EXPECT_EQ(nodesOf(c, 1), want);
    char part[81];
    vis_ConnectPartName(c, elemAssoc(c, 3, 1), part);
    // The two sections differ only in the endings -Pg and -Ph. The part takes what they have in
    // common.
    EXPECT_STREQ(part, "fluid");
}

TEST(VdmCGNS, PolygonOnlyZoneClosesEachLoop)
{
    std::string path = tempFile("ngon.cgns");
    {
        // Cells of dimension 2 in three-dimensional space. With no volume cells in the base, the
        // polygon itself is the cell and must be kept as an element of its own.
        File f(path, 2, 3);
        int Z = f.unstructured("plate", 5, 1);
        std::vector<double> x = {0, 1, 2, 1, 0}, y = {0, 0, 1, 2, 1}, z(5, 0.0);
        f.coords(Z, x, y, &z);
        f.section(Z, "pent", NGON_n, 1, 1, {5, 1, 2, 3, 4, 5});
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    vis_Connect* c = lib.mesh();
    EXPECT_EQ(shapeOf(c, 1), SYS_SHAPE_POLYGON);
    EXPECT_EQ(nodesOf(c, 1), (std::vector<int>{1, 2, 3, 4, 5, 1}));
    // The polygon has the full dimension of its base and gets the value 1, as volume cells do in
    // the other tests; the faces and lines of a volume base get 2.
    EXPECT_EQ(elemAssoc(c, 0, 1), 1);
}

TEST(VdmCGNS, ZonesJoinIntoOneMeshWithZoneNamedParts)
{
    std::string path = tempFile("twozones.cgns");
    {
        File f(path);
        for (const char* zn : {"left", "right"})
        {
            int Z = f.unstructured(zn, 4, 1);
            // The second zone stands 5 further along x, so the two do not touch and a position
            // tells the zones apart.
            double o = zn[0] == 'l' ? 0 : 5;
            std::vector<double> x = {o, o + 1, o + 1, o}, y = {0, 0, 1, 1}, z = {0, 0, 0, 1};
            f.coords(Z, x, y, &z);
            f.section(Z, "tets", TETRA_4, 1, 1, {1, 2, 3, 4});
        }
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    vis_Connect* c = lib.mesh();
    // The numbering goes on from zone to zone: nodes 1 to 4 of the second zone become 5 to 8
    // because the first zone has four nodes.
    EXPECT_EQ(nodesOf(c, 2), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(xyz(c, 5), (std::vector<double>{5, 0, 0}));
    char part[81];
    vis_ConnectPartName(c, elemAssoc(c, 3, 2), part);
    // Both sections are called "tets", so the zone name is put in front and keeps the two parts
    // apart. In files with a single zone the part has the section's name alone.
    EXPECT_STREQ(part, "right.tets");
}

TEST(VdmCGNS, CylindricalCoordinatesAndRefusedCombinations)
{
    std::string path = tempFile("cyl.cgns");
    {
        File f(path);
        int Z = f.unstructured("z", 4, 1);
        // Node 1 has radius 2, angle pi / 2 and height 1, which is the point (0, 2, 1). The other
        // nodes lie at angle 0.
        std::vector<double> r = {2, 1, 1, 1}, t = {M_PI / 2, 0, 0, 0}, z = {1, 0, 2, 3};
        f.coords(Z, r, t, &z, "CoordinateR", "CoordinateTheta", "CoordinateZ");
        f.section(Z, "t", TETRA_4, 1, 1, {1, 2, 3, 4});
    }
    {
        Lib lib;
        ASSERT_EQ(lib.open(path), 0);
        std::vector<double> x = xyz(lib.mesh(), 1);
        // The cosine of the rounded pi / 2 is not exactly 0, hence the tolerance for x and y. The
        // height is passed through unchanged and can be compared exactly.
        EXPECT_NEAR(x[0], 0, 1e-6);
        EXPECT_NEAR(x[1], 2, 1e-6);
        EXPECT_EQ(x[2], 1);
    }
    {
        File f(path);
        int Z = f.unstructured("z", 4, 1);
        std::vector<double> r = {1, 1, 1, 1};
        // Writes only CoordinateR, without an angle or a height. A radius alone does not determine
        // a position, and the open has to say which component it could not use.
        f.coords(Z, r, r, nullptr, "CoordinateR", nullptr);
        f.section(Z, "t", TETRA_4, 1, 1, {1, 2, 3, 4});
    }
    ReportCapture cap;
    Lib lib;
    EXPECT_EQ(lib.open(path), SYS_ERROR_FILE);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports()[0].text, "Invalid coordinate component CoordinateR");
}

// ------------------------------------------------------------ element types

TEST(VdmCGNS, ElementTypesMapByFileVersion)
{
    struct Case
    {
        // The same number can mean different types in different file versions: 27 is a polygon of
        // 5 nodes in a 2.5 file and has no kit form in a 3.0 file. That is why the version is an
        // input of the mapping.
        int type;
        float version;
        // result is 0 for a type that can be mapped and 1 otherwise. Shape and node count are
        // compared only for a result of 0. A polyhedron has 0 nodes here, as its size varies from
        // element to element.
        int result, shape, nodes;
    };
    // before 3.0 every code above 22 is a polygon of code - 22 nodes; from
    // 3.0 on the codes above 23 are higher-order types without a kit form
    const Case cases[] = {
        {27, 2.5f, 0, SYS_SHAPE_POLYGON, 5},
        {23, 2.5f, 0, SYS_SHAPE_POLYGON, 1},
        {27, 3.0f, 1, 0, 0},
        {24, 3.4f, 1, 0, 0},
        {56, 3.4f, 1, 0, 0},
        {23, 3.0f, 0, SYS_SHAPE_POLYHEDRON, 0},
        {21, 3.4f, 0, SYS_SHAPE_PYRAMID, 13},
        {17, 3.0f, 0, SYS_SHAPE_HEXAHEDRON, 8},
        {0, 3.4f, 1, 0, 0},
        {1, 3.4f, 1, 0, 0},
    };
    for (const Case& k : cases)
    {
        int shape = -9, maxi, maxj, maxk, variant, nodes = -9;
        int r =
            vdm_CGNSVLibElemType(k.type, k.version, &shape, &maxi, &maxj, &maxk, &variant, &nodes);
        EXPECT_EQ(r, k.result) << k.type << " " << k.version;
        if (r == 0)
        {
            EXPECT_EQ(shape, k.shape) << k.type;
            EXPECT_EQ(nodes, k.nodes) << k.type;
        }
    }
}

// a higher-order section the kit has no form for ends its zone; the next
// zone is still read
TEST(VdmCGNS, UnmappedSectionTypeEndsOnlyItsZone)
{
    std::string path = tempFile("bar4.cgns");
    {
        File f(path);
        int Z = f.unstructured("a", 4, 1);
        std::vector<double> x = seq(4, 1), y = seq(4, 0), z = seq(4, 0);
        f.coords(Z, x, y, &z);
        // BAR_4 is a type that the files of this version may hold but the kit cannot represent.
        // Its number, 24, is the one that appears in the report.
        f.section(Z, "cubic", BAR_4, 1, 1, {1, 2, 3, 4});
        Z = f.unstructured("b", 4, 1);
        f.coords(Z, x, y, &z);
        f.section(Z, "t", TETRA_4, 1, 1, {1, 2, 3, 4});
    }
    ReportCapture cap;
    Lib lib;
    EXPECT_EQ(lib.open(path), SYS_ERROR_FILE);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "Invalid shape= 24");
    vis_Connect* c = lib.mesh();
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    EXPECT_EQ(ne, 1);
    // The surviving tetrahedron has nodes 5 to 8: zone a keeps its four nodes in the mesh although
    // its elements are dropped, so the numbering of zone b is the same as if nothing had failed.
    EXPECT_EQ(nodesOf(c, 1), (std::vector<int>{5, 6, 7, 8}));
}

TEST(VdmCGNS, NodeNumbersOutsideTheZoneAreRefused)
{
    std::string path = tempFile("badnode.cgns");
    {
        File f(path);
        int Z = f.unstructured("a", 4, 2);
        std::vector<double> x = seq(4, 1), y = seq(4, 0), z = seq(4, 0);
        f.coords(Z, x, y, &z);
        // The second tetrahedron names node 5 in a zone of 4 nodes. The first is valid, and the
        // count of 1 below shows that elements before the bad one are kept while the open still
        // returns an error.
        f.section(Z, "t", TETRA_4, 1, 2, {1, 2, 3, 4, 1, 2, 3, 5});
    }
    ReportCapture cap;
    Lib lib;
    EXPECT_EQ(lib.open(path), SYS_ERROR_FILE);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_NE(cap.reports()[0].text.find("node number outside the zone"), std::string::npos);
    int nn = 0, ne = 0;
    vis_ConnectInq(lib.mesh(), &nn, &ne);
    EXPECT_EQ(ne, 1);
}

// ------------------------------------------------------------ bases

TEST(VdmCGNS, FirstBaseWithZonesIsRead)
{
    std::string path = tempFile("bases.cgns");
    {
        // Two bases without zones come before the one to be read, so taking base 1 by default
        // would find no mesh.
        File f(path, 3, 3, "empty1");
        int B;
        ASSERT_EQ(cg_base_write(f.fn, "empty2", 3, 3, &B), 0);
        ASSERT_EQ(cg_base_write(f.fn, "full", 3, 3, &B), 0);
        // From here on the writing methods use the third base; without this the block would land
        // in the first one.
        f.B = B;
        f.structured("blk", 2, 2, 2);
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    // Base numbers start at 1 as in the CGNS library, so the third base is 3.
    EXPECT_EQ(lib.p->base, 3);
    EXPECT_EQ(std::string(lib.p->basename, 4), "full");
    int nn = 0, ne = 0;
    vis_ConnectInq(lib.mesh(), &nn, &ne);
    EXPECT_EQ(ne, 1);
}

// ------------------------------------------------------------ failures

int failOpen(const char*, int, int*)
{
    return CG_ERROR;
}
int failNzones(int, int, int*)
{
    return CG_ERROR;
}
int failCoordRead(int, int, int, const char*, DataType_t, const cgsize_t*, const cgsize_t*, void*)
{
    return CG_ERROR;
}
int failZoneRead(int, int, int, char*, cgsize_t*)
{
    return CG_ERROR;
}
int failNfamilies(int, int, int*)
{
    return CG_ERROR;
}
// Lets the real read fill in the name and the sizes, then raises the node count to 2000000001, one
// above the limit that the expected report names. No file of that size is needed to reach the
// check.
int hugeZoneRead(int fn, int B, int Z, char* name, cgsize_t* size)
{
    int r = cg_zone_read(fn, B, Z, name, size);
    size[0] = 2000000001;
    return r;
}
// Fails for the first zone only. The second zone goes through to the library, which lets the test
// see that one bad zone does not stop the others.
int failElementsOfZone1(int fn, int B, int Z, int S, cgsize_t* conn, cgsize_t* parent)
{
    return Z == 1 ? CG_ERROR : cg_elements_read(fn, B, Z, S, conn, parent);
}

TEST(VdmCGNS, LibraryFailuresAreReported)
{
    std::string path = tempFile("fail.cgns");
    {
        File f(path);
        for (const char* zn : {"a", "b"})
        {
            int Z = f.unstructured(zn, 4, 1);
            std::vector<double> x = seq(4, 1), y = seq(4, 1), z = seq(4, 1);
            f.coords(Z, x, y, &z);
            f.section(Z, "t", TETRA_4, 1, 1, {1, 2, 3, 4});
        }
    }
    struct Case
    {
        const char* what;
        // Puts one failing function into the table. The lambdas capture nothing, which is what
        // allows them to be stored as plain function pointers.
        void (*install)(vdm_CGNSFun*);
        const char* name;
        std::string textStart;
        int elems; // -1: no mesh expected
    };
    // Each case fails one step of the open. Names and texts differ with the place of failure, and
    // the last column says how much of the two-tetrahedra mesh survives: no mesh object when the
    // file does not open, an empty mesh when the counts or the zone data fail, one element when
    // only zone 1 loses its connectivity.
    const Case cases[] = {
        {"open", [](vdm_CGNSFun* t) { t->open = failOpen; }, "vdm_CGNSVLibOpen",
         "filename= " + path + "\nCGNS Error: ", -1},
        {"nzones", [](vdm_CGNSFun* t) { t->nzones = failNzones; }, "vdm_CGNSVLib_Open",
         "Unable to read number of zones\nCGNS Error: ", 0},
        {"nfamilies", [](vdm_CGNSFun* t) { t->nfamilies = failNfamilies; }, "vdm_CGNSVLib_Open",
         "Unable to read number of families\nCGNS Error: ", 0},
        {"zone_read", [](vdm_CGNSFun* t) { t->zone_read = failZoneRead; }, "vdm_CGNSVLibOpen",
         "Unable to read information for zone= 1\nCGNS Error: ", 0},
        {"coord_read", [](vdm_CGNSFun* t) { t->coord_read = failCoordRead; }, "vdm_CGNSVLibOpen",
         "Unable to read coords for zone= 1, coord= 0\nCGNS Error: ", 0},
        {"size", [](vdm_CGNSFun* t) { t->zone_read = hugeZoneRead; }, "vdm_CGNSVLibOpen",
         "Internal node limit of 2000000000 reached", 0},
        {"elements", [](vdm_CGNSFun* t) { t->elements_read = failElementsOfZone1; },
         "vdm_CGNSVLibOpen", "CGNS Error: ", 1},
    };
    for (const Case& k : cases)
    {
        // The guard comes first and is therefore destroyed last, after the library has ended, so
        // the table changes back only when nothing of this case uses it any more. Each round
        // starts again from the real functions.
        TableGuard guard;
        k.install(vdm_CGNSFunGet());
        ReportCapture cap;
        Lib lib;
        EXPECT_NE(lib.open(path), 0) << k.what;
        ASSERT_FALSE(cap.reports().empty()) << k.what;
        EXPECT_EQ(cap.reports()[0].name, k.name) << k.what;
        EXPECT_EQ(cap.reports()[0].text.rfind(k.textStart, 0), 0u)
            << k.what << ": " << cap.reports()[0].text;
        vis_Connect* c = lib.mesh();
        if (k.elems < 0)
            EXPECT_EQ(c, nullptr) << k.what;
        else
        {
            int nn = 0, ne = 0;
            // In the cases with 0 elements either no mesh or an empty one is accepted, so the
            // counts are asked for only when there is an object.
            if (c)
                vis_ConnectInq(c, &nn, &ne);
            EXPECT_EQ(ne, k.elems) << k.what;
        }
        vdm_CGNSVLibClose(lib.p);
    }
}

TEST(VdmCGNS, OperationErrors)
{
    ReportCapture cap;
    Lib lib;
    // None of these calls has an open file behind it. They must report and return, one report
    // each, in the order of the calls.
    vdm_CGNSVLibClose(lib.p);
    vdm_CGNSVLibSetSearch(lib.p, 4);
    vdm_CGNSVLibSetWriteFileType(lib.p, 3);
    ASSERT_EQ(cap.reports().size(), 3u);
    EXPECT_EQ(cap.reports()[0].text, "Library not open");
    EXPECT_EQ(cap.reports()[1].name, "vdm_CGNSVLibSetSearch");
    EXPECT_EQ(cap.reports()[1].text, "search= 4");
    EXPECT_EQ(cap.reports()[2].text, "type= 3");
    // The first query gives the error and clears it, the second finds nothing. The rest of the
    // tests count on this when they ask for the error once after each step.
    EXPECT_EQ(vdm_CGNSVLibError(lib.p), SYS_ERROR_ENUM);
    EXPECT_EQ(vdm_CGNSVLibError(lib.p), 0);
}

// The library hands itself to the callback as the first argument. The abort is requested from
// inside the open, which is the only time the test gets control while it runs.
void abortAtFirstCall(void* obj, void*)
{
    vdm_CGNSVLibAbort((vdm_CGNSVLib*)obj);
}

TEST(VdmCGNS, ProgressStagesAndAbort)
{
    std::string path = tempFile("abort.cgns");
    {
        File f(path);
        f.structured("blk", 2, 2, 2);
    }
    {
        Lib lib;
        ASSERT_EQ(lib.open(path), 0);
        // A complete open leaves the progress answer at 3. An aborted one must stay below that,
        // which proves that it did stop early.
        EXPECT_EQ(lib.p->frame.intanswer, 3);
    }
    Lib lib;
    vdm_CGNSVLibSetCallback(lib.p, abortAtFirstCall, nullptr);
    // An abort is the user's wish and not an error, so the open returns 0. The abort flag is also
    // down again afterwards, ready for the next operation.
    EXPECT_EQ(lib.open(path), 0);
    EXPECT_EQ(lib.p->frame.abort, 0);
    EXPECT_LT(lib.p->frame.intanswer, 3);
}
// ------------------------------------------------------------ flow solutions

TEST(VdmCGNS, Version30FileFlowSolution)
{
    Lib lib;
    ASSERT_EQ(lib.open(dataFile("cgnslib_vers-3000.cgns")), 0);
    EXPECT_EQ(resultNames(lib.p), (std::vector<std::string>{"DENS.N:1", "PRES.N:1"}));
    // n, first and last from the independent reading
    std::vector<float> pres = readFloats(lib.p, findDataset(lib.p, "PRES.N:1"));
    // One value per node of the file's 3213, so the dataset length agrees with the mesh.
    ASSERT_EQ(pres.size(), 3213u);
    EXPECT_EQ(pres.front(), 0.f);
    EXPECT_EQ(pres.back(), 16.f);
    EXPECT_EQ(*std::max_element(pres.begin(), pres.end()), 16.f);
    std::vector<float> dens = readFloats(lib.p, findDataset(lib.p, "DENS.N:1"));
    EXPECT_EQ(dens.back(), 20.f);
    EXPECT_EQ(*std::min_element(dens.begin(), dens.end()), 0.f);
    EXPECT_EQ(attribute(lib.p, findDataset(lib.p, "DENS.N:1"), "DataSource"), "Density");
}

struct SolFile
{
    // Can be replaced before write() is called, as the test with undefined values does.
    std::string path = tempFile("sol.cgns");
    // two tetrahedra zones of 4 nodes; fields given per zone
    void write(const std::vector<std::vector<std::pair<std::string, std::vector<double>>>>& zones,
               GridLocation_t loc = Vertex, const char* solname = "FlowSolution")
    {
        // The file lives only inside write(), so it is closed and complete when the call returns
        // and the caller can open it at once. A failed ASSERT in here returns from write() and not
        // from the test.
        File f(path);
        for (size_t z = 0; z < zones.size(); z++)
        {
            std::string zn = "zone" + std::to_string(z + 1);
            int Z = f.unstructured(zn.c_str(), 4, 1);
            std::vector<double> x = {0, 1, 0, 0}, y = {0, 0, 1, 0}, w = {0, 0, 0, 1};
            // Moves each zone 10 further along x, which keeps the tetrahedra apart. The first zone
            // stays at the origin.
            for (double& v : x)
                v += 10.0 * (double)z;
            f.coords(Z, x, y, &w);
            f.section(Z, "tet", TETRA_4, 1, 1, {1, 2, 3, 4});
            int S = 0, F = 0;
            ASSERT_EQ(cg_sol_write(f.fn, f.B, Z, solname, loc, &S), 0) << cg_get_error();
            // The library takes the number of values from the zone and the location: the vectors
            // need 4 entries for Vertex and 1 for CellCenter. Too short a vector would be read
            // past its end.
            for (const auto& fld : zones[z])
                ASSERT_EQ(cg_field_write(f.fn, f.B, Z, S, RealDouble, fld.first.c_str(),
                                         fld.second.data(), &F),
                          0)
                    << cg_get_error();
        }
    }
};

TEST(VdmCGNS, VelocityComponentsFormOneVector)
{
    SolFile sf;
    sf.write({{{"VelocityX", {1, 2, 3, 4}},
               {"VelocityY", {5, 6, 7, 8}},
               {"VelocityZ", {9, 10, 11, 12}},
               {"Swirl", {0.5, 0.5, 0.5, 0.5}}}});
    Lib lib;
    ASSERT_EQ(lib.open(sf.path), 0);
    // The three arrays disappear into one vector dataset. Swirl is no name the reader knows, so it
    // is kept as UNKNOWN with the file's own name in brackets, and the DataSource attribute holds
    // that name as well.
    EXPECT_EQ(resultNames(lib.p), (std::vector<std::string>{"V.N:1", "UNKNOWN.[Swirl].N:1"}));
    std::vector<float> v = readFloats(lib.p, findDataset(lib.p, "V.N:1"));
    // The file stores component after component, the dataset node after node: node 1 gets 1, 5, 9
    // from the three arrays and node 2 gets 2, 6, 10.
    EXPECT_EQ(v, (std::vector<float>{1, 5, 9, 2, 6, 10, 3, 7, 11, 4, 8, 12}));
    int swirl = findDataset(lib.p, "UNKNOWN.[Swirl].N:1");
    EXPECT_EQ(attribute(lib.p, swirl, "DataSource"), "Swirl");
    EXPECT_EQ(readFloats(lib.p, swirl), (std::vector<float>(4, 0.5f)));
}

TEST(VdmCGNS, TwoZonesFeedOneDataset)
{
    SolFile sf;
    sf.write({{{"Pressure", {1, 2, 3, 4}}}, {{"Pressure", {5, 6, 7, 8}}}});
    Lib lib;
    ASSERT_EQ(lib.open(sf.path), 0);
    // The field has the same name in both zones, so there is one dataset over the whole mesh,
    // filled in node order, the second zone behind the first.
    EXPECT_EQ(resultNames(lib.p), (std::vector<std::string>{"PRES.N:1"}));
    EXPECT_EQ(readFloats(lib.p, findDataset(lib.p, "PRES.N:1")),
              (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(VdmCGNS, CellCenterFieldsAndNamedQuantities)
{
    SolFile sf;
    // The same quantities under names that carry more than the quantity: a suffix, a leading word
    // and a section mark. The qualifier has to move into the brackets of the dataset name while
    // the base stays PRES or TEMP.
    sf.write({{{"Pressure_TOT", {3}},
               {"Total_Temperature", {4}},
               {"SecTopPressure", {5}},
               {"Temperature", {6}}}},
             CellCenter);
    Lib lib;
    ASSERT_EQ(lib.open(sf.path), 0);
    // The E in the names says that the values belong to elements, because the solution was written
    // at cell centres.
    EXPECT_EQ(resultNames(lib.p), (std::vector<std::string>{"PRES.[TOT].E:1", "TEMP.[TOT].E:1",
                                                            "PRES.[Section=TOP].E:1", "TEMP.E:1"}));
    EXPECT_EQ(readFloats(lib.p, findDataset(lib.p, "TEMP.E:1")), (std::vector<float>{6}));
}

TEST(VdmCGNS, CylindricalVelocitySetsTheNodeSystem)
{
    SolFile sf;
    sf.write({{{"VelocityR", {1, 1, 1, 1}},
               {"VelocityTheta", {2, 2, 2, 2}},
               {"VelocityZ", {3, 3, 3, 3}}}});
    Lib lib;
    ASSERT_EQ(lib.open(sf.path), 0);
    int v = findDataset(lib.p, "V.N:1");
    ASSERT_GE(v, 0);
    // The components stay in the cylindrical directions; the link names the dataset that says in
    // which system each node's values are given.
    EXPECT_EQ(attribute(lib.p, v, "Link.Cid"), "DOF.CID.N");
    // One node is looked up directly in the mesh. Its system number must agree with the one in the
    // linked dataset, or readers of the two would turn the same vector differently.
    int id = 3, cs = 0;
    vis_ConnectNodeAssoc(lib.mesh(), 4, 1, &id, &cs);
    EXPECT_EQ(cs, 3);
    // the dataset the link names holds each node's system
    int cid = findDataset(lib.p, "DOF.CID.N");
    ASSERT_GE(cid, 0);
    std::vector<int> ids(8, -1);
    vdm_CGNSVLibReadDataset(lib.p, cid, ids.data());
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 4), std::vector<int>(4, 3));
    EXPECT_GE(findDataset(lib.p, "CSYS.T"), 0);
}

TEST(VdmCGNS, UndefinedValuesWhereAZoneLacksTheField)
{
    std::string path = tempFile("undef.cgns");
    {
        SolFile sf;
        sf.path = path;
        // Each zone has a field that the other lacks. PRES.N:1 still covers all 8 nodes, so the
        // last four places have no value in the file.
        sf.write({{{"Pressure", {1, 2, 3, 4}}}, {{"Density", {5, 6, 7, 8}}}});
    }
    for (int mode1 : {0, 1})
    {
        Lib lib;
        // Mode 1 selects what stands in the places without data. It is set before the open here.
        vdm_LibFrame_SetMode(lib.p, 1, mode1);
        ASSERT_EQ(lib.open(path), 0);
        std::vector<float> v = readFloats(lib.p, findDataset(lib.p, "PRES.N:1"));
        ASSERT_EQ(v.size(), 8u);
        EXPECT_EQ(v[3], 4.f);
        uint32_t bits = 0;
        // The bits are compared and not the values: 0xffffffff read as a float is a NaN, which
        // compares unequal even to itself. Index 4 is the first node of the zone that has no
        // pressure.
        std::memcpy(&bits, &v[4], 4);
        EXPECT_EQ(bits, mode1 ? 0xffffffffu : 0u);
    }
}

int failFieldRead(int, int, int, int, const char*, DataType_t, const cgsize_t*, const cgsize_t*,
                  void*)
{
    return CG_ERROR;
}

TEST(VdmCGNS, FieldReadFailureIsReported)
{
    SolFile sf;
    sf.write({{{"Pressure", {1, 2, 3, 4}}}});
    Lib lib;
    ASSERT_EQ(lib.open(sf.path), 0);
    // The function is replaced after the open. The failure still shows, because field values are
    // fetched from the file when the dataset is read and not before.
    TableGuard guard;
    vdm_CGNSFunGet()->field_read = failFieldRead;
    ReportCapture cap;
    // The returned values do not matter in this call, only the report and the error it causes.
    readFloats(lib.p, findDataset(lib.p, "PRES.N:1"));
    EXPECT_EQ(vdm_CGNSVLibError(lib.p), SYS_ERROR_FILE);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vdm_CGNSVLibReadDataset");
    EXPECT_EQ(
        cap.reports()[0].text.rfind("Unable to read Pressure for zone= 1, sol= 1\nCGNS Error: ", 0),
        0u);
    // what was in the buffer is not left there
    EXPECT_EQ(readFloats(lib.p, findDataset(lib.p, "PRES.N:1")), std::vector<float>(4, 0.f));
}
// ------------------------------------------------------------ interfaces, conditions

// zone 2's nodes: (a, b, c) at the place given by place(a, b, c)
template <class Place> int structuredAt(File& f, const char* name, Place place)
{
    // A block of 3 x 3 x 3 nodes with 2 x 2 x 2 cells whose shape is decided by the caller. The
    // indices handed to place() start at 1, like the ranges of the interface calls, while
    // File::structured counts from 0.
    cgsize_t size[9] = {3, 3, 3, 2, 2, 2, 0, 0, 0};
    int Z = 0;
    EXPECT_EQ(cg_zone_write(f.fn, f.B, name, size, Structured, &Z), 0);
    std::vector<double> x, y, z;
    for (int c = 1; c <= 3; c++)
        for (int b = 1; b <= 3; b++)
            for (int a = 1; a <= 3; a++)
            {
                std::vector<double> v = place(a, b, c);
                x.push_back(v[0]);
                y.push_back(v[1]);
                z.push_back(v[2]);
            }
    f.coords(Z, x, y, &z);
    return Z;
}

TEST(VdmCGNS, OneToOneInterfaceMergesAtTheMean)
{
    std::string path = tempFile("1to1.cgns");
    {
        File f(path);
        int Z1 = f.structured("left", 3, 3, 3);
        // the right block starts where the left one ends, 0.1 further on
        int Z2 = structuredAt(
            f, "right",
            [](int a, int b, int c) {
                return std::vector<double>{2.1 + (a - 1), 10.0 * (b - 1), 100.0 * (c - 1)};
            });
        // r1 is the i = 3 side of the left block, d1 the i = 1 side of the right one, each given
        // by its first and last node. The transform 1, 2, 3 says that the three index directions
        // run alike on both sides.
        cgsize_t r1[6] = {3, 1, 1, 3, 3, 3}, d1[6] = {1, 1, 1, 1, 3, 3};
        int t[3] = {1, 2, 3}, I;
        ASSERT_EQ(cg_1to1_write(f.fn, f.B, Z1, "lr", "right", r1, d1, t, &I), 0) << cg_get_error();
        // The same interface written from the other side. The nine pairs now appear twice in the
        // file and must still be merged once: 27 + 27 - 9 nodes.
        ASSERT_EQ(cg_1to1_write(f.fn, f.B, Z2, "rl", "left", d1, r1, t, &I), 0);
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    vis_Connect* c = lib.mesh();
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    EXPECT_EQ(nn, 27 + 27 - 9);
    EXPECT_EQ(ne, 16);
    // the right block's first cell starts on the shared face
    std::vector<int> first = nodesOf(c, 9);
    // The right block's first cell begins with its node (1,1,1), which is now the left block's
    // node 3. The fourth node, (1,2,1), is node 6, one row of three further on.
    EXPECT_EQ(first[0], 3);
    EXPECT_EQ(first[3], 6);
    std::vector<double> x = xyz(c, 3);
    // The left block has the face at 2.0 and the right one at 2.1; the shared node is put halfway.
    EXPECT_FLOAT_EQ((float)x[0], 2.05f);
    // a node of the left block off the face stays where it is
    EXPECT_EQ(xyz(c, 2)[0], 1.0);
}

TEST(VdmCGNS, OneToOneInterfaceWithTransform)
{
    std::string path = tempFile("transform.cgns");
    {
        File f(path);
        int Z1 = f.structured("left", 3, 3, 3);
        // donor (a, 1, c) lies on receiver (3, a, c): receiver i runs along
        // donor -j, receiver j along donor i
        structuredAt(f, "turned",
                     [](int a, int b, int c) {
                         return std::vector<double>{2.0 + (b - 1), 10.0 * (a - 1), 100.0 * (c - 1)};
                     });
        cgsize_t r1[6] = {3, 1, 1, 3, 3, 3}, d1[6] = {1, 1, 1, 3, 1, 3};
        // Entry by entry: receiver i runs along donor j backwards, receiver j along donor i, and k
        // along k. Read with the identity instead, node (2,1,1) of the donor would be paired with
        // the wrong receiver node or with none.
        int t[3] = {-2, 1, 3}, I;
        // Only the left block records the interface here, unlike the test before. One side is
        // enough to join the nodes.
        ASSERT_EQ(cg_1to1_write(f.fn, f.B, Z1, "lt", "turned", r1, d1, t, &I), 0) << cg_get_error();
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    vis_Connect* c = lib.mesh();
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    EXPECT_EQ(nn, 45);
    // donor (1,1,1) is receiver (3,1,1) = node 3; donor (2,1,1) receiver
    // (3,2,1) = node 6
    std::vector<int> first = nodesOf(c, 9);
    EXPECT_EQ(first[0], 3);
    EXPECT_EQ(first[1], 6);
    // merged nodes sit where both blocks put them
    for (int id : first)
    {
        std::vector<double> x = xyz(c, id);
        EXPECT_GE(x[0], 2.0) << id;
    }
}

TEST(VdmCGNS, WallConditionOverTwoZonesIsOneNodeSet)
{
    std::string path = tempFile("bcwall.cgns");
    {
        File f(path);
        for (const char* zn : {"a", "b"})
        {
            int Z = f.unstructured(zn, 4, 1);
            std::vector<double> x = seq(4, 1), y = seq(4, 2), z = seq(4, 3);
            if (zn[0] == 'b')
                for (double& v : x)
                    v += 10;
            f.coords(Z, x, y, &z);
            f.section(Z, "t", TETRA_4, 1, 1, {1, 2, 3, 4});
            // Nodes 2 and 4 of the zone's own numbering. In the mesh the second zone starts after
            // four nodes, so its two become 6 and 8.
            cgsize_t pts[2] = {2, 4};
            int BC;
            ASSERT_EQ(cg_boco_write(f.fn, f.B, Z, "inner", BCWall, PointList, 2, pts, &BC), 0)
                << cg_get_error();
        }
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    void* ptr = nullptr;
    // The conditions of both zones have the same name and type, so they end up in set number 1.
    // The lookup of number 2 further down finds nothing, which shows that no second set was made.
    vsy_HashTableLookup(lib.p->nodesets, 1, &ptr);
    ASSERT_NE(ptr, nullptr);
    vis_IdTran* set = (vis_IdTran*)ptr;
    char name[81];
    vis_IdTranGetName(set, name);
    EXPECT_STREQ(name, "inner");
    int spec = -1, n = 0;
    vis_IdTranGetSpec(set, &spec);
    EXPECT_EQ(spec, 3);
    vis_IdTranInq(set, &n);
    std::vector<int> ids;
    for (int i = 1; i <= n; i++)
    {
        int id = 0;
        vis_IdTranGetId(set, i, &id);
        ids.push_back(id);
    }
    EXPECT_EQ(ids, (std::vector<int>{2, 4, 6, 8}));
    ptr = nullptr;
    vsy_HashTableLookup(lib.p->nodesets, 2, &ptr);
    EXPECT_EQ(ptr, nullptr);
    EXPECT_GE(findDataset(lib.p, "SET.NODE.T:1"), 0);
}

TEST(VdmCGNS, ConditionOnBoundaryElementsMarksThem)
{
    std::string path = tempFile("bcelem.cgns");
    {
        File f(path);
        int Z = f.unstructured("z", 4, 1);
        std::vector<double> x = {0, 1, 0, 0}, y = {0, 0, 1, 0}, z = {0, 0, 0, 1};
        f.coords(Z, x, y, &z);
        f.section(Z, "fluid", TETRA_4, 1, 1, {1, 2, 3, 4});
        // Elements 2 and 3 are the two skin triangles after the single tetrahedron, marked as
        // boundary by the last argument. Only element 2 is named by the condition below.
        f.section(Z, "skin", TRI_3, 2, 3, {1, 2, 3, 1, 2, 4}, 2);
        // Element 1 is the tetrahedron itself. It is in the list on purpose, to see that a volume
        // cell does not become a wall.
        cgsize_t pts[2] = {1, 2};
        int BC;
        // the CGNS library keeps an element list as points at FaceCenter
        ASSERT_EQ(cg_boco_write(f.fn, f.B, Z, "bottom", BCWall, ElementList, 2, pts, &BC), 0);
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    vis_Connect* c = lib.mesh();
    EXPECT_EQ(elemAssoc(c, 0, 2), 14);
    EXPECT_EQ(elemAssoc(c, 37, 2), 1);
    EXPECT_EQ(elemAssoc(c, 12, 2), 3);
    // the volume element in the list is not a boundary element
    EXPECT_EQ(elemAssoc(c, 37, 1), 0);
    // not in the condition: keeps the boundary marker of its section
    EXPECT_EQ(elemAssoc(c, 37, 3), 1);
}

// the boundary elements each condition names become an element set of the
// condition's name; a boundary element no condition names is in none
TEST(VdmCGNS, ConditionsOnBoundaryElementsBecomeElementSets)
{
    std::string path = tempFile("bcsets.cgns");
    {
        File f(path);
        int Z = f.unstructured("z", 5, 2);
        std::vector<double> x = {0, 1, 0, 0, 1}, y = {0, 0, 1, 0, 1}, z = {0, 0, 0, 1, 1};
        f.coords(Z, x, y, &z);
        f.section(Z, "fluid", TETRA_4, 1, 2, {1, 2, 3, 4, 2, 3, 4, 5});
        f.section(Z, "skin", TRI_3, 3, 6, {1, 2, 3, 1, 2, 4, 2, 3, 5, 3, 4, 5}, 4);
        int BC;
        // The skin has elements 3 to 6. The wall takes 3 and 5, the inlet 4, and 6 is left to no
        // condition. The members of a set need not be neighbours.
        cgsize_t wall[2] = {3, 5}, inlet[1] = {4};
        ASSERT_EQ(cg_boco_write(f.fn, f.B, Z, "wall", BCWall, ElementList, 2, wall, &BC), 0);
        ASSERT_EQ(cg_boco_write(f.fn, f.B, Z, "inlet", BCInflow, ElementList, 1, inlet, &BC), 0);
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    std::map<std::string, std::vector<int>> sets;
    // Looks for one set more than the file has conditions, so a third set would show up in the
    // comparison. The sets are collected by their Name attribute and the test does not depend on
    // which condition is numbered first.
    for (int k = 1; k <= 3; k++)
    {
        int d = findDataset(lib.p, "SET.ELEM.T:" + std::to_string(k));
        if (d >= 0)
            sets[attribute(lib.p, d, "Name")] = readInts(lib.p, d);
    }
    EXPECT_EQ(sets, (std::map<std::string, std::vector<int>>{{"wall", {3, 5}}, {"inlet", {4}}}));
    // element 6 is a boundary element of no condition
    EXPECT_EQ(elemAssoc(lib.mesh(), 0, 6), 14);
}

// The real list is read first and then its first entry is overwritten with 999, which lies outside
// the zone of 4 nodes. Out of the nodes 1 and 3 only 3 is left to use.
int outOfZoneBoco(int fn, int B, int Z, int BC, cgsize_t* pts, void* normals)
{
    int r = cg_boco_read(fn, B, Z, BC, pts, normals);
    pts[0] = 999;
    return r;
}

TEST(VdmCGNS, ConditionPointsOutsideTheZoneAreLeftOut)
{
    std::string path = tempFile("bcout.cgns");
    {
        File f(path);
        int Z = f.unstructured("z", 4, 1);
        std::vector<double> x = seq(4, 1), y = seq(4, 2), z = seq(4, 3);
        f.coords(Z, x, y, &z);
        f.section(Z, "t", TETRA_4, 1, 1, {1, 2, 3, 4});
        cgsize_t pts[2] = {1, 3};
        int BC;
        ASSERT_EQ(cg_boco_write(f.fn, f.B, Z, "in", BCInflow, PointList, 2, pts, &BC), 0);
    }
    TableGuard guard;
    // Replaced after the file has been written and before it is opened; the open is what reads the
    // conditions. It is also expected to return 0, so a point outside the zone is passed over
    // without an error.
    vdm_CGNSFunGet()->boco_read = outOfZoneBoco;
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    void* ptr = nullptr;
    vsy_HashTableLookup(lib.p->nodesets, 1, &ptr);
    ASSERT_NE(ptr, nullptr);
    int n = 0, id = 0, spec = 0;
    vis_IdTranInq((vis_IdTran*)ptr, &n);
    vis_IdTranGetId((vis_IdTran*)ptr, 1, &id);
    vis_IdTranGetSpec((vis_IdTran*)ptr, &spec);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(spec, 10);
}
// ------------------------------------------------------------ writer

// a library opened for writing a new file
struct Writer
{
    vdm_CGNSVLib* p = vdm_CGNSVLibBegin();
    std::string path;
    // The status has to be set before the open, since it is what makes the library create the file
    // instead of reading it. The constructor does not judge the result: a test that cares asks
    // vdm_CGNSVLibError, and the refused paths are tested exactly that way.
    explicit Writer(const std::string& out) : path(out)
    {
        std::remove(path.c_str());
        vdm_LibFrame_SetStatus(p, 2);
        vdm_CGNSVLibOpen(p, 0, path.c_str(), VDM_CGNS_LIBTYPE);
    }
    ~Writer() { vdm_CGNSVLibEnd(p); }
};

// Writes the mesh alone, with no load cases, properties or units. The table is filled from the
// library first, and the write then goes to that library. Errors stay with the library, where the
// caller asks for them.
void writeModelOf(vis_Connect* c, vdm_CGNSVLib* lib)
{
    vis_Model* m = vis_ModelBegin();
    vis_ModelSetObject(m, VIS_CONNECT, c);
    // through the library's function table, as the library manager calls it
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_CGNSVLibDataFun(lib, df);
    vdm_DataFunWriteModel(df, m, 0);
    vdm_DataFunEnd(df);
    // The mesh belongs to the library that read it and is taken out before the model ends, so the
    // model holds nothing that is not its own.
    vis_ModelSetObject(m, VIS_CONNECT, nullptr);
    vis_ModelEnd(m);
}

// an element scalar of value 10 * element id
void writeElemScalar(vis_Connect* c, Writer& w, int type, int id1)
{
    // Makes a state with a value for every element of the mesh, boundary elements included:
    // element 2 gets 20. Which of the values reach the file is for the writer to decide. id1
    // becomes the number at the end of the dataset name when the file is read back, as in
    // PRES.E:1.
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    vis_State* s = vis_StateBegin();
    vis_StateDef(s, ne, SYS_ELEM, 0, SYS_SCALAR);
    vis_StateSetObject(s, 2070, gf);
    for (int e = 1; e <= ne; e++)
    {
        float v = 10.f * e;
        vis_StateSetData(s, e, &v);
    }
    vis_RProp* r = vis_RPropBegin();
    vis_RPropDef(r, SYS_ELEM, 0);
    vis_RPropSetType(r, type);
    vis_RPropSetIds(r, id1, 0, 0);
    vdm_CGNSVLibWriteState(w.p, r, s);
    // Ended in the reverse order of their making; the grid functions go last because the state was
    // given a pointer to them.
    vis_RPropEnd(r);
    vis_StateEnd(s);
    vis_GridFunEnd(gf);
}

// Runs the cgnscheck program of the CGNS tools, which must be found by the shell. Its output goes
// into a file beside the checked one, where it can be read after a failure. The result is true
// only if the program ran and returned 0.
bool cgnscheckPasses(const std::string& path)
{
    std::string cmd = "cgnscheck " + path + " > " + path + ".check 2>&1";
    return std::system(cmd.c_str()) == 0;
}

TEST(VdmCGNS, WriterRoundTripKeepsElementsAndCellValues)
{
    std::string src = tempFile("wsrc.cgns"), out = tempFile("wout.cgns");
    {
        File f(src);
        int Z = f.unstructured("z", 14, 2);
        std::vector<double> x = seq(14, 1), y = seq(14, 2), z = seq(14, 3);
        f.coords(Z, x, y, &z);
        // a boundary triangle first: its section leads the file
        f.section(Z, "wall", TRI_3, 1, 1, {1, 2, 3}, 1);
        // The mixed section holds a pyramid on nodes 1 to 13 and a tetrahedron on 1, 2, 3 and 14.
        // They have the numbers 2 and 3 because the wall triangle takes number 1.
        std::vector<cgsize_t> pyra = {PYRA_13};
        for (int i = 1; i <= 13; i++)
            pyra.push_back(i);
        pyra.insert(pyra.end(), {TETRA_4, 1, 2, 3, 14});
        f.section(Z, "fluid", MIXED, 2, 3, pyra);
    }
    Lib in;
    ASSERT_EQ(in.open(src), 0);
    vis_Connect* c = in.mesh();
    ASSERT_EQ(shapeOf(c, 2), SYS_SHAPE_PYRAMID);
    {
        Writer w(out);
        ASSERT_EQ(vdm_CGNSVLibError(w.p), 0);
        writeModelOf(c, w.p);
        EXPECT_EQ(vdm_CGNSVLibError(w.p), 0);
        // The state is written after the model, as its values are placed by the mesh that the
        // model brought. With the source numbering the triangle has 10, the pyramid 20 and the
        // tetrahedron 30.
        writeElemScalar(c, w, 19, 1);
        EXPECT_EQ(vdm_CGNSVLibError(w.p), 0);
        vdm_CGNSVLibClose(w.p);
        EXPECT_EQ(vdm_CGNSVLibError(w.p), 0);
    }
    EXPECT_TRUE(cgnscheckPasses(out));
    Lib back;
    ASSERT_EQ(back.open(out), 0);
    vis_Connect* b = back.mesh();
    int nn = 0, ne = 0;
    vis_ConnectInq(b, &nn, &ne);
    EXPECT_EQ(nn, 14);
    ASSERT_EQ(ne, 3);
    // the cells come first now, the boundary triangle after them
    EXPECT_EQ(elemAssoc(b, 8, 1), PYRA_13);
    // Element k of the new file is compared with its former number: 1 was 2, 2 was 3, and 3 was 1.
    // The nodes must come back in the same order, so the change to the CGNS order and back cancels
    // out.
    EXPECT_EQ(nodesOf(b, 1), nodesOf(c, 2));
    EXPECT_EQ(nodesOf(b, 2), nodesOf(c, 3));
    EXPECT_EQ(nodesOf(b, 3), nodesOf(c, 1));
    EXPECT_EQ(elemAssoc(b, 0, 3), 14);
    // the cell values sit on their cells: 20 on the pyramid, 30 on the tet
    int pres = findDataset(back.p, "PRES.E:1");
    ASSERT_GE(pres, 0);
    // The boundary triangle had the value 10 in the state, but the file holds values for cells
    // only, so it reads back as 0.
    EXPECT_EQ(readFloats(back.p, pres), (std::vector<float>{20, 30, 0}));
}

// two unit cubes side by side, each one polyhedron of six of the eleven
// faces, the shared face used with opposite signs; the faces numbered from
// faceFirst, the two cells from cellFirst
int twoCubes(File& f, int faceFirst, int cellFirst)
{
    int Z = f.unstructured("z", 12, 2);
    std::vector<double> x, y, z;
    for (int k = 0; k < 2; k++)
        for (int j = 0; j < 2; j++)
            for (int i = 0; i < 3; i++)
                x.push_back(i), y.push_back(j), z.push_back(k);
    f.coords(Z, x, y, &z);
    // Turns the zero-based place in the 3 x 2 x 2 lattice into the node number. The last node, (2,
    // 1, 1), gives 1 + 2 + 3 + 6 = 12.
    auto n = [](int i, int j, int k) { return (cgsize_t)(1 + i + 3 * j + 6 * k); };
    std::vector<std::vector<cgsize_t>> faces;
    // Each cube first gets its four faces below, above, in front and behind: 1 to 4 for the first
    // cube and 5 to 8 for the second. The three faces across x follow as 9, 10 and 11, and 10 is
    // the one between the cubes.
    for (int c = 0; c < 2; c++)
    {
        faces.push_back({n(c, 0, 0), n(c, 1, 0), n(c + 1, 1, 0), n(c + 1, 0, 0)});
        faces.push_back({n(c, 0, 1), n(c + 1, 0, 1), n(c + 1, 1, 1), n(c, 1, 1)});
        faces.push_back({n(c, 0, 0), n(c + 1, 0, 0), n(c + 1, 0, 1), n(c, 0, 1)});
        faces.push_back({n(c, 1, 0), n(c, 1, 1), n(c + 1, 1, 1), n(c + 1, 1, 0)});
    }
    faces.push_back({n(0, 0, 0), n(0, 0, 1), n(0, 1, 1), n(0, 1, 0)});
    faces.push_back({n(1, 0, 0), n(1, 1, 0), n(1, 1, 1), n(1, 0, 1)}); // shared
    faces.push_back({n(2, 0, 0), n(2, 1, 0), n(2, 1, 1), n(2, 0, 1)});
    std::vector<cgsize_t> ngon;
    for (const auto& q : faces)
    {
        ngon.push_back(4);
        ngon.insert(ngon.end(), q.begin(), q.end());
    }
    // Two groups of a count of 6 and six face numbers. Face 10 is used by the first cube as
    // written and by the second with a minus sign, since its outward direction is opposite for the
    // two.
    std::vector<cgsize_t> cells = {6, 1, 2, 3, 4, 9, 10, 6, 5, 6, 7, 8, -10, 11};
    // Moves the face references when the faces do not start at 1. The counts at places 0 and 7 are
    // no references and stay. The shift goes away from zero so that the sign survives: with faces
    // from 3 on, 10 becomes 12 and -10 becomes -12.
    for (size_t k = 0; k < cells.size(); k++)
        if (k != 0 && k != 7)
            cells[k] += cells[k] < 0 ? -(faceFirst - 1) : faceFirst - 1;
    // The section with the lower numbers is written first, so the file has its sections in
    // ascending element order either way. The faces take 11 numbers and the cells 2.
    if (faceFirst < cellFirst)
        f.section(Z, "box-Pg", NGON_n, faceFirst, faceFirst + 10, ngon);
    f.section(Z, "box-Ph", NFACE_n, cellFirst, cellFirst + 1, cells);
    if (faceFirst > cellFirst)
        f.section(Z, "box-Pg", NGON_n, faceFirst, faceFirst + 10, ngon);
    return Z;
}

// a cell-centred Pressure of 5 and 7 on a zone of two cells
void cellPressure(File& f, int Z)
{
    int S = 0, F = 0;
    // The two values stand in the order of the zone's cells and differ, so that a swap would be
    // noticed.
    const double pres[2] = {5, 7};
    ASSERT_EQ(cg_sol_write(f.fn, f.B, Z, "FlowSolution", CellCenter, &S), 0);
    ASSERT_EQ(cg_field_write(f.fn, f.B, Z, S, RealDouble, "Pressure", pres, &F), 0);
}

// cell-centred values follow the cells whether the faces are numbered
// before or after them
TEST(VdmCGNS, CellValuesOfPolyhedraFollowTheCells)
{
    struct Case
    {
        int faceFirst, cellFirst;
    };
    // In the first case the faces are 1 to 11 and the cells 12 and 13; in the second the cells are
    // 1 and 2 and the faces 3 to 13. Both have to give the same mesh and the same values.
    for (const Case& k : {Case{1, 12}, Case{3, 1}})
    {
        SCOPED_TRACE(k.faceFirst);
        std::string path = tempFile("polycells.cgns");
        {
            File f(path);
            int Z = twoCubes(f, k.faceFirst, k.cellFirst);
            cellPressure(f, Z);
        }
        Lib lib;
        ASSERT_EQ(lib.open(path), 0);
        vis_Connect* c = lib.mesh();
        ASSERT_EQ(shapeOf(c, 1), SYS_SHAPE_POLYHEDRON);
        // the first cell holds nodes 1 and 2, the second nodes 2 and 3
        std::vector<int> first = nodesOf(c, 1);
        // Node 1 belongs to the first cube alone and node 3 to the second alone, so these two
        // checks fix which cube is which before the values are compared.
        EXPECT_NE(std::find(first.begin(), first.end(), 1), first.end());
        std::vector<int> second = nodesOf(c, 2);
        EXPECT_NE(std::find(second.begin(), second.end(), 3), second.end());
        EXPECT_EQ(readFloats(lib.p, findDataset(lib.p, "PRES.E:1")),
                  (std::vector<float>{5, 7}));
    }
}

// the unit tetrahedron in grid; in sol a zone of its size without
// coordinates or elements: only a vertex field and a cell field
void gridAndSolution(const std::string& grid, const std::string& sol)
{
    {
        File g(grid);
        g.tet("zone1");
    }
    // The zone has the name and the size of the one in the grid file, but nothing from which a
    // mesh could be built.
    File f(sol);
    int Z = f.unstructured("zone1", 4, 1);
    int S = 0, F = 0;
    const double pres[4] = {1, 2, 3, 4}, temp[1] = {9};
    ASSERT_EQ(cg_sol_write(f.fn, f.B, Z, "Nodal", Vertex, &S), 0);
    ASSERT_EQ(cg_field_write(f.fn, f.B, Z, S, RealDouble, "Pressure", pres, &F), 0);
    // A solution node has a single location, so the cell field needs a second one beside the nodal
    // field.
    ASSERT_EQ(cg_sol_write(f.fn, f.B, Z, "Cells", CellCenter, &S), 0);
    ASSERT_EQ(cg_field_write(f.fn, f.B, Z, S, RealDouble, "Temperature", temp, &F), 0);
}

// a mesh given by SetConnect receives the solutions of a file that has no
// grid of its own; it is neither changed nor ended with the library
TEST(VdmCGNS, GivenMeshTakesTheSolutionsOfAFileWithoutAGrid)
{
    std::string grid = tempFile("given_grid.cgns"), sol = tempFile("given_sol.cgns");
    gridAndSolution(grid, sol);
    Lib a;
    ASSERT_EQ(a.open(grid), 0);
    vis_Connect* mesh = a.mesh();
    {
        Lib b;
        // The mesh is handed over before the open, so the library takes it as its own mesh and
        // reads only the results. The pointer comparison below shows that it is the same object
        // and no copy.
        vdm_LibFrame_SetConnect(b.p, mesh);
        ASSERT_EQ(b.open(sol), 0);
        EXPECT_EQ(b.mesh(), mesh);
        EXPECT_EQ(findDataset(b.p, "X.N"), -1); // the mesh is its owner's to offer
        ASSERT_EQ(resultNames(b.p), (std::vector<std::string>{"PRES.N:1", "TEMP.E:1"}));
        EXPECT_EQ(readFloats(b.p, findDataset(b.p, "PRES.N:1")),
                  (std::vector<float>{1, 2, 3, 4}));
        EXPECT_EQ(readFloats(b.p, findDataset(b.p, "TEMP.E:1")), (std::vector<float>{9}));
        // The count of nodes is known to the second library although its file has no grid, because
        // it is taken from the mesh it was given.
        int nodes = 0;
        vdm_LibFrame_GetNumEntities(b.p, SYS_NODE, &nodes);
        EXPECT_EQ(nodes, 4);
        ReportCapture cap;
        // A second mesh cannot replace the first: the call is refused with a report, even though
        // it passes the same pointer.
        vdm_LibFrame_SetConnect(b.p, mesh);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].text, "Connect previous set");
        vdm_CGNSVLibClose(b.p);
    }
    // The second library has ended by now. The mesh is read once more to show that the end did not
    // take it along and that the results left its nodes and elements as they were.
    int nn = 0, ne = 0;
    vis_ConnectInq(mesh, &nn, &ne);
    EXPECT_EQ(nn, 4);
    EXPECT_EQ(ne, 1);
    EXPECT_EQ(nodesOf(mesh, 1), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(xyz(mesh, 2), (std::vector<double>{1, 0, 0}));
}

// a CGNS file appended to an open one puts its solutions after the first
// file's datasets, read onto the first file's mesh
TEST(VdmCGNS, AppendedFileReadsOntoTheFirstFilesMesh)
{
    std::string grid = tempFile("app_grid.cgns"), sol = tempFile("app_sol.cgns");
    gridAndSolution(grid, sol);
    Lib a;
    ASSERT_EQ(a.open(grid), 0);
    // The number of datasets before the append. The new ones must get positions from there on, so
    // the positions a caller already holds stay valid.
    int before = 0;
    vdm_LibFrame_NumDataset(a.p, &before);
    ASSERT_EQ(findDataset(a.p, "PRES.N:1"), -1);
    // Appending uses the same library object as the open. It puts the pressure on the mesh already
    // there, and the check before this call makes sure that the dataset was absent until now.
    vdm_CGNSVLibAppend(a.p, sol.c_str(), VDM_CGNS_LIBTYPE);
    ASSERT_EQ(vdm_CGNSVLibError(a.p), 0);
    int pres = findDataset(a.p, "PRES.N:1");
    ASSERT_GE(pres, before) << ::testing::PrintToString(resultNames(a.p));
    EXPECT_EQ(readFloats(a.p, pres), (std::vector<float>{1, 2, 3, 4}));
}

// cylindrical velocity components put the nodes they belong to into the
// cylindrical system, whether the file has its own grid or is appended to
// the file that holds the mesh
TEST(VdmCGNS, CylindricalResultsSetTheSystemOfTheMeshInUse)
{
    struct Case
    {
        const char* name;
        bool appended;
        const char* components[3];
        int want; // every node's DOF.CID.N
    };
    // The Cartesian case is the counterpart: the same vector values, but no link to a system and
    // system 0 at the nodes, so the test does not pass merely because a system is set every time.
    const Case cases[] = {{"one file", false, {"VelocityR", "VelocityTheta", "VelocityZ"}, 3},
                          {"appended", true, {"VelocityR", "VelocityTheta", "VelocityZ"}, 3},
                          {"appended Cartesian", true, {"VelocityX", "VelocityY", "VelocityZ"}, 0}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        std::string grid = tempFile("cyl_grid.cgns"), sol = tempFile("cyl_sol.cgns");
        // Component c has the value c + 1 at each node, so the vector is 1, 2, 3 everywhere
        // whatever its components are called. The zone number tells it whether to write into the
        // grid file or into the file to be appended.
        auto velocity = [&](File& f, int Z)
        {
            int S = 0, F = 0;
            ASSERT_EQ(cg_sol_write(f.fn, f.B, Z, "Flow", Vertex, &S), 0);
            for (int c = 0; c < 3; c++)
            {
                const double v[4] = {c + 1.0, c + 1.0, c + 1.0, c + 1.0};
                ASSERT_EQ(cg_field_write(f.fn, f.B, Z, S, RealDouble, k.components[c], v, &F), 0);
            }
        };
        {
            File g(grid);
            int Z = g.tet("zone1");
            if (!k.appended)
                velocity(g, Z);
        }
        // The appended file has a zone of the same name and size without coordinates. The system
        // therefore has to reach nodes of a mesh that came from the other file.
        if (k.appended)
        {
            File f(sol);
            velocity(f, f.unstructured("zone1", 4, 1));
        }
        Lib a;
        ASSERT_EQ(a.open(grid), 0);
        if (k.appended)
        {
            vdm_CGNSVLibAppend(a.p, sol.c_str(), VDM_CGNS_LIBTYPE);
            ASSERT_EQ(vdm_CGNSVLibError(a.p), 0);
        }
        int v = findDataset(a.p, "V.N:1");
        ASSERT_GE(v, 0) << ::testing::PrintToString(resultNames(a.p));
        EXPECT_EQ(readFloats(a.p, v), (std::vector<float>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));
        // The link exists only where there is a system to name. The dataset DOF.CID.N is present
        // in each of the cases and holds 0 for the Cartesian one.
        EXPECT_EQ(attribute(a.p, v, "Link.Cid"), k.want ? "DOF.CID.N" : "<none>");
        int cid = findDataset(a.p, "DOF.CID.N");
        ASSERT_GE(cid, 0);
        std::vector<int> ids(4, -1);
        vdm_CGNSVLibReadDataset(a.p, cid, ids.data());
        EXPECT_EQ(vdm_CGNSVLibError(a.p), 0);
        EXPECT_EQ(ids, std::vector<int>(4, k.want));
    }
}

// cell-centred values belong to the zone's cells in element order, whether
// a boundary section is numbered before or after them
TEST(VdmCGNS, CellValuesSkipBoundaryElementsNumberedFirst)
{
    struct Case
    {
        bool boundaryFirst;
        std::vector<float> want; // by kit element, in section order
    };
    // The boundary triangle reads as 0 and sits where its section stands: first when it is
    // numbered first, last otherwise. The values 5 and 7 stay with the two tetrahedra in both
    // cases.
    for (const Case& k : {Case{true, {0, 5, 7}}, Case{false, {5, 7, 0}}})
    {
        SCOPED_TRACE(k.boundaryFirst);
        std::string path = tempFile("cellorder.cgns");
        {
            File f(path);
            int Z = f.unstructured("z", 5, 2);
            std::vector<double> x = {0, 1, 0, 0, 1}, y = {0, 0, 1, 0, 1}, z = {0, 0, 0, 1, 1};
            f.coords(Z, x, y, &z);
            // With the boundary first, the triangle is element 1 and the cells are 2 and 3.
            // Otherwise the cells are 1 and 2 and the triangle is 3.
            int cells = k.boundaryFirst ? 2 : 1, skin = k.boundaryFirst ? 1 : 3;
            if (k.boundaryFirst)
                f.section(Z, "skin", TRI_3, skin, skin, {1, 2, 3}, 1);
            f.section(Z, "fluid", TETRA_4, cells, cells + 1, {1, 2, 3, 4, 2, 3, 4, 5});
            if (!k.boundaryFirst)
                f.section(Z, "skin", TRI_3, skin, skin, {1, 2, 3}, 1);
            cellPressure(f, Z);
        }
        Lib lib;
        ASSERT_EQ(lib.open(path), 0);
        EXPECT_EQ(readFloats(lib.p, findDataset(lib.p, "PRES.E:1")), k.want);
    }
}

TEST(VdmCGNS, WriterPolyhedraShareAFaceWithOppositeSigns)
{
    std::string src = tempFile("wpsrc.cgns"), out = tempFile("wpout.cgns");
    {
        File f(src);
        twoCubes(f, 1, 12);
    }
    Lib in;
    ASSERT_EQ(in.open(src), 0);
    vis_Connect* c = in.mesh();
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    ASSERT_EQ(ne, 2);
    {
        Writer w(out);
        writeModelOf(c, w.p);
        EXPECT_EQ(vdm_CGNSVLibError(w.p), 0);
        writeElemScalar(c, w, 19, 1);
        EXPECT_EQ(vdm_CGNSVLibError(w.p), 0);
        vdm_CGNSVLibClose(w.p);
    }
    EXPECT_TRUE(cgnscheckPasses(out));
    // the shared face is written once and used with both signs
    int fn = 0;
    // The check goes through the CGNS library itself and not through the reader, because the
    // reader turns faces into node loops and would hide whether a face was written twice.
    ASSERT_EQ(cg_open(out.c_str(), CG_MODE_READ, &fn), 0);
    int ns = 0;
    cg_nsections(fn, 1, 1, &ns);
    std::vector<cgsize_t> nface;
    int nfaces = 0;
    for (int s = 1; s <= ns; s++)
    {
        char name[64];
        ElementType_t t;
        cgsize_t a, e, size = 0;
        int nb, pf;
        cg_section_read(fn, 1, 1, s, name, &t, &a, &e, &nb, &pf);
        cg_ElementDataSize(fn, 1, 1, s, &size);
        // The offsets need one entry more than there are elements, and a range from a to e has e -
        // a + 1 elements.
        std::vector<cgsize_t> conn((size_t)size), off((size_t)(e - a + 2));
        cg_poly_elements_read(fn, 1, 1, s, conn.data(), off.data(), nullptr);
        // The polyhedron section is kept for its signs; the other sections hold faces and are only
        // counted.
        if (t == NFACE_n)
            nface = conn;
        else
            nfaces += (int)(e - a + 1);
    }
    cg_close(fn);
    EXPECT_EQ(nfaces, 11);
    ASSERT_EQ(nface.size(), 14u);
    // Takes the two cells apart. The counts at places 0 and 7 are skipped and 14 numbers leave six
    // faces for each.
    std::vector<int> first(nface.begin() + 1, nface.begin() + 7),
        second(nface.begin() + 8, nface.end());
    // Counts the faces that the first cell uses with one sign and the second with the other.
    // Exactly one is right: none would mean that the common face was written twice or used with
    // equal signs.
    int shared = 0;
    for (int a : first)
        for (int b : second)
            if (a == -b)
                shared++;
    EXPECT_EQ(shared, 1);
    Lib back;
    ASSERT_EQ(back.open(out), 0);
    vis_ConnectInq(back.mesh(), &nn, &ne);
    EXPECT_EQ(ne, 2);
    EXPECT_EQ(shapeOf(back.mesh(), 1), SYS_SHAPE_POLYHEDRON);
    EXPECT_EQ(nodesOf(back.mesh(), 2).size(), 30u);
    // the cells' values come back on their cells, though the faces are
    // numbered before them
    EXPECT_EQ(readFloats(back.p, findDataset(back.p, "PRES.E:1")),
              (std::vector<float>{10, 20}));
}

TEST(VdmCGNS, WriterCutsLongSectionNamesUniquely)
{
    std::string src = tempFile("wlsrc.cgns"), out = tempFile("wlout.cgns");
    const char* longa = "a_part_name_that_is_far_longer_than_32_characters_one";
    const char* longb = "a_part_name_that_is_far_longer_than_32_characters_two";
    {
        File f(src);
        for (const char* zn : {longa, longb})
        {
            (void)zn;
        }
        int Z = f.unstructured("z", 5, 2);
        std::vector<double> x = seq(5, 1), y = seq(5, 2), z = seq(5, 3);
        f.coords(Z, x, y, &z);
        f.section(Z, "one", TETRA_4, 1, 1, {1, 2, 3, 4});
        f.section(Z, "two", TETRA_4, 2, 2, {2, 3, 4, 5});
    }
    Lib in;
    ASSERT_EQ(in.open(src), 0);
    vis_Connect* c = in.mesh();
    // The long names are set on the mesh after reading, since a CGNS node name holds at most 32
    // characters and no file could supply them.
    vis_ConnectSetPartName(c, elemAssoc(c, 3, 1), longa);
    vis_ConnectSetPartName(c, elemAssoc(c, 3, 2), longb);
    {
        Writer w(out);
        writeModelOf(c, w.p);
        EXPECT_EQ(vdm_CGNSVLibError(w.p), 0);
        vdm_CGNSVLibClose(w.p);
    }
    int fn = 0;
    ASSERT_EQ(cg_open(out.c_str(), CG_MODE_READ, &fn), 0);
    int ns = 0;
    cg_nsections(fn, 1, 1, &ns);
    ASSERT_EQ(ns, 2);
    std::vector<std::string> names;
    for (int s = 1; s <= ns; s++)
    {
        char name[64] = {0};
        ElementType_t t;
        cgsize_t a, e;
        int nb, pf;
        cg_section_read(fn, 1, 1, s, name, &t, &a, &e, &nb, &pf);
        names.push_back(name);
    }
    cg_close(fn);
    EXPECT_EQ(names[0], std::string(longa).substr(0, 32));
    // Both names agree in their first 32 characters, so a plain cut would give the same name
    // twice. The first section keeps its cut form; the second has to differ and still use the full
    // 32 characters.
    EXPECT_EQ(names[1].size(), 32u);
    EXPECT_NE(names[0], names[1]);
}

TEST(VdmCGNS, CloseWritesOneStepPerSolution)
{
    std::string src = tempFile("wisrc.cgns"), out = tempFile("wiout.cgns");
    {
        File f(src);
        int Z = f.unstructured("z", 4, 1);
        std::vector<double> x = seq(4, 1), y = seq(4, 2), z = seq(4, 3);
        f.coords(Z, x, y, &z);
        f.section(Z, "t", TETRA_4, 1, 1, {1, 2, 3, 4});
    }
    Lib in;
    ASSERT_EQ(in.open(src), 0);
    vis_Connect* c = in.mesh();
    {
        Writer w(out);
        writeModelOf(c, w.p);
        // three results, only the first with a time
        vis_GridFun* gf = vis_GridFunBegin();
        vis_ConnectGridFun(c, gf);
        // The result ids make the three states steps 1 to 3. The value step * 100 + node shows for
        // each number read back which step and which node it came from.
        for (int step = 1; step <= 3; step++)
        {
            vis_State* s = vis_StateBegin();
            vis_StateDef(s, 4, SYS_NODE, 0, SYS_SCALAR);
            vis_StateSetObject(s, 2070, gf);
            for (int n = 1; n <= 4; n++)
            {
                float v = (float)(step * 100 + n);
                vis_StateSetData(s, n, &v);
            }
            vis_RProp* r = vis_RPropBegin();
            vis_RPropDef(r, SYS_NODE, 0);
            vis_RPropSetType(r, 15);
            vis_RPropSetIds(r, step, 0, 0);
            // Only the first result gets a time. The other two must still count as steps, with the
            // time 0.
            if (step == 1)
                vis_RPropSetValuef(r, 3, 0.5f);
            vdm_CGNSVLibWriteState(w.p, r, s);
            vis_RPropEnd(r);
            vis_StateEnd(s);
        }
        vis_GridFunEnd(gf);
        // The steps are written by the close, as the number of solutions is known only then. This
        // close therefore comes before the file is opened for checking.
        vdm_CGNSVLibClose(w.p);
        EXPECT_EQ(vdm_CGNSVLibError(w.p), 0);
    }
    EXPECT_TRUE(cgnscheckPasses(out));
    int fn = 0, nsteps = 0;
    ASSERT_EQ(cg_open(out.c_str(), CG_MODE_READ, &fn), 0);
    char bname[64];
    ASSERT_EQ(cg_biter_read(fn, 1, bname, &nsteps), 0);
    EXPECT_EQ(nsteps, 3);
    ASSERT_EQ(cg_goto(fn, 1, "BaseIterativeData_t", 1, "end"), 0);
    char an[64];
    DataType_t t;
    int dim = 0;
    // The array information is checked before the values are read: three entries fit the vector of
    // three below.
    cgsize_t dims[3] = {0};
    ASSERT_EQ(cg_array_info(1, an, &t, &dim, dims), 0);
    EXPECT_STREQ(an, "TimeValues");
    EXPECT_EQ(dims[0], 3);
    std::vector<float> times(3, -1.f);
    cg_array_read_as(1, RealSingle, times.data());
    // One entry for each solution, in the order of the steps.
    EXPECT_EQ(times, (std::vector<float>{0.5f, 0, 0}));
    cg_close(fn);
    // the fields read back as three states of temperature
    Lib back;
    ASSERT_EQ(back.open(out), 0);
    int t3 = findDataset(back.p, "TEMP.N:3");
    ASSERT_GE(t3, 0);
    EXPECT_EQ(readFloats(back.p, t3), (std::vector<float>{301, 302, 303, 304}));
}
int failPolySection(int, int, int, const char*, ElementType_t, cgsize_t, cgsize_t, int,
                    const cgsize_t*, const cgsize_t*, int*)
{
    return CG_ERROR;
}

TEST(VdmCGNS, WriterFailuresAreReported)
{
    std::string src = tempFile("wfsrc.cgns"), out = tempFile("wfout.cgns");
    {
        File f(src);
        int Z = f.unstructured("z", 4, 1);
        std::vector<double> x = seq(4, 1), y = seq(4, 2), z = seq(4, 3);
        f.coords(Z, x, y, &z);
        f.section(Z, "t", TETRA_4, 1, 1, {1, 2, 3, 4});
    }
    Lib in;
    ASSERT_EQ(in.open(src), 0);
    {
        // a library opened for reading writes nothing
        ReportCapture cap;
        writeModelOf(in.mesh(), in.p);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].name, "vdm_CGNSVLibWriteModel");
        EXPECT_EQ(cap.reports()[0].text, "Dataset type not CGNS");
        // Fetches the error of the refused write only to clear it, so that the source library is
        // in good order for the writes that follow.
        vdm_CGNSVLibError(in.p);
    }
    {
        ReportCapture cap;
        Writer w(out);
        // An empty model: the writer must notice the missing mesh and report it instead of going
        // on.
        vis_Model* m = vis_ModelBegin();
        vdm_CGNSVLibWriteModel(w.p, m);
        vis_ModelEnd(m);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].text, "Model has no connect object");
    }
    {
        TableGuard guard;
        // Only this one function fails. That the error shows in a file of a single tetrahedron
        // tells that the writer puts such sections out through the call with offsets too.
        vdm_CGNSFunGet()->poly_section_write = failPolySection;
        ReportCapture cap;
        Writer w(out);
        writeModelOf(in.mesh(), w.p);
        EXPECT_EQ(vdm_CGNSVLibError(w.p), SYS_ERROR_FILE);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(
            cap.reports()[0].text.rfind("Unable to write section information\nCGNS Error: ", 0),
            0u);
    }
}
TEST(VdmCGNS, MovingGridStepsBecomeCoordinateDatasets)
{
    std::string path = tempFile("moving.cgns");
    {
        File f(path);
        std::vector<double> x = {0, 1, 0, 0}, y = {0, 0, 1, 0}, z = {0, 0, 0, 1};
        int Z1 = f.unstructured("moving", 4, 1);
        f.coords(Z1, x, y, &z);
        f.section(Z1, "t", TETRA_4, 1, 1, {1, 2, 3, 4});
        // This zone gets neither further grids nor pointers. It takes part in the steps only
        // through its place in the mesh.
        int Z2 = f.unstructured("still", 4, 1);
        std::vector<double> x2 = {5, 6, 5, 5};
        f.coords(Z2, x2, y, &z);
        f.section(Z2, "t", TETRA_4, 1, 1, {1, 2, 3, 4});
        for (int step = 1; step <= 2; step++)
        {
            char gname[32];
            snprintf(gname, sizeof gname, "Grid%d", step);
            int G = 0;
            // Adds another set of coordinates beside the zone's own. The arrays have to be written
            // after a cg_goto into it, because cg_coord_write would put them into the first set.
            ASSERT_EQ(cg_grid_write(f.fn, f.B, Z1, gname, &G), 0) << cg_get_error();
            ASSERT_EQ(cg_goto(f.fn, f.B, "Zone_t", Z1, "GridCoordinates_t", G, "end"), 0);
            cgsize_t dim = 4;
            std::vector<double> xs = x;
            // The grid moves 10 per step along x, so the x of node 1 gives the step away: 10 at
            // step 1 and 20 at step 2.
            for (double& v : xs)
                v += 10.0 * step;
            ASSERT_EQ(cg_array_write("CoordinateX", RealDouble, 1, &dim, xs.data()), 0);
            ASSERT_EQ(cg_array_write("CoordinateY", RealDouble, 1, &dim, y.data()), 0);
            ASSERT_EQ(cg_array_write("CoordinateZ", RealDouble, 1, &dim, z.data()), 0);
            char sname[32];
            snprintf(sname, sizeof sname, "Sol%d", step);
            int S = 0, F = 0;
            ASSERT_EQ(cg_sol_write(f.fn, f.B, Z1, sname, Vertex, &S), 0);
            std::vector<double> pv(4, step);
            ASSERT_EQ(cg_field_write(f.fn, f.B, Z1, S, RealDouble, "Pressure", pv.data(), &F), 0);
        }
        ASSERT_EQ(cg_biter_write(f.fn, f.B, "BaseIterativeData", 2), 0);
        ASSERT_EQ(cg_goto(f.fn, f.B, "BaseIterativeData_t", 1, "end"), 0);
        cgsize_t two = 2;
        float times[2] = {0.25f, 0.5f};
        ASSERT_EQ(cg_array_write("TimeValues", RealSingle, 1, &two, times), 0);
        ASSERT_EQ(cg_ziter_write(f.fn, f.B, Z1, "ZoneIterativeData"), 0);
        ASSERT_EQ(cg_goto(f.fn, f.B, "Zone_t", Z1, "ZoneIterativeData_t", 1, "end"), 0);
        // One name of 32 characters per step, padded with blanks. The second name therefore begins
        // at place 32 of the buffer, and the names must be those of the grids and solutions
        // written above.
        cgsize_t dims[2] = {32, 2};
        std::vector<char> grids(64, ' '), sols(64, ' ');
        std::memcpy(&grids[0], "Grid1", 5);
        std::memcpy(&grids[32], "Grid2", 5);
        std::memcpy(&sols[0], "Sol1", 4);
        std::memcpy(&sols[32], "Sol2", 4);
        ASSERT_EQ(cg_array_write("GridCoordinatesPointers", Character, 2, dims, grids.data()), 0);
        ASSERT_EQ(cg_array_write("FlowSolutionPointers", Character, 2, dims, sols.data()), 0);
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    // The datasets come step by step, and within a step the coordinates come before the results.
    // The pressure has the number of the step that points to its solution.
    EXPECT_EQ(resultNames(lib.p),
              (std::vector<std::string>{"X.N:1", "PRES.N:1", "X.N:2", "PRES.N:2"}));
    int x2 = findDataset(lib.p, "X.N:2");
    ASSERT_GE(x2, 0);
    EXPECT_EQ(attribute(lib.p, x2, "DataSource"), "Grid2");
    std::vector<float> v = readFloats(lib.p, x2);
    // Three coordinates for the 8 nodes of both zones, although only one of the zones moves. Place
    // 12 is the x of node 5, the first node of the zone at rest.
    ASSERT_EQ(v.size(), 24u);
    // the moving zone at step 2, the still one where the mesh has it
    EXPECT_EQ(v[0], 20.f);
    EXPECT_EQ(v[3], 21.f);
    EXPECT_EQ(v[12], 5.f);
    EXPECT_EQ(v[15], 6.f);
    EXPECT_EQ(readFloats(lib.p, findDataset(lib.p, "PRES.N:2"))[0], 2.f);
}
// Two moving blocks joined at an interface: a node both give takes the mean
// of their places at the step, as the mesh takes it at open.
TEST(VdmCGNS, MovingGridOfJoinedBlocksTakesTheMeanAtSharedNodes)
{
    std::string path = tempFile("1to1moving.cgns");
    {
        File f(path);
        // Both blocks are given as functions of the node indices because each is needed twice: for
        // the mesh and for the moved grid at the step.
        const auto left = [](int a, int b, int c)
        { return std::vector<double>{1.0 * (a - 1), 10.0 * (b - 1), 100.0 * (c - 1)}; };
        const auto right = [](int a, int b, int c)
        { return std::vector<double>{2.1 + (a - 1), 10.0 * (b - 1), 100.0 * (c - 1)}; };
        int Z1 = structuredAt(f, "left", left);
        int Z2 = structuredAt(f, "right", right);
        cgsize_t r1[6] = {3, 1, 1, 3, 3, 3}, d1[6] = {1, 1, 1, 1, 3, 3};
        int t[3] = {1, 2, 3}, I;
        ASSERT_EQ(cg_1to1_write(f.fn, f.B, Z1, "lr", "right", r1, d1, t, &I), 0) << cg_get_error();
        ASSERT_EQ(cg_1to1_write(f.fn, f.B, Z2, "rl", "left", d1, r1, t, &I), 0);
        ASSERT_EQ(cg_biter_write(f.fn, f.B, "BaseIterativeData", 1), 0);
        ASSERT_EQ(cg_goto(f.fn, f.B, "BaseIterativeData_t", 1, "end"), 0);
        cgsize_t one = 1;
        float time = 0.5f;
        ASSERT_EQ(cg_array_write("TimeValues", RealSingle, 1, &one, &time), 0);
        // Both zones get a grid for the step with the original x, so the face is again at 2.0 in
        // one and at 2.1 in the other. The raised y makes the step's positions different from
        // those of the mesh.
        for (int Z : {Z1, Z2})
        {
            // each block moved up by 1 in y at the step
            std::vector<double> x, y, z;
            for (int c = 1; c <= 3; c++)
                for (int b = 1; b <= 3; b++)
                    for (int a = 1; a <= 3; a++)
                    {
                        std::vector<double> v = Z == Z1 ? left(a, b, c) : right(a, b, c);
                        x.push_back(v[0]);
                        y.push_back(v[1] + 1.0);
                        z.push_back(v[2]);
                    }
            int G = 0;
            ASSERT_EQ(cg_grid_write(f.fn, f.B, Z, "Grid1", &G), 0) << cg_get_error();
            ASSERT_EQ(cg_goto(f.fn, f.B, "Zone_t", Z, "GridCoordinates_t", G, "end"), 0);
            cgsize_t dims[3] = {3, 3, 3};
            ASSERT_EQ(cg_array_write("CoordinateX", RealDouble, 3, dims, x.data()), 0);
            ASSERT_EQ(cg_array_write("CoordinateY", RealDouble, 3, dims, y.data()), 0);
            ASSERT_EQ(cg_array_write("CoordinateZ", RealDouble, 3, dims, z.data()), 0);
            ASSERT_EQ(cg_ziter_write(f.fn, f.B, Z, "ZoneIterativeData"), 0);
            ASSERT_EQ(cg_goto(f.fn, f.B, "Zone_t", Z, "ZoneIterativeData_t", 1, "end"), 0);
            // A single step, so a single name of 32 characters.
            cgsize_t pdims[2] = {32, 1};
            std::vector<char> grids(32, ' ');
            std::memcpy(&grids[0], "Grid1", 5);
            ASSERT_EQ(cg_array_write("GridCoordinatesPointers", Character, 2, pdims, grids.data()),
                      0);
        }
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    int x1 = findDataset(lib.p, "X.N:1");
    ASSERT_GE(x1, 0);
    std::vector<float> v = readFloats(lib.p, x1);
    // 27 + 27 nodes less the 9 merged ones. The step has the size of the joined mesh and not that
    // of the two zones in the file.
    ASSERT_EQ(v.size(), 3u * 45u);
    // node 3 lies on the shared face: the mean of 2.0 and 2.1
    EXPECT_FLOAT_EQ(v[3 * 2], 2.05f);
    EXPECT_FLOAT_EQ(v[3 * 2 + 1], 1.f);
    // a node of the left block off the face keeps its own place
    EXPECT_FLOAT_EQ(v[3 * 1], 1.f);
    EXPECT_FLOAT_EQ(v[3 * 1 + 1], 1.f);
}

// A base of that solver with one solution whose name the pointers do not
// hold: the one solution is the first step and takes its time; another
// base name leaves it without a step
TEST(VdmCGNS, OneSolutionOfACfdBaseIsTheFirstStep)
{
    // the third case: that solver's base with steps whose zone keeps no
    // solution pointers gives its solution no step
    for (auto [base, pointers] : {std::pair<const char*, bool>{"CFD++ run", true},
                                  {"Other", true},
                                  {"CFD++ run", false}})
    {
        SCOPED_TRACE(std::string(base) + (pointers ? "" : ", no pointers"));
        std::string path = tempFile("cfdpp.cgns");
        {
            File f(path, 3, 3, base);
            int Z = f.unstructured("z", 4, 1);
            std::vector<double> x = seq(4, 1), y = seq(4, 2), z = seq(4, 3);
            f.coords(Z, x, y, &z);
            f.section(Z, "t", TETRA_4, 1, 1, {1, 2, 3, 4});
            int S = 0, F = 0;
            // The solution is called FLOW, while the pointer written below names Solution1. Going
            // by the name finds no step in any of the cases.
            ASSERT_EQ(cg_sol_write(f.fn, f.B, Z, "FLOW", Vertex, &S), 0);
            std::vector<double> pv(4, 7.0);
            ASSERT_EQ(cg_field_write(f.fn, f.B, Z, S, RealDouble, "Pressure", pv.data(), &F), 0);
            ASSERT_EQ(cg_biter_write(f.fn, f.B, "BaseIterativeData", 1), 0);
            ASSERT_EQ(cg_goto(f.fn, f.B, "BaseIterativeData_t", 1, "end"), 0);
            cgsize_t one = 1;
            float t = 0.75f;
            ASSERT_EQ(cg_array_write("TimeValues", RealSingle, 1, &one, &t), 0);
            if (pointers)
            {
                ASSERT_EQ(cg_ziter_write(f.fn, f.B, Z, "ZoneIterativeData"), 0);
                ASSERT_EQ(cg_goto(f.fn, f.B, "Zone_t", Z, "ZoneIterativeData_t", 1, "end"), 0);
                cgsize_t dims[2] = {32, 1};
                std::vector<char> sols(32, ' ');
                std::memcpy(&sols[0], "Solution1", 9);
                ASSERT_EQ(cg_array_write("FlowSolutionPointers", Character, 2, dims, sols.data()),
                          0);
            }
        }
        Lib lib;
        ASSERT_EQ(lib.open(path), 0);
        int d = findDataset(lib.p, "PRES.N:1");
        ASSERT_GE(d, 0);
        vdm_Library* l = nullptr;
        vdm_LibFrame_GetLibrary(lib.p, &l);
        vdm_Dataset* ds = nullptr;
        vdm_LibraryGetDataset(l, d, &ds);
        int idx[1] = {-1}, count = 0;
        vdm_DatasetSearchAttribute(ds, "Time", 1, idx, &count);
        // A Time attribute is expected in the first case alone: the base name must be the one that
        // gets the special treatment and the zone must have pointers. In the other two the dataset
        // exists but has no time.
        ASSERT_EQ(count, strcmp(base, "Other") && pointers ? 1 : 0);
        if (count)
        {
            vdm_Attribute* a = nullptr;
            vdm_DatasetGetAttribute(ds, idx[0], &a);
            float t = 0;
            vdm_AttributeFloat(a, &t);
            EXPECT_EQ(t, 0.75f);
        }
    }
}

TEST(VdmCGNS, FurtherBasesAreLibraryDatasets)
{
    std::string path = tempFile("threebases.cgns");
    {
        // The blocks have 8, 12 and 16 nodes, so the node count alone tells which base is current.
        File f(path, 3, 3, "first");
        f.structured("b1", 2, 2, 2);
        int B = 0;
        ASSERT_EQ(cg_base_write(f.fn, "second", 3, 3, &B), 0);
        f.B = B;
        f.structured("b2", 3, 2, 2);
        ASSERT_EQ(cg_base_write(f.fn, "third", 3, 3, &B), 0);
        f.B = B;
        f.structured("b3", 4, 2, 2);
    }
    // The further bases are opened through the function table, so the library is driven here as
    // its manager would do it. The table is bound to the library before the open, and each result
    // is asked through it.
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_CGNSVLib* p = vdm_CGNSVLibBegin();
    vdm_CGNSVLibDataFun(p, df);
    vdm_DataFunOpen(df, 0, path.c_str(), VDM_CGNS_LIBTYPE);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    // Each base after the first appears in the list of the first as one dataset, numbered with its
    // base and named by its DataSource.
    int m2 = findDataset(p, "MESH.L:2"), m3 = findDataset(p, "MESH.L:3");
    ASSERT_GE(m2, 0);
    ASSERT_EQ(m3, m2 + 1);
    EXPECT_EQ(attribute(p, m3, "DataSource"), "third");
    // Asks for the current mesh anew on each call, since opening and releasing a base changes
    // which one the table answers for. Without a mesh the count is 0.
    auto nodes = [&]
    {
        vis_Connect* c = nullptr;
        vdm_DataFunGetConnect(df, &c);
        int nn = 0, ne = 0;
        if (c)
            vis_ConnectInq(c, &nn, &ne);
        return nn;
    };
    EXPECT_EQ(nodes(), 8);
    // Operation 1 makes the base behind the dataset current and 2 goes back to the first. The
    // queries of the table follow at once: 16 nodes after the open and 8 after the release.
    vdm_DataFunLibDataset(df, 1, m3);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    EXPECT_EQ(nodes(), 16);
    int num = 0;
    vdm_DataFunNumDataset(df, &num);
    char name[256];
    int64_t lrec = 0;
    int nrow, ncol, type;
    // the third base's own datasets, its coordinates among them
    bool hasX = false;
    for (int i = 0; i < num; i++)
    {
        vdm_DataFunInqDataset(df, i, name, &lrec, &nrow, &ncol, &type);
        // The coordinates of the third base are 3 * 16 = 48 values. The length proves that the
        // list is that of the third base, since the first has an X.N as well.
        if (std::string(name) == "X.N")
            hasX = lrec == 48;
    }
    EXPECT_TRUE(hasX);
    vdm_DataFunLibDataset(df, 2, m3);
    EXPECT_EQ(nodes(), 8);
    // opened anew after the release
    vdm_DataFunLibDataset(df, 1, m2);
    EXPECT_EQ(nodes(), 12);
    vdm_DataFunLibDataset(df, 2, m2);
    {
        // Three refused calls: a dataset that is no base, a position beyond the list and an
        // operation that does not exist. Each gives one report, and the error is cleared at the
        // end so the close can be judged by itself.
        ReportCapture cap;
        vdm_DataFunLibDataset(df, 1, 0);
        vdm_DataFunLibDataset(df, 1, 9999);
        vdm_DataFunLibDataset(df, 4, 0);
        ASSERT_EQ(cap.reports().size(), 3u);
        EXPECT_EQ(cap.reports()[0].text, "Dataset is not library");
        EXPECT_EQ(cap.reports()[1].text, "idst= 9999");
        EXPECT_EQ(cap.reports()[2].text, "oper= 4");
        vdm_DataFunError(df);
    }
    vdm_DataFunClose(df);
    EXPECT_EQ(vdm_DataFunError(df), 0);
    vdm_CGNSVLibEnd(p);
    vdm_DataFunEnd(df);
}
// The user aborting the read of a further base: the queries go back to the
// first base, and the next open of that base reads it whole.
bool abortBases = false;
// The callback is set once on the first base's library and is also called while a further base is
// being read. The parent pointer is set only for the object of a further base, and the flag picks
// the one read to be aborted.
void abortWhileReadingABase(void* obj, void*)
{
    vdm_CGNSVLib* b = (vdm_CGNSVLib*)obj;
    if (abortBases && b->parent)
        vdm_CGNSVLibAbort(b);
}

TEST(VdmCGNS, AbortedBaseIsNotLeftCurrent)
{
    std::string path = tempFile("abortbase.cgns");
    {
        File f(path, 3, 3, "first");
        f.structured("b1", 2, 2, 2);
        int B = 0;
        ASSERT_EQ(cg_base_write(f.fn, "second", 3, 3, &B), 0);
        f.B = B;
        f.structured("b2", 3, 2, 2);
    }
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_CGNSVLib* p = vdm_CGNSVLibBegin();
    vdm_CGNSVLibDataFun(p, df);
    vdm_CGNSVLibSetCallback(p, abortWhileReadingABase, nullptr);
    vdm_DataFunOpen(df, 0, path.c_str(), VDM_CGNS_LIBTYPE);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    int m2 = findDataset(p, "MESH.L:2");
    ASSERT_GE(m2, 0);
    auto nodes = [&]
    {
        vis_Connect* c = nullptr;
        vdm_DataFunGetConnect(df, &c);
        int nn = 0, ne = 0;
        if (c)
            vis_ConnectInq(c, &nn, &ne);
        return nn;
    };
    auto datasets = [&]
    {
        int num = 0;
        vdm_DataFunNumDataset(df, &num);
        return num;
    };
    // The length of the first base's own list, taken before anything is opened, to compare with
    // the list after the abort.
    const int own = datasets();
    // The flag is up for a single call. The second open of the same base then runs undisturbed and
    // must give the full 12 nodes.
    abortBases = true;
    vdm_DataFunLibDataset(df, 1, m2);
    abortBases = false;
    // The abort is no error. After it the table answers for the first base again, with its 8 nodes
    // and its full list.
    EXPECT_EQ(vdm_DataFunError(df), 0);
    EXPECT_EQ(nodes(), 8);
    EXPECT_EQ(datasets(), own);
    vdm_DataFunLibDataset(df, 1, m2);
    ASSERT_EQ(vdm_DataFunError(df), 0);
    EXPECT_EQ(nodes(), 12);
    // the base read whole: its coordinates and the rest of its model
    EXPECT_GE(findDataset(p->curobj, "X.N"), 0);
    vdm_DataFunLibDataset(df, 2, m2);
    EXPECT_EQ(nodes(), 8);
    vdm_DataFunClose(df);
    EXPECT_EQ(vdm_DataFunError(df), 0);
    vdm_CGNSVLibEnd(p);
    vdm_DataFunEnd(df);
}

TEST(VdmCGNS, DecomposedSetInOneDirectory)
{
    std::string dir = ::testing::TempDir() + "cgnsparts";
    mkdir(dir.c_str(), 0755);
    // The last file has another stem, yet it is part of the expected set: in this search mode the
    // number at the end of the name counts and not what stands before it.
    const std::vector<std::pair<std::string, int>> files = {
        {"case.cgns.0", 0}, {"case.cgns.1", 1}, {"case.cgns.2", 2}, {"other.cgns.7", 7}};
    for (const auto& fl : files)
    {
        File f(dir + "/" + fl.first);
        int Z = f.unstructured("part", 4, 1);
        std::vector<double> x = {0, 1, 0, 0}, y = {0, 0, 1, 0}, z = {0, 0, 0, 1};
        // The files lie 10 apart along x by their number. Any node divided by 10 as a whole number
        // gives its file back, since a tetrahedron is only 1 wide.
        for (double& v : x)
            v += 10.0 * fl.second;
        f.coords(Z, x, y, &z);
        f.section(Z, "t", TETRA_4, 1, 1, {1, 2, 3, 4});
        int S = 0, F = 0;
        ASSERT_EQ(cg_sol_write(f.fn, f.B, Z, "FlowSolution", Vertex, &S), 0);
        std::vector<double> pv(4, 100.0 + fl.second);
        ASSERT_EQ(cg_field_write(f.fn, f.B, Z, S, RealDouble, "Pressure", pv.data(), &F), 0);
    }
    // a directory of a matching name is no member
    mkdir((dir + "/skip.cgns.5").c_str(), 0755);
    Lib lib;
    // The search mode is set before the open, which is given one file and collects the others
    // around it.
    vdm_CGNSVLibSetSearch(lib.p, 3);
    ASSERT_EQ(lib.open(dir + "/case.cgns.0"), 0);
    vis_Connect* c = lib.mesh();
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    EXPECT_EQ(nn, 16);
    ASSERT_EQ(ne, 4);
    std::vector<int> parts;
    for (int e = 1; e <= 4; e++)
    {
        int x0 = (int)xyz(c, nodesOf(c, e)[0])[0];
        // each element carries the number of its file, found by its place
        EXPECT_EQ(elemAssoc(c, 42, e), x0 / 10) << e;
        parts.push_back(elemAssoc(c, 42, e));
    }
    // Sorted because the order in which the files are joined is not part of the check. The values
    // are compared through positions for the same reason.
    std::sort(parts.begin(), parts.end());
    EXPECT_EQ(parts, (std::vector<int>{0, 1, 2, 7}));
    // one dataset, fed by every file
    std::vector<float> pres = readFloats(lib.p, findDataset(lib.p, "PRES.N:1"));
    ASSERT_EQ(pres.size(), 16u);
    for (int n = 1; n <= 16; n++)
        EXPECT_EQ(pres[(size_t)n - 1], 100.f + (float)((int)xyz(c, n)[0] / 10)) << n;
    ReportCapture cap;
    // The library already holds several files as one model, and a further file cannot be appended
    // to it. The call must report that.
    vdm_CGNSVLibAppend(lib.p, (dir + "/case.cgns.1").c_str(), VDM_CGNS_LIBTYPE);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "Append not supported for decomposed models");
}
TEST(VdmCGNS, PeriodicInterfaceKeepsPairsAsLines)
{
    std::string path = tempFile("periodic.cgns");
    for (int keep : {0, 1})
    {
        {
            File f(path);
            int Z = f.structured("blk", 3, 3, 2);
            // The zone is joined to itself: the i = 1 side to the i = 3 side. Each side has 3 x 2
            // nodes, which makes 6 pairs.
            cgsize_t r[6] = {1, 1, 1, 1, 3, 2}, d[6] = {3, 1, 1, 3, 3, 2};
            int t[3] = {1, 2, 3}, I = 0;
            ASSERT_EQ(cg_1to1_write(f.fn, f.B, Z, "per", "blk", r, d, t, &I), 0);
            if (!keep)
            {
                // The shift of 2 along x is the length of the block and carries one side onto the
                // other. Only with this record does the interface say of itself that it is
                // periodic.
                float center[3] = {0, 0, 0}, angle[3] = {0, 0, 0}, shift[3] = {2, 0, 0};
                ASSERT_EQ(cg_1to1_periodic_write(f.fn, f.B, Z, I, center, angle, shift), 0)
                    << cg_get_error();
            }
        }
        Lib lib;
        // without periodic data the pairs are kept apart only when asked
        if (keep)
            vdm_LibFrame_SetConvention(lib.p, 0x40000);
        ASSERT_EQ(lib.open(path), 0);
        vis_Connect* c = lib.mesh();
        int nn = 0, ne = 0;
        vis_ConnectInq(c, &nn, &ne);
        // No node is merged: the block keeps its 3 x 3 x 2 = 18 nodes. Merging the pairs would
        // fold the block onto itself.
        EXPECT_EQ(nn, 18) << keep;
        // The 4 cells come first and the 6 pairs follow as lines, elements 5 to 10.
        ASSERT_EQ(ne, 4 + 6) << keep;
        for (int e = 5; e <= 10; e++)
        {
            EXPECT_EQ(shapeOf(c, e), SYS_SHAPE_LINE);
            EXPECT_EQ(elemAssoc(c, 0, e), 14);
            EXPECT_EQ(elemAssoc(c, 12, e), keep ? 2 : 11);
            // With periodic data the lines share one element property named after the interface
            // and its two zones; without it they have none, and the table of properties stays
            // empty.
            EXPECT_EQ(elemAssoc(c, 2, e), keep ? 0 : 1);
        }
        // node (1, j, k) pairs with node (3, j, k)
        EXPECT_EQ(nodesOf(c, 5), (std::vector<int>{1, 3}));
        void* ptr = nullptr;
        vsy_HashTableLookup(lib.p->eprops, 1, &ptr);
        if (keep)
            EXPECT_EQ(ptr, nullptr);
        else
        {
            ASSERT_NE(ptr, nullptr);
            char name[256] = {0};
            vis_EPropGetName((vis_EProp*)ptr, name);
            EXPECT_STREQ(name, "per:blk -> blk");
        }
    }
}
TEST(VdmCGNS, OversetHolesBlankNodesAndCells)
{
    std::string path = tempFile("holes.cgns");
    {
        File f(path);
        // zones are kept in name order
        int Z = f.unstructured("a", 5, 2);
        std::vector<double> x = seq(5, 1), y = seq(5, 2), z = {0, 0, 1, 0, 1};
        f.coords(Z, x, y, &z);
        f.section(Z, "t", TETRA_4, 1, 2, {1, 2, 3, 4, 2, 3, 4, 5});
        int H = 0;
        // Nodes 2 and 4 exist; 99 lies outside the zone of 5 nodes and has to be passed over. The
        // cell list below has 7 as its bad entry in a zone of 2 cells.
        cgsize_t nodes[3] = {2, 4, 99};
        ASSERT_EQ(cg_hole_write(f.fn, f.B, Z, "nodes", Vertex, PointList, 1, 3, nodes, &H), 0)
            << cg_get_error();
        cgsize_t cells[2] = {2, 7};
        ASSERT_EQ(cg_hole_write(f.fn, f.B, Z, "cells", CellCenter, PointList, 1, 2, cells, &H), 0);
        int S = f.structured("b", 3, 3, 3);
        // A range of two nodes along i. The structured zone comes after five nodes, so they are
        // nodes 6 and 7 of the mesh.
        cgsize_t range[6] = {1, 1, 1, 2, 1, 1};
        ASSERT_EQ(cg_hole_write(f.fn, f.B, S, "row", Vertex, PointRange, 1, 2, range, &H), 0);
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    vis_Connect* c = lib.mesh();
    // Asks for all 5 + 27 nodes at once and collects the marked ones, so a node blanked by mistake
    // is found as well as one that was missed.
    std::vector<int> ids(5 + 27), blank(ids.size(), -1);
    for (size_t i = 0; i < ids.size(); i++)
        ids[i] = (int)i + 1;
    vis_ConnectNodeAssoc(c, 6, (int)ids.size(), ids.data(), blank.data());
    std::vector<int> blanked;
    for (size_t i = 0; i < ids.size(); i++)
        if (blank[i] == 1)
            blanked.push_back(ids[i]);
    // nodes 2 and 4 of the first zone, the first two of the second
    EXPECT_EQ(blanked, (std::vector<int>{2, 4, 6, 7}));
    EXPECT_EQ(elemAssoc(c, 6, 2), 1);
    EXPECT_NE(elemAssoc(c, 6, 1), 1);
}
// a file of another writer: the PLOT3D block converted by cgns-convert
TEST(VdmCGNS, FileOfAnotherWriterMatchesThePlot3dSource)
{
    Lib lib;
    ASSERT_EQ(lib.open(dataFile("block_rec4_plot3d_to_cgns.cgns")), 0);
    vis_Connect* c = lib.mesh();
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    // The counts show a small structured block: 24 nodes and 6 cells, with the results given at
    // the nodes.
    EXPECT_EQ(nn, 24);
    EXPECT_EQ(ne, 6);
    // from the .expected of the PLOT3D source: points 1, 2 and 24
    std::vector<double> x1 = xyz(c, 1), x2 = xyz(c, 2), x24 = xyz(c, 24);
    EXPECT_FLOAT_EQ((float)x1[0], -0.5f);
    EXPECT_FLOAT_EQ((float)x1[1], 0.625f);
    EXPECT_FLOAT_EQ((float)x1[2], 1.75f);
    EXPECT_FLOAT_EQ((float)x2[0], 0.5f);
    EXPECT_FLOAT_EQ((float)x24[0], 4.0f);
    EXPECT_FLOAT_EQ((float)x24[1], 8.125f);
    EXPECT_FLOAT_EQ((float)x24[2], 6.75f);
    std::vector<float> dens = readFloats(lib.p, findDataset(lib.p, "DENS.N:1"));
    ASSERT_EQ(dens.size(), 24u);
    EXPECT_FLOAT_EQ(dens[0], 1.0f);
    EXPECT_FLOAT_EQ(dens[1], 1.01f);
    EXPECT_FLOAT_EQ(dens[23], 1.23f);
    std::vector<float> mom = readFloats(lib.p, findDataset(lib.p, "P.N:1"));
    // Three components for 24 nodes. Places 3 to 5 are the vector of node 2 and place 71 is the
    // last component of node 24.
    ASSERT_EQ(mom.size(), 72u);
    EXPECT_FLOAT_EQ(mom[3], 0.5f);
    EXPECT_FLOAT_EQ(mom[4], -0.25f);
    EXPECT_FLOAT_EQ(mom[5], 2.001f);
    EXPECT_FLOAT_EQ(mom[71], 2.529f);
}
TEST(VdmCGNS, UnitsFromTheReferenceStateAndBackOut)
{
    std::string src = tempFile("units.cgns"), out = tempFile("unitsout.cgns");
    {
        File f(src);
        int Z = f.unstructured("z", 4, 1);
        std::vector<double> x = seq(4, 1), y = seq(4, 2), z = seq(4, 3);
        f.coords(Z, x, y, &z);
        f.section(Z, "t", TETRA_4, 1, 1, {1, 2, 3, 4});
        // only the reference state says its units
        ASSERT_EQ(cg_goto(f.fn, f.B, "end"), 0);
        ASSERT_EQ(cg_state_write("free stream"), 0);
        ASSERT_EQ(cg_goto(f.fn, f.B, "ReferenceState_t", 1, "end"), 0);
        // The units hang below the reference state and not below the base or a zone, so the reader
        // has to look there when the usual places say nothing.
        ASSERT_EQ(cg_units_write(Gram, Millimeter, Second, Celsius, Radian), 0);
    }
    Lib in;
    ASSERT_EQ(in.open(src), 0);
    ASSERT_NE(in.p->units, nullptr);
    // Two lists side by side: the kind of unit asked for and the code expected for it.
    const int kinds[5] = {1, 2, 3, 4, 6}, want[5] = {3, 102, 201, 302, 401};
    for (int k = 0; k < 5; k++)
    {
        int code = 0;
        vis_UnitsGetBase(in.p->units, kinds[k], &code);
        EXPECT_EQ(code, want[k]) << kinds[k];
    }
    {
        Writer w(out);
        vis_Model* m = vis_ModelBegin();
        vis_ModelSetObject(m, VIS_CONNECT, in.mesh());
        // The units that were read go into the model and from there into the file, so the second
        // half of the test depends on the first having found them.
        vis_ModelSetObject(m, 2640, in.p->units);
        vdm_CGNSVLibWriteModel(w.p, m);
        vis_ModelSetObject(m, VIS_CONNECT, nullptr);
        vis_ModelSetObject(m, 2640, nullptr);
        vis_ModelEnd(m);
        EXPECT_EQ(vdm_CGNSVLibError(w.p), 0);
        vdm_CGNSVLibClose(w.p);
    }
    int fn = 0;
    ASSERT_EQ(cg_open(out.c_str(), CG_MODE_READ, &fn), 0);
    ASSERT_EQ(cg_goto(fn, 1, "end"), 0);
    MassUnits_t mass;
    LengthUnits_t length;
    TimeUnits_t time;
    TemperatureUnits_t temp;
    AngleUnits_t angle;
    // The output is read at the level of the base, where the writer puts the units, although the
    // source had them below the reference state.
    ASSERT_EQ(cg_units_read(&mass, &length, &time, &temp, &angle), 0);
    cg_close(fn);
    EXPECT_EQ(mass, Gram);
    EXPECT_EQ(length, Millimeter);
    EXPECT_EQ(time, Second);
    EXPECT_EQ(temp, Celsius);
    EXPECT_EQ(angle, Radian);
}
// Writes one partition: a tetrahedron moved by 10 times its number along x, the same rule as in
// the test before, so fileNumbers can tell the file from the place.
void partFile(const std::string& path, int number)
{
    File f(path);
    int Z = f.unstructured("part", 4, 1);
    std::vector<double> x = {0, 1, 0, 0}, y = {0, 0, 1, 0}, z = {0, 0, 0, 1};
    for (double& v : x)
        v += 10.0 * number;
    f.coords(Z, x, y, &z);
    f.section(Z, "t", TETRA_4, 1, 1, {1, 2, 3, 4});
}

// Returns the file number of each element in ascending order and checks on the way that each
// number agrees with the element's position. A number given to the wrong file's elements fails
// even if the list as a whole looks right.
std::vector<int> fileNumbers(vis_Connect* c)
{
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    std::vector<int> out;
    for (int e = 1; e <= ne; e++)
    {
        EXPECT_EQ(elemAssoc(c, 42, e), (int)xyz(c, nodesOf(c, e)[0])[0] / 10) << e;
        out.push_back(elemAssoc(c, 42, e));
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(VdmCGNS, DecomposedSetsInNumberedDirectories)
{
    std::string run = ::testing::TempDir() + "run1";
    mkdir(run.c_str(), 0755);
    // Three folders that differ in their number, with a file of the same name in each. The open
    // starts from the third, so the search must find folders with lower numbers too.
    for (int n = 1; n <= 3; n++)
    {
        std::string d = run + "/part" + std::to_string(n);
        mkdir(d.c_str(), 0755);
        partFile(d + "/case.cgns", n);
    }
    // a sibling without a number is no partition
    mkdir((run + "/partX").c_str(), 0755);
    // This file would show up as number 9 in the list if its folder were taken for a partition.
    partFile(run + "/partX/case.cgns", 9);
    {
        Lib lib;
        vdm_CGNSVLibSetSearch(lib.p, 1);
        ASSERT_EQ(lib.open(run + "/part3/case.cgns"), 0);
        EXPECT_EQ(fileNumbers(lib.mesh()), (std::vector<int>{1, 2, 3}));
    }
    std::string run2 = ::testing::TempDir() + "run2";
    mkdir(run2.c_str(), 0755);
    mkdir((run2 + "/p0").c_str(), 0755);
    mkdir((run2 + "/p1").c_str(), 0755);
    partFile(run2 + "/p0/case.cgns.0", 0);
    partFile(run2 + "/p1/case.cgns.1", 1);
    {
        Lib lib;
        // In this mode both the folder and the file name have the number, p0 with case.cgns.0 and
        // p1 with case.cgns.1.
        vdm_CGNSVLibSetSearch(lib.p, 2);
        ASSERT_EQ(lib.open(run2 + "/p0/case.cgns.0"), 0);
        EXPECT_EQ(fileNumbers(lib.mesh()), (std::vector<int>{0, 1}));
    }
}

// ------------------------------------------------------------ base and zone data

// the user values of a solution property by name: kind and value as text
// (numbers joined by blanks)
std::map<std::string, std::pair<int, std::string>> userValues(vis_SProp* sp)
{
    // The properties are addressed by number: the count stands at 59, and value k has its name at
    // k - 3000000, its kind at k - 4000000 and its data at k - 5000000. The flag is asked first,
    // so a property without user values gives an empty map.
    std::map<std::string, std::pair<int, std::string>> out;
    int n = 0, flag = 0;
    vis_SPropValueFlag(sp, 59, &flag);
    if (flag)
        vis_SPropValueInteger(sp, 59, &n);
    for (int k = 0; k < n; k++)
    {
        char name[256] = {0};
        vis_SPropValueString(sp, k - 3000000, name);
        int kind = 0, length = 0, type = 0;
        vis_SPropValueInteger(sp, k - 4000000, &kind);
        vis_SPropValueParams(sp, k - 5000000, &length, &type);
        std::string text;
        if (kind == 3)
        {
            // One character more than the length, filled with zeros, so the text ends properly
            // even if the stored one has no terminator.
            std::vector<char> t((size_t)length + 1, 0);
            vis_SPropValueString(sp, k - 5000000, t.data());
            text = t.data();
        }
        else
        {
            std::vector<double> v((size_t)length + 1, 0);
            vis_SPropValueDouble(sp, k - 5000000, v.data());
            char buf[64];
            for (int i = 0; i < length; i++)
            {
                // The numbers go through doubles into the shortest form, so 100 and 7 become "100
                // 7", and a stored 2.5 looks the same in single and in double precision.
                snprintf(buf, sizeof buf, "%s%g", i ? " " : "", v[(size_t)i]);
                text += buf;
            }
        }
        out[name] = {kind, text};
    }
    return out;
}

// the solution properties as the library's datasets give them back
vsy_List* loadSProps(vdm_CGNSVLib* p)
{
    // Reads the properties by way of the datasets and not from the library's memory, so the test
    // covers what a program would receive. Without such datasets the list is empty. The caller
    // owns the list and ends it with endSProps.
    vdm_Library* l = nullptr;
    vdm_LibFrame_GetLibrary(p, &l);
    int idst = -1, count = 0;
    vdm_LibrarySearchSProp(l, &idst, &count);
    vsy_List* list = vsy_ListBegin();
    if (idst < 0 || count == 0)
        return list;
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_CGNSVLibDataFun(p, df);
    vdm_LibraryLoadSProp(df, l, list, idst);
    vdm_DataFunEnd(df);
    return list;
}

// The list holds only pointers: the properties are ended first and the list after them.
void endSProps(vsy_List* list)
{
    vsy_ListForEach(list, [](void* s) { vis_SPropEnd((vis_SProp*)s); });
    vsy_ListEnd(list);
}

// Gives null for an empty list, which the tests check before they use the property.
vis_SProp* firstOf(vsy_List* list)
{
    void* ptr = nullptr;
    vsy_ListLookup(list, 0, &ptr);
    return (vis_SProp*)ptr;
}

// The cg_goto calls set the node below which the next writes land, so their order is part of the
// file's layout. A write put between a goto and its target's contents would end up in the wrong
// place.
void flowDataFile(const std::string& path)
{
    File f(path);
    int Z = f.tet("fluid");
    ASSERT_EQ(cg_simulation_type_write(f.fn, f.B, TimeAccurate), 0);
    ASSERT_EQ(cg_goto(f.fn, f.B, "end"), 0);
    ASSERT_EQ(cg_state_write("free stream"), 0);
    ASSERT_EQ(cg_goto(f.fn, f.B, "ReferenceState_t", 1, "end"), 0);
    ASSERT_EQ(cg_descriptor_write("Origin", "wind tunnel"), 0);
    double mach = 0.8;
    cgsize_t one = 1;
    ASSERT_EQ(cg_array_write("Mach", RealDouble, 1, &one, &mach), 0);
    float pressure = 2.5f;
    ASSERT_EQ(cg_array_write("Pressure", RealSingle, 1, &one, &pressure), 0);
    // Goes down to the second array of the reference state, the pressure, to give it dimensional
    // exponents. Mach was written first and has none, which the expected values reflect.
    ASSERT_EQ(cg_goto(f.fn, f.B, "ReferenceState_t", 1, "DataArray_t", 2, "end"), 0);
    float exps[5] = {1, -1, -2, 0, 0};
    ASSERT_EQ(cg_exponents_write(RealSingle, exps), 0);
    ASSERT_EQ(cg_goto(f.fn, f.B, "end"), 0);
    ASSERT_EQ(cg_equationset_write(3), 0);
    ASSERT_EQ(cg_goto(f.fn, f.B, "FlowEquationSet_t", 1, "end"), 0);
    ASSERT_EQ(cg_governing_write(NSTurbulent), 0);
    ASSERT_EQ(cg_model_write("GasModel_t", Ideal), 0);
    ASSERT_EQ(cg_model_write("TurbulenceModel_t", OneEquation_SpalartAllmaras), 0);
    ASSERT_EQ(cg_goto(f.fn, f.B, "end"), 0);
    ASSERT_EQ(cg_user_data_write("Solver"), 0);
    ASSERT_EQ(cg_goto(f.fn, f.B, "UserDefinedData_t", 1, "end"), 0);
    cgsize_t four = 4;
    ASSERT_EQ(cg_array_write("Code", Character, 1, &four, "abcd"), 0);
    int iters[2] = {100, 7};
    cgsize_t two = 2;
    ASSERT_EQ(cg_array_write("Iterations", Integer, 1, &two, iters), 0);
    // The material belongs to the zone and not to the base. It must not appear among the base's
    // values; it is looked for on the cells' property.
    ASSERT_EQ(cg_goto(f.fn, f.B, "Zone_t", Z, "end"), 0);
    ASSERT_EQ(cg_user_data_write("Material"), 0);
    ASSERT_EQ(cg_goto(f.fn, f.B, "Zone_t", Z, "UserDefinedData_t", 1, "end"), 0);
    float density = 1.25f;
    ASSERT_EQ(cg_array_write("Density", RealSingle, 1, &one, &density), 0);
}

using Values = std::map<std::string, std::pair<int, std::string>>;

// The names are paths below the base. The first number is the kind: 1 for whole numbers, 2 for
// real ones in either precision and 3 for text. The same table serves for the source file and for
// the file written from it.
const Values flowDataValues = {
    {"SimulationType", {3, "TimeAccurate"}},
    {"ReferenceState/ReferenceStateDescription", {3, "free stream"}},
    {"ReferenceState/Origin", {3, "wind tunnel"}},
    {"ReferenceState/Mach", {2, "0.8"}},
    {"ReferenceState/Pressure", {2, "2.5"}},
    {"ReferenceState/Pressure/DimensionalExponents", {2, "1 -1 -2 0 0"}},
    {"FlowEquationSet/EquationDimension", {1, "3"}},
    {"FlowEquationSet/GoverningEquations", {3, "NSTurbulent"}},
    {"FlowEquationSet/GasModel", {3, "Ideal"}},
    {"FlowEquationSet/TurbulenceModel", {3, "OneEquation_SpalartAllmaras"}},
    {"Solver/Code", {3, "abcd"}},
    {"Solver/Iterations", {1, "100 7"}},
};

TEST(VdmCGNS, BaseDataBecomeSolutionPropertyValues)
{
    std::string path = tempFile("flowdata.cgns");
    flowDataFile(path);
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    vsy_List* list = loadSProps(lib.p);
    ASSERT_NE(firstOf(list), nullptr);
    EXPECT_EQ(userValues(firstOf(list)), flowDataValues);
    endSProps(list);
    // the zone's user data ride on its cells' element property
    vis_Connect* c = lib.mesh();
    // The cell's association gives the number of its element property, and that number is the key
    // in the library's table.
    int prop = elemAssoc(c, 2, 1);
    ASSERT_GT(prop, 0);
    void* ptr = nullptr;
    vsy_HashTableLookup(lib.p->eprops, prop, &ptr);
    ASSERT_NE(ptr, nullptr);
    vis_EProp* ep = (vis_EProp*)ptr;
    char name[256] = {0};
    vis_EPropValueString(ep, -3000000, name);
    EXPECT_STREQ(name, "Material/Density");
    float density = 0;
    vis_EPropValueFloat(ep, -5000000, &density);
    EXPECT_FLOAT_EQ(density, 1.25f);
}

TEST(VdmCGNS, PlainBaseHasNoZoneProperty)
{
    std::string path = tempFile("plaindata.cgns");
    {
        File f(path);
        f.tet("z");
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    // A zone without user data gets no property: its cells have 0 and the table stays empty, so no
    // empty property is made for them.
    EXPECT_EQ(elemAssoc(lib.mesh(), 2, 1), 0);
    int n = -1;
    vsy_HashTableCount(lib.p->eprops, &n);
    EXPECT_EQ(n, 0);
}

TEST(VdmCGNS, BaseDataWrittenBackAndReadAgain)
{
    std::string src = tempFile("flowsrc.cgns"), out = tempFile("flowout.cgns");
    flowDataFile(src);
    Lib in;
    ASSERT_EQ(in.open(src), 0);
    vsy_List* list = loadSProps(in.p);
    {
        Writer w(out);
        vis_Model* m = vis_ModelBegin();
        vis_ModelSetObject(m, VIS_CONNECT, in.mesh());
        // The property list goes into the model beside the mesh. Both are taken out again before
        // the model ends, since the list is ended by the test and the mesh by its library.
        vis_ModelSetList(m, 2280, list);
        vdm_CGNSVLibWriteModel(w.p, m);
        vis_ModelSetObject(m, VIS_CONNECT, nullptr);
        vis_ModelSetList(m, 2280, nullptr);
        vis_ModelEnd(m);
        EXPECT_EQ(vdm_CGNSVLibError(w.p), 0);
        vdm_CGNSVLibClose(w.p);
    }
    endSProps(list);
    EXPECT_TRUE(cgnscheckPasses(out));
    // the nodes themselves, through the CGNS library
    int fn = 0;
    ASSERT_EQ(cg_open(out.c_str(), CG_MODE_READ, &fn), 0);
    SimulationType_t st = SimulationTypeNull;
    EXPECT_EQ(cg_simulation_type_read(fn, 1, &st), 0);
    EXPECT_EQ(st, TimeAccurate);
    ASSERT_EQ(cg_goto(fn, 1, "end"), 0);
    int dim = 0, g = 0, gas = 0, visc = 0, cond = 0, clos = 0, turb = 0;
    ASSERT_EQ(cg_equationset_read(&dim, &g, &gas, &visc, &cond, &clos, &turb), 0);
    EXPECT_EQ(dim, 3);
    // These answers are flags that say whether the node exists: governing equations, gas model and
    // turbulence model were written, the viscosity model was not. The writer must not add what the
    // source lacks.
    EXPECT_EQ(g, 1);
    EXPECT_EQ(gas, 1);
    EXPECT_EQ(visc, 0);
    EXPECT_EQ(turb, 1);
    ASSERT_EQ(cg_goto(fn, 1, "FlowEquationSet_t", 1, "end"), 0);
    ModelType_t model = ModelTypeNull;
    ASSERT_EQ(cg_model_read("GasModel_t", &model), 0);
    EXPECT_EQ(model, Ideal);
    cg_close(fn);
    // and everything the reader made of them
    Lib back;
    ASSERT_EQ(back.open(out), 0);
    vsy_List* again = loadSProps(back.p);
    ASSERT_NE(firstOf(again), nullptr);
    EXPECT_EQ(userValues(firstOf(again)), flowDataValues);
    endSProps(again);
}

// writes the tetrahedron of a small file with the given user values and
// returns the writer's reports
std::vector<std::string>
writeUserValues(const std::string& out,
                const std::vector<std::pair<std::string, std::string>>& vals)
{
    std::string src = tempFile("uvsrc.cgns");
    {
        File f(src);
        f.tet("z");
    }
    Lib in;
    EXPECT_EQ(in.open(src), 0);
    vis_SProp* sp = vis_SPropBegin();
    vis_SPropDef(sp, 1);
    for (const auto& v : vals)
    {
        // numbers are given as "#n", texts as they are
        if (v.second.rfind("#", 0) == 0)
        {
            // A number is passed as a single integer of kind 1. A text has kind 3, and its length
            // includes the terminating zero.
            int n = std::atoi(v.second.c_str() + 1), one = 1;
            vis_SPropAddUserValue(sp, 1, v.first.c_str(), &one, 1, &n);
        }
        else
        {
            int len = (int)v.second.size() + 1;
            vis_SPropAddUserValue(sp, 1, v.first.c_str(), &len, 3, v.second.c_str());
        }
    }
    vsy_List* list = vsy_ListBegin();
    vsy_ListAppend(list, sp);
    // Capturing starts only after the source has been read, so what is returned comes from the
    // write and the close.
    ReportCapture cap;
    {
        Writer w(out);
        vis_Model* m = vis_ModelBegin();
        vis_ModelSetObject(m, VIS_CONNECT, in.mesh());
        vis_ModelSetList(m, 2280, list);
        vdm_CGNSVLibWriteModel(w.p, m);
        vis_ModelSetObject(m, VIS_CONNECT, nullptr);
        vis_ModelSetList(m, 2280, nullptr);
        vis_ModelEnd(m);
        vdm_CGNSVLibClose(w.p);
    }
    endSProps(list);
    // The report's name and text are joined so that a caller compares one string per report. An
    // empty result means that nothing was reported.
    std::vector<std::string> texts;
    for (const auto& r : cap.reports())
        texts.push_back(r.name + ": " + r.text);
    return texts;
}

// the names of the children of a node, by path
std::vector<std::string> childrenOf(int fn, const char* path)
{
    std::vector<std::string> out;
    // A path that does not exist gives an empty list. The arrays are listed first and the user
    // data nodes after them, marked with "user:" so the two kinds cannot be mixed up.
    if (cg_gopath(fn, path))
        return out;
    int na = 0, nu = 0;
    cg_narrays(&na);
    for (int a = 1; a <= na; a++)
    {
        char name[64] = {0};
        DataType_t t;
        int d;
        cgsize_t dims[12];
        cg_array_info(a, name, &t, &d, dims);
        out.push_back(name);
    }
    cg_nuser_data(&nu);
    for (int u = 1; u <= nu; u++)
    {
        char name[64] = {0};
        cg_user_data_read(u, name);
        out.push_back(std::string("user:") + name);
    }
    return out;
}

TEST(VdmCGNS, UserValuesWithoutNodesOfTheirOwn)
{
    std::string out = tempFile("uvout.cgns");
    // flow-equation children without a node share one user data node, and
    // make the equation set with dimension 3
    EXPECT_TRUE(writeUserValues(out, {{"FlowEquationSet/Foo", "#4"},
                                      {"FlowEquationSet/Bar", "bar"},
                                      {"FlowEquationSet/GasModel", "Steam"}})
                    .empty());
    {
        int fn = 0;
        ASSERT_EQ(cg_open(out.c_str(), CG_MODE_READ, &fn), 0);
        EXPECT_EQ(childrenOf(fn, "/Base/FlowEquationSet"),
                  (std::vector<std::string>{"user:UserData"}));
        // GasModel is here too because "Steam" is not a gas model that CGNS has a name for. The
        // value is kept as plain data instead of being lost, and the equation set shows no gas
        // model.
        EXPECT_EQ(childrenOf(fn, "/Base/FlowEquationSet/UserData"),
                  (std::vector<std::string>{"Foo", "Bar", "GasModel"}));
        ASSERT_EQ(cg_goto(fn, 1, "end"), 0);
        int dim = 0, g, gas = -1, v, c, cl, t;
        ASSERT_EQ(cg_equationset_read(&dim, &g, &gas, &v, &c, &cl, &t), 0);
        EXPECT_EQ(dim, 3);
        EXPECT_EQ(gas, 0);
        cg_close(fn);
    }
    // a name without a parent lands under the base-level marker; an unknown
    // simulation type writes nothing
    EXPECT_TRUE(writeUserValues(out, {{"Something", "#7"}, {"SimulationType", "Steady"}}).empty());
    {
        int fn = 0;
        ASSERT_EQ(cg_open(out.c_str(), CG_MODE_READ, &fn), 0);
        EXPECT_EQ(childrenOf(fn, "/Base"), (std::vector<std::string>{"user:__zId@@_"}));
        EXPECT_EQ(childrenOf(fn, "/Base/__zId@@_"), (std::vector<std::string>{"Something"}));
        // Starts with a value other than the expected one, so the check passes only if the file
        // really gives no simulation type.
        SimulationType_t st = TimeAccurate;
        cg_simulation_type_read(fn, 1, &st);
        EXPECT_EQ(st, SimulationTypeNull);
        cg_close(fn);
    }
    EXPECT_TRUE(cgnscheckPasses(out));
}

TEST(VdmCGNS, ReferenceStateValuesNeedOneDescription)
{
    std::string out = tempFile("uvref.cgns");
    // A reference state needs exactly one description in the file. The first case has a value but
    // no description, the second has two, and each must give a single report.
    const struct
    {
        std::vector<std::pair<std::string, std::string>> values;
        const char* report;
    } cases[] = {
        {{{"ReferenceState/Mach", "#1"}},
         "vdm_CGNSVLibWriteModel: ReferenceState data with no Description"},
        {{{"ReferenceState/ReferenceStateDescription", "a"},
          {"ReferenceState/ReferenceStateDescription", "b"}},
         "vdm_CGNSVLibWriteModel: Invalid or multiple ReferenceStateDescription"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writeUserValues(out, c.values), (std::vector<std::string>{c.report}));
}

TEST(VdmCGNS, FamilyConditionsTakeTheirFamilysType)
{
    std::string path = tempFile("families.cgns");
    {
        File f(path);
        int Z = f.tet("z");
        int F = 0, FB = 0;
        ASSERT_EQ(cg_family_write(f.fn, f.B, "Hull", &F), 0);
        ASSERT_EQ(cg_fambc_write(f.fn, f.B, F, "FamBC", BCWall, &FB), 0);
        ASSERT_EQ(cg_family_write(f.fn, f.B, "Inlet", &F), 0);
        ASSERT_EQ(cg_fambc_write(f.fn, f.B, F, "FamBC", BCInflow, &FB), 0);
        ASSERT_EQ(cg_family_write(f.fn, f.B, "Bare", &F), 0);
        // The conditions leave their type to a family. Hull and Inlet have one, Bare exists
        // without a type, and Ghost names a family that the file does not have. Each condition has
        // a node of its own, so the sets can be told apart.
        const struct
        {
            const char* name;
            const char* family;
            cgsize_t node;
        } conds[] = {
            {"hull", "Hull", 1}, {"ghost", "Ghost", 2}, {"bare", "Bare", 3}, {"inlet", "Inlet", 4}};
        for (const auto& c : conds)
        {
            int BC = 0;
            ASSERT_EQ(
                cg_boco_write(f.fn, f.B, Z, c.name, FamilySpecified, PointList, 1, &c.node, &BC), 0)
                << cg_get_error();
            ASSERT_EQ(cg_goto(f.fn, f.B, "Zone_t", Z, "ZoneBC_t", 1, "BC_t", BC, "end"), 0);
            ASSERT_EQ(cg_famname_write(c.family), 0);
        }
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    // each set by name, its spec and its nodes (the CGNS library refuses
    // blank condition names, so every set takes its condition's own name)
    std::map<std::string, std::pair<int, std::vector<int>>> sets;
    // The sets are numbered from 1 without gaps, so the first number that is missing ends the
    // loop.
    for (int k = 1;; k++)
    {
        void* ptr = nullptr;
        vsy_HashTableLookup(lib.p->nodesets, k, &ptr);
        if (!ptr)
            break;
        vis_IdTran* set = (vis_IdTran*)ptr;
        char name[81] = {0};
        vis_IdTranGetName(set, name);
        int spec = -1, n = 0;
        vis_IdTranGetSpec(set, &spec);
        vis_IdTranInq(set, &n);
        std::vector<int> ids;
        for (int i = 1; i <= n; i++)
        {
            int id = 0;
            vis_IdTranGetId(set, i, &id);
            ids.push_back(id);
        }
        sets[name] = {spec, ids};
    }
    // Where the family gives no type, or there is no such family, the set is still made, with the
    // spec 0. The wall and the inflow get 3 and 10, as they do when the type stands in the
    // condition itself.
    const std::map<std::string, std::pair<int, std::vector<int>>> want = {
        {"hull", {3, {1}}},
        {"ghost", {0, {2}}},
        {"bare", {0, {3}}},
        {"inlet", {10, {4}}},
    };
    EXPECT_EQ(sets, want);
}

// one data set of a condition with arrays of one value per point
void conditionData(File& f, int Z, int BC, BCDataType_t kind,
                   const std::vector<std::pair<const char*, std::vector<float>>>& arrays)
{
    // The steps depend on each other: the data set first, then its Dirichlet or Neumann part, then
    // a goto into that part for the arrays. The kind also serves as the index in the path, because
    // CGNS addresses the two parts by it.
    int DS = 0;
    ASSERT_EQ(cg_dataset_write(f.fn, f.B, Z, BC, "data", BCTypeNull, &DS), 0) << cg_get_error();
    ASSERT_EQ(cg_bcdata_write(f.fn, f.B, Z, BC, DS, kind), 0) << cg_get_error();
    for (const auto& a : arrays)
    {
        ASSERT_EQ(cg_goto(f.fn, f.B, "Zone_t", Z, "ZoneBC_t", 1, "BC_t", BC, "BCDataSet_t", DS,
                          "BCData_t", (int)kind, "end"),
                  0)
            << cg_get_error();
        // The length is that of the vector, so the caller has to give one value for each point of
        // the condition.
        cgsize_t n = (cgsize_t)a.second.size();
        ASSERT_EQ(cg_array_write(a.first, RealSingle, 1, &n, a.second.data()), 0) << cg_get_error();
    }
}

TEST(VdmCGNS, ConditionDataSetsBecomeLoadCases)
{
    std::string path = tempFile("bcdata.cgns");
    {
        File f(path);
        int Z = f.tet("z");
        f.section(Z, "w", TRI_3, 2, 2, {1, 2, 3}, 1);
        // tri is the number of the boundary triangle. It is given as a point, and the face
        // location set below makes it an element and not a node.
        cgsize_t nodes[3] = {1, 2, 3}, tri = 2;
        int BC = 0;
        ASSERT_EQ(cg_boco_write(f.fn, f.B, Z, "inlet", BCInflow, PointList, 3, nodes, &BC), 0);
        conditionData(
            f, Z, BC, Dirichlet,
            {{"VelocityX", {1, 2, 3}}, {"VelocityY", {4, 5, 6}}, {"Pressure", {7, 8, 9}}});
        ASSERT_EQ(cg_boco_write(f.fn, f.B, Z, "wall", BCWall, PointList, 1, &tri, &BC), 0);
        ASSERT_EQ(cg_boco_gridlocation_write(f.fn, f.B, Z, BC, FaceCenter), 0);
        conditionData(f, Z, BC, Neumann, {{"HeatFlux", {5}}});
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    ASSERT_NE(lib.p->zones->lcases, nullptr);
    void* ptr = nullptr;
    vsy_HashTableLookup(lib.p->zones->lcases, 1, &ptr);
    ASSERT_NE(ptr, nullptr);
    vis_LCase* inlet = (vis_LCase*)ptr;
    char name[81] = {0};
    vis_LCaseGetName(inlet, name);
    EXPECT_STREQ(name, "z.inlet");
    // the two velocity arrays make one vector per node, the pressure a scalar
    for (int node = 1; node <= 3; node++)
    {
        // The values are 1, 2, 3 and 4, 5, 6 over the three nodes, so node n has n and n + 3.
        // There is no VelocityZ and the third component must be 0. The pressure goes on with n +
        // 6.
        float v[3] = {-1, -1, -1}, pres = -1;
        vis_LCaseConc(inlet, node, 1, v);
        vis_LCaseConc(inlet, node, 3, &pres);
        EXPECT_EQ(std::vector<float>(v, v + 3), (std::vector<float>{(float)node, node + 3.f, 0}))
            << node;
        EXPECT_EQ(pres, node + 6.f) << node;
    }
    // Node 4 is not in the condition, so the load case has to say that it holds nothing there.
    int flag = 1;
    vis_LCaseConcFlag(inlet, 4, 1, &flag);
    EXPECT_EQ(flag, 0);
    ptr = nullptr;
    vsy_HashTableLookup(lib.p->zones->lcases, 2, &ptr);
    ASSERT_NE(ptr, nullptr);
    vis_LCase* wall = (vis_LCase*)ptr;
    vis_LCaseGetName(wall, name);
    EXPECT_STREQ(name, "z.wall");
    // the face value on the boundary triangle, at each of its nodes
    std::vector<float> heat(64, -1.f);
    vis_LCaseDist(wall, 3, 2, 1, 2, 0, heat.data());
    EXPECT_EQ(std::vector<float>(heat.begin(), heat.begin() + 3), (std::vector<float>(3, 5.f)));
    // the scalars are offered as datasets of the load cases
    int heatset = findDataset(lib.p, "LOAD.HEAT.N:1");
    ASSERT_GE(heatset, 0);
    // The load case values are read as doubles, so the buffer must be of that type. It is longer
    // than needed and only the first three places, one for each node of the condition, are looked
    // at.
    std::vector<double> values(16, -1.0);
    vdm_CGNSVLibReadDataset(lib.p, heatset, values.data());
    EXPECT_EQ(std::vector<double>(values.begin(), values.begin() + 3),
              (std::vector<double>{7, 8, 9}));
    EXPECT_GE(findDataset(lib.p, "LOAD.NAME.T:2"), 0);
}

// Condition data on the cell faces of a structured zone reach the faces the
// points name: I faces are face 5 of their cells, and on the far side face
// 6 of the cells before them.
TEST(VdmCGNS, StructuredFaceConditionDataReachTheirCellFaces)
{
    std::string path = tempFile("bcdatafaces.cgns");
    {
        File f(path);
        int Z = f.structured("blk", 3, 3, 3);
        // Both ranges lie on sides of the block: near has the four faces at i = 1 and far a single
        // face at i = 3. There are only two cells along i, so a face at 3 has no cell behind it.
        cgsize_t near[6] = {1, 1, 1, 1, 2, 2}, far[6] = {3, 1, 1, 3, 1, 1};
        int BC = 0;
        ASSERT_EQ(cg_boco_write(f.fn, f.B, Z, "wall", BCWall, PointRange, 2, near, &BC), 0);
        ASSERT_EQ(cg_boco_gridlocation_write(f.fn, f.B, Z, BC, IFaceCenter), 0);
        conditionData(f, Z, BC, Neumann, {{"HeatFlux", {1, 2, 3, 4}}});
        ASSERT_EQ(cg_boco_write(f.fn, f.B, Z, "out", BCOutflow, PointRange, 2, far, &BC), 0);
        ASSERT_EQ(cg_boco_gridlocation_write(f.fn, f.B, Z, BC, IFaceCenter), 0);
        conditionData(f, Z, BC, Dirichlet, {{"Pressure", {9}}});
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    ASSERT_NE(lib.p->zones->lcases, nullptr);
    // Gives the load case by its number, or null if there is none; the callers assert on it before
    // use.
    auto loadCase = [&](int n)
    {
        void* ptr = nullptr;
        vsy_HashTableLookup(lib.p->zones->lcases, n, &ptr);
        return (vis_LCase*)ptr;
    };
    vis_LCase* wall = loadCase(1);
    ASSERT_NE(wall, nullptr);
    // points (1,1,1), (1,2,1), (1,1,2), (1,2,2): cells 1, 3, 5 and 7
    const int cells[4] = {1, 3, 5, 7};
    for (int k = 0; k < 4; k++)
    {
        int mask = 0;
        vis_LCaseDistFlag(wall, 3, cells[k], 2, &mask);
        // The mask has one bit for each face, counted from 0, so face 5 is bit 4 and face 6 bit 5.
        // Equality also makes sure that no other face of the cell is loaded.
        EXPECT_EQ(mask, 1 << 4) << cells[k];
        std::vector<float> v(64, -1.f);
        vis_LCaseDist(wall, 3, cells[k], 5, 2, 0, v.data());
        EXPECT_EQ(v[0], k + 1.f) << cells[k];
    }
    int mask = 0;
    vis_LCaseDistFlag(wall, 3, 2, 2, &mask);
    // Cell 2 lies behind cell 1 and does not touch the i = 1 side, so it must have no load.
    EXPECT_EQ(mask, 0);
    vis_LCase* out = loadCase(2);
    ASSERT_NE(out, nullptr);
    vis_LCaseDistFlag(out, 3, 2, 2, &mask);
    EXPECT_EQ(mask, 1 << 5);
}

TEST(VdmCGNS, GeneralAbuttingInterfacesJoinNodes)
{
    std::string path = tempFile("conn.cgns");
    const struct
    {
        // Two tetrahedra have 8 nodes. Three pairs leave 5, and with node 99 in the list one pair
        // is lost and 6 remain. The periodic case keeps all 8 and adds 3 lines.
        std::vector<cgsize_t> donor;
        bool periodic;
        int nodes, lines;
    } cases[] = {
        {{1, 2, 3}, false, 5, 0},
        // a donor node outside its zone pairs nothing
        {{1, 99, 3}, false, 6, 0},
        // periodic interfaces keep their pairs apart as lines
        {{1, 2, 3}, true, 8, 3},
    };
    for (const auto& c : cases)
    {
        {
            File f(path);
            int Z[2] = {0, 0};
            for (int k = 0; k < 2; k++)
            {
                Z[k] = f.tet(k ? "b" : "a");
            }
            // The nodes 2, 3 and 4 of zone a meet the donor's nodes in the order of the two lists,
            // so 2 goes with the donor's 1.
            cgsize_t mine[3] = {2, 3, 4};
            int I = 0;
            ASSERT_EQ(cg_conn_write(f.fn, f.B, Z[0], "ab", Vertex, Abutting1to1, PointList, 3, mine,
                                    "b", Unstructured, PointListDonor, Integer, 3, c.donor.data(),
                                    &I),
                      0)
                << cg_get_error();
            if (c.periodic)
            {
                float center[3] = {0, 0, 0}, angle[3] = {0, 0, 90}, shift[3] = {0, 0, 0};
                ASSERT_EQ(cg_conn_periodic_write(f.fn, f.B, Z[0], I, center, angle, shift), 0)
                    << cg_get_error();
            }
        }
        Lib lib;
        ASSERT_EQ(lib.open(path), 0);
        vis_Connect* m = lib.mesh();
        int nn = 0, ne = 0;
        vis_ConnectInq(m, &nn, &ne);
        EXPECT_EQ(nn, c.nodes) << c.donor[1] << c.periodic;
        EXPECT_EQ(ne, 2 + c.lines) << c.donor[1] << c.periodic;
        if (!c.periodic && c.nodes == 5)
        {
            // the second tetrahedron's first three nodes are the first one's last three
            EXPECT_EQ(nodesOf(m, 2), (std::vector<int>{2, 3, 4, 5}));
        }
        if (c.lines)
        {
            EXPECT_EQ(elemAssoc(m, 12, 3), 11);
            // The first pair is node 2 of zone a and node 1 of zone b, which is number 4 + 1 = 5
            // in the mesh.
            EXPECT_EQ(nodesOf(m, 3), (std::vector<int>{2, 5}));
            void* ptr = nullptr;
            vsy_HashTableLookup(lib.p->eprops, elemAssoc(m, 2, 3), &ptr);
            ASSERT_NE(ptr, nullptr);
            char name[256] = {0};
            vis_EPropGetName((vis_EProp*)ptr, name);
            EXPECT_STREQ(name, "ab:a -> b");
        }
    }
}

TEST(VdmCGNS, StateNumbersFollowTheRenumbering)
{
    SolFile sf;
    // one solution per location: state 1 before renumbering
    sf.write({{{"VelocityX", {1, 2, 3, 4}},
               {"VelocityY", {5, 6, 7, 8}},
               {"VelocityZ", {9, 10, 11, 12}}}});
    // The file has one state, number 1. The mode decides how the increment is used: added in mode
    // 0, taken as the number itself in modes 1 and 2, and without effect in mode 5.
    const struct
    {
        int mode, increment;
        const char* name;
    } cases[] = {
        {0, 0, "V.N:1"}, {0, 10, "V.N:11"}, {1, 5, "V.N:5"}, {2, 4, "V.N:4"}, {5, 3, "V.N:1"},
    };
    for (const auto& c : cases)
    {
        Lib lib;
        // The renumbering must be set before the open, as the dataset names are formed there. The
        // values are compared as well, to show that only the name changes and the data is still
        // found.
        vdm_LibFrame_SetParams(lib.p, c.mode, c.increment, 0, 0);
        ASSERT_EQ(lib.open(sf.path), 0);
        EXPECT_EQ(resultNames(lib.p), (std::vector<std::string>{c.name})) << c.mode;
        std::vector<float> v = readFloats(lib.p, findDataset(lib.p, c.name));
        EXPECT_EQ(v, (std::vector<float>{1, 5, 9, 2, 6, 10, 3, 7, 11, 4, 8, 12})) << c.mode;
    }
}

TEST(VdmCGNS, StructuredFaceConditionsBecomeFaceSets)
{
    std::string path = tempFile("facesets.cgns");
    {
        File f(path);
        // 3 x 2 x 2 nodes: two cells along i
        int Z = f.structured("blk", 3, 2, 2);
        // the i = 1 faces, the far i = 3 side and a k = 1 face
        cgsize_t near[6] = {1, 1, 1, 1, 1, 1}, far[6] = {3, 1, 1, 3, 1, 1},
                 bottom[6] = {1, 1, 1, 2, 1, 1};
        // Each condition names its location, which tells the direction the faces are across. The
        // same kind of index range would otherwise mean nodes.
        const struct
        {
            const char* name;
            cgsize_t* range;
            GridLocation_t loc;
        } conds[] = {{"inlet", near, IFaceCenter},
                     {"outlet", far, IFaceCenter},
                     {"floor", bottom, KFaceCenter}};
        for (const auto& c : conds)
        {
            int BC = 0;
            ASSERT_EQ(cg_boco_write(f.fn, f.B, Z, c.name, BCWall, PointRange, 2, c.range, &BC), 0)
                << cg_get_error();
            ASSERT_EQ(cg_boco_gridlocation_write(f.fn, f.B, Z, BC, c.loc), 0) << cg_get_error();
        }
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    vis_Connect* c = lib.mesh();
    ASSERT_NE(lib.p->zones->facesets, nullptr);
    // each set: its element faces, and the one coordinate all their nodes share
    const struct
    {
        int number;
        const char* name;
        std::vector<std::pair<int, int>> faces;
        // The direction in which the face lies flat and the coordinate there. It is checked on the
        // face's own nodes, so a face number that is right by the list but lies elsewhere on the
        // cell would fail.
        int axis;
        double at;
    } want[] = {{1, "inlet", {{1, 5}}, 0, 0.0},
                {2, "outlet", {{2, 6}}, 0, 2.0},
                {3, "floor", {{1, 1}, {2, 1}}, 2, 0.0}};
    for (const auto& w : want)
    {
        void* ptr = nullptr;
        vsy_HashTableLookup(lib.p->zones->facesets, w.number, &ptr);
        ASSERT_NE(ptr, nullptr) << w.name;
        vis_IdTran* set = (vis_IdTran*)ptr;
        char name[81] = {0};
        vis_IdTranGetName(set, name);
        EXPECT_STREQ(name, w.name);
        int n = 0;
        vis_IdTranInq(set, &n);
        std::vector<std::pair<int, int>> faces;
        for (int i = 1; i <= n; i++)
        {
            int id = 0, no = 0;
            vis_IdTranGetId(set, i, &id);
            vis_IdTranGetEnt(set, i, &no);
            faces.push_back({id, no});
            int nix = 0, ix[32] = {0};
            // The set holds pairs of element and face number. The mesh turns a pair into the four
            // corner nodes, and each of them must lie on the expected side.
            vis_ConnectElemCon(c, SYS_FACE, id, no, &nix, ix);
            EXPECT_EQ(nix, 4) << w.name;
            for (int k = 0; k < nix; k++)
                EXPECT_EQ(xyz(c, ix[k])[(size_t)w.axis], w.at * (w.axis == 2 ? 100 : 1))
                    << w.name << " node " << ix[k];
        }
        EXPECT_EQ(faces, w.faces) << w.name;
    }
    EXPECT_GE(findDataset(lib.p, "SET.ELEM.FACE.T:1"), 0);
}

TEST(VdmCGNS, FacesInsideAConditionsNodesBecomeBoundaryElements)
{
    std::string path = tempFile("bcmark.cgns");
    {
        File f(path);
        int Z = f.tet("z");
        // two faces in a section of their own, not marked as boundary
        f.section(Z, "faces", TRI_3, 2, 3, {1, 2, 3, 2, 3, 4});
        // The condition has the nodes of the first triangle only. The second has node 4, which is
        // outside, so not all of its nodes are in the condition.
        cgsize_t nodes[3] = {1, 2, 3};
        int BC = 0;
        ASSERT_EQ(cg_boco_write(f.fn, f.B, Z, "wall", BCWall, PointList, 3, nodes, &BC), 0);
    }
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    vis_Connect* c = lib.mesh();
    // the face on the wall's nodes is a wall element; the other stays a face,
    // the cell a cell
    const int kinds[3] = {1, 14, 2}, specs[3] = {1, 3, 1};
    for (int e = 1; e <= 3; e++)
    {
        EXPECT_EQ(elemAssoc(c, 0, e), kinds[e - 1]) << e;
        EXPECT_EQ(elemAssoc(c, 12, e), specs[e - 1]) << e;
    }
}

// ------------------------------------------------------------ mesh built at first use

// three unstructured zones of fixed-type sections: a wall of two boundary
// quadrilaterals numbered before a hexahedron, a wedge and a pyramid, a
// quadratic tetrahedron; nodal and cell Pressure on every zone
void laterFile(const std::string& path)
{
    // Zones of different cell types with nodes 8, 6 and 10, together 24. Sections of a fixed type
    // have a known size, so the mesh can be declared from their counts without reading it.
    File f(path);
    struct ZoneCase
    {
        const char* name;
        int nn, ncell;
    };
    const ZoneCase zones[3] = {{"a", 8, 1}, {"b", 6, 2}, {"c", 10, 1}};
    for (int z = 0; z < 3; z++)
    {
        const ZoneCase& k = zones[z];
        int Z = f.unstructured(k.name, k.nn, k.ncell);
        std::vector<double> x = seq(k.nn, 1), y = seq(k.nn, 0.5), w = seq(k.nn, 0.25);
        // The coordinates are bent and depend on the zone, so each node has a place of its own.
        // For i = 2 in the second zone y is 1 * 1 + 1 = 2 and z is -0.5, both exact in single
        // precision.
        for (int i = 0; i < k.nn; i++)
            y[(size_t)i] = y[(size_t)i] * y[(size_t)i] + z, w[(size_t)i] = -w[(size_t)i];
        f.coords(Z, x, y, &w);
        if (z == 0)
        {
            // The two wall faces have the numbers 1 and 2 and the hexahedron 3. The zone's one
            // cell value therefore belongs to the third element and not to the first.
            f.section(Z, "walls", QUAD_4, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 2);
            f.section(Z, "cells", HEXA_8, 3, 3, {1, 2, 3, 4, 5, 6, 7, 8});
        }
        else if (z == 1)
        {
            f.section(Z, "wedge", PENTA_6, 1, 1, {1, 2, 3, 4, 5, 6});
            f.section(Z, "pyr", PYRA_5, 2, 2, {1, 2, 5, 4, 6});
        }
        else
            f.section(Z, "tet", TETRA_10, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        // nodal values 1 + 10 z + i, cell values 42, 43 ... over the zones
        std::vector<double> nodal, cell;
        for (int i = 0; i < k.nn; i++)
            nodal.push_back(1 + 10 * z + i);
        // Gives 42 to the hexahedron, 43 and 44 to the two cells of the second zone and 45 to the
        // last, one running count over the cells.
        for (int j = 0; j < k.ncell; j++)
            cell.push_back(42 + (z == 0 ? 0 : z == 1 ? 1 + j : 3));
        int S = 0, F = 0;
        ASSERT_EQ(cg_sol_write(f.fn, f.B, Z, "Nodal", Vertex, &S), 0);
        ASSERT_EQ(cg_field_write(f.fn, f.B, Z, S, RealDouble, "Pressure", nodal.data(), &F), 0);
        ASSERT_EQ(cg_sol_write(f.fn, f.B, Z, "Cells", CellCenter, &S), 0);
        ASSERT_EQ(cg_field_write(f.fn, f.B, Z, S, RealDouble, "Pressure", cell.data(), &F), 0);
    }
}

// What a dataset says of itself, with an equality so that two whole lists can be compared at once.
struct Declared
{
    std::string name;
    int64_t lrec;
    int nrow, ncol, type;
    bool operator==(const Declared& o) const
    {
        return name == o.name && lrec == o.lrec && nrow == o.nrow && ncol == o.ncol &&
               type == o.type;
    }
};

std::vector<Declared> declarations(vdm_CGNSVLib* p)
{
    vdm_Library* l = nullptr;
    vdm_LibFrame_GetLibrary(p, &l);
    int n = 0;
    vdm_LibraryNumDataset(l, &n);
    std::vector<Declared> out;
    for (int i = 0; i < n; i++)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(l, i, &d);
        char dn[256];
        Declared k{};
        vdm_DatasetInq(d, dn, &k.lrec, &k.nrow, &k.ncol, &k.type);
        k.name = dn;
        out.push_back(k);
    }
    return out;
}

// a dataset's bytes as its type stores them
std::vector<unsigned char> readBytes(vdm_CGNSVLib* p, int idst)
{
    vdm_Library* l = nullptr;
    vdm_LibFrame_GetLibrary(p, &l);
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(l, idst, &d);
    char dn[256];
    int64_t lrec = 0;
    int nrow, ncol, type;
    vdm_DatasetInq(d, dn, &lrec, &nrow, &ncol, &type);
    // Bytes per value: 8 for double, 1 for text and 4 for the rest. The buffer has to fit the
    // type, since with double coordinates a buffer of floats would be half as long as needed.
    const size_t width = type == SYS_DOUBLE ? 8 : type == SYS_TEXT ? 1 : 4;
    std::vector<unsigned char> v((size_t)lrec * width, 0xab);
    vdm_CGNSVLibReadDataset(p, idst, v.data());
    return v;
}

// Open declares the mesh from what it counted; the mesh built when it is
// first asked for holds exactly that, in either precision
TEST(VdmCGNS, MeshDatasetsHoldWhatTheBuiltMeshHolds)
{
    std::string path = tempFile("later.cgns");
    laterFile(path);
    // The tests are run without and with the convention that asks for double precision. Only the
    // type of X.N changes; the counts must not.
    for (int conv : {0, 0x10})
    {
        SCOPED_TRACE(conv);
        Lib lib;
        vdm_LibFrame_SetConvention(lib.p, conv);
        ASSERT_EQ(lib.open(path), 0);
        // Taken before the mesh is asked for, so these numbers come from counting alone. The same
        // list is taken again afterwards and has to be equal.
        std::vector<Declared> before = declarations(lib.p);
        const int xn = findDataset(lib.p, "X.N"), en = findDataset(lib.p, "ELEM.NODE.EL");
        ASSERT_GE(xn, 0);
        ASSERT_GE(en, 0);
        EXPECT_EQ(before[(size_t)xn].lrec, 3 * 24);
        EXPECT_EQ(before[(size_t)xn].type, conv ? SYS_DOUBLE : SYS_SINGLE);
        // 4 + 4 + 8, 6 + 5, 10 node numbers
        EXPECT_EQ(before[(size_t)en].lrec, 37);
        EXPECT_EQ(before[(size_t)en].ncol, 6);
        vis_Connect* c = lib.mesh();
        ASSERT_NE(c, nullptr);
        // The third number is the length of the whole connectivity. It must agree with the 37 that
        // was declared before the mesh existed.
        const auto [nn, ne, lng] = kittest::MeshCounts(c);
        EXPECT_EQ(nn, 24);
        EXPECT_EQ(ne, 6);
        EXPECT_EQ(lng, 37);
        EXPECT_EQ(declarations(lib.p), before);
        // the connectivity dataset is the mesh's, element after element
        std::vector<int> all;
        for (int e = 1; e <= ne; e++)
        {
            std::vector<int> ix = nodesOf(c, e);
            all.insert(all.end(), ix.begin(), ix.end());
        }
        EXPECT_EQ(readInts(lib.p, en), all);
        EXPECT_EQ(nodesOf(c, 1), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(nodesOf(c, 3), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        EXPECT_EQ(nodesOf(c, 4), (std::vector<int>{9, 10, 11, 12, 13, 14}));
        // Sorted because the kit orders the nodes of a quadratic tetrahedron in its own way; here
        // it matters only that the right ten nodes are used.
        std::vector<int> tet = nodesOf(c, 6);
        std::sort(tet.begin(), tet.end());
        EXPECT_EQ(tet, (std::vector<int>{15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
        const int shapes[6] = {SYS_SHAPE_QUADRILATERAL, SYS_SHAPE_QUADRILATERAL,
                               SYS_SHAPE_HEXAHEDRON,    SYS_SHAPE_PENTAHEDRON,
                               SYS_SHAPE_PYRAMID,       SYS_SHAPE_TETRAHEDRON};
        for (int e = 1; e <= 6; e++)
            EXPECT_EQ(shapeOf(c, e), shapes[e - 1]) << e;
        EXPECT_EQ(elemAssoc(c, 0, 1), 14);
        EXPECT_EQ(elemAssoc(c, 0, 3), 1);
        // node 11 is zone b's third node: x 2, y 1^2 + 1, z -0.5
        EXPECT_EQ(xyz(c, 11), (std::vector<double>{2, 2, -0.5}));
    }
}

// results read from the file give the same values whether the mesh was
// built before them or not; cell values follow the cells past the wall
TEST(VdmCGNS, ResultsReadTheSameBeforeAndAfterTheMesh)
{
    std::string path = tempFile("laterresults.cgns");
    laterFile(path);
    Lib lib;
    ASSERT_EQ(lib.open(path), 0);
    std::vector<std::string> names = resultNames(lib.p);
    ASSERT_FALSE(names.empty());
    // Keeps the bytes of the results read while no mesh has been asked for. They are compared bit
    // by bit with a second reading after the mesh has been built.
    std::vector<std::vector<unsigned char>> first;
    for (const std::string& n : names)
        first.push_back(readBytes(lib.p, findDataset(lib.p, n)));
    std::vector<float> nodal = readFloats(lib.p, findDataset(lib.p, "PRES.N:1"));
    std::vector<float> cells = readFloats(lib.p, findDataset(lib.p, "PRES.E:1"));
    // This call is the dividing line of the test: it makes the library build the mesh.
    ASSERT_NE(lib.mesh(), nullptr);
    for (size_t k = 0; k < names.size(); k++)
        EXPECT_EQ(readBytes(lib.p, findDataset(lib.p, names[k])), first[k]) << names[k];
    std::vector<float> want;
    for (int z = 0; z < 3; z++)
        for (int i = 0, n = z == 0 ? 8 : z == 1 ? 6 : 10; i < n; i++)
            want.push_back((float)(1 + 10 * z + i));
    EXPECT_EQ(nodal, want);
    // Six elements, of which the first two are the wall faces. The comparison starts behind them,
    // where the cell values begin.
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(std::vector<float>(cells.begin() + 2, cells.end()),
              (std::vector<float>{42, 43, 44, 45}));
}

// a zone of 1000 nodes and ntet tetrahedra, as many as take several reads
// of the connectivity, tetrahedron e of nodes 1 + (e + 7 k) % 1000 except
// element bad (from 0), whose third node is value; a second zone of one
// tetrahedron follows
std::vector<cgsize_t> largeTets(const std::string& path, int ntet, int bad, cgsize_t value)
{
    // The pattern needs no file: element 0 has the nodes 1, 8, 15, 22 before the two entries below
    // are changed. Numbers wrap at 1000 and so stay inside the zone. The list is returned to
    // compare with the mesh.
    std::vector<cgsize_t> conn;
    for (int e = 0; e < ntet; e++)
        for (int k = 0; k < 4; k++)
            conn.push_back(1 + (e + 7 * k) % 1000);
    // the extreme good numbers appear too
    conn[1] = 1000;
    conn[5] = 1;
    // Replaces the third node of the element, so the bad number stands inside an element and not
    // at its edge. A negative index leaves the section valid.
    if (bad >= 0)
        conn[(size_t)bad * 4 + 2] = value;
    File f(path);
    int Z = f.unstructured("big", 1000, ntet);
    std::vector<double> x = seq(1000, 1), y = seq(1000, 2), z = seq(1000, 3);
    f.coords(Z, x, y, &z);
    f.section(Z, "tets", TETRA_4, 1, ntet, conn);
    f.tet("small");
    return conn;
}

// a node outside the zone is found at Open wherever it lies in a large
// section, and the mesh built later holds the elements before it
TEST(VdmCGNS, NodeOutsideTheZoneIsFoundAnywhereInALargeSection)
{
    // read in two pieces; the cases straddle where they meet
    const int ntet = 140000;
    struct Case
    {
        int bad; // -1: none
        cgsize_t value;
    };
    // The bad values cover 0, one past the last node, negative numbers and both ends of the int
    // range. The lowest is written as a difference because 2147483648 does not fit an int.
    const Case cases[] = {{-1, 0},
                          {0, 0},
                          {131071, 1001},
                          {131072, -1},
                          {131073, 1001},
                          {100000, 2000000000},
                          {135000, 2147483647},
                          {ntet - 1, -2147483647 - 1}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.bad << " " << k.value);
        std::string path = tempFile("largebad.cgns");
        std::vector<cgsize_t> conn = largeTets(path, ntet, k.bad, k.value);
        ReportCapture cap;
        Lib lib;
        // The number of elements in front of the bad one, which are the ones to be kept; the whole
        // section if there is none.
        const int kept = k.bad < 0 ? ntet : k.bad;
        if (k.bad < 0)
            EXPECT_EQ(lib.open(path), 0);
        else
        {
            EXPECT_EQ(lib.open(path), SYS_ERROR_FILE);
            ASSERT_EQ(cap.reports().size(), 1u);
            EXPECT_EQ(cap.reports()[0].name, "vdm_CGNSVLibOpen");
            EXPECT_EQ(cap.reports()[0].text,
                      "Invalid element data for zone= 1: node number outside the zone");
        }
        const int en = findDataset(lib.p, "ELEM.NODE.EL");
        ASSERT_GE(en, 0);
        // The declaration already counts the cut section: four nodes for each kept element and
        // four for the tetrahedron of the small zone.
        EXPECT_EQ(declarations(lib.p)[(size_t)en].lrec, 4 * (int64_t)(kept + 1));
        vis_Connect* c = lib.mesh();
        ASSERT_NE(c, nullptr);
        int nn = 0, ne = 0;
        vis_ConnectInq(c, &nn, &ne);
        EXPECT_EQ(nn, 1004);
        EXPECT_EQ(ne, kept + 1);
        // Looks at the first, a middle and the last kept element. When nothing is kept, each of
        // the three falls outside the range and is skipped.
        for (int e : {1, kept / 2 + 1, kept})
        {
            if (e < 1 || e > kept)
                continue;
            std::vector<int> want(conn.begin() + (e - 1) * 4, conn.begin() + e * 4);
            EXPECT_EQ(nodesOf(c, e), want) << e;
        }
        // the small zone's tetrahedron follows
        EXPECT_EQ(nodesOf(c, kept + 1), (std::vector<int>{1001, 1002, 1003, 1004}));
        // Building the mesh reads the section again and must not report the bad node a second
        // time.
        EXPECT_EQ(cap.reports().size(), k.bad < 0 ? 0u : 1u);
    }
}

// The first piece starts at 1 and succeeds; any later piece of zone 1 fails. The library has then
// already taken in part of the section when the error comes.
int failSecondPieceOfZone1(int fn, int B, int Z, int S, cgsize_t start, cgsize_t end,
                           cgsize_t* conn, cgsize_t* parent)
{
    return Z == 1 && start > 1 ? CG_ERROR
                               : cg_elements_partial_read(fn, B, Z, S, start, end, conn, parent);
}

// a large section the library fails to give in part is dropped whole at
// Open and in the mesh built later, as one it fails to give at all
TEST(VdmCGNS, LargeSectionReadFailureDropsTheSection)
{
    std::string path = tempFile("largefail.cgns");
    largeTets(path, 140000, -1, 0);
    TableGuard guard;
    vdm_CGNSFunGet()->elements_partial_read = failSecondPieceOfZone1;
    ReportCapture cap;
    Lib lib;
    EXPECT_EQ(lib.open(path), SYS_ERROR_FILE);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vdm_CGNSVLibOpen");
    EXPECT_EQ(cap.reports()[0].text.rfind("CGNS Error: ", 0), 0u) << cap.reports()[0].text;
    vis_Connect* c = lib.mesh();
    ASSERT_NE(c, nullptr);
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    // Nothing of the first piece is kept, other than with a bad node number, where the elements in
    // front of it stay. The small tetrahedron has nodes 1001 to 1004, so the nodes of the first
    // zone are still there.
    EXPECT_EQ(ne, 1);
    EXPECT_EQ(nodesOf(c, 1), (std::vector<int>{1001, 1002, 1003, 1004}));
}

// The library formats a refusal, path and all, into a small buffer: a file
// written under a long path is named to it through its folder and reads
// back whole; a name too long even so is refused, and nothing is written.
TEST(VdmCGNS, LongPathsWriteOrAreRefused)
{
    std::string dir = ::testing::TempDir() + "corvex_cgnsw_" + std::string(200, 'w');
    mkdir(dir.c_str(), 0755);
    const std::string src = dataFile("cgnslib_vers-3000.cgns");
    Lib in;
    ASSERT_EQ(in.open(src), 0);
    int nn = 0, ne = 0;
    vis_ConnectInq(in.mesh(), &nn, &ne);
    ASSERT_GT(nn, 0);
    {
        const std::string out = dir + "/written.cgns";
        ASSERT_GT(out.size(), 250u);
        {
            Writer w(out);
            ASSERT_EQ(vdm_CGNSVLibError(w.p), 0);
            writeModelOf(in.mesh(), w.p);
            EXPECT_EQ(vdm_CGNSVLibError(w.p), 0);
            vdm_CGNSVLibClose(w.p);
            EXPECT_EQ(vdm_CGNSVLibError(w.p), 0);
        }
        Lib back;
        ASSERT_EQ(back.open(out), 0);
        int bn = 0, be = 0;
        vis_ConnectInq(back.mesh(), &bn, &be);
        EXPECT_EQ(bn, nn);
        EXPECT_EQ(be, ne);
        vdm_CGNSVLibClose(back.p);
        std::remove(out.c_str());
    }
    {
        // Here the file name itself is long, so naming the file through its folder does not make
        // the path short enough. The open must fail with the library's kind of report.
        const std::string out = dir + "/" + std::string(120, 'n') + ".cgns";
        ReportCapture cap;
        Writer w(out);
        EXPECT_EQ(vdm_CGNSVLibError(w.p), SYS_ERROR_FILE);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].text,
                  "filename= " + out + "\nCGNS Error: path too long for the CGNS library");
        // stat fails when there is no file, so this makes sure that the refusal left no empty file
        // behind.
        struct stat st;
        EXPECT_NE(stat(out.c_str(), &st), 0);
    }
    // no descriptor of a folder is left behind by either
    int open = 0;
    // Linux lists the open descriptors of a process under /proc/self/fd. Each is resolved and
    // compared with the folder; numbers 0 to 2 are the standard streams. A folder left open would
    // add up over many files.
    for (int fd = 3; fd < 1024; fd++)
    {
        char link[64], target[4096];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        // readlink does not end the text with a zero and returns its length, which is why the
        // string is built from that length.
        const ssize_t n = readlink(link, target, sizeof target - 1);
        if (n > 0 && std::string(target, (size_t)n) == dir)
            open++;
    }
    EXPECT_EQ(open, 0);
    rmdir(dir.c_str());
}

// ------------------------------------------------------------ written fields

// the values of one field of a written file, by FlowSolution and field name
std::vector<double> writtenField(const std::string& path, const std::string& sol,
                                 const std::string& field)
{
    // Looks in the first base and the first zone, where the tests' single zone is written. An
    // unknown solution or field, or a file that does not open, gives an empty vector, which the
    // size checks of the callers catch.
    std::vector<double> out;
    int fn = 0;
    if (cg_open(path.c_str(), CG_MODE_READ, &fn))
        return out;
    int nsols = 0;
    cg_nsols(fn, 1, 1, &nsols);
    for (int S = 1; S <= nsols; S++)
    {
        char sn[64] = {0};
        GridLocation_t loc;
        cg_sol_info(fn, 1, 1, S, sn, &loc);
        if (sol != sn)
            continue;
        int nf = 0;
        cg_nfields(fn, 1, 1, S, &nf);
        cgsize_t size[3] = {0, 0, 0};
        char zn[64];
        cg_zone_read(fn, 1, 1, zn, size);
        // The number of values depends on the solution's location: the zone's nodes for Vertex and
        // its cells otherwise.
        cgsize_t n = loc == Vertex ? size[0] : size[1];
        for (int F = 1; F <= nf; F++)
        {
            DataType_t t;
            char fname[64] = {0};
            cg_field_info(fn, 1, 1, S, F, &t, fname);
            if (field != fname)
                continue;
            out.assign((size_t)n, -1.0);
            cgsize_t one = 1;
            cg_field_read(fn, 1, 1, S, fname, RealDouble, &one, &n, out.data());
        }
    }
    cg_close(fn);
    return out;
}

// S is the number of the solution, from 1 on. The names come in file order, which is the order in
// which they were written.
std::vector<std::string> writtenFieldNames(const std::string& path, int S)
{
    std::vector<std::string> names;
    int fn = 0, nf = 0;
    if (cg_open(path.c_str(), CG_MODE_READ, &fn))
        return names;
    cg_nfields(fn, 1, 1, S, &nf);
    for (int F = 1; F <= nf; F++)
    {
        DataType_t t;
        char fname[64] = {0};
        cg_field_info(fn, 1, 1, S, F, &t, fname);
        names.push_back(fname);
    }
    cg_close(fn);
    return names;
}

// one unit hexahedron, read back as the kit's mesh
struct OneHex
{
    std::string src;
    Lib in;
    // The file is written and closed in the inner block before the library opens it. The mesh
    // stays valid for as long as this object lives.
    explicit OneHex(const char* name) : src(tempFile(name))
    {
        {
            File f(src);
            int Z = f.unstructured("z", 8, 1);
            std::vector<double> x = {0, 1, 1, 0, 0, 1, 1, 0}, y = {0, 0, 1, 1, 0, 0, 1, 1},
                                z = {0, 0, 0, 0, 1, 1, 1, 1};
            f.coords(Z, x, y, &z);
            f.section(Z, "h", HEXA_8, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8});
        }
        EXPECT_EQ(in.open(src), 0);
    }
};

// Keeps a state, its grid functions and its result property together, so that a test only fills in
// the values. n is the number of entities of the parent kind; a child kind means several value
// sets for each, as with the nodes of an element.
struct Result
{
    vis_GridFun* gf = vis_GridFunBegin();
    vis_State* s = vis_StateBegin();
    vis_RProp* r = vis_RPropBegin();
    Result(vis_Connect* c, int n, int parent, int child, int datatype, int type)
    {
        vis_ConnectGridFun(c, gf);
        vis_StateDef(s, n, parent, child, datatype);
        vis_StateSetObject(s, 2070, gf);
        vis_RPropDef(r, parent, child);
        vis_RPropSetType(r, type);
        vis_RPropSetIds(r, 1, 0, 0);
    }
    // The grid functions go last, since the state was given a pointer to them.
    ~Result()
    {
        vis_RPropEnd(r);
        vis_StateEnd(s);
        vis_GridFunEnd(gf);
    }
};

// an element-node stress of one hexahedron: its eight node tensors become
// the element's one value set (the mean), component by component
TEST(VdmCGNS, WriterElementNodeTensorBecomesOneValuePerCell)
{
    OneHex hex("enhex.cgns");
    std::string out = tempFile("enhexout.cgns");
    Writer w(out);
    writeModelOf(hex.in.mesh(), w.p);
    Result res(hex.in.mesh(), 1, SYS_ELEM, SYS_NODE, SYS_TENSOR, 1);
    // Eight tensors of six components, node after node. Component j at node k is k + 10 * j, so
    // the mean over the nodes 1 to 8 is 4.5 + 10 * j and each component has a result of its own.
    std::vector<float> v;
    for (int k = 1; k <= 8; k++)
        for (int j = 0; j < 6; j++)
            v.push_back((float)(k + 10 * j));
    vis_StateSetData(res.s, 1, v.data());
    ReportCapture cap;
    vdm_CGNSVLibWriteState(w.p, res.r, res.s);
    EXPECT_TRUE(cap.reports().empty());
    vdm_CGNSVLibClose(w.p);
    // The order of the components in the kit's tensor, which gives each field its ending.
    static const char* const sfx[6] = {"XX", "YY", "ZZ", "XY", "YZ", "XZ"};
    for (int j = 0; j < 6; j++)
    {
        std::vector<double> f =
            writtenField(out, "FlowSolution.E:1", vdm_CGNSVLibFieldName(1) + sfx[j]);
        ASSERT_EQ(f.size(), 1u) << sfx[j];
        EXPECT_DOUBLE_EQ(f[0], 4.5 + 10 * j) << sfx[j];
    }
}

// qualifiers go into the field name: two results of one kind keep two
// fields; the imaginary half of a complex result writes nothing
TEST(VdmCGNS, WriterFieldNamesCarryQualifiers)
{
    OneHex hex("qhex.cgns");
    std::string out = tempFile("qhexout.cgns");
    Writer w(out);
    writeModelOf(hex.in.mesh(), w.p);
    struct Case
    {
        int type, nqua, qual, cplx;
        const char* text;
    };
    // The codes are looked up by name and not written as numbers, and the expected field names are
    // built from the same codes further down.
    int top = vdm_QualCodeOf("MAG"), bottom = vdm_QualCodeOf("VONMISES");
    ASSERT_GE(top, 0);
    ASSERT_GE(bottom, 0);
    const Case cases[] = {
        {15, 1, top, 0, nullptr}, {15, 1, bottom, 0, nullptr}, {15, 0, 0, 0, nullptr},
        {15, 0, 0, 0, "Fluid"},   {28, 0, 0, 0, "Custom"},     {19, 0, 0, 1, nullptr},
    };
    // Goes up by one for each result, so the values tell which result a field came from: the
    // second gives 201 at node 1 and the fifth 508 at node 8.
    float base = 1;
    for (const Case& k : cases)
    {
        Result res(hex.in.mesh(), 8, SYS_NODE, 0, SYS_SCALAR, k.type);
        for (int n = 1; n <= 8; n++)
        {
            float v = base * 100 + n;
            vis_StateSetData(res.s, n, &v);
        }
        vis_RPropSetQual(res.r, k.nqua, &k.qual, k.text ? k.text : "");
        vis_RPropSetCplx(res.r, k.cplx);
        vdm_CGNSVLibWriteState(w.p, res.r, res.s);
        base += 1;
    }
    EXPECT_EQ(vdm_CGNSVLibError(w.p), 0);
    vdm_CGNSVLibClose(w.p);
    char tn[256] = {0}, bn[256] = {0};
    vdm_DatasetQualName(top, tn);
    vdm_DatasetQualName(bottom, bn);
    // Six results and five fields: the last case is the imaginary half and is left out. A text is
    // joined to the known name for one type and is the whole name for the other.
    std::string temp = vdm_CGNSVLibPrefixBase(15);
    EXPECT_EQ(writtenFieldNames(out, 1),
              (std::vector<std::string>{temp + "_" + tn, temp + "_" + bn, "Temperature",
                                        temp + "Fluid", "Custom"}));
    EXPECT_EQ(writtenField(out, "FlowSolution.N:1", temp + "_" + bn)[0], 201);
    EXPECT_EQ(writtenField(out, "FlowSolution.N:1", "Custom")[7], 508);
}

// a vector in node systems is written in the global system, and the state
// keeps its own system and values
TEST(VdmCGNS, WriterTurnsLocalResultsIntoTheGlobalSystem)
{
    OneHex hex("lhex.cgns");
    std::string out = tempFile("lhexout.cgns");
    vis_Connect* c = hex.in.mesh();
    vis_CoordSys* cs = vis_CoordSysBegin();
    vis_CoordSysDef(cs, 1);
    // The local x axis points along the global y and the local y axis along the global -x. The
    // vector 1, 2, 3 given in this system is (-2, 1, 3) in the global one.
    const double o[3] = {0, 0, 0}, a[3] = {0, 1, 0}, b[3] = {-1, 0, 0};
    vis_CoordSysSetOriginVectorsdv(cs, o, a, b);
    vsy_HashTable* hash = vsy_HashTableBegin();
    vsy_HashTableDef(hash, 4);
    vsy_HashTableInsert(hash, 5, cs);
    // Only node 2 gets the system with the key 5. The other nodes stay global, so the test sees
    // both kinds in one field.
    vis_ConnectSetNodeAssoc(c, 4, 2, 5);
    {
        Writer w(out);
        writeModelOf(c, w.p);
        Result res(c, 8, SYS_NODE, 0, SYS_VECTOR, 4);
        vis_StateSetHashTable(res.s, 2100, hash);
        for (int n = 1; n <= 8; n++)
        {
            float v[3] = {1, 2, 3};
            vis_StateSetData(res.s, n, v);
        }
        // Says that the values just set are in the nodes' own systems. Without it they would be
        // written as they stand.
        vis_StateSetSystem(res.s, 1);
        vdm_CGNSVLibWriteState(w.p, res.r, res.s);
        EXPECT_EQ(vdm_CGNSVLibError(w.p), 0);
        int sys = -1;
        // The writer has to turn a copy of the values or turn them back: after the write the state
        // must still be local and node 2 must have its 1 and 2.
        vis_StateGetSystem(res.s, &sys);
        EXPECT_EQ(sys, 1);
        float back[3] = {0, 0, 0};
        int two = 2;
        vis_StateData(res.s, 1, &two, back);
        EXPECT_NEAR(back[0], 1, 1e-6);
        EXPECT_NEAR(back[1], 2, 1e-6);
        vdm_CGNSVLibClose(w.p);
    }
    // node 2's local x is the global y, its local y the global -x
    std::vector<double> x = writtenField(out, "FlowSolution.N:1", "VELX"),
                        y = writtenField(out, "FlowSolution.N:1", "VELY");
    ASSERT_EQ(x.size(), 8u);
    ASSERT_EQ(y.size(), 8u);
    EXPECT_NEAR(x[0], 1, 1e-6);
    EXPECT_NEAR(y[0], 2, 1e-6);
    EXPECT_NEAR(x[1], -2, 1e-6);
    EXPECT_NEAR(y[1], 1, 1e-6);
    vsy_HashTableEnd(hash);
    vis_CoordSysEnd(cs);
}

// ------------------------------------------------------------ load cases

// read back one array of a condition's data set as the CGNS library holds it
std::vector<float> bcArray(int fn, int BC, int type, const char* name)
{
    // Returns an empty vector if the condition, its data set, the part or the array is missing.
    // The type is the index of the Dirichlet or the Neumann part.
    std::vector<float> out;
    if (cg_goto(fn, 1, "Zone_t", 1, "ZoneBC_t", 1, "BC_t", BC, "BCDataSet_t", 1, "BCData_t", type,
                "end"))
        return out;
    int na = 0;
    cg_narrays(&na);
    for (int a = 1; a <= na; a++)
    {
        char an[64] = {0};
        DataType_t t;
        int dim = 0;
        cgsize_t dims[3] = {0};
        cg_array_info(a, an, &t, &dim, dims);
        if (strcmp(an, name) != 0)
            continue;
        out.assign((size_t)dims[0], -1.f);
        cg_array_read_as(a, RealSingle, out.data());
    }
    return out;
}

// A model's load cases become conditions with data sets: nodal forces at
// the vertices, a pressure on the boundary element that carries it, which
// then leaves the condition of its boundary group
TEST(VdmCGNS, WriterLoadCasesBecomeConditionsWithData)
{
    std::string src = tempFile("lcsrc.cgns"), out = tempFile("lcout.cgns");
    {
        File f(src);
        int Z = f.unstructured("z", 5, 2);
        std::vector<double> x = {0, 1, 0, 0, 1}, y = {0, 0, 1, 0, 1}, z = {0, 0, 0, 1, 1};
        f.coords(Z, x, y, &z);
        f.section(Z, "fluid", TETRA_4, 1, 2, {1, 2, 3, 4, 2, 3, 4, 5});
        f.section(Z, "wall", TRI_3, 3, 4, {1, 2, 3, 2, 3, 5}, 2);
    }
    Lib in;
    ASSERT_EQ(in.open(src), 0);
    vis_Connect* c = in.mesh();
    // Finds the first element marked as boundary instead of relying on its number, since the test
    // does not depend on where the wall section ends up.
    int wall = 0;
    for (int e = 1; e <= 4 && !wall; e++)
        if (elemAssoc(c, 0, e) == 14)
            wall = e;
    ASSERT_GT(wall, 0);
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    vis_LCase* force = vis_LCaseBegin();
    vis_LCaseSetObject(force, 2070, gf);
    const float fv[3] = {1, 2, 3};
    vis_LCaseSetConc(force, 2, 1, fv);
    vis_LCaseSetConc(force, 3, 1, fv);
    vis_LCase* press = vis_LCaseBegin();
    vis_LCaseSetObject(press, 2070, gf);
    vis_LCaseSetName(press, "press");
    // The same pressure at the three nodes of the face. In the file it has to become one value for
    // the face, so only one 5 is expected there.
    const float pv[3] = {5, 5, 5};
    vis_LCaseSetDist(press, 3, wall, 1, 2, pv);
    // The keys are the numbers of the load cases. The first case has no name and is written as
    // LCase-1 after its key; the second keeps its own name.
    vsy_HashTable* lcases = vsy_HashTableBegin();
    vsy_HashTableInsert(lcases, 1, force);
    vsy_HashTableInsert(lcases, 2, press);
    {
        Writer w(out);
        vis_Model* m = vis_ModelBegin();
        vis_ModelSetObject(m, VIS_CONNECT, c);
        vis_ModelSetHashTable(m, 2320, lcases);
        vdm_CGNSVLibWriteModel(w.p, m);
        EXPECT_EQ(vdm_CGNSVLibError(w.p), 0);
        vis_ModelSetObject(m, VIS_CONNECT, nullptr);
        vis_ModelSetHashTable(m, 2320, nullptr);
        vis_ModelEnd(m);
        vdm_CGNSVLibClose(w.p);
    }
    EXPECT_TRUE(cgnscheckPasses(out));
    int fn = 0, nb = 0;
    ASSERT_EQ(cg_open(out.c_str(), CG_MODE_READ, &fn), 0);
    cg_nbocos(fn, 1, 1, &nb);
    // The conditions are found by name, with their points and their number in the file, since the
    // test does not depend on the order in which the writer puts them.
    std::map<std::string, std::vector<cgsize_t>> points;
    std::map<std::string, int> number;
    for (int b = 1; b <= nb; b++)
    {
        char bn[64] = {0};
        BCType_t bt;
        PointSetType_t pt;
        cgsize_t np = 0, nl = 0;
        int ni[3], nd = 0;
        DataType_t dt;
        cg_boco_info(fn, 1, 1, b, bn, &bt, &pt, &np, ni, &nl, &dt, &nd);
        std::vector<cgsize_t> pts((size_t)np);
        cg_boco_read(fn, 1, 1, b, pts.data(), nullptr);
        points[bn] = pts;
        number[bn] = b;
    }
    ASSERT_EQ(points.count("LCase-1"), 1u);
    ASSERT_EQ(points.count("press"), 1u);
    EXPECT_EQ(points["LCase-1"], (std::vector<cgsize_t>{2, 3}));
    EXPECT_EQ(bcArray(fn, number["LCase-1"], Dirichlet, "ForceY"), (std::vector<float>{2, 2}));
    EXPECT_EQ(bcArray(fn, number["LCase-1"], Dirichlet, "ForceZ"), (std::vector<float>{3, 3}));
    ASSERT_EQ(points["press"].size(), 1u);
    EXPECT_EQ(bcArray(fn, number["press"], Neumann, "Pressure"), (std::vector<float>{5}));
    // the other wall triangle keeps the group's condition, the loaded one
    // is in it no more
    for (const auto& b : points)
    {
        // What remains are the conditions made from the boundary groups. The loaded face must be
        // in none of them, or it would belong to two conditions at once.
        if (b.first == "LCase-1" || b.first == "press")
            continue;
        for (cgsize_t e : b.second)
        {
            EXPECT_NE(e, points["press"][0]) << b.first;
        }
    }
    cg_close(fn);
    // The table is ended before the load cases it points to, and the grid functions, which both
    // load cases refer to, go last.
    vsy_HashTableEnd(lcases);
    vis_LCaseEnd(force);
    vis_LCaseEnd(press);
    vis_GridFunEnd(gf);
}
} // namespace test_vdm_cgns
