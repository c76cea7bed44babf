/* vis_eprop.h - element property: a class (the element feature it serves),
 * an id, a name and typed values of the 140 element property value types,
 * plus user values addressed by negative codes (vis_uprop.h).
 *
 * Values are given at 1, 2 or 4 locations (element points); count types
 * (57, 83, 96, 106, 111, 113, 118, 134) size their dependents when set
 * through vis_EPropSetValuei, and 122/123 size the superelement matrices
 * from the independent dof flags.
 */
#ifndef VIS_EPROP_H
#define VIS_EPROP_H

#include "vis_propstore.h"

struct vis_UProp;

#define VIS_EPROP 2300

typedef struct vis_EProp
{
    int ierr;
    int etype;
    unsigned char index[VIS_EPROP_NUM];
    int nvecs, mvecs;
    vis_PropSlot* slots;
    struct vis_UProp* uprop;
    int pid;
    char* name;
    int fixed;
    int ndof;
    int* dof;
} vis_EProp;

vis_EProp* vis_EPropBegin(void);
void vis_EPropEnd(vis_EProp* p);
void vis_EPropInit(vis_EProp* p);
void vis_EPropTerm(vis_EProp* p);
int vis_EPropError(vis_EProp* p);
void vis_EPropDef(vis_EProp* p, int eclass);
void vis_EPropInq(vis_EProp* p, int* eclass);
void vis_EPropSetParami(vis_EProp* p, int type, int value);
void vis_EPropSetId(vis_EProp* p, int id);
void vis_EPropGetId(vis_EProp* p, int* id);
void vis_EPropSetName(vis_EProp* p, const char* name);
void vis_EPropGetName(vis_EProp* p, char* name);

void vis_EPropSetValuei(vis_EProp* p, int type, int value);
void vis_EPropSetValueiv(vis_EProp* p, int type, const int* values);
void vis_EPropSetValuef(vis_EProp* p, int type, float value);
void vis_EPropSetValued(vis_EProp* p, int type, double value);
void vis_EPropSetValuefv(vis_EProp* p, int type, const float* values);
void vis_EPropSetValuedv(vis_EProp* p, int type, const double* values);
void vis_EPropSetValuec(vis_EProp* p, int type, const char* text);
void vis_EPropSetValueId(vis_EProp* p, int type, int id);
void vis_EPropUnSetValue(vis_EProp* p, int type);
void vis_EPropValueFlag(vis_EProp* p, int type, int* flag);
void vis_EPropValueId(vis_EProp* p, int type, int* id);
void vis_EPropValueParams(vis_EProp* p, int type, int* length, int* nloc, int* datatype);
/* text holds at least 81 characters */
void vis_EPropValueName(vis_EProp* p, int type, char* text);
void vis_EPropValueInteger(vis_EProp* p, int type, int* values);
void vis_EPropValueFloat(vis_EProp* p, int type, float* values);
void vis_EPropValueDouble(vis_EProp* p, int type, double* values);
void vis_EPropValueString(vis_EProp* p, int type, char* text);
void vis_EPropNumValue(vis_EProp* p, int* num);
void vis_EPropValueTypes(vis_EProp* p, int* num, int* types);
/* datatype 1 int, 2 float, 3 characters, 4 double */
void vis_EPropAddUserValue(vis_EProp* p, int ndim, const char* name, const int* dims, int datatype,
                           const void* values);
void vis_EPropNumIndepDof(vis_EProp* p, int* num);
/* ix and tags hold NumIndepDof entries */
void vis_EPropIndepDof(vis_EProp* p, int* ix, int* tags);
/* out holds nodes x length numbers, node-major */
void vis_EPropEvaldv(vis_EProp* p, int type, int shape, int maxi, int maxj, double* out);
void vis_EPropEval(vis_EProp* p, int type, int shape, int maxi, int maxj, float* out);
void vis_EPropPrint(vis_EProp* p);

/* streams: kind 0 flags, 1 ints, 2 doubles, 3 characters (sized in 4-byte
   words) */
void vis_EPropStreamSize(vis_EProp* p, int kind, int* n);
void vis_EPropStreamSave(vis_EProp* p, int kind, void* array);
void vis_EPropStreamLoad(vis_EProp* p, int kind, int n, const void* array);
void vis_EPropCopy(vis_EProp* p, vis_EProp* src);
void vis_EPropMerge(vis_EProp* p, vis_EProp* src);

#endif
