// Hostile archives, made with the ZIP library and then edited byte by byte:
// names that climb out of a folder, sizes that lie, cut files and wrong
// checksums. Each gives a clear error, creates no file and allocates no more
// than the archive really holds.
#include "XJORef.h"
#include "XJOStringArray.h"
#include "XJOZipArchive.h"

#include "corvex_alloc_probe.h"
#include "corvex_error_capture.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace test_zip_hostile
{
// The largest malloc while armed, as the address sanitizer reports them (the
// library allocates with malloc, out of the probe's sight).
std::atomic<bool> g_armed{false};
std::atomic<size_t> g_largest{0};

#if defined(__SANITIZE_ADDRESS__)
void OnMalloc(const volatile void*, size_t size)
{
    if (!g_armed.load(std::memory_order_relaxed))
        return;
    size_t seen = g_largest.load(std::memory_order_relaxed);
    while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed))
    {
    }
}
void OnFree(const volatile void*) {}
#endif

// Both watches at once: operator new through the probe, malloc through the
// sanitizer's hook where there is one.
class LargestAllocation
{
  public:
    LargestAllocation()
    {
#if defined(__SANITIZE_ADDRESS__)
        static const bool installed =
            __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
        (void)installed;
#endif
        g_largest = 0;
        g_armed = true;
    }
    ~LargestAllocation()
    {
        g_armed = false;
    }
    size_t Largest() const
    {
        const size_t m = g_largest.load();
        return m > m_probe.Largest() ? m : m_probe.Largest();
    }

  private:
    corvex_test::AllocationProbe m_probe;
};

bool FileThere(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

struct Entry
{
    std::string name;
    std::string data;
};

// An archive of deflated entries as the library writes it.
std::vector<uint8_t> MakeArchive(const std::string& path, const std::vector<Entry>& entries)
{
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(z, nullptr);
    if (!z)
        return {};
    for (const Entry& e : entries)
    {
        zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
        const zip_int64_t i = zip_file_add(z, e.name.c_str(), src, 0);
        EXPECT_GE(i, 0) << e.name;
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 9);
    }
    EXPECT_EQ(zip_close(z), 0);
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    uint8_t buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

// Offsets of a 4-byte field in every local header (localField) and central
// directory header (centralField) of the archive.
void PatchHeaders(std::vector<uint8_t>& b, size_t localField, size_t centralField,
                  void (*edit)(std::vector<uint8_t>&, size_t))
{
    for (size_t i = 0; i + 46 <= b.size(); ++i)
    {
        if (b[i] != 'P' || b[i + 1] != 'K')
            continue;
        if (b[i + 2] == 3 && b[i + 3] == 4)
            edit(b, i + localField);
        else if (b[i + 2] == 1 && b[i + 3] == 2)
            edit(b, i + centralField);
    }
}

std::string Kilobyte()
{
    // Not very compressible, so the entry's bytes are about its size.
    std::string s(1024, ' ');
    uint32_t x = 12345;
    for (char& c : s)
    {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>('a' + (x >> 16) % 26);
    }
    return s;
}
} // namespace test_zip_hostile

using namespace test_zip_hostile;

TEST(ZipHostile, NamesThatClimbOutAreOnlyLookedUpInsideTheArchive)
{
    corvex_test::TempFolder temp("zip_names");
    const std::string path = temp.Path("names.zip");
    MakeArchive(path, {{"../x", "climb"}, {"/abs/x", "absolute"}, {"C:/x", "drive"}});
    const std::string parentX = temp.Dir() + "/../x";
    const bool parentHadX = FileThere(parentX);

    XJZipArchive archive;
    ASSERT_TRUE(archive.Open(XJString(path.c_str()), 1));
    XJStringArray names;
    ASSERT_TRUE(archive.FindFiles("", true, &names));
    ASSERT_EQ(names.GetNumItems(), 3);
    struct Case
    {
        const char* name;
        const char* data;
    } cases[] = {{"../x", "climb"}, {"..\\x", "climb"}, {"/abs/x", "absolute"}, {"C:\\x", "drive"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        XJString s;
        ASSERT_TRUE(archive.ReadDataString(c.name, &s));
        EXPECT_EQ(std::string(~s), c.data);
        XJRef<XJZipMemFile> mem(new XJZipMemFile);
        EXPECT_TRUE(archive.ExtractFile(archive.FindFile(c.name), mem.Get()));
        EXPECT_EQ(mem->GetLength(), std::strlen(c.data));
    }
    XJString folder;
    ASSERT_TRUE(archive.GetEntryFolder(archive.FindFile("/abs/x"), folder));
    EXPECT_STREQ(~folder, "\\abs");
    archive.Close();
    EXPECT_FALSE(FileThere("/abs/x"));
    EXPECT_EQ(FileThere(parentX), parentHadX);
    EXPECT_FALSE(FileThere(temp.Path("x")));
}

TEST(ZipHostile, LyingSizesCutFilesAndWrongChecksumsGiveReadErrors)
{
    corvex_test::TempFolder temp("zip_lies");
    const std::string text = Kilobyte();
    const std::vector<uint8_t> good =
        MakeArchive(temp.Path("good.zip"), {{"first.bin", "ok"}, {"Data/big.bin", text}});
    ASSERT_GT(good.size(), 600u);

    struct Case
    {
        const char* what;
        void (*edit)(std::vector<uint8_t>&);
        bool opens;
        bool staysOpen;
        const char* text;
    } cases[] = {
        {"claims 3 GiB",
         [](std::vector<uint8_t>& b)
         {
             PatchHeaders(b, 22, 24,
                          [](std::vector<uint8_t>& v, size_t at)
                          {
                              if (v[at] != 2 || v[at + 1] != 0) // leave the 2-byte entry alone
                                  Put32(v, at, 0xC0000000u);
                          });
         },
         true, true, "more than the limit"},
        {"claims 1 GiB",
         [](std::vector<uint8_t>& b)
         {
             PatchHeaders(b, 22, 24,
                          [](std::vector<uint8_t>& v, size_t at)
                          {
                              if (v[at] != 2 || v[at + 1] != 0)
                                  Put32(v, at, 0x40000000u);
                          });
         },
         true, false, "Error returned from file access library : "},
        {"claims 100 bytes",
         [](std::vector<uint8_t>& b)
         {
             PatchHeaders(b, 22, 24,
                          [](std::vector<uint8_t>& v, size_t at)
                          {
                              if (v[at] != 2 || v[at + 1] != 0)
                                  Put32(v, at, 100u);
                          });
         },
         true, false, "Error returned from file access library : "},
        {"flipped CRC",
         [](std::vector<uint8_t>& b)
         { PatchHeaders(b, 14, 16, [](std::vector<uint8_t>& v, size_t at) { v[at] ^= 0x01; }); },
         true, false, "CRC"},
        {"truncated", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }, false, false,
         "Error returned from file access library : "},
        {"no directory", [](std::vector<uint8_t>& b) { b.resize(b.size() - 22); }, false, false,
         "Error returned from file access library : "},
    };
    for (const Case& c : cases)
    {
        for (bool inMemory : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (inMemory ? " in memory" : " on disk"));
            std::vector<uint8_t> bytes = good;
            c.edit(bytes);
            const std::string path = temp.Path("hostile.zip");
            WriteBytes(path, bytes);
            XJRef<XJZipMemFile> mem(new XJZipMemFile);
            mem->Attach(bytes.data(), static_cast<unsigned int>(bytes.size()));

            corvex_test::ErrorCapture capture;
            capture.Allow(1105);
            XJZipArchive archive;
            XJUbyteArray data;
            data.Add(7);
            size_t largest = 0;
            bool opened = false;
            bool read = false;
            {
                LargestAllocation watch;
                opened =
                    inMemory ? archive.Open(mem.Get(), 1) : archive.Open(XJString(path.c_str()), 1);
                if (opened)
                    read = archive.ReadData("Data\\big.bin", &data);
                largest = watch.Largest();
            }
            EXPECT_EQ(opened, c.opens);
            EXPECT_FALSE(read);
            EXPECT_EQ(archive.GetErrorCode(false), 1105);
            const XJError* error = archive.GetErrorRecord();
            ASSERT_NE(error, nullptr);
            const std::string all = ~error->GetDescription(false, -1);
            EXPECT_NE(all.find(c.text), std::string::npos) << all;
            EXPECT_EQ(archive.IsClosed(), !c.staysOpen);
            // The destination is as it was.
            ASSERT_EQ(data.GetNumItems(), 1);
            EXPECT_EQ(data[0], 7);
            // Nothing near the claimed sizes was asked for.
            EXPECT_LT(largest, size_t(1) << 20);
            archive.Close();
        }
    }
    EXPECT_FALSE(FileThere(temp.Path("big.bin")));
    EXPECT_FALSE(FileThere(temp.Path("Data")));

    // The untouched archive reads, and a limit below the entry refuses it.
    XJZipArchive archive;
    ASSERT_TRUE(archive.Open(XJString(temp.Path("good.zip").c_str()), 1));
    XJUbyteArray data;
    ASSERT_TRUE(archive.ReadData("Data\\big.bin", &data));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.GetData()), data.GetNumItems()), text);
    archive.SetMaxEntrySize(1000);
    corvex_test::ErrorCapture capture;
    capture.Expect(1105);
    EXPECT_FALSE(archive.ReadData("Data\\big.bin", &data));
    EXPECT_EQ(data.GetNumItems(), 1024);
    EXPECT_FALSE(archive.IsClosed());
}
