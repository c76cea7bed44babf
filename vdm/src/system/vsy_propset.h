/* vsy_propset.h - property sets of the reading kit.
 *
 * Named values of a few simple types, kept in a case-sensitive
 * vsy_Dictionary that maps each name to one entry block owned by the set:
 * type, count and byte count, then the bytes copied from the caller.
 *
 *   type  1 int   2 float   4 double   5 text (count 1)   8 pointer
 *        10 64-bit integer
 *
 * Inserting a name that is present replaces it, whatever its type. The
 * Lookup functions copy the stored bytes without looking at the type; ask
 * Inq for type, count and byte count when they are not known. An absent
 * name leaves the destination untouched.
 */
#ifndef VSY_PROPSET_H
#define VSY_PROPSET_H

#include <stdint.h>

struct vsy_Dictionary;

typedef struct vsy_PropSet
{
    int errorcode;
    struct vsy_Dictionary* dict; /* name -> entry block */
} vsy_PropSet;

void vsy_PropSetInit(vsy_PropSet* p);
vsy_PropSet* vsy_PropSetBegin(void);
void vsy_PropSetTerm(vsy_PropSet* p);
void vsy_PropSetEnd(vsy_PropSet* p);
/* The set's own code, else the dictionary's; both are reset. */
int vsy_PropSetError(vsy_PropSet* p);
/* Drops every name. */
void vsy_PropSetDef(vsy_PropSet* p, int nument);
void vsy_PropSetCount(const vsy_PropSet* p, int* num);
void vsy_PropSetCapacity(const vsy_PropSet* p, int* num);

void vsy_PropSetInserti(vsy_PropSet* p, const char* name, int value);
void vsy_PropSetInsertf(vsy_PropSet* p, const char* name, float value);
void vsy_PropSetInsertd(vsy_PropSet* p, const char* name, double value);
void vsy_PropSetInsertl(vsy_PropSet* p, const char* name, int64_t value);
void vsy_PropSetInsertp(vsy_PropSet* p, const char* name, void* value);
void vsy_PropSetInsertiv(vsy_PropSet* p, const char* name, int n, const int* values);
void vsy_PropSetInsertfv(vsy_PropSet* p, const char* name, int n, const float* values);
void vsy_PropSetInsertdv(vsy_PropSet* p, const char* name, int n, const double* values);
void vsy_PropSetInsertlv(vsy_PropSet* p, const char* name, int n, const int64_t* values);
void vsy_PropSetInsertpv(vsy_PropSet* p, const char* name, int n, void* const* values);
void vsy_PropSetInsertc(vsy_PropSet* p, const char* name, const char* text);
/* The common step of the Insert functions. */
void vsy_PropSet_Insert(vsy_PropSet* p, const char* name, int type, int count, const void* data);

void vsy_PropSetLookupi(const vsy_PropSet* p, const char* name, int* values);
void vsy_PropSetLookupf(const vsy_PropSet* p, const char* name, float* values);
void vsy_PropSetLookupd(const vsy_PropSet* p, const char* name, double* values);
void vsy_PropSetLookupl(const vsy_PropSet* p, const char* name, int64_t* values);
void vsy_PropSetLookupc(const vsy_PropSet* p, const char* name, char* text);
void vsy_PropSetLookupp(const vsy_PropSet* p, const char* name, void** values);
/* Zeros for an absent name. */
void vsy_PropSetInq(const vsy_PropSet* p, const char* name, int* type, int* count, int* nbytes);
void vsy_PropSetRemove(vsy_PropSet* p, const char* name);
void vsy_PropSetInitIter(vsy_PropSet* p);
/* NULL after the last name. */
void vsy_PropSetNextIter(vsy_PropSet* p, char** name);
void vsy_PropSetClear(vsy_PropSet* p);
/* Every entry of src into dst; other names of dst stay. */
void vsy_PropSetCopy(vsy_PropSet* dst, vsy_PropSet* src);

#endif
