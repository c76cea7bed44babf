/* vdm_sdrcfile.h - the record layer of the universal file reader:
 * the text and the binary ("BUN") forms, dataset boundaries, fixed-width
 * fields, binary words in either byte order and the two headers of result
 * datasets. Every function reports through a status word: 0 success, 1
 * end of file or a short read, 3 a text line holding a NUL byte.
 */
#ifndef VDM_SDRCFILE_H
#define VDM_SDRCFILE_H

#include <stdint.h>
#include <stdio.h>

/* lines are read with this limit: at most 131 characters are seen */
#define VDM_SDRCFILE_LINE 132

typedef struct vdm_SDRCFile
{
    FILE* file;
    int binary;
    int bud;  /* the name ends in "bud" */
    int swap; /* binary words are in the other byte order */
    int lenwidth;
    int64_t size; /* bytes in the file, for the checks of declared counts */
    /* binary form: the end of the dataset being read; a text record read
       there meets a closing delimiter (0: no end set) */
    int64_t limit;
} vdm_SDRCFile;

/* The header records of a result dataset (55, 56, 57 or 2414). */
typedef struct vdm_SDRCResultHeader
{
    char label[81]; /* 2414 record 1 as text */
    char name[81];  /* 2414 record 2 */
    int labelnum;
    int location; /* 2414: 1 nodes, 2 elements, 3 nodes on elements, 5 points, 7 layers */
    char id[5][VDM_SDRCFILE_LINE + 1];
    int modeltype, analysistype, datachar, resulttype, datatype, nval;
    int nint, nreal;
    int ip[10];
    float rp[12];
} vdm_SDRCResultHeader;

/* 0 opened and recognised, 1 cannot open, 2 not a universal file; the
   file is left positioned for the first dataset */
int vdm_SDRCFileOpen(vdm_SDRCFile* f, const char* path);
void vdm_SDRCFileClose(vdm_SDRCFile* f);

void vdm_SDRCFileReadLine(vdm_SDRCFile* f, char* line, int* status);
void vdm_SDRCFileReadReals(vdm_SDRCFile* f, int count, double* x, int* status);
void vdm_SDRCFileReadText(vdm_SDRCFile* f, int n, char* text, int* status);
void vdm_SDRCFileReadInts(vdm_SDRCFile* f, int swap, int count, int* buf, int* status);
void vdm_SDRCFileReadFloats(vdm_SDRCFile* f, int swap, int count, float* buf, int* status);
void vdm_SDRCFileReadDoubles(vdm_SDRCFile* f, int swap, int count, double* buf, int* status);
void vdm_SDRCFileSkipDataset(vdm_SDRCFile* f, int* status);
void vdm_SDRCFileSeekDataset(vdm_SDRCFile* f, int64_t start, int64_t length, int* status);
/* The next dataset's number, the position just behind it and (binary) its
   length; status 1 at the end of the file, 2 when a binary marker is not
   -1 */
void vdm_SDRCFileNextDataset(vdm_SDRCFile* f, int* number, int64_t* start, int64_t* length,
                             int* status);
/* bytes left behind the present position */
int64_t vdm_SDRCFileBytesLeft(vdm_SDRCFile* f);

/* up to 10 characters from column col (0-based); blank or empty reads 0; a
   line shorter than col leaves value unchanged */
void vdm_SDRCFieldInt(const char* line, int col, int* value);
/* Formatted reading of fixed-width fields as the scanner does it: blanks
   are skipped, then at most width characters form the number. Each
   returns the number of fields converted; fields not converted keep their
   targets. */
int vdm_SDRCScanInts(const char* line, int width, int count, int* v);
int vdm_SDRCScanFloats(const char* line, int width, int count, float* v);
int vdm_SDRCScanDoubles(const char* line, int width, int count, double* v);
/* the same from *s on, which advances past what was read */
int vdm_SDRCScanIntsAt(const char** s, int width, int count, int* v);
int vdm_SDRCScanFloatsAt(const char** s, int width, int count, float* v);
int vdm_SDRCScanDoublesAt(const char** s, int width, int count, double* v);
/* every D or d of a line turned into E */
void vdm_SDRCDExpToE(char* line);
/* one line begins a dataset delimiter */
int vdm_SDRCIsDelimiter(const char* line);

void vdm_SDRCReadResultHeader(vdm_SDRCFile* f, vdm_SDRCResultHeader* h, int* status);
void vdm_SDRCReadAnalysisHeader(vdm_SDRCFile* f, int binary, vdm_SDRCResultHeader* h, int* status);
/* the values per entity a 2414 header is taken to hold */
int vdm_SDRCValuesPerEntity(int resulttype, int datachar, int nval);

#endif
