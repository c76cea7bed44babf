/* vdm_anscard.h - the card reader of ANSYS text files (input and archive
 * files): one record at a time, as numbered, typed fields. A record is a
 * free-format command line (fields at commas, commands at "$"), a format
 * line such as "(3i9,6e21.13e3)", or a fixed-format data record cut by the
 * widths of the format in force. A data record whose fields do not convert
 * comes back as a command line: that ends a block.
 */
#ifndef VDM_ANSCARD_H
#define VDM_ANSCARD_H

#include <stdint.h>
#include <stdio.h>

#define VDM_ANSCARD_LINE 640
#define VDM_ANSCARD_FIELDS 128
#define VDM_ANSCARD_FIELDLEN 256
#define VDM_ANSCARD_FORMATS 257
#define VDM_ANSCARD_FIXED 50
#define VDM_ANSCARD_BUFSIZE (1 << 18)

/* record modes and Read results */
#define VDM_ANSCARD_COMMAND 1
#define VDM_ANSCARD_DATA 2
#define VDM_ANSCARD_FORMAT 3
#define VDM_ANSCARD_EOF 4
#define VDM_ANSCARD_ERROR 5

struct vsy_Dictionary;

/* what the parameter dictionary maps a name to: a parameter's record
   begins with its integer and its real value */
typedef struct vdm_ANSCardParam
{
    int ivalue;
    double dvalue;
} vdm_ANSCardParam;

typedef struct vdm_ANSCard
{
    FILE* file;
    int linelen;
    char line[VDM_ANSCARD_LINE + 1];
    char* cmds[VDM_ANSCARD_LINE + 1];
    int numfield;
    int ival[VDM_ANSCARD_FIELDS];
    int type[VDM_ANSCARD_FIELDS];
    double dval[VDM_ANSCARD_FIELDS];
    char text[VDM_ANSCARD_FIELDS][VDM_ANSCARD_FIELDLEN + 1];
    int numformat;
    int formattype[VDM_ANSCARD_FORMATS];
    int formatwidth[VDM_ANSCARD_FORMATS];
    int lineno;
    int mode;
    char filename[1024];
    int numfixed;
    int fixedtype[VDM_ANSCARD_FIXED];
    int fixedwidth[VDM_ANSCARD_FIXED];
    /* the format in force as runs of fields of one type and width */
    int numrun;
    int runtype[VDM_ANSCARD_FIXED];
    int runwidth[VDM_ANSCARD_FIXED];
    int runcount[VDM_ANSCARD_FIXED];
    int numcmd;
    int nextcmd;
    unsigned char quoted[VDM_ANSCARD_FIELDS];
    int quotedany; /* a field may be marked quoted */
    struct vsy_Dictionary* dict;
    int unsplit; /* the current line is not yet split at "$" */
    char image[VDM_ANSCARD_LINE + 1];
    int imagelen; /* >= 0: the image is the first imagelen characters of line */
    /* a data record's field texts are cut from the line (imagelen long)
       when first asked for: how many fields are so, which are cut */
    int lazy;
    unsigned char ready[VDM_ANSCARD_FIXED];
    int readyany; /* a field may be marked cut */
    /* the file read in large blocks: bufbase is the file position of
       buf[0], bufpos the next byte to hand out */
    int64_t bufbase;
    size_t bufpos, buflen;
    int bufeof;
    char buf[VDM_ANSCARD_BUFSIZE];
} vdm_ANSCard;

vdm_ANSCard* vdm_ANSCardBegin(void);
void vdm_ANSCardEnd(vdm_ANSCard* p);
void vdm_ANSCardOpen(vdm_ANSCard* p, const char* filename, int* ierr);
void vdm_ANSCardClose(vdm_ANSCard* p);
void vdm_ANSCardRewind(vdm_ANSCard* p);
void vdm_ANSCardTell(vdm_ANSCard* p, int64_t* position);
void vdm_ANSCardSeek(vdm_ANSCard* p, int64_t position);
void vdm_ANSCardSetLine(vdm_ANSCard* p, int line);
void vdm_ANSCardSetDictionary(vdm_ANSCard* p, struct vsy_Dictionary* dict);
void vdm_ANSCardSetMode(vdm_ANSCard* p, int mode);
void vdm_ANSCardRead(vdm_ANSCard* p, int* result);
void vdm_ANSCardGetFormat(vdm_ANSCard* p, int* count, int* types, int* widths);
void vdm_ANSCardSetFormat(vdm_ANSCard* p, int count, const int* types, const int* widths);
void vdm_ANSCardNumField(vdm_ANSCard* p, int* count);
void vdm_ANSCardFieldType(vdm_ANSCard* p, int index, int* type);
void vdm_ANSCardFieldInteger(vdm_ANSCard* p, int index, int* value);
void vdm_ANSCardFieldDouble(vdm_ANSCard* p, int index, double* value);
void vdm_ANSCardFieldDouble3(vdm_ANSCard* p, int index, double values[3]);
void vdm_ANSCardFieldString(vdm_ANSCard* p, int index, char* text);
void vdm_ANSCardFieldText(vdm_ANSCard* p, int index, char* text);
void vdm_ANSCardFieldTable(vdm_ANSCard* p, int index, int* flag, char* name);
void vdm_ANSCardImage(vdm_ANSCard* p, char* text);
void vdm_ANSCardGetInteger(vdm_ANSCard* p, int kind, int* value);
void vdm_ANSCardGetFileName(vdm_ANSCard* p, char* name);

#endif
