/* vdm_auxtab.h - the tables result datasets link to: index lists, element
 * section and layer tables, degree-of-freedom entity tables, history steps
 * and abscissae, sparse matrix structures and component lists.
 *
 * Declare-once: every declaration takes the library (NULL: only the name
 * is made), a dictionary from dataset name to a copy of the defining
 * object, a counter raised for every new dataset and an out name
 * (VDM_NAME_MAX bytes). A table equal to one already declared under the
 * same family's name returns that name and declares nothing. The
 * dictionaries own their copies; the caller ends them.
 *
 * Section words: group code in the top 8 bits, number of sections in the
 * low 24. Layer words: position code in the top 8 bits, layer number in
 * the low 24.
 */
#ifndef VDM_AUXTAB_H
#define VDM_AUXTAB_H

#include "vdm_datafun.h"

struct vdm_Library;
struct vdm_Dataset;
struct vsy_Dictionary;
struct vsy_CVect;
struct vsy_IntVec;
struct vsy_DblVec;
struct vis_IdTran;
struct vis_Group;
struct vis_Connect;

/* enttype 1 node, 4 element, 3 element face, 2 element edge, 14 mode,
   15 panel; other types declare nothing */
void vdm_LibraryDefIndex(struct vdm_Library* lib, struct vsy_Dictionary* dict, int* n, int enttype,
                         struct vis_IdTran* idtran, char* name);
/* id2 0: "ELEM.SECT.E:n"; groupdict and group both given: a copy of the
   group is kept under the same name */
void vdm_LibraryDefElemSect(struct vdm_Library* lib, struct vsy_Dictionary* dict, int* n,
                            struct vis_IdTran* sect, int m, int id2, char* name,
                            struct vsy_Dictionary* groupdict, struct vis_Group* group);
void vdm_LibraryDefElemLays(struct vdm_Library* lib, struct vsy_Dictionary* dict, int* n,
                            struct vsy_CVect* lays, char* name, int* flag);
void vdm_LibraryDefEntDof(struct vdm_Library* lib, struct vsy_Dictionary* dict, int* n,
                          struct vis_IdTran* dof, int m, int id2, char* name);
void vdm_LibraryDefHistSteps(struct vdm_Library* lib, struct vsy_Dictionary* dict, int* n,
                             struct vsy_IntVec* steps, char* name);
/* type 1 time, 2 frequency, 3 load factor, 4 eigenvalue, 7 complex
   eigenvalue (pairs), 8 arc length; other types do nothing */
void vdm_LibraryDefHistAbscissa(struct vdm_Library* lib, struct vsy_Dictionary* dict, int* n,
                                int type, struct vsy_DblVec* values, char* name);
/* sizename receives the matching MAT.SIZE.D name */
void vdm_LibraryDefMatrixEqun(struct vdm_Library* lib, struct vsy_Dictionary* dict, int* n,
                              struct vsy_CVect* rows, char* name, char* sizename);
/* enttype 1 nodes, 4 elements; subtype 1 with elements: element nodes */
void vdm_LibraryDefComp(struct vdm_Library* lib, struct vsy_Dictionary* dict, int* n, int enttype,
                        int subtype, struct vsy_IntVec* comps, int64_t lrec, int nrow, int ncol,
                        const char* indexname, char* name);

/* Reading the tables back into dictionaries of new objects (the caller
   ends them); a dataset whose shape does not fit its values is passed
   over. */
void vdm_DataFunLoadIndex(struct vdm_DataFun* df, struct vdm_Library* lib,
                          struct vsy_Dictionary* dict, int* count);
void vdm_DataFunLoadHistSteps(struct vdm_DataFun* df, struct vdm_Library* lib,
                              struct vsy_Dictionary* dict, int* count);
/* types 1 to 5 (4 and 5 both eigenvalues); complex values come as pairs */
void vdm_DataFunLoadHistAbscissa(struct vdm_DataFun* df, struct vdm_Library* lib,
                                 struct vsy_Dictionary* dict, int type, int* count);
/* base: the element association dataset name without ".E"; enttype 2
   edges, else faces */
void vdm_LibraryLoadElemEntAssoc(void* obj, vdm_ReadDatasetFunc readfun, struct vdm_Library* lib,
                                 struct vis_Connect* connect, const char* base, int enttype,
                                 int type);

void vdm_DatasetGetIndex(struct vdm_Dataset* dataset, struct vsy_Dictionary* dict, int* count,
                         struct vis_IdTran** idtran);
void vdm_DatasetGetSection(struct vdm_Dataset* dataset, struct vsy_Dictionary* dict, int* lockind,
                           struct vis_IdTran** sect, struct vsy_Dictionary* groupdict,
                           struct vis_Group** group);
/* lockind 0 element, 2 element node, 3 integration point; v values per
   location */
void vdm_ElemSectOffsets(struct vis_IdTran* sect, struct vis_IdTran* elist, int count, int lockind,
                         struct vis_Connect* connect, int v, struct vis_IdTran* offsets);
void vdm_LayerAppend(struct vsy_CVect* lays, int entry, int group, int layer);
void vdm_LayerCompress(struct vsy_CVect* lays, int count, struct vis_IdTran* words, int* irregular);

#endif
