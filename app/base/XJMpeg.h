// The MPEG encoder behind the animation export: a numbered sequence of PPM
// frames becomes an MPEG-1 video. The caller fills one parameter record; the
// adapter checks it before anything is written, reports every failure as a
// negative code with a fixed text (nothing ends the process) and offers a
// progress hook and an abort hook. One encoding at a time, main thread only.
#ifndef XJMPEG_H
#define XJMPEG_H

#include <cstdint>

struct XJMpegParameters
{
    int32_t m_iNumFrames = 0;
    int32_t m_iFirstFrame = 0;
    int32_t m_iFramesInGop = 1;    // N
    int32_t m_iPFrameDistance = 1; // M
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    float m_fBitRate = 1152000.0f;
    bool m_bRequireAllFrames = false;
    bool m_bWriteStatistics = false;
    // One "%d" for the frame number ("%%" for a percent sign), without
    // ".ppm", which is appended.
    char m_szFramePattern[256] = {0};
    char m_szOutputFile[256] = {0};
    char m_szStatisticsFile[256] = {0};
};

enum
{
    XJMPEG_OK = 1,
    XJMPEG_ABORTED = -1,
    XJMPEG_SEQUENCE_ERROR = -10,
    XJMPEG_NO_MEMORY = -11,
    XJMPEG_PARAMETER_ERROR = -20,
    XJMPEG_SIZE_ERROR = -21,
    XJMPEG_GOP_ERROR = -22,
    XJMPEG_PFRAME_ERROR = -23,
    XJMPEG_BITRATE_ERROR = -24,
    XJMPEG_PROFILE_ERROR = -30,
    XJMPEG_READ_ERROR = -31,
    XJMPEG_WRITE_ERROR = -32,
    XJMPEG_OUTPUT_ERROR = -33
};

typedef long (*XJMpegProgressCallback)(unsigned int frame, const char* text);
typedef long (*XJMpegAbortCallback)();

// The adapter's interface version.
int XJMpegInit();
int XJMpegCheckParameters(const XJMpegParameters& parameters, bool checkFrames, bool checkOutput);
int XJMpegEncode(const XJMpegParameters& parameters);
// Always terminated within length bytes (length 0 writes nothing); false for
// an unknown code, which gets "Unrecognized error!!!".
bool XJMpegGetErrorText(int code, char* buffer, int length);
void XJMpegSetProgressCallback(XJMpegProgressCallback callback);
void XJMpegSetAbortCallback(XJMpegAbortCallback callback);
long XJMpegPrintProgress(unsigned int frame, const char* text);
long XJMpegNoAbort();

// The pattern filled in with one number, as the encoder names its frame
// files (".ppm" appended); empty for a pattern that is not one "%d" plus
// "%%" only.
bool XJMpegFrameFileName(const char* pattern, int number, char* out, int length);

// Reads a binary PPM (P6, maxval up to 255, '#' comments in the header)
// of exactly width x height into rgb (3 bytes a pixel); false for anything
// else.
bool XJMpegReadPPM(const char* fileName, int width, int height, unsigned char* rgb);
// The same from bytes in memory (the fuzz target's way in).
bool XJMpegParsePPM(const unsigned char* data, long size, int width, int height,
                    unsigned char* rgb);

#endif
