/*
 * Declares the datasets of a small element mesh in a vdm_Library and fills buffers with their
 * values, comparing both with fixed lists. vdm_LibraryDefConnect turns a vis_Connect mesh and two
 * flag words into definitions, and vdm_LibraryReadConnect takes values by kind number straight
 * from the mesh, without the library. natlib::shapes gives a definition as one string: name,
 * length, rows, columns, data type and kind. attText uses positions in that list, so a new dataset
 * shifts the indices after it. The tests end their meshes themselves, while Lib ends its library.
 */
#include "kit/vdm/natlib_fixture.h"
#include "vdm_meshdef.h"
#include "vdm_nametab.h"
#include "vis_connect.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace test_vdm_meshdef
{
// Two triangles on four nodes, single precision.
vis_Connect* twoTriangles(int pre = 2)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectPre(c, pre);
    vis_ConnectDef(c, 4, 2);
    const double x[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5}};
    for (int i = 0; i < 4; i++)
    {
        // Nodes and elements are numbered from 1. Their user ids, 101 to 104 and 11 to 12, differ
        // from the numbers, so a mix-up shows. The z of node 4, 0.5, is exact in single and double
        // precision.
        vis_ConnectSetCoordsdv(c, i + 1, x[i]);
        vis_ConnectSetNodeAssoc(c, 10, i + 1, 101 + i);
    }
    const int t1[] = {1, 2, 3}, t2[] = {1, 3, 4};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_TRIANGLE, 0, 0, 0);
    vis_ConnectSetElemNode(c, 1, t1);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_TRIANGLE, 0, 0, 0);
    vis_ConnectSetElemNode(c, 2, t2);
    vis_ConnectSetElemAssoc(c, 10, 1, 11);
    vis_ConnectSetElemAssoc(c, 10, 2, 12);
    return c;
}

// Holds a newly defined library for one scope, so a list of shapes contains only what that scope
// declared.
struct Lib
{
    vdm_Library* lib = vdm_LibraryBegin();
    Lib() { vdm_LibraryDef(lib, "decl", 1); }
    ~Lib() { vdm_LibraryEnd(lib); }
};

TEST(VdmMeshDef, DeclaredDatasetsUnderTwoFlagWords)
{
    vis_Connect* c = twoTriangles();
    {
        Lib l;
        vdm_LibraryDefConnect(c, l.lib, 0, 0);
        // Length is rows times columns, as in X.N with 3 x 4 = 12, except for ELEM.NODE.EL: it has
        // 1 row and 2 columns, but its length is the 2 x 3 = 6 nodes of both triangles.
        EXPECT_EQ(natlib::shapes(l.lib, true),
                  std::vector<std::string>({"PARAMETER.INT.T 200 1 200 1 1012",
                                            "PARAMETER.HOL.T 200 1 200 3 1013", "X.N 12 3 4 2 1020",
                                            "NID.N 4 1 4 1 1022", "ELEM.NODE.EL 6 1 2 1 1004",
                                            "ELEM.SIZE.E 2 1 2 1 1036", "ELEM.SHAP.E 2 1 2 1 1037",
                                            "ELEM.MIJK.E 6 3 2 1 1038", "ELEM.TYPE.E 2 1 2 1 1005",
                                            "ELEM.TYPE.EXT.E 2 1 2 1 1035",
                                            "ELEM.TYPE.HOL.E 4 2 2 3 1008", "EID.E 2 1 2 1 1009"}));
        EXPECT_EQ(natlib::attText(l.lib, 0, "Model"), "Parameters");
        EXPECT_EQ(natlib::attText(l.lib, 2, "Contents"), "Position");
        EXPECT_EQ(natlib::attText(l.lib, 2, "DataType"), "Vector");
        EXPECT_EQ(natlib::attText(l.lib, 3, "Description"), "Node User Identifier");
        EXPECT_EQ(natlib::attText(l.lib, 4, "Structure"), "ElementNode");
        EXPECT_EQ(natlib::attText(l.lib, 11, "Description"), "Element User Identifier");
        EXPECT_EQ(natlib::attText(l.lib, 11, "Model"), "Mesh");
    }
    // Data for the second list. Association 42 is what DOMAIN.N holds, the part name leads to the
    // two PARTNAME datasets, and the negative systems -2 and -7 lead to ERS.VEC.EL.
    vis_ConnectSetNodeAssoc(c, 42, 2, 5);
    vis_ConnectSetNodeAssoc(c, 4, 1, 3);
    vis_ConnectSetElemAssoc(c, 4, 1, -2);
    vis_ConnectSetElemAssoc(c, 4, 2, -7);
    vis_ConnectSetPartName(c, 3, "wing");
    // One normal for each of the three nodes on face 1 of element 2, hence 9 values in a single
    // column of ELEM.NORM.FACE.EFN.
    const double n3[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    vis_ConnectSetElemNormdv(c, 2, 1, n3);
    {
        Lib l;
        // With these flags X.N changes from data type 2 to 4 and further datasets join the list.
        // ERS.VEC.EL has 3 components at each of the 6 element nodes, 18 values.
        vdm_LibraryDefConnect(c, l.lib, 0x10 | 0x1 | 0x100,
                              0x1 | 0x2 | 0x800 | (1 << 19) | (1 << 21));
        EXPECT_EQ(natlib::shapes(l.lib, true),
                  std::vector<std::string>({"PARAMETER.INT.T 200 1 200 1 1012",
                                            "PARAMETER.HOL.T 200 1 200 3 1013",
                                            "X.N 12 3 4 4 1020",
                                            "NID.N 4 1 4 1 1022",
                                            "DOF.CID.N 4 1 4 1 1025",
                                            "COLORID.N 4 1 4 1 1027",
                                            "DOMAIN.N 4 1 4 1 1058",
                                            "ELEM.NODE.EL 6 1 2 1 1004",
                                            "ELEM.SIZE.E 2 1 2 1 1036",
                                            "ELEM.SHAP.E 2 1 2 1 1037",
                                            "ELEM.MIJK.E 6 3 2 1 1038",
                                            "ELEM.TYPE.E 2 1 2 1 1005",
                                            "ELEM.TYPE.EXT.E 2 1 2 1 1035",
                                            "ELEM.TYPE.HOL.E 4 2 2 3 1008",
                                            "EID.E 2 1 2 1 1009",
                                            "MID.E 2 1 2 1 1010",
                                            "PID.E 2 1 2 1 1011",
                                            "ERS.CID.E 2 1 2 1 1014",
                                            "ERS.VEC.EL 18 3 2 2 1018",
                                            "THICKNESS.EL 6 1 2 4 1050",
                                            "INDX.ELEM.NORM.FACE.T 2 2 1 1 1086",
                                            "ELEM.NORM.FACE.EFN 9 3 1 4 1085",
                                            "ELEM.EIPS.E 2 1 2 1 1041",
                                            "PARTNAME.ID.T 1 1 1 1 1080",
                                            "PARTNAME.T 20 20 1 3 1081"}));
        EXPECT_EQ(natlib::attText(l.lib, 4, "Description"),
                  "Node Dof Coordinate System Idenfifier");
        EXPECT_EQ(natlib::attText(l.lib, 18, "Model"), "Element Data Arrays");
        EXPECT_EQ(natlib::attText(l.lib, 18, "Structure"), "ElementNode");
        EXPECT_EQ(natlib::attText(l.lib, 19, "Contents"), "Thickness");
        // Normals are stored only for faces that have them, so the dataset names the index whose
        // element and face pairs tell where each column belongs.
        EXPECT_EQ(natlib::attText(l.lib, 21, "Link.Index"), "INDX.ELEM.NORM.FACE.T");
        EXPECT_EQ(natlib::attText(l.lib, 21, "Structure"), "ElementFaceNode");
    }
    vis_ConnectEnd(c);
}

// A mesh of points has no element connectivity: the library refuses the
// datasets of no length, and what it refused is not kept (nor leaked: the
// leak check at the end of the test program sees it).
TEST(VdmMeshDef, PointsWithoutElementsDeclareTheirNodes)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 2, 0);
    const double x[2][3] = {{0, 0, 0}, {1, 2, 3}};
    for (int i = 0; i < 2; i++)
        vis_ConnectSetCoordsdv(c, i + 1, x[i]);
    {
        Lib l;
        vdm_LibraryDefConnect(c, l.lib, 0, 0);
        const std::vector<std::string> shapes = natlib::shapes(l.lib, true);
        // With an empty list the loop below would pass without checking anything.
        ASSERT_FALSE(shapes.empty());
        EXPECT_NE(std::find(shapes.begin(), shapes.end(), "X.N 6 3 2 2 1020"), shapes.end());
        // The blank after .EL ties the match to the end of the name, where the numbers begin.
        for (const std::string& shape : shapes)
            EXPECT_EQ(shape.find(".EL "), std::string::npos) << shape;
    }
    vis_ConnectEnd(c);
}

// The two ids decide whether vectors are declared and in which layout: none for {0, 5} and {-3,
// 7}, one per element (3 x 2 = 6) for {-2, 1}, and one per element node (3 x 6 = 18) for {-26,
// -13}.
TEST(VdmMeshDef, SystemVectorsFollowTheSystemIds)
{
    struct Case
    {
        int cid1, cid2;
        const char* expect;
    };
    for (Case k : {Case{0, 5, ""}, Case{-3, 7, ""}, Case{-2, 1, "ERS.VEC.E 6 3 2 2 1018"},
                   Case{-26, -13, "ERS.VEC.EL 18 3 2 2 1018"}})
    {
        vis_Connect* c = twoTriangles();
        vis_ConnectSetElemAssoc(c, 4, 1, k.cid1);
        vis_ConnectSetElemAssoc(c, 4, 2, k.cid2);
        Lib l;
        vdm_LibraryDefConnect(c, l.lib, 0, 0x2);
        // Stays empty when no name starts with ERS.VEC, which is the expected result of the first
        // two cases.
        std::string found;
        for (const std::string& s : natlib::shapes(l.lib, true))
            if (s.rfind("ERS.VEC", 0) == 0)
                found = s;
        EXPECT_EQ(found, k.expect) << k.cid1 << " " << k.cid2;
        vis_ConnectEnd(c);
    }
}

TEST(VdmMeshDef, FillByKind)
{
    vis_Connect* c = twoTriangles(4);
    vis_ConnectSetNodeAssoc(c, 42, 3, 9);
    vis_ConnectSetPartName(c, 7, "fin");
    vis_ConnectSetElemAssoc(c, 31, 2, 0x41424344);
    std::vector<int> ib(200, -1);
    vdm_LibraryReadConnect(c, 1012, 0, ib.data(), nullptr, nullptr);
    // The mesh has 4 nodes, 2 elements and 6 connectivity entries. The buffer began as -1, so the
    // 0 in the last word shows that the fill reaches the end of all 200.
    EXPECT_EQ(std::vector<int>(ib.begin(), ib.begin() + 5), std::vector<int>({4, 2, 3, 6, 0}));
    EXPECT_EQ(ib[199], 0);

    std::vector<float> f(12);
    std::vector<double> d(12);
    // For coordinates the third argument picks the buffer, 0 for floats and 1 for doubles; the
    // unused ones may be null. Entry 11 is 3 * 3 + 2, the z of node 4.
    vdm_LibraryReadConnect(c, 1020, 0, nullptr, f.data(), nullptr);
    vdm_LibraryReadConnect(c, 1020, 1, nullptr, nullptr, d.data());
    EXPECT_EQ(f[11], 0.5f);
    EXPECT_EQ(d[11], 0.5);

    struct Case
    {
        int kind;
        std::vector<int> values;
    };
    // Kind 1002 gives where each element starts in the node list of kind 1004, counted from 1: 1,
    // then 1 + 3 = 4. Kind 1003 gives the lengths. Kind 1030 carries the value of kind 1037
    // shifted up by 28 bits. Nodes and elements without an association read as 0, as in 1058 and
    // 1008.
    const std::vector<Case> cases = {
        {1022, {101, 102, 103, 104}},
        {1058, {0, 0, 9, 0}},
        {1009, {11, 12}},
        {1002, {1, 4}},
        {1003, {3, 3}},
        {1004, {1, 2, 3, 1, 3, 4}},
        {1036, {3, 3}},
        {1037, {2, 2}},
        {1030, {2 << 28, 2 << 28}},
        {1008, {0, 0, 0x41424344, 0}},
        {1080, {7}},
    };
    for (const Case& k : cases)
    {
        // The buffer is sized from the expected values, so a row that is too short would let the
        // fill run past its end. No row expects -5, so an entry left unwritten shows.
        std::vector<int> out(k.values.size(), -5);
        vdm_LibraryReadConnect(c, k.kind, 0, out.data(), nullptr, nullptr);
        EXPECT_EQ(out, k.values) << k.kind;
    }
    std::vector<int> name(20, -1);
    vdm_LibraryReadConnect(c, 1081, 0, name.data(), nullptr, nullptr);
    // The 20 ints are read as 80 characters: the name, then zeros to the end.
    EXPECT_EQ(std::string((const char*)name.data(), 80),
              std::string("fin") + std::string(77, '\0'));
    // a kind that is not a mesh dataset leaves the buffer alone
    std::vector<int> none(4, -5);
    vdm_LibraryReadConnect(c, 1150, 0, none.data(), nullptr, nullptr);
    EXPECT_EQ(none, std::vector<int>(4, -5));
    vis_ConnectEnd(c);
}

TEST(VdmMeshDef, NormalsAndEdgeAssociationsFill)
{
    vis_Connect* c = twoTriangles(4);
    // 0.6 and 0.8 have no exact binary form, so the exact comparison at the end would fail if the
    // normals passed through single precision. That is why the mesh is built with 4.
    const double n3[9] = {0, 0, 1, 0, 0.6, 0.8, 0, 0, 1};
    vis_ConnectSetElemNormdv(c, 2, 1, n3);
    // Puts 77 on edge 3 of element 2; the fill returns it as the triple 2, 3, 77.
    vis_ConnectSetElemEntAssoc(c, 34, 2, 2, 3, 77);
    Lib l;
    vdm_LibraryDefConnect(c, l.lib, 0, (1 << 14) | (1 << 19));
    std::vector<std::string> s = natlib::shapes(l.lib, true);
    EXPECT_NE(std::find(s.begin(), s.end(), "GEOEDGE.ELEM.EDGE.T 3 3 1 1 1076"), s.end());
    std::vector<int> pairs(2), triple(3);
    vdm_LibraryReadConnect(c, 1086, 0, pairs.data(), nullptr, nullptr);
    EXPECT_EQ(pairs, std::vector<int>({2, 1}));
    vdm_LibraryReadConnect(c, 1076, 0, triple.data(), nullptr, nullptr);
    EXPECT_EQ(triple, std::vector<int>({2, 3, 77}));
    std::vector<double> nv(9);
    // Normals arrive as doubles although the third argument is 0, unlike the coordinates of kind
    // 1020.
    vdm_LibraryReadConnect(c, 1085, 0, nullptr, nullptr, nv.data());
    EXPECT_EQ(nv, std::vector<double>(n3, n3 + 9));
    vis_ConnectEnd(c);
}

TEST(VdmMeshDef, AssociationTable)
{
    char name[VDM_NAME_MAX], text[VDM_NAME_MAX];
    vdm_AssocDatasetName(SYS_NODE, 43, name, text);
    EXPECT_STREQ(name, "SEID.N");
    EXPECT_STREQ(text, "Node Superelemet Identifier");
    vdm_AssocDatasetName(SYS_NODE, 24, name, text);
    EXPECT_STREQ(name, "QUALFLAG.N");
    EXPECT_STREQ(text, "");
    vdm_AssocDatasetName(SYS_ELEM, 13, name, text);
    EXPECT_STREQ(name, "EMT.CID.E");
    // name still holds EMT.CID.E from the call before, so the empty string shows that a type
    // without a dataset name clears the buffer.
    vdm_AssocDatasetName(SYS_ELEM, 32, name, text);
    EXPECT_STREQ(name, "");
    vdm_AssocDatasetName(SYS_ELEM, 45, name, text);
    EXPECT_STREQ(name, "");
    Lib l;
    vdm_LibraryDefNodeAssoc(l.lib, 5, 3, 1028);
    // Type 31 declares nothing through this call: the list below goes from PARTID.N straight to
    // MISCID5.E.
    vdm_LibraryDefElemAssoc(l.lib, 2, 31, 1);
    vdm_LibraryDefElemAssoc(l.lib, 2, 20, 77);
    EXPECT_EQ(natlib::shapes(l.lib, true),
              std::vector<std::string>({"PARTID.N 5 1 5 1 1028", "MISCID5.E 2 1 2 1 77"}));
    EXPECT_EQ(natlib::attText(l.lib, 0, "Description"), "Node Part Identifier");
}
} // namespace test_vdm_meshdef
