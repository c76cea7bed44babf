/* vsy_vhashtable.h - hash tables keyed by short vectors of ints.
 *
 * vsy_VHashTable maps a key of 2 or 3 ints (an edge, a triangle, a pair of
 * ids) to a pointer; vsy_IntVHash maps a key of n ints, n fixed by Def, to
 * an int. Both hash the key's bytes, probe linearly, grow when more than
 * half full and iterate in slot order; keys may hold any ints, zeros
 * included. vsy_IntVHash keeps the all-zero key outside its slot array and
 * returns it first when iterating; its slot 0 is never used.
 */
#ifndef VSY_VHASHTABLE_H
#define VSY_VHASHTABLE_H

typedef struct vsy_VHashTableSlot
{
    int key[3];
    int state; /* 0 never used, 1 entry, 2 removed */
    void* value;
} vsy_VHashTableSlot;

/* The slots of a table, vsize of them, kept in blocks of four that are made
   when a key first lands in one: a block never made holds four slots never
   used. A table laid out for a million entities and given a few thousand
   keys takes a few MB instead of 24 bytes a slot, and probing, placement
   and iteration go by slot number as over one array. */
typedef struct vsy_VHashTableSlots
{
    unsigned* blocks;         /* per block: 1 + its place among made, 0 when not made */
    vsy_VHashTableSlot* made; /* the blocks made, four slots each */
    unsigned nmade, room;     /* blocks made and the room for them */
} vsy_VHashTableSlots;

typedef struct vsy_VHashTable
{
    int errorcode;
    int cursor;
    int numelt;
    int size; /* ints per key: 0 until Def, then 2 or 3 */
    int highwater;
    int vsize;
    vsy_VHashTableSlots slots; /* blocks NULL until Def */
    void* absent;
} vsy_VHashTable;

void vsy_VHashTableInit(vsy_VHashTable* p);
vsy_VHashTable* vsy_VHashTableBegin(void);
void vsy_VHashTableTerm(vsy_VHashTable* p);
void vsy_VHashTableEnd(vsy_VHashTable* p);
int vsy_VHashTableError(vsy_VHashTable* p);
/* size 2 or 3; drops every entry. */
void vsy_VHashTableDef(vsy_VHashTable* p, int size, int nument);
void vsy_VHashTableInsert(vsy_VHashTable* p, const int* key, void* value);
void vsy_VHashTableLookup(const vsy_VHashTable* p, const int* key, void** value);
/* Enters n distinct keys (size ints each, one after another) with their
   values exactly as n Inserts in that order would. Into a table holding no
   entry, with room for all of them, each key's slot is found ahead and the
   slots are written in the order they lie, so that a large table is met
   front to back instead of at random; otherwise the keys go in one by one. */
void vsy_VHashTableInsertMany(vsy_VHashTable* p, int n, const int* keys, void* const* values);
void vsy_VHashTableRemove(vsy_VHashTable* p, const int* key);
void vsy_VHashTableClear(vsy_VHashTable* p);
void vsy_VHashTableCount(const vsy_VHashTable* p, int* num);
void vsy_VHashTableInq(const vsy_VHashTable* p, int* size, int* highwater);
void vsy_VHashTableInitIter(vsy_VHashTable* p);
/* key receives size ints; all zero with the absent value at the end. */
void vsy_VHashTableNextIter(vsy_VHashTable* p, int* key, void** value);
void vsy_VHashTableForEach(vsy_VHashTable* p, void (*func)(void*));
void vsy_VHashTablePrint(const vsy_VHashTable* p);
/* Slot i (0..vsize-1) of a defined table; NULL while its block was never
   made, when it reads as a slot never used. */
const vsy_VHashTableSlot* vsy_VHashTableSlotAt(const vsy_VHashTable* p, int i);

typedef struct vsy_IntVHash
{
    int errorcode;
    int cursor;
    int numelt;
    int highwater;
    int vsize;
    int keylen;
    int zeroflag;
    int zerovalue;
    int* slots; /* vsize records of keylen+1 ints: value, then key */
    int absent;
} vsy_IntVHash;

void vsy_IntVHashInit(vsy_IntVHash* p);
vsy_IntVHash* vsy_IntVHashBegin(void);
void vsy_IntVHashTerm(vsy_IntVHash* p);
void vsy_IntVHashEnd(vsy_IntVHash* p);
int vsy_IntVHashError(vsy_IntVHash* p);
/* keylen at least 1; drops every entry. */
void vsy_IntVHashDef(vsy_IntVHash* p, int keylen, int nument);
void vsy_IntVHashInsert(vsy_IntVHash* p, const int* key, int value);
/* 0 for a missing key. */
void vsy_IntVHashLookup(const vsy_IntVHash* p, const int* key, int* value);
void vsy_IntVHashRemove(vsy_IntVHash* p, const int* key);
void vsy_IntVHashClear(vsy_IntVHash* p);
void vsy_IntVHashCount(const vsy_IntVHash* p, int* num);
void vsy_IntVHashInq(const vsy_IntVHash* p, int* keylen, int* highwater);
void vsy_IntVHashInitIter(vsy_IntVHash* p);
/* key receives keylen ints; all zero with the absent value at the end. */
void vsy_IntVHashNextIter(vsy_IntVHash* p, int* key, int* value);
void vsy_IntVHashPrint(const vsy_IntVHash* p);

#endif
