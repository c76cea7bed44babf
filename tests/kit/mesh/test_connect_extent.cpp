/*
 * Checks the bounding box of a mesh's nodes, the joining of nodes that lie on the same point, and
 * the reading of binary STL files. The meshes come from point lists or from STL bytes that are
 * built in memory and written to a temporary folder. The reader joins repeated corners when it
 * succeeds, so its tests also lean on the merge behaviour tested before them. The last test
 * follows one mesh from reading, through computed and stored normals, to its printed form.
 */
#include "common/corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace test_connect_extent
{
using kittest::ReportCapture;

// Point i becomes node i + 1, as node numbers start at 1. Each inner list must hold at least three
// floats, and the caller ends the mesh.
vis_Connect* pointsMesh(const std::vector<std::vector<float>>& pts)
{
    vis_Connect* c = vis_ConnectBegin();
    for (size_t i = 0; i < pts.size(); i++)
        vis_ConnectSetCoords(c, (int)i + 1, pts[i].data());
    return c;
}

TEST(KitConnectExtent, BoxesAndLocations)
{
    vis_Connect* c = pointsMesh({{1, 5, 0}, {-2, 5, 3}, {-2, 7, -1}, {4, 0, 3}});
    float ext[6];
    int loc[6];
    vis_ConnectExtentLoc(c, nullptr, ext, loc);
    // The three minima come first and the three maxima after them, with loc laid out the same way.
    // Smallest x, -2, is held by nodes 2 and 3 and is credited to 2; largest z, 3, is held by
    // nodes 2 and 4 and is also credited to 2.
    const float want[6] = {-2, 0, -1, 4, 7, 3};
    const int wantLoc[6] = {2, 4, 3, 4, 3, 2}; // ties keep the lower node
    for (int k = 0; k < 6; k++)
    {
        EXPECT_EQ(ext[k], want[k]) << k;
        EXPECT_EQ(loc[k], wantLoc[k]) << k;
    }
    double extd[6];
    vis_ConnectExtentdv(c, nullptr, extd);
    // The coordinates are small whole numbers, which float and double both hold exactly, so plain
    // equality is enough.
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(extd[k], (double)want[k]);
    // the query table answers the same
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    float viaTable[6];
    vis_GridFunExtent(gf, nullptr, viaTable);
    EXPECT_EQ(viaTable[3], 4.f);
    double viaTabled[6];
    vis_GridFunExtentdv(gf, nullptr, viaTabled);
    EXPECT_EQ(viaTabled[4], 7.0);
    vis_GridFunEnd(gf);
    vis_ConnectEnd(c);
}

TEST(KitConnectExtent, OneFlaggedNodeAndEmptyMeshes)
{
    std::vector<std::vector<float>> pts;
    for (int i = 1; i <= 9; i++)
        pts.push_back({(float)i, (float)-i, (float)(i * i)});
    vis_Connect* c = pointsMesh(pts);
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 9, SYS_NODE, 0);
    // With node 7 alone flagged, the box shrinks to the point (7, -7, 49), and that node supplies
    // all six limits.
    vis_GroupSetIndex(g, 7, 1);
    float ext[6];
    int loc[6];
    vis_ConnectExtentLoc(c, g, ext, loc);
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(loc[k], 7) << k;
    EXPECT_EQ(ext[0], 7.f);
    EXPECT_EQ(ext[5], 49.f);

    // a group of another size is refused
    ReportCapture cap;
    vis_Group* wrong = vis_GroupBegin();
    // The mesh has nine nodes and this group has room for eight. The call is refused before it
    // writes, which the nines in the output array show.
    vis_GroupDef(wrong, 8, SYS_NODE, 0);
    float untouched[6] = {9, 9, 9, 9, 9, 9};
    vis_ConnectExtent(c, wrong, untouched);
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "Group object");
    EXPECT_EQ(cap.reports().back().name, "vis_ConnectExtent");
    EXPECT_EQ(untouched[0], 9.f);
    vis_GroupEnd(wrong);
    vis_GroupEnd(g);
    vis_ConnectEnd(c);

    vis_Connect* empty = vis_ConnectBegin();
    // A mesh without nodes has no box. The output keeps what the caller put there, so a caller
    // must preset it or check the node count first.
    vis_ConnectExtent(empty, nullptr, untouched);
    for (float v : untouched)
        EXPECT_EQ(v, 9.f);
    vis_ConnectEnd(empty);
}

TEST(KitConnectExtent, InACylindricalSystem)
{
    vis_Connect* c = pointsMesh({{1, 0, 0}, {0, 2, 1}, {-1, 0, 2}});
    vis_CoordSys* cs = vis_CoordSysBegin();
    // Type 2 measures radius, angle and z. The points become (1, 0, 0), (2, 90, 1) and (1, 180,
    // 2), so the largest radius comes from node 2 and the largest angle from node 3.
    vis_CoordSysDef(cs, 2);
    float ext[6];
    int loc[6];
    vis_ConnectExtentLocCoordSys(c, nullptr, cs, ext, loc);
    EXPECT_FLOAT_EQ(ext[0], 1.f);
    EXPECT_FLOAT_EQ(ext[1], 0.f);
    EXPECT_FLOAT_EQ(ext[3], 2.f);
    EXPECT_FLOAT_EQ(ext[4], 180.f); // degrees
    EXPECT_EQ(loc[4], 3);
    EXPECT_EQ(loc[3], 2);
    ReportCapture cap;
    // Without a coordinate system the call is refused. The report carries the name
    // vis_ConnectExtentLoc, not that of the function called here.
    vis_ConnectExtentLocCoordSys(c, nullptr, nullptr, ext, loc);
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_NULLOBJECT);
    EXPECT_EQ(cap.reports().back().text, "CoordSys object");
    EXPECT_EQ(cap.reports().back().name, "vis_ConnectExtentLoc");
    vis_CoordSysEnd(cs);
    vis_ConnectEnd(c);
}

TEST(KitConnectExtent, MergeJoinsCoincidentNodesIntoTheLowest)
{
    // two triangles given with six nodes; 4 and 5 repeat 2 and 3
    vis_Connect* c = pointsMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    const int t1[3] = {1, 2, 3}, t2[3] = {4, 6, 5};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_TRIANGLE, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, t1);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_TRIANGLE, 2, 0, 0);
    vis_ConnectSetElemNode(c, 2, t2);
    // A null group lets all nodes take part. Nodes 4 and 5 go into 2 and 3, and node 6 moves down
    // to 4, which turns the second triangle from 4, 6, 5 into 2, 4, 3.
    vis_ConnectMerge(c, nullptr);
    int nn = 0, nix = 0, ix[3];
    vis_ConnectNumber(c, SYS_NODE, &nn);
    EXPECT_EQ(nn, 4);
    vis_ConnectElemNode(c, 2, &nix, ix);
    EXPECT_EQ(ix[0], 2);
    EXPECT_EQ(ix[1], 4);
    EXPECT_EQ(ix[2], 3);
    float x[1][3];
    const int four = 4;
    vis_ConnectCoords(c, 1, &four, x);
    EXPECT_EQ(x[0][0], 1.f);
    EXPECT_EQ(x[0][1], 1.f);
    vis_ConnectEnd(c);
}

TEST(KitConnectExtent, MergeOnlyAmongFlaggedNodes)
{
    vis_Connect* c = pointsMesh({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {5, 5, 5}});
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 4, SYS_NODE, 0);
    // Nodes 1, 2 and 3 share one point, but only 2 and 3 are flagged, so just that pair may join.
    vis_GroupSetIndex(g, 2, 1);
    vis_GroupSetIndex(g, 3, 1);
    vis_ConnectMerge(c, g);
    int nn = 0;
    vis_ConnectNumber(c, SYS_NODE, &nn);
    EXPECT_EQ(nn, 3); // node 1 took no part, 3 went into 2
    vis_GroupEnd(g);
    vis_ConnectEnd(c);
}

// Binary STL made here: 80-byte header, count, 50-byte facets.
std::string stlBytes(const std::vector<std::vector<float>>& tris, bool bigEndian,
                     int64_t countOverride = -1)
{
    std::string b(80, ' ');
    // Appends a 32-bit word in the chosen byte order. For 256 the big-endian bytes are 0, 0, 1, 0
    // and the little-endian ones 0, 1, 0, 0, whatever the order of the machine running the test.
    auto word = [&](uint32_t w) {
        unsigned char o[4];
        for (int k = 0; k < 4; k++)
            o[bigEndian ? 3 - k : k] = (unsigned char)(w >> (8 * k));
        b.append((const char*)o, 4);
    };
    word((uint32_t)(countOverride >= 0 ? countOverride : (int64_t)tris.size()));
    for (const auto& t : tris)
    {
        for (int k = 0; k < 3; k++)
            word(0); // normal
        for (float v : t)
        {
            uint32_t w;
            // Copies the float's bit pattern, so that word can order its bytes like those of a
            // whole number. A cast would convert the value instead.
            std::memcpy(&w, &v, 4);
            word(w);
        }
        // Twelve words make 48 bytes; these two bring the facet to the 50 that the format fixes.
        b.append(2, '\0');
    }
    return b;
}

std::string writeFile(const corvex_test::TempFolder& dir, const char* name, const std::string& s)
{
    std::string path = dir.Path(name);
    // Binary mode matters: in text mode some platforms would expand a byte equal to a newline and
    // shift the data after it.
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(s.data(), 1, s.size(), f);
    std::fclose(f);
    return path;
}

// Nine floats per triangle, three for each corner. The two share (2, 0, 0) and (0, 3, 0), so their
// six corners are four distinct points.
const std::vector<std::vector<float>> kTwo = {{0, 0, 0, 2, 0, 0, 0, 3, 0},
                                              {2, 0, 0, 2, 3, 0, 0, 3, 0}};

TEST(KitConnectExtent, BinaryStlInBothByteOrders)
{
    corvex_test::TempFolder dir("stl");
    for (bool big : {false, true})
    {
        std::string path = writeFile(dir, big ? "be.stl" : "le.stl", stlBytes(kTwo, big));
        vis_Connect* c = vis_ConnectBegin();
        int status = -1;
        vis_Connect_ReadBinarySTL(c, path.c_str(), &status);
        EXPECT_EQ(status, 0);
        int nn = 0, ne = 0;
        vis_ConnectNumber(c, SYS_NODE, &nn);
        vis_ConnectNumber(c, SYS_ELEM, &ne);
        // Four nodes and not six: a successful read has already joined the shared corners.
        EXPECT_EQ(nn, 4) << big;
        EXPECT_EQ(ne, 2);
        int nix = 0, a[3], b[3];
        vis_ConnectElemNode(c, 1, &nix, a);
        vis_ConnectElemNode(c, 2, &nix, b);
        EXPECT_EQ(a[0], 1);
        EXPECT_EQ(b[0], 2); // (2, 0, 0) is node 2 of the first triangle
        EXPECT_EQ(b[2], 3);
        float x[1][3];
        const int four = 4;
        vis_ConnectCoords(c, 1, &four, x);
        EXPECT_EQ(x[0][0], 2.f);
        EXPECT_EQ(x[0][1], 3.f);
        vis_ConnectEnd(c);
    }
}

TEST(KitConnectExtent, BinaryStlByteOrderFollowsTheFileSize)
{
    // 256 facets written big-endian: the count's bytes read little-endian
    // give 65536, a plausible count, but only 256 facets fill the file
    std::vector<std::vector<float>> tris;
    for (int k = 0; k < 256; k++)
    {
        float z = (float)k;
        tris.push_back({0, 0, z, 1, 0, z, 0, 1, z});
    }
    corvex_test::TempFolder dir("stl");
    // The file holds 84 + 256 * 50 = 12884 bytes, while a count of 65536 would need 3276884. The
    // size therefore settles the byte order where the count alone could not.
    std::string path = writeFile(dir, "be256.stl", stlBytes(tris, true));
    vis_Connect* c = vis_ConnectBegin();
    int status = -1;
    vis_Connect_ReadBinarySTL(c, path.c_str(), &status);
    EXPECT_EQ(status, 0);
    int ne = 0, nn = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    vis_ConnectNumber(c, SYS_NODE, &nn);
    EXPECT_EQ(ne, 256);
    // Each triangle lies at a height of its own, so no corners coincide and all 3 * 256 nodes
    // remain.
    EXPECT_EQ(nn, 768);
    float ext[6];
    vis_ConnectExtent(c, nullptr, ext);
    EXPECT_EQ(ext[5], 255.f);
    vis_ConnectEnd(c);
}

TEST(KitConnectExtent, BinaryStlShortAndMissingFiles)
{
    corvex_test::TempFolder dir("stl");
    std::string full = stlBytes(kTwo, false);
    // The full file has 184 bytes. Cutting 20 leaves the first facet whole and 30 of the second's
    // 50 bytes, so one element is kept and the status is 2.
    std::string path = writeFile(dir, "cut.stl", full.substr(0, full.size() - 20));
    vis_Connect* c = vis_ConnectBegin();
    int status = -1;
    vis_Connect_ReadBinarySTL(c, path.c_str(), &status);
    EXPECT_EQ(status, 2);
    int nn = 0, ne = 0;
    vis_ConnectNumber(c, SYS_NODE, &nn);
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    EXPECT_EQ(ne, 1);
    EXPECT_EQ(nn, 3); // read, not merged
    vis_ConnectEnd(c);

    c = vis_ConnectBegin();
    // Sixty bytes end inside the 80-byte header, which gives the same status as a cut facet. A
    // file that cannot be opened gives 1 instead.
    path = writeFile(dir, "head.stl", full.substr(0, 60));
    vis_Connect_ReadBinarySTL(c, path.c_str(), &status);
    EXPECT_EQ(status, 2);
    vis_Connect_ReadBinarySTL(c, dir.Path("none.stl").c_str(), &status);
    EXPECT_EQ(status, 1);
    vis_ConnectEnd(c);
}

TEST(KitConnectExtent, StlReadMergedGivenNormalsAndPrinted)
{
    corvex_test::TempFolder dir("stl");
    std::string path = writeFile(dir, "two.stl", stlBytes(kTwo, false));
    vis_Connect* c = vis_ConnectBegin();
    int status = -1;
    vis_Connect_ReadBinarySTL(c, path.c_str(), &status);
    ASSERT_EQ(status, 0);
    // computed first: once the mesh holds normals it answers from them
    float n[2][9];
    for (int e = 1; e <= 2; e++)
        vis_ConnectFaceNormal(c, e, 1, n[e - 1]);
    // Storing the normals makes them part of the mesh, and the print below then lists them under
    // each element.
    for (int e = 1; e <= 2; e++)
        vis_ConnectSetElemNorm(c, e, 1, n[e - 1]);
    kittest::ErrorFileCapture out;
    vis_ConnectPrint(c);
    // Both triangles lie in z = 0 and run counterclockwise seen from +z, so each of their corners
    // has the normal (0, 0, 1).
    const char* normals = "         face= 1 node normals\n"
                          "               0.000000 0.000000 1.000000\n"
                          "               0.000000 0.000000 1.000000\n"
                          "               0.000000 0.000000 1.000000\n";
    // The whole text is compared, spaces included, so a changed column width or line order in the
    // print fails here.
    std::string want = std::string("\n Connect Object:\n"
                                   " ipre    = 2\n"
                                   " numnode = 4\n"
                                   " numedge = 0\n"
                                   " numface = 0\n"
                                   " numelem = 2\n"
                                   " ndim    = 0\n"
                                   "element connectivity\n"
                                   "       1 shape=  2, maxi,maxj,maxk=   2   0   0\n"
                                   "        featype= 2\n") +
                       normals +
                       "         1 2 3\n"
                       "         1 2 3\n"
                       "       2 shape=  2, maxi,maxj,maxk=   2   0   0\n"
                       "        featype= 2\n" +
                       normals +
                       "         2 4 3\n"
                       "         2 4 3\n"
                       "node coordinates\n"
                       "       1     0.000000e+00     0.000000e+00     0.000000e+00\n"
                       "        featype= 1\n"
                       "       2     2.000000e+00     0.000000e+00     0.000000e+00\n"
                       "        featype= 1\n"
                       "       3     0.000000e+00     3.000000e+00     0.000000e+00\n"
                       "        featype= 1\n"
                       "       4     2.000000e+00     3.000000e+00     0.000000e+00\n"
                       "        featype= 1\n";
    EXPECT_EQ(out.text(), want);
    vis_ConnectEnd(c);
}

} // namespace test_connect_extent
