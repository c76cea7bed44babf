// The block primitives over the writer's files in both byte orders: the
// search, header values, the real-block readers with their mismatch texts,
// packed tensors with damaged counts, records cut short and the batched
// closing of released files.
#include "forge_fixtures.h"

#include <cmath>
#include <vector>

namespace test_forge_blocks
{
using forge_fixtures::ErrorText;
using forge_fixtures::Path;

// The parameter is the name of a fixture folder, "le" or "be". Each test thus runs on the same
// files in both byte orders and expects the same values.
class ForgeBlocks : public ::testing::TestWithParam<const char*>
{
  protected:
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. The caller
    // gets null on failure and must check it before reading.
    FILE* Open(const char* name)
    {
        FILE* f = reader.OpenBlockFile(Path(GetParam(), name).c_str());
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    // ReleaseFile may just put a file on the reader's list. This closes what a test has left there
    // while the reader still exists.
    void TearDown() override { reader.CloseReleasedFiles(); }
    NGForgeReader reader;
};

TEST_P(ForgeBlocks, FindsBlocksInOrderAndReadsTheirHeaders)
{
    FILE* f = Open("blocks.fg3");
    ASSERT_NE(f, nullptr);
    // The other byte order is detected from the first length.
    const bool little = std::string(GetParam()) == "le";
    // The first byte in memory of the value 1 is 1 on a little-endian host. There "le" expects no
    // swapping and "be" expects it; on a big-endian host it is the other way round.
    const unsigned one = 1;
    const bool hostLittle = *reinterpret_cast<const unsigned char*>(&one) == 1;
    EXPECT_EQ(reader.IsByteSwapped(), little != hostLittle);

    XJString found;
    // Names separated by | are alternatives, and the search goes on from the current file
    // position. The second call with the same list therefore finds .VALELTVOL, although .VALNOE
    // stands first in the list.
    ASSERT_TRUE(reader.FindBlock(f, ".VALNOE|.VALELTVOL|.VALELTSURF", &found));
    EXPECT_STREQ(~found, ".VALNOE");
    XJString header;
    // The calls follow the records of a block: FindBlock stops after the name, ReadBlockToChar
    // takes the header, and a float reader then takes the data. Leaving one out would make the
    // next call read the wrong record.
    ASSERT_TRUE(reader.ReadBlockToChar(f, header));
    EXPECT_STREQ(~NGForgeReader::GetHeaderValue(header, "TYPE"), "RE8");
    EXPECT_STREQ(~NGForgeReader::GetHeaderValue(header, "NBVAL"), "12");
    EXPECT_STREQ(~NGForgeReader::GetHeaderValue(header, "DIM"), "3");
    EXPECT_TRUE(NGForgeReader::GetHeaderValue(header, "UNIT").IsBlank());
    EXPECT_STREQ(~NGForgeReader::GetResultName(header), "Pressure");
    std::vector<float> v(36);
    // The count is in vectors: 12 nodes of 3 components fill 36 floats. The RE8 values are doubles
    // in the file and are narrowed to float.
    ASSERT_TRUE(reader.ReadFloatBlockVectors(f, v.data(), 12, "RE8"));
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_EQ(v[35], 35.0f);

    ASSERT_TRUE(reader.FindBlock(f, ".VALNOE|.VALELTVOL|.VALELTSURF", &found));
    EXPECT_STREQ(~found, ".VALELTVOL");
    ASSERT_TRUE(reader.ReadBlockToChar(f, header));
    EXPECT_STREQ(~NGForgeReader::GetResultName(header), "P");
    std::vector<float> s(10);
    ASSERT_TRUE(reader.ReadFloatBlock(f, s.data(), 10, "RE4"));
    EXPECT_EQ(s[9], 4.5f);

    // Not in the file: false at the end, with the short read seen.
    EXPECT_FALSE(reader.FindBlock(f, ".SYMETRIES"));
    EXPECT_TRUE(reader.IsShortRead());
    reader.ReleaseFile(f);
}

TEST_P(ForgeBlocks, LongNameKeepsItsFirst511CharactersAndTheNextRecord)
{
    FILE* f = Open("blocks.fg3");
    ASSERT_NE(f, nullptr);
    // The point and 510 letters make 511 characters, which is what the search keeps of a longer
    // name. The rest of that record must be skipped, or the header read next would start inside
    // the name.
    const std::string cut = "." + std::string(510, 'L');
    ASSERT_TRUE(reader.FindBlock(f, cut.c_str()));
    XJString header;
    ASSERT_TRUE(reader.ReadBlockToChar(f, header));
    EXPECT_STREQ(~header, "TYPE=RE4,NBVAL=1");
    float value = 0;
    ASSERT_TRUE(reader.ReadFloatBlock(f, &value, 1, "RE4"));
    EXPECT_EQ(value, 7.0f);
    reader.ReleaseFile(f);
}

TEST_P(ForgeBlocks, RecordCutAt511BytesIsAnError)
{
    FILE* f = Open("cut511.fg3");
    ASSERT_NE(f, nullptr);
    // False alone could also mean that the block is not in the file. The error text tells a
    // damaged record from a missing block.
    EXPECT_FALSE(reader.FindBlock(f, ".C"));
    EXPECT_EQ(ErrorText(reader), "Error reading character block.");
    reader.ReleaseFile(f);
}

TEST_P(ForgeBlocks, CountAndTypeMismatchesGiveTheirTexts)
{
    // The block .VALELTVOL holds 10 RE4 values, so 11 ask for 44 bytes where there are 40. The
    // block .VALNOE holds 36 RE8 values, or 288 bytes: 13 vectors would need 312 bytes and 37
    // single values 296.
    const struct
    {
        const char* block;
        int n;
        const char* type;
        bool vectors;
        const char* text;
    } cases[] = {
        {".VALELTVOL", 11, "RE4", false, "Number of nodes (RE4) not matching number of bytes."},
        {".VALNOE", 13, "RE8", true, "Number of nodes (RE8) not matching number of bytes."},
        {".VALNOE", 37, "RE8", false, "Number of nodes (RE8) not matching number of bytes."},
        {".BADTYPE", 1, "IN4", false, "Illegal type (RE4/RE8) specified"},
    };
    for (const auto& row : cases)
    {
        // Each row opens the file again, so its search starts at the beginning and does not depend
        // on where the failed read before it stopped.
        FILE* f = Open("blocks.fg3");
        ASSERT_NE(f, nullptr);
        XJString header;
        ASSERT_TRUE(reader.FindBlock(f, row.block) && reader.ReadBlockToChar(f, header));
        // Three floats per count are enough for the vector reader; the scalar reader needs a third
        // of that.
        std::vector<float> out(size_t(row.n) * 3);
        const bool ok = row.vectors ? reader.ReadFloatBlockVectors(f, out.data(), row.n, row.type)
                                    : reader.ReadFloatBlock(f, out.data(), row.n, row.type);
        EXPECT_FALSE(ok) << row.block << " " << row.n;
        EXPECT_EQ(reader.GetErrorCode(), 1007) << row.block;
        EXPECT_EQ(ErrorText(reader), row.text) << row.block << " " << row.n;
        reader.ReleaseFile(f);
    }
}

TEST_P(ForgeBlocks, PackedTensorsAverageTheirGroups)
{
    FILE* f = Open("blocks.fg3");
    ASSERT_NE(f, nullptr);
    XJString header;
    ASSERT_TRUE(reader.FindBlock(f, ".VALELTSURF") && reader.ReadBlockToChar(f, header));
    float items[12];
    int count = 0;
    // The 2 is the room in items, not floats, and count returns how many items were read. Each
    // item has six components, so two items fill all 12 floats.
    ASSERT_TRUE(reader.ReadFloatBlockPacked(f, items, 2, count, "RE8"));
    ASSERT_EQ(count, 2);
    const float want[12] = {1, 2, 3, 4, 5, 6, 20, 30, 40, 50, 60, 70};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(items[i], want[i]) << i;
    // RE4: multiplicity 0 is six zeros and takes one value.
    ASSERT_TRUE(reader.FindBlock(f, ".TENS4") && reader.ReadBlockToChar(f, header));
    ASSERT_TRUE(reader.ReadFloatBlockPacked(f, items, 2, count, "RE4"));
    ASSERT_EQ(count, 2);
    // The second item comes out as 1 to 6 only if the empty group before it is passed over by
    // exactly one value. Skipping a full tensor there would shift all that follows.
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(items[i], 0.0f);
        EXPECT_EQ(items[6 + i], float(i + 1));
    }
    reader.ReleaseFile(f);
}

// Both bounds of a packed record come from the file: the items must fit the
// caller's room and every group must lie inside the record.
TEST_P(ForgeBlocks, PackedTensorsPastTheirRoomOrRecordAreRejected)
{
    for (const char* block : {".MANY", ".PAST"})
    {
        FILE* f = Open("packed_bad.fg3");
        ASSERT_NE(f, nullptr);
        XJString header;
        ASSERT_TRUE(reader.FindBlock(f, block) && reader.ReadBlockToChar(f, header));
        // The room is the count the header announces, the same number a caller would use to size
        // its array.
        const int room = atoi(~NGForgeReader::GetHeaderValue(header, "NBVAL"));
        // Behind the room lie 64 more floats set to -1 as a guard. With a room of 2 that is 12
        // floats for items and 64 that must stay unchanged.
        std::vector<float> items(size_t(room) * 6 + 64, -1.0f);
        int count = 0;
        EXPECT_FALSE(reader.ReadFloatBlockPacked(f, items.data(), room, count, "RE8")) << block;
        EXPECT_EQ(reader.GetErrorCode(true), 1007) << block;
        // Nothing was written past the room announced.
        for (size_t i = size_t(room) * 6; i < items.size(); ++i)
            ASSERT_EQ(items[i], -1.0f) << block << " " << i;
        reader.ReleaseFile(f);
    }
}

TEST_P(ForgeBlocks, RecognisesAFileByItsFirstRecord)
{
    const struct
    {
        const char* name;
        bool known;
    } cases[] = {{"frame_ok.fg3", true},
                 {"frame_bad.fg3", false},
                 {"frame_long.fg3", false},
                 {"blocks.fg3", true},
                 {"dies.out", false}};
    // One reader checks all the files in turn. The known blocks.fg3 comes after two rejected ones,
    // so a rejection must not spoil the next check.
    for (const auto& row : cases)
    {
        XJStringArray names;
        names.Add(Path(GetParam(), row.name).c_str());
        EXPECT_EQ(reader.IsKnownDatabaseType(names), row.known) << row.name;
    }
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, ForgeBlocks, ::testing::Values("le", "be"));

TEST(ForgeReleasedFiles, TheSixthReleaseClosesAll)
{
    NGForgeReader reader;
    // The reader takes over the files it is given, and the test closes none of them itself. Up to
    // five stay open on the list.
    for (int i = 0; i < 5; ++i)
        reader.ReleaseFile(std::tmpfile());
    EXPECT_EQ(reader.GetNumReleasedFiles(), 5);
    // The sixth file is closed along with the five waiting, so the count drops to 0 and not to 1.
    reader.ReleaseFile(std::tmpfile());
    EXPECT_EQ(reader.GetNumReleasedFiles(), 0);
    reader.ReleaseFile(std::tmpfile());
    EXPECT_EQ(reader.GetNumReleasedFiles(), 1);
    // Close, also of a reader never opened, closes what is left.
    EXPECT_TRUE(reader.Close());
    EXPECT_EQ(reader.GetNumReleasedFiles(), 0);
}
} // namespace test_forge_blocks
