#include "vsy_octtree.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace vsy_octtreeimpl
{
const int blockCells = 65536;

void fail(vsy_OctTree* p, const char* name, int code, const char* text)
{
    p->ierr = code;
    vut_reportError(name, code, text);
}

void release(vsy_OctTree* p)
{
    for (int b = 0; b < p->numblocks; b++)
    {
        vut_freeMem(p->cellblocks[b]);
        vut_freeMem(p->itemblocks[b]);
    }
    if (p->cellblocks)
        vut_freeMem(p->cellblocks);
    if (p->itemblocks)
        vut_freeMem(p->itemblocks);
    p->cellblocks = NULL;
    p->itemblocks = NULL;
    p->numblocks = 0;
    if (p->root)
    {
        if (p->root->items)
            vut_freeMem(p->root->items);
        vut_freeMem(p->root);
    }
    p->root = NULL;
    p->cur = NULL;
    p->threshold = 0;
    p->readpos = 0;
    p->numinsert = 0;
    p->numentry = 0;
    p->numcells = 0;
    p->maxcells = 0;
}

/* One more pool block. Sizes are formed in 64 bits; any failure leaves the
   pool as it was. */
bool addBlock(vsy_OctTree* p)
{
    uint64_t nitems = (uint64_t)p->threshold * (uint64_t)blockCells;
    if ((int64_t)p->maxcells + blockCells > INT32_MAX)
        return false;
    vsy_OctCell* cells = (vsy_OctCell*)vut_mallocMem((uint64_t)blockCells * sizeof(vsy_OctCell));
    int* items = cells ? (int*)vut_mallocMem(nitems * sizeof(int)) : NULL;
    uint64_t ntab = (uint64_t)p->numblocks + 1;
    vsy_OctCell** ctab =
        items ? (vsy_OctCell**)vut_reallocMem(p->cellblocks, ntab * sizeof(vsy_OctCell*)) : NULL;
    if (ctab)
        p->cellblocks = ctab;
    int** itab = ctab ? (int**)vut_reallocMem(p->itemblocks, ntab * sizeof(int*)) : NULL;
    if (!itab)
    {
        if (cells)
            vut_freeMem(cells);
        if (items)
            vut_freeMem(items);
        return false;
    }
    p->itemblocks = itab;
    p->cellblocks[p->numblocks] = cells;
    p->itemblocks[p->numblocks] = items;
    p->numblocks++;
    p->maxcells += blockCells;
    return true;
}

bool split(vsy_OctTree* p, vsy_OctCell* c)
{
    if (p->numcells == p->maxcells && !addBlock(p))
        return false;
    int b = p->numcells / blockCells, first = p->numcells % blockCells;
    vsy_OctCell* kids = p->cellblocks[b] + first;
    for (int k = 0; k < 8; k++)
    {
        kids[k].count = 0;
        kids[k].children = NULL;
        kids[k].items = p->itemblocks[b] + (int64_t)(first + k) * p->threshold;
    }
    c->children = kids;
    p->numcells += 8;
    return true;
}

/* The octant of x in the box lo..hi; the box becomes the octant's. */
int octant(const double* x, double* lo, double* hi)
{
    int oct = 0;
    for (int k = 0; k < 3; k++)
    {
        double mid = (lo[k] + hi[k]) * 0.5;
        if (x[k] >= mid)
        {
            oct |= 1 << k;
            lo[k] = mid;
        }
        else
            hi[k] = mid;
    }
    return oct;
}
} // namespace vsy_octtreeimpl

void vsy_OctTreeInit(vsy_OctTree* p)
{
    if (!p)
    {
        vut_reportError("Random", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof(*p));
}

vsy_OctTree* vsy_OctTreeBegin(void)
{
    vsy_OctTree* p = (vsy_OctTree*)vut_mallocMem(sizeof(vsy_OctTree));
    vsy_OctTreeInit(p);
    return p;
}

void vsy_OctTreeTerm(vsy_OctTree* p)
{
    vsy_octtreeimpl::release(p);
}

void vsy_OctTreeEnd(vsy_OctTree* p)
{
    if (!p)
        return;
    vsy_OctTreeTerm(p);
    vut_freeMem(p);
}

int vsy_OctTreeError(vsy_OctTree* p)
{
    int e = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return e;
}

void vsy_OctTreeDef(vsy_OctTree* p, double xmin[3], double xmax[3], int threshold)
{
    char text[1024];
    if (threshold < 1)
    {
        snprintf(text, sizeof(text), "threshold= %d", threshold);
        vsy_octtreeimpl::fail(p, "vsy_OctTreeDef", SYS_ERROR_VALUE, text);
        return;
    }
    for (int k = 0; k < 3; k++)
        if (!(xmin[k] < xmax[k]))
        {
            snprintf(text, sizeof(text), "xmin[%d]= %e, xmax[%d]= %e", k, xmin[k], k, xmax[k]);
            vsy_octtreeimpl::fail(p, "vsy_OctTreeDef", SYS_ERROR_VALUE, text);
            return;
        }
    vsy_octtreeimpl::release(p);
    for (int k = 0; k < 3; k++)
    {
        double d = (xmax[k] - xmin[k]) * 1.0e-4;
        p->lo[k] = xmin[k] - d;
        p->hi[k] = xmax[k] + d;
    }
    vsy_OctCell* root = (vsy_OctCell*)vut_mallocMem(sizeof(vsy_OctCell));
    int* items = root ? (int*)vut_mallocMem((uint64_t)threshold * sizeof(int)) : NULL;
    if (!items)
    {
        /* left undefined rather than half made */
        if (root)
            vut_freeMem(root);
        snprintf(text, sizeof(text), "threshold= %d", threshold);
        vsy_octtreeimpl::fail(p, "vsy_OctTreeDef", SYS_ERROR_MEMORY, text);
        return;
    }
    root->count = 0;
    root->items = items;
    root->children = NULL;
    p->root = root;
    p->threshold = threshold;
}

void vsy_OctTreeInsert(vsy_OctTree* p, int id, double x[3])
{
    if (p->threshold == 0)
    {
        vsy_octtreeimpl::fail(p, "vsy_OctTreeInsert", SYS_ERROR_OPERATION, "Def not called");
        return;
    }
    p->numinsert++;
    double lo[3] = {p->lo[0], p->lo[1], p->lo[2]};
    double hi[3] = {p->hi[0], p->hi[1], p->hi[2]};
    vsy_OctCell* c = p->root;
    for (;;)
    {
        if (c->count > 0 && c->items[c->count - 1] == id)
            return;
        if (c->count < p->threshold)
        {
            c->items[c->count++] = id;
            p->numentry++;
            return;
        }
        if (!c->children && !vsy_octtreeimpl::split(p, c))
        {
            char text[1024];
            snprintf(text, sizeof(text), "Pool block failed, id= %d", id);
            vsy_octtreeimpl::fail(p, "vsy_OctTreeInsert", SYS_ERROR_MEMORY, text);
            return;
        }
        c = c->children + vsy_octtreeimpl::octant(x, lo, hi);
    }
}

void vsy_OctTreeRefInit(vsy_OctTree* p, double x[3])
{
    if (p->threshold == 0)
    {
        vsy_octtreeimpl::fail(p, "vsy_OctTreeRefInit", SYS_ERROR_OPERATION, "Def not called");
        return;
    }
    for (int k = 0; k < 3; k++)
    {
        p->x[k] = x[k];
        p->clo[k] = p->lo[k];
        p->chi[k] = p->hi[k];
    }
    p->cur = p->root;
    p->readpos = 0;
}

void vsy_OctTreeRefNext(vsy_OctTree* p, int* id)
{
    *id = 0;
    while (p->cur)
    {
        vsy_OctCell* c = p->cur;
        if (c->count == 0)
        {
            p->cur = NULL;
            return;
        }
        if (p->readpos < c->count)
        {
            *id = c->items[p->readpos++];
            return;
        }
        if (!c->children)
        {
            p->cur = NULL;
            return;
        }
        p->readpos = 0;
        p->cur = c->children + vsy_octtreeimpl::octant(p->x, p->clo, p->chi);
    }
}

void vsy_OctTreeGetInteger(vsy_OctTree* p, int type, int* value)
{
    switch (type)
    {
    case 1:
        *value = p->numinsert;
        break;
    case 2:
        *value = p->numentry;
        break;
    case 3:
        *value = p->numcells + 1;
        break;
    default:
    {
        char text[1024];
        snprintf(text, sizeof(text), "type= %d", type);
        vsy_octtreeimpl::fail(p, "vsy_OctTreeGetInteger", SYS_ERROR_ENUM, text);
    }
    }
}
