/* vsy_concat.h - append-only memory arena of the reading kit.
 *
 * Pieces of memory are carved one after another out of large blocks and
 * are all freed at once; a piece never moves until Term, Def or End. Every
 * piece starts 8-byte aligned. With item headers on (the default) each
 * piece is preceded by its stride and length, so the arena can be walked
 * with InitIter and NextIter.
 */
#ifndef VSY_CONCAT_H
#define VSY_CONCAT_H

#include <stdint.h>

typedef struct vsy_ConcatBlock
{
    struct vsy_ConcatBlock* next;
    int size; /* bytes in the buffer */
    int used; /* bytes handed out */
    unsigned char* buffer;
} vsy_ConcatBlock;

typedef struct vsy_Concat
{
    int ierr; /* SYS_ERROR code of the last failure */
    vsy_ConcatBlock* first;
    vsy_ConcatBlock* current;
    int nblocks;
    int nitems;
    uint64_t totsize;
    void* last;
    int initsize;
    int nextsize;
    int failed;  /* 1 after a block allocation failed */
    int headers; /* 1 when every item carries a header */
    vsy_ConcatBlock* iterblock;
    int iteroffset;
} vsy_Concat;

void vsy_ConcatInit(vsy_Concat* p);
vsy_Concat* vsy_ConcatBegin(void);
void vsy_ConcatTerm(vsy_Concat* p);
void vsy_ConcatEnd(vsy_Concat* p);
int vsy_ConcatError(vsy_Concat* p);
void vsy_ConcatDef(vsy_Concat* p, int64_t maxbytes);
/* Code 1: item headers on (value not 0) or off, while the arena is empty. */
void vsy_ConcatSetParami(vsy_Concat* p, int type, int value);
void vsy_ConcatMem(vsy_Concat* p, int nbytes, void** ptr);
void vsy_ConcatAdd(vsy_Concat* p, int nbytes, const void* bytes);
void vsy_ConcatLast(const vsy_Concat* p, void** ptr);
void vsy_ConcatNum(const vsy_Concat* p, int* num);
void vsy_ConcatSize(const vsy_Concat* p, uint64_t* size);
void vsy_ConcatInitIter(vsy_Concat* p);
void vsy_ConcatNextIter(vsy_Concat* p, int* nbytes, void** ptr);

#endif
