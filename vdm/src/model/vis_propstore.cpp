#include "vis_propview.h"

#include "vis_uprop.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdarg.h>
#include <string.h>

namespace vis_propstore
{
void fail(const View& v, const char* name, int code, const char* format, ...)
{
    char text[1024];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof(text), format, ap);
    va_end(ap);
    *v.ierr = code;
    vut_reportError(name, code, text);
}

int slotNumber(const View& v, int type)
{
    return v.bidx ? v.bidx[type] : v.iidx[type];
}

vis_PropSlot* slotOf(const View& v, int type)
{
    if (type < 0 || type >= v.ntypes)
        return NULL;
    int k = slotNumber(v, type);
    return k ? &(*v.slots)[k - 1] : NULL;
}

int elemSize(int datatype)
{
    return datatype == 1 ? 4 : datatype == 3 ? 1 : 8;
}

int64_t entries(const vis_PropSlot* s)
{
    if (s->length <= 0 || s->nloc <= 0)
        return 0;
    return (int64_t)s->length * s->nloc;
}

void dropNumbers(vis_PropSlot* s)
{
    if (s->data)
        vut_freeMem(s->data);
    s->data = NULL;
    s->flag = 0;
}

vis_PropSlot* getSlot(const View& v, int type, const char* name)
{
    int k = slotNumber(v, type);
    const vis_PropRow& row = v.rows[type];
    if (k == 0)
    {
        if (*v.nvecs >= *v.mvecs)
        {
            int m = 2 * *v.mvecs;
            if (m < 5)
                m = 5;
            vis_PropSlot* p =
                (vis_PropSlot*)vut_reallocMem(*v.slots, (uint64_t)m * sizeof(vis_PropSlot));
            if (!p)
            {
                fail(v, name, SYS_ERROR_MEMORY, "Realloc vect");
                return NULL;
            }
            memset(p + *v.mvecs, 0, (size_t)(m - *v.mvecs) * sizeof(vis_PropSlot));
            *v.slots = p;
            *v.mvecs = m;
        }
        k = ++*v.nvecs;
        if (v.bidx)
            v.bidx[type] = (unsigned char)k;
        else
            v.iidx[type] = k;
        vis_PropSlot* s = &(*v.slots)[k - 1];
        memset(s, 0, sizeof(*s));
        s->length = row.length == 0 ? -1 : row.length;
        s->nloc = row.nloc;
    }
    vis_PropSlot* s = &(*v.slots)[k - 1];
    /* a solution value sized by a count takes the count as it is now, and
       what it held before no longer fits */
    if (v.owner == OWNER_S && row.length == 0 && row.count >= 0)
    {
        vis_PropSlot* c = slotOf(v, row.count);
        if (c)
        {
            dropNumbers(s);
            if (c->data)
            {
                int n = *(const int*)c->data;
                s->length = n < 0 ? -1 : n;
            }
        }
    }
    return s;
}

void freeAll(const View& v)
{
    for (int k = 0; k < *v.mvecs; k++)
        if ((*v.slots)[k].data)
            vut_freeMem((*v.slots)[k].data);
    if (*v.slots)
        vut_freeMem(*v.slots);
    *v.slots = NULL;
    *v.nvecs = 0;
    *v.mvecs = 0;
    for (int t = 0; t < v.ntypes; t++)
    {
        if (v.bidx)
            v.bidx[t] = 0;
        else
            v.iidx[t] = 0;
    }
}

int rangeCheck(const View& v, int type, const char* name)
{
    int lowest = v.uprop ? -5000000 : 0;
    if (type < lowest || type >= v.ntypes)
    {
        fail(v, name, SYS_ERROR_ENUM, "type= %d", type);
        return -1;
    }
    return type < 0 ? 1 : 0;
}

void takeUserError(const View& v)
{
    int e = vis_UPropError(v.uprop);
    if (e)
        *v.ierr = e;
}

int check(const View& v, int type, int datatype, const char* name)
{
    int lowest = v.uprop ? -5000000 : 0;
    if (type < lowest || type >= v.ntypes)
    {
        fail(v, name, SYS_ERROR_ENUM, v.rangeText, type);
        return -1;
    }
    if (type < 0)
    {
        if (vis_UPropCheckType(v.uprop, type, name))
        {
            takeUserError(v);
            return -1;
        }
        return 1;
    }
    if (v.rows[type].datatype != datatype)
    {
        fail(v, name, SYS_ERROR_OPERATION, "Improper data type, type= %d", type);
        return -1;
    }
    return 0;
}

namespace storeimpl
{

/* -1 refused, 0 nothing to set (a solution count of 0), 1 storage ready,
   2 set without numbers */
int makeStorage(const View& v, vis_PropSlot* s, int type, const char* name)
{
    if (s->data)
        return 1;
    if (s->length < 0 || s->nloc <= 0)
    {
        fail(v, name, SYS_ERROR_OPERATION, "Undefined length, type= %d", type);
        return -1;
    }
    /* nothing to hold: the allocator is not asked, since it would report
       an empty request as a failure of this set */
    if (s->length == 0)
        return v.owner == OWNER_S ? 0 : 2;
    uint64_t bytes = (uint64_t)s->length * (uint64_t)s->nloc * (uint64_t)elemSize(v.rows[type].datatype);
    void* p = vut_mallocMem(bytes);
    if (!p)
    {
        fail(v, name, SYS_ERROR_MEMORY, "type= %d", type);
        return -1;
    }
    memset(p, 0, (size_t)bytes);
    s->data = p;
    return 1;
}

void setUser(const View& v, int type, int kind, const void* src, const char* name)
{
    bool scalar = kind == 'i' || kind == 'f' || kind == 'd';
    if (!scalar)
    {
        vis_UPropSetValue(v.uprop, type, vis_PropKindUserType(kind), src, name);
        takeUserError(v);
        return;
    }
    /* a scalar fills every entry, so the user value reads as many as it holds */
    int length = 1, datatype = 0;
    vis_UPropValueParams(v.uprop, type, &length, &datatype);
    if (length < 1)
        length = 1;
    int size = kind == 'i' ? 4 : kind == 'f' ? 4 : 8;
    unsigned char* work = (unsigned char*)vut_mallocMem((uint64_t)length * (uint64_t)size);
    if (!work)
    {
        fail(v, name, SYS_ERROR_MEMORY, "type= %d", type);
        return;
    }
    for (int k = 0; k < length; k++)
        memcpy(work + (size_t)k * size, src, (size_t)size);
    vis_UPropSetValue(v.uprop, type, vis_PropKindUserType(kind), work, name);
    vut_freeMem(work);
    takeUserError(v);
}
} // namespace storeimpl

int setValue(const View& v, int type, int kind, const void* src, const char* name)
{
    int c = check(v, type, vis_PropKindDataType(kind), name);
    if (c < 0)
        return 0;
    if (c == 1)
    {
        storeimpl::setUser(v, type, kind, src, name);
        return 0;
    }
    vis_PropSlot* s = getSlot(v, type, name);
    if (!s)
        return 0;
    int m = storeimpl::makeStorage(v, s, type, name);
    if (m <= 0)
        return 0;
    int64_t n = entries(s);
    if (s->data)
    {
        switch (kind)
        {
        case 'i':
            for (int64_t k = 0; k < n; k++)
                ((int*)s->data)[k] = *(const int*)src;
            break;
        case 'I':
            memcpy(s->data, src, (size_t)n * sizeof(int));
            break;
        case 'f':
            for (int64_t k = 0; k < n; k++)
                ((double*)s->data)[k] = *(const float*)src;
            break;
        case 'F':
            for (int64_t k = 0; k < n; k++)
                ((double*)s->data)[k] = ((const float*)src)[k];
            break;
        case 'd':
            for (int64_t k = 0; k < n; k++)
                ((double*)s->data)[k] = *(const double*)src;
            break;
        case 'D':
            memcpy(s->data, src, (size_t)n * sizeof(double));
            break;
        default:
        {
            char* d = (char*)s->data;
            const char* t = (const char*)src;
            memset(d, 0, (size_t)n);
            int64_t k = 0;
            for (; k < n - 1 && t[k]; k++)
                d[k] = t[k];
            d[n - 1] = 0;
            break;
        }
        }
    }
    s->flag = 1;
    return 1;
}

void getValue(const View& v, int type, int kind, void* out, const char* name)
{
    int c = check(v, type, vis_PropKindDataType(kind), name);
    if (c < 0)
        return;
    if (c == 1)
    {
        vis_UPropGetValue(v.uprop, type, vis_PropKindUserType(kind), out, name);
        takeUserError(v);
        return;
    }
    const vis_PropSlot* s = slotOf(v, type);
    if (!s || s->flag != 1 || !s->data)
        return;
    int64_t n = entries(s);
    switch (kind)
    {
    case 'i':
        memcpy(out, s->data, (size_t)n * sizeof(int));
        break;
    case 'f':
        for (int64_t k = 0; k < n; k++)
        {
            double x = ((const double*)s->data)[k];
            ((float*)out)[k] = (x < 1e-37 && x > -1e-37) ? 0.0f : (float)x;
        }
        break;
    case 'd':
        memcpy(out, s->data, (size_t)n * sizeof(double));
        break;
    default:
    {
        const char* t = (const char*)s->data;
        int64_t k = 0;
        for (; k < n && t[k]; k++)
            ((char*)out)[k] = t[k];
        ((char*)out)[k] = 0;
        break;
    }
    }
}

void unsetValue(const View& v, int type, const char* name)
{
    int c = rangeCheck(v, type, name);
    if (c < 0)
        return;
    if (c == 1)
    {
        vis_UPropUnSetValue(v.uprop, type);
        takeUserError(v);
        return;
    }
    vis_PropSlot* s = getSlot(v, type, name);
    if (s)
        dropNumbers(s);
}

void valueFlag(const View& v, int type, int* flag, const char* name)
{
    int c = rangeCheck(v, type, name);
    if (c < 0)
        return;
    if (c == 1)
    {
        vis_UPropValueFlag(v.uprop, type, flag);
        takeUserError(v);
        return;
    }
    const vis_PropSlot* s = slotOf(v, type);
    *flag = s ? s->flag : 0;
}

void valueParams(const View& v, int type, int* length, int* nloc, int* datatype, const char* name)
{
    int c = rangeCheck(v, type, name);
    if (c < 0)
        return;
    if (c == 1)
    {
        vis_UPropValueParams(v.uprop, type, length, datatype);
        takeUserError(v);
        if (nloc)
            *nloc = 1;
        return;
    }
    const vis_PropSlot* s = slotOf(v, type);
    *length = s ? s->length : v.rows[type].length;
    if (nloc)
        *nloc = s ? s->nloc : v.rows[type].nloc;
    *datatype = v.rows[type].datatype;
}

void valueName(const View& v, int type, char* text, const char* name)
{
    int c = rangeCheck(v, type, name);
    if (c < 0)
        return;
    if (c == 1)
    {
        vis_UPropValueName(v.uprop, type, text);
        takeUserError(v);
        return;
    }
    strcpy(text, v.rows[type].name);
}

void valueId(const View& v, int type, int* id, const char* name)
{
    if (type < 0 && type >= -5000000 && v.uprop)
    {
        fail(v, name, SYS_ERROR_ENUM, v.rangeText, type);
        return;
    }
    if (check(v, type, 4, name) < 0)
        return;
    const vis_PropSlot* s = slotOf(v, type);
    if (s && s->flag == 2)
        *id = s->id;
}

void setValueId(const View& v, int type, int id, const char* name)
{
    if (type < 0 && type >= -5000000 && v.uprop)
    {
        fail(v, name, SYS_ERROR_ENUM, v.rangeText, type);
        return;
    }
    if (check(v, type, 4, name) < 0)
        return;
    vis_PropSlot* s = getSlot(v, type, name);
    if (!s || id == 0)
        return;
    s->id = id;
    s->flag = 2;
}

void numValue(const View& v, int* num)
{
    int n = 0;
    for (int t = 0; t < v.ntypes; t++)
    {
        const vis_PropSlot* s = slotOf(v, t);
        if (s && s->flag)
            n++;
    }
    if (v.uprop)
        vis_UPropNumParts(v.uprop, &n);
    *num = n;
}

void valueTypes(const View& v, int* num, int* types)
{
    int n = 0;
    for (int t = 0; t < v.ntypes; t++)
    {
        const vis_PropSlot* s = slotOf(v, t);
        if (s && s->flag)
            types[n++] = t;
    }
    if (v.uprop)
        vis_UPropPartTypes(v.uprop, &n, types);
    *num = n;
}

void printSlots(const View& v, FILE* out, int withLocations)
{
    for (int t = 0; t < v.ntypes; t++)
    {
        const vis_PropSlot* s = slotOf(v, t);
        if (!s)
            continue;
        fprintf(out, " %s:", v.rows[t].name);
        if (s->flag == 0)
        {
            fprintf(out, " undefined\n");
            continue;
        }
        if (s->flag == 2)
        {
            fprintf(out, " id= %d\n", s->id);
            continue;
        }
        int dt = v.rows[t].datatype;
        if (dt == 3)
        {
            fprintf(out, " %s\n", s->data ? (const char*)s->data : "");
            continue;
        }
        int nloc = withLocations ? (s->nloc > 0 ? s->nloc : 0) : 1;
        int len = s->length > 0 ? s->length : 0;
        if (!withLocations && s->nloc > 0)
            len *= s->nloc;
        for (int j = 0; j < nloc; j++)
        {
            if (withLocations)
                fprintf(out, "\n  location %d", j + 1);
            for (int i = 0; i < len && s->data; i++)
            {
                if (dt == 1)
                    fprintf(out, " %d", ((const int*)s->data)[(int64_t)j * len + i]);
                else
                    fprintf(out, " %e", ((const double*)s->data)[(int64_t)j * len + i]);
            }
        }
        fprintf(out, "\n");
    }
}

void setName(char** field, const char* text, int* ierr, const char* name)
{
    if (!*field)
    {
        *field = (char*)vut_mallocMem(81);
        if (!*field)
        {
            *ierr = SYS_ERROR_MEMORY;
            vut_reportError(name, SYS_ERROR_MEMORY, "name");
            return;
        }
    }
    strncpy(*field, text, 80);
    (*field)[80] = 0;
}

void getName(const char* field, char* text)
{
    strcpy(text, field ? field : "");
}
} // namespace vis_propstore

int vis_PropKindDataType(int kind)
{
    switch (kind)
    {
    case 'i':
    case 'I':
        return 1;
    case 'c':
        return 3;
    default:
        return 4;
    }
}

int vis_PropKindUserType(int kind)
{
    switch (kind)
    {
    case 'i':
    case 'I':
        return 1;
    case 'f':
    case 'F':
        return 2;
    case 'c':
        return 3;
    default:
        return 4;
    }
}
