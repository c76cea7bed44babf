/*
 * Turns a numbered run of PPM pictures into an MPEG-1 video with the FFmpeg libraries, using
 * libswscale for the colour conversion. XJMpegEncode puts an Encoder on the stack, and its Run
 * loops over the frames: name the file, read and parse it, convert RGB to YUV, send it to the
 * codec and drain the finished packets into the output. Failures travel back as XJMPEG codes,
 * which XJMpegGetErrorText turns into text. The progress and abort hooks are file-wide globals
 * read once per frame, so they must be set before encoding starts. XJMpegCheckParameters is a
 * separate step the caller makes beforehand; encoding does not call it.
 */
#include "XJMpeg.h"

#include "XJOAnimationExport.h"
#include "XJOString.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <string>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace xj_mpeg_impl
{

const int kInterfaceVersion = 3;
// The highest bit rate XJMpegCheckParameters lets pass, in bits per second; exactly this value
// still passes.
const float kMaxBitRate = 1.04e8f;

// Null means that Run prints its progress through XJMpegPrintProgress instead.
XJMpegProgressCallback g_progress = nullptr;
// Null means that Run does not ask and cannot be aborted.
XJMpegAbortCallback g_abort = nullptr;

struct ErrorText
{
    int code;
    const char* text;
};

const ErrorText kErrorTexts[] = {
    {XJMPEG_OK, "Done writing MPEG sequence!"},
    {XJMPEG_ABORTED, "MPEG generation aborted by user."},
    {XJMPEG_SEQUENCE_ERROR, "Problems generating sequence!"},
    {XJMPEG_NO_MEMORY, "Not enough memory!"},
    {XJMPEG_PARAMETER_ERROR, "Parameters out of range!"},
    {XJMPEG_SIZE_ERROR, "Image size parameters out of range!"},
    {XJMPEG_GOP_ERROR, "Illegal number of frames in GOP!"},
    {XJMPEG_PFRAME_ERROR, "Illegal values for P-frame distance!"},
    {XJMPEG_BITRATE_ERROR, "Illegal target bit rate specified!"},
    {XJMPEG_PROFILE_ERROR, "Profile/level errors!"},
    {XJMPEG_READ_ERROR, "Problems reading files!"},
    {XJMPEG_WRITE_ERROR, "Problems writing files!"},
    {XJMPEG_OUTPUT_ERROR, "Problems writing to specified MPEG output file!"}};

// A record's string may come without its terminator: never read past it.
std::string Field(const char (&text)[256])
{
    // Of 256 bytes without a terminator the first 255 are taken.
    return std::string(text, strnlen(text, 255));
}

// Append mode tests for write permission without truncating what is there. It creates a missing
// file, so callers ask Exists first.
bool CanAppend(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "ab");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// Gives an empty string when the formatter refuses the pattern, which callers treat as no file.
// With "frame%d" and 7 the result is "frame7.ppm".
std::string FrameName(const std::string& pattern, int number)
{
    const XJString name =
        XJAnimationExporter::FormatSequenceName(XJString(pattern.c_str()), number);
    if (name.IsEmpty())
        return std::string();
    return std::string(~name) + ".ppm";
}

// On true, pos is inside the data and on a byte that is neither space nor comment, so the caller
// may read data[pos] unchecked. On false the data ran out.
bool SkipSpaceAndComments(const unsigned char* data, long size, long& pos)
{
    while (pos < size)
    {
        const unsigned char c = data[pos];
        if (c == '#')
        {
            // Stops on the line end itself, which the next round skips as ordinary white space.
            while (pos < size && data[pos] != '\n' && data[pos] != '\r')
                ++pos;
        }
        else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
            ++pos;
        else
            return true;
    }
    return false;
}

// Reads one decimal header number and leaves pos on the first byte after its digits. On failure
// value keeps what it held.
bool ReadNumber(const unsigned char* data, long size, long& pos, int& value)
{
    if (!SkipSpaceAndComments(data, size, pos) || data[pos] < '0' || data[pos] > '9')
        return false;
    long v = 0;
    while (pos < size && data[pos] >= '0' && data[pos] <= '9')
    {
        v = v * 10 + (data[pos] - '0');
        // Tested after every digit, so a long run of digits cannot overflow v: "65536" is refused
        // at its last digit, when v goes from 6553 to 65536.
        if (v > 65535)
            return false;
        ++pos;
    }
    value = int(v);
    return true;
}

// Everything the encoder holds for one run; freed whatever the result.
class Encoder
{
  public:
    // Run may return at any step, so each member may still be null here. The stream has no call of
    // its own because the format context owns it.
    ~Encoder()
    {
        if (m_pSws)
            sws_freeContext(m_pSws);
        av_frame_free(&m_pFrame);
        av_packet_free(&m_pPacket);
        avcodec_free_context(&m_pCodec);
        if (m_pFormat)
        {
            // Run closes pb itself on success, and avio_closep nulls the pointer, so this closes
            // the file only after an early return.
            if (m_pFormat->pb)
                avio_closep(&m_pFormat->pb);
            avformat_free_context(m_pFormat);
        }
        if (m_pStatistics)
            std::fclose(m_pStatistics);
    }

    // One call per object: it allocates straight into the members without freeing earlier
    // contents.
    int Run(const XJMpegParameters& p);

  private:
    int Drain();
    int Send(AVFrame* frame);

    AVFormatContext* m_pFormat = nullptr;
    AVStream* m_pStream = nullptr;
    AVCodecContext* m_pCodec = nullptr;
    AVFrame* m_pFrame = nullptr;
    AVPacket* m_pPacket = nullptr;
    SwsContext* m_pSws = nullptr;
    FILE* m_pStatistics = nullptr;
    // Sum of the packet sizes the codec delivered, for the statistics file.
    long m_iBytes = 0;
};

// Writes out every packet the codec has ready. EAGAIN (the codec wants more input) and EOF (fully
// flushed) are both the normal end of the loop.
int Encoder::Drain()
{
    for (;;)
    {
        const int r = avcodec_receive_packet(m_pCodec, m_pPacket);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return XJMPEG_OK;
        if (r < 0)
            return XJMPEG_SEQUENCE_ERROR;
        // The codec stamps packets in its own time base, while avformat_write_header may have
        // changed the stream's.
        av_packet_rescale_ts(m_pPacket, m_pCodec->time_base, m_pStream->time_base);
        m_pPacket->stream_index = m_pStream->index;
        // Must be read before the write, which takes over the packet's data and leaves it blank.
        m_iBytes += m_pPacket->size;
        const int w = av_interleaved_write_frame(m_pFormat, m_pPacket);
        av_packet_unref(m_pPacket);
        if (w < 0)
            return XJMPEG_OUTPUT_ERROR;
    }
}

// One frame in may give no packet or several, since B-frames wait for a later frame. A null frame
// starts the flush, and Drain then runs to EOF.
int Encoder::Send(AVFrame* frame)
{
    if (avcodec_send_frame(m_pCodec, frame) < 0)
        return XJMPEG_SEQUENCE_ERROR;
    return Drain();
}

int Encoder::Run(const XJMpegParameters& p)
{
    const std::string pattern = Field(p.m_szFramePattern);
    const std::string output = Field(p.m_szOutputFile);
    const int w = p.m_iWidth;
    const int h = p.m_iHeight;
    // The distance is tested before it divides. A GOP of 12 with distance 3 passes; 10 with 3
    // leaves 1 and is refused.
    if (p.m_iFramesInGop < 1 || p.m_iPFrameDistance < 1 ||
        p.m_iFramesInGop % p.m_iPFrameDistance != 0)
        return XJMPEG_PARAMETER_ERROR;
    // The negated comparison also refuses a NaN bit rate.
    if (w < 16 || h < 16 || w > 4095 || h > 4095 || !(p.m_fBitRate > 0.0f))
        return XJMPEG_PARAMETER_ERROR;
    // A pattern that does not name frames is a parameter out of range, told
    // before the output file exists.
    if (FrameName(pattern, p.m_iFirstFrame).empty())
        return XJMPEG_PARAMETER_ERROR;

    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
    if (!codec)
        return XJMPEG_PROFILE_ERROR;
    if (avformat_alloc_output_context2(&m_pFormat, nullptr, "mpeg1video", output.c_str()) < 0 ||
        !m_pFormat)
        return XJMPEG_NO_MEMORY;
    m_pStream = avformat_new_stream(m_pFormat, nullptr);
    m_pCodec = avcodec_alloc_context3(codec);
    m_pFrame = av_frame_alloc();
    m_pPacket = av_packet_alloc();
    if (!m_pStream || !m_pCodec || !m_pFrame || !m_pPacket)
        return XJMPEG_NO_MEMORY;
    m_pCodec->width = w;
    m_pCodec->height = h;
    // Fixed at 25 frames a second, and a frame's pts is its index in this unit: 50 frames play for
    // 2 seconds.
    m_pCodec->time_base = AVRational{1, 25};
    m_pCodec->framerate = AVRational{25, 1};
    m_pCodec->gop_size = p.m_iFramesInGop;
    // A distance of 3 between P-frames leaves room for 2 B-frames; a distance of 1 means none.
    m_pCodec->max_b_frames = p.m_iPFrameDistance - 1;
    m_pCodec->pix_fmt = AV_PIX_FMT_YUV420P;
    m_pCodec->bit_rate = int64_t(double(p.m_fBitRate));
    // Has to be set before avcodec_open2, which reads the flags.
    if (m_pFormat->oformat->flags & AVFMT_GLOBALHEADER)
        m_pCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(m_pCodec, codec, nullptr) < 0)
        return XJMPEG_PARAMETER_ERROR;
    // Copied after opening, because opening the codec can fill in further parameters such as
    // extradata.
    if (avcodec_parameters_from_context(m_pStream->codecpar, m_pCodec) < 0)
        return XJMPEG_NO_MEMORY;
    m_pStream->time_base = m_pCodec->time_base;

    // From here on an existing output file is overwritten; the failures above leave it untouched.
    if (avio_open(&m_pFormat->pb, output.c_str(), AVIO_FLAG_WRITE) < 0)
        return XJMPEG_OUTPUT_ERROR;
    if (avformat_write_header(m_pFormat, nullptr) < 0)
        return XJMPEG_OUTPUT_ERROR;

    // av_frame_get_buffer works out the plane sizes from these three fields, so they come first.
    m_pFrame->format = AV_PIX_FMT_YUV420P;
    m_pFrame->width = w;
    m_pFrame->height = h;
    if (av_frame_get_buffer(m_pFrame, 0) < 0)
        return XJMPEG_NO_MEMORY;
    // Source and target have the same size, so only the pixel format changes.
    m_pSws = sws_getContext(w, h, AV_PIX_FMT_RGB24, w, h, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr,
                            nullptr, nullptr);
    if (!m_pSws)
        return XJMPEG_NO_MEMORY;
    if (p.m_bWriteStatistics)
    {
        m_pStatistics = std::fopen(Field(p.m_szStatisticsFile).c_str(), "w");
        if (!m_pStatistics)
            return XJMPEG_WRITE_ERROR;
    }

    std::vector<unsigned char> rgb;
    try
    {
        // Three bytes a pixel without row padding: 320 x 240 takes 230400 bytes.
        rgb.resize(size_t(w) * size_t(h) * 3);
    }
    catch (...)
    {
        return XJMPEG_NO_MEMORY;
    }
    for (int i = 0; i < p.m_iNumFrames; ++i)
    {
        char text[64];
        std::snprintf(text, sizeof text, "Encoding frame %d of %d...", i + 1, p.m_iNumFrames);
        if (g_progress)
            g_progress(unsigned(i + 1), text);
        else
            XJMpegPrintProgress(unsigned(i + 1), text);
        // Only the low byte of the answer counts, and only the value 1 aborts: 0x101 does, 2 does
        // not. The part of the output written so far stays on disk.
        if (g_abort && (g_abort() & 0xff) == 1)
            return XJMPEG_ABORTED;
        const int number = p.m_iFirstFrame + i;
        // A damaged picture or one of another size fails here just like a missing file. If the
        // first frame is 10 and 12 fails, 11 and then 10 are tried.
        bool read = XJMpegReadPPM(FrameName(pattern, number).c_str(), w, h, rgb.data());
        // A frame that is not there is stood in for by the nearest earlier
        // one, unless every frame is required; the first has no stand-in.
        if (!read && i > 0 && !p.m_bRequireAllFrames)
            for (int k = number - 1; k >= p.m_iFirstFrame && !read; --k)
                read = XJMpegReadPPM(FrameName(pattern, k).c_str(), w, h, rgb.data());
        if (!read)
            return XJMPEG_READ_ERROR;
        // The codec may still hold a reference to the last picture for reordering. This gives the
        // frame a fresh buffer in that case, so that scaling does not overwrite a picture still to
        // be encoded.
        if (av_frame_make_writable(m_pFrame) < 0)
            return XJMPEG_NO_MEMORY;
        const uint8_t* src[1] = {rgb.data()};
        const int stride[1] = {3 * w};
        sws_scale(m_pSws, src, stride, 0, h, m_pFrame->data, m_pFrame->linesize);
        m_pFrame->pts = i;
        const int r = Send(m_pFrame);
        if (r != XJMPEG_OK)
            return r;
    }
    // Flushes the frames the codec still holds back; without it the last pictures would be
    // missing. It has to come before the trailer.
    int r = Send(nullptr);
    if (r != XJMPEG_OK)
        return r;
    if (av_write_trailer(m_pFormat) < 0)
        return XJMPEG_OUTPUT_ERROR;
    // Closed here rather than left to the destructor, so that an error on the last buffered bytes
    // is still reported.
    if (avio_closep(&m_pFormat->pb) < 0)
        return XJMPEG_OUTPUT_ERROR;
    if (m_pStatistics)
    {
        std::fprintf(m_pStatistics,
                     "frames %d\nsize %d x %d\nN %d M %d\nbit rate %.0f\nbytes %ld\n",
                     p.m_iNumFrames, w, h, p.m_iFramesInGop, p.m_iPFrameDistance,
                     double(p.m_fBitRate), m_iBytes);
        // Buffered text may reach the disk only at fclose, so its result decides. The pointer is
        // nulled before any return to keep the destructor from closing the file again.
        const bool ok = std::fclose(m_pStatistics) == 0;
        m_pStatistics = nullptr;
        if (!ok)
            return XJMPEG_WRITE_ERROR;
    }
    return XJMPEG_OK;
}

} // namespace xj_mpeg_impl

int XJMpegInit()
{
    // The library's own lines would reach the user's terminal per frame.
    av_log_set_level(AV_LOG_QUIET);
    return xj_mpeg_impl::kInterfaceVersion;
}

// The first test that fails decides the code. The distance is checked before the GOP test divides
// by it.
int XJMpegCheckParameters(const XJMpegParameters& p, bool checkFrames, bool checkOutput)
{
    if (p.m_iWidth < 16 || p.m_iWidth > 4096 || p.m_iHeight < 16 || p.m_iHeight > 4096)
        return XJMPEG_SIZE_ERROR;
    if (p.m_iPFrameDistance < 1 || p.m_iPFrameDistance > 3)
        return XJMPEG_PFRAME_ERROR;
    if (p.m_iFramesInGop < 1 || p.m_iFramesInGop % p.m_iPFrameDistance != 0)
        return XJMPEG_GOP_ERROR;
    if (!(p.m_fBitRate > 0.0f) || p.m_fBitRate > xj_mpeg_impl::kMaxBitRate)
        return XJMPEG_BITRATE_ERROR;
    // Without the all-frames demand a gap is filled by an earlier picture, so there is nothing to
    // test. The files are only opened here, not parsed.
    if (checkFrames && p.m_bRequireAllFrames)
    {
        const std::string pattern = xj_mpeg_impl::Field(p.m_szFramePattern);
        for (int i = 0; i < p.m_iNumFrames; ++i)
        {
            const std::string name = xj_mpeg_impl::FrameName(pattern, p.m_iFirstFrame + i);
            FILE* file = name.empty() ? nullptr : std::fopen(name.c_str(), "rb");
            if (!file)
                return XJMPEG_READ_ERROR;
            std::fclose(file);
        }
    }
    if (checkOutput)
    {
        const std::string output = xj_mpeg_impl::Field(p.m_szOutputFile);
        const size_t slash = output.find_last_of("/\\");
        // "out/a.mpg" gives the folder "out/", and a bare "a.mpg" the current one.
        std::string folder = ".";
        if (slash != std::string::npos && slash + 1 <= 254)
            folder = output.substr(0, slash + 1);
        if (access(folder.c_str(), W_OK) != 0)
            return XJMPEG_OUTPUT_ERROR;
        // A missing output file is fine once the folder is writable. Asking Exists first keeps the
        // check from creating the file.
        if (output.empty() || (xj_mpeg_impl::Exists(output) && !xj_mpeg_impl::CanAppend(output)))
            return XJMPEG_OUTPUT_ERROR;
        const std::string statistics = xj_mpeg_impl::Field(p.m_szStatisticsFile);
        if (p.m_bWriteStatistics && xj_mpeg_impl::Exists(statistics) &&
            !xj_mpeg_impl::CanAppend(statistics))
            return XJMPEG_WRITE_ERROR;
    }
    return XJMPEG_OK;
}

int XJMpegEncode(const XJMpegParameters& parameters)
{
    // Its destructor frees the codec and closes the files on whichever path Run returns.
    xj_mpeg_impl::Encoder encoder;
    return encoder.Run(parameters);
}

bool XJMpegGetErrorText(int code, char* buffer, int length)
{
    const char* text = "Unrecognized error!!!";
    bool known = false;
    for (const xj_mpeg_impl::ErrorText& entry : xj_mpeg_impl::kErrorTexts)
        if (entry.code == code)
        {
            text = entry.text;
            known = true;
            break;
        }
    // Cut to fit and terminated: a short buffer must not leave the caller
    // reading past it.
    if (buffer && length > 0)
    {
        // One byte is kept for the terminator: a length of 5 turns "Not enough memory!" into "Not
        // " and the zero.
        const size_t n = std::min(std::strlen(text), size_t(length - 1));
        std::memcpy(buffer, text, n);
        buffer[n] = '\0';
    }
    return known;
}

void XJMpegSetProgressCallback(XJMpegProgressCallback callback)
{
    xj_mpeg_impl::g_progress = callback;
}

void XJMpegSetAbortCallback(XJMpegAbortCallback callback)
{
    xj_mpeg_impl::g_abort = callback;
}

long XJMpegPrintProgress(unsigned int frame, const char* text)
{
    // The line break comes first, so the text stays on an unfinished line; the flush makes it
    // appear at once.
    std::printf("\nXJMpeg: %s (curr frame: %u)", text ? text : "", frame);
    std::fflush(stdout);
    return 1;
}

// An abort hook that lets every encoding run to its end.
long XJMpegNoAbort()
{
    return 0;
}

bool XJMpegFrameFileName(const char* pattern, int number, char* out, int length)
{
    const std::string name = xj_mpeg_impl::FrameName(pattern ? pattern : "", number);
    if (!out || length <= 0)
        return false;
    // A name that does not fit gives an empty string, not a cut one that could name another file.
    // "frame7.ppm" has 10 characters and needs a length of 11.
    if (name.empty() || name.size() >= size_t(length))
    {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out, name.c_str(), name.size() + 1);
    return true;
}

// Every check comes before the first write to rgb, so a refused picture leaves the buffer as it
// was.
bool XJMpegParsePPM(const unsigned char* data, long size, int width, int height, unsigned char* rgb)
{
    if (!data || size < 2 || data[0] != 'P' || data[1] != '6')
        return false;
    long pos = 2;
    int w = 0, h = 0, maxval = 0;
    if (!xj_mpeg_impl::ReadNumber(data, size, pos, w) ||
        !xj_mpeg_impl::ReadNumber(data, size, pos, h) ||
        !xj_mpeg_impl::ReadNumber(data, size, pos, maxval))
        return false;
    if (w != width || h != height || maxval < 1 || maxval > 255)
        return false;
    // Exactly one whitespace byte ends the header.
    if (pos >= size)
        return false;
    // Skipping further white space would swallow pixel bytes that happen to have such a value.
    ++pos;
    const long bytes = long(w) * long(h) * 3;
    if (size - pos < bytes)
        return false;
    // Smaller ranges are stretched to 0..255: with maxval 15 a 7 becomes 7 * 255 / 15 = 119. A
    // byte above maxval, say 200, is first cut to 15 and becomes 255.
    if (maxval == 255)
        std::memcpy(rgb, data + pos, size_t(bytes));
    else
        for (long i = 0; i < bytes; ++i)
            rgb[i] =
                static_cast<unsigned char>(std::min(int(data[pos + i]), maxval) * 255 / maxval);
    return true;
}

bool XJMpegReadPPM(const char* fileName, int width, int height, unsigned char* rgb)
{
    if (!fileName || !*fileName || width <= 0 || height <= 0)
        return false;
    FILE* file = std::fopen(fileName, "rb");
    if (!file)
        return false;
    // The header is short; the picture must follow it in full.
    const long wanted = long(width) * long(height) * 3 + 512;
    std::vector<unsigned char> bytes;
    try
    {
        bytes.resize(size_t(wanted));
    }
    catch (...)
    {
        std::fclose(file);
        return false;
    }
    // A short read is no error by itself: the parser gets the true count and refuses an incomplete
    // picture. A header longer than the 512 spare bytes pushes the last pixels out of the buffer
    // and is refused the same way.
    const size_t n = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return XJMpegParsePPM(bytes.data(), long(n), width, height, rgb);
}
