/*
 * Decides whether user ids are unique enough to identify entities, and turns arrays of internal
 * node or element indices into the ids to write. The check fills one flag for nodes and one for
 * elements; the caller hands the matching flag to the conversion routines, where nonzero means the
 * plain indices are written.
 */
#include "vis_userids.h"

#include "vis_gridfun.h"
#include "vsy_hashtable.h"
#include "vut_array.h"

namespace vis_userids
{
/* 1 when two entities of the kind share a user id, -1 when the table
   cannot be made; one that cannot grow proves nothing either, so the
   indices are written */
int repeats(vis_GridFun* gf, int type)
{
    int num = 0;
    vis_GridFunNumber(gf, type, &num);
    if (num <= 0)
        return 0;
    vsy_IntHash* seen = vsy_IntHashBegin();
    if (!seen)
        return -1;
    int flag = 0;
    for (int i = 1; i <= num; i++)
    {
        int uid = 0;
        if (type == 1)
            vis_GridFunNodeAssoc(gf, 10, 1, &i, &uid);
        else
            vis_GridFunElemAssoc(gf, 10, 1, &i, &uid);
        // Stored values are indices from 1 up, so 0 is free to mean that the id has not been seen.
        int prev = 0;
        vsy_IntHashLookup(seen, uid, &prev);
        if (prev != 0)
        {
            flag = 1;
            break;
        }
        vsy_IntHashInsert(seen, uid, i);
        if (vsy_IntHashError(seen))
        {
            flag = 1;
            break;
        }
    }
    vsy_IntHashEnd(seen);
    return flag;
}
} // namespace vis_userids

void vis_GridFunCheckUserIds(vis_GridFun* gf, int* nodeflag, int* elemflag)
{
    *nodeflag = 0;
    *elemflag = 0;
    int n = vis_userids::repeats(gf, 1);
    // When the node table cannot be made the element pass is skipped, and both flags are then set.
    int e = n < 0 ? -1 : vis_userids::repeats(gf, 4);
    if (n < 0 || e < 0)
    {
        *nodeflag = *elemflag = 1;
        return;
    }
    *nodeflag = n;
    *elemflag = e;
}

void vis_GridFunNodeUserIds(vis_GridFun* gf, int flag, int n, const int* ix, int* ids)
{
    if (n <= 0)
        return;
    if (flag)
    {
        if (ix != ids)
            vut_copyInt(ix, ids, n);
        return;
    }
    // Zero entries are passed over and leave ids[i] as it was. The index goes through a local
    // copy, so ix and ids may be the same array.
    for (int i = 0; i < n; i++)
        if (ix[i] != 0)
        {
            int node = ix[i];
            vis_GridFunNodeAssoc(gf, 10, 1, &node, &ids[i]);
        }
}

void vis_GridFunElemUserIds(vis_GridFun* gf, int flag, int n, const int* ix, int* ids)
{
    if (n <= 0)
        return;
    if (flag)
    {
        if (ix != ids)
            vut_copyInt(ix, ids, n);
        return;
    }
    vis_GridFunElemAssoc(gf, 10, n, ix, ids);
}
