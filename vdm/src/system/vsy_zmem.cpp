/*
 * Runs gzip compression and zlib decompression as a resumable stream kept in a vsy_ZMem. Compress
 * and Uncompress take the same path: checkCall screens the arguments, a stream is opened if none
 * is open, setAreas hands the caller's areas to zlib, one deflate or inflate call runs, and
 * finishCall works out the count and the more flag. The open, more and direction fields carry the
 * stream from call to call. closeStream resets them after a zlib error, at the end of a mode 2
 * piece and in vsy_ZMemTerm.
 */
#include "vsy_zmem.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <stdio.h>
#include <string.h>
#include <zlib.h>

namespace vsy_zmemimpl
{
enum
{
    DIR_DEFLATE = 1,
    DIR_INFLATE = 2
};

/* zlib accepts any library of the same major version */
const char* const zversion = "1.2.11";

// Zeroing count and more ends a caller's loop that repeats until more is 0. Neither p->more nor
// the stream is touched, so a call refused by checkCall leaves an open stream where it was.
void fail(vsy_ZMem* p, const char* name, int code, const char* text, uint64_t* count, int* more)
{
    p->ierr = code;
    vut_reportError(name, code, text);
    *count = 0;
    *more = 0;
}

// Frees zlib's internal state but keeps the z_stream record, which the next stream reuses. Without
// an open stream it only resets the fields.
void closeStream(vsy_ZMem* p)
{
    if (p->open)
    {
        // The End function must match the Init function that opened the stream, which is why
        // direction is stored.
        if (p->direction == DIR_DEFLATE)
            deflateEnd(p->stream);
        else
            inflateEnd(p->stream);
    }
    p->open = 0;
    p->more = 0;
    p->direction = 0;
}

/* Shared checks of both directions; false after the failure is reported. */
bool checkCall(vsy_ZMem* p, const char* name, int mode, uint64_t inlen, uint64_t outlen,
               uint64_t* count, int* more)
{
    char text[1024];
    if (mode != 1 && mode != 2)
    {
        snprintf(text, sizeof(text), "mode= %d", mode);
        fail(p, name, SYS_ERROR_ENUM, text, count, more);
        return false;
    }
    /* without a stream record there is nothing zlib could work in */
    if (!p->stream)
    {
        fail(p, name, SYS_ERROR_OPERATION, "Unable to initialize", count, more);
        return false;
    }
    /* zlib's uInt counters would silently drop the high bits; the input is
       only taken when no output is pending */
    const uint64_t limit = 0xffffffffu;
    // On a repeat call inlen is ignored by setAreas, so it is not checked either.
    if ((p->more == 0 && inlen > limit) || outlen > limit)
    {
        snprintf(text, sizeof(text), "length= %llu",
                 (unsigned long long)(outlen > limit ? outlen : inlen));
        fail(p, name, SYS_ERROR_VALUE, text, count, more);
        return false;
    }
    return true;
}

void setAreas(vsy_ZMem* p, uint64_t inlen, const unsigned char* in, uint64_t outlen,
              unsigned char* out)
{
    // While output is pending, zlib still holds its position in the earlier input area. That area
    // must stay valid and unchanged until more is 0, and the in and inlen of a repeat call are not
    // used.
    if (p->more == 0)
    {
        p->stream->next_in = (Bytef*)in;
        p->stream->avail_in = (uInt)inlen;
    }
    p->stream->next_out = (Bytef*)out;
    p->stream->avail_out = (uInt)outlen;
}

void finishCall(vsy_ZMem* p, uint64_t outlen, uint64_t* count, int* more)
{
    *count = outlen - p->stream->avail_out;
    // A full output area is the only sign of pending data. With outlen 100 and 40 bytes left,
    // count is 60 and more is 0; with none left, more is 1, even if the data happened to fit
    // exactly.
    p->more = p->stream->avail_out == 0 ? 1 : 0;
    *more = p->more;
}

// Z_NULL selects zlib's own allocator; the init functions read these fields, so they are set
// first.
void clearAllocators(z_stream* s)
{
    s->zalloc = Z_NULL;
    s->zfree = Z_NULL;
    s->opaque = Z_NULL;
}
} // namespace vsy_zmemimpl

void vsy_ZMemInit(vsy_ZMem* p)
{
    // vsy_ZMemBegin passes its allocation on unchecked, so a failed one is reported here and Begin
    // returns NULL.
    if (!p)
    {
        vut_reportError("ZMem", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->ierr = SYS_ERROR_NONE;
    p->open = 0;
    p->level = Z_DEFAULT_COMPRESSION;
    p->more = 0;
    p->direction = 0;
    // A failed allocation leaves stream NULL, which checkCall turns into an error at the first
    // call.
    p->stream = (z_stream*)vut_mallocMem(sizeof(z_stream));
    if (p->stream)
        memset(p->stream, 0, sizeof(z_stream));
}

vsy_ZMem* vsy_ZMemBegin(void)
{
    vsy_ZMem* p = (vsy_ZMem*)vut_mallocMem(sizeof(vsy_ZMem));
    vsy_ZMemInit(p);
    return p;
}

void vsy_ZMemTerm(vsy_ZMem* p)
{
    // The stream is closed before its record is freed because zlib's End functions read that
    // record.
    vsy_zmemimpl::closeStream(p);
    if (p->stream)
        vut_freeMem(p->stream);
    p->stream = NULL;
}

void vsy_ZMemEnd(vsy_ZMem* p)
{
    if (!p)
        return;
    vsy_ZMemTerm(p);
    vut_freeMem(p);
}

// Reading clears the code. Successful calls do not reset it, so it can stem from a failure several
// calls back.
int vsy_ZMemError(vsy_ZMem* p)
{
    int code = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return code;
}

void vsy_ZMemCompress(vsy_ZMem* p, int mode, uint64_t inlen, const unsigned char* in,
                      uint64_t outlen, unsigned char* out, uint64_t* count, int* more)
{
    using namespace vsy_zmemimpl;
    const char* name = "vsy_ZMemCompress";
    if (!checkCall(p, name, mode, inlen, outlen, count, more))
        return;
    int flush = mode == 1 ? Z_NO_FLUSH : Z_FINISH;
    if (!p->open)
    {
        clearAllocators(p->stream);
        // Window bits 31 are 15 plus 16: the largest window, with a gzip wrapper. The level is
        // read only here, so changing it affects the next stream, not an open one.
        if (deflateInit2_(p->stream, p->level, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY, zversion,
                          (int)sizeof(z_stream)) != Z_OK)
        {
            fail(p, name, SYS_ERROR_OPERATION, "Unable to initialize", count, more);
            return;
        }
        p->open = 1;
        p->more = 0;
        p->direction = DIR_DEFLATE;
    }
    setAreas(p, inlen, in, outlen, out);
    /* Z_BUF_ERROR only says no progress was possible: not a failure */
    if (deflate(p->stream, flush) == Z_STREAM_ERROR)
    {
        closeStream(p);
        fail(p, name, SYS_ERROR_OPERATION, "deflate error", count, more);
        return;
    }
    finishCall(p, outlen, count, more);
    // While more is 1 the stream has to stay open for the repeat call; once drained, the next call
    // starts a new one.
    if (mode == 2 && p->more == 0)
        closeStream(p);
}

void vsy_ZMemUncompress(vsy_ZMem* p, int mode, uint64_t inlen, const unsigned char* in,
                        uint64_t outlen, unsigned char* out, uint64_t* count, int* more)
{
    using namespace vsy_zmemimpl;
    const char* name = "vsy_ZMemUncompress";
    if (!checkCall(p, name, mode, inlen, outlen, count, more))
        return;
    if (!p->open)
    {
        clearAllocators(p->stream);
        if (inflateInit_(p->stream, zversion, (int)sizeof(z_stream)) != Z_OK)
        {
            fail(p, name, SYS_ERROR_OPERATION, "Unable to initialize", count, more);
            return;
        }
        p->open = 1;
        p->more = 0;
        p->direction = DIR_INFLATE;
    }
    setAreas(p, inlen, in, outlen, out);
    int ret = inflate(p->stream, Z_NO_FLUSH);
    // Z_NEED_DICT is also treated as a failure, so a stream that needs a preset dictionary cannot
    // be read.
    if (ret != Z_OK && ret != Z_STREAM_END)
    {
        char text[1024];
        snprintf(text, sizeof(text), "inflate error, ret= %d", ret);
        closeStream(p);
        fail(p, name, SYS_ERROR_OPERATION, text, count, more);
        return;
    }
    finishCall(p, outlen, count, more);
    if (mode == 2 && p->more == 0)
        closeStream(p);
}
