/* vdm_gather.h - small operations readers share when they answer a
 * dataset read from their own tables: keeping an id list up to date,
 * gathering ids or value lists kept under a name, and element data arrays
 * in the flat layout of a dataset. They own nothing and report nothing.
 */
#ifndef VDM_GATHER_H
#define VDM_GATHER_H

#include <stdint.h>

struct vis_IdTran;
struct vsy_Dictionary;
struct vsy_HashTable;

/* 1 when the list already held exactly these ids, else 0 after refilling */
int vdm_IdTranAssign(struct vis_IdTran* idtran, int count, const int* ids);
/* positions 0..n-1 to -1, position n to 0 */
void vdm_PositionsInit(int64_t* positions, int n);
/* m > 0: ids at the m indices given, offsets 0..m; m 0: ids 1..count */
void vdm_IdTranDictGetIds(struct vsy_Dictionary* dict, const char* key, int count, int m,
                          const int* index, int* buffer, int64_t* offsets);
/* m > 0: the lists of the m entries given one after another with their
   offsets, returns m; m 0: entries 1..count */
int vdm_CVectDictGetValues(struct vsy_Dictionary* dict, const char* key, int count, int m,
                           const int* entries, int* buffer, int64_t* offsets);
void vdm_ElemDatHashData(struct vsy_HashTable* table, int key, int dbl, float* fbuf,
                         double* dbuf);

#endif
