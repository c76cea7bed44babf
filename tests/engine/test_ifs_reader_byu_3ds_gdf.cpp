// The MOVIE.BYU, 3D Studio ASCII and GDF readers, with the counts and
// indices from broken files that they must refuse.
#include "IFSTestFiles.h"

#include "XJODisplayGeometry.h"
#include "XJOIFS.h"
#include "XJOIFSReader3DSAscii.h"
#include "XJOIFSReaderBYU.h"
#include "XJOIFSReaderGDF.h"

#include "common/corvex_alloc_probe.h"
#include "common/corvex_error_capture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <new>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_ifs_reader_byu_3ds_gdf
{

using namespace IFSTestFiles;

namespace
{
// The four corners of a unit square in winding order. The text cases put their own counts before
// it and their own connectivity after it.
const char* const kQuadNodes = "0 0 0  1 0 0  1 1 0  0 1 0\n";

// Writes the same quad as the text cases in binary form. Node numbers in the file start at 1 and a
// negative one closes the polygon, so the default of -4 ends it at the fourth node. Passing -5
// names a node that does not exist without changing the file size.
std::string BinaryBYU(bool swapped, bool leadingOne, int lastNode = -4)
{
    Words w(swapped);
    if (leadingOne)
        w.Int(1);
    // The counts come first: parts, nodes, polygons and connectivity entries. The last two numbers
    // are the first and last polygon of the part.
    w.Int(1).Int(4).Int(1).Int(4).Int(1).Int(1);
    const float xyz[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    for (float v : xyz)
        w.Float(v);
    w.Int(1).Int(2).Int(3).Int(lastNode);
    return w.Str();
}

// Takes the parts, names and nodes out of a reader whose Init has succeeded, so that the tests can
// look at them together.
struct Read
{
    XJStringArray names;
    XJPartIFSPArray faceSets;
    XJNodesPArray nodes;
    // These are EXPECT checks because gtest's fatal assertions return from the function and cannot
    // be used in a constructor.
    explicit Read(XJIFSReader& reader)
    {
        EXPECT_TRUE(reader.GetIFS(faceSets, &names));
        EXPECT_TRUE(reader.GetNodes(nodes));
    }
    std::vector<int> Polygon(int part, int i) const
    {
        const XJPartIFS* ifs = faceSets[part];
        // The pointer leads to the polygon's first node, and the length comes from the count call.
        // The copy lets a test compare the whole polygon at once.
        const int* p = ifs->GetPolygonNodes(i);
        return std::vector<int>(p, p + ifs->GetPolygonNodeCount(i));
    }
};
} // namespace

// ---------------------------------------------------------------------------
// MOVIE.BYU

TEST(IFSReaderBYU, TextQuadGivesOnePart)
{
    const std::string path =
        WriteFile("quad.geo", std::string("1 4 1 4\n1 1\n") + kQuadNodes + "1 2 3 -4\n");
    XJIFSReaderBYU reader;
    EXPECT_TRUE(reader.IsKnownFileType(path.c_str()));
    EXPECT_FALSE(reader.IsBinary());
    ASSERT_TRUE(reader.Init(path.c_str())) << ErrorText(reader);
    Read r(reader);
    ASSERT_EQ(r.faceSets.GetNumItems(), 1);
    EXPECT_STREQ(~r.names[0], "Part 1");
    ASSERT_EQ(r.faceSets[0]->GetNumPolygons(), 1);
    // The file's 1 2 3 -4 becomes 0 1 2 3: the sign is dropped and the numbering starts at 0.
    EXPECT_EQ(r.Polygon(0, 0), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(r.nodes.GetNumItems(), 1);
    EXPECT_EQ(r.nodes[0]->GetNumNodes(), 4);
    EXPECT_FLOAT_EQ(r.nodes[0]->GetCoordinates()[2].y, 1.0f);
}

// A read when memory runs out at any single allocation: nothing throws, the
// read fails with the allocation error and holds no parts, or it reads the
// whole quad; the next read with memory to spare reads it whole.
TEST(IFSReaderBYU, EveryRefusedAllocationFailsTheReadCleanly)
{
    const std::string text =
        WriteFile("oom_quad.geo", std::string("1 4 1 4\n1 1\n") + kQuadNodes + "1 2 3 -4\n");
    const std::string binary = WriteFile("oom_quad.byu", BinaryBYU(false, false));
    for (const std::string& path : {text, binary})
    {
        SCOPED_TRACE(path);
        // Starts with an Init of its own, then checks the complete quad. An ASSERT in here leaves
        // only the lambda, not the test, which is why the loop below looks for failures itself.
        const auto whole = [&path](XJIFSReaderBYU& reader) {
            ASSERT_TRUE(reader.Init(path.c_str())) << ErrorText(reader);
            Read r(reader);
            ASSERT_EQ(r.faceSets.GetNumItems(), 1);
            EXPECT_EQ(r.Polygon(0, 0), (std::vector<int>{0, 1, 2, 3}));
            ASSERT_EQ(r.nodes.GetNumItems(), 1);
            EXPECT_EQ(r.nodes[0]->GetNumNodes(), 4);
        };
        long total = 0;
        {
            XJIFSReaderBYU reader;
            const XJString name(path.c_str());
            // This first round refuses nothing and only counts. The probe is created after the
            // name, so the count covers just what Init allocates.
            corvex_test::AllocationProbe probe;
            ASSERT_TRUE(reader.Init(name)) << ErrorText(reader);
            total = probe.Count();
        }
        // Without this check a count of zero would let the loop below pass without testing
        // anything.
        ASSERT_GT(total, 3);
        std::cout << "[ BYU     ] " << total << " allocations, each refused in turn" << std::endl;
        // Refuses the first allocation, then the second, and so on up to the number a successful
        // read makes. Both file forms go through it, as each is read in its own way.
        for (long n = 1; n <= total; ++n)
        {
            SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
            // What the steps raise on the way is theirs to choose (a file
            // name cut short is an empty one); the read ends with 1002.
            corvex_test::ErrorCapture capture;
            capture.AllowRange(1000, 2999);
            // A new reader for each round keeps the outcome of one refusal from affecting the
            // next.
            XJIFSReaderBYU reader;
            // The name is made before memory runs short: only the read's own
            // allocations are refused.
            const XJString name(path.c_str());
            bool threw = false;
            bool read = false;
            {
                // The inner block ends the probe before the checks that follow, since the strings
                // and messages they build allocate memory too.
                corvex_test::AllocationProbe probe(n);
                try
                {
                    read = reader.Init(name);
                }
                catch (const std::bad_alloc&)
                {
                    threw = true;
                }
                // Proves that the read got as far as allocation n. Otherwise the round would have
                // shown nothing.
                ASSERT_TRUE(probe.Failed());
            }
            EXPECT_FALSE(threw);
            if (read)
                whole(reader);
            else
            {
                EXPECT_EQ(reader.GetErrorCode(), 1002) << ErrorText(reader);
                // A failed read must not hand out parts, not even those finished before memory ran
                // out.
                XJPartIFSPArray faceSets;
                EXPECT_FALSE(reader.GetIFS(faceSets, nullptr));
            }
            // The same reader is used again on purpose: whatever the failed read left in it must
            // not hinder a new Init.
            whole(reader);
            // Ends the test at the first bad round instead of repeating much the same failure for
            // each later one.
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

TEST(IFSReaderBYU, TextPartsShareTheNodesAndZeroBeforeTheTableIsRead)
{
    // Two parts of one polygon each, with the 0 some writers put before the
    // part table.
    const std::string path =
        WriteFile("two.geo", std::string("2 4 2 6 0\n1 1 2 2\n") + kQuadNodes + "1 2 -3 1 3 -4\n");
    XJIFSReaderBYU reader;
    EXPECT_TRUE(reader.IsKnownFileType(path.c_str()));
    // The 0 has to be noticed first. Taken as part of the table, it would turn the ranges 1 1 and
    // 2 2 into 0 1 and 1 2 and shift all the numbers after them.
    EXPECT_TRUE(reader.HasZeroBeforePartTable());
    ASSERT_TRUE(reader.Init(path.c_str())) << ErrorText(reader);
    Read r(reader);
    ASSERT_EQ(r.faceSets.GetNumItems(), 2);
    // Both parts index one common node list, so there is one node set for two parts.
    EXPECT_EQ(r.nodes.GetNumItems(), 1);
    // The second polygon, 1 3 -4, keeps its places in the common list; nodes are not renumbered
    // for each part.
    EXPECT_EQ(r.Polygon(1, 0), (std::vector<int>{0, 2, 3}));
    EXPECT_STREQ(~r.names[1], "Part 2");
}

TEST(IFSReaderBYU, BinaryWithLeadingOneInBothByteOrders)
{
    for (bool swapped : {false, true})
    {
        SCOPED_TRACE(swapped ? "swapped" : "native");
        const std::string bytes = BinaryBYU(swapped, true);
        // The leading 1, four counts, two range numbers, 12 coordinates and 4 connectivity entries
        // make 23 words of 4 bytes.
        ASSERT_EQ(bytes.size(), 92u);
        const std::string path = WriteFile("quad_bin.geo", bytes);
        XJIFSReaderBYU reader;
        ASSERT_TRUE(reader.IsKnownFileType(path.c_str()));
        // Init has not run yet, so these answers come from what IsKnownFileType found in the file.
        // It has to be called before them.
        EXPECT_TRUE(reader.IsBinary());
        EXPECT_TRUE(reader.HasLeadingOne());
        EXPECT_EQ(reader.GetSwapBytes(), swapped);
        ASSERT_TRUE(reader.Init(path.c_str())) << ErrorText(reader);
        Read r(reader);
        ASSERT_EQ(r.faceSets.GetNumItems(), 1);
        // Parts of a binary file are named "BYU part 1", where the text form gives "Part 1".
        EXPECT_STREQ(~r.names[0], "BYU part 1");
        EXPECT_EQ(r.Polygon(0, 0), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_FLOAT_EQ(r.nodes[0]->GetCoordinates()[1].x, 1.0f);
    }
    // Without the leading 1, recognised by the first part's first polygon
    // and the size, though the part count is 1 as well.
    const std::string path = WriteFile("quad_bin4.geo", BinaryBYU(true, false));
    XJIFSReaderBYU reader;
    ASSERT_TRUE(reader.IsKnownFileType(path.c_str()));
    EXPECT_FALSE(reader.HasLeadingOne());
    EXPECT_TRUE(reader.Init(path.c_str()));
}

TEST(IFSReaderBYU, BrokenCountsRangesAndNodesAreRefused)
{
    // The last field is what IsKnownFileType must answer. Recognition stops some of these files
    // early and lets others through, but Init has to refuse them all.
    struct Case
    {
        const char* what;
        std::string text;
        bool recognised;
    };
    const std::vector<Case> cases = {
        // The ranges add up to one polygon more than the count.
        {"ranges too long", std::string("1 4 1 4\n1 2\n") + kQuadNodes + "1 2 3 -4\n", false},
        {"node 9 of 4", std::string("1 4 1 4\n1 1\n") + kQuadNodes + "1 2 3 -9\n", true},
        {"node 0", std::string("1 4 1 4\n1 1\n") + kQuadNodes + "0 2 3 -4\n", true},
        // Counts far beyond what the file holds.
        {"huge node count", "1 1000000000 1 4\n1 1\n0 0 0\n1 2 3 -4\n", true},
        // The connectivity closes no polygon for the part.
        {"open polygon", std::string("1 4 1 4\n1 1\n") + kQuadNodes + "1 2 3 4\n", true},
        {"cut short", std::string("1 4 1 4\n1 1\n0 0 0 1 0"), true},
        {"negative count", "1 -4 1 4\n1 1\n", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = WriteFile("bad.geo", c.text);
        XJIFSReaderBYU reader;
        EXPECT_EQ(reader.IsKnownFileType(path.c_str()), c.recognised);
        EXPECT_FALSE(reader.Init(path.c_str()));
        // Whatever is wrong with the file, the reader ends with the same error code and a text
        // that names the path.
        EXPECT_EQ(ErrorCode(reader), 1401);
        EXPECT_TRUE(Contains(ErrorText(reader), "Error reading geometry from file: " + path));
        // No half-read part may remain after a failure.
        EXPECT_EQ(reader.GetNumIFS(), 0);
    }
    // A forged binary node count cannot match the file size.
    Words w;
    // These seven words take 28 bytes, while 0x20000000 nodes of three 4-byte coordinates would
    // need about 6.4 billion. Comparing the sizes is enough to refuse the file before anything is
    // read by that count.
    w.Int(1).Int(1).Int(0x20000000).Int(1).Int(4).Int(1).Int(1);
    const std::string path = WriteFile("forged.geo", w.Str());
    XJIFSReaderBYU reader;
    EXPECT_FALSE(reader.IsKnownFileType(path.c_str()));
    EXPECT_FALSE(reader.Init(path.c_str()));
    // The same for a node number in a binary file.
    const std::string badNode = WriteFile("badnode.geo", BinaryBYU(false, true, -5));
    // The size is right here, so the file is recognised. That node 5 of 4 does not exist comes out
    // only when Init reads the connectivity.
    EXPECT_TRUE(reader.IsKnownFileType(badNode.c_str()));
    EXPECT_FALSE(reader.Init(badNode.c_str()));
}

// ---------------------------------------------------------------------------
// 3D Studio ASCII

namespace
{
// The counts are given apart from the body, so a case can announce more vertices or faces than it
// goes on to list.
std::string Object3DS(const std::string& nameLine, int vertices, int faces, const std::string& body)
{
    return nameLine + "\nTri-mesh, Vertices: " + std::to_string(vertices) +
           "     Faces: " + std::to_string(faces) + "\n" + body;
}

const char* const kHeader3DS = "Ambient light color: Red=0.3 Green=0.3 Blue=0.3\n\n";

// One triangle with zero-based corners. The Y of 2.5 is a value to look for in the nodes, and the
// material and smoothing lines are there to be passed over on the way to the next object.
const char* const kTriangleBody = "Vertex list:\n"
                                  "Vertex 0:  X:0.0     Y:0.0     Z:0.0\n"
                                  "Vertex 1:  X:1.0     Y:0.0     Z:0.0\n"
                                  "Vertex 2:  X:0.0     Y:2.5     Z:0.0\n"
                                  "Face list:\n"
                                  "Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\n"
                                  "Material:\"r255g255b255a0\"\n"
                                  "Smoothing:  1\n";
} // namespace

TEST(IFSReader3DSAscii, NamedObjectsBecomePartsInLowerCase)
{
    const std::string text = std::string(kHeader3DS) +
                             Object3DS("Named object: \"Box01\"", 3, 1, kTriangleBody) +
                             Object3DS("Named object: plain", 3, 1, kTriangleBody);
    const std::string path = WriteFile("box.asc", text);
    XJIFSReader3DSAscii reader;
    EXPECT_TRUE(reader.IsKnownFileType(path.c_str()));
    ASSERT_TRUE(reader.Init(path.c_str())) << ErrorText(reader);
    Read r(reader);
    ASSERT_EQ(r.faceSets.GetNumItems(), 2);
    // A quoted name is taken over in lower case. The second object's name has no quotes, so that
    // part is named by its position.
    EXPECT_STREQ(~r.names[0], "box01");
    EXPECT_STREQ(~r.names[1], "Part 2");
    // Each object brings its own vertex list and so its own node set, unlike the BYU parts, which
    // share one.
    EXPECT_EQ(r.nodes.GetNumItems(), 2);
    EXPECT_EQ(r.Polygon(0, 0), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(r.nodes[1]->GetCoordinates()[2].y, 2.5f);
}

TEST(IFSReader3DSAscii, EmptyObjectGivesAnEmptyPart)
{
    const std::string path =
        WriteFile("empty.asc", std::string(kHeader3DS) + Object3DS("Named object: \"e\"", 0, 0,
                                                                   "Vertex list:\nFace list:\n"));
    XJIFSReader3DSAscii reader;
    ASSERT_TRUE(reader.Init(path.c_str())) << ErrorText(reader);
    Read r(reader);
    ASSERT_EQ(r.faceSets.GetNumItems(), 1);
    // An object with both counts at 0 is valid and still gives a part, so parts keep matching the
    // objects of the file. Negative counts are refused in the next test.
    EXPECT_EQ(r.faceSets[0]->GetNumPolygons(), 0);
}

TEST(IFSReader3DSAscii, BrokenObjectsAreRefused)
{
    // The code and text describe the cause, not the error the reader ends with.
    struct Case
    {
        const char* what;
        std::string object;
        int code;
        const char* text;
    };
    // Only vertices 0 and 1 exist here, so a face naming 7 or -1 is out of range at either end.
    const std::string twoVertices = "Vertex list:\nVertex 0: X:0 Y:0 Z:0\nVertex 1: X:1 Y:0 Z:0\n";
    const std::vector<Case> cases = {
        {"no tri-mesh", "Named object: \"a\"\nLight: 1\n", 1401,
         "Objects not consisting of tri-mesh polygons are not supported"},
        {"negative vertices", Object3DS("Named object: \"a\"", -3, 1, ""), 1007,
         "Number of vertices in object is negative"},
        {"negative faces", Object3DS("Named object: \"a\"", 3, -1, ""), 1007,
         "Number of faces in object is negative"},
        {"vertex past the nodes",
         Object3DS("Named object: \"a\"", 2, 1,
                   twoVertices + "Face list:\nFace 0: A:0 B:1 C:7 AB:1 BC:1 CA:1\n"),
         1401, "Face 0 refers to vertex 7 of 2"},
        {"negative face index",
         Object3DS("Named object: \"a\"", 2, 1,
                   twoVertices + "Face list:\nFace 0: A:0 B:-1 C:1 AB:1 BC:1 CA:1\n"),
         1401, "Face 0 refers to vertex -1 of 2"},
        // Counts far beyond the file: read until the file ends, never sized
        // for up front.
        {"huge vertex count", Object3DS("Named object: \"a\"", 2000000000, 1, twoVertices), 1105,
         "File read error"},
        {"huge face count",
         Object3DS("Named object: \"a\"", 2, 2000000000,
                   twoVertices + "Face list:\nFace 0: A:0 B:1 C:1 AB:1 BC:1 CA:1\n"),
         1105, "File read error"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = WriteFile("bad.asc", std::string(kHeader3DS) + c.object);
        XJIFSReader3DSAscii reader;
        EXPECT_FALSE(reader.Init(path.c_str()));
        // The outer error is 1401 in all cases. The cause is looked for in the complete text, once
        // by its own words and once by the general text for its code.
        EXPECT_EQ(ErrorCode(reader), 1401);
        const std::string text = ErrorText(reader);
        EXPECT_TRUE(Contains(text, c.text)) << text;
        EXPECT_TRUE(Contains(text, XJGetErrorText(c.code))) << text;
    }
}

TEST(IFSReader3DSAscii, FileWithoutObjectsFailsWithoutOwnError)
{
    const std::string path = WriteFile("none.asc", std::string(kHeader3DS) + "Nothing here\n");
    XJIFSReader3DSAscii reader;
    // The usual header lines are present, so they are not enough for recognition without an
    // object.
    EXPECT_FALSE(reader.IsKnownFileType(path.c_str()));
    EXPECT_FALSE(reader.Init(path.c_str()));
    XJError error;
    reader.GetError(error, false);
    EXPECT_EQ(error.GetCode(), 1401);
    // Nothing in the file was found to be wrong, it just holds no object, so no earlier error
    // stands behind the 1401.
    EXPECT_EQ(error.GetEarlier(), nullptr);
}

// ---------------------------------------------------------------------------
// GDF

namespace
{
// Writes three heading lines, the panel count and then four corner lines for each panel. The count
// line is passed separately from the number of panels, so that the two can disagree.
std::string GDF(const std::string& countLine, int panels)
{
    std::string text = "title\n1.0 9.81\n0 0\n" + countLine + "\n";
    for (int p = 0; p < panels; ++p)
    {
        // Panel p covers x from p to p + 1 and y from 0 to 1, its corners running round the
        // square.
        text += std::to_string(p) + " 0 0\n" + std::to_string(p + 1) + " 0 0\n";
        text += "\n"; // a single blank line is skipped
        text += std::to_string(p + 1) + " 1 0\n" + std::to_string(p) + " 1 0\n";
    }
    return text;
}
} // namespace

TEST(IFSReaderGDF, RecognisedByExtensionAndCount)
{
    const std::string gdf = WriteFile("model.gdf", GDF("2", 2));
    const std::string txt = WriteFile("model.txt", GDF("2", 2));
    XJIFSReaderGDF reader;
    EXPECT_TRUE(reader.IsKnownFileType(gdf.c_str()));
    // The content is the same as in the first file, so the extension alone decides here.
    EXPECT_FALSE(reader.IsKnownFileType(txt.c_str()));
    EXPECT_FALSE(reader.IsKnownFileType(WriteFile("zero.gdf", GDF("0", 0)).c_str()));

    ASSERT_TRUE(reader.Init(gdf.c_str())) << ErrorText(reader);
    Read r(reader);
    ASSERT_EQ(r.faceSets.GetNumItems(), 1);
    EXPECT_STREQ(~r.names[0], "GDF Geometry");
    EXPECT_EQ(r.faceSets[0]->GetNumPolygons(), 2);
    EXPECT_EQ(r.faceSets[0]->GetNumNodesPerPolygon(), 4);
    // Each panel brings its own four nodes even where two panels touch, so 2 panels give 8 nodes
    // and the second one uses 4 to 7.
    ASSERT_EQ(r.nodes[0]->GetNumNodes(), 8);
    EXPECT_EQ(r.Polygon(0, 1), (std::vector<int>{4, 5, 6, 7}));
    // Node 6 is the third corner of the second panel, (2, 1, 0).
    EXPECT_FLOAT_EQ(r.nodes[0]->GetCoordinates()[6].x, 2.0f);
}

TEST(IFSReaderGDF, HugeCountAndShortLinesAreRefused)
{
    // In turn: a count of a billion with one panel present, three panels announced and two given,
    // a negative count, and a corner line with two numbers instead of three.
    for (const std::string& text : {GDF("1000000000", 1), GDF("3", 2), GDF("-2", 0),
                                    std::string("t\n1\n0\n1\n0 0 0\n1 0\n1 1 0\n0 1 0\n")})
    {
        const std::string path = WriteFile("bad.gdf", text);
        XJIFSReaderGDF reader;
        EXPECT_FALSE(reader.Init(path.c_str()));
        EXPECT_EQ(ErrorCode(reader), 1401);
        EXPECT_TRUE(Contains(ErrorText(reader), "Error reading GDF " + path)) << ErrorText(reader);
    }
}

} // namespace test_ifs_reader_byu_3ds_gdf
