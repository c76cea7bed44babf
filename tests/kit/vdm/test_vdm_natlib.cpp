/*
 * Drives the native binary library through real files in the temporary directory, mostly through a
 * vdm_DataFun backed by a vdm_NatLib, and also exercises the block layer vdm_NatLibio by itself.
 * Lib holds the two objects for one scope, writeSample and checkSample make and check one known
 * library, and bigEndianFile and recordFile lay out by hand formats the writer here does not
 * produce. Raw bytes are reached through slurp, spill and the word helpers. The fixed offsets
 * follow from a 28-byte header, an 816-byte base and two equal tables, so a layout change touches
 * the builders, the layout test and the damage cases together.
 */
#include "kit/kit_test_util.h"
#include "vdm_attribute.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_natlib.h"
#include "vdm_natlibio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace test_vdm_natlib
{
using kittest::ReportCapture;

// The name has to differ between tests that may run at the same time, since they all share one
// directory.
std::string tempPath(const char* name)
{
    return ::testing::TempDir() + "natlib_" + name + ".vdm";
}

// A file that cannot be opened and a file of no bytes both come back as an empty vector, so
// callers that index into the result rely on the file having been written before.
std::vector<unsigned char> slurp(const std::string& path)
{
    std::vector<unsigned char> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

// Returns void because a fatal assertion needs it. A failed ASSERT leaves just this helper, and
// the calling test goes on.
void spill(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Copies the bytes instead of casting the pointer because the words are not aligned: the base
// starts at byte 28, which is no multiple of 8. The value is taken in the machine's own byte
// order, and at + 8 must not pass the end of b, as nothing checks it.
int64_t word64(const std::vector<unsigned char>& b, size_t at)
{
    int64_t v = 0;
    std::memcpy(&v, b.data() + at, 8);
    return v;
}

void setWord64(std::vector<unsigned char>& b, size_t at, int64_t v)
{
    std::memcpy(b.data() + at, &v, 8);
}

// The two handles share one lifetime: df is made first, nat second, and the constructor ties them
// together. Several tests return without a Close and leave the release to the destructor.
struct Lib
{
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_NatLib* nat = vdm_NatLibBegin();
    Lib() { vdm_NatLibDataFun(nat, df); }
    ~Lib()
    {
        // Ended in the reverse order of their making, so the data function object still stands
        // while the library attached to it goes.
        vdm_NatLibEnd(nat);
        vdm_DataFunEnd(df);
    }
    // A copy would end the same two handles a second time.
    Lib(const Lib&) = delete;
    Lib& operator=(const Lib&) = delete;

    // Status 1 reads an existing file, 2 makes a new one and 3 changes an existing one. The status
    // must be set before the open that uses it. The error code is returned, 0 for success.
    int open(const std::string& path, int status)
    {
        vdm_DataFunSetStatus(df, status);
        vdm_DataFunOpen(df, 0, path.c_str(), VDM_NATIVE);
        return vdm_DataFunError(df);
    }
    // Defines a dataset and, when data is given, writes its values at once; data must then hold
    // lrec values of the type. With a null pointer the dataset is just declared. The index starts
    // at -1, which no valid dataset has.
    int def(const char* name, int64_t lrec, int nrow, int ncol, int type, const void* data)
    {
        int idst = -1;
        vdm_DataFunDefDataset(df, name, lrec, nrow, ncol, type, &idst);
        if (data)
            vdm_DataFunWriteDataset(df, idst, data);
        return idst;
    }
    // The text starts empty, so an inquiry that fills nothing in gives an empty name instead of
    // stray bytes.
    std::string name(int idst)
    {
        char text[256] = "";
        int64_t lrec;
        int nrow, ncol, type;
        vdm_DataFunInqDataset(df, idst, text, &lrec, &nrow, &ncol, &type);
        return text;
    }
    int num()
    {
        int n = 0;
        vdm_DataFunNumDataset(df, &n);
        return n;
    }
};

/* A small library: integers with two attributes, doubles, text. */
void writeSample(const std::string& path)
{
    Lib l;
    ASSERT_EQ(l.open(path, 2), 0);
    // Six values for 3 rows by 2 columns. The negative number and 400000, which needs more than 16
    // bits, make a wrong byte order or width visible.
    const int ints[6] = {1, -2, 3, 400000, 5, 6};
    int i = l.def("X.N", 6, 3, 2, SYS_INTEGER, ints);
    int iatt;
    vdm_DataFunDefAttribute(l.df, i, "Contents", 5, SYS_TEXT, &iatt);
    vdm_DataFunSetAttVal(l.df, i, iatt, "Nodes");
    const int counts[2] = {7, 8};
    vdm_DataFunDefAttribute(l.df, i, "Counts", 2, SYS_INTEGER, &iatt);
    vdm_DataFunSetAttVal(l.df, i, iatt, counts);
    // 1e300 is beyond the range of a float, so a pass through single precision could not go
    // unnoticed.
    const double d[3] = {1.5, -2.25, 1e300};
    l.def("S.E:2", 3, 1, 3, SYS_DOUBLE, d);
    // Type 0 with no length stands for a dataset without values; it must still keep its place in
    // the list.
    l.def("EMPTY.T", 0, 0, 0, 0, nullptr);
    vdm_DataFunClose(l.df);
    ASSERT_EQ(vdm_DataFunError(l.df), 0);
}

// Expects exactly what writeSample wrote, dataset by dataset in the order of definition. The
// capture is declared before Lib, so it outlives the library's destructor.
void checkSample(const std::string& path)
{
    ReportCapture cap;
    Lib l;
    ASSERT_EQ(l.open(path, 1), 0);
    ASSERT_EQ(l.num(), 3);
    EXPECT_EQ(l.name(0), "X.N");
    EXPECT_EQ(l.name(1), "S.E:2");
    EXPECT_EQ(l.name(2), "EMPTY.T");
    int ints[6] = {};
    vdm_DataFunReadDataset(l.df, 0, ints);
    EXPECT_EQ(vdm_DataFunError(l.df), 0);
    EXPECT_EQ(ints[3], 400000);
    EXPECT_EQ(ints[1], -2);
    double d[3] = {};
    vdm_DataFunReadDataset(l.df, 1, d);
    EXPECT_EQ(d[0], 1.5);
    EXPECT_EQ(d[1], -2.25);
    EXPECT_EQ(d[2], 1e300);
    int natt = 0;
    vdm_DataFunNumAttribute(l.df, 0, &natt);
    ASSERT_EQ(natt, 2);
    char text[300] = "";
    vdm_DataFunAttValue(l.df, 0, 0, text);
    EXPECT_STREQ(text, "Nodes");
    int counts[2] = {};
    vdm_DataFunAttValue(l.df, 0, 1, counts);
    EXPECT_EQ(counts[0], 7);
    EXPECT_EQ(counts[1], 8);
    int nodes = 0;
    // The count of 2 agrees with the two columns of X.N, whose 6 values stand in 3 rows.
    vdm_DataFunGetNumEntities(l.df, 1, &nodes);
    EXPECT_EQ(nodes, 2);
    vdm_DataFunClose(l.df);
    EXPECT_EQ(vdm_DataFunError(l.df), 0);
    // a clean read and close reports nothing, not even from freeing
    EXPECT_TRUE(cap.reports().empty());
}

TEST(VdmNatLib, NewFileLayoutAndRoundTrip)
{
    const std::string path = tempPath("layout");
    writeSample(path);
    std::vector<unsigned char> b = slurp(path);
    ASSERT_GE(b.size(), 66412u);
    // The magic number takes 4 bytes, not 8 like the words of the base.
    int32_t magic;
    std::memcpy(&magic, b.data(), 4);
    EXPECT_EQ(magic, 32411);
    // base record at 28: format 5, little-endian writer, 3 datasets, then
    // both tables right after it
    EXPECT_EQ(word64(b, 28), 5);
    // The addresses follow from each other: 28 + 816 = 844 for the address table, 844 + 32784 =
    // 33628 for the size table and 33628 + 32784 = 66412 for the first free byte. Each table takes
    // 4096 entries of 8 bytes plus a 16-byte link, which is 32784.
    EXPECT_EQ(word64(b, 36), 1);
    EXPECT_EQ(word64(b, 44), 3);
    EXPECT_EQ(word64(b, 52), 844);
    EXPECT_EQ(word64(b, 60), 32784);
    EXPECT_EQ(word64(b, 68), 33628);
    EXPECT_EQ(word64(b, 76), 32784);
    EXPECT_EQ(word64(b, 84), 447);
    // the first data block is the first one after the tables
    // the first data chain is the first block after the tables; its
    // information record names it
    const size_t rec = (size_t)word64(b, 844);
    // The information record lies behind the data chain, because the values took the first block
    // after the tables.
    ASSERT_GT(rec, 66412u);
    // The record opens with three words, 24 bytes in all, and the name follows them.
    EXPECT_EQ(word64(b, rec), 24);
    EXPECT_EQ(word64(b, rec + 8), 66412);
    // Six integers of 4 bytes and the 16-byte link that ends a block.
    EXPECT_EQ(word64(b, rec + 16), 24 + 16);
    EXPECT_STREQ((const char*)b.data() + rec + 24, "X.N");
    // The header word at 20 holds the end of the file, so it must grow with each appended block.
    EXPECT_EQ(word64(b, 20), (int64_t)b.size());
    checkSample(path);
    std::remove(path.c_str());
}

TEST(VdmNatLib, EmptyNewLibraryReopens)
{
    const std::string path = tempPath("empty");
    {
        Lib l;
        ASSERT_EQ(l.open(path, 2), 0);
        vdm_DataFunClose(l.df);
        ASSERT_EQ(vdm_DataFunError(l.df), 0);
    }
    std::vector<unsigned char> b = slurp(path);
    // Both tables are written in full even when there is no dataset, so the smallest library
    // already takes 66412 bytes.
    EXPECT_EQ(word64(b, 20), 66412);
    EXPECT_EQ(b.size(), 66412u);
    Lib l;
    EXPECT_EQ(l.open(path, 1), 0);
    EXPECT_EQ(l.num(), 0);
    std::remove(path.c_str());
}

/* Writes the sample library as a big-endian machine would: every number
   reversed, names and text left as they are. */
void putBig(std::vector<unsigned char>& b, size_t at, int64_t v, int bytes)
{
    // Puts the highest byte first. The cast to unsigned makes the shift well defined for negative
    // values: -2 in 4 bytes becomes ff ff ff fe.
    for (int i = 0; i < bytes; i++)
        b[at + (size_t)i] = (unsigned char)((uint64_t)v >> (8 * (bytes - 1 - i)));
}

std::vector<unsigned char> bigEndianFile()
{
    const int64_t table = 4096 * 8 + 16, base = 816;
    // Name and five words with the three locator words take 256 + 64 bytes, each attribute takes a
    // 256-byte name, two words and a 256-byte value, and the link adds 16, together 1392. The
    // record starts at 66412 and the data at 67804.
    const int64_t rec = 256 + 64 + 2 * (256 + 256 + 16) + 16;
    const int64_t recAt = 28 + base + 2 * table, dataAt = recAt + rec;
    // The zero fill matters: names and text end at the first zero byte, unused table entries are
    // 0, and the zero links at the block ends say that no further block follows.
    std::vector<unsigned char> b((size_t)(dataAt + 6 * 4 + 16), 0);
    putBig(b, 0, 32411, 4);
    putBig(b, 20, (int64_t)b.size(), 8);
    // Format 5, 0 for a big-endian writer where the layout test finds 1, one dataset, then address
    // and size of both tables.
    const int64_t words[7] = {5, 0, 1, 28 + base, table, 28 + base + table, table};
    for (int k = 0; k < 7; k++)
        putBig(b, 28 + 8 * (size_t)k, words[k], 8);
    putBig(b, 28 + base, recAt, 8);
    putBig(b, 28 + base + table, rec, 8);
    size_t r = (size_t)recAt;
    putBig(b, r, 24, 8);
    putBig(b, r + 8, dataAt, 8);
    putBig(b, r + 16, 24 + 16, 8);
    std::memcpy(&b[r + 24], "X.N", 3);
    // Length, rows, columns, type and number of attributes, in the order the reader takes them
    // after the name.
    const int64_t tail[5] = {6, 3, 2, SYS_INTEGER, 2};
    for (int k = 0; k < 5; k++)
        putBig(b, r + 24 + 256 + 8 * (size_t)k, tail[k], 8);
    size_t a = r + 24 + 256 + 40;
    std::memcpy(&b[a], "Contents", 8);
    // Length 6 takes in the five letters of Nodes and one zero byte.
    putBig(b, a + 256, 6, 8);
    putBig(b, a + 264, SYS_TEXT, 8);
    std::memcpy(&b[a + 272], "Nodes", 5);
    a += 256 + 256 + 16;
    std::memcpy(&b[a], "Counts", 6);
    putBig(b, a + 256, 2, 8);
    putBig(b, a + 264, SYS_INTEGER, 8);
    // Integer attribute values are reversed as 4-byte numbers, each by itself, not as one 8-byte
    // word.
    putBig(b, a + 272, 7, 4);
    putBig(b, a + 276, 8, 4);
    const int ints[6] = {1, -2, 3, 400000, 5, 6};
    for (int k = 0; k < 6; k++)
        putBig(b, (size_t)dataAt + 4 * (size_t)k, ints[k], 4);
    return b;
}

TEST(VdmNatLib, BigEndianFileReadsTheSame)
{
    const std::string path = tempPath("big");
    spill(path, bigEndianFile());
    Lib l;
    ASSERT_EQ(l.open(path, 1), 0);
    ASSERT_EQ(l.num(), 1);
    EXPECT_EQ(l.name(0), "X.N");
    int ints[6] = {};
    vdm_DataFunReadDataset(l.df, 0, ints);
    ASSERT_EQ(vdm_DataFunError(l.df), 0);
    EXPECT_EQ(ints[1], -2);
    EXPECT_EQ(ints[3], 400000);
    char text[300] = "";
    vdm_DataFunAttValue(l.df, 0, 0, text);
    EXPECT_STREQ(text, "Nodes");
    int counts[2] = {};
    vdm_DataFunAttValue(l.df, 0, 1, counts);
    EXPECT_EQ(counts[0], 7);
    EXPECT_EQ(counts[1], 8);
    vdm_DataFunClose(l.df);
    std::remove(path.c_str());
}

// New datasets must be written in the byte order the file already has, since one file cannot mix
// two. The old integers are read again at the end to show that the update left them intact.
TEST(VdmNatLib, UpdatedBigEndianFileStaysBigEndian)
{
    const std::string path = tempPath("bigupd");
    spill(path, bigEndianFile());
    {
        Lib l;
        ASSERT_EQ(l.open(path, 3), 0);
        const double d[2] = {0.5, 4.0};
        l.def("D.N", 2, 1, 2, SYS_DOUBLE, d);
        vdm_DataFunClose(l.df);
        ASSERT_EQ(vdm_DataFunError(l.df), 0);
    }
    std::vector<unsigned char> b = slurp(path);
    EXPECT_EQ(b[3], 0x9b); // 32411 big-endian: 00 00 7e 9b
    Lib l;
    ASSERT_EQ(l.open(path, 1), 0);
    ASSERT_EQ(l.num(), 2);
    double d[2] = {};
    vdm_DataFunReadDataset(l.df, 1, d);
    EXPECT_EQ(d[0], 0.5);
    EXPECT_EQ(d[1], 4.0);
    int ints[6] = {};
    vdm_DataFunReadDataset(l.df, 0, ints);
    EXPECT_EQ(ints[3], 400000);
    std::remove(path.c_str());
}

TEST(VdmNatLib, AppendedNativeFileFollowsOwnDatasets)
{
    const std::string first = tempPath("own");
    const std::string second = tempPath("appended");
    writeSample(first);
    {
        Lib l;
        ASSERT_EQ(l.open(second, 2), 0);
        const float f[2] = {2.5f, -1.0f};
        l.def("T.N", 2, 1, 2, SYS_SINGLE, f);
        vdm_DataFunClose(l.df);
    }
    Lib l;
    ASSERT_EQ(l.open(first, 1), 0);
    // The library's own datasets keep indices 0 to 2 and the appended one gets 3. Reading index 3
    // and then index 0 shows that each read goes to the file its dataset came from.
    vdm_DataFunAppend(l.df, second.c_str(), VDM_NATIVE);
    ASSERT_EQ(vdm_DataFunError(l.df), 0);
    ASSERT_EQ(l.num(), 4);
    EXPECT_EQ(l.name(3), "T.N");
    float f[2] = {};
    vdm_DataFunReadDataset(l.df, 3, f);
    EXPECT_EQ(vdm_DataFunError(l.df), 0);
    EXPECT_EQ(f[0], 2.5f);
    EXPECT_EQ(f[1], -1.0f);
    int ints[6] = {};
    vdm_DataFunReadDataset(l.df, 0, ints);
    EXPECT_EQ(ints[3], 400000);
    vdm_DataFunClose(l.df);
    EXPECT_EQ(vdm_DataFunError(l.df), 0);
    std::remove(first.c_str());
    std::remove(second.c_str());
}

/* The oldest layout: int32 fields, 256-byte records, format 1 widths. */
std::vector<unsigned char> recordFile()
{
    auto put32 = [](std::vector<unsigned char>& b, size_t at, int32_t v) {
        std::memcpy(b.data() + at, &v, 4);
    };
    // A table of 16392 bytes needs 65 records of 256, as the division rounds up. The tables thus
    // start at records 2 and 67, the information record is 132 and the data record 133.
    const int32_t table = 4096 * 4 + 8, tableRecs = (table - 1) / 256 + 1;
    const int32_t offRec = 2, sizRec = offRec + tableRecs, recRec = sizRec + tableRecs;
    // The 128 bytes are 32 for locator and five fields, 32 for the name, 56 for one attribute (16
    // name, 32 value, 8 for length and type) and 8 for the link.
    const int32_t dataRec = recRec + 1, recBytes = 32 + 32 + (16 + 32 + 8) + 8;
    std::vector<unsigned char> b((size_t)dataRec * 256 + 12 + 8, 0);
    put32(b, 0, 31601);
    put32(b, 12, dataRec + 1);
    const int32_t base[7] = {1, 1, 1, offRec, table, sizRec, table};
    // Addresses in this layout count records, not bytes, so record 1 begins at byte 256, and each
    // address is multiplied by 256 to find its place in the buffer.
    for (int k = 0; k < 7; k++)
        put32(b, 256 + 4 * (size_t)k, base[k]);
    put32(b, (size_t)offRec * 256, recRec);
    put32(b, (size_t)sizRec * 256, recBytes);
    size_t r = (size_t)recRec * 256;
    put32(b, r, 12);
    put32(b, r + 4, dataRec);
    // Three integers of 4 bytes and the 8-byte link; links here are two 32-bit fields.
    put32(b, r + 8, 20);
    std::memcpy(&b[r + 12], "P.N:1", 5);
    const int32_t tail[5] = {3, 1, 3, SYS_INTEGER, 1};
    for (int k = 0; k < 5; k++)
        put32(b, r + 44 + 4 * (size_t)k, tail[k]);
    std::memcpy(&b[r + 64], "Title", 5);
    put32(b, r + 80, 2);
    put32(b, r + 84, SYS_TEXT);
    std::memcpy(&b[r + 88], "Hi", 2);
    for (int k = 0; k < 3; k++)
        put32(b, (size_t)dataRec * 256 + 4 * (size_t)k, 10 * (k + 1));
    return b;
}

TEST(VdmNatLib, OldRecordFileReadsAndRefusesWrites)
{
    const std::string path = tempPath("records");
    spill(path, recordFile());
    ReportCapture cap;
    Lib l;
    ASSERT_EQ(l.open(path, 1), 0);
    ASSERT_EQ(l.num(), 1);
    EXPECT_EQ(l.name(0), "P.N:1");
    int v[3] = {};
    vdm_DataFunReadDataset(l.df, 0, v);
    ASSERT_EQ(vdm_DataFunError(l.df), 0);
    EXPECT_EQ(v[0], 10);
    EXPECT_EQ(v[2], 30);
    char text[300] = "";
    vdm_DataFunAttValue(l.df, 0, 0, text);
    EXPECT_STREQ(text, "Hi");
    // The refused write must leave nothing pending: the Close below still answers 0.
    vdm_DataFunWriteDataset(l.df, 0, v);
    EXPECT_EQ(vdm_DataFunError(l.df), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Write operation not permitted");
    vdm_DataFunClose(l.df);
    EXPECT_EQ(vdm_DataFunError(l.df), 0);
    std::remove(path.c_str());
}

// Called by the library during the Open. It records the state of each call and aborts in state 1
// alone, so the later call with state 2 is just noted.
void abortWhileReading(void* obj, void* data)
{
    vdm_NatLib* nat = (vdm_NatLib*)obj;
    int state = 0;
    vdm_NatLibGetInteger(nat, 1, &state);
    ((std::vector<int>*)data)->push_back(state);
    if (state == 1)
        vdm_NatLibAbort(nat);
}

TEST(VdmNatLib, CallbackAbortEndsTheDatasetReading)
{
    const std::string path = tempPath("abort");
    writeSample(path);
    Lib l;
    std::vector<int> states;
    // Has to be set before the open, because the datasets are read within it.
    vdm_NatLibSetFunction(l.nat, 2, abortWhileReading, &states);
    ASSERT_EQ(l.open(path, 1), 0);
    // The abort takes effect after the dataset in hand: X.N stays and the other two of the sample
    // are never listed.
    EXPECT_EQ(l.num(), 1);
    EXPECT_EQ(l.name(0), "X.N");
    EXPECT_EQ(states, (std::vector<int>{1, 2}));
    int state = 0;
    vdm_DataFunGetInteger(l.df, 1, &state);
    EXPECT_EQ(state, 3);
    std::remove(path.c_str());
}

TEST(VdmNatLib, TablesGrowPast4096)
{
    const std::string path = tempPath("grow");
    {
        Lib l;
        ASSERT_EQ(l.open(path, 2), 0);
        // One more than the 4096 entries the tables begin with, so the last definition forces them
        // to double to 8192. Names count from 1 and values from 0: index 4096 is V.N:4097 with
        // value 4096.
        for (int i = 0; i < 4097; i++)
        {
            char name[32];
            std::snprintf(name, sizeof name, "V.N:%d", i + 1);
            int v = i;
            l.def(name, 1, 1, 1, SYS_INTEGER, &v);
        }
        EXPECT_EQ(l.nat->tablecap, 8192);
        vdm_DataFunClose(l.df);
        ASSERT_EQ(vdm_DataFunError(l.df), 0);
    }
    Lib l;
    ASSERT_EQ(l.open(path, 1), 0);
    // The reader must take the capacity from the file, not assume the starting one.
    EXPECT_EQ(l.nat->tablecap, 8192);
    ASSERT_EQ(l.num(), 4097);
    EXPECT_EQ(l.name(4096), "V.N:4097");
    int v = -1;
    vdm_DataFunReadDataset(l.df, 4096, &v);
    EXPECT_EQ(v, 4096);
    std::remove(path.c_str());
}

TEST(VdmNatLib, RenumberingByParameters)
{
    const std::string path = tempPath("renum");
    {
        Lib l;
        ASSERT_EQ(l.open(path, 2), 0);
        int v = 1;
        l.def("D.N:3", 1, 1, 1, SYS_INTEGER, &v);
        l.def("D.N:4", 1, 1, 1, SYS_INTEGER, &v);
        l.def("X.N", 1, 1, 1, SYS_INTEGER, &v);
        vdm_DataFunClose(l.df);
    }
    // Mode 1 shifts the ids so that the first becomes 10: the shift is 10 - 3 = 7, which gives 10,
    // 11 and, for X.N without an id, 7. Mode 0 adds 10 itself and gives 13, 14 and 10.
    struct Case
    {
        int mode;
        const char* names[3];
    } cases[] = {{1, {"D.N:10", "D.N:11", "X.N:7"}}, {0, {"D.N:13", "D.N:14", "X.N:10"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        Lib l;
        // Comes before the open, since the names are already renumbered when it returns.
        vdm_DataFunSetIdOffset(l.df, c.mode, 10, 0, 0);
        ASSERT_EQ(l.open(path, 1), 0);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(l.name(i), c.names[i]);
    }
    std::remove(path.c_str());
}

TEST(VdmNatLib, AttributeChangeSurvivesCloseAndReopen)
{
    const std::string path = tempPath("attr");
    writeSample(path);
    {
        Lib l;
        ASSERT_EQ(l.open(path, 3), 0);
        const int counts[2] = {70, 80};
        vdm_DataFunSetAttVal(l.df, 0, 1, counts);
        int iatt = -1;
        vdm_DataFunDefAttribute(l.df, 1, "Units", 2, SYS_TEXT, &iatt);
        // S.E:2 had no attribute in the sample, so its first one gets index 0.
        EXPECT_EQ(iatt, 0);
        vdm_DataFunSetAttVal(l.df, 1, iatt, "Pa");
        vdm_DataFunClose(l.df);
        ASSERT_EQ(vdm_DataFunError(l.df), 0);
    }
    Lib l;
    ASSERT_EQ(l.open(path, 1), 0);
    int counts[2] = {};
    vdm_DataFunAttValue(l.df, 0, 1, counts);
    EXPECT_EQ(counts[0], 70);
    EXPECT_EQ(counts[1], 80);
    int natt = 0;
    vdm_DataFunNumAttribute(l.df, 1, &natt);
    ASSERT_EQ(natt, 1);
    char text[300] = "";
    vdm_DataFunAttValue(l.df, 1, 0, text);
    EXPECT_STREQ(text, "Pa");
    double d[3] = {};
    // The information record has grown by an attribute; the values it points to must still be
    // found.
    vdm_DataFunReadDataset(l.df, 1, d);
    EXPECT_EQ(d[1], -2.25);
    std::remove(path.c_str());
}

TEST(VdmNatLib, CloseAfterFailedOpenReleases)
{
    const std::string missing = tempPath("missing_never_made");
    const std::string path = tempPath("afterfail");
    writeSample(path);
    ReportCapture cap;
    Lib l;
    EXPECT_EQ(l.open(missing, 1), SYS_ERROR_FILE);
    EXPECT_EQ(cap.reports().back().text, "filename= " + missing);
    // A failed open still leaves something to close, so this Close answers 0, and the same object
    // can then open a good file.
    vdm_DataFunClose(l.df);
    EXPECT_EQ(vdm_DataFunError(l.df), 0);
    EXPECT_EQ(l.open(path, 1), 0);
    EXPECT_EQ(l.num(), 3);
    std::remove(path.c_str());
}

TEST(VdmNatLib, Refusals)
{
    const std::string path = tempPath("refuse");
    ReportCapture cap;
    Lib l;
    vdm_DataFunOpen(l.df, 0, path.c_str(), 54);
    EXPECT_EQ(vdm_DataFunError(l.df), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "ZID_LIBAPI_HDF5 support not compiled");
    vdm_DataFunOpen(l.df, 0, path.c_str(), 7);
    EXPECT_EQ(vdm_DataFunError(l.df), SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports().back().text, "type= 7");
    ASSERT_EQ(l.open(path, 2), 0);
    int idst = 0;
    // A length of 0 is refused when a value type is given; with type 0, as for NONE.T further
    // down, it is allowed.
    vdm_DataFunDefDataset(l.df, "A.N", 0, 1, 1, SYS_INTEGER, &idst);
    EXPECT_EQ(vdm_DataFunError(l.df), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "Zero Dataset length");
    vdm_DataFunDefDataset(l.df, "PART.L", 0, 0, 0, 0, &idst);
    EXPECT_EQ(vdm_DataFunError(l.df), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Library datasets not supported in VDM_NATIVE");
    // a dataset without values only takes a block for its link
    vdm_DataFunDefDataset(l.df, "NONE.T", 0, 0, 0, 0, &idst);
    EXPECT_EQ(vdm_DataFunError(l.df), 0);
    // The two refused definitions used up no index, so the first accepted dataset gets 0.
    EXPECT_EQ(idst, 0);
    int v[2] = {};
    vdm_DataFunReadDataset(l.df, 5, v);
    EXPECT_EQ(vdm_DataFunError(l.df), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "idst= 5");
    // The refused second open leaves the first one standing: of the two Close calls below, the
    // first succeeds and the second finds nothing open.
    EXPECT_EQ(l.open(path, 2), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Library already open");
    vdm_DataFunClose(l.df);
    vdm_DataFunClose(l.df);
    EXPECT_EQ(vdm_DataFunError(l.df), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Library not open");
    std::remove(path.c_str());
}

/* Damaged copies of a good file: each one fails its Open with a clear code
   and no crash. */
TEST(VdmNatLib, DamagedFilesFail)
{
    const std::string good = tempPath("good");
    writeSample(good);
    const std::vector<unsigned char> b = slurp(good);
    // The first entries of the address and size tables, which belong to X.N. The cases damage this
    // record or the words of header, base and tables.
    const int64_t recAt = word64(b, 844), recSize = word64(b, 33628);
    const size_t rec = (size_t)recAt;
    struct Case
    {
        const char* what;
        void (*damage)(std::vector<unsigned char>&, size_t rec, int64_t recSize);
        int code;
    } cases[] = {
        {"not a library", [](std::vector<unsigned char>& f, size_t, int64_t) { f[0] = 'Z'; },
         SYS_ERROR_FILE},
        {"cut short", [](std::vector<unsigned char>& f, size_t, int64_t) { f.resize(900); },
         SYS_ERROR_FORMAT},
        {"format 9", [](std::vector<unsigned char>& f, size_t, int64_t) { setWord64(f, 28, 9); },
         SYS_ERROR_FORMAT},
        {"dataset count beyond the file",
         [](std::vector<unsigned char>& f, size_t, int64_t) { setWord64(f, 44, 1 << 30); },
         SYS_ERROR_FORMAT},
        {"table link past the end",
         [](std::vector<unsigned char>& f, size_t, int64_t) { setWord64(f, 60, 1 << 30); },
         SYS_ERROR_FORMAT},
        {"record chain that loops",
         [](std::vector<unsigned char>& f, size_t r, int64_t s) {
             // the record's block links to itself and claims too little payload
             setWord64(f, 33628, 40);
             // In a block of 40 bytes the last 16 are the link, so bytes 24 to 31 name the next
             // block and 32 to 39 its size. Both now point back to the block itself, and a reader
             // that just follows links would never end.
             setWord64(f, r + 40 - 16, (int64_t)r);
             setWord64(f, r + 40 - 8, 40);
             (void)s;
         },
         SYS_ERROR_FORMAT},
        {"attribute count beyond the file",
         [](std::vector<unsigned char>& f, size_t r, int64_t) {
             // The fifth word after the 256-byte name is the number of attributes.
             setWord64(f, r + 24 + 256 + 32, 1000000);
         },
         SYS_ERROR_FORMAT},
        {"attribute length beyond its width",
         [](std::vector<unsigned char>& f, size_t r, int64_t) {
             // The first attribute starts 24 + 256 + 40 bytes into the record, and its length
             // follows its own 256-byte name.
             setWord64(f, r + 24 + 256 + 40 + 256, 100000);
         },
         SYS_ERROR_FORMAT},
        {"record length beyond the file",
         [](std::vector<unsigned char>& f, size_t r, int64_t) {
             setWord64(f, r + 24 + 256, (int64_t)1 << 40);
         },
         SYS_ERROR_FORMAT},
        {"header end below the base",
         [](std::vector<unsigned char>& f, size_t, int64_t) { setWord64(f, 20, 3); },
         SYS_ERROR_FORMAT},
        // no writer makes a record of values without any: the record, its
        // two attributes and its locator must all be given back
        {"integer record of no values",
         [](std::vector<unsigned char>& f, size_t r, int64_t) { setWord64(f, r + 24 + 256, 0); },
         SYS_ERROR_FORMAT},
    };
    // The forged 40-byte block of the looping case must lie inside the real record, or it would
    // overwrite something else.
    ASSERT_GT(recSize, 40);
    ReportCapture cap;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy, so the damage of one does not carry over to the
        // next.
        std::vector<unsigned char> f = b;
        c.damage(f, rec, recSize);
        const std::string path = tempPath("damaged");
        spill(path, f);
        Lib l;
        EXPECT_EQ(l.open(path, 1), c.code);
        vdm_DataFunClose(l.df);
        vdm_DataFunError(l.df);
        std::remove(path.c_str());
    }
    std::remove(good.c_str());
}

TEST(VdmNatLibio, FreeListReuse)
{
    const std::string path = tempPath("io");
    vdm_NatLibio* io = vdm_NatLibioBegin();
    int exist = 1;
    vdm_NatLibioOpen(io, path.c_str(), 2, &exist);
    ASSERT_EQ(vdm_NatLibioError(io), 0);
    EXPECT_EQ(exist, 0);
    int64_t a, s, b2, s2, c, cs;
    vdm_NatLibioAlloc(io, 100, 1, &a, &s);
    EXPECT_EQ(a, 28);
    // The 100 bytes asked for and the 16-byte link, so the next block starts at 28 + 116 = 144.
    EXPECT_EQ(s, 116);
    vdm_NatLibioFree(io, a, s);
    // a free block exactly n + link is not taken by a one-block request
    vdm_NatLibioAlloc(io, 100, 1, &b2, &s2);
    EXPECT_EQ(b2, 144);
    // a chain request takes the free block and appends the missing bytes
    vdm_NatLibioAlloc(io, 150, 0, &c, &cs);
    // The freed block of 116 bytes holds 100 of the 150; the other 50 go to a second block linked
    // to it. The free list is empty afterwards.
    EXPECT_EQ(c, 28);
    EXPECT_EQ(io->freeaddr, 0);
    std::vector<unsigned char> out(150), in(150);
    // Multiples of 7 taken modulo 256 do not repeat within 150 steps, so a piece put in the wrong
    // place by the split between the two blocks shows up.
    for (int i = 0; i < 150; i++)
        out[(size_t)i] = (unsigned char)(i * 7);
    vdm_NatLibioWrite(io, 150, c, cs, out.data());
    vdm_NatLibioRead(io, 150, c, cs, in.data());
    EXPECT_EQ(vdm_NatLibioError(io), 0);
    EXPECT_EQ(in, out);
    // shrinking gives the tail block back to the front of the free list
    vdm_NatLibioResize(io, 50, 0, c, cs);
    EXPECT_NE(io->freeaddr, 0);
    vdm_NatLibioClose(io);
    vdm_NatLibioClose(io);
    EXPECT_EQ(vdm_NatLibioError(io), SYS_ERROR_FILE);
    vdm_NatLibioEnd(io);
    std::remove(path.c_str());
}
} // namespace test_vdm_natlib

namespace test_vdm_natlib
{
// Kinds 0 and 2 create the file, the others fail. Kind 0 opened again on the file just made finds
// it and sets exist to 1.
TEST(VdmNatLibio, OpenKindsOnAMissingFile)
{
    struct Case
    {
        int kind;
        int error;
        int exist;
    } cases[] = {{0, 0, 0}, {1, SYS_ERROR_FILE, 0}, {2, 0, 0}, {3, SYS_ERROR_FILE, 0},
                 {4, SYS_ERROR_FILE, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const std::string path = tempPath("kinds");
        std::remove(path.c_str());
        vdm_NatLibio* io = vdm_NatLibioBegin();
        // Starts at a value no open gives, so a call that leaves it unset fails the check.
        int exist = -1;
        vdm_NatLibioOpen(io, path.c_str(), c.kind, &exist);
        EXPECT_EQ(vdm_NatLibioError(io), c.error);
        EXPECT_EQ(exist, c.exist);
        if (!c.error)
        {
            vdm_NatLibioClose(io);
            // a new file gets its header at once
            std::vector<unsigned char> b = slurp(path);
            // The block layer writes just the 28-byte header; its end word at 20 therefore says
            // 28. Base and tables are added by the library above it.
            ASSERT_EQ(b.size(), 28u);
            EXPECT_EQ(word64(b, 20), 28);
            vdm_NatLibioOpen(io, path.c_str(), 0, &exist);
            EXPECT_EQ(vdm_NatLibioError(io), 0);
            EXPECT_EQ(exist, 1);
            vdm_NatLibioClose(io);
        }
        vdm_NatLibioEnd(io);
        std::remove(path.c_str());
    }
}
/* A change to a library opened read only cannot reach the file: Close says
   so with the failed write's code instead of answering 0, and still closes. */
TEST(VdmNatLib, CloseReportsTheUpdateItCouldNotWrite)
{
    const std::string path = tempPath("readonlychange");
    writeSample(path);
    const std::vector<unsigned char> before = slurp(path);
    ReportCapture cap;
    Lib l;
    ASSERT_EQ(l.open(path, 1), 0);
    int iatt = -1;
    // The definition succeeds because it changes the record in memory; the file is first touched
    // at Close.
    vdm_DataFunDefAttribute(l.df, 0, "More", 1, SYS_INTEGER, &iatt);
    ASSERT_EQ(vdm_DataFunError(l.df), 0);
    vdm_DataFunClose(l.df);
    EXPECT_EQ(vdm_DataFunError(l.df), SYS_ERROR_FILE);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().name, "vdm_NatLibUpdate");
    EXPECT_EQ(cap.reports().back().text, "Write base size");
    // The failed update must not leave a half-written file, so all bytes are compared, and the
    // same object then opens it again with its three datasets.
    EXPECT_EQ(slurp(path), before);
    EXPECT_EQ(l.open(path, 1), 0);
    EXPECT_EQ(l.num(), 3);
    std::remove(path.c_str());
}
} // namespace test_vdm_natlib
