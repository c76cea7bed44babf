/* vdm_d3dfamily.cpp - member access, word conversion, side-file lines and
 * location records of the LS-DYNA state-database reader. */
#include "vdm_d3dfamily.h"

#include "vdm_library.h"

#include "vut_mem.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace vdm_d3dfamily_detail
{
/* a gap of up to 200 missing members is bridged, never past 999 */
int lastTry(int current)
{
    // The highest number to try after current: 5 gives 206, which leaves room for 200 missing
    // members, and 900 gives 999. At 999 the result equals current, so the callers' loops do not
    // run.
    int last = current + 201;
    return last < 999 ? last : 999;
}

/* reads below this go through the stream's buffer, larger ones straight
   into the caller's array */
const int64_t kDirectBytes = (int64_t)1 << 16;

/* bytes at offset of the open member into dest; false when short */
bool readAt(vdm_D3DFamily* f, int64_t offset, void* dest, int64_t bytes)
{
    // Both ways start from the given offset and not from where the stream stands, so small and
    // large reads can be mixed freely. pread leaves the stream position alone.
    if (bytes >= kDirectBytes)
    {
        int fd = fileno(f->file);
        unsigned char* to = (unsigned char*)dest;
        while (bytes > 0)
        {
            ssize_t got = pread(fd, to, (size_t)bytes, (off_t)offset);
            // A call interrupted by a signal has read nothing and is repeated. pread may also
            // deliver less than asked, which is why the loop moves on by what it got.
            if (got < 0 && errno == EINTR)
                continue;
            // Zero means the file ended before all bytes came; dest may already be partly filled.
            if (got <= 0)
                return false;
            to += got;
            offset += got;
            bytes -= got;
        }
        return true;
    }
    return fseeko(f->file, (off_t)offset, SEEK_SET) == 0 &&
           fread(dest, 1, (size_t)bytes, f->file) == (size_t)bytes;
}

// Reverses the bytes of n 4-byte values in place; memcpy lets b have any alignment.
void swap4(unsigned char* b, int64_t n)
{
    for (int64_t i = 0; i < n; i++)
    {
        uint32_t v;
        memcpy(&v, b + 4 * i, 4);
        v = __builtin_bswap32(v);
        memcpy(b + 4 * i, &v, 4);
    }
}

// Integers and reals of 4 bytes are swapped alike, so no kind is needed. The position stays put;
// vdm_D3DFamilyRead advances it after success.
bool readNarrow(vdm_D3DFamily* f, int64_t n, unsigned char* out)
{
    if (!readAt(f, f->position, out, 4 * n))
        return false;
    if (f->swap)
        swap4(out, n);
    return true;
}

/* n 8-byte words at raw down to 4-byte values at out; out may be raw or
   lie before it: each value is written after its word was taken */
void narrowWords(const vdm_D3DFamily* f, int kind, const unsigned char* raw, unsigned char* out,
                 int64_t n)
{
    // The order must be ascending when out is raw: value i ends at byte 4i + 4, while the next
    // word to be read starts at 8i + 8.
    for (int64_t i = 0; i < n; i++)
    {
        uint64_t v;
        memcpy(&v, raw + 8 * i, 8);
        if (f->swap)
            v = __builtin_bswap64(v);
        if (kind == 1)
        {
            // An integer is taken as 4 of the 8 bytes, not converted: half 0 picks the first four
            // in memory and half 1 the last four, counted after any swap.
            unsigned char w[8];
            memcpy(w, &v, 8);
            memcpy(out + 4 * i, w + 4 * f->half, 4);
        }
        else
        {
            double d;
            memcpy(&d, &v, 8);
            // Magnitudes up to 1e-37 become exactly zero, which keeps values near or below the
            // smallest normal float out of the result.
            float r = (d <= 1e-37 && d >= -1e-37) ? 0.0f : (float)d;
            memcpy(out + 4 * i, &r, 4);
        }
    }
}

/* 8-byte words into the caller's 4-byte values without a second array:
   the first half of what is left is read into the room left, whose first
   half it then fills, until a few words remain for a small buffer */
bool readWide(vdm_D3DFamily* f, int64_t n, int kind, unsigned char* out)
{
    // With n = 2000 the first round reads 1000 words, whose 8000 bytes just fill the 2000 values
    // of room, and narrows them into the first half. The next round does 500 words, and the last
    // 500 go through the buffer.
    int64_t done = 0, at = f->position;
    while (n - done > 512)
    {
        int64_t words = (n - done) / 2;
        unsigned char* room = out + 4 * done;
        if (!readAt(f, at, room, 8 * words))
            return false;
        narrowWords(f, kind, room, room, words);
        done += words;
        at += 8 * words;
    }
    // Holds the 512 words at which the loop above stops; the two numbers must change together.
    unsigned char buf[4096];
    int64_t words = n - done;
    if (!readAt(f, at, buf, 8 * words))
        return false;
    narrowWords(f, kind, buf, out + 4 * done, words);
    return true;
}

// Leaves the stream at its start. A length that can't be found counts as 0, so reads from that
// member are then refused as past its end.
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

// Sets up native 4-byte words, no file and no library. A caller that sets wide must also set units
// to 2, since sizes and positions are counted with units while wide words are read as 8 bytes. An
// open file is not closed here.
void vdm_D3DFamilyInit(vdm_D3DFamily* f)
{
    memset(f, 0, sizeof *f);
    f->member = -1;
    f->units = 1;
}

// Paths, word format and library are kept, so a member can be opened again afterwards. Calling it
// twice does no harm.
void vdm_D3DFamilyClose(vdm_D3DFamily* f)
{
    if (f->file)
        fclose(f->file);
    f->file = NULL;
    f->member = -1;
    f->position = 0;
    f->size = 0;
}

// "/run/d3plot" gives the directory "/run/" and the file name "d3plot". Without a slash the
// directory is empty and the file name is the whole path.
void vdm_D3DFamilySetBase(vdm_D3DFamily* f, const char* path)
{
    snprintf(f->paths[0], VDM_D3DFAMILY_PATH, "%s", path);
    const char* slash = strrchr(f->paths[0], '/');
    size_t dirlen = slash ? (size_t)(slash - f->paths[0]) + 1 : 0;
    memcpy(f->paths[2], f->paths[0], dirlen);
    f->paths[2][dirlen] = '\0';
    snprintf(f->paths[1], VDM_D3DFAMILY_PATH, "%s", f->paths[0] + dirlen);
}

void vdm_D3DFamilyMemberName(vdm_D3DFamily* f, int n, char* name)
{
    // Numbers take two digits up to 98 and three from 99 on: 7 gives 07, 99 gives 099. Zero and
    // below name the base file.
    if (n <= 0)
        snprintf(name, VDM_D3DFAMILY_PATH, "%s", f->paths[0]);
    else if (n <= 98)
        snprintf(name, VDM_D3DFAMILY_PATH, "%s%02d", f->paths[0], n);
    else
        snprintf(name, VDM_D3DFAMILY_PATH, "%s%03d", f->paths[0], n);
    const char* slash = strrchr(name, '/');
    snprintf(f->paths[1], VDM_D3DFAMILY_PATH, "%s", slash ? slash + 1 : name);
}

// Looks for regular files without opening any, and returns 0 when no member is open.
int vdm_D3DFamilyMembersAfter(const vdm_D3DFamily* f)
{
    if (f->member < 0)
        return 0;
    /* names are made on a copy: making one sets the path slot of the
       member named last */
    vdm_D3DFamily names = *f;
    int count = 0;
    // The limit is worked out anew from current on each round, so every member found moves the
    // window on. With member 3 open and 4 and 6 present, the count is 2 and the search runs on to
    // 207.
    for (int current = f->member, n = current + 1; n <= d3dfam::lastTry(current); n++)
    {
        char name[VDM_D3DFAMILY_PATH];
        vdm_D3DFamilyMemberName(&names, n, name);
        struct stat st;
        if (stat(name, &st) == 0 && S_ISREG(st.st_mode))
        {
            count++;
            current = n;
        }
    }
    return count;
}

// The new file is opened before the old one is closed, so on failure the current member and its
// position stay usable. Only path slot 1 has changed, to the name that was tried.
int vdm_D3DFamilyOpenMember(vdm_D3DFamily* f, int n)
{
    char name[VDM_D3DFAMILY_PATH];
    vdm_D3DFamilyMemberName(f, n, name);
    FILE* fp = fopen(name, "rb");
    if (fp == NULL)
        return 0;
    if (f->file)
        fclose(f->file);
    f->file = fp;
    f->member = n;
    f->position = 0;
    f->size = d3dfam::measure(fp);
    vdm_LibraryAddFile(f->record, name);
    return 1;
}

// Opens the next existing member at its start. When there is none, status is 1 and the member
// number -1, so further calls fail as well until a member is opened by number.
void vdm_D3DFamilyNextMember(vdm_D3DFamily* f, int* status)
{
    *status = 0;
    int current = f->member;
    if (f->file)
        fclose(f->file);
    // Cleared so that vdm_D3DFamilyOpenMember does not close the same stream a second time.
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

// Moves n words forward, counted in the file's word size: 3 words with units 2 are 24 bytes.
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
    // Landing exactly on the end is allowed and stays in this member; the next one is not opened
    // yet.
    if (to <= f->size)
    {
        f->position = to;
        fseeko(f->file, (off_t)to, SEEK_SET);
        return;
    }
    /* a skip crosses at most into the very next member */
    int64_t oldsize = f->size;
    // Only the directly following number is tried, with no gap bridged. The old size was saved
    // first because opening a member overwrites it.
    int next = f->member + 1;
    if (!vdm_D3DFamilyOpenMember(f, next))
    {
        vdm_D3DFamilyClose(f);
        *status = 1;
        return;
    }
    // What is left of the skip counts from the start of the new member: from 960 in a member of
    // 1000 bytes, a skip of 120 gives 1080 and lands at 80.
    to -= oldsize;
    // On this failure the next member stays open at position 0; the family does not go back to the
    // old one.
    if (to > f->size)
    {
        *status = 1;
        return;
    }
    f->position = to;
    fseeko(f->file, (off_t)to, SEEK_SET);
}

// Reads n words at the current position; dest needs 4 * n bytes even for 8-byte words. On failure
// the position does not move, though dest may be partly overwritten. Kind matters only for wide
// words.
void vdm_D3DFamilyRead(vdm_D3DFamily* f, int64_t n, int kind, void* dest, int* status)
{
    *status = 0;
    // Reading nothing succeeds even with no member open.
    if (n == 0)
        return;
    if (f->file == NULL || n < 0)
    {
        *status = 1;
        return;
    }
    int64_t bytes = n * f->units * 4;
    /* a record never runs on into the next member */
    if (f->position + bytes > f->size)
    {
        *status = 1;
        return;
    }
    unsigned char* out = (unsigned char*)dest;
    bool ok = f->wide ? d3dfam::readWide(f, n, kind, out) : d3dfam::readNarrow(f, n, out);
    if (!ok)
    {
        *status = 1;
        return;
    }
    // Advances by bytes in the file, not bytes delivered: 10 words with units 2 move it by 80
    // while dest gets 40.
    f->position += bytes;
}

// Reports no status: after a failed open, file is null and member is -1, and the next read of one
// or more words fails. The member already open is reused without opening it again.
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
    // The offset is not compared with the size here; a read that would pass the end is refused
    // later by vdm_D3DFamilyRead.
    f->position = offset;
    fseeko(f->file, (off_t)offset, SEEK_SET);
}

// Adds up file sizes from the base file on, whichever member is open, and opens nothing. A missing
// base file adds nothing and the search still goes on from member 1.
int64_t vdm_D3DFamilyTotalBytes(vdm_D3DFamily* f)
{
    char name[VDM_D3DFAMILY_PATH];
    char keep[VDM_D3DFAMILY_PATH];
    // Each name made below overwrites path slot 1, so it is saved here and put back at the end.
    memcpy(keep, f->paths[1], sizeof keep);
    int64_t total = 0;
    struct stat st;
    int current = 0;
    vdm_D3DFamilyMemberName(f, 0, name);
    if (stat(name, &st) == 0)
        total += (int64_t)st.st_size;
    for (;;)
    {
        // Each member found starts a new window; the total is complete once a whole window holds
        // no file.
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

// For any other unit status is 0 and line keeps its old content.
void vdm_D3DSideReadLine(FILE* swforc, FILE* ncforc, int unit, char line[133], int* status)
{
    *status = 0;
    if (unit == -13)
        vdm_D3DReadLine(swforc, line, status);
    else if (unit == -14)
        vdm_D3DReadLine(ncforc, line, status);
}

// Takes at most 132 characters; the rest of a longer line comes with the next call. Status is
// written only on failure, so the caller must clear it first, as vdm_D3DSideReadLine does.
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

// Qualifiers start at -1, every other field at 0. The caller owns the record and releases it with
// vdm_D3DDataEnd; null means no memory.
vdm_D3DData* vdm_D3DDataBegin(void)
{
    vdm_D3DData* d = (vdm_D3DData*)vut_mallocMem(sizeof(vdm_D3DData));
    if (d == NULL)
        return NULL;
    memset(d, 0, sizeof *d);
    d->qual1 = -1;
    d->qual2 = -1;
    return d;
}

void vdm_D3DDataEnd(void* data)
{
    if (data)
        vut_freeMem(data);
}

// Member and offset are in the form vdm_D3DFamilySeek takes. All five values are stored unchecked,
// and the other fields are left alone.
void vdm_D3DDataSetLoc(vdm_D3DData* d, int member, int64_t offset, int length, int kind,
                       int section)
{
    d->member = member;
    d->offset = offset;
    d->length = length;
    d->kind = kind;
    d->section = section;
}

// Every output pointer is written without a test, so none may be null.
void vdm_D3DDataGetLoc(const vdm_D3DData* d, int* member, int64_t* offset, int* length, int* kind,
                       int* section)
{
    *member = d->member;
    *offset = d->offset;
    *length = d->length;
    *kind = d->kind;
    *section = d->section;
}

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
// Both qualifiers are replaced together; pass -1 for an unused one to match the starting state.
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
// Kept apart from the offset of vdm_D3DDataSetLoc: setting one does not change the other.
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
