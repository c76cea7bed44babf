// The STL reader: binary files in both byte orders, text files with one
// part per solid, and the broken files it must refuse.
#include "IFSTestFiles.h"

#include "XJODisplayGeometry.h"
#include "XJOIFS.h"
#include "XJOIFSReaderSTL.h"
#include "XJOTrace.h"

#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_ifs_reader_stl
{

using namespace IFSTestFiles;

namespace
{
// 12 triangles whose corners are numbered 0..35 along x.
std::string BinarySTL(bool swapped, int countField = 12)
{
    // The body holds 12 triangles whatever countField says, so a test can forge the count without
    // changing the file size. Words writes the numbers in the byte order chosen by swapped.
    Words w(swapped);
    // The 80 header bytes do not begin with "solid", the word that opens a text file.
    w.Raw(std::string(80, 'h'));
    w.Int(countField);
    for (int t = 0; t < 12; ++t)
    {
        // One record is 12 floats (normal and three corners) and 2 closing bytes, 50 in all.
        // Corner k of triangle t has x = 3 * t + k, so x equals the expected node index.
        w.Float(0.0f).Float(0.0f).Float(1.0f);
        for (int k = 0; k < 3; ++k)
            w.Float(static_cast<float>(3 * t + k)).Float(0.5f).Float(-2.0f);
        w.Raw(std::string(2, '\0'));
    }
    return w.Str();
}

// Negative arguments write no vertex line, so the same helper makes facets with two, three or four
// vertices. The vertices lie on the x axis at their own number, which lets a test tell by x which
// vertex became a node.
std::string Facet(int a, int b = -1, int c = -1, int d = -1)
{
    std::string text = "  facet normal 0 0 1\n    outer loop\n";
    for (int v : {a, b, c, d})
    {
        if (v >= 0)
            text += "      vertex " + std::to_string(v) + " 0 0\n";
    }
    return text + "    endloop\n  endfacet\n";
}

// The returned block belongs to the caller's array, which therefore has to stay alive while the
// block is used. An index past the end gives null rather than a read outside the array.
const XJNodes* NodesOf(XJIFSReader& reader, XJNodesPArray& nodes, int i)
{
    EXPECT_TRUE(reader.GetNodes(nodes));
    return i < nodes.GetNumItems() ? nodes[i] : nullptr;
}
} // namespace

TEST(IFSReaderSTL, BinaryInBothByteOrdersGivesOwnNodesPerTriangle)
{
    for (bool swapped : {false, true})
    {
        SCOPED_TRACE(swapped ? "swapped" : "native");
        const std::string bytes = BinarySTL(swapped);
        // 80 header bytes + 4 for the count + 12 * 50 for the triangles = 684.
        ASSERT_EQ(bytes.size(), 684u);
        const std::string path = WriteFile("twelve.stl", bytes);
        XJIFSReaderSTL reader;
        EXPECT_TRUE(reader.IsKnownFileType(path.c_str()));
        ASSERT_TRUE(reader.Init(path.c_str())) << ErrorText(reader);

        XJStringArray names;
        XJPartIFSPArray faceSets;
        ASSERT_TRUE(reader.GetIFS(faceSets, &names));
        ASSERT_EQ(faceSets.GetNumItems(), 1);
        EXPECT_STREQ(~names[0], "Solid no. 1");
        EXPECT_EQ(faceSets[0]->GetNumPolygons(), 12);
        EXPECT_EQ(faceSets[0]->GetNumNodesPerPolygon(), 3);
        // Corner 2 of triangle 11 is node 3 * 11 + 2 = 35, the last of 36: corners are not shared
        // between triangles on reading.
        EXPECT_EQ(faceSets[0]->GetPolygonNodes(11)[2], 35);

        XJNodesPArray nodes;
        const XJNodes* block = NodesOf(reader, nodes, 0);
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(block->GetNumNodes(), 36);
        // Read with the swap: the values come back as written.
        EXPECT_FLOAT_EQ(block->GetCoordinates()[35].x, 35.0f);
        EXPECT_FLOAT_EQ(block->GetCoordinates()[35].y, 0.5f);
        EXPECT_FLOAT_EQ(block->GetCoordinates()[35].z, -2.0f);
    }
}

TEST(IFSReaderSTL, BinaryCountThatFitsNoByteOrderIsRefused)
{
    // A forged count must neither be recognised nor allocated for.
    for (int count : {13, 0x7fffffff, -1})
    {
        const std::string path = WriteFile("forged.stl", BinarySTL(false, count));
        XJIFSReaderSTL reader;
        EXPECT_FALSE(reader.IsKnownFileType(path.c_str()));
        EXPECT_FALSE(reader.Init(path.c_str()));
        EXPECT_EQ(ErrorCode(reader), 1401);
        EXPECT_TRUE(Contains(ErrorText(reader), "Error reading geometry from file: "));
        EXPECT_EQ(reader.GetNumIFS(), 0);
    }
    // Binary, cut short inside the header: the count itself is missing.
    const std::string path = WriteFile("short.stl", std::string(60, '\0'));
    XJIFSReaderSTL reader;
    EXPECT_FALSE(reader.IsKnownFileType(path.c_str()));
    EXPECT_FALSE(reader.Init(path.c_str()));
}

TEST(IFSReaderSTL, TextSolidsBecomePartsWithoutFinalLineBreak)
{
    // The text stops right after the last word, so the final endsolid has to be taken from a line
    // that the end of file closes.
    const std::string text = "solid hull\n" + Facet(0, 1, 2) + Facet(3, 4, 5) +
                             "endsolid hull\nsolid deck\n" + Facet(6, 7, 8) + "endsolid deck";
    const std::string path = WriteFile("two.stl", text);
    XJIFSReaderSTL reader;
    EXPECT_TRUE(reader.IsKnownFileType(path.c_str()));
    ASSERT_TRUE(reader.Init(path.c_str())) << ErrorText(reader);

    XJStringArray names;
    XJPartIFSPArray faceSets;
    ASSERT_TRUE(reader.GetIFS(faceSets, &names));
    ASSERT_EQ(faceSets.GetNumItems(), 2);
    EXPECT_STREQ(~names[0], "hull");
    EXPECT_STREQ(~names[1], "deck");
    EXPECT_EQ(faceSets[0]->GetNumPolygons(), 2);
    EXPECT_EQ(faceSets[1]->GetNumPolygons(), 1);

    XJNodesPArray nodes;
    ASSERT_TRUE(reader.GetNodes(nodes));
    // Nodes come in one block per part, 2 * 3 = 6 for the hull and 3 for the deck, and not in a
    // block shared by the file.
    ASSERT_EQ(nodes.GetNumItems(), 2);
    EXPECT_EQ(nodes[0]->GetNumNodes(), 6);
    ASSERT_EQ(nodes[1]->GetNumNodes(), 3);
    // The deck's triangle indexes its own block from 0.
    EXPECT_EQ(faceSets[1]->GetPolygonNodes(0)[0], 0);
    EXPECT_FLOAT_EQ(nodes[1]->GetCoordinates()[2].x, 8.0f);
}

TEST(IFSReaderSTL, LastEndsolidWithoutLineBreakStillGivesThePart)
{
    const std::string path =
        WriteFile("hull.stl", "solid hull\n" + Facet(0, 1, 2) + "endsolid hull");
    XJIFSReaderSTL reader;
    ASSERT_TRUE(reader.Init(path.c_str()));
    XJStringArray names;
    // The names can be asked for right after Init, without fetching the face sets first.
    ASSERT_TRUE(reader.GetPartNames(names));
    ASSERT_EQ(names.GetNumItems(), 1);
    EXPECT_STREQ(~names[0], "hull");
}

TEST(IFSReaderSTL, EndsolidFirstFailsWithLineKindTwo)
{
    const std::string path = WriteFile("bad.stl", "endsolid x\nsolid x\n" + Facet(0, 1, 2));
    XJIFSReaderSTL reader;
    EXPECT_FALSE(reader.Init(path.c_str()));
    EXPECT_EQ(ErrorCode(reader), 1401);
    // The message gives the line kind, the node and vertex counters, then the line and the current
    // part name around a slash. Nothing follows the slash because no solid was open yet.
    EXPECT_TRUE(Contains(ErrorText(reader), "rec: 2, nod: 0, ver: 0, line/part: endsolid x/"))
        << ErrorText(reader);
}

TEST(IFSReaderSTL, FacetsKeepThreeVerticesAndDropShortOnes)
{
    const std::string path = WriteFile("facets.stl", "solid s\n" + Facet(0, 1, 2, 3) + Facet(4, 5) +
                                                         Facet(6, 7, 8) + "endsolid s\n");
    XJIFSReaderSTL reader;
    ASSERT_TRUE(reader.Init(path.c_str()));
    XJPartIFSPArray faceSets;
    XJNodesPArray nodes;
    // The name array is optional: null asks for the face sets alone.
    ASSERT_TRUE(reader.GetIFS(faceSets, nullptr));
    ASSERT_TRUE(reader.GetNodes(nodes));
    ASSERT_EQ(faceSets.GetNumItems(), 1);
    ASSERT_EQ(faceSets[0]->GetNumPolygons(), 2);
    // The fourth vertex is ignored, the two-vertex facet leaves its nodes
    // unused: 3 + 2 + 3 nodes.
    EXPECT_EQ(nodes[0]->GetNumNodes(), 8);
    // Facet(0, 1, 2, 3) takes nodes 0 to 2 and Facet(4, 5) takes 3 and 4, so the second polygon
    // starts at node 5. Its last corner is node 7, the vertex with x = 8.
    const int* second = faceSets[0]->GetPolygonNodes(1);
    EXPECT_EQ(second[0], 5);
    EXPECT_FLOAT_EQ(nodes[0]->GetCoordinates()[second[2]].x, 8.0f);
}

TEST(IFSReaderSTL, SolidInsideAnOpenSolidFinishesTheOpenOneFirst)
{
    const std::string path =
        WriteFile("nested.stl", "solid first\n" + Facet(0, 1, 2) + "solid inner\n" +
                                    Facet(3, 4, 5) + Facet(6, 7, 8) + "endsolid inner\n");
    XJIFSReaderSTL reader;
    ASSERT_TRUE(reader.Init(path.c_str())) << ErrorText(reader);
    XJStringArray names;
    XJPartIFSPArray faceSets;
    XJNodesPArray nodes;
    // The second solid line closes "first" with its one triangle, though no endsolid came for it.
    // The single endsolid at the end then closes "inner", which has the two facets read since.
    ASSERT_TRUE(reader.GetIFS(faceSets, &names));
    ASSERT_TRUE(reader.GetNodes(nodes));
    ASSERT_EQ(faceSets.GetNumItems(), 2);
    EXPECT_STREQ(~names[0], "first");
    EXPECT_STREQ(~names[1], "inner");
    EXPECT_EQ(faceSets[0]->GetNumPolygons(), 1);
    EXPECT_EQ(faceSets[1]->GetNumPolygons(), 2);
    // Every index stays inside its own block.
    for (int p = 0; p < 2; ++p)
    {
        const XJIntArray& indices = faceSets[p]->GetPolygonNodeIndices();
        for (int k = 0; k < indices.GetNumItems(); ++k)
            EXPECT_TRUE(nodes[p]->IsValidIndex(indices[k]));
    }
    // The inner solid's block begins with its own first vertex, x = 3, so no node of the first
    // solid was carried over.
    EXPECT_FLOAT_EQ(nodes[1]->GetCoordinates()[0].x, 3.0f);
}

TEST(IFSReaderSTL, UnnamedSolidIsNamedByItsPosition)
{
    const std::string path = WriteFile("anon.stl", "solid\n" + Facet(0, 1, 2) + "endsolid\n");
    XJIFSReaderSTL reader;
    ASSERT_TRUE(reader.Init(path.c_str()));
    XJStringArray names;
    ASSERT_TRUE(reader.GetPartNames(names));
    ASSERT_EQ(names.GetNumItems(), 1);
    // With no name after the word solid, the part gets a numbered one counted from 1. It differs
    // from the "Solid no. 1" of a binary file.
    EXPECT_STREQ(~names[0], "Part 1");
}

TEST(IFSReaderSTL, VertexLineWithoutThreeNumbersFails)
{
    const std::string path =
        WriteFile("novertex.stl", "solid s\nfacet normal 0 0 1\nouter loop\nvertex 1 2\n");
    XJIFSReaderSTL reader;
    EXPECT_FALSE(reader.Init(path.c_str()));
    // Here the part after the slash is "s", the solid being read. The counters are still 0 because
    // the vertex line with two numbers was not stored.
    EXPECT_TRUE(Contains(ErrorText(reader), "rec: 4, nod: 0, ver: 0, line/part: vertex 1 2/s"))
        << ErrorText(reader);
}

// Vertex numbers read as sscanf's "%f %f %f" reads them, in every form a
// file may hold: the plain decimals, and the signs, hexadecimal, range
// edges, infinities and run-on text the C library decides.
TEST(IFSReaderSTL, VertexNumbersReadAsTheCLibraryReadsThem)
{
    const char* const lines[] = {"-3.835604e+001  4.000000e+001  5.000000e+000",
                                 "1.5 -2.25E-3 .5",
                                 "+1.5 0x1p3 -0",
                                 "1e-45 3.4028235e38 1e39",
                                 "1e-50 -7.006e-46 4e-39",
                                 "nan inf -infinity",
                                 "0.1000000000000000055511151231257827 2 3",
                                 "1 2 3xyz",
                                 "1.5x 2 3",
                                 "1 2 -",
                                 "1\t2\t3"};
    for (const char* line : lines)
    {
        SCOPED_TRACE(line);
        float want[3] = {0, 0, 0};
        // sscanf itself gives the expected values, so the test holds no table of its own for
        // overflow, tiny numbers or nan. "1 2 3xyz" still yields three numbers, while "1.5x 2 3"
        // stops after the first and "1 2 -" after the second.
        const bool readable = std::sscanf(line, "%f %f %f", &want[0], &want[1], &want[2]) == 3;
        std::string text = "solid s\n  facet normal 0 0 1\n    outer loop\n";
        for (int k = 0; k < 3; ++k)
            text += std::string("      vertex ") + line + "\n";
        text += "    endloop\n  endfacet\nendsolid s\n";
        const std::string path = WriteFile("numbers.stl", text);
        XJIFSReaderSTL reader;
        // Init has to fail for just those lines that sscanf cannot read in full, so a reader that
        // is too lenient is caught as well as one that is too strict.
        ASSERT_EQ(reader.Init(path.c_str()), readable) << ErrorText(reader);
        if (!readable)
            continue;
        XJNodesPArray nodes;
        ASSERT_TRUE(reader.GetNodes(nodes));
        ASSERT_EQ(nodes.GetNumItems(), 1);
        ASSERT_EQ(nodes[0]->GetNumNodes(), 3);
        const XJVector& got = nodes[0]->GetCoordinates()[0];
        const float have[3] = {got.x, got.y, got.z};
        // Compared byte by byte because == would not do: nan is unequal to itself, and -0 equals 0
        // although the sign must survive.
        EXPECT_EQ(std::memcmp(have, want, sizeof want), 0)
            << have[0] << " " << have[1] << " " << have[2];
    }
}

TEST(IFSReaderSTL, DetectionLooksForSolidInTheFirst99Lines)
{
    std::string late(99, '\n');
    late += "solid s\n" + Facet(0, 1, 2) + "endsolid s\n";
    const std::string path = WriteFile("late.stl", late);
    XJIFSReaderSTL reader;
    EXPECT_FALSE(reader.IsKnownFileType(path.c_str()));
    // Readable all the same.
    EXPECT_TRUE(reader.Init(path.c_str()));

    // Beginning with the word solid is not enough to be recognised: this file has no facet after
    // it.
    const std::string plain = WriteFile("plain.stl", "solid words only\nnothing else\n");
    EXPECT_FALSE(reader.IsKnownFileType(plain.c_str()));
}

TEST(IFSReaderSTL, MissingFileIsReported)
{
    const std::string path = TempPath("missing.stl");
    XJIFSReaderSTL reader;
    EXPECT_FALSE(reader.IsKnownFileType(path.c_str()));
    // The detection leaves its own message in the reader. Init then reports the STL file it could
    // not open and, besides that, the general geometry error.
    EXPECT_TRUE(Contains(ErrorText(reader), "Unable to open file " + path));
    EXPECT_FALSE(reader.Init(path.c_str()));
    EXPECT_TRUE(Contains(ErrorText(reader), "Unable to open STL file " + path));
    EXPECT_TRUE(Contains(ErrorText(reader), "Error reading geometry from file: " + path));
}

TEST(IFSReaderSTL, DuplicatedCornersCanBeMergedOnRequest)
{
    // Two triangles sharing an edge: six nodes as read, four once merged.
    const std::string path =
        WriteFile("pair.stl", "solid s\n" + Facet(0, 1, 2) + Facet(1, 2, 3) + "endsolid s\n");
    XJIFSReaderSTL reader;
    ASSERT_TRUE(reader.Init(path.c_str()));
    // Merging works on what Init has read and rewrites both the nodes and the polygon indices, so
    // the arrays are fetched after it.
    ASSERT_TRUE(reader.RemoveDuplicatedNodes());
    XJPartIFSPArray faceSets;
    XJNodesPArray nodes;
    ASSERT_TRUE(reader.GetIFS(faceSets, nullptr));
    ASSERT_TRUE(reader.GetNodes(nodes));
    ASSERT_EQ(nodes[0]->GetNumNodes(), 4);
    const int* second = faceSets[0]->GetPolygonNodes(1);
    // The vertex with x = 1 is the second corner of the first triangle and the first of the
    // second, so both must now refer to one node.
    EXPECT_EQ(second[0], faceSets[0]->GetPolygonNodes(0)[1]);
    EXPECT_FLOAT_EQ(nodes[0]->GetCoordinates()[second[2]].x, 3.0f);
}

namespace
{
// A binary file of nx x ny squares, two facets each, every corner written by
// each facet that has it; one corner in seven comes a hair apart (within
// the float tolerance) so that merging chains it to its neighbours, and
// every fifth square is written twice.
std::string SheetSTL(int nx, int ny)
{
    auto corner = [&](int i, int j, int copy, float* p)
    {
        p[0] = float(i) * 0.37f;
        p[1] = float(j) * 0.29f;
        p[2] = std::sin(0.3f * float(i)) * std::cos(0.2f * float(j));
        // The copy number enters the sum, so the same grid corner is shifted in some facets and
        // exact in others. The added 1e-9 matters at i = 0, where scaling an x of 0 would change
        // nothing.
        if ((i * 31 + j * 17 + copy) % 7 == 0)
            p[0] = p[0] * (1.0f + 2e-7f) + 1e-9f;
    };
    int facets = 0;
    Words body;
    // Squares with (i + j) % 5 == 0 are written twice. For 40 x 40 these are 320 of 1600, which
    // gives 1920 squares and 3840 facets.
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            for (int twice = 0; twice < ((i + j) % 5 == 0 ? 2 : 1); ++twice)
            {
                const int c[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
                // Each square is split along the diagonal from corner 0 to corner 2, so those two
                // corners occur in both of its facets.
                const int tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
                for (int f = 0; f < 2; ++f)
                {
                    body.Float(0.0f).Float(0.0f).Float(1.0f);
                    for (int k = 0; k < 3; ++k)
                    {
                        float p[3];
                        corner(c[tri[f][k]][0], c[tri[f][k]][1], facets + k, p);
                        body.Float(p[0]).Float(p[1]).Float(p[2]);
                    }
                    body.Raw(std::string(2, '\0'));
                    ++facets;
                }
            }
    // The facet count stands before the facets in the file but is known only after the loops, so
    // the body is built first and joined on behind the header.
    Words w;
    w.Raw(std::string(80, 'h'));
    w.Int(facets);
    return w.Str() + body.Str();
}

// The nodes and face sets a merge left, as a 64-bit digest (FNV-1a) of the
// node counts, the coordinates' bytes and the polygon node lists.
uint64_t MergedDigest(XJIFSReader& reader, int& numNodes)
{
    XJNodesPArray nodes;
    XJPartIFSPArray faceSets;
    EXPECT_TRUE(reader.GetNodes(nodes));
    EXPECT_TRUE(reader.GetIFS(faceSets, nullptr));
    uint64_t h = 1469598103934665603ull;
    // Each byte is mixed in by xor and then a multiplication, so the result depends on the order
    // of the bytes too: the same nodes in another order give another digest.
    auto add = [&](const void* p, size_t n)
    {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    };
    numNodes = 0;
    for (int i = 0; i < nodes.GetNumItems(); ++i)
    {
        const int n = nodes[i]->GetNumNodes();
        numNodes += n;
        // The count goes in before the coordinates, so that moving a node from the end of one
        // block to the start of the next changes the digest.
        add(&n, sizeof n);
        add(nodes[i]->GetCoordinates(), sizeof(XJVector) * size_t(n));
    }
    for (int i = 0; i < faceSets.GetNumItems(); ++i)
    {
        // The references are hashed as well, since equal nodes with a corner pointing at the wrong
        // one would otherwise pass.
        const XJIntArray& refs = faceSets[i]->GetIFS()->GetPolygonNodeIndices();
        add(refs.GetData(), sizeof(int) * size_t(refs.GetNumItems()));
    }
    return h;
}
} // namespace

TEST(IFSReaderSTL, MergedCornersAreThoseOfTheIndexSortMerge)
{
    // The digests are those the merge gave when it sorted the corners through
    // their index: the sort that reads them in order, on one thread or with
    // its parts on the TBB workers, must leave the same points, the same
    // survivor of each group and the same references.
    struct Case
    {
        const char* name;
        std::string path;
        int nodes;
        uint64_t digest;
    };
    // The sheet files are written once, before the loops, so the runs with and without threads
    // read the same bytes. The 2900 nodes of the small sheet are more than its 41 * 41 = 1681 grid
    // points, as some shifted corners stay separate; the digest pins which ones.
    const Case cases[] = {
        {"sheet of 40 x 40 squares", WriteFile("sheet.stl", SheetSTL(40, 40)), 2900, 10302732286980138514ull},
        {"sheet of 120 x 110 squares", WriteFile("big_sheet.stl", SheetSTL(120, 110)), 22123, 4251088686830351099ull},
        {"five_solids.stl", corvex_test::DataPath("stl/five_solids.stl"), 15, 6196804240177439336ull},
    };
    // The setting is kept here to be put back after the loops, because other tests in the same
    // process may depend on it.
    const bool was = XJAPIGetMultiThreading();
    for (bool threads : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (threads ? ", TBB" : ", one thread"));
            XJAPISetMultiThreading(threads);
            // A new reader for each run, because merging changes the nodes it holds and a second
            // merge would start from the first one's result.
            XJIFSReaderSTL reader;
            ASSERT_TRUE(reader.Init(c.path.c_str()));
            ASSERT_TRUE(reader.RemoveDuplicatedNodes());
            int nodes = 0;
            const uint64_t digest = MergedDigest(reader, nodes);
            EXPECT_EQ(nodes, c.nodes);
            // The expected digest is the same with and without threads, so the outcome may not
            // depend on how the work was divided.
            EXPECT_EQ(digest, c.digest);
        }
    XJAPISetMultiThreading(was);
}

} // namespace test_ifs_reader_stl
