/* vdm_naslibio.h - record input of NASTRAN OUTPUT2 files.
 *
 * The file is a run of unformatted sequential records: a 4-byte leading
 * marker, the words, a 4-byte trailing marker. Words are 4 or 8 bytes, in
 * either byte order; both are found from the first marker. Key records
 * (one word) say how long the next record is (k > 0), end a logical record
 * (k < 0) or end a data block (k = 0).
 *
 * Every record is checked before it is used: the leading marker must equal
 * the record's words times the word size, the trailing marker must equal the
 * leading one, and a record must fit in the bytes left in the file. A record
 * that fails any check sets error 12 (SYS_ERROR_FORMAT); nothing is
 * allocated from a length the file cannot hold.
 */
#ifndef VDM_NASLIBIO_H
#define VDM_NASLIBIO_H

#include <stdint.h>
#include <stdio.h>

typedef struct vdm_NASLibio
{
    int ierr;
    FILE* fp;
    int capacity;        /* words the buffers hold */
    int* ibuf;           /* 4-byte copies of the last delivery */
    int64_t* lbuf;       /* 8-byte copies of the last delivery */
    unsigned char* rbuf; /* the physical record last read, in machine order */
    int bufbytes;        /* byte size of each of the three buffers */
    int loaded;
    int cursor;
    int recwords;
    int markloaded;
    int markcursor;
    int markrecwords;
    int nolabel;
    int swap;
    int wide;
    int variant;
    int recnum;     /* R of the current logical record */
    int wholecount; /* k+1 of the current physical record when R != 0 */
    int param1;
    int ndelivered; /* words the last delivery kept for the Get functions */
    int64_t filesize;
    /* the file mapped whole when it can be (null: read through fp) and the
       place of the next byte taken from it */
    const unsigned char* map;
    int64_t mappos;
    /* the words of the loaded physical record in machine order: rbuf, or
       where they lie in the mapping (never written through) */
    const unsigned char* rec;
    /* where the first read error of the open file came, and whether it was
       the end of the file (a file cut short) rather than marks that do not
       fit (a damaged one) */
    int64_t failpos;
    int failcut;
    int failed;
    /* a header that is not the header of an OUTPUT2 file: which of its
       records (null when the header read well), and for a key that holds
       another count than the one its place calls for, the two counts */
    const char* failhead;
    int failkey;
    int64_t failgot;
    int failwant;
    /* whether the latest read error met the end of the file, whatever came
       before it; the block heads read whole since the open; and whether the
       data blocks ended at a head the file was cut in */
    int lastcut;
    int numheads;
    int64_t lastheadpos; /* where the head counted last began */
    int endcut;
} vdm_NASLibio;

vdm_NASLibio* vdm_NASLibioBegin(void);
void vdm_NASLibioEnd(vdm_NASLibio* p);
int vdm_NASLibioError(vdm_NASLibio* p);
/* The reason of the first read error since the open, as a sentence for the
   user ("" when there was none). */
void vdm_NASLibioFailReason(const vdm_NASLibio* p, char* text, size_t size);
void vdm_NASLibioOpen(vdm_NASLibio* p, const char* path, int* ierr);
void vdm_NASLibioReadLabel(vdm_NASLibio* p, int date[3], char tapecode[29], char label[9],
                           float* version, char* versiontext, int* ierr);
void vdm_NASLibioClose(vdm_NASLibio* p);
void vdm_NASLibioSetParami(vdm_NASLibio* p, int type, int value);
void vdm_NASLibioGetParami(vdm_NASLibio* p, int type, int* value);
/* end flag 1: no further data block. A clean end (end of file or a key other
   than 2 where a block would start) and a head the file ends in leave the
   error code 0, the latter with endcut set (what a run killed while it wrote
   leaves: the blocks before it are whole); a damaged head leaves error 12. */
void vdm_NASLibioReadDBHead(vdm_NASLibio* p, char name[9], int trailer[7], int header[4],
                            int* recnum, int* endflag);
void vdm_NASLibioReadData(vdm_NASLibio* p, int* dst, int n, int skipend, int* nread, int* status,
                          int* failed);
/* what vdm_NASLibioReadData(p, dst, n, 0, ...) does, but 4-byte words go
   to dst alone: the Get functions do not see them (one copy fewer) */
void vdm_NASLibioReadWords(vdm_NASLibio* p, int* dst, int n, int* nread, int* status, int* failed);
/* The next n words where they lie, when they lie whole in the loaded
   record of 4-byte words: taken as vdm_NASLibioReadData would take them,
   but neither copied nor kept for the Get functions, and good until the
   next read. Null otherwise (nothing taken: read them instead). */
const int* vdm_NASLibioTake(vdm_NASLibio* p, int n);
/* As many whole entries of len words as lie in the loaded record, taken
   at once as vdm_NASLibioTake takes one (their count in count); null and
   0 when not one lies there whole. */
const int* vdm_NASLibioTakeEntries(vdm_NASLibio* p, int len, int* count);
void vdm_NASLibioTell(vdm_NASLibio* p, int64_t* pos);
void vdm_NASLibioSeek(vdm_NASLibio* p, int64_t pos);
void vdm_NASLibioMark(vdm_NASLibio* p);
void vdm_NASLibioRestore(vdm_NASLibio* p);
void vdm_NASLibioPeek(vdm_NASLibio* p, int* dst, int n, int* count, int* failed);
/* 1 when another physical record of the logical record follows the
   loaded one (what a peek cannot see past), else 0; the reader stays
   where it stands */
int vdm_NASLibioRecordGoesOn(vdm_NASLibio* p);
void vdm_NASLibioGetInteger(vdm_NASLibio* p, int index, int n, int* dst);
void vdm_NASLibioGetLong(vdm_NASLibio* p, int index, int64_t* value);
/* The 4 characters of text word index of the words delivered last, in the
   order the file lays them down, for either word size and byte order: an
   8-byte text word holds them in its first 4 bytes (4 blanks after them),
   which the narrowed value of a file of the other byte order does not.
   A word past the last delivery reads as 4 NUL characters. */
void vdm_NASLibioGetChars(vdm_NASLibio* p, int index, char c[4]);
/* n text words from index as 4-byte words of the file would hold the same
   characters: the words themselves in files of 4-byte words */
void vdm_NASLibioGetTextWords(vdm_NASLibio* p, int index, int n, int* dst);
void vdm_NASLibioGetFloat(vdm_NASLibio* p, int index, int n, float* dst);
void vdm_NASLibioGetFloatAt(vdm_NASLibio* p, int index, int n, float* dst);
void vdm_NASLibioGetDouble(vdm_NASLibio* p, int index, int n, double* dst);
/* n doubles of the words delivered from index: word pairs in files of
   4-byte words, single words in files of 8-byte words */
void vdm_NASLibioGetDoubleWords(vdm_NASLibio* p, int index, int n, double* dst);

#endif
