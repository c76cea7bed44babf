/* vdm_neutralfile.h - line reader of block-structured text files: a line
 * "   -1" opens and closes every block, the line after the opening one holds
 * the block's integer id. Lines of a block are numbered from the id line
 * (0) and read strictly forward; a line splits into at most 20 fields
 * separated by blanks or commas.
 *
 * Failures come back as codes; nothing here reports through the kit's
 * error reporter.
 */
#ifndef VDM_NEUTRALFILE_H
#define VDM_NEUTRALFILE_H

#include <stdint.h>
#include <stdio.h>

#define VDM_NEUTRAL_LINE 256
#define VDM_NEUTRAL_FIELDS 20

typedef struct vdm_NeutralFile
{
    FILE* file;
    int linenum;  /* lines read from the stream */
    int nfields;  /* fields of the split line, -1 for none */
    int recline;  /* block line in the buffer, -1 outside a block */
    int split;    /* the line in the buffer has been split */
    char fields[VDM_NEUTRAL_FIELDS][VDM_NEUTRAL_LINE];
    char line[VDM_NEUTRAL_LINE];
    int length;   /* characters of the line in the buffer */
    /* bytes read ahead from the stream: have of them, the next at pos,
       the first at byte start of the file */
    char* ahead;
    int64_t start;
    int pos, have;
    /* the id of the block found last, and whether the file ended inside
       it, before its closing delimiter */
    int blockid;
    int cut;
    /* the file ended inside a line, before its line end: that line was
       not handed out */
    int cutline;
} vdm_NeutralFile;

vdm_NeutralFile* vdm_NeutralFileBegin(void);
/* status 0, or 6 when the file cannot be opened; returns the stream */
FILE* vdm_NeutralFileOpen(vdm_NeutralFile* p, const char* path, int* status);
void vdm_NeutralFileClose(vdm_NeutralFile* p);
void vdm_NeutralFileEnd(vdm_NeutralFile* p);
/* id 0: no block left (or no file); when the file ended inside the block
   before, without its closing delimiter, cut is set (blockid 0 when the
   block's id line was the one cut) */
void vdm_NeutralFileNextBlock(vdm_NeutralFile* p, int* id);
/* 0 with the value, 1 when the line is not in the current block */
int vdm_NeutralFileInteger(vdm_NeutralFile* p, int line, int field, int* value);
int vdm_NeutralFileIntegers(vdm_NeutralFile* p, int line, int field, int count, int* values);
int vdm_NeutralFileDouble(vdm_NeutralFile* p, int line, int field, double* value);
int vdm_NeutralFileDoubles(vdm_NeutralFile* p, int line, int field, int count, double* values);
/* After a getter failed: 1 when the file ended inside the block (it was
   cut short), 0 when the block's closing delimiter was met. */
int vdm_NeutralFileCut(const vdm_NeutralFile* p);
/* -1 when the line is not in the block, 0 for 8-bit text, else the byte
   length of the wide (4-byte character) text plus 2. buffer holds 514
   bytes. */
int vdm_NeutralFileText(vdm_NeutralFile* p, int line, char* buffer);
int64_t vdm_NeutralFileTell(vdm_NeutralFile* p, int64_t* position);
int vdm_NeutralFileSeek(vdm_NeutralFile* p, int64_t position);
void vdm_NeutralFileRewind(vdm_NeutralFile* p);
void vdm_NeutralFileGetLineNum(vdm_NeutralFile* p, int* value);
void vdm_NeutralFileSetLineNum(vdm_NeutralFile* p, int value);
void vdm_NeutralFileSetRecLine(vdm_NeutralFile* p, int value);

/* the inner steps the getters are made of */
char* vdm_NeutralFileGetLine(vdm_NeutralFile* p, int* delimiter);
int vdm_NeutralFileGoLine(vdm_NeutralFile* p, int line);
void vdm_NeutralFileSplit(vdm_NeutralFile* p);

#endif
