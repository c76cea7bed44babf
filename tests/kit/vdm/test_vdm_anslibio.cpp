#include "../kit_test_util.h"
#include "test_vdm_ansscratch.h"
#include "vdm_anslibio.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vdmanslibio_test
{
using Words = std::vector<int>;

const int kInt = (int)0x80000000u;
const int kReduced = 1 << 30;
const int kZlib = 1 << 29;
const int kPackedRun = 1 << 28;
const int kPackedMask = 1 << 27;

// Test-side writer of the record layout: length, flags, data, trailer.
// kinds: 0 a 4-byte word, 1 the first word of a double, 2 characters (no
// byte order).
struct Writer
{
    Words w;
    std::vector<int> kinds;
    bool bytelengths = false;
    void record(int flags, const Words& data, int kind = 0)
    {
        w.push_back(bytelengths ? (int)data.size() * 4 + 4 : (int)data.size());
        w.push_back(flags);
        w.insert(w.end(), data.begin(), data.end());
        w.push_back(0);
        kinds.resize(w.size(), 0);
        if (kind == 1)
            for (size_t i = 0; i + 1 < data.size(); i += 2)
                kinds[w.size() - 1 - data.size() + i] = 1;
    }
    void header(const char rel[4], int param = 77)
    {
        Words h(100, 0);
        std::memcpy(&h[9], rel, 4);
        h[25] = param;
        record(kInt, h);
        kinds[2 + 9] = 2;
        Words r(80, 0);
        r[0] = 12;
        record(kInt, r);
    }
};

Words doubleWords(const std::vector<double>& v)
{
    Words out(v.size() * 2);
    std::memcpy(out.data(), v.data(), v.size() * 8);
    return out;
}

Words bytesToWords(const std::vector<unsigned char>& b)
{
    Words out((b.size() + 3) / 4, 0);
    std::memcpy(out.data(), b.data(), b.size());
    return out;
}

Words zlibWords(const void* data, size_t n)
{
    uLongf len = compressBound((uLong)n);
    std::vector<unsigned char> out(len);
    EXPECT_EQ(compress(out.data(), &len, (const Bytef*)data, (uLong)n), Z_OK);
    out.resize(len);
    return bytesToWords(out);
}

std::string tempPath(const std::string& tag)
{
    return test_vdm_ansscratch::scratchDir("kitans") + "/" + tag;
}

void save(const std::string& path, Words w, bool reverse = false,
          const std::vector<int>& kinds = {})
{
    if (reverse)
        for (size_t i = 0; i < w.size(); i++)
        {
            int kind = i < kinds.size() ? kinds[i] : 0;
            if (kind == 2)
                continue;
            if (kind == 1)
            {
                uint64_t d;
                std::memcpy(&d, &w[i], 8);
                d = __builtin_bswap64(d);
                std::memcpy(&w[i], &d, 8);
                i++;
                continue;
            }
            w[i] = (int)__builtin_bswap32((unsigned)w[i]);
        }
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(w.data(), 4, w.size(), f);
    std::fclose(f);
}

// Position of the record after the two header records.
int firstData(const Writer& wr)
{
    return wr.bytelengths ? 0 : 100 + 3 + 80 + 3;
}
} // namespace vdmanslibio_test

using namespace vdmanslibio_test;

TEST(VdmANSLibio, OpenTable)
{
    struct Case
    {
        bool reverse;
        bool bytelengths;
        const char* rel;
        int first; // 0: keep the writer's
        int err;
        float release;
        int revheader;
    };
    const Case cases[] = {
        {false, false, "12.0", 0, 0, 12.0f, 0},
        {false, false, "0.81", 0, 0, 18.0f, 1},
        {false, true, "2.81", 0, 0, 18.2f, 1},
        {true, false, "18.0", 0, 0, 18.0f, 0},
        {true, true, "5.4 ", 0, 0, 5.4f, 0},
        {false, false, "8.1 ", 7, 12, 0, 0},
        {true, false, "8.1 ", 7, 12, 0, 0},
    };
    kittest::ReportCapture cap;
    for (const Case& c : cases)
    {
        Writer wr;
        wr.bytelengths = c.bytelengths;
        wr.header(c.rel);
        wr.record(kInt, {5, -6, 7});
        if (c.first)
            wr.w[0] = c.first;
        std::string path = tempPath("t.rst");
        save(path, wr.w, c.reverse, wr.kinds);
        vdm_ANSLibio* io = vdm_ANSLibioBegin();
        int err = -1;
        vdm_ANSLibioOpen(io, path.c_str(), &err);
        EXPECT_EQ(err, c.err) << c.rel;
        if (err == 0)
        {
            EXPECT_FLOAT_EQ(io->release, c.release) << c.rel;
            int v = -1;
            vdm_ANSLibioGetParami(io, 2, &v);
            EXPECT_EQ(v, c.revheader);
            vdm_ANSLibioGetParami(io, 1, &v);
            EXPECT_EQ(v, 77);
            vdm_ANSLibioGetParami(io, 3, &v);
            EXPECT_EQ(v, c.release > 5.45f ? 1 : 0);
            EXPECT_EQ(io->reverse, c.reverse ? 1 : 0);
            EXPECT_EQ(io->zmem != nullptr, c.release >= 17.0f);
            // read the data record after the header pair
            int skip[100], n = 0;
            vdm_ANSLibioReadInt(io, 100, &n, skip, &err);
            EXPECT_EQ(n, 100);
            vdm_ANSLibioReadInt(io, 100, &n, skip, &err);
            EXPECT_EQ(n, 80);
            EXPECT_EQ(skip[0], 12);
            int vals[3];
            vdm_ANSLibioReadInt(io, 3, &n, vals, &err);
            ASSERT_EQ(err, 0);
            ASSERT_EQ(n, 3);
            EXPECT_EQ(vals[0], 5);
            EXPECT_EQ(vals[1], -6);
            EXPECT_EQ(vals[2], 7);
            // end of the file is err 1
            vdm_ANSLibioReadInt(io, 3, &n, vals, &err);
            EXPECT_EQ(err, 1);
        }
        vdm_ANSLibioEnd(io);
    }
    vdm_ANSLibio* io = vdm_ANSLibioBegin();
    int err = 0;
    vdm_ANSLibioOpen(io, "/nonexistent/x.rst", &err);
    EXPECT_EQ(err, 6);
    vdm_ANSLibioEnd(io);
}

TEST(VdmANSLibio, DoublesClampedAndSinglesWidened)
{
    for (int reverse = 0; reverse < 2; reverse++)
    {
        Writer wr;
        wr.header("0.81");
        wr.record(0, doubleWords({1e-31, 1e-29, 2.5, -1e30, -3.0, 0.0}), 1);
        float f[3] = {1.5f, -2.25f, 1e-35f};
        Words fw(3);
        std::memcpy(fw.data(), f, 12);
        wr.record(kReduced, fw);
        wr.record(0, {});
        std::string path = tempPath("d.rst");
        save(path, wr.w, reverse != 0, wr.kinds);
        vdm_ANSLibio* io = vdm_ANSLibioBegin();
        int err = -1, n = 0;
        vdm_ANSLibioOpen(io, path.c_str(), &err);
        ASSERT_EQ(err, 0);
        vdm_ANSLibioSeek32(io, firstData(wr), 0, &err);
        ASSERT_EQ(err, 0);
        double v[8];
        vdm_ANSLibioReadDouble(io, 8, &n, v, &err);
        ASSERT_EQ(err, 0);
        ASSERT_EQ(n, 6);
        const double want[6] = {0.0, 1e-29, 2.5, 0.0, -3.0, 0.0};
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(v[i], want[i]) << i;
        vdm_ANSLibioReadDouble(io, 8, &n, v, &err);
        ASSERT_EQ(n, 3);
        EXPECT_EQ(v[0], 1.5);
        EXPECT_EQ(v[1], -2.25);
        EXPECT_EQ(v[2], (double)1e-35f);
        vdm_ANSLibioReadDouble(io, 8, &n, v, &err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(n, 0);
        // the first record converted where it lies in the buffer gives the
        // same values
        vdm_ANSLibioSeek32(io, firstData(wr), 0, &err);
        ASSERT_EQ(err, 0);
        const int* h = vdm_ANSLibioPeek(io, 2 + 12);
        ASSERT_NE(h, nullptr);
        int flags = -1;
        ASSERT_EQ(vdm_ANSLibioPlainWords(io, h, &flags), 12);
        double u[6];
        vdm_ANSLibioDoubles(io, h + 2, 6, 0, u);
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(u[i], want[i]) << i;
        vdm_ANSLibioEnd(io);
    }
}

TEST(VdmANSLibio, PackedAndCompressedRecordsUnpackAlike)
{
    // values: zeros, a run of equal values, single values
    const Words ints = {0, 4, 4, 4, 4, 0, 9, -3, 0, 0, 11};
    const std::vector<double> dbls = {0.0, 1.25, 1.25, 1.25, 0.0, -7.5, 0.0, 3.0};
    const int n = (int)ints.size();

    Writer wr;
    wr.header("0.81");
    wr.record(kInt, ints);
    // bit-mask form: count, mask, the set values
    {
        Words p = {n, 0};
        for (int i = 0; i < n; i++)
            if (ints[i])
            {
                p[1] |= 1 << i;
                p.push_back(ints[i]);
            }
        wr.record(kInt | kPackedMask, p);
    }
    // run form, positions from 0: count, entries; (-start, -len, value) (idx, value)
    // (-start, len, values)
    wr.record(kInt | kPackedRun, {n, 4, -1, -4, 4, 6, 9, -7, 1, -3, 10, 11});
    wr.record(kInt | kZlib, zlibWords(ints.data(), ints.size() * 4));
    // reduced-width integers packed as 2-byte values
    {
        std::vector<short> s(ints.begin(), ints.end());
        Words p = {n, 0};
        std::vector<unsigned char> vals;
        for (int i = 0; i < n; i++)
            if (s[i])
            {
                p[1] |= 1 << i;
                unsigned char b[2];
                std::memcpy(b, &s[i], 2);
                vals.push_back(b[0]);
                vals.push_back(b[1]);
            }
        Words vw = bytesToWords(vals);
        p.insert(p.end(), vw.begin(), vw.end());
        wr.record(kInt | kReduced | kPackedMask, p);
    }
    wr.record(0, doubleWords(dbls));
    {
        Words p = {(int)dbls.size(), 0};
        for (size_t i = 0; i < dbls.size(); i++)
            if (dbls[i] != 0.0)
            {
                p[1] |= 1 << i;
                Words d = doubleWords({dbls[i]});
                p.insert(p.end(), d.begin(), d.end());
            }
        wr.record(kPackedMask, p);
    }
    {
        Words p = {(int)dbls.size(), 3};
        Words r1 = {-1, -3};
        Words d1 = doubleWords({1.25});
        Words r2 = {5};
        Words d2 = doubleWords({-7.5});
        Words r3 = {-7, 1};
        Words d3 = doubleWords({3.0});
        for (const Words* part : {&r1, &d1, &r2, &d2, &r3, &d3})
            p.insert(p.end(), part->begin(), part->end());
        wr.record(kPackedRun, p);
    }
    wr.record(kZlib, zlibWords(dbls.data(), dbls.size() * 8));

    std::string path = tempPath("p.rst");
    save(path, wr.w);
    vdm_ANSLibio* io = vdm_ANSLibioBegin();
    int err = -1, cnt = 0;
    vdm_ANSLibioOpen(io, path.c_str(), &err);
    ASSERT_EQ(err, 0);
    vdm_ANSLibioSeek32(io, firstData(wr), 0, &err);
    for (int r = 0; r < 5; r++)
    {
        int v[32];
        std::memset(v, 0x55, sizeof v);
        vdm_ANSLibioReadInt(io, 32, &cnt, v, &err);
        ASSERT_EQ(err, 0) << r;
        ASSERT_EQ(cnt, n) << r;
        EXPECT_EQ(Words(v, v + n), ints) << r;
    }
    for (int r = 0; r < 4; r++)
    {
        double v[32];
        vdm_ANSLibioReadDouble(io, 32, &cnt, v, &err);
        ASSERT_EQ(err, 0) << r;
        ASSERT_EQ(cnt, (int)dbls.size()) << r;
        EXPECT_EQ(std::vector<double>(v, v + cnt), dbls) << r;
    }
    vdm_ANSLibioEnd(io);
}

TEST(VdmANSLibio, RecordLargerThanTheArrayIsRefused)
{
    // Every record form must stay inside the caller's array.
    const Words ints = {1, 2, 3, 4, 5, 6, 7, 8};
    Writer wr;
    wr.header("0.81");
    wr.record(kInt, ints);
    wr.record(kInt | kZlib, zlibWords(ints.data(), ints.size() * 4));
    wr.record(kInt | kPackedMask, {8, 0xff, 1, 2, 3, 4, 5, 6, 7, 8});
    wr.record(0, doubleWords({1, 2, 3, 4}));
    wr.record(kZlib, zlibWords(std::vector<double>{1, 2, 3, 4}.data(), 32));
    std::string path = tempPath("c.rst");
    save(path, wr.w);
    kittest::ReportCapture cap;
    vdm_ANSLibio* io = vdm_ANSLibioBegin();
    int err = -1, n = 0;
    vdm_ANSLibioOpen(io, path.c_str(), &err);
    ASSERT_EQ(err, 0);
    int pos = firstData(wr);
    for (int r = 0; r < 3; r++)
    {
        vdm_ANSLibioSeek32(io, pos, 0, &err);
        int* small = new int[5]; // heap, so an overrun is caught
        vdm_ANSLibioReadInt(io, 5, &n, small, &err);
        EXPECT_EQ(err, 1) << r;
        delete[] small;
        vdm_ANSLibioSeek32(io, pos, 0, &err);
        int exact[8];
        vdm_ANSLibioReadInt(io, 8, &n, exact, &err);
        EXPECT_EQ(err, 0) << r;
        EXPECT_EQ(n, 8);
        EXPECT_EQ(exact[7], 8);
        pos += wr.w[pos] + 3;
    }
    for (int r = 0; r < 2; r++)
    {
        vdm_ANSLibioSeek32(io, pos, 0, &err);
        double* small = new double[3];
        vdm_ANSLibioReadDouble(io, 3, &n, small, &err);
        EXPECT_EQ(err, 1) << r;
        delete[] small;
        vdm_ANSLibioSeek32(io, pos, 0, &err);
        double exact[4];
        vdm_ANSLibioReadDouble(io, 4, &n, exact, &err);
        EXPECT_EQ(err, 0) << r;
        EXPECT_EQ(n, 4);
        EXPECT_EQ(exact[3], 4.0);
        pos += wr.w[pos] + 3;
    }
    vdm_ANSLibioEnd(io);
}

TEST(VdmANSLibio, SplitFileContinuesInNumberedFiles)
{
    Writer wr;
    wr.header("0.81");
    const int w = (int)wr.w.size() + 20; // words in the main file
    wr.w.resize(w, 0);
    std::string path = tempPath("s.rst");
    save(path, wr.w);
    Words cont(10, 0);
    Writer rec;
    rec.record(kInt, {41, 42, 43});
    cont.insert(cont.end(), rec.w.begin(), rec.w.end());
    save(path + "02", cont);

    kittest::ReportCapture cap;
    vdm_ANSLibio* io = vdm_ANSLibioBegin();
    int err = -1, n = 0;
    vdm_ANSLibioOpen(io, path.c_str(), &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(io->wordsperfile, w);
    vdm_ANSLibioSeek32(io, w + 10, 0, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(io->fileindex, 1);
    int v[3];
    vdm_ANSLibioReadInt(io, 3, &n, v, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(v[0], 41);
    EXPECT_EQ(v[2], 43);

    // a record that starts in the main file and ends in the next one
    vdm_ANSLibioSeek32(io, 0, 0, &err);
    EXPECT_EQ(io->fileindex, 0);
    Words all(w + 10);
    EXPECT_EQ(vdm_ANSLibioReadWords(io, w + 10, all.data()), w + 10);

    // file numbers beyond the 99 handles, and a missing continuation file
    int ptr[2] = {0, 0};
    int64_t far = (int64_t)w * 99 + 3;
    ptr[0] = (int)(far & 0xffffffff);
    ptr[1] = (int)(far >> 32);
    int zero[2] = {0, 0};
    vdm_ANSLibioSeek(io, ptr, zero, &err);
    EXPECT_EQ(err, 1);
    vdm_ANSLibioSeek32(io, w * 5, 0, &err);
    EXPECT_EQ(err, 1);
    vdm_ANSLibioEnd(io);
}

TEST(VdmANSLibio, RealResultFilesNodesAndElements)
{
    const char* dir = corvex_test::DataDir();
    struct Case
    {
        const char* file;
        float release;
        int nodes, elements;
        int sampleNode;
        double xyz[3];
        int firstElem, lastElem;
    };
    // counts and samples from the .expected.json files next to each
    const Case cases[] = {
        {"vm1.rst", 18.2f, 4, 3, 3, {0.0, 7.0, 0.0}, 1, 3},
        {"beam_static_bc.rst", 20.1f, 321, 40, 161, {1.0, 0.5, 4.0}, 1, 40},
    };
    for (const Case& c : cases)
    {
        std::string path = std::string(dir) + "/ansys/" + c.file;
        std::ifstream js(path + ".expected.json");
        std::stringstream ss;
        ss << js.rdbuf();
        EXPECT_NE(ss.str().find("\"node_count\": " + std::to_string(c.nodes)), std::string::npos);
        EXPECT_NE(ss.str().find("\"element_count\": " + std::to_string(c.elements)),
                  std::string::npos);

        vdm_ANSLibio* io = vdm_ANSLibioBegin();
        int err = -1, n = 0;
        vdm_ANSLibioOpen(io, path.c_str(), &err);
        ASSERT_EQ(err, 0) << c.file;
        EXPECT_FLOAT_EQ(io->release, c.release);
        int head[100];
        vdm_ANSLibioReadInt(io, 100, &n, head, &err);
        int res[80];
        vdm_ANSLibioReadInt(io, 80, &n, res, &err);
        ASSERT_EQ(n, 80);
        EXPECT_EQ(res[2], c.nodes);
        EXPECT_EQ(res[6], c.elements);
        int geo[80];
        vdm_ANSLibioSeek32(io, res[15], 0, &err);
        vdm_ANSLibioReadInt(io, 80, &n, geo, &err);
        ASSERT_EQ(err, 0);
        EXPECT_EQ(geo[3], c.nodes);
        EXPECT_EQ(geo[4], c.elements);

        // one record of 7 doubles per node: number, x, y, z, rotations
        vdm_ANSLibioSeek32(io, geo[26], 0, &err);
        bool seen = false;
        for (int i = 0; i < c.nodes; i++)
        {
            double v[7];
            vdm_ANSLibioReadDouble(io, 7, &n, v, &err);
            ASSERT_EQ(err, 0) << c.file << " node " << i;
            ASSERT_EQ(n, 7);
            if ((int)v[0] == c.sampleNode)
            {
                seen = true;
                EXPECT_NEAR(v[1], c.xyz[0], 1e-12);
                EXPECT_NEAR(v[2], c.xyz[1], 1e-12);
                EXPECT_NEAR(v[3], c.xyz[2], 1e-12);
            }
        }
        EXPECT_TRUE(seen) << c.file;

        // element index: one 64-bit offset per element from the index record
        std::vector<int> index(2 * c.elements);
        vdm_ANSLibioSeek32(io, geo[28], 0, &err);
        vdm_ANSLibioReadInt(io, (int)index.size(), &n, index.data(), &err);
        ASSERT_EQ(n, 2 * c.elements);
        int ids[2];
        for (int k = 0; k < 2; k++)
        {
            int e = k == 0 ? 0 : c.elements - 1;
            int rec[64];
            vdm_ANSLibioSeek32(io, geo[28] + index[2 * e], 0, &err);
            vdm_ANSLibioReadInt(io, 64, &n, rec, &err);
            ASSERT_EQ(err, 0);
            ids[k] = rec[8];
        }
        EXPECT_EQ(ids[0], c.firstElem);
        EXPECT_EQ(ids[1], c.lastElem);
        vdm_ANSLibioEnd(io);
    }
}
