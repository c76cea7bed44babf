/* vdm_permasinp.h - the text layer of the PERMAS reader: lines from a
 * stack of open files (INCLUDE), keyword lines ("$" first), data lines,
 * "&" continuation lines, "!" comments, tokens (",", ":" and "=" are
 * tokens of their own; quoted runs keep case and blanks), and the places
 * of blocks to come back to.
 */
#ifndef VDM_PERMASINP_H
#define VDM_PERMASINP_H

#include <stdint.h>

#define VDM_PERMAS_TOKEN 257
/* includes open above the main file at most */
#define VDM_PERMAS_MAXDEPTH 16

struct vdm_PERMASInpState;

typedef struct vdm_PERMASInp
{
    int firstparam; /* index of the first parameter token */
    int pushed;     /* a keyword line is kept for the next keyword request */
    int pushedcount;
    char pushedname[256];
    int depth; /* includes open above the main file */
    struct vdm_PERMASInpState* st;
} vdm_PERMASInp;

vdm_PERMASInp* vdm_PERMASInpBegin(void);
void vdm_PERMASInpEnd(vdm_PERMASInp* p);
/* status 0, or 6 when the file cannot be opened */
void vdm_PERMASInpOpen(vdm_PERMASInp* p, const char* path, int* status);
/* as Open, one level deeper; a file already being read (one that would
   include itself) and a level past VDM_PERMAS_MAXDEPTH give status 6 */
void vdm_PERMASInpInclude(vdm_PERMASInp* p, const char* path, int* status);
/* count: parameters, -1 end of input, -2 a "$" alone, -3 ENTER, END or
   EXIT alone; name holds 256 bytes */
void vdm_PERMASInpNextKeyword(vdm_PERMASInp* p, char* name, int* count);
/* count: tokens, 0 when a keyword line ends the block (kept for the next
   keyword request), -1 end of input */
void vdm_PERMASInpNextDataLine(vdm_PERMASInp* p, int* count);
/* the data lines of the block passed over unsplit, up to the keyword line
   that ends it (kept for the next keyword request) or the end of input */
void vdm_PERMASInpSkipBlock(vdm_PERMASInp* p);
/* parameter i from 1 (buffer of VDM_PERMAS_TOKEN bytes); empty outside
   the line's tokens */
void vdm_PERMASInpGetParam(vdm_PERMASInp* p, int i, char* buffer);
/* the same text in place, valid until the next line is read */
const char* vdm_PERMASInpParam(vdm_PERMASInp* p, int i);
/* name holds 1024 bytes */
void vdm_PERMASInpTell(vdm_PERMASInp* p, char* name, int64_t* position, int* line);
void vdm_PERMASInpSeek(vdm_PERMASInp* p, int line, int64_t position, int whence);
void vdm_PERMASInpPushFile(vdm_PERMASInp* p, const char* name);
void vdm_PERMASInpPopFile(vdm_PERMASInp* p);
void vdm_PERMASInpRewind(vdm_PERMASInp* p);
void vdm_PERMASInpCloseAll(vdm_PERMASInp* p);

#endif
