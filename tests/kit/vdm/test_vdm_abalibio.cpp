#include "../kit_test_util.h"
#include "test_vdm_abawriter.h"
#include "vdm_abalibio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace vdmabalibio_test
{
using namespace abawriter;

struct Got
{
    int length, key;
    std::vector<uint64_t> words;
};

std::string writeFile(const std::string& name, const std::string& bytes)
{
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// every record until the end, with the status that ended the reading
std::vector<Got> readAll(vdm_ABALibio* io, int* endstatus)
{
    std::vector<Got> out;
    std::vector<uint64_t> buf(VDM_ABALIBIO_MAXWORDS);
    for (;;)
    {
        int len = 0, key = 0, st = 0;
        vdm_ABALibioRead(io, &len, &key, buf.data(), &st);
        if (st != 0)
        {
            *endstatus = st;
            return out;
        }
        out.push_back({len, key, std::vector<uint64_t>(buf.begin(), buf.begin() + (len - 2))});
    }
}

int intOf(uint64_t w, bool swap)
{
    uint32_t u;
    std::memcpy(&u, &w, 4);
    if (swap)
        u = __builtin_bswap32(u);
    return (int)u;
}

double dblOf(uint64_t w, bool swap)
{
    if (swap)
        w = __builtin_bswap64(w);
    double d;
    std::memcpy(&d, &w, 8);
    return d;
}

// one file in one form, and whether its words are swapped
struct Form
{
    const char* name;
    std::string bytes;
    bool swap;
};

FilWriter small()
{
    FilWriter f;
    f.rec(1921, {A("6.23-1"), A("DATE"), A("X"), A("TIME"), I(1), I(2)});
    f.rec(1901, {I(7), D(1.25), D(-2.5e-7), D(3.0)});
    f.rec(2001, {});
    f.rec(2000, {D(4.0), I(-12345)});
    return f;
}

// The same records come back from every form: values, keys and lengths.
TEST(VdmABALibio, EveryFormReadsTheSameRecords)
{
    FilWriter f = small();
    std::vector<Form> forms = {{"native", f.binary(512, false), false},
                               {"swapped", f.binary(512, true), true},
                               {"small blocks", f.binary(3, false), false},
                               {"swapped small blocks", f.binary(7, true), true},
                               {"ascii lf", f.ascii(false), false},
                               {"ascii crlf", f.ascii(true), false}};
    for (const Form& form : forms)
    {
        SCOPED_TRACE(form.name);
        std::string path = writeFile("abaio_forms.fil", form.bytes);
        vdm_ABALibio* io = vdm_ABALibioBegin();
        int st = -1;
        vdm_ABALibioOpen(io, path.c_str(), &st);
        ASSERT_EQ(st, 0);
        int swap = -1, blen = 0;
        vdm_ABALibioGetParami(io, 2, &swap);
        vdm_ABALibioGetParami(io, 1, &blen);
        EXPECT_EQ(swap, form.swap ? 1 : 0);
        bool ascii = form.bytes[0] == '*';
        EXPECT_EQ(blen, ascii ? 4096 : (int)(intOf(*(const uint64_t*)form.bytes.data(), form.swap)));
        int end = 0;
        std::vector<Got> got = readAll(io, &end);
        ASSERT_EQ(got.size(), 4u);
        EXPECT_EQ(got[0].key, 1921);
        EXPECT_EQ(got[0].length, 8);
        EXPECT_EQ(std::string((const char*)&got[0].words[0], 8), "6.23-1  ");
        EXPECT_EQ(intOf(got[0].words[5], form.swap), 2);
        EXPECT_EQ(got[1].key, 1901);
        EXPECT_EQ(intOf(got[1].words[0], form.swap), 7);
        EXPECT_DOUBLE_EQ(dblOf(got[1].words[1], form.swap), 1.25);
        EXPECT_DOUBLE_EQ(dblOf(got[1].words[2], form.swap), -2.5e-7);
        EXPECT_EQ(got[2].key, 2001);
        EXPECT_EQ(got[2].length, 2);
        EXPECT_EQ(got[3].key, 2000);
        EXPECT_EQ(intOf(got[3].words[1], form.swap), -12345);
        // binary files end in zero padding (a length below 2), ASCII at the end of the text
        EXPECT_EQ(end, ascii ? 1 : 2);
        vdm_ABALibioEnd(io);
    }
}

// A length word last in its block takes its key from the next block; a
// record may run over several block ends.
TEST(VdmABALibio, RecordsAcrossBlockEnds)
{
    FilWriter f;
    f.rec(1921, {I(1)});         // 3 words: words 0..2
    f.rec(1900, {I(5)});         // length word is word 3, last of a 4-word block
    std::vector<Word> many;
    for (int k = 0; k < 11; k++)
        many.push_back(I(100 + k));
    f.rec(1990, many);           // 13 words over three more blocks
    f.rec(1901, {I(9), I(8), I(7)}); // ends exactly at a block end (words 19..23)
    f.rec(1902, {I(42)});
    std::string path = writeFile("abaio_span.fil", f.binary(4, false));
    vdm_ABALibio* io = vdm_ABALibioBegin();
    int st = -1;
    vdm_ABALibioOpen(io, path.c_str(), &st);
    ASSERT_EQ(st, 0);
    std::vector<uint64_t> buf(VDM_ABALIBIO_MAXWORDS);
    int len, key;
    vdm_ABALibioRead(io, &len, &key, buf.data(), &st);
    vdm_ABALibioRead(io, &len, &key, buf.data(), &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(key, 1900);
    EXPECT_EQ(intOf(buf[0], false), 5);
    vdm_ABALibioRead(io, &len, &key, buf.data(), &st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(key, 1990);
    ASSERT_EQ(len, 13);
    for (int k = 0; k < 11; k++)
        EXPECT_EQ(intOf(buf[k], false), 100 + k);
    vdm_ABALibioRead(io, &len, &key, buf.data(), &st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(key, 1901);
    // the position after a record ending at a block end is the next block's start
    int position = -1;
    int64_t off = -1;
    vdm_ABALibioGetPos(io, &position, &off);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(off, 6 * (4 * 8 + 8));
    vdm_ABALibioRead(io, &len, &key, buf.data(), &st);
    EXPECT_EQ(key, 1902);
    EXPECT_EQ(intOf(buf[0], false), 42);
    // back to the position: the same record again, though another block is held
    vdm_ABALibioSetPos(io, position, off);
    vdm_ABALibioRead(io, &len, &key, buf.data(), &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(key, 1902);
    vdm_ABALibioEnd(io);
}

// A last record that ends exactly where the file's last block ends is
// delivered; only the read after it finds the end.
TEST(VdmABALibio, LastRecordAtTheLastBlockEnd)
{
    FilWriter f;
    f.rec(1921, {I(1), I(2)}); // words 0..3
    f.rec(2001, {});           // words 4..5: the file ends with them
    std::string bytes = f.binary(3, false);
    ASSERT_EQ(bytes.size(), 2u * (3 * 8 + 8)); // no padding word
    std::string path = writeFile("abaio_lastblock.fil", bytes);
    vdm_ABALibio* io = vdm_ABALibioBegin();
    int st = -1;
    vdm_ABALibioOpen(io, path.c_str(), &st);
    ASSERT_EQ(st, 0);
    int end = 0;
    std::vector<Got> got = readAll(io, &end);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].key, 2001);
    EXPECT_EQ(end, 1);
    vdm_ABALibioEnd(io);
}

// A position taken in the ASCII form reads the same record after others.
TEST(VdmABALibio, AsciiPositionsComeBack)
{
    FilWriter f = small();
    std::string path = writeFile("abaio_pos.fil", f.ascii(true));
    vdm_ABALibio* io = vdm_ABALibioBegin();
    int st = -1;
    vdm_ABALibioOpen(io, path.c_str(), &st);
    ASSERT_EQ(st, 0);
    std::vector<uint64_t> buf(VDM_ABALIBIO_MAXWORDS);
    int len, key;
    vdm_ABALibioRead(io, &len, &key, buf.data(), &st);
    int position;
    int64_t off;
    vdm_ABALibioGetPos(io, &position, &off);
    vdm_ABALibioRead(io, &len, &key, buf.data(), &st);
    vdm_ABALibioRead(io, &len, &key, buf.data(), &st);
    vdm_ABALibioRead(io, &len, &key, buf.data(), &st);
    EXPECT_EQ(key, 2000);
    vdm_ABALibioSetPos(io, position, off);
    vdm_ABALibioRead(io, &len, &key, buf.data(), &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(key, 1901);
    EXPECT_DOUBLE_EQ(dblOf(buf[1], false), 1.25);
    vdm_ABALibioEnd(io);
}

// Files that are not results files, and lengths that cannot be believed.
TEST(VdmABALibio, RefusedAndDamagedInput)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        int openstatus;
    };
    FilWriter f = small();
    std::string good = f.binary(4, false);
    std::string zeroBlock = good;
    std::memset(&zeroBlock[0], 0, 4);
    std::string oddBlock = good;
    int odd = 30;
    std::memcpy(&oddBlock[0], &odd, 4);
    std::string hugeBlock = good;
    int huge = 1 << 30;
    std::memcpy(&hugeBlock[0], &huge, 4);
    std::vector<Case> cases = {{"under 16 bytes", good.substr(0, 15), 12},
                               {"no key 1921", std::string(64, 'x'), 12},
                               {"block length 0", zeroBlock, 12},
                               {"block length not of whole words", oddBlock, 12},
                               {"block length above the cap", hugeBlock, 12},
                               {"ascii first line too long", std::string("*I 1") + std::string(100, 'I'), 12}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string path = writeFile("abaio_bad.fil", c.bytes);
        vdm_ABALibio* io = vdm_ABALibioBegin();
        int st = -1;
        vdm_ABALibioOpen(io, path.c_str(), &st);
        EXPECT_EQ(st, c.openstatus);
        vdm_ABALibioEnd(io);
    }
    vdm_ABALibio* io = vdm_ABALibioBegin();
    int st = -1;
    vdm_ABALibioOpen(io, (::testing::TempDir() + "no_such_dir/x.fil").c_str(), &st);
    EXPECT_EQ(st, 6);
    vdm_ABALibioEnd(io);

    // a record longer than the file: status 1, nothing read past the end
    FilWriter g;
    g.rec(1921, {I(1)});
    g.rec(1900, {I(1)});
    g.records[1].length = 2000000000;
    std::string path = writeFile("abaio_long.fil", g.binary(8, false));
    io = vdm_ABALibioBegin();
    vdm_ABALibioOpen(io, path.c_str(), &st);
    ASSERT_EQ(st, 0);
    int end = 0;
    std::vector<Got> got = readAll(io, &end);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(end, 1);
    vdm_ABALibioEnd(io);

    // a truncated last block ends the reading with status 1
    std::string cut = f.binary(4, false);
    cut.resize(cut.size() - 10);
    path = writeFile("abaio_cut.fil", cut);
    io = vdm_ABALibioBegin();
    vdm_ABALibioOpen(io, path.c_str(), &st);
    ASSERT_EQ(st, 0);
    got = readAll(io, &end);
    EXPECT_LT(got.size(), 4u);
    EXPECT_EQ(end, 1);
    vdm_ABALibioEnd(io);

    // ASCII: a bad type letter
    std::string text = f.ascii(false);
    size_t at = text.find("*I 12I 42001");
    ASSERT_NE(at, std::string::npos);
    std::string bad = text;
    bad[at + 1] = 'Q';
    path = writeFile("abaio_letter.fil", bad);
    io = vdm_ABALibioBegin();
    vdm_ABALibioOpen(io, path.c_str(), &st);
    ASSERT_EQ(st, 0);
    got = readAll(io, &end);
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(end, 1);
    vdm_ABALibioEnd(io);
}

// Reals as the ASCII form writes them, three-digit exponents included.
TEST(VdmABALibio, AsciiReals)
{
    struct Case
    {
        const char* text; // 22 characters
        double value;
    } cases[] = {{" 1.500000000000000D+00", 1.5},
                 {"-2.500000000000000D-07", -2.5e-7},
                 {" 1.000000000000000-100", 1e-100},
                 {" 3.000000000000000+120", 3e120}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string line = std::string("*I 13I 41921D") + c.text;
        line.resize(80, ' ');
        std::string path = writeFile("abaio_reals.fil", line + "\n");
        vdm_ABALibio* io = vdm_ABALibioBegin();
        int st = -1;
        vdm_ABALibioOpen(io, path.c_str(), &st);
        ASSERT_EQ(st, 0);
        std::vector<uint64_t> buf(VDM_ABALIBIO_MAXWORDS);
        int len, key;
        vdm_ABALibioRead(io, &len, &key, buf.data(), &st);
        ASSERT_EQ(st, 0);
        EXPECT_EQ(key, 1921);
        EXPECT_DOUBLE_EQ(dblOf(buf[0], false), c.value);
        vdm_ABALibioEnd(io);
    }
}

// Writing is not offered: a mode other than reading opens nothing and
// leaves an existing file as it was.
TEST(VdmABALibio, WriteModeTouchesNothing)
{
    std::string path = writeFile("abaio_keep.fil", "keep me");
    vdm_ABALibio* io = vdm_ABALibioBegin();
    vdm_ABALibioSetMode(io, 2);
    int st = -1;
    vdm_ABALibioOpen(io, path.c_str(), &st);
    EXPECT_NE(st, 0);
    vdm_ABALibioEnd(io);
    std::ifstream in(path, std::ios::binary);
    std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(back, "keep me");
}
} // namespace vdmabalibio_test

namespace vdmabalibio_test
{
// records of 2 to 41 words over many blocks and several of the reader's
// multi-block reads; record r holds r, then r * 0.5 and r + k as integers
FilWriter manyRecords(int count)
{
    FilWriter f;
    f.rec(1921, {I(count)});
    for (int r = 1; r < count; r++)
    {
        std::vector<Word> w;
        int n = (r * 7) % 40;
        if (n > 0)
            w.push_back(I(r));
        if (n > 1)
            w.push_back(D(r * 0.5));
        for (int k = 2; k < n; k++)
            w.push_back(I(r + k));
        f.rec(100 + r % 50, w);
    }
    return f;
}

void expectRecord(int r, int len, int key, const unsigned char* data, bool swap)
{
    int n = (r * 7) % 40;
    ASSERT_EQ(len, n + 2) << "record " << r;
    EXPECT_EQ(key, 100 + r % 50) << "record " << r;
    std::vector<uint64_t> w((size_t)n);
    if (n)
        std::memcpy(w.data(), data, 8 * (size_t)n);
    if (n > 0)
    {
        EXPECT_EQ(intOf(w[0], swap), r);
    }
    if (n > 1)
    {
        EXPECT_DOUBLE_EQ(dblOf(w[1], swap), r * 0.5);
    }
    for (int k = 2; k < n; k++)
        ASSERT_EQ(intOf(w[(size_t)k], swap), r + k) << "record " << r << " word " << k;
}
} // namespace vdmabalibio_test

// Records handed over in place, whole in a block or gathered across block
// ends, give every word in both byte orders and in the ASCII form; a
// position taken early reads its record again after the reader has moved
// on through other multi-block reads.
TEST(VdmABALibio, RecordsInPlaceAcrossBlocksAndReads)
{
    using namespace vdmabalibio_test;
    const int count = 6000; // about 1.1 MB of words
    FilWriter f = manyRecords(count);
    std::vector<Form> forms = {{"native 512", f.binary(512, false), false},
                               {"swapped 512", f.binary(512, true), true},
                               {"native 37", f.binary(37, false), false},
                               {"swapped 5", f.binary(5, true), true},
                               {"ascii", f.ascii(false), false}};
    for (const Form& form : forms)
    {
        SCOPED_TRACE(form.name);
        std::string path = writeFile("abaio_inplace.fil", form.bytes);
        vdm_ABALibio* io = vdm_ABALibioBegin();
        int st = -1;
        vdm_ABALibioOpen(io, path.c_str(), &st);
        ASSERT_EQ(st, 0);
        int len = 0, key = 0;
        const unsigned char* data = NULL;
        vdm_ABALibioNext(io, &len, &key, &data, &st);
        ASSERT_EQ(st, 0);
        EXPECT_EQ(key, 1921);
        int position = 0;
        int64_t off = 0;
        for (int r = 1; r < count; r++)
        {
            if (r == 17)
                vdm_ABALibioGetPos(io, &position, &off);
            vdm_ABALibioNext(io, &len, &key, &data, &st);
            ASSERT_EQ(st, 0) << "record " << r;
            expectRecord(r, len, key, data, form.swap);
            if (::testing::Test::HasFatalFailure())
                break;
        }
        vdm_ABALibioNext(io, &len, &key, &data, &st);
        EXPECT_NE(st, 0);
        vdm_ABALibioSetPos(io, position, off);
        for (int r = 17; r < 20; r++)
        {
            vdm_ABALibioNext(io, &len, &key, &data, &st);
            ASSERT_EQ(st, 0);
            expectRecord(r, len, key, data, form.swap);
        }
        vdm_ABALibioEnd(io);
    }
}
