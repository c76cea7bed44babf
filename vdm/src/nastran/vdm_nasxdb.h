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

/* vdm_NASLib_OpenXDB and vdm_NASLib_ReadXDB, which the reader object calls,
   are declared with its model (vdm_naslib_impl.h). */
/* frees the database state of the object's model (called at Close) */
void vdm_NASLib_CloseXDB(struct vdm_NASLib* p);
/* the version text of the open database ("" when none) */
const char* vdm_NASLib_XDBVersion(struct vdm_NASLib* p);

#endif
