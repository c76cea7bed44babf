/*
 * Builds dataset streams in memory, opens them through the function table of a vdm_MemLib, and
 * checks the values read back, the bytes saved again and the errors reported. Writer and fixture
 * lay streams out by hand, numbered lets the library write them, and Mem joins one table to one
 * library. A stream is passed where a file name is expected, so its length has to be set before
 * the open or append. Values can stay borrowed from the stream, so its bytes must outlive the
 * reading. The last tests attach streams to a vdm_Library through vdm_Plex.
 */
#include "kit/kit_test_util.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_memlib.h"
#include "vdm_plex.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

namespace test_vdm_memlib
{
using kittest::ReportCapture;

/* Writes a stream by hand in either byte order, independent of the
   library's own writer. */
struct Writer
{
    // Selects reversed bytes within each word. On a little-endian host that gives the big-endian
    // form of the stream, while false keeps host order.
    bool big;
    std::vector<unsigned char> bytes;

    // Appends n bytes in groups of word bytes, reversing inside a group but keeping the groups in
    // order. With big set and word 4, a little-endian host stores 0x01020304 as 01 02 03 04. n has
    // to be a multiple of word, or the last group reads past the value.
    void raw(const void* p, size_t n, size_t word)
    {
        const unsigned char* b = (const unsigned char*)p;
        for (size_t at = 0; at < n; at += word)
            for (size_t i = 0; i < word; i++)
                bytes.push_back(b[at + (big ? word - 1 - i : i)]);
    }
    void i32(int v) { raw(&v, 4, 4); }
    void i64(int64_t v) { raw(&v, 8, 8); }
    // The terminating zero is written too, which is why the name lengths below are strlen + 1.
    void text(const char* s) { bytes.insert(bytes.end(), s, s + strlen(s) + 1); }

    void dataset(const char* name, int64_t lrec, int nrow, int ncol, int type)
    {
        int n = (int)strlen(name) + 1;
        // The record size leaves out its own four bytes. The fixed part is 28: two ints before the
        // name, then 8 bytes of lrec and three ints. For "A.T" n is 4 and the size is 32.
        i32(n + 28);
        i32(447);
        i32(n);
        text(name);
        i64(lrec);
        i32(nrow);
        i32(ncol);
        i32(type);
    }
    /* an attribute record; values reversed in words of the element size */
    void attribute(const char* name, int type, int length, const void* value, int size, int word)
    {
        int n = (int)strlen(name) + 1;
        // Five ints make the fixed 20 bytes after the size word; name and value come on top.
        // "Contents" with two characters gives 9 + 2 + 20 = 31.
        i32(n + size + 20);
        i32(447);
        i32(n);
        text(name);
        i32(type);
        i32(length);
        i32(size);
        raw(value, (size_t)size, (size_t)word);
    }
};

/* A library of three datasets: integers with a text and a double
   attribute, a library dataset holding one double dataset, and floats
   never written. */
std::vector<unsigned char> fixture(bool big)
{
    Writer w{big, {}};
    w.i32(4269);
    w.i32(100);
    // Four triples. expectFixture reads the first with code -2 and the last with code -5; no two
    // triples are equal, so a mix-up shows.
    const int dates[12] = {17, 12, 2026, 5, 4, 3, 18, 12, 2026, 9, 8, 7};
    for (int d : dates)
        w.i32(d);
    w.i32(3);
    w.dataset("A.T", 2, 1, 2, SYS_INTEGER);
    w.i32(2);
    // Word size 1 keeps characters in order in both forms. The two value bytes also push the next
    // record to offset 135, so the reader meets ints and doubles that are not aligned.
    w.attribute("Contents", 3, 2, "Hi", 2, 1);
    const double half = 2.5;
    w.attribute("W", 4, 1, &half, 8, 8);
    const int ints[2] = {7, 0x01020304};
    // A value block opens with its length in bytes, as 64 bits. The two ints make 8, yet they are
    // swapped as two words of 4, not as one word of 8.
    w.i64(8);
    w.raw(ints, 8, 4);

    w.dataset("SUB.L", 0, 0, 0, SYS_NODATATYPE);
    // A library dataset has no value block. After its attribute count, 0, comes the number of
    // nested datasets, 1, and then their records.
    w.i32(0);
    w.i32(1);
    w.dataset("B.D", 1, 1, 1, SYS_DOUBLE);
    w.i32(1);
    const int pair[2] = {3, -4};
    w.attribute("I", 1, 2, pair, 8, 4);
    const double q = 1.25;
    w.i64(8);
    w.raw(&q, 8, 8);

    w.dataset("E.N", 3, 1, 3, SYS_SINGLE);
    w.i32(0);
    // Length 0 stands for a dataset that is defined with three values but has none stored; reading
    // it gives zeros.
    w.i64(0);
    return w.bytes;
}

// Joins a function table to the library behind it. Both members are created before the constructor
// body connects them, and the destructor ends the table while the library still exists.
struct Mem
{
    vdm_MemLib* mem = vdm_MemLibBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    Mem() { vdm_MemLibDataFun(mem, df); }
    ~Mem()
    {
        vdm_DataFunEnd(df);
        vdm_MemLibEnd(mem);
    }
    // A negative len stands for the whole vector; other values declare a shorter stream. The
    // length goes in first because the open call takes only a pointer. Nothing is copied here, so
    // the caller keeps s alive while datasets are read.
    void openStream(const std::vector<unsigned char>& s, int64_t len = -1)
    {
        vdm_MemLibSetStreamLength(mem, len < 0 ? (int64_t)s.size() : len);
        vdm_DataFunOpen(df, 0, (const char*)s.data(), VDM_MEMLIB_TYPE);
    }
    // Asks for the size, then has the library fill a buffer of just that size. The 0xCD filling
    // makes skipped bytes stand out in a comparison. EXPECT is used because a fatal ASSERT needs a
    // function returning void.
    std::vector<unsigned char> save()
    {
        int64_t n = 0;
        vdm_MemLibStreamNum(mem, &n);
        std::vector<unsigned char> out((size_t)n, 0xCD);
        EXPECT_EQ(vdm_MemLibStream(mem, out.data()), 0);
        return out;
    }
};

// Checks an opened fixture and ends back at the top level. A failing ASSERT leaves only this
// helper, so the calling test goes on after it.
void expectFixture(Mem& m)
{
    int n = 0;
    vdm_DataFunNumDataset(m.df, &n);
    ASSERT_EQ(n, 3);
    char name[VDM_NAME_MAX];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = -1;
    vdm_DataFunInqDataset(m.df, 0, name, &lrec, &nrow, &ncol, &type);
    EXPECT_STREQ(name, "A.T");
    EXPECT_EQ(lrec, 2);
    EXPECT_EQ(ncol, 2);
    EXPECT_EQ(type, SYS_INTEGER);
    char text[300] = "";
    vdm_DataFunAttValue(m.df, 0, 0, text);
    EXPECT_STREQ(text, "Hi");
    double half = 0;
    vdm_DataFunAttValue(m.df, 0, 1, &half);
    EXPECT_EQ(half, 2.5);
    int ints[2] = {};
    vdm_DataFunReadDataset(m.df, 0, ints);
    EXPECT_EQ(ints[0], 7);
    EXPECT_EQ(ints[1], 0x01020304);
    // Starts at 1 so that the zeros expected below must come from the read.
    float f[3] = {1, 1, 1};
    vdm_DataFunReadDataset(m.df, 2, f);
    EXPECT_EQ(f[0], 0.0f);
    EXPECT_EQ(f[2], 0.0f);
    int dates[3] = {};
    vdm_DataFunGetInteger(m.df, -2, dates);
    EXPECT_EQ(dates[0], 17);
    EXPECT_EQ(dates[2], 2026);
    vdm_DataFunGetInteger(m.df, -5, dates);
    EXPECT_EQ(dates[2], 7);

    vdm_Library* top = nullptr;
    vdm_DataFunGetLibrary(m.df, &top);
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(top, 0, &d);
    ASSERT_NE(d, nullptr);
    int owner = 0;
    vdm_DatasetGetInt(d, 1, &owner);
    EXPECT_EQ(owner, 2); // values borrowed from the stream

    // Operation 1 makes the datasets nested in dataset 1 the current set, so index 0 now means
    // B.D. Operation 2 further down climbs back, and the count is 3 again.
    vdm_DataFunLibDataset(m.df, 1, 1);
    vdm_DataFunNumDataset(m.df, &n);
    ASSERT_EQ(n, 1);
    vdm_DataFunInqDataset(m.df, 0, name, &lrec, &nrow, &ncol, &type);
    EXPECT_STREQ(name, "B.D");
    double q = 0;
    vdm_DataFunReadDataset(m.df, 0, &q);
    EXPECT_EQ(q, 1.25);
    int pair[2] = {};
    vdm_DataFunAttValue(m.df, 0, 0, pair);
    EXPECT_EQ(pair[0], 3);
    EXPECT_EQ(pair[1], -4);
    vdm_DataFunLibDataset(m.df, 2, 0);
    vdm_DataFunNumDataset(m.df, &n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(vdm_DataFunError(m.df), 0);
}

TEST(VdmMemLibStream, OpensInBothByteOrdersAndSavesNative)
{
    ReportCapture cap;
    const std::vector<unsigned char> native = fixture(false);
    for (bool big : {false, true})
    {
        SCOPED_TRACE(big ? "reversed" : "native");
        const std::vector<unsigned char> s = fixture(big);
        Mem m;
        vdm_DataFunSetStatus(m.df, 1);
        m.openStream(s);
        ASSERT_EQ(vdm_DataFunError(m.df), 0);
        expectFixture(m);
        // saved again it is the native stream, plus 8 reserved bytes for
        // the one library dataset
        std::vector<unsigned char> again = m.save();
        ASSERT_EQ(again.size(), native.size() + 8);
        again.resize(native.size());
        EXPECT_EQ(again, native);
        vdm_DataFunClose(m.df);
        EXPECT_EQ(vdm_DataFunError(m.df), 0);
    }
    EXPECT_TRUE(cap.reports().empty());
}

TEST(VdmMemLibStream, FilledThroughTheTableRoundTrips)
{
    ReportCapture cap;
    Mem a;
    // Status 2 with a null stream starts an empty library to be filled. It has to be set before
    // the open, since a change on an open library is refused.
    vdm_DataFunSetStatus(a.df, 2);
    vdm_DataFunOpen(a.df, 0, nullptr, VDM_MEMLIB_TYPE);
    int c[3], m[3];
    vdm_DataFunGetInteger(a.df, -3, c);
    vdm_DataFunGetInteger(a.df, -5, m);
    EXPECT_EQ(memcmp(c, m, sizeof(c)), 0);
    int ix = -1, il = -1, iy = -1, iatt = -1;
    vdm_DataFunDefDataset(a.df, "X.N", 2, 1, 2, SYS_DOUBLECOMPLEX, &ix);
    vdm_DataFunDefDataset(a.df, "L.L", 0, 0, 0, SYS_NODATATYPE, &il);
    vdm_DataFunDefAttribute(a.df, ix, "Title", 5, 3, &iatt);
    vdm_DataFunSetAttVal(a.df, ix, iatt, "hello");
    // One row by two columns of complex numbers, hence four doubles. 1e300 does not fit in a
    // float, so a detour through single precision would show.
    const double xz[4] = {1, -2, 3.5, 1e300};
    vdm_DataFunWriteDataset(a.df, ix, xz);
    vdm_DataFunLibDataset(a.df, 1, il);
    vdm_DataFunDefDataset(a.df, "IN.T", 1, 1, 1, SYS_COMPLEX, &iy);
    const float cf[2] = {0.5f, -0.25f};
    vdm_DataFunWriteDataset(a.df, iy, cf);
    // Appending works at the top level only, and the position is still inside L.L. The refusal
    // concerns the position, so "x" need not be a stream. Operation 3 below returns to the top.
    vdm_DataFunAppend(a.df, "x", VDM_MEMLIB_TYPE);
    EXPECT_EQ(vdm_DataFunError(a.df), SYS_ERROR_OPERATION);
    vdm_DataFunLibDataset(a.df, 3, 0);
    char text[VDM_NAME_MAX];
    vdm_DataFunGetString(a.df, 2, text);
    EXPECT_STREQ(text, "IN.T");

    std::vector<unsigned char> s = a.save();
    int64_t reserved = (int64_t)s.size();
    Mem b;
    // The saved stream ends in 8 reserved bytes for the one library dataset, L.L. The reader does
    // not need them, so a length that leaves them out must still open.
    b.openStream(s, reserved - 8);
    ASSERT_EQ(vdm_DataFunError(b.df), 0);
    double back[4] = {};
    vdm_DataFunReadDataset(b.df, 0, back);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(back[i], xz[i]);
    vdm_DataFunAttValue(b.df, 0, 0, text);
    EXPECT_STREQ(text, "hello");
    vdm_DataFunReadDataset(b.df, 1, back);
    EXPECT_EQ(vdm_DataFunError(b.df), SYS_ERROR_OPERATION); // a library dataset
    vdm_DataFunLibDataset(b.df, 1, 1);
    float fb[2] = {};
    vdm_DataFunReadDataset(b.df, 0, fb);
    EXPECT_EQ(fb[0], 0.5f);
    EXPECT_EQ(fb[1], -0.25f);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].name, "vdm_MemLibAppend");
    EXPECT_EQ(cap.reports()[0].text, "LibDataset not at top level");
    EXPECT_EQ(cap.reports()[1].text, "datatype= SYS_NODATATYPE");
}

/* Every cut of a stream, and every count or size raised past the bytes
   left, is refused as a whole: the library stays closed. */
TEST(VdmMemLibStream, DamagedStreamsAreRefusedWhole)
{
    ReportCapture cap;
    for (bool big : {false, true})
    {
        const std::vector<unsigned char> s = fixture(big);
        for (size_t cut = 1; cut < s.size(); cut++) // length 0 is no stream
        {
            Mem m;
            m.openStream(s, (int64_t)cut);
            ASSERT_EQ(vdm_DataFunError(m.df), SYS_ERROR_OPERATION) << cut;
            int n = -1;
            // n starts at -1, so the 0 expected below has to be written by the call.
            vdm_MemLibNumDataset(m.mem, &n);
            EXPECT_EQ(n, 0) << cut;
        }
    }
    // single words changed: the first word, the top count, a record size,
    // a name length, an attribute count, an attribute record size, an
    // attribute value size and a value block size
    struct Poke
    {
        size_t at;
        int value;
    };
    // Offsets into the native fixture. The header takes 56 bytes, the top count sits at 56 and the
    // A.T record at 60, with its name length at 68. Its attribute count follows at 60 + 4 + 32 =
    // 96, the first attribute at 100 with its value size at 129, and the value block length at
    // 169. Changing fixture before one of these places moves them.
    const Poke pokes[] = {
        {0, 4268}, {56, 1 << 30}, {60, 1 << 30}, {60, 28},  {68, 300},
        {96, 1 << 30}, {96, 3}, {100, 1 << 30}, {129, 200}, {169, 9}, {169, -1},
    };
    const std::vector<unsigned char> good = fixture(false);
    for (const Poke& p : pokes)
    {
        std::vector<unsigned char> s = good;
        // memcpy because offsets such as 129 are not aligned for an int. At 169 a 64-bit length
        // begins, and on a little-endian host only its low half changes: -1 makes it 4294967295.
        memcpy(&s[p.at], &p.value, 4);
        cap.clear();
        Mem m;
        m.openStream(s);
        EXPECT_EQ(vdm_DataFunError(m.df), SYS_ERROR_OPERATION) << p.at;
        ASSERT_EQ(cap.reports().size(), 1u) << p.at;
        EXPECT_EQ(cap.reports()[0].name, "vdm_MemLibOpen");
        EXPECT_EQ(cap.reports()[0].text, "Data not from MemLibStreamSave");
        // The refused open left nothing to close, so the close adds a report of its own.
        vdm_DataFunClose(m.df);
        EXPECT_EQ(cap.reports().back().text, "Library not open");
    }
    // no length given with a stream: nothing to check against, refused
    Mem m;
    vdm_DataFunOpen(m.df, 0, (const char*)good.data(), VDM_MEMLIB_TYPE);
    EXPECT_EQ(vdm_DataFunError(m.df), SYS_ERROR_OPERATION);
}

// Counts the progress calls of one walk. The callback compares with exactly 2, so the counter must
// go back to 0 before the next walk, or that one would not be stopped.
int g_calls;
void stopAtSecond(vdm_MemLib* p, void*)
{
    if (++g_calls == 2)
        vdm_MemLibAbort(p);
}

TEST(VdmMemLibStream, ProgressStopsTheWalks)
{
    ReportCapture cap;
    const std::vector<unsigned char> s = fixture(false);
    Mem m;
    vdm_MemLibSetFunction(m.mem, 2, stopAtSecond, nullptr);
    g_calls = 0;
    m.openStream(s);
    // Stopping is not a failure: the error stays 0 and the datasets taken in before the stop
    // remain usable.
    EXPECT_EQ(vdm_DataFunError(m.df), 0);
    int n = 0;
    vdm_DataFunNumDataset(m.df, &n);
    EXPECT_EQ(n, 2); // A.T, then SUB.L after its nested B.D
    g_calls = 0;
    // Saving takes 8 bytes more than the fixture because of its library dataset; 64 leaves room.
    // The result 1 marks a stopped walk, where a full save gives 0.
    std::vector<unsigned char> out(s.size() + 64, 0);
    EXPECT_EQ(vdm_MemLibStream(m.mem, out.data()), 1);
    vdm_MemLibSetFunction(m.mem, 7, nullptr, nullptr);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "functype= 7");
}

TEST(VdmMemLibStream, OperationRefusals)
{
    ReportCapture cap;
    Mem m;
    int64_t num = -1;
    // With no library open there is no stream to measure: the call reports and sets num to 0
    // instead of leaving -1.
    vdm_MemLibStreamNum(m.mem, &num);
    vdm_DataFunSetStatus(m.df, 4);
    vdm_DataFunSetStatus(m.df, 2);
    vdm_DataFunOpen(m.df, 0, nullptr, VDM_MEMLIB_TYPE);
    vdm_DataFunSetStatus(m.df, 1);
    int v[3];
    vdm_DataFunGetInteger(m.df, 6, v);
    char text[VDM_NAME_MAX];
    vdm_DataFunGetString(m.df, 1, text);
    // No dataset is defined yet, so even index 0 is out of range.
    vdm_DataFunLibDataset(m.df, 1, 0);
    vdm_DataFunLibDataset(m.df, 9, 0);
    int idst = -1;
    vdm_DataFunDefDataset(m.df, "A.T", 1, 1, 1, 1, &idst);
    vdm_DataFunLibDataset(m.df, 1, idst);
    vdm_DataFunLibDataset(m.df, 2, 0); // at the top: nothing
    // Compared with the reports by position, so another refused call above needs its row at the
    // same place. The accepted calls, such as status 2, add no row.
    const char* want[][2] = {
        {"vdm_MemLibStreamNum", "File not open"},
        {"vdm_MemLibSetStatus", "status= 4"},
        {"vdm_MemLibSetStatus", "File already open"},
        {"vdm_MemLibGetInteger", "type= 6"},
        {"vdm_MemLibGetString", "type= 1"},
        {"vdm_MemLibLibDataset", "idst= 0"},
        {"vdm_MemLibLibDataset", "oper= 9"},
        {"vdm_MemLibLibDataset", "Dataset is not library"},
    };
    ASSERT_EQ(cap.reports().size(), 8u);
    for (size_t i = 0; i < 8; i++)
    {
        EXPECT_EQ(cap.reports()[i].name, want[i][0]) << i;
        EXPECT_EQ(cap.reports()[i].text, want[i][1]) << i;
    }
    EXPECT_EQ(num, 0);
    int n = 0;
    vdm_DataFunNumDataset(m.df, &n);
    EXPECT_EQ(n, 1);
}
/* A stream of n integer datasets "Dk.T" whose single value is base + k. */
std::vector<unsigned char> numbered(int n, int base)
{
    // This Mem may end with the function because save returns bytes of its own. For n = 2 and base
    // = 40 the values are 40 and 41.
    Mem m;
    vdm_DataFunSetStatus(m.df, 2);
    vdm_DataFunOpen(m.df, 0, nullptr, VDM_MEMLIB_TYPE);
    for (int k = 0; k < n; k++)
    {
        int idst = -1;
        std::string name = "D" + std::to_string(k) + ".T";
        vdm_DataFunDefDataset(m.df, name.c_str(), 1, 1, 1, SYS_INTEGER, &idst);
        int v = base + k;
        vdm_DataFunWriteDataset(m.df, idst, &v);
    }
    std::vector<unsigned char> s = m.save();
    return s;
}

TEST(VdmMemLibAppend, AppendedStreamsFollowTheOwnDatasets)
{
    ReportCapture cap;
    const std::vector<unsigned char> own = numbered(10, 0);
    const std::vector<unsigned char> four = numbered(4, 100);
    const std::vector<unsigned char> six = numbered(6, 200);
    Mem m;
    m.openStream(own);
    ASSERT_EQ(vdm_DataFunError(m.df), 0);
    // The two appended streams differ in size, so the length is set anew before each append.
    vdm_MemLibSetStreamLength(m.mem, (int64_t)four.size());
    vdm_DataFunAppend(m.df, (const char*)four.data(), VDM_MEMLIB_TYPE);
    vdm_MemLibSetStreamLength(m.mem, (int64_t)six.size());
    vdm_DataFunAppend(m.df, (const char*)six.data(), VDM_MEMLIB_TYPE);
    ASSERT_EQ(vdm_DataFunError(m.df), 0);
    int n = 0;
    vdm_DataFunNumDataset(m.df, &n);
    ASSERT_EQ(n, 20);
    const int want[20] = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,
                          100, 101, 102, 103, 200, 201, 202, 203, 204, 205};
    for (int i = 0; i < 20; i++)
    {
        int v = -1;
        vdm_DataFunReadDataset(m.df, i, &v);
        EXPECT_EQ(v, want[i]) << i;
    }
    char name[VDM_NAME_MAX];
    int64_t lrec;
    int nrow, ncol, type;
    // Indices run on through the 10 own datasets, then 4, then 6. Index 15 is thus 15 - 14 = 1 in
    // the last stream: D1.T with value 201. The same name occurs in all three sets and is kept
    // each time.
    vdm_DataFunInqDataset(m.df, 15, name, &lrec, &nrow, &ncol, &type);
    EXPECT_STREQ(name, "D1.T");
    EXPECT_TRUE(cap.reports().empty());

    // no reader for type 2, and a damaged stream: refused, nothing added
    vdm_DataFunAppend(m.df, "other.file", 2);
    EXPECT_EQ(vdm_DataFunError(m.df), SYS_ERROR_ENUM);
    std::vector<unsigned char> bad = four;
    // Changes the lowest bit of the first byte; on a little-endian host the leading 4269 becomes
    // 4268.
    bad[0] ^= 1;
    vdm_MemLibSetStreamLength(m.mem, (int64_t)bad.size());
    vdm_DataFunAppend(m.df, (const char*)bad.data(), VDM_MEMLIB_TYPE);
    EXPECT_EQ(vdm_DataFunError(m.df), SYS_ERROR_OPERATION);
    vdm_DataFunNumDataset(m.df, &n);
    EXPECT_EQ(n, 20);
    int v = -1;
    vdm_DataFunReadDataset(m.df, 19, &v);
    EXPECT_EQ(v, 205);
    // The unknown type makes one report. The damaged stream makes two: one about the stream, then
    // one from the append itself.
    ASSERT_EQ(cap.reports().size(), 3u);
    EXPECT_EQ(cap.reports()[0].name, "vdm_MemLibAppend");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports()[0].text, "filename= other.file");
    EXPECT_EQ(cap.reports()[1].text, "Data not from MemLibStreamSave");
    EXPECT_EQ(cap.reports()[2].name, "vdm_MemLibAppend");

    vdm_DataFunClose(m.df);
    vdm_DataFunAppend(m.df, "x", VDM_MEMLIB_TYPE);
    EXPECT_EQ(cap.reports().back().text, "Library not open");
}
TEST(VdmPlex, SettersAndReadsOutsideEveryRange)
{
    ReportCapture cap;
    const std::vector<unsigned char> two = numbered(2, 40);
    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "owner", 1);
    vdm_Plex* plex = vdm_PlexBegin();
    // The offset gives the two appended datasets the ids 3 and 4. Id 4 reads 40 + 1 = 41, while 2
    // and 5 lie just outside the range and leave v at -7.
    vdm_PlexSetIdOffset(plex, 3);
    vdm_PlexSetMode(plex, 1, 1);
    vdm_PlexSetMode(plex, 4, 0); // ignored
    // Leaves an error behind on purpose: the append below still ends with error 0, so an earlier
    // refusal does not stick.
    vdm_PlexSetParami(plex, 2, 1);
    EXPECT_EQ(vdm_PlexError(plex), SYS_ERROR_ENUM);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vdm_PlexSetParami");
    EXPECT_EQ(cap.reports()[0].text, "type= 2");
    vdm_PlexSetStreamLength(plex, (int64_t)two.size());
    vdm_PlexAppend(plex, nullptr, lib, (const char*)two.data(), VDM_MEMLIB_TYPE);
    EXPECT_EQ(vdm_PlexError(plex), 0);
    int n = 0;
    vdm_LibraryNumDataset(lib, &n);
    EXPECT_EQ(n, 2); // copies of the appended datasets
    int v = -7;
    vdm_PlexReadDataset(plex, 4, &v);
    EXPECT_EQ(v, 41);
    v = -7;
    vdm_PlexReadDataset(plex, 2, &v);
    vdm_PlexReadDataset(plex, 5, &v);
    EXPECT_EQ(v, -7);
    // Counts appended sources, not datasets: one stream brought in two datasets.
    EXPECT_EQ(plex->count, 1);
    EXPECT_EQ(plex->setmode, 1);
    vdm_PlexEnd(plex);
    vdm_LibraryEnd(lib);
}

// A STAR-CCM file appended gets the STAR-CCM reader, whose library is not
// built in: its own refusal, and the set stays as it was.
TEST(VdmPlex, StarCcmFileGetsTheReaderThatSaysItsLibraryIsMissing)
{
    ReportCapture cap;
    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "owner", 1);
    vdm_Plex* plex = vdm_PlexBegin();
    vdm_PlexAppend(plex, nullptr, lib, "flow.sim", 29);
    EXPECT_EQ(vdm_PlexError(plex), SYS_ERROR_FILE);
    ASSERT_FALSE(cap.reports().empty());
    // Only the last report is fixed; others may come before it.
    EXPECT_EQ(cap.reports().back().name, "vdm_STARCCMLibOpen");
    EXPECT_EQ(cap.reports().back().text, "ZID_LIBAPI_STARCCM support not compiled");
    EXPECT_EQ(plex->count, 0);
    int n = -1;
    vdm_LibraryNumDataset(lib, &n);
    EXPECT_EQ(n, 0);
    vdm_PlexEnd(plex);
    vdm_LibraryEnd(lib);
}
} // namespace test_vdm_memlib
