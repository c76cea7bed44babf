#include "vis_uprop.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace vis_upropimpl
{
enum Part
{
    NDIM = 1,
    DIMS = 2,
    NAME = 3,
    DTYPE = 4,
    DATA = 5
};

/* types address at most this many user values */
const int MAXUSER = 1000000;

void fail(vis_UProp* u, const char* name, int code, const char* format, int value)
{
    char text[96];
    snprintf(text, sizeof(text), format, value);
    u->ierr = code;
    vut_reportError(name, code, text);
}

/* N of a user value; -1 when a dimension is negative or the product does
   not fit an int */
int64_t count(const vis_UPropEntry* e)
{
    int64_t n = 1;
    for (int j = 0; j < e->ndim; j++)
    {
        if (e->dims[j] < 0)
            return -1;
        n *= e->dims[j];
        if (n > INT_MAX)
            return -1;
    }
    return n;
}

int elemSize(int datatype)
{
    return datatype == 1 ? 4 : datatype == 2 ? 8 : datatype == 3 ? 1 : 0;
}

int partOf(int type)
{
    return 5 - (type + 5000000) / 1000000;
}

int userOf(int type)
{
    return (type + 5000000) % 1000000;
}

int typeOf(int part, int i)
{
    return i - 1000000 * part;
}

/* element k of a source of kind 1 int, 2 float, 3 char, 4 double */
double readSrc(const void* src, int kind, int64_t k)
{
    switch (kind)
    {
    case 1:
        return ((const int*)src)[k];
    case 2:
        return ((const float*)src)[k];
    case 3:
        return ((const unsigned char*)src)[k];
    default:
        return ((const double*)src)[k];
    }
}

int toInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT_MAX;
    if (v <= -2147483648.0)
        return INT_MIN;
    return (int)v;
}

bool numericKind(int kind)
{
    return kind == 1 || kind == 2 || kind == 4;
}

void writeOut(void* out, int kind, int64_t k, double v)
{
    if (kind == 1)
        ((int*)out)[k] = toInt(v);
    else if (kind == 2)
        ((float*)out)[k] = (float)v;
    else
        ((double*)out)[k] = v;
}

/* The data no longer matches a changed shape or data type: drop it, so
   that it always holds exactly N elements of its type. */
void dropIfChanged(vis_UPropEntry* e, int64_t oldn, int olddt)
{
    if (e->data && (count(e) != oldn || e->datatype != olddt))
    {
        vut_freeMem(e->data);
        e->data = NULL;
    }
}

void freeEntry(vis_UPropEntry* e)
{
    if (e->dims)
        vut_freeMem(e->dims);
    if (e->name)
        vut_freeMem(e->name);
    if (e->data)
        vut_freeMem(e->data);
    memset(e, 0, sizeof(*e));
}

/* Data from srcn source elements (fewer than N leave the rest 0). */
void putData(vis_UProp* u, vis_UPropEntry* e, int kind, const void* src, int64_t srcn,
             const char* caller, int type)
{
    int64_t n = count(e);
    if (n < 0)
    {
        fail(u, caller, SYS_ERROR_OPERATION, "Improper number user dimensions= %d", e->ndim);
        return;
    }
    int size = elemSize(e->datatype);
    if ((e->datatype == 3) != (kind == 3) || (size && kind != 3 && !numericKind(kind)))
    {
        /* text into numbers or numbers into text: nothing sensible to do */
        fail(u, caller, SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    void* p = NULL;
    if (size && n > 0)
    {
        p = vut_mallocMem((uint64_t)n * (uint64_t)size);
        if (!p)
        {
            fail(u, caller, SYS_ERROR_MEMORY, "Malloc data, id= %d", userOf(type) + 1);
            return;
        }
        memset(p, 0, (size_t)n * (size_t)size);
        if (e->datatype == 3)
        {
            const char* s = (const char*)src;
            for (int64_t k = 0; k < n && k < srcn && s[k]; k++)
                ((char*)p)[k] = s[k];
        }
        else
        {
            int outkind = e->datatype == 1 ? 1 : 4;
            for (int64_t k = 0; k < n && k < srcn; k++)
            {
                double v = readSrc(src, kind, k);
                writeOut(p, outkind, k, v);
            }
        }
    }
    if (e->data)
        vut_freeMem(e->data);
    e->data = p;
}

void getData(vis_UProp* u, const vis_UPropEntry* e, int kind, void* out, const char* caller,
             int type)
{
    int64_t n = count(e);
    if (n < 0)
    {
        fail(u, caller, SYS_ERROR_OPERATION, "Improper number user dimensions= %d", e->ndim);
        return;
    }
    if ((e->datatype == 3) != (kind == 3) || (kind != 3 && !numericKind(kind)))
    {
        fail(u, caller, SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    if (kind == 3)
    {
        const char* s = (const char*)e->data;
        bool end = s == NULL;
        for (int64_t k = 0; k < n; k++)
        {
            end = end || s[k] == 0;
            ((char*)out)[k] = end ? 0 : s[k];
        }
        return;
    }
    for (int64_t k = 0; k < n; k++)
    {
        double v = 0.0;
        if (e->data && e->datatype == 1)
            v = ((const int*)e->data)[k];
        else if (e->data && e->datatype == 2)
            v = ((const double*)e->data)[k];
        writeOut(out, kind, k, v);
    }
}

bool checkUser(vis_UProp* u, int k, const char* name)
{
    if (k >= 1 && k <= u->num)
        return true;
    fail(u, name, SYS_ERROR_VALUE, "id= %d", k);
    return false;
}

int nameLength(const vis_UPropEntry* e)
{
    return e->name ? (int)strlen(e->name) + 1 : 1;
}

bool partSet(const vis_UPropEntry* e, int part)
{
    switch (part)
    {
    case NDIM:
        return e->ndim != 0;
    case DIMS:
        return e->dims && e->ndim > 0 && e->dims[0] != 0;
    case NAME:
        return e->name != NULL;
    case DTYPE:
        return e->datatype != 0;
    default:
        return e->data != NULL;
    }
}

/* length of the data part in its stream; 0 when N is not valid */
int64_t dataLength(const vis_UPropEntry* e)
{
    int64_t n = count(e);
    return n < 0 ? 0 : n;
}

/* Validates stream stype of nent user values against the array, then loads
   it; a stream that does not fit changes nothing. */
void loadStream(vis_UProp* u, int stype, int cnt, int offset, const void* array, int nent,
                const char* name)
{
    if (cnt < 0 || offset < 0 || offset > cnt)
    {
        fail(u, name, SYS_ERROR_VALUE, "count= %d", cnt);
        return;
    }
    if (nent > u->num)
        nent = u->num;
    int64_t pos = offset;
    const int* ia = (const int*)array;
    const char* ca = (const char*)array;
    /* pass 0 checks, pass 1 loads */
    for (int pass = 0; pass < 2; pass++)
    {
        pos = offset;
        for (int i = 0; i < nent; i++)
        {
            vis_UPropEntry* e = &u->entries[i];
            if (stype == 1)
            {
                if (pos >= cnt)
                {
                    fail(u, name, SYS_ERROR_VALUE, "count= %d", cnt);
                    return;
                }
                int d = ia[pos++];
                if (d < 0)
                {
                    fail(u, name, SYS_ERROR_OPERATION, "Improper number user dimensions= %d", d);
                    return;
                }
                if (d >= cnt - pos)
                {
                    fail(u, name, SYS_ERROR_VALUE, "count= %d", cnt);
                    return;
                }
                int64_t n = 1;
                for (int j = 0; j < d && n >= 0; j++)
                {
                    int dim = ia[pos + j];
                    n = dim < 0 ? -1 : n * dim;
                    if (n > INT_MAX)
                        n = -1;
                }
                int dt = ia[pos + d];
                if (n < 0 || (dt == 1 && n > cnt - (pos + d + 1)))
                {
                    fail(u, name, SYS_ERROR_VALUE, "count= %d", cnt);
                    return;
                }
                if (pass == 1)
                {
                    int t = i;
                    vis_UPropPutPart(u, typeOf(NDIM, t), 1, &d, name);
                    if (d > 0)
                        vis_UPropPutPart(u, typeOf(DIMS, t), 1, ia + pos, name);
                    vis_UPropPutPart(u, typeOf(DTYPE, t), 1, &dt, name);
                    if (dt == 1)
                        putData(u, e, 1, ia + pos + d + 1, n, name, typeOf(DATA, t));
                }
                pos += d + 1 + (dt == 1 ? n : 0);
            }
            else if (stype == 2)
            {
                if (e->datatype != 2)
                    continue;
                int64_t n = count(e);
                if (n < 0 || n > cnt - pos)
                {
                    fail(u, name, SYS_ERROR_VALUE, "count= %d", cnt);
                    return;
                }
                if (pass == 1)
                    putData(u, e, 4, (const double*)array + pos, n, name, typeOf(DATA, i));
                pos += n;
            }
            else
            {
                /* an empty stream may come without an array */
                const void* z = pos < cnt ? memchr(ca + pos, 0, (size_t)(cnt - pos)) : NULL;
                if (!z)
                {
                    fail(u, name, SYS_ERROR_VALUE, "count= %d", cnt);
                    return;
                }
                int64_t len = (const char*)z - (ca + pos) + 1;
                int64_t n = e->datatype == 3 ? count(e) : 0;
                if (n < 0 || n > cnt - (pos + len))
                {
                    fail(u, name, SYS_ERROR_VALUE, "count= %d", cnt);
                    return;
                }
                if (pass == 1)
                {
                    vis_UPropPutPart(u, typeOf(NAME, i), 3, ca + pos, name);
                    if (e->datatype == 3)
                        putData(u, e, 3, ca + pos + len, n, name, typeOf(DATA, i));
                }
                pos += len + n;
            }
        }
    }
}
} // namespace vis_upropimpl

void vis_UPropInit(vis_UProp* u)
{
    if (!u)
    {
        vut_reportError("UProp", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    u->ierr = SYS_ERROR_NONE;
    u->num = 0;
    u->entries = NULL;
}

vis_UProp* vis_UPropBegin(void)
{
    vis_UProp* u = (vis_UProp*)vut_mallocMem(sizeof(vis_UProp));
    vis_UPropInit(u);
    return u;
}

void vis_UPropTerm(vis_UProp* u)
{
    for (int i = 0; i < u->num; i++)
        vis_upropimpl::freeEntry(&u->entries[i]);
    if (u->entries)
        vut_freeMem(u->entries);
    u->entries = NULL;
    u->num = 0;
}

void vis_UPropEnd(vis_UProp* u)
{
    if (!u)
        return;
    vis_UPropTerm(u);
    vut_freeMem(u);
}

int vis_UPropError(vis_UProp* u)
{
    int code = u->ierr;
    u->ierr = SYS_ERROR_NONE;
    return code;
}

void vis_UPropGetNum(const vis_UProp* u, int* num)
{
    *num = u->num;
}

void vis_UPropNum(const vis_UProp* u, int* num)
{
    *num = u->num;
}

void vis_UPropSetNum(vis_UProp* u, int num, const char* caller)
{
    if (num < u->num)
    {
        vis_upropimpl::fail(u, caller, SYS_ERROR_VALUE, "Decreasing user number, num= %d", num);
        return;
    }
    if (num == 0 || num == u->num)
        return;
    /* types address no more; a larger count comes from a damaged value and
       would have the entries of billions of values allocated and cleared */
    if (num > vis_upropimpl::MAXUSER)
    {
        vis_upropimpl::fail(u, caller, SYS_ERROR_VALUE, "num= %d", num);
        return;
    }
    vis_UPropEntry* e =
        (vis_UPropEntry*)vut_reallocMem(u->entries, (uint64_t)num * sizeof(vis_UPropEntry));
    if (!e)
    {
        vis_upropimpl::fail(u, caller, SYS_ERROR_MEMORY, "num= %d", num);
        return;
    }
    memset(e + u->num, 0, (size_t)(num - u->num) * sizeof(vis_UPropEntry));
    u->entries = e;
    u->num = num;
}

int vis_UPropCheckType(vis_UProp* u, int type, const char* caller)
{
    if (type >= -5000000 && type <= -1 && vis_upropimpl::userOf(type) < u->num)
        return 0;
    vis_upropimpl::fail(u, caller, SYS_ERROR_ENUM, "type= %d", type);
    return 1;
}

void vis_UPropPutPart(vis_UProp* u, int type, int srctype, const void* src, const char* caller)
{
    using namespace vis_upropimpl;
    if (vis_UPropCheckType(u, type, caller))
        return;
    vis_UPropEntry* e = &u->entries[userOf(type)];
    int part = partOf(type);
    int64_t oldn = count(e);
    int olddt = e->datatype;
    if (part == DATA)
    {
        putData(u, e, srctype, src, oldn, caller, type);
        return;
    }
    if (part == NAME)
    {
        if (srctype != 3)
        {
            fail(u, caller, SYS_ERROR_ENUM, "type= %d", type);
            return;
        }
        size_t len = strlen((const char*)src) + 1;
        char* p = (char*)vut_mallocMem(len);
        if (!p)
        {
            fail(u, caller, SYS_ERROR_MEMORY, "Malloc name, id= %d", userOf(type) + 1);
            return;
        }
        memcpy(p, src, len);
        if (e->name)
            vut_freeMem(e->name);
        e->name = p;
        return;
    }
    if (!numericKind(srctype))
    {
        fail(u, caller, SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    if (part == NDIM)
    {
        int d = toInt(readSrc(src, srctype, 0));
        if (d < 0)
        {
            fail(u, caller, SYS_ERROR_OPERATION, "Improper number user dimensions= %d", d);
            return;
        }
        int* p = NULL;
        if (d > 0)
        {
            p = (int*)vut_mallocMem((uint64_t)d * sizeof(int));
            if (!p)
            {
                fail(u, caller, SYS_ERROR_MEMORY, "Malloc dimensions, id= %d", userOf(type) + 1);
                return;
            }
            memset(p, 0, (size_t)d * sizeof(int));
        }
        if (e->dims)
            vut_freeMem(e->dims);
        e->dims = p;
        e->ndim = d;
    }
    else if (part == DIMS)
    {
        if (e->ndim == 0)
        {
            fail(u, caller, SYS_ERROR_OPERATION, "Number user dimensions is zero", 0);
            return;
        }
        for (int j = 0; j < e->ndim; j++)
            e->dims[j] = toInt(readSrc(src, srctype, j));
    }
    else
        e->datatype = toInt(readSrc(src, srctype, 0));
    dropIfChanged(e, oldn, olddt);
}

void vis_UPropGetPart(vis_UProp* u, int type, int wanttype, void* out, const char* caller)
{
    using namespace vis_upropimpl;
    if (vis_UPropCheckType(u, type, caller))
        return;
    const vis_UPropEntry* e = &u->entries[userOf(type)];
    int part = partOf(type);
    if (part == DATA)
    {
        getData(u, e, wanttype, out, caller, type);
        return;
    }
    if (part == NAME)
    {
        if (wanttype != 3)
        {
            fail(u, caller, SYS_ERROR_ENUM, "type= %d", type);
            return;
        }
        strcpy((char*)out, e->name ? e->name : "");
        return;
    }
    if (!numericKind(wanttype))
    {
        fail(u, caller, SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    if (part == NDIM)
        writeOut(out, wanttype, 0, e->ndim);
    else if (part == DIMS)
        for (int j = 0; j < e->ndim; j++)
            writeOut(out, wanttype, j, e->dims[j]);
    else
        writeOut(out, wanttype, 0, e->datatype);
}

void vis_UPropSetValue(vis_UProp* u, int type, int srctype, const void* src, const char* caller)
{
    vis_UPropPutPart(u, type, srctype, src, caller);
}

void vis_UPropGetValue(vis_UProp* u, int type, int wanttype, void* out, const char* caller)
{
    vis_UPropGetPart(u, type, wanttype, out, caller);
}

void vis_UPropSetType(vis_UProp* u, int k, const char* name, int length, int datatype)
{
    const char* fn = "vis_UPropSetType";
    /* below 1 there is no entry to define */
    if (k < 1)
    {
        vis_upropimpl::fail(u, fn, SYS_ERROR_VALUE, "id= %d", k);
        return;
    }
    vis_UPropSetNum(u, k, fn);
    if (k > u->num)
        return;
    int i = k - 1, one = 1;
    vis_UPropPutPart(u, vis_upropimpl::typeOf(vis_upropimpl::NAME, i), 3, name, fn);
    vis_UPropPutPart(u, vis_upropimpl::typeOf(vis_upropimpl::NDIM, i), 1, &one, fn);
    vis_UPropPutPart(u, vis_upropimpl::typeOf(vis_upropimpl::DIMS, i), 1, &length, fn);
    vis_UPropPutPart(u, vis_upropimpl::typeOf(vis_upropimpl::DTYPE, i), 1, &datatype, fn);
}

void vis_UPropGetType(vis_UProp* u, int k, char* name, int* dims, int* datatype)
{
    if (!vis_upropimpl::checkUser(u, k, "vis_UPropGetType"))
        return;
    const vis_UPropEntry* e = &u->entries[k - 1];
    strcpy(name, e->name ? e->name : "");
    for (int j = 0; j < e->ndim; j++)
        dims[j] = e->dims[j];
    *datatype = e->datatype;
}

namespace vis_upropimpl
{
void setNumber(vis_UProp* u, int k, int kind, const void* src, int64_t srcn, const char* name)
{
    if (!checkUser(u, k, name))
        return;
    vis_UPropEntry* e = &u->entries[k - 1];
    if (srcn < 0)
        srcn = count(e);
    putData(u, e, kind, src, srcn, name, typeOf(DATA, k - 1));
}

void getNumber(vis_UProp* u, int k, int kind, void* out, const char* name)
{
    if (!checkUser(u, k, name))
        return;
    getData(u, &u->entries[k - 1], kind, out, name, typeOf(DATA, k - 1));
}
} // namespace vis_upropimpl

/* The scalar forms fill the first element; any further ones read 0. */
void vis_UPropSetValuei(vis_UProp* u, int k, int value)
{
    vis_upropimpl::setNumber(u, k, 1, &value, 1, "vis_UPropSetValuei");
}

void vis_UPropSetValueiv(vis_UProp* u, int k, const int* values)
{
    vis_upropimpl::setNumber(u, k, 1, values, -1, "vis_UPropSetValueiv");
}

void vis_UPropSetValuef(vis_UProp* u, int k, float value)
{
    vis_upropimpl::setNumber(u, k, 2, &value, 1, "vis_UPropSetValuef");
}

void vis_UPropSetValuefv(vis_UProp* u, int k, const float* values)
{
    vis_upropimpl::setNumber(u, k, 2, values, -1, "vis_UPropSetValuefv");
}

void vis_UPropSetValued(vis_UProp* u, int k, double value)
{
    vis_upropimpl::setNumber(u, k, 4, &value, 1, "vis_UPropSetValued");
}

void vis_UPropSetValuedv(vis_UProp* u, int k, const double* values)
{
    vis_upropimpl::setNumber(u, k, 4, values, -1, "vis_UPropSetValuedv");
}

void vis_UPropSetValuec(vis_UProp* u, int k, const char* text)
{
    vis_upropimpl::setNumber(u, k, 3, text, -1, "vis_UPropSetValuec");
}

void vis_UPropValueInteger(vis_UProp* u, int k, int* values)
{
    vis_upropimpl::getNumber(u, k, 1, values, "vis_UPropValueInteger");
}

void vis_UPropValueFloat(vis_UProp* u, int k, float* values)
{
    vis_upropimpl::getNumber(u, k, 2, values, "vis_UPropValueFloat");
}

void vis_UPropValueDouble(vis_UProp* u, int k, double* values)
{
    vis_upropimpl::getNumber(u, k, 4, values, "vis_UPropValueDouble");
}

void vis_UPropValueString(vis_UProp* u, int k, char* text)
{
    vis_upropimpl::getNumber(u, k, 3, text, "vis_UPropValueString");
}

void vis_UPropValueFlag(vis_UProp* u, int type, int* flag)
{
    if (vis_UPropCheckType(u, type, "vis_UPropValueFlag"))
        return;
    *flag = vis_upropimpl::partSet(&u->entries[vis_upropimpl::userOf(type)],
                                   vis_upropimpl::partOf(type))
                ? 1
                : 0;
}

void vis_UPropUnSetValue(vis_UProp* u, int type)
{
    using namespace vis_upropimpl;
    if (type < -5000000 || type >= 0)
    {
        fail(u, "vis_UPropUnSetValue", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    if (userOf(type) >= u->num)
        return;
    vis_UPropEntry* e = &u->entries[userOf(type)];
    int64_t oldn = count(e);
    int olddt = e->datatype;
    switch (partOf(type))
    {
    case NDIM:
    case DIMS:
        if (e->dims)
            vut_freeMem(e->dims);
        e->dims = NULL;
        e->ndim = 0;
        break;
    case NAME:
        if (e->name)
            vut_freeMem(e->name);
        e->name = NULL;
        break;
    case DTYPE:
        e->datatype = 0;
        break;
    default:
        if (e->data)
            vut_freeMem(e->data);
        e->data = NULL;
        break;
    }
    dropIfChanged(e, oldn, olddt);
}

void vis_UPropValueParams(vis_UProp* u, int type, int* length, int* datatype)
{
    using namespace vis_upropimpl;
    if (vis_UPropCheckType(u, type, "vis_UPropValueParams"))
        return;
    const vis_UPropEntry* e = &u->entries[userOf(type)];
    switch (partOf(type))
    {
    case NDIM:
    case DTYPE:
        *length = 1;
        *datatype = 1;
        break;
    case DIMS:
        *length = e->ndim;
        *datatype = 1;
        break;
    case NAME:
        *length = nameLength(e);
        *datatype = 3;
        break;
    default:
        *length = (int)dataLength(e);
        *datatype = e->datatype;
        break;
    }
}

void vis_UPropValueName(vis_UProp* u, int type, char* text)
{
    using namespace vis_upropimpl;
    if (vis_UPropCheckType(u, type, "vis_UPropValueName"))
        return;
    static const char* const formats[] = {"User %d number of dimensions", "User %d dimensions",
                                          "User %d name", "User %d data type", "User %d data"};
    snprintf(text, 64, formats[partOf(type) - 1], userOf(type) + 1);
}

void vis_UPropNumParts(vis_UProp* u, int* count)
{
    for (int i = 0; i < u->num; i++)
        for (int part = 1; part <= 5; part++)
            if (vis_upropimpl::partSet(&u->entries[i], part))
                (*count)++;
}

void vis_UPropPartTypes(vis_UProp* u, int* count, int* types)
{
    for (int i = 0; i < u->num; i++)
        for (int part = 1; part <= 5; part++)
            if (vis_upropimpl::partSet(&u->entries[i], part))
                types[(*count)++] = vis_upropimpl::typeOf(part, i);
}

namespace vis_upropimpl
{
/* elements of stream 1..3 in 64 bits: user values whose data never came
   can declare more than an int counts */
int64_t streamLength(const vis_UProp* u, int stype)
{
    int64_t total = 0;
    for (int i = 0; i < u->num; i++)
    {
        const vis_UPropEntry* e = &u->entries[i];
        if (stype == 1)
            total += 2 + e->ndim;
        else if (stype == 3)
            total += nameLength(e);
        if (e->datatype == stype)
            total += dataLength(e);
    }
    return total;
}
} // namespace vis_upropimpl

void vis_UPropStreamNum(vis_UProp* u, int stype, int* count)
{
    using namespace vis_upropimpl;
    if (stype < 0 || stype > 3)
    {
        fail(u, "vis_UPropStreamNum", SYS_ERROR_ENUM, "type= %d", stype);
        return;
    }
    int64_t total = (int64_t)*count + (stype == 0 ? 2 : streamLength(u, stype));
    if (total > INT_MAX)
    {
        fail(u, "vis_UPropStreamNum", SYS_ERROR_OVERFLOW, "type= %d", stype);
        return;
    }
    *count = (int)total;
}

void vis_UPropStreamSize(vis_UProp* u, int stype, int* count)
{
    vis_UPropStreamNum(u, stype, count);
}

void vis_UPropStreamSave(vis_UProp* u, int stype, int offset, void* array)
{
    using namespace vis_upropimpl;
    if (stype < 0 || stype > 3)
    {
        fail(u, "vis_UPropStreamSave", SYS_ERROR_ENUM, "type= %d", stype);
        return;
    }
    int* ia = (int*)array;
    if (stype == 0)
    {
        ia[0] = -1;
        ia[1] = u->num;
        return;
    }
    /* no array could hold it, and StreamNum refused to size one */
    if ((int64_t)offset + streamLength(u, stype) > INT_MAX)
    {
        fail(u, "vis_UPropStreamSave", SYS_ERROR_OVERFLOW, "type= %d", stype);
        return;
    }
    int64_t pos = offset;
    for (int i = 0; i < u->num; i++)
    {
        const vis_UPropEntry* e = &u->entries[i];
        int64_t n = dataLength(e);
        if (stype == 1)
        {
            ia[pos++] = e->ndim;
            for (int j = 0; j < e->ndim; j++)
                ia[pos++] = e->dims[j];
            ia[pos++] = e->datatype;
            if (e->datatype == 1)
            {
                getData(u, e, 1, ia + pos, "vis_UPropStreamSave", typeOf(DATA, i));
                pos += n;
            }
        }
        else if (stype == 2)
        {
            if (e->datatype != 2)
                continue;
            getData(u, e, 4, (double*)array + pos, "vis_UPropStreamSave", typeOf(DATA, i));
            pos += n;
        }
        else
        {
            char* ca = (char*)array;
            int len = nameLength(e);
            memcpy(ca + pos, e->name ? e->name : "", (size_t)len);
            pos += len;
            if (e->datatype == 3)
            {
                getData(u, e, 3, ca + pos, "vis_UPropStreamSave", typeOf(DATA, i));
                pos += n;
            }
        }
    }
}

void vis_UPropStreamLoad(vis_UProp* u, int stype, int count, int offset, const void* array)
{
    using namespace vis_upropimpl;
    const char* fn = "vis_UPropStreamLoad";
    if (stype < 0 || stype > 3)
    {
        fail(u, fn, SYS_ERROR_ENUM, "type= %d", stype);
        return;
    }
    if (stype != 0)
    {
        loadStream(u, stype, count, offset, array, u->num, fn);
        return;
    }
    const int* ia = (const int*)array;
    for (int p = 0; p + 1 < count; p++)
        if (ia[p] == -1)
        {
            /* more could not be addressed: SetNum refuses a stored number
               beyond it as damage */
            vis_UPropSetNum(u, ia[p + 1], fn);
            return;
        }
}

void vis_UPropCopy(vis_UProp* u, vis_UProp* src)
{
    const char* fn = "vis_UPropCopy";
    if (u == src)
        return;
    if (src->num > u->num)
        vis_UPropSetNum(u, src->num, fn);
    if (u->num < src->num)
        return;
    static const int sizes[4] = {0, 4, 8, 1};
    for (int stype = 1; stype <= 3; stype++)
    {
        int n = 0;
        vis_UPropStreamNum(src, stype, &n);
        /* work arrays sized from the source, however large its values */
        void* work = vut_mallocMem((uint64_t)(n > 0 ? n : 1) * (uint64_t)sizes[stype]);
        if (!work)
        {
            vis_upropimpl::fail(u, fn, SYS_ERROR_MEMORY, "count= %d", n);
            return;
        }
        vis_UPropStreamSave(src, stype, 0, work);
        vis_upropimpl::loadStream(u, stype, n, 0, work, src->num, fn);
        vut_freeMem(work);
    }
}

void vis_UPropPrint(vis_UProp* u)
{
    using namespace vis_upropimpl;
    FILE* out = vut_getErrorFile();
    char label[64];
    for (int i = 0; i < u->num; i++)
    {
        const vis_UPropEntry* e = &u->entries[i];
        vis_UPropValueName(u, typeOf(NDIM, i), label);
        fprintf(out, " %s: %d\n", label, e->ndim);
        vis_UPropValueName(u, typeOf(DIMS, i), label);
        fprintf(out, " %s:", label);
        for (int j = 0; j < e->ndim; j++)
            fprintf(out, " %d", e->dims[j]);
        fprintf(out, "\n");
        vis_UPropValueName(u, typeOf(NAME, i), label);
        fprintf(out, " %s: %s\n", label, e->name ? e->name : "");
        vis_UPropValueName(u, typeOf(DTYPE, i), label);
        fprintf(out, " %s: %d\n", label, e->datatype);
        vis_UPropValueName(u, typeOf(DATA, i), label);
        fprintf(out, " %s:", label);
        int64_t n = e->data ? dataLength(e) : 0;
        if (e->datatype == 1)
            for (int64_t k = 0; k < n; k++)
                fprintf(out, " %d", ((const int*)e->data)[k]);
        else if (e->datatype == 2)
            for (int64_t k = 0; k < n; k++)
                fprintf(out, " %e", ((const double*)e->data)[k]);
        else if (e->datatype == 3 && e->data)
        {
            /* the characters need not end with a NUL */
            const char* s = (const char*)e->data;
            int len = 0;
            while (len < n && s[len])
                len++;
            fprintf(out, " %.*s", len, s);
        }
        fprintf(out, "\n");
    }
}
