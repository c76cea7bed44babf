#include "kit_test_util.h"
#include "vut_zfile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace kitzfile_test
{
std::string tempDir()
{
    char tmpl[] = "/tmp/kitzfileXXXXXX";
    char* d = mkdtemp(tmpl);
    return d ? d : "/tmp";
}

void writePlain(const std::string& path, const std::string& data)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
}

void writeGz(const std::string& path, const std::string& data)
{
    gzFile g = gzopen(path.c_str(), "wb");
    ASSERT_NE(g, nullptr);
    gzwrite(g, data.data(), (unsigned)data.size());
    gzclose(g);
}

std::string readAll(vut_ZFile* f)
{
    std::string out;
    char buf[7];
    int64_t n;
    while ((n = vut_ZFileRead(f, sizeof buf, buf)) > 0)
        out.append(buf, (size_t)n);
    return out;
}

struct Fixture
{
    std::string dir = tempDir();
    ~Fixture()
    {
        std::string cmd = "rm -rf '" + dir + "'";
        (void)!std::system(cmd.c_str());
    }
};
} // namespace kitzfile_test

using namespace kitzfile_test;

TEST(KitZFile, PlainAndCompressedReadAlike)
{
    Fixture fx;
    const std::string text = "(0 \"case\")\nline two\nlast without end";
    writePlain(fx.dir + "/plain.cas", text);
    writeGz(fx.dir + "/case.cas.gz", text);
    for (const char* name : {"/plain.cas", "/case.cas", "/case.cas.gz"})
    {
        vut_ZFile* f = vut_ZFileBegin();
        int err = -1;
        vut_ZFileOpen(f, (fx.dir + name).c_str(), 1, &err);
        ASSERT_EQ(err, 0) << name;
        const std::string p = f->path;
        EXPECT_EQ(f->compressed, p.size() > 3 && p.substr(p.size() - 3) == ".gz") << name;
        if (std::string(name) == "/case.cas")
        {
            EXPECT_EQ(p, fx.dir + "/case.cas.gz");
        }
        EXPECT_EQ(readAll(f), text) << name;
        EXPECT_EQ(vut_ZFileTell(f), (int64_t)text.size());

        vut_ZFileRewind(f);
        char line[64];
        ASSERT_NE(vut_ZFileGets(f, sizeof line, line), nullptr);
        EXPECT_STREQ(line, "(0 \"case\")\n");
        ASSERT_NE(vut_ZFileGets(f, 5, line), nullptr);
        EXPECT_STREQ(line, "line");
        EXPECT_EQ(vut_ZFileSeek(f, 20, SEEK_SET), 0);
        EXPECT_EQ(vut_ZFileTell(f), 20);
        ASSERT_NE(vut_ZFileGets(f, sizeof line, line), nullptr);
        EXPECT_STREQ(line, "last without end");
        EXPECT_EQ(vut_ZFileGets(f, sizeof line, line), nullptr);
        vut_ZFileClose(f);
        EXPECT_STREQ(f->path, "");
        EXPECT_EQ(vut_ZFileTell(f), 0);
        EXPECT_EQ(vut_ZFileRead(f, 4, line), 0);
        vut_ZFileEnd(f);
    }
}

TEST(KitZFile, OpenModesAndSuffixes)
{
    Fixture fx;
    kittest::ReportCapture cap;
    vut_ZFile* f = vut_ZFileBegin();
    int err = 0;

    vut_ZFileOpen(f, (fx.dir + "/x").c_str(), 3, &err);
    EXPECT_EQ(err, 1);
    vut_ZFileOpen(f, (fx.dir + "/none").c_str(), 1, &err);
    EXPECT_EQ(err, 3);

    // Writing to a .gz path writes a gzip stream; a read on it gives 0.
    vut_ZFileOpen(f, (fx.dir + "/out.cas.gz").c_str(), 2, &err);
    ASSERT_EQ(err, 0);
    char buf[4];
    EXPECT_EQ(vut_ZFileRead(f, 4, buf), 0);
    EXPECT_EQ(vut_ZFileGets(f, 4, buf), nullptr);
    vut_ZFileClose(f);
    FILE* raw = std::fopen((fx.dir + "/out.cas.gz").c_str(), "rb");
    ASSERT_NE(raw, nullptr);
    unsigned char magic[2] = {0, 0};
    EXPECT_EQ(std::fread(magic, 1, 2, raw), 2u);
    std::fclose(raw);
    EXPECT_EQ(magic[0], 0x1f);
    EXPECT_EQ(magic[1], 0x8b);

    // A path of exactly ".gz" is a plain file.
    ASSERT_EQ(chdir(fx.dir.c_str()), 0);
    writePlain(fx.dir + "/.gz", "plain bytes");
    vut_ZFileOpen(f, ".gz", 1, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(f->compressed, 0);
    EXPECT_EQ(readAll(f), "plain bytes");
    vut_ZFileClose(f);
    ASSERT_EQ(chdir("/"), 0);
    vut_ZFileEnd(f);
}

TEST(KitZFile, CheckTextTable)
{
    Fixture fx;
    struct Case
    {
        std::string data;
        int size;
        int err;
    };
    const Case cases[] = {
        {"(0 \"text\")\r\n\x01 later binary is fine", 64, 0},
        {"\ttabbed\n", 64, 0},
        {std::string("bad \x01 byte\n"), 64, 12},
        {std::string("high \x7f byte\n"), 64, 12},
        {std::string("high \xc3\xa9\n"), 64, 12},
        {"", 64, 12},
        {"fine\n", 257, 8},
    };
    int i = 0;
    for (const Case& c : cases)
    {
        for (int gz = 0; gz < 2; gz++)
        {
            std::string path = fx.dir + "/t" + std::to_string(i++) + (gz ? ".gz" : "");
            if (gz)
                writeGz(path, c.data);
            else
                writePlain(path, c.data);
            vut_ZFile* f = vut_ZFileBegin();
            int err = -1;
            vut_ZFileOpen(f, path.c_str(), 1, &err);
            ASSERT_EQ(err, 0);
            kittest::ReportCapture cap;
            vut_ZFileCheckText(f, c.size, &err);
            EXPECT_EQ(err, c.err) << c.data << " gz " << gz;
            // the stream is back at its start afterwards
            EXPECT_EQ(readAll(f), c.data);
            vut_ZFileClose(f);
            vut_ZFileEnd(f);
        }
    }
}
