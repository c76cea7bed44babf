/* vdm_abascan.h - lines and tokens of an ABAQUS input deck.
 *
 * Keyword lines (a leading asterisk), comment lines (two asterisks) and
 * data lines; *INCLUDE is followed, INPUT= files of data keywords are read
 * as a secondary file, and <name> references are replaced by the values
 * defined with vdm_ABAScanDefParam. Nothing of the model is interpreted.
 *
 * Status words: 1 keyword line (read, or met and left unread by a data
 * read), 2 line read, 3 syntax error or no file, 4 end of input, 5 data
 * line that continues (mode 2), 6 blank line (keyword scan).
 * Token kinds: 0 empty, 1 integer, 3 text, 4 real; in expression mode
 * (4) the calculator's token codes 1..12.
 */
#ifndef VDM_ABASCAN_H
#define VDM_ABASCAN_H

#include <stdio.h>

#define VDM_ABASCAN_MAXTOKENS 128
#define VDM_ABASCAN_TEXTLEN 256
#define VDM_ABASCAN_PATHLEN 1024
/* Nested includes deeper than this are refused with error 12: a deck that
   includes itself would otherwise open files until the system runs out. */
#define VDM_ABASCAN_MAXDEPTH 32

struct vdm_Library;
struct vsy_Dictionary;
struct vdm_ABAScanAhead;

typedef struct vdm_ABAScanParamEntry
{
    int kind; /* 10 integer, 11 real, 12 string */
    double dvalue;
    int ivalue;
    char svalue[260];
} vdm_ABAScanParamEntry;

typedef struct vdm_ABAScanIncl
{
    FILE* file;
    int line;
    long pos;
    char path[VDM_ABASCAN_PATHLEN];
} vdm_ABAScanIncl;

/* Where the data lines after a keyword end, as a reading found them: the
   next reading of the deck passes them over at once. */
typedef struct vdm_ABAScanKnown
{
    int file; /* in files */
    int eof;  /* 1 the lines run to the end of the top-level deck, 2 to
                 the end of an included file */
    int lines;
    long start, end;
} vdm_ABAScanKnown;

typedef struct vdm_ABAScan
{
    int error;
    int inclerrors;
    FILE* deck;
    FILE* secondary;
    FILE* current;
    char* linestart;
    char line[VDM_ABASCAN_TEXTLEN];
    int numtokens;
    int isref[VDM_ABASCAN_MAXTOKENS];
    int ivalue[VDM_ABASCAN_MAXTOKENS];
    int kind[VDM_ABASCAN_MAXTOKENS];
    double dvalue[VDM_ABASCAN_MAXTOKENS];
    char text[VDM_ABASCAN_MAXTOKENS][VDM_ABASCAN_TEXTLEN];
    char name[VDM_ABASCAN_MAXTOKENS][VDM_ABASCAN_TEXTLEN];
    char keyword[VDM_ABASCAN_TEXTLEN];
    /* byte offsets kept by the reader itself: asking the system for the
       position of every data line would cost a system call per line */
    long datapos;
    long deckpos;
    long secpos;
    int datafromsec;
    vdm_ABAScanIncl* incl;
    int inclcap;
    int incldepth;
    int deckline;
    char deckpath[VDM_ABASCAN_PATHLEN];
    char toppath[VDM_ABASCAN_PATHLEN];
    int secline;
    char secpath[VDM_ABASCAN_PATHLEN];
    int lastmode;
    int numparams;
    int paramcap;
    int blockfill;
    vdm_ABAScanParamEntry** blocks; /* entries never move: the dictionary holds them */
    int numblocks;
    struct vsy_Dictionary* params;
    vdm_ABAScanKnown* known;
    int numknown, knowncap, knowncursor;
    char (*files)[VDM_ABASCAN_PATHLEN];
    int numfiles, filecap;
    /* the data lines being read began here, in one file, with nothing
       included or taken from a secondary file so far */
    int blkvalid, blkfile, blkdepth, blkline;
    long blkpos;
    /* a data line of plain numbers leaves the texts of its first
       pendingtexts fields in the line until one is asked for */
    int pendingtexts;
    /* the data lines of a long block, split ahead on a few threads */
    struct vdm_ABAScanAhead* ahead;
    /* the line read last is still there, of lineaheadlen bytes, and goes
       into line when its text is asked for */
    const char* lineahead;
    int lineaheadlen;
    long aheadbytes; /* the text split at a time */
    /* the first line read that held a NUL byte, 0 when none did, and its
       file: a zeroed run in a deck loses what it covers */
    int zeroline;
    char zeropath[VDM_ABASCAN_PATHLEN];
    /* the line read last ended its file without a line end; the keyword
       line read last said it goes on (a comma or an equals sign at its
       end) and its file ended there */
    int unended;
    int keywordcut;
    /* the library every file opened (the deck, its included files, the
       INPUT= files) is listed in as a file it reads; null lists nothing */
    struct vdm_Library* record;
} vdm_ABAScan;

vdm_ABAScan* vdm_ABAScanBegin(void);
void vdm_ABAScanEnd(vdm_ABAScan* p);
/* type 4: include-errors flag */
void vdm_ABAScanSetParami(vdm_ABAScan* p, int type, int value);
int vdm_ABAScanTakeError(vdm_ABAScan* p);
/* status 0, 6 cannot open, 12 not text or empty */
void vdm_ABAScanOpen(vdm_ABAScan* p, const char* path, int* status);
void vdm_ABAScanClose(vdm_ABAScan* p);
void vdm_ABAScanRewind(vdm_ABAScan* p);
void vdm_ABAScanNextKeyword(vdm_ABAScan* p, int* status);
/* mode 3 raw, 4 expression, 2 data that may continue, else data */
void vdm_ABAScanReadLine(vdm_ABAScan* p, int mode, int* status);
/* Right after a keyword: 1 when its data lines were read before and are
   now passed over at once, leaving the reader where reading them in mode
   3 would; else 0, and reading on in mode 3 from where the reader is
   passes over the rest (lines that ran to the end of an included file
   may have been passed over already). */
int vdm_ABAScanSkipData(vdm_ABAScan* p);
/* Right after a keyword read from the deck or an included file: a count
   of the lines that are not empty and follow in that file up to the next
   line beginning with a keyword (one asterisk), at most limit; what the
   data lines of the keyword will about number, to make room for them.
   Looked at directly in the file: the reader stays where it is. 0 when it
   cannot be told. */
int vdm_ABAScanCountLines(vdm_ABAScan* p, int limit);
/* Right after a keyword read from the deck or an included file, whose
   data lines are read next in mode (1 or 2), about lines of them: a long
   run of them that hold only numbers is split ahead on a few threads, and
   the reads that follow in that mode give those lines as reading them one
   by one would (texts, values, status, line numbers and positions). Any
   other read takes up the file where those lines end. */
void vdm_ABAScanReadAhead(vdm_ABAScan* p, int mode, int lines);
void vdm_ABAScanOpenInput(vdm_ABAScan* p, const char* path, int* status);
void vdm_ABAScanKeyword(vdm_ABAScan* p, char* text);
int vdm_ABAScanNumTokens(vdm_ABAScan* p, int* num);
void vdm_ABAScanParam(vdm_ABAScan* p, int index, char* name, int* kind);
void vdm_ABAScanValue(vdm_ABAScan* p, int index, char* text);
void vdm_ABAScanText(vdm_ABAScan* p, int index, char* text);
void vdm_ABAScanKind(vdm_ABAScan* p, int index, int* kind);
void vdm_ABAScanInteger(vdm_ABAScan* p, int index, int* value);
void vdm_ABAScanDouble(vdm_ABAScan* p, int index, double* value);
void vdm_ABAScanIntegerAt(vdm_ABAScan* p, int index, int* value);
void vdm_ABAScanDoubleAt(vdm_ABAScan* p, int index, double* value);
void vdm_ABAScanDouble3(vdm_ABAScan* p, int index, double value[3]);
/* The integer and real values of all the tokens, vdm_ABAScanNumTokens of
   them: what vdm_ABAScanInteger and vdm_ABAScanDouble give one by one. */
const int* vdm_ABAScanIntegers(const vdm_ABAScan* p);
const double* vdm_ABAScanDoubles(const vdm_ABAScan* p);
void vdm_ABAScanLine(vdm_ABAScan* p, char* text);
void vdm_ABAScanLineNumber(vdm_ABAScan* p, int what, int* number);
/* The number of the first line read since the deck was opened that held a
   NUL byte, with its file's name in path (VDM_ABASCAN_PATHLEN); 0 when no
   line did. */
int vdm_ABAScanZeroedLine(const vdm_ABAScan* p, char* path);
/* 1 when the line read last is its file's last and has no line end: what
   it holds may have been cut there. */
int vdm_ABAScanUnended(const vdm_ABAScan* p);
/* 1 when the keyword line read last ended with a comma or an equals sign
   and its file ended after it: the rest of the keyword was lost. */
int vdm_ABAScanKeywordCut(const vdm_ABAScan* p);
void vdm_ABAScanFileName(vdm_ABAScan* p, char* text);
void vdm_ABAScanDefParam(vdm_ABAScan* p, const char* name, int kind, int ivalue, const char* svalue,
                         double dvalue);

#endif
