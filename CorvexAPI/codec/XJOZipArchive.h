// The engine's gateway to ZIP archives on disk and in memory: entries of
// typed data, strings, XML documents, images and disk files, listed by
// folder, optionally encrypted under a password. Every failure is an error
// record on the object and a 0, null or -1 result.
#ifndef XJOZIPARCHIVE_H
#define XJOZIPARCHIVE_H

#include "XJOArray.h"
#include "XJOError.h"
#include "XJOObject.h"
#include "XJORef.h"
#include "XJOString.h"
#include "XJOZipLayer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class XJFloatArray;
class XJRGBImage;
class XJStringArray;
class XJVectorArray;
class XJVectorDArray;
class XJXmlDocument;

// An archive's bytes in memory. An archive opened on it holds a reference
// until it is opened on something else or destroyed: its Close writes the
// directory there, whoever else let go of the memory file first.
class XJZipMemFile : public XJRefCountClass
{
  public:
    XJZipMemFile();
    ~XJZipMemFile() override;

    bool WriteArray(XJUbyteArray* array);
    bool ReadArray(XJUbyteArray* array);
    // Borrows the caller's buffer as the content; it cannot grow.
    void Attach(uint8_t* buffer, unsigned int size);
    bool WriteToFile(const XJString& path);
    bool ReadFromFile(const XJString& path);

    XJZipLayerMemory* GetLayerMemory() { return &m_memory; }
    const uint8_t* GetData() const;
    size_t GetLength() const;

  private:
    XJZipLayerMemory m_memory;
};

// Takes the bytes of the entries XJZipArchive::ReadEntriesInOrder reads.
class XJZipOrderedSink
{
  public:
    virtual ~XJZipOrderedSink() = default;
    // The next bytes of entry index: every byte of each listed entry, entry
    // after entry, in the order listed.
    virtual void Bytes(int index, const uint8_t* data, size_t length) = 0;
};

class XJZipArchive : public XJObject, public XJErrorBase
{
  public:
    XJZipArchive();
    ~XJZipArchive() override;
    XJZipArchive(const XJZipArchive&) = delete;
    XJZipArchive& operator=(const XJZipArchive&) = delete;

    // Modes: 0 update an existing archive, 1 read-only, 2 create. A new
    // archive on disk is written to a temporary beside its name and put in
    // place by Close only when it was written whole; the output guard
    // (XJOOutputFile.h) is asked for the name before anything is touched,
    // also before an update.
    virtual bool Open(const XJString& fileName, int mode);
    virtual bool Open(XJZipMemFile* memFile, int mode);
    virtual bool Close();
    // Writes and closes, a new archive kept in its temporary: Reopen goes on
    // with it, the next Close puts it in place.
    bool CloseForReopen();
    // Closes without writing anything: a new archive leaves what stood at
    // its name, an update leaves the archive as it was.
    void Discard();
    bool Reopen();

    bool IsClosed() const;
    bool IsReadOnly() const { return m_bReadOnly; }
    XJString GetFileName() const { return m_sFileName; }

    bool SetPassword(const XJString& password);
    void SetCompression(int level, int smartLevel, int bufferSize);
    bool HasEncryptedEntries();
    // The password set on the open archive; empty when none.
    XJString GetPassword() const;
    char GetPathSeparator() const { return '\\'; }

    // Declared entry sizes above this are refused before anything is read.
    void SetMaxEntrySize(unsigned int bytes) { m_maxEntrySize = bytes; }
    unsigned int GetMaxEntrySize() const { return m_maxEntrySize; }

    int FindFile(const XJString& name);
    int FindFileHash(const XJString& name);
    void BuildHashTable();
    bool GetEntryFolder(int index, XJString& folder);
    // Entries by index in directory order; -1 when the archive is closed.
    int GetNumEntries() const;
    bool GetEntryName(int index, XJString& name) const;
    bool GetEntrySizes(int index, uint64_t* compressed, uint64_t* uncompressed) const;
    bool FindFiles(const XJString& folder, bool recursive, XJStringArray* names);
    bool FindFolders(const XJString& folder, bool recursive, XJStringArray* folders);
    int GetNextFolderNumber(const XJString& folder, const XJString& prefix);

    // A buffer from malloc the caller frees with free.
    uint8_t* ReadDataRaw(const XJString& name, unsigned int* size);
    bool ReadIntData(const XJString& name, XJIntArray* array);
    bool ReadFloatData(const XJString& name, XJFloatArray* array);
    bool ReadVector(const XJString& name, XJVectorArray* array);
    bool ReadVector(const XJString& name, XJVectorDArray* array);
    bool ReadData(const XJString& name, XJUbyteArray* array);
    bool ReadDataString(const XJString& name, XJString* text);
    bool ReadXmlFile(const XJString& name, XJXmlDocument* document);
    bool ReadImage(const XJString& name, XJRGBImage* image);

    bool WriteDataRaw(const XJString& name, const void* data, int size, bool overwrite);
    bool WriteDataInt(const XJString& name, XJIntArray* array);
    bool WriteDataFloat(const XJString& name, XJFloatArray* array);
    bool WriteDataVector(const XJString& name, XJVectorArray* array);
    bool WriteDataVectorD(const XJString& name, XJVectorDArray* array);
    bool WriteData(const XJString& name, XJUbyteArray* array);
    bool WriteDataString(const XJString& name, const XJString& text);
    bool WriteXmlFile(const XJString& name, XJXmlDocument* document, bool overwrite);
    bool WriteImage(const XJString& name, XJRGBImage* image);
    bool WriteFile(const XJString& name, const XJString& path);
    bool WriteMemFile(XJZipMemFile* memFile, const XJString& name);
    bool ExtractFile(int index, XJZipMemFile* memFile);
    // Entry index handed to the sink piece by piece as it inflates; errors
    // as ExtractFile's (a sink out of memory is 1002).
    bool ReadEntry(int index, XJZipEntrySink* sink);
    // Every byte of the listed entries to the sink, in list order, on the
    // calling thread. On an archive open for reading, entries within the
    // keep budget inflate on a few threads ahead of the sink, are passed on
    // as their bytes arrive and are kept for their next read (KeepInflated);
    // an entry kept already is passed on and stays kept. Errors are
    // ReadEntry's, for the first listed entry that fails (*outOfMemory when
    // memory ran short); the sink has then had the bytes before it. No
    // thread outlives the call.
    bool ReadEntriesInOrder(const int* indices, int count, XJZipOrderedSink* sink,
                            bool* outOfMemory);
    bool Delete(const XJString& name);
    bool Rename(const XJString& name, const XJString& newName);

    // Inflated bytes of entry index (a buffer from malloc) kept for its next
    // read, which then copies them instead of inflating again: a reader that
    // had to inflate every entry once (a signature check) does not pay twice.
    // Read-only archives only, within GetKeepBudget bytes in all; true when
    // kept (the archive owns the buffer), false when the caller keeps it.
    // Kept bytes serve one read and go at Open and Close.
    bool KeepInflated(int index, uint8_t* data, size_t length);
    bool IsKept(int index) const;
    size_t GetKeepBudget() const { return m_keepBudget; }
    void SetKeepBudget(size_t bytes) { m_keepBudget = bytes; }

  private:
    bool CloseArchive(bool putInPlace);
    void FreeHashTable();
    void DropKept();
    // Feeds kept bytes of index to the sink and drops them; false when none
    // are kept. *outOfMemory when the sink refused them.
    bool FeedKept(int index, XJZipEntrySink* sink, bool* outOfMemory);
    bool RaiseLayerFailure(const char* method, int code);
    bool CheckWritable(const char* method, const XJString& name);
    int FindEntry(const XJString& name, bool* failed);
    bool ReadRaw(const XJString& name, uint8_t** data, unsigned int* size);
    bool ReadRawTo(const XJString& name, XJZipEntrySink* sink);
    bool ReadIndex(int index, XJZipEntrySink* sink, const char* method);
    template <class Item, class Array>
    bool ReadItems(const XJString& name, Array* array, int itemSize, int numberSize,
                   const char* method, const char* nullText);
    bool AddEntry(const char* method, const XJString& name, const void* data, size_t length,
                  int level, int replaceIndex, const XJString& refusal);
    bool WriteTyped(const XJString& name, const void* data, int count, int itemSize, int numberSize,
                    const char* method, const char* failText, const char* copyText);

    XJString m_sFileName;
    XJRef<XJZipMemFile> m_pMemFile;
    bool m_bReadOnly;
    XJZipLayer m_layer;
    int m_iCompressionLevel;
    int m_iSmartLevel;
    int m_iBufferSize;
    // The names of the archive open now: dropped at every Open and Close.
    XJIntArray m_nameHashes;
    XJIntArray m_hashedEntries;
    unsigned int m_maxEntrySize;
    struct KeptEntry
    {
        uint8_t* data;
        size_t length;
    };
    std::vector<KeptEntry> m_kept;
    size_t m_keptBytes;
    size_t m_keepBudget;
};

#endif
