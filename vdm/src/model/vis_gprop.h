/* vis_gprop.h - global properties of a model: the 23 fixed values (analysis
 * plane and type, titles, originating code, symmetry, constants, auto SPC)
 * and user values addressed by negative codes (vis_uprop.h).
 *
 * A fixed value gets a slot when first touched; slot numbers are 1-based
 * and kept per value type in idx. Types 17..21 are sized by the first
 * integer of type 16 (-1 while it is unknown).
 */
#ifndef VIS_GPROP_H
#define VIS_GPROP_H

struct vis_UProp;

#define VIS_GPROP 2674
#define VIS_GPROP_NUM 23

typedef struct vis_GPropSlot
{
    int flag;
    int id;
    int length;
    void* data;
} vis_GPropSlot;

typedef struct vis_GProp
{
    int ierr;
    int stype;
    unsigned char idx[VIS_GPROP_NUM];
    int nvecs;
    int mvecs;
    vis_GPropSlot* vecs;
    struct vis_UProp* uprop;
} vis_GProp;

vis_GProp* vis_GPropBegin(void);
void vis_GPropInit(vis_GProp* p);
void vis_GPropTerm(vis_GProp* p);
void vis_GPropEnd(vis_GProp* p);
int vis_GPropError(vis_GProp* p);

void vis_GPropSetValuei(vis_GProp* p, int type, int value);
void vis_GPropSetValueiv(vis_GProp* p, int type, const int* values);
void vis_GPropSetValuef(vis_GProp* p, int type, float value);
void vis_GPropSetValuefv(vis_GProp* p, int type, const float* values);
void vis_GPropSetValued(vis_GProp* p, int type, double value);
void vis_GPropSetValuedv(vis_GProp* p, int type, const double* values);
void vis_GPropSetValuec(vis_GProp* p, int type, const char* text);
void vis_GPropSetValueId(vis_GProp* p, int type, int id);
void vis_GPropUnSetValue(vis_GProp* p, int type);
/* datatype 1 int, 2 float, 3 characters, 4 double */
void vis_GPropAddUserValue(vis_GProp* p, int ndim, const char* name, const int* dims, int datatype,
                           const void* values);
void vis_GPropValueFlag(vis_GProp* p, int type, int* flag);
void vis_GPropValueId(vis_GProp* p, int type, int* id);
void vis_GPropValueParams(vis_GProp* p, int type, int* length, int* datatype);
/* text holds at least 81 characters */
void vis_GPropValueName(vis_GProp* p, int type, char* text);
void vis_GPropValueInteger(vis_GProp* p, int type, int* values);
void vis_GPropValueFloat(vis_GProp* p, int type, float* values);
void vis_GPropValueDouble(vis_GProp* p, int type, double* values);
void vis_GPropValueString(vis_GProp* p, int type, char* text);
void vis_GPropNumValueTypes(vis_GProp* p, int* num);
void vis_GPropValueTypes(vis_GProp* p, int* num, int* types);

/* stream 0 ints, 1 ints, 2 doubles, 3 characters counted in 4-byte units */
void vis_GPropStreamNum(vis_GProp* p, int stype, int* count);
void vis_GPropStreamSave(vis_GProp* p, int stype, void* array);
void vis_GPropStreamLoad(vis_GProp* p, int stype, int count, const void* array);
void vis_GPropPrint(vis_GProp* p);

#endif
