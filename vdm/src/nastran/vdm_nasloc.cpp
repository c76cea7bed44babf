/* vdm_nasloc.cpp - where a NASTRAN dataset's data lives. */
#include "vdm_nasloc.h"

#include "vis_idtran.h"
#include "vsy_cvect.h"
#include "vsy_vhashtable.h"

#include <stdlib.h>
#include <string.h>

// Keeps, for one dataset, the places and handles a later read needs: fixed scalar slots, a growing
// list of file positions, a hash table of keyed pointers and a growing array of named entries. The
// main position plays two parts beside its own: it is index 0 of the positions, and its low 32
// bits belong to the main key, so vdm_NASLocSet has to run before keys are added. Keys and entries
// are walked by cursors stored in the locator, so only one walk of each can be under way at a
// time.
vdm_NASLoc* vdm_NASLocBegin(void)
{
    vdm_NASLoc* p = (vdm_NASLoc*)calloc(1, sizeof(vdm_NASLoc));
    // calloc leaves every other slot zero or null; the element type starts at -1 so that "not set"
    // differs from a stored 0.
    if (p)
        p->elemtype = -1;
    return p;
}

// Ends the translation and vector held here, but leaves pointer, pointer2 and the entries' data to
// whoever made them. A null locator is accepted.
void vdm_NASLocEnd(vdm_NASLoc* p)
{
    if (!p)
        return;
    free(p->positions);
    if (p->keys)
        vsy_VHashTableEnd(p->keys);
    if (p->idtran)
        vis_IdTranEnd(p->idtran);
    if (p->vect)
        vsy_CVectEnd(p->vect);
    free(p->entries);
    free(p);
}

void vdm_NASLocSet(vdm_NASLoc* p, int64_t pos, int tablecode, int d1, int d2, int d3, int d4,
                   int d5)
{
    p->pos = pos;
    p->tablecode = tablecode;
    p->desc[0] = d1;
    p->desc[1] = d2;
    p->desc[2] = d3;
    p->desc[3] = d4;
    p->desc[4] = d5;
}

void vdm_NASLocGet(vdm_NASLoc* p, int64_t* pos, int* tablecode, int* d1, int* d2, int* d3, int* d4,
                   int* d5)
{
    *pos = p->pos;
    *tablecode = p->tablecode;
    *d1 = p->desc[0];
    *d2 = p->desc[1];
    *d3 = p->desc[2];
    *d4 = p->desc[3];
    *d5 = p->desc[4];
}

void vdm_NASLocAddPos(vdm_NASLoc* p, int64_t pos)
{
    // Room grows ten at a time: the first call allocates 10 slots, the eleventh grows them to 20.
    if (p->numpos == p->cappos)
    {
        int cap = p->cappos + 10;
        int64_t* grown = (int64_t*)realloc(p->positions, sizeof(int64_t) * (size_t)cap);
        // The old array is still valid when realloc fails, so the list stays as it was and the new
        // position is dropped without a report.
        if (!grown)
            return;
        p->positions = grown;
        p->cappos = cap;
    }
    p->positions[p->numpos++] = pos;
}

// Counts the main position too, so valid indices for vdm_NASLocGetPos run from 0 to num - 1, and
// num is 1 when none was added.
void vdm_NASLocNumPos(vdm_NASLoc* p, int* num)
{
    *num = p->numpos + 1;
}

void vdm_NASLocGetPos(vdm_NASLoc* p, int index, int64_t* pos)
{
    if (index == 0)
        *pos = p->pos;
    else if (index >= 1 && index <= p->numpos)
        *pos = p->positions[index - 1];
    else
        *pos = 0;
}

void vdm_NASLocSetInt(vdm_NASLoc* p, int which, int value)
{
    if (which >= 1 && which <= 8)
        p->ints[which - 1] = value;
}

void vdm_NASLocGetInt(vdm_NASLoc* p, int which, int* value)
{
    // A slot number outside 1 to 8 leaves the caller's value untouched.
    if (which >= 1 && which <= 8)
        *value = p->ints[which - 1];
}

void vdm_NASLocSetElemType(vdm_NASLoc* p, int value)
{
    p->elemtype = value;
}

void vdm_NASLocGetElemType(vdm_NASLoc* p, int* value)
{
    *value = p->elemtype;
}

// The main key is never stored, and the pointer passed with it is ignored: vdm_NASLocNextKey
// answers it with the locator's own pointer. The third integer is compared with the low 32 bits of
// the position, so position 4294967396 matches k3 = 100.
void vdm_NASLocAddKey(vdm_NASLoc* p, int k1, int k2, int k3, void* pointer)
{
    /* the main key is answered by the main position itself */
    if (k1 == p->desc[1] && k2 == p->desc[2] && k3 == (int)(uint32_t)(uint64_t)p->pos)
        return;
    if (!p->keys)
    {
        p->keys = vsy_VHashTableBegin();
        vsy_VHashTableDef(p->keys, 3, 100);
    }
    int key[3] = {k1, k2, k3};
    void* old = nullptr;
    vsy_VHashTableLookup(p->keys, key, &old);
    // A key that already has a pointer keeps it; a later one for the same key is ignored.
    if (!old)
        vsy_VHashTableInsert(p->keys, key, pointer);
}

void vdm_NASLocInitKeys(vdm_NASLoc* p)
{
    p->keyiter = 0;
    if (p->keys)
        vsy_VHashTableInitIter(p->keys);
}

// The first call after vdm_NASLocInitKeys gives the main key, later calls the table's. The main
// pointer may itself be null, so a null on the first call does not mean that no keys follow.
void vdm_NASLocNextKey(vdm_NASLoc* p, int* k1, int* k2, int* k3, void** pointer)
{
    if (!p->keyiter)
    {
        p->keyiter = 1;
        *k1 = p->desc[1];
        *k2 = p->desc[2];
        *k3 = (int)(uint32_t)(uint64_t)p->pos;
        *pointer = p->pointer;
        return;
    }
    *k1 = *k2 = *k3 = 0;
    *pointer = nullptr;
    if (!p->keys)
        return;
    int key[3] = {0, 0, 0};
    void* value = nullptr;
    vsy_VHashTableNextIter(p->keys, key, &value);
    *k1 = key[0];
    *k2 = key[1];
    *k3 = key[2];
    *pointer = value;
}

void vdm_NASLocSetIdTran(vdm_NASLoc* p, vis_IdTran* idtran)
{
    // Setting the same object again must not end it. Setting another one, or null, ends the old
    // one, and pointers fetched earlier then dangle.
    if (p->idtran && p->idtran != idtran)
        vis_IdTranEnd(p->idtran);
    p->idtran = idtran;
}

void vdm_NASLocGetIdTran(vdm_NASLoc* p, vis_IdTran** idtran)
{
    *idtran = p->idtran;
}

void vdm_NASLocSetVect(vdm_NASLoc* p, vsy_CVect* vect)
{
    if (p->vect && p->vect != vect)
        vsy_CVectEnd(p->vect);
    p->vect = vect;
}

void vdm_NASLocGetVect(vdm_NASLoc* p, vsy_CVect** vect)
{
    *vect = p->vect;
}

void vdm_NASLocSetPointer(vdm_NASLoc* p, void* pointer)
{
    p->pointer = pointer;
}

void vdm_NASLocSetPointer2(vdm_NASLoc* p, void* pointer)
{
    p->pointer2 = pointer;
}

void vdm_NASLocGetPointer2(vdm_NASLoc* p, void** pointer)
{
    *pointer = p->pointer2;
}

void vdm_NASLocAddEntry(vdm_NASLoc* p, const char* name, void* data, int i1, int i2, int i3)
{
    vdm_NASLocEntry* grown = (vdm_NASLocEntry*)realloc(p->entries, sizeof(vdm_NASLocEntry) *
                                                                       (size_t)(p->numentries + 1));
    if (!grown)
        return;
    p->entries = grown;
    vdm_NASLocEntry* e = &p->entries[p->numentries++];
    // Zeroing first supplies the terminator, since strncpy copies at most 255 characters and adds
    // none to a longer name.
    memset(e, 0, sizeof *e);
    if (name)
        strncpy(e->name, name, sizeof e->name - 1);
    e->data = data;
    e->ints[0] = i1;
    e->ints[1] = i2;
    e->ints[2] = i3;
}

void vdm_NASLocInitEntry(vdm_NASLoc* p)
{
    p->entryiter = 0;
}

// The name buffer must hold 256 bytes. An empty name with null data marks the end, so an entry
// added without a name cannot be told from it by name.
void vdm_NASLocNextEntry(vdm_NASLoc* p, char* name, void** data, int* i1, int* i2, int* i3)
{
    name[0] = '\0';
    *data = nullptr;
    *i1 = *i2 = *i3 = 0;
    if (p->entryiter >= p->numentries)
        return;
    const vdm_NASLocEntry& e = p->entries[p->entryiter++];
    strcpy(name, e.name);
    *data = e.data;
    *i1 = e.ints[0];
    *i2 = e.ints[1];
    *i3 = e.ints[2];
}

// Each use makes a setter and getter pair for one slot: vdm_NASLocSetInt3 passes which = 3 and so
// writes ints[2].
#define VDM_NASLOC_INT(n)                                                                          \
    void vdm_NASLocSetInt##n(vdm_NASLoc* p, int value)                                             \
    {                                                                                              \
        vdm_NASLocSetInt(p, n, value);                                                             \
    }                                                                                              \
    void vdm_NASLocGetInt##n(vdm_NASLoc* p, int* value)                                            \
    {                                                                                              \
        vdm_NASLocGetInt(p, n, value);                                                             \
    }
VDM_NASLOC_INT(1)
VDM_NASLOC_INT(2)
VDM_NASLOC_INT(3)
VDM_NASLOC_INT(4)
VDM_NASLOC_INT(5)
VDM_NASLOC_INT(6)
VDM_NASLOC_INT(7)
VDM_NASLOC_INT(8)
#undef VDM_NASLOC_INT
