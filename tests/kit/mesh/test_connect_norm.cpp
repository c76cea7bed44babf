/*
 * Checks normals and tangents on element faces and edges, and the text vis_ConnectPrint writes.
 * Values that were set are read back and counted, and improper face, edge or element numbers are
 * refused. Where nothing was set, the queries compute the vectors from the node coordinates, and a
 * stored tangent takes precedence over a computed one. The print tests capture the error file
 * around the call and compare it with the expected text.
 */
#include "common/corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace test_connect_norm
{
using kittest::ErrorFileCapture;
using kittest::ReportCapture;

// element 1 a unit hexahedron, 2 a quadrilateral on its bottom, 3 a line
vis_Connect* mixedMesh()
{
    // The caller must end the returned object. A maxi of 2 places nodes at the corners only, hence
    // 8, 4 and 2 node numbers, all drawn from the same eight nodes.
    vis_Connect* c = vis_ConnectBegin();
    const float x[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int i = 0; i < 8; i++)
        vis_ConnectSetCoords(c, i + 1, x[i]);
    const int hex[8] = {1, 2, 3, 4, 5, 6, 7, 8}, quad[4] = {1, 2, 3, 4}, line[2] = {1, 2};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_HEXAHEDRON, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, hex);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_QUADRILATERAL, 2, 0, 0);
    vis_ConnectSetElemNode(c, 2, quad);
    vis_ConnectSetTopology(c, 3, SYS_SHAPE_LINE, 2, 0, 0);
    vis_ConnectSetElemNode(c, 3, line);
    return c;
}

TEST(KitConnectNorm, SetNormalsAndTangents)
{
    ReportCapture cap;
    vis_Connect* c = mixedMesh();
    int flag = -1, total = -1, num = -1;
    // Element 0 with face 0 asks about the mesh as a whole, so the flag turns to 1 further down
    // once a single face has normals.
    vis_ConnectHasFaceNormal(c, 0, 0, &flag);
    EXPECT_EQ(flag, 0);
    // With no normals the call writes the total but leaves num at its starting -1, so num has no
    // meaning when the total is 0.
    vis_ConnectInqFaceNormals(c, &total, &num);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(num, -1);

    // Face 1 has 4 corners with 3 components each, hence 12 values. Multiples of 0.25 are exact in
    // float, so the doubles read back can be compared for equality.
    std::vector<float> n(12);
    for (int k = 0; k < 12; k++)
        n[(size_t)k] = 0.25f * (float)k;
    vis_ConnectSetElemNorm(c, 1, 1, n.data());
    EXPECT_EQ(vis_ConnectError(c), 0);
    vis_ConnectHasFaceNormal(c, 0, 0, &flag);
    EXPECT_EQ(flag, 1);
    vis_ConnectHasElemNorm(c, 1, 1, &flag);
    EXPECT_EQ(flag, 1);
    vis_ConnectHasElemNorm(c, 1, 2, &flag);
    EXPECT_EQ(flag, 0);
    // The total counts components, 4 nodes times 3, and num the one face set. The tangent further
    // down gives 2 nodes times 3, or 6.
    vis_ConnectElemNormInfo(c, &total, &num);
    EXPECT_EQ(total, 12);
    EXPECT_EQ(num, 1);
    std::vector<double> back(12, -1.0);
    vis_ConnectElemNormdv(c, 1, 1, back.data());
    for (int k = 0; k < 12; k++)
        EXPECT_EQ(back[(size_t)k], 0.25 * k);

    // a tangent on an edge of the quadrilateral
    const double t[6] = {1, 0, 0, 1, 0, 0};
    vis_ConnectSetElemTangdv(c, 2, 1, t);
    EXPECT_EQ(vis_ConnectError(c), 0);
    vis_ConnectHasEdgeTangent(c, 2, 1, &flag);
    EXPECT_EQ(flag, 1);
    vis_ConnectElemTangInfo(c, &total, &num);
    EXPECT_EQ(total, 6);

    struct Bad
    {
        bool normal;
        int id, no;
        int code;
        const char* text;
    };
    // The line has no face, a hexahedron has 6 faces and 12 edges, and the mesh holds elements 1
    // to 3. A bad face or edge number is an operation error, a bad element number a value error.
    const Bad bad[] = {
        {true, 3, 1, SYS_ERROR_OPERATION, "Improper element face id= 3, no= 1"},
        {true, 1, 7, SYS_ERROR_OPERATION, "Improper element face id= 1, no= 7"},
        {false, 1, 13, SYS_ERROR_OPERATION, "Improper element edge id= 1, no= 13"},
        {true, 0, 1, SYS_ERROR_VALUE, "id= 0"},
        {false, 4, 1, SYS_ERROR_VALUE, "id= 4"},
    };
    for (const Bad& b : bad)
    {
        if (b.normal)
            vis_ConnectSetElemNorm(c, b.id, b.no, n.data());
        else
            vis_ConnectSetElemTang(c, b.id, b.no, n.data());
        EXPECT_EQ(vis_ConnectError(c), b.code) << b.text;
        EXPECT_EQ(cap.reports().back().text, b.text);
        EXPECT_EQ(cap.reports().back().name,
                  b.normal ? "vis_ConnectSetElemNorm" : "vis_ConnectSetElemTang");
    }
    vis_ConnectEnd(c);
}

TEST(KitConnectNorm, ComputedTangentsAndNormals)
{
    vis_Connect* c = vis_ConnectBegin();
    const double a[3] = {0, 0, 0}, b[3] = {2, 0, 0};
    vis_ConnectSetCoordsdv(c, 1, a);
    vis_ConnectSetCoordsdv(c, 2, b);
    const int line[2] = {1, 2};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_LINE, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, line);
    // Filled with 9 so that a component left unwritten fails the checks. The line is 2 long, so an
    // expected 1 also shows that the tangent is scaled to unit length.
    double t[6] = {9, 9, 9, 9, 9, 9};
    vis_ConnectEdgeTangentdv(c, 1, 1, t);
    for (int k = 0; k < 2; k++)
    {
        EXPECT_DOUBLE_EQ(t[3 * k], 1.0);
        EXPECT_DOUBLE_EQ(t[3 * k + 1], 0.0);
        EXPECT_DOUBLE_EQ(t[3 * k + 2], 0.0);
    }
    float tf[6];
    vis_ConnectEdgeTangent(c, 1, 1, tf);
    EXPECT_EQ(tf[3], 1.f);
    vis_ConnectEnd(c);

    c = mixedMesh();
    double n[12] = {0};
    vis_ConnectFaceNormaldv(c, 2, 1, n);
    // Corners 1 2 3 4 run counterclockwise seen from above, so the normal points to +z, stored as
    // the third component at each corner.
    for (int k = 0; k < 4; k++)
        EXPECT_NEAR(n[3 * k + 2], 1.0, 1e-12) << k;
    // a stored tangent wins over the computed one
    const float st[6] = {0, 1, 0, 0, 1, 0};
    // The line runs along x and would compute to 1 0 0, so a stored 0 1 0 cannot be mistaken for
    // it.
    vis_ConnectSetElemTang(c, 3, 1, st);
    vis_ConnectEdgeTangent(c, 3, 1, tf);
    EXPECT_EQ(tf[1], 1.f);
    EXPECT_EQ(tf[0], 0.f);
    vis_ConnectEnd(c);
}

TEST(KitConnectNorm, PrintOfAnEmptyMesh)
{
    ErrorFileCapture out;
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectPrint(c);
    EXPECT_EQ(out.text(), "\n Connect Object:\n"
                          " ipre    = 2\n"
                          " numnode = 0\n"
                          " numedge = 0\n"
                          " numface = 0\n"
                          " numelem = 0\n"
                          " ndim    = 0\n"
                          "element connectivity\n"
                          "node coordinates\n");
    vis_ConnectEnd(c);
}

TEST(KitConnectNorm, PrintOfAHexahedronWithOneFaceNormal)
{
    vis_Connect* c = vis_ConnectBegin();
    const float x[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int i = 0; i < 8; i++)
        vis_ConnectSetCoords(c, i + 1, x[i]);
    const int hex[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_HEXAHEDRON, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, hex);
    // Type 3 on the element prints as partid, and 7 is also the number the part is named under.
    // Type 10 on node 2 prints as userid, and its 102 appears both in the row below the element's
    // nodes and under the node itself.
    vis_ConnectSetElemAssoc(c, 3, 1, 7);
    vis_ConnectSetNodeAssoc(c, 10, 2, 102);
    vis_ConnectSetPartName(c, 7, "shell");
    const float n[12] = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
    vis_ConnectSetElemNorm(c, 1, 1, n);
    ErrorFileCapture out;
    vis_ConnectPrint(c);
    std::string want = "\n Connect Object:\n"
                       " ipre    = 2\n"
                       " numnode = 8\n"
                       " numedge = 0\n"
                       " numface = 0\n"
                       " numelem = 1\n"
                       " ndim    = 0\n"
                       "part names\n"
                       " partid = 7, name= shell\n"
                       "element connectivity\n"
                       "       1 shape=  7, maxi,maxj,maxk=   2   0   0\n"
                       "ELEMASSOC"
                       "        partid= 7\n"
                       "         face= 1 node normals\n"
                       "               0.000000 0.000000 -1.000000\n"
                       "               0.000000 0.000000 -1.000000\n"
                       "               0.000000 0.000000 -1.000000\n"
                       "               0.000000 0.000000 -1.000000\n"
                       "         1 2 3 4 5 6 7 8\n"
                       "         0 102 0 0 0 0 0 0\n"
                       "node coordinates\n";
    // The element's type 0 value is read from the object instead of being fixed here. A featype
    // line is expected only when it is nonzero; otherwise the marker ELEMASSOC is replaced by
    // nothing.
    std::string elemType0;
    int featype = 0;
    // The call takes a count and a list of element numbers; hex can serve as the list because its
    // first entry is 1.
    vis_ConnectElemAssoc(c, 0, 1, hex, &featype);
    if (featype != 0)
        elemType0 = "        featype= " + std::to_string(featype) + "\n";
    want.replace(want.find("ELEMASSOC"), 9, elemType0);
    for (int i = 0; i < 8; i++)
    {
        char line[96];
        std::snprintf(line, sizeof line, "%8d %16e %16e %16e\n", i + 1, (double)x[i][0],
                      (double)x[i][1], (double)x[i][2]);
        want += line;
        want += "        featype= 1\n";
        if (i == 1)
            want += "        userid= 102\n";
    }
    EXPECT_EQ(out.text(), want);
    vis_ConnectEnd(c);
}

// An element whose maxj carries missing-midside flags prints the whole maxj,
// in decimal and again in hexadecimal.
TEST(KitConnectNorm, PrintShowsTheWholeFlaggedMaxj)
{
    vis_Connect* c = vis_ConnectBegin();
    const float x[5][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 5; i++)
        vis_ConnectSetCoords(c, i + 1, x[i]);
    const int tri[5] = {1, 2, 3, 4, 5}; // edge 1 lacks its midside node
    // 0x10000 sets bit 16 of maxj, the flag for edge 1. A full quadratic triangle has 6 nodes and
    // this one 5: corners 1 to 3, then 4 midway between 2 and 3, and 5 midway between 3 and 1.
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_TRIANGLE, 3, 0x10000, 0);
    vis_ConnectSetElemNode(c, 1, tri);
    ASSERT_EQ(vis_ConnectError(c), 0);
    ErrorFileCapture out;
    vis_ConnectPrint(c);
    // 65536 is 0x10000 in decimal. The leading newline ties the match to the start of a line.
    EXPECT_NE(out.text().find("\n       1 shape=  2, maxi,maxj,maxk=   3 65536   0, maxj= 10000\n"),
              std::string::npos)
        << out.text();
    vis_ConnectEnd(c);
}

} // namespace test_connect_norm
