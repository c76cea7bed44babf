// Opens one input as a read-only ZIP archive held in memory and reads every
// entry through each typed read, the folder listings and the hash look-up.
// A read that fails closes the archive; it is opened again for the next.
// Then every entry is read in one ordered pass, twice.
#include "XJONumericArrays.h"
#include "XJORGBImage.h"
#include "XJORef.h"
#include "XJOStringArray.h"
#include "XJOVectorArrays.h"
#include "XJOXmlDocument.h"
#include "XJOZipArchive.h"
#include "fuzz_jpeg_guard.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

namespace FuzzZipArchive
{
// Entries may inflate a thousandfold; the limit keeps a run in memory. Real
// data from an input of a few kilobytes stays far below it, while a small
// compressed bomb still reaches it, so the refusal path runs.
constexpr unsigned int kMaxEntrySize = 1u << 20;

bool EnsureOpen(XJZipArchive& archive)
{
    if (!archive.IsClosed())
        return true;
    archive.ClearError();
    return archive.Reopen();
}

void ReadEntry(XJZipArchive& archive, const XJString& name, int index)
{
    XJIntArray ints;
    XJFloatArray floats;
    XJVectorArray vectors;
    XJVectorDArray vectorsD;
    XJUbyteArray bytes;
    XJString text;
    if (EnsureOpen(archive))
        archive.ReadIntData(name, &ints);
    if (EnsureOpen(archive))
        archive.ReadFloatData(name, &floats);
    if (EnsureOpen(archive))
        archive.ReadVector(name, &vectors);
    if (EnsureOpen(archive))
        archive.ReadVector(name, &vectorsD);
    if (EnsureOpen(archive))
        archive.ReadData(name, &bytes);
    if (EnsureOpen(archive))
        archive.ReadDataString(name, &text);
    if (EnsureOpen(archive))
    {
        XJXmlDocument document(false);
        archive.ReadXmlFile(name, &document);
    }
    if (EnsureOpen(archive))
    {
        unsigned int size = 0;
        uint8_t* raw = archive.ReadDataRaw(name, &size);
        // Pictures that declare billions of pixels have the JPEG target.
        // A read the limit should have refused is a fault of the reader.
        if (raw && size > kMaxEntrySize)
            std::abort();
        const bool huge = raw && corvex_fuzz::DeclaresHugeJpeg(raw, size);
        std::free(raw);
        if (!huge && EnsureOpen(archive))
        {
            XJRGBImage image;
            archive.ReadImage(name, &image);
            archive.ReadImage(name + ".raw", &image);
        }
    }
    if (EnsureOpen(archive))
    {
        XJRef<XJZipMemFile> mem(new XJZipMemFile);
        archive.ExtractFile(index, mem.Get());
    }
}
// Takes the bytes of entries read in order; a byte beyond what an entry
// declares, or an entry coming twice, is a fault of the reader.
class InOrder : public XJZipOrderedSink
{
  public:
    explicit InOrder(XJZipArchive& archive) : m_archive(archive) {}
    void Bytes(int index, const uint8_t* data, size_t length) override
    {
        if (index != m_last)
        {
            if (m_seen.count(index))
                std::abort();
            m_seen.insert(index);
            m_last = index;
            m_arrived = 0;
            uint64_t packed = 0;
            m_declared = 0;
            m_archive.GetEntrySizes(index, &packed, &m_declared);
        }
        m_arrived += length;
        if (!data || m_arrived > m_declared)
            std::abort();
    }

  private:
    XJZipArchive& m_archive;
    std::set<int> m_seen;
    int m_last = -1;
    uint64_t m_arrived = 0;
    uint64_t m_declared = 0;
};

// Every entry in reverse directory order, as a signature check reads them
// (kept afterwards), then every one again from what was kept.
void ReadInOrder(XJZipArchive& archive)
{
    if (!EnsureOpen(archive))
        return;
    std::vector<int> list;
    for (int i = archive.GetNumEntries() - 1; i >= 0 && list.size() < 64; --i)
        list.push_back(i);
    for (int pass = 0; pass < 2 && EnsureOpen(archive); ++pass)
    {
        InOrder sink(archive);
        archive.ReadEntriesInOrder(list.data(), static_cast<int>(list.size()), &sink, nullptr);
    }
}
} // namespace FuzzZipArchive

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    mem->Attach(const_cast<uint8_t*>(data), static_cast<unsigned int>(size));
    {
        XJZipArchive archive;
        archive.SetMaxEntrySize(FuzzZipArchive::kMaxEntrySize);
        if (archive.Open(mem.Get(), 1))
        {
            XJStringArray names;
            archive.FindFiles("", true, &names);
            XJStringArray folders;
            archive.FindFolders("", true, &folders);
            archive.GetNextFolderNumber("", "Database");
            archive.HasEncryptedEntries();
            archive.BuildHashTable();
            for (int k = 0; k < names.GetNumItems() && k < 64; ++k)
                FuzzZipArchive::ReadEntry(archive, names[k], archive.FindFile(names[k]));
            FuzzZipArchive::ReadInOrder(archive);
            archive.Close();
        }
    }
    return 0;
}
