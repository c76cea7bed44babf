/* vut_zfile.h - one stream over a plain file or a gzip-compressed one.
 *
 * A path ending in ".gz" (longer than the suffix alone) opens as gzip; any
 * other path opens plain, and in read mode falls back to path ".gz" when the
 * plain file is missing. Reads, line reads, seeks and tells then behave alike
 * (positions in uncompressed bytes).
 */
#ifndef VUT_ZFILE_H
#define VUT_ZFILE_H

#include <stdint.h>
#include <stdio.h>

typedef struct vut_ZFile
{
    char path[1024]; /* the path opened; empty while closed */
    FILE* fp;        /* plain handle */
    void* gz;        /* gzip handle (gzFile) */
    int mode;        /* 1 read, 2 write */
    int compressed;  /* 1 when gz is in use */
} vut_ZFile;

vut_ZFile* vut_ZFileBegin(void);
void vut_ZFileEnd(vut_ZFile* f);
/* mode 1 read, 2 write, else err 1; err 3 when nothing could be opened. */
void vut_ZFileOpen(vut_ZFile* f, const char* path, int mode, int* err);
void vut_ZFileClose(vut_ZFile* f);
void vut_ZFileRewind(vut_ZFile* f);
/* bytes read; 0 when closed or writing */
int64_t vut_ZFileRead(vut_ZFile* f, int64_t n, void* buf);
char* vut_ZFileGets(vut_ZFile* f, int size, char* buf);
int vut_ZFileSeek(vut_ZFile* f, int64_t offset, int whence);
int64_t vut_ZFileTell(vut_ZFile* f);
/* err 0: the first line is non-empty printable text; 12 otherwise; 8 size > 256 */
void vut_ZFileCheckText(vut_ZFile* f, int size, int* err);

#endif
