/*
 * Stores one integer per entity, numbered from 1, as a single constant, as the entity number
 * itself, or in an array of 1, 2 or 4 byte entries. A value that does not fit the present form
 * makes the object convert itself to an array that can hold it. Further values of an entity hang
 * in a linked list: asmsta holds the list heads, and the elements come from one pool whose free
 * ones are chained from asfsta. nument is the highest entity with a first value, maxent the
 * capacity. An object has to be initialized before other use, and errors stay in ierr until they
 * are read.
 */
#include "vis_assoc.h"

#include "vut_err.h"
#include "vut_grow.h"
#include "vut_mem.h"
#include "vut_sort.h"

#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace vis_associmpl
{
// The limits are symmetric, so -128 already counts as SHORT and -32768 as INT. 100 gives CHAR, 200
// SHORT and 40000 INT.
int widthClass(int v)
{
    if (v >= -127 && v <= 127)
        return VIS_ASSOC_CHAR;
    if (v >= -32767 && v <= 32767)
        return VIS_ASSOC_SHORT;
    return VIS_ASSOC_INT;
}

/* CHAR < SHORT < INT happen to be ordered by their codes */
int wider(int c1, int c2)
{
    return c1 > c2 ? c1 : c2;
}

int entrySize(int cls)
{
    return cls == VIS_ASSOC_CHAR ? 1 : cls == VIS_ASSOC_SHORT ? 2 : 4;
}

// NULL for the constant and serial forms. Callers use this as the test for whether there is an
// array at all.
void* arrayOf(const vis_Assoc* a)
{
    switch (a->assoc)
    {
    case VIS_ASSOC_CHAR:
        return a->aschar;
    case VIS_ASSOC_SHORT:
        return a->asshort;
    case VIS_ASSOC_INT:
        return a->asint;
    default:
        return NULL;
    }
}

// Sets one pointer and clears the other two, so at most one array is held. It frees nothing and
// leaves assoc alone: the old block must already be freed or reallocated, and the caller sets
// assoc.
void setArrayOf(vis_Assoc* a, int cls, void* p)
{
    a->aschar = cls == VIS_ASSOC_CHAR ? (signed char*)p : NULL;
    a->asshort = cls == VIS_ASSOC_SHORT ? (short*)p : NULL;
    a->asint = cls == VIS_ASSOC_INT ? (int*)p : NULL;
}

// The cast does not check the range, so cls must come from widthClass of a value at least as wide
// as v.
void storeEntry(void* p, int cls, int i, int v)
{
    if (cls == VIS_ASSOC_CHAR)
        ((signed char*)p)[i] = (signed char)v;
    else if (cls == VIS_ASSOC_SHORT)
        ((short*)p)[i] = (short)v;
    else
        ((int*)p)[i] = v;
}

// assoc still names the old form afterwards. The caller has to set a new form before the next
// read.
void freeArrays(vis_Assoc* a)
{
    if (a->aschar)
        vut_freeMem(a->aschar);
    if (a->asshort)
        vut_freeMem(a->asshort);
    if (a->asint)
        vut_freeMem(a->asint);
    a->aschar = NULL;
    a->asshort = NULL;
    a->asint = NULL;
}

// ierr holds one code, so a second failure replaces the first if nobody asked in between.
void fail(vis_Assoc* a, const char* name, int code, const char* text)
{
    a->ierr = code;
    vut_reportError(name, code, text);
}

/* asmsta follows maxent: entries for a larger capacity, -1 in the new ones.
   Nothing to do while there is no asmsta. */
bool growMsta(vis_Assoc* a, int newmax, const char* name)
{
    if (!a->asmsta || newmax <= a->maxent)
        return true;
    // One entry more than the capacity, because entities count from 1. The size is worked out in
    // 64 bits so that the + 1 can't overflow an int.
    int* p = (int*)vut_reallocMem(a->asmsta, ((uint64_t)newmax + 1) * sizeof(int));
    if (!p)
    {
        fail(a, name, SYS_ERROR_MEMORY, "");
        return false;
    }
    // A 64-bit counter, since an int could never pass a newmax of INT_MAX. It starts from the old
    // maxent, so callers must raise maxent only after this call.
    for (int64_t i = (int64_t)a->maxent + 1; i <= newmax; i++)
        p[i] = -1;
    a->asmsta = p;
    return true;
}

/* First values of 1..nument into an array of class cls with room for m
   entities; entry index takes aid when store is set; nument becomes m. */
bool convert(vis_Assoc* a, int cls, int index, int aid, bool store, int m)
{
    // The capacity never shrinks here, even when fewer entities are in use.
    int newmax = m > a->maxent ? m : a->maxent;
    uint64_t bytes = ((uint64_t)newmax + 1) * (uint64_t)entrySize(cls);
    void* p = vut_mallocMem(bytes);
    if (!p)
    {
        fail(a, "vis_Assoc_Realloc", SYS_ERROR_MEMORY, "");
        return false;
    }
    // Both allocations are done before the values are touched; if either fails, the old form and
    // its values are still in place.
    if (!growMsta(a, newmax, "vis_Assoc_Realloc"))
    {
        vut_freeMem(p);
        return false;
    }
    // Zeros fill the gap between the old nument and m. Three serial entities with entity 6 set to
    // 9 become 1, 2, 3, 0, 0, 9.
    memset(p, 0, (size_t)bytes);
    // Has to run before freeArrays, because vis_AssocGet reads the values out of the old form.
    for (int i = 1; i <= a->nument; i++)
        storeEntry(p, cls, i, vis_AssocGet(a, i));
    // Comes after the copy so that it replaces the old value when index was already in use.
    if (store)
        storeEntry(p, cls, index, aid);
    freeArrays(a);
    setArrayOf(a, cls, p);
    a->assoc = cls;
    a->maxent = newmax;
    a->nument = m;
    return true;
}

/* Resizes the array of the current representation (and asmsta) by the
   growth rule for n entities: larger for n above maxent, exactly n else. */
bool resize(vis_Assoc* a, int n)
{
    void* p = arrayOf(a);
    // The grow call gets capacity and pointer by address and changes both; maxent keeps the old
    // capacity until the end, as the code below still needs it.
    int cap = a->maxent;
    int err = 0;
    switch (a->assoc)
    {
    case VIS_ASSOC_CHAR:
        vut_growChar(n, &cap, &p, &err);
        break;
    case VIS_ASSOC_SHORT:
        vut_growShort(n, &cap, &p, &err);
        break;
    default:
        vut_growInt(n, &cap, &p, &err);
        break;
    }
    if (err)
    {
        fail(a, "vis_Assoc_Realloc", SYS_ERROR_MEMORY, "");
        return false;
    }
    setArrayOf(a, a->assoc, p);
    /* entries above nument always read 0 */
    if (cap > a->maxent)
    {
        const size_t w = (size_t)entrySize(a->assoc);
        // Clears just the entries that were added. Growing a SHORT array from 10 to 20 clears 20
        // bytes from byte 22 on.
        memset((char*)p + ((size_t)a->maxent + 1) * w, 0, (size_t)(cap - a->maxent) * w);
    }
    if (a->asmsta)
    {
        void* q = a->asmsta;
        // Starts from the same old capacity and the same n as the value array, so that the growth
        // rule gives both the same length.
        int qcap = a->maxent;
        vut_growInt(n, &qcap, &q, &err);
        if (err)
        {
            /* the larger value array is harmless; maxent stays */
            fail(a, "vis_Assoc_Realloc", SYS_ERROR_MEMORY, "");
            return false;
        }
        a->asmsta = (int*)q;
        for (int64_t i = (int64_t)a->maxent + 1; i <= qcap; i++)
            a->asmsta[i] = -1;
    }
    a->maxent = cap;
    return true;
}

bool makePool(vis_Assoc* a)
{
    // asmsta and the pool are tested separately, so a call after a failed second allocation keeps
    // the first one and continues from there.
    if (!a->asmsta)
    {
        int* p = (int*)vut_mallocMem(((uint64_t)a->maxent + 1) * sizeof(int));
        if (!p)
        {
            fail(a, "vis_AssocAdd", SYS_ERROR_MEMORY, "Malloc asmsta");
            return false;
        }
        // -1 marks an entity without further values; 0 can't, as it is a valid element index.
        for (int i = 0; i <= a->maxent; i++)
            p[i] = -1;
        a->asmsta = p;
    }
    if (!a->asmval)
    {
        vis_AssocVal* v = (vis_AssocVal*)vut_mallocMem(256 * sizeof(vis_AssocVal));
        if (!v)
        {
            fail(a, "vis_AssocAdd", SYS_ERROR_MEMORY, "Malloc asmval");
            return false;
        }
        // Chains all elements into the free list: 0 leads to 1 and so on, and 255 ends it with -1.
        for (int i = 0; i < 256; i++)
        {
            v[i].next = i + 1 < 256 ? i + 1 : -1;
            v[i].value = 0;
        }
        a->asmval = v;
        a->asmmax = 256;
        a->asfsta = 0;
        a->asfnum = 256;
    }
    return true;
}

bool growPool(vis_Assoc* a)
{
    // Called only when no element is free, so asfsta can be overwritten without losing a chain.
    int64_t c = a->asmmax;
    // A small pool grows by 1024 and a larger one doubles: 256, 1280, 2560.
    int64_t nc = c > 1023 ? 2 * c : c + 1024;
    if (nc > INT_MAX)
        nc = INT_MAX;
    // A pool already at INT_MAX elements can't grow; it takes the same path as a failed
    // allocation.
    vis_AssocVal* v =
        nc > c ? (vis_AssocVal*)vut_reallocMem(a->asmval, (uint64_t)nc * sizeof(vis_AssocVal))
               : NULL;
    if (!v)
    {
        fail(a, "vis_AssocAdd", SYS_ERROR_MEMORY, "Realloc asmval");
        return false;
    }
    // Only the new elements are chained. Links are indices and not pointers, so the lists in the
    // old part stay valid if the block moves.
    for (int64_t i = c; i < nc; i++)
    {
        v[i].next = i + 1 < nc ? (int)(i + 1) : -1;
        v[i].value = 0;
    }
    a->asmval = v;
    a->asfsta = (int)c;
    a->asfnum = (int)(nc - c);
    a->asmmax = (int)nc;
    return true;
}

const char* repName(int rep)
{
    switch (rep)
    {
    case VIS_ASSOC_CONST:
        return "CONST";
    case VIS_ASSOC_SERIAL:
        return "SERIAL";
    case VIS_ASSOC_CHAR:
        return "CHAR";
    case VIS_ASSOC_SHORT:
        return "SHORT";
    default:
        return "INT";
    }
}
} // namespace vis_associmpl

// Overwrites the pointers without freeing them, so an object that holds data must go through
// vis_AssocTerm first. The start state is a constant 0 for no entities.
void vis_AssocInit(vis_Assoc* a)
{
    if (!a)
    {
        vut_reportError("Assoc", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    a->ierr = SYS_ERROR_NONE;
    a->nument = 0;
    a->maxent = 0;
    a->assoc = VIS_ASSOC_CONST;
    a->asconst = 0;
    a->aschar = NULL;
    a->asshort = NULL;
    a->asint = NULL;
    a->asfsta = -1;
    a->asfnum = 0;
    a->asmsta = NULL;
    a->asmmax = 0;
    a->asmval = NULL;
}

// If the allocation fails, vis_AssocInit gets NULL and reports it, and the caller receives NULL.
vis_Assoc* vis_AssocBegin(void)
{
    vis_Assoc* a = (vis_Assoc*)vut_mallocMem(sizeof(vis_Assoc));
    vis_AssocInit(a);
    return a;
}

// Leaves the object empty but usable again without a new vis_AssocInit. A pending error code in
// ierr is kept.
void vis_AssocTerm(vis_Assoc* a)
{
    vis_associmpl::freeArrays(a);
    if (a->asmsta)
        vut_freeMem(a->asmsta);
    if (a->asmval)
        vut_freeMem(a->asmval);
    a->asmsta = NULL;
    a->asmval = NULL;
    a->asmmax = 0;
    a->asfsta = -1;
    a->asfnum = 0;
    a->nument = 0;
    a->maxent = 0;
    a->assoc = VIS_ASSOC_CONST;
    a->asconst = 0;
}

// For objects from vis_AssocBegin, as it frees the object too; one in the caller's own storage
// takes vis_AssocTerm.
void vis_AssocEnd(vis_Assoc* a)
{
    if (!a)
        return;
    vis_AssocTerm(a);
    vut_freeMem(a);
}

// Reading clears the code, so a second call returns SYS_ERROR_NONE unless something failed in
// between.
int vis_AssocError(vis_Assoc* a)
{
    int code = a->ierr;
    a->ierr = SYS_ERROR_NONE;
    return code;
}

// Declares a capacity and empties the object, but keeps its representation: a SHORT array stays
// one. A negative count changes nothing except ierr.
void vis_AssocDef(vis_Assoc* a, int nument)
{
    if (nument < 0)
    {
        char text[64];
        snprintf(text, sizeof(text), "nument= %d", nument);
        vis_associmpl::fail(a, "vis_AssocDef", SYS_ERROR_VALUE, text);
        return;
    }
    void* p = vis_associmpl::arrayOf(a);
    if (p && nument > a->maxent)
    {
        /* exactly the declared size, not the growth rule */
        int cls = a->assoc;
        uint64_t bytes = ((uint64_t)nument + 1) * (uint64_t)vis_associmpl::entrySize(cls);
        void* q = vut_reallocMem(p, bytes);
        if (!q)
        {
            vis_associmpl::fail(a, "vis_Assoc_Realloc", SYS_ERROR_MEMORY, "");
            return;
        }
        // Stored before growMsta can fail, because the old pointer may no longer be valid after
        // the reallocation.
        vis_associmpl::setArrayOf(a, cls, q);
        if (!vis_associmpl::growMsta(a, nument, "vis_Assoc_Realloc"))
            return;
    }
    else if (!p && !vis_associmpl::growMsta(a, nument, "vis_Assoc_Realloc"))
        return;
    /* a smaller maxent than the arrays hold is safe: growth reallocates
       and refills everything above maxent */
    a->maxent = nument;
    /* a fresh definition: every value reads 0 again */
    p = vis_associmpl::arrayOf(a);
    if (p)
        memset(p, 0, ((size_t)a->maxent + 1) * (size_t)vis_associmpl::entrySize(a->assoc));
    if (a->asmsta)
    {
        for (int i = 0; i <= a->maxent; i++)
            a->asmsta[i] = -1;
        // Puts the whole pool back into one free chain, used elements included. That is correct
        // only because the list heads were just reset.
        for (int i = 0; i < a->asmmax; i++)
            a->asmval[i].next = i + 1 < a->asmmax ? i + 1 : -1;
        a->asfsta = a->asmmax > 0 ? 0 : -1;
        a->asfnum = a->asmmax;
    }
    if (a->assoc == VIS_ASSOC_CONST)
        a->asconst = 0;
    // The serial form has no stored values to clear; it reads 0 because vis_AssocGet finds no
    // entity in use.
    a->nument = 0;
}

void vis_AssocInq(const vis_Assoc* a, int* maxent)
{
    *maxent = a->maxent;
}

int vis_AssocGet(const vis_Assoc* a, int index)
{
    // The bound is nument, not maxent. An entity out of range can't be told from one whose value
    // is 0.
    if (index < 1 || index > a->nument)
        return 0;
    switch (a->assoc)
    {
    case VIS_ASSOC_CONST:
        return a->asconst;
    case VIS_ASSOC_SERIAL:
        return index;
    case VIS_ASSOC_CHAR:
        return a->aschar[index];
    case VIS_ASSOC_SHORT:
        return a->asshort[index];
    default:
        return a->asint[index];
    }
}

// Sets the first value only; a list of further values stays as it is. If memory runs out, the old
// value remains and ierr is set.
void vis_AssocSet(vis_Assoc* a, int index, int aid)
{
    using namespace vis_associmpl;
    if (index < 1)
    {
        char text[64];
        snprintf(text, sizeof(text), "index= %d, aid= %d", index, aid);
        fail(a, "vis_AssocSet", SYS_ERROR_VALUE, text);
        return;
    }
    int n = a->nument;
    int m = index > n ? index : n;
    switch (a->assoc)
    {
    case VIS_ASSOC_CONST:
        // With at most entity 1 in use, the constant can simply be replaced.
        if (n <= 1 && index == 1)
        {
            a->asconst = aid;
            a->nument = m;
            return;
        }
        // A constant run may grow by one entity at a time. A jump would leave a gap that must read
        // 0, so it needs an array. The sum is 64 bits wide because n may be INT_MAX.
        if ((int64_t)index <= (int64_t)n + 1 && aid == a->asconst)
        {
            a->nument = m;
            return;
        }
        // Values 1 and 2 for entities 1 and 2 start the serial form; setting entity 3 to 3 then
        // needs no memory.
        if (n == 1 && index == 2 && a->asconst == 1 && aid == 2)
        {
            a->assoc = VIS_ASSOC_SERIAL;
            a->nument = 2;
            return;
        }
        // The class has to hold the constant as well as the new value. Three entities of 5 with
        // the second set to 300 become the SHORT array 5, 300, 5.
        convert(a, wider(widthClass(aid), widthClass(a->asconst)), index, aid, true, m);
        return;
    case VIS_ASSOC_SERIAL:
        if ((int64_t)index <= (int64_t)n + 1 && aid == index)
        {
            a->nument = m;
            return;
        }
        // n is the largest value of the serial form, so it decides the width together with aid.
        // With 200 entities, setting one to 0 needs SHORT.
        convert(a, wider(widthClass(aid), widthClass(n)), index, aid, true, m);
        return;
    default:
        break;
    }
    int cls = widthClass(aid);
    // An array is only ever widened here; a small value in an INT array does not narrow it.
    if (cls > a->assoc)
    {
        convert(a, cls, index, aid, true, m);
        return;
    }
    if (index > a->maxent && !resize(a, index))
        return;
    storeEntry(arrayOf(a), a->assoc, index, aid);
    a->nument = m;
}

// Replaces all first values at once. The lists of further values are kept.
void vis_AssocSetConst(vis_Assoc* a, int num, int aid)
{
    if (num < 0)
    {
        char text[64];
        snprintf(text, sizeof(text), "nument= %d", num);
        vis_associmpl::fail(a, "vis_AssocSetConst", SYS_ERROR_VALUE, text);
        return;
    }
    // Done first, so that a failure leaves the old values untouched.
    if (!vis_associmpl::growMsta(a, num, "vis_Assoc_Realloc"))
        return;
    vis_associmpl::freeArrays(a);
    a->assoc = VIS_ASSOC_CONST;
    a->asconst = aid;
    a->nument = num;
    if (num > a->maxent)
        a->maxent = num;
}

void vis_AssocSetArray(vis_Assoc* a, int n, const int* values)
{
    using namespace vis_associmpl;
    if (n < 0)
    {
        char text[64];
        snprintf(text, sizeof(text), "nument= %d", n);
        fail(a, "vis_AssocSetArray", SYS_ERROR_VALUE, text);
        return;
    }
    int newmax = n > a->maxent ? n : a->maxent;
    // values[0] belongs to entity 1. For n of 0 the array is not read and the result is an empty
    // constant 0.
    int lo = n > 0 ? values[0] : 0, hi = lo;
    for (int i = 1; i < n; i++)
    {
        if (values[i] < lo)
            lo = values[i];
        if (values[i] > hi)
            hi = values[i];
    }
    // Equal values such as 7, 7, 7 need no array. A sequence 1, 2, 3 is not recognized as serial
    // and becomes a CHAR array.
    if (n < 2 || lo == hi)
    {
        if (!growMsta(a, newmax, "vis_Assoc_Realloc"))
            return;
        freeArrays(a);
        a->assoc = VIS_ASSOC_CONST;
        a->asconst = lo;
        a->nument = n;
        a->maxent = newmax;
        return;
    }
    // The extremes decide the width, since whatever lies between them fits too.
    int cls = wider(widthClass(lo), widthClass(hi));
    uint64_t bytes = ((uint64_t)newmax + 1) * (uint64_t)entrySize(cls);
    void* p = vut_mallocMem(bytes);
    if (!p)
    {
        fail(a, "vis_Assoc_Realloc", SYS_ERROR_MEMORY, "");
        return;
    }
    if (!growMsta(a, newmax, "vis_Assoc_Realloc"))
    {
        vut_freeMem(p);
        return;
    }
    // Also clears slot 0 and the entries from n + 1 to newmax, which later reads expect to be 0.
    memset(p, 0, (size_t)bytes);
    for (int i = 0; i < n; i++)
        storeEntry(p, cls, i + 1, values[i]);
    freeArrays(a);
    setArrayOf(a, cls, p);
    a->assoc = cls;
    a->nument = n;
    a->maxent = newmax;
}

void vis_AssocGetArray(const vis_Assoc* a, int n, int* values)
{
    /* one loop per representation, where a call per entity chose it anew;
       entities above nument read 0 as vis_AssocGet gives them */
    const int held = n < a->nument ? (n > 0 ? n : 0) : a->nument;
    switch (a->assoc)
    {
    case VIS_ASSOC_CONST:
        for (int i = 0; i < held; i++)
            values[i] = a->asconst;
        break;
    case VIS_ASSOC_SERIAL:
        for (int i = 0; i < held; i++)
            values[i] = i + 1;
        break;
    case VIS_ASSOC_CHAR:
        for (int i = 0; i < held; i++)
            values[i] = a->aschar[i + 1];
        break;
    case VIS_ASSOC_SHORT:
        for (int i = 0; i < held; i++)
            values[i] = a->asshort[i + 1];
        break;
    default:
        // The INT form matches the type of the output and can be copied in one piece, starting
        // behind the unused slot 0.
        if (held > 0)
            memcpy(values, a->asint + 1, sizeof(int) * (size_t)held);
        break;
    }
    for (int i = held; i < n; i++)
        values[i] = 0;
}

// Gives spare capacity back by resizing to exactly nument. The constant and serial forms have no
// array, so nothing happens for them.
void vis_AssocCompact(vis_Assoc* a)
{
    if (!vis_associmpl::arrayOf(a) || a->nument == a->maxent)
        return;
    vis_associmpl::resize(a, a->nument);
}

// Adds a further value in front of the entity's list, without a check for duplicates; the first
// value is left alone.
void vis_AssocAdd(vis_Assoc* a, int index, int aid)
{
    using namespace vis_associmpl;
    if (index < 1)
    {
        char text[64];
        snprintf(text, sizeof(text), "index= %d, aid= %d", index, aid);
        fail(a, "vis_AssocAdd", SYS_ERROR_VALUE, text);
        return;
    }
    int m = index > a->nument ? index : a->nument;
    // Lists go with an array form, so a constant or serial object is converted first. With store
    // off, the entity keeps its value, or reads 0 if it is new.
    if (a->assoc == VIS_ASSOC_CONST && !convert(a, widthClass(a->asconst), index, 0, false, m))
        return;
    if (a->assoc == VIS_ASSOC_SERIAL && !convert(a, widthClass(a->nument), index, 0, false, m))
        return;
    // Runs before the resize, so that asmsta exists by then and grows together with the values.
    if (!makePool(a))
        return;
    if (index > a->maxent && !resize(a, index))
        return;
    if (a->asfnum == 0 && !growPool(a))
        return;
    // Takes the head of the free chain. Its next is read before it is overwritten by the entity's
    // old head. With a new pool, adding 7 and then 9 uses elements 0 and 1, and the list reads 9,
    // 7.
    int e = a->asfsta;
    a->asfsta = a->asmval[e].next;
    a->asmval[e].value = aid;
    a->asmval[e].next = a->asmsta[index];
    a->asmsta[index] = e;
    a->asfnum--;
}

void vis_AssocUni(vis_Assoc* a, int index, int aid)
{
    int first = vis_AssocGet(a, index);
    // A first value of 0 counts as not set, so aid becomes the first value. An index below 1 also
    // reads 0 and gets its error from vis_AssocSet.
    if (first == 0)
    {
        vis_AssocSet(a, index, aid);
        return;
    }
    if (first == aid)
        return;
    if (a->asmsta && index >= 1 && index <= a->maxent)
        for (int e = a->asmsta[index]; e >= 0; e = a->asmval[e].next)
            if (a->asmval[e].value == aid)
                return;
    vis_AssocAdd(a, index, aid);
}

// Removes the further values of one entity and keeps its first value.
void vis_AssocDel(vis_Assoc* a, int index)
{
    if (!a->asmsta || index < 1 || index > a->maxent || a->asmsta[index] < 0)
        return;
    int head = a->asmsta[index];
    int last = head, len = 1;
    // Walks to the tail so that the whole list can be put in front of the free chain with one
    // link; len keeps asfnum right.
    while (a->asmval[last].next >= 0)
    {
        last = a->asmval[last].next;
        len++;
    }
    a->asmval[last].next = a->asfsta;
    a->asfsta = head;
    a->asfnum += len;
    a->asmsta[index] = -1;
}

// Starts at 1 for the first value, which counts even when it is 0 or the index is out of range.
void vis_AssocNum(const vis_Assoc* a, int index, int* num)
{
    int n = 1;
    if (a->asmsta && index >= 1 && index <= a->maxent)
        for (int e = a->asmsta[index]; e >= 0; e = a->asmval[e].next)
            n++;
    *num = n;
}

// aids must have room for the number vis_AssocNum gives. The first value comes first, then the
// newest addition: 4 with 7 and 9 added gives 4, 9, 7.
void vis_AssocAll(const vis_Assoc* a, int index, int* num, int* aids)
{
    int n = 0;
    aids[n++] = vis_AssocGet(a, index);
    if (a->asmsta && index >= 1 && index <= a->maxent)
        for (int e = a->asmsta[index]; e >= 0; e = a->asmval[e].next)
            aids[n++] = a->asmval[e].value;
    *num = n;
}

void vis_AssocPrint(const vis_Assoc* a)
{
    FILE* out = vut_getErrorFile();
    fprintf(out, "\n Assoc Object:\n");
    fprintf(out, " ierr   = %d\n", a->ierr);
    fprintf(out, " nument = %d\n", a->nument);
    fprintf(out, " maxent = %d\n", a->maxent);
    fprintf(out, " asfsta = %d\n", a->asfsta);
    fprintf(out, " asfnum = %d\n", a->asfnum);
    fprintf(out, " asmmax = %d\n", a->asmmax);
    fprintf(out, " association = %s\n", vis_associmpl::repName(a->assoc));
    if (a->assoc == VIS_ASSOC_CONST)
    {
        fprintf(out, "   asconst     = %d\n", a->asconst);
        return;
    }
    if (a->assoc == VIS_ASSOC_SERIAL)
        return;
    fprintf(out, "   assoc[1,2] = %d %d\n", vis_AssocGet(a, 1), vis_AssocGet(a, 2));
    // For the values 3, 3, 0, 5, the minimum is at inv = 3 and the maximum at ixv = 4, there are
    // irle = 3 runs of equal values and nval = 2 different values other than 0.
    int inv = 0, ixv = 0, vmin = 0, vmax = 0, irle = 0, nval = 0;
    // Without this scratch array the rest is still printed and nval stays 0.
    int* work = a->nument > 0 ? (int*)vut_mallocMem((uint64_t)a->nument * sizeof(int)) : NULL;
    int nz = 0;
    for (int i = 1; i <= a->nument; i++)
    {
        int v = vis_AssocGet(a, i);
        if (i == 1 || v < vmin)
        {
            vmin = v;
            inv = i;
        }
        if (i == 1 || v > vmax)
        {
            vmax = v;
            ixv = i;
        }
        if (i == 1 || v != vis_AssocGet(a, i - 1))
            irle++;
        if (work && v != 0)
            work[nz++] = v;
    }
    if (work)
    {
        // Sorting brings equal values together, so each change from one to the next is a new
        // distinct value.
        vut_sortInt(nz, work);
        for (int k = 0; k < nz; k++)
            if (k == 0 || work[k] != work[k - 1])
                nval++;
        vut_freeMem(work);
    }
    fprintf(out, "   inv = %d, ixv= %d\n", inv, ixv);
    fprintf(out, "   min = %d, max= %d\n", vmin, vmax);
    fprintf(out, "   irle = %d, nval= %d\n", irle, nval);
}
