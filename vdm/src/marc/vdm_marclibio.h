/* vdm_marclibio.h - block and value reader of MARC post files.
 *
 * A post file is a sequence of blocks, each opened by a header "=beg="
 * with a five-digit block id and a title. Three physical forms carry the
 * same content: 1 formatted text (numbers in 13-column fields), 2 a plain
 * stream of 4-byte words, 3 sequential binary records framed by their byte
 * counts. In the binary forms a character is one word whose lowest-address
 * byte holds it; numbers are 32-bit words in the writer's byte order.
 *
 * Read operations give status 0 when everything was delivered, 1 otherwise
 * (the values read so far stay in the caller's buffer). Nothing is reported
 * here: the library reports.
 */
#ifndef VDM_MARCLIBIO_H
#define VDM_MARCLIBIO_H

#include <stdint.h>
#include <stdio.h>

#define VDM_MARCLIBIO_WORDS 1024

typedef struct vdm_MarcLibio
{
    int ierr;
    FILE* fp;
    char line[132];
    int words[VDM_MARCLIBIO_WORDS];
    int count;      /* words held in the buffer */
    int next;       /* next unread word of the buffer */
    int column;     /* formatted: next field's column; 0 takes a new line */
    int linelen;    /* formatted: current line's length */
    int form;       /* 1 formatted, 2 binary stream, 3 binary records */
    int swap;       /* binary words are byte-reversed */
    int skipping;
    int recwords;   /* binary records: words of the open record, 0 between */
    int recread;    /* binary records: words of it already buffered */
    int64_t size;   /* bytes of the file: no count can claim more */
} vdm_MarcLibio;

vdm_MarcLibio* vdm_MarcLibioBegin(void);
void vdm_MarcLibioEnd(vdm_MarcLibio* io);
int vdm_MarcLibioError(vdm_MarcLibio* io);
/* status 0, 6 cannot open, 12 no known form (the file is closed again) */
void vdm_MarcLibioOpen(vdm_MarcLibio* io, const char* path, int* status);
void vdm_MarcLibioClose(vdm_MarcLibio* io);
/* title holds at least 69 characters; status 0, 1 bad header, 2 end */
void vdm_MarcLibioNextBlock(vdm_MarcLibio* io, int* blockid, char* title, int* status);
/* -1 inside an open binary record: no position to come back to */
void vdm_MarcLibioTell(vdm_MarcLibio* io, int64_t* position);
void vdm_MarcLibioSeek(vdm_MarcLibio* io, int64_t position);
void vdm_MarcLibioRewind(vdm_MarcLibio* io);
void vdm_MarcLibioReadInt(vdm_MarcLibio* io, int n, int* values, int* status);
void vdm_MarcLibioReadFloat(vdm_MarcLibio* io, int n, float* values, int* status);
void vdm_MarcLibioSkipInt(vdm_MarcLibio* io, int64_t n, int* status);
/* text holds n + 1 characters */
void vdm_MarcLibioReadString(vdm_MarcLibio* io, int n, char* text, int* status);
/* k (1 or 2) integers and an n-character name, as post-code lists give them */
void vdm_MarcLibioReadIntString(vdm_MarcLibio* io, int k, int* values, int n, char* text,
                                int* status);
/* binary forms: the next n words as stored; 0 all delivered, 1 failure */
int vdm_MarcLibioReadWords(vdm_MarcLibio* io, int n, int* words);

#endif
