/* vdm_nascard.h - lines and cards of a NASTRAN input deck and the files it
 * includes. Control lines (executive and case control) are read one at a
 * time as a command word and items; bulk data cards are read whole, with
 * every continuation, in small field, large field or free field format.
 * Field 0 of the field table is the first data field of a card (its card
 * field 2). Over-long lines, items and numbers are cut, never overflowed.
 */
#ifndef VDM_NASCARD_H
#define VDM_NASCARD_H

#include <stdio.h>

#define VDM_NASCARD_FIELDLEN 90
#define VDM_NASCARD_ITEMLEN 25
#define VDM_NASCARD_MAXFILES 64
#define VDM_NASCARD_MAXREPL 100000

#define VDM_NASCARD_BLOCK 65536

typedef struct vdm_NASCardFile
{
    FILE* file;
    char* block; /* the file is read a block at a time */
    size_t pos, len;
    long long base; /* the file offset of the block */
    int lines;
    int depth;
    char key[1100]; /* the path the file was opened by, resolved when possible */
} vdm_NASCardFile;

typedef struct vdm_NASCard
{
    vdm_NASCardFile stack[VDM_NASCARD_MAXFILES];
    int depth;
    char line[256];
    int length;
    int textlen; /* the image's length without trailing blanks */
    long long imageoff; /* where the current image's line begins in its file */
    int imagedepth;     /* the depth of that file */
    int imagebefore;    /* the lines of that file before it */
    int replica;        /* the current image was rebuilt, not read */
    int plain; /* the image is 80 columns without tab, quote, '$' or carriage return */
    int cardfree;       /* a line of the card last read whole was free field */
    char raw[10][VDM_NASCARD_ITEMLEN];
    char prev[10][VDM_NASCARD_ITEMLEN];
    int numitems;
    char prevname[VDM_NASCARD_ITEMLEN];
    int cardline;  /* the line the card last read began at */
    int imageline; /* the line of the current image */
    char saved[VDM_NASCARD_FIELDLEN + 1];
    char name[VDM_NASCARD_ITEMLEN];
    char marker[9];
    char (*fields)[VDM_NASCARD_FIELDLEN];
    int numfields;
    int capfields;
    int replactive;
    int replleft;
    int freefield;
    int include;
    int comment;
    int width;
    int end;
    int enddata; /* the end came by ENDDATA, not by the main deck's last line */
    int nosplit; /* a fixed-field card is read for its extent only, no fields */
    /* the one image of the card last read by vdm_NASCardReadPlain; its
       items are owed to prev and raw until a later image needs them */
    char plainimg[96];
    int owed;
    int error;     /* 12 when a free-field line holds items beyond its fields,
                      13 when a line holds a NUL byte */
    int errorline; /* the line of that image in errorfile */
    char errorfile[1100];
} vdm_NASCard;

vdm_NASCard* vdm_NASCardBegin(void);
void vdm_NASCardEnd(vdm_NASCard* p);
/* opens and pushes a file; *ierr 0, 6 (cannot open), 12 (not text) or 12
   when the file is already open on the stack (an include cycle), 4 when
   its read buffer cannot be had */
int vdm_NASCardOpen(vdm_NASCard* p, const char* path, int* ierr);
void vdm_NASCardCloseAll(vdm_NASCard* p);
void vdm_NASCardRewind(vdm_NASCard* p);
int vdm_NASCardDepth(vdm_NASCard* p);
void vdm_NASCardReadControl(vdm_NASCard* p);
void vdm_NASCardReadImage(vdm_NASCard* p);
void vdm_NASCardRead(vdm_NASCard* p);
/* vdm_NASCardRead, but a card that is one plain small field image (80
   columns of text and blanks, no continuation) is not split: 1, and its
   columns are at vdm_NASCardPlainImage. 0 when the card was read and
   split as vdm_NASCardRead does. */
int vdm_NASCardReadPlain(vdm_NASCard* p);
const char* vdm_NASCardPlainImage(vdm_NASCard* p);
/* the cards of one plain image each that follow, the image at hand
   first, while they are plain small field images of the main deck of
   card `name` whose next line is one of the same eight columns: each
   card's 80 columns go to `each` (0 from it stops after that card), at
   most max cards. The reader is left as vdm_NASCardReadPlain leaves it
   after the last card handed over; the count handed over is returned. */
int vdm_NASCardPlainRun(vdm_NASCard* p, const char* name, int max,
                        int (*each)(void* data, const char* image), void* data);
void vdm_NASCardSplit(vdm_NASCard* p);
int vdm_NASCardIsComment(vdm_NASCard* p);
int vdm_NASCardAtEnd(vdm_NASCard* p);
void vdm_NASCardClearFields(vdm_NASCard* p);
int vdm_NASCardNumFields(vdm_NASCard* p);
const char* vdm_NASCardText(vdm_NASCard* p, int n);
int vdm_NASCardInt(vdm_NASCard* p, int n);
void vdm_NASCardInt2(vdm_NASCard* p, int n, int* a, int* b);
double vdm_NASCardReal(vdm_NASCard* p, int n);
float vdm_NASCardFloat(vdm_NASCard* p, int n);
void vdm_NASCardReal3(vdm_NASCard* p, int n, double v[3]);
void vdm_NASCardFloat3(vdm_NASCard* p, int n, float v[3]);
void vdm_NASCardRealsAsInts(vdm_NASCard* p, int n, int count, int* out);
int vdm_NASCardIsBlank(vdm_NASCard* p, int n);
int vdm_NASCardIsName(vdm_NASCard* p, int n);
int vdm_NASCardIsInteger(vdm_NASCard* p, int n);
int vdm_NASCardValueInt(vdm_NASCard* p, int* result);
void vdm_NASCardValueText(vdm_NASCard* p, char* text, int maxlen);
void vdm_NASCardParenText(vdm_NASCard* p, char* text, int maxlen);
void vdm_NASCardGetImage(vdm_NASCard* p, char* text);
void vdm_NASCardGetName(vdm_NASCard* p, char* text);
void vdm_NASCardGetCardImage(vdm_NASCard* p, char* text);
void vdm_NASCardGetPrevName(vdm_NASCard* p, char* text);
void vdm_NASCardGetInteger(vdm_NASCard* p, int kind, int* out);
/* the reader's own error word, cleared by the call: 12 when a free-field
   line held items beyond its last field (errorline, errorfile tell where) */
int vdm_NASCardError(vdm_NASCard* p);
const char* vdm_NASCardNamePtr(vdm_NASCard* p);
/* the main deck read on from the line that begins at offset off, the
   lines before it counted as lines; the next image is read from there.
   False (nothing changed) when the main deck is not the file read or
   cannot be positioned. */
int vdm_NASCardSeek(vdm_NASCard* p, long long off, int lines);
/* lines passed over up to the first whose first character is a letter;
   that line is the next one read, and the line count leaves it unread */
void vdm_NASCardSkipToAlpha(vdm_NASCard* p);

/* the field tests of vdm_NASCardIsBlank, vdm_NASCardIsInteger and the
   grid rule of vdm_NASCardRealsAsInts, on a field's text */
int vdm_NASCardTextIsBlank(const char* text);
int vdm_NASCardTextIsInteger(const char* text);
int vdm_NASCardTextAsGrid(const char* text);

/* a NASTRAN real: 1.5-3, 2.+4, 1.0D2; at most 39 characters converted */
double vdm_NASCardParseReal(const char* text);
/* leading blanks, a sign and digits; the rest ignored, clamped to int */
int vdm_NASCardParseInt(const char* text);

#endif
