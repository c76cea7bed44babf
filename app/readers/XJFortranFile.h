// A file written record by record by a Fortran program: binary with or
// without the 4-byte length words around each record, in either byte order,
// or formatted text. One set of reading primitives serves all three forms so
// that the post-file parser reads each block once. The caller sets the form;
// the file never guesses it.
#ifndef XJFORTRANFILE_H
#define XJFORTRANFILE_H

#include "XJOFile.h"
#include "XJOString.h"

#include <cstddef>
#include <cstdint>

class XJFortranFile : public XJBinaryFile
{
  public:
    explicit XJFortranFile(const XJString& name);

    // Forgets the stream and all three form flags.
    void Reset() override;

    void SetBinary(bool binary) { m_bBinary = binary; }
    bool IsBinaryForm() const { return m_bBinary; }
    void SetRecordMarkers(bool markers) { m_bRecordMarkers = markers; }
    bool HasRecordMarkers() const { return m_bRecordMarkers; }

    // Text primitives (formatted form).
    bool ReadString(char* buffer, int size);
    bool ReadString(XJString& text, int size);
    bool ScanFloat(float& value);
    bool ScanInt(int& value);

    // Values: n binary words, or n numbers scanned from text.
    bool ReadFloats(float* values, int n);
    bool ReadInts(int* values, int n);
    bool ReadFloatRecord(float* values, int n);
    bool ReadIntRecord(int* values, int n);

    bool ReadInts2(int& a, int& b);
    bool ReadInts4(int& a, int& b, int& c, int& d);
    bool ReadInts6(int& a, int& b, int& c, int& d, int& e, int& f);
    bool ReadIntRecord2(int& a, int& b);
    bool ReadIntRecord4(int& a, int& b, int& c, int& d);
    bool ReadIntRecord6(int& a, int& b, int& c, int& d, int& e, int& f);
    bool ReadFloats2(float& a, float& b);
    bool ReadFloats4(float& a, float& b, float& c, float& d);
    bool ReadFloats6(float& a, float& b, float& c, float& d, float& e, float& f);
    bool ReadFloatRecord2(float& a, float& b);
    bool ReadFloatRecord4(float& a, float& b, float& c, float& d);
    bool ReadFloatRecord6(float& a, float& b, float& c, float& d, float& e, float& f);

    bool ReadPoint(float point[3], bool threeD);
    bool ReadPointRecord(float point[3], bool threeD);
    bool ReadIdAndPoint(int& id, float point[3], bool threeD);
    bool ReadIdAndPointRecord(int& id, float point[3], bool threeD);

    // One character per 4-byte word (its first byte, never swapped); the
    // result is the number of whole words read.
    int ReadChars(XJString& text, int n);
    int ReadCharRecord(XJString& text, int n);

    bool Skip(int64_t n);
    bool SkipRecord(int64_t n);
    bool SkipIntRecord(int64_t n) { return SkipRecord(4 * n); }
    void SkipMarker();

    int64_t GetSize() const { return GetFileSize(); }
    bool Rewind() { return SeekToStart(); }
    bool AtEnd();

  private:
    bool m_bBinary;
    bool m_bRecordMarkers;
};

// Bulk reading past the standard I/O buffer: the file's bytes from its
// current position through an aligned buffer of our own (a kernel copy into
// an aligned buffer runs several times faster on some machines), taken in
// place. Finish, or the destructor, leaves the file just after what was
// taken; the file must not be read otherwise while a window is open.
class XJFortranWindow
{
  public:
    explicit XJFortranWindow(XJFortranFile& file);
    ~XJFortranWindow() { Finish(); }
    XJFortranWindow(const XJFortranWindow&) = delete;
    XJFortranWindow& operator=(const XJFortranWindow&) = delete;

    void Finish();

    // The largest run Take hands out in place.
    static const size_t kMaxTake = 4096;

    // Binary: the next n bytes (n at most kMaxTake), writable in place;
    // null when the file ends first (nothing is taken then).
    unsigned char* Take(size_t n)
    {
        if (static_cast<size_t>(m_end - m_cur) < n && !Fill(n))
            return nullptr;
        unsigned char* p = m_cur;
        m_cur += n;
        return p;
    }
    // n bytes into dest; false when the file ends first, with what there
    // was copied.
    bool Copy(void* dest, size_t n, size_t* copied = nullptr);
    bool Skip(int64_t n);

    // Text, exactly as the file's own ScanInt, ScanFloat and ReadString.
    bool ScanInt(int& value);
    bool ScanFloat(float& value);
    bool DropLine(int size);

    int Get() { return m_cur < m_end || Fill(1) ? *m_cur++ : EOF; }
    void Unget(int c)
    {
        if (c != EOF)
            --m_cur;
    }

    // The bytes in the buffer from the read position on, for a scanner that
    // keeps its own cursor; Seek hands the cursor back.
    const unsigned char* Cursor() const { return m_cur; }
    const unsigned char* Limit() const { return m_end; }
    void Seek(const unsigned char* cursor) { m_cur = const_cast<unsigned char*>(cursor); }

  private:
    // At least need bytes from m_cur on, unless the file ends first.
    bool Fill(size_t need);

    XJFortranFile& m_file;
    FILE* m_fp;
    int m_fd;
    unsigned char* m_buffer;
    unsigned char* m_body;
    unsigned char* m_cur;
    unsigned char* m_end;
    int64_t m_endOffset; // file offset of m_end
    size_t m_chunk;
    bool m_eof;
    bool m_open;
};

#endif
