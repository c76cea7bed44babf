/* vdm_loaddef.h - native datasets of load cases (LOAD.*:n): concentrated
 * node loads, element loads at the element nodes, distributed loads on
 * element edges and faces, accelerations and the case name. Declare, fill
 * by kind, search per location and load type, load and write. Locations:
 * 1 node, 2 element edge, 3 element face, 4 element.
 */
#ifndef VDM_LOADDEF_H
#define VDM_LOADDEF_H

struct vdm_Library;
struct vdm_DataFun;
struct vsy_HashTable;
struct vis_GridFun;
struct vis_LCase;

/* abbreviation and description per concentrated type 1..7 (the first two
   empty), element type 1..2 and distributed type 1..10 */
extern const char* const vdm_loadnodename[7][2];
extern const char* const vdm_loadelemname[2][2];
extern const char* const vdm_loaddistname[10][2];

void vdm_LCaseHashGet(struct vsy_HashTable* cases, struct vis_GridFun* gridfun, int number,
                      struct vis_LCase** lcase);
int vdm_LibraryDefLCase(struct vdm_Library* lib, struct vsy_HashTable* cases, int number,
                        int unused, int numnode, int numelem);
void vdm_LibraryReadLCase(struct vsy_HashTable* cases, int number, int nconc, int kind,
                          int* ibuf, double* dbuf);
/* element location with type 0: the accelerations */
void vdm_LibrarySearchLCase(struct vdm_Library* lib, int location, int type, int maximum,
                            int* idst, int* count);
void vdm_LibraryLoadLCase(struct vdm_DataFun* df, struct vdm_Library* lib,
                          struct vsy_HashTable* cases, int idst, struct vis_GridFun* gridfun,
                          int location, int type);
void vdm_DataFunWriteLCase(struct vdm_DataFun* df, struct vsy_HashTable* cases, int grouping,
                           int numnode, int numelem);

#endif
