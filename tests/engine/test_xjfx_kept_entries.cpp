// Inflated entries an archive keeps for their next read: served once, only
// on archives opened for reading, within the budget, and dropped at Close.
#include "XJONumericArrays.h"
#include "XJORef.h"
#include "XJOZipArchive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace test_xjfx_kept_entries
{
uint8_t* Bytes(const char* text)
{
    const size_t n = std::strlen(text);
    uint8_t* data = static_cast<uint8_t*>(std::malloc(n));
    std::memcpy(data, text, n);
    return data;
}

std::string Read(XJZipArchive& archive, const char* name)
{
    XJUbyteArray bytes;
    EXPECT_TRUE(archive.ReadData(name, &bytes));
    return std::string(reinterpret_cast<const char*>(bytes.GetData()),
                       static_cast<size_t>(bytes.GetNumItems()));
}

XJRef<XJZipMemFile> TwoEntries()
{
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJZipArchive writer;
    EXPECT_TRUE(writer.Open(mem.Get(), 2));
    EXPECT_TRUE(writer.WriteDataRaw("a.txt", "first", 5, false));
    EXPECT_TRUE(writer.WriteDataRaw("b.txt", "second", 6, false));
    EXPECT_TRUE(writer.Close());
    return mem;
}
} // namespace test_xjfx_kept_entries

using namespace test_xjfx_kept_entries;

TEST(XJFxKeptEntries, KeptBytesServeOneReadOnly)
{
    XJRef<XJZipMemFile> mem = TwoEntries();
    XJZipArchive archive;
    ASSERT_TRUE(archive.Open(mem.Get(), 1));
    const int a = archive.FindFile("a.txt");
    ASSERT_GE(a, 0);
    // Bytes that differ from the entry show where the read came from.
    ASSERT_TRUE(archive.KeepInflated(a, Bytes("KEPT"), 4));
    EXPECT_TRUE(archive.IsKept(a));
    uint8_t* twice = Bytes("X");
    EXPECT_FALSE(archive.KeepInflated(a, twice, 1));
    std::free(twice);
    EXPECT_EQ(Read(archive, "a.txt"), "KEPT");
    EXPECT_FALSE(archive.IsKept(a));
    EXPECT_EQ(Read(archive, "a.txt"), "first");

    // The budget holds for all kept bytes together; out-of-range indices
    // are refused.
    archive.SetKeepBudget(5);
    const int b = archive.FindFile("b.txt");
    ASSERT_TRUE(archive.KeepInflated(a, Bytes("abc"), 3));
    uint8_t* big = Bytes("xyz");
    EXPECT_FALSE(archive.KeepInflated(b, big, 3));
    EXPECT_FALSE(archive.KeepInflated(7, big, 3));
    EXPECT_FALSE(archive.KeepInflated(-1, big, 3));
    std::free(big);
    // Close drops what is kept: reopened, the entry reads as stored.
    ASSERT_TRUE(archive.Close());
    ASSERT_TRUE(archive.Open(mem.Get(), 1));
    EXPECT_FALSE(archive.IsKept(a));
    EXPECT_EQ(Read(archive, "a.txt"), "first");
}

TEST(XJFxKeptEntries, ArchivesOpenForWritingKeepNothing)
{
    XJRef<XJZipMemFile> mem = TwoEntries();
    XJZipArchive archive;
    ASSERT_TRUE(archive.Open(mem.Get(), 0));
    uint8_t* data = Bytes("KEPT");
    EXPECT_FALSE(archive.KeepInflated(0, data, 4));
    std::free(data);
    EXPECT_EQ(Read(archive, "a.txt"), "first");
}
