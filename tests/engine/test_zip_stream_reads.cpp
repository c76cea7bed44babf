// Entries read in pieces: sinks that take the bytes as they inflate, typed
// reads of entries far larger than one piece landing whole in their arrays,
// refused memory leaving destinations and archives as they were, and the
// archive signature hashed piece by piece giving the digest of the whole
// bytes.
#include "XJODigitalSignature.h"
#include "XJONumericArrays.h"
#include "XJORef.h"
#include "XJOVectorArrays.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxXmlDocument.h"
#include "XJOZipArchive.h"
#include "corvex_alloc_probe.h"
#include "corvex_error_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace test_zip_stream_reads
{
// Bytes that deflate poorly in places and well in others, so that both
// the inflater's copies and its literal runs cross piece boundaries.
std::string Pattern(size_t n, unsigned seed)
{
    std::string s(n, '\0');
    unsigned x = seed;
    for (size_t i = 0; i < n; ++i)
    {
        x = x * 1103515245u + 12345u;
        s[i] = (i / 4096) % 2 ? static_cast<char>(x >> 16) : static_cast<char>('a' + i % 13);
    }
    return s;
}

// Takes at most room bytes per piece into a string; with a budget, refuses
// further room once that many bytes have arrived.
class CollectSink : public XJZipEntrySink
{
  public:
    explicit CollectSink(size_t room, size_t budget = SIZE_MAX) : m_room(room), m_budget(budget) {}
    bool Begin(size_t declared, bool) override
    {
        ++begins;
        declaredSize = declared;
        bytes.clear();
        return true;
    }
    uint8_t* Room(size_t* room) override
    {
        if (bytes.size() >= m_budget)
        {
            m_bOutOfMemory = true;
            return nullptr;
        }
        *room = m_room;
        return m_piece;
    }
    void Took(size_t n) override
    {
        EXPECT_LE(n, m_room);
        bytes.append(reinterpret_cast<const char*>(m_piece), n);
    }

    std::string bytes;
    size_t declaredSize = 0;
    int begins = 0;

  private:
    size_t m_room;
    size_t m_budget;
    uint8_t m_piece[64];
};

XJRef<XJZipMemFile> ArchiveWith(const std::vector<std::pair<const char*, std::string>>& entries,
                                int level)
{
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJZipArchive archive;
    EXPECT_TRUE(archive.Open(mem.Get(), 2));
    archive.SetCompression(level, 7, 65536);
    for (const auto& e : entries)
        EXPECT_TRUE(
            archive.WriteDataRaw(e.first, e.second.data(), static_cast<int>(e.second.size()), false));
    EXPECT_TRUE(archive.Close());
    return mem;
}

int LastCode(XJErrorBase& object)
{
    const XJError* e = object.GetErrorRecord();
    return e ? e->GetCode() : 0;
}
} // namespace test_zip_stream_reads

using namespace test_zip_stream_reads;

TEST(ZipStreamReads, SinksGetEveryByteInPiecesOfAnySize)
{
    const std::string big = Pattern(200003, 1);
    for (int level : {0, 6})
    {
        SCOPED_TRACE("level " + std::to_string(level));
        XJRef<XJZipMemFile> mem = ArchiveWith({{"big.bin", big}, {"empty.bin", ""}}, level);
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(mem.Get(), 0));
        const int index = archive.FindFile("big.bin");
        ASSERT_GE(index, 0);
        for (size_t room : {1, 7, 64})
        {
            CollectSink sink(room);
            ASSERT_TRUE(archive.ReadEntry(index, &sink));
            EXPECT_EQ(sink.begins, 1);
            EXPECT_EQ(sink.declaredSize, big.size());
            EXPECT_TRUE(sink.bytes == big) << "room " << room;
        }
        CollectSink none(7);
        ASSERT_TRUE(archive.ReadEntry(archive.FindFile("empty.bin"), &none));
        EXPECT_EQ(none.begins, 1);
        EXPECT_EQ(none.bytes, "");

        // An entry added since the archive was opened, not yet compressed.
        const std::string added = Pattern(1000, 2);
        ASSERT_TRUE(archive.WriteDataRaw("added.bin", added.data(),
                                         static_cast<int>(added.size()), false));
        CollectSink pending(7);
        ASSERT_TRUE(archive.ReadEntry(archive.FindFile("added.bin"), &pending));
        EXPECT_TRUE(pending.bytes == added);
        EXPECT_TRUE(archive.Close());
    }
}

TEST(ZipStreamReads, ASinkOutOfRoomIs1002AndTheArchiveStaysOpen)
{
    const std::string big = Pattern(50000, 3);
    XJRef<XJZipMemFile> mem = ArchiveWith({{"big.bin", big}}, 6);
    XJZipArchive archive;
    ASSERT_TRUE(archive.Open(mem.Get(), 1));
    {
        corvex_test::ErrorCapture capture;
        capture.Expect(1002);
        CollectSink sink(64, 1000);
        EXPECT_FALSE(archive.ReadEntry(archive.FindFile("big.bin"), &sink));
        EXPECT_EQ(test_zip_stream_reads::LastCode(archive), 1002);
    }
    ASSERT_FALSE(archive.IsClosed());
    XJUbyteArray bytes;
    ASSERT_TRUE(archive.ReadData("big.bin", &bytes));
    ASSERT_EQ(bytes.GetNumItems(), static_cast<int>(big.size()));
    EXPECT_EQ(std::memcmp(bytes.GetData(), big.data(), big.size()), 0);
    {
        corvex_test::ErrorCapture capture;
        capture.Expect(1004);
        EXPECT_FALSE(archive.ReadEntry(0, nullptr));
    }
}

TEST(ZipStreamReads, LargeTypedEntriesLandWholeWithTheirTrailingBytesDropped)
{
    // Over a million items: many pieces of the inflater, and whole large
    // pages of the destination.
    const int nInts = 1200001;
    std::string ints(static_cast<size_t>(nInts) * 4 + 3, '\x7f');
    for (int i = 0; i < nInts; ++i)
    {
        const int v = i * 7 - 3;
        std::memcpy(&ints[static_cast<size_t>(i) * 4], &v, 4);
    }
    const int nVectors = 400001;
    std::string vectors(static_cast<size_t>(nVectors) * 12 + 5, '\0');
    for (int i = 0; i < nVectors; ++i)
    {
        const float v[3] = {static_cast<float>(i), 0.5f, static_cast<float>(-i)};
        std::memcpy(&vectors[static_cast<size_t>(i) * 12], v, 12);
    }
    for (int level : {0, 1})
    {
        SCOPED_TRACE("level " + std::to_string(level));
        XJRef<XJZipMemFile> mem =
            ArchiveWith({{"ints.bin", ints}, {"vectors.bin", vectors}}, level);
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(mem.Get(), 1));

        XJIntArray read;
        read.Add(99);
        ASSERT_TRUE(archive.ReadIntData("ints.bin", &read));
        ASSERT_EQ(read.GetNumItems(), nInts);
        EXPECT_GE(read.GetNumAllocated(), nInts);
        int wrong = 0;
        for (int i = 0; i < nInts; ++i)
            wrong += read[i] != i * 7 - 3;
        EXPECT_EQ(wrong, 0);

        // A destination holding more items keeps those past the entry's.
        XJIntArray longer;
        ASSERT_TRUE(longer.SetSize(nInts + 2, -1, true));
        longer[nInts] = 5;
        longer[nInts + 1] = 6;
        ASSERT_TRUE(archive.ReadIntData("ints.bin", &longer));
        ASSERT_EQ(longer.GetNumItems(), nInts + 2);
        EXPECT_EQ(longer[0], -3);
        EXPECT_EQ(longer[nInts - 1], (nInts - 1) * 7 - 3);
        EXPECT_EQ(longer[nInts], 5);
        EXPECT_EQ(longer[nInts + 1], 6);

        XJVectorArray v;
        ASSERT_TRUE(archive.ReadVector("vectors.bin", &v));
        ASSERT_EQ(v.GetNumItems(), nVectors);
        EXPECT_EQ(v[0], XJVector(0, 0.5f, 0));
        EXPECT_EQ(v[nVectors - 1], XJVector(nVectors - 1.0f, 0.5f, 1.0f - nVectors));

        // A lent buffer large enough is written in place, never freed.
        std::vector<float> lent(static_cast<size_t>(nVectors + 1) * 3, 9.0f);
        XJFloatArray floats;
        floats.AttachShared(lent.data(), static_cast<int>(lent.size()));
        ASSERT_TRUE(archive.ReadFloatData("vectors.bin", &floats));
        EXPECT_EQ(floats.GetData(), lent.data());
        EXPECT_EQ(lent[3], 1.0f);
        EXPECT_EQ(lent[5], -1.0f);
        EXPECT_EQ(lent[lent.size() - 1], 9.0f);
    }
}

TEST(ZipStreamReads, RefusedMemoryLeavesTheDestinationAndTheArchiveAsTheyWere)
{
    const int n = 300000;
    std::string ints(static_cast<size_t>(n) * 4, '\0');
    for (int i = 0; i < n; ++i)
        std::memcpy(&ints[static_cast<size_t>(i) * 4], &i, 4);
    XJRef<XJZipMemFile> mem = ArchiveWith({{"ints.bin", ints}}, 6);
    XJZipArchive archive;
    ASSERT_TRUE(archive.Open(mem.Get(), 1));
    // The name is made before memory runs short.
    const XJString name("ints.bin");
    int refused = 0;
    for (long k = 1;; ++k)
    {
        ASSERT_LT(k, 200);
        SCOPED_TRACE("allocation " + std::to_string(k));
        XJIntArray read;
        read.Add(41);
        read.Add(42);
        bool ok = false;
        bool failed = false;
        {
            corvex_test::ErrorCapture capture;
            capture.Allow(1002);
            corvex_test::AllocationProbe probe(k);
            ok = archive.ReadIntData(name, &read);
            failed = probe.Failed();
        }
        ASSERT_FALSE(archive.IsClosed());
        if (ok)
        {
            ASSERT_EQ(read.GetNumItems(), n);
            EXPECT_EQ(read[n - 1], n - 1);
        }
        else
        {
            ++refused;
            EXPECT_EQ(test_zip_stream_reads::LastCode(archive), 1002);
            ASSERT_EQ(read.GetNumItems(), 2);
            EXPECT_EQ(read[0], 41);
            EXPECT_EQ(read[1], 42);
        }
        if (!failed)
        {
            ASSERT_TRUE(ok);
            break;
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(XJFxAccess, SignatureOverEntriesLargerThanAReadPieceIsTheDigestOfTheirBytes)
{
    const std::string a = Pattern(700001, 4);
    const std::string b = Pattern(300000, 5);
    XJODigitalSignature whole("");
    whole.Update(a.data(), static_cast<int>(a.size()));
    whole.Update(b.data(), static_cast<int>(b.size()));
    const XJString expected = whole.GetSignature();
    ASSERT_EQ(expected.GetLength(), 32);

    for (const char* password : {static_cast<const char*>(nullptr), "pw"})
    {
        SCOPED_TRACE(password ? "encrypted" : "plain");
        XJRef<XJZipMemFile> mem(new XJZipMemFile);
        {
            XJFxAccess access;
            ASSERT_TRUE(access.Open(mem.Get(), 2));
            access.SetCreateDigitalSignature(true);
            access.SetSignatureText("");
            if (password)
            {
                ASSERT_TRUE(access.SetPassword(password));
            }
            XJFxXmlDocument main(true);
            ASSERT_TRUE(main.CreateMainDocument("Corvex Pelta", "Brannic", 12, nullptr));
            ASSERT_TRUE(access.WriteXmlFile("XJF.xml", &main, false));
            ASSERT_TRUE(access.WriteDataRaw("Database001\\a.bin", a.data(),
                                            static_cast<int>(a.size()), false));
            ASSERT_TRUE(access.WriteDataRaw("Case001\\b.bin", b.data(),
                                            static_cast<int>(b.size()), false));
            ASSERT_TRUE(access.Close());
        }
        XJFxAccess reader;
        reader.SetSignatureText("");
        ASSERT_TRUE(reader.Open(mem.Get(), 0));
        if (password)
        {
            ASSERT_TRUE(reader.SetPassword(password));
        }
        XJString stored;
        ASSERT_TRUE(reader.GetDigitalSignature(&stored));
        EXPECT_EQ(stored, expected);
        EXPECT_TRUE(reader.VerifyDigitalSignature());

        // One byte changed deep inside the first entry no longer verifies.
        std::string changed = a;
        changed[650000] = static_cast<char>(changed[650000] ^ 1);
        reader.SetCreateDigitalSignature(false);
        ASSERT_TRUE(reader.WriteDataRaw("Database001\\a.bin", changed.data(),
                                        static_cast<int>(changed.size()), true));
        EXPECT_FALSE(reader.VerifyDigitalSignature());
        reader.Close();
    }
}

// The archive holds the memory file it was opened on: the caller may let go
// of it first, and the archive's Close still writes the directory there,
// which a reopen reads back.
TEST(ZipMemoryFile, ArchiveKeepsItsMemoryFileAlive)
{
    XJZipArchive archive;
    {
        XJRef<XJZipMemFile> memory(new XJZipMemFile);
        ASSERT_TRUE(archive.Open(memory.Get(), 2));
        ASSERT_TRUE(archive.WriteDataString("kept.txt", XJString("still here")));
    }
    ASSERT_TRUE(archive.Close());
    ASSERT_TRUE(archive.Reopen());
    XJString text;
    ASSERT_TRUE(archive.ReadDataString("kept.txt", &text));
    EXPECT_STREQ(~text, "still here");
    EXPECT_TRUE(archive.Close());
}
