#include "XJOZipLayer.h"

#include "XJOAllocation.h"
#include "XJOOutputFile.h"

#include <zip.h>

#include <cerrno>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/mman.h>
#endif

// ---------------------------------------------------------------- memory

XJZipLayerMemory::XJZipLayerMemory(size_t growStep)
    : m_pData(nullptr), m_length(0), m_capacity(0), m_position(0), m_growStep(growStep),
      m_bOwned(true)
{
}

XJZipLayerMemory::~XJZipLayerMemory()
{
    Clear();
}

void XJZipLayerMemory::Clear()
{
    if (m_bOwned)
        std::free(m_pData);
    m_pData = nullptr;
    m_length = m_capacity = m_position = 0;
    m_bOwned = true;
}

bool XJZipLayerMemory::Write(const void* data, size_t length)
{
    if (length == 0)
        return true;
    if (!data || length > SIZE_MAX - m_position)
        return false;
    const size_t end = m_position + length;
    if (end > m_capacity)
    {
        if (!CanGrow())
            return false;
        size_t capacity = m_capacity + m_growStep;
        if (capacity < end)
            capacity = end;
        // Doubling keeps a long series of small writes linear.
        if (capacity < m_capacity * 2 && m_capacity * 2 > m_capacity)
            capacity = m_capacity * 2;
        uint8_t* grown = static_cast<uint8_t*>(std::realloc(m_pData, capacity));
        if (!grown)
            return false;
        m_pData = grown;
        m_capacity = capacity;
    }
    std::memcpy(m_pData + m_position, data, length);
    m_position = end;
    if (end > m_length)
        m_length = end;
    return true;
}

bool XJZipLayerMemory::SetLength(size_t length)
{
    if (length > m_capacity)
        return false;
    m_length = length;
    if (m_position > m_length)
        m_position = m_length;
    return true;
}

void XJZipLayerMemory::Attach(uint8_t* buffer, size_t length)
{
    Clear();
    m_pData = buffer;
    m_length = m_capacity = buffer ? length : 0;
    m_bOwned = false;
    m_growStep = 0;
}

void XJZipLayerMemory::TakeMalloc(uint8_t* buffer, size_t length)
{
    Clear();
    m_pData = buffer;
    m_length = m_capacity = buffer ? length : 0;
    m_bOwned = true;
    m_growStep = 0;
}

void XJZipLayerMemory::Replace(uint8_t* buffer, size_t length, size_t capacity)
{
    const size_t step = m_growStep ? m_growStep : 1024;
    Clear();
    m_pData = buffer;
    m_length = buffer ? length : 0;
    m_capacity = buffer ? capacity : 0;
    m_bOwned = true;
    m_growStep = step;
}

XJString XJZipSlashName(const XJString& name)
{
    XJString copy(name);
    copy.ReplaceChar('\\', '/');
    return copy;
}

// ---------------------------------------------------------------- sources

namespace XJZipLayerInternal
{
// The 22 bytes of an archive without entries.
const uint8_t kEmptyArchive[22] = {0x50, 0x4b, 0x05, 0x06};

// The library reads an archive in memory through this source, and writes the
// changed archive into a staging buffer that replaces the memory content only
// when the whole archive is written.
struct MemorySource
{
    XJZipLayerMemory* memory;
    zip_uint64_t readPosition;
    uint8_t* staged;
    size_t stagedLength;
    size_t stagedCapacity;
    size_t writePosition;
    zip_error_t error;
};

zip_int64_t MemorySourceCall(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    MemorySource* s = static_cast<MemorySource*>(user);
    const zip_uint64_t size = s->memory->GetLength();
    switch (command)
    {
    case ZIP_SOURCE_OPEN:
        s->readPosition = 0;
        return 0;
    case ZIP_SOURCE_READ:
    {
        if (s->readPosition >= size)
            return 0;
        zip_uint64_t n = size - s->readPosition;
        if (n > length)
            n = length;
        std::memcpy(data, s->memory->GetData() + s->readPosition, n);
        s->readPosition += n;
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT:
    {
        zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &s->error);
        if (!st)
            return -1;
        zip_stat_init(st);
        st->size = size;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->error, data, length);
    case ZIP_SOURCE_FREE:
        std::free(s->staged);
        zip_error_fini(&s->error);
        delete s;
        return 0;
    case ZIP_SOURCE_SEEK:
    {
        const zip_int64_t p =
            zip_source_seek_compute_offset(s->readPosition, size, data, length, &s->error);
        if (p < 0)
            return -1;
        s->readPosition = static_cast<zip_uint64_t>(p);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(s->readPosition);
    case ZIP_SOURCE_BEGIN_WRITE:
        std::free(s->staged);
        s->staged = nullptr;
        s->stagedLength = s->stagedCapacity = s->writePosition = 0;
        return 0;
    case ZIP_SOURCE_WRITE:
    {
        if (length > SIZE_MAX - s->writePosition)
        {
            zip_error_set(&s->error, ZIP_ER_MEMORY, 0);
            return -1;
        }
        const size_t end = s->writePosition + length;
        if (end > s->stagedCapacity)
        {
            size_t capacity = s->stagedCapacity ? s->stagedCapacity * 2 : 65536;
            if (capacity < end)
                capacity = end;
            uint8_t* grown = static_cast<uint8_t*>(std::realloc(s->staged, capacity));
            if (!grown)
            {
                zip_error_set(&s->error, ZIP_ER_MEMORY, 0);
                return -1;
            }
            s->staged = grown;
            s->stagedCapacity = capacity;
        }
        if (length)
            std::memcpy(s->staged + s->writePosition, data, length);
        s->writePosition = end;
        if (end > s->stagedLength)
            s->stagedLength = end;
        return static_cast<zip_int64_t>(length);
    }
    case ZIP_SOURCE_SEEK_WRITE:
    {
        const zip_int64_t p = zip_source_seek_compute_offset(s->writePosition, s->stagedLength,
                                                             data, length, &s->error);
        if (p < 0)
            return -1;
        s->writePosition = static_cast<size_t>(p);
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
        return static_cast<zip_int64_t>(s->writePosition);
    case ZIP_SOURCE_COMMIT_WRITE:
        if (!s->memory->CanGrow())
        {
            // A lent buffer keeps its size: the archive goes in only if it fits.
            if (s->stagedLength > s->memory->GetLength())
            {
                zip_error_set(&s->error, ZIP_ER_WRITE, ENOSPC);
                return -1;
            }
            // A shorter archive must not keep the old one's tail.
            s->memory->Seek(0);
            if (!s->memory->Write(s->staged, s->stagedLength) ||
                !s->memory->SetLength(s->stagedLength))
            {
                zip_error_set(&s->error, ZIP_ER_WRITE, 0);
                return -1;
            }
        }
        else
        {
            s->memory->Replace(s->staged, s->stagedLength, s->stagedCapacity);
            s->staged = nullptr;
        }
        std::free(s->staged);
        s->staged = nullptr;
        s->stagedLength = s->stagedCapacity = s->writePosition = 0;
        return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:
        std::free(s->staged);
        s->staged = nullptr;
        s->stagedLength = s->stagedCapacity = s->writePosition = 0;
        return 0;
    case ZIP_SOURCE_REMOVE:
        // The archive lost its last entry; the memory keeps an empty one,
        // as a disk file does.
        if (s->memory->CanGrow())
        {
            s->memory->Replace(nullptr, 0, 0);
            if (!s->memory->Write(kEmptyArchive, sizeof(kEmptyArchive)))
            {
                zip_error_set(&s->error, ZIP_ER_MEMORY, 0);
                return -1;
            }
        }
        else
        {
            // A lent buffer holds at least one entry's bytes, so the empty
            // archive fits at its start.
            s->memory->Seek(0);
            if (!s->memory->Write(kEmptyArchive, sizeof(kEmptyArchive)) ||
                !s->memory->SetLength(sizeof(kEmptyArchive)))
            {
                zip_error_set(&s->error, ZIP_ER_WRITE, ENOSPC);
                return -1;
            }
        }
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    default:
        zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

bool WriteEmptyArchive(const char* path)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    const bool ok =
        std::fwrite(kEmptyArchive, 1, sizeof(kEmptyArchive), f) == sizeof(kEmptyArchive);
    return std::fclose(f) == 0 && ok;
}

bool FileExists(const char* path)
{
    struct stat st;
    return ::stat(path, &st) == 0;
}

XJString ErrorCodeText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    XJString text(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}
} // namespace XJZipLayerInternal

struct XJZipLayerImpl
{
    // Bytes of entries added since the archive was opened, by entry index:
    // the library writes them only at Close and cannot read them back
    // before. The library's sources point at them without owning them; once
    // a source is gone (entry replaced, removed, archive closed) they go too.
    struct Pending
    {
        uint8_t* data = nullptr;
        size_t length = 0;
        bool present = false;
    };
    std::vector<Pending> pending;

    void DropPending(int64_t index)
    {
        if (index < 0 || static_cast<size_t>(index) >= pending.size())
            return;
        delete[] pending[static_cast<size_t>(index)].data;
        pending[static_cast<size_t>(index)] = Pending();
    }
    void DropAllPending()
    {
        for (Pending& p : pending)
            delete[] p.data;
        pending.clear();
    }
    const Pending* FindPending(int64_t index) const
    {
        if (index < 0 || static_cast<size_t>(index) >= pending.size() ||
            !pending[static_cast<size_t>(index)].present)
            return nullptr;
        return &pending[static_cast<size_t>(index)];
    }

    zip_t* archive = nullptr;
    XJZipLayerMemory* memory = nullptr;
    // The file the library writes: a new archive's temporary.
    XJString path;
    int mode = 0;
    XJString password;
    bool encrypt = false;
    // A new archive on disk: written to its temporary, put in place at Close.
    std::unique_ptr<XJOutputFile> output;
};

// ---------------------------------------------------------------- layer

// Without its state the layer never opens: every call finds no archive and
// the opens answer "Out of memory".
XJZipLayer::XJZipLayer() : m_pImpl(new (std::nothrow) XJZipLayerImpl)
{
    if (!m_pImpl)
        XJNoteAllocationFailure();
}

XJZipLayer::~XJZipLayer()
{
    Discard();
    delete m_pImpl;
}

bool XJZipLayer::IsOpen() const
{
    return m_pImpl && m_pImpl->archive != nullptr;
}

XJZipLayerResult XJZipLayer::Fail(const char* description)
{
    m_sError = description ? description : "";
    Discard();
    return XJ_ZIP_FAILED;
}

XJZipLayerResult XJZipLayer::Refuse(const char* description)
{
    m_sError = description ? description : "";
    return XJ_ZIP_REFUSED;
}

void XJZipLayer::Discard()
{
    if (!m_pImpl)
        return;
    if (m_pImpl->archive)
        zip_discard(m_pImpl->archive);
    m_pImpl->archive = nullptr;
    // A new archive that was not put in place leaves what stood at its name.
    m_pImpl->output.reset();
    m_pImpl->DropAllPending();
    m_pImpl->memory = nullptr;
    m_pImpl->password = "";
    m_pImpl->encrypt = false;
}

namespace XJZipLayerInternal
{
int OpenFlags(int mode)
{
    switch (mode)
    {
    case XJZipLayer::kModeReadOnly:
        return ZIP_RDONLY;
    case XJZipLayer::kModeCreate:
        return ZIP_CREATE | ZIP_TRUNCATE;
    default:
        return 0;
    }
}
} // namespace XJZipLayerInternal

XJZipLayerResult XJZipLayer::OpenFile(const char* path, int mode)
{
    using namespace XJZipLayerInternal;
    Discard();
    m_bGuardRefused = false;
    if (!m_pImpl)
        return Refuse("Out of memory");
    if (!path || !*path)
        return Refuse("No file name");
    XJString written(path);
    if (mode == kModeCreate)
    {
        // A new archive goes to a temporary beside its name and is put in
        // place only when the library wrote it whole; the guard is asked
        // for the name before anything is made.
        std::unique_ptr<XJOutputFile> output(new (std::nothrow) XJOutputFile(XJString(path)));
        if (!output)
            return Refuse("Out of memory");
        if (!output->Begin())
        {
            m_bGuardRefused = output->IsRefused();
            return Refuse(~output->GetError());
        }
        written = output->GetTempName();
        // The temporary starts as an empty archive, not as an empty file,
        // which the library would not take.
        if (!WriteEmptyArchive(~written))
            return Fail(std::strerror(errno));
        m_pImpl->output = std::move(output);
    }
    else if (mode == kModeUpdate)
    {
        // The library writes the changes to a file of its own beside the
        // archive and renames it over the archive: given the file a link
        // names, the link stays.
        const XJString refusal = XJOutputRefusal(XJString(path));
        if (!refusal.IsBlank())
        {
            m_bGuardRefused = true;
            return Refuse(~refusal);
        }
        written = XJOutputTarget(XJString(path));
    }
    return OpenLibrary(written, mode);
}

XJZipLayerResult XJZipLayer::OpenLibrary(const XJString& path, int mode)
{
    int code = 0;
    zip_t* archive = zip_open(~path, XJZipLayerInternal::OpenFlags(mode), &code);
    if (!archive)
        return Fail(~XJZipLayerInternal::ErrorCodeText(code));
    m_pImpl->archive = archive;
    m_pImpl->path = path;
    m_pImpl->mode = mode;
    return XJ_ZIP_OK;
}

XJZipLayerResult XJZipLayer::ReopenPending()
{
    if (!m_pImpl || m_pImpl->archive || !m_pImpl->output)
        return Refuse("No new archive waits to be put in place");
    m_bGuardRefused = false;
    // Changed as an existing archive: what Close wrote stays in it.
    return OpenLibrary(m_pImpl->output->GetTempName(), kModeUpdate);
}

bool XJZipLayer::HasPendingOutput() const
{
    return m_pImpl && m_pImpl->output && !m_pImpl->archive;
}

XJZipLayerResult XJZipLayer::OpenMemory(XJZipLayerMemory* memory, int mode)
{
    using namespace XJZipLayerInternal;
    Discard();
    if (!m_pImpl)
        return Refuse("Out of memory");
    if (!memory)
        return Refuse("No memory file");
    MemorySource* state = new (std::nothrow) MemorySource();
    if (!state)
        return Fail("Out of memory");
    state->memory = memory;
    zip_error_init(&state->error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(MemorySourceCall, state, &error);
    if (!source)
    {
        zip_error_fini(&state->error);
        delete state;
        XJZipLayerResult r = Fail(zip_error_strerror(&error));
        zip_error_fini(&error);
        return r;
    }
    zip_t* archive = zip_open_from_source(source, OpenFlags(mode), &error);
    if (!archive)
    {
        // The source frees its state with it.
        zip_source_free(source);
        XJZipLayerResult r = Fail(zip_error_strerror(&error));
        zip_error_fini(&error);
        return r;
    }
    zip_error_fini(&error);
    m_pImpl->archive = archive;
    m_pImpl->memory = memory;
    m_pImpl->path = "";
    m_pImpl->mode = mode;
    return XJ_ZIP_OK;
}

XJZipLayerResult XJZipLayer::OpenTwin(const XJZipLayer& other)
{
    if (&other == this)
        return Refuse("An archive cannot be its own twin");
    Discard();
    const XJZipLayerImpl* from = other.m_pImpl;
    if (!m_pImpl)
        return Refuse("Out of memory");
    if (!from || !from->archive || from->mode != kModeReadOnly)
        return Refuse("The archive is not open for reading");
    const XJString password = from->password;
    const XJZipLayerResult r = from->memory ? OpenMemory(from->memory, kModeReadOnly)
                                            : OpenFile(~from->path, kModeReadOnly);
    if (r != XJ_ZIP_OK || password.IsEmpty())
        return r;
    if (zip_set_default_password(m_pImpl->archive, ~password) != 0)
        return Fail(zip_strerror(m_pImpl->archive));
    m_pImpl->password = password;
    return XJ_ZIP_OK;
}

XJZipLayerResult XJZipLayer::Close(bool putInPlace)
{
    using namespace XJZipLayerInternal;
    zip_t* archive = m_pImpl ? m_pImpl->archive : nullptr;
    if (!archive)
        return XJ_ZIP_OK;
    const bool fromFile = m_pImpl->memory == nullptr;
    const bool writable = m_pImpl->mode != kModeReadOnly;
    const XJString path = m_pImpl->path;
    if (zip_close(archive) != 0)
    {
        const XJString text(zip_strerror(archive));
        return Fail(~text);
    }
    m_pImpl->archive = nullptr;
    // Held aside while the rest is dropped; it goes (and its temporary with
    // it) on every way out below that does not put it in place.
    std::unique_ptr<XJOutputFile> output = std::move(m_pImpl->output);
    Discard();
    // The library removes an archive that lost its last entry; ours stays,
    // empty.
    if (fromFile && writable && !FileExists(~path) && !WriteEmptyArchive(~path))
    {
        m_sError = std::strerror(errno);
        return XJ_ZIP_FAILED;
    }
    if (!output)
        return XJ_ZIP_OK;
    if (!putInPlace)
    {
        m_pImpl->output = std::move(output);
        return XJ_ZIP_OK;
    }
    if (!output->Commit(true))
    {
        m_sError = output->GetError();
        return XJ_ZIP_FAILED;
    }
    return XJ_ZIP_OK;
}

int64_t XJZipLayer::GetNumEntries() const
{
    if (!IsOpen())
        return 0;
    return zip_get_num_entries(m_pImpl->archive, 0);
}

bool XJZipLayer::GetEntryName(int64_t index, XJString& name) const
{
    if (!IsOpen() || index < 0)
        return false;
    const char* stored = zip_get_name(m_pImpl->archive, static_cast<zip_uint64_t>(index), 0);
    if (!stored)
        return false;
    name = stored;
    return true;
}

int64_t XJZipLayer::Locate(const char* name) const
{
    if (!IsOpen() || !name)
        return -1;
    return zip_name_locate(m_pImpl->archive, name, 0);
}

bool XJZipLayer::GetEntrySizes(int64_t index, uint64_t* compressed,
                               uint64_t* uncompressed) const
{
    if (!IsOpen())
        return false;
    if (const XJZipLayerImpl::Pending* pending = m_pImpl->FindPending(index))
    {
        *compressed = *uncompressed = pending->length;
        return true;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (!IsOpen() || index < 0 ||
        zip_stat_index(m_pImpl->archive, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE))
        return false;
    *uncompressed = st.size;
    *compressed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : st.size;
    return true;
}

bool XJZipLayer::IsEncrypted(int64_t index) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (!IsOpen() || index < 0 ||
        zip_stat_index(m_pImpl->archive, static_cast<zip_uint64_t>(index), 0, &st) != 0)
        return false;
    return (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
}

bool XJZipLayer::GetEntryStamp(int64_t index, XJZipEntryStamp* stamp) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (!IsOpen() || index < 0 || m_pImpl->FindPending(index) ||
        zip_stat_index(m_pImpl->archive, static_cast<zip_uint64_t>(index), 0, &st) != 0)
        return false;
    if (!(st.valid & ZIP_STAT_SIZE))
        return false;
    // Small encrypted entries record no check sum: what is recorded counts.
    *stamp = XJZipEntryStamp();
    stamp->size = st.size;
    stamp->recorded = static_cast<unsigned int>(
        st.valid & (ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD |
                    ZIP_STAT_ENCRYPTION_METHOD));
    if (st.valid & ZIP_STAT_COMP_SIZE)
        stamp->compressedSize = st.comp_size;
    if (st.valid & ZIP_STAT_CRC)
        stamp->crc = st.crc;
    if (st.valid & ZIP_STAT_COMP_METHOD)
        stamp->method = st.comp_method;
    if (st.valid & ZIP_STAT_ENCRYPTION_METHOD)
        stamp->encryption = st.encryption_method;
    return true;
}

void XJZipPreferLargePages(void* buffer, size_t length)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const uintptr_t kLarge = 2u << 20;
    if (!buffer || length < 2 * kLarge)
        return;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(buffer) + kLarge - 1) & ~(kLarge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(buffer) + length) & ~(kLarge - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)buffer;
    (void)length;
#endif
}

XJZipBufferSink::~XJZipBufferSink() { std::free(m_pData); }

bool XJZipBufferSink::Begin(size_t declared, bool believable)
{
    std::free(m_pData);
    m_pData = nullptr;
    m_capacity = 0;
    m_used = 0;
    m_target = declared;
    if (declared == 0)
        return true;
    // A size the compressed bytes cannot hold is a claim, not a size: such a
    // buffer grows only with the bytes that really arrive.
    const size_t first = believable || declared < 65536 ? declared : 65536;
    m_pData = static_cast<uint8_t*>(std::malloc(first));
    if (!m_pData)
    {
        m_bOutOfMemory = true;
        return false;
    }
    m_capacity = first;
    XJZipPreferLargePages(m_pData, first);
    return true;
}

uint8_t* XJZipBufferSink::Room(size_t* room)
{
    if (m_used == m_capacity)
    {
        size_t grown = m_capacity * 2;
        if (grown > m_target || grown < m_capacity)
            grown = m_target;
        uint8_t* p = grown > m_capacity ? static_cast<uint8_t*>(std::realloc(m_pData, grown))
                                        : nullptr;
        if (!p)
        {
            m_bOutOfMemory = true;
            *room = 0;
            return nullptr;
        }
        m_pData = p;
        m_capacity = grown;
    }
    *room = m_capacity - m_used;
    return m_pData + m_used;
}

uint8_t* XJZipBufferSink::Release(size_t* length)
{
    uint8_t* data = m_used > 0 ? m_pData : nullptr;
    if (!data)
        std::free(m_pData);
    *length = m_used;
    m_pData = nullptr;
    m_capacity = 0;
    m_used = 0;
    m_target = 0;
    return data;
}

XJZipLayerResult XJZipLayer::ReadEntry(int64_t index, uint64_t maxSize, uint8_t** data,
                                       size_t* length)
{
    *data = nullptr;
    *length = 0;
    XJZipBufferSink sink;
    const XJZipLayerResult r = ReadEntry(index, maxSize, &sink);
    if (r == XJ_ZIP_OK)
        *data = sink.Release(length);
    return r;
}

namespace XJZipLayerInternal
{
// Whether the compressed bytes could inflate to the declared size: stored
// data is as long as it is, deflate cannot expand beyond 1032 to 1. Other
// methods may well expand further, so their claims are never believed.
bool IsBelievable(const zip_stat_t& st)
{
    if (!(st.valid & ZIP_STAT_COMP_SIZE) || !(st.valid & ZIP_STAT_COMP_METHOD))
        return false;
    if (st.comp_method == ZIP_CM_STORE)
        return st.size <= st.comp_size;
    if (st.comp_method == ZIP_CM_DEFLATE)
        return st.size <= 1024 || st.size / 1032 <= st.comp_size;
    return false;
}
} // namespace XJZipLayerInternal

XJZipLayerResult XJZipLayer::ReadEntry(int64_t index, uint64_t maxSize, XJZipEntrySink* sink)
{
    zip_t* archive = m_pImpl ? m_pImpl->archive : nullptr;
    if (!archive)
        return Refuse("Archive is not open");
    if (const XJZipLayerImpl::Pending* pending = m_pImpl->FindPending(index))
    {
        const size_t n = pending->length;
        if (n > maxSize)
            return Refuse("Entry is larger than the limit");
        if (!sink->Begin(n, true))
            return Refuse("Out of memory");
        size_t used = 0;
        while (used < n)
        {
            size_t room = 0;
            uint8_t* p = sink->Room(&room);
            if (!p || room == 0)
                return Refuse("Out of memory");
            const size_t piece = room < n - used ? room : n - used;
            std::memcpy(p, pending->data + used, piece);
            sink->Took(piece);
            used += piece;
        }
        return XJ_ZIP_OK;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (index < 0 || zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &st) != 0)
        return Refuse(zip_strerror(archive));
    if (!(st.valid & ZIP_STAT_SIZE))
        return Fail("Entry size unknown");
    const uint64_t declared = st.size;
    // The declared size is the entry's own claim: checked against the limit
    // before any buffer is made.
    if (declared > maxSize || declared > SIZE_MAX - 1)
        return Refuse(~XJString::Format("Entry declares %llu bytes, more than the limit of %llu",
                                        static_cast<unsigned long long>(declared),
                                        static_cast<unsigned long long>(maxSize)));
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        return Fail(zip_strerror(archive));
    const size_t target = static_cast<size_t>(declared);
    if (!sink->Begin(target, XJZipLayerInternal::IsBelievable(st)))
    {
        zip_fclose(file);
        return Refuse("Out of memory");
    }
    size_t used = 0;
    XJString failure;
    bool outOfMemory = false;
    while (used < target)
    {
        size_t room = 0;
        uint8_t* p = sink->Room(&room);
        if (!p || room == 0)
        {
            outOfMemory = true;
            break;
        }
        const size_t ask = room < target - used ? room : target - used;
        const zip_int64_t n = zip_fread(file, p, ask);
        if (n < 0)
        {
            failure = zip_file_strerror(file);
            break;
        }
        if (n == 0)
        {
            failure = "Entry data shorter than its declared size";
            break;
        }
        sink->Took(static_cast<size_t>(n));
        used += static_cast<size_t>(n);
    }
    if (used == target && failure.IsEmpty() && !outOfMemory)
    {
        // One more read runs the stream to its end, where the library checks
        // the CRC, and shows data beyond the declared size.
        uint8_t extra = 0;
        const zip_int64_t n = zip_fread(file, &extra, 1);
        if (n < 0)
            failure = zip_file_strerror(file);
        else if (n > 0)
            failure = "Entry data longer than its declared size";
    }
    zip_fclose(file);
    if (outOfMemory)
        return Refuse("Out of memory");
    if (!failure.IsEmpty())
        return Fail(~failure);
    return XJ_ZIP_OK;
}

XJZipLayerResult XJZipLayer::AddEntry(const char* name, const void* data, size_t length, int level,
                                      int64_t replaceIndex)
{
    zip_t* archive = m_pImpl ? m_pImpl->archive : nullptr;
    if (!archive)
        return Refuse("Archive is not open");
    if (!name)
        return Refuse("No entry name");
    if (m_pImpl->mode == kModeReadOnly)
        return Refuse("Read-only archive");
    // Room for the new entry's bookkeeping first: nothing may fail once the
    // library has taken the entry.
    const int64_t count = zip_get_num_entries(archive, 0);
    try
    {
        if (count >= 0 && m_pImpl->pending.size() < static_cast<size_t>(count) + 1)
            m_pImpl->pending.resize(static_cast<size_t>(count) + 1);
    }
    catch (const std::bad_alloc&)
    {
        return Refuse("Out of memory");
    }
    // The library compresses at Close: it gets a copy, so the caller's
    // buffer may go as soon as this returns.
    uint8_t* copy = nullptr;
    if (data && length > 0)
    {
        copy = new (std::nothrow) uint8_t[length];
        if (!copy)
            return Refuse("Out of memory");
        std::memcpy(copy, data, length);
    }
    else
    {
        length = 0;
    }
    zip_source_t* source = zip_source_buffer(archive, copy, length, 0);
    if (!source)
    {
        delete[] copy;
        return Refuse(zip_strerror(archive));
    }
    const XJString stored = XJZipSlashName(XJString(name));
    // An untouched entry from the file can be given back by the library if
    // the replacement cannot be finished; a pending one's bytes are gone.
    bool canUndo = false;
    if (replaceIndex >= 0 && !m_pImpl->FindPending(replaceIndex))
    {
        const zip_uint64_t r = static_cast<zip_uint64_t>(replaceIndex);
        const char* now = zip_get_name(archive, r, ZIP_FL_ENC_RAW);
        const char* before = zip_get_name(archive, r, ZIP_FL_UNCHANGED | ZIP_FL_ENC_RAW);
        canUndo = now && before && std::strcmp(now, before) == 0;
    }
    zip_int64_t index = -1;
    if (replaceIndex >= 0)
    {
        // The library drops the password it holds for an entry written in
        // this session without freeing it when the entry is replaced;
        // clearing the encryption first frees it (and is set again below,
        // or restored when the replacement fails).
        const zip_uint64_t r = static_cast<zip_uint64_t>(replaceIndex);
        const bool ours = m_pImpl->encrypt && r < m_pImpl->pending.size() &&
                          m_pImpl->pending[r].present;
        if (ours)
            zip_file_set_encryption(archive, r, ZIP_EM_NONE, nullptr);
        if (zip_file_replace(archive, r, source, 0) == 0)
            index = replaceIndex;
        else if (ours)
            zip_file_set_encryption(archive, r, ZIP_EM_AES_256, ~m_pImpl->password);
    }
    else
    {
        index = zip_file_add(archive, ~stored, source, 0);
    }
    if (index < 0)
    {
        const XJString text(zip_strerror(archive));
        zip_source_free(source);
        delete[] copy;
        return Refuse(~text);
    }
    if (static_cast<size_t>(index) >= m_pImpl->pending.size())
    {
        // Added past the end the library reported: not kept, so not added.
        zip_delete(archive, static_cast<zip_uint64_t>(index));
        delete[] copy;
        return Refuse("Entry index out of range");
    }
    // The replaced entry's source is gone with its bytes.
    m_pImpl->DropPending(index);
    m_pImpl->pending[static_cast<size_t>(index)] = XJZipLayerImpl::Pending{copy, length, true};
    zip_int32_t method = ZIP_CM_DEFAULT;
    zip_uint32_t flags = 0;
    if (level == 0)
        method = ZIP_CM_STORE;
    else if (level > 0)
    {
        method = ZIP_CM_DEFLATE;
        flags = static_cast<zip_uint32_t>(level > 9 ? 9 : level);
    }
    const zip_uint64_t u = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, u, method, flags) != 0 ||
        zip_file_set_encryption(archive, u, m_pImpl->encrypt ? ZIP_EM_AES_256 : ZIP_EM_NONE,
                                m_pImpl->encrypt ? ~m_pImpl->password : nullptr) != 0)
    {
        const XJString text(zip_strerror(archive));
        if (replaceIndex < 0)
        {
            zip_delete(archive, u);
            m_pImpl->DropPending(index);
            return Refuse(~text);
        }
        if (canUndo && zip_unchange(archive, u) == 0)
        {
            m_pImpl->DropPending(index);
            return Refuse(~text);
        }
        // The old entry cannot be put back: a refusal would claim it was.
        return Fail(~text);
    }
    return XJ_ZIP_OK;
}

XJZipLayerResult XJZipLayer::DeleteEntry(int64_t index)
{
    zip_t* archive = m_pImpl ? m_pImpl->archive : nullptr;
    if (!archive)
        return Refuse("Archive is not open");
    if (index < 0 || zip_delete(archive, static_cast<zip_uint64_t>(index)) != 0)
        return Refuse(zip_strerror(archive));
    m_pImpl->DropPending(index);
    return XJ_ZIP_OK;
}

XJZipLayerResult XJZipLayer::RenameEntry(int64_t index, const char* newName)
{
    zip_t* archive = m_pImpl ? m_pImpl->archive : nullptr;
    if (!archive)
        return Refuse("Archive is not open");
    const XJString stored = XJZipSlashName(XJString(newName));
    if (index < 0 || stored.IsEmpty() ||
        zip_file_rename(archive, static_cast<zip_uint64_t>(index), ~stored, 0) != 0)
        return Refuse(zip_strerror(archive));
    return XJ_ZIP_OK;
}

bool XJZipLayer::IsAES256Supported()
{
    return zip_encryption_method_supported(ZIP_EM_AES_256, 1) != 0;
}

XJString XJZipLayer::GetPassword() const
{
    return m_pImpl ? m_pImpl->password : XJString("");
}

XJZipLayerResult XJZipLayer::SetPassword(const char* password)
{
    zip_t* archive = m_pImpl ? m_pImpl->archive : nullptr;
    if (!archive)
        return Refuse("Archive is not open");
    if (!IsAES256Supported())
        return Refuse("AES-256 encryption is not supported");
    if (zip_set_default_password(archive, password) != 0)
        return Refuse(zip_strerror(archive));
    m_pImpl->password = password ? password : "";
    m_pImpl->encrypt = password && *password;
    return XJ_ZIP_OK;
}
