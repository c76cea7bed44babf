/* Global properties. The streams come back from native datasets, so their
 * load checks every slot number, flag and run of values against what the
 * array still holds.
 */
#include "vis_gprop.h"
#include "vis_propstore.h"

#include "vis_uprop.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace vis_gpropimpl
{
// Describes one fixed value type. Datatype 1 is kept as ints, 4 as doubles and 3 as characters;
// length counts entries of that type.
struct Row
{
    const char* name;
    int datatype;
    int length; /* per symmetry type for 17..21 */
};

// The row number is the type code, and the streams walk the types in this order too, so inserting
// or moving a row changes how saved data is read. Row 9 counts the user values, and row 16 gives
// the factor for the lengths of rows 17 to 21.
const Row rows[VIS_GPROP_NUM] = {
    {"2D Analysis Plane", 1, 1},
    {"2D Analysis Type", 1, 1},
    {"Source", 1, 1},
    {"Title", 3, 81},
    {"SubTitle", 3, 81},
    {"Originating Code", 3, 81},
    {"Originating Code Version", 3, 81},
    {"Originating Time", 3, 81},
    {"Originating Date", 3, 81},
    {"Number of user values", 1, 1},
    {"Number of Cyclic Sectors", 1, 1},
    {"Origin of Cyclic Coordinate System", 4, 3},
    {"Axis of Cyclic Coordinate System", 4, 3},
    {"Stefan Boltzmann constant", 4, 1},
    {"Absolute Zero Temperature", 4, 1},
    {"2D Analysis Axisymmetry Axis", 1, 1},
    {"Number of symmetry types", 1, 1},
    {"Symmetry Id", 1, 1},
    {"Symmetry Coordinate System Id", 1, 1},
    {"Symmetry Number of sectors", 1, 1},
    {"Symmetry Origin of Coordinate System", 4, 3},
    {"Symmetry Axis of Coordinate System", 4, 3},
    {"Auto SPC flag", 1, 1},
};

const int NSYM = 16;

// These types hold one run of entries per symmetry type, so their length is not known until type
// 16 has a value.
bool dependent(int type)
{
    return type >= 17 && type <= 21;
}

// Keeps the code in the object for vis_GPropError and reports the text at once. A later failure
// replaces an earlier code that has not been read. Text beyond 255 characters is cut.
void fail(vis_GProp* p, const char* name, int code, const char* format, ...)
{
    char text[256];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof(text), format, ap);
    va_end(ap);
    p->ierr = code;
    vut_reportError(name, code, text);
}

vis_GPropSlot* slotOf(vis_GProp* p, int type)
{
    // idx holds the slot number plus one, so that 0 can mean no slot. The type must already be
    // within the table, as it is not tested here.
    int k = p->idx[type];
    return k ? &p->vecs[k - 1] : NULL;
}

int elemSize(int datatype)
{
    return datatype == 1 ? (int)sizeof(int) : datatype == 4 ? (int)sizeof(double) : 1;
}

// Frees the values but leaves flag and length, so a caller that keeps the slot has to reset the
// flag itself or store new values.
void dropData(vis_GPropSlot* s)
{
    if (s->data)
        vut_freeMem(s->data);
    s->data = NULL;
}

/* the slot of a fixed type, made when missing; NULL after a failed growth */
vis_GPropSlot* getSlot(vis_GProp* p, int type, const char* name)
{
    if (!p->idx[type])
    {
        // Capacity grows through 5, 10, 20 and 40. Growth can move the array, so slot pointers
        // obtained before a call that adds a slot must be fetched again.
        if (p->nvecs == p->mvecs)
        {
            int m = 2 * p->nvecs;
            if (m < 5)
                m = 5;
            vis_GPropSlot* v =
                (vis_GPropSlot*)vut_reallocMem(p->vecs, (uint64_t)m * sizeof(vis_GPropSlot));
            if (!v)
            {
                fail(p, name, SYS_ERROR_MEMORY, "Realloc vect");
                return NULL;
            }
            p->vecs = v;
            p->mvecs = m;
        }
        vis_GPropSlot* s = &p->vecs[p->nvecs++];
        s->flag = 0;
        s->id = 0;
        s->data = NULL;
        // -1 marks a length that is not known yet; store and the stream load refuse to put values
        // into such a slot.
        s->length = dependent(type) ? -1 : rows[type].length;
        // The number is taken after nvecs was raised, which gives the plus one that slotOf takes
        // off again.
        p->idx[type] = (unsigned char)p->nvecs;
    }
    vis_GPropSlot* s = slotOf(p, type);
    // Once type 16 has a slot, fetching a dependent type here drops its values and works out its
    // length anew. With 16 set to 2, type 17 gets length 2 and type 20 gets 2 * 3 = 6. Code that
    // just reads must use slotOf, or it would lose the values.
    if (dependent(type))
    {
        vis_GPropSlot* c = slotOf(p, NSYM);
        if (c)
        {
            dropData(s);
            s->flag = 0;
            if (c->flag == 1 && c->data)
            {
                /* a damaged or absurd count leaves the size unknown */
                int64_t n = (int64_t)((int*)c->data)[0] * rows[type].length;
                s->length = (n >= 0 && n <= INT_MAX) ? (int)n : -1;
            }
        }
    }
    return s;
}

/* rules of the set and value operations: -1 refused, 0 fixed, 1 user */
int check(vis_GProp* p, int type, int datatype, const char* name)
{
    // The lower bound is the code for the values of user value 0, as vis_GPropAddUserValue forms
    // it. This test also keeps the index into rows within the table.
    if (type < -5000000 || type >= VIS_GPROP_NUM)
    {
        fail(p, name, SYS_ERROR_ENUM, "type= %d", type);
        return -1;
    }
    if (type < 0)
        return vis_UPropCheckType(p->uprop, type, name) ? -1 : 1;
    if (rows[type].datatype != datatype)
    {
        fail(p, name, SYS_ERROR_OPERATION, "Improper data type, type= %d", type);
        return -1;
    }
    return 0;
}

// The range test alone, for calls such as flag, name and unset that work for whatever datatype the
// row has.
bool rangeOk(vis_GProp* p, int type, const char* name)
{
    if (type >= -5000000 && type < VIS_GPROP_NUM)
        return true;
    fail(p, name, SYS_ERROR_ENUM, "type= %d", type);
    return false;
}


void setUser(vis_GProp* p, int type, int kind, const void* src, const char* name)
{
    // Array and text kinds already bring the whole content, so they go straight to the user value
    // store.
    if (kind != 'i' && kind != 'f' && kind != 'd')
    {
        vis_UPropSetValue(p->uprop, type, vis_PropKindUserType(kind), src, name);
        return;
    }
    /* a scalar fills every entry of the user value */
    int length = 1, datatype = 0;
    // Length starts at 1, and is raised to 1 if the user value reports less, so the scalar is
    // written at least once. A user value of length 6 set to 2.5 is passed on as six copies.
    vis_UPropValueParams(p->uprop, type, &length, &datatype);
    if (length < 1)
        length = 1;
    int size = kind == 'd' ? 8 : 4;
    unsigned char* work = (unsigned char*)vut_mallocMem((uint64_t)length * (uint64_t)size);
    if (!work)
        return;
    for (int k = 0; k < length; k++)
        memcpy(work + (size_t)k * size, src, (size_t)size);
    vis_UPropSetValue(p->uprop, type, vis_PropKindUserType(kind), work, name);
    vut_freeMem(work);
}

/* stores into a fixed type that passed its checks; 1 when set */
int store(vis_GProp* p, int type, int kind, const void* src, const char* name)
{
    vis_GPropSlot* s = getSlot(p, type, name);
    if (!s)
        return 0;
    // Length 0 follows from a symmetry count of 0: there is nothing to store and no error, and the
    // flag stays unset.
    if (s->length == 0)
        return 0;
    if (s->length < 0)
    {
        fail(p, name, SYS_ERROR_OPERATION, "Undefined length, type= %d", type);
        return 0;
    }
    int n = s->length;
    // Memory is taken at the first store and reused afterwards, which works because a fixed length
    // does not change and getSlot has dropped the data when a dependent length may have.
    if (!s->data)
    {
        s->data = vut_mallocMem((uint64_t)n * (uint64_t)elemSize(rows[type].datatype));
        if (!s->data)
        {
            fail(p, name, SYS_ERROR_MEMORY, "type= %d", type);
            return 0;
        }
    }
    int* ia = (int*)s->data;
    double* da = (double*)s->data;
    // The kind says how the caller's data is read: a small letter fills all entries with one
    // number, a capital copies n of them, and floats are widened because the slot holds doubles.
    switch (kind)
    {
    case 'i':
        for (int k = 0; k < n; k++)
            ia[k] = *(const int*)src;
        break;
    case 'I':
        memcpy(ia, src, (size_t)n * sizeof(int));
        break;
    case 'f':
        for (int k = 0; k < n; k++)
            da[k] = *(const float*)src;
        break;
    case 'F':
        for (int k = 0; k < n; k++)
            da[k] = ((const float*)src)[k];
        break;
    case 'd':
        for (int k = 0; k < n; k++)
            da[k] = *(const double*)src;
        break;
    case 'D':
        memcpy(da, src, (size_t)n * sizeof(double));
        break;
    default:
    {
        char* d = (char*)s->data;
        const char* t = (const char*)src;
        // The rest of the text is cleared, so no part of a longer earlier text remains. With
        // length 81, at most 80 characters are kept and the last place is always zero.
        memset(d, 0, (size_t)n);
        for (int k = 0; k < n - 1 && t[k]; k++)
            d[k] = t[k];
        d[n - 1] = 0;
        break;
    }
    }
    // The flag is set last, after the data is complete; 1 means values, 2 an identifier, 0
    // nothing.
    s->flag = 1;
    return 1;
}

void setValue(vis_GProp* p, int type, int kind, const void* src, const char* name)
{
    int c = check(p, type, vis_PropKindDataType(kind), name);
    if (c < 0)
        return;
    if (c == 1)
    {
        setUser(p, type, kind, src, name);
        return;
    }
    // Setting type 9 also resizes the user value store, so the count and the store agree. The
    // result of store is tested first, so a failed store does not resize.
    if (store(p, type, kind, src, name) && type == 9 && kind == 'i')
        vis_UPropSetNum(p->uprop, *(const int*)src, name);
}

void getValue(vis_GProp* p, int type, int kind, void* out, const char* name)
{
    int c = check(p, type, vis_PropKindDataType(kind), name);
    if (c < 0)
        return;
    if (c == 1)
    {
        vis_UPropGetValue(p->uprop, type, vis_PropKindUserType(kind), out, name);
        return;
    }
    vis_GPropSlot* s = slotOf(p, type);
    // A type that is not set, or that holds an identifier, leaves the caller's output unchanged
    // without an error. The flag call tells the two cases apart.
    if (!s || s->flag != 1 || !s->data || s->length <= 0)
        return;
    // The whole value is copied, so the caller's array must hold the length that
    // vis_GPropValueParams reports.
    int n = s->length;
    switch (kind)
    {
    case 'i':
        memcpy(out, s->data, (size_t)n * sizeof(int));
        break;
    case 'f':
        for (int k = 0; k < n; k++)
            ((float*)out)[k] = (float)((double*)s->data)[k];
        break;
    case 'd':
        memcpy(out, s->data, (size_t)n * sizeof(double));
        break;
    default:
    {
        const char* d = (const char*)s->data;
        char* t = (char*)out;
        int k = 0;
        // The copy ends with the terminating zero, which store guarantees within the length, so 81
        // characters of room are enough for the text types.
        for (; k < n; k++)
        {
            t[k] = d[k];
            if (!d[k])
                break;
        }
        break;
    }
    }
}

/* flag 2 as the streams store it, for any data type */
void putId(vis_GProp* p, int type, int id, const char* name)
{
    // Fetching the slot first means a dependent type loses its values here even before the id is
    // looked at. An id of 0 is not recorded, since it names nothing.
    vis_GPropSlot* s = getSlot(p, type, name);
    if (!s || id == 0)
        return;
    s->flag = 2;
    s->id = id;
}
} // namespace vis_gpropimpl

void vis_GPropInit(vis_GProp* p)
{
    if (!p)
    {
        vut_reportError("GProp", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    // Fields are set without freeing earlier content, so an object in use must go through
    // vis_GPropTerm first.
    p->ierr = SYS_ERROR_NONE;
    p->stype = 0;
    memset(p->idx, 0, sizeof(p->idx));
    p->nvecs = 0;
    p->mvecs = 0;
    p->vecs = NULL;
    p->uprop = vis_UPropBegin();
}

vis_GProp* vis_GPropBegin(void)
{
    vis_GProp* p = (vis_GProp*)vut_mallocMem(sizeof(vis_GProp));
    if (!p)
        return NULL;
    vis_GPropInit(p);
    // The user value store is needed by many calls without a test for NULL, so an object that
    // could not get one is not handed out.
    if (!p->uprop)
    {
        vut_freeMem(p);
        return NULL;
    }
    return p;
}

void vis_GPropTerm(vis_GProp* p)
{
    // Values belong to their slots and are freed before the array that points to them. Clearing
    // idx keeps slotOf from reaching into the freed array.
    for (int k = 0; k < p->nvecs; k++)
        vis_gpropimpl::dropData(&p->vecs[k]);
    if (p->vecs)
        vut_freeMem(p->vecs);
    p->vecs = NULL;
    p->nvecs = 0;
    p->mvecs = 0;
    memset(p->idx, 0, sizeof(p->idx));
    if (p->uprop)
        vis_UPropEnd(p->uprop);
    p->uprop = NULL;
}

void vis_GPropEnd(vis_GProp* p)
{
    if (!p)
        return;
    vis_GPropTerm(p);
    vut_freeMem(p);
}

int vis_GPropError(vis_GProp* p)
{
    int e = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return e;
}

void vis_GPropSetValuei(vis_GProp* p, int type, int value)
{
    vis_gpropimpl::setValue(p, type, 'i', &value, "vis_GPropSetValuei");
}

void vis_GPropSetValueiv(vis_GProp* p, int type, const int* values)
{
    vis_gpropimpl::setValue(p, type, 'I', values, "vis_GPropSetValueiv");
}

void vis_GPropSetValuef(vis_GProp* p, int type, float value)
{
    vis_gpropimpl::setValue(p, type, 'f', &value, "vis_GPropSetValuef");
}

void vis_GPropSetValuefv(vis_GProp* p, int type, const float* values)
{
    vis_gpropimpl::setValue(p, type, 'F', values, "vis_GPropSetValuefv");
}

void vis_GPropSetValued(vis_GProp* p, int type, double value)
{
    vis_gpropimpl::setValue(p, type, 'd', &value, "vis_GPropSetValued");
}

void vis_GPropSetValuedv(vis_GProp* p, int type, const double* values)
{
    vis_gpropimpl::setValue(p, type, 'D', values, "vis_GPropSetValuedv");
}

void vis_GPropSetValuec(vis_GProp* p, int type, const char* text)
{
    vis_gpropimpl::setValue(p, type, 'c', text, "vis_GPropSetValuec");
}

void vis_GPropSetValueId(vis_GProp* p, int type, int id)
{
    const char* fn = "vis_GPropSetValueId";
    // Datatype 4 is demanded here, so an identifier can be set in place of double values but not
    // for int or text types.
    int c = vis_gpropimpl::check(p, type, 4, fn);
    if (c < 0)
        return;
    /* user values hold no identifiers */
    if (c == 1)
        return;
    vis_gpropimpl::putId(p, type, id, fn);
}

void vis_GPropUnSetValue(vis_GProp* p, int type)
{
    const char* fn = "vis_GPropUnSetValue";
    if (!vis_gpropimpl::rangeOk(p, type, fn))
        return;
    // Negative codes belong to the user value store, which has no place in rows or idx, so they
    // branch off before the table is used.
    if (type < 0)
    {
        vis_UPropUnSetValue(p->uprop, type);
        return;
    }
    vis_GPropSlot* s = vis_gpropimpl::getSlot(p, type, fn);
    if (!s)
        return;
    // The slot stays in place with flag 0, so its number in idx remains valid and a later set can
    // use it again.
    vis_gpropimpl::dropData(s);
    s->flag = 0;
}

void vis_GPropAddUserValue(vis_GProp* p, int ndim, const char* name, const int* dims, int datatype,
                           const void* values)
{
    const char* fn = "vis_GPropAddUserValue";
    // The old count is the index of the new value. If it is 0, the parts get the codes -1000000 to
    // -5000000.
    int n = p->uprop->num;
    vis_GPropSetValuei(p, 9, n + 1);
    // The count is read back because raising it can fail; writing parts for an index that does not
    // exist would follow otherwise.
    if (p->uprop->num != n + 1)
        return;
    int dt = datatype == 4 ? 2 : datatype;
    vis_UPropPutPart(p->uprop, n - 1000000, 1, &ndim, fn);
    vis_UPropPutPart(p->uprop, n - 3000000, 3, name, fn);
    // A value without dimensions has no list to store, so dims may be NULL when ndim is 0.
    if (ndim > 0)
        vis_UPropPutPart(p->uprop, n - 2000000, 1, dims, fn);
    vis_UPropPutPart(p->uprop, n - 4000000, 1, &dt, fn);
    vis_UPropPutPart(p->uprop, n - 5000000, datatype, values, fn);
}

void vis_GPropValueFlag(vis_GProp* p, int type, int* flag)
{
    if (!vis_gpropimpl::rangeOk(p, type, "vis_GPropValueFlag"))
        return;
    if (type < 0)
    {
        vis_UPropValueFlag(p->uprop, type, flag);
        return;
    }
    vis_GPropSlot* s = vis_gpropimpl::slotOf(p, type);
    *flag = s ? s->flag : 0;
}

void vis_GPropValueId(vis_GProp* p, int type, int* id)
{
    int c = vis_gpropimpl::check(p, type, 4, "vis_GPropValueId");
    // Both a refused type and a user value end here, as user values carry no identifier. id is
    // written only when one is set.
    if (c != 0)
        return;
    vis_GPropSlot* s = vis_gpropimpl::slotOf(p, type);
    if (s && s->flag == 2)
        *id = s->id;
}

void vis_GPropValueParams(vis_GProp* p, int type, int* length, int* datatype)
{
    if (!vis_gpropimpl::rangeOk(p, type, "vis_GPropValueParams"))
        return;
    if (type < 0)
    {
        vis_UPropValueParams(p->uprop, type, length, datatype);
        return;
    }
    // Without a slot the length comes from the table, which for types 17 to 21 is the length per
    // symmetry type. With a slot it is the full length, or -1 while the count is unknown.
    vis_GPropSlot* s = vis_gpropimpl::slotOf(p, type);
    *length = s ? s->length : vis_gpropimpl::rows[type].length;
    *datatype = vis_gpropimpl::rows[type].datatype;
}

void vis_GPropValueName(vis_GProp* p, int type, char* text)
{
    if (!vis_gpropimpl::rangeOk(p, type, "vis_GPropValueName"))
        return;
    if (type < 0)
    {
        vis_UPropValueName(p->uprop, type, text);
        return;
    }
    strcpy(text, vis_gpropimpl::rows[type].name);
}

void vis_GPropValueInteger(vis_GProp* p, int type, int* values)
{
    vis_gpropimpl::getValue(p, type, 'i', values, "vis_GPropValueInteger");
}

void vis_GPropValueFloat(vis_GProp* p, int type, float* values)
{
    vis_gpropimpl::getValue(p, type, 'f', values, "vis_GPropValueFloat");
}

void vis_GPropValueDouble(vis_GProp* p, int type, double* values)
{
    vis_gpropimpl::getValue(p, type, 'd', values, "vis_GPropValueDouble");
}

void vis_GPropValueString(vis_GProp* p, int type, char* text)
{
    vis_gpropimpl::getValue(p, type, 'c', text, "vis_GPropValueString");
}

void vis_GPropNumValueTypes(vis_GProp* p, int* num)
{
    int n = 0;
    for (int t = 0; t < VIS_GPROP_NUM; t++)
    {
        vis_GPropSlot* s = vis_gpropimpl::slotOf(p, t);
        // Identifiers count as set too, so flag 1 and flag 2 are both included. The same test in
        // vis_GPropValueTypes keeps this number equal to the entries written there.
        if (s && s->flag)
            n++;
    }
    int u = 0;
    vis_UPropNumParts(p->uprop, &u);
    *num = n + u;
}

void vis_GPropValueTypes(vis_GProp* p, int* num, int* types)
{
    int n = 0;
    for (int t = 0; t < VIS_GPROP_NUM; t++)
    {
        vis_GPropSlot* s = vis_gpropimpl::slotOf(p, t);
        if (s && s->flag)
            types[n++] = t;
    }
    int u = 0;
    // User codes follow the fixed ones, so types must have room for the number that
    // vis_GPropNumValueTypes returns.
    vis_UPropPartTypes(p->uprop, &u, types + n);
    *num = n + u;
}

namespace vis_gpropimpl
{
// Gives the datatype carried by a stream: ints in 1, doubles in 2 and characters in 3. Stream 0,
// the header, is handled before this is asked.
int streamType(int stype)
{
    return stype == 1 ? 1 : stype == 2 ? 4 : 3;
}

bool stypeOk(vis_GProp* p, int stype, const char* name)
{
    if (stype >= 0 && stype <= 3)
        return true;
    fail(p, name, SYS_ERROR_ENUM, "type= %d", stype);
    return false;
}

/* elements (characters for stream 3) of the fixed part of a stream */
int64_t fixedLength(vis_GProp* p, int stype)
{
    int64_t total = 0;
    for (int t = 0; t < VIS_GPROP_NUM; t++)
    {
        vis_GPropSlot* s = slotOf(p, t);
        if (!s || rows[t].datatype != streamType(stype))
            continue;
        // Ints and doubles are preceded by flag and id, characters by a flag alone. An int type
        // with one value takes 3 elements, and one that has a slot but no value still takes 2. The
        // save and the load must keep the same layout.
        total += stype == 3 ? 1 : 2;
        if (s->flag == 1 && s->data && s->length > 0)
            total += s->length;
    }
    return total;
}
} // namespace vis_gpropimpl

void vis_GPropStreamNum(vis_GProp* p, int stype, int* count)
{
    using namespace vis_gpropimpl;
    const char* fn = "vis_GPropStreamNum";
    if (!stypeOk(p, stype, fn))
        return;
    if (stype == 0)
    {
        *count = VIS_GPROP_NUM + 2;
        return;
    }
    int up = 0;
    vis_UPropStreamNum(p->uprop, stype, &up);
    int64_t total = fixedLength(p, stype) + up;
    // Characters are counted in 4-byte words, rounded up: a title alone takes 1 + 81 = 82
    // characters, which makes 21 words.
    if (stype == 3)
        total = (total + 3) / 4;
    *count = (int)total;
}

void vis_GPropStreamSave(vis_GProp* p, int stype, void* array)
{
    using namespace vis_gpropimpl;
    const char* fn = "vis_GPropStreamSave";
    if (!stypeOk(p, stype, fn))
        return;
    int* ia = (int*)array;
    double* da = (double*)array;
    char* ca = (char*)array;
    if (stype == 0)
    {
        // The load looks at whether an entry is zero, not at which slot it names, so slots may be
        // numbered differently after loading.
        for (int t = 0; t < VIS_GPROP_NUM; t++)
            ia[t] = p->idx[t];
        vis_UPropStreamSave(p->uprop, 0, 0, ia + VIS_GPROP_NUM);
        return;
    }
    int64_t pos = 0;
    for (int t = 0; t < VIS_GPROP_NUM; t++)
    {
        vis_GPropSlot* s = slotOf(p, t);
        if (!s || rows[t].datatype != streamType(stype))
            continue;
        // Same condition as in fixedLength; if the two differed, the data would outrun the size
        // reported to the caller.
        int n = (s->flag == 1 && s->data && s->length > 0) ? s->length : 0;
        if (stype == 1)
        {
            ia[pos++] = s->flag;
            ia[pos++] = s->id;
            if (n)
                memcpy(ia + pos, s->data, (size_t)n * sizeof(int));
        }
        else if (stype == 2)
        {
            // Flag and id are written as doubles to keep the stream uniform; a 32-bit int survives
            // that exactly.
            da[pos++] = s->flag;
            da[pos++] = s->id;
            if (n)
                memcpy(da + pos, s->data, (size_t)n * sizeof(double));
        }
        else
        {
            ca[pos++] = (char)s->flag;
            if (n)
                memcpy(ca + pos, s->data, (size_t)n);
        }
        pos += n;
    }
    vis_UPropStreamSave(p->uprop, stype, (int)pos, array);
    if (stype == 3)
    {
        int up = 0;
        vis_UPropStreamNum(p->uprop, 3, &up);
        // Up to three characters fill the last word, so that the array has no undefined bytes when
        // it is written out.
        for (int64_t k = pos + up; k % 4; k++)
            ca[k] = 0;
    }
}

void vis_GPropStreamLoad(vis_GProp* p, int stype, int count, const void* array)
{
    using namespace vis_gpropimpl;
    const char* fn = "vis_GPropStreamLoad";
    if (!stypeOk(p, stype, fn))
        return;
    if (count < 0 || (count > 0 && !array))
    {
        fail(p, fn, SYS_ERROR_VALUE, "count= %d", count);
        return;
    }
    const int* ia = (const int*)array;
    const double* da = (const double*)array;
    const char* ca = (const char*)array;
    // The header has to be loaded first, since the other streams skip types without a slot. Stream
    // 1 comes before stream 2, because types 20 and 21 there need the count in type 16.
    if (stype == 0)
    {
        /* only the 23 fixed places hold slot numbers; the user header follows */
        int m = count < VIS_GPROP_NUM ? count : VIS_GPROP_NUM;
        for (int i = 0; i < m; i++)
        {
            // An entry of -1 ends the list of fixed types; the slots made before it are kept.
            if (ia[i] == -1)
                break;
            if (ia[i] != 0 && !getSlot(p, i, fn))
                return;
        }
        if (count > VIS_GPROP_NUM)
            vis_UPropStreamLoad(p->uprop, 0, count - VIS_GPROP_NUM, 0, ia + VIS_GPROP_NUM);
        return;
    }
    // From here on positions are in elements, or characters for stream 3. The limit must fit an
    // int because it is passed on as one to the user value store.
    int64_t limit = stype == 3 ? (int64_t)count * 4 : count;
    if (limit > INT_MAX)
    {
        fail(p, fn, SYS_ERROR_VALUE, "count= %d", count);
        return;
    }
    int64_t pos = 0;
    for (int t = 0; t < VIS_GPROP_NUM; t++)
    {
        vis_GPropSlot* s = slotOf(p, t);
        if (!s || rows[t].datatype != streamType(stype))
            continue;
        int width = stype == 3 ? 1 : 2;
        if (pos + width > limit)
        {
            fail(p, fn, SYS_ERROR_VALUE, "count= %d", count);
            return;
        }
        int flag = 0, id = 0;
        if (stype == 1)
        {
            flag = ia[pos];
            id = ia[pos + 1];
        }
        else if (stype == 2)
        {
            double f = da[pos], d = da[pos + 1];
            // The comparisons are written so that NaN fails them, and the range is tested before
            // the casts, as converting a double outside the int range is undefined. A flag such as
            // 1.5 is refused by the last two tests.
            if (!(f >= INT_MIN && f <= INT_MAX) || !(d >= INT_MIN && d <= INT_MAX) || f != (int)f ||
                d != (int)d)
            {
                fail(p, fn, SYS_ERROR_VALUE, "count= %d", count);
                return;
            }
            flag = (int)f;
            id = (int)d;
        }
        else
            flag = (unsigned char)ca[pos];
        pos += width;
        if (flag == 2)
        {
            putId(p, t, id, fn);
            continue;
        }
        // Other flags mean the type was saved without values, so just its header is skipped.
        if (flag != 1)
            continue;
        /* a dependent type takes its size from type 16 just as the set will */
        s = getSlot(p, t, fn);
        if (!s)
            return;
        if (s->length < 0)
        {
            fail(p, fn, SYS_ERROR_OPERATION, "Undefined length, type= %d", t);
            return;
        }
        int64_t n = s->length;
        // Compared with what is left rather than trusting the saved run, so a stream that is too
        // short is refused before anything is read from it.
        if (n > limit - pos)
        {
            fail(p, fn, SYS_ERROR_VALUE, "count= %d", count);
            return;
        }
        if (n > 0)
        {
            if (stype == 1)
            {
                /* the user values' count comes from their own header in
                   stream 0, never from this copy of it */
                store(p, t, 'I', ia + pos, fn);
            }
            else if (stype == 2)
                store(p, t, 'D', da + pos, fn);
            else
            {
                // The run is copied into a terminated buffer because store expects a C string,
                // while the stream gives no promise of a zero at its end.
                char* text = (char*)vut_mallocMem((uint64_t)n + 1);
                if (!text)
                {
                    fail(p, fn, SYS_ERROR_MEMORY, "count= %d", count);
                    return;
                }
                memcpy(text, ca + pos, (size_t)n);
                text[n] = 0;
                store(p, t, 'c', text, fn);
                vut_freeMem(text);
            }
        }
        pos += n;
    }
    // The user values start where the fixed part ended, so pos is handed on; an error above
    // returns before this and leaves them unloaded.
    vis_UPropStreamLoad(p->uprop, stype, (int)limit, (int)pos, array);
}

void vis_GPropPrint(vis_GProp* p)
{
    using namespace vis_gpropimpl;
    FILE* f = vut_getErrorFile();
    if (!f)
        f = stdout;
    fprintf(f, "\n GProp Object:\n");
    fprintf(f, " stype    = %d\n", p->stype);
    fprintf(f, " nvecs    = %d\n", p->nvecs);
    fprintf(f, " mvecs    = %d\n", p->mvecs);
    for (int t = 0; t < VIS_GPROP_NUM; t++)
    {
        vis_GPropSlot* s = slotOf(p, t);
        if (!s)
            continue;
        // Types without a slot are left out, while a slot without values is shown as undefined.
        fprintf(f, " %s:", rows[t].name);
        if (s->flag == 2)
        {
            fprintf(f, " id= %d\n", s->id);
            continue;
        }
        if (s->flag != 1 || !s->data)
        {
            fprintf(f, " undefined\n");
            continue;
        }
        if (rows[t].datatype == 3)
            fprintf(f, " %s", (const char*)s->data);
        else
            for (int k = 0; k < s->length; k++)
            {
                if (rows[t].datatype == 1)
                    fprintf(f, " %d", ((int*)s->data)[k]);
                else
                    fprintf(f, " %le", ((double*)s->data)[k]);
            }
        fprintf(f, "\n");
    }
    vis_UPropPrint(p->uprop);
}
