// The reader over the writer's files: file kinds and numbered names, data
// file recognition, meshes joined over domains, the initial mesh, triangle
// mesh text files, the element check, dies in .out and .dr3 form, and the
// die matrices. Damaged node numbers and part ranges are rejected.
#include "forge_fixtures.h"

#include "XJOFEMReader.h"
#include "XJOGeometryMath.h"
#include "XJOVectorArrays.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace test_forge_reader
{
using forge_fixtures::ErrorText;
using forge_fixtures::Path;

// The extension is matched with its case, so ".FG3" falls to 11 like an unknown one, while its
// digits are still found. Digits stay text, which keeps the zeros of "00020". An empty string
// means a usable name without a number; "-1" means there is no extension, or no name left before
// the digits or the dot.
TEST(ForgeNaming, FileKindsAndStepDigits)
{
    const struct
    {
        const char* name;
        int kind;
        const char* digits;
    } cases[] = {
        {"/d/job00020.fg3", 0, "00020"},
        {"/d/job20.fg3", 0, "20"},
        {"/d/job.fg3", 0, ""},
        {"run3.fr3", 1, "3"},
        {"/d/mesh.may", 6, ""},
        {"/d/run.don", 9, ""},
        {"/d/other.dat", 11, ""},
        {"x00010.FG3", 11, "00010"},
        {"x.dr2", 4, ""},
        {"123.fg3", 0, "-1"},
        {"job", 11, "-1"},
        {".fg3", 11, "-1"},
    };
    for (const auto& row : cases)
    {
        EXPECT_EQ(NGForgeReader::GetFileKind(row.name), row.kind) << row.name;
        EXPECT_STREQ(~NGForgeReader::GetStepDigits(row.name), row.digits) << row.name;
    }
}

// A result name is made of the path, the step number and an extension. The analysis kind picks the
// extension: .fg3 for 0, .fr3 for 1 and .fg2 for 10. The die files follow it, .dr3 turning into
// .dr2, although their geometry keeps kind 4 throughout.
TEST(ForgeNaming, ResultAndDieFileNames)
{
    NGForgeReader reader;
    ASSERT_TRUE(reader.AddGeometry(0, "/d/job", ""));
    ASSERT_TRUE(reader.AddGeometry(4, "/d/tools", ""));
    reader.GetSteps() = {0, 5, 10};
    const NGForgeFile& file = *reader.GetGeometryAt(0)->GetFile(0);
    // Padding fills the step number to five digits, so 5 becomes 00005; without it the number is
    // written as it is. The argument is the step number itself and not its place in the list,
    // which is 1 here.
    reader.SetZeroPaddedSteps(true);
    EXPECT_STREQ(~reader.GetResultFileName(reader.GetSteps()[1], 0, file), "/d/job00005.fg3");
    EXPECT_STREQ(~reader.GetDieResultFileName(10), "/d/tools00010.dr3");
    reader.SetZeroPaddedSteps(false);
    EXPECT_STREQ(~reader.GetResultFileName(5, 0, file), "/d/job5.fg3");
    reader.SetAnalysisKind(1);
    EXPECT_STREQ(~reader.GetResultFileName(5, 0, file), "/d/job5.fr3");
    reader.SetAnalysisKind(10);
    EXPECT_STREQ(~reader.GetResultFileName(5, 0, file), "/d/job5.fg2");
    EXPECT_STREQ(~reader.GetDieResultFileName(5), "/d/tools5.dr2");
    // A path index the file does not have gives no name.
    EXPECT_TRUE(reader.GetResultFileName(5, 1, file).IsEmpty());
    // 3 is neither a place in the list of three steps nor one of their numbers, so no file can be
    // opened and the result is null.
    EXPECT_EQ(reader.OpenResultFile(3, 0, 0), nullptr);
    EXPECT_EQ(reader.GetNumberOfDieFiles(), 1);
    EXPECT_STREQ(~reader.GetAnalysisRootName(), "/d/job");
}

// Comment lines decide nothing. A single .FILE line is enough, a second .FILE turns the answer to
// no, and a .FICHIER after .FILE leaves it at yes. A file without any such line is not recognised.
TEST(ForgeNaming, DataFilesAreRecognisedByTheirFirstDecidingLine)
{
    corvex_test::TempFolder dir{"forge_don_"};
    const struct
    {
        const char* text;
        bool known;
    } cases[] = {{"! a comment\n.FILE a\n", true},
                 {".FILE a\n.FILE b\n", false},
                 {".FILE a\n.FICHIER b\n", true},
                 {"", false}};
    int i = 0;
    for (const auto& row : cases)
    {
        // The counter gives every row a file of its own, so no row sees the text of another.
        const std::string path = dir.Path("run" + std::to_string(i++) + ".don");
        ASSERT_TRUE(forge_fixtures::WriteText(path, row.text));
        NGForgeReader reader;
        XJStringArray names;
        names.Add(path.c_str());
        EXPECT_EQ(reader.IsKnownDatabaseType(names), row.known) << row.text;
    }
}

// The parameter names the folder of the byte order. Both folders hold the same meshes under the
// same names, so every test runs twice with one set of expectations, and a missed byte swap shows
// up in one of the runs.
class ForgeMeshes : public ::testing::TestWithParam<const char*>
{
  protected:
    std::string Base(const char* name) { return Path(GetParam(), name); }
    // An analysis of one step (10, five digits) whose file has these domains.
    NGForgeFile& Analysis(std::initializer_list<const char*> domains)
    {
        // The first domain is read before the loop, so the list may not be empty. It makes the
        // geometry; the others are added as further paths of the same file. Adding them as
        // geometries would give separate meshes and not one joined mesh.
        auto it = domains.begin();
        EXPECT_TRUE(reader.AddGeometry(0, Base(*it).c_str(), ""));
        NGForgeFile& file = *reader.GetGeometryAt(reader.GetNumGeometries() - 1)->GetFile(0);
        for (++it; it != domains.end(); ++it)
            file.m_paths.Add(Base(*it).c_str());
        reader.GetSteps() = {10};
        // With step 10 and padding on, a base name such as "dom1_job" leads to "dom1_job00010"
        // plus the extension.
        reader.SetZeroPaddedSteps(true);
        return file;
    }
    // State 0 is the single step set by Analysis, and the geometry ID is the place in the reader's
    // list.
    bool Get(int geometryID, XJFRGeometry& out)
    {
        XJFRGeometryRequest request;
        request.m_iStateID = 0;
        request.m_iGeometryID = geometryID;
        return reader.GetGeometry(request, &out, nullptr);
    }
    NGForgeReader reader;
};

// The second domain has 5 of the 105 nodes, so its node numbers move up by 100. Its node 2 becomes
// index 100 + 2 - 1 = 101, and its element over nodes 1, 2, 3 and 5 becomes 100, 101, 102, 104.
TEST_P(ForgeMeshes, DomainsAreJoinedWithShiftedNodeNumbers)
{
    Analysis({"dom1_job", "dom2_job"});
    XJFRGeometry out;
    ASSERT_TRUE(Get(0, out)) << ErrorText(reader);
    ASSERT_EQ(out.m_apNodes.GetNumItems(), 1);
    const XJFRNodes& nodes = *out.m_apNodes[0];
    ASSERT_EQ(nodes.m_iNumNodes, 105);
    float xyz[3];
    nodes.GetNode(101, xyz); // node 2 of the second domain, written as RE4
    EXPECT_EQ(xyz[0], 2.0f);
    EXPECT_EQ(xyz[1], 0.5f);
    // Indexes start at 0 and node IDs at 1, so the last of the 105 nodes has index 104 and ID 105.
    EXPECT_EQ(nodes.GetID(104), 105);
    // Only the volume group comes out; the surface stays in the file record.
    ASSERT_EQ(out.m_apElements.GetNumItems(), 1);
    const XJFRElements& tets = *out.m_apElements[0];
    ASSERT_EQ(tets.m_iNumElements, 3);
    EXPECT_EQ(tets.m_iCommonType, 7);
    // Three elements with four corners each give twelve entries. The first two elements stay below
    // 100 and belong to the first domain; the last one is shifted.
    const int want[12] = {0, 1, 2, 3, 96, 97, 98, 99, 100, 101, 102, 104};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(tets.GetConnectivityEntry(i), want[i]) << i;
    // Property 0 holds the domain, counted from 0. Elements 1 and 2 lie on either side of the
    // join, so the value changes from 0 to 1 between them.
    EXPECT_EQ(tets.GetUserPropertyValue(0, 1), 0);
    EXPECT_EQ(tets.GetUserPropertyValue(0, 2), 1);
    const NGForgeFile& file = *reader.GetGeometryAt(0)->GetFile(0);
    EXPECT_EQ(file.m_surfaceElements.m_iNumElements, 1);
    EXPECT_EQ(file.GetDomainNodeCount(0, 1), 5);
    EXPECT_EQ(file.FindStateMesh(0)->elementCount, 3);
}

// A connectivity entry naming a node its domain does not have would index
// past the joined nodes; an element count past the record would allocate
// more than the file holds.
TEST_P(ForgeMeshes, DamagedStepFilesAreRejected)
{
    // The messages count nodes and elements from 1, and the limit in the first one is the 5 nodes
    // of the domain, not the size of the joined mesh.
    const struct
    {
        const char* domain1;
        const char* domain2;
        int code;
        const char* text;
    } cases[] = {
        {"bad1_job", "bad2_job", 1007, "Node number 6 of element 1 outside the 5 nodes."},
        {"badtype_job", nullptr, 1400, "Unknown element type."},
        {"short_job", nullptr, 1007, "Number of elements larger than the file holds."},
    };
    for (const auto& row : cases)
    {
        // Analysis fills the geometry added last, while Get(0) asks for the first. The two are the
        // same only when the list starts empty, so each row closes the reader first; the error is
        // cleared so that the code read below belongs to this row.
        reader.Close();
        reader.ClearError();
        if (row.domain2)
            Analysis({row.domain1, row.domain2});
        else
            Analysis({row.domain1});
        XJFRGeometry out;
        EXPECT_FALSE(Get(0, out)) << row.domain1;
        EXPECT_EQ(reader.GetErrorCode(), row.code) << row.domain1;
        EXPECT_EQ(ErrorText(reader), row.text) << row.domain1;
        // A rejected file delivers no element record at all, so a caller cannot pick up a partly
        // read mesh.
        EXPECT_EQ(out.m_apElements.GetNumItems(), 0) << row.domain1;
    }
}

// The check writes the element types into the file record, so it has to come before the mesh is
// read. Surface type 4 and volume type 9 are then used, and the elements come out with 8 corners.
TEST_P(ForgeMeshes, ElementCheckSwitchesToBricks)
{
    NGForgeFile& file = Analysis({"hexa_job"});
    ASSERT_TRUE(reader.CheckElementType());
    EXPECT_EQ(file.m_iSurfaceType, 4);
    EXPECT_EQ(file.m_iVolumeType, 9);
    XJFRGeometry out;
    ASSERT_TRUE(Get(0, out)) << ErrorText(reader);
    ASSERT_EQ(out.m_apElements.GetNumItems(), 1);
    EXPECT_EQ(out.m_apElements[0]->m_iCommonType, 9);
    EXPECT_EQ(out.m_apElements[0]->m_iConnectivityLength, 8);

    // A tetrahedral analysis passes the same check and keeps volume type 7. Success therefore
    // means that the types are settled, not that bricks were found.
    NGForgeReader other;
    ASSERT_TRUE(other.AddGeometry(0, Base("dom1_job").c_str(), ""));
    other.GetSteps() = {10};
    other.SetZeroPaddedSteps(true);
    ASSERT_TRUE(other.CheckElementType());
    EXPECT_EQ(other.GetAnalysisFile()->m_iVolumeType, 7);
}

// The geometry has kind 6 and its path is the full file name, with no step or extension added, so
// neither a step list nor a state is set. A mesh with nodes and no elements succeeds, and its
// empty element record is still delivered.
TEST_P(ForgeMeshes, InitialMeshes)
{
    const struct
    {
        const char* name;
        bool ok;
        int nodes;
        int elements;
        const char* text;
    } cases[] = {{"mesh.may", true, 4, 1, ""},
                 {"nodes_only.may", true, 3, 0, ""},
                 {"empty_conn.may", false, 3, 0, "No nodes in initial mesh file"},
                 {"blocks.fg3", true, 4, 0, ""},
                 {"dies.out", false, 0, 0, "Could not find nodes in may file."}};
    for (const auto& row : cases)
    {
        NGForgeReader may;
        ASSERT_TRUE(may.AddGeometry(6, Base(row.name).c_str(), ""));
        XJFRGeometry out;
        XJFRGeometryRequest request;
        request.m_iGeometryID = 0;
        EXPECT_EQ(may.GetGeometry(request, &out, nullptr), row.ok) << row.name;
        EXPECT_EQ(ErrorText(may), row.text) << row.name;
        // After a failure there may be no records to look at, so the counts are compared for the
        // good rows only.
        if (!row.ok)
            continue;
        ASSERT_EQ(out.m_apNodes.GetNumItems(), 1);
        EXPECT_EQ(out.m_apNodes[0]->m_iNumNodes, row.nodes) << row.name;
        EXPECT_EQ(out.m_apElements[0]->m_iNumElements, row.elements) << row.name;
    }
}

// One .out file becomes one geometry with a file entry per die. Without a list of names each die
// is called after the file and its number from 1, hence "dies - 2" for index 1.
TEST_P(ForgeMeshes, DiesInOneOutFile)
{
    // The analysis is added first, so the dies become geometry 1.
    Analysis({"dom1_job"});
    ASSERT_TRUE(reader.Add_OUT_DieGeometry(Base("dies.out").c_str(), nullptr));
    ASSERT_EQ(reader.GetNumGeometries(), 2);
    const NGForgeGeometry& dies = *reader.GetGeometryAt(1);
    ASSERT_EQ(dies.GetNumFiles(), 2);
    EXPECT_STREQ(~dies.GetFile(1)->m_sName, "dies - 2");
    XJFRGeometry out;
    ASSERT_TRUE(Get(1, out)) << ErrorText(reader);
    ASSERT_EQ(out.m_apElements.GetNumItems(), 2);
    ASSERT_EQ(out.m_apNodes.GetNumItems(), 2);
    EXPECT_EQ(out.m_apNodes[1]->m_iNumNodes, 4);
    const XJFRElements& second = *out.m_apElements[1];
    // Each die has a node record of its own, and the elements name it by index. Their corners
    // start again at 0 in that record, so the second die uses 0 to 3 although 3 nodes come before
    // it in the file.
    EXPECT_EQ(second.m_iNodeRecordIndex, 1);
    ASSERT_EQ(second.m_iNumElements, 2);
    const int want[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(second.GetConnectivityEntry(i), want[i]);
    // The separators are running starts with the total at the end. The second die reaches from 3
    // up to 7, which agrees with its 4 nodes.
    EXPECT_EQ(dies.m_dieSeparators, (std::vector<int>{0, 3, 7}));

    // Two die parts: the moves of the step's block, one per die.
    XJFRResultRequest moves;
    moves.m_iStateID = 0;
    moves.m_iGeometryID = 1;
    XJMatrix4Array matrices;
    ASSERT_TRUE(reader.GetTransformations(moves, &matrices, nullptr)) << ErrorText(reader);
    ASSERT_EQ(matrices.GetNumItems(), 2);
    // Die 1 turns a quarter about z round (5, 0, 0) and then moves by (1, 2, 3).
    const XJMatrix4& m = matrices[0];
    // The point (6, 0, 0) lies one unit from the centre along x. The quarter turn takes it to (5,
    // 1, 0), and the move then gives (6, 3, 3).
    const float p[3] = {6, 0, 0};
    float q[3];
    for (int r = 0; r < 3; ++r)
        q[r] = m.m[r] * p[0] + m.m[4 + r] * p[1] + m.m[8 + r] * p[2] + m.m[12 + r];
    EXPECT_NEAR(q[0], 6.0f, 1e-5);
    EXPECT_NEAR(q[1], 3.0f, 1e-5);
    EXPECT_NEAR(q[2], 3.0f, 1e-5);
    // Items 12 to 14 hold the translation, so 14 is the z move of the second die.
    EXPECT_NEAR(matrices[1].m[14], 1.0f, 1e-6);
    // Geometry 0 is the workpiece. It has no moves, and that is a success with an empty list
    // rather than an error.
    moves.m_iGeometryID = 0;
    XJMatrix4Array none;
    ASSERT_TRUE(reader.GetTransformations(moves, &none, nullptr));
    EXPECT_EQ(none.GetNumItems(), 0);
}

// Part ranges and triangle corners come from the file: a triangle naming a
// node of another part, and node starts that go backwards, are rejected.
TEST_P(ForgeMeshes, DamagedOutFiles)
{
    // 2147483648 is one more than a signed 32-bit integer can hold. The message has to show it as
    // a positive number, so the range test may not pass it through a signed value that turns
    // negative.
    const struct
    {
        const char* name;
        int code;
        const char* text;
    } cases[] = {
        {"die_cross.out", 1007, "Triangle 2 names node 1 outside its part."},
        {"die_bignode.out", 1007, "Triangle 2 names node 2147483648 outside its part."},
        {"die_descending.out", 1007, "Part 2: node starts or polygon ends not ascending."},
        {"die_lastnode.out", 1007, "Last node part does not match number of nodes."},
        {"die_header.out", 1400, "Header start/end does not match."},
    };
    for (const auto& row : cases)
    {
        NGForgeReader dies;
        // Adding the geometry succeeds even for these files. The damage is reported when the
        // geometry is requested.
        ASSERT_TRUE(dies.Add_OUT_DieGeometry(Base(row.name).c_str(), nullptr)) << row.name;
        XJFRGeometry out;
        XJFRGeometryRequest request;
        request.m_iGeometryID = 0;
        EXPECT_FALSE(dies.GetGeometry(request, &out, nullptr)) << row.name;
        EXPECT_EQ(dies.GetErrorCode(), row.code) << row.name;
        EXPECT_EQ(ErrorText(dies), row.text) << row.name;
    }
}

TEST_P(ForgeMeshes, DieResultFileSplitsItsElementsBySeparators)
{
    // The base name is that of the dies, so the die result file is looked for under the same root
    // and step as the analysis.
    Analysis({"dies"});
    // The .out dies found first give way, and their names go to these dies.
    XJStringArray names;
    // One name for several dies: the first takes "Top" and the rest get numbered names.
    names.Add("Top");
    ASSERT_TRUE(reader.Add_OUT_DieGeometry(Base("dies.out").c_str(), &names));
    // The count stays at 2 because the new die geometry takes the place of the one from the .out
    // file. That file gave names for two dies; the third die of the result file gets the next
    // number, "dies - 3".
    ASSERT_TRUE(reader.Find_DR3_Die()) << ErrorText(reader);
    ASSERT_EQ(reader.GetNumGeometries(), 2);
    int index = -1;
    // The place of the dies in the list is handed back through the argument and serves as the
    // geometry ID for the request below.
    NGForgeGeometry* dies = reader.GetDieResultGeometry(&index);
    ASSERT_NE(dies, nullptr);
    ASSERT_EQ(dies->GetNumFiles(), 3);
    EXPECT_STREQ(~dies->GetFile(0)->m_sName, "Top");
    EXPECT_STREQ(~dies->GetFile(1)->m_sName, "dies - 2");
    EXPECT_STREQ(~dies->GetFile(2)->m_sName, "dies - 3");
    XJFRGeometry out;
    ASSERT_TRUE(Get(index, out)) << ErrorText(reader);
    // Here all dies share one node record, unlike the .out form. The four elements are split 1, 1
    // and 2 over three records, and their corners index the shared nodes, so the third die can
    // name 5, the last of the six.
    ASSERT_EQ(out.m_apNodes.GetNumItems(), 1);
    EXPECT_EQ(out.m_apNodes[0]->m_iNumNodes, 6);
    ASSERT_EQ(out.m_apElements.GetNumItems(), 3);
    EXPECT_EQ(out.m_apElements[0]->m_iNumElements, 1);
    EXPECT_EQ(out.m_apElements[1]->m_iNumElements, 1);
    EXPECT_EQ(out.m_apElements[2]->m_iNumElements, 2);
    EXPECT_EQ(out.m_apElements[2]->GetConnectivityEntry(3), 5);
}

// Every TEST_P above runs once for each of these folders, so a new mesh file has to exist in both.
INSTANTIATE_TEST_SUITE_P(ByteOrders, ForgeMeshes, ::testing::Values("le", "be"));

// The first line gives the number of nodes and of triangles, and text after them is ignored. With
// the extra flag a triangle line has a fourth number behind its corners. Triangles that repeat one
// corner three times are accepted and come out as type 18 instead of 2.
TEST(ForgeTriMesh, TextMeshes)
{
    corvex_test::TempFolder dir{"forge_tri_"};
    const struct
    {
        const char* text;
        bool extra;
        bool ok;
        int type;
        int elements;
        const char* error;
    } cases[] = {
        {"3 1 header\n0 0 0\n1 0 0\n0 1 0\n1 2 3 7\n", true, true, 2, 1, ""},
        {"3 2\n0 0 0\n1 0 0\n0 1 0\n1 1 1\n3 3 3\n", false, true, 18, 2, ""},
        {"-3 1\n", false, false, 0, 0, "Invalid specification found in tri-mesh file."},
        {"3 1\n0 0 0\n1 0 0\n0 1 0\n1 2 4\n", false, false, 0, 0,
         "Node number 4 of triangle 1 outside the 3 nodes."},
        {"3 1\n0 0 0\n1 0 0\n0 1 0\n1 x 3\n", false, false, 0, 0,
         "Invalid specification found in tri-mesh file."},
        {"3 900000000\n0 0 0\n", false, false, 0, 0,
         "Invalid specification found in tri-mesh file."},
    };
    int i = 0;
    for (const auto& row : cases)
    {
        // The huge triangle count, the negative node count and the word in place of a corner share
        // one message. A corner that is a number but out of range has its own, counted from 1 as
        // in the file.
        const std::string path = dir.Path("m" + std::to_string(i++) + ".die");
        ASSERT_TRUE(forge_fixtures::WriteText(path, row.text));
        NGForgeReader reader;
        XJFRNodes nodes;
        XJFRElements elements;
        EXPECT_EQ(reader.ReadTriangularMesh(path.c_str(), &nodes, &elements, row.extra), row.ok)
            << row.text;
        EXPECT_EQ(ErrorText(reader), row.error) << row.text;
        if (!row.ok)
            continue;
        EXPECT_EQ(elements.m_iCommonType, row.type) << row.text;
        EXPECT_EQ(elements.m_iNumElements, row.elements) << row.text;
        EXPECT_EQ(nodes.m_iNumNodes, 3);
    }
    NGForgeReader reader;
    // Without a node record the call fails with 1006 although the file is missing too, so the
    // argument is tested before the file is opened. The element record may be null, as the next
    // call shows by getting as far as the open error.
    EXPECT_FALSE(reader.ReadTriangularMesh(dir.Path("none.die").c_str(), nullptr, nullptr, true));
    EXPECT_EQ(reader.GetErrorCode(true), 1006);
    XJFRNodes nodes;
    EXPECT_FALSE(reader.ReadTriangularMesh(dir.Path("none.die").c_str(), &nodes, nullptr, true));
    EXPECT_EQ(ErrorText(reader), "Error opening file: " + dir.Path("none.die"));
}

// A mesh whose node lines end before its header's count: the nodes it
// does not list, and coordinates a line lacks, hold the undefined value.
TEST(ForgeTriMesh, NodesTheFileDoesNotListAreUndefined)
{
    corvex_test::TempFolder dir{"forge_tri_short_"};
    const std::string path = dir.Path("grid.mrk");
    // The header promises 5 nodes and no triangles, and two lines follow. The second of them has
    // no z, which has to stay undefined and not be taken from elsewhere.
    ASSERT_TRUE(forge_fixtures::WriteText(path, "5 0 header of five\n1 2 3\n4 5\n"));
    NGForgeReader reader;
    XJFRNodes nodes;
    ASSERT_TRUE(reader.ReadTriangularMesh(path.c_str(), &nodes, nullptr, false))
        << ErrorText(reader);
    ASSERT_EQ(nodes.m_iNumNodes, 5);
    // This is the largest float, stored and returned unchanged, so the comparison below can be
    // exact.
    const float undefined = 3.4028235e38f;
    const float expected[5][3] = {{1, 2, 3},
                                  {4, 5, undefined},
                                  {undefined, undefined, undefined},
                                  {undefined, undefined, undefined},
                                  {undefined, undefined, undefined}};
    for (int i = 0; i < 5; ++i)
    {
        float xyz[3];
        nodes.GetNode(i, xyz);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(xyz[c], expected[i][c]) << "node " << i << " coordinate " << c;
    }
}

namespace
{
// The matrix is stored by columns with the translation in items 12 to 14. The point and the result
// have to be different arrays, because q is written while p is still being read.
void Apply(const XJMatrix4& m, const float* p, float* q)
{
    for (int r = 0; r < 3; ++r)
        q[r] = m.m[r] * p[0] + m.m[4 + r] * p[1] + m.m[8 + r] * p[2] + m.m[12 + r];
}
} // namespace

// An error names the method that raised it, the source file that holds the
// code and the line there, as every other reader's errors do.
TEST(ForgeErrors, CarryTheRaisingMethodFileAndLine)
{
    corvex_test::TempFolder dir{"forge_where_"};
    NGForgeReader reader;
    XJFRNodes nodes;
    EXPECT_FALSE(reader.ReadTriangularMesh(dir.Path("none.die").c_str(), &nodes, nullptr, true));
    XJError error;
    ASSERT_TRUE(reader.GetError(error));
    EXPECT_EQ(error.GetCode(), 1104);
    EXPECT_STREQ(~error.GetFunction(), "NGForgeReader::ReadTriangularMesh");
    // The file is given without folder or extension. The line is only required to be positive,
    // since its exact value moves with every edit of that source.
    EXPECT_STREQ(~error.GetFile(), "NGForgeMesh");
    EXPECT_GT(error.GetLine(), 0);
}

// The count v tells how much of the array is used: 3 for the move, 9 with the first rotation and
// its centre, 15 with the second. One array therefore serves all rows.
TEST(ForgeDieMatrix, TranslationOneAndTwoRotations)
{
    // A rotation is given as a vector whose direction is the axis and whose length is the angle in
    // radians, so (0, 0, half) is a quarter turn about z.
    const float half = 1.5707963f;
    const float pi = 3.1415927f;
    // T, a1, C1, a2, C2
    const float values[15] = {1, 2, 3, 0, 0, half, 5, 0, 0, pi, 0, 0, 0, 0, 0};
    const struct
    {
        int v;
        float point[3];
        float want[3];
    } cases[] = {
        {3, {6, 0, 0}, {7, 2, 3}},
        {9, {6, 0, 0}, {6, 3, 3}},    // C1 + (1,0,0) -> C1 + (0,1,0), then T
        {15, {6, 0, 0}, {6, -3, -3}}, // then half a turn about x through the origin
    };
    for (const auto& row : cases)
    {
        NGForgeReader reader;
        XJMatrix4Array matrices;
        // The last argument asks for one die, and one matrix comes out.
        ASSERT_TRUE(reader.CreateDieMatrix(matrices, values, row.v, 1));
        ASSERT_EQ(matrices.GetNumItems(), 1);
        float q[3];
        Apply(matrices[0], row.point, q);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(q[c], row.want[c], 1e-5) << "DIM " << row.v << " component " << c;
    }
}
} // namespace test_forge_reader

#include "NGReaderRegistry.h"

namespace test_forge_reader
{
// The factory and CreateInstance both return a new object that the caller owns, hence the two
// unique pointers. The casts check the class itself, since the shared base would hide a wrong
// reader.
TEST(ForgeRegistry, InterfaceOfTheFamilyMakesThisReader)
{
    std::unique_ptr<XJFEMReader> made(NGCreateFrontEnd(1009));
    ASSERT_NE(dynamic_cast<NGForgeReader*>(made.get()), nullptr);
    XJFEMReaderInfo info;
    ASSERT_TRUE(made->GetReaderInfo(&info));
    EXPECT_STREQ(~info.m_sName, "Transvalor File Reader");
    EXPECT_STREQ(~info.m_sShortName, "forge");
    EXPECT_STREQ(~info.m_sFileFilter, "*.fg3;*.fg2;*.fr3;*.may;*.in3;*.th3;*.don");
    std::unique_ptr<XJFEMReader> copy(made->CreateInstance());
    EXPECT_NE(dynamic_cast<NGForgeReader*>(copy.get()), nullptr);
}
} // namespace test_forge_reader

#include "XJOFrameSetPartAttributes.h"
#include "XJOMirrorHandler.h"
#include "XJOPropertyGroupAPI.h"

namespace test_forge_reader
{
// Both kinds read the same file, so the mirror planes agree and only the number of passes and the
// outline groups differ. Kind 10 has one outline group for each of the three geometries in front
// of the other three.
TEST(ForgeProperties, MirrorPlanesAndMarkingGrids)
{
    const struct
    {
        int kind;
        int passes;
        int subGroups;
    } cases[] = {{0, 3, 3}, {10, 1, 6}};
    for (const auto& row : cases)
    {
        NGForgeReader reader;
        ASSERT_TRUE(reader.AddGeometry(0, Path("be", "sym_job").c_str(), ""));
        reader.GetSteps() = {10};
        reader.SetZeroPaddedSteps(true);
        reader.SetAnalysisKind(row.kind);
        // The first name is cut behind "FOLDS", losing its number and extension, while a grid
        // without that word keeps its full file name. The word also changes the drawing: style 2
        // with a point size for the first, style 1 for the second.
        reader.GetMarkingGrids().Add("/d/plate_FOLDS_12.mrk");
        reader.GetMarkingGrids().Add("/d/grid.mrk");
        ASSERT_TRUE(reader.AddMarkingGridGeometries());
        ASSERT_EQ(reader.GetNumGeometries(), 3);
        EXPECT_STREQ(~reader.GetGeometryAt(1)->GetFile(0)->m_sName, "Marking Grid (plate_FOLDS)");
        EXPECT_STREQ(~reader.GetGeometryAt(2)->GetFile(0)->m_sName, "Marking Grid (grid.mrk)");

        XJPropertyGroupAPI group;
        ASSERT_TRUE(reader.GetProperties(&group)) << ErrorText(reader);
        EXPECT_EQ(group.GetGroupType(), 100);
        // FORGE2 outlines every part first.
        ASSERT_EQ(group.GetNumSubGroups(), row.subGroups) << row.kind;
        // The last three groups are the same for both kinds, so counting back from the end skips
        // the outlines: 0 for kind 0 and 3 for kind 10.
        const int first = row.subGroups - 3;
        auto* folds = dynamic_cast<XJPropertyGroupAPI*>(group.SubGroupAt(first));
        auto* lines = dynamic_cast<XJPropertyGroupAPI*>(group.SubGroupAt(first + 1));
        auto* mirror = dynamic_cast<XJPropertyGroupAPI*>(group.SubGroupAt(first + 2));
        // A group of another class would be null after the cast, so this has to hold before any of
        // the three is used.
        ASSERT_TRUE(folds && lines && mirror);
        EXPECT_EQ(folds->GetTargetID(2), 1);
        EXPECT_EQ(folds->GetTargetID(3), 1000000);
        EXPECT_EQ(folds->GetInt(XJ_PI_PA_DRAW_STYLE, -1), 2);
        EXPECT_EQ(folds->GetInt(XJ_PI_PA_POINT_SIZE, -1), 3);
        EXPECT_EQ(lines->GetInt(XJ_PI_PA_DRAW_STYLE, -1), 1);
        EXPECT_EQ(mirror->GetGroupType(), 120);
        // None of the values expected here is -1, so a property that came back as the -1 passed in
        // would fail the comparison.
        EXPECT_EQ(mirror->GetInt(XJ_PI_MI_NUM_PASSES, -1), row.passes) << row.kind;
        EXPECT_EQ(mirror->GetFloat(XJ_PF_MI_PLANE_1_A, -1), 1.0f);
        EXPECT_EQ(mirror->GetFloat(XJ_PF_MI_PLANE_2_B, -1), 1.0f);
        EXPECT_EQ(mirror->GetFloat(XJ_PF_MI_PLANE_2_D, -1), -2.0f);
        EXPECT_EQ(mirror->GetFloat(XJ_PF_MI_MASTER_PLANE_A, -1), 0.0f);
    }
}
} // namespace test_forge_reader

namespace test_forge_reader
{
// The ID of a geometry is its place in the list. A file without a name of its own is shown by the
// last part of its path, "job" for "/d/part/job", while a given name such as "Upper die" is used
// as it is.
TEST(ForgeGeometryList, MetadataAndRequestsFollowTheList)
{
    NGForgeReader reader;
    ASSERT_TRUE(reader.AddGeometry(0, "/d/part/job", ""));
    ASSERT_TRUE(reader.AddGeometry(2, "/d/upper.die", "Upper die"));
    ASSERT_TRUE(reader.AddGeometry(9, "/d/run.don", ""));
    // The geometry is handed over to the reader and has no files, which gives the list an entry
    // that can be requested but holds no mesh.
    reader.AddGeometryToList(new NGForgeGeometry);
    XJFRMetaData meta;
    ASSERT_TRUE(reader.GetGeometryMetaData(&meta));
    ASSERT_EQ(meta.m_apGeometryInfo.GetNumItems(), 4);
    EXPECT_EQ(meta.m_apGeometryInfo[1]->m_iID, 1);
    EXPECT_STREQ(~meta.m_apGeometryInfo[0]->m_sDescription, "Geo ID 0");
    EXPECT_STREQ(~meta.m_apGeometryInfo[0]->m_apGroupInfo[0]->m_sName, "job");
    EXPECT_STREQ(~meta.m_apGeometryInfo[1]->m_apGroupInfo[0]->m_sName, "Upper die");
    // Kind 2 counts as a die; the analysis of kind 0, the data file of kind 9 and the entry
    // without files do not.
    EXPECT_EQ(reader.GetDieGeometryIDs(), (std::vector<int>{1}));

    XJFRGeometryRequest request;
    request.m_iStateID = 0;
    request.m_iGeometryID = 3; // no files: nothing, and success
    XJFRGeometry empty;
    EXPECT_TRUE(reader.GetGeometry(request, &empty, nullptr));
    EXPECT_EQ(empty.m_apElements.GetNumItems(), 0);
    request.m_iGeometryID = 2; // a data file is no mesh
    XJFRGeometry none;
    EXPECT_FALSE(reader.GetGeometry(request, &none, nullptr));
    EXPECT_EQ(reader.GetErrorCode(), 1400);
    EXPECT_EQ(ErrorText(reader), "Illegal file type found");
    // Removing the dies keeps their names for whoever replaces them.
    XJStringArray names;
    // The geometry taken out was in the middle of the list, so those behind it move up and IDs
    // noted before the call no longer fit.
    EXPECT_TRUE(reader.RemoveGeometriesOfKind(2, &names));
    ASSERT_EQ(names.GetNumItems(), 1);
    EXPECT_STREQ(~names[0], "Upper die");
    EXPECT_EQ(reader.GetNumGeometries(), 3);
}
} // namespace test_forge_reader
