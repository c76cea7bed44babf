/*
 * Tests the buffered file read behind the Tecplot reader and the release of the reader object. The
 * fixture writes a file of known bytes and hooks its stream into the object; reads then take bytes
 * from a 4096-byte buffer between pos and fill and refill it from the stream. The tests compare
 * the delivered bytes with the file and check those two counters, which must stay in step with the
 * stream's position. The last test counts how many blocks the object's end gives back.
 */
#include "kit_test_util.h"
#include "vdm_tecplotlibio.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kittecplotio_test
{
using Bytes = std::vector<unsigned char>;

class KitTecplotLibio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps the folders of test programs running at the same time apart.
        m_dir = std::string(::testing::TempDir()) + "kit_tecplotio_" + std::to_string(getpid());
        mkdir(m_dir.c_str(), 0700);
        m_io = vdm_TecplotLibioBegin();
        ASSERT_NE(m_io, nullptr);
    }
    // The stream is closed while the object that holds its pointer still exists. The files go
    // before the folder, because rmdir removes only an empty one.
    void TearDown() override
    {
        if (m_io && m_io->fp)
            std::fclose(m_io->fp);
        vdm_TecplotLibioEnd(m_io);
        for (const std::string& f : m_files)
            std::remove(f.c_str());
        rmdir(m_dir.c_str());
    }

    // Writes n bytes of a known pattern and opens them as the reader does.
    Bytes open(size_t n)
    {
        Bytes data(n);
        // The k / 256 term shifts the sequence by one in every block of 256: byte 0 is 0 and byte
        // 256 is 1. Without it the blocks would be identical, and data taken from the wrong one
        // would pass.
        for (size_t k = 0; k < n; k++)
            data[k] = (unsigned char)((k * 131 + k / 256) & 0xff);
        std::string path = m_dir + "/f" + std::to_string(m_files.size()) + ".plt";
        m_files.push_back(path);
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (n)
            std::fwrite(data.data(), 1, n, f);
        std::fclose(f);
        if (m_io->fp)
            std::fclose(m_io->fp);
        m_io->fp = std::fopen(path.c_str(), "rb");
        // With both counters at zero the buffer counts as empty, so bytes of a file opened earlier
        // are not handed out.
        m_io->pos = 0;
        m_io->fill = 0;
        return data;
    }

    std::string m_dir;
    std::vector<std::string> m_files;
    vdm_TecplotLibio* m_io = nullptr;
};

TEST_F(KitTecplotLibio, FreshObject)
{
    EXPECT_EQ(m_io->fp, nullptr);
    EXPECT_EQ(m_io->skipheader, 0);
    EXPECT_EQ(m_io->swap, 0);
    EXPECT_STREQ(m_io->version, "");
    EXPECT_EQ(m_io->vernum, 0);
    EXPECT_EQ(m_io->numnames, 0);
    EXPECT_EQ(m_io->names, nullptr);
    EXPECT_EQ(vdm_TecplotLibioError(m_io), 0);
    EXPECT_EQ(vdm_TecplotLibioError(m_io), 0);
}

TEST_F(KitTecplotLibio, ShortFileAndNothingAsked)
{
    Bytes data = open(6);
    unsigned char out[16] = {0};
    // A zero or negative request returns 0 before anything is read: neither the buffer nor the
    // stream moves.
    for (int64_t n : {0, -1, -4096})
    {
        EXPECT_EQ(vdm_TecplotLibio_Read(m_io, n, out), 0);
        EXPECT_EQ(m_io->pos, 0);
        EXPECT_EQ(m_io->fill, 0);
        EXPECT_EQ(std::ftell(m_io->fp), 0);
    }
    EXPECT_EQ(vdm_TecplotLibio_Read(m_io, 10, out), 6);
    EXPECT_EQ(0, std::memcmp(out, data.data(), 6));
    EXPECT_EQ(vdm_TecplotLibio_Read(m_io, 1, out), 0);
    EXPECT_EQ(vdm_TecplotLibio_Read(m_io, 4, out), 0);
}

TEST_F(KitTecplotLibio, LongReadsRefillInPlace)
{
    Bytes data = open(10000);
    Bytes out(5000);
    EXPECT_EQ(vdm_TecplotLibio_Read(m_io, 5000, out.data()), 5000);
    // 5000 bytes are one full buffer of 4096 and 904 of the next. The second read takes the
    // remaining 3192, then the last 1808 bytes of the file, which leaves pos equal to fill.
    EXPECT_EQ(m_io->pos, 904);
    EXPECT_EQ(m_io->fill, 4096);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin()));
    EXPECT_EQ(vdm_TecplotLibio_Read(m_io, 5000, out.data()), 5000);
    EXPECT_EQ(m_io->pos, 1808);
    EXPECT_EQ(m_io->fill, 1808);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin() + 5000));
    EXPECT_EQ(vdm_TecplotLibio_Read(m_io, 1, out.data()), 0);
}

TEST_F(KitTecplotLibio, ValueStraddlingTheBufferEndArrivesWhole)
{
    Bytes data = open(9000);
    Bytes skip(4094);
    ASSERT_EQ(vdm_TecplotLibio_Read(m_io, 4094, skip.data()), 4094);
    ASSERT_EQ(m_io->pos, 4094);
    ASSERT_EQ(m_io->fill, 4096);
    unsigned char v[4];
    EXPECT_EQ(vdm_TecplotLibio_Read(m_io, 4, v), 4);
    EXPECT_EQ(0, std::memcmp(v, data.data() + 4094, 4));
    // Two bytes came from the old buffer and two from the new one, so the position after the
    // refill is 2.
    EXPECT_EQ(m_io->pos, 2);
}

// Reads of mixed sizes, as the typed and text reads make them, against
// the file's bytes; the stream stands fill - pos bytes ahead throughout.
TEST_F(KitTecplotLibio, MixedReadsDeliverTheFileInOrder)
{
    Bytes data = open(50000);
    // The fixed seed repeats the same sequence of sizes on every run.
    std::mt19937 rng(3);
    Bytes got;
    std::vector<unsigned char> tmp(9000);
    for (;;)
    {
        // About a quarter of the requests are 1 to 9000 bytes, some longer than two buffers; the
        // rest are 4 or 8. The temporary buffer holds the largest.
        int64_t n = (rng() % 4 == 0) ? 1 + (int64_t)(rng() % 9000) : (rng() % 2 ? 4 : 8);
        int64_t r = vdm_TecplotLibio_Read(m_io, n, tmp.data());
        ASSERT_LE(r, n);
        got.insert(got.end(), tmp.begin(), tmp.begin() + r);
        EXPECT_EQ(std::ftell(m_io->fp), (long)got.size() + m_io->fill - m_io->pos);
        // A short count is the only sign of the end. If a request ends exactly at the end of the
        // file, the next one returns 0 and stops the loop.
        if (r < n)
            break;
    }
    EXPECT_EQ(got, data);
}

int frees = 0;
void countingFree(void* p)
{
    frees++;
    std::free(p);
}

TEST_F(KitTecplotLibio, EndFreesNamesArrayAndObject)
{
    for (int count : {0, 3})
    {
        vdm_TecplotLibio* io = vdm_TecplotLibioBegin();
        if (count)
        {
            // End hands these blocks to the library's free function, so they have to come from its
            // allocator and not from new.
            io->names = (char**)vut_mallocMem(sizeof(char*) * (uint64_t)count);
            for (int k = 0; k < count; k++)
            {
                io->names[k] = (char*)vut_mallocMem(16);
                std::snprintf(io->names[k], 16, "V%d", k);
            }
            io->numnames = count;
        }
        frees = 0;
        // Installed just before End, so that the counter sees nothing but the blocks End releases.
        vut_setMemFunctions(nullptr, nullptr, countingFree);
        vdm_TecplotLibioEnd(io);
        vut_setMemFunctions(nullptr, nullptr, nullptr);
        // Three names give 3 strings, the array and the object, 5 in all; without names there is
        // just the object.
        EXPECT_EQ(frees, count ? count + 2 : 1) << count;
    }
}
} // namespace kittecplotio_test
