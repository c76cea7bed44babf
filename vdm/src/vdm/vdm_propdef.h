/* vdm_propdef.h - native datasets of element properties (PROP.*),
 * material properties (MATL.*), solution properties (SOLN.*) and tabulated
 * functions (FUNC.*). Per family: declare in a reader's library, fill one
 * declared dataset by kind code, find the main dataset, load the objects
 * back from a library, and write them through a writable reader.
 *
 * Objects appear in every dataset in the container's iteration order.
 * Loads take the lengths in the datasets for outside input: an object whose
 * stream runs past its dataset is skipped, names are cut to 80 characters.
 * None of these report errors of their own.
 */
#ifndef VDM_PROPDEF_H
#define VDM_PROPDEF_H

struct vdm_Library;
struct vdm_DataFun;
struct vsy_HashTable;
struct vsy_List;

void vdm_LibraryDefEProp(struct vdm_Library* lib, struct vsy_HashTable* eprop);
void vdm_LibraryReadEProp(struct vsy_HashTable* eprop, int kind, int* ibuf, double* dbuf);
void vdm_LibrarySearchEProp(struct vdm_Library* lib, int* idst, int* count);
void vdm_LibraryLoadEProp(struct vdm_DataFun* df, struct vdm_Library* lib,
                          struct vsy_HashTable* eprop, int idst);
void vdm_DataFunWriteEProp(struct vdm_DataFun* df, struct vsy_HashTable* eprop);

void vdm_LibraryDefMProp(struct vdm_Library* lib, struct vsy_HashTable* mprop);
void vdm_LibraryReadMProp(struct vsy_HashTable* mprop, int kind, int* ibuf, double* dbuf);
void vdm_LibrarySearchMProp(struct vdm_Library* lib, int* idst, int* count);
void vdm_LibraryLoadMProp(struct vdm_DataFun* df, struct vdm_Library* lib,
                          struct vsy_HashTable* mprop, int idst);
void vdm_DataFunWriteMProp(struct vdm_DataFun* df, struct vsy_HashTable* mprop);

/* The id of a solution property is its position in the list, 1..n. */
void vdm_LibraryDefSProp(struct vdm_Library* lib, struct vsy_List* sprop);
void vdm_LibraryReadSProp(struct vsy_List* sprop, int kind, int* ibuf, double* dbuf);
void vdm_LibrarySearchSProp(struct vdm_Library* lib, int* idst, int* count);
void vdm_LibraryLoadSProp(struct vdm_DataFun* df, struct vdm_Library* lib, struct vsy_List* sprop,
                          int idst);
void vdm_DataFunWriteSProp(struct vdm_DataFun* df, struct vsy_List* sprop);

void vdm_LibraryDefTCurve(struct vdm_Library* lib, struct vsy_HashTable* tcurve);
void vdm_LibraryReadTCurve(struct vsy_HashTable* tcurve, int kind, int* ibuf, double* dbuf);
void vdm_LibrarySearchTCurve(struct vdm_Library* lib, int* idst, int* count);
void vdm_LibraryLoadTCurve(struct vdm_DataFun* df, struct vdm_Library* lib,
                           struct vsy_HashTable* tcurve, int idst);
void vdm_DataFunWriteTCurve(struct vdm_DataFun* df, struct vsy_HashTable* tcurve);

#endif
