// The kit's file writers: the frame they share (STL, OBJ, LS-DYNA keyword
// and ANSYS input), STL and OBJ files read back by meshio, an independent
// reader.
#include "common/corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_connectext.h"
#include "vis_ansfwt.h"
#include "vis_connectmesh.h"
#include "vis_d3dfwt.h"
#include "vis_model.h"
#include "vis_modelwriters.h"
#include "vis_nasfwt.h"
#include "vis_objfwt.h"
#include "vis_stlfwt.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_kit_writers
{
using kittest::ReportCapture;

// Builds tiny meshes by hand, has them written out, and compares the files by line, by byte or
// through a python reader. Apart from the check of Init on null, a test gets its mesh from Mesh or
// UnitSquare and writes it either with vis_ConnectWrite, whose error is read from the mesh, or by
// putting it into a model that a writer object writes. ReportCapture collects the reports raised
// meanwhile, so it has to exist before the call that is to fail. Meshes, models and writers are
// raw handles that the tests end themselves: writer, then model, then mesh.
std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the bytes as they are, which the size and offset checks on binary STL
    // need. A file that can't be opened reads as "", just like an empty one, so a test that cares
    // about the difference asks Exists as well.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Tests by opening for reading, so a file that is there but can't be read counts as absent.
bool Exists(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (f)
        fclose(f);
    return f != nullptr;
}

// A newline at the end of the text adds no empty last line: "a\nb\n" gives 2 entries. The exact
// line counts in the tests rest on this.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

// Lines shorter than the prefix compare unequal and aren't counted. The blank in a prefix such as
// "v " matters, as it keeps "vn" lines out of the count of vertices.
int CountPrefix(const std::string& text, const std::string& prefix)
{
    int n = 0;
    for (const std::string& l : Lines(text))
        n += l.compare(0, prefix.size(), prefix) == 0;
    return n;
}

// Output of a python snippet run by the system's python3 (meshio lives there).
std::string Python(const std::string& code)
{
    // The shell gets the snippet in single quotes, so neither the code nor a path spliced into it
    // may hold a single quote; the snippets use double quotes for their strings. Joining stderr to
    // stdout makes a python traceback show up in the failed comparison.
    std::string cmd = "/usr/bin/python3 -c '" + code + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return "popen failed";
    std::string out;
    char buf[256];
    // Reads at most 255 characters at a time; a longer line arrives in pieces that the appending
    // joins again.
    while (fgets(buf, sizeof buf, p))
        out += buf;
    pclose(p);
    return out;
}

// One element as Mesh takes it; nodes holds node indices that count from 1, not user ids.
struct Elem
{
    // In these tests shape 1 is a beam, 2 a triangle, 3 a quadrilateral, 4 a tetrahedron and 8 a
    // polygon. The polygon passes its node count as maxi (6 for five corners and the closing
    // repeat), the others pass 2.
    int shape, maxi;
    std::vector<int> nodes;
    // Stored as element association 0. Triangles that carry 0 here are expected to leave no trace
    // in STL and OBJ output.
    int feature;
};

// A mesh of the given nodes and elements; user ids default to the indices.
vis_Connect* Mesh(const std::vector<std::vector<double>>& xyz, const std::vector<Elem>& elems,
                  const std::vector<int>& nodeIds = {}, const std::vector<int>& elemIds = {})
{
    // The caller owns the mesh returned and has to end it with vis_ConnectEnd.
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, (int)xyz.size(), (int)elems.size());
    // The vectors count from 0 and the mesh from 1, hence the + 1 in each call. A nodeIds that
    // isn't empty needs an entry for every node, and each row of xyz needs three numbers.
    for (size_t i = 0; i < xyz.size(); i++)
    {
        double x[3] = {xyz[i][0], xyz[i][1], xyz[i][2]};
        vis_ConnectSetCoordsdv(c, (int)i + 1, x);
        vis_ConnectSetNodeAssoc(c, 10, (int)i + 1, nodeIds.empty() ? (int)i + 1 : nodeIds[i]);
    }
    for (size_t e = 0; e < elems.size(); e++)
    {
        // The topology comes first: the next call passes the nodes as a bare pointer with no
        // length, so the list must be as long as shape and maxi call for.
        vis_ConnectSetTopology(c, (int)e + 1, elems[e].shape, elems[e].maxi, 0, 0);
        vis_ConnectSetElemNode(c, (int)e + 1, elems[e].nodes.data());
        vis_ConnectSetElemAssoc(c, 0, (int)e + 1, elems[e].feature);
        vis_ConnectSetElemAssoc(c, 10, (int)e + 1, elemIds.empty() ? (int)e + 1 : elemIds[e]);
    }
    return c;
}

// One quadrilateral in the plane z = 0, its nodes running counterclockwise seen from +z, so its
// facets face +z. Both diagonals measure sqrt(2), which makes the choice of the split a tie.
vis_Connect* UnitSquare()
{
    return Mesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{3, 2, {1, 2, 3, 4}, 2}});
}

// One writer of the frame, driven through its own functions.
struct WriterKind
{
    const char* name;
    // The table fills these pointers without a cast, so a writer whose functions have other
    // signatures doesn't compile here.
    vis_ModelWriter* (*begin)();
    void (*write)(vis_ModelWriter*, vis_Model*, const char*);
    int (*error)(vis_ModelWriter*);
    void (*end)(vis_ModelWriter*);
    // The name that the writer's reports are expected to carry, compared as text.
    const char* fn;
};

// A further row puts another writer through all the steps of the failure test.
const WriterKind kWriters[] = {
    {"STL", vis_STLFwtBegin, vis_STLFwtWriteModel, vis_STLFwtError, vis_STLFwtEnd,
     "vis_STLFwtWriteModel"},
    {"OBJ", vis_OBJFwtBegin, vis_OBJFwtWriteModel, vis_OBJFwtError, vis_OBJFwtEnd,
     "vis_OBJFwtWriteModel"},
    {"D3D", vis_D3DFwtBegin, vis_D3DFwtWriteModel, vis_D3DFwtError, vis_D3DFwtEnd,
     "vis_D3DFwtWriteModel"},
    {"ANS", vis_ANSFwtBegin, vis_ANSFwtWriteModel, vis_ANSFwtError, vis_ANSFwtEnd,
     "vis_ANSFwtWriteModel"},
    {"NAS", vis_NASFwtBegin, vis_NASFwtWriteModel, vis_NASFwtError, vis_NASFwtEnd,
     "vis_NASFwtWriteModel"},
};

// One writer object goes through every step, so an error that stuck from one write would spoil the
// checks of the next.
TEST(KitWriters, FrameFailuresOfEveryWriter)
{
    corvex_test::TempFolder tmp("kitwriters");
    for (const WriterKind& k : kWriters)
    {
        SCOPED_TRACE(k.name);
        vis_Connect* c = UnitSquare();
        vis_Model* m = vis_ModelBegin();
        vis_ModelSetObject(m, 2080, c);
        ReportCapture rc;
        vis_ModelWriter* w = k.begin();
        ASSERT_NE(w, nullptr);

        const std::string bad = tmp.Path("no/such/dir/out");
        k.write(w, m, bad.c_str());
        // Asserted, not just expected, because the lines below index the first report and must not
        // run on an empty list.
        ASSERT_EQ(rc.reports().size(), 1u);
        EXPECT_EQ(rc.reports()[0].name, k.fn);
        EXPECT_EQ(rc.reports()[0].code, SYS_ERROR_FILE);
        EXPECT_EQ(rc.reports()[0].text, "path= " + bad);
        // Asking for the error also clears it: the first call returns the code, the second 0. The
        // later steps rely on starting from 0.
        EXPECT_EQ(k.error(w), SYS_ERROR_FILE);
        EXPECT_EQ(k.error(w), 0);
        EXPECT_FALSE(Exists(bad));

        // A model without a grid function leaves an existing file as it was.
        const std::string kept = tmp.Path("kept");
        {
            // The unnamed stream is gone at the end of the statement, so the text is flushed and
            // the file closed before the writer gets the path.
            std::ofstream(kept) << "precious";
        }
        rc.clear();
        vis_Model* empty = vis_ModelBegin();
        k.write(w, empty, kept.c_str());
        ASSERT_EQ(rc.reports().size(), 1u);
        EXPECT_EQ(rc.reports()[0].name, k.fn);
        EXPECT_EQ(rc.reports()[0].code, SYS_ERROR_NULLOBJECT);
        EXPECT_EQ(rc.reports()[0].text, "GridFun");
        EXPECT_EQ(k.error(w), SYS_ERROR_NULLOBJECT);
        // The old content survives only if the writer looks for the grid function before it opens
        // the file for writing.
        EXPECT_EQ(ReadFile(kept), "precious");

        // and the writer still writes afterwards
        rc.clear();
        const std::string good = tmp.Path("good");
        k.write(w, m, good.c_str());
        EXPECT_TRUE(rc.reports().empty());
        EXPECT_EQ(k.error(w), 0);
        EXPECT_FALSE(ReadFile(good).empty());

        // a write that fails on the way (a full device) is not a success
        if (Exists("/dev/full"))
        {
            // On this device the open succeeds and the writing fails for lack of space. With
            // output this small the failure may surface only when the buffer is flushed or the
            // file closed, so a writer that checks just the open would miss it.
            rc.clear();
            k.write(w, m, "/dev/full");
            EXPECT_EQ(k.error(w), SYS_ERROR_FILE);
            ASSERT_FALSE(rc.reports().empty());
            // The last report is the one compared, as the number of reports isn't pinned down for
            // this case.
            EXPECT_EQ(rc.reports().back().text, "path= /dev/full");
        }

        k.end(w);
        vis_ModelEnd(empty);
        // The mesh is ended separately after the model, so ending a model must leave the mesh put
        // into it alive.
        vis_ModelEnd(m);
        vis_ConnectEnd(c);
    }
}

TEST(KitWriters, InitOfNoObjectIsCreationFailure)
{
    ReportCapture rc;
    // Null stands for an object that couldn't be created; Init has to report that and return
    // without touching it.
    vis_STLFwtInit(nullptr);
    vis_OBJFwtInit(nullptr);
    ASSERT_EQ(rc.reports().size(), 2u);
    EXPECT_EQ(rc.reports()[0].name, "STLFwt");
    EXPECT_EQ(rc.reports()[1].name, "OBJFwt");
    EXPECT_EQ(rc.reports()[0].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(rc.reports()[0].text, "Creation Failure");
}

TEST(KitWriters, StlUnitSquareSplitsOnTheTiedDiagonal)
{
    corvex_test::TempFolder tmp("kitwriters");
    vis_Connect* c = UnitSquare();
    const std::string path = tmp.Path("sq.stl");
    vis_ConnectWrite(c, 11, path.c_str());
    EXPECT_EQ(vis_ConnectError(c), 0);
    const std::vector<std::string> l = Lines(ReadFile(path));
    // 17 lines are the id line, the solid line, two facets of 7 lines each (facet, loop, three
    // vertices, two closing lines) and endsolid. The facets therefore start at l[2] and l[9],
    // their vertices at l[4] and l[11].
    ASSERT_EQ(l.size(), 17u);
    EXPECT_EQ(l[0].substr(0, 6), "$ ZID ");
    // Dropping the "$ " leaves the id text, which the solid line has to repeat; what follows "ZID
    // " isn't compared with a fixed value.
    EXPECT_EQ(l[1], "solid ascii " + l[0].substr(2));
    // facets (1,2,4) and (2,3,4), both facing +z
    EXPECT_EQ(l[2], " facet normal 0.000000 0.000000 1.000000");
    EXPECT_EQ(l[4], "   vertex 0.000000e+00 0.000000e+00 0.000000e+00");
    EXPECT_EQ(l[5], "   vertex 1.000000e+00 0.000000e+00 0.000000e+00");
    EXPECT_EQ(l[6], "   vertex 0.000000e+00 1.000000e+00 0.000000e+00");
    EXPECT_EQ(l[9], " facet normal 0.000000 0.000000 1.000000");
    EXPECT_EQ(l[11], "   vertex 1.000000e+00 0.000000e+00 0.000000e+00");
    EXPECT_EQ(l[12], "   vertex 1.000000e+00 1.000000e+00 0.000000e+00");
    EXPECT_EQ(l[13], "   vertex 0.000000e+00 1.000000e+00 0.000000e+00");
    EXPECT_EQ(l[16], "endsolid");
    vis_ConnectEnd(c);
}

TEST(KitWriters, StlFacetsSolidsAndDegenerateTriangles)
{
    corvex_test::TempFolder tmp("kitwriters");
    // a quadrilateral whose diagonal 2-4 is the shorter splits along it; a point
    // triangle keeps a zero normal; the tetrahedron, the beam and the
    // unclassed triangle give nothing
    vis_Connect* c = Mesh({{0, 0, 0}, {4, 0, 0}, {5, 1, 0}, {0, 1, 0}, {2, 2, 2}, {0, 0, 1}},
                          {{3, 2, {1, 2, 3, 4}, 2},
                           {2, 2, {5, 5, 5}, 2},
                           {4, 2, {1, 2, 4, 6}, 1},
                           {1, 2, {1, 2}, 4},
                           {2, 2, {1, 2, 4}, 0}});
    const std::string text = tmp.Path("m.stl"), bin = tmp.Path("m.bin.stl");
    vis_ConnectWrite(c, 11, text.c_str());
    const std::string t = ReadFile(text);
    // Two facets from the quadrilateral and one from the point triangle; the latter is kept
    // although it has no area.
    EXPECT_EQ(CountPrefix(t, " facet normal"), 3);
    EXPECT_NE(t.find(" facet normal 0.000000 0.000000 0.000000\n"), std::string::npos);
    // |2-4| = sqrt(17) < |1-3| = sqrt(26): the second facet is (2,3,4)
    EXPECT_NE(t.find("   vertex 4.000000e+00 0.000000e+00 0.000000e+00\n"
                     "   vertex 5.000000e+00 1.000000e+00 0.000000e+00\n"
                     "   vertex 0.000000e+00 1.000000e+00 0.000000e+00\n"),
              std::string::npos);

    vis_Model* m = vis_ModelBegin();
    vis_ModelSetObject(m, 2080, c);
    vis_STLFwt* w = vis_STLFwtBegin();
    // Type 12 gives the binary form, where the 11 passed to vis_ConnectWrite gives text.
    vis_STLFwtSetType(w, 12);
    vis_STLFwtWriteModel(w, m, bin.c_str());
    EXPECT_EQ(vis_STLFwtError(w), 0);
    const std::string b = ReadFile(bin);
    // An 80-byte header and a 4-byte count make 84; each facet takes 50, that is 12 floats and a
    // 2-byte attribute. Three facets give 234 bytes.
    ASSERT_EQ(b.size(), 84u + 3 * 50u);
    EXPECT_EQ(b.substr(0, 80), std::string(80, '\0'));
    uint32_t n = 0;
    memcpy(&n, b.data() + 80, 4);
    EXPECT_EQ(n, 3u);
    // The normal fills rec[0] to rec[2], and the points start at rec[3], rec[6] and rec[9]. So
    // rec[2] is the normal's z, and rec[6] the x of the second point, 4 for node 2 at (4,0,0).
    float rec[12];
    memcpy(rec, b.data() + 84, sizeof rec);
    EXPECT_FLOAT_EQ(rec[2], 1.0f);
    EXPECT_FLOAT_EQ(rec[6], 4.0f); // first point of the first facet is node 2
    EXPECT_EQ(b[84 + 48], 0);

    // another type leaves the file empty
    vis_STLFwtSetType(w, 7);
    // The path still holds the 234 bytes of the write before, so reading nothing shows that they
    // were dropped, and an unknown type isn't reported as an error.
    vis_STLFwtWriteModel(w, m, bin.c_str());
    EXPECT_EQ(vis_STLFwtError(w), 0);
    EXPECT_TRUE(ReadFile(bin).empty());
    vis_STLFwtEnd(w);
    vis_ModelEnd(m);
    vis_ConnectEnd(c);
}

TEST(KitWriters, StlReadBackByMeshio)
{
    corvex_test::TempFolder tmp("kitwriters");
    vis_Connect* c = Mesh({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {1, 0.5, 3}},
                          {{3, 2, {1, 2, 3, 4}, 2}, {2, 2, {2, 3, 5}, 3}});
    const std::string text = tmp.Path("a.stl"), bin = tmp.Path("b.stl");
    vis_ConnectWrite(c, 11, text.c_str());
    vis_Model* m = vis_ModelBegin();
    vis_ModelSetObject(m, 2080, c);
    vis_STLFwt* w = vis_STLFwtBegin();
    vis_STLFwtSetType(w, 12);
    vis_STLFwtWriteModel(w, m, bin.c_str());
    EXPECT_EQ(vis_STLFwtError(w), 0);
    vis_STLFwtEnd(w);
    vis_ModelEnd(m);
    vis_ConnectEnd(c);
    // Text and binary must read back to the same points, so one expected output serves both.
    for (const std::string& path : {text, bin})
    {
        SCOPED_TRACE(path);
        // meshio merges equal points: 5 distinct, 3 triangles
        const std::string out =
            Python("import meshio,numpy as n\n"
                   "m=meshio.read(\"" +
                   path +
                   "\", file_format=\"stl\")\n"
                   "t=m.cells_dict[\"triangle\"]\n"
                   "print(len(m.points), len(t))\n"
                   "print(\" \".join(\"%g\" % v for v in m.points[t].reshape(-1)))\n");
        // the 2 x 1 quadrilateral has equal diagonals: (1,2,4), (2,3,4)
        EXPECT_EQ(out, "5 3\n"
                       "0 0 0 2 0 0 0 1 0 2 0 0 2 1 0 0 1 0 2 0 0 2 1 0 1 0.5 3\n");
    }
}

TEST(KitWriters, ObjFacesPointsLinesAndNormals)
{
    corvex_test::TempFolder tmp("kitwriters");
    std::vector<std::vector<double>> xyz;
    for (int i = 0; i < 10; i++)
        xyz.push_back({double(i), double(i % 3), 0.5 * i});
    vis_Connect* c = Mesh(xyz, {{2, 2, {1, 2, 3}, 2},
                                {3, 2, {4, 5, 6, 7}, 2},
                                {2, 2, {8, 9, 10}, 3},
                                {4, 2, {1, 2, 3, 4}, 1}});
    vis_ConnectSetElemEntAssoc(c, 16, 2, 1, 2, 1); // second edge of the first triangle
    vis_ConnectSetElemEntAssoc(c, 16, 2, 2, 1, 1); // edge of a quadrilateral: no line
    // Marks node 9, which comes out as the line "p 9" after the vertices.
    vis_ConnectSetNodeAssoc(c, 17, 9, 1);
    // Three floats for each node of the quadrilateral, the third and fourth differing from the
    // first two so that a wrong order would show.
    const float qn[12] = {0, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0};
    const float tn[9] = {0, 0, -1, 0, 0, -1, 0, 0, -1};
    vis_ConnectSetElemNorm(c, 2, 1, qn);
    vis_ConnectSetElemNorm(c, 3, 1, tn);
    const std::string path = tmp.Path("m.obj");
    vis_ConnectWrite(c, 41, path.c_str());
    EXPECT_EQ(vis_ConnectError(c), 0);
    const std::string t = ReadFile(path);
    // The expected layout is: 0 id, 1 heading, 2 to 11 vertices, 12 point, 13 heading, 14 edge
    // line, 15 first face, 16 to 19 normals, 20 quadrilateral, 21 to 23 normals, 24 last face. The
    // tetrahedron adds nothing, so the total is 25.
    const std::vector<std::string> l = Lines(t);
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0].substr(0, 6), "# ZID ");
    EXPECT_EQ(l[1], "# vertices");
    EXPECT_EQ(CountPrefix(t, "v "), 10);
    EXPECT_EQ(l[2], "v 0.000000e+00 0.000000e+00 0.000000e+00");
    EXPECT_EQ(l[13], "# faces");
    EXPECT_EQ(l[12], "p 9");
    EXPECT_EQ(l[14], "l 2 3");
    EXPECT_EQ(l[15], "f 1 2 3");
    EXPECT_EQ(l[16], "vn 0.000000 0.000000 1.000000");
    EXPECT_EQ(l[19], "vn 1.000000 0.000000 0.000000");
    // Normals are numbered through the whole file, not per face: the quadrilateral uses 1 to 4, so
    // the triangle after it goes on with 5 to 7. The first triangle has none stored and names its
    // nodes alone.
    EXPECT_EQ(l[20], "f 4//1 5//2 6//3 7//4");
    EXPECT_EQ(l[24], "f 8//5 9//6 10//7");
    EXPECT_EQ(l.size(), 25u);

    vis_ConnectEnd(c);

    // meshio takes vertex normals only when every vertex has one: read a
    // copy of the mesh without them
    c = Mesh(xyz, {{2, 2, {1, 2, 3}, 2},
                   {3, 2, {4, 5, 6, 7}, 2},
                   {2, 2, {8, 9, 10}, 3},
                   {4, 2, {1, 2, 3, 4}, 1}});
    vis_ConnectSetElemEntAssoc(c, 16, 2, 1, 2, 1);
    vis_ConnectSetNodeAssoc(c, 17, 9, 1);
    vis_ConnectWrite(c, 41, path.c_str());
    EXPECT_EQ(vis_ConnectError(c), 0);
    const std::string out =
        Python("import meshio\n"
               "m=meshio.read(\"" +
               path +
               "\")\n"
               "print(len(m.points), [(b.type, b.data.tolist()) for b in m.cells])\n"
               "print(\" \".join(\"%g\" % v for v in m.points[9]))\n");
    // The node numbers are one lower than in the file because meshio counts from 0. The two
    // triangles stay in separate blocks as the quadrilateral stands between them, and the last
    // point is node 10 at (9, 0, 4.5).
    EXPECT_EQ(
        out, "10 [('triangle', [[0, 1, 2]]), ('quad', [[3, 4, 5, 6]]), ('triangle', [[7, 8, 9]])]\n"
             "9 0 4.5\n");
    vis_ConnectEnd(c);
}

// A polygon is a face of its nodes, without the repeat of the first node
// that closes its loop; with stored normals, one per node it names.
TEST(KitWriters, ObjPolygonsAreFaces)
{
    corvex_test::TempFolder tmp("kitwriters");
    std::vector<std::vector<double>> xyz;
    for (int i = 0; i < 6; i++)
        xyz.push_back({double(i), double(i * i % 5), 0});
    for (bool normals : {false, true})
    {
        SCOPED_TRACE(normals);
        vis_Connect* c = Mesh(xyz, {{8, 6, {1, 2, 3, 4, 5, 1}, 2}, {2, 2, {4, 5, 6}, 2}});
        if (normals)
        {
            // Six normals of three floats, one for each entry of the node list, the closing repeat
            // included; only five are expected in the file.
            float n[18];
            for (int k = 0; k < 18; k++)
                n[k] = k % 3 == 2 ? 1.0f : 0.0f;
            // Index 12 is the x of the fifth normal. It has to come out as "1 0 1", which shows
            // that the sixth entry is the one left out and that the vector is written without
            // scaling to unit length.
            n[4 * 3] = 1.0f; // the fifth node's normal is told apart
            vis_ConnectSetElemNorm(c, 1, 1, n);
        }
        const std::string path = tmp.Path("p.obj");
        vis_ConnectWrite(c, 41, path.c_str());
        EXPECT_EQ(vis_ConnectError(c), 0);
        const std::string t = ReadFile(path);
        // Comparing from this heading on leaves out the id line and the vertices.
        const size_t at = t.find("# faces\n");
        ASSERT_NE(at, std::string::npos) << t;
        if (normals)
            EXPECT_EQ(t.substr(at), "# faces\n"
                                    "vn 0.000000 0.000000 1.000000\n"
                                    "vn 0.000000 0.000000 1.000000\n"
                                    "vn 0.000000 0.000000 1.000000\n"
                                    "vn 0.000000 0.000000 1.000000\n"
                                    "vn 1.000000 0.000000 1.000000\n"
                                    "f 1//1 2//2 3//3 4//4 5//5\n"
                                    "f 4 5 6\n");
        else
            EXPECT_EQ(t.substr(at), "# faces\nf 1 2 3 4 5\nf 4 5 6\n");
        vis_ConnectEnd(c);
    }
}

TEST(KitWriters, ObjOfSolidsOnlyIsAnEmptyFile)
{
    corvex_test::TempFolder tmp("kitwriters");
    vis_Connect* c = Mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                          {{4, 2, {1, 2, 3, 4}, 1}, {2, 2, {1, 2, 3}, 0}});
    const std::string path = tmp.Path("s.obj");
    vis_ConnectWrite(c, 41, path.c_str());
    EXPECT_EQ(vis_ConnectError(c), 0);
    // Needed besides the next check, since ReadFile returns "" for a missing file too. Not even
    // the id line or the headings are written when no element yields a face.
    EXPECT_TRUE(Exists(path));
    EXPECT_EQ(ReadFile(path), "");
    vis_ConnectEnd(c);
}

TEST(KitWriters, ConnectWriteReportsAnUnopenableFile)
{
    corvex_test::TempFolder tmp("kitwriters");
    vis_Connect* c = UnitSquare();
    ReportCapture rc;
    const std::string bad = tmp.Path("none/x.stl");
    vis_ConnectWrite(c, 11, bad.c_str());
    // This way of writing has no writer object in the test's hands, so the failure has to be
    // passed on to the mesh's own error.
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_FILE);
    ASSERT_FALSE(rc.reports().empty());
    EXPECT_EQ(rc.reports()[0].text, "path= " + bad);
    vis_ConnectEnd(c);
}
} // namespace test_kit_writers
