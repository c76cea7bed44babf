/* vsy_bitvec.h - growable bit vector of the reading kit.
 *
 * One flag per index, eight to a byte: bit i is bit (i & 7) of byte i >> 3,
 * counted from the least significant bit, whatever the lower bound. The
 * defined range runs from the lower bound (0 unless switched) to the
 * highest index; bits outside it read 0.
 */
#ifndef VSY_BITVEC_H
#define VSY_BITVEC_H

typedef struct vsy_BitVec
{
    int ierr;   /* SYS_ERROR code of the last failure */
    int staind; /* lowest settable index, 0 or 1 */
    int maxind; /* highest index of the defined range, -1 when none */
    int maxelt; /* highest bit the storage holds, -1 without storage */
    int nbytes;
    int cursor;
    unsigned char* bits;
    int fill;
} vsy_BitVec;

void vsy_BitVecInit(vsy_BitVec* p);
vsy_BitVec* vsy_BitVecBegin(void);
void vsy_BitVecTerm(vsy_BitVec* p);
void vsy_BitVecEnd(vsy_BitVec* p);
int vsy_BitVecError(vsy_BitVec* p);
/* Code 1 is the index base: value 1 makes the lower bound 0, any other 1. */
void vsy_BitVecSetParami(vsy_BitVec* p, int type, int value);
void vsy_BitVecDef(vsy_BitVec* p, int n);
void vsy_BitVecClear(vsy_BitVec* p);
void vsy_BitVecSet(vsy_BitVec* p, int index, int flag);
void vsy_BitVecMaxIndex(const vsy_BitVec* p, int* maxindex);
void vsy_BitVecCount(const vsy_BitVec* p, int* num);
/* indices must hold Count entries */
void vsy_BitVecGetIndices(const vsy_BitVec* p, int* indices);
void vsy_BitVecComplement(vsy_BitVec* p);
/* oper: 1 copy, 2 AND, 3 OR, 4 exclusive OR, over other's defined range */
void vsy_BitVecBoolean(vsy_BitVec* p, int oper, const vsy_BitVec* other);
void vsy_BitVecInitIter(vsy_BitVec* p);
void vsy_BitVecNextIter(vsy_BitVec* p, int* index);
void vsy_BitVecEqual(const vsy_BitVec* a, const vsy_BitVec* b, int* flag);
void vsy_BitVecCopy(vsy_BitVec* dst, const vsy_BitVec* src);
void vsy_BitVecPrint(const vsy_BitVec* p);

inline void vsy_BitVecGet(const vsy_BitVec* p, int index, int* value)
{
    /* maxelt as well: a failed Def leaves no bytes behind the range */
    if (index < p->staind || index > p->maxind || index > p->maxelt)
        *value = 0;
    else
        *value = (p->bits[index >> 3] >> (index & 7)) & 1;
}

#endif
