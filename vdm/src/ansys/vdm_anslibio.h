/* vdm_anslibio.h - record-level access to ANSYS binary files.
 *
 * Records are: length word, flags word, data, trailing word. The first word
 * of a file is 100 (lengths count data words) or 404 (lengths count bytes,
 * flags word included), in either byte order. 64-bit word pointers may run
 * past the main file into continuation files path02, path03, ... (99 files
 * at most). Flags: bit 31 integers, bit 30 reduced width, bit 29 zlib data,
 * bits 27/28 packed data (27 the bit-mask form, else the run form).
 *
 * Errors come back through err: 1 read, seek or continuation failure (also a
 * record larger than the caller's array), 6 cannot open, 12 not an ANSYS
 * binary file.
 */
#ifndef VDM_ANSLIBIO_H
#define VDM_ANSLIBIO_H

#include <stdint.h>
#include <stdio.h>
#include <string.h>

struct vsy_ZMem;

#define VDM_ANSLIBIO_BUFWORDS 16384
#define VDM_ANSLIBIO_MAXFILES 99

typedef struct vdm_ANSLibio
{
    int ierr;
    int fileindex;   /* 0 the main file */
    FILE* fp;        /* current file */
    int reverse;     /* words are in the other byte order */
    int revheader;   /* release characters were stored reversed */
    int newptr;      /* release above 5.45: pointers relative to the bases */
    int lowfirst;    /* 1: low word of a pointer first */
    int param;       /* word 25 of the header */
    float release;
    char path[1024];
    int64_t wordsperfile; /* 0: never split */
    FILE* files[VDM_ANSLIBIO_MAXFILES];
    int baseA[2];
    int baseB[2];
    int status;      /* 1 read, 2 write */
    float* fscratch;
    int64_t nfscratch;
    int* iscratch;
    int64_t niscratch;
    int* buf;            /* the buffered words: bufmem, or a read-ahead block */
    int* bufmem;         /* VDM_ANSLIBIO_BUFWORDS words of our own */
    int bufshort;        /* the last fill came back short (end of the file) */
    struct vdm_ANSLibioAhead* ahead; /* sequential reads continue on a thread */
    int64_t bufstart;    /* byte offset of buf[0] */
    int64_t bufend;      /* byte offset just past the buffered data */
    int64_t bufpos;      /* read position (words) */
    int64_t buflast;     /* index of the last valid word */
    int64_t numseek;
    int64_t numread;
    struct vsy_ZMem* zmem;
    int bytelengths;     /* 1: 404 files, lengths in bytes */
    int conterr;         /* a continuation file could not be opened */
    int quiet;           /* a clone: failures counted, not reported */
    int64_t failures;
} vdm_ANSLibio;

vdm_ANSLibio* vdm_ANSLibioBegin(void);
void vdm_ANSLibioEnd(vdm_ANSLibio* io);
int vdm_ANSLibioError(vdm_ANSLibio* io);
void vdm_ANSLibioSetStatus(vdm_ANSLibio* io, int status);
void vdm_ANSLibioOpen(vdm_ANSLibio* io, const char* path, int* err);
void vdm_ANSLibioClose(vdm_ANSLibio* io);
void vdm_ANSLibioGetParami(vdm_ANSLibio* io, int type, int* value);
void vdm_ANSLibioSetBase(vdm_ANSLibio* io, const int pair[2]);
void vdm_ANSLibioSetBase2(vdm_ANSLibio* io, const int pairA[2], const int pairB[2]);
void vdm_ANSLibioPtrDiff(vdm_ANSLibio* io, const int pair1[2], const int pair2[2], int64_t* diff);
void vdm_ANSLibioSeek(vdm_ANSLibio* io, const int pointer[2], const int base[2], int* err);
void vdm_ANSLibioSeek32(vdm_ANSLibio* io, int pointer, int base, int* err);
/* One record into values, which holds capacity values; err 1 when the
   record holds more. */
void vdm_ANSLibioReadInt(vdm_ANSLibio* io, int capacity, int* count, int* values, int* err);
void vdm_ANSLibioReadDouble(vdm_ANSLibio* io, int capacity, int* count, double* values,
                            int* err);

/* The next n words (n <= VDM_ANSLIBIO_BUFWORDS) as they lie in the file,
   without moving on: the buffer is refilled from the read position when
   they are not all in it. NULL when the current file ends first (the
   record-reading functions then carry on into continuation files). */
const int* vdm_ANSLibioPeek(vdm_ANSLibio* io, int64_t n);
/* The words already in the buffer from the read position on, as they lie
   in the file, without refilling; *n gets their count (0: none). */
const int* vdm_ANSLibioBuffered(const vdm_ANSLibio* io, int64_t* n);
/* Moves on by n words that a Peek of at least n words returned. */
void vdm_ANSLibioSkip(vdm_ANSLibio* io, int64_t n);
/* The record at the read position, from a Peek of its head: its data
   words when it is stored plain (neither packed nor compressed), else -1.
   *flags gets its flags word. */
int64_t vdm_ANSLibioPlainWords(const vdm_ANSLibio* io, const int head[2], int* flags);
/* Nonzero when a record of these flags is stored plain. */
int vdm_ANSLibioIsPlain(int flags);
/* n real values of the file's width (*single: 4-byte) from words in the
   file's byte order: host order, and tiny or huge values read as zero
   (the values of a plain double record). */
void vdm_ANSLibioDoubles(const vdm_ANSLibio* io, const int* words, int64_t n, int single,
                         double* out);

/* One value of a plain double record at w (two words in the file's byte
   order): host order, and tiny or huge values read as zero. */
static inline double vdm_ANSLibioDoubleAt(int reverse, const int* w)
{
    uint64_t u;
    memcpy(&u, w, 8);
    if (reverse)
        u = __builtin_bswap64(u);
    /* the magnitude without its sign bit; both tests made, no branch */
    uint64_t m = u & 0x7fffffffffffffffull;
    double v, a;
    memcpy(&v, &u, 8);
    memcpy(&a, &m, 8);
    return ((a > 6.338253e29) | (a < 1.577722e-30)) ? 0.0 : v;
}

/* Words from the read position to the end of the main file; -1 in a
   continuation file or when the size is not known. */
int64_t vdm_ANSLibioWordsLeft(const vdm_ANSLibio* io);

/* Buffer refill from a byte offset of the current file. A refill that
   carries on from the buffered words starts reading the next block on a
   thread of this file's own, ended by Rest or Close; a later refill there
   takes that block, so the buffer may hold more than VDM_ANSLIBIO_BUFWORDS
   words. */
void vdm_ANSLibioFill(vdm_ANSLibio* io, int64_t offset);
/* Ends reading ahead (the thread waits for nothing between calls into
   the reader); the read position stays. */
void vdm_ANSLibioRest(vdm_ANSLibio* io);
/* A second handle on the file io has open for reading, for reading
   another part of it on another thread: the same file and layout, a buffer
   and position of its own, no read-ahead thread. Its failures are not
   reported but counted (vdm_ANSLibioFailures), so that the caller can do
   the work again the reported way. NULL when io reads no file, when
   reading ahead is off, or when no handle can be had. */
vdm_ANSLibio* vdm_ANSLibioClone(const vdm_ANSLibio* io);
int64_t vdm_ANSLibioFailures(const vdm_ANSLibio* io);
/* Reading ahead on a thread is on by default. Off, every read stays on the
   caller's thread and no clone is made (so the results reader keeps its
   element loops on one thread too): for runs that must repeat exactly
   whatever the timing (the fuzz tests, whose coverage would follow the
   thread's). */
void vdm_ANSLibioSetReadAhead(int on);
/* Read-ahead threads started and not yet joined, of all readers. */
int vdm_ANSLibioAheadThreads(void);
/* n words into out through the buffer and on into continuation files;
   returns the words obtained. */
int64_t vdm_ANSLibioReadWords(vdm_ANSLibio* io, int64_t n, int* out);
/* Unpacks nwords packed words into out (outbytes bytes). Value size: 2 bytes
   (integer, reduced), 4 (integer, or reduced real), 8 (real). *count gets
   the words written (2-byte values: the values). Returns 0, or 1 for a
   malformed record or one larger than out. */
int vdm_ANSLibioUnpack(int intflag, int reduced, int bitmask, const int* packed, int64_t nwords,
                       int64_t outbytes, void* out, int64_t* count);

#endif
