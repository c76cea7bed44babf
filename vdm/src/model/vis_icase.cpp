/*
 * Stores values by index, type (1 or 2, printed as dof and dofdot) and tag (1 to 31) in a hash
 * table of nodes. For each type a node has a bit mask of the tags set and an array packed in
 * ascending tag order, so the setters and readers must walk the tags in the same order to find a
 * value. Float calls convert and pass through the double versions. Failures that are recorded stay
 * in ierr until vis_ICaseError reads them. An object goes through Begin or Init before use, and
 * End or Term releases it.
 */
#include "vis_icase.h"

#include "vis_group.h"
#include "vsy_hashtable.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdio.h>
#include <string.h>

namespace vis_icaseimpl
{
// The format must take exactly one int, since a is the single argument given to it.
void fail(vis_ICase* p, const char* name, int code, const char* format, int a)
{
    char text[128];
    snprintf(text, sizeof(text), format, a);
    p->ierr = code;
    vut_reportError(name, code, text);
}

vis_ICaseNode* lookup(const vis_ICase* p, int index)
{
    void* v = NULL;
    vsy_HashTableLookup(p->nodes, index, &v);
    return (vis_ICaseNode*)v;
}

// Frees one node with both of its arrays. The table holds plain pointers, so this runs over it
// before the table is cleared or ended.
void endNode(void* q)
{
    vis_ICaseNode* r = (vis_ICaseNode*)q;
    if (!r)
        return;
    for (int t = 0; t < 2; t++)
        if (r->values[t])
            vut_freeMem(r->values[t]);
    vut_freeMem(r);
}

// Each pass clears the lowest set bit, so the loop runs once per bit: 13 goes to 12, 8, then 0 and
// gives 3.
int popcount(unsigned int m)
{
    int n = 0;
    for (; m; m &= m - 1)
        n++;
    return n;
}

/* checks every tag, not just the first, as each one indexes the mask */
bool argsOk(vis_ICase* p, int type, int ntags, const int* tags, const char* name)
{
    if (type != 1 && type != 2)
    {
        fail(p, name, SYS_ERROR_ENUM, "type= %d", type);
        return false;
    }
    if (ntags < 1)
    {
        fail(p, name, SYS_ERROR_VALUE, "ntags= %d", ntags);
        return false;
    }
    // Tag t becomes bit t - 1 and slot t - 1 of a 31-element array. Tag 0 would shift by a
    // negative amount and tag 32 would write past the array.
    for (int k = 0; k < ntags; k++)
        if (tags[k] < 1 || tags[k] > 31)
        {
            fail(p, name, SYS_ERROR_ENUM, "tag= %d", tags[k]);
            return false;
        }
    return true;
}
} // namespace vis_icaseimpl

void vis_ICaseInit(vis_ICase* p)
{
    if (!p)
    {
        vut_reportError("ICase", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->ierr = 0;
    p->maxspvindex[0] = p->maxspvindex[1] = 0;
    p->nodes = vsy_HashTableBegin();
    p->icid = 0;
    p->name = NULL;
}

vis_ICase* vis_ICaseBegin(void)
{
    vis_ICase* p = (vis_ICase*)vut_mallocMem(sizeof(vis_ICase));
    if (!p)
        return NULL;
    vis_ICaseInit(p);
    // A null table is how a failed Init shows here, as Init returns nothing.
    if (!p->nodes)
    {
        vut_freeMem(p);
        return NULL;
    }
    return p;
}

// Releases the contents but not the object itself. Both pointers are nulled, so a second call
// frees nothing twice.
void vis_ICaseTerm(vis_ICase* p)
{
    if (p->nodes)
    {
        vsy_HashTableForEach(p->nodes, vis_icaseimpl::endNode);
        vsy_HashTableEnd(p->nodes);
    }
    p->nodes = NULL;
    if (p->name)
        vut_freeMem(p->name);
    p->name = NULL;
}

void vis_ICaseEnd(vis_ICase* p)
{
    if (!p)
        return;
    vis_ICaseTerm(p);
    vut_freeMem(p);
}

// Reading the error also resets it, so a second call returns 0 unless something failed in between.
int vis_ICaseError(vis_ICase* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

// Merges the given tags into those already stored for this index and type; other tags keep their
// values. If a tag is repeated in one call, the last value wins and it is counted once.
void vis_ICaseSetSPVdv(vis_ICase* p, int index, int type, int ntags, const int* tags, const double* values)
{
    using namespace vis_icaseimpl;
    const char* fn = "vis_ICaseSetSPVdv";
    if (!argsOk(p, type, ntags, tags, fn))
        return;
    vis_ICaseNode* r = lookup(p, index);
    if (!r)
    {
        r = (vis_ICaseNode*)vut_mallocMem(sizeof(vis_ICaseNode));
        if (!r)
        {
            p->ierr = SYS_ERROR_MEMORY;
            vut_reportError(fn, SYS_ERROR_MEMORY, "");
            return;
        }
        // Zeroing gives empty masks, zero counts and null arrays, the state that the unpack loop
        // below and endNode expect of an unused type.
        memset(r, 0, sizeof(*r));
        vsy_HashTableInsert(p->nodes, index, r);
    }
    int t = type - 1;
    if (index > p->maxspvindex[t])
        p->maxspvindex[t] = index;
    // The packed array is spread out by tag first, because a new low tag shifts the values after
    // it. With tags 1 and 3 stored (mask 5), adding tag 2 gives mask 7 and moves the value of tag
    // 3 from position 1 to position 2.
    double scratch[31];
    unsigned int mask = r->mask[t];
    for (int tag = 1, k = 0; tag <= 31; tag++)
        if (mask & (1u << (tag - 1)))
            scratch[tag - 1] = r->values[t][k++];
    int maxtag = r->maxtag[t];
    for (int k = 0; k < ntags; k++)
    {
        scratch[tags[k] - 1] = values[k];
        mask |= 1u << (tags[k] - 1);
        if (tags[k] > maxtag)
            maxtag = tags[k];
    }
    int num = popcount(mask);
    // Bits are only added here, so the count can grow but not shrink. Overwriting existing tags
    // leaves it equal and needs no reallocation.
    if (num != r->num[t])
    {
        double* v = (double*)vut_reallocMem(r->values[t], (uint64_t)num * sizeof(double));
        if (!v)
        {
            p->ierr = SYS_ERROR_MEMORY;
            vut_reportError(fn, SYS_ERROR_MEMORY, "");
            return;
        }
        r->values[t] = v;
    }
    // Mask, maxtag and count change only after the allocation has succeeded, so that on failure
    // they still describe the old array.
    r->mask[t] = mask;
    r->maxtag[t] = maxtag;
    r->num[t] = num;
    for (int tag = 1, k = 0; tag <= 31; tag++)
        if (mask & (1u << (tag - 1)))
            r->values[t][k++] = scratch[tag - 1];
}

void vis_ICaseSetSPV(vis_ICase* p, int index, int type, int ntags, const int* tags, const float* values)
{
    // Checked before the allocation so that ntags is positive when the size is computed, and
    // errors carry this function's name.
    if (!vis_icaseimpl::argsOk(p, type, ntags, tags, "vis_ICaseSetSPV"))
        return;
    /* as many as the call passes: a fixed buffer would cap the tag count */
    double* d = (double*)vut_mallocMem((uint64_t)ntags * sizeof(double));
    if (!d)
    {
        p->ierr = SYS_ERROR_MEMORY;
        return;
    }
    for (int k = 0; k < ntags; k++)
        d[k] = values[k];
    vis_ICaseSetSPVdv(p, index, type, ntags, tags, d);
    vut_freeMem(d);
}

// Returns tags in ascending order, whatever order they were set in. An invalid type or an unknown
// index gives a count of 0 and no error. The caller's arrays need room for up to 31 entries.
void vis_ICaseSPVdv(vis_ICase* p, int index, int type, int* ntags, int* tags, double* values)
{
    *ntags = 0;
    if (type != 1 && type != 2)
        return;
    vis_ICaseNode* r = vis_icaseimpl::lookup(p, index);
    if (!r)
        return;
    int t = type - 1, k = 0;
    for (int tag = 1; tag <= r->maxtag[t]; tag++)
        if (r->mask[t] & (1u << (tag - 1)))
        {
            tags[k] = tag;
            values[k] = r->values[t][k];
            k++;
        }
    *ntags = k;
}

void vis_ICaseSPV(vis_ICase* p, int index, int type, int* ntags, int* tags, float* values)
{
    // Tags stop at 31, so this holds any node's full set.
    double d[31];
    vis_ICaseSPVdv(p, index, type, ntags, tags, d);
    for (int k = 0; k < *ntags; k++)
        values[k] = (float)d[k];
}

void vis_ICaseSPVType(vis_ICase* p, int index, int* num, int* types)
{
    *num = 0;
    vis_ICaseNode* r = vis_icaseimpl::lookup(p, index);
    if (!r)
        return;
    for (int t = 0; t < 2; t++)
        if (r->num[t])
            types[(*num)++] = t + 1;
}

// Counts the indices that have at least one value of this type, not the values themselves. A null
// v ends the walk.
void vis_ICaseSPVNum(vis_ICase* p, int type, int* num)
{
    *num = 0;
    if (type != 1 && type != 2)
        return;
    vsy_HashTableInitIter(p->nodes);
    int key;
    void* v;
    for (;;)
    {
        vsy_HashTableNextIter(p->nodes, &key, &v);
        if (!v)
            break;
        if (((vis_ICaseNode*)v)->num[type - 1])
            (*num)++;
    }
}

// The maximum is kept up to date by the setter and starts at 0. For an invalid type, max is left
// unwritten.
void vis_ICaseSPVMax(vis_ICase* p, int type, int* max)
{
    if (type != 1 && type != 2)
    {
        vis_icaseimpl::fail(p, "vis_ICaseSPVMax", SYS_ERROR_ENUM, "Invalid type= %d", type);
        return;
    }
    *max = p->maxspvindex[type - 1];
}

void vis_ICaseSPVUseTag(vis_ICase* p, int type, int* num, int* tags)
{
    if (type != 1 && type != 2)
    {
        vis_icaseimpl::fail(p, "vis_ICaseSPVUseTag", SYS_ERROR_ENUM, "Invalid type= %d", type);
        return;
    }
    // ORs the masks of all nodes, so a tag used by many nodes is listed once. Masks 5 and 6 give
    // 7, hence tags 1, 2 and 3.
    unsigned int all = 0;
    vsy_HashTableInitIter(p->nodes);
    int key;
    void* v;
    for (;;)
    {
        vsy_HashTableNextIter(p->nodes, &key, &v);
        if (!v)
            break;
        all |= ((vis_ICaseNode*)v)->mask[type - 1];
    }
    *num = 0;
    for (int tag = 1; tag <= 31; tag++)
        if (all & (1u << (tag - 1)))
            tags[(*num)++] = tag;
}

// Adds to out each index that has a node, whichever type was set, limited to members of in when
// that is given. Entries already in out are not removed here.
void vis_ICaseNodeGroup(vis_ICase* p, vis_Group* in, vis_Group* out)
{
    if (in && in->enttype != 1)
    {
        p->ierr = SYS_ERROR_VALUE;
        vut_reportError("vis_ICaseNodeGroup", SYS_ERROR_VALUE, "");
        return;
    }
    vsy_HashTableInitIter(p->nodes);
    int key;
    void* v;
    for (;;)
    {
        vsy_HashTableNextIter(p->nodes, &key, &v);
        if (!v)
            break;
        if (!in || vis_GroupTestIndex(in, key))
            vis_GroupSetIndex(out, key, 1);
    }
}

// Drops the values and resets the maxima, but keeps the id, the name and any pending error. Nodes
// are freed first, while the table can still reach them.
void vis_ICaseClear(vis_ICase* p)
{
    vsy_HashTableForEach(p->nodes, vis_icaseimpl::endNode);
    vsy_HashTableClear(p->nodes);
    p->maxspvindex[0] = p->maxspvindex[1] = 0;
}

// Tests the maxima rather than walking the table, which relies on indices being positive.
void vis_ICaseAnySPV(vis_ICase* p, int* flag)
{
    *flag = p->maxspvindex[0] != 0 || p->maxspvindex[1] != 0;
}

void vis_ICaseSetId(vis_ICase* p, int id)
{
    p->icid = id;
}

void vis_ICaseGetId(vis_ICase* p, int* id)
{
    *id = p->icid;
}

// The 81-byte buffer is allocated once and reused by later calls; longer names are cut to 80
// characters.
void vis_ICaseSetName(vis_ICase* p, const char* name)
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
    // strncpy writes no terminator when the name has 80 or more characters.
    p->name[80] = 0;
}

// Gives an empty string if no name was set. The caller's buffer needs 81 bytes for the longest
// name.
void vis_ICaseGetName(vis_ICase* p, char* name)
{
    strcpy(name, p->name ? p->name : "");
}

void vis_ICasePrint(vis_ICase* p)
{
    FILE* f = vut_getErrorFile();
    if (!f)
        f = stdout;
    fprintf(f, "\n ICase Object:\n");
    fprintf(f, " ierr        = %d\n", p->ierr);
    for (int t = 0; t < 2; t++)
        fprintf(f, " maxspvindex[%d] = %d\n", t, p->maxspvindex[t]);
    fprintf(f, " icid        = %d\n", p->icid);
    if (p->name)
        fprintf(f, " name     = %s\n", p->name);
    else
        fprintf(f, " name     = NULL\n");
    vsy_HashTableInitIter(p->nodes);
    int key;
    void* v;
    for (;;)
    {
        vsy_HashTableNextIter(p->nodes, &key, &v);
        if (!v)
            break;
        vis_ICaseNode* r = (vis_ICaseNode*)v;
        for (int t = 0; t < 2; t++)
        {
            if (!r->num[t])
                continue;
            fprintf(f, "index,type %d %d\n", key, t + 1);
            // k advances only on tags that are set, keeping it in step with the packed array.
            for (int tag = 1, k = 0; tag <= r->maxtag[t]; tag++)
                if (r->mask[t] & (1u << (tag - 1)))
                    fprintf(f, t == 0 ? " tag= %d, dof %f\n" : " tag= %d, dofdot %f\n", tag, r->values[t][k++]);
        }
    }
    fflush(f);
}
