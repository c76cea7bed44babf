/* vis_uprop.h - user-defined values: named, typed, shaped data that a solver
 * file defines beyond the kit's fixed value types.
 *
 * Layout of vis_UProp:
 *   ierr     SYS_ERROR code of the last failure
 *   num      user values 1..num
 *   entries  num records (grown on demand, never shrunk) of
 *            ndim      number of dimensions d, 0 when not set
 *            dims      d ints (NULL for d = 0)
 *            name      own copy of a terminated text, or NULL
 *            datatype  1 int, 2 real (held as double), 3 characters, 0 unset
 *            data      N elements, N the product of the dimensions (1 for
 *                      d = 0); dropped whenever N or the data type changes,
 *                      so it always holds exactly N elements of datatype
 *
 * Each user value has five parts, also addressed by a negative type: for
 * user value k (i = k - 1) the number of dimensions is i - 1000000, the
 * dimensions i - 2000000, the name i - 3000000, the data type i - 4000000
 * and the data i - 5000000.
 *
 * Data type codes of sources and destinations: 1 int, 2 float, 3 char,
 * 4 double.
 *
 * Streams (after the owner's own elements): 0 ints: -1, num; 1 ints: per
 * user value d, the dimensions, the data type and, for type 1, the data;
 * 2 doubles: the data of every type-2 user value; 3 chars: per user value
 * its name with its NUL and, for type 3, its N characters. A user value
 * without a name streams as the empty name.
 */
#ifndef VIS_UPROP_H
#define VIS_UPROP_H

typedef struct vis_UPropEntry
{
    int ndim;
    int* dims;
    char* name;
    int datatype;
    void* data;
} vis_UPropEntry;

typedef struct vis_UProp
{
    int ierr;
    int num;
    vis_UPropEntry* entries;
} vis_UProp;

vis_UProp* vis_UPropBegin(void);
void vis_UPropInit(vis_UProp* u);
void vis_UPropTerm(vis_UProp* u);
void vis_UPropEnd(vis_UProp* u);
int vis_UPropError(vis_UProp* u);
void vis_UPropGetNum(const vis_UProp* u, int* num);
void vis_UPropNum(const vis_UProp* u, int* num);
void vis_UPropSetNum(vis_UProp* u, int num, const char* caller);

/* 0 when the type names a part of an existing user value; else 1 after
   SYS_ERROR_ENUM "type= %d" under caller */
int vis_UPropCheckType(vis_UProp* u, int type, const char* caller);

void vis_UPropSetType(vis_UProp* u, int k, const char* name, int length, int datatype);
/* name holds the name and its NUL, dims the d dimensions */
void vis_UPropGetType(vis_UProp* u, int k, char* name, int* dims, int* datatype);
void vis_UPropSetValuei(vis_UProp* u, int k, int value);
void vis_UPropSetValueiv(vis_UProp* u, int k, const int* values);
void vis_UPropSetValuef(vis_UProp* u, int k, float value);
void vis_UPropSetValuefv(vis_UProp* u, int k, const float* values);
void vis_UPropSetValued(vis_UProp* u, int k, double value);
void vis_UPropSetValuedv(vis_UProp* u, int k, const double* values);
void vis_UPropSetValuec(vis_UProp* u, int k, const char* text);
void vis_UPropValueInteger(vis_UProp* u, int k, int* values);
void vis_UPropValueFloat(vis_UProp* u, int k, float* values);
void vis_UPropValueDouble(vis_UProp* u, int k, double* values);
/* N characters, NUL-filled after a shorter value, no NUL added */
void vis_UPropValueString(vis_UProp* u, int k, char* text);

void vis_UPropValueFlag(vis_UProp* u, int type, int* flag);
void vis_UPropUnSetValue(vis_UProp* u, int type);
void vis_UPropValueParams(vis_UProp* u, int type, int* length, int* datatype);
/* text holds at least 64 characters */
void vis_UPropValueName(vis_UProp* u, int type, char* text);
void vis_UPropPutPart(vis_UProp* u, int type, int srctype, const void* src, const char* caller);
void vis_UPropGetPart(vis_UProp* u, int type, int wanttype, void* out, const char* caller);
void vis_UPropSetValue(vis_UProp* u, int type, int srctype, const void* src, const char* caller);
void vis_UPropGetValue(vis_UProp* u, int type, int wanttype, void* out, const char* caller);

void vis_UPropNumParts(vis_UProp* u, int* count);
void vis_UPropPartTypes(vis_UProp* u, int* count, int* types);
void vis_UPropCopy(vis_UProp* u, vis_UProp* src);

/* array: ints for streams 0 and 1, doubles for 2, chars for 3 */
void vis_UPropStreamNum(vis_UProp* u, int stype, int* count);
void vis_UPropStreamSize(vis_UProp* u, int stype, int* count);
void vis_UPropStreamSave(vis_UProp* u, int stype, int offset, void* array);
/* count is the length of the whole array; the user values' part starts at
   offset (stream 0: at the start) and must end within count */
void vis_UPropStreamLoad(vis_UProp* u, int stype, int count, int offset, const void* array);
void vis_UPropPrint(vis_UProp* u);

#endif
