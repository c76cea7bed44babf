#include "vis_connect.h"
#include "vis_connect_impl.h"

#include "vis_assoc.h"
#include "vis_chash.h"
#include "vis_connectgroup.h"
#include "vis_connectgroup_impl.h"
#include "vis_elemdat.h"
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vsy_bitvec.h"
#include "vsy_cvect.h"
#include "vsy_heap.h"
#include "vsy_hugepage.h"
#include "vsy_vector.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

namespace vis_connectimpl
{
/* the kit's free reports a null block; absent arrays are routine here */
void vis_release(void* p)
{
    if (p)
        vut_freeMem(p);
}

const int BLOCKSHIFT = 16;
const int BLOCKSIZE = 1 << BLOCKSHIFT;
/* a polygon edge table and a polyhedron's 16-bit face positions bound these */
const int MAXPOLYEDGE = 4096;
const int MAXPOLYFACE = 32767;
const int MAXPOLYLENGTH = 32767;

void fail(vis_Connect* c, const char* name, int code, const char* text)
{
    c->ierr = code;
    vut_reportError(name, code, text);
}

void failInt(vis_Connect* c, const char* name, int code, const char* fmt, int v)
{
    char msg[80];
    snprintf(msg, sizeof msg, fmt, v);
    fail(c, name, code, msg);
}

/* Queries report a bad argument but leave the mesh's code alone. */
void noteInt(const char* name, int code, const char* fmt, int v)
{
    char msg[80];
    snprintf(msg, sizeof msg, fmt, v);
    vut_reportError(name, code, msg);
}

void noteInt2(const char* name, int code, const char* fmt, int v1, int v2)
{
    char msg[80];
    snprintf(msg, sizeof msg, fmt, v1, v2);
    vut_reportError(name, code, msg);
}

/* asked on every query: inline */
inline void* slot(vis_Connect* c, int k)
{
    return c->gridfun ? (void*)c->gridfun->fn[k] : NULL;
}

template <class T> bool resize(T** p, int64_t n)
{
    T* q = (T*)vut_reallocMem(*p, (uint64_t)(n > 0 ? n : 1) * sizeof(T));
    if (!q)
        return false;
    *p = q;
    return true;
}

template <class T> T* allocZero(int64_t n)
{
    T* p = (T*)vut_mallocMem((uint64_t)(n > 0 ? n : 1) * sizeof(T));
    if (p)
        memset(p, 0, (size_t)(n > 0 ? n : 1) * sizeof(T));
    return p;
}

/* the kit's growth rule for a request of n places above capacity cap */
int grownCapacity(int cap, int n)
{
    int64_t m = n > 10000 ? n : 10000;
    int64_t g = 2 * m < m + 50000 ? 2 * m : m + 50000;
    int64_t t = (int64_t)(1.1 * cap);
    if (t > g)
        g = t;
    if (g < n)
        g = n;
    return g > INT_MAX ? INT_MAX : (int)g;
}

void freeKernelTables(vis_Connect* c);

/* The append run lengthens its block (blklng) alone: the block starts
   after it and the total length catch up here, before anything reads or
   changes them. The run goes on. */
inline void settleRun(vis_Connect* c)
{
    if (!c->fastlimit)
        return;
    const int d = c->blklng[c->fastblk] - c->fastlng;
    if (d == 0)
        return;
    for (int k = c->fastblk + 1; k <= c->numblk; k++)
        c->blkstart[k] += d;
    c->totlng += d;
    c->fastlng += d;
}

/* What the run has lengthened its block by since blkstart and totlng were
   last brought up to it: queries add it rather than settle, so that a
   mesh asked from several threads is only read */
inline int64_t runPending(const vis_Connect* c)
{
    return c->fastlimit ? (int64_t)c->blklng[c->fastblk] - c->fastlng : 0;
}

/* The run's last element waits for its nodes with its places not
   written (fastplace): they are zeroed here, before anything reads them or
   the run moves on, unless the nodes came first. 8 places, as the run
   keeps room for. */
inline void settleNodes(vis_Connect* c)
{
    if (int* p = c->fastplace)
    {
        static const int zeros[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        memcpy(p, zeros, sizeof zeros);
        c->fastplace = NULL;
    }
}

/* The append run ends: the next element takes the general path, and no
   node places are remembered. Called wherever connectivity blocks are made,
   moved, shrunk or freed, and where the mode or the counts change. */
inline void dropFast(vis_Connect* c)
{
    settleNodes(c);
    settleRun(c);
    c->fastlimit = 0;
}

/* called for every element set: most often there is nothing to free */
inline void freeKernel(vis_Connect* c)
{
    if (!c->nodeelem && !c->nodeelempntr && !c->nodeelemsize && !c->polyface &&
        !c->polyfacepntr)
    {
        c->kernnode = 0;
        c->maxnodeelem = 0;
        return;
    }
    freeKernelTables(c);
}

void freeKernelTables(vis_Connect* c)
{
    vis_release(c->nodeelem);
    vis_release(c->nodeelempntr);
    vis_release(c->nodeelemsize);
    vis_release(c->polyface);
    vis_release(c->polyfacepntr);
    c->nodeelem = NULL;
    c->nodeelempntr = NULL;
    c->nodeelemsize = NULL;
    c->polyface = NULL;
    c->polyfacepntr = NULL;
    c->kernnode = 0;
    c->maxnodeelem = 0;
}

void freeNodeUse(vis_Connect* c)
{
    vsy_BitVecEnd(c->nodeuse);
    vsy_HeapIndEnd(c->nodefree);
    c->nodeuse = NULL;
    c->nodefree = NULL;
}

void freeDynamic(vis_Connect* c)
{
    freeNodeUse(c);
    if (c->elemuse)
        vsy_BitVecEnd(c->elemuse);
    if (c->elemfree)
        vsy_HeapIndEnd(c->elemfree);
    if (c->elemnode)
        vsy_CVectEnd(c->elemnode);
    if (c->nodeelemv)
        vsy_CVectEnd(c->nodeelemv);
    c->elemuse = NULL;
    c->elemfree = NULL;
    c->elemnode = NULL;
    c->nodeelemv = NULL;
}

/* in the dynamic mode a node is in use once it has coordinates */
void markNode(vis_Connect* c, int id)
{
    if (c->mode != 1)
        return;
    if (!c->nodeuse)
    {
        c->nodeuse = vsy_BitVecBegin();
        vsy_BitVecDef(c->nodeuse, 10);
        c->nodefree = vsy_HeapIndBegin();
        vsy_HeapIndDef(c->nodefree, 10, 0);
    }
    vsy_BitVecSet(c->nodeuse, id, 1);
}

void clear(vis_Connect* c)
{
    dropFast(c);
    freeKernel(c);
    vis_release(c->elemshap);
    vis_release(c->elemmaxi);
    vis_release(c->elemmaxj);
    vis_release(c->elemmaxk);
    vis_release(c->elnosize);
    vis_release(c->elempos);
    for (int b = 0; b < c->numblk; b++)
        vis_release(c->elnoix[b]);
    vis_release(c->elnoix);
    vis_release(c->blkcap);
    vis_release(c->blklng);
    vis_release(c->blkstart);
    c->elemshap = NULL;
    c->elemmaxi = NULL;
    c->elemmaxj = NULL;
    c->elemmaxk = NULL;
    c->elnosize = NULL;
    c->elempos = NULL;
    c->elnoix = NULL;
    c->blkcap = NULL;
    c->blklng = NULL;
    c->blkstart = NULL;
    c->numblk = 0;
    c->totcap = 0;
    c->totlng = 0;
    c->elemheld = 0;
    for (int b = c->carena ? c->carenablk : 0; b < c->numcblk; b++)
    {
        if (c->coords)
            vis_release(c->coords[b]);
        if (c->coordd)
            vis_release(c->coordd[b]);
    }
    vis_release(c->carena);
    c->carena = NULL;
    c->carenablk = 0;
    vis_release(c->coords);
    vis_release(c->coordd);
    c->coords = NULL;
    c->coordd = NULL;
    c->numcblk = 0;
    vis_release(c->eipsize);
    vis_release(c->eipind);
    c->eipsize = NULL;
    c->eipind = NULL;
    c->eipvalid = 0;
    c->lngeip = 0;
    vis_release(c->work1);
    vis_release(c->work2);
    c->work1 = NULL;
    c->work2 = NULL;
    c->workcap = 0;
    for (int t = 0; t < 45; t++)
    {
        vis_AssocEnd(c->nodeassoc[t]);
        vis_AssocEnd(c->elemassoc[t]);
        vis_CHashEnd(c->edgeassoc[t]);
        vis_CHashEnd(c->faceassoc[t]);
        c->nodeassoc[t] = NULL;
        c->elemassoc[t] = NULL;
        c->edgeassoc[t] = NULL;
        c->faceassoc[t] = NULL;
    }
    freeDynamic(c);
    c->gennode = 1;
    c->genelem = 1;
    c->numelem = 0;
    c->numface = 0;
    c->numedge = 0;
    c->numnode = 0;
    c->maxelemnode = 0;
    c->maxnodeelem = 0;
    c->nodecap = 0;
    c->cfill = 0;
}

/* Takes over a table's pending error as the mesh's. */
void takeAssocError(vis_Connect* c, vis_Assoc* a)
{
    int e = vis_AssocError(a);
    if (e)
        c->ierr = e;
}

vis_Assoc* assocTable(vis_Connect*, vis_Assoc** tab, int type)
{
    if (!tab[type])
        tab[type] = vis_AssocBegin();
    return tab[type];
}

void assocRun(vis_Assoc* a, int first, int last, int aid);

void setNodeZero(vis_Connect* c, int id)
{
    vis_Assoc* a = assocTable(c, c->nodeassoc, 0);
    vis_AssocSet(a, id, 1);
    takeAssocError(c, a);
}

/* ---- coordinates ---- */

bool hasCoords(const vis_Connect* c)
{
    return c->pre == 2 ? c->coords != NULL : c->coordd != NULL;
}

bool allocBlockTable(vis_Connect* c, int nblk)
{
    if (c->pre == 2)
    {
        c->coords = allocZero<float*>(nblk);
        return c->coords != NULL;
    }
    c->coordd = allocZero<double*>(nblk);
    return c->coordd != NULL;
}

/* a block of csize nodes, not initialised: readNode reads no place above
   cfill, and fillTo zeroes skipped places before anything is set past them */
bool allocBlock(vis_Connect* c, int b)
{
    uint64_t n = 3 * (uint64_t)c->csize;
    if (c->pre == 2)
    {
        c->coords[b] = (float*)vut_mallocMem(n * sizeof(float));
        return c->coords[b] != NULL;
    }
    c->coordd[b] = (double*)vut_mallocMem(n * sizeof(double));
    return c->coordd[b] != NULL;
}

/* A mesh declared with more nodes than one block holds gets its blocks
   for the declared nodes at once, in one allocation of whole blocks whose
   memory the system may back with large pages: filling millions of
   coordinates then costs a few page faults instead of one per page.
   False leaves the mesh without blocks, to the one-by-one path. */
bool allocArena(vis_Connect* c)
{
    const int64_t full = (int64_t)1 << 16;
    /* a declared count is a promise of the caller, not memory in use: past
       16M nodes the blocks come one by one, as the nodes do */
    if (c->defnode <= full || c->defnode > ((int64_t)1 << 24) || c->carena)
        return false;
    const int nblk = (int)((c->defnode + full - 1) / full);
    const uint64_t unit = c->pre == 2 ? sizeof(float) : sizeof(double);
    const uint64_t blockBytes = 3 * (uint64_t)full * unit;
    const uint64_t align = (uint64_t)2 << 20;
    unsigned char* raw = (unsigned char*)vut_mallocMem(nblk * blockBytes + align);
    if (!raw)
        return false;
    if (!allocBlockTable(c, nblk))
    {
        vut_freeMem(raw);
        return false;
    }
    unsigned char* start = (unsigned char*)(((uintptr_t)raw + align - 1) & ~(uintptr_t)(align - 1));
    /* only advice: without large pages the blocks work the same */
    vsy_AdviseHugePages(start, (size_t)(nblk * blockBytes));
    for (int b = 0; b < nblk; b++)
    {
        if (c->pre == 2)
            c->coords[b] = (float*)(start + b * blockBytes);
        else
            c->coordd[b] = (double*)(start + b * blockBytes);
    }
    c->carena = raw;
    c->carenablk = nblk;
    c->cshift = 16;
    c->csize = (int)full;
    c->numcblk = nblk;
    c->nodecap = (int)((int64_t)nblk * full > INT_MAX ? INT_MAX : (int64_t)nblk * full);
    return true;
}

bool growCoords(vis_Connect* c, int id)
{
    if (c->cshift < 16)
    {
        int s = c->cshift;
        while (((id - 1) >> s) != 0 && s < 16)
            s++;
        int newsize = 1 << s;
        uint64_t newn = 3 * (uint64_t)newsize;
        bool ok = c->pre == 2 ? resize(&c->coords[0], (int64_t)newn) : resize(&c->coordd[0], (int64_t)newn);
        if (!ok)
        {
            fail(c, "vis_Connect_ResizeCoords", SYS_ERROR_MEMORY, "");
            return false;
        }
        c->cshift = s;
        c->csize = newsize;
        c->nodecap = newsize;
    }
    int k = (id - 1) >> c->cshift;
    if (k < c->numcblk)
        return true;
    bool ok = c->pre == 2 ? resize(&c->coords, k + 1) : resize(&c->coordd, k + 1);
    if (!ok)
    {
        fail(c, "vis_Connect_ReallocCoords", SYS_ERROR_MEMORY, "");
        return false;
    }
    /* places are filled as nodes are set (fillTo): a mesh read in node
       order writes each place once, without zeroing it first */
    for (int b = c->numcblk; b <= k; b++)
    {
        if (!allocBlock(c, b))
        {
            c->numcblk = b;
            c->nodecap = b * c->csize;
            fail(c, "vis_Connect_ReallocCoords", SYS_ERROR_MEMORY, "");
            return false;
        }
    }
    c->numcblk = k + 1;
    c->nodecap = (k + 1) * c->csize;
    return true;
}

/* Zeroes the places of the nodes between the filled ones and id, which the
   caller sets next: a node skipped over reads as the origin. */
void fillTo(vis_Connect* c, int id)
{
    for (int n = c->cfill + 1; n < id; n++)
    {
        int b = (n - 1) >> c->cshift;
        int p = 3 * ((n - 1) - (b << c->cshift));
        if (c->pre == 2)
            memset(c->coords[b] + p, 0, 3 * sizeof(float));
        else
            memset(c->coordd[b] + p, 0, 3 * sizeof(double));
    }
    if (id > c->cfill)
        c->cfill = id;
}

/* nodes past the capacity, never set or without storage read as the origin */
void readNode(const vis_Connect* c, int id, double x[3])
{
    x[0] = x[1] = x[2] = 0.;
    const void* at = vis_ConnectCoordsPlace(c, id);
    if (!at)
        return;
    for (int j = 0; j < 3; j++)
        x[j] = c->pre == 2 ? (double)((const float*)at)[j] : ((const double*)at)[j];
}

bool nodeListOk(vis_Connect* c, int nix, const int* ix, const char* name)
{
    if (nix < 1)
    {
        noteInt(name, SYS_ERROR_VALUE, "nix= %d", nix);
        return false;
    }
    for (int i = 0; i < nix; i++)
    {
        if (ix[i] < 1 || ix[i] > c->numnode)
        {
            noteInt2(name, SYS_ERROR_VALUE, "ix[%d]= %d", i, ix[i]);
            return false;
        }
    }
    return true;
}

/* ---- elements ---- */

/* the solids, whose faces and edges come from the shape's tables alone */
inline bool solidShape(int shape)
{
    return shape == SYS_SHAPE_TETRAHEDRON || shape == SYS_SHAPE_PYRAMID ||
           shape == SYS_SHAPE_PENTAHEDRON || shape == SYS_SHAPE_HEXAHEDRON;
}

/* Places (0-based) of face no of a solid, from the shape's tables: its
   corners for kind 1, else all its nodes. False past the shape's faces. */
bool solidFacePlaces(int shape, int maxi, int maxj, int maxk, int no, int kind, int* n, int* pos)
{
    int nf = 0;
    vis_ShapeFaceNum(shape, 0, &nf);
    if (no < 1 || no > nf)
        return false;
    if (kind == 1)
        vis_ElemFaceCorners(shape, maxi, maxj, maxk, no - 1, n, pos);
    else
        vis_ElemFaceNodes(shape, maxi, maxj, maxk, no - 1, n, pos);
    return true;
}

/* the report of a bad id, out of the way of the check every query makes */
__attribute__((noinline)) bool badElem(const char* name, int id)
{
    noteInt(name, SYS_ERROR_VALUE, "id= %d", id);
    return false;
}

inline bool elemOk(vis_Connect* c, int id, const char* name)
{
    if (id >= 1 && id <= c->numelem)
        return true;
    return badElem(name, id);
}

int zeroValue(int shape, int ndim)
{
    switch (shape)
    {
    case SYS_SHAPE_POINT:
        return 13;
    case SYS_SHAPE_LINE:
        return ndim == 2 ? 2 : 4;
    case SYS_SHAPE_TRIANGLE:
    case SYS_SHAPE_QUADRILATERAL:
    case SYS_SHAPE_POLYGON:
        return ndim == 2 ? 1 : 2;
    default:
        return 1;
    }
}

bool growWork(vis_Connect* c)
{
    if (c->maxelemnode > c->workcap)
    {
        int cap = c->maxelemnode + 100;
        if (!resize(&c->work1, cap) || !resize(&c->work2, cap))
            return false;
        c->workcap = cap;
    }
    if (c->maxelemnode > c->bufcap)
    {
        if (!resize(&c->buf, c->maxelemnode))
            return false;
        c->bufcap = c->maxelemnode;
    }
    return true;
}

bool growElemArrays(vis_Connect* c, int index)
{
    int old = c->elemcap;
    int cap = grownCapacity(old, index);
    if (!resize(&c->elemshap, (int64_t)cap + 1) || !resize(&c->elnosize, (int64_t)cap + 1) ||
        (c->eipsize && !resize(&c->eipsize, (int64_t)cap + 1)) ||
        (c->elemmaxi && !resize(&c->elemmaxi, (int64_t)cap + 1)) ||
        (c->elemmaxj && !resize(&c->elemmaxj, (int64_t)cap + 1)) ||
        (c->elemmaxk && !resize(&c->elemmaxk, (int64_t)cap + 1)) ||
        !resize(&c->elempos, (int64_t)cap + 2))
        return false;
    /* the new places are past those held (elemheld): given the unset
       value when elements reach them */
    if (c->eipsize)
        memset(c->eipsize + old + 1, 0, sizeof(int) * (size_t)(cap - old));
    c->elempos[cap + 1] = 0;
    c->elemcap = cap;
    return true;
}

/* the unset value of elements lo .. hi of the per-element arrays: no
   shape, no nodes, no place, no orders */
void clearElemPlaces(vis_Connect* c, int lo, int hi)
{
    if (hi < lo)
        return;
    const size_t n = (size_t)(hi - lo + 1);
    memset(c->elemshap + lo, -1, n);
    memset(c->elnosize + lo, 0, sizeof(int) * n);
    memset(c->elempos + lo, 0, sizeof(int) * n);
    if (c->elemmaxi)
        memset(c->elemmaxi + lo, 0, sizeof(int) * n);
    if (c->elemmaxj)
        memset(c->elemmaxj + lo, 0, sizeof(int) * n);
    if (c->elemmaxk)
        memset(c->elemmaxk + lo, 0, sizeof(short) * n);
}

/* the last element whose per-element places hold values */
inline int elemsHeld(const vis_Connect* c)
{
    return c->numelem > c->elemheld ? c->numelem : c->elemheld;
}

/* Places up to hi (at most elemcap) hold values from now on: those not
   held yet get the unset value. Appends write their places themselves,
   in order, so only a jump past the next place or a count raised by other
   means needs this; a pass over every place when the arrays are made
   would write megabytes twice. */
void holdElems(vis_Connect* c, int hi)
{
    if (!c->elemshap || !c->elnosize || !c->elempos)
        return;
    if (hi > c->elemcap)
        hi = c->elemcap;
    const int held = elemsHeld(c);
    if (hi <= held)
        return;
    clearElemPlaces(c, held + 1, hi);
    c->elemheld = hi;
}

/* Makes the per-element arrays for elemcap elements; the places of the
   elements defined so far are unset, the rest are held as they are
   reached (holdElems). */
bool makeElemArrays(vis_Connect* c)
{
    int cap = c->elemcap;
    /* made at the declared count, which the elements then fill in order;
       their pages are made present a connectivity block at a time
       (startElemBlock). On huge pages instead, a program that builds mesh
       after mesh took its arrays afresh from the system each time, and the
       blocks after them too: twice the build's time. */
    c->elemshap = (signed char*)vut_mallocMem((uint64_t)cap + 1);
    if (!c->elemshap)
    {
        fail(c, "vis_ConnectSetTopology", SYS_ERROR_MEMORY, "Malloc elemshap");
        return false;
    }
    c->elempos = (int*)vut_mallocMem(((uint64_t)cap + 2) * sizeof(int));
    c->elnosize = (int*)vut_mallocMem(((uint64_t)cap + 1) * sizeof(int));
    c->elnoix = allocZero<int*>(1);
    c->blklng = allocZero<int>(1);
    c->blkcap = allocZero<int>(1);
    c->blkstart = allocZero<int64_t>(2);
    if (c->elempos && c->elnosize)
    {
        const int held = c->numelem < cap ? c->numelem : cap;
        clearElemPlaces(c, 0, held);
        c->elemheld = held;
        c->elempos[cap + 1] = 0;
    }
    if (!c->elempos || !c->elnoix || !c->blklng || !c->blkcap || !c->blkstart || !c->elnosize)
    {
        fail(c, "vis_ConnectSetTopology", SYS_ERROR_MEMORY, "Malloc elnosize");
        return false;
    }
    c->blkcap[0] = 1;
    c->numblk = 0;
    c->totcap = 0;
    c->totlng = 0;
    return true;
}

/* an order array: zero for the elements held so far, the rest set as
   the others are (holdElems, appends) */
template <class T> bool makeOrder(vis_Connect* c, T** p, const char* text)
{
    if (*p)
        return true;
    *p = (T*)vut_mallocMem(((uint64_t)c->elemcap + 1) * sizeof(T));
    if (!*p)
    {
        fail(c, "vis_ConnectSetTopology", SYS_ERROR_MEMORY, text);
        return false;
    }
    int held = elemsHeld(c);
    if (held > c->elemcap)
        held = c->elemcap;
    memset(*p, 0, ((size_t)held + 1) * sizeof(T));
    return true;
}

bool ensureBlockRoom(vis_Connect* c, int b, int need)
{
    dropFast(c);
    if (need <= c->blkcap[b])
        return true;
    int cap = grownCapacity(c->blkcap[b], need);
    if (!resize(&c->elnoix[b], cap))
    {
        fail(c, "vis_Connect_ReallocElemNode", SYS_ERROR_MEMORY, "");
        return false;
    }
    memset(c->elnoix[b] + c->blkcap[b], 0, sizeof(int) * (size_t)(cap - c->blkcap[b]));
    c->totcap += cap - c->blkcap[b];
    c->blkcap[b] = cap;
    return true;
}

/* Room for a connectivity block of room places, which a mesh declared with
   its element count fills whole: from 1 MB on its pages are made present in
   one call instead of a fault per 4 KB (a 1M-hexahedron mesh takes 32 MB of
   them; advice only, the block is the same either way). Blocks stay on
   small pages: taken 2 MB at a time on huge pages, they made a program's
   mesh build twice as slow. */
int* blockRoom(int64_t room)
{
    const uint64_t bytes = (uint64_t)room * sizeof(int);
    int* p = (int*)vut_mallocMem(bytes);
    if (p)
        vsy_PopulateFresh(p, (size_t)bytes);
    return p;
}

/* The per-element places of block b's elements, which a mesh declared
   with its element count fills in order, made present in one call each
   where they are fresh from the system: a fault per 4 KB costs more, and
   only the declared elements a block reaches take memory. */
template <class T> void populateSlice(T* a, int lo, int hi)
{
    if (a)
        vsy_PopulateFresh(a + lo, sizeof(T) * (size_t)(hi - lo + 1), 64 << 10);
}
void populateBlockPlaces(vis_Connect* c, int b)
{
    const int lo = b * BLOCKSIZE + 1;
    const int64_t last = (int64_t)b * BLOCKSIZE + BLOCKSIZE;
    const int hi = (int)std::min<int64_t>(last, std::min(c->defelem, c->elemcap));
    if (hi < lo)
        return;
    populateSlice(c->elemshap, lo, hi);
    populateSlice(c->elempos, lo, hi);
    populateSlice(c->elnosize, lo, hi);
    populateSlice(c->elemmaxi, lo, hi);
    populateSlice(c->elemmaxj, lo, hi);
    populateSlice(c->elemmaxk, lo, hi);
}

/* room in the block tables for connectivity block b; the finished block
   before it keeps only what it holds */
bool startElemBlock(vis_Connect* c, int b)
{
    dropFast(c);
    populateBlockPlaces(c, b);
    if (!resize(&c->elnoix, b + 1) || !resize(&c->blklng, b + 1) || !resize(&c->blkcap, b + 1) ||
        !resize(&c->blkstart, b + 2))
    {
        fail(c, "vis_Connect_ReallocElemNode", SYS_ERROR_MEMORY, "");
        return false;
    }
    if (b > 0)
    {
        int l = c->blklng[b - 1];
        if (l > 0 && l < c->blkcap[b - 1] && resize(&c->elnoix[b - 1], l))
        {
            c->totcap -= c->blkcap[b - 1] - l;
            c->blkcap[b - 1] = l;
        }
    }
    return true;
}

/* appends n places for a new element at the end of the static storage */
bool appendElem(vis_Connect* c, int index, int n)
{
    int b = (index - 1) >> BLOCKSHIFT;
    if (((index - 1) & (BLOCKSIZE - 1)) == 0)
    {
        if (!startElemBlock(c, b))
            return false;
        /* a mesh declared with its element count most often holds one
           kind of element: the block gets room for all of its elements of
           this size at once instead of growing step by step */
        int64_t room = n;
        if (n > 0 && c->defelem >= index)
        {
            const int64_t left = (int64_t)c->defelem - index + 1;
            room = (int64_t)n * (left < BLOCKSIZE ? left : BLOCKSIZE);
            if (room > INT_MAX)
                room = n;
        }
        /* each element zeroes its own places as it is appended: a pass
           of zeros over the whole room first would be a second pass */
        c->elnoix[b] = n > 0 ? blockRoom(room) : NULL;
        if (n > 0 && !c->elnoix[b])
        {
            fail(c, "vis_Connect_ReallocElemNode", SYS_ERROR_MEMORY, "");
            return false;
        }
        if (n > 0)
            memset(c->elnoix[b], 0, sizeof(int) * (size_t)n);
        c->blklng[b] = n;
        c->blkcap[b] = n > 0 ? (int)room : 0;
        c->totcap += n > 0 ? room : 0;
        c->blkstart[b + 1] = c->blkstart[b];
        c->numblk = b + 1;
        c->elempos[index] = 0;
    }
    else
    {
        /* past the room its first element sized (a line before many
           hexahedra), a block of a declared mesh grows once, to hold the
           rest of its elements at this one's size, rather than a step of
           the growth rule at a time, each copying the block */
        int64_t need = (int64_t)c->blklng[b] + n;
        if (need > c->blkcap[b] && c->defelem >= index)
        {
            const int64_t end = std::min<int64_t>(c->defelem, (int64_t)(b + 1) << BLOCKSHIFT);
            const int64_t want = (int64_t)c->blklng[b] + (int64_t)n * (end - index + 1);
            if (want <= INT_MAX)
                need = want;
        }
        if (!ensureBlockRoom(c, b, (int)need))
            return false;
        c->elempos[index] = c->blklng[b];
        if (n > 0)
            memset(c->elnoix[b] + c->blklng[b], 0, sizeof(int) * (size_t)n);
        c->blklng[b] += n;
    }
    for (int k = b + 1; k <= c->numblk; k++)
        c->blkstart[k] += n;
    c->totlng += n;
    return true;
}

/* changes a defined element's node count in place, moving the rest of
   its block */
bool resizeElem(vis_Connect* c, int index, int n)
{
    dropFast(c);
    int old = c->elnosize[index];
    int d = n - old;
    if (d == 0)
        return true;
    int b = (index - 1) >> BLOCKSHIFT;
    if (!ensureBlockRoom(c, b, c->blklng[b] + d))
        return false;
    int pos = c->elempos[index];
    int tail = c->blklng[b] - (pos + old);
    if (tail > 0)
        memmove(c->elnoix[b] + pos + n, c->elnoix[b] + pos + old, sizeof(int) * (size_t)tail);
    if (d > 0)
        memset(c->elnoix[b] + pos + old, 0, sizeof(int) * (size_t)d);
    int last = (b + 1) << BLOCKSHIFT;
    if (last > c->numelem)
        last = c->numelem;
    for (int e = index + 1; e <= last; e++)
        c->elempos[e] += d;
    c->blklng[b] += d;
    for (int k = b + 1; k <= c->numblk; k++)
        c->blkstart[k] += d;
    c->totlng += d;
    return true;
}

/* element id's shape and orders as stored, with no grid function asked */
inline void storedTopology(const vis_Connect* c, int id, int* shape, int* maxi, int* maxj,
                           int* maxk)
{
    *shape = c->elemshap[id];
    *maxi = c->elemmaxi ? c->elemmaxi[id] : 0;
    *maxj = c->elemmaxj ? c->elemmaxj[id] : 0;
    *maxk = c->elemmaxk ? c->elemmaxk[id] : 0;
}

inline int* elemStore(vis_Connect* c, int id)
{
    int b = (id - 1) >> BLOCKSHIFT;
    return c->elnoix[b] ? c->elnoix[b] + c->elempos[id] : NULL;
}

/* Loop analysis of a polygon or polyhedron: counts its distinct edges and
   faces; the n-th distinct edge's start goes to *edgestart when asked. */
int polyWalk(const int* p, int L, int* nedge, int* nface, int wantedge, int* edgestart,
             int* starts)
{
    int f = 0, open = 0, ne = 0, nf = 0;
    for (int j = 0; j < L; j++)
    {
        if (!open)
        {
            f = p[j];
            open = 1;
            nf++;
            continue;
        }
        if (p[j] == f)
            open = 0;
        int a = -1;
        for (int e = 0; e < ne; e++)
        {
            int s = starts[e];
            if (s >= 0 && p[s] == p[j] && p[s + 1] == p[j - 1])
            {
                a = e;
                break;
            }
        }
        if (a >= 0)
        {
            /* an edge is shared by two faces at most */
            starts[a] = -1 - starts[a];
            continue;
        }
        if (ne >= MAXPOLYEDGE)
            return -2;
        starts[ne++] = j - 1;
        if (ne == wantedge && edgestart)
            *edgestart = j - 1;
    }
    *nedge = ne;
    *nface = nf;
    return open ? -1 : 0;
}

bool polyAnalyse(vis_Connect* c, int id, int n, const int* ix)
{
    if (c->elemmaxj[id] != 0)
        return true;
    if (ix)
        for (int i = 0; i < n; i++)
            if (ix[i] < 1)
                return true;
    int L = c->elnosize[id];
    std::vector<int> list((size_t)L + 1);
    int got = 0;
    vis_ConnectElemNode(c, id, &got, list.data());
    const int* p = list.data();
    int starts[MAXPOLYEDGE];
    int ne = 0, nf = 0;
    int r = polyWalk(p, L, &ne, &nf, 0, NULL, starts);
    if (r == -1)
    {
        fail(c, "vis_Connect_Poly", SYS_ERROR_VALUE, "unclosed face");
        return false;
    }
    if (r == -2 || nf > MAXPOLYFACE)
    {
        char msg[80];
        snprintf(msg, sizeof msg, "maxi= %d, maxj= %d, maxk= %d", L, r == -2 ? MAXPOLYEDGE + 1 : ne, nf);
        fail(c, "vis_Connect_Poly", SYS_ERROR_VALUE, msg);
        return false;
    }
    c->elemmaxi[id] = L;
    c->elemmaxj[id] = ne;
    c->elemmaxk[id] = (short)nf;
    return true;
}

/* 0-based start and length of face no (1..) of a polyhedron list */
bool polyFace(const int* p, int L, int no, int* start, int* len)
{
    int f = 0, open = 0, nf = 0, s = 0;
    for (int j = 0; j < L; j++)
    {
        if (!open)
        {
            f = p[j];
            open = 1;
            s = j;
            nf++;
            continue;
        }
        if (p[j] == f)
        {
            open = 0;
            if (nf == no)
            {
                *start = s;
                *len = j - s + 1;
                return true;
            }
        }
    }
    return false;
}

/* 0-based positions of the two nodes of distinct edge no of a poly list */
bool polyEdge(const int* p, int L, int no, int pos[2])
{
    int starts[MAXPOLYEDGE];
    int ne = 0, nf = 0, s = -1;
    if (polyWalk(p, L, &ne, &nf, no, &s, starts) == -2 || s < 0)
        return false;
    pos[0] = s;
    pos[1] = s + 1;
    return true;
}

bool prepWork(vis_Connect* c);

/* room for one element's node list, also when a table answers for the
   mesh (its own counts are then 0) */
size_t listCap(vis_Connect* c)
{
    prepWork(c);
    int m = c->workcap > c->maxelemnode ? c->workcap : c->maxelemnode;
    return (size_t)m + 1;
}

/* Positions (0-based) of entity no of type 2, 3 or 4 of element id; kind 0
   all nodes, 1 corners. Returns false for a missing entity; a polygon's or
   polyhedron's edge past its count is reported under name, the query the
   caller made. */
bool entityPositions(vis_Connect* c, int type, int id, int no, int kind, int* n, int* pos,
                     const char* name)
{
    int shape = -1, maxi, maxj, maxk;
    *n = 0;
    if (!prepWork(c))
        return false;
    vis_ConnectTopology(c, id, &shape, &maxi, &maxj, &maxk);
    if (shape < 0)
        return false;
    int num = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &num);
    bool poly = shape == SYS_SHAPE_POLYGON || shape == SYS_SHAPE_POLYHEDRON;
    if (type == 4)
    {
        if (kind == 0 || poly)
        {
            int m = kind == 0 ? num : maxi;
            if (poly && kind == 1)
            {
                /* distinct corner nodes in order of appearance */
                int nn = 0;
                vis_ConnectElemNode(c, id, &nn, c->work2);
                int k = 0;
                for (int i = 0; i < nn; i++)
                {
                    bool seen = false;
                    for (int j = 0; j < k && !seen; j++)
                        seen = c->work2[pos[j]] == c->work2[i];
                    if (!seen)
                        pos[k++] = i;
                }
                *n = k;
                return true;
            }
            for (int i = 0; i < m; i++)
                pos[i] = i;
            *n = m;
            return true;
        }
        vis_ShapeCornerNum(shape, 0, n);
        vis_ElemCornerNodes(shape, maxi, maxj, maxk, pos);
        return true;
    }
    if (type == 3)
    {
        /* a solid's face count is its shape's: the topology is not asked again */
        if (solidShape(shape))
            return solidFacePlaces(shape, maxi, maxj, maxk, no, kind, n, pos);
        int nf = 0;
        vis_ConnectElemNum(c, 3, id, &nf);
        if (no < 1 || no > nf)
            return false;
        if (shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_QUADRILATERAL || shape == SYS_SHAPE_POLYGON)
        {
            if (kind == 1 && !poly)
            {
                vis_ShapeCornerNum(shape, 0, n);
                vis_ElemCornerNodes(shape, maxi, maxj, maxk, pos);
                return true;
            }
            int m = kind == 1 ? maxi - 1 : num;
            for (int i = 0; i < m; i++)
                pos[i] = i;
            *n = m;
            return true;
        }
        if (shape == SYS_SHAPE_POLYHEDRON)
        {
            int nn = 0, s = 0, l = 0;
            vis_ConnectElemNode(c, id, &nn, c->work2);
            if (!polyFace(c->work2, nn, no, &s, &l))
                return false;
            int m = kind == 1 ? l - 1 : l;
            for (int i = 0; i < m; i++)
                pos[i] = s + i;
            *n = m;
            return true;
        }
        /* points and lines have no faces: ElemNum gave 0 above */
        return false;
    }
    if (type == 2)
    {
        int ne = 0;
        vis_ConnectElemNum(c, 2, id, &ne);
        if (no < 1 || no > ne)
        {
            if (poly)
                noteInt2(name, SYS_ERROR_VALUE, "id= %d, no= %d", id, no);
            return false;
        }
        if (shape == SYS_SHAPE_LINE)
        {
            if (kind == 1)
            {
                pos[0] = 0;
                pos[1] = 1;
                *n = 2;
                return true;
            }
            for (int i = 0; i < num; i++)
                pos[i] = i;
            *n = num;
            return true;
        }
        if (poly)
        {
            int nn = 0;
            vis_ConnectElemNode(c, id, &nn, c->work2);
            if (!polyEdge(c->work2, nn, no, pos))
                return false;
            *n = 2;
            return true;
        }
        if (kind == 1)
        {
            vis_ElemEdgeCorners(shape, maxi, maxj, maxk, no - 1, pos);
            *n = 2;
        }
        else
            vis_ElemEdgeNodes(shape, maxi, maxj, maxk, no - 1, n, pos);
        return true;
    }
    return false;
}

bool hasKernel(const vis_Connect* c)
{
    return c->nodeelem != NULL;
}

/* node-to-element queries work from the kernel or the dynamic lists */
bool adjReady(const vis_Connect* c)
{
    return c->mode == 1 ? c->nodeelemv != NULL : c->nodeelem != NULL;
}

int adjBound(const vis_Connect* c)
{
    return c->mode == 1 ? c->numnode : c->kernnode;
}

/* the dynamic lists are copied out into tmp */
void nodeList(const vis_Connect* c, int k, int* n, const int** list, std::vector<int>& tmp)
{
    if (c->mode == 1)
    {
        int m = 0;
        vsy_CVectNum(c->nodeelemv, k, &m);
        tmp.resize((size_t)m + 1);
        if (m > 0)
            vsy_CVectGetN(c->nodeelemv, k, m, tmp.data());
        *n = m;
        *list = tmp.data();
        return;
    }
    *n = c->nodeelemsize[k];
    *list = c->nodeelem + c->nodeelempntr[k];
}

bool inList(const vis_Connect* c, int k, int e)
{
    int n;
    const int* l;
    std::vector<int> tmp;
    nodeList(c, k, &n, &l, tmp);
    int lo = 0, hi = n - 1;
    while (lo <= hi)
    {
        int mid = (lo + hi) / 2;
        if (l[mid] == e)
            return true;
        if (l[mid] < e)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return false;
}

/* element e has a face whose corners are exactly the k nodes nodes[] */
bool exactFace(vis_Connect* c, int e, int k, const int* nodes)
{
    int nf = 0;
    vis_ConnectElemNum(c, 3, e, &nf);
    std::vector<int> con(listCap(c)), fpos(listCap(c));
    int nn = 0;
    vis_ConnectElemNode(c, e, &nn, con.data());
    for (int f = 1; f <= nf; f++)
    {
        int m = 0;
        if (!entityPositions(c, 3, e, f, 1, &m, fpos.data(), "vis_ConnectElemAdj") || m != k)
            continue;
        bool all = true;
        for (int i = 0; i < m && all; i++)
        {
            bool found = false;
            for (int j = 0; j < k && !found; j++)
                found = con[(size_t)fpos[i]] == nodes[j];
            all = found;
        }
        if (all)
            return true;
    }
    return false;
}
} // namespace vis_connectimpl

/* ---- life cycle ---- */

vis_Connect* vis_ConnectBegin(void)
{
    vis_Connect* c = (vis_Connect*)vut_mallocMem(sizeof(vis_Connect));
    vis_ConnectInit(c);
    return c;
}

void vis_ConnectInit(vis_Connect* c)
{
    if (!c)
    {
        vut_reportError("Connect", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(c, 0, sizeof *c);
    c->pre = 2;
    c->tolerance = 0.0001f;
    c->arclength = 1.0f;
    vis_ConnectGroupParamDefaults(c);
    c->cshift = 5;
    c->csize = 32;
    c->normal[2] = 1.;
    c->bufcap = 64;
    c->buf = vis_connectimpl::allocZero<int>(64);
    vis_ConnectDef(c, 0, 0);
}

void vis_ConnectTerm(vis_Connect* c)
{
    vis_connectimpl::clear(c);
    vis_connectimpl::vis_release(c->partids);
    vis_connectimpl::vis_release(c->partnames);
    vis_connectimpl::vis_release(c->ijkids);
    vis_connectimpl::vis_release(c->ijks);
    c->partids = NULL;
    c->partnames = NULL;
    c->ijkids = NULL;
    c->ijks = NULL;
    c->numpart = c->partcap = c->numijk = c->ijkcap = 0;
    vis_IdTranEnd(c->nodetran);
    vis_IdTranEnd(c->elemtran);
    c->nodetran = NULL;
    c->elemtran = NULL;
    vis_connectimpl::vis_release(c->buf);
    c->buf = NULL;
    c->bufcap = 0;
    vis_ElemDatEnd(c->elemnorm);
    vis_ElemDatEnd(c->elemtang);
    c->elemnorm = NULL;
    c->elemtang = NULL;
    vis_GridFunEnd(c->owngf);
    c->owngf = NULL;
    vsy_IntVecEnd(c->workvec);
    c->workvec = NULL;
}

void vis_ConnectEnd(vis_Connect* c)
{
    if (!c)
        return;
    vis_ConnectTerm(c);
    vis_connectimpl::vis_release(c);
}

int vis_ConnectError(vis_Connect* c)
{
    int e = c->ierr;
    c->ierr = 0;
    return e;
}

void vis_ConnectDef(vis_Connect* c, int numnode, int numelem)
{
    if (numnode < 0 || numelem < 0)
    {
        char msg[80];
        snprintf(msg, sizeof msg, "numnode= %d, numelem= %d", numnode, numelem);
        vis_connectimpl::fail(c, "vis_ConnectDef", SYS_ERROR_VALUE, msg);
        return;
    }
    vis_connectimpl::clear(c);
    c->defnode = numnode;
    c->defelem = numelem;
    c->elemcap = numelem;
    c->nodeassoc[0] = vis_AssocBegin();
    vis_AssocDef(c->nodeassoc[0], numnode);
    c->elemassoc[0] = vis_AssocBegin();
    vis_AssocDef(c->elemassoc[0], numelem);
}

void vis_ConnectPre(vis_Connect* c, int ipre)
{
    if (ipre != 2 && ipre != 4)
    {
        vis_connectimpl::failInt(c, "vis_ConnectPre", SYS_ERROR_VALUE, "ipre= %d", ipre);
        return;
    }
    c->pre = ipre;
    vis_ConnectDef(c, 0, 0);
}

void vis_ConnectInqPre(vis_Connect* c, int* ipre)
{
    *ipre = c->pre;
}

void vis_ConnectGetPre(vis_Connect* c, int* ipre)
{
    vis_ConnectInqPre(c, ipre);
}

void vis_ConnectNumber(vis_Connect* c, int type, int* num)
{
    if (void* f = vis_connectimpl::slot(c, 1))
    {
        ((vis_GridFunFnNumber)f)(c->gridfun->obj, type, num);
        return;
    }
    *num = type == SYS_NODE ? c->numnode : type == 2 ? c->numedge : type == 3 ? c->numface
                                                   : type == SYS_ELEM ? c->numelem : 0;
}

void vis_ConnectInq(vis_Connect* c, int* numnode, int* numelem)
{
    *numnode = c->defnode > c->numnode ? c->defnode : c->numnode;
    *numelem = c->defelem > c->numelem ? c->defelem : c->numelem;
}

void vis_ConnectGetInteger(vis_Connect* c, int type, int* ivalue)
{
    if (type != 1)
    {
        vis_connectimpl::failInt(c, "vis_ConnectGetInteger", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    *ivalue = vis_connectimpl::hasKernel(c) ? 1 : 0;
}

/* ---- coordinates ---- */

namespace vis_connectimpl
{
/* the coordinate blocks of the mesh's own precision */
inline float**& coordBlocks(vis_Connect* c, float*)
{
    return c->coords;
}
inline double**& coordBlocks(vis_Connect* c, double*)
{
    return c->coordd;
}

/* One node's coordinates into the blocks of T, the mesh's precision. */
template <class T>
void setCoords(vis_Connect* c, int id, const T x[3], const char* name, const char* what)
{
    if (id < 1)
    {
        failInt(c, name, SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    markNode(c, id);
    T**& blocks = coordBlocks(c, (T*)nullptr);
    if (!blocks)
    {
        if (c->mode == 0 && x[0] == T(0) && x[1] == T(0) && x[2] == T(0))
        {
            if (id > c->numnode)
                c->numnode = id;
            setNodeZero(c, id);
            return;
        }
        if (!allocArena(c))
        {
            if (!allocBlockTable(c, 1) || !allocBlock(c, 0))
            {
                vis_release(blocks);
                blocks = NULL;
                fail(c, name, SYS_ERROR_MEMORY, what);
                return;
            }
            c->numcblk = 1;
            c->nodecap = c->csize;
        }
    }
    if (((id - 1) >> c->cshift) >= c->numcblk || (c->cshift < 16 && id > c->nodecap))
        if (!growCoords(c, id))
            return;
    if (id > c->cfill + 1)
        fillTo(c, id);
    else if (id > c->cfill)
        c->cfill = id;
    int b = (id - 1) >> c->cshift;
    int p = 3 * ((id - 1) - (b << c->cshift));
    for (int j = 0; j < 3; j++)
        blocks[b][p + j] = x[j];
    if (id > c->numnode)
        c->numnode = id;
    setNodeZero(c, id);
}
} // namespace vis_connectimpl

void vis_ConnectSetCoords(vis_Connect* c, int id, const float x[3])
{
    if (c->pre == 4)
    {
        double d[3] = {x[0], x[1], x[2]};
        vis_ConnectSetCoordsdv(c, id, d);
        return;
    }
    vis_connectimpl::setCoords(c, id, x, "vis_ConnectSetCoords", "Malloc coords");
}

void vis_ConnectSetCoordsdv(vis_Connect* c, int id, const double x[3])
{
    if (c->pre == 2)
    {
        float f[3] = {(float)x[0], (float)x[1], (float)x[2]};
        vis_ConnectSetCoords(c, id, f);
        return;
    }
    vis_connectimpl::setCoords(c, id, x, "vis_ConnectSetCoordsdv", "Malloc coordd");
}

namespace vis_connectimpl
{
/* Nodes first .. first + n - 1 as n calls of set would give them: in one
   sweep when they land in storage already made, at or below the filled
   end, of a static mesh in T's precision; node by node otherwise. */
template <class T>
void setRange(vis_Connect* c, int first, int n, const T (*x)[3], void (*set)(vis_Connect*, int, const T*))
{
    T**& blocks = coordBlocks(c, (T*)nullptr);
    const int pre = sizeof(T) == sizeof(float) ? 2 : 4;
    int k = 0;
    while (k < n)
    {
        const int id = first + k;
        const int64_t last = (int64_t)first + n - 1;
        bool sweep = c->pre == pre && c->mode == 0 && blocks != NULL && id >= 1 &&
                     id <= c->cfill + 1 && last <= c->nodecap &&
                     ((last - 1) >> c->cshift) < c->numcblk;
        if (!sweep)
        {
            set(c, id, x[k]);
            k++;
            continue;
        }
        vis_Assoc* a = assocTable(c, c->nodeassoc, 0);
        /* every node carrying 1 already, up to or past id: the run only
           lengthens it, as setting each would */
        const bool constant = a && a->assoc == VIS_ASSOC_CONST && a->asconst == 1 &&
                              (int64_t)id <= (int64_t)a->nument + 1;
        /* the table needs no entry per node: block by block at once */
        while (constant && k < n)
        {
            const int at = first + k;
            const int b = (at - 1) >> c->cshift;
            const int off = (at - 1) - (b << c->cshift);
            const int cnt = n - k < (1 << c->cshift) - off ? n - k : (1 << c->cshift) - off;
            memcpy(blocks[b] + 3 * (size_t)off, x[k], sizeof(T) * 3 * (size_t)cnt);
            k += cnt;
        }
        for (; k < n; k++)
        {
            int at = first + k;
            int b = (at - 1) >> c->cshift;
            T* to = blocks[b] + 3 * ((at - 1) - (b << c->cshift));
            to[0] = x[k][0];
            to[1] = x[k][1];
            to[2] = x[k][2];
            if (!constant)
                vis_AssocSet(a, at, 1);
        }
        if (constant && last > a->nument)
            a->nument = (int)last;
        if (last > c->cfill)
            c->cfill = (int)last;
        if (last > c->numnode)
            c->numnode = (int)last;
        takeAssocError(c, a);
    }
}

template <class T> void setArray(vis_Connect* c, int n, T (*x)[3], int pre)
{
    const char* name = "vis_ConnectSetCoordsArray";
    if (pre != c->pre)
    {
        fail(c, name, SYS_ERROR_OPERATION, "Precision mismatch");
        return;
    }
    if (hasCoords(c))
    {
        fail(c, name, SYS_ERROR_OPERATION, "Coordinates already specified");
        return;
    }
    if (n < 0)
    {
        failInt(c, name, SYS_ERROR_VALUE, "n= %d", n);
        return;
    }
    if (n == 0)
        return;
    int s = c->cshift;
    while (((n - 1) >> s) != 0 && s < 16)
        s++;
    c->cshift = s;
    c->csize = 1 << s;
    int nblk = (int)(((int64_t)n + c->csize - 1) / c->csize);
    if (!allocBlockTable(c, nblk))
    {
        fail(c, name, SYS_ERROR_MEMORY, "Malloc coords");
        return;
    }
    for (int b = 0; b < nblk; b++)
    {
        if (!allocBlock(c, b))
        {
            c->numcblk = b;
            c->nodecap = b * c->csize;
            fail(c, name, SYS_ERROR_MEMORY, "Malloc coords");
            return;
        }
    }
    c->numcblk = nblk;
    c->nodecap = nblk * c->csize;
    /* block by block, the precision asked once */
    for (int b = 0; b < nblk; b++)
    {
        const int i0 = b << s;
        const int m = n - i0 < c->csize ? n - i0 : c->csize;
        /* the caller's array is of the storage's precision (checked
           above): the block is a plain copy of it */
        if constexpr (std::is_same<T, float>::value)
            memcpy(c->coords[b], &x[i0][0], 3 * sizeof(float) * (size_t)m);
        else
            memcpy(c->coordd[b], &x[i0][0], 3 * sizeof(double) * (size_t)m);
    }
    c->cfill = n;
    if (n > c->numnode)
        c->numnode = n;
    assocRun(assocTable(c, c->nodeassoc, 0), 1, n, 1);
    takeAssocError(c, c->nodeassoc[0]);
}
} // namespace vis_connectimpl

void vis_ConnectSetCoordsRange(vis_Connect* c, int first, int n, const float (*x)[3])
{
    vis_connectimpl::setRange<float>(c, first, n, x, vis_ConnectSetCoords);
}

void vis_ConnectSetCoordsRangedv(vis_Connect* c, int first, int n, const double (*x)[3])
{
    vis_connectimpl::setRange<double>(c, first, n, x, vis_ConnectSetCoordsdv);
}

void vis_ConnectSetCoordsArray(vis_Connect* c, int n, float (*x)[3])
{
    vis_connectimpl::setArray(c, n, x, 2);
}

void vis_ConnectSetCoordsArraydv(vis_Connect* c, int n, double (*x)[3])
{
    vis_connectimpl::setArray(c, n, x, 4);
}

void vis_ConnectCoords(vis_Connect* c, int nix, const int* ix, float (*x)[3])
{
    if (c->state)
    {
        vis_StateData(c->state, nix, ix, &x[0][0]);
        return;
    }
    if (void* f = vis_connectimpl::slot(c, 5))
    {
        ((vis_GridFunFnCoords)f)(c->gridfun->obj, nix, ix, x);
        return;
    }
    if (!vis_connectimpl::nodeListOk(c, nix, ix, "vis_ConnectCoords"))
        return;
    if (c->pre == 2)
    {
        /* single precision kept: copied as it lies (through a double, as
           below, it comes out the same) */
        for (int i = 0; i < nix; i++)
        {
            const float* at = (const float*)vis_ConnectCoordsPlace(c, ix[i]);
            for (int j = 0; j < 3; j++)
                x[i][j] = at ? at[j] : 0.0f;
        }
        return;
    }
    for (int i = 0; i < nix; i++)
    {
        double d[3];
        vis_connectimpl::readNode(c, ix[i], d);
        for (int j = 0; j < 3; j++)
            x[i][j] = (float)d[j];
    }
}

void vis_ConnectCoordsdv(vis_Connect* c, int nix, const int* ix, double (*x)[3])
{
    if (void* f = vis_connectimpl::slot(c, 17))
    {
        ((vis_GridFunFnCoordsdv)f)(c->gridfun->obj, nix, ix, x);
        return;
    }
    if (c->state)
    {
        vis_StateDatadv(c->state, nix, ix, &x[0][0]);
        return;
    }
    if (!vis_connectimpl::nodeListOk(c, nix, ix, "vis_ConnectCoordsdv"))
        return;
    for (int i = 0; i < nix; i++)
        vis_connectimpl::readNode(c, ix[i], x[i]);
}

void vis_ConnectCoordsArray(vis_Connect* c, float (*x)[3])
{
    /* float coordinates of our own go out a block at a time, as readNode
       would give them node by node */
    if (!c->state && !vis_connectimpl::slot(c, 5) && c->pre == 2)
    {
        int have = vis_connectimpl::hasCoords(c) ? c->numnode : 0;
        have = have < c->nodecap ? have : c->nodecap;
        have = have < c->cfill ? have : c->cfill;
        const int per = 1 << c->cshift;
        for (int i = 0; i < have;)
        {
            int b = i >> c->cshift, at = i - (b << c->cshift);
            int n = have - i < per - at ? have - i : per - at;
            memcpy(x[i], c->coords[b] + 3 * (size_t)at, 3 * sizeof(float) * (size_t)n);
            i += n;
        }
        if (c->numnode > have && have >= 0)
            memset(x[have], 0, 3 * sizeof(float) * (size_t)(c->numnode - have));
        return;
    }
    for (int i = 1; i <= c->numnode; i++)
    {
        if (c->state || vis_connectimpl::slot(c, 5))
            vis_ConnectCoords(c, 1, &i, x + (i - 1));
        else
        {
            double d[3];
            vis_connectimpl::readNode(c, i, d);
            for (int j = 0; j < 3; j++)
                x[i - 1][j] = (float)d[j];
        }
    }
}

void vis_ConnectCoordsArraydv(vis_Connect* c, double (*x)[3])
{
    /* the whole array asks the state before the table, as the float form
       does, so both forms give the same coordinates */
    void* f = vis_connectimpl::slot(c, 17);
    for (int i = 1; i <= c->numnode; i++)
    {
        if (c->state)
            vis_StateDatadv(c->state, 1, &i, x[i - 1]);
        else if (f)
            ((vis_GridFunFnCoordsdv)f)(c->gridfun->obj, 1, &i, x + (i - 1));
        else
            vis_connectimpl::readNode(c, i, x[i - 1]);
    }
}

/* ---- part names and IJK ---- */

namespace vis_connectimpl
{
int findPart(const int* ids, int n, int partid)
{
    for (int i = 0; i < n; i++)
        if (ids[i] == partid)
            return i;
    return -1;
}
} // namespace vis_connectimpl

void vis_ConnectSetPartName(vis_Connect* c, int partid, const char* name)
{
    if (partid == 0)
    {
        vis_connectimpl::failInt(c, "vis_ConnectSetPartName", SYS_ERROR_VALUE, "partid= %d",
                                 partid);
        return;
    }
    int k = vis_connectimpl::findPart(c->partids, c->numpart, partid);
    if (k < 0)
    {
        if (c->numpart == c->partcap)
        {
            int cap = c->partcap ? 2 * c->partcap : 8;
            if (!vis_connectimpl::resize(&c->partids, cap) ||
                !vis_connectimpl::resize(&c->partnames, cap))
            {
                vis_connectimpl::fail(c, "vis_ConnectSetPartName", SYS_ERROR_MEMORY, "");
                return;
            }
            c->partcap = cap;
        }
        k = c->numpart++;
        c->partids[k] = partid;
    }
    snprintf(c->partnames[k], 81, "%s", name);
}

void vis_ConnectPartName(vis_Connect* c, int partid, char* name)
{
    if (void* f = vis_connectimpl::slot(c, 31))
    {
        ((vis_GridFunFnPartName)f)(c->gridfun->obj, partid, name);
        return;
    }
    int k = vis_connectimpl::findPart(c->partids, c->numpart, partid);
    if (k < 0)
        name[0] = 0;
    else
        strcpy(name, c->partnames[k]);
}

void vis_ConnectNumPartName(vis_Connect* c, int* num)
{
    if (void* f = vis_connectimpl::slot(c, 32))
    {
        ((vis_GridFunFnNumPartName)f)(c->gridfun->obj, num);
        return;
    }
    *num = c->numpart;
}

void vis_ConnectNthPartName(vis_Connect* c, int n, int* partid, char* name)
{
    if (void* f = vis_connectimpl::slot(c, 33))
    {
        ((vis_GridFunFnNthPartName)f)(c->gridfun->obj, n, partid, name);
        return;
    }
    if (n < 1 || n > c->numpart)
    {
        *partid = 0;
        name[0] = 0;
        return;
    }
    *partid = c->partids[n - 1];
    strcpy(name, c->partnames[n - 1]);
}

void vis_ConnectSetPartIJK(vis_Connect* c, int partid, const int ijk[3])
{
    if (partid == 0)
    {
        vis_connectimpl::failInt(c, "vis_ConnectSetPartIJK", SYS_ERROR_VALUE, "partid= %d", partid);
        return;
    }
    int k = vis_connectimpl::findPart(c->ijkids, c->numijk, partid);
    if (k < 0)
    {
        if (c->numijk == c->ijkcap)
        {
            int cap = c->ijkcap ? 2 * c->ijkcap : 8;
            if (!vis_connectimpl::resize(&c->ijkids, cap) ||
                !vis_connectimpl::resize(&c->ijks, cap))
            {
                vis_connectimpl::fail(c, "vis_ConnectSetPartIJK", SYS_ERROR_MEMORY, "");
                return;
            }
            c->ijkcap = cap;
        }
        k = c->numijk++;
        c->ijkids[k] = partid;
    }
    for (int j = 0; j < 3; j++)
        c->ijks[k][j] = ijk[j];
}

void vis_ConnectPartIJK(vis_Connect* c, int partid, int ijk[3])
{
    int k = vis_connectimpl::findPart(c->ijkids, c->numijk, partid);
    for (int j = 0; j < 3; j++)
        ijk[j] = k < 0 ? 0 : c->ijks[k][j];
}

void vis_ConnectNumPartIJK(vis_Connect* c, int* num)
{
    *num = c->numijk;
}

void vis_ConnectNthPartIJK(vis_Connect* c, int n, int* partid, int ijk[3])
{
    bool ok = n >= 1 && n <= c->numijk;
    *partid = ok ? c->ijkids[n - 1] : 0;
    for (int j = 0; j < 3; j++)
        ijk[j] = ok ? c->ijks[n - 1][j] : 0;
}

/* ---- dimension and parameters ---- */

void vis_ConnectSetDimension(vis_Connect* c, int ndim)
{
    if (ndim < 0 || ndim > 3)
    {
        vis_connectimpl::failInt(c, "vis_ConnectSetDimension", SYS_ERROR_VALUE, "ndim= %d", ndim);
        return;
    }
    /* the run's first value was worked out for the dimension it began in */
    if (ndim != c->ndim)
        vis_connectimpl::dropFast(c);
    c->ndim = ndim;
}

void vis_ConnectGetDimension(vis_Connect* c, int* ndim)
{
    if (c->ndim)
    {
        *ndim = c->ndim;
        return;
    }
    if (void* f = vis_connectimpl::slot(c, 24))
    {
        ((vis_GridFunFnGetDimension)f)(c->gridfun->obj, ndim);
        return;
    }
    int ne = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    for (int e = 1; e <= ne; e++)
    {
        int shape, mi, mj, mk, v = 0;
        vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
        vis_ConnectElemAssoc(c, 0, 1, &e, &v);
        if (v == 1)
        {
            *ndim = shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_QUADRILATERAL ? 2 : 3;
            return;
        }
        if (v == 2)
        {
            *ndim = shape == SYS_SHAPE_LINE ? 2 : 3;
            return;
        }
        if (v == 4)
        {
            *ndim = shape == SYS_SHAPE_POINT ? 2 : 3;
            return;
        }
    }
    *ndim = 3;
}

void vis_ConnectSetParamf(vis_Connect* c, int type, float fparam)
{
    if (type == 16)
        c->tolerance = fparam;
    else if (type == 31)
        c->arclength = fparam;
    else
        vis_connectimpl::failInt(c, "vis_ConnectSetParamf", SYS_ERROR_ENUM, "type= %d", type);
}

void vis_ConnectSetParami(vis_Connect* c, int type, int iparam)
{
    if (type == 22)
        c->redefine = iparam;
    else if (type == 27)
        c->exactface = iparam;
    else if (type == 34)
        c->regiontype = iparam;
    else
        vis_connectimpl::failInt(c, "vis_ConnectSetParami", SYS_ERROR_ENUM, "type= %d", type);
}

void vis_ConnectSetParamfv(vis_Connect* c, int type, const float fv[3])
{
    if (type != 32)
    {
        vis_connectimpl::failInt(c, "vis_ConnectSetParamfv", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    if (fv[0] == 0.f && fv[1] == 0.f && fv[2] == 0.f)
    {
        vis_connectimpl::fail(c, "vis_ConnectSetParamfv", SYS_ERROR_VALUE, "Zero normal detected");
        return;
    }
    for (int j = 0; j < 3; j++)
        c->normal[j] = fv[j];
}

/* ---- attached objects ---- */

void vis_ConnectGetObject(vis_Connect* c, int objecttype, void** object)
{
    if (objecttype == VIS_GRIDFUN)
        *object = c->gridfun;
    else if (objecttype == VIS_STATE)
        *object = c->state;
    else
        vis_connectimpl::failInt(c, "vis_ConnectGetObject", SYS_ERROR_OBJECTTYPE, "objecttype= %d",
                                 objecttype);
}

namespace vis_connectimpl
{
void fnNumber(void* o, int type, int* num);

/* A table whose queries lead back to this mesh would make every query
   call itself without end. */
bool leadsTo(vis_GridFun* gf, const vis_Connect* c)
{
    for (int depth = 0; gf && depth < 1000; depth++)
    {
        if (gf->fn[1] != (vis_GridFunAny)fnNumber)
            return false;
        const vis_Connect* m = (const vis_Connect*)gf->obj;
        if (m == c)
            return true;
        gf = m->gridfun;
    }
    return gf != NULL;
}
} // namespace vis_connectimpl

void vis_ConnectSetObject(vis_Connect* c, int objecttype, void* object)
{
    if (objecttype == VIS_STATE)
    {
        c->state = (vis_State*)object;
        return;
    }
    if (objecttype != VIS_GRIDFUN)
    {
        vis_connectimpl::failInt(c, "vis_ConnectSetObject", SYS_ERROR_OBJECTTYPE, "objecttype= %d",
                                 objecttype);
        return;
    }
    if (c->mode == 1)
    {
        vis_connectimpl::fail(c, "vis_ConnectSetObject", SYS_ERROR_OPERATION,
                              "Connect in Dynamic mode");
        return;
    }
    vis_GridFun* gf = (vis_GridFun*)object;
    if (gf && vis_connectimpl::leadsTo(gf, c))
    {
        vis_connectimpl::fail(c, "vis_ConnectSetObject", SYS_ERROR_OPERATION, "");
        return;
    }
    vis_connectimpl::dropFast(c);
    c->gridfun = gf;
    if (!gf)
        return;
    int nn = c->numnode, ne = c->numelem;
    if (gf->fn[1])
    {
        ((vis_GridFunFnNumber)gf->fn[1])(gf->obj, SYS_NODE, &nn);
        ((vis_GridFunFnNumber)gf->fn[1])(gf->obj, SYS_ELEM, &ne);
    }
    else
    {
        nn = c->defnode;
        ne = c->defelem;
    }
    /* the places held stay held whatever count the table gives, and those
       it adds read as unset */
    c->elemheld = vis_connectimpl::elemsHeld(c);
    vis_connectimpl::holdElems(c, ne);
    c->numnode = nn;
    c->numelem = ne;
    vis_Assoc* a = vis_connectimpl::assocTable(c, c->nodeassoc, 0);
    for (int i = 1; i <= c->numnode; i++)
        vis_AssocSet(a, i, 1);
    vis_connectimpl::takeAssocError(c, a);
}

/* ---- user ids ---- */

namespace vis_connectimpl
{
vis_IdTran* userTran(vis_Connect* c, bool nodes)
{
    vis_IdTran** t = nodes ? &c->nodetran : &c->elemtran;
    if (*t)
        return *t;
    int n = 0;
    vis_ConnectNumber(c, nodes ? SYS_NODE : SYS_ELEM, &n);
    *t = vis_IdTranBegin();
    vis_IdTranDef(*t, n);
    for (int i = 1; i <= n; i++)
    {
        int v = 0;
        if (nodes)
            vis_ConnectNodeAssoc(c, 10, 1, &i, &v);
        else
            vis_ConnectElemAssoc(c, 10, 1, &i, &v);
        vis_IdTranSetId(*t, i, v);
    }
    return *t;
}
} // namespace vis_connectimpl

void vis_ConnectNodeIndex(vis_Connect* c, int id, int* index)
{
    vis_IdTranIndex(vis_connectimpl::userTran(c, true), id, index);
}

void vis_ConnectNodeIndices(vis_Connect* c, int n, const int* ids, int* indices)
{
    vis_IdTranIndices(vis_connectimpl::userTran(c, true), n, ids, indices);
}

void vis_ConnectElemIndex(vis_Connect* c, int id, int* index)
{
    vis_IdTranIndex(vis_connectimpl::userTran(c, false), id, index);
}

void vis_ConnectElemIndices(vis_Connect* c, int n, const int* ids, int* indices)
{
    vis_IdTranIndices(vis_connectimpl::userTran(c, false), n, ids, indices);
}

void vis_ConnectNodeExists(vis_Connect* c, int id, int* flag)
{
    *flag = 0;
    if (c->mode == 1)
    {
        if (c->nodeuse && id >= 1)
            vsy_BitVecGet(c->nodeuse, id, flag);
        return;
    }
    *flag = id >= 1 && id <= c->numnode;
}

void vis_ConnectElemExists(vis_Connect* c, int id, int* flag)
{
    *flag = 0;
    if (c->mode == 1)
    {
        if (c->elemuse && id >= 1)
            vsy_BitVecGet(c->elemuse, id, flag);
        return;
    }
    *flag = id >= 1 && id <= c->numelem;
}

/* ---- work arrays ---- */

void vis_ConnectAllocElemNode(vis_Connect* c, int n, int size, void** p)
{
    int m = 0;
    vis_ConnectMaxElemNode(c, &m);
    *p = vut_mallocMem((uint64_t)n * (uint64_t)m * (uint64_t)size);
}

void vis_ConnectFreeElemNode(vis_Connect*, void* p)
{
    vis_connectimpl::vis_release(p);
}

void vis_ConnectAllocNodeElem(vis_Connect* c, int n, int size, void** p)
{
    *p = NULL;
    if (c->numelem > 0 && !vis_connectimpl::adjReady(c))
    {
        vis_connectimpl::fail(c, "vis_ConnectMaxNodeElem", SYS_ERROR_OPERATION,
                              "ConnectKernel not called");
        return;
    }
    int m = 0;
    vis_ConnectMaxNodeElem(c, &m);
    *p = vut_mallocMem((uint64_t)n * (uint64_t)m * (uint64_t)size);
}

void vis_ConnectFreeNodeElem(vis_Connect*, void* p)
{
    vis_connectimpl::vis_release(p);
}

/* ---- element topology ---- */

namespace vis_connectimpl
{
bool defineElem(vis_Connect* c, int index, int shape, int maxi, int maxj, int maxk);
inline bool appendLikeLast(vis_Connect* c, int index, int shape, int maxi, int maxj, int maxk,
                           int n, int zero);
} // namespace vis_connectimpl

namespace vis_connectimpl
{
/* Whether the next element's zero association (entity index, just past
   the last) is stored by an append of the short paths as vis_AssocSet
   would store it: a constant table of that value, or a table of values
   with room for the entity (a mesh of mixed shapes, whose zeros differ;
   every zero fits the narrowest one). Anything else, or an error kept,
   goes the general way. */
inline bool zeroAppends(const vis_Assoc* a, int index, int zero)
{
    if (!a || a->nument != index - 1 || a->ierr)
        return false;
    if (a->assoc == VIS_ASSOC_CONST)
        return a->asconst == zero;
    return (a->assoc == VIS_ASSOC_CHAR || a->assoc == VIS_ASSOC_SHORT ||
            a->assoc == VIS_ASSOC_INT) &&
           index <= a->maxent;
}

/* What vis_AssocSet writes for that entity; a constant table has it. */
inline void storeZero(vis_Assoc* a, int index, int zero)
{
    if (a->assoc == VIS_ASSOC_CHAR)
        a->aschar[index] = (signed char)zero;
    else if (a->assoc == VIS_ASSOC_SHORT)
        a->asshort[index] = (short)zero;
    else if (a->assoc == VIS_ASSOC_INT)
        a->asint[index] = zero;
    a->nument = index;
}

void setTopologySlow(vis_Connect* c, int index, int shape, int maxi, int maxj, int maxk);
void setTopologyChecked(vis_Connect* c, int index, int shape, int maxi, int maxj, int maxk);

/* An element appended at place pos of block b, its places zeroed: the
   block's length, the zero association's count and the element's
   topology, as the general path's appends write them (appendNext writes
   the same in an order of its own and leaves the block starts and the
   total to settleRun). Always inlined. */
__attribute__((always_inline)) inline void recordAppend(vis_Connect* c, vis_Assoc* a, int index,
                                                        int b, int pos, int n, int zero, int shape,
                                                        int maxi, int maxj, int maxk)
{
    c->elempos[index] = pos;
    c->blklng[b] = pos + n;
    storeZero(a, index, zero);
    c->numelem = index;
    c->elemshap[index] = (signed char)shape;
    if (c->elemmaxi)
        c->elemmaxi[index] = maxi;
    if (c->elemmaxj)
        c->elemmaxj[index] = maxj;
    if (c->elemmaxk)
        c->elemmaxk[index] = (short)maxk;
    c->elnosize[index] = n;
}

/* The next element of an append run: static storage, the index after the
   element appended last, its topology, at most 8 nodes, and 8 places of
   room left in that element's block. A run is begun by an append of the
   general path and ended (dropFast) by everything that changes the mode,
   the dimension, the blocks, the kernel or the counts other than an
   append, so what the general path checks of those holds here, and the
   element capacity, the block's end and its room are the run's limit
   (fastlimit); the count and the first-value table are looked at again.
   The same is written as by the general path, and no call is made. */
inline bool appendNext(vis_Connect* c, int index, int shape, int maxi, int maxj, int maxk)
{
    /* one branch for the run's own terms, which hold or fail together */
    if (((index ^ (c->numelem + 1)) | (shape ^ c->fastshape) | (maxi ^ c->fastmaxi) |
         (maxj ^ c->fastmaxj) | (maxk ^ c->fastmaxk)) != 0 ||
        index > c->fastlimit)
        return false;
    vis_Assoc* a = c->elemassoc[0];
    if (!zeroAppends(a, index, c->fastzero))
        return false;
    /* what recordAppend writes, the topology first: each value is stored
       as soon as it is known, so the call keeps few registers */
    const int64_t e = index;
    c->elemshap[e] = (signed char)shape;
    if (int* p = c->elemmaxi)
        p[e] = maxi;
    if (int* p = c->elemmaxj)
        p[e] = maxj;
    if (short* p = c->elemmaxk)
        p[e] = (short)maxk;
    const int n = c->fastn;
    c->elnosize[e] = n;
    const int b = c->fastblk;
    int* const lng = c->blklng;
    const int pos = lng[b];
    lng[b] = pos + n;
    c->elempos[e] = pos;
    /* the element before that never had its nodes: its places read as
       zeros */
    settleNodes(c);
    /* this one's places are written by its nodes, which most often come
       next, or else zeroed (settleNodes) */
    storeZero(a, index, c->fastzero);
    c->numelem = index;
    c->fastplace = c->elnoix[b] + pos;
    return true;
}
} // namespace vis_connectimpl

void vis_ConnectSetTopology(vis_Connect* c, int index, int shape, int maxi, int maxj, int maxk)
{
    if (vis_connectimpl::appendNext(c, index, shape, maxi, maxj, maxk))
        return;
    vis_connectimpl::setTopologySlow(c, index, shape, maxi, maxj, maxk);
}

namespace vis_connectimpl
{
/* the topology of the element appended last: checked then already */
__attribute__((noinline)) void setTopologySlow(vis_Connect* c, int index, int shape, int maxi,
                                               int maxj, int maxk)
{
    if (c->fastn > 0 && shape == c->fastshape && maxi == c->fastmaxi && maxj == c->fastmaxj &&
        maxk == c->fastmaxk && c->ndim == c->fastndim &&
        appendLikeLast(c, index, shape, maxi, maxj, maxk, c->fastn, c->fastzero))
        return;
    setTopologyChecked(c, index, shape, maxi, maxj, maxk);
}

__attribute__((noinline)) void setTopologyChecked(vis_Connect* c, int index, int shape, int maxi,
                                                  int maxj, int maxk)
{
    const char* name = "vis_ConnectSetTopology";
    dropFast(c);
    if (index < 1)
    {
        vis_connectimpl::failInt(c, name, SYS_ERROR_VALUE, "index= %d", index);
        return;
    }
    if (shape < -1 || shape > 9)
    {
        vis_connectimpl::failInt(c, name, SYS_ERROR_ENUM, "shape= %d", shape);
        return;
    }
    if (shape == -1)
        maxi = maxj = maxk = 0;
    bool poly = shape == SYS_SHAPE_POLYGON || shape == SYS_SHAPE_POLYHEDRON;
    int hi = (int)((unsigned)maxj >> 16), lo = maxj & 0xffff;
    bool bad = maxi < 0 || maxk < 0 || maxk > 32767;
    if (!poly && hi != 0 && ((maxi != 3 && maxi != 4) || lo > 3 || maxk > 3))
        bad = true;
    /* polyhedron face starts are 16-bit connectivity positions */
    if (poly && maxi > vis_connectimpl::MAXPOLYLENGTH)
        bad = true;
    if (bad)
    {
        char msg[80];
        snprintf(msg, sizeof msg, "maxi= %d, maxj= %d, maxk= %d", maxi, maxj, maxk);
        vis_connectimpl::fail(c, name, SYS_ERROR_VALUE, msg);
        return;
    }
    if (!c->nocheck && c->mode == 0)
    {
        for (int e = c->numelem + 1; e < index; e++)
            if (!vis_connectimpl::defineElem(c, e, -1, 0, 0, 0))
                return;
    }
    vis_connectimpl::defineElem(c, index, shape, maxi, maxj, maxk);
}
} // namespace vis_connectimpl

namespace vis_connectimpl
{
void insertSorted(vsy_CVect* v, int entry, int value)
{
    int m = 0;
    vsy_CVectNum(v, entry, &m);
    std::vector<int> l((size_t)m + 1);
    if (m > 0)
        vsy_CVectGetN(v, entry, m, l.data());
    l.resize((size_t)m);
    auto it = std::lower_bound(l.begin(), l.end(), value);
    if (it != l.end() && *it == value)
        return;
    if (it == l.end())
    {
        vsy_CVectAppend(v, entry, value);
        return;
    }
    l.insert(it, value);
    vsy_CVectSet(v, entry, (int)l.size(), l.data());
}

/* takes element id out of the lists of the nodes it holds */
void unlinkElem(vis_Connect* c, int id)
{
    int m = 0;
    vsy_CVectNum(c->elemnode, id, &m);
    std::vector<int> l((size_t)m + 1);
    if (m > 0)
        vsy_CVectGetN(c->elemnode, id, m, l.data());
    for (int i = 0; i < m; i++)
    {
        int found = 0;
        if (l[(size_t)i] > 0)
            vsy_CVectRemove(c->nodeelemv, l[(size_t)i], id, &found);
    }
}

bool dynamicDefine(vis_Connect* c, int index, int n, bool* isnew)
{
    if (!c->elemuse)
    {
        c->elemuse = vsy_BitVecBegin();
        vsy_BitVecDef(c->elemuse, 10);
        c->elemfree = vsy_HeapIndBegin();
        vsy_HeapIndDef(c->elemfree, 10, 0);
    }
    if (!c->elemnode)
    {
        c->elemnode = vsy_CVectBegin();
        vsy_CVectDef(c->elemnode, 10);
        c->nodeelemv = vsy_CVectBegin();
        vsy_CVectDef(c->nodeelemv, 10);
    }
    int used = 0;
    vsy_BitVecGet(c->elemuse, index, &used);
    if (index <= c->numelem)
    {
        unlinkElem(c, index);
        c->totlng -= c->elnosize[index];
        /* a deleted number taken again is a new element */
        if (!used)
        {
            *isnew = true;
            vsy_HeapIndRemove(c->elemfree, index);
        }
    }
    vsy_BitVecSet(c->elemuse, index, 1);
    std::vector<int> zeros((size_t)n + 1, 0);
    vsy_CVectSet(c->elemnode, index, n, zeros.data());
    c->totlng += n;
    return true;
}

/* The topology of the element appended last, which the next append of
   the same topology takes without the general checks (any node count) */
__attribute__((always_inline)) inline void rememberTopology(vis_Connect* c, int shape, int maxi,
                                                            int maxj, int maxk, int n, int zero)
{
    c->fastshape = shape;
    c->fastmaxi = maxi;
    c->fastmaxj = maxj;
    c->fastmaxk = maxk;
    c->fastndim = c->ndim;
    c->fastn = n;
    c->fastzero = zero;
}

/* The call a reader makes a million times: the next element of static
   storage, of the topology the last one had, into the block that element
   opened. What the general path below does for it, without the calls: the
   same arrays written, the same node places reserved and zeroed,
   the table of first values lengthened as one call of vis_AssocSet would.
   False when the call is not of that kind; nothing is changed then. */
/* An append of the general path (index, the last element, with its
   lengths and block starts written) begins a run when the short path can
   take the next element (it keeps room for 8 places per element, zeroed
   at once when the nodes do not come): the topology of the element
   appended is the run's. Not with a kernel: the run's node lists then need
   not drop one. */
inline void startRun(vis_Connect* c, int index, int shape, int maxi, int maxj, int maxk, int n,
                     int zero, int* places)
{
    dropFast(c);
    if (n >= 1 && n <= 8 && c->mode == 0 && shape >= 0 && shape != SYS_SHAPE_POLYGON &&
        shape != SYS_SHAPE_POLYHEDRON && places && !c->nodeelem && !c->nodeelempntr &&
        !c->nodeelemsize && !c->polyface && !c->polyfacepntr && c->kernnode == 0 &&
        c->maxnodeelem == 0)
    {
        const int b = (index - 1) >> BLOCKSHIFT;
        /* the run stays within the element arrays, the block and its room:
           element index + k takes places from blklng + (k - 1) n on and
           zeroes 8 */
        const int64_t end = ((int64_t)b + 1) << BLOCKSHIFT;
        int64_t limit = end < c->elemcap ? end : c->elemcap;
        const int64_t room = (int64_t)c->blkcap[b] - c->blklng[b];
        const int64_t fit = room >= 8 ? index + (room - 8) / n + 1 : index;
        if (fit < limit)
            limit = fit;
        if (limit <= index)
            return;
        rememberTopology(c, shape, maxi, maxj, maxk, n, zero);
        /* this element's places are zeroed already; the short path's
           elements wait for their nodes (settleNodes) */
        c->fastplace = NULL;
        c->fastblk = b;
        c->fastlng = c->blklng[b];
        c->fastlimit = (int)limit;
    }
}

inline bool appendLikeLast(vis_Connect* c, int index, int shape, int maxi, int maxj, int maxk,
                           int n, int zero)
{
    /* block starts and the total are written here as appended */
    dropFast(c);
    if (c->mode != 0 || index != c->numelem + 1 || index > c->elemcap || !c->elemshap ||
        n > c->maxelemnode || ((index - 1) & (BLOCKSIZE - 1)) == 0)
        return false;
    if ((maxi && !c->elemmaxi) || (maxj && !c->elemmaxj) || (maxk && !c->elemmaxk))
        return false;
    const int b = (index - 1) >> BLOCKSHIFT;
    if (b != c->numblk - 1 || c->blklng[b] + n > c->blkcap[b])
        return false;
    vis_Assoc* a = c->elemassoc[0];
    if (!zeroAppends(a, index, zero))
        return false;
    const int pos = c->blklng[b];
    int* places = c->elnoix[b] + pos;
    /* places past the element's own are unused room, zeroed again by the
       element that takes them: eight at once where they fit */
    if (n <= 8 && c->blkcap[b] - pos >= 8)
    {
        /* a copy of fixed size becomes two vector stores; a memset of 32
           bytes was made a string store, slow to start */
        static const int zeros[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        memcpy(places, zeros, sizeof zeros);
    }
    else
        for (int k = 0; k < n; k++)
            places[k] = 0;
    recordAppend(c, a, index, b, pos, n, zero, shape, maxi, maxj, maxk);
    c->blkstart[b + 1] += n;
    c->totlng += n;
    startRun(c, index, shape, maxi, maxj, maxk, n, zero, places);
    return true;
}

bool defineElem(vis_Connect* c, int index, int shape, int maxi, int maxj, int maxk)
{
    const char* name = "vis_ConnectSetTopology";
    dropFast(c);
    bool poly = shape == SYS_SHAPE_POLYGON || shape == SYS_SHAPE_POLYHEDRON;
    if (!c->elemshap && !makeElemArrays(c))
        return false;
    if ((maxi || poly) && !makeOrder(c, &c->elemmaxi, "Malloc elemmaxi"))
        return false;
    if ((maxj || poly) && !makeOrder(c, &c->elemmaxj, "Malloc elemmaxj"))
        return false;
    if ((maxk || poly) && !makeOrder(c, &c->elemmaxk, "Malloc elemmaxk"))
        return false;
    /* readers set element after element of one topology: the node count
       of the last one asked is kept */
    static thread_local int lastTopo[4] = {-1, 0, 0, 0}, lastCount = 0;
    int n = 0;
    if (shape >= 0 && !poly)
    {
        if (shape != lastTopo[0] || maxi != lastTopo[1] || maxj != lastTopo[2] ||
            maxk != lastTopo[3])
        {
            vis_ElemNodeNum(shape, maxi, maxj, maxk, &lastCount);
            lastTopo[0] = shape;
            lastTopo[1] = maxi;
            lastTopo[2] = maxj;
            lastTopo[3] = maxk;
        }
        n = lastCount;
        if (appendLikeLast(c, index, shape, maxi, maxj, maxk, n, zeroValue(shape, c->ndim)))
            return true;
    }
    if (poly)
        n = maxi;
    /* the per-element arrays hold elemcap + 1 places, so the last element
       of a declared count fits: growing there would copy every array of
       a mesh that is exactly as large as announced */
    if (index > c->elemcap && !growElemArrays(c, index))
    {
        fail(c, "vis_Connect_ReallocTopology", SYS_ERROR_MEMORY, "");
        return false;
    }
    /* numbers skipped (the dynamic mode leaves them undefined) read as
       unset */
    if (index > elemsHeld(c) + 1)
        holdElems(c, index - 1);
    bool isnew = index > c->numelem;
    if (c->mode == 1)
    {
        if (!dynamicDefine(c, index, n, &isnew))
            return false;
    }
    else if (isnew)
    {
        if (!appendElem(c, index, n))
            return false;
    }
    else
    {
        int oshape = c->elemshap[index];
        int omi = c->elemmaxi ? c->elemmaxi[index] : 0;
        int omj = c->elemmaxj ? c->elemmaxj[index] : 0;
        int omk = c->elemmaxk ? c->elemmaxk[index] : 0;
        /* a polygon's edge and face counts are derived, not compared */
        bool same = oshape == shape && omi == maxi && (poly || (omj == maxj && omk == maxk));
        if (!c->redefine)
        {
            if (!same)
                failInt(c, name, SYS_ERROR_OPERATION, "Topology redefined, id= %d", index);
            return false;
        }
        if (!resizeElem(c, index, n))
            return false;
        freeKernel(c);
    }
    if (index > c->numelem)
        c->numelem = index;
    c->elemshap[index] = (signed char)shape;
    if (c->elemmaxi)
        c->elemmaxi[index] = maxi;
    if (c->elemmaxj)
        c->elemmaxj[index] = poly ? 0 : maxj;
    if (c->elemmaxk)
        c->elemmaxk[index] = (short)(poly ? 0 : maxk);
    c->elnosize[index] = n;
    if (n > c->maxelemnode)
    {
        c->maxelemnode = n;
        if (!growWork(c))
        {
            fail(c, name, SYS_ERROR_MEMORY, "Realloc");
            return false;
        }
    }
    if (isnew)
    {
        vis_Assoc* a = assocTable(c, c->elemassoc, 0);
        vis_AssocSet(a, index, zeroValue(shape, c->ndim));
        takeAssocError(c, a);
        if (shape >= 0 && !poly && n > 0)
        {
            rememberTopology(c, shape, maxi, maxj, maxk, n, zeroValue(shape, c->ndim));
            startRun(c, index, shape, maxi, maxj, maxk, n, c->fastzero,
                     c->mode == 0 ? elemStore(c, index) : NULL);
        }
    }
    return true;
}
} // namespace vis_connectimpl

namespace vis_connectimpl
{
void setElemNodeGeneral(vis_Connect* c, int id, const int* ix);
void setElemNodeStatic(vis_Connect* c, int id, const int* ix);
}

void vis_ConnectSetElemNode(vis_Connect* c, int id, const int* ix)
{
    /* the element the run appended last, its places waiting for the nodes;
       the run has no kernel to drop */
    int* places = c->fastplace;
    if (places && id == c->numelem)
    {
        c->fastplace = NULL;
        switch (c->fastn)
        {
        case 8:
            memcpy(places, ix, 8 * sizeof(int));
            break;
        case 4:
            memcpy(places, ix, 4 * sizeof(int));
            break;
        default:
            for (int k = 0; k < c->fastn; k++)
                places[k] = ix[k];
        }
        return;
    }
    vis_connectimpl::setElemNodeStatic(c, id, ix);
}

namespace vis_connectimpl
{
/* the common call out of a run, a list for an element of static storage
   that is neither a polygon nor a polyhedron, kept small; the rest out of
   line. Out of the run's call, which then saves no register. */
__attribute__((noinline)) void setElemNodeStatic(vis_Connect* c, int id, const int* ix)
{
    if (id >= 1 && id <= c->numelem && c->mode != 1)
    {
        const int shape = c->elemshap[id];
        if (shape >= 0 && shape != SYS_SHAPE_POLYGON && shape != SYS_SHAPE_POLYHEDRON)
        {
            const int n = c->elnosize[id];
            /* hexahedra, the usual solid, copied inline */
            if (n == 8)
                memcpy(vis_connectimpl::elemStore(c, id), ix, 8 * sizeof(int));
            else if (n > 0)
                memcpy(vis_connectimpl::elemStore(c, id), ix, sizeof(int) * (size_t)n);
            vis_connectimpl::freeKernel(c);
            return;
        }
    }
    vis_connectimpl::setElemNodeGeneral(c, id, ix);
}
} // namespace vis_connectimpl

namespace vis_connectimpl
{
__attribute__((noinline)) void setElemNodeGeneral(vis_Connect* c, int id, const int* ix)
{
    if (id < 1 || id > c->numelem)
    {
        vis_connectimpl::failInt(c, "vis_ConnectSetElemNode", SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    int shape = c->elemshap[id];
    if (shape < 0)
        return;
    int n = c->elnosize[id];
    if (c->mode == 1)
    {
        vis_connectimpl::unlinkElem(c, id);
        vsy_CVectSet(c->elemnode, id, n, ix);
        for (int i = 0; i < n; i++)
        {
            int k = ix[i];
            if (k < 1)
                continue;
            int used = 0;
            if (c->nodeuse)
                vsy_BitVecGet(c->nodeuse, k, &used);
            if (c->numnode == 0 || k > c->nodecap || !used)
            {
                const double origin[3] = {0., 0., 0.};
                vis_ConnectSetCoordsdv(c, k, origin);
            }
            /* kept ascending and once per element, as the kernel's lists */
            vis_connectimpl::insertSorted(c->nodeelemv, k, id);
            int m = 0;
            vsy_CVectNum(c->nodeelemv, k, &m);
            if (m > c->maxnodeelem)
                c->maxnodeelem = m;
        }
    }
    else
    {
        if (n > 0)
            memcpy(vis_connectimpl::elemStore(c, id), ix, sizeof(int) * (size_t)n);
        vis_connectimpl::freeKernel(c);
    }
    if (shape == SYS_SHAPE_POLYGON || shape == SYS_SHAPE_POLYHEDRON)
        vis_connectimpl::polyAnalyse(c, id, n, ix);
}
} // namespace vis_connectimpl

void vis_ConnectPolyAll(vis_Connect* c)
{
    for (int e = 1; e <= c->numelem; e++)
    {
        int s = c->elemshap[e];
        if ((s == SYS_SHAPE_POLYGON || s == SYS_SHAPE_POLYHEDRON) && c->elemmaxj[e] == 0)
            vis_connectimpl::polyAnalyse(c, e, 0, NULL);
    }
}

void vis_ConnectTopology(vis_Connect* c, int id, int* shape, int* maxi, int* maxj, int* maxk)
{
    if (void* f = vis_connectimpl::slot(c, 2))
    {
        ((vis_GridFunFnTopology)f)(c->gridfun->obj, id, shape, maxi, maxj, maxk);
        return;
    }
    if (!c->nocheck && !vis_connectimpl::elemOk(c, id, "vis_ConnectTopology"))
        return;
    vis_connectimpl::storedTopology(c, id, shape, maxi, maxj, maxk);
}

void vis_ConnectElemNode(vis_Connect* c, int id, int* nix, int* ix)
{
    if (void* f = vis_connectimpl::slot(c, 3))
    {
        ((vis_GridFunFnElemNode)f)(c->gridfun->obj, id, nix, ix);
        return;
    }
    if (!vis_connectimpl::elemOk(c, id, "vis_ConnectElemNode"))
        return;
    *nix = c->elnosize[id];
    if (c->mode == 1)
    {
        int m = 0;
        vsy_CVectNum(c->elemnode, id, &m);
        *nix = m;
        if (m > 0)
            vsy_CVectGetN(c->elemnode, id, m, ix);
    }
    else if (*nix > 0)
    {
        /* only the last element can wait for its nodes: it reads as zeros
           without the places being written, so a query stays a read */
        if (id == c->numelem && c->fastplace)
            memset(ix, 0, sizeof(int) * (size_t)*nix);
        else
            memcpy(ix, vis_connectimpl::elemStore(c, id), sizeof(int) * (size_t)*nix);
    }
}

void vis_ConnectElemNodePtr(vis_Connect* c, int id, int* nix, int** ptr)
{
    if (vis_connectimpl::slot(c, 3))
    {
        *nix = 0;
        *ptr = NULL;
        return;
    }
    if (!vis_connectimpl::elemOk(c, id, "vis_ConnectElemNodePtr"))
        return;
    if (c->mode == 1)
    {
        /* valid until the next query that uses the work buffer */
        vis_ConnectElemNode(c, id, nix, c->buf);
        *ptr = c->buf;
        return;
    }
    *nix = c->elnosize[id];
    if (id == c->numelem)
        vis_connectimpl::settleNodes(c);
    *ptr = *nix > 0 ? vis_connectimpl::elemStore(c, id) : NULL;
}

void vis_ConnectNumElemNode(vis_Connect* c, int id, int* nix)
{
    if (void* f = vis_connectimpl::slot(c, 20))
    {
        ((vis_GridFunFnNumElemNode)f)(c->gridfun->obj, id, nix);
        return;
    }
    /* a bad index answers as a missing element instead of reading outside */
    *nix = id >= 1 && id <= c->numelem ? c->elnosize[id] : 0;
}

void vis_ConnectElemNum(vis_Connect* c, int type, int id, int* num)
{
    if (!c->gridfun && !vis_connectimpl::elemOk(c, id, "vis_ConnectElemNum"))
        return;
    int shape = -1, maxi = 0, maxj = 0, maxk = 0;
    vis_ConnectTopology(c, id, &shape, &maxi, &maxj, &maxk);
    *num = 0;
    if (shape < 0)
        return;
    bool poly = shape == SYS_SHAPE_POLYGON || shape == SYS_SHAPE_POLYHEDRON;
    if (type == 3)
    {
        if (poly)
            *num = maxk;
        else
            vis_ShapeFaceNum(shape, 0, num);
        if (shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_QUADRILATERAL)
            *num = 1;
        if (shape == SYS_SHAPE_POINT || shape == SYS_SHAPE_LINE)
            *num = 0;
    }
    else if (type == 2)
    {
        if (poly)
            *num = maxj & 0xffff;
        else
            vis_ShapeEdgeNum(shape, 0, num);
        if (shape == SYS_SHAPE_POINT)
            *num = 0;
        if (shape == SYS_SHAPE_LINE)
            *num = 1;
    }
    else if (type == 1)
    {
        if (c->gridfun)
            vis_ElemNodeNum(shape, maxi, maxj, maxk, num);
        else
            *num = c->elnosize[id];
        if (poly)
            *num = maxi;
    }
}

void vis_ConnectElemTopo(vis_Connect* c, int type, int id, int no, int* shape, int* maxi,
                         int* maxj)
{
    if (!c->gridfun && !vis_connectimpl::elemOk(c, id, "vis_ConnectElemTopo"))
        return;
    int es, mi, mj, mk;
    vis_ConnectTopology(c, id, &es, &mi, &mj, &mk);
    *shape = -1;
    *maxi = 0;
    *maxj = 0;
    int num = 0;
    /* a solid's face count, as ElemNum gives it, without the topology asked again */
    if (type == 3 && vis_connectimpl::solidShape(es))
        vis_ShapeFaceNum(es, 0, &num);
    else
        vis_ConnectElemNum(c, type, id, &num);
    if (es < 0 || no < 1 || no > num)
    {
        /* as the node queries report a polygon's edge past its count */
        if (type == 2 && (es == SYS_SHAPE_POLYGON || es == SYS_SHAPE_POLYHEDRON))
            vis_connectimpl::noteInt2("vis_ConnectElemTopo", SYS_ERROR_VALUE, "id= %d, no= %d", id,
                                      no);
        return;
    }
    if (type == 3)
    {
        if (es == SYS_SHAPE_TRIANGLE || es == SYS_SHAPE_QUADRILATERAL || es == SYS_SHAPE_POLYGON)
        {
            *shape = es;
            *maxi = mi;
            *maxj = mj;
        }
        else if (es == SYS_SHAPE_POLYHEDRON)
        {
            int n = 0;
            std::vector<int> pos(vis_connectimpl::listCap(c));
            if (vis_connectimpl::entityPositions(c, 3, id, no, 0, &n, pos.data(), "vis_ConnectElemTopo"))
            {
                *shape = SYS_SHAPE_POLYGON;
                *maxi = n;
                *maxj = n - 1;
            }
        }
        else
            vis_ElemFaceTopology(es, mi, mj, mk, no - 1, shape, maxi, maxj);
    }
    else if (type == 2)
    {
        *shape = SYS_SHAPE_LINE;
        *maxj = 0;
        if (es == SYS_SHAPE_POLYGON || es == SYS_SHAPE_POLYHEDRON)
            *maxi = 2;
        else if (es == SYS_SHAPE_LINE)
            *maxi = mi;
        else
            vis_ElemEdgeNodeNum(es, mi, mj, mk, no - 1, maxi);
    }
}

namespace vis_connectimpl
{
/* kind 0 nodes, 1 positions, 2 corner positions */
void entityQuery(vis_Connect* c, int type, int id, int no, int* nix, int* ix, int kind,
                 const char* name)
{
    if (!c->gridfun && !elemOk(c, id, name))
        return;
    *nix = 0;
    if (!prepWork(c))
        return;
    if (kind == 0 && type != 2 && type != 3 && type != 4)
    {
        int n = 0;
        vis_ConnectElemNode(c, id, &n, c->work1);
        if (no >= 1 && no <= n)
        {
            ix[0] = c->work1[no - 1];
            *nix = 1;
        }
        return;
    }
    if (type != 2 && type != 3 && type != 4)
        return;
    int n = 0;
    /* faces and edges are asked for one at a time by the million: the
       lists of the usual elements fit on the stack (the work lists' room,
       which sizes them, runs 100 past the largest element) */
    const size_t cap = listCap(c);
    int posOnStack[256], conOnStack[256];
    std::vector<int> posOnHeap, conOnHeap;
    int* pos = posOnStack;
    int* con = conOnStack;
    if (cap > 256)
    {
        posOnHeap.assign(cap, 0);
        conOnHeap.assign(cap, 0);
        pos = posOnHeap.data();
        con = conOnHeap.data();
    }
    if (type == 3 && !c->gridfun && solidShape(c->elemshap[id]))
    {
        /* a face of a solid in the mesh's own lists, asked for a million
           times over by a skin: its topology read in place, without the
           calls and checks entityPositions makes first */
        if (!solidFacePlaces(c->elemshap[id], c->elemmaxi ? c->elemmaxi[id] : 0,
                             c->elemmaxj ? c->elemmaxj[id] : 0, c->elemmaxk ? c->elemmaxk[id] : 0,
                             no, kind == 2 ? 1 : 0, &n, pos))
            return;
    }
    else if (!entityPositions(c, type, id, no, kind == 2 ? 1 : 0, &n, pos, name))
        return;
    if (kind == 0)
    {
        /* a copy, as the query copies it (it writes nothing shared);
           places past the element's list read as 0 */
        int nn = 0;
        vis_ConnectElemNode(c, id, &nn, con);
        for (int i = 0; i < n; i++)
            ix[i] = pos[i] >= 0 && pos[i] < nn ? con[pos[i]] : 0;
    }
    else
        for (int i = 0; i < n; i++)
            ix[i] = pos[i] + 1;
    *nix = n;
}
} // namespace vis_connectimpl

void vis_ConnectElemCon(vis_Connect* c, int type, int id, int no, int* nix, int* ix)
{
    if (void* f = vis_connectimpl::slot(c, 9))
    {
        ((vis_GridFunFnElemCon)f)(c->gridfun->obj, type, id, no, nix, ix);
        return;
    }
    vis_connectimpl::entityQuery(c, type, id, no, nix, ix, 0, "vis_ConnectElemCon");
}

void vis_ConnectElemCnn(vis_Connect* c, int type, int id, int no, int* nix, int* ix)
{
    vis_connectimpl::entityQuery(c, type, id, no, nix, ix, 1, "vis_ConnectElemCnn");
}

void vis_ConnectElemCorn(vis_Connect* c, int type, int id, int no, int* nix, int* ix)
{
    vis_connectimpl::entityQuery(c, type, id, no, nix, ix, 2, "vis_ConnectElemCorn");
}

void vis_ConnectElemEdgeNo(vis_Connect* c, const int ix2[2], int id, int* no)
{
    int ne = 0;
    vis_ConnectElemNum(c, 2, id, &ne);
    std::vector<int> nodes(vis_connectimpl::listCap(c));
    int nn = 0;
    vis_ConnectElemNode(c, id, &nn, nodes.data());
    for (int e = 1; e <= ne; e++)
    {
        int n = 0, p[2];
        vis_ConnectElemCorn(c, 2, id, e, &n, p);
        if (n != 2)
            continue;
        int a = nodes[(size_t)p[0] - 1], b = nodes[(size_t)p[1] - 1];
        if ((a == ix2[0] && b == ix2[1]) || (a == ix2[1] && b == ix2[0]))
        {
            *no = e - 1;
            return;
        }
    }
}

/* ---- integration points ---- */

void vis_ConnectSetNumEIP(vis_Connect* c, int index, int numeip)
{
    const char* name = "vis_ConnectSetNumEIP";
    if (index < 1)
    {
        vis_connectimpl::failInt(c, name, SYS_ERROR_VALUE, "index= %d", index);
        return;
    }
    if (numeip < 0)
    {
        vis_connectimpl::failInt(c, name, SYS_ERROR_VALUE, "numeip= %d", numeip);
        return;
    }
    if (index > c->elemcap)
    {
        vis_connectimpl::failInt(c, name, SYS_ERROR_VALUE, "index= %d", index);
        return;
    }
    if (!c->eipsize)
    {
        c->eipsize = vis_connectimpl::allocZero<int>((int64_t)c->elemcap + 1);
        if (!c->eipsize)
        {
            vis_connectimpl::fail(c, name, SYS_ERROR_MEMORY, "Malloc eipsize");
            return;
        }
    }
    c->eipsize[index] = numeip;
    /* starts computed before this change would be stale */
    c->eipvalid = 0;
}

namespace vis_connectimpl
{
bool eipStarts(vis_Connect* c)
{
    if (c->eipvalid)
        return true;
    if (!resize(&c->eipind, (int64_t)c->elemcap + 1))
    {
        fail(c, "vis_ConnectLngEIP", SYS_ERROR_MEMORY, "Malloc eipind");
        return false;
    }
    int64_t s = 0;
    c->eipind[0] = 0;
    for (int i = 1; i <= c->numelem && i <= c->elemcap; i++)
    {
        c->eipind[i] = s;
        s += c->eipsize[i];
    }
    c->lngeip = s;
    c->eipvalid = 1;
    return true;
}
} // namespace vis_connectimpl

void vis_ConnectNumEIP(vis_Connect* c, int id, int* numeip)
{
    if (void* f = vis_connectimpl::slot(c, 28))
    {
        ((vis_GridFunFnNumEIP)f)(c->gridfun->obj, id, numeip);
        return;
    }
    if (!vis_connectimpl::elemOk(c, id, "vis_ConnectNumEIP"))
        return;
    *numeip = c->eipsize ? c->eipsize[id] : 0;
}

void vis_ConnectLngEIP(vis_Connect* c, int64_t* lng)
{
    if (void* f = vis_connectimpl::slot(c, 29))
    {
        ((vis_GridFunFnLngEIP)f)(c->gridfun->obj, lng);
        return;
    }
    *lng = 0;
    if (c->eipsize && vis_connectimpl::eipStarts(c))
        *lng = c->lngeip;
}

void vis_ConnectIndEIP(vis_Connect* c, int index, int64_t* ind)
{
    if (void* f = vis_connectimpl::slot(c, 30))
    {
        ((vis_GridFunFnIndEIP)f)(c->gridfun->obj, index, ind);
        return;
    }
    *ind = 0;
    /* outside the elements there is no start to read */
    if (!c->eipsize || index < 1 || index > c->numelem)
        return;
    if (vis_connectimpl::eipStarts(c))
        *ind = c->eipind[index];
}

/* ---- whole-mesh queries ---- */

void vis_ConnectMaxElemNode(vis_Connect* c, int* maxelemnode)
{
    if (void* f = vis_connectimpl::slot(c, 4))
    {
        ((vis_GridFunFnMaxElemNode)f)(c->gridfun->obj, maxelemnode);
        return;
    }
    *maxelemnode = c->maxelemnode;
}

void vis_ConnectLngElemNode(vis_Connect* c, int64_t* lng)
{
    if (void* f = vis_connectimpl::slot(c, 18))
    {
        ((vis_GridFunFnLngElemNode)f)(c->gridfun->obj, lng);
        return;
    }
    *lng = c->totlng + vis_connectimpl::runPending(c);
}

void vis_ConnectIndElemNodeLong(vis_Connect* c, int id, int64_t* ind)
{
    if (void* f = vis_connectimpl::slot(c, 23))
    {
        ((vis_GridFunFnIndElemNode)f)(c->gridfun->obj, id, ind);
        return;
    }
    /* outside the elements: answer as for a missing element */
    if (id < 1 || id > c->numelem)
    {
        *ind = 0;
        return;
    }
    if (c->mode == 1)
    {
        *ind = 0;
        vut_reportError("vis_ConnectIndElemNodeLong", SYS_ERROR_OPERATION,
                        "Dynamic option not supported");
        return;
    }
    if (!c->blkstart || !c->elempos)
    {
        /* a mesh that answers through a table keeps no blocks of its own */
        int64_t s = 0;
        for (int e = 1; e < id; e++)
        {
            int n = 0;
            vis_ConnectNumElemNode(c, e, &n);
            s += n;
        }
        *ind = s;
        return;
    }
    /* blocks past the run's start later by what it has appended */
    const int b = (id - 1) >> vis_connectimpl::BLOCKSHIFT;
    *ind = c->blkstart[b] + c->elempos[id] +
           (c->fastlimit && b > c->fastblk ? vis_connectimpl::runPending(c) : 0);
}

void vis_ConnectIndElemNode(vis_Connect* c, int id, int* ind)
{
    int64_t l = 0;
    vis_ConnectIndElemNodeLong(c, id, &l);
    *ind = (int)l;
}

void vis_ConnectShapeArray(vis_Connect* c, int* shapes)
{
    int ne = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    if (!c->gridfun && c->elemshap)
    {
        for (int e = 1; e <= ne; e++)
            shapes[e - 1] = c->elemshap[e];
        return;
    }
    for (int e = 1; e <= ne; e++)
    {
        int s = 0, mi, mj, mk;
        if (vis_connectimpl::slot(c, 2))
            vis_ConnectTopology(c, e, &s, &mi, &mj, &mk);
        else
            s = c->elemshap ? c->elemshap[e] : 0;
        shapes[e - 1] = s;
    }
}

void vis_ConnectOrderArray(vis_Connect* c, int* orders)
{
    int ne = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    if (!c->gridfun)
    {
        /* an order array not made reads 0 for every element */
        const int* mi = c->elemmaxi;
        const int* mj = c->elemmaxj;
        const short* mk = c->elemmaxk;
        for (int e = 1; e <= ne; e++)
        {
            int* o = orders + 3 * (size_t)(e - 1);
            o[0] = mi ? mi[e] : 0;
            o[1] = mj ? mj[e] : 0;
            o[2] = mk ? mk[e] : 0;
        }
        return;
    }
    for (int e = 1; e <= ne; e++)
    {
        int s, mi = 0, mj = 0, mk = 0;
        if (vis_connectimpl::slot(c, 2))
            vis_ConnectTopology(c, e, &s, &mi, &mj, &mk);
        else
        {
            mi = c->elemmaxi ? c->elemmaxi[e] : 0;
            mj = c->elemmaxj ? c->elemmaxj[e] : 0;
            mk = c->elemmaxk ? c->elemmaxk[e] : 0;
        }
        orders[3 * (e - 1)] = mi;
        orders[3 * (e - 1) + 1] = mj;
        orders[3 * (e - 1) + 2] = mk;
    }
}

void vis_ConnectMIJKArray(vis_Connect* c, int* orders)
{
    vis_ConnectOrderArray(c, orders);
}

void vis_ConnectNumElemNodeArray(vis_Connect* c, int* nums)
{
    int ne = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    if (!c->gridfun && c->elnosize)
    {
        if (ne > 0)
            memcpy(nums, c->elnosize + 1, sizeof(int) * (size_t)ne);
        return;
    }
    for (int e = 1; e <= ne; e++)
        vis_ConnectNumElemNode(c, e, &nums[e - 1]);
}

namespace vis_connectimpl
{
/* The concatenated lists of a mesh of static storage, copied a stretch at
   a time: elements whose places follow one another in a block go out in
   one copy. What vis_ConnectElemNode gives element by element. */
void elemNodeRuns(vis_Connect* c, int ne, int* ix)
{
    int* out = ix;
    const int* from = NULL;
    size_t len = 0;
    for (int e = 1; e <= ne; e++)
    {
        const int n = c->elnosize[e];
        if (n <= 0)
            continue;
        /* the run's last element may still wait for its nodes: zeros */
        if (e == c->numelem && c->fastplace)
        {
            if (len)
                memcpy(out, from, sizeof(int) * len);
            out += len;
            len = 0;
            memset(out, 0, sizeof(int) * (size_t)n);
            out += n;
            continue;
        }
        const int* p = elemStore(c, e);
        if (len && p == from + len)
        {
            len += (size_t)n;
            continue;
        }
        if (len)
            memcpy(out, from, sizeof(int) * len);
        out += len;
        from = p;
        len = (size_t)n;
    }
    if (len)
        memcpy(out, from, sizeof(int) * len);
}
} // namespace vis_connectimpl

void vis_ConnectElemNodeArray(vis_Connect* c, int* ix)
{
    int ne = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    if (!c->gridfun && c->mode == 0 && c->elnosize && c->elnoix)
    {
        vis_connectimpl::elemNodeRuns(c, ne, ix);
        return;
    }
    int64_t k = 0;
    for (int e = 1; e <= ne; e++)
    {
        int n = 0;
        vis_ConnectElemNode(c, e, &n, ix + k);
        k += n;
    }
}

/* ---- node-element kernel ---- */

namespace vis_connectimpl
{
bool prepWork(vis_Connect* c)
{
    int m = 0;
    vis_ConnectMaxElemNode(c, &m);
    if (m > c->workcap)
    {
        if (!resize(&c->work1, (int64_t)m + 100) || !resize(&c->work2, (int64_t)m + 100))
            return false;
        c->workcap = m + 100;
    }
    return true;
}

/* the element's node list without a copy where the storage allows */
const int* elemList(vis_Connect* c, int e, int* n)
{
    int* p = NULL;
    *n = 0;
    vis_ConnectElemNodePtr(c, e, n, &p);
    if (p || *n == 0)
    {
        if (!slot(c, 3))
            return p;
    }
    vis_ConnectElemNode(c, e, n, c->work1);
    return c->work1;
}

/* a loaded mesh keeps no slack in its per-element arrays */
void trimElemArrays(vis_Connect* c)
{
    dropFast(c);
    /* a shrink that fails leaves a larger array, which serves as well */
    int64_t n = (int64_t)c->numelem + 1;
    resize(&c->elemshap, n);
    resize(&c->elnosize, n);
    resize(&c->elempos, n + 1);
    if (c->eipsize)
        resize(&c->eipsize, n);
    if (c->eipind)
        resize(&c->eipind, n);
    if (c->elemmaxi)
        resize(&c->elemmaxi, n);
    if (c->elemmaxj)
        resize(&c->elemmaxj, n);
    if (c->elemmaxk)
        resize(&c->elemmaxk, n);
    c->elemcap = c->numelem;
    if (c->elemheld > c->elemcap)
        c->elemheld = c->elemcap;
}

void kernelFail(vis_Connect* c, int* count, int* marker, const char* text)
{
    vis_release(count);
    vis_release(marker);
    freeKernel(c);
    fail(c, "vis_ConnectKernel", SYS_ERROR_MEMORY, text);
}
} // namespace vis_connectimpl

void vis_ConnectKernel(vis_Connect* c, int flag)
{
    (void)flag;
    /* a run appends no element while a kernel stands (startRun) */
    vis_connectimpl::dropFast(c);
    int ne = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    if (ne == 0 || c->mode == 1)
        return;
    if (!vis_connectimpl::prepWork(c))
    {
        vis_connectimpl::fail(c, "vis_ConnectKernel", SYS_ERROR_MEMORY, "Realloc");
        return;
    }
    int N = 0;
    vis_ConnectNumber(c, SYS_NODE, &N);
    if (N == 0)
    {
        for (int e = 1; e <= ne; e++)
        {
            int n = 0;
            const int* p = vis_connectimpl::elemList(c, e, &n);
            for (int i = 0; i < n; i++)
                if (p[i] > N)
                    N = p[i];
        }
        if (N == 0)
            return;
    }
    if (!c->gridfun && c->elemshap && c->elemcap != c->numelem)
        vis_connectimpl::trimElemArrays(c);
    if (!c->gridfun)
    {
        for (int t = 0; t < 45; t++)
        {
            if (c->nodeassoc[t])
                vis_AssocCompact(c->nodeassoc[t]);
            if (c->elemassoc[t])
                vis_AssocCompact(c->elemassoc[t]);
        }
    }
    if (!c->gridfun && c->elemshap && c->numblk > 0 && c->totcap != c->totlng)
    {
        vis_connectimpl::dropFast(c);
        int b = c->numblk - 1;
        int l = c->blklng[b];
        if (l > 0 && vis_connectimpl::resize(&c->elnoix[b], l))
        {
            c->totcap -= c->blkcap[b] - l;
            c->blkcap[b] = l;
        }
    }
    if (vis_connectimpl::hasKernel(c))
    {
        if (c->kernnode == N)
            return;
        vis_connectimpl::freeKernel(c);
    }
    int* count = vis_connectimpl::allocZero<int>((int64_t)N + 1);
    int* marker = vis_connectimpl::allocZero<int>((int64_t)N + 1);
    if (!count || !marker)
    {
        vis_connectimpl::kernelFail(c, count, marker,
                                    !count ? "Malloc nodeelemsize" : "Malloc icount");
        return;
    }
    int64_t total = 0, facesize = 0;
    for (int e = 1; e <= ne; e++)
    {
        int n = 0;
        const int* p = vis_connectimpl::elemList(c, e, &n);
        for (int i = 0; i < n; i++)
        {
            int k = p[i];
            if (k < 1 || k > N)
            {
                vis_connectimpl::vis_release(count);
                vis_connectimpl::vis_release(marker);
                vis_connectimpl::freeKernel(c);
                char msg[80];
                snprintf(msg, sizeof msg, "elem= %d, p->elnoix[%d]= %d", e, i, k);
                vis_connectimpl::fail(c, "vis_ConnectKernel", SYS_ERROR_OPERATION, msg);
                return;
            }
            if (marker[k] != e)
            {
                count[k]++;
                marker[k] = e;
                total++;
            }
        }
        int s, mi, mj, mk;
        vis_ConnectTopology(c, e, &s, &mi, &mj, &mk);
        if (s == SYS_SHAPE_POLYHEDRON)
            facesize += mk + 1;
    }
    c->nodeelemsize = count;
    c->nodeelem = vis_connectimpl::allocZero<int>(total);
    c->nodeelempntr = vis_connectimpl::allocZero<int64_t>((int64_t)N + 2);
    if (!c->nodeelem || !c->nodeelempntr)
    {
        c->nodeelemsize = NULL;
        vis_connectimpl::kernelFail(c, count, marker,
                                    !c->nodeelem ? "Malloc nodeelem" : "Malloc nodeelempntr");
        return;
    }
    int maxne = 0;
    c->nodeelempntr[1] = 0;
    for (int k = 1; k <= N; k++)
    {
        c->nodeelempntr[k + 1] = c->nodeelempntr[k] + count[k];
        if (count[k] > maxne)
            maxne = count[k];
        count[k] = 0;
        marker[k] = 0;
    }
    if (facesize)
    {
        c->polyface = vis_connectimpl::allocZero<short>(facesize);
        c->polyfacepntr = vis_connectimpl::allocZero<int64_t>((int64_t)ne + 2);
        if (!c->polyface || !c->polyfacepntr)
        {
            c->nodeelemsize = NULL;
            vis_connectimpl::kernelFail(c, count, marker,
                                        !c->polyface ? "Malloc polyface" : "Malloc polyfacepntr");
            return;
        }
    }
    for (int e = 1; e <= ne; e++)
    {
        int n = 0;
        const int* p = vis_connectimpl::elemList(c, e, &n);
        for (int i = 0; i < n; i++)
        {
            int k = p[i];
            if (marker[k] != e)
            {
                c->nodeelem[c->nodeelempntr[k] + count[k]] = e;
                count[k]++;
                marker[k] = e;
            }
        }
        if (c->polyface)
        {
            int64_t s = c->polyfacepntr[e];
            int sh, mi, mj, mk;
            vis_ConnectTopology(c, e, &sh, &mi, &mj, &mk);
            if (sh == SYS_SHAPE_POLYHEDRON)
            {
                int f = 0, open = 0, first = 0;
                for (int j = 0; j < n; j++)
                {
                    if (!open)
                    {
                        open = 1;
                        first = p[j];
                        c->polyface[s + f++] = (short)j;
                    }
                    else if (p[j] == first)
                        open = 0;
                }
                c->polyface[s + f] = (short)n;
                c->polyfacepntr[e + 1] = s + f + 1;
            }
            else
                c->polyfacepntr[e + 1] = s;
        }
    }
    vis_connectimpl::vis_release(marker);
    c->maxnodeelem = maxne;
    c->kernnode = N;
}

void vis_ConnectMaxNodeElem(vis_Connect* c, int* num)
{
    int ne = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    if (ne == 0)
    {
        *num = 0;
        return;
    }
    if (!vis_connectimpl::adjReady(c))
    {
        vis_connectimpl::fail(c, "vis_ConnectMaxNodeElem", SYS_ERROR_OPERATION,
                              "ConnectKernel not called");
        return;
    }
    *num = c->maxnodeelem;
}

void vis_ConnectNumNodeElem(vis_Connect* c, int id, int* num)
{
    int nn = 0;
    vis_ConnectNumber(c, SYS_NODE, &nn);
    if (id < 1 || id > nn)
    {
        vis_connectimpl::noteInt("vis_ConnectNumNodeElem", SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    if (!vis_connectimpl::adjReady(c))
    {
        vis_connectimpl::fail(c, "vis_ConnectNumNodeElem", SYS_ERROR_OPERATION,
                              "ConnectKernel not called");
        return;
    }
    *num = 0;
    if (c->mode == 1)
        vsy_CVectNum(c->nodeelemv, id, num);
    else if (id <= c->kernnode)
        *num = c->nodeelemsize[id];
}

void vis_ConnectNodeElem(vis_Connect* c, int id, int* num, int* ix)
{
    *num = 0;
    int nn = 0;
    vis_ConnectNumber(c, SYS_NODE, &nn);
    if (id < 1 || id > nn)
    {
        vis_connectimpl::noteInt("vis_ConnectNodeElem", SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    if (!vis_connectimpl::adjReady(c) || id > vis_connectimpl::adjBound(c))
        return;
    int n;
    const int* l;
    std::vector<int> tmp;
    vis_connectimpl::nodeList(c, id, &n, &l, tmp);
    if (n > 0)
        memcpy(ix, l, sizeof(int) * (size_t)n);
    *num = n;
}

void vis_ConnectNodeNode(vis_Connect* c, int id, int* num, int* ix)
{
    *num = 0;
    if (!vis_connectimpl::adjReady(c) || id < 1 || id > vis_connectimpl::adjBound(c) ||
        !vis_connectimpl::prepWork(c))
        return;
    int n;
    const int* l;
    std::vector<int> tmp;
    vis_connectimpl::nodeList(c, id, &n, &l, tmp);
    int k = 0;
    for (int i = 0; i < n; i++)
    {
        int m = 0;
        const int* p = vis_connectimpl::elemList(c, l[i], &m);
        for (int j = 0; j < m; j++)
        {
            int v = p[j];
            bool seen = v == id;
            for (int q = 0; q < k && !seen; q++)
                seen = ix[q] == v;
            if (!seen)
                ix[k++] = v;
        }
    }
    *num = k;
}

void vis_ConnectNodesElem(vis_Connect* c, int n, const int* ix, int* num, int* elems)
{
    *num = 0;
    if (n < 1 || !vis_connectimpl::adjReady(c))
        return;
    for (int i = 0; i < n; i++)
        if (ix[i] < 1 || ix[i] > vis_connectimpl::adjBound(c))
            return;
    int m;
    const int* l;
    std::vector<int> tmp;
    vis_connectimpl::nodeList(c, ix[0], &m, &l, tmp);
    int k = 0;
    for (int i = 0; i < m; i++)
    {
        bool all = true;
        for (int j = 1; j < n && all; j++)
            all = vis_connectimpl::inList(c, ix[j], l[i]);
        if (all)
            elems[k++] = l[i];
    }
    *num = k;
}

namespace vis_connectimpl
{
/* elements other than id holding all k face corners */
/* whether element e can hold a polygonal face of k corners */
bool polygonFits(vis_Connect* c, int e, int k)
{
    int s, mi, mj, mk;
    vis_ConnectTopology(c, e, &s, &mi, &mj, &mk);
    switch (s)
    {
    case SYS_SHAPE_TRIANGLE:
    case SYS_SHAPE_TETRAHEDRON:
        return k == 3;
    case SYS_SHAPE_QUADRILATERAL:
    case SYS_SHAPE_HEXAHEDRON:
        return k == 4;
    case SYS_SHAPE_PYRAMID:
    case SYS_SHAPE_PENTAHEDRON:
        return k == 3 || k == 4;
    case SYS_SHAPE_POLYGON:
        return mi == k + 1;
    case SYS_SHAPE_POLYHEDRON:
        return true;
    default:
        return false;
    }
}

void faceCommon(vis_Connect* c, int id, int k, const int* nodes, int fshape, int* num, int* elems)
{
    int n0;
    const int* l0;
    std::vector<int> tmp;
    nodeList(c, nodes[0], &n0, &l0, tmp);
    int cnt = 0;
    for (int i = 0; i < n0; i++)
    {
        int e = l0[i];
        if (e == id)
            continue;
        if (fshape == SYS_SHAPE_POLYGON && !polygonFits(c, e, k))
            continue;
        /* only the first three or four corners narrow a standard face */
        int lim = fshape == SYS_SHAPE_POLYGON ? k : (k < 4 ? k : 4);
        bool all = true;
        for (int j = 1; j < lim && all; j++)
            all = inList(c, nodes[j], e);
        if (!all)
            continue;
        if (c->exactface && !exactFace(c, e, k, nodes))
            continue;
        elems[cnt++] = e;
    }
    *num = cnt;
}

void edgeCommon(vis_Connect* c, int id, int a, int b, int* num, int* elems)
{
    int na, nb;
    const int *la, *lb;
    std::vector<int> ta, tb;
    nodeList(c, a, &na, &la, ta);
    nodeList(c, b, &nb, &lb, tb);
    int j = 0, cnt = 0;
    for (int i = 0; i < na && j < nb; i++)
    {
        int e = la[i];
        while (j < nb && lb[j] < e)
            j++;
        if (j < nb && lb[j] == e && e != id)
            elems[cnt++] = e;
    }
    *num = cnt;
}
} // namespace vis_connectimpl

void vis_ConnectElemAdj(vis_Connect* c, int type, int id, int no, int* num, int* elems)
{
    *num = 0;
    if (!vis_connectimpl::adjReady(c) || (type < 1 || type > 3) || !vis_connectimpl::prepWork(c))
        return;
    int ne = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    if (id < 1 || id > ne)
        return;
    /* adjacency is asked for every face of every element in a row: the
       scratch lists stay with the thread instead of being made and
       cleared on each call */
    static thread_local std::vector<int> con, pos, nodes;
    if (con.size() < (size_t)c->workcap + 1)
    {
        con.resize((size_t)c->workcap + 1);
        pos.resize((size_t)c->workcap + 1);
    }
    int nn = 0;
    vis_ConnectElemNode(c, id, &nn, con.data());
    for (int i = 0; i < nn; i++)
        if (con[(size_t)i] < 1 || con[(size_t)i] > vis_connectimpl::adjBound(c))
            return;
    if (type == 1)
    {
        if (no < 1 || no > nn)
            return;
        int m;
        const int* l;
        std::vector<int> tmp;
        vis_connectimpl::nodeList(c, con[(size_t)no - 1], &m, &l, tmp);
        int k = 0;
        for (int i = 0; i < m; i++)
            if (l[i] != id)
                elems[k++] = l[i];
        *num = k;
        return;
    }
    int n = 0;
    if (!vis_connectimpl::entityPositions(c, type, id, no, 1, &n, pos.data(), "vis_ConnectElemAdj") || n < 2)
        return;
    nodes.resize((size_t)n);
    for (int i = 0; i < n; i++)
        nodes[(size_t)i] = con[(size_t)pos[(size_t)i]];
    if (type == 2)
    {
        vis_connectimpl::edgeCommon(c, id, nodes[0], nodes[1], num, elems);
        return;
    }
    int fs, fmi, fmj;
    vis_ConnectElemTopo(c, 3, id, no, &fs, &fmi, &fmj);
    vis_connectimpl::faceCommon(c, id, n, nodes.data(), fs, num, elems);
}

namespace vis_cgrp
{
/* The next element in both ascending lists a and b from places *pi and *pj
   on, which move past it; 0 when there is none. A loop of its own, so that
   its places stay in registers. */
inline int nextCommon(const int* a, int na, const int* b, int nb, int* pi, int* pj)
{
    int i = *pi, j = *pj;
    while (i < na && j < nb)
    {
        const int x = a[i], y = b[j];
        if (x == y)
        {
            *pi = i + 1;
            *pj = j + 1;
            return x;
        }
        if (x < y)
            i++;
        else
            j++;
    }
    *pi = i;
    *pj = j;
    return 0;
}

/* What the free-face search needs of a shape's faces, which depends on the
   shape alone except for polygons and polyhedra: where each face's nodes
   lie in the element, the face's shape, and how the marks find the
   neighbours. With marks, each face is searched along the list of one of
   its corners, chosen so that few corners serve every face (a hexahedron's
   faces meet at two opposite corners), and the face's other corners have a
   bit each. */
struct ShapeFaces
{
    int shape = -1, maxi = 0, maxj = 0, maxk = 0;
    int nf = 0;
    std::vector<int> pos;       // nf places apart by cap
    std::vector<int> n, fshape; // each face's node count (-1 unknown) and shape
    bool marked = false;        // the faces take the marks
    std::vector<int> cornerPos; // the element's place of each bit's corner
    std::vector<uint32_t> mask; // the bits of each face's corners
    std::vector<int> scan;      // the place of the corner each face is searched at
};

/* The faces of element id's shape. They cannot be marked where a face is a
   polygon (its test is more than its corners) or more corners decide than
   a mask holds. */
void shapeFaces(vis_Connect* c, int id, int nf, size_t cap, bool marks, ShapeFaces& s)
{
    using namespace vis_connectimpl;
    s.nf = nf;
    s.pos.assign((size_t)nf * cap, 0);
    s.n.assign((size_t)nf, 0);
    s.fshape.assign((size_t)nf, -1);
    s.cornerPos.clear();
    s.mask.assign((size_t)nf, 0);
    s.scan.assign((size_t)nf, -1);
    s.marked = marks && nf > 0;
    for (int f = 0; f < nf; f++)
    {
        int m = 0;
        if (!entityPositions(c, 3, id, f + 1, 1, &m, s.pos.data() + (size_t)f * cap,
                             "vis_ConnectFaceGroup"))
            m = -1;
        s.n[(size_t)f] = m;
        int fs = -1, fmi, fmj;
        vis_ConnectElemTopo(c, 3, id, f + 1, &fs, &fmi, &fmj);
        s.fshape[(size_t)f] = fs;
        if (m >= 2 && fs == SYS_SHAPE_POLYGON)
            s.marked = false;
    }
    if (!s.marked)
        return;
    /* the corners that decide, up to four of a face, on faces of two or more */
    auto lim = [&](int f) {
        return s.n[(size_t)f] < 2 ? 0 : s.n[(size_t)f] < 4 ? s.n[(size_t)f] : 4;
    };
    auto corner = [&](int f, int i) { return s.pos[(size_t)f * cap + (size_t)i]; };
    /* the corner at most faces not yet served, again and again */
    for (;;)
    {
        int best = -1, bestCount = 0;
        for (int f = 0; f < nf; f++)
            for (int i = 0; s.scan[(size_t)f] < 0 && i < lim(f); i++)
            {
                int count = 0;
                for (int g = 0; g < nf; g++)
                    for (int j = 0; s.scan[(size_t)g] < 0 && j < lim(g); j++)
                        count += corner(g, j) == corner(f, i);
                if (count > bestCount)
                {
                    best = corner(f, i);
                    bestCount = count;
                }
            }
        if (best < 0)
            break;
        for (int f = 0; f < nf; f++)
            for (int i = 0; s.scan[(size_t)f] < 0 && i < lim(f); i++)
                if (corner(f, i) == best)
                    s.scan[(size_t)f] = best;
    }
    for (int f = 0; f < nf; f++)
        for (int i = 0; i < lim(f); i++)
        {
            const int p = corner(f, i);
            if (p == s.scan[(size_t)f])
                continue;
            size_t b = 0;
            while (b < s.cornerPos.size() && s.cornerPos[b] != p)
                b++;
            if (b == s.cornerPos.size())
            {
                if (b == 32)
                {
                    s.marked = false;
                    return;
                }
                s.cornerPos.push_back(p);
            }
            s.mask[(size_t)f] |= 1u << b;
        }
}

/* The free faces of element id by the marks its shape's faces set out,
   flagged in dst. A mark holds the element it was made for above its
   corner bits, so that the marks of the elements before need no clearing:
   they were made for lower numbers. */
void markedFaces(vis_Connect* c, const vis_Group* src, vis_Group* dst, int id, const int* con,
                 const ShapeFaces& s, uint64_t* mark)
{
    const std::vector<int>& cornerPos = s.cornerPos;
    const std::vector<uint32_t>& faceMask = s.mask;
    const std::vector<int>& faceScan = s.scan;
    const int nf = s.nf;
    const int* const elems = c->nodeelem;
    const int nb = (int)cornerPos.size();
    const uint64_t mine = (uint64_t)(uint32_t)id << 32;
    for (int b = 0; b < nb; b++)
    {
        const int node = con[cornerPos[(size_t)b]];
        const int* l = elems + c->nodeelempntr[node];
        const int m = c->nodeelemsize[node];
        const uint64_t bit = 1u << b;
        if (b == 0)
            for (int i = 0; i < m; i++)
                mark[l[i]] = mine | bit;
        else
            for (int i = 0; i < m; i++)
            {
                const uint64_t v = mark[l[i]];
                mark[l[i]] = (v < mine ? mine : v) | bit;
            }
    }
    for (int f = 0; f < nf; f++)
    {
        bool shared = false;
        if (faceScan[(size_t)f] >= 0)
        {
            /* a face whose corners are all its scanned one needs no mark */
            const uint64_t want = faceMask[(size_t)f] ? mine | faceMask[(size_t)f] : 0;
            const int node = con[faceScan[(size_t)f]];
            const int* l = elems + c->nodeelempntr[node];
            const int m = c->nodeelemsize[node];
            for (int i = 0; i < m && !shared; i++)
            {
                const int e = l[i];
                shared =
                    (mark[e] & want) == want && e != id && (!src || vis_GroupTestIndex(src, e));
            }
        }
        if (!shared)
            vis_GroupSetEntFlag(dst, id, f + 1, 1);
    }
}

/* The free faces of the source elements, flagged in dst: a face is free
   when no other source element shares it as vis_ConnectElemAdj decides.
   The same tests, element by element: each element's nodes are read once
   rather than for each of its faces, and the first sharing element ends a
   face's search where the adjacency query lists every one. */
bool cgFreeFaces(vis_Connect* c, const vis_Group* src, vis_Group* dst)
{
    using namespace vis_connectimpl;
    if (!adjReady(c) || !prepWork(c))
        return false;
    int ne = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    const int bound = adjBound(c);
    const size_t cap = (size_t)c->workcap + 1;
    std::vector<int> work(cap), pos(cap);
    std::vector<int> nodes;
    std::vector<int> tmp;
    /* the kernel's lists are read in place; the dynamic ones are copied */
    const bool kernel = c->mode != 1;
    auto holds = [c, kernel](int node, int e)
    {
        if (!kernel)
            return inList(c, node, e);
        const int* l = c->nodeelem + c->nodeelempntr[node];
        const int m = c->nodeelemsize[node];
        /* the few elements at a node of a solid mesh in one pass without a
           branch on each, where a search mispredicts every step */
        if (m <= 16)
        {
            int hit = 0;
            for (int k = 0; k < m; k++)
                hit |= l[k] == e;
            return hit != 0;
        }
        int lo = 0, hi = m - 1;
        while (lo <= hi)
        {
            const int mid = (lo + hi) / 2;
            if (l[mid] == e)
                return true;
            if (l[mid] < e)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        return false;
    };
    /* Where the kernel's lists are read in place and only corners decide,
       each corner's list is read once for the element rather than once for
       each face at it: the elements at the corners are marked with a bit
       for each corner they hold, and a face is shared when an element at
       one of its corners holds the others too. */
    const bool marks = kernel && !c->exactface;
    /* a mark for each element: where there is no room for them, the search
       goes on face by face */
    std::unique_ptr<uint64_t, void (*)(void*)> mark(nullptr, std::free);
    bool noMarks = false;
    /* the faces of the last few shapes met, so that a mesh whose shapes
       take turns does not work them out again for each element */
    const size_t kShapes = 8;
    std::vector<ShapeFaces> shapes;
    size_t last = 0, evict = 0;
    /* with no grid functions in between, the shape and nodes are read from
       the store itself rather than through a call and a copy each */
    const bool direct = kernel && !c->gridfun;
    for (int id = 1; id <= ne; id++)
    {
        if (src && !vis_GroupTestIndex(src, id))
            continue;
        int es = -1, mi = 0, mj = 0, mk = 0;
        if (direct)
            storedTopology(c, id, &es, &mi, &mj, &mk);
        else
            vis_ConnectTopology(c, id, &es, &mi, &mj, &mk);
        const bool poly = es == SYS_SHAPE_POLYGON || es == SYS_SHAPE_POLYHEDRON;
        int nf = 0;
        const ShapeFaces* sf = NULL;
        if (poly)
            vis_ConnectElemNum(c, 3, id, &nf);
        else
        {
            auto same = [&](const ShapeFaces& f)
            { return f.shape == es && f.maxi == mi && f.maxj == mj && f.maxk == mk; };
            if (last >= shapes.size() || !same(shapes[last]))
            {
                last = 0;
                while (last < shapes.size() && !same(shapes[last]))
                    last++;
                if (last == shapes.size())
                {
                    if (shapes.size() < kShapes)
                        shapes.emplace_back();
                    else
                        last = evict++ % kShapes;
                    ShapeFaces& f = shapes[last];
                    f.shape = es;
                    f.maxi = mi;
                    f.maxj = mj;
                    f.maxk = mk;
                    int n = 0;
                    vis_ConnectElemNum(c, 3, id, &n);
                    shapeFaces(c, id, n, cap, marks, f);
                    if (f.marked && !mark && !noMarks)
                    {
                        mark.reset((uint64_t*)std::calloc((size_t)ne + 1, sizeof(uint64_t)));
                        noMarks = !mark;
                    }
                }
            }
            sf = &shapes[last];
            nf = sf->nf;
        }
        if (nf == 0)
            continue;
        int nn = 0;
        const int* con = work.data();
        const int* stored = direct && !(id == c->numelem && c->fastplace) ? elemStore(c, id) : NULL;
        if (stored)
        {
            nn = c->elnosize[id];
            con = stored;
        }
        else
            vis_ConnectElemNode(c, id, &nn, work.data());
        bool valid = true;
        for (int i = 0; i < nn && valid; i++)
            valid = con[i] >= 1 && con[i] <= bound;
        if (valid && sf && sf->marked && mark)
        {
            markedFaces(c, src, dst, id, con, *sf, mark.get());
            continue;
        }
        for (int k = 1; k <= nf; k++)
        {
            bool shared = false;
            int n = 0, fs = -1;
            const int* fp = pos.data();
            bool have = false;
            if (valid && sf)
            {
                const size_t f = (size_t)k - 1;
                n = sf->n[f];
                fs = sf->fshape[f];
                fp = sf->pos.data() + f * cap;
                have = n >= 2;
            }
            else if (valid)
            {
                have = entityPositions(c, 3, id, k, 1, &n, pos.data(), "vis_ConnectFaceGroup") && n >= 2;
                if (have)
                {
                    int fmi, fmj;
                    vis_ConnectElemTopo(c, 3, id, k, &fs, &fmi, &fmj);
                }
            }
            if (have)
            {
                nodes.resize((size_t)n);
                for (int i = 0; i < n; i++)
                    nodes[(size_t)i] = con[(size_t)fp[i]];
                int n0;
                const int* l0;
                nodeList(c, nodes[0], &n0, &l0, tmp);
                const int lim = fs == SYS_SHAPE_POLYGON ? n : (n < 4 ? n : 4);
                /* every test of the adjacency query but the third corner's,
                   which the caller has made */
                auto passes = [&](int e)
                {
                    if (e == id || (src && !vis_GroupTestIndex(src, e)))
                        return false;
                    for (int j = 1; j < lim; j++)
                        if (j != 2 && !holds(nodes[(size_t)j], e))
                            return false;
                    if (fs == SYS_SHAPE_POLYGON && !polygonFits(c, e, n))
                        return false;
                    return !c->exactface || exactFace(c, e, n, nodes.data());
                };
                if (kernel && lim >= 3)
                {
                    /* the kernel's lists ascend: the elements holding the
                       first corner and the one across from it come out of
                       one walk along both, which rules out the elements
                       that share only an edge before any search */
                    const int* l2 = c->nodeelem + c->nodeelempntr[nodes[2]];
                    const int n2 = c->nodeelemsize[nodes[2]];
                    int i = 0, j = 0;
                    while (!shared)
                    {
                        const int e = nextCommon(l0, n0, l2, n2, &i, &j);
                        if (e == 0)
                            break;
                        shared = passes(e);
                    }
                }
                else
                {
                    for (int i = 0; i < n0 && !shared; i++)
                        shared = (lim < 3 || holds(nodes[2], l0[i])) && passes(l0[i]);
                }
            }
            if (!shared)
                vis_GroupSetEntFlag(dst, id, k, 1);
        }
    }
    return true;
}
} // namespace vis_cgrp

void vis_ConnectElemEntNode(vis_Connect* c, int type, int id, int no, int* num, int* elems)
{
    vis_ConnectElemAdj(c, type, id, no, num, elems);
}

/* ---- node and element values ---- */

namespace vis_connectimpl
{
bool typeOk(vis_Connect* c, int type, const char* name)
{
    if (type >= 0 && type <= 44)
        return true;
    failInt(c, name, SYS_ERROR_ENUM, "type= %d", type);
    return false;
}

bool typeIndexOk(vis_Connect* c, int type, int index, const char* name)
{
    if (!typeOk(c, type, name))
        return false;
    if (index < 1)
    {
        failInt(c, name, SYS_ERROR_VALUE, "index= %d", index);
        return false;
    }
    return true;
}

void setAssoc(vis_Connect* c, bool nodes, int type, int index, int aid, const char* name)
{
    if (!typeIndexOk(c, type, index, name))
        return;
    if (nodes && type == 10 && aid < 0)
    {
        failInt(c, name, SYS_ERROR_VALUE, "aid= %d", aid);
        return;
    }
    vis_Assoc* a = assocTable(c, nodes ? c->nodeassoc : c->elemassoc, type);
    vis_AssocSet(a, index, aid);
    takeAssocError(c, a);
    vis_IdTran* t = nodes ? c->nodetran : c->elemtran;
    if (type == 10 && t)
        vis_IdTranSetId(t, index, aid);
}

void addAssoc(vis_Connect* c, bool nodes, int type, int index, int aid, const char* name)
{
    if (!typeIndexOk(c, type, index, name))
        return;
    if (nodes && type == 10)
    {
        vis_ConnectSetNodeAssoc(c, type, index, aid);
        return;
    }
    vis_Assoc* a = assocTable(c, nodes ? c->nodeassoc : c->elemassoc, type);
    vis_AssocAdd(a, index, aid);
    takeAssocError(c, a);
}

void delAssoc(vis_Connect* c, bool nodes, int type, int index, const char* name)
{
    if (!typeIndexOk(c, type, index, name))
        return;
    vis_Assoc* a = (nodes ? c->nodeassoc : c->elemassoc)[type];
    if (!a)
        return;
    vis_AssocDel(a, index);
    takeAssocError(c, a);
}

void numAssoc(vis_Connect* c, bool nodes, int type, int index, int* num, const char* name)
{
    if (!typeIndexOk(c, type, index, name))
        return;
    vis_Assoc* a = (nodes ? c->nodeassoc : c->elemassoc)[type];
    *num = 1;
    if (a)
        vis_AssocNum(a, index, num);
    if (*num < 1)
        *num = 1;
}

void allAssoc(vis_Connect* c, bool nodes, int type, int index, int* num, int* aids,
              const char* name)
{
    if (!typeIndexOk(c, type, index, name))
        return;
    vis_Assoc* a = (nodes ? c->nodeassoc : c->elemassoc)[type];
    *num = 1;
    aids[0] = 0;
    if (a)
        vis_AssocAll(a, index, num, aids);
    if (*num < 1)
        *num = 1;
    if (nodes)
        vis_ConnectNodeAssoc(c, type, 1, &index, aids);
    else
        vis_ConnectElemAssoc(c, type, 1, &index, aids);
}
} // namespace vis_connectimpl

void vis_ConnectSetNodeAssoc(vis_Connect* c, int type, int index, int aid)
{
    vis_connectimpl::setAssoc(c, true, type, index, aid, "vis_ConnectSetNodeAssoc");
}

void vis_ConnectAddNodeAssoc(vis_Connect* c, int type, int index, int aid)
{
    vis_connectimpl::addAssoc(c, true, type, index, aid, "vis_ConnectAddNodeAssoc");
}

void vis_ConnectDelNodeAssoc(vis_Connect* c, int type, int index)
{
    vis_connectimpl::delAssoc(c, true, type, index, "vis_ConnectDelNodeAssoc");
}

void vis_ConnectNumNodeAssoc(vis_Connect* c, int type, int index, int* num)
{
    vis_connectimpl::numAssoc(c, true, type, index, num, "vis_ConnectNumNodeAssoc");
}

void vis_ConnectAllNodeAssoc(vis_Connect* c, int type, int index, int* num, int* aids)
{
    vis_connectimpl::allAssoc(c, true, type, index, num, aids, "vis_ConnectAllNodeAssoc");
}

void vis_ConnectAnyNodeAssoc(vis_Connect* c, int type, int* flag)
{
    if (!vis_connectimpl::typeOk(c, type, "vis_ConnectAnyNodeAssoc"))
        return;
    *flag = vis_connectimpl::slot(c, 6) || c->nodeassoc[type] ? 1 : 0;
}

void vis_ConnectNodeAssoc(vis_Connect* c, int type, int n, const int* ix, int* aids)
{
    if (void* f = vis_connectimpl::slot(c, 6))
    {
        ((vis_GridFunFnNodeAssoc)f)(c->gridfun->obj, type, n, ix, aids);
        return;
    }
    if (!vis_connectimpl::typeOk(c, type, "vis_ConnectNodeAssoc"))
        return;
    if (!vis_connectimpl::nodeListOk(c, n, ix, "vis_ConnectNodeAssoc"))
        return;
    vis_Assoc* a = c->nodeassoc[type];
    for (int k = 0; k < n; k++)
        aids[k] = a ? vis_AssocGet(a, ix[k]) : type == 10 ? ix[k] : 0;
}

void vis_ConnectSetElemAssoc(vis_Connect* c, int type, int index, int aid)
{
    vis_connectimpl::setAssoc(c, false, type, index, aid, "vis_ConnectSetElemAssoc");
}

void vis_ConnectAddElemAssoc(vis_Connect* c, int type, int index, int aid)
{
    vis_connectimpl::addAssoc(c, false, type, index, aid, "vis_ConnectAddElemAssoc");
}

void vis_ConnectDelElemAssoc(vis_Connect* c, int type, int index)
{
    vis_connectimpl::delAssoc(c, false, type, index, "vis_ConnectDelElemAssoc");
}

void vis_ConnectNumElemAssoc(vis_Connect* c, int type, int index, int* num)
{
    vis_connectimpl::numAssoc(c, false, type, index, num, "vis_ConnectNumElemAssoc");
}

void vis_ConnectAllElemAssoc(vis_Connect* c, int type, int index, int* num, int* aids)
{
    vis_connectimpl::allAssoc(c, false, type, index, num, aids, "vis_ConnectAllElemAssoc");
}

void vis_ConnectAnyElemAssoc(vis_Connect* c, int type, int* flag)
{
    if (!vis_connectimpl::typeOk(c, type, "vis_ConnectAnyElemAssoc"))
        return;
    *flag = vis_connectimpl::slot(c, 7) || c->elemassoc[type] ? 1 : 0;
}

void vis_ConnectElemAssoc(vis_Connect* c, int type, int n, const int* ix, int* aids)
{
    if (void* f = vis_connectimpl::slot(c, 7))
    {
        ((vis_GridFunFnElemAssoc)f)(c->gridfun->obj, type, n, ix, aids);
        return;
    }
    /* a bad type has no table and reads as one without values */
    vis_Assoc* a = type >= 0 && type <= 44 ? c->elemassoc[type] : NULL;
    for (int k = 0; k < n; k++)
    {
        int v = a ? vis_AssocGet(a, ix[k]) : 0;
        if (type == 10 && v == 0)
            v = ix[k];
        aids[k] = v;
    }
}

/* ---- the mesh's own query table ---- */

namespace vis_connectimpl
{
vis_Connect* M(void* o)
{
    return (vis_Connect*)o;
}
void fnNumber(void* o, int type, int* num)
{
    vis_ConnectNumber(M(o), type, num);
}
void fnTopology(void* o, int id, int* s, int* mi, int* mj, int* mk)
{
    vis_ConnectTopology(M(o), id, s, mi, mj, mk);
}
void fnElemNode(void* o, int id, int* nix, int* ix)
{
    vis_ConnectElemNode(M(o), id, nix, ix);
}
void fnMaxElemNode(void* o, int* m)
{
    vis_ConnectMaxElemNode(M(o), m);
}
void fnCoords(void* o, int nix, const int* ix, float (*x)[3])
{
    vis_ConnectCoords(M(o), nix, ix, x);
}
void fnNodeAssoc(void* o, int type, int nix, const int* ix, int* aids)
{
    vis_ConnectNodeAssoc(M(o), type, nix, ix, aids);
}
void fnElemAssoc(void* o, int type, int nix, const int* ix, int* aids)
{
    vis_ConnectElemAssoc(M(o), type, nix, ix, aids);
}
void fnElemNum(void* o, int type, int id, int* num)
{
    vis_ConnectElemNum(M(o), type, id, num);
}
void fnElemCon(void* o, int type, int id, int no, int* nix, int* ix)
{
    vis_ConnectElemCon(M(o), type, id, no, nix, ix);
}
void fnElemTopo(void* o, int type, int id, int no, int* s, int* mi, int* mj)
{
    vis_ConnectElemTopo(M(o), type, id, no, s, mi, mj);
}
void fnElemAdj(void* o, int type, int id, int no, int* num, int* elems)
{
    vis_ConnectElemAdj(M(o), type, id, no, num, elems);
}
void fnMaxNodeElem(void* o, int* num)
{
    vis_ConnectMaxNodeElem(M(o), num);
}
void fnNodeElem(void* o, int id, int* num, int* ix)
{
    vis_ConnectNodeElem(M(o), id, num, ix);
}
void fnElemCnn(void* o, int type, int id, int no, int* nix, int* ix)
{
    vis_ConnectElemCnn(M(o), type, id, no, nix, ix);
}
void fnNodesElem(void* o, int n, const int* ix, int* num, int* elems)
{
    vis_ConnectNodesElem(M(o), n, ix, num, elems);
}
void fnCoordsdv(void* o, int nix, const int* ix, double (*x)[3])
{
    vis_ConnectCoordsdv(M(o), nix, ix, x);
}
void fnLngElemNode(void* o, int64_t* lng)
{
    vis_ConnectLngElemNode(M(o), lng);
}
int fnError(void* o)
{
    return vis_ConnectError(M(o));
}
void fnNumElemNode(void* o, int id, int* nix)
{
    vis_ConnectNumElemNode(M(o), id, nix);
}
void fnNumNodeElem(void* o, int id, int* num)
{
    vis_ConnectNumNodeElem(M(o), id, num);
}
void fnElemCorn(void* o, int type, int id, int no, int* nix, int* ix)
{
    vis_ConnectElemCorn(M(o), type, id, no, nix, ix);
}
void fnGetDimension(void* o, int* ndim)
{
    vis_ConnectGetDimension(M(o), ndim);
}
void fnElemEntAssoc(void* o, int type, int enttype, int id, int no, int* aid)
{
    vis_ConnectElemEntAssoc(M(o), type, enttype, id, no, aid);
}
void fnNodeNode(void* o, int id, int* num, int* ix)
{
    vis_ConnectNodeNode(M(o), id, num, ix);
}
void fnNumEIP(void* o, int id, int* numeip)
{
    vis_ConnectNumEIP(M(o), id, numeip);
}
void fnPartName(void* o, int partid, char* name)
{
    vis_ConnectPartName(M(o), partid, name);
}
void fnNumPartName(void* o, int* num)
{
    vis_ConnectNumPartName(M(o), num);
}
void fnNthPartName(void* o, int n, int* partid, char* name)
{
    vis_ConnectNthPartName(M(o), n, partid, name);
}
void fnExtent(void* o, vis_Group* group, float* extent)
{
    vis_ConnectExtent(M(o), group, extent);
}
void fnExtentdv(void* o, vis_Group* group, double* extent)
{
    vis_ConnectExtentdv(M(o), group, extent);
}
} // namespace vis_connectimpl

void vis_ConnectGridFun(vis_Connect* c, vis_GridFun* gf)
{
    vis_GridFunSetObj(gf, c);
    vis_GridFunSet(gf, 1, (vis_GridFunAny)vis_connectimpl::fnNumber);
    vis_GridFunSet(gf, 2, (vis_GridFunAny)vis_connectimpl::fnTopology);
    vis_GridFunSet(gf, 3, (vis_GridFunAny)vis_connectimpl::fnElemNode);
    vis_GridFunSet(gf, 7, (vis_GridFunAny)vis_connectimpl::fnElemAssoc);
    vis_GridFunSet(gf, 4, (vis_GridFunAny)vis_connectimpl::fnMaxElemNode);
    vis_GridFunSet(gf, 6, (vis_GridFunAny)vis_connectimpl::fnNodeAssoc);
    vis_GridFunSet(gf, 5, (vis_GridFunAny)vis_connectimpl::fnCoords);
    vis_GridFunSet(gf, 8, (vis_GridFunAny)vis_connectimpl::fnElemNum);
    vis_GridFunSet(gf, 9, (vis_GridFunAny)vis_connectimpl::fnElemCon);
    vis_GridFunSet(gf, 10, (vis_GridFunAny)vis_connectimpl::fnElemTopo);
    vis_GridFunSet(gf, 11, (vis_GridFunAny)vis_connectimpl::fnElemAdj);
    vis_GridFunSet(gf, 12, (vis_GridFunAny)vis_connectimpl::fnMaxNodeElem);
    vis_GridFunSet(gf, 13, (vis_GridFunAny)vis_connectimpl::fnNodeElem);
    vis_GridFunSet(gf, 14, (vis_GridFunAny)vis_connectimpl::fnExtent);
    vis_GridFunSet(gf, 15, (vis_GridFunAny)vis_connectimpl::fnElemCnn);
    vis_GridFunSet(gf, 16, (vis_GridFunAny)vis_connectimpl::fnNodesElem);
    vis_GridFunSet(gf, 17, (vis_GridFunAny)vis_connectimpl::fnCoordsdv);
    vis_GridFunSet(gf, 18, (vis_GridFunAny)vis_connectimpl::fnLngElemNode);
    vis_GridFunSet(gf, 19, (vis_GridFunAny)vis_connectimpl::fnError);
    vis_GridFunSet(gf, 20, (vis_GridFunAny)vis_connectimpl::fnNumElemNode);
    vis_GridFunSet(gf, 21, (vis_GridFunAny)vis_connectimpl::fnNumNodeElem);
    vis_GridFunSet(gf, 22, (vis_GridFunAny)vis_connectimpl::fnElemCorn);
    vis_GridFunSet(gf, 24, (vis_GridFunAny)vis_connectimpl::fnGetDimension);
    vis_GridFunSet(gf, 25, (vis_GridFunAny)vis_connectimpl::fnExtentdv);
    vis_GridFunSet(gf, 26, (vis_GridFunAny)vis_connectimpl::fnElemEntAssoc);
    vis_GridFunSet(gf, 27, (vis_GridFunAny)vis_connectimpl::fnNodeNode);
    vis_GridFunSet(gf, 28, (vis_GridFunAny)vis_connectimpl::fnNumEIP);
    vis_GridFunSet(gf, 31, (vis_GridFunAny)vis_connectimpl::fnPartName);
    vis_GridFunSet(gf, 32, (vis_GridFunAny)vis_connectimpl::fnNumPartName);
    vis_GridFunSet(gf, 33, (vis_GridFunAny)vis_connectimpl::fnNthPartName);
}

void vis_ConnectUniNodeAssoc(vis_Connect* c, int type, int index, int aid)
{
    const char* name = "vis_ConnectUniNodeAssoc";
    if (!vis_connectimpl::typeIndexOk(c, type, index, name))
        return;
    if (type == 10)
    {
        vis_ConnectSetNodeAssoc(c, type, index, aid);
        return;
    }
    vis_Assoc* a = vis_connectimpl::assocTable(c, c->nodeassoc, type);
    vis_AssocUni(a, index, aid);
    vis_connectimpl::takeAssocError(c, a);
}

void vis_ConnectUniElemAssoc(vis_Connect* c, int type, int index, int aid)
{
    if (!vis_connectimpl::typeIndexOk(c, type, index, "vis_ConnectUniElemAssoc"))
        return;
    vis_Assoc* a = vis_connectimpl::assocTable(c, c->elemassoc, type);
    vis_AssocUni(a, index, aid);
    vis_connectimpl::takeAssocError(c, a);
}

namespace vis_connectimpl
{
/* The array operations index the tables by type, so a type past them is
   refused as the per-entity operations refuse it, storing and writing
   nothing. */
void setAssocArray(vis_Connect* c, bool nodes, int type, int n, const int* aids)
{
    if (!typeOk(c, type, nodes ? "vis_ConnectSetNodeAssocArray" : "vis_ConnectSetElemAssocArray"))
        return;
    vis_Assoc* a = assocTable(c, nodes ? c->nodeassoc : c->elemassoc, type);
    int cnt = 0;
    vis_ConnectNumber(c, nodes ? SYS_NODE : SYS_ELEM, &cnt);
    vis_AssocSetArray(a, cnt, aids);
    takeAssocError(c, a);
    vis_IdTran* t = nodes ? c->nodetran : c->elemtran;
    if (type == 10 && t)
        for (int i = 1; i <= n; i++)
            vis_IdTranSetId(t, i, aids[i - 1]);
}

void assocArray(vis_Connect* c, bool nodes, int type, int* aids)
{
    if (!typeOk(c, type, nodes ? "vis_ConnectNodeAssocArray" : "vis_ConnectElemAssocArray"))
        return;
    int cnt = 0;
    vis_ConnectNumber(c, nodes ? SYS_NODE : SYS_ELEM, &cnt);
    if (slot(c, nodes ? 6 : 7))
    {
        for (int i = 1; i <= cnt; i++)
        {
            if (nodes)
                vis_ConnectNodeAssoc(c, type, 1, &i, &aids[i - 1]);
            else
                vis_ConnectElemAssoc(c, type, 1, &i, &aids[i - 1]);
        }
        return;
    }
    vis_Assoc* a = (nodes ? c->nodeassoc : c->elemassoc)[type];
    if (a)
        vis_AssocGetArray(a, cnt, aids);
    else
        for (int i = 1; i <= cnt; i++)
            aids[i - 1] = type == 10 ? i : 0;
}
} // namespace vis_connectimpl

void vis_ConnectSetNodeAssocArray(vis_Connect* c, int type, int n, const int* aids)
{
    vis_connectimpl::setAssocArray(c, true, type, n, aids);
}

void vis_ConnectNodeAssocArray(vis_Connect* c, int type, int* aids)
{
    vis_connectimpl::assocArray(c, true, type, aids);
}

void vis_ConnectSetElemAssocArray(vis_Connect* c, int type, int n, const int* aids)
{
    vis_connectimpl::setAssocArray(c, false, type, n, aids);
}

void vis_ConnectElemAssocArray(vis_Connect* c, int type, int* aids)
{
    vis_connectimpl::assocArray(c, false, type, aids);
}

/* ---- element edge and face values ---- */

namespace vis_connectimpl
{
bool entArgsOk(vis_Connect* c, int type, int index, int no, const char* name)
{
    if (!typeOk(c, type, name))
        return false;
    if (index < 1 || no < 1)
    {
        char msg[80];
        snprintf(msg, sizeof msg, "index= %d, no= %d", index, no);
        fail(c, name, SYS_ERROR_VALUE, msg);
        return false;
    }
    return true;
}

vis_CHash** entTable(vis_Connect* c, int type, int enttype, const char* name)
{
    if (enttype != 2 && enttype != 3)
    {
        failInt(c, name, SYS_ERROR_ENUM, "enttype= %d", enttype);
        return NULL;
    }
    return enttype == 2 ? &c->edgeassoc[type] : &c->faceassoc[type];
}

void takeHashError(vis_Connect* c, vis_CHash* h)
{
    int e = vis_CHashError(h);
    if (e)
        c->ierr = e;
}

/* oper 0 set, 1 add, 2 unique add */
void putEnt(vis_Connect* c, int oper, int type, int enttype, int index, int no, int aid,
            const char* name)
{
    if (!entArgsOk(c, type, index, no, name))
        return;
    vis_CHash** t = entTable(c, type, enttype, name);
    if (!t)
        return;
    if (!*t)
        *t = vis_CHashBegin();
    if (oper == 0)
        vis_CHashSet(*t, index, no, aid);
    else if (oper == 1)
        vis_CHashAdd(*t, index, no, aid);
    else
        vis_CHashUni(*t, index, no, aid);
    takeHashError(c, *t);
}
} // namespace vis_connectimpl

void vis_ConnectSetElemEntAssoc(vis_Connect* c, int type, int enttype, int index, int no, int aid)
{
    vis_connectimpl::putEnt(c, 0, type, enttype, index, no, aid, "vis_ConnectSetElemEntAssoc");
}

void vis_ConnectAddElemEntAssoc(vis_Connect* c, int type, int enttype, int index, int no, int aid)
{
    vis_connectimpl::putEnt(c, 1, type, enttype, index, no, aid, "vis_ConnectAddElemEntAssoc");
}

void vis_ConnectUniElemEntAssoc(vis_Connect* c, int type, int enttype, int index, int no, int aid)
{
    vis_connectimpl::putEnt(c, 2, type, enttype, index, no, aid, "vis_ConnectUniElemEntAssoc");
}

void vis_ConnectDelElemEntAssoc(vis_Connect* c, int type, int enttype, int index, int no)
{
    const char* name = "vis_ConnectDelElemEntAssoc";
    if (!vis_connectimpl::entArgsOk(c, type, index, no, name))
        return;
    vis_CHash** t = vis_connectimpl::entTable(c, type, enttype, name);
    if (t && *t)
    {
        vis_CHashDel(*t, index, no);
        vis_connectimpl::takeHashError(c, *t);
    }
}

void vis_ConnectNumElemEntAssoc(vis_Connect* c, int type, int enttype, int index, int no, int* num)
{
    const char* name = "vis_ConnectNumElemEntAssoc";
    if (!vis_connectimpl::entArgsOk(c, type, index, no, name))
        return;
    *num = 1;
    vis_CHash** t = vis_connectimpl::entTable(c, type, enttype, name);
    if (t && *t)
    {
        vis_CHashNum(*t, index, no, num);
        vis_connectimpl::takeHashError(c, *t);
        if (*num < 1)
            *num = 1;
    }
}

void vis_ConnectAllElemEntAssoc(vis_Connect* c, int type, int enttype, int index, int no, int* num,
                                int* aids)
{
    const char* name = "vis_ConnectAllElemEntAssoc";
    if (!vis_connectimpl::entArgsOk(c, type, index, no, name))
        return;
    if (void* f = vis_connectimpl::slot(c, 26))
    {
        ((vis_GridFunFnElemEntAssoc)f)(c->gridfun->obj, type, enttype, index, no, aids);
        *num = 1;
        return;
    }
    vis_CHash** t = vis_connectimpl::entTable(c, type, enttype, name);
    if (!t)
        return;
    *num = 0;
    if (*t)
    {
        vis_CHashAll(*t, index, no, num, aids);
        vis_connectimpl::takeHashError(c, *t);
    }
    if (*num < 1)
    {
        *num = 1;
        aids[0] = 0;
    }
}

void vis_ConnectAnyElemEntAssoc(vis_Connect* c, int type, int enttype, int* flag)
{
    const char* name = "vis_ConnectAnyElemEntAssoc";
    if (!vis_connectimpl::typeOk(c, type, name))
        return;
    if (vis_connectimpl::slot(c, 26))
    {
        *flag = 1;
        return;
    }
    vis_CHash** t = vis_connectimpl::entTable(c, type, enttype, name);
    if (t)
        *flag = *t ? 1 : 0;
}

void vis_ConnectElemEntAssoc(vis_Connect* c, int type, int enttype, int index, int no, int* aid)
{
    if (void* f = vis_connectimpl::slot(c, 26))
    {
        ((vis_GridFunFnElemEntAssoc)f)(c->gridfun->obj, type, enttype, index, no, aid);
        return;
    }
    *aid = 0;
    /* a type outside the tables has none, rather than reading past them */
    if (type < 0 || type > 44)
        return;
    vis_CHash** t = vis_connectimpl::entTable(c, type, enttype, "vis_ConnectElemEntAssoc");
    if (!t || !*t)
        return;
    vis_CHashGet(*t, index, no, aid);
    vis_connectimpl::takeHashError(c, *t);
}

/* ---- node compaction ---- */

void vis_ConnectMergeNodes(vis_Connect* c, vis_IdTran* idtran)
{
    int N = c->numnode;
    std::vector<int> e((size_t)N + 1, 0);
    for (int i = 1; i <= N; i++)
        vis_IdTranGetId(idtran, i, &e[(size_t)i]);
    /* every removed node points at a kept one */
    for (int i = 1; i <= N; i++)
    {
        int k = i;
        while (e[(size_t)k] != 0 && e[(size_t)k] < k)
            k = e[(size_t)k];
        if (k != i)
            e[(size_t)i] = k;
    }
    std::vector<int> types;
    for (int t = 0; t < 45; t++)
        if (c->nodeassoc[t])
            types.push_back(t);
    /* kept entries become their (negative) shift; each kept node closes up
       to its new place as soon as it is reached */
    int r = 0;
    for (int i = 1; i <= N; i++)
    {
        if (e[(size_t)i] != 0 && e[(size_t)i] < i)
        {
            r++;
            continue;
        }
        e[(size_t)i] = -r;
        if (r != 0)
        {
            double x[1][3];
            vis_ConnectCoordsdv(c, 1, &i, x);
            vis_ConnectSetCoordsdv(c, i - r, x[0]);
        }
    }
    auto newIndex = [&](int i) {
        int v = e[(size_t)i];
        if (v <= 0)
            return i + v;
        return v + e[(size_t)v];
    };
    std::vector<int> vals;
    for (int i = 1; i <= N; i++)
    {
        if (e[(size_t)i] == 0)
            continue;
        bool kept = e[(size_t)i] < 0;
        int ni = newIndex(i);
        for (int t : types)
        {
            if (kept)
            {
                vis_ConnectSetNodeAssoc(c, t, ni, 0);
                vis_ConnectDelNodeAssoc(c, t, ni);
            }
            int num = 1;
            vis_ConnectNumNodeAssoc(c, t, i, &num);
            vals.assign((size_t)num + 1, 0);
            vis_ConnectAllNodeAssoc(c, t, i, &num, vals.data());
            if (t == 10)
            {
                if (kept)
                    vis_ConnectSetNodeAssoc(c, t, ni, vals[0]);
                continue;
            }
            for (int k = 0; k < num; k++)
                vis_ConnectUniNodeAssoc(c, t, ni, vals[(size_t)k]);
        }
    }
    for (int el = 1; el <= c->numelem; el++)
    {
        int n = c->elnosize[el];
        if (c->elemshap[el] < 0 || n == 0)
            continue;
        std::vector<int> ix((size_t)n + 1);
        vis_ConnectElemNode(c, el, &n, ix.data());
        ix.resize((size_t)n);
        for (int& k : ix)
            if (k >= 1 && k <= N)
                k = newIndex(k);
        vis_ConnectSetElemNode(c, el, ix.data());
    }
    for (int i = 1; i <= N; i++)
        vis_IdTranSetId(idtran, i, newIndex(i));
    c->numnode = N - r;
    vis_connectimpl::freeKernel(c);
}

/* ---- storage modes ---- */

namespace vis_connectimpl
{
bool makeBlockTable(vis_Connect* c)
{
    if (c->elnoix)
        return true;
    c->elnoix = allocZero<int*>(1);
    c->blklng = allocZero<int>(1);
    c->blkcap = allocZero<int>(1);
    c->blkstart = allocZero<int64_t>(2);
    c->numblk = 0;
    c->totlng = 0;
    c->totcap = 0;
    return c->elnoix && c->blklng && c->blkcap && c->blkstart;
}

void freeBlocks(vis_Connect* c)
{
    dropFast(c);
    for (int b = 0; b < c->numblk; b++)
        vis_release(c->elnoix[b]);
    vis_release(c->elnoix);
    vis_release(c->blklng);
    vis_release(c->blkcap);
    vis_release(c->blkstart);
    c->elnoix = NULL;
    c->blklng = NULL;
    c->blkcap = NULL;
    c->blkstart = NULL;
    c->numblk = 0;
    c->totcap = 0;
}

void toDynamic(vis_Connect* c)
{
    dropFast(c);
    c->mode = 1;
    if (c->numnode == 0 && c->numelem == 0)
        return;
    freeKernel(c);
    c->nodeuse = vsy_BitVecBegin();
    vsy_BitVecDef(c->nodeuse, 10);
    c->nodefree = vsy_HeapIndBegin();
    vsy_HeapIndDef(c->nodefree, 10, 0);
    for (int i = 1; i <= c->numnode; i++)
        if (vis_AssocGet(c->nodeassoc[0], i) != 0)
            vsy_BitVecSet(c->nodeuse, i, 1);
    c->totlng = 0;
    std::vector<int> list;
    for (int e = 1; e <= c->numelem; e++)
    {
        if (vis_AssocGet(c->elemassoc[0], e) == 0)
            continue;
        int n = c->elnosize[e];
        /* the static blocks still hold the lists until the end */
        list.assign((size_t)n + 1, 0);
        if (n > 0 && c->elnoix && elemStore(c, e))
            memcpy(list.data(), elemStore(c, e), sizeof(int) * (size_t)n);
        int s, mi, mj, mk;
        storedTopology(c, e, &s, &mi, &mj, &mk);
        c->elnosize[e] = 0;
        defineElem(c, e, s, mi, mj, mk);
        if (s == SYS_SHAPE_POLYGON || s == SYS_SHAPE_POLYHEDRON)
        {
            /* the analysed counts stay as they were */
            c->elemmaxj[e] = mj;
            c->elemmaxk[e] = (short)mk;
        }
        vis_ConnectSetElemNode(c, e, list.data());
    }
    freeBlocks(c);
}

void toStatic(vis_Connect* c)
{
    dropFast(c);
    if (!makeBlockTable(c))
    {
        fail(c, "vis_ConnectMode", SYS_ERROR_MEMORY, "");
        return;
    }
    c->mode = 0;
    if (c->numnode == 0 && c->numelem == 0)
    {
        freeDynamic(c);
        return;
    }
    freeKernel(c);
    freeNodeUse(c);
    c->nocheck = 1;
    int old = c->numelem;
    /* the places of elements 1 .. old are read again as they are redefined */
    c->elemheld = elemsHeld(c);
    c->numelem = 0;
    c->totlng = 0;
    std::vector<int> list;
    for (int e = 1; e <= old; e++)
    {
        int used = 0;
        if (c->elemuse)
            vsy_BitVecGet(c->elemuse, e, &used);
        if (!used)
        {
            defineElem(c, e, -1, 0, 0, 0);
            continue;
        }
        int s, mi, mj, mk;
        storedTopology(c, e, &s, &mi, &mj, &mk);
        int n = 0;
        vsy_CVectNum(c->elemnode, e, &n);
        list.assign((size_t)n + 1, 0);
        if (n > 0)
            vsy_CVectGetN(c->elemnode, e, n, list.data());
        defineElem(c, e, s, mi, mj, mk);
        if (s == SYS_SHAPE_POLYGON || s == SYS_SHAPE_POLYHEDRON)
        {
            c->elemmaxj[e] = mj;
            c->elemmaxk[e] = (short)mk;
        }
        if (n > 0)
            memcpy(elemStore(c, e), list.data(), sizeof(int) * (size_t)n);
    }
    c->nocheck = 0;
    freeDynamic(c);
    c->maxnodeelem = 0;
}
} // namespace vis_connectimpl

void vis_ConnectMode(vis_Connect* c, int type)
{
    if (type != 0 && type != 1)
    {
        vis_connectimpl::failInt(c, "vis_ConnectMode", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    if (type == c->mode)
        return;
    if (type == 1)
    {
        if (c->gridfun)
        {
            vis_connectimpl::fail(c, "vis_ConnectMode", SYS_ERROR_OPERATION, "GridFun is set");
            return;
        }
        vis_connectimpl::toDynamic(c);
    }
    else
        vis_connectimpl::toStatic(c);
}

namespace vis_connectimpl
{
void delEntity(vis_Connect* c, int id, bool nodes)
{
    const char* name = nodes ? "vis_ConnectDelNode" : "vis_ConnectDelElem";
    if (c->mode != 1)
    {
        failInt(c, name, SYS_ERROR_OPERATION, "id= %d", id);
        return;
    }
    if (id < 1 || id > (nodes ? c->numnode : c->numelem))
    {
        failInt(c, name, SYS_ERROR_VALUE, "id= %d", id);
        return;
    }
    vsy_BitVec* use = nodes ? c->nodeuse : c->elemuse;
    vsy_HeapInd* heap = nodes ? c->nodefree : c->elemfree;
    if (use)
        vsy_BitVecSet(use, id, 0);
    if (heap)
        vsy_HeapIndInsert(heap, id);
    if (nodes)
        vis_ConnectSetNodeAssoc(c, 0, id, 0);
    else
    {
        vis_ConnectSetElemAssoc(c, 0, id, 0);
        if (c->elemnode)
            unlinkElem(c, id);
    }
}

void genEntity(vis_Connect* c, int* id, bool nodes)
{
    if (c->mode != 1)
    {
        fail(c, nodes ? "vis_ConnectGenNode" : "vis_ConnectGenElem", SYS_ERROR_OPERATION, "");
        return;
    }
    vsy_BitVec** use = nodes ? &c->nodeuse : &c->elemuse;
    vsy_HeapInd** heap = nodes ? &c->nodefree : &c->elemfree;
    int* offset = nodes ? &c->gennode : &c->genelem;
    if (!*use)
    {
        *use = vsy_BitVecBegin();
        vsy_BitVecDef(*use, 10);
        *heap = vsy_HeapIndBegin();
        vsy_HeapIndDef(*heap, 10, 0);
    }
    int v = 0;
    vsy_HeapIndPop(*heap, &v);
    if (v > 0)
        *offset = 1;
    else
    {
        /* the offset starts again after a reused number, so the numbers above
           the count that were handed out before are still in use: pass over them */
        int inuse = 1;
        while (inuse)
        {
            v = (nodes ? c->numnode : c->numelem) + (*offset)++;
            vsy_BitVecGet(*use, v, &inuse);
        }
    }
    vsy_BitVecSet(*use, v, 1);
    *id = v;
}
} // namespace vis_connectimpl

void vis_ConnectDelNode(vis_Connect* c, int id)
{
    vis_connectimpl::delEntity(c, id, true);
}

void vis_ConnectDelElem(vis_Connect* c, int id)
{
    vis_connectimpl::delEntity(c, id, false);
}

void vis_ConnectGenNode(vis_Connect* c, int* id)
{
    vis_connectimpl::genEntity(c, id, true);
}

void vis_ConnectGenElem(vis_Connect* c, int* id)
{
    vis_connectimpl::genEntity(c, id, false);
}

/* ---- further adjacency ---- */

void vis_ConnectNodeNodeEdge(vis_Connect* c, int id, int* num, int* ix)
{
    *num = 0;
    if (!vis_connectimpl::adjReady(c) || id < 1 || id > vis_connectimpl::adjBound(c) ||
        !vis_connectimpl::prepWork(c))
        return;
    int n;
    const int* l;
    std::vector<int> tmp;
    vis_connectimpl::nodeList(c, id, &n, &l, tmp);
    std::vector<int> elems(l, l + n);
    std::vector<int> edge((size_t)c->workcap + 1);
    int k = 0;
    for (int e : elems)
    {
        int ne = 0;
        vis_ConnectElemNum(c, 2, e, &ne);
        for (int j = 1; j <= ne; j++)
        {
            int m = 0;
            vis_ConnectElemCon(c, 2, e, j, &m, edge.data());
            if (m < 2)
                continue;
            int v = 0;
            if (edge[0] == id)
                v = edge[(size_t)m - 1];
            else if (edge[(size_t)m - 1] == id)
                v = edge[0];
            if (v == 0 || v == id)
                continue;
            bool seen = false;
            for (int q = 0; q < k && !seen; q++)
                seen = ix[q] == v;
            if (!seen)
                ix[k++] = v;
        }
    }
    *num = k;
}

void vis_ConnectElemAdjEnt(vis_Connect* c, int type, int id, int no, int* num, int* elems,
                           int* ents)
{
    *num = 0;
    if (type < 1 || type > 3)
        return;
    vis_ConnectElemAdj(c, type, id, no, num, elems);
    if (*num == 0)
        return;
    size_t cap = (size_t)(c->workcap > 0 ? c->workcap : 1) + 1;
    std::vector<int> mine(cap), other(cap);
    int nm = 0;
    vis_ConnectElemCon(c, type, id, no, &nm, mine.data());
    for (int i = 0; i < *num; i++)
    {
        int e = elems[i];
        ents[i] = 0;
        int nent = 0;
        vis_ConnectElemNum(c, type, e, &nent);
        for (int j = 1; j <= nent && ents[i] == 0; j++)
        {
            int no2 = 0;
            vis_ConnectElemCon(c, type, e, j, &no2, other.data());
            if (no2 != nm)
                continue;
            bool all = true;
            for (int a = 0; a < nm && all; a++)
                all = std::find(other.begin(), other.begin() + no2, mine[(size_t)a]) !=
                      other.begin() + no2;
            if (all)
                ents[i] = j;
        }
    }
}

/* The mesh's structure as its queries take it for granted: counts inside
   their capacities, block lengths inside block capacities and running
   totals that agree, every element's node slice inside its block, and no
   negative node number (a number past the present node count is allowed:
   its node may come later). Tests and fuzz targets call it
   after each operation. A mesh whose queries a grid function answers has
   no storage of its own to check. */
int vis_ConnectIsValid(vis_Connect* c)
{
    using vis_connectimpl::BLOCKSHIFT;
    if (!c)
        return 0;
    if (vis_connectimpl::slot(c, 1))
        return 1;
    if (c->numnode < 0 || c->numelem < 0 || c->numpart < 0 || c->numpart > c->partcap)
        return 0;
    if (!c->elnosize)
        return 1;
    vis_connectimpl::settleNodes(c);
    vis_connectimpl::settleRun(c);
    if (c->numelem > c->elemcap || !c->elempos || !c->blklng || !c->blkcap || !c->blkstart ||
        !c->elnoix || c->numblk < 0)
        return 0;
    int64_t total = 0;
    for (int b = 0; b < c->numblk; b++)
    {
        if (c->blklng[b] < 0 || c->blklng[b] > c->blkcap[b] || c->blkstart[b] != total)
            return 0;
        total += c->blklng[b];
    }
    if (total != c->totlng || c->blkstart[c->numblk] != total)
        return 0;
    if (c->mode == 1)
        return 1;
    for (int id = 1; id <= c->numelem; id++)
    {
        const int size = c->elnosize[id];
        if (size < 0)
            return 0;
        if (size == 0)
            continue;
        const int b = (id - 1) >> BLOCKSHIFT;
        if (b >= c->numblk || !c->elnoix[b] || c->elempos[id] < 0 ||
            (int64_t)c->elempos[id] + size > c->blklng[b])
            return 0;
        const int* ix = c->elnoix[b] + c->elempos[id];
        for (int k = 0; k < size; k++)
            if (ix[k] < 0)
                return 0;
    }
    return 1;
}

/* ---- whole runs: room made ahead, elements and element values by range ---- */

namespace vis_connectimpl
{
/* Opens connectivity block b for a run starting at element id that puts
   need places into it, with room for the rest of the block when the
   element count was declared. Nothing is zeroed: the run fills its places
   at once, and the room past the block's length is never read (whatever
   appends there writes the places it takes, as appendElem does), where a
   pass of zeros over it was a second pass over the block's memory. */
bool openRunBlock(vis_Connect* c, int b, int id, int need, int npe)
{
    dropFast(c);
    if (!startElemBlock(c, b))
        return false;
    int64_t room = need;
    if (c->defelem >= id)
    {
        const int64_t left = (int64_t)c->defelem - id + 1;
        const int64_t want = (int64_t)npe * (left < BLOCKSIZE ? left : BLOCKSIZE);
        if (want > room && want <= INT_MAX)
            room = want;
    }
    c->elnoix[b] = blockRoom(room);
    if (!c->elnoix[b])
    {
        c->blklng[b] = c->blkcap[b] = 0;
        fail(c, "vis_Connect_ReallocElemNode", SYS_ERROR_MEMORY, "");
        return false;
    }
    c->blklng[b] = 0;
    c->blkcap[b] = (int)room;
    c->totcap += room;
    c->blkstart[b + 1] = c->blkstart[b];
    c->numblk = b + 1;
    return true;
}

/* room for need places in block b; only the places past need are zeroed */
bool runBlockRoom(vis_Connect* c, int b, int need)
{
    dropFast(c);
    if (need <= c->blkcap[b])
        return true;
    int cap = grownCapacity(c->blkcap[b], need);
    if (!resize(&c->elnoix[b], cap))
    {
        fail(c, "vis_Connect_ReallocElemNode", SYS_ERROR_MEMORY, "");
        return false;
    }
    memset(c->elnoix[b] + need, 0, sizeof(int) * (size_t)(cap - need));
    c->totcap += cap - c->blkcap[b];
    c->blkcap[b] = cap;
    return true;
}

/* value aid for entities first .. last of a table, as one call per entity
   would leave it: a table holding one value for all only lengthens */
void assocRun(vis_Assoc* a, int first, int last, int aid)
{
    vis_AssocSet(a, first, aid);
    if (a->assoc == VIS_ASSOC_CONST && a->asconst == aid && a->nument >= first)
    {
        if (last > a->nument)
            a->nument = last;
        return;
    }
    for (int i = first + 1; i <= last; i++)
        vis_AssocSet(a, i, aid);
}

/* Elements first + 1 .. last appended after element first, which the
   single calls made with this topology and npe nodes: shape, orders and
   node lists straight into the arrays, block by block. fill(to, from, n)
   writes the lists of the run's elements from .. from + n - 1 (counted
   from 0 at first). */
template <class Fill> bool appendRun(vis_Connect* c, int first, int last, int npe, Fill fill)
{
    const int shape = c->elemshap[first];
    const int maxi = c->elemmaxi ? c->elemmaxi[first] : 0;
    const int maxj = c->elemmaxj ? c->elemmaxj[first] : 0;
    const int maxk = c->elemmaxk ? c->elemmaxk[first] : 0;
    if (last > c->elemcap && !growElemArrays(c, last))
    {
        fail(c, "vis_Connect_ReallocTopology", SYS_ERROR_MEMORY, "");
        return false;
    }
    int id = first + 1;
    while (id <= last)
    {
        const int b = (id - 1) >> BLOCKSHIFT;
        const int64_t end = ((int64_t)b + 1) << BLOCKSHIFT;
        const int hi = (int)(end < last ? end : last);
        const int cnt = hi - id + 1;
        const int need = cnt * npe;
        if (((id - 1) & (BLOCKSIZE - 1)) == 0)
        {
            if (!openRunBlock(c, b, id, need, npe))
                return false;
        }
        else if (!runBlockRoom(c, b, c->blklng[b] + need))
            return false;
        const int pos = c->blklng[b];
        fill(c->elnoix[b] + pos, id - first, cnt);
        for (int e = id, at = pos; e <= hi; e++, at += npe)
            c->elempos[e] = at;
        memset(c->elemshap + id, shape, (size_t)cnt);
        std::fill(c->elnosize + id, c->elnosize + hi + 1, npe);
        if (c->elemmaxi)
            std::fill(c->elemmaxi + id, c->elemmaxi + hi + 1, maxi);
        if (c->elemmaxj)
            std::fill(c->elemmaxj + id, c->elemmaxj + hi + 1, maxj);
        if (c->elemmaxk)
            std::fill(c->elemmaxk + id, c->elemmaxk + hi + 1, (short)maxk);
        c->blklng[b] += need;
        for (int k = b + 1; k <= c->numblk; k++)
            c->blkstart[k] += need;
        c->totlng += need;
        c->numelem = hi;
        vis_Assoc* a = assocTable(c, c->elemassoc, 0);
        assocRun(a, id, hi, zeroValue(shape, c->ndim));
        takeAssocError(c, a);
        id = hi + 1;
    }
    return true;
}

/* a run whose numbers would pass the largest int is refused whole */
bool runFits(vis_Connect* c, int first, int n, const char* name)
{
    if ((int64_t)first + n - 1 <= INT_MAX)
        return true;
    failInt(c, name, SYS_ERROR_VALUE, "n= %d", n);
    return false;
}
} // namespace vis_connectimpl

void vis_ConnectReserve(vis_Connect* c, int numnode, int numelem)
{
    using namespace vis_connectimpl;
    const char* name = "vis_ConnectReserve";
    if (numnode < 0 || numelem < 0)
    {
        char msg[80];
        snprintf(msg, sizeof msg, "numnode= %d, numelem= %d", numnode, numelem);
        fail(c, name, SYS_ERROR_VALUE, msg);
        return;
    }
    if (c->mode != 0)
        return;
    if (numnode > 0 && !hasCoords(c))
    {
        /* the arena is sized by the declared count: lent for the call */
        const int declared = c->defnode;
        if (numnode > declared)
            c->defnode = numnode;
        const bool arena = allocArena(c);
        c->defnode = declared;
        if (!arena)
        {
            if (!allocBlockTable(c, 1) || !allocBlock(c, 0))
            {
                vis_release(c->coords);
                vis_release(c->coordd);
                c->coords = NULL;
                c->coordd = NULL;
                fail(c, name, SYS_ERROR_MEMORY, "Malloc coords");
                return;
            }
            c->numcblk = 1;
            c->nodecap = c->csize;
        }
    }
    if (numnode > 0 && (((numnode - 1) >> c->cshift) >= c->numcblk ||
                        (c->cshift < 16 && numnode > c->nodecap)))
        if (!growCoords(c, numnode))
            return;
    if (numelem > c->elemcap)
    {
        if (c->elemshap)
        {
            if (!growElemArrays(c, numelem))
                fail(c, "vis_Connect_ReallocTopology", SYS_ERROR_MEMORY, "");
        }
        else if (!c->eipsize && !c->eipind)
            c->elemcap = numelem; /* the arrays are made at this size */
    }
}

void vis_ConnectSetElemRange(vis_Connect* c, int first, int n, int shape, int maxi, int maxj,
                             int maxk, const int* ix)
{
    vis_connectimpl::dropFast(c);
    if (n <= 0 || !vis_connectimpl::runFits(c, first, n, "vis_ConnectSetElemRange"))
        return;
    int npe = 0;
    if (shape == SYS_SHAPE_POLYGON || shape == SYS_SHAPE_POLYHEDRON)
        npe = maxi;
    else if (shape >= 0 && shape < SYS_SHAPE_POLYGON)
        vis_ElemNodeNum(shape, maxi, maxj, maxk, &npe);
    const int64_t last = (int64_t)first + n - 1;
    /* appending elements of a fixed node count to static storage goes
       straight into the arrays once the first one is made the usual way */
    const bool run = c->mode == 0 && first >= 1 && first == c->numelem + 1 && npe > 0 &&
                     shape >= 0 && shape < SYS_SHAPE_POLYGON;
    vis_ConnectSetTopology(c, first, shape, maxi, maxj, maxk);
    vis_ConnectSetElemNode(c, first, ix);
    int k = 1;
    if (run && n > 1 && c->numelem == first && c->elemshap[first] == shape &&
        c->elnosize[first] == npe)
    {
        auto copy = [ix, npe](int* to, int from, int cnt)
        {
            memcpy(to, ix + (size_t)from * (size_t)npe, sizeof(int) * (size_t)cnt * (size_t)npe);
        };
        vis_connectimpl::appendRun(c, first, (int)last, npe, copy);
        vis_connectimpl::freeKernel(c);
        return;
    }
    for (; k < n; k++)
    {
        vis_ConnectSetTopology(c, first + k, shape, maxi, maxj, maxk);
        vis_ConnectSetElemNode(c, first + k, ix + (size_t)k * (size_t)npe);
    }
}

namespace vis_connectimpl
{
bool appendElemLists(vis_Connect* c, int after, int n, int npe, const char* lists, size_t stride)
{
    if (c->mode != 0 || after < 1 || after != c->numelem || npe <= 0 || n <= 0 || !c->elemshap ||
        !c->elnosize || c->elnosize[after] != npe || c->elemshap[after] < 0 ||
        c->elemshap[after] >= SYS_SHAPE_POLYGON)
        return false;
    if (!runFits(c, after, n + 1, "vis_ConnectSetElemRange"))
        return true;
    auto copy = [lists, stride, npe](int* to, int from, int cnt)
    {
        /* from counts element after as 0 */
        const char* p = lists + (size_t)(from - 1) * stride;
        const size_t bytes = sizeof(int) * (size_t)npe;
        if (npe == 8)
            for (int k = 0; k < cnt; k++, p += stride, to += 8)
                memcpy(to, p, 8 * sizeof(int));
        else
            for (int k = 0; k < cnt; k++, p += stride, to += npe)
                memcpy(to, p, bytes);
    };
    appendRun(c, after, after + n, npe, copy);
    freeKernel(c);
    return true;
}
} // namespace vis_connectimpl

void vis_ConnectSetElemAssocRange(vis_Connect* c, int type, int first, int n, int aid)
{
    using namespace vis_connectimpl;
    const char* name = "vis_ConnectSetElemAssoc";
    if (n <= 0 || !runFits(c, first, n, "vis_ConnectSetElemAssocRange"))
        return;
    int k = 0;
    /* numbers below 1 and a wrong type are refused one by one, as always */
    for (; k < n && (first + k < 1 || type < 0 || type > 44); k++)
        setAssoc(c, false, type, first + k, aid, name);
    if (k >= n)
        return;
    const int from = first + k;
    const int last = (int)((int64_t)first + n - 1);
    vis_Assoc* a = assocTable(c, c->elemassoc, type);
    assocRun(a, from, last, aid);
    takeAssocError(c, a);
    if (type == 10 && c->elemtran)
        for (int i = from; i <= last; i++)
            vis_IdTranSetId(c->elemtran, i, aid);
}

namespace vis_connectimpl
{
/* values for entities first .. first + n - 1, one each: the checks made
   once for the run where single calls would make them each time */
void setAssocValues(vis_Connect* c, bool nodes, int type, int first, int n, const int* aids,
                    const char* name)
{
    if (n <= 0 || !runFits(c, first, n, name))
        return;
    if (type < 0 || type > 44 || first < 1)
    {
        for (int k = 0; k < n; k++)
            setAssoc(c, nodes, type, first + k, aids[k], name);
        return;
    }
    vis_Assoc* a = assocTable(c, nodes ? c->nodeassoc : c->elemassoc, type);
    vis_IdTran* t = type == 10 ? (nodes ? c->nodetran : c->elemtran) : NULL;
    /* one value for the whole run (a file gives each node its kind, mostly
       all alike): set as a run, which a table of that one value takes in
       one step */
    if (type != 10)
    {
        int differ = 0;
        for (int k = 1; k < n; k++)
            differ |= aids[k] ^ aids[0];
        if (differ == 0)
        {
            assocRun(a, first, (int)((int64_t)first + n - 1), aids[0]);
            takeAssocError(c, a);
            return;
        }
    }
    for (int k = 0; k < n; k++)
    {
        if (nodes && type == 10 && aids[k] < 0)
        {
            /* refused as the single call refuses it, in its turn */
            takeAssocError(c, a);
            setAssoc(c, nodes, type, first + k, aids[k], name);
            continue;
        }
        vis_AssocSet(a, first + k, aids[k]);
        if (t)
            vis_IdTranSetId(t, first + k, aids[k]);
    }
    takeAssocError(c, a);
}
} // namespace vis_connectimpl

void vis_ConnectSetNodeAssocValues(vis_Connect* c, int type, int first, int n, const int* aids)
{
    vis_connectimpl::setAssocValues(c, true, type, first, n, aids, "vis_ConnectSetNodeAssoc");
}

void vis_ConnectSetElemAssocValues(vis_Connect* c, int type, int first, int n, const int* aids)
{
    vis_connectimpl::setAssocValues(c, false, type, first, n, aids, "vis_ConnectSetElemAssoc");
}

namespace vis_connectimpl
{
/* cells of a structured grid, i fastest, and the node lists they take */
struct GridCells
{
    int cnt = 0, ni = 0, nij = 0, rows = 0, offset = 0;
    int d[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const int* map = NULL;

    template <int CNT> void row(int* q, int p0, int cells) const
    {
        if (map)
            for (int i = 0; i < cells; i++, q += CNT)
                for (int a = 0; a < CNT; a++)
                    q[a] = map[p0 + i + d[a]];
        else
            for (int i = 0; i < cells; i++, q += CNT)
                for (int a = 0; a < CNT; a++)
                    q[a] = offset + 1 + p0 + i + d[a];
    }
    /* lists of cells from .. from + n - 1 into q */
    void operator()(int* q, int from, int n) const
    {
        const int per = ni - 1;
        int i = from % per, j = from / per % rows, k = from / per / rows;
        while (n > 0)
        {
            const int len = per - i < n ? per - i : n;
            const int p0 = i + j * ni + k * nij;
            if (cnt == 8)
                row<8>(q, p0, len);
            else if (cnt == 4)
                row<4>(q, p0, len);
            else
                row<2>(q, p0, len);
            q += (size_t)len * (size_t)cnt;
            n -= len;
            i += len;
            if (i == per)
            {
                i = 0;
                if (++j == rows)
                    j = 0, k++;
            }
        }
    }
};
} // namespace vis_connectimpl

void vis_ConnectSetElemGrid(vis_Connect* c, int first, int shape, int ni, int nj, int nk,
                            int offset, const int* map)
{
    using namespace vis_connectimpl;
    const char* name = "vis_ConnectSetElemGrid";
    if (shape != SYS_SHAPE_LINE && shape != SYS_SHAPE_QUADRILATERAL &&
        shape != SYS_SHAPE_HEXAHEDRON)
    {
        failInt(c, name, SYS_ERROR_ENUM, "shape= %d", shape);
        return;
    }
    const int64_t points = (int64_t)ni * (nj > 0 ? nj : 0) * (nk > 0 ? nk : 0);
    if (ni < 1 || nj < 1 || nk < 1 || points > INT_MAX)
    {
        char msg[80];
        snprintf(msg, sizeof msg, "ni= %d, nj= %d, nk= %d", ni, nj, nk);
        fail(c, name, SYS_ERROR_VALUE, msg);
        return;
    }
    GridCells g;
    g.cnt = shape == SYS_SHAPE_LINE ? 2 : shape == SYS_SHAPE_QUADRILATERAL ? 4 : 8;
    g.ni = ni;
    g.rows = shape == SYS_SHAPE_LINE ? 1 : nj - 1;
    g.offset = offset;
    g.map = map;
    const int nij = ni * nj;
    g.nij = nij;
    const int d[8] = {0, 1, 1 + ni, ni, nij, 1 + nij, 1 + ni + nij, ni + nij};
    memcpy(g.d, d, sizeof d);
    const int64_t cells = (int64_t)(ni - 1) * g.rows * (shape == SYS_SHAPE_HEXAHEDRON ? nk - 1 : 1);
    /* no more cells than points */
    if (cells == 0 || !runFits(c, first, (int)cells, name))
        return;
    const int n = (int)cells;
    int one[8];
    g(one, 0, 1);
    /* the first element as the single calls make it, the rest appended
       straight into the arrays when they follow it there */
    const bool run = c->mode == 0 && first >= 1 && first == c->numelem + 1;
    vis_ConnectSetTopology(c, first, shape, 0, 0, 0);
    vis_ConnectSetElemNode(c, first, one);
    if (run && n > 1 && c->numelem == first && c->elemshap[first] == shape &&
        c->elnosize[first] == g.cnt)
    {
        appendRun(c, first, first + n - 1, g.cnt, g);
        freeKernel(c);
        return;
    }
    for (int e = 1; e < n; e++)
    {
        g(one, e, 1);
        vis_ConnectSetTopology(c, first + e, shape, 0, 0, 0);
        vis_ConnectSetElemNode(c, first + e, one);
    }
}
