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
struct vis_ElemDat;

/* precision 0 as the mesh holds its coordinates, 2 single, 4 double; the
   case option is handed to the case writers. ierr: 0, SYS_ERROR_NULLOBJECT
   without a mesh, or the code of datasets the library refused (the save
   goes on past them; vdm_DataFunError still gives the code afterwards). */
void vdm_DataFunWriteModelDatasets(struct vis_Model* model, int precision, int caseoption,
                                   struct vdm_DataFun* df, const char* fn, int* ierr);
/* one element data array: per element, or per element node (n values a
   node); nothing for an array without elements or components */
void vdm_DataFunWriteElemDat(struct vdm_DataFun* df, struct vis_Connect* connect,
                             struct vis_ElemDat* elemdat, const char* name, const char* text);
/* "<base>.ELEM.EDGE.T" (enttype 2) or ".ELEM.FACE.T" (3), then ":k" for the
   further values: triples (element, edge or face, value) */
void vdm_DataFunWriteElemEntAssoc(struct vdm_DataFun* df, struct vis_Connect* connect,
                                  const char* elemname, int enttype, int type);
/* the mesh group alone */
void vdm_DataFunWriteMesh(struct vdm_DataFun* df, struct vis_Connect* connect, int precision);

#endif
