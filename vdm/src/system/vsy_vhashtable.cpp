/*
 * Implements two open-addressing hash tables over int vectors, sharing one byte hash and linear
 * probing. Def sizes the slots to about twice the entries expected; Insert probes from the hashed
 * slot through put or intVHashPut, and once numelt passes highwater, half the slots, Expand
 * rehashes into a larger table. Lookup and Remove follow the same probe path as Insert, so all of
 * them must step and wrap alike. Removal leaves a mark, because a slot never used ends a probe.
 * Errors are reported through vut_reportError and left in errorcode, which the Error calls read
 * and clear. Pointers stored as values are never freed here.
 */
#include "vsy_vhashtable.h"

#include "vut_array.h"
#include "vut_err.h"
#include "vut_mem.h"
#include "vsy_hugepage.h"

#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace vsy_vhashtable_impl
{
/* Byte j of an int as stored least significant byte first, as a signed byte. */
inline uint32_t keyByte(const int* key, int i)
{
    int shift = 8 * (i & 3);
    // The sign extension makes bytes 128 to 255 negative: 0xff adds -1 modulo 2^32 to the hash.
    // Reading them as unsigned would move such keys to other slots and change the iteration order.
    return (uint32_t)(int32_t)(signed char)(((uint32_t)key[i >> 2] >> shift) & 0xffu);
}

/* The remainder of an int by the slot count, with the sign of the int, as
   % gives it: a key of k ints takes 4k-3 of them, and a division each cost
   more than the rest of the hash. A multiply by the count's reciprocal,
   exact for every 32-bit value, where the compiler has 128-bit products. */
struct Rem
{
    uint32_t d;
    // 2^64 / d rounded up, so d must not be 0. For d = 1 the sum wraps to 0, which still yields
    // remainder 0.
    uint64_t m;
    explicit Rem(int n) : d((uint32_t)n), m(~(uint64_t)0 / (uint32_t)n + 1) {}
    int32_t of(int32_t h) const
    {
#if defined(__SIZEOF_INT128__)
        // The magnitude is taken in unsigned arithmetic, where the most negative int has one too.
        const uint32_t a = h < 0 ? 0u - (uint32_t)h : (uint32_t)h;
        // The low 64 bits of m * a are the fraction part of a / d, and d times that fraction has
        // the remainder as its whole part. For a = 10 and d = 4 the fraction is one half and r is
        // 2.
        const uint32_t r = (uint32_t)(((unsigned __int128)(m * a) * d) >> 64);
        return h < 0 ? -(int32_t)r : (int32_t)r;
#else
        return h % (int32_t)d;
#endif
    }
};

/* Slot of a key of k ints among the count of rem: the key's bytes folded
   in 32-bit arithmetic; never 0. */
inline int hashKey(const int* key, int k, const Rem& rem)
{
    // Byte 0 goes in highest. Key {5, 7} among 11 slots: 5 * 16777216 leaves 3, then 3 * 128 + 7 =
    // 391 leaves 6, and the three zero bytes take it through 9 and 8 to slot 1.
    int32_t h = (int32_t)(keyByte(key, 0) * 16777216u + keyByte(key, 1) * 65536u +
                          keyByte(key, 2) * 256u + keyByte(key, 3));
    h = rem.of(h);
    for (int i = 4; i < 4 * k; i++)
    {
        // In a large table h * 128 can pass 32 bits; the unsigned product lets it wrap in a
        // defined way.
        h = (int32_t)((uint32_t)h * 128u + keyByte(key, i));
        h = rem.of(h);
    }
    if (h < 0)
        h = -h;
    // vsy_IntVHash relies on this to keep its slot 0 empty. It needs more than one slot, and both
    // Defs give at least 11.
    if (h == 0)
        h = 1;
    return h;
}

// Builds the reciprocal anew, at the cost of a division, for a single key. A loop over many keys
// with one slot count keeps its own Rem, as vsy_VHashTableInsertMany does.
inline int hashKey(const int* key, int k, int n)
{
    return hashKey(key, k, Rem(n));
}

inline bool sameKey(const int* a, const int* b, int k)
{
    for (int i = 0; i < k; i++)
        if (a[i] != b[i])
            return false;
    return true;
}

inline bool zeroKey(const int* key, int k)
{
    for (int i = 0; i < k; i++)
        if (key[i])
            return false;
    return true;
}
} // namespace vsy_vhashtable_impl

/* -------------------------------------------------------------- VHashTable */

/* 2n+1, stepped by 11 until no factor 2, 3, 5 or 7 is left; 0 when it does
   not fit an int. */
static int vsy_VHashTable_Size(int n)
{
    // For n = 7 this goes 15, 26, 37 and stops there. The steps run in 64 bits, so an n near
    // INT_MAX cannot overflow before the last test.
    int64_t a = 2 * (int64_t)n + 1;
    while (a % 8 == 0 || a % 7 == 0 || a % 6 == 0 || a % 5 == 0 || a % 4 == 0 || a % 3 == 0 ||
           a % 2 == 0)
        a += 11;
    return a > INT_MAX ? 0 : (int)a;
}

namespace vsy_vhashtable_impl
{
typedef vsy_VHashTableSlots Slots;

const int BLOCK_SHIFT = 2, BLOCK = 1 << BLOCK_SHIFT;

inline size_t numBlocks(int vsize)
{
    // Rounded up: 11 slots take 3 blocks, the last with one place beyond the table.
    return ((size_t)vsize + BLOCK - 1) >> BLOCK_SHIFT;
}

/* Slots for vsize, every block unmade; false when the block list cannot
   be had. */
bool slotsMake(Slots& s, int vsize)
{
    // The pointers are overwritten, not freed, so s must own no memory on entry.
    s.made = NULL;
    s.nmade = s.room = 0;
    s.blocks =
        vsize > 0 ? (unsigned*)vut_callocMem((uint64_t)numBlocks(vsize) * sizeof(unsigned)) : NULL;
    return s.blocks != NULL;
}

// Both lists end up NULL, so a second call does nothing, and the NULL blocks tell the public
// functions that the table has no slots.
void slotsFree(Slots& s)
{
    if (s.blocks)
        vut_freeMem(s.blocks);
    if (s.made)
        vut_freeMem(s.made);
    s.blocks = NULL;
    s.made = NULL;
    s.nmade = s.room = 0;
}

/* every block unmade again; the room stays for the next keys */
void slotsClear(Slots& s, int vsize)
{
    if (s.blocks)
        memset(s.blocks, 0, numBlocks(vsize) * sizeof(unsigned));
    // The old contents stay behind in made; take and makeMarked zero a block before giving it out
    // again.
    s.nmade = 0;
}

// b is the block's place counted from 1 and must not be 0. With b = 3 and i = 6 the slot is made[2
// * 4 + 2].
inline vsy_VHashTableSlot* slotIn(const Slots& s, unsigned b, int i)
{
    return &s.made[((size_t)(b - 1) << BLOCK_SHIFT) + (size_t)(i & (BLOCK - 1))];
}

/* slot i, NULL while its block is unmade */
inline vsy_VHashTableSlot* peek(const Slots& s, int i)
{
    const unsigned b = s.blocks[i >> BLOCK_SHIFT];
    return b ? slotIn(s, b, i) : NULL;
}

/* room for at least want blocks made; false when it cannot be had */
bool reserve(Slots& s, size_t want)
{
    if (want <= s.room)
        return true;
    // Places are stored as unsigned and counted from 1, so no more blocks than UINT_MAX can be
    // numbered.
    if (want > (size_t)UINT_MAX)
        return false;
    // Doubling keeps growth block by block cheap. The first room is 64 blocks, or 256 slots; a
    // want of 200 with room 64 passes over 128 and gets exactly 200.
    size_t room = s.room ? 2 * (size_t)s.room : 64;
    if (room < want || room > (size_t)UINT_MAX)
        room = want;
    const uint64_t bytes = (uint64_t)room * BLOCK * sizeof(vsy_VHashTableSlot);
    // This may move made, so a slot pointer obtained earlier from peek or take must not be used
    // after a reserve that grows.
    void* m = s.made ? vut_reallocMem(s.made, bytes) : vut_mallocMem(bytes);
    if (!m)
        return false;
    s.made = (vsy_VHashTableSlot*)m;
    s.room = (unsigned)room;
    return true;
}

/* slot i, its block made (four slots never used) if it was not; NULL when
   no room is left */
inline vsy_VHashTableSlot* take(Slots& s, int i)
{
    // b refers into blocks, which reserve does not move, so it is still good after made has grown.
    unsigned& b = s.blocks[i >> BLOCK_SHIFT];
    if (!b)
    {
        if (!reserve(s, (size_t)s.nmade + 1))
            return NULL;
        // The room may hold anything, for instance entries from before a Clear. Without zeroing,
        // their state would be taken for live entries.
        memset(&s.made[(size_t)s.nmade << BLOCK_SHIFT], 0, BLOCK * sizeof(vsy_VHashTableSlot));
        b = ++s.nmade;
    }
    return slotIn(s, b, i);
}

/* 0 replaced, 1 added, -1 no free slot, -2 no room for the slot's block. */
int put(Slots& slots, int vsize, int size, const int* key, void* value)
{
    int h = hashKey(key, size, vsize);
    int freeslot = -1;
    for (int n = 0; n < vsize; n++)
    {
        vsy_VHashTableSlot* s = peek(slots, h);
        if (s && s->state == 1)
        {
            if (sameKey(s->key, key, size))
            {
                s->value = value;
                return 0;
            }
        }
        else
        {
            // The first slot that can be filled is remembered, but the search goes on past removed
            // slots: the key may sit further along, and filling this one at once would enter it
            // twice.
            if (freeslot < 0)
                freeslot = h;
            if (!s || s->state == 0)
                break;
        }
        if (++h == vsize)
            h = 0;
    }
    // Every slot was visited and holds some other key.
    if (freeslot < 0)
        return -1;
    vsy_VHashTableSlot* s = take(slots, freeslot);
    if (!s)
        return -2;
    s->key[0] = key[0];
    s->key[1] = key[1];
    // A key of 2 ints gets a zero third int, so the slot holds nothing undefined.
    s->key[2] = size > 2 ? key[2] : 0;
    s->state = 1;
    s->value = value;
    return 1;
}

/* the next slot at or after i holding an entry, vsize when none does:
   unmade blocks are passed whole */
inline int nextEntry(const Slots& s, int vsize, int i)
{
    while (i < vsize)
    {
        const unsigned b = s.blocks[i >> BLOCK_SHIFT];
        if (!b)
        {
            // Goes to the first slot of the next block, from 5 to 8 for example. In the last block
            // this can pass the end (8 becomes 12 with 11 slots), which is why the function
            // finishes with vsize and not i.
            i = (i | (BLOCK - 1)) + 1;
            continue;
        }
        if (slotIn(s, b, i)->state == 1)
            return i;
        i++;
    }
    return vsize;
}
} // namespace vsy_vhashtable_impl

// Returns the slot number of key, or -1. Removed slots are stepped over; an unused slot or an
// unmade block ends the search, since put would have stopped there. The count of vsize probes ends
// it when no unused slot is left. The table must have its block list, which peek reads unchecked.
static int vsy_VHashTable_Find(const vsy_VHashTable* p, const int* key)
{
    const int vsize = p->vsize;
    int h = vsy_vhashtable_impl::hashKey(key, p->size, vsize);
    for (int n = 0; n < vsize; n++)
    {
        const vsy_VHashTableSlot* s = vsy_vhashtable_impl::peek(p->slots, h);
        if (!s || s->state == 0)
            return -1;
        if (s->state == 1 && vsy_vhashtable_impl::sameKey(s->key, key, p->size))
            return h;
        if (++h == vsize)
            h = 0;
    }
    return -1;
}

// Rehashes the entries into about twice the slots: 11 become 23, then 47. Removed slots are not
// carried over, so this also shortens the probes. Slot numbers change, so an iteration under way
// may meet entries again or miss some.
static void vsy_VHashTable_Expand(vsy_VHashTable* p)
{
    using namespace vsy_vhashtable_impl;
    int newsize = vsy_VHashTable_Size(p->vsize);
    Slots slots;
    // Entries cannot need more blocks than there are entries, so after this reserve the puts below
    // neither run out of room nor move the new array.
    bool ok = newsize > 0 && slotsMake(slots, newsize) && reserve(slots, (size_t)p->numelt);
    for (int i = nextEntry(p->slots, p->vsize, 0); ok && i < p->vsize;
         i = nextEntry(p->slots, p->vsize, i + 1))
    {
        const vsy_VHashTableSlot* s = peek(p->slots, i);
        // Keys in a table are distinct, so each must come back as added.
        ok = put(slots, newsize, p->size, s->key, s->value) == 1;
    }
    if (!ok)
    {
        /* the old slots stay as they were */
        slotsFree(slots);
        p->errorcode = SYS_ERROR_MEMORY;
        vut_reportError("vsy_VHashTable_Expand", SYS_ERROR_MEMORY, "");
        return;
    }
    // Only now may the old slots go, as the loop read its keys and values out of them.
    slotsFree(p->slots);
    p->slots = slots;
    p->vsize = newsize;
    p->highwater = newsize / 2;
}

// Sets the fields without freeing anything, so a table that still holds slots would lose them;
// Term releases those. NULL is accepted because Begin passes its allocation on untested.
void vsy_VHashTableInit(vsy_VHashTable* p)
{
    if (!p)
    {
        vut_reportError("VHashTable", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->errorcode = SYS_ERROR_NONE;
    p->cursor = -1;
    p->numelt = 0;
    p->size = 0;
    p->highwater = 0;
    p->vsize = 0;
    p->slots.blocks = NULL;
    p->slots.made = NULL;
    p->slots.nmade = p->slots.room = 0;
    p->absent = NULL;
}

// Returns NULL when the allocation fails, after Init has reported it. The new table has no slots
// until Def, or until an Insert calls Def.
vsy_VHashTable* vsy_VHashTableBegin(void)
{
    vsy_VHashTable* p = (vsy_VHashTable*)vut_mallocMem(sizeof(vsy_VHashTable));
    vsy_VHashTableInit(p);
    return p;
}

// Releases the slots but keeps size, so a later Insert sets the table up again with the same key
// length and the smallest slot count.
void vsy_VHashTableTerm(vsy_VHashTable* p)
{
    p->numelt = 0;
    vsy_vhashtable_impl::slotsFree(p->slots);
    p->vsize = 0;
    p->highwater = 0;
}

// Frees p itself, so p must come from Begin; a table embedded in another object is released with
// Term.
void vsy_VHashTableEnd(vsy_VHashTable* p)
{
    vsy_VHashTableTerm(p);
    vut_freeMem(p);
}

int vsy_VHashTableError(vsy_VHashTable* p)
{
    int e = p->errorcode;
    p->errorcode = SYS_ERROR_NONE;
    return e;
}

// A refused size leaves the entries as they were. Past that check they are dropped, even when the
// new slots cannot be had. A nument of 5 gives 11 slots and a highwater of 5, so the entries
// announced fit without an Expand.
void vsy_VHashTableDef(vsy_VHashTable* p, int size, int nument)
{
    char text[64];
    if (size != 2 && size != 3)
    {
        snprintf(text, sizeof(text), "size= %d", size);
        p->errorcode = SYS_ERROR_VALUE;
        vut_reportError("vsy_VHashTableDef", SYS_ERROR_VALUE, text);
        return;
    }
    vsy_VHashTableTerm(p);
    p->cursor = -1;
    p->size = size;
    if (nument < 5)
        nument = 5;
    int vsize = vsy_VHashTable_Size(nument);
    if (!vsy_vhashtable_impl::slotsMake(p->slots, vsize))
    {
        snprintf(text, sizeof(text), "nument= %d", nument);
        p->errorcode = SYS_ERROR_MEMORY;
        vut_reportError("vsy_VHashTableDef", SYS_ERROR_MEMORY, text);
        return;
    }
    p->vsize = vsize;
    p->highwater = vsize / 2;
}

void vsy_VHashTableInsert(vsy_VHashTable* p, const int* key, void* value)
{
    if (!p->slots.blocks)
    {
        /* a table never defined has no key length: Def refuses it */
        vsy_VHashTableDef(p, p->size, 0);
        if (!p->slots.blocks)
            return;
    }
    int r = vsy_vhashtable_impl::put(p->slots, p->vsize, p->size, key, value);
    if (r == -2)
    {
        p->errorcode = SYS_ERROR_MEMORY;
        vut_reportError("vsy_VHashTableInsert", SYS_ERROR_MEMORY, "");
        return;
    }
    // All slots hold entries here, which can only happen after an Expand that failed.
    if (r < 0)
    {
        char text[64];
        snprintf(text, sizeof(text), "Slot search, key= [%d...]", key[0]);
        p->errorcode = SYS_ERROR_SEVERE;
        vut_reportError("vsy_VHashTableInsert", SYS_ERROR_SEVERE, text);
        return;
    }
    // Replacing a value does not count. With 11 slots the sixth entry sets off the growth; its key
    // is already stored when Expand runs.
    if (r == 1 && ++p->numelt > p->highwater)
        vsy_VHashTable_Expand(p);
}

// A stored value equal to absent cannot be told from a missing key.
void vsy_VHashTableLookup(const vsy_VHashTable* p, const int* key, void** value)
{
    *value = p->absent;
    if (!p->slots.blocks)
        return;
    int i = vsy_VHashTable_Find(p, key);
    if (i >= 0)
        *value = vsy_vhashtable_impl::peek(p->slots, i)->value;
}

// The pointer leads into the table and holds only until an insert, Clear, Def or Term. The slot
// may be a removed one, so state has to be read before key and value.
const vsy_VHashTableSlot* vsy_VHashTableSlotAt(const vsy_VHashTable* p, int i)
{
    if (!p->slots.blocks || i < 0 || i >= p->vsize)
        return NULL;
    return vsy_vhashtable_impl::peek(p->slots, i);
}

namespace vsy_vhashtable_impl
{
/* first slot at or after h whose bit is clear, wrapping to slot 0; the bits
   past the last slot are set */
inline int firstFree(const uint64_t* bits, int words, int h)
{
    int w = h >> 6;
    // Masks off the bits below h in its first word: for h = 70 the search starts at bit 6 of word
    // 1. At least one bit must be clear or the loop never ends; vsy_VHashTableInsertMany ensures
    // that by taking no more keys than highwater.
    uint64_t m = ~bits[w] & (~(uint64_t)0 << (h & 63));
    while (!m)
    {
        if (++w == words)
            w = 0;
        m = ~bits[w];
    }
    return w * 64 + __builtin_ctzll(m);
}

/* slots a bucket of the written order spans: a few pages of the table */
const int BUCKET_SHIFT = 10;

/* a bit for each block of four slots holding a set bit, at the block's
   lowest slot */
inline uint64_t blocksOf(uint64_t x)
{
    static_assert(BLOCK == 4, "a word of bits spans sixteen blocks of four");
    // The shifts gather each group of four bits into its lowest one and the mask drops the rest.
    // Bit 5 alone, 0x20, becomes 0x3c and then 0x10, the block of slots 4 to 7.
    x |= x >> 1;
    x |= x >> 2;
    return x & 0x1111111111111111ull;
}

/* Makes, in slot order, every unmade block holding a slot whose bit is set
   (the bits past the last slot left out), cleared in one piece; false when
   there is no room. */
bool makeMarked(Slots& s, const uint64_t* bits, int words, int vsize)
{
    // The padding bits are set in the map to keep firstFree off them; counted here, they would
    // index past the end of blocks.
    const uint64_t last = (vsize & 63) ? ~(~(uint64_t)0 << (vsize & 63)) : ~(uint64_t)0;
    // Counting comes first so that reserve runs once, before the address of the new blocks is
    // taken. Word w covers blocks 16w to 16w + 15: bit 4 of word 1 is block 17.
    size_t want = s.nmade;
    for (int w = 0; w < words; w++)
        for (uint64_t y = blocksOf(bits[w] & (w == words - 1 ? last : ~(uint64_t)0)); y; y &= y - 1)
            want += s.blocks[(size_t)w * 16 + (size_t)(__builtin_ctzll(y) >> 2)] == 0;
    if (!reserve(s, want))
        return false;
    const size_t fresh = (want - s.nmade) * BLOCK * sizeof(vsy_VHashTableSlot);
    vsy_VHashTableSlot* first = &s.made[(size_t)s.nmade << BLOCK_SHIFT];
    if (fresh >= 2 * vsy_kHugePage)
        vsy_PrepareWholeFill(first, fresh);
    memset(first, 0, fresh);
    // The same walk as the count, so the places given out are exactly those just cleared. Blocks
    // made earlier keep their place.
    for (int w = 0; w < words; w++)
        for (uint64_t y = blocksOf(bits[w] & (w == words - 1 ? last : ~(uint64_t)0)); y; y &= y - 1)
        {
            unsigned& b = s.blocks[(size_t)w * 16 + (size_t)(__builtin_ctzll(y) >> 2)];
            if (!b)
                b = ++s.nmade;
        }
    return true;
}
} // namespace vsy_vhashtable_impl

// Claims a slot for each key in a bit map first, then sorts the keys roughly by slot and writes
// them. The keys must be distinct: the map cannot see a repeated one, which would get two slots
// and be counted twice.
void vsy_VHashTableInsertMany(vsy_VHashTable* p, int n, const int* keys, void* const* values)
{
    using namespace vsy_vhashtable_impl;
    if (n <= 0)
        return;
    const int k = p->size;
    /* an Insert into an empty table stops at the first slot no earlier key
       took, removed slots included: the bit map of taken slots finds it */
    const bool ahead = p->slots.blocks && p->numelt == 0 && n <= p->highwater && (k == 2 || k == 3);
    const int vsize = p->vsize;
    // With 2011 slots there are 32 words of bits and 2 buckets.
    const int words = ahead ? (int)(((int64_t)vsize + 63) / 64) : 0;
    const int nbucket = ahead ? (vsize >> BUCKET_SHIFT) + 1 : 0;
    uint64_t* bits = NULL;
    int *slot = NULL, *start = NULL, *order = NULL;
    if (ahead)
    {
        bits = (uint64_t*)vut_mallocMem((uint64_t)words * sizeof(uint64_t));
        slot = (int*)vut_mallocMem((uint64_t)n * sizeof(int));
        start = (int*)vut_mallocMem(((uint64_t)nbucket + 1) * sizeof(int));
        order = (int*)vut_mallocMem((uint64_t)n * sizeof(int));
    }
    bool made = bits && slot && start && order;
    if (made)
    {
        memset(bits, 0, (size_t)words * sizeof(uint64_t));
        if (vsize & 63)
            bits[words - 1] = ~(uint64_t)0 << (vsize & 63);
        memset(start, 0, ((size_t)nbucket + 1) * sizeof(int));
        const Rem rem(vsize);
        for (int i = 0; i < n; i++)
        {
            // Slots are claimed in the order of the keys, because where a key lands depends on
            // those entered before it. This makes the layout the one single Inserts would give.
            const int s = firstFree(bits, words, hashKey(keys + (size_t)i * k, k, rem));
            bits[s >> 6] |= (uint64_t)1 << (s & 63);
            slot[i] = s;
            // Counted one place up, so that the running sum below leaves in start[b] the number of
            // keys in earlier buckets. Buckets of 3 and 2 keys give 0, 3, 2 and then 0, 3, 5.
            start[(s >> BUCKET_SHIFT) + 1]++;
        }
        /* the blocks the keys land in, made in slot order in one piece */
        made = makeMarked(p->slots, bits, words, vsize);
    }
    // No key has been written yet, whether the short way did not apply or memory ran out, so the
    // single Inserts begin with the first key.
    if (!made)
    {
        if (bits)
            vut_freeMem(bits);
        if (slot)
            vut_freeMem(slot);
        if (start)
            vut_freeMem(start);
        if (order)
            vut_freeMem(order);
        for (int i = 0; i < n; i++)
        {
            vsy_VHashTableInsert(p, keys + (size_t)i * k, values[i]);
            if (p->errorcode)
                return;
        }
        return;
    }
    for (int b = 0; b < nbucket; b++)
        start[b + 1] += start[b];
    // Each start moves on as its bucket fills. Keys within a bucket stay in the order given, which
    // is near enough to slot order for the writes.
    for (int i = 0; i < n; i++)
        order[start[slot[i] >> BUCKET_SHIFT]++] = i;
    for (int j = 0; j < n; j++)
    {
        const int i = order[j];
        const int* key = keys + (size_t)i * k;
        // Not NULL, since makeMarked has made the block of every slot claimed.
        vsy_VHashTableSlot* s = peek(p->slots, slot[i]);
        s->key[0] = key[0];
        s->key[1] = key[1];
        s->key[2] = k > 2 ? key[2] : 0;
        s->state = 1;
        s->value = values[i];
    }
    // Set rather than added to, as this way is taken only when the table held no entry.
    p->numelt = n;
    vut_freeMem(bits);
    vut_freeMem(slot);
    vut_freeMem(start);
    vut_freeMem(order);
}

void vsy_VHashTableRemove(vsy_VHashTable* p, const int* key)
{
    if (!p->slots.blocks)
    {
        vsy_VHashTableDef(p, p->size, 0);
        if (!p->slots.blocks)
            return;
    }
    int i = vsy_VHashTable_Find(p, key);
    if (i < 0)
        return;
    vsy_VHashTableSlot* s = vsy_vhashtable_impl::peek(p->slots, i);
    // Marked 2 and not 0: keys that once probed past this slot would no longer be found if it
    // ended the search. put may fill it again.
    s->state = 2;
    s->value = NULL;
    p->numelt--;
}

// Keeps the slot count and the room, ready for refilling without a Def. The cursor is not reset,
// so a new iteration needs InitIter.
void vsy_VHashTableClear(vsy_VHashTable* p)
{
    vsy_vhashtable_impl::slotsClear(p->slots, p->vsize);
    p->numelt = 0;
}

void vsy_VHashTableCount(const vsy_VHashTable* p, int* num)
{
    *num = p->numelt;
}

void vsy_VHashTableInq(const vsy_VHashTable* p, int* size, int* highwater)
{
    *size = p->size;
    *highwater = p->highwater;
}

void vsy_VHashTableInitIter(vsy_VHashTable* p)
{
    p->cursor = 0;
}

// The cursor is the next slot to look at, so the entry just returned may be removed without
// upsetting the walk. An Insert may grow the table and rearrange what is left.
void vsy_VHashTableNextIter(vsy_VHashTable* p, int* key, void** value)
{
    for (int i = 0; i < p->size; i++)
        key[i] = 0;
    *value = p->absent;
    // This also covers a table without slots, whose block list must not be read.
    if (p->numelt == 0)
        return;
    if (p->cursor < 0)
        p->cursor = 0;
    const int i = vsy_vhashtable_impl::nextEntry(p->slots, p->vsize, p->cursor);
    // One past the entry found, but held at vsize at the end, so further calls report the end
    // again.
    p->cursor = i + (i < p->vsize);
    if (i == p->vsize)
        return;
    const vsy_VHashTableSlot* s = vsy_vhashtable_impl::peek(p->slots, i);
    for (int c = 0; c < p->size; c++)
        key[c] = s->key[c];
    *value = s->value;
}

// func may free what a value points to, as the walk does not look through it, but the slots go on
// holding the pointer.
void vsy_VHashTableForEach(vsy_VHashTable* p, void (*func)(void*))
{
    if (!p->slots.blocks)
        return;
    for (int i = vsy_vhashtable_impl::nextEntry(p->slots, p->vsize, 0); i < p->vsize;
         i = vsy_vhashtable_impl::nextEntry(p->slots, p->vsize, i + 1))
        func(vsy_vhashtable_impl::peek(p->slots, i)->value);
}

void vsy_VHashTablePrint(const vsy_VHashTable* p)
{
    printf("\n VHashTable Object:\n");
    printf(" numelt    = %d\n", p->numelt);
    printf(" highwater = %d\n", p->highwater);
    printf(" vsize     = %d\n", p->vsize);
    if (!p->slots.blocks)
        return;
    for (int i = vsy_vhashtable_impl::nextEntry(p->slots, p->vsize, 0); i < p->vsize;
         i = vsy_vhashtable_impl::nextEntry(p->slots, p->vsize, i + 1))
    {
        const vsy_VHashTableSlot* s = vsy_vhashtable_impl::peek(p->slots, i);
        printf("i= %d, key= ", i);
        for (int k = 0; k < p->size; k++)
            printf(" %d", s->key[k]);
        printf("\n");
        printf("p= %p\n", s->value);
    }
}

/* ----------------------------------------------------------------- IntVHash */

namespace vsy_vhashtable_impl
{
inline int* record(const vsy_IntVHash* p, int i)
{
    // The offset is 64-bit because records times ints can exceed an int. With keylen 3, record 2
    // starts at int 8 and its key at int 9.
    return p->slots + (int64_t)i * (p->keylen + 1);
}

/* 0 replaced, 1 added, -1 no free slot. Slot 0 is left out: probes wrap to
   slot 1. */
int intVHashPut(int* slots, int vsize, int keylen, const int* key, int value)
{
    // A record has no state field. A key not all zero is an entry; an all-zero key with value 0
    // was never used, and with another value was removed. The all-zero key must therefore not be
    // passed in: it would match the first such record.
    const int64_t stride = keylen + 1;
    int h = hashKey(key, keylen, vsize);
    int freeslot = -1;
    for (int n = 0; n < vsize; n++)
    {
        int* r = slots + h * stride;
        if (sameKey(r + 1, key, keylen))
        {
            r[0] = value;
            return 0;
        }
        if (zeroKey(r + 1, keylen))
        {
            if (freeslot < 0)
                freeslot = h;
            if (r[0] == 0)
                break;
        }
        if (++h == vsize)
            h = 1;
    }
    if (freeslot < 0)
        return -1;
    int* r = slots + freeslot * stride;
    r[0] = value;
    memcpy(r + 1, key, (size_t)keylen * sizeof(int));
    return 1;
}
} // namespace vsy_vhashtable_impl

// Zeroed records all read as never used. A vsize of 0, which Def passes when the count does not
// fit an int, gives NULL just as a failed allocation does.
static int* vsy_IntVHash_Alloc(int vsize, int keylen)
{
    if (vsize <= 0)
        return NULL;
    uint64_t bytes = (uint64_t)vsize * ((uint64_t)keylen + 1) * sizeof(int);
    int* slots = (int*)vut_mallocMem(bytes);
    if (slots)
        memset(slots, 0, bytes);
    return slots;
}

// The key must not be all zero, as it would match an empty record; Lookup and Remove deal with
// that key before they call.
static int vsy_IntVHash_Find(const vsy_IntVHash* p, const int* key)
{
    const int vsize = p->vsize;
    const int keylen = p->keylen;
    int h = vsy_vhashtable_impl::hashKey(key, keylen, vsize);
    for (int n = 0; n < vsize; n++)
    {
        const int* r = vsy_vhashtable_impl::record(p, h);
        if (vsy_vhashtable_impl::sameKey(r + 1, key, keylen))
            return h;
        /* a slot never used ends the chain; removed ones (-1) and entries
           holding the value 0 do not */
        if (r[0] == 0 && vsy_vhashtable_impl::zeroKey(r + 1, keylen))
            return -1;
        if (++h == vsize)
            h = 1;
    }
    return -1;
}

static void vsy_IntVHash_Expand(vsy_IntVHash* p)
{
    int newsize;
    vsy_HashNewSize(p->vsize, &newsize);
    // A new size that is not larger is handled like a failed allocation, and the old slots stay in
    // use.
    int* slots = newsize > p->vsize ? vsy_IntVHash_Alloc(newsize, p->keylen) : NULL;
    if (!slots)
    {
        p->errorcode = SYS_ERROR_MEMORY;
        vut_reportError("vsy_IntVHash_Expand", SYS_ERROR_MEMORY, "");
        return;
    }
    // The entries are counted afresh. The all-zero key is not among the slots, so it is counted
    // here from its flag.
    p->numelt = p->zeroflag;
    for (int i = 0; i < p->vsize; i++)
    {
        const int* r = vsy_vhashtable_impl::record(p, i);
        // Passes over unused and removed records alike, so removal marks do not reach the new
        // slots.
        if (!vsy_vhashtable_impl::zeroKey(r + 1, p->keylen))
        {
            vsy_vhashtable_impl::intVHashPut(slots, newsize, p->keylen, r + 1, r[0]);
            p->numelt++;
        }
    }
    vut_freeMem(p->slots);
    p->slots = slots;
    p->vsize = newsize;
    p->highwater = newsize / 2;
}

void vsy_IntVHashInit(vsy_IntVHash* p)
{
    if (!p)
    {
        vut_reportError("HashTable", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->errorcode = SYS_ERROR_NONE;
    p->cursor = -1;
    p->numelt = 0;
    p->highwater = 0;
    p->vsize = 0;
    p->keylen = 0;
    p->zeroflag = 0;
    p->absent = 0;
    // zerovalue equals absent while the all-zero key is not in the table, which lets Lookup return
    // it without testing zeroflag. Clear and Remove restore this.
    p->zerovalue = p->absent;
    p->slots = NULL;
}

vsy_IntVHash* vsy_IntVHashBegin(void)
{
    vsy_IntVHash* p = (vsy_IntVHash*)vut_mallocMem(sizeof(vsy_IntVHash));
    vsy_IntVHashInit(p);
    return p;
}

void vsy_IntVHashTerm(vsy_IntVHash* p)
{
    // Clear has to run while vsize still matches slots. keylen is kept for a Def made later by
    // Insert or Remove.
    vsy_IntVHashClear(p);
    if (p->slots)
        vut_freeMem(p->slots);
    p->slots = NULL;
    p->vsize = 0;
    p->highwater = 0;
}

void vsy_IntVHashEnd(vsy_IntVHash* p)
{
    vsy_IntVHashTerm(p);
    vut_freeMem(p);
}

int vsy_IntVHashError(vsy_IntVHash* p)
{
    int e = p->errorcode;
    p->errorcode = SYS_ERROR_NONE;
    return e;
}

// A nument up to 5 gives 11 slots and 6 gives 13. Unlike vsy_VHashTable_Size this does not step
// over multiples of 3, 5 or 7: a nument of 7 gives 15.
void vsy_IntVHashDef(vsy_IntVHash* p, int keylen, int nument)
{
    vsy_IntVHashTerm(p);
    p->cursor = -1;
    p->keylen = keylen > 1 ? keylen : 1;
    int vsize = 11;
    if (nument > 4)
    {
        int64_t n = 2 * (int64_t)nument + 1;
        vsize = n > INT_MAX ? 0 : (int)n;
    }
    /* a record must stay addressable with an int key length */
    p->slots = p->keylen < INT_MAX ? vsy_IntVHash_Alloc(vsize, p->keylen) : NULL;
    if (!p->slots)
    {
        char text[64];
        snprintf(text, sizeof(text), "nument= %d", nument > 5 ? nument : 5);
        p->errorcode = SYS_ERROR_MEMORY;
        vut_reportError("vsy_IntVHashDef", SYS_ERROR_MEMORY, text);
        return;
    }
    p->vsize = vsize;
    p->highwater = vsize / 2;
}

void vsy_IntVHashInsert(vsy_IntVHash* p, const int* key, int value)
{
    // After Init alone keylen is 0 and Def raises it to 1, so a first Insert without a Def settles
    // the table on keys of one int.
    if (!p->slots)
    {
        /* a Def that failed keeps its key length */
        vsy_IntVHashDef(p, p->keylen, 0);
        if (!p->slots)
            return;
    }
    // Kept outside the slots, where it would look like an empty record. It counts in numelt, but
    // entering it does not itself start an Expand.
    if (vsy_vhashtable_impl::zeroKey(key, p->keylen))
    {
        p->zerovalue = value;
        if (!p->zeroflag)
        {
            p->zeroflag = 1;
            p->numelt++;
        }
        return;
    }
    int r = vsy_vhashtable_impl::intVHashPut(p->slots, p->vsize, p->keylen, key, value);
    if (r < 0)
    {
        p->errorcode = SYS_ERROR_OPERATION;
        vut_reportError("vsy_IntVHashInsert", SYS_ERROR_OPERATION, "No slot available");
        return;
    }
    if (r == 1 && ++p->numelt > p->highwater)
        vsy_IntVHash_Expand(p);
}

void vsy_IntVHashLookup(const vsy_IntVHash* p, const int* key, int* value)
{
    *value = p->absent;
    if (!p->slots)
        return;
    if (vsy_vhashtable_impl::zeroKey(key, p->keylen))
    {
        *value = p->zerovalue;
        return;
    }
    int i = vsy_IntVHash_Find(p, key);
    if (i >= 0)
        *value = vsy_vhashtable_impl::record(p, i)[0];
}

void vsy_IntVHashRemove(vsy_IntVHash* p, const int* key)
{
    if (!p->slots)
    {
        vsy_IntVHashDef(p, p->keylen, 0);
        if (!p->slots)
            return;
    }
    if (vsy_vhashtable_impl::zeroKey(key, p->keylen))
    {
        if (p->zeroflag)
        {
            p->zeroflag = 0;
            p->zerovalue = p->absent;
            p->numelt--;
        }
        return;
    }
    int i = vsy_IntVHash_Find(p, key);
    if (i < 0)
        return;
    int* r = vsy_vhashtable_impl::record(p, i);
    // With the key zeroed below, a value of 0 would read as never used and hide the keys that
    // probed past this record.
    r[0] = -1;
    memset(r + 1, 0, (size_t)p->keylen * sizeof(int));
    p->numelt--;
}

void vsy_IntVHashClear(vsy_IntVHash* p)
{
    p->zeroflag = 0;
    p->zerovalue = p->absent;
    // The slot count and keylen stay as they are; without slots only the counters are reset.
    if (p->slots)
        memset(p->slots, 0, (size_t)p->vsize * ((size_t)p->keylen + 1) * sizeof(int));
    p->numelt = 0;
}

void vsy_IntVHashCount(const vsy_IntVHash* p, int* num)
{
    *num = p->numelt;
}

void vsy_IntVHashInq(const vsy_IntVHash* p, int* keylen, int* highwater)
{
    *keylen = p->keylen;
    *highwater = p->highwater;
}

void vsy_IntVHashInitIter(vsy_IntVHash* p)
{
    p->cursor = -1;
}

namespace vsy_vhashtable_impl
{
/* One step of the iteration from *cursor: 1 and the entry, or 0 at the end. */
int intVHashStep(const vsy_IntVHash* p, int* cursor, int* key, int* value)
{
    // A negative cursor means the all-zero key has not been offered yet; from 0 on it is the next
    // record to read. With that key present and one entry in slot 4, successive calls leave the
    // cursor at 0, 5 and vsize.
    if (*cursor < 0)
    {
        *cursor = 0;
        if (p->zeroflag)
        {
            memset(key, 0, (size_t)p->keylen * sizeof(int));
            *value = p->zerovalue;
            return 1;
        }
    }
    while (*cursor < p->vsize)
    {
        const int* r = record(p, (*cursor)++);
        if (!zeroKey(r + 1, p->keylen))
        {
            memcpy(key, r + 1, (size_t)p->keylen * sizeof(int));
            *value = r[0];
            return 1;
        }
    }
    memset(key, 0, (size_t)p->keylen * sizeof(int));
    *value = p->absent;
    return 0;
}
} // namespace vsy_vhashtable_impl

void vsy_IntVHashNextIter(vsy_IntVHash* p, int* key, int* value)
{
    vsy_vhashtable_impl::intVHashStep(p, &p->cursor, key, value);
}

void vsy_IntVHashPrint(const vsy_IntVHash* p)
{
    if (p->keylen <= 0)
        return;
    /* a walk of its own, so that a caller's iteration is not disturbed */
    int* key = (int*)vut_mallocMem((uint64_t)p->keylen * sizeof(int));
    if (!key)
        return;
    int cursor = -1, value;
    while (vsy_vhashtable_impl::intVHashStep(p, &cursor, key, &value) && value != 0)
    {
        printf("key= ");
        for (int k = 0; k < p->keylen; k++)
            printf("%d ", key[k]);
        printf(", value= %d\n", value);
    }
    vut_freeMem(key);
}
