/* vdm_meshdef.h - native mesh datasets: a reader declares them once from
 * its vis_Connect (node and element flag words choose the optional ones)
 * and fills each by its kind code when it is read. Also the node and
 * element association tables (dataset names and descriptions of
 * association types 0 to 44), and the declarations of the association,
 * part-name and coordinate-system datasets other families fill.
 */
#ifndef VDM_MESHDEF_H
#define VDM_MESHDEF_H

#include <stdint.h>

struct vdm_Library;
struct vis_Connect;
struct vsy_HashTable;

/* enttype 1 node, 4 element; name and description receive "" when the
   table gives none (each holds VDM_NAME_MAX bytes) */
void vdm_AssocDatasetName(int enttype, int type, char* name, char* description);

void vdm_LibraryDefConnect(struct vis_Connect* connect, struct vdm_Library* lib, int nodeflags,
                           int elemflags);
/* the same declarations for a mesh not built yet, known by its node and
   element counts, its connectivity length and its part IJK count; it
   carries none of the optional values */
void vdm_LibraryDefConnectSized(struct vdm_Library* lib, int numnode, int numelem,
                                int64_t lngelemnode, int numpartijk, int nodeflags, int elemflags);
/* the declarations of vdm_LibraryDefConnect for a mesh whose nodes and
   elements are not built yet: its counts and connectivity length given,
   its part names and part IJK data and which optional values exist taken
   from connect as it is */
void vdm_LibraryDefConnectCounts(struct vis_Connect* connect, struct vdm_Library* lib, int numnode,
                                 int numelem, int64_t lngelemnode, int nodeflags, int elemflags);
/* whether a mesh built after its datasets were declared by counts has
   those counts and that connectivity length: the mesh datasets read it
   into buffers of the declared sizes */
int vdm_LibraryConnectHasCounts(struct vis_Connect* connect, int numnode, int numelem,
                                int64_t lngelemnode);
/* dbl chooses double (dbuf) or single (fbuf) coordinates for kind 1020;
   other kinds fill ibuf or dbuf as their data type asks; an unknown kind
   leaves the buffers untouched */
void vdm_LibraryReadConnect(struct vis_Connect* connect, int kind, int dbl, int* ibuf, float* fbuf,
                            double* dbuf);

void vdm_LibraryDefNodeAssoc(struct vdm_Library* lib, int n, int type, int kind);
void vdm_LibraryDefElemAssoc(struct vdm_Library* lib, int n, int type, int kind);
void vdm_LibraryDefPartName(struct vis_Connect* connect, struct vdm_Library* lib);
/* dbl: CSYS.T in double, else single precision */
void vdm_LibraryDefCoordSys(struct vsy_HashTable* coordsys, struct vdm_Library* lib, int dbl);

#endif
