// Raw data sections of a new binary file go straight to the file behind a
// gap for their header record; the bytes are those of a section gathered
// in memory first, and a header of the wrong size is an error, not a
// damaged file.
#include "XJOElementTypes.h"
#include "XJONumericArrays.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFResultBlock.h"

#include "XJFTestFiles.h"
#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_xjf_direct_sections
{

using namespace XJFTestFiles;

// Nodes with IDs, elements of two groups with IDs, a result without IDs
// and a result with them: every form of record the three blocks write.
bool WriteBlocks(XJFParser& parser)
{
    const float xyz[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    // The node IDs start at 5 while the elements below refer to nodes 0 to 3: connectivity is
    // given as positions in the node arrays, not as IDs.
    const int nodeIDs[4] = {5, 6, 7, 8};
    XJFNodeBlock nodes(&parser, 1);
    if (!nodes.SetNodes(xyz, 4, nodeIDs) || !nodes.WriteBlock())
        return false;

    XJFElementBlock elements(&parser, 1);
    elements.SetNodeBlockID(1);
    elements.SetName("Plate");
    elements.SetPartID(3);
    const int quad[4] = {0, 1, 2, 3};
    const int beams[4] = {0, 1, 1, 2};
    const int quadID[1] = {10};
    const int beamIDs[2] = {11, 12};
    // A quad and a beam do not share a group, so the two calls make groups 0 and 1. The beams' 4
    // is the cross section ID that the reading part of the test looks for in group 1.
    if (!elements.AddElements(XJET_Quad, quad, 1, quadID, -1, -1) ||
        !elements.AddElements(XJET_Beam, beams, 2, beamIDs, 4, 5) || !elements.WriteBlock())
        return false;

    const float values[3] = {1.5f, -2.0f, 3.25f};
    const int valueIDs[3] = {10, 11, 12};
    XJFResultBlock plain(&parser, 7);
    plain.SetDimension(1);
    plain.SetMapping(1);
    plain.SetMapToBlockID(1);
    XJFResultBlock withIDs(&parser, 8);
    withIDs.SetDimension(1);
    withIDs.SetMapping(1);
    withIDs.SetMapToBlockID(1);
    // The chain finishes one block before it starts the next, so both callers get the same block
    // order, which the byte comparison depends on.
    return plain.SetResults(values, 3, nullptr) && plain.WriteBlock() &&
           withIDs.SetResults(values, 3, valueIDs) && withIDs.WriteBlock();
}

// Compares the two writing routes byte for byte, then parses one file in full, since two files
// could also agree on the same wrong bytes.
TEST(XjfDirectSections, SameBytesAsAGatheredSection)
{
    corvex_test::TempFolder scratch("xjfdirect_");
    const std::string direct = scratch.Path("direct.xjf");
    const std::string gathered = scratch.Path("gathered.xjf");
    {
        XJFParser writer;
        writer.SetOutputFileName(direct.c_str());
        ASSERT_TRUE(writer.CreateOutputFile(true, false));
        ASSERT_TRUE(WriteBlocks(writer)) << Description(writer);
        ASSERT_TRUE(writer.CloseOutputFile());
    }
    {
        // A file opened for appending cannot leave gaps: its sections are
        // gathered first.
        XJFParser header;
        // AppendFile is given a file that holds no blocks yet: a first parser creates it and
        // closes it again at once.
        header.SetOutputFileName(gathered.c_str());
        ASSERT_TRUE(header.CreateOutputFile(true, false));
        ASSERT_TRUE(header.CloseOutputFile());
        XJFParser appender;
        ASSERT_TRUE(appender.AppendFile(gathered.c_str()));
        ASSERT_TRUE(WriteBlocks(appender)) << Description(appender);
        ASSERT_TRUE(appender.CloseOutputFile());
    }
    const std::string bytes = ReadFile(direct);
    // Without a lower bound on the size, two empty files would pass as equal.
    EXPECT_GT(bytes.size(), 200u);
    EXPECT_EQ(bytes, ReadFile(gathered));

    XJFParser reader(nullptr, direct.c_str());
    reader.SetQuickScan(false);
    ASSERT_TRUE(reader.ParseFile(nullptr)) << Description(reader);
    auto* elements = static_cast<XJFElementBlock*>(reader.FindBlock(XJF_BLOCK_ELEMENTS, 1));
    ASSERT_TRUE(elements && elements->ReadBlock());
    ASSERT_EQ(elements->GetNumGroups(), 2);
    EXPECT_EQ(elements->GetGroup(1)->m_iCrossSectionID, 4);
    EXPECT_EQ(Items(elements->GetGroup(1)->m_ids), (std::vector<int>{11, 12}));
}

// Both directions of mismatch are tried. The data section is right in each, its two ints making
// the 8 bytes that FinishWriteDataBlock reports, so the header alone causes the error.
TEST(XjfDirectSections, AHeaderOfAnotherSizeIsAWriteError)
{
    corvex_test::TempFolder scratch("xjfdirect_");
    const struct
    {
        int announced, written;
    } cases[] = {{12, 8}, {8, 12}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.announced);
        XJFParser writer;
        writer.SetOutputFileName(scratch.Path("header.xjf").c_str());
        ASSERT_TRUE(writer.CreateOutputFile(true, false));
        ASSERT_TRUE(writer.StartWriteDataBlock(8, c.announced));
        ASSERT_TRUE(writer.WriteInt(1) && writer.WriteInt(2));
        int size = 0;
        ASSERT_TRUE(writer.FinishWriteDataBlock(&size));
        EXPECT_EQ(size, 8);
        // Three ints are 12 bytes, enough for the longer case; the shorter one writes the first
        // two. WriteBytes accepts either length, and the mismatch comes to light in
        // WriteDataBlock.
        const int header[3] = {c.written, size, 0};
        ASSERT_TRUE(writer.WriteBytes(header, c.written));
        EXPECT_FALSE(writer.WriteDataBlock());
        EXPECT_EQ(writer.GetErrorCode(), 1106);
    }
}

// The section gets its 4 bytes but is neither finished nor given a header. Closing must then
// report the same 1106 as a header of the wrong size.
TEST(XjfDirectSections, AnUnfinishedSectionFailsTheClose)
{
    corvex_test::TempFolder scratch("xjfdirect_");
    XJFParser writer;
    writer.SetOutputFileName(scratch.Path("open.xjf").c_str());
    ASSERT_TRUE(writer.CreateOutputFile(true, false));
    ASSERT_TRUE(writer.StartWriteDataBlock(4, 8));
    ASSERT_TRUE(writer.WriteInt(1));
    EXPECT_FALSE(writer.CloseOutputFile());
    EXPECT_EQ(writer.GetErrorCode(), 1106);
}

} // namespace test_xjf_direct_sections
