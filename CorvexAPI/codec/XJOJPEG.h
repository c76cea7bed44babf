// JPEG reading and writing of XJRGBImage through libjpeg (API 62), over a
// standard I/O file or a memory stream: one reader and one writer serve
// both through a small table of stream operations.
#ifndef XJOJPEG_H
#define XJOJPEG_H

#include "XJOString.h"

#include <cstddef>
#include <cstdint>

class XJRGBImage;

// fread/fwrite/fseek/ftell-shaped operations on an opaque stream.
struct XJJpegStreamOps
{
    size_t (*read)(void* buffer, size_t length, size_t count, void* stream);
    size_t (*write)(const void* buffer, size_t length, size_t count, void* stream);
    int (*seek)(void* stream, long offset, int whence);
    long (*tell)(void* stream);
};

// Operations on a FILE*.
extern const XJJpegStreamOps XJJpegFileOps;

// A byte buffer with a cursor: reading bytes the caller owns (mode 0), or
// writing into a buffer of its own that grows by doubling (mode 1).
class XJJpegMemStream
{
  public:
    // Both given: reads them. Otherwise starts empty for writing.
    XJJpegMemStream(const uint8_t* data = nullptr, size_t size = 0);
    ~XJJpegMemStream();

    XJJpegMemStream(const XJJpegMemStream&) = delete;
    XJJpegMemStream& operator=(const XJJpegMemStream&) = delete;

    size_t Read(void* buffer, size_t length, size_t count);
    size_t Write(const void* buffer, size_t length, size_t count);
    // whence 1 from the position, 2 from the size, else absolute; -1 when
    // the result would be negative.
    int Seek(long offset, int whence);
    long Tell() const { return static_cast<long>(m_position); }

    int GetMode() const { return m_iMode; }
    const uint8_t* GetBuffer() const { return m_pBuffer; }
    size_t GetSize() const { return m_size; }
    size_t GetCapacity() const { return m_capacity; }

    static const XJJpegStreamOps Ops;

  private:
    int m_iMode;
    size_t m_size;
    size_t m_capacity;
    size_t m_position;
    uint8_t* m_pBuffer;
};

bool XJImageLoadJPEG(XJRGBImage* image, const XJString& fileName);
bool XJImageLoadJPEGFromMemory(XJRGBImage* image, const uint8_t* data, size_t size);
// Written whole through XJOutputFile: a refused name or a failed write
// leaves what stood there, with the reason in the optional error text.
bool XJImageSaveJPEG(const XJRGBImage* image, const XJString& fileName, XJString* error = nullptr);
// The bytes written, in an array the caller frees with delete[]; null with
// length 0 when nothing was written.
uint8_t* XJImageSaveJPEGToMemory(const XJRGBImage* image, size_t& length);

bool XJImageReadJPEG(const XJJpegStreamOps& ops, void* stream, XJRGBImage* image);
bool XJImageWriteJPEG(const XJJpegStreamOps& ops, const XJRGBImage* image, void* stream);

#endif
