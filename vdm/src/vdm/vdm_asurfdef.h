/* vdm_asurfdef.h - native datasets of analytic surfaces (ASURF.*:id): the
 * type, name, points, segments, facets, NURBS patches with their trim
 * loops, and the real values of the geometry. A load checks every count
 * it takes from a library against the datasets that hold the values.
 */
#ifndef VDM_ASURFDEF_H
#define VDM_ASURFDEF_H

struct vdm_Library;
struct vdm_DataFun;
struct vsy_HashTable;

void vdm_LibraryDefASurf(struct vdm_Library* lib, struct vsy_HashTable* asurf);
void vdm_LibraryReadASurf(struct vsy_HashTable* asurf, int id, int kind, int* ibuf, double* dbuf);
/* a single-precision ASURF.TYPE.T is no surface record: count 0 */
void vdm_LibrarySearchASurf(struct vdm_Library* lib, int* idst, int* count);
void vdm_DataFunWriteASurf(struct vdm_DataFun* df, struct vsy_HashTable* asurf);
void vdm_LibraryLoadASurf(struct vdm_DataFun* df, struct vdm_Library* lib,
                          struct vsy_HashTable* asurf);

#endif
