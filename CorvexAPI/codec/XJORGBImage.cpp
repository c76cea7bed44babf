/*
 * Holds one packed pixel buffer and keeps it in step with the width, height and bytes per pixel
 * that describe it. Alloc and FreeData manage that buffer, while operations that rearrange or
 * convert pixels build a second buffer and swap it in once it is complete. Pixel changes raise a
 * shared change count, which users can compare with an earlier value to notice new contents.
 * Images combine only when their pixel widths agree. Loading and saving hand the buffer to the
 * format-specific functions and record their errors on the image.
 */
#include "XJORGBImage.h"

#include "XJOGIFWriter.h"
#include "XJOImageFiles.h"
#include "XJOPath.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace XJRGBImageImpl
{
// The byte count of a w x h image, or -1 when it cannot be held.
int64_t BufferBytes(int64_t width, int64_t height, int64_t bytesPerPixel)
{
    // A zero dimension gives -1 here too, so callers that accept empty images, such as Alloc, must
    // handle them before asking.
    if (width <= 0 || height <= 0)
        return -1;
    const int64_t bytes = width * height * bytesPerPixel;
    // For example, 20000 x 20000 x 3 is 1200000000 and passes, while 30000 x 30000 x 3 is
    // 2700000000, above the limit of 2147483647, and gives -1.
    return bytes > XJ_IMAGE_MAX_BYTES ? -1 : bytes;
}

// Accepts the -1 of BufferBytes directly, so a refused size and exhausted memory both reach the
// caller as null and need one test. The bytes are not initialised.
uint8_t* NewBytes(int64_t bytes)
{
    return bytes > 0 ? new (std::nothrow) uint8_t[static_cast<size_t>(bytes)] : nullptr;
}
} // namespace XJRGBImageImpl

// ---------------------------------------------------------------------------
// Construction

XJRGBImage::XJRGBImage() : XJRGBImage(3, "XJRGBImage") {}

// Starts without pixels. The pixel width is settled here because Set and Insert compare it before
// they copy anything.
XJRGBImage::XJRGBImage(int bytesPerPixel, const char* className)
    : XJRefCountClass(className), XJErrorBase(false), m_iID(-1), m_iTypeTag(99), m_iWidth(0),
      m_iHeight(0), m_pData(nullptr), m_iBytesPerPixel(bytesPerPixel), m_iChangeCount(0),
      m_iManagerIndex(-1)
{
}

// Starts as an empty image with the source's pixel width, so that Set accepts the source. Copying
// an image without pixels leaves this one empty with kErrNoData recorded.
XJRGBImage::XJRGBImage(const XJRGBImage& other)
    : XJRefCountClass("XJRGBImage"), XJErrorBase(false), m_iID(other.m_iID),
      m_sFileName(other.m_sFileName), m_iTypeTag(other.m_iTypeTag), m_iWidth(0), m_iHeight(0),
      m_pData(nullptr), m_iBytesPerPixel(other.m_iBytesPerPixel), m_iChangeCount(0),
      m_iManagerIndex(-1)
{
    Set(other);
    // Set has already raised the count several times; a fresh copy starts again from 0.
    m_iChangeCount = 0;
}

// The change count is not taken from the other image but runs on from this one's own value, so a
// replaced picture does not inherit a count that belongs to different contents.
XJRGBImage& XJRGBImage::operator=(const XJRGBImage& other)
{
    if (&other == this)
        return *this;
    m_iID = other.m_iID;
    m_sFileName = other.m_sFileName;
    m_iTypeTag = other.m_iTypeTag;
    if (other.m_iBytesPerPixel != m_iBytesPerPixel)
        return *this;
    if (!other.m_pData || other.m_iWidth <= 0 || other.m_iHeight <= 0)
    {
        // Set keeps the old pixels when it refuses a source; an assigned
        // empty image must leave this one empty.
        ++m_iChangeCount;
        FreeData();
        SetError(XJ_ERROR_LOCATION("XJRGBImage::operator="), kErrNoData);
        return *this;
    }
    Set(other);
    return *this;
}

XJRGBImage::~XJRGBImage()
{
    delete[] m_pData;
}

// The 4 is only the starting width: SetBytesPerPixel and SetFromRGBData can turn the image into a
// 3-byte one. Code that needs alpha must ask GetBytesPerPixel rather than rely on the class.
XJRGBAImage::XJRGBAImage() : XJRGBImage(4, "XJRGBAImage") {}

XJRGBAImage::~XJRGBAImage() {}

// ---------------------------------------------------------------------------
// Buffer and pixels

bool XJRGBImage::Alloc(int width, int height, bool clear)
{
    ++m_iChangeCount;
    // Only the dimensions decide whether the buffer is reused; a change of pixel width is not
    // noticed here. With clear false, a reused buffer keeps its old pixels and a new one holds
    // undefined bytes.
    if (width != m_iWidth || height != m_iHeight)
    {
        // The old pixels go before the new size is checked, so a failed Alloc leaves an empty 0 x
        // 0 image. Callers that must keep the picture have to validate first.
        FreeData();
        if (width < 0 || height < 0)
            return SetAllocError(XJ_ERROR_LOCATION("XJRGBImage::Alloc"));
        // One zero dimension is accepted and succeeds without a buffer. A true result therefore
        // does not prove that there are pixels, and callers still test m_pData.
        if (width != 0 && height != 0)
        {
            m_pData = XJRGBImageImpl::NewBytes(
                XJRGBImageImpl::BufferBytes(width, height, m_iBytesPerPixel));
            if (!m_pData)
                return SetAllocError(XJ_ERROR_LOCATION("XJRGBImage::Alloc"));
        }
        // Stored only after the buffer exists, so a failed allocation cannot leave a size that
        // claims pixels.
        m_iWidth = width;
        m_iHeight = height;
    }
    if (clear && m_pData)
        std::memset(m_pData, 0, static_cast<size_t>(m_iWidth) * m_iHeight * m_iBytesPerPixel);
    return true;
}

void XJRGBImage::FreeData()
{
    delete[] m_pData;
    m_pData = nullptr;
    // The size must go to zero with the buffer. Otherwise a later Alloc of the same size would
    // take the reuse path and report success without any memory.
    m_iWidth = 0;
    m_iHeight = 0;
    ++m_iChangeCount;
}

// Expects width x height x 3 tightly packed bytes. The data must not point into this image,
// because Alloc clears or frees the old buffer before the copy.
bool XJRGBImage::SetFromRGBData(const uint8_t* data, int width, int height)
{
    if (!data)
        return false;
    // A buffer of the same size but another pixel width must not be reused.
    if (m_iBytesPerPixel != 3)
        FreeData();
    m_iBytesPerPixel = 3;
    if (!Alloc(width, height, true))
        return false;
    if (m_pData)
        std::memcpy(m_pData, data, static_cast<size_t>(width) * height * 3);
    return true;
}

// The 4-byte counterpart of SetFromRGBData, with the same rule that the data must lie outside this
// image.
bool XJRGBImage::SetFromRGBAData(const uint8_t* data, int width, int height)
{
    if (!data)
        return false;
    if (m_iBytesPerPixel != 4)
        FreeData();
    m_iBytesPerPixel = 4;
    if (!Alloc(width, height, true))
        return false;
    if (m_pData)
        std::memcpy(m_pData, data, static_cast<size_t>(width) * height * 4);
    return true;
}

// Converts existing pixels in place of the caller: going from 3 to 4 adds an opaque alpha, going
// from 4 to 3 drops it. Other widths are ignored, though the change count still rises.
void XJRGBImage::SetBytesPerPixel(int n)
{
    ++m_iChangeCount;
    if (n != 3 && n != 4)
        return;
    // Without pixels there is nothing to convert; the new width simply applies to the next Alloc.
    if (!m_pData || n == m_iBytesPerPixel)
    {
        m_iBytesPerPixel = n;
        return;
    }
    const int64_t pixels = int64_t(m_iWidth) * m_iHeight;
    uint8_t* buffer = XJRGBImageImpl::NewBytes(XJRGBImageImpl::BufferBytes(m_iWidth, m_iHeight, n));
    if (!buffer)
    {
        // The old buffer and its width are still in place, so the image stays usable after this
        // failure.
        SetAllocError(XJ_ERROR_LOCATION("XJRGBImage::SetBytesPerPixel"));
        return;
    }
    for (int64_t i = 0; i < pixels; ++i)
    {
        const uint8_t* from = m_pData + i * m_iBytesPerPixel;
        uint8_t* to = buffer + i * n;
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        if (n == 4)
            to[3] = 255;
    }
    delete[] m_pData;
    m_pData = buffer;
    // Changed last, since the loop above still needs the old width to step through the source.
    m_iBytesPerPixel = n;
}

void XJRGBImage::Fill(const XJColor& color)
{
    ++m_iChangeCount;
    if (!m_pData)
        return;
    const int64_t pixels = int64_t(m_iWidth) * m_iHeight;
    for (int64_t i = 0; i < pixels; ++i)
    {
        uint8_t* p = m_pData + i * m_iBytesPerPixel;
        p[0] = color.r;
        p[1] = color.g;
        p[2] = color.b;
        // Fill makes each pixel opaque, whereas SetPixel leaves the alpha byte as it was.
        if (m_iBytesPerPixel == 4)
            p[3] = 255;
    }
}

void XJRGBImage::SetPixel(int x, int y, const XJColor& color)
{
    // Pixels are counted row by row from the bottom: in a 3-byte image 10 wide, (3, 2) is pixel 23
    // and starts at byte 69. The 64-bit cast keeps the index from overflowing before it is scaled.
    uint8_t* p = m_pData + (int64_t(y) * m_iWidth + x) * m_iBytesPerPixel;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    ++m_iChangeCount;
}

XJColor XJRGBImage::GetPixel(int x, int y) const
{
    const uint8_t* p = m_pData + (int64_t(y) * m_iWidth + x) * m_iBytesPerPixel;
    return XJColor(p[0], p[1], p[2]);
}

void XJRGBImage::SetAlpha(int x, int y, uint8_t a)
{
    if (m_iBytesPerPixel == 4)
        m_pData[(int64_t(y) * m_iWidth + x) * 4 + 3] = a;
}

// Returns -1 for an image without alpha, which no stored value from 0 to 255 can be mistaken for.
int XJRGBImage::GetAlpha(int x, int y) const
{
    if (m_iBytesPerPixel != 4)
        return -1;
    return m_pData[(int64_t(y) * m_iWidth + x) * 4 + 3];
}

// Compares size, pixel width and bytes only; ID, file name and change count play no part. Two
// images of equal size that both lack a buffer are equal.
bool XJRGBImage::operator==(const XJRGBImage& other) const
{
    if (m_iWidth != other.m_iWidth || m_iHeight != other.m_iHeight ||
        m_iBytesPerPixel != other.m_iBytesPerPixel)
        return false;
    if (!m_pData || !other.m_pData)
        return !m_pData && !other.m_pData;
    return std::memcmp(m_pData, other.m_pData,
                       static_cast<size_t>(m_iWidth) * m_iHeight * m_iBytesPerPixel) == 0;
}

// ---------------------------------------------------------------------------
// Geometry

bool XJRGBImage::Scale(int newWidth, int newHeight)
{
    // Resamples through float copies of the old and the new pixels, so it briefly needs four bytes
    // for each byte of both sizes. Until both arrays are obtained the image is untouched.
    if ((m_iWidth == 0 && m_iHeight == 0) || !m_pData)
        return false;
    const int bpp = m_iBytesPerPixel;
    const int64_t oldBytes = int64_t(m_iWidth) * m_iHeight * bpp;
    const int64_t newBytes = XJRGBImageImpl::BufferBytes(newWidth, newHeight, bpp);
    std::unique_ptr<float[]> source(new (std::nothrow) float[static_cast<size_t>(oldBytes)]);
    std::unique_ptr<float[]> result(
        newBytes > 0 ? new (std::nothrow) float[static_cast<size_t>(newBytes)] : nullptr);
    if (!source || !result)
        return SetAllocError(XJ_ERROR_LOCATION("XJRGBImage::Scale"));
    for (int64_t i = 0; i < oldBytes; ++i)
        source[i] = m_pData[i];

    const int w = m_iWidth;
    const int h = m_iHeight;
    // The step maps the last new column onto the last old one: from 5 columns to 3 it is 4 / 2 =
    // 2, which visits columns 0, 2 and 4. A single new column would divide by zero, and it reads
    // from column 0 whatever the step is.
    const float sx = newWidth < 2 ? float(w - 1) : float(w - 1) / float(newWidth - 1);
    const float sy = newHeight < 2 ? float(h - 1) : float(h - 1) / float(newHeight - 1);
    // Interpolation needs both steps below 1. If either axis does not qualify, the whole image is
    // averaged instead.
    const bool enlarging = sx < 1.0f && sy < 1.0f;
    auto at = [&](int x, int y, int c) { return source[(int64_t(y) * w + x) * bpp + c]; };
    for (int i = 0; i < newHeight; ++i)
    {
        const float py = float(i) * sy;
        const int y0 = std::min(static_cast<int>(py), h - 1);
        // At the last row the neighbour is the row itself, which keeps the reads inside the
        // source.
        const int y1 = std::min(y0 + 1, h - 1);
        const float fy = py - float(y0);
        for (int j = 0; j < newWidth; ++j)
        {
            const float px = float(j) * sx;
            const int x0 = std::min(static_cast<int>(px), w - 1);
            const int x1 = std::min(x0 + 1, w - 1);
            const float fx = px - float(x0);
            float* out = &result[(int64_t(i) * newWidth + j) * bpp];
            for (int c = 0; c < bpp; ++c)
            {
                if (enlarging)
                {
                    // Bilinear mix of four neighbours. Widening 4 columns to 7 gives a step of
                    // 0.5, so new column 3 lies at 1.5 and takes half of column 1 and half of
                    // column 2.
                    out[c] = (at(x0, y0, c) * (1 - fx) + at(x1, y0, c) * fx) * (1 - fy) +
                             (at(x0, y1, c) * (1 - fx) + at(x1, y1, c) * fx) * fy;
                }
                else
                {
                    // Plain mean of the block from (x0, y0) to (x1, y1): four samples inside the
                    // image, two along the last row or column, one in the corner. Larger
                    // reductions skip the pixels between the blocks.
                    float sum = 0.0f;
                    int n = 0;
                    for (int y = y0; y <= y1; ++y)
                        for (int x = x0; x <= x1; ++x, ++n)
                            sum += at(x, y, c);
                    out[c] = sum / float(n);
                }
            }
        }
    }
    // From here on the picture exists only in the float result; if Alloc fails, the image is left
    // empty.
    FreeData();
    if (!Alloc(newWidth, newHeight, true))
        return false;
    // The cast drops the fraction, so a mean of 11.5 is stored as 11.
    for (int64_t i = 0; i < newBytes; ++i)
        m_pData[i] = static_cast<uint8_t>(std::min(255.0f, std::max(0.0f, result[i])));
    ++m_iChangeCount;
    return true;
}

// The new size must hold as many pixels as the old one, and the mover must give each source pixel
// its own target. The buffer starts uninitialised, so a target left out would show garbage.
template <class Mover>
bool XJRGBImage::Remap(int newWidth, int newHeight, const char* method, Mover to)
{
    if (!m_pData || m_iWidth <= 0 || m_iHeight <= 0)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    const int bpp = m_iBytesPerPixel;
    uint8_t* buffer = XJRGBImageImpl::NewBytes(int64_t(m_iWidth) * m_iHeight * bpp);
    if (!buffer)
        return SetAllocError(XJ_ERROR_LOCATION(method));
    for (int y = 0; y < m_iHeight; ++y)
    {
        for (int x = 0; x < m_iWidth; ++x)
        {
            // The mover returns a pixel index, not a byte offset; the scaling by the pixel width
            // happens here, so one mover serves both widths.
            std::memcpy(buffer + to(x, y, m_iWidth, m_iHeight) * bpp,
                        m_pData + (int64_t(y) * m_iWidth + x) * bpp, static_cast<size_t>(bpp));
        }
    }
    delete[] m_pData;
    m_pData = buffer;
    m_iWidth = newWidth;
    m_iHeight = newHeight;
    ++m_iChangeCount;
    return true;
}

// Moves whole rows instead of going through Remap. An image without pixels counts as flipped and
// gives true, whereas the operations built on Remap record an allocation error for it.
bool XJRGBImage::FlipVertical()
{
    if ((m_iWidth == 0 && m_iHeight == 0) || !m_pData)
        return true;
    const int64_t row = int64_t(m_iWidth) * m_iBytesPerPixel;
    uint8_t* buffer = XJRGBImageImpl::NewBytes(row * m_iHeight);
    if (!buffer)
        return SetAllocError(XJ_ERROR_LOCATION("XJRGBImage::FlipVertical"));
    for (int y = 0; y < m_iHeight; ++y)
        std::memcpy(buffer + (m_iHeight - 1 - y) * row, m_pData + y * row,
                    static_cast<size_t>(row));
    delete[] m_pData;
    m_pData = buffer;
    ++m_iChangeCount;
    return true;
}

bool XJRGBImage::FlipHorizontal()
{
    return Remap(m_iWidth, m_iHeight, "XJRGBImage::FlipHorizontal",
                 [](int x, int y, int w, int) { return int64_t(y) * w + (w - 1 - x); });
}

// Clockwise as the picture is shown: (x, y) -> (y, W - 1 - x), new width H.
bool XJRGBImage::Rotate90Deg()
{
    // With row 0 at the bottom, a 3 x 2 image sends its bottom left pixel (0, 0) to index (3 - 1 -
    // 0) * 2 + 0 = 4. That is column 0 of row 2 in the new 2 x 3 image, the top left.
    return Remap(m_iHeight, m_iWidth, "XJRGBImage::Rotate90Deg",
                 [](int x, int y, int w, int h) { return int64_t(w - 1 - x) * h + y; });
}

bool XJRGBImage::Rotate180Deg()
{
    return Remap(m_iWidth, m_iHeight, "XJRGBImage::Rotate180Deg",
                 [](int x, int y, int w, int h) { return int64_t(h - 1 - y) * w + (w - 1 - x); });
}

// (x, y) -> (H - 1 - y, x), new width H.
bool XJRGBImage::Rotate270Deg()
{
    // A quarter turn counterclockwise: in a 3 x 2 image the bottom left pixel goes to index 1, the
    // bottom right of the new 2 x 3 image.
    return Remap(m_iHeight, m_iWidth, "XJRGBImage::Rotate270Deg",
                 [](int x, int y, int, int h) { return int64_t(x) * h + (h - 1 - y); });
}

// ---------------------------------------------------------------------------
// Combining

bool XJRGBImage::Set(const XJRGBImage& source, const XJIntPair* position, const XJIntPair* size)
{
    // An image cannot be its own source, since its buffer is freed before the copy. This refusal
    // and a differing pixel width give false without recording an error.
    if (&source == this || source.m_iBytesPerPixel != m_iBytesPerPixel)
        return false;
    // Everything is checked before the old pixels go: a refused copy keeps them.
    if (source.m_iWidth <= 0 || source.m_iHeight <= 0 || !source.m_pData)
        return SetError(XJ_ERROR_LOCATION("XJRGBImage::Set"), kErrNoData);
    int x = 0;
    int y = 0;
    int width = source.m_iWidth;
    int height = source.m_iHeight;
    if (position)
    {
        x = position->first;
        y = position->second;
        if (x < 0 || x >= source.m_iWidth || y < 0 || y >= source.m_iHeight)
            return SetError(XJ_ERROR_LOCATION("XJRGBImage::Set"), kErrParameterRange);
    }
    if (size)
    {
        width = size->first;
        height = size->second;
    }
    if ((position || size) && (width <= 0 || height <= 0))
        return SetError(XJ_ERROR_LOCATION("XJRGBImage::Set"), kErrParameterRange);
    // A region reaching past the source is cut, not refused: with a source 10 wide, position 7 and
    // size 5 give 3 columns. The position was checked above, so at least one column and one row
    // remain.
    width = std::min(width, source.m_iWidth - x);
    height = std::min(height, source.m_iHeight - y);

    ++m_iChangeCount;
    FreeData();
    if (!Alloc(width, height, true))
        return false;
    const int bpp = m_iBytesPerPixel;
    for (int row = 0; row < height; ++row)
    {
        std::memcpy(m_pData + int64_t(row) * width * bpp,
                    source.m_pData + (int64_t(y + row) * source.m_iWidth + x) * bpp,
                    static_cast<size_t>(width) * bpp);
    }
    return true;
}

// A source reaching past the right or upper edge is clipped.
bool XJRGBImage::Insert(const XJRGBImage& source, const XJIntPair* position)
{
    if (&source == this || source.m_iBytesPerPixel != m_iBytesPerPixel)
        return false;
    if (source.m_iWidth <= 0 || source.m_iHeight <= 0 || !source.m_pData)
        return SetError(XJ_ERROR_LOCATION("XJRGBImage::Insert"), kErrNoData);
    const int x = position ? position->first : 0;
    const int y = position ? position->second : 0;
    // An image without pixels fails here too, so the target must be allocated before anything is
    // inserted.
    if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight || !m_pData)
        return SetError(XJ_ERROR_LOCATION("XJRGBImage::Insert"), kErrParameterRange);
    const int bpp = m_iBytesPerPixel;
    // For a target 8 wide and position 6, a source 4 wide contributes 2 columns. The copy below
    // still steps through the source by its full width.
    const int width = std::min(source.m_iWidth, m_iWidth - x);
    const int height = std::min(source.m_iHeight, m_iHeight - y);
    for (int row = 0; row < height; ++row)
    {
        std::memcpy(m_pData + (int64_t(y + row) * m_iWidth + x) * bpp,
                    source.m_pData + int64_t(row) * source.m_iWidth * bpp,
                    static_cast<size_t>(width) * bpp);
    }
    ++m_iChangeCount;
    return true;
}

// Horizontally the other image goes to the right with the top edges level; vertically it goes
// below this one. Both images need pixels of 3 bytes, because the joined image has that width and
// Insert refuses others. On failure this image keeps its pixels.
bool XJRGBImage::Append(const XJRGBImage& other, bool horizontal, int gap,
                        const XJColor& background)
{
    const int w = m_iWidth;
    const int h = m_iHeight;
    const int w2 = other.m_iWidth;
    const int h2 = other.m_iHeight;
    // Added in 64 bits so that two large images cannot wrap before the range check.
    const int64_t newWidth = horizontal ? int64_t(w) + gap + w2 : std::max(w, w2);
    const int64_t newHeight = horizontal ? std::max(h, h2) : int64_t(h) + gap + h2;
    if (newWidth > INT32_MAX || newHeight > INT32_MAX || newWidth < 0 || newHeight < 0)
        return SetError(XJ_ERROR_LOCATION("XJRGBImage::Append"), kErrParameterRange);

    XJRGBImage joined;
    if (!joined.Alloc(static_cast<int>(newWidth), static_cast<int>(newHeight), false))
        return SetAllocError(XJ_ERROR_LOCATION("XJRGBImage::Append"));
    joined.Fill(background);
    // Row 0 is the bottom, so the offset lifts this image to the top. Joined vertically with
    // heights 2 and 3 and a gap of 1, the new height is 6: the other image fills rows 0 to 2, row
    // 3 shows the background and this one starts at row 4.
    const XJIntPair mine(0, static_cast<int>(newHeight) - h);
    const XJIntPair theirs =
        horizontal ? XJIntPair(w + gap, static_cast<int>(newHeight) - h2) : XJIntPair(0, 0);
    if (!joined.Insert(*this, &mine) || !joined.Insert(other, &theirs))
    {
        // Insert records nothing when the pixel widths differ, so there may be no record to pass
        // on.
        if (joined.GetErrorRecord())
            SetErrorFrom(XJ_ERROR_LOCATION("XJRGBImage::Append"), *joined.GetErrorRecord());
        return false;
    }
    // Take the joined pixels over instead of copying them once more.
    delete[] m_pData;
    m_pData = joined.m_pData;
    // Without this the destructor of joined would free the pixels this image now owns.
    joined.m_pData = nullptr;
    m_iWidth = joined.m_iWidth;
    m_iHeight = joined.m_iHeight;
    ++m_iChangeCount;
    return true;
}

// ---------------------------------------------------------------------------
// Files

int XJRGBImage::DetectFormat(const XJString& fileName)
{
    // Recognises a single format by trying to open the file as an SGI image. An unusable name, or
    // a file that does not open that way, gives the DETECT code, which Load reports as an error.
    if (fileName.IsBlank() || !XJFileAccess(fileName, 0))
        return XJ_IMAGE_FORMAT_DETECT;
    XJRawSGIImage* probe = XJRawSGIImageOpen(fileName, true);
    if (!probe)
        return XJ_IMAGE_FORMAT_DETECT;
    XJRawSGIImageClose(probe);
    return XJ_IMAGE_FORMAT_SGI_RGB;
}

bool XJRGBImage::Load(const XJString& fileName, int format, int* info)
{
    if (info)
        *info = 0;
    if (format == XJ_IMAGE_FORMAT_DETECT)
    {
        // A virtual call, so a derived class can recognise more formats without replacing Load.
        format = DetectFormat(fileName);
        if (format == XJ_IMAGE_FORMAT_DETECT)
            return SetError(XJ_ERROR_LOCATION("XJRGBImage::Load"), kErrImageFormatDetect);
    }
    // Set before the file is read, so a failed read also leaves the tag at 1; a failed detection
    // leaves it unchanged.
    m_iTypeTag = 1;
    if (format == XJ_IMAGE_FORMAT_SGI_RGB)
        return XJRawSGIImageGetData(fileName, *this);
    return SetError(XJ_ERROR_LOCATION("XJRGBImage::Load"), kErrUnsupportedImageFormat);
}

bool XJRGBImage::Save(int format, const XJString& fileName)
{
    // Having no pixels, like an unknown format code below, gives false without recording an error,
    // so callers cannot rely on an error record alone.
    if (!m_pData)
        return false;
    if (fileName.IsBlank())
        return SetError(XJ_ERROR_LOCATION("XJRGBImage::Save"), kErrNoFilename);
    const XJIntPair size = GetSize();
    XJString error;
    bool saved = false;
    switch (format)
    {
    case XJ_IMAGE_FORMAT_PPM:
        saved = XJImageSaveRGBDataToPPM(m_pData, size, fileName, &error);
        break;
    case XJ_IMAGE_FORMAT_SGI_RGB:
        saved = XJImageSaveRGBDataToSGIRGB(m_pData, size, fileName, &error);
        break;
    case XJ_IMAGE_FORMAT_TIFF:
        saved = XJImageSaveRGBDataToTIFF(m_pData, size, fileName, &error);
        break;
    case XJ_IMAGE_FORMAT_BMP:
        saved = XJImageSaveRGBDataToBMP(m_pData, size, fileName, m_iBytesPerPixel, &error);
        break;
    case XJ_IMAGE_FORMAT_GIF:
        saved = XJImageSaveRGBDataToGIF(m_pData, size, fileName, &error);
        break;
    case XJ_IMAGE_FORMAT_EPS:
        saved = XJImageSaveRGBDataToEPS(m_pData, size, fileName, m_iBytesPerPixel, &error);
        break;
    default:
        return false;
    }
    // The writers' reason (a refused name, a full disk) goes with the image.
    if (!saved && !error.IsBlank())
        SetErrorText(XJ_ERROR_LOCATION("XJRGBImage::Save"), kErrFileWrite, error);
    return saved;
}
