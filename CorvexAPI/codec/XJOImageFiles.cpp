/*
 * Saves a pixel buffer as PPM, SGI RGB, TIFF, BMP or EPS, and reads SGI RGB files back into an
 * XJRGBImage. A writer checks the buffer's size, then creates an Output, which hands it the stream
 * of a temporary; a writer that stops early just returns and Output's destructor discards the
 * temporary, while success has to go through Finish. Rows come in bottom-up, so PPM and TIFF turn
 * them over while SGI, BMP and EPS keep the order. The SGI reader validates header and row tables,
 * allocates the image, then decodes row by row through buffers in XJRawSGIImage.
 */
#include "XJOImageFiles.h"

#include "XJOObject.h"
#include "XJOOutputFile.h"
#include "XJORGBImage.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace XJImageFilesImpl
{
const char kSourceName[] = "XJOImageImpExp";
// The SGI writer copies 24 bytes of this text, so fewer than 23 characters would make it read past
// the array. It is also the PPM comment line and must hold no line break.
const char kImageName[] = "Image dump, Quarnell ASA";
const int kSGIMagic = 474;
const int kSGIHeaderSize = 512;

// Closes on every path out of a writer or the reader.
struct FileCloser
{
    void operator()(FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};
typedef std::unique_ptr<FILE, FileCloser> FilePtr;

FilePtr OpenFile(const XJString& fileName, const char* mode)
{
    if (fileName.IsBlank())
        return FilePtr();
    return FilePtr(std::fopen(~fileName, mode));
}

// A writer's file: the temporary of XJOutputFile, put in place by Finish
// only when every byte went out (closing included: buffered bytes may fail
// to reach the disk). A writer that gives up leaves what stood at the name.
class Output
{
  public:
    // Members are built in the order they are declared, and the initialiser of m_pStream calls
    // Begin on m_out, so m_out must stay declared above it. A blank name never reaches Begin.
    // Either failure leaves the stream null, which is what operator bool and Finish test.
    Output(const XJString& fileName, XJString* error)
        : m_out(fileName), m_pError(error),
          m_pStream(!fileName.IsBlank() && m_out.Begin() ? m_out.GetStream() : nullptr)
    {
        if (!m_pStream)
            Report();
    }
    ~Output()
    {
        // Acts for a writer that left without a successful Finish. The general text is set only
        // while the error is still blank, so the more exact reason stored by Finish is kept.
        if (m_pStream && !m_out.IsCommitted())
        {
            m_out.Discard();
            if (m_pError && m_pError->IsBlank())
                *m_pError = XJString::Format("Error writing \"%s\"", ~m_out.GetFileName());
        }
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    explicit operator bool() const { return m_pStream != nullptr; }
    FILE* get() const { return m_pStream; }
    bool Finish(bool written)
    {
        if (!m_pStream)
            return false;
        if (m_out.Commit(written))
            return true;
        Report();
        return false;
    }

  private:
    void Report()
    {
        if (m_pError)
            *m_pError =
                m_out.GetError().IsBlank() ? XJString("No file name was given") : m_out.GetError();
    }

    XJOutputFile m_out;
    XJString* m_pError;
    FILE* m_pStream;
};

bool WriteBytes(FILE* file, const void* data, size_t size)
{
    return size == 0 || std::fwrite(data, 1, size, file) == size;
}

// High byte first, as SGI files store numbers; bits above the lower 16 are dropped. The magic 474,
// or 0x01DA, becomes 01 DA.
void PutBE16(uint8_t* p, unsigned value)
{
    p[0] = static_cast<uint8_t>(value >> 8);
    p[1] = static_cast<uint8_t>(value);
}

void PutBE32(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
}

void PutLE16(std::vector<uint8_t>& out, unsigned value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutLE32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

unsigned GetBE16(const uint8_t* p)
{
    return (unsigned(p[0]) << 8) | p[1];
}

uint32_t GetBE32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Writers take 3-byte pixels; the size must describe a real buffer.
bool ValidRGB(const uint8_t* data, const XJIntPair& size)
{
    // The first factor is widened so that the product is formed in 64 bits: 40000 x 40000 pixels
    // need 4,800,000,000 bytes, more than a 32-bit int holds.
    return data && size.first > 0 && size.second > 0 &&
           int64_t(size.first) * size.second * 3 <= XJ_IMAGE_MAX_BYTES;
}
// Run-length encodes one row of one channel the SGI way into out; the
// encoded length, or -1 when it would not fit.
int EncodeSGIRow(const uint8_t* values, int count, uint8_t* out, int outSize)
{
    // The low 7 bits of a count byte give a number of values. With the top bit set that many
    // literal values follow; with it clear the next value is repeated. A zero count ends the row
    // and is part of the returned length. The row 1 2 3 7 7 7 7 becomes 83 01 02 03 04 07 00.
    int o = 0;
    auto put = [&](uint8_t byte)
    {
        if (o >= outSize)
            return false;
        out[o++] = byte;
        return true;
    };
    int i = 0;
    while (i < count)
    {
        // Literal stretch: up to the first three equal values in a row; the
        // last two values of a row never join it.
        const int start = i;
        // The index runs two ahead so that the loop can compare three neighbours. In 1 2 3 7 7 7 7
        // it stops at 5, and stepping back two gives 3, the first of the sevens: three literals,
        // then the run.
        i += 2;
        while (i < count && (values[i - 2] != values[i - 1] || values[i - 1] != values[i]))
            ++i;
        i -= 2;
        // A count never exceeds 126, so 300 literals go out as stretches of 126, 126 and 48, each
        // with its own count byte.
        for (int left = i - start, from = start; left > 0;)
        {
            const int n = left > 126 ? 126 : left;
            left -= n;
            if (!put(static_cast<uint8_t>(0x80 | n)))
                return -1;
            for (int k = 0; k < n; ++k)
                if (!put(values[from++]))
                    return -1;
        }
        if (i >= count)
            break;
        // A run shorter than three turns up only at the end of a row: a final 5 6 is stored as 01
        // 05 01 06.
        const int runStart = i;
        const uint8_t value = values[i++];
        while (i < count && values[i] == value)
            ++i;
        for (int left = i - runStart; left > 0;)
        {
            const int n = left > 126 ? 126 : left;
            left -= n;
            if (!put(static_cast<uint8_t>(n)) || !put(value))
                return -1;
        }
    }
    return put(0) ? o : -1;
}
} // namespace XJImageFilesImpl

// ---------------------------------------------------------------------------
// PPM

bool XJImageSaveRGBDataToPPM(const uint8_t* data, const XJIntPair& size, const XJString& fileName,
                             XJString* error)
{
    if (!XJImageFilesImpl::ValidRGB(data, size))
        return false;
    XJImageFilesImpl::Output file(fileName, error);
    if (!file)
        return false;
    const int width = size.first;
    const int height = size.second;
    // The binary pixels start right after the single newline behind 255; anything more written
    // there would be read as pixel data.
    if (std::fprintf(file.get(), "P6\n# %s\n%d %d\n%d\n", XJImageFilesImpl::kImageName, width,
                     height, 255) < 0)
        return false;
    const size_t row = size_t(width) * 3;
    for (int y = height - 1; y >= 0; --y)
    {
        if (!XJImageFilesImpl::WriteBytes(file.get(), data + size_t(y) * row, row))
            return false;
    }
    return file.Finish(true);
}

// ---------------------------------------------------------------------------
// SGI RGB writer

bool XJImageSaveRGBDataToSGIRGB(const uint8_t* data, const XJIntPair& size,
                                const XJString& fileName, XJString* error)
{
    // The header holds the sizes in 16 bits.
    if (!XJImageFilesImpl::ValidRGB(data, size) || size.first > 65535 || size.second > 65535)
        return false;
    const int width = size.first;
    const int height = size.second;
    // One entry per row and channel, each with a 32-bit start and a 32-bit length, hence the 8
    // bytes: 10 rows give 30 entries and 240 bytes of tables.
    const size_t entries = size_t(height) * 3;
    // Enough for the worst row, since EncodeSGIRow spends at most two bytes per value plus the
    // closing zero, that is 2 * width + 1.
    const int rowBufferSize = 2 * width + 10;
    // Taken before the Output is created, so that running out of memory never starts a temporary.
    std::unique_ptr<uint8_t[]> tables(new (std::nothrow) uint8_t[entries * 8]);
    std::unique_ptr<uint8_t[]> channel(new (std::nothrow) uint8_t[size_t(width)]);
    std::unique_ptr<uint8_t[]> packed(new (std::nothrow) uint8_t[size_t(rowBufferSize)]);
    if (!tables || !channel || !packed)
        return XJAllocationError("XJImageSaveRGBDataToSGIRGB", XJImageFilesImpl::kSourceName,
                                 __LINE__);

    XJImageFilesImpl::Output file(fileName, error);
    if (!file)
        return false;
    uint8_t header[XJImageFilesImpl::kSGIHeaderSize] = {};
    XJImageFilesImpl::PutBE16(header, XJImageFilesImpl::kSGIMagic);
    header[2] = 1; // run-length encoded
    header[3] = 1; // one byte per channel
    XJImageFilesImpl::PutBE16(header + 4, 3);
    XJImageFilesImpl::PutBE16(header + 6, static_cast<unsigned>(width));
    XJImageFilesImpl::PutBE16(header + 8, static_cast<unsigned>(height));
    XJImageFilesImpl::PutBE16(header + 10, 3);
    XJImageFilesImpl::PutBE32(header + 12, 0);
    XJImageFilesImpl::PutBE32(header + 16, 255);
    // Copies the characters without their terminator; the zeroed header supplies the zero behind
    // them.
    std::memcpy(header + 24, XJImageFilesImpl::kImageName, 24);
    if (!XJImageFilesImpl::WriteBytes(file.get(), header, sizeof header))
        return false;
    // The tables are filled while the rows go out and written last.
    std::memset(tables.get(), 0, entries * 8);
    if (!XJImageFilesImpl::WriteBytes(file.get(), tables.get(), entries * 8))
        return false;

    // File position of the next packed row, counted along by hand: 512 + 240 = 752 for the first
    // row of a 10-row image.
    uint32_t offset = static_cast<uint32_t>(XJImageFilesImpl::kSGIHeaderSize + entries * 8);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* row = data + size_t(y) * width * 3;
        for (int z = 0; z < 3; ++z)
        {
            for (int x = 0; x < width; ++x)
                channel[x] = row[x * 3 + z];
            const int length =
                XJImageFilesImpl::EncodeSGIRow(channel.get(), width, packed.get(), rowBufferSize);
            if (length < 0 ||
                !XJImageFilesImpl::WriteBytes(file.get(), packed.get(), size_t(length)))
                return false;
            // The tables list all rows of channel 0, then of 1, then of 2, although the packed
            // rows lie in the file channel by channel within each y. With height 10, row 3 of
            // channel 2 is entry 23: its start goes to byte 92 and its length to byte (30 + 23) *
            // 4 = 212.
            const size_t entry = size_t(y) + size_t(z) * height;
            XJImageFilesImpl::PutBE32(tables.get() + entry * 4, offset);
            XJImageFilesImpl::PutBE32(tables.get() + (entries + entry) * 4,
                                      static_cast<uint32_t>(length));
            offset += static_cast<uint32_t>(length);
        }
    }
    // Starts and lengths are known only now. They replace the zeros written behind the header,
    // byte for byte, so no packed row is overwritten.
    if (std::fseek(file.get(), XJImageFilesImpl::kSGIHeaderSize, SEEK_SET) != 0 ||
        !XJImageFilesImpl::WriteBytes(file.get(), tables.get(), entries * 8))
        return false;
    return file.Finish(true);
}

// ---------------------------------------------------------------------------
// SGI RGB reader

struct XJRawSGIImage
{
    unsigned magic = 0;
    // 0 for plain rows, 1 for run-length encoded ones; a probing open does not check it.
    unsigned storage = 0;
    unsigned bytesPerChannel = 0;
    unsigned dimension = 0;
    unsigned xSize = 0;
    unsigned ySize = 0;
    unsigned zSize = 0;
    XJImageFilesImpl::FilePtr file;
    int64_t fileSize = 0;
    // Holds one packed row; its size is also the limit for row lengths taken from the file.
    std::vector<uint8_t> packed;
    std::vector<uint8_t> channels[3];
    // Both tables are indexed by y + z * ySize and filled only when storage is 1.
    std::vector<uint32_t> rowStart;
    std::vector<uint32_t> rowLength;
};

namespace XJImageFilesImpl
{
bool ReadHeader(XJRawSGIImage& sgi)
{
    // The reader uses only the first 12 header bytes. The result depends on the magic alone;
    // sizes, channels and storage are judged later by XJRawSGIImageOpen, and only if it is not
    // probing.
    uint8_t header[12];
    if (std::fread(header, 1, sizeof header, sgi.file.get()) != sizeof header)
        return false;
    sgi.magic = GetBE16(header);
    sgi.storage = header[2];
    sgi.bytesPerChannel = header[3];
    sgi.dimension = GetBE16(header + 4);
    sgi.xSize = GetBE16(header + 6);
    sgi.ySize = GetBE16(header + 8);
    sgi.zSize = GetBE16(header + 10);
    return sgi.magic == unsigned(kSGIMagic);
}

// Reads a table of count big-endian words at the file position.
bool ReadTable(FILE* file, size_t count, std::vector<uint32_t>& table)
{
    // These vectors may throw bad_alloc, which XJRawSGIImageOpen catches. The file is left just
    // behind the table, so a second call reads the next one.
    std::vector<uint8_t> bytes(count * 4);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        return false;
    table.resize(count);
    for (size_t i = 0; i < count; ++i)
        table[i] = GetBE32(&bytes[i * 4]);
    return true;
}

// Every length and offset comes from the file: a row that does not fit the
// buffers, the file or its x size makes the whole file unreadable.
bool ReadRow(XJRawSGIImage& sgi, unsigned y, unsigned z)
{
    std::vector<uint8_t>& out = sgi.channels[z];
    const unsigned width = sgi.xSize;
    if (sgi.storage == 0)
    {
        // Plain rows lie channel after channel: with width 100 and ySize 10, row 3 of channel 1
        // starts at 512 + (3 + 10) * 100 = 1812.
        const int64_t offset = kSGIHeaderSize + (int64_t(y) + int64_t(z) * sgi.ySize) * width;
        return offset + width <= sgi.fileSize &&
               std::fseek(sgi.file.get(), static_cast<long>(offset), SEEK_SET) == 0 &&
               std::fread(out.data(), 1, width, sgi.file.get()) == width;
    }
    const size_t entry = size_t(y) + size_t(z) * sgi.ySize;
    const uint32_t start = sgi.rowStart[entry];
    const uint32_t length = sgi.rowLength[entry];
    // The sum is formed in 64 bits: in 32 bits a start of 0xffffffff and a length of 2 would wrap
    // to 1 and seem to fit.
    if (length > sgi.packed.size() || int64_t(start) + length > sgi.fileSize)
        return false;
    if (std::fseek(sgi.file.get(), static_cast<long>(start), SEEK_SET) != 0 ||
        std::fread(sgi.packed.data(), 1, length, sgi.file.get()) != length)
        return false;
    const uint8_t* in = sgi.packed.data();
    uint32_t i = 0;
    unsigned x = 0;
    while (i < length)
    {
        // Room in the output and bytes left in the input are both checked before anything is
        // copied. The bytes 83 01 02 03 04 07 00 with width 7 give 1 2 3 7 7 7 7: three copied,
        // four filled, then the zero count ends the row.
        const uint8_t code = in[i++];
        const unsigned n = code & 0x7f;
        if (n == 0)
            break;
        if (x + n > width)
            return false;
        if (code & 0x80)
        {
            if (i + n > length)
                return false;
            std::memcpy(&out[x], in + i, n);
            i += n;
        }
        else
        {
            if (i >= length)
                return false;
            std::memset(&out[x], in[i++], n);
        }
        x += n;
    }
    // A row that stops short keeps zeros in the rest.
    if (x < width)
        std::memset(&out[x], 0, width - x);
    return true;
}
} // namespace XJImageFilesImpl

XJRawSGIImage* XJRawSGIImageOpen(const XJString& fileName, bool probe)
{
    std::unique_ptr<XJRawSGIImage> sgi(new (std::nothrow) XJRawSGIImage);
    if (!sgi)
        return nullptr;
    sgi->file = XJImageFilesImpl::OpenFile(fileName, "rb");
    if (!sgi->file || !XJImageFilesImpl::ReadHeader(*sgi))
        return nullptr;
    // A probed record has empty buffers and tables, so ReadRow must not be called on it. The
    // caller still owns it and has to close it.
    if (probe)
    {
        sgi->file.reset();
        return sgi.release();
    }
    // Only what this reader can hold: three or more channels of one byte.
    if (sgi->xSize == 0 || sgi->ySize == 0 || sgi->zSize < 3 || sgi->bytesPerChannel != 1 ||
        sgi->storage > 1)
        return nullptr;
    if (std::fseek(sgi->file.get(), 0, SEEK_END) != 0)
        return nullptr;
    sgi->fileSize = std::ftell(sgi->file.get());
    if (sgi->fileSize < 0)
        return nullptr;
    try
    {
        // Allows 256 packed bytes per pixel, far more than EncodeSGIRow needs, so loosely packed
        // rows can be read too. As xSize has 16 bits, this is at most 16,776,960 bytes.
        sgi->packed.resize(size_t(sgi->xSize) * 256);
        for (std::vector<uint8_t>& channel : sgi->channels)
            channel.resize(sgi->xSize);
        if (sgi->storage == 1)
        {
            // The tables cover every channel in the file, even those past the third, which are
            // never decoded; the lengths begin only after the starts of them all.
            const size_t entries = size_t(sgi->ySize) * sgi->zSize;
            // Both tables must be in the file before anything is allocated for them.
            if (XJImageFilesImpl::kSGIHeaderSize + int64_t(entries) * 8 > sgi->fileSize)
                return nullptr;
            if (std::fseek(sgi->file.get(), XJImageFilesImpl::kSGIHeaderSize, SEEK_SET) != 0 ||
                !XJImageFilesImpl::ReadTable(sgi->file.get(), entries, sgi->rowStart) ||
                !XJImageFilesImpl::ReadTable(sgi->file.get(), entries, sgi->rowLength))
                return nullptr;
        }
    }
    catch (const std::bad_alloc&)
    {
        XJAllocationError("XJRawSGIImageOpen", XJImageFilesImpl::kSourceName, __LINE__);
        return nullptr;
    }
    return sgi.release();
}

// Deleting the record also closes its file if that is still open; null is accepted.
void XJRawSGIImageClose(XJRawSGIImage* image)
{
    delete image;
}

bool XJRawSGIImageGetData(const XJString& fileName, XJRGBImage& image)
{
    std::unique_ptr<XJRawSGIImage> sgi(XJRawSGIImageOpen(fileName, false));
    if (!sgi)
        return false;
    const int width = static_cast<int>(sgi->xSize);
    const int height = static_cast<int>(sgi->ySize);
    // The tables are checked before the image is touched.
    if (sgi->storage == 0 &&
        XJImageFilesImpl::kSGIHeaderSize + int64_t(sgi->xSize) * sgi->ySize * 3 > sgi->fileSize)
        return false;
    // The entries to be used are checked before Alloc, so bad offsets leave the caller's image as
    // it was. Damage inside the packed bytes shows only while decoding, when the image has already
    // been reallocated and may be partly filled.
    for (unsigned y = 0; y < sgi->ySize; ++y)
        for (unsigned z = 0; z < 3; ++z)
            if (sgi->storage == 1)
            {
                const size_t entry = size_t(y) + size_t(z) * sgi->ySize;
                if (sgi->rowLength[entry] > sgi->packed.size() ||
                    int64_t(sgi->rowStart[entry]) + sgi->rowLength[entry] > sgi->fileSize)
                    return false;
            }
    if (!image.Alloc(width, height, true) || !image.GetData())
        return XJAllocationError("XJRawSGIImageGetData", XJImageFilesImpl::kSourceName, __LINE__);
    const int bpp = image.GetBytesPerPixel();
    uint8_t* pixels = image.GetData();
    for (int y = 0; y < height; ++y)
    {
        // All three channels of a row must be decoded first, because the pixel loop interleaves
        // them.
        for (unsigned z = 0; z < 3; ++z)
            if (!XJImageFilesImpl::ReadRow(*sgi, static_cast<unsigned>(y), z))
                return false;
        uint8_t* row = pixels + int64_t(y) * width * bpp;
        for (int x = 0; x < width; ++x)
        {
            row[x * bpp] = sgi->channels[0][x];
            row[x * bpp + 1] = sgi->channels[1][x];
            row[x * bpp + 2] = sgi->channels[2][x];
            if (bpp == 4)
                row[x * bpp + 3] = 255;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// TIFF

bool XJImageSaveRGBDataToTIFF(const uint8_t* data, const XJIntPair& size, const XJString& fileName,
                              XJString* error)
{
    if (!XJImageFilesImpl::ValidRGB(data, size))
        return false;
    const uint32_t width = static_cast<uint32_t>(size.first);
    const uint32_t height = static_cast<uint32_t>(size.second);
    const uint32_t rowBytes = width * 3;
    const uint32_t total = rowBytes * height;
    // Rows wider than a strip's 8192 bytes go one to a strip.
    uint32_t rowsPerStrip = 8192 / rowBytes;
    if (rowsPerStrip == 0)
        rowsPerStrip = 1;
    const uint32_t stripBytes = rowBytes * rowsPerStrip;
    // Rounded up. For 100 x 50 pixels a row has 300 bytes and a strip 27 rows, or 8100 bytes; the
    // 15000 bytes of pixels make 2 strips, the last with 6900.
    const uint32_t strips = (total + stripBytes - 1) / stripBytes;
    // The directory follows the pixels and must start at an even offset, hence the pad byte after
    // an odd total. For 100 x 50 pixels it starts at 15008.
    const uint32_t ifd = 8 + total + (total & 1);
    // A 2-byte count, 12 entries of 12 bytes and a 4-byte link come first, 150 bytes in all. A
    // further entry changes this sum, the count written to tail and the list of entries together.
    const uint32_t values = ifd + 2 + 12 * 12 + 4;
    const uint32_t bitsAt = values;
    const uint32_t offsetsAt = bitsAt + 6;
    const uint32_t countsAt = offsetsAt + (strips > 1 ? 4 * strips : 0);
    const uint32_t xResAt = countsAt + (strips > 1 ? 4 * strips : 0);
    const uint32_t yResAt = xResAt + 8;
    if (uint64_t(yResAt) + 8 > 0xffffffffu)
        return false;

    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[total]);
    if (!pixels)
        return XJAllocationError("XJImageSaveRGBDataToTIFF", XJImageFilesImpl::kSourceName,
                                 __LINE__);
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(pixels.get() + size_t(y) * rowBytes, data + size_t(height - 1 - y) * rowBytes,
                    rowBytes);

    std::vector<uint8_t> head;
    head.push_back('I');
    head.push_back('I');
    XJImageFilesImpl::PutLE16(head, 42);
    XJImageFilesImpl::PutLE32(head, ifd);

    std::vector<uint8_t> tail;
    // What is appended to tail has to match the offsets computed above piece by piece: pad,
    // directory, bit depths, strip arrays, resolutions. Moving one alone would make entries point
    // at wrong data.
    if (total & 1)
        tail.push_back(0);
    XJImageFilesImpl::PutLE16(tail, 12);
    // Writes one 12-byte entry. A single 16-bit value sits in the first half of the value field
    // with zeros behind it; three of them do not fit, so the field then holds an offset, as with
    // bitsAt.
    auto entry = [&tail](unsigned tag, unsigned type, uint32_t count, uint32_t value)
    {
        XJImageFilesImpl::PutLE16(tail, tag);
        XJImageFilesImpl::PutLE16(tail, type);
        XJImageFilesImpl::PutLE32(tail, count);
        if (type == 3 && count == 1)
        {
            XJImageFilesImpl::PutLE16(tail, value);
            XJImageFilesImpl::PutLE16(tail, 0);
        }
        else
            XJImageFilesImpl::PutLE32(tail, value);
    };
    // TIFF wants entries in ascending order of tag, so a new one has to go in at its place.
    entry(256, 4, 1, width);
    entry(257, 4, 1, height);
    entry(258, 3, 3, bitsAt);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 2);
    entry(273, 4, strips, strips > 1 ? offsetsAt : 8);
    entry(277, 3, 1, 3);
    entry(278, 4, 1, rowsPerStrip);
    entry(279, 4, strips, strips > 1 ? countsAt : total);
    entry(282, 5, 1, xResAt);
    entry(283, 5, 1, yResAt);
    entry(296, 3, 1, 1);
    XJImageFilesImpl::PutLE32(tail, 0);
    for (int i = 0; i < 3; ++i)
        XJImageFilesImpl::PutLE16(tail, 8);
    if (strips > 1)
    {
        for (uint32_t s = 0; s < strips; ++s)
            XJImageFilesImpl::PutLE32(tail, 8 + s * stripBytes);
        for (uint32_t s = 0; s < strips; ++s)
            XJImageFilesImpl::PutLE32(tail, s + 1 < strips ? stripBytes : total - s * stripBytes);
    }
    XJImageFilesImpl::PutLE32(tail, width);
    XJImageFilesImpl::PutLE32(tail, 1);
    XJImageFilesImpl::PutLE32(tail, height);
    XJImageFilesImpl::PutLE32(tail, 1);

    XJImageFilesImpl::Output file(fileName, error);
    if (!file)
        return false;
    if (!XJImageFilesImpl::WriteBytes(file.get(), head.data(), head.size()) ||
        !XJImageFilesImpl::WriteBytes(file.get(), pixels.get(), total) ||
        !XJImageFilesImpl::WriteBytes(file.get(), tail.data(), tail.size()))
        return false;
    return file.Finish(true);
}

// ---------------------------------------------------------------------------
// BMP and EPS

bool XJImageSaveRGBDataToBMP(const uint8_t* data, const XJIntPair& size, const XJString& fileName,
                             int bytesPerPixel, XJString* error)
{
    if (!data || size.first <= 0 || size.second <= 0 ||
        (bytesPerPixel != 3 && bytesPerPixel != 4) ||
        int64_t(size.first) * size.second * bytesPerPixel > XJ_IMAGE_MAX_BYTES)
        return false;
    const int width = size.first;
    const int height = size.second;
    // Rows are padded to 4 bytes; the sizes in the header are 32-bit.
    const int64_t rowBytes = (int64_t(width) * 3 + 3) & ~int64_t(3);
    // Width 5 needs 15 bytes a row and is padded to 16; width 4 needs 12 and gets no padding.
    const int64_t imageBytes = rowBytes * height;
    if (imageBytes + 54 > 0x7fffffff)
        return false;
    std::vector<uint8_t> head;
    head.reserve(54);
    head.push_back('B');
    head.push_back('M');
    XJImageFilesImpl::PutLE32(head, uint32_t(54 + imageBytes));
    XJImageFilesImpl::PutLE32(head, 0);
    XJImageFilesImpl::PutLE32(head, 54);
    XJImageFilesImpl::PutLE32(head, 40);
    XJImageFilesImpl::PutLE32(head, uint32_t(width));
    XJImageFilesImpl::PutLE32(head, uint32_t(height)); // positive: rows bottom-up, as ours are
    XJImageFilesImpl::PutLE16(head, 1);
    XJImageFilesImpl::PutLE16(head, 24);
    XJImageFilesImpl::PutLE32(head, 0);
    XJImageFilesImpl::PutLE32(head, uint32_t(imageBytes));
    XJImageFilesImpl::PutLE32(head, 2835); // 72 dpi
    XJImageFilesImpl::PutLE32(head, 2835);
    XJImageFilesImpl::PutLE32(head, 0);
    XJImageFilesImpl::PutLE32(head, 0);

    XJImageFilesImpl::Output file(fileName, error);
    if (!file)
        return false;
    bool ok = XJImageFilesImpl::WriteBytes(file.get(), head.data(), head.size());
    // One buffer serves all rows. The loop writes only its first 3 * width bytes, so the padding
    // zeroed here stays zero.
    std::vector<uint8_t> row(size_t(rowBytes), 0);
    for (int y = 0; ok && y < height; ++y)
    {
        const uint8_t* src = data + int64_t(y) * width * bytesPerPixel;
        for (int x = 0; x < width; ++x, src += bytesPerPixel)
        {
            // BMP stores blue first, so the outer two bytes change places; the step of src passes
            // over a fourth byte.
            row[size_t(3 * x)] = src[2];
            row[size_t(3 * x + 1)] = src[1];
            row[size_t(3 * x + 2)] = src[0];
        }
        ok = XJImageFilesImpl::WriteBytes(file.get(), row.data(), row.size());
    }
    // A cut BMP would still open in some viewers: none takes the name.
    return file.Finish(ok);
}

bool XJImageSaveRGBDataToEPS(const uint8_t* data, const XJIntPair& size, const XJString& fileName,
                             int bytesPerPixel, XJString* error)
{
    if (!data || size.first <= 0 || size.second <= 0 || bytesPerPixel <= 0 ||
        int64_t(size.first) * size.second * bytesPerPixel > XJ_IMAGE_MAX_BYTES)
        return false;
    XJImageFilesImpl::Output file(fileName, error);
    if (!file)
        return false;
    FILE* f = file.get();
    const int w = size.first;
    const int h = size.second;
    // A fallback for interpreters without colorimage: it is defined only when systemdict lacks the
    // name, and reduces every three values to one grey before calling image.
    static const char* const kGreyProc[] = {
        "/bwproc {",
        "    rgbproc",
        "    dup length 3 idiv string 0 3 0",
        "    5 -1 roll {",
        "    add 2 1 roll 1 sub dup 0 eq",
        "    { pop 3 idiv 3 -1 roll dup 4 -1 roll dup",
        "        3 1 roll 5 -1 roll put 1 add 3 0 }",
        "    { 2 1 roll } ifelse",
        "    } forall",
        "    pop pop pop",
        "} def",
        "systemdict /colorimage known not {",
        "    /colorimage {",
        "        pop",
        "        pop",
        "        /rgbproc exch def",
        "        { bwproc } image",
        "    } def",
        "} if",
    };
    std::fprintf(f, "%%!PS-Adobe-2.0 EPSF-2.0\n%%%%Title: \n%%%%Creator: \n");
    std::fprintf(f, "%%%%BoundingBox: 0 0 %d %d\n", w - 1, h - 1);
    std::fprintf(f, "%%%%Pages: 1\n%%%%EndProlog\n%%%%EndComments\n\n%%%%Page: 1 1\n\n");
    std::fprintf(f, "gsave\n\n20 dict begin\n\n");
    for (const char* line : kGreyProc)
        std::fprintf(f, "%s\n", line);
    std::fprintf(f, "\n/picstr %d string def\n\n%d %d scale\n\n", bytesPerPixel * w, w, h);
    // The matrix has a positive height and no offset, which puts the first row at the bottom, so
    // the rows can go out in the order given.
    std::fprintf(f, "%d %d %d\n[%d 0 0 %d 0 0]\n{currentfile picstr readhexstring pop}\n", w, h, 8,
                 w, h);
    std::fprintf(f, "false %d\ncolorimage\n", bytesPerPixel);
    const int64_t count = int64_t(w) * h * bytesPerPixel;
    for (int64_t i = 0; i < count; ++i)
    {
        if (std::fprintf(f, "%02hx", static_cast<unsigned short>(data[i])) != 2)
            return false;
        // Breaks the line after 32 bytes, or 64 digits, and after the last byte; readhexstring
        // passes over white space.
        if (i % 32 == 31 || i + 1 == count)
            std::fputc('\n', f);
    }
    if (std::fprintf(f, "\nshowpage\n\nend\n\ngrestore\n\n\n") < 0)
        return false;
    return file.Finish(true);
}
