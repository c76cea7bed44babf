/* vdm_modelsave.h - a whole vis_Model written through the function table
 * of a writable native or memory library as one group tree of native
 * datasets: parameters, units, coordinate systems, the mesh, sets,
 * properties, functions and every case family.
 */
#ifndef VDM_MODELSAVE_H
#define VDM_MODELSAVE_H

struct vdm_DataFun;
struct vis_Model;
struct vis_Connect;

/* precision 0 as the mesh holds its coordinates, 2 single, 4 double; the
   case option is handed to the case writers. Analytic surfaces and
   element data arrays have no writer here yet and are not written. */
void vdm_DataFunWriteModelDatasets(struct vis_Model* model, int precision, int caseoption,
                                   struct vdm_DataFun* df, const char* fn, int* ierr);
/* the mesh group alone */
void vdm_DataFunWriteMesh(struct vdm_DataFun* df, struct vis_Connect* connect, int precision);

#endif
