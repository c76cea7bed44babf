/*
 * Keeps one flag per integer index, index i in bit i & 7 of byte i >> 3, and enlarges the byte
 * array when an index past its end is written. Three bounds work together: staind is the first
 * index allowed, maxind the last one defined, maxelt the last one with storage. Counting, listing,
 * complementing and iterating end at the smaller of the last two, so a vector without storage,
 * whose maxelt is -1, has no byte read. Bits above maxind stay 0, which lets a write raise maxind
 * without clearing the gap.
 */
#include "vsy_bitvec.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace vsy_bitvecimpl
{
/* Whole bytes are tested at once so that sparse flags over millions of
   entities cost a byte scan, not a bit scan. */
inline unsigned char rangeMask(int lo, int hi)
{
    // Bits lo to hi, both included and within 0 to 7. For lo = 2 and hi = 5, 0x3FC & 0x3F gives
    // 0x3C.
    return (unsigned char)((0xFFu << lo) & (0xFFu >> (7 - hi)));
}

void failIdx(vsy_BitVec* p, const char* name, int code, const char* format, int arg)
{
    char text[1024];
    snprintf(text, sizeof(text), format, arg);
    p->ierr = code;
    vut_reportError(name, code, text);
}

/* Last index whose bit both lies in the defined range and exists. */
inline int lastIndex(const vsy_BitVec* p)
{
    return p->maxind < p->maxelt ? p->maxind : p->maxelt;
}

// Masks the first and last byte and counts those between whole. For 3 to 17 that is 0xF8 of byte
// 0, all of byte 1 and 0x03 of byte 2.
int countRange(const unsigned char* bits, int a, int b)
{
    if (a > b)
        return 0;
    int ba = a >> 3, bb = b >> 3;
    if (ba == bb)
        return __builtin_popcount(bits[ba] & rangeMask(a & 7, b & 7));
    int n = __builtin_popcount(bits[ba] & rangeMask(a & 7, 7));
    for (int k = ba + 1; k < bb; k++)
        n += __builtin_popcount(bits[k]);
    n += __builtin_popcount(bits[bb] & rangeMask(0, b & 7));
    return n;
}

/* First set bit in a..b, or -1. */
int findNext(const unsigned char* bits, int a, int b)
{
    while (a <= b)
    {
        int k = a >> 3;
        int hi = (b >> 3) == k ? (b & 7) : 7;
        unsigned m = bits[k] & rangeMask(a & 7, hi);
        if (m)
            return (k << 3) + __builtin_ctz(m);
        // From the last byte an int index can reach, (k + 1) << 3 would overflow, so the scan ends
        // here.
        if (k >= (INT_MAX >> 3))
            break;
        a = (k + 1) << 3;
    }
    return -1;
}

bool def(vsy_BitVec* p, int n)
{
    if (p->bits)
        vut_freeMem(p->bits);
    p->bits = NULL;
    p->nbytes = 0;
    p->maxelt = -1;
    p->maxind = -1;
    // n is the last index, not a count, hence the extra byte: n = 8 takes 2 bytes, so maxelt
    // becomes 15 while maxind is 8. The old bits are already freed, so a failure leaves an empty
    // vector.
    int nbytes = n / 8 + 1;
    unsigned char* bits = (unsigned char*)vut_mallocMem((uint64_t)nbytes);
    if (!bits)
    {
        failIdx(p, "vsy_BitVecDef", SYS_ERROR_MEMORY, "len= %d", n);
        return false;
    }
    memset(bits, 0, (size_t)nbytes);
    p->bits = bits;
    p->nbytes = nbytes;
    p->maxelt = (int)((int64_t)nbytes * 8 - 1);
    p->maxind = n;
    return true;
}

void grow(vsy_BitVec* p, int i)
{
    if (!p->bits)
    {
        def(p, i);
        return;
    }
    // Doubles the last index until i fits. With maxelt 15 and i = 100 it goes 30, 60, 120, which
    // gives 16 bytes and a new maxelt of 127. If the growth fails, the old bits and bounds stay
    // valid.
    int64_t last = p->maxelt;
    do
        last *= 2;
    while (last < i);
    int64_t nbytes = last / 8 + 1;
    /* The last fitting bit is an int: 2^28 bytes reach index INT_MAX. */
    if (nbytes > ((int64_t)1 << 28))
        nbytes = (int64_t)1 << 28;
    unsigned char* bits = (unsigned char*)vut_reallocMem(p->bits, (uint64_t)nbytes);
    if (!bits)
    {
        failIdx(p, "vsy_BitVec_Expand", SYS_ERROR_MEMORY, "reqlen= %d", i);
        return;
    }
    memset(bits + p->nbytes, 0, (size_t)(nbytes - p->nbytes));
    p->bits = bits;
    p->nbytes = (int)nbytes;
    p->maxelt = (int)(nbytes * 8 - 1);
}

/* Set without the caller-facing name; false when the bit was not written. */
bool set(vsy_BitVec* p, int i, int flag)
{
    if (i < p->staind)
    {
        failIdx(p, "vsy_BitVecSet", SYS_ERROR_VALUE, "idx= %d", i);
        return false;
    }
    if (i > p->maxelt)
        grow(p, i);
    // grow returns no result, so maxelt tells whether it made room.
    if (i > p->maxelt)
    {
        failIdx(p, "vsy_BitVecSet", SYS_ERROR_MEMORY, "idx= %d", i);
        return false;
    }
    unsigned char bit = (unsigned char)(1u << (i & 7));
    if (flag)
        p->bits[i >> 3] |= bit;
    else
        p->bits[i >> 3] &= (unsigned char)~bit;
    // Clearing a flag counts as a write too: it can enlarge the storage and raise maxind.
    if (i > p->maxind)
        p->maxind = i;
    return true;
}
} // namespace vsy_bitvecimpl

void vsy_BitVecInit(vsy_BitVec* p)
{
    if (!p)
    {
        vut_reportError("BitVec", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->ierr = SYS_ERROR_NONE;
    p->staind = 0;
    p->maxind = -1;
    p->maxelt = -1;
    p->nbytes = 0;
    p->cursor = 0;
    p->bits = NULL;
    p->fill = 0;
}

vsy_BitVec* vsy_BitVecBegin(void)
{
    vsy_BitVec* p = (vsy_BitVec*)vut_mallocMem(sizeof(vsy_BitVec));
    vsy_BitVecInit(p);
    return p;
}

void vsy_BitVecTerm(vsy_BitVec* p)
{
    if (p->bits)
        vut_freeMem(p->bits);
    p->bits = NULL;
    p->nbytes = 0;
    p->maxelt = -1;
    p->maxind = -1;
}

void vsy_BitVecEnd(vsy_BitVec* p)
{
    if (!p)
        return;
    vsy_BitVecTerm(p);
    vut_freeMem(p);
}

int vsy_BitVecError(vsy_BitVec* p)
{
    int code = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return code;
}

void vsy_BitVecSetParami(vsy_BitVec* p, int type, int value)
{
    if (type != 1)
    {
        vsy_bitvecimpl::failIdx(p, "vsy_BitVecSetParami", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    // Moves only the lower bound. Index i keeps its bit, so with a start of 1, bit 0 is left
    // unused rather than shifted.
    p->staind = (value == 1) ? 0 : 1;
}

void vsy_BitVecDef(vsy_BitVec* p, int n)
{
    /* A negative length has no byte count; refuse before touching storage. */
    if (n < 0)
    {
        vsy_bitvecimpl::failIdx(p, "vsy_BitVecDef", SYS_ERROR_VALUE, "len= %d", n);
        return;
    }
    vsy_bitvecimpl::def(p, n);
}

void vsy_BitVecClear(vsy_BitVec* p)
{
    // Size and maxind stay, so the same indices remain defined, now all 0.
    if (p->bits)
        memset(p->bits, 0, (size_t)p->nbytes);
}

void vsy_BitVecSet(vsy_BitVec* p, int index, int flag)
{
    vsy_bitvecimpl::set(p, index, flag);
}

void vsy_BitVecMaxIndex(const vsy_BitVec* p, int* maxindex)
{
    *maxindex = p->maxind;
}

void vsy_BitVecCount(const vsy_BitVec* p, int* num)
{
    *num = vsy_bitvecimpl::countRange(p->bits, p->staind, vsy_bitvecimpl::lastIndex(p));
}

void vsy_BitVecGetIndices(const vsy_BitVec* p, int* indices)
{
    // Covers the same range as Count, so indices needs room for as many entries as Count reports.
    // Comparing k with last first keeps k + 1 from overflowing at INT_MAX.
    int last = vsy_bitvecimpl::lastIndex(p);
    int n = 0;
    for (int k = vsy_bitvecimpl::findNext(p->bits, p->staind, last); k >= 0;
         k = k < last ? vsy_bitvecimpl::findNext(p->bits, k + 1, last) : -1)
        indices[n++] = k;
}

void vsy_BitVecComplement(vsy_BitVec* p)
{
    int a = p->staind, b = vsy_bitvecimpl::lastIndex(p);
    if (a > b)
        return;
    int ba = a >> 3, bb = b >> 3;
    if (ba == bb)
    {
        p->bits[ba] ^= vsy_bitvecimpl::rangeMask(a & 7, b & 7);
        return;
    }
    // The end bytes are flipped under a mask, so bits below staind or past the last index keep
    // their value.
    p->bits[ba] ^= vsy_bitvecimpl::rangeMask(a & 7, 7);
    for (int k = ba + 1; k < bb; k++)
        p->bits[k] = (unsigned char)~p->bits[k];
    p->bits[bb] ^= vsy_bitvecimpl::rangeMask(0, b & 7);
}

void vsy_BitVecBoolean(vsy_BitVec* p, int oper, const vsy_BitVec* other)
{
    if (oper < 1 || oper > 4)
    {
        vsy_bitvecimpl::failIdx(p, "vsy_BitVecBoolean", SYS_ERROR_ENUM, "oper= %d", oper);
        return;
    }
    /* Bits go through Get and Set so that this vector grows and refuses
       exactly as a Set would; p may be other. */
    for (int64_t j = other->staind; j <= other->maxind; j++)
    {
        int i = (int)j, b, a;
        vsy_BitVecGet(other, i, &b);
        vsy_BitVecGet(p, i, &a);
        int r = b;
        if (oper == 2)
            r = a & b;
        else if (oper == 3)
            r = a | b;
        else if (oper == 4)
            r = a ^ b;
        // An index below this vector's staind is refused and the loop goes on; lack of memory ends
        // it, with the earlier bits already changed. Indices past the other's maxind are not
        // touched, not even by oper 2.
        if (!vsy_bitvecimpl::set(p, i, r) && p->ierr == SYS_ERROR_MEMORY)
            return;
    }
}

void vsy_BitVecInitIter(vsy_BitVec* p)
{
    // Needed before a first pass: Init leaves the cursor at 0, from where NextIter would start at
    // index 1.
    p->cursor = p->staind - 1;
}

void vsy_BitVecNextIter(vsy_BitVec* p, int* index)
{
    int64_t from = (int64_t)p->cursor + 1;
    if (from < p->staind)
        from = p->staind;
    int last = vsy_bitvecimpl::lastIndex(p);
    int k = from > last ? -1 : vsy_bitvecimpl::findNext(p->bits, (int)from, last);
    if (k < 0)
    {
        *index = -1;
        // Parks the cursor at the end, so further calls also give -1 until maxind grows or
        // InitIter is called.
        p->cursor = p->maxind;
        return;
    }
    *index = k;
    p->cursor = k;
}

void vsy_BitVecEqual(const vsy_BitVec* a, const vsy_BitVec* b, int* flag)
{
    *flag = 0;
    if (a->staind != b->staind)
        return;
    // The longer vector sets the range, so set bits past the shorter one's end are compared too.
    int last = a->maxind > b->maxind ? a->maxind : b->maxind;
    for (int64_t j = a->staind; j <= last; j++)
    {
        int i = (int)j, va, vb;
        vsy_BitVecGet(a, i, &va);
        vsy_BitVecGet(b, i, &vb);
        if (va != vb)
            return;
    }
    *flag = 1;
}

void vsy_BitVecCopy(vsy_BitVec* dst, const vsy_BitVec* src)
{
    if (dst == src)
        return;
    if (!src->bits)
    {
        vsy_BitVecTerm(dst);
        dst->staind = src->staind;
        dst->maxind = src->maxind;
        return;
    }
    // maxelt - 1 gives exactly the source's byte count: for 2 bytes maxelt is 15, and 14 / 8 + 1 =
    // 2. def also sets maxind from its argument, so the source's value must be assigned
    // afterwards.
    if (!vsy_bitvecimpl::def(dst, src->maxelt - 1))
        return;
    dst->staind = src->staind;
    dst->maxind = src->maxind;
    memcpy(dst->bits, src->bits, (size_t)src->nbytes);
}

void vsy_BitVecPrint(const vsy_BitVec* p)
{
    FILE* out = vut_getErrorFile();
    fprintf(out, "\n BitVec Object:\n");
    fprintf(out, " ierr  = %d\n", p->ierr);
    fprintf(out, " staind  = %d\n", p->staind);
    fprintf(out, " maxind  = %d\n", p->maxind);
    fprintf(out, " maxelt  = %d\n", p->maxelt);
    int last = vsy_bitvecimpl::lastIndex(p);
    for (int k = vsy_bitvecimpl::findNext(p->bits, p->staind, last); k >= 0;
         k = k < last ? vsy_bitvecimpl::findNext(p->bits, k + 1, last) : -1)
        fprintf(out, "idx = %d,  value = %d\n", k, 1);
}
