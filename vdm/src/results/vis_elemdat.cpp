#include "vis_elemdat.h"

#include "vis_gridfun.h"
#include "vis_shape.h"
#include "vsy_vhashtable.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdio.h>
#include <string.h>

namespace vis_elemdatimpl
{
void fail(vis_ElemDat* p, const char* name, int code, const char* fmt, int v)
{
    char msg[80];
    snprintf(msg, sizeof msg, fmt, v);
    p->ierr = code;
    vut_reportError(name, code, msg);
}

int valuesPerPoint(int datatype)
{
    switch (datatype)
    {
    case 0:
        return 1;
    case 1:
        return 3;
    case 2:
        return 6;
    case 3:
        return 9;
    case 5:
        return 8;
    case 9:
        return 6;
    default:
        return datatype >= 11 && datatype <= 266 ? datatype - 10 : 0;
    }
}

/* records: [0] the value count as an int, then the values */
size_t headerBytes()
{
    return sizeof(double);
}

void freeRecords(vis_ElemDat* p)
{
    if (!p->store)
        return;
    int key[3];
    void* v = NULL;
    vsy_VHashTableInitIter(p->store);
    for (;;)
    {
        vsy_VHashTableNextIter(p->store, key, &v);
        if (!v)
            break;
        vut_freeMem(v);
    }
    vsy_VHashTableClear(p->store);
    p->total = 0;
    p->count = 0;
}

/* number of nodes the record's entity has; 0 when the mesh cannot tell */
int pointCount(vis_ElemDat* p, int id, int no)
{
    if (!p->childtype)
        return 1;
    vis_GridFun* gf = p->gridfun;
    if (p->parenttype == 4)
    {
        int s = -1, mi = 0, mj = 0, mk = 0, n = 0;
        vis_GridFunTopology(gf, id, &s, &mi, &mj, &mk);
        if (s >= 0)
            vis_ElemNodeNum(s, mi, mj, mk, &n);
        if (s == SYS_SHAPE_POLYGON || s == SYS_SHAPE_POLYHEDRON)
            n = mi;
        return n;
    }
    int s = -1, mi = 0, mj = 0, n = 0;
    vis_GridFunElemTopo(gf, p->parenttype, id, no, &s, &mi, &mj);
    if (s == SYS_SHAPE_LINE)
        return mi == 0 ? 2 : mi;
    if (s == SYS_SHAPE_POLYGON)
        return mi;
    if (s >= 0)
        vis_ElemNodeNum(s, mi, mj, 0, &n);
    return n;
}

void* record(vis_ElemDat* p, int id, int no, bool make, const char* name)
{
    int key[2] = {id, p->parenttype == 4 ? 1 : no};
    void* r = NULL;
    vsy_VHashTableLookup(p->store, key, &r);
    if (r || !make)
        return r;
    int n = p->nval * pointCount(p, id, no);
    size_t bytes = headerBytes() + (size_t)n * (p->ipre == 4 ? sizeof(double) : sizeof(float));
    r = vut_mallocMem(bytes);
    if (!r)
    {
        p->ierr = SYS_ERROR_MEMORY;
        vut_reportError(name, SYS_ERROR_MEMORY, "Malloc data pointer");
        return NULL;
    }
    memset(r, 0, bytes);
    *(int*)r = n;
    vsy_VHashTableInsert(p->store, key, r);
    p->count++;
    p->total += n;
    return r;
}

bool setChecks(vis_ElemDat* p, int id, int no, const char* name)
{
    if (id > p->nument)
        p->nument = id;
    if (id < 1)
    {
        fail(p, name, SYS_ERROR_VALUE, "id= %d", id);
        return false;
    }
    if (!p->gridfun)
    {
        p->ierr = SYS_ERROR_NULLOBJECT;
        vut_reportError(name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return false;
    }
    if (p->parenttype != 4)
    {
        int num = 0;
        vis_GridFunElemNum(p->gridfun, p->parenttype, id, &num);
        if (no < 1 || no > num)
        {
            fail(p, name, SYS_ERROR_VALUE, "no= %d", no);
            return false;
        }
    }
    return true;
}

template <class T> void store(vis_ElemDat* p, int id, int no, const T* v, const char* name)
{
    if (!setChecks(p, id, no, name))
        return;
    void* r = record(p, id, no, true, name);
    if (!r)
        return;
    int n = *(int*)r;
    char* d = (char*)r + headerBytes();
    for (int i = 0; i < n; i++)
    {
        if (p->ipre == 4)
            ((double*)d)[i] = (double)v[i];
        else
            ((float*)d)[i] = (float)v[i];
    }
}

template <class T> void read(vis_ElemDat* p, int id, int no, T* v)
{
    void* r = p->store ? record(p, id, no, false, NULL) : NULL;
    int n = r ? *(int*)r : (p->gridfun ? p->nval * pointCount(p, id, no) : 0);
    const char* d = r ? (const char*)r + headerBytes() : NULL;
    for (int i = 0; i < n; i++)
        v[i] = !d ? (T)0 : p->ipre == 4 ? (T)((const double*)d)[i] : (T)((const float*)d)[i];
}
} // namespace vis_elemdatimpl

vis_ElemDat* vis_ElemDatBegin(void)
{
    vis_ElemDat* p = (vis_ElemDat*)vut_mallocMem(sizeof(vis_ElemDat));
    if (!p)
    {
        vut_reportError("vis_ElemDatBegin", SYS_ERROR_MEMORY, "Creation Failure");
        return NULL;
    }
    vis_ElemDatInit(p);
    return p;
}

void vis_ElemDatInit(vis_ElemDat* p)
{
    memset(p, 0, sizeof *p);
    p->ipre = 2;
    p->store = vsy_VHashTableBegin();
    vsy_VHashTableDef(p->store, 2, 100);
}

void vis_ElemDatTerm(vis_ElemDat* p)
{
    vis_elemdatimpl::freeRecords(p);
    vsy_VHashTableEnd(p->store);
    p->store = NULL;
}

void vis_ElemDatEnd(vis_ElemDat* p)
{
    if (!p)
        return;
    vis_ElemDatTerm(p);
    vut_freeMem(p);
}

int vis_ElemDatError(vis_ElemDat* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vis_ElemDatClear(vis_ElemDat* p)
{
    vis_elemdatimpl::freeRecords(p);
}

void vis_ElemDatPre(vis_ElemDat* p, int ipre)
{
    if (ipre != 2 && ipre != 4)
    {
        vis_elemdatimpl::fail(p, "vis_ElemDatPre", SYS_ERROR_VALUE, "ipre= %d", ipre);
        return;
    }
    /* records keep the precision they were made in */
    vis_elemdatimpl::freeRecords(p);
    p->ipre = ipre;
}

void vis_ElemDatGetPre(vis_ElemDat* p, int* ipre)
{
    *ipre = p->ipre;
}

void vis_ElemDatSetObject(vis_ElemDat* p, int objecttype, void* object)
{
    if (objecttype != VIS_GRIDFUN)
    {
        vis_elemdatimpl::fail(p, "vis_ElemDatSetObject", SYS_ERROR_OBJECTTYPE, "objecttype= %d",
                              objecttype);
        return;
    }
    p->gridfun = (vis_GridFun*)object;
}

void vis_ElemDatGetObject(vis_ElemDat* p, int objecttype, void** object)
{
    if (objecttype != VIS_GRIDFUN)
    {
        vis_elemdatimpl::fail(p, "vis_ElemDatGetObject", SYS_ERROR_OBJECTTYPE, "objecttype= %d",
                              objecttype);
        return;
    }
    *object = p->gridfun;
}

void vis_ElemDatDef(vis_ElemDat* p, int nument, int parenttype, int childtype, int datatype)
{
    const char* name = "vis_ElemDatDef";
    if (nument < 1)
    {
        vis_elemdatimpl::fail(p, name, SYS_ERROR_VALUE, "nument= %d", nument);
        return;
    }
    if ((parenttype < 2 || parenttype > 4) || (childtype != 0 && childtype != 1))
    {
        char msg[80];
        snprintf(msg, sizeof msg, "parenttype= %d, childtype= %d", parenttype, childtype);
        p->ierr = SYS_ERROR_ENUM;
        vut_reportError(name, SYS_ERROR_ENUM, msg);
        return;
    }
    int nval = vis_elemdatimpl::valuesPerPoint(datatype);
    if (nval == 0)
    {
        vis_elemdatimpl::fail(p, name, SYS_ERROR_ENUM, "datatype= %d", datatype);
        return;
    }
    vis_elemdatimpl::freeRecords(p);
    p->nument = nument;
    p->parenttype = parenttype;
    p->childtype = childtype;
    p->datatype = datatype;
    p->nval = nval;
    vsy_VHashTableDef(p->store, 2, nument);
}

void vis_ElemDatInq(vis_ElemDat* p, int* nument, int* parenttype, int* childtype, int* datatype)
{
    *nument = p->nument;
    *parenttype = p->parenttype;
    *childtype = p->childtype;
    *datatype = p->datatype;
}

void vis_ElemDatSetData(vis_ElemDat* p, int id, int no, const float* values)
{
    vis_elemdatimpl::store(p, id, no, values, "vis_ElemDatSetData");
}

void vis_ElemDatSetDatadv(vis_ElemDat* p, int id, int no, const double* values)
{
    vis_elemdatimpl::store(p, id, no, values, "vis_ElemDatSetDatadv");
}

void vis_ElemDatData(vis_ElemDat* p, int id, int no, float* values)
{
    vis_elemdatimpl::read(p, id, no, values);
}

void vis_ElemDatDatadv(vis_ElemDat* p, int id, int no, double* values)
{
    vis_elemdatimpl::read(p, id, no, values);
}

void vis_ElemDatDataStat(vis_ElemDat* p, int id, int no, int* flag)
{
    *flag = p->store && vis_elemdatimpl::record(p, id, no, false, NULL) ? 1 : 0;
}

void vis_ElemDatGetNum(vis_ElemDat* p, int* total, int* count)
{
    *total = p->total;
    *count = p->count;
}

void vis_ElemDatPrint(vis_ElemDat* p)
{
    FILE* f = vut_getErrorFile();
    fprintf(f, "\n ElemDat Object:\n");
    fprintf(f, " ipre     = %d\n", p->ipre);
    fprintf(f, " nument   = %d\n", p->nument);
    fprintf(f, " enttype  = %d\n", p->parenttype);
    fprintf(f, " subtype  = %d\n", p->childtype);
    fprintf(f, " datatype = %d\n", p->datatype);
    fprintf(f, " nrows    = %d\n", p->nval);
    fprintf(f, "elemdat data\n");
    int key[3];
    void* r = NULL;
    vsy_VHashTableInitIter(p->store);
    for (;;)
    {
        vsy_VHashTableNextIter(p->store, key, &r);
        if (!r)
            break;
        fprintf(f, "element %d\n", key[0]);
        if (p->parenttype == 3)
            fprintf(f, " face %d\n", key[1]);
        else if (p->parenttype == 2)
            fprintf(f, " edge %d\n", key[1]);
        int n = *(int*)r;
        const char* d = (const char*)r + vis_elemdatimpl::headerBytes();
        for (int i = 0; i < n; i++)
        {
            double v = p->ipre == 4 ? ((const double*)d)[i] : ((const float*)d)[i];
            fprintf(f, " v= %11.4e", v);
            if ((i + 1) % p->nval == 0)
                fprintf(f, "\n");
        }
    }
}
