// The file classes and the stream helpers. Every failure is a coded error
// held by the file object (in overwrite mode, so the last one counts); the
// end of a file only shows as a short read or a false result.
#include "XJOFile.h"
#include "XJOOutputFile.h"
#include "XJOPath.h"
#include "XJOStringArray.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace XJFileImpl
{
// Text bytes: tab, line feed, carriage return and 32..254.
inline bool IsBinaryByte(unsigned char c)
{
    if (c == 9 || c == 10 || c == 13)
        return false;
    // Bytes 128 to 254 pass, so UTF-8 text counts as text. A zero byte counts as binary, and with
    // it UTF-16 text in Latin letters.
    return c < 32 || c == 255;
}

bool HasBinaryByte(const unsigned char* bytes, size_t n)
{
    for (size_t i = 0; i < n; ++i)
    {
        if (IsBinaryByte(bytes[i]))
            return true;
    }
    return false;
}

// Swaps from both ends inwards; the middle byte of an odd size stays in place. 1 2 3 4 becomes 4 3
// 2 1.
inline void ReverseItem(unsigned char* item, int size)
{
    for (int i = 0, j = size - 1; i < j; ++i, --j)
    {
        const unsigned char t = item[i];
        item[i] = item[j];
        item[j] = t;
    }
}
} // namespace XJFileImpl

// ---------------------------------------------------------------------------
// XJFile

XJFile::XJFile(const XJString& name, uint32_t flags)
    : XJErrorBase(true), m_pFile(nullptr), m_flags(0)
{
    XJFile::Reset();
    m_fileName = name;
    m_flags = flags;
}

// The result of closing is lost here. Code that must know whether its writes arrived has to call
// Close itself.
XJFile::~XJFile() { XJFile::Close(); }

// SetError returns false, so this returns false with the error already recorded under the caller's
// method name.
bool XJFile::CheckOpen(const char* method)
{
    if (m_pFile)
        return true;
    return SetError(XJ_ERROR_LOCATION(method), kErrFileNotOpen);
}

// Turns flags into an fopen mode. Append wins over everything else. The retried output tells that
// the mode opens existing files only, and that the caller should try again with "w" when it fails.
// Write with keep gives "r+b" and a retry; read with text gives "rt".
XJString XJFile::MakeOpenMode(uint32_t flags, bool* retried)
{
    const bool read = (flags & XJ_FILE_READ) != 0;
    const bool write = (flags & XJ_FILE_WRITE) != 0;
    const bool create = (flags & XJ_FILE_CREATE) != 0;
    const bool keep = (flags & XJ_FILE_KEEP) != 0;
    bool retry = false;
    XJString mode("");
    if (flags & XJ_FILE_APPEND)
        mode = read ? "a+" : "a";
    else if (read && write && create && keep)
    {
        // "w+" would empty an existing file, so "r+" is tried first to keep its content.
        mode = "r+";
        retry = true;
    }
    else if (read && write && create)
        mode = "w+";
    else if (read && write)
        mode = "r+";
    else if (write && keep)
    {
        mode = "r+";
        retry = true;
    }
    else if (write)
        mode = "w";
    else if (read)
        mode = "r";
    else
    {
        // Neither read, write nor append was asked for. The empty mode makes OpenStream return
        // null without calling fopen.
        if (retried)
            *retried = false;
        return mode;
    }
    mode += (flags & XJ_FILE_TEXT) ? "t" : "b";
    if (flags & XJ_FILE_CCS_UNICODE)
        mode += ",ccs=UNICODE";
    if (flags & XJ_FILE_CCS_UTF16LE)
        mode += ",ccs=UTF-16LE";
    if (retried)
        *retried = retry;
    return mode;
}

// Records no error; Open does that from the null result. The caller owns the stream.
FILE* XJFile::OpenStream(const XJString& name, uint32_t flags)
{
    bool retry = false;
    XJString mode = MakeOpenMode(flags, &retry);
    if (mode.IsEmpty() || name.IsEmpty())
        return nullptr;
    FILE* stream = std::fopen(~name, ~mode);
    if (!stream && retry)
    {
        // "r+" fails on a missing file, so the second attempt with "w+" creates it.
        mode.ReplaceChar('r', 'w');
        stream = std::fopen(~name, ~mode);
    }
    return stream;
}

bool XJFile::Open()
{
    // Closing also clears the error of an earlier attempt.
    Close();
    if (m_fileName.IsEmpty())
        return SetError(XJ_ERROR_LOCATION("XJFile::Open"), kErrFile, "Empty file name specified");
    m_pFile = OpenStream(m_fileName, m_flags);
    if (m_pFile)
    {
        // The absolute path is held only while the file is open; Close empties it.
        m_fullPath = "";
        XJFileMakeAbsolute(m_fileName, m_fullPath);
        return true;
    }
    const bool read = (m_flags & XJ_FILE_READ) != 0;
    const bool write = (m_flags & XJ_FILE_WRITE) != 0;
    const char* suffix = read && write ? " for reading and writing"
                         : read        ? " for reading"
                         : write       ? " for writing"
                                       : "";
    return SetError(XJ_ERROR_LOCATION("XJFile::Open"), kErrFileOpen, "Error opening file %s%s",
                    ~m_fileName, suffix);
}

bool XJFile::Open(const XJString& name, uint32_t flags)
{
    Close();
    if (name.IsEmpty())
        return SetError(XJ_ERROR_LOCATION("XJFile::Open"), kErrFile, "Empty file name specified");
    // The name may be this object's own; keep a copy across the swap below.
    const XJString newName(name);
    const XJString oldName(m_fileName);
    const uint32_t oldFlags = m_flags;
    m_fileName = newName;
    m_flags = flags;
    if (Open())
        return true;
    // Name and flags of the previous file come back, but its stream stays closed. The error was
    // formatted before this and names the file that failed.
    m_fileName = oldName;
    m_flags = oldFlags;
    return false;
}

// Returns true when nothing was open. Errors held so far are cleared, so read them before closing;
// the result is the only sign of a failed write or flush.
bool XJFile::Close()
{
    bool ok = true;
    if (m_pFile)
    {
        // A write that failed earlier (a full disk) leaves the stream's
        // error flag; the last flush may still succeed.
        const bool writeFailed = (m_flags & (XJ_FILE_WRITE | XJ_FILE_APPEND)) && std::ferror(m_pFile);
        ok = std::fclose(m_pFile) == 0 && !writeFailed;
    }
    // fclose ends the stream even when it reports failure, so the pointer must not be used again
    // either way.
    m_pFile = nullptr;
    m_fullPath = "";
    ClearError();
    return ok;
}

// Forgets the stream without closing it, which DetachStream relies on. Elsewhere call it only when
// no stream is open.
void XJFile::Reset()
{
    m_pFile = nullptr;
    m_fileName = "";
    m_fullPath = "";
    m_flags = 0;
    ClearError();
}

// The caller becomes the owner and must close the stream. The object is left without name, flags
// and error.
FILE* XJFile::DetachStream()
{
    FILE* stream = m_pFile;
    Reset();
    return stream;
}

size_t XJFile::Read(void* buffer, size_t itemSize, size_t count)
{
    if (!CheckOpen("XJFile::Read"))
        return 0;
    const size_t done = std::fread(buffer, itemSize, count, m_pFile);
    // A short count at the end of the file is no error; only the stream's error flag makes it one.
    if (done < count && std::ferror(m_pFile))
        SetError(XJ_ERROR_LOCATION("XJFile::Read"), kErrFileRead);
    return done;
}

// All or nothing in the result: 0 is returned for a short write, although some of the items may
// have gone out.
size_t XJFile::Write(const void* data, size_t itemSize, size_t count)
{
    if (!CheckOpen("XJFile::Write"))
        return 0;
    if (std::fwrite(data, itemSize, count, m_pFile) == count)
        return count;
    SetError(XJ_ERROR_LOCATION("XJFile::Write"), kErrFileWrite);
    return 0;
}

bool XJFile::Flush()
{
    if (!CheckOpen("XJFile::Flush"))
        return false;
    if (std::fflush(m_pFile) == 0)
        return true;
    return SetError(XJ_ERROR_LOCATION("XJFile::Flush"), kErrFileIO);
}

bool XJFile::GetPosition(fpos_t* position)
{
    if (!CheckOpen("XJFile::GetPosition"))
        return false;
    if (position && std::fgetpos(m_pFile, position) == 0)
        return true;
    return SetError(XJ_ERROR_LOCATION("XJFile::GetPosition"), kErrFilePosition);
}

bool XJFile::SetPosition(const fpos_t& position)
{
    if (!CheckOpen("XJFile::SetPosition"))
        return false;
    if (std::fsetpos(m_pFile, &position) == 0)
        return true;
    return SetError(XJ_ERROR_LOCATION("XJFile::SetPosition"), kErrFilePosition);
}

// A closed file answers true, so that a loop reading until the end stops. On an open one it turns
// true only after a read has run into the end.
bool XJFile::GetEof()
{
    if (!m_pFile)
    {
        SetError(XJ_ERROR_LOCATION("XJFile::GetEof"), kErrFilePosition);
        return true;
    }
    return std::feof(m_pFile) != 0;
}

// This and the next two report failure by the result alone and record no error, also for a closed
// file.
bool XJFile::SeekToStart() { return m_pFile && fseeko(m_pFile, 0, SEEK_SET) == 0; }

bool XJFile::SeekToEnd() { return m_pFile && fseeko(m_pFile, 0, SEEK_END) == 0; }

// Counted from the current position; a negative offset goes back.
bool XJFile::Skip(int64_t offset)
{
    return m_pFile && fseeko(m_pFile, static_cast<off_t>(offset), SEEK_CUR) == 0;
}

// Asks by name, so the file need not be open.
int64_t XJFile::GetFileSize() const { return XJFileGetSize(m_fileName); }

bool XJFile::CheckBinary()
{
    // A second stream does the reading, so the position of this file's own stream does not move.
    XJFile probe(m_fileName, XJ_FILE_READ);
    // False here means "could not look", which the result alone does not tell from "is text".
    // Callers check HasError afterwards, as XJFileConvertLineEnds does.
    if (!probe.Open())
        return SetError(XJ_ERROR_LOCATION("XJFile::CheckBinary"), kErrFileRead,
                        "Error reading from file %s", ~m_fileName);
    unsigned char bytes[1024];
    const size_t n = probe.Read(bytes, 1, sizeof(bytes));
    return XJFileImpl::HasBinaryByte(bytes, n);
}

// ---------------------------------------------------------------------------
// XJASCIIFile

XJASCIIFile::XJASCIIFile(const XJString& name, uint32_t flags)
    : XJFile(name, flags | XJ_FILE_TEXT)
{
}

// Reads up to n characters of the current line, line feed included. The buffer must hold n + 1
// bytes. A false result with no error held means the end of the file.
bool XJASCIIFile::ReadPartialLine(char* buffer, int n, bool& lineEnded)
{
    lineEnded = false;
    if (!m_pFile || !buffer || n < 1)
        return false;
    // A marker in the last slot: fgets puts a terminator there only when it has read all n
    // characters.
    buffer[n] = 1;
    if (std::fgets(buffer, n + 1, m_pFile))
    {
        // With n = 5, "ab\n" leaves the marker, so the line ended. "abcd\n" overwrites it but has
        // the line feed in the last place, so it ended too. From "abcdefg" come "abcde", and the
        // line goes on.
        lineEnded = buffer[n] == 1 || buffer[n - 1] == '\n';
        return true;
    }
    if (std::ferror(m_pFile))
        return SetError(XJ_ERROR_LOCATION("XJASCIIFile::ReadPartialLine"), kErrFileRead);
    // Set at the end of the file as well, so that loops waiting for the line's end stop.
    lineEnded = true;
    return false;
}

bool XJASCIIFile::SkipToNextLine()
{
    if (!CheckOpen("XJASCIIFile::SkipToNextLine"))
        return false;
    char buffer[1024];
    bool ended = false;
    while (!ended)
    {
        // 1023 leaves the one extra byte that ReadPartialLine needs in the 1024.
        if (!ReadPartialLine(buffer, 1023, ended))
            return false;
    }
    return true;
}

// The buffer must hold n + 1 bytes. What a longer line has beyond n characters is skipped, so the
// next read starts on a new line.
bool XJASCIIFile::ReadLine(char* buffer, int n)
{
    if (!CheckOpen("XJASCIIFile::ReadLine"))
        return false;
    bool ended = false;
    if (!ReadPartialLine(buffer, n, ended))
    {
        if (std::ferror(m_pFile))
            return SetError(XJ_ERROR_LOCATION("XJASCIIFile::ReadLine"), kErrFileRead);
        return false;
    }
    // The skip also returns false when the last line has no line feed. That is no failure, so the
    // error flag decides.
    if (!ended && !SkipToNextLine() && std::ferror(m_pFile))
        return SetError(XJ_ERROR_LOCATION("XJASCIIFile::ReadLine"), kErrFileRead);
    return true;
}

// Gathers a line in pieces of at most 1023 characters; a negative maximum sets no limit. A maximum
// of 0 reads nothing and returns false.
bool XJASCIIFile::ReadToString(XJString& text, int maximum, bool skipRest)
{
    text = "";
    if (!m_pFile)
        return false;
    char buffer[1024];
    bool ended = false;
    bool anyPiece = false;
    long long counted = 0;
    while (!ended && (maximum < 0 || counted < maximum))
    {
        long long piece = 1023;
        // The last piece is cut to what is left: a maximum of 1500 is read as 1023 and 477.
        if (maximum >= 0 && maximum - counted < piece)
            piece = maximum - counted;
        if (!ReadPartialLine(buffer, static_cast<int>(piece), ended))
        {
            if (std::ferror(m_pFile))
                return false;
            break;
        }
        anyPiece = true;
        // Counting the requested length is enough: a shorter piece has ended the line, and then
        // the loop stops anyway.
        counted += piece;
        text += buffer;
    }
    if (anyPiece && skipRest && !ended && !SkipToNextLine() && std::ferror(m_pFile))
        return false;
    // True as soon as one piece came in, so a last line without a line feed is still delivered.
    return anyPiece;
}

// Leaves the rest of a long line for the next call: with a maximum of 3, "abcdef\n" comes as
// "abc", "def" and "\n".
bool XJASCIIFile::ReadString(XJString& text, int maximum)
{
    if (!CheckOpen("XJASCIIFile::ReadString"))
        return false;
    if (ReadToString(text, maximum, false))
        return true;
    if (std::ferror(m_pFile))
        return SetError(XJ_ERROR_LOCATION("XJASCIIFile::ReadString"), kErrFileRead);
    return false;
}

// Unlike ReadString, drops what lies beyond the maximum, so each call starts on a new line. The
// line feed, when it was read, stays in the text.
bool XJASCIIFile::ReadLine(XJString& text, int maximum)
{
    if (!CheckOpen("XJASCIIFile::ReadLine"))
        return false;
    if (ReadToString(text, maximum, true))
        return true;
    // The helper records an error under its own name; as the file overwrites errors, the one that
    // counts names this method.
    if (std::ferror(m_pFile))
        return SetError(XJ_ERROR_LOCATION("XJASCIIFile::ReadLine"), kErrFileRead);
    return false;
}

// Adds to what the array already holds. -1 reads to the end of the file; another count below 1
// reads nothing and succeeds even on a closed file.
bool XJASCIIFile::ReadLines(XJStringArray& lines, int count)
{
    if (count != -1 && count <= 0)
        return true;
    if (!CheckOpen("XJASCIIFile::ReadLines"))
        return false;
    XJString line;
    for (int read = 0; count == -1 || read < count; ++read)
    {
        if (!ReadLine(line, -1))
        {
            if (std::ferror(m_pFile))
                return SetError(XJ_ERROR_LOCATION("XJASCIIFile::ReadLines"), kErrFileRead);
            // Running out of lines is no failure: a count of 5 on a file of 3 lines adds 3 and
            // returns true, so compare the array size if the count matters.
            break;
        }
        if (!lines.Add(line))
            return SetAllocError(XJ_ERROR_LOCATION("XJASCIIFile::ReadLines"));
    }
    return true;
}

// Here the size includes the terminator, so at most size - 1 characters are read, and the rest of
// a long line stays for the next call.
bool XJASCIIFile::ReadString(char* buffer, int size)
{
    if (!CheckOpen("XJASCIIFile::ReadString"))
        return false;
    if (!buffer || size < 1)
        return false;
    if (std::fgets(buffer, size, m_pFile))
        return true;
    if (std::ferror(m_pFile))
        return SetError(XJ_ERROR_LOCATION("XJASCIIFile::ReadString"), kErrFileRead);
    return false;
}

bool XJASCIIFile::ScanString(char* buffer, int capacity)
{
    if (!CheckOpen("XJASCIIFile::ScanString"))
        return false;
    // A capacity of 1 would give a field width of 0, which scanf does not allow.
    if (!buffer || capacity < 2)
        return false;
    char format[32];
    // The width leaves out the terminator that scanf adds: a capacity of 16 gives "%15s". A longer
    // word is continued by the next call.
    std::snprintf(format, sizeof(format), "%%%ds", capacity - 1);
    const int result = std::fscanf(m_pFile, format, buffer);
    if (result == EOF && std::ferror(m_pFile))
        return SetError(XJ_ERROR_LOCATION("XJASCIIFile::ScanString"), kErrFileRead);
    return result == 1;
}

bool XJASCIIFile::ScanFloat(float& value)
{
    if (!CheckOpen("XJASCIIFile::ScanFloat"))
        return false;
    const int result = std::fscanf(m_pFile, "%g", &value);
    if (result == EOF && std::ferror(m_pFile))
        return SetError(XJ_ERROR_LOCATION("XJASCIIFile::ScanFloat"), kErrFileRead);
    // When the text is no number, the value stays unchanged and the text stays in the stream, so
    // calling again does not get past it. ScanInt behaves the same.
    return result == 1;
}

bool XJASCIIFile::ScanInt(int& value)
{
    if (!CheckOpen("XJASCIIFile::ScanInt"))
        return false;
    const int result = std::fscanf(m_pFile, "%d", &value);
    if (result == EOF && std::ferror(m_pFile))
        return SetError(XJ_ERROR_LOCATION("XJASCIIFile::ScanInt"), kErrFileRead);
    return result == 1;
}

// Success means the stream took the text. It may still sit in the buffer, and a full disk may show
// only in Flush or Close.
bool XJASCIIFile::WriteString(const XJString& text)
{
    if (!CheckOpen("XJASCIIFile::WriteString"))
        return false;
    if (std::fprintf(m_pFile, "%s", ~text) >= 0)
        return true;
    return SetError(XJ_ERROR_LOCATION("XJASCIIFile::WriteString"), kErrFileWrite);
}

bool XJASCIIFile::WriteLine(const XJString& text)
{
    if (!CheckOpen("XJASCIIFile::WriteLine"))
        return false;
    if (std::fprintf(m_pFile, "%s\n", ~text) >= 0)
        return true;
    return SetError(XJ_ERROR_LOCATION("XJASCIIFile::WriteLine"), kErrFileWrite);
}

bool XJASCIIFile::WriteForm(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    // WriteString prints through "%s", so percent signs in the finished text are not read as
    // format again.
    return WriteString(text);
}

bool XJASCIIFile::WriteFormLine(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    return WriteLine(text);
}

// ---------------------------------------------------------------------------
// XJBinaryFile

XJBinaryFile::XJBinaryFile(const XJString& name, uint32_t flags, bool swapBytes)
    : XJFile(name, flags), m_bSwapBytes(swapBytes)
{
}

void XJBinaryFile::Reset()
{
    XJFile::Reset();
    ResetSwap();
}

size_t XJBinaryFile::Read(void* buffer, size_t itemSize, size_t count)
{
    if (!CheckOpen("XJBinaryFile::Read"))
        return 0;
    const size_t done = std::fread(buffer, itemSize, count, m_pFile);
    if (done < count && std::ferror(m_pFile))
    {
        SetError(XJ_ERROR_LOCATION("XJBinaryFile::Read"), kErrFileRead);
        return done;
    }
    // The range matches that of XJSwapBytes and makes the cast to int lossless. Single bytes have
    // no order to swap, and only the items that were really read are touched.
    if (m_bSwapBytes && itemSize >= 2 && itemSize <= 32)
        XJSwapBytes(buffer, static_cast<int>(itemSize), done);
    return done;
}

// The value is written only on success. At the end of the file the result is false with no error
// recorded.
bool XJBinaryFile::ReadFour(void* value, const char* method)
{
    if (!CheckOpen(method))
        return false;
    unsigned char bytes[4];
    if (std::fread(bytes, 4, 1, m_pFile) != 1)
    {
        if (std::ferror(m_pFile))
            return SetError(XJ_ERROR_LOCATION(method), kErrFileRead);
        return false;
    }
    if (m_bSwapBytes)
        XJFileImpl::ReverseItem(bytes, 4);
    std::memcpy(value, bytes, 4);
    return true;
}

bool XJBinaryFile::WriteFour(const void* value, const char* method)
{
    if (!CheckOpen(method))
        return false;
    unsigned char bytes[4];
    // Reversed in a copy, so the caller's value keeps its byte order.
    std::memcpy(bytes, value, 4);
    if (m_bSwapBytes)
        XJFileImpl::ReverseItem(bytes, 4);
    if (std::fwrite(bytes, 4, 1, m_pFile) == 1)
        return true;
    return SetError(XJ_ERROR_LOCATION(method), kErrFileWrite);
}

bool XJBinaryFile::ReadVal(int& value) { return ReadFour(&value, "XJBinaryFile::ReadVal"); }

bool XJBinaryFile::ReadVal(float& value) { return ReadFour(&value, "XJBinaryFile::ReadVal"); }

bool XJBinaryFile::WriteVal(int value) { return WriteFour(&value, "XJBinaryFile::WriteVal"); }

bool XJBinaryFile::WriteVal(float value) { return WriteFour(&value, "XJBinaryFile::WriteVal"); }

// ---------------------------------------------------------------------------
// Stream functions

bool XJFileIsBinaryStream(FILE* stream)
{
    if (!stream)
        return false;
    // The stream is left at its start, not where the caller had it, and its end and error flags
    // are cleared.
    std::rewind(stream);
    unsigned char bytes[1024];
    const size_t n = std::fread(bytes, 1, sizeof(bytes), stream);
    std::rewind(stream);
    // Judged by the first 1024 bytes only; an empty file counts as text.
    return XJFileImpl::HasBinaryByte(bytes, n);
}

// Guesses the byte order from a leading integer whose plausible range is known. With 1 to 1000 and
// bytes 0 0 0 5, a little-endian machine reads 83886080, which is out of range, while the reversed
// value 5 fits: true. When neither fits, the answer is false.
bool XJFileNeedsByteSwap(FILE* stream, int low, int high)
{
    if (!stream)
        return false;
    std::rewind(stream);
    int32_t stored = 0;
    const size_t n = std::fread(&stored, 4, 1, stream);
    std::rewind(stream);
    if (n != 1)
        return false;
    // A value that already reads right is taken as it stands, even when its
    // reversed form would fit as well (a leading 0, for one).
    if (stored >= low && stored <= high)
        return false;
    int32_t swapped = stored;
    XJFileImpl::ReverseItem(reinterpret_cast<unsigned char*>(&swapped), 4);
    return swapped >= low && swapped <= high;
}

// Reverses each of count adjacent items in place. Other item sizes than 2 to 32 leave the buffer
// as it is.
void XJSwapBytes(void* buffer, int itemSize, size_t count)
{
    if (!buffer || itemSize < 2 || itemSize > 32)
        return;
    unsigned char* item = static_cast<unsigned char*>(buffer);
    for (size_t i = 0; i < count; ++i, item += itemSize)
        XJFileImpl::ReverseItem(item, itemSize);
}

bool XJFileGetStreamPosition(FILE* stream, fpos_t* position)
{
    return stream && position && std::fgetpos(stream, position) == 0;
}

bool XJFileSetStreamPosition(FILE* stream, const fpos_t& position)
{
    return stream && std::fsetpos(stream, &position) == 0;
}

bool XJFileSkipStream(FILE* stream, int64_t offset)
{
    return stream && fseeko(stream, static_cast<off_t>(offset), SEEK_CUR) == 0;
}

// Unlike std::rewind, this reports whether the seek worked.
bool XJFileRewindStream(FILE* stream) { return stream && fseeko(stream, 0, SEEK_SET) == 0; }

bool XJFileSeekStreamEnd(FILE* stream) { return stream && fseeko(stream, 0, SEEK_END) == 0; }

// Asks the system, so written bytes still in the stream's buffer are not counted until a flush. A
// failure gives 0, like an empty file.
int64_t XJFileGetStreamSize(FILE* stream)
{
    if (!stream)
        return 0;
    struct stat info;
    if (fstat(fileno(stream), &info) != 0)
        return 0;
    return static_cast<int64_t>(info.st_size);
}

// ---------------------------------------------------------------------------
// Line-end conversion

namespace XJFileImpl
{
// Writes the converted text through XJOutputFile: to a new file beside
// the original that replaces it only when every byte went out (through a
// link the file it names, and the link stays). On failure, or when the
// output guard refuses the file, the original stays as it was.
bool WriteConverted(const XJString& path, const unsigned char* bytes, size_t size, bool toCRLF,
                    XJString& message)
{
    XJOutputFile output(path);
    FILE* out = output.Begin() ? output.GetStream() : nullptr;
    if (!out)
    {
        // A refusal has its own reason, which tells the user more than a plain write error.
        if (output.IsRefused())
            message = output.GetError();
        else
            message.SetFormat("Error writing '%s'.", ~path);
        return false;
    }
    bool ok = true;
    unsigned char chunk[8192];
    size_t used = 0;
    for (size_t i = 0; i < size && ok; ++i)
    {
        const unsigned char c = bytes[i];
        if (toCRLF && c == '\n')
            chunk[used++] = '\r';
        // Towards LF each carriage return is left out: "a\r\nb" goes out as "a\nb".
        if (toCRLF || c != '\r')
            chunk[used++] = c;
        // One input byte adds at most two, so with two places free after every step the chunk
        // cannot overflow.
        if (used >= sizeof(chunk) - 2)
        {
            ok = std::fwrite(chunk, 1, used, out) == used;
            used = 0;
        }
    }
    if (ok && used > 0)
        ok = std::fwrite(chunk, 1, used, out) == used;
    // Called after a failed write too, since the flag is what tells the output not to replace the
    // file.
    if (!output.Commit(ok))
    {
        message.SetFormat("Error writing '%s'.", ~path);
        return false;
    }
    return true;
}
} // namespace XJFileImpl

// Reads the whole file into memory and writes it back converted. The error text is set only on
// failure; each break leads to the shared cleanup at the end.
bool XJFileConvertLineEnds(const XJString& path, bool toCRLF, XJString* errorText)
{
    XJASCIIFile file(XJString(""), 0);
    XJString message("");
    unsigned char* bytes = nullptr;
    bool ok = false;
    do
    {
        if (!file.Open(path, XJ_FILE_READ))
            break;
        if (file.CheckBinary())
        {
            message.SetFormat("The file '%s' is not an ASCII file.", ~path);
            break;
        }
        // CheckBinary answers false for a file it could not read as well, so that case is caught
        // here.
        if (file.HasError())
            break;
        const int64_t size = file.GetFileSize();
        // Nothing to convert, so the file is not rewritten. No memory has been taken yet, so
        // returning here leaks none.
        if (size <= 0)
        {
            file.Close();
            return true;
        }
        // Keeps the + 1 below from wrapping to 0 where size_t is narrower than the file size.
        if (static_cast<uint64_t>(size) < SIZE_MAX)
            bytes = new (std::nothrow) unsigned char[static_cast<size_t>(size) + 1];
        if (!bytes)
        {
            message.SetFormat("Couldn't allocate memory to read the file '%s' into.", ~path);
            break;
        }
        // Read as one item of the full size, so anything short of the whole file, such as one that
        // has shrunk meanwhile, counts as failure.
        if (file.Read(bytes, static_cast<size_t>(size), 1) != 1)
        {
            message.SetFormat("Error reading '%s'.", ~path);
            break;
        }
        // The reading stream must be closed before the file is replaced. This clears the file's
        // error, so later failures are told through the message.
        file.Close();
        ok = XJFileImpl::WriteConverted(path, bytes, static_cast<size_t>(size), toCRLF, message);
    } while (false);
    delete[] bytes;
    if (!ok && errorText)
    {
        XJError error;
        if (file.GetError(error))
            *errorText = error.GetDescription(false, 0);
        // The message is more specific and replaces the file's own error text; after a failed open
        // it is empty and that text stays.
        if (!message.IsEmpty())
            *errorText = message;
    }
    file.Close();
    return ok;
}

bool XJFileToLFLineEnds(const XJString& path, XJString* errorText)
{
    return XJFileConvertLineEnds(path, false, errorText);
}

bool XJFileToCRLFLineEnds(const XJString& path, XJString* errorText)
{
    return XJFileConvertLineEnds(path, true, errorText);
}
