/* vdm_modelparam.h - native datasets that describe the model as a whole:
 * model parameters (PARAMETER.INT.T, PARAMETER.HOL.T), the unit system
 * (UNITS.TYPE.T, UNITS.T) and the coordinate systems (CSYS.T, CSYS.TYPE.T,
 * CSYS.ID.T): declare, fill by kind, search, load and write.
 *
 * PARAMETER.INT.T holds 200 words: 0 nodes, 1 elements, 2 the mesh
 * dimension, 10 three for a two-dimensional mesh, 13 the model integer,
 * and after the solution properties are known 8, 9 and 11 from the first
 * of them. Only word 13 means anything to a load.
 */
#ifndef VDM_MODELPARAM_H
#define VDM_MODELPARAM_H

#define VDM_NUMPARAMETER 200

struct vdm_Library;
struct vdm_DataFun;
struct vis_Connect;
struct vis_GridFun;
struct vis_Units;
struct vsy_HashTable;
struct vsy_List;

/* Words 0, 1, 2, 10 and 13; the others 0. */
void vdm_ParametersFromConnect(struct vis_Connect* connect, int modelinteger, int words[200]);
/* Words 8, 9 and 11 from the first solution property of the list. */
void vdm_ParametersFromSProp(struct vsy_List* sprop, int words[200]);
/* hol set: group "Parameters" with PARAMETER.INT.T and PARAMETER.HOL.T
   ("ZID Model"); else PARAMETER.INT.T alone, as written again */
void vdm_DataFunWriteParameters(struct vdm_DataFun* df, const int words[200], int hol);
/* PARAMETER.INT.T with the node and element counts the grid function
   answers */
void vdm_DataFunWriteGridParameters(struct vdm_DataFun* df, struct vis_GridFun* gridfun);
/* The last PARAMETER.INT.T of the library (a record written again comes
   last); found 0 and words 0 when there is none. */
void vdm_LibraryLoadParameters(struct vdm_DataFun* df, struct vdm_Library* lib, int words[200],
                               int* found);

void vdm_LibraryDefUnits(struct vis_Units* units, struct vdm_Library* lib);
/* 1103: 12 integers, (base, conversion) of quantities 1, 2, 3, 4, 6, 7;
   1104: the 7 factors */
void vdm_LibraryReadUnits(struct vis_Units* units, int kind, int* ibuf, double* dbuf);
void vdm_LibrarySearchUnits(struct vdm_Library* lib, int* idst, int* count);
void vdm_LibraryLoadUnits(struct vdm_DataFun* df, struct vdm_Library* lib, struct vis_Units* units);
void vdm_DataFunWriteUnits(struct vdm_DataFun* df, struct vis_Units* units);

/* kind 1100: 12 values per system (origin, triad), double with dbl set,
   else single; 1102 types; 1101 ids */
void vdm_LibraryReadCoordSys(struct vsy_HashTable* coordsys, int kind, int dbl, int* ibuf,
                             float* fbuf, double* dbuf);
void vdm_LibrarySearchCoordSys(struct vdm_Library* lib, int* idst, int* count);
/* systems defined by origin and triad, keyed by id */
void vdm_LibraryLoadCoordSys(struct vdm_DataFun* df, struct vdm_Library* lib,
                             struct vsy_HashTable* coordsys);
/* group "Coordinate Systems", always double; nothing for an empty table */
void vdm_DataFunWriteCoordSys(struct vdm_DataFun* df, struct vsy_HashTable* coordsys);

#endif
