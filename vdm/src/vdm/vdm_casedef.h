/* vdm_casedef.h - native datasets of restraint cases (REST.*), initial
 * conditions (INIT.DOF*, INIT.DOFDOT*) and multipoint-constraint cases
 * (MPC.*): declare in a reader's library, fill by kind, search for the
 * anchors, load back and write through a writer's function table. Cases
 * live in hash tables keyed by case number; dataset names end in ":n".
 *
 * A load reads libraries written elsewhere: a case whose companions are
 * missing or shorter than the anchor says is skipped and reported
 * (SYS_ERROR_FORMAT), never read past.
 */
#ifndef VDM_CASEDEF_H
#define VDM_CASEDEF_H

struct vdm_Library;
struct vdm_DataFun;
struct vsy_HashTable;
struct vis_RCase;

/* the case stored under the number, made and inserted when absent */
void vdm_RCaseHashGet(struct vsy_HashTable* cases, int number, struct vis_RCase** rcase);

int vdm_LibraryDefRCase(struct vdm_Library* lib, struct vsy_HashTable* cases, int number,
                        int count);
void vdm_LibraryReadRCase(struct vsy_HashTable* cases, int number, int kind, int* ibuf,
                          double* dbuf);
void vdm_LibrarySearchRCase(struct vdm_Library* lib, int maximum, int* idst, int* count);
void vdm_LibraryLoadRCase(struct vdm_DataFun* df, struct vdm_Library* lib,
                          struct vsy_HashTable* cases, int idst);
void vdm_DataFunWriteRCase(struct vdm_DataFun* df, struct vsy_HashTable* cases, int grouping,
                           int count);

int vdm_LibraryDefICase(struct vdm_Library* lib, struct vsy_HashTable* cases, int number,
                        int count);
void vdm_LibraryReadICase(struct vsy_HashTable* cases, int number, int kind, int* ibuf,
                          double* dbuf);
void vdm_LibrarySearchICase(struct vdm_Library* lib, int maximum, int* idst, int* count);
void vdm_LibraryLoadICase(struct vdm_DataFun* df, struct vdm_Library* lib,
                          struct vsy_HashTable* cases, int idst);
void vdm_DataFunWriteICase(struct vdm_DataFun* df, struct vsy_HashTable* cases, int grouping,
                           int count);

/* A case whose constraints were all deleted declares and writes nothing. */
int vdm_LibraryDefMCase(struct vdm_Library* lib, struct vsy_HashTable* cases, int number);
void vdm_LibraryReadMCase(struct vsy_HashTable* cases, int number, int kind, int* ibuf,
                          double* dbuf);
void vdm_LibrarySearchMCase(struct vdm_Library* lib, int maximum, int* idst, int* count);
void vdm_LibraryLoadMCase(struct vdm_DataFun* df, struct vdm_Library* lib,
                          struct vsy_HashTable* cases, int idst);
void vdm_DataFunWriteMCase(struct vdm_DataFun* df, struct vsy_HashTable* cases, int grouping);

#endif
