/* vdm_setdef.h - native datasets of node, element, element face and edge
 * sets (SET.*.T:id) and of the identifier lists a reader publishes
 * (ID.[key]:E, ID.[key]:N). Sets are vis_IdTran objects in a hash table
 * keyed by set id; identifier lists vis_IdTran objects in a dictionary.
 */
#ifndef VDM_SETDEF_H
#define VDM_SETDEF_H

struct vdm_Library;
struct vdm_DataFun;
struct vdm_Dataset;
struct vsy_HashTable;
struct vsy_Dictionary;
struct vis_IdTran;

/* kind 1021 node sets, 1019 element sets; sets in increasing id, empty
   ones left out */
void vdm_LibraryDefSets(struct vsy_HashTable* sets, struct vdm_Library* lib, int kind);
void vdm_LibraryDefEntSets(struct vsy_HashTable* sets, struct vdm_Library* lib);
/* Writes node (1021) or element (1019) sets in the table's own order.
   Each set's ids are gathered into a buffer of its own count; the largest
   set size is not relied on. */
void vdm_DataFun_WriteIdTran(struct vdm_DataFun* df, struct vsy_HashTable* sets, int maxsize,
                             int kind);
void vdm_LibraryDefIdLists(struct vsy_Dictionary* lists, struct vdm_Library* lib);
void vdm_LibraryReadIdList(struct vsy_Dictionary* lists, struct vdm_Dataset* dataset, int* ibuf);
/* ids 1..n of the list */
void vdm_IdTranCopyIds(struct vis_IdTran* idtran, int* ibuf);

#endif
