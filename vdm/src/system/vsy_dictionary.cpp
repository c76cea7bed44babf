/*
 * Stores texts with a pointer or an int in hashed slot arrays and finds, grows, empties and walks
 * them. Both dictionaries share the helpers of the namespace below, which choose the array size
 * and probe path, copy keys and build the sorted view. An object must first pass through Init
 * (Begin does this), because Def and Term free what its fields point to; Insert creates the array
 * if Def was not called. Failures stay in errorcode until the Error call reads them. Lookup,
 * insertion and growth must follow the same probe path, or stored keys become unreachable.
 */
#include "vsy_dictionary.h"

#include "vut_err.h"
#include "vut_mem.h"
#include "vut_sort.h"
#include "vut_string.h"

#include <ctype.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace vsy_dictionary_impl
{
/* A free slot's value tells a removed entry (low word all ones) from a slot
   never used (low word 0); only the latter ends a probe. */
void* const removedMark = (void*)(uintptr_t)0xffffffffu;

// Tests only the low 32 bits, the part that removedMark fills. The answer has a meaning just for a
// slot without a key, since a live entry may hold a NULL value.
inline bool neverUsed(const void* value)
{
    return ((uintptr_t)value & 0xffffffffu) == 0;
}

/* 2n+1, stepped by 11 until no factor 2, 3, 5 or 7 is left, so that every
   probe step from 1 to 8 reaches every slot. 0 when it does not fit. */
int slotCount(int n)
{
    // 64-bit arithmetic keeps 2n+1 from overflowing for a large n. For n = 128 the result is 257
    // at once; for n = 257 it goes through 515 (factor 5), 526 (even), 537 (factor 3) and 548
    // (even) to 559.
    int64_t a = 2 * (int64_t)n + 1;
    while (a % 8 == 0 || a % 7 == 0 || a % 6 == 0 || a % 5 == 0 || a % 4 == 0 || a % 3 == 0 ||
           a % 2 == 0)
        a += 11;
    // A size of 0 makes the Alloc functions report a memory error, so an oversized request ends
    // like a failed allocation.
    return a > INT_MAX ? 0 : (int)a;
}

/* Start slot and probe step of a key. The sum wraps as 32-bit arithmetic
   does; characters count as signed bytes. */
inline void hashKey(const char* key, int n, int nocase, int* h, int* s)
{
    int32_t d = 0;
    for (const unsigned char* c = (const unsigned char*)key; *c; c++)
    {
        // Folding the case before hashing gives spellings that differ only in case the same probe
        // path.
        int ch = nocase ? toupper(*c) : *c;
        d = (int32_t)((uint32_t)d * 128u + (uint32_t)(int32_t)(signed char)ch);
        // Reducing after each character keeps d between -(n-1) and n-1, so the negation below
        // cannot overflow and h is a valid slot. With n = 257, "AB" gives 65, then 65 * 128 + 66 =
        // 8386, which leaves 162: start slot 162, step 8 - (162 & 7) = 6.
        d %= n;
    }
    int hh = d < 0 ? -d : d;
    *h = hh;
    *s = 8 - (hh & 7);
}

// Duplicates the key with its terminator, so the caller's buffer may change afterwards. The copy
// belongs to the slot that receives it; NULL means no memory.
char* copyKey(const char* key)
{
    size_t len = strlen(key);
    char* copy = (char*)vut_mallocMem((uint64_t)len + 1);
    if (copy)
        memcpy(copy, key, len + 1);
    return copy;
}

// Resets the sorted view to NULL and 0, so a repeated call does nothing. Only the two arrays are
// freed, because the names in them are the slots' own key copies.
void freeOrder(char*** names, int** slots, int* num)
{
    if (*names)
        vut_freeMem(*names);
    if (*slots)
        vut_freeMem(*slots);
    *names = NULL;
    *slots = NULL;
    *num = 0;
}

/* Names of the occupied slots in strcmp order with their slots; both NULL
   when there is nothing to order or the arrays cannot be had. */
template <class Slot>
void collectOrder(const Slot* slots, int vsize, int numelt, char*** names, int** order, int* num)
{
    *names = NULL;
    *order = NULL;
    *num = 0;
    if (numelt <= 0)
        return;
    char** nm = (char**)vut_mallocMem((uint64_t)numelt * sizeof(char*));
    // The second array is requested only when the first was had, so one test of sl covers both
    // failures.
    int* sl = nm ? (int*)vut_mallocMem((uint64_t)numelt * sizeof(int)) : NULL;
    if (!sl)
    {
        if (nm)
            vut_freeMem(nm);
        return;
    }
    int m = 0;
    // Stopping at numelt keeps the writes inside both arrays.
    for (int i = 0; i < vsize && m < numelt; i++)
    {
        if (slots[i].key)
        {
            nm[m] = slots[i].key;
            sl[m++] = i;
        }
    }
    vut_heapSortString(m, nm, sl);
    *names = nm;
    *order = sl;
    *num = m;
}
} // namespace vsy_dictionary_impl

/* --------------------------------------------------------------- Dictionary */

static vsy_DictionarySlot* vsy_Dictionary_Alloc(int vsize)
{
    vsy_DictionarySlot* slots = NULL;
    if (vsize > 0)
    {
        uint64_t bytes = (uint64_t)vsize * sizeof(vsy_DictionarySlot);
        slots = (vsy_DictionarySlot*)vut_mallocMem(bytes);
        // A zeroed slot has no key and a value whose low word is 0, which is what neverUsed looks
        // for.
        if (slots)
            memset(slots, 0, bytes);
    }
    if (!slots)
        vut_reportError("vsy_Dictionary_Alloc", SYS_ERROR_MEMORY, "");
    return slots;
}

// Returns the slot of the key or -1. Removed slots are stepped over because the key may lie behind
// them. The array must exist, as a size of 0 would divide by zero in hashKey.
static int vsy_Dictionary_Find(const vsy_Dictionary* p, const char* key)
{
    const int n = p->vsize;
    int pos, step;
    vsy_dictionary_impl::hashKey(key, n, p->nocase, &pos, &step);
    // The step shares no factor with n, so n probes visit each slot once; this bound ends the
    // search even when no never-used slot is left.
    for (int v = 0; v < n; v++)
    {
        const vsy_DictionarySlot* s = &p->slots[pos];
        if (s->key)
        {
            if (p->nocase ? vut_equalNoCase(s->key, key) == 0 : strcmp(s->key, key) == 0)
                return pos;
        }
        else if (vsy_dictionary_impl::neverUsed(s->value))
            return -1;
        // The step is at most 8 and n at least 257, so one subtraction brings pos back into range.
        pos += step;
        if (pos >= n)
            pos -= n;
    }
    return -1;
}

// Moves the entries to an array of about twice the size. Start slots depend on the size, so
// entries change position. If no larger array can be had, the old one stays in use with all its
// entries and errorcode is set.
static void vsy_Dictionary_Expand(vsy_Dictionary* p)
{
    int newsize = vsy_dictionary_impl::slotCount(p->vsize);
    vsy_DictionarySlot* slots = vsy_Dictionary_Alloc(newsize);
    if (!slots)
    {
        p->errorcode = SYS_ERROR_MEMORY;
        vut_reportError("vsy_Dictionary_Expand", SYS_ERROR_MEMORY, "");
        return;
    }
    /* The key copies move over as they are: the new array holds only
       distinct keys and no removed slots, so each goes to the first free
       slot of its probe sequence. */
    p->numelt = 0;
    for (int i = 0; i < p->vsize; i++)
    {
        char* key = p->slots[i].key;
        if (!key)
            continue;
        int pos, step;
        vsy_dictionary_impl::hashKey(key, newsize, p->nocase, &pos, &step);
        while (slots[pos].key)
        {
            pos += step;
            if (pos >= newsize)
                pos -= newsize;
        }
        slots[pos].key = key;
        slots[pos].value = p->slots[i].value;
        p->numelt++;
    }
    // Only the array is released; its key copies now belong to the new one.
    vut_freeMem(p->slots);
    p->slots = slots;
    p->vsize = newsize;
    // 559 slots, for instance, allow 279 entries before the next growth.
    p->highwater = newsize / 2;
}

// Sets the fields without reading them, so it suits raw memory, while a call on a filled object
// would lose its arrays. A NULL argument is only reported, which is how a failed allocation in
// Begin comes to notice.
void vsy_DictionaryInit(vsy_Dictionary* p)
{
    if (!p)
    {
        vut_reportError("Dictionary", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->errorcode = SYS_ERROR_NONE;
    // -1 stands for no iteration started; NextIter then begins at 0.
    p->cursor = -1;
    p->nocase = 0;
    p->ordernames = NULL;
    p->orderslots = NULL;
    p->numorder = 0;
    p->numelt = 0;
    p->highwater = 0;
    p->vsize = 0;
    p->slots = NULL;
    p->absent = NULL;
}

vsy_Dictionary* vsy_DictionaryBegin(void)
{
    vsy_Dictionary* p = (vsy_Dictionary*)vut_mallocMem(sizeof(vsy_Dictionary));
    vsy_DictionaryInit(p);
    return p;
}

// Leaves an object without an array that can be filled again; nocase and absent keep their
// settings. Clear has to run first, since the key copies are reached through the slots.
void vsy_DictionaryTerm(vsy_Dictionary* p)
{
    vsy_DictionaryClear(p);
    if (p->slots)
        vut_freeMem(p->slots);
    p->slots = NULL;
    p->vsize = 0;
    p->highwater = 0;
    vsy_dictionary_impl::freeOrder(&p->ordernames, &p->orderslots, &p->numorder);
}

// For objects from Begin only, as the object itself is freed; one set up with Init in the caller's
// own storage takes Term.
void vsy_DictionaryEnd(vsy_Dictionary* p)
{
    vsy_DictionaryTerm(p);
    vut_freeMem(p);
}

// Reading the code also resets it, so a second call gives SYS_ERROR_NONE.
int vsy_DictionaryError(vsy_Dictionary* p)
{
    int e = p->errorcode;
    p->errorcode = SYS_ERROR_NONE;
    return e;
}

void vsy_DictionarySetParami(vsy_Dictionary* p, int type, int value)
{
    if (type == 2)
    {
        // Only the flag changes. Keys already stored would keep the slots that the earlier hash
        // gave them.
        p->nocase = value;
        return;
    }
    char text[64];
    snprintf(text, sizeof(text), "type= %d", type);
    p->errorcode = SYS_ERROR_ENUM;
    vut_reportError("vsy_DictionarySetParami", SYS_ERROR_ENUM, text);
}

// Chooses a size at which nument entries fit without growth: 200 gives 401 slots and a high-water
// mark of 200. On failure the object stays empty with vsize 0.
void vsy_DictionaryDef(vsy_Dictionary* p, int nument)
{
    vsy_DictionaryTerm(p);
    p->cursor = -1;
    if (nument < 128)
        nument = 128;
    int vsize = vsy_dictionary_impl::slotCount(nument);
    p->slots = vsy_Dictionary_Alloc(vsize);
    if (!p->slots)
    {
        char text[64];
        snprintf(text, sizeof(text), "nument= %d", nument);
        p->errorcode = SYS_ERROR_MEMORY;
        vut_reportError("vsy_DictionaryDef", SYS_ERROR_MEMORY, text);
        return;
    }
    p->vsize = vsize;
    p->highwater = vsize / 2;
}

// Adds a key or replaces the value of an equal one. The entry is stored before growth is tried, so
// a failed growth does not lose it.
void vsy_DictionaryInsert(vsy_Dictionary* p, const char* key, void* value)
{
    char text[1024];
    if (!p->slots)
    {
        vsy_DictionaryDef(p, 0);
        if (!p->slots)
            return;
    }
    const int n = p->vsize;
    int pos, step;
    vsy_dictionary_impl::hashKey(key, n, p->nocase, &pos, &step);
    int freeslot = -1;
    for (int v = 0; v < n; v++)
    {
        vsy_DictionarySlot* s = &p->slots[pos];
        if (s->key)
        {
            if (p->nocase ? vut_equalNoCase(s->key, key) == 0 : strcmp(s->key, key) == 0)
            {
                s->value = value;
                return;
            }
        }
        else
        {
            // The first reusable slot is only noted, because the key may still sit further along;
            // filling it at once could store the key twice.
            if (freeslot < 0)
                freeslot = pos;
            if (vsy_dictionary_impl::neverUsed(s->value))
                break;
        }
        pos += step;
        if (pos >= n)
            pos -= n;
    }
    // Reached when all n slots hold other keys, which takes an earlier failure to grow.
    if (freeslot < 0)
    {
        snprintf(text, sizeof(text), "Slot search, name= %s", key);
        p->errorcode = SYS_ERROR_SEVERE;
        vut_reportError("vsy_DictionaryInsert", SYS_ERROR_SEVERE, text);
        return;
    }
    // The copy is made before the slot is touched, so running out of memory leaves the array as it
    // was.
    char* copy = vsy_dictionary_impl::copyKey(key);
    if (!copy)
    {
        snprintf(text, sizeof(text), "name= %s", key);
        p->errorcode = SYS_ERROR_MEMORY;
        vut_reportError("vsy_DictionaryInsert", SYS_ERROR_MEMORY, text);
        return;
    }
    p->slots[freeslot].key = copy;
    p->slots[freeslot].value = value;
    // With 257 slots the mark is 128, so the 129th distinct key causes growth. Removed slots are
    // not counted.
    if (++p->numelt > p->highwater)
        vsy_Dictionary_Expand(p);
}

void vsy_DictionaryLookup(const vsy_Dictionary* p, const char* key, void** value)
{
    if (!p->slots)
    {
        *value = p->absent;
        return;
    }
    // A missing key gives p->absent, which Init sets to NULL, so a key stored with NULL reads the
    // same. Neither case sets errorcode.
    int i = vsy_Dictionary_Find(p, key);
    *value = i >= 0 ? p->slots[i].value : p->absent;
}

// Frees the key copy but not the value. A missing key is no error.
void vsy_DictionaryRemove(vsy_Dictionary* p, const char* key)
{
    if (!p->slots)
    {
        vsy_DictionaryDef(p, 0);
        if (!p->slots)
            return;
    }
    int i = vsy_Dictionary_Find(p, key);
    if (i < 0)
        return;
    vut_freeMem(p->slots[i].key);
    p->slots[i].key = NULL;
    // The mark keeps probe paths through this slot intact; a NULL value here would cut off keys
    // stored behind it.
    p->slots[i].value = vsy_dictionary_impl::removedMark;
    p->numelt--;
}

void vsy_DictionaryClear(vsy_Dictionary* p)
{
    for (int i = 0; i < p->vsize; i++)
    {
        if (p->slots[i].key)
            vut_freeMem(p->slots[i].key);
        p->slots[i].key = NULL;
        // This also wipes the marks of removed entries, so probes can end at these slots again.
        p->slots[i].value = NULL;
    }
    p->numelt = 0;
    /* the ordered names pointed at the copies just freed */
    vsy_dictionary_impl::freeOrder(&p->ordernames, &p->orderslots, &p->numorder);
}

void vsy_DictionaryCount(const vsy_Dictionary* p, int* num)
{
    *num = p->numelt;
}

// Gives the number of entries held without growth, not the number of slots.
void vsy_DictionaryCapacity(const vsy_Dictionary* p, int* num)
{
    *num = p->highwater;
}

void vsy_DictionaryInitIter(vsy_Dictionary* p)
{
    p->cursor = 0;
}

// Prepares a sorted walk. If its arrays cannot be had, orderslots stays NULL and NextIter walks in
// slot order instead, with no error set.
void vsy_DictionaryInitIterOrder(vsy_Dictionary* p)
{
    if (p->numelt <= 0)
        return;
    // The earlier view must be freed first, as collectOrder overwrites the pointers.
    vsy_dictionary_impl::freeOrder(&p->ordernames, &p->orderslots, &p->numorder);
    p->cursor = 0;
    vsy_dictionary_impl::collectOrder(p->slots, p->vsize, p->numelt, &p->ordernames, &p->orderslots,
                                      &p->numorder);
}

// The cursor counts in orderslots while a sorted view exists and in the slots otherwise. Callers
// must test the key for the end, since a stored value may equal p->absent.
void vsy_DictionaryNextIter(vsy_Dictionary* p, char** key, void** value)
{
    *key = NULL;
    *value = p->absent;
    if (p->numelt == 0)
        return;
    if (p->cursor < 0)
        p->cursor = 0;
    if (p->orderslots)
    {
        while (p->cursor < p->numorder)
        {
            int s = p->orderslots[p->cursor++];
            /* an entry removed since InitIterOrder is passed over */
            if (s < p->vsize && p->slots[s].key)
            {
                *key = p->slots[s].key;
                *value = p->slots[s].value;
                return;
            }
        }
        vsy_dictionary_impl::freeOrder(&p->ordernames, &p->orderslots, &p->numorder);
        // Later calls take the slot loop below, where a cursor at vsize makes them report the end
        // again.
        p->cursor = p->vsize;
        return;
    }
    while (p->cursor < p->vsize)
    {
        const vsy_DictionarySlot* s = &p->slots[p->cursor++];
        if (s->key)
        {
            *key = s->key;
            *value = s->value;
            return;
        }
    }
}

void vsy_DictionaryForEach(vsy_Dictionary* p, void (*func)(void*))
{
    for (int i = 0; i < p->vsize; i++)
        if (p->slots[i].key && p->slots[i].value)
            func(p->slots[i].value);
}

void vsy_DictionaryPrint(const vsy_Dictionary* p)
{
    printf("\n Dictionary Object:\n");
    printf(" numelt    = %d\n", p->numelt);
    printf(" highwater = %d\n", p->highwater);
    printf(" vsize     = %d\n", p->vsize);
    for (int i = 0; i < p->vsize; i++)
        if (p->slots[i].key)
            printf("i= %d, name= %s, p= %p\n", i, p->slots[i].key, p->slots[i].value);
}

/* ------------------------------------------------------------------ IntDict */

static vsy_IntDictSlot* vsy_IntDict_Alloc(int vsize)
{
    vsy_IntDictSlot* slots = NULL;
    if (vsize > 0)
    {
        uint64_t bytes = (uint64_t)vsize * sizeof(vsy_IntDictSlot);
        slots = (vsy_IntDictSlot*)vut_mallocMem(bytes);
        if (slots)
            memset(slots, 0, bytes);
    }
    if (!slots)
        vut_reportError("vsy_IntDict_Alloc", SYS_ERROR_MEMORY, "");
    return slots;
}

// Nothing is ever removed singly, so the first slot without a key proves the key missing and
// values need no inspection.
static int vsy_IntDict_Find(const vsy_IntDict* p, const char* key)
{
    const int n = p->vsize;
    int pos, step;
    vsy_dictionary_impl::hashKey(key, n, 0, &pos, &step);
    for (int v = 0; v < n; v++)
    {
        const char* k = p->slots[pos].key;
        if (!k)
            return -1;
        if (strcmp(k, key) == 0)
            return pos;
        pos += step;
        if (pos >= n)
            pos -= n;
    }
    return -1;
}

// Rehashes as vsy_Dictionary_Expand does, with case significant. On failure the old array and its
// entries stay in use.
static void vsy_IntDict_Expand(vsy_IntDict* p)
{
    int newsize = vsy_dictionary_impl::slotCount(p->vsize);
    vsy_IntDictSlot* slots = vsy_IntDict_Alloc(newsize);
    if (!slots)
    {
        p->errorcode = SYS_ERROR_MEMORY;
        vut_reportError("vsy_IntDict_Expand", SYS_ERROR_MEMORY, "");
        return;
    }
    p->numelt = 0;
    for (int i = 0; i < p->vsize; i++)
    {
        char* key = p->slots[i].key;
        if (!key)
            continue;
        int pos, step;
        vsy_dictionary_impl::hashKey(key, newsize, 0, &pos, &step);
        // The keys are distinct, so no comparison is needed, and the larger array has a free slot
        // for each.
        while (slots[pos].key)
        {
            pos += step;
            if (pos >= newsize)
                pos -= newsize;
        }
        slots[pos].key = key;
        slots[pos].value = p->slots[i].value;
        p->numelt++;
    }
    vut_freeMem(p->slots);
    p->slots = slots;
    p->vsize = newsize;
    p->highwater = newsize / 2;
}

void vsy_IntDictInit(vsy_IntDict* p)
{
    if (!p)
    {
        vut_reportError("IntDict", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->errorcode = SYS_ERROR_NONE;
    p->cursor = -1;
    p->ordernames = NULL;
    p->orderslots = NULL;
    p->numorder = 0;
    p->numelt = 0;
    p->highwater = 0;
    p->vsize = 0;
    p->slots = NULL;
    // Insert refuses this value, so a Lookup that returns it means the key is missing.
    p->absent = 0;
}

vsy_IntDict* vsy_IntDictBegin(void)
{
    vsy_IntDict* p = (vsy_IntDict*)vut_mallocMem(sizeof(vsy_IntDict));
    vsy_IntDictInit(p);
    return p;
}

void vsy_IntDictTerm(vsy_IntDict* p)
{
    vsy_IntDictClear(p);
    if (p->slots)
        vut_freeMem(p->slots);
    p->slots = NULL;
    p->vsize = 0;
    p->highwater = 0;
    vsy_dictionary_impl::freeOrder(&p->ordernames, &p->orderslots, &p->numorder);
}

void vsy_IntDictEnd(vsy_IntDict* p)
{
    vsy_IntDictTerm(p);
    vut_freeMem(p);
}

int vsy_IntDictError(vsy_IntDict* p)
{
    int e = p->errorcode;
    p->errorcode = SYS_ERROR_NONE;
    return e;
}

// Discards earlier contents. Insert passes 0 to get the smallest array, 257 slots.
void vsy_IntDictDef(vsy_IntDict* p, int nument)
{
    vsy_IntDictTerm(p);
    p->cursor = -1;
    if (nument < 128)
        nument = 128;
    int vsize = vsy_dictionary_impl::slotCount(nument);
    p->slots = vsy_IntDict_Alloc(vsize);
    if (!p->slots)
    {
        char text[64];
        snprintf(text, sizeof(text), "nument= %d", nument);
        p->errorcode = SYS_ERROR_MEMORY;
        vut_reportError("vsy_IntDictDef", SYS_ERROR_MEMORY, text);
        return;
    }
    p->vsize = vsize;
    p->highwater = vsize / 2;
}

void vsy_IntDictInsert(vsy_IntDict* p, const char* key, int value)
{
    char text[1024];
    // Tested before the search, so a refused value leaves an existing entry of that name
    // unchanged.
    if (value == p->absent)
    {
        snprintf(text, sizeof(text), "name= %s, value= %d", key, value);
        p->errorcode = SYS_ERROR_VALUE;
        vut_reportError("vsy_IntDictInsert", SYS_ERROR_VALUE, text);
        return;
    }
    if (!p->slots)
    {
        vsy_IntDictDef(p, 0);
        if (!p->slots)
            return;
    }
    const int n = p->vsize;
    int pos, step;
    vsy_dictionary_impl::hashKey(key, n, 0, &pos, &step);
    int freeslot = -1;
    for (int v = 0; v < n; v++)
    {
        vsy_IntDictSlot* s = &p->slots[pos];
        if (!s->key)
        {
            // With no removed slots to pass over, the first free slot both ends the search and
            // takes the new key.
            freeslot = pos;
            break;
        }
        if (strcmp(s->key, key) == 0)
        {
            s->value = value;
            return;
        }
        pos += step;
        if (pos >= n)
            pos -= n;
    }
    if (freeslot < 0)
    {
        snprintf(text, sizeof(text), "Slot search, name= %s", key);
        p->errorcode = SYS_ERROR_SEVERE;
        vut_reportError("vsy_IntDictInsert", SYS_ERROR_SEVERE, text);
        return;
    }
    char* copy = vsy_dictionary_impl::copyKey(key);
    if (!copy)
    {
        snprintf(text, sizeof(text), "name= %s", key);
        p->errorcode = SYS_ERROR_MEMORY;
        vut_reportError("vsy_IntDictInsert", SYS_ERROR_MEMORY, text);
        return;
    }
    p->slots[freeslot].key = copy;
    p->slots[freeslot].value = value;
    if (++p->numelt > p->highwater)
        vsy_IntDict_Expand(p);
}

void vsy_IntDictLookup(const vsy_IntDict* p, const char* key, int* value)
{
    if (!p->slots)
    {
        *value = p->absent;
        return;
    }
    int i = vsy_IntDict_Find(p, key);
    *value = i >= 0 ? p->slots[i].value : p->absent;
}

// Keeps the array for reuse. The sorted view is dropped too, because its names point to the copies
// freed here.
void vsy_IntDictClear(vsy_IntDict* p)
{
    for (int i = 0; i < p->vsize; i++)
    {
        if (p->slots[i].key)
            vut_freeMem(p->slots[i].key);
        p->slots[i].key = NULL;
        p->slots[i].value = 0;
    }
    p->numelt = 0;
    vsy_dictionary_impl::freeOrder(&p->ordernames, &p->orderslots, &p->numorder);
}

void vsy_IntDictCount(const vsy_IntDict* p, int* num)
{
    *num = p->numelt;
}

void vsy_IntDictCapacity(const vsy_IntDict* p, int* num)
{
    *num = p->highwater;
}

void vsy_IntDictInitIter(vsy_IntDict* p)
{
    p->cursor = 0;
}

// As in vsy_Dictionary, a failure to build the view leaves a walk in slot order.
void vsy_IntDictInitIterOrder(vsy_IntDict* p)
{
    if (p->numelt <= 0)
        return;
    vsy_dictionary_impl::freeOrder(&p->ordernames, &p->orderslots, &p->numorder);
    p->cursor = 0;
    vsy_dictionary_impl::collectOrder(p->slots, p->vsize, p->numelt, &p->ordernames, &p->orderslots,
                                      &p->numorder);
}

// Works like vsy_DictionaryNextIter: a NULL key marks the end, and slots emptied since the view
// was built are skipped.
void vsy_IntDictNextIter(vsy_IntDict* p, char** key, int* value)
{
    *key = NULL;
    *value = p->absent;
    if (p->numelt == 0)
        return;
    if (p->cursor < 0)
        p->cursor = 0;
    if (p->orderslots)
    {
        while (p->cursor < p->numorder)
        {
            int s = p->orderslots[p->cursor++];
            if (s < p->vsize && p->slots[s].key)
            {
                *key = p->slots[s].key;
                *value = p->slots[s].value;
                return;
            }
        }
        vsy_dictionary_impl::freeOrder(&p->ordernames, &p->orderslots, &p->numorder);
        p->cursor = p->vsize;
        return;
    }
    while (p->cursor < p->vsize)
    {
        const vsy_IntDictSlot* s = &p->slots[p->cursor++];
        if (s->key)
        {
            *key = s->key;
            *value = s->value;
            return;
        }
    }
}

void vsy_IntDictPrint(const vsy_IntDict* p)
{
    printf("\n IntDict Object:\n");
    printf(" numelt    = %d\n", p->numelt);
    printf(" highwater = %d\n", p->highwater);
    printf(" vsize     = %d\n", p->vsize);
    for (int i = 0; i < p->vsize; i++)
        if (p->slots[i].key)
            printf("i= %d, name= %s, v= %d\n", i, p->slots[i].key, p->slots[i].value);
}
