/* vsy_cvect.h - vector of integer lists of the reading kit.
 *
 * One variable-length int list per entry number (1 up). While building,
 * lists live in chains of 4-value blocks taken from 4096-block pools and
 * recycled through a free list; entries are found through pages of 4096
 * without searching. Kernel then packs every list into one array with
 * 64-bit offsets (and optionally the inverse lists: for each value the
 * entries that hold it), after which the object is read only.
 */
#ifndef VSY_CVECT_H
#define VSY_CVECT_H

#include <stdint.h>

typedef struct vsy_CVectBlock
{
    struct vsy_CVectBlock* next; /* next block of the same entry */
    int val[4];
} vsy_CVectBlock;

typedef struct vsy_CVect
{
    int ierr;     /* SYS_ERROR code of the last failure */
    int maxindex; /* slot count: pages x 4096 */
    int npools;
    int npages;
    int** counts; /* per page: list length of each entry, -1 deleted */
    int count;    /* highest entry number used */
    uint64_t* offsets;
    uint64_t* invoffsets;
    int* values;
    int* invvalues;
    int maxvalue;
    vsy_CVectBlock* freeblocks;
    vsy_CVectBlock** firstpages; /* per page: first block of each entry */
    vsy_CVectBlock** pools;
    vsy_CVectBlock*** tailpages; /* per page: last block of each entry */
} vsy_CVect;

void vsy_CVectInit(vsy_CVect* p);
vsy_CVect* vsy_CVectBegin(void);
void vsy_CVectTerm(vsy_CVect* p);
void vsy_CVectEnd(vsy_CVect* p);
int vsy_CVectError(vsy_CVect* p);
void vsy_CVectDef(vsy_CVect* p, int n);
void vsy_CVectClear(vsy_CVect* p);
void vsy_CVectSet(vsy_CVect* p, int entry, int n, const int* values);
void vsy_CVectSetOne(vsy_CVect* p, int entry, int pos, int value);
void vsy_CVectAppend(vsy_CVect* p, int entry, int value);
void vsy_CVectReplace(vsy_CVect* p, int entry, int no, int value);
void vsy_CVectRemove(vsy_CVect* p, int entry, int value, int* found);
void vsy_CVectDelete(vsy_CVect* p, int entry);
void vsy_CVectNum(vsy_CVect* p, int entry, int* n);
void vsy_CVectGetOne(vsy_CVect* p, int entry, int pos, int* value);
void vsy_CVectGetN(vsy_CVect* p, int entry, int n, int* values);
void vsy_CVectMaxNum(const vsy_CVect* p, int* n);
void vsy_CVectMaxIndex(const vsy_CVect* p, int* n);
void vsy_CVectCount(const vsy_CVect* p, int* n);
void vsy_CVectEqual(const vsy_CVect* a, const vsy_CVect* b, int* flag);
void vsy_CVectCopy(vsy_CVect* dst, const vsy_CVect* src);

/* values must hold vsy_CVectMaxNum entries */
void vsy_CVectGet(vsy_CVect* p, int entry, int* n, int* values);
void vsy_CVectKernel(vsy_CVect* p, int inverse);
void vsy_CVectGetPtr(vsy_CVect* p, int entry, int* n, int** ptr);
void vsy_CVectGetInverse(const vsy_CVect* p, int value, int* n, int* entries);
void vsy_CVectGetInversePtr(const vsy_CVect* p, int value, int* n, int** ptr);
void vsy_CVectPrint(const vsy_CVect* p);

#endif
