#include "vdm_ansbinfile.h"
#include "vdm_dataloc.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_neutralfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_vdm_neutralfile
{
struct Temp
{
    std::string path;
    explicit Temp(const std::string& bytes)
    {
        char name[] = "/tmp/neutralXXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0)
        {
            if (write(fd, bytes.data(), bytes.size()) != (ssize_t)bytes.size())
                path.clear();
            close(fd);
        }
        path = name;
    }
    ~Temp() { std::remove(path.c_str()); }
};

struct Reader
{
    vdm_NeutralFile* p = vdm_NeutralFileBegin();
    Temp t;
    explicit Reader(const std::string& bytes) : t(bytes)
    {
        int status = -1;
        vdm_NeutralFileOpen(p, t.path.c_str(), &status);
    }
    ~Reader() { vdm_NeutralFileEnd(p); }
    int next()
    {
        int id = -1;
        vdm_NeutralFileNextBlock(p, &id);
        return id;
    }
};

TEST(VdmNeutralFile, BlocksAndSkippedBlocks)
{
    Reader r("   -1\n   100\n1,2,,3\n4 5\n   -1\n   -1\n   403\n-1,0.\n   -1,0,0\n   -1\n   7\n"
             "x\n   -1\n");
    EXPECT_EQ(r.next(), 100);
    int v[3] = {0, 0, 0};
    EXPECT_EQ(vdm_NeutralFileIntegers(r.p, 1, 0, 3, v), 0);
    EXPECT_EQ(v[2], 3);
    EXPECT_EQ(r.p->nfields, 3);
    EXPECT_EQ(r.next(), 403);
    double d[3] = {1, 1, 1};
    EXPECT_EQ(vdm_NeutralFileDoubles(r.p, 1, 0, 3, d), 0);
    EXPECT_EQ(d[0], -1.0);
    EXPECT_EQ(d[1], 0.0);
    EXPECT_EQ(r.p->nfields, 2);
    // "   -1,0,0" ends the block
    int x = 9;
    EXPECT_EQ(vdm_NeutralFileInteger(r.p, 2, 0, &x), 1);
    EXPECT_EQ(x, 9);
    // block 403 was left at its end: the search goes on to the next
    EXPECT_EQ(r.next(), 7);
    EXPECT_EQ(r.next(), 0);
    EXPECT_EQ(r.next(), 0);
}

TEST(VdmNeutralFile, LinesReadForwardOnly)
{
    Reader r("   -1\n   1\nl1\n30 31\n40 41\n50 51\n   -1\n");
    EXPECT_EQ(r.next(), 1);
    int v = 0;
    EXPECT_EQ(vdm_NeutralFileInteger(r.p, 3, 1, &v), 0);
    EXPECT_EQ(v, 41);
    // an earlier line gives the current one and sets the record line
    EXPECT_EQ(vdm_NeutralFileInteger(r.p, 2, 0, &v), 0);
    EXPECT_EQ(v, 40);
    EXPECT_EQ(r.p->recline, 2);
    EXPECT_EQ(vdm_NeutralFileInteger(r.p, 3, 0, &v), 0);
    EXPECT_EQ(v, 50);
    int n = 0;
    vdm_NeutralFileGetLineNum(r.p, &n);
    EXPECT_EQ(n, 6);
}

TEST(VdmNeutralFile, LongEmptyAndWideLines)
{
    std::string longline(300, 'a');
    std::string wide = std::string("A\0B\0D\0", 6);
    Reader r("   -1\n   2\n" + longline + "\n\n" + wide + "\n   -1\n");
    EXPECT_EQ(r.next(), 2);
    char buf[514];
    EXPECT_EQ(vdm_NeutralFileText(r.p, 1, buf), 0);
    EXPECT_EQ(std::strlen(buf), 255u);
    EXPECT_EQ(vdm_NeutralFileText(r.p, 2, buf), 0);
    EXPECT_EQ(std::strlen(buf), 45u);
    int n = 0;
    vdm_NeutralFileGetLineNum(r.p, &n);
    EXPECT_EQ(n, 4);
    // a line of only a line feed: blank, no field, empty wide text
    int v = 5;
    EXPECT_EQ(vdm_NeutralFileInteger(r.p, 3, 0, &v), 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(r.p->nfields, -1);
    EXPECT_EQ(vdm_NeutralFileText(r.p, 3, buf), 2);
    EXPECT_EQ(vdm_NeutralFileText(r.p, 4, buf), 14);
    const char want[14] = {'A', 0, 0, 0, 'B', 0, 0, 0, 'D', 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(buf, want, 14), 0);
}

/* a line of zero bytes after a wide text keeps the length before it: the
   doubled length of the wide text is more than the line holds (the first
   255 bytes of a longer line of zero bytes are such a line) */
TEST(VdmNeutralFile, ZeroLineAfterAWideTextStaysInsideTheLine)
{
    std::string wide;
    for (int i = 0; i < 100; i++)
        wide += std::string("A\0", 2);
    Reader r("   -1\n   3\n" + wide + "\n" + std::string(300, '\0') + "\n");
    EXPECT_EQ(r.next(), 3);
    char buf[514];
    EXPECT_EQ(vdm_NeutralFileText(r.p, 1, buf), 402);
    memset(buf, 0x55, sizeof buf);
    EXPECT_EQ(vdm_NeutralFileText(r.p, 2, buf), 258);
    for (int i = 0; i < 258; i++)
        ASSERT_EQ(buf[i], 0) << i;
    EXPECT_EQ(buf[258], 0x55);
}

TEST(VdmNeutralFile, SeekBackResumesInsideABlock)
{
    Reader r("   -1\n   5\n1\n2\n3\n   -1\n");
    EXPECT_EQ(r.next(), 5);
    int v = 0;
    vdm_NeutralFileInteger(r.p, 1, 0, &v);
    int64_t pos = 0;
    vdm_NeutralFileTell(r.p, &pos);
    int line = 0;
    vdm_NeutralFileGetLineNum(r.p, &line);
    vdm_NeutralFileInteger(r.p, 3, 0, &v);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(vdm_NeutralFileSeek(r.p, pos), 0);
    vdm_NeutralFileSetLineNum(r.p, line);
    vdm_NeutralFileSetRecLine(r.p, 1);
    vdm_NeutralFileInteger(r.p, 2, 0, &v);
    EXPECT_EQ(v, 2);
    vdm_NeutralFileGetLineNum(r.p, &line);
    EXPECT_EQ(line, 4);
}

/* fields read as scanf reads them, whatever their form: the plain ones
   and the rest (exponents, signs, hexadecimal, stray text, out of range) */
TEST(VdmNeutralFile, FieldsReadAsScanfReadsThem)
{
    const char* reals[] = {"0.1",       "-0.0",   "5.",     ".5",      "+2.5",      "1.5E3",
                           "1.5e-07",   "1.5D3",  "1E400",  "1E-320",  "0x1p3",     "inf",
                           "1.2.3",     "1E",     "-",      "7",       "123456789012345678",
                           "9007199254740993",    "2.2250738585072014E-308", "1.25E+022", "x1"};
    const char* ints[] = {"1", "+2", "0003", "-4", "2147483648", "99999999999", "6x", "1.9",
                          "-", "", "0x10"};
    const size_t nr = sizeof reals / sizeof reals[0], ni = sizeof ints / sizeof ints[0];
    std::string text = "   -1\n   100\n";
    for (size_t i = 0; i < nr; i++)
        text += std::string(reals[i]) + (i + 1 < nr ? "," : "\n");
    for (size_t i = 0; i < ni; i++)
        text += std::string(ints[i]) + (i + 1 < ni ? "," : "\n");
    text += "   -1\n";
    Reader r(text);
    ASSERT_EQ(r.next(), 100);
    std::vector<double> d(nr, -99.0);
    ASSERT_EQ(vdm_NeutralFileDoubles(r.p, 1, 0, (int)nr, d.data()), 0);
    for (size_t i = 0; i < nr; i++)
    {
        double want = 0.0;
        sscanf(reals[i], "%le", &want);
        EXPECT_EQ(memcmp(&d[i], &want, sizeof want), 0) << reals[i] << " read as " << d[i];
    }
    /* the empty field between two commas is no field: the rest move up */
    std::vector<int> v(ni, -99);
    ASSERT_EQ(vdm_NeutralFileIntegers(r.p, 2, 0, (int)ni, v.data()), 0);
    size_t k = 0;
    for (size_t i = 0; i < ni; i++)
    {
        if (!*ints[i])
            continue;
        int want = 0;
        sscanf(ints[i], "%d", &want);
        EXPECT_EQ(v[k], want) << ints[i];
        k++;
    }
    EXPECT_EQ(v[ni - 1], 0);
}

TEST(VdmNeutralFile, MissingFile)
{
    vdm_NeutralFile* p = vdm_NeutralFileBegin();
    int status = 0;
    EXPECT_EQ(vdm_NeutralFileOpen(p, "/nonexistent/file.neu", &status), nullptr);
    EXPECT_EQ(status, 6);
    int id = 5;
    vdm_NeutralFileNextBlock(p, &id);
    EXPECT_EQ(id, 0);
    vdm_NeutralFileEnd(p);
}

TEST(VdmDataLoc, ValuesPathAndLibraryTree)
{
    vdm_DataLoc* p = vdm_DataLocBegin();
    vdm_DataLocDef(p, 28, 844, 33);
    int64_t a = 0, b = 0, c = 0;
    vdm_DataLocInq(p, &a, &b, &c);
    EXPECT_EQ(b, 844);
    vdm_DataLocSetPath(p, "/data", "model.vdm");
    char* path = nullptr;
    vdm_DataLocGetPath(p, &path);
    EXPECT_STREQ(path, "/data/model.vdm");
    // a child library whose dataset holds a locator with its own child
    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "/data/model.vdm", 1);
    vdm_Dataset* d = vdm_DatasetBegin();
    vdm_DatasetDef(d, "SEMESH.L:1", 0, 0, 0, 0);
    vdm_DataLoc* inner = vdm_DataLocBegin();
    vdm_DataLocSetLibrary(inner, vdm_LibraryBegin());
    vdm_DataLocSetPath(inner, "a", "b");
    vdm_DatasetSetObject(d, inner);
    vdm_LibraryAppendDataset(lib, d);
    ASSERT_EQ(lib->numdataset, 1);
    vdm_DataLocSetLibrary(p, lib);
    vdm_Library* got = nullptr;
    vdm_DataLocGetLibrary(p, &got);
    EXPECT_EQ(got, lib);
    // the whole tree goes (the leak checker watches)
    vdm_DataLocEnd(p);
}

TEST(VdmANSBin, UnpackForms)
{
    // bit mask: n 5, mask 0b10010, values 7 and 9
    const int bits[4] = {5, 0x12, 7, 9};
    int out[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int64_t count = 0;
    EXPECT_EQ(vdm_ANSBinUnpack(1, 0, 1, bits, 4, sizeof out, &count, out), 0);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(std::vector<int>(out, out + 5), std::vector<int>({0, 7, 0, 0, 9}));
    // a position beyond the record's values fails
    const int beyond[4] = {6, 1, 9, 5};
    EXPECT_EQ(vdm_ANSBinUnpack(1, 0, 0, beyond, 4, sizeof out, &count, out), 1);
}

TEST(VdmANSBin, WordsAcrossTheBufferEdge)
{
    std::vector<int> words(40000);
    for (size_t i = 0; i < words.size(); i++)
        words[i] = (int)i;
    Temp t(std::string((const char*)words.data(), words.size() * 4));
    vdm_ANSBinFile* f = vdm_ANSLibioBegin();
    f->fp = std::fopen(t.path.c_str(), "rb");
    ASSERT_NE(f->fp, nullptr);
    EXPECT_EQ(vdm_ANSBinFileFill(f, 0), 4 * VDM_ANSLIBIO_BUFWORDS);
    std::vector<int> got(VDM_ANSLIBIO_BUFWORDS - 100);
    EXPECT_EQ(vdm_ANSBinFileReadWords(f, (int64_t)got.size(), got.data()), (int64_t)got.size());
    std::vector<int> more(20000);
    EXPECT_EQ(vdm_ANSBinFileReadWords(f, 20000, more.data()), 20000);
    EXPECT_EQ(more[0], VDM_ANSLIBIO_BUFWORDS - 100);
    EXPECT_EQ(more[19999], VDM_ANSLIBIO_BUFWORDS - 100 + 19999);
    int next = 0;
    EXPECT_EQ(vdm_ANSBinFileReadWords(f, 1, &next), 1);
    EXPECT_EQ(next, VDM_ANSLIBIO_BUFWORDS - 100 + 20000);
    vdm_ANSLibioEnd(f);
}
} // namespace test_vdm_neutralfile
