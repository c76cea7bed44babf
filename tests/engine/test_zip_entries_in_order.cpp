// Entries read in the order a caller lists them, inflated ahead on several
// threads: every byte arrives once and in order (on one thread too, and for
// sizes no worker may trust), entries within the budget stay kept for their
// next read, a damaged entry fails as its own read does,
// and a signed archive of several megabytes verifies (or not) and loads the
// same model as an unsigned one.
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataQuery.h"
#include "XJODigitalSignature.h"
#include "XJODisplayGeometry.h"
#include "XJONumericArrays.h"
#include "XJORef.h"
#include "XJOVectorArrays.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxInterface.h"
#include "XJOZipArchive.h"
#include "corvex_error_capture.h"
#include "corvex_error_text.h"
#include "corvex_test_env.h"
#include "corvex_xjfx_strip.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test_zip_entries_in_order
{
// Runs of literals and of repeats, so that entries deflate unevenly.
std::string Mixed(size_t n, unsigned seed)
{
    // Bytes depend only on n and the seed, so a test can rebuild the expected contents without
    // keeping a file.
    std::string s(n, '\0');
    unsigned x = seed;
    for (size_t i = 0; i < n; ++i)
    {
        // The state advances for repeat bytes too, so the noise at a position depends only on the
        // seed and that position. Unsigned overflow wraps by definition, which keeps the sequence
        // the same everywhere.
        x = x * 1103515245u + 12345u;
        // Blocks of 8192 bytes go in threes: the first repeats ABCDEFG, the next two are noise. So
        // 0 to 8191 are repeats, 8192 to 24575 noise, and repeats start again at 24576. An entry
        // below 8192 bytes would hold no noise at all.
        s[i] = (i / 8192) % 3 ? static_cast<char>(x >> 16) : static_cast<char>('A' + i % 7);
    }
    return s;
}

// The name points at a string literal and is not owned; the bytes are. Writers get a pointer into
// the bytes, so the list has to outlive the writing.
struct Entry
{
    const char* name;
    std::string bytes;
};

// Tests refer to these by position: 2 is the largest entry, 3 the empty one, 4 the last large one.
// Reordering or inserting an entry would silently change what the budget and damage tests check.
std::vector<Entry> FiveEntries()
{
    return {{"first.bin", Mixed(1500001, 1)},
            {"small.txt", "a few bytes"},
            {"second.bin", Mixed(2000000, 2)},
            {"empty.bin", ""},
            {"third.bin", Mixed(700003, 3)}};
}

// Expects an archive already open for writing and closes it, so the caller can open the same
// storage for reading next. A failed ASSERT leaves only this helper, not the calling test.
void Write(XJZipArchive& archive, const std::vector<Entry>& entries, const char* password,
           int level)
{
    // Null means an unencrypted archive. The password has to be in place before the first entry is
    // written.
    if (password)
    {
        ASSERT_TRUE(archive.SetPassword(password));
    }
    archive.SetCompression(level, 7, 65536);
    for (const Entry& e : entries)
        ASSERT_TRUE(archive.WriteDataRaw(e.name, e.bytes.data(), static_cast<int>(e.bytes.size()),
                                         false));
    ASSERT_TRUE(archive.Close());
}

// Records what arrives, and fails the test when an entry's bytes come
// after those of a later one or are interrupted by another's.
class Recorder : public XJZipOrderedSink
{
  public:
    // One entry may arrive in many pieces, which are joined under its archive index, not its
    // position in the caller's list. EXPECT rather than ASSERT lets recording go on after a
    // failure, so later comparisons still show what came.
    void Bytes(int index, const uint8_t* data, size_t length) override
    {
        // Empty pieces are refused, so an entry without bytes must never show up here at all.
        EXPECT_GT(length, 0u);
        if (order.empty() || order.back() != index)
        {
            // Only a change of index gets here, and the count is taken before the append below
            // creates the key. Pieces for 4, 4, 1 pass; 4, 1, 4 fails at the last, as 4 already
            // has bytes.
            EXPECT_EQ(received.count(index), 0u) << "entry " << index << " came back";
            order.push_back(index);
        }
        received[index].append(reinterpret_cast<const char*>(data), length);
    }

    std::vector<int> order;
    std::map<int, std::string> received;
};

// Goes through the ordinary single-entry read, which uses up a kept copy: IsKept has to be checked
// before calling this.
std::string ReadBack(XJZipArchive& archive, const char* name)
{
    XJUbyteArray bytes;
    EXPECT_TRUE(archive.ReadData(name, &bytes)) << corvex_test::AllTexts(archive);
    return std::string(reinterpret_cast<const char*>(bytes.GetData()),
                       static_cast<size_t>(bytes.GetNumItems()));
}

// Gives an empty string when there is no error record, so a test comparing two texts must first
// make sure one of them is not empty.
std::string Text(XJErrorBase& holder)
{
    const XJError* e = holder.GetErrorRecord();
    return e ? std::string(~e->GetText()) : std::string();
}

// Copies the raw memory of the items, so comparing two results is bit for bit, with no tolerance
// for floats. A null pointer or a count of zero or less adds nothing.
template <class T> void Append(std::string* to, const T* data, int n)
{
    if (data && n > 0)
        to->append(reinterpret_cast<const char*>(data), sizeof(T) * static_cast<size_t>(n));
}

// The model's bytes as the interface loads them: coordinates, connectivity,
// the scalar and the vector values; empty when anything failed.
std::string LoadedModel(XJZipMemFile* mem, std::string* failure)
{
    corvex_test::XJFxStripPicture picture;
    if (!corvex_test::LoadXJFxStripPicture(mem, &picture, failure))
        return "";
    // The pointers used below are checked here first, so a model lacking a part or a result gives
    // a message instead of a crash.
    if (picture.geometry->GetNumParts() != 1 || !picture.scalar->GetPartResult(0) ||
        !picture.vector->GetPartResult(0))
    {
        *failure = "not one part with both results";
        return "";
    }
    XJDataFEMPart* part = picture.geometry->GetPart(0);
    std::string bytes;
    const XJVectorArray* xyz = part->GetNodes()->GetCoordinateArray();
    Append(&bytes, xyz->GetData(), xyz->GetNumItems());
    XJIntArray& connectivity = part->GetElements()->GetConnectivity();
    Append(&bytes, connectivity.GetData(), connectivity.GetNumItems());
    const XJFloatArray* values = picture.scalar->GetPartResult(0)->GetValues();
    Append(&bytes, values->GetData(), values->GetNumItems());
    const XJVectorArray* vectors = picture.vector->GetPartResult(0)->GetVectors();
    Append(&bytes, vectors->GetData(), vectors->GetNumItems());
    return bytes;
}
} // namespace test_zip_entries_in_order

namespace tzo = test_zip_entries_in_order;

TEST(ZipEntriesInOrder, EveryByteArrivesInListOrderAndStaysKept)
{
    const std::vector<tzo::Entry> entries = tzo::FiveEntries();
    corvex_test::TempFolder temp("zip_in_order");
    struct Case
    {
        bool onDisk;
        const char* password;
        int level;
    };
    // Between them the four cases cover memory and disk, each with and without a password, and
    // levels 0, 6 and 9.
    const Case cases[] = {{false, nullptr, 6}, {false, "pw", 6}, {true, nullptr, 0},
                          {true, "pw", 9}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.onDisk ? "disk" : "memory") + (c.password ? " encrypted" : "") +
                     " level " + std::to_string(c.level));
        XJRef<XJZipMemFile> mem(new XJZipMemFile);
        // The two disk cases get different file names, so neither reads what the other wrote.
        const std::string path = temp.Path(c.password ? "pw.zip" : "plain.zip");
        XJZipArchive archive;
        {
            // The writer lives in its own block so that it is gone before the archive is opened
            // for reading.
            XJZipArchive writer;
            ASSERT_TRUE(c.onDisk ? writer.Open(XJString(path.c_str()), 2)
                                 : writer.Open(mem.Get(), 2));
            tzo::Write(writer, entries, c.password, c.level);
        }
        ASSERT_TRUE(c.onDisk ? archive.Open(XJString(path.c_str()), 1) : archive.Open(mem.Get(), 1));
        if (c.password)
        {
            ASSERT_TRUE(archive.SetPassword(c.password));
        }
        // Not the directory's order: the list's.
        std::vector<int> list;
        for (const char* name : {"third.bin", "small.txt", "first.bin", "empty.bin", "second.bin"})
            list.push_back(archive.FindFile(name));
        tzo::Recorder recorder;
        // Starts as true so that the check after the call proves the reader cleared it.
        bool outOfMemory = true;
        ASSERT_TRUE(archive.ReadEntriesInOrder(list.data(), static_cast<int>(list.size()),
                                               &recorder, &outOfMemory))
            << corvex_test::AllTexts(archive);
        EXPECT_FALSE(outOfMemory);
        std::vector<int> nonEmpty = list;
        // Position 3 is empty.bin, which is read and kept but hands no bytes to the sink.
        nonEmpty.erase(nonEmpty.begin() + 3);
        EXPECT_EQ(recorder.order, nonEmpty);
        for (const tzo::Entry& e : entries)
        {
            // Looking up empty.bin creates an empty string in the map, which equals its expected
            // bytes. The order was compared before this, so it is not disturbed.
            const int index = archive.FindFile(e.name);
            EXPECT_TRUE(recorder.received[index] == e.bytes) << e.name;
            EXPECT_TRUE(archive.IsKept(index)) << e.name;
        }
        // Kept bytes serve the next read, which then inflates again.
        for (const tzo::Entry& e : entries)
        {
            EXPECT_TRUE(tzo::ReadBack(archive, e.name) == e.bytes) << e.name;
            EXPECT_FALSE(archive.IsKept(archive.FindFile(e.name))) << e.name;
        }
        // A second pass over kept entries passes them on and keeps them.
        tzo::Recorder again;
        // The single reads above used up the kept copies, so this pass has to inflate and keep
        // again; the next one finds them kept. A count of 2 takes just third.bin and small.txt,
        // and the out-of-memory flag may be null.
        ASSERT_TRUE(archive.ReadEntriesInOrder(list.data(), 2, &again, nullptr));
        tzo::Recorder third;
        ASSERT_TRUE(archive.ReadEntriesInOrder(list.data(), 2, &third, nullptr));
        EXPECT_TRUE(third.received[list[0]] == entries[4].bytes);
        EXPECT_TRUE(archive.IsKept(list[0]));
        ASSERT_TRUE(archive.Close());
    }
}

TEST(ZipEntriesInOrder, OneThreadAndEntriesOfUnbelievableSizesGiveTheSameBytes)
{
    // The large entries bzip2-compressed, written by the library itself: a
    // declared size no worker may trust, so the reader reads them itself.
    const std::vector<tzo::Entry> entries = tzo::FiveEntries();
    corvex_test::TempFolder temp("zip_in_order_bzip2");
    const std::string path = temp.Path("bzip2.zip");
    {
        int error = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(z, nullptr);
        for (const tzo::Entry& e : entries)
        {
            // The final 0 means the library neither copies nor frees the buffer. It reads the
            // bytes during zip_close, so the entries must stay alive until then.
            zip_source_t* src = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
            ASSERT_NE(src, nullptr);
            const zip_int64_t i = zip_file_add(z, e.name, src, 0);
            ASSERT_GE(i, 0);
            // Picks the three large entries; small.txt and empty.bin keep the default method, so
            // one archive mixes both kinds.
            if (e.bytes.size() > 1000)
            {
                ASSERT_EQ(zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_BZIP2,
                                                   0),
                          0);
            }
        }
        ASSERT_EQ(zip_close(z), 0);
    }
    XJRef<XJZipMemFile> deflated(new XJZipMemFile);
    {
        XJZipArchive writer;
        ASSERT_TRUE(writer.Open(deflated.Get(), 2));
        tzo::Write(writer, entries, nullptr, 6);
    }
    for (int form = 0; form < 3; ++form)
    {
        SCOPED_TRACE(form == 0 ? "bzip2" : form == 1 ? "bzip2, one thread" : "deflate, one thread");
        // The limit holds only while this object lives, so each pass starts afresh. Declared
        // before the archive, it is destroyed after it and still applies while the archive closes.
        std::unique_ptr<tbb::global_control> oneThread;
        if (form > 0)
            oneThread.reset(
                new tbb::global_control(tbb::global_control::max_allowed_parallelism, 1));
        XJZipArchive archive;
        ASSERT_TRUE(form < 2 ? archive.Open(XJString(path.c_str()), 1)
                             : archive.Open(deflated.Get(), 1));
        std::vector<int> list;
        for (const tzo::Entry& e : entries)
            list.push_back(archive.FindFile(e.name));
        tzo::Recorder recorder;
        ASSERT_TRUE(archive.ReadEntriesInOrder(list.data(), static_cast<int>(list.size()),
                                               &recorder, nullptr))
            << corvex_test::AllTexts(archive);
        // Within the loop the kept check must come before ReadBack, which takes the kept copy
        // away.
        for (size_t i = 0; i < entries.size(); ++i)
        {
            EXPECT_TRUE(recorder.received[list[i]] == entries[i].bytes) << entries[i].name;
            EXPECT_TRUE(archive.IsKept(list[i])) << entries[i].name;
            EXPECT_TRUE(tzo::ReadBack(archive, entries[i].name) == entries[i].bytes)
                << entries[i].name;
        }
        ASSERT_TRUE(archive.Close());
    }
}

TEST(ZipEntriesInOrder, TheBudgetDecidesWhatIsKeptNotWhatIsPassedOn)
{
    const std::vector<tzo::Entry> entries = tzo::FiveEntries();
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    {
        XJZipArchive writer;
        ASSERT_TRUE(writer.Open(mem.Get(), 2));
        tzo::Write(writer, entries, nullptr, 6);
    }
    // Opened for update, an archive keeps nothing whatever the budget, yet must pass on the same
    // bytes.
    for (int mode : {1, 0})
    {
        SCOPED_TRACE(mode == 1 ? "read-only" : "open for update");
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(mem.Get(), mode));
        // Room for the first and the third entry, not for the second.
        archive.SetKeepBudget(2500000);
        std::vector<int> list;
        for (const tzo::Entry& e : entries)
            list.push_back(archive.FindFile(e.name));
        tzo::Recorder recorder;
        ASSERT_TRUE(archive.ReadEntriesInOrder(list.data(), static_cast<int>(list.size()),
                                               &recorder, nullptr));
        // Counted in inflated bytes, first.bin and small.txt take 1500012 of the 2500000. The
        // 2000000 of second.bin do not fit in the remaining 999988, but the 700003 of third.bin
        // do: an entry too large is passed over and does not end the keeping.
        for (size_t i = 0; i < entries.size(); ++i)
            EXPECT_TRUE(recorder.received[list[i]] == entries[i].bytes) << entries[i].name;
        EXPECT_EQ(archive.IsKept(list[0]), mode == 1);
        EXPECT_FALSE(archive.IsKept(list[2]));
        EXPECT_EQ(archive.IsKept(list[4]), mode == 1);
        ASSERT_TRUE(archive.Close());
    }
}

TEST(ZipEntriesInOrder, ADamagedEntryFailsAsItsOwnReadDoes)
{
    const std::vector<tzo::Entry> entries = tzo::FiveEntries();
    for (int level : {0, 6})
    {
        SCOPED_TRACE("level " + std::to_string(level));
        XJRef<XJZipMemFile> mem(new XJZipMemFile);
        {
            XJZipArchive writer;
            ASSERT_TRUE(writer.Open(mem.Get(), 2));
            tzo::Write(writer, entries, nullptr, level);
        }
        // One byte of the second large entry's stored bytes changed: a
        // wrong check sum at its end when stored, broken data when deflated.
        XJUbyteArray bytes;
        ASSERT_TRUE(mem->ReadArray(&bytes));
        std::string image(reinterpret_cast<const char*>(bytes.GetData()),
                          static_cast<size_t>(bytes.GetNumItems()));
        size_t at = std::string::npos;
        // Offset 1000000 lies in block 122, and 122 % 3 is 2, so these 64 bytes are noise. Bytes
        // from a repeat block would be found in first.bin already, and the wrong entry would be
        // damaged.
        if (level == 0)
            at = image.find(entries[2].bytes.substr(1000000, 64));
        else
        {
            XJZipArchive probe;
            ASSERT_TRUE(probe.Open(mem.Get(), 1));
            uint64_t packed = 0;
            uint64_t size = 0;
            // Half the packed size is added to the end of the name's first occurrence, the 10
            // being the length of "second.bin".
            ASSERT_TRUE(probe.GetEntrySizes(probe.FindFile("second.bin"), &packed, &size));
            // The deflated data of the second entry begins after the first
            // entry's; its middle is past both headers.
            at = image.find("second.bin") + 10 + static_cast<size_t>(packed) / 2;
        }
        ASSERT_NE(at, std::string::npos);
        // XOR with a nonzero value changes the byte whatever it was.
        image[at] = static_cast<char>(image[at] ^ 0x5a);
        XJUbyteArray damaged;
        ASSERT_TRUE(damaged.SetData(reinterpret_cast<const uint8_t*>(image.data()),
                                    static_cast<int>(image.size()), 0));
        XJRef<XJZipMemFile> broken(new XJZipMemFile);
        ASSERT_TRUE(broken->WriteArray(&damaged));

        // Code and text of a plain single read serve as the reference; they are copied out because
        // that archive ends with the block.
        int code = 0;
        std::string text;
        {
            corvex_test::ErrorCapture capture;
            capture.Expect(1105);
            XJZipArchive alone;
            ASSERT_TRUE(alone.Open(broken.Get(), 1));
            XJZipBufferSink sink;
            EXPECT_FALSE(alone.ReadEntry(alone.FindFile("second.bin"), &sink));
            code = corvex_test::Code(alone);
            text = tzo::Text(alone);
        }
        ASSERT_EQ(code, 1105);
        // Without this, two missing error texts would compare equal further down.
        ASSERT_FALSE(text.empty());

        corvex_test::ErrorCapture capture;
        capture.Expect(1105);
        XJZipArchive archive;
        ASSERT_TRUE(archive.Open(broken.Get(), 1));
        std::vector<int> list;
        for (const tzo::Entry& e : entries)
            list.push_back(archive.FindFile(e.name));
        tzo::Recorder recorder;
        bool outOfMemory = true;
        EXPECT_FALSE(archive.ReadEntriesInOrder(list.data(), static_cast<int>(list.size()),
                                                &recorder, &outOfMemory));
        // Damage must be told apart from a lack of memory, so the flag has to be cleared on this
        // failure too.
        EXPECT_FALSE(outOfMemory);
        EXPECT_EQ(corvex_test::Code(archive), 1105);
        // The library's own words for the damage; the archive is closed.
        EXPECT_EQ(tzo::Text(archive), text);
        EXPECT_TRUE(archive.IsClosed());
        // What came before the damaged entry arrived whole; nothing after it.
        EXPECT_TRUE(recorder.received[list[0]] == entries[0].bytes);
        // Pieces inflated before the damage showed may already have been passed on, so any size up
        // to the full one is accepted, zero included.
        EXPECT_LE(recorder.received[list[2]].size(), entries[2].bytes.size());
        // Uses count, since indexing the map would create the very key whose absence is checked.
        EXPECT_EQ(recorder.received.count(list[4]), 0u);
    }
}

TEST(ZipEntriesInOrder, SignedArchivesOfMegabytesVerifyAndLoadAsUnsignedOnes)
{
    const int n = 150000;
    XJRef<XJZipMemFile> plain = corvex_test::MakeXJFxStrip(n, "strip", false);
    XJRef<XJZipMemFile> signedModel = corvex_test::MakeXJFxStrip(n, "strip", true);
    ASSERT_TRUE(plain && signedModel);
    std::string failure;
    const std::string expected = tzo::LoadedModel(plain.Get(), &failure);
    ASSERT_FALSE(expected.empty()) << failure;
    // Nodes have three 4-byte coordinates, a strip of n nodes has n - 2 triangles of three 4-byte
    // indices, then come one float and one vector per node. For 150000 that is 1800000 + 1799976 +
    // 600000 + 1800000 = 5999976 bytes, so a part loaded short cannot pass as equal.
    ASSERT_EQ(expected.size(), size_t(n) * 12 + size_t(n - 2) * 12 + size_t(n) * 4 + size_t(n) * 12);
    EXPECT_TRUE(tzo::LoadedModel(signedModel.Get(), &failure) == expected) << failure;

    // The stored digest is that of every database entry's bytes in order.
    {
        XJFxAccess access;
        ASSERT_TRUE(access.Open(signedModel.Get(), 1));
        // The digest starts from the default signature text, then takes the entries by rising
        // index; another start or order would give another result.
        XJODigitalSignature digest(XJFxAccess::GetDefaultSignatureText());
        for (int i = 0; i < access.GetNumEntries(); ++i)
        {
            XJString folder;
            XJString name;
            ASSERT_TRUE(access.GetEntryFolder(i, folder));
            ASSERT_TRUE(access.GetEntryName(i, name));
            // Entries outside the database folders do not count towards the digest; the comparison
            // ignores case.
            if (!folder.ToUpper().StartsWith("DATABASE"))
                continue;
            XJUbyteArray bytes;
            ASSERT_TRUE(access.ReadData(name, &bytes));
            digest.Update(bytes.GetData(), bytes.GetNumItems());
        }
        XJString stored;
        ASSERT_TRUE(access.GetDigitalSignature(&stored));
        EXPECT_EQ(stored, digest.GetSignature());
        EXPECT_TRUE(access.VerifyDigitalSignature());
    }

    // One byte of the connectivity changed after signing: the archive still
    // opens and loads its model (the changed byte with it), and the file
    // details no longer say it is signed.
    {
        XJFxAccess access;
        ASSERT_TRUE(access.Open(signedModel.Get(), 0));
        const char* entry = "Database001\\Elements\\Elements0001-0001.dat";
        unsigned int size = 0;
        uint8_t* data = access.ReadDataRaw(entry, &size);
        ASSERT_NE(nullptr, data);
        // Makes sure the middle byte falls well inside the connectivity data.
        ASSERT_GT(size, 1000000u);
        data[size / 2] ^= 0x01;
        ASSERT_TRUE(access.WriteDataRaw(entry, data, static_cast<int>(size), true));
        // The raw read hands over a buffer the caller must release with free, here only after the
        // write has used it.
        std::free(data);
        ASSERT_TRUE(access.Close());
    }
    corvex_test::ErrorCapture capture;
    const std::string changed = tzo::LoadedModel(signedModel.Get(), &failure);
    EXPECT_FALSE(changed.empty()) << failure;
    // A difference shows that the changed byte really reached the loaded model.
    EXPECT_FALSE(changed == expected);
    XJDataXJFxInterface xjfx(nullptr);
    XJDatabaseMetaData meta(nullptr);
    ASSERT_TRUE(xjfx.Open(signedModel.Get(), -1, nullptr)) << tzo::Text(xjfx);
    ASSERT_TRUE(xjfx.GetMetaData(&meta, 0)) << tzo::Text(xjfx);
    EXPECT_NE(std::string(~meta.m_sAnalysisDescription).find("Signed : No"), std::string::npos)
        << ~meta.m_sAnalysisDescription;
}
