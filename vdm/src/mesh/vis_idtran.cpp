/*
 * Keeps a list of ids at indices 1..nument, each with an optional sub-entity number, in one of
 * four storage modes: one id for all, consecutive ids from offset, an ascending array or an
 * unsorted array. Writes go through vis_IdTranSetId, which stays in the first two modes while the
 * ids allow it and otherwise fills an array. Sorting and the id-to-index lookup are made when a
 * query needs them; a write marks the sort stale but updates an existing lookup in place. Entries
 * between setent and nument read as 0, and failures are kept in ierr until vis_IdTranError fetches
 * them.
 */
#include "vis_idtran.h"

#include "vis_group.h"
#include "vis_uprop.h"
#include "vut_err.h"
#include "vut_grow.h"
#include "vut_mem.h"
#include "vut_sort.h"

#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace vis_idtranimpl
{
// Sizes in blocks of the lookup's pointer table. A block covers 65536 ids, so 16 blocks reach id
// 1048575, and the last size exceeds the highest block number of a non-negative int, 32767.
const int STEPS[4] = {16, 256, 4096, 65536};

// Used alone where the list is const, since such a function cannot store ierr. Formats with a
// single %d simply ignore b.
void report(const char* name, int code, const char* format, int a, int b = 0)
{
    // A longer message is cut at 95 characters by snprintf, not written past the buffer.
    char text[96];
    snprintf(text, sizeof(text), format, a, b);
    vut_reportError(name, code, text);
}

// Stores the code before reporting, so the caller can still fetch it with vis_IdTranError. A later
// failure replaces an earlier one that was not fetched.
void fail(vis_IdTran* t, const char* name, int code, const char* format, int a, int b = 0)
{
    t->ierr = code;
    report(name, code, format, a, b);
}

/* the id of entry i without checks: 0 outside 1..setent */
int idAt(const vis_IdTran* t, int i)
{
    if (i < 1 || i > t->setent)
        return 0;
    // The arithmetic modes compute the id instead of reading it: with offset 10, entry 3 of mode 1
    // is 10 + 3 - 1 = 12. The sum is formed in 64 bits so that the step before the -1 cannot
    // overflow.
    switch (t->sorttype)
    {
    case 0:
        return t->offset;
    case 1:
        return (int)((int64_t)t->offset + i - 1);
    default:
        return i <= t->maxent ? t->ids[i] : 0;
    }
}

// Takes the address of the pointer so that it ends up NULL; freeing the same field twice is then
// harmless, which the clearing functions rely on.
void freeBlock(int** p)
{
    if (*p)
        vut_freeMem(*p);
    *p = NULL;
}

// Drops the whole id-to-index lookup. With indexed at 0 the next query by id builds it again from
// the entries, so this is also the way to discard a lookup that no longer matches them.
void freeLookup(vis_IdTran* t)
{
    for (int k = 0; k < t->nblock; k++)
        freeBlock(&t->blocks[k]);
    if (t->blocks)
        vut_freeMem(t->blocks);
    t->blocks = NULL;
    t->nblock = 0;
    // storeSlot starts its search for a table size at blockstep + 1, so -1 makes it begin with the
    // smallest one.
    t->blockstep = -1;
    t->indexed = 0;
}

// Releases the sorted copies but leaves isort alone; the callers set that flag themselves.
void freeSorted(vis_IdTran* t)
{
    freeBlock(&t->sortids);
    freeBlock(&t->sortins);
}

/* Both arrays to hold index n by the growth rule, new entries 0; maxent
   changes only when every array has grown. */
bool grow(vis_IdTran* t, int n, const char* name, const char* text)
{
    int newcap = t->maxent;
    int* arrays[2] = {t->ids, t->entids};
    for (int a = 0; a < 2; a++)
    {
        if (!arrays[a])
            continue;
        // The new address is stored back right after each array has grown, because the growth may
        // move the block. If the second array then fails, the first is merely larger than maxent
        // says.
        void* p = arrays[a];
        int cap = t->maxent, err = 0;
        vut_growInt(n, &cap, &p, &err);
        if (err)
        {
            vis_idtranimpl::fail(t, name, SYS_ERROR_MEMORY, text, 0);
            return false;
        }
        if (a == 0)
            t->ids = (int*)p;
        else
            t->entids = (int*)p;
        // Clears entries maxent + 1 to cap. Going from 4 to 10, for example, clears the six
        // entries 5..10, so indices skipped by the caller read as 0.
        if (cap > t->maxent)
            memset((int*)p + (int64_t)t->maxent + 1, 0,
                   (size_t)((int64_t)cap - t->maxent) * sizeof(int));
        newcap = cap;
    }
    t->maxent = newcap;
    return true;
}

/* Exactly n entries in both arrays (the sort step trims with this). */
bool resizeExact(vis_IdTran* t, int n, const char* name)
{
    // ids and entids share the one capacity maxent, so both must be brought to the same size.
    int* arrays[2] = {t->ids, t->entids};
    for (int a = 0; a < 2; a++)
    {
        if (!arrays[a])
            continue;
        // One int more than n, because entries count from 1 and element 0 is a spare.
        int* p = (int*)vut_reallocMem(arrays[a], ((uint64_t)n + 1) * sizeof(int));
        if (!p)
        {
            vis_idtranimpl::fail(t, name, SYS_ERROR_MEMORY, "Realloc ids", 0);
            return false;
        }
        for (int64_t i = (int64_t)t->maxent + 1; i <= n; i++)
            p[i] = 0;
        if (a == 0)
            t->ids = p;
        else
            t->entids = p;
    }
    t->maxent = n;
    return true;
}

/* storage state of entries 1..nument: 0 equal, 1 consecutive, 2 ascending,
   3 unsorted */
int deriveState(const vis_IdTran* t)
{
    // Zero or one entry counts as equal. The state then moves on with the first pair that breaks
    // it: 5,6,7 gives 1, 5,6,8 gives 2 and 5,6,4 gives 3, where the scan stops.
    int state = 0;
    for (int i = 2; i <= t->nument && state != 3; i++)
    {
        int p = vis_idtranimpl::idAt(t, i - 1), c = vis_idtranimpl::idAt(t, i);
        if (state == 0)
        {
            if (c == p)
                continue;
            // A consecutive run can start just at the second entry. In 5,5,6 the step of one comes
            // too late, as offset + i - 1 would not give the repeated 5, so that list is
            // ascending.
            if (i == 2 && (int64_t)c == (int64_t)p + 1)
                state = 1;
            else
                state = c < p ? 3 : 2;
        }
        else if (state == 1)
        {
            if ((int64_t)c != (int64_t)p + 1)
                state = c < p ? 3 : 2;
        }
        else if (c < p)
            state = 3;
    }
    return state;
}

/* Modes 0 and 1 release the array; sub-entity numbers stay. */
void applyState(vis_IdTran* t, int state)
{
    if (state <= 1)
    {
        // The first id must be read before the array is released, since it is all that the
        // arithmetic modes keep besides the count.
        t->offset = vis_idtranimpl::idAt(t, 1);
        freeBlock(&t->ids);
        // With sub-entity numbers present, maxent still describes the capacity of entids and must
        // survive.
        if (!t->entids)
            t->maxent = 0;
    }
    t->sorttype = state;
}

// Brings the storage mode up to date and, for unsorted ids, makes a sorted copy beside the
// entries. The entries keep their order, so indices held by callers stay valid. isort is set at
// the very end, so a failed step is tried again by the next query.
bool sortStep(vis_IdTran* t, const char* name)
{
    freeSorted(t);
    // Trims the arrays to nument. Modes without an id array skip this, and their sub-entity array
    // keeps its size.
    if (t->ids && t->maxent != t->nument && !resizeExact(t, t->nument, name))
        return false;
    // The arithmetic modes are exact by construction and need no scan.
    if (t->sorttype >= 2)
    {
        int state = deriveState(t);
        if (state == 3)
        {
            int n = t->nument;
            t->sortids = (int*)vut_mallocMem(((uint64_t)n + 1) * sizeof(int));
            t->sortins = (int*)vut_mallocMem(((uint64_t)n + 1) * sizeof(int));
            if (!t->sortids || !t->sortins)
            {
                freeSorted(t);
                vis_idtranimpl::fail(t, name, SYS_ERROR_MEMORY, "Malloc sort", 0);
                return false;
            }
            for (int k = 0; k < n; k++)
            {
                // sortins carries the zero-based position of each id through the sort. Ids 7,3,5
                // become sortids 3,5,7 with sortins 1,2,0, so the entry of sortids[p] is
                // sortins[p] + 1.
                t->sortids[k] = vis_idtranimpl::idAt(t, k + 1);
                t->sortins[k] = k;
            }
            vut_heapSortInt(n, t->sortids, t->sortins);
        }
        applyState(t, state);
    }
    t->isort = 1;
    return true;
}

// Queries that need order call this first. A run of queries without writes between them pays for
// one sort.
bool ensureSorted(vis_IdTran* t, const char* name)
{
    return t->isort || sortStep(t, name);
}

/* slot of id in the reverse lookup, made on demand */
bool storeSlot(vis_IdTran* t, int id, int index, const char* name)
{
    // The upper bits of the id pick a block and the lower 16 a slot in it: id 70000 is block 1,
    // slot 4464. The id must not be negative, as the block number would be too; callers refuse
    // such ids beforehand.
    int k = id >> 16;
    if (k >= t->nblock)
    {
        int step = t->blockstep + 1;
        while (STEPS[step] <= k)
            step++;
        // The table grows in the steps of STEPS, straight to the first size that holds block k.
        // The blocks themselves stay where they are; their pointers alone are moved.
        int** b = (int**)vut_reallocMem(t->blocks, (uint64_t)STEPS[step] * sizeof(int*));
        if (!b)
        {
            vis_idtranimpl::fail(t, name, SYS_ERROR_MEMORY, "", 0);
            // A lookup missing one id would give wrong answers, so the whole of it is dropped.
            // indexed falls to 0 and a later query starts over.
            freeLookup(t);
            return false;
        }
        for (int j = t->nblock; j < STEPS[step]; j++)
            b[j] = NULL;
        t->blocks = b;
        t->nblock = STEPS[step];
        t->blockstep = step;
    }
    // Blocks are allocated just for the id ranges in use, which keeps widely scattered ids
    // affordable.
    if (!t->blocks[k])
    {
        t->blocks[k] = (int*)vut_mallocMem(65536 * sizeof(int));
        if (!t->blocks[k])
        {
            vis_idtranimpl::fail(t, name, SYS_ERROR_MEMORY, "", 0);
            freeLookup(t);
            return false;
        }
        // Slot value 0 means that no entry has the id, which works because entries count from 1.
        memset(t->blocks[k], 0, 65536 * sizeof(int));
    }
    // A repeated id overwrites its slot, so the entry stored last is the one found.
    t->blocks[k][id & 65535] = index;
    return true;
}

// Returns 0 for an id without a slot. The sign test comes before the table access, since a
// negative id would give a negative block number.
int slotOf(const vis_IdTran* t, int id)
{
    int k = id >> 16;
    if (id < 0 || k >= t->nblock || !t->blocks[k])
        return 0;
    return t->blocks[k][id & 65535];
}

// Makes the reverse lookup from scratch. Modes 0 and 1 succeed without one, leaving indexed at 0,
// because indexOf computes their answer.
bool buildIndex(vis_IdTran* t, const char* name)
{
    freeLookup(t);
    if (t->sorttype < 2)
        return true;
    // The stored mode may be out of date after writes. Deriving it again can turn the array into
    // an arithmetic mode, and then no table is needed.
    applyState(t, deriveState(t));
    if (t->sorttype < 2)
        return true;
    for (int i = 1; i <= t->nument; i++)
    {
        int id = vis_idtranimpl::idAt(t, i);
        // A negative id has no slot, so one such entry makes the whole build fail.
        if (id < 0)
        {
            freeLookup(t);
            vis_idtranimpl::fail(t, name, SYS_ERROR_VALUE, "id= %d", id);
            return false;
        }
        if (!storeSlot(t, id, i, name))
            return false;
    }
    // Set after the last entry, so a lookup counts as usable when it is complete.
    t->indexed = 1;
    return true;
}

// For arrays this relies on a finished lookup. In mode 0 the first entry stands for all; in mode 1
// the index follows from the distance, so offset 10 and id 12 give entry 3.
int indexOf(const vis_IdTran* t, int id)
{
    if (id < 0)
        return 0;
    switch (t->sorttype)
    {
    case 0:
        return id == t->offset && t->setent >= 1 ? 1 : 0;
    case 1:
        // The end of the range is computed in 64 bits, as offset + setent can pass the int limit.
        if (id >= t->offset && (int64_t)id < (int64_t)t->offset + t->setent)
            return (int)((int64_t)id - t->offset + 1);
        return 0;
    default:
        return slotOf(t, id);
    }
}

/* all entries holding id: the hit first, then equal neighbours below it,
   then above it; indices may be NULL to count only */
int findAll(const vis_IdTran* t, int id, int* indices)
{
    int num = 0;
    // Here each set entry holds the same id, so the answer is all of 1..setent or nothing.
    if (t->sorttype == 0)
    {
        if (id != t->offset)
            return 0;
        for (int i = 1; i <= t->setent; i++)
            if (indices)
                indices[num++] = i;
            else
                num++;
        return num;
    }
    if (t->sorttype == 1)
    {
        int i = indexOf(t, id);
        if (i && indices)
            indices[0] = i;
        return i ? 1 : 0;
    }
    /* the ascending ids are those of entries 1..nument: entry 0 does not
       belong to the order */
    const int* a = t->sorttype == 2 ? t->ids + 1 : t->sortids;
    int n = t->nument, pos = -1;
    // The search may land anywhere inside a run of equal ids, hence the walks down and up from the
    // hit below.
    vut_bsearchInt(n, a, id, &pos);
    if (pos < 0)
        return 0;
    auto put = [&](int p)
    {
        // Both cases turn a zero-based position into an entry number; for an unsorted list the
        // position first goes through sortins.
        int index = t->sorttype == 2 ? p + 1 : t->sortins[p] + 1;
        if (indices)
            indices[num] = index;
        num++;
    };
    put(pos);
    for (int p = pos - 1; p >= 0 && a[p] == id; p--)
        put(p);
    for (int p = pos + 1; p < n && a[p] == id; p++)
        put(p);
    return num;
}
} // namespace vis_idtranimpl

// Expects raw memory or an object after vis_IdTranTerm: the fields are overwritten without
// releasing what they point to.
void vis_IdTranInit(vis_IdTran* t)
{
    if (!t)
    {
        vut_reportError("IdTran", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    // Must come before vis_IdTranDef, which clears the list and would otherwise free leftover
    // pointer values.
    memset(t, 0, sizeof(*t));
    t->blockstep = -1;
    vis_IdTranDef(t, 0);
}

// A failed allocation is reported by vis_IdTranInit, which accepts NULL, and the caller gets NULL
// back.
vis_IdTran* vis_IdTranBegin(void)
{
    vis_IdTran* t = (vis_IdTran*)vut_mallocMem(sizeof(vis_IdTran));
    vis_IdTranInit(t);
    return t;
}

// Releases what the list allocated for itself. The user pointer and uprop are not touched;
// vis_IdTranFreeUProp ends the latter and has to be called before the object goes away.
void vis_IdTranTerm(vis_IdTran* t)
{
    vis_IdTranClear(t);
    vis_idtranimpl::freeBlock((int**)&t->name);
}

// For objects from vis_IdTranBegin, as the object itself is freed too; one initialised in place
// takes vis_IdTranTerm instead.
void vis_IdTranEnd(vis_IdTran* t)
{
    if (!t)
        return;
    vis_IdTranTerm(t);
    vut_freeMem(t);
}

// Reading the code also resets it, so a second call returns SYS_ERROR_NONE unless something failed
// in between.
int vis_IdTranError(vis_IdTran* t)
{
    int code = t->ierr;
    t->ierr = SYS_ERROR_NONE;
    return code;
}

// Starts an empty list of nument entries that read as 0 until set. A negative count is refused
// before the old contents are touched.
void vis_IdTranDef(vis_IdTran* t, int nument)
{
    if (nument < 0)
    {
        vis_idtranimpl::fail(t, "vis_IdTranDef", SYS_ERROR_VALUE, "nument= %d", nument);
        return;
    }
    t->nument = nument;
    vis_IdTranClear(t);
}

// Empties the list but keeps nument, the name, the types and the caller's values. setent at 0 is
// what makes the entries read as 0.
void vis_IdTranClear(vis_IdTran* t)
{
    vis_idtranimpl::freeBlock(&t->ids);
    vis_idtranimpl::freeBlock(&t->entids);
    vis_idtranimpl::freeSorted(t);
    vis_idtranimpl::freeLookup(t);
    t->maxent = 0;
    t->setent = 0;
    t->sorttype = 0;
    t->offset = 0;
    t->isort = 0;
}

void vis_IdTranInq(const vis_IdTran* t, int* nument)
{
    *nument = t->nument;
}

// Accepts parent 1 with child 0, and parent 4 with child 0, 2 or 3. Both checks run before either
// field is stored, so a refused pair changes nothing but ierr.
void vis_IdTranSetEntType(vis_IdTran* t, int parenttype, int childtype)
{
    if (parenttype != 1 && parenttype != 4)
    {
        vis_idtranimpl::fail(t, "vis_IdTranSetEntType", SYS_ERROR_ENUM, "parenttype= %d",
                             parenttype);
        return;
    }
    if (childtype != 0 && !(parenttype == 4 && (childtype == 2 || childtype == 3)))
    {
        vis_idtranimpl::fail(t, "vis_IdTranSetEntType", SYS_ERROR_ENUM, "childtype= %d", childtype);
        return;
    }
    t->enttype = parenttype;
    t->subtype = childtype;
}

void vis_IdTranGetEntType(const vis_IdTran* t, int* parenttype, int* childtype)
{
    *parenttype = t->enttype;
    *childtype = t->subtype;
}

void vis_IdTranSetName(vis_IdTran* t, const char* name)
{
    // The buffer is allocated once at full size and reused for later names.
    if (!t->name)
    {
        t->name = (char*)vut_mallocMem(81);
        if (!t->name)
        {
            t->ierr = SYS_ERROR_MEMORY;
            vut_reportError("vis_IdTranSetName", SYS_ERROR_MEMORY, "Malloc name");
            return;
        }
    }
    strncpy(t->name, name, 80);
    // strncpy writes no terminator when the name has 80 characters or more.
    t->name[80] = 0;
}

// The caller's buffer needs room for 81 characters. A list without a name gives an empty string.
void vis_IdTranGetName(const vis_IdTran* t, char* name)
{
    strcpy(name, t->name ? t->name : "");
}

void vis_IdTranSetTag(vis_IdTran* t, int tag)
{
    t->tag = tag;
}
void vis_IdTranGetTag(const vis_IdTran* t, int* tag)
{
    *tag = t->tag;
}
void vis_IdTranSetMark(vis_IdTran* t, int mark)
{
    t->mark = mark;
}
void vis_IdTranGetMark(const vis_IdTran* t, int* mark)
{
    *mark = t->mark;
}
void vis_IdTranSetListType(vis_IdTran* t, int type)
{
    t->type = type;
}
void vis_IdTranGetListType(const vis_IdTran* t, int* type)
{
    *type = t->type;
}
// Another way to set the same field as vis_IdTranSetListType.
void vis_IdTranSetType(vis_IdTran* t, int type)
{
    vis_IdTranSetListType(t, type);
}
void vis_IdTranSetSpec(vis_IdTran* t, int spec)
{
    t->spec = spec;
}
void vis_IdTranGetSpec(const vis_IdTran* t, int* spec)
{
    *spec = t->spec;
}

void vis_IdTranSetQualCode(vis_IdTran* t, int code)
{
    t->qualcode = code;
}

void vis_IdTranGetQualCode(const vis_IdTran* t, int* code)
{
    *code = t->qualcode;
}
void vis_IdTranSetUser(vis_IdTran* t, void* user)
{
    t->user = user;
}
void vis_IdTranGetUser(const vis_IdTran* t, void** user)
{
    *user = t->user;
}
// Stores the pointer without ending a uprop set before; call vis_IdTranFreeUProp first if that one
// is no longer wanted.
void vis_IdTranSetUProp(vis_IdTran* t, struct vis_UProp* uprop)
{
    t->uprop = uprop;
}
void vis_IdTranGetUProp(const vis_IdTran* t, struct vis_UProp** uprop)
{
    *uprop = t->uprop;
}

// The pointer is cleared afterwards, so calling this twice is harmless.
void vis_IdTranFreeUProp(vis_IdTran* t)
{
    if (t->uprop)
        vis_UPropEnd(t->uprop);
    t->uprop = NULL;
}

void vis_IdTranEndUProp(vis_IdTran* t)
{
    vis_IdTranFreeUProp(t);
}

// Sets one entry, extending the list when index lies beyond it. nument and setent change after the
// allocations have succeeded, so a failure leaves the counts as they were. Setting an id also
// resets the entry's sub-entity number, so vis_IdTranSetEnt has to follow this call, not precede
// it.
void vis_IdTranSetId(vis_IdTran* t, int index, int id)
{
    const char* fn = "vis_IdTranSetId";
    if (index < 1)
    {
        vis_idtranimpl::fail(t, fn, SYS_ERROR_VALUE, "index= %d", index);
        return;
    }
    // Negative ids are allowed as long as no lookup exists, because the lookup has no slot for
    // them.
    if (t->indexed && id < 0)
    {
        vis_idtranimpl::fail(t, fn, SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    int nument = index > t->nument ? index : t->nument;
    int prior = t->setent;
    // Read now, while the old storage mode still applies; the lookup update at the end needs the
    // replaced id.
    int old = vis_idtranimpl::idAt(t, index);
    int oldoffset = t->offset, oldtype = t->sorttype;
    // Tries to go on without an array. Adding 7, 8, 9 to an empty list stores offset 7, then
    // switches to mode 1 on the 8, and the 9 fits because 7 + 3 - 1 = 9. A following 12 does not
    // fit and forces the array.
    if (!t->ids)
    {
        bool keep = false;
        if (t->sorttype == 0)
        {
            // The first id fixes the offset. After that mode 0 accepts one more equal id at the
            // end, or a second id that is one higher.
            if (prior == 0 && index == 1)
            {
                t->offset = id;
                keep = true;
            }
            else if (index == prior + 1 && id == t->offset)
                keep = true;
            else if (index == prior + 1 && prior == 1 && (int64_t)id == (int64_t)t->offset + 1)
            {
                t->sorttype = 1;
                keep = true;
            }
        }
        else if (index <= prior + 1 && (int64_t)id == (int64_t)t->offset + index - 1)
            keep = true;
        if (!keep)
        {
            // An existing entids array dictates the size, since both arrays share maxent.
            // Otherwise room is made for the whole nument at once, which spares growing entry by
            // entry.
            int cap = t->maxent == 0 ? nument : t->maxent;
            int* p = (int*)vut_mallocMem(((uint64_t)cap + 1) * sizeof(int));
            if (!p)
            {
                vis_idtranimpl::fail(t, fn, SYS_ERROR_MEMORY, "Malloc ids", 0);
                return;
            }
            memset(p, 0, ((size_t)cap + 1) * sizeof(int));
            // Writes out the ids that were computed so far; offset and the old mode are still in
            // place for idAt.
            for (int i = 1; i <= prior && i <= cap; i++)
                p[i] = vis_idtranimpl::idAt(t, i);
            t->ids = p;
            t->maxent = cap;
            // Stands for an array whose order has not been checked. isort is cleared below, and
            // the sort step or the lookup build derives the true mode.
            t->sorttype = 2;
        }
    }
    if ((t->ids || t->entids) && t->maxent < index &&
        !vis_idtranimpl::grow(t, index, fn, "Realloc ids"))
    {
        /* the value is not stored: an arithmetic mode stays as it was */
        if (!t->ids)
        {
            t->offset = oldoffset;
            t->sorttype = oldtype;
        }
        return;
    }
    if (t->ids)
        t->ids[index] = id;
    // The old number belonged to the replaced id.
    if (t->entids)
        t->entids[index] = 0;
    t->nument = nument;
    if (index > t->setent)
        t->setent = index;
    // The sorted copies no longer match; they stay allocated until the next sort step replaces
    // them.
    t->isort = 0;
    if (t->indexed)
    {
        /* the replaced id no longer finds this entry */
        if (index <= prior && old != id && old >= 0 && vis_idtranimpl::slotOf(t, old) == index)
            t->blocks[old >> 16][old & 65535] = 0;
        // Done after the old slot is cleared, so that storing an unchanged id does not erase
        // itself.
        vis_idtranimpl::storeSlot(t, id, index, fn);
    }
}

// Replaces the list with copies of the caller's arrays, which stay the caller's. nos may be NULL
// for a list without sub-entity numbers.
void vis_IdTranSetIdEnts(vis_IdTran* t, int n, const int* ids, const int* nos)
{
    const char* fn = "vis_IdTranSetIdEnts";
    if (n < 0)
    {
        vis_idtranimpl::fail(t, fn, SYS_ERROR_VALUE, "n= %d", n);
        return;
    }
    /* the whole list at once: the arrays are filled in one pass instead of
       entry by entry; a failed allocation keeps the list as it was */
    if (n == 0)
    {
        vis_IdTranClear(t);
        t->nument = 0;
        return;
    }
    uint64_t bytes = ((uint64_t)n + 1) * sizeof(int);
    int* p = (int*)vut_mallocMem(bytes);
    // Not attempted when the first allocation failed, so the cleanup below has at most one block
    // to release.
    int* e = p && nos ? (int*)vut_mallocMem(bytes) : NULL;
    if (!p || (nos && !e))
    {
        if (p)
            vut_freeMem(p);
        vis_idtranimpl::fail(t, fn, SYS_ERROR_MEMORY, "Malloc ids", 0);
        return;
    }
    // The caller's arrays start at 0 and the entries at 1.
    memcpy(p + 1, ids, (size_t)n * sizeof(int));
    if (e)
        memcpy(e + 1, nos, (size_t)n * sizeof(int));
    // From here p and e belong to the list.
    vis_IdTranTakeIdEnts(t, n, p, e);
}

// Adds after the last entry set, not after nument: on a fresh list defined with 10 entries the
// first call fills entry 1.
void vis_IdTranAddId(vis_IdTran* t, int id)
{
    vis_IdTranSetId(t, t->setent + 1, id);
}

// Goes id by id until the list is in mode 1, then takes the rest in one step. For 100 and n = 1000
// on an empty list, two calls set up offset 100, and the remaining 998 ids just raise setent.
void vis_IdTranAddIdRange(vis_IdTran* t, int first, int n)
{
    for (int k = 0; k < n; k++)
    {
        const int64_t id = (int64_t)first + k;
        /* a list of consecutive ids held as its first id and count, to
           which the rest continue: only the count changes */
        if (!t->ids && !t->entids && !t->indexed && t->sorttype == 1 &&
            id == (int64_t)t->offset + t->setent && (int64_t)t->setent + (n - k) <= INT_MAX &&
            id + (n - k) - 1 <= INT_MAX)
        {
            // The condition above has made sure that neither the count nor the last id passes
            // INT_MAX.
            t->setent += n - k;
            if (t->setent > t->nument)
                t->nument = t->setent;
            t->isort = 0;
            return;
        }
        vis_IdTranAddId(t, (int)id);
    }
}

// Takes no array, whatever the length: mode 0 with setent raised to nument is enough.
void vis_IdTranSetAllId(vis_IdTran* t, int id)
{
    int nument = t->nument;
    vis_IdTranClear(t);
    t->nument = nument;
    t->offset = id;
    t->setent = nument;
}

// An index above the last set entry is no error and gives 0. A refused index leaves the caller's
// value untouched.
void vis_IdTranGetId(const vis_IdTran* t, int index, int* id)
{
    if (index < 1)
    {
        vis_idtranimpl::report("vis_IdTranGetId", SYS_ERROR_VALUE, "index= %d", index);
        return;
    }
    *id = vis_idtranimpl::idAt(t, index);
}

// Checks all indices before writing, so a bad one leaves the caller's ids array unchanged.
void vis_IdTranGetIds(const vis_IdTran* t, int n, const int* indices, int* ids)
{
    for (int k = 0; k < n; k++)
        if (indices[k] < 1)
        {
            vis_idtranimpl::report("vis_IdTranGetIds", SYS_ERROR_VALUE, "indices[%d]= %d", k,
                                   indices[k]);
            return;
        }
    for (int k = 0; k < n; k++)
        ids[k] = vis_idtranimpl::idAt(t, indices[k]);
}

// Gives direct access to the ids, with entry 1 at ptr[0]. An arithmetic list is first written out
// as an array. The pointer holds until a call resizes or releases the array; a sort step can do
// either. On failure neither output is set.
void vis_IdTranPtrIds(vis_IdTran* t, int* n, int** ptr)
{
    if (!t->ids)
    {
        int cap = t->maxent == 0 ? t->nument : t->maxent;
        if (cap < t->nument)
            cap = t->nument;
        int* p = (int*)vut_mallocMem(((uint64_t)cap + 1) * sizeof(int));
        if (!p)
        {
            vis_idtranimpl::fail(t, "vis_IdTranPtrIds", SYS_ERROR_MEMORY, "Malloc ids", 0);
            return;
        }
        // maxent will describe both arrays, so entids has to reach the new capacity as well.
        if (t->entids && cap > t->maxent)
        {
            int* e = (int*)vut_reallocMem(t->entids, ((uint64_t)cap + 1) * sizeof(int));
            if (!e)
            {
                vut_freeMem(p);
                vis_idtranimpl::fail(t, "vis_IdTranPtrIds", SYS_ERROR_MEMORY, "Malloc ids", 0);
                return;
            }
            for (int i = t->maxent + 1; i <= cap; i++)
                e[i] = 0;
            t->entids = e;
        }
        memset(p, 0, ((size_t)cap + 1) * sizeof(int));
        bool ascending = true;
        for (int i = 1; i <= t->nument; i++)
        {
            p[i] = vis_idtranimpl::idAt(t, i);
            if (i > 1 && p[i] < p[i - 1])
                ascending = false;
        }
        t->ids = p;
        t->maxent = cap;
        // Equal or consecutive ids are still entered as ascending here, because modes 0 and 1
        // would mean there is no array.
        t->sorttype = ascending ? 2 : 3;
        t->isort = 0;
    }
    *n = t->nument;
    *ptr = t->ids + 1;
}

// Reads a list where -1 introduces an end and -2 a step: 1 -1 9 -2 3 5 gives visit(1, 9, 3) and
// then visit(5, 5, 1). Returns 0 at the first malformed group; the groups before it have been
// visited by then.
int vis_IdTranWalkThruBy(int n, const int* values,
                         void (*visit)(int first, int last, int step, void* data), void* data)
{
    int i = 0;
    while (i < n)
    {
        int id = values[i];
        bool bad = id <= 0;
        int last = id, step = 1;
        int used = 1;
        if (!bad && i + 1 < n && values[i + 1] == -1)
        {
            // The end must be present and not below the start; this also rejects another marker in
            // its place.
            bad = i + 2 >= n || values[i + 2] < id;
            if (!bad)
            {
                last = values[i + 2];
                used = 3;
                if (i + 3 < n && values[i + 3] == -2)
                {
                    // A step of 0 or less is refused, since a visitor counting up by it would not
                    // reach the end.
                    bad = i + 4 >= n || values[i + 4] <= 0;
                    if (!bad)
                    {
                        step = values[i + 4];
                        used = 5;
                    }
                }
            }
        }
        if (bad)
        {
            vut_reportError("vis_IdTranAddThruByIds", SYS_ERROR_VALUE, "Improper ThruBy");
            return 0;
        }
        visit(id, last, step, data);
        // Skips the values consumed: 1 for a single id, 3 with an end, 5 with a step as well.
        i += used;
    }
    return 1;
}

void vis_IdTranAddThruByIds(vis_IdTran* t, int n, const int* values)
{
    vis_IdTranWalkThruBy(
        n, values,
        [](int first, int last, int step, void* data)
        {
            // The 64-bit counter can pass last even when that is the largest int. 1 to 9 by 3 adds
            // 1, 4 and 7.
            for (int64_t v = first; v <= last; v += step)
                vis_IdTranAddId((vis_IdTran*)data, (int)v);
        },
        t);
}

// The entry must lie within nument and already hold a non-zero id. The number array is made on the
// first call, with all other entries at 0.
void vis_IdTranSetEnt(vis_IdTran* t, int index, int no)
{
    const char* fn = "vis_IdTranSetEnt";
    if (index < 1 || index > t->nument)
    {
        vis_idtranimpl::fail(t, fn, SYS_ERROR_VALUE, "index= %d", index);
        return;
    }
    if (vis_idtranimpl::idAt(t, index) == 0)
    {
        vis_idtranimpl::fail(t, fn, SYS_ERROR_OPERATION, "index= %d, id= %d", index, 0);
        return;
    }
    if (!t->entids)
    {
        // Matches the size of an existing id array, because maxent counts for both.
        int cap = t->maxent == 0 ? t->nument : t->maxent;
        int* p = (int*)vut_mallocMem(((uint64_t)cap + 1) * sizeof(int));
        if (!p)
        {
            vis_idtranimpl::fail(t, fn, SYS_ERROR_MEMORY, "Malloc entity ids", 0);
            return;
        }
        memset(p, 0, ((size_t)cap + 1) * sizeof(int));
        t->entids = p;
        if (!t->ids)
            t->maxent = cap;
    }
    if (t->maxent < index && !vis_idtranimpl::grow(t, index, fn, "Realloc entity ids"))
        return;
    t->entids[index] = no;
}

// Stricter than vis_IdTranGetId: an index above nument is an error here. Entries without a stored
// number give 0.
void vis_IdTranGetEnt(const vis_IdTran* t, int index, int* no)
{
    if (index < 1 || index > t->nument)
    {
        vis_idtranimpl::report("vis_IdTranGetEnt", SYS_ERROR_VALUE, "index= %d", index);
        return;
    }
    *no = t->entids && index <= t->maxent ? t->entids[index] : 0;
}

void vis_IdTranGetEnts(const vis_IdTran* t, int n, const int* indices, int* nos)
{
    for (int k = 0; k < n; k++)
        if (indices[k] < 1 || indices[k] > t->nument)
        {
            vis_idtranimpl::report("vis_IdTranGetEnts", SYS_ERROR_VALUE, "indices[%d]= %d", k,
                                   indices[k]);
            return;
        }
    for (int k = 0; k < n; k++)
        nos[k] = t->entids && indices[k] <= t->maxent ? t->entids[indices[k]] : 0;
}

// Goes through the sort step, so an array that turns out to be equal or consecutive is reported,
// and from then on kept, as mode 0 or 1.
void vis_IdTranType(vis_IdTran* t, int* sorttype)
{
    if (vis_idtranimpl::ensureSorted(t, "vis_IdTranType"))
        *sorttype = t->sorttype;
}

// Type 0 counts set entries, 1 non-zero ids and 2 distinct non-zero ids. For 4,4,0,9 the results
// are 4, 3 and 2.
void vis_IdTranCount(vis_IdTran* t, int type, int* n)
{
    const char* fn = "vis_IdTranCount";
    if (type < 0 || type > 2)
    {
        vis_idtranimpl::fail(t, fn, SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    if (type == 0)
    {
        *n = t->setent;
        return;
    }
    if (!vis_idtranimpl::ensureSorted(t, fn))
        return;
    int c = 0;
    if (t->sorttype == 0)
        c = t->offset != 0 ? (type == 1 ? t->setent : 1) : 0;
    else if (t->sorttype == 1)
        c = t->setent;
    else if (type == 1)
    {
        for (int i = 1; i <= t->nument; i++)
            if (vis_idtranimpl::idAt(t, i) != 0)
                c++;
    }
    else
    {
        /* distinct non-zero ids, -1 among them */
        bool any = false;
        int prev = 0;
        // In sorted order equal ids are neighbours, so comparing with the previous non-zero id is
        // enough.
        for (int i = 0; i < t->nument; i++)
        {
            int v = t->sorttype == 2 ? vis_idtranimpl::idAt(t, i + 1) : t->sortids[i];
            if (v != 0 && (!any || v != prev))
                c++;
            if (v != 0)
            {
                any = true;
                prev = v;
            }
        }
    }
    *n = c;
}

// Finds one entry of id, or 0. For a repeated id use vis_IdTranAllIndex. If the lookup cannot be
// built, the caller's index stays as it was.
void vis_IdTranIndex(vis_IdTran* t, int id, int* index)
{
    if (id < 0)
    {
        *index = 0;
        return;
    }
    if (!t->indexed && !vis_idtranimpl::buildIndex(t, "vis_IdTranIndex"))
        return;
    *index = vis_idtranimpl::indexOf(t, id);
}

// Builds the lookup at most once for the whole batch; ids that are negative or not in the list
// give 0.
void vis_IdTranIndices(vis_IdTran* t, int n, const int* ids, int* indices)
{
    if (!t->indexed && t->sorttype >= 2 && !vis_idtranimpl::buildIndex(t, "vis_IdTranIndices"))
        return;
    for (int k = 0; k < n; k++)
        indices[k] = vis_idtranimpl::indexOf(t, ids[k]);
}

// Tells how much room vis_IdTranAllIndex needs for its indices array, as both use the same search.
void vis_IdTranNumIndex(vis_IdTran* t, int id, int* num)
{
    if (vis_idtranimpl::ensureSorted(t, "vis_IdTranNumIndex"))
        *num = vis_idtranimpl::findAll(t, id, NULL);
}

void vis_IdTranAllIndex(vis_IdTran* t, int id, int* num, int* indices)
{
    if (vis_idtranimpl::ensureSorted(t, "vis_IdTranAllIndex"))
        *num = vis_idtranimpl::findAll(t, id, indices);
}

// Writes the distinct ids of src to dst from entry 1 on. dst is not cleared first, so entries
// beyond the last one written keep their contents.
void vis_IdTranUnique(vis_IdTran* dst, vis_IdTran* src)
{
    if (!vis_idtranimpl::ensureSorted(src, "vis_IdTranUnique"))
        return;
    int j = 0;
    if (src->sorttype == 0)
        vis_IdTranSetId(dst, ++j, src->offset);
    else if (src->sorttype == 1)
    {
        /* entries above setent hold no id of the range */
        for (int i = 1; i <= src->setent; i++)
            if (vis_idtranimpl::idAt(src, i) != 0)
                vis_IdTranSetId(dst, ++j, vis_idtranimpl::idAt(src, i));
    }
    else
    {
        // Starting from 0 drops zeros at the front of the sorted ids.
        int prev = 0;
        int n = src->nument;
        for (int i = 0; i < n; i++)
        {
            int v = src->sorttype == 2 ? vis_idtranimpl::idAt(src, i + 1) : src->sortids[i];
            if (v != prev)
                vis_IdTranSetId(dst, ++j, v);
            prev = v;
        }
    }
}

// Puts the entries themselves in ascending order, so indices change. Without sub-entity numbers
// repeated ids are merged; with them the repeats stay, since their numbers tell them apart.
void vis_IdTranOrder(vis_IdTran* t)
{
    const char* fn = "vis_IdTranOrder";
    if (!vis_idtranimpl::ensureSorted(t, fn))
        return;
    if (!t->entids)
    {
        if (t->sorttype < 2)
        {
            vis_idtranimpl::freeLookup(t);
            return;
        }
        int n = t->nument, j = 0;
        // In mode 2 source and target are the same array. That works because the write position
        // never overtakes the read position: 3,3,5 becomes 3,5 with nument 2.
        const int* src = t->sorttype == 2 ? t->ids + 1 : t->sortids;
        for (int i = 0; i < n; i++)
            if (j == 0 || src[i] != t->ids[j])
                t->ids[++j] = src[i];
        for (int i = j + 1; i <= n; i++)
            t->ids[i] = 0;
        t->nument = j;
        t->setent = j;
        // The sorted copy still describes the old order and length, so it is rebuilt at once; mode
        // 2 has no copy and can wait for the next query.
        if (t->sorttype == 3)
            vis_idtranimpl::sortStep(t, fn);
        else
            t->isort = 0;
    }
    else if (t->sorttype == 3)
    {
        int n = t->nument;
        int* ent = (int*)vut_mallocMem(((uint64_t)n + 1) * sizeof(int));
        if (!ent)
        {
            vis_idtranimpl::fail(t, fn, SYS_ERROR_MEMORY, "Malloc sort", 0);
            return;
        }
        ent[0] = 0;
        // Carries each number along with its id, from the entry where the id stood before sorting.
        for (int k = 0; k < n; k++)
            ent[k + 1] = t->entids[t->sortins[k] + 1];
        for (int k = 0; k < n; k++)
            t->ids[k + 1] = t->sortids[k];
        // Within a run of equal ids the numbers are sorted too: id 8 with numbers 5 and 2 ends up
        // as (8,2), (8,5).
        for (int k = 1; k <= n;)
        {
            int e = k;
            while (e + 1 <= n && t->ids[e + 1] == t->ids[k])
                e++;
            vut_sortInt(e - k + 1, ent + k);
            k = e + 1;
        }
        memcpy(t->entids, ent, ((size_t)n + 1) * sizeof(int));
        vut_freeMem(ent);
        vis_idtranimpl::sortStep(t, fn);
    }
    // The entries have moved, so the indices in the lookup are out of date.
    vis_idtranimpl::freeLookup(t);
}

// Replaces the contents of dst. It keeps its own mark, user and uprop, and also its name when src
// has none.
void vis_IdTranCopy(vis_IdTran* dst, vis_IdTran* src)
{
    if (dst == src)
        return;
    vis_IdTranDef(dst, src->nument);
    // One id for all, or a run of consecutive ids, set over the whole list
    // is taken as it is: entry by entry it would come out the same, one
    // call an entry later.
    const bool compact = !src->ids && !src->entids && !dst->indexed &&
                         src->setent == src->nument && src->nument > 0;
    if (compact)
    {
        dst->sorttype = src->sorttype;
        dst->offset = src->offset;
        dst->setent = src->setent;
    }
    for (int i = 1; i <= src->nument && !compact; i++)
    {
        int id = vis_idtranimpl::idAt(src, i);
        // Must precede the sub-entity number, which it resets to 0.
        vis_IdTranSetId(dst, i, id);
        /* an entry without an id has no sub-entity number */
        if (src->entids && id != 0)
            vis_IdTranSetEnt(dst, i, i <= src->maxent ? src->entids[i] : 0);
    }
    dst->enttype = src->enttype;
    dst->subtype = src->subtype;
    dst->type = src->type;
    dst->spec = src->spec;
    dst->tag = src->tag;
    dst->qualcode = src->qualcode;
    if (src->name)
        vis_IdTranSetName(dst, src->name);
}

void vis_IdTranAppend(vis_IdTran* dst, vis_IdTran* src)
{
    // Fixed before the loop, so appending a list to itself ends after one pass.
    int n = src->nument;
    bool ents = src->entids != NULL;
    for (int i = 1; i <= n; i++)
    {
        int id = vis_idtranimpl::idAt(src, i);
        int no = ents && i <= src->maxent ? src->entids[i] : 0;
        int at = dst->setent + 1;
        vis_IdTranSetId(dst, at, id);
        // vis_IdTranSetEnt refuses an entry whose id is 0, so such entries are added without a
        // number.
        if (ents && id != 0)
            vis_IdTranSetEnt(dst, at, no);
    }
}

// Compares ids by value, so lists in different storage modes can be equal. Sub-entity numbers
// count when a child type is set; names, tags and marks are ignored.
void vis_IdTranEqual(const vis_IdTran* a, const vis_IdTran* b, int* equal)
{
    *equal = 0;
    if (a->nument != b->nument || a->enttype != b->enttype || a->subtype != b->subtype)
        return;
    for (int i = 1; i <= a->nument; i++)
    {
        if (vis_idtranimpl::idAt(a, i) != vis_idtranimpl::idAt(b, i))
            return;
        if (a->subtype)
        {
            int na = a->entids && i <= a->maxent ? a->entids[i] : 0;
            int nb = b->entids && i <= b->maxent ? b->entids[i] : 0;
            if (na != nb)
                return;
        }
    }
    *equal = 1;
}

void vis_IdTranCheckSum(const vis_IdTran* t, int* sum)
{
    int64_t s = 0;
    for (int i = 1; i <= t->nument; i++)
    {
        int no = t->entids && i <= t->maxent ? t->entids[i] : 0;
        s = (int64_t)vis_idtranimpl::idAt(t, i) + no + s;
        // Reduced at each step to keep the sum small. Exactly 1000000 is left as it is, while
        // 1000001 becomes 1.
        if (s > 1000000)
            s %= 1000000;
    }
    *sum = (int)s;
}

// Sorts a and moves the ids of b along with it: a = 3,1 and b = 7,9 become 1,3 and 9,7. The length
// comes from a. Writing back through vis_IdTranSetId resets sub-entity numbers in both lists.
void vis_IdTranSortPair(vis_IdTran* a, vis_IdTran* b)
{
    int n = a->nument;
    if (n < 1)
        return;
    int* ka = (int*)vut_mallocMem((uint64_t)n * sizeof(int));
    int* kb = (int*)vut_mallocMem((uint64_t)n * sizeof(int));
    if (!ka || !kb)
    {
        if (ka)
            vut_freeMem(ka);
        if (kb)
            vut_freeMem(kb);
        vis_idtranimpl::fail(a, "vis_IdTranSortPair", SYS_ERROR_MEMORY, "Malloc sort", 0);
        return;
    }
    for (int i = 0; i < n; i++)
    {
        ka[i] = vis_idtranimpl::idAt(a, i + 1);
        kb[i] = vis_idtranimpl::idAt(b, i + 1);
    }
    vut_heapSortInt(n, ka, kb);
    for (int i = 0; i < n; i++)
    {
        vis_IdTranSetId(a, i + 1, ka[i]);
        vis_IdTranSetId(b, i + 1, kb[i]);
    }
    vut_freeMem(ka);
    vut_freeMem(kb);
}

// Turns a group into a list with one entry per entity or, with a child type, one per flag: element
// 12 with flags 1 and 3 gives (12,1) and (12,3). Uses the group's own iteration, so it must not be
// called from inside another one on that group.
void vis_IdTranGroup(vis_IdTran* t, vis_Group* group)
{
    vis_IdTranDef(t, 0);
    vis_IdTranSetEntType(t, group->enttype, group->subtype);
    int index = 0, value = 0;
    vis_GroupInitIter(group);
    for (;;)
    {
        vis_GroupNextIter(group, &index, &value);
        if (index == 0)
            break;
        if (!group->subtype)
        {
            vis_IdTranAddId(t, index);
            continue;
        }
        int num = 0, last = 0;
        vis_GroupNumEntFlag(group, index, &num, &last);
        for (int no = 1; no <= last; no++)
        {
            int flag = 0;
            vis_GroupGetEntFlag(group, index, no, &flag);
            if (!flag)
                continue;
            vis_IdTranAddId(t, index);
            // setent is the entry that the line above has just added.
            vis_IdTranSetEnt(t, t->setent, no);
        }
    }
    char name[81];
    vis_GroupGetName(group, name);
    if (name[0])
        vis_IdTranSetName(t, name);
    t->tag = group->tag;
    t->type = group->type;
    t->spec = group->spec;
}

// Treats the list as links between equivalent indices: an entry holds a lower index of its class,
// or 0 if it is the lowest. With 5 linked to 3, joining 5 and 2 relinks 5 to 2 and then links 3 to
// 2, so no member is lost.
void vis_IdTranEquId(vis_IdTran* t, int i1, int i2)
{
    if (i1 == i2)
        return;
    int hi = i1 > i2 ? i1 : i2, lo = i1 > i2 ? i2 : i1;
    // Valid links point downwards, so hi drops each round and the walk ends. The bound stops it
    // for links that do not, and the failure is reported below.
    for (int64_t reads = 0; reads <= t->nument; reads++)
    {
        int link = vis_idtranimpl::idAt(t, hi);
        if (link == 0)
        {
            vis_IdTranSetId(t, hi, lo);
            return;
        }
        if (link == lo)
            return;
        // The existing link is already the lowest of the three; what remains is to join lo to it.
        if (link < lo)
        {
            hi = lo;
            lo = link;
        }
        else
        {
            vis_IdTranSetId(t, hi, lo);
            hi = link;
        }
    }
    vis_idtranimpl::fail(t, "vis_IdTranEquId", SYS_ERROR_OPERATION, "index= %d, id= %d", i1, i2);
}

// Makes each linked entry point straight at the lowest index of its class, which itself stays 0.
// Going upwards keeps the chains short, as lower entries are already resolved: 5 to 3 to 2 ends
// with both 3 and 5 holding 2.
void vis_IdTranEquResolve(vis_IdTran* t)
{
    for (int i = 1; i <= t->nument; i++)
    {
        int cur = i, link = vis_idtranimpl::idAt(t, i);
        // Following just falling links guarantees an end.
        while (link != 0 && link < cur)
        {
            cur = link;
            link = vis_idtranimpl::idAt(t, cur);
        }
        if (cur != i)
            vis_IdTranSetId(t, i, cur);
    }
}

// Replaces the links by class numbers from 1 and returns their count in k: 0,0,2,0,2 becomes
// 1,2,2,3,2 with k = 3. The order of the loop matters, as a link is replaced by the number its
// lower entry has just received. Afterwards the entries are no longer links.
void vis_IdTranEquNumber(vis_IdTran* t, int* k)
{
    int c = 0;
    for (int i = 1; i <= t->nument; i++)
    {
        int id = vis_idtranimpl::idAt(t, i);
        /* a root earlier in the list already holds its class number */
        vis_IdTranSetId(t, i, id == 0 ? ++c : (id < i ? vis_idtranimpl::idAt(t, id) : 0));
    }
    *k = c;
}

// Shows the stored state without sorting or converting the list; ids of the arithmetic modes are
// computed for the output.
void vis_IdTranPrint(const vis_IdTran* t)
{
    FILE* out = vut_getErrorFile();
    fprintf(out, "\n IdTran Object:\n");
    fprintf(out, " nument   = %d\n", t->nument);
    fprintf(out, " maxent   = %d\n", t->maxent);
    fprintf(out, " setent   = %d\n", t->setent);
    fprintf(out, " isort    = %d\n", t->isort);
    fprintf(out, " sorttype = %d\n", t->sorttype);
    fprintf(out, " offset   = %d\n", t->offset);
    fprintf(out, " enttype  = %d\n", t->enttype);
    fprintf(out, " subtype  = %d\n", t->subtype);
    fprintf(out, " type     = %d\n", t->type);
    fprintf(out, " spec     = %d\n", t->spec);
    fprintf(out, " ids      = %p\n", (void*)t->ids);
    fprintf(out, " entids   = %p\n", (void*)t->entids);
    fprintf(out, " sortids  = %p\n", (void*)t->sortids);
    fprintf(out, " sortins  = %p\n", (void*)t->sortins);
    if (t->name)
        fprintf(out, " name     = %s\n", t->name);
    else
        fprintf(out, " name     = NULL\n");
    for (int i = 1; i <= t->nument; i++)
        if (t->entids)
            fprintf(out, "index = %d,  id= %d, no= %d\n", i, vis_idtranimpl::idAt(t, i),
                    i <= t->maxent ? t->entids[i] : 0);
        else
            fprintf(out, "index = %d,  id= %d\n", i, vis_idtranimpl::idAt(t, i));
}

// Takes over both arrays, which must come from vut_mallocMem and hold n + 1 ints with the values
// at 1..n. They belong to the list from the call on: even on failure or for n = 0 they are
// released here, so the caller must not free them.
void vis_IdTranTakeIdEnts(vis_IdTran* t, int n, int* ids, int* nos)
{
    if (n < 0 || !ids)
    {
        vis_idtranimpl::fail(t, "vis_IdTranTakeIdEnts", SYS_ERROR_VALUE, "n= %d", n);
        if (ids)
            vut_freeMem(ids);
        if (nos)
            vut_freeMem(nos);
        return;
    }
    // Frees the arrays held so far, so ids and nos must not be the list's own.
    vis_IdTranClear(t);
    t->nument = n;
    if (n == 0)
    {
        vut_freeMem(ids);
        if (nos)
            vut_freeMem(nos);
        return;
    }
    ids[0] = 0;
    bool down = false;
    // Equal neighbours do not count as falling, so repeated ids can still be ascending.
    for (int i = 2; i <= n; i++)
        down |= ids[i] < ids[i - 1];
    const bool ascending = !down;
    if (nos)
        nos[0] = 0;
    t->ids = ids;
    t->entids = nos;
    t->maxent = n;
    t->setent = n;
    // Equal or consecutive ids are not looked for here; the next sort step or lookup build finds
    // them and releases the array.
    t->sorttype = ascending ? 2 : 3;
    t->isort = 0;
}
