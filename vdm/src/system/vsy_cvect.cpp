/*
 * Keeps lists of ints under entry numbers starting at 1, in two phases. While building, each list
 * is a chain of four-value blocks: the first block sits in a page slot, further ones come from
 * pools through a free list, and a tail pointer lets appends skip the walk. vsy_CVectKernel packs
 * the chains into one offsets array and one values array, optionally adds an inverse from value to
 * entries, and frees the building storage. Editing calls are then refused until vsy_CVectDef or
 * vsy_CVectTerm empties the object. The query functions work in both phases through length and
 * Reader, except the pointer and inverse ones, which need the packed arrays.
 */
#include "vsy_cvect.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

namespace vsy_cvectimpl
{
typedef vsy_CVectBlock Block;

// Entry e lives in page (e - 1) >> 12, slot (e - 1) & 4095, so entry 4096 is the last slot of page
// 0 and entry 4097 the first of page 1.
const int pageShift = 12;
const int pageSize = 1 << pageShift; /* entries per page, blocks per pool */
/* Highest entry number: the slot count must stay an int. */
const int maxEntry = (INT_MAX / pageSize) * pageSize;

// ierr holds only the latest failure. Failed allocations in the steps below set it directly,
// without going through this report.
void fail(vsy_CVect* p, const char* name, int code, const char* text)
{
    p->ierr = code;
    vut_reportError(name, code, text);
}

// format must consume exactly one int.
void failIdx(vsy_CVect* p, const char* name, int code, const char* format, int arg)
{
    char text[1024];
    snprintf(text, sizeof(text), format, arg);
    fail(p, name, code, text);
}

// The offsets array doubles as the phase flag, so it may be stored in the object only once the
// packed values are ready too.
inline bool compact(const vsy_CVect* p)
{
    return p->offsets != NULL;
}

// Building phase only, with e in 1..maxindex: the pages are gone after packing. The reference lets
// callers write the length in place.
inline int& len(const vsy_CVect* p, int e)
{
    return p->counts[(e - 1) >> pageShift][(e - 1) & (pageSize - 1)];
}

inline Block* first(const vsy_CVect* p, int e)
{
    return &p->firstpages[(e - 1) >> pageShift][(e - 1) & (pageSize - 1)];
}

// Last block of the chain. For a list of up to four values this is the slot's own first block.
inline Block*& tail(const vsy_CVect* p, int e)
{
    return p->tailpages[(e - 1) >> pageShift][(e - 1) & (pageSize - 1)];
}

/* List length in either phase: -1 for a deleted entry while building,
   0 beyond the slot count. */
int length(const vsy_CVect* p, int e)
{
    if (e < 1 || e > p->maxindex)
        return 0;
    // Packing gives a deleted entry a range of zero width, so from then on it reads as 0 instead
    // of -1.
    if (compact(p))
        return (int)(p->offsets[e] - p->offsets[e - 1]);
    return len(p, e);
}

/* Walks one list in either phase, or a caller's array. */
struct Reader
{
    // A non-null flat selects the array; otherwise blk is the block holding position i. There is
    // no end test, so the caller must stop at the list length.
    const int* flat;
    const Block* blk;
    int i;

    int next()
    {
        if (flat)
            return flat[i++];
        int v = blk->val[i & 3];
        // Moves on right after the fourth value of a block. At the end of a list whose length is a
        // multiple of four, blk is therefore NULL.
        if ((++i & 3) == 0)
            blk = blk->next;
        return v;
    }
};

// e must have a slot, that is lie in 1..maxindex, since the page or offset is looked up unchecked.
Reader reader(const vsy_CVect* p, int e)
{
    Reader r = {NULL, NULL, 0};
    if (compact(p))
        r.flat = p->values + p->offsets[e - 1];
    else
        r.blk = first(p, e);
    return r;
}

/* Block of position k in e's chain, which must reach it. */
Block* blockAt(const vsy_CVect* p, int e, int k)
{
    // Position 9 takes 9 >> 2 = 2 steps and is then found at val[9 & 3], that is val[1].
    Block* b = first(p, e);
    for (int n = k >> 2; n > 0; n--)
        b = b->next;
    return b;
}

/* Entry numbers below 1 have no slot; refuse them everywhere. */
bool validEntry(vsy_CVect* p, int e, const char* name)
{
    if (e >= 1 && e <= maxEntry)
        return true;
    failIdx(p, name, SYS_ERROR_VALUE, "index= %d", e);
    return false;
}

bool building(vsy_CVect* p, const char* name)
{
    if (!compact(p))
        return true;
    fail(p, name, SYS_ERROR_OPERATION, "Kernel already called");
    return false;
}

// Leaves an empty object in the building phase that can be filled again; ierr is kept. Chained
// blocks are released with their pools, so lists need no walk.
void freeAll(vsy_CVect* p)
{
    for (int i = 0; i < p->npools; i++)
        vut_freeMem(p->pools[i]);
    if (p->pools)
        vut_freeMem(p->pools);
    p->pools = NULL;
    p->npools = 0;
    p->freeblocks = NULL;
    for (int i = 0; i < p->npages; i++)
    {
        vut_freeMem(p->counts[i]);
        vut_freeMem(p->firstpages[i]);
        vut_freeMem(p->tailpages[i]);
    }
    if (p->counts)
        vut_freeMem(p->counts);
    if (p->firstpages)
        vut_freeMem(p->firstpages);
    if (p->tailpages)
        vut_freeMem(p->tailpages);
    p->counts = NULL;
    p->firstpages = NULL;
    p->tailpages = NULL;
    p->npages = 0;
    p->maxindex = 0;
    if (p->offsets)
        vut_freeMem(p->offsets);
    if (p->values)
        vut_freeMem(p->values);
    if (p->invoffsets)
        vut_freeMem(p->invoffsets);
    if (p->invvalues)
        vut_freeMem(p->invvalues);
    p->offsets = NULL;
    p->values = NULL;
    p->invoffsets = NULL;
    p->invvalues = NULL;
    p->count = 0;
    p->maxvalue = 0;
}

// On failure the table pointer is left as it was, so the object still refers to its old table.
template <class T> bool resizeTable(T** table, int n)
{
    T* t = (T*)vut_reallocMem(*table, (uint64_t)n * sizeof(T));
    if (!t)
        return false;
    *table = t;
    return true;
}

/* Pages up to entry e (internal step vsy_CVect_Expand). A page is added
   only when all three of its arrays exist. */
bool expand(vsy_CVect* p, int e)
{
    if (e <= p->maxindex)
        return true;
    // Entry 4097 gives 4096 / 4096 + 1 = 2 pages. The tables may end up longer than npages if a
    // later step fails; npages counts the complete pages only.
    int pages = (e - 1) / pageSize + 1;
    if (!resizeTable(&p->counts, pages) || !resizeTable(&p->firstpages, pages) ||
        !resizeTable(&p->tailpages, pages))
    {
        p->ierr = SYS_ERROR_MEMORY;
        return false;
    }
    while (p->npages < pages)
    {
        // Pages are allocated one by one and never moved, so tail pointers into them stay valid
        // when the tables grow.
        int* c = (int*)vut_mallocMem(pageSize * sizeof(int));
        Block* f = (Block*)vut_mallocMem(pageSize * sizeof(Block));
        Block** t = (Block**)vut_mallocMem(pageSize * sizeof(Block*));
        if (!c || !f || !t)
        {
            if (c)
                vut_freeMem(c);
            if (f)
                vut_freeMem(f);
            if (t)
                vut_freeMem(t);
            p->ierr = SYS_ERROR_MEMORY;
            return false;
        }
        memset(c, 0, pageSize * sizeof(int));
        memset(f, 0, pageSize * sizeof(Block));
        // An empty list already owns its first block, so the tail points there from the start and
        // is never NULL.
        for (int i = 0; i < pageSize; i++)
            t[i] = &f[i];
        int n = p->npages;
        p->counts[n] = c;
        p->firstpages[n] = f;
        p->tailpages[n] = t;
        // Updated after each page, so a failure on a later page keeps the finished ones usable and
        // maxindex in step with them.
        p->npages = n + 1;
        p->maxindex = p->npages * pageSize;
    }
    return true;
}

/* Links a block from the free list after blk (internal step
   vsy_CVect_NewBlock); a new pool when the list is empty. */
Block* newBlock(vsy_CVect* p, Block* blk)
{
    if (!p->freeblocks)
    {
        Block* pool = (Block*)vut_mallocMem(pageSize * sizeof(Block));
        if (!pool)
        {
            p->ierr = SYS_ERROR_MEMORY;
            return NULL;
        }
        // The pool must be recorded before its blocks are handed out, because freeAll finds pools
        // only through this table.
        if (!resizeTable(&p->pools, p->npools + 1))
        {
            vut_freeMem(pool);
            p->ierr = SYS_ERROR_MEMORY;
            return NULL;
        }
        p->pools[p->npools++] = pool;
        for (int i = 0; i < pageSize - 1; i++)
            pool[i].next = &pool[i + 1];
        pool[pageSize - 1].next = NULL;
        p->freeblocks = pool;
    }
    // Only next is reset. val may hold values of an earlier list, so callers must write a position
    // before the length covers it.
    Block* b = p->freeblocks;
    p->freeblocks = b->next;
    b->next = NULL;
    blk->next = b;
    return b;
}

inline void giveBack(vsy_CVect* p, Block* b)
{
    b->next = p->freeblocks;
    p->freeblocks = b;
}

// A filled list becomes -1 (deleted), while an entry that is empty or already deleted becomes 0.
// The largest value is not lowered.
void deleteEntry(vsy_CVect* p, int e)
{
    int& n = len(p, e);
    if (n > 0)
    {
        Block* f = first(p, e);
        Block* b = f->next;
        while (b)
        {
            // Read before giveBack, which overwrites b->next with the free list link.
            Block* next = b->next;
            giveBack(p, b);
            b = next;
        }
        // The first block belongs to the page and must not enter the free list; it stays as the
        // whole chain.
        f->next = NULL;
        tail(p, e) = f;
        n = -1;
    }
    else
        n = 0;
    // Steps down by one only, even if the entry below is empty or deleted too.
    if (e == p->count)
        p->count--;
}

/* Chains blocks after the tail until e's chain has nblocks; on failure the
   blocks added here go back, so the chain always matches the length. */
bool ensureBlocks(vsy_CVect* p, int e, int have, int nblocks)
{
    // A reference into the tail page, so assigning t moves the stored tail. The old tail is kept
    // as the cut point for undoing a partial extension.
    Block*& t = tail(p, e);
    Block* before = t;
    for (int k = have; k < nblocks; k++)
    {
        Block* b = newBlock(p, t);
        if (!b)
        {
            Block* x = before->next;
            before->next = NULL;
            while (x)
            {
                Block* next = x->next;
                giveBack(p, x);
                x = next;
            }
            t = before;
            return false;
        }
        t = b;
    }
    return true;
}

// At least 1, because the slot's own block exists even for an empty list: 0 and 4 give 1, 5 gives
// 2, 9 gives 3.
inline int blocksFor(int n)
{
    return n <= 4 ? 1 : (n + 3) / 4;
}

void setValues(vsy_CVect* p, int e, int n, Reader src)
{
    // Cuts the old chain back to one block, which is what the "have" count of 1 below relies on.
    // If the new blocks can't be had, the entry is left empty and the old list is lost.
    if (len(p, e) >= 1)
        deleteEntry(p, e);
    len(p, e) = 0;
    if (!ensureBlocks(p, e, 1, blocksFor(n)))
        return;
    Block* b = first(p, e);
    for (int k = 0; k < n; k++)
    {
        if (k > 0 && (k & 3) == 0)
            b = b->next;
        int v = src.next();
        b->val[k & 3] = v;
        if (v > p->maxvalue)
            p->maxvalue = v;
    }
    // Set after all values are written, so the length never covers unwritten positions.
    len(p, e) = n;
    if (e > p->count)
        p->count = e;
}
} // namespace vsy_cvectimpl

void vsy_CVectInit(vsy_CVect* p)
{
    // vsy_CVectBegin passes its allocation result straight in, so a failed creation is reported
    // here and Begin returns NULL.
    if (!p)
    {
        vut_reportError("CVect", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    // Must precede vsy_CVectDef, which frees whatever the pointers in the object refer to. The 10
    // entries asked for round up to one page of 4096.
    memset(p, 0, sizeof(*p));
    vsy_CVectDef(p, 10);
}

vsy_CVect* vsy_CVectBegin(void)
{
    vsy_CVect* p = (vsy_CVect*)vut_mallocMem(sizeof(vsy_CVect));
    vsy_CVectInit(p);
    return p;
}

void vsy_CVectTerm(vsy_CVect* p)
{
    vsy_cvectimpl::freeAll(p);
    p->ierr = SYS_ERROR_NONE;
}

void vsy_CVectEnd(vsy_CVect* p)
{
    if (!p)
        return;
    vsy_CVectTerm(p);
    vut_freeMem(p);
}

// Reading the code also clears it, so a second call returns SYS_ERROR_NONE unless something failed
// in between.
int vsy_CVectError(vsy_CVect* p)
{
    int code = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return code;
}

void vsy_CVectDef(vsy_CVect* p, int n)
{
    using namespace vsy_cvectimpl;
    // Checked before anything is freed, so a refused size leaves the lists as they were. An
    // accepted one drops them all and also leaves the packed phase. With 0 no slots are made until
    // an entry is first used.
    if (n < 0 || n > maxEntry)
    {
        failIdx(p, "vsy_CVectDef", SYS_ERROR_VALUE, "num= %d", n);
        return;
    }
    freeAll(p);
    if (n > 0)
        expand(p, n);
}

void vsy_CVectClear(vsy_CVect* p)
{
    vsy_CVectDef(p, 1);
}

void vsy_CVectSet(vsy_CVect* p, int e, int n, const int* values)
{
    using namespace vsy_cvectimpl;
    if (!building(p, "vsy_CVectSet") || !validEntry(p, e, "vsy_CVectSet"))
        return;
    if (n < 0)
    {
        failIdx(p, "vsy_CVectSet", SYS_ERROR_VALUE, "num= %d", n);
        return;
    }
    if (!expand(p, e))
        return;
    Reader src = {values, NULL, 0};
    setValues(p, e, n, src);
}

void vsy_CVectSetOne(vsy_CVect* p, int e, int pos, int value)
{
    using namespace vsy_cvectimpl;
    if (!building(p, "vsy_CVectSetOne") || !validEntry(p, e, "vsy_CVectSetOne"))
        return;
    // pos counts from 0. INT_MAX is refused because the new length, pos + 1, must fit an int.
    if (pos < 0 || pos == INT_MAX)
    {
        failIdx(p, "vsy_CVectSetOne", SYS_ERROR_VALUE, "no= %d", pos);
        return;
    }
    if (!expand(p, e))
        return;
    // A deleted entry is treated as empty and comes back to life here.
    int old = len(p, e) < 0 ? 0 : len(p, e);
    if (old == 0)
        len(p, e) = 0;
    if (pos >= old && !ensureBlocks(p, e, blocksFor(old), blocksFor(pos + 1)))
        return;
    // Writing past the end fills the gap with zeros, as reused blocks hold old values. With old
    // length 3 and pos 6, positions 3 to 5 become 0, 6 gets the value and the length becomes 7.
    // Inside the list the loop runs once.
    int start = pos < old ? pos : old;
    Block* b = blockAt(p, e, start);
    for (int k = start; k <= pos; k++)
    {
        if (k > start && (k & 3) == 0)
            b = b->next;
        if (k == pos)
            b->val[k & 3] = value;
        else
            b->val[k & 3] = 0;
    }
    if (pos + 1 > old)
        len(p, e) = pos + 1;
    if (value > p->maxvalue)
        p->maxvalue = value;
    if (e > p->count)
        p->count = e;
}

void vsy_CVectAppend(vsy_CVect* p, int e, int value)
{
    using namespace vsy_cvectimpl;
    if (!building(p, "vsy_CVectAppend") || !validEntry(p, e, "vsy_CVectAppend"))
        return;
    if (!expand(p, e))
        return;
    int n = len(p, e) < 0 ? 0 : len(p, e);
    Block*& t = tail(p, e);
    // A multiple of four means the tail is full. Length 0 is left out because the slot's own block
    // is still free to take values.
    if (n > 0 && (n & 3) == 0)
    {
        Block* b = newBlock(p, t);
        if (!b)
            return;
        t = b;
    }
    t->val[n & 3] = value;
    len(p, e) = n + 1;
    if (value > p->maxvalue)
        p->maxvalue = value;
    if (e > p->count)
        p->count = e;
}

void vsy_CVectReplace(vsy_CVect* p, int e, int no, int value)
{
    using namespace vsy_cvectimpl;
    if (!building(p, "vsy_CVectReplace") || !validEntry(p, e, "vsy_CVectReplace"))
        return;
    if (!expand(p, e))
        return;
    // The entry counts as used from here on, even if no is turned down below.
    if (e > p->count)
        p->count = e;
    if (no < 1)
        return;
    // Unlike pos in vsy_CVectSetOne, no counts from 1. It can't extend a list, and a deleted entry
    // (length -1) refuses every no.
    if (no > len(p, e))
    {
        failIdx(p, "vsy_CVectReplace", SYS_ERROR_OPERATION, "no= %d not yet defined", no);
        return;
    }
    blockAt(p, e, no - 1)->val[(no - 1) & 3] = value;
    /* the inverse needs every stored value within the largest value */
    if (value > p->maxvalue)
        p->maxvalue = value;
}

void vsy_CVectRemove(vsy_CVect* p, int e, int value, int* found)
{
    using namespace vsy_cvectimpl;
    *found = 0;
    if (!building(p, "vsy_CVectRemove") || !validEntry(p, e, "vsy_CVectRemove"))
        return;
    if (!expand(p, e))
        return;
    int n = len(p, e);
    if (n <= 0)
        return;
    /* first occurrence only */
    Block* b = first(p, e);
    int j = 0;
    // j is tested before b is read, since b is NULL once j reaches the end of a list that fills
    // its last block.
    while (j < n && b->val[j & 3] != value)
    {
        if ((++j & 3) == 0)
            b = b->next;
    }
    if (j == n)
        return;
    // Closes the gap by moving later values down one place, across blocks where needed. Removing 8
    // from 7 8 9 10 11 leaves 7 9 10 11.
    for (int i = j; i < n - 1; i++)
    {
        Block* next = ((i + 1) & 3) ? b : b->next;
        b->val[i & 3] = next->val[(i + 1) & 3];
        b = next;
    }
    int m = n - 1;
    // The last block has just become empty, as when 5 values shrink to 4, so it goes back and the
    // tail moves to the block before. At m = 0 the slot's own block stays.
    if (m > 0 && (m & 3) == 0)
    {
        Block* last = blockAt(p, e, m - 1);
        giveBack(p, last->next);
        last->next = NULL;
        tail(p, e) = last;
    }
    len(p, e) = m;
    *found = 1;
}

void vsy_CVectDelete(vsy_CVect* p, int e)
{
    using namespace vsy_cvectimpl;
    if (!building(p, "vsy_CVectDelete") || !validEntry(p, e, "vsy_CVectDelete"))
        return;
    // An entry without a slot has nothing to delete, so no pages are added for it.
    if (e > p->maxindex)
        return;
    deleteEntry(p, e);
}

void vsy_CVectNum(vsy_CVect* p, int e, int* n)
{
    *n = 0;
    if (!vsy_cvectimpl::validEntry(p, e, "vsy_CVectNum"))
        return;
    *n = vsy_cvectimpl::length(p, e);
}

void vsy_CVectGetOne(vsy_CVect* p, int e, int pos, int* value)
{
    using namespace vsy_cvectimpl;
    *value = 0;
    if (!validEntry(p, e, "vsy_CVectGetOne"))
        return;
    // A deleted entry has length -1 and fails this test as well. The caller gets 0, the same as
    // for a stored 0.
    if (pos < 0 || pos >= length(p, e))
        return;
    if (compact(p))
        *value = p->values[p->offsets[e - 1] + pos];
    else
        *value = blockAt(p, e, pos)->val[pos & 3];
}

void vsy_CVectGetN(vsy_CVect* p, int e, int n, int* values)
{
    using namespace vsy_cvectimpl;
    for (int k = 0; k < n; k++)
        values[k] = 0;
    if (!validEntry(p, e, "vsy_CVectGetN"))
        return;
    int m = length(p, e);
    if (m > n)
        m = n;
    Reader r = reader(p, e);
    for (int k = 0; k < m; k++)
        values[k] = r.next();
}

void vsy_CVectMaxNum(const vsy_CVect* p, int* n)
{
    // Starting from 0 keeps the -1 of deleted entries out of the result.
    int m = 0;
    for (int e = 1; e <= p->maxindex; e++)
    {
        int l = vsy_cvectimpl::length(p, e);
        if (l > m)
            m = l;
    }
    *n = m;
}

void vsy_CVectMaxIndex(const vsy_CVect* p, int* n)
{
    *n = p->maxindex;
}

void vsy_CVectCount(const vsy_CVect* p, int* n)
{
    *n = p->count;
}

// The two objects may be in different phases. The slot counts must match as well as the lists, and
// a deleted entry (-1) differs from an empty one (0).
void vsy_CVectEqual(const vsy_CVect* a, const vsy_CVect* b, int* flag)
{
    using namespace vsy_cvectimpl;
    *flag = 0;
    if (a->maxindex != b->maxindex || a->count != b->count)
        return;
    int ma, mb;
    vsy_CVectMaxNum(a, &ma);
    vsy_CVectMaxNum(b, &mb);
    if (ma != mb)
        return;
    for (int e = 1; e <= a->count; e++)
    {
        int n = length(a, e);
        if (n != length(b, e))
            return;
        Reader ra = reader(a, e), rb = reader(b, e);
        for (int k = 0; k < n; k++)
            if (ra.next() != rb.next())
                return;
    }
    *flag = 1;
}

// dst must be in the building phase, src may be in either. dst is not cleared first: its entries
// above src's count stay. Deleted entries arrive as empty lists.
void vsy_CVectCopy(vsy_CVect* dst, const vsy_CVect* src)
{
    using namespace vsy_cvectimpl;
    if (dst == src || !building(dst, "vsy_CVectSet"))
        return;
    for (int e = 1; e <= src->count; e++)
    {
        if (!expand(dst, e))
            return;
        int n = length(src, e);
        setValues(dst, e, n < 0 ? 0 : n, reader(src, e));
    }
}

// values must have room for the whole list; vsy_CVectNum gives its length.
void vsy_CVectGet(vsy_CVect* p, int e, int* n, int* values)
{
    using namespace vsy_cvectimpl;
    *n = 0;
    if (!validEntry(p, e, "vsy_CVectGet"))
        return;
    int m = length(p, e);
    if (m <= 0)
        return;
    Reader r = reader(p, e);
    for (int k = 0; k < m; k++)
        values[k] = r.next();
    *n = m;
}

void vsy_CVectKernel(vsy_CVect* p, int inverse)
{
    using namespace vsy_cvectimpl;
    // A second call does nothing, so an inverse must be asked for in the call that packs. An
    // object with no used entry stays in the building phase.
    if (compact(p) || p->count == 0)
        return;
    /* Values outside 1..largest have no inverse list to go to. */
    if (inverse)
    {
        // Runs before anything is allocated or changed, so a refused value leaves the object in
        // the building phase. It also keeps the inv indexing below in range.
        for (int e = 1; e <= p->maxindex; e++)
        {
            int n = len(p, e);
            Reader r = reader(p, e);
            for (int k = 0; k < n; k++)
            {
                int v = r.next();
                if (v < 1 || v > p->maxvalue)
                {
                    failIdx(p, "vsy_CVectKernel", SYS_ERROR_VALUE, "value= %d", v);
                    return;
                }
            }
        }
    }
    uint64_t* offsets = (uint64_t*)vut_mallocMem(((uint64_t)p->maxindex + 1) * sizeof(uint64_t));
    if (!offsets)
    {
        p->ierr = SYS_ERROR_MEMORY;
        return;
    }
    offsets[0] = 0;
    // Entry e occupies offsets[e - 1] up to but not including offsets[e]. Lengths 2, -1, 3 give
    // offsets 0, 2, 2, 5.
    for (int e = 1; e <= p->maxindex; e++)
    {
        int n = len(p, e);
        offsets[e] = offsets[e - 1] + (uint64_t)(n > 0 ? n : 0);
    }
    uint64_t total = offsets[p->maxindex];
    /* at least one int, since the memory functions refuse 0 bytes */
    int* values = (int*)vut_mallocMem((total ? total : 1) * sizeof(int));
    if (!values)
    {
        vut_freeMem(offsets);
        p->ierr = SYS_ERROR_MEMORY;
        return;
    }
    for (int e = 1; e <= p->maxindex; e++)
    {
        int n = len(p, e);
        Reader r = reader(p, e);
        int* out = values + offsets[e - 1];
        for (int k = 0; k < n; k++)
            out[k] = r.next();
    }
    uint64_t* inv = NULL;
    if (inverse)
    {
        // First holds the number of times each value occurs, with index 0 spare so that value v
        // can use v - 1.
        inv = (uint64_t*)vut_mallocMem(((uint64_t)p->maxvalue + 1) * sizeof(uint64_t));
        if (!inv)
        {
            vut_freeMem(values);
            vut_freeMem(offsets);
            p->ierr = SYS_ERROR_MEMORY;
            return;
        }
        memset(inv, 0, ((size_t)p->maxvalue + 1) * sizeof(uint64_t));
        for (uint64_t k = 0; k < total; k++)
            inv[values[k]]++;
    }

    /* building storage goes before the inverse is filled, to keep the peak low */
    int maxindex = p->maxindex, count = p->count, maxvalue = p->maxvalue;
    // freeAll also zeroes maxindex, count and maxvalue, hence the saved copies, and frees offsets
    // and values, so the new arrays are attached only afterwards.
    freeAll(p);
    p->maxindex = maxindex;
    p->count = count;
    p->maxvalue = maxvalue;
    p->offsets = offsets;
    p->values = values;
    if (!inv)
        return;

    // Running sums turn the counts into list ends: with lists {2, 3} and {3}, the counts 0, 0, 1,
    // 2 become 0, 0, 1, 3.
    for (int v = 1; v <= maxvalue; v++)
        inv[v] += inv[v - 1];
    int* invvalues = (int*)vut_mallocMem((inv[maxvalue] ? inv[maxvalue] : 1) * sizeof(int));
    // The packed lists are already in place and stay readable; only the inverse is missing.
    if (!invvalues)
    {
        vut_freeMem(inv);
        p->ierr = SYS_ERROR_MEMORY;
        return;
    }
    /* inv[v-1] serves as the fill cursor of v's list and ends at inv[v];
       shifting back afterwards restores the starts */
    for (int e = 1; e <= maxindex; e++)
        for (uint64_t k = offsets[e - 1]; k < offsets[e]; k++)
            invvalues[inv[values[k] - 1]++] = e;
    // Runs downward so that each cursor is read before it is overwritten. For lists {2, 3} and {3}
    // the cursors end as 0, 1, 3, 3 and shift back to 0, 0, 1, 3, with invvalues 1, 1, 2. Entries
    // come out ascending, and a value repeated in one list repeats its entry.
    for (int v = maxvalue; v >= 1; v--)
        inv[v] = inv[v - 1];
    inv[0] = 0;
    p->invoffsets = inv;
    p->invvalues = invvalues;
}

void vsy_CVectGetPtr(vsy_CVect* p, int e, int* n, int** ptr)
{
    using namespace vsy_cvectimpl;
    *n = 0;
    *ptr = NULL;
    if (!validEntry(p, e, "vsy_CVectGetPtr"))
        return;
    // Before packing there is no contiguous list to point to, so the result is 0 and NULL without
    // an error. Otherwise the pointer leads into the object's own array and ends with it at the
    // next vsy_CVectDef, vsy_CVectClear or vsy_CVectTerm.
    if (!compact(p) || e > p->maxindex)
        return;
    *n = (int)(p->offsets[e] - p->offsets[e - 1]);
    *ptr = p->values + p->offsets[e - 1];
}

void vsy_CVectGetInverse(const vsy_CVect* p, int value, int* n, int* entries)
{
    int* ptr;
    // Sets the count to 0 when there is no inverse or no such value, so the copy loop then does
    // nothing.
    vsy_CVectGetInversePtr(p, value, n, &ptr);
    for (int k = 0; k < *n; k++)
        entries[k] = ptr[k];
}

void vsy_CVectGetInversePtr(const vsy_CVect* p, int value, int* n, int** ptr)
{
    *n = 0;
    *ptr = NULL;
    // A value outside the range is answered with 0 and NULL, not reported as an error.
    if (!p->invoffsets || value < 1 || value > p->maxvalue)
        return;
    *n = (int)(p->invoffsets[value] - p->invoffsets[value - 1]);
    *ptr = p->invvalues + p->invoffsets[value - 1];
}

void vsy_CVectPrint(const vsy_CVect* p)
{
    using namespace vsy_cvectimpl;
    FILE* out = vut_getErrorFile();
    fprintf(out, "\n CVect Object:\n");
    fprintf(out, " maxindex = %d\n", p->maxindex);
    fprintf(out, " count    = %d\n", p->count);
    int last = p->count < p->maxindex ? p->count : p->maxindex;
    for (int e = 1; e <= last; e++)
    {
        int n = length(p, e);
        // Seen only while building; after packing, deleted entries have length 0 and are skipped
        // like empty ones.
        if (n < 0)
        {
            fprintf(out, "%d deleted\n", e);
            continue;
        }
        if (n == 0)
            continue;
        fprintf(out, "nix[%d]= %d, ", e, n);
        Reader r = reader(p, e);
        for (int k = 0; k < n; k++)
            fprintf(out, "%d ", r.next());
        fprintf(out, "\n");
    }
}
