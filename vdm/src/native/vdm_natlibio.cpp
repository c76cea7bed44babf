/* vdm_natlibio.cpp - the block file of a native library. */
#include "vdm_natlibio.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <string.h>
#include <sys/stat.h>

namespace vdm_natlibioimpl
{
// Works in place by exchanging bytes from both ends toward the middle, so four bytes 0 1 2 3
// become 3 2 1 0. The same call converts from file order to machine order and back.
void reverse(void* v, int bytes)
{
    unsigned char* b = (unsigned char*)v;
    for (int i = 0; i < bytes / 2; i++)
    {
        unsigned char t = b[i];
        b[i] = b[bytes - 1 - i];
        b[bytes - 1 - i] = t;
    }
}

// Gate for the public calls that touch the stream: without an open file they record SYS_ERROR_FILE
// and do nothing. It does not clear or test a code that is already pending.
bool ready(vdm_NatLibio* p)
{
    if (p->stream)
        return true;
    p->ierr = SYS_ERROR_FILE;
    return false;
}

int64_t baseAddress(const vdm_NatLibio* p)
{
    // First address after the header, in address units. Version 0 has a 16-byte header (four
    // 4-byte words), giving address 16 with reclen 1 and address 1 with reclen 256, where 15 / 256
    // + 1 = 1. Later versions hold a 4-byte magic and three 8-byte words, 28 bytes.
    return p->version == 0 ? 15 / p->reclen + 1 : 28;
}

/* A block named by the file must lie inside it and hold its link. */
bool validBlock(vdm_NatLibio* p, int64_t address, int64_t size)
{
    // The order matters: address is compared with INT64_MAX / reclen before it is multiplied, and
    // size is subtracted from filebytes rather than added to the offset, so hostile values cannot
    // overflow the test.
    if (address < baseAddress(p) || size < p->linksize || address > INT64_MAX / p->reclen ||
        address * p->reclen > p->filebytes - size)
    {
        p->ierr = SYS_ERROR_FORMAT;
        return false;
    }
    return true;
}

/* Blocks a chain can have at most; one more is a loop. */
int64_t chainLimit(const vdm_NatLibio* p)
{
    // Each block takes at least linksize bytes, so a 100-byte file with 16-byte links gives a
    // limit of 100 / 16 + 1 = 7 steps.
    return p->filebytes / p->linksize + 1;
}

// Both get and put seek here before every transfer. Beyond positioning, C requires such a call
// when a stream open for update switches between reading and writing.
bool at(vdm_NatLibio* p, int64_t offset)
{
    if (fseeko(p->stream, (off_t)offset, SEEK_SET) != 0)
    {
        p->ierr = SYS_ERROR_FILE;
        return false;
    }
    return true;
}

bool put(vdm_NatLibio* p, int64_t offset, const void* data, int64_t n)
{
    if (!at(p, offset))
        return false;
    if (n > 0 && fwrite(data, 1, (size_t)n, p->stream) != (size_t)n)
    {
        p->ierr = SYS_ERROR_FILE;
        return false;
    }
    // Writing past the known end is how the file grows. filebytes must follow at once, because
    // validBlock and get measure against it and would refuse the new block otherwise.
    if (offset + n > p->filebytes)
        p->filebytes = offset + n;
    return true;
}

bool get(vdm_NatLibio* p, int64_t offset, void* data, int64_t n)
{
    // A range outside the file is a format error, while a failed read inside it is a file error.
    // The subtraction form keeps offset + n from overflowing.
    if (offset < 0 || n < 0 || offset > p->filebytes - n)
    {
        p->ierr = SYS_ERROR_FORMAT;
        return false;
    }
    if (!at(p, offset))
        return false;
    if (n > 0 && fread(data, 1, (size_t)n, p->stream) != (size_t)n)
    {
        p->ierr = SYS_ERROR_FILE;
        return false;
    }
    return true;
}

/* Reads a pair of file words (int32 in version 0, int64 otherwise). */
bool getPair(vdm_NatLibio* p, int64_t offset, int64_t* a, int64_t* b)
{
    if (p->version == 0)
    {
        int32_t w[2];
        if (!get(p, offset, w, 8))
            return false;
        if (p->swapped)
        {
            reverse(&w[0], 4);
            reverse(&w[1], 4);
        }
        *a = w[0];
        *b = w[1];
        return true;
    }
    int64_t w[2];
    if (!get(p, offset, w, 16))
        return false;
    if (p->swapped)
    {
        reverse(&w[0], 8);
        reverse(&w[1], 8);
    }
    *a = w[0];
    *b = w[1];
    return true;
}

// Counterpart of getPair. The words are swapped in local copies, so a file of foreign byte order
// stays in that order when it is updated.
bool putPair(vdm_NatLibio* p, int64_t offset, int64_t a, int64_t b)
{
    if (p->version == 0)
    {
        int32_t w[2] = {(int32_t)a, (int32_t)b};
        if (p->swapped)
        {
            reverse(&w[0], 4);
            reverse(&w[1], 4);
        }
        return put(p, offset, w, 8);
    }
    int64_t w[2] = {a, b};
    if (p->swapped)
    {
        reverse(&w[0], 8);
        reverse(&w[1], 8);
    }
    return put(p, offset, w, 16);
}

int64_t linkOffset(const vdm_NatLibio* p, int64_t address, int64_t size)
{
    // The link fills the last linksize bytes of a block. With reclen 1, a block at 28 of size 116
    // and a 16-byte link has payload at 28 to 127 and its link at 128.
    return address * p->reclen + size - p->linksize;
}

// A pair of zeros ends the chain. Any other pair has to name a valid block before the caller may
// follow it, so a half-zero pair fails as well.
bool readLink(vdm_NatLibio* p, int64_t address, int64_t size, int64_t* next, int64_t* nextsize)
{
    if (!validBlock(p, address, size))
        return false;
    if (!getPair(p, linkOffset(p, address, size), next, nextsize))
        return false;
    if (*next == 0 && *nextsize == 0)
        return true;
    return validBlock(p, *next, *nextsize);
}

// Only the lower bounds are tested, not the file end: appendBlock writes the link of a block that
// is not yet inside filebytes, which validBlock would reject.
bool writeLink(vdm_NatLibio* p, int64_t address, int64_t size, int64_t next, int64_t nextsize)
{
    if (address < baseAddress(p) || size < p->linksize)
    {
        p->ierr = SYS_ERROR_FORMAT;
        return false;
    }
    return putPair(p, linkOffset(p, address, size), next, nextsize);
}

// Takes a block at the end address. Writing its empty link, the block's last bytes, extends
// filebytes over the whole block, so it is valid before any payload has been stored.
bool appendBlock(vdm_NatLibio* p, int64_t n, int64_t* address, int64_t* size)
{
    if (n < 0 || n > INT64_MAX / 2)
    {
        p->ierr = SYS_ERROR_VALUE;
        return false;
    }
    *address = p->endaddr;
    *size = n + p->linksize;
    // Rounds the block up to whole address units: 300 bytes plus an 8-byte link with reclen 256 is
    // 307 / 256 + 1 = 2 units. This changes endaddr in memory only; vdm_NatLibioWriteHeader has to
    // store it.
    p->endaddr += (*size - 1) / p->reclen + 1;
    return writeLink(p, *address, *size, 0, 0);
}

/* The last block of a chain. */
bool lastBlock(vdm_NatLibio* p, int64_t address, int64_t size, int64_t* last, int64_t* lastsize)
{
    int64_t limit = chainLimit(p);
    for (int64_t k = 0; k < limit; k++)
    {
        int64_t next, nextsize;
        if (!readLink(p, address, size, &next, &nextsize))
            return false;
        if (next == 0 && nextsize == 0)
        {
            *last = address;
            *lastsize = size;
            return true;
        }
        address = next;
        size = nextsize;
    }
    p->ierr = SYS_ERROR_FORMAT;
    return false;
}

// Puts a whole chain in front of the free list by linking its last block to the old head. The head
// fields change only after that link is written, so a failure leaves the old list in use. With an
// empty list the chain simply becomes the list.
void freeChain(vdm_NatLibio* p, int64_t address, int64_t size)
{
    if (p->freeaddr != 0 || p->freesize != 0)
    {
        int64_t last, lastsize;
        if (!lastBlock(p, address, size, &last, &lastsize))
            return;
        if (!writeLink(p, last, lastsize, p->freeaddr, p->freesize))
            return;
    }
    p->freeaddr = address;
    p->freesize = size;
}

// Address and size stay zero unless space was obtained. The free list is changed in memory here,
// so the header must be written afterwards for the file to agree with it.
void alloc(vdm_NatLibio* p, int64_t n, int flag, int64_t* address, int64_t* size)
{
    *address = 0;
    *size = 0;
    if (n < 0)
    {
        p->ierr = SYS_ERROR_VALUE;
        return;
    }
    bool empty = p->freeaddr == 0 && p->freesize == 0;
    if (flag == 1)
    {
        // A single block is taken only from the head of the free list, and only if strictly larger
        // than needed: for n = 100 and a 16-byte link, a head of 117 is used but one of 116 is
        // not. The caller gets the block's full size, which may exceed the request.
        if (!empty && (uint64_t)p->freesize > (uint64_t)(n + p->linksize))
        {
            int64_t next, nextsize;
            if (!readLink(p, p->freeaddr, p->freesize, &next, &nextsize))
                return;
            int64_t a = p->freeaddr, s = p->freesize;
            if (!writeLink(p, a, s, 0, 0))
                return;
            p->freeaddr = next;
            p->freesize = nextsize;
            *address = a;
            *size = s;
            return;
        }
        appendBlock(p, n, address, size);
        return;
    }
    // From here on the result may be a chain. Nothing has been released, so one new block serves
    // the request.
    if (empty)
    {
        appendBlock(p, n, address, size);
        return;
    }
    int64_t head = p->freeaddr, headsize = p->freesize;
    int64_t a = head, s = headsize, sum = 0, limit = chainLimit(p);
    for (int64_t k = 0; k < limit; k++)
    {
        int64_t next, nextsize;
        if (!readLink(p, a, s, &next, &nextsize))
            return;
        // Only payload counts toward n. Free blocks of 66 and 116 bytes with 16-byte links give
        // 50, then 150, so n = 120 takes both and the list continues after the second. For n = 0
        // the first block is still taken.
        sum += s - p->linksize;
        if (sum >= n)
        {
            // The link is cut before the head moves on; otherwise the item's chain would run on
            // into blocks that are still free.
            if (!writeLink(p, a, s, 0, 0))
                return;
            p->freeaddr = next;
            p->freesize = nextsize;
            *address = head;
            *size = headsize;
            return;
        }
        if (next == 0 && nextsize == 0)
        {
            int64_t ea, es;
            // The entire free list was too small, so it is used up and a new block supplies the
            // rest: with 150 bytes released and n = 200, the new block holds 50. It is appended
            // first so that the link names a block that exists.
            if (!appendBlock(p, n - sum, &ea, &es) || !writeLink(p, a, s, ea, es))
                return;
            p->freeaddr = 0;
            p->freesize = 0;
            *address = head;
            *size = headsize;
            return;
        }
        a = next;
        s = nextsize;
    }
    p->ierr = SYS_ERROR_FORMAT;
}

/* Walks a chain for n bytes, moving each block's share through move(). */
template <typename Move>
void transfer(vdm_NatLibio* p, int64_t n, int64_t address, int64_t size, Move move)
{
    if (n < 0 || address < 0 || size < 0)
    {
        p->ierr = SYS_ERROR_VALUE;
        return;
    }
    int64_t done = 0, limit = chainLimit(p);
    for (int64_t k = 0; k < limit; k++)
    {
        // Checked on each round because the first address comes from the caller and has not passed
        // through readLink.
        if (!validBlock(p, address, size))
            return;
        int64_t payload = size - p->linksize;
        // The last share may fill only part of a block. For n = 120 over payloads of 50 and 100,
        // the moves are 50 bytes at 0 and 70 at 50. No move exceeds the payload, so links are left
        // intact.
        if (n - done <= payload)
        {
            move(address * p->reclen, done, n - done);
            return;
        }
        if (!move(address * p->reclen, done, payload))
            return;
        done += payload;
        int64_t next, nextsize;
        if (!readLink(p, address, size, &next, &nextsize))
            return;
        if (next == 0 && nextsize == 0)
        {
            /* the chain holds fewer bytes than its item claims */
            p->ierr = SYS_ERROR_FORMAT;
            return;
        }
        address = next;
        size = nextsize;
    }
    p->ierr = SYS_ERROR_FORMAT;
}
} // namespace vdm_natlibioimpl

using namespace vdm_natlibioimpl;

// The object starts with no stream and version 2 values. The caller owns it and releases it with
// vdm_NatLibioEnd; a null result means the memory was not available.
vdm_NatLibio* vdm_NatLibioBegin(void)
{
    vdm_NatLibio* p = (vdm_NatLibio*)vut_mallocMem(sizeof(vdm_NatLibio));
    if (!p)
        return NULL;
    memset(p, 0, sizeof *p);
    p->linksize = 16;
    p->reclen = 1;
    p->version = 2;
    return p;
}

// Accepts null and closes a stream that is still open, but does not write the header, so changed
// header values must be written before this.
void vdm_NatLibioEnd(vdm_NatLibio* p)
{
    if (!p)
        return;
    if (p->stream)
        fclose(p->stream);
    vut_freeMem(p);
}

// Taking the code resets it. There is one slot, so a later failure replaces an earlier one.
int vdm_NatLibioError(vdm_NatLibio* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

// exist becomes 1 for an existing file and 0 for a new one. Once the stream is set, a bad header
// leaves it open with an error code, and vdm_NatLibioClose is needed before the object can open
// another file.
void vdm_NatLibioOpen(vdm_NatLibio* p, const char* path, int kind, int* exist)
{
    *exist = 0;
    if (p->stream || !path)
    {
        p->ierr = SYS_ERROR_FILE;
        return;
    }
    FILE* f = NULL;
    int old = 1;
    if (kind == 0)
    {
        f = fopen(path, "rb");
        if (!f)
        {
            f = fopen(path, "wb+");
            old = 0;
        }
    }
    else if (kind == 1)
        f = fopen(path, "rb");
    else if (kind == 2)
    {
        f = fopen(path, "wb+");
        old = 0;
    }
    else if (kind == 3)
        f = fopen(path, "rb+");
    if (!f)
    {
        p->ierr = SYS_ERROR_FILE;
        return;
    }
    p->stream = f;
    *exist = old;
    p->swapped = 0;
    p->filebytes = 0;
    // A new file gets its header at once, with an empty free list and the end address directly
    // behind the 28 header bytes.
    if (!old)
    {
        p->version = 2;
        p->reclen = 1;
        p->linksize = 16;
        p->magic = VDM_NATLIBIO_MAGIC2;
        p->freeaddr = p->freesize = 0;
        p->endaddr = 28;
        vdm_NatLibioWriteHeader(p);
        return;
    }
    // The size must be known before the first get, which refuses anything beyond filebytes.
    struct stat st;
    if (fstat(fileno(f), &st) == 0)
        p->filebytes = (int64_t)st.st_size;
    int32_t magic = 0;
    if (!get(p, 0, &magic, 4))
    {
        p->ierr = SYS_ERROR_FILE;
        return;
    }
    const int32_t magics[4] = {VDM_NATLIBIO_MAGIC2, VDM_NATLIBIO_MAGIC1, VDM_NATLIBIO_MAGIC0,
                               VDM_NATLIBIO_MAGIC0R};
    const int versions[4] = {2, 1, 0, 0};
    int found = -1;
    // The magic is compared as read, then once more with its bytes reversed. A match on the second
    // pass means the file has the other byte order, and swapped stays set for all later words.
    for (int pass = 0; pass < 2 && found < 0; pass++)
    {
        for (int i = 0; i < 4; i++)
            if (magic == magics[i])
                found = i;
        if (found < 0 && pass == 0)
        {
            reverse(&magic, 4);
            p->swapped = 1;
        }
    }
    if (found < 0)
    {
        p->swapped = 0;
        p->ierr = SYS_ERROR_FILE;
        return;
    }
    p->magic = magic;
    p->version = versions[found];
    p->reclen = magic == VDM_NATLIBIO_MAGIC0R ? 256 : 1;
    p->linksize = p->version == 0 ? 8 : 16;
    int64_t v[3];
    if (p->version == 0)
    {
        int32_t w[3];
        if (!get(p, 4, w, 12))
            return;
        for (int i = 0; i < 3; i++)
        {
            if (p->swapped)
                reverse(&w[i], 4);
            v[i] = w[i];
        }
    }
    else
    {
        if (!get(p, 4, v, 24))
            return;
        for (int i = 0; i < 3 && p->swapped; i++)
            reverse(&v[i], 8);
    }
    p->freeaddr = v[0];
    p->freesize = v[1];
    p->endaddr = v[2];
    // The free list head must be wholly zero or wholly set, and a set one must be a valid block.
    // This comes last because the checks depend on version, reclen, linksize and filebytes.
    if (p->endaddr < baseAddress(p) || (p->freeaddr == 0) != (p->freesize == 0) ||
        (p->freeaddr != 0 && !validBlock(p, p->freeaddr, p->freesize)))
        p->ierr = SYS_ERROR_FORMAT;
}

// Does not write the header, so call vdm_NatLibioWriteHeader first if space was allocated or
// freed. The stream is dropped even when fclose fails, since it may not be used again.
void vdm_NatLibioClose(vdm_NatLibio* p)
{
    if (!ready(p))
        return;
    if (fclose(p->stream) != 0)
        p->ierr = SYS_ERROR_FILE;
    p->stream = NULL;
}

// Stores the free list and end address held in memory. The buffer is packed by hand, as the 8-byte
// words start at offset 4: 4 + 3 * 8 = 28 bytes, or 4 + 3 * 4 = 16 in version 0.
void vdm_NatLibioWriteHeader(vdm_NatLibio* p)
{
    if (!ready(p))
        return;
    unsigned char buf[28];
    int32_t magic = p->magic;
    if (p->swapped)
        reverse(&magic, 4);
    memcpy(buf, &magic, 4);
    int64_t v[3] = {p->freeaddr, p->freesize, p->endaddr};
    int n = 4;
    for (int i = 0; i < 3; i++)
    {
        if (p->version == 0)
        {
            int32_t w = (int32_t)v[i];
            if (p->swapped)
                reverse(&w, 4);
            memcpy(buf + n, &w, 4);
            n += 4;
        }
        else
        {
            int64_t w = v[i];
            if (p->swapped)
                reverse(&w, 8);
            memcpy(buf + n, &w, 8);
            n += 8;
        }
    }
    if (put(p, 0, buf, n) && fflush(p->stream) != 0)
        p->ierr = SYS_ERROR_FILE;
}

void vdm_NatLibioBaseAddress(vdm_NatLibio* p, int64_t* address)
{
    *address = baseAddress(p);
}

void vdm_NatLibioLinkSize(vdm_NatLibio* p, int* size)
{
    *size = p->linksize;
}

void vdm_NatLibioVersion(vdm_NatLibio* p, int* version)
{
    *version = p->version;
}

void vdm_NatLibioAlloc(vdm_NatLibio* p, int64_t n, int flag, int64_t* address, int64_t* size)
{
    *address = *size = 0;
    if (ready(p))
        alloc(p, n, flag, address, size);
}

// Here n is the total payload wanted, not the change. The first block stays in place, so the
// address and size a caller holds for the item remain good.
void vdm_NatLibioResize(vdm_NatLibio* p, int64_t n, int flag, int64_t address, int64_t size)
{
    if (!ready(p))
        return;
    if (n < 0 || address < 0 || size < 0)
    {
        p->ierr = SYS_ERROR_VALUE;
        return;
    }
    int64_t sum = 0, limit = chainLimit(p);
    for (int64_t k = 0; k < limit; k++)
    {
        int64_t next, nextsize;
        if (!readLink(p, address, size, &next, &nextsize))
            return;
        sum += size - p->linksize;
        if (sum >= n)
        {
            if (next == 0 && nextsize == 0)
                return;
            // Shrinking cuts the surplus tail off before releasing it, or the item and the free
            // list would share blocks. With payloads of 50 and 100 and n = 40, the second block is
            // released.
            if (!writeLink(p, address, size, 0, 0))
                return;
            freeChain(p, next, nextsize);
            return;
        }
        if (next == 0 && nextsize == 0)
        {
            int64_t a, s;
            // Growing asks only for the missing bytes and hangs the result on the last block. A
            // code still pending from an earlier call also stops the link from being written, so
            // take errors before resizing.
            alloc(p, n - sum, flag, &a, &s);
            if (p->ierr)
                return;
            writeLink(p, address, size, a, s);
            return;
        }
        address = next;
        size = nextsize;
    }
    p->ierr = SYS_ERROR_FORMAT;
}

// Expects the address and size of a chain's first block; everything linked behind it is released
// too.
void vdm_NatLibioFree(vdm_NatLibio* p, int64_t address, int64_t size)
{
    if (ready(p))
        freeChain(p, address, size);
}

// Fills existing blocks and never extends the chain: more bytes than it holds end in
// SYS_ERROR_FORMAT, after the part that fits was written. Use vdm_NatLibioAlloc or
// vdm_NatLibioResize first.
void vdm_NatLibioWrite(vdm_NatLibio* p, int64_t n, int64_t address, int64_t size, const void* data)
{
    if (!ready(p))
        return;
    const unsigned char* d = (const unsigned char*)data;
    transfer(p, n, address, size, [&](int64_t offset, int64_t done, int64_t bytes) {
        return put(p, offset, d + done, bytes);
    });
    if (!p->ierr && fflush(p->stream) != 0)
        p->ierr = SYS_ERROR_FILE;
}

void vdm_NatLibioRead(vdm_NatLibio* p, int64_t n, int64_t address, int64_t size, void* data)
{
    if (!ready(p))
        return;
    unsigned char* d = (unsigned char*)data;
    transfer(p, n, address, size, [&](int64_t offset, int64_t done, int64_t bytes) {
        return get(p, offset, d + done, bytes);
    });
}

void vdm_NatLibioReadLink(vdm_NatLibio* p, int64_t address, int64_t size, int64_t* next,
                          int64_t* nextsize)
{
    *next = *nextsize = 0;
    if (ready(p))
        readLink(p, address, size, next, nextsize);
}

void vdm_NatLibioWriteLink(vdm_NatLibio* p, int64_t address, int64_t size, int64_t next,
                           int64_t nextsize)
{
    if (ready(p))
        writeLink(p, address, size, next, nextsize);
}

// Goes straight to the end of the file and leaves the free list alone, even if a released block
// would fit.
void vdm_NatLibioAppendBlock(vdm_NatLibio* p, int64_t n, int64_t* address, int64_t* size)
{
    *address = *size = 0;
    if (ready(p))
        appendBlock(p, n, address, size);
}

// Prints the file as 4-byte integers in machine order, five to a row after the index of the first.
// Words are not swapped, and the first short row ends the loop.
void vdm_NatLibioDump(vdm_NatLibio* p)
{
    if (!ready(p))
        return;
    fflush(p->stream);
    if (!at(p, 0))
        return;
    int32_t w[5];
    size_t n = fread(w, 4, 1, p->stream);
    printf("magic= %d\n", n == 1 ? w[0] : 0);
    if (!at(p, 0))
        return;
    for (int64_t index = 0;; index += 5)
    {
        n = fread(w, 4, 5, p->stream);
        printf("%06d", (int)index);
        for (size_t i = 0; i < n; i++)
            printf(" %10d ", w[i]);
        printf("\n");
        if (n < 5)
            break;
    }
}
