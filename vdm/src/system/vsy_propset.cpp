/*
 * Stores named values of simple types by copying each into a heap block, a small header followed
 * by the data, and filing that block in a dictionary under its name. The typed Insert functions
 * all go through vsy_PropSet_Insert, which checks the type, sizes the block and replaces an older
 * entry, while the Lookup functions share copyData. The dictionary holds just pointers, so a block
 * must be freed before its name is dropped; Remove does this, and Clear, Def and Term rely on it.
 * A set without a dictionary reads as empty and ignores inserts. Init must come first, since the
 * guards read dict.
 */
#include "vsy_propset.h"

#include "vsy_dictionary.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

namespace vsy_propset_impl
{
/* Entry block: three ints, then the data bytes. The data starts at byte 12
   and may be misaligned for 8-byte values, so it is only ever copied. */
struct EntryHeader
{
    int type;
    int count;
    int nbytes;
};
const int headerBytes = 12;
static_assert(sizeof(EntryHeader) == headerBytes, "entry header is three ints");

/* Bytes per value of a type code; 0 for codes the set does not store. */
int valueBytes(int type)
{
    // Text, code 5, is left out because its size comes from the string itself. Pointers count 8
    // bytes, which presumes a 64-bit build.
    switch (type)
    {
    case 1:
    case 2:
        return 4;
    case 4:
    case 8:
    case 10:
        return 8;
    default:
        return 0;
    }
}

inline const EntryHeader* findEntry(const vsy_PropSet* p, const char* name)
{
    if (!p->dict)
        return NULL;
    void* block;
    // block has no initial value, so this relies on the lookup writing NULL for an absent name.
    vsy_DictionaryLookup(p->dict, name, &block);
    return (const EntryHeader*)block;
}

inline void copyData(const vsy_PropSet* p, const char* name, void* dst)
{
    // The size comes from the entry and not from the caller, so dst needs room for everything
    // stored: an entry of three doubles writes 24 bytes.
    const EntryHeader* e = findEntry(p, name);
    if (e)
        memcpy(dst, (const char*)e + headerBytes, (size_t)e->nbytes);
}
} // namespace vsy_propset_impl

void vsy_PropSetInit(vsy_PropSet* p)
{
    // NULL is accepted here so that Begin can pass on the result of its allocation unchecked.
    if (!p)
    {
        vut_reportError("PropSet", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->errorcode = SYS_ERROR_NONE;
    p->dict = vsy_DictionaryBegin();
    /* the dictionary reported its failure; the set stays empty and inert */
    if (!p->dict)
        p->errorcode = SYS_ERROR_MEMORY;
}

vsy_PropSet* vsy_PropSetBegin(void)
{
    vsy_PropSet* p = (vsy_PropSet*)vut_mallocMem(sizeof(vsy_PropSet));
    vsy_PropSetInit(p);
    // A set whose dictionary could not be made is given back at once; the caller gets a working
    // set or NULL.
    if (p && !p->dict)
    {
        vut_freeMem(p);
        p = NULL;
    }
    return p;
}

void vsy_PropSetTerm(vsy_PropSet* p)
{
    if (!p->dict)
        return;
    // The blocks can be found only through the dictionary, so they are freed while it still
    // exists. Clearing dict afterwards makes a second Term harmless.
    vsy_PropSetClear(p);
    vsy_DictionaryEnd(p->dict);
    p->dict = NULL;
}

void vsy_PropSetEnd(vsy_PropSet* p)
{
    vsy_PropSetTerm(p);
    vut_freeMem(p);
}

int vsy_PropSetError(vsy_PropSet* p)
{
    int e = p->errorcode;
    p->errorcode = SYS_ERROR_NONE;
    int d = p->dict ? vsy_DictionaryError(p->dict) : SYS_ERROR_NONE;
    return e != SYS_ERROR_NONE ? e : d;
}

void vsy_PropSetDef(vsy_PropSet* p, int nument)
{
    if (!p->dict)
        return;
    /* the dictionary would drop the names but not the blocks they own */
    vsy_PropSetClear(p);
    vsy_DictionaryDef(p->dict, nument);
}

void vsy_PropSetCount(const vsy_PropSet* p, int* num)
{
    *num = 0;
    if (p->dict)
        vsy_DictionaryCount(p->dict, num);
}

void vsy_PropSetCapacity(const vsy_PropSet* p, int* num)
{
    *num = 0;
    if (p->dict)
        vsy_DictionaryCapacity(p->dict, num);
}

// Type and count are checked before the old entry goes, so a bad argument leaves it in place; a
// failed allocation or a refused name comes later and loses it. data must not point into the entry
// being replaced, because that block is freed before the copy.
void vsy_PropSet_Insert(vsy_PropSet* p, const char* name, int type, int count, const void* data)
{
    char text[64];
    if (!p->dict)
        return;
    int64_t nbytes;
    if (type == 5)
    {
        // The terminator is stored too and the caller's count is ignored: "abc" gives 4 data
        // bytes, count 1 and a block of 16 bytes.
        nbytes = (int64_t)strlen((const char*)data) + 1;
        count = 1;
    }
    else
    {
        int size = vsy_propset_impl::valueBytes(type);
        if (!size)
        {
            snprintf(text, sizeof(text), "type= %d", type);
            p->errorcode = SYS_ERROR_ENUM;
            vut_reportError("vsy_PropSet_Insert", SYS_ERROR_ENUM, text);
            return;
        }
        if (count < 0)
        {
            snprintf(text, sizeof(text), "count= %d", count);
            p->errorcode = SYS_ERROR_VALUE;
            vut_reportError("vsy_PropSet_Insert", SYS_ERROR_VALUE, text);
            return;
        }
        // Multiplied in 64 bits, since an int product could overflow before the size check below
        // sees it.
        nbytes = (int64_t)size * count;
    }
    vsy_PropSetRemove(p, name);
    /* the byte count is kept as an int in the block */
    char* block = nbytes <= INT_MAX - vsy_propset_impl::headerBytes
                      ? (char*)vut_mallocMem((uint64_t)(vsy_propset_impl::headerBytes + nbytes))
                      : NULL;
    if (!block)
    {
        p->errorcode = SYS_ERROR_MEMORY;
        vut_reportError("vsy_PropSet_Insert", SYS_ERROR_MEMORY, "");
        return;
    }
    vsy_propset_impl::EntryHeader h = {type, count, (int)nbytes};
    memcpy(block, &h, sizeof(h));
    // An array of count 0 is kept as a bare header, and data is not read.
    if (nbytes > 0)
        memcpy(block + vsy_propset_impl::headerBytes, data, (size_t)nbytes);
    // The name was removed above, so a successful insert must raise the count by one. An equal
    // count means that nobody else owns the block.
    int before, after;
    vsy_DictionaryCount(p->dict, &before);
    vsy_DictionaryInsert(p->dict, name, block);
    vsy_DictionaryCount(p->dict, &after);
    /* the dictionary reported why it could not take the name */
    if (after == before)
        vut_freeMem(block);
}

void vsy_PropSetInserti(vsy_PropSet* p, const char* name, int value)
{
    vsy_PropSet_Insert(p, name, 1, 1, &value);
}

void vsy_PropSetInsertf(vsy_PropSet* p, const char* name, float value)
{
    vsy_PropSet_Insert(p, name, 2, 1, &value);
}

void vsy_PropSetInsertd(vsy_PropSet* p, const char* name, double value)
{
    vsy_PropSet_Insert(p, name, 4, 1, &value);
}

void vsy_PropSetInsertl(vsy_PropSet* p, const char* name, int64_t value)
{
    vsy_PropSet_Insert(p, name, 10, 1, &value);
}

void vsy_PropSetInsertp(vsy_PropSet* p, const char* name, void* value)
{
    // The address of the parameter is passed, so the pointer itself is stored. What it points to
    // stays with the caller.
    vsy_PropSet_Insert(p, name, 8, 1, &value);
}

void vsy_PropSetInsertiv(vsy_PropSet* p, const char* name, int n, const int* values)
{
    vsy_PropSet_Insert(p, name, 1, n, values);
}

void vsy_PropSetInsertfv(vsy_PropSet* p, const char* name, int n, const float* values)
{
    vsy_PropSet_Insert(p, name, 2, n, values);
}

void vsy_PropSetInsertdv(vsy_PropSet* p, const char* name, int n, const double* values)
{
    vsy_PropSet_Insert(p, name, 4, n, values);
}

void vsy_PropSetInsertlv(vsy_PropSet* p, const char* name, int n, const int64_t* values)
{
    vsy_PropSet_Insert(p, name, 10, n, values);
}

void vsy_PropSetInsertpv(vsy_PropSet* p, const char* name, int n, void* const* values)
{
    vsy_PropSet_Insert(p, name, 8, n, values);
}

void vsy_PropSetInsertc(vsy_PropSet* p, const char* name, const char* text)
{
    vsy_PropSet_Insert(p, name, 5, 1, text);
}

void vsy_PropSetLookupi(const vsy_PropSet* p, const char* name, int* values)
{
    vsy_propset_impl::copyData(p, name, values);
}

void vsy_PropSetLookupf(const vsy_PropSet* p, const char* name, float* values)
{
    vsy_propset_impl::copyData(p, name, values);
}

void vsy_PropSetLookupd(const vsy_PropSet* p, const char* name, double* values)
{
    vsy_propset_impl::copyData(p, name, values);
}

void vsy_PropSetLookupl(const vsy_PropSet* p, const char* name, int64_t* values)
{
    vsy_propset_impl::copyData(p, name, values);
}

void vsy_PropSetLookupc(const vsy_PropSet* p, const char* name, char* text)
{
    // The stored terminator is copied as well; text needs the byte count that Inq gives, not one
    // less.
    vsy_propset_impl::copyData(p, name, text);
}

void vsy_PropSetLookupp(const vsy_PropSet* p, const char* name, void** values)
{
    vsy_propset_impl::copyData(p, name, values);
}

void vsy_PropSetInq(const vsy_PropSet* p, const char* name, int* type, int* count, int* nbytes)
{
    const vsy_propset_impl::EntryHeader* e = vsy_propset_impl::findEntry(p, name);
    *type = e ? e->type : 0;
    *count = e ? e->count : 0;
    *nbytes = e ? e->nbytes : 0;
}

void vsy_PropSetRemove(vsy_PropSet* p, const char* name)
{
    if (!p->dict)
        return;
    void* block;
    // The block is fetched first because the dictionary is the one place that knows its address.
    vsy_DictionaryLookup(p->dict, name, &block);
    if (!block)
        return;
    vut_freeMem(block);
    vsy_DictionaryRemove(p->dict, name);
}

void vsy_PropSetInitIter(vsy_PropSet* p)
{
    if (p->dict)
        vsy_DictionaryInitIter(p->dict);
}

void vsy_PropSetNextIter(vsy_PropSet* p, char** name)
{
    *name = NULL;
    if (!p->dict)
        return;
    // The block is not handed out; callers get it by name.
    void* block;
    vsy_DictionaryNextIter(p->dict, name, &block);
}

void vsy_PropSetClear(vsy_PropSet* p)
{
    if (!p->dict)
        return;
    char* name;
    vsy_PropSetInitIter(p);
    // Each name is removed while the iteration stands on it, so the dictionary must be able to go
    // on from a removed entry.
    for (vsy_PropSetNextIter(p, &name); name; vsy_PropSetNextIter(p, &name))
        vsy_PropSetRemove(p, name);
}

void vsy_PropSetCopy(vsy_PropSet* dst, vsy_PropSet* src)
{
    /* copying a set onto itself would free each block before reading it */
    if (dst == src || !src->dict)
        return;
    char* name;
    vsy_PropSetInitIter(src);
    for (vsy_PropSetNextIter(src, &name); name; vsy_PropSetNextIter(src, &name))
    {
        const vsy_propset_impl::EntryHeader* e = vsy_propset_impl::findEntry(src, name);
        // The data pointer leads into the block of src, which stays alive because the insert
        // changes dst alone. For text the length is measured again from the stored terminator.
        vsy_PropSet_Insert(dst, name, e->type, e->count,
                           (const char*)e + vsy_propset_impl::headerBytes);
    }
}
