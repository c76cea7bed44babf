/*
 * Implements two array-based binary heaps, one of doubles addressed by caller ids and one of
 * distinct ints, over shared templates. Begin or Init must come first, because Def starts by
 * freeing what the array pointers hold. An insert makes its tag fit, appends the item and sifts it
 * up; a pop takes position 1, moves the last item there and sifts it down; a removal lifts its
 * item to the top and pops it. Failures are reported and leave a code in ierr, which the Error
 * functions fetch and reset.
 */
#include "vsy_heap.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* Both heaps share the sift logic: values by position, a tag (id or
   insertion number) by position, and the position of each tag. */
namespace vsy_heapimpl
{
// A view that owns nothing: it copies the heap's array pointers, so it must be built after any
// growth of the arrays. Between operations pos[tags[k]] == k holds for positions 1 to the heap
// size.
template <class T> struct Arrays
{
    T* values;
    int* tags;
    int* pos;
    int minmax;
};

template <class T> inline bool above(const Arrays<T>& a, int j, int k)
{
    return a.minmax == 0 ? a.values[j] < a.values[k] : a.values[j] > a.values[k];
}

template <class T> inline void swapItems(const Arrays<T>& a, int j, int k)
{
    T v = a.values[j];
    a.values[j] = a.values[k];
    a.values[k] = v;
    int t = a.tags[j];
    a.tags[j] = a.tags[k];
    a.tags[k] = t;
    a.pos[a.tags[j]] = j;
    a.pos[a.tags[k]] = k;
}

/* With force the item rises to the top whatever its value: Remove lifts its
   item this way, as a value beyond every other would, but without
   computing one (which overflows for ints and fails for infinities). */
template <class T> void siftUp(const Arrays<T>& a, int k, bool force)
{
    // With smallest on top and values 1, 3, 2, 7, forcing position 4 gives 1, 7, 2, 3 and then 7,
    // 1, 2, 3. Only the top is out of order, and popTop then leaves 1, 3, 2.
    while (k != 1 && (force || above(a, k, k / 2)))
    {
        swapItems(a, k, k / 2);
        k /= 2;
    }
}

template <class T> void siftDown(const Arrays<T>& a, int size, int k)
{
    // Widened to 64 bits because 2 * k can pass INT_MAX in a very large heap.
    while ((int64_t)2 * k <= size)
    {
        int c = 2 * k;
        // The better child has to rise, since it becomes the parent of the other one.
        if (c + 1 <= size && above(a, c + 1, c))
            c++;
        if (!above(a, c, k))
            break;
        swapItems(a, c, k);
        k = c;
    }
}

/* The size must be at least 1. */
template <class T> void popTop(const Arrays<T>& a, int* size, int* tag, T* value)
{
    *tag = a.tags[1];
    *value = a.values[1];
    a.pos[*tag] = 0;
    // With a single item the last one is also the top; going on would set its pos entry back to 1,
    // and the popped tag would still count as present.
    if (*size == 1)
    {
        *size = 0;
        return;
    }
    a.values[1] = a.values[*size];
    a.tags[1] = a.tags[*size];
    a.pos[a.tags[1]] = 1;
    (*size)--;
    siftDown(a, *size, 1);
}

// Copes with a partly allocated set, as allocArrays passes after a failure, and nulls the pointers
// so that a repeated call finds nothing to free.
template <class T> void freeArrays(T** values, int** tags, int** pos)
{
    if (*values)
        vut_freeMem(*values);
    if (*tags)
        vut_freeMem(*tags);
    if (*pos)
        vut_freeMem(*pos);
    *values = NULL;
    *tags = NULL;
    *pos = NULL;
}

template <class T> bool allocArrays(T** values, int** tags, int** pos, int n)
{
    *values = (T*)vut_mallocMem((uint64_t)n * sizeof(T));
    *tags = (int*)vut_mallocMem((uint64_t)n * sizeof(int));
    *pos = (int*)vut_mallocMem((uint64_t)n * sizeof(int));
    if (!*values || !*tags || !*pos)
    {
        freeArrays(values, tags, pos);
        return false;
    }
    memset(*values, 0, (size_t)n * sizeof(T));
    memset(*tags, 0, (size_t)n * sizeof(int));
    memset(*pos, 0, (size_t)n * sizeof(int));
    return true;
}

/* The capacity changes only when all three arrays have grown. */
template <class T> bool growArrays(T** values, int** tags, int** pos, int* cap, int64_t newcap)
{
    // Each grown pointer is stored at once, since the old block may be gone. If a later array
    // fails, the earlier ones are just longer than *cap says.
    T* v = (T*)vut_reallocMem(*values, (uint64_t)newcap * sizeof(T));
    if (!v)
        return false;
    *values = v;
    int* t = (int*)vut_reallocMem(*tags, (uint64_t)newcap * sizeof(int));
    if (!t)
        return false;
    *tags = t;
    int* q = (int*)vut_reallocMem(*pos, (uint64_t)newcap * sizeof(int));
    if (!q)
        return false;
    *pos = q;
    // Only pos needs its new part cleared: it is read to see whether a tag is present, while
    // values and tags are written before they are read.
    for (int64_t k = *cap; k < newcap; k++)
        q[k] = 0;
    *cap = (int)newcap;
    return true;
}

/* Makes tag fit below capacity - 1 as both heaps grow: to 2 max(cap, tag). */
template <class T>
bool fitTag(T** values, int** tags, int** pos, int* cap, int tag, int* ierr, const char* name)
{
    // Tags are distinct and start at 1, so a tag that fits also guarantees room for the new item's
    // heap position. With capacity 5, tag 3 fits, tag 4 grows the arrays to 10 and tag 12 to 24.
    if (tag < *cap - 1)
        return true;
    int64_t newcap = 2 * (int64_t)(*cap > tag ? *cap : tag);
    if (newcap > INT_MAX)
        newcap = INT_MAX;
    // Tag INT_MAX cannot fit even the largest capacity and is refused before any reallocation.
    if (newcap <= tag || !growArrays(values, tags, pos, cap, newcap))
    {
        char text[1024];
        snprintf(text, sizeof(text), "maxent= %d", (int)newcap);
        *ierr = SYS_ERROR_MEMORY;
        vut_reportError(name, SYS_ERROR_MEMORY, text);
        return false;
    }
    return true;
}

// The format must hold exactly one int conversion, which arg fills.
void failIdx(int* ierr, const char* name, int code, const char* format, int arg)
{
    char text[1024];
    snprintf(text, sizeof(text), format, arg);
    *ierr = code;
    vut_reportError(name, code, text);
}

inline Arrays<double> arrays(const vsy_Heap* p)
{
    Arrays<double> a = {p->values, p->ids, p->indpos, p->minmax};
    return a;
}

// The insertion number serves as the tag, giving each queued value an identity that the shared
// code can track.
inline Arrays<int> arrays(const vsy_HeapInd* p)
{
    Arrays<int> a = {p->values, p->keys, p->positions, p->minmax};
    return a;
}
} // namespace vsy_heapimpl

/* ---- vsy_Heap ---- */

void vsy_HeapInit(vsy_Heap* p)
{
    if (!p)
    {
        vut_reportError("Heap", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->ierr = SYS_ERROR_NONE;
    p->maxsize = 0;
    p->minmax = 0;
    p->currentSize = 0;
    p->values = NULL;
    p->ids = NULL;
    p->indpos = NULL;
}

vsy_Heap* vsy_HeapBegin(void)
{
    vsy_Heap* p = (vsy_Heap*)vut_mallocMem(sizeof(vsy_Heap));
    vsy_HeapInit(p);
    return p;
}

// The order flag and ierr are left alone, so an error can still be fetched afterwards.
void vsy_HeapTerm(vsy_Heap* p)
{
    vsy_heapimpl::freeArrays(&p->values, &p->ids, &p->indpos);
    p->maxsize = 0;
    p->currentSize = 0;
}

void vsy_HeapEnd(vsy_Heap* p)
{
    if (!p)
        return;
    vsy_HeapTerm(p);
    vut_freeMem(p);
}

int vsy_HeapError(vsy_Heap* p)
{
    int code = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return code;
}

// Drops earlier contents even if the allocation then fails, which leaves maxsize at 0. num is a
// starting size and no limit: with num 10, ids 1 to 8 fit at once and id 9 doubles the arrays.
void vsy_HeapDef(vsy_Heap* p, int num, int minmax)
{
    vsy_HeapTerm(p);
    p->minmax = minmax;
    int n = num > 5 ? num : 5;
    if (!vsy_heapimpl::allocArrays(&p->values, &p->ids, &p->indpos, n))
    {
        vsy_heapimpl::failIdx(&p->ierr, "vsy_HeapDef", SYS_ERROR_MEMORY, "nument= %d", n);
        return;
    }
    p->maxsize = n;
}

void vsy_HeapInsert(vsy_Heap* p, int id, double value)
{
    /* id 0 and below have no position entry of their own */
    if (id < 1)
    {
        vsy_heapimpl::failIdx(&p->ierr, "vsy_HeapInsert", SYS_ERROR_VALUE, "index= %d", id);
        return;
    }
    if (!vsy_heapimpl::fitTag(&p->values, &p->ids, &p->indpos, &p->maxsize, id, &p->ierr,
                              "vsy_HeapInsert"))
        return;
    vsy_heapimpl::Arrays<double> a = vsy_heapimpl::arrays(p);
    int k = p->indpos[id];
    if (k)
    {
        p->values[k] = value;
        // The new value may be better or worse than the old one, so both directions are tried and
        // at most one moves the item. The position is read again because siftUp may have changed
        // it.
        vsy_heapimpl::siftUp(a, k, false);
        vsy_heapimpl::siftDown(a, p->currentSize, p->indpos[id]);
        return;
    }
    k = ++p->currentSize;
    p->ids[k] = id;
    p->values[k] = value;
    p->indpos[id] = k;
    vsy_heapimpl::siftUp(a, k, false);
}

// An empty heap or an absent id means nothing to do and sets no error; an id below 1 is an error
// only while the heap holds items.
void vsy_HeapRemove(vsy_Heap* p, int id)
{
    if (p->currentSize == 0)
        return;
    if (id < 1)
    {
        vsy_heapimpl::failIdx(&p->ierr, "vsy_HeapRemove", SYS_ERROR_VALUE, "index= %d", id);
        return;
    }
    if (id >= p->maxsize || p->indpos[id] == 0)
        return;
    vsy_heapimpl::Arrays<double> a = vsy_heapimpl::arrays(p);
    vsy_heapimpl::siftUp(a, p->indpos[id], true);
    int popped;
    double value;
    vsy_heapimpl::popTop(a, &p->currentSize, &popped, &value);
    // The forced lift should have brought id to the top; another id here means that ids and indpos
    // disagree.
    if (popped != id)
    {
        char text[1024];
        snprintf(text, sizeof(text), "index= %d, id= %d", id, popped);
        p->ierr = SYS_ERROR_OPERATION;
        vut_reportError("vsy_HeapRemove", SYS_ERROR_OPERATION, text);
    }
}

void vsy_HeapLookup(vsy_Heap* p, int id, double* value)
{
    if (id < 1 || id >= p->maxsize || p->indpos[id] == 0)
    {
        *value = 0.0;
        vsy_heapimpl::failIdx(&p->ierr, "vsy_HeapLookup", SYS_ERROR_VALUE, "index= %d", id);
        return;
    }
    *value = p->values[p->indpos[id]];
}

// An empty heap gives id 0, which Insert refuses, so a caller can end a pop loop on it.
void vsy_HeapPop(vsy_Heap* p, int* id, double* value)
{
    if (p->currentSize == 0)
    {
        *id = 0;
        *value = 0.0;
        return;
    }
    vsy_heapimpl::popTop(vsy_heapimpl::arrays(p), &p->currentSize, id, value);
}

void vsy_HeapTop(const vsy_Heap* p, int* id, double* value)
{
    if (p->currentSize == 0)
    {
        *id = 0;
        *value = 0.0;
        return;
    }
    *id = p->ids[1];
    *value = p->values[1];
}

// Keeps the arrays for reuse. Without zeroing the position table, Insert would take an old id as
// present and overwrite a slot instead of adding an item.
void vsy_HeapClear(vsy_Heap* p)
{
    p->currentSize = 0;
    if (p->indpos)
        memset(p->indpos, 0, (size_t)p->maxsize * sizeof(int));
}

void vsy_HeapInq(const vsy_Heap* p, int* size, int* minmax)
{
    *size = p->currentSize;
    *minmax = p->minmax;
}

void vsy_HeapPrint(const vsy_Heap* p)
{
    FILE* out = vut_getErrorFile();
    fprintf(out, "\n Heap Object:\n");
    fprintf(out, " ierr  = %d\n", p->ierr);
    fprintf(out, " maxsize = %d\n", p->maxsize);
    fprintf(out, " minmax  = %d\n", p->minmax);
    fprintf(out, " currentSize = %d\n", p->currentSize);
    for (int i = 1; i <= p->currentSize; i++)
        fprintf(out, "i= %d, index= %d, value= %e, indpos= %d\n", i, p->ids[i], p->values[i],
                p->indpos[p->ids[i]]);
}

/* ---- vsy_HeapInd ---- */

void vsy_HeapIndInit(vsy_HeapInd* p)
{
    if (!p)
    {
        vut_reportError("HeapInd", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->ierr = SYS_ERROR_NONE;
    p->maxsize = 0;
    p->minmax = 0;
    p->currentSize = 0;
    p->counter = 0;
    p->values = NULL;
    p->keys = NULL;
    p->positions = NULL;
}

vsy_HeapInd* vsy_HeapIndBegin(void)
{
    vsy_HeapInd* p = (vsy_HeapInd*)vut_mallocMem(sizeof(vsy_HeapInd));
    vsy_HeapIndInit(p);
    return p;
}

void vsy_HeapIndTerm(vsy_HeapInd* p)
{
    vsy_heapimpl::freeArrays(&p->values, &p->keys, &p->positions);
    p->maxsize = 0;
    p->currentSize = 0;
}

void vsy_HeapIndEnd(vsy_HeapInd* p)
{
    if (!p)
        return;
    vsy_HeapIndTerm(p);
    vut_freeMem(p);
}

int vsy_HeapIndError(vsy_HeapInd* p)
{
    int code = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return code;
}

// Restarts the insertion numbers. Clear and Pop let the counter run on, so the arrays grow with
// the insertions since Def, not with the items held.
void vsy_HeapIndDef(vsy_HeapInd* p, int num, int minmax)
{
    vsy_HeapIndTerm(p);
    p->minmax = minmax;
    p->counter = 0;
    int n = num > 5 ? num : 5;
    if (!vsy_heapimpl::allocArrays(&p->values, &p->keys, &p->positions, n))
    {
        vsy_heapimpl::failIdx(&p->ierr, "vsy_HeapIndDef", SYS_ERROR_MEMORY, "nument= %d", n);
        return;
    }
    p->maxsize = n;
}

void vsy_HeapIndInsert(vsy_HeapInd* p, int value)
{
    // A value already queued is dropped silently. Heap order does not help to find an arbitrary
    // value, so this scan makes an insert O(n).
    for (int k = 1; k <= p->currentSize; k++)
        if (p->values[k] == value)
            return;
    int key = p->counter < INT_MAX ? p->counter + 1 : INT_MAX;
    if (!vsy_heapimpl::fitTag(&p->values, &p->keys, &p->positions, &p->maxsize, key, &p->ierr,
                              "vsy_HeapIndInsert"))
        return;
    // Advanced only once the arrays fit, so a failed insert uses up no number.
    p->counter = key;
    int k = ++p->currentSize;
    p->values[k] = value;
    p->keys[k] = key;
    p->positions[key] = k;
    vsy_heapimpl::siftUp(vsy_heapimpl::arrays(p), k, false);
}

// A value that is not found is an error here, unlike an absent id in vsy_HeapRemove; on an empty
// queue the call does nothing.
void vsy_HeapIndRemove(vsy_HeapInd* p, int value)
{
    if (p->currentSize == 0)
        return;
    int k = 1;
    while (k <= p->currentSize && p->values[k] != value)
        k++;
    if (k > p->currentSize)
    {
        vsy_heapimpl::failIdx(&p->ierr, "vsy_HeapIndRemove", SYS_ERROR_VALUE, "value= %d", value);
        return;
    }
    vsy_heapimpl::Arrays<int> a = vsy_heapimpl::arrays(p);
    vsy_heapimpl::siftUp(a, k, true);
    int key, popped;
    vsy_heapimpl::popTop(a, &p->currentSize, &key, &popped);
}

// An empty queue gives 0, which may also be a queued value; the size from vsy_HeapIndInq tells
// them apart.
void vsy_HeapIndPop(vsy_HeapInd* p, int* value)
{
    if (p->currentSize == 0)
    {
        *value = 0;
        return;
    }
    int key;
    vsy_heapimpl::popTop(vsy_heapimpl::arrays(p), &p->currentSize, &key, value);
}

void vsy_HeapIndTop(const vsy_HeapInd* p, int* value)
{
    *value = p->currentSize ? p->values[1] : 0;
}

void vsy_HeapIndClear(vsy_HeapInd* p)
{
    p->currentSize = 0;
    if (p->positions)
        memset(p->positions, 0, (size_t)p->maxsize * sizeof(int));
}

void vsy_HeapIndInq(const vsy_HeapInd* p, int* size, int* minmax)
{
    *size = p->currentSize;
    *minmax = p->minmax;
}
