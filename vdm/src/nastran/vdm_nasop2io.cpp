/* vdm_nasop2io.cpp - writer of NASTRAN OUTPUT2 files. */
#include "vdm_nasop2io.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "vut_err.h"
#include "vut_mem.h"

/* data words of one record, and the buffer that holds one such record with
   its key record and both length words */
#define VDM_NASOP2IO_BLOCK 4098
// Turns labels, block heads and data into framed records, gathered in one buffer that goes to the
// file when full. A new file takes the label first; each block then needs its head, DataInit, the
// DataAdd calls, DataTerm and the tail, and the end-of-data mark comes last before closing. Small
// records pass through record and put, while data words pass through add, which keeps the open
// record's key and length at the start of the buffer and corrects them on closing. Failures are
// left in ierr, a later one replacing an earlier one, for the caller to fetch.
#define VDM_NASOP2IO_BUFFER (4 + VDM_NASOP2IO_BLOCK + 1)

// The flag indata tells how buf is laid out: 0 for plain framed words, 1 for an open data record
// whose first four words are its key record and opening length. The members keys, blockword and
// bytesword are kept in file order, so they are copied out without a swap.
struct vdm_NASop2io
{
    int ierr;
    int recno; /* the key that ends the next data record group */
    int nbuf;  /* words in the buffer */
    int blocksize;
    int32_t blockword, bytesword; /* 4098 and 16392 as written */
    int reversed;
    int32_t keys[9]; /* 0, 1, 2, 3, 4, 7, -1, -2, -3 as written */
    FILE* fp;
    int32_t* buf;
    int indata;
};

namespace vdm_nasop2io_detail
{
// These are indices into keys and must match the values array in vdm_NASop2ioOpen: kSeven is 5 and
// picks 7, kMinus1 is 6 and picks -1.
enum
{
    kZero,
    kOne,
    kTwo,
    kThree,
    kFour,
    kSeven,
    kMinus1,
    kMinus2,
    kMinus3
};

// The shifts work on an unsigned copy so that no sign bits are drawn in; 4 becomes 0x04000000, and
// a second call gives 4 again.
int32_t swapped(int32_t w)
{
    uint32_t u = (uint32_t)w;
    u = (u >> 24) | ((u >> 8) & 0xff00u) | ((u << 8) & 0xff0000u) | (u << 24);
    return (int32_t)u;
}

int32_t order(const vdm_NASop2io* p, int32_t w)
{
    return p->reversed ? swapped(w) : w;
}

void fail(vdm_NASop2io* p, const char* fn, int code, const char* text)
{
    p->ierr = code;
    vut_reportError(fn, code, text);
}

/* writes the buffer out; the words gathered are gone either way */
bool drain(vdm_NASop2io* p, const char* fn)
{
    size_t n = (size_t)p->nbuf;
    p->nbuf = 0;
    p->indata = 0;
    if (n == 0)
        return true;
    if (fwrite(p->buf, 4, n, p->fp) != n)
    {
        fail(p, fn, SYS_ERROR_FILE, "Unable to write record");
        return false;
    }
    return true;
}

/* words already in the file's order */
bool put(vdm_NASop2io* p, const char* fn, const int32_t* w, int n)
{
    while (n > 0)
    {
        // An open data record may fill all 4103 words, so that header, 4098 data words and closing
        // length leave in one write. Other output is flushed at 4098 words, even inside a small
        // record, whose rest then follows directly in the file.
        int cap = p->indata ? VDM_NASOP2IO_BUFFER : VDM_NASOP2IO_BLOCK;
        int room = cap - p->nbuf;
        int k = n < room ? n : room;
        memcpy(p->buf + p->nbuf, w, (size_t)k * 4);
        p->nbuf += k;
        w += k;
        n -= k;
        if (p->nbuf == cap && !drain(p, fn))
            return false;
    }
    return true;
}

bool put1(vdm_NASop2io* p, const char* fn, int32_t w)
{
    return put(p, fn, &w, 1);
}

bool isOpen(vdm_NASop2io* p, const char* fn)
{
    if (p->fp)
        return true;
    fail(p, fn, SYS_ERROR_OPERATION, "NASop2io not open");
    return false;
}

/* a record of n words; numbers are turned to the file's order when swap
   is set, characters go as they are */
bool record(vdm_NASop2io* p, const char* fn, const void* words, int n, bool swap)
{
    if (!isOpen(p, fn))
        return false;
    // The length counts bytes, not words: three words are framed by 12 and 12.
    int32_t len = order(p, 4 * n);
    if (!put1(p, fn, len))
        return false;
    const unsigned char* src = (const unsigned char*)words;
    for (int i = 0; i < n; i++)
    {
        int32_t w;
        memcpy(&w, src + 4 * (size_t)i, 4);
        if (!put1(p, fn, swap ? order(p, w) : w))
            return false;
    }
    return put1(p, fn, len);
}

bool key(vdm_NASop2io* p, const char* fn, int which)
{
    return isOpen(p, fn) && record(p, fn, &p->keys[which], 1, false);
}

bool keyValue(vdm_NASop2io* p, const char* fn, int value)
{
    int32_t w = order(p, value);
    return isOpen(p, fn) && record(p, fn, &w, 1, false);
}

// The result has no terminating zero: it is filled with blanks on the right and cut after eight
// characters, so it takes exactly two words.
void name8(const char* name, char out[8])
{
    memset(out, ' ', 8);
    size_t n = name ? strlen(name) : 0;
    memcpy(out, name, n < 8 ? n : 8);
}

bool openRecord(vdm_NASop2io* p, const char* fn)
{
    // Earlier output must leave first, because closeRecord patches buf[1] and buf[3] and so needs
    // this header at the very start of the buffer.
    if (!drain(p, fn))
        return false;
    p->indata = 1;
    int32_t head[4] = {p->keys[kFour], p->blockword, p->keys[kFour], p->bytesword};
    return put(p, fn, head, 4);
}

bool closeRecord(vdm_NASop2io* p, const char* fn)
{
    // The four header words are not data: with nbuf at 14 the key becomes 10 and the length 40.
    int n = p->nbuf - 4;
    p->buf[1] = order(p, n);
    p->buf[3] = order(p, 4 * n);
    // In a full record this is word 4103, so put already writes the buffer and the drain below
    // finds nothing left.
    if (!put1(p, fn, order(p, 4 * n)))
        return false;
    return drain(p, fn);
}

/* words in the file's order into the open data record */
bool add(vdm_NASop2io* p, const char* fn, const int32_t* w, int n)
{
    if (!isOpen(p, fn))
        return false;
    if (!p->indata && !openRecord(p, fn))
        return false;
    while (n > 0)
    {
        // A full record stays open until more words or DataTerm come, so exactly 4098 words make
        // one record and 5000 make two, of 4098 and 902.
        if (p->nbuf - 4 >= p->blocksize)
        {
            if (!closeRecord(p, fn) || !openRecord(p, fn))
                return false;
        }
        int room = 4 + p->blocksize - p->nbuf;
        int k = n < room ? n : room;
        memcpy(p->buf + p->nbuf, w, (size_t)k * 4);
        p->nbuf += k;
        w += k;
        n -= k;
    }
    return true;
}

bool tailIsEOD(vdm_NASop2io* p)
{
    int32_t w[3];
    if (fseek(p->fp, -12, SEEK_END) != 0 || fread(w, 4, 3, p->fp) != 3)
        return false;
    // The second seek returns to the start of the mark, so that the next write replaces it; C also
    // requires a seek between reading and writing the same stream.
    return order(p, w[0]) == 4 && order(p, w[1]) == 0 && order(p, w[2]) == 4 &&
           fseek(p->fp, -12, SEEK_END) == 0;
}
} // namespace vdm_nasop2io_detail

vdm_NASop2io* vdm_NASop2ioBegin(void)
{
    using namespace vdm_nasop2io_detail;
    vdm_NASop2io* p = (vdm_NASop2io*)vut_mallocMem(sizeof(vdm_NASop2io));
    if (!p)
        return NULL;
    // Zeroing leaves fp null, which is how the other functions know that no file is open.
    memset(p, 0, sizeof *p);
    p->buf = (int32_t*)vut_mallocMem(VDM_NASOP2IO_BUFFER * 4);
    /* an object without its buffer could not write a word: none at all */
    if (!p->buf)
    {
        vut_freeMem(p);
        return NULL;
    }
    p->blocksize = VDM_NASOP2IO_BLOCK;
    p->blockword = VDM_NASOP2IO_BLOCK;
    p->bytesword = 4 * VDM_NASOP2IO_BLOCK;
    return p;
}

void vdm_NASop2ioEnd(vdm_NASop2io* p)
{
    using namespace vdm_nasop2io_detail;
    if (!p)
        return;
    /* a file left open would leak its handle */
    if (p->fp)
        fclose(p->fp);
    vut_freeMem(p->buf);
    vut_freeMem(p);
}

// Fetching the error also clears it, so a second call gives 0 until something else fails.
int vdm_NASop2ioError(vdm_NASop2io* p)
{
    using namespace vdm_nasop2io_detail;
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vdm_NASop2ioOpen(vdm_NASop2io* p, const char* path, int mode)
{
    using namespace vdm_nasop2io_detail;
    const char* fn = "vdm_NASop2ioOpen";
    char text[1100];
    if (p->fp)
    {
        fail(p, fn, SYS_ERROR_OPERATION, "NASop2io is already open");
        return;
    }
    static const int32_t values[9] = {0, 1, 2, 3, 4, 7, -1, -2, -3};
    p->reversed = 0;
    memcpy(p->keys, values, sizeof values);
    p->blockword = p->blocksize;
    p->bytesword = 4 * p->blocksize;
    p->nbuf = 0;
    p->indata = 0;
    if (mode != 1 && mode != 2)
    {
        snprintf(text, sizeof text, "mode= %d", mode);
        fail(p, fn, SYS_ERROR_ENUM, text);
        return;
    }
    // Mode 2 empties a file that already exists; mode 1 fails unless the file is there.
    p->fp = path ? fopen(path, mode == 2 ? "wb+" : "rb+") : NULL;
    if (!p->fp)
    {
        snprintf(text, sizeof text, "Unable to open file %s", path ? path : "(null)");
        fail(p, fn, SYS_ERROR_FILE, text);
        return;
    }
    /* the buffer here is the only one: every write reaches the file at
       once, so a short write shows under the operation that made it */
    setvbuf(p->fp, NULL, _IONBF, 0);
    if (mode == 2)
        return;
    snprintf(text, sizeof text, "File %s is not op2 format", path);
    int32_t first[3];
    if (fread(first, 4, 3, p->fp) != 3)
    {
        fail(p, fn, SYS_ERROR_FILE, text);
        return;
    }
    // The file must start with the key record 4, 3, 4 that the label writes. If the first word is
    // 4 only after a byte swap, the file has the other byte order.
    if (first[0] != 4)
    {
        for (int k = 0; k < 3; k++)
            first[k] = swapped(first[k]);
        if (first[0] != 4)
        {
            fail(p, fn, SYS_ERROR_FILE, text);
            return;
        }
        p->reversed = 1;
        // The stored keys are turned once here, which is why key can write them without a swap.
        for (int k = 0; k < 9; k++)
            p->keys[k] = swapped(p->keys[k]);
        p->blockword = swapped(p->blockword);
        p->bytesword = swapped(p->bytesword);
    }
    // When this check fails fp stays set, so the file must be closed before another can be opened.
    if (first[1] != 3 || first[2] != 4 || !tailIsEOD(p))
        fail(p, fn, SYS_ERROR_FILE, text);
}

void vdm_NASop2ioClose(vdm_NASop2io* p)
{
    using namespace vdm_nasop2io_detail;
    if (!p->fp)
        return;
    if (!drain(p, "vdm_NASLibClose"))
        return;
    if (fclose(p->fp) != 0)
        fail(p, "vdm_NASLibClose", SYS_ERROR_FILE, "Unable to write record");
    p->fp = NULL;
}

void vdm_NASop2ioWriteLabel(vdm_NASop2io* p, int day, int month, int year)
{
    using namespace vdm_nasop2io_detail;
    const char* fn = "vdm_NASop2ioWriteLabel";
    // The file takes the month first, unlike the parameter list.
    int32_t date[3] = {month, day, year};
    char label[8];
    name8("XXXXXXXX", label);
    (void)(key(p, fn, kThree) && record(p, fn, date, 3, true) && key(p, fn, kSeven) &&
           record(p, fn, "NASTRAN FORT TAPE ID CODE - ", 7, false) && key(p, fn, kTwo) &&
           record(p, fn, label, 2, false) && key(p, fn, kMinus1) && key(p, fn, kZero));
}

void vdm_NASop2ioWriteDBHead(vdm_NASop2io* p, const char* name, const int trailer[7],
                             const char* hdrname, int n, const int* words)
{
    using namespace vdm_nasop2io_detail;
    const char* fn = "vdm_NASop2ioWriteDBHead";
    if (!isOpen(p, fn))
        return;
    // The header array has room for two name words and eight more, so n is held between 0 and 8.
    if (n < 0)
        n = 0;
    if (n > 8)
        n = 8;
    char nm[8];
    name8(name, nm);
    int32_t head[10];
    name8(hdrname, (char*)head);
    // The numbers are turned here and the name is not, so the mixed record is later written
    // without a swap.
    for (int i = 0; i < n; i++)
        head[2 + i] = order(p, words[i]);
    int32_t tr[7];
    for (int i = 0; i < 7; i++)
        tr[i] = trailer ? trailer[i] : 0;
    // The key ahead of the header record gives its length, so three extra words make it 5. The
    // head itself uses keys -1 to -3; data record groups therefore end with -4 and downwards.
    if (key(p, fn, kTwo) && record(p, fn, nm, 2, false) && key(p, fn, kMinus1) &&
        key(p, fn, kSeven) && record(p, fn, tr, 7, true) && key(p, fn, kMinus2) &&
        key(p, fn, kOne) && key(p, fn, kZero) && keyValue(p, fn, n + 2) &&
        record(p, fn, head, n + 2, false) && key(p, fn, kMinus3))
        p->recno = -4;
}

void vdm_NASop2ioDataInit(vdm_NASop2io* p)
{
    using namespace vdm_nasop2io_detail;
    const char* fn = "vdm_NASop2ioDataInit";
    if (key(p, fn, kOne) && key(p, fn, kZero))
        openRecord(p, fn);
}

void vdm_NASop2ioDataAdd(vdm_NASop2io* p, int n, const void* words)
{
    using namespace vdm_nasop2io_detail;
    const char* fn = "vdm_NASop2ioDataAdd";
    const unsigned char* src = (const unsigned char*)words;
    int32_t chunk[256];
    while (n > 0)
    {
        int k = n < 256 ? n : 256;
        for (int i = 0; i < k; i++)
        {
            // The words are turned in a local copy, 256 at a time, and memcpy lets the source have
            // any alignment.
            memcpy(&chunk[i], src + 4 * (size_t)i, 4);
            chunk[i] = order(p, chunk[i]);
        }
        if (!add(p, fn, chunk, k))
            return;
        src += 4 * (size_t)k;
        n -= k;
    }
}

namespace vdm_nasop2io_detail
{
/* n items of two words each, through a small array: numbers turned to
   the file's order word by word (a double's halves keep their order),
   characters as they are */
void addPairs(vdm_NASop2io* p, const char* fn, int n, const void* items, bool numbers)
{
    const unsigned char* src = (const unsigned char*)items;
    int32_t chunk[256];
    while (n > 0)
    {
        int k = n < 128 ? n : 128;
        memcpy(chunk, src, (size_t)k * 8);
        if (numbers)
            for (int i = 0; i < 2 * k; i++)
                chunk[i] = order(p, chunk[i]);
        if (!add(p, fn, chunk, 2 * k))
            return;
        src += 8 * (size_t)k;
        n -= k;
    }
}
} // namespace vdm_nasop2io_detail

void vdm_NASop2ioDataAddC(vdm_NASop2io* p, int n, const char* chars)
{
    using namespace vdm_nasop2io_detail;
    addPairs(p, "vdm_NASop2ioDataAddC", n, chars, false);
}

void vdm_NASop2ioDataAddD(vdm_NASop2io* p, int n, const double* values)
{
    using namespace vdm_nasop2io_detail;
    addPairs(p, "vdm_NASop2ioDataAddD", n, values, true);
}

void vdm_NASop2ioDataTerm(vdm_NASop2io* p)
{
    using namespace vdm_nasop2io_detail;
    const char* fn = "vdm_NASop2ioDataTerm";
    if (!isOpen(p, fn))
        return;
    if (p->indata && !closeRecord(p, fn))
        return;
    p->indata = 0;
    // The number moves on only once its key is accepted, giving -4, -5 and so on within a block.
    if (keyValue(p, fn, p->recno))
        p->recno--;
}

// DataTerm must come first: with a data record still open, these keys would land among its data
// words.
void vdm_NASop2ioWriteDBTail(vdm_NASop2io* p)
{
    using namespace vdm_nasop2io_detail;
    const char* fn = "vdm_NASop2ioWriteDBTail";
    (void)(key(p, fn, kOne) && key(p, fn, kZero) && key(p, fn, kZero));
}

void vdm_NASop2ioWriteEOD(vdm_NASop2io* p)
{
    using namespace vdm_nasop2io_detail;
    // This gives the 12 bytes 4, 0, 4 that tailIsEOD looks for; they may wait in the buffer until
    // the next flush.
    key(p, "vdm_NASop2ioWriteEOD", kZero);
}

void vdm_NASop2ioRewindEOD(vdm_NASop2io* p)
{
    using namespace vdm_nasop2io_detail;
    const char* fn = "vdm_NASop2ioRewindEOD";
    // The mark is sought at the end of the file, so words still in the buffer must be written
    // before looking.
    if (!isOpen(p, fn) || !drain(p, fn))
        return;
    if (fflush(p->fp) != 0 || !tailIsEOD(p))
        fail(p, fn, SYS_ERROR_FILE, "File is not op2 format");
}
