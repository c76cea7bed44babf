/* vut_zfile.cpp - plain and gzip file streams. */
#include "vut_zfile.h"

#include "vut_array.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <string.h>
#include <zlib.h>

namespace vut_zfile_detail
{
// The test n > 3 asks for at least one character before the suffix, so a file named just ".gz" is
// plain, and it keeps path + n - 3 inside the string for short names.
int endsGz(const char* path)
{
    size_t n = strlen(path);
    return n > 3 && strcmp(path + n - 3, ".gz") == 0;
}

// A non-empty f->path is what marks the stream open for the other calls, so this runs only after a
// handle was obtained.
void storePath(vut_ZFile* f, const char* path, const char* suffix)
{
    snprintf(f->path, sizeof f->path, "%s%s", path, suffix);
}
} // namespace vut_zfile_detail

vut_ZFile* vut_ZFileBegin(void)
{
    vut_ZFile* f = (vut_ZFile*)vut_mallocMem(sizeof(vut_ZFile));
    if (f == NULL)
        return NULL;
    // The zeroed struct already counts as closed: its empty path makes Close, Read, Seek and the
    // like return before they touch a handle.
    memset(f, 0, sizeof *f);
    return f;
}

// Frees the struct alone. An open stream has to go through vut_ZFileClose first, since fp and gz
// are not closed here.
void vut_ZFileEnd(vut_ZFile* f)
{
    if (f != NULL)
        vut_freeMem(f);
}

void vut_ZFileOpen(vut_ZFile* f, const char* path, int mode, int* err)
{
    *err = 0;
    if (mode != 1 && mode != 2)
    {
        *err = SYS_ERROR_VALUE;
        vut_reportError("vut_ZFileOpen", SYS_ERROR_VALUE, "mode must be 1 or 2");
        return;
    }
    // Room for ".gz" and the terminator is asked for even when the name is used as it is. 1020
    // characters pass (1020 + 4 = 1024) and 1021 are refused, so the fallback name built below
    // fits both gzpath and f->path.
    if (path == NULL || strlen(path) + 4 > sizeof f->path)
    {
        *err = SYS_ERROR_VALUE;
        vut_reportError("vut_ZFileOpen", SYS_ERROR_VALUE, "path missing or too long");
        return;
    }
    f->path[0] = '\0';
    f->fp = NULL;
    f->gz = NULL;
    f->compressed = 0;
    f->mode = mode;
    const char* fmode = mode == 1 ? "rb" : "wb";
    if (vut_zfile_detail::endsGz(path))
    {
        f->gz = gzopen(path, fmode);
        if (f->gz != NULL)
        {
            f->compressed = 1;
            vut_zfile_detail::storePath(f, path, "");
        }
    }
    else
    {
        f->fp = vut_fopen(path, fmode);
        if (f->fp != NULL)
            vut_zfile_detail::storePath(f, path, "");
        else if (mode == 1)
        {
            char gzpath[1024];
            snprintf(gzpath, sizeof gzpath, "%s.gz", path);
            f->gz = gzopen(gzpath, fmode);
            if (f->gz != NULL)
            {
                f->compressed = 1;
                vut_zfile_detail::storePath(f, gzpath, "");
            }
        }
    }
    // The branches above report nothing themselves. The path is still empty exactly when neither
    // handle opened, so this one test covers every way to fail.
    if (f->path[0] == '\0')
    {
        *err = SYS_ERROR_OBJECTTYPE;
        vut_reportError("vut_ZFileOpen", SYS_ERROR_OBJECTTYPE, "cannot open file");
    }
}

// Emptying the path at the end makes a second Close return at once instead of closing a handle
// twice.
void vut_ZFileClose(vut_ZFile* f)
{
    if (f->path[0] == '\0')
        return;
    if (f->compressed)
        gzclose((gzFile)f->gz);
    else if (f->fp != NULL)
        fclose(f->fp);
    f->gz = NULL;
    f->fp = NULL;
    f->compressed = 0;
    f->path[0] = '\0';
}

void vut_ZFileRewind(vut_ZFile* f)
{
    if (f->path[0] == '\0')
        return;
    if (f->compressed)
        gzrewind((gzFile)f->gz);
    else
        rewind(f->fp);
}

int64_t vut_ZFileRead(vut_ZFile* f, int64_t n, void* buf)
{
    if (f->path[0] == '\0' || f->mode != 1 || n <= 0)
        return 0;
    if (!f->compressed)
        return (int64_t)fread(buf, 1, (size_t)n, f->fp);
    // gzread counts in unsigned int: feed it in pieces
    int64_t total = 0;
    unsigned char* out = (unsigned char*)buf;
    while (total < n)
    {
        int64_t piece = n - total;
        // Pieces of at most 2^30 bytes also keep gzread's int result in range; 3 GiB takes three
        // calls. A short piece is the end of the data or an error, and what was gathered so far is
        // returned.
        if (piece > (1 << 30))
            piece = 1 << 30;
        int got = gzread((gzFile)f->gz, out + total, (unsigned)piece);
        if (got <= 0)
            break;
        total += got;
        if (got < piece)
            break;
    }
    return total;
}

char* vut_ZFileGets(vut_ZFile* f, int size, char* buf)
{
    if (f->path[0] == '\0' || f->mode != 1 || size < 1 || buf == NULL)
        return NULL;
    if (!f->compressed)
        return fgets(buf, size, f->fp);
    int n = 0;
    // Follows fgets: one place is kept for the terminator, the newline stays, and no character at
    // all gives NULL. With size 5, "abcdef" comes back as "abcd" first.
    while (n < size - 1)
    {
        int c = gzgetc((gzFile)f->gz);
        if (c < 0)
            break;
        buf[n++] = (char)c;
        if (c == '\n')
            break;
    }
    buf[n] = '\0';
    return n > 0 ? buf : NULL;
}

int vut_ZFileSeek(vut_ZFile* f, int64_t offset, int whence)
{
    if (f->path[0] == '\0')
        return -1;
    if (f->compressed)
        return gzseek((gzFile)f->gz, (z_off_t)offset, whence) < 0 ? -1 : 0;
    return vut_fseek(f->fp, offset, whence);
}

int64_t vut_ZFileTell(vut_ZFile* f)
{
    if (f->path[0] == '\0')
        return 0;
    if (f->compressed)
        return (int64_t)gztell((gzFile)f->gz);
    return vut_ftell(f->fp);
}

void vut_ZFileCheckText(vut_ZFile* f, int size, int* err)
{
    if (size > 256)
    {
        *err = SYS_ERROR_OPERATION;
        vut_reportError("vut_ZFileCheckText", SYS_ERROR_OPERATION, "line size above 256");
        return;
    }
    char line[257];
    char* got = vut_ZFileGets(f, size, line);
    // The stream goes back to its start before the line is judged, so the caller's position is
    // lost whatever the verdict.
    vut_ZFileSeek(f, 0, SEEK_SET);
    *err = SYS_ERROR_FORMAT;
    if (got == NULL || line[0] == '\0')
        return;
    // Read as unsigned char, bytes from 0x80 up lie above '~' and are refused.
    for (const unsigned char* c = (const unsigned char*)line; *c; c++)
        if (!(*c == '\t' || *c == '\n' || *c == '\r' || (*c >= ' ' && *c <= '~')))
            return;
    *err = 0;
}
