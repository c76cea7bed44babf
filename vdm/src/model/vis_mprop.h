/* vis_mprop.h - material property: a material type 0..5, an id, a name and
 * typed values of the 39 material value types (one location each, no user
 * values, no strings).
 */
#ifndef VIS_MPROP_H
#define VIS_MPROP_H

#include "vis_propstore.h"

#define VIS_MPROP 2310

typedef struct vis_MProp
{
    int ierr;
    int mtype;
    unsigned char index[VIS_MPROP_NUM];
    int nvecs, mvecs;
    vis_PropSlot* slots;
    int mid;
    char* name;
    int headerless;
} vis_MProp;

vis_MProp* vis_MPropBegin(void);
void vis_MPropEnd(vis_MProp* p);
void vis_MPropInit(vis_MProp* p);
void vis_MPropTerm(vis_MProp* p);
int vis_MPropError(vis_MProp* p);
void vis_MPropDef(vis_MProp* p, int mtype);
void vis_MPropReDef(vis_MProp* p, int mtype);
void vis_MPropInq(vis_MProp* p, int* mtype);
void vis_MPropSetParami(vis_MProp* p, int type, int value);
void vis_MPropSetId(vis_MProp* p, int id);
void vis_MPropGetId(vis_MProp* p, int* id);
void vis_MPropSetName(vis_MProp* p, const char* name);
void vis_MPropGetName(vis_MProp* p, char* name);

void vis_MPropSetValuei(vis_MProp* p, int type, int value);
void vis_MPropSetValuef(vis_MProp* p, int type, float value);
void vis_MPropSetValued(vis_MProp* p, int type, double value);
void vis_MPropSetValuefv(vis_MProp* p, int type, const float* values);
void vis_MPropSetValuedv(vis_MProp* p, int type, const double* values);
void vis_MPropSetValueId(vis_MProp* p, int type, int id);
void vis_MPropUnSetValue(vis_MProp* p, int type);
void vis_MPropNumValue(vis_MProp* p, int* num);
void vis_MPropValueTypes(vis_MProp* p, int* num, int* types);
void vis_MPropGetParams(vis_MProp* p, int type, int* length, int* datatype);
void vis_MPropValueFlag(vis_MProp* p, int type, int* flag);
void vis_MPropValueId(vis_MProp* p, int type, int* id);
void vis_MPropValueName(vis_MProp* p, int type, char* text);
void vis_MPropValueInteger(vis_MProp* p, int type, int* values);
void vis_MPropValueFloat(vis_MProp* p, int type, float* values);
void vis_MPropValueDouble(vis_MProp* p, int type, double* values);
void vis_MPropPrint(vis_MProp* p);

void vis_MPropStreamSize(vis_MProp* p, int kind, int* n);
void vis_MPropStreamSave(vis_MProp* p, int kind, void* array);
void vis_MPropStreamLoad(vis_MProp* p, int kind, int n, const void* array);
void vis_MPropCopy(vis_MProp* p, vis_MProp* src);

#endif
