/*
 * Keeps a set of flags for each of the entities 1..nument, in one of four layouts chosen by
 * length: packed bits (1), bytes (8), shorts (16), or chains of 32-bit words (32). vis_GroupDef
 * picks the layout from the two types and must have succeeded before flags are stored; the setters
 * then enlarge the arrays on demand. A flag number above the fixed width turns the whole group
 * into chains. Readers go through a few helpers that switch on length, so length and the array in
 * use must change together. Functions that may modify the group record failures in ierr, while
 * those taking a const group only report them.
 */
#include "vis_group.h"

#include "vis_idtran.h"
#include "vut_err.h"
#include "vut_grow.h"
#include "vut_mem.h"

#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace vis_groupimpl
{
// Each format takes at most one int; for one without a conversion, such as "Realloc", the surplus
// argument is ignored. snprintf cuts the text at 63 characters and terminates it.
void report(const char* name, int code, const char* format, int a)
{
    char text[64];
    snprintf(text, sizeof(text), format, a);
    vut_reportError(name, code, text);
}

// The newest failure overwrites an earlier one in ierr, where it stays until vis_GroupError reads
// it.
void fail(vis_Group* g, const char* name, int code, const char* format, int a)
{
    g->ierr = code;
    report(name, code, format, a);
}

/* storage kind of a pair of types: 0 refused parent, -1 refused child */
int kindOf(int parent, int child)
{
    // For example (4,3) gives 8, (4,2) gives 16 and (4,1) gives -1. Parents 1 and 2 accept only
    // child 0 or themselves, so (2,1) ends in the last line as 0 and vis_GroupDef names the parent
    // in its message.
    if (parent < 1 || parent > 4)
        return 0;
    if (child == 0 || child == parent)
        return 1;
    if (parent == 4 && child == 3)
        return 8;
    if (parent == 4 && child == 2)
        return 16;
    if (parent == 3 && child == 2)
        return 8;
    return parent >= 3 ? -1 : 0;
}

// For a chained group this is the array of chain heads, not the words, which lets growTo treat all
// four layouts alike.
void* fixedArray(const vis_Group* g)
{
    switch (g->length)
    {
    case 1:
        return g->bits;
    case 8:
        return g->bytes;
    case 16:
        return g->shorts;
    default:
        return g->first;
    }
}

// Chooses the field by g->length, so length must be set before this is called.
void setFixedArray(vis_Group* g, void* p)
{
    switch (g->length)
    {
    case 1:
        g->bits = (unsigned char*)p;
        break;
    case 8:
        g->bytes = (unsigned char*)p;
        break;
    case 16:
        g->shorts = (unsigned short*)p;
        break;
    default:
        g->first = (int*)p;
        break;
    }
}

// There is room for an unused entity 0, so entity numbers index directly. With packed bits n=7
// fits in 1 byte and n=8 needs 2. The sum is done in 64 bits because 4 * (n + 1) exceeds int for
// large n.
int64_t bytesFor(int length, int n)
{
    switch (length)
    {
    case 1:
        return (int64_t)n / 8 + 1;
    case 8:
        return (int64_t)n + 1;
    case 16:
        return 2 * ((int64_t)n + 1);
    default:
        return 4 * ((int64_t)n + 1);
    }
}

// Nonzero exactly when the entity has some flag, but the position of the word is lost: an entity
// with flag 33 alone yields 1, as flag 1 would.
unsigned chainValue(const vis_Group* g, int i)
{
    // Index 0 ends a chain; newWord never hands out word 0.
    for (int w = g->first[i]; w; w = g->words[w].next)
        if (g->words[w].value)
            return g->words[w].value;
    return 0;
}

/* flags of entity i (1..maxent) without checks */
unsigned valueAt(const vis_Group* g, int i)
{
    switch (g->length)
    {
    case 1:
        // Entity 10 is bit 2 of byte 1.
        return (g->bits[i >> 3] >> (i & 7)) & 1u;
    case 8:
        return g->bytes[i];
    case 16:
        return g->shorts[i];
    default:
        return chainValue(g, i);
    }
}

/* the flag storage to hold n entities by the growth rule (exactly n for n
   up to maxent), new entities clear */
bool growTo(vis_Group* g, int n, const char* name)
{
    void* p = fixedArray(g);
    // Work on copies of the capacity and pointer; the group's fields change only after the growth
    // has succeeded.
    int cap = g->maxent, err = 0;
    switch (g->length)
    {
    case 1:
        vut_growBits(n, &cap, &p, &err);
        break;
    case 8:
        vut_growChar(n, &cap, &p, &err);
        break;
    case 16:
        vut_growShort(n, &cap, &p, &err);
        break;
    default:
        vut_growInt(n, &cap, &p, &err);
        break;
    }
    if (err)
    {
        vis_groupimpl::fail(g, name, SYS_ERROR_MEMORY, "Realloc", 0);
        return false;
    }
    // Only bytes past the old array are cleared. With maxent 10, the bits of entities 11 to 15
    // already lie in the old second byte and rely on trimBits having kept them clear.
    int64_t oldsize = bytesFor(g->length, g->maxent), newsize = bytesFor(g->length, cap);
    if (newsize > oldsize)
        memset((char*)p + oldsize, 0, (size_t)(newsize - oldsize));
    setFixedArray(g, p);
    g->maxent = cap;
    // maxsize is an int, so larger byte counts are held at INT_MAX.
    g->maxsize = (int)(newsize > INT_MAX ? INT_MAX : newsize);
    return true;
}

// Brings the capacity down to nument before an operation on the whole array. Otherwise, with
// nument 3 and maxent 10, filling the array would also mark 4 to 10, and setting entity 10 later
// would make 4 to 9 appear as flagged.
bool fit(vis_Group* g, const char* name)
{
    return g->maxent == g->nument || growTo(g, g->nument, name);
}

/* the bits of entity 0 and of entities above nument stay clear */
void trimBits(vis_Group* g)
{
    if (g->length != 1)
        return;
    g->bits[0] &= (unsigned char)~1u;
    int last = g->nument >> 3;
    // For nument 10, last is 1 and used is 3, so the mask 7 keeps the bits of entities 8, 9 and
    // 10. For nument 7, used is 8 and the whole byte stays.
    int used = (g->nument & 7) + 1;
    g->bits[last] &= (unsigned char)((1u << used) - 1u);
}

/* a cleared word at the end of the words array; 0 when it cannot be had */
int newWord(vis_Group* g, const char* name)
{
    if (g->numext + 1 > g->maxext)
    {
        // The words array is grown as an int array with two ints per word. Capacities are highest
        // usable indices, so word numext + 1 ends at int 2 * (numext + 1) + 1: with numext 4, need
        // is 11.
        int64_t need = 2 * (int64_t)g->numext + 3;
        if (need > INT_MAX - 1)
        {
            vis_groupimpl::fail(g, name, SYS_ERROR_MEMORY, "Realloc", 0);
            return 0;
        }
        void* p = g->words;
        int cap = 2 * g->maxext + 1, err = 0;
        if (!p)
            cap = 0;
        vut_growInt((int)need, &cap, &p, &err);
        if (err)
        {
            vis_groupimpl::fail(g, name, SYS_ERROR_MEMORY, "Realloc", 0);
            return 0;
        }
        g->words = (vis_GroupWord*)p;
        // Turns the highest int index back into a highest word number: 11 gives 5.
        g->maxext = (cap + 1) / 2 - 1;
    }
    // Counting up before use leaves word 0 free as the end mark. The array may have moved, so
    // callers must hold word numbers, not pointers, across this call.
    int w = ++g->numext;
    g->words[w].value = 0;
    g->words[w].next = 0;
    return w;
}

// Converts a fixed layout to chains with one word per entity. Both new arrays are obtained before
// the group is touched, so on failure it keeps its old layout and content.
bool toChained(vis_Group* g, const char* name)
{
    int m = g->maxent;
    int* first = (int*)vut_mallocMem(((uint64_t)m + 1) * sizeof(int));
    vis_GroupWord* words =
        first ? (vis_GroupWord*)vut_mallocMem(((uint64_t)m + 1) * sizeof(vis_GroupWord)) : NULL;
    if (!words)
    {
        if (first)
            vut_freeMem(first);
        vis_groupimpl::fail(g, name, SYS_ERROR_MEMORY, "Realloc", 0);
        return false;
    }
    memset(first, 0, ((size_t)m + 1) * sizeof(int));
    memset(words, 0, ((size_t)m + 1) * sizeof(vis_GroupWord));
    for (int i = 1; i <= g->nument; i++)
    {
        // Entity i gets word i, and its old bits move over unchanged, so flag numbers stay the
        // same.
        first[i] = i;
        words[i].value = valueAt(g, i);
    }
    // Must come before length becomes 32, because fixedArray and valueAt choose the old array by
    // length.
    vut_freeMem(fixedArray(g));
    g->bits = NULL;
    g->bytes = NULL;
    g->shorts = NULL;
    g->first = first;
    g->words = words;
    g->length = 32;
    g->numext = g->nument;
    g->maxext = m;
    g->maxsize = (int)bytesFor(32, m);
    return true;
}

/* word number k of entity index's chain, appended as needed; 0 on failure */
int wordOf(vis_Group* g, int index, int k, const char* name)
{
    // k counts from 0. Growing leaves the heads of skipped entities at 0, which reads as no flags.
    if (index > g->maxent && !growTo(g, index, name))
        return 0;
    if (!g->first[index])
    {
        int w = newWord(g, name);
        if (!w)
            return 0;
        g->first[index] = w;
    }
    // Raised only once the entity has a head, so a failed first word does not extend the group.
    if (index > g->nument)
        g->nument = index;
    int w = g->first[index];
    for (int j = 0; j < k; j++)
    {
        // Words in between are created empty to hold their place: flag 70 needs k=2, so up to two
        // words are linked behind the first.
        if (!g->words[w].next)
        {
            // Kept in a local because newWord may move g->words; the link is written through the
            // new pointer afterwards.
            int n = newWord(g, name);
            if (!n)
                return 0;
            g->words[w].next = n;
        }
        w = g->words[w].next;
    }
    return w;
}

/* flag of a chained group, 0 beyond the chain */
int chainFlag(const vis_Group* g, int index, int no)
{
    int w = g->first[index];
    // Flag 40 follows one link and then tests bit 7. The caller ensures index is in 1..nument and
    // no is at least 1.
    for (int k = (no - 1) / 32; w && k > 0; k--)
        w = g->words[w].next;
    return w ? (int)((g->words[w].value >> ((no - 1) % 32)) & 1u) : 0;
}

int popcount(unsigned v)
{
    return __builtin_popcount(v);
}

int bitLength(unsigned v)
{
    // __builtin_clz is undefined for 0, hence the test. The result is the number of the highest
    // flag: 0x12 gives 5.
    return v ? 32 - __builtin_clz(v) : 0;
}

unsigned widthMask(int length)
{
    // Shifting a 32-bit value by 32 is undefined, so full width is a case of its own.
    return length >= 32 ? 0xffffffffu : (1u << length) - 1u;
}
} // namespace vis_groupimpl

void vis_GroupInit(vis_Group* g)
{
    if (!g)
    {
        vut_reportError("Group", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    // Needed before vis_GroupDef, which frees every array pointer that is not NULL and would
    // otherwise act on garbage.
    memset(g, 0, sizeof(*g));
    vis_GroupDef(g, 0, 4, 0);
}

vis_Group* vis_GroupBegin(void)
{
    vis_Group* g = (vis_Group*)vut_mallocMem(sizeof(vis_Group));
    // When the allocation failed, vis_GroupInit reports the NULL and the caller receives NULL.
    vis_GroupInit(g);
    return g;
}

namespace vis_groupimpl
{
// Leaves length and the counts alone, so the caller must install a new array or zero the counts.
void freeStorage(vis_Group* g)
{
    void* arrays[5] = {g->bits, g->bytes, g->shorts, g->first, g->words};
    for (void* p : arrays)
        if (p)
            vut_freeMem(p);
    g->bits = NULL;
    g->bytes = NULL;
    g->shorts = NULL;
    g->first = NULL;
    g->words = NULL;
}
} // namespace vis_groupimpl

// Releases what the struct owns but not the struct itself, so it also suits groups set up with
// vis_GroupInit. The zero counts make readers see an empty group.
void vis_GroupTerm(vis_Group* g)
{
    vis_groupimpl::freeStorage(g);
    if (g->name)
        vut_freeMem(g->name);
    g->name = NULL;
    g->nument = g->maxent = g->numext = g->maxext = g->maxsize = 0;
}

void vis_GroupEnd(vis_Group* g)
{
    if (!g)
        return;
    vis_GroupTerm(g);
    vut_freeMem(g);
}

// Reading resets the code, so a second call returns SYS_ERROR_NONE unless something failed in
// between.
int vis_GroupError(vis_Group* g)
{
    int code = g->ierr;
    g->ierr = SYS_ERROR_NONE;
    return code;
}

// Discards all flags and starts again with nument clear entities. Name, tag, mark, type and spec
// survive, and an earlier ierr is not reset on success.
void vis_GroupDef(vis_Group* g, int nument, int parenttype, int childtype)
{
    const char* fn = "vis_GroupDef";
    if (nument < 0)
    {
        vis_groupimpl::fail(g, fn, SYS_ERROR_VALUE, "nument= %d", nument);
        return;
    }
    /* types first: a refused definition keeps the group as it was */
    int length = vis_groupimpl::kindOf(parenttype, childtype);
    if (length == 0)
    {
        vis_groupimpl::fail(g, fn, SYS_ERROR_ENUM, "parenttype= %d", parenttype);
        return;
    }
    if (length < 0)
    {
        vis_groupimpl::fail(g, fn, SYS_ERROR_ENUM, "childtype= %d", childtype);
        return;
    }
    int64_t size = vis_groupimpl::bytesFor(length, nument);
    // Obtained before the old storage is released, so running out of memory also leaves the old
    // flags in place. The size is at least 1 byte even for nument 0.
    void* p = vut_mallocMem((uint64_t)size);
    if (!p)
    {
        vis_groupimpl::fail(g, fn, SYS_ERROR_MEMORY, "nument= %d", nument);
        return;
    }
    memset(p, 0, (size_t)size);
    vis_groupimpl::freeStorage(g);
    g->nument = g->maxent = nument;
    g->enttype = parenttype;
    // A child equal to the parent is stored as 0, the same as no child.
    g->subtype = length == 1 ? 0 : childtype;
    g->length = length;
    g->maxno = length;
    g->numext = g->maxext = 0;
    g->cursor = 0;
    g->maxsize = (int)(size > INT_MAX ? INT_MAX : size);
    // Comes after length is set, since the field is chosen by it.
    vis_groupimpl::setFixedArray(g, p);
}

void vis_GroupInq(const vis_Group* g, int* nument, int* parenttype, int* childtype)
{
    *nument = g->nument;
    *parenttype = g->enttype;
    *childtype = g->subtype;
}

// Returns 0 on a match and 1 on a mismatch; err is written only in the second case. A zero
// argument matches anything, so a nument of 0 cannot be demanded.
int vis_GroupMatch(const vis_Group* g, int nument, int parenttype, int childtype, int* err)
{
    if (!g)
    {
        *err = SYS_ERROR_NULLOBJECT;
        return 1;
    }
    if ((nument && nument != g->nument) || (parenttype && parenttype != g->enttype) ||
        (childtype && childtype != g->subtype))
    {
        *err = SYS_ERROR_VALUE;
        return 1;
    }
    return 0;
}

int vis_GroupCheck(const vis_Group* g, int nument, int parenttype, int childtype, void* object)
{
    int err = 0;
    if (!vis_GroupMatch(g, nument, parenttype, childtype, &err))
        return 0;
    // object is treated as an int that receives the error code; NULL means the caller only wants
    // the result.
    if (object)
        *(int*)object = err;
    return 1;
}

void vis_GroupSetName(vis_Group* g, const char* name)
{
    if (!g->name)
    {
        // Room for 80 characters and the terminator. The buffer is kept for later names.
        g->name = (char*)vut_mallocMem(81);
        if (!g->name)
        {
            g->ierr = SYS_ERROR_MEMORY;
            vut_reportError("vis_GroupSetName", SYS_ERROR_MEMORY, "Malloc name");
            return;
        }
    }
    strncpy(g->name, name, 80);
    // strncpy adds no terminator when name has 80 or more characters.
    g->name[80] = 0;
}

// The caller's buffer needs up to 81 bytes; a group without a name gives an empty string.
void vis_GroupGetName(const vis_Group* g, char* name)
{
    strcpy(name, g->name ? g->name : "");
}

void vis_GroupSetTag(vis_Group* g, int tag)
{
    g->tag = tag;
}
void vis_GroupGetTag(const vis_Group* g, int* tag)
{
    *tag = g->tag;
}
// Unlike tag, type and spec, the mark is carried over neither by vis_GroupCopy nor by
// vis_GroupIdTran.
void vis_GroupSetMark(vis_Group* g, int mark)
{
    g->mark = mark;
}
void vis_GroupGetMark(const vis_Group* g, int* mark)
{
    *mark = g->mark;
}
void vis_GroupSetType(vis_Group* g, int type)
{
    g->type = type;
}
void vis_GroupGetType(const vis_Group* g, int* type)
{
    *type = g->type;
}
void vis_GroupSetSpec(vis_Group* g, int spec)
{
    g->spec = spec;
}
void vis_GroupGetSpec(const vis_Group* g, int* spec)
{
    *spec = g->spec;
}

void vis_GroupSetIndex(vis_Group* g, int index, int value)
{
    const char* fn = "vis_GroupSetIndex";
    if (index < 1)
    {
        vis_groupimpl::fail(g, fn, SYS_ERROR_VALUE, "index= %d", index);
        return;
    }
    if (g->length == 32)
    {
        // Replaces flags 1 to 32 only; words further down the chain stay as they are.
        int w = vis_groupimpl::wordOf(g, index, 0, fn);
        if (w)
            g->words[w].value = (unsigned)value;
        return;
    }
    // Growth comes first so that nument never exceeds maxent, even when memory runs out.
    if (index > g->maxent && !vis_groupimpl::growTo(g, index, fn))
        return;
    if (index > g->nument)
        g->nument = index;
    switch (g->length)
    {
    case 1:
        if (value)
            g->bits[index >> 3] |= (unsigned char)(1u << (index & 7));
        else
            g->bits[index >> 3] &= (unsigned char)~(1u << (index & 7));
        break;
    case 8:
        // Only the low 8 bits are kept: -1 stores 255 (all flags) and 256 stores 0. In the packed
        // layout any nonzero value sets the bit.
        g->bytes[index] = (unsigned char)value;
        break;
    default:
        g->shorts[index] = (unsigned short)value;
        break;
    }
}

void vis_GroupSetIndices(vis_Group* g, int n, const int* indices, int value)
{
    // A refused index does not stop the loop; the remaining ones are still set and ierr tells of
    // the last failure.
    for (int k = 0; k < n; k++)
        vis_GroupSetIndex(g, indices[k], value);
}

// For an index below 1 value is not written, so callers preset it. Above nument the answer is 0
// without an error.
void vis_GroupGetIndex(const vis_Group* g, int index, int* value)
{
    if (index < 1)
    {
        vis_groupimpl::report("vis_GroupGetIndex", SYS_ERROR_VALUE, "index= %d", index);
        return;
    }
    *value = index > g->nument ? 0 : (int)vis_groupimpl::valueAt(g, index);
}

namespace vis_groupimpl
{
/* every word of the chains of entities 1..nument */
template <class F> void eachWord(vis_Group* g, F f)
{
    // An entity whose head is 0 has no word and is passed over. f must not append words, since
    // that could move the array under its reference.
    for (int i = 1; i <= g->nument; i++)
        for (int w = g->first[i]; w; w = g->words[w].next)
            f(g->words[w]);
}
} // namespace vis_groupimpl

void vis_GroupClear(vis_Group* g)
{
    if (!vis_groupimpl::fit(g, "vis_GroupClear"))
        return;
    // Chains keep their words, only emptied, so numext stays and the words are used again later.
    if (g->length == 32)
        vis_groupimpl::eachWord(g, [](vis_GroupWord& w) { w.value = 0; });
    else
        memset(vis_groupimpl::fixedArray(g), 0,
               (size_t)vis_groupimpl::bytesFor(g->length, g->maxent));
}

void vis_GroupAll(vis_Group* g)
{
    if (!vis_groupimpl::fit(g, "vis_GroupAll"))
        return;
    if (g->length == 32)
        vis_groupimpl::eachWord(g, [](vis_GroupWord& w) { w.value = 0xffffffffu; });
    else
    {
        memset(vis_groupimpl::fixedArray(g), 0xff,
               (size_t)vis_groupimpl::bytesFor(g->length, g->maxent));
        // With nument 10 in packed bits the fill gives ff ff, trimmed to fe 07. In the wider
        // layouts the entry of entity 0 is filled too, but readers start at 1.
        vis_groupimpl::trimBits(g);
    }
}

void vis_GroupComplement(vis_Group* g)
{
    if (!vis_groupimpl::fit(g, "vis_GroupComplement"))
        return;
    if (g->length == 32)
    {
        vis_groupimpl::eachWord(g, [](vis_GroupWord& w) { w.value = ~w.value; });
        return;
    }
    unsigned char* p = (unsigned char*)vis_groupimpl::fixedArray(g);
    int64_t size = vis_groupimpl::bytesFor(g->length, g->maxent);
    // Flipping single bytes is also right for shorts, since no bit depends on another. Packed bits
    // 00 04 (entity 10 of 10) become ff fb and, after trimming, fe 03: entities 1 to 9.
    for (int64_t k = 0; k < size; k++)
        p[k] = (unsigned char)~p[k];
    vis_groupimpl::trimBits(g);
}

void vis_GroupBoolean(vis_Group* g, int operation, const vis_Group* other)
{
    const char* fn = "vis_GroupBoolean";
    if (operation < 1 || operation > 4)
    {
        vis_groupimpl::fail(g, fn, SYS_ERROR_ENUM, "oper= %d", operation);
        return;
    }
    if (other->nument != g->nument || other->enttype != g->enttype || other->subtype != g->subtype)
    {
        vis_groupimpl::fail(g, fn, SYS_ERROR_OPERATION, "", 0);
        return;
    }
    if (!vis_groupimpl::fit(g, fn))
        return;
    // a comes from other and b from g. For a=6 and b=3 the operations 1 to 4 give 6, 7, 1 and 2,
    // so 3 removes other's flags from g.
    auto combine = [operation](unsigned a, unsigned b) -> unsigned
    {
        switch (operation)
        {
        case 1:
            return a;
        case 2:
            return a | b;
        case 3:
            return b & ~a;
        default:
            return a & b;
        }
    };
    int n = g->nument;
    for (int i = 1; i <= n; i++)
    {
        if (other->length == 32)
        {
            int k = 0;
            for (int w = other->first[i]; w; w = other->words[w].next, k++)
                for (int no = 32 * k + 1; no <= 32 * k + 32; no++)
                {
                    int a = 0, b = 0;
                    vis_GroupGetEntFlag(other, i, no, &a);
                    vis_GroupGetEntFlag(g, i, no, &b);
                    vis_GroupSetEntFlag(g, i, no, (int)combine((unsigned)a, (unsigned)b));
                }
            continue;
        }
        int a = 0, b = 0;
        vis_GroupGetIndex(other, i, &a);
        vis_GroupGetIndex(g, i, &b);
        vis_GroupSetIndex(g, i, (int)combine((unsigned)a, (unsigned)b));
    }
}

// numentities counts entities with at least one flag, numflags the flags themselves; the latter is
// given as 0 for a group without child type.
void vis_GroupCount(const vis_Group* g, int* numentities, int* numflags)
{
    int ne = 0;
    int64_t nf = 0;
    unsigned mask = vis_groupimpl::widthMask(g->length);
    for (int i = 1; i <= g->nument; i++)
    {
        if (g->length == 32)
        {
            bool any = false;
            for (int w = g->first[i]; w; w = g->words[w].next)
            {
                any = any || g->words[w].value;
                nf += vis_groupimpl::popcount(g->words[w].value);
            }
            // Adds 1 at most, however many words of the chain are nonzero.
            ne += any;
            continue;
        }
        unsigned v = vis_groupimpl::valueAt(g, i);
        ne += v != 0;
        nf += vis_groupimpl::popcount(v & mask);
    }
    *numentities = ne;
    *numflags = g->subtype ? (int)nf : 0;
}

void vis_GroupSetEntFlag(vis_Group* g, int index, int no, int value)
{
    const char* fn = "vis_GroupSetEntFlag";
    if (index < 1)
    {
        vis_groupimpl::fail(g, fn, SYS_ERROR_VALUE, "index= %d", index);
        return;
    }
    if (no < 1)
    {
        vis_groupimpl::fail(g, fn, SYS_ERROR_VALUE, "no= %d", no);
        return;
    }
    // Raised even when a flag is being cleared. No set flag lies above maxno, and vis_GroupCopy
    // depends on that when it scans the flags.
    if (no > g->maxno)
        g->maxno = no;
    // Reads, changes and writes the whole value. An index above nument reads as 0, and
    // vis_GroupSetIndex then extends the group.
    if (g->length != 32 && no <= g->length)
    {
        int v = 0;
        vis_GroupGetIndex(g, index, &v);
        if (value)
            v |= 1 << (no - 1);
        else
            v &= ~(1 << (no - 1));
        vis_GroupSetIndex(g, index, v);
        return;
    }
    // One flag beyond the width converts the layout of all entities: flag 9 in a byte group, for
    // example.
    if (g->length != 32 && !vis_groupimpl::toChained(g, fn))
        return;
    // Flags 1 to 32 are in word 0 and flag 33 starts word 1. Missing words are appended even if
    // value is 0.
    int w = vis_groupimpl::wordOf(g, index, (no - 1) / 32, fn);
    if (!w)
        return;
    unsigned bit = 1u << ((no - 1) % 32);
    if (value)
        g->words[w].value |= bit;
    else
        g->words[w].value &= ~bit;
}

void vis_GroupGetEntFlag(const vis_Group* g, int index, int no, int* flag)
{
    if (index < 1)
    {
        vis_groupimpl::report("vis_GroupGetEntFlag", SYS_ERROR_VALUE, "index= %d", index);
        return;
    }
    if (no < 1)
    {
        vis_groupimpl::report("vis_GroupGetEntFlag", SYS_ERROR_VALUE, "no= %d", no);
        return;
    }
    // Entities beyond nument and flags beyond the width read as 0; the width test also keeps the
    // shift below the size of unsigned.
    if (index > g->nument)
        *flag = 0;
    else if (g->length == 32)
        *flag = vis_groupimpl::chainFlag(g, index, no);
    else
        *flag = no > g->length ? 0 : (int)((vis_groupimpl::valueAt(g, index) >> (no - 1)) & 1u);
}

// num is how many flags are set and last the highest flag number: the value 0x12 holds flags 2 and
// 5, so num is 2 and last is 5.
void vis_GroupNumEntFlag(const vis_Group* g, int index, int* num, int* last)
{
    if (index < 1)
    {
        vis_groupimpl::report("vis_GroupNumEntFlag", SYS_ERROR_VALUE, "index= %d", index);
        return;
    }
    *num = 0;
    *last = 0;
    if (index > g->nument)
        return;
    if (g->length != 32)
    {
        unsigned v = vis_groupimpl::valueAt(g, index);
        *num = vis_groupimpl::popcount(v);
        *last = vis_groupimpl::bitLength(v);
        return;
    }
    int k = 0;
    for (int w = g->first[index]; w; w = g->words[w].next, k++)
    {
        unsigned v = g->words[w].value;
        *num += vis_groupimpl::popcount(v);
        // Empty words must not move last. A second word with value 1 gives 32 + 1 = 33.
        if (v)
            *last = 32 * k + vis_groupimpl::bitLength(v);
    }
}

// Counts the set flags among numbers 1..n: with flags 2 and 5 set, n=4 gives 1 and n=5 gives 2.
void vis_GroupNthEntFlag(const vis_Group* g, int index, int n, int* count)
{
    if (index < 1)
    {
        vis_groupimpl::report("vis_GroupNthEntFlag", SYS_ERROR_VALUE, "index= %d", index);
        return;
    }
    *count = 0;
    if (index > g->nument || n < 1)
        return;
    if (g->length != 32)
    {
        unsigned v = vis_groupimpl::valueAt(g, index);
        *count = vis_groupimpl::popcount(n >= 32 ? v : v & ((1u << n) - 1u));
        return;
    }
    int k = 0;
    for (int w = g->first[index]; w && 32 * k < n; w = g->words[w].next, k++)
    {
        // For n=40 the first word counts in full and the second, with 8 left, through the mask
        // 255.
        int left = n - 32 * k;
        unsigned v = g->words[w].value;
        *count += vis_groupimpl::popcount(left >= 32 ? v : v & ((1u << left) - 1u));
    }
}

// A NULL group counts as containing every entity, and indices out of range give 0 without a
// report. The result is the flag value, not just 0 or 1, and may be negative when flag 32 is set,
// so compare it with 0.
int vis_GroupTestBit(const vis_Group* g, int index)
{
    if (!g)
        return 1;
    if (index < 1 || index > g->nument)
        return 0;
    return (int)vis_groupimpl::valueAt(g, index);
}

int vis_GroupTestIndex(const vis_Group* g, int index)
{
    return vis_GroupTestBit(g, index);
}

int vis_GroupTestEntFlag(const vis_Group* g, int index, int no)
{
    if (!g)
        return 1;
    if (index > g->nument)
        return 0;
    // Preset because vis_GroupGetEntFlag writes nothing when it refuses index or no.
    int flag = 0;
    vis_GroupGetEntFlag(g, index, no, &flag);
    return flag;
}

int vis_GroupBit(const vis_Group* g, int index)
{
    return vis_GroupTestBit(g, index);
}

int vis_GroupFlag(const vis_Group* g, int index)
{
    return vis_GroupTestIndex(g, index);
}

// The position lives in the group itself, so only one pass over a group can run at a time.
void vis_GroupInitIter(vis_Group* g)
{
    g->cursor = 0;
}

// Delivers the next entity with a nonzero value in ascending order; index 0 marks the end and is
// repeated until vis_GroupInitIter.
void vis_GroupNextIter(vis_Group* g, int* index, int* value)
{
    while (g->cursor < g->nument)
    {
        int i = ++g->cursor;
        /* eight empty entities at a time */
        if (g->length == 1 && (i & 7) == 0 && g->bits[i >> 3] == 0)
        {
            // At i=8 with an empty byte 1 the cursor moves to 15 and the next step looks at 16.
            // The limit keeps it from passing nument.
            g->cursor = i + 7 < g->nument ? i + 7 : g->nument;
            continue;
        }
        unsigned v = vis_groupimpl::valueAt(g, i);
        if (v)
        {
            *index = i;
            *value = (int)v;
            return;
        }
    }
    *index = 0;
    *value = 0;
}

// Adds the listed entities to the flags already present; nothing is cleared first.
void vis_GroupIdTran(vis_Group* g, const vis_IdTran* list)
{
    const char* fn = "vis_GroupIdTran";
    if (list->subtype != g->subtype)
    {
        vis_groupimpl::fail(g, fn, SYS_ERROR_OPERATION, "Group child entity mismatch", 0);
        return;
    }
    if (g->subtype && g->enttype != 4)
    {
        vis_groupimpl::fail(g, fn, SYS_ERROR_OPERATION, "Group parent entity improper", 0);
        return;
    }
    for (int i = 1; i <= list->nument; i++)
    {
        int id = 0;
        vis_IdTranGetId(list, i, &id);
        // An id of 0 marks an entry to leave out.
        if (!id)
            continue;
        // With a child type the entry sets a single flag of its parent; otherwise -1 sets every
        // bit that vis_GroupSetIndex can store.
        if (g->subtype)
        {
            int no = 0;
            vis_IdTranGetEnt(list, i, &no);
            vis_GroupSetEntFlag(g, id, no, 1);
        }
        else
            vis_GroupSetIndex(g, id, -1);
    }
    // An unnamed list leaves the group's name alone, while tag, type and spec are replaced in any
    // case.
    if (list->name && list->name[0])
        vis_GroupSetName(g, list->name);
    g->tag = list->tag;
    g->type = list->type;
    g->spec = list->spec;
}

void vis_GroupCopy(vis_Group* dst, const vis_Group* src)
{
    // vis_GroupDef would free the very flags that are to be copied.
    if (dst == src)
        return;
    // Clearing ierr makes a failure of vis_GroupDef recognisable; an earlier error of dst is put
    // back once it has succeeded.
    int before = dst->ierr;
    dst->ierr = 0;
    vis_GroupDef(dst, src->nument, src->enttype, src->subtype);
    if (dst->ierr)
        return;
    dst->ierr = before;
    for (int i = 1; i <= src->nument; i++)
    {
        if (src->length == 32)
        {
            // dst starts in the fixed layout of its types and becomes chained only when a set flag
            // exceeds that width, so a chained source may yield a fixed copy.
            for (int no = 1; no <= src->maxno; no++)
                if (vis_groupimpl::chainFlag(src, i, no))
                    vis_GroupSetEntFlag(dst, i, no, 1);
            continue;
        }
        vis_GroupSetIndex(dst, i, (int)vis_groupimpl::valueAt(src, i));
    }
    dst->type = src->type;
    dst->spec = src->spec;
    dst->tag = src->tag;
    if (src->name)
        vis_GroupSetName(dst, src->name);
}

void vis_GroupPrint(const vis_Group* g)
{
    FILE* out = vut_getErrorFile();
    fprintf(out, "\n Group Object:\n");
    fprintf(out, " ierr    = %d\n", g->ierr);
    fprintf(out, " nument  = %d\n", g->nument);
    fprintf(out, " maxent  = %d\n", g->maxent);
    fprintf(out, " enttype = %d\n", g->enttype);
    fprintf(out, " subtype = %d\n", g->subtype);
    fprintf(out, " length  = %d\n", g->length);
    fprintf(out, " maxno   = %d\n", g->maxno);
    fprintf(out, " numext  = %d\n", g->numext);
    fprintf(out, " maxext  = %d\n", g->maxext);
    fprintf(out, " maxsize = %d\n", g->maxsize);
    if (g->name)
        fprintf(out, " name     = %s\n", g->name);
    else
        fprintf(out, " name     = NULL\n");
    // vis_GroupDef starts maxno at the width, so a short group prints 16 digits and a byte group
    // with subtype 2 prints 12. Without a child type the width stays 0 and the text is empty.
    int width = 0;
    if (g->subtype == 2)
        width = g->maxno > 12 ? 16 : 12;
    else if (g->subtype == 3)
        width = g->maxno > 6 ? 8 : 6;
    for (int i = 1; i <= g->nument; i++)
    {
        if (g->length == 32)
        {
            if (!g->first[i])
                continue;
            bool any = false;
            for (int w = g->first[i]; w; w = g->words[w].next)
                any = any || g->words[w].value;
            // Chains may consist of cleared words only; such entities are left out like those
            // without a chain.
            if (!any)
                continue;
            fprintf(out, "%8d", i);
            for (int w = g->first[i]; w; w = g->words[w].next)
                fprintf(out, " %8x", g->words[w].value);
            fprintf(out, "\n");
            continue;
        }
        unsigned v = vis_groupimpl::valueAt(g, i);
        if (!v)
            continue;
        char flags[17];
        // The highest flag is written first: value 5 at width 8 prints 00000101. The 17 characters
        // hold the widest case and its terminator.
        for (int k = 0; k < width; k++)
            flags[k] = (v >> (width - 1 - k)) & 1u ? '1' : '0';
        flags[width] = 0;
        fprintf(out, "%8d %8x, %s\n", i, v, flags);
    }
}
