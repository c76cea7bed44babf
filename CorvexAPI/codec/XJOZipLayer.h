// The engine's one layer over the ZIP library: archives on disk or in a
// memory buffer, entries read into memory, added, replaced, removed and
// renamed, AES-256 with a password. Everything that touches ZIP archives goes
// through here; the library's own headers stay in the source file.
#ifndef XJOZIPLAYER_H
#define XJOZIPLAYER_H

#include "XJOString.h"

#include <cstddef>
#include <cstdint>

// A growable byte buffer with a position: the content of an archive held in
// memory. Lent buffers (Attach) are never freed and cannot grow.
class XJZipLayerMemory
{
  public:
    explicit XJZipLayerMemory(size_t growStep = 1024);
    ~XJZipLayerMemory();
    XJZipLayerMemory(const XJZipLayerMemory&) = delete;
    XJZipLayerMemory& operator=(const XJZipLayerMemory&) = delete;

    // Writes at the position, growing as needed; false when it cannot grow.
    bool Write(const void* data, size_t length);
    void Seek(size_t position) { m_position = position <= m_length ? position : m_length; }
    // Drops the content (freeing an own buffer) and borrows the caller's.
    void Attach(uint8_t* buffer, size_t length);
    // Drops the content and takes a buffer from malloc as its own, fixed size.
    void TakeMalloc(uint8_t* buffer, size_t length);
    // Replaces the content by a malloc buffer of its own that may grow.
    void Replace(uint8_t* buffer, size_t length, size_t capacity);
    void Clear();
    // Cuts or extends the content within the buffer; false past its capacity.
    bool SetLength(size_t length);

    const uint8_t* GetData() const { return m_pData; }
    size_t GetLength() const { return m_length; }
    size_t GetPosition() const { return m_position; }
    bool CanGrow() const { return m_bOwned && m_growStep > 0; }

  private:
    uint8_t* m_pData;
    size_t m_length;
    size_t m_capacity;
    size_t m_position;
    size_t m_growStep;
    bool m_bOwned;
};

// Outcome of a layer call. A refusal leaves the archive open and as it was;
// a failure has discarded it (nothing more written) and left it closed.
enum XJZipLayerResult
{
    XJ_ZIP_OK = 0,
    XJ_ZIP_REFUSED = 1,
    XJ_ZIP_FAILED = 2
};

// Where an entry's bytes go while it is read: the layer asks for room,
// fills it and says how much arrived, so the bytes can land straight in
// their final place or be consumed piece by piece.
class XJZipEntrySink
{
  public:
    virtual ~XJZipEntrySink() = default;
    // Once, before any data: the size the directory declares (already within
    // the limit) and whether the compressed bytes could really hold that
    // many. False when the sink cannot take them (out of memory).
    virtual bool Begin(size_t declared, bool believable) = 0;
    // Room for the next bytes: at least one byte, *room of them; null when
    // no room can be made (out of memory).
    virtual uint8_t* Room(size_t* room) = 0;
    // n bytes arrived at the start of the last room.
    virtual void Took(size_t n) = 0;
    // Whether a refused read was the sink running out of memory.
    bool IsOutOfMemory() const { return m_bOutOfMemory; }

  protected:
    bool m_bOutOfMemory = false;
};

// Collects an entry in one buffer from malloc: made once at the declared
// size when that can be believed, else grown as the bytes arrive.
class XJZipBufferSink : public XJZipEntrySink
{
  public:
    XJZipBufferSink() = default;
    ~XJZipBufferSink() override;
    XJZipBufferSink(const XJZipBufferSink&) = delete;
    XJZipBufferSink& operator=(const XJZipBufferSink&) = delete;

    bool Begin(size_t declared, bool believable) override;
    uint8_t* Room(size_t* room) override;
    void Took(size_t n) override { m_used += n; }
    // Hands the buffer over (null for an empty entry) and starts afresh.
    uint8_t* Release(size_t* length);

  private:
    uint8_t* m_pData = nullptr;
    size_t m_capacity = 0;
    size_t m_used = 0;
    size_t m_target = 0;
};

// Asks the system to back the whole 2 MB stretches of a large fresh buffer
// with large pages: every first touch of a page costs a trap, and an entry
// of many megabytes would otherwise take thousands of them. Only advice:
// nothing changes where it is not followed.
void XJZipPreferLargePages(void* buffer, size_t length);

struct XJZipLayerImpl;

// What the directory records of an entry: two openings of one archive that
// agree on it read the same bytes for it.
struct XJZipEntryStamp
{
    uint64_t size = 0;
    uint64_t compressedSize = 0;
    uint32_t crc = 0;
    int method = -1;
    int encryption = -1;
    // Which of the fields after size the directory recorded.
    unsigned int recorded = 0;
    bool operator==(const XJZipEntryStamp& o) const
    {
        return size == o.size && compressedSize == o.compressedSize && crc == o.crc &&
               method == o.method && encryption == o.encryption && recorded == o.recorded;
    }
};

class XJZipLayer
{
  public:
    // 0 update an existing archive, 1 read-only, 2 create (truncating).
    enum
    {
        kModeUpdate = 0,
        kModeReadOnly = 1,
        kModeCreate = 2
    };

    XJZipLayer();
    ~XJZipLayer();
    XJZipLayer(const XJZipLayer&) = delete;
    XJZipLayer& operator=(const XJZipLayer&) = delete;

    // A new archive (kModeCreate) is written to a temporary beside the path
    // and put in place by Close only when the library wrote it whole; the
    // output guard (XJOOutputFile.h) is asked for the path first, also
    // before an update. A refusal is XJ_ZIP_REFUSED, IsGuardRefusal() true.
    XJZipLayerResult OpenFile(const char* path, int mode);
    XJZipLayerResult OpenMemory(XJZipLayerMemory* memory, int mode);
    // Opens, read-only and with its password, the archive another layer has
    // open read-only, so that a second thread can read entries of it at the
    // same time (each layer is used by one thread at a time).
    XJZipLayerResult OpenTwin(const XJZipLayer& other);
    bool IsOpen() const;
    // False when the layer could not get its state: it then never opens.
    bool HasState() const { return m_pImpl != nullptr; }
    // Writes the changes; a failure discards them. With putInPlace false a
    // new archive on disk stays in its temporary: ReopenPending goes on with
    // it, and a later Close puts it in place (Discard drops it).
    XJZipLayerResult Close(bool putInPlace = true);
    XJZipLayerResult ReopenPending();
    bool HasPendingOutput() const;
    // Closes without writing anything; a new archive leaves what stood at
    // its name.
    void Discard();
    // Whether the last open was refused by the output guard: the error text
    // is the guard's, for the user as it stands.
    bool IsGuardRefusal() const { return m_bGuardRefused; }

    // Description of the last refusal or failure.
    const XJString& GetErrorText() const { return m_sError; }

    // Entries: indices run to the count; removed ones have no name until Close.
    int64_t GetNumEntries() const;
    bool GetEntryName(int64_t index, XJString& name) const;
    int64_t Locate(const char* name) const;
    bool IsEncrypted(int64_t index) const;
    bool GetEntryStamp(int64_t index, XJZipEntryStamp* stamp) const;
    // Sizes as the directory records them; an entry added since the archive
    // was opened is not compressed yet and reports its length for both.
    bool GetEntrySizes(int64_t index, uint64_t* compressed, uint64_t* uncompressed) const;

    // The entry's bytes in a buffer from malloc (null for an empty entry).
    // A declared size above maxSize is refused before anything is allocated;
    // data longer or shorter than declared, a CRC mismatch or a wrong
    // password are failures.
    XJZipLayerResult ReadEntry(int64_t index, uint64_t maxSize, uint8_t** data, size_t* length);
    // The same checks, the bytes handed to the sink as they are inflated. A
    // sink out of memory is a refusal: the archive stays open.
    XJZipLayerResult ReadEntry(int64_t index, uint64_t maxSize, XJZipEntrySink* sink);

    // Adds an entry with a copy of the bytes (the library compresses at
    // Close), or replaces entry replaceIndex in one step. Backslashes of the
    // name are stored as "/". level -1 the default, 0 stored, 1..9 deflate.
    XJZipLayerResult AddEntry(const char* name, const void* data, size_t length, int level,
                              int64_t replaceIndex = -1);
    XJZipLayerResult DeleteEntry(int64_t index);
    XJZipLayerResult RenameEntry(int64_t index, const char* newName);

    // Entries added from now on are encrypted with AES-256 under the
    // password, which also opens encrypted entries when they are read.
    XJZipLayerResult SetPassword(const char* password);
    static bool IsAES256Supported();
    // The password set on the open archive; empty when none (or closed).
    XJString GetPassword() const;

  private:
    XJZipLayerResult Fail(const char* description);
    XJZipLayerResult Refuse(const char* description);
    XJZipLayerResult OpenLibrary(const XJString& path, int mode);

    XJZipLayerImpl* m_pImpl;
    XJString m_sError;
    bool m_bGuardRefused = false;
};

// "/" for every backslash.
XJString XJZipSlashName(const XJString& name);

#endif
