/* Load case: distributed and element loads, groups, adding and printing.
 * Work space is sized from each call: faces and edges have no node limit
 * of their own.
 */
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_lcase.h"
#include "vis_lcasepriv.h"
#include "vis_midside.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdio.h>
#include <string.h>

#include <vector>

namespace vis_lcasedistimpl
{
using vis_lcaseimpl::fail;
using vis_lcaseimpl::memFail;

const int MAXELEMNODE = 2197;

vsy_HashTable** tables(vis_LCase* p, int enttype)
{
    return enttype == 3 ? p->face : p->edge;
}

int* maxima(vis_LCase* p, int enttype)
{
    return enttype == 3 ? p->facemax : p->edgemax;
}

bool distOk(vis_LCase* p, int enttype, int index, int no, int type, const char* name)
{
    if (enttype != 2 && enttype != 3)
    {
        fail(p, name, SYS_ERROR_ENUM, "enttype= %d", enttype);
        return false;
    }
    if (type < 1 || type > 10)
    {
        fail(p, name, SYS_ERROR_ENUM, "type= %d", type);
        return false;
    }
    if (!p->gf)
    {
        fail(p, name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return false;
    }
    int nelem = 0;
    vis_GridFunNumber(p->gf, 4, &nelem);
    if (index < 1 || index > nelem)
    {
        fail(p, name, SYS_ERROR_VALUE, "index= %d", index);
        return false;
    }
    int nno = 0;
    vis_GridFunElemNum(p->gf, enttype, index, &nno);
    if (no < 1 || no > nno)
    {
        fail(p, name, SYS_ERROR_VALUE, "no= %d", no);
        return false;
    }
    return true;
}

bool elemOk(vis_LCase* p, int index, int type, const char* name)
{
    if (type != 1 && type != 2)
    {
        fail(p, name, SYS_ERROR_ENUM, "type= %d", type);
        return false;
    }
    if (!p->gf)
    {
        fail(p, name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return false;
    }
    int nelem = 0;
    vis_GridFunNumber(p->gf, 4, &nelem);
    if (index < 1 || index > nelem)
    {
        fail(p, name, SYS_ERROR_VALUE, "index= %d", index);
        return false;
    }
    int nn = 0;
    vis_GridFunNumElemNode(p->gf, index, &nn);
    if (nn > MAXELEMNODE)
    {
        fail(p, name, SYS_ERROR_OPERATION, "index= %d not volumetric", index);
        return false;
    }
    return true;
}

/* nodes of a face or edge by its topology */
int subNodes(vis_LCase* p, int enttype, int index, int no)
{
    int shape = 0, maxi = 0, maxj = 0, n = 0;
    vis_GridFunElemTopo(p->gf, enttype, index, no, &shape, &maxi, &maxj);
    vis_ElemNodeNum(shape, maxi, maxj, 0, &n);
    return n > 0 ? n : 0;
}

int elemNodes(vis_LCase* p, int index)
{
    int n = 0;
    vis_GridFunElemNum(p->gf, 1, index, &n);
    return n > 0 ? n : 0;
}

/* element-local node numbers of a face or edge */
std::vector<int> localNodes(vis_LCase* p, int enttype, int index, int no)
{
    int room = 0;
    vis_GridFunNumElemNode(p->gf, index, &room);
    int sub = subNodes(p, enttype, index, no);
    if (sub > room)
        room = sub;
    std::vector<int> ix((size_t)(room > 0 ? room : 1) + 1, 0);
    int nix = 0;
    vis_GridFunElemCnn(p->gf, enttype, index, no, &nix, ix.data());
    if (nix < 0 || nix > (int)ix.size())
        nix = 0;
    ix.resize((size_t)nix);
    return ix;
}

void freeHolder(vis_LCaseHolder* h)
{
    if (!h)
        return;
    if (h->vr)
        vut_freeMem(h->vr);
    if (h->vi)
        vut_freeMem(h->vi);
    vut_freeMem(h);
}

void freeEntry(void* q)
{
    vis_LCaseEntry* e = (vis_LCaseEntry*)q;
    if (!e)
        return;
    freeHolder(e->one);
    if (e->many)
    {
        for (int k = 0; k < e->count; k++)
            freeHolder(e->many[k]);
        vut_freeMem(e->many);
    }
    vut_freeMem(e);
}

void freeElemHolder(void* q)
{
    freeHolder((vis_LCaseHolder*)q);
}

vis_LCaseHolder* newHolder()
{
    vis_LCaseHolder* h = (vis_LCaseHolder*)vut_mallocMem(sizeof(vis_LCaseHolder));
    if (h)
        memset(h, 0, sizeof(*h));
    return h;
}

vis_LCaseHolder* findHolder(vis_LCase* p, int enttype, int index, int no, int type)
{
    vis_LCaseEntry* e = (vis_LCaseEntry*)vis_lcaseimpl::lookup(tables(p, enttype)[type - 1], index);
    if (!e)
        return NULL;
    if (e->count == 1)
        return e->one;
    if (!e->many || no < 1 || no > e->count)
        return NULL;
    return e->many[no - 1];
}

void storeValues(vis_LCase* p, vis_LCaseHolder* h, int nnode, int ncomp, const double* values,
                 const char* name)
{
    int mode = p->complexmode;
    bool selRe = mode == 1 || mode == 5, selIm = mode == 3 || mode == 5;
    if (!(h->nnode == 1 && h->ncomp == 1))
    {
        if (selRe && h->vr)
        {
            vut_freeMem(h->vr);
            h->vr = NULL;
        }
        if (selIm && h->vi)
        {
            vut_freeMem(h->vi);
            h->vi = NULL;
        }
    }
    h->nnode = (short)nnode;
    h->ncomp = (short)ncomp;
    if (nnode == 1 && ncomp == 1)
    {
        if (selRe)
            h->sr = values[0];
        if (mode == 3)
            h->si = values[0];
        if (mode == 5)
            h->si = values[1];
        return;
    }
    vis_lcaseimpl::putParts(p, nnode * ncomp, &h->vr, &h->vi, values, name);
}

void readValues(const vis_LCase* p, const vis_LCaseHolder* h, int n, int ncomp, double* out)
{
    int s = p->stride, mode = p->complexmode;
    int m = n * ncomp;
    for (int i = 0; i < m * s; i++)
        out[i] = 0;
    if (!h)
        return;
    if (h->nnode == 1 && h->ncomp == 1)
    {
        if (mode == 1 || mode == 5)
            out[0] = h->sr;
        if (mode == 3)
            out[0] = h->si;
        if (mode == 5)
            out[1] = h->si;
        return;
    }
    int have = h->nnode * h->ncomp;
    if (have > m)
        have = m;
    std::vector<double> tmp((size_t)have * s + 2, 0.0);
    vis_lcaseimpl::getParts(p, have, h->vr, h->vi, tmp.data());
    memcpy(out, tmp.data(), (size_t)have * s * sizeof(double));
}

void setDist(vis_LCase* p, int enttype, int index, int no, int type, const double* values,
             const char* name)
{
    int t = type - 1;
    int count = 0;
    vis_GridFunElemNum(p->gf, enttype, index, &count);
    vsy_HashTable** tab = tables(p, enttype);
    if (!tab[t])
    {
        tab[t] = vsy_HashTableBegin();
        if (!tab[t])
        {
            memFail(p, name);
            return;
        }
    }
    vis_LCaseEntry* e = (vis_LCaseEntry*)vis_lcaseimpl::lookup(tab[t], index);
    if (!e)
    {
        e = (vis_LCaseEntry*)vut_mallocMem(sizeof(vis_LCaseEntry));
        if (!e)
        {
            memFail(p, name);
            return;
        }
        e->count = count;
        e->one = NULL;
        e->many = NULL;
        vsy_HashTableInsert(tab[t], index, e);
    }
    vis_LCaseHolder* h;
    if (e->count == 1)
    {
        if (!e->one)
            e->one = newHolder();
        h = e->one;
    }
    else
    {
        /* the count is the element's when the entry was made */
        if (no > e->count)
        {
            fail(p, name, SYS_ERROR_VALUE, "no= %d", no);
            return;
        }
        if (!e->many)
        {
            e->many = (vis_LCaseHolder**)vut_mallocMem((uint64_t)e->count * sizeof(vis_LCaseHolder*));
            if (e->many)
                memset(e->many, 0, (size_t)e->count * sizeof(vis_LCaseHolder*));
        }
        if (!e->many)
        {
            memFail(p, name);
            return;
        }
        if (!e->many[no - 1])
            e->many[no - 1] = newHolder();
        h = e->many[no - 1];
    }
    if (!h)
    {
        memFail(p, name);
        return;
    }
    int* mx = maxima(p, enttype);
    if (index > mx[t])
        mx[t] = index;
    storeValues(p, h, subNodes(p, enttype, index, no), vis_lcaseimpl::distComp[t], values, name);
}

void getDist(vis_LCase* p, int enttype, int index, int no, int type, int layout, double* values)
{
    int t = type - 1, nc = vis_lcaseimpl::distComp[t], s = p->stride;
    std::vector<int> loc = localNodes(p, enttype, index, no);
    int n = (int)loc.size();
    vis_LCaseHolder* h = findHolder(p, enttype, index, no, type);
    if (!layout)
    {
        readValues(p, h, n, nc, values);
        return;
    }
    int ne = elemNodes(p, index);
    for (int i = 0; i < ne * nc * s; i++)
        values[i] = 0;
    std::vector<double> face((size_t)(n > 0 ? n : 1) * nc * s, 0.0);
    readValues(p, h, n, nc, face.data());
    if (h && h->nnode == 1 && h->ncomp == 1)
    {
        for (int i = 0; i < s; i++)
            values[i] = face[i];
        return;
    }
    int block = nc * s;
    for (int i = 0; i < n; i++)
        if (loc[i] >= 1 && loc[i] <= ne)
            memcpy(values + (size_t)(loc[i] - 1) * block, face.data() + (size_t)i * block,
                   (size_t)block * sizeof(double));
}

void setElem(vis_LCase* p, int index, int type, const double* values, const char* name)
{
    int t = type - 1;
    if (!p->elem[t])
    {
        p->elem[t] = vsy_HashTableBegin();
        if (!p->elem[t])
        {
            memFail(p, name);
            return;
        }
    }
    vis_LCaseHolder* h = (vis_LCaseHolder*)vis_lcaseimpl::lookup(p->elem[t], index);
    if (!h)
    {
        h = newHolder();
        if (!h)
        {
            memFail(p, name);
            return;
        }
        vsy_HashTableInsert(p->elem[t], index, h);
    }
    if (index > p->elemmax[t])
        p->elemmax[t] = index;
    storeValues(p, h, elemNodes(p, index), vis_lcaseimpl::elemComp[t], values, name);
}

void getElem(vis_LCase* p, int index, int type, double* values)
{
    int t = type - 1;
    vis_LCaseHolder* h = (vis_LCaseHolder*)vis_lcaseimpl::lookup(p->elem[t], index);
    readValues(p, h, elemNodes(p, index), vis_lcaseimpl::elemComp[t], values);
}

int topoNodes(vis_LCase* p, int index)
{
    int shape = 0, maxi = 0, maxj = 0, maxk = 0, n = 0;
    vis_GridFunTopology(p->gf, index, &shape, &maxi, &maxj, &maxk);
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &n);
    return n > 0 ? n : 0;
}

void setTId(vis_LCase* p, vis_LCaseHolder* h, int* count, const int* tids, const char* name)
{
    if (!h)
    {
        p->ierr = SYS_ERROR_OPERATION;
        vut_reportError(name, SYS_ERROR_OPERATION, "");
        return;
    }
    int mode = p->complexmode;
    if (mode == 1 || mode == 5)
        h->tr = tids[0];
    if (mode == 3)
        h->ti = tids[0];
    if (mode == 5)
        h->ti = tids[1];
    (*count)++;
}

void getTId(vis_LCase* p, vis_LCaseHolder* h, int* tids, const char* name)
{
    if (!h)
    {
        p->ierr = SYS_ERROR_OPERATION;
        vut_reportError(name, SYS_ERROR_OPERATION, "");
        return;
    }
    int mode = p->complexmode;
    tids[0] = 0;
    if (mode == 5)
        tids[1] = 0;
    if (mode == 1 || mode == 5)
        tids[0] = h->tr;
    if (mode == 3)
        tids[0] = h->ti;
    if (mode == 5)
        tids[1] = h->ti;
}

void clearTables(vsy_HashTable* h, void (*fn)(void*))
{
    if (!h)
        return;
    vsy_HashTableForEach(h, fn);
    vsy_HashTableClear(h);
}

/* the holders of an entry with their face or edge numbers */
int holders(vis_LCaseEntry* e, vis_LCaseHolder** out, int* nos, int room)
{
    int n = 0;
    if (e->count == 1)
    {
        if (e->one && room > 0)
        {
            out[0] = e->one;
            nos[0] = 1;
            n = 1;
        }
        return n;
    }
    if (!e->many)
        return 0;
    for (int k = 0; k < e->count && n < room; k++)
        if (e->many[k])
        {
            out[n] = e->many[k];
            nos[n++] = k + 1;
        }
    return n;
}
} // namespace vis_lcasedistimpl

void vis_LCaseSetDistdv(vis_LCase* p, int enttype, int index, int no, int type, const double* values)
{
    const char* fn = "vis_LCaseSetDistdv";
    if (!vis_lcasedistimpl::distOk(p, enttype, index, no, type, fn))
        return;
    vis_lcasedistimpl::setDist(p, enttype, index, no, type, values, fn);
}

void vis_LCaseSetDist(vis_LCase* p, int enttype, int index, int no, int type, const float* values)
{
    const char* fn = "vis_LCaseSetDist";
    if (!vis_lcasedistimpl::distOk(p, enttype, index, no, type, fn))
        return;
    size_t m = (size_t)vis_lcasedistimpl::subNodes(p, enttype, index, no) *
               vis_lcaseimpl::distComp[type - 1] * p->stride;
    std::vector<double> d(m + 2, 0.0);
    for (size_t i = 0; i < m; i++)
        d[i] = values[i];
    vis_lcasedistimpl::setDist(p, enttype, index, no, type, d.data(), fn);
}

void vis_LCaseDistdv(vis_LCase* p, int enttype, int index, int no, int type, int layout, double* values)
{
    if (!vis_lcasedistimpl::distOk(p, enttype, index, no, type, "vis_LCaseDistdv"))
        return;
    vis_lcasedistimpl::getDist(p, enttype, index, no, type, layout, values);
}

void vis_LCaseDist(vis_LCase* p, int enttype, int index, int no, int type, int layout, float* values)
{
    using namespace vis_lcasedistimpl;
    if (!distOk(p, enttype, index, no, type, "vis_LCaseDist"))
        return;
    int n = layout ? elemNodes(p, index) : (int)localNodes(p, enttype, index, no).size();
    size_t m = (size_t)n * vis_lcaseimpl::distComp[type - 1] * p->stride;
    std::vector<double> d(m + 2, 0.0);
    getDist(p, enttype, index, no, type, layout, d.data());
    for (size_t i = 0; i < m; i++)
        values[i] = (float)d[i];
}

namespace vis_lcasedistimpl
{
void addDist(vis_LCase* p, int enttype, int index, int no, int type, const double* add, const char* name)
{
    int n = subNodes(p, enttype, index, no);
    size_t m = (size_t)n * vis_lcaseimpl::distComp[type - 1] * p->stride;
    size_t read = (size_t)localNodes(p, enttype, index, no).size() * vis_lcaseimpl::distComp[type - 1] * p->stride;
    std::vector<double> cur((m > read ? m : read) + 2, 0.0);
    getDist(p, enttype, index, no, type, 0, cur.data());
    for (size_t i = 0; i < m; i++)
        cur[i] += add[i] * p->addfactor;
    setDist(p, enttype, index, no, type, cur.data(), name);
}
} // namespace vis_lcasedistimpl

void vis_LCaseAddDistdv(vis_LCase* p, int enttype, int index, int no, int type, const double* values)
{
    const char* fn = "vis_LCaseAddDistdv";
    if (!vis_lcasedistimpl::distOk(p, enttype, index, no, type, fn))
        return;
    vis_lcasedistimpl::addDist(p, enttype, index, no, type, values, fn);
}

void vis_LCaseAddDist(vis_LCase* p, int enttype, int index, int no, int type, const float* values)
{
    const char* fn = "vis_LCaseAddDist";
    if (!vis_lcasedistimpl::distOk(p, enttype, index, no, type, fn))
        return;
    size_t m = (size_t)vis_lcasedistimpl::subNodes(p, enttype, index, no) *
               vis_lcaseimpl::distComp[type - 1] * p->stride;
    std::vector<double> d(m + 2, 0.0);
    for (size_t i = 0; i < m; i++)
        d[i] = values[i];
    vis_lcasedistimpl::addDist(p, enttype, index, no, type, d.data(), fn);
}

void vis_LCaseAddDistCentdv(vis_LCase* p, int enttype, int index, int no, int type, const double* value)
{
    const char* fn = "vis_LCaseAddDistCentdv";
    if (!vis_lcasedistimpl::distOk(p, enttype, index, no, type, fn))
        return;
    int n = vis_lcasedistimpl::subNodes(p, enttype, index, no);
    int f = vis_lcaseimpl::distComp[type - 1] * p->stride;
    std::vector<double> spread((size_t)n * f + 2, 0.0);
    for (int i = 0; i < n * f; i++)
        spread[i] = value[i % f];
    vis_lcasedistimpl::addDist(p, enttype, index, no, type, spread.data(), fn);
}

void vis_LCaseAddDistCorndv(vis_LCase* p, int enttype, int index, int no, int type, const double* values)
{
    const char* fn = "vis_LCaseAddDistCorndv";
    if (!vis_lcasedistimpl::distOk(p, enttype, index, no, type, fn))
        return;
    int shape = 0, maxi = 0, maxj = 0, n = 0, c = 0;
    vis_GridFunElemTopo(p->gf, enttype, index, no, &shape, &maxi, &maxj);
    vis_ElemNodeNum(shape, maxi, maxj, 0, &n);
    if (n <= 0)
        return;
    int f = vis_lcaseimpl::distComp[type - 1] * p->stride;
    vis_ShapeCornerNum(shape, n, &c);
    if (c > n)
        c = n;
    std::vector<double> spread((size_t)n * f + 2, 0.0);
    if (shape == 1)
    {
        memcpy(spread.data(), values, (size_t)f * sizeof(double));
        memcpy(spread.data() + (size_t)(n - 1) * f, values + f, (size_t)f * sizeof(double));
    }
    else
        memcpy(spread.data(), values, (size_t)c * f * sizeof(double));
    if (maxi > 2)
        vis_ElemInterpMidside(shape, maxi, maxj, 0, f, spread.data());
    vis_lcasedistimpl::addDist(p, enttype, index, no, type, spread.data(), fn);
}

void vis_LCaseSetDistTId(vis_LCase* p, int enttype, int index, int no, int type, const int* tids)
{
    const char* fn = "vis_LCaseSetDistTId";
    if (!vis_lcasedistimpl::distOk(p, enttype, index, no, type, fn))
        return;
    vis_lcasedistimpl::setTId(p, vis_lcasedistimpl::findHolder(p, enttype, index, no, type), &p->disttid[type - 1],
                              tids, fn);
}

void vis_LCaseDistTId(vis_LCase* p, int enttype, int index, int no, int type, int* tids)
{
    const char* fn = "vis_LCaseDistTId";
    if (!vis_lcasedistimpl::distOk(p, enttype, index, no, type, fn))
        return;
    vis_lcasedistimpl::getTId(p, vis_lcasedistimpl::findHolder(p, enttype, index, no, type), tids, fn);
}

void vis_LCaseDistNumTId(vis_LCase* p, int type, int* num)
{
    if (type < 1 || type > 10)
    {
        vis_lcaseimpl::fail(p, "vis_LCaseDistNumTId", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    *num = p->disttid[type - 1];
}

void vis_LCaseDistMax(vis_LCase* p, int enttype, int type, int* max)
{
    if ((enttype != 2 && enttype != 3) || type < 1 || type > 10)
        return;
    *max = vis_lcasedistimpl::maxima(p, enttype)[type - 1];
}

void vis_LCaseDistNum(vis_LCase* p, int enttype, int type, int* num, int* nvalues)
{
    *num = 0;
    *nvalues = 0;
    if ((enttype != 2 && enttype != 3) || type < 1 || type > 10)
        return;
    vsy_HashTable* h = vis_lcasedistimpl::tables(p, enttype)[type - 1];
    int n = 0;
    int* keys = vis_lcaseimpl::sortedKeys(h, &n);
    for (int k = 0; k < n; k++)
    {
        vis_LCaseEntry* e = (vis_LCaseEntry*)vis_lcaseimpl::lookup(h, keys[k]);
        std::vector<vis_LCaseHolder*> hs((size_t)e->count + 1);
        std::vector<int> nos((size_t)e->count + 1);
        int m = vis_lcasedistimpl::holders(e, hs.data(), nos.data(), e->count + 1);
        for (int j = 0; j < m; j++)
        {
            (*num)++;
            *nvalues += hs[j]->ncomp * hs[j]->nnode;
        }
    }
    if (keys)
        vut_freeMem(keys);
}

void vis_LCaseDistInitIter(vis_LCase* p, int enttype, int type)
{
    if ((enttype != 2 && enttype != 3) || type < 1 || type > 10)
    {
        vis_lcaseimpl::startIter(&p->iter[1], NULL);
        return;
    }
    vis_lcaseimpl::startIter(&p->iter[1], vis_lcasedistimpl::tables(p, enttype)[type - 1]);
}

void vis_LCaseDistNextIter(vis_LCase* p, int enttype, int type, int* index)
{
    (void)enttype;
    (void)type;
    vis_lcaseimpl::nextIter(&p->iter[1], index);
}

void vis_LCaseDistFlag(vis_LCase* p, int enttype, int index, int type, int* mask)
{
    *mask = 0;
    if ((enttype != 2 && enttype != 3) || type < 1 || type > 10)
        return;
    vis_LCaseEntry* e =
        (vis_LCaseEntry*)vis_lcaseimpl::lookup(vis_lcasedistimpl::tables(p, enttype)[type - 1], index);
    if (!e)
        return;
    if (e->count == 1)
    {
        *mask = 1;
        return;
    }
    if (!e->many)
        return;
    for (int k = 0; k < e->count && k < 32; k++)
        if (e->many[k])
            *mask |= 1 << k;
}

void vis_LCaseDistType(vis_LCase* p, int enttype, int index, int no, int* num, int* types)
{
    *num = 0;
    if (enttype != 2 && enttype != 3)
        return;
    for (int t = 1; t <= 10; t++)
        if (vis_lcasedistimpl::findHolder(p, enttype, index, no, t))
            types[(*num)++] = t;
}

void vis_LCaseClearDist(vis_LCase* p, int type)
{
    if (type < 0 || type > 10)
    {
        vis_lcaseimpl::fail(p, "vis_LCaseClearDist", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    for (int t = 1; t <= 10; t++)
    {
        if (type != 0 && t != type)
            continue;
        vis_lcasedistimpl::clearTables(p->face[t - 1], vis_lcasedistimpl::freeEntry);
        vis_lcasedistimpl::clearTables(p->edge[t - 1], vis_lcasedistimpl::freeEntry);
        p->facemax[t - 1] = 0;
        p->edgemax[t - 1] = 0;
    }
}

void vis_LCaseSetElemdv(vis_LCase* p, int index, int type, const double* values)
{
    const char* fn = "vis_LCaseSetElemdv";
    if (!vis_lcasedistimpl::elemOk(p, index, type, fn))
        return;
    vis_lcasedistimpl::setElem(p, index, type, values, fn);
}

void vis_LCaseSetElem(vis_LCase* p, int index, int type, const float* values)
{
    const char* fn = "vis_LCaseSetElem";
    if (!vis_lcasedistimpl::elemOk(p, index, type, fn))
        return;
    int n = vis_lcasedistimpl::topoNodes(p, index);
    int e = vis_lcasedistimpl::elemNodes(p, index);
    size_t m = (size_t)n * vis_lcaseimpl::elemComp[type - 1] * p->stride;
    size_t room = (size_t)(e > n ? e : n) * vis_lcaseimpl::elemComp[type - 1] * p->stride;
    std::vector<double> d(room + 2, 0.0);
    for (size_t i = 0; i < m; i++)
        d[i] = values[i];
    vis_lcasedistimpl::setElem(p, index, type, d.data(), fn);
}

void vis_LCaseElemdv(vis_LCase* p, int index, int type, double* values)
{
    if (!vis_lcasedistimpl::elemOk(p, index, type, "vis_LCaseElemdv"))
        return;
    vis_lcasedistimpl::getElem(p, index, type, values);
}

void vis_LCaseElem(vis_LCase* p, int index, int type, float* values)
{
    if (!vis_lcasedistimpl::elemOk(p, index, type, "vis_LCaseElem"))
        return;
    size_t m = (size_t)vis_lcasedistimpl::elemNodes(p, index) * vis_lcaseimpl::elemComp[type - 1] * p->stride;
    std::vector<double> d(m + 2, 0.0);
    vis_lcasedistimpl::getElem(p, index, type, d.data());
    for (size_t i = 0; i < m; i++)
        values[i] = (float)d[i];
}

namespace vis_lcasedistimpl
{
void addElem(vis_LCase* p, int index, int type, const double* add, const char* name)
{
    int n = topoNodes(p, index), e = elemNodes(p, index);
    int f = vis_lcaseimpl::elemComp[type - 1] * p->stride;
    std::vector<double> cur((size_t)(e > n ? e : n) * f + 2, 0.0);
    getElem(p, index, type, cur.data());
    for (int i = 0; i < n * f; i++)
        cur[i] += add[i] * p->addfactor;
    setElem(p, index, type, cur.data(), name);
}
} // namespace vis_lcasedistimpl

void vis_LCaseAddElemdv(vis_LCase* p, int index, int type, const double* values)
{
    const char* fn = "vis_LCaseAddElemdv";
    if (!vis_lcasedistimpl::elemOk(p, index, type, fn))
        return;
    vis_lcasedistimpl::addElem(p, index, type, values, fn);
}

void vis_LCaseAddElem(vis_LCase* p, int index, int type, const float* values)
{
    const char* fn = "vis_LCaseAddElem";
    if (!vis_lcasedistimpl::elemOk(p, index, type, fn))
        return;
    int n = vis_lcasedistimpl::topoNodes(p, index);
    size_t m = (size_t)n * vis_lcaseimpl::elemComp[type - 1] * p->stride;
    std::vector<double> d(m + 2, 0.0);
    for (size_t i = 0; i < m; i++)
        d[i] = values[i];
    vis_lcasedistimpl::addElem(p, index, type, d.data(), fn);
}

void vis_LCaseSetElemTId(vis_LCase* p, int index, int type, const int* tids)
{
    const char* fn = "vis_LCaseSetElemTId";
    if (!vis_lcasedistimpl::elemOk(p, index, type, fn))
        return;
    vis_lcasedistimpl::setTId(p, (vis_LCaseHolder*)vis_lcaseimpl::lookup(p->elem[type - 1], index),
                              &p->elemtid[type - 1], tids, fn);
}

void vis_LCaseElemTId(vis_LCase* p, int index, int type, int* tids)
{
    const char* fn = "vis_LCaseElemTId";
    if (!vis_lcasedistimpl::elemOk(p, index, type, fn))
        return;
    vis_lcasedistimpl::getTId(p, (vis_LCaseHolder*)vis_lcaseimpl::lookup(p->elem[type - 1], index), tids, fn);
}

void vis_LCaseElemNumTId(vis_LCase* p, int type, int* num)
{
    if (type != 1 && type != 2)
    {
        vis_lcaseimpl::fail(p, "vis_LCaseElemNumTId", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    *num = p->elemtid[type - 1];
}

void vis_LCaseElemMax(vis_LCase* p, int type, int* max)
{
    if (type == 1 || type == 2)
        *max = p->elemmax[type - 1];
}

void vis_LCaseElemNum(vis_LCase* p, int type, int* num, int* nvalues)
{
    *num = 0;
    *nvalues = 0;
    if (type != 1 && type != 2)
        return;
    int n = 0;
    int* keys = vis_lcaseimpl::sortedKeys(p->elem[type - 1], &n);
    for (int k = 0; k < n; k++)
    {
        vis_LCaseHolder* h = (vis_LCaseHolder*)vis_lcaseimpl::lookup(p->elem[type - 1], keys[k]);
        (*num)++;
        *nvalues += h->ncomp * h->nnode;
    }
    if (keys)
        vut_freeMem(keys);
}

void vis_LCaseElemInitIter(vis_LCase* p, int type)
{
    vis_lcaseimpl::startIter(&p->iter[2], (type == 1 || type == 2) ? p->elem[type - 1] : NULL);
}

void vis_LCaseElemNextIter(vis_LCase* p, int type, int* index)
{
    (void)type;
    vis_lcaseimpl::nextIter(&p->iter[2], index);
}

void vis_LCaseElemFlag(vis_LCase* p, int index, int type, int* flag)
{
    *flag = (type == 1 || type == 2) && vis_lcaseimpl::lookup(p->elem[type - 1], index) != NULL;
}

void vis_LCaseElemType(vis_LCase* p, int index, int* num, int* types)
{
    *num = 0;
    for (int t = 1; t <= 2; t++)
        if (vis_lcaseimpl::lookup(p->elem[t - 1], index))
            types[(*num)++] = t;
}

void vis_LCaseClearElem(vis_LCase* p, int type)
{
    if (type < 0 || type > 2)
    {
        vis_lcaseimpl::fail(p, "vis_LCaseClearElem", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    for (int t = 1; t <= 2; t++)
    {
        if (type != 0 && t != type)
            continue;
        vis_lcasedistimpl::clearTables(p->elem[t - 1], vis_lcasedistimpl::freeElemHolder);
        p->elemmax[t - 1] = 0;
    }
}

namespace vis_lcasedistimpl
{
bool groupOk(vis_LCase* p, vis_Group* in, int parent, int child, const char* name)
{
    if (!in || (in->enttype == parent && (child < 0 || in->subtype == child)))
        return true;
    p->ierr = SYS_ERROR_VALUE;
    vut_reportError(name, SYS_ERROR_VALUE, "");
    return false;
}

void flagKeys(vsy_HashTable* h, vis_Group* in, vis_Group* out)
{
    int n = 0;
    int* keys = vis_lcaseimpl::sortedKeys(h, &n);
    for (int k = 0; k < n; k++)
        if (!in || vis_GroupTestIndex(in, keys[k]))
            vis_GroupSetIndex(out, keys[k], 1);
    if (keys)
        vut_freeMem(keys);
}

void entityGroup(vis_LCase* p, int enttype, vis_Group* in, vis_Group* out)
{
    for (int t = 0; t < 10; t++)
    {
        vsy_HashTable* h = tables(p, enttype)[t];
        int n = 0;
        int* keys = vis_lcaseimpl::sortedKeys(h, &n);
        for (int k = 0; k < n; k++)
        {
            if (in && !vis_GroupTestIndex(in, keys[k]))
                continue;
            int mask = 0;
            vis_LCaseDistFlag(p, enttype, keys[k], t + 1, &mask);
            int present = 0;
            vis_GroupGetIndex(out, keys[k], &present);
            present |= mask;
            if (present)
                vis_GroupSetIndex(out, keys[k], present);
        }
        if (keys)
            vut_freeMem(keys);
    }
}
} // namespace vis_lcasedistimpl

void vis_LCaseNodeGroup(vis_LCase* p, vis_Group* in, vis_Group* out)
{
    if (!vis_lcasedistimpl::groupOk(p, in, 1, -1, "vis_LCaseNodeGroup"))
        return;
    for (int t = 0; t < 6; t++)
        vis_lcasedistimpl::flagKeys(p->conc[t], in, out);
}

void vis_LCaseElemGroup(vis_LCase* p, vis_Group* in, vis_Group* out)
{
    if (!vis_lcasedistimpl::groupOk(p, in, 4, -1, "vis_LCaseElemGroup"))
        return;
    for (int t = 0; t < 2; t++)
        vis_lcasedistimpl::flagKeys(p->elem[t], in, out);
}

void vis_LCaseFaceGroup(vis_LCase* p, vis_Group* in, vis_Group* out)
{
    if (!vis_lcasedistimpl::groupOk(p, in, 4, 3, "vis_LCaseFaceGroup"))
        return;
    vis_lcasedistimpl::entityGroup(p, 3, in, out);
}

void vis_LCaseEdgeGroup(vis_LCase* p, vis_Group* in, vis_Group* out)
{
    if (!vis_lcasedistimpl::groupOk(p, in, 4, 2, "vis_LCaseEdgeGroup"))
        return;
    vis_lcasedistimpl::entityGroup(p, 2, in, out);
}

void vis_LCaseAdd(vis_LCase* p, vis_LCase* other)
{
    using namespace vis_lcasedistimpl;
    for (int t = 1; t <= 6; t++)
    {
        int n = 0;
        int* keys = vis_lcaseimpl::sortedKeys(other->conc[t - 1], &n);
        for (int k = 0; k < n; k++)
        {
            double v[6];
            vis_LCaseConcdv(other, keys[k], t, v);
            vis_LCaseAddConcdv(p, keys[k], t, v);
        }
        if (keys)
            vut_freeMem(keys);
    }
    for (int enttype = 3; enttype >= 2; enttype--)
        for (int t = 1; t <= 10; t++)
        {
            vsy_HashTable* h = tables(other, enttype)[t - 1];
            int n = 0;
            int* keys = vis_lcaseimpl::sortedKeys(h, &n);
            for (int k = 0; k < n; k++)
            {
                vis_LCaseEntry* e = (vis_LCaseEntry*)vis_lcaseimpl::lookup(h, keys[k]);
                std::vector<vis_LCaseHolder*> hs((size_t)e->count + 1);
                std::vector<int> nos((size_t)e->count + 1);
                int m = holders(e, hs.data(), nos.data(), e->count + 1);
                for (int j = 0; j < m; j++)
                {
                    if (!other->gf)
                        break;
                    size_t room = (size_t)(localNodes(other, enttype, keys[k], nos[j]).size() +
                                           subNodes(other, enttype, keys[k], nos[j]) + 1) *
                                  vis_lcaseimpl::distComp[t - 1] * 2;
                    std::vector<double> v(room, 0.0);
                    vis_LCaseDistdv(other, enttype, keys[k], nos[j], t, 0, v.data());
                    vis_LCaseAddDistdv(p, enttype, keys[k], nos[j], t, v.data());
                }
            }
            if (keys)
                vut_freeMem(keys);
        }
    for (int t = 1; t <= 2; t++)
    {
        int n = 0;
        int* keys = vis_lcaseimpl::sortedKeys(other->elem[t - 1], &n);
        for (int k = 0; k < n && other->gf; k++)
        {
            size_t room = (size_t)(elemNodes(other, keys[k]) + topoNodes(other, keys[k]) + 1) *
                          vis_lcaseimpl::elemComp[t - 1] * 2;
            std::vector<double> v(room, 0.0);
            vis_LCaseElemdv(other, keys[k], t, v.data());
            vis_LCaseAddElemdv(p, keys[k], t, v.data());
        }
        if (keys)
            vut_freeMem(keys);
    }
    if (other->accelflag)
    {
        double g[3], w[3], wd[3];
        for (int i = 0; i < 3; i++)
        {
            g[i] = other->accel[0][i] * p->addfactor;
            w[i] = other->accel[2][i] * p->addfactor;
            wd[i] = other->accel[3][i] * p->addfactor;
        }
        vis_LCaseSetAcceldv(p, g, other->accel[1], w, wd);
    }
}

namespace vis_lcasedistimpl
{
/* real value lines; NULL prints no line */
const char* const concLabel[6] = {" force ", " moment ", " heat  ", " temp  ", " scalar", " vector"};
const char* const faceLabel[10] = {" traction",  " pressure", NULL,      NULL,      " heat flux", " heat convection",
                                   " distributed moment", " scalar", " vector", " heat radiation"};
const char* const edgeLabel[10] = {" traction",          " pressure",          " tangent force",
                                   " tangent moment",    " heat flux",         " heat convection",
                                   " distributed moment", " distributed scalar", " distributed vector",
                                   " heat radiation"};
const bool faceComplex[10] = {true, true, false, false, false, false, true, false, false, false};
const bool edgeComplex[10] = {false, false, false, true, false, false, false, false, false, false};

void valueLine(FILE* f, const char* label, bool complexForm, int stride, int nc, const double* v)
{
    if (!label)
        return;
    fputs(label, f);
    for (int c = 0; c < nc; c++)
    {
        if (complexForm && stride == 2)
            fprintf(f, " %f %f(i)", v[2 * c], v[2 * c + 1]);
        else
            fprintf(f, " %f", v[c * stride]);
    }
    fputs("\n", f);
}

void tidLine(FILE* f, bool complex, int nc, const int* t)
{
    fputs(" tid ", f);
    for (int c = 0; c < nc; c++)
    {
        if (complex)
            fprintf(f, " %d %d(i)", t[2 * c], t[2 * c + 1]);
        else
            fprintf(f, " %d", t[c]);
    }
    fputs("\n", f);
}
} // namespace vis_lcasedistimpl

void vis_LCasePrint(vis_LCase* p)
{
    using namespace vis_lcasedistimpl;
    FILE* f = vut_getErrorFile();
    if (!f)
        f = stdout;
    int saved = p->complexmode;
    bool cx = p->complexflag != 0;
    if (cx)
        vis_LCaseSetComplexMode(p, 5);
    int s = p->stride;
    fprintf(f, "\n LCase Object:\n");
    fprintf(f, " ierr       = %d\n", p->ierr);
    fprintf(f, " lid        = %d\n", p->lid);
    if (p->name)
        fprintf(f, " name     = %s\n", p->name);
    else
        fprintf(f, " name     = NULL\n");
    fprintf(f, " Concentrated Loads:\n");
    for (int t = 1; t <= 6; t++)
    {
        if (!p->conc[t - 1])
            continue;
        vsy_HashTableInitIter(p->conc[t - 1]);
        for (;;)
        {
            int key;
            void* v;
            vsy_HashTableNextIter(p->conc[t - 1], &key, &v);
            if (!v)
                break;
            int nc = vis_lcaseimpl::concComp[t - 1];
            double val[6];
            vis_lcaseimpl::getParts(p, nc, ((vis_LCaseConcRec*)v)->vr, ((vis_LCaseConcRec*)v)->vi, val);
            fprintf(f, "index,type %d %d\n", key, t);
            valueLine(f, concLabel[t - 1], true, s, nc, val);
            if (p->conctid[t - 1])
            {
                int tid[6];
                vis_LCaseConcTId(p, key, t, tid);
                tidLine(f, cx, nc, tid);
            }
        }
    }
    for (int enttype = 3; enttype >= 2; enttype--)
    {
        fprintf(f, enttype == 3 ? " Face Loads:\n" : " Edge Loads:\n");
        for (int t = 1; t <= 10; t++)
        {
            vsy_HashTable* h = tables(p, enttype)[t - 1];
            int n = 0;
            int* keys = vis_lcaseimpl::sortedKeys(h, &n);
            int nc = vis_lcaseimpl::distComp[t - 1];
            for (int k = 0; k < n && p->gf; k++)
            {
                vis_LCaseEntry* e = (vis_LCaseEntry*)vis_lcaseimpl::lookup(h, keys[k]);
                std::vector<vis_LCaseHolder*> hs((size_t)e->count + 1);
                std::vector<int> nos((size_t)e->count + 1);
                int m = holders(e, hs.data(), nos.data(), e->count + 1);
                for (int j = 0; j < m; j++)
                {
                    int nn = (int)localNodes(p, enttype, keys[k], nos[j]).size();
                    std::vector<double> v((size_t)(nn + 1) * nc * s, 0.0);
                    getDist(p, enttype, keys[k], nos[j], t, 0, v.data());
                    fprintf(f, enttype == 3 ? "index,face,type %d %d %d\n" : "index,edge,type %d %d %d\n", keys[k],
                            nos[j], t);
                    const char* label = enttype == 3 ? faceLabel[t - 1] : edgeLabel[t - 1];
                    bool cf = enttype == 3 ? faceComplex[t - 1] : edgeComplex[t - 1];
                    for (int i = 0; i < nn; i++)
                        valueLine(f, label, cf, s, nc, v.data() + (size_t)i * nc * s);
                    if (p->disttid[t - 1])
                    {
                        int tid[2] = {0, 0};
                        getTId(p, hs[j], tid, "vis_LCasePrint");
                        tidLine(f, cx, 1, tid);
                    }
                }
            }
            if (keys)
                vut_freeMem(keys);
        }
    }
    fprintf(f, " Element Loads:\n");
    for (int t = 1; t <= 2; t++)
    {
        int n = 0;
        int* keys = vis_lcaseimpl::sortedKeys(p->elem[t - 1], &n);
        int nc = vis_lcaseimpl::elemComp[t - 1];
        for (int k = 0; k < n && p->gf; k++)
        {
            int nn = elemNodes(p, keys[k]);
            std::vector<double> v((size_t)(nn + 1) * nc * s, 0.0);
            getElem(p, keys[k], t, v.data());
            fprintf(f, "index,type %d %d\n", keys[k], t);
            for (int i = 0; i < nn; i++)
                valueLine(f, t == 1 ? " acclelem" : " heatelem", true, s, nc, v.data() + (size_t)i * nc * s);
            if (p->elemtid[t - 1])
            {
                int tid[2] = {0, 0};
                getTId(p, (vis_LCaseHolder*)vis_lcaseimpl::lookup(p->elem[t - 1], keys[k]), tid, "vis_LCasePrint");
                tidLine(f, cx, 1, tid);
            }
        }
        if (keys)
            vut_freeMem(keys);
    }
    if (p->accelflag)
    {
        const char* lab[4] = {" grav %f %f %f\n", " cent %f %f %f\n", " w    %f %f %f\n", " wdot %f %f %f\n"};
        for (int k = 0; k < 4; k++)
            fprintf(f, lab[k], p->accel[k][0], p->accel[k][1], p->accel[k][2]);
    }
    vis_LCaseSetComplexMode(p, saved);
    fflush(f);
}
