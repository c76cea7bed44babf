/* vdm_contdef.h - native datasets of contact pairs (CONT.*:n): declare,
 * fill by kind, search, load and write. Pairs live in a hash table keyed
 * by pair number. A load skips, with a report, a pair whose companions
 * are missing or shorter than the values it takes from them.
 */
#ifndef VDM_CONTDEF_H
#define VDM_CONTDEF_H

struct vdm_Library;
struct vdm_DataFun;
struct vsy_HashTable;
struct vis_GridFun;

void vdm_LibraryDefCPair(struct vdm_Library* lib, struct vsy_HashTable* pairs, int number,
                         int count);
void vdm_LibraryReadCPair(struct vsy_HashTable* pairs, int number, int kind, int* ibuf,
                          double* dbuf);
void vdm_LibrarySearchCPair(struct vdm_Library* lib, int maximum, int* idst, int* count);
void vdm_LibraryLoadCPair(struct vdm_DataFun* df, struct vdm_Library* lib,
                          struct vsy_HashTable* pairs, int idst, struct vis_GridFun* gridfun);
/* A master of faces or edges with none flagged writes no entity dataset,
   as the declare declares none. */
void vdm_DataFunWriteCPair(struct vdm_DataFun* df, struct vsy_HashTable* pairs, int count);

#endif
