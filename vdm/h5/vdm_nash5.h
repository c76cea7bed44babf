/* vdm_nash5.h - the NASTRAN HDF5 input of the NASTRAN reader (library type
 * 34): the model of NASTRAN/INPUT and the nodal and element results of
 * NASTRAN/RESULT, read through the vdm_H5 layer.
 */
#ifndef VDM_NASH5_H
#define VDM_NASH5_H

#include <stdint.h>

struct vdm_NASLib;

/* the schema version the open found (20160 when the file gives none), 0
   when no HDF5 file is open */
int64_t vdm_NASLib_H5Schema(struct vdm_NASLib* p);

/* the subcase class (1 structural, 2 heat transfer, 0 unknown) and title
   (TITLE 1, SUBTITLE 2, LABEL 3; "" when none) of a subcase or random id */
int vdm_NASLib_H5SubcaseClass(struct vdm_NASLib* p, int sid);
const char* vdm_NASLib_H5SubcaseText(struct vdm_NASLib* p, int sid, int which);

/* the element properties (vis_EProp) and materials (vis_MProp) by id, the
   restraint (vis_RCase) and load cases (vis_LCase) by set id; owned by
   the reader, NULL when no HDF5 file is open */
struct vsy_HashTable;
void vdm_NASLib_H5Tables(struct vdm_NASLib* p, struct vsy_HashTable** eprop,
                         struct vsy_HashTable** mprop, struct vsy_HashTable** rcase,
                         struct vsy_HashTable** lcase);

/* copies at most 8 characters of name into out, padded with blanks to 8
   (out holds 9) */
void vdm_NASLib_H5PadName(const char* name, char* out);

#endif
