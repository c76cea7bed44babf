/*
 * Computes bounding boxes of a mesh's nodes, merges coincident nodes and loads binary STL
 * triangles. The extent functions check the group, then walk the selected nodes through one
 * chunked loop that hands each node to a callback. Merging lets a point locator find duplicates,
 * collects the renumbering in an id translation and applies that to the mesh. The STL reader ties
 * these together: it stores three separate nodes per facet, takes the extent to scale a tolerance,
 * then merges so that neighbouring triangles share nodes.
 */
#include "vis_connect.h"

#include "vis_assoc.h"
#include "vis_coordsys.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vis_pntloc.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <limits.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace vis_connectextimpl
{
/* nodes are read in chunks so that a mesh served through a table or a
   state answers in few calls */
const int CHUNK = 1024;

// A null group means no restriction and passes. On a mismatch the error is left in c->ierr and
// reported under the caller's name, and callers must return without touching their output.
bool groupFits(vis_Connect* c, vis_Group* group, const char* name)
{
    if (!group)
        return true;
    int numnode = 0;
    vis_ConnectNumber(c, SYS_NODE, &numnode);
    if (vis_GroupCheck(group, numnode, SYS_NODE, 0, c) == 0)
        return true;
    c->ierr = SYS_ERROR_VALUE;
    vut_reportError(name, SYS_ERROR_VALUE, "Group object");
    return false;
}

/* Calls fn(node, x) for every selected node in ascending order, x in the
   precision T. */
template <class T, class F> void forNodes(vis_Connect* c, vis_Group* group, F fn)
{
    int numnode = 0;
    vis_ConnectNumber(c, SYS_NODE, &numnode);
    // The node association is consulted only when no grid function is set; a zero entry in it
    // marks a node number that does not exist and is skipped.
    const vis_Assoc* exists = c->gridfun ? NULL : c->nodeassoc[0];
    int ix[CHUNK];
    T x[CHUNK][3];
    int n = 0;
    // The extra pass at numnode + 1 flushes the last partial chunk. With 1500 nodes all selected,
    // i = 1025 flushes 1024 of them and i = 1501 flushes the other 476.
    for (int i = 1; i <= numnode + 1; i++)
    {
        bool flush = i > numnode || n == CHUNK;
        if (flush && n > 0)
        {
            // Both branches are compiled for either T, so the casts are needed; the size test
            // picks the one that matches.
            if (sizeof(T) == sizeof(float))
                vis_ConnectCoords(c, n, ix, (float(*)[3])x);
            else
                vis_ConnectCoordsdv(c, n, ix, (double(*)[3])x);
            for (int k = 0; k < n; k++)
                fn(ix[k], x[k]);
            n = 0;
        }
        if (i > numnode)
            break;
        if (group && !vis_GroupFlag(group, i))
            continue;
        if (exists && vis_AssocGet(exists, i) == 0)
            continue;
        ix[n++] = i;
    }
}

template <class T> void extent(vis_Connect* c, vis_Group* group, T ext[6], const char* name)
{
    if (!groupFits(c, group, name))
        return;
    bool first = true;
    // The first node sets both bounds, so the caller's initial values in ext never take part in a
    // comparison.
    forNodes<T>(c, group, [&](int, const T* x) {
        for (int k = 0; k < 3; k++)
        {
            if (first || x[k] < ext[k])
                ext[k] = x[k];
            if (first || x[k] > ext[3 + k])
                ext[3 + k] = x[k];
        }
        first = false;
    });
}

void extentLoc(vis_Connect* c, vis_Group* group, vis_CoordSys* cs, float ext[6], int loc[6])
{
    bool first = true;
    forNodes<float>(c, group, [&](int node, const float* xg) {
        // x starts as the global position and is overwritten only when a system is given.
        float x[3] = {xg[0], xg[1], xg[2]};
        if (cs)
            vis_CoordSysGlobalToLocal(cs, xg, x);
        if (first)
        {
            for (int k = 0; k < 3; k++)
            {
                ext[k] = ext[3 + k] = x[k];
                loc[k] = loc[3 + k] = node;
            }
            first = false;
            return;
        }
        // Strict comparisons and the ascending node order keep the lowest node number on ties. One
        // value cannot pass both bounds, since the first node has already set them.
        for (int k = 0; k < 3; k++)
        {
            if (x[k] < ext[k])
            {
                ext[k] = x[k];
                loc[k] = node;
            }
            else if (x[k] > ext[3 + k])
            {
                ext[3 + k] = x[k];
                loc[3 + k] = node;
            }
        }
    });
}

void coordsdv(void* obj, int n, int* ids, double (*x)[3])
{
    vis_ConnectCoordsdv((vis_Connect*)obj, n, ids, x);
}

void groupFilter(void* obj, int id, int* flag)
{
    *flag = vis_GroupFlag((vis_Group*)obj, id) ? 1 : 0;
}

void setId(void* obj, int number, int id)
{
    vis_IdTranSetId((vis_IdTran*)obj, number, id);
}

/* STL words as they lie in the file */
uint32_t le32(const unsigned char* b)
{
    // The bytes are widened before shifting: a top byte of 128 or more shifted by 24 would not fit
    // a signed int.
    return (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
}

uint32_t be32(const unsigned char* b)
{
    return (uint32_t)b[3] | (uint32_t)b[2] << 8 | (uint32_t)b[1] << 16 | (uint32_t)b[0] << 24;
}

float wordFloat(uint32_t w)
{
    float f;
    // Copying the bits avoids reading an integer through a float pointer, which the aliasing rules
    // forbid.
    memcpy(&f, &w, sizeof f);
    return f;
}

/* bytes from the current position to the end, -1 when unknown */
int64_t remaining(FILE* f)
{
    // The position is restored before returning, so the caller can go on reading where it was.
    long here = ftell(f);
    if (here < 0 || fseek(f, 0, SEEK_END) != 0)
        return -1;
    long end = ftell(f);
    if (fseek(f, here, SEEK_SET) != 0 || end < here)
        return -1;
    return (int64_t)end - here;
}
} // namespace vis_connectextimpl

void vis_ConnectExtent(vis_Connect* c, vis_Group* group, float extent[6])
{
    vis_connectextimpl::extent<float>(c, group, extent, "vis_ConnectExtent");
}

void vis_ConnectExtentdv(vis_Connect* c, vis_Group* group, double extent[6])
{
    vis_connectextimpl::extent<double>(c, group, extent, "vis_ConnectExtent");
}

void vis_ConnectExtentLoc(vis_Connect* c, vis_Group* group, float extent[6], int loc[6])
{
    if (!vis_connectextimpl::groupFits(c, group, "vis_ConnectExtentLoc"))
        return;
    vis_connectextimpl::extentLoc(c, group, NULL, extent, loc);
}

void vis_ConnectExtentLocCoordSys(vis_Connect* c, vis_Group* group, vis_CoordSys* coordsys,
                                  float extent[6], int loc[6])
{
    const char* name = "vis_ConnectExtentLoc";
    if (!vis_connectextimpl::groupFits(c, group, name))
        return;
    if (!coordsys)
    {
        c->ierr = SYS_ERROR_NULLOBJECT;
        vut_reportError(name, SYS_ERROR_NULLOBJECT, "CoordSys object");
        return;
    }
    vis_connectextimpl::extentLoc(c, group, coordsys, extent, loc);
}

void vis_ConnectMerge(vis_Connect* c, vis_Group* group)
{
    if (!vis_connectextimpl::groupFits(c, group, "vis_ConnectMerge"))
        return;
    int numnode = 0;
    vis_ConnectNumber(c, SYS_NODE, &numnode);
    if (numnode < 1)
        return; /* nothing to merge; the locator takes no empty point set */
    // tran must outlive the locator, which holds it as the target of setId, and is still needed by
    // vis_ConnectMergeNodes.
    vis_IdTran* tran = vis_IdTranBegin();
    vis_IdTranDef(tran, numnode);
    vis_PntLoc* pl = vis_PntLocBegin();
    vis_PntLocSetTol(pl, c->tolerance);
    vis_PntLocSetCoordFuncdv(pl, numnode, vis_connectextimpl::coordsdv, c);
    if (group)
        vis_PntLocSetFilterFunc(pl, vis_connectextimpl::groupFilter, group);
    vis_PntLocSetIdFunc(pl, vis_connectextimpl::setId, tran);
    vis_PntLocFindDupe(pl, 2);
    // The error has to be fetched before the locator is ended. If it is not zero the mesh stays
    // unmerged and c->ierr takes the code.
    int err = vis_PntLocError(pl);
    vis_PntLocEnd(pl);
    if (err == 0)
        vis_ConnectMergeNodes(c, tran);
    else
        c->ierr = err;
    vis_IdTranEnd(tran);
}

void vis_Connect_ReadBinarySTL(vis_Connect* c, const char* path, int* status)
{
    using vis_connectextimpl::be32;
    using vis_connectextimpl::le32;
    FILE* f = fopen(path, "rb");
    if (!f)
    {
        *status = 1;
        return;
    }
    unsigned char head[84];
    if (fread(head, 1, sizeof head, f) != sizeof head)
    {
        fclose(f);
        *status = 2;
        return;
    }
    // The facet count follows the 80-byte header. Bytes 0C 00 00 00 give 12 as little endian and
    // 201326592 as big endian; 600 bytes left, 12 records of 50, settle it as little endian.
    uint32_t nle = le32(head + 80), nbe = be32(head + 80);
    /* The byte order is the one whose count fills the file exactly; only
       when neither does (a cut file, or one read from a pipe) does the
       count's size decide. */
    int64_t left = vis_connectextimpl::remaining(f);
    bool swap;
    if (left >= 0 && (int64_t)nle * 50 == left)
        swap = false;
    else if (left >= 0 && (int64_t)nbe * 50 == left)
        swap = true;
    else
        swap = !(nle >= 1 && nle <= 10000000);
    int64_t n = swap ? (int32_t)nbe : (int32_t)nle;
    if (n < 0)
        n = 0;
    /* node numbers 3n must stay ints */
    const int64_t most = (INT_MAX - 3) / 3;
    bool cut = false;
    // With 32-bit ints the limit is 715827881 facets. A larger count is read up to there and then
    // ends with status 2, without merging.
    if (n > most)
    {
        n = most;
        cut = true;
    }
    for (int64_t k = 0; k < n; k++)
    {
        unsigned char rec[50];
        if (fread(rec, 1, sizeof rec, f) != sizeof rec)
        {
            fclose(f);
            *status = 2;
            return;
        }
        // Facet k = 2 gets base 6, hence nodes 7, 8, 9 and element 3. Numbering starts at 1
        // whatever the mesh already holds.
        int base = (int)(3 * k);
        for (int j = 0; j < 3; j++)
        {
            float x[3];
            for (int d = 0; d < 3; d++)
            {
                // The first 12 bytes of a record and its last two are not used. The last
                // coordinate, j = 2 and d = 2, starts at byte 44.
                const unsigned char* w = rec + 12 + 12 * j + 4 * d;
                x[d] = vis_connectextimpl::wordFloat(swap ? be32(w) : le32(w));
            }
            vis_ConnectSetCoords(c, base + j + 1, x);
        }
        int ix[3] = {base + 1, base + 2, base + 3};
        vis_ConnectSetTopology(c, (int)k + 1, SYS_SHAPE_TRIANGLE, 2, 0, 0);
        vis_ConnectSetElemNode(c, (int)k + 1, ix);
    }
    if (cut)
    {
        fclose(f);
        *status = 2;
        return;
    }
    // The zeros matter when the mesh has no nodes, as the extent call then leaves ext alone.
    float ext[6] = {0, 0, 0, 0, 0, 0};
    vis_ConnectExtent(c, NULL, ext);
    float dx = ext[3] - ext[0], dy = ext[4] - ext[1], dz = ext[5] - ext[2];
    float d = sqrtf(dx * dx + dy * dy + dz * dz);
    float keep = c->tolerance;
    // vis_ConnectMerge reads its tolerance from the mesh, so it is swapped for the call and put
    // back after. It scales with the box diagonal: a unit cube gives about 1.7e-7.
    c->tolerance = d * 1e-7f;
    vis_ConnectMerge(c, NULL);
    c->tolerance = keep;
    fclose(f);
    *status = 0;
}
