// Files on a buffered standard I/O stream: XJFile (open, close, raw items,
// position), XJASCIIFile (lines, strings, formatted text) and XJBinaryFile
// (raw items with an optional byte swap). Failures are coded errors held by
// the file object; the end of a file is never an error. Beside them the
// functions that work on a bare stream and the line-end conversion.
#ifndef XJOFILE_H
#define XJOFILE_H

#include "XJOError.h"
#include "XJOString.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

class XJStringArray;

// Open flags; only the low eight bits mean anything.
enum
{
    XJ_FILE_READ = 1,
    XJ_FILE_WRITE = 2,
    XJ_FILE_APPEND = 4,
    XJ_FILE_TEXT = 8,
    XJ_FILE_CREATE = 16,
    XJ_FILE_KEEP = 32,
    XJ_FILE_CCS_UNICODE = 64,
    XJ_FILE_CCS_UTF16LE = 128
};

class XJFile : public XJErrorBase
{
  public:
    XJFile(const XJString& name, uint32_t flags);
    ~XJFile() override;

    XJFile(const XJFile&) = delete;
    XJFile& operator=(const XJFile&) = delete;

    virtual bool SetFlags(uint32_t flags)
    {
        m_flags = flags;
        return true;
    }
    virtual void SetFileName(const XJString& name) { m_fileName = name; }
    virtual bool Open();
    virtual bool Open(const XJString& name, uint32_t flags);
    // False when written data could not all be written out.
    virtual bool Close();
    virtual size_t Read(void* buffer, size_t itemSize, size_t count);
    virtual size_t Write(const void* data, size_t itemSize, size_t count);
    virtual bool CheckBinary();
    virtual FILE* GetFilePointer() { return m_pFile; }
    virtual FILE* DetachStream();
    virtual void Reset();

    static bool IsValidFlags(uint32_t flags)
    {
        return (flags & ~0xffu) == 0 && (flags & (XJ_FILE_READ | XJ_FILE_WRITE | XJ_FILE_APPEND));
    }
    static FILE* OpenStream(const XJString& name, uint32_t flags);

    const XJString& GetFileName() const { return m_fileName; }
    const XJString& GetFullPath() const { return m_fullPath; }
    uint32_t GetFlags() const { return m_flags; }
    bool IsOpen() const { return m_pFile != nullptr; }

    bool Flush();
    bool GetPosition(fpos_t* position);
    bool SetPosition(const fpos_t& position);
    bool GetEof();
    bool SeekToStart();
    bool SeekToEnd();
    bool Skip(int64_t offset);
    int64_t GetFileSize() const;

  protected:
    // The standard I/O mode for a set of flags; retried tells that a failed
    // open is tried again with every 'r' made a 'w'.
    static XJString MakeOpenMode(uint32_t flags, bool* retried);
    // Raises "not open" and answers false when there is no stream.
    bool CheckOpen(const char* method);

    FILE* m_pFile;
    XJString m_fileName;
    uint32_t m_flags;
    XJString m_fullPath;
};

class XJASCIIFile : public XJFile
{
  public:
    XJASCIIFile(const XJString& name, uint32_t flags);

    // At most n characters into a buffer of n + 1 bytes; lineEnded tells
    // that the line (or the file) ended inside them. The stream must be open.
    bool ReadPartialLine(char* buffer, int n, bool& lineEnded);
    bool SkipToNextLine();
    bool ReadLine(char* buffer, int n);
    bool ReadToString(XJString& text, int maximum, bool skipRest);
    // A negative maximum reads the whole line.
    bool ReadString(XJString& text, int maximum = -1);
    bool ReadLine(XJString& text, int maximum = -1);
    // count -1 reads to the end of the file.
    bool ReadLines(XJStringArray& lines, int count = -1);
    bool ReadString(char* buffer, int size);
    bool ScanString(char* buffer, int capacity);
    bool ScanFloat(float& value);
    bool ScanInt(int& value);

    bool WriteString(const XJString& text);
    bool WriteLine(const XJString& text);
    bool WriteForm(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool WriteFormLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

class XJBinaryFile : public XJFile
{
  public:
    XJBinaryFile(const XJString& name, uint32_t flags, bool swapBytes = false);

    size_t Read(void* buffer, size_t itemSize, size_t count) override;
    // Forgets the stream like every file, and the swap flag.
    void Reset() override;
    void ResetSwap() { m_bSwapBytes = false; }
    virtual void SetSwapBytes(bool swap) { m_bSwapBytes = swap; }
    virtual bool GetSwapBytes() const { return m_bSwapBytes; }

    bool ReadVal(int& value);
    bool ReadVal(float& value);
    bool WriteVal(int value);
    bool WriteVal(float value);

  protected:
    bool ReadFour(void* value, const char* method);
    bool WriteFour(const void* value, const char* method);

    bool m_bSwapBytes;
};

// Functions on an open stream; they raise nothing.
bool XJFileIsBinaryStream(FILE* stream);
bool XJFileNeedsByteSwap(FILE* stream, int low, int high);
void XJSwapBytes(void* buffer, int itemSize, size_t count);
bool XJFileGetStreamPosition(FILE* stream, fpos_t* position);
bool XJFileSetStreamPosition(FILE* stream, const fpos_t& position);
bool XJFileSkipStream(FILE* stream, int64_t offset);
bool XJFileRewindStream(FILE* stream);
bool XJFileSeekStreamEnd(FILE* stream);
int64_t XJFileGetStreamSize(FILE* stream);

// Rewrites a text file with the other line-end convention. The file is
// replaced only when the whole converted text was written.
bool XJFileConvertLineEnds(const XJString& path, bool toCRLF, XJString* errorText);
bool XJFileToLFLineEnds(const XJString& path, XJString* errorText);
bool XJFileToCRLFLineEnds(const XJString& path, XJString* errorText);

#endif
