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

/* Open with status 2: creates the file; on failure the object's error is
   set and no writer is kept. */
void vdm_NASLib_OpenWrite(struct vdm_NASLib* p, const char* path);
/* the writing part of Close: the writer's last records, then the writer
   is freed */
void vdm_NASLib_CloseWrite(struct vdm_NASLib* p);

/* slot 15: SYS_ERROR_OPERATION "Library not open for writing" when the
   object has no file open for writing */
void vdm_NASLibWriteModel(struct vdm_NASLib* p, struct vis_Model* model);

/* slot 16: the state is kept in a native library on a new file beside
   the output until Close writes the result tables; SYS_ERROR_NULLOBJECT
   "GridFun object" for a state without its grid function */
void vdm_NASLibWriteState(struct vdm_NASLib* p, struct vis_RProp* rprop, struct vis_State* state);
void vdm_NASLib_WriteStateFun(struct vdm_DataFun* df);

/* slots 15 and 16 of the object's function table */
void vdm_NASLib_WriteFun(struct vdm_NASLib* p, struct vdm_DataFun* df);

/* the model tables on an open writer; numnode and numelem receive the
   mesh's counts */
void vdm_NASLib_WriteModelTables(struct vdm_NASop2io* op2, struct vis_Model* model, int* numnode,
                                 int* numelem);

#endif
