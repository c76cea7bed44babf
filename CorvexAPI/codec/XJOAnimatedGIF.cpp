/*
 * Joins numbered single-image GIF files into one animated GIF. XJSaveAnimatedGIF checks the name
 * pattern, stores the run's settings in a shared global and merges the frames in order; each is
 * read whole, rebuilt in memory and appended to the output. The first frame supplies the header
 * and global colour table, later ones carry their colours as local tables. The image data is
 * copied without recompression, and its codes are followed only to learn where the image ends. A
 * comment and the trailer close the file.
 */
#include "XJOAnimatedGIF.h"

#include "XJOAllocation.h"
#include "XJOErrorCodes.h"

#include "XJOInfoHandler.h"
#include "XJOOutputFile.h"

#include <cstring>
#include <new>
#include <vector>

namespace XJAnimatedGIFImpl
{
const int kMaxCodes = 4100;

// One run at a time: the merger reads its settings from here.
struct RunSettings
{
    bool loop = false;
    // Goes into the file as it is, where 0 means endless; whether to loop at all is therefore a
    // separate flag.
    int loopCount = 0;
    bool transparent = false;
    int transparentIndex = 0;
    // In hundredths of a second, the unit of the GIF control block.
    int delay = 0;
};
// Filled by XJSaveAnimatedGIF before its first frame; a direct call of XJGifMergeImage works with
// whatever the last run left, or with these defaults.
RunSettings g_settings;

// The pattern reaches printf, and callers build it from the user's folder:
// only one integer conversion (flags, width and precision allowed) and "%%".
bool IsFramePattern(const char* p)
{
    int conversions = 0;
    for (; *p; ++p)
    {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        bool alternate = false;
        // The test of *p is needed because strchr also finds the terminating zero. In "%03d" the 0
        // is taken here as a flag, the 3 below as the width, and d ends the conversion.
        while (*p && std::strchr("-+ #0", *p))
            alternate |= *p++ == '#';
        for (int digits = 0; *p >= '0' && *p <= '9'; ++p)
            if (++digits > 4)
                return false;
        if (*p == '.')
        {
            ++p;
            for (int digits = 0; *p >= '0' && *p <= '9'; ++p)
                if (++digits > 4)
                    return false;
        }
        // '#' has a meaning only for the octal and hexadecimal forms.
        if (!*p || !std::strchr(alternate ? "oxX" : "diouxX", *p))
            return false;
        ++conversions;
    }
    // "f%03d.gif" passes; "f.gif", "%d_%d", "%s", "%ld" and "%*d" do not, since exactly one int is
    // passed to the format.
    return conversions == 1;
}

bool ReadFrame(const XJString& name, std::vector<uint8_t>& bytes)
{
    FILE* file = name.IsBlank() ? nullptr : std::fopen(~name, "rb");
    if (!file)
        return false;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    // An empty file also gives true; MergeFrame then refuses it for lack of a header.
    return true;
}

// Low byte first, as GIF stores its numbers: 300 becomes 0x2C, 0x01. Bits above the sixteenth are
// dropped.
void Put16(std::vector<uint8_t>& out, int value)
{
    out.push_back(static_cast<uint8_t>(value & 0xff));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
}

// Follows the LZW codes of the image data as a decoder would, only to find
// where the end code is. True when it was found within the data.
class CodeStreamWalker
{
  public:
    explicit CodeStreamWalker(int minCodeSize) : m_clear(1 << minCodeSize), m_minSize(minCodeSize)
    {
        for (int i = 0; i < m_clear; ++i)
            m_lengths[i] = 1;
        Reset();
    }

    // False when the stream is broken; Done() tells whether the end came.
    bool Feed(uint8_t byte)
    {
        // Codes are packed from the lowest bit up and may straddle bytes. Fewer than 12 bits
        // remain between calls, so 8 more fit the accumulator easily.
        m_accumulator |= uint32_t(byte) << m_bits;
        m_bits += 8;
        while (!m_done && m_bits >= m_width)
        {
            const int code = static_cast<int>(m_accumulator & ((1u << m_width) - 1));
            m_accumulator >>= m_width;
            m_bits -= m_width;
            if (!Take(code))
                return false;
        }
        return true;
    }

    bool Done() const { return m_done; }

  private:
    void Reset()
    {
        // With a minimum size of 2, the clear code is 4, the end code 5, the first free code 6 and
        // the width 3 bits. The accumulator stays untouched, because bits after a clear code
        // belong to the next code.
        m_width = m_minSize + 1;
        m_next = m_clear + 2;
        m_prev = -1;
    }

    bool Take(int code)
    {
        if (code == m_clear)
        {
            Reset();
            return true;
        }
        if (code == m_clear + 1)
        {
            m_done = true;
            return true;
        }
        // A code equal to m_next is legal: it names the string about to be added, one longer than
        // the previous one. Right after a clear only a plain colour code can come.
        if (code > kMaxCodes || code > m_next || (m_prev < 0 && code >= m_clear))
            return false;
        int length = 0;
        if (code < m_next)
            length = m_lengths[code];
        else if (m_prev >= 0)
            length = m_lengths[m_prev] + 1;
        else
            return false;
        if (length > kMaxCodes)
            return false;
        // The first code after a clear adds no entry. Once 4096 entries exist the table stays
        // frozen at 12 bits until the next clear code.
        if (m_prev >= 0 && m_next < 4096)
        {
            m_lengths[m_next++] = m_lengths[m_prev] + 1;
            // The width must grow at the same moment as the encoder's: from 3 to 4 bits when
            // m_next reaches 8. A step too early or late would misread everything that follows.
            if (m_next >= (1 << m_width) && m_width < 12)
                ++m_width;
        }
        m_prev = code;
        return true;
    }

    int m_clear;
    int m_minSize;
    int m_width = 0;
    int m_next = 0;
    int m_prev = -1;
    bool m_done = false;
    uint32_t m_accumulator = 0;
    int m_bits = 0;
    // The string length for each code, not the string itself; following the stream needs no
    // pixels.
    int m_lengths[4097] = {};
};

// Appends one frame to out and returns 0 or kErrFileRead. For the first frame out must come in
// empty, as the header is patched by its position. After a failure out keeps what was built so
// far.
int MergeFrame(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, bool first)
{
    size_t pos = 0;
    // pos never passes the end, so the subtraction cannot wrap; have() must be asked before each
    // advance to keep it so.
    auto have = [&](size_t n) { return n <= in.size() - pos; };
    if (!have(13))
        return kErrFileRead;
    const uint8_t screenFlags = in[10];
    // Three bytes per colour: flags 0xF7 give 3 << 8 = 768 bytes, for 256 colours.
    const size_t globalTable = (screenFlags & 0x80) ? 3u << ((screenFlags & 7) + 1) : 0;
    pos = 13;
    if (!have(globalTable))
        return kErrFileRead;
    const uint8_t* table = in.data() + pos;
    if (first)
    {
        out.insert(out.end(), in.begin(), in.begin() + 13);
        // Turns an 87a signature into 89a, the version that knows the extension blocks written
        // below.
        out[4] = '9';
        out.insert(out.end(), table, table + globalTable);
    }
    pos += globalTable;
    while (pos < in.size() && in[pos] != 0x2C)
        ++pos;
    if (pos >= in.size())
        return kErrFileRead;
    ++pos;
    if (!have(9))
        return kErrFileRead;

    const RunSettings& s = g_settings;
    // The loop block belongs to the whole animation, so it is written once, ahead of the first
    // image.
    if (first && s.loop)
    {
        const uint8_t head[3] = {0x21, 0xFF, 11};
        out.insert(out.end(), head, head + 3);
        // One array: the two ends of an iterator pair must be the same object.
        static const char kAppId[] = "NETSCAPE2.0";
        out.insert(out.end(), kAppId, kAppId + 11);
        out.push_back(3);
        out.push_back(1);
        Put16(out, s.loopCount);
        out.push_back(0);
    }
    // Method 2 clears the frame's area before the next is drawn; otherwise old pixels would show
    // through the transparent ones. With transparency and no delay the flags byte is 2 * 4 + 1 =
    // 9.
    const int disposal = s.transparent ? 2 : 0;
    if (s.delay != 0 || s.transparent)
    {
        out.push_back(0x21);
        out.push_back(0xF9);
        out.push_back(4);
        out.push_back(static_cast<uint8_t>((s.delay != 0 ? 0x80 : 0) | (disposal * 4) |
                                           (s.transparent ? 1 : 0)));
        Put16(out, s.delay);
        out.push_back(static_cast<uint8_t>(s.transparentIndex));
        out.push_back(0);
    }
    out.push_back(0x2C);
    // Position and size go out unchanged; the ninth byte, the flags, may have to be altered first.
    out.insert(out.end(), in.begin() + long(pos), in.begin() + long(pos) + 8);
    const uint8_t imageFlags = in[pos + 8];
    pos += 9;
    if (imageFlags & 0x80)
    {
        // A table of the frame's own: flags and table as they are.
        const size_t localTable = 3u << ((imageFlags & 7) + 1);
        if (!have(localTable))
            return kErrFileRead;
        out.push_back(imageFlags);
        out.insert(out.end(), in.begin() + long(pos), in.begin() + long(pos + localTable));
        pos += localTable;
    }
    else
    {
        // The output has only the first frame's global table, so a later frame takes its own along
        // as a local one. Image flags 0x40 with screen flags 0xF7 give 0x47, then 0xC7 with the
        // local bit; interlacing is kept.
        uint8_t flags = static_cast<uint8_t>((imageFlags & ~7) | (screenFlags & 7));
        const bool local = !first && globalTable > 0;
        if (local)
            flags |= 0x80;
        out.push_back(flags);
        if (local)
            out.insert(out.end(), table, table + globalTable);
    }

    if (!have(1))
        return kErrFileRead;
    const int minCodeSize = in[pos++];
    // Codes start one bit wider than this, so 11 already reaches the 12-bit limit.
    if (minCodeSize < 2 || minCodeSize > 11)
        return kErrFileRead;
    out.push_back(static_cast<uint8_t>(minCodeSize));
    CodeStreamWalker walker(minCodeSize);
    while (!walker.Done())
    {
        if (!have(1))
            return kErrFileRead;
        const size_t count = in[pos++];
        // An empty sub-block before the end code means that the image data was cut short.
        if (count == 0 || !have(count))
            return kErrFileRead;
        // The whole sub-block goes out, so its count stays true.
        out.push_back(static_cast<uint8_t>(count));
        out.insert(out.end(), in.begin() + long(pos), in.begin() + long(pos + count));
        for (size_t i = 0; i < count && !walker.Done(); ++i)
            if (!walker.Feed(in[pos + i]))
                return kErrFileRead;
        pos += count;
    }
    // Copying stops at the sub-block with the end code, so the terminator is written here;
    // whatever follows in the frame's file is left out.
    out.push_back(0);
    return 0;
}
} // namespace XJAnimatedGIFImpl

int XJGifMergeImage(FILE* output, const XJString& frameFileName, bool first)
{
    // The frame's buffers are the only growth here: running out of memory
    // for them is the allocation error, with nothing of the frame written.
    try
    {
        std::vector<uint8_t> frame;
        // A missing output stream is reported with the same code as an unreadable frame.
        if (!output || !XJAnimatedGIFImpl::ReadFrame(frameFileName, frame))
            return kErrFileOpen;
        std::vector<uint8_t> out;
        const int result = XJAnimatedGIFImpl::MergeFrame(frame, out, first);
        // What was built goes out even on failure: the file is left as far as it got.
        if (!out.empty() && std::fwrite(out.data(), 1, out.size(), output) != out.size())
            return kErrFileWrite;
        return result;
    }
    catch (const std::bad_alloc&)
    {
        XJNoteAllocationFailure();
        return kErrAllocationFailed;
    }
}

int XJSaveAnimatedGIF(const XJString& pattern, int count, bool loopForever, int loopCount,
                      bool transparent, int transparentIndex, int delay,
                      const XJString& outputFileName, XJProgress* progress)
{
    // Checked before the output is begun, because the pattern later serves as a printf format.
    if (!XJAnimatedGIFImpl::IsFramePattern(~pattern))
        return kErrIllegalParameters;
    // The animation is put in place only when it was written whole: a
    // frame that fails, a cancel or a full disk leave what stood there.
    XJOutputFile out(outputFileName);
    FILE* output = !outputFileName.IsBlank() && out.Begin() ? out.GetStream() : nullptr;
    if (!output)
        return kErrFileCreation;
    XJAnimatedGIFImpl::g_settings.loop = loopForever || loopCount > 0;
    // Endless looping overrides the count with 0. Without it a count of 3 is written as 3, and 0
    // or less writes no loop block.
    XJAnimatedGIFImpl::g_settings.loopCount = loopForever ? 0 : loopCount;
    XJAnimatedGIFImpl::g_settings.transparent = transparent;
    XJAnimatedGIFImpl::g_settings.transparentIndex = transparentIndex;
    XJAnimatedGIFImpl::g_settings.delay = delay;

    XJProgress::SetPercent(progress, 0);
    XJProgress::Message(progress, "Saving animated GIF file...");
    for (int i = 0; i < count; ++i)
    {
        XJProgress::Message(progress, "Saving animated GIF file... (%d of %d)", i + 1, count);
        XJProgress::SetStep(progress, i + 1, count);
        char name[1024];
        // File numbers start at 0, though the message counts from 1. snprintf returns the length
        // it needed, so 1024 or more means a cut name, which must not be opened.
        const int length = std::snprintf(name, sizeof name, ~pattern, i);
        const int result = (length < 0 || length >= int(sizeof name))
                               ? kErrFileOpen
                               : XJGifMergeImage(output, XJString(name), i == 0);
        if (result != 0)
            return result;
        // Asked after each frame, the last included, so a late cancel still discards the result.
        if (XJProgress::IsCancelled(progress))
        {
            XJProgress::Message(progress, "Animated GIF file generation aborted");
            return kErrAbortedByUser;
        }
    }
    bool written = true;
    if (count > 0)
    {
        static const char kComment[] = "GIF anim from CorvexAPI";
        // 23 is the length of the comment text and stands again in the fwrite below; all must
        // change together.
        const uint8_t head[3] = {0x21, 0xFE, 23};
        const uint8_t tail[2] = {0, 0x3B};
        written = std::fwrite(head, 1, 3, output) == 3 &&
                  std::fwrite(kComment, 1, 23, output) == 23 &&
                  std::fwrite(tail, 1, 2, output) == 2;
    }
    // Full progress is reported only after this succeeds.
    if (!out.Commit(written))
        return kErrFileWrite;
    XJProgress::SetPercent(progress, 100);
    XJProgress::Message(progress, "Done saving animated GIF file.");
    return 0;
}
