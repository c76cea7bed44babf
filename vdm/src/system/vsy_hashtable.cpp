/*
 * Both tables place a key by a multiplicative hash and step forward through one flat array,
 * wrapping at its end, until they meet the key or a slot that ends the chain. Insertion makes the
 * array on first use and rebuilds it larger once the entries pass half the slots, which keeps the
 * chains short. Iteration runs on a cursor kept in the table, so a table supports one pass at a
 * time; an ordered pass also reads sorted arrays that NextIter frees at its end. Failures are
 * reported and stay in errorcode until the Error call fetches them.
 */
#include "vsy_hashtable.h"

#include "vut_array.h"
#include "vut_err.h"
#include "vut_mem.h"
#include "vut_sort.h"
#include "vut_string.h"

#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace vsy_hashtable_impl
{
/* Widened first so that the most negative int has a magnitude. */
inline int slotOf(int key, int vsize)
{
    int64_t k = key;
    if (k < 0)
        k = -k;
    // The largest magnitude, 2147483648, times the multiplier is about 5.7e18 and still fits in 64
    // bits. With 11 slots key 1 lands in slot 10; keys -1 and 12 land there too and are told apart
    // only by the stored key. vsize must not be 0.
    return (int)((k * 2654435761LL) % vsize);
}

/* 0 when the count does not fit an int: the allocation then fails. */
inline int defSize(int nument)
{
    // Zero and negative counts end here as well; 11 slots hold 5 entries before the table grows.
    if (nument <= 4)
        return 11;
    // Half of this size, rounded down, is nument again, so that many entries fit without a
    // rebuild: 100 entries give 201 slots and a high-water mark of 100.
    int64_t n = 2 * (int64_t)nument + 1;
    return n > INT_MAX ? 0 : (int)n;
}

// A proposed size that is not larger than the present one becomes 0, which the Alloc functions
// answer with NULL, so a table that can grow no further takes the same path as a failed
// allocation.
inline int nextSize(int vsize)
{
    int n;
    vsy_HashNewSize(vsize, &n);
    return n > vsize ? n : 0;
}

/* Ordered arrays: the keys of the occupied slots ascending, with their
   slots, or both NULL. */
void collectOrder(int n, int vsize, int (*keyAt)(const void*, int, int*), const void* table,
                  int** orderkeys, int** orderslots, int* numorder)
{
    *orderkeys = NULL;
    *orderslots = NULL;
    *numorder = 0;
    // With both arrays left NULL, NextIter falls back to scanning the slots, which suits an empty
    // table too.
    if (n <= 0)
        return;
    int* k = (int*)vut_mallocMem((uint64_t)n * sizeof(int));
    // The second allocation is tried only after the first succeeded, so testing s alone covers
    // both.
    int* s = k ? (int*)vut_mallocMem((uint64_t)n * sizeof(int)) : NULL;
    if (!s)
    {
        /* reported by the memory layer; the iteration stays unordered */
        if (k)
            vut_freeMem(k);
        return;
    }
    // n is an upper bound: an IntHash counts key 0 in it although its keyAt passes that key over,
    // so m may end one below n. Stopping at n keeps the writes inside the arrays.
    int m = 0, key;
    for (int i = 0; i < vsize && m < n; i++)
    {
        if (keyAt(table, i, &key))
        {
            k[m] = key;
            s[m++] = i;
        }
    }
    // The slots are handed over with the keys because each slot must stay paired with its key for
    // NextIter to find the value.
    vut_heapSortInt(m, k, s);
    *orderkeys = k;
    *orderslots = s;
    *numorder = m;
}

void freeOrder(int** orderkeys, int** orderslots, int* numorder)
{
    if (*orderkeys)
        vut_freeMem(*orderkeys);
    if (*orderslots)
        vut_freeMem(*orderslots);
    *orderkeys = NULL;
    *orderslots = NULL;
    *numorder = 0;
}

int hashTableKeyAt(const void* table, int i, int* key)
{
    *key = ((const vsy_HashTable*)table)->slots[i].key;
    return *key != 0;
}

/* key 0 is left out of the IntHash's ordered iteration, MaxKey and AllKeys */
int intHashKeyAt(const void* table, int i, int* key)
{
    const vsy_IntHash* p = (const vsy_IntHash*)table;
    *key = p->slots[i].key;
    return *key != 0 && p->slots[i].value != p->absent;
}
} // namespace vsy_hashtable_impl

/* ---------------------------------------------------------------- HashTable */

static vsy_HashTableSlot* vsy_HashTable_Alloc(int vsize)
{
    // Covers the 0 that defSize and nextSize return when no usable size exists.
    if (vsize <= 0)
        return NULL;
    uint64_t bytes = (uint64_t)vsize * sizeof(vsy_HashTableSlot);
    vsy_HashTableSlot* slots = (vsy_HashTableSlot*)vut_mallocMem(bytes);
    // All zero means key 0 and used 0 in each slot, the never-used state that ends a probe chain.
    if (slots)
        memset(slots, 0, bytes);
    return slots;
}

/* Probes from the key's home slot: a slot holding the key gets the new
   value; otherwise the key goes into the first free or deleted slot met
   before a never-used slot ends the chain. 0 replaced, 1 added, -1 no free
   slot. */
static int vsy_HashTable_Put(vsy_HashTableSlot* slots, int vsize, int key, void* value)
{
    int h = vsy_hashtable_impl::slotOf(key, vsize);
    // The first free slot is only remembered, since the key may still sit further along the chain.
    // Say 11 slots hold key 1 in slot 10 and key 12 in slot 0, and key 1 is removed: putting 12
    // passes slot 10 and replaces the value in slot 0, while putting 23 stops at never-used slot 1
    // and goes back to slot 10.
    int freeslot = -1;
    for (int n = 0; n < vsize; n++)
    {
        vsy_HashTableSlot* s = &slots[h];
        if (s->key == key)
        {
            s->value = value;
            return 0;
        }
        if (s->key == 0)
        {
            if (freeslot < 0)
                freeslot = h;
            if (!s->used)
                break;
        }
        if (++h == vsize)
            h = 0;
    }
    if (freeslot < 0)
        return -1;
    slots[freeslot].key = key;
    slots[freeslot].used = 1;
    slots[freeslot].value = value;
    return 1;
}

// Returns the slot index or -1. A removed entry's slot is stepped over and only a never-used one
// ends the search early; the loop bound ends it when no such slot is left.
static int vsy_HashTable_Find(const vsy_HashTable* p, int key)
{
    int vsize = p->vsize;
    int h = vsy_hashtable_impl::slotOf(key, vsize);
    for (int n = 0; n < vsize; n++)
    {
        const vsy_HashTableSlot* s = &p->slots[h];
        if (s->key == key)
            return h;
        if (s->key == 0 && !s->used)
            return -1;
        if (++h == vsize)
            h = 0;
    }
    return -1;
}

// Rebuilds into a larger array, since a key's home slot depends on the slot count. Only live
// entries are put again, so the marks of removed ones disappear. On failure the table keeps
// working as it was, and the next new key stored in a slot tries to grow it again.
static void vsy_HashTable_Expand(vsy_HashTable* p)
{
    int newsize = vsy_hashtable_impl::nextSize(p->vsize);
    vsy_HashTableSlot* slots = vsy_HashTable_Alloc(newsize);
    if (!slots)
    {
        /* the old array stays in use, beyond its high-water mark */
        p->errorcode = SYS_ERROR_MEMORY;
        vut_reportError("vsy_HashTable_Expand", SYS_ERROR_MEMORY, "");
        return;
    }
    /* the new array is larger than the entries, so every put succeeds */
    p->numelt = p->zeroflag;
    for (int i = 0; i < p->vsize; i++)
    {
        if (p->slots[i].key != 0)
        {
            vsy_HashTable_Put(slots, newsize, p->slots[i].key, p->slots[i].value);
            p->numelt++;
        }
    }
    vut_freeMem(p->slots);
    p->slots = slots;
    p->vsize = newsize;
    p->highwater = newsize / 2;
}

// Meant for raw memory: the pointers are overwritten without being freed, so a table that already
// holds slots has to go through Term first.
void vsy_HashTableInit(vsy_HashTable* p)
{
    if (!p)
    {
        vut_reportError("HashTable", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->errorcode = SYS_ERROR_NONE;
    p->cursor = -1;
    p->numorder = 0;
    p->orderkeys = NULL;
    p->orderslots = NULL;
    p->numelt = 0;
    p->highwater = 0;
    p->vsize = 0;
    p->zeroflag = 0;
    p->absent = NULL;
    p->zerovalue = p->absent;
    p->slots = NULL;
}

// When the allocation fails, Init receives NULL and reports it, and the caller gets NULL back.
vsy_HashTable* vsy_HashTableBegin(void)
{
    vsy_HashTable* p = (vsy_HashTable*)vut_mallocMem(sizeof(vsy_HashTable));
    vsy_HashTableInit(p);
    return p;
}

// Frees what the table owns but not the struct or the objects its values point to. The table stays
// usable, because the next Insert makes a new array.
void vsy_HashTableTerm(vsy_HashTable* p)
{
    if (p->slots)
        vut_freeMem(p->slots);
    p->slots = NULL;
    p->vsize = 0;
    p->highwater = 0;
    p->numelt = 0;
    p->zeroflag = 0;
    p->zerovalue = p->absent;
    vsy_hashtable_impl::freeOrder(&p->orderkeys, &p->orderslots, &p->numorder);
}

// Frees the struct itself as well, so it fits tables from Begin, not ones embedded in another
// object and set up with Init.
void vsy_HashTableEnd(vsy_HashTable* p)
{
    vsy_HashTableTerm(p);
    vut_freeMem(p);
}

// Reading clears the code: a second call returns SYS_ERROR_NONE unless something failed in
// between.
int vsy_HashTableError(vsy_HashTable* p)
{
    int e = p->errorcode;
    p->errorcode = SYS_ERROR_NONE;
    return e;
}

// The old entries are dropped before the new array is requested, so a failure leaves an empty
// table with vsize 0, not the former contents.
void vsy_HashTableDef(vsy_HashTable* p, int nument)
{
    vsy_HashTableTerm(p);
    p->cursor = -1;
    int vsize = vsy_hashtable_impl::defSize(nument);
    p->slots = vsy_HashTable_Alloc(vsize);
    if (!p->slots)
    {
        char text[64];
        snprintf(text, sizeof(text), "nument= %d", nument > 5 ? nument : 5);
        p->errorcode = SYS_ERROR_MEMORY;
        vut_reportError("vsy_HashTableDef", SYS_ERROR_MEMORY, text);
        return;
    }
    p->vsize = vsize;
    p->highwater = vsize / 2;
}

void vsy_HashTableInsert(vsy_HashTable* p, int key, void* value)
{
    if (!p->slots)
    {
        vsy_HashTableDef(p, 0);
        if (!p->slots)
            return;
    }
    // Key 0 would look like a free slot, so it lives in its own fields. It counts in numelt but
    // does not start a rebuild itself; with it present in an 11-slot table, the fifth other key
    // brings the count to 6, above 5, and grows the table.
    if (key == 0)
    {
        p->zerovalue = value;
        if (!p->zeroflag)
        {
            p->zeroflag = 1;
            p->numelt++;
        }
        return;
    }
    int r = vsy_HashTable_Put(p->slots, p->vsize, key, value);
    if (r < 0)
    {
        char text[64];
        snprintf(text, sizeof(text), "Slot search, key= %d", key);
        p->errorcode = SYS_ERROR_OPERATION;
        vut_reportError("vsy_HashTableInsert", SYS_ERROR_OPERATION, text);
        return;
    }
    // A replaced value gives r == 0 and leaves the count alone. The entry is already stored when
    // growth is tried, so a failed Expand does not lose it.
    if (r == 1 && ++p->numelt > p->highwater)
        vsy_HashTable_Expand(p);
}

void vsy_HashTableLookup(const vsy_HashTable* p, int key, void** value)
{
    // No flag test is needed because zerovalue equals absent whenever there is no key-0 entry. A
    // key stored with a NULL value reads the same as a missing key.
    if (key == 0)
    {
        *value = p->zerovalue;
        return;
    }
    // Besides the NULL array this keeps slotOf from dividing by a vsize of 0.
    if (!p->slots)
    {
        *value = p->absent;
        return;
    }
    int i = vsy_HashTable_Find(p, key);
    *value = i >= 0 ? p->slots[i].value : p->absent;
}

// Entries do not move and the array does not shrink, so removing from an existing table leaves a
// running iteration's cursor valid.
void vsy_HashTableRemove(vsy_HashTable* p, int key)
{
    if (!p->slots)
    {
        vsy_HashTableDef(p, 0);
        if (!p->slots)
            return;
    }
    if (key == 0)
    {
        if (p->zeroflag)
        {
            p->zeroflag = 0;
            p->zerovalue = p->absent;
            p->numelt--;
        }
        return;
    }
    int i = vsy_HashTable_Find(p, key);
    if (i < 0)
        return;
    /* used stays set: the slot keeps the probe chains behind it intact */
    p->slots[i].key = 0;
    p->slots[i].value = NULL;
    p->numelt--;
}

void vsy_HashTableClear(vsy_HashTable* p)
{
    p->zeroflag = 0;
    p->zerovalue = p->absent;
    // Resets used along with the keys, so probe chains start fresh, while the array keeps its size
    // for refilling.
    if (p->slots)
        memset(p->slots, 0, (size_t)p->vsize * sizeof(vsy_HashTableSlot));
    p->numelt = 0;
    vsy_hashtable_impl::freeOrder(&p->orderkeys, &p->orderslots, &p->numorder);
}

void vsy_HashTableCount(const vsy_HashTable* p, int* num)
{
    *num = p->numelt;
}

void vsy_HashTableCapacity(const vsy_HashTable* p, int* num)
{
    *num = p->highwater;
}

void vsy_HashTableMaxKey(const vsy_HashTable* p, int* maxkey)
{
    // Starting from 0 means that an empty table, or one with only negative keys, gives 0.
    int m = 0;
    for (int i = 0; i < p->vsize; i++)
        if (p->slots[i].key > m)
            m = p->slots[i].key;
    *maxkey = m;
}

void vsy_HashTableAllKeys(const vsy_HashTable* p, int* keys)
{
    int n = 0;
    if (p->zeroflag)
        keys[n++] = 0;
    for (int i = 0; i < p->vsize; i++)
        if (p->slots[i].key != 0)
            keys[n++] = p->slots[i].key;
}

// Rewinds only the cursor. If an ordered pass was left before its end, its arrays are still there
// and the new pass follows them again.
void vsy_HashTableInitIter(vsy_HashTable* p)
{
    p->cursor = -1;
}

void vsy_HashTableInitIterOrder(vsy_HashTable* p)
{
    p->cursor = -1;
    vsy_hashtable_impl::freeOrder(&p->orderkeys, &p->orderslots, &p->numorder);
    if (!p->slots)
        return;
    // Key 0 is not in the slots and NextIter delivers it separately, so it is taken off the number
    // to collect.
    vsy_hashtable_impl::collectOrder(p->numelt - p->zeroflag, p->vsize,
                                     vsy_hashtable_impl::hashTableKeyAt, p, &p->orderkeys,
                                     &p->orderslots, &p->numorder);
}

void vsy_HashTableNextIter(vsy_HashTable* p, int* key, void** value)
{
    // A negative cursor marks a pass not yet begun; setting it to 0 here ensures that the key-0
    // entry is delivered once per pass. From then on the cursor indexes the ordered arrays if they
    // exist, else the slots.
    if (p->cursor < 0)
    {
        p->cursor = 0;
        if (p->zeroflag)
        {
            *key = 0;
            *value = p->zerovalue;
            return;
        }
    }
    if (p->orderkeys)
    {
        while (p->cursor < p->numorder)
        {
            int i = p->cursor++;
            int s = p->orderslots[i];
            /* an entry removed (or moved by growth) since InitIterOrder is passed over */
            if (s < p->vsize && p->slots[s].key == p->orderkeys[i])
            {
                *key = p->orderkeys[i];
                *value = p->slots[s].value;
                return;
            }
        }
        vsy_hashtable_impl::freeOrder(&p->orderkeys, &p->orderslots, &p->numorder);
        /* stay at the end until the next InitIter */
        p->cursor = p->vsize;
    }
    else
    {
        while (p->cursor < p->vsize)
        {
            const vsy_HashTableSlot* s = &p->slots[p->cursor++];
            if (s->key != 0)
            {
                *key = s->key;
                *value = s->value;
                return;
            }
        }
    }
    *key = 0;
    *value = p->absent;
}

// Uses its own index and not the cursor, so it does not disturb an iteration in progress.
void vsy_HashTableForEach(vsy_HashTable* p, void (*func)(void*))
{
    if (p->zeroflag && p->zerovalue)
        func(p->zerovalue);
    for (int i = 0; i < p->vsize; i++)
        if (p->slots[i].key != 0 && p->slots[i].value)
            func(p->slots[i].value);
}

/* ------------------------------------------------------------------ IntHash */

static vsy_IntHashSlot* vsy_IntHash_Alloc(int vsize, int absent)
{
    if (vsize <= 0)
        return NULL;
    vsy_IntHashSlot* slots =
        (vsy_IntHashSlot*)vut_mallocMem((uint64_t)vsize * sizeof(vsy_IntHashSlot));
    if (slots)
    {
        // Filled slot by slot because the absent value need not be 0.
        for (int i = 0; i < vsize; i++)
        {
            slots[i].key = 0;
            slots[i].value = absent;
        }
    }
    return slots;
}

/* 0 replaced, 1 added, -1 no free slot. Nothing is ever removed from an
   IntHash, so the first free slot from h ends the search for the key and is
   also where a new key goes. */
static int vsy_IntHash_Put(vsy_IntHashSlot* slots, int vsize, int absent, int key, int value)
{
    int h = vsy_hashtable_impl::slotOf(key, vsize);
    for (int n = 0; n < vsize; n++)
    {
        vsy_IntHashSlot* s = &slots[h];
        // The free test must come before the key test: free slots hold key 0, so key 0 would
        // otherwise match one and be taken for a replacement, leaving the count short.
        if (s->value == absent)
        {
            s->key = key;
            s->value = value;
            return 1;
        }
        if (s->key == key)
        {
            s->value = value;
            return 0;
        }
        if (++h == vsize)
            h = 0;
    }
    return -1;
}

// Works as the pointer table's growth does, but occupancy is judged by value, so an entry with key
// 0 moves like the others.
static void vsy_IntHash_Expand(vsy_IntHash* p)
{
    int newsize = vsy_hashtable_impl::nextSize(p->vsize);
    vsy_IntHashSlot* slots = vsy_IntHash_Alloc(newsize, p->absent);
    if (!slots)
    {
        p->errorcode = SYS_ERROR_MEMORY;
        vut_reportError("vsy_IntHash_Expand", SYS_ERROR_MEMORY, "");
        return;
    }
    p->numelt = 0;
    for (int i = 0; i < p->vsize; i++)
    {
        if (p->slots[i].value != p->absent)
        {
            vsy_IntHash_Put(slots, newsize, p->absent, p->slots[i].key, p->slots[i].value);
            p->numelt++;
        }
    }
    vut_freeMem(p->slots);
    p->slots = slots;
    p->vsize = newsize;
    p->highwater = newsize / 2;
}

void vsy_IntHashInit(vsy_IntHash* p)
{
    if (!p)
    {
        vut_reportError("IntHash", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->errorcode = SYS_ERROR_NONE;
    p->cursor = -1;
    p->numorder = 0;
    p->orderkeys = NULL;
    p->orderslots = NULL;
    p->numelt = 0;
    p->highwater = 0;
    p->vsize = 0;
    p->slots = NULL;
    p->absent = 0;
    // FreeKey therefore hands out keys from 1 upwards.
    p->freekey = 1;
    p->name = NULL;
}

vsy_IntHash* vsy_IntHashBegin(void)
{
    vsy_IntHash* p = (vsy_IntHash*)vut_mallocMem(sizeof(vsy_IntHash));
    vsy_IntHashInit(p);
    return p;
}

// Leaves name, absent and freekey alone, so Def can resize a table without losing its settings;
// Term also frees the name.
static void vsy_IntHash_Release(vsy_IntHash* p)
{
    if (p->slots)
        vut_freeMem(p->slots);
    p->slots = NULL;
    p->vsize = 0;
    p->highwater = 0;
    p->numelt = 0;
    vsy_hashtable_impl::freeOrder(&p->orderkeys, &p->orderslots, &p->numorder);
}

void vsy_IntHashTerm(vsy_IntHash* p)
{
    vsy_IntHash_Release(p);
    if (p->name)
        vut_freeMem(p->name);
    p->name = NULL;
}

void vsy_IntHashEnd(vsy_IntHash* p)
{
    vsy_IntHashTerm(p);
    vut_freeMem(p);
}

int vsy_IntHashError(vsy_IntHash* p)
{
    int e = p->errorcode;
    p->errorcode = SYS_ERROR_NONE;
    return e;
}

void vsy_IntHashSetParami(vsy_IntHash* p, int type, int value)
{
    if (type == 1)
    {
        // Slots already made are not rewritten. Changing the value after they exist would make the
        // old free slots read as entries.
        p->absent = value;
        return;
    }
    char text[64];
    snprintf(text, sizeof(text), "type= %d", type);
    p->errorcode = SYS_ERROR_ENUM;
    vut_reportError("vsy_IntHashSetParami", SYS_ERROR_ENUM, text);
}

void vsy_IntHashDef(vsy_IntHash* p, int nument)
{
    vsy_IntHash_Release(p);
    p->cursor = -1;
    int vsize = vsy_hashtable_impl::defSize(nument);
    p->slots = vsy_IntHash_Alloc(vsize, p->absent);
    if (!p->slots)
    {
        char text[64];
        snprintf(text, sizeof(text), "nument= %d", nument > 5 ? nument : 5);
        p->errorcode = SYS_ERROR_MEMORY;
        vut_reportError("vsy_IntHashDef", SYS_ERROR_MEMORY, text);
        return;
    }
    p->vsize = vsize;
    p->highwater = vsize / 2;
}

void vsy_IntHashInsert(vsy_IntHash* p, int key, int value)
{
    char text[64];
    // Storing the absent value would make the slot look free and cut the probe chains running
    // through it, so it is refused before the table is touched.
    if (value == p->absent)
    {
        snprintf(text, sizeof(text), "key= %d, value= %d", key, value);
        p->errorcode = SYS_ERROR_VALUE;
        vut_reportError("vsy_IntHashInsert", SYS_ERROR_VALUE, text);
        return;
    }
    if (!p->slots)
    {
        vsy_IntHashDef(p, 0);
        if (!p->slots)
            return;
    }
    int r = vsy_IntHash_Put(p->slots, p->vsize, p->absent, key, value);
    if (r < 0)
    {
        snprintf(text, sizeof(text), "key= %d", key);
        p->errorcode = SYS_ERROR_COMPUTE;
        vut_reportError("vsy_IntHashInsert", SYS_ERROR_COMPUTE, text);
        return;
    }
    if (r == 1 && ++p->numelt > p->highwater)
        vsy_IntHash_Expand(p);
}

#if defined(__GNUC__)
// The second argument announces a write. A prefetch is only a hint and does not change the result.
#define VSY_HASH_PREFETCH(a) __builtin_prefetch((a), 1)
#else
#define VSY_HASH_PREFETCH(a) ((void)(a))
#endif

/* Many entries at once: the table they would grow it to is made first,
   and the slot of each entry is fetched ahead of its turn, so that a table
   far larger than the caches is not waited on entry by entry. */
void vsy_IntHashInsertMany(vsy_IntHash* p, int n, const int* keys, const int* values)
{
    if (n <= 0)
        return;
    // One absent value among the inputs sends the whole batch to the single inserts, which report
    // it.
    bool plain = true;
    for (int i = 0; i < n && plain; i++)
        plain = values[i] != p->absent;
    if (!p->slots && plain)
        vsy_IntHashDef(p, 0);
    /* the size n single inserts of new keys end at */
    const int64_t total = (int64_t)p->numelt + n;
    int vsize = p->vsize;
    // Repeats the growth steps of single inserts without building the tables between. total counts
    // each input as a new key, so repeated or already held keys can lead to a larger table than is
    // needed.
    while (plain && total > vsize / 2)
    {
        int next = vsy_hashtable_impl::nextSize(vsize);
        if (!next)
            break;
        vsize = next;
    }
    // Stays NULL when a value is refused, no larger size exists or the allocation fails; the
    // single inserts then take over, with p still unchanged by the batch apart from a possible
    // first Def.
    vsy_IntHashSlot* slots = NULL;
    if (plain && p->slots && total <= vsize / 2)
        slots = vsize > p->vsize ? vsy_IntHash_Alloc(vsize, p->absent) : p->slots;
    if (!slots)
    {
        /* refused entries are reported one by one, as single inserts do */
        for (int i = 0; i < n; i++)
            vsy_IntHashInsert(p, keys[i], values[i]);
        return;
    }
    const int absent = p->absent;
    int numelt = p->numelt;
    if (slots != p->slots)
    {
        /* the entries held move first; the new table has room for all */
        numelt = 0;
        // Held keys are distinct and go into an empty table, so each Put returns 1 and the sum is
        // the entry count.
        for (int i = 0; i < p->vsize; i++)
            if (p->slots[i].value != absent)
                numelt += vsy_IntHash_Put(slots, vsize, absent, p->slots[i].key, p->slots[i].value);
    }
    enum
    {
        AHEAD = 16
    };
    // A ring of home slots for the entries coming up. Entry 3 reads homes[3], which then receives
    // the home of entry 19, so the read has to come before the refill.
    int homes[AHEAD];
    for (int i = 0; i < n && i < AHEAD; i++)
    {
        homes[i] = vsy_hashtable_impl::slotOf(keys[i], vsize);
        VSY_HASH_PREFETCH(&slots[homes[i]]);
    }
    for (int i = 0; i < n; i++)
    {
        int h = homes[i % AHEAD];
        if (i + AHEAD < n)
        {
            const int next = vsy_hashtable_impl::slotOf(keys[i + AHEAD], vsize);
            homes[i % AHEAD] = next;
            VSY_HASH_PREFETCH(&slots[next]);
        }
        // The same probing as vsy_IntHash_Put, started from the home slot already computed. At
        // least half the slots stay free, so it ends at the key or a free slot.
        for (int probe = 0; probe < vsize; probe++)
        {
            vsy_IntHashSlot* s = &slots[h];
            if (s->value == absent)
            {
                s->key = keys[i];
                s->value = values[i];
                numelt++;
                break;
            }
            if (s->key == keys[i])
            {
                s->value = values[i];
                break;
            }
            if (++h == vsize)
                h = 0;
        }
    }
    // The table switches to the new array only after the whole batch is in it; until then p still
    // refers to the old one.
    if (slots != p->slots)
    {
        vut_freeMem(p->slots);
        p->slots = slots;
        p->vsize = vsize;
        p->highwater = vsize / 2;
    }
    p->numelt = numelt;
}

void vsy_IntHashLookup(const vsy_IntHash* p, int key, int* value)
{
    const int absent = p->absent;
    *value = absent;
    const int vsize = p->vsize;
    // An unmade table has vsize 0, for which the result is already set to absent.
    if (!vsize)
        return;
    const vsy_IntHashSlot* slots = p->slots;
    int h = vsy_hashtable_impl::slotOf(key, vsize);
    for (int n = 0; n < vsize; n++)
    {
        const vsy_IntHashSlot* s = &slots[h];
        // Tested before the key so that looking up key 0 does not match a free slot.
        if (s->value == absent)
            return;
        if (s->key == key)
        {
            *value = s->value;
            return;
        }
        if (++h == vsize)
            h = 0;
    }
}

// The array size, the name and the FreeKey hint all survive.
void vsy_IntHashClear(vsy_IntHash* p)
{
    for (int i = 0; i < p->vsize; i++)
    {
        p->slots[i].key = 0;
        p->slots[i].value = p->absent;
    }
    p->numelt = 0;
    vsy_hashtable_impl::freeOrder(&p->orderkeys, &p->orderslots, &p->numorder);
}

void vsy_IntHashCount(const vsy_IntHash* p, int* num)
{
    *num = p->numelt;
}

void vsy_IntHashCapacity(const vsy_IntHash* p, int* num)
{
    *num = p->highwater;
}

void vsy_IntHashMaxKey(const vsy_IntHash* p, int* maxkey)
{
    int m = 0;
    for (int i = 0; i < p->vsize; i++)
        if (p->slots[i].value != p->absent && p->slots[i].key > m)
            m = p->slots[i].key;
    *maxkey = m;
}

// An entry with key 0 is counted by Count but not written here, so the output can be one shorter
// than Count.
void vsy_IntHashAllKeys(const vsy_IntHash* p, int* keys)
{
    int n = 0, key;
    for (int i = 0; i < p->vsize; i++)
        if (vsy_hashtable_impl::intHashKeyAt(p, i, &key))
            keys[n++] = key;
}

void vsy_IntHashInitIter(vsy_IntHash* p)
{
    p->cursor = -1;
}

void vsy_IntHashInitIterOrder(vsy_IntHash* p)
{
    p->cursor = -1;
    vsy_hashtable_impl::freeOrder(&p->orderkeys, &p->orderslots, &p->numorder);
    if (!p->slots)
        return;
    // numelt may include key 0, which is not collected; an ordered pass therefore omits that
    // entry, while a slot-order pass returns it.
    vsy_hashtable_impl::collectOrder(p->numelt, p->vsize, vsy_hashtable_impl::intHashKeyAt, p,
                                     &p->orderkeys, &p->orderslots, &p->numorder);
}

// Key 0 can be a real entry in slot order, so a caller recognises the end by the absent value and
// not by the key.
void vsy_IntHashNextIter(vsy_IntHash* p, int* key, int* value)
{
    if (p->cursor < 0)
        p->cursor = 0;
    if (p->orderkeys)
    {
        while (p->cursor < p->numorder)
        {
            int i = p->cursor++;
            int s = p->orderslots[i];
            if (s < p->vsize && p->slots[s].value != p->absent &&
                p->slots[s].key == p->orderkeys[i])
            {
                *key = p->orderkeys[i];
                *value = p->slots[s].value;
                return;
            }
        }
        vsy_hashtable_impl::freeOrder(&p->orderkeys, &p->orderslots, &p->numorder);
        // With the arrays gone, later calls take the slot branch; this cursor makes them report
        // the end again instead of starting a slot-order pass.
        p->cursor = p->vsize;
    }
    else
    {
        while (p->cursor < p->vsize)
        {
            const vsy_IntHashSlot* s = &p->slots[p->cursor++];
            if (s->value != p->absent)
            {
                *key = s->key;
                *value = s->value;
                return;
            }
        }
    }
    *key = 0;
    *value = p->absent;
}

void vsy_IntHashFreeKey(vsy_IntHash* p, int* key)
{
    int k = p->freekey;
    int v;
    for (;;)
    {
        vsy_IntHashLookup(p, k, &v);
        // Counting stops at INT_MAX so that k++ cannot overflow. With keys 1, 2 and 4 held the
        // result is 3. The key is not reserved: until it is inserted, the next call returns it
        // again.
        if (v == p->absent || k == INT_MAX)
            break;
        k++;
    }
    p->freekey = k;
    *key = k;
}

void vsy_IntHashSetName(vsy_IntHash* p, const char* name)
{
    // The buffer is allocated once and reused for later names; if that fails, the table stays
    // unnamed and errorcode is not set.
    if (!p->name)
    {
        p->name = (char*)vut_mallocMem(81);
        if (!p->name)
            return;
    }
    vut_copyString(name, p->name, 81);
}

void vsy_IntHashGetName(const vsy_IntHash* p, char* name)
{
    if (p->name)
        vut_copyString(p->name, name, 81);
    else
        name[0] = '\0';
}

void vsy_IntHashPrint(const vsy_IntHash* p)
{
    printf("\n IntHash Object:\n");
    printf(" numelt    = %d\n", p->numelt);
    printf(" highwater = %d\n", p->highwater);
    printf(" vsize     = %d\n", p->vsize);
    // Printing the slot index beside the key shows how far an entry sits from its home slot.
    for (int i = 0; i < p->vsize; i++)
        if (p->slots[i].value != p->absent)
            printf("i= %d, key= %d, val= %d\n", i, p->slots[i].key, p->slots[i].value);
}
