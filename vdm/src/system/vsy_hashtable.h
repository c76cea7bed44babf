/* vsy_hashtable.h - integer-keyed hash tables of the reading kit.
 *
 * vsy_HashTable maps an int key to a pointer, vsy_IntHash an int key to an
 * int. Both keep one flat slot array probed linearly from
 * (|key| * 2654435761) mod slots, grow (rebuild) as soon as the entry count
 * exceeds half the slot count, and iterate in slot order, or in ascending
 * key order after InitIterOrder.
 *
 * vsy_HashTable keeps key 0 outside the slot array (a free slot has key 0)
 * and returns it first when iterating; iteration ends with key 0 and NULL.
 * vsy_IntHash marks a free slot by the absent value (0 unless set with
 * SetParami type 1 before the first Def or Insert), so that value cannot be
 * stored; key 0 is an ordinary key there.
 */
#ifndef VSY_HASHTABLE_H
#define VSY_HASHTABLE_H

typedef struct vsy_HashTableSlot
{
    int key;  /* 0: free */
    int used; /* a free slot with used set held an entry that was removed */
    void* value;
} vsy_HashTableSlot;

typedef struct vsy_HashTable
{
    int errorcode;
    int cursor;      /* -1 before the first NextIter */
    int numorder;    /* entries of the ordered-iteration arrays */
    int* orderkeys;  /* ascending keys while an ordered iteration is prepared */
    int* orderslots; /* slot of each ordered key */
    int numelt;      /* entries, the key-0 entry included */
    int highwater;   /* vsize / 2 */
    int vsize;
    int zeroflag;
    void* zerovalue;
    vsy_HashTableSlot* slots;
    void* absent;
} vsy_HashTable;

void vsy_HashTableInit(vsy_HashTable* p);
vsy_HashTable* vsy_HashTableBegin(void);
void vsy_HashTableTerm(vsy_HashTable* p);
void vsy_HashTableEnd(vsy_HashTable* p);
int vsy_HashTableError(vsy_HashTable* p);
/* Drops every entry; 2*nument+1 slots for nument > 4, else 11. */
void vsy_HashTableDef(vsy_HashTable* p, int nument);
void vsy_HashTableInsert(vsy_HashTable* p, int key, void* value);
void vsy_HashTableLookup(const vsy_HashTable* p, int key, void** value);
void vsy_HashTableRemove(vsy_HashTable* p, int key);
void vsy_HashTableClear(vsy_HashTable* p);
void vsy_HashTableCount(const vsy_HashTable* p, int* num);
void vsy_HashTableCapacity(const vsy_HashTable* p, int* num);
/* Largest key of the slot array, never below 0. */
void vsy_HashTableMaxKey(const vsy_HashTable* p, int* maxkey);
/* 0 first when the key-0 entry exists, then the slot keys in slot order;
   keys must hold Count ints. */
void vsy_HashTableAllKeys(const vsy_HashTable* p, int* keys);
void vsy_HashTableInitIter(vsy_HashTable* p);
void vsy_HashTableInitIterOrder(vsy_HashTable* p);
void vsy_HashTableNextIter(vsy_HashTable* p, int* key, void** value);
/* Key-0 value first, then the slot values in slot order; NULL values are
   skipped. */
void vsy_HashTableForEach(vsy_HashTable* p, void (*func)(void*));

typedef struct vsy_IntHashSlot
{
    int key;
    int value; /* the absent value: free */
} vsy_IntHashSlot;

typedef struct vsy_IntHash
{
    int errorcode;
    int cursor;
    int numorder;
    int* orderkeys;
    int* orderslots;
    int numelt;
    int highwater;
    int vsize;
    vsy_IntHashSlot* slots;
    int absent;
    int freekey; /* where FreeKey starts counting */
    char* name;  /* 81 bytes once SetName was called */
} vsy_IntHash;

void vsy_IntHashInit(vsy_IntHash* p);
vsy_IntHash* vsy_IntHashBegin(void);
void vsy_IntHashTerm(vsy_IntHash* p);
void vsy_IntHashEnd(vsy_IntHash* p);
int vsy_IntHashError(vsy_IntHash* p);
/* Type 1: the absent value. */
void vsy_IntHashSetParami(vsy_IntHash* p, int type, int value);
void vsy_IntHashDef(vsy_IntHash* p, int nument);
void vsy_IntHashInsert(vsy_IntHash* p, int key, int value);
void vsy_IntHashLookup(const vsy_IntHash* p, int key, int* value);
/* The entries of n Inserts in turn (a key given twice keeps its last
   value); for keys not held yet the table ends as large as those Inserts
   would leave it. */
void vsy_IntHashInsertMany(vsy_IntHash* p, int n, const int* keys, const int* values);
void vsy_IntHashClear(vsy_IntHash* p);
void vsy_IntHashCount(const vsy_IntHash* p, int* num);
void vsy_IntHashCapacity(const vsy_IntHash* p, int* num);
/* MaxKey and AllKeys pass over key 0. */
void vsy_IntHashMaxKey(const vsy_IntHash* p, int* maxkey);
void vsy_IntHashAllKeys(const vsy_IntHash* p, int* keys);
void vsy_IntHashInitIter(vsy_IntHash* p);
/* Ascending order of the non-zero keys. */
void vsy_IntHashInitIterOrder(vsy_IntHash* p);
/* Ends with key 0 and the absent value. */
void vsy_IntHashNextIter(vsy_IntHash* p, int* key, int* value);
/* First key from the hint upwards without an entry; it becomes the hint. */
void vsy_IntHashFreeKey(vsy_IntHash* p, int* key);
void vsy_IntHashSetName(vsy_IntHash* p, const char* name);
/* name holds 81 bytes. */
void vsy_IntHashGetName(const vsy_IntHash* p, char* name);
void vsy_IntHashPrint(const vsy_IntHash* p);

#endif
