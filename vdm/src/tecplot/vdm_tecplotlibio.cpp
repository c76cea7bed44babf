/*
 * Reads and writes the word-based binary stream of a Tecplot file through one FILE. Sequential
 * reads go through a private buffer, with pos and fill marking its unread part, while header and
 * marker reads and all writes go straight to the stream. Code that needs the true file position
 * must therefore first give the unread bytes back or drop them. A reader opens, then reads the
 * header, which sets the swap flag and version number that later reads depend on, then the
 * variables, and after that moves by markers, skips and seeks. Failures come back through the
 * caller's error argument.
 */
#include "vdm_tecplotlibio.h"

#include "vut_array.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <string.h>
#include <sys/stat.h>

vdm_TecplotLibio* vdm_TecplotLibioBegin(void)
{
    vdm_TecplotLibio* p = (vdm_TecplotLibio*)vut_mallocMem(sizeof(vdm_TecplotLibio));
    if (!p)
        return NULL;
    p->ierr = SYS_ERROR_NONE;
    p->fp = NULL;
    p->skipheader = 0;
    p->swap = 0;
    memset(p->version, 0, sizeof(p->version));
    p->vernum = 0;
    p->numnames = 0;
    p->names = NULL;
    /* opening the stream sets these again; zero keeps them sane before */
    p->pos = 0;
    p->fill = 0;
    return p;
}

// Frees the names and the object but leaves the stream open, so Close has to come first.
void vdm_TecplotLibioEnd(vdm_TecplotLibio* p)
{
    if (!p)
        return;
    if (p->numnames != 0 && p->names)
    {
        for (int k = 0; k < p->numnames; k++)
            if (p->names[k])
                vut_freeMem(p->names[k]);
        vut_freeMem(p->names);
    }
    vut_freeMem(p);
}

// Reading the code also clears it, so a second call returns SYS_ERROR_NONE.
int vdm_TecplotLibioError(vdm_TecplotLibio* p)
{
    int code = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return code;
}

// Returns the bytes delivered, which are fewer than n only when the stream gives no more. The
// stream must be open, since fp is not tested here; readWords does that for its callers.
int64_t vdm_TecplotLibio_Read(vdm_TecplotLibio* p, int64_t n, void* dest)
{
    if (n <= 0)
        return 0;
    unsigned char* out = (unsigned char*)dest;
    int64_t delivered = 0;
    while (delivered < n)
    {
        if (p->pos == p->fill)
        {
            p->pos = 0;
            p->fill = (int)fread(p->buf, 1, VDM_TECPLOTLIBIO_BUFSIZE, p->fp);
        }
        // An empty refill means end of file or a read error. With pos and fill both 0, the next
        // call tries the stream again.
        if (p->fill == 0)
            break;
        int64_t k = n - delivered;
        if (k > p->fill - p->pos)
            k = p->fill - p->pos;
        memcpy(out + delivered, p->buf + p->pos, (size_t)k);
        delivered += k;
        p->pos += (int)k;
    }
    return delivered;
}

namespace vdm_tecplotlibioimpl
{
// Reverses each 4-byte word in place, so the bytes 00 00 00 01 become 01 00 00 00. Floats and
// integers are treated alike because only bytes move.
void swap4(void* v, int64_t n)
{
    unsigned char* b = (unsigned char*)v;
    for (int64_t k = 0; k < n; k++, b += 4)
    {
        unsigned char t = b[0];
        b[0] = b[3];
        b[3] = t;
        t = b[1];
        b[1] = b[2];
        b[2] = t;
    }
}

void swap8(void* v, int64_t n)
{
    unsigned char* b = (unsigned char*)v;
    for (int64_t k = 0; k < n; k++, b += 8)
        for (int i = 0; i < 4; i++)
        {
            unsigned char t = b[i];
            b[i] = b[7 - i];
            b[7 - i] = t;
        }
}

void swap2(void* v, int64_t n)
{
    unsigned char* b = (unsigned char*)v;
    for (int64_t k = 0; k < n; k++, b += 2)
    {
        unsigned char t = b[0];
        b[0] = b[1];
        b[1] = t;
    }
}

/* hands the unread part of the buffer back to the stream */
void giveBack(vdm_TecplotLibio* p)
{
    // The stream stands at the end of what was buffered, ahead of the caller. With fill 4096 and
    // pos 100 it must go back 3996 bytes before ftell, a relative seek or a direct fread sees the
    // right place.
    if (p->fp && p->fill > p->pos)
        vut_fseek(p->fp, -(int64_t)(p->fill - p->pos), SEEK_CUR);
    p->pos = 0;
    p->fill = 0;
}

/* n bytes as the buffered read gives them; a run longer than the buffer
   takes what the buffer holds and the rest from the stream straight into
   its place, leaving the buffer empty */
int64_t readRun(vdm_TecplotLibio* p, int64_t n, void* dest)
{
    if (n < VDM_TECPLOTLIBIO_BUFSIZE)
        return vdm_TecplotLibio_Read(p, n, dest);
    // Held bytes cannot exceed n here: the buffer holds at most VDM_TECPLOTLIBIO_BUFSIZE bytes and
    // n is at least that.
    int64_t held = p->fill - p->pos;
    if (held > 0)
        memcpy(dest, p->buf + p->pos, (size_t)held);
    p->pos = p->fill = 0;
    return held + (int64_t)fread((unsigned char*)dest + held, 1, (size_t)(n - held), p->fp);
}

// Common path of the typed reads: n values of width bytes, turned to the machine's byte order when
// the header showed the other one. A short read sets ierr to 1 and skips the swap, so values may
// then be partly filled and must not be used. A count of zero or less succeeds without touching
// the stream.
void readWords(vdm_TecplotLibio* p, int64_t n, int width, void* values, int* ierr)
{
    *ierr = 0;
    if (n <= 0)
        return;
    if (!p->fp || readRun(p, n * width, values) != n * width)
    {
        *ierr = 1;
        return;
    }
    if (p->swap)
    {
        if (width == 4)
            swap4(values, n);
        else if (width == 8)
            swap8(values, n);
        else if (width == 2)
            swap2(values, n);
    }
}

// Values go out in the machine's own byte order whatever swap says; the order word written by
// WriteHeader tells a reader which one that is.
void writeWords(vdm_TecplotLibio* p, int n, int width, const void* values, int* ierr)
{
    *ierr = 0;
    if (n <= 0)
        return;
    if (!p->fp || fwrite(values, (size_t)width, (size_t)n, p->fp) != (size_t)n)
        *ierr = 1;
}
} // namespace vdm_tecplotlibioimpl

using namespace vdm_tecplotlibioimpl;

void vdm_TecplotLibioOpenRead(vdm_TecplotLibio* p, const char* path, int* liberr)
{
    *liberr = SYS_ERROR_NONE;
    p->fp = path ? vut_fopen(path, "rb") : NULL;
    p->pos = p->fill = 0;
    if (!p->fp)
        *liberr = SYS_ERROR_FILE;
}

void vdm_TecplotLibioOpenWrite(vdm_TecplotLibio* p, const char* path, int* liberr)
{
    *liberr = SYS_ERROR_NONE;
    p->fp = path ? vut_fopen(path, "wb+") : NULL;
    p->pos = p->fill = 0;
    if (!p->fp)
        *liberr = SYS_ERROR_FILE;
}

// Returns 1 if the stream had an error at any time since it was opened or if closing fails. The
// fclose result matters when writing, because buffered data may reach the disk only then. Without
// an open stream it returns 0.
int vdm_TecplotLibioClose(vdm_TecplotLibio* p)
{
    int bad = 0;
    if (p->fp)
    {
        bad = ferror(p->fp) != 0;
        if (fclose(p->fp) != 0)
            bad = 1;
    }
    p->fp = NULL;
    p->pos = p->fill = 0;
    return bad;
}

// Dropping the buffer is enough here, with no giving back, because the seek is absolute.
void vdm_TecplotLibioRewind(vdm_TecplotLibio* p)
{
    if (p->fp)
        vut_fseek(p->fp, 0, SEEK_SET);
    p->pos = p->fill = 0;
}

// Must run before other reads of a file, since it sets swap and vernum. It reads the 12 bytes
// directly after a rewind has emptied the buffer, so the next buffered read starts at byte 12.
void vdm_TecplotLibioReadHeader(vdm_TecplotLibio* p, char* version, int* liberr)
{
    version[0] = '\0';
    *liberr = SYS_ERROR_NONE;
    vdm_TecplotLibioRewind(p);
    unsigned char head[12];
    if (!p->fp || fread(head, 1, 12, p->fp) != 12 || memcmp(head, "#!TD", 4) != 0)
    {
        *liberr = SYS_ERROR_FORMAT;
        return;
    }
    memcpy(p->version, head + 4, 4);
    p->version[4] = '\0';
    memcpy(version, p->version, 5);
    /* "V112" gives 112, "V75 " 75 */
    int num = 0;
    // Stops at the first character that is not a digit, which is how the blank in "V75 " ends the
    // number.
    for (int k = 1; k < 4 && head[4 + k] >= '0' && head[4 + k] <= '9'; k++)
        num = num * 10 + (head[4 + k] - '0');
    p->vernum = num;
    int32_t order;
    memcpy(&order, head + 8, 4);
    if (order == 1)
        p->swap = 0;
    else
    {
        // The word after the version is the integer 1 in the writer's byte order. If it becomes 1
        // only when reversed, every later word needs swapping; any other value is refused as a
        // format error.
        swap4(&order, 1);
        if (order != 1)
        {
            *liberr = SYS_ERROR_FORMAT;
            return;
        }
        p->swap = 1;
    }
}

// An unknown type leaves value as the caller set it.
void vdm_TecplotLibioGetParam(vdm_TecplotLibio* p, int type, int* value)
{
    if (type == 1)
        *value = 0;
    else if (type == 2)
        *value = p->swap;
    else if (type == 3)
        *value = p->vernum;
}

// Names are counted from 1. An index out of range gives an empty string, and the caller's buffer
// must have room for the longest stored name and its zero.
void vdm_TecplotLibioVarName(vdm_TecplotLibio* p, int i, char* name)
{
    name[0] = '\0';
    if (i >= 1 && i <= p->numnames && p->names && p->names[i - 1])
        strcpy(name, p->names[i - 1]);
}

// Expects the stream just behind the header and vernum already set, because only versions above
// 110 carry a file type word before the title. The old names are released only once the new count
// has been accepted, so an earlier failure leaves them in place.
void vdm_TecplotLibioReadVars(vdm_TecplotLibio* p, char* title, int* filetype, int* nvars,
                              int* ierr)
{
    title[0] = '\0';
    *filetype = 0;
    *nvars = 0;
    *ierr = 0;
    int e = 0;
    if (p->vernum > 110)
    {
        vdm_TecplotLibioReadInt(p, 1, filetype, &e);
        if (e)
        {
            *ierr = 1;
            return;
        }
    }
    vdm_TecplotLibioReadString(p, title, &e);
    int n = 0;
    if (!e)
        vdm_TecplotLibioReadInt(p, 1, &n, &e);
    /* every name takes at least its zero word: a count the rest of the file
       cannot hold is a damaged header, not a request for memory */
    int64_t at = 0;
    vdm_TecplotLibioTell(p, &at);
    int64_t size = vdm_TecplotLibioSize(p);
    // With 100 bytes left, a count of 26 needs at least 104 and is refused. When the size is
    // unknown (-1) only the sign of the count is checked.
    if (e || n < 0 || (size >= 0 && (int64_t)n * 4 > size - at))
    {
        *ierr = 1;
        return;
    }
    for (int k = 0; k < p->numnames; k++)
        vut_freeMem(p->names[k]);
    if (p->names)
        vut_freeMem(p->names);
    p->names = NULL;
    p->numnames = 0;
    if (n == 0)
        return;
    p->names = (char**)vut_mallocMem(sizeof(char*) * (size_t)n);
    if (!p->names)
    {
        *ierr = 1;
        return;
    }
    char name[VDM_TECPLOTLIBIO_STRMAX + 1];
    for (int k = 0; k < n; k++)
    {
        vdm_TecplotLibioReadString(p, name, &e);
        if (e)
        {
            *ierr = 1;
            break;
        }
        char* copy = (char*)vut_mallocMem(strlen(name) + 1);
        if (!copy)
        {
            *ierr = 1;
            break;
        }
        strcpy(copy, name);
        // The count grows only after a name is stored, so after a failure midway it still covers
        // exactly the valid entries, and End can free them.
        p->names[p->numnames++] = copy;
    }
    /* End frees the array only together with names */
    if (p->numnames == 0)
    {
        vut_freeMem(p->names);
        p->names = NULL;
    }
    *nvars = p->numnames;
}

void vdm_TecplotLibioWriteHeader(vdm_TecplotLibio* p, int* ierr)
{
    *ierr = 0;
    if (!p->fp)
    {
        *ierr = 1;
        return;
    }
    // The header always goes to the start of the file and leaves the stream at byte 12, ready for
    // what follows.
    vut_fseek(p->fp, 0, SEEK_SET);
    const int32_t one = 1;
    if (fwrite("#!TDV112", 1, 8, p->fp) != 8 || fwrite(&one, 4, 1, p->fp) != 1)
        *ierr = 1;
}

// Scans forward word by word for a marker: type 1 accepts a zone marker, 2 the end-of-header
// marker, 3 either. The result is 2 for a zone, 3 for end of header and 1 when the file ends
// first. The stream is left just behind the marker found. Steps are 4 bytes from the current
// position, so the start must be a whole number of words away from the marker.
void vdm_TecplotLibioFindMarker(vdm_TecplotLibio* p, int type, int* found)
{
    giveBack(p);
    *found = 1;
    if (!p->fp)
        return;
    float zone = VDM_TECPLOT_ZONEMARKER, eoh = VDM_TECPLOT_EOHMARKER;
    for (;;)
    {
        float w;
        if (fread(&w, 4, 1, p->fp) != 1)
            return;
        if (p->swap)
            swap4(&w, 1);
        if (w == zone && (type == 1 || type == 3))
        {
            *found = 2;
            return;
        }
        if (w == eoh && (type == 2 || type == 3))
        {
            *found = 3;
            return;
        }
    }
}

void vdm_TecplotLibioNextMarker(vdm_TecplotLibio* p, int* found)
{
    *found = 0;
    vdm_TecplotLibioFindMarker(p, 3, found);
}

void vdm_TecplotLibioSkip(vdm_TecplotLibio* p, int64_t size, int64_t count, int* ierr)
{
    *ierr = 0;
    giveBack(p);
    // The division tests whether size * count would overflow before the product is formed; count >
    // 0 guards it against dividing by zero.
    if (!p->fp || size < 0 || count < 0 || (count > 0 && size > INT64_MAX / count) ||
        vut_fseek(p->fp, size * count, SEEK_CUR) != 0)
        *ierr = 1;
}

void vdm_TecplotLibioReadInt(vdm_TecplotLibio* p, int n, int* values, int* ierr)
{
    readWords(p, n, 4, values, ierr);
}

void vdm_TecplotLibioReadFloat(vdm_TecplotLibio* p, int n, float* values, int* ierr)
{
    readWords(p, n, 4, values, ierr);
}

void vdm_TecplotLibioReadDouble(vdm_TecplotLibio* p, int n, double* values, int* ierr)
{
    readWords(p, n, 8, values, ierr);
}

// Converting a double outside the int range is undefined in C++, so such values are clamped and
// NaN becomes 0. Values in range lose their fraction: 3.7 gives 3 and -3.7 gives -3.
int vdm_TecplotLibioToInt(double d)
{
    if (!(d == d))
        return 0;
    if (d >= 2147483647.0)
        return INT_MAX;
    if (d <= -2147483648.0)
        return INT_MIN;
    return (int)d;
}

// The type codes here are not the format codes of FormatSize: 1 is an integer here but a float
// there, and 2 is a float here but a double there.
void vdm_TecplotLibioReadIntValues(vdm_TecplotLibio* p, int type, int n, int* values, int* ierr)
{
    *ierr = 0;
    for (int k = 0; k < n; k++)
    {
        if (type == 2)
        {
            float f;
            vdm_TecplotLibioReadFloat(p, 1, &f, ierr);
            if (*ierr)
                return;
            values[k] = vdm_TecplotLibioToInt(f);
        }
        else if (type == 4)
        {
            double d;
            vdm_TecplotLibioReadDouble(p, 1, &d, ierr);
            if (*ierr)
                return;
            values[k] = vdm_TecplotLibioToInt(d);
        }
        else if (type == 1)
        {
            vdm_TecplotLibioReadInt(p, 1, values + k, ierr);
            if (*ierr)
                return;
        }
        else
            return;
    }
}

// Bytes per value of a format; 0 marks an unknown one, which ReadValues turns into an error.
int vdm_TecplotLibioFormatSize(int format)
{
    switch (format)
    {
    case 1:
    case 3:
        return 4;
    case 2:
        return 8;
    case 4:
        return 2;
    case 5:
        return 1;
    default:
        return 0;
    }
}

// Delivers any known format as doubles. The array must hold n doubles even for narrow formats,
// because it also serves as the read buffer.
void vdm_TecplotLibioReadValues(vdm_TecplotLibio* p, int format, int n, double* values,
                                int* ierr)
{
    *ierr = 0;
    int width = vdm_TecplotLibioFormatSize(format);
    if (width == 0)
    {
        *ierr = 1;
        return;
    }
    if (n <= 0)
        return;
    if (format == 2)
    {
        readWords(p, n, 8, values, ierr);
        return;
    }
    /* the narrow values land in the tail of the double array and are
       widened from the front, so no second buffer is needed */
    unsigned char* raw = (unsigned char*)values + (size_t)n * (8 - width);
    readWords(p, n, width, raw, ierr);
    if (*ierr)
        return;
    for (int k = 0; k < n; k++)
    {
        const unsigned char* b = raw + (size_t)k * width;
        double d;
        if (format == 1)
        {
            float f;
            memcpy(&f, b, 4);
            d = f;
        }
        else if (format == 3)
        {
            int32_t i;
            memcpy(&i, b, 4);
            d = i;
        }
        else if (format == 4)
        {
            int16_t s;
            memcpy(&s, b, 2);
            d = s;
        }
        else
            d = b[0];
        values[k] = d;
    }
}

// Each character is stored as a 32-bit word and a zero word ends the text. The buffer needs
// VDM_TECPLOTLIBIO_STRMAX + 1 bytes. Trailing blanks and line ends are cut, and the text is
// terminated even when a read fails.
void vdm_TecplotLibioReadString(vdm_TecplotLibio* p, char* text, int* ierr)
{
    *ierr = 0;
    int n = 0;
    for (;;)
    {
        if (n >= VDM_TECPLOTLIBIO_STRMAX)
            break;
        int32_t w;
        readWords(p, 1, 4, &w, ierr);
        if (*ierr)
            break;
        if (w == 0)
            break;
        text[n++] = (char)(w & 0xff);
    }
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\r' || text[n - 1] == '\n'))
        n--;
    text[n] = '\0';
}

// Giving the buffer back first makes the result the caller's logical position rather than the end
// of the buffered block. Without a stream it is 0.
void vdm_TecplotLibioTell(vdm_TecplotLibio* p, int64_t* position)
{
    giveBack(p);
    *position = p->fp ? vut_ftell(p->fp) : 0;
}

void vdm_TecplotLibioSeek(vdm_TecplotLibio* p, int64_t position, int* ierr)
{
    *ierr = 0;
    p->pos = p->fill = 0;
    if (!p->fp || position < 0 || vut_fseek(p->fp, position, SEEK_SET) != 0)
        *ierr = 1;
}

// Asks the system for the size, so the stream position and the buffer stay as they are. -1 means
// unknown.
int64_t vdm_TecplotLibioSize(vdm_TecplotLibio* p)
{
    if (!p->fp)
        return -1;
    struct stat st;
    if (fstat(fileno(p->fp), &st) != 0)
        return -1;
    return (int64_t)st.st_size;
}

void vdm_TecplotLibioWriteInt(vdm_TecplotLibio* p, int n, const int* values, int* ierr)
{
    writeWords(p, n, 4, values, ierr);
}

void vdm_TecplotLibioWriteFloat(vdm_TecplotLibio* p, int n, const float* values, int* ierr)
{
    writeWords(p, n, 4, values, ierr);
}

void vdm_TecplotLibioWriteDouble(vdm_TecplotLibio* p, int n, const double* values, int* ierr)
{
    writeWords(p, n, 8, values, ierr);
}

void vdm_TecplotLibioWriteString(vdm_TecplotLibio* p, const char* text, int* ierr)
{
    *ierr = 0;
    for (const char* c = text;; c++)
    {
        // Characters above 127 are sign-extended, so byte E9 is written as -23; ReadString keeps
        // only the low byte and gets E9 back. The ending zero is written too, so "AB" takes 12
        // bytes.
        int32_t w = (int32_t)(signed char)*c;
        writeWords(p, 1, 4, &w, ierr);
        if (*ierr || *c == '\0')
            return;
    }
}
