/* vdm_abalibio.h - record input of ABAQUS results files (.fil), in the
 * binary form (8-byte words in fixed blocks, either byte order) and the
 * ASCII form (80-character lines beginning with "*I 1"). A record is handed
 * over as its length in words (the length and key words counted), its key
 * and length - 2 data words of 8 bytes: binary words as stored, ASCII
 * integers in the first 4 bytes of their word, reals as doubles, texts as
 * 8 characters.
 */
#ifndef VDM_ABALIBIO_H
#define VDM_ABALIBIO_H

#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* the most data words one record may hand over; a longer record reads as
   damaged (real records are at most one block of 512 words) */
#define VDM_ABALIBIO_MAXWORDS 65536
/* the largest binary block accepted, in bytes */
#define VDM_ABALIBIO_MAXBLOCK (1 << 22)

typedef struct vdm_ABALibio
{
    FILE* file;
    int pos;          /* next word (binary) or character (ASCII) of the block */
    int64_t blockoff; /* file offset of the block (its length word) or line */
    int wordsperblock;
    unsigned char* block;
    int blocklen;  /* binary: the blocks' data bytes; ASCII: 4096 */
    int readlen;   /* bytes read per block: L + 4 after the length word, or a line */
    int swap;
    int ierr;
    int mode;
    int64_t start;
    int ascii;
    int loaded;
    int64_t filesize;
    int64_t filepos; /* where the stream stands; -1 unknown */
    unsigned char* chunk; /* binary: several blocks read at once */
    int64_t chunkoff, chunklen, chunkcap;
    /* a record's data words when they are not in one block (and every
       ASCII record): VDM_ABALIBIO_MAXWORDS words */
    unsigned char* gather;
} vdm_ABALibio;

vdm_ABALibio* vdm_ABALibioBegin(void);
void vdm_ABALibioEnd(vdm_ABALibio* p);
/* only while no file is open; 1 reads */
void vdm_ABALibioSetMode(vdm_ABALibio* p, int mode);
/* status 0, 6 the file cannot be opened, 12 not a results file (or a
   block length of 0, not a multiple of 8 or above VDM_ABALIBIO_MAXBLOCK) */
void vdm_ABALibioOpen(vdm_ABALibio* p, const char* path, int* status);
/* words must hold VDM_ABALIBIO_MAXWORDS words. status 0 a record; 1 the end
   of the file, a short block or a damaged record; 2 a length word below 2 */
void vdm_ABALibioRead(vdm_ABALibio* p, int* length, int* key, void* words, int* status);
/* the part of vdm_ABALibioNext below that reads word by word: records
   across block ends, ASCII records, damage and the end of the file */
void vdm_ABALibioNextRecord(vdm_ABALibio* p, int* length, int* key, const unsigned char** words,
                            int* status);

/* the integer in the first 4 bytes of a binary word, in the file's order */
static inline int32_t vdm_ABALibioWordInt(const vdm_ABALibio* p, const unsigned char* at)
{
    uint32_t v;
    memcpy(&v, at, 4);
    if (p->swap)
        v = __builtin_bswap32(v);
    return (int32_t)v;
}

/* as Read, but the data words are not copied: *words points at them, in
   the block when the record lies in one block, else in the reader's own
   buffer. They stay valid until the next Next, Read, SetPos or Close. A
   binary record whole inside the loaded block, the common case, is taken
   here without a call. */
static inline void vdm_ABALibioNext(vdm_ABALibio* p, int* length, int* key,
                                    const unsigned char** words, int* status)
{
    if (p->loaded && !p->ascii && p->pos + 2 <= p->wordsperblock)
    {
        const unsigned char* at = p->block + 8 * (size_t)p->pos;
        int32_t n = vdm_ABALibioWordInt(p, at);
        if (n >= 2 && n - 2 <= VDM_ABALIBIO_MAXWORDS && n <= p->wordsperblock - p->pos)
        {
            *key = vdm_ABALibioWordInt(p, at + 8);
            *words = at + 16;
            *length = n;
            p->pos += n;
            *status = 0;
            return;
        }
    }
    vdm_ABALibioNextRecord(p, length, key, words, status);
}

void vdm_ABALibioGetPos(vdm_ABALibio* p, int* position, int64_t* blockoff);
void vdm_ABALibioSetPos(vdm_ABALibio* p, int position, int64_t blockoff);
/* 1 block data length (4096 ASCII), 2 swap flag, 3 words waiting (0) */
void vdm_ABALibioGetParami(vdm_ABALibio* p, int type, int* value);
/* returns and clears the error code */
int vdm_ABALibioGetErr(vdm_ABALibio* p);
void vdm_ABALibioClose(vdm_ABALibio* p);

/* the other names the library's callers use */
#define vdm_ABALibioSetStatus vdm_ABALibioSetMode
#define vdm_ABALibioTell vdm_ABALibioGetPos
#define vdm_ABALibioSeek vdm_ABALibioSetPos
#define vdm_ABALibioGetInteger vdm_ABALibioGetParami

#endif
