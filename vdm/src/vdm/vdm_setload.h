/* vdm_setload.h - loading node, element, face and edge sets back from
 * their native datasets (SET.NODE.T, SET.ELEM.T, SET.ELEM.FACE.T,
 * SET.ELEM.EDGE.T, each ":n"), writing face and edge sets, and the set
 * values readers hand out. Free attributes of a set dataset become user
 * values of the set.
 */
#ifndef VDM_SETLOAD_H
#define VDM_SETLOAD_H

struct vdm_Library;
struct vdm_DataFun;
struct vsy_HashTable;

void vdm_LibraryLoadIdTran(struct vdm_DataFun* df, struct vdm_Library* lib,
                           struct vsy_HashTable* sets, int idst);
/* a dataset whose record holds fewer than two values a column is skipped
   with a report */
void vdm_LibraryLoadEntIdTran(struct vdm_DataFun* df, struct vdm_Library* lib,
                              struct vsy_HashTable* sets, int idst);
void vdm_LibraryReadIdTran(struct vsy_HashTable* sets, int number, int* ibuf);
/* (id, entity) of every item of the set under the key */
void vdm_IdTranHashPairs(struct vsy_HashTable* sets, int key, int* ibuf);
void vdm_DataFunWriteIdTran(struct vdm_DataFun* df, struct vsy_HashTable* sets, int maxsize,
                            int kind);
void vdm_DataFunWriteEntIdTran(struct vdm_DataFun* df, struct vsy_HashTable* sets);
/* ends every set with its user values, then the table */
void vdm_IdTranHashEnd(struct vsy_HashTable* sets);

#endif
