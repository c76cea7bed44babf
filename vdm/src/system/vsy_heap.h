/* vsy_heap.h - priority heaps of the reading kit.
 *
 * vsy_Heap keeps double values under caller-chosen ids (1 up) with the
 * smallest (order flag 0) or largest value on top; it knows the position of
 * every id, so a value can change and any id can leave in O(log n).
 * vsy_HeapInd keeps distinct int values as an ordered work queue.
 * Heap positions run from 1: the children of k are 2k and 2k + 1.
 */
#ifndef VSY_HEAP_H
#define VSY_HEAP_H

typedef struct vsy_Heap
{
    int ierr;        /* SYS_ERROR code of the last failure */
    int maxsize;     /* array length; ids run 1 .. maxsize-1 */
    int minmax;      /* 0: smallest on top, else largest */
    int currentSize; /* items at positions 1 .. currentSize */
    double* values;  /* by heap position */
    int* ids;        /* by heap position */
    int* indpos;     /* by id: heap position, 0 when absent */
} vsy_Heap;

typedef struct vsy_HeapInd
{
    int ierr;
    int maxsize;
    int minmax;
    int currentSize;
    int counter;    /* last insertion number handed out */
    int* values;    /* by heap position */
    int* keys;      /* by heap position: insertion number */
    int* positions; /* by insertion number: heap position, 0 when absent */
} vsy_HeapInd;

void vsy_HeapInit(vsy_Heap* p);
vsy_Heap* vsy_HeapBegin(void);
void vsy_HeapTerm(vsy_Heap* p);
void vsy_HeapEnd(vsy_Heap* p);
int vsy_HeapError(vsy_Heap* p);
void vsy_HeapDef(vsy_Heap* p, int num, int minmax);
void vsy_HeapInsert(vsy_Heap* p, int id, double value);
void vsy_HeapRemove(vsy_Heap* p, int id);
void vsy_HeapLookup(vsy_Heap* p, int id, double* value);
void vsy_HeapPop(vsy_Heap* p, int* id, double* value);
void vsy_HeapTop(const vsy_Heap* p, int* id, double* value);
void vsy_HeapClear(vsy_Heap* p);
void vsy_HeapInq(const vsy_Heap* p, int* size, int* minmax);
void vsy_HeapPrint(const vsy_Heap* p);

void vsy_HeapIndInit(vsy_HeapInd* p);
vsy_HeapInd* vsy_HeapIndBegin(void);
void vsy_HeapIndTerm(vsy_HeapInd* p);
void vsy_HeapIndEnd(vsy_HeapInd* p);
int vsy_HeapIndError(vsy_HeapInd* p);
void vsy_HeapIndDef(vsy_HeapInd* p, int num, int minmax);
void vsy_HeapIndInsert(vsy_HeapInd* p, int value);
void vsy_HeapIndRemove(vsy_HeapInd* p, int value);
void vsy_HeapIndPop(vsy_HeapInd* p, int* value);
void vsy_HeapIndTop(const vsy_HeapInd* p, int* value);
void vsy_HeapIndClear(vsy_HeapInd* p);
void vsy_HeapIndInq(const vsy_HeapInd* p, int* size, int* minmax);

#endif
