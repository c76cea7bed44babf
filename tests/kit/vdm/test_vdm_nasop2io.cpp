// The OUTPUT2 record writer: the byte layout of a new file against a file a
// solver wrote, data records split at 4098 words, appending to a file of
// the other byte order, and its failures.
#include "common/corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "kit/kit_text.h"
#include "vdm_naslib.h"
#include "vdm_nasop2io.h"
#include "vis_connect.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_vdm_nasop2io
{
using kit_text::ReadFile;
using kittest::ReportCapture;

std::vector<int32_t> Words(const std::string& bytes)
{
    std::vector<int32_t> w(bytes.size() / 4);
    memcpy(w.data(), bytes.data(), w.size() * 4);
    return w;
}

int32_t Swap(int32_t v)
{
    uint32_t u = (uint32_t)v;
    return (int32_t)((u >> 24) | ((u >> 8) & 0xff00u) | ((u << 8) & 0xff0000u) | (u << 24));
}

// The records of a file as (length, payload words), the lengths checked.
struct Rec
{
    std::vector<int32_t> w;
};

std::vector<Rec> Records(const std::string& bytes, bool swapped)
{
    std::vector<int32_t> w = Words(bytes);
    std::vector<Rec> out;
    size_t i = 0;
    while (i < w.size())
    {
        int32_t len = swapped ? Swap(w[i]) : w[i];
        EXPECT_EQ(len % 4, 0);
        size_t n = (size_t)len / 4;
        if (i + n + 2 > w.size())
        {
            ADD_FAILURE() << "record runs past the end at word " << i;
            break;
        }
        EXPECT_EQ(w[i + n + 1], w[i]) << "closing length of the record at word " << i;
        out.push_back(
            {std::vector<int32_t>(w.begin() + (long)i + 1, w.begin() + (long)(i + 1 + n))});
        i += n + 2;
    }
    return out;
}

// the values of the one-word records (keys), other records as -9999
std::vector<int> Keys(const std::vector<Rec>& recs, bool swapped)
{
    std::vector<int> k;
    for (const Rec& r : recs)
        k.push_back(r.w.size() == 1 ? (swapped ? Swap(r.w[0]) : r.w[0]) : -9999);
    return k;
}

struct Writer
{
    corvex_test::TempFolder tmp{"nasop2io"};
    std::string path = tmp.Path("a.op2");
    vdm_NASop2io* w = vdm_NASop2ioBegin();
    ~Writer() { vdm_NASop2ioEnd(w); }
};

const int kTrailer[7] = {101, 14, 0, 0, 0, 0, 0};

TEST(NASop2io, NewFileLayout)
{
    Writer t;
    vdm_NASop2ioOpen(t.w, t.path.c_str(), 2);
    vdm_NASop2ioWriteLabel(t.w, 29, 10, 15);
    vdm_NASop2ioWriteDBHead(t.w, "GEOM1", kTrailer, "GEOM1", 0, nullptr);
    vdm_NASop2ioDataInit(t.w);
    const int ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    vdm_NASop2ioDataAdd(t.w, 10, ten);
    vdm_NASop2ioDataTerm(t.w);
    vdm_NASop2ioWriteDBTail(t.w);
    vdm_NASop2ioWriteEOD(t.w);
    vdm_NASop2ioClose(t.w);
    ASSERT_EQ(vdm_NASop2ioError(t.w), 0);
    const std::string bytes = ReadFile(t.path);
    const std::vector<Rec> recs = Records(bytes, false);
    // label 8, header 11, group 4, tail 3, end 1
    ASSERT_EQ(recs.size(), 28u);
    EXPECT_EQ(Keys(recs, false),
              (std::vector<int>{3, -9999, 7,  -9999, 2,     -9999, -1, 0,               // label
                                2, -9999, -1, 7,     -9999, -2,    1,  0, 2, -9999, -3, // header
                                1, 0,     10, -9999, -4,                                // group
                                1, 0,     0,  0}));
    EXPECT_EQ(recs[1].w, (std::vector<int32_t>{10, 29, 15})); // month, day, year
    EXPECT_EQ(recs[22].w, std::vector<int32_t>(ten, ten + 10));
    const std::vector<int32_t> w = Words(bytes);
    EXPECT_EQ(std::vector<int32_t>(w.end() - 3, w.end()), (std::vector<int32_t>{4, 0, 4}));
}

// The label and the first table head of a file a solver wrote, rebuilt from
// its own words, give the same bytes (the label text aside).
TEST(NASop2io, LayoutOfASolverFile)
{
    const std::string real = ReadFile(corvex_test::DataPath("nastran/unit_pload4_chexa/chexa.op2"));
    ASSERT_GT(real.size(), 408u);
    const std::vector<int32_t> rw = Words(real.substr(0, 408));
    Writer t;
    vdm_NASop2ioOpen(t.w, t.path.c_str(), 2);
    vdm_NASop2ioWriteLabel(t.w, rw[5], rw[4], rw[6]);
    vdm_NASop2ioWriteDBHead(t.w, "PVT0", kTrailer, "PVT", 0, nullptr);
    vdm_NASop2ioDataInit(t.w);
    vdm_NASop2ioDataAdd(t.w, 14, &rw[84]);
    vdm_NASop2ioDataTerm(t.w);
    vdm_NASop2ioClose(t.w);
    ASSERT_EQ(vdm_NASop2ioError(t.w), 0);
    std::string expect = real.substr(0, 408);
    const size_t at = expect.find("NX8.5   ");
    ASSERT_NE(at, std::string::npos);
    expect.replace(at, 8, "XXXXXXXX");
    EXPECT_EQ(ReadFile(t.path), expect);
}

TEST(NASop2io, DataRecordsSplitAtTheBlockSize)
{
    struct Row
    {
        int words;
        std::vector<int> sizes; // words of the data records of the group
    };
    const Row rows[] = {
        {5000, {4098, 902}},
        {4098, {4098}},
        {4099, {4098, 1}},
        {1, {1}},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.words);
        Writer t;
        vdm_NASop2ioOpen(t.w, t.path.c_str(), 2);
        vdm_NASop2ioWriteDBHead(t.w, "OUGV1", kTrailer, "OUGV1", 0, nullptr);
        std::vector<int> data((size_t)r.words);
        for (int i = 0; i < r.words; i++)
            data[(size_t)i] = i + 1;
        vdm_NASop2ioDataInit(t.w);
        // in two calls: a record carries over from one add to the next
        vdm_NASop2ioDataAdd(t.w, r.words / 2, data.data());
        vdm_NASop2ioDataAdd(t.w, r.words - r.words / 2, data.data() + r.words / 2);
        vdm_NASop2ioDataTerm(t.w);
        vdm_NASop2ioClose(t.w);
        ASSERT_EQ(vdm_NASop2ioError(t.w), 0);
        const std::vector<Rec> recs = Records(ReadFile(t.path), false);
        // the header's 11 records, key 1, key 0, then key N and N words per
        // record, then the record number
        ASSERT_EQ(recs.size(), 11u + 2u + 2u * r.sizes.size() + 1u);
        EXPECT_EQ(Keys({recs[11], recs[12], recs.back()}, false), (std::vector<int>{1, 0, -4}));
        std::vector<int32_t> all;
        for (size_t k = 0; k < r.sizes.size(); k++)
        {
            const Rec& key = recs[13 + 2 * k];
            const Rec& rec = recs[14 + 2 * k];
            ASSERT_EQ(key.w.size(), 1u);
            EXPECT_EQ(key.w[0], r.sizes[k]);
            EXPECT_EQ(rec.w.size(), (size_t)r.sizes[k]);
            all.insert(all.end(), rec.w.begin(), rec.w.end());
        }
        EXPECT_EQ(all, std::vector<int32_t>(data.begin(), data.end()));
    }
}

// A file of the other byte order, as a test-side writer makes it: numbers
// reversed, characters as they are.
std::string OtherOrderFile()
{
    std::string out;
    auto rec = [&](std::vector<int32_t> w, bool numbers)
    {
        int32_t len = Swap((int32_t)(4 * w.size()));
        out.append((const char*)&len, 4);
        for (int32_t v : w)
        {
            int32_t x = numbers ? Swap(v) : v;
            out.append((const char*)&x, 4);
        }
        out.append((const char*)&len, 4);
    };
    auto chars = [](const char* s, size_t n)
    {
        std::vector<int32_t> w(n / 4);
        memcpy(w.data(), s, n);
        return w;
    };
    rec({3}, true);
    rec({12, 19, 26}, true);
    rec({7}, true);
    rec(chars("NASTRAN FORT TAPE ID CODE - ", 28), false);
    rec({2}, true);
    rec(chars("OTHER   ", 8), false);
    rec({-1}, true);
    rec({0}, true);
    rec({0}, true);
    return out;
}

TEST(NASop2io, AppendToAFileOfTheOtherByteOrder)
{
    Writer t;
    const std::string before = OtherOrderFile();
    std::ofstream(t.path, std::ios::binary) << before;
    vdm_NASop2ioOpen(t.w, t.path.c_str(), 1);
    ASSERT_EQ(vdm_NASop2ioError(t.w), 0);
    const int head[2] = {5, 6};
    vdm_NASop2ioWriteDBHead(t.w, "OUG1", kTrailer, "OUGV1", 2, head);
    vdm_NASop2ioDataInit(t.w);
    const int ints[3] = {1, 2, -3};
    vdm_NASop2ioDataAdd(t.w, 3, ints);
    const double d[1] = {1.5};
    vdm_NASop2ioDataAddD(t.w, 1, d);
    vdm_NASop2ioDataAddC(t.w, 1, "ABCDEFGH");
    vdm_NASop2ioDataTerm(t.w);
    vdm_NASop2ioWriteDBTail(t.w);
    vdm_NASop2ioWriteEOD(t.w);
    vdm_NASop2ioClose(t.w);
    ASSERT_EQ(vdm_NASop2ioError(t.w), 0);
    // the caller's words are left as they were
    EXPECT_EQ(ints[2], -3);
    const std::string after = ReadFile(t.path);
    // the old end mark is replaced, everything before it kept
    ASSERT_GT(after.size(), before.size());
    EXPECT_EQ(after.substr(0, before.size() - 12), before.substr(0, before.size() - 12));
    const std::vector<Rec> recs = Records(after.substr(before.size() - 12), true);
    EXPECT_EQ(Keys(recs, true), (std::vector<int>{2,  -9999, -1, 7, -9999, -2, 1, 0, 4, -9999,
                                                  -3, 1,     0,  7, -9999, -4, 1, 0, 0, 0}));
    EXPECT_EQ(std::string((const char*)recs[1].w.data(), 8), "OUG1    ");
    EXPECT_EQ(Swap(recs[4].w[0]), 101);
    EXPECT_EQ(std::string((const char*)recs[9].w.data(), 8), "OUGV1   ");
    EXPECT_EQ(Swap(recs[9].w[2]), 5);
    const std::vector<int32_t>& data = recs[14].w;
    ASSERT_EQ(data.size(), 7u);
    EXPECT_EQ(Swap(data[0]), 1);
    EXPECT_EQ(Swap(data[2]), -3);
    // each half of the double turned round, the halves in their order
    int32_t halves[2];
    memcpy(halves, d, 8);
    EXPECT_EQ(data[3], Swap(halves[0]));
    EXPECT_EQ(data[4], Swap(halves[1]));
    EXPECT_EQ(std::string((const char*)&data[5], 8), "ABCDEFGH");
    // and the file opens to append again
    vdm_NASop2ioOpen(t.w, t.path.c_str(), 1);
    EXPECT_EQ(vdm_NASop2ioError(t.w), 0);
    vdm_NASop2ioClose(t.w);
}

TEST(NASop2io, RewindLeavesOneEndMark)
{
    Writer t;
    vdm_NASop2ioOpen(t.w, t.path.c_str(), 2);
    vdm_NASop2ioWriteLabel(t.w, 1, 2, 3);
    vdm_NASop2ioWriteEOD(t.w);
    vdm_NASop2ioRewindEOD(t.w);
    vdm_NASop2ioWriteDBHead(t.w, "ABC", kTrailer, "ABCDEFGHIJKL", 0, nullptr);
    vdm_NASop2ioWriteDBTail(t.w);
    vdm_NASop2ioWriteEOD(t.w);
    vdm_NASop2ioClose(t.w);
    ASSERT_EQ(vdm_NASop2ioError(t.w), 0);
    const std::vector<Rec> recs = Records(ReadFile(t.path), false);
    EXPECT_EQ(Keys(recs, false),
              (std::vector<int>{3,     -9999, 7, -9999, 2, -9999, -1, 0, 2, -9999, -1, 7,
                                -9999, -2,    1, 0,     2, -9999, -3, 1, 0, 0,     0}));
    // a short name padded with blanks, a long one cut to eight
    EXPECT_EQ(std::string((const char*)recs[9].w.data(), 8), "ABC     ");
    EXPECT_EQ(std::string((const char*)recs[17].w.data(), 8), "ABCDEFGH");
}

// A grid table whose record runs over the 4098-word limit, read back by
// the kit's OUTPUT2 reader.
TEST(NASop2io, SplitTableReadBackByTheKitReader)
{
    Writer t;
    vdm_NASop2ioOpen(t.w, t.path.c_str(), 2);
    vdm_NASop2ioWriteLabel(t.w, 19, 12, 26);
    const int trailer[7] = {101, 0, 2048, 8, 0, 0, 0};
    vdm_NASop2ioWriteDBHead(t.w, "GEOM1S", trailer, "GEOM1", 0, nullptr);
    vdm_NASop2ioDataInit(t.w);
    const int key[3] = {4501, 45, 1};
    vdm_NASop2ioDataAdd(t.w, 3, key);
    const int n = 600; // 3 + 8 * 600 words: records of 4098 and 705
    for (int i = 1; i <= n; i++)
    {
        const float x[3] = {0.5f * (float)i, -1.0f, 2.0f};
        int32_t w[8] = {1000 + i, 0, 0, 0, 0, 0, 0, 0};
        memcpy(&w[2], x, 12);
        vdm_NASop2ioDataAdd(t.w, 8, w);
    }
    vdm_NASop2ioDataTerm(t.w);
    vdm_NASop2ioDataInit(t.w);
    const int end[3] = {65535, 65535, 65535};
    vdm_NASop2ioDataAdd(t.w, 3, end);
    vdm_NASop2ioDataTerm(t.w);
    vdm_NASop2ioWriteDBTail(t.w);
    vdm_NASop2ioWriteEOD(t.w);
    vdm_NASop2ioClose(t.w);
    ASSERT_EQ(vdm_NASop2ioError(t.w), 0);
    const std::vector<Rec> recs = Records(ReadFile(t.path), false);
    ASSERT_GT(recs.size(), 24u);
    EXPECT_EQ(recs[22].w.size(), 4098u);
    EXPECT_EQ(recs[24].w.size(), 705u);

    vdm_NASLib* r = vdm_NASLibBegin();
    vdm_NASLibOpen(r, t.path.c_str());
    ASSERT_EQ(vdm_NASLibError(r), 0);
    vis_Connect* c = vdm_NASLibGetConnect(r);
    ASSERT_NE(c, nullptr);
    int nn = 0;
    vis_ConnectNumber(c, 1, &nn);
    ASSERT_EQ(nn, n);
    for (int i : {1, 511, 512, 600})
    {
        int id = 0;
        vis_ConnectNodeAssoc(c, 10, 1, &i, &id);
        EXPECT_EQ(id, 1000 + i);
        double x[1][3];
        vis_ConnectCoordsdv(c, 1, &i, x);
        EXPECT_DOUBLE_EQ(x[0][0], 0.5 * i);
        EXPECT_DOUBLE_EQ(x[0][1], -1.0);
        EXPECT_DOUBLE_EQ(x[0][2], 2.0);
    }
    vdm_NASLibEnd(r);
}

TEST(NASop2io, Failures)
{
    ReportCapture rc;
    Writer t;
    vdm_NASop2ioWriteEOD(t.w);
    EXPECT_EQ(vdm_NASop2ioError(t.w), SYS_ERROR_OPERATION);
    EXPECT_EQ(rc.reports().back().text, "NASop2io not open");
    vdm_NASop2ioDataInit(t.w);
    EXPECT_EQ(vdm_NASop2ioError(t.w), SYS_ERROR_OPERATION);
    vdm_NASop2ioOpen(t.w, t.path.c_str(), 3);
    EXPECT_EQ(vdm_NASop2ioError(t.w), SYS_ERROR_ENUM);
    EXPECT_EQ(rc.reports().back().text, "mode= 3");
    const std::string none = t.tmp.Path("no/such.op2");
    vdm_NASop2ioOpen(t.w, none.c_str(), 2);
    EXPECT_EQ(vdm_NASop2ioError(t.w), SYS_ERROR_FILE);
    EXPECT_EQ(rc.reports().back().text, "Unable to open file " + none);
    vdm_NASop2ioOpen(t.w, t.path.c_str(), 2);
    EXPECT_EQ(vdm_NASop2ioError(t.w), 0);
    vdm_NASop2ioOpen(t.w, t.path.c_str(), 2);
    EXPECT_EQ(vdm_NASop2ioError(t.w), SYS_ERROR_OPERATION);
    EXPECT_EQ(rc.reports().back().text, "NASop2io is already open");
    vdm_NASop2ioWriteLabel(t.w, 1, 2, 3);
    vdm_NASop2ioWriteDBHead(t.w, "GEOM1", kTrailer, "GEOM1", 0, nullptr);
    vdm_NASop2ioClose(t.w);
    EXPECT_EQ(vdm_NASop2ioError(t.w), 0);
    // a device that takes no byte: the failed write is reported, not passed
    // over, under the operation that wrote the buffer
    FILE* probe = fopen("/dev/full", "wb");
    if (probe)
    {
        fclose(probe);
        rc.clear();
        vdm_NASop2ioOpen(t.w, "/dev/full", 2);
        ASSERT_EQ(vdm_NASop2ioError(t.w), 0);
        vdm_NASop2ioWriteLabel(t.w, 1, 2, 3);
        vdm_NASop2ioDataInit(t.w);
        EXPECT_EQ(vdm_NASop2ioError(t.w), SYS_ERROR_FILE);
        ASSERT_FALSE(rc.reports().empty());
        EXPECT_EQ(rc.reports().back().name, "vdm_NASop2ioDataInit");
        EXPECT_EQ(rc.reports().back().text, "Unable to write record");
        vdm_NASop2ioWriteEOD(t.w);
        vdm_NASop2ioClose(t.w);
        EXPECT_EQ(vdm_NASop2ioError(t.w), SYS_ERROR_FILE);
        EXPECT_EQ(rc.reports().back().name, "vdm_NASLibClose");
        // the file stays open after the failed close; a second one ends it
        vdm_NASop2ioClose(t.w);
        EXPECT_EQ(vdm_NASop2ioError(t.w), 0);
    }
    // without its end mark (and cut short, and under 12 bytes) the file is
    // no OUTPUT2 file to append to
    const std::string label = ReadFile(t.path);
    for (const std::string& bytes : {label, label.substr(0, label.size() - 2), label.substr(0, 8)})
    {
        std::ofstream(t.path, std::ios::binary) << bytes;
        vdm_NASop2ioOpen(t.w, t.path.c_str(), 1);
        EXPECT_EQ(vdm_NASop2ioError(t.w), SYS_ERROR_FILE);
        EXPECT_EQ(rc.reports().back().text, "File " + t.path + " is not op2 format");
        vdm_NASop2ioClose(t.w);
    }
}
} // namespace test_vdm_nasop2io
