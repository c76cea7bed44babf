/*
 * Decodes and encodes JPEG with libjpeg over a stream reached through a table of read, write, seek
 * and tell functions, so files and memory share one path. The load functions open a stream and
 * pass it with its matching table to XJImageReadJPEG, which decodes row by row into the image and
 * then flips it. Saving goes through XJImageWriteJPEG, which converts and flips a copy, and
 * WriteRows, which compresses it. The stream travels as a bare pointer, so a table paired with the
 * wrong kind of stream would misread it.
 */
#include "XJOJPEG.h"

#include "XJOOutputFile.h"
#include "XJORGBImage.h"
#include "XJOTrace.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <jerror.h>
#include <jpeglib.h>

// libjpeg reports fatal errors through a callback that must not return; it
// jumps back into the function that started the codec. Those functions hold
// nothing with a destructor, so the jump skips no clean-up.

namespace XJJpegImpl
{
const size_t kBufferSize = 4096;
const size_t kLargestCapacity = 0x7fffffff;
// The last capacity that may be doubled: twice 0x40000000 would exceed kLargestCapacity, so Write
// goes from here straight to that limit.
const size_t kLastDoubling = size_t(1) << 30;

// pub must stay the first member: libjpeg knows only its address, and ErrorExit casts that back to
// the whole struct to find the jump target. StreamSource and StreamDest rely on the same layout.
struct ErrorManager
{
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void ErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Messages are formatted and dropped: nothing is shown to the user.
void DropMessage(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
}

void InstallErrorManager(ErrorManager& err)
{
    // Fills in every handler, so the two replacements must come after it. The standard error_exit
    // would end the process.
    jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = DropMessage;
}

struct StreamSource
{
    jpeg_source_mgr pub;
    const XJJpegStreamOps* ops;
    void* stream;
    JOCTET* buffer;
    boolean startOfFile;
};

void InitSource(j_decompress_ptr cinfo)
{
    reinterpret_cast<StreamSource*>(cinfo->src)->startOfFile = TRUE;
}

boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    // Never suspends: it delivers between 1 and 4096 bytes, or the two bytes of an end marker once
    // the stream has run dry. An empty stream is an error instead, and ERREXIT does not return.
    StreamSource* src = reinterpret_cast<StreamSource*>(cinfo->src);
    size_t n = src->ops->read(src->buffer, 1, kBufferSize, src->stream);
    if (n == 0)
    {
        if (src->startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // A file cut short ends as if its end-of-image marker were there.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = n;
    src->startOfFile = FALSE;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    // Skips across refills: 5000 bytes with 1000 in the buffer leave 4000, a refill brings 4096,
    // and 96 remain. At the end of the stream each refill still brings the two marker bytes, so
    // the loop ends.
    jpeg_source_mgr* src = cinfo->src;
    size_t left = static_cast<size_t>(count);
    while (left > src->bytes_in_buffer)
    {
        left -= src->bytes_in_buffer;
        FillInputBuffer(cinfo);
    }
    src->next_input_byte += left;
    src->bytes_in_buffer -= left;
}

// Nothing to release: the buffer belongs to libjpeg's pool and the stream to the caller. Input is
// read in blocks, so the stream may stand past the end of the image.
void TermSource(j_decompress_ptr) {}

struct StreamDest
{
    jpeg_destination_mgr pub;
    const XJJpegStreamOps* ops;
    void* stream;
    JOCTET* buffer;
};

void InitDestination(j_compress_ptr cinfo)
{
    StreamDest* dest = reinterpret_cast<StreamDest*>(cinfo->dest);
    dest->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, kBufferSize));
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = kBufferSize;
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo)
{
    // libjpeg expects the whole buffer to go out here, whatever free_in_buffer says at that
    // moment.
    StreamDest* dest = reinterpret_cast<StreamDest*>(cinfo->dest);
    if (dest->ops->write(dest->buffer, 1, kBufferSize, dest->stream) != kBufferSize)
        ERREXIT(cinfo, JERR_FILE_WRITE);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = kBufferSize;
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    StreamDest* dest = reinterpret_cast<StreamDest*>(cinfo->dest);
    // The part of the last buffer in use: with 4000 bytes free, 96 are written. Runs from
    // jpeg_finish_compress, so an aborted image never gets here.
    const size_t n = kBufferSize - dest->pub.free_in_buffer;
    if (n > 0 && dest->ops->write(dest->buffer, 1, n, dest->stream) != n)
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

size_t FileRead(void* buffer, size_t length, size_t count, void* stream)
{
    return std::fread(buffer, length, count, static_cast<FILE*>(stream));
}

size_t FileWrite(const void* buffer, size_t length, size_t count, void* stream)
{
    return std::fwrite(buffer, length, count, static_cast<FILE*>(stream));
}

int FileSeek(void* stream, long offset, int whence)
{
    return std::fseek(static_cast<FILE*>(stream), offset, whence);
}

long FileTell(void* stream)
{
    return std::ftell(static_cast<FILE*>(stream));
}

size_t MemRead(void* buffer, size_t length, size_t count, void* stream)
{
    return static_cast<XJJpegMemStream*>(stream)->Read(buffer, length, count);
}

size_t MemWrite(const void* buffer, size_t length, size_t count, void* stream)
{
    return static_cast<XJJpegMemStream*>(stream)->Write(buffer, length, count);
}

int MemSeek(void* stream, long offset, int whence)
{
    return static_cast<XJJpegMemStream*>(stream)->Seek(offset, whence);
}

long MemTell(void* stream)
{
    return static_cast<XJJpegMemStream*>(stream)->Tell();
}

// Writes height rows of 3 x width bytes, the top row first.
bool WriteRows(const XJJpegStreamOps& ops, void* stream, const uint8_t* rows, int width, int height)
{
    jpeg_compress_struct cinfo;
    ErrorManager err;
    cinfo.err = &err.pub;
    InstallErrorManager(err);
    // Has to be set before the first libjpeg call, since creating the compressor can already fail.
    // The pools that hold dest and the row buffer are freed by the destroy call on either path.
    if (setjmp(err.jump))
    {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_CreateCompress(&cinfo, JPEG_LIB_VERSION, sizeof cinfo);
    StreamDest* dest = static_cast<StreamDest*>((*cinfo.mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_PERMANENT, sizeof(StreamDest)));
    dest->pub.init_destination = InitDestination;
    dest->pub.empty_output_buffer = EmptyOutputBuffer;
    dest->pub.term_destination = TermDestination;
    dest->ops = &ops;
    dest->stream = stream;
    dest->buffer = nullptr;
    cinfo.dest = &dest->pub;

    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t rowBytes = size_t(width) * 3;
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(rowBytes), 1);
    while (cinfo.next_scanline < cinfo.image_height)
    {
        // libjpeg takes rows through a non-const pointer, so each is copied and the caller's
        // pixels stay const.
        std::memcpy(row[0], rows + size_t(cinfo.next_scanline) * rowBytes, rowBytes);
        jpeg_write_scanlines(&cinfo, row, 1);
    }
    // Sends out the remaining bytes through TermDestination; a failed write there jumps back to
    // setjmp, so true is returned only when the stream has accepted everything.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}
} // namespace XJJpegImpl

const XJJpegStreamOps XJJpegFileOps = {XJJpegImpl::FileRead, XJJpegImpl::FileWrite,
                                       XJJpegImpl::FileSeek, XJJpegImpl::FileTell};
const XJJpegStreamOps XJJpegMemStream::Ops = {XJJpegImpl::MemRead, XJJpegImpl::MemWrite,
                                              XJJpegImpl::MemSeek, XJJpegImpl::MemTell};

// ---------------------------------------------------------------------------
// XJJpegMemStream

XJJpegMemStream::XJJpegMemStream(const uint8_t* data, size_t size)
    : m_iMode(data && size ? 0 : 1), m_size(data && size ? size : 0), m_capacity(m_size),
      m_position(0), m_pBuffer(data && size ? const_cast<uint8_t*>(data) : nullptr)
{
}

XJJpegMemStream::~XJJpegMemStream()
{
    // Mode 1 owns a buffer grown with realloc, hence free. Mode 0 reads the caller's bytes in
    // place; Write refuses that mode, which keeps the constructor's const_cast harmless.
    if (m_iMode == 1)
        std::free(m_pBuffer);
}

size_t XJJpegMemStream::Read(void* buffer, size_t length, size_t count)
{
    size_t n = 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    // Copies whole items only; testing the position first keeps the subtraction from wrapping.
    // With 10 bytes, length 4 and count 3 it returns 2, and the position moves to the end past the
    // 2 bytes left over.
    while (n < count && m_position <= m_size && length <= m_size - m_position)
    {
        std::memcpy(out + n * length, m_pBuffer + m_position, length);
        m_position += length;
        ++n;
    }
    if (n < count)
        m_position = m_size;
    return n;
}

size_t XJJpegMemStream::Write(const void* buffer, size_t length, size_t count)
{
    if (m_iMode != 1)
        return 0;
    // Dividing the limit avoids forming a product that could wrap. A refused write leaves
    // position, size and contents as they were.
    if (length != 0 && count > XJJpegImpl::kLargestCapacity / length)
        return 0;
    const size_t bytes = length * count;
    if (m_position > XJJpegImpl::kLargestCapacity - bytes)
        return 0;
    const size_t end = m_position + bytes;
    size_t capacity = m_capacity;
    // Reaching the capacity counts as full, so one byte stays spare: an end of 4096 grows the
    // buffer to 8192. Starting from 4096, the doubling hits kLastDoubling exactly, which the test
    // for it depends on.
    while (end >= capacity)
    {
        if (capacity == XJJpegImpl::kLargestCapacity)
            return 0;
        capacity = capacity == 0                           ? XJJpegImpl::kBufferSize
                   : capacity == XJJpegImpl::kLastDoubling ? XJJpegImpl::kLargestCapacity
                                                           : capacity * 2;
    }
    if (capacity != m_capacity)
    {
        // Kept apart from m_pBuffer, because realloc leaves the old block valid when it fails.
        uint8_t* grown = static_cast<uint8_t*>(std::realloc(m_pBuffer, capacity));
        if (!grown)
            return 0;
        m_pBuffer = grown;
        m_capacity = capacity;
    }
    // A seek past the end leaves a gap; it reads as zeros, not old heap.
    if (m_position > m_size)
        std::memset(m_pBuffer + m_size, 0, m_position - m_size);
    if (bytes)
        std::memcpy(m_pBuffer + m_position, buffer, bytes);
    m_position = end;
    if (m_position > m_size)
        m_size = m_position;
    return count;
}

int XJJpegMemStream::Seek(long offset, int whence)
{
    const long long base = whence == SEEK_CUR   ? static_cast<long long>(m_position)
                           : whence == SEEK_END ? static_cast<long long>(m_size)
                                                : 0;
    // A target past the end is accepted, and a later Write fills the gap. One before the start
    // fails and leaves the position alone.
    const long long target = base + offset;
    if (target < 0)
        return -1;
    m_position = static_cast<size_t>(target);
    return 0;
}

// ---------------------------------------------------------------------------
// Reading and writing

bool XJImageReadJPEG(const XJJpegStreamOps& ops, void* stream, XJRGBImage* image)
{
    if (!stream || !image)
        return false;
    jpeg_decompress_struct cinfo;
    XJJpegImpl::ErrorManager err;
    cinfo.err = &err.pub;
    XJJpegImpl::InstallErrorManager(err);
    if (setjmp(err.jump))
    {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_CreateDecompress(&cinfo, JPEG_LIB_VERSION, sizeof cinfo);
    XJJpegImpl::StreamSource* src = static_cast<XJJpegImpl::StreamSource*>(
        (*cinfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_PERMANENT,
                                  sizeof(XJJpegImpl::StreamSource)));
    src->buffer = static_cast<JOCTET*>((*cinfo.mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_PERMANENT, XJJpegImpl::kBufferSize));
    src->ops = &ops;
    src->stream = stream;
    src->startOfFile = TRUE;
    src->pub.init_source = XJJpegImpl::InitSource;
    src->pub.fill_input_buffer = XJJpegImpl::FillInputBuffer;
    src->pub.skip_input_data = XJJpegImpl::SkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = XJJpegImpl::TermSource;
    // An empty buffer makes libjpeg call FillInputBuffer for its first byte.
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    cinfo.src = &src->pub;

    jpeg_save_markers(&cinfo, JPEG_COM, 0xFFFF);
    for (int m = 0; m < 16; ++m)
        jpeg_save_markers(&cinfo, JPEG_APP0 + m, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    jpeg_calc_output_dimensions(&cinfo);
    // The header's size is the file's word; refuse what the image cannot hold
    // before the decoder allocates for it.
    if (int64_t(cinfo.output_width) * cinfo.output_height * image->GetBytesPerPixel() >
        XJ_IMAGE_MAX_BYTES)
    {
        image->SetAllocError(XJ_ERROR_LOCATION("XJImageReadJPEG"));
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    // Grey and four-component pictures end here, before the caller's image is touched.
    if (cinfo.output_components != 3)
    {
        XJTracePrintf("Input JPEG image is not 24 bit.");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const int width = static_cast<int>(cinfo.output_width);
    const int height = static_cast<int>(cinfo.output_height);
    if (!image->Alloc(width, height, true) || !image->GetData())
    {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const int bpp = image->GetBytesPerPixel();
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(width * 3), 1);
    uint8_t* pixels = image->GetData();
    // A fatal error in this loop returns false with the image already reallocated, partly filled
    // and not yet flipped.
    while (cinfo.output_scanline < cinfo.output_height)
    {
        const JDIMENSION y = cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, row, 1) != 1)
            continue;
        uint8_t* out = pixels + size_t(y) * width * bpp;
        if (bpp == 3)
            std::memcpy(out, row[0], size_t(width) * 3);
        else
        {
            for (int x = 0; x < width; ++x)
            {
                std::memcpy(out + x * bpp, row[0] + x * 3, 3);
                out[x * bpp + 3] = 255;
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // The decoder delivers the top row first; images keep it last.
    return image->FlipVertical();
}

bool XJImageWriteJPEG(const XJJpegStreamOps& ops, const XJRGBImage* image, void* stream)
{
    if (!image || !stream || !image->GetDataConst())
        return false;
    // Conversion and flip work on a copy, so the caller's image is unchanged. The copy has a
    // destructor and therefore must live here and not in WriteRows: the error jump lands inside
    // WriteRows, which then returns normally.
    XJRGBImage copy(*image);
    if (copy.GetBytesPerPixel() != 3)
        copy.SetBytesPerPixel(3);
    if (!copy.GetDataConst() || copy.GetBytesPerPixel() != 3 || !copy.FlipVertical())
        return false;
    return XJJpegImpl::WriteRows(ops, stream, copy.GetDataConst(), copy.GetWidth(),
                                 copy.GetHeight());
}

bool XJImageLoadJPEG(XJRGBImage* image, const XJString& fileName)
{
    FILE* file = fileName.IsBlank() ? nullptr : std::fopen(~fileName, "rb");
    if (!file)
    {
        XJTracePrintf("Could not open input file!");
        return false;
    }
    const bool ok = XJImageReadJPEG(XJJpegFileOps, file, image);
    std::fclose(file);
    return ok;
}

bool XJImageLoadJPEGFromMemory(XJRGBImage* image, const uint8_t* data, size_t size)
{
    // The stream borrows data for the length of this call. Empty data gives a stream of size 0,
    // which the first read turns into a failure.
    XJJpegMemStream stream(data, size);
    return XJImageReadJPEG(XJJpegMemStream::Ops, &stream, image);
}

bool XJImageSaveJPEG(const XJRGBImage* image, const XJString& fileName, XJString* error)
{
    XJOutputFile out(fileName);
    FILE* file = !fileName.IsBlank() && out.Begin() ? out.GetStream() : nullptr;
    if (!file)
    {
        XJTracePrintf("Could not open output file!");
        if (error)
            *error = out.GetError();
        return false;
    }
    // Buffered bytes that never reach the disk are a failed save: the
    // commit closes the stream and says so.
    if (out.Commit(XJImageWriteJPEG(XJJpegFileOps, image, file)))
        return true;
    if (error)
        *error = out.GetError();
    return false;
}

uint8_t* XJImageSaveJPEGToMemory(const XJRGBImage* image, size_t& length)
{
    length = 0;
    XJJpegMemStream stream;
    if (!XJImageWriteJPEG(XJJpegMemStream::Ops, image, &stream) || stream.GetSize() == 0)
        return nullptr;
    // The stream frees its own malloc block on return, so the result is an exact copy from new[],
    // which the caller has to release with delete[]. On each failure the result is null and length
    // stays 0.
    uint8_t* bytes = new (std::nothrow) uint8_t[stream.GetSize()];
    if (!bytes)
        return nullptr;
    std::memcpy(bytes, stream.GetBuffer(), stream.GetSize());
    length = stream.GetSize();
    return bytes;
}
