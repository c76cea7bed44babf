/*
 * Reads, writes, deletes and renames the entries of a zip archive held on disk or in a memory
 * file, leaving the zip work to m_layer and turning its results into error records. Reads by name
 * go through FindFile to an index and then feed a sink with the inflated bytes; writes check that
 * the archive is open and writable and end in AddEntry. A read-only archive can also keep inflated
 * entries in m_kept: ReadEntriesInOrder fills it, partly with worker threads, and later reads use
 * it up. Opening, closing and discarding drop the kept entries and the name hash table, as both
 * are tied to entry indices.
 */
#include "XJOZipArchive.h"

#include "XJOAllocation.h"
#include "XJOFile.h"
#include "XJOJPEG.h"
#include "XJONumericArrays.h"
#include "XJOOutputFile.h"
#include "XJORGBImage.h"
#include "XJOStringArray.h"
#include "XJOUtils.h"
#include "XJOVectorArrays.h"
#include "XJOXmlDocument.h"
#include "XJOZipLayer.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <thread>
#include <utility>
#include <vector>

namespace XJZipArchiveInternal
{
const char* const kLibraryPrefix = "Error returned from file access library : ";

// True whenever stat succeeds, so a directory counts as existing too, while a path that stat
// cannot reach for lack of permission counts as absent.
bool PathExists(const XJString& path)
{
    struct stat st;
    return ::stat(~path, &st) == 0;
}

// ReadImage and WriteImage both pick the image format by this test, so an entry must be read under
// the extension it was written with. Case is ignored: "shot.RAW" counts as raw.
bool HasRawExtension(const XJString& name)
{
    const int dot = name.Find('.', -1, false);
    return dot >= 0 && name.Mid(dot).CompareNoCase(XJString(".raw")) == 0;
}

// Works on a copy, so the caller's name stays as it was. ReadXmlFile uses the result both for its
// error texts and for the look-up, where FindFile passes it through XJZipSlashName.
XJString BackslashName(const XJString& name)
{
    XJString copy(name);
    copy.ReplaceChar('/', '\\');
    return copy;
}

// The parser descends one call per element level: a document nested deeper
// than any the program writes is refused before it can exhaust the stack.
const int kMaxXmlDepth = 2000;

// Counts levels by scanning characters, without parsing. In <a><b/></a> the depth goes 1, 2, back
// to 1 at the closing of b and to 0 at the end. Tags that begin with <! or <? open no level. Depth
// 2000 still passes, the 2001st open level is refused. The text must end in a zero.
bool XmlNestsTooDeep(const char* text)
{
    int depth = 0;
    for (const char* p = text; *p; ++p)
    {
        if (*p == '<')
        {
            // Looking one character ahead stays inside the text: the current character is not the
            // terminator, so the next one is at worst the terminator itself.
            if (p[1] == '/')
                --depth;
            else if (p[1] != '!' && p[1] != '?' && ++depth > kMaxXmlDepth)
                return true;
        }
        else if (*p == '/' && p[1] == '>')
        {
            --depth;
        }
    }
    return false;
}

// The bytes followed by a zero, in a buffer one byte longer: the last
// character of an entry without terminator is kept.
char* TerminatedCopy(uint8_t* data, unsigned int size)
{
    // The size is widened before one is added, so the largest unsigned int does not wrap to zero
    // where size_t is wider.
    uint8_t* grown = static_cast<uint8_t*>(std::realloc(data, static_cast<size_t>(size) + 1));
    if (!grown)
    {
        // A failed realloc leaves the old block allocated. It is freed here so that the caller's
        // pointer is spent on both paths and must not be freed again.
        std::free(data);
        return nullptr;
    }
    grown[size] = 0;
    return reinterpret_cast<char*>(grown);
}

// Puts the value together byte by byte, so neither the host's byte order nor the alignment of p
// matters. The bytes 80 07 00 00 give 0x80 + 7 * 256 = 1920. Each byte is widened to 32 unsigned
// bits before the shift, because shifting a promoted int by 24 could run into its sign bit.
int32_t ReadInt32LE(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

// Counterpart of ReadInt32LE: 1080 is 0x0438 and is stored as 38 04 00 00. Going through an
// unsigned value keeps the bit pattern of a negative number and shifts in zeros.
void WriteInt32LE(uint8_t* p, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}
} // namespace XJZipArchiveInternal

// ---------------------------------------------------------------- memory file

XJZipMemFile::XJZipMemFile() : XJRefCountClass("XJZipMemFile"), m_memory(1024) {}

XJZipMemFile::~XJZipMemFile() {}

const uint8_t* XJZipMemFile::GetData() const
{
    return m_memory.GetData();
}
size_t XJZipMemFile::GetLength() const
{
    return m_memory.GetLength();
}

bool XJZipMemFile::WriteArray(XJUbyteArray* array)
{
    if (!array)
        return false;
    // The array becomes the whole content: nothing of a longer old one stays.
    m_memory.Replace(nullptr, 0, 0);
    return m_memory.Write(array->GetData(), static_cast<size_t>(array->GetNumItems()));
}

bool XJZipMemFile::ReadArray(XJUbyteArray* array)
{
    // The array counts its items in an int, so longer content is refused here, before Free, and
    // the array keeps what it held.
    if (!array || m_memory.GetLength() > static_cast<size_t>(INT_MAX))
        return false;
    // SetData overwrites the leading items and leaves those beyond them, so without this a longer
    // old array would keep its tail behind the new bytes.
    array->Free();
    return array->SetData(m_memory.GetData(), static_cast<int>(m_memory.GetLength()), 0);
}

void XJZipMemFile::Attach(uint8_t* buffer, unsigned int size)
{
    m_memory.Attach(buffer, size);
}

bool XJZipMemFile::WriteToFile(const XJString& path)
{
    const size_t n = m_memory.GetLength();
    // An empty memory file skips fwrite and counts as written. Otherwise a short write makes the
    // callback return false, which tells the stream writer that the content is incomplete.
    return XJWriteOutputStream(path, [&](FILE* f)
                               { return n == 0 || std::fwrite(m_memory.GetData(), 1, n, f) == n; });
}

// Collects the whole file in a buffer of its own and hands it over only when every byte has
// arrived, so a failure at any step leaves the memory file's old content in place.
bool XJZipMemFile::ReadFromFile(const XJString& path)
{
    FILE* f = std::fopen(~path, "rb");
    if (!f)
        return false;
    // Stays -1 when the seek to the end fails, so that a failed seek and a failed ftell are caught
    // by the same test below.
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0)
    {
        std::fclose(f);
        return false;
    }
    // An empty file still asks for one byte, because malloc(0) may return null and that would look
    // like a lack of memory.
    uint8_t* buffer = static_cast<uint8_t*>(std::malloc(size > 0 ? static_cast<size_t>(size) : 1));
    const bool ok = buffer && (size == 0 || std::fread(buffer, 1, static_cast<size_t>(size), f) ==
                                                static_cast<size_t>(size));
    std::fclose(f);
    if (!ok)
    {
        std::free(buffer);
        return false;
    }
    // From here on the buffer belongs to the memory file, which is why this path does not free it.
    m_memory.TakeMalloc(buffer, static_cast<size_t>(size));
    return true;
}

// ---------------------------------------------------------------- archive

XJZipArchive::XJZipArchive()
    : XJObject("XJZipArchive"), XJErrorBase(true), m_bReadOnly(false),
      m_iCompressionLevel(-1), m_iSmartLevel(7), m_iBufferSize(65536), m_maxEntrySize(INT_MAX),
      m_keptBytes(0), m_keepBudget(size_t(256) << 20)
{
    m_sFileName = "";
}

// A destructor cannot pass on the result of Close. A caller who has to know whether the archive
// was written must call Close before the object goes.
XJZipArchive::~XJZipArchive()
{
    Close();
}

bool XJZipArchive::IsClosed() const
{
    return !m_layer.IsOpen();
}

// Takes the text from the layer at the moment of the call, so it has to run before any further
// layer call can replace that text. Callers return its result directly as their own failure.
bool XJZipArchive::RaiseLayerFailure(const char* method, int code)
{
    return SetErrorText(XJ_ERROR_LOCATION(method), code,
                        XJString(XJZipArchiveInternal::kLibraryPrefix) + m_layer.GetErrorText());
}

// Modes 0 and 1 need an existing file, mode 1 makes the archive read-only, and mode 2 may name a
// file that does not exist yet. Any other mode skips the layer and ends in the error for an
// archive that is still closed. The name is stored before the layer is asked, so Reopen can use it
// later.
bool XJZipArchive::Open(const XJString& fileName, int mode)
{
    const char* method = "XJZipArchive::Open";
    // Has to come first: the steps below replace the file name and the memory file, which an
    // archive still in use depends on.
    if (!IsClosed())
        return SetError(XJ_ERROR_LOCATION(method), kErrFileOpen,
                        "The archive is open, close it before opening.");
    FreeHashTable();
    DropKept();
    if (fileName.IsBlank())
        return SetError(XJ_ERROR_LOCATION(method), kErrNoFilename);
    m_sFileName = fileName;
    // Reopen looks at m_pMemFile before the file name, so a reference left from an earlier memory
    // archive would bring that one back instead of this file.
    m_pMemFile.Reset();
    const bool exists = XJZipArchiveInternal::PathExists(fileName);
    if ((mode == 0 || mode == 1) && !exists)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileNotFound, "File name '%s'", ~fileName);
    if (!m_layer.HasState())
        return SetAllocError(XJ_ERROR_LOCATION(method));
    if (mode >= 0 && mode <= 2 && m_layer.OpenFile(~fileName, mode) != XJ_ZIP_OK)
    {
        // The guard's refusal goes to the user as it stands.
        if (m_layer.IsGuardRefusal())
            return SetErrorText(XJ_ERROR_LOCATION(method), kErrFileCreation,
                                m_layer.GetErrorText());
        return RaiseLayerFailure(method, mode == 2 ? kErrFileCreation : kErrFileRead);
    }
    if (IsClosed())
        return SetError(XJ_ERROR_LOCATION(method), kErrFileOpen,
                        "File still closed after opening it.");
    // Set only after success. CheckWritable, Delete, Rename, FindFile and KeepInflated all decide
    // by this flag, and Reopen derives its mode from it.
    m_bReadOnly = mode == 1;
    return true;
}

// Same steps as opening a file, with the same meaning of the modes, but no existence check: the
// layer works directly on the memory that memFile owns.
bool XJZipArchive::Open(XJZipMemFile* memFile, int mode)
{
    const char* method = "XJZipArchive::Open";
    if (!IsClosed())
        return SetError(XJ_ERROR_LOCATION(method), kErrFileOpen,
                        "The archive is open, close it before opening.");
    FreeHashTable();
    DropKept();
    if (!memFile)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters,
                        "XJZipMemFile pointer is NULL");
    m_sFileName = "";
    // The counted reference keeps the memory file alive while the layer works on it. Closing does
    // not release it, so that Reopen can still find it.
    m_pMemFile.Reset(memFile);
    if (!m_layer.HasState())
        return SetAllocError(XJ_ERROR_LOCATION(method));
    if (mode >= 0 && mode <= 2 && m_layer.OpenMemory(memFile->GetLayerMemory(), mode) != XJ_ZIP_OK)
        return RaiseLayerFailure(method, mode == 2 ? kErrFileCreation : kErrFileRead);
    if (IsClosed())
        return SetError(XJ_ERROR_LOCATION(method), kErrFileOpen,
                        "File still closed after opening it.");
    m_bReadOnly = mode == 1;
    return true;
}

bool XJZipArchive::Close()
{
    return CloseArchive(true);
}

// Leaves a newly written archive pending instead of putting it in place. Reopen then goes on with
// the pending output; a Close without that Reopen hands it to the layer again, this time to be put
// in place.
bool XJZipArchive::CloseForReopen()
{
    return CloseArchive(false);
}

// Closing an archive that is already closed succeeds, so Close may be called repeatedly. The one
// thing a closed archive can still have to do is to settle output left pending by CloseForReopen.
bool XJZipArchive::CloseArchive(bool putInPlace)
{
    FreeHashTable();
    DropKept();
    if (IsClosed())
    {
        // A new archive kept for a reopen that did not come is no archive.
        if (putInPlace && m_layer.HasPendingOutput() && m_layer.Close(true) != XJ_ZIP_OK)
            return RaiseLayerFailure("XJZipArchive::Close", kErrFileWrite);
        return true;
    }
    // A directory that could not be written is a lost archive, not a success.
    if (m_layer.Close(putInPlace) != XJ_ZIP_OK)
        return RaiseLayerFailure("XJZipArchive::Close", kErrFileWrite);
    return true;
}

void XJZipArchive::Discard()
{
    FreeHashTable();
    DropKept();
    m_layer.Discard();
}

// Pending output comes first, since it is newer than anything under the stored name. Without it
// the archive is opened again from its memory file or file name. An archive created with mode 2
// comes back with mode 0 and is therefore not created anew.
bool XJZipArchive::Reopen()
{
    if (m_layer.HasPendingOutput())
    {
        FreeHashTable();
        DropKept();
        if (m_layer.ReopenPending() != XJ_ZIP_OK)
            return RaiseLayerFailure("XJZipArchive::Reopen", kErrFileRead);
        // Pending output comes from an archive that was being written, so it goes on as a writable
        // one whatever the flag said before.
        m_bReadOnly = false;
        return true;
    }
    const int mode = m_bReadOnly ? 1 : 0;
    if (m_pMemFile.Get())
    {
        // Open takes the reference anew: keep the memory file alive meanwhile.
        XJRef<XJZipMemFile> memFile = m_pMemFile;
        return Open(memFile.Get(), mode);
    }
    return Open(m_sFileName, mode);
}

// Works only between opening and closing, as the password is given to the layer's open archive.
// The encryption check comes before the password, so a build of the library without AES-256
// reports that cause and not a bad password.
bool XJZipArchive::SetPassword(const XJString& password)
{
    const char* method = "XJZipArchive::SetPassword";
    if (IsClosed())
        return SetError(XJ_ERROR_LOCATION(method), kErrGeneral, "File is closed");
    if (!XJZipLayer::IsAES256Supported())
        return SetError(XJ_ERROR_LOCATION(method), kErrGeneral,
                        "Failed to set archive encryption method");
    if (m_layer.SetPassword(~password) != XJ_ZIP_OK)
        return SetError(XJ_ERROR_LOCATION(method), kErrGeneral, "Failed to set password on file");
    return true;
}

// The level counts for entries added after the call. WriteMemFile and the empty entries of
// WriteDataRaw pass -1 to the layer whatever is set here.
void XJZipArchive::SetCompression(int level, int smartLevel, int bufferSize)
{
    m_iCompressionLevel = level;
    m_iSmartLevel = smartLevel;
    m_iBufferSize = bufferSize;
}

// Stops at the first encrypted entry. Without one it has asked the layer about each entry, so the
// cost grows with the archive.
bool XJZipArchive::HasEncryptedEntries()
{
    const int64_t n = m_layer.GetNumEntries();
    for (int64_t i = 0; i < n; ++i)
    {
        if (m_layer.IsEncrypted(i))
            return true;
    }
    return false;
}

XJString XJZipArchive::GetPassword() const
{
    return m_layer.GetPassword();
}

// Gives -1 for a closed archive and when the layer cannot tell. Larger counts are cut to INT_MAX,
// as entries are addressed by int: 3000000000 entries would be reported as 2147483647.
int XJZipArchive::GetNumEntries() const
{
    if (IsClosed())
        return -1;
    const int64_t n = m_layer.GetNumEntries();
    return n < 0 ? -1 : n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

bool XJZipArchive::GetEntryName(int index, XJString& name) const
{
    return !IsClosed() && m_layer.GetEntryName(index, name);
}

// Both pointers must be given. A null one, like a closed archive, gives false without an error
// record.
bool XJZipArchive::GetEntrySizes(int index, uint64_t* compressed, uint64_t* uncompressed) const
{
    return compressed && uncompressed && !IsClosed() &&
           m_layer.GetEntrySizes(index, compressed, uncompressed);
}

// ---------------------------------------------------------------- look-up

int XJZipArchive::FindFile(const XJString& name)
{
    const char* method = "XJZipArchive::FindFile";
    const XJString copy = XJZipSlashName(name);
    // The table replaces the library's look-up only in a read-only archive, because adding,
    // renaming or deleting entries would leave its hashes stale. An empty table, as after
    // BuildHashTable gave up, falls through to the library.
    if (m_bReadOnly && m_nameHashes.GetNumItems() > 0)
        return FindFileHash(copy);
    if (IsClosed())
    {
        SetError(XJ_ERROR_LOCATION(method), kErrFileOpen, "Archive is not open.");
        return -1;
    }
    if (copy.IsBlank())
    {
        // A name that could not be copied is no missing name.
        if (!name.IsBlank())
            SetAllocError(XJ_ERROR_LOCATION(method));
        else
            SetError(XJ_ERROR_LOCATION(method), kErrNoFilename, "No such file name: '%s'", ~name);
        return -1;
    }
    // Neither an archive without entries nor an absent name leaves an error record on this path,
    // so WriteXmlFile can use the look-up as a plain test for existence.
    if (m_layer.GetNumEntries() <= 0)
        return -1;
    const int64_t index = m_layer.Locate(~copy);
    return index >= 0 && index <= INT_MAX ? static_cast<int>(index) : -1;
}

// Binary search over two parallel arrays: the hash at position k belongs to the entry index at
// position k. With hashes -5, 12, 40 and entries 2, 0, 1, a name that hashes to 12 is found at
// position 1 and leads to entry 0. The search relies on the ascending order that BuildHashTable
// produces.
int XJZipArchive::FindFileHash(const XJString& name)
{
    const int n = m_nameHashes.GetNumItems();
    if (n == 0)
        return -1;
    const XJString copy = XJZipSlashName(name);
    const int hash = static_cast<int>(XJHashString(copy));
    const int* hashes = m_nameHashes.GetData();
    const int* found = std::lower_bound(hashes, hashes + n, hash);
    if (found != hashes + n && *found == hash)
    {
        // Equal hashes do not make equal names: the stored name decides.
        const int index = m_hashedEntries[static_cast<int>(found - hashes)];
        XJString stored;
        if (m_layer.GetEntryName(index, stored) && stored == copy)
            return index;
    }
    SetError(XJ_ERROR_LOCATION("XJZipArchive::FindFileHash"), kErrGeneral,
             "File '%s' not found in hash table.", ~name);
    return -1;
}

void XJZipArchive::FreeHashTable()
{
    m_nameHashes.Free();
    m_hashedEntries.Free();
}

// Builds all or nothing: each early return leaves the table empty, and FindFile then asks the
// library. That makes giving up harmless to the result of a look-up, which only loses speed.
void XJZipArchive::BuildHashTable()
{
    FreeHashTable();
    const int64_t n = m_layer.GetNumEntries();
    if (n <= 0 || n > INT_MAX)
        return;
    std::vector<std::pair<int, int>> scratch;
    scratch.reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i)
    {
        XJString stored;
        if (!m_layer.GetEntryName(i, stored))
            continue;
        scratch.emplace_back(static_cast<int>(XJHashString(stored)), static_cast<int>(i));
    }
    // An entry whose name could not be read would not be in the table, and a look-up would then
    // call it absent. So an incomplete list makes no table.
    if (static_cast<int64_t>(scratch.size()) != n)
        return;
    // Pairs sort by hash first. That gives lower_bound its order in FindFileHash and brings equal
    // hashes next to each other for the check below.
    std::sort(scratch.begin(), scratch.end());
    for (size_t k = 1; k < scratch.size(); ++k)
    {
        // Hashes that are not unique leave every look-up to the library.
        if (scratch[k].first == scratch[k - 1].first)
            return;
    }
    for (const std::pair<int, int>& item : scratch)
    {
        if (!m_nameHashes.Add(item.first) || !m_hashedEntries.Add(item.second))
        {
            // A half-filled table would report existing names as absent, and the two arrays could
            // differ in length, so both are emptied.
            m_nameHashes.Free();
            m_hashedEntries.Free();
            return;
        }
    }
}

// The folder is what stands before the last slash, returned with backslashes: "a/b/c.txt" gives
// "a\b", and so does the folder entry "a/b/". Names such as "c.txt" and "/c.txt" give an empty
// folder. It returns false only when the entry's name cannot be read.
bool XJZipArchive::GetEntryFolder(int index, XJString& folder)
{
    XJString stored;
    if (!m_layer.GetEntryName(index, stored))
        return false;
    const int slash = stored.Find('/', -1, false);
    folder = slash > 0 ? stored.Left(slash) : XJString("");
    folder.ReplaceChar('/', '\\');
    return true;
}

// Depth is judged by counting backslashes, so folder must be given with them. For "a\b" the count
// is 1; an entry in "a\b\c" has 2 and is listed only when recursive is set. The names are appended
// as the archive stores them, and names already in the array stay.
bool XJZipArchive::FindFiles(const XJString& folder, bool recursive, XJStringArray* names)
{
    if (!names)
        return SetError(XJ_ERROR_LOCATION("XJZipArchive::FindFiles"), kErrNoData,
                        "Array with filenames is NULL");
    const int a = folder.CountChar('\\');
    const int length = folder.GetLength();
    const int64_t n = m_layer.GetNumEntries();
    for (int64_t i = 0; i < n; ++i)
    {
        XJString entryFolder;
        if (!GetEntryFolder(static_cast<int>(i), entryFolder))
            continue;
        const int b = entryFolder.CountChar('\\');
        bool list;
        if (length == 0)
            list = b == 0 || recursive;
        else
            list = entryFolder.Compare(folder, length) == 0 && (a == b || recursive);
        XJString stored;
        if (list && m_layer.GetEntryName(i, stored))
            names->Add(stored);
    }
    return true;
}

// Folders are derived from entry names, so one that holds no entry directly is not reported: with
// "a/b/c.txt" alone, a recursive search finds "a\b" but not "a". Strings already in the array are
// sorted and stripped of duplicates along with the new ones.
bool XJZipArchive::FindFolders(const XJString& folder, bool recursive, XJStringArray* folders)
{
    if (!folders)
        return SetError(XJ_ERROR_LOCATION("XJZipArchive::FindFolders"), kErrNoData,
                        "Array of sub folder names is NULL");
    const int a = folder.CountChar('\\');
    const int length = folder.GetLength();
    const int64_t n = m_layer.GetNumEntries();
    for (int64_t i = 0; i < n; ++i)
    {
        XJString f;
        if (!GetEntryFolder(static_cast<int>(i), f) || f.IsEmpty())
            continue;
        const int b = f.CountChar('\\');
        // Without recursive only the level right below counts. Under "a" with no backslash, "a\b"
        // has one and is listed, "a\b\c" has two and is not, and "a" itself is left out. A
        // recursive search does include the folder itself.
        if (length == 0)
        {
            if (b > 0 && !recursive)
                continue;
        }
        else if (f.Compare(folder, length) != 0 || (!recursive && b != a + 1))
        {
            continue;
        }
        folders->Add(f);
    }
    // Each entry has added its folder, so a folder with ten entries stands in the array ten times
    // until the duplicates go.
    folders->Sort(true);
    folders->RemoveDuplicates(true);
    return true;
}

// Returns one more than the highest number in use, not the first gap: with "Snap1" and "Snap7" and
// the prefix "Snap" the answer is 8. Without a matching folder it is 1. Only the last part of each
// path is looked at, and the text before the number must equal the prefix exactly.
int XJZipArchive::GetNextFolderNumber(const XJString& folder, const XJString& prefix)
{
    XJStringArray folders;
    FindFolders(folder, false, &folders);
    int best = 0;
    for (int k = 0; k < folders.GetNumItems(); ++k)
    {
        const XJString& f = folders[k];
        const int slash = f.Find('\\', -1, false);
        const XJString part = slash >= 0 ? f.Mid(slash + 1) : f;
        const int start = part.FindNumberStart();
        const int number = start >= 0 ? part.Mid(start).ToInt(0) : 0;
        const XJString head = start >= 0 ? part.Left(start) : part;
        if (head == prefix && number > best)
            best = number;
    }
    return best + 1;
}

// ---------------------------------------------------------------- reading

bool XJZipArchive::ReadRawTo(const XJString& name, XJZipEntrySink* sink)
{
    const char* method = "XJZipArchive::ReadDataRaw";
    // An index of -1 does not tell an absent name from a look-up that ran out of memory. Comparing
    // the failure count before and after FindFile does, so the right error is reported.
    const unsigned long refused = XJGetAllocationFailures();
    const int index = FindFile(name);
    if (index < 0 && XJGetAllocationFailures() != refused)
        return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
    if (index < 0)
        return PushError(XJ_ERROR_LOCATION(method), kErrFileRead,
                         "Unable to read raw data from '%s', file not found.", ~name);
    bool outOfMemory = false;
    // A true result means the kept copy was used, even if the sink then failed; outOfMemory tells
    // the two apart. The kept copy is spent by this, and the next read of the entry inflates it
    // again.
    if (FeedKept(index, sink, &outOfMemory))
        return !outOfMemory || SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
    const XJZipLayerResult r = m_layer.ReadEntry(index, m_maxEntrySize, sink);
    // Asked before the layer's result, because a sink that runs out of memory also ends the read,
    // and the layer would then be blamed for it.
    if (sink->IsOutOfMemory())
        return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
    if (r == XJ_ZIP_FAILED)
        return RaiseLayerFailure(method, kErrFileRead);
    if (r == XJ_ZIP_REFUSED)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileRead, "Entry '%s': %s", ~name,
                        ~m_layer.GetErrorText());
    return true;
}

// On success the caller owns the buffer and releases it with free. After a failure the outputs are
// null and zero, so they can be passed to free without a further test.
bool XJZipArchive::ReadRaw(const XJString& name, uint8_t** data, unsigned int* size)
{
    *data = nullptr;
    *size = 0;
    XJZipBufferSink sink;
    if (!ReadRawTo(name, &sink))
        return false;
    size_t length = 0;
    *data = sink.Release(&length);
    *size = static_cast<unsigned int>(length);
    return true;
}

// The caller frees the returned buffer. A failure gives null and a size of zero, with the error
// recorded by ReadRaw; size itself may be null when the length is not wanted.
uint8_t* XJZipArchive::ReadDataRaw(const XJString& name, unsigned int* size)
{
    uint8_t* data = nullptr;
    unsigned int length = 0;
    ReadRaw(name, &data, &length);
    if (size)
        *size = length;
    return data;
}

namespace XJZipArchiveInternal
{
// Item count of an entry and, on big-endian hosts, its numbers in host order.
int PrepareItems(uint8_t* data, unsigned int size, int itemSize, int numberSize)
{
    // Bytes are swapped per number, not per item: a 12-byte vector is three numbers of 4 bytes.
    // The count rounds down, so 30 bytes of 12-byte items make 2 items and the last 6 bytes are
    // ignored.
    if (XJIsBigEndian() && numberSize > 1)
        XJSwapBytes(data, numberSize, size / static_cast<unsigned int>(numberSize));
    return static_cast<int>(size / static_cast<unsigned int>(itemSize));
}

// Inflates an entry of whole items straight into a fresh array, so its pages
// are touched once; the bytes past the last whole item go to a small tail.
// The destination takes the fresh buffer only once the whole entry has
// arrived, so a failed read leaves it as it was. A size that cannot be
// believed, or items the array does not store as the file does, go through
// a buffer first.
template <class Array> class ArraySink : public XJZipBufferSink
{
  public:
    explicit ArraySink(size_t itemSize) : m_itemSize(itemSize) {}

    // Resets all progress first, so a second Begin on the same sink starts from nothing.
    bool Begin(size_t declared, bool believable) override
    {
        m_bDirect = false;
        m_used = 0;
        m_fresh.Free();
        // For 100 declared bytes and 12-byte items this gives 8 items: 96 bytes go straight into
        // the array and the remaining 4 into m_tail.
        const size_t items = declared / m_itemSize;
        if (!believable || items == 0 || items > INT_MAX ||
            sizeof(typename Array::ItemType) != m_itemSize)
            return XJZipBufferSink::Begin(declared, believable);
        m_bDirect = true;
        if (!m_fresh.SetSize(static_cast<int>(items), -1, true))
        {
            m_bOutOfMemory = true;
            return false;
        }
        m_inArray = items * m_itemSize;
        XJZipPreferLargePages(m_fresh.GetData(), m_inArray);
        return true;
    }

    uint8_t* Room(size_t* room) override
    {
        if (!m_bDirect)
            return XJZipBufferSink::Room(room);
        // Offers the array until its whole items are full, then the tail. The position in either
        // follows from m_used alone, so Took has only one counter to move.
        if (m_used < m_inArray)
        {
            *room = m_inArray - m_used;
            return reinterpret_cast<uint8_t*>(m_fresh.GetData()) + m_used;
        }
        *room = sizeof(m_tail) - (m_used - m_inArray);
        return m_tail + (m_used - m_inArray);
    }

    void Took(size_t n) override
    {
        if (m_bDirect)
            m_used += n;
        else
            XJZipBufferSink::Took(n);
    }

    bool IsDirect() const { return m_bDirect; }
    Array& Fresh() { return m_fresh; }

  private:
    Array m_fresh;
    size_t m_itemSize;
    size_t m_inArray = 0;
    size_t m_used = 0;
    bool m_bDirect = false;
    // Takes the bytes beyond the last whole item. Their number is below the item size, at most 23
    // with the 24-byte double vectors, so 32 bytes hold them. A larger item size passed to
    // ReadItems would need a larger tail.
    uint8_t m_tail[32];
};
} // namespace XJZipArchiveInternal

// Common path of the typed reads. itemSize is the size of one array item in the entry, numberSize
// the unit for byte swapping, and Item the element type SetData takes from a raw buffer, which for
// vectors is the plain number. An empty entry empties the array, whereas a shorter one replaces
// only the leading items.
template <class Item, class Array>
bool XJZipArchive::ReadItems(const XJString& name, Array* array, int itemSize, int numberSize,
                             const char* method, const char* nullText)
{
    if (!array)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "%s", nullText);
    XJZipArchiveInternal::ArraySink<Array> sink(static_cast<size_t>(itemSize));
    const unsigned long refused = XJGetAllocationFailures();
    // The read's own result decides; an error held from an earlier call
    // does not.
    if (!ReadRawTo(name, &sink))
    {
        if (sink.IsOutOfMemory() || XJGetAllocationFailures() != refused)
            return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
        return PushError(XJ_ERROR_LOCATION(method), kErrFileRead);
    }
    if (sink.IsDirect())
    {
        Array& fresh = sink.Fresh();
        const int n = fresh.GetNumItems();
        XJZipArchiveInternal::PrepareItems(reinterpret_cast<uint8_t*>(fresh.GetData()),
                                           static_cast<unsigned int>(n) *
                                               static_cast<unsigned int>(itemSize),
                                           itemSize, numberSize);
        // The items read replace the leading ones; items beyond them stay,
        // and a lent buffer is written, not replaced.
        if (array->GetNumItems() <= n && !array->IsBorrowed())
        {
            // The buffer moves from the sink's array to the caller's without a copy. After Detach
            // the sink no longer owns it, so its destructor does not free what the caller now
            // holds.
            array->Attach(fresh.Detach(), n);
            return true;
        }
        return array->SetData(fresh.GetData(), n, 0) ||
               SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
    }
    size_t length = 0;
    uint8_t* data = sink.Release(&length);
    const unsigned int size = static_cast<unsigned int>(length);
    if (size == 0)
    {
        array->Free();
        return true;
    }
    // Reached when the sink went through a plain buffer. The swap works in that buffer before
    // SetData copies from it, and the buffer is freed whether or not the copy succeeded.
    const int n = XJZipArchiveInternal::PrepareItems(data, size, itemSize, numberSize);
    const bool ok = array->SetData(reinterpret_cast<const Item*>(data), n, 0);
    std::free(data);
    return ok || SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
}

bool XJZipArchive::ReadIntData(const XJString& name, XJIntArray* array)
{
    return ReadItems<int>(name, array, 4, 4, "XJZipArchive::ReadIntData",
                          "Pointer to destination array is NULL");
}

bool XJZipArchive::ReadFloatData(const XJString& name, XJFloatArray* array)
{
    return ReadItems<float>(name, array, 4, 4, "XJZipArchive::ReadFloatData",
                            "Pointer to destination float array is NULL");
}

bool XJZipArchive::ReadVector(const XJString& name, XJVectorArray* array)
{
    // Three floats per vector.
    return ReadItems<float>(name, array, 12, 4, "XJZipArchive::ReadVector",
                            "Pointer to destination array is NULL");
}

bool XJZipArchive::ReadVector(const XJString& name, XJVectorDArray* array)
{
    // Three doubles per vector: 24 bytes an item, swapped 8 at a time on a big-endian host.
    return ReadItems<double>(name, array, 24, 8, "XJZipArchive::ReadVector",
                             "Pointer to destination array is NULL");
}

bool XJZipArchive::ReadData(const XJString& name, XJUbyteArray* array)
{
    return ReadItems<uint8_t>(name, array, 1, 1, "XJZipArchive::ReadData",
                              "Pointer to destination unsigned byte array is NULL");
}

bool XJZipArchive::ReadDataString(const XJString& name, XJString* text)
{
    const char* method = "XJZipArchive::ReadDataString";
    if (!text)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters,
                        "Pointer to destination string is NULL");
    uint8_t* data = nullptr;
    unsigned int size = 0;
    if (!ReadRaw(name, &data, &size) || !data)
        return PushError(XJ_ERROR_LOCATION(method), kErrXJFxArchiveExtract);
    // data is spent by this call whether it works or not, so only terminated is left to free. The
    // conversion below is given size + 1 because the added zero counts as part of the text.
    char* terminated = XJZipArchiveInternal::TerminatedCopy(data, size);
    if (!terminated)
        return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
    *text = XJStringFromMultiByte(terminated, static_cast<int>(size) + 1);
    std::free(terminated);
    return true;
}

bool XJZipArchive::ReadXmlFile(const XJString& name, XJXmlDocument* document)
{
    const char* method = "XJZipArchive::ReadXmlFile";
    if (!document)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters,
                        "Destination Xml Document is NULL");
    const XJString shown = XJZipArchiveInternal::BackslashName(name);
    uint8_t* data = nullptr;
    unsigned int size = 0;
    if (!ReadRaw(shown, &data, &size) || !data)
        return PushError(XJ_ERROR_LOCATION(method), kErrFileRead, "Could not read Xml file");
    char* text = XJZipArchiveInternal::TerminatedCopy(data, size);
    if (!text)
        return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
    if (XJZipArchiveInternal::XmlNestsTooDeep(text))
    {
        std::free(text);
        return SetError(XJ_ERROR_LOCATION(method), kErrFileRead,
                        "Xml file '%s' is nested deeper than %d levels", ~shown,
                        XJZipArchiveInternal::kMaxXmlDepth);
    }
    const bool parsed = document->ParseText(text);
    std::free(text);
    // Asked before the parse result: a refused allocation can also make the parse fail, and it
    // would then be reported as an error in the document.
    if (document->AllocationRefused())
        return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
    if (!parsed)
        return SetErrorText(
            XJ_ERROR_LOCATION(method), kErrFileRead,
            XJString::Format("TinyXML error code %d for file '%s': ", document->ErrorId(), ~shown) +
                XJString(document->ErrorDesc()));
    return true;
}

bool XJZipArchive::ReadImage(const XJString& name, XJRGBImage* image)
{
    const char* method = "XJZipArchive::ReadImage";
    if (!image)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters,
                        "Destination image is NULL");
    uint8_t* data = nullptr;
    unsigned int size = 0;
    if (!ReadRaw(name, &data, &size) || !data)
        return PushError(XJ_ERROR_LOCATION(method), kErrFileRead,
                         "Error reading JPEG image from archive");
    bool ok;
    if (XJZipArchiveInternal::HasRawExtension(name))
    {
        // Width and height come from the entry: they must describe pixels
        // the entry really holds.
        const int64_t width = size >= 8 ? XJZipArchiveInternal::ReadInt32LE(data) : 0;
        const int64_t height = size >= 8 ? XJZipArchiveInternal::ReadInt32LE(data + 4) : 0;
        // An entry under 8 bytes has no header, counts as 0 x 0 and fails here. The product of two
        // 32-bit sizes fits into 64 bits, and limiting it before it is multiplied by 3 keeps the
        // next step in range too. An image of 640 x 480 needs 8 + 3 * 307200 = 921608 bytes; spare
        // bytes at the end are accepted.
        const bool fits = width > 0 && height > 0 && width * height <= XJ_IMAGE_MAX_BYTES / 3 &&
                          8 + 3 * width * height <= static_cast<int64_t>(size);
        if (!fits)
            ok = SetError(XJ_ERROR_LOCATION(method), kErrFileRead,
                          "Raw image '%s' of %lld x %lld pixels does not fit its %u bytes", ~name,
                          static_cast<long long>(width), static_cast<long long>(height), size);
        else
            ok = image->SetFromRGBData(data + 8, static_cast<int>(width),
                                       static_cast<int>(height)) ||
                 SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
    }
    else
    {
        ok = XJImageLoadJPEGFromMemory(image, data, size) ||
             SetError(XJ_ERROR_LOCATION(method), kErrGeneral, "Error decoding JPEG image '%s'",
                      ~name);
    }
    // Both branches set ok instead of returning, so the entry's buffer is freed here on every
    // path.
    std::free(data);
    return ok;
}

// ---------------------------------------------------------------- writing

bool XJZipArchive::CheckWritable(const char* method, const XJString& name)
{
    // Closed is tested before read-only because closing leaves m_bReadOnly as it was. The other
    // order would report a closed archive as a read-only one.
    if (IsClosed())
        return SetError(XJ_ERROR_LOCATION(method), kErrFileOpen, "Archive is not open.");
    if (m_bReadOnly)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxReadOnly);
    if (name.IsBlank())
        return SetError(XJ_ERROR_LOCATION(method), kErrNoFilename);
    return true;
}

// A replaceIndex of -1 adds a new entry, any other value replaces that entry. A failure of the
// library is reported with the layer's own text, a refusal with the text the caller supplies.
// WriteTyped, WriteImage and WriteFile free their bytes right after this returns, so the layer has
// to be done with data by then.
bool XJZipArchive::AddEntry(const char* method, const XJString& name, const void* data,
                            size_t length, int level, int replaceIndex, const XJString& refusal)
{
    const XJZipLayerResult r = m_layer.AddEntry(~name, data, length, level, replaceIndex);
    if (r == XJ_ZIP_FAILED)
        return RaiseLayerFailure(method, kErrFileRead);
    if (r == XJ_ZIP_REFUSED)
        return SetErrorText(XJ_ERROR_LOCATION(method), kErrFileWrite, refusal);
    return true;
}

bool XJZipArchive::WriteDataRaw(const XJString& name, const void* data, int size, bool overwrite)
{
    const char* method = "XJZipArchive::WriteDataRaw";
    if (!CheckWritable(method, name))
        return false;
    if (data && size > 0)
    {
        // Replaced in one step: an add that fails keeps the old entry.
        const int index = overwrite ? FindFile(name) : -1;
        // When overwrite is set but the name is not in the archive, FindFile has returned -1 and
        // this becomes a plain add.
        return AddEntry(method, name, data, static_cast<size_t>(size), m_iCompressionLevel, index,
                        XJString::Format("Could not add file '%s' to archive", ~name));
    }
    return AddEntry(method, name, nullptr, 0, -1, -1,
                    XJString::Format("Could not add empty file '%s' to archive", ~name));
}

bool XJZipArchive::WriteTyped(const XJString& name, const void* data, int count, int itemSize,
                              int numberSize, const char* method, const char* failText,
                              const char* copyText)
{
    // Dividing the limit avoids the overflow that testing the product would cause. For 12-byte
    // vectors the largest count that passes is 2147483647 / 12 = 178956970.
    if (count < 0 || count > INT_MAX / itemSize)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters);
    const int size = count * itemSize;
    void* swapped = nullptr;
    if (XJIsBigEndian() && numberSize > 1 && size > 0)
    {
        // The swap is done in a copy, because data is the caller's own array and has to stay in
        // host order.
        swapped = std::malloc(static_cast<size_t>(size));
        if (!swapped)
            return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed, "%s", copyText);
        std::memcpy(swapped, data, static_cast<size_t>(size));
        XJSwapBytes(swapped, numberSize, static_cast<size_t>(size / numberSize));
        data = swapped;
    }
    // With overwrite false no look-up takes place and the entry goes in with a replace index of
    // -1.
    const bool ok = WriteDataRaw(name, data, size, false);
    // On little-endian hosts swapped is still null, and free does nothing with it.
    std::free(swapped);
    return ok || PushError(XJ_ERROR_LOCATION(method), kErrFileWrite, "%s", failText);
}

bool XJZipArchive::WriteDataInt(const XJString& name, XJIntArray* array)
{
    if (!array)
        return SetError(XJ_ERROR_LOCATION("XJZipArchive::WriteDataInt"), kErrIllegalParameters);
    return WriteTyped(name, array->GetData(), array->GetNumItems(), 4, 4,
                      "XJZipArchive::WriteDataInt", "Could not write integer data.",
                      "Insufficient memory for temporary byte swap");
}

bool XJZipArchive::WriteDataFloat(const XJString& name, XJFloatArray* array)
{
    if (!array)
        return SetError(XJ_ERROR_LOCATION("XJZipArchive::WriteDataFloat"), kErrIllegalParameters);
    return WriteTyped(name, array->GetData(), array->GetNumItems(), 4, 4,
                      "XJZipArchive::WriteDataFloat", "Could not write float data.", "");
}

bool XJZipArchive::WriteDataVector(const XJString& name, XJVectorArray* array)
{
    if (!array)
        return SetError(XJ_ERROR_LOCATION("XJZipArchive::WriteDataVector"), kErrIllegalParameters);
    // WriteTyped treats the array as raw bytes. Padding inside XJVector would end up in the entry,
    // and count * 12 bytes would stop short of the last vectors.
    static_assert(sizeof(XJVector) == 12, "float vectors are stored as three floats");
    return WriteTyped(name, array->GetData(), array->GetNumItems(), 12, 4,
                      "XJZipArchive::WriteDataVector", "Could not write float vector data.", "");
}

bool XJZipArchive::WriteDataVectorD(const XJString& name, XJVectorDArray* array)
{
    if (!array)
        return SetError(XJ_ERROR_LOCATION("XJZipArchive::WriteDataVectorD"), kErrIllegalParameters);
    static_assert(sizeof(XJVectorD) == 24, "double vectors are stored as three doubles");
    return WriteTyped(name, array->GetData(), array->GetNumItems(), 24, 8,
                      "XJZipArchive::WriteDataVectorD", "Could not write double vector data.", "");
}

bool XJZipArchive::WriteData(const XJString& name, XJUbyteArray* array)
{
    if (!array)
        return SetError(XJ_ERROR_LOCATION("XJZipArchive::WriteData"), kErrIllegalParameters);
    return WriteTyped(name, array->GetData(), array->GetNumItems(), 1, 1, "XJZipArchive::WriteData",
                      "Could not write usigned byte data.", "");
}

bool XJZipArchive::WriteDataString(const XJString& name, const XJString& text)
{
    const char* method = "XJZipArchive::WriteDataString";
    int length = 0;
    char* bytes = XJStringToMultiByte(text, &length);
    if (bytes && length > 0)
    {
        const bool ok = WriteDataRaw(name, bytes, length, false);
        // The converted text is released with delete[], unlike the malloc buffers that the reading
        // side hands out. The two must not be mixed.
        delete[] bytes;
        return ok || PushError(XJ_ERROR_LOCATION(method), kErrFileWrite, "Could not write string.");
    }
    delete[] bytes;
    // An entry holding nothing but a terminator takes the place of the text, so the name exists in
    // the archive. The call still ends in an error.
    const char zero = 0;
    if (!WriteDataRaw(name, &zero, 1, false))
        return PushError(XJ_ERROR_LOCATION(method), kErrFileWrite,
                         "Could not write empty replacement string.");
    return PushError(XJ_ERROR_LOCATION(method), kErrGeneral,
                     "Conversion of input string '%s' to UTF8 failed.", ~text);
}

bool XJZipArchive::WriteXmlFile(const XJString& name, XJXmlDocument* document, bool overwrite)
{
    const char* method = "XJZipArchive::WriteXmlFile";
    if (!document)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "Xml Document is NULL");
    if (IsClosed())
        return SetError(XJ_ERROR_LOCATION(method), kErrFileOpen,
                        "Cannot write Xml file '%s', archive is not open.", ~name);
    if (!CheckWritable(method, name))
        return false;
    // One look-up serves two ends: it refuses an existing entry when overwrite is not set, and
    // otherwise its index tells AddEntry what to replace, with -1 meaning a new entry.
    const int index = FindFile(name);
    if (index >= 0 && !overwrite)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileCreation,
                        "Xml file '%s' exists in archive, and overwrite flag is not set", ~name);
    // The whole document is printed into memory before the archive is touched, so a document that
    // cannot be printed leaves the existing entry alone.
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    printer.SetLineBreak("\n");
    if (!document->PrintTo(printer))
        return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
    return AddEntry(method, name, printer.CStr(), printer.Size(), m_iCompressionLevel, index,
                    XJString::Format("Could not write Xml file '%s' to archive", ~name));
}

bool XJZipArchive::WriteImage(const XJString& name, XJRGBImage* image)
{
    const char* method = "XJZipArchive::WriteImage";
    if (!image)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "Source image is NULL");
    uint8_t* buffer = nullptr;
    size_t length = 0;
    // Remembers how the buffer was made: the JPEG encoder's comes from new[], the raw one from
    // malloc, and each has to be released its own way at the end.
    bool fromNew = false;
    if (!XJZipArchiveInternal::HasRawExtension(name))
    {
        buffer = XJImageSaveJPEGToMemory(image, length);
        if (!buffer)
            return SetError(XJ_ERROR_LOCATION(method), kErrGeneral, "Error encoding JPEG image");
        fromNew = true;
    }
    else
    {
        // Always RGB, as the reader takes it, whatever the image holds.
        const int width = image->GetWidth();
        const int height = image->GetHeight();
        const int bpp = image->GetBytesPerPixel();
        const uint8_t* pixels = image->GetDataConst();
        const int64_t count = static_cast<int64_t>(width) * height;
        // The raw layout is width and height as 32-bit little-endian numbers, then three bytes per
        // pixel, so an image of 2 x 2 takes 8 + 12 = 20 bytes. The total must fit an int because
        // WriteDataRaw takes one. An image without pixels passes and is stored as its header
        // alone.
        if (width < 0 || height < 0 || 8 + 3 * count > INT_MAX ||
            (count > 0 && (!pixels || bpp < 3)))
            return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters,
                            "Image cannot be stored as raw RGB");
        length = static_cast<size_t>(8 + 3 * count);
        buffer = static_cast<uint8_t*>(std::malloc(length));
        if (!buffer)
            return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
        XJZipArchiveInternal::WriteInt32LE(buffer, width);
        XJZipArchiveInternal::WriteInt32LE(buffer + 4, height);
        // Copies the first three bytes of each pixel and skips the rest. With 4 bytes per pixel,
        // pixel 5 is read at offset 20 and written at 8 + 15 = 23.
        for (int64_t p = 0; p < count; ++p)
            std::memcpy(buffer + 8 + 3 * p, pixels + bpp * p, 3);
    }
    // The length is tested before the cast, as an encoded image over INT_MAX bytes would turn into
    // a wrong int. Images are written with overwrite set, so a new one takes the place of an entry
    // with the same name.
    const bool ok = length <= static_cast<size_t>(INT_MAX) &&
                    WriteDataRaw(name, buffer, static_cast<int>(length), true);
    if (fromNew)
        delete[] buffer;
    else
        std::free(buffer);
    return ok || PushError(XJ_ERROR_LOCATION(method), kErrFileWrite,
                           "Error writing snapshot image to XJFx");
}

bool XJZipArchive::WriteFile(const XJString& name, const XJString& path)
{
    const char* method = "XJZipArchive::WriteFile";
    if (!CheckWritable(method, name))
        return false;
    if (!XJZipArchiveInternal::PathExists(path))
        return SetError(XJ_ERROR_LOCATION(method), kErrFileNotFound, "Input file '%s' not found",
                        ~path);
    const XJString refusal = XJString::Format("Could not add file '%s' to archive", ~path);
    // The file is read completely before the archive is asked to add anything, so an unreadable
    // file changes nothing in the archive.
    XJZipMemFile content;
    if (!content.ReadFromFile(path))
        return SetErrorText(XJ_ERROR_LOCATION(method), kErrFileWrite, refusal);
    return AddEntry(method, name, content.GetData(), content.GetLength(), m_iCompressionLevel, -1,
                    refusal);
}

bool XJZipArchive::WriteMemFile(XJZipMemFile* memFile, const XJString& name)
{
    const char* method = "XJZipArchive::WriteMemFile";
    if (!memFile)
        return SetError(XJ_ERROR_LOCATION(method), kErrNoData, "XJZipMemFile pointer is NULL");
    if (!CheckWritable(method, name))
        return false;
    return AddEntry(method, name, memFile->GetData(), memFile->GetLength(), -1, -1,
                    XJString::Format("Could not add file '%s' to archive", ~name));
}

// The way to an entry's bytes when its index is known, without FindFile. method is the name of the
// calling public method, so errors appear under the call the user made. Like a read by name it
// uses up a kept copy if there is one.
bool XJZipArchive::ReadIndex(int index, XJZipEntrySink* sink, const char* method)
{
    if (IsClosed())
        return SetError(XJ_ERROR_LOCATION(method), kErrFileOpen, "Archive is not open.");
    bool outOfMemory = false;
    if (FeedKept(index, sink, &outOfMemory))
        return !outOfMemory || SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
    const XJZipLayerResult r = m_layer.ReadEntry(index, m_maxEntrySize, sink);
    if (sink->IsOutOfMemory())
        return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
    if (r == XJ_ZIP_FAILED)
        return RaiseLayerFailure(method, kErrFileRead);
    if (r == XJ_ZIP_REFUSED)
        return SetErrorText(XJ_ERROR_LOCATION(method), kErrFileRead, m_layer.GetErrorText());
    return true;
}

bool XJZipArchive::ReadEntry(int index, XJZipEntrySink* sink)
{
    const char* method = "XJZipArchive::ReadEntry";
    if (!sink)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "%s", "");
    return ReadIndex(index, sink, method);
}

bool XJZipArchive::ExtractFile(int index, XJZipMemFile* memFile)
{
    const char* method = "XJZipArchive::ExtractFile";
    if (!memFile)
        return SetError(XJ_ERROR_LOCATION(method), kErrNoData, "XJZipMemFile pointer is NULL");
    XJZipBufferSink sink;
    if (!ReadIndex(index, &sink, method))
        return false;
    size_t length = 0;
    uint8_t* data = sink.Release(&length);
    XJZipLayerMemory* memory = memFile->GetLayerMemory();
    // The bytes are written at the memory file's current position, which is then restored, so
    // whoever reads memFile next starts at the first extracted byte. The position is restored
    // after a failed write as well.
    const size_t start = memory->GetPosition();
    const bool ok = memory->Write(data, length);
    std::free(data);
    memory->Seek(start);
    return ok || SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
}

// An absent name gives false without an error added here. The read-only test follows the look-up,
// so in a read-only archive an absent name is still answered as absent rather than as a forbidden
// change.
bool XJZipArchive::Delete(const XJString& name)
{
    const char* method = "XJZipArchive::Delete";
    bool failed = false;
    const int index = FindEntry(name, &failed);
    if (failed)
        return PushError(XJ_ERROR_LOCATION(method), kErrFileWrite,
                         "Unable to delete file '%s' in archive", ~name);
    if (index < 0)
        return false;
    if (m_bReadOnly)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxReadOnly);
    if (m_layer.DeleteEntry(index) != XJ_ZIP_OK)
        return SetErrorText(XJ_ERROR_LOCATION(method), kErrFileWrite,
                            XJString::Format("Unable to delete file '%s' in archive", ~name));
    return true;
}

bool XJZipArchive::Rename(const XJString& name, const XJString& newName)
{
    const char* method = "XJZipArchive::Rename";
    bool failed = false;
    const int index = FindEntry(name, &failed);
    // Built before the outcome is known because two paths need it: the look-up that could not run
    // and the rename the library turned down.
    const XJString text = XJString::Format("Unable to rename file '%s' in archive", ~name);
    if (failed)
        return PushError(XJ_ERROR_LOCATION(method), kErrFileWrite, "%s", ~text);
    if (index < 0)
        return false;
    if (m_bReadOnly)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxReadOnly);
    if (newName.IsBlank())
        return SetError(XJ_ERROR_LOCATION(method), kErrNoFilename);
    // The library keeps names unique: renaming onto another entry's name is
    // refused and the archive stays as it was.
    if (m_layer.RenameEntry(index, ~newName) != XJ_ZIP_OK)
        return SetErrorText(XJ_ERROR_LOCATION(method), kErrFileWrite, text);
    return true;
}

// Separates two reasons for -1: failed is set when the look-up could not run at all, and stays
// false when the name just is not in the archive. Delete and Rename push an error only in the
// first case.
int XJZipArchive::FindEntry(const XJString& name, bool* failed)
{
    // FindFile reports only what stops a look-up; an absent name is no error.
    *failed = IsClosed() || XJZipSlashName(name).IsBlank();
    if (*failed)
    {
        // Called only for the error record it leaves about the closed archive or the blank name;
        // its result is not needed.
        FindFile(name);
        return -1;
    }
    return FindFile(name);
}

// ------------------------------------------------------- kept entries

namespace XJZipArchiveInternal
{
// A kept entry of many megabytes lands in fresh pages: the first touch of
// each costs a trap, so the copy runs on several threads.
void CopyKept(uint8_t* to, const uint8_t* from, size_t n)
{
    // Blocks of 2 MiB. Anything under four of them, 8 MiB, is copied in one go on the calling
    // thread.
    const size_t kBlock = size_t(2) << 20;
    if (n < 4 * kBlock)
    {
        std::memcpy(to, from, n);
        return;
    }
    // The block count rounds up: 9 MiB make 5 blocks, the last of 1 MiB, which the min below cuts
    // to size. Blocks do not overlap, so the threads need no lock, and parallel_for returns only
    // when all are copied.
    tbb::parallel_for(tbb::blocked_range<size_t>(0, (n + kBlock - 1) / kBlock),
                      [to, from, n, kBlock](const tbb::blocked_range<size_t>& r) {
                          for (size_t b = r.begin(); b != r.end(); ++b)
                          {
                              const size_t at = b * kBlock;
                              std::memcpy(to + at, from + at, std::min(kBlock, n - at));
                          }
                      });
}
} // namespace XJZipArchiveInternal

// On true the archive owns data, which must come from malloc, and frees it in FeedKept or
// DropKept. On false it still belongs to the caller, who has to free it. Only a read-only archive
// keeps entries, as a change to the archive could make a kept copy outdated.
bool XJZipArchive::KeepInflated(int index, uint8_t* data, size_t length)
{
    if (IsClosed() || !m_bReadOnly || index < 0 || index >= GetNumEntries() || IsKept(index) ||
        length > m_keepBudget - m_keptBytes || (length > 0 && !data))
        return false;
    try
    {
        // Grows just far enough: keeping entry 7 in an empty table makes 8 slots, and slots 0 to 6
        // hold null, which means not kept.
        if (m_kept.size() <= static_cast<size_t>(index))
            m_kept.resize(static_cast<size_t>(index) + 1, KeptEntry{nullptr, 0});
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    // An empty entry is kept as an empty buffer of its own so that it still
    // counts as kept.
    if (!data)
    {
        data = static_cast<uint8_t*>(std::malloc(1));
        if (!data)
            return false;
    }
    m_kept[static_cast<size_t>(index)] = KeptEntry{data, length};
    m_keptBytes += length;
    return true;
}

// The pointer decides, not the length, because an empty entry has length 0 and can still be kept.
// An index beyond the table is simply not kept.
bool XJZipArchive::IsKept(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_kept.size() &&
           m_kept[static_cast<size_t>(index)].data != nullptr;
}

void XJZipArchive::DropKept()
{
    for (KeptEntry& kept : m_kept)
        std::free(kept.data);
    m_kept.clear();
    // clear alone keeps the vector's capacity; this asks for that memory to be given back too.
    m_kept.shrink_to_fit();
    m_keptBytes = 0;
}

// Serves an entry from its kept copy through the same Begin, Room and Took calls a sink gets from
// the layer. Returns false, with outOfMemory untouched, when nothing is kept; true means the copy
// has been used, and outOfMemory then tells whether the sink failed to take it.
bool XJZipArchive::FeedKept(int index, XJZipEntrySink* sink, bool* outOfMemory)
{
    if (!IsKept(index))
        return false;
    KeptEntry kept = m_kept[static_cast<size_t>(index)];
    // The slot is emptied and its bytes go back to the budget before the sink runs. Each copy thus
    // serves one read, even one that fails, and is freed at the end.
    m_kept[static_cast<size_t>(index)] = KeptEntry{nullptr, 0};
    m_keptBytes -= kept.length;
    bool ok = sink->Begin(kept.length, true);
    size_t done = 0;
    while (ok && done < kept.length)
    {
        size_t room = 0;
        uint8_t* to = sink->Room(&room);
        // A sink without room has to end the loop, since done would no longer advance and the loop
        // would never finish.
        if (!to || room == 0)
        {
            ok = false;
            break;
        }
        // The sink sets the pace: a 10 MiB entry offered 4 MiB at a time arrives in steps of 4, 4
        // and 2.
        const size_t n = std::min(room, kept.length - done);
        XJZipArchiveInternal::CopyKept(to, kept.data + done, n);
        sink->Took(n);
        done += n;
    }
    std::free(kept.data);
    *outOfMemory = !ok;
    return true;
}

// ------------------------------------------------------- entries in order

namespace XJZipArchiveInternal
{
// Below this many bytes in all, starting threads costs more than it saves.
const size_t kAheadFloor = size_t(1) << 20;
// Upper limit for the workers; ReadEntriesInOrder starts fewer when fewer threads are allowed or
// fewer entries are planned.
const unsigned int kAheadThreads = 4;
// Bytes a worker inflates before it tells the reader: small enough for the
// reader to follow closely, large enough that telling costs nothing.
const size_t kAheadStep = size_t(1) << 20;
// Size of the buffer through which ForwardSink passes entries that are not to be kept, so their
// memory use does not depend on their length.
const size_t kForwardWindow = 256 * 1024;

// Running is also the state of an entry nobody has claimed yet. Done and Failed both end the wait
// in Follow; after Failed the bytes that had already arrived stay in the buffer.
enum AheadState
{
    kAheadRunning = 0,
    kAheadDone = 1,
    kAheadFailed = 2
};

// index and stamp are filled in before the workers start and are only read afterwards, so they
// need no lock.
struct AheadEntry
{
    int index = -1;
    XJZipEntryStamp stamp;
    // Guarded by the pool's mutex: the buffer (from malloc, set before any
    // byte arrives), the bytes in it so far, and whether the read ended.
    uint8_t* data = nullptr;
    size_t arrived = 0;
    int state = kAheadRunning;
};

// Entries inflated ahead of the one reader that follows them in order: each
// by one worker, on a layer of its own over the same archive, into a buffer
// of its own; the reader passes bytes on as they arrive. The workers claim
// entries in order; an entry nobody claimed yet when the reader reaches it
// is the reader's to read itself, so the reader never waits for an entry no
// worker holds. Every worker is joined before the pool goes.
class InflateAhead
{
  public:
    // Keeps a reference to the caller's vector, not a copy. The vector must outlive the pool and
    // must not grow once Start has run, as the workers reach into its elements.
    InflateAhead(std::vector<AheadEntry>* entries, uint64_t maxSize)
        : m_entries(*entries), m_maxSize(maxSize)
    {
    }
    // Stop joins the workers first, so the buffers can be freed without the lock. Those the reader
    // took are null by then and are skipped by free.
    ~InflateAhead()
    {
        Stop();
        for (AheadEntry& e : m_entries)
        {
            std::free(e.data);
            e.data = nullptr;
        }
    }
    InflateAhead(const InflateAhead&) = delete;
    InflateAhead& operator=(const InflateAhead&) = delete;

    // Up to threads workers, each on a twin of layer that records every
    // entry as layer does; fewer (none) when twins or threads cannot be had.
    void Start(const XJZipLayer& layer, unsigned int threads)
    {
        try
        {
            // Reserving both vectors up front means that storing a thread which has just started
            // cannot fail for lack of room in the vector.
            m_twins.reserve(threads);
            m_workers.reserve(threads);
            for (unsigned int t = 0; t < threads; ++t)
            {
                std::unique_ptr<XJZipLayer> twin(new XJZipLayer);
                // A twin opens the archive anew and could meet changed content. If one planned
                // entry has another stamp there, the twin is dropped and no further workers are
                // started.
                if (twin->OpenTwin(layer) != XJ_ZIP_OK || !Agrees(*twin))
                    break;
                m_twins.push_back(std::move(twin));
                // The worker gets a plain pointer. The twin stays owned by m_twins, which Stop
                // clears only after the worker has been joined.
                XJZipLayer* own = m_twins.back().get();
                m_workers.emplace_back([this, own]() { Work(own); });
            }
        }
        catch (const std::exception&)
        {
            // Memory or threads ran short: the workers started go on, the
            // reader reads the rest itself.
        }
    }

    // Entry k for the reader to read itself, when no worker has claimed it.
    bool ClaimForReader(int k) { return m_next.compare_exchange_strong(k, k + 1); }

    // Waits until entry k holds more than fed bytes or its read has ended.
    void Follow(int k, size_t fed, const uint8_t** data, size_t* arrived, int* state)
    {
        // The values are copied under the lock, but the caller reads the bytes after it is
        // released. That works because the buffer is made at its full size and never moves, and
        // the worker writes only beyond the bytes it has already announced.
        AheadEntry& e = m_entries[static_cast<size_t>(k)];
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&e, fed]() { return e.arrived > fed || e.state != kAheadRunning; });
        *data = e.data;
        *arrived = e.arrived;
        *state = e.state;
    }

    // The buffer of entry k, whose read has ended, handed to the caller.
    uint8_t* Take(int k)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        AheadEntry& e = m_entries[static_cast<size_t>(k)];
        uint8_t* data = e.data;
        // Clearing the pointer passes ownership on; otherwise the destructor would free the same
        // buffer again.
        e.data = nullptr;
        return data;
    }

    void Stop()
    {
        // The flag goes up before the joins. Workers look at it before each entry and each step,
        // so the join waits for about one step instead of all the entries left.
        m_stop.store(true);
        for (std::thread& worker : m_workers)
            worker.join();
        // Cleared after the joins, so the destructor's second Stop finds nothing to join and no
        // twin goes while a worker still uses it.
        m_workers.clear();
        m_twins.clear();
    }

    // Relaxed order is enough, since the flag only asks for an end and announces no data; buffers
    // and counts are passed on under the mutex.
    bool Stopping() const { return m_stop.load(std::memory_order_relaxed); }

    void Placed(int k, uint8_t* data)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries[static_cast<size_t>(k)].data = data;
    }

    void Arrived(int k, size_t arrived)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_entries[static_cast<size_t>(k)].arrived = arrived;
        }
        // Signalled after the lock is released, so the woken reader does not run straight into a
        // mutex the worker still holds.
        m_changed.notify_all();
    }

  private:
    bool Agrees(const XJZipLayer& twin) const
    {
        for (const AheadEntry& e : m_entries)
        {
            XJZipEntryStamp stamp;
            if (!twin.GetEntryStamp(e.index, &stamp) || !(stamp == e.stamp))
                return false;
        }
        return true;
    }

    void Work(XJZipLayer* twin);

    std::vector<AheadEntry>& m_entries;
    uint64_t m_maxSize;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // The next entry nobody has claimed. Workers take it with fetch_add; the reader swaps k for k
    // + 1, which works only while the counter stands exactly at k. As the reader visits the
    // entries in order, the counter is never below k, so a failed swap means that a worker has
    // taken entry k.
    std::atomic<int> m_next{0};
    std::atomic<bool> m_stop{false};
    std::vector<std::unique_ptr<XJZipLayer>> m_twins;
    std::vector<std::thread> m_workers;
};

// A worker's sink: the whole entry in one buffer made at its declared size,
// filled a step at a time, each step announced. A size the compressed bytes
// could not hold is left to the reader's own read, which grows its buffer
// only with bytes that really arrive.
class AheadSink : public XJZipEntrySink
{
  public:
    AheadSink(InflateAhead* pool, int k) : m_pPool(pool), m_k(k) {}

    bool Begin(size_t declared, bool believable) override
    {
        if (!believable)
            return false;
        m_size = declared;
        // An empty entry gets no buffer. Its data stays null with zero bytes arrived, a pair that
        // KeepInflated accepts.
        if (declared == 0)
            return true;
        m_pData = static_cast<uint8_t*>(std::malloc(declared));
        // Running short here is not yet an error of the read: the entry is marked as failed and
        // the reader tries it again by itself.
        if (!m_pData)
            return false;
        XJZipPreferLargePages(m_pData, declared);
        // From here on the pool owns the buffer, so this sink never frees it. The bytes of a
        // failed read therefore stay available for ForwardSink to compare with.
        m_pPool->Placed(m_k, m_pData);
        return true;
    }
    // Hands out the buffer in steps: an entry of 2.5 MiB is filled as 1, 1 and 0.5 MiB. Once the
    // declared size is reached there is no more room, so an entry that holds more than it declares
    // is refused.
    uint8_t* Room(size_t* room) override
    {
        // The reader gave up: the read ends here, refused.
        if (m_pPool->Stopping() || m_used >= m_size)
            return nullptr;
        *room = std::min(kAheadStep, m_size - m_used);
        return m_pData + m_used;
    }
    void Took(size_t n) override
    {
        m_used += n;
        m_pPool->Arrived(m_k, m_used);
    }

  private:
    InflateAhead* m_pPool;
    int m_k;
    uint8_t* m_pData = nullptr;
    size_t m_size = 0;
    size_t m_used = 0;
};

void InflateAhead::Work(XJZipLayer* twin)
{
    const int count = static_cast<int>(m_entries.size());
    while (!Stopping())
    {
        // Each number goes to one worker only. The counter may run past the end, once for each
        // worker that finds nothing left.
        const int k = m_next.fetch_add(1);
        if (k >= count)
            return;
        AheadSink sink(this, k);
        bool ok = false;
        try
        {
            ok = twin->ReadEntry(m_entries[static_cast<size_t>(k)].index, m_maxSize, &sink) ==
                 XJ_ZIP_OK;
        }
        catch (...)
        {
            // Nothing may leave a worker: the reader reads the entry itself.
        }
        {
            // The state changes after the last Arrived and under the same mutex, so a reader that
            // sees the end also sees the final byte count.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_entries[static_cast<size_t>(k)].state = ok ? kAheadDone : kAheadFailed;
        }
        m_changed.notify_all();
        // A failure the library reported has closed this twin.
        if (!twin->IsOpen())
            return;
    }
}

// The reader's own read of an entry: bytes passed on to the ordered sink as
// they inflate, whole in one buffer to keep or through a window. The first
// skip of them were passed on already by a worker that then failed: they are
// compared with what it had, not passed on again.
class ForwardSink : public XJZipEntrySink
{
  public:
    // whole selects one buffer for the complete entry, which Release then hands over. seen points
    // into the failed worker's buffer, which the pool still owns, so the pool must outlive this
    // sink.
    ForwardSink(XJZipOrderedSink* to, int index, bool whole, const uint8_t* seen, size_t skip)
        : m_pTo(to), m_index(index), m_bWhole(whole), m_pSeen(seen), m_skip(skip)
    {
    }
    ~ForwardSink() override { std::free(m_pWindow); }
    ForwardSink(const ForwardSink&) = delete;
    ForwardSink& operator=(const ForwardSink&) = delete;

    bool Begin(size_t declared, bool believable) override
    {
        if (m_bWhole)
        {
            const bool ok = m_buffer.Begin(declared, believable);
            m_bOutOfMemory = m_buffer.IsOutOfMemory();
            return ok;
        }
        // A window from an earlier Begin is used again, and an entry declared empty needs none.
        if (declared == 0 || m_pWindow)
            return true;
        m_pWindow = static_cast<uint8_t*>(std::malloc(kForwardWindow));
        m_bOutOfMemory = !m_pWindow;
        return m_pWindow != nullptr;
    }
    uint8_t* Room(size_t* room) override
    {
        if (m_bWhole)
        {
            m_pLast = m_buffer.Room(room);
            m_bOutOfMemory = m_buffer.IsOutOfMemory();
            return m_pLast;
        }
        *room = kForwardWindow;
        m_pLast = m_pWindow;
        return m_pLast;
    }
    void Took(size_t n) override
    {
        // Room noted where it sent the bytes, in the buffer or in the window, as Took is told only
        // their number.
        const uint8_t* p = m_pLast;
        if (m_bWhole)
            m_buffer.Took(n);
        if (m_done < m_skip)
        {
            // With m_skip at 100 and a first step of 256 bytes, 100 are compared with what the
            // worker had, the other 156 are passed on, and m_done ends at 256.
            const size_t same = std::min(n, m_skip - m_done);
            if (std::memcmp(p, m_pSeen + m_done, same) != 0)
                m_bChanged = true;
            p += same;
            n -= same;
            m_done += same;
        }
        if (n > 0)
            m_pTo->Bytes(m_index, p, n);
        m_done += n;
    }
    // The whole entry's buffer (null for an empty entry).
    uint8_t* Release(size_t* length) { return m_buffer.Release(length); }
    // Whether the bytes differ from those the failed worker passed on.
    bool Changed() const { return m_bChanged || m_done < m_skip; }

  private:
    XJZipOrderedSink* m_pTo;
    int m_index;
    bool m_bWhole;
    const uint8_t* m_pSeen;
    size_t m_skip;
    size_t m_done = 0;
    // Set when a compared byte differs. Changed also reports an entry that ended before m_skip
    // bytes came, since the receiver has then been given more than the entry now holds.
    bool m_bChanged = false;
    XJZipBufferSink m_buffer;
    uint8_t* m_pWindow = nullptr;
    uint8_t* m_pLast = nullptr;
};
} // namespace XJZipArchiveInternal

// The sink is called only from the calling thread, entry by entry in the order of indices. One
// entry may come in several Bytes calls, and an empty one brings none. After a failure the sink
// may already have received earlier entries and part of the current one.
bool XJZipArchive::ReadEntriesInOrder(const int* indices, int count, XJZipOrderedSink* sink,
                                      bool* outOfMemory)
{
    using namespace XJZipArchiveInternal;
    const char* method = "XJZipArchive::ReadEntriesInOrder";
    bool unused = false;
    // Lets the code below set the flag without testing the pointer, which may be null.
    bool& memoryShort = outOfMemory ? *outOfMemory : unused;
    memoryShort = false;
    if (!sink || count < 0 || (count > 0 && !indices))
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters, "%s", "");
    if (IsClosed())
        return SetError(XJ_ERROR_LOCATION(method), kErrFileOpen, "Archive is not open.");
    // The plan: which entries inflate whole, to be kept, within the budget.
    std::vector<int> slots;
    std::vector<AheadEntry> ahead;
    try
    {
        // One slot per requested entry: its position in ahead, or -1 when it is not planned and
        // goes to the sink through the window or from a kept copy.
        slots.assign(static_cast<size_t>(count), -1);
        const size_t room = m_keepBudget > m_keptBytes ? m_keepBudget - m_keptBytes : 0;
        size_t planned = 0;
        // In a writable archive nothing may be kept, so the loop plans nothing and each entry is
        // passed on by the reader. An index listed twice is planned twice; the second copy is then
        // refused by KeepInflated and freed.
        for (int i = 0; m_bReadOnly && i < count; ++i)
        {
            AheadEntry e;
            e.index = indices[i];
            if (IsKept(e.index) || !m_layer.GetEntryStamp(e.index, &e.stamp) ||
                e.stamp.size > m_maxEntrySize || e.stamp.size > room - planned)
                continue;
            // An entry too large for what is left is passed over, but smaller ones after it can
            // still fit. With room for 256 MiB and entries of 200, 100 and 50, the first and the
            // third are planned.
            planned += static_cast<size_t>(e.stamp.size);
            slots[static_cast<size_t>(i)] = static_cast<int>(ahead.size());
            ahead.push_back(e);
        }
        // Declared after ahead so that it is destroyed first: on every way out, also a return from
        // the loop or an exception, the workers are joined before the vector they write to goes.
        InflateAhead pool(&ahead, m_maxEntrySize);
        if (planned >= kAheadFloor)
        {
            // The program's thread setting holds here too: with one thread
            // allowed ("-notbb") the reader inflates every entry itself.
            const size_t allowed = tbb::global_control::active_value(
                tbb::global_control::max_allowed_parallelism);
            // One of the allowed threads is left to the reader. With 8 allowed and 3 entries
            // planned this gives min(4, 7, 3) = 3 workers.
            const size_t threads = std::min<size_t>(
                {static_cast<size_t>(kAheadThreads), allowed > 1 ? allowed - 1 : 0, ahead.size()});
            pool.Start(m_layer, static_cast<unsigned int>(threads));
        }
        for (int i = 0; i < count; ++i)
        {
            const int index = indices[i];
            const int k = slots[static_cast<size_t>(i)];
            if (k < 0 && IsKept(index))
            {
                // Passed on straight from the kept buffer, which stays kept. Reads through
                // FeedKept use their copy up instead.
                const KeptEntry& kept = m_kept[static_cast<size_t>(index)];
                if (kept.length > 0)
                    sink->Bytes(index, kept.data, kept.length);
                continue;
            }
            // What a worker passed on before its read failed, if one did.
            const uint8_t* seen = nullptr;
            size_t fed = 0;
            if (k >= 0 && !pool.ClaimForReader(k))
            {
                // Runs until the worker's read has ended, passing on only the bytes that are new
                // since the last round; fed is the number the sink has so far.
                int state = kAheadRunning;
                for (;;)
                {
                    size_t arrived = 0;
                    pool.Follow(k, fed, &seen, &arrived, &state);
                    if (arrived > fed)
                        sink->Bytes(index, seen + fed, arrived - fed);
                    // Follow returns count and state together, so when the state says the read has
                    // ended, the bytes just passed on were the last ones.
                    fed = arrived;
                    if (state != kAheadRunning)
                        break;
                }
                if (state == kAheadDone)
                {
                    // The sink already has these bytes. The buffer is now either kept for later
                    // reads or, when KeepInflated turns it down, freed here.
                    uint8_t* data = pool.Take(k);
                    if (!KeepInflated(index, data, fed))
                        std::free(data);
                    continue;
                }
            }
            // The reader's own read: a failed worker's one again, with the
            // archive's own errors.
            ForwardSink forward(sink, index, k >= 0, seen, fed);
            // For an entry no worker touched, fed is 0 and everything is passed on. After a failed
            // worker the first fed bytes are only compared, so the sink gets no byte twice.
            if (!ReadIndex(index, &forward, method))
            {
                memoryShort = forward.IsOutOfMemory();
                return false;
            }
            // Checked only after a complete read. The sink cannot give back bytes it was handed,
            // so a mismatch with the worker's bytes has to fail the whole call.
            if (forward.Changed())
                return SetError(XJ_ERROR_LOCATION(method), kErrFileRead,
                                "Entry %d changed while it was read", index);
            if (k >= 0)
            {
                size_t length = 0;
                uint8_t* data = forward.Release(&length);
                if (!KeepInflated(index, data, length))
                    std::free(data);
            }
        }
    }
    catch (const std::bad_alloc&)
    {
        // By the time this runs the pool has been destroyed and its workers joined, as it lives
        // inside the try block.
        memoryShort = true;
        return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
    }
    return true;
}
