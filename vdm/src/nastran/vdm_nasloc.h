/* vdm_nasloc.h - where a NASTRAN dataset's data lives.
 *
 * Every NASTRAN reader of the kit attaches one locator to each dataset it
 * makes, so that reading the dataset later finds its data again: a main
 * file position, the table code and five descriptors, eight integers and
 * an element type, further positions, positions keyed by three integers,
 * an id translation and a vector (owned), two pointers (not owned) and
 * named entries. The reader that fills a locator gives its slots their
 * meaning; the locator only keeps them.
 */
#ifndef VDM_NASLOC_H
#define VDM_NASLOC_H

#include <stdint.h>

struct vsy_VHashTable;
struct vis_IdTran;
struct vsy_CVect;

typedef struct vdm_NASLocEntry
{
    char name[256];
    void* data;
    int ints[3];
} vdm_NASLocEntry;

typedef struct vdm_NASLoc
{
    int64_t pos;
    int tablecode;
    int desc[5];
    int ints[8];
    int elemtype;
    int numpos;
    int cappos;
    int64_t* positions;
    struct vsy_VHashTable* keys;
    int keyiter;
    struct vis_IdTran* idtran;
    struct vsy_CVect* vect;
    void* pointer;
    void* pointer2;
    vdm_NASLocEntry* entries;
    int entryiter;
    int numentries;
} vdm_NASLoc;

vdm_NASLoc* vdm_NASLocBegin(void);
void vdm_NASLocEnd(vdm_NASLoc* p);
void vdm_NASLocSet(vdm_NASLoc* p, int64_t pos, int tablecode, int d1, int d2, int d3, int d4,
                   int d5);
void vdm_NASLocGet(vdm_NASLoc* p, int64_t* pos, int* tablecode, int* d1, int* d2, int* d3, int* d4,
                   int* d5);
void vdm_NASLocAddPos(vdm_NASLoc* p, int64_t pos);
void vdm_NASLocNumPos(vdm_NASLoc* p, int* num);
/* index 0 the main position, i >= 1 the i-th further one; out of range: 0 */
void vdm_NASLocGetPos(vdm_NASLoc* p, int index, int64_t* pos);
/* which 1..8 */
void vdm_NASLocSetInt(vdm_NASLoc* p, int which, int value);
void vdm_NASLocGetInt(vdm_NASLoc* p, int which, int* value);
void vdm_NASLocSetInt1(vdm_NASLoc* p, int value);
void vdm_NASLocGetInt1(vdm_NASLoc* p, int* value);
void vdm_NASLocSetInt2(vdm_NASLoc* p, int value);
void vdm_NASLocGetInt2(vdm_NASLoc* p, int* value);
void vdm_NASLocSetInt3(vdm_NASLoc* p, int value);
void vdm_NASLocGetInt3(vdm_NASLoc* p, int* value);
void vdm_NASLocSetInt4(vdm_NASLoc* p, int value);
void vdm_NASLocGetInt4(vdm_NASLoc* p, int* value);
void vdm_NASLocSetInt5(vdm_NASLoc* p, int value);
void vdm_NASLocGetInt5(vdm_NASLoc* p, int* value);
void vdm_NASLocSetInt6(vdm_NASLoc* p, int value);
void vdm_NASLocGetInt6(vdm_NASLoc* p, int* value);
void vdm_NASLocSetInt7(vdm_NASLoc* p, int value);
void vdm_NASLocGetInt7(vdm_NASLoc* p, int* value);
void vdm_NASLocSetInt8(vdm_NASLoc* p, int value);
void vdm_NASLocGetInt8(vdm_NASLoc* p, int* value);
void vdm_NASLocSetElemType(vdm_NASLoc* p, int value);
void vdm_NASLocGetElemType(vdm_NASLoc* p, int* value);
void vdm_NASLocAddKey(vdm_NASLoc* p, int k1, int k2, int k3, void* pointer);
void vdm_NASLocInitKeys(vdm_NASLoc* p);
void vdm_NASLocNextKey(vdm_NASLoc* p, int* k1, int* k2, int* k3, void** pointer);
void vdm_NASLocSetIdTran(vdm_NASLoc* p, struct vis_IdTran* idtran);
void vdm_NASLocGetIdTran(vdm_NASLoc* p, struct vis_IdTran** idtran);
void vdm_NASLocSetVect(vdm_NASLoc* p, struct vsy_CVect* vect);
void vdm_NASLocGetVect(vdm_NASLoc* p, struct vsy_CVect** vect);
void vdm_NASLocSetPointer(vdm_NASLoc* p, void* pointer);
void vdm_NASLocSetPointer2(vdm_NASLoc* p, void* pointer);
void vdm_NASLocGetPointer2(vdm_NASLoc* p, void** pointer);
/* names longer than 255 characters are cut */
void vdm_NASLocAddEntry(vdm_NASLoc* p, const char* name, void* data, int i1, int i2, int i3);
void vdm_NASLocInitEntry(vdm_NASLoc* p);
void vdm_NASLocNextEntry(vdm_NASLoc* p, char* name, void** data, int* i1, int* i2, int* i3);

#endif
