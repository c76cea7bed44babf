/*
 * Checks reading and writing of Tecplot binary files through a vdm_TecplotLibio handle. The
 * reading tests build an exact byte image with Bytes, save it to a temporary file, open it and
 * take the header first, so that later reads start at the first word behind it. The stream
 * position is shared state: reads, skips and marker scans continue where the previous call
 * stopped, so the order of calls in a test matters. The writing tests go the other way and compare
 * the file with an expected image or look for a reported error.
 */
#include "test_vdm_tecplot_bytes.h"
#include "vdm_tecplotlibio.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace test_vdm_tecplotio
{
using tecplot_bytes::Bytes;

class VdmTecplotio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name in the path keep tests that run at the same time from
        // overwriting each other's file.
        m_path = std::string(::testing::TempDir()) + "vdm_tecplotio_" + std::to_string(getpid()) +
                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".plt";
        m_io = vdm_TecplotLibioBegin();
        ASSERT_NE(m_io, nullptr);
    }
    void TearDown() override
    {
        // Some tests have closed the stream themselves or never opened one, so closing must also
        // work on a handle without an open file.
        vdm_TecplotLibioClose(m_io);
        vdm_TecplotLibioEnd(m_io);
        std::remove(m_path.c_str());
    }
    // saves the bytes and opens them for reading
    void open(const Bytes& b)
    {
        // Tests call this in loops on the same handle, so the previous file has to be closed
        // before its path is written again.
        vdm_TecplotLibioClose(m_io);
        ASSERT_TRUE(b.save(m_path));
        int err = -1;
        vdm_TecplotLibioOpenRead(m_io, m_path.c_str(), &err);
        ASSERT_EQ(err, SYS_ERROR_NONE);
    }
    int header(char* version)
    {
        // Starting at -1 makes a call that leaves the error word untouched fail the comparisons.
        int err = -1;
        vdm_TecplotLibioReadHeader(m_io, version, &err);
        return err;
    }

    std::string m_path;
    vdm_TecplotLibio* m_io = nullptr;
};

TEST_F(VdmTecplotio, HeaderVersionsAndMagic)
{
    struct Case
    {
        const char* version;
        int number;
    } cases[] = {{"V75 ", 75}, {"V112", 112}, {"V109", 109}, {"V110", 110}};
    for (const Case& c : cases)
    {
        Bytes b;
        b.header(c.version);
        open(b);
        char v[8] = "junk";
        EXPECT_EQ(header(v), SYS_ERROR_NONE) << c.version;
        EXPECT_STREQ(v, c.version);
        int num = -1;
        vdm_TecplotLibioGetParam(m_io, 3, &num);
        EXPECT_EQ(num, c.number);
    }
    // every byte of the magic matters
    for (int k = 0; k < 4; k++)
    {
        Bytes b;
        b.header("V112");
        // Flips one bit of one magic character: 'T' becomes 't', for instance, so a comparison
        // that ignores case would fail here.
        b.b[k] ^= 0x20;
        open(b);
        char v[8];
        EXPECT_EQ(header(v), SYS_ERROR_FORMAT) << k;
    }
    // under 12 bytes
    Bytes shortb;
    shortb.text("#!TDV112");
    shortb.b.push_back(1);
    open(shortb);
    char v[8];
    EXPECT_EQ(header(v), SYS_ERROR_FORMAT);
    // a byte-order word that is 1 in neither order
    Bytes bad;
    // 2 reversed is 0x02000000, so neither reading of the word gives 1.
    bad.text("#!TDV112").i(2);
    open(bad);
    EXPECT_EQ(header(v), SYS_ERROR_FORMAT);
}

TEST_F(VdmTecplotio, OtherByteOrderIsReversedOnEveryWord)
{
    Bytes b;
    b.swap = true;
    b.header("V112").i(-123456).f(2.5f).d(-1.0e300).s("Ab");
    open(b);
    char v[8];
    ASSERT_EQ(header(v), SYS_ERROR_NONE);
    int swap = -1;
    vdm_TecplotLibioGetParam(m_io, 2, &swap);
    EXPECT_EQ(swap, 1);
    // The error word starts at 1, so the check after the first read shows that success clears it.
    int i = 0, err = 1;
    float f = 0;
    double d = 0;
    char text[300];
    vdm_TecplotLibioReadInt(m_io, 1, &i, &err);
    EXPECT_EQ(err, 0);
    vdm_TecplotLibioReadFloat(m_io, 1, &f, &err);
    vdm_TecplotLibioReadDouble(m_io, 1, &d, &err);
    vdm_TecplotLibioReadString(m_io, text, &err);
    EXPECT_EQ(i, -123456);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(d, -1.0e300);
    EXPECT_STREQ(text, "Ab");
    EXPECT_EQ(err, 0);
    // nothing left: a short read sets the error word
    vdm_TecplotLibioReadInt(m_io, 1, &i, &err);
    EXPECT_EQ(err, 1);
}

TEST_F(VdmTecplotio, StringsCutTrimmedAndFromLowByte)
{
    Bytes b;
    b.header("V112");
    for (int k = 0; k < 300; k++)
        b.i('a' + k % 26);
    b.i(0);
    // Only the low byte counts, so 0x141 gives 0x41, 'A'. The blank and carriage return at the end
    // are trimmed, which leaves "Ax".
    b.i(0x141).i('x').i(' ').i('\r').i(0);
    // Reading 77 afterwards proves that the string read also consumed its zero word.
    b.i(77);
    open(b);
    char v[8];
    ASSERT_EQ(header(v), 0);
    char text[VDM_TECPLOTLIBIO_STRMAX + 1];
    int err = 1;
    vdm_TecplotLibioReadString(m_io, text, &err);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(strlen(text), 257u);
    EXPECT_EQ(text[256], 'a' + 256 % 26);
    // the rest of the long string stays in the stream
    int w = 0;
    vdm_TecplotLibioReadInt(m_io, 1, &w, &err);
    EXPECT_EQ(w, 'a' + 257 % 26);
    // Of the 300 characters 257 went into the text and one was read as an integer, which leaves
    // 42.
    vdm_TecplotLibioSkip(m_io, 4, 43, &err); // 42 characters and the zero word
    EXPECT_EQ(err, 0);
    vdm_TecplotLibioReadString(m_io, text, &err);
    EXPECT_STREQ(text, "Ax");
    vdm_TecplotLibioReadInt(m_io, 1, &w, &err);
    EXPECT_EQ(w, 77);
}

TEST_F(VdmTecplotio, MarkersFoundAfterArbitraryWords)
{
    Bytes b;
    b.header("V112");
    for (int k = 0; k < 10; k++)
        b.i(k * 1000 + 7);
    // The words 55 and 66 differ so that the next integer read tells which marker the scan stopped
    // behind.
    b.f(357.0f).i(55).f(299.0f).i(66);
    open(b);
    char v[8];
    ASSERT_EQ(header(v), 0);
    // a buffered read first: the marker scan must start where it stopped
    int w = 0, err = 0, found = 0;
    vdm_TecplotLibioReadInt(m_io, 1, &w, &err);
    EXPECT_EQ(w, 7);
    vdm_TecplotLibioFindMarker(m_io, 1, &found);
    EXPECT_EQ(found, 2);
    vdm_TecplotLibioReadInt(m_io, 1, &w, &err);
    EXPECT_EQ(w, 66);
    vdm_TecplotLibioRewind(m_io);
    // The header takes 12 bytes: eight characters and the byte-order word.
    vdm_TecplotLibioSeek(m_io, 12, &err);
    vdm_TecplotLibioNextMarker(m_io, &found);
    EXPECT_EQ(found, 3);
    int64_t at = 0;
    vdm_TecplotLibioTell(m_io, &at);
    // The ten integers and the marker itself have been consumed, so the position is 56.
    EXPECT_EQ(at, 12 + 11 * 4);
    vdm_TecplotLibioFindMarker(m_io, 2, &found);
    EXPECT_EQ(found, 1);
}

TEST_F(VdmTecplotio, IntValuesAndOwnWidths)
{
    Bytes b;
    b.header("V112").f(-2.7f).d(3.9).i(-5);
    b.i(70000);
    int16_t s = -300;
    b.raw(&s, 2, 2);
    b.b.push_back(200);
    open(b);
    char v[8];
    ASSERT_EQ(header(v), 0);
    int vals[3] = {9, 9, 9}, err = 1;
    vdm_TecplotLibioReadIntValues(m_io, 2, 1, vals, &err);
    vdm_TecplotLibioReadIntValues(m_io, 4, 1, vals + 1, &err);
    vdm_TecplotLibioReadIntValues(m_io, 1, 1, vals + 2, &err);
    EXPECT_EQ(err, 0);
    // Conversion truncates toward zero; rounding would give -3 and 4 here.
    EXPECT_EQ(vals[0], -2);
    EXPECT_EQ(vals[1], 3);
    EXPECT_EQ(vals[2], -5);
    double d[3] = {0, 0, 0};
    vdm_TecplotLibioReadValues(m_io, 3, 1, d, &err);
    // Type codes are not shared between the two calls: 4 is a double for ReadIntValues above but a
    // 16-bit integer here.
    vdm_TecplotLibioReadValues(m_io, 4, 1, d + 1, &err);
    vdm_TecplotLibioReadValues(m_io, 5, 1, d + 2, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(d[0], 70000.0);
    EXPECT_EQ(d[1], -300.0);
    // The byte is taken as unsigned; as a signed one it would be -56.
    EXPECT_EQ(d[2], 200.0);
    vdm_TecplotLibioReadValues(m_io, 6, 1, d, &err);
    EXPECT_EQ(err, 1);
}

TEST_F(VdmTecplotio, VarsRefuseCountsTheFileCannotHold)
{
    Bytes ok;
    ok.header("V112").i(0).s("My title  ").i(2).s("X").s("Y");
    open(ok);
    char v[8], title[VDM_TECPLOTLIBIO_STRMAX + 1], name[VDM_TECPLOTLIBIO_STRMAX + 1];
    ASSERT_EQ(header(v), 0);
    int ft = -1, n = -1, err = 1;
    vdm_TecplotLibioReadVars(m_io, title, &ft, &n, &err);
    EXPECT_EQ(err, 0);
    EXPECT_STREQ(title, "My title");
    EXPECT_EQ(n, 2);
    // Variables are numbered from 1, so 2 is the last of the two names.
    vdm_TecplotLibioVarName(m_io, 2, name);
    EXPECT_STREQ(name, "Y");
    // Even empty names take one zero word each, so a billion of them would need 4 GB. The count
    // must come back as 0, not as the 2 left by the accepted file.
    for (int count : {-1, 1000000000})
    {
        Bytes b;
        b.header("V112").i(0).s("t").i(count).s("X");
        open(b);
        ASSERT_EQ(header(v), 0);
        vdm_TecplotLibioReadVars(m_io, title, &ft, &n, &err);
        EXPECT_EQ(err, 1) << count;
        EXPECT_EQ(n, 0);
    }
}

TEST_F(VdmTecplotio, WritesHeaderWordsAndStrings)
{
    int err = -1;
    vdm_TecplotLibioOpenWrite(m_io, m_path.c_str(), &err);
    ASSERT_EQ(err, 0);
    vdm_TecplotLibioWriteHeader(m_io, &err);
    EXPECT_EQ(err, 0);
    // With a signed char 0xe9 is -23, and the expected image holds that sign-extended word.
    const char hi[] = {'A', 'b', (char)0xe9, 0};
    vdm_TecplotLibioWriteString(m_io, hi, &err);
    double d = 0.25;
    vdm_TecplotLibioWriteDouble(m_io, 1, &d, &err);
    // Closing flushes the buffered output, so it has to come before the file is read back.
    EXPECT_EQ(vdm_TecplotLibioClose(m_io), 0);
    Bytes want;
    want.header("V112").i(65).i(98).i(-23).i(0).d(0.25);
    FILE* fp = std::fopen(m_path.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    // Four spare bytes beyond the expected 36 let a file that is too long show up as a mismatch.
    std::vector<unsigned char> got(want.b.size() + 4);
    size_t n = std::fread(got.data(), 1, got.size(), fp);
    std::fclose(fp);
    got.resize(n);
    EXPECT_EQ(got, want.b);
}

TEST_F(VdmTecplotio, ShortWriteIsReported)
{
    // On Linux this device opens normally but fails writes as if the disk were full.
    ASSERT_EQ(access("/dev/full", W_OK), 0);
    int err = -1;
    vdm_TecplotLibioOpenWrite(m_io, "/dev/full", &err);
    ASSERT_EQ(err, 0);
    std::vector<int> many(4096, 7);
    vdm_TecplotLibioWriteInt(m_io, (int)many.size(), many.data(), &err);
    // the device refuses at the latest when the stream flushes
    EXPECT_NE(err + vdm_TecplotLibioClose(m_io), 0);
}

TEST_F(VdmTecplotio, MissingFileIsAFileError)
{
    int err = 0;
    // The error word starts at 0, so the failed open must set it.
    vdm_TecplotLibioOpenRead(m_io, (m_path + ".none").c_str(), &err);
    EXPECT_EQ(err, SYS_ERROR_FILE);
}
} // namespace test_vdm_tecplotio
