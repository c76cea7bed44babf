// Opens one input as a read-only ZIP archive held in memory and reads every
// entry through each typed read, the folder listings and the hash look-up.
// A read that fails closes the archive; it is opened again for the next.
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
            archive.Close();
        }
    }
    return 0;
}
