/* vdm_ansinpmodel.h - the second-pass commands of the ANSYS input reader
 * (titles, units, materials, restraints, loads, solution steps), the
 * tables of parameters and the properties built at the end. */
#ifndef VDM_ANSINPMODEL_H
#define VDM_ANSINPMODEL_H

struct vdm_ANSFil;
struct vsy_Dictionary;

/* a command of pass 2 acted on; false for a keyword it does not take */
bool vdm_ANSFilModelCommand(vdm_ANSFil* p, const char* keyword);
/* after pass 2: the solution step of a file without SOLVE, the element and
   material properties; false on an error */
bool vdm_ANSFilFinishModel(vdm_ANSFil* p);
/* the dictionary of parameters the card reader looks names up in */
vsy_Dictionary* vdm_ANSFilParamDictionary(vdm_ANSFil* p);
/* a new table of jmax columns and imax points, all 0; its id */
int vdm_ANSFilNewTable(vdm_ANSFil* p, int imax, int jmax);
void vdm_ANSFilFillTable(vdm_ANSFil* p, int id, int n, const double* x, const double* y);

#endif
