/* vdm_d3dfamily.cpp - member access, word conversion, side-file lines and
 * location records of the LS-DYNA state-database reader. */
#include "vdm_d3dfamily.h"

#include "vut_mem.h"

#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace vdm_d3dfamily_detail
{
/* a gap of up to 200 missing members is bridged, never past 999 */
int lastTry(int current)
{
    // With member 5 open the last try is 206, so 6 to 205 may all be missing. From 999 the result
    // is 999, which leaves callers starting at current + 1 an empty range.
    int last = current + 201;
    return last < 999 ? last : 999;
}

void reverse(unsigned char* b, int n)
{
    for (int i = 0; i < n / 2; i++)
    {
        unsigned char t = b[i];
        b[i] = b[n - 1 - i];
        b[n - 1 - i] = t;
    }
}

// Leaves the stream at its start. A failure yields 0, so the bounds check in vdm_D3DFamilyRead
// then refuses any non-empty read of that member.
int64_t measure(FILE* fp)
{
    if (fseeko(fp, 0, SEEK_END) != 0)
        return 0;
    int64_t n = (int64_t)ftello(fp);
    fseeko(fp, 0, SEEK_SET);
    return n < 0 ? 0 : n;
}
} // namespace vdm_d3dfamily_detail

namespace d3dfam = vdm_d3dfamily_detail;

// Clears the structure without closing anything, so the family must hold no open file. Member -1
// means none is open, since 0 is the base file; units of 1 makes a word 4 bytes long.
void vdm_D3DFamilyInit(vdm_D3DFamily* f)
{
    memset(f, 0, sizeof *f);
    f->member = -1;
    f->units = 1;
}

void vdm_D3DFamilyClose(vdm_D3DFamily* f)
{
    if (f->file)
        fclose(f->file);
    f->file = NULL;
    f->member = -1;
    f->position = 0;
    f->size = 0;
}

// For "/run/d3plot", paths[0] keeps the whole, paths[2] gets "/run/" with its slash and paths[1]
// gets "d3plot". Without a slash the directory is empty.
void vdm_D3DFamilySetBase(vdm_D3DFamily* f, const char* path)
{
    snprintf(f->paths[0], VDM_D3DFAMILY_PATH, "%s", path);
    const char* slash = strrchr(f->paths[0], '/');
    size_t dirlen = slash ? (size_t)(slash - f->paths[0]) + 1 : 0;
    memcpy(f->paths[2], f->paths[0], dirlen);
    f->paths[2][dirlen] = '\0';
    snprintf(f->paths[1], VDM_D3DFAMILY_PATH, "%s", f->paths[0] + dirlen);
}

// With base "d3plot", member 0 is "d3plot", 7 is "d3plot07" and 120 is "d3plot120". The call also
// replaces paths[1] with the file part of the result, whether or not that file exists.
void vdm_D3DFamilyMemberName(vdm_D3DFamily* f, int n, char* name)
{
    if (n <= 0)
        snprintf(name, VDM_D3DFAMILY_PATH, "%s", f->paths[0]);
    else if (n <= 98)
        snprintf(name, VDM_D3DFAMILY_PATH, "%s%02d", f->paths[0], n);
    else
        snprintf(name, VDM_D3DFAMILY_PATH, "%s%03d", f->paths[0], n);
    const char* slash = strrchr(name, '/');
    snprintf(f->paths[1], VDM_D3DFAMILY_PATH, "%s", slash ? slash + 1 : name);
}

int vdm_D3DFamilyOpenMember(vdm_D3DFamily* f, int n)
{
    char name[VDM_D3DFAMILY_PATH];
    vdm_D3DFamilyMemberName(f, n, name);
    FILE* fp = fopen(name, "rb");
    // The old file is still open here, so a failed open keeps file, member, position and size;
    // only paths[1] has changed.
    if (fp == NULL)
        return 0;
    if (f->file)
        fclose(f->file);
    f->file = fp;
    f->member = n;
    f->position = 0;
    f->size = d3dfam::measure(fp);
    return 1;
}

// Moves to the nearest existing higher member. The old file is closed first, so after a failure no
// member is open and further calls fail too until one is opened explicitly.
void vdm_D3DFamilyNextMember(vdm_D3DFamily* f, int* status)
{
    *status = 0;
    int current = f->member;
    if (f->file)
        fclose(f->file);
    // vdm_D3DFamilyOpenMember closes any non-null file, so a stale pointer here would be closed
    // twice.
    f->file = NULL;
    if (current >= 0)
    {
        int last = d3dfam::lastTry(current);
        for (int n = current + 1; n <= last; n++)
            if (vdm_D3DFamilyOpenMember(f, n))
                return;
    }
    f->member = -1;
    f->position = 0;
    f->size = 0;
    *status = 1;
}

void vdm_D3DFamilySkip(vdm_D3DFamily* f, int64_t n, int* status)
{
    *status = 0;
    if (f->file == NULL || n < 0)
    {
        *status = 1;
        return;
    }
    int64_t bytes = n * f->units * 4;
    int64_t to = f->position + bytes;
    if (to <= f->size)
    {
        f->position = to;
        fseeko(f->file, (off_t)to, SEEK_SET);
        return;
    }
    /* a skip crosses at most into the very next member */
    int64_t oldsize = f->size;
    int next = f->member + 1;
    if (!vdm_D3DFamilyOpenMember(f, next))
    {
        vdm_D3DFamilyClose(f);
        *status = 1;
        return;
    }
    // The remainder carries over: from byte 900 of a 1000-byte member, skipping 50 four-byte words
    // gives 1100, hence byte 100 of the next member.
    to -= oldsize;
    if (to > f->size)
    {
        *status = 1;
        return;
    }
    f->position = to;
    fseeko(f->file, (off_t)to, SEEK_SET);
}

// Delivers 4 bytes per word to dest even when the file's words have 8. The position advances only
// after full success, so a failed call may have filled part of dest but keeps its place.
void vdm_D3DFamilyRead(vdm_D3DFamily* f, int64_t n, int kind, void* dest, int* status)
{
    *status = 0;
    if (n == 0)
        return;
    if (f->file == NULL || n < 0)
    {
        *status = 1;
        return;
    }
    // The wide branch below takes 8 bytes per word, so units has to be 2 there for this count to
    // agree with what is read.
    int64_t bytes = n * f->units * 4;
    /* a record never runs on into the next member */
    if (f->position + bytes > f->size)
    {
        *status = 1;
        return;
    }
    if (fseeko(f->file, (off_t)f->position, SEEK_SET) != 0)
    {
        *status = 1;
        return;
    }
    unsigned char* out = (unsigned char*)dest;
    if (!f->wide)
    {
        if (fread(out, 4, (size_t)n, f->file) != (size_t)n)
        {
            *status = 1;
            return;
        }
        if (f->swap)
            for (int64_t i = 0; i < n; i++)
                d3dfam::reverse(out + 4 * i, 4);
    }
    else
    {
        // The buffer holds 512 eight-byte words; 1200 words thus pass in rounds of 512, 512 and
        // 176.
        unsigned char buf[4096];
        int64_t done = 0;
        while (done < n)
        {
            int64_t words = n - done < 512 ? n - done : 512;
            if (fread(buf, 8, (size_t)words, f->file) != (size_t)words)
            {
                *status = 1;
                return;
            }
            for (int64_t i = 0; i < words; i++)
            {
                unsigned char* w = buf + 8 * i;
                if (f->swap)
                    d3dfam::reverse(w, 8);
                unsigned char* o = out + 4 * (done + i);
                // An integer keeps 4 of its 8 bytes: the first four if half is 0, the last four if
                // it is 1, chosen after any byte swap.
                if (kind == 1)
                    memcpy(o, w + 4 * f->half, 4);
                else
                {
                    double d;
                    memcpy(&d, w, 8);
                    // Magnitudes up to 1e-37 become exact zero, which keeps the narrowing from
                    // producing denormal floats; the smallest normal float is about 1.2e-38.
                    float v = (d <= 1e-37 && d >= -1e-37) ? 0.0f : (float)d;
                    memcpy(o, &v, 4);
                }
            }
            done += words;
        }
    }
    f->position += bytes;
}

// There is no status: after a failed open, file is NULL and member is -1, and the next skip or
// non-empty read reports it.
void vdm_D3DFamilySeek(vdm_D3DFamily* f, int member, int64_t offset)
{
    if (member != f->member || f->file == NULL)
    {
        if (f->file)
            fclose(f->file);
        f->file = NULL;
        if (!vdm_D3DFamilyOpenMember(f, member))
        {
            f->member = -1;
            f->size = 0;
            f->position = 0;
            return;
        }
    }
    f->position = offset;
    fseeko(f->file, (off_t)offset, SEEK_SET);
}

// Uses stat, so the open file and its position are untouched. Gaps are bridged as in
// vdm_D3DFamilyNextMember, and a missing base file does not stop the count.
int64_t vdm_D3DFamilyTotalBytes(vdm_D3DFamily* f)
{
    char name[VDM_D3DFAMILY_PATH];
    char keep[VDM_D3DFAMILY_PATH];
    // Building each name overwrites paths[1], so it is saved here and restored before returning.
    memcpy(keep, f->paths[1], sizeof keep);
    int64_t total = 0;
    struct stat st;
    int current = 0;
    vdm_D3DFamilyMemberName(f, 0, name);
    if (stat(name, &st) == 0)
        total += (int64_t)st.st_size;
    for (;;)
    {
        int last = d3dfam::lastTry(current), found = -1;
        for (int n = current + 1; n <= last && found < 0; n++)
        {
            vdm_D3DFamilyMemberName(f, n, name);
            if (stat(name, &st) == 0)
            {
                total += (int64_t)st.st_size;
                found = n;
            }
        }
        if (found < 0)
            break;
        current = found;
    }
    memcpy(f->paths[1], keep, sizeof keep);
    return total;
}

void vdm_D3DSideReadLine(FILE* swforc, FILE* ncforc, int unit, char line[133], int* status)
{
    *status = 0;
    if (unit == -13)
        vdm_D3DReadLine(swforc, line, status);
    else if (unit == -14)
        vdm_D3DReadLine(ncforc, line, status);
}

// Takes at most 132 characters, newline included, so a longer line arrives over several calls. The
// status is written only on failure; the caller clears it first, as vdm_D3DSideReadLine does.
void vdm_D3DReadLine(FILE* stream, char line[133], int* status)
{
    if (stream == NULL || fgets(line, 133, stream) == NULL)
    {
        line[0] = '\0';
        *status = 1;
    }
}

void vdm_D3DRewind(FILE* stream)
{
    if (stream)
        fseeko(stream, 0, SEEK_SET);
}

vdm_D3DData* vdm_D3DDataBegin(void)
{
    vdm_D3DData* d = (vdm_D3DData*)vut_mallocMem(sizeof(vdm_D3DData));
    if (d == NULL)
        return NULL;
    memset(d, 0, sizeof *d);
    // The qualifiers start at -1, so an unset one differs from 0; the other fields start at zero.
    d->qual1 = -1;
    d->qual2 = -1;
    return d;
}

void vdm_D3DDataEnd(void* data)
{
    if (data)
        vut_freeMem(data);
}

void vdm_D3DDataSetLoc(vdm_D3DData* d, int member, int64_t offset, int length, int kind,
                       int section)
{
    d->member = member;
    d->offset = offset;
    d->length = length;
    d->kind = kind;
    d->section = section;
}

void vdm_D3DDataGetLoc(const vdm_D3DData* d, int* member, int64_t* offset, int* length, int* kind,
                       int* section)
{
    *member = d->member;
    *offset = d->offset;
    *length = d->length;
    *kind = d->kind;
    *section = d->section;
}

// From here on each setter stores its values unchecked, and each getter writes through pointers
// that must not be NULL.
void vdm_D3DDataSetColumn(vdm_D3DData* d, int column)
{
    d->column = column;
}
void vdm_D3DDataGetColumn(const vdm_D3DData* d, int* column)
{
    *column = d->column;
}
void vdm_D3DDataSetPrefix(vdm_D3DData* d, int prefix)
{
    d->prefix = prefix;
}
void vdm_D3DDataGetPrefix(const vdm_D3DData* d, int* prefix)
{
    *prefix = d->prefix;
}
void vdm_D3DDataSetQual(vdm_D3DData* d, int q1, int q2)
{
    d->qual1 = q1;
    d->qual2 = q2;
}
void vdm_D3DDataGetQual(const vdm_D3DData* d, int* q1, int* q2)
{
    *q1 = d->qual1;
    *q2 = d->qual2;
}
void vdm_D3DDataSetNumComp(vdm_D3DData* d, int n)
{
    d->numcomp = n;
}
void vdm_D3DDataGetNumComp(const vdm_D3DData* d, int* n)
{
    *n = d->numcomp;
}
void vdm_D3DDataSetIndex(vdm_D3DData* d, int index)
{
    d->index = index;
}
void vdm_D3DDataGetIndex(const vdm_D3DData* d, int* index)
{
    *index = d->index;
}
void vdm_D3DDataSetTensor(vdm_D3DData* d, int tensor)
{
    d->tensor = tensor;
}
void vdm_D3DDataGetTensor(const vdm_D3DData* d, int* tensor)
{
    *tensor = d->tensor;
}
void vdm_D3DDataSetFilePos(vdm_D3DData* d, int64_t pos)
{
    d->filepos = pos;
}
void vdm_D3DDataGetFilePos(const vdm_D3DData* d, int64_t* pos)
{
    *pos = d->filepos;
}
void vdm_D3DDataSetComplex(vdm_D3DData* d, int mode)
{
    d->complexmode = mode;
}
void vdm_D3DDataGetComplex(const vdm_D3DData* d, int* mode)
{
    *mode = d->complexmode;
}
