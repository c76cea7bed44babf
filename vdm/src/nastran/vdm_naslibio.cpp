/* vdm_naslibio.cpp - record input of NASTRAN OUTPUT2 files. */
#include "vdm_naslibio.h"

#include "vut_err.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace vdm_naslibio_detail
{
const int kCapacity = 100000;

uint32_t swap4(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

uint64_t swap8(uint64_t v)
{
    return ((uint64_t)swap4((uint32_t)v) << 32) | swap4((uint32_t)(v >> 32));
}

int wordSize(const vdm_NASLibio* p)
{
    return p->wide ? 8 : 4;
}

/* The file's bytes come from the mapping when there is one, else through
   the stream: what fread, fseeko and ftello do, for either. A mapped file
   is read without a copy into the record buffer where no byte needs
   turning, and without a system call per record. */
size_t takeBytes(vdm_NASLibio* p, void* dst, size_t n)
{
    if (!p->map)
        return fread(dst, 1, n, p->fp);
    int64_t left = p->filesize - p->mappos;
    size_t k = left <= 0 ? 0 : (uint64_t)left < n ? (size_t)left : n;
    memcpy(dst, p->map + p->mappos, k);
    p->mappos += (int64_t)k;
    return k;
}

int seekBytes(vdm_NASLibio* p, int64_t off, int whence)
{
    if (!p->map)
        return fseeko(p->fp, (off_t)off, whence);
    int64_t to = whence == SEEK_CUR ? p->mappos + off : whence == SEEK_END ? p->filesize + off : off;
    if (to < 0)
        return -1;
    p->mappos = to;
    return 0;
}

int64_t tellBytes(vdm_NASLibio* p)
{
    return p->map ? p->mappos : (int64_t)ftello(p->fp);
}

void unmapFile(vdm_NASLibio* p)
{
    if (p->map)
        munmap(const_cast<unsigned char*>(p->map), (size_t)p->filesize);
    p->map = nullptr;
    p->mappos = 0;
    p->rec = nullptr;
}

/* A file cut short while it is open (a solver writing it again) would
   fault where the mapping lost its pages: a mapped file that has shrunk
   is read on through the stream from where the mapping stood, and gives
   the read errors a short file gives. Checked wherever a read seeks. */
void keepMappingSound(vdm_NASLibio* p)
{
    struct stat st;
    if (!p->map || (fstat(fileno(p->fp), &st) == 0 && (int64_t)st.st_size >= p->filesize))
        return;
    const int64_t pos = p->mappos;
    const bool inrec = p->rec && p->rec != p->rbuf;
    unmapFile(p);
    if (inrec)
        p->loaded = 0;
    p->rec = p->rbuf;
    fseeko(p->fp, (off_t)pos, SEEK_SET);
}

int64_t bytesLeft(vdm_NASLibio* p)
{
    int64_t pos = tellBytes(p);
    return pos < 0 ? 0 : p->filesize - pos;
}

bool fail(vdm_NASLibio* p, bool cut = false)
{
    p->ierr = SYS_ERROR_FORMAT;
    p->lastcut = p->fp && (cut || bytesLeft(p) <= 0);
    if (!p->failed && p->fp)
    {
        p->failed = 1;
        p->failpos = tellBytes(p);
        p->failcut = cut || bytesLeft(p) <= 0;
    }
    return false;
}

bool readMarker(vdm_NASLibio* p, uint32_t* m)
{
    unsigned char b[4];
    if (takeBytes(p, b, 4) != 4)
        return false;
    uint32_t v;
    memcpy(&v, b, 4);
    *m = p->swap ? swap4(v) : v;
    return true;
}

/* One word in machine order, as a 64-bit value (4-byte words sign-extended). */
bool readWord(vdm_NASLibio* p, int64_t* w)
{
    if (p->wide)
    {
        uint64_t v;
        if (takeBytes(p, &v, 8) != 8)
            return false;
        *w = (int64_t)(p->swap ? swap8(v) : v);
    }
    else
    {
        uint32_t v;
        if (takeBytes(p, &v, 4) != 4)
            return false;
        *w = (int32_t)(p->swap ? swap4(v) : v);
    }
    return true;
}

/* The leading marker of an n-word record, checked against n and the bytes
   left before anything of the record is read. */
bool beginRecord(vdm_NASLibio* p, int64_t n)
{
    if (n < 0)
        return fail(p);
    int64_t bytes = n * wordSize(p);
    if (bytes + 8 > bytesLeft(p))
        return fail(p, true);
    uint32_t m;
    if (!readMarker(p, &m) || (int64_t)m != bytes)
        return fail(p);
    return true;
}

bool endRecord(vdm_NASLibio* p, int64_t n)
{
    uint32_t m;
    if (!readMarker(p, &m) || (int64_t)m != n * wordSize(p))
        return fail(p);
    return true;
}

/* A whole n-word record; its first nout words (low-order 32 bits) go to
   out, the rest is passed over with a seek. */
bool readRecord(vdm_NASLibio* p, int64_t n, int* out, int nout)
{
    if (!beginRecord(p, n))
        return false;
    int64_t i = 0;
    for (; i < n && i < nout; i++)
    {
        int64_t w;
        if (!readWord(p, &w))
            return fail(p);
        out[i] = (int)(uint32_t)(uint64_t)w;
    }
    if (i < n && seekBytes(p, (n - i) * wordSize(p), SEEK_CUR) != 0)
        return fail(p);
    return endRecord(p, n);
}

bool readKey(vdm_NASLibio* p, int* k)
{
    return readRecord(p, 1, k, 1);
}

bool expectKey(vdm_NASLibio* p, int want)
{
    int k;
    if (!readKey(p, &k))
        return false;
    if (k != want)
    {
        if (!p->failed)
        {
            p->failkey = 1;
            p->failgot = k;
            p->failwant = want;
        }
        return fail(p);
    }
    return true;
}

/* A text record of n words gives 4n characters in file order. Files of
   8-byte words hold texts either four characters to a word (blank padded)
   or packed eight to a word (block names): blank halves tell them apart. */
bool readText(vdm_NASLibio* p, int n, char* out)
{
    if (!beginRecord(p, n))
        return false;
    const int ws = wordSize(p);
    unsigned char raw[8 * 8];
    if (n > 8 || takeBytes(p, raw, (size_t)(ws * n)) != (size_t)(ws * n))
        return fail(p);
    bool padded = true;
    if (ws == 8)
        for (int i = 0; i < n && padded; i++)
            padded = memcmp(raw + 8 * i + 4, "    ", 4) == 0;
    for (int i = 0; i < n; i++)
        memcpy(out + 4 * i, (ws == 8 && padded) ? raw + 8 * i : raw + 4 * i, 4);
    out[4 * n] = '\0';
    return endRecord(p, n);
}

bool allocBuffers(vdm_NASLibio* p, int capacity)
{
    int64_t words = (int64_t)capacity + 2 * ((capacity - 1) / 64) + 2;
    int64_t bytes = words * wordSize(p);
    if (bytes > 0x7fffffff)
        return fail(p);
    free(p->ibuf);
    free(p->lbuf);
    free(p->rbuf);
    p->ibuf = (int*)calloc((size_t)bytes, 1);
    p->lbuf = (int64_t*)calloc((size_t)bytes, 1);
    p->rbuf = (unsigned char*)calloc((size_t)bytes, 1);
    if (!p->ibuf || !p->lbuf || !p->rbuf)
    {
        free(p->ibuf);
        free(p->lbuf);
        free(p->rbuf);
        p->ibuf = nullptr;
        p->lbuf = nullptr;
        p->rbuf = nullptr;
        p->rec = nullptr;
        p->capacity = 0;
        p->bufbytes = 0;
        p->ierr = SYS_ERROR_MEMORY;
        return false;
    }
    p->capacity = capacity;
    p->bufbytes = (int)bytes;
    p->rec = p->rbuf;
    return true;
}

int64_t recordWord(const vdm_NASLibio* p, int i)
{
    if (p->wide)
    {
        int64_t v;
        memcpy(&v, p->rec + 8 * (size_t)i, 8);
        return v;
    }
    int32_t v;
    memcpy(&v, p->rec + 4 * (size_t)i, 4);
    return v;
}

/* Label "NX10.1": the number after the first two characters. */
double labelNumber(const char* s)
{
    double v = 0.0;
    if (sscanf(s, "%le", &v) != 1)
        return 0.0;
    return v;
}

void rtrimCopy(char* dst, const char* src)
{
    strcpy(dst, src);
}
} // namespace vdm_naslibio_detail

using namespace vdm_naslibio_detail;

vdm_NASLibio* vdm_NASLibioBegin(void)
{
    vdm_NASLibio* p = (vdm_NASLibio*)calloc(1, sizeof(vdm_NASLibio));
    if (!p)
        return nullptr;
    p->variant = 2;
    return p;
}

void vdm_NASLibioEnd(vdm_NASLibio* p)
{
    if (!p)
        return;
    unmapFile(p);
    free(p->ibuf);
    free(p->lbuf);
    free(p->rbuf);
    free(p);
}

void vdm_NASLibioFailReason(const vdm_NASLibio* p, char* text, size_t size)
{
    if (!text || size == 0)
        return;
    text[0] = '\0';
    if (!p->failed)
        return;
    if (p->failhead)
    {
        /* the header's records by the step that reads them */
        static const struct
        {
            const char* step;
            const char* what;
        } records[] = {{"first", "the first record"},
                       {"date", "the date record"},
                       {"title", "the title record"},
                       {"producer", "the producer record"},
                       {"version", "the version record"},
                       {"extra", "the record after the version"},
                       {"end", "the header's end mark"}};
        const char* what = p->failhead;
        for (const auto& r : records)
            if (!strcmp(r.step, p->failhead))
                what = r.what;
        if (p->failkey && !strcmp(p->failhead, "first"))
            snprintf(text, size,
                     "not a NASTRAN OUTPUT2 file: it begins with the count %lld where 3 (a "
                     "header) or 2 (a data block) belongs",
                     (long long)p->failgot);
        else if (!strcmp(p->failhead, "first"))
            snprintf(text, size,
                     "not a NASTRAN OUTPUT2 file: its first record is not one word long in "
                     "either byte order");
        else if (p->failkey)
            snprintf(text, size,
                     "the file header is damaged: %s is announced with the count %lld where "
                     "%d belongs",
                     what, (long long)p->failgot, p->failwant);
        else if (p->failcut)
            snprintf(text, size, "the file ends inside the header, in %s: it is cut short",
                     what);
        else
            snprintf(text, size, "the file header is damaged: %s does not fit its length marks",
                     what);
        return;
    }
    if (p->failcut)
        snprintf(text, size,
                 "the file ends inside a record (byte %lld of %lld): it is cut short",
                 (long long)p->failpos, (long long)p->filesize);
    else
        snprintf(text, size,
                 "the record at byte %lld of %lld does not fit its length marks: the file is "
                 "damaged or cut short",
                 (long long)p->failpos, (long long)p->filesize);
}

int vdm_NASLibioError(vdm_NASLibio* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vdm_NASLibioOpen(vdm_NASLibio* p, const char* path, int* ierr)
{
    *ierr = 0;
    p->ierr = 0;
    p->failed = 0;
    p->failcut = 0;
    p->failpos = 0;
    p->failhead = nullptr;
    p->failkey = 0;
    p->lastcut = 0;
    p->numheads = 0;
    p->lastheadpos = -1;
    p->endcut = 0;
    FILE* fp = fopen(path, "rb");
    if (!fp)
    {
        *ierr = SYS_ERROR_FILE;
        return;
    }
    if (p->fp)
        fclose(p->fp);
    unmapFile(p);
    p->fp = fp;
    p->swap = 0;
    p->wide = 0;
    p->loaded = 0;
    p->ndelivered = 0;
    fseeko(fp, 0, SEEK_END);
    p->filesize = ftello(fp);
    rewind(fp);
    if (p->filesize > 0 && (uint64_t)p->filesize <= (uint64_t)SIZE_MAX)
    {
        void* at = mmap(nullptr, (size_t)p->filesize, PROT_READ, MAP_PRIVATE, fileno(fp), 0);
        if (at != MAP_FAILED)
            p->map = static_cast<const unsigned char*>(at);
    }
    uint32_t m = 0;
    bool ok = readMarker(p, &m);
    if (ok && m != 4 && m != 8)
    {
        m = swap4(m);
        p->swap = 1;
    }
    ok = ok && (m == 4 || m == 8);
    int key = 0;
    if (!ok)
    {
        /* neither byte order makes the first mark a one-word record */
        p->failhead = "first";
        fail(p);
    }
    if (ok)
    {
        p->wide = m == 8;
        seekBytes(p, 0, SEEK_SET);
        p->failhead = "first";
        ok = readKey(p, &key);
        if (ok && key != 3 && key != 2)
        {
            p->failkey = 1;
            p->failgot = key;
            p->failwant = 3;
            ok = fail(p);
        }
    }
    if (!ok)
    {
        unmapFile(p);
        fclose(fp);
        p->fp = nullptr;
        p->ierr = 0;
        *ierr = SYS_ERROR_FORMAT;
        return;
    }
    p->nolabel = key == 2;
}

void vdm_NASLibioReadLabel(vdm_NASLibio* p, int date[3], char tapecode[29], char label[9],
                           float* version, char* versiontext, int* ierr)
{
    *ierr = 0;
    date[0] = date[1] = date[2] = 0;
    memset(tapecode, 0, 29);
    memset(label, 0, 9);
    if (!p->fp)
    {
        *ierr = SYS_ERROR_FORMAT;
        return;
    }
    seekBytes(p, 0, SEEK_SET);
    if (!p->nolabel)
    {
        /* each step names the header record it reads, for the reason of a
           refusal */
        bool ok = (p->failhead = "date", expectKey(p, 3) && readRecord(p, 3, date, 3)) &&
                  (p->failhead = "title", expectKey(p, 7) && readText(p, 7, tapecode)) &&
                  (p->failhead = "producer", expectKey(p, 2) && readText(p, 2, label));
        int a = 0;
        ok = ok && (p->failhead = "version", readKey(p, &a));
        if (ok && a == 3)
        {
            char v[13];
            ok = readText(p, 3, v);
            if (ok)
            {
                int f[3];
                for (int i = 0; i < 3; i++)
                {
                    char fld[5];
                    memcpy(fld, v + 4 * i, 4);
                    fld[4] = '\0';
                    f[i] = atoi(fld);
                }
                *version = (float)(f[0] + f[1] * 0.1 + f[2] * 0.01);
                sprintf(versiontext, "%d.%d.%d", f[0], f[1], f[2]);
                ok = readKey(p, &a);
            }
        }
        else if (ok)
        {
            if (strncmp(label, "NX", 2) == 0)
            {
                *version = (float)(labelNumber(label + 2) + 0.001);
                rtrimCopy(versiontext, label + 2);
                p->variant = 7;
            }
            else if (strncmp(label, "SC", 2) == 0)
            {
                *version = (float)labelNumber(label + 2);
                rtrimCopy(versiontext, label + 2);
                p->variant = 7;
            }
            else if (strncmp(label, "20", 2) == 0)
            {
                *version = (float)labelNumber(label);
                rtrimCopy(versiontext, label);
                p->variant = 7;
            }
            else if (strncmp(label, "OS", 2) == 0)
            {
                *version = (float)labelNumber(label + 2);
                rtrimCopy(versiontext, label + 2);
                p->variant = 6;
            }
            else
            {
                *version = 0.0f;
                versiontext[0] = '\0';
            }
        }
        if (ok && a != -1)
        {
            p->failhead = "extra";
            ok = readRecord(p, a, nullptr, 0) && expectKey(p, -1);
        }
        ok = ok && (p->failhead = "end", expectKey(p, 0));
        if (!ok)
        {
            p->ierr = 0;
            *ierr = SYS_ERROR_FORMAT;
            return;
        }
    }
    else
    {
        seekBytes(p, 0, SEEK_SET);
    }
    p->failhead = nullptr;
    p->loaded = 0;
    if (!allocBuffers(p, kCapacity))
    {
        *ierr = p->ierr;
        p->ierr = 0;
    }
}

void vdm_NASLibioClose(vdm_NASLibio* p)
{
    if (p->fp)
        fclose(p->fp);
    p->fp = nullptr;
    unmapFile(p);
    free(p->ibuf);
    free(p->lbuf);
    free(p->rbuf);
    p->ibuf = nullptr;
    p->lbuf = nullptr;
    p->rbuf = nullptr;
    p->capacity = 0;
    p->bufbytes = 0;
    p->loaded = 0;
}

void vdm_NASLibioSetParami(vdm_NASLibio* p, int type, int value)
{
    if (type != 1)
    {
        char text[64];
        snprintf(text, sizeof text, "type= %d", type);
        p->ierr = SYS_ERROR_ENUM;
        vut_reportError("vdm_NASLibioSetParami", SYS_ERROR_ENUM, text);
        return;
    }
    p->param1 = value;
}

void vdm_NASLibioGetParami(vdm_NASLibio* p, int type, int* value)
{
    if (type == 1)
        *value = p->wide;
    else if (type == 2)
        *value = p->swap;
    else if (type == 3)
        *value = p->variant;
}

namespace vdm_naslibio_detail
{
/* The head of the next block: 1 read whole, 0 no further block (a clean
   end), -1 a head that could not be read (p->lastcut tells whether the
   file ended in it). */
int readHead(vdm_NASLibio* p, char name[9], int trailer[7], int header[4], int* recnum)
{
    /* A clean end of the file where a block would start is the normal end. */
    if (bytesLeft(p) == 0)
        return 0;
    int key = 0;
    if (p->nolabel)
    {
        uint32_t m;
        if (!readMarker(p, &m))
            return fail(p), -1;
        if ((int64_t)m == 8 * (int64_t)wordSize(p))
        {
            /* an 8-word record alone: a block head of files without label */
            int w[8];
            for (int i = 0; i < 8; i++)
            {
                int64_t v;
                if (!readWord(p, &v))
                    return fail(p), -1;
                w[i] = (int)v;
            }
            if (!endRecord(p, 8))
                return -1;
            for (int i = 0; i < 4; i++)
                trailer[i] = w[i];
            memcpy(name, &w[4], 8);
            if (p->swap)
            {
                /* characters were reversed with the words: undo it */
                for (int i = 0; i < 2; i++)
                {
                    uint32_t c;
                    memcpy(&c, name + 4 * i, 4);
                    c = swap4(c);
                    memcpy(name + 4 * i, &c, 4);
                }
            }
            name[8] = '\0';
            *recnum = -1;
            return 1;
        }
        if (seekBytes(p, -4, SEEK_CUR) != 0)
            return fail(p), -1;
    }
    if (!readKey(p, &key))
        return -1;
    if (key != 2)
        return 0;
    int k = 0;
    int n = 0;
    bool ok = readText(p, 2, name);
    ok = ok && readKey(p, &k);
    if (ok && k != -1)
        ok = readRecord(p, k, nullptr, 0) && expectKey(p, -1);
    ok = ok && expectKey(p, 7) && readRecord(p, 7, trailer, 7) && expectKey(p, -2) &&
         expectKey(p, 1) && readRecord(p, 1, recnum, 1) && readKey(p, &n);
    if (ok && n <= 1)
        ok = fail(p);
    ok = ok && readRecord(p, n, header, n < 4 ? n : 4);
    while (ok)
    {
        ok = readKey(p, &k);
        if (!ok || k == -3)
            break;
        if (k > 0)
            ok = readRecord(p, k, nullptr, 0);
        else
            ok = fail(p);
    }
    return ok ? 1 : -1;
}
} // namespace vdm_naslibio_detail

void vdm_NASLibioReadDBHead(vdm_NASLibio* p, char name[9], int trailer[7], int header[4],
                            int* recnum, int* endflag)
{
    memcpy(name, "        ", 9);
    memset(trailer, 0, 7 * sizeof(int));
    memset(header, 0, 4 * sizeof(int));
    *recnum = 0;
    *endflag = 0;
    if (!p->fp || !p->rbuf)
    {
        *endflag = 1;
        return;
    }
    p->loaded = 0;
    p->ierr = 0;
    p->lastcut = 0;
    const int64_t at = tellBytes(p);
    const int r = readHead(p, name, trailer, header, recnum);
    p->loaded = 0;
    if (r == 1)
    {
        /* a head read again (a superelement's first block) is counted once */
        if (at > p->lastheadpos)
        {
            p->numheads++;
            p->lastheadpos = at;
        }
        return;
    }
    *endflag = 1;
    /* A head the file ends in is where a run killed while it wrote stopped:
       the blocks before it are whole, and the end of the blocks is no
       error. A head whose marks do not fit is damage and stays one. */
    if (r < 0 && p->lastcut)
    {
        p->ierr = 0;
        p->endcut = 1;
    }
}

const int* vdm_NASLibioTake(vdm_NASLibio* p, int n)
{
    if (p->ierr || !p->fp || !p->rbuf || !p->loaded || p->recnum != 0 || p->wide || p->param1 ||
        n <= 0 || n > p->recwords - p->cursor || n > p->capacity)
        return nullptr;
    const int* at = reinterpret_cast<const int*>(p->rec + 4 * (size_t)p->cursor);
    p->cursor += n;
    return at;
}

const int* vdm_NASLibioTakeEntries(vdm_NASLibio* p, int len, int* count)
{
    *count = 0;
    const int* at = vdm_NASLibioTake(p, len);
    if (!at)
        return nullptr;
    int more = (p->recwords - p->cursor) / len;
    p->cursor += more * len;
    *count = 1 + more;
    return at;
}

namespace
{
/* keep: the words are kept for the Get functions as well */
void readData(vdm_NASLibio* p, int* dst, int n, int skipend, int* nread, int* status, int* failed,
              bool keep)
{
    *nread = 0;
    *status = 0;
    *failed = 0;
    if (p->ierr || !p->fp || !p->rbuf)
    {
        *failed = 1;
        return;
    }
    /* the common case, once an entry: the words lie whole in the loaded
       record of 4-byte words */
    if (p->loaded && p->recnum == 0 && !p->wide && !skipend && n > 0 &&
        n <= p->recwords - p->cursor && n <= p->capacity)
    {
        const unsigned char* src = p->rec + 4 * (size_t)p->cursor;
        if (keep)
            memcpy(p->ibuf, src, 4 * (size_t)n);
        if (!p->param1)
            memcpy(dst, src, 4 * (size_t)n);
        p->cursor += n;
        *nread = n;
        return;
    }
    int c = 0;
    int w = n;
    bool load = !p->loaded;
    if (load)
    {
        int key = 0;
        if (!readKey(p, &key))
        {
            *failed = 1;
            return;
        }
        if (key != 1)
        {
            *failed = 1;
            return;
        }
        if (!readKey(p, &p->recnum))
        {
            *failed = 1;
            return;
        }
        /* nothing wanted of a record that is only passed over: its
           physical records are sought over, never read */
        if (n == 0 && skipend)
            load = false;
    }
    else if (p->recnum != 0)
    {
        w = p->wholecount;
    }
    for (;;)
    {
        if (load)
        {
            int k = 0;
            if (!readKey(p, &k))
            {
                *failed = 1;
                return;
            }
            if (k == 0)
            {
                p->loaded = 0;
                *status = 2;
                *nread = 0;
                return;
            }
            if (k < 0)
            {
                p->loaded = 0;
                *status = 1;
                *nread = c;
                return;
            }
            if (p->recnum != 0)
            {
                if (k == 0x7fffffff)
                {
                    fail(p);
                    *failed = 1;
                    return;
                }
                k = k + 1;
                p->wholecount = k;
                if (c == 0)
                    w = k;
            }
            /* The record must fit in what is left of the file before the
               buffers grow for it. */
            if ((int64_t)k * wordSize(p) + 8 > bytesLeft(p))
            {
                fail(p, true);
                *failed = 1;
                return;
            }
            int need = k > n ? k : n;
            if (need > p->capacity && !allocBuffers(p, need))
            {
                *failed = 1;
                return;
            }
            uint32_t m;
            if (!readMarker(p, &m) || (int64_t)m != (int64_t)k * wordSize(p))
            {
                fail(p);
                *failed = 1;
                return;
            }
            size_t bytes = (size_t)k * (size_t)wordSize(p);
            /* a mapped record in machine order is used where it lies (the
               record fits in the file: checked above) */
            if (p->map && !p->swap)
            {
                p->rec = p->map + p->mappos;
                p->mappos += (int64_t)bytes;
            }
            else if (takeBytes(p, p->rbuf, bytes) != bytes)
            {
                fail(p);
                *failed = 1;
                return;
            }
            else
                p->rec = p->rbuf;
            if (p->swap)
            {
                for (int i = 0; i < k; i++)
                {
                    if (p->wide)
                    {
                        uint64_t v;
                        memcpy(&v, p->rbuf + 8 * (size_t)i, 8);
                        v = swap8(v);
                        memcpy(p->rbuf + 8 * (size_t)i, &v, 8);
                    }
                    else
                    {
                        uint32_t v;
                        memcpy(&v, p->rbuf + 4 * (size_t)i, 4);
                        v = swap4(v);
                        memcpy(p->rbuf + 4 * (size_t)i, &v, 4);
                    }
                }
            }
            if (!endRecord(p, k))
            {
                *failed = 1;
                return;
            }
            p->recwords = k;
            p->cursor = 0;
            p->loaded = 1;
            load = false;
        }
        if (!p->loaded)
            break;
        int left = p->recwords - p->cursor;
        if (w < 0)
        {
            if (-w > left)
            {
                w += left;
                p->cursor = p->recwords;
                load = true;
                continue;
            }
            p->cursor += -w;
        }
        else if (w > 0)
        {
            int take = w > left ? left : w;
            /* the destination holds at most n words, the buffers capacity */
            int room = p->capacity - c < take ? p->capacity - c : take;
            int todst = n - c < room ? n - c : room;
            if (room > 0 && !p->wide)
            {
                /* 4-byte words are in machine order already: copied whole */
                const unsigned char* src = p->rec + 4 * (size_t)p->cursor;
                if (keep)
                    memcpy(p->ibuf + c, src, 4 * (size_t)room);
                if (!p->param1 && todst > 0)
                    memcpy(dst + c, src, 4 * (size_t)todst);
            }
            for (int i = 0; p->wide && i < room; i++)
            {
                int64_t v = recordWord(p, p->cursor + i);
                if (i < todst)
                    dst[c + i] = (int)(uint32_t)(uint64_t)v;
                p->lbuf[c + i] = v;
            }
            c += take;
            p->cursor += take;
            w -= take;
            if (w > 0)
            {
                load = true;
                continue;
            }
        }
        break;
    }
    if (!skipend)
    {
        *nread = c;
        *status = 0;
        return;
    }
    /* skip what is left of the logical record */
    for (;;)
    {
        int k = 0;
        if (!readKey(p, &k))
        {
            *failed = 1;
            return;
        }
        if (k < 0)
        {
            *nread = c;
            *status = p->recnum == 0 ? 1 : 10 * p->recnum + 1;
            p->loaded = 0;
            return;
        }
        if (k == 0)
        {
            *status = 2;
            p->loaded = 0;
            return;
        }
        int64_t words = (int64_t)k + (p->recnum != 0 ? 1 : 0);
        if (!readRecord(p, words, nullptr, 0))
        {
            *failed = 1;
            return;
        }
    }
}

/* a delivery of words (not the pass over the rest of a record, which
   leaves the words kept before) */
void keptWords(vdm_NASLibio* p, int n, int nread)
{
    if (n > 0)
        p->ndelivered = nread < p->capacity ? nread : p->capacity;
}

} // namespace

void vdm_NASLibioReadData(vdm_NASLibio* p, int* dst, int n, int skipend, int* nread, int* status,
                          int* failed)
{
    readData(p, dst, n, skipend, nread, status, failed, true);
    keptWords(p, n, *nread);
}

void vdm_NASLibioReadWords(vdm_NASLibio* p, int* dst, int n, int* nread, int* status, int* failed)
{
    /* the Get functions are all there is of 8-byte words, and of any
       words when the caller's copy is not asked for */
    const bool keep = p->wide || p->param1;
    readData(p, dst, n, 0, nread, status, failed, keep);
    if (keep)
        keptWords(p, n, *nread);
}

void vdm_NASLibioTell(vdm_NASLibio* p, int64_t* pos)
{
    *pos = p->fp ? tellBytes(p) : 0;
}

void vdm_NASLibioSeek(vdm_NASLibio* p, int64_t pos)
{
    p->loaded = 0;
    if (p->fp)
        keepMappingSound(p);
    if (!p->fp || pos < 0 || pos > p->filesize || seekBytes(p, pos, SEEK_SET) != 0)
        p->ierr = SYS_ERROR_FORMAT;
}

void vdm_NASLibioMark(vdm_NASLibio* p)
{
    p->markloaded = p->loaded;
    p->markcursor = p->cursor;
    p->markrecwords = p->recwords;
}

void vdm_NASLibioRestore(vdm_NASLibio* p)
{
    p->loaded = p->markloaded;
    p->cursor = p->markcursor;
    p->recwords = p->markrecwords;
}

int vdm_NASLibioRecordGoesOn(vdm_NASLibio* p)
{
    if (!p->loaded || !p->fp || p->ierr)
        return 0;
    int64_t pos = tellBytes(p);
    if (pos < 0)
        return 0;
    /* the next key: a marker of one word, the word, a marker */
    uint32_t m = 0;
    int64_t k = 0;
    bool ok = readMarker(p, &m) && (int64_t)m == wordSize(p) && readWord(p, &k);
    seekBytes(p, pos, SEEK_SET);
    return ok && k > 0 ? 1 : 0;
}

void vdm_NASLibioPeek(vdm_NASLibio* p, int* dst, int n, int* count, int* failed)
{
    *count = 0;
    *failed = 0;
    if (!p->loaded || !p->rbuf)
    {
        *failed = 1;
        return;
    }
    int left = p->recwords - p->cursor;
    int m = n < left ? n : left;
    for (int i = 0; i < m; i++)
        dst[i] = (int)(uint32_t)(uint64_t)recordWord(p, p->cursor + i);
    *count = m > 0 ? m : 0;
}

namespace vdm_naslibio_detail
{
/* Delivered words outside the buffers read as 0. */
int64_t delivered(const vdm_NASLibio* p, int i)
{
    if (i < 0 || i >= p->capacity)
        return 0;
    return p->wide ? p->lbuf[i] : (int64_t)p->ibuf[i];
}

double deliveredReal(const vdm_NASLibio* p, int i)
{
    if (i < 0 || i >= p->capacity)
        return 0.0;
    if (p->wide)
    {
        double d;
        memcpy(&d, &p->lbuf[i], 8);
        return d;
    }
    float f;
    memcpy(&f, &p->ibuf[i], 4);
    return f;
}
} // namespace vdm_naslibio_detail

void vdm_NASLibioGetInteger(vdm_NASLibio* p, int index, int n, int* dst)
{
    for (int i = 0; i < n; i++)
        dst[i] = (int)(uint32_t)(uint64_t)delivered(p, index + i);
}

void vdm_NASLibioGetLong(vdm_NASLibio* p, int index, int64_t* value)
{
    *value = delivered(p, index);
}

void vdm_NASLibioGetChars(vdm_NASLibio* p, int index, char c[4])
{
    if (index < 0 || index >= p->ndelivered)
    {
        memset(c, 0, 4);
        return;
    }
    /* the word as it lay in the file, then its first 4 bytes */
    uint64_t v = (uint64_t)delivered(p, index);
    if (p->wide)
    {
        if (p->swap)
            v = swap8(v);
        memcpy(c, &v, 4);
        return;
    }
    uint32_t u = (uint32_t)v;
    if (p->swap)
        u = swap4(u);
    memcpy(c, &u, 4);
}

void vdm_NASLibioGetTextWords(vdm_NASLibio* p, int index, int n, int* dst)
{
    for (int i = 0; i < n; i++)
    {
        char c[4];
        vdm_NASLibioGetChars(p, index + i, c);
        uint32_t u;
        memcpy(&u, c, 4);
        dst[i] = (int)(p->swap ? swap4(u) : u);
    }
}

namespace vdm_naslibio_detail
{
/* Doubles beyond single range become infinities, not undefined casts. */
float toFloat(double d)
{
    if (d > 3.4028234663852886e38)
        return HUGE_VALF;
    if (d < -3.4028234663852886e38)
        return -HUGE_VALF;
    return (float)d;
}
} // namespace vdm_naslibio_detail

void vdm_NASLibioGetFloat(vdm_NASLibio* p, int index, int n, float* dst)
{
    for (int i = 0; i < n; i++)
        dst[i] = toFloat(deliveredReal(p, index + i));
}

void vdm_NASLibioGetFloatAt(vdm_NASLibio* p, int index, int n, float* dst)
{
    for (int i = 0; i < n; i++)
        dst[index + i] = toFloat(deliveredReal(p, index + i));
}

void vdm_NASLibioGetDouble(vdm_NASLibio* p, int index, int n, double* dst)
{
    for (int i = 0; i < n; i++)
        dst[i] = deliveredReal(p, index + i);
}

void vdm_NASLibioGetDoubleWords(vdm_NASLibio* p, int index, int n, double* dst)
{
    if (p->wide)
    {
        vdm_NASLibioGetDouble(p, index, n, dst);
        return;
    }
    for (int i = 0; i < n; i++)
    {
        /* each word was put in machine order on its own: the pair as the
           file lays it down is the double, its words exchanged when the
           file's byte order is not the machine's */
        uint32_t a = (uint32_t)delivered(p, index + 2 * i);
        uint32_t b = (uint32_t)delivered(p, index + 2 * i + 1);
        uint32_t w[2] = {p->swap ? b : a, p->swap ? a : b};
        memcpy(&dst[i], w, 8);
    }
}
