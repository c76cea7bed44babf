/*
 * Drives one vsy_ZMem object through compression to gzip members and decompression of zlib-format
 * data, with zlib itself as the independent judge of the bytes. Helpers make sample text, pack and
 * unpack it by zlib, and repeat a call on the same input piece until its more flag drops to 0. The
 * object carries the stream from call to call: mode 1 leaves it open for a further piece, mode 2
 * closes it once the last output is out. The later tests cover refused calls, a failed allocation
 * and ending a stream midway, reading the reports through ReportCapture.
 */
#include "kit_test_util.h"
#include "vsy_zmem.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kitzmem_test
{
using kittest::ReportCapture;
using Bytes = std::vector<unsigned char>;

Bytes sampleData(size_t n)
{
    // compressible but not trivial: words with a slowly changing counter
    std::string s;
    // The loop ends on the first line that reaches n, so the text can overshoot and the resize
    // below cuts it, perhaps mid-line. The same n gives the same bytes on each run.
    for (size_t k = 0; s.size() < n; k++)
        s += "node " + std::to_string(k / 7) + " disp " + std::to_string((k * 37) % 101) + "\n";
    s.resize(n);
    return Bytes(s.begin(), s.end());
}

// Independent reference: zlib itself, gzip (31) or zlib (15) format.
Bytes inflateRef(const Bytes& in, int windowBits, int* members = nullptr)
{
    Bytes out;
    size_t pos = 0;
    int n = 0;
    // One pass per member: inflate stops at the end of a member, so the next one needs a fresh
    // z_stream.
    while (pos < in.size())
    {
        z_stream s = {};
        EXPECT_EQ(inflateInit2(&s, windowBits), Z_OK);
        s.next_in = const_cast<Bytef*>(in.data() + pos);
        s.avail_in = (uInt)(in.size() - pos);
        unsigned char buf[4096];
        int ret;
        // Truncated input cannot spin here: with no input left and no progress inflate returns
        // Z_BUF_ERROR, which ends the loop and fails the check below.
        do
        {
            s.next_out = buf;
            s.avail_out = sizeof(buf);
            ret = inflate(&s, Z_NO_FLUSH);
            out.insert(out.end(), buf, buf + (sizeof(buf) - s.avail_out));
        } while (ret == Z_OK);
        EXPECT_EQ(ret, Z_STREAM_END);
        // What inflate left unread starts the next member. With two members of 300 bytes, avail_in
        // is 300 after the first, so pos becomes 600 - 300 = 300.
        pos = in.size() - s.avail_in;
        inflateEnd(&s);
        n++;
        // After a failure pos may not have moved, and going on could repeat the same bytes
        // forever.
        if (ret != Z_STREAM_END)
            break;
    }
    if (members)
        *members = n;
    return out;
}

Bytes zlibFormat(const Bytes& in)
{
    // compressBound gives the worst-case length, so compress2 cannot run out of room; it then
    // overwrites len with the true length, to which out is trimmed.
    uLongf len = compressBound(in.size());
    Bytes out(len);
    EXPECT_EQ(compress2(out.data(), &len, in.data(), in.size(), 6), Z_OK);
    out.resize(len);
    return out;
}

// Runs Compress (or Uncompress) for one input piece through output areas of
// the given size, appending every area's bytes.
void pump(vsy_ZMem* z, bool compress, int mode, const Bytes& in, size_t area, Bytes* out,
          std::vector<uint64_t>* counts = nullptr)
{
    Bytes buf(area);
    // Starts at 1 so that at least one call is made, even for an empty piece.
    int more = 1;
    int guard = 0;
    // Each turn passes the whole piece again from its start; the object itself has to remember how
    // much it has consumed. The guard bounds the loop should more never reach 0.
    while (more && guard++ < 1000000)
    {
        // A value larger than the areas used here, so a call that leaves count unset fails the
        // check below.
        uint64_t count = 12345;
        if (compress)
            vsy_ZMemCompress(z, mode, in.size(), in.data(), area, buf.data(), &count, &more);
        else
            vsy_ZMemUncompress(z, mode, in.size(), in.data(), area, buf.data(), &count, &more);
        // Must come before the insert, which would otherwise read past the end of buf.
        ASSERT_LE(count, area);
        out->insert(out->end(), buf.begin(), buf.begin() + (long)count);
        if (counts)
            counts->push_back(count);
    }
}

TEST(KitZMem, CompressWritesGzipMembersOneStreamAtATime)
{
    vsy_ZMem* z = vsy_ZMemBegin();
    ASSERT_NE(z, nullptr);
    // -1 is zlib's Z_DEFAULT_COMPRESSION.
    EXPECT_EQ(z->level, -1);
    Bytes text = sampleData(5000);
    Bytes all;
    for (int member = 0; member < 2; member++)
    {
        Bytes out(100000);
        uint64_t count = 0;
        int more = 7;
        vsy_ZMemCompress(z, 2, text.size(), text.data(), out.size(), out.data(), &count, &more);
        EXPECT_EQ(more, 0);
        ASSERT_GT(count, 10u);
        EXPECT_LT(count, text.size());
        // 0x1f 0x8b are the two bytes that open a gzip member.
        EXPECT_EQ(out[0], 0x1f);
        EXPECT_EQ(out[1], 0x8b);
        EXPECT_EQ(z->open, 0);
        all.insert(all.end(), out.begin(), out.begin() + (long)count);
    }
    int members = 0;
    // 31 is 15 + 16: the largest window, plus zlib's flag for a gzip wrapper.
    Bytes back = inflateRef(all, 31, &members);
    EXPECT_EQ(members, 2);
    Bytes twice = text;
    twice.insert(twice.end(), text.begin(), text.end());
    EXPECT_EQ(back, twice);
    EXPECT_EQ(vsy_ZMemError(z), 0);
    vsy_ZMemEnd(z);
}

TEST(KitZMem, CompressPiecesThroughSixteenByteAreas)
{
    vsy_ZMem* z = vsy_ZMemBegin();
    Bytes text = sampleData(20000);
    Bytes first(text.begin(), text.begin() + 7000), second(text.begin() + 7000, text.end());
    Bytes out;
    ReportCapture cap;
    std::vector<uint64_t> counts[2];
    pump(z, true, 1, first, 16, &out, &counts[0]);
    // The first piece is fully written out, yet the stream stays open, so the second continues the
    // same member; hence one member is counted at the end.
    EXPECT_EQ(z->open, 1);
    pump(z, true, 2, second, 16, &out, &counts[1]);
    EXPECT_EQ(z->open, 0);
    EXPECT_TRUE(cap.reports().empty());
    // within a piece every area but the last comes back full
    for (const auto& c : counts)
    {
        ASSERT_FALSE(c.empty());
        for (size_t k = 0; k + 1 < c.size(); k++)
            EXPECT_EQ(c[k], 16u) << "call " << k;
        // A full area means more may follow, so the last one must be short. A piece giving exactly
        // 32 bytes would need counts of 16, 16 and 0.
        EXPECT_LT(c.back(), 16u);
    }
    // Over 100 calls with all but the last full means at least 1600 bytes went through the small
    // areas.
    EXPECT_GT(counts[1].size(), 100u);
    int members = 0;
    EXPECT_EQ(inflateRef(out, 31, &members), text);
    EXPECT_EQ(members, 1);
    vsy_ZMemEnd(z);
}

TEST(KitZMem, UncompressIntoLargeAndExactAreas)
{
    Bytes data = sampleData(300000);
    Bytes packed = zlibFormat(data);
    vsy_ZMem* z = vsy_ZMemBegin();
    ReportCapture cap;

    Bytes big(1000000);
    uint64_t count = 0;
    int more = 9;
    vsy_ZMemUncompress(z, 2, packed.size(), packed.data(), big.size(), big.data(), &count, &more);
    EXPECT_EQ(count, data.size());
    EXPECT_EQ(more, 0);
    EXPECT_EQ(z->open, 0);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), big.begin()));

    // an area exactly as long as the data: full, so "more"; then nothing left
    Bytes exact(data.size());
    vsy_ZMemUncompress(z, 2, packed.size(), packed.data(), exact.size(), exact.data(), &count,
                       &more);
    EXPECT_EQ(count, data.size());
    EXPECT_EQ(more, 1);
    EXPECT_EQ(exact, data);
    Bytes again(1000000);
    // No input is needed: the stream is still open from the call before, and this call merely
    // finds its end and closes it.
    vsy_ZMemUncompress(z, 2, 0, nullptr, again.size(), again.data(), &count, &more);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(more, 0);
    EXPECT_EQ(z->open, 0);
    EXPECT_TRUE(cap.reports().empty());

    // a record fed in two input pieces and read through small areas
    Bytes out;
    Bytes a(packed.begin(), packed.begin() + (long)packed.size() / 3);
    Bytes b(packed.begin() + (long)packed.size() / 3, packed.end());
    pump(z, false, 1, a, 1000, &out);
    // More fell to 0 because the first third of the input ran out, not because the data ended.
    EXPECT_EQ(z->open, 1);
    pump(z, false, 2, b, 1000, &out);
    EXPECT_EQ(z->open, 0);
    EXPECT_EQ(out, data);
    EXPECT_TRUE(cap.reports().empty());
    vsy_ZMemEnd(z);
}

TEST(KitZMem, FailuresReportResetOutputsAndKeepTheObjectUsable)
{
    Bytes data = sampleData(3000);
    Bytes packed = zlibFormat(data);
    vsy_ZMem* z = vsy_ZMemBegin();
    // Holds gzip output, which serves below as input in the wrong format for Uncompress.
    Bytes gz(10000);
    uint64_t gzlen = 0;
    int more = 0;
    vsy_ZMemCompress(z, 2, data.size(), data.data(), gz.size(), gz.data(), &gzlen, &more);
    ASSERT_GT(gzlen, 0u);

    struct Case
    {
        bool compress;
        int mode;
        uint64_t inlen;
        const unsigned char* in;
        uint64_t outlen;
        int code;
        const char* text;
        const char* name;
    };
    Bytes out(100000);
    // Codes -3 and -5 are zlib's Z_DATA_ERROR and Z_BUF_ERROR. Cut to 32 bits, the two long
    // lengths would become 0 and 5; the buffers behind them are far shorter than claimed, so these
    // rows rely on refusal before a byte is touched.
    const Case cases[] = {
        {true, 0, data.size(), data.data(), out.size(), SYS_ERROR_ENUM, "mode= 0",
         "vsy_ZMemCompress"},
        {false, 3, packed.size(), packed.data(), out.size(), SYS_ERROR_ENUM, "mode= 3",
         "vsy_ZMemUncompress"},
        {false, 2, gzlen, gz.data(), out.size(), SYS_ERROR_OPERATION, "inflate error, ret= -3",
         "vsy_ZMemUncompress"},
        {false, 2, 0, data.data(), out.size(), SYS_ERROR_OPERATION, "inflate error, ret= -5",
         "vsy_ZMemUncompress"},
        // lengths zlib's 32-bit counters would cut: refused before zlib sees them
        {false, 2, (uint64_t)1 << 32, packed.data(), out.size(), SYS_ERROR_VALUE,
         "length= 4294967296", "vsy_ZMemUncompress"},
        {true, 2, data.size(), data.data(), ((uint64_t)1 << 32) + 5, SYS_ERROR_VALUE,
         "length= 4294967301", "vsy_ZMemCompress"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ReportCapture cap;
        // Nonzero beforehand, so that the zeros checked below must have been written by the
        // failing call.
        uint64_t count = 77;
        more = 5;
        if (c.compress)
            vsy_ZMemCompress(z, c.mode, c.inlen, c.in, c.outlen, out.data(), &count, &more);
        else
            vsy_ZMemUncompress(z, c.mode, c.inlen, c.in, c.outlen, out.data(), &count, &more);
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(more, 0);
        EXPECT_EQ(z->open, 0);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].name, c.name);
        EXPECT_EQ(cap.reports()[0].code, c.code);
        EXPECT_EQ(cap.reports()[0].text, c.text);
        EXPECT_EQ(vsy_ZMemError(z), c.code);
        // Reading the error clears it, so a second read gives 0 and the next case starts without
        // an old code.
        EXPECT_EQ(vsy_ZMemError(z), 0);

        // the next call starts a fresh stream and works
        uint64_t n = 0;
        vsy_ZMemUncompress(z, 2, packed.size(), packed.data(), out.size(), out.data(), &n, &more);
        EXPECT_EQ(n, data.size());
        EXPECT_EQ(more, 0);
    }
    vsy_ZMemEnd(z);
}

TEST(KitZMem, ModeFailureLeavesAnOpenStreamAsItWas)
{
    Bytes data = sampleData(50000);
    Bytes packed = zlibFormat(data);
    vsy_ZMem* z = vsy_ZMemBegin();
    Bytes out;
    Bytes area(4000);
    uint64_t count = 0;
    int more = 0;
    vsy_ZMemUncompress(z, 1, packed.size(), packed.data(), area.size(), area.data(), &count,
                       &more);
    ASSERT_EQ(more, 1);
    // The whole area can be taken because more was 1, which means it came back full.
    out.insert(out.end(), area.begin(), area.end());
    {
        ReportCapture cap;
        uint64_t c2 = 1;
        int m2 = 1;
        vsy_ZMemUncompress(z, 0, 0, nullptr, area.size(), area.data(), &c2, &m2);
        EXPECT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(z->open, 1);
        EXPECT_EQ(z->more, 1);
    }
    // The same packed bytes are passed from the start again, yet decompression goes on from where
    // the first call stopped; a restart would repeat the first 4000 bytes in out.
    pump(z, false, 2, packed, area.size(), &out);
    EXPECT_EQ(out, data);
    EXPECT_EQ(z->open, 0);
    // The code of the refused call is still held: the successful calls since then did not clear
    // it.
    EXPECT_EQ(vsy_ZMemError(z), SYS_ERROR_ENUM);
    vsy_ZMemEnd(z);
}

// The object is allocated first, its stream record second.
int mallocCalls = 0;
// Counted from 1, so 0 lets each request through.
int failAt = 0;
void* countingMalloc(size_t n)
{
    return ++mallocCalls == failAt ? nullptr : std::malloc(n);
}

TEST(KitZMem, MissingStreamRecordIsNeverTouched)
{
    mallocCalls = 0;
    failAt = 2;
    vut_setMemFunctions(countingMalloc, nullptr, nullptr);
    ReportCapture cap;
    vsy_ZMem* z = vsy_ZMemBegin();
    vut_setMemFunctions(nullptr, nullptr, nullptr);
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(z->stream, nullptr);
    // Drops whatever Begin reported about the failed allocation, so that the two reports counted
    // below belong to the two calls.
    cap.clear();
    Bytes data = sampleData(100), out(1000);
    uint64_t count = 3;
    int more = 3;
    vsy_ZMemCompress(z, 2, data.size(), data.data(), out.size(), out.data(), &count, &more);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(more, 0);
    vsy_ZMemUncompress(z, 2, data.size(), data.data(), out.size(), out.data(), &count, &more);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].name, "vsy_ZMemCompress");
    EXPECT_EQ(cap.reports()[1].name, "vsy_ZMemUncompress");
    EXPECT_EQ(cap.reports()[1].code, SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports()[1].text, "Unable to initialize");
    EXPECT_EQ(z->open, 0);
    vsy_ZMemEnd(z);

    cap.clear();
    vsy_ZMemInit(nullptr);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "ZMem");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports()[0].text, "Creation Failure");
}

TEST(KitZMem, TermEndsAnOpenStreamOfEitherDirection)
{
    // leak detection catches a stream whose zlib state Term did not end
    Bytes data = sampleData(40000);
    Bytes packed = zlibFormat(data);
    // Far too small for the output in either direction, so decompression still has data pending
    // when Term is called.
    Bytes area(64);
    uint64_t count;
    int more;
    for (int dir = 0; dir < 2; dir++)
    {
        // The object lives on the stack, so Init and Term are paired here in place of Begin and
        // End.
        vsy_ZMem z;
        vsy_ZMemInit(&z);
        if (dir == 0)
            vsy_ZMemCompress(&z, 1, data.size(), data.data(), area.size(), area.data(), &count,
                             &more);
        else
            vsy_ZMemUncompress(&z, 1, packed.size(), packed.data(), area.size(), area.data(),
                               &count, &more);
        EXPECT_EQ(z.open, 1);
        vsy_ZMemTerm(&z);
        EXPECT_EQ(z.open, 0);
        EXPECT_EQ(z.stream, nullptr);
    }
}
} // namespace kitzmem_test
