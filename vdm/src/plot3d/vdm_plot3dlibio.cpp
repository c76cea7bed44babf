/* vdm_plot3dlibio.cpp - reading the variants of PLOT3D files. */
#include "vdm_plot3dlibio.h"

#include "vut_array.h"

#include <ctype.h>
#include <unistd.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

namespace vdm_plot3dlibioimpl
{
// The cast turns a negative int into a huge unsigned value, so one comparison refuses both
// negatives and sizes above the ceiling. Zero passes, which the zero sizes of unstructured grids
// depend on.
bool bigValue(int v)
{
    return (unsigned)v > (unsigned)VDM_PLOT3D_MAXSIZE;
}

// Comma and star are missing here because vdm_PLOT3DLibioDetect tests for them first and takes
// them as the sign of list text.
bool isTextByte(int c)
{
    return isdigit(c) || c == ' ' || c == '+' || c == '-' || c == '.' || c == 'D' || c == 'E' ||
           c == 'd' || c == 'e' || c == '\r' || c == '\n' || c == '\t';
}

/* a marker of the record kinds: 4 bytes, or 8 bytes read as one word so
   that big-endian 8-byte markers give their length too */
bool readMarker(vdm_PLOT3DLibio* io, int64_t* len)
{
    if (io->s.kind == VDM_PLOT3D_RECORD8)
    {
        int64_t v = 0;
        if (fread(&v, 8, 1, io->file) != 1)
            return false;
        if (io->s.swap)
            vut_swapDouble(&v, 8);
        *len = v;
        return true;
    }
    // The 4-byte marker is widened through unsigned, so a length of 2 GB or more stays positive
    // instead of turning negative.
    int v = 0;
    if (fread(&v, 4, 1, io->file) != 1)
        return false;
    if (io->s.swap)
        vut_swapInt(&v, 4);
    *len = (int64_t)(unsigned)v;
    return true;
}

// The middle argument counts bytes, not values: 10 doubles are passed as 80. Sizes other than 8
// are swapped as 4-byte words.
void swapValues(void* out, int64_t bytes, int size)
{
    if (size == 8)
        vut_swapDouble(out, bytes);
    else
        vut_swapInt(out, bytes);
}

/* walks the file's records with markers of the kind; true when two pass
   (or the file ends cleanly before), or with whole set when every record
   up to the end passes */
bool walkRecords(vdm_PLOT3DLibio* io, int kind, bool whole)
{
    // readMarker takes the marker width and byte order from io->s, so the kind under trial is put
    // there for the walk, and swap must already be settled. Every way out of the loop is a break,
    // so the old kind is always put back. The stream is left wherever the walk stopped.
    int saved = io->s.kind;
    io->s.kind = kind;
    int m = kind == VDM_PLOT3D_RECORD8 ? 8 : 4;
    vut_fseek(io->file, 0, SEEK_SET);
    int64_t pos = 0;
    int passed = 0;
    bool ok = false;
    for (;;)
    {
        // Landing exactly on the end of the file means the last record closed properly. One
        // 12-byte record with 4-byte markers fills 4 + 12 + 4 = 20 bytes, so pos goes from 0 to 20
        // and the walk passes; an empty file has passed no record and fails.
        if (pos == io->filesize)
        {
            ok = passed > 0;
            break;
        }
        int64_t len = 0, tail = 0;
        // The length must leave room for both markers in the rest of the file, so the seek below
        // cannot run past the end. Data values are 4 or 8 bytes wide, hence the multiple of 4.
        if (!readMarker(io, &len) || len < 4 || len % 4 != 0 || len > io->filesize - pos - 2 * m)
            break;
        if (vut_fseek(io->file, len, SEEK_CUR) != 0 || !readMarker(io, &tail) || tail != len)
            break;
        pos += len + 2 * m;
        if (++passed == 2 && !whole)
        {
            ok = true;
            break;
        }
    }
    io->s.kind = saved;
    return ok;
}

/* int token rules: a '.', or anything but a whole int, is an error;
   sizes above the ceiling are flagged but read */
bool parseInt(const char* tok, int* v, bool* flag)
{
    if (strchr(tok, '.'))
        return false;
    char* end = NULL;
    long long x = strtoll(tok, &end, 10);
    if (end == tok || *end || x < -2147483647LL || x > 2147483647LL)
        return false;
    *v = (int)x;
    // The value is stored even when flagged, so a caller can still look at a number that is no
    // acceptable size. Negative values are flagged too.
    if (bigValue(*v))
        *flag = true;
    return true;
}

/* Fortran writes D exponents: they read as E */
bool parseReal(const char* tok, double* v)
{
    char buf[256];
    size_t n = strlen(tok);
    // The copy needs room for the terminator, which the loop below carries over as well. "1.5D+03"
    // becomes "1.5E+03" and reads as 1500.
    if (n >= sizeof buf)
        return false;
    for (size_t i = 0; i <= n; i++)
        buf[i] = (tok[i] == 'D' || tok[i] == 'd') ? 'E' : tok[i];
    char* end = NULL;
    *v = strtod(buf, &end);
    // Both tests are needed: the first refuses an empty token, the second one with anything left
    // over after the number.
    return end != buf && *end == '\0';
}

/* splits "n*v" into its count; 0 when the token has no repeat */
int splitRepeat(char* tok, char** value)
{
    // The token is cut in place: "3*0.5" returns 3, leaves "3" in tok and points value at "0.5"
    // inside the same buffer, so value lives only as long as tok. A count that is not a whole
    // number from 1 to 2147483647 gives -1.
    char* star = strchr(tok, '*');
    if (!star)
        return 0;
    *star = '\0';
    char* end = NULL;
    long n = strtol(tok, &end, 10);
    if (end == tok || *end || n < 1 || n > 2147483647L)
        return -1;
    *value = star + 1;
    return (int)n;
}

/* one text value, repeat counts resolved: 1 read, 0 end, -1 bad; with
   repeated set the value is the repeated one */
int textValue(vdm_PLOT3DLibio* io, char* tok, bool* repeated)
{
    *repeated = false;
    // While repeats are pending neither the file nor tok is touched, so the caller must take the
    // value from io->s.repvalue and not from tok.
    if (io->s.repeat > 0)
    {
        io->s.repeat--;
        *repeated = true;
        return 1;
    }
    if (!vdm_PLOT3DLibioToken(io, tok))
        return 0;
    char* value = NULL;
    int n = splitRepeat(tok, &value);
    if (n < 0)
        return -1;
    if (n > 0)
    {
        double d = 0;
        if (!parseReal(value, &d))
            return -1;
        io->s.repvalue = d;
        // This call already hands out the first of the n values. After "3*0.5" the count is 2, and
        // the next two calls use it up before another token is read.
        io->s.repeat = n - 1;
        *repeated = true;
    }
    return 1;
}
} // namespace vdm_plot3dlibioimpl

using namespace vdm_plot3dlibioimpl;

// A null file is accepted and leaves a size of 0. The saved state starts as a copy of the current
// one, so it holds defined values before the first save.
void vdm_PLOT3DLibioInit(vdm_PLOT3DLibio* io, FILE* file)
{
    memset(io, 0, sizeof *io);
    io->file = file;
    if (file)
    {
        vut_fseek(file, 0, SEEK_END);
        io->filesize = vut_ftell(file);
        vut_fseek(file, 0, SEEK_SET);
    }
    io->saved = io->s;
}

// Only the progress through the file is reset. Kind, byte order and precision stay, which lets
// detection rewind between its steps without losing what it has found.
void vdm_PLOT3DLibioRewind(vdm_PLOT3DLibio* io)
{
    vut_fseek(io->file, 0, SEEK_SET);
    io->s.position = 0;
    io->s.repeat = 0;
    io->s.recread = io->s.reclen = 0;
}

// There is one slot, so a second save overwrites the first. The probes below save here as well,
// and a caller's own saved state does not outlive them. The position is taken from the stream
// because ordinary reads do not keep s.position up to date.
void vdm_PLOT3DLibioSave(vdm_PLOT3DLibio* io)
{
    io->s.position = vut_ftell(io->file);
    io->saved = io->s;
}

// Pending repeats and progress within a record come back together with the file position; seeking
// alone would leave them out of step with the stream. The slot is kept, so the same state can be
// restored again.
void vdm_PLOT3DLibioRestore(vdm_PLOT3DLibio* io)
{
    io->s = io->saved;
    vut_fseek(io->file, io->s.position, SEEK_SET);
}

// The buffer must hold 256 characters. Commas count as blanks, so "1,,2" gives two tokens and no
// empty one between them. The separator after a token is consumed with it.
int vdm_PLOT3DLibioToken(vdm_PLOT3DLibio* io, char* tok)
{
    int c;
    do
        c = getc(io->file);
    while (c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n');
    if (c == EOF)
        return 0;
    int n = 0;
    while (c != EOF && c != ' ' && c != '\t' && c != ',' && c != '\r' && c != '\n')
    {
        /* an overlong token reads as its first 255 characters, which no
           number the file may hold needs */
        if (n < 255)
            tok[n++] = (char)c;
        c = getc(io->file);
    }
    tok[n] = '\0';
    return 1;
}

namespace vdm_plot3dlibioimpl
{
/* n binary values of size bytes through the record markers, into dst or,
   without one, stepped over; a step past the end of the file is an error */
void recordValues(vdm_PLOT3DLibio* io, int64_t n, int size, unsigned char* dst, int* err)
{
    // Asking for nothing succeeds without reading a marker. Elsewhere err is only ever set, never
    // cleared, so the caller has to zero it first.
    if (n <= 0)
        return;
    if (io->s.kind == VDM_PLOT3D_BINARY)
    {
        if (!dst)
        {
            // Seeking beyond the end of a file can succeed, so the distance is checked against the
            // file size. Dividing the remaining bytes by size avoids an overflow in n * size.
            int64_t at = vut_ftell(io->file);
            if (at < 0 || n > (io->filesize - at) / size ||
                vut_fseek(io->file, n * size, SEEK_CUR) != 0)
                *err = 1;
            return;
        }
        if (fread(dst, (size_t)size, (size_t)n, io->file) != (size_t)n)
        {
            *err = 1;
            return;
        }
        if (io->s.swap)
            swapValues(dst, n * size, size);
        return;
    }
    int64_t left = n;
    while (left > 0)
    {
        // Both counters are zero between records, so this is true exactly when a leading marker
        // comes next. Progress is kept in io->s, so a later call can go on in the middle of a
        // record.
        if (io->s.recread >= io->s.reclen)
        {
            int64_t len = 0;
            if (!readMarker(io, &len) || len <= 0 || len > io->filesize)
            {
                *err = 1;
                return;
            }
            io->s.reclen = len;
            io->s.recread = 0;
        }
        /* a request longer than the record goes on in the next one */
        int64_t fit = (io->s.reclen - io->s.recread) / size;
        // A value may not straddle two records. With a 12-byte record and 8-byte values, the first
        // value leaves 4 bytes, fit becomes 0 and the read fails.
        if (fit <= 0)
        {
            *err = 1;
            return;
        }
        // Five 4-byte values asked from 12-byte records are taken as three from the first record
        // and, after its closing marker, two from the next.
        int64_t m = fit < left ? fit : left;
        if (dst)
        {
            if (fread(dst, (size_t)size, (size_t)m, io->file) != (size_t)m)
            {
                *err = 1;
                return;
            }
            if (io->s.swap)
                swapValues(dst, m * size, size);
            dst += m * size;
        }
        else
        {
            int64_t at = vut_ftell(io->file);
            if (at < 0 || m * size > io->filesize - at ||
                vut_fseek(io->file, m * size, SEEK_CUR) != 0)
            {
                *err = 1;
                return;
            }
        }
        left -= m;
        io->s.recread += m * size;
        // The closing marker is consumed along with the last value, so the stream then stands at
        // the next leading marker, where vdm_PLOT3DLibioNextRecordLength expects it.
        if (io->s.recread == io->s.reclen)
        {
            int64_t tail = 0;
            if (!readMarker(io, &tail) || tail != io->s.reclen)
            {
                *err = 1;
                return;
            }
            io->s.recread = io->s.reclen = 0;
        }
    }
}
} // namespace vdm_plot3dlibioimpl

// The kind must be a binary one; callers here sort out text beforehand. A null out steps over the
// values instead of storing them.
void vdm_PLOT3DLibioReadRecord(vdm_PLOT3DLibio* io, int n, int size, void* out, int* err)
{
    recordValues(io, n, size, (unsigned char*)out, err);
}

void vdm_PLOT3DLibioReadAt(vdm_PLOT3DLibio* io, vdm_PLOT3DLibioState* at, int n, int size,
                           void* out, int* err)
{
    if (n <= 0)
        return;
    // The record test below is strict on purpose: a read that uses up the record must take the
    // slower path, which checks the closing marker. With 400 bytes left, 99 four-byte values are
    // read directly, but 100 go through recordValues.
    int64_t bytes = (int64_t)n * size;
    bool inside = at->kind == VDM_PLOT3D_BINARY ||
                  ((at->kind == VDM_PLOT3D_RECORD4 || at->kind == VDM_PLOT3D_RECORD8) &&
                   at->recread < at->reclen && bytes < at->reclen - at->recread);
    if (inside)
    {
        /* values within one record (or a file without records) are read where
           they lie, without moving the stream: no seek, no buffer refill */
        if (at->position < 0 || bytes > io->filesize - at->position ||
            pread(fileno(io->file), out, (size_t)bytes, (off_t)at->position) != (ssize_t)bytes)
        {
            *err = 1;
            return;
        }
        if (at->swap)
            swapValues(out, bytes, size);
        // Only the caller's state advances; io->s and the stream stay as they were, so several
        // states can be read in turn.
        at->position += bytes;
        if (at->kind != VDM_PLOT3D_BINARY)
            at->recread += bytes;
        return;
    }
    // This path replaces the reader's current state and moves the stream, so whoever was reading
    // through io must save beforehand and restore afterwards.
    io->s = *at;
    if (vut_fseek(io->file, at->position, SEEK_SET) != 0)
    {
        *err = 1;
        return;
    }
    recordValues(io, n, size, (unsigned char*)out, err);
    io->s.position = vut_ftell(io->file);
    *at = io->s;
}

void vdm_PLOT3DLibioSkip(vdm_PLOT3DLibio* io, int64_t n, int size, int* err)
{
    // Text values have no fixed width, so they cannot be stepped over by a byte count. The
    // comparison needs the text kinds to be numbered after the binary ones.
    if (io->s.kind >= VDM_PLOT3D_TEXT)
    {
        *err = 1;
        return;
    }
    recordValues(io, n, size, NULL, err);
}

void vdm_PLOT3DLibioReadInt(vdm_PLOT3DLibio* io, int n, int* out, int* err)
{
    if (io->s.kind < VDM_PLOT3D_TEXT)
    {
        vdm_PLOT3DLibioReadRecord(io, n, 4, out, err);
        return;
    }
    char tok[256];
    for (int i = 0; i < n; i++)
    {
        bool repeated = false;
        int r = textValue(io, tok, &repeated);
        if (r <= 0)
        {
            *err = 1;
            return;
        }
        if (repeated)
        {
            /* a repeated int must be a whole number an int holds */
            double r = io->s.repvalue;
            // The negated range test also refuses NaN, and it comes first so that the cast to long
            // long is defined. "3*2.0" is accepted as the int 2 and "3*2.5" is not, whereas a
            // plain "2.0" is refused by parseInt.
            if (!(r >= -2147483647.0 && r <= 2147483647.0) || r != (double)(long long)r)
            {
                *err = 1;
                return;
            }
            out[i] = (int)r;
            if (bigValue(out[i]))
                *err = 1;
            continue;
        }
        bool flag = false;
        if (!parseInt(tok, &out[i], &flag))
        {
            *err = 1;
            return;
        }
        double d = 0;
        if (out[i] == 0 && parseReal(tok, &d) && d != 0)
            flag = true;
        // An oversized value sets the error but does not stop the loop: the remaining values are
        // still read and stored.
        if (flag)
            *err = 1;
    }
}

// The result is doubles whatever the file's precision, so out needs room for n of them. Single
// precision values pass through a small buffer and are widened; that loop stops on any error
// already set, so err must be zero on entry.
void vdm_PLOT3DLibioReadFloat(vdm_PLOT3DLibio* io, int n, void* out, int* err)
{
    double* d = (double*)out;
    if (n <= 0)
        return;
    if (io->s.kind < VDM_PLOT3D_TEXT)
    {
        if (!io->s.single)
        {
            vdm_PLOT3DLibioReadRecord(io, n, 8, d, err);
            return;
        }
        float f[1024];
        for (int done = 0; done < n;)
        {
            int m = n - done < 1024 ? n - done : 1024;
            vdm_PLOT3DLibioReadRecord(io, m, 4, f, err);
            if (*err)
                return;
            for (int i = 0; i < m; i++)
                d[done + i] = f[i];
            done += m;
        }
        return;
    }
    char tok[256];
    for (int i = 0; i < n; i++)
    {
        bool repeated = false;
        int r = textValue(io, tok, &repeated);
        if (r <= 0 || (!repeated && !parseReal(tok, &d[i])))
        {
            *err = 1;
            return;
        }
        if (repeated)
            d[i] = io->s.repvalue;
    }
}

// Gives -1 for files without records, in the middle of a record, or when no marker can be read.
// The stream is put back, so the marker is still there for the next read.
int64_t vdm_PLOT3DLibioNextRecordLength(vdm_PLOT3DLibio* io)
{
    if (io->s.kind != VDM_PLOT3D_RECORD4 && io->s.kind != VDM_PLOT3D_RECORD8)
        return -1;
    if (io->s.recread < io->s.reclen)
        return -1;
    int64_t at = vut_ftell(io->file);
    int64_t len = -1;
    if (!readMarker(io, &len))
        len = -1;
    vut_fseek(io->file, at, SEEK_SET);
    return len;
}

// Tells whether the next n values all read as ints within -limit to limit, and leaves the reader
// where it was. For 2500 values the chunks are 1024, 1024 and 452; the first bad value ends the
// search.
int vdm_PLOT3DLibioProbeIblank(vdm_PLOT3DLibio* io, int64_t n, int limit)
{
    vdm_PLOT3DLibioSave(io);
    int err = 0, ok = 1;
    int buf[1024];
    for (int64_t done = 0; done < n && ok; done += 1024)
    {
        int m = (int)(n - done < 1024 ? n - done : 1024);
        vdm_PLOT3DLibioReadInt(io, m, buf, &err);
        if (err)
            ok = 0;
        for (int i = 0; i < m && ok; i++)
            if (buf[i] < -limit || buf[i] > limit)
                ok = 0;
    }
    vdm_PLOT3DLibioRestore(io);
    return ok;
}

// Judges precision from at most the first 1000 values, read as floats: each must lie within 1e10
// of zero, and NaN fails the negated test. With no values to look at the answer is 1. Text is
// never single.
int vdm_PLOT3DLibioProbeSingle(vdm_PLOT3DLibio* io, int64_t n)
{
    if (io->s.kind >= VDM_PLOT3D_TEXT)
        return 0;
    vdm_PLOT3DLibioSave(io);
    int m = (int)(n < 1000 ? n : 1000);
    float buf[1000];
    int err = 0, ok = 1;
    vdm_PLOT3DLibioReadRecord(io, m, 4, buf, &err);
    if (err)
        ok = 0;
    for (int i = 0; i < m && ok; i++)
        if (!(buf[i] >= -1e10f && buf[i] <= 1e10f))
            ok = 0;
    vdm_PLOT3DLibioRestore(io);
    return ok;
}

// A nonzero gtype is taken as given, and a nonzero dimension keeps both dimension and layout as
// the caller set them. On success the stream stands just before the sizes: at the start for one
// block, after the block count for several. On error only err is written among the outputs.
void vdm_PLOT3DLibioDetect(vdm_PLOT3DLibio* io, int* gtype, int* layout, int* dimension,
                           int* blocks, int* err)
{
    *err = 0;
    io->s.kind = VDM_PLOT3D_TEXT;
    io->s.swap = 0;
    vdm_PLOT3DLibioRewind(io);
    /* 1. text or binary */
    unsigned char head[256];
    size_t got = fread(head, 1, sizeof head, io->file);
    for (size_t i = 0; i < got; i++)
    {
        // A comma or star does not end the scan, since binary data may contain those bytes too; a
        // later byte that is no text still turns the file into binary.
        if (head[i] == ',' || head[i] == '*')
            io->s.kind = VDM_PLOT3D_TEXTLIST;
        else if (!isTextByte(head[i]))
        {
            io->s.kind = VDM_PLOT3D_BINARY;
            break;
        }
    }
    vdm_PLOT3DLibioRewind(io);
    if (io->s.kind == VDM_PLOT3D_BINARY)
    {
        /* 2. byte order */
        int first[2] = {0, 0};
        if (fread(first, 4, 1, io->file) != 1)
        {
            *err = 1;
            return;
        }
        // On a little-endian host, a big-endian 8-byte marker of 12 reads as the words 0 and
        // 201326592, and swapping the second gives 12. Any other first word is judged alone: it
        // must be a plausible size or length in one of the two byte orders.
        int v = first[0];
        /* an 8-byte big-endian marker leads with a zero word */
        if (v == 0 && fread(&first[1], 4, 1, io->file) == 1 && bigValue(first[1]))
        {
            vut_swapInt(&first[1], 4);
            if (first[1] >= 1 && !bigValue(first[1]))
                io->s.swap = 1;
        }
        else if (bigValue(v))
        {
            vut_swapInt(&v, 4);
            if (v < 1 || bigValue(v))
            {
                *err = 1;
                return;
            }
            io->s.swap = 1;
        }
        /* 3., 4. record markers */
        if (walkRecords(io, VDM_PLOT3D_RECORD4, false))
            io->s.kind = VDM_PLOT3D_RECORD4;
        else if (walkRecords(io, VDM_PLOT3D_RECORD8, true))
            io->s.kind = VDM_PLOT3D_RECORD8;
        // The walks leave the stream anywhere. If neither passes, the file stays plain binary
        // without records.
        vdm_PLOT3DLibioRewind(io);
    }
    /* 5. one block or several */
    int gt = *gtype;
    if (gt == 0)
    {
        int a[5] = {0, 0, 0, 0, 0}, e[5] = {0, 0, 0, 0, 0};
        for (int i = 0; i < 5; i++)
            vdm_PLOT3DLibioReadInt(io, 1, &a[i], &e[i]);
        vdm_PLOT3DLibioRewind(io);
        // A leading 1 is read as a block count of one. Otherwise a usable size in fourth or fifth
        // place speaks for several blocks: "2 3 4 5 6 7 8" has 5 there, while "3 4 5 0.0 0.5" has
        // no int in either place and is one block.
        bool several =
            (!e[0] && a[0] == 1) ||
            (!e[3] && ((a[3] >= 1 && !bigValue(a[3])) || (!e[4] && a[4] >= 1 && !bigValue(a[4]))));
        gt = several ? 2 : 1;
    }
    int dim = 0, lay = 0, nblock = 1;
    if (gt == 2)
    {
        /* 6. the block count, then how many sizes follow it */
        int e = 0;
        vdm_PLOT3DLibioReadInt(io, 1, &nblock, &e);
        if (e || nblock < 1 || bigValue(nblock))
        {
            *err = 1;
            return;
        }
        // Widened before multiplying, as three times a large block count may not fit an int.
        int64_t most = 3 * (int64_t)nblock;
        /* record files say how many sizes their record holds; the next
           record's values may read as small ints too */
        int64_t len = vdm_PLOT3DLibioNextRecordLength(io);
        if (len > 0 && len / 4 < most)
            most = len / 4;
        vdm_PLOT3DLibioSave(io);
        int64_t c = 0;
        std::vector<int> sizes;
        // Counts values up to the first that cannot be a size; zeros count. Two blocks in text
        // with four sizes followed by "0.0" stop at c = 4, twice the block count, so the dimension
        // is 2. A count that is not one, two or three times the blocks is an error.
        for (; c < most; c++)
        {
            int v = 0, ev = 0;
            vdm_PLOT3DLibioReadInt(io, 1, &v, &ev);
            if (ev || bigValue(v))
                break;
            sizes.push_back(v);
        }
        vdm_PLOT3DLibioRestore(io);
        if (c == nblock)
            dim = 1;
        else if (c == 2 * (int64_t)nblock)
            dim = 2;
        else if (c == 3 * (int64_t)nblock)
            dim = 3;
        else
        {
            *err = 1;
            return;
        }
        lay = 1;
        // One zero size in any block makes the whole file unstructured. Detection yields layout 1
        // or 3, never planes.
        if (dim == 3)
            for (int v : sizes)
                if (v == 0)
                    lay = 3;
    }
    else
    {
        /* 7. one block: the sizes tell the dimension */
        int a[5] = {0, 0, 0, 0, 0}, e[5] = {0, 0, 0, 0, 0};
        for (int i = 0; i < 5; i++)
        {
            vdm_PLOT3DLibioReadInt(io, 1, &a[i], &e[i]);
            // Binary reads do not flag oversized ints as text reads do, so this makes both mark a
            // coordinate's bit pattern as no size.
            if (i > 0 && !e[i] && bigValue(a[i]))
                e[i] = 1;
        }
        vdm_PLOT3DLibioRewind(io);
        /* a file without even one int is no PLOT3D file */
        if (e[0])
        {
            *err = 1;
            return;
        }
        bool jv = !e[1], kv = !e[2];
        int J = a[1], K = a[2];
        auto inRange = [](int v) { return v >= 1 && v <= VDM_PLOT3D_MAXSIZE; };
        lay = 1;
        /* a record file says how many sizes it holds: a first coordinate
           of 0 reads as one size more */
        int64_t len = vdm_PLOT3DLibioNextRecordLength(io);
        if (len == 4 || len == 8 || len == 12)
            dim = (int)(len / 4);
        else if (!e[3] || a[0] == 1)
        {
            // Here the number of readable ints cannot tell where the sizes end, because
            // coordinates may read as ints too. A third value in range is taken as a size; failing
            // that, the second value decides between one dimension and more.
            if (kv && inRange(K))
                dim = 3;
            else if (!jv || !inRange(J))
                dim = 1;
            else if (!kv)
                dim = 2;
            else
            {
                dim = 2;
                lay = K == 0 ? 3 : 1;
            }
        }
        else if (!jv)
            dim = 1;
        else if (!kv)
            dim = 2;
        else
            dim = 3;
        // "100 200 0 1.5 2.5" has three ints before the first real, so it has dimension 3, and the
        // zero in third place makes it unstructured.
        if (dim == 3)
            lay = (J == 0 || K == 0) ? 3 : 1;
    }
    /* 8. */
    *gtype = gt;
    *blocks = nblock;
    if (*dimension == 0)
    {
        *dimension = dim;
        *layout = lay;
    }
}
