/* vdm_anslibio.cpp - record-level access to ANSYS binary files. */
#include "vdm_anslibio.h"

#include "vsy_zmem.h"
#include "vut_array.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <errno.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace vdm_anslibio_detail
{
const int FLAG_INT = (int)0x80000000u;
// Halves the size of a stored value: integers become 2-byte shorts, reals 4-byte floats instead of
// 8-byte doubles. ReadInt heeds it for packed records, ReadDouble for every form of record.
const int FLAG_REDUCED = 1 << 30;
const int FLAG_ZLIB = 1 << 29;
// Two bits, tested together: either one marks a packed record. FLAG_BITMASK is one of the pair and
// picks the mask form in vdm_ANSLibioUnpack; without it the record is a list of positions and
// runs.
const int FLAG_PACKED = (1 << 28) | (1 << 27);
const int FLAG_BITMASK = 1 << 27;
// Upper bound in bytes on the output asked of one inflate call; inflateScratch loops for longer
// records.
const int64_t ZPIECE = 1000000;

// Sets the caller's error code in both modes. A quiet handle counts the failure instead of
// reporting it, so whoever uses such a handle has to look at err or at vdm_ANSLibioFailures.
int fail(vdm_ANSLibio* io, int* err, const char* name, int code, const char* text)
{
    *err = code;
    if (io->quiet)
    {
        io->failures++;
        return code;
    }
    vut_reportError(name, code, text);
    return code;
}

// Joins a low and a high word into a 64-bit position. The low word goes through uint32_t so that
// its top bit is not sign-extended into the high half: {1, 2} gives 2 * 2^32 + 1 = 8589934593, and
// {-1, 0} gives 4294967295.
int64_t pair64(const int p[2])
{
    return (int64_t)(((uint64_t)(uint32_t)p[1] << 32) | (uint32_t)p[0]);
}

/* Grows a scratch array to n elements of size bytes. */
template <typename T> int grow(T** arr, int64_t* cap, int64_t n)
{
    if (n <= *cap)
        return 1;
    // On failure the old array and its capacity stay as they were, so the handle still owns a
    // valid block that End can free.
    T* p = (T*)vut_reallocMem(*arr, (uint64_t)n * sizeof(T));
    if (p == NULL)
        return 0;
    *arr = p;
    *cap = n;
    return 1;
}

/* bytes from a byte offset of the file into out without a seek of its
   stream (every read here names its offset); fewer only at the end of the
   file or on a failure */
int64_t readFd(int fd, void* out, int64_t bytes, int64_t offset)
{
    if (offset < 0 || fd < 0)
        return 0;
    int64_t done = 0;
    while (done < bytes)
    {
        // pread leaves the descriptor's own position alone, so the read-ahead thread and the
        // caller, or a handle and its clones, can read through one open file without disturbing
        // each other. It may deliver less than asked, hence the loop; an interrupted call is
        // repeated.
        ssize_t got = pread(fd, (char*)out + done, (size_t)(bytes - done), (off_t)(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

int64_t readAt(FILE* f, void* out, int64_t bytes, int64_t offset)
{
    return readFd(fileno(f), out, bytes, offset);
}

/* Words kept free before a read-ahead block: a refill from inside the
   buffer (a Peek of words the buffer ends in) puts them there, so the block
   carries on from them without being read again. */
const int64_t AHEAD_HEAD = VDM_ANSLIBIO_BUFWORDS;
/* words read ahead at a time: enough that handing a block over costs
   little beside parsing it, few enough that the first touch of the two
   blocks costs little beside reading them */
const int64_t AHEAD_WORDS = (int64_t)1 << 16;
/* reading ahead on or off, and the threads started and not yet joined */
std::atomic<int> g_readAhead{1};
// Raised when a worker starts and lowered after its join, over all handles of the process.
std::atomic<int> g_aheadThreads{0};
} // namespace vdm_anslibio_detail

/* While the reader parses its buffer, the next block of a sequential read
   is read on a thread of its own, so the copy out of the file overlaps the
   parsing. One block at a time; the thread lives from the first sequential
   refill to Rest or Close, its two blocks to End. */
struct vdm_ANSLibioAhead
{
    // Guards target, fd, offset, got, state and stop. The pointers in mem are set before the
    // thread starts, and broken is touched by the handle's own thread alone. The words of
    // mem[target] belong to the worker while state is 3 and to the handle again once it is 2.
    std::mutex mu;
    std::condition_variable wake; /* a request, or the end */
    std::condition_variable done; /* the block requested is read */
    std::thread worker;
    int* mem[2] = {NULL, NULL};   /* AHEAD_HEAD + AHEAD_WORDS words each */
    int target = 0;               /* the block mem[target] is (being) read into */
    int fd = -1;
    int64_t offset = 0;           /* byte offset the block starts at */
    int64_t got = 0;              /* bytes read */
    int state = 0;                /* 0 none, 1 requested, 3 being read, 2 read */
    bool stop = false;
    bool broken = false;          /* no thread could be had: read as before */
};

namespace vdm_anslibio_detail
{
void aheadRun(vdm_ANSLibioAhead* a)
{
    std::unique_lock<std::mutex> lock(a->mu);
    for (;;)
    {
        // The predicate also covers a request or a stop made before the thread got here, so no
        // wake-up is lost. Stop is looked at first: a request still pending at the end is dropped.
        a->wake.wait(lock, [a] { return a->stop || a->state == 1; });
        if (a->stop)
            return;
        // State 3 tells aheadTake that the read has begun and has to be waited for. The request is
        // copied out under the lock, and the lock is let go during the read so that the parsing
        // thread is not held up by the file.
        a->state = 3;
        int fd = a->fd;
        int64_t offset = a->offset;
        int* dst = a->mem[a->target] + AHEAD_HEAD;
        lock.unlock();
        int64_t got = readFd(fd, dst, AHEAD_WORDS * 4, offset);
        lock.lock();
        a->got = got;
        a->state = 2;
        a->done.notify_one();
    }
}

/* The buffer refilled on this thread, into our own words. */
void fillOwn(vdm_ANSLibio* io, int64_t offset)
{
    io->buf = io->bufmem;
    int64_t bytes = io->fp ? readAt(io->fp, io->buf, VDM_ANSLIBIO_BUFWORDS * 4, offset) : 0;
    // An incomplete word at the end of the file is dropped. With nothing read, or no file, buflast
    // becomes -1, which stands for an empty buffer, and bufshort is set, which tells ReadWords
    // that this file has no more to give.
    int64_t got = bytes / 4;
    io->bufstart = offset;
    io->bufpos = 0;
    io->bufend = offset + got * 4;
    io->buflast = got - 1;
    io->bufshort = bytes < VDM_ANSLIBIO_BUFWORDS * 4;
}

/* Ends the thread (after the read it may be doing: the file stays open
   until then); a buffer that lay in a block is refilled from the read
   position. The blocks stay for the next thread unless released. */
void aheadEnd(vdm_ANSLibio* io, bool release)
{
    vdm_ANSLibioAhead* a = io->ahead;
    if (a == NULL)
        return;
    if (a->worker.joinable())
    {
        {
            // The flag is set under the mutex so that the worker cannot miss it between testing
            // its predicate and going to sleep.
            std::lock_guard<std::mutex> lock(a->mu);
            a->stop = true;
        }
        a->wake.notify_one();
        a->worker.join();
        g_aheadThreads.fetch_sub(1, std::memory_order_relaxed);
    }
    // Cleared after the join so that a later aheadRequest can start a new thread on the same
    // structure. State 0 discards a block that was read but not taken.
    a->stop = false;
    a->state = 0;
    // The read position survives: with bufstart 4000 and bufpos 10 the refill starts at byte 4040.
    // This must come before the blocks are freed, as buf would otherwise point into released
    // memory.
    if (io->buf != io->bufmem)
        fillOwn(io, io->bufstart + io->bufpos * 4);
    if (!release)
        return;
    for (int k = 0; k < 2; k++)
        if (a->mem[k])
            vut_freeMem(a->mem[k]);
    delete a;
    io->ahead = NULL;
}

/* Asks for the block at offset into mem[target]; false when no thread can
   be had (the reads then stay on the caller's thread). */

bool aheadRequest(vdm_ANSLibio* io, int64_t offset, int target)
{
    // Callers must have emptied state through aheadTake first, and target must be the block the
    // buffer does not lie in, because the worker writes to it while the caller goes on parsing.
    if (!g_readAhead.load(std::memory_order_relaxed))
        return false;
    vdm_ANSLibioAhead* a = io->ahead;
    if (a == NULL)
    {
        a = new (std::nothrow) vdm_ANSLibioAhead;
        if (a == NULL)
            return false;
        io->ahead = a;
        for (int k = 0; k < 2; k++)
            a->mem[k] = (int*)vut_mallocMem((uint64_t)(AHEAD_HEAD + AHEAD_WORDS) * sizeof(int));
        // Once set, broken stays for the life of the structure, so a handle that got no memory or
        // no thread does not try again at each refill. A block that was allocated is still freed
        // by aheadEnd on release.
        a->broken = a->mem[0] == NULL || a->mem[1] == NULL;
    }
    if (!a->broken && !a->worker.joinable())
    {
        try
        {
            a->worker = std::thread(aheadRun, a);
            g_aheadThreads.fetch_add(1, std::memory_order_relaxed);
        }
        catch (const std::system_error&)
        {
            a->broken = true;
        }
    }
    if (a->broken)
        return false;
    {
        // The worker may be waiting on this mutex's condition, so the whole request is written
        // under the lock and state comes with it; the worker sees either no request or a complete
        // one.
        std::lock_guard<std::mutex> lock(a->mu);
        a->fd = fileno(io->fp);
        a->offset = offset;
        a->target = target;
        a->state = 1;
    }
    a->wake.notify_one();
    return true;
}

/* Waits for the block being read and takes it off the thread's hands:
   true with its offset, file and bytes when there was one; a request the
   thread has not begun is dropped. */
bool aheadTake(vdm_ANSLibio* io, int* fd, int64_t* offset, int64_t* got, int* target)
{
    vdm_ANSLibioAhead* a = io->ahead;
    if (a == NULL)
        return false;
    std::unique_lock<std::mutex> lock(a->mu);
    if (a->state == 0)
        return false;
    if (a->state == 1)
    {
        /* the thread has not begun it (a busy machine): reading here
           costs less than waiting for it */
        a->state = 0;
        return false;
    }
    // State is 3 or 2 here, so the wait ends as soon as the read under way is finished. Setting it
    // back to 0 hands the block to the caller and frees the worker for the next request.
    a->done.wait(lock, [a] { return a->state == 2; });
    a->state = 0;
    *fd = a->fd;
    *offset = a->offset;
    *got = a->got;
    *target = a->target;
    return true;
}

/* Continuation file k (k >= 1) is opened on first use. */
FILE* fileAt(vdm_ANSLibio* io, int k)
{
    // The index is checked before the table is touched. Slot 0 is the main file, which Open fills;
    // here it is returned as it stands, NULL when nothing is open.
    if (k < 0 || k >= VDM_ANSLIBIO_MAXFILES)
        return NULL;
    if (io->files[k] == NULL && k > 0)
    {
        char name[1100];
        // The suffix counts from the main file as 1, so k = 1 opens the path with "02" appended
        // and k = 11 the path with "12".
        snprintf(name, sizeof name, "%s%02d", io->path, k + 1);
        io->files[k] = vut_fopen(name, "rb");
    }
    return io->files[k];
}

int selectFile(vdm_ANSLibio* io, int k)
{
    // When the file cannot be opened the current file, index and buffer are left untouched.
    // Otherwise the buffer is refilled from its first word, and Seek moves on from there.
    FILE* f = fileAt(io, k);
    if (f == NULL)
        return 0;
    io->fileindex = k;
    io->fp = f;
    vdm_ANSLibioFill(io, 0);
    return 1;
}

/* Data words of a record of the given length word. */
int64_t dataWords(const vdm_ANSLibio* io, int length)
{
    // A byte length includes 4 bytes that are not data: 404 gives (404 - 4) / 4 = 100 words, the
    // same as a word length of 100. A length word of 0 gives -1 here, so callers test the result
    // before using it.
    if (io->bytelengths)
        return ((int64_t)length - 4) / 4;
    return length;
}

// A record is two header words, the data and one trailer word. The header must be read before the
// data and readTrailer called after it, or the next read starts in the wrong place.
int readHead(vdm_ANSLibio* io, int* length, int* flags)
{
    int w[2];
    if (vdm_ANSLibioReadWords(io, 2, w) != 2)
        return 0;
    if (io->reverse)
        vut_swapInt(w, 8);
    *length = w[0];
    *flags = w[1];
    return 1;
}

int readTrailer(vdm_ANSLibio* io)
{
    // The word is consumed to reach the next record; its value is not compared with the header.
    int t;
    return vdm_ANSLibioReadWords(io, 1, &t) == 1;
}

/* Reads nw words into the integer scratch. */
int readScratch(vdm_ANSLibio* io, int64_t nw)
{
    if (nw < 1)
        return 0;
    /* the length comes from the file: grow only as far as data arrives */
    int64_t done = 0;
    while (done < nw)
    {
        // Steps of at most 1048576 words: a damaged header that claims a billion words fails at
        // the end of the file after one step too many, instead of asking for all that memory at
        // once.
        int64_t step = nw - done < (1 << 20) ? nw - done : (1 << 20);
        if (!grow(&io->iscratch, &io->niscratch, done + step))
            return 0;
        if (vdm_ANSLibioReadWords(io, step, io->iscratch + done) != step)
            return 0;
        done += step;
    }
    return 1;
}

/* Inflates the integer scratch (nw words) into out of outbytes bytes. */
int inflateScratch(vdm_ANSLibio* io, int64_t nw, int64_t outbytes, unsigned char* out,
                   int64_t* produced)
{
    *produced = 0;
    // Open creates the stream for releases from 17 on. Without one a compressed record is refused,
    // and the caller reports it as bad.
    if (io->zmem == NULL)
        return 0;
    const unsigned char* in = (const unsigned char*)io->iscratch;
    int more = 1;
    int first = 1;
    while (more)
    {
        int64_t room = outbytes - *produced;
        // Once the output is full, the stream is given one spare byte to write to. This tells a
        // record that just fits, where nothing more comes out, from one larger than the caller's
        // array.
        unsigned char probe;
        unsigned char* dst = room > 0 ? out + *produced : &probe;
        int64_t lim = room > 0 ? (room < ZPIECE ? room : ZPIECE) : 1;
        uint64_t got = 0;
        // The whole input is handed over with the first call; later calls pass length 0 and let
        // the stream carry on with what it holds until it clears more.
        vsy_ZMemUncompress(io->zmem, 2, first ? (uint64_t)nw * 4 : 0, in, (uint64_t)lim, dst,
                           &got, &more);
        first = 0;
        if (vsy_ZMemError(io->zmem) != 0)
            return 0;
        if (room <= 0 && got > 0)
        {
            /* more data than the caller's array: start a fresh stream */
            vsy_ZMemEnd(io->zmem);
            io->zmem = vsy_ZMemBegin();
            return 0;
        }
        *produced += (int64_t)got;
    }
    return 1;
}
} // namespace vdm_anslibio_detail

using namespace vdm_anslibio_detail;

vdm_ANSLibio* vdm_ANSLibioBegin(void)
{
    vdm_ANSLibio* io = (vdm_ANSLibio*)vut_mallocMem(sizeof(vdm_ANSLibio));
    if (io == NULL)
        return NULL;
    memset(io, 0, sizeof *io);
    io->lowfirst = 1;
    io->status = 1;
    io->fscratch = (float*)vut_mallocMem(1000 * sizeof(float));
    // The float scratch may be missing at this point, since ReadDouble grows it when needed; the
    // buffer may not, since each refill on the caller's thread writes there.
    io->nfscratch = io->fscratch ? 1000 : 0;
    io->bufmem = (int*)vut_mallocMem(VDM_ANSLIBIO_BUFWORDS * sizeof(int));
    io->buf = io->bufmem;
    io->buflast = -1;
    if (io->bufmem == NULL)
    {
        vdm_ANSLibioEnd(io);
        return NULL;
    }
    return io;
}

void vdm_ANSLibioEnd(vdm_ANSLibio* io)
{
    if (io == NULL)
        return;
    // Close comes first: it moves buf back to the handle's own words and ends the thread before
    // the files are closed, after which the blocks can be released. This also works on the
    // half-built handle that Begin passes in when memory runs out.
    vdm_ANSLibioClose(io);
    aheadEnd(io, true);
    if (io->fscratch)
        vut_freeMem(io->fscratch);
    if (io->iscratch)
        vut_freeMem(io->iscratch);
    if (io->bufmem)
        vut_freeMem(io->bufmem);
    if (io->zmem)
        vsy_ZMemEnd(io->zmem);
    vut_freeMem(io);
}

int vdm_ANSLibioError(vdm_ANSLibio* io)
{
    int e = io->ierr;
    io->ierr = 0;
    return e;
}

void vdm_ANSLibioSetStatus(vdm_ANSLibio* io, int status)
{
    // Ignored while a file is open, because the status decides how Open creates or opens the file
    // and whether Fill may read ahead.
    if (io->files[0] == NULL)
        io->status = status;
}

void vdm_ANSLibioClose(vdm_ANSLibio* io)
{
    /* the words buffered go with the file */
    io->buf = io->bufmem;
    // The worker reads through the file's descriptor, so it has to be joined before the fclose
    // calls below. With buf already set back to bufmem, aheadEnd has no reason to refill a buffer
    // that is about to be emptied.
    aheadEnd(io, false);
    for (int k = 0; k < VDM_ANSLIBIO_MAXFILES; k++)
    {
        if (io->files[k])
            fclose(io->files[k]);
        io->files[k] = NULL;
    }
    io->fp = NULL;
    io->fileindex = 0;
    io->bufstart = io->bufend = io->bufpos = 0;
    io->buflast = -1;
}

void vdm_ANSLibioOpen(vdm_ANSLibio* io, const char* path, int* err)
{
    const char* name = "vdm_ANSLibioOpen";
    *err = 0;
    vdm_ANSLibioClose(io);
    if (path == NULL || strlen(path) >= sizeof io->path)
    {
        fail(io, err, name, SYS_ERROR_FILE, "path missing or too long");
        return;
    }
    // The path is kept because continuation files are opened later by a name made from it.
    snprintf(io->path, sizeof io->path, "%s", path);
    if (io->status == 2)
    {
        io->files[0] = vut_fopen(path, "wb+");
        if (io->files[0] == NULL)
        {
            fail(io, err, name, SYS_ERROR_FILE, "cannot create file");
            return;
        }
        io->fp = io->files[0];
        io->bytelengths = 1;
        io->release = 8.1f;
        io->param = 16384;
        io->reverse = 1;
        return;
    }
    io->files[0] = vut_fopen(path, "rb");
    if (io->files[0] == NULL)
    {
        fail(io, err, name, SYS_ERROR_FILE, "cannot open file");
        return;
    }
    io->fp = io->files[0];
    vut_fseek(io->fp, 0, SEEK_END);
    int64_t size = vut_ftell(io->fp);
    // A nonzero value is both the size of one file of a split set and the switch for continuation
    // files: a 1000-byte file gives 250 words. Above 2147483647 bytes it is 0, and then Seek does
    // not divide positions and ReadWords stops at the end of the file.
    io->wordsperfile = (size >= 1 && size <= 2147483647) ? size / 4 : 0;
    io->reverse = io->revheader = io->newptr = 0;
    io->release = 0;
    io->param = 0;
    // Seek adds these bases to each pointer of a newer file, so values left from a previous file
    // would shift all positions.
    memset(io->baseA, 0, sizeof io->baseA);
    memset(io->baseB, 0, sizeof io->baseB);
    vdm_ANSLibioFill(io, 0);

    int w[2];
    if (vdm_ANSLibioReadWords(io, 2, w) != 2)
    {
        vdm_ANSLibioClose(io);
        fail(io, err, name, SYS_ERROR_FORMAT, "not an ANSYS binary file");
        return;
    }
    // The first length word settles two things at once. 100 means lengths in words, 404 lengths in
    // bytes, and if neither appears until the bytes are swapped, the file has the other byte
    // order.
    if (w[0] != 100 && w[0] != 404)
    {
        vut_swapInt(w, 8);
        if (w[0] != 100 && w[0] != 404)
        {
            vdm_ANSLibioClose(io);
            fail(io, err, name, SYS_ERROR_FORMAT, "not an ANSYS binary file");
            return;
        }
        io->reverse = 1;
    }
    io->bytelengths = w[0] == 404;
    if (dataWords(io, w[0]) != 100)
    {
        vdm_ANSLibioClose(io);
        fail(io, err, name, SYS_ERROR_FORMAT, "not an ANSYS binary file");
        return;
    }
    int head[101];
    int next[3];
    // The 101 words are the 100 data words and the trailer of the first record. The next three are
    // the second record's two header words and its first data word, which is checked against 12
    // below.
    if (vdm_ANSLibioReadWords(io, 101, head) != 101 || vdm_ANSLibioReadWords(io, 3, next) != 3)
    {
        vdm_ANSLibioClose(io);
        fail(io, err, name, SYS_ERROR_FORMAT, "not an ANSYS binary file");
        return;
    }
    char rel[5];
    // These four bytes are text, so they are copied as stored and not swapped like the integers.
    memcpy(rel, &head[9], 4);
    rel[4] = '\0';
    // A point among the first two characters is taken to mean that the text is stored back to
    // front: "0.81" becomes "18.0", and revheader records it for GetParami.
    if (!io->reverse && (rel[0] == '.' || rel[1] == '.'))
    {
        char t = rel[0];
        rel[0] = rel[3];
        rel[3] = t;
        t = rel[1];
        rel[1] = rel[2];
        rel[2] = t;
        io->revheader = 1;
    }
    float release = 0;
    // Text that holds no number gives release 0, which leaves newptr off and creates no stream for
    // compressed records.
    if (sscanf(rel, "%f", &release) != 1)
        release = 0;
    io->release = release;
    int param = head[25];
    int first = next[2];
    if (io->reverse)
    {
        vut_swapInt(&param, 4);
        vut_swapInt(&first, 4);
    }
    io->param = param;
    // Decides how Seek reads pointers: relative to the bases when set, absolute when not.
    io->newptr = io->release > 5.45f;
    if (first != 12)
    {
        vdm_ANSLibioClose(io);
        fail(io, err, name, SYS_ERROR_FORMAT, "not an ANSYS results file");
        return;
    }
    // A stream left from an earlier Open of this handle is used again; End frees it.
    if (io->release >= 17.0f && io->zmem == NULL)
        io->zmem = vsy_ZMemBegin();
    // The checks above consumed the start of the file; this puts the position back on the first
    // record.
    vdm_ANSLibioFill(io, 0);
}

void vdm_ANSLibioGetParami(vdm_ANSLibio* io, int type, int* value)
{
    switch (type)
    {
    case 1: *value = io->param; break;
    case 2: *value = io->revheader; break;
    case 3: *value = io->newptr; break;
    case 4: *value = io->lowfirst; break;
    default: vut_reportError("vdm_ANSLibioGetParami", SYS_ERROR_ENUM, "unknown type"); break;
    }
}

void vdm_ANSLibioSetBase(vdm_ANSLibio* io, const int pair[2])
{
    // baseB keeps what an earlier SetBase2 gave it and still counts in Seek. To drop it, call
    // SetBase2 with a zero pair.
    io->baseA[0] = pair[0];
    io->baseA[1] = pair[1];
}

void vdm_ANSLibioSetBase2(vdm_ANSLibio* io, const int pairA[2], const int pairB[2])
{
    vdm_ANSLibioSetBase(io, pairA);
    io->baseB[0] = pairB[0];
    io->baseB[1] = pairB[1];
}

void vdm_ANSLibioPtrDiff(vdm_ANSLibio* io, const int pair1[2], const int pair2[2], int64_t* diff)
{
    (void)io;
    *diff = pair64(pair1) - pair64(pair2);
}

void vdm_ANSLibioFill(vdm_ANSLibio* io, int64_t offset)
{
    /* a refill from within the words buffered, or just past them, carries
       on a sequential read */
    const int carried = io->buflast >= 0 && !io->bufshort && offset >= io->bufstart &&
                        offset <= io->bufend;
    const int64_t oldstart = io->bufstart, oldend = io->bufend;
    const int* old = io->buf;
    int fd = io->fp ? fileno(io->fp) : -1;
    int64_t got = -1; /* words of a block taken */
    int shortfill = 1, next = 0;
    int afd = -1, target = 0;
    int64_t aoffset = 0, agot = 0;
    // The block must be taken even if it proves useless, because the worker has to be done with it
    // before a new request may name a target.
    if (aheadTake(io, &afd, &aoffset, &agot, &target))
    {
        /* the block read ahead, when it starts where the old buffer ends
           and that is where this refill's words go on */
        int64_t tail = oldend - offset;
        // The descriptor is compared too, since after a change to another continuation file equal
        // offsets would mean different data. A tail larger than the free space ahead of the block,
        // or not made of whole words, is read anew.
        if (afd == fd && carried && aoffset == oldend && tail <= AHEAD_HEAD * 4 && tail % 4 == 0)
        {
            int* dst = io->ahead->mem[target] + AHEAD_HEAD - tail / 4;
            // The old buffer may lie in the other block but not in this one, so source and target
            // do not overlap. Once the tail is copied the other block is free, which is why next
            // becomes 1 - target.
            memcpy(dst, (const char*)old + (offset - oldstart), (size_t)tail);
            io->buf = dst;
            got = tail / 4 + agot / 4;
            shortfill = agot < AHEAD_WORDS * 4;
            next = 1 - target;
        }
    }
    if (got < 0)
        fillOwn(io, offset);
    else
    {
        io->bufstart = offset;
        io->bufpos = 0;
        io->bufend = offset + got * 4;
        io->buflast = got - 1;
        io->bufshort = shortfill;
    }
    // Requested when the refill was sequential and full, so scattered seeks do not cost a thread.
    // Quiet handles, which clones are, stay out because they already run on threads of their own.
    if (!io->bufshort && carried && io->status == 1 && !io->quiet)
        aheadRequest(io, io->bufend, next);
}

void vdm_ANSLibioRest(vdm_ANSLibio* io)
{
    // For a caller that pauses its reading: the position is kept, and the next sequential refill
    // starts a thread again.
    aheadEnd(io, false);
}

// Returns the words delivered, in file byte order; fewer than n means the data ended. A read may
// run across from one continuation file into the next, so a record may be split between them.
int64_t vdm_ANSLibioReadWords(vdm_ANSLibio* io, int64_t n, int* out)
{
    int64_t done = 0;
    while (done < n && io->fp != NULL)
    {
        int64_t avail = io->buflast + 1 - io->bufpos;
        if (avail > 0)
        {
            int64_t take = n - done < avail ? n - done : avail;
            memcpy(out + done, io->buf + io->bufpos, (size_t)take * 4);
            io->bufpos += take;
            done += take;
            continue;
        }
        // A buffer that was filled completely may have more behind it in the same file; a short or
        // empty one means this file is at its end.
        int full = io->buflast >= 0 && !io->bufshort;
        if (full && n - done > VDM_ANSLIBIO_BUFWORDS)
        {
            /* long reads go straight to the caller's array */
            int64_t got = readAt(io->fp, out + done, (n - done) * 4, io->bufend) / 4;
            // The refill starts behind the words read directly, keeping buffer and position in
            // step. If nothing was read, control falls through to the next file.
            done += got;
            vdm_ANSLibioFill(io, io->bufend + got * 4);
            if (got > 0)
                continue;
        }
        else if (full)
        {
            vdm_ANSLibioFill(io, io->bufend);
            if (io->buflast >= 0)
                continue;
        }
        /* end of this file: go on in the next continuation file */
        if (io->wordsperfile <= 0)
            break;
        if (!selectFile(io, io->fileindex + 1))
        {
            // Remembered in the handle since this function returns a count and no error code;
            // vdm_ANSLibioFailures includes it.
            io->conterr = 1;
            break;
        }
    }
    io->numread += done;
    return done;
}

// Gives n words in one piece without consuming them, in file byte order; Skip moves past them. The
// pointer holds until the next refill. NULL means n is too large or this file ends first: Peek
// does not join words from two continuation files, ReadWords does.
const int* vdm_ANSLibioPeek(vdm_ANSLibio* io, int64_t n)
{
    if (n < 0 || n > VDM_ANSLIBIO_BUFWORDS)
        return NULL;
    if (io->buflast + 1 - io->bufpos >= n)
        return io->buf + io->bufpos;
    if (io->fp == NULL)
        return NULL;
    vdm_ANSLibioFill(io, io->bufstart + io->bufpos * 4);
    return io->buflast + 1 >= n ? io->buf : NULL;
}

const int* vdm_ANSLibioBuffered(const vdm_ANSLibio* io, int64_t* n)
{
    int64_t avail = io->buflast + 1 - io->bufpos;
    *n = avail > 0 ? avail : 0;
    return io->buf + io->bufpos;
}

int64_t vdm_ANSLibioWordsLeft(const vdm_ANSLibio* io)
{
    // -1 means unknown: no file, a main file too large for wordsperfile, or a position in a
    // continuation file, whose size is not held. Otherwise the count covers the main file alone.
    if (io->fileindex != 0 || io->wordsperfile <= 0 || io->fp == NULL)
        return -1;
    int64_t at = io->bufstart / 4 + io->bufpos;
    return at <= io->wordsperfile ? io->wordsperfile - at : 0;
}

void vdm_ANSLibioSkip(vdm_ANSLibio* io, int64_t n)
{
    // No refill takes place, so n has to stay within the words that Peek or Buffered showed.
    // Beyond them ReadWords would go on from the end of the buffer, not from the place skipped to.
    io->bufpos += n;
    io->numread += n;
}

int64_t vdm_ANSLibioPlainWords(const vdm_ANSLibio* io, const int head[2], int* flags)
{
    // Works on a copy, so the caller can pass header words straight from Peek. The flags are
    // returned even when the result is -1, which stands for a compressed or packed record or a
    // negative length.
    int w[2] = {head[0], head[1]};
    if (io->reverse)
        vut_swapInt(w, 8);
    *flags = w[1];
    if (w[1] & (FLAG_ZLIB | FLAG_PACKED))
        return -1;
    int64_t nw = dataWords(io, w[0]);
    return nw >= 0 ? nw : -1;
}

int vdm_ANSLibioIsPlain(int flags)
{
    return (flags & (FLAG_ZLIB | FLAG_PACKED)) == 0;
}

void vdm_ANSLibioDoubles(const vdm_ANSLibio* io, const int* words, int64_t n, int single,
                         double* out)
{
    const unsigned char* b = (const unsigned char*)words;
    if (single)
    {
        for (int64_t i = 0; i < n; i++)
        {
            uint32_t u;
            // Copied bytewise, so the words need no alignment, and swapped here: pass them as they
            // lie in the file, not swapped beforehand.
            memcpy(&u, b + 4 * i, 4);
            if (io->reverse)
                u = __builtin_bswap32(u);
            float f;
            memcpy(&f, &u, 4);
            out[i] = f;
        }
        return;
    }
    const int reverse = io->reverse;
    for (int64_t i = 0; i < n; i++)
        out[i] = vdm_ANSLibioDoubleAt(reverse, words + 2 * i);
}

void vdm_ANSLibioSeek(vdm_ANSLibio* io, const int pointer[2], const int base[2], int* err)
{
    const char* name = "vdm_ANSLibioSeek";
    *err = 0;
    io->numseek++;
    int64_t target = pair64(pointer);
    // Older files hold absolute pointers, and all bases, including the one passed in, are ignored
    // for them. The sum is in words.
    if (io->newptr)
        target += pair64(io->baseA) + pair64(io->baseB) + pair64(base);
    if (target < 0 || io->files[0] == NULL)
    {
        fail(io, err, name, SYS_ERROR_VALUE, "invalid position");
        return;
    }
    int64_t k = 0, word = target;
    /* most positions lie in the main file: no division for them */
    if (io->wordsperfile > 0 && target >= io->wordsperfile)
    {
        // With 250 words per file, position 260 is word 10 of file index 1, the first continuation
        // file.
        k = target / io->wordsperfile;
        word = target % io->wordsperfile;
    }
    /* the file number comes from the file's pointers: keep it to the handles */
    if (k > VDM_ANSLIBIO_MAXFILES - 1)
    {
        fail(io, err, name, SYS_ERROR_VALUE, "position beyond the continuation files");
        return;
    }
    if (k != io->fileindex)
    {
        if (!selectFile(io, (int)k))
        {
            fail(io, err, name, SYS_ERROR_VALUE, "cannot open continuation file");
            return;
        }
    }
    int64_t byte = word * 4;
    // A target already buffered costs no read, and a block being read ahead stays usable.
    if (byte >= io->bufstart && byte < io->bufend)
    {
        io->bufpos = (byte - io->bufstart) / 4;
        return;
    }
    vdm_ANSLibioFill(io, byte);
}

void vdm_ANSLibioSeek32(vdm_ANSLibio* io, int pointer, int base, int* err)
{
    // A high word of 0 makes the pointer count as unsigned, so positions from 2^31 to 2^32 - 1
    // words work although they are negative as int.
    int p[2] = {pointer, 0};
    int b[2] = {base, 0};
    vdm_ANSLibioSeek(io, p, b, err);
}

// Returns 0 on success and 1 for damaged data or too small an array, with count left at 0. The
// words must already be in the machine's byte order. Count is in values for 2-byte integers and in
// 4-byte words otherwise, so 10 doubles give 20.
int vdm_ANSLibioUnpack(int intflag, int reduced, int bitmask, const int* packed, int64_t nwords,
                       int64_t outbytes, void* out, int64_t* count)
{
    *count = 0;
    int vsize = intflag ? (reduced ? 2 : 4) : (reduced ? 4 : 8);
    const unsigned char* src = (const unsigned char*)packed;
    int64_t nbytes = nwords * 4;
    int64_t at = 0;
    unsigned char* dst = (unsigned char*)out;
    auto word = [&](int* w) {
        if (at + 4 > nbytes)
            return 0;
        // memcpy, because an odd number of 2-byte values leaves the next word off a 4-byte
        // boundary.
        memcpy(w, src + at, 4);
        at += 4;
        return 1;
    };
    auto value = [&](int64_t index) {
        // Checks both ends: the packed bytes left and the room in the output. A wrong index in the
        // file is refused instead of written.
        if (at + vsize > nbytes || index < 0 || (index + 1) * vsize > outbytes)
            return 0;
        memcpy(dst + index * vsize, src + at, (size_t)vsize);
        at += vsize;
        return 1;
    };
    int n = 0;
    if (!word(&n) || n < 0 || (int64_t)n * vsize > outbytes)
        return 1;
    // Packed records leave out positions, and those have to read as zero.
    memset(dst, 0, (size_t)n * vsize);
    if (bitmask)
    {
        // Each mask word covers 32 positions and is followed by the values of its set bits, lowest
        // first. With n = 40 and a first mask of 5, values go to 0 and 2, and a second mask covers
        // 32 to 39.
        for (int64_t i = 0; i < n; i += 32)
        {
            int mask = 0;
            if (!word(&mask))
                return 1;
            for (int b = 0; b < 32 && i + b < n; b++)
                if (((unsigned)mask >> b) & 1u)
                    if (!value(i + b))
                        return 1;
        }
    }
    else
    {
        int entries = 0;
        if (!word(&entries) || entries < 0)
            return 1;
        /* positions count from 0: k > 0 one value at k; k <= 0 a run from
           -k of m copied values (m > 0) or of one value max(1, -m) times */
        for (int e = 0; e < entries; e++)
        {
            int idx = 0;
            if (!word(&idx))
                return 1;
            if (idx > 0)
            {
                if (idx >= n || !value(idx))
                    return 1;
                continue;
            }
            int len = 0;
            if (!word(&len))
                return 1;
            int64_t start = -(int64_t)idx;
            // For example -10 with length 3 copies three values to 10, 11 and 12; -10 with length
            // -4 puts one value into 10 to 13. Position 0 can only be given as a run, as a single
            // value needs an index above 0.
            int64_t span = len > 0 ? len : (len < 0 ? -(int64_t)len : 1);
            if (start + span > n)
                return 1;
            if (len > 0)
            {
                for (int64_t j = 0; j < span; j++)
                    if (!value(start + j))
                        return 1;
            }
            else
            {
                if (!value(start))
                    return 1;
                for (int64_t j = 1; j < span; j++)
                    memcpy(dst + (start + j) * vsize, dst + start * vsize, (size_t)vsize);
            }
        }
    }
    *count = vsize == 2 ? n : (int64_t)n * vsize / 4;
    return 0;
}

// Reads one record at the current position and leaves the position behind its trailer. On failure
// count stays 0, the position is not put back and values may be partly written, so seek before
// reading again.
void vdm_ANSLibioReadInt(vdm_ANSLibio* io, int capacity, int* count, int* values, int* err)
{
    const char* name = "vdm_ANSLibioReadInt";
    *err = 0;
    *count = 0;
    int length, flags;
    if (!readHead(io, &length, &flags))
    {
        fail(io, err, name, SYS_ERROR_VALUE, "cannot read record header");
        return;
    }
    int64_t nw = dataWords(io, length);
    int64_t n = 0;
    int swapped = 0;
    // Compression is tested before packing, so a record with both flags is just inflated.
    if (flags & FLAG_ZLIB)
    {
        int64_t bytes = 0;
        if (!readScratch(io, nw) ||
            !inflateScratch(io, nw, (int64_t)capacity * 4, (unsigned char*)values, &bytes))
        {
            fail(io, err, name, SYS_ERROR_VALUE, "bad compressed record or larger than the array");
            return;
        }
        n = bytes / 4;
    }
    else if (flags & FLAG_PACKED)
    {
        if (!readScratch(io, nw))
        {
            fail(io, err, name, SYS_ERROR_VALUE, "cannot read record");
            return;
        }
        if (io->reverse)
            vut_swapInt(io->iscratch, nw * 4);
        // The whole scratch was swapped because counts, masks and positions are integers too; the
        // flag prevents a second swap at the end.
        swapped = 1;
        int reduced = (flags & FLAG_REDUCED) != 0;
        if (vdm_ANSLibioUnpack(1, reduced, (flags & FLAG_BITMASK) != 0, io->iscratch, nw,
                               (int64_t)capacity * (reduced ? 2 : 4), values, &n))
        {
            fail(io, err, name, SYS_ERROR_VALUE, "bad packed record or larger than the array");
            return;
        }
        if (reduced)
        {
            short* s = (short*)values;
            // The shorts lie in the same array, so widening runs from the end: values[2] covers
            // bytes 8 to 11, while the shorts still to be read, s[1] and s[0], lie in bytes 0 to
            // 3. Going forward would overwrite shorts not yet read.
            for (int64_t i = n - 1; i >= 0; i--)
                values[i] = s[i];
        }
    }
    else
    {
        n = nw;
        if (n < 1 || n > capacity)
        {
            fail(io, err, name, SYS_ERROR_VALUE, "bad record length or larger than the array");
            return;
        }
        if (vdm_ANSLibioReadWords(io, n, values) != n)
        {
            fail(io, err, name, SYS_ERROR_VALUE, "cannot read record");
            return;
        }
    }
    if (!readTrailer(io))
    {
        fail(io, err, name, SYS_ERROR_VALUE, "cannot read record trailer");
        return;
    }
    if (io->reverse && !swapped)
        vut_swapInt(values, n * 4);
    *count = (int)n;
}

void vdm_ANSLibioReadDouble(vdm_ANSLibio* io, int capacity, int* count, double* values, int* err)
{
    const char* name = "vdm_ANSLibioReadDouble";
    *err = 0;
    *count = 0;
    int length, flags;
    if (!readHead(io, &length, &flags))
    {
        fail(io, err, name, SYS_ERROR_VALUE, "cannot read record header");
        return;
    }
    // A zero length word is an empty result and not an error: count is 0 and nothing after the two
    // header words is consumed.
    if (length == 0)
        return;
    int single = (flags & FLAG_REDUCED) != 0;
    int wpv = single ? 1 : 2;
    int64_t nw = dataWords(io, length);
    int64_t n = 0;
    int swapped = 0;
    if (capacity < 0)
        capacity = 0;
    // Floats are collected in the scratch and widened at the end. At least one element is asked
    // for, so the pointer is valid with a capacity of 0 as well.
    if (single && !grow(&io->fscratch, &io->nfscratch, capacity > 0 ? capacity : 1))
    {
        fail(io, err, name, SYS_ERROR_MEMORY, "no memory");
        return;
    }
    unsigned char* dst = single ? (unsigned char*)io->fscratch : (unsigned char*)values;
    int64_t dstbytes = (int64_t)capacity * (single ? 4 : 8);
    if (flags & FLAG_ZLIB)
    {
        int64_t bytes = 0;
        if (!readScratch(io, nw) || !inflateScratch(io, nw, dstbytes, dst, &bytes))
        {
            fail(io, err, name, SYS_ERROR_VALUE, "bad compressed record or larger than the array");
            return;
        }
        n = bytes / (4 * wpv);
    }
    else if (flags & FLAG_PACKED)
    {
        if (!readScratch(io, nw))
        {
            fail(io, err, name, SYS_ERROR_VALUE, "cannot read record");
            return;
        }
        if (io->reverse)
            vut_swapInt(io->iscratch, nw * 4);
        swapped = 1;
        int64_t words = 0;
        if (vdm_ANSLibioUnpack(0, single, (flags & FLAG_BITMASK) != 0, io->iscratch, nw, dstbytes,
                               dst, &words))
        {
            fail(io, err, name, SYS_ERROR_VALUE, "bad packed record or larger than the array");
            return;
        }
        // Unpack counts 4-byte words here, so doubles are halved: 20 words are 10 values.
        n = words / wpv;
    }
    else
    {
        if (nw < 0 || nw / wpv > capacity)
        {
            fail(io, err, name, SYS_ERROR_VALUE, "bad record length or larger than the array");
            return;
        }
        n = nw / wpv;
        // An odd word left over in a record of doubles is read and dropped so that the trailer
        // comes next: 7 words give 3 values and one spare. The variable length is no longer needed
        // and serves as the place for it.
        if (vdm_ANSLibioReadWords(io, n * wpv, (int*)dst) != n * wpv ||
            (nw % wpv && vdm_ANSLibioReadWords(io, 1, (int*)&length) != 1))
        {
            fail(io, err, name, SYS_ERROR_VALUE, "cannot read record");
            return;
        }
    }
    if (!readTrailer(io))
    {
        fail(io, err, name, SYS_ERROR_VALUE, "cannot read record trailer");
        return;
    }
    if (single)
    {
        if (io->reverse && !swapped)
            vut_swapInt(io->fscratch, n * 4);
        for (int64_t i = n - 1; i >= 0; i--)
            values[i] = io->fscratch[i];
    }
    else
    {
        if (io->reverse && !swapped)
            vut_swapDouble(values, n * 8);
        for (int64_t i = 0; i < n; i++)
        {
            double a = fabs(values[i]);
            // Applies to records stored as doubles; values widened from floats are passed on as
            // they are. A NaN fails both comparisons and is kept.
            if (a > 6.338253e29 || a < 1.577722e-30)
                values[i] = 0.0;
        }
    }
    *count = (int)n;
}

vdm_ANSLibio* vdm_ANSLibioClone(const vdm_ANSLibio* from)
{
    // NULL is an ordinary answer: with reading ahead switched off, or a file opened for writing,
    // the caller has to do the work on its own handle.
    if (from == NULL || from->files[0] == NULL || from->status != 1 || !g_readAhead.load())
        return NULL;
    /* the same open file: what was opened is what is read, whatever
       became of its name since */
    int fd = dup(fileno(from->files[0]));
    if (fd < 0)
        return NULL;
    FILE* f = fdopen(fd, "rb");
    if (f == NULL)
    {
        // fdopen takes over the descriptor only when it succeeds; after that fclose, or End once
        // the file is in the handle, closes it.
        close(fd);
        return NULL;
    }
    vdm_ANSLibio* io = vdm_ANSLibioBegin();
    if (io == NULL)
    {
        fclose(f);
        return NULL;
    }
    memcpy(io->path, from->path, sizeof io->path);
    io->files[0] = f;
    // The buffer of the new handle is still empty, and ReadWords takes an empty buffer for the end
    // of the file, so Seek has to come before the first read.
    io->fp = f;
    io->reverse = from->reverse;
    io->revheader = from->revheader;
    io->newptr = from->newptr;
    io->lowfirst = from->lowfirst;
    io->param = from->param;
    io->release = from->release;
    io->wordsperfile = from->wordsperfile;
    memcpy(io->baseA, from->baseA, sizeof io->baseA);
    memcpy(io->baseB, from->baseB, sizeof io->baseB);
    io->bytelengths = from->bytelengths;
    // Failures are counted for the owner to collect through vdm_ANSLibioFailures, and Fill starts
    // no further thread for this handle.
    io->quiet = 1;
    if (from->zmem)
    {
        // The stream keeps state between calls, so each handle needs its own.
        io->zmem = vsy_ZMemBegin();
        if (io->zmem == NULL)
        {
            vdm_ANSLibioEnd(io);
            return NULL;
        }
    }
    return io;
}

int64_t vdm_ANSLibioFailures(const vdm_ANSLibio* io)
{
    return io->failures + io->conterr;
}

void vdm_ANSLibioSetReadAhead(int on)
{
    // Applies to the whole process. Switching off stops new requests and makes Clone return NULL;
    // a worker already started stays idle until Rest, Close or End joins it.
    vdm_anslibio_detail::g_readAhead.store(on ? 1 : 0, std::memory_order_relaxed);
}

int vdm_ANSLibioAheadThreads(void)
{
    return vdm_anslibio_detail::g_aheadThreads.load(std::memory_order_relaxed);
}
