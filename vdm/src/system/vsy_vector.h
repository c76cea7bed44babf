/* vsy_vector.h - growable int, float and double vectors of the reading kit.
 *
 * A vector is addressed directly by index: slot i holds index i, so slot 0
 * exists even while the lower bound is 1. Every slot that was never set
 * reads 0. Storage grows by doubling when an index beyond it is set.
 * Get and the in-range Set are inline: readers call them per entity.
 */
#ifndef VSY_VECTOR_H
#define VSY_VECTOR_H

typedef struct vsy_IntVec
{
    int ierr;   /* SYS_ERROR code of the last failure */
    int staind; /* lowest settable index, 1 or 0 */
    int maxind; /* highest index set, -1 when none */
    int maxelt; /* slot count, -1 without storage */
    int cursor;
    int* vec;
    int fill;
} vsy_IntVec;

typedef struct vsy_FltVec
{
    int ierr;
    int staind;
    int maxind;
    int maxelt;
    int cursor;
    float* vec;
    float fill;
} vsy_FltVec;

typedef struct vsy_DblVec
{
    int ierr;
    int staind;
    int maxind;
    int maxelt;
    int cursor;
    double* vec;
    double fill;
} vsy_DblVec;

/* SetParami code 1 is the index base: value 1 makes the lower bound 0,
   any other value 1. */
void vsy_IntVecInit(vsy_IntVec* p);
vsy_IntVec* vsy_IntVecBegin(void);
void vsy_IntVecTerm(vsy_IntVec* p);
void vsy_IntVecEnd(vsy_IntVec* p);
int vsy_IntVecError(vsy_IntVec* p);
void vsy_IntVecSetParami(vsy_IntVec* p, int type, int value);
void vsy_IntVecDef(vsy_IntVec* p, int n);
void vsy_IntVecClear(vsy_IntVec* p);
void vsy_IntVec_SetSlow(vsy_IntVec* p, int index, int value);
void vsy_IntVecAppend(vsy_IntVec* p, int value);
void vsy_IntVecSum(vsy_IntVec* p, int index, int value);
void vsy_IntVecMaxIndex(const vsy_IntVec* p, int* maxindex);
void vsy_IntVecCount(const vsy_IntVec* p, int* num);
void vsy_IntVecGetPtr(vsy_IntVec* p, int** ptr);
int* vsy_IntVecPtr(vsy_IntVec* p);
void vsy_IntVecExpand(vsy_IntVec* p, int index);
void vsy_IntVecAppendUnique(vsy_IntVec* p, int value);
void vsy_IntVecInitIter(vsy_IntVec* p);
void vsy_IntVecNextIter(vsy_IntVec* p, int* index, int* value);
void vsy_IntVecEqual(const vsy_IntVec* a, const vsy_IntVec* b, int* flag);
void vsy_IntVecCopy(vsy_IntVec* dst, const vsy_IntVec* src);
void vsy_IntVecPrint(const vsy_IntVec* p);

void vsy_FltVecInit(vsy_FltVec* p);
vsy_FltVec* vsy_FltVecBegin(void);
void vsy_FltVecTerm(vsy_FltVec* p);
void vsy_FltVecEnd(vsy_FltVec* p);
int vsy_FltVecError(vsy_FltVec* p);
void vsy_FltVecSetParami(vsy_FltVec* p, int type, int value);
void vsy_FltVecDef(vsy_FltVec* p, int n);
void vsy_FltVecClear(vsy_FltVec* p);
void vsy_FltVec_SetSlow(vsy_FltVec* p, int index, float value);
void vsy_FltVecAppend(vsy_FltVec* p, float value);
void vsy_FltVecSum(vsy_FltVec* p, int index, float value);
void vsy_FltVecMaxIndex(const vsy_FltVec* p, int* maxindex);
void vsy_FltVecCount(const vsy_FltVec* p, int* num);
void vsy_FltVecGetPtr(vsy_FltVec* p, float** ptr);
void vsy_FltVecInitIter(vsy_FltVec* p);
void vsy_FltVecNextIter(vsy_FltVec* p, int* index, float* value);
void vsy_FltVecEqual(const vsy_FltVec* a, const vsy_FltVec* b, int* flag);
void vsy_FltVecCopy(vsy_FltVec* dst, const vsy_FltVec* src);
void vsy_FltVecPrint(const vsy_FltVec* p);

void vsy_DblVecInit(vsy_DblVec* p);
vsy_DblVec* vsy_DblVecBegin(void);
void vsy_DblVecTerm(vsy_DblVec* p);
void vsy_DblVecEnd(vsy_DblVec* p);
int vsy_DblVecError(vsy_DblVec* p);
void vsy_DblVecSetParami(vsy_DblVec* p, int type, int value);
void vsy_DblVecDef(vsy_DblVec* p, int n);
void vsy_DblVecClear(vsy_DblVec* p);
void vsy_DblVec_SetSlow(vsy_DblVec* p, int index, double value);
void vsy_DblVecAppend(vsy_DblVec* p, double value);
void vsy_DblVecSum(vsy_DblVec* p, int index, double value);
void vsy_DblVecMaxIndex(const vsy_DblVec* p, int* maxindex);
void vsy_DblVecCount(const vsy_DblVec* p, int* num);
void vsy_DblVecGetPtr(vsy_DblVec* p, double** ptr);
double* vsy_DblVecPtr(vsy_DblVec* p);
void vsy_DblVecInitIter(vsy_DblVec* p);
void vsy_DblVecNextIter(vsy_DblVec* p, int* index, double* value);
void vsy_DblVecEqual(const vsy_DblVec* a, const vsy_DblVec* b, int* flag);
void vsy_DblVecCopy(vsy_DblVec* dst, const vsy_DblVec* src);
void vsy_DblVecPrint(const vsy_DblVec* p);
/* n consecutive indices from first */
void vsy_DblVecGetN(const vsy_DblVec* p, int n, int first, double* values);
void vsy_DblVecSetN(vsy_DblVec* p, int n, int first, const double* values);

/* Reads 0 below the lower bound and at or above the slot count. */
inline void vsy_IntVecGet(const vsy_IntVec* p, int index, int* value)
{
    *value = (index >= p->staind && index < p->maxelt) ? p->vec[index] : 0;
}

inline void vsy_FltVecGet(const vsy_FltVec* p, int index, float* value)
{
    *value = (index >= p->staind && index < p->maxelt) ? p->vec[index] : 0.0f;
}

inline void vsy_DblVecGet(const vsy_DblVec* p, int index, double* value)
{
    *value = (index >= p->staind && index < p->maxelt) ? p->vec[index] : 0.0;
}

/* Stores in place when the slot exists; growth and refusals are out of line. */
inline void vsy_IntVecSet(vsy_IntVec* p, int index, int value)
{
    if (index >= p->staind && index < p->maxelt)
    {
        p->vec[index] = value;
        if (index > p->maxind)
            p->maxind = index;
    }
    else
        vsy_IntVec_SetSlow(p, index, value);
}

inline void vsy_FltVecSet(vsy_FltVec* p, int index, float value)
{
    if (index >= p->staind && index < p->maxelt)
    {
        p->vec[index] = value;
        if (index > p->maxind)
            p->maxind = index;
    }
    else
        vsy_FltVec_SetSlow(p, index, value);
}

inline void vsy_DblVecSet(vsy_DblVec* p, int index, double value)
{
    if (index >= p->staind && index < p->maxelt)
    {
        p->vec[index] = value;
        if (index > p->maxind)
            p->maxind = index;
    }
    else
        vsy_DblVec_SetSlow(p, index, value);
}

#endif
