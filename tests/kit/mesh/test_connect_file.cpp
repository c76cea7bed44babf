/*
 * Writes and reads meshes through vis_ConnectWrite and vis_ConnectRead and checks what comes back,
 * one numeric type code per file format. The helpers at the top turn a mesh or a file into plain
 * vectors and strings, so that a test can build a mesh, write it, read it into a second mesh and
 * compare the two. Other tests spell out a file by hand, byte by byte where it is binary, and
 * check which records survive a fault and which errors are reported. The model writer and the
 * error handler are process-wide settings, so a test that replaces one has to put it back before
 * it ends.
 */
#include "common/corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_modelwriters.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace test_connect_file
{
using kittest::ReportCapture;

// Reads the whole file in binary mode, so the bytes come back unchanged. A path that cannot be
// opened gives an empty string and no failure here; the comparison in the caller is what notices
// it.
std::string slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Replaces whatever the path held, since an output stream opened this way truncates. Tests rely on
// that when they write the same path again for the next row.
void spit(const std::string& path, const std::string& data)
{
    std::ofstream f(path, std::ios::binary);
    f << data;
}

// Number of nodes (SYS_NODE) or elements (SYS_ELEM). The counts run up to the highest number in
// use, so an element that was left out between two good ones is still counted.
int count(vis_Connect* c, int type)
{
    int n = 0;
    vis_ConnectNumber(c, type, &n);
    return n;
}

// Node list of element e in stored order; an element that was never defined gives an empty list.
// The buffer has one entry more than needed so that data() points at real storage even for n = 0,
// and the extra entry is cut off before returning.
std::vector<int> nodesOf(vis_Connect* c, int e)
{
    int n = 0;
    vis_ConnectNumElemNode(c, e, &n);
    std::vector<int> ix((size_t)n + 1);
    vis_ConnectElemNode(c, e, &n, ix.data());
    ix.resize((size_t)n);
    return ix;
}

// Values of one type on element e. The first value keeps its place and the further ones are
// sorted, so two meshes compare equal when they hold the same further values in a different order:
// 7, 9, 8 becomes 7, 8, 9.
std::vector<int> elemValues(vis_Connect* c, int type, int e)
{
    int num = 1;
    vis_ConnectNumElemAssoc(c, type, e, &num);
    std::vector<int> v((size_t)num);
    vis_ConnectAllElemAssoc(c, type, e, &num, v.data());
    std::sort(v.begin() + 1, v.end());
    return v;
}

/* a hexahedron and a triangle with every kind of stored data */
vis_Connect* richMesh(int pre)
{
    // The precision is set before any coordinate goes in. The demo grid of 2 x 2 x 2 then gives
    // nodes 1 to 8 and element 1; node 9 and element 2 are added by hand.
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectPre(c, pre);
    vis_ConnectDemo(c, 1, SYS_SHAPE_HEXAHEDRON, 2, 2, 2, 2.f);
    // Each of these is a sum of powers of two, so single precision holds it exactly. That is what
    // lets the binary round trip be compared with a tolerance of 0 in both precisions.
    const double x9[3] = {0.125, -3.5, 7.25};
    vis_ConnectSetCoordsdv(c, 9, x9);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_TRIANGLE, 2, 0, 0);
    const int tri[3] = {1, 2, 9};
    vis_ConnectSetElemNode(c, 2, tri);
    // Three values on element 1 and one on element 2, so a file has to carry records of different
    // lengths for the same type.
    vis_ConnectSetElemAssoc(c, 3, 1, 7);
    vis_ConnectAddElemAssoc(c, 3, 1, 8);
    vis_ConnectAddElemAssoc(c, 3, 1, 9);
    vis_ConnectSetElemAssoc(c, 3, 2, 4);
    vis_ConnectSetNodeAssoc(c, 10, 3, 303);
    vis_ConnectSetElemEntAssoc(c, 5, 3, 1, 6, 66);
    vis_ConnectAddElemEntAssoc(c, 5, 3, 1, 6, 67);
    vis_ConnectSetElemEntAssoc(c, 5, 2, 2, 3, 23);
    // Two vectors of three components, one for each end of edge 4 of the hexahedron. Edge 5 is
    // left without a tangent, and expectSame checks that it still has none after reading.
    const double tang[6] = {1, 0, 0, 0.5, 0.25, 0};
    vis_ConnectSetElemTangdv(c, 1, 4, tang);
    const double norm[9] = {0, 0, 1, 0, 0.5, 0.5, 0, 0, -1};
    vis_ConnectSetElemNormdv(c, 2, 1, norm);
    // One name with a blank inside and one of a single character: a text reader that splits at
    // blanks would return only "left".
    vis_ConnectSetPartName(c, 7, "left wing");
    vis_ConnectSetPartName(c, 4, "x");
    const int ijk[3] = {3, 4, 5};
    vis_ConnectSetPartIJK(c, 7, ijk);
    // The values set here and just below come back as redefine, exactface, tolerance and
    // arclength, which expectSame reads straight from the members.
    vis_ConnectSetParami(c, 22, 1);
    vis_ConnectSetParami(c, 27, 1);
    vis_ConnectSetParamf(c, 16, 0.25f);
    vis_ConnectSetParamf(c, 31, 3.5f);
    return c;
}

// Compares coordinates, node lists and type 3 values of a with b, then checks b against the
// literal values that richMesh stores. Both meshes must therefore come from richMesh. A failing
// ASSERT leaves this function only, so the calling test goes on to its cleanup.
void expectSame(vis_Connect* a, vis_Connect* b, double tol)
{
    ASSERT_EQ(count(a, SYS_NODE), count(b, SYS_NODE));
    ASSERT_EQ(count(a, SYS_ELEM), count(b, SYS_ELEM));
    for (int i = 1; i <= count(a, SYS_NODE); i++)
    {
        double xa[1][3], xb[1][3];
        vis_ConnectCoordsdv(a, 1, &i, xa);
        vis_ConnectCoordsdv(b, 1, &i, xb);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(xa[0][k], xb[0][k], tol) << i;
    }
    for (int e = 1; e <= count(a, SYS_ELEM); e++)
    {
        EXPECT_EQ(nodesOf(a, e), nodesOf(b, e)) << e;
        EXPECT_EQ(elemValues(a, 3, e), elemValues(b, 3, e)) << e;
    }
    // From here on only b is looked at. The user id, the values on parts of elements, tangents,
    // normals, names and settings are compared with the numbers given in richMesh.
    int three = 3, uid = 0;
    vis_ConnectNodeAssoc(b, 10, 1, &three, &uid);
    EXPECT_EQ(uid, 303);
    // Space for four values where two are expected. The count is checked first, then both values
    // in the order in which they were added.
    int num = 0, v[4] = {0};
    vis_ConnectNumElemEntAssoc(b, 5, 3, 1, 6, &num);
    EXPECT_EQ(num, 2);
    vis_ConnectAllElemEntAssoc(b, 5, 3, 1, 6, &num, v);
    EXPECT_EQ(v[0], 66);
    EXPECT_EQ(v[1], 67);
    int e23 = 0;
    vis_ConnectElemEntAssoc(b, 5, 2, 2, 3, &e23);
    EXPECT_EQ(e23, 23);
    double t[6] = {0}, n[9] = {0};
    int flag = 0;
    vis_ConnectHasEdgeTangent(b, 1, 4, &flag);
    EXPECT_EQ(flag, 1);
    vis_ConnectHasEdgeTangent(b, 1, 5, &flag);
    EXPECT_EQ(flag, 0);
    vis_ConnectEdgeTangentdv(b, 1, 4, t);
    // Entries 3 and 4 are x and y of the second vector, the only ones that are neither 0 nor 1.
    // The tolerance allows for values stored in single precision or written as text.
    EXPECT_NEAR(t[3], 0.5, 1e-6);
    EXPECT_NEAR(t[4], 0.25, 1e-6);
    vis_ConnectFaceNormaldv(b, 2, 1, n);
    EXPECT_NEAR(n[4], 0.5, 1e-6);
    EXPECT_NEAR(n[8], -1., 1e-6);
    char name[82] = {0};
    vis_ConnectPartName(b, 7, name);
    EXPECT_STREQ(name, "left wing");
    vis_ConnectPartName(b, 4, name);
    EXPECT_STREQ(name, "x");
    int ijk[3] = {0, 0, 0};
    vis_ConnectPartIJK(b, 7, ijk);
    EXPECT_EQ(ijk[2], 5);
    EXPECT_EQ(b->redefine, 1);
    EXPECT_EQ(b->exactface, 1);
    EXPECT_FLOAT_EQ(b->tolerance, 0.25f);
    EXPECT_FLOAT_EQ(b->arclength, 3.5f);
}

TEST(KitConnectFile, TextAndBinaryRoundTrips)
{
    corvex_test::TempFolder dir("meshfile");
    // Precision 2 stores floats and 4 stores doubles; type -1 is the text form and -2 the binary
    // one. The same path serves all four combinations, each write replacing the file before it.
    for (int pre : {2, 4})
        for (int type : {-1, -2})
        {
            vis_Connect* c = richMesh(pre);
            std::string path = dir.Path("m.msh");
            vis_ConnectWrite(c, type, path.c_str());
            ASSERT_EQ(vis_ConnectError(c), 0);
            vis_Connect* d = vis_ConnectBegin();
            vis_ConnectRead(d, type, path.c_str());
            EXPECT_EQ(vis_ConnectError(d), 0) << type << " " << pre;
            // The precision of d is never set by the test, so what is asked here was taken from
            // the file. An empty mesh writes a 2 in that place, which makes the run with 4 the one
            // that proves it.
            int dpre = 0;
            vis_ConnectGetPre(d, &dpre);
            EXPECT_EQ(dpre, pre);
            // Text is written with a limited number of digits and may differ in the last one.
            // Binary has to return the very same numbers.
            expectSame(c, d, type == -1 ? 1e-5 : 0.);
            vis_ConnectEnd(d);
            vis_ConnectEnd(c);
        }
}

/* every 4-byte value of a binary file reversed, doubles as one 8-byte value */
std::string otherOrder(vis_Connect* c, const std::string& bytes)
{
    // p is the position in out that both lambdas share and advance. The swaps must therefore
    // follow the order of the file exactly; one value taken with the wrong width would shift
    // everything behind it.
    std::string out = bytes;
    size_t p = 0;
    auto swap4 = [&]()
    {
        std::swap(out[p], out[p + 3]);
        std::swap(out[p + 1], out[p + 2]);
        p += 4;
    };
    auto swap8 = [&]()
    {
        // Bytes k and 7 - k change places for k = 0 to 3, which reverses the eight bytes of a
        // double as one value. Two swaps of four bytes each would leave the halves in the wrong
        // order.
        for (int k = 0; k < 4; k++)
            std::swap(out[p + (size_t)k], out[p + 7 - (size_t)k]);
        p += 8;
    };
    // The record sizes come from the mesh itself, so c must still be the mesh that the bytes were
    // written from.
    int nn = count(c, SYS_NODE), ne = count(c, SYS_ELEM);
    // The head of the file is 7 integers followed by two rows of 8 values, 23 values or 92 bytes.
    // The text form in the empty mesh test shows the same three rows.
    for (int k = 0; k < 7 + 8 + 8; k++)
        swap4();
    for (int i = 0; i < nn; i++)
    {
        // A node record is its number and three coordinates: 16 bytes in single precision, 28 in
        // double.
        swap4();
        for (int k = 0; k < 3; k++)
            c->pre == 4 ? swap8() : swap4();
    }
    for (int e = 1; e <= ne; e++)
    {
        int n = 0;
        vis_ConnectNumElemNode(c, e, &n);
        // Six integers stand before the node list: element number, shape, three orders and the
        // node count. A tetrahedron with four nodes thus takes ten swaps.
        for (int k = 0; k < 6 + n; k++)
            swap4();
    }
    // the rest: associations, element data (floats here) and tables, all
    // 4-byte values; part names are swapped back by hand below
    while (p + 4 <= out.size())
        swap4();
    return out;
}

TEST(KitConnectFile, BinaryOfTheOtherByteOrder)
{
    corvex_test::TempFolder dir("swapped");
    vis_Connect* c = vis_ConnectBegin();
    // Cutting one cell into tetrahedra gives 6 elements on 8 nodes. Precision stays at its default
    // and no part gets a name, so the file consists of 4-byte values as otherOrder needs.
    vis_ConnectDemo(c, 1, SYS_SHAPE_TETRAHEDRON, 2, 2, 2, 1.f);
    vis_ConnectSetElemAssoc(c, 3, 2, 12);
    vis_ConnectAddElemAssoc(c, 3, 2, 13);
    vis_ConnectSetElemEntAssoc(c, 5, 3, 4, 2, 42);
    std::string path = dir.Path("le.bin");
    vis_ConnectWrite(c, -2, path.c_str());
    std::string bytes = slurp(path);
    std::string swapped = otherOrder(c, bytes);
    // Stops the test if the swap changed nothing, since reading the same bytes again would prove
    // nothing.
    ASSERT_NE(swapped, bytes);
    std::string other = dir.Path("be.bin");
    spit(other, swapped);
    vis_Connect* d = vis_ConnectBegin();
    // The type code is the same -2 as for a file in native order, so the reader has to find out
    // the byte order from the content.
    vis_ConnectRead(d, -2, other.c_str());
    EXPECT_EQ(vis_ConnectError(d), 0);
    ASSERT_EQ(count(d, SYS_ELEM), 6);
    for (int e = 1; e <= 6; e++)
        EXPECT_EQ(nodesOf(d, e), nodesOf(c, e));
    EXPECT_EQ(elemValues(d, 3, 2), (std::vector<int>{12, 13}));
    int v = 0;
    vis_ConnectElemEntAssoc(d, 5, 3, 4, 2, &v);
    EXPECT_EQ(v, 42);
    double x[1][3];
    // Node 8 is the corner of the grid opposite node 1, at 1, 1, 1. A coordinate whose bytes
    // stayed reversed could not come out as exactly 1.
    int eight = 8;
    vis_ConnectCoordsdv(d, 1, &eight, x);
    EXPECT_EQ(x[0][0], 1.0);
    EXPECT_EQ(x[0][2], 1.0);
    vis_ConnectEnd(d);
    vis_ConnectEnd(c);
}

TEST(KitConnectFile, EmptyMeshTextAndVersion409)
{
    corvex_test::TempFolder dir("empty");
    vis_Connect* c = vis_ConnectBegin();
    std::string path = dir.Path("e.txt");
    vis_ConnectWrite(c, -1, path.c_str());
    // The exact text pins the layout. After the three head rows come "1 0 0" and "4 0 0", the
    // heads of type 0 on nodes and on elements, each closed by three zeros because it has no
    // records. Another "0 0 0" ends the values. The pairs end tangents, normals and part names,
    // and the four zeros end the part index records.
    EXPECT_EQ(slurp(path), "1 0 0 2 447 0 0\n"
                           "0 0 0 0 0 0 0 0\n"
                           "1.000000e-04 1.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 "
                           "0.000000e+00 0.000000e+00 0.000000e+00\n"
                           "1 0 0\n0 0 0\n4 0 0\n0 0 0\n0 0 0\n0 0\n0 0\n0 0\n0 0 0 0\n");
    vis_ConnectEnd(c);

    // an old file ends after its values, whatever follows
    std::string old = dir.Path("old.txt");
    spit(old, "1 2 0 2 409 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n"
              "1 1 2 3\n2 4 5 6\n0 0 0\nrubbish that is never read\n");
    vis_Connect* d = vis_ConnectBegin();
    vis_ConnectRead(d, -1, old.c_str());
    EXPECT_EQ(vis_ConnectError(d), 0);
    EXPECT_EQ(count(d, SYS_NODE), 2);
    double x[1][3];
    // The last number of node 2 stands directly before the end mark and the rubbish, so getting 6
    // shows that the nodes were read to their end.
    int two = 2;
    vis_ConnectCoordsdv(d, 1, &two, x);
    EXPECT_EQ(x[0][2], 6.);
    vis_ConnectEnd(d);
}

TEST(KitConnectFile, PointsFacesListingSummaryAndTypes)
{
    corvex_test::TempFolder dir("pair");
    vis_Connect* c = vis_ConnectBegin();
    // A grid of 3 x 2 nodes with side 2: nodes 1 to 3 lie at y = 0 and 4 to 6 at y = 2. Element 1
    // uses 1 2 5 4 and element 2 uses 2 3 6 5.
    vis_ConnectDemo(c, 1, SYS_SHAPE_QUADRILATERAL, 3, 2, 1, 2.f);
    std::string base = dir.Path("surf");
    vis_ConnectWrite(c, -10, base.c_str());
    std::string faces = slurp(base + ".faces");
    // Type -10 appends .points and .faces to the path given. A face record holds three nodes, so
    // quadrilateral 1 2 5 4 appears as "3 1 2 5" and the pair reads back as two triangles.
    EXPECT_EQ(faces, "2\n 3 1 2 5 0 0 0 0\n 3 2 3 6 0 0 0 0\n");
    EXPECT_EQ(slurp(base + ".points").substr(0, 2), "6\n");
    vis_Connect* d = vis_ConnectBegin();
    vis_ConnectRead(d, -10, base.c_str());
    EXPECT_EQ(vis_ConnectError(d), 0);
    ASSERT_EQ(count(d, SYS_ELEM), 2);
    EXPECT_EQ(nodesOf(d, 2), (std::vector<int>{2, 3, 6}));
    vis_ConnectEnd(d);
    // a record of four nodes reads as a quadrilateral
    spit(base + ".faces", "1\n4 1 2 5 4\n");
    // Only the .faces file was replaced; the .points file of the write above still supplies nodes
    // 1 to 6.
    d = vis_ConnectBegin();
    vis_ConnectRead(d, -10, base.c_str());
    int shape = -1, maxi, maxj, maxk;
    vis_ConnectTopology(d, 1, &shape, &maxi, &maxj, &maxk);
    EXPECT_EQ(shape, SYS_SHAPE_QUADRILATERAL);
    vis_ConnectEnd(d);

    std::string listing = dir.Path("list.txt");
    vis_ConnectWrite(c, -17, listing.c_str());
    std::string once = slurp(listing);
    // Type -17 appends to an existing file: the second write leaves the first listing in place, so
    // the content is the same text twice.
    vis_ConnectWrite(c, -17, listing.c_str());
    EXPECT_EQ(slurp(listing), once + once);
    EXPECT_NE(once.find("Node Listing\n Node Id     CId            x           y           z\n"
                        "       1       0  0.00000e+00  0.00000e+00  0.00000e+00\n"),
              std::string::npos);
    EXPECT_NE(once.find("Elem Listing\n Elem Id     PId  Connectivity\n"
                        "       1       0       1       2       5       4\n"),
              std::string::npos);

    std::string summary = dir.Path("sum.txt");
    vis_ConnectWrite(c, -16, summary.c_str());
    // When several nodes share an extreme, the lowest number is printed. Nodes 3 and 6 both have x
    // = 2 and the summary names 3; nodes 4, 5 and 6 have y = 2 and it names 4.
    EXPECT_EQ(slurp(summary), "Node Summary\nNumber of nodes= 6\nCoordinate Extent\n"
                              "          Minimum  Node Id       Maximum  Node Id\n"
                              "   x  0.00000e+00        1   2.00000e+00        3\n"
                              "   y  0.00000e+00        1   2.00000e+00        4\n"
                              "   z  0.00000e+00        1   0.00000e+00        1\n"
                              "\nElem Summary\nNumber of elems= 2\n\n");

    // Collects the reports made from here on. The three calls below each fail once, and the checks
    // rely on their order: unknown write type, unknown read type, path in a directory that does
    // not exist.
    ReportCapture cap;
    vis_ConnectWrite(c, 7, listing.c_str());
    vis_ConnectRead(c, 3, listing.c_str());
    vis_ConnectWrite(c, -1, (dir.Path("no/such/dir") + "/m").c_str());
    ASSERT_EQ(cap.reports().size(), 3u);
    EXPECT_EQ(cap.reports()[0].text, "type= 7");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports()[1].text, "type= 3");
    EXPECT_EQ(cap.reports()[2].code, SYS_ERROR_FILE);
    // Only the first ten characters are compared, because the rest is a path inside the temporary
    // folder and differs from run to run.
    EXPECT_EQ(cap.reports()[2].text.substr(0, 10), "pathname= ");
    vis_ConnectEnd(c);
}

TEST(KitConnectFile, FullDeviceIsAWriteError)
{
    // On Linux /dev/full can be opened like any file but refuses the data with "no space left".
    // The failure thus shows up while writing or flushing, not at opening.
    ASSERT_EQ(access("/dev/full", W_OK), 0) << "the test needs /dev/full";
    for (int type : {-1, -2, -16, -17})
    {
        SCOPED_TRACE(type);
        vis_Connect* c = vis_ConnectBegin();
        // A grid of 6 x 6 x 6 gives 216 nodes and 125 elements, so there is far more than one line
        // to write.
        vis_ConnectDemo(c, 1, SYS_SHAPE_HEXAHEDRON, 6, 6, 6, 1.f);
        ReportCapture cap;
        vis_ConnectWrite(c, type, "/dev/full");
        EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_FILE);
        // One report for the whole call: a writer that reported each refused line would give many.
        // The capture is created anew in each pass, so reports of the previous type are not
        // counted.
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].name, "vis_ConnectWrite");
        EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_FILE);
        EXPECT_EQ(cap.reports()[0].text, "pathname= /dev/full");
        vis_ConnectEnd(c);
    }
}

/* The node and element records of a binary mesh file as one would write
   them node by node and element by element. */
std::string perEntityRecords(vis_Connect* c)
{
    // Asks the mesh for one node and one element at a time and appends the raw bytes in host
    // order. The result is an independent expectation for records that vis_ConnectWrite puts out.
    std::string out;
    auto put = [&](const void* p, size_t n) { out.append((const char*)p, n); };
    const int nn = count(c, SYS_NODE), ne = count(c, SYS_ELEM);
    for (int i = 1; i <= nn; i++)
    {
        double x[1][3];
        vis_ConnectCoordsdv(c, 1, &i, x);
        put(&i, sizeof i);
        // Coordinates are asked for as doubles in either case. With precision 4 they go in as 24
        // bytes, otherwise they are narrowed to three floats, 12 bytes, as the file holds them.
        if (c->pre == 4)
            put(x[0], sizeof x[0]);
        else
        {
            float f[3] = {(float)x[0][0], (float)x[0][1], (float)x[0][2]};
            put(f, sizeof f);
        }
    }
    for (int e = 1; e <= ne; e++)
    {
        // Element number, shape, three orders and node count. The shape starts at -1 and the rest
        // at 0; the topology call fills in the four middle entries and the count comes from the
        // node list.
        int rec[6] = {e, -1, 0, 0, 0, 0};
        vis_ConnectTopology(c, e, &rec[1], &rec[2], &rec[3], &rec[4]);
        std::vector<int> ix = nodesOf(c, e);
        rec[5] = (int)ix.size();
        put(rec, sizeof rec);
        put(ix.data(), ix.size() * sizeof(int));
    }
    return out;
}

/* the value records of nodes (entity 1) and elements (4) as the file
   holds them, asked entity by entity: per type with a table a head, a
   record of each entity whose values are not a single 0, and an end */
std::string perEntityValues(vis_Connect* c)
{
    std::string out;
    auto put = [&](const void* p, size_t n) { out.append((const char*)p, n); };
    // All node types come first, then all element types, each in ascending type number. The result
    // is compared byte by byte with a file, so this order is part of the expectation.
    for (int entity : {1, 4})
    {
        const bool nodes = entity == 1;
        const int n = count(c, nodes ? SYS_NODE : SYS_ELEM);
        for (int t = 0; t < 45; t++)
        {
            // A type without a table gets no head at all. A table that exists but holds only zeros
            // still gets its head and its end.
            if (!(nodes ? c->nodeassoc[t] : c->elemassoc[t]))
                continue;
            const int head[3] = {entity, 0, t};
            put(head, sizeof head);
            for (int i = 1; i <= n; i++)
            {
                int num = 1;
                std::vector<int> v(8);
                if (nodes)
                    vis_ConnectNumNodeAssoc(c, t, i, &num);
                else
                    vis_ConnectNumElemAssoc(c, t, i, &num);
                // One entry more than the count, so that the pointer handed over is valid even if
                // an entity reports no values.
                v.resize((size_t)num + 1);
                if (nodes)
                    vis_ConnectAllNodeAssoc(c, t, i, &num, v.data());
                else
                    vis_ConnectAllElemAssoc(c, t, i, &num, v.data());
                // A single 0 is the same as no value and is left out. A 0 followed by further
                // values is written, since num is then above 1.
                if (num == 1 && v[0] == 0)
                    continue;
                const int rec[3] = {i, 0, num};
                put(rec, sizeof rec);
                put(v.data(), sizeof(int) * (size_t)num);
            }
            // Three zeros end the records of this type. Entity numbers start at 1, so no record
            // can begin with 0.
            const int zero[3] = {0, 0, 0};
            put(zero, sizeof zero);
        }
    }
    return out;
}

TEST(KitConnectFile, BlockWrittenRecordsEqualPerEntityRecords)
{
    corvex_test::TempFolder dir("blocks");
    // Shape, grid size and precision of one mesh. The rows mix both precisions and shapes with
    // different node counts per element, so the record length changes from row to row.
    struct Case
    {
        int shape, ni, nj, nk, pre;
    } cases[] = {
        {SYS_SHAPE_LINE, 5, 2, 1, 2},          {SYS_SHAPE_TRIANGLE, 4, 3, 1, 4},
        {SYS_SHAPE_QUADRILATERAL, 4, 3, 1, 2}, {SYS_SHAPE_TETRAHEDRON, 3, 3, 3, 2},
        {SYS_SHAPE_PENTAHEDRON, 3, 3, 3, 4},   {SYS_SHAPE_PENTAHEDRON, 3, 3, 3, 2},
        {SYS_SHAPE_HEXAHEDRON, 3, 3, 3, 4},
        // more than one block of records: 68921 nodes
        {SYS_SHAPE_HEXAHEDRON, 41, 41, 41, 2},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.shape);
        SCOPED_TRACE(k.ni);
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectPre(c, k.pre);
        vis_ConnectDemo(c, 1, k.shape, k.ni, k.nj, k.nk, 1.5f);
        EXPECT_GT(count(c, SYS_ELEM), 0);
        // coordinates that are not round in binary
        const int nn = count(c, SYS_NODE);
        // Every seventh node gets coordinates such as 0.1 and -1/3, which no binary number holds
        // exactly. The comparison then covers the rounding to single precision and not just round
        // grid values.
        for (int i = 1; i <= nn; i += 7)
        {
            const double x[3] = {i * 0.1, -i / 3.0, 1e-3 * i};
            vis_ConnectSetCoordsdv(c, i, x);
        }
        // values on some nodes and elements, further values on a few, a
        // user id, and a type whose values are all 0 but one
        const int ne = count(c, SYS_ELEM);
        // Node 1 gets 1 and then 91, node 6 only 2. In the large mesh node 36 gets a single 0, as
        // 36 is divisible by 4 and by 3, and must not appear in the file.
        for (int i = 1; i <= nn; i += 5)
        {
            vis_ConnectSetNodeAssoc(c, 3, i, i % 4);
            if (i % 3 == 1)
                vis_ConnectAddNodeAssoc(c, 3, i, 90 + i % 7);
        }
        // A single value on the very last node: a writer that stops a block early, or that skips a
        // type once it has seen zeros, would lose it.
        vis_ConnectSetNodeAssoc(c, 10, nn, 4242);
        // Odd elements only, so records alternate with gaps. Since e is odd, e % 6 is 1, 3 or 5
        // and never 0; elements 5, 15, 25 and so on get 77 as a further value.
        for (int e = 1; e <= ne; e += 2)
        {
            vis_ConnectSetElemAssoc(c, 1, e, e % 6);
            if (e % 5 == 0)
                vis_ConnectAddElemAssoc(c, 1, e, 77);
        }
        vis_ConnectSetElemAssoc(c, 5, ne, 9);
        // types that hold one value on every node or on the first half of
        // the nodes only; the same on the elements
        const std::vector<int> sixes((size_t)std::max(nn, ne), 6);
        vis_ConnectSetNodeAssocValues(c, 7, 1, nn, sixes.data());
        vis_ConnectSetNodeAssocValues(c, 8, 1, nn / 2 + 1, sixes.data());
        vis_ConnectSetElemAssocValues(c, 7, 1, ne, sixes.data());
        vis_ConnectSetElemAssocValues(c, 8, 1, (ne + 1) / 2, sixes.data());
        std::string path = dir.Path("b.msh");
        vis_ConnectWrite(c, -2, path.c_str());
        ASSERT_EQ(vis_ConnectError(c), 0);
        // Both expectations are taken from the mesh, not from the file, so an error in the written
        // records cannot hide in them.
        const std::string bytes = slurp(path), want = perEntityRecords(c);
        const std::string values = perEntityValues(c);
        // The 23 values of the head are skipped: the node records start at byte 92, the elements
        // follow, and the values come directly after those.
        const size_t head = (7 + 8 + 8) * 4;
        // Has to come before the comparisons, because std::string::compare throws when its start
        // lies past the end of the string.
        ASSERT_GE(bytes.size(), head + want.size() + values.size());
        EXPECT_TRUE(bytes.compare(head, want.size(), want) == 0);
        EXPECT_TRUE(bytes.compare(head + want.size(), values.size(), values) == 0);
        vis_Connect* d = vis_ConnectBegin();
        vis_ConnectRead(d, -2, path.c_str());
        EXPECT_EQ(vis_ConnectError(d), 0);
        // The mesh read back must give the same records and values when asked entity by entity,
        // which checks the reader on the same data.
        EXPECT_EQ(perEntityRecords(d), want);
        EXPECT_EQ(perEntityValues(d), values);
        vis_ConnectEnd(d);
        vis_ConnectEnd(c);
    }
}

// Type code of the last call that reached fakeWriter, so the test can see that the code was handed
// through unchanged.
int g_lastType = 0;
// Stands in for a model writer and touches no file. A result other than 0 means failure, which it
// returns for type 13 alone.
int fakeWriter(vis_Connect*, int type, const char*)
{
    g_lastType = type;
    return type == 13 ? 1 : 0;
}

TEST(KitConnectFile, ModelWriterCodes)
{
    vis_Connect* c = vis_ConnectBegin();
    ReportCapture cap;
    // With no writer set, a model type such as 18 is an operation error and not an unknown type.
    vis_ConnectSetModelWriter(nullptr);
    vis_ConnectWrite(c, 18, "m.bdf");
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_OPERATION);
    vis_ConnectSetModelWriter(fakeWriter);
    cap.clear();
    vis_ConnectWrite(c, 41, "m.obj");
    EXPECT_EQ(g_lastType, 41);
    EXPECT_TRUE(cap.reports().empty());
    // The failure result of the writer becomes a file error that names the path, and it is
    // reported exactly once.
    vis_ConnectWrite(c, 13, "m.inp");
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "pathname= m.inp");
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_FILE);
    vis_ConnectSetModelWriter(vis_ModelWriterConnect); // the kit's own, for the tests after this one
    vis_ConnectEnd(c);
}

TEST(KitConnectFile, AsciiAndBinaryStl)
{
    corvex_test::TempFolder dir("stl");
    std::string path = dir.Path("two.stl");
    // Ten vertex lines in three facets. The two triangles share 0 0 0 and 1 1 0, and equal points
    // become one node, so 8 nodes remain. The last facet has four vertices and counts as two
    // elements, which makes 1 + 1 + 2 = 4.
    spit(path, "solid two\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n"
               "   vertex 1 0 0\n   vertex 1 1 0\n  endloop\n endfacet\n"
               " facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 1 0\n"
               "   vertex 0 1 0\n  endloop\n endfacet\n"
               " facet normal 0 0 1\n  outer loop\n   vertex 5 0 0\n   vertex 6 0 0\n"
               "   vertex 6 1 0\n   vertex 5 1 0\n  endloop\n endfacet\nendsolid two\n");
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectRead(c, -4, path.c_str());
    EXPECT_EQ(vis_ConnectError(c), 0);
    EXPECT_EQ(count(c, SYS_NODE), 8);
    EXPECT_EQ(count(c, SYS_ELEM), 4);
    vis_ConnectEnd(c);

    // a byte of 127 or above in the first 256 sends it to the binary reader
    std::string bin(80, ' ');
    bin[3] = (char)200;
    uint32_t n = 1;
    bin.append((const char*)&n, 4);
    float facet[12] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    bin.append((const char*)facet, sizeof facet);
    bin.append(2, '\0');
    spit(path, bin);
    c = vis_ConnectBegin();
    vis_ConnectRead(c, -4, path.c_str());
    EXPECT_EQ(vis_ConnectError(c), 0);
    EXPECT_EQ(count(c, SYS_ELEM), 1);
    vis_ConnectEnd(c);
}

TEST(KitConnectFile, ObjFacesNormalsLinesAndPoints)
{
    corvex_test::TempFolder dir("obj");
    std::string path = dir.Path("m.obj");
    // Each kind of record appears: negative numbers count back from the latest vertex, so -3 -2 -1
    // is 1 2 3; "1//1" gives vertex and normal; "1/5/2" has a texture number in between. A blank
    // line and an unknown keyword are passed over.
    spit(path, "# made by hand\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvn 0 1 0\nvn 1 0 0\n"
               "f -3 -2 -1\nf 1//1 2//2 3//3\nf 1/5/2 2 3 abc 1\n\nl 1 2 3\np 2 3\nusemtl x\n");
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectRead(c, -6, path.c_str());
    EXPECT_EQ(vis_ConnectError(c), 0);
    // Three faces, two line pieces from "l 1 2 3" and two points from "p 2 3". The word abc in the
    // third face neither adds an element nor counts as an error.
    ASSERT_EQ(count(c, SYS_ELEM), 7);
    EXPECT_EQ(nodesOf(c, 1), (std::vector<int>{1, 2, 3}));
    double nv[9];
    vis_ConnectFaceNormaldv(c, 2, 1, nv);
    // Nine numbers, three for each corner. The corners use normals 1, 2 and 3 in turn, so the ones
    // stand at z of the first, y of the second and x of the third corner: indices 2, 4 and 6.
    EXPECT_EQ(nv[2], 1.);
    EXPECT_EQ(nv[4], 1.);
    EXPECT_EQ(nv[6], 1.);
    vis_ConnectFaceNormaldv(c, 3, 1, nv);
    EXPECT_EQ(nv[1], 1.); // 1/5/2: the normal after the texture number
    // The second corner of this face names no normal, so its entry stays 0.
    EXPECT_EQ(nv[4], 0.);
    EXPECT_EQ(nodesOf(c, 5), (std::vector<int>{2, 3}));
    int shape = -1, maxi, maxj, maxk;
    vis_ConnectTopology(c, 7, &shape, &maxi, &maxj, &maxk);
    EXPECT_EQ(shape, SYS_SHAPE_POINT);
    vis_ConnectEnd(c);
}

TEST(KitConnectFile, MesherFiles)
{
    corvex_test::TempFolder dir("mesher");
    std::string base = dir.Path("box");
    // The counts of elements and nodes come first, then the node lists, then the coordinates
    // running on across line ends. The path is given without its suffix, which type -11 adds.
    spit(base + ".noboite", "1 4 0\n1 2 3 4\n0 0 0 1 0 0\n0 1 0 0 0 1\n");
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectRead(c, -11, base.c_str());
    EXPECT_EQ(vis_ConnectError(c), 0);
    EXPECT_EQ(count(c, SYS_NODE), 4);
    EXPECT_EQ(nodesOf(c, 1), (std::vector<int>{1, 2, 3, 4}));
    vis_ConnectEnd(c);

    // The comment line and the blank line between nodes must be skipped. The nodes have two
    // coordinates each.
    spit(base + ".node", "# nodes\n4 2 0 0\n1 0 0\n2 1 0\n\n3 1 1\n4 0 1\n");
    spit(base + ".ele", "2 3 0\n1 1 2 3\n2 1 3 4\n");
    c = vis_ConnectBegin();
    // The path given is that of the .node file; the .ele file with the same base name is found
    // from it.
    vis_ConnectRead(c, -20, (base + ".node").c_str());
    EXPECT_EQ(vis_ConnectError(c), 0);
    ASSERT_EQ(count(c, SYS_ELEM), 2);
    EXPECT_EQ(nodesOf(c, 2), (std::vector<int>{1, 3, 4}));
    vis_ConnectEnd(c);

    // six nodes per element make quadratic triangles
    spit(base + ".ele", "1 6 0\n1 1 2 3 4 1 2\n");
    c = vis_ConnectBegin();
    vis_ConnectRead(c, -20, (base + ".node").c_str());
    EXPECT_EQ(vis_ConnectError(c), 0);
    EXPECT_EQ(nodesOf(c, 1), (std::vector<int>{1, 2, 3, 4, 1, 2}));
    vis_ConnectEnd(c);

    std::string surf = dir.Path("s.tri");
    // One triangle on three nodes; the two lines after the counts are skipped whatever they hold.
    // The record after the triangle gives its number and three normals of 0 0 1, so the last entry
    // checked below, index 8, is z at the third corner.
    spit(surf, "1 1 3 200 0 0 0\nskip\nskip\n1 0 0 0 0 0\n2 1 0 0 0 0\n3 0 1 0 0 0\n"
               "5 5 5\n0 0 0\n1 1 2 3 0 0 0\n1 0 0 1 0 0 1 0 0 1\n0\n");
    c = vis_ConnectBegin();
    vis_ConnectRead(c, -19, surf.c_str());
    EXPECT_EQ(vis_ConnectError(c), 0);
    ASSERT_EQ(count(c, SYS_ELEM), 1);
    double nv[9];
    vis_ConnectFaceNormaldv(c, 1, 1, nv);
    EXPECT_EQ(nv[8], 1.);
    vis_ConnectEnd(c);
}

// One malformed file: the type code to read it with, what it contains and the error the read must
// end with.
struct Bad
{
    int type;
    const char* suffix; /* what the path gets, "" for the file itself */
    std::string content;
    int code;
};

TEST(KitConnectFile, MalformedFilesAreRefused)
{
    // A head that announces one node and one element, two rows of settings, and node 1. Rows that
    // use it only add the element record and what follows, so the fault sits exactly where the row
    // puts it.
    const std::string head = "1 1 1 2 447 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n1 0 0 0\n";
    // Counts are checked against the content: 2000000000 nodes announced in three lines, a binary
    // facet count of 5 with nothing after it, or a name length of -4 or 99999 are refused. Numbers
    // are checked against the range: face corners 0, 4 and -4 with three vertices, a normal that
    // does not exist, or 99999999999, which no int holds. Files whose opening counts do not fit
    // their type, or that are not there, give the file error instead.
    const std::vector<Bad> table = {
        {-1, "", "2 1 1 2 447 0 0\n", SYS_ERROR_FORMAT},
        {-1, "", "1 5 0 2 447 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n1 0 0 0\n2 0",
         SYS_ERROR_FORMAT},
        {-1, "", "1 2000000000 0 2 447 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n", SYS_ERROR_FORMAT},
        // a triangle that claims four nodes
        {-1, "", head + "1 2 2 0 0 4 1 1 1 1\n0 0 0\n", SYS_ERROR_FORMAT},
        {-1, "", head + "7 2 2 0 0 3 1 1 1\n0 0 0\n", SYS_ERROR_FORMAT},
        // orders whose node count would not even fit an int
        {-1, "", head + "1 7 1073741825 0 0 3 1 1 1\n0 0 0\n", SYS_ERROR_FORMAT},
        {-1, "", head + "1 2 2 0 0 3 1 1 1\n4 0 3\n1 0 -2\n", SYS_ERROR_FORMAT},
        // an element on a negative node number
        {-1, "", "1 3 1 2 409 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n1 0 0 0\n2 1 0 0\n3 0 1 0\n"
                 "1 2 2 0 0 3 1 -4 3\n0 0 0\n",
         SYS_ERROR_FORMAT},
        {-1, "", head + "1 2 2 0 0 3 1 1 1\n1 0 3\n9 0 1 5\n", SYS_ERROR_FORMAT},
        {-1, "", head + "1 2 2 0 0 3 1 1 1\n4 2 3\n1 4 1 5\n", SYS_ERROR_FORMAT},
        // a tangent record for element 0, then for an edge past the last
        {-1, "", head + "1 2 2 0 0 3 1 1 1\n0 0 0\n0 5\n", SYS_ERROR_FORMAT},
        {-1, "", head + "1 2 2 0 0 3 1 1 1\n0 0 0\n1 4\n", SYS_ERROR_FORMAT},
        {-1, "", head + "1 2 2 0 0 3 1 1 1\n0 0 0\n0 0\n0 0\n3 -4\n", SYS_ERROR_FORMAT},
        {-1, "", head + "1 2 2 0 0 3 1 1 1\n0 0 0\n0 0\n0 0\n3 99999\nab\n", SYS_ERROR_FORMAT},
        {-2, "", std::string("\2\0\0\0", 4), SYS_ERROR_FORMAT},
        {-4, "", "solid x\n facet\n  outer loop\n   vertex 0 0 0\n   vertez 1 0 0\n",
         SYS_ERROR_FORMAT},
        {-4, "", "solid x\n  vertex 0 0\n", SYS_ERROR_FORMAT},
        {-5, "", std::string(84, '\x7f').replace(80, 4, std::string("\5\0\0\0", 4)),
         SYS_ERROR_FORMAT},
        {-6, "", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", SYS_ERROR_FORMAT},
        {-6, "", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", SYS_ERROR_FORMAT},
        {-6, "", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 -4\n", SYS_ERROR_FORMAT},
        {-6, "", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//2 3//1\n", SYS_ERROR_FORMAT},
        {-6, "", "v 0 0 0\nl 1 99999999999\n", SYS_ERROR_FORMAT},
        {-11, ".noboite", "1 3 0\n1 2 3 4\n0 0 0 1 0 0 0 1 0\n", SYS_ERROR_FORMAT},
        {-11, ".noboite", "100000 100000 0\n1 2 3 4\n", SYS_ERROR_FORMAT},
        {-19, "", "2 1 3 200 0 0 0\n", SYS_ERROR_FILE},
        {-19, "",
         "1 1 3 200 0 0 0\na\nb\n1 0 0 0 0 0\n2 1 0 0 0 0\n3 0 1 0 0 0\n0 0 0\n"
         "1 1 2 7 0 0 0\n",
         SYS_ERROR_FORMAT},
        {-20, ".node", "3 2\n", SYS_ERROR_FILE},
        {-20, "", "3 2 0 0\n1 0 0\n2 1 0\n3 0 1\n", SYS_ERROR_FILE},
        // node 7 of 3 is left out alone; the missing element file then fails
        {-20, ".node", "3 2 0 0\n1 0 0\n2 1 0\n7 0 1\n", SYS_ERROR_FILE},
    };
    corvex_test::TempFolder dir("bad");
    for (size_t k = 0; k < table.size(); k++)
    {
        const Bad& b = table[k];
        std::string base = dir.Path(("f" + std::to_string(k)).c_str());
        spit(base + b.suffix, b.content);
        // In the end only type -11 is given the bare path, because it adds .noboite itself. The
        // other types get the name of the file exactly as it was written above.
        std::string arg = b.type == -20 ? base + b.suffix : base;
        if (b.type != -11 && b.type != -20)
            arg = base + b.suffix;
        ReportCapture cap;
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectRead(c, b.type, arg.c_str());
        EXPECT_EQ(vis_ConnectError(c), b.code) << "row " << k;
        // The functions that fill the mesh may report as well, so the list is searched for a
        // report of vis_ConnectRead with the expected code and no text, instead of expecting just
        // one.
        bool found = false;
        for (const auto& r : cap.reports())
            found = found || (r.name == "vis_ConnectRead" && r.code == b.code && r.text.empty());
        EXPECT_TRUE(found) << "row " << k;
        // what was read stays usable
        int ne = count(c, SYS_ELEM), nn = count(c, SYS_NODE);
        for (int e = 1; e <= ne; e++)
            for (int node : nodesOf(c, e))
                EXPECT_LE(node, std::max(nn, 99999)) << "row " << k;
        vis_ConnectEnd(c);
    }
}
// A record whose numbers lie outside the file's counts is left out alone
// and the read goes on; a file cut short keeps the records before the cut.
// Both report the format error.
TEST(KitConnectFile, BadRecordsAreLeftOutAloneAndCutFilesKeepWhatCameBefore)
{
    /* a binary single precision mesh file of three nodes and one triangle */
    std::string bin;
    // Appends integers in host byte order; the coordinates are added separately below because they
    // are floats.
    auto words = [&bin](std::initializer_list<int> w) {
        for (int v : w)
            bin.append((const char*)&v, sizeof v);
    };
    words({1, 3, 1, 2, 447, 0, 0});
    words({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int i = 1; i <= 3; i++)
    {
        const float x[3] = {(float)i, 0.f, 0.f};
        words({i});
        bin.append((const char*)x, sizeof x);
    }
    // The triangle record is 9 integers, 36 bytes, which brings the file to 176. The rows cut it
    // by these offsets: 124 bytes keep nodes 1 and 2 whole, 150 bytes end ten bytes into the
    // triangle.
    words({1, SYS_SHAPE_TRIANGLE, 2, 0, 0, 3, 1, 2, 3});
    ASSERT_EQ(bin.size(), 176u); // nodes at 92, 108 and 124, the triangle at 140
    const std::string textHead = "0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n";
    using Elems = std::vector<std::vector<int>>; // node lists of elements 1.., {} when absent
    // One file or pair of files and what must be left of it. A row that gives no last coordinates
    // skips that check.
    struct Row
    {
        const char* what;
        int type;
        std::vector<std::pair<std::string, std::string>> files; // suffix, content
        const char* arg;                                         // suffix of the path given
        int nodes;                                               // nodes read back
        Elems elems;
        std::vector<double> last = {}; // coordinates of the last node, when checked
    };
    // Formats whose records have a number or a fixed place keep a gap: with a bad element 2 of 3,
    // elements 1 and 3 stay where they are and 2 is empty. An obj face has no number, so the next
    // good face moves up and becomes element 1. A vertex does count: after the short line "v 1 0"
    // the next vertex is number 3, which is why faces 1 3 4 are good and 1 2 3 is not.
    const std::vector<Row> rows = {
        {"text mesh file cut after node 2 of 3", -1,
         {{".msh", "1 3 1 2 447 0 0\n" + textHead + "1 0 0 0\n2 1 0 0\n"}}, ".msh", 2, {}, {1, 0, 0}},
        {"binary mesh file cut inside node 3", -2, {{".bin", bin.substr(0, 124)}}, ".bin", 2, {},
         {2, 0, 0}},
        {"binary mesh file cut inside the triangle", -2, {{".bin", bin.substr(0, 150)}}, ".bin",
         3, {}, {3, 0, 0}},
        {"text mesh file with node 9 of 3 between two good ones", -1,
         {{".msh", "1 3 2 2 409 0 0\n" + textHead +
                       "1 0 0 0\n9 1 0 0\n3 0 1 0\n5 2 2 0 0 3 1 2 3\n2 2 2 0 0 3 1 3 2\n0 0 0\n"}},
         ".msh", 3, {{}, {1, 3, 2}}, {0, 1, 0}},
        {"node/ele with element 2 on node 9", -20,
         {{".node", "4 2 0 0\n1 0 0\n2 1 0\n3 1 1\n4 0 1\n"},
          {".ele", "3 3 0\n1 1 2 3\n2 1 9 3\n3 1 3 4\n"}},
         ".node", 4, {{1, 2, 3}, {}, {1, 3, 4}}},
        {"obj face on a missing vertex, then a good face", -6,
         {{".obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\nf 1 2 3\n"}}, ".obj", 3, {{1, 2, 3}}},
        {"obj vertex line of two numbers keeps its number", -6,
         {{".obj", "v 0 0 0\nv 1 0\nv 1 0 0\nv 0 1 0\nf 1 3 4\nf 1 2 3\nf 1 3 4\n"}}, ".obj", 4,
         {{1, 3, 4}, {1, 3, 4}}},
        {"point and triangle pair with a face on point 5 of 3", -10,
         {{".points", "3\n0 0 0 1\n1 0 0 1\n0 1 0 1\n"}, {".faces", "2\n3 1 2 5\n3 1 2 3\n"}}, "",
         3, {{}, {1, 2, 3}}},
        {"tetrahedron file cut inside the coordinates", -11,
         {{".noboite", "1 4 0\n1 2 3 4\n0 0 0 1 0 0\n0 1"}}, "", 2, {{1, 2, 3, 4}}},
        {"triangle surface file with a triangle on node 7 of 3", -19,
         {{".tri", "1 2 3 200 0 0 0\na\nb\n1 0 0 0 0 0\n2 1 0 0 0 0\n3 0 1 0 0 0\n0 0 0\n"
                   "1 1 2 7 0 0 0\n2 1 2 3 0 0 0\n"}},
         ".tri", 3, {{}, {1, 2, 3}}},
    };
    corvex_test::TempFolder dir("leftout");
    for (size_t k = 0; k < rows.size(); k++)
    {
        const Row& row = rows[k];
        SCOPED_TRACE(row.what);
        const std::string base = dir.Path(("f" + std::to_string(k)).c_str());
        for (const auto& f : row.files)
            spit(base + f.first, f.second);
        ReportCapture cap;
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectRead(c, row.type, (base + row.arg).c_str());
        EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_FORMAT);
        bool told = false;
        for (const auto& r : cap.reports())
            told = told || (r.name == "vis_ConnectRead" && r.code == SYS_ERROR_FORMAT);
        EXPECT_TRUE(told);
        EXPECT_EQ(count(c, SYS_NODE), row.nodes);
        // Elements left out between others count too, so the expected number is the length of the
        // list including its empty entries.
        EXPECT_EQ(count(c, SYS_ELEM), (int)row.elems.size());
        for (size_t e = 0; e < row.elems.size(); e++)
            EXPECT_EQ(nodesOf(c, (int)e + 1), row.elems[e]) << "element " << e + 1;
        if (!row.last.empty())
        {
            const int last = row.nodes;
            // Starts from -9, which none of the files contains, so a query that returned nothing
            // would not pass as a node at the origin.
            double x[1][3] = {{-9, -9, -9}};
            vis_ConnectCoordsdv(c, 1, &last, x);
            EXPECT_EQ(std::vector<double>(x[0], x[0] + 3), row.last);
        }
        vis_ConnectEnd(c);
    }
}

// Values of entities one after another: one refused value leaves the others
// of its run set, and a record past the last entity is left out alone with
// what came before and after it kept.
TEST(KitConnectFile, AssociationRunsKeepWhatCameBeforeAFault)
{
    // Four nodes and one quadrilateral. The 409 marks a file that ends after its values, so the
    // rows need no further end marks.
    const std::string head = "1 4 1 2 409 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n"
                             "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n1 3 2 0 0 4 1 2 3 4\n";
    // Type 10 on nodes 1 to 4, each record being number, 0, count and value. The -1 for node 3 is
    // refused by the setter and its value reads back as 0, while 11, 12 and 14 are kept.
    const std::string ids = "1 0 10\n1 0 1\n11\n2 0 1\n12\n3 0 1\n-1\n4 0 1\n14\n0 0 0\n";
    struct Row
    {
        std::string rest;
        int code;                    // of the read
        std::vector<int> uids, part; // values of types 10 and 3 read back
    };
    const std::vector<Row> rows = {
        {ids + "0 0 0\n", 0, {11, 12, 0, 14}, {0, 0, 0, 0}},
        // a run of type 3 broken by a second value, then a node past the last
        {ids + "1 0 3\n1 0 1\n5\n2 0 2\n6 7\n3 0 1\n8\n9 0 1\n9\n0 0 0\n0 0 0\n",
         SYS_ERROR_FORMAT,
         {11, 12, 0, 14},
         {5, 6, 8, 0}},
    };
    corvex_test::TempFolder dir("assocruns");
    for (size_t k = 0; k < rows.size(); k++)
    {
        SCOPED_TRACE(k);
        const std::string path = dir.Path("a.msh");
        spit(path, head + rows[k].rest);
        ReportCapture cap;
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectRead(c, -1, path.c_str());
        // Both rows contain the refused -1, so a value error is left behind even when the reader
        // itself finds nothing wrong. In the second row node 9 comes later, and its format error
        // is the one that remains.
        EXPECT_EQ(vis_ConnectError(c), rows[k].code ? rows[k].code : SYS_ERROR_VALUE);
        bool refused = false;
        for (const auto& r : cap.reports())
            refused = refused || (r.name == "vis_ConnectSetNodeAssoc" && r.code == SYS_ERROR_VALUE);
        EXPECT_TRUE(refused);
        const int ix[4] = {1, 2, 3, 4};
        std::vector<int> uids(4), part(4);
        vis_ConnectNodeAssoc(c, 10, 4, ix, uids.data());
        vis_ConnectNodeAssoc(c, 3, 4, ix, part.data());
        EXPECT_EQ(uids, rows[k].uids);
        EXPECT_EQ(part, rows[k].part);
        int num = 0, v[2] = {0, 0};
        // Node 2 has the two values 6 and 7 in the second row. NodeAssoc returned the first of
        // them above; the count and the further value are asked for here.
        vis_ConnectNumNodeAssoc(c, 3, 2, &num);
        if (rows[k].code)
        {
            EXPECT_EQ(num, 2);
            vis_ConnectAllNodeAssoc(c, 3, 2, &num, v);
            EXPECT_EQ(v[1], 7);
        }
        EXPECT_EQ(count(c, SYS_ELEM), 1);
        vis_ConnectEnd(c);
    }
}

// A text file whose last number ends the file reads as one that ends in a
// newline, from a regular file (read whole) and from a pipe (read in
// chunks, here several).
TEST(KitConnectFile, TextEndingInANumberReadsFromAFileAndFromAPipe)
{
    corvex_test::TempFolder dir("meshend");
    vis_Connect* c = richMesh(2);
    const std::string path = dir.Path("m.msh");
    vis_ConnectWrite(c, -1, path.c_str());
    ASSERT_EQ(vis_ConnectError(c), 0);
    std::string bytes = slurp(path);
    // Removes the newline at the end, so that the last character is a digit of the last number.
    // The assertion after it makes sure that this is the case being tested.
    while (!bytes.empty() && isspace((unsigned char)bytes.back()))
        bytes.pop_back();
    ASSERT_TRUE(!bytes.empty() && isdigit((unsigned char)bytes.back()));
    /* padded with blank lines so that a pipe needs several chunks */
    const std::string padded = std::string(200000, '\n') + bytes;
    spit(path, padded);
    const std::string fifo = dir.Path("m.fifo");
    // Opening a pipe for writing waits until somebody opens it for reading. The writer therefore
    // runs in a thread of its own, started before the read.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& from : {path, fifo})
    {
        SCOPED_TRACE(from);
        std::thread writer;
        if (from == fifo)
            writer = std::thread([&]() { spit(fifo, padded); });
        vis_Connect* d = vis_ConnectBegin();
        vis_ConnectRead(d, -1, from.c_str());
        // Only the pipe case started a thread. It has to be joined before the loop goes on,
        // because a std::thread destroyed while joinable ends the program.
        if (writer.joinable())
            writer.join();
        EXPECT_EQ(vis_ConnectError(d), 0);
        expectSame(c, d, 1e-5);
        vis_ConnectEnd(d);
    }
    vis_ConnectEnd(c);
}

// A binary file of 9000 hexahedra, read in runs of consecutive elements,
// with element 6000 (inside the second run) of every kind that stops or
// breaks a run: what comes before it is kept, it is left out or taken as
// a single element would be, and what follows reads on (unless the file
// ends there).
namespace elemruns
{
const int kElems = 9000, kAt = 6000, kNodes = 16;

void words(std::string& s, std::initializer_list<int> v)
{
    for (int x : v)
        s.append((const char*)&x, sizeof x);
}

// Node k of element id: element 1 gets 2 to 9, element 15 gets 16 and then 1 to 7. Neighbouring
// elements differ in every place, so a list that slipped by one element is noticed.
int nodeOf(int id, int k)
{
    return 1 + (id + k) % kNodes;
}

// Writes a hexahedron record of 24 + 4 * n bytes, 56 for the usual eight nodes. With base given,
// the record carries the number id but the nodes of element base.
void hexRecord(std::string& s, int id, int maxj = 0, int n = 8, int base = -1)
{
    words(s, {id, SYS_SHAPE_HEXAHEDRON, 2, maxj, 0, n});
    for (int k = 0; k < n; k++)
        words(s, {nodeOf(base < 0 ? id : base, k)});
}

// What happens at element kAt. kNone and kSwapped leave the record as it is; kSwapped reverses the
// bytes of the whole file instead.
enum Kind
{
    kNone,
    kNegativeNode,
    kTruncated,
    kWrongCount,
    kRefusedTopology,
    kRepeatedId,
    kOtherShape,
    kOldIdRedefined,
    kSwapped
};

// Builds the file in memory: head, 16 nodes, 9000 element records and the element values.
// Everything in it is 4 bytes wide, which is what makes the swap at the end possible.
std::string file(Kind kind)
{
    std::string s;
    words(s, {1, kNodes, kElems, 2, 447, 0, 0});
    words(s, {0, 0, 0, 0, 0, 0, 0, 0});
    words(s, {0, 0, 0, 0, 0, 0, 0, 0});
    for (int i = 1; i <= kNodes; i++)
    {
        const float x[3] = {(float)i, 2.f * i, 0.5f};
        words(s, {i});
        s.append((const char*)x, sizeof x);
    }
    for (int e = 1; e <= kElems; e++)
    {
        if (e != kAt || kind == kNone || kind == kSwapped)
        {
            hexRecord(s, e);
            continue;
        }
        switch (kind)
        {
        case kNegativeNode:
            words(s, {e, SYS_SHAPE_HEXAHEDRON, 2, 0, 0, 8, 1, 2, 3, -4, 5, 6, 7, 8});
            break;
        case kTruncated:
            hexRecord(s, e);
            // Takes 6 of the 56 bytes away: six nodes remain whole and two bytes of the seventh.
            // The function returns at once, so neither later elements nor values follow.
            s.resize(s.size() - 6);
            return s;
        case kWrongCount:
            hexRecord(s, e, 0, 6);
            break;
        case kRefusedTopology:
        {
            /* orders the reader lets through and the setter refuses */
            int n = 0;
            // The node count is computed for the same orders, so the record is consistent in
            // itself and passes the reader's check of the count.
            vis_ElemNodeNum(SYS_SHAPE_HEXAHEDRON, 2, 0x10000, 0, &n);
            hexRecord(s, e, 0x10000, n);
            break;
        }
        case kRepeatedId:
            // Writes element 5999 a second time, now with the nodes of 6005, and no record for
            // 6000. The later record has to win, and 6000 stays without a shape.
            hexRecord(s, e - 1, 0, 8, e + 5);
            break;
        case kOtherShape:
            words(s, {e, SYS_SHAPE_TETRAHEDRON, 2, 0, 0, 4, 1, 2, 3, 4});
            break;
        default: // kOldIdRedefined
            // Element 17 was already read as a hexahedron. Giving it another shape is refused, so
            // it must still be a hexahedron afterwards; 6000 again has no record.
            words(s, {17, SYS_SHAPE_TETRAHEDRON, 2, 0, 0, 4, 1, 2, 3, 4});
            break;
        }
    }
    /* element values: type 2 the same for all but the last, type 3 the
       same for all */
    words(s, {4, 0, 2});
    for (int e = 1; e <= kElems; e++)
        words(s, {e, 0, 1, e == kElems ? 8 : 3});
    words(s, {0, 0, 0, 4, 0, 3});
    for (int e = 1; e <= kElems; e++)
        words(s, {e, 0, 1, 4});
    words(s, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    if (kind == kSwapped)
        for (size_t p = 0; p + 4 <= s.size(); p += 4)
        {
            std::swap(s[p], s[p + 3]);
            std::swap(s[p + 1], s[p + 2]);
        }
    return s;
}
} // namespace elemruns

TEST(KitConnectFile, ElementRunsBrokenAnywhereReadAsElementByElement)
{
    using namespace elemruns;
    // An atShape of -1 means that kAt lies within the count but was never defined. With -2 the
    // count ends before it, as in the truncated file, where 5999 elements remain.
    struct Row
    {
        Kind kind;
        int code;          // of the read
        const char* setter; // a report of this function, or none
        int count;         // elements read back
        int atShape;       // shape of element kAt (-2: not there)
    } rows[] = {
        {kNone, 0, nullptr, kElems, SYS_SHAPE_HEXAHEDRON},
        {kSwapped, 0, nullptr, kElems, SYS_SHAPE_HEXAHEDRON},
        {kNegativeNode, SYS_ERROR_FORMAT, nullptr, kElems, -1},
        {kTruncated, SYS_ERROR_FORMAT, nullptr, kAt - 1, -2},
        {kWrongCount, SYS_ERROR_FORMAT, nullptr, kElems, -1},
        {kRefusedTopology, SYS_ERROR_VALUE, "vis_ConnectSetTopology", kElems, -1},
        {kRepeatedId, 0, nullptr, kElems, -1},
        {kOtherShape, 0, nullptr, kElems, SYS_SHAPE_TETRAHEDRON},
        {kOldIdRedefined, SYS_ERROR_OPERATION, "vis_ConnectSetTopology", kElems, -1},
    };
    corvex_test::TempFolder dir("elemruns");
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.kind);
        const std::string path = dir.Path("r.bin");
        spit(path, file(row.kind));
        ReportCapture cap;
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectRead(c, -2, path.c_str());
        EXPECT_EQ(vis_ConnectError(c), row.code);
        bool told = false;
        for (const auto& r : cap.reports())
            told = told || (row.setter && r.name == row.setter && r.code == row.code);
        // Has to hold both ways: the named setter must have reported with this code, and rows
        // without a setter expect no such report.
        EXPECT_EQ(told, row.setter != nullptr);
        ASSERT_EQ(count(c, SYS_ELEM), row.count);
        int wrong = 0, first = 0;
        for (int e = 1; e <= row.count; e++)
        {
            if (e == kAt)
                continue;
            std::vector<int> want;
            // Element 5999 is the one whose nodes were replaced, so it is expected to have those
            // of 6005. The others follow nodeOf with their own number.
            if (row.kind == kRepeatedId && e == kAt - 1)
                for (int k = 0; k < 8; k++)
                    want.push_back(nodeOf(kAt + 5, k));
            else
                for (int k = 0; k < 8; k++)
                    want.push_back(nodeOf(e, k));
            int shape = -9, a, b, d;
            vis_ConnectTopology(c, e, &shape, &a, &b, &d);
            if (shape != SYS_SHAPE_HEXAHEDRON || nodesOf(c, e) != want)
                first = first ? first : e, wrong++;
        }
        EXPECT_EQ(wrong, 0) << "first at " << first;
        if (row.atShape != -2)
        {
            int shape = -9, a, b, d;
            vis_ConnectTopology(c, kAt, &shape, &a, &b, &d);
            EXPECT_EQ(shape, row.atShape);
            if (shape == SYS_SHAPE_TETRAHEDRON)
            {
                EXPECT_EQ(nodesOf(c, kAt), (std::vector<int>{1, 2, 3, 4}));
            }
        }
        // The truncated file ends before its values and is skipped. The numbers asked for are the
        // first element, the one right after kAt, and the last two, where type 2 changes from 3 to
        // 8.
        if (row.count == kElems)
        {
            const int ids[4] = {1, kAt + 1, kElems - 1, kElems};
            int two[4], three[4];
            vis_ConnectElemAssoc(c, 2, 4, ids, two);
            vis_ConnectElemAssoc(c, 3, 4, ids, three);
            EXPECT_EQ(std::vector<int>(two, two + 4), (std::vector<int>{3, 3, 3, 8}));
            EXPECT_EQ(std::vector<int>(three, three + 4), (std::vector<int>{4, 4, 4, 4}));
        }
        vis_ConnectEnd(c);
    }
}

// A binary file cut short while it is read (another program writing it
// again) fails as a file that was short from the start: the element
// records read whole before the cut are kept and nothing past it is read.
// The cut is made from the error handler, called when element 3 is refused
// near the start, and lies far past the first part of the file the reader
// holds then.
namespace cutwhileread
{
// The path to cut, the size to cut it to, and how often that succeeded. They are globals because
// the error handler is a plain function pointer and gets no data of its own.
std::string g_path;
off_t g_size = 0;
int g_cuts = 0;
// Cuts at the first report only: the path is cleared afterwards, so the format error that the cut
// itself provokes does not lead to another one.
void cutFile(const char*, int, const char*)
{
    if (!g_path.empty() && truncate(g_path.c_str(), g_size) == 0)
        g_cuts++;
    g_path.clear();
}
} // namespace cutwhileread

TEST(KitConnectFile, BinaryFileCutWhileReadFailsAsAShortFile)
{
    using namespace elemruns;
    using namespace cutwhileread;
    // About 11 MB of elements, so that a large part of the file is still unread when element 3 is
    // refused.
    const int ne = 200000;
    int refusedCount = 0;
    // As in kRefusedTopology, the count fits the orders, so the record is read completely and it
    // is the setter that reports.
    vis_ElemNodeNum(SYS_SHAPE_HEXAHEDRON, 2, 0x10000, 0, &refusedCount);
    std::string s;
    words(s, {1, kNodes, ne, 2, 447, 0, 0});
    words(s, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int i = 1; i <= kNodes; i++)
    {
        const float x[3] = {(float)i, 1.f, 2.f};
        words(s, {i});
        s.append((const char*)x, sizeof x);
    }
    for (int e = 1; e <= ne; e++)
        if (e == 3)
            hexRecord(s, e, 0x10000, refusedCount);
        else
            hexRecord(s, e);
    words(s, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Byte at which element 4 starts: 92 for the head, 256 for 16 nodes, 112 for elements 1 and 2,
    // then the 24 bytes and the node list of element 3.
    const size_t fourth = (7 + 16) * 4 + kNodes * 16 + 2 * 56 + 24 + 4 * (size_t)refusedCount;
    /* cut inside a node list and right after a record's number */
    for (size_t cut : {fourth + 56 * 110000 + 36, fourth + 56 * 150001 + 4})
    {
        SCOPED_TRACE(cut);
        ASSERT_LT(cut, s.size());
        corvex_test::TempFolder dir("cutread");
        const std::string path = dir.Path("c.bin");
        // Written again for each cut, as the previous pass left its own copy truncated.
        spit(path, s);
        g_path = path;
        g_size = (off_t)cut;
        g_cuts = 0;
        // The handler belongs to the whole process. The previous one is put back right after the
        // read, before any check, so that later reports do not end up in cutFile.
        vut_ErrorHandler previous = nullptr;
        vut_getErrorHandler(&previous);
        vut_setErrorHandler(cutFile);
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectRead(c, -2, path.c_str());
        vut_setErrorHandler(previous);
        // Proves that the cut really happened during the read. Otherwise the checks below would
        // run on a complete file.
        EXPECT_EQ(g_cuts, 1);
        EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_FORMAT);
        /* elements 4 on are 56 bytes each */
        const int whole = 3 + (int)((cut - fourth) / 56);
        // The division drops the broken record. The first cut lies 36 bytes into a record after
        // 110000 whole ones, so 110003 elements are expected; the second lies 4 bytes in after
        // 150001, which gives 150004.
        EXPECT_EQ(count(c, SYS_ELEM), whole);
        int wrong = 0;
        // Limited to what is really there, since the count check above does not stop the test.
        // Element 3 was refused, so an empty list is expected for it while its neighbours have
        // eight nodes.
        for (int e = 1; e <= std::min(whole, count(c, SYS_ELEM)); e++)
        {
            std::vector<int> want;
            for (int k = 0; e != 3 && k < 8; k++)
                want.push_back(nodeOf(e, k));
            if (nodesOf(c, e) != want)
                wrong++;
        }
        EXPECT_EQ(wrong, 0);
        vis_ConnectEnd(c);
    }
}

} // namespace test_connect_file
