/* vis_propview.h - private: the operations of the shared value store,
 * reached through a view of the owning object's fields. Only the property
 * objects include it.
 */
#ifndef VIS_PROPVIEW_H
#define VIS_PROPVIEW_H

#include "vis_propstore.h"

#include <stdint.h>
#include <stdio.h>

struct vis_UProp;
struct vis_EProp;
struct vis_MProp;
struct vis_SProp;

namespace vis_propstore
{
enum Owner
{
    OWNER_E = 0,
    OWNER_M = 1,
    OWNER_S = 2
};

struct View
{
    int* ierr;
    const vis_PropRow* rows;
    int ntypes;
    unsigned char* bidx; /* slot index as bytes (element, material) */
    int* iidx;           /* or as ints (solution) */
    int* nvecs;
    int* mvecs;
    vis_PropSlot** slots;
    vis_UProp* uprop; /* NULL for materials */
    int owner;
    const char* rangeText; /* text of a type outside the table */
};

View viewOf(struct vis_EProp* p);
View viewOf(struct vis_MProp* p);
View viewOf(struct vis_SProp* p);

void fail(const View& v, const char* name, int code, const char* format, ...);
int slotNumber(const View& v, int type);
vis_PropSlot* slotOf(const View& v, int type);
/* the type's slot, made when missing; NULL after a failed growth */
vis_PropSlot* getSlot(const View& v, int type, const char* name);
void dropNumbers(vis_PropSlot* s);
void freeAll(const View& v);
int elemSize(int datatype);
int64_t entries(const vis_PropSlot* s);

/* -1 refused (reported), 0 a table type, 1 a user value code */
int check(const View& v, int type, int datatype, const char* name);
int rangeCheck(const View& v, int type, const char* name);
/* copies the user value store's error into the object */
void takeUserError(const View& v);

/* kind: 'i' int, 'I' ints, 'f' float, 'F' floats, 'd' double, 'D' doubles,
   'c' text. 1 when the table value was set. */
int setValue(const View& v, int type, int kind, const void* src, const char* name);
/* kind: 'i', 'f', 'd', 'c' */
void getValue(const View& v, int type, int kind, void* out, const char* name);
void unsetValue(const View& v, int type, const char* name);
void valueFlag(const View& v, int type, int* flag, const char* name);
void valueParams(const View& v, int type, int* length, int* nloc, int* datatype, const char* name);
void valueName(const View& v, int type, char* text, const char* name);
void valueId(const View& v, int type, int* id, const char* name);
void setValueId(const View& v, int type, int id, const char* name);
void numValue(const View& v, int* num);
void valueTypes(const View& v, int* num, int* types);
void printSlots(const View& v, FILE* out, int withLocations);

void setName(char** field, const char* text, int* ierr, const char* name);
void getName(const char* field, char* text);
} // namespace vis_propstore

#endif
