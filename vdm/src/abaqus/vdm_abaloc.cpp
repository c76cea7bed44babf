/*
 * Creates, fills, reads back and frees the record that tells where the values of one result
 * dataset lie. A record starts zeroed, takes nine values in one call and gives them back in
 * another, while its variable entries are handled apart from these and freed with it.
 */
#include "vdm_abaloc.h"

#include "vut_mem.h"

#include <string.h>

vdm_ABALoc* vdm_ABALocBegin(void)
{
    vdm_ABALoc* p = (vdm_ABALoc*)vut_mallocMem(sizeof(vdm_ABALoc));
    if (p)
        memset(p, 0, sizeof *p);
    return p;
}

void vdm_ABALocEnd(vdm_ABALoc* p)
{
    if (!p)
        return;
    // The record owns its variable entries, so they go first, while the pointer to them can still
    // be read.
    if (p->vars)
        vdm_ABAResultFreeVars(p->vars);
    vut_freeMem(p);
}

void vdm_ABALocFree(void* p)
{
    vdm_ABALocEnd((vdm_ABALoc*)p);
}

// Leaves vars as it was.
void vdm_ABALocSet(vdm_ABALoc* p, int position, int64_t blockoff, int count, int kind,
                   int section, int key, int first, int ncomp, int plain)
{
    p->position = position;
    p->blockoff = blockoff;
    p->count = count;
    p->kind = kind;
    p->section = section;
    p->key = key;
    p->first = first;
    p->ncomp = ncomp;
    p->plain = plain;
}

void vdm_ABALocGet(const vdm_ABALoc* p, int* position, int64_t* blockoff, int* count, int* kind,
                   int* section, int* key, int* first, int* ncomp, int* plain)
{
    *position = p->position;
    *blockoff = p->blockoff;
    *count = p->count;
    *kind = p->kind;
    *section = p->section;
    *key = p->key;
    *first = p->first;
    *ncomp = p->ncomp;
    *plain = p->plain;
}
