/* vsy_dictionary.h - string-keyed dictionaries of the reading kit.
 *
 * vsy_Dictionary maps a text to a pointer, vsy_IntDict a text to an int.
 * Each keeps its own copy of every key in one open-addressing slot array
 * probed by double hashing; the slot count is odd and free of the factors
 * 3, 5 and 7 (at least 257), and the array about doubles once more than
 * half of it is used. Iteration runs in slot order, or in strcmp order of
 * the keys after InitIterOrder; it ends with a NULL key.
 *
 * A vsy_Dictionary can compare keys without regard to case (SetParami
 * type 2, before the first Insert); it keeps a key as first inserted.
 * vsy_IntDict refuses its absent value 0 and has no Remove.
 */
#ifndef VSY_DICTIONARY_H
#define VSY_DICTIONARY_H

typedef struct vsy_DictionarySlot
{
    char* key; /* NULL: free */
    void* value;
} vsy_DictionarySlot;

typedef struct vsy_Dictionary
{
    int errorcode;
    int cursor;
    int nocase;
    char** ordernames; /* ascending keys while an ordered iteration is prepared */
    int* orderslots;
    int numorder;
    int numelt;
    int highwater;
    int vsize;
    vsy_DictionarySlot* slots;
    void* absent;
} vsy_Dictionary;

void vsy_DictionaryInit(vsy_Dictionary* p);
vsy_Dictionary* vsy_DictionaryBegin(void);
void vsy_DictionaryTerm(vsy_Dictionary* p);
void vsy_DictionaryEnd(vsy_Dictionary* p);
int vsy_DictionaryError(vsy_Dictionary* p);
/* Type 2: compare and hash keys without regard to case when value is not 0. */
void vsy_DictionarySetParami(vsy_Dictionary* p, int type, int value);
/* Drops every entry; room for at least max(nument, 128) entries. */
void vsy_DictionaryDef(vsy_Dictionary* p, int nument);
void vsy_DictionaryInsert(vsy_Dictionary* p, const char* key, void* value);
void vsy_DictionaryLookup(const vsy_Dictionary* p, const char* key, void** value);
void vsy_DictionaryRemove(vsy_Dictionary* p, const char* key);
/* Frees the key copies, never the values. */
void vsy_DictionaryClear(vsy_Dictionary* p);
void vsy_DictionaryCount(const vsy_Dictionary* p, int* num);
void vsy_DictionaryCapacity(const vsy_Dictionary* p, int* num);
void vsy_DictionaryInitIter(vsy_Dictionary* p);
void vsy_DictionaryInitIterOrder(vsy_Dictionary* p);
/* The key returned is the dictionary's own copy. */
void vsy_DictionaryNextIter(vsy_Dictionary* p, char** key, void** value);
/* Every non-NULL value, in slot order. */
void vsy_DictionaryForEach(vsy_Dictionary* p, void (*func)(void*));
void vsy_DictionaryPrint(const vsy_Dictionary* p);

typedef struct vsy_IntDictSlot
{
    char* key; /* NULL: free */
    int value;
} vsy_IntDictSlot;

typedef struct vsy_IntDict
{
    int errorcode;
    int cursor;
    char** ordernames;
    int* orderslots;
    int numorder;
    int numelt;
    int highwater;
    int vsize;
    vsy_IntDictSlot* slots;
    int absent;
} vsy_IntDict;

void vsy_IntDictInit(vsy_IntDict* p);
vsy_IntDict* vsy_IntDictBegin(void);
void vsy_IntDictTerm(vsy_IntDict* p);
void vsy_IntDictEnd(vsy_IntDict* p);
int vsy_IntDictError(vsy_IntDict* p);
void vsy_IntDictDef(vsy_IntDict* p, int nument);
void vsy_IntDictInsert(vsy_IntDict* p, const char* key, int value);
/* 0 for a missing key. */
void vsy_IntDictLookup(const vsy_IntDict* p, const char* key, int* value);
void vsy_IntDictClear(vsy_IntDict* p);
void vsy_IntDictCount(const vsy_IntDict* p, int* num);
void vsy_IntDictCapacity(const vsy_IntDict* p, int* num);
void vsy_IntDictInitIter(vsy_IntDict* p);
void vsy_IntDictInitIterOrder(vsy_IntDict* p);
void vsy_IntDictNextIter(vsy_IntDict* p, char** key, int* value);
void vsy_IntDictPrint(const vsy_IntDict* p);

#endif
