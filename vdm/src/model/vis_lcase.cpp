/* Load case: the object, concentrated loads and accelerations. */
#include "vis_lcase.h"

#include "vis_gridfun.h"
#include "vis_lcasepriv.h"
#include "vsy_hashtable.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <vector>

namespace vis_lcaseimpl
{
const int concComp[6] = {3, 3, 1, 1, 1, 3};
const int distComp[10] = {3, 1, 1, 1, 1, 2, 3, 1, 3, 2};
const int elemComp[2] = {3, 1};

void fail(vis_LCase* p, const char* name, int code, const char* format, ...)
{
    char text[256];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof(text), format, ap);
    va_end(ap);
    p->ierr = code;
    vut_reportError(name, code, text);
}

void memFail(vis_LCase* p, const char* name)
{
    p->ierr = SYS_ERROR_MEMORY;
    vut_reportError(name, SYS_ERROR_MEMORY, "");
}

void* lookup(vsy_HashTable* h, int key)
{
    void* v = NULL;
    if (h)
        vsy_HashTableLookup(h, key, &v);
    return v;
}

int* sortedKeys(vsy_HashTable* h, int* n)
{
    *n = 0;
    if (!h)
        return NULL;
    vsy_HashTableCount(h, n);
    if (*n == 0)
        return NULL;
    int* keys = (int*)vut_mallocMem((uint64_t)*n * sizeof(int));
    if (!keys)
    {
        *n = 0;
        return NULL;
    }
    vsy_HashTableAllKeys(h, keys);
    for (int i = 1; i < *n; i++)
    {
        int k = keys[i], j = i - 1;
        for (; j >= 0 && keys[j] > k; j--)
            keys[j + 1] = keys[j];
        keys[j + 1] = k;
    }
    return keys;
}

void startIter(vis_LCaseIter* it, vsy_HashTable* h)
{
    if (it->keys)
        vut_freeMem(it->keys);
    it->keys = sortedKeys(h, &it->num);
    it->pos = 0;
}

void nextIter(vis_LCaseIter* it, int* index)
{
    *index = it->pos < it->num ? it->keys[it->pos++] : 0;
}

template <class T> T* zeroed(int n)
{
    T* a = (T*)vut_mallocMem((uint64_t)n * sizeof(T));
    if (a)
        memset(a, 0, (size_t)n * sizeof(T));
    return a;
}

/* copies m numbers of the selected parts from a caller's array */
void putParts(vis_LCase* p, int m, double** vr, double** vi, const double* values, const char* name)
{
    int mode = p->complexmode, s = p->stride;
    if (mode == 1 || mode == 5)
    {
        if (!*vr)
            *vr = zeroed<double>(m);
        if (!*vr)
            memFail(p, name);
        else
            for (int i = 0; i < m; i++)
                (*vr)[i] = values[i * s];
    }
    if (mode == 3 || mode == 5)
    {
        if (!*vi)
            *vi = zeroed<double>(m);
        if (!*vi)
            memFail(p, name);
        else
            for (int i = 0; i < m; i++)
                (*vi)[i] = mode == 3 ? values[i] : values[2 * i + 1];
    }
}

/* the caller's array of m numbers from the stored parts, zeros elsewhere */
void getParts(const vis_LCase* p, int m, const double* vr, const double* vi, double* values)
{
    int mode = p->complexmode, s = p->stride;
    for (int i = 0; i < m * s; i++)
        values[i] = 0;
    if ((mode == 1 || mode == 5) && vr)
        for (int i = 0; i < m; i++)
            values[i * s] = vr[i];
    if (mode == 3 && vi)
        for (int i = 0; i < m; i++)
            values[i] = vi[i];
    if (mode == 5 && vi)
        for (int i = 0; i < m; i++)
            values[2 * i + 1] = vi[i];
}

bool concOk(vis_LCase* p, int index, int type, const char* name)
{
    if (index < 1)
    {
        fail(p, name, SYS_ERROR_VALUE, "index= %d", index);
        return false;
    }
    if (type < 1 || type > 6)
    {
        fail(p, name, SYS_ERROR_ENUM, "type= %d", type);
        return false;
    }
    return true;
}

bool type7Ok(vis_LCase* p, int type, const char* name)
{
    if (type >= 1 && type <= 7)
        return true;
    fail(p, name, SYS_ERROR_ENUM, "type= %d", type);
    return false;
}

void freeConc(void* q)
{
    vis_LCaseConcRec* r = (vis_LCaseConcRec*)q;
    if (!r)
        return;
    void* a[4] = {r->vr, r->vi, r->tr, r->ti};
    for (void* x : a)
        if (x)
            vut_freeMem(x);
    vut_freeMem(r);
}

void setConc(vis_LCase* p, int index, int type, const double* values, const char* name)
{
    int t = type - 1;
    if (!p->conc[t])
    {
        p->conc[t] = vsy_HashTableBegin();
        if (!p->conc[t])
        {
            memFail(p, name);
            return;
        }
    }
    vis_LCaseConcRec* r = (vis_LCaseConcRec*)lookup(p->conc[t], index);
    if (!r)
    {
        r = zeroed<vis_LCaseConcRec>(1);
        if (!r)
        {
            memFail(p, name);
            return;
        }
        vsy_HashTableInsert(p->conc[t], index, r);
    }
    if (index > p->concmax[t])
        p->concmax[t] = index;
    putParts(p, concComp[t], &r->vr, &r->vi, values, name);
    if (type == 1 || type == 2)
    {
        if (!p->fm)
            p->fm = vsy_IntHashBegin();
        if (p->fm)
            vsy_IntHashInsert(p->fm, index, 1);
    }
}

void getConc(vis_LCase* p, int index, int type, double* values)
{
    int t = type - 1;
    vis_LCaseConcRec* r = (vis_LCaseConcRec*)lookup(p->conc[t], index);
    getParts(p, concComp[t], r ? r->vr : NULL, r ? r->vi : NULL, values);
}

void clearConcType(vis_LCase* p, int t)
{
    if (p->conc[t])
    {
        vsy_HashTableForEach(p->conc[t], freeConc);
        vsy_HashTableClear(p->conc[t]);
    }
    p->concmax[t] = 0;
    if (t == 0 && p->fm)
        vsy_IntHashClear(p->fm);
}

/* After forces or moments alone are cleared, the force-and-moment nodes
   are those that still carry the other kind: a node keeping its moment
   must stay in the set, which the native save walks for CONC. */
void keepForceMomentNodes(vis_LCase* p, int other)
{
    if (!p->fm)
        return;
    vsy_IntHashClear(p->fm);
    int num = 0;
    if (p->conc[other])
        vsy_HashTableCount(p->conc[other], &num);
    if (num <= 0)
        return;
    std::vector<int> keys((size_t)num);
    vsy_HashTableAllKeys(p->conc[other], keys.data());
    for (int k : keys)
        vsy_IntHashInsert(p->fm, k, 1);
}
} // namespace vis_lcaseimpl

void vis_LCaseInit(vis_LCase* p)
{
    if (!p)
    {
        vut_reportError("LCase", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof(*p));
    p->stride = 1;
    p->complexmode = 1;
    p->addfactor = 1.0;
}

vis_LCase* vis_LCaseBegin(void)
{
    vis_LCase* p = (vis_LCase*)vut_mallocMem(sizeof(vis_LCase));
    vis_LCaseInit(p);
    return p;
}

void vis_LCaseTerm(vis_LCase* p)
{
    vis_LCaseClearConc(p, 0);
    vis_LCaseClearDist(p, 0);
    vis_LCaseClearElem(p, 0);
    for (int t = 0; t < 6; t++)
        if (p->conc[t])
            vsy_HashTableEnd(p->conc[t]);
    for (int t = 0; t < 10; t++)
    {
        if (p->face[t])
            vsy_HashTableEnd(p->face[t]);
        if (p->edge[t])
            vsy_HashTableEnd(p->edge[t]);
    }
    for (int t = 0; t < 2; t++)
        if (p->elem[t])
            vsy_HashTableEnd(p->elem[t]);
    memset(p->conc, 0, sizeof(p->conc));
    memset(p->face, 0, sizeof(p->face));
    memset(p->edge, 0, sizeof(p->edge));
    memset(p->elem, 0, sizeof(p->elem));
    if (p->fm)
        vsy_IntHashEnd(p->fm);
    p->fm = NULL;
    if (p->name)
        vut_freeMem(p->name);
    p->name = NULL;
    for (int k = 0; k < 3; k++)
    {
        if (p->iter[k].keys)
            vut_freeMem(p->iter[k].keys);
        p->iter[k].keys = NULL;
        p->iter[k].num = p->iter[k].pos = 0;
    }
}

void vis_LCaseEnd(vis_LCase* p)
{
    if (!p)
        return;
    vis_LCaseTerm(p);
    vut_freeMem(p);
}

int vis_LCaseError(vis_LCase* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vis_LCaseSetObject(vis_LCase* p, int objecttype, void* object)
{
    if (objecttype != VIS_GRIDFUN)
    {
        vis_lcaseimpl::fail(p, "vis_LCaseSetObject", SYS_ERROR_OBJECTTYPE, "objecttype= %d", objecttype);
        return;
    }
    p->gf = (vis_GridFun*)object;
}

void vis_LCaseGetObject(vis_LCase* p, int objecttype, void** object)
{
    if (objecttype != VIS_GRIDFUN)
    {
        vis_lcaseimpl::fail(p, "vis_LCaseGetObject", SYS_ERROR_OBJECTTYPE, "objecttype= %d", objecttype);
        return;
    }
    *object = p->gf;
}

void vis_LCaseSetParamd(vis_LCase* p, int type, double value)
{
    if (type != 1)
    {
        vis_lcaseimpl::fail(p, "vis_LCaseSetParamd", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    p->addfactor = value;
}

void vis_LCaseSetComplexMode(vis_LCase* p, int mode)
{
    p->complexmode = mode;
    if (mode == 3 || mode == 5)
        p->complexflag = 1;
    p->stride = mode == 5 ? 2 : 1;
}

void vis_LCaseGetComplexMode(vis_LCase* p, int* mode)
{
    *mode = p->complexmode;
}

void vis_LCaseGetComplex(vis_LCase* p, int* flag)
{
    *flag = p->complexflag;
}

void vis_LCaseSetId(vis_LCase* p, int id)
{
    p->lid = id;
}

void vis_LCaseGetId(vis_LCase* p, int* id)
{
    *id = p->lid;
}

void vis_LCaseSetName(vis_LCase* p, const char* name)
{
    if (!p->name)
    {
        p->name = (char*)vut_mallocMem(81);
        if (!p->name)
        {
            p->ierr = SYS_ERROR_MEMORY;
            return;
        }
    }
    strncpy(p->name, name, 80);
    p->name[80] = 0;
}

void vis_LCaseGetName(vis_LCase* p, char* name)
{
    strcpy(name, p->name ? p->name : "");
}

void vis_LCaseClear(vis_LCase* p)
{
    p->accelflag = 0;
    vis_LCaseClearConc(p, 0);
    vis_LCaseClearDist(p, 0);
    vis_LCaseClearElem(p, 0);
}

void vis_LCaseClearConc(vis_LCase* p, int type)
{
    /* the type indexes the tables */
    if (type < 0 || type > 6)
    {
        vis_lcaseimpl::fail(p, "vis_LCaseClearConc", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    if (type == 0)
        for (int t = 0; t < 6; t++)
            vis_lcaseimpl::clearConcType(p, t);
    else
    {
        vis_lcaseimpl::clearConcType(p, type - 1);
        if (type == 1 || type == 2)
            vis_lcaseimpl::keepForceMomentNodes(p, 2 - type);
    }
}

void vis_LCaseAnyLoad(vis_LCase* p, int* flag)
{
    int any = p->accelflag;
    for (int t = 0; t < 6; t++)
        any |= p->concmax[t] != 0;
    for (int t = 0; t < 10; t++)
        any |= p->facemax[t] != 0 || p->edgemax[t] != 0;
    for (int t = 0; t < 2; t++)
        any |= p->elemmax[t] != 0;
    *flag = any;
}

void vis_LCaseSetConcdv(vis_LCase* p, int index, int type, const double* values)
{
    const char* fn = "vis_LCaseSetConcdv";
    if (!vis_lcaseimpl::concOk(p, index, type, fn))
        return;
    vis_lcaseimpl::setConc(p, index, type, values, fn);
}

void vis_LCaseSetConc(vis_LCase* p, int index, int type, const float* values)
{
    const char* fn = "vis_LCaseSetConc";
    if (!vis_lcaseimpl::concOk(p, index, type, fn))
        return;
    double d[6];
    int m = vis_lcaseimpl::concComp[type - 1] * p->stride;
    for (int i = 0; i < m; i++)
        d[i] = values[i];
    vis_lcaseimpl::setConc(p, index, type, d, fn);
}

void vis_LCaseSetConcTId(vis_LCase* p, int index, int type, const int* tids)
{
    const char* fn = "vis_LCaseSetConcTId";
    if (!vis_lcaseimpl::concOk(p, index, type, fn))
        return;
    int t = type - 1, n = vis_lcaseimpl::concComp[t];
    vis_LCaseConcRec* r = (vis_LCaseConcRec*)vis_lcaseimpl::lookup(p->conc[t], index);
    if (!r)
    {
        p->ierr = SYS_ERROR_OPERATION;
        vut_reportError(fn, SYS_ERROR_OPERATION, "");
        return;
    }
    int mode = p->complexmode, s = p->stride;
    if (mode == 1 || mode == 5)
    {
        if (!r->tr)
            r->tr = vis_lcaseimpl::zeroed<int>(n);
        if (!r->tr)
            vis_lcaseimpl::memFail(p, fn);
        else
            for (int i = 0; i < n; i++)
                r->tr[i] = tids[i * s];
    }
    if (mode == 3 || mode == 5)
    {
        if (!r->ti)
            r->ti = vis_lcaseimpl::zeroed<int>(n);
        if (!r->ti)
            vis_lcaseimpl::memFail(p, fn);
        else
            for (int i = 0; i < n; i++)
                r->ti[i] = mode == 3 ? tids[i] : tids[2 * i + 1];
    }
    p->conctid[t]++;
}

void vis_LCaseConcdv(vis_LCase* p, int index, int type, double* values)
{
    if (!vis_lcaseimpl::concOk(p, index, type, "vis_LCaseConcdv"))
        return;
    vis_lcaseimpl::getConc(p, index, type, values);
}

void vis_LCaseConc(vis_LCase* p, int index, int type, float* values)
{
    if (!vis_lcaseimpl::concOk(p, index, type, "vis_LCaseConc"))
        return;
    double d[6];
    vis_lcaseimpl::getConc(p, index, type, d);
    int m = vis_lcaseimpl::concComp[type - 1] * p->stride;
    for (int i = 0; i < m; i++)
        values[i] = (float)d[i];
}

void vis_LCaseConcTId(vis_LCase* p, int index, int type, int* tids)
{
    if (!vis_lcaseimpl::concOk(p, index, type, "vis_LCaseConcTId"))
        return;
    int t = type - 1, n = vis_lcaseimpl::concComp[t], mode = p->complexmode, s = p->stride;
    for (int i = 0; i < n * s; i++)
        tids[i] = 0;
    vis_LCaseConcRec* r = (vis_LCaseConcRec*)vis_lcaseimpl::lookup(p->conc[t], index);
    if (!r)
        return;
    if ((mode == 1 || mode == 5) && r->tr)
        for (int i = 0; i < n; i++)
            tids[i * s] = r->tr[i];
    if (mode == 3 && r->ti)
        for (int i = 0; i < n; i++)
            tids[i] = r->ti[i];
    if (mode == 5 && r->ti)
        for (int i = 0; i < n; i++)
            tids[2 * i + 1] = r->ti[i];
}

namespace vis_lcaseimpl
{
void addConc(vis_LCase* p, int index, int type, const double* values, const char* name)
{
    double cur[6];
    getConc(p, index, type, cur);
    int m = concComp[type - 1] * p->stride;
    for (int i = 0; i < m; i++)
        cur[i] += values[i] * p->addfactor;
    setConc(p, index, type, cur, name);
}
} // namespace vis_lcaseimpl

void vis_LCaseAddConcdv(vis_LCase* p, int index, int type, const double* values)
{
    const char* fn = "vis_LCaseAddConcdv";
    if (!vis_lcaseimpl::concOk(p, index, type, fn))
        return;
    vis_lcaseimpl::addConc(p, index, type, values, fn);
}

void vis_LCaseAddConc(vis_LCase* p, int index, int type, const float* values)
{
    const char* fn = "vis_LCaseAddConc";
    if (!vis_lcaseimpl::concOk(p, index, type, fn))
        return;
    double d[6];
    int m = vis_lcaseimpl::concComp[type - 1] * p->stride;
    for (int i = 0; i < m; i++)
        d[i] = values[i];
    vis_lcaseimpl::addConc(p, index, type, d, fn);
}

void vis_LCaseConcNum(vis_LCase* p, int type, int* num)
{
    if (!vis_lcaseimpl::type7Ok(p, type, "vis_LCaseConcNum"))
        return;
    *num = 0;
    if (type == 7)
    {
        if (p->fm)
            vsy_IntHashCount(p->fm, num);
    }
    else if (p->conc[type - 1])
        vsy_HashTableCount(p->conc[type - 1], num);
}

void vis_LCaseConcMax(vis_LCase* p, int type, int* max)
{
    if (!vis_lcaseimpl::type7Ok(p, type, "vis_LCaseConcMax"))
        return;
    if (type == 7)
        *max = p->concmax[0] > p->concmax[1] ? p->concmax[0] : p->concmax[1];
    else
        *max = p->concmax[type - 1];
}

void vis_LCaseConcNumTId(vis_LCase* p, int type, int* num)
{
    if (!vis_lcaseimpl::type7Ok(p, type, "vis_LCaseConcNumTId"))
        return;
    *num = type == 7 ? p->conctid[0] + p->conctid[1] : p->conctid[type - 1];
}

void vis_LCaseConcInitIter(vis_LCase* p, int type)
{
    if (!vis_lcaseimpl::type7Ok(p, type, "vis_LCaseConcInitIter"))
        return;
    vis_LCaseIter* it = &p->iter[0];
    if (type != 7)
    {
        vis_lcaseimpl::startIter(it, p->conc[type - 1]);
        return;
    }
    if (it->keys)
        vut_freeMem(it->keys);
    it->keys = NULL;
    it->num = it->pos = 0;
    int n = 0;
    if (p->fm)
        vsy_IntHashCount(p->fm, &n);
    if (n == 0)
        return;
    it->keys = (int*)vut_mallocMem((uint64_t)n * sizeof(int));
    if (!it->keys)
        return;
    vsy_IntHashAllKeys(p->fm, it->keys);
    for (int i = 1; i < n; i++)
    {
        int k = it->keys[i], j = i - 1;
        for (; j >= 0 && it->keys[j] > k; j--)
            it->keys[j + 1] = it->keys[j];
        it->keys[j + 1] = k;
    }
    it->num = n;
}

void vis_LCaseConcNextIter(vis_LCase* p, int type, int* index)
{
    if (!vis_lcaseimpl::type7Ok(p, type, "vis_LCaseConcNextIter"))
        return;
    vis_lcaseimpl::nextIter(&p->iter[0], index);
}

void vis_LCaseConcFlag(vis_LCase* p, int index, int type, int* flag)
{
    const char* fn = "vis_LCaseConcFlag";
    if (index < 1)
    {
        vis_lcaseimpl::fail(p, fn, SYS_ERROR_VALUE, "index= %d", index);
        return;
    }
    if (!vis_lcaseimpl::type7Ok(p, type, fn))
        return;
    if (type == 7)
        *flag = vis_lcaseimpl::lookup(p->conc[0], index) || vis_lcaseimpl::lookup(p->conc[1], index);
    else
        *flag = vis_lcaseimpl::lookup(p->conc[type - 1], index) != NULL;
}

void vis_LCaseConcType(vis_LCase* p, int index, int* num, int* types)
{
    if (index < 1)
    {
        vis_lcaseimpl::fail(p, "vis_LCaseConcType", SYS_ERROR_VALUE, "index= %d", index);
        return;
    }
    *num = 0;
    for (int t = 0; t < 6; t++)
        if (vis_lcaseimpl::lookup(p->conc[t], index))
            types[(*num)++] = t + 1;
}

void vis_LCaseSetAcceldv(vis_LCase* p, const double grav[3], const double cent[3], const double w[3],
                         const double wdot[3])
{
    const double* v[4] = {grav, cent, w, wdot};
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < 3; i++)
            p->accel[k][i] = v[k][i];
    p->accelflag = 1;
}

void vis_LCaseSetAccel(vis_LCase* p, const float grav[3], const float cent[3], const float w[3],
                       const float wdot[3])
{
    const float* v[4] = {grav, cent, w, wdot};
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < 3; i++)
            p->accel[k][i] = v[k][i];
    p->accelflag = 1;
}

void vis_LCaseAcceldv(vis_LCase* p, double grav[3], double cent[3], double w[3], double wdot[3])
{
    double* v[4] = {grav, cent, w, wdot};
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < 3; i++)
            v[k][i] = p->accelflag ? p->accel[k][i] : 0.0;
}

void vis_LCaseAccel(vis_LCase* p, float grav[3], float cent[3], float w[3], float wdot[3])
{
    float* v[4] = {grav, cent, w, wdot};
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < 3; i++)
            v[k][i] = p->accelflag ? (float)p->accel[k][i] : 0.0f;
}

void vis_LCaseAccelFlag(vis_LCase* p, int* flag)
{
    *flag = p->accelflag;
}

void vis_LCaseClearAccel(vis_LCase* p)
{
    p->accelflag = 0;
}
