// The MultiSurf PAT, Riflex bottom-geometry and SWIFT++ readers.
#include "IFSTestFiles.h"

#include "XJOArray.h"
#include "XJODataInterfaceIFS.h"
#include "XJODisplayGeometry.h"
#include "XJOIFS.h"
#include "XJOIFSReaderMultiSurfPAT.h"
#include "XJOIFSReaderRiflexBottGeom.h"
#include "XJOIFSReaderSwift.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOValueTypes.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_ifs_reader_pat_riflex_swift
{

using namespace IFSTestFiles;

namespace
{
// Collects what a reader holds after a successful Init; one index picks the same part in the three
// arrays. The constructor uses EXPECT because gtest's fatal assertions cannot stand in a
// constructor, so a failed call does not stop the test, which has to check the counts before it
// indexes.
struct Read
{
    XJStringArray names;
    XJPartIFSPArray faceSets;
    XJNodesPArray nodes;
    explicit Read(XJIFSReader& reader)
    {
        EXPECT_TRUE(reader.GetIFS(faceSets, &names));
        EXPECT_TRUE(reader.GetNodes(nodes));
    }
    // Copies the node list into a vector so that one EXPECT_EQ compares length, order and values.
    // Neither part nor i is checked, so the polygon must exist.
    std::vector<int> Polygon(int part, int i) const
    {
        const XJPartIFS* ifs = faceSets[part];
        const int* p = ifs->GetPolygonNodes(i);
        return std::vector<int>(p, p + ifs->GetPolygonNodeCount(i));
    }
};

// One PAT row: a code-0 point, then length - 1 points of the colour.
std::string Row(int colour, int length, int y)
{
    // Row(3, 2, 1) gives "0 0.0 1.0 0.0" and "3 1.0 1.0 0.0". The leading 0 marks where a row
    // starts, so row lengths follow from the codes.
    std::string text;
    for (int k = 0; k < length; ++k)
        text += std::to_string(k == 0 ? 0 : colour) + " " + std::to_string(k) + ".0 " +
                std::to_string(y) + ".0 0.0\n";
    return text;
}

// Two patches of two rows of two points; the second is led by an extra
// code-0 point, as patches may be.
std::string TwoPatches(int colour1, int colour2)
{
    // The nine point lines count 1 to 4 for the first patch, 5 for the lone point and 6 to 9 for
    // the second patch. The title is no point line and takes no number.
    return "MultiSurf patch export\n" + Row(colour1, 2, 0) + Row(colour1, 2, 1) +
           "0 9.0 9.0 9.0\n" + Row(colour2, 2, 5) + Row(colour2, 2, 6);
}
} // namespace

// ---------------------------------------------------------------------------
// MultiSurf PAT

TEST(IFSReaderPAT, SameColourPatchesFormOnePart)
{
    const std::string path = WriteFile("same.pat", TwoPatches(3, 3));
    XJIFSReaderMultiSurfPAT reader;
    EXPECT_TRUE(reader.IsKnownFileType(path.c_str()));
    // The test writes no file under these two names, so the extension has to decide, whether in
    // small or capital letters.
    EXPECT_FALSE(reader.IsKnownFileType("model.patx"));
    EXPECT_TRUE(reader.IsKnownFileType("MODEL.PAT"));
    ASSERT_TRUE(reader.Init(path.c_str())) << ErrorText(reader);
    Read r(reader);
    ASSERT_EQ(r.faceSets.GetNumItems(), 1);
    EXPECT_STREQ(~r.names[0], "Part 1 (P3)");
    // Each patch of two rows by two points gives one quad, and no quad joins the last row of the
    // first patch to the first row of the second. In the first patch nodes 0 and 1 are the earlier
    // row, 2 and 3 the later one.
    ASSERT_EQ(r.faceSets[0]->GetNumPolygons(), 2);
    // Quads run (later row, earlier row) over compacted nodes.
    EXPECT_EQ(r.Polygon(0, 0), (std::vector<int>{2, 3, 1, 0}));
    ASSERT_EQ(r.nodes[0]->GetNumNodes(), 8);
    // Node IDs count point lines only; the lone code-0 point (5) is unused.
    const std::vector<int> ids(r.nodes[0]->GetIDArray()->GetData(),
                               r.nodes[0]->GetIDArray()->GetData() + 8);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9}));
    // Index 4 is the first point of the second patch, with y = 5. Had the lone point kept a place
    // among the nodes, y would be 9 here.
    EXPECT_FLOAT_EQ(r.nodes[0]->GetCoordinates()[4].y, 5.0f);
}

TEST(IFSReaderPAT, ColourChangeStartsANewPartWithItsColourGroup)
{
    const std::string path = WriteFile("two.pat", TwoPatches(3, 5));
    // Goes through the data interface because the property groups are asked of it, not of the
    // reader. The test does not delete the reader it creates here and gets it back through
    // GetReader after Open.
    XJDataIFSInterface face(new XJIFSReaderMultiSurfPAT, 106, nullptr);
    ASSERT_TRUE(face.Open(OneFile(path), nullptr)) << ErrorText(face);
    XJIFSReader* reader = face.GetReader();
    Read r(*reader);
    ASSERT_EQ(r.faceSets.GetNumItems(), 2);
    EXPECT_STREQ(~r.names[0], "Part 1 (P3)");
    EXPECT_STREQ(~r.names[1], "Part 2 (P5)");
    EXPECT_EQ(r.faceSets[1]->GetNumPolygons(), 1);

    const XJRef<XJPropertyGroupAPI> groupsRef(new XJPropertyGroupAPI);
    XJPropertyGroupAPI* groups = groupsRef.Get();
    ASSERT_TRUE(face.GetProperties(groups));
    ASSERT_EQ(groups->GetNumSubGroups(), 2);
    // One row per part: colour number 3 of the first patch is expected as blue, number 5 of the
    // second as cyan.
    const int expectedColour[2][3] = {{0, 0, 255}, {0, 255, 255}};
    for (int p = 0; p < 2; ++p)
    {
        const XJPropertyGroupAPI* g =
            dynamic_cast<const XJPropertyGroupAPI*>(groups->GetSubGroup(p));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetGroupType(), 119);
        EXPECT_EQ(g->GetTargetID(0), -1);
        EXPECT_EQ(g->GetTargetID(1), 0);
        EXPECT_EQ(g->GetTargetID(2), 1);
        // The last target is the part number counted from 1, so it tells the two groups apart; the
        // three before it are the same in both.
        EXPECT_EQ(g->GetTargetID(3), p + 1);
        // The default (1, 1, 1) shares no component with the expected colours, which hold 0 or
        // 255, so a group without this property fails instead of passing by chance.
        const XJColor colour = g->GetColor(16026, XJColor(1, 1, 1));
        EXPECT_EQ(colour.r, expectedColour[p][0]);
        EXPECT_EQ(colour.g, expectedColour[p][1]);
        EXPECT_EQ(colour.b, expectedColour[p][2]);
        EXPECT_EQ(g->GetColor(16025, XJColor(1, 1, 1)).b, expectedColour[p][2]);
    }
}

TEST(IFSReaderPAT, PatchOfThreeRowsOfFourGivesSixQuads)
{
    // Three rows of four points give (3 - 1) * (4 - 1) = 6 quads. There is no title and no lone
    // point, so the patch starts with the first line and ends with the file.
    const std::string path = WriteFile("grid.pat", Row(2, 4, 0) + Row(2, 4, 1) + Row(2, 4, 2));
    XJIFSReaderMultiSurfPAT reader;
    ASSERT_TRUE(reader.Init(path.c_str()));
    Read r(reader);
    ASSERT_EQ(r.faceSets.GetNumItems(), 1);
    EXPECT_EQ(r.faceSets[0]->GetNumPolygons(), 6);
    EXPECT_EQ(r.nodes[0]->GetNumNodes(), 12);
    // The last quad lies between row 1 (nodes 4 to 7) and row 2 (nodes 8 to 11): 10 and 11 from
    // the later row, then 7 and 6 back along the earlier one.
    EXPECT_EQ(r.Polygon(0, 5), (std::vector<int>{10, 11, 7, 6}));
}

TEST(IFSReaderPAT, RaggedPatchEndsTheReadingKeepingEarlierParts)
{
    // The second patch has 5 points for rows of 2.
    const std::string path = WriteFile("ragged.pat", Row(3, 2, 0) + Row(3, 2, 1) + "0 9 9 9\n" +
                                                         Row(4, 2, 5) + Row(4, 3, 6));
    XJIFSReaderMultiSurfPAT reader;
    // Init still succeeds because the first patch is complete. The second has 2 + 3 = 5 points,
    // which cannot be cut into rows of 2, so no part with colour 4 appears.
    ASSERT_TRUE(reader.Init(path.c_str()));
    Read r(reader);
    ASSERT_EQ(r.faceSets.GetNumItems(), 1);
    EXPECT_STREQ(~r.names[0], "Part 1 (P3)");
}

TEST(IFSReaderPAT, FileWithoutPointLinesFails)
{
    // A point line has four numbers, a code and three coordinates, so neither the title nor the
    // line of three numbers counts as one.
    const std::string path = WriteFile("empty.pat", "title only\n1 2 3\n");
    XJIFSReaderMultiSurfPAT reader;
    EXPECT_FALSE(reader.Init(path.c_str()));
    EXPECT_TRUE(Contains(ErrorText(reader), "No valid data found on file"));

    XJIFSReaderMultiSurfPAT missing;
    EXPECT_FALSE(missing.Init(TempPath("missing.pat").c_str()));
    EXPECT_EQ(ErrorCode(missing), 1401);
}

// ---------------------------------------------------------------------------
// Riflex bottom geometry

namespace
{
std::string Riflex(const std::string& gridLine, const std::string& elevations)
{
    // The grid line holds the counts in x and y, the extent in x, the extent in y, then the
    // spacing in x and y. Lines that begin with a quote are comments, and the origin line mixes
    // commas and blanks to show that both separate values.
    return "' Bottom geometry\nBOTTOM GEOMETRY GRID\n" + gridLine + "\n' origin\n0.0, 0.0 0.0\n" +
           elevations;
}

XJRiflexGrid Grid(double dDGX)
{
    XJRiflexGrid grid;
    // The fields not set below stay 0, so the extent starts at 0 in both directions. Three points
    // over 20 need a spacing of 20 / (3 - 1) = 10, which dDGX either meets or misses.
    std::memset(&grid, 0, sizeof(grid));
    grid.iNGX = 3;
    grid.iNGY = 2;
    grid.dXsmax = 20.0;
    grid.dYsmax = 10.0;
    grid.dDGX = dDGX;
    grid.dDGY = 10.0;
    return grid;
}
} // namespace

TEST(IFSReaderRiflex, SpacingMustMatchTheExtentWithinTolerance)
{
    // An error of 0.00005 on a spacing of 10 passes and one of 0.001 does not, so the tolerance
    // lies between them.
    EXPECT_TRUE(XJIFSReaderRiflexBottGeom::ValidateGrid(Grid(10.0)));
    EXPECT_TRUE(XJIFSReaderRiflexBottGeom::ValidateGrid(Grid(10.00005)));
    EXPECT_FALSE(XJIFSReaderRiflexBottGeom::ValidateGrid(Grid(10.001)));
    XJRiflexGrid one = Grid(20.0);
    // A single point in x leaves no interval, and the extent divided by 1 - 1 has no value, so the
    // grid is refused whatever its spacing.
    one.iNGX = 1;
    EXPECT_FALSE(XJIFSReaderRiflexBottGeom::ValidateGrid(one));
}

TEST(IFSReaderRiflex, GridGivesQuadsAndElevationsInMetres)
{
    // The six elevations are spread over lines with an ampersand, a comment line and a comma
    // between them, yet must come out as one run. They are given in millimetres: the last, 2500,
    // becomes z = 2.5.
    const std::string path =
        WriteFile("bottom.dat", Riflex("3 2 0.0 20.0 0.0 10.0 10.0 10.0",
                                       "1000 2000 &\n3000\n' c\n4000, 5000 2500\n"));
    XJIFSReaderRiflexBottGeom reader;
    EXPECT_TRUE(reader.IsKnownFileType(path.c_str()));
    ASSERT_TRUE(reader.Init(path.c_str())) << ErrorText(reader);
    Read r(reader);
    ASSERT_EQ(r.faceSets.GetNumItems(), 1);
    EXPECT_STREQ(~r.names[0], "RiflexBottGeom");
    ASSERT_EQ(r.faceSets[0]->GetNumPolygons(), 2);
    // Nodes are numbered along x first, 0 to 2 at y = 0 and 3 to 5 at y = 10. The first quad runs
    // along its lower edge (0, 1) and back along the upper one (4, 3).
    EXPECT_EQ(r.Polygon(0, 0), (std::vector<int>{0, 1, 4, 3}));
    EXPECT_EQ(r.Polygon(0, 1), (std::vector<int>{1, 2, 5, 4}));
    const XJNodes* nodes = r.nodes[0];
    ASSERT_EQ(nodes->GetNumNodes(), 6);
    EXPECT_FALSE(nodes->HasIDs());
    EXPECT_FLOAT_EQ(nodes->GetCoordinates()[5].z, 2.5f);
    EXPECT_FLOAT_EQ(nodes->GetCoordinates()[4].x, 10.0f);
    EXPECT_FLOAT_EQ(nodes->GetCoordinates()[4].y, 10.0f);
    EXPECT_FLOAT_EQ(nodes->GetCoordinates()[0].z, 1.0f);
}

TEST(IFSReaderRiflex, BadGridsAndElevationsAreRefused)
{
    // The flag recognised says which step has to refuse the text: false when IsKnownFileType
    // already rejects the header, true when the header passes and Init has to fail on the grid
    // size or the elevations.
    struct Case
    {
        const char* what;
        std::string text;
        bool recognised;
    };
    // The huge grid is consistent, as 99999 / (100000 - 1) = 1, but its 10,000,000,000 nodes
    // exceed a 32-bit int, so the product of the counts must not be trusted before it is compared
    // with the file.
    const std::vector<Case> cases = {
        {"fractional count", Riflex("3.5 2 0 20 0 10 10 10", "1 2 3 4 5 6 7\n"), false},
        {"spacing off", Riflex("3 2 0 20 0 10 10.001 10", "1 2 3 4 5 6\n"), false},
        {"count beyond int", Riflex("1e20 2 0 20 0 10 10 10", "1 2 3 4 5 6\n"), false},
        // A valid header whose grid the file cannot hold.
        {"huge grid", Riflex("100000 100000 0 99999 0 99999 1 1", "1 2 3 4 5 6\n"), true},
        {"non-integer elevation", Riflex("3 2 0 20 0 10 10 10", "1 2 3.5 4 5 6\n"), true},
        {"too few elevations", Riflex("3 2 0 20 0 10 10 10", "1 2 3 4 5\n"), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = WriteFile("bad.dat", c.text);
        XJIFSReaderRiflexBottGeom reader;
        EXPECT_EQ(reader.IsKnownFileType(path.c_str()), c.recognised);
        if (c.recognised)
        {
            EXPECT_FALSE(reader.Init(path.c_str()));
            EXPECT_EQ(ErrorCode(reader), 1401);
            EXPECT_EQ(reader.GetNumIFS(), 0);
        }
    }
}

// ---------------------------------------------------------------------------
// SWIFT++

TEST(IFSReaderSwift, TriInLowerCaseIsRead)
{
    // Blank lines after the magic word and between vertices are skipped. The two counts are 4
    // vertices and 2 triangles, in that order.
    const std::string path =
        WriteFile("m.tri", "tri\n\n4\n2\n0 0 0\n1 0 0\n\n0 1 0\n1 1 0\n0 1 2\n1 3 2");
    XJIFSReaderSwift reader;
    EXPECT_TRUE(reader.IsKnownFileType(path.c_str()));
    ASSERT_TRUE(reader.Init(path.c_str())) << ErrorText(reader);
    Read r(reader);
    ASSERT_EQ(r.faceSets.GetNumItems(), 1);
    EXPECT_STREQ(~r.names[0], "SWIFT++ TRI Geometry");
    EXPECT_EQ(r.faceSets[0]->GetNumNodesPerPolygon(), 3);
    // The last line counts without a line break.
    EXPECT_EQ(r.Polygon(0, 1), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(r.nodes[0]->GetNumNodes(), 4);
}

TEST(IFSReaderSwift, PolyHoldsPolygonsOfAnySize)
{
    // Each polygon line begins with its own node count: "4 0 2 3 4" is a polygon of four nodes, 0,
    // 2, 3 and 4, and the leading 4 is not an index.
    const std::string path =
        WriteFile("m.poly", "POLY\n5\n2\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n2 2 0\n3 0 1 2\n4 0 2 3 4\n");
    XJDataIFSInterface face(new XJIFSReaderSwift, 109, nullptr);
    ASSERT_TRUE(face.Open(OneFile(path), nullptr)) << ErrorText(face);
    Read r(*face.GetReader());
    ASSERT_EQ(r.faceSets.GetNumItems(), 1);
    EXPECT_STREQ(~r.names[0], "SWIFT++ POLY Geometry");
    ASSERT_EQ(r.faceSets[0]->GetNumPolygons(), 2);
    EXPECT_EQ(r.Polygon(0, 1), (std::vector<int>{0, 2, 3, 4}));
}

TEST(IFSReaderSwift, BadMagicConnectivityAndIndicesAreRefused)
{
    // One polygon of 256 nodes over three vertices. The indices k % 3 stay within 0 to 2 and the
    // line is complete, so the node count is the one thing left to refuse.
    std::string wide = "POLY\n3\n1\n0 0 0\n1 0 0\n0 1 0\n256";
    for (int k = 0; k < 256; ++k)
        wide += " " + std::to_string(k % 3);
    struct Case
    {
        const char* what;
        std::string name;
        std::string text;
        std::string message;
    };
    // With three vertices the valid indices are 0 to 2, so 3 is the first one past the end. The
    // same mistake gives a connectivity message in a POLY file and a reading error in a TRI file,
    // hence a message per case.
    const std::vector<Case> cases = {
        {"quad magic", "q.tri", "QUAD\n3\n1\n0 0 0\n1 0 0\n0 1 0\n0 1 2\n",
         "SWIFT++ magic number erroneous: QUAD"},
        {"short poly line", "s.poly", "POLY\n3\n1\n0 0 0\n1 0 0\n0 1 0\n4 0 1 2\n",
         "Connectivity error detected in SWIFT++ file "},
        {"poly index past the nodes", "p.poly", "POLY\n3\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n",
         "Connectivity error detected in SWIFT++ file "},
        {"poly of 256 nodes", "w.poly", wide, "Connectivity error detected in SWIFT++ file "},
        {"tri index past the nodes", "t.tri", "TRI\n3\n1\n0 0 0\n1 0 0\n0 1 0\n0 1 3\n",
         "Error reading SWIFT++ TRI file "},
        {"negative tri index", "n.tri", "TRI\n3\n1\n0 0 0\n1 0 0\n0 1 0\n0 -1 2\n",
         "Error reading SWIFT++ TRI file "},
        {"bad vertex", "v.tri", "TRI\n3\n1\n0 0 0\n1 x 0\n0 1 0\n0 1 2\n",
         "Error reading SWIFT++ file "},
        // Counts far beyond the file end with it, not in an allocation.
        {"huge counts", "h.tri", "TRI\n2000000000\n2000000000\n0 0 0\n",
         "Error reading geometry from file: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = WriteFile(c.name, c.text);
        XJIFSReaderSwift reader;
        EXPECT_FALSE(reader.Init(path.c_str()));
        EXPECT_EQ(ErrorCode(reader), 1401);
        const std::string text = ErrorText(reader);
        EXPECT_TRUE(Contains(text, c.message)) << text;
        EXPECT_EQ(reader.GetNumIFS(), 0);
    }
}

TEST(IFSReaderRiflex, ElevationLinesAreReadWhole)
{
    // All values on one line, longer than any line buffer would be.
    const std::string line = std::string(3 << 20, ' ') + "1000 2000 3000 4000 5000 2500\n";
    // The padding is 3 << 20 = 3,145,728 blanks, so the six values start past 3 MiB. The check on
    // node 5 needs the last of them, which shows that the line was not cut.
    const std::string path = WriteFile("long.dat", Riflex("3 2 0.0 20.0 0.0 10.0 10.0 10.0", line));
    XJIFSReaderRiflexBottGeom reader;
    ASSERT_TRUE(reader.Init(path.c_str())) << ErrorText(reader);
    Read r(reader);
    EXPECT_FLOAT_EQ(r.nodes[0]->GetCoordinates()[5].z, 2.5f);
}

} // namespace test_ifs_reader_pat_riflex_swift
