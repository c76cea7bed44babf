/*
 * Writes a 24-bit RGB picture as a single-image GIF with a fixed palette of 8 red, 8 green and 4
 * blue levels. Each row is brightened by a gamma table, dithered to palette indices with a 4 by 4
 * pattern and passed pixel by pixel to the LZW encoder. The encoder must get Start once, then Add
 * for each further pixel, then Finish. Output goes through XJOutputFile, whose Commit is told
 * whether every write succeeded.
 */
#include "XJOGIFWriter.h"

#include "XJOObject.h"
#include "XJOOutputFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace XJGIFWriterImpl
{
const char kSourceName[] = "XJOImageGIF";
const int kHashSize = 5003;
const int kMaxBits = 12;
const int kMaxCode = 1 << kMaxBits;
const int kClearCode = 256;
const int kEndCode = 257;
const int kFirstCode = 258;
const int kThresholds[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

// Dither tables per threshold position and input value, already weighted
// 1, 8 and 64 for R, G and B. Built once; they never change.
struct DitherTables
{
    uint8_t red[16][256];
    uint8_t green[16][256];
    uint8_t blue[16][256];
};

// Scales the value to sixteenths of a level, then rounds up where the threshold lies below the
// remainder. For 128 and 8 levels, d is 128 * 113 / 255 = 56, that is level 3 with remainder 8, so
// thresholds 0 to 7 give 4 and the others 3.
int DitherLevel(int value, int levels, int threshold)
{
    const int top = 16 * levels - 15;
    int d = value * top / 255;
    // Only 255 reaches top. Unclamped, 113 would be level 7 with remainder 1, and threshold 0
    // would raise it to 8, which spills into the next colour's bits.
    if (d == top)
        d = 16 * (levels - 1);
    return d / 16 + (threshold < d % 16 ? 1 : 0);
}

const DitherTables& GetDitherTables()
{
    static const DitherTables* tables = []
    {
        // Static because the returned reference must outlive the call; the initialiser of the
        // outer pointer fills it just once.
        static DitherTables t;
        for (int k = 0; k < 16; ++k)
        {
            for (int v = 0; v < 256; ++v)
            {
                t.red[k][v] = static_cast<uint8_t>(DitherLevel(v, 8, kThresholds[k]));
                t.green[k][v] = static_cast<uint8_t>(8 * DitherLevel(v, 8, kThresholds[k]));
                t.blue[k][v] = static_cast<uint8_t>(64 * DitherLevel(v, 4, kThresholds[k]));
            }
        }
        return &t;
    }();
    return *tables;
}

// Gamma 2/3 in the precisions the palette was tuned with: the ratio in
// single precision, the power in double.
void BuildGamma(uint8_t table[256])
{
    const float exponent = 2.0f / 3.0f;
    for (int v = 0; v < 256; ++v)
    {
        const float ratio = static_cast<float>(v) / 255.0f;
        // Adding 0.5 rounds to nearest. The ends stay 0 and 255, while 128 becomes 161.
        table[v] = static_cast<uint8_t>(255.0 * std::pow(double(ratio), double(exponent)) + 0.5);
    }
}

// The GIF flavour of LZW, codes packed from the low bit up into sub-blocks
// of at most 254 bytes.
class LZWEncoder
{
  public:
    explicit LZWEncoder(FILE* file) : m_file(file) { ClearTable(); }

    void Start(int first)
    {
        m_prefix = first;
        Output(kClearCode);
    }

    void Add(int c)
    {
        // The prefix is below 4096, so it fills the low 12 bits and each pair of prefix and pixel
        // has its own key. The hash below stays under 4096 too, inside the table of 5003.
        const int key = (c << kMaxBits) + m_prefix;
        int i = (c << 4) ^ m_prefix;
        if (m_keys[i] == key)
        {
            m_prefix = m_codes[i];
            return;
        }
        if (m_keys[i] >= 0)
        {
            // The table size is prime, so any step from 1 to 5002 visits every slot. At most 3838
            // codes are stored before a clear, so an empty slot always ends the search, and i is
            // then where the new string goes.
            const int step = i == 0 ? 1 : kHashSize - i;
            do
            {
                i -= step;
                if (i < 0)
                    i += kHashSize;
                if (m_keys[i] == key)
                {
                    m_prefix = m_codes[i];
                    return;
                }
            } while (m_keys[i] >= 0);
        }
        // The pair is new: the known prefix is written out, the longer string gets the next code,
        // and the pixel c starts the next prefix.
        Output(m_prefix);
        if (m_nextCode < kMaxCode)
        {
            m_codes[i] = m_nextCode++;
            m_keys[i] = key;
        }
        else
        {
            // The clear code itself must still go out at the old width, so the return to 9 bits is
            // left pending for Output to do after packing it.
            ClearTable();
            m_clearPending = true;
            Output(kClearCode);
        }
        m_prefix = c;
    }

    // Writes the last prefix, which Add always holds back, then the end code. Leftover bits are
    // padded with zeros to a whole byte. The result covers all block writes since construction, as
    // failures are only noted until here.
    bool Finish()
    {
        Output(m_prefix);
        Output(kEndCode);
        if (m_bits > 0)
            PutByte(static_cast<uint8_t>(m_accumulator & 0xff));
        FlushBlock();
        return m_ok;
    }

  private:
    void ClearTable()
    {
        for (int& key : m_keys)
            key = -1;
        m_nextCode = kFirstCode;
    }

    void Output(int code)
    {
        // Fewer than 8 bits remain from the last call, so with a 12-bit code at most 19 are in
        // use. For 256 and then 5 at 9 bits, the first call writes 0x00 and keeps a single 1 bit;
        // the second forms 5 * 2 + 1 and writes 0x0B.
        m_accumulator &= (1u << m_bits) - 1;
        m_accumulator |= static_cast<uint32_t>(code) << m_bits;
        m_bits += m_width;
        while (m_bits >= 8)
        {
            PutByte(static_cast<uint8_t>(m_accumulator & 0xff));
            m_accumulator >>= 8;
            m_bits -= 8;
        }
        // The width changes only after the code is packed, to keep step with a decoder, which
        // learns each string one code later. Once code 511 has been given out, one more code is
        // written in 9 bits and then 10 are used.
        if (m_clearPending)
        {
            m_width = 9;
            m_clearPending = false;
        }
        else if (m_nextCode > (1 << m_width) - 1 && m_width < kMaxBits)
            ++m_width;
    }

    void PutByte(uint8_t byte)
    {
        m_block[m_blockCount++] = byte;
        if (m_blockCount >= 254)
            FlushBlock();
    }

    void FlushBlock()
    {
        // A block of length zero would end the image data, so an empty one is not written.
        if (m_blockCount == 0)
            return;
        const uint8_t count = static_cast<uint8_t>(m_blockCount);
        if (std::fwrite(&count, 1, 1, m_file) != 1 ||
            std::fwrite(m_block, 1, size_t(m_blockCount), m_file) != size_t(m_blockCount))
            m_ok = false;
        m_blockCount = 0;
    }

    FILE* m_file;
    int m_keys[kHashSize];
    int m_codes[kHashSize] = {};
    int m_nextCode = kFirstCode;
    int m_prefix = 0;
    int m_width = 9;
    bool m_clearPending = false;
    uint32_t m_accumulator = 0;
    int m_bits = 0;
    uint8_t m_block[256];
    int m_blockCount = 0;
    bool m_ok = true;
};

void PutLE16(uint8_t* p, unsigned value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}
} // namespace XJGIFWriterImpl

bool XJImageSaveRGBDataToGIF(const uint8_t* data, const XJIntPair& size, const XJString& fileName,
                             XJString* error)
{
    // Rows are expected bottom first, three bytes per pixel, with no padding between them. If
    // given, error is filled from the output file when creating or writing it fails.
    const int width = size.first;
    const int height = size.second;
    // The file holds the sizes in 16 bits.
    if (!data || width <= 0 || height <= 0 || width > 65535 || height > 65535)
        return false;
    std::unique_ptr<uint8_t[]> indices(new (std::nothrow) uint8_t[size_t(width)]);
    std::unique_ptr<XJGIFWriterImpl::LZWEncoder> encoder;
    if (!indices)
        return XJAllocationError("XJImageSaveRGBDataToGIF", XJGIFWriterImpl::kSourceName, __LINE__);

    XJOutputFile out(fileName);
    FILE* file = !fileName.IsBlank() && out.Begin() ? out.GetStream() : nullptr;
    if (!file)
    {
        if (error)
            *error = out.GetError();
        return XJDebugError("XJImageSaveRGBDataToGIF", XJGIFWriterImpl::kSourceName, __LINE__,
                            "Cannot create file: %s", ~fileName);
    }
    encoder.reset(new (std::nothrow) XJGIFWriterImpl::LZWEncoder(file));
    if (!encoder)
        return XJAllocationError("XJImageSaveRGBDataToGIF", XJGIFWriterImpl::kSourceName, __LINE__);

    // Signature and screen descriptor take 13 bytes, the palette 768, the image descriptor 10 and
    // the minimum code size 1. Fields not set below, such as the image's left and top, stay zero.
    uint8_t header[792] = {};
    std::memcpy(header, "GIF87a", 6);
    XJGIFWriterImpl::PutLE16(header + 6, static_cast<unsigned>(width));
    XJGIFWriterImpl::PutLE16(header + 8, static_cast<unsigned>(height));
    header[10] = 0xE7;
    for (int i = 0; i < 256; ++i)
    {
        // The palette must mirror the dither weights: red in the low three bits, green in the next
        // three, blue in the top two. Index 74 is 64 + 8 + 2, so it gets red 72, green 36 and blue
        // 85.
        uint8_t* entry = header + 13 + 3 * i;
        entry[0] = static_cast<uint8_t>((i & 7) * 255 / 7);
        entry[1] = static_cast<uint8_t>(((i >> 3) & 7) * 255 / 7);
        entry[2] = static_cast<uint8_t>((i >> 6) * 85);
    }
    header[781] = 0x2C;
    XJGIFWriterImpl::PutLE16(header + 786, static_cast<unsigned>(width));
    XJGIFWriterImpl::PutLE16(header + 788, static_cast<unsigned>(height));
    header[791] = 8;
    bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;

    uint8_t gamma[256];
    XJGIFWriterImpl::BuildGamma(gamma);
    const XJGIFWriterImpl::DitherTables& dither = XJGIFWriterImpl::GetDitherTables();
    for (int y = 0; y < height && ok; ++y)
    {
        // GIF rows run from the top of the picture.
        const uint8_t* row = data + size_t(height - 1 - y) * width * 3;
        for (int x = 0; x < width; ++x)
        {
            // Picks one of 16 thresholds from the pixel's place in its 4 by 4 cell. The three
            // table values then add up without carrying, to at most 7 + 56 + 192 = 255.
            const int k = (x % 4) * 4 + (y % 4);
            const uint8_t* p = row + size_t(x) * 3;
            indices[x] =
                static_cast<uint8_t>(dither.red[k][gamma[p[0]]] + dither.green[k][gamma[p[1]]] +
                                     dither.blue[k][gamma[p[2]]]);
        }
        for (int x = 0; x < width; ++x)
        {
            if (y == 0 && x == 0)
                encoder->Start(indices[0]);
            else
                encoder->Add(indices[x]);
        }
    }
    ok = ok && encoder->Finish();
    // The zero ends the image's sub-blocks and 0x3B ends the file, so both must follow Finish.
    const uint8_t closing[2] = {0, 0x3B};
    ok = ok && std::fwrite(closing, 1, 2, file) == 2;
    // Commit is called even after a failed write, so that it learns of the failure.
    if (!out.Commit(ok))
    {
        if (error)
            *error = out.GetError();
        return XJDebugError("XJImageSaveRGBDataToGIF", XJGIFWriterImpl::kSourceName, __LINE__,
                            "Cannot write file: %s", ~fileName);
    }
    return true;
}
