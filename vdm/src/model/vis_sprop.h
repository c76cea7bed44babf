/* vis_sprop.h - solution property: a solution class 0..10, an id, a name
 * and typed values of the 79 solution value types (one location each),
 * plus user values addressed by negative codes (vis_uprop.h).
 *
 * A value sized by a count type takes the count's current value each time
 * it is set, and drops what it held before.
 */
#ifndef VIS_SPROP_H
#define VIS_SPROP_H

#include "vis_propstore.h"

struct vis_UProp;

#define VIS_SPROP 2280

typedef struct vis_SProp
{
    int ierr;
    int stype;
    int index[VIS_SPROP_NUM];
    int nvecs, mvecs;
    vis_PropSlot* slots;
    struct vis_UProp* uprop;
    int sid;
    char* name;
    int fixed;
} vis_SProp;

vis_SProp* vis_SPropBegin(void);
void vis_SPropEnd(vis_SProp* p);
void vis_SPropInit(vis_SProp* p);
void vis_SPropTerm(vis_SProp* p);
int vis_SPropError(vis_SProp* p);
void vis_SPropDef(vis_SProp* p, int stype);
void vis_SPropReDef(vis_SProp* p, int stype);
void vis_SPropInq(vis_SProp* p, int* stype);
void vis_SPropSetParami(vis_SProp* p, int type, int value);
void vis_SPropSetId(vis_SProp* p, int id);
void vis_SPropGetId(vis_SProp* p, int* id);
void vis_SPropSetName(vis_SProp* p, const char* name);
void vis_SPropGetName(vis_SProp* p, char* name);

void vis_SPropSetValuei(vis_SProp* p, int type, int value);
void vis_SPropSetValueiv(vis_SProp* p, int type, const int* values);
void vis_SPropSetValuef(vis_SProp* p, int type, float value);
void vis_SPropSetValuefv(vis_SProp* p, int type, const float* values);
void vis_SPropSetValued(vis_SProp* p, int type, double value);
void vis_SPropSetValuedv(vis_SProp* p, int type, const double* values);
void vis_SPropSetValuec(vis_SProp* p, int type, const char* text);
void vis_SPropSetValueId(vis_SProp* p, int type, int id);
void vis_SPropValueId(vis_SProp* p, int type, int* id);
void vis_SPropUnSetValue(vis_SProp* p, int type);
void vis_SPropValueFlag(vis_SProp* p, int type, int* flag);
void vis_SPropValueName(vis_SProp* p, int type, char* text);
void vis_SPropValueParams(vis_SProp* p, int type, int* length, int* datatype);
void vis_SPropValueInteger(vis_SProp* p, int type, int* values);
void vis_SPropValueFloat(vis_SProp* p, int type, float* values);
void vis_SPropValueDouble(vis_SProp* p, int type, double* values);
void vis_SPropValueString(vis_SProp* p, int type, char* text);
void vis_SPropNumValue(vis_SProp* p, int* num);
void vis_SPropValueTypes(vis_SProp* p, int* num, int* types);
void vis_SPropAddUserValue(vis_SProp* p, int ndim, const char* name, const int* dims, int datatype,
                           const void* values);
void vis_SPropPrint(vis_SProp* p);

void vis_SPropStreamSize(vis_SProp* p, int kind, int* n);
void vis_SPropStreamSave(vis_SProp* p, int kind, void* array);
void vis_SPropStreamLoad(vis_SProp* p, int kind, int n, const void* array);
void vis_SPropCopy(vis_SProp* p, vis_SProp* src);

#endif
