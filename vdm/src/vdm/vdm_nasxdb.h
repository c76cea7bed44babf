/* vdm_nasxdb.h - NASTRAN XDB databases (library type 33) through the
 * NASTRAN reader object.
 *
 * vdm_NASLib_OpenXDB walks the directory three times: model tables (grids,
 * coordinate systems, equivalence, elements, properties, materials,
 * subcases, eigenvalue and time lists), then the tables that need the
 * first ones (rigid elements over their pools, composites over their ply
 * extensions), then, with the model whole, loads, constraints and result
 * tables. Result datasets are declared at open and their values read on
 * demand from the table positions kept for them.
 *
 * Failures, under "vdm_NASLibOpen": 6 "Invalid XDB file= %s" (the file, its
 * header, its directory, a table or a record cannot be read), 1 "Duplicate
 * element id= %d", 6 "Invalid RBEPOOL= %d" (a pool that was not read, or a
 * pool chain that comes back to a pool), 6 "Invalid EQEXING block. ifact
 * not defined", 8 "No nodes or elements defined", and the undefined
 * connection text.
 */
#ifndef VDM_NASXDB_H
#define VDM_NASXDB_H

#include <stdint.h>

struct vdm_NASLib;

void vdm_NASLib_OpenXDB(struct vdm_NASLib* p, const char* path);
/* frees the database state of the object's model (called at Close) */
void vdm_NASLib_CloseXDB(struct vdm_NASLib* p);
/* 1 when idst is a result dataset of the database (its values, as
   ReadDatasetCols delivers them, are in values), 0 for a model dataset */
int vdm_NASLib_ReadXDB(struct vdm_NASLib* p, int idst, int n, const int* list, void* values,
                       int64_t* offsets);
/* the version text of the open database ("" when none) */
const char* vdm_NASLib_XDBVersion(struct vdm_NASLib* p);

#endif
