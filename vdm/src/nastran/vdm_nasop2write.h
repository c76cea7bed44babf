/* vdm_nasop2write.h - writing side of the NASTRAN OUTPUT2 reader object.
 *
 * A vdm_NASLib opened with status 2 and library type 10 owns one
 * vdm_NASLibWrite: the OUTPUT2 writer of the new file. WriteModel puts the
 * file label, the model tables GEOM1 (coordinate systems, grids), GEOM2
 * (elements), GEOM3 (loads), GEOM4 (single-point constraints), EPT
 * (properties) and MPT (materials) and the end-of-file mark into it.
 */
#ifndef VDM_NASOP2WRITE_H
#define VDM_NASOP2WRITE_H

struct vdm_NASLib;
struct vdm_NASop2io;
struct vis_Model;
struct vdm_DataFun;
struct vis_RProp;
struct vis_State;

typedef struct vdm_NASLibWrite vdm_NASLibWrite;

/* The object's own writing operations (Open with status 2, the writing
   part of Close, slots 15 and 16) are declared with the object in
   vdm_naslib.h. */

/* the model tables on an open writer; numnode and numelem receive the
   mesh's counts */
void vdm_NASLib_WriteModelTables(struct vdm_NASop2io* op2, struct vis_Model* model, int* numnode,
                                 int* numelem);

#endif
