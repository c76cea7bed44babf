/* vdm_odb.h - the output-database side of vdm_ABALib (library type 8).
 * It reaches the database library only through vdmodb/vdm_odbapi.h and
 * fills the library's output-database function table (vdm_odbFuns).
 * Nothing here lets an exception out: every entry point turns one into
 * the library's ierr and a kit error report.
 */
#ifndef VDM_ODB_H
#define VDM_ODB_H

#include "vdm_abalib.h"

/* the table the library starts with */
vdm_ABAOdbFuns vdm_odbFuns(void);

/* the open: phases 1-3 here, the others through the hooks below */
void vdm_odbOpen(vdm_ABALib* p, const char* path, int status);
/* frees the reader state and gives up this object's use of the path */
void vdm_odb_Release(vdm_ABALib* p);
/* release, then one user of the database library less */
void vdm_odbClose(vdm_ABALib* p);
void vdm_odbUpgrade(vdm_ABALib* p, const char* oldpath, const char* newpath);

/* Phases of the open made elsewhere (4 materials, 5 sections, 10 sets and
   the mesh declaration, 11 steps and frames, 12 histories; 6-9, the mesh,
   are built in) run in order when set; a phase ends the open early by
   leaving ierr set. */
typedef void (*vdm_odbPhase)(vdm_ABALib* p);
void vdm_odbSetPhase(int phase, vdm_odbPhase fn);

/* process-wide open count of a path: 10 plus its users, 0 when unknown */
int vdm_odbOpenCount(const char* path);
/* 1 while the open-count dictionary exists */
int vdm_odbOpenCountsExist(void);

/* the open database of a library object, null when none */
struct vdm_OdbState;
struct vdm_OdbState* vdm_odbState(vdm_ABALib* p);
const char* vdm_odbRelease(vdm_ABALib* p);
const char* vdm_odbProduct(vdm_ABALib* p);
const char* vdm_odbWritePath(vdm_ABALib* p);
void* vdm_odbDatabase(vdm_ABALib* p);

/* Splits a job-data version text into its first word (product, at most
   80 characters) and its third word cut to 16 characters (release);
   release is "Unknown" when the text has fewer than three words. */
void vdm_odbSplitVersion(const char* text, char product[81], char release[17]);

/* Rotation matrix (row by row) of a quaternion (x, y, z, w); with n other
   than 4 the quaternion is (z, w) about the z axis. */
void vdm_odb_QuatToMatrix(int n, const double* q, double m[9]);
/* what follows the last point of a dotted name, in place */
void vdm_odb_LastName(char* text);
/* Side number (0 for a code that names none, leaving *kind alone) and
   entity kind (2 edge, 3 face) of a database face code on element elem. */
void vdm_odb_FaceCode(int planeKind, struct vis_Connect* connect, int code, int elem, int* side,
                      int* kind);

/* Reads dataset idst whole (ncols 0) or for ncols node or element ids into
   values; offsets as the library's column read gives them. A database
   exception becomes ierr 6 under "vdm_ABALibReadDataset". */
void vdm_odbReadDataset(vdm_ABALib* p, int idst, int ncols, const int* cols, void* values,
                        int64_t* offsets);
void vdm_odb_ReadDataset(vdm_ABALib* p, int idst, int ncols, const int* cols, int* idata,
                         float* fdata, double* ddata, int64_t* offsets);

/* Value placement. Slots of a value: base + (entity - 1) x perEntity, or
   twice that when cplx is 5 (real at even, imaginary at odd slots). row
   picks the component order (0 full tensor, 1 plane, 2 four-component,
   3 as given); layout other than 0 places section resultants into eight
   kit components; a magnitude of 1e-20 or less is stored as 0. Exactly
   one of outf and outd is given. */
void vdm_odb_PlaceValues(const float* re, const float* im, int first, int selector, int number,
                         float* outf, double* outd, int base, int entity, int row, int firstComp,
                         int perEntity, int available, int layout, int cplx);
void vdm_odb_PlaceValuesd(const double* re, const double* im, int first, int selector, int number,
                          float* outf, double* outd, int base, int entity, int row,
                          int firstComp, int perEntity, int available, int layout, int cplx);
/* one resultant value at its first slot; input components from
   available on are not read */
void vdm_odb_PlaceResultantf(float* out, const float* re, const float* im, int first,
                             int available, int layout, int cplx);
void vdm_odb_PlaceResultantfd(double* out, const float* re, const float* im, int first,
                              int available, int layout, int cplx);
void vdm_odb_PlaceResultantdf(float* out, const double* re, const double* im, int first,
                              int available, int layout, int cplx);
void vdm_odb_PlaceResultantd(double* out, const double* re, const double* im, int first,
                             int available, int layout, int cplx);
/* Merges the smaller of limit and count components into slots
   firstSlot.. (1-based, never past limit). A slot with all bits set, or a
   mode of 0 or less, takes the value; mode 1 larger magnitude, 2 more
   extreme in the value's direction, 3 sum, 4 larger. */
void vdm_odb_CombineValues(const float* re, const float* im, int first, int firstSlot, int limit,
                           int count, float* outf, double* outd, int layout, int mode, int cplx);
void vdm_odb_CombineValuesd(const double* re, const double* im, int first, int firstSlot,
                            int limit, int count, float* outf, double* outd, int layout, int mode,
                            int cplx);

#endif
